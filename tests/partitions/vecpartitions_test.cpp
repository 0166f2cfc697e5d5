// The comparison of two partitions (crosstabulation statistics and Spearman's rank correlation) and the
// commands between vectors, partitions and permutations: worked examples, hand-computed cases, numpy and
// scipy as an independent oracle on random partitions, the menu items, the macro lines and a replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "macro/runner.h"
#include "mainwindow/unit1.h"
#include "model/partfile.h"
#include "partitions/partcompare.h"
#include "model/text.h"
#include "partitions/veccommands.h"
#include "partitions/vecpartitions.h"
#include "run/sessionlog.h"
#include "vectors_testing.h"

namespace tulvo {
namespace {

using testing::ExpectValues;
using testing::Ints;
using testing::Reals;
using testing::RealValues;
using testing::Values;
using testing::VecRun;
using tk::Answer;

// Value expected in a CommandResults slot whose statistic could not be computed or does not belong
// to the command that ran.
constexpr double kNot = -999999999;
constexpr int VecMissing = 999999998;  // a missing class
// Value expected in a composed vector where the class names no element of the vector.
constexpr double IR = 999999999999999.9;

// The whole line has to be equal, padding included, but its place in the list does not matter.
bool Has(const std::vector<std::string>& lines, const std::string& s) {
  return std::find(lines.begin(), lines.end(), s) != lines.end();
}
// rfind with position 0 can match only at the start of the line, so a prefix that turns up later
// in the text does not count.
bool HasPrefix(const std::vector<std::string>& lines, const std::string& s) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(s, 0) == 0; });
}

// ---------------------------------------------------------------- comparison

TEST(ComparePartitions, IdenticalPartitionsGiveOnesAndTheLineOfTheExample) {
  VecRun r;
  std::mt19937 g(5);
  Ints a(120);
  for (int& x : a) x = int(g() % 4);
  // Five equal copies, so that the line can name partitions 3 and 5 and the logged numbers can be
  // told from 1 and 2.
  for (int i = 0; i < 5; ++i) r.Part(a);
  ASSERT_TRUE(r.RunLine("C 3 INFO2CLU1 3 5 (120)"));
  EXPECT_EQ(r.LastCommand(), "C 3 INFO2CLU1 3 5 (120)");
  for (int s = 1; s <= 5; ++s) EXPECT_NEAR(r.p.CommandResults[s], 1, 1e-12) << s;
  ASSERT_TRUE(r.RunLine("C 3 INFO2CLU2 3 5 (120)"));
  EXPECT_DOUBLE_EQ(r.p.CommandResults[1], 1);
  // The previous command left 1 in this slot, so kNot shows that the slots are reset before a
  // command which fills only the first one.
  EXPECT_EQ(r.p.CommandResults[2], kNot);
  EXPECT_TRUE(Has(r.Report(), "Spearman Rank Correlation Coefficient: 1.00000000"));
  EXPECT_TRUE(Has(r.Report(), "Number of vertices used: 120"));
  // The line starts with "C 3" like one that makes a partition, yet a comparison adds none to the
  // list.
  EXPECT_EQ(r.PartitionCount(), 5);
}

TEST(ComparePartitions, ReportOfASmallCrosstabulation) {
  // A 2 x 2 table of ones: expected 1 everywhere, chi-square 0, independent classes, ARI -1/2.
  VecRun r;
  // The four vertices fill the four cells once each, with expected count 2 * 2 / 4 = 1. No pair
  // shares a cell, while rows and columns hold 2 pairs each of 6 in total: the expected index is 2
  // * 2 / 6 = 2/3, the maximum 2, and (0 - 2/3) / (2 - 2/3) = -1/2.
  clu1& a = r.Part({1, 1, 2, 2});
  clu1& b = r.Part({1, 2, 1, 2});
  ComparePartitions(r.p, a, b, 1);
  const auto& rep = r.Report();
  // The spaces are part of the expectation: a label of 10, a bar, 10 for each of the two columns,
  // a bar and 11 for the total give 43, the length of the dashes around the table rows.
  const std::vector<std::string> want = {
      "Rows:    1. part1 (4)",
      "Columns: 2. part2 (4)",
      "",
      "Crosstabs",
      "",
      "          |         1         2|      Total",
      std::string(43, '-'),
      "         1|         1         1|          2",
      "         2|         1         1|          2",
      std::string(43, '-'),
      "     Total|         2         2|          4",
      "",
      "",
      "Warning: 4 cells (100.00%) have expected frequencies less than 5!",
      "         The minimum expected cell frequency is 1.00!",
      std::string(69, '-'),
      "Chi-Square: 0.00000000",
      "Cramer's V: 0.00000000",
      std::string(32, '-'),
      "Rajski(C1 <-> C2): 0.00000000",
      "Rajski(C1 -> C2): 0.00000000",
      "Rajski(C1 <- C2): 0.00000000",
      std::string(32, '-'),
      "Adjusted Rand Index: -0.50000000",
      std::string(32, '-'),
  };
  // The block may start anywhere in the report, but from its first line on the lines must follow
  // without a gap.
  auto at = std::find(rep.begin(), rep.end(), want[0]);
  ASSERT_NE(at, rep.end());
  for (size_t i = 0; i < want.size(); ++i, ++at) {
    // This has to stop the test, not just record a failure, because the next line dereferences the
    // iterator.
    ASSERT_NE(at, rep.end());
    EXPECT_EQ(*at, want[i]) << i;
  }
  EXPECT_EQ(r.LastCommand(), "C 1 INFO2CLU1 1 2 (4)");
}

