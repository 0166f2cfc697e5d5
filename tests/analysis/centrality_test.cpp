// Betweenness, closeness and influence domains: the small cases worked by hand, and betweenness against
// a brute-force count of shortest paths on random networks with parallel lines.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "analysis/centrality.h"
#include "analysis_testing.h"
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

std::vector<double> VectorValues(const vec& v) { return std::vector<double>(v.p.begin() + 1, v.p.end()); }
std::vector<double> Current(TestRun& t) { return VectorValues(*t.p.Vectors.CurrentVector); }

bool Reported(TestRun& t, const std::string& line) {
  for (const std::string& r : ReportLines(t))
    if (r == line) return true;
  return false;
}

Network& EdgeStar(TestRun& t) {
  Network& net = MakeNetwork(t, 5, {{1, 2, true}, {1, 3, true}, {1, 4, true}, {1, 5, true}});
  net.vsebina = "1. star (5)";
  return net;
}

TEST(Betweenness, StarOfEdges) {
  TestRun t;
  EdgeStar(t);
  ComputeBetweenness(t.p);
  EXPECT_EQ(Current(t), (std::vector<double>{1, 0, 0, 0, 0}));
  EXPECT_DOUBLE_EQ(t.p.CommandResults[1], 1);
  EXPECT_EQ(t.p.Vectors.CurrentVector->vsebina, "1. Betweenness centrality in N1 (5)");
  EXPECT_EQ(ReportLines(t)[2], "Betweenness centrality of 1. star (5)");
  EXPECT_TRUE(Reported(t, "Network Betweenness Centralization = 1.00000000"));
  EXPECT_TRUE(Reported(t, std::string(47, '-')));
  EXPECT_EQ(LogLines(t).back(), "V 1 BETWEEN 1 (5)");
}

TEST(Betweenness, DirectedPathAndSmallNetworks) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 2}, {2, 3}});
  ComputeBetweenness(t.p);
  EXPECT_EQ(Current(t), (std::vector<double>{0, 0.5, 0}));
  MakeNetwork(t, 2, {{1, 2, true}});
  ComputeBetweenness(t.p);
  EXPECT_EQ(Current(t), (std::vector<double>{0, 0}));
  EXPECT_EQ(t.p.CommandResults[1], -999999999);
  EXPECT_FALSE(Reported(t, "Network Betweenness Centralization = 0.00000000"));
}

// Sum over ordered pairs s != t (both other than v) of the share of shortest s-t paths through v, with
// path counts from breadth-first searches along output lines (parallel lines count as separate paths).
std::vector<double> BruteBetweenness(const Network& net) {
  const int n = net.dimen;
  std::vector<std::vector<int>> d(size_t(n) + 1, std::vector<int>(size_t(n) + 1, -1));
  std::vector<std::vector<double>> count(size_t(n) + 1, std::vector<double>(size_t(n) + 1, 0));
  for (int s = 1; s <= n; ++s) {
    std::deque<int> q{s};
    d[size_t(s)][size_t(s)] = 0;
    count[size_t(s)][size_t(s)] = 1;
    while (!q.empty()) {
      const int v = q.front();
      q.pop_front();
      const LineRef tail = net.vl[size_t(v)];
      for (LineRef e = FirstLineAt(net, tail, v, DirOut); e; e = NextLineAt(net, tail, e, v, DirOut)) {
        const int w = OtherLineEnd(net.line(e), v);
        if (d[size_t(s)][size_t(w)] < 0) {
          d[size_t(s)][size_t(w)] = d[size_t(s)][size_t(v)] + 1;
          q.push_back(w);
        }
        if (d[size_t(s)][size_t(w)] == d[size_t(s)][size_t(v)] + 1)
          count[size_t(s)][size_t(w)] += count[size_t(s)][size_t(v)];
      }
    }
  }
  std::vector<double> b(size_t(n) + 1, 0);
  for (int v = 1; v <= n; ++v)
    for (int s = 1; s <= n; ++s)
      for (int t = 1; t <= n; ++t) {
        if (s == t || s == v || t == v) continue;
        const int st = d[size_t(s)][size_t(t)], sv = d[size_t(s)][size_t(v)], vt = d[size_t(v)][size_t(t)];
        if (st > 0 && sv > 0 && vt > 0 && sv + vt == st)
          b[size_t(v)] += count[size_t(s)][size_t(v)] * count[size_t(v)][size_t(t)] / count[size_t(s)][size_t(t)];
      }
  for (int v = 1; v <= n; ++v) b[size_t(v)] /= double(n - 1) * (n - 2);
  return b;
}

TEST(Betweenness, AgreesWithCountedPathsOnRandomNetworks) {
  std::mt19937 gen(24);
  for (int round = 0; round < 40; ++round) {
    TestRun t;
    const int n = 3 + int(gen() % 12);
    const Network& net = RandomNetwork(t, gen, n, int(gen() % (3 * n)), round % 3 * 0.5);
    ComputeBetweenness(t.p);
    const std::vector<double> expected = BruteBetweenness(net);
    const vec& got = *t.p.Vectors.CurrentVector;
    for (int v = 1; v <= n; ++v) EXPECT_NEAR(got.p[size_t(v)], expected[size_t(v)], 1e-12) << round << " " << v;
  }
}

