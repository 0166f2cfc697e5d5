// Generalized blockmodeling: the model files, the block errors, the optimisation and the runs with their
// results. Expected values are the documented examples, hand counts, and brute force over every partition
// of small networks with an error computed straight from the block definitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <cctype>
#include <string>
#include <vector>

#include "analysis/analysis_testing.h"
#include "clustering/blockmodel.h"
#include "clustering/blockmodelrun.h"
#include "model/partition.h"
#include "model/text.h"

namespace tulvo::testing {
namespace {

// The preset is applied on top of the initial model, so the order of the two calls matters. It
// allows the null and complete types in each cell; the name is set by hand because it appears in
// the report and in the names of the resulting partitions.
Blockmodel Structural() {
  Blockmodel m;
  InitBlockmodel(m);
  ApplyStructuralEquivalence(m);
  m.name = "Structural Equivalence";
  return m;
}

// Every cell do-not-care except the ones given.
Blockmodel OnlyCells(const std::map<std::pair<int, int>, BlockTypeSet>& cells, bool twoMode = false) {
  Blockmodel m;
  if (twoMode) InitTwoModeBlockmodel(m);
  else InitBlockmodel(m);
  ApplyStructuralEquivalence(m);
  // The whole 20 by 20 image is overwritten, not just the clusters in use. Do-not-care blocks add
  // no error, even under the Size error type, so a test's total comes from the given cells and its
  // constraints alone.
  for (int i = 1; i <= 20; ++i)
    for (int j = 1; j <= 20; ++j) m.allowedTypes[size_t(i)][size_t(j)] = 1u << DoNotCare;
  for (auto [cell, set] : cells) m.allowedTypes[size_t(cell.first)][size_t(cell.second)] = set;
  return m;
}

// Bit t stands for type t, so the types 0 and 4 give 1 + 16 = 17. Listing a type twice changes
// nothing.
constexpr BlockTypeSet Set(std::initializer_list<int> types) {
  BlockTypeSet s = 0;
  for (int t : types) s |= BlockTypeSet(1u << t);
  return s;
}

// Entry 0 is a filler, so that the class of vertex v is found at index v as in the program's own
// partitions.
std::vector<int> OneBased(const std::vector<int>& v) {
  std::vector<int> out{0};
  out.insert(out.end(), v.begin(), v.end());
  return out;
}

// The partition is added to the program's list, which keeps it; the reference is just a view.
// Classes are given from index 0 and stored from index 1. They are not checked here, so a test can
// plant a class 0 or 21 and see the run refuse it.
clu1& MakePartition(TestRun& t, const std::vector<int>& classes) {
  clu1* c = NewPartition(t.p, t.p.Partitions.PartitionList, t.p.Partitions.CurrentPartition, int(classes.size()), true);
  for (size_t i = 0; i < classes.size(); ++i) c->p[i + 1] = classes[i];
  c->vsebina = IntToText(c->oznaka_tabele) + ". start";
  return *c;
}

// Splits the report file at CR LF. Empty lines in the middle are kept, a final line without an
// ending is kept too, and the ending of the last line does not add an empty one: "a", CR LF, CR
// LF, "b" gives "a", "" and "b".
std::vector<std::string> TmpLines(TestRun& t) {
  std::vector<std::string> out;
  std::string s = ReadFile(t.dir / "x.tmp");
  size_t start = 0;
  while (start < s.size()) {
    size_t end = s.find("\r\n", start);
    if (end == std::string::npos) end = s.size();
    out.push_back(s.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string Fixed3(double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", x);
  return buf;
}

// Renumbers clusters in the order in which they first appear, so two partitions with the same
// clusters under different numbers become equal. Entry 0 of the input is skipped and the result
// starts at index 0: {0, 3, 1, 3} gives {1, 2, 1}.
std::vector<int> Canonical(const std::vector<int>& oneBased) {
  std::map<int, int> names;
  std::vector<int> out;
  for (size_t i = 1; i < oneBased.size(); ++i) {
    auto it = names.emplace(oneBased[i], int(names.size()) + 1).first;
    out.push_back(it->second);
  }
  return out;
}

// The copy includes the unused entry 0, hence dimen + 1 values; it can be passed to Canonical or
// compared with another vector indexed from 1.
std::vector<int> CurrentClasses(TestRun& t) {
  const clu1& c = *t.p.Partitions.CurrentPartition;
  return std::vector<int>(c.p.begin(), c.p.begin() + c.dimen + 1);
}

int PartitionCount(TestRun& t) {
  int n = 0;
  for (const clu1* c = t.p.Partitions.PartitionList; c != nullptr; c = c->nasl) ++n;
  return n;
}

// ---------------------------------------------------------------- model files

const char* const kExample =
    "*MODEL UserDefined\r\n"
    " 2\r\n"
    "  1  1         1 0 1\r\n"
    "  1  2         1 0 1\r\n"
    "  2  1         1 0 1\r\n"
    "  2  2         1 0 1\r\n"
    "*CONSTRAINTS\r\n"
    " 1 100 5 2 \r\n"
    "*EOM\r\n";

// Penalties as long as their field or longer still read back apart from the column before them.
TEST(BlockmodelFile, PenaltiesOfEveryLengthReadBack) {
  TestRun t;
  Blockmodel m = Structural();
  const int32_t penalties[2][2] = {{-2147483643, 1234567890}, {-999999999, 7}};
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) m.penalties[size_t(i)][size_t(j)] = penalties[i - 1][j - 1];
  const std::string file = t.dir / "model.mdl";
  ASSERT_TRUE(WriteModelFileAs(m, file, 2, 2));
  Blockmodel back;
  InitBlockmodel(back);
  // The target starts with regular equivalence, whose cells also allow the regular type. The check
  // for null and complete alone can then pass only if the file's types replaced the old ones.
  ApplyRegularEquivalence(back);
  ASSERT_TRUE(ReadModelFile(t.p, back, file, {}));
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) {
      EXPECT_EQ(back.penalties[size_t(i)][size_t(j)], penalties[i - 1][j - 1]) << i << " " << j;
      EXPECT_EQ(back.allowedTypes[size_t(i)][size_t(j)], Set({Null, Complete}));
    }
}

// A penalty of nine characters fills its field of ten after one blank; one of ten or more keeps one blank.
TEST(BlockmodelFile, PenaltiesAroundTheFieldWidthAreWrittenAfterOneBlank) {
  Blockmodel m = Structural();
  // 999999999 and -99999999 have nine characters and fit the field with its blank; 1000000000 and
  // -100000000 have ten, fill the field and need the extra blank. Without it, the penalty would
  // run into the column number.
  const int32_t penalties[2][2] = {{999999999, 1000000000}, {-99999999, -100000000}};
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) m.penalties[size_t(i)][size_t(j)] = penalties[i - 1][j - 1];
  EXPECT_EQ(ModelFileText(m, 2, 2),
            "*MODEL UserDefined\r\n 2\r\n"
            "  1  1 999999999 0 1\r\n"
            "  1  2 1000000000 0 1\r\n"
            "  2  1 -99999999 0 1\r\n"
            "  2  2 -100000000 0 1\r\n"
            "*EOM\r\n");
}

// A cell's types are written from the lowest, up to the last type of the model's kind (12 in a
// 1-mode model, 11 in a 2-mode one): the same cells in both.
TEST(BlockmodelFile, EveryTypeOfACellIsWrittenUpToTheLastOfItsKind) {
  for (const bool twoMode : {false, true}) {
    SCOPED_TRACE(twoMode ? "2-mode" : "1-mode");
    Blockmodel m;
    if (twoMode) InitTwoModeBlockmodel(m);
    else InitBlockmodel(m);
    ApplyStructuralEquivalence(m);
    // All sixteen bits are set, yet the line must stop at type 12, or at 11 in the 2-mode model.
    // The next cells show the same limit from both sides: 12 is dropped only in the 2-mode model,
    // 13 in both, and an empty set still gets its line with a penalty and no types.
    m.allowedTypes[1][1] = 0xFFFF;
    m.allowedTypes[1][2] = BlockTypeSet(1u << 10 | 1u << 12);
    m.allowedTypes[2][1] = BlockTypeSet(1u << 9 | 1u << 11 | 1u << 13);
    m.allowedTypes[2][2] = 0;
    const std::string all = twoMode ? " 0 1 2 3 4 5 6 7 8 9 10 11" : " 0 1 2 3 4 5 6 7 8 9 10 11 12";
    EXPECT_EQ(ModelFileText(m, 2, 2), std::string("*MODEL UserDefined\r\n ") + (twoMode ? "2 2" : "2") + "\r\n" +
                                          "  1  1         1" + all + "\r\n" +
                                          "  1  2         1 10" + (twoMode ? "" : " 12") + "\r\n" +
                                          "  2  1         1 9 11\r\n" +
                                          "  2  2         1\r\n" +
                                          "*EOM\r\n");
  }
}

// Every cell of the largest image, in the fields "%3d%3d%10d" (one blank more before a penalty too
// long for its field), the types after it.
TEST(BlockmodelFile, EveryCellOfTheLargestImageIsWrittenInItsFields) {
  Blockmodel m = Structural();
  // The penalties run from -1111111100 in row 1 to 1234567910 in row 20, inside the 32-bit range.
  // Row 10 gives the short values 1 to 20, so fields of very different fill are covered.
  for (int i = 1; i <= kImageLimit; ++i)
    for (int j = 1; j <= kImageLimit; ++j) m.penalties[size_t(i)][size_t(j)] = (i - 10) * 123456789 + j;
  std::string expected = "*MODEL UserDefined\r\n 20\r\n";
  for (int i = 1; i <= kImageLimit; ++i)
    for (int j = 1; j <= kImageLimit; ++j) {
      const int32_t pen = m.penalties[size_t(i)][size_t(j)];
      char line[64];
      // The limits in the condition are the first numbers on each side that take ten characters.
      // The blank is built here on its own, so the expected text does not depend on the writer
      // under test.
      std::snprintf(line, sizeof line, "%3d%3d%s%10d 0 1\r\n", i, j,
                    pen <= -100000000 || pen >= 1000000000 ? " " : "", int(pen));
      expected += line;
    }
  expected += "*EOM\r\n";
  EXPECT_EQ(ModelFileText(m, kImageLimit, kImageLimit), expected);
}

TEST(BlockmodelFile, ExampleIsWrittenAndReadBackTheSame) {
  TestRun t;
  Blockmodel m = Structural();
  // The fields are kind, penalty, first and second, in the order of the line " 1 100 5 2" in the
  // file: vertex 5 in cluster 2 at a penalty of 100.
  m.constraints.push_back({VertexInCluster, 100, 5, 2});
  const std::string file = t.dir / "model.mdl";
  ASSERT_TRUE(WriteModelFileAs(m, file, 2, 2));
  EXPECT_EQ(ReadFile(file), kExample);

  Blockmodel back;
  InitBlockmodel(back);
  // As above, a model with more types than the file allows is the starting point, so leftovers
  // would show.
  ApplyRegularEquivalence(back);
  std::vector<std::string> texts;
  ASSERT_TRUE(ReadModelFile(t.p, back, file, [&](const std::string& s) { texts.push_back(s); }));
  EXPECT_EQ(back.name, file);
  EXPECT_EQ(back.modelSize, 2);
  EXPECT_EQ(back.clusters, 2);
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) {
      EXPECT_EQ(back.allowedTypes[size_t(i)][size_t(j)], Set({Null, Complete}));
      EXPECT_EQ(back.penalties[size_t(i)][size_t(j)], 1);
    }
  ASSERT_EQ(back.constraintCount(), 1);
  EXPECT_EQ(back.constraints[0].kind, VertexInCluster);
  EXPECT_EQ(back.constraints[0].penalty, 100);
  EXPECT_EQ(back.constraints[0].first, 5);
  EXPECT_EQ(back.constraints[0].second, 2);
  EXPECT_EQ(texts, std::vector<std::string>{"   100: Vertex 5 belongs to Cluster 2."});
  const auto report = ReportLines(t);
  EXPECT_TRUE(Has(report, "Constraints found in Model file:"));
  EXPECT_TRUE(Has(report, "   100: Vertex 5 belongs to Cluster 2."));
  EXPECT_EQ(std::count(report.begin(), report.end(), std::string(37, '-')), 2);

