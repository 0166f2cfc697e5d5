// Paths between two vertices: one shortest path, all shortest paths and walks of limited length, and
// the marking of vertices on paths; checked on small cases by hand and on random networks against
// distances from a Floyd-Warshall reference.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "analysis/paths.h"
#include "analysis_testing.h"
#include "model/partition.h"
#include "model/report.h"
#include "model/state.h"

namespace tulvo {
namespace {

using testing::L;
using testing::LogLines;
using testing::MakeNetwork;
using testing::RandomNetwork;
using testing::ReportLines;
using testing::TestRun;
using testing::Values;

// Values are compared exactly, which is fine for the small whole numbers in the expected lists.
struct PathsArc {
  int from, to;
  double value;
  bool edge;
  bool operator==(const PathsArc&) const = default;
};

// The lines of a network in the order of its list of all lines: ends as written (arcs from their
// tail), value, edge flag.
std::vector<PathsArc> PathsLines(const Network& net) {
  std::vector<PathsArc> out;
  ForEachLine(net, [&](LineRef, const Line& l) {
    int t = l.i, h = l.j;
    // The stored ends i and j of an arc need not run from tail to head, so they are put in order
    // here; the ends of an edge stay as they are stored.
    if (!l.edge) GetArcEnds(l, t, h);
    out.push_back({t, h, l.val, l.edge});
  });
  return out;
}

// For every result vertex, the source vertex whose record it shares.
std::vector<int> PathsSourceVertices(const Network& result, const Network& source) {
  // A result network shares the vertex records of its source, so equal pointers identify a vertex
  // even though the result numbers its vertices anew. A vertex with no match adds nothing, which
  // is why the random test also compares the size with dimen.
  std::vector<int> out;
  for (int k = 1; k <= result.dimen; ++k)
    for (int v = 1; v <= source.dimen; ++v)
      if (result.vd[size_t(k)].get() == source.vd[size_t(v)].get()) out.push_back(v);
  return out;
}

// Stands for "no path". Adding a length to infinity gives infinity again, so the sums below need
// no special case.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Distances along out lines (arcs from their tail, edges both ways).
std::vector<std::vector<double>> PathsFloyd(const Network& net, bool useValues) {
  const int n = net.dimen;
  std::vector<std::vector<double>> d(size_t(n) + 1, std::vector<double>(size_t(n) + 1, kInf));
  for (int v = 1; v <= n; ++v) d[size_t(v)][size_t(v)] = 0;
  ForEachLine(net, [&](LineRef, const Line& l) {
    const double len = useValues ? l.val : 1;
    int t, h;
    GetArcEnds(l, t, h);
    // Taking the minimum keeps the shortest of several parallel lines, and a loop cannot raise the
    // 0 on the diagonal.
    d[size_t(t)][size_t(h)] = std::min(d[size_t(t)][size_t(h)], len);
    if (l.edge) d[size_t(h)][size_t(t)] = std::min(d[size_t(h)][size_t(t)], len);
  });
  // The intermediate vertex k has to be the outermost loop: after round k the table holds the
  // shortest distances that pass through vertices 1..k only, and the next round builds on that.
  for (int k = 1; k <= n; ++k)
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j)
        d[size_t(i)][size_t(j)] = std::min(d[size_t(i)][size_t(j)], d[size_t(i)][size_t(k)] + d[size_t(k)][size_t(j)]);
  return d;
}

TEST(Paths, ArcThenEdgeIsAPathOneWayOnly) {
  TestRun t;
  Network& net = MakeNetwork(t, 3, {{1, 2}, {2, 3, true}});
  Network* var = &net;
  // The edge leads from 3 to 2, but the arc 1 -> 2 cannot be walked back to 1.
  EXPECT_FALSE(FindShortestPath(t.p, var, 3, 1, false, false));
  EXPECT_EQ(ReportLines(t).back(), "Cannot reach 1 from 3");
  // -999999999 is the result value for "no path", distinct from any distance.
  EXPECT_EQ(t.p.CommandResults[1], -999999999);
  // On failure the caller's pointer still names the source network, and no network has been added
  // after it. On success it is moved to the result.
  EXPECT_EQ(var, &net);
  EXPECT_EQ(net.nasl, nullptr);

  ASSERT_TRUE(FindShortestPath(t.p, var, 1, 3, false, false));
  EXPECT_EQ(ReportLines(t).back(), "  Distance is: 2.0000");
  EXPECT_EQ(t.p.CommandResults[1], 2);
  ASSERT_NE(var, &net);
  EXPECT_EQ(var->dimen, 3);
  EXPECT_EQ(PathsLines(*var), (std::vector<PathsArc>{{1, 2, 1, false}, {2, 3, 1, true}}));
  EXPECT_EQ(PathsSourceVertices(*var, net), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(var->vsebina, "2. Shortest Path (lines) in N1 from 1 to 3 (3)");
  EXPECT_EQ(LogLines(t).back(), "N 2 SHP1N 1 [1,3] (3)");
}

TEST(Paths, OneShortestKeepsTheFirstLineAllShortestKeepBoth) {
  // Two paths 1 -> 3 -> 4 and 1 -> 2 -> 4 of equal length; the lines of 1 are walked newest first.
  TestRun t;
  Network& net = MakeNetwork(t, 4, {{1, 3}, {3, 4}, {2, 4}, {1, 2}});
  Network* var = &net;
  ASSERT_TRUE(FindShortestPath(t.p, var, 1, 4, false, false));
  // The newest line of 1 leads to 2, so 4 is first reached through 2. The route through 3 is
  // equally long and does not replace it.
  EXPECT_EQ(PathsSourceVertices(*var, net), (std::vector<int>{1, 2, 4}));
  // The previous call moved var to its result, so var and the current network are both set back to
  // the source before the next search.
  var = &net;
  t.p.nets.CurrentNetwork = &net;
  ASSERT_TRUE(FindAllShortestPaths(t.p, var, 1, 4, false, true, 0));
  EXPECT_EQ(PathsSourceVertices(*var, net), (std::vector<int>{1, 2, 3, 4}));
  // The lines come out in the order they have in the source, not in the order of a walk.
  EXPECT_EQ(PathsLines(*var),
            (std::vector<PathsArc>{{1, 3, 1, false}, {3, 4, 1, false}, {2, 4, 1, false}, {1, 2, 1, false}}));
  EXPECT_EQ(var->vsebina, "3. All shortest Paths (lines) in N1 from 1 to 4 (4)");
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "1. All shortest Paths (lines) in N1 from 1 to 4 (4)");
  EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{1, 1, 1, 1}));
  // The 1 in SHPA1C stands for counting lines and the C for making a partition too. The bracket
  // ends with the distance found, although the maximum passed in was 0.
  EXPECT_EQ(LogLines(t).back(), "N 3 SHPA1C 1 [1,4,2.0000] (4)");
}

