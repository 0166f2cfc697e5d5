/*
 * Checks that a project file brings networks, partitions and vectors back, and what becomes of
 * hand-written, faulty and missing files. Tests that write a file read it in the same run, so the
 * objects read join the originals in the same lists and are told apart by number or address. The
 * log is checked as well, since writing and reading leave macro lines there.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "files/project.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/report.h"
#include "model/vector.h"

namespace tulvo {
namespace {

using testing::ReadFile;
using testing::TestRun;
using testing::WriteFile;
using tk::Answer;

// Makes a partition and leaves it current. The values shift by one place, so values[0] goes to
// p[1]. The title takes its number from NewPartition and its last part from the count, as in "1.
// first (3)".
clu1& AddPartition(TestRun& t, const std::string& name, std::vector<int> values) {
  clu1* c = NewPartition(t.p, t.p.Partitions.PartitionList, t.p.Partitions.CurrentPartition, int(values.size()), true);
  for (size_t i = 0; i < values.size(); ++i) c->p[i + 1] = values[i];
  c->vsebina = std::to_string(c->oznaka_tabele) + ". " + name + " (" + std::to_string(values.size()) + ")";
  return *c;
}

std::vector<std::string> Titles(clu1* list) {
  std::vector<std::string> out;
  for (; list; list = list->nasl) out.push_back(list->vsebina);
  return out;
}

TEST(ProjectFile, NothingInMemoryGivesAnEmptyFileThatReadsBackToNothing) {
  TestRun t;
  std::string name = t.dir / "empty.tuv";
  ASSERT_TRUE(WriteProjectFile(t.p, name));
  EXPECT_EQ(ReadFile(name), "");
  ASSERT_TRUE(ReadProjectFile(t.p, name));
  EXPECT_EQ(t.p.Partitions.PartitionList, nullptr);
  EXPECT_TRUE(t.p.Form1->Enabled()) << "the reader's block is closed";
  EXPECT_EQ(t.Log(), "N 9999 WRTUV \"" + name + "\"\r\nMsg Reading Tulvo Project File  ---    " + name +
                         "\r\nN 9999 RDTUV \"" + name + "\"\r\n");
}

TEST(ProjectFile, ObjectsComeBackAfterThoseInMemoryNumberedOnFromThem) {
  TestRun t;
  NewCurrentNetwork(t.p.nets, 3, 0);
  Network& net = *t.p.nets.CurrentNetwork;
  AddLine(net, 1, 2, 1, 1, 2.5, false);
  AddLine(net, 3, 1, 1, 1, 1, true);
  net.vsebina = "1. net (3)";
  AddPartition(t, "first", {1, 2, 2});
  AddPartition(t, "it's second", {0, 5, 1});
  vec* v = NewVector(t.p, t.p.Vectors.VectorList, t.p.Vectors.CurrentVector, 3);
  v->p = {0, 0.5, -1, 2};
  v->vsebina = "1. values (3)";
  std::string name = t.dir / "all.tuv";
  ASSERT_TRUE(WriteProjectFile(t.p, name));
  std::string text = ReadFile(name);
  // Without the UTF-8 option the apostrophe is written as an escape, and the titles compared below
  // show that reading turns it back.
  EXPECT_NE(text.find("*Partition it&#39;s second\r\n"), std::string::npos) << text;
  // The file holds bare names: "1. net (3)" is written as net, and reading puts a fresh number and
  // the size around a name.
  size_t n = text.find("*Network net"), pa = text.find("*Partition first"), ve = text.find("*Vector values");
  ASSERT_NE(n, std::string::npos) << text;
  EXPECT_LT(n, pa);
  EXPECT_LT(pa, ve) << "networks, partitions, vectors in this order";

  ASSERT_TRUE(ReadProjectFile(t.p, name)) << (t.dialogs.shown.empty() ? text : t.dialogs.shown[0].text + "\n" + t.dialogs.shown[1].text + "\n" + text);
  EXPECT_EQ(Titles(t.p.Partitions.PartitionList),
            (std::vector<std::string>{"1. first (3)", "2. it's second (3)", "3. first (3)", "4. it's second (3)"}));
  EXPECT_EQ(t.p.Partitions.CurrentPartition->oznaka_tabele, 4);
  EXPECT_EQ(t.p.Partitions.CurrentPartition->p, (std::vector<int>{0, 0, 5, 1}));
  // The list's head is still the original vector, so a current one that differs from it is the
  // copy read from the file.
  ASSERT_NE(t.p.Vectors.CurrentVector, t.p.Vectors.VectorList);
  EXPECT_EQ(t.p.Vectors.CurrentVector->p, (std::vector<double>{0, 0.5, -1, 2}));
  Network* back = t.p.nets.CurrentNetwork;
  ASSERT_NE(back, &net);
  EXPECT_EQ(back->oznaka_tabele, 2);
  EXPECT_EQ(back->dimen, 3);
  EXPECT_EQ(back->LineCount(), 2u);
}

TEST(ProjectFile, Utf8FileKeepsTheApostrophe) {
  TestRun t;
  t.p.Form9->SaveUnicode.SetChecked(true);
  AddPartition(t, "it's", {1});
  std::string name = t.dir / "u.tuv";
  ASSERT_TRUE(WriteProjectFile(t.p, name));
  EXPECT_EQ(ReadFile(name).substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(ReadFile(name).find("*Partition it's\r\n"), std::string::npos);
  // Switched off before reading, so the read has to go by the mark in the file and not by the
  // option.
  t.p.Form9->SaveUnicode.SetChecked(false);
  ASSERT_TRUE(ReadProjectFile(t.p, name));
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "2. it's (1)");
}

// Heads match in lower case too while the name keeps its own letters, the stray line is passed
// over, and the comment goes to the report without its percent sign.
TEST(ProjectFile, LowerCaseHeadsCommentsAndAHeadOnTheLastLine) {
  TestRun t;
  std::string name = t.dir / "hand.tuv";
  WriteFile(name, "% made by hand\r\nstray line\r\n*partition Mixed Case\r\n*Vertices 2\r\n1\r\n2\r\n\r\n*Vector last");
  ASSERT_TRUE(ReadProjectFile(t.p, name));
  ASSERT_NE(t.p.Partitions.CurrentPartition, nullptr);
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "1. Mixed Case (2)");
  EXPECT_EQ(t.p.Vectors.VectorList, nullptr) << "a head on the last line is ignored";
  bool echoed = false;
  for (auto& l : t.p.Form4->Memo1.Lines()) echoed |= l == "   made by hand";
  EXPECT_TRUE(echoed);
}

// The x is no number, so the second partition is dropped whole and its number 2 stays free for the
// next one; the third is not read. The read fails, yet its macro line is logged, unlike for a file
// that cannot be opened.
TEST(ProjectFile, AFaultySectionStopsTheReadButKeepsWhatCameBefore) {
  TestRun t;
  std::string name = t.dir / "bad.tuv";
  WriteFile(name, "*Partition good\r\n*Vertices 1\r\n7\r\n\r\n*Partition bad\r\n*Vertices 2\r\n1\r\nx\r\n\r\n"
                  "*Partition never\r\n*Vertices 1\r\n1\r\n");
  EXPECT_FALSE(ReadProjectFile(t.p, name));
  EXPECT_EQ(Titles(t.p.Partitions.PartitionList), (std::vector<std::string>{"1. good (1)"}));
  EXPECT_EQ(t.p.Partitions.NextPartitionNumber, 2);
  EXPECT_NE(t.Log().find("N 9999 RDTUV"), std::string::npos);
}

TEST(ProjectFile, MissingFileIsReportedWithoutMacroLine) {
  TestRun t;
  EXPECT_FALSE(ReadProjectFile(t.p, t.dir / "none.tuv"));
  ASSERT_FALSE(t.dialogs.shown.empty());
  EXPECT_EQ(t.dialogs.shown[0].text, "Cannot open file " + (t.dir / "none.tuv"));
  EXPECT_EQ(t.Log().find("RDTUV"), std::string::npos);
}

TEST(ProjectFile, SaveDialogAddsTheExtensionUnlessOneIsThere) {
  TestRun t;
  AddPartition(t, "p", {1});
  tk::FileDialogSpec d;
  // A bare name gets the extension, so data becomes data.tuv, while data.prj stays as it is.
  t.dialogs.Expect(Answer::File("data"));
  ASSERT_TRUE(SaveProjectWithDialog(t.p, d));
  t.dialogs.Expect(Answer::File("data.prj"));
  ASSERT_TRUE(SaveProjectWithDialog(t.p, d));
  EXPECT_FALSE(ReadFile(t.dir / "data.tuv").empty());
  EXPECT_FALSE(ReadFile(t.dir / "data.prj").empty());
  EXPECT_EQ(t.dialogs.shown[0].text, "Tulvo Project Files (*.tuv)|*.tuv");
  // While a macro is being recorded, the logged line has a question mark in place of the chosen
  // name.
  t.p.state.MacroRecording = true;
  t.dialogs.Expect(Answer::File("rec"));
  SaveProjectWithDialog(t.p, d);
  EXPECT_NE(t.Log().find("N 9999 WRTUV \"?\""), std::string::npos);
}

}  // namespace
}  // namespace tulvo
