// Statistical checks of the generators on large samples against the random graph generators of networkx
// (Debian package python3-networkx): degree distributions of Bernoulli/Poisson and scale-free networks,
// edge counts against their expectation, and the structure each kind promises (acyclic, bipartite, exact
// degree sequences for the generators from partitions).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/partition.h"
#include "random_testing.h"
#include "transform/random.h"

namespace tulvo {
namespace {

using testing::Degrees;
using testing::LinesOf;
using testing::Ln;
using testing::RandomRun;

using Histogram = std::vector<double>;  // counts by degree

// The tests read histograms with operator[], so a name the script did not print gives an empty
// histogram. Its Distance to a filled one is 0.5, far above the limits used here.
struct RandomReference {
  std::map<std::string, Histogram> histograms;
  double edges = 0;
};

// Runs the networkx script; a missing python3 or networkx fails the test (no silent skip).
RandomReference Networkx(const std::string& args) {
  // The script path is quoted but args is not, so the shell splits it into separate words. 2>&1
  // brings Python's own error text into the output that the failure message shows.
  const std::string command =
      "python3 '" + std::string(TULVO_TEST_DATA) + "/data/networkx_degrees.py' " + args + " 2>&1";
  RandomReference ref;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run python3";
    return ref;
  }
  std::string out;
  char buf[4096];
  while (size_t got = fread(buf, 1, sizeof buf, pipe)) out.append(buf, got);
  // popen starts a shell and succeeds even where python3 is missing; that shows only here, as a
  // status other than 0.
  const int status = pclose(pipe);
  EXPECT_EQ(status, 0) << "networkx reference failed (install python3-networkx): " << out;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    // A line is either edges with one number, or a name, a total and the counts for degree 0, 1, 2
    // and so on. The line "degree 4 1 2 1" gives the histogram 1, 2, 1.
    std::istringstream words(line);
    std::string name;
    words >> name;
    if (name == "edges") {
      words >> ref.edges;
      continue;
    }
    double total, c;
    // The total is read to get past it and not kept, since Distance and Mean add up the counts
    // themselves.
    words >> total;
    Histogram& h = ref.histograms[name];
    while (words >> c) h.push_back(c);
  }
  return ref;
}

// Entry 0 of degrees belongs to no vertex; counting it would add a false vertex of degree 0. The
// histogram grows to the largest degree met, so the samples of one test can be added to the same
// one.
void Add(Histogram& h, const std::vector<int>& degrees) {
  for (size_t v = 1; v < degrees.size(); ++v) {
    const size_t d = size_t(degrees[v]);
    if (h.size() <= d) h.resize(d + 1, 0);
    h[d] += 1;
  }
}

// Total variation distance of the two distributions.
double Distance(const Histogram& a, const Histogram& b) {
  // Each histogram is divided by its own sum, so samples of different size compare, and a degree
  // beyond the end of one counts as 0 there. For the counts 1, 1 against 2 the result is (|0.5 -
  // 1| + |0.5 - 0|) / 2 = 0.5.
  double sa = 0, sb = 0;
  for (double x : a) sa += x;
  for (double x : b) sb += x;
  double d = 0;
  for (size_t k = 0; k < std::max(a.size(), b.size()); ++k) {
    const double pa = k < a.size() ? a[k] / sa : 0, pb = k < b.size() ? b[k] / sb : 0;
    d += std::fabs(pa - pb);
  }
  return d / 2;
}

double Mean(const Histogram& h) {
  // The counts 1, 2, 1 give (0 + 2 + 2) / 4 = 1. An empty histogram gives NaN, which fails
  // EXPECT_NEAR.
  double s = 0, m = 0;
  for (size_t k = 0; k < h.size(); ++k) {
    s += h[k];
    m += double(k) * h[k];
  }
  return m / s;
}

// The maximum-likelihood exponent of a discrete power law fitted to the degrees of at least kmin.
double TailExponent(const Histogram& h, int kmin) {
  // Degrees below kmin are left out, because the power law holds in the tail. The half in kmin -
  // 0.5 fits the continuous formula to whole degrees and keeps each logarithm above 0: degree 12
  // with kmin 12 adds ln(12 / 11.5), about 0.043.
  double count = 0, logs = 0;
  for (size_t k = size_t(kmin); k < h.size(); ++k) {
    count += h[k];
    logs += h[k] * std::log(double(k) / (kmin - 0.5));
  }
  return 1 + count / logs;
}

constexpr int kSamples = 3;

