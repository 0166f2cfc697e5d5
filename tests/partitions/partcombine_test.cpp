// Commands on two and three partitions: the examples, the treatment of missing classes, the refusals of
// the front ends, and agreement with direct computations on random partitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "model/reportwindow.h"
#include "model/text.h"
#include "partitions/partcombine.h"
#include "partitions_testing.h"
#include "toolkit/parallel.h"

namespace tulvo {
namespace {

using testing::Ints;
using testing::PartRun;
using testing::Values;

// Threshold for missing classes. Sums turn anything from here up into M, while minimum and maximum
// fall back on the other operand. Fusion and intersection treat such values as ordinary classes.
constexpr int M = 999999998;

TEST(PartCombine, ExtractTitleAndLogAsInTheExample) {
  PartRun r;
  clu1& c1 = r.Part({10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21});
  clu1& c2 = r.Part({1, 2, 3, 4, 0, 2, 2, 3, 3, 2, 3, 2});
  r.Part({0});
  // Two fillers raise the count to four, so the result is titled 5 while the operands remain C1
  // and C2.
  r.Part({0});
  ASSERT_TRUE(ExtractPartition(r.p, c1, c2, "[2-3]"));
  // Classes 2 and 3 of the second partition hold vertices 2, 3 and 6 to 12. Those nine vertices
  // keep their order and their classes from the first: 11, 12, then 15 to 21.
  EXPECT_EQ(Values(r.CurPart()), (Ints{11, 12, 15, 16, 17, 18, 19, 20, 21}));
  EXPECT_EQ(r.CurPart().vsebina, "5. Extracting from C1 vertices determined by C2 [2-3] (9)");
  EXPECT_EQ(r.LastLogged(), "C 5 EXTP 1 2 [2-3] (9)");
  // A class that no vertex has is no failure: the command succeeds and makes a partition of
  // dimension 0.
  ASSERT_TRUE(ExtractPartition(r.p, c1, c2, "[7]"));
  EXPECT_EQ(r.CurPart().dimen, 0);
  EXPECT_EQ(r.CurPart().vsebina, "6. Extracting from C1 vertices determined by C2 [7] (0)");
}

TEST(PartCombine, AddMinAndMaxOfMissingClasses) {
  PartRun r;
  clu1& a = r.Part({3, 3, 999999999, 5, 999999990});
  clu1& b = r.Part({M, 999999999, M, -2, 8});
  ASSERT_TRUE(AddPartitions(r.p, a, b));
  EXPECT_EQ(Values(r.CurPart()), (Ints{M, M, M, 3, M}));  // the last sum reaches the missing threshold
  EXPECT_EQ(r.CurPart().vsebina, "3. Sum of C1 and C2 (5)");
  EXPECT_EQ(r.LastLogged(), "C 3 ADDP 1 2 (5)");
  ASSERT_TRUE(MinPartitions(r.p, a, b));
  // A missing class loses to a present one, so 3 against M gives 3. Where both are missing the
  // result is M, even though one side held 999999999.
  EXPECT_EQ(Values(r.CurPart()), (Ints{3, 3, M, -2, 8}));
  EXPECT_EQ(r.LastLogged(), "C 4 MINP 1 2 (5)");
  ASSERT_TRUE(MaxPartitions(r.p, a, b));
  // 999999990 lies below the threshold, so it is an ordinary class and wins over 8.
  EXPECT_EQ(Values(r.CurPart()), (Ints{3, 3, M, 5, 999999990}));
  EXPECT_EQ(r.CurPart().vsebina, "5. Max of C1 and C2 (5)");
}

TEST(PartCombine, AddRefusesASumBelowTheIntegers) {
  PartRun r;
  // The sum, -4000000000, lies below the smallest 32-bit integer. The command must fail before it
  // adds a partition or writes a log line.
  clu1& a = r.Part({-2000000000});
  clu1& b = r.Part({-2000000000});
  EXPECT_FALSE(AddPartitions(r.p, a, b));
  EXPECT_EQ(r.PartitionCount(), 2);
  EXPECT_TRUE(r.LoggedLines().empty());
}

TEST(PartCombine, MergeAndCover) {
  PartRun r;
  clu1& a = r.Part({1, 2, 3, 4});
  clu1& b = r.Part({5, 6, 7, 0});
  clu1& c = r.Part({0, 1, 999999999, -1});
  ASSERT_TRUE(MergePartitions(r.p, a, b, c));
  // Zero in the third partition takes the class of the first, anything else that of the second,
  // including negative and missing values. Vertex 1 keeps 1; the others take 6, 7 and 0.
  EXPECT_EQ(Values(r.CurPart()), (Ints{1, 6, 7, 0}));
  EXPECT_EQ(r.CurPart().vsebina, "4. Merge C1 and C2 according to C3 (4)");
  EXPECT_EQ(r.LastLogged(), "C 4 MERGEP 1 2 3 (4)");
  ASSERT_TRUE(CoverPartition(r.p, a, c, -9));
  // The same zero test decides here: vertex 1 has 0 in the covering partition and keeps its class,
  // the other three get -9.
  EXPECT_EQ(Values(r.CurPart()), (Ints{1, -9, -9, -9}));
  EXPECT_EQ(r.CurPart().vsebina, "5. Cover C1 with C3 as cluster -9 (4)");
  EXPECT_EQ(r.LastLogged(), "C 5 COVERWITHP 1 3 -9 (4)");
}

TEST(PartCombine, FusePartitionsShiftsTheSecondUnlessItLiesAbove) {
  struct Case {
    Ints c2, expected;
  };
  // The largest class of the first partition is 2. Both {0, 1} and {1, 2} overlap it and land on 3
  // and 4, while {5, 6} already lies above and stays unchanged.
  for (const Case& c : {Case{{0, 1}, {1, 2, 2, 3, 4}}, Case{{1, 2}, {1, 2, 2, 3, 4}}, Case{{5, 6}, {1, 2, 2, 5, 6}}}) {
    PartRun r;
    clu1& a = r.Part({1, 2, 2});
    clu1& b = r.Part(c.c2);
    ASSERT_TRUE(FusePartitions(r.p, a, b));
    EXPECT_EQ(Values(r.CurPart()), c.expected);
    EXPECT_EQ(r.CurPart().vsebina, "3. Fusion of C1 and C2 (5)");
    EXPECT_EQ(r.LastLogged(), "C 3 FUSEP 1 2 (5)");
  }
  PartRun r;  // a missing class in the first lifts the second above the threshold
  clu1& a = r.Part({1, 999999999});
  clu1& b = r.Part({1, 3});
  ASSERT_TRUE(FusePartitions(r.p, a, b));
  // The missing value counts as the largest class here, so 1 and 3 move to just above it and keep
  // their distance of 2.
  EXPECT_EQ(Values(r.CurPart()), (Ints{1, 999999999, 1000000000, 1000000002}));
  clu1& big = r.Part({2000000000});
  EXPECT_FALSE(FusePartitions(r.p, big, big));  // 2000000000 + 2000000000 does not fit
  EXPECT_EQ(r.dialogs.shown.back().text, "Classes of the fused partition are too large!");
}

TEST(PartCombine, ExpandFollowsTheShrunkNumberingAndLeavesTheSecondAsItWas) {
  PartRun r;
  clu1& c1 = r.Part({7, 8, 9});
  clu1& c2 = r.Part({1, 3, 3, 2});
  // The last argument names the class whose vertices were not shrunk. Numbering runs in vertex
  // order: class 1 becomes number 1, the two vertices of class 3 share number 2, and vertex 4, of
  // class 2, gets its own number 3. These numbers index the first partition, giving 7, 8, 8, 9.
  ASSERT_TRUE(ExpandPartition(r.p, c1, c2, 2));
  EXPECT_EQ(Values(r.CurPart()), (Ints{7, 8, 8, 9}));
  EXPECT_EQ(Values(c2), (Ints{1, 3, 3, 2}));
  EXPECT_EQ(r.CurPart().vsebina, "3. Expanding C1 according to C2 [2] (4)");
  EXPECT_EQ(r.LastLogged(), "C 3 EXPP 1 2 2 (4)");
}

TEST(PartCombine, ExpandWarnsOnANumberTooBigAndStillCompletes) {
  // Both partitions shrink to more units than the two the first partition has. In {1, 2, 3, 4}
  // vertices 3 and 4 get numbers 3 and 4, for which it holds no class.
  for (const Ints& second : {Ints{1, 2, 3, 4}, Ints{1, 999999999, 2, 2}}) {
    PartRun r;
    clu1& c1 = r.Part({7, 8});
    clu1& c2 = r.Part(second);
    ASSERT_TRUE(ExpandPartition(r.p, c1, c2, 0));
    EXPECT_EQ(Values(r.CurPart())[0], 7);
    // A number beyond the first partition yields class 0 instead of stopping the command.
    EXPECT_EQ(Values(r.CurPart())[3], 0);
    EXPECT_EQ(Values(c2), second);
    // One warning per command, even where several vertices have numbers that are too big.
    EXPECT_EQ(r.dialogs.shown.size(), 1u);
    EXPECT_EQ(r.LastLogged(), "C 3 EXPP 1 2 0 (4)");
  }
}

TEST(PartCombine, InsertPutsTheExtractedPartitionBack) {
  PartRun r;
  clu1& c1 = r.Part({5, 5, 5, 5});
  clu1& c2 = r.Part({1, 2, 1, 2});
  r.Part({8, 9});
  // The partition to insert is not an argument: the command takes the current one, here {8, 9},
  // which appears as C3 in title and log. Vertices 2 and 4 are in class 2 and receive 8 and 9 in
  // that order.
  ASSERT_TRUE(InsertPartition(r.p, c1, c2, "[2]"));
  EXPECT_EQ(Values(r.CurPart()), (Ints{5, 8, 5, 9}));
  EXPECT_EQ(r.CurPart().vsebina, "4. Inserting C3 into C1 according to C2 [2] (4)");
  EXPECT_EQ(r.LastLogged(), "C 4 EXPPEXT 1 2 3 [2] (4)");
  // Three values for two selected vertices. The sizes disagree, so the insertion is refused with
  // an information box and the count stays at the four partitions before plus this one.
  r.Part({8, 9, 10});
  EXPECT_FALSE(InsertPartition(r.p, c1, c2, "[2]"));
  EXPECT_EQ(r.dialogs.shown.back().kind, "Information");
  EXPECT_EQ(r.dialogs.shown.back().text,
            "Current partition was not obtained by extracting selected clusters from first partition according to "
            "second partition!");
  EXPECT_EQ(r.PartitionCount(), 5);
}

TEST(PartCombine, IntersectionOfTheExampleWithItsReport) {
  PartRun r;
  clu1& a = r.Part({1, 1, 2, 2});
  clu1& b = r.Part({1, 2, 1, 1});
  ASSERT_TRUE(IntersectPartitions(r.p, a, b));
  // Pairs are numbered by the vertex that shows them first: (1,1) is 1, (1,2) is 2, and (2,1) is
  // 3, shared by vertices 3 and 4.
  EXPECT_EQ(Values(r.CurPart()), (Ints{1, 2, 3, 3}));
  EXPECT_EQ(r.CurPart().vsebina, "3. Intersection of C1 and C2 (4)");
  EXPECT_EQ(r.LastLogged(), "C 3 INTERSECTP 1 2 (4)");
  const std::vector<std::string>& rep = r.Report();
  const std::string rule(30, '-');
  auto at = std::find(rep.begin(), rep.end(), "Intersect     First    Second  ");
  ASSERT_NE(at, rep.end());
  // The slice runs from the rule above the heading to the time line, eight lines in total. The
  // last one varies, so it is compared with itself here and by its prefix below.
  std::vector<std::string> block(at - 1, at + 7);
  EXPECT_EQ(block, (std::vector<std::string>{rule, "Intersect     First    Second  ", rule,
                                             "        1         1         1", "        2         1         2",
                                             "        3         2         1", rule, block[7]}));
  EXPECT_EQ(block[7].rfind(" Time spent:", 0), 0u);
}

TEST(PartCombine, IntersectionOfClassesFarApart) {
  PartRun r;
  clu1& a = r.Part({5, 2000000000, 5, -2000000000, 2000000000});
  clu1& b = r.Part({1, 1, 1, 1, -7});
  ASSERT_TRUE(IntersectPartitions(r.p, a, b));
  // Vertices 2 and 5 share class 2000000000 but differ in the second partition, so they get 2 and
  // 4. Numbers follow first appearance, not the size of the classes.
  EXPECT_EQ(Values(r.CurPart()), (Ints{1, 2, 1, 3, 4}));
  // The eleven characters of -2000000000 overflow the column of ten. The number is written in full
  // and touches the one before it.
  EXPECT_NE(std::find(r.Report().begin(), r.Report().end(), "        3-2000000000         1"), r.Report().end());
}

// Many classes, spread far (a hash of the classes) or close (a table), zero, negative and missing ones
// among them: the classes and the report lines against the quadratic scan of the procedure.
TEST(PartCombine, IntersectionAndItsReportAgainstTheQuadraticScan) {
  // A fixed seed gives the same partitions on each run, so a failure can be repeated.
  std::mt19937 g(58);
  for (const bool far : {false, true}) {
    const int n = 1500;
    Ints a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      // Far apart means up to 40 classes in steps of 50000000, from -1000000000 to 950000000,
      // which stays within int. Close means -3 to 36, so zero and negative classes occur in both
      // settings.
      a[size_t(i)] = far ? int(g() % 40) * 50000000 - 1000000000 : int(g() % 40) - 3;
      b[size_t(i)] = int(g() % 30);
    }
    // Planted by hand so that they are sure to occur. M and M + 1 are both missing values, yet the
    // intersection must keep them as two classes.
    a[7] = M, a[8] = M + 1, b[9] = -2000000000;
    PartRun r;
    clu1& c1 = r.Part(a);
    clu1& c2 = r.Part(b);
    Ints ref(static_cast<size_t>(n), 0);
    std::vector<std::string> lines;
    int t = 0;
    // Zero in ref marks a vertex without a class, which works because numbering starts at 1. The
    // first such vertex opens the next class, writes its report line and passes its number to
    // later vertices with the same pair.
    for (int i = 0; i < n; ++i) {
      if (ref[size_t(i)] != 0) continue;
      ref[size_t(i)] = ++t;
      lines.push_back(IntToTextWidth(t, 9) + IntToTextWidth(a[size_t(i)], 10) + IntToTextWidth(b[size_t(i)], 10));
      for (int j = i + 1; j < n; ++j)
        if (a[size_t(j)] == a[size_t(i)] && b[size_t(j)] == b[size_t(i)]) ref[size_t(j)] = t;
    }
    ASSERT_TRUE(IntersectPartitions(r.p, c1, c2));
    EXPECT_EQ(Values(r.CurPart()), ref);
    const std::vector<std::string>& rep = r.p.Form4->Memo1.Lines();
    auto at = std::find(rep.begin(), rep.end(), "Intersect     First    Second  ");
    ASSERT_NE(at, rep.end());
    ASSERT_GE(rep.end() - at, std::ptrdiff_t(lines.size()) + 2);
    EXPECT_EQ(std::vector<std::string>(at + 2, at + 2 + std::ptrdiff_t(lines.size())), lines) << far;
    EXPECT_EQ(*(at + 2 + std::ptrdiff_t(lines.size())), std::string(30, '-'));
  }
}

// The intersection of two partitions by a map from each pair of classes to the class its first vertex
// opens (numbered in vertex order), and the report line of each class.
void IntersectionByMap(const Ints& a, const Ints& b, Ints& ref, std::vector<std::string>& lines) {
  std::map<std::pair<int, int>, int> classOf;
  ref.assign(a.size(), 0);
  lines.clear();
  for (size_t i = 0; i < a.size(); ++i) {
    // The size is read before the insertion, so the first pair gets 1. A pair already present
    // keeps its number and fresh is false, which limits the report to one line per class.
    auto [at, fresh] = classOf.emplace(std::make_pair(a[i], b[i]), int(classOf.size()) + 1);
    ref[i] = at->second;
    if (fresh) lines.push_back(IntToTextWidth(at->second, 9) + IntToTextWidth(a[i], 10) + IntToTextWidth(b[i], 10));
  }
}

// So many classes that the report is written by several threads: the classes and the lines against a
// table of the pairs met in vertex order.
TEST(PartCombine, IntersectionReportOfManyClassesAgainstATableOfPairs) {
  // Holds the thread count at four for the whole test, whatever the machine offers.
  tk::ScopedThreadCount four(4);
  std::mt19937 g(61);
  const int n = 90000;
  Ints a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // 2000 classes against 1000 give two million possible pairs, so most of the 90000 vertices
    // meet a pair of their own.
    a[size_t(i)] = int(g() % 2000) - 500;
    b[size_t(i)] = int(g() % 1000) * 1000;
  }
  PartRun r;
  clu1& c1 = r.Part(a);
  clu1& c2 = r.Part(b);
  Ints ref;
  std::vector<std::string> lines;
  IntersectionByMap(a, b, ref, lines);
  // Guards the purpose of the test: with 65536 classes or fewer it would no longer cover the large
  // report it is meant for.
  ASSERT_GT(lines.size(), size_t(1) << 16);
  ASSERT_TRUE(IntersectPartitions(r.p, c1, c2));
  EXPECT_EQ(Values(r.CurPart()), ref);
  const std::vector<std::string>& rep = r.p.Form4->Memo1.Lines();
  auto at = std::find(rep.begin(), rep.end(), "Intersect     First    Second  ");
  ASSERT_NE(at, rep.end());
  // An exact count, so a line lost or doubled where the threads' portions meet shows up here,
  // before the contents are compared.
  ASSERT_EQ(rep.end() - at, std::ptrdiff_t(lines.size()) + 4);  // the rule, the lines, the rule, the time
  EXPECT_TRUE(std::equal(lines.begin(), lines.end(), at + 2));
  EXPECT_EQ(*(at + 2 + std::ptrdiff_t(lines.size())), std::string(30, '-'));
}

