// The tokenizers and number conversions of the network readers, on views of a line and without any
// allocation: they split exactly as ScanRangeToken, ScanSpaceToken, ScanQuotedToken and
// ScanQuotedSignedToken do (model/text.h) and convert as TryTextToInt and TryTextToReal do, but a reader
// of ten million lines cannot afford a string per token.
//
// Positions here are 0-based indexes into the line; text.h's 1-based position is this index plus 1.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

#include "model/text.h"

namespace tulvo::netfile {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsAsciiAlnum(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

struct RangeSeparatorTable {
  bool is[256] = {};
  constexpr RangeSeparatorTable() {
    for (char c : {' ', '(', ')', ',', '-', '/', '[', ']', '|'}) is[static_cast<unsigned char>(c)] = true;
  }
};
inline constexpr RangeSeparatorTable kRangeSeparators{};

inline bool IsRangeSeparator(char c) { return kRangeSeparators.is[static_cast<unsigned char>(c)]; }
inline bool IsSpaceSeparator(char c) { return c == ' ' || c == '\t'; }

template <bool (*IsSep)(char)>
inline std::string_view ScanSeparated(std::string_view s, size_t& i) {
  size_t n = s.size();
  if (i > n) return {};
  while (i < n && IsSep(s[i])) ++i;
  size_t start = i;
  while (i < n && !IsSep(s[i])) ++i;
  return s.substr(start, i - start);
}

// Separators: blank ( ) , - / [ ] |
inline std::string_view RangeToken(std::string_view s, size_t& i) { return ScanSeparated<IsRangeSeparator>(s, i); }
// Separators: blank and tab.
inline std::string_view SpaceToken(std::string_view s, size_t& i) { return ScanSeparated<IsSpaceSeparator>(s, i); }

// A label or a signed number: an unquoted token (starting with an ASCII letter or digit, or "-" when
// signedToken) runs to the next blank; any other first character is the quote and the token runs to its
// next occurrence, the index going past the closing quote (to the length plus 1 when there is none).
inline std::string_view QuotedToken(std::string_view s, size_t& i, bool signedToken) {
  size_t n = s.size();
  while (i < n && s[i] == ' ') ++i;
  if (i >= n) return {};
  char c = s[i];
  if (IsAsciiAlnum(c) || (signedToken && c == '-')) {
    size_t end = s.find(' ', i);
    if (end == std::string_view::npos) end = n;
    std::string_view t = s.substr(i, end - i);
    i = end;
    return t;
  }
  size_t q = Utf8CharLength(s, i);
  std::string_view quote = s.substr(i, q);
  size_t start = i + q;
  size_t close = s.find(quote, start);
  if (close == std::string_view::npos) {
    i = n + 1;
    return start < n ? s.substr(start) : std::string_view();
  }
  i = close + q;
  return s.substr(start, close - start);
}

// A valid integer text as TryTextToInt takes it (decimal, or hexadecimal with "$", "x" or "0x").
inline bool ParseInt(std::string_view t, int32_t& out) {
  if (!t.empty() && t.size() <= 9) {
    int32_t v = 0;
    size_t k = 0;
    for (; k < t.size() && IsDigit(t[k]); ++k) v = v * 10 + (t[k] - '0');
    if (k == t.size()) {
      out = v;
      return true;
    }
  }
  return TryTextToInt(t, out);
}

// The value of the leading decimal digits, after an optional sign; 0 when there are none.
inline int64_t LeadingDigits(std::string_view t) {
  size_t k = 0;
  bool negative = false;
  if (k < t.size() && (t[k] == '+' || t[k] == '-')) negative = t[k++] == '-';
  int64_t v = 0;
  for (; k < t.size() && IsDigit(t[k]); ++k)
    if (v < 100000000000LL) v = v * 10 + (t[k] - '0');
  return negative ? -v : v;
}

// Past an optional sign: the index of the first digit; body is where the conversion starts (a "+" is
// not part of it, a "-" is).
inline size_t SignEnd(std::string_view t, size_t& body) {
  body = 0;
  if (t.empty()) return 0;
  if (t[0] == '+') {
    body = 1;
    return 1;
  }
  return t[0] == '-' ? 1 : 0;
}

// A valid real text as TryTextToReal takes it; false (out unchanged) otherwise.
inline bool ParseReal(std::string_view t, double& out) {
  size_t body = 0;
  size_t k = SignEnd(t, body);
  if (k >= t.size() || !(IsDigit(t[k]) || t[k] == '.')) return false;
  double v = 0;
  auto r = std::from_chars(t.data() + body, t.data() + t.size(), v, std::chars_format::general);
  if (r.ec == std::errc() && r.ptr == t.data() + t.size()) {
    out = v;
    return true;
  }
  // Out of range and the rare forms: the library conversion decides.
  return TryTextToReal(t, out);
}

// A real from the token's leading numeric part; 0 when it has none (values of lines).
inline double LeadingReal(std::string_view t) {
  if (!t.empty() && t.size() <= 15) {  // the common case: a whole number
    int64_t v = 0;
    size_t k = 0;
    for (; k < t.size() && IsDigit(t[k]); ++k) v = v * 10 + (t[k] - '0');
    if (k == t.size()) return double(v);
  }
  size_t body = 0;
  size_t k = SignEnd(t, body);
  if (k >= t.size() || !(IsDigit(t[k]) || t[k] == '.')) return 0;
  double v = 0;
  auto r = std::from_chars(t.data() + body, t.data() + t.size(), v, std::chars_format::general);
  if (r.ec == std::errc()) return v;
  return 0;
}

inline double RealOrZero(std::string_view t) {
  double v = 0;
  return ParseReal(t, v) ? v : 0;
}

inline char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// The text at `at` equals the upper-case word, compared without regard to case.
inline bool HasWordAt(std::string_view s, size_t at, std::string_view upperWord) {
  if (s.size() < at + upperWord.size()) return false;
  for (size_t k = 0; k < upperWord.size(); ++k)
    if (Upper(s[at + k]) != upperWord[k]) return false;
  return true;
}

inline std::string UpperCased(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = Upper(c);
  return u;
}

// The text between quotes, as labels are written into network files: between double quotes, or, when
// the text holds a double quote, between the first of a few other characters that it does not hold (the
// readers take any such first character as the quote).
inline std::string QuoteLabel(std::string_view text) {
  static constexpr std::string_view kQuotes[] = {"\"", "'", "|", "#", "~", "^", "`", "!", "$", "/",
                                                 "\\", "@", "+", "=", "<", ">", "{", "}", "_",
                                                 "\xC2\xA4", "\xC2\xA6", "\xC2\xA7", "\xC2\xB6"};
  std::string_view quote = kQuotes[0];
  for (std::string_view q : kQuotes)
    if (text.find(q) == std::string_view::npos) {
      quote = q;
      break;
    }
  std::string out;
  out.reserve(text.size() + 2 * quote.size());
  out.append(quote);
  out.append(text);
  out.append(quote);
  return out;
}

// The length of a UTF-8 text in UTF-16 units (a byte that is not part of a character counts as one).
inline size_t Utf16Length(std::string_view s) {
  size_t units = 0;
  for (size_t i = 0; i < s.size();) {
    size_t len = Utf8CharLength(s, i);
    units += len == 4 ? 2 : 1;
    i += len;
  }
  return units;
}

// A file name with an extension of one to three characters: a full stop among the three characters
// before the last one, and after the last directory separator.
inline bool HasShortExtension(std::string_view name) {
  size_t len = name.size();
  size_t base = name.find_last_of("/\\");
  base = base == std::string_view::npos ? 0 : base + 1;
  for (size_t back = 2; back <= 4; ++back)
    if (len >= back && len - back >= base && name[len - back] == '.') return true;
  return false;
}

// ---- Numbers into a line being written (as IntToTextWidth and RealToText, without a string each) ----

inline void AppendPadded(std::string& out, const char* first, const char* last, int width) {
  size_t len = size_t(last - first);
  size_t w = width > 0 ? size_t(std::min(width, 255)) : 0;
  if (len < w) out.append(w - len, ' ');
  out.append(first, len);
}

inline void AppendInt(std::string& out, int64_t value, int width) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  AppendPadded(out, buf, r.ptr, width);
}

// A value that has no more decimals than are written (0, 0.5, 12.25 with four), written at p in fixed
// point from the integer value * 10^decimals when that product is exact (then there is no half to round),
// right-aligned in `width` columns; p is moved past it. False (nothing written) for any other value, and
// for more than 9 decimals or more than 40 columns.
inline bool PutExactFixed(char*& p, double value, int width, int decimals) {
  if (decimals < 0 || decimals > 9 || width > 40) return false;
  static constexpr double kScale[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  static constexpr uint64_t kTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
  const double scaled = value * kScale[decimals];
  if (!(std::fabs(scaled) < 9.0e15) || scaled != std::trunc(scaled) || std::fma(value, kScale[decimals], -scaled) != 0.0)
    return false;
  const int64_t q = int64_t(scaled);
  const uint64_t u = uint64_t(q < 0 ? -q : q);
  char buf[40];
  char* e = buf;
  if (q < 0) *e++ = '-';
  e = std::to_chars(e, buf + sizeof buf, u / kTen[decimals]).ptr;
  if (decimals > 0) {
    *e++ = '.';
    uint64_t f = u % kTen[decimals];
    for (int k = decimals; k-- > 0;) {
      e[k] = char('0' + f % 10);
      f /= 10;
    }
    e += decimals;
  }
  for (int k = int(e - buf); k < width; ++k) *p++ = ' ';
  std::memcpy(p, buf, size_t(e - buf));
  p += e - buf;
  return true;
}

// Fixed point with `decimals` places, halves rounded away from zero, no minus sign before a zero.
inline void AppendFixed(std::string& out, double value, int width, int decimals) {
  decimals = std::clamp(decimals, 0, 255);
  {
    char exact[96];
    char* p = exact;
    if (PutExactFixed(p, value, width, decimals)) {
      out.append(exact, size_t(p - exact));
      return;
    }
  }
  char buf[640];
  char* end;
  double scaled = std::ldexp(std::fabs(value), decimals + 1);
  bool half = std::isfinite(scaled) && scaled == std::floor(scaled) && std::fmod(scaled, 2.0) == 1.0;
  if (half) {
    end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals + 1).ptr;
    --end;                       // the final 5
    if (decimals == 0) --end;    // the point
    char* digits = buf + (buf[0] == '-' ? 1 : 0);
    char* k = end;
    for (;;) {
      if (k == digits) {         // all nines: one more digit in front
        std::memmove(digits + 1, digits, size_t(end - digits));
        *digits = '1';
        ++end;
        break;
      }
      --k;
      if (*k == '.') continue;
      if (*k != '9') {
        ++*k;
        break;
      }
      *k = '0';
    }
  } else {
    end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals).ptr;
  }
  const char* first = buf;
  if (buf[0] == '-') {
    bool zero = true;
    for (const char* c = buf + 1; c < end; ++c)
      if (*c != '0' && *c != '.') zero = false;
    if (zero) ++first;
  }
  AppendPadded(out, first, end, width);
}

}  // namespace tulvo::netfile
