// Affiliation networks into 1-mode networks and back, normalisation by loop values, and products of
// networks: the worked examples by hand, and random networks against SciPy's sparse products and the
// NetworkX weighted bipartite projection (Debian's python3-scipy and python3-networkx).
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>

#include "macro/macro_testing.h"
#include "model/partition.h"
#include "transform/twomode.h"
#include "transform_testing.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that Python runs
// with the test's own environment.
extern char** environ;

namespace tulvo {
namespace {

using namespace testing;

// Rows 1..3, columns 4 and 5: 1-4, 2-4, 3-4, 1-5, 2-5.
Network& Affiliation(TestRun& t, double v14 = 1, double v24 = 1) {
  // Rows 1 and 2 share both columns, while row 3 shares only column 4 with them. The edges at row
  // 3 and at column 5 keep the default value.
  return MakeNetwork(t, 5, {{1, 4, true, v14}, {2, 4, true, v24}, {3, 4, true}, {1, 5, true}, {2, 5, true}}, 3);
}

// For tests in which the order of the lines does not matter. It sorts as text, so it gives a fixed
// order rather than a numeric one.
S TwoModeSorted(S s) {
  std::sort(s.begin(), s.end());
  return s;
}

// Rows 1 and 2 share two columns and get 2; row 3 shares one with each and gets 1. A loop counts a
// vertex's own lines: column 4 has three rows, hence 3. Columns 4 and 5 are renumbered 1 and 2.
// Both methods give the same values but not the same order of lines, and the lists are compared in
// order.
TEST(TwoMode, RowsAndColumnsOfTheAffiliationExample) {
  struct Case {
    bool rows, loops, multiply;
    S lines;
    std::string title, logged;
  } cases[] = {
      {true, false, false, {"1-3 1", "2-3 1", "1-2 2"}, "2. Network from ROWS in affiliation network N1 (3)",
       "N 2 AFFIL 1 TRUE FALSE FALSE (3)"},
      {true, true, false, {"3-3 1", "1-3 1", "2-3 1", "1-1 2", "1-2 2", "2-2 2"},
       "2. Network from ROWS in affiliation network N1 (3)", "N 2 AFFIL 1 TRUE TRUE FALSE (3)"},
      {false, false, false, {"1-2 2"}, "2. Network from COLS in affiliation network N1 (2)",
       "N 2 AFFIL 1 FALSE FALSE FALSE (2)"},
      {true, false, true, {"1-2 2", "1-3 1", "2-3 1"}, "2. Network from ROWS in affiliation network N1 (3)",
       "N 2 AFFILMULT 1 TRUE FALSE (3)"},
      {true, true, true, {"1-1 2", "1-2 2", "1-3 1", "2-2 2", "2-3 1", "3-3 1"},
       "2. Network from ROWS in affiliation network N1 (3)", "N 2 AFFILMULT 1 TRUE TRUE (3)"},
      {false, true, true, {"1-1 3", "1-2 2", "2-2 2"}, "2. Network from COLS in affiliation network N1 (2)",
       "N 2 AFFILMULT 1 FALSE TRUE (2)"},
  };
  for (const Case& c : cases) {
    // A fresh run for each case, so that the source is N1 and the result N2 each time.
    TestRun t;
    Affiliation(t);
    ASSERT_TRUE(c.multiply ? TwoModeToOneModeByMultiplication(t.p, c.rows, c.loops)
                           : TwoModeToOneModeNetwork(t.p, c.rows, c.loops, false, false));
    const Network& net = *t.p.nets.CurrentNetwork;
    EXPECT_EQ(Lines(net), c.lines);
    EXPECT_EQ(net.vsebina, c.title);
    // AFFIL logs rows, loops and multiple lines; AFFILMULT has only the first two.
    EXPECT_EQ(LogLines(t).back(), c.logged);
    // Zero columns mark the result as 1-mode.
    EXPECT_EQ(net.dimen2, 0);
  }
}

TEST(TwoMode, MultipleLinesGiveOneEdgePerSharedColumnWithTheProductAndTheColumnsLabel) {
  TestRun t;
  Affiliation(t, 2, 3);
  ASSERT_TRUE(TwoModeToOneModeNetwork(t.p, true, false, true, false));
  const Network& net = *t.p.nets.CurrentNetwork;
  // Through column 4 the products are 2*3 = 6 for 1-2, 2*1 = 2 for 1-3 and 3*1 = 3 for 2-3. Column
  // 5 adds a second edge 1-2 with 1*1 instead of being summed into the first.
  EXPECT_EQ(TwoModeSorted(Lines(net)), (S{"1-2 1", "1-2 6", "1-3 2", "2-3 3"}));
  ForEachLine(net, [&](LineRef e, const Line& L) {
    // Only the edge through column 5 has the value 1, so the value tells which column's label to
    // expect.
    EXPECT_EQ(net.LineLabel(e), L.val == 1 ? " l \"v5\"" : " l \"v4\"");
  });
  // The same vertex records as the rows.
  EXPECT_EQ(net.vd[2].get(), t.p.nets.NetworkList->vd[2].get());
}

TEST(TwoMode, RelationsComeFromTheMiddleVertexsClass) {
  TestRun t;
  Affiliation(t);
  PartitionLists& P = t.p.Partitions;
  kazclu c = NewPartition(t.p, P.PartitionList, P.CurrentPartition, 5, true);
  // Entry 0 is not used, as vertices count from 1. The columns 4 and 5 have classes 7 and 9, and
  // these become the relation numbers; the rows' class 1 appears nowhere in the result.
  c->p = {0, 1, 1, 1, 7, 9};
  ASSERT_TRUE(TwoModeToOneModeNetwork(t.p, true, false, true, true));
  EXPECT_EQ(TwoModeSorted(Lines(*t.p.nets.CurrentNetwork)), (S{"1-2 r7 1", "1-2 r9 1", "1-3 r7 1", "2-3 r7 1"}));
  // The log carries the partition's number, because a replay needs to know which partition gave
  // the classes.
  EXPECT_EQ(LogLines(t).back(), "N 2 AFFILMRN 1 " + IntToText(c->oznaka_tabele) + " TRUE FALSE TRUE (3)");
  EXPECT_NE(t.p.nets.CurrentNetwork->vsebina.find(" relations determined by C"), std::string::npos);
}

TEST(TwoMode, ALineInsideOneModeMakesNothing) {
  TestRun t;
  // The edge 1-2 joins two rows, so the network is not truly 2-mode. Both methods refuse it, leave
  // no half-made network and keep the old one current.
  MakeNetwork(t, 5, {{1, 4, true}, {1, 2, true}}, 3);
  EXPECT_FALSE(TwoModeToOneModeNetwork(t.p, true, false, false, false));
  EXPECT_FALSE(TwoModeToOneModeByMultiplication(t.p, true, true));
  EXPECT_EQ(NetworkCount(t), 1);
  EXPECT_EQ(t.p.nets.CurrentNetwork->oznaka_tabele, 1);
}

TEST(TwoMode, ProjectionWithoutLoopsStillLoopsOnParallelLinesAndDropsZeroSums) {
  TestRun t;
  MakeNetwork(t, 4, {{1, 3, true, 2}, {1, 3, true, 5}, {1, 4, true, 1}, {2, 4, true, 1}, {2, 4, true, -1},
                     {1, 4, true, -1}}, 2);
  // Without loops a line is not multiplied by itself, so 2*2 and 5*5 do not enter. Two different
  // parallel lines still make a pair, which ends at the same row twice and so gives a loop.
  ASSERT_TRUE(TwoModeToOneModeByMultiplication(t.p, true, false));
  // 1-1: 2*5 at column 3 and 1*(-1) at column 4; 1-2: 1*1 + 1*(-1) + (-1)*1 + (-1)*(-1) = 0; 2-2: -1.
  EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), (S{"1-1 9", "2-2 -1"}));
}

