/*
 * Converts numbers to text and back, cuts lines into tokens, and escapes and unescapes labels. The
 * number readers check the whole text and leave the output alone on failure; the plain TextTo
 * functions wrap them and return 0 instead. The scanners share a position that counts from 1 and
 * is advanced by each call, so a line is read by calling them repeatedly with the same variable.
 * EscapeLabel writes labels as pure ASCII with decimal references, which UnescapeLabel turns back
 * into UTF-8.
 */
#include "model/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <system_error>

namespace tulvo {

namespace {

// Plain char may be signed; without this cast bytes from 0x80 up would be negative in comparisons
// and as table indexes.
constexpr unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// Pads on the left to at most 255 characters. Longer text is never cut, and a width of zero or
// less adds nothing.
std::string PadLeft(const char* first, const char* last, int width) {
  size_t len = size_t(last - first);
  size_t w = width > 0 ? size_t(std::min(width, 255)) : 0;
  std::string s;
  if (len < w) s.assign(w - len, ' ');
  s.append(first, len);
  return s;
}

// Raises the magnitude of a fixed-point text by one unit in its last place.
void RoundUpLastDigit(std::string& s) {
  // The carry runs leftwards past the point and stops at the first digit below 9. If all are 9, a
  // 1 goes in after the sign: -9.99 becomes -10.00.
  size_t digitsStart = (!s.empty() && s[0] == '-') ? 1 : 0;
  for (size_t i = s.size(); i-- > digitsStart;) {
    if (s[i] == '.') continue;
    if (s[i] != '9') {
      ++s[i];
      return;
    }
    s[i] = '0';
  }
  s.insert(s.begin() + std::ptrdiff_t(digitsStart), '1');
}

// ---- UTF-8 ----

// Decodes one well-formed UTF-8 sequence at text[i]; false (and nothing set) when the bytes there are not
// one (overlong forms, surrogates and codes above 10FFFF included).
bool DecodeUtf8(std::string_view text, size_t i, uint32_t& cp, size_t& len) {
  unsigned char b0 = Byte(text[i]);
  if (b0 < 0x80) {
    cp = b0;
    len = 1;
    return true;
  }
  size_t need;
  uint32_t value, min;
  // C0 and C1 could only begin overlong forms, and F5 and above only codes beyond 10FFFF, so
  // neither is accepted as a first byte.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1, value = b0 & 0x1Fu, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2, value = b0 & 0x0Fu, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3, value = b0 & 0x07u, min = 0x10000;
  } else {
    return false;
  }
  // i + need is the index of the last byte of the sequence; a sequence cut off by the end of the
  // text is refused before it is read.
  if (i + need >= text.size()) return false;
  for (size_t k = 1; k <= need; ++k) {
    unsigned char b = Byte(text[i + k]);
    if ((b & 0xC0) != 0x80) return false;
    value = (value << 6) | (b & 0x3Fu);
  }
  // min catches overlong forms the first byte does not reveal: E0 80 80 decodes to 0, below the
  // 0x800 that three bytes must reach.
  if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
  cp = value;
  len = need + 1;
  return true;
}

// Does not check the code, so callers must rule out surrogates and values above 10FFFF. For E9 the
// two bytes are C3 (C0 with the top bits, 3) and A9 (80 with the low six bits, 29).
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

void AppendReference(std::string& out, uint32_t code) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, code);
  out += "&#";
  out.append(buf, r.ptr);
  out += ';';
}

// ---- Number syntax ----

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Checks the real syntax and returns the part to convert (leading blanks and a "+" removed); empty when
// the text is not a valid real.
std::string_view RealSyntax(std::string_view s) {
  // Accepts 5. and .5 but not a lone point, an exponent without digits, or blanks after the
  // number. Words such as inf and nan, which from_chars would take, are refused here too.
  size_t i = 0, n = s.size();
  while (i < n && s[i] == ' ') ++i;
  size_t start = i;
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < n && IsDigit(s[i])) ++i, ++digits;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return {};
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < n && IsDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return {};
  }
  if (i != n) return {};
  // from_chars does not accept a leading plus sign.
  if (s[start] == '+') ++start;
  return s.substr(start);
}

