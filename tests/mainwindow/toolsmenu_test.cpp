// The Tools menu run headless from its items: the commands that send objects to R and SPSS and export
// tab-delimited tables, and the 25 slots of registered programs, which start their program with an
// argument vector (a real recording program shows what arrives) and ask before an unconfirmed one runs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixture.h"
#include "macro/macro_testing.h"
#include "mainwindow/settings.h"
#include "mainwindow/toolsmenu.h"
#include "mainwindow/unit1.h"
#include "model/cluster.h"
#include "model/intlist.h"
#include "toolkit/platform.h"

namespace tulvo {
namespace {

using testing::MacroRun;
using testing::ReadFile;
using testing::Say;
using testing::Strings;
using tk::Answer;

struct Tools : MacroRun {
  MainWindow& w = *p.Form1;
  ToolsMenu& t = w.Tools;
  std::vector<tk::ProgramLaunch> started;
  void Record() {
    t.Launch = [this](const tk::ProgramLaunch& l) {
      started.push_back(l);
      return true;
    };
  }
  // Registers programs as a settings file read at start would.
  void Register(int count) {
    w.Settings.Programs.clear();
    for (int i = 1; i <= count; ++i)
      w.Settings.Programs.push_back({"P" + std::to_string(i), "/bin/p" + std::to_string(i), ""});
    toolsmenu::ProgramsRead(w, false);
  }
  void ClusterOf(std::initializer_list<int> members) {
    MakeEmptyCluster(p);
    skupina* c = p.Clusters.CurrentCluster;
    for (int m : members) {
      AppendCircular(c->k, m);
      ++c->dimen;
    }
  }
  size_t BoxCount(const std::string& kind) const {
    return size_t(std::count_if(dialogs.shown.begin(), dialogs.shown.end(),
                                [&](const tk::ShownBox& b) { return b.kind == kind; }));
  }
};

TEST(ToolsMenu, ItemsInTheirPlacesWithTheSlotsHiddenAtTheEnd) {
  Tools s;
  const auto& items = s.t.Tools1.Items();
  ASSERT_EQ(items.size(), 34u);
  const char* names[] = {"ProgramR1", "SPSS1", "abDelimited1", "WebBrowser1", "ToolsSeparator1", "AddPro1",
                         "EditProgram1", "RemoveProgram1", "ToolsSeparator2"};
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(items[i]->Name(), names[i]);
  EXPECT_EQ(s.t.Tools1.Tag, 9);
  EXPECT_EQ(s.t.Tools1.Hint(), "25");
  for (int k = 1; k <= 25; ++k) {
    const tk::MenuItem& slot = *items[size_t(8 + k)];
    EXPECT_EQ(slot.Name(), "EP" + std::to_string(k) + "1");
    EXPECT_FALSE(slot.Visible());
    EXPECT_EQ(slot.ShortCut, k <= 9 ? "Ctrl+F" + std::to_string(k) : "");
  }
  EXPECT_EQ(s.t.SendtoR1.Items().size(), 7u);
  EXPECT_EQ(s.t.SendtoSPSS1.Items().size(), 8u);
  EXPECT_EQ(s.t.abDelimited1.Items().size(), 8u);
}

TEST(ToolsMenu, AddProgramWithAllSlotsShownOnlySaysSo) {
  Tools s;
  s.Register(25);
  s.t.AddPro1.Click();
  ASSERT_EQ(s.dialogs.shown.size(), 1u);
  EXPECT_EQ(s.Boxes()[0], "Information: Maximum 25 programs can be added");
}

TEST(ToolsMenu, RemovedSlotIsFilledAgainAndTheListShowsTheSlots) {
  Tools s;
  s.Register(3);
  s.t.EditProgram1.Click();
  ASSERT_TRUE(s.w.ListBox1.Visible());
  EXPECT_EQ(s.w.ListBox1.Hint(), "Double click to edit");
  // A program without parameters: its line ends after the padded path.
  EXPECT_EQ(s.w.ListBox1.Items()[0], "1. P1" + std::string(25, ' ') + "/bin/p1" + std::string(53, ' '));
  s.w.ListBox1.SetItemIndex(0);
  s.dialogs.Expect(Answer::Typed("Editor"));
  s.dialogs.Expect(Answer::Typed("-x \"a b\""));
  s.w.ListBox1.OnDblClick();
  EXPECT_FALSE(s.w.ListBox1.Visible());
  EXPECT_EQ(s.t.EP[0]->Caption(), "1. Editor");
  EXPECT_EQ(s.t.EP[0]->Hint(), "/bin/p1" + std::string(93, ' ') + "-x \"a b\"");

  s.t.RemoveProgram1.Click();
  EXPECT_EQ(s.w.ListBox1.Hint(), "Double click to remove");
  s.w.ListBox1.SetItemIndex(1);
  s.dialogs.Expect(Say(Answer::Yes));
  s.w.ListBox1.OnDblClick();
  EXPECT_EQ(s.dialogs.shown.back().text, "Do you want to remove program P2?");
  EXPECT_FALSE(s.t.EP[1]->Visible());

  s.dialogs.Expect(Answer::File("/usr/bin/env"));
  s.dialogs.Expect(Answer::Typed(""));
  s.dialogs.Expect(Answer::Typed("Env"));
  s.t.AddPro1.Click();
  EXPECT_TRUE(s.t.EP[1]->Visible());
  EXPECT_EQ(s.t.EP[1]->Caption(), "2. Env");
  // The settings file keeps the shown slots in their order.
  ASSERT_EQ(s.w.Settings.Programs.size(), 3u);
  EXPECT_EQ(s.w.Settings.Programs[0].name, "Editor");
  EXPECT_EQ(s.w.Settings.Programs[0].parameters, "-x \"a b\"");
  EXPECT_EQ(s.w.Settings.Programs[1].name, "Env");
  EXPECT_EQ(s.w.Settings.Programs[1].path, "/usr/bin/env" + std::string(88, ' '));
  EXPECT_EQ(s.w.Settings.Programs[2].name, "P3");
}

TEST(ToolsMenu, RegisteredProgramGetsItsArgumentsWithoutAShell) {
  Tools s;
  const std::string program = s.dir / "record.sh";
  testing::WriteFile(program, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.tmp\n"
                              "pwd >> args.tmp\nmv args.tmp args.txt\n");
  chmod(program.c_str(), 0755);
  s.dialogs.Expect(Answer::File(program));
  s.dialogs.Expect(Answer::Typed("one \"two words\" ;touch $(id) > x"));
  s.dialogs.Expect(Answer::Typed("Recorder"));
  s.t.AddPro1.Click();
  ASSERT_TRUE(s.t.EP[0]->Visible());
  // A newly registered program asks before its first run; No starts nothing.
  s.t.EP[0]->Click();
  EXPECT_EQ(s.BoxCount("YesNo"), 1u);
  EXPECT_EQ(s.Boxes().back(), "Warning: Cannot run the program!");
  s.dialogs.Expect(Say(Answer::Yes));
  s.t.EP[0]->Click();
  const std::string out = s.dir / "args.txt";
  for (int i = 0; i < 500 && !tk::FileExists(out); ++i) usleep(20000);
  ASSERT_TRUE(tk::FileExists(out));
  char real[4096];
  ASSERT_NE(realpath(s.dir.path().c_str(), real), nullptr);
  EXPECT_EQ(ReadFile(out), std::string("one\ntwo words\n;touch\n$(id)\n>\nx\n") + real + "\n");
  EXPECT_FALSE(tk::FileExists(s.dir / "x"));
  // Confirmed now: the next run asks nothing.
  s.Record();
  s.t.EP[0]->Click();
  EXPECT_EQ(s.BoxCount("YesNo"), 2u);
  EXPECT_EQ(s.started.size(), 1u);
}

TEST(ToolsMenu, FreeSlotsAndWindowsOnlyProgramsStartNothing) {
  Tools s;
  s.Record();
  s.Register(2);
  s.t.EP[2]->Click();  // Ctrl+F3 with slot 3 free
  EXPECT_TRUE(s.dialogs.shown.empty());
  s.w.Settings.Programs.push_back({"Batch", "C:\\run.bat", ""});
  toolsmenu::ProgramsRead(s.w, false);
  s.t.EP[2]->Click();
  EXPECT_EQ(s.Boxes(), Strings{"Warning: Cannot run the program!"});
  EXPECT_TRUE(s.started.empty());
  s.t.EP[1]->Click();
  ASSERT_EQ(s.started.size(), 1u);
  EXPECT_EQ(s.started[0].program, "/bin/p2");
  EXPECT_TRUE(s.started[0].args.empty());
  EXPECT_EQ(s.started[0].workingDir, s.p.state.NetDir);
}

TEST(ToolsMenu, ProgramsOfALoadedSettingsFileAskFirstThoseOfTheStartUpFileDoNot) {
  const std::string ini = "Form1.LocateRGui1.Hint /opt/R\r\nForm1.EP Prog\r\n/bin/prog\r\n-v\r\n";
  {
    Tools s;
    s.Record();
    testing::WriteFile(s.dir / "other.ini", ini);
    ASSERT_TRUE(LoadSettingsFile(s.p, s.dir / "other.ini"));
    ASSERT_TRUE(s.t.EP[0]->Visible());
    EXPECT_EQ(s.t.EP[0]->Caption(), "1. Prog");
    s.t.EP[0]->Click();
    EXPECT_EQ(s.Boxes(), (Strings{"YesNo: Start the program /bin/prog -v?", "Warning: Cannot run the program!"}));
    s.AddNetwork(2);
    s.t.CurrentNetwork1.Click();
    EXPECT_EQ(s.dialogs.shown[2].text, "Start the program /opt/R -q --no-restore?");
    EXPECT_TRUE(s.started.empty());
  }
  {
    Tools s;
    s.Record();
    testing::WriteFile(s.dir / "tulvo.ini", ini);
    ReadMainWindowSettings(s.p, s.dir / "tulvo.ini");
    s.t.EP[0]->Click();
    s.AddNetwork(2);
    s.t.CurrentNetwork1.Click();
    EXPECT_EQ(s.BoxCount("YesNo"), 0u);
    ASSERT_EQ(s.started.size(), 2u);
    EXPECT_EQ(s.started[0].args, Strings{"-v"});
    EXPECT_EQ(s.started[1].program, "/opt/R");
  }
}

TEST(ToolsMenu, SelectionByClusterNeedsMembersAndTheObjectsKind) {
  Tools s;
  s.Record();
  s.ClusterOf({});
  s.t.NetworksselectedbyCluster1.Click();  // no network: nothing
  EXPECT_TRUE(s.dialogs.shown.empty());
  s.AddNetwork(2);
  s.t.NetworksselectedbyCluster1.Click();
  EXPECT_EQ(s.Boxes(), Strings{"Warning: Put sequential numbers of Networks that you want to export to Cluster first!"});
  EXPECT_FALSE(tk::FileExists(s.dir / "TulvoR.r"));
  s.AddPartition({1, 2});
  s.t.PartitionsselectedbyCluster2.Click();
  EXPECT_EQ(s.Boxes().back(), "Warning: Put sequential numbers of Partitions that you want to export to Cluster first!");
  EXPECT_EQ(s.BoxCount("SaveFile"), 0u);
}

TEST(ToolsMenu, AllPartitionsAndVectorsWithoutVectorsExportsThePartitions) {
  Tools s;
  s.AddPartition({1, 2});
  s.AddPartition({3, 4, 5});
  s.dialogs.Expect(Answer::File(s.dir / "pv", 1));
  s.t.AllPartitionsandVectors2.Click();
  EXPECT_EQ(s.dialogs.shown[0].text,
            "Tab delimited files (*.txt)|*.txt|Tab delimited files with object names (*.txt)|*.txt");
  EXPECT_EQ(ReadFile(s.dir / "pv.txt"), "Number\tC1\tC2\r\n1\t1\t3\r\n2\t2\t4\r\n3\t\t5\r\n");
  const Strings log = s.LoggedLines();
  EXPECT_NE(std::find(log.begin(), log.end(), "C 2 WTABCLUVEC \"" + s.dir.path() + "/pv.txt\" -1 0 1"), log.end());
}

TEST(ToolsMenu, LocatedPathsAreKeptAndStartWithoutAQuestion) {
  Tools s;
  s.Record();
  s.dialogs.Expect(Answer::File("/usr/lib/R/bin/R"));
  s.t.LocateRGui1.Click();
  EXPECT_EQ(s.w.Settings.RGui, "/usr/lib/R/bin/R");
  s.AddNetwork(2);
  s.t.AllNetworks1.Click();
  ASSERT_EQ(s.started.size(), 1u);
  EXPECT_EQ(s.started[0].program, "/usr/lib/R/bin/R");
  // The web browser opens web, mail and relative links only.
  s.dialogs.Expect(Answer::File("/bin/sh"));
  s.t.WebBrowser1.Click();
  EXPECT_EQ(s.w.Settings.WebBrowser, "/bin/sh");
  for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "-c", "/etc/passwd"})
    EXPECT_FALSE(toolsmenu::OpenLinkInBrowser(s.p, s.w, bad)) << bad;
  EXPECT_TRUE(toolsmenu::OpenLinkInBrowser(s.p, s.w, "https://example.org/a"));
  EXPECT_TRUE(toolsmenu::OpenLinkInBrowser(s.p, s.w, "pages/v1.html"));
  ASSERT_EQ(s.started.size(), 3u);
  EXPECT_EQ(s.started[1].args, Strings{"https://example.org/a"});
  EXPECT_EQ(s.started[2].args, Strings{"pages/v1.html"});
}

}  // namespace
}  // namespace tulvo
