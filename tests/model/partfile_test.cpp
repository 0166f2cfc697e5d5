/*
 * Checks reading, writing and viewing of partitions and permutations. Both are clu1 objects whose
 * values stand in p from index 1, kept in two lists with a current object each. ReadPartitionFile
 * and WritePartitionFile serve both kinds, and their last argument tells a file of its own from a
 * section of a project. For a file of its own the call opens, closes and logs; for a section it
 * works on the DataFile that the caller has opened and leaves it open. The view tests then show
 * the values in a window, with vertex labels where the current network fits.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "fixture.h"
#include "model/network.h"
#include "model/partfile.h"
#include "model/reportwindow.h"

namespace tulvo {
namespace {

using testing::ReadFile;
using testing::CommandLines;
using testing::Say;
using testing::TestRun;
using testing::WriteFile;

// Builds the expected p with the unused slot 0 in front: A({7, 8}) gives {0, 7, 8}.
std::vector<int> A(std::initializer_list<int> v) {
  std::vector<int> a{0};
  a.insert(a.end(), v);
  return a;
}

// Reads a file of its own into the list of the chosen kind and moves that kind's current object.
// The flag before the last must agree with the list passed.
bool ReadPart(TestRun& t, const std::string& name, bool partition = true) {
  PartitionLists& L = t.p.Partitions;
  return partition ? ReadPartitionFile(t.p, L.PartitionList, name, L.CurrentPartition, true, true)
                   : ReadPartitionFile(t.p, L.PermutationList, name, L.CurrentPermutation, false, true);
}

bool ReportHas(const TestRun& t, const std::string& line) {
  const auto& lines = t.p.Form4->Memo1.Lines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(PartitionFile, ReadsHeaderCommentsAndSeparatedValues) {
  TestRun t;
  // The text before the header is skipped, and the header may be in small letters with more text
  // after the number. Comma, minus sign and parentheses only separate, so 3-4 gives 3 and 4, and
  // -1 gives 1. Blank lines are passed over, and the 9 is a seventh value for six places and is
  // dropped.
  WriteFile(t.dir / "kin.clu",
            "%first comment\r\n%second\r\nskipped text\r\n*vertices 6 extra\r\n1 2,3-4\r\n   \r\n-1 (6)\r\n  \r\n9\r\n");
  ASSERT_TRUE(ReadPart(t, t.dir / "kin"));
  const clu1* c = t.p.Partitions.CurrentPartition;
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->p, A({1, 2, 3, 4, 1, 6}));
  // The title and the log take the name as the caller gave it, without the .clu that was added for
  // opening.
  EXPECT_EQ(c->vsebina, "1. " + (t.dir / "kin") + " (6)");
  EXPECT_TRUE(ReportHas(t, "  first comment"));
  EXPECT_TRUE(ReportHas(t, "  second"));
  EXPECT_EQ(CommandLines(t), (std::vector<std::string>{"C 1 RDC \"" + (t.dir / "kin") + "\" (6)"}));
}

TEST(PartitionFile, PermutationsAreReadFromCluAndSavedAsPer) {
  TestRun t;
  // There is no kin.per here: a name without an extension gets .clu on reading even for a
  // permutation, while writing adds .per.
  WriteFile(t.dir / "kin.clu", "*Vertices 3\n3\n1\n2\n");
  ASSERT_TRUE(ReadPart(t, t.dir / "kin", false));
  const clu1* perm = t.p.Partitions.CurrentPermutation;
  EXPECT_EQ(perm->p, A({3, 1, 2}));
  EXPECT_EQ(t.p.Partitions.PartitionList, nullptr);
  ASSERT_TRUE(WritePartitionFile(t.p, *perm, t.dir / "kin", false, true));
  EXPECT_EQ(ReadFile(t.dir / "kin.per"), "*Vertices 3\r\n3\r\n1\r\n2\r\n");
  // Reading logs the name as given, writing logs it with the extension added.
  EXPECT_EQ(CommandLines(t), (std::vector<std::string>{"P 1 RDP \"" + (t.dir / "kin") + "\" (3)",
                                                       "P 1 WP \"" + (t.dir / "kin.per") + "\" (3)"}));
}

TEST(PartitionFile, ExtensionRuleAndShortFiles) {
  TestRun t;
  // A full stop fourth from the end counts as an extension; missing values stay 0, surplus ones are
  // dropped.
  WriteFile(t.dir / "x.abc", "*Vertices 4\n7 8\n");
  ASSERT_TRUE(ReadPart(t, t.dir / "x.abc"));
  EXPECT_EQ(t.p.Partitions.CurrentPartition->p, A({7, 8, 0, 0}));
  WriteFile(t.dir / "y.clu", "*Vertices 2\n1 2 3 4\n5\n");
  ASSERT_TRUE(ReadPart(t, t.dir / "y.clu"));
  EXPECT_EQ(t.p.Partitions.CurrentPartition->p, A({1, 2}));
}

TEST(PartitionFile, HeaderlessFileIsReadAsValues) {
  TestRun t;
  // Without a header the number of values found gives the size, here 3.
  WriteFile(t.dir / "h.clu", "4\n5\n6\n");
  ASSERT_TRUE(ReadPart(t, t.dir / "h"));
  EXPECT_EQ(t.p.Partitions.CurrentPartition->p, A({4, 5, 6}));
  // A file that ends with its header holds the header's number of zeros.
  WriteFile(t.dir / "z.clu", "*Vertices 3\n");
  ASSERT_TRUE(ReadPart(t, t.dir / "z"));
  EXPECT_EQ(t.p.Partitions.CurrentPartition->p, A({0, 0, 0}));
}

TEST(PartitionFile, BadTokenLeavesNoObjectBehind) {
  TestRun t;
  PartitionLists& L = t.p.Partitions;
  WriteFile(t.dir / "good.clu", "*Vertices 1\n5\n");
  // A good partition is read first, so that a failed read has something to go back to: the list,
  // the current object and the next number must all be as they were.
  ASSERT_TRUE(ReadPart(t, t.dir / "good"));
  kazclu good = L.CurrentPartition;
  // A header with a blank after the asterisk is no header, so that line is a bad value too.
  for (std::string text : {"*Vertices 3\n1\n1 x\n", "* Vertices 3\n1\n2\n"}) {
    SCOPED_TRACE(text);
    WriteFile(t.dir / "bad.clu", text);
    // The dialogs of the round before are removed, so that the indexes 0 and 1 below mean this
    // round's warning and its details.
    t.dialogs.shown.clear();
    EXPECT_FALSE(ReadPart(t, t.dir / "bad"));
    ASSERT_GE(t.dialogs.shown.size(), 2u);
    EXPECT_EQ(t.dialogs.shown[0].kind, "Warning");
    EXPECT_EQ(t.dialogs.shown[0].text, "Error reading file!");
    EXPECT_EQ(t.dialogs.shown[1].kind, "Information");
    EXPECT_EQ(t.dialogs.shown[1].text.rfind("Error in line: ", 0), 0u);
    EXPECT_EQ(L.PartitionList, good);
    EXPECT_EQ(good->nasl, nullptr);
    EXPECT_EQ(L.CurrentPartition, good);
    // The good partition took number 1, so 2 is still free: a failed read uses up no number.
    EXPECT_EQ(L.NextPartitionNumber, 2);
    EXPECT_FALSE(t.p.DataFile.IsOpen());
  }
  EXPECT_EQ(t.dialogs.shown[1].text, "Error in line: * Vertices 3");
  // The one command line comes from the good read; failed reads log none.
  EXPECT_EQ(CommandLines(t).size(), 1u);
}

TEST(PartitionFile, MissingAndEmptyFiles) {
  TestRun t;
  EXPECT_FALSE(ReadPart(t, t.dir / "none"));
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].text, "Cannot open file " + (t.dir / "none.clu"));
  WriteFile(t.dir / "empty.clu", "");
  WriteFile(t.dir / "zero.clu", "*Vertices 0\n");
  EXPECT_FALSE(ReadPart(t, t.dir / "empty"));
  EXPECT_FALSE(ReadPart(t, t.dir / "zero"));
  // The single dialog is still that of the missing file. A file without values fails silently, and
  // so does one whose header says 0.
  EXPECT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.p.Partitions.PartitionList, nullptr);
  EXPECT_FALSE(t.p.DataFile.IsOpen());
}

TEST(PartitionFile, MacroRecordingLogsAQuestionMark) {
  TestRun t;
  // Recording has to be on before the read, as the log line is written during the call. Only the
  // name gives way to the question mark; the object's number and size are logged as usual.
  t.p.state.MacroRecording = true;
  WriteFile(t.dir / "m.clu", "*Vertices 1\n1\n");
  ASSERT_TRUE(ReadPart(t, t.dir / "m"));
  EXPECT_EQ(CommandLines(t), (std::vector<std::string>{"C 1 RDC \"?\" (1)"}));
}

TEST(PartitionFile, RoundTripPlainAndUnicode) {
  for (bool unicode : {false, true}) {
    TestRun t;
    t.p.Form9->SaveUnicode.SetChecked(unicode);
    PartitionLists& L = t.p.Partitions;
    kazclu c = NewPartition(t.p, L.PartitionList, L.CurrentPartition, 4, true);
    // The values take in a zero, which must not be lost as if it were missing, and one of nine
    // digits.
    c->p = A({0, 999999998, 12, 3});
    ASSERT_TRUE(WritePartitionFile(t.p, *c, t.dir / "r", true, true));
    std::string bytes = ReadFile(t.dir / "r.clu");
    EXPECT_EQ(bytes, std::string(unicode ? "\xEF\xBB\xBF" : "") + "*Vertices 4\r\n0\r\n999999998\r\n12\r\n3\r\n");
    ASSERT_TRUE(ReadPart(t, t.dir / "r.clu"));
    EXPECT_EQ(L.CurrentPartition->p, c->p);
    // Reading back adds a second partition instead of replacing the one that was written.
    EXPECT_EQ(L.CurrentPartition->oznaka_tabele, 2);
  }
}

TEST(PartitionFile, ProjectSectionsStopAtTheNextSection) {
  TestRun t;
  PartitionLists& L = t.p.Partitions;
  kazclu c = NewPartition(t.p, L.PartitionList, L.CurrentPartition, 2, true);
  c->p = A({2, 1});
  // The section line carries the bare name: the number in front and the size in parentheses are
  // taken off on writing and made anew on reading, so 1. kin's (2) comes back as 2. kin's (2).
  c->vsebina = "1. kin's (2)";
  std::string project = t.dir / "p.tuv";
  // The test plays the part of the project writer here: it creates the file and sets FileIsUtf8,
  // which decides whether the apostrophe is written as &#39;.
  ASSERT_TRUE(t.p.DataFile.Create(project, false));
  t.p.FileIsUtf8 = false;
  ASSERT_TRUE(WritePartitionFile(t.p, *c, project, true, false));
  t.p.DataFile.WriteLine("*Vector next");
  t.p.DataFile.Close();
  EXPECT_EQ(ReadFile(project), "*Partition kin&#39;s\r\n*Vertices 2\r\n2\r\n1\r\n*Vector next\r\n");

  ASSERT_TRUE(OpenObjectFileForReading(t.p, project));
  ASSERT_TRUE(ReadInputLine(t.p));  // the project reader takes the section line
  ASSERT_TRUE(ReadPartitionFile(t.p, L.PartitionList, "kin's", L.CurrentPartition, true, false));
  // The reader can tell the end of its section only by reading the next section line. It leaves
  // that line in InputLine, and the caller must go on from there instead of reading another one,
  // or the section would be lost.
  EXPECT_EQ(t.p.InputLine, "*Vector next");
  EXPECT_TRUE(t.p.DataFile.IsOpen());
  t.p.DataFile.Close();
  EXPECT_EQ(L.CurrentPartition->p, c->p);
  EXPECT_EQ(L.CurrentPartition->vsebina, "2. kin's (2)");
  // Neither writing nor reading a section is logged as a command.
  EXPECT_TRUE(CommandLines(t).empty());
}

TEST(PartitionFile, WriteFailureWritesNothing) {
  TestRun t;
  PartitionLists& L = t.p.Partitions;
  kazclu c = NewPartition(t.p, L.PartitionList, L.CurrentPartition, 1, true);
  EXPECT_FALSE(WritePartitionFile(t.p, *c, t.dir / "no/such/dir/a", true, true));
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].text, "It is not possible to write to file " + (t.dir / "no/such/dir/a.clu"));
  EXPECT_TRUE(CommandLines(t).empty());
}

TEST(PartitionFile, ReadWithDialogShowsTheTitleAndFollowsTheDirectory) {
  TestRun t;
  std::string sub = t.dir / "sub";
  std::filesystem::create_directory(sub);
  WriteFile(sub + "/a.per", "*Vertices 2\n2 1\n");
  tk::ComboBox selector("Permutation");
  tk::FileDialogSpec dialog;
  // A file name left from an earlier use must not be offered again: the value checked below is the
  // directory, the bar and nothing after it.
  dialog.fileName = "old";
  t.dialogs.Expect(tk::Answer::File(sub + "/a.per"));
  ASSERT_TRUE(ReadPermutationWithDialog(t.p, dialog, selector));
  EXPECT_EQ(t.dialogs.shown[0].text, "Tulvo permutations (*.per)|*.per");
  EXPECT_EQ(t.dialogs.shown[0].value, t.dir.path() + "|");
  EXPECT_EQ(selector.Items(), (std::vector<std::string>{"1. " + sub + "/a.per (2)"}));
  EXPECT_EQ(selector.Text(), "1. " + sub + "/a.per (2)");
  // The directory of the chosen file becomes the one for later dialogs.
  EXPECT_EQ(t.p.state.NetDir, sub);
  t.dialogs.Expect(Say(tk::Answer::Cancel));
  // Cancelling counts as a failed read; the dialog is still shown first, now with the filter for
  // partitions.
  EXPECT_FALSE(ReadPartitionWithDialog(t.p, dialog, selector));
  EXPECT_EQ(t.dialogs.shown.back().text, "Tulvo partitions (*.clu)|*.clu");
}

// The parts of a viewing window and the ObjectView that ties them together. Members are
// initialised in the order declared: memo and grid are made by window, and view takes all the
// others, so window must stay first and view last.
struct ViewWindow {
  tk::Form window{"Form3"};
  tk::Memo& memo = window.Make<tk::Memo>("Memo1");
  tk::StringGrid& grid = window.Make<tk::StringGrid>("StringGrid1");
  tk::MenuItem File1{"File1", "File"}, Redisplay1{"Redisplay1", "Redisplay"};
  ObjectView view{window, memo, File1, Redisplay1, grid};
};

TEST(PartitionView, LabelsOnlyForANetworkOfTheSameSize) {
  TestRun t;
  PartitionLists& L = t.p.Partitions;
  kazclu c = NewPartition(t.p, L.PartitionList, L.CurrentPartition, 2, true);
  c->p = A({7, 0});
  c->vsebina = "1. k (2)";
  ViewWindow w;
  // The menu starts hidden, so that the check below proves that viewing makes it visible.
  w.File1.SetVisible(false);
  // Three vertices against two values: the sizes differ, so the lines have no labels.
  NewCurrentNetwork(t.p.nets, 3, 0);
  ViewPartition(t.p, *c, w.view);
  EXPECT_EQ(w.window.Caption(), "Viewing Partition   ---    1. k (2)");
  EXPECT_TRUE(w.window.Visible());
  EXPECT_TRUE(w.File1.Visible());
  EXPECT_FALSE(w.Redisplay1.Visible());
  EXPECT_FALSE(w.grid.Visible());
  EXPECT_EQ(w.memo.Lines(), (std::vector<std::string>{"         1.          7", "         2.          0"}));
  NewCurrentNetwork(t.p.nets, 2, 0);
  ViewPartition(t.p, *c, w.view);
  // In a partition the label belongs to the position, not to the value: the 7 at position 1 stands
  // beside v1. The new lines replace those of the view before.
  EXPECT_EQ(w.memo.Lines(), (std::vector<std::string>{"         1.          7 - v1", "         2.          0 - v2"}));
  // A permutation shows the label of the vertex at each position; entries outside 1..n have none.
  c->p = A({2, 5});
  ViewPermutation(t.p, *c, w.view);
  EXPECT_EQ(w.window.Caption(), "Viewing Permutation ---    1. k (2)");
  EXPECT_EQ(w.memo.Lines(), (std::vector<std::string>{"         1.          2 - v2", "         2.          5"}));
}

TEST(PartitionView, DecliningToContinueStopsTheList) {
  TestRun t;
  t.p.state.AutoReport = true;
  PartitionLists& L = t.p.Partitions;
  kazclu c = NewPartition(t.p, L.PartitionList, L.CurrentPartition, 1500, true);
  ViewWindow w;
  // The count is taken before viewing, as the report may already have lines of its own.
  const int reported = t.p.Form4->Memo1.LineCount();
  // The question comes after 1000 lines. With 1500 values a No leaves exactly those 1000 in the
  // memo, and one Yes is enough for the other 500.
  t.dialogs.Expect(Say(tk::Answer::No));
  ViewPartition(t.p, *c, w.view);
  EXPECT_EQ(w.memo.LineCount(), 1000);
  EXPECT_EQ(t.dialogs.shown.back().text, "Still want to continue?");
  EXPECT_EQ(t.p.Form4->Memo1.LineCount(), reported);  // nothing went to the report
  t.dialogs.Expect(Say(tk::Answer::Yes));
  ViewPartition(t.p, *c, w.view);
  EXPECT_EQ(w.memo.LineCount(), 1500);
  // A lower bound, since the report may get other lines besides the 1500 of the list.
  EXPECT_GE(t.p.Form4->Memo1.LineCount(), reported + 1500);
}

}  // namespace
}  // namespace tulvo
