/*
 * Drives recording and playing of macros through the main window's menu items, with the dialogs
 * answered from a queue filled before each click. Recording redirects the session log into the
 * macro file, and ending it opens a fresh session log. Playing reads a chosen file, or tulvo.log
 * when the window is shown, and must reset the playing and drawing flags at its end. The checks
 * read back the files on disk as well as the flags, captions and boxes.
 */
#include <gtest/gtest.h>

#include "macro/player.h"
#include "macro_testing.h"
#include "mainwindow/unit1.h"
#include "model/objfile.h"
#include "model/reportwindow.h"

#include <algorithm>

namespace tulvo {
namespace {

using testing::kAbnormal;
using testing::Lines;
using testing::MacroRun;
using testing::ReadFile;
using testing::WriteFile;
using tk::Answer;
using testing::Strings;

// The header of a log opened with no objects in memory: each kind starts at 1 and there are no
// parameter lines. The empty string makes the blank line that ends a header, where LoggedLines
// starts to read.
const std::string kHeader =
    Lines({"NETBEGIN 1", "CLUBEGIN 1", "PERBEGIN 1", "CLSBEGIN 1", "HIEBEGIN 1", "VECBEGIN 1", ""});

TEST(MacroRecord, RecordingPointsTheLogAtTheMacroFileWithAHeader) {
  MacroRun r;
  r.AddNetwork(3);
  r.dialogs.Expect(Answer::File("macro1"));
  r.p.Form1->Record1.Click();
  const std::string file = r.dir / "macro1.mcr";
  EXPECT_EQ(r.p.state.LogFile, file);
  EXPECT_TRUE(r.p.state.MacroRecording);
  EXPECT_TRUE(r.p.Form1->Record1.Checked());
  // The caption shows the name as chosen, while the log file has got the extension .mcr.
  EXPECT_EQ(r.p.Form1->Record1.Caption(), "Recording to file: " + r.dir / "macro1");
  EXPECT_EQ(r.p.state.MacroDir, r.dir.path());
  // One network exists, so the next would be number 2, and the selected network 1 is recorded as a
  // parameter. Kinds without an object get no parameter line.
  EXPECT_EQ(ReadFile(file), Lines({"NETBEGIN 2", "CLUBEGIN 1", "PERBEGIN 1", "CLSBEGIN 1", "HIEBEGIN 1",
                                   "VECBEGIN 1", "NETPARAM 1", ""}));
  EXPECT_EQ(r.dialogs.shown.at(0).kind, "SaveFile");
  EXPECT_EQ(r.dialogs.shown.at(0).text, "Tulvo macro files (*.mcr)|*.mcr");
}

TEST(MacroRecord, ANameWithAnExtensionIsKept) {
  MacroRun r;
  r.dialogs.Expect(Answer::File("macro.x1"));
  r.p.Form1->Record1.Click();
  EXPECT_EQ(r.p.state.LogFile, r.dir / "macro.x1");
}

TEST(MacroRecord, StoppingAsksAndOpensAFreshSessionLog) {
  MacroRun r;
  r.dialogs.Expect(Answer::File("rec.mcr"));
  r.p.Form1->Record1.Click();
  // The first answer refuses, which must leave the recording running; only the second click,
  // answered with Yes, ends it.
  r.dialogs.Expect({Answer::No});
  r.p.Form1->Record1.Click();
  EXPECT_TRUE(r.p.state.MacroRecording);
  r.dialogs.Expect({Answer::Yes});
  r.p.Form1->Record1.Click();
  EXPECT_EQ(r.dialogs.shown.back().text, "Are you sure you want to stop recording?");
  EXPECT_FALSE(r.p.state.MacroRecording);
  EXPECT_FALSE(r.p.Form1->Record1.Checked());
  EXPECT_EQ(r.p.Form1->Record1.Caption(), "Record");
  // The constructor of MacroRun has already opened a session log, so the one opened here is the
  // second.
  EXPECT_EQ(r.p.state.LogFile, r.dir / "log2.log");
  EXPECT_EQ(ReadFile(r.dir / "log2.log"), kHeader);
}

TEST(MacroRecord, ACancelledDialogRecordsNothing) {
  MacroRun r;
  const std::string log = r.p.state.LogFile;
  r.dialogs.Expect({Answer::Cancel});
  r.p.Form1->Record1.Click();
  EXPECT_EQ(r.p.state.LogFile, log);
  EXPECT_FALSE(r.p.state.MacroRecording);
}

TEST(MacroRecord, AMacroFileThatCannotBeCreatedKeepsTheSessionLog) {
  MacroRun r;
  const std::string log = r.p.state.LogFile;
  r.dialogs.Expect(Answer::File(r.dir / "no/such/dir/m.mcr"));
  r.p.Form1->Record1.Click();
  // The log path must still be the old one after the failure, or later commands would be logged to
  // a file that does not exist.
  EXPECT_EQ(r.p.state.LogFile, log);
  EXPECT_FALSE(r.p.state.MacroRecording);
  EXPECT_EQ(r.Boxes().back(), "Warning: It is not possible to write to file " + r.dir / "no/such/dir/m.mcr");
}

TEST(MacroRecord, AddMessageGoesIntoTheMacroFile) {
  MacroRun r;
  r.dialogs.Expect(Answer::File("rec"));
  r.p.Form1->Record1.Click();
  r.dialogs.Expect(Answer::Typed("l'été"));
  r.p.Form1->Addmessage1.Click();
  // Characters outside plain ASCII and the apostrophe are stored as numeric entities: ' becomes
  // &#39; and é becomes &#233;.
  EXPECT_EQ(ReadFile(r.dir / "rec.mcr"), kHeader + Lines({"Msg l&#39;&#233;t&#233;"}));
}

// A partition read while a macro plays writes its title as a report line and no "Msg" line; otherwise
// it opens a report block, which logs one.
TEST(MacroPlay, PlayOffersRecordedValuesAndRepeatSessionDoesNot) {
  // The same file goes through both menu items, so the differences checked below come from the
  // item clicked.
  for (bool play : {true, false}) {
    MacroRun r;
    WriteFile(r.dir / "p.clu", Lines({"*Vertices 2", "1", "2"}));
    WriteFile(r.dir / "m.mcr", Lines({"C 1 RDC \"" + r.dir / "p.clu" + "\" (2)"}));
    r.dialogs.Expect(Answer::File("m.mcr"));
    (play ? r.p.Form1->Run1 : r.p.Form1->Repeat1).Click();
    EXPECT_FALSE(r.p.state.MacroPlaying);
    ASSERT_NE(r.p.Partitions.CurrentPartition, nullptr);
    std::vector<std::string> logged = r.LoggedLines();
    ASSERT_FALSE(logged.empty());
    // rfind with position 0 tests for a prefix. The first logged line must start with "Msg " for
    // Repeat and must not for Run.
    EXPECT_EQ(logged.front().rfind("Msg ", 0) == 0, !play) << play;
    const tk::ShownBox& box = r.dialogs.shown.at(0);
    EXPECT_EQ(box.text, play ? "Tulvo macro file (*.mcr)|*.mcr" : "Tulvo log files (*.log; *.mcr)|*.log;*.mcr");
    EXPECT_EQ(r.p.Form1->Clustering.Text(), r.p.Partitions.CurrentPartition->vsebina);
  }
}

TEST(MacroPlay, PlayingWhileRecordingEndsTheRecordingWithoutAsking) {
  for (bool play : {true, false}) {
    MacroRun r;
    r.dialogs.Expect(Answer::File("rec"));
    r.p.Form1->Record1.Click();
    WriteFile(r.dir / "m.mcr", Lines({"DRAWWINDOW OFF"}));
    r.dialogs.Expect(Answer::File("m.mcr"));
    (play ? r.p.Form1->Run1 : r.p.Form1->Repeat1).Click();
    EXPECT_FALSE(r.p.state.MacroRecording);
    EXPECT_EQ(r.p.Form1->Record1.Caption(), "Record");
    EXPECT_EQ(r.dialogs.shown.size(), 2u);  // the save dialog and the open dialog: no question
    // Only the header is in the recorded file: the recording ended before the first line was
    // played, so that line is logged in the new session log instead.
    EXPECT_EQ(ReadFile(r.dir / "rec.mcr"), kHeader);
    EXPECT_EQ(r.LoggedLines(), Strings({"DRAWWINDOW OFF"}));
    EXPECT_FALSE(r.p.state.DrawWindowOff);  // switched back on after the run
    EXPECT_EQ(r.p.state.MacroDir, r.dir.path());
  }
}

TEST(MacroPlay, ACancelledDialogPlaysNothing) {
  MacroRun r;
  r.dialogs.Expect({Answer::Cancel});
  r.p.Form1->Run1.Click();
  EXPECT_EQ(r.dialogs.shown.size(), 1u);
  EXPECT_FALSE(r.p.state.MacroPlaying);
}

TEST(MacroPlay, TheStartupLogIsPlayedWhenTheMainWindowIsShown) {
  MacroRun r;
  WriteFile(r.dir / "n.net", Lines({"*Vertices 2", "*Edges", "1 2 1"}));
  WriteFile(r.dir / "tulvo.log", Lines({"N 1 RDN \"" + r.dir / "n.net" + "\" (2)", "DRAWWINDOW OFF"}));
  // Showing the window is what starts tulvo.log in the run's directory; no dialog answer is queued
  // because none is asked for.
  r.p.Form1->FormShow();
  EXPECT_TRUE(StartupLogRanToEnd(r.p));
  ASSERT_NE(r.p.nets.CurrentNetwork, nullptr);
  EXPECT_EQ(r.p.Form1->Relations.Text(), r.p.nets.CurrentNetwork->vsebina);
  EXPECT_FALSE(r.p.state.DrawWindowOff);
  EXPECT_FALSE(r.p.state.MacroPlaying);
}

TEST(MacroPlay, AStartupLogThatStopsIsRemembered) {
  MacroRun r;
  WriteFile(r.dir / "tulvo.log", Lines({"N 1 NOSUCH"}));
  r.p.Form1->FormShow();
  EXPECT_FALSE(StartupLogRanToEnd(r.p));
  // The order counts: the line that failed is named first, then the warning that the run has
  // stopped.
  EXPECT_EQ(r.Boxes(), Strings({"Information: Unknown command: N 1 NOSUCH", kAbnormal}));
}

// With Auto Report on, the report file holds the whole report window at every end of a run, the lines
// that a command writes after its block closed included.
TEST(MacroPlay, EveryEndOfARunLeavesTheWholeReportInTheReportFile) {
  const std::string kLast = "Weights of arcs and weights of vertices normalized by: 1";
  // Three of the ends lie in the log itself: an EXIT line, its last line, or an unknown command.
  // For the other two the log plays through and the program is closed afterwards from a menu.
  enum End { kExitLine, kEndOfStartupLog, kStopOnError, kStopAndExit, kFileExit };
  for (End end : {kExitLine, kEndOfStartupLog, kStopOnError, kStopAndExit, kFileExit}) {
    MacroRun r;
    // The report file must exist and Auto Report must be on before FormShow, since the log is
    // played inside that call.
    CreateReportFile(r.p);
    r.p.state.AutoReport = true;
    WriteFile(r.dir / "p.net", Lines({"*Vertices 3", "*Arcs", "1 2 1", "2 3 1"}));
    std::string log = Lines({"N 1 RDN \"" + r.dir / "p.net" + "\" (3)", "V 1 CITSPC 1 0 1"});
    if (end == kExitLine) log += Lines({"EXIT"});
    if (end == kStopOnError) log += Lines({"N 1 NOSUCH"});
    WriteFile(r.dir / "tulvo.log", log);
    r.p.Form1->FormShow();
    if (end == kStopAndExit) {
      r.dialogs.Expect({Answer::Yes});
      r.p.Form4->StopandExitTulvo1Click();
    }
    if (end == kFileExit) {
      r.dialogs.Expect({Answer::Ok});
      r.p.Form1->Exit1.Click();
    }
    if (end == kExitLine || end == kStopAndExit) {
      EXPECT_EQ(r.terminated, 0) << end;
    }
    // The late line must be in the window exactly once. Without this check the comparison below
    // could pass with the line absent from both the window and the file.
    EXPECT_EQ(std::count(r.Report().begin(), r.Report().end(), kLast), 1) << end;
    std::vector<std::string> saved;
    ASSERT_TRUE(LoadLines(r.p.ReportFileName, saved)) << end;
    // Compares line by line, so a report that was cut short or saved twice fails.
    EXPECT_EQ(saved, r.Report()) << end;
  }
}

}  // namespace
}  // namespace tulvo
