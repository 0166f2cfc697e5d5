// The Info reports: their text line for line, their CommandResults and their macro lines. Expected texts
// are worked out by hand from the small examples.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <random>
#include <string>
#include <vector>

#include "analysis/info.h"
#include "analysis_testing.h"
#include "model/hierarchy.h"
#include "model/partition.h"
#include "model/valueclasses.h"
#include "model/vector.h"

namespace tulvo {
namespace {

using testing::L;
using testing::LogLines;
using testing::MakeNetwork;
using testing::ReportLines;
using testing::TestRun;
using tk::Answer;
using Strings = std::vector<std::string>;

// The lines of the last report block after its head (empty line, rule, title, rule).
Strings BlockBody(TestRun& t) {
  Strings all = ReportLines(t);
  const std::string rule(78, '-');
  // A block head is a rule, one title line and a rule, so two rules of 78 dashes standing two
  // lines apart mark it. The scan runs to the end, leaving start behind the last head; with no
  // head it stays 0 and the whole report is returned. Tables in a body may use rules of the same
  // width, as the line value table does, so they need more than one row between those rules to
  // avoid being taken for a head.
  size_t start = 0;
  for (size_t i = 0; i + 2 < all.size(); ++i)
    if (all[i] == rule && all[i + 2] == rule) start = i + 3;
  return Strings(all.begin() + long(start), all.end());
}

// Right-aligns s in width columns. The sizes are unsigned, so they are compared before
// subtracting: text wider than the column would otherwise ask for an enormous run of blanks. Such
// text comes back whole, not cut.
std::string W(const std::string& s, size_t width) { return std::string(width > s.size() ? width - s.size() : 0, ' ') + s; }
std::string Dashes(size_t n) { return std::string(n, '-'); }

// The whole line must match, blanks at its end included. Tests use it where only some rows of a
// report matter and their position does not.
bool Contains(const Strings& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The last macro line of the session log ("Msg" lines of report blocks left out).
std::string LastLog(TestRun& t) {
  // An empty log gives an empty string, so a test that expected a macro line fails in its
  // comparison instead of calling back() on an empty vector.
  Strings lines = testing::CommandLines(t);
  return lines.empty() ? "" : lines.back();
}

// The edge 1-2, the arcs 1->2, 1->2 and the arc loop 3->3.
Network& Mixed(TestRun& t, double edgeValue = 1) {
  // Only the edge takes edgeValue; the three arcs keep the value 1. Passing 2 therefore leaves
  // exactly one line whose value is not 1.
  Network& net = MakeNetwork(t, 3, {{1, 2, true, edgeValue}, {1, 2}, {1, 2}, {3, 3}});
  net.vsebina = "1. Mixed (3)";
  return net;
}

// ---------------------------------------------------------------------------------------- General

TEST(InfoNetwork, CountsLoopsMultipleLinesDensityAndAverageDegree) {
  TestRun t;
  Mixed(t);
  ReportNetworkInfo(t.p, 0, 1);
  const std::string rule = Dashes(58);
  EXPECT_EQ(BlockBody(t), Strings({"Number of vertices (n): 3", rule,
                                   "                                       Arcs          Edges", rule,
                                   "Total number of lines       " + W("3", 15) + W("1", 15), rule,
                                   "Number of loops             " + W("1", 15) + W("0", 15),
                                   "Number of multiple lines    " + W("1", 15) + W("0", 15), rule, "",
                                   "Density [loops allowed] = 0.55555556", "Average Degree = 2.66666667", ""}));
  // The 0 and the 1 in front of the dimension are the two ranking numbers handed to the report, so
  // replaying the line asks no question.
  EXPECT_EQ(LastLog(t), "N 1 INFONET 1 0 1 (3)");
  const double* r = t.p.CommandResults;
  EXPECT_EQ(r[1], 3);
  EXPECT_EQ(r[2], 3);
  EXPECT_EQ(r[3], 1);
  // An edge counts as two arcs: 3 arcs + 2 * 1 edge = 5, over 3 * 3 possible pairs. The arc loop
  // is one of the 3 arcs and is not taken off again.
  EXPECT_DOUBLE_EQ(r[4], 5.0 / 9.0);
  EXPECT_EQ(r[5], -999999999);  // the network has a loop
  // Each of the four lines has two ends, the loop included: 2 * 4 / 3.
  EXPECT_DOUBLE_EQ(r[6], 8.0 / 3.0);
}

TEST(InfoNetwork, LinesWithValueOtherThanOneAreCountedApart) {
  TestRun t;
  Mixed(t, 2);
  ReportNetworkInfo(t.p, 0, 1);
  Strings body = BlockBody(t);
  // The rows are read by position up to body[6], so a shorter report has to stop the test here.
  // The two rows split by value stand between the totals and the rule; in the test before, where
  // every line has the value 1, the rule follows the totals directly.
  ASSERT_GE(body.size(), 7u);
  EXPECT_EQ(body[4], "Number of lines with value=1" + W("3", 15) + W("0", 15));
  EXPECT_EQ(body[5], "Number of lines with value#1" + W("0", 15) + W("1", 15));
  EXPECT_EQ(body[6], Dashes(58));
}

TEST(InfoNetwork, MultipleEdgesInEitherOrderAndEdgeLoops) {
  TestRun t;
  // Edges 1-2, 2-1, 1-2 (two beyond the first), the edge loop 2-2 twice, the arcs 2->1 and 1->2 (not
  // multiple of each other nor of the edges).
  MakeNetwork(t, 2, {{1, 2, true}, {2, 1, true}, {1, 2, true}, {2, 2, true}, {2, 2, true}, {2, 1}, {1, 2}});
  ReportNetworkInfo(t.p, 0, 1);
  Strings body = BlockBody(t);
  EXPECT_TRUE(Contains(body, "Total number of lines       " + W("2", 15) + W("5", 15)));
  EXPECT_TRUE(Contains(body, "Number of loops             " + W("0", 15) + W("2", 15)));
  // Two of the three edges between 1 and 2 lie beyond the first, whichever way round they were
  // entered, and the second loop at 2 adds one more: 2 + 1 = 3. The two arcs run in opposite
  // directions, so neither repeats the other.
  EXPECT_TRUE(Contains(body, "Number of multiple lines    " + W("0", 15) + W("3", 15)));
  // (A + 2E - L) / n / n = (2 + 10 - 2) / 4
  EXPECT_TRUE(Contains(body, "Density [loops allowed] = 2.50000000"));
}

// The counting walk of the report as the analyst knows it: every vertex v visits the lines that leave it
// (arcs from v, loops at v, edges at v), with a table per kind of the last vertex from which each other
// end was seen; an edge counts one half per visit, a loop edge a whole.
struct Walked {
  // The counts are doubles because ordinary edges arrive in halves; sums of halves of this size
  // are exact, so they compare cleanly with whole numbers in the end.
  double arcs = 0, edges = 0, arcLoops = 0, edgeLoops = 0, multipleArcs = 0, multipleEdges = 0;
};
Walked WalkCounts(const Network& net) {
  Walked c;
  // The tables are indexed by vertex number, which starts at 1, hence the extra element. The 0
  // they start with lies below every vertex number and so means not seen yet.
  std::vector<int> seenArc(size_t(net.dimen) + 1, 0), seenEdge(size_t(net.dimen) + 1, 0);
  for (int v = 1; v <= net.dimen; ++v) {
    const LineRef start = net.vl[size_t(v)];
    for (LineRef e = FirstLineAt(net, start, v, DirOut); e; e = NextLineAt(net, start, e, v, DirOut)) {
      const Line& l = net.line(e);
      const int w = OtherLineEnd(l, v);
      const bool loop = l.i == l.j;
      if (l.edge) {
        c.edges += loop ? 1 : 0.5;
        if (loop) ++c.edgeLoops;
        // The entry for w holds the last vertex that saw it, so writing v marks w as seen from v
        // and no table has to be cleared between vertices. Three edges 1-2: vertex 1 marks 2 at
        // the first and adds a half for each of the other two, vertex 2 does the same, and the
        // total is 4 * 0.5 = 2 multiple edges.
        if (seenEdge[size_t(w)] < v) seenEdge[size_t(w)] = v;
        else c.multipleEdges += loop ? 1 : 0.5;
      } else {
        ++c.arcs;
        if (loop) ++c.arcLoops;
        // An arc is met from its tail alone, so it counts one in full. 1->2 and 2->1 are met from
        // different vertices and do not count as multiples of each other.
        if (seenArc[size_t(w)] < v) seenArc[size_t(w)] = v;
        else ++c.multipleArcs;
      }
    }
  }
  return c;
}

// Rounds before printing, since to_string of a double would add six decimals; the width is that of
// the Arcs and Edges columns.
std::string Whole(double x) { return W(std::to_string(std::llround(x)), 15); }

TEST(InfoNetwork, CountsAgreeWithTheVertexWalkOnRandomNetworks) {
  std::mt19937 gen(19);
  for (int round = 0; round < 30; ++round) {
    TestRun t;
    // At most 8 vertices with up to 39 lines make loops and multiple lines common, so the rows
    // under test are rarely all zero. The fixed seed repeats the same networks on every run, and
    // the round number in a failure message identifies one.
    const int n = 1 + int(gen() % 8);
    Network& net = testing::RandomNetwork(t, gen, n, int(gen() % 40), 0.4);
    const Walked c = WalkCounts(net);
    ReportNetworkInfo(t.p, 0, 1);
    Strings body = BlockBody(t);
    EXPECT_TRUE(Contains(body, "Total number of lines       " + Whole(c.arcs) + Whole(c.edges))) << round;
    EXPECT_TRUE(Contains(body, "Number of loops             " + Whole(c.arcLoops) + Whole(c.edgeLoops))) << round;
    EXPECT_TRUE(Contains(body, "Number of multiple lines    " + Whole(c.multipleArcs) + Whole(c.multipleEdges)))
        << round;
  }
}

TEST(InfoNetwork, LooplessDensitiesAndTheMissingValueForADivisorOfZero) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 2, true}, {2, 3, true}});
  ReportNetworkInfo(t.p, 0, 1);
  Strings body = BlockBody(t);
  // Two edges count as four arcs: 4 / (3 * 3) with loops allowed, and 4 / (3 * 2) when the
  // diagonal is left out. A network without loops gets both densities, one with a loop only the
  // first.
  EXPECT_TRUE(Contains(body, "Density1 [loops allowed] = 0.44444444"));
  EXPECT_TRUE(Contains(body, "Density2 [no loops allowed] = 0.66666667"));
  EXPECT_DOUBLE_EQ(t.p.CommandResults[5], 4.0 / 6.0);

  TestRun one;
  // A single vertex has 1 * 0 = 0 pairs without the diagonal. The second density is then the
  // missing value 999999998 instead of a quotient by zero, both in the text and in
  // CommandResults[5]; the first density is still 0 / 1.
  MakeNetwork(one, 1, {});
  ReportNetworkInfo(one.p, 0, 1);
  body = BlockBody(one);
  EXPECT_TRUE(Contains(body, "Density1 [loops allowed] = 0.00000000"));
  EXPECT_TRUE(Contains(body, "Density2 [no loops allowed] = 999999998.00000000"));
  EXPECT_EQ(one.p.CommandResults[5], 999999998);
}

