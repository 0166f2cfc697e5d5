// The reals of logged lines read back as the values the commands used.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "model/logline.h"
#include "model/text.h"

namespace tulvo {
namespace {

TEST(LogReal, KeepsTheUsualDigitsWhenTheyAreExactAndWritesMoreWhenTheValueHasMore) {
  struct Case {
    double value;
    int width, decimals;
    const char* text;
  };
  // The longer texts are what Python's repr gives for the same doubles.
  const Case cases[] = {
      {1.5, 0, 3, "1.500"},          {0.1, 0, 3, "0.100"},         {-2.5, 0, 3, "-2.500"},
      {0, 0, 4, "0.0000"},           {-0.0, 0, 4, "0.0000"},       {7, 0, 0, "7"},
      {0.5, 6, 3, " 0.500"},         {0.33334, 6, 3, "0.33334"},   {0.5001, 5, 2, "0.5001"},
      {1.000123, 0, 4, "1.000123"},  {0.00001, 0, 4, "0.00001"},   {-0.12345, 0, 3, "-0.12345"},
      {0.11112 + 0.11112, 0, 4, "0.22224"}, {123456789.123456789, 0, 4, "123456789.12345679"},
      {1e-300, 0, 3, "1e-300"},      {-1e300, 0, 3, "-1e+300"},    {1e-7, 0, 3, "0.0000001"},
  };
  for (const Case& c : cases) EXPECT_EQ(LogReal(c.value, c.width, c.decimals), c.text) << c.value;
}

// A brute-force check over values of every magnitude and sign: the text always reads back exactly,
// and it is the usual fixed-point text whenever that one does.
TEST(LogReal, EveryTextReadsBackAsTheValue) {
  uint64_t state = 12345;
  for (int k = 0; k < 20000; ++k) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const double mantissa = double(state >> 11) / double(1ULL << 53);
    const int exponent = int((state >> 3) % 64) - 32;
    double value = std::ldexp(mantissa, exponent) * ((state & 1) ? -1 : 1);
    if (k % 3 == 0) value = std::round(value * 1000) / 1000;  // values with few decimals
    const int decimals = int(k % 6);
    const std::string text = LogReal(value, 0, decimals);
    EXPECT_EQ(TextToReal(text), value) << text;
    if (TextToReal(RealToText(value, 0, decimals)) == value) EXPECT_EQ(text, RealToText(value, 0, decimals));
  }
}

TEST(LogReal, SingleValuesReadBackAsTheSameFloat) {
  EXPECT_EQ(LogSingle(0.1f, 0, 3), "0.100");
  EXPECT_EQ(LogSingle(0.5f, 0, 5), "0.50000");
  EXPECT_EQ(LogSingle(0.33333f, 0, 3), "0.33333");
  EXPECT_EQ(LogSingle(-1.25e-20f, 0, 3), "-1.25e-20");
  for (float f : {0.777777f, 1.0f / 3, 123.456f, 3e38f, -7e-10f}) {
    float back = 0;
    ASSERT_TRUE(TryTextToSingle(LogSingle(f, 0, 3), back)) << f;
    EXPECT_EQ(back, f);
  }
}

// A size that the replay multiplies by its factor: the usual digits when they give the same float, the
// fewest more when not.
TEST(LogReal, ScaledSizesGiveTheSameFloatAgain) {
  EXPECT_EQ(LogScaledSingle(float(1.0 * 0.15), 0.15, 0, 3), "1.000");
  EXPECT_EQ(LogScaledSingle(float(2.5 * 0.04), 0.04, 0, 3), "2.500");
  EXPECT_EQ(LogScaledSingle(float(1.23456 * 0.15), 0.15, 0, 3), "1.23456");
  for (double s : {0.33333, 0.777777, 12.3456789, 1e-30, 5e20})
    for (double factor : {0.15, 0.04}) {
      const float used = float(s * factor);
      EXPECT_EQ(float(TextToReal(LogScaledSingle(used, factor, 0, 3)) * factor), used) << s;
    }
}

}  // namespace
}  // namespace tulvo
