// The blockmodeling windows driven control by control: the Blockmodeling* items that open them, the
// model choice, the image grid and its cell editor, weights, priorities, options, constraints and RUN.
// Expected texts are the windows' documented captions and hand-built cell and constraint texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/analysis_testing.h"
#include "clustering/blockmodel.h"
#include "mainwindow/blockmodelmenu.h"
#include "mainwindow/blockwindow1m.h"
#include "mainwindow/blockwindow2m.h"
#include "mainwindow/settings.h"
#include "model/partition.h"
#include "model/readfor.h"
#include "model/text.h"

namespace tulvo::testing {
namespace {

using tk::Answer;

clu1& Partition(TestRun& t, const std::vector<int>& classes) {
  clu1* c = NewPartition(t.p, t.p.Partitions.PartitionList, t.p.Partitions.CurrentPartition, int(classes.size()), true);
  for (size_t i = 0; i < classes.size(); ++i) c->p[i + 1] = classes[i];
  return *c;
}

TForm1m& One(TestRun& t) { return static_cast<TForm1m&>(*t.p.Form1m); }
Tform2m& Two(TestRun& t) { return static_cast<Tform2m&>(*t.p.Form2m); }

std::vector<std::string> Captions(const TestRun& t) {
  std::vector<std::string> out;
  for (const tk::ShownBox& b : t.dialogs.shown) out.push_back(b.kind == "InputBox" ? b.caption : b.kind + ": " + b.text);
  return out;
}

void Type(TestRun& t, std::initializer_list<const char*> texts) {
  for (const char* s : texts) t.dialogs.Expect(Answer::Typed(s));
}

// Two cliques {1,2,3} and {4,5,6,7} with all arcs from the first to the second.
Network& TwoBlocks(TestRun& t) {
  std::vector<L> lines;
  for (int a = 1; a <= 7; ++a)
    for (int b = 1; b <= 7; ++b)
      if (a != b && ((a <= 3) == (b <= 3) || a <= 3)) lines.push_back({a, b});
  return MakeNetwork(t, 7, lines);
}

TEST(BlockmodelMenu, ChecksBeforeAnyWindowOpens) {
  struct Case {
    const char* name;
    int vertices, rows;
    std::vector<int> classes;  // empty: no partition
    bool random;
    const char* message;       // nullptr: a window opens
    int tag;
  };
  const Case cases[] = {
      {"random start 255", 255, 0, {}, true, nullptr, 1},
      {"random start 256", 256, 0, {}, true, "Number of vertices must be lower that 256!", 1},
      {"random start 300", 300, 0, {}, true, "Number of vertices must be lower that 256!", 1},
      {"optimize, no partition", 5, 0, {}, false, "Network and Partition of equal size needed!", -1},
      {"optimize, sizes differ", 5, 0, {1, 1, 2, 2}, false, "Network and Partition of equal size needed!", -1},
      {"optimize, class 0", 5, 0, {1, 1, 0, 2, 2}, false, "Value 0 in partition not allowed!", 0},
      {"optimize 2-mode", 5, 2, {1, 2, 3, 3, 4}, false, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun t;
    t.p.Form1->Tag = -1;
    MakeNetwork(t, c.vertices, {}, c.rows);
    if (!c.classes.empty()) Partition(t, c.classes);
    t.p.Form1m->Show();
    t.p.Form2m->Show();
    if (c.random) blockmodelmenu::Random3Click(t.p);
    else blockmodelmenu::Partition5Click(t.p);
    EXPECT_EQ(t.p.Form1->Tag, c.tag);
    if (c.message != nullptr) {
      ASSERT_EQ(t.dialogs.shown.size(), 1u);
      EXPECT_EQ(t.dialogs.shown[0].text, c.message);
    } else {
      EXPECT_TRUE(t.dialogs.shown.empty());
      EXPECT_EQ(t.p.Form1m->Visible(), c.rows == 0);
      EXPECT_EQ(t.p.Form2m->Visible(), c.rows > 0);
    }
  }
  // Without a network Random Start does nothing at all.
  TestRun t;
  blockmodelmenu::Random3Click(t.p);
  EXPECT_TRUE(t.dialogs.shown.empty());
  EXPECT_EQ(t.p.Form1->Tag, 0);
  EXPECT_FALSE(t.p.Form1m->Visible());
  // The items sit above the two switches.
  const auto& items = t.p.Form1->Blockmodeling1.Items();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0]->Caption(), "Random Start");
  EXPECT_EQ(items[1]->Caption(), "Optimize Partition");
  EXPECT_EQ(items[2]->Caption(), "Restricted Options");
}

TEST(BlockmodelWindow1m, FirstOpeningShowsStructuralEquivalenceAndTheRestrictedControls) {
  TestRun t;
  TwoBlocks(t);
  TForm1m& w = One(t);
  EXPECT_EQ(w.Caption(), "1-Mode BlockModeling");
  EXPECT_EQ(w.ComboBox1.ItemIndex(), -1);
  blockmodelmenu::Random3Click(t.p);
  EXPECT_EQ(w.ComboBox1.Text(), "Structural Equivalence");
  EXPECT_EQ(w.Model().name, "Structural Equivalence");
  for (int i = 1; i <= 20; ++i)
    for (int j = 1; j <= 20; ++j) {
      ASSERT_EQ(w.Model().allowedTypes[size_t(i)][size_t(j)], (1u << Null) | (1u << Complete));
      ASSERT_EQ(w.Model().penalties[size_t(i)][size_t(j)], 1);
    }
  EXPECT_EQ(w.Button4.Caption(), "2 clusters");
  EXPECT_EQ(w.Button3.Caption(), "100 repetitions");
  EXPECT_EQ(w.RUN.Caption(), "RUN");
  std::vector<tk::Control*> expert = {&w.RadioGroup1, &w.RadioGroup2, &w.MinDomFunReg, &w.CheckBox1,
                                      &w.ListBox1,    &w.ListBox2,    &w.Priorities,   &w.Label2};
  for (tk::Control* c : expert) EXPECT_FALSE(c->Visible()) << c->Name();
  for (tk::Control* c : std::initializer_list<tk::Control*>{&w.ComboBox1, &w.RUN, &w.Button3, &w.Button4})
    EXPECT_TRUE(c->Visible()) << c->Name();
  EXPECT_FALSE(w.StringGrid1.Visible());
  EXPECT_FALSE(w.Constraints.Visible());
  // The switch acts on the open window at once.
  t.p.Form1->Simple1.Click();
  for (tk::Control* c : expert) EXPECT_TRUE(c->Visible()) << c->Name();
  t.p.Form1->Simple1.Click();
  for (tk::Control* c : expert) EXPECT_FALSE(c->Visible()) << c->Name();
  // Restricted Options cleared: the expert controls come back; from a partition no cluster buttons.
  t.p.Form1->Simple1.Click();
  Partition(t, {1, 1, 1, 2, 2, 2, 2});
  blockmodelmenu::Partition5Click(t.p);
  for (tk::Control* c : expert) EXPECT_TRUE(c->Visible()) << c->Name();
  EXPECT_FALSE(w.Button3.Visible());
  EXPECT_FALSE(w.Button4.Visible());
  EXPECT_EQ(w.Model().clusters, 0);
}

TEST(BlockmodelWindow1m, ListTextsOfTypesPrioritiesAndWeights) {
  TestRun t;
  TForm1m& w = One(t);
  ASSERT_EQ(w.ListBox3.Count(), 13);
  EXPECT_EQ(w.ListBox3.Items()[0], "  0.null");
  EXPECT_EQ(w.ListBox3.Items()[9], "  9.density");
  EXPECT_EQ(w.ListBox3.Items()[10], "10.do not care");
  EXPECT_EQ(w.ListBox2.Items()[0], "  1");
  EXPECT_EQ(w.ListBox2.Items()[8], "  9");
  EXPECT_EQ(w.ListBox2.Items()[9], "10");
  EXPECT_EQ(w.ListBox1.Items()[0], " 1.000 null");
  EXPECT_EQ(w.ListBox1.Items()[9], " 1.000 density [0.75 0.50]");
  EXPECT_EQ(w.MinDomFunReg.Caption(), "Min. dom/fun/reg size: 1");
  Tform2m& v = Two(t);
  EXPECT_EQ(v.Caption(), "2-Mode BlockModeling");
  ASSERT_EQ(v.ListBox3.Count(), 12);
  EXPECT_EQ(v.ListBox1.Items()[9], " 1.000 density [0.75]");
  EXPECT_EQ(v.Button3.Caption(), "100 rep.");
  EXPECT_EQ(v.Button4.Caption(), "2 ROW clusters");
  EXPECT_EQ(v.Button1.Caption(), "2 COL clusters");
  EXPECT_EQ(v.Button1.Hint(), "2");
}

TEST(BlockmodelWindow1m, UserDefinedGridAndItsCellEditor) {
  TestRun t;
  TwoBlocks(t);
  TForm1m& w = One(t);
  blockmodelmenu::Random3Click(t.p);
  w.ComboBox1.Select(1);  // Regular Equivalence
  w.ComboBox1.Select(2);  // User Defined keeps the image
  EXPECT_EQ(w.Model().name, "User Defined");
  ASSERT_EQ(w.StringGrid1.RowCount(), 2);
  ASSERT_EQ(w.StringGrid1.ColCount(), 2);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) EXPECT_EQ(w.StringGrid1.Cell(c, r), " -  com reg ");
  EXPECT_EQ(w.Model().penalties[2][2], 1);
  EXPECT_TRUE(w.StringGrid1.Visible());
  EXPECT_TRUE(w.Button2.Visible());
  EXPECT_TRUE(w.Constraints.Visible());
  EXPECT_FALSE(w.Panel2.Visible());
  EXPECT_EQ(w.AConstraints.Text(), "Vertex belongs to selected cluster");
  // Two columns of 100 pixels and three lines of 2; two rows of 22.
  EXPECT_EQ(w.StringGrid1.DefaultColWidth(), 100);
  EXPECT_EQ(w.StringGrid1.Width(), 206);
  EXPECT_EQ(w.StringGrid1.Height(), 50);

