#include <gtest/gtest.h>

#include "analysis/cores.h"
#include "analysis_testing.h"
#include "model/cluster.h"
#include "model/text.h"
#include "model/vector.h"
#include "toolkit/parallel.h"

namespace tulvo {
namespace {

using testing::L;
using testing::LogLines;
using testing::MakeNetwork;
using testing::RandomNetwork;
using testing::ReportLines;
using testing::TestRun;
using testing::Values;

// The report lines after the block's head (empty line, rule, title, rule, " Working...").
std::vector<std::string> Body(TestRun& t) {
  std::vector<std::string> r = ReportLines(t);
  return std::vector<std::string>(r.begin() + std::min<size_t>(5, r.size()), r.end());
}

// ---------------------------------------------------------------- degrees

TEST(Degrees, CountByDirection) {
  TestRun t;
  const Network& net = MakeNetwork(t, 3, {{1, 2, false, 2}, {2, 3, true, 5}});
  std::vector<int> d;
  EXPECT_TRUE(CountDegrees(net, d, DirIn));
  EXPECT_EQ(Values(d), (std::vector<int>{0, 2, 1}));
  CountDegrees(net, d, DirOut);
  EXPECT_EQ(Values(d), (std::vector<int>{1, 1, 1}));
  CountDegrees(net, d, DirAll);
  EXPECT_EQ(Values(d), (std::vector<int>{1, 2, 1}));
  CountDegrees(net, d, 7);
  EXPECT_EQ(Values(d), (std::vector<int>{0, 0, 0}));
  std::vector<double> s;
  SumLineValues(net, s, DirIn);
  EXPECT_EQ(std::vector<double>(s.begin() + 1, s.end()), (std::vector<double>{0, 7, 5}));

  const Network& edges = MakeNetwork(t, 2, {{1, 2, true}, {2, 2, true}});
  EXPECT_FALSE(CountDegrees(edges, d, DirAll));
  EXPECT_EQ(Values(d), (std::vector<int>{1, 3}));  // a loop counts twice
  EXPECT_FALSE(CountDegrees(MakeNetwork(t, 2, {}), d, DirAll));
  const Network& loopArc = MakeNetwork(t, 1, {{1, 1, false, 4}});
  CountDegrees(loopArc, d, DirIn);
  EXPECT_EQ(Values(d), (std::vector<int>{1}));
  SumLineValues(loopArc, s, DirAll);
  EXPECT_EQ(s[1], 8);
}

// A star with centre 1 and four leaves.
Network& Star(TestRun& t, bool edges) {
  Network& net = MakeNetwork(t, 5, {{1, 2, edges}, {1, 3, edges}, {1, 4, edges}, {1, 5, edges}});
  net.vsebina = "1. star (5)";
  return net;
}

std::vector<double> VectorValues(TestRun& t) {
  const vec& v = *t.p.Vectors.CurrentVector;
  return std::vector<double>(v.p.begin() + 1, v.p.end());
}

TEST(DegreePartition, UndirectedStar) {
  TestRun t;
  Star(t, true);
  ComputeDegreePartition(t.p, t.p.Partitions.CurrentPartition, DirAll);
  EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{4, 1, 1, 1, 1}));
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "1. All Degree partition of N1 (5)");
  EXPECT_EQ(VectorValues(t), (std::vector<double>{1, 0.25, 0.25, 0.25, 0.25}));
  EXPECT_EQ(t.p.Vectors.CurrentVector->vsebina, "1. Normalized All Degree partition of N1 (5)");
  EXPECT_DOUBLE_EQ(t.p.CommandResults[1], 1);
  std::vector<std::string> r = ReportLines(t);
  EXPECT_EQ(r[2], "All degree centrality of 1. star (5)");
  const std::string text = "Network All Degree Centralization = 1.00000000";
  EXPECT_EQ(Body(t), (std::vector<std::string>{std::string(text.size(), '-'), text, std::string(text.size(), '-'),
                                               " Time spent:  0:00:00"}));
  EXPECT_EQ(LogLines(t), (std::vector<std::string>{"Msg All degree centrality of 1. star (5)", "C 1 DEGC 1 [2] (5)"}));
}