TEST(ComparePartitions, EmptyClassesSingleClassesAndExcludedVertices) {
  {  // classes 0 and 5 only in C1: the empty rows 1..4 are neither printed nor counted; C2 a single class
    VecRun r;
    // The fifth vertex has no class here, so it is left out although the other partition has one
    // for it; four vertices remain, two in class 0 and two in class 5.
    clu1& a = r.Part({0, 5, 5, 0, VecMissing});
    clu1& b = r.Part({3, 3, 3, 3, 3});
    ComparePartitions(r.p, a, b, 1);
    EXPECT_TRUE(Has(r.Report(), "Warning: 1 vertex with missing value excluded from crosstabulation!"));
    EXPECT_TRUE(Has(r.Report(), "         0|         2|          2"));
    EXPECT_TRUE(Has(r.Report(), "         5|         2|          2"));
    EXPECT_FALSE(HasPrefix(r.Report(), "Cramer's V: "));  // min(r, c) = 1
    EXPECT_TRUE(Has(r.Report(), "Rajski(C1 <-> C2): 0.00000000"));
    EXPECT_FALSE(HasPrefix(r.Report(), "Rajski(C1 -> C2)"));  // H2 = 0
    EXPECT_TRUE(Has(r.Report(), "Rajski(C1 <- C2): 0.00000000"));
  }
  {  // C1 a single class: H1 = 0, slot 4 stays
    VecRun r;
    // A negative class counts as missing just like VecMissing, which makes two excluded vertices
    // and leaves four.
    clu1& a = r.Part({1, 1, 1, 1, VecMissing, -1});
    clu1& b = r.Part({1, 2, 1, 2, 1, 1});
    ComparePartitions(r.p, a, b, 1);
    EXPECT_TRUE(Has(r.Report(), "Warning: 2 vertices with missing values excluded from crosstabulation!"));
    // With one class in C1 the smaller table dimension is 1, so Cramer's V has no value either.
    EXPECT_EQ(r.p.CommandResults[1], kNot);
    EXPECT_EQ(r.p.CommandResults[4], kNot);
    EXPECT_NEAR(r.p.CommandResults[2], 0, 1e-12);
    EXPECT_NEAR(r.p.CommandResults[3], 0, 1e-12);
  }
  {  // both a single class: no Rajski, no ARI
    VecRun r;
    clu1& a = r.Part({2, 2, 2});
    clu1& b = r.Part({4, 4, 4});
    ComparePartitions(r.p, a, b, 1);
    for (int s = 1; s <= 5; ++s) EXPECT_EQ(r.p.CommandResults[s], kNot) << s;
    EXPECT_FALSE(HasPrefix(r.Report(), "Rajski"));
    EXPECT_FALSE(HasPrefix(r.Report(), "Adjusted Rand Index"));
    // The long rule belongs to the warning about small expected counts: the single cell expects 3
    // * 3 / 3 = 3.
    EXPECT_TRUE(Has(r.Report(), std::string(69, '-')));  // the one cell expects 3 < 5
  }
}

TEST(ComparePartitions, ExpectedFrequencyOfFiveIsNotSmall) {
  VecRun r;
  Ints a, b;
  // The first ten vertices are class 1, the others class 2, and the second partition alternates,
  // so the four cells hold 5 vertices each and expect 10 * 10 / 20 = 5, exactly on the limit.
  for (int i = 0; i < 20; ++i) a.push_back(i < 10 ? 1 : 2), b.push_back(i % 2 ? 1 : 2);
  clu1& x = r.Part(a);
  clu1& y = r.Part(b);
  ComparePartitions(r.p, x, y, 1);
  // Without the warning the rule before the statistics is 28 dashes long instead of 69.
  EXPECT_TRUE(Has(r.Report(), std::string(28, '-')));
  EXPECT_FALSE(HasPrefix(r.Report(), "Warning: "));
}

TEST(ComparePartitions, RefusalsAndTheTableBound) {
  VecRun r;
  clu1& a = r.Part({1, 2, 3});
  r.Part({1, 2});
  r.Part({1, 1, 2});
  // The form's field holds the second partition by its title, number and size included; here it
  // has 2 vertices against the 3 of the current one.
  r.p.Form1->Drugipart.SetText("2. part2 (2)");
  r.p.Partitions.CurrentPartition = &a;
  AskComparePartitions(r.p, r.p.Form1->Drugipart.Text(), 1);
  EXPECT_EQ(r.Boxes().back(), "Warning: Select two different partitions of same dimensions first!");
  // A partition cannot be compared with itself: its own title in the field gives the same warning
  // as unequal sizes.
  AskComparePartitions(r.p, a.vsebina, 1);
  EXPECT_EQ(r.Boxes().back(), "Warning: Select two different partitions of same dimensions first!");
  // A macro line names its partitions by number and goes past the form's check, so its refusal has
  // another text.
  EXPECT_FALSE(r.RunLine("C 1 INFO2CLU1 1 2 (3)"));
  EXPECT_TRUE(Has(r.Boxes(), "Warning: Partitions must be of same dimensions!"));
  EXPECT_FALSE(r.RunLine("C 1 INFO2CLU1 1 1 (3)"));
  EXPECT_TRUE(Has(r.Boxes(), "Warning: Partitions must be of same dimensions!"));
  // 20000 x 10000 cells exceed the bound: a message, no statistics, no line.
  clu1& big1 = r.Part({20000, 1});
  clu1& big2 = r.Part({9999, 1});
  // A stale result is planted so that the loop below shows the slots are cleared even when the
  // table is refused.
  r.p.CommandResults[1] = 7;
  // Lines logged so far are skipped below, so the search covers just what the refused comparison
  // may have written.
  const auto before = r.LoggedLines().size();
  EXPECT_FALSE(ComparePartitions(r.p, big1, big2, 1));
  EXPECT_EQ(r.Boxes().back(), "Information: Number of clusters too large. Crosstabulation not possible.");
  for (int s = 1; s <= 5; ++s) EXPECT_EQ(r.p.CommandResults[s], kNot);
  EXPECT_FALSE(HasPrefix(r.Report(), "Chi-Square"));
  for (size_t i = before; i < r.LoggedLines().size(); ++i) EXPECT_EQ(r.LoggedLines()[i].find("INFO2CLU"), std::string::npos);
}