TEST(RandomStatistics, BernoulliUndirectedDegreesAsNetworkxGnp) {
  const int n = 20000;
  const double d = 8;
  Histogram ours;
  double edges = 0;
  for (int s = 1; s <= kSamples; ++s) {
    RandomRun t;
    // The generator reseeds from the clock, so the ticks have to differ, or the three samples
    // would be the same network.
    t.clock.ticks = uint64_t(1000 + s);
    ASSERT_TRUE(GenerateBernoulliRandomNetwork(t.p, n, d, 1, 0));
    // The second argument of Degrees picks the count: 2 for both ends of a line, 1 for arcs out, 0
    // for arcs in.
    Add(ours, Degrees(t.Net(), 2));
    edges += t.Net().LineCount();
  }
  // p = 8 / 19999 makes the mean degree 8. to_string passes it on with six decimals as 0.000400,
  // which lowers the edges to expect from networkx from 80000 to 79996, a small shift against the
  // limit below.
  const double p = d / (n - 1);
  RandomReference ref = Networkx("gnp " + std::to_string(kSamples) + " " + std::to_string(n) + " " + std::to_string(p));
  ASSERT_TRUE(ref.histograms.count("degree"));
  EXPECT_LT(Distance(ours, ref.histograms["degree"]), 0.03);
  EXPECT_NEAR(Mean(ours), Mean(ref.histograms["degree"]), 0.1);
  // Edge counts: the mean of the samples within 5 standard deviations of n (n - 1) / 2 p, as networkx's.
  const double expected = double(n) * (n - 1) / 2 * p, sd = std::sqrt(expected / kSamples);
  // At so small a p the variance of one sample is about its mean, so sd is sqrt(80000 / 3), about
  // 163, and the limit about 816.
  EXPECT_NEAR(edges / kSamples, expected, 5 * sd);
  EXPECT_NEAR(ref.edges, expected, 5 * sd);
}

TEST(RandomStatistics, BernoulliDirectedDegreesAsNetworkxDirectedGnp) {
  const int n = 10000;
  const double d = 6;
  Histogram out, in;
  for (int s = 1; s <= kSamples; ++s) {
    RandomRun t;
    t.clock.ticks = uint64_t(2000 + s);
    ASSERT_TRUE(GenerateBernoulliRandomNetwork(t.p, n, d, 2, 0));
    Add(out, Degrees(t.Net(), 1));
    Add(in, Degrees(t.Net(), 0));
    for (const Ln& l : LinesOf(t.Net())) ASSERT_NE(l.a, l.b);
  }
  // Each ordered pair has the probability 6 / 9999, so out-degrees and in-degrees both average 6.
  RandomReference ref =
      Networkx("gnp_directed " + std::to_string(kSamples) + " " + std::to_string(n) + " " + std::to_string(d / (n - 1)));
  EXPECT_LT(Distance(out, ref.histograms["out"]), 0.04);
  EXPECT_LT(Distance(in, ref.histograms["in"]), 0.04);
}

TEST(RandomStatistics, BipartiteDegreesAsNetworkxBipartiteAndNoLineWithinASubset) {
  const int n = 15000, c = 5000;
  const double d = 4;
  Histogram first, second;
  for (int s = 1; s <= kSamples; ++s) {
    RandomRun t;
    t.clock.ticks = uint64_t(3000 + s);
    ASSERT_TRUE(GenerateBernoulliRandomNetwork(t.p, n, d, 4, c));
    for (const Ln& l : LinesOf(t.Net())) ASSERT_TRUE(l.a <= c && l.b > c) << l;
    std::vector<int> deg = Degrees(t.Net(), 2);
    // deg begins with the unused entry 0, so the first subset is its first c + 1 entries. The
    // second subset gets a filler in front, because Add skips what stands at index 0.
    Add(first, std::vector<int>(deg.begin(), deg.begin() + c + 1));
    std::vector<int> rest(1, 0);
    rest.insert(rest.end(), deg.begin() + c + 1, deg.end());
    Add(second, rest);
  }
  // n d / 2 = 30000 lines over c (n - c) = 50 million pairs give p = 0.0006. The mean degree is
  // then 6 in the first subset and 3 in the second.
  const double p = d * n / (2.0 * c * (n - c));
  RandomReference ref = Networkx("bipartite " + std::to_string(kSamples) + " " + std::to_string(c) + " " +
                           std::to_string(n - c) + " " + std::to_string(p));
  EXPECT_LT(Distance(first, ref.histograms["first"]), 0.04);
  EXPECT_LT(Distance(second, ref.histograms["second"]), 0.04);
}

