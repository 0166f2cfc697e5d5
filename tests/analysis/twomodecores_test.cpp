// 2-mode cores: the examples, the peel against the literal repeated passes over all vertices (same
// removals, same number of passes, also with negative line values), the review against cores computed
// from scratch, and the border's records and vectors.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "analysis/twomodecores.h"
#include "analysis_testing.h"
#include "model/text.h"
#include "model/vector.h"

namespace tulvo {
namespace {

using testing::L;
using testing::LogLines;
using testing::MakeNetwork;
using testing::ReportLines;
using testing::TestRun;
using testing::Values;

bool TwoModeCoresContains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The passes as written: every vertex in order, removals taking effect at once, until a pass removes
// nothing. value: degrees (a loop twice) or sums of values; removed vertices get -1 (degrees).
template <class T>
int LiteralPasses(int n, int rows, const std::vector<L>& lines, std::vector<T>& value, T k1, T k2, bool valued) {
  value.assign(size_t(n) + 1, T(0));
  for (const L& l : lines) {
    value[size_t(l.a)] += valued ? T(l.value) : T(1);
    value[size_t(l.b)] += valued ? T(l.value) : T(1);
  }
  std::vector<bool> removed(size_t(n) + 1, false);
  int passes = 0;
  bool any;
  do {
    any = false;
    for (int v = 1; v <= n; ++v) {
      if (removed[size_t(v)] || !(value[size_t(v)] < (v <= rows ? k1 : k2))) continue;
      removed[size_t(v)] = true;
      any = true;
      // Each line of v (a loop once), in any order: removals of the same vertex commute.
      for (const L& l : lines) {
        if (l.a != v && l.b != v) continue;
        const int u = l.a == v ? l.b : l.a;
        if (!removed[size_t(u)]) value[size_t(u)] -= valued ? T(l.value) : T(1);
      }
    }
    ++passes;
  } while (any);
  for (int v = 1; v <= n; ++v)
    if (removed[size_t(v)]) value[size_t(v)] = T(-1);
  return passes;
}

std::vector<L> RandomTwoMode(std::mt19937& gen, int rows, int cols, int m, bool negative) {
  std::vector<L> lines;
  for (int k = 0; k < m; ++k) {
    const int a = 1 + int(gen() % rows), b = rows + 1 + int(gen() % cols);
    const double value = negative ? double(int(gen() % 7) - 2) : double(1 + gen() % 4);
    lines.push_back({a, b, true, value});
  }
  return lines;
}

TEST(TwoModeCores, TheExampleTakesTwoPasses) {
  TestRun t;
  MakeNetwork(t, 4, {{1, 3, true}, {2, 3, true}, {2, 4, true}}, 2);
  ComputeTwoModeCores(t.p, 1, 2);
  EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{1, 1, 1, 0}));
  EXPECT_TRUE(TwoModeCoresContains(ReportLines(t), "Number of repetitions: 2"));
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "1. 2-Mode Core Partition [1,2] of N1 (4)");
  EXPECT_EQ(LogLines(t).back(), "C 1 CORE2M 1 1 2 (4)");

  ComputeTwoModeCores(t.p, 0, 0);
  EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_TRUE(TwoModeCoresContains(ReportLines(t), "Number of repetitions: 1"));
}

TEST(TwoModeCores, ValuedTitlesWriteTwoDecimals) {
  TestRun t;
  MakeNetwork(t, 4, {{1, 3, true, 2}, {2, 3, true, 0.5}, {2, 4, true, 1}}, 2);
  ComputeTwoModeValuedCores(t.p, 0, 0);
  EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{1, 1, 1, 1}));
  ComputeTwoModeValuedCores(t.p, 1.234, 2.5);
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "2. 2-Mode valued core partition [1.23,2.50] of N1 (4)");
  // The line keeps the thresholds used, so that a replay peels with 1.234 too.
  EXPECT_EQ(LogLines(t).back(), "C 2 CORE2MS 1 1.234 2.50 (4)");
  // Column 4 (sum 1) goes, then row 2 (0.5 left) and column 3 (2 left), then row 1 (nothing left).
  EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_TRUE(TwoModeCoresContains(ReportLines(t), "Number of repetitions: 4"));
}

