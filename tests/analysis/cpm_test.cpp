// The critical path method: the project of four activities worked by hand, forgotten values, two sinks,
// cyclic networks, and random acyclic networks against longest paths computed by brute force.
#include <gtest/gtest.h>

#include <functional>

#include "analysis/cpm.h"
#include "analysis_testing.h"
#include "model/partition.h"
#include "model/vector.h"

namespace tulvo {
namespace {

using testing::L;
using testing::LogLines;
using testing::MakeNetwork;
using testing::TestRun;
using testing::Values;

// Gathers the line values in the order ForEachLine visits them, and the expected vectors depend on
// that order. In the first test it is the order in which the lines were given: the total delays
// read 0, 0, 3, 3 for 1-2, 2-4, 1-3, 3-4, while an order by tail vertex would give 0, 3, 0, 3.
std::vector<double> LineValues(const Network& net) {
  std::vector<double> out;
  ForEachLine(net, [&](LineRef, const Line& l) { out.push_back(l.val); });
  return out;
}

// Element 0 is dropped because vertices are numbered from 1.
std::vector<double> Reals(const vec& v) { return std::vector<double>(v.p.begin() + 1, v.p.end()); }

TEST(CriticalPath, TheProjectOfFourActivities) {
  TestRun t;
  Network& net = MakeNetwork(t, 4, {{1, 2, false, 3}, {2, 4, false, 2}, {1, 3, false, 1}, {3, 4, false, 1}});
  std::vector<double> E, Lt;
  double T = 0;
  ASSERT_TRUE(ComputeEventTimes(net, true, E, Lt, T));
  // State 4 must wait for the longer of its two routes: max(3 + 2, 1 + 1) = 5, which is also the
  // project length T.
  EXPECT_EQ(std::vector<double>(E.begin() + 1, E.end()), (std::vector<double>{0, 3, 1, 5}));
  EXPECT_EQ(T, 5);
  // Worked backwards from T: state 3 may wait until 5 - 1 = 4 and state 2 until 5 - 2 = 3, so
  // state 1 gets min(3 - 3, 4 - 1) = 0. States 1, 2 and 4 have equal earliest and latest times and
  // so are critical.
  EXPECT_EQ(std::vector<double>(Lt.begin() + 1, Lt.end()), (std::vector<double>{0, 3, 4, 5}));

  // The call moves var from the input to the new critical-path network, so the input has to stay
  // reachable through net.
  Network* var = &net;
  ASSERT_TRUE(ComputeCriticalPath(t.p, var, true, false));
  // Objects in order: the copies C1 (total delays) and C2 (free delays), the critical-path network.
  Network* c1 = net.nasl;
  ASSERT_NE(c1, nullptr);
  Network* c2 = c1->nasl;
  ASSERT_NE(c2, nullptr);
  ASSERT_EQ(c2->nasl, var);
  // Free delay is the earliest time of the head less the earliest time of the tail less the
  // length. Activity 3-4 gets 5 - 1 - 1 = 3, and activity 1-3 gets 1 - 0 - 1 = 0.
  EXPECT_EQ(LineValues(*c2), (std::vector<double>{0, 0, 0, 3}));
  // Total delay takes the latest time of the head instead, so activity 1-3 now has 4 - 0 - 1 = 3.
  EXPECT_EQ(LineValues(*c1), (std::vector<double>{0, 0, 3, 3}));
  EXPECT_EQ(c1->vsebina, "2. Total delay times of activities in N1 (4)");
  EXPECT_EQ(c2->vsebina, "3. Free delay times of activities in N1 (4)");
  EXPECT_EQ(var->dimen, 3);
  EXPECT_EQ(LineValues(*var), (std::vector<double>{3, 2}));
  EXPECT_EQ(var->vsebina, "4. Critical Path (lengths) in N1 (3)");
  EXPECT_EQ(t.p.nets.CurrentNetwork, var);
  // The extracted network points to the same vertex descriptions as its source rather than to
  // copies. Vertex 3 is left out, so old vertex 4 becomes number 3.
  EXPECT_EQ(var->vd[1].get(), net.vd[1].get());
  EXPECT_EQ(var->vd[3].get(), net.vd[4].get());
  EXPECT_EQ(t.p.CommandResults[1], 5);
  const clu1& P = *t.p.Partitions.PartitionList;
  EXPECT_EQ(Values(P.p), (std::vector<int>{1, 1, 0, 1}));
  EXPECT_EQ(P.vsebina, "1. Vertices on Critical Path in N1 (4)");
  const vec& e = *t.p.Vectors.VectorList;
  EXPECT_EQ(Reals(e), (std::vector<double>{0, 3, 1, 5}));
  EXPECT_EQ(e.vsebina, "1. The earliest possible times (lengths) of coming into states in N1 (4)");
  ASSERT_EQ(e.nasl, t.p.Vectors.CurrentVector);
  EXPECT_EQ(Reals(*e.nasl), (std::vector<double>{0, 3, 4, 5}));
  EXPECT_EQ(e.nasl->vsebina, "2. The latest feasible times (lengths) of coming into states in N1 (4)");
  EXPECT_EQ(LogLines(t).back(), "N 4 CPM 1 L D (3)");
}

TEST(CriticalPath, ForgottenValuesMakeEveryActivityOneLong) {
  TestRun t;
  // With lengths 1, 1, 1 and 0 the route 1-2-4 takes 2 and the route 1-3-4 takes 1. The second
  // route therefore has slack, and state 3 may be reached as late as 2 - 0 = 2.
  Network& net = MakeNetwork(t, 4, {{1, 2, false, 3}, {2, 4, false, 2}, {1, 3, false, 1}, {3, 4, false, 0}});
  std::vector<double> E, Lt;
  double T = 0;
  ASSERT_TRUE(ComputeEventTimes(net, false, E, Lt, T));
  EXPECT_EQ(T, 2);  // the value 0 gives length 0 also with values forgotten
  Network* var = &net;
  ASSERT_TRUE(ComputeCriticalPath(t.p, var, false, false));
  EXPECT_EQ(var->LineCount(), 2u);
  // With values forgotten the times are whole numbers and are stored as partitions, not vectors.
  // The latest times are made last, as number 3, and so are current.
  const clu1& latest = *t.p.Partitions.CurrentPartition;
  EXPECT_EQ(Values(latest.p), (std::vector<int>{0, 1, 2, 2}));
  EXPECT_EQ(latest.vsebina, "3. The latest feasible times (1) of coming into states in N1 (4)");
  EXPECT_EQ(LogLines(t).back(), "N 4 CPM 1 1 D (3)");

  TestRun u;
  // Here activity 3-4 has a nonzero value and counts 1, so both routes are 2 long and nothing has
  // slack.
  Network& all = MakeNetwork(u, 4, {{1, 2, false, 3}, {2, 4, false, 2}, {1, 3, false, 1}, {3, 4, false, 1}});
  var = &all;
  ASSERT_TRUE(ComputeCriticalPath(u.p, var, false, true));
  EXPECT_EQ(var->LineCount(), 4u);  // every activity is critical
  EXPECT_EQ(all.nasl, var);         // no copies, no times
  EXPECT_EQ(u.p.Vectors.VectorList, nullptr);
  // The log tells the variants apart: L or 1 for line values used or forgotten, D or S for a run
  // with or without the delay networks and times. The result is network 2 here because no copies
  // were numbered before it.
  EXPECT_EQ(LogLines(u).back(), "N 2 CPM 1 1 S (4)");
}

TEST(CriticalPath, TwoSinksAndCycles) {
  TestRun t;
  Network& net = MakeNetwork(t, 3, {{1, 2, false, 4}, {1, 3, false, 1}});
  std::vector<double> E, Lt;
  double T = 0;
  ASSERT_TRUE(ComputeEventTimes(net, true, E, Lt, T));
  EXPECT_EQ(T, 4);
  // A sink that could be reached early still has until the end of the whole project: state 3 has
  // earliest time 1 but latest time 4.
  EXPECT_EQ(Lt[3], 4);
  // Three ways to have a cycle: two opposite arcs, one edge, which can be passed both ways, and a
  // loop.
  for (const std::vector<L>& lines : {std::vector<L>{{1, 2}, {2, 1}}, std::vector<L>{{1, 2, true}},
                                      std::vector<L>{{1, 1}}}) {
    TestRun c;
    Network& cyc = MakeNetwork(c, 2, lines);
    Network* var = &cyc;
    EXPECT_FALSE(ComputeCriticalPath(c.p, var, true, false));
    // A refusal leaves no trace: neither a delay network nor a partition is added.
    EXPECT_EQ(cyc.nasl, nullptr);
    EXPECT_EQ(c.p.Partitions.PartitionList, nullptr);
  }
}

TEST(CriticalPath, RandomAcyclicNetworksAgreeWithLongestPaths) {
  for (int seed = 1; seed <= 40; ++seed) {
    std::mt19937 gen(seed);
    TestRun t;
    const int n = 9;
    std::vector<L> lines;
    for (int k = 0; k < 16; ++k) {
      int a = 1 + int(gen() % n), b = 1 + int(gen() % n);
      if (a == b) continue;
      // Turning each arc from the lower to the higher number makes a cycle impossible. Parallel
      // arcs and values of 0 can still occur.
      if (a > b) std::swap(a, b);
      lines.push_back({a, b, false, double(gen() % 4)});
    }
    Network& net = MakeNetwork(t, n, lines);
    std::vector<double> E, Lt;
    double T = 0;
    ASSERT_TRUE(ComputeEventTimes(net, true, E, Lt, T));
    // Longest paths into and out of every vertex by brute force over the increasing order.
    std::function<double(int)> into = [&](int v) {
      double best = 0;
      // The recursion ends because l.a is smaller than v. The values are whole numbers from 0 to
      // 3, so the sums are exact in double and may be compared with EXPECT_EQ.
      for (const L& l : lines)
        if (l.b == v) best = std::max(best, into(l.a) + l.value);
      return best;
    };
    std::function<double(int)> outOf = [&](int v) {
      double best = 0;
      for (const L& l : lines)
        if (l.a == v) best = std::max(best, outOf(l.b) + l.value);
      return best;
    };
    double project = 0;
    for (int v = 1; v <= n; ++v) project = std::max(project, into(v));
    EXPECT_EQ(T, project) << seed;
    for (int v = 1; v <= n; ++v) {
      EXPECT_EQ(E[size_t(v)], into(v)) << seed << " " << v;
      // A vertex with no line leaving it has outOf 0 and must get the project length itself, even
      // when it is isolated.
      EXPECT_EQ(Lt[size_t(v)], project - outOf(v)) << seed << " " << v;
    }
  }
}

}  // namespace
}  // namespace tulvo