  // The cell in grid row 0, column 1 is image cell (1, 2).
  w.StringGrid1.SelectCell(1, 0);
  EXPECT_EQ(w.SelectedRow(), 1);
  EXPECT_EQ(w.SelectedCol(), 2);
  EXPECT_TRUE(w.Panel2.Visible());
  for (int ty = 0; ty <= 12; ++ty) EXPECT_EQ(w.ListBox3.Selected(ty), ty == 0 || ty == 1 || ty == 4) << ty;
  w.ListBox3.ClickItem(4);  // regular off
  w.ListBox3.ClickItem(9);  // density on
  EXPECT_EQ(w.StringGrid1.Cell(1, 0), " -  com den ");
  EXPECT_EQ(w.Model().allowedTypes[1][2], (1u << Null) | (1u << Complete) | (1u << Density));
  EXPECT_EQ(w.StringGrid1.Cell(0, 1), " -  com reg ");
  w.ListBox3.ClickItem(0);
  w.ListBox3.ClickItem(1);
  w.ListBox3.ClickItem(9);
  EXPECT_EQ(w.StringGrid1.Cell(1, 0), "");
  // The penalty: asked again until it lies in 1..1000000.
  Type(t, {"0", "7"});
  w.Panel1.Click();
  EXPECT_EQ(w.Model().penalties[1][2], 7);
  EXPECT_EQ(w.Panel1.Caption(), "7");
  EXPECT_EQ(t.dialogs.shown.back().caption, "Input Penalty");
  EXPECT_EQ(t.dialogs.shown.back().text, "Number between 1 and 1000000");
  // More clusters: the grid follows, the column width too.
  Type(t, {"6"});
  w.Button4.Click();
  EXPECT_EQ(w.StringGrid1.RowCount(), 6);
  EXPECT_EQ(w.StringGrid1.DefaultColWidth(), 80);
  EXPECT_EQ(w.StringGrid1.Cell(1, 0), "");
  EXPECT_FALSE(w.Panel2.Visible());
  // The constraint editor follows the window's width.
  w.SetWidth(900);
  w.Resized();
  EXPECT_EQ(w.Constraints.Width(), 900 - 8 - 30);
  EXPECT_EQ(w.MConstraints.Width(), 862 - 80 - 10);
  EXPECT_EQ(w.AConstraints.Width(), 772);
  // Save as MDL File writes the grid's 6 rows; ".mdl" is added.
  t.dialogs.Expect(Answer::File(t.dir / "six"));
  w.Button2.Click();
  const std::string saved = ReadFile(t.dir / "six.mdl");
  EXPECT_EQ(saved.substr(0, 74), "*MODEL UserDefined\r\n 6\r\n  1  1         1 0 1 4\r\n  1  2         7\r\n  1  3  ");
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 2 + 36 + 1);
  // A preset replaces the edited image.
  w.ComboBox1.Select(0);
  EXPECT_EQ(w.Model().allowedTypes[1][2], (1u << Null) | (1u << Complete));
  EXPECT_FALSE(w.StringGrid1.Visible());
}