// Partitions large enough to be intersected on several threads: classes close together (a table of the
// classes) or far apart (in one or both), negative, zero and extreme ones, a single class, all classes
// distinct, and the partition of fewer classes first or second. The classes and the report lines on 1, 2 and 8 threads
// against a map from each pair of classes to the class its first vertex opens.
TEST(PartCombine, IntersectionOnThreadsAgainstAMapOfPairs) {
  std::mt19937 g(4127);
  const int n = 140000;
  struct Case {
    const char* name;
    std::function<int(int)> first, second;
  };
  // Classes from, from + step, ... (classes of them) at random.
  auto spread = [&g](int classes, int step, int from) {
    // The product is formed in 64 bits: 19999 * 200000 is 3999800000, too large for int, but added
    // to -2000000000 it gives 1999800000, which fits. The generator is captured by reference, so
    // the cases draw from one sequence and their order affects the data.
    return [&g, classes, step, from](int) { return int(from + int64_t(g() % unsigned(classes)) * step); };
  };
  // The functions receive vertex numbers from 1 to 140000. That keeps INT_MAX - v and INT_MIN + v
  // within int, and v * 3 - 300000 between -299997 and 120000. The span from INT_MIN to INT_MAX in
  // "both far" does not fit into an int itself.
  const std::vector<Case> cases = {
      {"close", spread(5000, 1, -2000), spread(300, 1, 0)},
      {"far", spread(20000, 200000, -2000000000), spread(50, 1, -25)},
      {"both far", [](int v) { return v % 3 == 0 ? INT_MIN : INT_MAX; }, spread(20000, 200000, -2000000000)},
      {"one class first", [](int) { return 7; }, spread(40000, 3, -60000)},
      {"one class each", [](int) { return 0; }, [](int) { return -1; }},
      {"all distinct", [](int v) { return v * 3 - 300000; }, spread(4, 1, 0)},
      {"all distinct second, huge", spread(3, 1, 0), [](int v) { return v % 2 == 0 ? INT_MAX - v : INT_MIN + v; }},
      {"extremes and missing",
       [&g](int) {
         // Neighbours that are easily confused stand side by side: M and M + 1, 0 and -1, and the
         // two ends of the range.
         const int pick[] = {INT_MIN, INT_MAX, 0, M, M + 1, -1};
         return pick[g() % 6];
       },
       spread(100000, 1, -50000)},
  };
  for (const Case& c : cases) {
    Ints a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
    // The comma fixes the order of the draws, first partition before second for the same vertex,
    // so the data do not depend on the compiler.
    for (int i = 0; i < n; ++i) a[size_t(i)] = c.first(i + 1), b[size_t(i)] = c.second(i + 1);
    Ints ref;
    std::vector<std::string> lines;
    // Computed once per case, outside the loop over thread counts, so the three runs are held to
    // the same answer.
    IntersectionByMap(a, b, ref, lines);
    for (const int threads : {1, 2, 8}) {
      tk::ScopedThreadCount count(threads);
      PartRun r;
      clu1& c1 = r.Part(a);
      clu1& c2 = r.Part(b);
      ASSERT_TRUE(IntersectPartitions(r.p, c1, c2));
      EXPECT_EQ(Values(r.CurPart()), ref) << c.name << " on " << threads;
      const std::vector<std::string>& rep = r.p.Form4->Memo1.Lines();
      auto at = std::find(rep.begin(), rep.end(), "Intersect     First    Second  ");
      ASSERT_NE(at, rep.end());
      ASSERT_EQ(rep.end() - at, std::ptrdiff_t(lines.size()) + 4) << c.name << " on " << threads;
      EXPECT_TRUE(std::equal(lines.begin(), lines.end(), at + 2)) << c.name << " on " << threads;
      EXPECT_EQ(*(at + 2 + std::ptrdiff_t(lines.size())), std::string(30, '-'));
      if (threads != 8) continue;
      // Silenced, the same classes.
      r.p.Form9->Button4.Tag = 1;
      ASSERT_TRUE(IntersectPartitions(r.p, c1, c2));
      r.p.Form9->Button4.Tag = 0;
      EXPECT_EQ(Values(r.CurPart()), ref) << c.name << " silenced on " << threads;
    }
  }
}