TEST(InfoNetwork, TwoModeDensity) {
  TestRun t;
  // The last argument makes the first 2 of the 5 vertices rows, which leaves 3 columns. Three
  // lines over 2 * 3 cells give 0.5; here an edge counts once, not twice.
  MakeNetwork(t, 5, {{1, 3, true}, {2, 4, true}, {1, 5, true}}, 2);
  ReportNetworkInfo(t.p, 0, 1);
  Strings body = BlockBody(t);
  EXPECT_TRUE(Contains(body, "2-Mode Network: Rows=2, Cols=3"));
  EXPECT_TRUE(Contains(body, "                Density [2-Mode] = 0.50000000"));
}

// 1->2 (5), 2->3 (1), 3->1 (3), the edge 1-3 (4).
Network& Valued(TestRun& t) {
  // The four values differ, so the ranking has one possible order. The edge among the arcs shows
  // the two separators, a dot for an arc and a dash for an edge.
  return MakeNetwork(t, 3, {{1, 2, false, 5}, {2, 3, false, 1}, {3, 1, false, 3}, {1, 3, true, 4}});
}

std::string Rank(int r, int tail, const char* sep, int head, const std::string& value, const std::string& labels) {
  // The tail is right-aligned before the separator and the head left-aligned after it, padded to
  // 11 columns. No int is longer than 11 characters, sign included, so the subtraction cannot wrap
  // around.
  std::string h = std::to_string(head);
  h += std::string(11 - h.size(), ' ');
  return W(std::to_string(r), 10) + "   " + W(std::to_string(tail), 10) + sep + h + " " + W(value, 15) + labels;
}