TEST(ComparePartitions, SpearmanMidRanksAndTooFewVertices) {
  {  // vertex 3 is left out (missing in C2) but joins the run of class 2 in C1: ranks 1, 2.5 against 1, 2
    VecRun r;
    clu1& a = r.Part({1, 2, 2});
    clu1& b = r.Part({1, 2, VecMissing});
    ComparePartitions(r.p, a, b, 2);
    // The ranks differ by 0.5 at one vertex, so S = 0.25 and with n = 2 the coefficient is 1 - 6 *
    // 0.25 / (2 * 3) = 0.75.
    EXPECT_DOUBLE_EQ(r.p.CommandResults[1], 0.75);
    EXPECT_TRUE(Has(r.Report(), "Number of vertices used: 2"));
  }
  {  // ties: hand ranks (1.5, 1.5, 3) and (1, 2.5, 2.5): S = 0.25 + 1 + 0.25, rho = 1 - 6 * 1.5 / 24
    VecRun r;
    clu1& a = r.Part({4, 4, 7});
    clu1& b = r.Part({0, 9, 9});
    ComparePartitions(r.p, a, b, 2);
    // The divisor is n(n² - 1) = 3 * 8 = 24, giving 0.625. The plain formula applies despite the
    // ties; a product-moment correlation of the same ranks would give 0.5, so this case tells the
    // two apart.
    EXPECT_DOUBLE_EQ(r.p.CommandResults[1], 1 - 6.0 * 1.5 / 24);
  }
  {  // one usable vertex: neither coefficient nor index
    VecRun r;
    clu1& a = r.Part({1, VecMissing});
    clu1& b = r.Part({2, 3});
    ComparePartitions(r.p, a, b, 2);
    EXPECT_TRUE(Has(r.Report(), "Spearman Rank Correlation Coefficient cannot be computed!"));
    EXPECT_EQ(r.p.CommandResults[1], kNot);
    // The same pair goes through the crosstabulation: one vertex forms no pair, so the index,
    // which counts pairs, stays unset.
    ComparePartitions(r.p, a, b, 1);
    EXPECT_FALSE(HasPrefix(r.Report(), "Adjusted Rand Index"));
    EXPECT_EQ(r.p.CommandResults[5], kNot);
  }
}

// Writes the classes as two rows, "a ..." and "b ...", runs the script and reads "name value"
// pairs. Reading stops at the first value that does not parse as a number, and names not read make
// the caller's at() throw instead of passing as 0.
std::map<std::string, double> VecPartOracle(const testing::TempDir& dir, const Ints& a, const Ints& b) {
  std::ofstream in(dir / "cmp.txt");
  in << "a";
  for (int x : a) in << " " << x;
  in << "\nb";
  for (int x : b) in << " " << x;
  in << "\n";
  // Closing writes out the buffer; the script opens the file by name right after this.
  in.close();
  const std::string script = std::string(TULVO_TEST_DATA) + "/oracle/compare_oracle.py";
  const std::string command = "/usr/bin/python3 '" + script + "' '" + (dir / "cmp.txt") + "' '" +
                              (dir / "cmp.out") + "' 2>'" + (dir / "cmp.err") + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << "numpy and scipy are needed: " << testing::ReadFile(dir / "cmp.err");
  std::map<std::string, double> out;
  std::ifstream f(dir / "cmp.out");
  std::string name;
  double v;
  while (f >> name >> v) out[name] = v;
  return out;
}

// Searches from the end, so that when several commands have written the same label the newest
// value is taken. A missing label fails the test, and the 0 returned only lets it go on.
double ReportedReal(const std::vector<std::string>& rep, const std::string& prefix) {
  for (auto it = rep.rbegin(); it != rep.rend(); ++it)
    if (it->rfind(prefix, 0) == 0) return std::stod(it->substr(prefix.size()));
  ADD_FAILURE() << prefix;
  return 0;
}

TEST(ComparePartitions, AgreesWithNumpyAndScipyOnRandomPartitions) {
  struct Case {
    int n, k1, k2;
    bool missing;
  };
  // The shapes differ on purpose: more columns than rows, more rows than columns, and a square
  // table without missing classes.
  for (const Case& c : {Case{3000, 7, 12, true}, Case{5000, 40, 3, true}, Case{2000, 5, 5, false}}) {
    VecRun r;
    std::mt19937 g(unsigned(c.n + c.k1));
    Ints a(size_t(c.n)), b(size_t(c.n));
    for (int i = 0; i < c.n; ++i) {
      a[size_t(i)] = int(g() % unsigned(c.k1));
      // b depends on a in part, so that the statistics are far from 0.
      b[size_t(i)] = g() % 3 == 0 ? a[size_t(i)] % c.k2 : int(g() % unsigned(c.k2));
      // The two partitions get different missing codes, 999999998 here and 999999999 below, and
      // lose vertices independently, so a vertex may be missing in one or in both.
      if (c.missing && g() % 50 == 0) a[size_t(i)] = VecMissing;
      if (c.missing && g() % 60 == 0) b[size_t(i)] = VecMissing + 1;
    }
    clu1& x = r.Part(a);
    clu1& y = r.Part(b);
    const auto o = VecPartOracle(r.dir, a, b);
    ComparePartitions(r.p, x, y, 1);
    // Chi-square has no result slot and is read from the report, which prints 8 decimals; hence
    // the absolute 1e-8 beside the relative tolerance.
    const double chi = ReportedReal(r.Report(), "Chi-Square: ");
    EXPECT_NEAR(chi, o.at("chi2"), 1e-9 * o.at("chi2") + 1e-8);
    EXPECT_NEAR(r.p.CommandResults[1], o.at("cramer"), 1e-9);
    EXPECT_NEAR(r.p.CommandResults[2], o.at("rajski12"), 1e-9);
    EXPECT_NEAR(r.p.CommandResults[3], o.at("rajski1to2"), 1e-9);
    EXPECT_NEAR(r.p.CommandResults[4], o.at("rajski2to1"), 1e-9);
    EXPECT_NEAR(r.p.CommandResults[5], o.at("ari"), 1e-9);
    // A vertex missing in one partition still joins the run of its class in the other, as the
    // mid-rank test shows, so ranks taken over the kept vertices alone would differ. The
    // coefficient is compared only where no vertex is missing.
    if (!c.missing) {
      ComparePartitions(r.p, x, y, 2);
      EXPECT_NEAR(r.p.CommandResults[1], o.at("spearman"), 1e-9);
    }
  }
}

