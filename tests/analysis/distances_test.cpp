// Distances in lines: k-neighbours, the diameter, the distribution of distances and the geodesics
// matrices, by hand on small cases and on random networks against brute-force references (Floyd-Warshall
// distances, and for the geodesics the cubic closure over dense matrices).
#include <gtest/gtest.h>

#include <map>

#include "analysis/distances.h"
#include "analysis_testing.h"
#include "model/cluster.h"
#include "model/intlist.h"
#include "model/partition.h"
#include "model/utils.h"
#include "model/vector.h"

namespace tulvo {
namespace {

using testing::L;
using testing::LogLines;
using testing::MakeNetwork;
using testing::RandomNetwork;
using testing::ReportLines;
using testing::TestRun;
using testing::Values;

// The value the partitions hold for a vertex out of reach. Twice this value is 1999999996, which
// still fits in an int, so the sum in DistancesFloyd cannot overflow.
constexpr int kNone = 999999998;

// Distances in lines along the direction (0 in, 1 out, 2 all); kNone for no path.
std::vector<std::vector<int>> DistancesFloyd(const Network& net, int dir) {
  const int n = net.dimen;
  std::vector<std::vector<int>> d(size_t(n) + 1, std::vector<int>(size_t(n) + 1, kNone));
  for (int v = 1; v <= n; ++v) d[size_t(v)][size_t(v)] = 0;
  ForEachLine(net, [&](LineRef, const Line& l) {
    int t, h;
    GetArcEnds(l, t, h);
    // Taking the minimum with the entry already there keeps the 0 on the diagonal when the line is
    // a loop. For other lines both directions become 1.
    if (l.edge || dir == 2) d[size_t(t)][size_t(h)] = d[size_t(h)][size_t(t)] = std::min(d[size_t(h)][size_t(t)], 1);
    // An arc that is a loop must stop here, or the assignments below would turn the distance of
    // its vertex to itself from 0 into 1.
    if (t == h) return;
    if (dir == 1) d[size_t(t)][size_t(h)] = 1;
    // For input the arc is entered backwards, so row s of the matrix holds the lengths of the
    // paths that lead to s.
    if (dir == 0) d[size_t(h)][size_t(t)] = 1;
  });
  // The middle vertex has to be the outermost loop: after step k the entries are shortest over
  // paths whose inner vertices are numbered up to k.
  for (int k = 1; k <= n; ++k)
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j)
        d[size_t(i)][size_t(j)] = std::min(d[size_t(i)][size_t(j)], d[size_t(i)][size_t(k)] + d[size_t(k)][size_t(j)]);
  return d;
}

// Makes a new current cluster from the given members without checking them against the network, so
// tests can put in vertices that do not exist.
void MakeCluster(TestRun& t, std::vector<int> members) {
  NewCluster(t.p, t.p.Clusters.ClusterList, t.p.Clusters.CurrentCluster);
  for (int v : members) AppendCircular(t.p.Clusters.CurrentCluster->k, v);
  t.p.Clusters.CurrentCluster->dimen = int(members.size());
}

TEST(KNeighbours, DistancesByDirectionAndLimit) {
  struct Case {
    int dir, limit;
    std::vector<int> d;
  };
  // Limit 0 means no limit. With limit 1 vertex 3, two steps away, counts as not reached. Only
  // four distances are listed because vertex 5 is isolated, and its kNone is appended below.
  for (const Case& c : {Case{1, 0, {0, 1, 2, kNone}}, Case{0, 0, {0, kNone, kNone, 1}}, Case{2, 0, {0, 1, 2, 1}},
                        Case{1, 1, {0, 1, kNone, kNone}}}) {
    TestRun t;
    MakeNetwork(t, 5, {{1, 2}, {2, 3}, {4, 1}});
    t.p.nets.DirectionMode = c.dir;
    ASSERT_TRUE(ComputeKNeighbours(t.p, 1, c.limit, false));
    std::vector<int> expected = c.d;
    expected.push_back(kNone);
    EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), expected) << c.dir << " " << c.limit;
  }
  TestRun t;
  MakeNetwork(t, 5, {{1, 2}});
  t.p.nets.DirectionMode = 1;
  // From an isolated vertex only the start itself is reached, at distance 0.
  ASSERT_TRUE(ComputeKNeighbours(t.p, 5, 2, false));
  EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{kNone, kNone, kNone, kNone, 0}));
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "1. 2-Output neighbours of vertex 5 in N1 (5)");
  // The bracket holds the start vertex, the limit and the direction.
  EXPECT_EQ(LogLines(t).back(), "C 1 NEIG 1 [5,2,1] (5)");
  // The network has five vertices, so a start at 6 is refused.
  EXPECT_FALSE(ComputeKNeighbours(t.p, 6, 0, false));
}