TEST(InfoNetwork, RankingOfLinesByValue) {
  struct Case {
    const char* answer;
    Strings rows;
    const char* logged;
  };
  // One positive number asks for that many highest values and a negative one for the lowest,
  // listed upwards. Two numbers are a range of ranks: "2 3" skips rank 1 and keeps the rank
  // numbers 2 and 3. Asking for 9 of 4 lines prints all four, yet the macro line keeps the 9. The
  // log has the last rank before the first, so "2 3" is logged as "3 2" and "2" as "2 1".
  const Case cases[] = {
      {"2", {Rank(1, 1, ".", 2, "5.00000", "    v1.v2"), Rank(2, 1, "-", 3, "4.00000", "    v1-v3")}, "2 1"},
      {"-2", {Rank(1, 2, ".", 3, "1.00000", "    v2.v3"), Rank(2, 3, ".", 1, "3.00000", "    v3.v1")}, "-2 1"},
      {"2 3", {Rank(2, 1, "-", 3, "4.00000", "    v1-v3"), Rank(3, 3, ".", 1, "3.00000", "    v3.v1")}, "3 2"},
      {"9", {Rank(1, 1, ".", 2, "5.00000", "    v1.v2"), Rank(2, 1, "-", 3, "4.00000", "    v1-v3"),
             Rank(3, 3, ".", 1, "3.00000", "    v3.v1"), Rank(4, 2, ".", 3, "1.00000", "    v2.v3")}, "9 1"},
  };
  for (const Case& c : cases) {
    TestRun t;
    Valued(t);
    // The answer has to be queued before the call, because the report asks its question while it
    // runs.
    t.dialogs.Expect(Answer::Typed(c.answer));
    ReportNetworkInfo(t.p, 0, kAskRanking);
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].caption, "Highest/lowest or interval of line values");
    EXPECT_EQ(t.dialogs.shown[0].text, "Input 1 or 2 numbers: +/highest, -/lowest");
    EXPECT_EQ(t.dialogs.shown[0].value, "0");
    Strings body = BlockBody(t);
    auto head = std::find(body.begin(), body.end(), "      Rank           Line                     Value    Line-Id");
    ASSERT_NE(head, body.end()) << c.answer;
    // The title stands two lines above the column heading; head was checked against end() just
    // before, since stepping back from a heading that was not found would compare unrelated lines.
    EXPECT_EQ(*(head - 2), std::string(c.answer[0] == '-' ? "The lowest values of lines: " : "The highest values of lines: "));
    EXPECT_EQ(*(head + 1), Dashes(63));
    EXPECT_EQ(Strings(head + 2, body.end()), c.rows) << c.answer;
    EXPECT_EQ(LastLog(t), std::string("N 1 INFONET 1 ") + c.logged + " (3)");
  }
}

TEST(InfoNetwork, CancelWritesNothing) {
  TestRun t;
  Valued(t);
  t.dialogs.Expect(Answer{Answer::Cancel});
  ReportNetworkInfo(t.p, 0, kAskRanking);
  EXPECT_TRUE(ReportLines(t).empty());
  // CommandResults[1] would hold the number of vertices, 3, had the report run; the missing value
  // shows that cancelling left no result behind.
  EXPECT_EQ(t.p.CommandResults[1], -999999999);
}

// ---------------------------------------------------------------------------------------- Indices

TEST(InfoNetwork, IndicesOfAPath) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 2, true}, {2, 3, true}});
  ReportNetworkIndices(t.p);
  // The degrees are 1, 2, 1. M1 = 1 + 4 + 1 = 6, M2 = 1 * 2 + 2 * 1 = 4, Xr = 2 / sqrt(2) and F =
  // M1 - 2m = 6 - 4 = 2. The path is one component with 2 lines on 3 vertices, so the numerator of
  // P is 1 + 2 - 3 = 0.
  EXPECT_EQ(BlockBody(t), Strings({"The number of vertices: n=3", "n ln n =3.29584", "Total adjacency index: m=2",
                                   "The Zagreb group index 1: M1=6", "The Zagreb group index 2: M2=4",
                                   "The Randic connectivity index: Xr=1.41421", "The Platt index: F=2", "",
                                   "Index of relinking: P=0.00000", ""}));
  EXPECT_EQ(t.p.CommandResults[1], 0);
  EXPECT_EQ(LastLog(t), "N 1 NETINDICES 1 (3)");
}

TEST(InfoNetwork, WithAutoReportTheBlockGoesToTheReportFile) {
  TestRun t;
  // The flag is set and the report file created before anything is reported. The file is read back
  // from disk, so the lines must have been written out by the time the report returns.
  t.p.state.AutoReport = true;
  CreateReportFile(t.p);
  MakeNetwork(t, 3, {{1, 2, true}, {2, 3, true}});
  ReportNetworkIndices(t.p);
  const std::string saved = testing::ReadFile(t.p.ReportFileName);
  for (const char* line : {"The Zagreb group index 1: M1=6", "The Zagreb group index 2: M2=4", "Index of relinking: P=0.00000"})
    EXPECT_NE(saved.find(line), std::string::npos) << line;
}

TEST(InfoNetwork, IndicesCountLoopsTwiceAndArcsFromTheirTail) {
  TestRun t;
  // 1->2, 2->3, the loop 3->3; vertex 4 alone. deg = 1, 2, 3, 0. d: vertices from which nothing
  // leaves: 1 has an arc out, 2 too, 3 its loop, 4 nothing: d = 1. c = 2 weak components.
  MakeNetwork(t, 4, {{1, 2}, {2, 3}, {3, 3}});
  ReportNetworkIndices(t.p);
  Strings body = BlockBody(t);
  EXPECT_TRUE(Contains(body, "The Zagreb group index 1: M1=14"));  // 1 + 4 + 9
  EXPECT_TRUE(Contains(body, "The Zagreb group index 2: M2=17"));  // 2 + 6 + 9
  EXPECT_TRUE(Contains(body, "The Platt index: F=8"));             // 14 - 2 * 3
  // P = (c + m - n) / (c + n - 2d) = (2 + 3 - 4) / (2 + 4 - 2)
  EXPECT_DOUBLE_EQ(t.p.CommandResults[1], 0.25);

  TestRun empty;  // no lines: c + n - 2d = 2 + 2 - 4
  MakeNetwork(empty, 2, {});
  ReportNetworkIndices(empty.p);
  // Numerator and divisor are both 0 here: 2 components + 0 lines - 2 vertices over 2 + 2 - 4. The
  // divisor decides, and the missing value is printed.
  EXPECT_TRUE(Contains(BlockBody(empty), "Index of relinking: P=999999998.00000"));
}

// ---------------------------------------------------------------------------------------- Line values

std::string ValueRow(const std::string& interval, int f, const std::string& pct, int cum, const std::string& cumPct) {
  // The interval text comes ready-made from the caller, since its first row has no lower bound.
  // The cumulative percentage has no blank of its own in front; its width of 10 leaves the gap.
  return interval + " " + W(std::to_string(f), 12) + "   " + W(pct, 9) + " " + W(std::to_string(cum), 12) + W(cumPct, 10);
}