// With a cell of the image chosen, a load leaves the list of types selecting that cell's allowed types,
// without a current item, whatever the list selected before; the other lists select nothing.
TEST(BlockmodelWindow1m, ASettingsLoadLeavesTheChosenCellsTypesSelected) {
  struct Case {
    const char* what;
    bool cellsOwn;              // the list selects the cell's allowed types before the load, else none
    std::vector<int> selected;  // and these types too
    int current;                // the list's current item before the load
    bool weightSelected;        // the list of weights selects its first item before the load
  };
  const Case cases[] = {
      {"the cell's own types, no current item", true, {}, -1, false},
      {"the cell's own types and a current item", true, {}, 2, false},
      {"the cell's own types and a selected weight", true, {}, -1, true},
      {"other types", false, {2, 9}, -1, false},
      {"no types", false, {}, -1, false},
      {"the cell's own types and one more", true, {9}, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestRun t;
    TwoBlocks(t);
    TForm1m& w = One(t);
    blockmodelmenu::Random3Click(t.p);
    w.ComboBox1.Select(1);  // Regular Equivalence
    w.ComboBox1.Select(2);  // User Defined keeps its image of two by two cells, shown in the grid
    ASSERT_EQ(w.StringGrid1.RowCount(), 2);
    w.StringGrid1.SelectCell(1, 0);
    ASSERT_EQ(w.SelectedRow(), 1);
    ASSERT_EQ(w.SelectedCol(), 2);
    const BlockTypeSet allowed = w.Model().allowedTypes[1][2];
    const int types = w.Model().lastType + 1;
    ASSERT_EQ(w.ListBox3.Count(), types);
    if (!c.cellsOwn) w.ListBox3.ClearSelection();
    for (int t : c.selected) w.ListBox3.SetSelected(t, true);
    w.ListBox3.SetItemIndex(c.current);
    w.ListBox1.SetSelected(0, c.weightSelected);
    const std::vector<std::string> items = w.ListBox3.Items();
    ASSERT_TRUE(LoadSettingsFile(t.p, SettingsFile(std::string("BlockDiaDensity1M 0.75\r\nBlockOutDensity1M 0.5\r\n"))));
    EXPECT_EQ(w.ListBox3.Items(), items);
    EXPECT_EQ(w.ListBox3.ItemIndex(), -1);
    for (int t = 0; t < types; ++t) EXPECT_EQ(w.ListBox3.Selected(t), (allowed & (1u << t)) != 0) << t;
    for (int i = 0; i < w.ListBox1.Count(); ++i) EXPECT_FALSE(w.ListBox1.Selected(i)) << i;
  }
}

TEST(BlockmodelWindow1m, ClusterAndRepetitionButtons) {
  TestRun t;
  TwoBlocks(t);
  TForm1m& w = One(t);
  blockmodelmenu::Random3Click(t.p);
  Type(t, {"1", "8", "7"});
  w.Button4.Click();
  EXPECT_EQ(Captions(t), (std::vector<std::string>{"Number of clusters", "Number of clusters", "Number of clusters"}));
  EXPECT_EQ(t.dialogs.shown[0].text, "Number between 2 and 7");
  EXPECT_EQ(t.dialogs.shown[0].value, "2");
  EXPECT_EQ(w.Model().clusters, 7);
  EXPECT_EQ(w.Button4.Caption(), "7 clusters");
  Type(t, {"-3"});
  w.Button3.Click();
  EXPECT_EQ(t.dialogs.shown.back().caption, "Number of repetitions");
  EXPECT_EQ(w.Model().repetitions, -3);
  EXPECT_EQ(w.Button3.Caption(), "-3 repetitions");
}

TEST(BlockmodelWindow1m, LoadModelFile) {
  TestRun t;
  TwoBlocks(t);
  TForm1m& w = One(t);
  blockmodelmenu::Random3Click(t.p);
  // Cancel: back to Structural Equivalence without a message.
  t.dialogs.Expect(Say(Answer::Cancel));
  w.ComboBox1.Select(3);
  EXPECT_EQ(w.ComboBox1.Text(), "Structural Equivalence");
  EXPECT_EQ(w.Model().name, "Structural Equivalence");
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].kind, "OpenFile");
  EXPECT_EQ(t.dialogs.shown[0].text, "Model data files (*.mdl)|*.mdl");
  // A file that cannot be opened.
  t.dialogs.Expect(Answer::File(t.dir / "missing.mdl"));
  w.ComboBox1.Select(3);
  EXPECT_EQ(t.dialogs.shown.back().text, "Cannot open the file");
  EXPECT_EQ(w.ComboBox1.Text(), "Structural Equivalence");
  // A model of 3 clusters with one constraint.
  const std::string file = t.dir / "m3.mdl";
  WriteFile(file, "*MODEL UserDefined\r\n 3\r\n  1  1         5 1\r\n*CONSTRAINTS\r\n 1 40 2 3 \r\n*EOM\r\n");
  t.dialogs.Expect(Answer::File(file));
  w.ComboBox1.Select(3);
  EXPECT_EQ(w.Model().name, file);
  EXPECT_EQ(t.p.state.ModelDir, t.dir.path());
  EXPECT_EQ(w.Button4.Caption(), "3 clusters");
  EXPECT_EQ(w.RUN.Caption(), "RUN  [Constraints=1]");
  ASSERT_EQ(w.MConstraints.Count(), 1);
  EXPECT_EQ(w.MConstraints.Text(), "    40: Vertex 2 belongs to Cluster 3.");
  Type(t, {"4", "3"});
  w.Button4.Click();
  EXPECT_EQ(t.dialogs.shown[t.dialogs.shown.size() - 2].text, "Number between 2 and 3");
  // Switching to User Defined keeps the model's image and its constraint for editing.
  w.ComboBox1.Select(2);
  EXPECT_EQ(w.StringGrid1.RowCount(), 3);
  EXPECT_EQ(w.StringGrid1.Cell(0, 0), "com ");
  EXPECT_EQ(w.StringGrid1.Cell(1, 0), " -  ");
  EXPECT_EQ(w.MConstraints.Count(), 1);

  // While optimising the current partition the file does not switch the window to random starts.
  Partition(t, {1, 1, 1, 2, 2, 2, 2});
  blockmodelmenu::Partition5Click(t.p);
  t.dialogs.Expect(Answer::File(file));
  w.ComboBox1.Select(3);
  EXPECT_EQ(w.Model().clusters, 0);
  EXPECT_FALSE(w.Button4.Visible());
}