TEST(TwoMode, OneModeToTwoModeAndBack) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 2, false}, {2, 3, true}});
  OneModeToTwoModeNetwork(t.p);
  Network& two = *t.p.nets.CurrentNetwork;
  // Each vertex appears once as a row and once as a column, the column of vertex v being 3 + v.
  // The arc 1->2 becomes 1->5. The edge 2-3 has two directions and becomes the two edges 2-6 and
  // 3-5.
  EXPECT_EQ(two.dimen, 6);
  EXPECT_EQ(two.dimen2, 3);
  EXPECT_EQ(Lines(two), (S{"1->5 1", "2-6 1", "3-5 1"}));
  EXPECT_EQ(two.vsebina, "2. 2-Mode Network obtained from N1 (6)");
  EXPECT_EQ(two.vd[5]->id, "v2");
  // Column 5 carries the label of vertex 2 but has a record of its own, so changing one does not
  // change the other.
  EXPECT_NE(two.vd[5].get(), two.vd[2].get());
  ASSERT_TRUE(TwoModeToOneModeRowsCols(t.p));
  Network& one = *t.p.nets.CurrentNetwork;
  // The way back is not an exact inverse: 2-6 and 3-5 both return as edges between 2 and 3, so the
  // single edge is now double.
  EXPECT_EQ(Lines(one), (S{"1->2 1", "2-3 1", "2-3 1"}));
  EXPECT_EQ(one.vsebina, "3. 1-Mode Network obtained from 2-Mode Network N2 (3)");
  EXPECT_EQ(LogLines(t), (S{"N 2 1MODE2MODE 1 (6)", "N 3 2MODE1MODE 2 (3)"}));
}