// For a syntactically valid real whose conversion was out of range: true when it is too large (rather
// than too small) for any real type, judged from the decimal exponent of its first significant digit.
bool IsTooLarge(std::string_view s) {
  size_t i = 0, n = s.size();
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  long long intDigits = 0, leadingFractionZeros = 0;
  bool significant = false;
  while (i < n && IsDigit(s[i])) {
    if (s[i] != '0') significant = true;
    if (significant) ++intDigits;
    ++i;
  }
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && IsDigit(s[i])) {
      if (!significant) {
        if (s[i] != '0') significant = true;
        else ++leadingFractionZeros;
      }
      ++i;
    }
  }
  long long exp = 0;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool neg = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    while (i < n && IsDigit(s[i])) {
      // Stops growing after about ten digits, so an absurdly long exponent cannot overflow while
      // its size still decides the answer.
      if (exp < 1000000000) exp = exp * 10 + (s[i] - '0');
      ++i;
    }
    if (neg) exp = -exp;
  }
  // For 1e400 this is 400 + 1 - 1 = 400, too large. For 0.001e-400 there are no integer digits and
  // two leading fraction zeros, giving -400 - 2 - 1 = -403, too small.
  long long magnitude = intDigits > 0 ? exp + intDigits - 1 : exp - leadingFractionZeros - 1;
  return magnitude >= 0;
}

template <class T>
bool ParseReal(std::string_view text, T& out) {
  std::string_view s = RealSyntax(text);
  if (s.empty()) return false;
  T v{};
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // from_chars reports both directions with the same error and stores no value. Read as a float,
  // 1e60 is therefore refused while 1e-60 becomes zero, keeping its sign.
  if (r.ec == std::errc::result_out_of_range) {
    if (IsTooLarge(s)) return false;
    v = s[0] == '-' ? -T(0) : T(0);  // too small: it is zero
  } else if (r.ec != std::errc() || r.ptr != s.data() + s.size()) {
    return false;
  }
  out = v;
  return true;
}

// ---- Tokenizers ----

using ByteSet = std::array<bool, 256>;

constexpr ByteSet MakeSet(std::string_view members) {
  ByteSet set{};
  for (char c : members) set[Byte(c)] = true;
  return set;
}

// The hyphen is a separator here, so 3-5 gives 3 and then 5; the signed set below leaves it out,
// so -5 stays one token.
constexpr ByteSet kRangeSeparators = MakeSet(" (),-/[]|");
constexpr ByteSet kSignedSeparators = MakeSet(" (),/[]|");
constexpr ByteSet kSpaceSeparators = MakeSet(" \t");

// Skips separators, then takes everything up to the next one. With the range set and 3-5, pos goes
// from 1 to 2 to 4, and a further call returns an empty string. An empty result thus means that no
// token is left.
std::string ScanSeparated(std::string_view text, int& pos, const ByteSet& sep) {
  size_t n = text.size();
  size_t i = pos > 1 ? size_t(pos - 1) : 0;
  while (i < n && sep[Byte(text[i])]) ++i;
  size_t start = i;
  while (i < n && !sep[Byte(text[i])]) ++i;
  pos = int(i + 1);  // stays past the end when it started there
  return start < n ? std::string(text.substr(start, i - start)) : std::string();
}

// Selects which first characters start an unquoted token: ASCII letters and digits in all modes,
// the minus sign in Signed and Macro, and the question mark in Macro alone.
enum class QuoteMode { Plain, Signed, Macro };

