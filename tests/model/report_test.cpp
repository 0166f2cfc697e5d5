/*
 * Checks the life of a report block. BeginReport writes a header and a working line to the memo of
 * Form4 and disables the other windows, ReportLine adds text, and EndReport writes the time and
 * enables the windows again. The tests compare the memo, the command log and the report file,
 * which can differ when a block is silenced or automatic saving is off. Elapsed times are exact
 * because the tests move the clock by hand.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/report.h"
#include "model/reportwindow.h"

namespace tulvo {
namespace {

using testing::ReadFile;
using testing::TestRun;

// Parentheses are needed here: with braces this would be a string of two characters instead of 78
// dashes.
const std::string kRule(78, '-');

std::vector<std::string> Lines(TestRun& t) { return t.p.Form4->Memo1.Lines(); }

TEST(ReportBlock, EmptyBlockShowsHeaderAndTimeWhereWorkingStood) {
  TestRun t;
  BeginReport(t.p, "Reading Network   ---    a.net");
  EXPECT_EQ(Lines(t), (std::vector<std::string>{"", kRule, "Reading Network   ---    a.net", kRule, " Working..."}));
  EndReport(t.p);
  // No line followed the working line, so it is still the last one and the time takes its place;
  // the count stays at five.
  EXPECT_EQ(Lines(t), (std::vector<std::string>{"", kRule, "Reading Network   ---    a.net", kRule,
                                                " Time spent:  0:00:00"}));
  EXPECT_EQ(t.Log(), "Msg Reading Network   ---    a.net\r\n");
  EXPECT_TRUE(t.p.Form4->Visible());
}

TEST(ReportBlock, TimeLineFollowsTheReportLines) {
  TestRun t;
  BeginReport(t.p, "T");
  ReportLine(t.p, "one");
  ReportLine(t.p, "");
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds. Report lines now follow the working line, so
  // it stays and the time is added at the end.
  t.clock.AdvanceSeconds(3725);
  EndReport(t.p);
  EXPECT_EQ(Lines(t), (std::vector<std::string>{"", kRule, "T", kRule, " Working...", "one", "",
                                                " Time spent:  1:02:05"}));
}

TEST(ReportBlock, LastLineWorkingIsReplacedEvenWhenWrittenByTheCommand) {
  TestRun t;
  BeginReport(t.p, "T");
  ReportLine(t.p, "x");
  ReportLine(t.p, " Working...");
  EndReport(t.p);
  EXPECT_EQ(Lines(t).back(), " Time spent:  0:00:00");
  EXPECT_EQ(Lines(t)[5], "x");
  // Four header lines, the block's own working line at index 4, "x" at index 5 and the time. The
  // check looks at the text of the last line, not at who wrote it.
  EXPECT_EQ(Lines(t).size(), 7u);
}

TEST(ReportBlock, ElapsedTimeIsATimeOfDay) {
  struct Case { double seconds; const char* text; };
  for (Case c : {Case{0, "0:00:00"}, Case{59.4, "0:00:59"}, Case{3600 * 10 + 61, "10:01:01"},
                 Case{25 * 3600, "1:00:00"}}) {
    // FormatElapsed takes days, hence the division by 86400. Parts of a second are dropped, so
    // 59.4 shows as 59, and whole days vanish: 25 hours show as 1:00:00.
    EXPECT_EQ(FormatElapsed(c.seconds / 86400.0), c.text) << c.seconds;
  }
}

// A report block disables the main window first, then the other windows in a fixed order; a run without
// the main window and the drawing window (a bare run) lists the others alone, each once.
TEST(ReportBlock, TheBlockedWindowsAreTheMainWindowThenTheOthersInTheirOrder) {
  auto names = [](const Program& p) {
    std::vector<std::string> out;
    for (const tk::Form* f : p.BlockedWindows()) out.push_back(f->Name());
    return out;
  };
  const std::vector<std::string> others = {"Form2",  "Form3",  "Form5",  "Form6",  "Form7",
                                           "Form9",  "Form10", "Form12", "Form1m", "Form2m"};
  // Form4, Form11 and Form13 are in neither list, since they stay usable while a block is open.
  const std::vector<std::string> all = {"Form1", "Form2",  "Form3",  "Form5",  "Form6",  "Form7",
                                        "Form8", "Form9",  "Form10", "Form12", "Form1m", "Form2m"};
  TestRun t;
  EXPECT_EQ(names(t.p), all);
  tk::ScriptedDialogs dialogs;
  tk::FakeClock clock;
  tk::NoEvents events;
  Program bare(dialogs, clock, events);
  EXPECT_EQ(names(bare), others);
}

TEST(ReportBlock, WindowsAreDisabledWhileOpenAndStopItemShows) {
  TestRun t;
  BeginReport(t.p, "A");
  for (tk::Form* f : t.p.BlockedWindows()) EXPECT_FALSE(f->Enabled()) << f->Name();
  EXPECT_TRUE(t.p.Form4->Enabled());
  EXPECT_TRUE(t.p.Form11->Enabled());
  EXPECT_TRUE(t.p.Form13->Enabled());
  // While a block is open the stop item takes the place of the File menu.
  EXPECT_TRUE(t.p.Form4->StopandExitTulvo1.Visible());
  EXPECT_FALSE(t.p.Form4->File1.Visible());
  // A second block is opened without closing the first. Blocks are not counted, so the single
  // EndReport enables all the windows again.
  BeginReport(t.p, "B");
  EndReport(t.p);
  for (tk::Form* f : t.p.BlockedWindows()) EXPECT_TRUE(f->Enabled()) << f->Name();
  EXPECT_FALSE(t.p.Form4->StopandExitTulvo1.Visible());
  EXPECT_TRUE(t.p.Form4->File1.Visible());
  // Two headers, and the first " Working..." stays since only the last line is replaced.
  int headers = 0;
  for (auto& l : Lines(t)) headers += (l == "A" || l == "B");
  EXPECT_EQ(headers, 2);
  EXPECT_EQ(t.Log(), "Msg A\r\nMsg B\r\n");
}

// Whatever state the windows were left in (by hand, by an earlier block), opening a block disables
// each of them and closing it enables each again; every window whose state changes tells its backend
// once, and one that holds the state already tells nothing (a read in a macro opens no block and
// enables windows that are enabled).
TEST(ReportBlock, EachWindowTellsItsBackendOfARealChangeOnly) {
  // Counts changes of the enabled state and ignores other properties, such as visibility, that a
  // block may also change.
  struct Counting : tk::Peer {
    int enabled = 0;
    void Changed(tk::Component&, tk::Prop what, int) override { enabled += what == tk::Prop::Enabled; }
  };
  struct Case {
    const char* what;
    std::vector<bool> before;  // the windows' states in BlockedWindows order; empty: all enabled
    bool begin;                // BeginReport, else EndReport alone
  };
  const Case cases[] = {
      {"a block opened on enabled windows", {}, true},
      {"a block closed on enabled windows", {}, false},
      {"a block opened with two windows disabled already",
       {true, false, true, true, true, true, true, false, true, true, true, true}, true},
      {"a block closed with two windows disabled",
       {true, false, true, true, true, true, true, false, true, true, true, true}, false},
      {"a block closed with the main window alone disabled",
       {false, true, true, true, true, true, true, true, true, true, true, true}, false},
  };
  for (const Case& c : cases) {
    TestRun t;
    std::vector<tk::Form*> forms = t.p.BlockedWindows();
    ASSERT_EQ(forms.size(), 12u);
    std::vector<bool> before = c.before.empty() ? std::vector<bool>(forms.size(), true) : c.before;
    // The windows keep pointers to these elements, so the vector gets its full size here and must
    // not grow afterwards.
    std::vector<Counting> peers(forms.size());
    for (size_t i = 0; i < forms.size(); ++i) {
      // The starting state is set before the counter is attached; otherwise this change would be
      // counted too.
      forms[i]->SetEnabled(before[i]);
      ASSERT_EQ(forms[i]->GetPeer(), nullptr) << c.what;
      forms[i]->SetPeer(&peers[i]);
    }
    if (c.begin) BeginReport(t.p, "B");
    else EndReport(t.p);
    const bool after = !c.begin;
    for (size_t i = 0; i < forms.size(); ++i) {
      EXPECT_EQ(forms[i]->Enabled(), after) << c.what << ", " << forms[i]->Name();
      // With windows 2 and 8 disabled beforehand, opening a block changes the other ten and
      // closing one changes just these two. A window already in the wanted state must count 0.
      EXPECT_EQ(peers[i].enabled, before[i] != after ? 1 : 0) << c.what << ", " << forms[i]->Name();
      // The counters are destroyed before the TestRun, so the windows must let go of them first.
      forms[i]->SetPeer(nullptr);
    }
  }
}

TEST(ReportBlock, SilencedBlockWritesNothingButResetsTimes) {
  TestRun t;
  t.p.state.AutoReport = true;
  CreateReportFile(t.p);
  // This setting silences the block. Automatic saving is on as well, to show that silence wins and
  // the file stays empty.
  t.p.Form9->Button4.Tag = 1;
  t.clock.now = 46000.25;
  BeginReport(t.p, "quiet");
  ReportLine(t.p, "line");
  EndReport(t.p);
  EXPECT_TRUE(Lines(t).empty());
  EXPECT_FALSE(t.p.Form4->Visible());
  EXPECT_EQ(t.Log(), "");
  EXPECT_EQ(ReadFile(t.p.ReportFileName), "");
  EXPECT_TRUE(t.p.Form1->Enabled());
  // Both times are still set to the current clock, so later time measurements do not count from an
  // earlier command.
  EXPECT_DOUBLE_EQ(t.p.CommandStartTime, 46000.25);
  EXPECT_DOUBLE_EQ(t.p.LastProgressTime, 46000.25);
}

TEST(ReportBlock, InfoBlockHasNoWorkingAndNoTimeLine) {
  TestRun t;
  BeginInfoReport(t.p, "Info");
  ReportLine(t.p, "a");
  EndInfoReport(t.p);
  // An info block has no working line, so closing it has nothing to replace and the memo ends with
  // the last report line.
  EXPECT_EQ(Lines(t), (std::vector<std::string>{"", kRule, "Info", kRule, "a"}));
  EXPECT_TRUE(t.p.Form1->Enabled());
}

TEST(ReportBlock, AutoReportSavesTheWholeWindowAfterEveryBlock) {
  TestRun t;
  CreateReportFile(t.p);
  BeginReport(t.p, "first");
  EndReport(t.p);
  EXPECT_EQ(ReadFile(t.p.ReportFileName), "") << "without Auto Report the file is not written";
  t.p.state.AutoReport = true;
  BeginReport(t.p, "second");
  ReportLine(t.p, "x");
  EndReport(t.p);
  std::string expected = "\xEF\xBB\xBF";
  // The file is the byte order mark followed by all the lines of the window, so the first block,
  // which was not saved when it closed, is now in it.
  for (auto& l : Lines(t)) expected += l + "\r\n";
  EXPECT_EQ(ReadFile(t.p.ReportFileName), expected);
  EXPECT_NE(expected.find("first"), std::string::npos);
}

TEST(ReportBlock, FailWithMessageWarnsAndReleasesWithoutTimeLine) {
  TestRun t;
  BeginInfoReport(t.p, "Reading");
  bool ok = true;
  FailWithMessage(t.p, "Cannot open file x.clu", ok);
  EXPECT_FALSE(ok);
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].kind, "Warning");
  EXPECT_EQ(t.dialogs.shown[0].text, "Cannot open file x.clu");
  EXPECT_TRUE(t.p.Form1->Enabled());
  // The message goes to the warning box alone. The memo still ends with the header, without the
  // message or a time.
  EXPECT_EQ(Lines(t).back(), kRule);
}

TEST(ReportBlock, ProgressLineAtMostEveryTenSeconds) {
  TestRun t;
  BeginReport(t.p, "long");
  double start = t.clock.now;
  t.clock.AdvanceSeconds(10);
  // Exactly ten seconds are not enough; the line appears once more than ten have passed.
  EXPECT_FALSE(ReportProgress(t.p, 12.5, start));
  t.clock.AdvanceSeconds(1);
  EXPECT_TRUE(ReportProgress(t.p, 12.5, start));
  EXPECT_EQ(Lines(t).back(), "  12.50% finished. Time spent: 0:00:11");
  t.clock.AdvanceSeconds(5);
  // The interval counts from the last line written, not from the start: 16 seconds have passed in
  // all, but only 5 since that line.
  EXPECT_FALSE(ReportProgress(t.p, 20, start));
}

}  // namespace
}  // namespace tulvo