TEST(TwoMode, RowsEqualColsRefusesUnequalHalvesAndArcsFromColumnsToRows) {
  {
    TestRun t;
    // Three rows against two columns.
    MakeNetwork(t, 5, {{1, 4, true}}, 3);
    EXPECT_FALSE(TwoModeToOneModeRowsCols(t.p));
    EXPECT_EQ(Boxes(t), (S{"Warning: 2-Mode Network with the same number of vertices in both subsets needed!"}));
    EXPECT_EQ(NetworkCount(t), 1);
  }
  {
    TestRun t;
    // The halves are equal here, but the arc 4->2 runs from a column to a row. One such line is
    // enough to refuse the network, even after the good arc 1->3.
    MakeNetwork(t, 4, {{1, 3, false}, {4, 2, false}}, 2);
    EXPECT_FALSE(TwoModeToOneModeRowsCols(t.p));
    EXPECT_EQ(NetworkCount(t), 1);
    EXPECT_EQ(Boxes(t).size(), 1u);
  }
}

TEST(TwoMode, ColsZeroInPlaceOrAsACopy) {
  TestRun t;
  MakeNetwork(t, 5, {{1, 4, true}}, 3);
  // The argument 1 makes a copy and 0 changes the network itself. Only dimen2 is set to 0; the
  // vertices stay at 5.
  TwoModeToOneModeColsZero(t.p, 1);
  EXPECT_EQ(NetworkCount(t), 2);
  EXPECT_EQ(t.p.nets.CurrentNetwork->dimen2, 0);
  EXPECT_EQ(t.p.nets.NetworkList->dimen2, 3);
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "2. 1-Mode Network (Cols=0) obtained from 2-Mode Network N1 (5)");
  // The first call made its copy current, and the function works on the current network, so the
  // original must be chosen again.
  t.p.nets.CurrentNetwork = t.p.nets.NetworkList;
  TwoModeToOneModeColsZero(t.p, 0);
  EXPECT_EQ(NetworkCount(t), 2);
  EXPECT_EQ(t.p.nets.NetworkList->dimen2, 0);
  EXPECT_EQ(LogLines(t), (S{"N 2 2MODE1MODESIMPLE 1 1 (5)", "N 1 2MODE1MODESIMPLE 1 0 (5)"}));
}

// The loops are 2 and 4 and the edge 1-2 has value 4. Type 1 divides by the root of 2*4 and gives
// 1.4142. Type 2 divides each direction by the loop of the vertex it points to, type 3 by the loop
// of the one it leaves. Types 4 and 5 divide by the smaller and the larger loop and keep the edge;
// 6 and 7 do the same but give one arc.
TEST(TwoMode, NormalisationByLoopValues) {
  struct Case {
    int type;
    S lines;
  } cases[] = {
      {1, {"1-1 1", "2-2 1", "1-2 1.4142"}},
      {2, {"1->1 1", "2->2 1", "1->2 1", "2->1 2"}},
      {3, {"1->1 1", "2->2 1", "1->2 2", "2->1 1"}},
      {4, {"1-1 1", "2-2 1", "1-2 2"}},
      {5, {"1-1 1", "2-2 1", "1-2 1"}},
      {6, {"1->1 1", "2->2 1", "1->2 2"}},
      {7, {"1->1 1", "2->2 1", "1->2 1"}},
  };
  for (const Case& c : cases) {
    TestRun t;
    MakeNetwork(t, 2, {{1, 1, true, 2}, {2, 2, true, 4}, {1, 2, true, 4}});
    ASSERT_TRUE(NormalizeOneModeNetwork(t.p, c.type));
    EXPECT_EQ(TwoModeSorted(Lines(*t.p.nets.CurrentNetwork)), TwoModeSorted(c.lines)) << c.type;
    EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina,
              std::string("2. Normalisation [") + NormalizationName(c.type) + "] of N1 (2)");
    EXPECT_EQ(LogLines(t).back(), "N 2 NORM12 1 " + IntToText(c.type) + " (2)");
    // The source must keep its values, because the result is a new network.
    EXPECT_EQ(Lines(*t.p.nets.NetworkList), (S{"1-1 2", "2-2 4", "1-2 4"}));
  }
}

