/*
 * Formats numbers for PostScript, passes buffered text to a C stream, and turns UTF-8 labels into
 * one-byte strings that a re-encoded font can show. Encode gives out codes as new letters turn up,
 * and Definitions writes the table gathered so far; labels must therefore be encoded before the
 * definitions are asked for, and the definitions must come before the fonts are selected in the
 * output.
 */
#include "export/psout.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "model/text.h"

namespace tulvo {

// An infinite or undefined value becomes 0, because its text form is no PostScript number and
// would stop the interpreter.
std::string PsReal(double value, int width, int decimals) {
  if (!std::isfinite(value)) value = 0;
  return RealToText(value, width, decimals);
}

// Two significant digits and an exponent of at least four. 1234 gives " 1.2E+0003" to the nearest
// and " 1.3E+0003" for direction 1; -1234 with direction 1 gives "-1.2E+0003", since rounding up
// shrinks the size of a negative number. Zero gives " 0.0E+0000".
std::string PsExponent(double value, int direction) {
  if (!std::isfinite(value)) value = 0;
  const bool negative = value < 0;
  double v = std::fabs(value);
  int exponent = 0;
  long long tenths = 0;  // the mantissa in tenths: 10..99
  if (v > 0) {
    exponent = int(std::floor(std::log10(v)));
    double scaled = v / std::pow(10.0, exponent) * 10;
    // Towards minus infinity (direction < 0) or plus infinity (> 0), else to the nearest.
    const int towards = negative ? -direction : direction;
    // The small tolerance keeps a mantissa that is whole but for floating-point error from moving
    // a full step: 12.0000000000001 rounded up stays 12.
    tenths = (long long)(towards < 0 ? std::floor(scaled + 1e-9) : towards > 0 ? std::ceil(scaled - 1e-9)
                                                                                 : std::nearbyint(scaled));
    // Rounding can reach the next power of ten: 9.96 gives 100 tenths, which becomes 1.0 with the
    // exponent raised to 1.
    if (tenths >= 100) {
      tenths /= 10;
      ++exponent;
    }
    // The logarithm may round up to the next power, leaving the scaled value just under 10; the
    // mantissa is then held at 1.0.
    if (tenths < 10) {
      tenths = 10;
    }
  }
  std::string digits = IntToText(std::abs(exponent));
  while (digits.size() < 4) digits.insert(digits.begin(), '0');
  std::string out = negative && tenths > 0 ? "-" : " ";
  out += char('0' + tenths / 10);
  out += '.';
  out += char('0' + tenths % 10);
  out += exponent < 0 ? "E-" : "E+";
  return out + digits;
}

void PsOut::Real(double value) {
  if (!std::isfinite(value)) value = 0;
  Put(RealToText(value, 8, 2));
}

// The buffer is emptied even when the write fails, and failed_ stays set, so one check after the
// last flush covers the whole output. Without a stream the text is dropped.
void PsOut::Flush() {
  if (f_ == nullptr || buf_.empty()) {
    buf_.clear();
    return;
  }
  if (std::fwrite(buf_.data(), 1, buf_.size(), f_) != buf_.size()) failed_ = true;
  buf_.clear();
}

namespace {

// Glyph names of the standard fonts for U+00A0 .. U+017F (Latin-1 Supplement and Latin Extended-A).
constexpr std::string_view kLatin[] = {
    "space", "exclamdown", "cent", "sterling", "currency", "yen", "brokenbar", "section", "dieresis",
    "copyright", "ordfeminine", "guillemotleft", "logicalnot", "hyphen", "registered", "macron", "degree",
    "plusminus", "twosuperior", "threesuperior", "acute", "mu", "paragraph", "periodcentered", "cedilla",
    "onesuperior", "ordmasculine", "guillemotright", "onequarter", "onehalf", "threequarters", "questiondown",
    "Agrave", "Aacute", "Acircumflex", "Atilde", "Adieresis", "Aring", "AE", "Ccedilla", "Egrave", "Eacute",
    "Ecircumflex", "Edieresis", "Igrave", "Iacute", "Icircumflex", "Idieresis", "Eth", "Ntilde", "Ograve",
    "Oacute", "Ocircumflex", "Otilde", "Odieresis", "multiply", "Oslash", "Ugrave", "Uacute", "Ucircumflex",
    "Udieresis", "Yacute", "Thorn", "germandbls", "agrave", "aacute", "acircumflex", "atilde", "adieresis",
    "aring", "ae", "ccedilla", "egrave", "eacute", "ecircumflex", "edieresis", "igrave", "iacute",
    "icircumflex", "idieresis", "eth", "ntilde", "ograve", "oacute", "ocircumflex", "otilde", "odieresis",
    "divide", "oslash", "ugrave", "uacute", "ucircumflex", "udieresis", "yacute", "thorn", "ydieresis",
    "Amacron", "amacron", "Abreve", "abreve", "Aogonek", "aogonek", "Cacute", "cacute", "Ccircumflex",
    "ccircumflex", "Cdotaccent", "cdotaccent", "Ccaron", "ccaron", "Dcaron", "dcaron", "Dcroat", "dcroat",
    "Emacron", "emacron", "Ebreve", "ebreve", "Edotaccent", "edotaccent", "Eogonek", "eogonek", "Ecaron",
    "ecaron", "Gcircumflex", "gcircumflex", "Gbreve", "gbreve", "Gdotaccent", "gdotaccent", "Gcommaaccent",
    "gcommaaccent", "Hcircumflex", "hcircumflex", "Hbar", "hbar", "Itilde", "itilde", "Imacron", "imacron",
    "Ibreve", "ibreve", "Iogonek", "iogonek", "Idotaccent", "dotlessi", "IJ", "ij", "Jcircumflex",
    "jcircumflex", "Kcommaaccent", "kcommaaccent", "kgreenlandic", "Lacute", "lacute", "Lcommaaccent",
    "lcommaaccent", "Lcaron", "lcaron", "Ldot", "ldot", "Lslash", "lslash", "Nacute", "nacute",
    "Ncommaaccent", "ncommaaccent", "Ncaron", "ncaron", "napostrophe", "Eng", "eng", "Omacron", "omacron",
    "Obreve", "obreve", "Ohungarumlaut", "ohungarumlaut", "OE", "oe", "Racute", "racute", "Rcommaaccent",
    "rcommaaccent", "Rcaron", "rcaron", "Sacute", "sacute", "Scircumflex", "scircumflex", "Scedilla",
    "scedilla", "Scaron", "scaron", "Tcommaaccent", "tcommaaccent", "Tcaron", "tcaron", "Tbar", "tbar",
    "Utilde", "utilde", "Umacron", "umacron", "Ubreve", "ubreve", "Uring", "uring", "Uhungarumlaut",
    "uhungarumlaut", "Uogonek", "uogonek", "Wcircumflex", "wcircumflex", "Ycircumflex", "ycircumflex",
    "Ydieresis", "Zacute", "zacute", "Zdotaccent", "zdotaccent", "Zcaron", "zcaron", "longs"};
// The table is indexed by code - 0xA0, so one name too few or too many would shift the letters
// after it.
static_assert(std::size(kLatin) == 0x180 - 0xA0);

struct NamedGlyph {
  uint32_t code;
  std::string_view name;
};

// The other letters and signs of the standard fonts, in code order.
constexpr NamedGlyph kSigns[] = {
    {0x0192, "florin"},        {0x02C6, "circumflex"},     {0x02C7, "caron"},         {0x02D8, "breve"},
    {0x02D9, "dotaccent"},     {0x02DA, "ring"},           {0x02DB, "ogonek"},        {0x02DC, "tilde"},
    {0x02DD, "hungarumlaut"},  {0x2013, "endash"},         {0x2014, "emdash"},        {0x2018, "quoteleft"},
    {0x2019, "quoteright"},    {0x201A, "quotesinglbase"}, {0x201C, "quotedblleft"},  {0x201D, "quotedblright"},
    {0x201E, "quotedblbase"},  {0x2020, "dagger"},         {0x2021, "daggerdbl"},     {0x2022, "bullet"},
    {0x2026, "ellipsis"},      {0x2030, "perthousand"},    {0x2039, "guilsinglleft"}, {0x203A, "guilsinglright"},
    {0x2044, "fraction"},      {0x20AC, "Euro"},           {0x2122, "trademark"},     {0x2212, "minus"},
    {0xFB01, "fi"},            {0xFB02, "fl"}};

// The search halves kSigns and so needs it in ascending code order. A character without a name
// here gives an empty view, which Encode writes as a question mark.
std::string_view GlyphName(uint32_t c) {
  if (c >= 0xA0 && c < 0x180) return kLatin[c - 0xA0];
  auto at = std::lower_bound(std::begin(kSigns), std::end(kSigns), c,
                             [](const NamedGlyph& g, uint32_t x) { return g.code < x; });
  return at != std::end(kSigns) && at->code == c ? at->name : std::string_view();
}

// The character at text[i] and its length in bytes; a byte that begins no UTF-8 sequence is the Latin-1
// character of its code.
uint32_t NextCharacter(std::string_view text, size_t i, size_t& len) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  len = 1;
  // The number of bytes that must follow the lead byte. Continuation bytes and 0xC0 or 0xC1 can
  // begin nothing and get 0.
  int more = c >= 0xF0 && c <= 0xF4 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : 0;
  if (c >= 0xF5) more = 0;
  if (more == 0 || i + size_t(more) >= text.size()) return c;
  // The mask keeps the payload of the lead byte: 5, 4 or 3 bits for 1, 2 or 3 more bytes. C4 8D
  // gives 4, then 4 * 64 + 13 = 0x10D, the letter č.
  uint32_t cp = c & (0x3F >> more);
  for (int k = 1; k <= more; ++k) {
    const unsigned char b = static_cast<unsigned char>(text[i + size_t(k)]);
    // len is still 1 here, so only this byte is used up and the caller goes on with the next.
    if ((b & 0xC0) != 0x80) return c;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Refuses a character written in more bytes than it needs, a surrogate, and a value beyond
  // Unicode; the lead byte is then read as Latin-1.
  const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
  if (cp < least[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return c;
  len = size_t(more) + 1;
  return cp;
}

}  // namespace

// ASCII bytes pass unchanged. Other letters get the codes 128, 129 and so on in order of first
// appearance, and keep them in later labels encoded by the same object.
std::string PsLabelEncoding::Encode(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      out += utf8[i++];
      continue;
    }
    size_t len;
    const uint32_t c = NextCharacter(utf8, i, len);
    i += len;
    auto known = codes_.find(c);
    if (known != codes_.end()) {
      out += known->second;
      continue;
    }
    const std::string_view glyph = GlyphName(c);
    // One byte leaves 128 codes beyond ASCII. When they are used up, new letters become question
    // marks, while letters already known keep their codes.
    if (glyph.empty() || glyphs_.size() >= 128) {
      out += '?';
      continue;
    }
    // The code is taken before the glyph is added, so glyph k always has code 128 + k, as
    // Definitions assumes.
    const char code = char(128 + glyphs_.size());
    glyphs_.push_back(glyph);
    codes_.emplace(c, code);
    out += code;
  }
  return out;
}

std::string PsLabelEncoding::Definitions(const std::vector<std::string>& fonts) const {
  if (glyphs_.empty()) return {};
  std::string out = "% Letters of the labels beyond ASCII: codes 128 and on name these glyphs\r\n/TulvoGlyphs [";
  for (size_t k = 0; k < glyphs_.size(); ++k) {
    out += k % 8 == 0 ? "\r\n " : " ";
    out += std::to_string(128 + k) + " /" + std::string(glyphs_[k]);
  }
  out += " ] def\r\n";
  // The procedure copies the font without its FID entry, which a new font may not carry over, and
  // gives it a private encoding array before changing it. The loop takes the glyph list in pairs
  // of code and name. The result is defined under the old font name, so later selections of that
  // name get the new letters.
  out += "/TulvoReencode { dup findfont dup length dict begin\r\n"
         "  { 1 index /FID ne { def } { pop pop } ifelse } forall\r\n"
         "  /Encoding Encoding 256 array copy def\r\n"
         "  0 2 TulvoGlyphs length 2 sub { dup TulvoGlyphs exch get exch 1 add TulvoGlyphs exch get\r\n"
         "  Encoding 3 1 roll put } for\r\n"
         "  currentdict end definefont pop } bind def\r\n";
  for (const std::string& f : fonts) out += "/" + f + " TulvoReencode\r\n";
  return out;
}

}  // namespace tulvo
