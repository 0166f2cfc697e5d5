/*
 * Checks small helpers for angles, segments, indexes, labels, number texts and dates. Most of them
 * are plain functions tested with literal arguments, chosen at the borders where a result changes:
 * end points, zeros, the limits of an integer type or the last valid day. A few need state: the
 * vertex labels read a network made in the test, and the dendrogram labels go to the program's
 * open data file, which must be created first and closed before its text is compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "fixture.h"
#include "model/clockdate.h"
#include "model/network.h"
#include "model/state.h"
#include "model/utils.h"

namespace tulvo {
namespace {

using testing::ReadFile;
using testing::TestRun;

constexpr double kPi = std::numbers::pi;

// The first argument is the vertical part, the second the horizontal one. Unlike atan2, the result
// for the lower left quadrant is not negative: (-1, -1) gives 5π/4, not -3π/4. The origin has no
// direction and gives π/2.
TEST(Utils, PolarAngle) {
  EXPECT_DOUBLE_EQ(PolarAngle(-1, 0), -kPi / 2);
  EXPECT_DOUBLE_EQ(PolarAngle(1, 0), kPi / 2);
  EXPECT_DOUBLE_EQ(PolarAngle(0, 0), kPi / 2);
  EXPECT_DOUBLE_EQ(PolarAngle(1, -1), 3 * kPi / 4);
  EXPECT_DOUBLE_EQ(PolarAngle(-1, -1), 5 * kPi / 4);
  EXPECT_DOUBLE_EQ(PolarAngle(0, 2), 0);
}

// Zero counts as negative. Sorting an already sorted pair must leave it alone, which the second
// SortRealPair call checks.
TEST(Utils, SignsSwapsAndPairs) {
  EXPECT_EQ(SignOfReal(0), -1);
  EXPECT_EQ(SignOfReal(-2), -1);
  EXPECT_EQ(SignOfReal(0.1), 1);
  double a = 3, b = 1;
  SortRealPair(a, b);
  EXPECT_EQ(std::make_pair(a, b), std::make_pair(1.0, 3.0));
  SortRealPair(a, b);
  EXPECT_EQ(std::make_pair(a, b), std::make_pair(1.0, 3.0));
  int x = 1, y = 2;
  SwapInts(x, y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(2, 1));
  EXPECT_EQ(MinOfInts(-3, 2), -3);
  EXPECT_EQ(MaxOfReals(-3, 2.5), 2.5);
}

TEST(Utils, SegmentsIntersect) {
  struct Case {
    double s[8];
    bool meet;
  };
  // Each row holds the end points of two segments as x, y pairs. Sharing just an end point, like
  // (2, 2) in the second row, is not an intersection, but an end that touches the inside of the
  // other segment is.
  const Case cases[] = {
      {{0, 0, 2, 2, 0, 2, 2, 0}, true},   // a proper crossing
      {{0, 0, 2, 2, 2, 2, 3, 0}, false},  // a shared end point only
      {{0, 0, 2, 0, 1, 0, 1, 1}, true},   // a T-shaped touch
      {{1, 1, 1, 1, 5, 5, 6, 7}, true},   // a segment of length zero
      {{0, 0, 1, 0, 0, 1, 1, 1}, false},  // parallel
      {{0, 0, 1, 1, 2, 2, 3, 3}, false},  // on one line, apart
      {{0, 0, 2, 2, 1, 1, 3, 3}, true},   // on one line, overlapping
      {{0, 0, 2, 0, 3, -1, 3, 1}, false},
  };
  for (const Case& c : cases) {
    const double* s = c.s;
    EXPECT_EQ(SegmentsIntersect(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]), c.meet)
        << s[0] << " " << s[1] << " " << s[2] << " " << s[3] << " / " << s[4] << " " << s[5] << " " << s[6] << " " << s[7];
  }
  EXPECT_EQ(OrientationSign(0, 0, 1, 0, 0, 1), 1);
  EXPECT_EQ(OrientationSign(0, 0, 1, 0, 0, -1), -1);
  // The third point lies 0.00001 off the line through the first two and still counts as on it, so
  // a tiny rounding error does not pass for a turn.
  EXPECT_EQ(OrientationSign(0, 0, 1, 0, 2, 0.00001), 0);
  EXPECT_FALSE(PointInSegmentBox(0, 0, 2, 2, 2, 2));  // an end point
  EXPECT_TRUE(PointInSegmentBox(0, 0, 2, 2, 1, 2));
  EXPECT_FALSE(PointInSegmentBox(0, 0, 2, 2, 3, 1));
}

// The distance is measured at a right angle, and its foot must fall on the segment, ends included.
// For (3, 3) and the segment from (0, 0) to (2, 2) the foot is beyond the end, so the answer is
// InfiniteReal and not the distance to that end.
TEST(Utils, PointSegmentDistance) {
  EXPECT_DOUBLE_EQ(PointSegmentDistance(0, 2, 0, 0, 2, 2), std::sqrt(2.0));
  EXPECT_EQ(PointSegmentDistance(3, 3, 0, 0, 2, 2), InfiniteReal);
  EXPECT_EQ(PointSegmentDistance(3, 1, 1, 0, 1, 2), 2);  // vertical
  EXPECT_EQ(PointSegmentDistance(3, 2, 1, 0, 1, 2), 2);  // the end's height counts
  EXPECT_EQ(PointSegmentDistance(3, 3, 1, 0, 1, 2), InfiniteReal);
  EXPECT_EQ(PointSegmentDistance(1, -4, 2, 0, 0, 0), 4);  // horizontal
  EXPECT_EQ(PointSegmentDistance(5, -4, 2, 0, 0, 0), InfiniteReal);
}

// Positions count from 1 on a circle with centre (0.5, 0.5) and radius 0.4. The first is the
// leftmost point, (0.5 - 0.4, 0.5), however many positions there are.
TEST(Utils, CirclePositions) {
  for (int n : {1, 2, 5, 12}) {
    EXPECT_NEAR(CirclePositionX(1, n), 0.1, 1e-12) << n;
    EXPECT_NEAR(CirclePositionY(1, n), 0.5, 1e-12) << n;
  }
  // Position 2 of 4 is a quarter turn on: angle 3/4 of the circle, (0.5, 0.1).
  EXPECT_NEAR(CirclePositionX(2, 4), 0.5, 1e-12);
  EXPECT_NEAR(CirclePositionY(2, 4), 0.1, 1e-12);
}

TEST(Utils, IndexArithmetic) {
  struct Case {
    int a, b, index;
  };
  // The upper triangle is numbered row by row: for n = 3 row 1 takes 1 to 3, so (2, 2) is 4 and
  // (2, 3) is 5. The order of the pair does not matter, as (3, 2) is 5 too.
  for (Case c : {Case{1, 1, 1}, Case{1, 2, 2}, Case{1, 3, 3}, Case{2, 2, 4}, Case{2, 3, 5}, Case{3, 3, 6},
                 Case{3, 2, 5}}) {
    EXPECT_EQ(TriangleIndex(c.a, c.b, 3), c.index) << c.a << "," << c.b;
  }
  // Every pair of a larger matrix gets its own index, 1 .. n(n+1)/2.
  const int n = 50;
  std::vector<int> seen(size_t(n * (n + 1) / 2) + 1, 0);
  for (int a = 1; a <= n; ++a)
    for (int b = a; b <= n; ++b) ++seen[size_t(TriangleIndex(a, b, n))];
  // Counting the entries hit exactly once finds both faults at the same time: two pairs with the
  // same index leave one entry above 1 and another at 0.
  EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), 1), n * (n + 1) / 2);
  EXPECT_EQ(MatrixIndex(2, 3, 4), 7);
  // The result, 2500000000, is beyond 32 bits, so the product must be formed in 64 bits.
  EXPECT_EQ(MatrixIndex(50000, 50000, 50000), int64_t(49999) * 50000 + 50000);
  EXPECT_EQ(GreatestCommonDivisor(-12, 18), 6);
  EXPECT_EQ(GreatestCommonDivisor(0, 0), 0);
  EXPECT_EQ(GreatestCommonDivisor(7, 0), 7);
  EXPECT_EQ(GreatestCommonDivisor(0, -5), 5);
  // 2^31, the absolute value of INT32_MIN, does not fit 32 bits, so the result type must be wider
  // than the arguments.
  EXPECT_EQ(GreatestCommonDivisor(INT32_MIN, 0), int64_t(1) << 31);
}

TEST(Utils, CharacterRuns) {
  EXPECT_EQ(MakeBlanks(3), "   ");
  EXPECT_EQ(MakeBlanks(0), "");
  EXPECT_EQ(MakeDashes(-2), "");
  EXPECT_EQ(MakeDashes(2), "--");
  EXPECT_EQ(MakeCharRun(4, '*'), "****");
  EXPECT_EQ(ReplaceChar("a b c", ' ', '_'), "a_b_c");
  // One replacement stands for a whole character: the two bytes of é and the three of € give one
  // question mark each.
  EXPECT_EQ(ReplaceNonAscii("a\xC3\xA9\xE2\x82\xAC" "b", '?'), "a??b");
  EXPECT_EQ(RangeLabel(1, 999999999), "[1-999999999]");
}

// The position returned is the one just after what was read, counted from 1: NAME ends at 6, so it
// is 7. A record line needs an identifier between @ signs after the level, which "0 HEAD" lacks.
TEST(Utils, GedcomLines) {
  int pos = 0;
  EXPECT_EQ(ReadGedcomTag("1 NAME John /Doe/", pos), "NAME");
  EXPECT_EQ(std::string("1 NAME John /Doe/").substr(size_t(pos - 1)), " John /Doe/");
  EXPECT_TRUE(IsGedcomRecordLine("0 @I12@ INDI", pos));
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(ReadGedcomRecordType("0 @I12@ INDI", pos), "INDI");
  EXPECT_FALSE(IsGedcomRecordLine("0 HEAD", pos));
  EXPECT_FALSE(IsGedcomRecordLine("0", pos));
}

TEST(Utils, VertexLabelsCutOrPadded) {
  Networks nets;
  NewCurrentNetwork(nets, 3, 0);
  Network& net = *nets.CurrentNetwork;
  net.vd[2]->id = "abcdefghijklmn";
  net.vd[3]->id = "\xC5\xA1" "ola";  // a two-byte letter counts as one character
  EXPECT_EQ(VertexLabel10(net, 1), "v1        ");
  EXPECT_EQ(VertexLabel10(net, 2), "abcdefghij");
  EXPECT_EQ(VertexLabelPadded(net, 3, 6), "\xC5\xA1" "ola  ");
  EXPECT_EQ(VertexLabelPadded(net, 3, 1), "\xC5\xA1");
}

// One blank precedes a field that is filled from the left or cut to the width in Edit15: with 3,
// "abcdef" becomes " abc". The backslashes that PostScript needs before brackets and backslashes
// do not count towards the width, so "a(b)\" still gets six blanks for its five characters.
TEST(Utils, DendrogramLabelLine) {
  TestRun t;
  std::string name = t.dir / "d.eps";
  ASSERT_TRUE(t.p.DataFile.Create(name, false));
  WriteDendrogramLabel(t.p, 120, "abc");
  WriteDendrogramLabel(t.p, 5, "a(b)\\");
  t.p.Form9->Edit15.SetText("3");
  WriteDendrogramLabel(t.p, 7, "abcdef");
  t.p.DataFile.Close();
  EXPECT_EQ(ReadFile(name),
            "    0 120 moveto  (        abc) show \r\n"
            "    0 5 moveto  (      a\\(b\\)\\\\) show \r\n"
            "    0 7 moveto  ( abc) show \r\n");
}

TEST(Utils, KthSmallest) {
  // Entry 0 is a filler and takes no part; if it did, the smallest value would be 0 instead of 1.
  const std::vector<double> v{0, 5, 1, 999999999, 3};
  EXPECT_EQ(KthSmallest(v, 2, 4, 999999999), 3);
  EXPECT_EQ(KthSmallest(v, 1, 4, 999999999), 1);
  EXPECT_EQ(KthSmallest(v, 3, 4, 999999999), 5);
  EXPECT_EQ(KthSmallest(v, 1, 4, 5), 1);  // only the values below 4 take part
  EXPECT_EQ(KthSmallest(v, 2, 4, 5), 3);
}

// A tiny excess over a whole number is dropped and the text has no decimals; other values get
// seven. No zero carries a minus sign.
TEST(Utils, RealToLocaleText) {
  EXPECT_EQ(RealToLocaleText(3 + 1e-7, '.'), "3");
  EXPECT_EQ(RealToLocaleText(-2, ','), "-2");
  EXPECT_EQ(RealToLocaleText(2.5, ','), "2,5000000");
  EXPECT_EQ(RealToLocaleText(-0.25, ','), "-0,2500000");
  EXPECT_EQ(RealToLocaleText(1234.125, '.'), "1234.1250000");
  // Whole numbers, near whole ones and zeros of either sign, on both sides of 10^15.
  EXPECT_EQ(RealToLocaleText(0.0, '.'), "0");
  EXPECT_EQ(RealToLocaleText(-0.0, '.'), "0");
  EXPECT_EQ(RealToLocaleText(-1e-7, '.'), "0");
  EXPECT_EQ(RealToLocaleText(-2.0000001, ','), "-2");
  EXPECT_EQ(RealToLocaleText(2.9999999, ','), "2,9999999");  // a fraction just below the next whole number is kept
  EXPECT_EQ(RealToLocaleText(-999999999999999.0, '.'), "-999999999999999");
  EXPECT_EQ(RealToLocaleText(1e15, '.'), "1000000000000000");
  EXPECT_EQ(RealToLocaleText(-1e16, '.'), "-10000000000000000");
  // 2^53 + 1 has no exact double, so the literal itself is already rounded to the even neighbour
  // ending in 992.
  EXPECT_EQ(RealToLocaleText(9007199254740993.0, '.'), "9007199254740992");
}

// Dates of clock readings, checked against Python's datetime from 30 December 1899.
TEST(ClockDateText, CivilDatesAndTimesOfClockReadings) {
  struct Case { double now; const char* date; const char* time; };
  // The whole part counts days from 30 December 1899 and the fraction is the time of day, so .75
  // is 18:00:00. Time is cut, not rounded: 2958464.999999 is less than a tenth of a second before
  // midnight and still shows 23:59:59. Readings after 2958465 or below zero, and a NaN, fall back
  // to day 0.
  const Case cases[] = {{0, "12-30-1899", "0:00:00"},          {45000.5, "03-15-2023", "12:00:00"},
                        {36526.75, "01-01-2000", "18:00:00"},  {60.0, "02-28-1900", "0:00:00"},
                        {2958465, "12-31-9999", "0:00:00"}, {2958464.999999, "12-30-9999", "23:59:59"},
                        {2958465.5, "12-30-1899", "0:00:00"}, {-5, "12-30-1899", "0:00:00"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ClockDateText(c.now, false), c.date) << c.now;
    EXPECT_EQ(ClockDateText(c.now, true), std::string(c.date) + ", " + c.time) << c.now;
  }
  EXPECT_EQ(ClockDateText(std::nan(""), false), "12-30-1899");
}

}  // namespace
}  // namespace tulvo