TEST(TwoMode, NormalisationNeedsLoopsAndGivesANumberForNegativeLoopsUnderGeo) {
  {
    TestRun t;
    // Vertex 2 has no loop, so there is nothing to divide by.
    MakeNetwork(t, 2, {{1, 1, true, 2}, {1, 2, true, 4}});
    EXPECT_FALSE(NormalizeOneModeNetwork(t.p, 2));
    EXPECT_EQ(NetworkCount(t), 1);
  }
  {
    TestRun t;
    MakeNetwork(t, 2, {{1, 1, true, -2}, {2, 2, true, 4}, {1, 2, true, 4}});
    ASSERT_TRUE(NormalizeOneModeNetwork(t.p, 1));
    // The root of a negative loop gives this fixed number instead of a NaN. It appears at 1-1 too,
    // although (-2)*(-2) is positive and its root would give -1, so the product is not put under
    // one root.
    EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), (S{"1-1 999999998", "2-2 1", "1-2 999999998"}));
  }
}

TEST(TwoMode, MultiplyingAnUndirectedNetworkByItselfGivesArcsBothWaysAndLoops) {
  TestRun t;
  Network& a = MakeNetwork(t, 3, {{1, 2, true, 2}, {2, 3, true, 3}});
  ASSERT_TRUE(MultiplyNetworks(t.p, &a, &a, 1));
  const Network& r = *t.p.nets.CurrentNetwork;
  // An edge counts as an arc in both directions. Vertex 2 reaches itself through 1 and through 3,
  // which gives 2*2 + 3*3 = 13, and 1->3 goes through 2 with 2*3 = 6.
  EXPECT_EQ(Lines(r), (S{"1->1 4", "1->3 6", "2->2 13", "3->1 6", "3->3 9"}));
  EXPECT_EQ(r.vsebina, "2. Multiplying N1 * N1 [1-Mode] (3)");
  EXPECT_EQ(LogLines(t).back(), "N 2 MULTIPLYNET 1 1 1 (3)");
}

TEST(TwoMode, MultiplyingTwoModeNetworks) {
  TestRun t;
  // A: rows 1,2 columns 3,4,5; B: rows 1..3, columns 4,5.
  Network& a = MakeNetwork(t, 5, {{1, 3, true, 1}, {1, 4, true, 2}, {2, 5, true, 3}}, 2);
  Network& b = MakeNetwork(t, 5, {{1, 4, true, 5}, {2, 4, true, 7}, {3, 5, true, 1}}, 3);
  bool both;
  // The product has 2 rows and 2 columns. Being square, it can be read as 1-mode or 2-mode, which
  // both reports, and the calls below make one of each.
  EXPECT_EQ(MultiplicationCode(a, b, both), 21);
  EXPECT_TRUE(both);
  ASSERT_TRUE(MultiplyNetworks(t.p, &a, &b, 22));
  const Network& r = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(r.dimen, 4);
  EXPECT_EQ(r.dimen2, 2);
  // The columns of A are the rows of B, so 1-3 is 1*5 + 2*7 = 19 and 2-4 is 3*1 = 3. In the result
  // the columns start after the 2 rows, at vertex 3.
  EXPECT_EQ(Lines(r), (S{"1-3 19", "2-4 3"}));
  EXPECT_EQ(r.vsebina, "3. Multiplying N1 * N2 [2-Mode] (4)");
  ASSERT_TRUE(MultiplyNetworks(t.p, &a, &b, 21));
  // Code 21 puts rows and columns on the same vertices: columns 3 and 4 become 1 and 2, and the
  // lines become arcs.
  EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), (S{"1->1 19", "2->2 3"}));
}

