/*
 * Checks the report window itself: saving, clearing, its settings, its keys and the text that
 * other windows add to it. Most tests work through the menu items and then compare the memo with
 * the files on disk. CreateReportFile sets the name of the report file and empties it, so tests
 * that look at that file call it before they save. The memo and the file are separate copies, and
 * clearing the one leaves the other alone.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/report.h"
#include "model/reportwindow.h"

namespace tulvo {
namespace {

using testing::ReadFile;
using testing::TestRun;
using testing::WriteFile;
using tk::Answer;

// The UTF-8 byte order mark. A saved file starts with it once, and each memo line follows with CR
// LF.
const std::string kBom = "\xEF\xBB\xBF";

TEST(ReportWindow, SavingAnEmptyReportGivesOnlyTheByteOrderMark) {
  TestRun t;
  CreateReportFile(t.p);
  EXPECT_EQ(t.p.ReportFileName, t.dir / "rep1.rep");
  // Creating the file leaves it with no bytes at all; the mark arrives with the first save.
  EXPECT_EQ(ReadFile(t.p.ReportFileName), "");
  t.p.Form4->Save1.Click();
  EXPECT_EQ(ReadFile(t.p.ReportFileName), kBom);
}

TEST(ReportWindow, CreateReportFileEmptiesAnEarlierOne) {
  TestRun t;
  WriteFile(t.dir / "rep1.rep", "old run");
  CreateReportFile(t.p);
  EXPECT_EQ(ReadFile(t.dir / "rep1.rep"), "");
}

TEST(ReportWindow, EmptyReportClearsTheWindowAndLogsButKeepsTheFile) {
  TestRun t;
  CreateReportFile(t.p);
  t.p.Form4->Memo1.AddLine("kept on disk");
  t.p.Form4->Save1.Click();
  t.p.Form4->ClearReport1.Click();
  EXPECT_EQ(t.p.Form4->Memo1.LineCount(), 0);
  EXPECT_EQ(t.Log(), "EMPTYREPORT\r\n");
  // Clearing empties the memo and is logged, but the file keeps the last saved text.
  EXPECT_EQ(ReadFile(t.p.ReportFileName), kBom + "kept on disk\r\n");
  t.p.Form4->Memo1.AddLine("new");
  t.p.Form4->Save1.Click();
  // A save rewrites the whole file, so the earlier line is gone and the mark does not appear
  // twice.
  EXPECT_EQ(ReadFile(t.p.ReportFileName), kBom + "new\r\n");
}

TEST(ReportWindow, SaveAsAddsTheExtensionAndLeavesTheReportFile) {
  TestRun t;
  CreateReportFile(t.p);
  t.p.Form4->Memo1.AddLine("r");
  t.dialogs.Expect(Answer::File("mine"));
  t.p.Form4->SaveAs1.Click();
  EXPECT_EQ(ReadFile(t.dir / "mine.rep"), kBom + "r\r\n");
  // The report file is still empty: saving under another name does not write to it.
  EXPECT_EQ(ReadFile(t.p.ReportFileName), "");
  EXPECT_EQ(t.dialogs.shown[0].kind, "SaveFile");
}

TEST(ReportWindow, SettingsKeysApplyInFileOrder) {
  TestRun t;
  // The lines are read in order. A negative position is valid, and the key that belongs to no
  // window here must not keep the line after it from being applied.
  WriteFile(t.dir / "tulvo.ini",
            "Form4.Left -8\r\nForm4.Top 30\r\nForm4.Height 500\r\nForm4.Width abc\r\nOther.Key 5\r\n"
            "Form4.ClientWidth 300\r\n");
  t.p.Form4->FormCreate();
  EXPECT_EQ(t.p.Form4->Left(), -8);
  EXPECT_EQ(t.p.Form4->Top(), 30);
  EXPECT_EQ(t.p.Form4->ClientWidth(), 300);  // applied after the width of 0 that "abc" gave
  EXPECT_EQ(t.p.Form4->Height(), 500);
}

TEST(ReportWindow, DesignGeometryWithoutSettingsFile) {
  TestRun t;
  t.p.Form4->FormCreate();
  EXPECT_EQ(t.p.Form4->Left(), 482);
  EXPECT_EQ(t.p.Form4->Top(), 124);
  EXPECT_EQ(t.p.Form4->ClientWidth(), 529);
  EXPECT_EQ(t.p.Form4->ClientHeight(), 179);
}

TEST(ReportWindow, ActivationAppliesReportFontAndColour) {
  TestRun t;
  // The settings change first, because the window picks up its font when it is activated.
  t.p.state.FontSize = 14;
  t.p.state.FontMonospacedName = "Mono";
  t.p.Form4->Activate();
  EXPECT_EQ(t.p.Form4->Memo1.Font().size, 14);
  EXPECT_EQ(t.p.Form4->Memo1.Font().name, "Mono");
  EXPECT_EQ(t.p.Form4->Memo1.Color(), 14612478);
}

TEST(ReportWindow, HashKeyReleasesTheWindowsOfAnOpenBlock) {
  TestRun t;
  BeginReport(t.p, "runs on");
  char c = '#';
  t.p.Form4->Memo1.OnKeyPress(c);
  // The key is not swallowed: the character passes on unchanged after the windows are released.
  EXPECT_EQ(c, '#');
  EXPECT_TRUE(t.p.Form1->Enabled());
  EXPECT_TRUE(t.p.Form4->File1.Visible());
  char other = 'a';
  // The first key released the windows, so a new block is needed to disable them before trying an
  // ordinary key.
  BeginReport(t.p, "again");
  t.p.Form4->Memo1.OnKeyPress(other);
  EXPECT_FALSE(t.p.Form1->Enabled());
}

TEST(ReportWindow, StopAndExitEndsOnlyOnYes) {
  TestRun t;
  t.dialogs.Expect({Answer::No});
  t.p.Form4->StopandExitTulvo1.Click();
  // -1 means that the program was not asked to end. After a Yes the value is the exit code, 0.
  EXPECT_EQ(t.terminated, -1);
  t.dialogs.Expect({Answer::Yes});
  t.p.Form4->StopandExitTulvo1.Click();
  EXPECT_EQ(t.terminated, 0);
  EXPECT_EQ(t.dialogs.shown[1].text, "Stop execution and exit Tulvo immediately?");
}

TEST(ReportWindow, AnotherWindowAppendsThroughTheTransferFileEachTime) {
  TestRun t;
  CreateReportFile(t.p);
  tk::Form view("Form2", "Network view");
  AppendLinesToReport(t.p, view, {"l1", "l2"}, "");
  AppendLinesToReport(t.p, view, {"m1"}, "");
  // The transfer file is rewritten on each call, so it holds the second text alone, while the memo
  // collects both.
  EXPECT_EQ(ReadFile(t.dir / "x.tmp"), kBom + "m1\r\n");
  // Each call adds the four header lines with the window's caption, then its lines, then an empty
  // line, which gives seven lines for the first call and six for the second.
  std::vector<std::string> expected{"", std::string(78, '-'), "Network view", std::string(78, '-'), "l1", "l2", "",
                                    "", std::string(78, '-'), "Network view", std::string(78, '-'), "m1", ""};
  EXPECT_EQ(t.p.Form4->Memo1.Lines(), expected);
  std::string file = kBom;
  for (auto& l : expected) file += l + "\r\n";
  // The report file holds the whole window although this test does not turn AutoReport on.
  EXPECT_EQ(ReadFile(t.p.ReportFileName), file);
  EXPECT_TRUE(t.p.Form4->Visible());
}

TEST(ReportWindow, TreeViewIsAppendedWithOneTabPerLevel) {
  TestRun t;
  CreateReportFile(t.p);
  tk::Form w("Form7", "Hierarchy");
  tk::TreeView tree("TreeView1");
  tk::TreeNode& a = tree.Root().Add("root");
  a.Add("child").Add("leaf");
  a.Add("second");
  AppendTreeViewToReport(t.p, w, tree, t.dir / "tree.txt");
  // The tree is written depth first: a node's children come before its next sibling, so "leaf"
  // with two tabs precedes "second" with one.
  EXPECT_EQ(ReadFile(t.dir / "tree.txt"), kBom + "root\r\n\tchild\r\n\t\tleaf\r\n\tsecond\r\n");
}

TEST(ReportWindow, UnwritableSaveKeepsTheWindowAndWarns) {
  TestRun t;
  // The directory does not exist, so the file cannot be opened for writing.
  t.p.ReportFileName = t.dir / "no-such-dir/rep1.rep";
  t.p.Form4->Memo1.AddLine("x");
  t.p.Form4->Save1.Click();
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].text, "It is not possible to write to file " + t.p.ReportFileName);
  EXPECT_EQ(t.p.Form4->Memo1.LineCount(), 1);
}

}  // namespace
}  // namespace tulvo
