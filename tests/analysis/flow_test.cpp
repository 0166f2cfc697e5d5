// Maximum flow: the cases worked by hand, and random networks against a textbook augmenting-path
// reference on a capacity matrix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <queue>

#include "analysis/flow.h"
#include "analysis_testing.h"
#include "model/partition.h"
#include "model/text.h"

namespace tulvo {
namespace {

using testing::L;
using testing::LogLines;
using testing::MakeNetwork;
using testing::RandomNetwork;
using testing::ReportLines;
using testing::TestRun;
using testing::Values;

// The defaulted comparison covers the four fields and compares the doubles exactly, with no
// tolerance. Vectors of arcs also compare in order, so an expected list must name its lines in the
// order in which the result holds them, unless the test sorts first.
struct Arc {
  int from, to;
  double value;
  bool edge;
  bool operator==(const Arc&) const = default;
};

// Reduces a network to plain values that a test can compare. For an edge, which end becomes from
// and which becomes to is decided by GetArcEnds, so expected edges have to be written in that
// order.
std::vector<Arc> Lines(const Network& net) {
  std::vector<Arc> out;
  ForEachLine(net, [&](LineRef, const Line& l) {
    int t, h;
    GetArcEnds(l, t, h);
    out.push_back({t, h, l.val, l.edge});
  });
  return out;
}

// Edmonds-Karp on the summed capacities (arcs from their tail, edges both ways, loops left out).
double ReferenceFlow(const Network& net, int s, int t, bool unit) {
  // Vertices are numbered from 1, so row and column 0 of the matrix stay empty and 0 is free to
  // mean "not reached" in prev. Callers must pass different s and t: the loop ends when t cannot
  // be reached, and t is reached from the start if it equals s.
  const int n = net.dimen;
  std::vector<std::vector<double>> c(size_t(n) + 1, std::vector<double>(size_t(n) + 1, 0));
  ForEachLine(net, [&](LineRef, const Line& l) {
    if (l.i == l.j) return;
    // With unit each line counts 1 whatever its value, so two parallel arcs of value 5 give
    // capacity 2, and capacity 10 without it.
    const double cap = unit ? 1 : l.val;
    int u, w;
    GetArcEnds(l, u, w);
    c[size_t(u)][size_t(w)] += cap;
    if (l.edge) c[size_t(w)][size_t(u)] += cap;
  });
  double flow = 0;
  for (;;) {
    // A fresh search tree for every round. The source is its own predecessor, which marks it as
    // visited and stops other vertices from claiming it.
    std::vector<int> prev(size_t(n) + 1, 0);
    prev[size_t(s)] = s;
    std::queue<int> q;
    q.push(s);
    // Breadth first, stopping once t is labelled, so the path found has the fewest lines. That
    // bounds the number of rounds by the size of the network and not by the capacities.
    while (!q.empty() && !prev[size_t(t)]) {
      const int u = q.front();
      q.pop();
      // A residual capacity of 1e-9 or less counts as used up, so that rounding left over from the
      // subtractions does not open another path.
      for (int w = 1; w <= n; ++w)
        if (!prev[size_t(w)] && c[size_t(u)][size_t(w)] > 1e-9) prev[size_t(w)] = u, q.push(w);
    }
    // With no path left in the residual capacities, the flow collected so far is the maximum.
    if (!prev[size_t(t)]) return flow;
    double b = 1e300;
    // Walks back from t to s for the smallest residual capacity on the path, which is what this
    // round can carry.
    for (int w = t; w != s; w = prev[size_t(w)]) b = std::min(b, c[size_t(prev[size_t(w)])][size_t(w)]);
    for (int w = t; w != s; w = prev[size_t(w)]) {
      // What is taken forward is added backward, so a later path can undo it: sending 3 over a
      // capacity of 5 leaves 2 forward and 3 more back.
      c[size_t(prev[size_t(w)])][size_t(w)] -= b;
      c[size_t(w)][size_t(prev[size_t(w)])] += b;
    }
    flow += b;
  }
}

TEST(MaximumFlow, TwoArcDisjointPathsCarryTwo) {
  struct Case {
    double value;
    bool unit;
    double flow;
    const char* title;
    const char* logged;
  };
  // The first two cases differ just in the line value and give the same flow of 2, because unit
  // ignores values. The third counts them: two paths of 5 give 10.
  for (const Case& c : {Case{1, true, 2, "2. Maximum flow (lines) in N1 from 1 to 4 (4, Flow=2.0000)", "N 2 MAXFLN 1 [1,4] (4)"},
                        Case{5, true, 2, "2. Maximum flow (lines) in N1 from 1 to 4 (4, Flow=2.0000)", "N 2 MAXFLN 1 [1,4] (4)"},
                        Case{5, false, 10, "2. Maximum flow (values) in N1 from 1 to 4 (4, Flow=10.0000)",
                             "N 2 MAXF1N 1 [1,4] (4)"}}) {
    TestRun t;
    const double v = c.value;
    Network& net = MakeNetwork(t, 4, {{1, 2, false, v}, {2, 4, false, v}, {1, 3, false, v}, {3, 4, false, v}});
    // The call takes var by reference and moves it to the resulting network, so net remains
    // available as the input.
    Network* var = &net;
    ASSERT_TRUE(ComputeMaximumFlow(t.p, var, 1, 4, c.unit, false, nullptr, 0));
    EXPECT_EQ(t.p.CommandResults[1], c.flow);
    EXPECT_EQ(ReportLines(t).back(), "  Maximum flow is: " + RealToText(c.flow, 0, 4));
    // Fatal on purpose: the checks below read the result through var and would otherwise be
    // looking at the input.
    ASSERT_NE(var, &net);
    EXPECT_EQ(var->dimen, 4);
    const double f = c.unit ? 1 : v;
    EXPECT_EQ(Lines(*var), (std::vector<Arc>{{1, 2, f, false}, {2, 4, f, false}, {1, 3, f, false}, {3, 4, f, false}}));
    EXPECT_EQ(var->vsebina, c.title);
    EXPECT_EQ(LogLines(t).back(), c.logged);
    // The input took number 1 and the result number 2, so exactly one network was added.
    EXPECT_EQ(t.p.nets.NextNetworkNumber, 3);
  }
}

TEST(MaximumFlow, SeparateComponentsGiveNoFlow) {
  TestRun t;
  Network& net = MakeNetwork(t, 4, {{1, 2}, {3, 4}});
  Network* var = &net;
  ASSERT_TRUE(ComputeMaximumFlow(t.p, var, 1, 4, true, true, nullptr, 0));
  EXPECT_EQ(ReportLines(t).back(), "  Maximum flow is: 0.0000");
  // The sixth argument is true here, and the log shows C where it shows N for false. Without any
  // flow just the source and the sink remain, so the network title counts 2 vertices while the
  // partition title counts the 4 of the input.
  EXPECT_EQ(var->dimen, 2);
  EXPECT_EQ(var->LineCount(), 0u);
  EXPECT_EQ(var->vsebina, "2. Maximum flow (lines) in N1 from 1 to 4 (2, Flow=0.0000)");
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "1. Maximum flow (lines) in N1 from 1 to 4 (4, Flow=0.0000)");
  EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{1, 0, 0, 1}));
  EXPECT_EQ(LogLines(t).back(), "N 2 MAXFLC 1 [1,4] (2)");
}