TEST(KNeighbours, FromTheMembersOfACluster) {
  TestRun t;
  MakeNetwork(t, 4, {{1, 2}, {2, 3}, {4, 1}});
  MakeCluster(t, {2, 9, 4});
  t.p.nets.DirectionMode = 2;
  // With the cluster flag set the start vertex argument is 0 and the members serve as starts. The
  // distances go to one vector per member found in the network, not to a partition.
  ASSERT_TRUE(ComputeKNeighbours(t.p, 0, 0, true));
  const vec* first = t.p.Vectors.VectorList;
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->nasl, nullptr);
  EXPECT_EQ(first->nasl->nasl, nullptr);  // member 9 is skipped
  // Distances from vertex 2 with directions ignored: vertex 4 is reached over 1, hence 2.
  EXPECT_EQ(std::vector<double>(first->p.begin() + 1, first->p.end()), (std::vector<double>{1, 0, 1, 2}));
  EXPECT_EQ(first->vsebina, "1. Complete-All neighbours of vertex 2 in N1 (4)");
  EXPECT_EQ(first->nasl->vsebina, "2. Complete-All neighbours of vertex 4 in N1 (4)");
  EXPECT_EQ(LogLines(t).back(), "V 2 NEIS 1 1 [0,2] (4)");
}

TEST(Diameter, LongestFiniteDistance) {
  struct Case {
    int n;
    std::vector<L> lines;
    int diameter;
    const char* result;
  };
  // Pairs without a path do not count, so vertex 4 of the second case leaves the diameter at 2.
  // Without lines the result is vertex 1 to itself with 0. In the first case 1 to 4 and 4 to 1 are
  // equally long, and the pair starting at the lower vertex is reported.
  for (const Case& c : {Case{4, {{1, 2, true}, {2, 3, true}, {3, 4, true}}, 3,
                             " The longest shortest path from v1 (1) to v4 (4). Diameter is 3."},
                        Case{4, {{1, 2}, {2, 3}}, 2, " The longest shortest path from v1 (1) to v3 (3). Diameter is 2."},
                        Case{3, {}, 0, " The longest shortest path from v1 (1) to v1 (1). Diameter is 0."},
                        Case{2, {{2, 1}}, 1, " The longest shortest path from v2 (2) to v1 (1). Diameter is 1."}}) {
    TestRun t;
    MakeNetwork(t, c.n, c.lines).vsebina = "1. g (" + std::to_string(c.n) + ")";
    ComputeDiameter(t.p);
    EXPECT_EQ(t.p.CommandResults[1], c.diameter);
    const auto report = ReportLines(t);
    EXPECT_NE(std::find(report.begin(), report.end(), c.result), report.end()) << c.result;
    EXPECT_NE(std::find(report.begin(), report.end(), "Searching the longest shortest path in 1. g (" +
                                                          std::to_string(c.n) + ")"),
              report.end());
    EXPECT_EQ(LogLines(t).back(), "N 1 DIAMETER 1 (" + std::to_string(c.n) + ")");
  }
}

TEST(Diameter, AsksBeforeLargeNetworks) {
  TestRun t;
  MakeNetwork(t, 5, {{1, 2}});
  t.p.state.LargeNetworkLimit = 4;
  // The question is whether to cancel, so Yes stops the command. The answer has to be queued
  // before the call that asks.
  t.dialogs.Expect(testing::Say(tk::Answer::Yes));
  ComputeDiameter(t.p);
  EXPECT_EQ(t.p.CommandResults[1], -999999999);
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].text, "Network has more than 4 vertices - Operation may take some time. Cancel operation?");
  EXPECT_TRUE(ReportLines(t).empty());
}

