// The readers' own tokenizers and conversions must split and convert exactly as the shared ones of
// model/text.h; these tests take the shared ones as the reference, on chosen and on random texts.
#include <gtest/gtest.h>

#include <random>

#include "files/nettokens.h"
#include "model/text.h"

namespace tulvo {
namespace {

using namespace netfile;

// Chosen texts cover edge cases such as empty quotes, an unclosed quote and a letter straight
// after a closing quote. The random ones add 3000 short mixtures of separators, quotes, signs and
// non-ASCII bytes.
std::vector<std::string> SampleTexts() {
  std::vector<std::string> texts = {
      "",
      " ",
      "1 \"vertex one\" 0.5",
      "  12 - 3,4/(5)[6]|7",
      "1\t2\t3",
      "3 \"\"",
      "'a b' \"c",
      "-0.5 -x",
      "\xC3\x89" "clair \xC3\x89 x",
      "\xFF" "ab\xFF c",
      "1 \"a\"box",
      "a\"b",
      "  ",
      "x y   ",
  };
  // With a fixed seed, std::mt19937 yields the same sequence on every run, so a failing text turns
  // up again unchanged.
  std::mt19937 gen(12345);
  // Characters are drawn byte by byte, so C3 and A9 often come apart and FF, which no UTF-8 text
  // contains, appears too. The tokenizers must agree on such malformed texts as well.
  const std::string alphabet = " \t\"'-.,/()[]|:&#;019abzAZ\xC3\xA9\xFF";
  for (int k = 0; k < 3000; ++k) {
    std::string s;
    int len = int(gen() % 14);
    for (int c = 0; c < len; ++c) s += alphabet[gen() % alphabet.size()];
    texts.push_back(s);
  }
  return texts;
}

// Runs both tokenizers over one text in step. The fast one keeps a position from 0 in i, the
// reference one from 1 in pos, so after each token i + 1 must equal pos. An ASSERT leaves only
// this function; the caller goes on with its next comparison.
template <class Fast, class Reference>
void ExpectSameTokens(const std::string& text, Fast fast, Reference reference) {
  size_t i = 0;
  int pos = 1;
  // The number of steps is fixed, so short texts are also scanned after their end, where both must
  // still agree on token and position.
  for (int step = 0; step < 12; ++step) {
    std::string_view a = fast(std::string_view(text), i);
    std::string b = reference(text, pos);
    ASSERT_EQ(std::string(a), b) << "text [" << text << "] step " << step;
    ASSERT_EQ(int(i) + 1, pos) << "text [" << text << "] step " << step;
  }
}

TEST(NetFileTokens, SplitLikeTheSharedTokenizers) {
  for (const std::string& s : SampleTexts()) {
    ExpectSameTokens(s, RangeToken, [](const std::string& t, int& p) { return ScanRangeToken(t, p); });
    ExpectSameTokens(s, SpaceToken, [](const std::string& t, int& p) { return ScanSpaceToken(t, p); });
    // The last argument of QuotedToken chooses the variant: false is held against ScanQuotedToken,
    // true against ScanQuotedSignedToken.
    ExpectSameTokens(
        s, [](std::string_view t, size_t& i) { return QuotedToken(t, i, false); },
        [](const std::string& t, int& p) { return ScanQuotedToken(t, p); });
    ExpectSameTokens(
        s, [](std::string_view t, size_t& i) { return QuotedToken(t, i, true); },
        [](const std::string& t, int& p) { return ScanQuotedSignedToken(t, p); });
  }
}

TEST(NetFileTokens, ConvertLikeTheSharedConversions) {
  // The tokens include both sides of the int32_t limit, 2147483647 and 2147483648, and exponents
  // beyond the range of double in both directions.
  std::vector<std::string> tokens = {"12", "+12", "-7", "007", "2147483647", "2147483648", "-2147483648", "$10",
                                     "x1F", "0x10", "1.5", "1.", ".5", "-.5", "+.5", "+-5", "1e3", "1e", "2.5E-2",
                                     "1e400", "1e-400", "inf", "nan", "-", ".", "", "5x", "0x1p3", "1_0"};
  std::mt19937 gen(777);
  const std::string alphabet = "0123456789+-.eEx$";
  for (int k = 0; k < 3000; ++k) {
    std::string s;
    int len = 1 + int(gen() % 8);
    for (int c = 0; c < len; ++c) s += alphabet[gen() % alphabet.size()];
    tokens.push_back(s);
  }
  for (const std::string& t : tokens) {
    // Outputs start at the same -1 and are compared even after a refused token, so what a failed
    // conversion leaves behind must match too.
    int32_t a = -1, b = -1;
    EXPECT_EQ(ParseInt(t, a), TryTextToInt(t, b)) << t;
    EXPECT_EQ(a, b) << t;
    double x = -1, y = -1;
    EXPECT_EQ(ParseReal(t, x), TryTextToReal(t, y)) << t;
    // A NaN never equals itself, so this also fails if both conversions store NaN for a token such
    // as "nan".
    EXPECT_EQ(x, y) << t;
  }
}

TEST(NetFileTokens, LeadingNumericPart) {
  EXPECT_EQ(LeadingReal("2.5abc"), 2.5);
  EXPECT_EQ(LeadingReal("-3"), -3);
  // The exponent belongs to the leading part: 4e1 is 40, and reading stops at x.
  EXPECT_EQ(LeadingReal("+4e1x"), 40);
  EXPECT_EQ(LeadingReal("\"label\""), 0);
  EXPECT_EQ(LeadingReal("nan"), 0);
  EXPECT_EQ(LeadingReal("1e999"), 0);
  EXPECT_EQ(LeadingDigits("12ab"), 12);
  EXPECT_EQ(LeadingDigits("abc"), 0);
}

TEST(NetFileTokens, FixedPointTextIsTheSharedOne) {
  std::vector<double> values = {0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, -0.00004, 0.00005, 0.99995, 9.99995,
                                123456.78915, 1e20, -1e-20, 2.00000001, 999999.99999, 0.1, 0.7, 1.0 / 3.0};
  std::mt19937 gen(99);
  std::uniform_real_distribution<double> d(-2000, 2000);
  for (int k = 0; k < 2000; ++k) values.push_back(d(gen));
  // Sixteenths are exact in binary, so many are true ties: 1/16 = 0.0625 lies midway between 0.062
  // and 0.063. The cast to int comes before the subtraction, which would wrap around in unsigned
  // arithmetic.
  for (int k = 0; k < 200; ++k) values.push_back(double(int(gen() % 20000) - 10000) / 16.0);  // many halves
  // Values with no more decimals than are written, near the largest such product, and ones just off them.
  for (int k = 0; k < 200; ++k) values.push_back(std::ldexp(double(int64_t(gen()) - (int64_t(1) << 31)), -int(k % 3)));
  // Each value is joined by its two neighbouring doubles. The target 2 * v + 1 lies farther from
  // zero than v for the negative value as well.
  for (double v : {9e11, -9e11, 8.99999999e11, 9.5e14, 4503599627370496.0, 1e-7, 3e-7, 0.1 + 0.2, 12.3456, 7.0 / 8.0})
    for (double x : {v, std::nextafter(v, 0.0), std::nextafter(v, 2 * v + 1)}) values.push_back(x);
  for (double v : values)
    for (int decimals : {0, 1, 3, 4, 7})
      for (int width : {0, 10, 15}) {
        std::string out;
        AppendFixed(out, v, width, decimals);
        EXPECT_EQ(out, RealToText(v, width, decimals)) << v << " " << width << " " << decimals;
      }
  // Both calls append to the same string: 42 is padded to five characters, and width 0 adds no
  // padding.
  std::string out;
  AppendInt(out, 42, 5);
  AppendInt(out, -7, 0);
  EXPECT_EQ(out, "   42-7");
}

TEST(NetFileTokens, LabelsAreQuotedSoThatTheReadersGetThemBack) {
  for (std::string label : {std::string("plain"), std::string(""), std::string("say \"hi\""),
                            std::string("both \" and '"), std::string("\" ' | # ~ ^ ` ! $ / \\ @ + = < > { } _")}) {
    std::string line = "1 " + QuoteLabel(label) + " 0.5";
    // Positions count from 1, so 3 is the opening quote after "1 ". The second scan shows that the
    // first one stopped right behind the label.
    int pos = 3;
    EXPECT_EQ(ScanQuotedToken(line, pos), label) << line;
    EXPECT_EQ(ScanQuotedToken(line, pos), "0.5") << line;
  }
  EXPECT_EQ(QuoteLabel("a"), "\"a\"");
  EXPECT_EQ(QuoteLabel("a\"b"), "'a\"b'");
  // The two ASCII letters and the two-byte character take one UTF-16 unit each, the four-byte
  // character a surrogate pair: 2 + 1 + 2 = 5.
  EXPECT_EQ(Utf16Length("ab\xC3\xA9\xF0\x9F\x98\x80"), 5u);
}

// The dot must be followed by something, but four characters are too many, and a dot in a
// directory name does not count.
TEST(NetFileTokens, ShortExtensions) {
  EXPECT_TRUE(HasShortExtension("a.net"));
  EXPECT_TRUE(HasShortExtension("a.ne"));
  EXPECT_FALSE(HasShortExtension("a."));
  EXPECT_FALSE(HasShortExtension("a.xml2"));
  EXPECT_FALSE(HasShortExtension("dir.d/a"));
  EXPECT_FALSE(HasShortExtension("ab"));
}

}  // namespace
}  // namespace tulvo
