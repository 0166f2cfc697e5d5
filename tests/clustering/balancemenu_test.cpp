// Operations > Balance*, the signed-graph group of the Options window and its RUN, the BALANCE macro
// rows, and a session of balance runs replayed from its log to the same partitions.
#include "balance_testing.h"

#include "files/netread.h"
#include "macro/runner.h"
#include "mainwindow/balancemenu.h"
#include "mainwindow/unit1.h"
#include "model/partfile.h"
#include "model/readfor.h"

namespace tulvo {
namespace {

using testing::BalanceRun;
using testing::SignedNetwork;
using testing::SL;
using testing::StartPartition;

// The pointer is borrowed from the menu and is good only while the item exists. A null result
// means that none of the items listed by Operations1 bears the name, so a caller must check it
// before clicking.
tk::MenuItem* BalanceItem(Program& p) {
  for (const auto& item : p.Form1->Operations1.Items())
    if (item->Name() == "Balance1") return item.get();
  return nullptr;
}

// Each case starts from a fresh program, so nothing shown for one can leak into the next. colField
// holds when the network is 2-mode or there is none at all; nullPlace needs the relaxed switch and
// is false on a 2-mode network. The last case, relaxed with 2 rows, therefore expects the column
// field but not the null-block choices.
TEST(BalanceMenu, BalanceItemShowsOnlyTheSignedGroupFittedToTheNetwork) {
  struct Case { int rows; bool network, relaxed; const char* label; bool colField, nullPlace; };
  const Case cases[] = {
      {0, false, true, "Min number of vertices in Row Clusters", true, true},
      {0, true, false, "Min number of vertices in Clusters", false, false},
      {0, true, true, "Min number of vertices in Clusters", false, true},
      {2, true, true, "Min number of vertices in Row Clusters", true, false},
  };
  for (const Case& c : cases) {
    BalanceRun t;
    if (c.network) SignedNetwork(t, 4, {{1, 3, 1}}, c.rows);
    OptionsWindow& f = *t.p.Form9;
    // The switch is set before the click, so the window has to fit itself to it while opening, not
    // through a later change of the box.
    f.RelaxedBalance.SetChecked(c.relaxed);
    tk::MenuItem* item = BalanceItem(t.p);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Caption(), "Balance*");
    item->Click();
    EXPECT_TRUE(f.Visible());
    EXPECT_TRUE(f.SignedOptions.Visible());
    for (tk::Control* g : std::initializer_list<tk::Control*>{&f.RadioGroup1, &f.GroupBox1, &f.GroupBox2, &f.Panel32a, &f.relconst})
      EXPECT_FALSE(g->Visible());
    EXPECT_EQ(f.Label16.Caption(), c.label);
    EXPECT_EQ(f.Edit12.Visible(), c.colField);
    EXPECT_EQ(f.Label17.Visible(), c.colField);
    EXPECT_EQ(f.CheckBox18.Visible(), c.nullPlace) << c.rows << c.network << c.relaxed;
    EXPECT_EQ(f.RadioGroup2.Visible(), c.nullPlace);
    EXPECT_EQ(f.Edit13.Visible(), c.relaxed);
    EXPECT_EQ(f.Label18.Visible(), c.relaxed);
    EXPECT_EQ(f.RelPrespec.Visible(), c.relaxed);
  }
}

// The first opening goes through the menu's handler and meets a 1-mode network, so Edit12 is
// hidden. The second network has 2 rows and arrives after the window was fitted; Activate alone
// must read the mode again, without another visit to the menu.
TEST(BalanceMenu, ActivationFollowsTheCurrentNetworksMode) {
  BalanceRun t;
  OptionsWindow& f = *t.p.Form9;
  SignedNetwork(t, 4, {{1, 3, 1}});
  balancemenu::Balance1Click(t.p);
  EXPECT_FALSE(f.Edit12.Visible());
  SignedNetwork(t, 4, {{1, 3, 1}}, 2);
  f.Activate();
  EXPECT_TRUE(f.Edit12.Visible());
  EXPECT_EQ(f.Label16.Caption(), "Min number of vertices in Row Clusters");
}

TEST(BalanceMenu, RelaxedBalanceKeyEndsAsAClick) {
  BalanceRun t;
  OptionsWindow& f = *t.p.Form9;
  char key = ' ';
  f.RelaxedBalance.OnKeyPress(key);  // the rule for the state the key is about to give
  EXPECT_TRUE(f.Edit13.Visible());
  // The click toggles the box itself. The key press has already shown the fields for the coming
  // state, so the click must leave them as they are: the key handler looks ahead, the click
  // handler at the state reached.
  f.RelaxedBalance.Click();
  EXPECT_TRUE(f.Edit13.Visible());
  EXPECT_TRUE(f.Edit14.Visible());
  EXPECT_FALSE(f.StringGrid1.Visible());
  f.RelPrespec.SetChecked(true);
  EXPECT_TRUE(f.StringGrid1.Visible());
  // This second click unchecks the box while RelPrespec stays checked, so the grid has to go
  // because of the relaxed switch and not because of its own box.
  f.RelaxedBalance.Click();
  for (tk::Control* c : std::initializer_list<tk::Control*>{&f.Label18, &f.Label19, &f.Edit13, &f.Edit14, &f.CheckBox18,
                                                            &f.RadioGroup2, &f.RelPrespec, &f.StringGrid1})
    EXPECT_FALSE(c->Visible());
}

TEST(BalanceMenu, GridCellsKeepOneBlockType) {
  BalanceRun t;
  tk::StringGrid& g = t.p.Form9->StringGrid1;
  // The handler leaves the first character in upper case if it is an accepted one, and otherwise
  // nothing. "Null" shrinks to "N", "0abc" to "0", and "x" empties the cell.
  struct Case { const char* typed; const char* kept; };
  for (const Case& c : {Case{"p", "P"}, {"Null", "N"}, {"x", ""}, {"0abc", "0"}, {"", ""}, {"n", "N"}}) {
    g.SetCell(1, 1, c.typed);
    g.OnSetEditText(1, 1, c.typed);
    EXPECT_EQ(g.Cell(1, 1), c.kept) << c.typed;
  }
}

TEST(BalanceMenu, GridIsSizedByThePartition) {
  BalanceRun t;
  OptionsWindow& f = *t.p.Form9;
  // With neither network nor partition the grid falls back to 20 rows, the same size it gets
  // further down for a network without a partition.
  f.SizePrespecificationGrid();
  EXPECT_EQ(f.StringGrid1.RowCount(), 20);
  SignedNetwork(t, 10, {});
  f.RelPrespec.SetChecked(true);
  EXPECT_EQ(f.StringGrid1.RowCount(), 20);  // no partition
  StartPartition(t, {1, 2, 3, 1, 2, 3, 1, 2, 3, 3});
  // Unchecking first makes the next line a real change, so the grid is sized again for the
  // partition made in between. Its highest class is 3 in a 1-mode network, which gives a 3 by 3
  // grid.
  f.RelPrespec.SetChecked(false);
  f.RelPrespec.SetChecked(true);
  EXPECT_EQ(f.StringGrid1.RowCount(), 3);
  EXPECT_EQ(f.StringGrid1.ColCount(), 3);
  SignedNetwork(t, 5, {}, 2);
  // With 2 rows among 5 vertices, vertices 1 and 2 hold classes 1 and 2 and the columns hold 3 to
  // 5. The grid gets 2 rows and 3 columns: the clusters of each mode, not the highest class.
  StartPartition(t, {1, 2, 3, 4, 5});
  f.SizePrespecificationGrid();
  EXPECT_EQ(f.StringGrid1.RowCount(), 2);
  EXPECT_EQ(f.StringGrid1.ColCount(), 3);
}

TEST(BalanceRunButton, RefusalsOpenNoReportBlock) {
  // In turn the cases hold a class 0, a partition of 3 for 4 vertices, column classes 2 and 1 that
  // repeat those of the rows, and a repetition count of 0.
  struct Case { std::vector<int> classes; int rows; const char* reps; bool relaxed; std::string message; };
  const Case cases[] = {
      {{1, 2, 0, 1}, 0, "10", false, "Value 0 in partition not allowed!"},
      {{1, 2, 1}, 0, "10", false, "Network and Partition of equal size needed!"},
      {{1, 2, 2, 1}, 2, "10", false, "Partition is not compatible with selected 2-mode network!"},
      {{1, 2, 2, 1}, 0, "0", true, "Number of repetitions must be at least 1!"},
  };
  for (const Case& c : cases) {
    BalanceRun t;
    SignedNetwork(t, 4, {{1, 3, 1}, {2, 4, -1}}, c.rows);
    StartPartition(t, c.classes);
    OptionsWindow& f = *t.p.Form9;
    f.Edit10.SetText(c.reps);
    f.RelaxedBalance.SetChecked(c.relaxed);
    // Counted after the set-up, because only lines added by the button matter here.
    const size_t lines = t.Report().size();
    f.Button6.Click();
    EXPECT_EQ(t.Boxes(), std::vector<std::string>{c.message});
    EXPECT_EQ(t.Report().size(), lines);
    // The start partition is the head of the list, so a null nasl shows that the refused run added
    // none.
    EXPECT_EQ(t.p.Partitions.PartitionList->nasl, nullptr);
  }
}

TEST(BalanceRunButton, ChoosesTheRunByModeAndSwitches) {
  // A null keyword means that the run must leave no BALANCE line in the log. The first case checks
  // prespec without relaxed and still expects the classic run, so prespecification counts only in
  // relaxed runs. The blanks around a keyword keep BALANCE from matching inside BALANCE1M.
  struct Case { int rows; bool relaxed, diagonal, prespec; const char* title; const char* keyword; const char* kind; };
  const Case cases[] = {
      {0, false, true, true, "Signed graphs: positive diagonal blocks, negative off-diagonal blocks", " BALANCE ",
       ". Balancing (diagonal/off-diagonal blocks) N"},
      {0, true, false, false, "Signed graphs: any block can be positive, negative, or null", " BALANCE1M ",
       ". Balancing (Pos/Neg/Null) N"},
      {0, true, true, false,
       "Signed graphs: non-negative diagonal blocks, other blocks can be positive, negative, or null", " BALANCE1P ",
       ". Balancing (Pos/Neg/Null) N"},
      {0, true, false, true, "Signed graphs: any block can be positive, negative, or null", nullptr,
       ". Balancing (prespecified) N"},
      {2, false, false, false, "Partitioning 2-Mode Signed Graphs", " BALANCE2M ", ". 2-Mode Balancing N"},
      {2, true, false, true, "Partitioning 2-Mode Signed Graphs", nullptr, ". 2-Mode Prespecified Balancing N"},
  };
  for (const Case& c : cases) {
    BalanceRun t;
    SignedNetwork(t, 4, {{1, 3, 1}, {2, 4, -1}, {1, 4, 2}}, c.rows);
    // Four different classes suit both modes: with 2 rows, the rows have classes 1 and 2 and the
    // columns 3 and 4, so no class is shared between them.
    StartPartition(t, {1, 2, 3, 4});
    OptionsWindow& f = *t.p.Form9;
    f.Edit10.SetText("5");
    f.Edit13.SetText("1");
    f.Edit14.SetText("0.5");
    f.RelaxedBalance.SetChecked(c.relaxed);
    f.CheckBox18.SetChecked(c.diagonal);
    f.RelPrespec.SetChecked(c.prespec);
    f.Button6.Click();
    EXPECT_TRUE(t.Reported(c.title)) << c.title;
    const std::string log = testing::ReadFile(t.p.state.LogFile);
    if (c.keyword) EXPECT_NE(log.find(c.keyword), std::string::npos) << c.keyword;
    else EXPECT_EQ(log.find(" BALANCE"), std::string::npos);
    // The new partitions are in the selector, the last one selected.
    EXPECT_EQ(t.p.Form1->Clustering.Text(), t.p.Partitions.CurrentPartition->vsebina);
    EXPECT_NE(t.p.Partitions.CurrentPartition, t.p.Partitions.PartitionList);
    EXPECT_NE(t.p.Partitions.CurrentPartition->vsebina.find(c.kind), std::string::npos)
        << t.p.Partitions.CurrentPartition->vsebina;
  }
}

// ---------------------------------------------------------------- macro lines

struct Lines : BalanceRun {
  bool Run(const std::string& line) {
    // The line is handed over directly, with no file name. The starts are set to 0 so that numbers
    // in the line count from the beginning of the lists: "1 1" is the first network and the first
    // partition, which the test has already made.
    MacroRunState s = FileRunState(p);
    s.NetworkStart = s.PartitionStart = s.PermutationStart = s.ClusterStart = s.HierarchyStart = s.VectorStart = 0;
    s.SecondNetworkStart = s.SecondPartitionStart = s.SecondVectorStart = s.ThirdPartitionStart = 0;
    return RunMacroFile(p, "", s, line);
  }
  // An empty log gives an empty string, in which no keyword can be found; the test of refused
  // lines can therefore search the result without a check.
  std::string LastLogged() {
    std::vector<std::string> lines;
    LoadLines(p.state.LogFile, lines);
    return lines.empty() ? "" : lines.back();
  }
};

TEST(BalanceLines, KeywordsChooseTheRunAndAreWrittenAgain) {
  // BALANCE1 is accepted as another spelling of the classic run and logged as BALANCE. That run
  // writes fixed values for the last four numbers, so "7 1 2 9" comes back as "0 1 0 0" while the
  // 3 and the 0.250 are kept. The other keywords keep all their numbers.
  struct Case { const char* line; const char* logged; };
  const Case cases[] = {
      {"C 2 BALANCE 1 1 [3 0.500 0 1 0 0] (4)", "BALANCE 1 1 [3 0.500 0 1 0 0] (4)"},
      {"C 2 BALANCE1 1 1 [3 0.250 7 1 2 9] (4)", "BALANCE 1 1 [3 0.250 0 1 0 0] (4)"},
      {"C 2 BALANCE1M 1 1 [3 0.500 1 1 2 0.25000] (4)", "BALANCE1M 1 1 [3 0.500 1 1 2 0.25000] (4)"},
      {"C 2 BALANCE1P 1 1 [3 0.500 0 0 0 0.00000] (4)", "BALANCE1P 1 1 [3 0.500 0 0 0 0.00000] (4)"},
  };
  for (const Case& c : cases) {
    Lines t;
    SignedNetwork(t, 4, {{1, 2, 1}, {2, 3, -1}, {3, 4, 1, true}});
    StartPartition(t, {1, 2, 1, 2});
    ASSERT_TRUE(t.Run(c.line)) << c.line;
    const std::string last = t.LastLogged();
    EXPECT_NE(last.find(c.logged), std::string::npos) << last;
  }
  Lines t;
  SignedNetwork(t, 4, {{1, 3, 1}, {2, 4, -1}}, 2);
  StartPartition(t, {1, 2, 3, 3});
  ASSERT_TRUE(t.Run("C 2 BALANCE2M 1 1 [3 0.500 1 1 1 0.10000] (4)"));
  EXPECT_NE(t.LastLogged().find(" BALANCE2M 1 1 [3 0.500 1 1 1 0.10000] (4)"), std::string::npos);
}

TEST(BalanceLines, RefusedLinesFailAndMakeNothing) {
  // Besides classes that do not fit the network, the cases include a leading 0 in the brackets and
  // BALANCE2M on a 1-mode network. Each must fail before a partition is made or the line is
  // logged.
  struct Case { std::vector<int> classes; int rows; const char* line; };
  const Case cases[] = {
      {{1, 999999998, 1, 2}, 0, "C 2 BALANCE 1 1 [3 0.500 0 1 0 0] (4)"},
      {{1, 2, 3, 5}, 0, "C 2 BALANCE 1 1 [3 0.500 0 1 0 0] (4)"},
      {{1, 2, 1, 2}, 0, "C 2 BALANCE1M 1 1 [0 0.500 0 1 0 0] (4)"},
      {{1, 2, 1, 2}, 0, "C 2 BALANCE2M 1 1 [3 0.500 0 1 1 0] (4)"},
      {{1, 0, 1, 2}, 0, "C 2 BALANCE1P 1 1 [3 0.500 0 1 0 0] (4)"},
      {{2, 3, 3, 4}, 1, "C 2 BALANCE2M 1 1 [3 0.500 0 1 1 0] (4)"},  // 2 row clusters, 1 row
  };
  for (const Case& c : cases) {
    Lines t;
    SignedNetwork(t, 4, {{1, 3, 1}}, c.rows);
    StartPartition(t, c.classes);
    EXPECT_FALSE(t.Run(c.line)) << c.line;
    EXPECT_EQ(t.p.Partitions.PartitionList->nasl, nullptr) << c.line;
    EXPECT_EQ(t.LastLogged().find("BALANCE"), std::string::npos);
  }
}

TEST(BalanceSession, RunsReplayFromTheSessionLogToTheSamePartitions) {
  testing::TestRun first;
  const std::string net = first.dir / "s.net";
  testing::WriteFile(net, "*Vertices 6\r\n*Arcs\r\n1 2 2\r\n2 3 -1\r\n3 1 1\r\n4 5 -2\r\n5 6 3\r\n6 4 -1\r\n"
                          "*Edges\r\n1 4 -3\r\n2 5 1\r\n3 6 -1\r\n");
  const std::string clu = first.dir / "s.clu";
  testing::WriteFile(clu, "*Vertices 6\r\n1\r\n2\r\n1\r\n2\r\n3\r\n3\r\n");
  // The log is opened before the files are read so that it records the reads too; the second
  // program gets its network and partition from nowhere else.
  OpenNewSessionLog(first.p);
  uint8_t format = 0;
  int rows = 0;
  ASSERT_TRUE(ReadNetworkFile(first.p, net, format, rows, true));
  PartitionLists& l = first.p.Partitions;
  ASSERT_TRUE(ReadPartitionFile(first.p, l.PartitionList, clu, l.CurrentPartition, true, true));
  OptionsWindow& f = *first.p.Form9;
  f.Edit10.SetText("20");
  f.Button6.Click();  // classic
  // A run selects its own result, so the start partition is made current again. Otherwise the next
  // run would start from the previous optimum.
  l.CurrentPartition = l.PartitionList;
  f.RelaxedBalance.SetChecked(true);
  f.Edit13.SetText("2");
  f.Edit14.SetText("0.5");
  f.Button6.Click();  // Pos/Neg/Null
  l.CurrentPartition = l.PartitionList;
  f.CheckBox18.SetChecked(true);
  f.RadioGroup2.Click(2);
  f.Button6.Click();  // diagonal blocks positive or null, null blocks off the diagonal

  // Name and classes are copied in list order, so the comparison also notices a partition that is
  // missing, extra, renamed or out of place.
  auto partitions = [](const Program& p) {
    std::vector<std::pair<std::string, std::vector<int>>> out;
    for (const clu1* c = p.Partitions.PartitionList; c; c = c->nasl) out.push_back({c->vsebina, c->p});
    return out;
  };
  // The start partition and at least one result from each of the three runs; a run with several
  // equal solutions may add more.
  ASSERT_GE(partitions(first.p).size(), 4u);
  testing::TestRun second;
  ASSERT_TRUE(RunMacroFile(second.p, first.p.state.LogFile, FileRunState(second.p), ""));
  EXPECT_EQ(partitions(second.p), partitions(first.p));
}

}  // namespace
}  // namespace tulvo