TEST(TwoMode, NetworksThatDoNotFitAreNotMultiplied) {
  TestRun t;
  Network& a = MakeNetwork(t, 5, {});
  Network& b = MakeNetwork(t, 6, {});
  EXPECT_FALSE(MultiplyNetworks(t.p, &a, &b, 1));
  // A network always fits itself under code 1, so here it is the code 7 that is refused, with the
  // same warning as for 5 and 6 vertices.
  EXPECT_FALSE(MultiplyNetworks(t.p, &a, &a, 7));
  EXPECT_EQ(Boxes(t), (S{"Warning: Selected two Networks cannot be multiplied!",
                         "Warning: Selected two Networks cannot be multiplied!"}));
  EXPECT_EQ(NetworkCount(t), 2);
}

// ---------------------------------------------------------------- macro lines

struct TwoModeReplay : MacroRun {
  explicit TwoModeReplay(const std::string& net) { WriteFile(dir / "in.net", net); }
  // The read is put in front as network 1, so the lines under test start at N 2.
  bool PlayLines(const std::vector<std::string>& lines) {
    std::vector<std::string> all = {"N 1 RDN \"" + (dir / "in.net") + "\" (5)"};
    all.insert(all.end(), lines.begin(), lines.end());
    std::string text;
    for (const auto& l : all) text += l + "\r\n";
    WriteFile(dir / "m.mcr", text);
    return RunMacroFile(p, dir / "m.mcr", FileRunState(p), "");
  }
  Network& Net(int number) {
    Network* n = p.nets.NetworkList;
    while (n && n->oznaka_tabele != number) n = n->nasl;
    EXPECT_NE(n, nullptr) << number;
    return *n;
  }
};

// The same edges as in Affiliation, as a file: the 3 after the 5 gives the number of rows.
const std::string kAffiliation = "*Vertices 5 3\r\n*Edges\r\n1 4 1\r\n2 4 1\r\n3 4 1\r\n1 5 1\r\n2 5 1\r\n";

TEST(TwoModeLines, EveryRowReplaysToTheSameNetworks) {
  TwoModeReplay r(kAffiliation);
  // Later lines build on earlier ones: 5 is made from the projection 3, 6 from 5, and 8 multiplies
  // 3 by itself. A failure early on would stop the rest.
  ASSERT_TRUE(r.PlayLines({"N 2 AFFIL 1 TRUE FALSE FALSE (3)", "N 3 AFFILMULT 1 TRUE FALSE (3)",
                           "N 4 AFFIL 1 true FALSE FALSE (2)", "N 5 1MODE2MODE 3 (6)", "N 6 2MODE1MODE 5 (3)",
                           "N 7 2MODE1MODESIMPLE 1 1 (5)", "N 8 MULTIPLYNET 3 3 1 (3)"}));
  EXPECT_EQ(Lines(r.Net(2)), (S{"1-3 1", "2-3 1", "1-2 2"}));
  EXPECT_EQ(Lines(r.Net(3)), (S{"1-2 2", "1-3 1", "2-3 1"}));
  EXPECT_EQ(r.Net(4).dimen, 2);  // "true" is not "TRUE": columns
  EXPECT_EQ(r.Net(5).dimen2, 3);
  EXPECT_EQ(r.Net(6).dimen, 3);
  EXPECT_EQ(r.Net(7).dimen2, 0);
  EXPECT_EQ(r.Net(8).vsebina, "8. Multiplying N3 * N3 [1-Mode] (3)");
  const S logged = r.LoggedLines();
  // Only some lines are looked for, wherever they stand. The line with the small "true" is not
  // among them, since it was read as FALSE.
  for (const char* l : {"N 2 AFFIL 1 TRUE FALSE FALSE (3)", "N 3 AFFILMULT 1 TRUE FALSE (3)",
                        "N 8 MULTIPLYNET 3 3 1 (3)", "N 6 2MODE1MODE 5 (3)"})
    EXPECT_NE(std::find(logged.begin(), logged.end(), l), logged.end()) << l;
}