TEST(InfoLineValues, FrequencyTableOfFourClasses) {
  TestRun t;
  MakeNetwork(t, 4, {{1, 2, false, 1}, {2, 3, false, 2}, {3, 4, false, 3}, {4, 1, false, 4}});
  // With "#4" the bounds run evenly from the lowest to the highest value, here 1, 2, 3 and 4. Each
  // class includes its upper bound, so the first one, open below, holds just the value 1 and every
  // class gets one line.
  t.dialogs.Expect(Answer::Typed("#4"));
  int makeNew = 1;
  // The 0 asks for the table alone. No question about recoding follows, and the result false says
  // that no line value was changed.
  EXPECT_FALSE(ReportLineValues(t.p, 0, makeNew));
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].caption, "Dividing values or #Clusters");
  EXPECT_EQ(BlockBody(t),
            Strings({"Lowest value of line:  1.00000000", "Highest value of line: 4.00000000", "",
                     "         Line Values             Frequency       Freq%      CumFreq  CumFreq%", Dashes(78),
                     ValueRow(" (" + std::string(11, ' ') + " ..." + W("1.0000", 11) + "]", 1, "25.0000", 1, "25.0000"),
                     ValueRow(" (     1.0000 ...     2.0000]", 1, "25.0000", 2, "50.0000"),
                     ValueRow(" (     2.0000 ...     3.0000]", 1, "25.0000", 3, "75.0000"),
                     ValueRow(" (     3.0000 ...     4.0000]", 1, "25.0000", 4, "100.0000"), Dashes(78),
                     "  Total                       " + W("4", 12) + "   " + W("100.0000", 9)}));
  EXPECT_EQ(LastLog(t), "N 1 INFOLINES 1 #4");
  EXPECT_EQ(t.p.InputLine, "#4");
}

