/*
 * Turns text and words from data into forms that the output languages can hold. The escape
 * functions go through their input once and build a new string, sharing one test for control
 * characters; only the label variant looks ahead, to read numeric references and surrogate pairs.
 * The word functions return the word when it passes a check, then try the fallback by the same
 * check, and end at a constant. Nothing is kept between calls, so the functions can be called in
 * any order.
 */
#include "export/escape.h"

#include <array>
#include <cstdint>
#include <string>

#include "drawing/barve.h"

namespace tulvo::exportesc {

namespace {

// Takes an unsigned char so that the bytes of UTF-8 letters, 128 and above, do not compare as
// negative numbers and count as controls.
bool IsControl(unsigned char c) { return c < 32 || c == 127; }

bool OneOf(std::string_view word, std::initializer_list<std::string_view> known) {
  for (std::string_view k : known)
    if (word == k) return true;
  return false;
}

// The numeric character reference at text[at] ("&#N;" or "&#xH;"): its code and the index after it.
bool ReadReference(std::string_view text, size_t at, uint32_t& code, size_t& after) {
  // May lie past the end of the text; it is not used to index before the "&#" test and the size
  // checks have passed.
  size_t i = at + 2;
  if (text.substr(at, 2) != "&#") return false;
  const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
  if (hex) ++i;
  const size_t digits = i;
  uint64_t value = 0;
  for (; i < text.size() && text[i] != ';'; ++i) {
    const char c = text[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    value = value * (hex ? 16 : 10) + uint64_t(d);
    // Holding the value here keeps a reference of any length from overflowing, and since
    // multiplying never brings it back into range, XmlCharacter rejects it later.
    if (value > 0x10FFFF) value = 0x110000;  // too large in any case
  }
  // Refuses a reference without digits ("&#;") or without its closing semicolon. The outputs are
  // set only after this, so a failed call leaves the caller's values as they were.
  if (i == digits || i >= text.size()) return false;
  code = uint32_t(value);
  after = i + 1;
  return true;
}

bool XmlCharacter(uint32_t c) {
  if (c == 0x9 || c == 0xA || c == 0xD) return true;
  if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF) return false;
  return c <= 0x10FFFF;
}

}  // namespace

std::string PsString(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (ch == '\\' || ch == '(' || ch == ')') {
      out += '\\';
      out += ch;
    } else if (IsControl(c)) {
      // All three digits are written even for small codes, so a digit that follows in the text is
      // not read as part of the escape: a line feed before "7" gives \0127, which is \012 and then
      // 7.
      out += '\\';
      out += char('0' + ((c >> 6) & 7));
      out += char('0' + ((c >> 3) & 7));
      out += char('0' + (c & 7));
    } else {
      out += ch;
    }
  }
  return out;
}

std::string DscText(std::string_view text) {
  std::string out(text);
  for (char& ch : out)
    if (IsControl(static_cast<unsigned char>(ch))) ch = ' ';
  return out;
}

std::string XmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char ch : text) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      case '\t': out += ch; break;
      default: out += IsControl(static_cast<unsigned char>(ch)) ? ' ' : ch;
    }
  }
  return out;
}

std::string XmlFromEscapedLabel(std::string_view escaped) {
  std::string out;
  out.reserve(escaped.size() + 8);
  // The loop has no step of its own: a reference moves i past its semicolon, any other character
  // moves it by one.
  for (size_t i = 0; i < escaped.size();) {
    const char ch = escaped[i];
    uint32_t code, low;
    size_t after, afterLow;
    if (ch == '&' && ReadReference(escaped, i, code, after)) {
      // A high surrogate counts as half of a pair only if a low one follows directly. For example,
      // &#55357;&#56832; is 0xD83D and 0xDE00, giving 0x10000 + 0xF400 + 0x200 = 0x1F600, written
      // as &#128512;.
      if (code >= 0xD800 && code <= 0xDBFF && ReadReference(escaped, after, low, afterLow) && low >= 0xDC00 &&
          low <= 0xDFFF) {
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        after = afterLow;
      }
      // Hexadecimal references come out in decimal (&#x41; as &#65;), and a surrogate left without
      // its partner becomes &#65533;.
      out += "&#" + std::to_string(XmlCharacter(code) ? code : 0xFFFD) + ";";
      i = after;
      continue;
    }
    switch (ch) {
      // Named entities are not recognised as references, so "&lt;" in the input becomes
      // "&amp;lt;".
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\t': out += ch; break;
      default: out += IsControl(static_cast<unsigned char>(ch)) ? ' ' : ch;
    }
    ++i;
  }
  return out;
}

std::string VrmlString(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 4);
  for (char ch : text) {
    if (ch == '\\' || ch == '"') {
      out += '\\';
      out += ch;
    } else {
      out += IsControl(static_cast<unsigned char>(ch)) ? ' ' : ch;
    }
  }
  return out;
}

bool IsPlainName(std::string_view word) {
  if (word.empty() || word.size() > 30) return false;
  // Compares ASCII ranges directly, so the result does not depend on the locale and bytes of
  // letters beyond ASCII are refused.
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (!letter(word[0])) return false;
  for (char c : word)
    if (!(letter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.')) return false;
  return true;
}

namespace {

// The colour operands of a word, or empty when the word is no colour.
std::string ColorOperands(std::string_view word, bool rgb) {
  if (word == "No") return "White";
  // ColorNameToPsColor keeps a named colour, turns the RGB and CMYK forms into numbers and gives the
  // fallback (here empty) for everything else.
  std::string out = ColorNameToPsColor(word, rgb, "");
  // Tested on the result too, since the lookup may give "No" for a word that was not spelled
  // exactly so.
  if (out == "No") return "White";
  return out;
}

}  // namespace

std::string PsColor(std::string_view word, bool rgb, std::string_view fallback, std::string_view last) {
  // An empty result means "no colour" and moves on to the next candidate; each goes through the
  // same conversion, so the rgb choice holds for the fallbacks as well.
  std::string out = ColorOperands(word, rgb);
  if (out.empty()) out = ColorOperands(fallback, rgb);
  if (out.empty()) out = ColorOperands(last, rgb);
  if (out.empty()) out = "Black";
  return out;
}

std::string PsFontName(std::string_view word, std::string_view fallback) {
  // Only the form of the name is checked, not whether such a font exists.
  if (IsPlainName(word)) return std::string(word);
  if (IsPlainName(fallback)) return std::string(fallback);
  return "Helvetica";
}

std::string PsPattern(std::string_view word, std::string_view fallback) {
  if (OneOf(word, {"Solid", "Dashed", "Dots"})) return std::string(word);
  if (OneOf(fallback, {"Solid", "Dashed", "Dots"})) return std::string(fallback);
  return "Solid";
}

std::string PsShapeProcedure(std::string_view word, std::string_view fallback) {
  auto known = [](std::string_view w) {
    // The match is exact, including case: "Box" is not "box" and goes to the fallback.
    return OneOf(w, {"box", "ellipse", "diamond", "tria", "cross", "empty", "circle", "square", "helicopter"});
  };
  if (known(word)) return std::string(word);
  if (known(fallback)) return std::string(fallback);
  return "ellipse";
}

std::string PsArrowKind(std::string_view word, std::string_view fallback) {
  if (word == "A" || word == "B") return std::string(word);
  if (fallback == "A" || fallback == "B") return std::string(fallback);
  return "A";
}

}  // namespace tulvo::exportesc
