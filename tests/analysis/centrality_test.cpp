// Betweenness, closeness and influence domains: the small cases worked by hand, betweenness against a
// brute-force count of shortest paths on random networks with parallel lines, closeness and domains
// against one plain breadth-first search per source, and the same digits on one, two and eight threads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>

#include "analysis/centrality.h"
#include "analysis_testing.h"
#include "model/partition.h"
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


// Per source s: the number of other vertices reached within `limit` steps (0: no limit) along the lines
// in the direction, and the sum of their distances, by a queue walked one vertex at a time.
struct Reach {
  std::vector<int> count;
  std::vector<long long> sum;
};
Reach PlainSearches(const Network& net, int dir, int limit) {
  const int n = net.dimen;
  Reach r{std::vector<int>(size_t(n) + 1, 0), std::vector<long long>(size_t(n) + 1, 0)};
  for (int s = 1; s <= n; ++s) {
    std::vector<int> d(size_t(n) + 1, -1);
    std::deque<int> q{s};
    d[size_t(s)] = 0;
    while (!q.empty()) {
      const int v = q.front();
      q.pop_front();
      if (limit > 0 && d[size_t(v)] == limit) continue;
      const LineRef tail = net.vl[size_t(v)];
      for (LineRef e = FirstLineAt(net, tail, v, dir); e; e = NextLineAt(net, tail, e, v, dir)) {
        const int w = OtherLineEnd(net.line(e), v);
        if (d[size_t(w)] >= 0) continue;
        d[size_t(w)] = d[size_t(v)] + 1;
        ++r.count[size_t(s)];
        r.sum[size_t(s)] += d[size_t(w)];
        q.push_back(w);
      }
    }
  }
  return r;
}

// Random networks of up to 700 vertices: several groups of sources searched together, some sources
// that reach nobody, long chains (many levels) and dense parts.
Network& MixedNetwork(TestRun& t, std::mt19937& gen, int round) {
  const int n = 1 + int(gen() % 700);
  Network& net = RandomNetwork(t, gen, n, int(gen() % (3 * size_t(n) + 1)), round % 3 * 0.5);
  if (round % 2 == 0)
    for (int v = 1; v + 1 <= n; v += 1 + int(gen() % 3)) AddLine(net, v, v + 1, 1, 1, 1, round % 4 == 0);
  return net;
}

TEST(Closeness, AgreesWithPlainSearchesOnRandomNetworks) {
  std::mt19937 gen(58);
  for (int round = 0; round < 12; ++round) {
    TestRun t;
    const Network& net = MixedNetwork(t, gen, round);
    const int n = net.dimen;
    for (int dir : {DirIn, DirOut, DirAll}) {
      const Reach r = PlainSearches(net, dir, 0);
      ComputeCloseness(t.p, dir);
      const vec& c = *t.p.Vectors.CurrentVector;
      bool connected = true;
      for (int s = 1; s <= n; ++s) {
        const double k = r.count[size_t(s)];
        connected &= r.count[size_t(s)] == n - 1;
        EXPECT_EQ(c.p[size_t(s)], k > 0 ? k * (k + 1) / (double(r.sum[size_t(s)]) * n) : 0)
            << round << " " << dir << " " << s;
      }
      if (!connected || n <= 2) EXPECT_EQ(t.p.CommandResults[1], -999999999) << round << " " << dir;
    }
  }
}

TEST(InfluenceDomains, AgreeWithPlainSearchesOnRandomNetworks) {
  std::mt19937 gen(85);
  for (int round = 0; round < 12; ++round) {
    TestRun t;
    t.p.state.ZeroDivZeroResult = -5;
    const Network& net = MixedNetwork(t, gen, round);
    const int n = net.dimen;
    for (int dir : {DirIn, DirOut, DirAll})
      for (int limit : {0, 1, 3}) {
        const Reach r = PlainSearches(net, dir, limit);
        ComputeInfluenceDomains(t.p, dir, limit);
        const clu1& sizes = *t.p.Partitions.CurrentPartition;
        const vec& average = *t.p.Vectors.CurrentVector;
        for (int s = 1; s <= n; ++s) {
          const int k = r.count[size_t(s)];
          ASSERT_EQ(sizes.p[size_t(s)], k) << round << " " << dir << " " << limit << " " << s;
          EXPECT_EQ(average.p[size_t(s)], k > 0 ? double(r.sum[size_t(s)]) / k : -5);
        }
      }
  }
}

// The bits of every result of the three commands.
std::vector<unsigned char> CentralityBits(TestRun& t) {
  std::vector<unsigned char> bits;
  auto add = [&](const void* at, size_t bytes) {
    const auto* b = static_cast<const unsigned char*>(at);
    bits.insert(bits.end(), b, b + bytes);
  };
  auto vector = [&] {
    const vec& v = *t.p.Vectors.CurrentVector;
    add(v.p.data(), v.p.size() * sizeof(double));
    add(&t.p.CommandResults[1], sizeof(double));
  };
  ComputeBetweenness(t.p);
  vector();
  for (int dir : {DirIn, DirOut, DirAll}) {
    ComputeCloseness(t.p, dir);
    vector();
    ComputeInfluenceDomains(t.p, dir, dir);
    vector();
    const clu1& sizes = *t.p.Partitions.CurrentPartition;
    add(sizes.p.data(), sizes.p.size() * sizeof(int));
  }
  return bits;
}

TEST(CentralitiesInParallel, SameDigitsOnOneTwoAndEightThreads) {
  std::mt19937 gen(8);
  for (int round = 0; round < 8; ++round) {
    TestRun t;
    MixedNetwork(t, gen, round);
    std::vector<unsigned char> one;
    {
      tk::ScopedThreadCount threads(1);
      one = CentralityBits(t);
    }
    for (int count : {2, 8}) {
      tk::ScopedThreadCount threads(count);
      EXPECT_TRUE(CentralityBits(t) == one) << round << " " << count;
    }
  }
}

}  // namespace
}  // namespace tulvo