bool IsAsciiAlnum(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// An unquoted token runs to the next blank. Any other first character acts as the quote and must
// occur again to close the token: from "a b" 3 the first call returns a b and leaves pos at 6,
// just behind the closing quote. An empty result can mean either an empty quoted token or the end
// of the text.
std::string ScanQuoted(std::string_view text, int& pos, QuoteMode mode) {
  size_t n = text.size();
  size_t i = pos > 1 ? size_t(pos - 1) : 0;
  while (i < n && text[i] == ' ') ++i;
  if (i >= n) {
    pos = int(i + 1);
    return {};
  }
  char c = text[i];
  bool unquoted = IsAsciiAlnum(c) || (c == '-' && mode != QuoteMode::Plain) || (c == '?' && mode == QuoteMode::Macro);
  if (unquoted) {
    size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = n;
    pos = int(end + 1);
    return std::string(text.substr(i, end - i));
  }
  // The quote is taken as a whole UTF-8 character. Its first byte alone would also match other
  // characters that begin with the same byte.
  const size_t quoteLen = Utf8CharLength(text, i);
  std::string_view quote = text.substr(i, quoteLen);
  size_t start = i + quoteLen;
  size_t close = text.find(quote, start);
  if (close == std::string_view::npos) {
    // An unclosed quote takes the rest of the text, and pos moves beyond the end so that the next
    // call finds nothing.
    pos = int(n + 2);
    return std::string(text.substr(std::min(start, n)));
  }
  pos = int(close + quoteLen + 1);
  return std::string(text.substr(start, close - start));
}

}  // namespace

// Needs i inside the text. A byte that starts no valid sequence counts as one character, so a
// caller stepping by this length always moves on.
size_t Utf8CharLength(std::string_view text, size_t i) {
  uint32_t cp;
  size_t len;
  return DecodeUtf8(text, i, cp, len) ? len : 1;
}

// ---- Numbers to text ----

std::string IntToText(int64_t value) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}
std::string IntToTextAlt(int64_t value) { return IntToText(value); }

std::string IntToTextWidth(int64_t value, int width) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return PadLeft(buf, r.ptr, width);
}

// Writes no terminating zero and returns the place behind the last character. The caller provides
// room for the padded width (at most 255) or for 20 characters, whichever is more.
char* PutIntWidth(char* out, int64_t value, int width) {
  // The digits from the last one back, then the sign: the writers call this for every number of a
  // file, mostly with one or two digits and a wide field, so the padding goes in one piece.
  char digits[20];  // the sign and the 19 digits of the smallest value
  char* const end = digits + sizeof digits;
  char* first = end;
  // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude does not
  // fit the signed type.
  uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
  // The body runs at least once, so that 0 is written as one digit.
  do {
    *--first = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--first = '-';
  const int length = int(end - first);
  if (const int pad = std::min(width, 255) - length; pad > 0) {
    std::memset(out, ' ', size_t(pad));
    out += pad;
  }
  std::memcpy(out, first, size_t(length));
  return out + length;
}

std::string Int64ToText(int64_t value) { return IntToText(value); }
std::string Int64ToTextWidth(int64_t value, int width) { return IntToTextWidth(value, width); }

std::string RealToText(double value, int width, int decimals) {
  decimals = std::clamp(decimals, 0, 255);
  // Room for the 309 integer digits of the largest double, the point, 256 decimals and the sign.
  char buf[640];
  // A value exactly halfway between two results (it has exactly decimals+1 binary fraction digits) is
  // rounded away from zero; the conversion itself would round it to even.
  double scaled = std::ldexp(std::fabs(value), decimals + 1);
  // An odd whole number after scaling by 2^(decimals+1) is exactly the halfway case. For 0.125
  // with 2 decimals the scaled value is 1; an infinite one is kept out of the test.
  bool half = std::isfinite(scaled) && scaled == std::floor(scaled) && std::fmod(scaled, 2.0) == 1.0;
  std::string s;
  // One more decimal shows such a value exactly, ending in 5: 0.125 loses the 5 to become 0.12 and
  // is rounded up to 0.13. In the same way 2.5 without decimals becomes 3.
  if (half) {
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals + 1);
    s.assign(buf, r.ptr);
    s.pop_back();                    // the final 5
    if (decimals == 0) s.pop_back();  // the point
    RoundUpLastDigit(s);
  } else {
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    s.assign(buf, r.ptr);
  }
  // A small negative value can round to nothing but zeros, as -0.001 does with 2 decimals; the
  // sign is dropped so that 0.00 is written.
  if (!s.empty() && s[0] == '-' && s.find_first_not_of("0.", 1) == std::string::npos) s.erase(0, 1);
  return PadLeft(s.data(), s.data() + s.size(), width);
}