TEST(PartCombine, FrontEndsRefuseMissingOrUnfittingOperands) {
  PartRun r;
  tk::ComboBox& sel = r.p.Selectors().Clustering;
  r.Part({1, 2, 3});
  r.Part({1, 2});
  // The operand is named by its title. The partition entered last, of dimension 2, is the one
  // selected, so the two dimensions differ; "nothing" matches no title at all.
  const std::string second = "1. part1 (3)";
  AskCombinePartitions(r.p, second, sel, CombineAdd);
  AskIntersectPartitions(r.p, "nothing", sel);
  AskCoverPartition(r.p, second, sel);
  AskExtractPartition(r.p, second, sel, "1-*");
  AskMergePartitions(r.p, second, second, sel);
  AskFusePartitions(r.p, "nothing", sel);
  AskExpandPartition(r.p, "nothing", sel);
  EXPECT_FALSE(AskInsertPartition(r.p, second, "2. part2 (2)", sel, "1-*"));
  std::vector<std::string> texts;
  for (auto& b : r.dialogs.shown) texts.push_back(b.text);
  // Comparing the complete list shows that a refusal gives exactly one box. No answers are queued,
  // so the checks must come before any prompt for a cluster number or a list.
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "Select two partitions of same dimensions first!", "Select two partitions of same dimensions first!",
                       "Select two partitions of same dimensions first!", "Select two partitions of same dimensions first!",
                       "Select three partitions of same dimensions first!", "Select two partitions first!",
                       "Select two partitions first - dimension of first must be lower or equal as dimension of second!",
                       "Select two partitions first!"}));
  EXPECT_EQ(r.PartitionCount(), 2);
  EXPECT_TRUE(r.LoggedLines().empty());
}