TEST(InfoLineValues, RecodeFromTheMenuIntoACopy) {
  TestRun t;
  Network& net = MakeNetwork(t, 4, {{1, 2, false, 10}, {2, 3, false, 20}, {3, 4, false, 30}, {4, 1, false, 40}});
  t.dialogs.Expect(Answer::Typed("#4"));
  // The second answer is for the question whether to recode, which comes after the table. Answers
  // are taken in the order they were queued.
  t.dialogs.Expect(Answer{Answer::Yes});
  int makeNew = 1;
  EXPECT_TRUE(ReportLineValues(t.p, 1, makeNew));
  EXPECT_EQ(t.dialogs.shown.back().text, "Generate new network with line values recoded in this way?");
  // The recoded copy has become the current network, while net still refers to the original. Both
  // are read below to show that the original values stay and that only the copy holds class
  // numbers: the bounds 10, 20, 30, 40 turn the four values into 1 to 4.
  Network& copy = *t.p.nets.CurrentNetwork;
  ASSERT_NE(&copy, &net);
  std::vector<double> original, recoded;
  ForEachLine(net, [&](LineRef, const Line& l) { original.push_back(l.val); });
  ForEachLine(copy, [&](LineRef, const Line& l) { recoded.push_back(l.val); });
  EXPECT_EQ(original, (std::vector<double>{10, 20, 30, 40}));
  EXPECT_EQ(recoded, (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(copy.vsebina, "2. Recoded N1 [#4] (4)");
  // The two numbers after RECODEN are the source network and whether a new one is made; recoding
  // in place logs a 0 there. On this path the recoding is the only macro line, and the loop below
  // checks that no INFOLINES line joins it.
  EXPECT_EQ(LastLog(t), "N 2 RECODEN 1 1 \"#4\" (4)");
  for (const std::string& l : LogLines(t)) EXPECT_EQ(l.find("INFOLINES"), std::string::npos);
}

TEST(InfoLineValues, DeclinedRecodeLogsNothingAndReturnsFalse) {
  TestRun t;
  MakeNetwork(t, 2, {{1, 2, false, 1}, {2, 1, false, 3}});
  t.dialogs.Expect(Answer::Typed("2"));
  t.dialogs.Expect(Answer{Answer::No});
  int makeNew = 1;
  EXPECT_FALSE(ReportLineValues(t.p, 1, makeNew));
  // The list still ends after its first network, so no copy was made.
  EXPECT_EQ(t.p.nets.NetworkList->nasl, nullptr);
  // Searching backwards from position 0 can match only at the start of the line, which makes this
  // a test for the prefix "N ". The table itself has been printed all the same, as the last check
  // shows.
  for (const std::string& l : LogLines(t)) EXPECT_EQ(l.rfind("N ", 0), std::string::npos) << l;
  EXPECT_FALSE(BlockBody(t).empty());
}

TEST(InfoLineValues, RecodeInPlaceWithPresetBoundaries) {
  TestRun t;
  Network& net = MakeNetwork(t, 3, {{1, 2, false, 0.5}, {2, 3, false, 2}, {3, 1, false, 7}});
  // Bounds already in InputLine replace the dialog. Two bounds make three classes, the last one
  // open above: 0.5 is at most 1 and becomes 1, 2 lies in (1, 5] and becomes 2, and 7 lies above 5
  // and becomes 3.
  t.p.InputLine = "1 5";
  int makeNew = 0;
  EXPECT_TRUE(ReportLineValues(t.p, 2, makeNew));
  EXPECT_TRUE(t.dialogs.shown.empty());
  EXPECT_EQ(t.p.nets.CurrentNetwork, &net);
  std::vector<double> recoded;
  ForEachLine(net, [&](LineRef, const Line& l) { recoded.push_back(l.val); });
  EXPECT_EQ(recoded, (std::vector<double>{1, 2, 3}));
  Strings log = LogLines(t);
  ASSERT_GE(log.size(), 2u);
  // Unlike the recoding from the menu, this mode logs both the report and the recoding, in that
  // order.
  EXPECT_EQ(log[log.size() - 2], "N 1 INFOLINES 1 1 5");
  EXPECT_EQ(log.back(), "N 1 RECODEN 1 0 \"1 5\" (3)");
}

TEST(InfoLineValues, BinarySearchAgreesWithTheScanOfTheSharedRoutine) {
  // Bounds start at index 1, so the leading 0 is a filler and 5 is the number of bounds. The
  // repeated 0.5 is there because a binary search may land on either of two equal bounds, while
  // the scan stops at a fixed one; the values tried include the bounds themselves and both outer
  // sides.
  const std::vector<double> bounds = {0, -1, 0.5, 0.5, 2, 10};
  for (double x : {-5.0, -1.0, -0.5, 0.5, 0.6, 2.0, 9.99, 10.0, 11.0})
    EXPECT_EQ(ValueClassOf(x, bounds, 5, true), FindValueClass(x, bounds, 5)) << x;
  // A binary search needs ascending bounds. These are not, so the flag is false and the result
  // still has to match the scan.
  const std::vector<double> unordered = {0, 3, 1, 2};
  for (double x : {0.0, 1.5, 2.5, 4.0}) EXPECT_EQ(ValueClassOf(x, unordered, 3, false), FindValueClass(x, unordered, 3));
}

// ---------------------------------------------------------------------------------------- Relations

TEST(InfoRelations, RowsForTheRelationNumbersInUse) {
  TestRun t;
  // The network starts without lines because AddLine, unlike the list given to MakeNetwork, is
  // told the relation number: its fourth value here, 1 or 3. The last argument makes the line an
  // edge.
  Network& net = MakeNetwork(t, 3, {});
  AddLine(net, 1, 2, 1, 1, 1, false);
  AddLine(net, 2, 3, 1, 3, 1, true);
  AddLine(net, 3, 1, 1, 3, 1, false);
  AddLine(net, 1, 3, 1, 1, 1, false);
  net.mulnet = "*1* \"friend\" *3* \"advice\"";
  ReportMultipleRelations(t.p);
  EXPECT_EQ(BlockBody(t), Strings({" Relation No.         Arcs        Edges          Total   Label", Dashes(63),
                                   W("1", 13) + W("2", 13) + W("0", 13) + W("2", 15) + "   friend",
                                   W("3", 13) + W("1", 13) + W("1", 13) + W("2", 15) + "   advice", Dashes(63)}));
  // This counts the relations that have lines, not the highest number: relation 2 is unused and
  // gets neither a row nor a place in the count.
  EXPECT_EQ(t.p.CommandResults[1], 2);
  EXPECT_EQ(LastLog(t), "N 1 INFOMULNET 1 (3)");
}

// ---------------------------------------------------------------------------------------- Memory

TEST(InfoMemory, FormatOfKilobytes) {
  // Zero formats as nothing at all, which is why FormatKilobytes(0) is 15 blanks and why an
  // unchanged amount later leaves a gap in the report.
  EXPECT_EQ(FormatThousands(0), "");
  EXPECT_EQ(FormatThousands(999), "999");
  EXPECT_EQ(FormatThousands(1234567), "1,234,567");
  EXPECT_EQ(FormatThousands(-1024), "-1,024");
  EXPECT_EQ(FormatKilobytes(4194304), "      4,194,304");
  EXPECT_EQ(FormatKilobytes(0), std::string(15, ' '));
}

tk::MemoryStatus Status(uint64_t freePhysicalKb, uint64_t freeVirtualKb) {
  tk::MemoryStatus m;
  // The status is held in bytes while the report prints kilobytes. The ull suffix makes the
  // product 64 bits wide; 8388608 * 1024 = 2^33 does not fit in a 32-bit int.
  m.totalPhysical = 8388608ull * 1024;
  m.availablePhysical = freePhysicalKb * 1024;
  m.totalSwap = 2097152ull * 1024;
  m.availableSwap = 1048576ull * 1024;
  m.memoryLoad = 50;
  m.totalVirtual = 137438953472ull * 1024;
  m.availableVirtual = freeVirtualKb * 1024;
  return m;
}

TEST(InfoMemory, ReportAndTheChangeOfTheSmallerFreeAmount) {
  TestRun t;
  const uint64_t lots = 137000000000ull;
  ReportMemoryStatus(t.p, Status(4194304, lots));
  const std::string rule = Dashes(88);
  EXPECT_EQ(ReportLines(t),
            Strings({rule, "Global Memory Status, 64bit OS", rule,
                     "kilobytes of physical memory:                 8,388,608 kB",
                     "kilobytes of free physical memory:            4,194,304 kB",
                     "percent of memory in use:                          50 %", "",
                     "kilobytes of paging file space:               2,097,152 kB",
                     "kilobytes of free paging file space:          1,048,576 kB", "",
                     "kilobytes of virtual address space:     137,438,953,472 kB",
                     "kilobytes of free virtual address space:137,000,000,000 kB", rule}));
  ReportMemoryStatus(t.p, Status(4195328, lots));
  EXPECT_EQ(ReportLines(t)[13 + 4], "kilobytes of free physical memory:            4,195,328 kB (+1,024 kB since last call)");
  ReportMemoryStatus(t.p, Status(4195328, lots));
  // A change of zero has no sign and formats as an empty string, so only the unit is left inside
  // the brackets.
  EXPECT_EQ(ReportLines(t)[26 + 4], "kilobytes of free physical memory:            4,195,328 kB ( kB since last call)");
  ReportMemoryStatus(t.p, Status(4194304, lots));
  EXPECT_EQ(ReportLines(t)[39 + 4], "kilobytes of free physical memory:            4,194,304 kB (-1,024 kB since last call)");
  EXPECT_EQ(ReportLines(t)[39 + 11], "kilobytes of free virtual address space:137,000,000,000 kB");
  int logged = 0;
  // The comparison adds 1 for a match and 0 otherwise; each of the four calls must have logged one
  // line.
  for (const std::string& l : LogLines(t)) logged += l == "MEMORYSTATUS";
  EXPECT_EQ(logged, 4);
}

TEST(InfoMemory, SmallAddressSpaceCarriesTheChangeInstead) {
  TestRun t;
  ReportMemoryStatus(t.p, Status(4194304, 2000000));
  ReportMemoryStatus(t.p, Status(4194304, 1999000));
  Strings lines = ReportLines(t);
  EXPECT_EQ(lines[13 + 4], "kilobytes of free physical memory:            4,194,304 kB");
  EXPECT_EQ(lines[13 + 11], "kilobytes of free virtual address space:      1,999,000 kB (-1,000 kB since last call)");
  ReportMemoryStatus(t.p, Status(4194304, 1999000));  // unchanged: no text at all
  EXPECT_EQ(ReportLines(t)[26 + 11], "kilobytes of free virtual address space:      1,999,000 kB");
}

// ---------------------------------------------------------------------------------------- Partitions

clu1& Partition(TestRun& t, std::vector<int> classes) {
  // cur has to be a reference to the program's own pointer, because it is read after NewPartition
  // has set up the new object. The values are then stored from index 1, as vertices are numbered
  // from 1, and the result stays owned by the run t.
  kazclu& cur = t.p.Partitions.CurrentPartition;
  NewPartition(t.p, t.p.Partitions.PartitionList, cur, int(classes.size()), true);
  for (size_t v = 0; v < classes.size(); ++v) cur->p[v + 1] = classes[v];
  cur->vsebina = "1. part (" + std::to_string(classes.size()) + ")";
  return *cur;
}

TEST(InfoPartition, DistributionWithAMissingValue) {
  TestRun t;
  // The fourth value exceeds 999999997 and counts as missing: it is left out of the highest value
  // and of the valid percentages. Class 1 is 2 of 4 vertices, 50%, but 2 of 3 valid ones,
  // 66.6667%. The representative is the first vertex of the class, 1 and 3.
  clu1& part = Partition(t, {1, 1, 2, 999999998});
  ReportPartitionInfo(t.p, &part.p, 0, 1, 1);
  EXPECT_EQ(BlockBody(t),
            Strings({"Dimension: 4", "The lowest value:  1", "The highest value: 2",
                     "Number of values larger than 999999997 (missing values): 1", "",
                     "Frequency distribution of cluster values:", "",
                     "   Cluster      Freq     Freq%    Valid%   CumFreq  CumFreq% CumValid% Representative",
                     " " + Dashes(84),
                     "         1         2   50.0000   66.6667         2   50.0000   66.6667         1",
                     "         2         1   25.0000   33.3333         3   75.0000  100.0000         3",
                     " " + Dashes(84), "       Sum         3   75.0000  100.0000",
                     "   Unknown         1   25.0000", " " + Dashes(29), "     Total         4  100.0000", ""}));
  EXPECT_EQ(t.p.CommandResults[1], 1);
  EXPECT_EQ(t.p.CommandResults[2], 2);
  EXPECT_EQ(LastLog(t), "C 1 INFOCLU2 1 0 1 1 (4)");
}

TEST(InfoPartition, EmptyClassesOnlyForMinimumFrequencyZeroAndLabelsOfTheNetwork) {
  TestRun t;
  // A network of the same size supplies the labels shown as representatives and changes the macro
  // line to INFOCLU1, which names the network as well. In the second run below there is no network
  // and vertex numbers are shown.
  MakeNetwork(t, 3, {});
  clu1& part = Partition(t, {0, 2, 2});
  ReportPartitionInfo(t.p, &part.p, 0, 1, 0);
  Strings body = BlockBody(t);
  EXPECT_TRUE(Contains(body, "         0         1   33.3333         1   33.3333 v1"));
  // Class 1 is empty but lies between 0 and 2, so a minimum frequency of 0 lists it. It has no
  // representative, which leaves a blank at the end of the line, and the cumulative count stays at
  // 1.
  EXPECT_TRUE(Contains(body, "         1         0    0.0000         1   33.3333 "));
  EXPECT_TRUE(Contains(body, "         2         2   66.6667         3  100.0000 v2"));
  EXPECT_EQ(LastLog(t), "C 1 INFOCLU1 1 1 0 1 0 (3)");

  TestRun u;
  clu1& again = Partition(u, {0, 2, 2});
  ReportPartitionInfo(u.p, &again.p, 0, 1, 1);
  body = BlockBody(u);
  EXPECT_FALSE(Contains(body, "         1         0    0.0000         1   33.3333 "));
  EXPECT_TRUE(Contains(body, "         2         2   66.6667         3  100.0000         2"));
}

TEST(InfoPartition, NegativeAndHugeClassesAreCountedInOrder) {
  TestRun t;
  // 999999997 is the largest value that is not missing. Only three rows may come out although the
  // values span about a billion.
  clu1& part = Partition(t, {999999997, -5, 3, -5});
  ReportPartitionInfo(t.p, &part.p, 0, 1, 1);
  Strings body = BlockBody(t);
  // Without missing values the two valid-percentage columns are dropped, which shortens the rule
  // from 84 dashes to 64.
  auto head = std::find(body.begin(), body.end(), " " + Dashes(64));
  ASSERT_NE(head, body.end());
  EXPECT_EQ(Strings(head + 1, head + 4),
            Strings({"        -5         2   50.0000         2   50.0000         2",
                     "         3         1   25.0000         3   75.0000         3",
                     " 999999997         1   25.0000         4  100.0000         1"}));
  EXPECT_EQ(t.p.CommandResults[1], -5);
  EXPECT_EQ(t.p.CommandResults[2], 999999997);
}

TEST(InfoPartition, RowsAgreeWithACountOfEveryValueOnRandomPartitions) {
  std::mt19937 gen(5);
  for (int round = 0; round < 20; ++round) {
    TestRun t;
    std::vector<int> classes;
    std::map<int, std::pair<int, int>> expected;  // value -> frequency, first vertex
    for (int v = 1; v <= 30; ++v) {
      const int c = gen() % 7 == 0 ? 999999998 : int(gen() % 9) - 3;
      classes.push_back(c);
      // The size test comes first, so a missing value never creates an entry. The first sighting
      // finds the frequency 0 and stores the vertex, which remains the expected representative.
      if (c < 999999998 && expected[c].first++ == 0) expected[c].second = v;
    }
    clu1& part = Partition(t, classes);
    const int minimum = int(gen() % 3);
    ReportPartitionInfo(t.p, &part.p, 0, 1, minimum);
    Strings body = BlockBody(t);
    // The rule is recognised by its beginning, since its length depends on whether this round drew
    // a missing value.
    auto rule = std::find_if(body.begin(), body.end(), [](const std::string& l) { return l.rfind(" --", 0) == 0; });
    ASSERT_NE(rule, body.end());
    std::vector<std::array<int, 2>> rows;  // value, frequency
    for (auto it = rule + 1; it != body.end() && it->rfind(" --", 0) != 0; ++it) {
      std::istringstream in(*it);
      std::array<int, 2> r{};
      in >> r[0] >> r[1];
      rows.push_back(r);
    }
    std::vector<std::pair<int, int>> want, got;
    // The listed range always takes in 0, even if no vertex has that value: classes from 2 to 5
    // with a minimum frequency of 0 also give empty rows for 0 and 1. If every value were missing,
    // the range would be 0 alone.
    const int from = std::min(0, expected.empty() ? 0 : expected.begin()->first);
    const int to = expected.empty() ? 0 : std::max(0, expected.rbegin()->first);
    for (int value = from; value <= to; ++value) {
      const int f = expected.count(value) ? expected[value].first : 0;
      if (f >= minimum) want.push_back({value, f});
    }
    for (const auto& r : rows) got.push_back({r[0], r[1]});
    EXPECT_EQ(got, want) << round;
    // The representative is the last figure of a row: the first vertex of the value.
    for (auto it = rule + 1; it != body.end() && it->rfind(" --", 0) != 0; ++it) {
      std::istringstream in(*it);
      int value = 0;
      in >> value;
      // The last 9 characters hold the representative. They are blank in the row of an empty
      // class, so the conversion runs only for values that occur; stoi throws on blanks.
      const std::string rest = it->substr(it->size() - 9);
      if (expected.count(value)) EXPECT_EQ(std::stoi(rest), expected[value].second) << *it;
    }
  }
}

TEST(InfoPartition, RankingOfTheHighestAndLowestValues) {
  TestRun t;
  clu1& part = Partition(t, {4, 999999999, 7, 1});
  t.dialogs.Expect(Answer::Typed("9"));
  t.dialogs.Expect(Answer::Typed("1"));
  // The 0 in place of the first rank makes the report ask for the ranking, and the -1 makes it ask
  // for the minimum frequency, in the order of the two queued answers.
  ReportPartitionInfo(t.p, &part.p, 0, 0, -1);
  ASSERT_EQ(t.dialogs.shown.size(), 2u);
  EXPECT_EQ(t.dialogs.shown[0].caption, "Highest/lowest or interval of values");
  EXPECT_EQ(t.dialogs.shown[1].caption, "Minimum frequency to show");
  EXPECT_EQ(t.dialogs.shown[1].text, "Select minimum frequency");
  Strings body = BlockBody(t);
  auto head = std::find(body.begin(), body.end(), "The highest clusters values: ");
  ASSERT_NE(head, body.end());
  // The nine places asked for shrink to three: values 7, 4 and 1 at vertices 3, 1 and 4. Vertex 2
  // holds a missing value and is not ranked as the highest.
  EXPECT_EQ(Strings(head + 2, head + 7), Strings({"      Rank    Vertex   Cluster     Id", Dashes(39),
                                                  W("1", 10) + W("3", 10) + W("7", 10),
                                                  W("2", 10) + W("1", 10) + W("4", 10),
                                                  W("3", 10) + W("4", 10) + W("1", 10)}));
  EXPECT_EQ(*(head + 7), "");  // the missing value ends the ranking
  EXPECT_EQ(LastLog(t), "C 1 INFOCLU2 1 9 1 1 (4)");

  TestRun low;
  clu1& again = Partition(low, {4, 999999999, 7, 1});
  // A negative number ranks from below: value 1 at vertex 4, then value 4 at vertex 1. Both
  // ranking numbers and the minimum frequency are given, so nothing is asked.
  ReportPartitionInfo(low.p, &again.p, -2, 1, 1);
  body = BlockBody(low);
  head = std::find(body.begin(), body.end(), "The lowest clusters values: ");
  ASSERT_NE(head, body.end());
  EXPECT_EQ(Strings(head + 4, head + 6), Strings({W("1", 10) + W("4", 10) + W("1", 10), W("2", 10) + W("1", 10) + W("4", 10)}));
}

TEST(InfoPartition, CancelWritesNothing) {
  TestRun t;
  clu1& part = Partition(t, {1, 2});
  t.dialogs.Expect(Answer{Answer::Cancel});
  ReportPartitionInfo(t.p, &part.p, 0, 0, -1);
  EXPECT_TRUE(ReportLines(t).empty());
  EXPECT_EQ(t.p.CommandResults[1], -999999999);
  for (const std::string& l : LogLines(t)) EXPECT_EQ(l.find("INFOCLU"), std::string::npos);
}

TEST(InfoPartition, LongTablesAskWhetherToGoOn) {
  TestRun t;
  std::vector<int> classes;
  // Every vertex has a class of its own, which gives 150 rows. The question comes after 100 of
  // them, and No ends the table there: class 99 is row 100 and still appears, class 100 does not.
  // Each row stands for 1 / 150 = 0.6667%.
  for (int v = 0; v < 150; ++v) classes.push_back(v);
  clu1& part = Partition(t, classes);
  t.dialogs.Expect(Answer{Answer::No});
  ReportPartitionInfo(t.p, &part.p, 0, 1, 1);
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].text, "Still want to continue?");
  Strings body = BlockBody(t);
  EXPECT_TRUE(Contains(body, "        99         1    0.6667       100   66.6667       100"));
  EXPECT_FALSE(Contains(body, "       100         1    0.6667       101   67.3333       101"));
}

