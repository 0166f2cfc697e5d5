// Islands: the examples, and on small random networks a brute-force enumeration of every connected set
// of vertices whose inner lines (vertices) beat their boundary, of which the largest within the size
// bounds are the islands.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "analysis/islands.h"
#include "analysis_testing.h"
#include "model/text.h"
#include "model/vector.h"

namespace tulvo {
namespace {

using testing::L;
using testing::LogLines;
using testing::MakeNetwork;
using testing::TestRun;
using testing::Values;

// Vertices are numbered from 1, so slot 0 of p is skipped: a run on 3 vertices gives 3 heights. A
// current vector must exist, and the heights are those of whichever vector was made current last,
// so call this straight after the computation under test.
std::vector<double> Heights(TestRun& t) {
  const vec& v = *t.p.Vectors.CurrentVector;
  return std::vector<double>(v.p.begin() + 1, v.p.end());
}

TEST(LineIslands, PathOfTwoValues) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 2, true, 5}, {2, 3, true, 3}});
  ComputeLineIslands(t.p, 2, 2, false, 2);
  EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(Heights(t), (std::vector<double>{5, 5, 0}));
  EXPECT_EQ(t.p.CommandResults[1], 1);
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "1. Islands [Line Weights] in N1 [2,2] (3, Islands=1)");
  EXPECT_EQ(t.p.Vectors.CurrentVector->vsebina, "1. Height of Islands [Line Weights] in N1 [2,2] (3, Islands=1)");
  EXPECT_EQ(LogLines(t).back(), "C 1 ISLANDSLW2 1 [2,2,2] (3)");
}

TEST(LineIslands, TriangleOfEqualValues) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 2, true, 4}, {2, 3, true, 4}, {3, 1, true, 4}});
  ComputeLineIslands(t.p, 2, 3, false, 2);
  EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(Heights(t), (std::vector<double>{4, 4, 4}));
  // With at most 2 vertices, a pair has an inner line of 4 and boundary lines of 4. The inner line
  // must be strictly larger, so equal values leave no island at all.
  ComputeLineIslands(t.p, 2, 2, false, 2);
  EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(t.p.CommandResults[1], 0);
}

TEST(LineIslands, SimpleVariantSplitsTwoPeaks) {
  TestRun t;
  MakeNetwork(t, 4, {{1, 2, true, 9}, {3, 4, true, 9}, {2, 3, true, 1}});
  // All four vertices are within the maximum size 4 and have no boundary, so the whole path forms
  // one island that swallows both pairs of value 9.
  ComputeLineIslands(t.p, 2, 4, false, 2);
  EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{1, 1, 1, 1}));
  // The simple variant does not merge the two peaks over the line of value 1, so {1, 2} and {3, 4}
  // stay apart. The set comparison leaves open which of them is class 1.
  ComputeLineIslands(t.p, 2, 4, true, 2);
  const std::vector<int> c = Values(t.p.Partitions.CurrentPartition->p);
  EXPECT_EQ(std::set<int>({c[0], c[2]}), (std::set<int>{1, 2}));
  EXPECT_EQ(c[0], c[1]);
  EXPECT_EQ(c[2], c[3]);
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "2. Islands [Line Weights /Simple] in N1 [2,4] (4, Islands=2)");
  EXPECT_EQ(LogLines(t).back(), "C 2 ISLANDSLW1 1 [2,4,2] (4)");
}