TEST(PartCombine, FrontEndsAskTheirParametersAndShowTheResult) {
  PartRun r;
  tk::ComboBox& sel = r.p.Selectors().Clustering;
  r.Part({1, 2, 3});
  r.Part({0, 4, 0});
  r.dialogs.Expect(tk::Answer::Typed("6"));
  // The selected partition is the one covered and the named one does the covering, hence C2 with
  // C1 in the title. C1 has no zero, so the three vertices become 6.
  AskCoverPartition(r.p, "1. part1 (3)", sel);
  EXPECT_EQ(r.dialogs.shown.back().caption, "Select cluster number");
  EXPECT_EQ(r.dialogs.shown.back().value, "0");
  EXPECT_EQ(Values(r.CurPart()), (Ints{6, 6, 6}));
  EXPECT_EQ(sel.Text(), "3. Cover C2 with C1 as cluster 6 (3)");
  r.dialogs.Expect(tk::Answer::Typed("4 6"));
  AskExtractPartition(r.p, "2. part2 (3)", sel, "1-*");
  EXPECT_EQ(r.dialogs.shown.back().value, "1-*");
  // The result of the cover is now selected, so extraction reads C3 and uses C2 to choose. The
  // typed "4 6" is logged as [4,6]; class 4 occurs once in C2 and 6 not at all, which leaves one
  // vertex.
  EXPECT_EQ(r.LastLogged(), "C 4 EXTP 3 2 [4,6] (1)");
  // The selected partition has one vertex and the named one three, so the size check passes and
  // the prompt appears. Cancelling it must leave the count at four.
  r.dialogs.Expect({tk::Answer::Cancel});
  AskExpandPartition(r.p, "2. part2 (3)", sel);
  EXPECT_EQ(r.dialogs.shown.back().caption, "Do no shrink selected cluster");
  EXPECT_EQ(r.dialogs.shown.back().text, "Select cluster which was not shrunk");
  EXPECT_EQ(r.PartitionCount(), 4);
}

