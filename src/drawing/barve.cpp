/*
 * Translates colour names and colour texts into numbers, PostScript operands and SVG text. A text
 * is tried as an exact table name first and then as an RGB or CMYK form, written in hexadecimal or
 * in brackets. Both forms are first reduced to fractions from 0 to 1, from which either a packed
 * number or a list of decimals is made. Unreadable input ends in the caller's default or fallback.
 * Class numbers and line values take another way in, through a 40-entry table and through gray
 * names.
 */
#include "drawing/barve.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/state.h"
#include "model/text.h"

namespace tulvo {

// Values are packed as red + 256 * green + 65536 * blue, so Orange is 255 + 256 * 99 + 65536 * 33
// = 2188287. "No" must stay the last entry, because NamedColorValue leaves out the last one.
const std::array<NamedColor, 98> kNamedColors = {{
    {"Yellow", 65535},          {"Orange", 2188287},        {"Red", 255},
    {"Magenta", 16711935},      {"Purple", 16720780},       {"Plum", 16711807},
    {"Violet", 16719413},       {"Blue", 16711680},         {"Cyan", 16776960},
    {"Green", 65280},           {"Brown", 102},             {"Gray", 8355711},
    {"Black", 0},               {"White", 16777215},        {"Pink", 15915263},
    {"LightYellow", 10092543},  {"LightCyan", 16777164},    {"LightMagenta", 16764159},
    {"LightPurple", 16764108},  {"LightGreen", 11730892},   {"LightOrange", 12376575},
    {"Canary", 8388607},        {"LFadedGreen", 13434853},  {"LSkyBlue", 16773848},
    {"GreenYellow", 5242840},   {"Goldenrod", 2680319},     {"Dandelion", 2668031},
    {"Apricot", 8039935},       {"Peach", 5013503},         {"Melon", 8358399},
    {"YellowOrange", 37887},    {"BurntOrange", 31999},     {"Bittersweet", 705},
    {"RedOrange", 2177791},     {"Mahogany", 165},          {"Maroon", 173},
    {"BrickRed", 183},          {"OrangeRed", 8323327},     {"RubineRed", 14483711},
    {"WildStrawberry", 10160895}, {"Salmon", 10385407},     {"CarnationPink", 16735999},
    {"VioletRed", 16724223},    {"Rhodamine", 16723455},    {"Mulberry", 16323747},
    {"RedViolet", 11010198},    {"Fuchsia", 15336050},      {"Lavender", 16745727},
    {"Thistle", 16738528},      {"Orchid", 16735149},       {"DarkOrchid", 13382297},
    {"RoyalPurple", 16718143},  {"BlueViolet", 15993881},   {"Periwinkle", 16740973},
    {"CadetBlue", 12873056},    {"CornflowerBlue", 16768345}, {"MidnightBlue", 9531392},
    {"NavyBlue", 16741647},     {"RoyalBlue", 16744192},    {"Cerulean", 16769551},
    {"ProcessBlue", 16776970},  {"SkyBlue", 14745440},      {"Turquoise", 13434662},
    {"TealBlue", 10746142},     {"Aquamarine", 11730733},   {"BlueGreen", 11206438},
    {"Emerald", 8388367},       {"JungleGreen", 8060674},   {"SeaGreen", 8388431},
    {"ForestGreen", 57344},     {"PineGreen", 2670336},     {"LimeGreen", 65407},
    {"YellowGreen", 4390798},   {"SpringGreen", 4063164},   {"OliveGreen", 39168},
    {"RawSienna", 140},         {"Sepia", 76},              {"Tan", 7377883},
    {"Gray95", 789516},         {"Gray90", 1644825},        {"Gray85", 2500134},
    {"Gray80", 3355443},        {"Gray75", 4144959},        {"Gray70", 5000268},
    {"Gray65", 5855577},        {"Gray60", 6710886},        {"Gray55", 7500402},
    {"Gray50", 8355711},        {"Gray45", 9211020},        {"Gray40", 10066329},
    {"Gray35", 10855845},       {"Gray30", 11711154},       {"Gray25", 12566463},
    {"Gray20", 13421772},       {"Gray15", 14211288},       {"Gray10", 15066597},
    {"Gray05", 15921906},       {"No", 16777215},
}};

// The position is what the class maps refer to, so reordering entries recolours classes. The
// length 40 is also written into GetClassColor and InitClassColorMaps.
const std::array<tipbarva, 40> kClassColors = {{
    {"Cyan", "cyan", "C", 16776960},
    {"Yellow", "yellow", "S", 65535},
    {"LimeGreen", "lime", "Cl", 65407},
    {"Red", "red", "O", 255},
    {"Blue", "blue", "Na", 16711680},
    {"Pink", "pinktint", "He", 15915263},
    {"White", "white", "H", 16777215},
    {"Orange", "orange", "Li", 2188287},
    {"Purple", "purple", "I", 16720780},
    {"CadetBlue", "sky", "N", 12873056},
    {"TealBlue", "greentint", "Na", 10746142},
    {"OliveGreen", "sea", "Mg", 39168},
    {"Gray", "gray", "Al", 8421504},
    {"Black", "black", "Al", 0},
    {"Maroon", "brown", "Fe", 128},
    {"LightGreen", "peachtint", "Mg", 11730892},
    {"LightYellow", "yellow", "C", 10092543},
    {"Magenta", "lilactint", "S", 16711935},
    {"MidnightBlue", "magenta", "Cl", 9531392},
    {"Dandelion", "gold", "O", 2668031},
    {"WildStrawberry", "pink", "Na", 10160895},
    {"ForestGreen", "green", "He", 57344},
    {"Salmon", "peach", "H", 10385407},
    {"LSkyBlue", "lilac", "Li", 16773848},
    {"GreenYellow", "yellowtint", "I", 5242840},
    {"Lavender", "hotpink", "N", 16745727},
    {"LFadedGreen", "greentint", "Na", 13434853},
    {"LightPurple", "purple", "Mg", 16764108},
    {"CornflowerBlue", "bluetint", "Al", 16768345},
    {"LightOrange", "orange", "Al", 12376575},
    {"Tan", "brown", "Fe", 7377883},
    {"LightCyan", "white", "Mg", 16777164},
    {"Gray15", "white", "H", 14211288},
    {"Gray60", "gray", "Al", 6710886},
    {"Gray35", "gray", "H", 10855845},
    {"Gray75", "black", "Al", 4144959},
    {"Gray10", "white", "H", 15066597},
    {"Gray85", "black", "Al", 2500134},
    {"Gray25", "white", "H", 12566463},
    {"Gray65", "gray", "Al", 5855577},
}};

namespace {

// Changes ASCII letters only, independent of the locale, and accepts texts shorter than n.
std::string Upper(std::string_view s, size_t n) {
  std::string out(s.substr(0, std::min(n, s.size())));
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

bool StartsRgb(std::string_view s) { return Upper(s, 3) == "RGB"; }
bool StartsCmyk(std::string_view s) { return Upper(s, 4) == "CMYK"; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The hexadecimal byte of the characters at the 0-based index (one or two of them, as present); none for
// a digit that is not hexadecimal. `whole` asks for both characters.
std::optional<int> HexPair(std::string_view s, size_t at, bool whole) {
  if (at >= s.size()) {
    if (whole) return std::nullopt;
    return 0;
  }
  const int hi = HexDigit(s[at]);
  if (hi < 0) return std::nullopt;
  if (at + 1 >= s.size()) {
    if (whole) return std::nullopt;
    // A lone digit counts as the value itself and not as the high half: "F" gives 15, not 240.
    return hi;
  }
  const int lo = HexDigit(s[at + 1]);
  if (lo < 0) return std::nullopt;
  return hi * 16 + lo;
}

// The fields of a bracketed form from the 0-based index `from`: each field ends at the first ",", " " or
// ")"; the last character of the text never belongs to a field; an empty or unreadable field is 0.
std::vector<double> BracketFields(std::string_view s, size_t from, int count) {
  std::vector<double> out;
  // Leaving out the last character drops the closing bracket; without a bracket, the last digit is
  // dropped instead.
  const size_t end = s.empty() ? 0 : s.size() - 1;
  size_t i = from;
  for (int k = 0; k < count; ++k) {
    // A single separator ends a field, so a comma followed by a blank encloses an empty one:
    // "RGB(1, 0.5,0)" reads as 1, 0, 0.5.
    size_t j = i;
    while (j < end && s[j] != ',' && s[j] != ' ' && s[j] != ')') ++j;
    double v = 0;
    // The index can run past the end when fields are missing. The test on i comes first, because
    // substr would throw there.
    if (i < end && j > i && !TryTextToReal(s.substr(i, j - i), v)) v = 0;
    // Infinities and NaN become 0 here, so the later clamping gets only ordinary numbers.
    if (!std::isfinite(v)) v = 0;
    out.push_back(v);
    i = j + 1;
  }
  return out;
}

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
// Rounds to the nearest byte, so 0.5 gives 127.5 and then 128 in the default rounding mode.
int Channel(double fraction) { return int(std::nearbyint(255.0 * Clamp01(fraction))); }

// The bracket form always succeeds, with missing fields as 0 and others clamped. The hexadecimal
// form fails on a bad digit but accepts a short text: "RGBFF" is full red with green and blue 0.
bool RgbFractions(std::string_view s, double& r, double& g, double& b) {
  if (s.size() > 3 && s[3] == '(') {
    auto f = BracketFields(s, 4, 3);
    r = Clamp01(f[0]);
    g = Clamp01(f[1]);
    b = Clamp01(f[2]);
    return true;
  }
  auto rr = HexPair(s, 3, false), gg = HexPair(s, 5, false), bb = HexPair(s, 7, false);
  if (!rr || !gg || !bb) return false;
  r = *rr / 255.0;
  g = *gg / 255.0;
  b = *bb / 255.0;
  return true;
}

bool CmykFractions(std::string_view s, double f[4]) {
  if (s.size() > 4 && s[4] == '(') {
    auto v = BracketFields(s, 5, 4);
    for (int i = 0; i < 4; ++i) f[i] = Clamp01(v[size_t(i)]);
    return true;
  }
  for (int i = 0; i < 4; ++i) {
    // Unlike RGB, all eight digits are required, so a shortened text is refused and not filled up
    // with zeros.
    auto byte = HexPair(s, size_t(4 + 2 * i), true);
    if (!byte) return false;
    f[i] = *byte / 255.0;
  }
  return true;
}

// The text of a bracketed form from `from` up to its first ")" (the last character excluded), commas as
// blanks, when it holds `count` numbers and nothing else; none otherwise.
std::optional<std::string> WrittenNumbers(std::string_view s, size_t from, int count) {
  const size_t end = s.empty() ? 0 : s.size() - 1;
  std::string out;
  for (size_t i = from; i < end && s[i] != ')'; ++i) {
    const char c = s[i] == ',' ? ' ' : s[i];
    // Filters the characters before parsing, so that words and other symbols never reach the
    // result.
    if (!((c >= '0' && c <= '9') || c == '.' || c == ' ' || c == '+' || c == '-' || c == 'e' || c == 'E'))
      return std::nullopt;
    out += c;
  }
  int numbers = 0;
  int pos = 1;
  for (std::string t = ScanSpaceToken(out, pos); !t.empty(); t = ScanSpaceToken(out, pos)) {
    double v;
    if (!TryTextToReal(t, v)) return std::nullopt;
    ++numbers;
  }
  if (numbers != count) return std::nullopt;
  return out;
}

std::string Fractions(const double* f, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += ' ';
    out += RealToText(f[i], 0, 4);
  }
  return out;
}

}  // namespace

// All maps begin as the identity. The second partition map and the relation map then exchange
// three pairs: Yellow with Black, LimeGreen with Maroon, and White with MidnightBlue.
void ClassColorMaps::InitClassColorMaps() {
  for (int k = 0; k < 40; ++k) PartitionColors[size_t(k)] = PartitionColors2[size_t(k)] = RelationColors[size_t(k)] = uint8_t(k);
  for (auto [a, b] : {std::pair{1, 13}, std::pair{2, 14}, std::pair{6, 18}}) {
    std::swap(PartitionColors2[size_t(a)], PartitionColors2[size_t(b)]);
    std::swap(RelationColors[size_t(a)], RelationColors[size_t(b)]);
  }
}

tipbarva GetClassColor(long long k, const std::array<uint8_t, 40>& map) {
  // The remainder of a negative number is negative in C++, so 40 is added before the second
  // remainder: class -1 uses slot 39 and class 40 uses slot 0.
  const long long slot = ((k % 40) + 40) % 40;
  return kClassColors[size_t(map[size_t(slot)] % 40)];
}

// The comparison is exact, including case, so "red" is not found.
std::optional<int> NamedColorValue(std::string_view name) {
  for (size_t i = 0; i + 1 < kNamedColors.size(); ++i)
    if (kNamedColors[i].name == name) return kNamedColors[i].value;
  return std::nullopt;
}

std::optional<int> RgbTextToColor(std::string_view text) {
  double r, g, b;
  if (!RgbFractions(text, r, g, b)) return std::nullopt;
  // Red sits in the lowest byte: "RGB00FF00" gives 256 * 255 = 65280, the value of Green in the
  // table.
  return Channel(r) + 256 * Channel(g) + 65536 * Channel(b);
}

std::optional<int> CmykTextToColor(std::string_view text) {
  double f[4];
  if (!CmykFractions(text, f)) return std::nullopt;
  const double k = f[3];
  // Equals (1 - c) * (1 - k): with k = 0.5, an ink of 0 gives 128 and an ink of 1 gives 0.
  auto channel = [k](double c) { return Channel(1 - (c * (1 - k) + k)); };
  return channel(f[0]) + 256 * channel(f[1]) + 65536 * channel(f[2]);
}

// Table names go first, then the two prefixes in any case. A text with a known prefix but
// unreadable digits gives the default.
int ColorNameToColor(std::string_view name, int defaultColor) {
  if (auto v = NamedColorValue(name)) return *v;
  if (StartsRgb(name)) return RgbTextToColor(name).value_or(defaultColor);
  if (StartsCmyk(name)) return CmykTextToColor(name).value_or(defaultColor);
  if (name == "No") return 16777215;
  return defaultColor;
}

// Known names are returned unchanged. Other colours become three numbers when rgb is set and four
// CMYK numbers otherwise; bracketed numbers already in the wanted system are passed on as written,
// and the rest is converted.
std::string ColorNameToPsColor(std::string_view name, bool rgb, std::string_view fallback) {
  const bool isRgb = StartsRgb(name), isCmyk = StartsCmyk(name);
  if (!isRgb && !isCmyk) {
    if (NamedColorValue(name) || name == "No") return std::string(name);
    return std::string(fallback);
  }
  if (rgb) {
    if (Upper(name, 4) == "RGB(")
      if (auto written = WrittenNumbers(name, 4, 3)) return *written;
    // Checks readability first, so the white default in the next line is never used. A CMYK colour
    // passes through whole bytes on this path and is rounded to steps of 1/255.
    if (isRgb ? !RgbTextToColor(name) : !CmykTextToColor(name)) return std::string(fallback);
    return ColorToRgbFractions(ColorNameToColor(name, 16777215));
  }
  if (isCmyk) {
    if (name.size() > 4 && name[4] == '(') {
      if (auto written = WrittenNumbers(name, 5, 4)) return *written;
    }
    double f[4];
    if (!CmykFractions(name, f)) return std::string(fallback);
    return Fractions(f, 4);
  }
  double r, g, b;
  if (!RgbFractions(name, r, g, b)) return std::string(fallback);
  // Black is handled apart because k would be 1 or nearly so, and the divisions below need 1 - k
  // to be above zero.
  if (r < Epsilon && g < Epsilon && b < Epsilon) return "0 0 0 1";
  // The common dark part goes to black and the rest is rescaled. For 0.5, 0.25, 0, k is 0.5 and
  // the result is 0, 0.5, 1, 0.5.
  const double k = std::min({1 - r, 1 - g, 1 - b});
  const double f[4] = {(1 - r - k) / (1 - k), (1 - g - k) / (1 - k), (1 - b - k) / (1 - k), k};
  return Fractions(f, 4);
}

std::string ColorToRgbFractions(int value) {
  // Unsigned, so that shifting and masking work on plain bits for a negative value too.
  const unsigned v = unsigned(value);
  const double f[3] = {(v & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, ((v >> 16) & 0xFF) / 255.0};
  return Fractions(f, 3);
}

std::string ColorToSvgRgb(int value) {
  const unsigned v = unsigned(value);
  return "rgb(" + IntToText(v & 0xFF) + "," + IntToText((v >> 8) & 0xFF) + "," + IntToText((v >> 16) & 0xFF) + ")";
}

std::string GetTokenAfterKeyword(std::string_view keyword, std::string_view text, std::string_view defaultText) {
  const size_t at = text.find(keyword);
  // An empty keyword is found at position 0, so it needs its own test to yield the default.
  if (at == std::string_view::npos || keyword.empty()) return std::string(defaultText);
  // Skips three characters from the match whatever the length of the keyword, which fits two
  // letters and a blank: in "ic Red bc Blue", "bc" is found at index 7 and reading starts at
  // position 11, the "B".
  int pos = int(at) + 4;  // 1-based position p + 3
  return ScanSpaceToken(text, pos);
}

int GetDescriptionColor(std::string_view keyword, std::string_view text, int defaultColor) {
  // The text "xx" is neither a table name nor a known prefix, so a missing keyword ends in
  // defaultColor.
  return ColorNameToColor(GetTokenAfterKeyword(keyword, text, "xx"), defaultColor);
}

std::string LineValueToGrayName(double value, double maxAbsLineValue) {
  double ratio = std::fabs(value / maxAbsLineValue) * 100;
  // Caps the ratio before the conversion to int, which is undefined for values out of range. A
  // maximum of 0 therefore leads to "Black".
  if (!(ratio < 1e6)) ratio = 1e6;  // also NaN
  int p = int(std::nearbyint(ratio));
  // Integer division rounds down to a multiple of 5, the steps present in the colour table: a
  // ratio of 47 gives "Gray45" and 99 gives "Gray95". From 100 on the name is "Black".
  p = (p / 5) * 5;
  if (p <= 5) return "Gray05";
  if (p <= 95) return "Gray" + IntToText(p);
  return "Black";
}

}  // namespace tulvo