TEST(DegreePartition, DirectedStarByDirection) {
  TestRun t;
  Star(t, false);
  ComputeDegreePartition(t.p, t.p.Partitions.CurrentPartition, DirOut);
  EXPECT_EQ(VectorValues(t), (std::vector<double>{1, 0, 0, 0, 0}));
  EXPECT_DOUBLE_EQ(t.p.CommandResults[1], 1);
  EXPECT_EQ(Body(t)[1], "Network Output Degree Centralization = 1.00000000");
  ComputeDegreePartition(t.p, t.p.Partitions.CurrentPartition, DirAll);
  EXPECT_EQ(VectorValues(t), (std::vector<double>{0.5, 0.125, 0.125, 0.125, 0.125}));
  EXPECT_DOUBLE_EQ(t.p.CommandResults[1], 0.5);
  EXPECT_EQ(ReportLines(t)[ReportLines(t).size() - 3], "Network All Degree Centralization = 0.50000000");
  ComputeDegreePartition(t.p, t.p.Partitions.CurrentPartition, DirIn);
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "3. Input Degree partition of N1 (5)");
  EXPECT_DOUBLE_EQ(t.p.CommandResults[1], 0.0625);  // (5 * 0.25 - 1) / 4
}

TEST(DegreePartition, NoCentralizationWithLoopsMultipleLinesOrTwoModes) {
  struct Case {
    std::vector<L> lines;
    int rows;
    const char* text;
  };
  const std::vector<Case> cases = {
      {{{1, 1}, {2, 3}, {3, 2}, {3, 2}}, 0,
       "Degree centralization cannot be computed since the network contains loops!"},
      {{{1, 2}, {2, 3, true}, {3, 2}}, 0,
       "Degree centralization cannot be computed since the network contains multiple lines!"},
      {{{1, 3}, {2, 3}}, 1, nullptr},
      {{{1, 2}}, 0, nullptr},  // a network of two vertices
  };
  for (const Case& c : cases) {
    TestRun t;
    MakeNetwork(t, c.rows == 0 && c.text == nullptr ? 2 : 3, c.lines, c.rows);
    ComputeDegreePartition(t.p, t.p.Partitions.CurrentPartition, DirAll);
    EXPECT_EQ(t.p.CommandResults[1], -999999999);
    ASSERT_NE(t.p.Vectors.CurrentVector, nullptr);
    std::vector<std::string> body = Body(t);
    if (c.text) {
      ASSERT_EQ(body.size(), 4u);
      EXPECT_EQ(body[1], c.text);
      EXPECT_EQ(body[0], std::string(body[1].size(), '-'));
    } else {
      EXPECT_TRUE(body.empty());  // the time line stands where " Working..." stood
    }
  }
}

TEST(DegreePartition, TwoModeDegreesAreNormalisedByTheOtherMode) {
  TestRun t;
  MakeNetwork(t, 5, {{1, 3}, {1, 4}, {2, 5}}, 2);
  ComputeDegreePartition(t.p, t.p.Partitions.CurrentPartition, DirAll);
  EXPECT_EQ(VectorValues(t), (std::vector<double>{2.0 / 3, 1.0 / 3, 0.5, 0.5, 0.5}));
}

// ---------------------------------------------------------------- cores

// Repeated removal of a vertex of least degree among the vertices left; its core number is the largest
// least degree met so far.
std::vector<int> BruteCores(const Network& net, int dir) {
  const int n = net.dimen;
  // What each line adds to the degrees of its ends while both are left: with all lines one to each end
  // (two to the vertex of a loop), else one to its head (in) or tail (out), and one to the other end of
  // an edge as well.
  struct Share {
    int a, b;     // the ends it counts at (b = 0: none)
    int u, w;     // its ends
  };
  std::vector<Share> shares;
  std::vector<std::vector<size_t>> at(size_t(n) + 1);
  std::vector<int> deg(size_t(n) + 1, 0);
  for (LineRef e : testing::AllLines(net)) {
    const Line& L = net.line(e);
    int tail, head;
    GetArcEnds(L, tail, head);
    Share s{L.i, L.j, L.i, L.j};
    if (dir != DirAll) {
      s.a = dir == DirIn ? head : tail;
      s.b = L.edge ? (dir == DirIn ? tail : head) : 0;
    }
    ++deg[size_t(s.a)];
    if (s.b != 0) ++deg[size_t(s.b)];
    at[size_t(L.i)].push_back(shares.size());
    if (L.j != L.i) at[size_t(L.j)].push_back(shares.size());
    shares.push_back(s);
  }
  // Again and again the vertex of the lowest degree among those left goes (the first of them), and the
  // lines it had to vertices left count no more; its core is the highest such degree so far.
  std::vector<bool> gone(size_t(n) + 1, false);
  std::vector<int> core(size_t(n) + 1, 0);
  int k = 0;
  for (int step = 0; step < n; ++step) {
    int best = 0;
    for (int v = 1; v <= n; ++v)
      if (!gone[size_t(v)] && (best == 0 || deg[size_t(v)] < deg[size_t(best)])) best = v;
    k = std::max(k, deg[size_t(best)]);
    core[size_t(best)] = k;
    gone[size_t(best)] = true;
    for (size_t l : at[size_t(best)]) {
      const Share& s = shares[l];
      if (gone[size_t(s.u == best ? s.w : s.u)] && s.u != s.w) continue;  // it went with its other end
      --deg[size_t(s.a)];
      if (s.b != 0) --deg[size_t(s.b)];
    }
  }
  return core;
}