// ---------------------------------------------------------------- vectors with partitions

TEST(VectorsWithPartitions, ShrinkExamples) {
  // s is the class whose vertices stay single, kind the value for a cluster: 1 sum, 2 mean, 3
  // minimum, 4 maximum, 5 median. A null title or line is not checked.
  struct Case {
    int s, kind;
    Ints classes;
    Reals values, want;
    const char* title;
    const char* line;
  };
  const Ints c{1, 1, 2, 0, 2};
  const Reals v{1, 3, 5, 7, 9};
  // Shrunk clusters come first, then the kept vertices. With s = 2 class 1 gives 1 + 3 = 4, class
  // 0 gives 7, and 5 and 9 follow unshrunk. The median of 9, 1, 8, 2 is (2 + 8) / 2 = 5; a cluster
  // holding only missing values gives 999999998.
  const Case cases[] = {
      {0, 1, c, v, {4, 14, 7}, "3. Shrinking [Sum] in V1 vertices determined by C1 [0] (3)", "V 3 SHRV 1 1 [0,1] (3)"},
      {2, 1, c, v, {4, 7, 5, 9}, nullptr, "V 3 SHRV 1 1 [2,1] (4)"},
      {9, 1, c, v, {4, 14, 7}, nullptr, nullptr},   // s not a class: every class shrunk, class 0 too
      {0, 2, c, v, {2, 7, 7}, "3. Shrinking [Mean] in V1 vertices determined by C1 [0] (3)", nullptr},
      {0, 3, c, v, {1, 5, 7}, nullptr, nullptr},
      {0, 4, c, v, {3, 9, 7}, nullptr, "V 3 SHRV 1 1 [0,4] (3)"},
      {0, 5, {1, 1, 1, 1, 2, 2, 2}, {9, 1, 8, 2, 1, 8, 2}, {5, 2}, nullptr, nullptr},
      // a missing class belongs to no cluster; a missing value takes no part in a median
      {0, 5, {1, 1, 1, VecMissing, 2}, {1, 999999998, 3, 50, 999999998}, {2, 999999998}, nullptr, nullptr},
      {0, 1, {1, VecMissing, 1, 3}, {1, 2, 3, 4}, {4, 4}, nullptr, nullptr},
  };
  for (const Case& k : cases) {
    VecRun r;
    r.Vec(k.values);
    r.Part(k.classes);
    // This vector takes no part: it makes the result number 3 while its source is still V1, so the
    // two numbers in title and log line cannot be confused. The current vector is then set to the
    // first one.
    r.Vec({0});
    r.p.Vectors.CurrentVector = r.p.Vectors.VectorList;
    ShrinkVector(r.p, k.s, k.kind);
    ExpectValues(RealValues(r.CurVec()), k.want);
    if (k.title) EXPECT_EQ(r.CurVec().vsebina, k.title);
    if (k.line) EXPECT_EQ(r.LastCommand(), k.line);
  }
}

// A negative cluster number is refused as in shrinking a network: no vector, no logged line. The kept
// cluster may be negative.
TEST(VectorsWithPartitions, ShrinkRefusesNegativeClusters) {
  // The second set has a missing class as well as a negative one: a missing class alone only drops
  // its vertex, but the -4 beside it still refuses the command.
  for (const Ints& classes : {Ints{1, -2, 1, -2, 3, 0}, Ints{1, VecMissing, 1, -4}}) {
    VecRun r;
    r.Vec(Reals(classes.size(), 1.0));
    r.Part(classes);
    const size_t logged = r.LoggedLines().size();
    EXPECT_FALSE(ShrinkVector(r.p, 0, 1));
    EXPECT_EQ(r.dialogs.shown.back().text, "Cannot shrink: negative or missing cluster numbers in partition!");
    // The list still ends at its first vector, so nothing was appended before the refusal.
    EXPECT_EQ(r.p.Vectors.VectorList->nasl, nullptr);
    EXPECT_EQ(r.LoggedLines().size(), logged);
  }
  VecRun r;
  r.Vec({1, 2, 3});
  r.Part({-2, 1, -2});
  EXPECT_TRUE(ShrinkVector(r.p, -2, 1));
  // Cluster 1 holds only the second vertex and gives 2; the kept vertices of class -2 follow with
  // their own values 1 and 3.
  ExpectValues(RealValues(r.CurVec()), {2, 1, 3});
}