TEST(InfoHierarchy, RootWithoutChildren) {
  TestRun t;
  kazhi h = NewHierarchy(t.p, t.p.Hierarchies.HierarchyList, t.p.Hierarchies.CurrentHierarchy);
  h->vsebina = "1. tree (0)";
  // With no partition values passed in, the report reads the current hierarchy. Without children
  // the extremes are never updated, so the lowest value is printed as 999999999 and the highest as
  // 0.
  ReportPartitionInfo(t.p, nullptr, 0, 0, 1);
  EXPECT_EQ(BlockBody(t), Strings({"Dimension: 0", "The lowest value:  999999999", "The highest value: 0",
                                   "Only missing values!"}));
  EXPECT_EQ(LastLog(t), "H 1 INFOHIE 1 1 (0)");
}

TEST(InfoHierarchy, ChildrenNeedIntegerNames) {
  TestRun t;
  kazhi h = NewHierarchy(t.p, t.p.Hierarchies.HierarchyList, t.p.Hierarchies.CurrentHierarchy);
  kaza a = AddChildNode(h->k, "1", "", 2, 0, 0, 1);
  // The name "x" is not a number, which is enough to stop the report. The minimum frequency is
  // asked for before that, so its answer must be queued, and the macro line is logged although no
  // report text is written.
  AddChildNode(h->k, "x", "", 3, 0, 0, 1);
  a->num = 2;
  t.dialogs.Expect(Answer::Typed("1"));
  ReportPartitionInfo(t.p, nullptr, 0, 0, -1);
  EXPECT_EQ(t.dialogs.shown.back().text, "Node labels in hierarchy must be integer1 numbers to get Info!");
  EXPECT_TRUE(ReportLines(t).empty());
  EXPECT_EQ(LastLog(t), "H 1 INFOHIE 1 1 (0)");
}