TEST(DistanceDistribution, PathsOfArcsAndOfEdges) {
  struct Case {
    bool edge;
    std::vector<double> freq;
    const char* unreachable;
  };
  // Element k of the vector counts ordered pairs at distance k. Arcs give two pairs at 1 and one
  // at 2, so 3 of the 6 pairs are out of reach and the average is (2 * 1 + 1 * 2) / 3 = 4/3. Edges
  // double both counts and keep the average.
  for (const Case& c : {Case{false, {2, 1}, " Number of unreachable pairs: 3"},
                        Case{true, {4, 2}, " Number of unreachable pairs: 0"}}) {
    TestRun t;
    MakeNetwork(t, 3, {{1, 2, c.edge}, {2, 3, c.edge}});
    ComputeDistanceDistribution(t.p, false);
    const vec& v = *t.p.Vectors.CurrentVector;
    EXPECT_EQ(std::vector<double>(v.p.begin() + 1, v.p.end()), c.freq);
    const auto r = ReportLines(t);
    ASSERT_GE(r.size(), 3u);
    EXPECT_EQ(r[r.size() - 3], c.unreachable);
    EXPECT_EQ(r[r.size() - 2], " Average distance among reachable pairs: 1.33333");
    EXPECT_EQ(r[r.size() - 1], " The most distant vertices: v1 (1) and v3 (3). Distance is 2.");
    EXPECT_NEAR(t.p.CommandResults[1], 4.0 / 3.0, 1e-12);
    EXPECT_EQ(t.p.CommandResults[2], 2);
    EXPECT_EQ(v.vsebina, "1. Distribution of Distances in N1 (2)");
    EXPECT_EQ(LogLines(t).back(), "V 1 DISTRDISTALL 1 (3)");
  }
  TestRun t;
  MakeNetwork(t, 3, {});
  ComputeDistanceDistribution(t.p, false);
  // With no reachable pair there is no distance to average: the vector is empty and the average is
  // reported as 999999998.
  EXPECT_EQ(t.p.Vectors.CurrentVector->dimen, 0);
  EXPECT_EQ(t.p.CommandResults[1], 999999998);
  EXPECT_EQ(ReportLines(t)[1], " Average distance among reachable pairs: 999999998");
}

TEST(DistanceDistribution, FromAClusterCountsAllPairsAsPossible) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 2}, {2, 3}});
  MakeCluster(t, {2, 7});
  ComputeDistanceDistribution(t.p, true);
  const vec& v = *t.p.Vectors.CurrentVector;
  EXPECT_EQ(std::vector<double>(v.p.begin() + 1, v.p.end()), (std::vector<double>{1}));
  // Only vertex 2 is a usable start, and it reaches vertex 3. The unreachable count is still taken
  // from the ordered pairs of the whole network: 3 * 2 - 1 = 5.
  EXPECT_EQ(ReportLines(t)[0], " Number of unreachable pairs: 5");
  EXPECT_EQ(v.vsebina, "1. Distribution of Distances in N1 for vertices in S1 (1)");
  EXPECT_EQ(LogLines(t).back(), "V 1 DISTRDISTCLS 1 1 (3)");
}

TEST(Distances, RandomNetworksAgreeWithFloydWarshall) {
  for (int seed = 1; seed <= 40; ++seed) {
    std::mt19937 gen(seed);
    TestRun t;
    Network& net = RandomNetwork(t, gen, 14, 18, seed % 3 == 0 ? 0.0 : seed % 3 == 1 ? 1.0 : 0.5);
    for (int dir : {0, 1, 2}) {
      const auto d = DistancesFloyd(net, dir);
      t.p.nets.DirectionMode = dir;
      for (int s : {1, 7}) {
        for (int limit : {0, 2}) {
          ASSERT_TRUE(ComputeKNeighbours(t.p, s, limit, false));
          std::vector<int> expected;
          for (int v = 1; v <= 14; ++v) {
            const int x = d[size_t(s)][size_t(v)];
            // A distance beyond the limit is expected as kNone, just like a vertex with no path.
            expected.push_back(limit > 0 && x > limit ? kNone : x);
          }
          EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), expected) << seed << " " << dir << " " << s;
        }
      }
    }
    // The reference follows the arcs from tail to head although the loop above left DirectionMode
    // at 2: the diameter and the distribution do not depend on that mode.
    const auto d = DistancesFloyd(net, 1);
    int diameter = 0;
    std::map<int, double> freq;
    for (int i = 1; i <= 14; ++i)
      for (int j = 1; j <= 14; ++j) {
        const int x = d[size_t(i)][size_t(j)];
        if (x == kNone) continue;
        diameter = std::max(diameter, x);
        // A vertex paired with itself is no pair for the distribution, though its distance 0 is
        // what remains as the diameter when nothing else is reached.
        if (i != j) freq[x] += 1;
      }
    ComputeDiameter(t.p);
    EXPECT_EQ(t.p.CommandResults[1], diameter) << seed;
    ComputeDistanceDistribution(t.p, false);
    const vec& v = *t.p.Vectors.CurrentVector;
    // The vector has no gaps at its end or within: a shortest path of length d contains shortest
    // paths of each smaller length, so the counts run from 1 to the diameter.
    ASSERT_EQ(v.dimen, diameter) << seed;
    for (int k = 1; k <= diameter; ++k) EXPECT_EQ(v.p[size_t(k)], freq[k]) << seed << " " << k;
  }
}