TEST(VectorsWithPartitions, ExtractPermutationAndConversions) {
  VecRun r;
  vec& v = r.Vec({3, 1, 2});
  r.Part({1, 6, 4});
  // The list mixes a range and a single class: 1 lies in 1-3 and 6 is named, while 4 is neither,
  // so the third vertex drops out.
  ExtractSubvector(r.p, "[1-3,6]");
  ExpectValues(RealValues(r.CurVec()), {3, 1});
  EXPECT_EQ(r.CurVec().vsebina, "2. Extracting from V1 vertices determined by C1 [1-3,6] (2)");
  EXPECT_EQ(r.LastCommand(), "V 2 EXTV 1 1 [1-3,6] (2)");
  r.p.Vectors.CurrentVector = &v;
  ExtractSubvector(r.p, "[9]");
  // A selection without vertices still makes a vector, of size 0. It takes number 3, which is why
  // the vector made from the permutation below is number 4.
  EXPECT_EQ(r.CurVec().dimen, 0);
  r.p.Vectors.CurrentVector = &v;
  MakePermutationFromVector(r.p);
  // Element i is the vertex with the i-th smallest value: 1 stands at vertex 2, 2 at vertex 3 and
  // 3 at vertex 1. The ranks would be 3, 1, 2 instead.
  EXPECT_EQ(Values(r.CurPerm()), (Ints{2, 3, 1}));
  EXPECT_EQ(r.CurPerm().vsebina, "1. From Vector 1 (3)");
  EXPECT_EQ(r.LastCommand(), "P 1 MAKEVECPERM 1 (3)");
  MakeVectorFromPermutation(r.p);
  ExpectValues(RealValues(r.CurVec()), {2, 3, 1});
  EXPECT_EQ(r.LastCommand(), "V 4 MAKEPERMVEC 1 (3)");
  MakeVectorFromPartition(r.p);
  ExpectValues(RealValues(r.CurVec()), {1, 6, 4});
  EXPECT_EQ(r.CurVec().vsebina, "5. From partition 1 (3)");
  // The classes serve as indices into the vector: 2 picks its second value, 1, while 0, 7 and the
  // missing class lie outside 1..3 and give IR. The result has the partition's size, 4, not the
  // vector's.
  r.Part({2, 0, 7, VecMissing});
  r.p.Vectors.CurrentVector = &v;
  ComposePartitionWithVector(r.p);
  ExpectValues(RealValues(r.CurVec()), {1, IR, IR, IR});
  EXPECT_EQ(r.CurVec().vsebina, "6. Functional Composition C2*V1 (4)");
  EXPECT_EQ(r.LastCommand(), "V 6 FUNCCOMPPARTVECT 2 1 (4)");
  r.p.Vectors.CurrentVector = &v;
  ComposePermutationWithVector(r.p);
  // The permutation 2, 3, 1 came from sorting this very vector, so composing the two gives its
  // values in ascending order.
  ExpectValues(RealValues(r.CurVec()), {1, 2, 3});
  EXPECT_EQ(r.LastCommand(), "V 7 FUNCCOMPPERMVECT 1 1 (3)");
}

TEST(VectorsWithPartitions, PartitionsFromVectors) {
  struct Case {
    Reals values;
    std::string text;
    Ints want;
  };
  // "#k" spaces k - 1 thresholds evenly from the minimum, the last one a step below the maximum:
  // "#4" on 0..3 gives 0, 1, 2. A value on a threshold falls in the lower class. Thresholds are
  // rounded to 5 decimals, so 1/3 lies above 0.33333 and 2/3 below 0.66667, and both get class 3.
  // A comma does not separate thresholds: "1,2" leaves a single class.
  const Case cases[] = {
      {{0, 1, 2, 3}, "#4", {1, 2, 3, 4}},
      {{0, 1, 2, 3}, "#1", {1, 1, 1, 1}},
      {{0, 1, 2, 3}, "#0", {1, 1, 1, 1}},
      {{0, 1, 2, 3}, "# 3.7", {1, 2, 3, 3}},  // three clusters: thresholds 0 and 1.5
      {{0, 1, 1.5, 2, 3}, "1 2", {1, 1, 2, 2, 3}},
      {{0, 1, 1.5, 2, 3}, "1,2", {1, 1, 1, 1, 1}},
      {{0, 0.1, 1.0 / 3, 0.5, 2.0 / 3, 1}, "#4", {1, 2, 3, 3, 3, 4}},  // thresholds 0, 0.33333, 0.66667
  };
  for (const Case& c : cases) {
    VecRun r;
    r.Vec(c.values);
    ASSERT_TRUE(MakePartitionFromVector(r.p, c.text)) << c.text;
    EXPECT_EQ(Values(r.CurPart()), c.want) << c.text;
    EXPECT_EQ(r.LastCommand(), "C 1 MAKEVECPAR 1 [" + c.text + "] (" + std::to_string(c.values.size()) + ")");
  }
  // "#k" against the threshold list written out, on random values and many classes.
  VecRun r;
  std::mt19937 g(3);
  Reals values(3000);
  for (double& x : values) x = std::uniform_real_distribution<double>(-7, 13)(g);
  // The random values need not reach the ends of the range, so both are planted; the step used
  // below, 20 / 136, holds only for a minimum of -7 and a maximum of 13.
  values[5] = -7, values[6] = 13;
  r.Vec(values);
  ASSERT_TRUE(MakePartitionFromVector(r.p, "#137"));
  const Ints direct = Values(r.CurPart());
  std::string list;
  // 137 classes need 136 thresholds, i = 0..135, written with the 5 decimals that the counted form
  // rounds to.
  for (int i = 0; i <= 135; ++i) list += RealToText(-7 + i * (20.0 / 136), 0, 5) + " ";
  ASSERT_TRUE(MakePartitionFromVector(r.p, list));
  EXPECT_EQ(direct, Values(r.CurPart()));
  // The number does not fit in a 32-bit int and must be refused, not wrapped to some smaller
  // count.
  EXPECT_FALSE(MakePartitionFromVector(r.p, "#99999999999"));
  EXPECT_EQ(r.Boxes().back(), "Warning: Number of clusters is too large!");

  VecRun s;
  s.Vec({0, 0.5, 1, 1.5, -3});
  ASSERT_TRUE(MakePartitionByThresholdStep(s.p, 0, 1));
  // The thresholds run 0, 1, 2 and so on, and a value on one belongs to the lower class: 0 and -3
  // get 1, 0.5 and 1 get 2, 1.5 gets 3.
  EXPECT_EQ(Values(s.CurPart()), (Ints{1, 2, 2, 3, 1}));
  EXPECT_EQ(s.CurPart().vsebina, "1. From Vector 1 [0.000,1.000] (5)");
  EXPECT_EQ(s.LastCommand(), "C 1 MAKEVECPARSTEP 1 [0.000,1.000] (5)");
  EXPECT_FALSE(MakePartitionByThresholdStep(s.p, 0, 0));
  EXPECT_EQ(s.PartitionCount(), 1);  // refused: nothing made
  s.Vec({-3.7, 0.9, 3.7});
  ASSERT_TRUE(MakePartitionByTruncating(s.p));
  // The sign is dropped and the fraction cut off, not rounded: -3.7 and 3.7 both become 3, and 0.9
  // becomes 0.
  EXPECT_EQ(Values(s.CurPart()), (Ints{3, 0, 3}));
  EXPECT_EQ(s.CurPart().vsebina, "2. Absolute Truncating Vector V2 (3)");
  // 3e9 is beyond the largest 32-bit class number, 2147483647, and this one value refuses the
  // whole vector.
  s.Vec({1, 3e9});
  EXPECT_FALSE(MakePartitionByTruncating(s.p));
  EXPECT_EQ(s.PartitionCount(), 2);
}