std::string RealToTextAlt(double value, int width, int decimals) { return RealToText(value, width, decimals); }

// ---- Text to numbers ----

bool TryTextToInt(std::string_view s, int32_t& out) {
  size_t i = 0, n = s.size();
  while (i < n && s[i] == ' ') ++i;
  if (i == n) return false;
  bool hex = false;
  // Hexadecimal is marked by $, x or 0x, so $7F gives 127. A sign is accepted only before decimal
  // digits, and hexadecimal values end at 7FFFFFFF.
  if (s[i] == '$' || s[i] == 'x' || s[i] == 'X') {
    hex = true;
    ++i;
  } else if (s[i] == '0' && i + 1 < n && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (hex) {
    if (i == n) return false;
    uint64_t v = 0;  // wide enough that the test below sees every digit that makes it too large
    for (; i < n; ++i) {
      int d = HexValue(s[i]);
      if (d < 0) return false;
      v = v * 16 + uint64_t(d);
      if (v > uint64_t(INT32_MAX)) return false;
    }
    out = int32_t(v);
    return true;
  }
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  if (i == n) return false;
  uint64_t v = 0;
  for (; i < n; ++i) {
    if (!IsDigit(s[i])) return false;
    v = v * 10 + uint64_t(s[i] - '0');
    // One more than INT32_MAX is let through for -2147483648; the test after the loop refuses it
    // without a minus sign. Checking after each digit also keeps v from overflowing on long input.
    if (v > uint64_t(INT32_MAX) + 1) return false;
  }
  if (!negative && v > uint64_t(INT32_MAX)) return false;
  out = negative ? int32_t(-int64_t(v)) : int32_t(v);
  return true;
}

// An invalid text and a real 0 look alike here; TryTextToInt tells them apart.
int32_t TextToInt(std::string_view text) {
  int32_t v = 0;
  return TryTextToInt(text, v) ? v : 0;
}
int32_t TextToIntAlt(std::string_view text) { return TextToInt(text); }

bool TryTextToSingle(std::string_view text, float& out) { return ParseReal(text, out); }
bool TryTextToReal(std::string_view text, double& out) { return ParseReal(text, out); }

float TextToSingle(std::string_view text) {
  float v = 0;
  return TryTextToSingle(text, v) ? v : 0.0f;
}

double TextToReal(std::string_view text) {
  double v = 0;
  return TryTextToReal(text, v) ? v : 0.0;
}

// ---- Tokenizers ----

std::string ScanRangeToken(std::string_view text, int& pos) { return ScanSeparated(text, pos, kRangeSeparators); }
std::string ScanSignedToken(std::string_view text, int& pos) { return ScanSeparated(text, pos, kSignedSeparators); }
std::string ScanSpaceToken(std::string_view text, int& pos) { return ScanSeparated(text, pos, kSpaceSeparators); }

std::string ScanQuotedToken(std::string_view text, int& pos) { return ScanQuoted(text, pos, QuoteMode::Plain); }
std::string ScanQuotedSignedToken(std::string_view text, int& pos) { return ScanQuoted(text, pos, QuoteMode::Signed); }
std::string ScanMacroToken(std::string_view text, int& pos) { return ScanQuoted(text, pos, QuoteMode::Macro); }

// ---- Sections and labels ----

bool IsSectionEnd(std::string_view line) {
  if (line.empty() || line == " " || line == "  ") return true;
  if (line.size() >= 2 && line[0] == '*') {
    switch (line[1]) {
      case 'C': case 'c': case 'H': case 'h': case 'N': case 'n':
      case 'P': case 'p': case 'V': case 'v':
        return true;
      default:
        break;
    }
  }
  return false;
}

std::string EscapeLabel(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  size_t n = text.size();
  for (size_t i = 0; i < n;) {
    unsigned char c = Byte(text[i]);
    if (c < 0x80) {
      // An "&" before "#" is kept, since it already begins a reference. This makes escaping an
      // escaped label harmless: the text comes out unchanged.
      if (c == '\'') out += "&#39;";
      else if (c == '&') out += (i + 1 < n && text[i + 1] == '#') ? "&" : "&#38;";
      // A line break inside a label (it can come from a reference) would split the line it is written in.
      else if (c == '\n') out += "&#10;";
      else if (c == '\r') out += "&#13;";
      else out += char(c);
      ++i;
      continue;
    }
    uint32_t cp;
    size_t len;
    if (!DecodeUtf8(text, i, cp, len)) {
      cp = c;  // not UTF-8: the Latin-1 character of that byte
      len = 1;
    }
    // Codes above FFFF are written as a UTF-16 surrogate pair, two references. 1F600 leaves F600,
    // which splits into 3D and 200 and gives &#55357;&#56832;. UnescapeLabel joins such pairs
    // again.
    if (cp >= 0x10000) {
      uint32_t v = cp - 0x10000;
      AppendReference(out, 0xD800 + (v >> 10));
      AppendReference(out, 0xDC00 + (v & 0x3FF));
    } else {
      AppendReference(out, cp);
    }
    i += len;
  }
  return out;
}

std::string UnescapeLabel(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t n = text.size();
  size_t i = 0;
  // Reads the reference whose "&#" is at text[at]: its code, and the index after it.
  auto readReference = [&](size_t at, size_t& after) {
    // Without a semicolon the reference extends to the end of the text. The code goes through
    // TextToInt, so x41 is read as hexadecimal 65.
    size_t semi = text.find(';', at + 2);
    size_t end = semi == std::string_view::npos ? n : semi;
    after = semi == std::string_view::npos ? n : semi + 1;
    return TextToInt(text.substr(at + 2, end - (at + 2)));
  };
  auto isReference = [&](size_t at) { return at + 1 < n && text[at] == '&' && text[at + 1] == '#'; };
  while (i < n) {
    size_t amp = text.find('&', i);
    if (amp == std::string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, amp - i));
    if (!isReference(amp)) {
      out += '&';
      i = amp + 1;
      continue;
    }
    int32_t code = readReference(amp, i);
    // A high surrogate is joined only with a low one in the very next reference. Otherwise i still
    // points at that second reference, which the next round reads on its own.
    if (code >= 0xD800 && code <= 0xDBFF && isReference(i)) {
      size_t after;
      int32_t low = readReference(i, after);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((uint32_t(code) - 0xD800) << 10) + (uint32_t(low) - 0xDC00));
        i = after;
        continue;
      }
    }
    // Half pairs and codes outside Unicode become the replacement character, which keeps
    // AppendUtf8 from writing malformed UTF-8.
    if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    AppendUtf8(out, uint32_t(code));
  }
  return out;
}

// Drops everything up to the first blank and from the last "(" on, so "1. Friends (12)" gives
// Friends. Searching from the end keeps earlier parentheses in the name. Without a blank the name
// starts at the beginning.
std::string TitleNamePart(std::string_view title) {
  size_t blank = title.find(' ');
  size_t start = blank == std::string_view::npos ? 0 : blank + 1;
  size_t end = title.size();
  size_t paren = title.rfind('(');
  if (paren != std::string_view::npos) {
    end = paren;
    if (end > 0 && title[end - 1] == ' ') --end;
  }
  // In "1. (12)" the end falls before the start; returning here keeps the unsigned length from
  // wrapping around.
  if (end <= start) return {};
  return std::string(title.substr(start, end - start));
}

std::string TitleToObjectName(std::string_view title) { return EscapeLabel(TitleNamePart(title)); }

}  // namespace tulvo