TEST(BlockmodelWindow1m, WeightsPrioritiesAndOptions) {
  TestRun t;
  TwoBlocks(t);
  TForm1m& w = One(t);
  t.p.Form1->Simple1.Click();
  blockmodelmenu::Random3Click(t.p);
  // The density weight: cancelling the weight still asks both densities.
  t.dialogs.Expect(Say(Answer::Cancel));
  Type(t, {"0.3", "0.2"});
  w.ListBox1.DblClickItem(Density);
  EXPECT_EQ(Captions(t), (std::vector<std::string>{"New weight ", "Dia-density", "Out-density"}));
  EXPECT_EQ(t.dialogs.shown[1].text, "Number between 0.00001 and 1.00000");
  EXPECT_EQ(w.Model().weights[Density], 1);
  EXPECT_DOUBLE_EQ(w.Model().diagonalDensity, 0.3);
  EXPECT_DOUBLE_EQ(w.Model().offDiagonalDensity, 0.2);
  EXPECT_EQ(w.ListBox1.Items()[Density], " 1.000 density [0.30 0.20]");
  t.dialogs.shown.clear();
  Type(t, {"2.5"});
  w.ListBox1.DblClickItem(Regular);
  EXPECT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(w.ListBox1.Items()[Regular], " 2.500 regular");
  // Priority 1 for regular: the null type takes regular's old 5.
  t.dialogs.shown.clear();
  Type(t, {"14", "1"});
  w.ListBox2.DblClickItem(Regular);
  EXPECT_EQ(t.dialogs.shown[0].text, "Number between 1 and 13");
  EXPECT_EQ(t.dialogs.shown.size(), 2u);  // in order: no message
  EXPECT_EQ(w.ListBox2.Items()[Regular], "  1");
  EXPECT_EQ(w.ListBox2.Items()[Null], "  5");
  // The minimal size is bounded by the network's 7 vertices.
  t.dialogs.shown.clear();
  Type(t, {"8", "3"});
  w.MinDomFunReg.Click();
  EXPECT_EQ(t.dialogs.shown[0].caption, "Min. dom/fun/reg size");
  EXPECT_EQ(t.dialogs.shown[0].text, "Input number between 1 and 7");
  EXPECT_EQ(w.Model().minDomFunRegSize, 3);
  EXPECT_EQ(w.MinDomFunReg.Caption(), "Min. dom/fun/reg size: 3");
  w.RadioGroup1.Click(1);
  w.RadioGroup2.Click(1);
  EXPECT_EQ(w.Model().errorType, 2);
  EXPECT_EQ(w.Model().averagingRule, 1);
  // No item chosen: nothing asked.
  t.dialogs.shown.clear();
  w.ListBox1.SetItemIndex(-1);
  w.ListBox1.OnDblClick();
  EXPECT_TRUE(t.dialogs.shown.empty());
}