TEST(InfoHierarchy, MemberCountsOfTheRootsChildren) {
  TestRun t;
  kazhi h = NewHierarchy(t.p, t.p.Hierarchies.HierarchyList, t.p.Hierarchies.CurrentHierarchy);
  h->vsebina = "1. tree (5)";
  h->dimen = 5;
  // Each child of the root plays the part of a vertex and its num is the value counted. Child 1
  // has 3 and child 2 has 2, so value 2 is represented by 2 and value 3 by 1.
  AddChildNode(h->k, "1", "", 2, 0, 0, 1)->num = 3;
  AddChildNode(h->k, "2", "", 3, 0, 0, 1)->num = 2;
  ReportPartitionInfo(t.p, nullptr, 0, 0, 1);
  Strings body = BlockBody(t);
  // The dimension is the number of children, not the 5 stored in the hierarchy.
  EXPECT_EQ(body[0], "Dimension: 2");
  EXPECT_TRUE(Contains(body, "         2         1   50.0000         1   50.0000         2"));
  EXPECT_TRUE(Contains(body, "         3         1   50.0000         2  100.0000         1"));
}

// ---------------------------------------------------------------------------------------- Vectors

vec& Vector(TestRun& t, std::vector<double> values) {
  // Built like the partition helper: a reference to the program's current vector, filled from
  // index 1.
  kazvec& cur = t.p.Vectors.CurrentVector;
  NewVector(t.p, t.p.Vectors.VectorList, cur, int(values.size()));
  for (size_t v = 0; v < values.size(); ++v) cur->p[v + 1] = values[v];
  cur->vsebina = "1. vec (" + std::to_string(values.size()) + ")";
  return *cur;
}

