/*
 * Checks reading, writing, listing, disposing and showing vectors. Vectors form a list linked
 * through nasl, with a current vector and a counter for the next number, and the tests follow how
 * each operation changes these three together. Files are written to the directory of a TestRun and
 * read back, so the exact bytes, the titles and the recorded command lines can be compared. The
 * same read and write functions also serve a section inside an open project file, where they must
 * neither close the file nor record a command.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/cluster.h"
#include "model/network.h"
#include "model/partfile.h"
#include "model/vector.h"

namespace tulvo {
namespace {

using testing::ReadFile;
using testing::CommandLines;
using testing::TestRun;
using testing::WriteFile;

// Puts the filler for entry 0 in front, so that expected values line up with a vector's p, which
// is used from index 1.
std::vector<double> D(std::initializer_list<double> v) {
  std::vector<double> a{0};
  a.insert(a.end(), v);
  return a;
}

// The final true means that the name is a file to be opened by the call itself; the project test
// below passes false and opens the file beforehand.
bool ReadVec(TestRun& t, const std::string& name) {
  return ReadVectorFile(t.p, t.p.Vectors.VectorList, name, t.p.Vectors.CurrentVector, true);
}

kazvec MakeVector(TestRun& t, std::initializer_list<double> values) {
  VectorLists& L = t.p.Vectors;
  kazvec v = NewVector(t.p, L.VectorList, L.CurrentVector, int(values.size()));
  v->p = D(values);
  // The title has to follow the pattern "number. name (size)", because the name in the "*Vector"
  // line of a project file is taken from it.
  v->vsebina = std::to_string(v->oznaka_tabele) + ". made (" + std::to_string(values.size()) + ")";
  return v;
}

// The name is given without its extension, and the title and the command line keep it as given.
// Without a header the size is the number of data lines, here 3.
TEST(VectorFile, HeaderInLowerCaseAndHeaderlessFiles) {
  TestRun t;
  WriteFile(t.dir / "a.vec", "%values\n*vertices 3\n1.5\n2\n-0.25\n");
  ASSERT_TRUE(ReadVec(t, t.dir / "a"));
  EXPECT_EQ(t.p.Vectors.CurrentVector->p, D({1.5, 2, -0.25}));
  EXPECT_EQ(t.p.Vectors.CurrentVector->vsebina, "1. " + (t.dir / "a") + " (3)");
  WriteFile(t.dir / "b.vec", "1.5\n2\n-0.25\n");
  ASSERT_TRUE(ReadVec(t, t.dir / "b"));
  EXPECT_EQ(t.p.Vectors.CurrentVector->p, D({1.5, 2, -0.25}));
  EXPECT_EQ(CommandLines(t), (std::vector<std::string>{"V 1 RDV \"" + (t.dir / "a") + "\" (3)",
                                                       "V 2 RDV \"" + (t.dir / "b") + "\" (3)"}));
}

TEST(VectorFile, SeveralColumnsGiveSeveralVectors) {
  TestRun t;
  WriteFile(t.dir / "c.vec", "*Vertices 2\n1 10 100\n2 20 200\n");
  ASSERT_TRUE(ReadVec(t, t.dir / "c.vec"));
  const VectorLists& L = t.p.Vectors;
  ASSERT_NE(L.VectorList, nullptr);
  // After reading several columns the first new vector is current, not the last. The whole file is
  // recorded as one command, under the number of that first vector.
  EXPECT_EQ(L.CurrentVector, L.VectorList);
  std::vector<std::vector<double>> want{D({1, 2}), D({10, 20}), D({100, 200})};
  int j = 1;
  for (const vec* v = L.VectorList; v != nullptr; v = v->nasl, ++j) {
    // Stops the test before want is indexed beyond its three entries, should the list be longer
    // than expected.
    ASSERT_LE(j, 3);
    EXPECT_EQ(v->oznaka_tabele, j);
    EXPECT_EQ(v->p, want[size_t(j - 1)]);
    EXPECT_EQ(v->vsebina, std::to_string(j) + ". " + (t.dir / "c.vec") + " : " + std::to_string(j) + " (2)");
  }
  EXPECT_EQ(j, 4);
  EXPECT_EQ(CommandLines(t), (std::vector<std::string>{"V 1 RDV \"" + (t.dir / "c.vec") + "\" (2)"}));
}

TEST(VectorFile, DataEndsAtAnEmptyLineOrTheFileEnd) {
  TestRun t;
  WriteFile(t.dir / "e.vec", "*Vertices 4\n1\n2\n\n3\n");
  ASSERT_TRUE(ReadVec(t, t.dir / "e"));
  // The 3 after the empty line is not read, and the rows that were announced but not found stay 0.
  EXPECT_EQ(t.p.Vectors.CurrentVector->p, D({1, 2, 0, 0}));
  // The only data line is kept even when more rows were announced; rows beyond the size are dropped.
  WriteFile(t.dir / "f.vec", "*Vertices 3\n7");
  ASSERT_TRUE(ReadVec(t, t.dir / "f"));
  EXPECT_EQ(t.p.Vectors.CurrentVector->p, D({7, 0, 0}));
  WriteFile(t.dir / "g.vec", "*Vertices 1\n7 8\n9 1\n");
  ASSERT_TRUE(ReadVec(t, t.dir / "g"));
  EXPECT_EQ(t.p.Vectors.CurrentVector->p, D({7}));
}

// A failed read must take back everything it began: the new vectors leave the list, the old one
// stays current, the counter returns to 2 and the file is closed. Otherwise the next vector would
// get a wrong number or the list would keep half-filled entries.
TEST(VectorFile, BadNumbersLeaveNoVectorBehind) {
  TestRun t;
  WriteFile(t.dir / "ok.vec", "*Vertices 1\n5\n");
  ASSERT_TRUE(ReadVec(t, t.dir / "ok"));
  kazvec ok = t.p.Vectors.CurrentVector;
  struct Case {
    std::string text;
    std::vector<std::string> messages;
  };
  // A line of three blanks is a faulty data line, not the empty line that ends the data. When two
  // columns were already started, as with "3 x", both are removed.
  for (const Case& c : {Case{"*Vertices 2\nabc\n1\n", {"Error reading file!"}},
                        Case{"*Vertices 3\n1 2\n3 x\n", {"Error reading file!", "Error in line: 3 x"}},
                        Case{"*Vertices 2\n   \n1\n", {"Error reading file!", "Error in line:    "}}}) {
    SCOPED_TRACE(c.text);
    WriteFile(t.dir / "bad.vec", c.text);
    t.dialogs.shown.clear();
    EXPECT_FALSE(ReadVec(t, t.dir / "bad"));
    std::vector<std::string> shown;
    for (const auto& b : t.dialogs.shown) shown.push_back(b.text);
    EXPECT_EQ(shown, c.messages);
    EXPECT_EQ(t.p.Vectors.VectorList, ok);
    EXPECT_EQ(ok->nasl, nullptr);
    EXPECT_EQ(t.p.Vectors.CurrentVector, ok);
    EXPECT_EQ(t.p.Vectors.NextVectorNumber, 2);
    EXPECT_FALSE(t.p.DataFile.IsOpen());
  }
  // Just the first, successful read is recorded; failed ones leave no command to repeat.
  EXPECT_EQ(CommandLines(t).size(), 1u);
}

TEST(VectorFile, IntegralVectorsAreWrittenWithoutDecimals) {
  TestRun t;
  // 3.0000001 is close enough above 3 to count as whole, so the vector is written without
  // decimals. In the next one 2.9999999 is not, and such a value switches all rows to seven
  // decimals, including the 2.
  kazvec whole = MakeVector(t, {2, 3.0000001, -3, 999999998});
  ASSERT_TRUE(WriteVectorFile(t.p, *whole, t.dir / "w", 0, true));
  EXPECT_EQ(ReadFile(t.dir / "w.vec"), "*Vertices 4\r\n2\r\n3\r\n-3\r\n999999998\r\n");
  kazvec real = MakeVector(t, {2, 2.9999999, 0.125});
  ASSERT_TRUE(WriteVectorFile(t.p, *real, t.dir / "r.vec", 0, true));
  EXPECT_EQ(ReadFile(t.dir / "r.vec"), "*Vertices 3\r\n2.0000000\r\n2.9999999\r\n0.1250000\r\n");
  EXPECT_EQ(CommandLines(t), (std::vector<std::string>{"V 1 WV \"" + (t.dir / "w.vec") + "\" 0 (4)",
                                                       "V 2 WV \"" + (t.dir / "r.vec") + "\" 0 (3)"}));
}

TEST(VectorFile, ClusterSelectsTheColumnsOfAMultiVectorFile) {
  TestRun t;
  kazvec a = MakeVector(t, {1, 2});
  MakeVector(t, {5, 6});
  MakeVector(t, {-7, 80});
  // The cluster starts empty and then receives vector numbers. With mode 2 it selects which
  // vectors become columns, so vector 2 is left out.
  MakeCompleteCluster(t.p, 0);
  AppendCircular(t.p.Clusters.CurrentCluster->k, 3);
  AppendCircular(t.p.Clusters.CurrentCluster->k, 1);
  ASSERT_TRUE(WriteVectorFile(t.p, *a, t.dir / "m", 2, true));
  std::string pad(20, ' ');
  // The columns come in ascending vector number although 3 was appended first. The header is
  // filled to 20 places, the rows start with 20 blanks, and each column is 10 wide.
  EXPECT_EQ(ReadFile(t.dir / "m.vec"), "*Vertices 2         " + std::string(9, ' ') + "1" + std::string(9, ' ') +
                                           "3\r\n" + pad + "         1        -7\r\n" + pad +
                                           "         2        80\r\n");
  // Read back: two columns, two vectors with the values of vectors 1 and 3.
  ASSERT_TRUE(ReadVec(t, t.dir / "m"));
  kazvec first = t.p.Vectors.CurrentVector;
  EXPECT_EQ(first->p, D({1, 2}));
  EXPECT_EQ(first->nasl->p, D({-7, 80}));
  // Columns of unequal size are refused before anything is written.
  AppendCircular(t.p.Clusters.CurrentCluster->k, MakeVector(t, {1})->oznaka_tabele);
  EXPECT_FALSE(WriteVectorFile(t.p, *a, t.dir / "n", 2, true));
  EXPECT_EQ(t.dialogs.shown.back().text, "Vectors must be of the same dimension!");
  EXPECT_FALSE(std::filesystem::exists(t.dir / "n.vec"));
}

TEST(VectorFile, RoundTripPlainAndUnicodeAndProjectSections) {
  for (bool unicode : {false, true}) {
    TestRun t;
    t.p.Form9->SaveUnicode.SetChecked(unicode);
    kazvec v = MakeVector(t, {0.5, -1.25, 999999998});
    ASSERT_TRUE(WriteVectorFile(t.p, *v, t.dir / "u", 0, true));
    // The option puts a byte order mark in front, and the reader must accept files with and
    // without it.
    EXPECT_EQ(HasUtf8Bom(t.dir / "u.vec"), unicode);
    ASSERT_TRUE(ReadVec(t, t.dir / "u"));
    EXPECT_EQ(t.p.Vectors.CurrentVector->p, v->p);
  }
  TestRun t;
  kazvec v = MakeVector(t, {4, 5});
  std::string project = t.dir / "p.tuv";
  ASSERT_TRUE(t.p.DataFile.Create(project, false));
  // With false as the last argument the vector is appended to the open data file under its own
  // "*Vector" line, and the file stays open for the next section.
  ASSERT_TRUE(WriteVectorFile(t.p, *v, project, 0, false));
  t.p.DataFile.WriteLine("*Hierarchy h");
  t.p.DataFile.Close();
  EXPECT_EQ(ReadFile(project), "*Vector made\r\n*Vertices 2\r\n4\r\n5\r\n*Hierarchy h\r\n");
  ASSERT_TRUE(OpenObjectFileForReading(t.p, project));
  // Loads the "*Vector made" line into InputLine before the vector is read, because the reader
  // expects the section line to have been read already.
  ASSERT_TRUE(ReadInputLine(t.p));
  ASSERT_TRUE(ReadVectorFile(t.p, t.p.Vectors.VectorList, "made", t.p.Vectors.CurrentVector, false));
  // The reader stops at the next section and leaves its header in InputLine. The caller must go on
  // from there; reading another line first would lose the section.
  EXPECT_EQ(t.p.InputLine, "*Hierarchy h");
  t.p.DataFile.Close();
  EXPECT_EQ(t.p.Vectors.CurrentVector->vsebina, "2. made (2)");
  EXPECT_TRUE(CommandLines(t).empty());
}

TEST(VectorList, DisposeLinesAndNumbers) {
  TestRun t;
  VectorLists& L = t.p.Vectors;
  MakeVector(t, {1});
  kazvec b = MakeVector(t, {1, 2});
  FillVectorWithMissing(*b, 2);
  EXPECT_EQ(b->p, D({999999998, 999999998}));
  // A second pointer to the vector about to be disposed: it must be cleared, or it would point to
  // freed memory. The same holds for b, which is not used after the call.
  L.SecondVector = b;
  DisposeVector(t.p, L.VectorList, L.CurrentVector, true, false);
  EXPECT_EQ(L.CurrentVector, L.VectorList);
  EXPECT_EQ(L.SecondVector, nullptr);
  EXPECT_EQ(L.NextVectorNumber, 3);
  // With true as the last argument the number is given back, so the counter drops from 3 to 2; the
  // call above kept it at 3. The command then reads DV1 instead of DV.
  DisposeVector(t.p, L.VectorList, L.CurrentVector, true, true);
  EXPECT_EQ(L.NextVectorNumber, 2);
  EXPECT_EQ(L.VectorList, nullptr);
  EXPECT_EQ(CommandLines(t), (std::vector<std::string>{"V 2 DV  (2)", "V 1 DV1  (1)"}));
}

TEST(VectorFile, ReadWithDialogRefillsTheSelectorForSeveralVectors) {
  TestRun t;
  WriteFile(t.dir / "two.vec", "*Vertices 1\n1 2\n");
  tk::ComboBox selector("Vector");
  tk::FileDialogSpec dialog;
  t.dialogs.Expect(tk::Answer::File(t.dir / "two.vec"));
  ASSERT_TRUE(ReadVectorWithDialog(t.p, dialog, selector));
  EXPECT_EQ(t.dialogs.shown[0].text, "Tulvo vectors (*.vec)|*.vec");
  EXPECT_EQ(selector.Count(), 2);
  // After reading through the dialog the selector stands on the second of the two vectors and that
  // one is current, whereas ReadVectorFile by itself leaves the first current.
  EXPECT_EQ(selector.ItemIndex(), 1);
  EXPECT_EQ(t.p.Vectors.CurrentVector, t.p.Vectors.VectorList->nasl);
}

TEST(VectorView, ValuesWithSixDecimals) {
  TestRun t;
  kazvec v = MakeVector(t, {0.5, -2});
  // The network has as many vertices as the vector has values; its labels v1 and v2 end the lines.
  NewCurrentNetwork(t.p.nets, 2, 0);
  tk::Form window("Form12");
  tk::Memo& memo = window.Make<tk::Memo>("Memo1");
  tk::StringGrid& grid = window.Make<tk::StringGrid>("StringGrid1");
  tk::MenuItem file("File1"), redisplay("Redisplay1");
  ViewVector(t.p, *v, ObjectView{window, memo, file, redisplay, grid});
  EXPECT_EQ(window.Caption(), "Viewing Vector   ---    1. made (2)");
  // The row number takes 10 places and the value 30, so the minus sign of -2.000000 costs one
  // blank.
  EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"         1. " + std::string(22, ' ') + "0.500000 - v1",
                                                    "         2. " + std::string(21, ' ') + "-2.000000 - v2"}));
}

}  // namespace
}  // namespace tulvo