TEST(Paths, LineValuesPreferTheLighterDetour) {
  TestRun t;
  Network& net = MakeNetwork(t, 3, {{1, 3, false, 5}, {1, 2, false, 1}, {2, 3, false, 1}});
  Network* var = &net;
  ASSERT_TRUE(FindShortestPath(t.p, var, 1, 3, true, true));
  // The detour through 2 costs 1 + 1 = 2 against 5 for the direct arc. Counted in lines, further
  // down, the direct arc wins with 1 against 2.
  EXPECT_EQ(ReportLines(t).back(), "  Distance is: 2.0000");
  EXPECT_EQ(PathsSourceVertices(*var, net), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(var->vsebina, "2. Shortest Path (lengths)in N1 from 1 to 3 (3)");
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "1. Shortest Path (lengths)in N1 from 1 to 3 (3)");
  EXPECT_EQ(LogLines(t).back(), "N 2 SHPLC 1 [1,3] (3)");
  var = &net;
  ASSERT_TRUE(FindShortestPath(t.p, var, 1, 3, false, false));
  EXPECT_EQ(PathsSourceVertices(*var, net), (std::vector<int>{1, 3}));
}

TEST(Paths, TheLogLineOfTheExample) {
  // Network 2 holds the path 3 - 4 - 5 - 6 - 7 - 17 with values; networks 1, 3 and 4 exist as well.
  TestRun t;
  // The one-vertex networks only take up numbers: the source becomes network 2 and the result
  // network 5.
  MakeNetwork(t, 1, {});
  Network& net = MakeNetwork(t, 20, {{3, 4, false, 2}, {4, 5, false, 2}, {5, 6}, {6, 7}, {7, 17}, {3, 17, false, 9}});
  MakeNetwork(t, 1, {});
  MakeNetwork(t, 1, {});
  Network* var = &net;
  ASSERT_TRUE(FindShortestPath(t.p, var, 3, 17, true, true));
  EXPECT_EQ(LogLines(t).back(), "N 5 SHPLC 2 [3,17] (6)");
  // 2 + 2 + 1 + 1 + 1 = 7, which beats the direct arc of value 9. Lines given without a value have
  // value 1.
  EXPECT_EQ(ReportLines(t).back(), "  Distance is: 7.0000");
}

