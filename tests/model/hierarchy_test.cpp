/*
 * Builds cluster trees by hand, from partitions or from small text files, passes them through the
 * writer, reader, node commands and conversions, and compares the outcome with exact text. Each
 * test makes its own TestRun, whose object lists, dialogs and command log are the state the calls
 * share; conversions that take just t.p work on the current object in those lists. A tree starts
 * at h->k, goes down through naprej and sideways through desno, and keeps its vertices in circular
 * lists at cluster. Describe flattens all this to lines, so one comparison covers shape, order and
 * fields.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/hierarchy.h"
#include "model/partition.h"
#include "model/text.h"

namespace tulvo {
namespace {

using testing::ReadFile;
using testing::CommandLines;
using testing::TestRun;
using testing::WriteFile;

// With true as the last argument the reader opens the file itself and finds "r.hie" from the bare
// name "r". With false, as in the project test, it reads on from the DataFile that is already
// open. A successful read leaves the new hierarchy in CurrentHierarchy, where callers fetch it.
bool ReadHie(TestRun& t, const std::string& name) {
  return ReadHierarchyFile(t.p, t.p.Hierarchies.HierarchyList, name, t.p.Hierarchies.CurrentHierarchy, true);
}

// The new hierarchy also becomes the current one, and it comes with a node named Root at h->k, so
// a test can hang children on it at once.
kazhi NewH(TestRun& t) {
  return NewHierarchy(t.p, t.p.Hierarchies.HierarchyList, t.p.Hierarchies.CurrentHierarchy);
}

// cluster is the tail of the list and moves with each append, so the given order is kept and a
// later call extends the same node. Neither num nor dimen changes here; a test that depends on
// them must set them itself.
void AddMembers(kaza node, std::initializer_list<int> members) {
  for (int v : members) AppendCircular(node->cluster, v);
}

// The tree as text, one node a line in preorder: depth, name, id, type, level, count, second name, members.
std::string Describe(const vozel* node, int depth = 1) {
  std::string out;
  // The loop takes siblings and the recursion takes children, so stack use grows with the depth of
  // the tree, not its width. Members stand on their node's own line, ahead of its children,
  // whereas in the file they follow the subtree.
  for (const vozel* x = node; x != nullptr; x = x->desno) {
    out += std::to_string(depth) + " " + x->ime + " #" + std::to_string(x->id) + " t" + std::to_string(x->tip) +
           " l" + RealToText(x->nivo, 0, 3) + " n" + std::to_string(x->num) + " [" + x->imepov + "]";
    for (int v : CircularMembers(x->cluster)) out += " " + std::to_string(v);
    out += "\n" + Describe(x->naprej, depth + 1);
  }
  return out;
}

TEST(HierarchyFile, WriterFormat) {
  TestRun t;
  kazhi h = NewH(t);
  h->k->num = 3;
  // The apostrophe exercises the escaping of names, and the type kNodeClose is written as 1. The
  // id 2 does not appear in the file.
  kaza child = AddChildNode(h->k, "it's", "second", 2, 1.5, kNodeClose, 0);
  child->num = 1;
  AddMembers(child, {7});
  AddMembers(h->k, {1, 2});
  h->vsebina = "1. tree (7)";
  h->dimen = 7;
  ASSERT_TRUE(WriteHierarchyFile(t.p, *h, t.dir / "t", true));
  // The indent grows by two blanks a level: one for the root, three for its child. A member line
  // is indented like a child node of its owner, so 7 has five blanks while 1 and 2 have three.
  // That indent is what ties a member to its node, since the root's members come after the child's
  // block.
  EXPECT_EQ(ReadFile(t.dir / "t.hie"),
            " +\"Root\" 0 0.000 3 \"\"\r\n"
            "   +\"it&#39;s\" 1 1.500 1 \"second\"\r\n"
            "     *         7\r\n"
            "   *         1\r\n"
            "   *         2\r\n");
  EXPECT_EQ(CommandLines(t), (std::vector<std::string>{"H 1 WH \"" + (t.dir / "t.hie") + "\" (7)"}));
}

TEST(HierarchyFile, RoundTripKeepsNamesTypesLevelsCountsAndMembers) {
  for (bool unicode : {false, true}) {
    TestRun t;
    t.p.Form9->SaveUnicode.SetChecked(unicode);
    kazhi h = NewH(t);
    kaza root = h->k;
    root->num = 6;
    // The ids 7, 9 and 3 are out of order on purpose: the tree read back has 2, 3 and 4, which
    // could not be told from kept ids otherwise. The name mixes a two-byte character with an
    // ampersand, so encoding and escaping are both tried under each SaveUnicode setting.
    kaza a = AddChildNode(root, "caf\xC3\xA9 & co", "x", 7, 2.25, kNodeCut, 0);
    kaza b = AddChildNode(a, "b", "", 9, 1, kNodeBorder, 0);
    kaza c = AddChildNode(root, "c", "", 3, 0.5, kNodePlain, 0);
    a->num = 3;
    b->num = 2;
    c->num = 1;
    AddMembers(b, {4, 5});
    AddMembers(a, {1});
    AddMembers(c, {6});
    ASSERT_TRUE(WriteHierarchyFile(t.p, *h, t.dir / "r", true));
    ASSERT_TRUE(ReadHie(t, t.dir / "r"));
    kazhi back = t.p.Hierarchies.CurrentHierarchy;
    // Reading adds a second hierarchy. Were the pointer still h, the checks below would compare
    // the written tree with itself.
    ASSERT_NE(back, h);
    // Ids are renumbered in file order.
    EXPECT_EQ(Describe(back->k),
              "1 Root #1 t0 l0.000 n6 []\n"
              "2 caf\xC3\xA9 & co #2 t2 l2.250 n3 [x] 1\n"
              "3 b #3 t3 l1.000 n2 [] 4 5\n"
              "2 c #4 t0 l0.500 n1 [] 6\n");
    EXPECT_EQ(back->dimen, 6);
    EXPECT_EQ(back->vsebina, "2. " + (t.dir / "r") + " (6)");
    EXPECT_EQ(CommandLines(t).back(), "H 2 RDH \"" + (t.dir / "r") + "\" (6)");
  }
}

TEST(HierarchyFile, DepthRuleCountsAndSeparators) {
  TestRun t;
  // Root count 0: counts are computed from the member lines. "-2.000" reads as 2. A node line with "+"
  // in column 6 or 7 after a node of depth 2 is its child.
  WriteFile(t.dir / "d.hie",
            "%tree\n"
            "  +Root 0 0 0 \"\"\n"
            "   +\"a\" 0 -2.000 0 \"\"\n"
            "      +\"b\" 1 3 0 \"\"\n"
            "       *  4\n"
            "       *  5\n"
            "     *  1\n"
            "    +c 0 1x 7 \"\"\n"
            "   *  9\n");
  ASSERT_TRUE(ReadHie(t, t.dir / "d"));
  kazhi h = t.p.Hierarchies.CurrentHierarchy;
  // The column of the sign, halved and rounded down, gives the depth: "+b" in column 7 is at 3,
  // "+c" in column 5 at 2, and the star in column 8 is at 4, so 4 and 5 belong to b. Counts add up
  // member lines: b has 2, a has 2 + 1 = 3, the root has 4. The 7 given for c stays its own and is
  // not added to the root.
  EXPECT_EQ(Describe(h->k),
            "1 Root #1 t0 l0.000 n4 [] 9\n"
            "2 a #2 t0 l2.000 n3 [] 1\n"
            "3 b #3 t1 l3.000 n2 [] 4 5\n"
            "2 c #4 t0 l1.000 n7 []\n");
  // The size comes from the largest member number, 9, not from the four members found.
  EXPECT_EQ(h->dimen, 9);
}

// Counts computed while reading add to the counts a file gives below the root; one that would pass the
// largest integer stays there; one just below it rises by its member lines.
TEST(HierarchyFile, ComputedCountsStopAtTheLargestInteger) {
  TestRun t;
  WriteFile(t.dir / "big.hie",
            " +Root 0 0 0 \"\"\n"
            "   +a 0 0 2147483647 \"\"\n"
            "     *  1\n"
            "     *  2\n"
            "   +b 0 0 2147483000 \"\"\n"
            "     *  3\n");
  ASSERT_TRUE(ReadHie(t, t.dir / "big"));
  // For b, 2147483000 plus one member line gives 2147483001. For a, two more would overflow a
  // 32-bit integer, so the count stays put. The root still counts just its three member lines.
  EXPECT_EQ(Describe(t.p.Hierarchies.CurrentHierarchy->k),
            "1 Root #1 t0 l0.000 n3 []\n"
            "2 a #2 t0 l0.000 n2147483647 [] 1 2\n"
            "2 b #3 t0 l0.000 n2147483001 [] 3\n");
}

TEST(HierarchyFile, LinesWithoutAPlaceInTheTreeAreRefused) {
  TestRun t;
  for (std::string text : {" +Root 0 0 0 \"\"\n       +\"too deep\" 0 0 0 \"\"\n",  // two levels below the root
                           "   *  1\n +Root 0 0 0 \"\"\n",                           // member before the root
                           " +Root 0 0 0 \"\"\n +\"another root\" 0 0 0 \"\"\n"}) {
    SCOPED_TRACE(text);
    WriteFile(t.dir / "bad.hie", text);
    // One run serves all the texts, so old dialogs must go before the count of two below can hold.
    // The sharing also shows that a refused file leaves nothing behind for the next read.
    t.dialogs.shown.clear();
    EXPECT_FALSE(ReadHie(t, t.dir / "bad"));
    ASSERT_EQ(t.dialogs.shown.size(), 2u);
    EXPECT_EQ(t.dialogs.shown[0].text, "Error reading file!");
    EXPECT_EQ(t.dialogs.shown[1].text.rfind("Error in line: ", 0), 0u);
    // A refusal takes back everything: no half-read tree in the list, the number 1 free again, and
    // the file closed.
    EXPECT_EQ(t.p.Hierarchies.HierarchyList, nullptr);
    EXPECT_EQ(t.p.Hierarchies.NextHierarchyNumber, 1);
    EXPECT_FALSE(t.p.DataFile.IsOpen());
  }
  EXPECT_TRUE(CommandLines(t).empty());
}

TEST(HierarchyFile, ProjectSectionAndMacroRecording) {
  TestRun t;
  kazhi h = NewH(t);
  h->vsebina = "1. h (0)";
  std::string project = t.dir / "p.tuv";
  ASSERT_TRUE(t.p.DataFile.Create(project, false));
  // With false the writer puts a section into the open DataFile instead of making its own file.
  // The section name "h" is vsebina "1. h (0)" without its number and size.
  ASSERT_TRUE(WriteHierarchyFile(t.p, *h, project, false));
  t.p.DataFile.WriteLine("*Partition next");
  t.p.DataFile.Close();
  EXPECT_EQ(ReadFile(project), "*Hierarchy h\r\n +\"Root\" 0 0.000 0 \"\"\r\n*Partition next\r\n");
  ASSERT_TRUE(OpenObjectFileForReading(t.p, project));
  // The section reader expects its "*Hierarchy" heading to have been read already, so the caller
  // takes that line first.
  ASSERT_TRUE(ReadInputLine(t.p));
  ASSERT_TRUE(ReadHierarchyFile(t.p, t.p.Hierarchies.HierarchyList, "h", t.p.Hierarchies.CurrentHierarchy, false));
  // The end of a section is noticed only by reading the next heading, which therefore stays in
  // InputLine for the caller. DataFile stays open too, and the caller closes it.
  EXPECT_EQ(t.p.InputLine, "*Partition next");
  t.p.DataFile.Close();
  EXPECT_TRUE(CommandLines(t).empty());

  t.p.state.MacroRecording = true;
  WriteFile(t.dir / "m.hie", " +Root 0 0 0 \"\"\n");
  ASSERT_TRUE(ReadHie(t, t.dir / "m"));
  // While a macro is recorded, the file name is logged as "?". The number is 3 because h took 1
  // and the section read above took 2.
  EXPECT_EQ(CommandLines(t), (std::vector<std::string>{"H 3 RDH \"?\" (0)"}));
}

TEST(HierarchyNodes, SearchOrderAndNodeCommands) {
  TestRun t;
  kazhi h = NewH(t);
  h->dimen = 3;
  kaza first = AddChildNode(h->k, "y", "", 2, 0, 0, 0);
  kaza second = AddChildNode(h->k, "x", "", 3, 0, 0, 0);
  kaza deep = AddChildNode(first, "x", "", 4, 0, 0, 0);
  kaza found = nullptr;
  FindNodeByName(h->k, found, "x");
  EXPECT_EQ(found, deep);  // the later sibling is visited before the first child's subtree
  FindNodeById(h->k, found, 3);
  EXPECT_EQ(found, second);
  // The command changes the node the name search settles on, here the deep one, and leaves the
  // other "x" as it was.
  ASSERT_TRUE(ChangeHierarchyNodeType(t.p, *h, "x", 2));
  EXPECT_EQ(deep->tip, 2);
  EXPECT_EQ(second->tip, 0);
  // The entity is decoded for the node, but the log keeps the text as it was given.
  ASSERT_TRUE(ChangeHierarchyNodeName(t.p, *h, "y", "caf&#233;"));
  EXPECT_EQ(first->ime, "caf\xC3\xA9");
  // An unknown name changes nothing and adds no log line.
  EXPECT_FALSE(ChangeHierarchyNodeType(t.p, *h, "none", 1));
  EXPECT_EQ(CommandLines(t), (std::vector<std::string>{"H 1 CHTYPE [x,2] (3)", "H 1 CHNAME [y,caf&#233;] (3)"}));
  kaza untouched = nullptr;
  FindNodeByName(h->k, untouched, "none");
  EXPECT_EQ(untouched, nullptr);
}

TEST(HierarchyNodes, DeepTreesAreWalkedWithoutRecursion) {
  TestRun t;
  kazhi h = NewH(t);
  const int depth = 300000;
  kaza x = h->k;
  for (int i = 2; i <= depth; ++i) {
    x = AddChildNode(x, "n", "", i, 0, 0, 0);
    // Members run from 299999 just below the root down to 1 at the deepest node. Finding 1 at the
    // front below thus proves that a subtree's members come before the node's own. Describe is not
    // used here, as it would recurse 300000 levels.
    AppendCircular(x->cluster, depth - i + 1);
  }
  h->dimen = depth - 1;
  kaza found = nullptr;
  FindNodeById(h->k, found, depth);
  EXPECT_EQ(found, x);
  std::vector<int> order = CollectMembersInTreeOrder(h->k);
  ASSERT_EQ(order.size(), size_t(depth - 1));
  EXPECT_EQ(order.front(), 1);
  EXPECT_TRUE(MakePermutationFromHierarchy(t.p));
  DisposeHierarchy(t.p, t.p.Hierarchies.HierarchyList, t.p.Hierarchies.CurrentHierarchy, true, false);
  EXPECT_EQ(CommandLines(t).back(), "H 1 DH  (" + std::to_string(depth - 1) + ")");
}

TEST(HierarchyFromPartition, FlatTreeLeavesOutMissingClasses) {
  TestRun t;
  PartitionLists& L = t.p.Partitions;
  kazclu part = NewPartition(t.p, L.PartitionList, L.CurrentPartition, 6, true);
  // Entry 0 is unused, and vertices start at 1. Vertices 5 and 6, with the two huge values, get no
  // node, so the root counts 4 while dimen stays 6. Class 0 is an ordinary class.
  part->p = {0, 2, 1, 2, 0, 999999999, 999999998};
  ASSERT_TRUE(MakeHierarchyFromPartition(t.p, t.p.Hierarchies.CurrentHierarchy, false, false, false));
  kazhi h = t.p.Hierarchies.CurrentHierarchy;
  EXPECT_EQ(Describe(h->k),
            "1 Root #1 t0 l0.000 n4 []\n"
            "2 0 #2 t0 l1.000 n1 [] 4\n"
            "2 1 #3 t0 l1.000 n1 [] 2\n"
            "2 2 #4 t0 l1.000 n2 [] 1 3\n");
  EXPECT_EQ(h->vsebina, "1. From partition C1 (6)");
  EXPECT_EQ(h->dimen, 6);
  // With the last argument true each vertex gets a leaf node of its own one level further down,
  // and the class nodes keep their counts but hold no members.
  ASSERT_TRUE(MakeHierarchyFromPartition(t.p, t.p.Hierarchies.CurrentHierarchy, false, false, true));
  EXPECT_EQ(Describe(t.p.Hierarchies.CurrentHierarchy->k),
            "1 Root #1 t0 l0.000 n4 []\n"
            "2 0 #2 t0 l1.000 n1 []\n"
            "3 v4 #3 t0 l2.000 n1 [] 4\n"
            "2 1 #4 t0 l1.000 n1 []\n"
            "3 v2 #5 t0 l2.000 n1 [] 2\n"
            "2 2 #6 t0 l1.000 n2 []\n"
            "3 v1 #7 t0 l2.000 n1 [] 1\n"
            "3 v3 #8 t0 l2.000 n1 [] 3\n");
  EXPECT_EQ(CommandLines(t), (std::vector<std::string>{"H 1 MHIE 1 2 (6)", "H 2 MHIE 1 1 (6)"}));
}

TEST(HierarchyFromPartition, NestedUpAndDown) {
  TestRun t;
  PartitionLists& L = t.p.Partitions;
  kazclu part = NewPartition(t.p, L.PartitionList, L.CurrentPartition, 4, true);
  part->p = {0, 3, 1, 2, 3};
  ASSERT_TRUE(MakeHierarchyFromPartition(t.p, t.p.Hierarchies.CurrentHierarchy, true, true, false));
  // Each class lies inside the next lower one, so counts build up from the inside: 2 for class 3,
  // 1 + 2 = 3 for class 2, 1 + 3 = 4 for class 1.
  EXPECT_EQ(Describe(t.p.Hierarchies.CurrentHierarchy->k),
            "1 Root #1 t0 l0.000 n4 []\n"
            "2 1 #2 t0 l1.000 n4 [] 2\n"
            "3 2 #3 t0 l2.000 n3 [] 3\n"
            "4 3 #4 t0 l3.000 n2 [] 1 4\n");
  EXPECT_EQ(t.p.Hierarchies.CurrentHierarchy->vsebina, "1. From partition C1 (UP) (4)");
  ASSERT_TRUE(MakeHierarchyFromPartition(t.p, t.p.Hierarchies.CurrentHierarchy, true, false, true));
  // Downwards, class 3 is outermost. Its leaves v1 and v4 come before the nested class node.
  EXPECT_EQ(Describe(t.p.Hierarchies.CurrentHierarchy->k),
            "1 Root #1 t0 l0.000 n4 []\n"
            "2 3 #2 t0 l1.000 n4 []\n"
            "3 v1 #3 t0 l2.000 n1 [] 1\n"
            "3 v4 #4 t0 l2.000 n1 [] 4\n"
            "3 2 #5 t0 l2.000 n2 []\n"
            "4 v3 #6 t0 l3.000 n1 [] 3\n"
            "4 1 #7 t0 l3.000 n1 []\n"
            "5 v2 #8 t0 l4.000 n1 [] 2\n");
  EXPECT_EQ(t.p.Hierarchies.CurrentHierarchy->vsebina, "2. From partition C1 (DN) (4)");
  EXPECT_EQ(CommandLines(t), (std::vector<std::string>{"H 1 MHIEUP 1 2 (4)", "H 2 MHIEDN 1 1 (4)"}));
}

TEST(HierarchyToPartition, ClassesByNodeType) {
  TestRun t;
  kazhi h = NewH(t);
  h->dimen = 7;
  kaza close = AddChildNode(h->k, "close", "", 5, 0, kNodeClose, 0);
  kaza plain = AddChildNode(h->k, "plain", "", 6, 0, kNodePlain, 0);
  kaza cut = AddChildNode(plain, "cut", "", 8, 0, kNodeCut, 0);
  kaza border = AddChildNode(plain, "border", "", 9, 0, kNodeBorder, 0);
  kaza inside = AddChildNode(close, "inside", "", 10, 0, kNodeBorder, 0);
  AddMembers(close, {2});
  AddMembers(inside, {6});
  AddMembers(plain, {1});
  AddMembers(cut, {4});
  AddMembers(border, {5});
  // The start value -1 shows which vertices were not reached: 3 and 7 are in no node and keep it.
  std::vector<int> classes(8, -1), marks(8, 0);
  ASSERT_TRUE(FillClassesFromHierarchy(*h, classes, marks, 7));
  // A Close node gives its id 5 to its whole subtree, so vertex 6 gets 5 although its own node is
  // a Border. Outside a Close node, a Border member gets class 0 and a mark, as vertex 5 does.
  EXPECT_EQ(classes, (std::vector<int>{-1, 0, 5, -1, 99999991, 0, 5, -1}));
  EXPECT_EQ(marks, (std::vector<int>{0, 0, 0, 0, 0, 1, 0, 0}));
  // Vertex 8 lies beyond the size 7 and the vectors' last index, so the fill has to refuse it.
  AddMembers(cut, {8});
  EXPECT_FALSE(FillClassesFromHierarchy(*h, classes, marks, 7));

  h->dimen = 8;
  ASSERT_TRUE(MakePartitionFromHierarchy(t.p));
  // Renumbered by first appearance: vertex 2 (Close) class 1, vertex 4 and 8 (Cut) class 2.
  EXPECT_EQ(t.p.Partitions.CurrentPartition->p, (std::vector<int>{0, 0, 1, 0, 2, 0, 1, 0, 2}));
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "1. From Hierarchy 1 (8)");
  h->dimen = 7;
  EXPECT_FALSE(MakePartitionFromHierarchy(t.p));
  EXPECT_EQ(t.dialogs.shown.back().kind, "Information");
  EXPECT_EQ(t.dialogs.shown.back().text, "Error in hierarchy!");
  EXPECT_EQ(CommandLines(t), (std::vector<std::string>{"C 1 HIEPAR 1 (8)"}));
}

TEST(HierarchyToPermutation, MembersInTreeOrderMustCoverEveryPositionOnce) {
  TestRun t;
  WriteFile(t.dir / "p.hie", " +Root 0 0 3 \"\"\n   +a 0 1 1 \"\"\n     *  3\n   *  1\n   *  2\n");
  ASSERT_TRUE(ReadHie(t, t.dir / "p"));
  ASSERT_TRUE(MakePermutationFromHierarchy(t.p));
  // Entry i holds the i-th member in tree order. The order 3, 1, 2 was picked because its inverse,
  // 2, 3, 1, differs, so a swapped direction would show.
  EXPECT_EQ(t.p.Partitions.CurrentPermutation->p, (std::vector<int>{0, 3, 1, 2}));
  EXPECT_EQ(t.p.Partitions.CurrentPermutation->vsebina, "1. From Hierarchy 1 (3)");
  struct Case {
    const char* what;
    std::initializer_list<int> extra;
    int dimen;
  };
  // Part of the positions only; more members than positions; a vertex twice.
  for (const Case& c : {Case{"partial", {}, 4}, Case{"more members", {2}, 3}, Case{"repeated", {3}, 4}}) {
    SCOPED_TRACE(c.what);
    TestRun u;
    kazhi h = NewH(u);
    AddMembers(h->k, {1, 2, 3});
    AddMembers(h->k, c.extra);
    h->dimen = c.dimen;
    EXPECT_FALSE(MakePermutationFromHierarchy(u.p));
    EXPECT_EQ(u.dialogs.shown.back().text, "Hierarchy does not define permutation!");
    EXPECT_EQ(u.p.Partitions.PermutationList, nullptr);
  }
  EXPECT_EQ(CommandLines(t).back(), "P 1 HIEPERM 1 (3)");
}

TEST(HierarchyList, DisposeLogsAndGivesNumbersBack) {
  TestRun t;
  HierarchyLists& H = t.p.Hierarchies;
  NewH(t);
  kazhi second = NewH(t);
  second->vsebina = "2. x (0)";
  t.dialogs.Expect(tk::Answer{tk::Answer::Yes, "", 1});
  ASSERT_TRUE(AskDisposeHierarchy(t.p, H.HierarchyList, H.CurrentHierarchy));
  EXPECT_EQ(t.dialogs.shown[0].text, "Dispose hierarchy 2. x (0) ?");
  EXPECT_EQ(H.CurrentHierarchy, H.HierarchyList);
  DisposeHierarchy(t.p, H.HierarchyList, H.CurrentHierarchy, true, true);
  // Two creations moved the counter from 1 to 3, and it stands at 2 after both disposals. The last
  // argument true is logged as DH1.
  EXPECT_EQ(H.NextHierarchyNumber, 2);
  EXPECT_EQ(CommandLines(t), (std::vector<std::string>{"H 2 DH  (0)", "H 1 DH1  (0)"}));
}

}  // namespace
}  // namespace tulvo