TEST(MaximumFlow, EdgesCarryFlowEitherWayAndPairsOfAClusterAreComputedOnce) {
  TestRun t;
  // The path 3 - 1 - 2 of edges with a second line 3 - 2.
  Network& net = MakeNetwork(t, 3, {{1, 3, true}, {1, 2, true}, {2, 3, true}});
  Network* var = &net;
  ASSERT_TRUE(ComputeMaximumFlow(t.p, var, 3, 2, true, false, nullptr, 0));
  // One unit goes directly from 3 to 2 and one goes round through 1.
  EXPECT_EQ(t.p.CommandResults[1], 2);
  // Vertices: 3 (source), 1, 2 (sink); arcs in the direction the flow takes.
  std::vector<Arc> lines = Lines(*var);
  // The key orders by tail and then by head as long as the numbers have one digit, which makes the
  // comparison independent of the order of the lines in the result.
  std::sort(lines.begin(), lines.end(), [](const Arc& a, const Arc& b) { return a.from * 10 + a.to < b.from * 10 + b.to; });
  EXPECT_EQ(lines, (std::vector<Arc>{{1, 2, 1, false}, {1, 3, 1, false}, {2, 3, 1, false}}));

  // The first call moved var to its result; both pointers go back to the input so that the second
  // computation starts from network 1 again.
  t.p.nets.CurrentNetwork = &net;
  var = &net;
  const std::vector<int> members{3, 1, 2};
  ASSERT_TRUE(ComputeMaximumFlow(t.p, var, 0, 0, true, false, &members, 7));
  EXPECT_EQ(var->vsebina, "3. Maximum flow (lines) in N1 among vertices in Cluster7 (3)");
  EXPECT_EQ(LogLines(t).back(), "N 3 MAFLLN 1 7  (3)");
  // Pairs (3, 1), (3, 2), (1, 2), each with flow 2, as edges between the numbers in the result.
  EXPECT_EQ(Lines(*var), (std::vector<Arc>{{1, 3, 2, true}, {2, 3, 2, true}, {1, 2, 2, true}}));
}