// A chain of k diamonds: joints c0 .. ck (vertices 1 .. k + 1), diamond i between c(i-1) and ci through
// a_i and b_i (vertices k + 1 + i and 2k + 1 + i). From one end to the other there are 2^k shortest
// paths, beyond the range of a double for k = 1100. Every pair on opposite sides of ci passes through
// it (2 * 3i * 3(k - i) ordered pairs), and so does half of the two pairs a_j, b_j of the two diamonds
// at ci.
TEST(Betweenness, PathCountsBeyondTheRangeOfADouble) {
  TestRun t;
  const int k = 1100, n = 3 * k + 1;
  std::vector<L> lines;
  for (int i = 1; i <= k; ++i)
    for (int mid : {k + 1 + i, 2 * k + 1 + i}) {
      lines.push_back({i, mid, true});
      lines.push_back({mid, i + 1, true});
    }
  MakeNetwork(t, n, lines);
  ComputeBetweenness(t.p);
  const vec& b = *t.p.Vectors.CurrentVector;
  for (int i : {1, 2, 300, 550, 1000, 1099}) {
    const double pairs = 18.0 * i * (k - i) + 2;
    EXPECT_NEAR(b.p[size_t(i) + 1], pairs / (n - 1) / (n - 2), 1e-12) << i;
  }
  for (int v = 1; v <= n; ++v) ASSERT_TRUE(std::isfinite(b.p[size_t(v)])) << v;
}

TEST(Closeness, StarOfEdgesInAllDirections) {
  TestRun t;
  EdgeStar(t);
  ComputeCloseness(t.p, DirAll);
  const std::vector<double> c = Current(t);
  EXPECT_DOUBLE_EQ(c[0], 1);
  for (int v = 1; v < 5; ++v) EXPECT_DOUBLE_EQ(c[size_t(v)], 4.0 / 7);
  EXPECT_DOUBLE_EQ(t.p.CommandResults[1], 1);
  EXPECT_EQ(ReportLines(t)[2], "All closeness centrality of 1. star (5)");
  EXPECT_TRUE(Reported(t, "Network All Closeness Centralization = 1.00000000"));
  EXPECT_TRUE(Reported(t, std::string(52, '-')));
  EXPECT_EQ(t.p.Vectors.CurrentVector->vsebina, "1. All closeness centrality in N1 (5)");
  EXPECT_EQ(LogLines(t).back(), "V 1 CLOSE 1 [2] (5)");
}

TEST(Closeness, UnreachedPairsLeaveTheCentralizationOut) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 2}, {2, 3}});
  ComputeCloseness(t.p, DirOut);
  // 1 reaches 2 and 3 (sum 3): 2 * 3 / (3 * 3); 2 reaches 3: 1 * 2 / (1 * 3); 3 reaches nobody.
  const std::vector<double> c = Current(t);
  EXPECT_DOUBLE_EQ(c[0], 2.0 / 3);
  EXPECT_DOUBLE_EQ(c[1], 2.0 / 3);
  EXPECT_EQ(c[2], 0);
  EXPECT_EQ(t.p.CommandResults[1], -999999999);
  EXPECT_TRUE(Reported(t, std::string(88, '-')));
  EXPECT_TRUE(
      Reported(t, "Closeness Centralization cannot be computed since the network is not strongly connected!"));
  MakeNetwork(t, 3, {{1, 2, true}});
  ComputeCloseness(t.p, DirAll);
  EXPECT_TRUE(Reported(t, "Closeness Centralization cannot be computed since the network is not weakly connected!"));
}

TEST(Closeness, DirectedCycleUsesTheDirectedDenominator) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 2}, {2, 3}, {3, 1}});
  ComputeCloseness(t.p, DirIn);
  EXPECT_EQ(Current(t), (std::vector<double>{2.0 / 3, 2.0 / 3, 2.0 / 3}));
  EXPECT_DOUBLE_EQ(t.p.CommandResults[1], 0);
}

TEST(InfluenceDomains, SizesNormalisedSizesAndAverageDistances) {
  TestRun t;
  t.p.state.ZeroDivZeroResult = 77;
  Network& net = MakeNetwork(t, 3, {{1, 2}, {2, 3}});
  net.vsebina = "1. path (3)";
  ComputeInfluenceDomains(t.p, DirOut, 0);
  EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "1. Size of Output domain in N1 (3)");
  EXPECT_EQ(Current(t), (std::vector<double>{1.5, 1, 77}));
  EXPECT_EQ(t.p.Vectors.CurrentVector->vsebina, "2. Average distance from Output domain in N1 (3)");
  const vec& normalised = *t.p.Vectors.VectorList;
  EXPECT_EQ(VectorValues(normalised), (std::vector<double>{1, 0.5, 0}));
  EXPECT_EQ(normalised.vsebina, "1. Normalized Size of Output domain in N1 (3)");
  EXPECT_EQ(ReportLines(t)[2], "Output influence domain");
  EXPECT_EQ(LogLines(t).back(), "C 1 INFLDOM 1 [0,1] (3)");

  ComputeInfluenceDomains(t.p, DirIn, 1);  // only the direct neighbours
  EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "2. Size of Input [1] domain in N1 (3)");
  EXPECT_EQ(LogLines(t).back(), "C 2 INFLDOM 1 [1,0] (3)");
  ComputeInfluenceDomains(t.p, DirAll, 2);
  EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{2, 2, 2}));
}

}  // namespace
}  // namespace tulvo