TEST(BlockmodelWindow1m, AddingAndRemovingConstraints) {
  TestRun t;
  TwoBlocks(t);
  TForm1m& w = One(t);
  blockmodelmenu::Random3Click(t.p);
  w.ComboBox1.Select(2);
  auto add = [&](int item, std::initializer_list<const char*> answers) {
    w.AConstraints.SetItemIndex(item);
    Type(t, answers);
    w.AConstraints.OnDblClick();
  };
  add(0, {"3", "2", "50"});
  EXPECT_EQ(w.MConstraints.Text(), "    50: Vertex 3 belongs to Cluster 2.");
  EXPECT_EQ(w.RUN.Caption(), "RUN  [Constraints=1]");
  add(3, {"1", "7", "9"});
  add(4, {"1", "4", "100"});
  ASSERT_EQ(w.Model().constraintCount(), 3);
  const BlockmodelConstraint& c = w.Model().constraints[2];
  EXPECT_EQ(int(c.kind), MinClusterSize);
  EXPECT_EQ(int(c.first), 4);
  EXPECT_EQ(int(c.second), 1);
  EXPECT_EQ(w.MConstraints.Text(), "   100: Cluster 1 contains at least 4 vertices");
  // The cluster prompt names the image size and the size prompt the vertices; Cancel adds nothing.
  t.dialogs.shown.clear();
  w.AConstraints.SetItemIndex(5);
  Type(t, {"3", "2"});
  t.dialogs.Expect(Say(Answer::Cancel));
  w.AConstraints.OnDblClick();
  EXPECT_EQ(Captions(t), (std::vector<std::string>{"Input cluster", "Input cluster", "Maximum number of vertices"}));
  EXPECT_EQ(t.dialogs.shown[0].text, "Number between 1 and 2");
  EXPECT_EQ(t.dialogs.shown[2].text, "Number between 1 and 7");
  EXPECT_EQ(w.Model().constraintCount(), 3);
  EXPECT_EQ(w.MConstraints.Text(), "   100: Cluster 1 contains at least 4 vertices");
  // A text that is not an item adds nothing.
  w.AConstraints.SetText("Vertex");
  w.AConstraints.OnDblClick();
  EXPECT_EQ(w.Model().constraintCount(), 3);

  // Removing the last one: the earlier ones stay, the list shows nothing.
  t.dialogs.shown.clear();
  t.dialogs.Expect(Say(Answer::Yes));
  w.MConstraints.OnDblClick();
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].text, "Remove constraint\nCluster 1 contains at least 4 vertices");
  EXPECT_EQ(w.Model().constraintCount(), 2);
  EXPECT_EQ(w.MConstraints.Count(), 2);
  EXPECT_EQ(w.MConstraints.Text(), "");
  EXPECT_EQ(w.RUN.Caption(), "RUN  [Constraints=2]");
  // Removing the first: the one after it moves up and is shown.
  w.MConstraints.SetItemIndex(0);
  t.dialogs.Expect(Say(Answer::No));
  w.MConstraints.OnDblClick();
  EXPECT_EQ(w.Model().constraintCount(), 2);
  t.dialogs.Expect(Say(Answer::Yes));
  w.MConstraints.OnDblClick();
  ASSERT_EQ(w.Model().constraintCount(), 1);
  EXPECT_EQ(int(w.Model().constraints[0].kind), DifferentClusters);
  EXPECT_EQ(w.MConstraints.Text(), "     9: Vertices 1 and 7 belong to different clusters.");
  // A preset clears them with the list.
  w.ComboBox1.Select(0);
  EXPECT_EQ(w.MConstraints.Count(), 0);
  EXPECT_EQ(w.RUN.Caption(), "RUN");
}

