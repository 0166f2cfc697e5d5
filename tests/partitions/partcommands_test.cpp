// Commands on one partition: binarize, fuse, the canonical forms, constant, random and default-labels
// partitions, and the vertices-only network file of selected clusters.
#include <gtest/gtest.h>

#include <map>

#include "partitions/partcommands.h"
#include "partitions_testing.h"

namespace tulvo {
namespace {

using testing::Ints;
using testing::PartRun;
using testing::Values;

// Calls the partition commands directly on an in-memory run and checks what they leave behind:
// classes, title, log line and dialogs. PartRun's Part() appends a partition and makes it current;
// a command that succeeds makes its result current in turn, so CurPart() and LastLogged() read the
// newest result and commands can be chained. Titles and log lines carry partition numbers, so the
// order of calls within a test matters. Refused or cancelled calls are checked the other way
// round: nothing is added, numbered or logged.
TEST(PartCommands, BinarizeAndFuseTitleAndLogAsInTheExample) {
  PartRun r;
  r.Part(Ints(34, 1));
  clu1& c2 = r.Part(Ints(34, 2));
  // The expected texts below name C2 and C3, so they hold only if the source partition has number
  // 2.
  ASSERT_EQ(c2.oznaka_tabele, 2);
  BinarizePartition(r.p, r.p.Partitions.CurrentPartition, "[1-*]");
  EXPECT_EQ(r.CurPart().vsebina, "3. Binarized C2 [1-*] (34)");
  EXPECT_EQ(r.LastLogged(), "C 3 BIN 2 [1-*] (34)");
  // The binarized partition 3 is current by now, so this fuses its class 1, not the original class
  // 2: every entry goes 2, 1, 7.
  FuseClusters(r.p, r.p.Partitions.CurrentPartition, "[1-3]", 7);
  EXPECT_EQ(r.CurPart().vsebina, "4. Fused clusters of C3 [1-3] [7] (34)");
  EXPECT_EQ(r.LastLogged(), "C 4 FUSECL 3 7 [1-3] (34)");
  EXPECT_EQ(Values(r.CurPart()), Ints(34, 7));
}

// An open end reaches up to the two missing codes, 999999998 and 999999999, so both become 1
// together with 1 and 5, while 0 and -3 lie below the range and become 0.
TEST(PartCommands, BinarizeWithOpenEndTakesMissingClassesButNotZeroOrNegative) {
  PartRun r;
  r.Part({0, -3, 1, 5, 999999998, 999999999});
  BinarizePartition(r.p, r.p.Partitions.CurrentPartition, "[1-*]");
  EXPECT_EQ(Values(r.CurPart()), (Ints{0, 0, 1, 1, 1, 1}));
}

// Classes outside the list keep their value. The new number may be zero or negative: "[3-*]" with
// -4 turns both 3 and 999999999 into -4 and leaves 0, 1 and 2 alone.
TEST(PartCommands, FuseTouchesZeroAndMissingOnlyWhenListed) {
  struct Case {
    const char* list;
    int k;
    Ints expected;
  };
  for (const Case& c : {Case{"[1-2]", 0, {0, 0, 0, 3, 999999999}}, Case{"[0,3]", 9, {9, 1, 2, 9, 999999999}},
                        Case{"[3-*]", -4, {0, 1, 2, -4, -4}}}) {
    PartRun r;
    r.Part({0, 1, 2, 3, 999999999});
    FuseClusters(r.p, r.p.Partitions.CurrentPartition, c.list, c.k);
    EXPECT_EQ(Values(r.CurPart()), c.expected) << c.list;
  }
}

// Cancelling returns false and uses up no number, so the later answer still makes partition 2.
TEST(PartCommands, AskBinarizeOffersOpenListAndCancelMakesNothing) {
  PartRun r;
  r.Part({1, 2});
  r.dialogs.Expect({tk::Answer::Cancel});
  EXPECT_FALSE(AskBinarizePartition(r.p, r.p.Partitions.CurrentPartition));
  EXPECT_EQ(r.dialogs.shown.back().caption, "Select clusters");
  EXPECT_EQ(r.dialogs.shown.back().text, "Example: 1-3,6,10-15");
  EXPECT_EQ(r.dialogs.shown.back().value, "1-*");
  EXPECT_EQ(r.PartitionCount(), 1);
  r.dialogs.Expect(tk::Answer::Typed("2 5"));
  EXPECT_TRUE(AskBinarizePartition(r.p, r.p.Partitions.CurrentPartition));
  // The typed "2 5" is logged in normal form with a comma. Only class 2 of {1, 2} is in the list,
  // which gives {0, 1}.
  EXPECT_EQ(r.LastLogged(), "C 2 BIN 1 [2,5] (2)");
  EXPECT_EQ(Values(r.CurPart()), (Ints{0, 1}));
}

// New numbers follow first appearance. In {5, 0, 5, 3, 0} class 5 becomes 1 and 3 becomes 2 while
// 0 stays; with zero as a cluster, 0 takes number 2 and pushes 3 to number 3.
TEST(PartCommands, CanonicalPartitionWithAndWithoutZeroAsCluster) {
  for (bool zero : {false, true}) {
    PartRun r;
    r.Part({5, 0, 5, 3, 0});
    CanonizePartition(r.p, zero);
    EXPECT_EQ(Values(r.CurPart()), zero ? (Ints{1, 2, 1, 3, 2}) : (Ints{1, 0, 1, 2, 0}));
    const std::vector<std::string>& rep = r.Report();
    EXPECT_NE(std::find(rep.begin(), rep.end(), std::string("Number of valid clusters: ") + (zero ? "3" : "2")),
              rep.end());
    // The bracket holds the lowest class that is renumbered, so it reads 0 when the flag is true
    // and 1 when it is false.
    EXPECT_EQ(r.CurPart().vsebina, std::string("2. Canonized C1 [") + (zero ? "0" : "1") + "] (5)");
    EXPECT_EQ(r.LastLogged(), std::string("C 2 CAN 1 [") + (zero ? "0" : "1") + "] (5)");
  }
}

TEST(PartCommands, CanonicalPartitionKeepsMissingClassesAndDoesNotCountThem) {
  PartRun r;
  r.Part({999999999, 7, 999999998, 7, 2});
  CanonizePartition(r.p, false);
  EXPECT_EQ(Values(r.CurPart()), (Ints{999999999, 1, 999999998, 1, 2}));
  // The count is expected on the last line but one of the report. Only 7 and 2 are counted.
  EXPECT_EQ(r.Report()[r.Report().size() - 2], "Number of valid clusters: 2");
}

// Class 1 occurs three times and class 3 twice, so they become 1 and 2; numbering by first
// appearance would give the reverse. Zero stays zero and takes no rank.
TEST(PartCommands, CanonicalByDecreasingFrequencies) {
  PartRun r;
  r.Part({3, 3, 1, 0, 1, 1});
  CanonizeByFrequencies(r.p);
  EXPECT_EQ(Values(r.CurPart()), (Ints{2, 2, 1, 0, 1, 1}));
  EXPECT_EQ(r.CurPart().vsebina, "2. Canonized [Decreasing frequencies] C1 (6)");
  EXPECT_EQ(r.LastLogged(), "C 2 CANDECR 1 (6)");
}

TEST(PartCommands, ConstantPartition) {
  PartRun r;
  ASSERT_TRUE(MakeConstantPartition(r.p, 3, -2));
  EXPECT_EQ(Values(r.CurPart()), (Ints{-2, -2, -2}));
  EXPECT_EQ(r.CurPart().vsebina, "1. Constant [-2] partition (3)");
  EXPECT_EQ(r.LastLogged(), "C 1 CONSTANTC -2 (3)");
  // A size of zero is valid and gives an empty partition with its own number; only negative sizes
  // are refused.
  ASSERT_TRUE(MakeConstantPartition(r.p, 0, 5));
  EXPECT_EQ(r.CurPart().vsebina, "2. Constant [5] partition (0)");
}

TEST(PartCommands, BadSizesAndClusterCountsAreRefusedAndMakeNothing) {
  PartRun r;
  EXPECT_FALSE(MakeConstantPartition(r.p, -1, 0));
  EXPECT_FALSE(MakeRandomPartition(r.p, 5, 0));
  EXPECT_FALSE(MakeRandomPartition(r.p, -5, 2));
  EXPECT_FALSE(MakeRandomTwoModePartition(r.p, 3, 3, 1, 0));
  // Each size fits an int but their sum, 4000000000, does not, so the total has to be checked
  // without wrapping round.
  EXPECT_FALSE(MakeRandomTwoModePartition(r.p, 2000000000, 2000000000, 1, 1));
  // Set only now, so that the earlier calls are refused for their arguments and this one for lack
  // of memory.
  r.p.state.MemoryBudget = 1000;
  EXPECT_FALSE(MakeConstantPartition(r.p, 100000, 0));
  EXPECT_EQ(r.PartitionCount(), 0);
  // A refusal must not use up a number, or later titles and log lines would skip one.
  EXPECT_EQ(r.p.Partitions.NextPartitionNumber, 1);
  EXPECT_TRUE(r.LoggedLines().empty());
  // One dialog for each refused call, in call order, which is what the indexes below rely on.
  EXPECT_EQ(r.dialogs.shown.size(), 6u);
  EXPECT_EQ(r.dialogs.shown[0].text, "Dimension must not be negative!");
  EXPECT_EQ(r.dialogs.shown[1].text, "Number of clusters must be at least 1!");
  EXPECT_EQ(r.dialogs.shown[4].text, "Dimension is too large!");
  EXPECT_EQ(r.dialogs.shown[5].text, "Not enough memory!");
}

// Sizes of the classes 1..k: balanced (differing by at most one) and nothing outside 1..k.
void ExpectBalanced(const Ints& classes, int k, int shift = 0) {
  // Counts by class, where `shift` moves the expected range to shift + 1 .. shift + k for classes
  // numbered after another group.
  std::map<int, int> size;
  for (int c : classes) {
    ASSERT_GE(c, shift + 1);
    ASSERT_LE(c, shift + k);
    ++size[c];
  }
  const int n = int(classes.size());
  int larger = 0;
  for (int c = shift + 1; c <= shift + k; ++c) {
    // A class that never occurs counts as size 0, which passes only when n / k is 0.
    int s = size.count(c) ? size[c] : 0;
    ASSERT_TRUE(s == n / k || s == n / k + 1) << c;
    if (s == n / k + 1) ++larger;
  }
  // The remainder is spread one vertex at a time: 10 vertices in 3 clusters give sizes 4, 3 and 3,
  // so 10 % 3 = 1 cluster is larger.
  EXPECT_EQ(larger, n % k);
}

TEST(PartCommands, RandomPartitionsAreBalanced) {
  for (auto [n, k] : {std::pair{10, 3}, {7, 7}, {7, 1}, {100, 6}, {0, 2}, {3, 5}}) {
    PartRun r;
    ASSERT_TRUE(MakeRandomPartition(r.p, n, k));
    Ints c = Values(r.CurPart());
    // The pairs {0, 2} and {3, 5} have more clusters than vertices; for them only success, title
    // and log line are checked.
    if (k <= n) ExpectBalanced(c, k);
    // With as many clusters as vertices each class occurs exactly once, so the sorted classes are
    // 1..n.
    if (k == n) {
      std::sort(c.begin(), c.end());
      for (int i = 0; i < n; ++i) EXPECT_EQ(c[size_t(i)], i + 1);
    }
    EXPECT_EQ(r.CurPart().vsebina, "1. Random partition into " + IntToText(k) + " clusters (" + IntToText(n) + ")");
    EXPECT_EQ(r.LastLogged(), "C 1 RANDOMC " + IntToText(k) + " (" + IntToText(n) + ")");
  }
}

TEST(PartCommands, RandomTwoModePartitionNumbersTheColumnsAfterTheRows) {
  PartRun r;
  ASSERT_TRUE(MakeRandomTwoModePartition(r.p, 7, 5, 3, 2));
  Ints c = Values(r.CurPart());
  ExpectBalanced(Ints(c.begin(), c.begin() + 7), 3);
  // The 5 columns start at offset 7 and use classes 4 and 5, after the rows' classes 1..3.
  ExpectBalanced(Ints(c.begin() + 7, c.end()), 2, 3);
  EXPECT_EQ(r.CurPart().vsebina, "1. Random 2-Mode partition [7-3,5-2] (12)");
  // The log line gives both sizes and then both cluster counts, while the title pairs each size
  // with its count.
  EXPECT_EQ(r.LastLogged(), "C 1 RANDOMC2M 7 5 3 2 (12)");
}

// The number in a label picks the entry to mark, not the vertex carrying it: v2 and v5 set entries
// 2 and 5. A repeated label changes nothing more, and the size may exceed the network's 3
// vertices.
TEST(PartCommands, DefaultLabelsPartitionMarksTheNamedVertices) {
  PartRun r;
  Network& net = r.AddNetwork(3);
  net.vd[1]->id = "v2";
  net.vd[2]->id = "v5";
  net.vd[3]->id = "v5";
  ASSERT_TRUE(MakeDefaultLabelsPartition(r.p, 6));
  EXPECT_EQ(Values(r.CurPart()), (Ints{0, 1, 0, 0, 1, 0}));
  EXPECT_EQ(r.CurPart().vsebina, "1. Default Labels Partition of N1 (6)");
  EXPECT_EQ(r.LastLogged(), "C 1 DEFAULTVERTPART 1 6 (6)");
}

// Capital V, zero, letters, an empty label and a minus sign all count as a wrong form. A
// well-formed number above the requested size, 12 against 10, gets its own message.
TEST(PartCommands, DefaultLabelsPartitionRefusesLabelsNotOfTheForm) {
  struct Case {
    const char* label;
    const char* message;
  };
  for (const Case& c : {Case{"V5", "Label of vertex 2 (V5) is not of the form v?"},
                        Case{"v0", "Label of vertex 2 (v0) is not of the form v?"},
                        Case{"vx", "Label of vertex 2 (vx) is not of the form v?"},
                        Case{"", "Label of vertex 2 () is not of the form v?"},
                        Case{"v-5", "Label of vertex 2 (v-5) is not of the form v?"},
                        Case{"v12", "Label of vertex 2 (v12) contains vertex number larger than 10."}}) {
    PartRun r;
    Network& net = r.AddNetwork(3);
    net.vd[2]->id = c.label;
    net.vd[3]->id = "V7";  // only the first offending vertex is reported
    EXPECT_FALSE(MakeDefaultLabelsPartition(r.p, 10));
    ASSERT_EQ(r.dialogs.shown.size(), 1u) << c.label;
    EXPECT_EQ(r.dialogs.shown[0].text, c.message);
    EXPECT_EQ(r.PartitionCount(), 0);
    EXPECT_TRUE(r.LoggedLines().empty());
  }
}

// A name ending in a dot and one to three characters is kept. Without a dot, or with four
// characters after it as in "abc.defg", ".net" is appended.
TEST(PartCommands, VerticesOnlyFileNames) {
  EXPECT_EQ(VertexLabelsFileName("a.net"), "a.net");
  EXPECT_EQ(VertexLabelsFileName("x.y"), "x.y");
  EXPECT_EQ(VertexLabelsFileName("abc"), "abc.net");
  EXPECT_EQ(VertexLabelsFileName("dir/ab.c1"), "dir/ab.c1");
  EXPECT_EQ(VertexLabelsFileName("abcde"), "abcde.net");
  EXPECT_EQ(VertexLabelsFileName("ab.cde"), "ab.cde");
  EXPECT_EQ(VertexLabelsFileName("abc.defg"), "abc.defg.net");
}

// Selected vertices are renumbered from 1 but keep their old number in the label: classes 1, 3 and
// 999999998 pick vertices 2, 4, 5, 6 and 7.
TEST(PartCommands, VerticesOnlyFileListsTheSelectedVertices) {
  PartRun r;
  r.Part({0, 1, 2, 1, 999999998, 3, 1});
  ASSERT_TRUE(WriteClusterVerticesAsLabels(r.p, "[1,3-*]", r.dir / "sel"));
  EXPECT_EQ(testing::ReadFile(r.dir / "sel.net"), "*Vertices 5\r\n1 v2\r\n2 v4\r\n3 v5\r\n4 v6\r\n5 v7\r\n\r\n");
  // No partition is made, so the line carries the number and size of the source, 1 and 7, along
  // with the completed file name.
  EXPECT_EQ(r.LastLogged(), "C 1 WDEFL [1,3-*] \"" + (r.dir / "sel.net") + "\" (7)");
  // A selection that matches no vertex is not an error; the file gets a zero count and no vertex
  // lines.
  ASSERT_TRUE(WriteClusterVerticesAsLabels(r.p, "[7]", r.dir / "none.net"));
  EXPECT_EQ(testing::ReadFile(r.dir / "none.net"), "*Vertices 0\r\n\r\n");
  // No scratch file stays behind.
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(r.dir.path())) files += e.path().extension() == ".net";
  EXPECT_EQ(files, 2);
}

TEST(PartCommands, VerticesOnlyFileThatCannotBeWrittenKeepsTheOldFileAndLogsNothing) {
  PartRun r;
  r.Part({1});
  const size_t logged = r.LoggedLines().size();
  // The folders in this path do not exist, so the file cannot be created. The call must report
  // that and leave the log at its earlier length.
  EXPECT_FALSE(WriteClusterVerticesAsLabels(r.p, "[1]", r.dir / "missing/dir/x.net"));
  EXPECT_EQ(r.dialogs.shown.back().text, "It is not possible to write to file " + (r.dir / "missing/dir/x.net"));
  EXPECT_EQ(r.LoggedLines().size(), logged);
}

}  // namespace
}  // namespace tulvo