TEST(Cores, TriangleWithAPendantVertex) {
  TestRun t;
  MakeNetwork(t, 4, {{1, 2, true}, {2, 3, true}, {3, 1, true}, {3, 4, true}});
  t.p.nets.DirectionMode = DirAll;
  kazclu part = nullptr;
  ComputeCorePartition(t.p, part);
  EXPECT_EQ(part, t.p.Partitions.CurrentPartition);
  EXPECT_EQ(Values(part->p), (std::vector<int>{2, 2, 2, 1}));
  EXPECT_EQ(part->vsebina, "1. All core partition of N1 (4, core=2)");
  EXPECT_EQ(t.p.CommandResults[1], 2);
  EXPECT_EQ(ReportLines(t)[2], "Core Partition");
  EXPECT_EQ(LogLines(t), (std::vector<std::string>{"Msg Core Partition", "C 1 CORE 1 [2] (4)"}));
}

TEST(Cores, LoopsCountTwiceAndParallelLinesEach) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 1, true}, {2, 3, true}, {3, 2, true}});
  t.p.nets.DirectionMode = DirAll;
  std::vector<int> c;
  EXPECT_EQ(ComputeCoreNumbers(t.p, c), 2);
  EXPECT_EQ(Values(c), (std::vector<int>{2, 2, 2}));
}

TEST(Cores, InputAndOutputCores) {
  // 1 -> 2, 1 -> 3, 2 -> 3, 3 -> 2: input degrees 0, 2, 2; without 1 they are 1 and 1.
  TestRun t;
  MakeNetwork(t, 3, {{1, 2}, {1, 3}, {2, 3}, {3, 2}});
  t.p.nets.DirectionMode = DirIn;
  std::vector<int> c;
  ComputeCoreNumbers(t.p, c);
  EXPECT_EQ(Values(c), (std::vector<int>{0, 1, 1}));
  t.p.nets.DirectionMode = DirOut;
  ComputeCoreNumbers(t.p, c);
  EXPECT_EQ(Values(c), (std::vector<int>{1, 1, 1}));
  ComputeCorePartition(t.p, t.p.Partitions.CurrentPartition);
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "1. Output core partition of N1 (3, core=1)");
}

TEST(Cores, AgreeWithRepeatedRemovalOnRandomNetworks) {
  std::mt19937 gen(17);
  for (int round = 0; round < 60; ++round) {
    TestRun t;
    const int n = 1 + int(gen() % 25);
    const Network& net = RandomNetwork(t, gen, n, int(gen() % (4 * n + 1)), round % 2 ? 0.5 : 0.1);
    for (int dir : {DirIn, DirOut, DirAll}) {
      t.p.nets.DirectionMode = dir;
      std::vector<int> c;
      const int top = ComputeCoreNumbers(t.p, c);
      std::vector<int> want = BruteCores(net, dir);
      ASSERT_EQ(c, want) << "round " << round << " direction " << dir;
      ASSERT_EQ(top, *std::max_element(want.begin(), want.end()));
    }
  }
}

// Larger networks, whose walks are collected on several threads: sparse parts, a dense part with many
// levels, loops and parallel lines.
TEST(Cores, AllCoresOnEightThreadsAgreeWithRepeatedRemoval) {
  std::mt19937 gen(71);
  tk::ScopedThreadCount threads(8);
  for (int round = 0; round < 3; ++round) {
    TestRun t;
    const int n = 2500;
    Network& net = RandomNetwork(t, gen, n, 30000 + round * 5000, round * 0.5);
    for (int a = 1; a <= 60; ++a)
      for (int b = a + 1; b <= 60; b += 1 + round) AddLine(net, a, b, 1, 1, 1, round != 1);
    t.p.nets.DirectionMode = DirAll;
    std::vector<int> c;
    const int top = ComputeCoreNumbers(t.p, c);
    const std::vector<int> want = BruteCores(net, DirAll);
    ASSERT_EQ(c, want) << "round " << round;
    ASSERT_EQ(top, *std::max_element(want.begin(), want.end()));
  }
}

