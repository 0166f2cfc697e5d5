// The temporal-network items of the main window, run headless with scripted answers, and a recorded
// session of them replayed to the same files.
#include <gtest/gtest.h>

#include "files/netwrite.h"
#include "macro/macro_testing.h"
#include "mainwindow/unit1.h"
#include "random_testing.h"
#include "time_testing.h"

namespace tulvo {
namespace {

using testing::FindItem;
using tk::Answer;

// The tests find menu items by name, click them and answer their dialogs from a queue filled
// beforehand, so answers must be queued in the order in which the dialogs ask. The first test
// checks places, captions and shortcuts, the second the time points asked for and the networks
// made from them. The last one records a whole session in the log, runs that log as a macro in a
// second program and compares the files of both.
TEST(TimeMenu, ItemsStandWhereTheMenusHoldThem) {
  testing::TestRun t;
  MainWindow& w = *t.p.Form1;
  const struct {
    const char* name;
    tk::MenuItem& parent;
    const char* caption;
    const char* shortcut;
  } items[] = {
      {"ReadTimeEvents1", *FindItem(w.File1, "TimeEventsNetwork1"), "&Read", "Ctrl+T"},
      {"Save7", *FindItem(w.File1, "TimeEventsNetwork1"), "&Save", "Ctrl+I"},
      {"All17", *FindItem(w.Transform1, "GenerateinTime1"), "All", ""},
      {"OnlyDifferent1", *FindItem(w.Transform1, "GenerateinTime1"), "Only Different", ""},
      {"Interval1", *FindItem(w.Transform1, "GenerateinTime1"), "Interval", ""},
      {"ExtendedModel1", w.RandomNetwork1, "Extended Model", ""},
      {"TimeintervalsdetermindebyPartitions1", w.OperationsAdd1, "Time Intervals determined by Partitions", ""},
  };
  for (const auto& i : items) {
    // The search covers the whole menu, so an item in the wrong place is still found and then
    // fails on its parent.
    tk::MenuItem* item = FindItem(w.Menu(), i.name);
    ASSERT_NE(item, nullptr) << i.name;
    EXPECT_EQ(item->Parent(), &i.parent) << i.name;
    EXPECT_EQ(item->Caption(), i.caption) << i.name;
    EXPECT_EQ(item->ShortCut, i.shortcut) << i.name;
  }
  EXPECT_EQ(FindItem(w.File1, "TimeEventsNetwork1")->Parent(), &w.File1);
}

TEST(TimeMenu, GenerateInTimeNeedsRecordsAndAsksThePoints) {
  testing::TestRun t;
  MainWindow& w = *t.p.Form1;
  // The line has a record but the vertices have none, so the first click ends with the warning for
  // vertex 1 and asks nothing.
  Network& net = testing::MakeNetwork(t, 2, {{1, 2, true, 1, 1, " [2-*]"}});
  FindItem(w.Menu(), "All17")->Click();
  EXPECT_EQ(testing::Boxes(t), std::vector<std::string>{"Warning: Vertex 1 does not have valid time record!"});
  net.vd[1]->opis = NewDescCell(" [1-*]");
  net.vd[2]->opis = NewDescCell(" [1-3]");
  // A Cancel makes nothing and leaves the current network current.
  testing::MakeNetwork(t, 1, {});
  // The network just made took number 2 and became current; the records to cut are in the first
  // one.
  t.p.nets.CurrentNetwork = &net;
  t.dialogs.Expect(Answer{Answer::Cancel});
  FindItem(w.Menu(), "All17")->Click();
  EXPECT_EQ(t.p.nets.CurrentNetwork, &net);
  EXPECT_EQ(testing::NetworkCount(t), 2);
  // The earlier warning and the cancelled dialog are dropped, so that the indexes below count from
  // the first question of the next click.
  t.dialogs.shown.clear();
  // From 1 to 3 in steps of 2 gives the points 1 and 3, so two networks join the two present. At 3
  // both vertices still exist, hence the "(2)" in the last title.
  for (const char* s : {"1", "3", "2"}) t.dialogs.Expect(Answer::Typed(s));
  FindItem(w.Menu(), "All17")->Click();
  EXPECT_EQ(testing::NetworkCount(t), 4);
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "4. Network N1 in time 3 (2)");
  EXPECT_EQ(w.Relations.Text(), "4. Network N1 in time 3 (2)");
  ASSERT_EQ(t.dialogs.shown.size(), 3u);
  EXPECT_EQ(t.dialogs.shown[0].caption, "Generate networks in time points");
  // rfind from position 0 tests for a prefix, leaving the rest of the prompt open.
  EXPECT_EQ(t.dialogs.shown[2].text.rfind("Select step (>0)", 0), 0u);
}

// Read, cut in time, write, grow: the session log replays in a fresh run to the same files.
TEST(TimeMenu, RecordedSessionReplaysToTheSameFiles) {
  // The edge and vertex 3 start at 2 and vertex 2 ends at 4, so the records differ within the
  // interval 1 to 5 chosen below.
  const std::string events = "*Vertices 3\r\nAV 1 a\r\nAV 2 b\r\nTI 2\r\nAE 1 2 3 x\r\nAV 3 c\r\nTE 4\r\nHV 2\r\n";
  std::vector<std::string> original;
  std::string log;
  {
    testing::RandomRun t;
    MainWindow& w = *t.p.Form1;
    // The log has to be open before the first click, or the replay would lack that command.
    OpenNewSessionLog(t.p);
    testing::WriteFile(t.dir / "in.tim", events);
    t.dialogs.Expect(Answer::File(t.dir / "in.tim"));
    FindItem(w.Menu(), "ReadTimeEvents1")->Click();
    for (const char* s : {"1", "5"}) t.dialogs.Expect(Answer::Typed(s));
    FindItem(w.Menu(), "Interval1")->Click();
    // The cut has made another network current; the first in the list is the one read from the
    // file, and that is the one to save.
    t.p.nets.CurrentNetwork = t.p.nets.NetworkList;
    t.dialogs.Expect(Answer::File(t.dir / "out.tim"));
    FindItem(w.Menu(), "Save7")->Click();
    for (const char* s : {"40", "3", "2", "0.3", "0.3"}) t.dialogs.Expect(Answer::Typed(s));
    t.dialogs.Expect({Answer::No});
    FindItem(w.Menu(), "ExtendedModel1")->Click();
    // One network was read, one cut and one grown.
    ASSERT_EQ(t.NetworkCount(), 3);
    log = testing::ReadFile(t.p.state.LogFile);
    original.push_back(testing::ReadFile(t.dir / "out.tim"));
    // No answer above names this file; it comes from the Extended Model item.
    original.push_back(testing::ReadFile(t.dir / "random.tim"));
    int k = 0;
    for (Network* n = t.p.nets.NetworkList; n; n = n->nasl) {
      WriteNetworkFile(t.p, *n, t.dir / ("a" + std::to_string(++k) + ".net"), 0, true);
      original.push_back(testing::ReadFile(t.dir / ("a" + std::to_string(k) + ".net")));
    }
    // The replay reads and writes the same names: they are moved to the replay's directory.
    testing::MacroRun replay;
    // Clock and seed are set before the macro runs, as the grown network can be equal only if the
    // same random numbers are drawn.
    replay.clock.ticks = 12345;
    replay.p.random.seed = 12345;
    // Without the removal the comparison could read the files left by the recording and pass
    // although the replay wrote nothing.
    std::filesystem::remove(t.dir / "out.tim");
    std::filesystem::remove(t.dir / "random.tim");
    // The replay finds in.tim and writes its files in the directory of the recording, which is why
    // they are read from there below.
    replay.p.state.NetDir = t.dir.path();
    testing::WriteFile(replay.dir / "session.log", log);
    ASSERT_TRUE(RunMacroFile(replay.p, replay.dir / "session.log", FileRunState(replay.p), ""));
    // The order must be that of original: out.tim, random.tim, then the networks in list order.
    std::vector<std::string> again{testing::ReadFile(t.dir / "out.tim"), testing::ReadFile(t.dir / "random.tim")};
    k = 0;
    for (Network* n = replay.p.nets.NetworkList; n; n = n->nasl) {
      WriteNetworkFile(replay.p, *n, replay.dir / ("b" + std::to_string(++k) + ".net"), 0, true);
      std::string text = testing::ReadFile(replay.dir / ("b" + std::to_string(k) + ".net"));
      again.push_back(text);
    }
    // The sizes are compared first, so that a missing network ends the test before the loop reads
    // past the end.
    ASSERT_EQ(again.size(), original.size());
    for (size_t i = 0; i < original.size(); ++i) EXPECT_EQ(again[i], original[i]) << "file " << i;
  }
}

}  // namespace
}  // namespace tulvo