TEST(TwoModeCores, PeelEqualsTheLiteralPasses) {
  std::mt19937 gen(108);
  for (int round = 0; round < 80; ++round) {
    TestRun t;
    const int rows = 1 + int(gen() % 8), cols = 1 + int(gen() % 8);
    const bool negative = round % 2 == 1;
    std::vector<L> lines = RandomTwoMode(gen, rows, cols, int(gen() % (3 * (rows + cols))), negative);
    if (round % 7 == 0) lines.push_back({1, 1, true, 1});  // a loop, counted twice
    const int n = rows + cols;
    MakeNetwork(t, n, lines, rows);
    const int k1 = int(gen() % 4), k2 = int(gen() % 4);
    std::vector<int> deg, expected;
    EXPECT_EQ(PeelTwoModeCore(t.p, deg, k1, k2), LiteralPasses<int>(n, rows, lines, expected, k1, k2, false));
    EXPECT_EQ(deg, expected) << "round " << round;

    const double a = double(gen() % 5) - 0.5, b = double(gen() % 5) - 0.5;
    std::vector<double> sums;
    std::vector<int> core;
    const int passes = LiteralPasses<double>(n, rows, lines, sums, a, b, true);
    EXPECT_EQ(PeelTwoModeValuedCore(t.p, core, a, b), passes) << "round " << round;
    for (int v = 1; v <= n; ++v) EXPECT_EQ(core[size_t(v)], sums[size_t(v)] == -1 ? 0 : 1) << round << " " << v;
  }
}

// The (k1, k2)-core of the whole network from scratch: its rows, columns and weak components.
struct Core {
  int rows, cols, components;
};
Core CoreFromScratch(int n, int rows, const std::vector<L>& lines, int k1, int k2) {
  std::vector<int> deg;
  LiteralPasses<int>(n, rows, lines, deg, k1, k2, false);
  Core c{0, 0, 0};
  std::vector<int> group(size_t(n) + 1);
  for (int v = 1; v <= n; ++v) group[size_t(v)] = v;
  std::function<int(int)> find = [&](int x) { return group[size_t(x)] == x ? x : group[size_t(x)] = find(group[size_t(x)]); };
  for (const L& l : lines)
    if (deg[size_t(l.a)] >= 0 && deg[size_t(l.b)] >= 0) group[size_t(find(l.a))] = find(l.b);
  for (int v = 1; v <= n; ++v) {
    if (deg[size_t(v)] < 0) continue;
    (v <= rows ? c.rows : c.cols)++;
    if (find(v) == v) ++c.components;
  }
  return c;
}

TEST(TwoModeCores, ReviewListsTheCoresFromScratch) {
  std::mt19937 gen(1108);
  for (int round = 0; round < 12; ++round) {
    TestRun t;
    const int rows = 3 + int(gen() % 8), cols = 3 + int(gen() % 8), n = rows + cols;
    const std::vector<L> lines = RandomTwoMode(gen, rows, cols, 4 * n, false);
    Network& net = MakeNetwork(t, n, lines, rows);
    const int k1Start = 1 + int(gen() % 2), k2Start = 1 + int(gen() % 2);
    std::vector<std::string> expected = {std::string(41, '-'), "      k1      k2   #Rows   #Cols   #Comp ",
                                         std::string(41, '-')};
    for (int k1 = k1Start;; ++k1) {
      int k2 = k2Start;
      for (;; ++k2) {
        const Core c = CoreFromScratch(n, rows, lines, k1, k2);
        if (c.rows == 0 || c.cols == 0) break;
        expected.push_back(IntToTextWidth(k1, 8) + IntToTextWidth(k2, 8) + IntToTextWidth(c.rows, 8) +
                           IntToTextWidth(c.cols, 8) + IntToTextWidth(c.components, 8));
      }
      if (k2 == k2Start) break;
    }
    expected.push_back(std::string(41, '-'));
    const size_t before = ReportLines(t).size();
    ReviewTwoModeCores(t.p, k1Start, k2Start);
    std::vector<std::string> r = ReportLines(t);
    // The block: empty line, rule, title, rule, " Working...", the table, the time line.
    std::vector<std::string> table(r.begin() + int64_t(before) + 5, r.end() - 1);
    EXPECT_EQ(table, expected) << "round " << round;
    EXPECT_EQ(t.p.nets.CurrentNetwork, &net);
    EXPECT_EQ(t.p.nets.NetworkList->nasl, nullptr);  // the temporary networks are gone
    EXPECT_EQ(t.p.nets.NextNetworkNumber, 2);
    EXPECT_EQ(LogLines(t).back(), "N 1 CORE2MOVER 1 " + IntToText(k1Start) + " " + IntToText(k2Start) + " (" +
                                      IntToText(n) + ")");
  }
}

