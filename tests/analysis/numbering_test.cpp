/*
 * Checks the orders and levels computed for the vertices of a network: depth and breadth first
 * numberings, RCM, topological order and the depth partition. The small cases compare whole
 * results, titles and log lines with values worked out by hand; the random ones check properties
 * or compare with a simple reference. A test builds its network in a TestRun and runs a routine on
 * it. The numberings and the depth partition leave their result as the current object of that run,
 * so it has to be read before the next command replaces it. SortTopologically fills a vector of
 * the caller instead, and that order is then the input of ComputeTopologicalLevels.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/components.h"
#include "analysis/numbering.h"
#include "analysis_testing.h"

namespace tulvo {
namespace {

using testing::L;
using testing::LogLines;
using testing::MakeNetwork;
using testing::RandomNetwork;
using testing::TestRun;
using testing::Values;

// Method 1 is depth first and 2 breadth first; connectivity 1 is strong and 2 weak, as the titles
// expected below show. Values leaves out entry 0, which belongs to no vertex.
std::vector<int> Numbering(TestRun& t, int method, int connectivity) {
  ComputeNumbering(t.p, method, connectivity);
  return Values(t.p.Partitions.CurrentPermutation->p);
}

TEST(Numbering, StrongDepthFirstFollowsArcsForward) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 3}, {3, 2}, {2, 1}});
  EXPECT_EQ(Numbering(t, 1, 1), (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(t.p.Partitions.CurrentPermutation->vsebina, "1. Strong depth first numbering of N1 (3)");
  EXPECT_EQ(LogLines(t), (std::vector<std::string>{"P 1 NUMB 1 [1 1] (3)"}));
}

TEST(Numbering, WeakBreadthFirstTakesLinesInTheOrderTheyWereAdded) {
  TestRun t;
  MakeNetwork(t, 4, {{4, 3, true}, {4, 1, true}, {4, 2, true}});
  // Vertex 4 is the one neighbour of 1. From 4 the lines lead to 3, 1 and 2 in the order added; 1
  // already has its number, so 3 and 2 follow.
  EXPECT_EQ(Numbering(t, 2, 2), (std::vector<int>{1, 4, 3, 2}));
  EXPECT_EQ(t.p.Partitions.CurrentPermutation->vsebina, "1. Weak breadth first numbering of N1 (4)");
  EXPECT_EQ(LogLines(t).back(), "P 1 NUMB 1 [2 2] (4)");
}

TEST(Numbering, AVertexReachedOnlyAgainstArcsIsALaterRootOfTheStrongNumberings) {
  TestRun t;
  MakeNetwork(t, 3, {{2, 1}, {1, 3}});
  // From 1 the arcs lead to 3 and no further. Vertex 2 has an arc into 1 but none coming in, so it
  // starts a search of its own and comes last.
  EXPECT_EQ(Numbering(t, 1, 1), (std::vector<int>{1, 3, 2}));
  // Weakly, 2 is a neighbour of 1 as well, and its line was added before the one to 3.
  EXPECT_EQ(Numbering(t, 1, 2), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Numbering(t, 2, 1), (std::vector<int>{1, 3, 2}));
  // Title numbers count the permutations of this run, and this is the third one made in it.
  EXPECT_EQ(t.p.Partitions.CurrentPermutation->vsebina, "3. Strong breadth first numbering of N1 (3)");
}

TEST(Numbering, DepthAndBreadthFirstDiffer) {
  // 1 - 2, 1 - 3, 2 - 4: depth first goes down to 4 before 3.
  TestRun t;
  MakeNetwork(t, 4, {{1, 2, true}, {1, 3, true}, {2, 4, true}});
  EXPECT_EQ(Numbering(t, 1, 2), (std::vector<int>{1, 2, 4, 3}));
  EXPECT_EQ(Numbering(t, 2, 2), (std::vector<int>{1, 2, 3, 4}));
}

// ---------------------------------------------------------------- RCM

std::vector<int> Rcm(TestRun& t, int start) {
  // Vertices count from 1, so a start of 0 names none of them; the random test below uses it to
  // number a whole network.
  ComputeRcmNumbering(t.p, start);
  return Values(t.p.Partitions.CurrentPermutation->p);
}

TEST(Rcm, NeighboursByAscendingDegreeTheLaterMetFirst) {
  {
    TestRun t;
    MakeNetwork(t, 3, {{1, 2, true}, {2, 3, true}});
    // Vertices 1 and 3 both have degree 1, so the rule for ties alone decides that 1 goes ahead of
    // 3.
    EXPECT_EQ(Rcm(t, 2), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(t.p.Partitions.CurrentPermutation->vsebina, "1. RCM numbering of N1 [2] (3)");
    EXPECT_EQ(LogLines(t), (std::vector<std::string>{"P 1 RCM 1 2 (3)"}));
  }
  {
    // At 1 the neighbours are met as 4, 2, 3 with degrees 2, 1, 3.
    TestRun t;
    MakeNetwork(t, 6, {{1, 2, true}, {1, 3, true}, {1, 4, true}, {3, 5, true}, {3, 6, true}, {4, 5, true}});
    // By degree the neighbours of 1 follow as 2, 4, 3. Then 4 is handled before 3, so its
    // neighbour 5 is numbered ahead of 6, which hangs on 3.
    EXPECT_EQ(Rcm(t, 1), (std::vector<int>{1, 2, 4, 3, 5, 6}));
  }
}

TEST(Rcm, EveryComponentIsNumberedInOneRun) {
  std::mt19937 gen(2);
  for (int round = 0; round < 20; ++round) {
    TestRun t;
    // The clock is set from the seeded generator too, so whatever the run takes from it varies
    // between rounds but comes back on a rerun.
    t.clock.ticks = gen();
    const Network& net = RandomNetwork(t, gen, 1 + int(gen() % 30), int(gen() % 25), 0.5);
    const int n = net.dimen;
    std::vector<int> order = Rcm(t, 0);
    std::vector<int> sorted(order);
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all;
    for (int v = 1; v <= n; ++v) all.push_back(v);
    // This must hold before the loop below, which uses the entries of order as indexes into comp.
    ASSERT_EQ(sorted, all);
    std::vector<int> comp;
    int largest = 0;
    FindComponents(t.p, comp, 2, 1, largest, false);
    std::vector<bool> closed(size_t(n) + 1, false);
    // A component is closed once the order moves on to another one, and meeting a closed component
    // again is the failure. With components 1 1 2 1 along the order, the third vertex closes 1 and
    // the fourth trips the check.
    for (int k = 0; k < n; ++k) {
      const int c = comp[size_t(order[size_t(k)])];
      if (k > 0 && c != comp[size_t(order[size_t(k) - 1])]) closed[size_t(comp[size_t(order[size_t(k) - 1])])] = true;
      ASSERT_FALSE(closed[size_t(c)]) << "a component is numbered in two runs";
    }
    EXPECT_EQ(t.p.Partitions.CurrentPermutation->vsebina, "1. RCM numbering of N1 [0] (" + std::to_string(n) + ")");
  }
}

// ---------------------------------------------------------------- topological order and depth

TEST(TopologicalOrder, TakesTheOutputLinesInTheirWalkOrder) {
  TestRun t;
  const Network& net = MakeNetwork(t, 3, {{1, 3}, {1, 2}});
  std::vector<int> order;
  EXPECT_TRUE(SortTopologically(net, order));
  EXPECT_EQ(Values(order), (std::vector<int>{1, 2, 3}));  // the newest line of 1 comes first
  const Network& other = MakeNetwork(t, 3, {{3, 1}, {3, 2}, {2, 1}});
  EXPECT_TRUE(SortTopologically(other, order));
  // Vertex 1 has arcs coming in from both 3 and 2, so it has to wait for 2 although its line from
  // 3 was added first.
  EXPECT_EQ(Values(order), (std::vector<int>{3, 2, 1}));
}

TEST(TopologicalOrder, EdgesAndLoopsMakeANetworkCyclic) {
  TestRun t;
  std::vector<int> order;
  // An edge can be walked both ways, so it is a cycle of two vertices by itself.
  EXPECT_FALSE(SortTopologically(MakeNetwork(t, 2, {{1, 2, true}}), order));
  EXPECT_FALSE(SortTopologically(MakeNetwork(t, 2, {{1, 2}, {2, 2}}), order));
  // After a failure the order holds the vertices placed so far and 0 in the remaining places. Here
  // the loop keeps 2 from being placed.
  EXPECT_EQ(Values(order), (std::vector<int>{1, 0}));
  EXPECT_FALSE(SortTopologically(MakeNetwork(t, 3, {{1, 2}, {2, 3}, {3, 2}}), order));
}

TEST(DepthPartition, LevelsCountTheVerticesOfTheLongestPathEndingThere) {
  TestRun t;
  MakeNetwork(t, 4, {{1, 2}, {2, 3}, {1, 3}});
  kazclu part = nullptr;
  EXPECT_EQ(ComputeDepthPartition(t.p, part), 3);
  EXPECT_EQ(part, t.p.Partitions.CurrentPartition);
  // The arc 1 -> 3 alone would put 3 on level 2, but the path 1 -> 2 -> 3 has three vertices.
  // Vertex 4 has no lines and stays on level 1.
  EXPECT_EQ(Values(part->p), (std::vector<int>{1, 2, 3, 1}));
  EXPECT_EQ(part->vsebina, "1. Depth partition of N1, depth=3 (4)");
  EXPECT_EQ(t.p.CommandResults[1], 3);
  EXPECT_EQ(LogLines(t), (std::vector<std::string>{"C 1 DEP 1 (4)"}));
}

TEST(DepthPartition, NothingForACyclicNetwork) {
  TestRun t;
  MakeNetwork(t, 2, {{1, 2}, {2, 1}});
  kazclu part = nullptr;
  // A depth of 0 can stand for failure because a vertex without incoming arcs already has level 1.
  EXPECT_EQ(ComputeDepthPartition(t.p, part), 0);
  EXPECT_EQ(t.p.Partitions.PartitionList, nullptr);
  EXPECT_EQ(t.Log(), "");
}

TEST(DepthPartition, AgreesWithLongestPathsOnRandomAcyclicNetworks) {
  std::mt19937 gen(9);
  for (int round = 0; round < 40; ++round) {
    TestRun t;
    const int n = 1 + int(gen() % 20);
    std::vector<L> lines;
    for (int k = int(gen() % (3 * n)); k > 0; --k) {
      int a = 1 + int(gen() % n), b = 1 + int(gen() % n);
      if (a != b) lines.push_back({std::min(a, b), std::max(a, b)});  // arcs from smaller to larger
    }
    const Network& net = MakeNetwork(t, n, lines);
    std::vector<int> order, levels;
    ASSERT_TRUE(SortTopologically(net, order));
    // The inverse of order: place[v] is the position of vertex v, so the check on the arcs can
    // compare the positions of their two ends.
    std::vector<int> place(size_t(n) + 1);
    for (int k = 1; k <= n; ++k) place[size_t(order[size_t(k)])] = k;
    std::vector<int> want(size_t(n) + 1, 1);
    for (int v = 1; v <= n; ++v)  // in increasing order every arc's tail is final before its head
      for (const L& l : lines)
        if (l.b == v) want[size_t(v)] = std::max(want[size_t(v)], want[size_t(l.a)] + 1);
    for (const L& l : lines) ASSERT_LT(place[size_t(l.a)], place[size_t(l.b)]);
    ASSERT_EQ(ComputeTopologicalLevels(net, order, levels), *std::max_element(want.begin() + 1, want.end()));
    ASSERT_EQ(Values(levels), Values(want));
  }
}

}  // namespace
}  // namespace tulvo
