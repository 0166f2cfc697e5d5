#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>
#include <sys/mman.h>
#include <sys/sysinfo.h>
#include <fstream>
#include <functional>

#include "toolkit/components.h"
#include "toolkit/headless/headless.h"
#include "toolkit/platform.h"

namespace tulvo::tk {
namespace {

TEST(MenuItem, RadioItemUnchecksItsGroupAmongSiblings) {
  MenuItem root("root");
  MenuItem& a = root.Add("a", "A");
  MenuItem& b = root.Add("b", "B");
  MenuItem& c = root.Add("c", "C");
  for (MenuItem* m : {&a, &b}) m->RadioItem = true;
  c.RadioItem = true;
  c.GroupIndex = 2;
  a.SetChecked(true);
  c.SetChecked(true);
  b.SetChecked(true);
  EXPECT_FALSE(a.Checked());
  EXPECT_TRUE(b.Checked());
  EXPECT_TRUE(c.Checked()) << "another group is left alone";
}

TEST(MenuItem, ClickRunsAutoCheckThenHandlerOnlyWhenEnabled) {
  MenuItem m("m", "M");
  m.AutoCheck = true;
  bool seen = false;
  m.OnClick = [&] { seen = m.Checked(); };
  m.Click();
  EXPECT_TRUE(seen);
  m.SetEnabled(false);
  seen = false;
  m.Click();
  EXPECT_FALSE(seen);
}

TEST(CheckBox, SettingFromCodeRunsTheClickRuleWhenTheMarkChanges) {
  CheckBox cb("cb");
  int clicks = 0;
  cb.OnClick = [&] { ++clicks; };
  cb.SetChecked(true);
  cb.SetChecked(true);
  cb.SetChecked(false);
  EXPECT_EQ(clicks, 2);
}

TEST(Form, CloseQueryCanKeepTheWindowOpen) {
  Form f("F");
  f.Show();
  bool allow = false;
  int closed = 0;
  f.OnCloseQuery = [&](bool& can) { can = allow; };
  f.OnClose = [&] { ++closed; };
  EXPECT_FALSE(f.Close());
  EXPECT_TRUE(f.Visible());
  allow = true;
  EXPECT_TRUE(f.Close());
  EXPECT_FALSE(f.Visible());
  EXPECT_EQ(closed, 1);
}

TEST(Form, ClientSizeAndFindComponent) {
  Form f("F");
  f.Menu().Add("File1", "File");
  auto& memo = f.Make<Memo>("Memo1");
  f.SetClientWidth(529);
  f.SetClientHeight(179);
  EXPECT_EQ(f.ClientWidth(), 529);
  EXPECT_EQ(f.ClientHeight(), 179);
  EXPECT_EQ(f.FindComponent("Memo1"), &memo);
  EXPECT_NE(f.FindComponent("File1"), nullptr);
  EXPECT_EQ(f.FindComponent("none"), nullptr);
}

TEST(ScriptedDialogs, AnswersInOrderThenSafeDefaults) {
  ScriptedDialogs d;
  d.Expect({Answer::Yes});
  d.Expect(Answer::Typed("5"));
  EXPECT_TRUE(d.YesNo("q?"));
  EXPECT_EQ(d.InputBox("c", "p", "1"), std::optional<std::string>("5"));
  EXPECT_FALSE(d.YesNo("again?"));
  EXPECT_EQ(d.InputBox("c", "p", "1"), std::nullopt);
  EXPECT_EQ(d.OkCancelRetryAll("m", 0, 0), BoxAnswer::Cancel);
  ASSERT_EQ(d.shown.size(), 5u);
  EXPECT_EQ(d.shown[1].kind, "InputBox");
  EXPECT_EQ(d.shown[1].caption, "c");
  EXPECT_EQ(d.shown[1].value, "1");
}

// Once its boxes are used up the script stands for a run without a display; before, only when told so.
TEST(ScriptedDialogs, AfterItsAttendedBoxesNoOneAnswers) {
  ScriptedDialogs d;
  d.attendedBoxes = 2;
  EXPECT_FALSE(d.Unattended());
  EXPECT_FALSE(d.YesNo("q?"));
  EXPECT_FALSE(d.Unattended());
  d.Warning("w");
  EXPECT_TRUE(d.Unattended());
  d.shown.clear();
  EXPECT_FALSE(d.Unattended());
  d.unattended = true;
  EXPECT_TRUE(d.Unattended());
}

TEST(ScriptedDialogs, SaveDialogAddsTheDefaultExtension) {
  ScriptedDialogs d;
  d.Expect(Answer::File("out", 2));
  d.Expect(Answer::File("/abs/x.net"));
  FileDialogSpec s;
  s.defaultExt = "rep";
  s.initialDir = "/w";
  ASSERT_TRUE(d.SaveFile(s));
  EXPECT_EQ(s.fileName, "/w/out.rep");
  EXPECT_EQ(s.filterIndex, 2);
  ASSERT_TRUE(d.SaveFile(s));
  EXPECT_EQ(s.fileName, "/abs/x.net");
}

TEST(ScriptedDialogs, FileNamesThatWouldBreakAMacroLineAreRefused) {
  ScriptedDialogs d;
  d.Expect(Answer::File("/w/a\"b.net"));
  d.Expect({Answer::Ok});
  d.Expect(Answer::File("/w/two\nlines.net"));
  d.Expect({Answer::Ok});
  d.Expect(Answer::File("/w/good.net"));
  FileDialogSpec s;
  ASSERT_TRUE(d.OpenFile(s));
  EXPECT_EQ(s.fileName, "/w/good.net");
  ASSERT_EQ(d.shown.size(), 5u);
  EXPECT_EQ(d.shown[1].kind, "Warning");
  EXPECT_EQ(d.shown[3].kind, "Warning");
}

TEST(ComboBox, ChoosingAnItemFromCodeSetsTheText) {
  ComboBox c("c");
  c.SetItems({"1. a (3)", "2. b (4)"});
  c.SetItemIndex(1);
  EXPECT_EQ(c.Text(), "2. b (4)");
  c.SetItemIndex(-1);
  EXPECT_EQ(c.Text(), "");
}

TEST(ListBox, AMultiSelectionListTurnsAClickedItemOver) {
  ListBox l("l");
  l.MultiSelect = true;
  l.SetItems({"a", "b", "c"});
  int clicks = 0;
  l.OnClick = [&] { ++clicks; };
  l.ClickItem(2);
  l.ClickItem(0);
  l.ClickItem(2);
  EXPECT_TRUE(l.Selected(0));
  EXPECT_FALSE(l.Selected(1));
  EXPECT_FALSE(l.Selected(2));
  EXPECT_EQ(l.ItemIndex(), 2);
  EXPECT_EQ(clicks, 3);
  l.ClickItem(5);  // no such item
  EXPECT_EQ(clicks, 3);
  l.SetItems({"x", "y"});  // new items start unselected
  EXPECT_FALSE(l.Selected(0));
}

// Whether no item is selected, after every kind of change of the items and their marks, as looking at
// every item (and past them) tells it.
TEST(ListBox, NoneSelectedFollowsEveryChangeOfTheMarks) {
  struct Case {
    const char* what;
    std::function<void(ListBox&)> change;  // made on a list of the three items a, b, c
    bool none;
  };
  const Case cases[] = {
      {"nothing", [](ListBox&) {}, true},
      {"one mark", [](ListBox& l) { l.SetSelected(1, true); }, false},
      {"a mark taken off", [](ListBox& l) { l.SetSelected(1, true); l.SetSelected(1, false); }, true},
      {"a mark set twice, taken off once",
       [](ListBox& l) { l.SetSelected(1, true); l.SetSelected(1, true); l.SetSelected(1, false); }, true},
      {"a mark taken off that was not set", [](ListBox& l) { l.SetSelected(2, false); }, true},
      {"two marks, one taken off",
       [](ListBox& l) { l.SetSelected(0, true); l.SetSelected(2, true); l.SetSelected(0, false); }, false},
      {"a mark past the items", [](ListBox& l) { l.SetSelected(3, true); l.SetSelected(-1, true); }, true},
      {"the selection cleared", [](ListBox& l) { l.SetSelected(0, true); l.ClearSelection(); }, true},
      {"a user's selection", [](ListBox& l) { l.TakeUserSelection({false, false, true}); }, false},
      {"a user's empty selection", [](ListBox& l) { l.SetSelected(0, true); l.TakeUserSelection({false}); }, true},
      {"a user's selection past the items", [](ListBox& l) { l.TakeUserSelection({false, false, false, true}); }, true},
      {"new items", [](ListBox& l) { l.SetSelected(0, true); l.SetItems({"x", "y"}); }, true},
      {"a mark, then an item added", [](ListBox& l) { l.SetSelected(2, true); l.AddItem("d"); }, false},
      {"an item added and marked", [](ListBox& l) { l.AddItem("d"); l.SetSelected(3, true); }, false},
      {"a user's click on a multi-selection list",
       [](ListBox& l) { l.MultiSelect = true; l.ClickItem(1); }, false},
      {"two clicks on the same item",
       [](ListBox& l) { l.MultiSelect = true; l.ClickItem(1); l.ClickItem(1); }, true},
      {"fewer items through the items' own filling, which keeps the marks",
       [](ListBox& l) {
         l.SetSelected(2, true);
         static_cast<ItemsControl&>(l).SetItems({"x"});
       },
       false},
      {"fewer items through the items' own filling, then one added",
       [](ListBox& l) {
         l.SetSelected(2, true);
         static_cast<ItemsControl&>(l).SetItems({"x"});
         l.AddItem("y");
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListBox l("l");
    l.SetItems({"a", "b", "c"});
    c.change(l);
    bool seen = false;
    for (int i = 0; i < l.Count() + 2; ++i) seen = seen || l.Selected(i);
    EXPECT_EQ(!seen, c.none);
    EXPECT_EQ(l.NoneSelected(), c.none);
  }
}

TEST(StringGrid, ASelectedCellIsKeptWhileTheGridHoldsIt) {
  StringGrid g("g");
  g.SetSize(3, 2);
  std::vector<std::pair<int, int>> chosen;
  g.OnSelectCell = [&](int col, int row) { chosen.push_back({col, row}); };
  g.SelectCell(2, 1);
  g.SelectCell(3, 0);  // outside
  EXPECT_EQ(chosen, (std::vector<std::pair<int, int>>{{2, 1}}));
  EXPECT_EQ(g.Col(), 2);
  g.SetSize(2, 2);
  EXPECT_EQ(g.Col(), -1);
  EXPECT_EQ(g.Row(), -1);
}

TEST(Random, FollowsTheLinearCongruentialSequence) {
  Random r;
  r.seed = 42;
  // seed := seed * 134775813 + 1 mod 2^32; draw = (range * seed) >> 32
  EXPECT_EQ(r.Next(10), 3u);
  EXPECT_EQ(r.Next(1000), 877u);
  EXPECT_EQ(r.Next(2147483648u), 441121872u);
  EXPECT_EQ(r.Next(7), 1u);
  EXPECT_EQ(r.seed, 673767206u);
  r.seed = 42;
  EXPECT_DOUBLE_EQ(r.NextReal(), 1365616851.0 / 4294967296.0);
}

TEST(Platform, StartProgramUsesNoShell) {
  EXPECT_TRUE(StartProgram("true", {}));
  EXPECT_FALSE(StartProgram("/no/such/program", {}));
  // A shell would run the second command; exec takes the whole text as one argument.
  EXPECT_TRUE(StartProgram("echo", {"; touch /tmp/tulvo-should-not-exist"}));
  EXPECT_FALSE(FileExists("/tmp/tulvo-should-not-exist"));
}

TEST(Platform, StartedProgramGetsItsDirectoryAndAddedVariables) {
  char dir[] = "/tmp/tulvo-start-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  // The test program is a shell on purpose: it prints what it was given.
  ASSERT_TRUE(StartProgram(ProgramLaunch{"/bin/sh", {"-c", "printf '%s|%s' \"$TULVO_X\" \"$PWD\" > o.tmp; mv o.tmp o.txt"},
                                         dir, {"TULVO_X=a b=c"}}));
  const std::string out = std::string(dir) + "/o.txt";
  for (int i = 0; i < 500 && !FileExists(out); ++i) usleep(20000);
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, std::string("a b=c|") + dir);
  std::remove(out.c_str());
  rmdir(dir);
  EXPECT_FALSE(StartProgram(ProgramLaunch{"true", {}, "/no/such/directory", {}}));
}

TEST(Platform, MemoryStatusAndTempFiles) {
  auto m = ReadMemoryStatus();
  ASSERT_TRUE(m.has_value());
  EXPECT_GT(m->totalPhysical, 0u);
  // The totals are the kernel's, as sysinfo() tells them in its own units.
  struct sysinfo info {};
  ASSERT_EQ(sysinfo(&info), 0);
  EXPECT_EQ(m->totalPhysical, uint64_t(info.totalram) * info.mem_unit);
  EXPECT_EQ(m->totalSwap, uint64_t(info.totalswap) * info.mem_unit);
  EXPECT_LE(m->availablePhysical, m->totalPhysical);
  EXPECT_GT(m->availableVirtual, 0u);
  EXPECT_LT(m->availableVirtual, m->totalVirtual);  // the test itself has memory mapped
  auto physical = ReadMemoryStatus(false);
  ASSERT_TRUE(physical.has_value());
  EXPECT_EQ(physical->totalPhysical, m->totalPhysical);
  std::string a = MakeTempFile("/tmp", "tulvo-t-");
  std::string b = MakeTempFile("/tmp", "tulvo-t-");
  EXPECT_FALSE(a.empty());
  EXPECT_NE(a, b);
  EXPECT_TRUE(FileExists(a));
  std::remove(a.c_str());
  std::remove(b.c_str());
  EXPECT_TRUE(MakeTempFile("/no/such/dir", "x").empty());
}


// The read calls this process has made so far (the system's count in /proc/self/io); -1 when unknown.
long long ReadCalls() {
  const int fd = open("/proc/self/io", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char buf[1024];
  const ssize_t n = read(fd, buf, sizeof buf - 1);
  close(fd);
  if (n <= 0) return -1;
  buf[n] = 0;
  const char* at = std::strstr(buf, "syscr:");
  return at != nullptr ? std::atoll(at + 6) : -1;
}

// The checks before allocations may take a reading of a moment ago, but not across memory the process
// took since: after 16 MiB are written, the next check reads the system's figures again (the figures
// themselves may well come out the same, as the system counts free pages in batches).
TEST(Platform, TheMemoryCheckReadsAgainAfterTheProcessTookMemory) {
  ASSERT_TRUE(ReadMemoryStatus(false).has_value());
  const long long idle0 = ReadCalls(), idle1 = ReadCalls();
  if (idle0 < 0 || idle1 < 0) GTEST_SKIP() << "the system does not count read calls";
  constexpr size_t kTaken = size_t(16) << 20;
  void* block = mmap(nullptr, kTaken, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(block, MAP_FAILED);
  std::memset(block, 1, kTaken);
  const long long before = ReadCalls();
  const auto after = ReadMemoryStatus(false);
  const long long calls = ReadCalls() - before;
  munmap(block, kTaken);
  ASSERT_TRUE(after.has_value());
  EXPECT_GT(calls, idle1 - idle0) << "the reading from before the memory was taken was given again";
}

// Across a few pages taken since (the sanitizers' allocator takes some for nearly every file read) the
// reading may be given again, but only less what those pages can be: never as much room as before.
TEST(Platform, AReadingGivenAgainAfterAFewPagesLeavesLessRoom) {
  const long page = sysconf(_SC_PAGESIZE);
  ASSERT_GT(page, 0);
  constexpr int kPages = 8;
  const size_t bytes = size_t(page) * kPages;
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(block, MAP_FAILED);
  const auto before = ReadMemoryStatus(false);
  ASSERT_TRUE(before.has_value());
  const long long idle0 = ReadCalls(), idle1 = ReadCalls();
  if (idle0 < 0 || idle1 < 0) GTEST_SKIP() << "the system does not count read calls";
  for (int i = 0; i < kPages; ++i) static_cast<volatile char*>(block)[size_t(i) * size_t(page)] = 1;
  const long long calls0 = ReadCalls();
  const auto after = ReadMemoryStatus(false);
  const long long calls = ReadCalls() - calls0;
  // A check that the lessened reading refuses asks for a fresh one: that one reads the files again.
  const long long fresh0 = ReadCalls();
  const auto fresh = ReadMemoryStatus(false, true);
  const long long freshCalls = ReadCalls() - fresh0;
  munmap(block, bytes);
  ASSERT_TRUE(after.has_value());
  ASSERT_TRUE(fresh.has_value());
  EXPECT_GT(freshCalls, idle1 - idle0);
  if (calls > idle1 - idle0) GTEST_SKIP() << "the figures were read again";
  EXPECT_LE(after->availablePhysical + after->availableSwap + uint64_t(kPages) * uint64_t(page),
            before->availablePhysical + before->availableSwap);
  EXPECT_EQ(after->totalPhysical, before->totalPhysical);
}

}  // namespace
}  // namespace tulvo::tk

namespace tulvo::tk {
namespace {

TEST(MenuItem, ASubmenuHasAtMostOneDefaultItem) {
  MenuItem root("root");
  MenuItem& a = root.Add("a", "A");
  MenuItem& b = root.Add("b", "B");
  MenuItem& c = b.Add("c", "C");  // another submenu keeps its own default
  c.SetDefault(true);
  a.SetDefault(true);
  b.SetDefault(true);
  EXPECT_FALSE(a.Default());
  EXPECT_TRUE(b.Default());
  EXPECT_TRUE(c.Default());
  b.SetDefault(false);
  EXPECT_FALSE(b.Default());
}

TEST(ScrollBar, AScrollTellsTheCodeAndTheHandlerMayChangeThePosition) {
  ScrollBar bar("bar");
  std::vector<ScrollCode> seen;
  bar.OnScroll = [&seen](ScrollCode code, int& pos) {
    seen.push_back(code);
    if (pos > 50) pos = 50;
  };
  bar.Scroll(ScrollCode::LineDown, 10);
  bar.Scroll(ScrollCode::Track, 90);
  EXPECT_EQ(bar.Position(), 50);
  EXPECT_EQ(seen, (std::vector<ScrollCode>{ScrollCode::LineDown, ScrollCode::Track}));
}

TEST(Form, MouseAndKeyEventsReachTheirHandlers) {
  Form f("f");
  std::vector<std::string> got;
  f.OnMouseDown = [&](MouseButton b, ShiftState s, int x, int y) {
    got.push_back("down " + std::to_string(int(b)) + (s.ShiftAlone() ? " shift" : "") + " " + std::to_string(x) + "," +
                  std::to_string(y));
  };
  f.OnMouseMove = [&](ShiftState s, int x, int) { got.push_back(std::string("move ") + (s.left ? "left " : "") + std::to_string(x)); };
  f.OnMouseUp = [&](MouseButton, ShiftState s, int, int) { got.push_back(s.AltAlone() ? "up alt" : "up"); };
  f.OnKeyPress = [&](char& k) { got.push_back(std::string("key ") + k); };
  ShiftState shift;
  shift.shift = true;
  f.MouseDown(MouseButton::Right, shift, 3, 4);
  ShiftState left;
  left.left = true;
  f.MouseMove(left, 7, 8);
  ShiftState alt;
  alt.alt = true;
  alt.ctrl = true;
  f.MouseUp(MouseButton::Left, alt, 0, 0);
  char k = 's';
  f.KeyPress(k);
  EXPECT_EQ(got, (std::vector<std::string>{"down 1 shift 3,4", "move left 7", "up", "key s"}));
}

}  // namespace
}  // namespace tulvo::tk

namespace tulvo::tk {
namespace {

// Records what a backend is told.
struct NoticeLog : Peer {
  std::vector<std::pair<Prop, int>> seen;
  void Changed(Component&, Prop what, int index) override { seen.emplace_back(what, index); }
};

TEST(Memo, LinesAddedOneByOneReadBackInOrderWithTheSameNotices) {
  Memo m("Memo1");
  NoticeLog log;
  m.SetPeer(&log);
  EXPECT_EQ(m.LastLine(), "");
  m.SetLines({"a", "bb"});
  m.AddLine("ccc");
  m.AddLine("");
  m.AddLine("a line longer than a short string keeps");
  EXPECT_EQ(m.LineCount(), 5);
  EXPECT_EQ(m.LastLine(), "a line longer than a short string keeps");
  // The last line is replaced in place; a line before it, once all lines are strings.
  m.SetLine(4, "e");
  EXPECT_EQ(m.LastLine(), "e");
  m.AddLine("f");
  m.SetLine(2, "C");
  EXPECT_EQ(m.Lines(), (std::vector<std::string>{"a", "bb", "C", "", "e", "f"}));
  m.AddLine("g");
  EXPECT_EQ(m.LastLine(), "g");
  EXPECT_EQ(m.Lines().back(), "g");
  EXPECT_EQ(m.LineCount(), 7);
  const std::vector<std::pair<Prop, int>> expected{
      {Prop::Items, -1},       {Prop::ItemAdded, 2},   {Prop::ItemAdded, 3}, {Prop::ItemAdded, 4},
      {Prop::ItemChanged, 4},  {Prop::ItemAdded, 5},   {Prop::ItemChanged, 2}, {Prop::ItemAdded, 6}};
  EXPECT_EQ(log.seen, expected);
  // A block made beforehand: its lines follow, with a notice for each.
  Memo::Block block;
  for (const char* line : {"p", "", "qq"}) {
    block.text += line;
    block.ends.push_back(uint32_t(block.text.size()));
  }
  m.AddLines(std::move(block));
  m.AddLine("r");
  EXPECT_EQ(m.LineCount(), 11);
  m.SetLine(10, "R");
  EXPECT_EQ(m.Lines(), (std::vector<std::string>{"a", "bb", "C", "", "e", "f", "g", "p", "", "qq", "R"}));
  const std::vector<std::pair<Prop, int>> later{
      {Prop::ItemAdded, 7}, {Prop::ItemAdded, 8}, {Prop::ItemAdded, 9}, {Prop::ItemAdded, 10}, {Prop::ItemChanged, 10}};
  const std::vector<std::pair<Prop, int>> seenLater(log.seen.begin() + 8, log.seen.end());
  EXPECT_EQ(seenLater, later);
  // Clearing drops the lines not yet made strings too.
  m.AddLine("h");
  m.Clear();
  EXPECT_EQ(m.LineCount(), 0);
  EXPECT_TRUE(m.Lines().empty());
  m.AddLine("i");
  m.TakeUserText({"x", "y"});
  EXPECT_EQ(m.Lines(), (std::vector<std::string>{"x", "y"}));
  m.SetPeer(nullptr);
}


// A control told to show what it shows already tells its backend nothing (the reused runs compare only
// the components whose backend was told of a change); any other value is held and told once.
// One setter of a component: set to what the component holds at first, to another value, and whether
// the component holds that other value.
template <class C>
struct SetterCase {
  const char* what;
  Prop prop;
  std::function<void(C&)> same, other;
  std::function<bool(const C&)> holdsOther;
};

// The setter told nothing for the value held, one notice for the other value, and nothing for that
// value set again.
template <class C>
void ExpectToldOnlyOfChanges(C& c, const SetterCase<C>& k) {
  SCOPED_TRACE(k.what);
  NoticeLog log;
  c.SetPeer(&log);
  k.same(c);
  EXPECT_TRUE(log.seen.empty());
  EXPECT_FALSE(k.holdsOther(c));
  k.other(c);
  EXPECT_TRUE(k.holdsOther(c));
  const std::vector<std::pair<Prop, int>> once{{k.prop, -1}};
  EXPECT_EQ(log.seen, once);
  k.other(c);
  EXPECT_EQ(log.seen, once);
  c.SetPeer(nullptr);
}

TEST(Control, TheSameValueSetAgainIsNotToldAndAnotherIsToldOnce) {
  using Case = SetterCase<Panel>;
  FontSpec bold;
  bold.bold = true;
  const Case cases[] = {
      {"bounds", Prop::Geometry, [](Panel& c) { c.SetBounds(0, 0, 100, 25); },
       [](Panel& c) { c.SetBounds(0, 0, 100, 26); }, [](const Panel& c) { return c.Height() == 26; }},
      {"width", Prop::Geometry, [](Panel& c) { c.SetWidth(100); }, [](Panel& c) { c.SetWidth(7); },
       [](const Panel& c) { return c.Width() == 7; }},
      {"left", Prop::Geometry, [](Panel& c) { c.SetLeft(0); }, [](Panel& c) { c.SetLeft(-3); },
       [](const Panel& c) { return c.Left() == -3; }},
      {"visible", Prop::Visible, [](Panel& c) { c.SetVisible(true); }, [](Panel& c) { c.SetVisible(false); },
       [](const Panel& c) { return !c.Visible(); }},
      {"enabled", Prop::Enabled, [](Panel& c) { c.SetEnabled(true); }, [](Panel& c) { c.SetEnabled(false); },
       [](const Panel& c) { return !c.Enabled(); }},
      {"hint", Prop::Hint, [](Panel& c) { c.SetHint(""); }, [](Panel& c) { c.SetHint("h"); },
       [](const Panel& c) { return c.Hint() == "h"; }},
      {"font", Prop::Font, [](Panel& c) { c.SetFont(FontSpec()); }, [bold](Panel& c) { c.SetFont(bold); },
       [](const Panel& c) { return c.Font().bold; }},
      {"colour", Prop::Color, [](Panel& c) { c.SetColor(0xFFFFFF); }, [](Panel& c) { c.SetColor(0xFFFFFE); },
       [](const Panel& c) { return c.Color() == 0xFFFFFE; }},
      {"caption", Prop::Caption, [](Panel& c) { c.SetCaption(""); }, [](Panel& c) { c.SetCaption("c"); },
       [](const Panel& c) { return c.Caption() == "c"; }},
  };
  for (const Case& k : cases) {
    Panel c("Panel1");
    ExpectToldOnlyOfChanges(c, k);
  }
}

// The same for menu items; a radio item checked again leaves its group as it is and tells nothing, and
// one that becomes checked tells its own change and the sibling's that lost its mark.
TEST(MenuItem, TheSameValueSetAgainIsNotToldAndAnotherIsToldOnce) {
  using Case = SetterCase<MenuItem>;
  const Case cases[] = {
      {"caption", Prop::Caption, [](MenuItem& m) { m.SetCaption("A"); }, [](MenuItem& m) { m.SetCaption("B"); },
       [](const MenuItem& m) { return m.Caption() == "B"; }},
      {"hint", Prop::Hint, [](MenuItem& m) { m.SetHint(""); }, [](MenuItem& m) { m.SetHint("h"); },
       [](const MenuItem& m) { return m.Hint() == "h"; }},
      {"visible", Prop::Visible, [](MenuItem& m) { m.SetVisible(true); }, [](MenuItem& m) { m.SetVisible(false); },
       [](const MenuItem& m) { return !m.Visible(); }},
      {"enabled", Prop::Enabled, [](MenuItem& m) { m.SetEnabled(true); }, [](MenuItem& m) { m.SetEnabled(false); },
       [](const MenuItem& m) { return !m.Enabled(); }},
      {"checked", Prop::Checked, [](MenuItem& m) { m.SetChecked(false); }, [](MenuItem& m) { m.SetChecked(true); },
       [](const MenuItem& m) { return m.Checked(); }},
  };
  for (const Case& k : cases) {
    MenuItem root("root");
    ExpectToldOnlyOfChanges(root.Add("a", "A"), k);
  }

  MenuItem root("root");
  MenuItem& a = root.Add("a", "A");
  MenuItem& b = root.Add("b", "B");
  a.RadioItem = b.RadioItem = true;
  a.SetChecked(true);
  NoticeLog logA, logB;
  a.SetPeer(&logA);
  b.SetPeer(&logB);
  a.SetChecked(true);
  EXPECT_TRUE(a.Checked());
  EXPECT_FALSE(b.Checked());
  EXPECT_TRUE(logA.seen.empty());
  EXPECT_TRUE(logB.seen.empty());
  b.SetChecked(true);
  EXPECT_FALSE(a.Checked());
  EXPECT_TRUE(b.Checked());
  const std::vector<std::pair<Prop, int>> once{{Prop::Checked, -1}};
  EXPECT_EQ(logA.seen, once);
  EXPECT_EQ(logB.seen, once);
  a.SetPeer(nullptr);
  b.SetPeer(nullptr);
}


// A field set to the text it shows: without a change handler nothing happens and nothing is told; with
// one, the handler runs as for any text. Another text is held and told in both.
TEST(Edit, TheSameTextIsLeftAsItIsOnlyWhereNoHandlerListens) {
  for (const bool handled : {false, true}) {
    SCOPED_TRACE(handled);
    Edit e("Edit1");
    e.SetText("5");
    int changes = 0;
    if (handled) e.OnChange = [&] { ++changes; };
    NoticeLog log;
    e.SetPeer(&log);
    e.SetTextIfChanged("5");
    EXPECT_EQ(e.Text(), "5");
    EXPECT_EQ(log.seen.size(), handled ? 1u : 0u);
    EXPECT_EQ(changes, handled ? 1 : 0);
    e.SetTextIfChanged("6");
    EXPECT_EQ(e.Text(), "6");
    EXPECT_EQ(log.seen.size(), handled ? 2u : 1u);
    EXPECT_EQ(changes, handled ? 2 : 0);
    EXPECT_EQ(log.seen.back(), std::make_pair(Prop::Text, -1));
    e.SetPeer(nullptr);
  }
}

}  // namespace
}  // namespace tulvo::tk