TEST(TwoModeLines, NormalisationAndMultiplicationRefusals) {
  {
    TwoModeReplay r("*Vertices 2\r\n*Edges\r\n1 1 2\r\n1 2 4\r\n");
    // Vertex 2 has no loop. The return value is not looked at here; the message and the missing
    // network 2 show the refusal.
    r.PlayLines({"N 2 NORM12 1 2 (2)"});
    EXPECT_EQ(NetworkCount(r), 1);
    const S boxes = Boxes(r);
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), "Information: Diagonal elements should not be 0!"), boxes.end());
  }
  {
    TwoModeReplay r(kAffiliation);
    // Code 5 is refused and, unlike in the line above, the failed run is checked as well.
    EXPECT_FALSE(r.PlayLines({"N 2 MULTIPLYNET 1 1 5 (5)"}));
    EXPECT_EQ(NetworkCount(r), 1);
  }
}

// ---------------------------------------------------------------- against SciPy and NetworkX

S TwoModeOracle(const TestRun& t, const std::string& mode, const std::string& input) {
  // Input and result go through files in the run's own directory, so runs do not disturb each
  // other.
  const std::string in = t.dir / "oracle.in", out = t.dir / "oracle.out";
  WriteFile(in, input);
  // The interpreter needs its full path, because posix_spawn does not search PATH.
  std::vector<std::string> args = {"/usr/bin/python3", std::string(TULVO_TEST_DATA) + "/sparse_product_oracle.py",
                                   mode, in, out};
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must stay unchanged until the program is
  // started. The list has to end in a null pointer.
  for (auto& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid;
  int status = -1;
  // The order matters: pid is set only if the start succeeded, and status only once waitpid has
  // returned that same process.
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid ||
      !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "the SciPy/NetworkX reference did not run (python3-scipy, python3-networkx)";
    // The failure is already recorded; the empty result only lets the caller finish its
    // comparison.
    return {};
  }
  S rows;
  std::istringstream lines(ReadFile(out));
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  return rows;
}

// "x y value" of every line, the smaller end first for edges, in list order.
S Triplets(const Network& net, int shiftCols = 0, bool integer = false) {
  S rows;
  ForEachLine(net, [&](LineRef, const Line& L) {
    int a, b;
    GetArcEnds(L, a, b);
    // The swap comes before the shift, so that in a 2-mode network b is the column end whichever
    // way the edge was stored.
    if (L.edge && a > b) std::swap(a, b);
    // For a product with ra rows, the column vertex ra + 2 is written as 2, the numbering the
    // reference uses. The value format must match the reference as well, since whole rows are
    // compared as text.
    rows.push_back(IntToText(a) + " " + IntToText(b - shiftCols) + " " +
                   (integer ? IntToText(int64_t(L.val)) : RealToText(L.val, 0, 6)));
  });
  return rows;
}

// The same lines in two numberings: in lines the columns are r + 1 to r + c, in text they are 1 to
// c.
struct Random2Mode {
  int r, c;
  std::vector<L> lines;
  std::string text;  // "row col value" with columns 1..c
};

Random2Mode MakeRandom(std::mt19937& gen, int r, int c, int m, bool unit, bool parallel) {
  Random2Mode g{r, c, {}, {}};
  std::set<std::pair<int, int>> used;
  // Without parallel lines a pair already used is drawn again, so m must not exceed r * c, or the
  // loop would not end.
  while (int(g.lines.size()) < m) {
    const int x = 1 + int(gen() % unsigned(r)), y = 1 + int(gen() % unsigned(c));
    if (!parallel && !used.insert({x, y}).second) continue;
    // Small whole numbers keep sums and products exact in a double, so the comparison as text is
    // not upset by rounding.
    const double w = unit ? 1 : double(1 + gen() % 9);
    // Rows first or columns first: the direction of an edge's ends does not matter.
    g.lines.push_back(gen() % 2 ? L{x, r + y, true, w} : L{r + y, x, true, w});
    g.text += IntToText(x) + " " + IntToText(y) + " " + IntToText(int64_t(w)) + "\n";
  }
  return g;
}