// "#k" against the threshold list written out and read back, where the rounding to 5 decimals is
// delicate: values on a grid of 1/64 (thresholds exactly halfway between two 5-decimal texts), negative
// ranges, values near a billion, values on the thresholds themselves and the missing value.
TEST(VectorsWithPartitions, CountedClassesMatchTheWrittenThresholds) {
  struct Case {
    double lo, hi;
    int k;
    bool grid;  // values on multiples of 1/64
  };
  // In the first case the step is 1/64 = 0.015625, halfway between 0.01562 and 0.01563. The 1e9
  // range is so narrow that 5 decimals make neighbouring thresholds coincide, and in the last case
  // lo equals hi, so the step is 0.
  const Case cases[] = {{0, 1, 65, true},       {-3, 5, 129, true},          {-1e9, -1e9 + 7, 449, true},
                        {-7.3, 13.1, 1000, false}, {1e9, 1e9 + 0.001, 30, false}, {0, IR, 7, false},
                        {-2e10, 3e10, 50, false},  {2.5, 2.5, 5, true}};
  std::mt19937 g(11);
  for (const Case& c : cases) {
    Reals values(4000);
    for (double& x : values) {
      x = std::uniform_real_distribution<double>(c.lo, c.hi)(g);
      // Rounding to the grid could leave the range, which would change the minimum or maximum and
      // with it the counted thresholds; the clamp prevents that.
      if (c.grid) x = std::clamp(std::round(x * 64) / 64, c.lo, c.hi);
    }
    values[0] = c.lo, values[1] = c.hi;
    std::string list;
    for (int i = 0; i <= c.k - 2; ++i) {
      const double t = c.lo + i * ((c.hi - c.lo) / (c.k - 1));
      list += RealToText(t, 0, 5) + " ";
      double back = 0;
      TryTextToReal(RealToText(t, 0, 5), back);
      // The offset of 2 keeps the planted minimum and maximum in place. At most 999 thresholds
      // occur, so the modulus never makes two of them share a slot.
      values[size_t(2 + i % 3000)] = g() % 2 ? back : t;  // on a threshold, or on its unrounded value
    }
    VecRun r;
    r.Vec(values);
    const std::string text = "#" + std::to_string(c.k);
    ASSERT_TRUE(MakePartitionFromVector(r.p, text)) << text;
    const Ints counted = Values(r.CurPart());
    Ints written(values.size());
    // The classes are numbered from 1 like the vertices, so the buffer has one element more and
    // element 0 is skipped when copying.
    std::vector<int> classes(values.size() + 1);
    ClassifyVectorByThresholds(r.CurVec(), classes, int(values.size()), list);
    std::copy(classes.begin() + 1, classes.end(), written.begin());
    EXPECT_EQ(counted, written) << c.lo << " " << c.hi << " " << c.k;
  }
}

TEST(VectorsWithPartitions, CountsAndExtremesByClusters) {
  VecRun r;
  // No class here is 1 or more, so there is nothing to count and the result is an empty partition.
  // There is no vector yet, and the command is logged as INFPAR with the partition alone.
  r.Part({0, VecMissing, -2});
  ASSERT_TRUE(CountMinMaxByClusters(r.p));
  EXPECT_EQ(r.CurPart().dimen, 0);
  EXPECT_EQ(r.LastCommand(), "C 2 INFPAR 1 (0)");
  // Class 3 holds 5 and 7, class 1 holds 1, and class 2 is empty. The vertices of class 0 and of
  // the missing class are not counted, so their 2 and 9 appear in neither extreme.
  r.Vec({5, 1, 7, 2, 9});
  r.Part({3, 1, 3, 0, VecMissing});
  ASSERT_TRUE(CountMinMaxByClusters(r.p));
  EXPECT_EQ(Values(r.CurPart()), (Ints{1, 0, 2}));
  EXPECT_EQ(r.CurPart().vsebina, "4. Number of vertices in clusters of C3 (3)");
  EXPECT_EQ(r.LastCommand(), "C 4 INFPARVEC 3 1 (3)");
  // The empty class 2 has minimum 999999999 and maximum -999999999, a minimum above the maximum,
  // so it cannot be taken for a class with data.
  ExpectValues(RealValues(r.CurVec()), {1, 999999999, 5});
  EXPECT_EQ(r.CurVec().vsebina, "3. Min in V1 according to C3 (3)");
  // The maxima are made before the minima: they are vector 2, and the minima, vector 3, end up
  // current.
  ExpectValues(RealValues(*r.p.Vectors.VectorList->nasl), {1, -999999999, 7});
  EXPECT_EQ(r.p.Vectors.VectorList->nasl->vsebina, "2. Max in V1 according to C3 (3)");
}