TEST(LineIslands, GeneratedNetworkKeepsTheIslandLines) {
  TestRun t;
  // Island {1, 2, 3} of height 5 (lines 5, 7 and a lighter inner line 2); {4, 5} of height 6; 3-4 joins them.
  Network& net = MakeNetwork(t, 6, {{1, 2, true, 5}, {2, 3, true, 7}, {1, 3, true, 2}, {3, 4, true, 1},
                                    {4, 5, true, 6}, {5, 6, false, 0.5}});
  net.vsebina = "1. six (6)";
  ComputeLineIslands(t.p, 2, 3, false, 1);
  Network& copy = *t.p.nets.CurrentNetwork;
  ASSERT_NE(&copy, &net);
  EXPECT_EQ(net.LineCount(), 6u);
  EXPECT_EQ(copy.LineCount(), 3u);  // 1-2, 2-3 and 4-5; 1-3 lies below its island's height
  // Both networks point to the same vertex object, so only the lines differ between them.
  EXPECT_EQ(copy.vd[1].get(), net.vd[1].get());
  EXPECT_EQ(copy.vsebina, "2. Islands [Line Weights] in N1 [2,3] (6, Islands=2)");
  ForEachLine(copy, [&](LineRef, const Line& L) { EXPECT_NE(L.val, 2); });

  ComputeLineIslands(t.p, 2, 3, false, 0);  // the current network itself
  EXPECT_EQ(t.p.nets.CurrentNetwork, &copy);
  // The first run left just the lines that hold the islands together, so repeating it in place
  // finds the same two islands and removes nothing.
  EXPECT_EQ(copy.LineCount(), 3u);
  EXPECT_EQ(LogLines(t).back(), "C 2 ISLANDSLW2 2 [2,3,0] (6)");
}

// A minimum size of 1 does not turn single vertices into line islands: without lines every class
// and height stays 0.
TEST(LineIslands, NetworkWithoutLinesGivesZeros) {
  TestRun t;
  MakeNetwork(t, 3, {});
  ComputeLineIslands(t.p, 1, 3, false, 2);
  EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(Heights(t), (std::vector<double>{0, 0, 0}));
}

TEST(VertexIslands, PathOfThreeWeights) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 2, true}, {2, 3, true}});
  kazvec w = NewVector(t.p, t.p.Vectors.VectorList, t.p.Vectors.CurrentVector, 3);
  // Slot 0 is padding. Vertices 1 and 3 with weight 3 each stand above their neighbour 2 with
  // weight 1, so with sizes 1 to 2 they are two islands. {1, 2} fails because its smallest weight
  // 1 does not beat the outside neighbour's 3.
  w->p = {0, 3, 1, 3};
  ASSERT_TRUE(ComputeVertexIslands(t.p, 1, 2, false));
  const std::vector<int> c = Values(t.p.Partitions.CurrentPartition->p);
  EXPECT_EQ(c[1], 0);
  EXPECT_EQ(std::set<int>({c[0], c[2]}), (std::set<int>{1, 2}));
  EXPECT_EQ(t.p.CommandResults[1], 2);
  ASSERT_TRUE(ComputeVertexIslands(t.p, 2, 3, false));
  EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina,
            "2. Islands [Vertex Weights] in N1 according to V1 [2,3] (3, Islands=1)");
  EXPECT_EQ(LogLines(t).back(), "C 2 ISLANDSVW2 1 1 [2,3] (3)");
  // The whole path holds two separate peaks, so it is not a simple island, and each peak alone has
  // size 1, below the minimum 2. Nothing remains, yet a partition of zeros is still stored and
  // logged as number 3.
  ASSERT_TRUE(ComputeVertexIslands(t.p, 2, 3, true));
  EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(LogLines(t).back(), "C 3 ISLANDSVW1 1 1 [2,3] (3)");
}

TEST(VertexIslands, AVectorOfAnotherSizeIsRefused) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 2, true}});
  NewVector(t.p, t.p.Vectors.VectorList, t.p.Vectors.CurrentVector, 2);
  EXPECT_FALSE(ComputeVertexIslands(t.p, 1, 3, false));
  EXPECT_EQ(t.dialogs.shown.back().text, "Network and Vector of equal size needed!");
  // The refusal has to come before any partition is created, so the list is still empty.
  EXPECT_EQ(t.p.Partitions.PartitionList, nullptr);
}