TEST(Paths, WalksOfLimitedLengthPassSideBranches) {
  // a = 1, x = 2, b = 3, and the edge x - y with y = 4.
  struct Case {
    double maximum;
    std::vector<int> vertices;
    size_t lines;
    const char* title;
  };
  // The shortest way has 2 lines. Visiting y means 1-2-4-2-3, which is 4 lines, so a maximum of 3
  // adds nothing to the shortest path although the title then speaks of walks. A maximum equal to
  // the distance is titled as shortest paths. In the result the start comes first and the target
  // last, hence 4 before 3.
  for (const Case& c : {Case{4, {1, 2, 4, 3}, 3, "2. All shortest Walks (lines <=4) in N1 from 1 to 3 (4)"},
                        Case{3, {1, 2, 3}, 2, "2. All shortest Walks (lines <=3) in N1 from 1 to 3 (3)"},
                        Case{2, {1, 2, 3}, 2, "2. All shortest Paths (lines) in N1 from 1 to 3 (3)"}}) {
    TestRun t;
    Network& net = MakeNetwork(t, 4, {{1, 2, true}, {2, 3, true}, {2, 4, true}});
    Network* var = &net;
    ASSERT_TRUE(FindAllShortestPaths(t.p, var, 1, 3, false, false, c.maximum));
    EXPECT_EQ(PathsSourceVertices(*var, net), c.vertices) << c.maximum;
    EXPECT_EQ(PathsLines(*var).size(), c.lines) << c.maximum;
    EXPECT_EQ(var->vsebina, c.title);
  }
  TestRun t;
  Network& net = MakeNetwork(t, 4, {{1, 2, true}, {2, 3, true}});
  Network* var = &net;
  // A path of 2 lines exists, but the maximum of 1 rules it out. This counts as not reachable, and
  // neither a partition nor a network is made.
  EXPECT_FALSE(FindAllShortestPaths(t.p, var, 1, 3, false, false, 1));
  EXPECT_EQ(ReportLines(t).back(), "Cannot reach 3 from 1 in 1.0000 steps.");
  EXPECT_EQ(t.p.CommandResults[1], -999999999);
  EXPECT_EQ(t.p.Partitions.PartitionList, nullptr);
  EXPECT_EQ(net.nasl, nullptr);
}

TEST(Paths, ZeroLengthLinesLeaveTheirVertexOut) {
  // 1 -0-> 2 -1-> 3 and 1 -1-> 3: vertex 2 is at distance 0 and stays out; cycles of value 0 end.
  TestRun t;
  Network& net = MakeNetwork(t, 4, {{1, 2, false, 0}, {2, 4, false, 0}, {4, 2, false, 0}, {2, 3, false, 1},
                                    {1, 3, false, 1}});
  Network* var = &net;
  ASSERT_TRUE(FindAllShortestPaths(t.p, var, 1, 3, true, false, 0));
  // By distances alone, 0 + 1 = 1, vertex 2 would lie on a shortest path as well. Callers using
  // values of 0 cannot expect such vertices in the result.
  EXPECT_EQ(PathsSourceVertices(*var, net), (std::vector<int>{1, 3}));
}

TEST(Paths, MarkVerticesOnPathsLeavesOutDeadEnds) {
  // 1 -> 2 -> 4, 1 -> 3 (3 reaches nothing), 4 -> 5 beyond b, 6 alone.
  TestRun t;
  Network& net = MakeNetwork(t, 6, {{1, 2}, {2, 4}, {1, 3}, {4, 5}, {5, 2}});
  std::vector<int> marks(7, 0);
  EXPECT_TRUE(MarkVerticesOnPaths(net, marks, 1, 4));
  // Vertex 5 is on the cycle 4 -> 5 -> 2 and leads back to 4, but a path ends on reaching its
  // target, so 5 stays unmarked.
  EXPECT_EQ(Values(marks), (std::vector<int>{1, 1, 0, 1, 0, 0}));
  std::vector<int> none(7, 0);
  EXPECT_FALSE(MarkVerticesOnPaths(net, none, 3, 4));
  // The start keeps its mark even when the target is not reached, so the marks are changed on
  // failure too.
  EXPECT_EQ(Values(none), (std::vector<int>{0, 0, 1, 0, 0, 0}));
  std::vector<int> self(7, 0);
  // A vertex reaches itself by the empty path; the cycle through 4 and 5 is not marked.
  EXPECT_TRUE(MarkVerticesOnPaths(net, self, 2, 2));
  EXPECT_EQ(Values(self), (std::vector<int>{0, 1, 0, 0, 0, 0}));
}