// What a line counts at its end x in the direction: all lines once at each end, input lines at their
// heads, output lines at their tails, edges at both ends; a loop counts at its vertex as both ends.
int CountAt(const Line& L, int x, int dir) {
  int tail, head;
  GetArcEnds(L, tail, head);
  auto at = [&](int end) { return dir == DirAll || L.edge || (dir == DirIn ? end == head : end == tail); };
  return (L.i == x && at(L.i) ? 1 : 0) + (L.j == x && at(L.j) ? 1 : 0) - (L.i == x && L.j == x && dir != DirAll && !L.edge ? 1 : 0);
}

// The k-cores by their definition: for k = 1, 2, ... the vertices of the (k - 1)-core lose, one by one,
// those that count fewer than k lines within what is left; core(v) is the last k whose core holds v.
std::vector<int> CoresByDefinition(const Network& net, int dir) {
  const int n = net.dimen;
  std::vector<std::vector<LineRef>> at(size_t(n) + 1);
  for (LineRef e : testing::AllLines(net)) {
    const Line& L = net.line(e);
    at[size_t(L.i)].push_back(e);
    if (L.j != L.i) at[size_t(L.j)].push_back(e);
  }
  std::vector<int> core(size_t(n) + 1, 0);
  std::vector<bool> in(size_t(n) + 1, true);
  in[0] = false;
  for (int k = 1;; ++k) {
    std::vector<int> deg(size_t(n) + 1, 0);
    for (int v = 1; v <= n; ++v)
      if (in[size_t(v)])
        for (LineRef e : at[size_t(v)]) {
          const Line& L = net.line(e);
          if (in[size_t(OtherLineEnd(L, v))]) deg[size_t(v)] += CountAt(L, v, dir);
        }
    std::vector<int> queue;
    for (int v = 1; v <= n; ++v)
      if (in[size_t(v)] && deg[size_t(v)] < k) queue.push_back(v), in[size_t(v)] = false;
    while (!queue.empty()) {
      const int x = queue.back();
      queue.pop_back();
      for (LineRef e : at[size_t(x)]) {
        const Line& L = net.line(e);
        const int y = OtherLineEnd(L, x);
        if (y == x || !in[size_t(y)]) continue;
        deg[size_t(y)] -= CountAt(L, y, dir);
        if (deg[size_t(y)] < k) queue.push_back(y), in[size_t(y)] = false;
      }
    }
    bool any = false;
    for (int v = 1; v <= n; ++v)
      if (in[size_t(v)]) core[size_t(v)] = k, any = true;
    if (!any) return core;
  }
}

// Networks large enough for the vertices of a level to be taken by several threads: a sparse random
// part of arcs and edges with loops and parallel lines, and a dense part with many levels.
TEST(Cores, LevelsTakenByManyThreadsAgreeWithTheDefinition) {
  std::mt19937 gen(29);
  TestRun t;
  const int n = 70000;
  Network& net = RandomNetwork(t, gen, n, 160000, 0.5);
  for (int a = 1; a <= 40; ++a)
    for (int b = a + 1; b <= 40; ++b) AddLine(net, a * 97, b * 97, 1, 1, 1, (a + b) % 3 != 0);
  for (int dir : {DirIn, DirOut, DirAll}) {
    const std::vector<int> want = CoresByDefinition(net, dir);
    for (int threads : {1, 8}) {
      tk::ScopedThreadCount count(threads);
      t.p.nets.DirectionMode = dir;
      std::vector<int> c;
      const int top = ComputeCoreNumbers(t.p, c);
      ASSERT_EQ(c, want) << "direction " << dir << " threads " << threads;
      ASSERT_EQ(top, *std::max_element(want.begin(), want.end()));
    }
  }
}

// ---------------------------------------------------------------- valued cores

// The path 1 - 2 - 3 of edges.
void Path(TestRun& t, double first, double second) {
  MakeNetwork(t, 3, {{1, 2, true, first}, {2, 3, true, second}});
}