TEST(LineIslands, LinesAreSortedAsTheProgramsHeapSortLeavesThem) {
  std::mt19937 gen(4109);
  for (int round = 0; round < 20; ++round) {
    TestRun t;
    const int n = 2 + int(gen() % 30), m = int(gen() % 200);
    std::vector<L> lines;
    // Up to 199 lines share the four values 0 to 3, which gives plenty of ties. Values alone would
    // not reveal a different order among equal lines, so the ends are compared position by
    // position as well.
    for (int k = 0; k < m; ++k) lines.push_back({1 + int(gen() % n), 1 + int(gen() % n), false, double(gen() % 4)});
    const Network& net = MakeNetwork(t, n, lines);
    std::vector<LineRef> order;
    int count = 0;
    CollectLinesByValue(net, 2, count, order);
    std::vector<ValuedEnds> sorted;
    SortLinesForIslands(net, sorted);
    // Both sequences are read from position 1, hence the extra element. The check is an assertion
    // because the loop below indexes up to count.
    ASSERT_EQ(sorted.size(), size_t(count) + 1);
    for (int q = 1; q <= count; ++q) {
      const Line& L = net.line(order[size_t(q)]);
      EXPECT_EQ(sorted[size_t(q)].val, L.val);
      EXPECT_EQ(std::make_pair(sorted[size_t(q)].i, sorted[size_t(q)].j), std::make_pair(L.i, L.j)) << q;
    }
  }
}

// ---------------------------------------------------------------- brute force

using Set = std::vector<int>;  // sorted vertex numbers

// Grows the reached set from the first vertex, ignoring line direction, so s must not be empty.
// With byLines only lines strictly above the given value count. Sweeps repeat until one adds
// nothing: from vertex 1 with lines listed as 2-3, 1-2, the first sweep adds 2 and the second adds
// 3.
bool Connected(const Set& s, const std::vector<L>& lines, double above, bool byLines) {
  std::set<int> in(s.begin(), s.end()), reached = {s[0]};
  for (bool grew = true; grew;) {
    grew = false;
    for (const L& l : lines) {
      if (!in.count(l.a) || !in.count(l.b) || (byLines && !(l.value > above))) continue;
      // Exactly one end is reached, so inserting both adds the missing one. A loop never passes
      // this test, which keeps the sweeps finite.
      if (reached.count(l.a) != reached.count(l.b)) {
        reached.insert(l.a);
        reached.insert(l.b);
        grew = true;
      }
    }
  }
  return reached.size() == s.size();
}

// Every island by line values (size 2 or more) with its height, or by vertex weights (size 1 or more).
std::map<Set, double> AllIslands(int n, const std::vector<L>& lines, const std::vector<double>& weight,
                                 bool byLines) {
  std::map<Set, double> islands;
  // Bit v - 1 stands for vertex v. Starting at 1 leaves out the empty set, which Connected could
  // not handle. The work doubles with each vertex; the tests stay at 9 vertices or fewer, so at
  // most 511 sets.
  for (uint32_t mask = 1; mask < (1u << n); ++mask) {
    Set s;
    // Vertices are added in rising order, which keeps each Set sorted as std::includes in Expected
    // requires.
    for (int v = 1; v <= n; ++v)
      if (mask & (1u << (v - 1))) s.push_back(v);
    auto in = [&](int v) { return (mask & (1u << (v - 1))) != 0; };
    if (byLines) {
      if (s.size() < 2) continue;
      // A set without boundary lines keeps minus infinity here, so lines of any finite value may
      // then join it.
      double boundary = -std::numeric_limits<double>::infinity();
      for (const L& l : lines)
        if (in(l.a) != in(l.b)) boundary = std::max(boundary, l.value);
      if (!Connected(s, lines, boundary, true)) continue;
      // The height: the largest value at which the set is still joined by its lines of at least it.
      double height = -std::numeric_limits<double>::infinity();
      for (const L& l : lines)
        if (in(l.a) && in(l.b) && l.value > height && Connected(s, lines, std::nextafter(l.value, -1e300), true))
          height = l.value;
      islands[s] = height;
    } else {
      if (!Connected(s, lines, 0, false)) continue;
      double inner = std::numeric_limits<double>::infinity(), outer = -std::numeric_limits<double>::infinity();
      for (int v : s) inner = std::min(inner, weight[size_t(v)]);
      // For each line crossing the boundary the weight of its outer end counts. Without such a
      // line outer stays at minus infinity, so a whole component is an island whatever its
      // weights.
      for (const L& l : lines)
        if (in(l.a) != in(l.b)) outer = std::max(outer, weight[size_t(in(l.a) ? l.b : l.a)]);
      // The stored 0 matches what Found returns when it gets no heights; the vertex test compares
      // only the sets.
      if (inner > outer) islands[s] = 0;
    }
  }
  return islands;
}

