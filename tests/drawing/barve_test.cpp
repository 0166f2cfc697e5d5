/*
 * Checks the conversion of colour texts to integers, PostScript operands and SVG text, and the
 * choice of a colour for a class number. A name, an RGB form or a CMYK form becomes one integer
 * with red in the low byte, then green, then blue; text that cannot be read yields the caller's
 * default. Descriptions first have the word after a keyword cut out, which then takes the same
 * route. Class numbers pass through a map into a table of 40 colours and wrap around at its end.
 */
#include <gtest/gtest.h>

#include <string>

#include "drawing/barve.h"

namespace tulvo {
namespace {

// This differs from each colour value expected below, so getting it back shows that the text was
// rejected.
constexpr int kDefault = 123456;

struct NameCase {
  const char* name;
  int value;
};

TEST(ColorNames, NamesAndFormsGiveTheirColourValues) {
  // Red is 255 and blue 255 * 65536 = 16711680. Gray05 is 5 percent dark: 0.95 * 255 gives 242 in
  // all three bytes, or 15921906.
  const NameCase cases[] = {
      {"Red", 255},
      {"Gray", 8355711},
      {"Gray05", 15921906},
      {"No", 16777215},
      {"RGB(1,0,0)", 255},
      {"RGBff0000", 255},
      {"rgb(1,0,0)", 255},
      {"RGB(0, 1, 0)", 16711680},  // the blank ends the second field at once: green 0, blue 1
      {"RGB(0.5,0,0)", 128},       // 127.5 rounds to the even 128
      {"CMYK(0,0,0,1)", 0},
      {"CMYK00000000", 16777215},
      {"cmykFF000000", 16776960},  // full cyan
      {"red", kDefault},           // names compare with their case
      {"Nonsense", kDefault},
      {"", kDefault},
  };
  for (const NameCase& c : cases) EXPECT_EQ(ColorNameToColor(c.name, kDefault), c.value) << c.name;
}

TEST(ColorNames, OutOfRangeFractionsAreClampedAndBadHexDigitsGiveTheDefault) {
  // 2 is cut to 1 and -1 raised to 0, which leaves pure red.
  EXPECT_EQ(ColorNameToColor("RGB(2,-1,0)", kDefault), 255);
  EXPECT_EQ(ColorNameToColor("CMYK(0,0,0,7)", kDefault), 0);
  EXPECT_EQ(ColorNameToColor("RGBzz0000", kDefault), kDefault);
  EXPECT_EQ(ColorNameToColor("CMYK00gg0000", kDefault), kDefault);
  EXPECT_EQ(ColorNameToColor("CMYK0000", kDefault), kDefault);  // the CMYK form needs all four pairs
  EXPECT_EQ(ColorNameToColor("RGBff", kDefault), 255);           // a short RGB form reads the pairs present
}

TEST(ColorNames, PostScriptOperandsAreNamesOrNumbersOnly) {
  EXPECT_EQ(ColorNameToPsColor("Black", false), "Black");
  EXPECT_EQ(ColorNameToPsColor("RGB000000", false), "0 0 0 1");
  EXPECT_EQ(ColorNameToPsColor("RGB(1,1,1)", false), "0.0000 0.0000 0.0000 0.0000");
  // Each ink is 1 minus its light: red 1, green 0, blue 0 become 0, 1, 1 with no black. The flag
  // false asks for CMYK and true for RGB; a complete bracketed form already in the requested model
  // keeps its own digits, as the next two checks show.
  EXPECT_EQ(ColorNameToPsColor("RGBff0000", false), "0.0000 1.0000 1.0000 0.0000");
  EXPECT_EQ(ColorNameToPsColor("CMYK(0.1,0.2,0.3,0.4)", false), "0.1 0.2 0.3 0.4");
  EXPECT_EQ(ColorNameToPsColor("RGB(0.5,0.25,1)", true), "0.5 0.25 1");
  EXPECT_EQ(ColorNameToPsColor("RGBff0000", true), "1.0000 0.0000 0.0000");
  // Words that are neither a colour nor a form never reach the file.
  EXPECT_EQ(ColorNameToPsColor("0 0 moveto) show", true), "Black");
  // The one readable field gives red 1, the two absent ones count as 0, and the rest of the text
  // is dropped.
  EXPECT_EQ(ColorNameToPsColor("RGB(1) exch def (", true), "1.0000 0.0000 0.0000");
  EXPECT_EQ(ColorNameToPsColor("RGBqq0000", false), "Black");
}

TEST(ColorNames, FractionsAndSvgTexts) {
  EXPECT_EQ(ColorToRgbFractions(16777215), "1.0000 1.0000 1.0000");
  EXPECT_EQ(ColorToRgbFractions(255), "1.0000 0.0000 0.0000");
  EXPECT_EQ(ColorToSvgRgb(16711680 + 128), "rgb(128,0,255)");
}

TEST(ColorNames, DescriptionColoursFollowTheirKeyword) {
  EXPECT_EQ(GetTokenAfterKeyword(" ic ", "box ic Red x_fact 2", "xx"), "Red");
  EXPECT_EQ(GetDescriptionColor(" ic ", "box ic Red x_fact 2", kDefault), 255);
  EXPECT_EQ(GetDescriptionColor(" bc ", "box ic Red", kDefault), kDefault);
  // The blanks belong to the keyword, so " c " does not match inside " ic ".
  EXPECT_EQ(GetDescriptionColor(" c ", "l \"x\" c Blue", kDefault), 16711680);
  EXPECT_EQ(GetDescriptionColor(" ic ", "x ic ", kDefault), kDefault);
}

TEST(ColorNames, GreyNamesOfLineValues) {
  EXPECT_EQ(LineValueToGrayName(8, 8), "Black");
  // The sign is ignored: 4 of 8 is 50 percent. A value of 0 still gets the lightest step, 5, and
  // the full maximum is named Black.
  EXPECT_EQ(LineValueToGrayName(-4, 8), "Gray50");
  EXPECT_EQ(LineValueToGrayName(0, 8), "Gray05");
  EXPECT_EQ(LineValueToGrayName(0.9, 8), "Gray10");  // 11 percent, down to a multiple of 5
}

TEST(ClassColors, MapsAndClassNumbersStayInsideTheTable) {
  ClassColorMaps maps;
  EXPECT_EQ(GetClassColor(1, maps.PartitionColors).s, "Yellow");
  EXPECT_EQ(GetClassColor(2, maps.PartitionColors).s, "LimeGreen");
  EXPECT_EQ(GetClassColor(6, maps.PartitionColors).s, "White");
  EXPECT_EQ(GetClassColor(40, maps.PartitionColors).s, "Cyan");
  EXPECT_EQ(GetClassColor(41, maps.PartitionColors).s, "Yellow");
  // These two maps put twelve other colours first, so class 13 gets what class 1 has in
  // PartitionColors.
  const std::pair<int, const char*> second[] = {{1, "Black"},     {2, "Maroon"},     {6, "MidnightBlue"},
                                                {13, "Yellow"},   {14, "LimeGreen"}, {18, "White"}};
  for (auto [k, name] : second) {
    EXPECT_EQ(GetClassColor(k, maps.PartitionColors2).s, name) << k;
    EXPECT_EQ(GetClassColor(k, maps.RelationColors).s, name) << k;
  }
  EXPECT_EQ(GetClassColor(14, maps.PartitionColors2).i, 65407);
  // 8421504 is 128 in each byte, while the name Gray gives 127.
  EXPECT_EQ(GetClassColor(12, maps.PartitionColors).i, 8421504);  // the table's own grey, not the named one
  // A negative class and a map entry beyond the table read inside it.
  EXPECT_EQ(GetClassColor(-1, maps.PartitionColors).s, "Gray65");
  // -999999999 is 1 more than a multiple of 40, so it wraps to the entry of class 1.
  EXPECT_EQ(GetClassColor(-999999999, maps.PartitionColors).s, GetClassColor(1, maps.PartitionColors).s);
  maps.PartitionColors[3] = 200;
  EXPECT_EQ(GetClassColor(3, maps.PartitionColors).s, kClassColors[200 % 40].s);
}

}  // namespace
}  // namespace tulvo
