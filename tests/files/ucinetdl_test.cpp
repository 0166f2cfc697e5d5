/*
 * Checks both directions of the DL matrix format, from text to network and from network to text.
 * The reader tests hand content to ReadNet in a fresh ForeignRun and look at the current network's
 * sizes, title, labels and lines, the session log and the message boxes. The writer tests build a
 * network with NewCurrentNetwork and AddLine, save it with WriteNetworkFile, and then compare the
 * file's text or read it back into the same run. Vertices are numbered from 1, and a refused read
 * must leave the network list and the numbering untouched.
 */
#include <gtest/gtest.h>

#include "files/nettokens.h"
#include "files/netwrite.h"
#include "foreign_testing.h"

namespace tulvo {
namespace {

using testing::FileLines;
using testing::Fixture;
using testing::ForeignRun;
using testing::LineData;
using testing::LinesOf;
using testing::Messages;
using testing::ReadNet;
using testing::V;

TEST(UcinetDl, OneModeFileWithTwoRelationsLabelsAndASplitRow) {
  ForeignRun t;
  // Read under another extension: the format comes from the content.
  ASSERT_TRUE(ReadNet(t, "a.txt", Fixture("ucinetdl/onemode.txt")));
  const Network& net = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(net.dimen, 3);
  EXPECT_EQ(net.dimen2, 0);
  EXPECT_EQ(net.vsebina, "1. " + (t.dir / "a.txt") + " (3)");
  EXPECT_EQ(V(t, 1).id, "Ann");
  EXPECT_EQ(V(t, 2).id, "Bob");
  EXPECT_EQ(V(t, 3).id, "Cy");
  // The relation with the higher number stands first in this string; the writer test below sets
  // its names in the same order.
  EXPECT_EQ(net.mulnet, "*2* \"advice\" *1* \"friend\" ");
  // The fields are from, to, edge flag, value and relation. So {1, 2, false, 2, 1, ""} is an arc
  // 1->2 of value 2 in relation 1, and the last entry is a loop at vertex 2 in relation 2.
  // Diagonal entries therefore count as lines.
  EXPECT_EQ(LinesOf(net), (std::vector<LineData>{{1, 1, false, 1, 1, ""},
                                                 {1, 2, false, 2, 1, ""},
                                                 {2, 3, false, 3, 1, ""},
                                                 {2, 2, false, 1, 2, ""}}));
  EXPECT_NE(t.Log().find("N 1 RDN \"" + (t.dir / "a.txt") + "\" (3)"), std::string::npos);
  EXPECT_TRUE(Messages(t).empty());
}

// The columns are numbered after the rows: with 2 rows and 3 columns, dimen is 2 + 3 = 5, dimen2
// is the row count 2, and column c is vertex 2 + c. The edge 1-4 thus comes from row 1, column 2,
// and the edge 2-3 from row 2, column 1.
TEST(UcinetDl, TwoModeFileGivesEdgesBetweenRowsAndColumns) {
  ForeignRun t;
  ASSERT_TRUE(ReadNet(t, "b.dat", Fixture("ucinetdl/twomode.dat")));
  const Network& net = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(net.dimen, 5);
  EXPECT_EQ(net.dimen2, 2);
  EXPECT_EQ(net.vsebina, "1. " + (t.dir / "b.dat") + " [2-Mode] (5)");
  const char* labels[] = {"r1", "r2", "c1", "c2", "c3"};
  for (int v = 1; v <= 5; ++v) EXPECT_EQ(V(t, v).id, labels[v - 1]);
  EXPECT_EQ(LinesOf(net), (std::vector<LineData>{{1, 4, true, 1, 1, ""}, {2, 3, true, 2, 1, ""}}));
}

// With no column labels given, the row labels serve for the whole vertex set. One label is quoted
// and one is bare, and the quotes must not end up in the id.
TEST(UcinetDl, RowLabelsOfAOneModeFileNameAllVertices) {
  ForeignRun t;
  ASSERT_TRUE(ReadNet(t, "c.dat", testing::Text({"DL", "N=2", "ROW LABELS:", "\"p\"", "q", "DATA:", "0 1", "0 0"})));
  EXPECT_EQ(V(t, 1).id, "p");
  EXPECT_EQ(V(t, 2).id, "q");
  EXPECT_EQ(LinesOf(*t.p.nets.CurrentNetwork), (std::vector<LineData>{{1, 2, false, 1, 1, ""}}));
}

// The threshold is compared with the size of an entry, not its sign: at 1.5 the entry -2 still
// gives an arc with its sign kept, while 1 and an entry of exactly 1.5 give none. Equal sizes
// after DIM make a one-mode network, so the result is an arc and not an edge.
TEST(UcinetDl, EntriesNotAboveTheThresholdGiveNoLine) {
  ForeignRun t;
  t.p.state.ReadLineThreshold = 1.5;
  ASSERT_TRUE(ReadNet(t, "c.dat", testing::Text({"DL", "DIM 2 2", "DATA:", "1 -2", "1.5 0"})));
  EXPECT_EQ(LinesOf(*t.p.nets.CurrentNetwork), (std::vector<LineData>{{1, 2, false, -2, 1, ""}}));
}

TEST(UcinetDl, BadOrMissingEntriesEndTheReadAndLeaveNothing) {
  // Besides the fixture there are two files that stop too early: N=2 needs four entries and gets
  // two, and N=2 NM=2 needs 2 * 2 * 2 = 8 and gets four.
  for (std::string content : {Fixture("ucinetdl/badentry.dat"), testing::Text({"DL", "N=2", "DATA:", "0 1"}),
                              testing::Text({"DL", "N=2 NM=2", "DATA:", "0 1", "1 0"})}) {
    ForeignRun t;
    EXPECT_FALSE(ReadNet(t, "bad.dat", content));
    EXPECT_EQ(Messages(t), (std::vector<std::string>{"Error in matrix definition!"}));
    EXPECT_EQ(t.p.nets.NetworkList, nullptr);
    // A failed read must not use up a number, or the next network would start at 2.
    EXPECT_EQ(t.p.nets.NextNetworkNumber, 1);
    EXPECT_EQ(t.Log().find(" RDN "), std::string::npos);
  }
}

// The size on the "DL" line, as most programs write it, reads like the same file with the size on a
// line of its own; every line of the file is counted once.
TEST(UcinetDl, TheSizeOnTheDlLineReadsLikeItsTwoLineForm) {
  using testing::Text;
  // The count belongs to the one-line form, since the other form can hold one line more: the
  // second case has a heading, "DATA:" and four rows, so 6, against 7 when the size stands apart.
  const struct {
    std::string oneLine, twoLines;
    int lines;  // of the one-line form
  } cases[] = {
      {Fixture("ucinetdl/oneline.dat"),
       Text({"dl", "n=3", "format=fullmatrix", "labels:", "Ann", "\"Bob\"", "Cy", "data:", "0 1 0", "0 0 2", "3 0 0"}),
       9},
      {Text({"DL N=2 NM=2 FORMAT=FULLMATRIX", "DATA:", "0 1", "0 0", "1 0", "0 0"}),
       Text({"DL", "N=2 NM=2", "DATA:", "0 1", "0 0", "1 0", "0 0"}), 6},
      {Text({"dl nr=2, nc=3", "row labels:", "r1", "r2", "data:", "0 1 0", "2 0 0"}),
       Text({"dl", "nr=2, nc=3", "row labels:", "r1", "r2", "data:", "0 1 0", "2 0 0"}), 7},
      {Text({"DL\tDIM 2 2", "DATA:", "1 1", "0 1"}), Text({"DL", "DIM 2 2", "DATA:", "1 1", "0 1"}), 4},
      // Other words on the "DL" line: the size still comes from the next line.
      {Text({"DL FORMAT=FULLMATRIX", "N=2", "DATA:", "0 1", "1 0"}), Text({"DL", "N=2", "DATA:", "0 1", "1 0"}), 5},
  };
  for (const auto& c : cases) {
    // Two separate runs, so that both networks get number 1 and their titles differ in the
    // directory alone.
    ForeignRun one, two;
    ASSERT_TRUE(ReadNet(one, "a.dat", c.oneLine)) << c.oneLine;
    ASSERT_TRUE(ReadNet(two, "a.dat", c.twoLines)) << c.twoLines;
    const Network& a = *one.p.nets.CurrentNetwork;
    const Network& b = *two.p.nets.CurrentNetwork;
    EXPECT_EQ(a.dimen, b.dimen) << c.oneLine;
    EXPECT_EQ(a.dimen2, b.dimen2) << c.oneLine;
    std::string title = b.vsebina;
    // Puts the first run's path in place of the second's, which makes the titles comparable. If
    // the path were not in the title, find would give npos and replace would throw.
    title.replace(title.find(two.dir / "a.dat"), (two.dir / "a.dat").size(), one.dir / "a.dat");
    EXPECT_EQ(a.vsebina, title) << c.oneLine;
    EXPECT_EQ(a.mulnet, b.mulnet) << c.oneLine;
    EXPECT_EQ(LinesOf(a), LinesOf(b)) << c.oneLine;
    // Two networks without lines would also compare equal, so this makes sure that the matrices
    // were really read.
    EXPECT_FALSE(LinesOf(a).empty()) << c.oneLine;
    for (int v = 1; v <= a.dimen; ++v) EXPECT_EQ(a.vd[size_t(v)]->id, b.vd[size_t(v)]->id) << c.oneLine;
    const std::string count = std::to_string(c.lines);
    // The count is right-aligned in 15 columns: for 9 lines, 14 blanks come before the digit.
    EXPECT_TRUE(testing::ReportHas(one, std::string(15 - count.size(), ' ') + count + " lines read.")) << c.oneLine;
    EXPECT_TRUE(Messages(one).empty()) << c.oneLine;
  }
  // The fixture by hand: labels from the block, a loop-free matrix of three arcs.
  ForeignRun t;
  ASSERT_TRUE(ReadNet(t, "b.dat", Fixture("ucinetdl/oneline.dat")));
  EXPECT_EQ(V(t, 2).id, "Bob");
  EXPECT_EQ(LinesOf(*t.p.nets.CurrentNetwork),
            (std::vector<LineData>{{1, 2, false, 1, 1, ""}, {2, 3, false, 2, 1, ""}, {3, 1, false, 3, 1, ""}}));
}

TEST(UcinetDl, DamagedFilesLeaveNothingHalfRead) {
  testing::ExpectSoundOnDamage("a.dat", Fixture("ucinetdl/onemode.txt"));
  testing::ExpectSoundOnDamage("b.dat", Fixture("ucinetdl/twomode.dat"));
  testing::ExpectSoundOnDamage("c.dat", Fixture("ucinetdl/badentry.dat"));
}

// ---- writer

TEST(UcinetDlWriter, HeaderWithAGapInTheRelationsAndCutLevelLabels) {
  ForeignRun t;
  NewCurrentNetwork(t.p.nets, 2, 0);
  Network& net = *t.p.nets.CurrentNetwork;
  net.vd[1]->id = "Ann & Bo";
  // Relation 2 has neither a name nor a line, yet the file must hold a matrix for it, because the
  // relations are counted up to the highest number, 3. In the level labels it appears as
  // "Network", and "advice (1999)" is cut to "advice".
  net.mulnet = "*3* \"advice (1999)\" *1* \"friend\" ";
  AddLine(net, 1, 2, 1, 1, 2, false);
  AddLine(net, 2, 1, 1, 3, 1, false);
  WriteNetworkFile(t.p, net, t.dir / "w", 7, true);
  std::vector<std::string> lines = FileLines(t.dir / "w.dat");
  // Stops the test before the copy of the first 14 lines below could run past the end of the
  // vector.
  ASSERT_GE(lines.size(), 16u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 14),
            (std::vector<std::string>{"DL", "N=2 NM=3", "FORMAT = FULLMATRIX DIAGONAL PRESENT", "ROW LABELS:",
                                      "\"Ann &#38; Bo\"", "\"v2\"", "COLUMN LABELS:", "\"Ann &#38; Bo\"", "\"v2\"",
                                      "LEVEL LABELS:", "friend", "Network", "advice", "DATA:"}));
  // Three matrices of two rows; the one of relation 2 is all zero.
  ASSERT_EQ(lines.size(), 14u + 6u);
  // The matrices start at index 14 with two rows per relation, so relation 2 has the rows at 14 +
  // 2 and 14 + 3.
  for (int row = 2; row < 4; ++row) {
    size_t i = 0;
    std::string_view l = lines[14 + size_t(row)];
    EXPECT_EQ(netfile::RealOrZero(netfile::SpaceToken(l, i)), 0);
    EXPECT_EQ(netfile::RealOrZero(netfile::SpaceToken(l, i)), 0);
  }
}

// The lines are listed by relation, then row, then column, as they stand in the matrices, because
// the vectors are compared in order. The cases cover a fraction, a negative loop, a second
// relation and a two-mode network; the ids hold a quote, a blank and a non-ASCII letter, which
// must survive the quoting of labels.
TEST(UcinetDlWriter, WrittenAndReadBackGivesTheSameNetwork) {
  struct Case {
    int n, rows;
    std::vector<LineData> lines;
  };
  const Case cases[] = {
      {3, 0, {{1, 2, false, 2.5, 1, ""}, {3, 1, false, 1, 1, ""}, {3, 3, false, -4, 1, ""}, {2, 1, false, 1, 2, ""}}},
      {4, 2, {{1, 3, true, 1, 1, ""}, {2, 4, true, 3, 1, ""}, {1, 4, true, 2, 2, ""}}},
  };
  for (const Case& c : cases) {
    ForeignRun t;
    NewCurrentNetwork(t.p.nets, c.n, c.rows);
    Network& net = *t.p.nets.CurrentNetwork;
    for (int v = 1; v <= c.n; ++v) net.vd[size_t(v)]->id = "n\"" + std::to_string(v) + " \xC3\xA9";
    for (const LineData& d : c.lines) AddLine(net, d.from, d.to, 1, d.relation, d.value, d.edge);
    WriteNetworkFile(t.p, net, t.dir / "w.dat", 7, true);
    ASSERT_TRUE(ReadNet(t, "w.dat", testing::ReadFile(t.dir / "w.dat")));
    const Network& back = *t.p.nets.CurrentNetwork;
    // Reading back adds a second network to the run. Were the current one still the one built
    // here, the comparisons below would match it with itself.
    ASSERT_NE(&back, &net);
    EXPECT_EQ(back.dimen, c.n);
    EXPECT_EQ(back.dimen2, c.rows);
    EXPECT_EQ(LinesOf(back), c.lines);
    for (int v = 1; v <= c.n; ++v) EXPECT_EQ(back.vd[size_t(v)]->id, net.vd[size_t(v)]->id);
  }
}

// Without lines the writer leaves out the "DATA:" part, and the reader has to take that as an
// empty network. This differs from a file that has "DATA:" but too few entries, which is refused.
TEST(UcinetDlWriter, ANetworkWithoutLinesReadsBack) {
  ForeignRun t;
  NewCurrentNetwork(t.p.nets, 2, 0);
  WriteNetworkFile(t.p, *t.p.nets.CurrentNetwork, t.dir / "e.dat", 7, true);
  EXPECT_EQ(FileLines(t.dir / "e.dat"),
            (std::vector<std::string>{"DL", "N=2", "FORMAT = FULLMATRIX DIAGONAL PRESENT", "ROW LABELS:", "\"v1\"",
                                      "\"v2\"", "COLUMN LABELS:", "\"v1\"", "\"v2\""}));
  ASSERT_TRUE(ReadNet(t, "e.dat", testing::ReadFile(t.dir / "e.dat")));
  EXPECT_EQ(t.p.nets.CurrentNetwork->dimen, 2);
  EXPECT_EQ(t.p.nets.CurrentNetwork->l, NoLine);
}

}  // namespace
}  // namespace tulvo