// ---------------------------------------------------------------- macro lines, menu, replay

TEST(VectorsWithPartitions, MacroLinesReplayAndLogAgain) {
  struct Case {
    const char* line;
    char kind;
    Reals want;
  };
  // The number after the type letter is that of the new object and the one in parentheses its
  // size; both must come out as written. In the step line the thresholds are -1, 1.5, 4, 6.5 and
  // 9, so 1 gets class 2, 3 gets 3, 5 gets 4, and 7 and 9 get 5.
  const Case cases[] = {
      {"V 3 SHRV 1 1 [0,1] (3)", 'V', {4, 14, 7}},
      {"V 3 EXTV 1 1 [1-2] (4)", 'V', {1, 3, 5, 9}},
      {"V 3 MVEC 1 (5)", 'V', {1, 1, 2, 0, 2}},
      {"V 3 MAKEPERMVEC 1 (5)", 'V', {5, 4, 3, 2, 1}},
      {"V 3 FUNCCOMPPARTVECT 1 2 (5)", 'V', {-2.5, -2.5, 3.2, IR, 3.2}},
      {"V 3 FUNCCOMPPERMVECT 1 1 (5)", 'V', {9, 7, 5, 3, 1}},
      {"C 2 MAKEVECPAR 1 [#3] (5)", 'C', {1, 2, 2, 3, 3}},
      {"C 2 MAKEVECPAR 1 [4 6] (5)", 'C', {1, 1, 2, 3, 3}},
      {"C 2 MAKEVECPARSTEP 1 [-1.000,2.500] (5)", 'C', {2, 3, 4, 5, 5}},
      {"C 2 MAKETRUNCPAR 2 (2)", 'C', {2, 3}},
      {"C 2 INFPAR 1 (2)", 'C', {2, 2}},
      {"C 2 INFPARVEC 1 1 (2)", 'C', {2, 2}},
      {"P 2 MAKEVECPERM 2 (2)", 'P', {1, 2}},
  };
  for (const Case& c : cases) {
    VecRun r;
    r.Vec({1, 3, 5, 7, 9});
    r.Vec({-2.5, 3.2});
    r.Part({1, 1, 2, 0, 2});
    r.Perm({5, 4, 3, 2, 1});
    ASSERT_TRUE(r.RunLine(c.line)) << c.line;
    // The command logs the line it was given character for character, so a log made by a replay
    // can be replayed again.
    EXPECT_EQ(r.LastCommand(), c.line);
    Reals got;
    if (c.kind == 'V') got = RealValues(r.CurVec());
    // For a vector line the loop still walks the current permutation but adds nothing; the values
    // were taken above.
    for (int x : Values(c.kind == 'C' ? r.CurPart() : r.CurPerm()))
      if (c.kind != 'V') got.push_back(x);
    ExpectValues(got, c.want);
    EXPECT_TRUE(r.dialogs.shown.empty()) << c.line;
  }
  // Two values against three classes: both lines are refused, and the count at the end shows that
  // no vector was left behind.
  VecRun r;
  r.Vec({1, 2});
  r.Part({1, 1, 2});
  EXPECT_FALSE(r.RunLine("V 2 SHRV 1 1 [0,1] (2)"));
  EXPECT_TRUE(Has(r.Boxes(), "Warning: Partition and Vector must be of same dimensions!"));
  EXPECT_FALSE(r.RunLine("V 2 EXTV 1 1 [1] (2)"));
  EXPECT_TRUE(Has(r.Boxes(), "Warning: Partition and Vector must be of same dimensions!"));
  EXPECT_EQ(r.VectorCount(), 1);
}

// Binds the window once the base class has built the program, then refreshes it so that the form
// starts in step with the still empty lists. Tests that load objects directly call Refresh again
// before clicking.
struct VecPartMenuRun : VecRun {
  MainWindow& w = *p.Form1;
  VecPartMenuRun() { Refresh(); }
};

TEST(VectorsWithPartitions, ItemsStandInTheirMenusAndCheckTheirObjects) {
  VecPartMenuRun m;
  struct Item {
    const char* menu;
    const char* name;
    const char* caption;
  };
  // The captions are compared exactly, so the double spaces in "Extract  Subvector" and "First
  // Threshold  and Step" are part of the expectation.
  for (const Item& i : {Item{"PartitionsMenu1", "CramersV1", "Cramer's V, Rajski, Adjusted Rand Index"},
                        Item{"PartitionsMenu1", "SpearmanRank1", "Spearman Rank"},
                        Item{"PartitionMenu1", "MakeVector1", "Make Vector"},
                        Item{"PartitionMenu1", "MinMaxVector1", "Count, Min-Max Vector"},
                        Item{"VectorMenu1", "Extract2", "Extract  Subvector"}, Item{"VectorMenu1", "a1", "Mean"},
                        Item{"VectorMenu1", "Median2", "Median"},
                        Item{"VectorMenu1", "FirstThresholdandStep1", "First Threshold  and Step"},
                        Item{"VectorMenu1", "byTruncating1", "by Truncating (Abs)"},
                        Item{"VectorMenu1", "MakePermutation2", "Make Permutation"},
                        Item{"PermutationMenu1", "MakeVector2", "Make Vector"},
                        Item{"FunctionalComposition1", "VectorPartition1", "Partition*Vector"},
                        Item{"FunctionalComposition1", "VectorPermutation1", "Permutation*Vector"}}) {
    tk::MenuItem* menu = m.w.Menu().Find(i.menu);
    ASSERT_NE(menu, nullptr) << i.menu;
    // The search starts at the menu found above, not at the whole menu bar, so an item moved to
    // another menu is noticed.
    tk::MenuItem* item = menu->Find(i.name);
    ASSERT_NE(item, nullptr) << i.name;
    EXPECT_EQ(item->Caption(), i.caption) << i.name;
  }
  // No object is loaded, so the clicks below reach the commands' own checks; the text of the box
  // tells which objects a command asks for.
  m.w.Sum2.Click();
  EXPECT_EQ(m.Boxes().back(), "Warning: Vector and Partition of equal size needed!");
  m.w.MinMaxVector1.Click();
  EXPECT_EQ(m.Boxes().back(), "Warning: Partition (and Vector of equal size) needed!");
  m.w.VectorPartition1.Click();
  EXPECT_EQ(m.Boxes().back(), "Warning: Partition and Vector needed!");
  m.w.VectorPermutation1.Click();
  EXPECT_EQ(m.Boxes().back(), "Warning: Permutation and Vector needed!");
  m.w.CramersV1.Click();
  EXPECT_EQ(m.Boxes().back(), "Warning: Select two different partitions of same dimensions first!");
  // For these three the test asks only that nothing is made, not which message is shown.
  m.w.MakePermutation2.Click();
  m.w.MakeVector1.Click();
  m.w.MakeVector2.Click();
  EXPECT_EQ(m.VectorCount(), 0);
  EXPECT_EQ(m.PermutationCount(), 0);
}