TEST(BlockmodelWindow1m, RunFromRandomStartsAndFromThePartition) {
  TestRun t;
  TwoBlocks(t);
  TForm1m& w = One(t);
  blockmodelmenu::Random3Click(t.p);
  Type(t, {"5"});
  w.Button3.Click();
  w.RUN.Click();
  ASSERT_NE(t.p.Partitions.CurrentPartition, nullptr);
  // The planted blocks fit structural equivalence exactly.
  const clu1& found = *t.p.Partitions.CurrentPartition;
  for (int v = 1; v <= 7; ++v) EXPECT_EQ(found.p[size_t(v)] == found.p[1], v <= 3) << v;
  // From a partition of another size: refused before the run.
  TestRun u;
  TwoBlocks(u);
  Partition(u, {1, 1, 1, 2, 2, 2, 2});
  blockmodelmenu::Partition5Click(u.p);
  Partition(u, {1, 2});
  One(u).RUN.Click();
  ASSERT_FALSE(u.dialogs.shown.empty());
  EXPECT_EQ(u.dialogs.shown.back().text, "Network and Partition of equal size needed!");
  // From the partition with vertex 3 misplaced, traced: the report lists the moves.
  u.p.Form1->Simple1.Click();
  Partition(u, {1, 1, 2, 2, 2, 2, 2});
  blockmodelmenu::Partition5Click(u.p);
  One(u).CheckBox1.Click();
  One(u).RUN.Click();
  const auto report = ReportLines(u);
  EXPECT_TRUE(std::any_of(report.begin(), report.end(), [](const std::string& l) {
    return l.find(" from 2 to 1") != std::string::npos && l.find("error =") != std::string::npos;
  }));
  const clu1& fixed = *u.p.Partitions.CurrentPartition;
  EXPECT_EQ(fixed.p[3], fixed.p[1]);
}

