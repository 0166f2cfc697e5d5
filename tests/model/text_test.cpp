/*
 * Checks the conversions between numbers and text, the scanners that cut tokens out of a line, and
 * the escaping of labels. The conversions are mostly run over tables of cases, valid and invalid
 * texts side by side, so one row shows both the result and the fallback value. The scanners share
 * a position that starts at 1, counts bytes and is passed by reference; each call goes on where
 * the last one stopped, and the tests compare the token together with the position left behind.
 * The label tests check escaping and unescaping apart and then as a round trip.
 */
#include "model/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tulvo {
namespace {

// The width is a minimum: 42 in 5 places gets three blanks in front, while -42 in 2 places keeps
// its three characters. INT64_MIN has no positive counterpart in 64 bits, so it catches a writer
// that negates first and takes digits afterwards.
TEST(IntToText, WritesDecimalTextAndPadsToWidth) {
  EXPECT_EQ(IntToText(0), "0");
  EXPECT_EQ(IntToText(-42), "-42");
  EXPECT_EQ(IntToTextAlt(7), "7");
  EXPECT_EQ(IntToTextWidth(42, 5), "   42");
  EXPECT_EQ(IntToTextWidth(-42, 2), "-42");  // longer texts are not cut
  EXPECT_EQ(Int64ToText(INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(Int64ToTextWidth(10000000000LL, 13), "  10000000000");
}

// The writers' number fields: the digits right-aligned in the width (at most 255), never cut, and
// nothing written past the end returned.
TEST(PutIntWidth, WritesTheDigitsRightAlignedAndNothingMore) {
  struct Case {
    int64_t value;
    int width;
    std::string text;
  };
  // A negative width such as -4 acts like 0. Width 300 is held to 255, which gives 253 blanks
  // before the two digits of 10. The lowest 32-bit value is spelled as a subtraction because
  // 2147483648 by itself does not fit an int.
  const Case cases[] = {
      {0, 0, "0"},
      {7, 3, "  7"},
      {-7, 3, " -7"},
      {123, 3, "123"},
      {1234, 3, "1234"},
      {-100, 2, "-100"},
      {1, 10, "         1"},
      {5, -4, "5"},
      {10, 2, "10"},
      {2147483647, 10, "2147483647"},
      {-2147483647 - 1, 12, " -2147483648"},
      {INT64_MAX, 0, "9223372036854775807"},
      {INT64_MIN, 0, "-9223372036854775808"},
      {INT64_MIN, 21, " -9223372036854775808"},
      {10, 300, std::string(253, ' ') + "10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The '#' filling makes a stray write visible: the byte at the returned end must still be '#',
    // so no terminating zero may be added either. 300 bytes leave room for the 255 of the widest
    // field and that one byte.
    std::vector<char> out(300, '#');
    char* end = PutIntWidth(out.data(), c.value, c.width);
    EXPECT_EQ(std::string(out.data(), end), c.text);
    EXPECT_EQ(*end, '#');
  }
}

// Around every change in the number of digits, any width: the decimal text of std::to_chars with
// blanks in front up to the width.
TEST(PutIntWidth, AgreesWithToCharsAtEveryNumberOfDigits) {
  // INT64_MIN stands here by itself because the loop below adds both v and -v, and negating
  // INT64_MIN would overflow.
  std::vector<int64_t> values = {0, INT64_MAX, INT64_MIN, INT64_MIN + 1};
  // The bound keeps power * 10 within 64 bits. The last round has power = 10^17, so its largest
  // value is 10^18 - 1, with 18 digits.
  for (int64_t power = 1; power <= INT64_MAX / 10; power *= 10)  // up to 18 digits; INT64_MAX has 19
    for (int64_t v : {power - 1, power, power + 1, power * 10 - 1}) {
      values.push_back(v);
      values.push_back(-v);
    }
  for (int64_t v : values)
    for (int width = -1; width <= 22; ++width) {
      // The longest text, that of INT64_MIN, is a sign and 19 digits, so 24 bytes are enough.
      // std::to_chars writes no terminating zero, hence the string is built from the start and the
      // returned end.
      char digits[24];
      const std::string plain(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
      const std::string expected = std::string(size_t(std::max(0, width - int(plain.size()))), ' ') + plain;
      char out[32];
      EXPECT_EQ(std::string(out, PutIntWidth(out, v, width)), expected) << v << " in " << width;
    }
}

TEST(RealToText, RoundsToDecimalsAndPads) {
  struct Case { double v; int width, decimals; const char* text; };
  const Case cases[] = {
      {3.14159, 0, 2, "3.14"},     {3.14159, 8, 3, "   3.142"}, {2.0, 0, 0, "2"},
      {-1.5, 0, 3, "-1.500"},      {1234.5678, 0, 1, "1234.6"}, {0.5, 0, 0, "1"},
      {2.5, 0, 0, "3"},            {-2.5, 0, 0, "-3"},          {0.125, 0, 2, "0.13"},
      {9.995, 0, 2, "9.99"},  // 9.995 is stored as 9.99499999...
      {99.5, 0, 0, "100"},         {-0.0001, 0, 2, "0.00"},     {-0.0, 0, 1, "0.0"},
      {1e20, 0, 0, "100000000000000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(RealToText(c.v, c.width, c.decimals), c.text) << c.v;
  EXPECT_EQ(RealToTextAlt(0.25, 6, 1), "   0.3");
}

// Leading blanks are accepted, but trailing blanks and tabs are not. "$", "x" and "0x" introduce
// hexadecimal digits, without a sign in front. $80000000 is refused instead of being read as a
// negative number, since it lies one above the largest 32-bit integer.
TEST(TextToInt, AcceptsOnlyWholeIntegerTexts) {
  struct Case { const char* text; bool valid; int32_t value; };
  const Case cases[] = {
      {"12", true, 12},        {"   12", true, 12},      {"+12", true, 12},
      {"-12", true, -12},      {"12 ", false, 0},        {"1.5", false, 0},
      {"", false, 0},          {"   ", false, 0},        {"abc", false, 0},
      {"$10", true, 16},       {"x1f", true, 31},        {"X1F", true, 31},
      {"0x10", true, 16},      {"0XfF", true, 255},      {"-$10", false, 0},
      {"$", false, 0},         {"0x", false, 0},         {"+", false, 0},
      {"2147483647", true, 2147483647}, {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},         {"$7FFFFFFF", true, 2147483647},
      {"$80000000", false, 0}, {"\t12", false, 0},       {"1,5", false, 0},
      // Hexadecimal digits beyond 32 bits must not wrap back into range (a fuzzer's input).
      {"$100000000", false, 0}, {"x4444444444444444", false, 0},
  };
  for (const Case& c : cases) {
    // -99 occurs in no row, so finding it afterwards proves that a failed conversion leaves the
    // variable alone. TextToInt has no such signal and gives 0, which is why the invalid rows
    // carry the value 0.
    int32_t out = -99;
    EXPECT_EQ(TryTextToInt(c.text, out), c.valid) << '"' << c.text << '"';
    if (c.valid) EXPECT_EQ(out, c.value) << c.text;
    else EXPECT_EQ(out, -99) << c.text;
    EXPECT_EQ(TextToInt(c.text), c.value) << c.text;
    EXPECT_EQ(TextToIntAlt(c.text), c.value) << c.text;
  }
}

// The two ends of the range differ: 1e400 is too large and is refused, while 1e-400 is too small
// and counts as a valid 0. Words such as "inf" and "nan" and hexadecimal forms are refused too.
TEST(TextToReal, AcceptsOnlyWholeRealTexts) {
  struct Case { const char* text; bool valid; double value; };
  const Case cases[] = {
      {"2.5e3", true, 2500},  {"2,5", false, 0},    {".", false, 0},     {"  -0.25", true, -0.25},
      {"+4", true, 4},        {"5.", true, 5},      {".5", true, 0.5},   {"1E-2", true, 0.01},
      {"3e", false, 0},       {"3e+", false, 0},    {"1.5 ", false, 0},  {"", false, 0},
      {"inf", false, 0},      {"nan", false, 0},    {"0x10", false, 0},  {"1e400", false, 0},
      {"1e-400", true, 0},    {"--1", false, 0},
  };
  for (const Case& c : cases) {
    double out = -99;
    EXPECT_EQ(TryTextToReal(c.text, out), c.valid) << '"' << c.text << '"';
    EXPECT_EQ(TextToReal(c.text), c.value) << c.text;
  }
}

// 1e39 would fit a double but exceeds the largest four-byte real, about 3.4e38, so it fails and
// gives 0 just as malformed text does.
TEST(TextToSingle, ConvertsToFourByteReals) {
  EXPECT_EQ(TextToSingle("0.1"), 0.1f);
  EXPECT_EQ(TextToSingle("1e39"), 0.0f);  // beyond the range of a Single
  EXPECT_EQ(TextToSingle("1,5"), 0.0f);
  float out = 0;
  EXPECT_TRUE(TryTextToSingle("-2.5", out));
  EXPECT_EQ(out, -2.5f);
}

// All tokens of a text with the positions after each call.
template <class Scan>
std::vector<std::pair<std::string, int>> Tokens(std::string_view text, Scan scan, int calls) {
  // The scanner is called a fixed number of times, even past the end of the text, so that a test
  // can also pin the empty token and the position that follow the last real token.
  std::vector<std::pair<std::string, int>> out;
  int pos = 1;
  for (int i = 0; i < calls; ++i) {
    std::string t = scan(text, pos);
    out.emplace_back(t, pos);
  }
  return out;
}

using TokenList = std::vector<std::pair<std::string, int>>;

TEST(ScanRangeToken, StopsAtTheSeparatorThatEndsTheToken) {
  std::string text = "1-3,6";
  int pos = 1;
  EXPECT_EQ(ScanRangeToken(text, pos), "1");
  EXPECT_EQ(pos, 2);
  // The position is left on the separator, not behind it, so a caller can look at it and tell the
  // range "1-3" from a list. Positions count from 1, hence the - 1 when indexing the string.
  EXPECT_EQ(text[pos - 1], '-');
  EXPECT_EQ(ScanRangeToken(text, pos), "3");
  EXPECT_EQ(ScanRangeToken(text, pos), "6");
  EXPECT_EQ(pos, 6);
  EXPECT_EQ(ScanRangeToken(text, pos), "");
  EXPECT_EQ(pos, 6);
}

TEST(ScanRangeToken, SkipsEverySeparatorButNotTabsOrNonAsciiBytes) {
  EXPECT_EQ(Tokens(" (a)[b]|c/d ,", ScanRangeToken, 5),
            (TokenList{{"a", 4}, {"b", 7}, {"c", 10}, {"d", 12}, {"", 14}}));
  // The two bytes of é take positions 5 and 6, so the position after that token is 7.
  EXPECT_EQ(Tokens("x\ty é-z", ScanRangeToken, 3), (TokenList{{"x\ty", 4}, {"é", 7}, {"z", 9}}));
}

TEST(ScanSignedToken, KeepsMinusInTokens) {
  EXPECT_EQ(Tokens("-5 7", ScanSignedToken, 3), (TokenList{{"-5", 3}, {"7", 5}, {"", 5}}));
  EXPECT_EQ(Tokens("(1,-2)", ScanSignedToken, 2), (TokenList{{"1", 3}, {"-2", 6}}));
}

TEST(ScanSpaceToken, SeparatesAtBlanksAndTabsOnly) {
  EXPECT_EQ(Tokens("\t0 @I1@ \tINDI,x", ScanSpaceToken, 4),
            (TokenList{{"0", 3}, {"@I1@", 8}, {"INDI,x", 16}, {"", 16}}));
}

// A position already past the end is left as it is: 9 stays 9 for a text of two characters and is
// not pulled back to 3.
TEST(ScanSeparated, EmptyTextOrPositionPastTheEndGivesEmptyToken) {
  int pos = 1;
  EXPECT_EQ(ScanRangeToken("", pos), "");
  EXPECT_EQ(pos, 1);
  pos = 9;
  EXPECT_EQ(ScanSpaceToken("ab", pos), "");
  EXPECT_EQ(pos, 9);
}

TEST(ScanQuotedToken, ReadsANetworkLine) {
  std::string text = "1 \"vertex one\" 0.5";
  int pos = 1;
  EXPECT_EQ(ScanQuotedToken(text, pos), "1");
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(ScanQuotedToken(text, pos), "vertex one");
  EXPECT_EQ(pos, 15);  // after the closing quote
  EXPECT_EQ(ScanQuotedToken(text, pos), "0.5");
  EXPECT_EQ(pos, 19);
  EXPECT_EQ(ScanQuotedToken(text, pos), "");
  EXPECT_GT(pos, int(text.size()));
}

// An unclosed quote leaves the position at length + 2, as if a closing quote had been read: the
// four characters of -0.5 give 6. Callers must therefore test for a position greater than the
// length, not equal to length + 1. In "\t1" the tab itself serves as the quote.
TEST(ScanQuotedToken, AnyNonAlphanumericCharacterIsAQuote) {
  EXPECT_EQ(Tokens("'a b'", ScanQuotedToken, 1), (TokenList{{"a b", 6}}));
  EXPECT_EQ(Tokens("-0.5", ScanQuotedToken, 1), (TokenList{{"0.5", 6}}));  // no closing "-": length + 2
  EXPECT_EQ(Tokens("\"open", ScanQuotedToken, 1), (TokenList{{"open", 7}}));
  EXPECT_EQ(Tokens("\t1", ScanQuotedToken, 1), (TokenList{{"1", 4}}));  // tabs are not skipped
  EXPECT_EQ(Tokens("\"\" x", ScanQuotedToken, 2), (TokenList{{"", 3}, {"x", 5}}));
}

TEST(ScanQuotedToken, NonAsciiQuoteIsTheWholeCharacter) {
  // "Éclair" takes É as the quote and runs to the next É or to the end.
  std::string text = "Éclair";
  EXPECT_EQ(Tokens(text, ScanQuotedToken, 1), (TokenList{{"clair", int(text.size()) + 2}}));
  std::string two = "Éa bÉ c";  // É is two bytes
  EXPECT_EQ(Tokens(two, ScanQuotedToken, 2), (TokenList{{"a b", 8}, {"c", 10}}));
}

// With this scanner the minus belongs to the token, where ScanQuotedToken would take it as an
// opening quote and drop it. A question mark is still a quote here, so "?" gives an empty token
// and position 1 + 2 = 3.
TEST(ScanQuotedSignedToken, MinusStartsAnUnquotedToken) {
  EXPECT_EQ(Tokens("-0.5 \"x y\"", ScanQuotedSignedToken, 2), (TokenList{{"-0.5", 5}, {"x y", 11}}));
  EXPECT_EQ(Tokens("?", ScanQuotedSignedToken, 1), (TokenList{{"", 3}}));
}

TEST(ScanMacroToken, QuestionMarkStartsAnUnquotedToken) {
  EXPECT_EQ(Tokens("? -3 'a'", ScanMacroToken, 3), (TokenList{{"?", 2}, {"-3", 5}, {"a", 9}}));
}

// When no token starts at all, the position ends at length + 1: three blanks give 4. The extra
// step of an unclosed quote does not apply.
TEST(ScanQuotedToken, EmptyTextGivesEmptyToken) {
  int pos = 1;
  EXPECT_EQ(ScanQuotedToken("", pos), "");
  EXPECT_EQ(pos, 1);
  pos = 1;
  EXPECT_EQ(ScanQuotedToken("   ", pos), "");
  EXPECT_EQ(pos, 4);
}

// Up to two blanks count as an empty line, three do not. A header must begin in the first column,
// and "*Arcs" and "*Edges" do not end a section although "*Vertices" does.
TEST(IsSectionEnd, RecognisesEmptyLinesAndSectionHeaders) {
  struct Case { const char* line; bool end; };
  const Case cases[] = {
      {"*vector x", true}, {"*Network", true}, {"*Cluster", true}, {"*hierarchy", true},
      {"*Partition", true}, {"*Vertices 5", true}, {"", true}, {" ", true}, {"  ", true},
      {"   ", false}, {"*", false}, {"% comment", false}, {"*Arcs", false}, {"*Edges", false},
      {"1 2", false}, {" *Network", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSectionEnd(c.line), c.end) << '"' << c.line << '"';
}

TEST(EscapeLabel, WritesReferencesAndRoundTrips) {
  EXPECT_EQ(EscapeLabel("it's & café"), "it&#39;s &#38; caf&#233;");
  EXPECT_EQ(UnescapeLabel("it&#39;s &#38; caf&#233;"), "it's & café");
  EXPECT_EQ(EscapeLabel("&#233;"), "&#233;");  // an existing reference passes through
  EXPECT_EQ(EscapeLabel("say \"hi\""), "say \"hi\"");
  EXPECT_EQ(EscapeLabel("&"), "&#38;");
  // Line breaks become references, so that a label cannot split the line it is written in.
  EXPECT_EQ(EscapeLabel("a\nb\rc"), "a&#10;b&#13;c");
  EXPECT_EQ(UnescapeLabel("a&#10;b&#13;c"), "a\nb\rc");
}

// Bytes that do not form valid UTF-8 are each written as a Latin-1 code: 0xC0 0xAF becomes 192 and
// 175, not a slash. Nothing is dropped, and the result is plain ASCII.
TEST(EscapeLabel, UsesUtf16UnitsAndLatin1ForInvalidBytes) {
  EXPECT_EQ(EscapeLabel("€"), "&#8364;");
  // U+1F600: 0x1F600 - 0x10000 = 0xF600 -> high 0xD800 + 0x3D = 55357, low 0xDC00 + 0x200 = 56832.
  EXPECT_EQ(EscapeLabel("\xF0\x9F\x98\x80"), "&#55357;&#56832;");
  EXPECT_EQ(EscapeLabel("caf\xE9"), "caf&#233;");                 // Latin-1 byte
  EXPECT_EQ(EscapeLabel("\xC3"), "&#195;");                        // sequence cut short
  EXPECT_EQ(EscapeLabel("\xC0\xAF"), "&#192;&#175;");              // overlong form
  EXPECT_EQ(EscapeLabel("\xED\xA0\x80"), "&#237;&#160;&#128;");    // encoded surrogate
}

TEST(UnescapeLabel, TurnsReferencesBackIntoCharacters) {
  // The texts are std::string because one expected result holds a zero byte, at which a C string
  // would end.
  struct Case { std::string in, out; };
  // A high and a low surrogate in a row join into one character; one without its partner becomes
  // U+FFFD, the bytes EF BF BD, and the reference after it is still decoded. Some literals are
  // split because a letter such as A would otherwise be read as part of the hexadecimal escape.
  const Case cases[] = {
      {"&#x41;", "A"},
      {"&#65;&#66", "AB"},                  // the last reference runs to the end
      {"a & b &", "a & b &"},
      {"&#55357;&#56832;", "\xF0\x9F\x98\x80"},
      {"&#128512;", "\xF0\x9F\x98\x80"},
      {"&#55357;x", "\xEF\xBF\xBD" "x"},    // lone high surrogate
      {"&#56832;", "\xEF\xBF\xBD"},         // lone low surrogate
      {"&#55357;&#65;", "\xEF\xBF\xBD" "A"},
      {"&#1114112;", "\xEF\xBF\xBD"},       // above 10FFFF
      {"&#-5;", "\xEF\xBF\xBD"},
      {"&#abc;z", std::string(1, '\0') + "z"},  // not a number: code 0
  };
  for (const Case& c : cases) EXPECT_EQ(UnescapeLabel(c.in), c.out) << c.in;
}

TEST(UnescapeLabel, InvertsEscapeLabelForEveryKindOfCharacter) {
  std::string text = "a'b&c \"d\" é € \xF0\x9F\x98\x80 ~";
  EXPECT_EQ(UnescapeLabel(EscapeLabel(text)), text);
}

// The leading number and the last bracketed count are cut off, so brackets inside a name survive.
// TitleNamePart returns the name as it is; TitleToObjectName also escapes it.
TEST(TitleToObjectName, TakesTheEscapedNamePartOfTheTitle) {
  EXPECT_EQ(TitleToObjectName("3. From file x.clu (120)"), "From file x.clu");
  EXPECT_EQ(TitleToObjectName("12. Bob's (part) (7)"), "Bob&#39;s (part)");
  EXPECT_EQ(TitleNamePart("1. é (2)"), "é");
  EXPECT_EQ(TitleNamePart("1. (2)"), "");
  EXPECT_EQ(TitleNamePart("1. name"), "name");
}

}  // namespace
}  // namespace tulvo