std::string Row(int i, int k, const std::string& rest) {
  return "    " + IntToTextWidth(i, 9) + "   " + IntToTextWidth(k, 9) + rest;
}

const std::string kRule = "    ---------------------------------------------";

TEST(ValuedCores, FirstThresholdAndStepBySums) {
  TestRun t;
  Path(t, 1, 1);
  t.p.nets.DirectionMode = DirAll;
  ASSERT_TRUE(ComputeValuedCorePartition(t.p, false, false, 0, 1));
  EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(ReportLines(t), (std::vector<std::string>{"", " First threshold: 0.000 step 1.000.", "",
                                                      "            m         Num    Threshold  ", kRule,
                                                      Row(0, 0, "     0.000 or less"), Row(1, 3, "    (0.000-1.000]"),
                                                      kRule, "          Sum           3", kRule, ""}));
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "1. All sum valued core partition of N1 [0.000,1.000] (3)");
  EXPECT_EQ(LogLines(t), (std::vector<std::string>{"C 1 VALCORES 1 0.000 1.000 sum [2] (3)"}));
}

TEST(ValuedCores, MaximaSkipThresholdsThatRemoveNothing) {
  TestRun t;
  Path(t, 1, 3);
  t.p.nets.DirectionMode = DirAll;
  ASSERT_TRUE(ComputeValuedCorePartition(t.p, false, true, 0, 1));
  EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{1, 3, 3}));
  std::vector<std::string> r = ReportLines(t);
  EXPECT_EQ(std::vector<std::string>(r.begin() + 5, r.begin() + 8),
            (std::vector<std::string>{Row(0, 0, "     0.000 or less"), Row(1, 1, "    (0.000-1.000]"),
                                      Row(3, 2, "    (2.000-3.000]")}));
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "1. All max valued core partition of N1 [0.000,1.000] (3)");
  EXPECT_EQ(LogLines(t).back(), "C 1 VALCORES 1 0.000 1.000 max [2] (3)");
}

// Thresholds that the steps never reach are refused and nothing is made (before, the loop that adds
// the step ran for ever); far thresholds that a partition can number are reached at once.
TEST(ValuedCores, ThresholdsOutOfReachOfTheStepAreRefused) {
  struct Case {
    double value, first, step;
    int cls;  // 0: refused
  };
  const Case cases[] = {
      {1e300, 0, 1, 0},           // 1e300 classes
      {1, 0, 1e-300, 0},          // as many
      {5e9, 0, 1, 0},             // more classes than a partition can number
      {1e17 + 16, 1e17, 1, 0},    // the step is lost in the sum: 1e17 + 1 == 1e17
      {2e15, 0, 1e7, 200000000},  // beyond the 1e15 that once started the search for the next value
      {2e6, 0, 1, 2000000},       // by hand: both ends have sum 2e6, in class 2e6
      {3.5, 0, 1, 4},             // (3, 4]
  };
  for (const Case& c : cases) {
    TestRun t;
    MakeNetwork(t, 2, {{1, 2, true, c.value}});
    t.p.nets.DirectionMode = DirAll;
    const bool made = ComputeValuedCorePartition(t.p, false, false, c.first, c.step);
    EXPECT_EQ(made, c.cls != 0) << c.value;
    if (made) {
      EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{c.cls, c.cls})) << c.value;
      continue;
    }
    EXPECT_EQ(t.p.Partitions.PartitionList, nullptr);
    EXPECT_EQ(t.p.Partitions.NextPartitionNumber, 1);
    EXPECT_TRUE(LogLines(t).empty());
    EXPECT_TRUE(ReportLines(t).empty());
    ASSERT_FALSE(t.dialogs.shown.empty());
    EXPECT_EQ(t.dialogs.shown.back().text, "Step between thresholds is too small for the line values!");
  }
}

void ThresholdVector(TestRun& t, const std::vector<double>& values) {
  kazvec v = NewVector(t.p, t.p.Vectors.VectorList, t.p.Vectors.CurrentVector, int(values.size()));
  for (size_t k = 0; k < values.size(); ++k) v->p[k + 1] = values[k];
}