// Runs the commands through the menu, then replays the session log in a second program and
// compares the resulting objects, which catches a command whose logged line does not reproduce its
// effect.
TEST(VectorsWithPartitions, MenuCommandsReplayFromTheSessionLogToTheSameObjects) {
  VecPartMenuRun first;
  const std::string cluFile = first.dir / "c.clu", cluFile2 = first.dir / "d.clu", vecFile = first.dir / "v.vec";
  testing::WriteFile(cluFile, "*Vertices 5\r\n1\r\n1\r\n2\r\n0\r\n2\r\n");
  testing::WriteFile(cluFile2, "*Vertices 5\r\n1\r\n2\r\n2\r\n1\r\n2\r\n");
  testing::WriteFile(vecFile, "*Vertices 5\r\n1\r\n3\r\n5\r\n7\r\n9\r\n");
  PartitionLists& l = first.p.Partitions;
  // The objects are read from files so that the log can load them again. The second file is read
  // first: it becomes partition 1, and the other one is partition 2 and current.
  ASSERT_TRUE(ReadPartitionFile(first.p, l.PartitionList, cluFile2, l.CurrentPartition, true, true));
  ASSERT_TRUE(ReadPartitionFile(first.p, l.PartitionList, cluFile, l.CurrentPartition, true, true));
  ASSERT_TRUE(ReadVectorFile(first.p, first.p.Vectors.VectorList, vecFile, first.p.Vectors.CurrentVector, true));
  first.Refresh();
  MainWindow& w = first.w;
  // The field names partition 1 while partition 2 is current, so the logged line must read "2 1":
  // the current partition comes first.
  w.Drugipart.SetText(l.PartitionList->vsebina);
  w.CramersV1.Click();
  EXPECT_EQ(first.LastCommand(), "C 2 INFO2CLU1 2 1 (5)");
  w.SpearmanRank1.Click();
  // The answer has to be queued before the click, because the dialog opens and is answered inside
  // Click.
  first.dialogs.Expect(Answer::Typed("2"));
  w.Median2.Click();
  // The typed 2 is the kept class and 5 the kind for the median. Classes 1 and 0 shrink to one
  // value each and the two vertices of class 2 stay, which makes 4.
  EXPECT_EQ(first.LastCommand(), "V 2 SHRV 1 2 [2,5] (4)");
  // The shrunk vector has 4 values and is current; the partition has 5 vertices, so extracting
  // needs the loaded vector again.
  first.p.Vectors.CurrentVector = first.p.Vectors.VectorList;
  first.dialogs.Expect(Answer::Typed("1 2"));
  w.Extract2.Click();
  EXPECT_EQ(first.LastCommand(), "V 3 EXTV 1 2 [1,2] (4)");
  first.dialogs.Expect(Answer::Typed("#3"));
  w.SelectedThresholds2.Click();
  // The two dialogs are answered in the order queued: the first threshold, then the step.
  first.dialogs.Expect(Answer::Typed("2"));
  first.dialogs.Expect(Answer::Typed("1.5"));
  w.FirstThresholdandStep1.Click();
  w.byTruncating1.Click();
  w.MakePermutation2.Click();
  w.MakeVector2.Click();
  w.MakeVector1.Click();
  w.VectorPartition1.Click();
  w.VectorPermutation1.Click();
  w.MinMaxVector1.Click();
  // Collects titles and values of the vectors, partitions and permutations in list order, so the
  // comparison also covers numbering, names and sizes. The integer classes become reals to share
  // one type.
  const auto take = [](Program& p) {
    std::vector<std::pair<std::string, Reals>> s;
    for (kazvec v = p.Vectors.VectorList; v; v = v->nasl) s.push_back({v->vsebina, RealValues(*v)});
    for (kazclu c = p.Partitions.PartitionList; c; c = c->nasl) {
      Reals x;
      for (int e : Values(*c)) x.push_back(e);
      s.push_back({c->vsebina, x});
    }
    for (kazclu c = p.Partitions.PermutationList; c; c = c->nasl) {
      Reals x;
      for (int e : Values(*c)) x.push_back(e);
      s.push_back({c->vsebina, x});
    }
    return s;
  };
  const auto made = take(first.p);
  // Three objects are loaded and ten of the clicks make one each, so 14 is reached only if the
  // last click made something too. It also keeps two nearly empty programs from passing as equal.
  ASSERT_GE(made.size(), 14u);
  VecRun second;
  // The second program starts empty and gets its objects only through the log. The data files lie
  // in the first run's directory, so that run must still exist here.
  ASSERT_TRUE(RunMacroFile(second.p, first.p.state.LogFile, FileRunState(second.p), ""));
  EXPECT_EQ(take(second.p), made);
}

}  // namespace
}  // namespace tulvo