std::vector<double> TwoModeCoresVectorValues(const vec& v) { return std::vector<double>(v.p.begin() + 1, v.p.end()); }

TEST(TwoModeCores, BorderOfASingleLine) {
  TestRun t;
  MakeNetwork(t, 2, {{1, 2, true}}, 1);
  ComputeTwoModeCoreBorder(t.p);
  const vec* k1 = t.p.Vectors.VectorList;
  ASSERT_NE(k1, nullptr);
  const vec* k2 = k1->nasl;
  const vec* rows = k2->nasl;
  const vec* cols = rows->nasl;
  EXPECT_EQ(TwoModeCoresVectorValues(*k1), (std::vector<double>{0, 1, 1, 1}));
  EXPECT_EQ(TwoModeCoresVectorValues(*k2), (std::vector<double>{1, 1, 0, 1}));
  EXPECT_EQ(TwoModeCoresVectorValues(*rows), (std::vector<double>{1, 1, 1, 1}));
  EXPECT_EQ(TwoModeCoresVectorValues(*cols), (std::vector<double>{1, 1, 1, 1}));
  EXPECT_EQ(k1->vsebina, "1. 2-Mode Core Border [k1] of N1 (4)");
  EXPECT_EQ(cols->vsebina, "4. 2-Mode Core Border [#Cols] of N1 (4)");
  EXPECT_EQ(t.p.Vectors.CurrentVector, cols);
  EXPECT_EQ(LogLines(t).back(), "V 4 CORE2MBORDER 1 (4)");
}

TEST(TwoModeCores, BorderWalksToTheLargestCores) {
  // Rows 1-3, columns 4-6. Row 1 joins every column, row 2 columns 4 and 5, row 3 column 4: column 4
  // has degree 3, column 5 degree 2, column 6 degree 1.
  TestRun t;
  MakeNetwork(t, 6, {{1, 4, true}, {1, 5, true}, {1, 6, true}, {2, 4, true}, {2, 5, true}, {3, 4, true}}, 3);
  ComputeTwoModeCoreBorder(t.p);
  std::vector<std::string> r = ReportLines(t);
  auto rec = [](int a, int b, int c, int d) {
    return IntToTextWidth(a, 8) + IntToTextWidth(b, 8) + IntToTextWidth(c, 8) + IntToTextWidth(d, 8);
  };
  // C = 3 (column 4: rows 1, 2, 3), R = 3 (row 1: columns 4, 5, 6). R > C fails: k1 = 2 with k2'
  // climbing gives the (2, 2)-core, rows 1, 2 and columns 4, 5, and (2, 3) is empty: C := 2. Now R > C:
  // k2 = 2 is not below C, and the walk stops.
  const std::vector<std::string> sorted = {rec(0, 3, 3, 1), rec(1, 3, 3, 1), rec(2, 2, 2, 2), rec(3, 0, 1, 3),
                                           rec(3, 1, 1, 3)};
  auto at = std::find(r.begin(), r.end(), " ...and table sorted on k1       ");
  ASSERT_NE(at, r.end());
  EXPECT_EQ(std::vector<std::string>(at + 4, at + 9), sorted);
  EXPECT_EQ(TwoModeCoresVectorValues(*t.p.Vectors.CurrentVector), (std::vector<double>{1, 1, 2, 3, 3}));
}

}  // namespace
}  // namespace tulvo