TEST(ValuedCores, ThresholdsFromAVector) {
  {
    TestRun t;
    Path(t, 1, 1);
    ThresholdVector(t, {0.5, 1.5, 3});
    t.p.nets.DirectionMode = DirOut;
    ASSERT_TRUE(ComputeValuedCorePartition(t.p, true, false, -1, -1));
    EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{1, 1, 1}));
    std::vector<std::string> r = ReportLines(t);
    EXPECT_EQ(r[1], " Thresholds given using vector.");
    EXPECT_EQ(r[5], Row(0, 0, "     0.500 or less"));
    EXPECT_EQ(r[6], Row(1, 3, "    (0.500-1.500]"));
    EXPECT_EQ(r[7], kRule);
    EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina,
              "1. Output sum valued core partition of N1 according to V1 (3)");
    EXPECT_EQ(LogLines(t).back(), "C 1 VALCORET 1 1 sum [1] (3)");
  }
  {
    TestRun t;  // vertices above the last threshold get the vector's size
    Path(t, 1, 1);
    ThresholdVector(t, {0.5});
    t.p.nets.DirectionMode = DirAll;
    ASSERT_TRUE(ComputeValuedCorePartition(t.p, true, true, -1, -1));
    EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{1, 1, 1}));
    std::vector<std::string> r = ReportLines(t);
    EXPECT_EQ(r[5], Row(0, 0, "     0.500 or less"));
    EXPECT_EQ(r[6], Row(1, 3, "     more than 0.500"));
  }
}

TEST(ValuedCores, RefuseRoundsThatWouldNeverEnd) {
  TestRun t;
  Path(t, 1, 1);
  EXPECT_FALSE(ComputeValuedCorePartition(t.p, false, false, 0, 0));
  EXPECT_FALSE(ComputeValuedCorePartition(t.p, true, false, -1, -1));  // no vector
  EXPECT_EQ(t.p.Partitions.PartitionList, nullptr);
  EXPECT_EQ(t.dialogs.shown.size(), 2u);
}

// ---------------------------------------------------------------- neighbour colours

TEST(NeighbourColours, CountPerDirection) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 2, true}, {2, 3, true}});
  kazclu colouring = NewPartition(t.p, t.p.Partitions.PartitionList, t.p.Partitions.CurrentPartition, 3, true);
  colouring->p = {0, 1, 2, 2};
  kazsku cluster = NewCluster(t.p, t.p.Clusters.ClusterList, t.p.Clusters.CurrentCluster);
  AppendCircular(cluster->k, 2);
  for (int dir : {DirIn, DirOut, DirAll}) {
    t.p.Partitions.CurrentPartition = colouring;
    ASSERT_TRUE(CountNeighbourColors(t.p, dir));
    const std::vector<int> want = dir == DirAll ? std::vector<int>{2, 2, 2} : std::vector<int>{1, 1, 1};
    EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), want);
  }
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "4. All  Count colors in N1 according to C1 [color=2] (3)");
  EXPECT_EQ(LogLines(t).back(), "C 4 DEGCOL 1 1 1 [2] (3)");
}

TEST(NeighbourColours, OnePartitionPerColourOfTheCluster) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 2}, {3, 2}});
  kazclu colouring = NewPartition(t.p, t.p.Partitions.PartitionList, t.p.Partitions.CurrentPartition, 3, true);
  colouring->p = {0, 1, 0, 2};
  kazsku cluster = NewCluster(t.p, t.p.Clusters.ClusterList, t.p.Clusters.CurrentCluster);
  ASSERT_TRUE(CountNeighbourColors(t.p, DirIn));  // an empty cluster makes nothing
  EXPECT_EQ(t.p.Partitions.CurrentPartition, colouring);
  AppendCircular(cluster->k, 2);
  AppendCircular(cluster->k, 1);
  ASSERT_TRUE(CountNeighbourColors(t.p, DirIn));
  kazclu second = colouring->nasl;
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Values(second->p), (std::vector<int>{0, 1, 0}));  // colour 2 first
  EXPECT_EQ(second->vsebina, "2. Input  Count colors in N1 according to C1 [color=2] (3)");
  EXPECT_EQ(Values(second->nasl->p), (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(LogLines(t), (std::vector<std::string>{"C 3 DEGCOL 1 1 1 [0] (3)"}));
  // A colouring of another size is refused.
  kazclu small = NewPartition(t.p, t.p.Partitions.PartitionList, t.p.Partitions.CurrentPartition, 2, true);
  EXPECT_FALSE(CountNeighbourColors(t.p, DirIn));
  EXPECT_EQ(t.p.Partitions.CurrentPartition, small);
}

}  // namespace
}  // namespace tulvo