// The lengths and counts of the geodesics by the cubic closure over the matrices of line values.
void CubicClosure(const Network& net, std::vector<double>& len, std::vector<double>& count) {
  const int n = net.dimen;
  std::vector<double> m;
  FillLineValueMatrix(net, m, n);
  len.assign(m.size(), 0);
  count.assign(m.size(), 0);
  for (size_t c = 1; c < m.size(); ++c) {
    // The diagonal gets no special start of 0. A vertex without a loop begins as unreachable from
    // itself and later receives the length of its shortest closed walk. Cell 0 is unused, hence
    // the start at 1.
    len[c] = m[c] != 0 ? 1 : 999999999;
    // Parallel lines count as one connection, since what matters is whether their sum differs from
    // 0.
    count[c] = m[c] != 0 ? 1 : 0;
  }
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i)
      for (int k = 1; k <= n; ++k) {
        const size_t ij = size_t(MatrixIndex(i, j, n)), jk = size_t(MatrixIndex(j, k, n)), ik = size_t(MatrixIndex(i, k, n));
        // The cap keeps "no path" at exactly 999999999, so an unreachable sum ties with an
        // unreachable cell instead of exceeding it. Such a tie adds nothing, because one of the
        // two counts multiplied is 0.
        const double x = std::min(999999999.0, len[ij] + len[jk]);
        if (x < len[ik]) {
          len[ik] = x;
          count[ik] = count[ij] * count[jk];
        } else if (x == len[ik]) {
          // A further set of equally short paths through j. Lengths are at least 1, so row and
          // column j do not change during pass j, and a path is counted once, at the
          // highest-numbered vertex inside it.
          count[ik] += count[ij] * count[jk];
        }
      }
}

// Line values of a matrix network by (tail, head).
std::map<std::pair<int, int>, double> Cells(const Network& net) {
  std::map<std::pair<int, int>, double> out;
  ForEachLine(net, [&](LineRef, const Line& l) {
    int t, h;
    GetArcEnds(l, t, h);
    // Two lines with the same ends would overwrite each other, so this suits matrix networks,
    // which have one line per cell. Reading a missing cell with [] later gives 0.
    out[{t, h}] = l.val;
  });
  return out;
}

TEST(Geodesics, FourCycleOfEdges) {
  TestRun t;
  MakeNetwork(t, 4, {{1, 2, true}, {2, 3, true}, {3, 4, true}, {4, 1, true}});
  ASSERT_TRUE(ComputeGeodesicsMatrices(t.p));
  const Network& lengths = *t.p.nets.NetworkList->nasl;
  const Network& counts = *t.p.nets.CurrentNetwork;
  // Four times four cells: the diagonal has lines too.
  EXPECT_EQ(lengths.LineCount(), 16u);
  auto l = Cells(lengths), c = Cells(counts);
  EXPECT_EQ(l[std::make_pair(1, 3)], 2);
  EXPECT_EQ(c[std::make_pair(1, 3)], 2);
  EXPECT_EQ(l[std::make_pair(1, 2)], 1);
  EXPECT_EQ(c[std::make_pair(1, 2)], 1);
  // Vertex 2 returns to itself by going to 1 or to 3 and back, which makes two closed walks of
  // length 2.
  EXPECT_EQ(l[std::make_pair(2, 2)], 2);
  EXPECT_EQ(c[std::make_pair(2, 2)], 2);
  EXPECT_EQ(lengths.vsebina, "2. Shortest Path Length Matrix of N1 (4)");
  EXPECT_EQ(counts.vsebina, "3. Geodesics Count Matrix of N1 (4)");
  EXPECT_EQ(LogLines(t).back(), "N 3 GEODES 1 (4)");
}