  // Read back and written again it is the same file; types 13 to 15 are never written.
  back.allowedTypes[1][2] |= BlockTypeSet(1u << 14);
  // One penalty is changed so that the second file must come from the model in memory; a plain
  // copy of the first file would fail.
  back.penalties[2][1] = 7;
  ASSERT_TRUE(WriteModelFileAs(back, t.dir / "again.mdl", 2, 2));
  std::string expected = kExample;
  // The 16 characters are the two fields of three and the penalty field of ten; the types after
  // them stay as in the first file.
  expected.replace(expected.find("  2  1         1"), 16, "  2  1         7");
  EXPECT_EQ(ReadFile(t.dir / "again.mdl"), expected);
}

// An empty file counts as read and resets what the model held: the size 3 and the constraint must
// both be gone. Only a file that cannot be opened makes the reader return false.
TEST(BlockmodelFile, EmptyFileGivesRegularEquivalenceOverTheWholeImage) {
  TestRun t;
  WriteFile(t.dir / "empty.mdl", "");
  Blockmodel m = Structural();
  m.constraints.push_back({MinClusterSize, 1, 1, 1});
  m.modelSize = 3;
  ASSERT_TRUE(ReadModelFile(t.p, m, t.dir / "empty.mdl"));
  EXPECT_EQ(m.modelSize, 20);
  EXPECT_EQ(m.clusters, 20);
  EXPECT_EQ(m.constraintCount(), 0);
  for (int i = 1; i <= 20; ++i)
    for (int j = 1; j <= 20; ++j) {
      EXPECT_EQ(m.allowedTypes[size_t(i)][size_t(j)], Set({Null, Complete, Regular}));
      EXPECT_EQ(m.penalties[size_t(i)][size_t(j)], 1);
    }

  Blockmodel two;
  InitTwoModeBlockmodel(two);
  // Zero is set first, so the 3 found after reading can only have been taken over from
  // rowClusters.
  two.rowClusters = 3;
  two.randomRowClusters = 0;
  ASSERT_TRUE(ReadTwoModeModelFile(t.p, two, t.dir / "empty.mdl"));
  EXPECT_EQ(two.randomRowClusters, 3);
  EXPECT_EQ(two.allowedTypes[20][20], Set({Null, Complete, Regular}));

  EXPECT_FALSE(ReadModelFile(t.p, m, t.dir / "missing.mdl"));
}

TEST(BlockmodelFile, ReaderEdgeCases) {
  struct Case {
    const char* what;
    std::string text;
    std::function<void(const Blockmodel&)> check;
  };
  // Sizes 1, 0, 25 and -4 lie outside the image sizes the reader accepts. Where the size is
  // checked, it becomes the full 20, while clusters keeps the number read, except that a negative
  // one becomes 0. An empty line ends the reading, so constraints that follow it are not seen.
  const std::vector<Case> cases = {
      {"size 1", "*MODEL\n 1\n", [](const Blockmodel& m) { EXPECT_EQ(m.modelSize, 20); EXPECT_EQ(m.clusters, 1);
         EXPECT_EQ(m.allowedTypes[20][20], Set({Null})); }},
      {"size 0", "*MODEL\n 0\n", [](const Blockmodel& m) { EXPECT_EQ(m.modelSize, 20); EXPECT_EQ(m.clusters, 0); }},
      {"size 25", "*MODEL\n 25\n", [](const Blockmodel& m) { EXPECT_EQ(m.modelSize, 20); EXPECT_EQ(m.clusters, 25); }},
      {"negative size", "*MODEL\n -4\n", [](const Blockmodel& m) { EXPECT_EQ(m.clusters, 0); }},
      {"cells then *EOM", "*MODEL UserDefined\n 2\n  1  1 5 1\n*EOM\n", [](const Blockmodel& m) {
         EXPECT_EQ(m.constraintCount(), 0); EXPECT_EQ(m.penalties[1][1], 5);
         // A cell within the size that no line names is left with the null type alone, whatever
         // the model allowed before.
         EXPECT_EQ(m.allowedTypes[1][1], Set({Complete})); EXPECT_EQ(m.allowedTypes[1][2], Set({Null})); }},
      {"empty line before the constraints", "*MODEL\n 2\n  1  1 1 0\n\n*CONSTRAINTS\n 1 100 5 2 \n*EOM\n",
       [](const Blockmodel& m) { EXPECT_EQ(m.constraintCount(), 0); }},
      {"lower-case header", "*MODEL\n 2\n  1  1 1 0\n*constraints\n 4 3 1 2 \n 6 1 2 1\n*EOM\n",
       [](const Blockmodel& m) { ASSERT_EQ(m.constraintCount(), 2); EXPECT_EQ(m.constraints[1].kind, 6); }},
      {"penalty and no types", "*MODEL\n 2\n  1  2 9\n", [](const Blockmodel& m) {
         // A line with a penalty but no types is still valid: the penalty is stored and the cell
         // ends up allowing nothing.
         EXPECT_EQ(m.allowedTypes[1][2], 0); EXPECT_EQ(m.penalties[1][2], 9); }},
      {"pattern 0 3, then one cell", "*MODEL\n 3\n  0  3 2 0 4\n  2  2 1 1\n", [](const Blockmodel& m) {
         // A row number of 0 marks a pattern instead of a cell. Pattern 3 reaches cells on both
         // sides of the diagonal, and a later line for a single cell overrides it.
         EXPECT_EQ(m.allowedTypes[1][3], Set({Null, Regular})); EXPECT_EQ(m.penalties[3][1], 2);
         // Cell (4,4) lies outside the size 3, so neither the reset to null nor the pattern
         // touches it and it keeps the types of the starting model.
         EXPECT_EQ(m.allowedTypes[2][2], Set({Complete})); EXPECT_EQ(m.allowedTypes[4][4], Set({Null, Complete}));}},
      {"patterns 0 0, 0 1, 0 2 and 0 7", "*MODEL\n 3\n  0  0 1 1\n  0  1 1 4\n  0  2 1 9\n  0  7 1 10\n",
       [](const Blockmodel& m) { EXPECT_EQ(m.allowedTypes[2][2], Set({Complete}));
         // Pattern 0 sets the diagonal, 1 the cells above it and 2 those below it. The unknown
         // pattern 7 comes last and must not disturb what the others set.
         EXPECT_EQ(m.allowedTypes[1][3], Set({Regular})); EXPECT_EQ(m.allowedTypes[3][2], Set({Density})); }},
      {"types above 15 dropped", "*MODEL\n 2\n  1  1 1 0 16 15 99\n", [](const Blockmodel& m) {
         // Only 0 and 15 fit a set of sixteen bits; 16 and 99 are passed over without ending the
         // line, as the 15 between them shows.
         EXPECT_EQ(m.allowedTypes[1][1], Set({Null}) | BlockTypeSet(1u << 15)); }},
      {"cells outside the image", "*MODEL\n 2\n 21  1 5 1\n  1 -3 5 1\n  2  2 4 1\n", [](const Blockmodel& m) {
         // Row 21 and column -3 are skipped, but reading goes on: the valid line after them still
         // sets its penalty to 4.
         EXPECT_EQ(m.penalties[2][2], 4); EXPECT_EQ(m.penalties[1][1], 1); }},
      {"text where a number belongs", "*MODEL\n 2\n  1  1 3 1\n  1  x 7 1\n  2  2 4 1\n", [](const Blockmodel& m) {
         // Unlike a cell outside the image, text in place of a cell number ends the reading. The
         // line for (2,2) is never reached, so its penalty stays 1.
         EXPECT_EQ(m.penalties[1][1], 3); EXPECT_EQ(m.penalties[2][2], 1); EXPECT_EQ(m.constraintCount(), 0); }},
      {"a bad type ends its line", "*MODEL\n 2\n  1  1 3 1 x 4\n", [](const Blockmodel& m) {
         // The type before the bad one is kept and the 4 after it is lost.
         EXPECT_EQ(m.allowedTypes[1][1], Set({Complete})); }},
      {"bytes of constraints", "*MODEL\n 2\n  1  1 1 0\n*CONSTRAINTS\n 257 -5 300 2 \n 3 1 x 2\n 4 1 1 2\n",
       [](const Blockmodel& m) { ASSERT_EQ(m.constraintCount(), 1); EXPECT_EQ(m.constraints[0].kind, 1);
         // Kind and first vertex are stored as bytes, so 257 becomes 257 - 256 = 1 and 300 becomes
         // 44, while the penalty keeps its sign. The faulty second line ends the reading, which is
         // why the valid third line is not counted.
         EXPECT_EQ(m.constraints[0].penalty, -5); EXPECT_EQ(m.constraints[0].first, 44); }},
      {"CR LF and a byte-order mark", "\xEF\xBB\xBF*MODEL\r\n 3\r\n  3  3 8 4\r\n", [](const Blockmodel& m) {
         EXPECT_EQ(m.modelSize, 3); EXPECT_EQ(m.allowedTypes[3][3], Set({Regular})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestRun t;
    Blockmodel m = Structural();
    // This old constraint makes the counts of 0 meaningful: the reader has to clear the table even
    // if the text has no constraints.
    m.constraints.push_back({MinClusterSize, 1, 1, 1});
    ReadModelText(t.p, m, c.text, {});
    c.check(m);
  }

  // A full table takes no more constraints.
  TestRun t;
  std::string text = "*MODEL\n 2\n  1  1 1 0\n*CONSTRAINTS\n";
  // Five lines more than the 1-mode table holds. The surplus is dropped without a failure, at 1000
  // constraints here and at 250 in the 2-mode model below.
  for (int i = 0; i < 1005; ++i) text += " 1 1 1 1 \n";
  Blockmodel m = Structural();
  ReadModelText(t.p, m, text, {});
  EXPECT_EQ(m.constraintCount(), 1000);
  Blockmodel two;
  InitTwoModeBlockmodel(two);
  ReadModelText(t.p, two, text, {}, 3);
  EXPECT_EQ(two.constraintCount(), 250);
}

TEST(BlockmodelModel, ConstraintTextsAndPriorities) {
  Blockmodel m;
  InitBlockmodel(m);
  // For kinds 5 and 6 the third number is a count of vertices and the fourth a cluster, while
  // kinds 3 and 4 name two vertices. Texts are numbered from 1, the penalty is set in six places
  // and grows past them when needed, and the unknown kind 9 gives an empty text.
  m.constraints = {{2, 7, 3, 1}, {3, 100, 1, 2}, {4, 100, 1, 2}, {5, 2, 5, 1}, {6, 1000000, 5, 3}, {9, 1, 1, 1}};
  EXPECT_EQ(BlockmodelConstraintText(m, 1), "     7: Vertex 3 does not belong to Cluster 1.");
  EXPECT_EQ(BlockmodelConstraintText(m, 2), "   100: Vertices 1 and 2 belong to the same cluster.");
  EXPECT_EQ(BlockmodelConstraintText(m, 3), "   100: Vertices 1 and 2 belong to different clusters.");
  EXPECT_EQ(BlockmodelConstraintText(m, 4), "     2: Cluster 1 contains at least 5 vertices");
  EXPECT_EQ(BlockmodelConstraintText(m, 5), "1000000: Cluster 3 contains at most 5 vertices.");
  EXPECT_EQ(BlockmodelConstraintText(m, 6), "");

  Blockmodel two;
  InitTwoModeBlockmodel(two);
  two.rowClusters = 3;
  // The last argument of the calls is the number of row vertices, 5, and there are 3 row clusters.
  // A size constraint counts clusters through both modes, so cluster 4 is column cluster 4 - 3 =
  // 1. A vertex constraint counts within the vertex's own mode: for column vertex 7, cluster 2 is
  // number 2 + 3 = 5 overall.
  two.constraints = {{5, 100, 2, 4}, {1, 100, 7, 2}, {1, 100, 2, 1}, {3, 100, 1, 2}, {4, 100, 6, 7}, {3, 100, 1, 6},
                     {6, 100, 3, 2}};
  EXPECT_EQ(TwoModeBlockmodelConstraintText(two, 1, 5),
            "   100: COL cluster 1 (Tulvo cluster 4) contains at least 2 vertices.");
  EXPECT_EQ(TwoModeBlockmodelConstraintText(two, 2, 5),
            "   100: COL vertex 7 belongs to COL Cluster 2 (Tulvo cluster 5).");
  EXPECT_EQ(TwoModeBlockmodelConstraintText(two, 3, 5), "   100: ROW vertex 2 belongs to ROW Cluster 1.");
  EXPECT_EQ(TwoModeBlockmodelConstraintText(two, 4, 5),
            "   100: ROW vertex 1 and ROW vertex 2 belong to the same ROW cluster.");
  EXPECT_EQ(TwoModeBlockmodelConstraintText(two, 5, 5),
            "   100: COL vertex 6 and COL vertex 7 belong to different COL clusters.");
  EXPECT_EQ(TwoModeBlockmodelConstraintText(two, 6, 5),
            "   100:  vertex 1 and  vertex 6 belong to the same  cluster.");  // modes mixed: no name
  EXPECT_EQ(TwoModeBlockmodelConstraintText(two, 7, 5), "   100: ROW cluster 2 contains at most 3 vertices.");

  // Giving type 4 priority 1 swaps it with type 0.
  EXPECT_TRUE(ChangeBlockPriority(m, Regular, 1));
  EXPECT_EQ(m.priorities[Regular], 1);
  EXPECT_EQ(m.priorities[Null], 5);
  EXPECT_EQ(m.priorityOrder[1], Regular);
  EXPECT_EQ(m.priorityOrder[5], Null);
  EXPECT_TRUE(PrioritiesInOrder(m));
  // Writing the field directly goes round the swap and leaves two types with priority 3. The next
  // change finds the clash, returns false and marks that place in the order with 99, the mark on
  // which a run is refused.
  m.priorities[Complete] = 3;  // clashes with type 2
  EXPECT_FALSE(ChangeBlockPriority(m, Density, 10));
  EXPECT_EQ(m.priorityOrder[3], 99);
  EXPECT_FALSE(PrioritiesInOrder(m));
}

// ---------------------------------------------------------------- block errors

// The network's error under the model for this partition (classes of vertices 1..n).
double ErrorOf(TestRun& t, const Blockmodel& m, const std::vector<int>& classes) {
  // The number of clusters is the highest class, so a class left out counts as an empty cluster.
  // The list must not be empty, since the maximum is read without a check.
  int k = *std::max_element(classes.begin(), classes.end());
  return BlockmodelErrorOf(t.p, m, OneBased(classes), k);
}

TEST(BlockErrors, DiagonalCompleteBlock) {
  // A complete block off its diagonal: 0 with no loops and with all loops; a mixed diagonal costs the
  // smaller of its counts of loops and of missing loops.
  const Blockmodel m = OnlyCells({{{1, 1}, Set({Complete})}});
  std::vector<L> arcs;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j)
      if (i != j) arcs.push_back({i, j});
  // With three vertices the expected errors for 0, 1, 2 and 3 loops are 0, 1, 1 and 0; the
  // complete rest of the block adds nothing.
  for (int loops = 0; loops <= 3; ++loops) {
    SCOPED_TRACE(loops);
    TestRun t;
    std::vector<L> lines = arcs;
    for (int v = 1; v <= loops; ++v) lines.push_back({v, v});
    MakeNetwork(t, 3, lines);
    EXPECT_EQ(ErrorOf(t, m, {1, 1, 1}), double(std::min(loops, 3 - loops)));
  }
}

TEST(BlockErrors, DensityRoundsHalvesToEven) {
  // gamma 0.5: a 2 x 2 block needs R(2.0) = 2 ones, a 2 x 3 block R(3.0) = 4, a 1 x 5 block R(2.5) = 3.
  struct Case { std::vector<int> classes; int ones; double error; };
  // The needs 2, 4 and 3 agree with adding one half and rounding halves to even: 2.5 goes to 2,
  // 3.5 to 4 and 3.0 stays 3. The error is the number of ones still lacking, so 2 of 4 cost 2, and
  // 5 where 4 are needed cost nothing.
  const std::vector<Case> cases = {
      {{1, 1, 2, 2}, 0, 2}, {{1, 1, 2, 2, 2}, 0, 4}, {{1, 1, 2, 2, 2}, 2, 2}, {{1, 1, 2, 2, 2}, 5, 0},
      {{1, 2, 2, 2, 2, 2}, 0, 3}, {{1, 2, 2, 2, 2, 2}, 1, 2}};
  const Blockmodel m = OnlyCells({{{1, 2}, Set({Density})}});
  for (const Case& c : cases) {
    TestRun t;
    const int n = int(c.classes.size());
    std::vector<L> lines;
    // Ones are laid row by row into block (1,2) until the wanted number is reached. Both loops
    // test the count, because leaving the inner one alone would go on in the next row.
    for (int a = 1; a <= n && int(lines.size()) < c.ones; ++a)
      for (int b = 1; b <= n && int(lines.size()) < c.ones; ++b)
        if (c.classes[size_t(a - 1)] == 1 && c.classes[size_t(b - 1)] == 2) lines.push_back({a, b});
    MakeNetwork(t, n, lines);
    EXPECT_EQ(ErrorOf(t, m, c.classes), c.error) << n << " vertices, " << c.ones << " ones";
  }
}

TEST(BlockErrors, MinimumSizeSizeErrorAndConstraints) {
  TestRun t;
  // 3 rows and 1 column: row-dominant needs at least 2 columns when the minimum size is 2.
  MakeNetwork(t, 4, {});
  Blockmodel m = OnlyCells({{{1, 2}, Set({RowDominant})}});
  m.minDomFunRegSize = 2;
  EXPECT_EQ(ErrorOf(t, m, {1, 1, 1, 2}), 999998.0);
  m.minDomFunRegSize = 1;
  EXPECT_EQ(ErrorOf(t, m, {1, 1, 1, 2}), 3.0);  // (nc - mr) * nr = 1 * 3
  // Here the block has 1 row and 3 columns and is still too small, so row-function is measured by
  // its rows where row-dominant was measured by its columns.
  Blockmodel f = OnlyCells({{{1, 2}, Set({RowFunction})}});
  f.minDomFunRegSize = 2;
  EXPECT_EQ(ErrorOf(t, f, {1, 2, 2, 2}), 999998.0);

  // Error type Size: a perfect complete 3 x 3 block costs 1/9, a do-not-care block nothing.
  TestRun s;
  std::vector<L> full;
  for (int a = 1; a <= 3; ++a)
    for (int b = 4; b <= 6; ++b) full.push_back({a, b});
  MakeNetwork(s, 6, full);
  Blockmodel size = OnlyCells({{{1, 2}, Set({Complete})}});
  size.errorType = 2;
  EXPECT_DOUBLE_EQ(ErrorOf(s, size, {1, 1, 1, 2, 2, 2}), 1.0 / 9);
  // Weight and penalty both multiply the block's value: 3 * 2 * 1/9 = 6/9.
  size.weights[Complete] = 3;
  size.penalties[1][2] = 2;
  EXPECT_DOUBLE_EQ(ErrorOf(s, size, {1, 1, 1, 2, 2, 2}), 6.0 / 9);

  // Cluster sizes: at least 5 in a cluster of 3 with penalty 2 adds 4; at most 5 adds nothing.
  Blockmodel c = OnlyCells({});
  c.constraints = {{MinClusterSize, 2, 5, 1}};
  EXPECT_EQ(ErrorOf(s, c, {1, 1, 1, 2, 2, 2}), 4.0);
  // The cluster of 3 keeps the limit of 5; the other four constraints are broken. Their penalties
  // of 10, 100, 1000 and 3 fall on different decimal places, so a wrong sum tells which one was
  // missed.
  c.constraints = {{MaxClusterSize, 2, 5, 1}, {VertexInCluster, 10, 4, 1}, {SameCluster, 100, 1, 4},
                   {DifferentClusters, 1000, 5, 6}, {VertexNotInCluster, 3, 1, 1}};
  EXPECT_EQ(ErrorOf(s, c, {1, 1, 1, 2, 2, 2}), 10.0 + 100 + 1000 + 3);
}

TEST(BlockErrors, SymmetricPairRule) {
  // Clusters {1,2,3} and {4..8}: block (1,2) holds 5 ones (null error 5), block (2,1) 9 ones (complete
  // error 6), and 4 cells differ from their mirror: both blocks become symmetric, pair error 8.
  TestRun t;
  std::vector<L> lines;
  // Vertex 1 is tied both ways to 4..8 and so adds no asymmetry. The next line sends 4..7 to
  // vertex 2 without a return, which makes the 4 unequal cells and brings block (2,1) to 5 + 4 = 9
  // ones of 15.
  for (int b = 4; b <= 8; ++b) lines.push_back({1, b}), lines.push_back({b, 1});
  for (int b = 4; b <= 7; ++b) lines.push_back({b, 2});
  MakeNetwork(t, 8, lines);
  const BlockTypeSet nc = Set({Null, Complete, Symmetric});
  Blockmodel m = OnlyCells({{{1, 2}, nc}, {{2, 1}, nc}});
  const std::vector<int> classes = {1, 1, 1, 2, 2, 2, 2, 2};
  // The pair is charged 4 for each of its two blocks. That 8 is below the 5 + 6 = 11 of the best
  // separate types, so both blocks change together.
  EXPECT_EQ(ErrorOf(t, m, classes), 8.0);
  // Without the symmetric type the blocks keep null (5) and complete (6).
  m.allowedTypes[1][2] = m.allowedTypes[2][1] = Set({Null, Complete});
  EXPECT_EQ(ErrorOf(t, m, classes), 11.0);
  // A diagonal block's asymmetry is halved: {1, 4} with the arc 1 -> 4 only.
  TestRun d;
  MakeNetwork(d, 2, {{1, 2}});
  EXPECT_EQ(ErrorOf(d, OnlyCells({{{1, 1}, Set({Symmetric})}}), {1, 1}), 1.0);
}

TEST(BlockErrors, TwoModeIgnoresTheDiagonal) {
  TestRun t;
  // Rows 1..3, columns 4..7 (column j is vertex 3 + j): row 3 with column 3, and row 1 with column 2.
  MakeNetwork(t, 7, {{3, 6, true}, {1, 5, true}}, 3);
  // Rows are class 1 and columns class 2, the first number after the single row cluster. Under the
  // null type the two ones cost 2, and leaving out the diagonal removes the one at row 3 and
  // column 3.
  const Blockmodel m = OnlyCells({{{1, 1}, Set({Null})}}, true);
  const std::vector<int> p = OneBased({1, 1, 1, 2, 2, 2, 2});
  EXPECT_EQ(TwoModeBlockmodelErrorOf(t.p, m, p, 1, 1, false), 2.0);
  EXPECT_EQ(TwoModeBlockmodelErrorOf(t.p, m, p, 1, 1, true), 1.0);
  // Of the 3 * 4 = 12 cells, 10 are empty. Leaving out the diagonal also forgives the empty cells
  // (1,1) and (2,2), so 8 remain.
  const Blockmodel c = OnlyCells({{{1, 1}, Set({Complete})}}, true);
  EXPECT_EQ(TwoModeBlockmodelErrorOf(t.p, c, p, 1, 1, false), 10.0);
  EXPECT_EQ(TwoModeBlockmodelErrorOf(t.p, c, p, 1, 1, true), 8.0);  // (1,1) and (2,2) hold 0
}

// ---------------------------------------------------------------- runs

// Structural equivalence straight from its definition: each block costs the smaller of its ones and its
// zeros; a diagonal block counts its off-diagonal cells so and adds the smaller of its loops and non-loops.
double ReferenceStructuralError(const std::vector<std::vector<int>>& rel, const std::vector<int>& part, int k) {
  // Units are numbered from 0 here and classes from 1. Loops are counted apart from the other
  // cells; in a block of two different clusters a and b can never be the same unit, so loops stays
  // 0 there.
  const int n = int(part.size());
  double total = 0;
  for (int r = 1; r <= k; ++r)
    for (int c = 1; c <= k; ++c) {
      int ones = 0, zeros = 0, loops = 0, nr = 0;
      for (int a = 0; a < n; ++a) {
        if (part[size_t(a)] != r) continue;
        ++nr;
        for (int b = 0; b < n; ++b) {
          if (part[size_t(b)] != c) continue;
          if (a == b) loops += rel[size_t(a)][size_t(b)];
          else if (rel[size_t(a)][size_t(b)]) ++ones;
          else ++zeros;
        }
      }
      // A diagonal block of 3 units with 1 loop adds min(1, 2) = 1 to its off-diagonal cost. Empty
      // clusters add nothing.
      total += std::min(ones, zeros) + (r == c ? std::min(loops, nr - loops) : 0);
    }
  return total;
}

// The smallest reference error over every partition of n units into exactly k non-empty clusters.
double BruteForceMinimum(const std::vector<std::vector<int>>& rel, int k, std::set<std::vector<int>>& argmin) {
  const int n = int(rel.size());
  // The partition works as a counter with digits 1 to k, starting from all ones, so all k to the
  // power n assignments are visited; this is feasible only for small n.
  std::vector<int> part(size_t(n), 1);
  double best = 1e300;
  for (;;) {
    std::set<int> used(part.begin(), part.end());
    if (int(used.size()) == k) {
      const double e = ReferenceStructuralError(rel, part, k);
      // A better error empties the set before the partition goes in, and an equal one joins it.
      // best is lowered only afterwards, since both tests need the old value. The canonical form
      // merges the assignments that differ just in cluster numbers.
      if (e < best) argmin.clear();
      if (e <= best) argmin.insert(Canonical(OneBased(part)));
      best = std::min(best, e);
    }
    // Adds one to the counter: digits at k return to 1 and carry over to the next. When every
    // digit was k, the carry runs off the end and the search is over.
    int i = 0;
    while (i < n && part[size_t(i)] == k) part[size_t(i++)] = 1;
    if (i == n) break;
    ++part[size_t(i)];
  }
  return best;
}

// Returns the first line with this beginning, which may carry a number of solutions after the
// error, or an empty string if the run wrote none.
std::string FinalErrorLine(TestRun& t) {
  for (const std::string& l : TmpLines(t))
    if (l.rfind("Final error = ", 0) == 0) return l;
  return "";
}

TEST(BlockmodelRun, PlantedBlocksGiveTheBruteForceMinimum) {
  // Three clusters with planted blocks (inside the first complete, first to second and second to third
  // complete) and a few cells flipped.
    for (int n : {6, 7, 8}) {
    SCOPED_TRACE(n);
    std::vector<int> planted(static_cast<size_t>(n), 0);
    // The divisions are whole-number ones: n = 6 gives clusters of 2, 3 and 1 units, n = 7 of 2, 3
    // and 2, and n = 8 of 2, 4 and 2.
    for (int v = 0; v < n; ++v) planted[size_t(v)] = v < n / 3 ? 1 : (v < 2 * n / 3 + 1 ? 2 : 3);
    std::vector<std::vector<int>> rel(size_t(n), std::vector<int>(size_t(n), 0));
    for (int a = 0; a < n; ++a)
      for (int b = 0; b < n; ++b) {
        const int r = planted[size_t(a)], c = planted[size_t(b)];
        if ((r == 1 && c == 1 && a != b) || (r == 1 && c == 2) || (r == 2 && c == 3)) rel[size_t(a)][size_t(b)] = 1;
      }
    if (n == 7) rel[5][0] = 1;  // into a null block
    if (n == 8) rel[0][2] = 0;  // out of a complete block
    std::set<std::vector<int>> argmin;
    const double best = BruteForceMinimum(rel, 3, argmin);
    // The planted partition has to be the one best solution. With a tie, the run could rightly end
    // in another partition and the comparison below would fail without a fault in the run.
    ASSERT_EQ(argmin, std::set<std::vector<int>>{Canonical(OneBased(planted))});
    TestRun t;
    std::vector<L> lines;
    for (int a = 0; a < n; ++a)
      for (int b = 0; b < n; ++b)
        if (rel[size_t(a)][size_t(b)]) lines.push_back({a + 1, b + 1});
    MakeNetwork(t, n, lines);
    Blockmodel m = Structural();
    m.clusters = 3;
    BlockmodelRunOptions o;
    // The number of repetitions is taken from the beginning of the caption's text, so the words
    // after it are free.
    o.repetitionsCaption = "30 repetitions";
    ASSERT_TRUE(RunBlockmodeling(t.p, m, o));
    EXPECT_EQ(FinalErrorLine(t), "Final error = " + Fixed3(best));
    EXPECT_EQ(Canonical(CurrentClasses(t)), Canonical(OneBased(planted)));
    // A short report without the options: the description and the final part only.
    const auto tmp = TmpLines(t);
    EXPECT_EQ(tmp[0], "Model2 description: Structural Equivalence");
    EXPECT_EQ(tmp[1], std::string(78, '-'));
    EXPECT_FALSE(Has(tmp, "Matrix:"));
    EXPECT_FALSE(Has(tmp, " Top Ten"));
    EXPECT_FALSE(Has(tmp, "Error type: constant"));
    EXPECT_TRUE(Has(tmp, "Image matrix definition:"));
    EXPECT_TRUE(Has(tmp, " 1:" + std::string(8, ' ') + "[ -  com]" + std::string(8, ' ') + "[ -  com]" +
                             std::string(8, ' ') + "[ -  com]"));
    EXPECT_TRUE(Has(tmp, "Final Image Matrix: "));
    const auto report = ReportLines(t);
    EXPECT_TRUE(Has(report, "Blockmodeling using network: " + t.p.nets.CurrentNetwork->vsebina));
    EXPECT_TRUE(Has(report, FinalErrorLine(t)));
  }
}

TEST(BlockmodelRun, TwoEqualSolutionsGiveTwoPartitions) {
  // Edges 1-2 and 3-4 into three clusters: {1,2},{3},{4} and {1},{2},{3,4} fit exactly, nothing else does.
  TestRun t;
  MakeNetwork(t, 4, {{1, 2, true}, {3, 4, true}});
  Blockmodel m = Structural();
  m.clusters = 3;
  BlockmodelRunOptions o;
  o.repetitionsCaption = "20 repetitions";
  ASSERT_TRUE(RunBlockmodeling(t.p, m, o));
  ASSERT_EQ(PartitionCount(t), 2);
  const clu1* first = t.p.Partitions.PartitionList;
  const clu1* second = first->nasl;
  EXPECT_EQ(first->vsebina, "1. BlockModel [Structural Equivalence] of N1 [1] (4)");
  EXPECT_EQ(second->vsebina, "2. BlockModel [Structural Equivalence] of N1 [2] (4)");
  // The order in which the two solutions are found does not matter, so they are compared as a set.
  // Five entries are copied: the unused one and four vertices.
  std::set<std::vector<int>> found = {Canonical(std::vector<int>(first->p.begin(), first->p.begin() + 5)),
                                      Canonical(std::vector<int>(second->p.begin(), second->p.begin() + 5))};
  EXPECT_EQ(found, (std::set<std::vector<int>>{{1, 1, 2, 3}, {1, 2, 3, 3}}));
  EXPECT_EQ(t.p.Partitions.CurrentPartition, first);
  EXPECT_EQ(t.p.Selectors().Clustering.Text(), first->vsebina);
  const auto tmp = TmpLines(t);
  EXPECT_TRUE(Has(tmp, "Final Image Matrix (for the first obtained solution): "));
  EXPECT_TRUE(Has(tmp, "Final Error Matrix (for the first obtained solution): "));
  EXPECT_EQ(FinalErrorLine(t), "Final error = 0.000 (2 solutions)");
  // Exact fits are listed once under their heading.
  EXPECT_EQ(std::count(tmp.begin(), tmp.end(), " Equivalences"), 1);
}

TEST(BlockmodelRun, RepetitionsUseTheSchemesInTurn) {
  // On an empty network every partition fits exactly, so each repetition keeps its starting partition:
  // the top ten lists them. A reference generator replays schemes 1, 2 and 0 with their shuffles.
  TestRun t;
  MakeNetwork(t, 6, {});
  Blockmodel m = Structural();
  m.clusters = 3;
  BlockmodelRunOptions o;
  o.repetitionsCaption = "3 repetitions";
  o.shortReport = false;
  ASSERT_TRUE(RunBlockmodeling(t.p, m, o));
  // The reference must draw exactly the numbers that the run draws, from the same seed and in the
  // same order. One draw more or fewer in a scheme or a shuffle would shift all the following
  // repetitions.
  tk::Random ref;
  ref.seed = uint32_t(t.clock.ticks);
  auto sets = [](const std::vector<int>& p) {
    std::string s;
    for (int c = 1; c <= 3; ++c) {
      s += " { ";
      for (int u = 1; u <= 6; ++u)
        if (p[size_t(u)] == c) s += IntToText(u) + " ";
      s += "}";
    }
    return s + "  ";
  };
  const auto tmp = TmpLines(t);
  for (int rep = 1; rep <= 3; ++rep) {
    std::vector<int> p(7);
    for (int i = 1; i <= 6; ++i) {
      // Repetition 3 deals the units round, giving sizes 2, 2 and 2. Repetition 1 puts units 3 to
      // 6 into the last cluster, giving 1, 1 and 4. Repetition 2 gives one unit to each cluster
      // first, so that none is empty, and draws the rest; it alone uses random numbers before the
      // shuffle.
      if (rep == 3) p[size_t(i)] = i % 3 + 1;
      else if (rep == 1) p[size_t(i)] = std::min(i, 3);
      else p[size_t(i)] = i <= 3 ? i : int(3 * ref.NextReal()) + 1;
    }
    // Shuffles from the top down, swapping place i with one of the places 1 to i. The classes only
    // change places, so the cluster sizes stay those of the scheme.
    for (int i = 6; i >= 2; --i) std::swap(p[size_t(i)], p[size_t(int(i * ref.NextReal()) + 1)]);
    std::vector<int> sizes(4);
    for (int i = 1; i <= 6; ++i) ++sizes[size_t(p[size_t(i)])];
    // Sorting starts after the unused entry 0, because the shuffle does not fix which cluster
    // number has which size... only the set of sizes is compared.
    std::sort(sizes.begin() + 1, sizes.end());
    if (rep == 1) {
      EXPECT_EQ(sizes, (std::vector<int>{0, 1, 1, 4}));
    }
    if (rep == 3) {
      EXPECT_EQ(sizes, (std::vector<int>{0, 2, 2, 2}));
    }
    EXPECT_TRUE(Has(tmp, IntToTextWidth(rep, 6) + ":" + sets(p) + "Error =      0.000")) << rep;
    EXPECT_TRUE(Has(tmp, IntToTextWidth(rep, 6) + ":" + sets(p))) << rep;  // the exact fit
  }
  // Every repetition ties the best error and is announced.
  const auto report = ReportLines(t);
  for (int rep = 1; rep <= 3; ++rep)
    EXPECT_TRUE(Has(report, "   Repetition: " + IntToTextWidth(rep, 5) + ",        Error=     0.000"));
}

TEST(BlockmodelRun, GivenStartHasOneRepetitionAndItsInitialReport) {
  // Planted clusters {1,2,3} complete inside and complete to {4,5}; 6 and 7 alone in a null cluster. The
  // start puts vertex 3 in the wrong cluster; the optimisation takes it back.
  TestRun t;
  std::vector<L> lines;
  for (int a = 1; a <= 3; ++a) {
    for (int b = 1; b <= 3; ++b)
      if (a != b) lines.push_back({a, b});
    for (int b = 4; b <= 5; ++b) lines.push_back({a, b});
  }
  MakeNetwork(t, 7, lines);
  MakePartition(t, {1, 1, 2, 2, 2, 3, 3});
  Blockmodel m = Structural();
  // Zero clusters means that the run starts from the current partition. The start is then fixed,
  // so the 100 repetitions asked for below shrink to one, as the count of Repetition lines
  // confirms.
  m.clusters = 0;
  BlockmodelRunOptions o;
  o.shortReport = false;
  o.restrictedOptions = false;
  o.repetitionsCaption = "100 repetitions";
  ASSERT_TRUE(RunBlockmodeling(t.p, m, o));
  ASSERT_EQ(PartitionCount(t), 2);
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina,
            "2. Optimized BlockModel [Structural Equivalence] of N1 using C1 [1] (7)");
  EXPECT_EQ(Canonical(CurrentClasses(t)), (std::vector<int>{1, 1, 1, 2, 2, 3, 3}));
  const auto tmp = TmpLines(t);
  for (const char* line : {"Matrix:", "Error type: constant", "Minimal dom/fun/par size: 1",
                           "Averaging rule: 0-No, 1-Ave: 0", "       Weights, Priorities, Sequence",
                           "    0 :     1.000    1    0", "   12 :     1.000   13   12",
                           "Density:  0.75000  0.50000", "Initial Partition:", "Cluster 2 / 3",
                           "Matrix reordered according to initial partition:", "Initial Image Matrix: ",
                           "Initial Error Matrix: ", " Top Ten", "Cluster 1", "   1   2   3", "Reordered Matrix:",
                           "Final Image Matrix: ", "Final Error Matrix: ", "Final error = 0.000"})
    EXPECT_TRUE(Has(tmp, line)) << line;
  // Start: clusters {1,2}, {3,4,5}, {6,7}: the arcs 3 -> 1, 3 -> 2 (2 of 6 cells) and 3 -> 4, 3 -> 5 (2 of the
  // 6 off-diagonal cells of {3,4,5}) do not fit.
  EXPECT_TRUE(Has(tmp, "Initial error = 4.000"));
  // The heading of the initial partition is looked up first, since the line after it holds the
  // members; the assertion keeps the iterator from being read at the end.
  auto head = std::find(tmp.begin(), tmp.end(), "Cluster 1 / 2");
  ASSERT_NE(head, tmp.end());
  EXPECT_EQ(*(head + 1), "    1 v1        " "    2 v2        ");  // default labels, 10 wide
  EXPECT_FALSE(Has(tmp, "Value Matrix: "));
  const auto report = ReportLines(t);
  EXPECT_EQ(std::count_if(report.begin(), report.end(),
                          [](const std::string& l) { return l.rfind("   Repetition:", 0) == 0; }),
            1);

  // Three repetitions ending in the one exact partition: three slots, one partition.
  TestRun r;
  MakeNetwork(r, 7, lines);
  Blockmodel rm = Structural();
  rm.clusters = 3;
  // Averaging adds the Value Matrix to the report; the run above without it must not print one.
  rm.averagingRule = 1;
  o.repetitionsCaption = "3 repetitions";
  ASSERT_TRUE(RunBlockmodeling(r.p, rm, o));
  EXPECT_EQ(PartitionCount(r), 1);
  EXPECT_EQ(r.p.Partitions.CurrentPartition->vsebina, "1. BlockModel [Structural Equivalence] of N1 [1] (7)");
  EXPECT_EQ(FinalErrorLine(r), "Final error = 0.000");
  const auto rt = TmpLines(r);
  EXPECT_FALSE(Has(rt, "Initial Image Matrix: "));
  EXPECT_TRUE(Has(rt, "Value Matrix: "));
  // Each repetition keeps its own place among the listed results, even when all three end in the
  // same partition. Only the stored partitions are freed of duplicates.
  int listed = 0;
  for (const std::string& l : rt)
    if (l.find("Error =      0.000") != std::string::npos) ++listed;
  EXPECT_EQ(listed, 3);
}

TEST(BlockmodelRun, PrioritiesDecideTiesInTheImage) {
  // A full 2 x 2 block fits complete, regular and row-dominant with error 0: the earlier priority wins.
  auto imageRow = [](const Blockmodel& m) {
    // Each call builds the same network and start anew, so the image can differ only through the
    // model's priorities.
    TestRun t;
    MakeNetwork(t, 4, {{1, 3}, {1, 4}, {2, 3}, {2, 4}});
    MakePartition(t, {1, 1, 2, 2});
    BlockmodelRunOptions o;
    EXPECT_TRUE(RunBlockmodeling(t.p, m, o));
    const auto tmp = TmpLines(t);
    auto it = std::find(tmp.begin(), tmp.end(), "Final Image Matrix: ");
    // The row of cluster 1 stands three lines below the heading. The distance is checked before
    // the step, and a missing or cut-off image gives an empty string that fails the comparison.
    return it != tmp.end() && tmp.end() - it > 4 ? *(it + 3) : std::string();
  };
  Blockmodel m = OnlyCells({{{1, 2}, Set({Complete, Regular, RowDominant})}});
  m.clusters = 0;
  EXPECT_EQ(imageRow(m), "     1  dnc com");
  // Regular moves ahead of complete while the errors stay tied at 0, so only the choice of name in
  // the image changes.
  ASSERT_TRUE(ChangeBlockPriority(m, Regular, 1));
  EXPECT_EQ(imageRow(m), "     1  dnc reg");
}

TEST(BlockmodelRun, RefusedInputsMakeNothing) {
  struct Case {
    const char* what;
    // setup may change the model, the program or both; it runs after the network of 6 vertices is
    // made, so a partition it adds can be given a wrong size on purpose.
    std::function<void(TestRun&, Blockmodel&)> setup;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"clashing priorities", [](TestRun&, Blockmodel& m) { m.priorityOrder[3] = 99; }, "Priorities are not OK!"},
      {"constraint vertex outside", [](TestRun&, Blockmodel& m) { m.constraints = {{SameCluster, 1, 1, 9}}; },
       "Constraint 1 names a vertex outside the network!"},
      {"constraint vertex 0", [](TestRun&, Blockmodel& m) { m.constraints = {{VertexInCluster, 1, 0, 1}}; },
       "Constraint 1 names a vertex outside the network!"},
      {"more clusters than vertices", [](TestRun&, Blockmodel& m) { m.clusters = 7; },
       "Number of clusters must lie between 2 and 6!"},
      {"class 21", [](TestRun& t, Blockmodel& m) { m.clusters = 0; MakePartition(t, {1, 2, 21, 1, 1, 1}); },
       "Partition classes must lie between 1 and 20!"},
      {"class 0", [](TestRun& t, Blockmodel& m) { m.clusters = 0; MakePartition(t, {1, 2, 0, 1, 1, 1}); },
       "Partition classes must lie between 1 and 20!"},
      {"partition of another size", [](TestRun& t, Blockmodel& m) { m.clusters = 0; MakePartition(t, {1, 2}); },
       "Network and Partition of equal size needed!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestRun t;
    MakeNetwork(t, 6, {{1, 2}});
    Blockmodel m = Structural();
    c.setup(t, m);
    // Counted after setup, because some cases add a start partition of their own.
    const int before = PartitionCount(t);
    EXPECT_FALSE(RunBlockmodeling(t.p, m, BlockmodelRunOptions{}));
    ASSERT_FALSE(t.dialogs.shown.empty());
    EXPECT_EQ(t.dialogs.shown.back().text, c.message);
    EXPECT_EQ(PartitionCount(t), before);
    // The refusal has to come before the report file is created, so a refused run leaves no
    // half-written one behind.
    EXPECT_FALSE(std::filesystem::exists(t.dir / "x.tmp"));
  }
  TestRun big;
  // 256 is the smallest size refused.
  MakeNetwork(big, 256, {});
  EXPECT_FALSE(RunBlockmodeling(big.p, Structural(), BlockmodelRunOptions{}));
  EXPECT_EQ(big.dialogs.shown.back().text, "Number of vertices must be lower that 256!");
  // 2-mode: column classes must follow the row classes.
  TestRun two;
  MakeNetwork(two, 5, {{1, 4, true}}, 2);
  // Vertices 1 and 2 are rows with classes 1 and 2, but vertex 3 is a column and has class 2 as
  // well. Row and column clusters may not share a number.
  MakePartition(two, {1, 2, 2, 3, 3});
  Blockmodel tm;
  InitTwoModeBlockmodel(tm);
  ApplyStructuralEquivalence(tm);
  // In a 2-mode model this is the setting that makes the run use the given partition as its start.
  tm.randomRowClusters = 0;
  EXPECT_FALSE(RunTwoModeBlockmodeling(two.p, tm, BlockmodelRunOptions{}));
  EXPECT_EQ(PartitionCount(two), 1);
}

TEST(BlockmodelRun, TwoModePlantedBlocksGiveTheBruteForceMinimum) {
  // Rows {1,2},{3,4} and columns {1,2,3},{4,5}: the diagonal blocks complete, one cell flipped.
  const int R = 4, C = 5;
  const std::vector<int> rowPlant = {1, 1, 2, 2}, colPlant = {1, 1, 1, 2, 2};
  std::vector<std::vector<int>> rel(R, std::vector<int>(C, 0));
  for (int a = 0; a < R; ++a)
    for (int b = 0; b < C; ++b) rel[size_t(a)][size_t(b)] = rowPlant[size_t(a)] == colPlant[size_t(b)];
  // The flipped cell joins row 1 to column 5, in a block that is otherwise null, so the planted
  // partition costs exactly 1.
  rel[0][4] = 1;
  TestRun t;
  std::vector<L> lines;
  for (int a = 0; a < R; ++a)
    for (int b = 0; b < C; ++b)
      if (rel[size_t(a)][size_t(b)]) lines.push_back({a + 1, R + b + 1, true});
  MakeNetwork(t, R + C, lines, R);
  // Brute force over every row and column partition into two clusters each.
  double best = 1e300;
  // Each bit of rm and cm puts one row or column into cluster 0 or 1. Masks with all bits equal
  // would leave a cluster empty and are skipped. Swapping the two clusters visits the same
  // partition again, which does no harm to a minimum.
  for (int rm = 0; rm < (1 << R); ++rm)
    for (int cm = 0; cm < (1 << C); ++cm) {
      if (rm == 0 || rm == (1 << R) - 1 || cm == 0 || cm == (1 << C) - 1) continue;
      double e = 0;
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
          int ones = 0, zeros = 0;
          for (int a = 0; a < R; ++a)
            for (int b = 0; b < C; ++b)
              if (((rm >> a) & 1) == r && ((cm >> b) & 1) == c) (rel[size_t(a)][size_t(b)] ? ones : zeros)++;
          e += std::min(ones, zeros);
        }
      best = std::min(best, e);
    }
  ASSERT_EQ(best, 1.0);
  Blockmodel m;
  InitTwoModeBlockmodel(m);
  ApplyStructuralEquivalence(m);
  m.name = "Structural Equivalence";
  BlockmodelRunOptions o;
  o.repetitionsCaption = "20 rep.";
  // The brute force counts all cells alike, so the run must not leave out the diagonal if the two
  // errors are to agree.
  o.ignoreDiagonal = false;
  ASSERT_TRUE(RunTwoModeBlockmodeling(t.p, m, o));
  EXPECT_EQ(FinalErrorLine(t), "Final error = " + Fixed3(best));
  const std::vector<int> got = CurrentClasses(t);
  // Column clusters are numbered after the row clusters, so rows must lie in 1..2 and columns in
  // 3..4.
  for (int a = 1; a <= R; ++a) EXPECT_TRUE(got[size_t(a)] >= 1 && got[size_t(a)] <= 2);
  for (int b = R + 1; b <= R + C; ++b) EXPECT_TRUE(got[size_t(b)] >= 3 && got[size_t(b)] <= 4);
  std::vector<int> planted = {0, 1, 1, 2, 2, 3, 3, 3, 4, 4};
  EXPECT_EQ(Canonical(got), Canonical(planted));
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "1. 2-Mode BlockModel [Structural Equivalence] of N1 [1] (9)");
  EXPECT_TRUE(Has(ReportLines(t), "2-mode Blockmodeling using network: " + t.p.nets.CurrentNetwork->vsebina));
  // With the check box the final line says so.
  TestRun d;
  MakeNetwork(d, R + C, lines, R);
  o.ignoreDiagonal = true;
  o.shortReport = false;
  ASSERT_TRUE(RunTwoModeBlockmodeling(d.p, m, o));
  const auto tmp = TmpLines(d);
  EXPECT_EQ(tmp.back(), "Diagonal ignored.");
  EXPECT_TRUE(Has(tmp, "Initial partition: 1"));
  EXPECT_TRUE(Has(tmp, "ROW-Cluster 1"));
  EXPECT_TRUE(Has(tmp, "COL-Cluster 2"));
}

}  // namespace
}  // namespace tulvo::testing