TEST(Paths, CandidateListTakesTheNearestFirstInsertedAmongEqual) {
  CandidateList list(true, 4);
  list.Append(1, 5);
  list.Append(2, 3);
  list.Append(3, 3);
  list.Append(4, 7);
  // Lowering 4 to 3 makes it equal to 2 and 3, but it was appended after them and is taken after
  // them. Vertex 1, lowered to 1, becomes the nearest. Take returns 0 once the list is empty,
  // which ends the loop because vertices start at 1.
  list.Lowered(4, 3);
  list.Lowered(1, 1);
  std::vector<int> order;
  while (int v = list.Take()) order.push_back(v);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(Paths, RandomNetworksAgreeWithFloydWarshall) {
  for (int seed = 1; seed <= 60; ++seed) {
    std::mt19937 gen(seed);
    // The remainder by 3 picks arcs only, edges only or a mixture, and the parity of the seed
    // picks values or line counts. The 60 seeds therefore cover each of the six combinations ten
    // times.
    const double edgeShare = seed % 3 == 0 ? 0.0 : seed % 3 == 1 ? 1.0 : 0.4;
    const bool useValues = seed % 2 == 0;
    TestRun t;
    Network& net = RandomNetwork(t, gen, 12, 22, edgeShare);
    const auto d = PathsFloyd(net, useValues);
    for (int a = 1; a <= 4; ++a) {
      // The targets are 5, 8 and 11 and the starts 1 to 4, so the two ends always differ.
      for (int b = 5; b <= 12; b += 3) {
        const double dab = d[size_t(a)][size_t(b)];
        Network* var = &net;
        const bool found = FindShortestPath(t.p, var, a, b, useValues, false);
        ASSERT_EQ(found, dab < kInf) << seed << " " << a << " " << b;
        if (!found) continue;
        EXPECT_EQ(t.p.CommandResults[1], dab);
        // A path from a to b along lines of the source whose lengths sum to the distance.
        const std::vector<int> path = PathsSourceVertices(*var, net);
        ASSERT_EQ(int(path.size()), var->dimen);
        EXPECT_EQ(path.front(), a);
        EXPECT_EQ(path.back(), b);
        double sum = 0;
        for (const PathsArc& l : PathsLines(*var)) {
          // Result vertices are numbered along the path, so every line joins one vertex to the
          // next.
          EXPECT_EQ(l.to, l.from + 1);
          sum += useValues ? l.value : 1;
          // Each step has to be tight: the distance to its first end plus its length may not
          // exceed the distance to its second end. Every leading part of the path is then a
          // shortest path too.
          EXPECT_LE(d[size_t(a)][size_t(path[size_t(l.from) - 1])] + (useValues ? l.value : 1),
                    d[size_t(a)][size_t(path[size_t(l.to) - 1])]);
        }
        EXPECT_EQ(sum, dab);

        // All shortest paths, and walks a little longer: the vertices and lines on some walk within M.
        for (double extra : {0.0, 2.0}) {
          const double M = dab + extra;
          var = &net;
          // A maximum of 0 asks for the shortest paths only; otherwise walks up to M are wanted,
          // here 2 longer than the distance.
          ASSERT_TRUE(FindAllShortestPaths(t.p, var, a, b, useValues, false, extra == 0 ? 0 : M));
          std::vector<int> expected{a};
          std::vector<int> in(13, 0);
          in[size_t(a)] = in[size_t(b)] = 1;
          for (int x = 1; x <= 12; ++x)
            if (x != a && x != b && d[size_t(a)][size_t(x)] + d[size_t(x)][size_t(b)] < M + Epsilon) {
              expected.push_back(x);
              in[size_t(x)] = 1;
            }
          expected.push_back(b);
          EXPECT_EQ(PathsSourceVertices(*var, net), expected) << seed << " " << a << " " << b << " " << M;
          size_t lines = 0;
          ForEachLine(net, [&](LineRef, const Line& l) {
            if (!in[size_t(l.i)] || !in[size_t(l.j)]) return;
            const double len = useValues ? l.val : 1;
            int u, w;
            GetArcEnds(l, u, w);
            // The line is used from x to y: the shortest way to x, the line itself and the
            // shortest way on from y must fit into M. With distances 1 and 2 around a line of
            // length 1, the sum is 4, which fits M = 4 but not M = 3.
            auto on = [&](int x, int y) { return d[size_t(a)][size_t(x)] + len + d[size_t(y)][size_t(b)] < M + Epsilon; };
            // An edge may fit in either direction, or in both, and still counts as one line.
            lines += on(u, w) || (l.edge && on(w, u));
          });
          EXPECT_EQ(PathsLines(*var).size(), lines) << seed << " " << a << " " << b << " " << M;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tulvo
