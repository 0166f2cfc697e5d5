// Colour names and class colours: the named colours of the colour picker, the RGB and CMYK forms, "No",
// and the conversions into what the screen and the exporters need (a colour value, PostScript operands,
// SVG and VRML texts, grey names for line values); the 40 class colours and the three maps that colour
// partition classes, label classes and relation numbers.
//
// A colour value is red + 256 * green + 65536 * blue. Every colour word that comes from data is turned
// into a number here; what an exporter writes is a known name or numbers, never the word itself.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tulvo {

struct NamedColor {
  std::string_view name;
  int value;
};
// The 97 named colours in the order of the colour picker's list, then "No" (98 entries).
extern const std::array<NamedColor, 98> kNamedColors;
// The value of a named colour (exact case), none for other words ("No" included).
std::optional<int> NamedColorValue(std::string_view name);

// A class colour: the colour name for EPS, SVG, VRML and X3D, the Kinemage colour, the element symbol of
// MDL MOL atoms and the colour value.
struct tipbarva {
  std::string_view s;
  std::string_view m;
  std::string_view c;
  int i = 0;
};
extern const std::array<tipbarva, 40> kClassColors;

// The three maps from class numbers to rows of the class colour table.
struct ClassColorMaps {
  std::array<uint8_t, 40> PartitionColors{};   // vertex fill by partition class
  std::array<uint8_t, 40> PartitionColors2{};  // label colour by the class in the second partition
  std::array<uint8_t, 40> RelationColors{};    // lines by relation number
  ClassColorMaps() { InitClassColorMaps(); }
  // Every entry k := k; then in the second and the relation map 1 and 13, 2 and 14, 6 and 18 swapped.
  void InitClassColorMaps();
};

// The colour of class k through a map: row map[k mod 40]. A negative class counts from the other end
// (-1 uses entry 39) and a map entry outside 0..39 is taken modulo 40, so no class reads outside the table.
tipbarva GetClassColor(long long k, const std::array<uint8_t, 40>& map);

// A colour name to its value: a named colour, an RGB or CMYK form, "No" (white), or else the default.
// A hexadecimal form with a pair that is not hexadecimal gives the default too.
int ColorNameToColor(std::string_view name, int defaultColor);
// "RGBrrggbb" or "RGB(r,g,b)" (fractions, clamped to 0..1); none when a hexadecimal pair is invalid.
std::optional<int> RgbTextToColor(std::string_view text);
// "CMYKccmmyykk" or "CMYK(c,m,y,k)" (fractions, clamped to 0..1); none when a pair is invalid or missing.
std::optional<int> CmykTextToColor(std::string_view text);

// PostScript colour operands: a named colour stays its name; the RGB and CMYK forms become numbers
// (three fractions in RGB mode, four CMYK fractions otherwise). Any other word, and a form whose
// hexadecimal digits are invalid, gives `fallback` (a named colour), so no word of the data reaches the
// PostScript file as code.
std::string ColorNameToPsColor(std::string_view name, bool rgb, std::string_view fallback = "Black");
// "r g b" with 4 decimals each.
std::string ColorToRgbFractions(int value);
// "rgb(r,g,b)".
std::string ColorToSvgRgb(int value);

// The word after a description keyword (" c ", " ic ", " bc ", " lc "), or the default.
std::string GetTokenAfterKeyword(std::string_view keyword, std::string_view text, std::string_view defaultText);
// The colour named after the keyword; a missing keyword or an unknown word gives the default.
int GetDescriptionColor(std::string_view keyword, std::string_view text, int defaultColor);

// The grey name of a line value relative to the largest absolute value of the last paint.
std::string LineValueToGrayName(double value, double maxAbsLineValue);

}  // namespace tulvo