namespace tulvo::testing {
namespace {

// A model with a random set of types (never do-not-care) and a random penalty in every cell, uneven
// weights, the Size error type, a minimum size of 2 and constraints: every accepted trial that the trace
// reports, replayed on the partition, must have the error that a full evaluation gives.
Blockmodel RandomModel(std::mt19937& gen, bool twoMode) {
  Blockmodel m;
  if (twoMode) InitTwoModeBlockmodel(m);
  else InitBlockmodel(m);
  for (int i = 1; i <= 20; ++i)
    for (int j = 1; j <= 20; ++j) {
      BlockTypeSet s = 0;
      // Repeats the draw until at least one type is in, as a cell without types could not be given
      // an error. The number of draws varies, so a change here also changes the networks and
      // models made later from the same generator.
      while (s == 0)
        for (int t = 0; t <= m.lastType; ++t)
          if (t != DoNotCare && gen() % 3 == 0) s |= BlockTypeSet(1u << t);
      m.allowedTypes[size_t(i)][size_t(j)] = s;
      m.penalties[size_t(i)][size_t(j)] = int(1 + gen() % 4);
    }
  // Weights run from 0.5 to 1.5 in quarters, which a double holds exactly.
  for (int t = 0; t <= m.lastType; ++t) m.weights[size_t(t)] = 0.5 + 0.25 * double(gen() % 5);
  m.errorType = 2;
  m.minDomFunRegSize = 2;
  m.diagonalDensity = 0.3;
  m.density = 0.4;
  // With both counts at 0 the run starts from the test's own partition. The replay depends on
  // this, because it has to know the state before the first step.
  m.clusters = 0;
  m.randomRowClusters = 0;
  m.name = "random";
  return m;
}

// A move takes unit u from cluster a to cluster b and leaves v at 0. A transposition swaps u,
// which was in a, with v, which was in b. The error stays as text, to be compared as printed.
struct TraceStep {
  std::string kind;
  int u, a, v, b;
  std::string error;
};

std::vector<TraceStep> Trace(TestRun& t) {
  std::vector<TraceStep> steps;
  for (const std::string& l : ReportLines(t)) {
    // Only lines with this mark are steps. The mark has 13 characters, so the error's text begins
    // right after it with its leading blanks kept.
    const size_t e = l.find("      error =");
    if (e == std::string::npos) continue;
    TraceStep s{};
    s.error = l.substr(e + 13);
    std::string head = l.substr(0, e);
    for (const char* kind : {" Move unit ", " Move row unit ", " Move col unit ", " Transpose units ",
                             " Transpose rows ", " Transpose cols "})
      if (head.rfind(kind, 0) == 0) s.kind = kind;
    // The kind is cut off and everything except digits turned into blanks, so the numbers can be
    // read whatever words stand between them. The cast keeps isdigit from being given a negative
    // value.
    std::string rest = head.substr(s.kind.size());
    for (char& c : rest)
      if (!std::isdigit(static_cast<unsigned char>(c))) c = ' ';
    std::istringstream in(rest);
    if (s.kind.find("Move") != std::string::npos) in >> s.u >> s.a >> s.b;
    else in >> s.u >> s.a >> s.v >> s.b;
    steps.push_back(s);
  }
  return steps;
}

TEST(BlockmodelRun, EveryAcceptedTrialHasTheErrorOfAFullEvaluation) {
  std::mt19937 gen(4646);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    TestRun t;
    RandomNetwork(t, gen, 14, 60, 0.3);
    std::vector<int> part(15);
    // Vertices 1 to 4 get classes 2, 3, 4 and 1, and so on round, so all four clusters start with
    // members.
    for (int v = 1; v <= 14; ++v) part[size_t(v)] = v % 4 + 1;
    MakePartition(t, std::vector<int>(part.begin() + 1, part.end()));
    Blockmodel m = RandomModel(gen, false);
    m.constraints = {{SameCluster, 3, 1, 2}, {MinClusterSize, 2, 5, 1}, {MaxClusterSize, 1, 3, 2}};
    BlockmodelRunOptions o;
    o.trace = true;
    ASSERT_TRUE(RunBlockmodeling(t.p, m, o));
    const auto steps = Trace(t);
    EXPECT_FALSE(steps.empty());
    // The run keeps its error by changes from step to step, while the replay evaluates each state
    // from scratch; a wrong change would part the two. The assertions on the old clusters stop the
    // replay as soon as it loses the run's state.
    for (const TraceStep& s : steps) {
      if (s.kind == " Move unit ") {
        ASSERT_EQ(part[size_t(s.u)], s.a);
        part[size_t(s.u)] = s.b;
      } else {
        ASSERT_EQ(part[size_t(s.u)], s.a);
        ASSERT_EQ(part[size_t(s.v)], s.b);
        std::swap(part[size_t(s.u)], part[size_t(s.v)]);
      }
      // Both errors are compared as text with three decimals, so small rounding differences
      // between the two ways of adding do not matter unless they reach the printed digits.
      EXPECT_EQ(RealToText(BlockmodelErrorOf(t.p, m, part, 4), 9, 3), s.error);
    }
    EXPECT_EQ(Canonical(CurrentClasses(t)), Canonical(part));
  }
  // 2-mode: rows 1..6, columns 7..15 of a random bipartite network.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    TestRun t;
    std::vector<L> lines;
    // Drawn pairs may repeat, so the network can contain the same line more than once.
    for (int i = 0; i < 30; ++i) lines.push_back({int(1 + gen() % 6), int(7 + gen() % 9), true});
    MakeNetwork(t, 15, lines, 6);
    std::vector<int> part(16);
    for (int v = 1; v <= 6; ++v) part[size_t(v)] = v % 3 + 1;
    // Columns take classes 4 and 5, after the three row classes: an even v gives 4 and an odd one
    // 5.
    for (int v = 7; v <= 15; ++v) part[size_t(v)] = 3 + v % 2 + 1;
    MakePartition(t, std::vector<int>(part.begin() + 1, part.end()));
    Blockmodel m = RandomModel(gen, true);
    m.constraints = {{SameCluster, 3, 7, 8}, {MinClusterSize, 2, 4, 5}, {VertexInCluster, 1, 2, 1}};
    BlockmodelRunOptions o;
    o.trace = true;
    o.ignoreDiagonal = round == 1;
    ASSERT_TRUE(RunTwoModeBlockmodeling(t.p, m, o));
    const auto steps = Trace(t);
    EXPECT_FALSE(steps.empty());
    for (const TraceStep& s : steps) {
      // The trace counts units and clusters of each mode from 1, while the partition counts
      // through both. For a column step 6 is added to the unit and 3 to the cluster: column unit 2
      // in cluster 1 is vertex 8 in class 4.
      const int base = s.kind.find("col") != std::string::npos ? 6 : 0;
      const int raise = base == 6 ? 3 : 0;
      if (s.kind.find("Move") != std::string::npos) {
        ASSERT_EQ(part[size_t(base + s.u)], raise + s.a);
        part[size_t(base + s.u)] = raise + s.b;
      } else {
        ASSERT_EQ(part[size_t(base + s.u)], raise + s.a);
        ASSERT_EQ(part[size_t(base + s.v)], raise + s.b);
        std::swap(part[size_t(base + s.u)], part[size_t(base + s.v)]);
      }
      // The diagonal switch must be the one used in the run; it is on only in the second round.
      EXPECT_EQ(RealToText(TwoModeBlockmodelErrorOf(t.p, m, part, 3, 2, o.ignoreDiagonal), 9, 3), s.error);
    }
    // Compared without renumbering, so the clusters must also have kept their numbers, and with
    // them the division between row and column classes.
    EXPECT_EQ(CurrentClasses(t), part);
  }
}

}  // namespace
}  // namespace tulvo::testing