TEST(BlockmodelWindow2m, PartitionSetsTheClustersAndConstraintsKeepTheModes) {
  TestRun t;
  // 5 row vertices, 7 column vertices.
  MakeNetwork(t, 12, {{1, 6}, {2, 7}}, 5);
  Partition(t, {1, 2, 3, 3, 1, 4, 5, 4, 5, 4, 4, 5});
  Tform2m& w = Two(t);
  blockmodelmenu::Partition5Click(t.p);
  EXPECT_TRUE(w.Visible());
  EXPECT_FALSE(t.p.Form1m->Visible());
  EXPECT_EQ(w.Model().rowClusters, 3);
  EXPECT_EQ(w.Model().columnClusters, 2);
  EXPECT_EQ(w.Model().randomRowClusters, 0);
  EXPECT_EQ(w.Button1.Hint(), "2");
  EXPECT_FALSE(w.Button1.Visible());
  EXPECT_TRUE(w.IgnoreDiagonal.Visible());
  w.ComboBox1.Select(2);
  EXPECT_EQ(w.StringGrid1.RowCount(), 3);
  EXPECT_EQ(w.StringGrid1.ColCount(), 2);
  EXPECT_EQ(w.StringGrid1.Cell(1, 2), " -  com ");

  auto add = [&](int item, std::initializer_list<const char*> answers) {
    w.AConstraints.SetItemIndex(item);
    Type(t, answers);
    w.AConstraints.OnDblClick();
  };
  // Minimum size of COL cluster 2: stored as cluster 5, at most C = 7 vertices.
  add(5, {"2", "3", "60"});
  ASSERT_EQ(w.Model().constraintCount(), 1);
  EXPECT_EQ(int(w.Model().constraints[0].second), 5);
  EXPECT_EQ(int(w.Model().constraints[0].first), 3);
  EXPECT_EQ(w.MConstraints.Text(), "    60: COL cluster 2 (Tulvo cluster 5) contains at least 3 vertices.");
  EXPECT_EQ(t.dialogs.shown[0].caption, "Input COL cluster");
  EXPECT_EQ(t.dialogs.shown[0].text, "Number between 1 and 2");
  EXPECT_EQ(t.dialogs.shown[1].text, "Number between 1 and 7");
  // A column vertex takes a COL cluster: its prompt names columnClusters.
  t.dialogs.shown.clear();
  add(0, {"8", "2", "10"});
  EXPECT_EQ(t.dialogs.shown[0].caption, "Input vertex 1-5,6-12");
  EXPECT_EQ(t.dialogs.shown[1].text, "Number between 1 and 2");
  EXPECT_EQ(int(w.Model().constraints[1].second), 2);
  // Vertices of two modes are refused before the penalty is asked.
  t.dialogs.shown.clear();
  add(2, {"1", "9"});
  EXPECT_EQ(Captions(t), (std::vector<std::string>{"Input first vertex", "Input second vertex",
                                                   "Warning: Two vertices from the same mode must be selected!"}));
  EXPECT_EQ(w.Model().constraintCount(), 2);
  add(7, {"1", "2", "5"});
  EXPECT_EQ(int(w.Model().constraints[2].second), 4);
  EXPECT_EQ(w.RUN.Caption(), "RUN  [Constraints=3]");
  // Density has one question.
  t.dialogs.shown.clear();
  Type(t, {"2", "0.5"});
  w.ListBox1.DblClickItem(Density);
  EXPECT_EQ(Captions(t), (std::vector<std::string>{"New weight ", "Density"}));
  EXPECT_DOUBLE_EQ(w.Model().density, 0.5);
  t.dialogs.shown.clear();
  Type(t, {"13", "12"});
  w.ListBox2.DblClickItem(0);
  EXPECT_EQ(t.dialogs.shown[0].text, "Number between 1 and 12");
  EXPECT_EQ(w.Model().priorities[0], 12);
  t.dialogs.shown.clear();
  t.dialogs.Expect(Say(Answer::Cancel));
  w.MinDomFunReg.Click();
  EXPECT_EQ(t.dialogs.shown[0].text, "Input number between 1 and 7");
}