TEST(MaximumFlow, RandomNetworksAgreeWithTheReference) {
  for (int seed = 1; seed <= 80; ++seed) {
    std::mt19937 gen(seed);
    // The remainder by 3 picks arcs alone, edges alone or a mixture, and the remainder by 2 picks
    // unit or values, so six successive seeds meet all six combinations.
    const double edgeShare = seed % 3 == 0 ? 0.0 : seed % 3 == 1 ? 1.0 : 0.3;
    const bool unit = seed % 2 == 0;
    TestRun t;
    Network& net = RandomNetwork(t, gen, 9, 24, edgeShare);
    for (int s = 1; s <= 3; ++s) {
      for (int k = 4; k <= 9; k += 5) {
        Network* var = &net;
        t.p.nets.CurrentNetwork = &net;
        ASSERT_TRUE(ComputeMaximumFlow(t.p, var, s, k, unit, false, nullptr, 0));
        const double expected = ReferenceFlow(net, s, k, unit);
        EXPECT_NEAR(t.p.CommandResults[1], expected, 1e-9) << seed << " " << s << " " << k;
        // What leaves the source in the result, less what comes back, is the flow.
        double out = 0;
        // Relies on the source being vertex 1 of the result, whatever its number s in the input.
        for (const Arc& a : Lines(*var)) out += (a.from == 1 ? a.value : 0) - (a.to == 1 ? a.value : 0);
        EXPECT_NEAR(out, expected, 1e-9) << seed;
      }
    }
    // All pairs of a cluster.
    t.p.nets.CurrentNetwork = &net;
    Network* var = &net;
    const std::vector<int> members{2, 5, 7};
    ASSERT_TRUE(ComputeMaximumFlow(t.p, var, 0, 0, unit, false, &members, 1));
    double total = 0, expected = 0;
    for (const Arc& a : Lines(*var)) total += a.value;
    // With edges alone the flow is the same both ways and each pair is computed once, giving 3
    // pairs for three members. Otherwise both directions count, giving 6. Comparing sums leaves
    // the order of the lines out of the check.
    const bool allEdges = edgeShare == 1.0;
    for (int x : members)
      for (int y : members)
        if (x != y && (!allEdges || x < y)) expected += ReferenceFlow(net, x, y, unit);
    EXPECT_NEAR(total, expected, 1e-9) << seed;
  }
}

// Capacities far beyond the program's "infinite" value go through in one augmentation each; before,
// every augmentation was capped at 1e15 and a capacity of 1e30 took 1e15 rounds.
TEST(MaximumFlow, HugeCapacitiesEndWithTheirWholeFlow) {
  struct Case {
    std::vector<L> lines;
    double flow;  // by hand: the smallest cut from 1 to 3
  };
  // Exact comparison works here because a double near 1e20 cannot resolve 7, nor one near 1e300
  // resolve 2: the sum is the same in whichever order the paths are added.
  const Case cases[] = {
      {{{1, 2, false, 1e30}, {2, 3, false, 1e30}}, 1e30},
      {{{1, 2, false, 1e300}, {2, 3, false, 1e300}, {1, 3, false, 2}}, 1e300},
      {{{1, 2, false, 1e30}, {2, 3, false, 7}, {1, 3, true, 1e20}}, 1e20 + 7},
  };
  for (const Case& c : cases) {
    for (bool pairs : {false, true}) {
      TestRun t;
      Network& net = MakeNetwork(t, 3, c.lines);
      Network* var = &net;
      const std::vector<int> members{1, 3};
      ASSERT_TRUE(ComputeMaximumFlow(t.p, var, 1, 3, false, false, pairs ? &members : nullptr, 1));
      if (!pairs) {
        EXPECT_EQ(t.p.CommandResults[1], c.flow);
        continue;
      }
      // The flow from 1 to 3 is the first line of the result.
      ASSERT_GE(var->LineCount(), 1u);
      // Members 1 and 3 become vertices 1 and 2 of the result. The line is an arc because each
      // network contains arcs, so the two directions are separate pairs.
      EXPECT_EQ(Lines(*var).front(), (Arc{1, 2, c.flow, false}));
    }
  }
}

// Three kinds of bad input: a sink beyond the 3 vertices, a source equal to the sink, and a
// cluster member 0, which is below the first vertex number. After the refusals var must still
// point at the input.
TEST(MaximumFlow, RefusesVerticesOutsideTheNetwork) {
  TestRun t;
  Network& net = MakeNetwork(t, 3, {{1, 2}});
  Network* var = &net;
  EXPECT_FALSE(ComputeMaximumFlow(t.p, var, 1, 4, true, false, nullptr, 0));
  EXPECT_FALSE(ComputeMaximumFlow(t.p, var, 2, 2, true, false, nullptr, 0));
  const std::vector<int> members{1, 0};
  EXPECT_FALSE(ComputeMaximumFlow(t.p, var, 0, 0, true, false, &members, 1));
  EXPECT_EQ(net.nasl, nullptr);
  EXPECT_EQ(var, &net);
}

}  // namespace
}  // namespace tulvo