namespace tulvo::testing {
namespace {

TEST(BlockmodelRun, GapsInTheStartingClassesAreEmptyClusters) {
  // Classes 1 and 3: cluster 2 starts empty. Its five blocks have no cells; under the Size error type each
  // counts as one cell: (0 + 1) / 1. The block {1,2} x {1,2} holding 1 -> 2 costs (1 + 1) / 4, the three
  // null blocks of 2 x 2 cells 1/4 each: 6.25 in all.
  TestRun t;
  MakeNetwork(t, 4, {{1, 2}});
  MakePartition(t, {1, 1, 3, 3});
  Blockmodel m = Structural();
  m.clusters = 0;
  m.errorType = 2;
  // Averaging divides by the number of cells, which is 0 in the blocks of the empty cluster. It is
  // switched on so that such a division would show in the report.
  m.averagingRule = 1;
  ASSERT_TRUE(RunBlockmodeling(t.p, m, BlockmodelRunOptions{}));
  const auto tmp = TmpLines(t);
  EXPECT_TRUE(Has(tmp, "Initial error = 6.250"));
  // A division by zero would be printed as "nan" or "inf", so each line is searched for both,
  // wherever the value might stand.
  for (const std::string& l : tmp) {
    EXPECT_EQ(l.find("nan"), std::string::npos) << l;
    EXPECT_EQ(l.find("inf"), std::string::npos) << l;
  }
  EXPECT_TRUE(Has(tmp, "Value Matrix: "));
  EXPECT_NE(FinalErrorLine(t), "");
}

}  // namespace
}  // namespace tulvo::testing