TEST(PartCombine, AgreeWithDirectComputationsOnRandomPartitions) {
  std::mt19937 g(2803);
  for (int round = 0; round < 40; ++round) {
    // Sizes from 1 to 80 include the partition of a single vertex.
    const int n = 1 + int(g() % 80);
    const Ints a = testing::RandomClasses(g, n, 1 + int(g() % 6), true);
    const Ints b = testing::RandomClasses(g, n, 1 + int(g() % 6), true);
    const Ints c = testing::RandomClasses(g, n, 2, true);
    PartRun r;
    clu1& c1 = r.Part(a);
    clu1& c2 = r.Part(b);
    clu1& c3 = r.Part(c);
    // Intersection: the quadratic scan, class by class.
    Ints ref(static_cast<size_t>(n), 0);
    int t = 0;
    for (int i = 0; i < n; ++i) {
      if (ref[size_t(i)] != 0) continue;
      ref[size_t(i)] = ++t;
      for (int j = i + 1; j < n; ++j)
        if (a[size_t(j)] == a[size_t(i)] && b[size_t(j)] == b[size_t(i)]) ref[size_t(j)] = t;
    }
    ASSERT_TRUE(IntersectPartitions(r.p, c1, c2));
    EXPECT_EQ(Values(r.CurPart()), ref);
    ASSERT_TRUE(MergePartitions(r.p, c1, c2, c3));
    for (int i = 0; i < n; ++i) EXPECT_EQ(Values(r.CurPart())[size_t(i)], c[size_t(i)] != 0 ? b[size_t(i)] : a[size_t(i)]);
    ASSERT_TRUE(AddPartitions(r.p, c1, c2));
    for (int i = 0; i < n; ++i) {
      const int x = a[size_t(i)], y = b[size_t(i)];
      // One missing operand is enough to make the sum missing, and the result is M itself, not the
      // value that was found.
      EXPECT_EQ(Values(r.CurPart())[size_t(i)], x >= M || y >= M ? M : x + y);
    }
    ASSERT_TRUE(MaxPartitions(r.p, c1, c2));
    for (int i = 0; i < n; ++i) {
      const int x = a[size_t(i)], y = b[size_t(i)];
      // If both are missing, the class of the second partition comes through as it stands, so
      // 999999999 is not reduced to M here.
      EXPECT_EQ(Values(r.CurPart())[size_t(i)], x >= M ? y : y >= M ? x : std::max(x, y));
    }
    // Extract then insert gives the first partition back.
    const std::string list = "[1-2,999999999]";
    ASSERT_TRUE(ExtractPartition(r.p, c1, c2, list));
    // This has to follow the extraction directly, because the insertion takes the current
    // partition. The target is the third partition: vertices on the list get their classes from
    // the first, the others keep those of the third.
    ASSERT_TRUE(InsertPartition(r.p, c3, c2, list));
    for (int i = 0; i < n; ++i) {
      const int y = b[size_t(i)];
      // In a list 999999999 is matched as a plain number, by equality and not by the missing
      // threshold.
      const bool in = (y >= 1 && y <= 2) || y == 999999999;
      EXPECT_EQ(Values(r.CurPart())[size_t(i)], in ? a[size_t(i)] : c[size_t(i)]);
    }
  }
}

}  // namespace
}  // namespace tulvo