TEST(BlockmodelWindow2m, RandomStartsAskRowAndColumnClusters) {
  TestRun t;
  MakeNetwork(t, 10, {{1, 5}, {2, 6}, {3, 7}, {4, 8}}, 4);
  Tform2m& w = Two(t);
  blockmodelmenu::Random3Click(t.p);
  EXPECT_TRUE(w.Button1.Visible());
  EXPECT_EQ(w.Model().randomRowClusters, 2);
  Type(t, {"5", "4"});
  w.Button4.Click();
  EXPECT_EQ(t.dialogs.shown[0].caption, "Number of ROW clusters");
  EXPECT_EQ(t.dialogs.shown[0].text, "Number between 2 and 4");
  EXPECT_EQ(w.Model().randomRowClusters, 4);
  EXPECT_EQ(w.Model().rowClusters, 4);
  EXPECT_EQ(w.Button4.Caption(), "4 ROW clusters");
  t.dialogs.shown.clear();
  Type(t, {"3"});
  w.Button1.Click();
  EXPECT_EQ(t.dialogs.shown[0].caption, "Number of COL clusters");
  EXPECT_EQ(t.dialogs.shown[0].text, "Number between 2 and 6");
  EXPECT_EQ(t.dialogs.shown[0].value, "2");
  EXPECT_EQ(w.Button1.Caption(), "3 COL clusters");
  EXPECT_EQ(w.Button1.Hint(), "3");
  w.ComboBox1.Select(2);
  EXPECT_EQ(w.StringGrid1.RowCount(), 4);
  EXPECT_EQ(w.StringGrid1.ColCount(), 3);
  // Save as MDL File writes the 4 x 3 grid.
  t.dialogs.Expect(Answer::File(t.dir / "two.mdl"));
  w.Button2.Click();
  const std::string saved = ReadFile(t.dir / "two.mdl");
  EXPECT_EQ(saved.substr(0, 48), "*MODEL UserDefined\r\n 4 3\r\n  1  1         1 0 1\r\n");
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 2 + 12 + 1);
  Type(t, {"3"});
  w.Button3.Click();
  EXPECT_EQ(t.dialogs.shown.back().caption, "Number of repetitions ");
  EXPECT_EQ(w.Button3.Caption(), "3 rep.");
  w.RUN.Click();
  EXPECT_NE(t.p.Partitions.CurrentPartition, nullptr);
}

}  // namespace
}  // namespace tulvo::testing
