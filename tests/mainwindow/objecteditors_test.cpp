/*
 * Drives the editor windows for partitions, vectors, permutations, clusters and hierarchies
 * through Google Test, checking that what a window shows, what its object holds and which macro
 * lines reach the log agree. A MacroRun supplies the program, the queued dialog answers and the
 * log; a typical test adds an object, opens its editor and edits through the grid, list or tree.
 * Answers are queued with Expect before the call that raises the dialog. Several tests feed lines
 * back through RunLine, and the session test replays a whole log in a second run, because a logged
 * edit has to rebuild the same object. Vertices count from 1, list rows from 0.
 */
#include <gtest/gtest.h>

#include "../macro/macro_testing.h"
#include "mainwindow/objecteditors.h"
#include "mainwindow/unit1.h"
#include "model/cluster.h"
#include "model/hierarchy.h"
#include "model/logline.h"
#include "model/partfile.h"
#include "model/vector.h"

namespace tulvo {
namespace {

using testing::Lines;
using testing::MacroRun;
using testing::ReadFile;
using testing::Say;
using testing::Strings;
using testing::WriteFile;
using tk::Answer;

TForm3& PartitionWindow(Program& p) { return dynamic_cast<TForm3&>(*p.Form3); }
// Partitions and vectors are edited in the same window class, TForm3, held in different form
// fields. Casting to a reference throws std::bad_cast when the form has another type, so a wrong
// form fails the test at once.
TForm3& VectorWindow(Program& p) { return dynamic_cast<TForm3&>(*p.Form12); }
TForm5& PermutationWindow(Program& p) { return dynamic_cast<TForm5&>(*p.Form5); }
TForm6& ClusterWindow(Program& p) { return dynamic_cast<TForm6&>(*p.Form6); }
TForm7& HierarchyWindow(Program& p) { return dynamic_cast<TForm7&>(*p.Form7); }

TEST(PartitionEditor, ValueColumnIsOneWiderThanTheLargestClass) {
  struct Case {
    std::initializer_list<int> classes;
    size_t width;
  };
  // Width is the digit count of the largest class plus one: 9 gives 2, 10 gives 3, and 999999999
  // gives 10. In the last case the largest class is 3, so the width stays 2 although -50000 is the
  // longer text.
  for (const Case& c : {Case{{1, 9, 3}, 2}, Case{{10, 2}, 3}, Case{{999999999}, 10}, Case{{-50000, 3}, 2}}) {
    MacroRun r;
    r.AddPartition(c.classes);
    EditCurrentPartition(r.p);
    TForm3& f = PartitionWindow(r.p);
    EXPECT_EQ(f.StringGrid1.Cell(1, int(c.classes.size())).size(), c.width);  // the last class is small
    // Row 0 holds the headings, so the grid has one row more than the partition has vertices, and
    // vertex v sits in row v.
    EXPECT_EQ(f.StringGrid1.RowCount(), int(c.classes.size()) + 1);
    EXPECT_EQ(f.StringGrid1.Cell(0, 0), "Vertex");
    EXPECT_EQ(f.StringGrid1.Cell(1, 0), "Val");
  }
}

TEST(PartitionEditor, EveryKeystrokeThatChangesTheClassIsLogged) {
  MacroRun r;
  // The reference stays bound to the partition, so the final check reads the stored class itself
  // and not the grid's text.
  clu1& c = r.AddPartition({3, 3, 3});
  EditCurrentPartition(r.p);
  tk::VirtualGrid& g = PartitionWindow(r.p).StringGrid1;
  EXPECT_EQ(g.EditText(1, 2), " 3");
  g.SetEditText(1, 2, " 3");  // the same value: no line
  g.SetEditText(1, 2, "");    // cleared on the way: 0
  g.SetEditText(1, 2, "1");
  g.SetEditText(1, 2, "12x");  // the leading number counts
  g.SetEditText(0, 2, "7");    // the vertex column is fixed
  EXPECT_EQ(c.p[2], 12);
  // The class goes from 3 to 0, 1 and 12, one line for each change. The padded " 3" reads as the 3
  // already stored, and the edit in column 0 is ignored, so neither adds a line.
  EXPECT_EQ(r.LoggedLines(), Strings({"C 1 PUT 2 0", "C 1 PUT 2 1", "C 1 PUT 2 12"}));
}

TEST(PartitionEditor, LabelColumnOnlyForANetworkOfTheSameSize) {
  MacroRun r;
  Network& net = r.AddNetwork(3);
  // Vertex records are indexed from 1, so three vertices need four slots, and slot 0 stays
  // unfilled.
  net.vd.resize(4);
  for (int v = 1; v <= 3; ++v) net.vd[size_t(v)] = NewVertexRecord("v" + IntToText(v), {});
  r.AddPartition({1, 2, 3});
  EditCurrentPartition(r.p);
  TForm3& f = PartitionWindow(r.p);
  ASSERT_EQ(f.StringGrid1.ColCount(), 3);
  EXPECT_EQ(f.StringGrid1.Cell(2, 2), "v2");
  // Editing the label column writes through to the network's vertex record; the partition has no
  // labels of its own.
  f.StringGrid1.SetEditText(2, 2, "b");
  EXPECT_EQ(net.vd[2]->id, "b");
  // Another network current: activation drops the labels.
  r.AddNetwork(3);
  // The second network also has three vertices, so a matching size alone does not keep the column
  // once the current network has changed.
  f.Activate();
  EXPECT_EQ(f.StringGrid1.ColCount(), 2);
}

TEST(VectorEditor, WidthAndPutLinesThatReplayExactly) {
  MacroRun r;
  kazvec v = NewVector(r.p, r.p.Vectors.VectorList, r.p.Vectors.CurrentVector, 2);
  v->p[1] = 12345.5;
  v->p[2] = -3;
  v->vsebina = "1. v (2)";
  EditCurrentVector(r.p);
  tk::VirtualGrid& g = VectorWindow(r.p).StringGrid1;
  EXPECT_EQ(g.Cell(1, 1).size(), 15u);
  const double third = 1.0 / 3.0;
  // Sixteen digits are enough here for the text to parse to the same double as 1.0 / 3.0, so the
  // comparison below can be exact.
  g.SetEditText(1, 2, "0.3333333333333333");
  EXPECT_EQ(v->p[2], third);
  // A fatal check, because the next statement indexes the first line and would be undefined on an
  // empty log.
  ASSERT_EQ(r.LoggedLines().size(), 1u);
  const std::string line = r.LoggedLines()[0];
  // Only the fixed prefix is compared; how the number itself is written is judged by the replay
  // below.
  EXPECT_EQ(line.substr(0, 11), "V 1 PUT 2  ");
  // Replaying the line gives the same double.
  v->p[2] = 0;
  // The element was zeroed first, so finding one third again proves that the line carried enough
  // digits to restore it.
  EXPECT_TRUE(r.RunLine(line));
  EXPECT_EQ(v->p[2], third);
}

TEST(PermutationEditor, InterchangeWritesTheOtherPositionFirst) {
  MacroRun r;
  PartitionLists& L = r.p.Partitions;
  NewPartition(r.p, L.PermutationList, L.CurrentPermutation, 7, false);
  const int values[] = {1, 7, 3, 5, 4, 6, 2};
  // The permutation counts from 1 and the C array from 0, hence the shifted index. Position 2
  // receives 7 and position 5 receives 4, the pair exchanged below.
  for (int i = 1; i <= 7; ++i) L.CurrentPermutation->p[size_t(i)] = values[i - 1];
  L.CurrentPermutation->vsebina = "1. perm (7)";
  EditCurrentPermutation(r.p);
  TForm5& f = PermutationWindow(r.p);
  EXPECT_EQ(f.ListBox1.Row(1), IntToTextWidth(2, 10) + "." + IntToTextWidth(7, 10));
  f.ListBox1.Select(1);
  // Row 1 stands for vertex 2, which holds 7. Typing 4 finds that value at position 5, so position
  // 5 takes 7 and position 2 takes 4. The two PUT lines keep that order, and together they leave a
  // valid permutation.
  r.dialogs.Expect(Answer::Typed("4"));
  f.ListBox1DblClick();
  EXPECT_EQ(L.CurrentPermutation->p[5], 7);
  EXPECT_EQ(L.CurrentPermutation->p[2], 4);
  EXPECT_EQ(r.LoggedLines(), Strings({"P 1 PUT 5 7", "P 1 PUT 2 4"}));
  // Out of range, the row's own value and Cancel change nothing.
  for (const char* answer : {"8", "4", "0"}) {
    r.dialogs.Expect(Answer::Typed(answer));
    f.ListBox1DblClick();
  }
  r.dialogs.Expect(Say(Answer::Cancel));
  f.ListBox1DblClick();
  // Still the two lines of the first exchange, so a rejected or cancelled answer leaves no trace
  // in the log.
  EXPECT_EQ(r.LoggedLines().size(), 2u);
}

TEST(ClusterEditor, AddAndDeleteFollowTheSizeInTheTitle) {
  MacroRun r;
  kazsku c = NewCluster(r.p, r.p.Clusters.ClusterList, r.p.Clusters.CurrentCluster);
  // The members are 11 to 22, so a vertex number can't be mistaken for its row position.
  for (int v = 1; v <= 12; ++v) AddClusterMember(*c, v + 10);
  // The name has parentheses of its own, so the size has to be replaced in the last pair: "(12)"
  // becomes "(13)" while "(cluster)" stays.
  c->vsebina = "1. my (cluster) (12)";
  r.Refresh();
  EditCurrentCluster(r.p);
  TForm6& f = ClusterWindow(r.p);
  // Twelve members plus the closing "Add new vertex" row. Double-clicking that row asks for a
  // vertex number; double-clicking a member asks whether to delete it.
  ASSERT_EQ(f.ListBox1.Count(), 13);
  EXPECT_EQ(f.ListBox1.Row(12), "  Add new vertex");
  f.ListBox1.Select(12);
  r.dialogs.Expect(Answer::Typed("5"));
  f.ListBox1DblClick();
  EXPECT_EQ(c->vsebina, "1. my (cluster) (13)");
  EXPECT_EQ(f.Caption(), "Editing Cluster: 1. my (cluster) (13)");
  // The main window shows the title as its current text and as a list entry, and both must follow
  // the new size.
  EXPECT_EQ(r.p.Form1->Cluster.Text(), c->vsebina);
  EXPECT_EQ(r.p.Form1->Cluster.Items()[0], c->vsebina);
  // Vertex 5 takes over row 12 as the thirteenth member, which shows that members keep insertion
  // order and aren't sorted. The add row moves down to 13.
  EXPECT_EQ(f.ListBox1.Row(12), IntToTextWidth(13, 10) + "." + IntToTextWidth(5, 10));
  // An existing member adds nothing.
  f.ListBox1.Select(13);
  r.dialogs.Expect(Answer::Typed("11"));
  f.ListBox1DblClick();
  // Deleting the first renumbers the rest.
  f.ListBox1.Select(0);
  r.dialogs.Expect(Say(Answer::Yes));
  f.ListBox1DblClick();
  EXPECT_EQ(f.ListBox1.Row(0), IntToTextWidth(1, 10) + "." + IntToTextWidth(12, 10));
  EXPECT_EQ(c->vsebina, "1. my (cluster) (12)");
  // DELCLS names the vertex, 11, and not its position, 1. The attempt to add 11 a second time left
  // no line.
  EXPECT_EQ(r.LoggedLines(), Strings({"S 1 ADDCLS 5", "S 1 DELCLS 11"}));
  EXPECT_EQ(CircularMembers(c->k).front(), 12);
}

TEST(ClusterLines, AddDeleteRenameAndMake) {
  MacroRun r;
  EXPECT_TRUE(r.RunLine("S 1 EMPTYCLS  (0)"));
  // This reference keeps pointing at the first cluster, whereas COMCLS below makes a new one
  // current; that is why the last size is read through CurrentCluster again.
  skupina& c = *r.p.Clusters.CurrentCluster;
  EXPECT_TRUE(r.RunLine("S 1 ADDCLS 4"));
  EXPECT_TRUE(r.RunLine("S 1 ADDCLSP 7"));
  EXPECT_TRUE(r.RunLine("S 1 ADDCLS 4"));  // a member already: nothing, still true
  EXPECT_EQ(CircularMembers(c.k), std::vector<int32_t>({4, 7}));
  EXPECT_EQ(c.vsebina, "1. Empty Cluster  (2)");
  EXPECT_TRUE(r.RunLine("S 1 DELCLS 4"));
  // The entity &#233; is decoded to the UTF-8 bytes c3 a9 in the title, while the log keeps the
  // entity form. The size shown is 1 because only vertex 7 is left.
  EXPECT_TRUE(r.RunLine("S 1 CLSNAME caf&#233; 1"));
  EXPECT_EQ(c.vsebina, "1. caf\xc3\xa9 1 (1)");
  EXPECT_TRUE(r.RunLine("S 1 COMCLS (3)"));
  EXPECT_EQ(r.p.Clusters.CurrentCluster->dimen, 3);
  // The repeated ADDCLS 4 is missing since it changed nothing. COMCLS is logged with 2, the number
  // of the cluster it created, although the line that was run said 1.
  EXPECT_EQ(r.LoggedLines(), Strings({"S 1 EMPTYCLS  (0)", "S 1 ADDCLS 4", "S 1 ADDCLSP 7", "S 1 DELCLS 4",
                                      "S 1 CLSNAME caf&#233; 1", "S 2 COMCLS (3)"}));
  // A title without "(" gets the size all the same.
  EXPECT_EQ(TitleWithSize("plain", 3), "plain (3)");
}

TEST(ObjectLines, PutOutsideTheObjectIsRefused) {
  MacroRun r;
  r.AddPartition({1, 2});
  PartitionLists& L = r.p.Partitions;
  NewPartition(r.p, L.PermutationList, L.CurrentPermutation, 2, false);
  NewVector(r.p, r.p.Vectors.VectorList, r.p.Vectors.CurrentVector, 2);
  // Both objects and the vector have size 2, so 3 lies just above the valid indexes and 0 just
  // below them. The streamed line tells which case failed.
  for (const char* line : {"C 1 PUT 3 1", "P 1 PUT 0 1", "V 1 PUT 3 1.5"}) EXPECT_FALSE(r.RunLine(line)) << line;
  EXPECT_TRUE(r.RunLine("P 1 PUT 2 1"));
  EXPECT_TRUE(r.RunLine("V 1 PUT 2 -1.25"));
  EXPECT_EQ(L.CurrentPermutation->p[2], 1);
  EXPECT_EQ(r.p.Vectors.CurrentVector->p[2], -1.25);
  EXPECT_TRUE(r.RunLine("C 1 CLUNAME new"));
  EXPECT_TRUE(r.RunLine("P 1 PERNAME other"));
  EXPECT_TRUE(r.RunLine("V 1 VECNAME vals"));
  // Renaming replaces only the middle of a title: the leading number and the size in parentheses
  // stay as they were.
  EXPECT_EQ(L.CurrentPartition->vsebina, "1. new (2)");
  EXPECT_EQ(L.CurrentPermutation->vsebina, "1. other (2)");
  EXPECT_EQ(r.p.Vectors.CurrentVector->vsebina, "1. vals (2)");
}

// A root with `children` leaves, each holding one vertex.
hier& FlatHierarchy(Program& p, int children) {
  kazhi h = NewHierarchy(p, p.Hierarchies.HierarchyList, p.Hierarchies.CurrentHierarchy);
  h->vsebina = "1. h (" + IntToText(children) + ")";
  h->dimen = children;
  kaza last = nullptr;
  for (int i = 1; i <= children; ++i) {
    // Passing the previous leaf along places the new one after it, so n1, n2 and so on stand from
    // left to right. The first call has no previous leaf and passes null.
    last = AddChildNode(h->k, "n" + IntToText(i), "", i + 1, 0, kNodeClose, 0, last);
    AppendCircular(last->cluster, i);
    // The member count is stored beside the list and has to be set by hand here; the tree shows
    // it, as in " n1 (1)".
    last->num = 1;
  }
  return *h;
}

TEST(HierarchyWindow, MoreThanAThousandNodesAsk) {
  for (int nodes : {1000, 1001}) {
    MacroRun r;
    // The root counts as a node too, so one child fewer gives exactly 1000 or 1001 nodes.
    FlatHierarchy(r.p, nodes - 1);
    // The refusal is queued for both sizes but used only at 1001, where it makes the build return
    // false. At 1000 no dialog appears.
    r.dialogs.Expect(Say(Answer::No));
    TForm7& f = HierarchyWindow(r.p);
    const bool built = f.BuildHierarchyView();
    EXPECT_EQ(built, nodes == 1000) << nodes;
    EXPECT_EQ(r.dialogs.shown.size(), nodes == 1000 ? 0u : 1u);
  }
}

TEST(HierarchyWindow, ChangeTypeCyclesAndNamesSurviveTheirLines) {
  MacroRun r;
  hier& h = FlatHierarchy(r.p, 3);
  // The leaves are created as kNodeClose; starting from kNodePlain gives the cycle a known
  // beginning.
  h.k->naprej->tip = kNodePlain;
  TForm7& f = HierarchyWindow(r.p);
  ASSERT_TRUE(f.BuildHierarchyView());
  tk::TreeNode* first = f.TreeView1.Root().children[0]->children[0].get();
  f.TreeView1.Select(first);
  // Four changes lead back to the starting type. The log shows 1 after the first step and 0 after
  // the fourth.
  for (int i = 0; i < 4; ++i) f.ChangeType();
  EXPECT_EQ(h.k->naprej->tip, kNodePlain);
  EXPECT_EQ(first->text, " n1 (1)");
  // The new name contains a comma, a bracket and a quote, characters that also delimit the logged
  // lines, so the rename line must keep them apart from its own punctuation.
  r.dialogs.Expect(Answer::Typed("a, b] 'c"));
  f.ChangeName();
  Strings lines = r.LoggedLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "H 1 CHTYPE [n1,1] (3)");
  EXPECT_EQ(lines[3], "H 1 CHTYPE [n1,0] (3)");
  // The rename replays on a fresh copy to the same name.
  MacroRun fresh;
  // The fresh hierarchy still has the old name n1, the state in which the rename line was logged.
  hier& h2 = FlatHierarchy(fresh.p, 3);
  EXPECT_TRUE(fresh.RunLine(lines[4]));
  EXPECT_EQ(h2.k->naprej->ime, "a, b] 'c");
}

TEST(HierarchyWindow, PushAndSubtreeMembers) {
  MacroRun r;
  hier& h = FlatHierarchy(r.p, 3);
  AppendCircular(h.k->naprej->desno->cluster, 1);  // n2 shares vertex 1 with n1
  TForm7& f = HierarchyWindow(r.p);
  ASSERT_TRUE(f.BuildHierarchyView());
  f.SelectNode(h.k->naprej);  // n1, the first child
  // n1 has no left neighbour, so pushing it left changes nothing. Pushing it right swaps it with
  // n2, and the selection stays on n1.
  f.Push(true);
  EXPECT_EQ(h.k->naprej->ime, "n1");
  f.Push(false);
  EXPECT_EQ(h.k->naprej->ime, "n2");
  EXPECT_EQ(h.k->naprej->desno->ime, "n1");
  EXPECT_EQ(f.SelectedNode()->ime, "n1");
  // The siblings are linked both ways, so a swap must repair the back links too: the new first
  // child has none, and its right neighbour points back to it.
  EXPECT_EQ(h.k->naprej->levo, nullptr);
  EXPECT_EQ(h.k->naprej->desno->levo, h.k->naprej);
  kazstack members = GatherSubtreeMembers(h.k);
  // After the swap n2 comes first with 2 and 1, then n1 with 1, then n3 with 3. Vertex 1 is taken
  // once, at its first appearance.
  EXPECT_EQ(CircularMembers(members), std::vector<int32_t>({2, 1, 3}));
  // The gathered list is separate from the nodes' own lists, and the caller has to free it.
  FreeCircular(members);
}

TEST(HierarchyLines, MakePartitionErrorLeavesNoPartition) {
  MacroRun r;
  hier& h = FlatHierarchy(r.p, 3);
  h.dimen = 2;  // vertex 3 lies outside
  EXPECT_FALSE(MakePartitionFromHierarchy(r.p));
  EXPECT_EQ(r.p.Partitions.PartitionList, nullptr);
  // A failed attempt must not use up a number either, so the next partition is still number 1.
  EXPECT_EQ(r.p.Partitions.NextPartitionNumber, 1);
}

// A session of edits in every editor, replayed in a fresh run, gives the same objects.
TEST(EditorSession, ReplaysToTheSameFiles) {
  // Declared outside both runs, because the log names these input files and the second run has to
  // open them again.
  testing::TempDir inputs;
  WriteFile(inputs / "a.clu", Lines({"*Vertices 4", "1", "2", "2", "3"}));
  WriteFile(inputs / "a.per", Lines({"*Vertices 4", "4", "3", "2", "1"}));
  WriteFile(inputs / "a.vec", Lines({"*Vertices 4", "1.5", "2", "3", "4"}));
  // The / operator binds tighter than +, so each path is joined before the quotes are put around
  // it.
  const std::string reads = Lines({"C 1 RDC \"" + inputs / "a.clu" + "\"", "P 1 RDP \"" + inputs / "a.per" + "\"",
                                   "V 1 RDV \"" + inputs / "a.vec" + "\"", "H 1 MHIE 1 1", "S 1 EMPTYCLS  (0)"});
  auto writeAll = [&](MacroRun& r, const std::string& tag) {
    WritePartitionFile(r.p, *r.p.Partitions.PartitionList, inputs / (tag + ".clu"), true, true);
    WritePartitionFile(r.p, *r.p.Partitions.PermutationList, inputs / (tag + ".per"), false, true);
    WriteVectorFile(r.p, *r.p.Vectors.VectorList, inputs / (tag + ".vec"), 0, true);
    WriteClusterFile(r.p, *r.p.Clusters.ClusterList, inputs / (tag + ".cls"), true);
    WriteHierarchyFile(r.p, *r.p.Hierarchies.HierarchyList, inputs / (tag + ".hie"), true);
  };
  std::string log;
  {
    // The inner scope ends the first run before the second starts; only the log text and the
    // written files carry over.
    MacroRun a;
    ASSERT_TRUE(a.Play(reads));
    a.Refresh();
    EditCurrentPartition(a.p);
    PartitionWindow(a.p).StringGrid1.SetEditText(1, 4, "7");
    EditCurrentVector(a.p);
    VectorWindow(a.p).StringGrid1.SetEditText(1, 1, "0.1");
    EditCurrentPermutation(a.p);
    PermutationWindow(a.p).ListBox1.Select(0);
    PermutationWindow(a.p).Interchange(2);
    EditCurrentCluster(a.p);
    // The cluster is still empty, so row 0 is the add row and the double-click asks for a vertex.
    ClusterWindow(a.p).ListBox1.Select(0);
    a.dialogs.Expect(Answer::Typed("3"));
    ClusterWindow(a.p).ListBox1DblClick();
    TForm7& f = HierarchyWindow(a.p);
    ASSERT_TRUE(f.BuildHierarchyView());
    f.TreeView1.Select(f.TreeView1.Root().children[0]->children[0].get());
    f.ChangeType();
    a.dialogs.Expect(Answer::Typed("x,y]"));
    f.ChangeName();
    writeAll(a, "first");
    log = a.Log();
  }
  MacroRun b;
  WriteFile(b.dir / "session.log", log);
  ASSERT_TRUE(RunMacroFile(b.p, b.dir / "session.log", FileRunState(b.p), ""));
  writeAll(b, "second");
  for (const char* ext : {".clu", ".per", ".vec", ".cls", ".hie"})
    EXPECT_EQ(ReadFile(inputs / (std::string("first") + ext)), ReadFile(inputs / (std::string("second") + ext)))
        << ext;
  // Equal files alone would also result if the rename were lost in both runs, so this confirms
  // that the edited name was really written.
  EXPECT_NE(ReadFile(inputs / "first.hie").find("x,y]"), std::string::npos);
}

}  // namespace
}  // namespace tulvo

