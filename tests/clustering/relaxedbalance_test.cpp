// Relaxed balance of 1-mode and 2-mode signed networks: the block model's examples, the report's
// bookkeeping, and brute force over every partition of small random networks.
#include "balance_testing.h"

#include "clustering/balance.h"
#include "clustering/relaxedbalance.h"
#include "model/readfor.h"
#include "model/report.h"

namespace tulvo {
namespace {

using testing::AllPartitions;
using testing::BalanceRun;
using testing::CanonicalFrom;
using testing::RelaxedParams;
using testing::RelaxedTotal;
using testing::SignedNetwork;
using testing::SL;
using testing::StartPartition;

// Wraps one search in a report of its own, so a test can look up the lines it wrote through
// t.Report and t.Reported. The settings come from the same RelaxedParams that the brute-force test
// hands to RelaxedTotal, so search and check score a partition with equal alpha, penalty and null
// count.
void PosNegNull(BalanceRun& t, int reps, const RelaxedParams& q, int minSize) {
  BeginReport(t.p, "relaxed");
  RunPosNegNullBalance(t.p, reps, q.alpha, q.penalty, q.nullCount, minSize, q.location, q.diagonalPositive);
  EndReport(t.p);
}

// Slot 1 of CommandResults holds the lowest total found; slot 2, read in the brute-force test,
// holds the number of partitions kept.
double Best(const BalanceRun& t) { return t.p.CommandResults[1]; }

TEST(RelaxedBalance, OneRepetitionIsFoundOnceWithAttractionRate100) {
  BalanceRun t;
  SignedNetwork(t, 4, {{1, 2, 1}, {2, 3, -1}, {3, 4, 2}, {4, 1, -2, true}});
  StartPartition(t, {2, 2, 1, 1});  // not in canonical numbering
  RelaxedParams q;
  PosNegNull(t, 1, q, 1);
  // The total is read back from the run and formatted with the report's five decimals, so the test
  // pins the wording, the count and the rate without fixing which minimum a single repetition
  // reaches.
  const std::string best = RealToText(Best(t), 0, 5);
  EXPECT_TRUE(t.Reported(" Partitions with total inconsistency measure " + best +
                         " found 1 times. Attraction rate = 100.00000."));
  EXPECT_TRUE(t.Reported(" Analysis of the initial partition:"));
  EXPECT_TRUE(t.Reported(" Number of clusters: 2"));
  EXPECT_TRUE(t.Reported(" Alpha: 0.500"));
  EXPECT_TRUE(t.Reported(" Number of Null blocks: 0"));
  const std::string log = testing::ReadFile(t.p.state.LogFile);
  EXPECT_NE(log.find("C 2 BALANCE1M 1 1 [1 0.500 0 1 0 0.00000] (4)"), std::string::npos) << log;
}

TEST(RelaxedBalance, AnUnimprovableStartKeepsItsNumberingAndIsOnePartition) {
  // Positive edges 1-2 and 3-4, negative lines between: only {1,2}{3,4} has every block pure.
  BalanceRun t;
  SignedNetwork(t, 4, {{1, 2, 1, true}, {3, 4, 2, true}, {1, 3, -1}, {1, 4, -1, true}, {2, 3, -2}, {4, 2, -1}});
  StartPartition(t, {2, 2, 1, 1});
  RelaxedParams q;
  PosNegNull(t, 20, q, 1);
  const clu1* result = t.p.Partitions.PartitionList->nasl;
  // Vertices count from 1, so index 0 is a filler. Canonical numbering would give 1, 1, 2, 2; the
  // start's own labels survive because no repetition finds a lower total.
  EXPECT_EQ(result->p, (std::vector<int>{0, 2, 2, 1, 1}));
  // The split is stored once although 20 repetitions can reach it, also with the two numbers
  // swapped.
  EXPECT_EQ(result->nasl, nullptr);
  EXPECT_TRUE(t.Reported(" 1 partition with total inconsistency measure 0.00000 found."));
  EXPECT_EQ(result->vsebina, "2. Balancing (Pos/Neg/Null) N1 starting with C1 [alpha=0.50, err=0.00, null=0] (4)");
  // The start already totals 0, so there is no initial error to express a reduction against and
  // the line must be absent.
  EXPECT_FALSE(t.Reported(" Proportional reduction of error = 0.00000."));
}

TEST(RelaxedBalance, BlockSumsAndTheirCells) {
  // An edge of value -1 inside cluster 2 adds 2 to Neg(2,2); an arc of value 4 from cluster 1 to
  // cluster 2 adds 4 to Pos(1,2) only; sums with a fraction get 3 decimals.
  BalanceRun t;
  SignedNetwork(t, 4, {{3, 4, -1, true}, {1, 3, 4}, {1, 2, 2.5}});
  StartPartition(t, {1, 1, 2, 2});
  RelaxedParams q;
  // With diagonal blocks held to positive, block (2,2) cannot become a negative block at no cost:
  // its negative sum of 2 is charged as 0.5 * 2 = 1. Blocks (1,1) and (1,2) hold positive values
  // alone and add 0.
  q.diagonalPositive = true;
  PosNegNull(t, 1, q, 2);  // clusters of 2 vertices stay
  const auto& r = t.Report();
  // std::find stops at the first table with this title. The column header follows at offset 1 and
  // the row of cluster i at offset i + 1, hence at[2] and at[3] for clusters 1 and 2.
  auto at = std::find(r.begin(), r.end(), " Sum of positive values inside blocks - Pos(i,j):");
  ASSERT_NE(at, r.end());
  EXPECT_EQ(at[1], "          1         2  ");
  EXPECT_EQ(at[2], "   1     2.500      4   ");
  EXPECT_EQ(at[3], "   2      0         0   ");
  auto neg = std::find(r.begin(), r.end(), " Sum of negative values inside blocks - Neg(i,j):");
  ASSERT_NE(neg, r.end());
  EXPECT_EQ(neg[3], "   2      0         2   ");
  EXPECT_TRUE(t.Reported(" Total inconsistency measure: 1.00000"));  // diagonal: alpha * Neg(2,2)
}

TEST(RelaxedBalance, NullBlocksByCostAndLocation) {
  // Empty network of 4 vertices in two clusters of 2: every block costs penalty (1 - 4/16) as null.
  struct Case { int nullCount, location; bool diagonal; double total; std::vector<std::string> fit; };
  // Here a null block costs 0.75 and a positive one 0, so null blocks appear because nullCount
  // demands them, not because they fit better. Location 0 allows any block, 1 the diagonal and 2
  // the blocks off it. Equal costs are settled in row order: three null blocks take (1,1), (1,2)
  // and (2,1). A demand for 9 on the diagonal stops at the two blocks there, giving 2 * 0.75 =
  // 1.5.
  const Case cases[] = {
      {1, 0, false, 0.75, {"   1  0  P", "   2  P  P"}},
      {3, 0, false, 2.25, {"   1  0  0", "   2  0  P"}},
      {9, 1, false, 1.5, {"   1  0  P", "   2  P  0"}},
      {1, 2, false, 0.75, {"   1  P  0", "   2  P  P"}},
      {1, 1, true, 0.75, {"   1  0  P", "   2  P  P"}},
  };
  for (const Case& c : cases) {
    BalanceRun t;
    SignedNetwork(t, 4, {});
    StartPartition(t, {1, 1, 2, 2});
    RelaxedParams q;
    q.penalty = 1;
    q.nullCount = c.nullCount;
    q.location = c.location;
    q.diagonalPositive = c.diagonal;
    PosNegNull(t, 1, q, 2);
    EXPECT_TRUE(t.Reported(" Total inconsistency measure: " + RealToText(c.total, 0, 5))) << c.nullCount;
    const auto& r = t.Report();
    auto at = std::find(r.begin(), r.end(), " Best fitting blocks:");
    ASSERT_NE(at, r.end());
    EXPECT_EQ(at[2], c.fit[0]) << c.nullCount << " " << c.location;
    EXPECT_EQ(at[3], c.fit[1]);
  }
  // One cluster of every vertex: its null block covers all and costs no penalty.
  BalanceRun t;
  SignedNetwork(t, 3, {});
  StartPartition(t, {1, 1, 1});
  RelaxedParams q;
  q.penalty = 5;
  // The penalty is 5 * (1 - 9/9) = 0, so the forced null block leaves the total at 0 despite the
  // high penalty.
  q.nullCount = 1;
  PosNegNull(t, 2, q, 1);
  EXPECT_EQ(Best(t), 0);
  EXPECT_FALSE(t.Reported(" Proportional reduction of error = 0.00000."));  // initial total 0: no line
}

TEST(RelaxedBalance, BruteForceMinimumAndEveryOptimalPartitionKept) {
  std::mt19937 gen(3);
  // n is the number of vertices, k of clusters and m of random lines; q is given unchanged to both
  // the search and RelaxedTotal.
  struct Shape { int n, k, m; RelaxedParams q; };
  auto params = [](double alpha, double penalty, int nulls, int location, bool diag) {
    RelaxedParams q;
    q.alpha = alpha;
    q.penalty = penalty;
    q.nullCount = nulls;
    q.location = location;
    q.diagonalPositive = diag;
    return q;
  };
  // Penalties only with 4 or 8 vertices, where the fractions of n * n are exact in binary.
  const Shape shapes[] = {
      {5, 2, 8, params(0.5, 0, 0, 0, false)},   {6, 3, 10, params(0.25, 0, 0, 0, false)},
      {6, 2, 9, params(0.5, 0, 0, 0, true)},    {4, 3, 6, params(0.5, 0.5, 1, 0, false)},
      {4, 3, 7, params(0.5, 0.5, 2, 1, true)},  {8, 2, 12, params(0.5, 0.25, 1, 2, false)},
      {7, 3, 12, params(0.75, 0, 2, 0, false)},
  };
  for (const Shape& s : shapes) {
    for (int round = 0; round < 3; ++round) {
      BalanceRun t;
      const std::vector<SL> lines = testing::RandomSignedLines(gen, s.n, s.m);
      SignedNetwork(t, s.n, lines);
      std::vector<int> start(size_t(s.n));
      // Dealing the vertices out in turn fills all k clusters, since n is at least k in each
      // shape: n = 5 and k = 2 give 1, 2, 1, 2, 1. The search is given no cluster count, so the
      // start has to carry it.
      for (int v = 0; v < s.n; ++v) start[size_t(v)] = v % s.k + 1;
      StartPartition(t, start);
      double best = 1e300;
      std::set<std::vector<int>> optimal;
      for (const auto& c : AllPartitions(s.n, s.k)) {
        const double e = RelaxedTotal(lines, s.n, c, s.k, s.k, s.q);
        // A total must be lower by more than 1e-9 to replace the best and empty the set; one
        // within 1e-9 joins it. Without this margin, rounding noise between equal totals could
        // throw away partitions that are just as good.
        if (e < best - 1e-9) {
          best = e;
          optimal.clear();
        }
        if (std::fabs(e - best) <= 1e-9) optimal.insert(c);
      }
      // The start is remembered before the run because CurrentPartition can point to a result
      // afterwards. The results are linked behind it, so first->nasl is where they begin.
      const clu1* first = t.p.Partitions.CurrentPartition;
      // Minimum size 0 lets a cluster lose its last vertex. The 300 repetitions matter for more
      // than the minimum: the checks below need each optimal partition to be reached at least
      // once.
      PosNegNull(t, 300, s.q, 0);
      EXPECT_NEAR(Best(t), best, 1e-9) << s.n << " " << round;
      const auto kept = CanonicalFrom(first->nasl, s.n);
      // Equal sizes mean that no two kept partitions are the same split under different numbers,
      // as those would merge into one canonical entry.
      EXPECT_EQ(kept.size(), size_t(t.p.CommandResults[2]));
      // This loop finds optimal partitions the search missed, and the next one finds kept
      // partitions that are not optimal; together they require the two sets to be equal.
      for (const auto& c : optimal) EXPECT_TRUE(kept.count(c)) << s.n << " " << round;
      for (const auto& c : kept) EXPECT_NEAR(RelaxedTotal(lines, s.n, c, s.k, s.k, s.q), best, 1e-9);
    }
  }
}

TEST(RelaxedBalance, PrespecifiedBlocksFromTheGrid) {
  std::mt19937 gen(8);
  for (int round = 0; round < 4; ++round) {
    BalanceRun t;
    const int n = 6, k = 2;
    const std::vector<SL> lines = testing::RandomSignedLines(gen, n, 10);
    SignedNetwork(t, n, lines);
    StartPartition(t, {2, 1, 2, 1, 2, 1});  // prespecified runs keep the numbers: they carry the types
    tk::StringGrid& grid = t.p.Form9->StringGrid1;
    grid.SetSize(k, k);
    // Even rounds ask for N in block (2,1) and odd rounds for a null block. The blank in (2,2)
    // becomes an empty grid cell, while q.type passes it on as a space.
    const char types[2][2] = {{'P', 'N'}, {round % 2 ? '0' : 'N', ' '}};
    // SetCell takes the column first, so row i and column j are swapped in the call; in the other
    // order the types of (1,2) and (2,1) would change places.
    for (int i = 0; i < k; ++i)
      for (int j = 0; j < k; ++j) grid.SetCell(j, i, types[i][j] == ' ' ? "" : std::string(1, types[i][j]));
    RelaxedParams q;
    q.penalty = 0;
    // RelaxedTotal asks with cluster numbers from 1, while the array starts at 0. The lambda
    // refers to types of this round, so q must not outlive it.
    q.type = [&](int i, int j) { return types[i - 1][j - 1]; };
    double best = 1e300;
    // Every labelling counts here, not only canonical ones.
    for (int mask = 0; mask < (1 << n); ++mask) {
      std::vector<int> c(size_t(n) + 1);
      // Bit v - 1 of the mask puts vertex v in cluster 1 or 2: mask 5 puts vertices 1 and 3 in
      // cluster 2 and the others in 1. Swapped labels are not equivalent here, because each number
      // is tied to its block types.
      for (int v = 1; v <= n; ++v) c[size_t(v)] = (mask >> (v - 1) & 1) + 1;
      best = std::min(best, RelaxedTotal(lines, n, c, k, k, q));
    }
    BeginReport(t.p, "prespecified");
    // Alpha is passed as a plain 0.5 and must equal the default in q, which RelaxedTotal uses for
    // the expected minimum.
    RunPrespecifiedBalance(t.p, 200, 0.5, 0, 0);
    EndReport(t.p);
    EXPECT_NEAR(Best(t), best, 1e-9) << round;
    EXPECT_TRUE(t.Reported(" Penalty for small Null blocks: 0.000"));
    EXPECT_NE(t.p.Partitions.CurrentPartition->vsebina.find(". Balancing (prespecified) N1 starting with C1 [alpha=0.50, err="),
              std::string::npos);
    EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina.find("null="), std::string::npos);
  }
}

// ---------------------------------------------------------------- 2-mode

void TwoMode(BalanceRun& t, int reps, const RelaxedParams& q, int minRow, int minCol) {
  BeginReport(t.p, "2-mode");
  // Location and diagonalPositive are not passed on: rows and columns have separate clusters, so
  // there is no diagonal to treat differently.
  RunTwoModeBalance(t.p, reps, q.alpha, q.penalty, q.nullCount, minRow, minCol);
  EndReport(t.p);
}

TEST(TwoModeBalance, EmptyColumnClusterAndItsHeaders) {
  // Rows in classes 1 and 2, columns in 4 and 5: 2 row clusters, 3 column clusters, the first empty.
  BalanceRun t;
  SignedNetwork(t, 5, {{1, 3, 1}, {2, 4, -1}, {2, 5, 2, true}}, 2);
  // Column clusters are numbered on from the highest row class, 2, so they run from 3 to 5 and
  // class 3 is empty. It still gets a line in the size table and a column in the block tables.
  StartPartition(t, {1, 2, 4, 4, 5});
  RelaxedParams q;
  TwoMode(t, 1, q, 1, 2);  // one repetition, columns stay
  EXPECT_TRUE(t.Reported(" Number of ROW clusters: 2"));
  EXPECT_TRUE(t.Reported(" Number of COL clusters: 3"));
  const auto& r = t.Report();
  auto at = std::find(r.begin(), r.end(), " Number of vertices in Col clusters:");
  ASSERT_NE(at, r.end());
  EXPECT_EQ(at[1], "  3    0");
  EXPECT_EQ(at[2], "  4    2");
  EXPECT_EQ(at[3], "  5    1");
  auto pos = std::find(r.begin(), r.end(), " Sum of positive values inside blocks - Pos(i,j):");
  ASSERT_NE(pos, r.end());
  EXPECT_EQ(pos[1], "          3         4         5  ");
  // Blocks (1,4), (2,4) and (2,5) each hold a single line, so no block mixes signs and the total
  // is 0.
  EXPECT_TRUE(t.Reported(" 1 partition with 0.00000 inconsistencies found."));
  const std::string log = testing::ReadFile(t.p.state.LogFile);
  EXPECT_NE(log.find(" BALANCE2M 1 1 [1 0.500 0 1 2 0.00000] (5)"), std::string::npos) << log;
}

TEST(TwoModeBalance, EdgeAndArcCountTheSameAndAFullNullBlockHasNoPenalty) {
  BalanceRun t;
  SignedNetwork(t, 3, {{1, 3, -2, true}, {3, 2, -2, false}}, 2);
  StartPartition(t, {1, 1, 2});
  RelaxedParams q;
  q.penalty = 7;
  q.nullCount = 1;
  TwoMode(t, 1, q, 1, 1);
  const auto& r = t.Report();
  auto neg = std::find(r.begin(), r.end(), " Sum of negative values inside blocks - Neg(i,j):");
  ASSERT_NE(neg, r.end());
  // Both lines join a row to the column and count once, whatever their kind or direction: 2 + 2 =
  // 4. An edge inside a 1-mode cluster would count twice.
  EXPECT_EQ(neg[2], "   1      4   ");
  EXPECT_TRUE(t.Reported(" Total inconsistency measure: 2.00000"));  // null: alpha * 4, no penalty
}

TEST(TwoModeBalance, AnEmptyRowClusterKeepsTheColumnsApart) {
  // Rows in classes 1 and 3 (2 is empty), columns in 4 and 5: numbered canonically, the rows keep
  // classes 1 to 3 and the columns 4 to 5.
  BalanceRun t;
  SignedNetwork(t, 6, {{1, 4, 1}, {2, 5, -1}, {3, 6, 2, true}, {1, 5, -2}}, 3);
  StartPartition(t, {1, 3, 3, 4, 5, 5});
  RelaxedParams q;
  q.nullCount = 1;
  q.penalty = 0.5;
  TwoMode(t, 20, q, 0, 0);
  // The walk begins behind the start partition and covers each stored result. A column class that
  // slid down to 3 would be taken for a row cluster.
  for (const clu1* c = t.p.Partitions.PartitionList->nasl; c; c = c->nasl) {
    for (int v = 1; v <= 3; ++v) EXPECT_TRUE(c->p[size_t(v)] >= 1 && c->p[size_t(v)] <= 3) << c->vsebina;
    for (int v = 4; v <= 6; ++v) EXPECT_TRUE(c->p[size_t(v)] >= 4 && c->p[size_t(v)] <= 5) << c->vsebina;
  }
}

TEST(TwoModeBalance, BruteForceMinimum) {
  std::mt19937 gen(21);
  for (int round = 0; round < 6; ++round) {
    BalanceRun t;
    const int rows = 4, cols = 4, n = rows + cols, kr = 2, kc = 2;
    std::uniform_int_distribution<int> row(1, rows), col(rows + 1, n), value(1, 3), coin(0, 1);
    std::vector<SL> lines;
    for (int e = 0; e < 10; ++e) {
      const int a = row(gen), b = col(gen);
      const bool forward = coin(gen) == 1;
      // The order of the two ends is random, so lines from column to row are tested too. Values
      // run from 1 to 3 with either sign and are never 0.
      lines.push_back({forward ? a : b, forward ? b : a, double(coin(gen) ? value(gen) : -value(gen)), coin(gen) == 1});
    }
    SignedNetwork(t, n, lines, rows);
    StartPartition(t, {1, 2, 1, 2, 3, 4, 3, 4});
    RelaxedParams q;
    q.rows = rows;
    q.penalty = round % 2 ? 0.5 : 0;  // R * C = 16
    // Six rounds pair both penalties with each null count 0, 1 and 2 exactly once.
    q.nullCount = round % 3;
    double best = 1e300;
    for (int mask = 0; mask < (1 << n); ++mask) {
      std::vector<int> c(size_t(n) + 1);
      // Columns are shifted by kr into classes 3 and 4. The 256 masks include those that leave a
      // cluster empty, matching the minimum sizes of 0 in the run.
      for (int v = 1; v <= n; ++v) c[size_t(v)] = (mask >> (v - 1) & 1) + 1 + (v > rows ? kr : 0);
      best = std::min(best, RelaxedTotal(lines, n, c, kr, kc, q));
    }
    TwoMode(t, 200, q, 0, 0);
    EXPECT_NEAR(Best(t), best, 1e-9) << round;
  }
}

TEST(RelaxedBalanceChecks, NoRepetitionsAndTablesThatDoNotFit) {
  BalanceRun t;
  SignedNetwork(t, 3, {});
  StartPartition(t, {1, 2, 3});
  EXPECT_EQ(RelaxedBalanceProblem(t.p, 0), "Number of repetitions must be at least 1!");
  EXPECT_EQ(RelaxedBalanceProblem(t.p, 1), "");
  // The size follows from the largest class number, not from how many classes are in use: three
  // vertices are enough to ask for it.
  t.p.Partitions.CurrentPartition->p[3] = 999999997;  // a table of 10^18 blocks
  EXPECT_EQ(RelaxedBalanceProblem(t.p, 1), kNotEnoughMemory);
}

}  // namespace
}  // namespace tulvo