TEST(RandomStatistics, AcyclicKindsOnlyGoOneWay) {
  RandomRun t;
  // Kind 3 goes from the larger number to the smaller and kind 6 from the first subset to the
  // second. Kind 5, checked last, crosses between the subsets in both directions.
  ASSERT_TRUE(GenerateBernoulliRandomNetwork(t.p, 3000, 5, 3, 0));
  for (const Ln& l : LinesOf(t.Net())) ASSERT_GT(l.a, l.b);
  ASSERT_TRUE(GenerateBernoulliRandomNetwork(t.p, 3000, 5, 6, 1000));
  for (const Ln& l : LinesOf(t.Net())) ASSERT_TRUE(l.a <= 1000 && l.b > 1000);
  ASSERT_TRUE(GenerateBernoulliRandomNetwork(t.p, 3000, 5, 5, 1000));
  for (const Ln& l : LinesOf(t.Net())) ASSERT_TRUE((l.a <= 1000) != (l.b <= 1000));
}

TEST(RandomStatistics, ScaleFreeTailAsNetworkxBarabasiAlbert) {
  // Undirected, every line from the newest vertex, alpha = beta = 0.5: the other end is always an end
  // of a uniformly drawn line, attachment in proportion to degree as in the Barabasi-Albert model with
  // m = avg / 2 lines per vertex.
  const int n = 30000, kmin = 12;
  Histogram ours;
  for (int s = 1; s <= kSamples; ++s) {
    RandomRun t;
    // This generator goes on from the current seed instead of the clock, so here the seed itself
    // is set.
    t.p.random.seed = uint32_t(4000 + s);
    ASSERT_TRUE(GenerateScaleFreeWithRetries(t.p, 2, 2, n, InfiniteInt, 4, 6, 0.5, 0.5, 0.5));
    ASSERT_EQ(t.Net().dimen, n);
    Add(ours, Degrees(t.Net(), 2));
    // Average degree 6 means 3 lines for each vertex, the same 3 that networkx gets. That makes
    // 90000 lines, with a limit of 5 * 300 + 10 = 1510.
    const double lines = t.Net().LineCount(), expected = n * 3.0;
    EXPECT_NEAR(lines, expected, 5 * std::sqrt(expected) + 10);
  }
  RandomReference ref = Networkx("ba " + std::to_string(kSamples) + " " + std::to_string(n) + " 3");
  const double mine = TailExponent(ours, kmin), theirs = TailExponent(ref.histograms["degree"], kmin);
  EXPECT_NEAR(mine, theirs, 0.3) << "ours " << mine << ", networkx " << theirs;
  EXPECT_NEAR(Mean(ours), Mean(ref.histograms["degree"]), 0.3);
}

TEST(RandomStatistics, PartitionGeneratorsGiveTheDegreesExactly) {
  RandomRun t;
  std::mt19937 gen(7);
  const int n = 4000;
  std::uniform_int_distribution<int> cls(0, 9);
  kazclu& cur = t.p.Partitions.CurrentPartition;
  NewPartition(t.p, t.p.Partitions.PartitionList, cur, n, true);
  // cur refers to the current partition itself and moves to the next one below, so a has to be
  // bound before that.
  clu1& a = *cur;
  for (int v = 1; v <= n; ++v) a.p[size_t(v)] = cls(gen);
  // An undirected network needs an even sum of degrees. Raising vertex 1 by one settles it, and
  // the classes stay at 10 or less, far below the n - 1 that a simple network allows.
  if ((std::accumulate(a.p.begin(), a.p.end(), 0) & 1) != 0) ++a.p[1];
  NewPartition(t.p, t.p.Partitions.PartitionList, cur, n, true);
  clu1& b = *cur;
  // b is a shuffled copy of a, which keeps the two sums equal: each arc uses one output and one
  // input. The shuffle starts at entry 1, so the unused entry stays 0.
  b.p = a.p;
  std::shuffle(b.p.begin() + 1, b.p.end(), gen);

  ASSERT_TRUE(MakeRandomDirectedByPartitions(t.p, a, b));
  EXPECT_EQ(Degrees(t.Net(), 0), a.p);
  EXPECT_EQ(Degrees(t.Net(), 1), b.p);

  // This generator and the next take the current partition, which has been b since b was made.
  t.p.Partitions.CurrentPartition = &a;
  ASSERT_TRUE(MakeRandomUndirectedByPartition(t.p));
  EXPECT_EQ(Degrees(t.Net(), 2), a.p);

  for (bool output : {true, false}) {
    ASSERT_TRUE(MakeRandomNetworkByPartition(t.p, output, true));
    EXPECT_EQ(Degrees(t.Net(), output ? 1 : 0), a.p);
    std::set<std::pair<int, int>> seen;
    for (const Ln& l : LinesOf(t.Net())) {
      ASSERT_NE(l.a, l.b);
      ASSERT_TRUE(seen.insert({l.a, l.b}).second);
    }
  }
}

}  // namespace
}  // namespace tulvo