// The largest islands within the bounds: those that no other island within the bounds contains.
std::vector<std::pair<Set, double>> Expected(const std::map<Set, double>& all, int minSize, int maxSize) {
  std::vector<std::pair<Set, double>> within, out;
  for (const auto& [s, h] : all)
    if (int(s.size()) >= minSize && int(s.size()) <= maxSize) within.push_back({s, h});
  for (const auto& a : within) {
    bool inside = false;
    // Only sets already within the bounds may displace another, so an island too large to be
    // reported does not hide a smaller one. On the path with values 5 and 3, {1, 2} is dropped for
    // sizes 2 to 3 but kept for 2 to 2.
    for (const auto& b : within)
      if (b.first.size() > a.first.size() && std::includes(b.first.begin(), b.first.end(), a.first.begin(), a.first.end()))
        inside = true;
    if (!inside) out.push_back(a);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The classes of a partition as sets with the height of their first vertex.
std::vector<std::pair<Set, double>> Found(const std::vector<int>& classes, const std::vector<double>* heights) {
  std::map<int, Set> sets;
  for (size_t v = 1; v < classes.size(); ++v)
    if (classes[v] != 0) sets[classes[v]].push_back(int(v));
  std::vector<std::pair<Set, double>> out;
  for (const auto& [c, s] : sets) out.push_back({s, heights ? (*heights)[size_t(s[0])] : 0.0});
  // Class numbers carry no order that the enumeration shares, so both sides are sorted by their
  // vertex sets before they are compared.
  std::sort(out.begin(), out.end());
  return out;
}

TEST(LineIslands, EqualABruteForceEnumeration) {
  std::mt19937 gen(109);
  for (int round = 0; round < 80; ++round) {
    TestRun t;
    const int n = 2 + int(gen() % 8);
    std::vector<L> lines;
    const int m = 1 + int(gen() % (2 * n));
    // The ends are drawn independently, so loops and repeated lines occur, and values from 0 to 4
    // make ties frequent. The fixed seed and the left-to-right evaluation of the braces keep each
    // round reproducible.
    for (int k = 0; k < m; ++k)
      lines.push_back({1 + int(gen() % n), 1 + int(gen() % n), gen() % 2 == 0, double(gen() % 5)});
    MakeNetwork(t, n, lines);
    const int minSize = 1 + int(gen() % 3), maxSize = minSize + int(gen() % n);
    ComputeLineIslands(t.p, minSize, maxSize, false, 2);
    const std::vector<double> heights = t.p.Vectors.CurrentVector->p;
    const auto found = Found(t.p.Partitions.CurrentPartition->p, &heights);
    EXPECT_EQ(found, Expected(AllIslands(n, lines, {}, true), minSize, maxSize)) << "round " << round;
    EXPECT_EQ(t.p.CommandResults[1], double(found.size()));
  }
}

TEST(VertexIslands, EqualABruteForceEnumeration) {
  std::mt19937 gen(1109);
  for (int round = 0; round < 80; ++round) {
    TestRun t;
    const int n = 1 + int(gen() % 9);
    std::vector<L> lines;
    // m can be 0, which leaves every vertex as a component of its own and therefore a vertex
    // island of size 1.
    const int m = int(gen() % (2 * n));
    for (int k = 0; k < m; ++k) lines.push_back({1 + int(gen() % n), 1 + int(gen() % n), gen() % 2 == 0});
    MakeNetwork(t, n, lines);
    kazvec w = NewVector(t.p, t.p.Vectors.VectorList, t.p.Vectors.CurrentVector, n);
    for (int v = 1; v <= n; ++v) w->p[size_t(v)] = double(gen() % 4);
    const std::vector<double> weight = w->p;
    const int minSize = 1 + int(gen() % 2), maxSize = minSize + int(gen() % n);
    ASSERT_TRUE(ComputeVertexIslands(t.p, minSize, maxSize, false));
    const auto found = Found(t.p.Partitions.CurrentPartition->p, nullptr);
    EXPECT_EQ(found, Expected(AllIslands(n, lines, weight, false), minSize, maxSize)) << "round " << round;
  }
}

}  // namespace
}  // namespace tulvo
