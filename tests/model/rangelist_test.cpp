/*
 * Checks how a text such as "[1-3,6]" becomes a list of low and high pairs, and how a number is
 * looked up in that list. Odd input gives items or an empty list instead of an error, and the
 * table of cases fixes which. The lookups use parsed lists, so they depend on the parser as well.
 */
#include "model/rangelist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tulvo {

// GoogleTest finds this by argument-dependent lookup, so it stands in tulvo and not in the unnamed
// namespace. A failure then prints pairs such as 1..3.
void PrintTo(const RangeItem& r, std::ostream* os) { *os << r.low << ".." << r.high; }

namespace {

RangeList Parse(std::string_view text) {
  RangeList list;
  ParseRangeList(text, list);
  return list;
}

// The largest int stands for an open upper end, as "*" gives.
constexpr int kOpen = 2147483647;

TEST(ParseRangeList, ReadsNumbersAndRangesInTextOrder) {
  struct Case { std::string text; RangeList items; };
  // A missing or unreadable number mostly counts as 0, so "[]" is the item 0..0 and "[3-" is 3..0.
  // Reversed bounds are kept as written, not swapped.
  const Case cases[] = {
      {"[1-3,6,10-15]", {{1, 3}, {6, 6}, {10, 15}}},
      {"[1-5,7-*]", {{1, 5}, {7, kOpen}}},
      {"[ 2 - 4 / 9 ]", {{2, 4}, {9, 9}}},
      {"[]", {{0, 0}}},
      {"[from-5]", {{5, kOpen}}},
      {"[a,3]", {{0, 0}, {3, 3}}},
      {"[8-2]", {{8, 2}}},
      {"1-3,6", {}},
      {"Clusters [4,2-3] rest", {{4, 4}, {2, 3}}},   // text around the brackets is ignored
      {"[1-2]7,8]", {{1, 2}}},
      {"[5,6", {{5, 5}, {6, 6}}},                   // the end of the text closes the list
      {"[3-", {{3, 0}}},
      {"[1-2-3]", {{1, 0}}},                        // a further "-" is part of the second number
      {"[1 2,3]", {{12, 12}, {3, 3}}},              // blanks are left out
      {"[", {}},
      {"[6,6,1-9]", {{6, 6}, {6, 6}, {1, 9}}},      // repeats and overlaps are kept
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.text), c.items) << c.text;
}

TEST(ParseRangeList, StartsFromAnEmptyList) {
  RangeList list{{1, 1}};
  ParseRangeList("[2]", list);
  EXPECT_EQ(list, (RangeList{{2, 2}}));
}

TEST(InRangeList, TestsEveryItemIncludingBothEnds) {
  RangeList list = Parse("[1-3,6,10-15]");
  for (int x : {1, 2, 3, 6, 10, 12, 15}) EXPECT_TRUE(InRangeList(x, list)) << x;
  for (int x : {0, 4, 5, 7, 9, 16, -1}) EXPECT_FALSE(InRangeList(x, list)) << x;
  RangeList open = Parse("[7-*]");
  EXPECT_TRUE(InRangeList(kOpen, open));
  EXPECT_FALSE(InRangeList(6, open));
  RangeList empty = Parse("[8-2]");
  // A reversed range contains nothing, not even its own two ends.
  for (int x : {2, 5, 8}) EXPECT_FALSE(InRangeList(x, empty));
  EXPECT_FALSE(InRangeList(0, Parse("no brackets")));
  // Empty brackets hold the item 0..0 and so contain 0, whereas a text without brackets gives no
  // items at all.
  EXPECT_TRUE(InRangeList(0, Parse("[]")));
}

TEST(RangeList, AppendKeepsOrderAndFreeEmpties) {
  RangeList list;
  AppendRange(list, 4, 5);
  // The lower range is added second and stays second: appending neither sorts nor merges.
  AppendRange(list, 1, 1);
  EXPECT_EQ(list, (RangeList{{4, 5}, {1, 1}}));
  FreeRangeList(list);
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(InRangeList(1, list));
}

}  // namespace
}  // namespace tulvo
