// Classic balance: the error of its definition on small hand-computed cases, k = 1, balanced networks,
// and brute force over every partition of random signed networks of up to 8 vertices.
#include "balance_testing.h"

#include "clustering/balance.h"
#include "model/report.h"

namespace tulvo {
namespace {

using testing::AllPartitions;
using testing::BalanceRun;
using testing::CanonicalFrom;
using testing::ClassicError;
using testing::SignedNetwork;
using testing::SL;
using testing::StartPartition;

void Classic(BalanceRun& t, int reps, double alpha, int minSize) {
  BeginReport(t.p, "classic");
  RunClassicBalance(t.p, reps, alpha, minSize);
  EndReport(t.p);
}

TEST(ClassicBalance, ErrorOfOneNegativeLineInsideACluster) {
  // An edge of value -2 inside a cluster adds 4 alpha, an arc 2 alpha; a positive line between two
  // clusters adds (1 - alpha) times its value (twice for an edge); a loop is always inside.
  struct Case { SL line; std::vector<int> classes; double error; };
  const Case cases[] = {
      {{1, 2, -2, true}, {1, 1}, 4 * 0.25},
      {{1, 2, -2, false}, {1, 1}, 2 * 0.25},
      {{1, 2, 3, true}, {1, 2}, 6 * 0.75},
      {{1, 2, 3, false}, {1, 2}, 3 * 0.75},
      {{2, 2, -3, true}, {1, 2}, 6 * 0.25},
      {{1, 2, -3, false}, {1, 2}, 0},
  };
  for (const Case& c : cases) {
    BalanceRun t;
    SignedNetwork(t, 2, {c.line});
    StartPartition(t, c.classes);
    Classic(t, 1, 0.25, 1);  // one repetition: only the starting partition is searched
    if (c.classes == std::vector<int>{1, 1}) {
      EXPECT_DOUBLE_EQ(t.p.CommandResults[1], c.error);
    }
    EXPECT_TRUE(t.Reported("Errors: " + RealToText(c.error, 10, 2) + "       Lines")) << c.error;
  }
}

TEST(ClassicBalance, OneClusterEndsAtOnceWithAlphaTimesTheNegativeLines) {
  BalanceRun t;
  const std::vector<SL> lines = {{1, 2, -1, true}, {2, 3, -2}, {3, 4, 5, true}, {4, 1, -0.5}, {2, 2, -1}};
  SignedNetwork(t, 4, lines);
  StartPartition(t, {1, 1, 1, 1});
  Classic(t, 7, 0.4, 1);
  const double expected = 0.4 * (2 + 2 + 0.5 + 1);
  EXPECT_DOUBLE_EQ(t.p.CommandResults[1], expected);
  EXPECT_EQ(t.p.CommandResults[2], 1);
  EXPECT_TRUE(t.Reported(" 1 solutions with " + RealToText(expected, 0, 2) + " inconsistencies found."));
  EXPECT_TRUE(t.Reported("-------     Improvements    -------"));
  // The lines listed: the negative ones inside, arcs at their tail, edges once.
  EXPECT_TRUE(t.Reported("             -1.00 :         1-2"));
  EXPECT_TRUE(t.Reported("             -2.00 :         2.3"));
  EXPECT_TRUE(t.Reported("             -1.00 :         2.2"));
  const std::string log = testing::ReadFile(t.p.state.LogFile);
  EXPECT_NE(log.find("C 2 BALANCE 1 1 [7 0.400 0 1 0 0] (4)"), std::string::npos) << log;
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina,
            "2. Balancing (diagonal/off-diagonal blocks) N1 starting with C1 [alpha=0.40, err=2.20 /1] (4)");
}

TEST(ClassicBalance, BalancedNetworksReachErrorZero) {
  // Three groups, positive lines inside and negative lines between them; the start mixes the groups.
  std::mt19937 gen(5);
  for (int round = 0; round < 4; ++round) {
    BalanceRun t;
    const int n = 9;
    auto group = [](int v) { return (v - 1) % 3; };
    std::vector<SL> lines;
    std::uniform_int_distribution<int> vertex(1, n), value(1, 4), coin(0, 1);
    for (int e = 0; e < 24; ++e) {
      const int a = vertex(gen), b = vertex(gen);
      if (a == b) continue;
      lines.push_back({a, b, double(group(a) == group(b) ? value(gen) : -value(gen)), coin(gen) == 1});
    }
    SignedNetwork(t, n, lines);
    StartPartition(t, {1, 1, 1, 2, 2, 2, 3, 3, 3});
    Classic(t, 60, 0.5, 0);
    EXPECT_EQ(t.p.CommandResults[1], 0) << round;
    // A balanced start gives every solution error 0 and no final-partition blocks.
    for (const std::string& l : t.Report()) EXPECT_EQ(l.find("Final partition"), std::string::npos);
  }
}

TEST(ClassicBalance, BruteForceMinimumAndEveryOptimalPartitionKept) {
  std::mt19937 gen(11);
  struct Shape { int n, k, m; double alpha; int minSize; };
  const Shape shapes[] = {{5, 2, 8, 0.5, 0}, {6, 3, 10, 0.25, 0}, {7, 2, 12, 0.5, 0}, {8, 3, 14, 0.75, 0},
                          {6, 2, 9, 0.5, 1},  {7, 3, 12, 0.5, 1},  {8, 2, 16, 0.25, 1}};
  for (const Shape& s : shapes) {
    for (int round = 0; round < 3; ++round) {
      BalanceRun t;
      const std::vector<SL> lines = testing::RandomSignedLines(gen, s.n, s.m);
      SignedNetwork(t, s.n, lines);
      std::vector<int> start(size_t(s.n));
      for (int v = 0; v < s.n; ++v) start[size_t(v)] = v % s.k + 1;
      StartPartition(t, start);
      // With a minimum size of 1 no cluster can empty: the search stays among partitions of exactly k
      // clusters; with 0 among all partitions into at most k clusters.
      double best = 1e300;
      std::set<std::vector<int>> optimal;
      for (const auto& c : AllPartitions(s.n, s.k)) {
        if (s.minSize == 1 && *std::max_element(c.begin() + 1, c.end()) != s.k) continue;
        const double e = ClassicError(lines, c, s.alpha);
        if (e < best) {
          best = e;
          optimal.clear();
        }
        if (e == best) optimal.insert(c);
      }
      ASSERT_LT(int(optimal.size()), kMaxKeptBalanceSolutions);
      const clu1* first = t.p.Partitions.CurrentPartition;
      Classic(t, 150, s.alpha, s.minSize);
      const clu1* result = first->nasl;
      EXPECT_DOUBLE_EQ(t.p.CommandResults[1], best) << s.n << " " << round;
      const auto kept = CanonicalFrom(result, s.n);
      EXPECT_EQ(kept.size(), size_t(t.p.CommandResults[2]));
      for (const auto& c : optimal) EXPECT_TRUE(kept.count(c)) << s.n << " " << round;
      for (const auto& c : kept) EXPECT_DOUBLE_EQ(ClassicError(lines, c, s.alpha), best);
    }
  }
}

TEST(ClassicBalance, ABalancedStartKeepsEveryTrialAtErrorZero) {
  // Only the positive edge 1-2: from 1 1 2 2 the moves of 3 and of 4 into cluster 1 keep error 0, every
  // other move or swap parts 1 and 2.
  BalanceRun t;
  SignedNetwork(t, 4, {{1, 2, 1, true}});
  StartPartition(t, {1, 1, 2, 2});
  Classic(t, 1, 0.5, 0);
  const auto& r = t.Report();
  auto at = std::find(r.begin(), r.end(), "-------  Starting partition -------");
  ASSERT_NE(at, r.end());
  EXPECT_EQ(at[1], "Errors:       0.00       Lines");
  EXPECT_EQ(at[2], std::string(35, '-'));
  EXPECT_EQ(at[3], std::string(35, '-'));  // no lines listed
  EXPECT_FALSE(t.Reported("-------     Improvements    -------"));
  const clu1* result = t.p.Partitions.PartitionList->nasl;
  EXPECT_EQ(CanonicalFrom(result, 4),
            (std::set<std::vector<int>>{{0, 1, 1, 2, 2}, {0, 1, 1, 1, 2}, {0, 1, 1, 2, 1}}));
  EXPECT_EQ(result->p, (std::vector<int>{0, 1, 1, 2, 2}));  // the first solution is the best partition
  int g = 1;
  for (const clu1* c = result; c; c = c->nasl, ++g)
    EXPECT_NE(c->vsebina.find(" [alpha=0.50, err=0.00 /" + IntToText(g) + "] (4)"), std::string::npos) << c->vsebina;
  EXPECT_TRUE(t.Reported(" 3 solutions with 0.00 inconsistencies found."));
  // The macro line names the last solution.
  const std::string log = testing::ReadFile(t.p.state.LogFile);
  EXPECT_NE(log.find("C 4 BALANCE 1 1 [1 0.500 0 0 0 0] (4)"), std::string::npos) << log;
  EXPECT_EQ(t.p.Partitions.CurrentPartition->oznaka_tabele, 4);
}

TEST(ClassicBalance, ZeroRepetitionsRunOneAndAreLoggedAsZero) {
  BalanceRun t;
  SignedNetwork(t, 3, {{1, 2, -1}, {2, 3, 1}});
  StartPartition(t, {1, 1, 2});
  Classic(t, 0, 0.5, 1);
  const std::string log = testing::ReadFile(t.p.state.LogFile);
  EXPECT_NE(log.find(" BALANCE 1 1 [0 0.500 0 1 0 0] (3)"), std::string::npos) << log;
}

TEST(BalanceChecks, PartitionsThatNoRunTakes) {
  BalanceRun t;
  Network& one = SignedNetwork(t, 3, {{1, 2, 1}});
  clu1& c = StartPartition(t, {1, 2, 3});
  struct Case { std::vector<int> classes; bool macro; std::string message; };
  const Case cases[] = {
      {{1, 2, 3}, true, ""},
      {{1, 0, 3}, false, "Value 0 in partition not allowed!"},
      {{1, -2, 3}, false, "Negative values in partition not allowed!"},
      {{1, 999999998, 3}, false, "Missing values in partition not allowed!"},
      {{1, 2, 4}, false, ""},
      {{1, 2, 4}, true, "More clusters than vertices!"},
  };
  for (const Case& x : cases) {
    for (int v = 0; v < 3; ++v) c.p[size_t(v) + 1] = x.classes[size_t(v)];
    EXPECT_EQ(BalancePartitionProblem(&one, &c, x.macro), x.message);
  }
  EXPECT_EQ(BalancePartitionProblem(&one, nullptr, false), "Network and Partition of equal size needed!");
  // The classic run's arrays of k entries must fit into memory.
  c.p[3] = 900000000;
  t.p.state.MemoryBudget = 1 << 20;
  EXPECT_EQ(ClassicBalanceProblem(t.p), kNotEnoughMemory);
  c.p[3] = 3;
  EXPECT_EQ(ClassicBalanceProblem(t.p), "");
  // 2-mode: rows 1..3 in classes 1, 2, 2; columns in 3, 3, 4, 5 run; a column in class 2 does not.
  Network& two = SignedNetwork(t, 7, {{1, 4, 1}}, 3);
  clu1& d = StartPartition(t, {1, 2, 2, 3, 3, 4, 5});
  EXPECT_EQ(BalancePartitionProblem(&two, &d, false), "");
  d.p[5] = 2;
  EXPECT_EQ(BalancePartitionProblem(&two, &d, false), "Partition is not compatible with selected 2-mode network!");
}

}  // namespace
}  // namespace tulvo
