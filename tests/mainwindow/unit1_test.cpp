/*
 * Checks program start-up, the main window's panels, buttons and selectors, and the menu trees.
 * The StartUp tests call CreateWindows on an Application wired to scripted dialogs, then compare
 * its state, the log on disk and the dialogs shown. The Selectors tests begin with a ready
 * TestRun, set a combo box and fire its handler. An answer has to be queued with Expect before the
 * call that opens its dialog.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <string>

#include "fixture.h"
#include "drawing/draw.h"
#include "mainwindow/startup.h"
#include "mainwindow/unit1.h"
#include "model/cluster.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/reportwindow.h"
#include "run/sessionlog.h"

namespace tulvo {
namespace {

using testing::ReadFile;
using testing::TempDir;
using tk::Answer;

// Start-up works in the process's current directory: each test starts in a directory of its own.
class StartUp : public ::testing::Test {
 protected:
  // The old directory is saved before the move, because gtest runs TearDown even after a fatal
  // failure here.
  void SetUp() override {
    old_ = tk::CurrentDirectory();
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  }
  // Runs before dir_ is destroyed, so the process has left the directory by then. It also brings
  // back the tests that moved on to /proc.
  void TearDown() override { EXPECT_EQ(chdir(old_.c_str()), 0); }

  // One start of the program. The dialogs, clock and events come before p because p is built from
  // them.
  struct Run {
    tk::ScriptedDialogs dialogs;
    tk::FakeClock clock;
    tk::NoEvents events;
    Application p{dialogs, clock, events};
    int terminated = -1;
    // The lambda holds a pointer to this Run, so a Run must stay where it was built. A value of -1
    // means that Terminate was not called.
    Run() { p.Terminate = [this](int c) { terminated = c; }; }
  };

  TempDir dir_;
  std::string old_;
};

TEST_F(StartUp, EachRunOpensTheNextFreeSessionLogWithItsHeader) {
  {
    Run r;
    CreateWindows(r.p);
    EXPECT_EQ(r.p.state.WorkingDir, tk::CurrentDirectory());
    EXPECT_EQ(r.p.state.LogFile, dir_ / "log1.log");
    EXPECT_EQ(ReadFile(dir_ / "log1.log"),
              "NETBEGIN 1\r\nCLUBEGIN 1\r\nPERBEGIN 1\r\nCLSBEGIN 1\r\nHIEBEGIN 1\r\nVECBEGIN 1\r\n\r\n");
    EXPECT_EQ(r.p.ReportFileName, dir_ / "rep1.rep");
    EXPECT_EQ(r.p.state.NetDir, r.p.state.WorkingDir);
    EXPECT_EQ(r.p.Form1->Caption(), "Tulvo64");
  }
  // The first Run is gone, but its log1.log is still on disk, so this start takes number 2.
  Run second;
  CreateWindows(second.p);
  EXPECT_EQ(second.p.state.LogFile, dir_ / "log2.log");
}

TEST_F(StartUp, HeaderNamesTheCountersAndCurrentObjects) {
  Run r;
  CreateWindows(r.p);
  Network* net = nullptr;
  NewNetwork(r.p.nets, net, 3, 0);
  NewNetwork(r.p.nets, net, 4, 0);
  r.p.nets.CurrentNetwork = net;
  NewPartition(r.p, r.p.Partitions.PartitionList, r.p.Partitions.CurrentPartition, 4, true);
  ASSERT_TRUE(WriteLogHeader(r.p, dir_ / "h.log"));
  // The BEGIN lines give the next free numbers: two networks were made, hence NETBEGIN 3, and one
  // partition, hence CLUBEGIN 2. The PARAM lines give the numbers of the current objects and are
  // left out for kinds that have none.
  EXPECT_EQ(ReadFile(dir_ / "h.log"), "NETBEGIN 3\r\nCLUBEGIN 2\r\nPERBEGIN 1\r\nCLSBEGIN 1\r\nHIEBEGIN 1\r\n"
                                      "VECBEGIN 1\r\nNETPARAM 2\r\nCLUPARAM 1\r\n\r\n");
}

TEST_F(StartUp, MessageLinesAreEscaped) {
  Run r;
  CreateWindows(r.p);
  r.dialogs.Expect(Answer::Typed("it's &#233; caf\xC3\xA9"));
  AddMacroMessage(r.p);
  r.dialogs.Expect(Answer::Typed(""));
  AddMacroMessage(r.p);
  r.dialogs.Expect({Answer::Cancel});
  AddMacroMessage(r.p);
  std::string log = ReadFile(r.p.state.LogFile);
  // Skips the header, which ends with an empty line. The apostrophe and the UTF-8 letter become
  // numeric entities, while the typed &#233; is not escaped again. An empty message still gives a
  // line; Cancel gives none.
  EXPECT_EQ(log.substr(log.find("\r\n\r\n") + 4), "Msg it&#39;s &#233; caf&#233;\r\nMsg \r\n");
  EXPECT_EQ(r.dialogs.shown[0].caption, "Add message to macro file");
  EXPECT_EQ(r.dialogs.shown[0].text, "Message:");
}

TEST_F(StartUp, PanelsAreLaidOutOneBelowTheOther) {
  Run r;
  CreateWindows(r.p);
  MainWindow& w = *r.p.Form1;
  EXPECT_EQ(w.Panel6.Height(), 95);
  EXPECT_EQ(w.Panel5.Height(), 128);
  EXPECT_EQ(w.Panel3.Height(), 95);
  EXPECT_EQ(w.Panel7.Height(), 95);
  tk::Panel* order[] = {&w.Panel6, &w.Panel5, &w.Panel3, &w.Panel7, &w.Panel1, &w.Panel2};
  // Each panel starts one pixel below the end of the one above it, so a changed height has to move
  // all panels further down.
  for (int i = 1; i < 6; ++i) EXPECT_EQ(order[i]->Top(), order[i - 1]->Top() + order[i - 1]->Height() + 1);
  EXPECT_EQ(w.ClientHeight(), w.Panel2.Top() + w.Panel2.Height() + 5);
  EXPECT_EQ(w.Panel5.Hint(), "9146230");
  EXPECT_EQ(w.Clustering.Hint(), "14612478");
  EXPECT_EQ(w.Relations.Font().color, 128);
  EXPECT_FALSE(w.Ulmar1.Visible());
}

TEST_F(StartUp, PartitionButtonCyclesItsRows) {
  Run r;
  CreateWindows(r.p);
  MainWindow& w = *r.p.Form1;
  // Starts from one visible row, set by hand. The clicks then go through three states: both extra
  // rows shown, the third hidden, the second hidden too.
  w.Drugipart.SetVisible(false);
  w.TretjiPart.SetVisible(false);
  w.Panel5.SetHeight(62);
  // The distance between the two network selectors serves as the height of one row.
  int rows = w.Druginet.Top() - w.Relations.Top();
  w.PartButton.Click();
  EXPECT_TRUE(w.Drugipart.Visible() && w.TretjiPart.Visible());
  EXPECT_EQ(w.Panel5.Height(), 62 + 2 * rows);
  w.TretjiPart.SetItemIndex(0);
  w.PartButton.Click();
  EXPECT_TRUE(w.Drugipart.Visible());
  EXPECT_FALSE(w.TretjiPart.Visible());
  // Hiding the row also drops its selection, so a hidden selector does not keep a choice.
  EXPECT_EQ(w.TretjiPart.ItemIndex(), -1);
  w.PartButton.Click();
  EXPECT_FALSE(w.Drugipart.Visible());
  EXPECT_EQ(w.Panel5.Height(), 62);
  // Panel3 has followed the shrunken Panel5: 62 for its height and 1 for the gap.
  EXPECT_EQ(w.Panel3.Top(), w.Panel5.Top() + 63);
}

TEST_F(StartUp, NetworkButtonTogglesTheSecondRow) {
  Run r;
  CreateWindows(r.p);
  MainWindow& w = *r.p.Form1;
  int h = w.Panel6.Height();
  w.NetButton.Click();
  EXPECT_FALSE(w.Druginet.Visible());
  EXPECT_EQ(w.Panel6.Height(), h - 33);
  w.NetButton.Click();
  EXPECT_TRUE(w.Druginet.Visible());
  EXPECT_EQ(w.Panel6.Height(), h);
}

TEST_F(StartUp, ClosingAsksOnlyWhileObjectsExist) {
  Run r;
  CreateWindows(r.p);
  MainWindow& w = *r.p.Form1;
  w.Show();
  bool can = true;
  // With no objects the query leaves can as it was and opens no dialog. One cluster is enough to
  // bring up the question.
  w.FormCloseQuery(can);
  EXPECT_TRUE(can);
  EXPECT_TRUE(r.dialogs.shown.empty());
  NewCluster(r.p, r.p.Clusters.ClusterList, r.p.Clusters.CurrentCluster);
  r.dialogs.Expect({Answer::Cancel});
  EXPECT_FALSE(w.Close());
  ASSERT_EQ(r.dialogs.shown.size(), 1u);
  EXPECT_EQ(r.dialogs.shown[0].text, "Exit Tulvo64 now?");
  r.dialogs.Expect({Answer::Ok});
  w.Exit1.Click();
  EXPECT_FALSE(w.Visible());
}

TEST_F(StartUp, WriteProtectedDirectoryAsksForAnotherOne) {
  ASSERT_EQ(chdir("/proc"), 0);  // nothing can be created here, not even by root
  Run r;
  TempDir chosen;
  // Three answers in order: Ok to the message, a directory that is protected as well, and at last
  // a writable one.
  r.dialogs.Expect({Answer::Ok});
  r.dialogs.Expect(Answer::Typed("/proc/self"));
  r.dialogs.Expect(Answer::Typed(chosen.path()));
  CreateWindows(r.p);
  ASSERT_EQ(r.dialogs.shown.size(), 3u);
  EXPECT_EQ(r.dialogs.shown[0].text,
            "Disk is write protected. Select another directory for writing logs, reports and ini file!");
  EXPECT_EQ(r.dialogs.shown[1].kind, "PickDirectory");
  EXPECT_EQ(r.dialogs.shown[2].kind, "PickDirectory") << "a second protected choice asks again, without the message";
  EXPECT_EQ(r.dialogs.shown[2].value, "/proc/self");
  EXPECT_EQ(r.p.state.WorkingDir, chosen.path());
  EXPECT_EQ(r.p.state.LogFile, chosen / "log1.log");
}

TEST_F(StartUp, CancellingTheDirectoryPickerEndsTheRun) {
  ASSERT_EQ(chdir("/proc"), 0);
  Run r;
  // No answer is queued, so the picker yields no directory. Terminate just notes the code here and
  // returns, so CreateWindows must come back by itself without having set a log file.
  CreateWindows(r.p);
  EXPECT_EQ(r.terminated, 1);
  EXPECT_TRUE(r.p.state.LogFile.empty());
}

}  // namespace
}  // namespace tulvo

namespace tulvo {
namespace {

using testing::TestRun;

// Makes a partition, which becomes the current one, and replaces its title. Titles may repeat,
// which the selector test needs.
clu1* Partition(TestRun& t, const std::string& title) {
  clu1* c = NewPartition(t.p, t.p.Partitions.PartitionList, t.p.Partitions.CurrentPartition, 2, true);
  c->vsebina = title;
  return c;
}

TEST(Selectors, TitleSelectsAndUnknownTextSnapsBack) {
  TestRun t;
  MainWindow& w = *t.p.Form1;
  clu1* a = Partition(t, "1. a (2)");
  clu1* b = Partition(t, "2. b (2)");
  Partition(t, "2. b (2)");  // the same title again: the earlier one wins
  w.Clustering.SetText("2. b (2)");
  w.Clustering.OnChange();
  EXPECT_EQ(t.p.Partitions.CurrentPartition, b);
  // Part of a title is not enough: the current partition stays and the selector shows its full
  // title again.
  w.Clustering.SetText("1. a");
  w.Clustering.OnChange();
  EXPECT_EQ(t.p.Partitions.CurrentPartition, b);
  EXPECT_EQ(w.Clustering.Text(), "2. b (2)");
  for (const char* first : {"", "*", "x*"}) {
    // Set back to b each time, so that every one of these texts has to bring about the move to the
    // first partition itself.
    t.p.Partitions.CurrentPartition = b;
    w.Clustering.SetText(first);
    w.Clustering.OnChange();
    EXPECT_EQ(t.p.Partitions.CurrentPartition, a) << first;
    EXPECT_EQ(w.Clustering.Text(), "1. a (2)");
  }
  w.Clustering.SetText("a");
  t.p.Partitions.CurrentPartition = b;
  w.Clustering.OnChange();
  EXPECT_EQ(t.p.Partitions.CurrentPartition, b) << "only the network selector takes \"a\"";
}

TEST(Selectors, NetworkSelectorTakesTheLetterAAndEmptiesWithoutNetworks) {
  TestRun t;
  MainWindow& w = *t.p.Form1;
  // With no network to fall back on, the text is cleared.
  w.Relations.SetText("anything");
  w.Relations.OnChange();
  EXPECT_EQ(w.Relations.Text(), "");
  EXPECT_EQ(t.p.nets.CurrentNetwork, nullptr);
  Network* n1 = nullptr;
  NewNetwork(t.p.nets, n1, 2, 0);
  n1->vsebina = "1. one (2)";
  Network* n2 = nullptr;
  NewNetwork(t.p.nets, n2, 2, 0);
  n2->vsebina = "2. two (2)";
  t.p.nets.CurrentNetwork = n2;
  w.Relations.SetText("a");
  w.Relations.OnChange();
  EXPECT_EQ(t.p.nets.CurrentNetwork, n1);
}

TEST(Selectors, SecondPartitionFollowsItsSelectorAndDropDownListsAllWithAnEmptyItem) {
  TestRun t;
  MainWindow& w = *t.p.Form1;
  Partition(t, "1. a (2)");
  clu1* b = Partition(t, "2. b (2)");
  clu1* current = t.p.Partitions.CurrentPartition;
  w.Drugipart.OnDropDown();
  EXPECT_EQ(w.Drugipart.Items(), (std::vector<std::string>{"1. a (2)", "2. b (2)", ""}));
  EXPECT_EQ(t.p.Partitions.CurrentPartition, current);
  w.Drugipart.Select(1);
  EXPECT_EQ(t.p.Partitions.SecondPartition, b);
  // The empty item after the titles stands for no second partition.
  w.Drugipart.Select(2);
  EXPECT_EQ(t.p.Partitions.SecondPartition, nullptr);
}

TEST(Selectors, KeyPAddsThePartitionNumberToTheCurrentClusterOnce) {
  TestRun t;
  MainWindow& w = *t.p.Form1;
  skupina* c = NewCluster(t.p, t.p.Clusters.ClusterList, t.p.Clusters.CurrentCluster);
  // A second cluster makes the current one number 2, as the log line below expects.
  NewCluster(t.p, t.p.Clusters.ClusterList, t.p.Clusters.CurrentCluster);
  c = t.p.Clusters.CurrentCluster;
  for (int v : {1, 2, 5, 9}) AppendCircular(c->k, v);
  // The ring was filled by hand, so the count and the title are set to match it.
  c->dimen = 4;
  c->vsebina = "2. sel (4)";
  w.Cluster.SetItems({"1. x (0)", "2. sel (4)"});
  clu1* p3 = nullptr;
  for (int i = 0; i < 3; ++i) p3 = Partition(t, "p");
  ASSERT_EQ(p3->oznaka_tabele, 3);
  char key = 'p';
  w.Clustering.OnKeyPress(key);
  // The second press finds 3 among the members already: the count goes from 4 to 5 once, and one
  // line is logged.
  w.Clustering.OnKeyPress(key);
  EXPECT_EQ(c->vsebina, "2. sel (5)");
  EXPECT_EQ(w.Cluster.Items()[1], "2. sel (5)");
  EXPECT_EQ(w.Cluster.Text(), "2. sel (5)");
  EXPECT_EQ(t.Log(), "S 2 ADDCLSP 3\r\n");
}

// Menus are put together from many files: no menu may show one caption twice, and no two items anywhere
// may share a component name (the settings file and the macro recorder find items by name).
void CheckMenuTree(const tk::MenuItem& root, std::set<std::string>& names, const std::string& where) {
  // Captions are collected anew for each menu, so two submenus may share one. The names set is
  // passed on through the whole tree.
  std::set<std::string> captions;
  for (const auto& item : root.Items()) {
    const std::string& c = item->Caption();
    // Separators may repeat their caption, but their names must still differ.
    if (c != "-") EXPECT_TRUE(captions.insert(c).second) << where << ": caption \"" << c << "\" twice";
    EXPECT_TRUE(names.insert(item->Name()).second) << where << ": name " << item->Name() << " twice";
    CheckMenuTree(*item, names, where + " > " + c);
  }
}

TEST(MenuTree, NoMenuShowsACaptionTwiceAndEveryNameIsUnique) {
  tk::ScriptedDialogs dialogs;
  tk::FakeClock clock;
  tk::NoEvents events;
  Application p{dialogs, clock, events};
  // One set for each window, so a name may occur in both trees. The menus are there once the
  // Application is built, without CreateWindows.
  std::set<std::string> main, drawing;
  CheckMenuTree(p.Form1->Menu(), main, "main");
  CheckMenuTree(p.Form8->Menu(), drawing, "drawing");
}

}  // namespace
}  // namespace tulvo