namespace tulvo {
namespace {

// Change Label logs the kind's naming line, which replays; Cancel keeps the name and still logs it.
TEST(ChangeLabel, EachKindLogsItsNamingLine) {
  MacroRun r;
  MainWindow& w = *r.p.Form1;
  r.AddNetwork(3);
  r.AddPartition({1, 2, 1});
  NewPartition(r.p, r.p.Partitions.PermutationList, r.p.Partitions.CurrentPermutation, 3, false);
  NewVector(r.p, r.p.Vectors.VectorList, r.p.Vectors.CurrentVector, 3);
  NewCluster(r.p, r.p.Clusters.ClusterList, r.p.Clusters.CurrentCluster);
  NewHierarchy(r.p, r.p.Hierarchies.HierarchyList, r.p.Hierarchies.CurrentHierarchy);
  r.Refresh();
  struct Case {
    tk::MenuItem& item;
    // The menu numbers don't follow the order of the kinds: ChangeName6 belongs to vectors,
    // ChangeName4 to clusters and ChangeName5 to hierarchies.
    std::string line;
  } cases[] = {{w.ChangeName1, "N 1 NETNAME new"}, {w.ChangeName2, "C 1 CLUNAME new"},
               {w.ChangeName3, "P 1 PERNAME new"}, {w.ChangeName6, "V 1 VECNAME new"},
               {w.ChangeName4, "S 1 CLSNAME new"}, {w.ChangeName5, "H 1 HIENAME new"}};
  for (const Case& c : cases) {
    r.dialogs.Expect(Answer::Typed("new"));
    c.item.Click();
    // Stops the test before back() is called on an empty list, which would be undefined.
    ASSERT_FALSE(r.LoggedLines().empty());
    EXPECT_EQ(r.LoggedLines().back(), c.line);
  }
  EXPECT_EQ(r.p.nets.CurrentNetwork->vsebina, "1. new (3)");
  r.dialogs.Expect(Say(Answer::Kind::Cancel));
  w.ChangeName1.Click();
  EXPECT_EQ(r.p.nets.CurrentNetwork->vsebina, "1. new (3)");
  EXPECT_EQ(r.LoggedLines().back(), "N 1 NETNAME new");
  // The line replays: the network gets the name it names.
  EXPECT_TRUE(r.RunLine("N 1 NETNAME again"));
  EXPECT_EQ(r.p.nets.CurrentNetwork->vsebina, "1. again (3)");
}

}  // namespace
}  // namespace tulvo