TEST(TwoModeOracle, ProjectionsAgreeWithSparseProductsAndTheBipartiteProjection) {
  // The seed is fixed, so a failing round can be repeated with the same networks.
  std::mt19937 gen(42);
  for (int round = 0; round < 6; ++round) {
    // From 5 to 44 rows, 3 to 32 columns and 0 to 199 lines, so sparse and even empty networks can
    // occur.
    const int r = 5 + int(gen() % 40), c = 3 + int(gen() % 30), m = int(gen() % 200);
    const bool loops = round % 2;
    {
      TestRun t;
      // Parallel lines and values from 1 to 9: the general case, compared in the order in which
      // the lines stand.
      const Random2Mode g = MakeRandom(gen, r, c, m, false, true);
      MakeNetwork(t, r + c, g.lines, r);
      ASSERT_TRUE(TwoModeToOneModeByMultiplication(t.p, true, loops));
      EXPECT_EQ(Triplets(*t.p.nets.CurrentNetwork),
                TwoModeOracle(t, "proj", IntToText(r) + " " + IntToText(c) + " " + IntToText(loops) + "\n" + g.text))
          << round;
    }
    {
      TestRun t;
      // Values of 1 and no parallel lines, so that a result is the plain number of shared columns.
      // At most half of the possible pairs are asked for, which keeps the redrawing short.
      const Random2Mode g = MakeRandom(gen, r, c, std::min(m, r * c / 2), true, false);
      MakeNetwork(t, r + c, g.lines, r);
      ASSERT_TRUE(TwoModeToOneModeNetwork(t.p, true, false, false, false));
      S ours = Triplets(*t.p.nets.CurrentNetwork, 0, true);
      // This method does not give its lines in numeric order. The two ends are compared as
      // numbers, because as text "10 2" would come before "2 3".
      std::sort(ours.begin(), ours.end(), [](const std::string& a, const std::string& b) {
        std::istringstream x(a), y(b);
        int a1, a2, b1, b2;
        x >> a1 >> a2;
        y >> b1 >> b2;
        return std::pair(a1, a2) < std::pair(b1, b2);
      });
      EXPECT_EQ(ours, TwoModeOracle(t, "count", IntToText(r) + " " + IntToText(c) + " 0\n" + g.text)) << round;
    }
  }
}

TEST(TwoModeOracle, ProductsAgreeWithSparseProducts) {
  std::mt19937 gen(7);
  for (int round = 0; round < 6; ++round) {
    TestRun t;
    // The size k is shared: it is the number of columns of the first network and of rows of the
    // second, without which they could not be multiplied.
    const int ra = 3 + int(gen() % 30), k = 3 + int(gen() % 30), cb = 3 + int(gen() % 30);
    const Random2Mode ga = MakeRandom(gen, ra, k, int(gen() % 150), false, true);
    const Random2Mode gb = MakeRandom(gen, k, cb, int(gen() % 150), false, true);
    Network& a = MakeNetwork(t, ra + k, ga.lines, ra);
    Network& b = MakeNetwork(t, k + cb, gb.lines, k);
    ASSERT_TRUE(MultiplyNetworks(t.p, &a, &b, 22));
    // The input holds both shapes and then the two lists of entries with a "-" between them.
    // Parallel lines need no special care: their values add up in the matrix, and a product of
    // sums is the sum of the products.
    EXPECT_EQ(Triplets(*t.p.nets.CurrentNetwork, ra),
              TwoModeOracle(t, "mult", IntToText(ra) + " " + IntToText(k) + " " + IntToText(k) + " " + IntToText(cb) +
                                    "\n" + ga.text + "-\n" + gb.text))
        << round;
    // 1-mode arcs: the adjacency matrices' product.
    const int n = 4 + int(gen() % 30);
    std::vector<L> arcs;
    std::string text;
    // The count is drawn once, at the start of the loop, and may be 0. Loops and parallel arcs can
    // occur.
    for (int e = int(gen() % 120); e > 0; --e) {
      const int x = 1 + int(gen() % unsigned(n)), y = 1 + int(gen() % unsigned(n));
      const double w = double(1 + gen() % 5);
      arcs.push_back({x, y, false, w});
      text += IntToText(x) + " " + IntToText(y) + " " + IntToText(int64_t(w)) + "\n";
    }
    Network& g = MakeNetwork(t, n, arcs);
    ASSERT_TRUE(MultiplyNetworks(t.p, &g, &g, 1));
    const std::string nn = IntToText(n);
    // The network is multiplied by itself, so the reference gets the same shape and the same
    // entries twice. No shift is needed, since rows and columns are the same vertices.
    EXPECT_EQ(Triplets(*t.p.nets.CurrentNetwork),
              TwoModeOracle(t, "mult", nn + " " + nn + " " + nn + " " + nn + "\n" + text + "-\n" + text))
        << round;
  }
}

}  // namespace
}  // namespace tulvo
