// The buffered writer of the PostScript files and the number forms they use: integers without blanks,
// reals right-aligned in eight characters with two decimals (the "fixed-8.2" form), integers
// right-aligned in a width. A number that is not finite is written as 0, so no undefined number reaches
// the file.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tulvo {

// Fixed-point text of a real, right-aligned in `width` with `decimals` decimals; 0 for a number that is
// not finite.
std::string PsReal(double value, int width = 8, int decimals = 2);
// A real in the exponent form of ten characters: a blank or a minus, one digit, a full stop, one digit,
// "E", a sign and four exponent digits (473 gives " 4.7E+0002"). The last digit is rounded to the nearest
// (direction 0), down (direction < 0) or up (direction > 0).
std::string PsExponent(double value, int direction = 0);

// The letters of labels beyond ASCII in the standard PostScript fonts. Each distinct letter that those
// fonts carry (the Latin-1 letters and signs, Latin Extended-A with Ž and č, the common typographic signs)
// gets one of the codes 128 to 255, in the order first met; the fonts are then re-encoded so that these
// codes name the letters' glyphs. A letter without a glyph, or one beyond the 128 codes, is written "?".
// Bytes that are not UTF-8 are taken as the Latin-1 letters of their codes.
class PsLabelEncoding {
 public:
  // The text as the bytes of a string in the re-encoded fonts (ASCII stays as it is).
  std::string Encode(std::string_view utf8);
  // Whether any letter took a code: only then are fonts re-encoded.
  bool Used() const { return !glyphs_.empty(); }
  // The lines that re-encode each of these fonts in place, keeping their own encoding for the other
  // codes; empty when no letter took a code.
  std::string Definitions(const std::vector<std::string>& fonts) const;

 private:
  std::vector<std::string_view> glyphs_;  // the glyph of code 128 + k
  std::unordered_map<uint32_t, char> codes_;
};

class PsOut {
 public:
  PsOut() = default;
  explicit PsOut(std::FILE* f) : f_(f) { buf_.reserve(1 << 20); }
  PsOut(const PsOut&) = delete;
  PsOut& operator=(const PsOut&) = delete;
  ~PsOut() { Flush(); }

  void Put(std::string_view text) {
    buf_.append(text);
    if (buf_.size() >= (1u << 20)) Flush();
  }
  void Line(std::string_view text) {
    buf_.append(text);
    buf_.append("\r\n");
    if (buf_.size() >= (1u << 20)) Flush();
  }
  void EndLine() { Line({}); }
  // A real in the fixed-8.2 form.
  void Real(double value);
  void Flush();
  bool Failed() const { return failed_; }
  std::FILE* File() const { return f_; }

 private:
  std::FILE* f_ = nullptr;
  std::string buf_;
  bool failed_ = false;
};

}  // namespace tulvo