TEST(Geodesics, RandomNetworksAgreeWithTheCubicClosure) {
  for (int seed = 1; seed <= 40; ++seed) {
    std::mt19937 gen(seed);
    TestRun t;
    Network& net = RandomNetwork(t, gen, 10, 16, seed % 3 == 0 ? 0.0 : seed % 3 == 1 ? 1.0 : 0.5);
    // Values that cancel, and a value 0, count as no line.
    if (seed % 4 == 0) {
      AddLine(net, 1, 2, 1, 1, 2, false);
      AddLine(net, 1, 2, 1, 1, -2, false);
      AddLine(net, 3, 4, 1, 1, 0, true);
    }
    std::vector<double> len, count;
    CubicClosure(net, len, count);
    ASSERT_TRUE(ComputeGeodesicsMatrices(t.p));
    const Network& lengths = *net.nasl;
    const Network& counts = *t.p.nets.CurrentNetwork;
    // The length matrix has a line for each of the 10 * 10 cells, with 999999999 where there is no
    // path.
    EXPECT_EQ(lengths.LineCount(), 100u);
    auto l = Cells(lengths), c = Cells(counts);
    for (int i = 1; i <= 10; ++i)
      for (int k = 1; k <= 10; ++k) {
        const size_t x = size_t(MatrixIndex(i, k, 10));
        EXPECT_EQ(l[std::make_pair(i, k)], len[x]) << seed << " " << i << " " << k;
        // The count matrix, in contrast, leaves out cells with no path. Their absence is tested
        // with count() because [] would insert them.
        if (count[x] > 0)
          EXPECT_EQ(c[std::make_pair(i, k)], count[x]) << seed << " " << i << " " << k;
        else
          EXPECT_EQ(c.count(std::make_pair(i, k)), 0u);
      }
  }
}

TEST(Geodesics, RefusesLargeNetworksAndWhatDoesNotFit) {
  TestRun t;
  MakeNetwork(t, 5001, {});
  EXPECT_FALSE(ComputeGeodesicsMatrices(t.p));
  EXPECT_EQ(t.dialogs.shown.back().text, "Option can be used for networks with less than 5000 vertices only!");
  // 5000 vertices pass the size check, so this refusal comes from the memory budget: 25,000,000
  // cells do not fit into 1,000,000.
  MakeNetwork(t, 5000, {});
  t.p.state.MemoryBudget = 1000000;
  EXPECT_FALSE(ComputeGeodesicsMatrices(t.p));
  EXPECT_EQ(t.dialogs.shown.back().text, "Not enough memory!");
  // The two networks made here took numbers 1 and 2, and the refused commands used none.
  EXPECT_EQ(t.p.nets.NextNetworkNumber, 3);
}

// Layers of two vertices, every vertex joined to both of the next layer: 2^(k - 2) shortest paths from
// the first layer to the k-th.
Network& DistancesLadder(TestRun& t, int layers) {
  std::vector<L> lines;
  // Layer k holds the vertices 2k - 1 and 2k. Arcs lead only to the next layer, so paths between
  // two given layers have equal length and are all shortest.
  for (int k = 1; k < layers; ++k)
    for (int a : {2 * k - 1, 2 * k})
      for (int b : {2 * k + 1, 2 * k + 2}) lines.push_back({a, b});
  return MakeNetwork(t, 2 * layers, lines);
}

TEST(Geodesics, CountsUpTo2To53AreExactAndMoreAreRefused) {
  TestRun t;
  Network& net = DistancesLadder(t, 55);
  ASSERT_TRUE(ComputeGeodesicsMatrices(t.p));
  auto c = Cells(*t.p.nets.CurrentNetwork);
  // Vertex 109 = 2 * 55 - 1 lies in layer 55, so 2^53 paths lead to it, the bound up to which a
  // double holds each whole number. Vertex 7 lies in layer 4 and has 2^2 = 4.
  EXPECT_EQ(c[std::make_pair(1, 109)], 9007199254740992.0);
  EXPECT_EQ(c[std::make_pair(1, 7)], 4);
  (void)net;

  TestRun u;
  // One more layer doubles the count to 2^54, past that bound. The length matrix is dropped along
  // with the counts, and the input stays current.
  Network& more = DistancesLadder(u, 56);
  EXPECT_FALSE(ComputeGeodesicsMatrices(u.p));
  EXPECT_EQ(u.dialogs.shown.back().text, "Numbers of shortest paths are too large to be held exactly!");
  EXPECT_EQ(more.nasl, nullptr);
  EXPECT_EQ(u.p.nets.CurrentNetwork, &more);
  EXPECT_EQ(u.p.nets.NextNetworkNumber, 2);
}

TEST(Geodesics, LineValueMatrixSumsParallelLinesAndEdgeLoopsTwice) {
  TestRun t;
  Network& net = MakeNetwork(t, 2, {{1, 2, false, 2}, {1, 2, false, 3}, {2, 1, true, 1}, {2, 2, true, 4}});
  std::vector<double> m;
  FillLineValueMatrix(net, m, 2);
  // After the unused cell 0 the matrix runs row by row. Cell (1, 2) is 2 + 3 from the arcs and 1
  // from the edge, cell (2, 1) has the edge alone, and the edge loop adds its 4 once per direction
  // to cell (2, 2).
  EXPECT_EQ(m, (std::vector<double>{0, 0, 6, 1, 8}));
}

}  // namespace
}  // namespace tulvo