// Callers pad the label to 19 characters, which lines up the right edges of the values. The sum
// has a label of 21 and a width of 26, ending in the same column 47.
std::string Stat(const std::string& label, const std::string& value) { return label + "    " + W(value, 24); }

TEST(InfoVector, StatisticsOfOneToFour) {
  TestRun t;
  vec& v = Vector(t, {1, 2, 3, 4});
  t.p.InputLine = "#1";  // no frequency table
  ReportVectorInfo(t.p, v.p, 0, 1);
  EXPECT_EQ(BlockBody(t), Strings({"Dimension: 4", Stat("The lowest value:  ", "1.0000"),
                                   Stat("The highest value: ", "4.0000"), Dashes(55),
                                   "Sum (all values):    " + W("10.0000", 26), "",
                                   Stat("Arithmetic mean:   ", "2.5000"), Stat("Median:            ", "2.5000"),
                                   Stat("Standard deviation:", "1.1180"), Stat(" 2.5% Quantile:    ", "1.0750"),
                                   Stat(" 5.0% Quantile:    ", "1.1500"), Stat("95.0% Quantile:    ", "3.8500"),
                                   Stat("97.5% Quantile:    ", "3.9250")}));
  // The deviation divides by n: (2.25 + 0.25 + 0.25 + 2.25) / 4 = 1.25 under the root. A quantile
  // interpolates between the sorted values at 1 + 3p: p = 0.025 gives 1.075 and p = 0.95 gives
  // 3.85. Element 0 is unused, as in CommandResults.
  const double expected[10] = {0, 1, 4, 2.5, 2.5, std::sqrt(1.25), 1.075, 1.15, 3.85, 3.925};
  for (int e = 1; e <= 9; ++e) EXPECT_NEAR(t.p.CommandResults[e], expected[e], 1e-12) << e;
  EXPECT_EQ(LastLog(t), "V 1 INFOVEC2 1 0 1 #1");
}

TEST(InfoVector, MissingValuesAndIgnoringThem) {
  TestRun t;
  vec& v = Vector(t, {1, 2, 3, 999999999});
  t.p.InputLine = "#1";
  ReportVectorInfo(t.p, v.p, 0, 1);
  Strings body = BlockBody(t);
  EXPECT_TRUE(Contains(body, "Missing values:" + std::string(15, ' ') + W("1", 12) + " (values larger than 999999997)"));
  EXPECT_TRUE(Contains(body, "values smaller than 999999998 (3 values)."));
  // The mean is taken over the three valid values, (1 + 2 + 3) / 3.
  EXPECT_TRUE(Contains(body, Stat("Arithmetic mean:   ", "2.0000")));

  TestRun u;
  vec& w = Vector(u, {1, 2, 3, 999999999});
  // With the box checked, 999999999 is an ordinary value: it becomes the highest and no line about
  // missing values appears. A second run keeps the box and the input line away from the first
  // case.
  u.p.Form9->IgnoreMissing.SetChecked(true);
  u.p.InputLine = "#1";
  ReportVectorInfo(u.p, w.p, 0, 1);
  body = BlockBody(u);
  EXPECT_TRUE(Contains(body, Stat("The highest value: ", "999999999.0000")));
  for (const std::string& l : body) EXPECT_EQ(l.find("Missing values"), std::string::npos);
}

TEST(InfoVector, RankingAndFrequencyTable) {
  TestRun t;
  MakeNetwork(t, 4, {});
  // The values are out of order, so the vertex column shows that the ranking sorts: the two lowest
  // are 0 at vertex 1 and 1 at vertex 3.
  vec& v = Vector(t, {0, 3, 1, 2});
  t.dialogs.Expect(Answer::Typed("-2"));
  t.dialogs.Expect(Answer::Typed("#4"));
  ReportVectorInfo(t.p, v.p, 0, kAskRanking);
  Strings body = BlockBody(t);
  auto head = std::find(body.begin(), body.end(), "Lowest values: ");
  ASSERT_NE(head, body.end());
  EXPECT_EQ(Strings(head + 2, head + 6),
            Strings({"      Rank    Vertex                      Value   Id", Dashes(55),
                     W("1", 10) + W("1", 10) + W("0.0000", 27) + "   v1", W("2", 10) + W("3", 10) + W("1.0000", 27) + "   v3"}));
  auto table = std::find(body.begin(), body.end(),
                         "       Vector Values                                     Frequency       Freq%     CumFreq  CumFreq%");
  ASSERT_NE(table, body.end());
  auto row = [](const std::string& text, int f, const std::string& pct, int cum, const std::string& cumPct) {
    return text + " " + W(std::to_string(f), 10) + "   " + W(pct, 9) + W(std::to_string(cum), 12) + W(cumPct, 10);
  };
  // "#4" spreads the bounds evenly from 0 to 3, so they are 0, 1, 2 and 3 and each class holds one
  // value. The first is open below and has blanks where the others show a lower bound.
  EXPECT_EQ(Strings(table + 1, body.end()),
            Strings({Dashes(100), row(" (" + std::string(25, ' ') + "..." + W("0.000", 24) + "]", 1, "25.0000", 1, "25.0000"),
                     row(" (" + W("0.000", 24) + " ..." + W("1.000", 24) + "]", 1, "25.0000", 2, "50.0000"),
                     row(" (" + W("1.000", 24) + " ..." + W("2.000", 24) + "]", 1, "25.0000", 3, "75.0000"),
                     row(" (" + W("2.000", 24) + " ..." + W("3.000", 24) + "]", 1, "25.0000", 4, "100.0000"), Dashes(100),
                     "  Total" + std::string(49, ' ') + W("4", 10) + "   " + W("100.0000", 9)}));
  EXPECT_EQ(LastLog(t), "V 1 INFOVEC1 1 1  -2 1 #4");
}

TEST(InfoVector, OnlyMissingValues) {
  TestRun t;
  // Both values exceed 999999997, so nothing is left to describe. The report ends before it would
  // ask for dividing values, which is why no answer is queued, and it leaves neither results nor a
  // macro line.
  vec& v = Vector(t, {999999998, 1e12});
  ReportVectorInfo(t.p, v.p, 0, 1);
  EXPECT_EQ(BlockBody(t), Strings({"Only missing values!"}));
  EXPECT_EQ(t.p.CommandResults[1], -999999999);
  for (const std::string& l : LogLines(t)) EXPECT_EQ(l.find("INFOVEC"), std::string::npos);
}

}  // namespace
}  // namespace tulvo
