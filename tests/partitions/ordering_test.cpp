// Seriation, clumping and the travelling-salesman order: the examples and edge cases of the commands,
// and on random networks the same orders as small direct computations of their rules (similarities by
// a line search per pair, the tour search on a successor array with every matrix cell read as it is
// named) and, for the tours, the brute-force optimum as a lower bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <numeric>
#include <random>

#include "model/heapsort.h"
#include "model/network.h"
#include "model/state.h"
#include "model/utils.h"
#include "partitions/seriation.h"
#include "partitions/tsp.h"
#include "partitions_testing.h"

namespace tulvo {
namespace {

using testing::Ints;
using testing::PartRun;
using testing::Values;

// Runs the ordering commands and holds them against a second, plainer statement of their rules
// written here: two routines for seriation, one insertion routine for clumping that takes the
// similarity as a parameter, and a tour descent on successor links. A typical test makes a seeded
// random network, adds a random start as the current permutation, runs the command and gives the
// same start to the reference. The command's result becomes the current permutation, so the start
// is kept in a local. Titles, macro lines, report lines and refusals are checked as well.
bool Contains(const std::vector<std::string>& lines, const std::string& text) {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// ---------------------------------------------------------------- random networks

// n vertices (rows of them row vertices for a 2-mode network), arcs and edges with small integer values
// (0 and negative ones too), parallel lines and, for 1-mode networks, loops.
Network& RandomNetwork(PartRun& r, std::mt19937& g, int n, int rows, int lines) {
  NewCurrentNetwork(r.p.nets, n, rows);
  Network& net = *r.p.nets.CurrentNetwork;
  // With the extra 0.5 given to about one line in four, values lie between -2 and 6.5. Negative
  // and zero values let the sum at a vertex come to 0, the case in which the averages below must
  // not divide.
  std::uniform_int_distribution<int> value(-2, 6), coin(0, 3);
  for (int k = 0; k < lines; ++k) {
    int a, b;
    if (rows > 0) {
      a = std::uniform_int_distribution<int>(1, rows)(g);
      b = std::uniform_int_distribution<int>(rows + 1, n)(g);
      // About one line in four is given column first, so the commands cannot count on the order in
      // which the ends were named.
      if (coin(g) == 0) std::swap(a, b);
    } else {
      a = std::uniform_int_distribution<int>(1, n)(g);
      b = std::uniform_int_distribution<int>(1, n)(g);
    }
    AddLine(net, a, b, 1, 1, value(g) + (coin(g) == 0 ? 0.5 : 0.0), coin(g) < 2);
  }
  return net;
}

// ---------------------------------------------------------------- seriation by its rules

struct Seriated {
  Ints order;
  int repetitions;
};

// Each repetition scores a vertex by the weighted average over its outgoing lines plus the one
// over its incoming lines, then sorts by falling score. The sums ow and iw hold the line values,
// os and is the values times the weights.
Seriated ReferenceSeriation1(const Network& net, const Ints& start, int maximum) {
  const int n = net.dimen;
  std::vector<int> q(size_t(n) + 1);
  for (int i = 1; i <= n; ++i) q[size_t(i)] = start[size_t(i) - 1];
  int rep = 0;
  for (;;) {
    std::vector<double> ow(size_t(n) + 1, 0), iw(size_t(n) + 1, 0), os(size_t(n) + 1, 0), is(size_t(n) + 1, 0);
    ++rep;
    // The stored ends i and j do not tell the direction of an arc, so GetArcEnds has to give tail
    // and head. An edge keeps its stored ends and is counted both ways by its callers.
    auto ends = [](const Line& L, int& t, int& h) {
      t = L.i;
      h = L.j;
      if (!L.edge) GetArcEnds(L, t, h);
    };
    ForEachLine(net, [&](LineRef, const Line& L) {
      int t, h;
      ends(L, t, h);
      ow[size_t(t)] += L.val;
      iw[size_t(h)] += L.val;
      if (L.edge) {
        ow[size_t(h)] += L.val;
        iw[size_t(t)] += L.val;
      }
    });
    ForEachLine(net, [&](LineRef, const Line& L) {
      int t, h;
      ends(L, t, h);
      // The weight of a vertex is the entry of q at its own index, taken from the order of the
      // repetition before; q must not change until all scores are made.
      os[size_t(t)] += q[size_t(h)] * L.val;
      is[size_t(h)] += q[size_t(t)] * L.val;
      if (L.edge) {
        os[size_t(h)] += q[size_t(t)] * L.val;
        is[size_t(t)] += q[size_t(h)] * L.val;
      }
    });
    std::vector<double> score(size_t(n) + 1, 0);
    std::vector<int> previous = q;
    for (int v = 1; v <= n; ++v) {
      // A sum of line values equal to 0, from no lines or from values that cancel, counts as an
      // average of 0.
      double o = ow[size_t(v)] != 0 ? os[size_t(v)] / ow[size_t(v)] : 0;
      double i = iw[size_t(v)] != 0 ? is[size_t(v)] / iw[size_t(v)] : 0;
      score[size_t(v)] = o + i;
    }
    SortRealsDescending(score, q, n);
    // The counter starts at 1, so a maximum of 0 is never met and means no bound; the loop then
    // ends when a repetition leaves the order as it was.
    if (q == previous || rep == maximum) break;
  }
  return {Ints(q.begin() + 1, q.end()), rep};
}

// Rows and columns take turns: rows are sorted by the average of their columns' weights, then
// columns by the average of the new row weights, in the same repetition.
Seriated ReferenceSeriation2(const Network& net, const Ints& start, int maximum) {
  const int n = net.dimen, R = net.dimen2, C = n - R;
  std::vector<int> col(size_t(C) + 1), row(size_t(R) + 1, 0);
  // Columns are counted from 1 here, so R is taken off and added back at the end. With R = 2 and
  // the start 1, 2, 4, 3 the first column weights are 2, 1. The first R entries of the start are
  // not read.
  for (int k = 1; k <= C; ++k) col[size_t(k)] = start[size_t(R + k) - 1] - R;
  std::vector<double> rw(size_t(R) + 1, 0), cw(size_t(C) + 1, 0);
  ForEachLine(net, [&](LineRef, const Line& L) {
    // Relies on i being the row and j the column of every stored line, also for lines that were
    // added column first; anything else would index outside these vectors.
    rw[size_t(L.i)] += L.val;
    cw[size_t(L.j - R)] += L.val;
  });
  int rep = 0;
  for (;;) {
    ++rep;
    std::vector<double> rs(size_t(R) + 1, 0), cs(size_t(C) + 1, 0);
    ForEachLine(net, [&](LineRef, const Line& L) { rs[size_t(L.i)] += col[size_t(L.j - R)] * L.val; });
    for (int r = 1; r <= R; ++r) rs[size_t(r)] = rw[size_t(r)] != 0 ? rs[size_t(r)] / rw[size_t(r)] : 0;
    std::vector<int> prevRow = row, prevCol = col;
    SortRealsDescending(rs, row, R);
    // Uses the row order sorted just above, not the one from the repetition before.
    ForEachLine(net, [&](LineRef, const Line& L) { cs[size_t(L.j - R)] += row[size_t(L.i)] * L.val; });
    for (int k = 1; k <= C; ++k) cs[size_t(k)] = cw[size_t(k)] != 0 ? cs[size_t(k)] / cw[size_t(k)] : 0;
    SortRealsDescending(cs, col, C);
    // The row order starts as zeros, so the first repetition counts as a change of rows whatever
    // it gives. Taken together the branches stop at the maximum, or when neither rows nor columns
    // have changed.
    const bool rowChanged = rep == 1 || row != prevRow;
    if (col != prevCol) {
      if (rep == maximum) break;
    } else if (!rowChanged || rep == maximum) {
      break;
    }
  }
  Ints out;
  for (int r = 1; r <= R; ++r) out.push_back(row[size_t(r)]);
  for (int k = 1; k <= C; ++k) out.push_back(col[size_t(k)] + R);
  return {out, rep};
}

// Reads from the end of the report, so that after several commands the latest count is found. The
// -1 for a missing line cannot be mistaken for a count, which is at least 1.
int ReportedRepetitions(PartRun& r) {
  const std::string key = "Number of repetitions: ";
  const auto& lines = r.Report();
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (it->rfind(key, 0) == 0) return std::stoi(it->substr(key.size()));
  return -1;
}

TEST(Seriation, OneModeExampleTitleAndMacroLine) {
  PartRun r;
  std::mt19937 g(4);
  RandomNetwork(r, g, 40, 0, 120);
  std::vector<int> id(40);
  std::iota(id.begin(), id.end(), 1);
  // A first permutation that is not the start makes the start P2 and the result P3, so a wrong
  // number in the title or the macro line would show.
  r.Perm(id);
  const Ints start = testing::RandomPerm(g, 40);
  r.Perm(start);
  SeriateOneModeNetwork(r.p, 10000);
  EXPECT_EQ(r.CurPerm().vsebina, "3. 1-Mode Seriation of N1 starting with P2 (40)");
  EXPECT_EQ(r.LastLogged(), "P 3 SERIAT1M 1 2 [10000] (40)");
  const Seriated want = ReferenceSeriation1(*r.p.nets.CurrentNetwork, start, 10000);
  EXPECT_EQ(Values(r.CurPerm()), want.order);
  EXPECT_EQ(ReportedRepetitions(r), want.repetitions);
  EXPECT_EQ(Values(*r.p.Partitions.PermutationList->nasl), start);  // the start is left as it was
}

TEST(Seriation, OneModeEqualsItsRulesOnRandomNetworks) {
  std::mt19937 g(11);
  for (int trial = 0; trial < 30; ++trial) {
    PartRun r;
    const int n = 2 + trial % 12;
    // Between 2 and 13 vertices and 0 to 39 lines. Trial 0 has no line at all, so all its scores
    // are 0 and the sort has nothing but ties.
    RandomNetwork(r, g, n, 0, (trial * 7) % 40);
    const Ints start = testing::RandomPerm(g, n);
    r.Perm(start);
    // The trials go round three bounds: 1 stops after a single pass, 5 may cut the run short, and
    // 10000 leaves room to settle.
    const int maximum = trial % 3 == 0 ? 1 : (trial % 3 == 1 ? 10000 : 5);
    SeriateOneModeNetwork(r.p, maximum);
    const Seriated want = ReferenceSeriation1(*r.p.nets.CurrentNetwork, start, maximum);
    EXPECT_EQ(Values(r.CurPerm()), want.order) << trial;
    EXPECT_EQ(ReportedRepetitions(r), want.repetitions) << trial;
    if (maximum == 1) {
      EXPECT_EQ(want.repetitions, 1);
    }
  }
}

TEST(Seriation, AStartThatTheFirstRepetitionKeepsStopsAfterOne) {
  // The starting orders that one repetition of the rules leaves as they are, found among all orders of
  // small random networks; from each the command stops after one repetition, also without a bound.
  int found = 0;
  // The limit of 5 is looked at between networks, so one network may bring the count above it.
  for (uint32_t seed = 1; seed <= 30 && found < 5; ++seed) {
    PartRun r;
    std::mt19937 g(seed);
    const Network& net = RandomNetwork(r, g, 5, 0, 6);
    Ints start{1, 2, 3, 4, 5};
    do {
      // An order that one reference pass returns as it was is a fixed point. Starting from the
      // sorted order, next_permutation goes through all 120 orders of the five vertices.
      if (ReferenceSeriation1(net, start, 1).order != start) continue;
      ++found;
      r.Perm(start);
      SeriateOneModeNetwork(r.p, 0);
      EXPECT_EQ(ReportedRepetitions(r), 1);
      EXPECT_EQ(Values(r.CurPerm()), start);
      // A network can have several such starts, each adding permutations, so the numbers of result
      // and start vary; just the command, the network, the bound and the size are compared.
      EXPECT_NE(r.LastLogged().find(" SERIAT1M 1 "), std::string::npos);
      EXPECT_NE(r.LastLogged().find(" [0] (5)"), std::string::npos);
    } while (std::next_permutation(start.begin(), start.end()));
  }
  EXPECT_GT(found, 0);
}

TEST(Seriation, TwoModeEqualsItsRulesAndIgnoresTheRowEntriesOfTheStart) {
  std::mt19937 g(21);
  for (int trial = 0; trial < 20; ++trial) {
    PartRun r;
    const int rows = 2 + trial % 5, n = rows + 2 + trial % 6;
    RandomNetwork(r, g, n, rows, 3 + trial * 2);
    Ints a = testing::RandomPerm(g, n), b = a;
    // Only the first entries, one for each row vertex, are shuffled, so a and b agree in the
    // column part; equal results then show that the row part has no influence.
    std::shuffle(b.begin(), b.begin() + rows, g);
    r.Perm(a);
    ASSERT_TRUE(SeriateTwoModeNetwork(r.p, 10000));
    const Ints fromA = Values(r.CurPerm());
    const int repetitions = ReportedRepetitions(r);
    r.Perm(b);
    ASSERT_TRUE(SeriateTwoModeNetwork(r.p, 10000));
    EXPECT_EQ(Values(r.CurPerm()), fromA) << trial;
    const Seriated want = ReferenceSeriation2(*r.p.nets.CurrentNetwork, a, 10000);
    EXPECT_EQ(fromA, want.order) << trial;
    EXPECT_EQ(repetitions, want.repetitions) << trial;
    EXPECT_GE(repetitions, 2);  // the first repetition's row order counts as changed
  }
  PartRun r;
  NewCurrentNetwork(r.p.nets, 4, 2);
  AddLine(*r.p.nets.CurrentNetwork, 1, 3, 1, 1, 1, true);
  r.Perm({1, 2, 3, 4});
  // The bound of 1 ends the run after the first repetition, where an unbounded run would need a
  // second one to see that nothing changes.
  ASSERT_TRUE(SeriateTwoModeNetwork(r.p, 1));
  EXPECT_EQ(ReportedRepetitions(r), 1);
  EXPECT_EQ(r.CurPerm().vsebina, "2. 2-Mode Seriation of N1 starting with P1 (4)");
  EXPECT_EQ(r.LastLogged(), "P 2 SERIAT2M 1 1 [1] (4)");
}

TEST(Seriation, TwoModeRefusesALineInsideTheRows) {
  PartRun r;
  NewCurrentNetwork(r.p.nets, 4, 2);
  // Both ends lie among the two row vertices, so the network is no proper 2-mode one. Neither
  // command may add a permutation or log a line.
  AddLine(*r.p.nets.CurrentNetwork, 1, 2, 1, 1, 1, false);
  r.Perm({1, 2, 3, 4});
  EXPECT_FALSE(SeriateTwoModeNetwork(r.p, 10));
  EXPECT_EQ(ClumpTwoModeNetwork(r.p), OrderingOutcome::NotTwoMode);
  EXPECT_EQ(r.PermutationCount(), 1);
  EXPECT_EQ(r.LastLogged(), "");
}

// ---------------------------------------------------------------- clumping by its rules

double Sim1(const Network& net, int v, int x) {
  double s = 0;
  const LineRef t = net.vl[size_t(v)];
  for (LineRef e = FirstLineAt(net, t, v, DirOut); e; e = NextLineAt(net, t, e, v, DirOut)) {
    const Line& L = net.line(e);
    // The line of x must be of the same kind, so an arc is matched with an arc and an edge with an
    // edge. Parallel lines of v add a term each, while x gives the one line that FindLine returns.
    LineRef f = FindLine(net, x, OtherLineEnd(L, v), true, L.edge);
    if (f) s += L.val * net.line(f).val;
  }
  for (LineRef e = FirstLineAt(net, t, v, DirIn); e; e = NextLineAt(net, t, e, v, DirIn)) {
    const Line& L = net.line(e);
    LineRef f = FindLine(net, OtherLineEnd(L, v), x, true, L.edge);
    if (f) s += L.val * net.line(f).val;
  }
  return s;
}

double Sim2(const Network& net, int v, int x) {
  double s = 0;
  const LineRef t = net.vl[size_t(v)];
  // Direction plays no part between rows and columns, so one pass over all lines of v is enough.
  for (LineRef e = FirstLineAt(net, t, v, DirAll); e; e = NextLineAt(net, t, e, v, DirAll)) {
    const Line& L = net.line(e);
    LineRef f = FindLine(net, x, OtherLineEnd(L, v), true, true);
    if (f) s += L.val * net.line(f).val;
  }
  return s;
}

template <class Sim>
Ints ReferenceClump(const Network& net, const Ints& entries, Sim sim) {
  // The first two entries are taken as they come. Each later one goes into the gap where its
  // similarities to the left and right neighbours add up to the most, and entries already placed
  // keep their order among themselves.
  std::list<int> list;
  for (size_t k = 0; k < entries.size(); ++k) {
    if (k < 2) {
      list.push_back(entries[k]);
      continue;
    }
    const int v = entries[k];
    // Similarities can be negative, so the search starts below all sums; starting at 0 could leave
    // a vertex without a real choice.
    double best = -InfiniteReal, left = 0;
    auto bestAt = list.begin();
    for (auto it = list.begin();; ++it) {
      // A list of k entries has k + 1 gaps. The missing neighbour at either end counts as 0, and
      // the loop leaves after it has scored the gap behind the last entry.
      const double right = it == list.end() ? 0 : sim(net, v, *it);
      // Strictly greater keeps the first of equal gaps. A vertex similar to none scores 0 in every
      // gap and so lands at the head.
      if (left + right > best) {
        best = left + right;
        bestAt = it;
      }
      left = right;
      if (it == list.end()) break;
    }
    list.insert(bestAt, v);
  }
  return Ints(list.begin(), list.end());
}

TEST(Clumping, OneModeEqualsSimilaritiesSearchedPerPair) {
  std::mt19937 g(7);
  for (int trial = 0; trial < 40; ++trial) {
    PartRun r;
    // From 1 to 14 vertices; with 1 or 2 the start comes back unchanged, because insertion begins
    // at the third entry.
    const int n = 1 + trial % 14;
    RandomNetwork(r, g, n, 0, (trial * 5) % 60);
    const Ints start = testing::RandomPerm(g, n);
    r.Perm(start);
    ASSERT_EQ(ClumpOneModeNetwork(r.p), OrderingOutcome::Made);
    EXPECT_EQ(Values(r.CurPerm()), ReferenceClump(*r.p.nets.CurrentNetwork, start, Sim1)) << trial;
  }
}

TEST(Clumping, TwoModeEqualsSimilaritiesSearchedPerPair) {
  std::mt19937 g(8);
  for (int trial = 0; trial < 30; ++trial) {
    PartRun r;
    const int rows = 1 + trial % 6, n = rows + 1 + trial % 7;
    RandomNetwork(r, g, n, rows, 2 + trial * 2);
    const Ints start = testing::RandomPerm(g, n);
    r.Perm(start);
    ASSERT_EQ(ClumpTwoModeNetwork(r.p), OrderingOutcome::Made);
    const Network& net = *r.p.nets.CurrentNetwork;
    // Rows and columns are clumped apart from each other, each beginning with its own first two
    // entries, and the columns are put behind the rows.
    Ints want = ReferenceClump(net, Ints(start.begin(), start.begin() + rows), Sim2);
    const Ints cols = ReferenceClump(net, Ints(start.begin() + rows, start.end()), Sim2);
    want.insert(want.end(), cols.begin(), cols.end());
    EXPECT_EQ(Values(r.CurPerm()), want) << trial;
  }
}

TEST(Clumping, TitlesMacroLinesAndAVertexWithoutSimilarityGoesToTheHead) {
  PartRun r;
  r.AddNetwork(4);
  Network& net = *r.p.nets.CurrentNetwork;
  // 1 and 3 point to 2; 4 has no lines: after (3, 1), 4 goes before 3; 2 is similar to none either.
  AddLine(net, 1, 2, 1, 1, 1, false);
  AddLine(net, 3, 2, 1, 1, 1, false);
  r.Perm({3, 1, 4, 2});
  ASSERT_EQ(ClumpOneModeNetwork(r.p), OrderingOutcome::Made);
  EXPECT_EQ(Values(r.CurPerm()), (Ints{2, 4, 3, 1}));
  EXPECT_EQ(r.CurPerm().vsebina, "2. 1-Mode Clumping of N1 starting with P1 (4)");
  EXPECT_EQ(r.LastLogged(), "P 2 CLUMPING1M 1 1 (4)");
  // From (1, 2): 3 is similar to 1 (both point to 2), to 2 not; the gaps before and after 1 both score
  // 1, and the first wins: (3, 1, 2); then 4 goes to the head.
  r.Perm({1, 2, 3, 4});
  ASSERT_EQ(ClumpOneModeNetwork(r.p), OrderingOutcome::Made);
  EXPECT_EQ(Values(r.CurPerm()), (Ints{4, 3, 1, 2}));
}

TEST(Clumping, NoToTheInterruptQuestionMakesNothing) {
  // A run whose clock jumps a minute at every reading, so that the interrupt period passes at once.
  struct Jumping : tk::Clock {
    // The clock counts in days, so 60 / 86400 is one minute added at each reading.
    double now = 45000.5;
    double Now() override { return now += 60.0 / 86400.0; }
    uint64_t Ticks() override { return 1; }
  };
  Jumping clock;
  tk::ScriptedDialogs dialogs;
  tk::NoEvents events;
  testing::TempDir dir;
  Application q{dialogs, clock, events};
  q.state.WorkingDir = dir.path();
  q.state.LogFile = dir / "log1.log";
  q.Terminate = [](int) {};
  NewCurrentNetwork(q.nets, 30, 0);
  for (int k = 1; k < 30; ++k) AddLine(*q.nets.CurrentNetwork, k, k + 1, 1, 1, 1, true);
  // The start is made by hand as the order 1 to 30; slot 0 of p is not an entry.
  NewPartition(q, q.Partitions.PermutationList, q.Partitions.CurrentPermutation, 30, false);
  for (int i = 1; i <= 30; ++i) q.Partitions.CurrentPermutation->p[size_t(i)] = i;
  // The scripted answer has to be queued before the command asks.
  dialogs.Expect(tk::Answer{tk::Answer::No});
  EXPECT_EQ(ClumpOneModeNetwork(q), OrderingOutcome::Refused);
  EXPECT_EQ(dialogs.shown.back().text, "Still want to continue?");
  // The start has no successor in the list, so the stopped clumping left nothing behind.
  EXPECT_EQ(q.Partitions.PermutationList->nasl, nullptr);
  // Seriation without a bound stops at the No too, and keeps the order reached.
  dialogs.Expect(tk::Answer{tk::Answer::No});
  SeriateOneModeNetwork(q, 0);
  EXPECT_NE(q.Partitions.PermutationList->nasl, nullptr);
}

// ---------------------------------------------------------------- travelling salesman

std::vector<double> Distances(PartRun& r, const TspOptions& o) {
  // Additional vertices take the numbers after the network's own, and the matrix has a row and a
  // column for each of them.
  const int m = r.p.nets.CurrentNetwork->dimen + o.additionalVertices;
  std::vector<double> d;
  FillTourDistances(r.p, o, d, m);
  return d;
}

TEST(Tsp, DistancesFromLineValues) {
  PartRun r;
  r.AddNetwork(4);
  Network& net = *r.p.nets.CurrentNetwork;
  AddLine(net, 1, 2, 1, 1, 3, false);
  AddLine(net, 2, 1, 1, 1, 5, false);
  AddLine(net, 1, 3, 1, 1, -3, false);
  AddLine(net, 2, 3, 1, 1, 2, true);
  AddLine(net, 2, 3, 1, 1, 1.5, true);
  AddLine(net, 3, 4, 1, 1, 4, false);
  AddLine(net, 4, 3, 1, 1, -4, false);
  AddLine(net, 4, 4, 1, 1, 6, false);
  TspOptions o;
  // Four different marker values, so that each cell checked below shows which option filled it.
  o.diagonalValue = 99;
  o.additionalVertices = 1;
  o.additionalLineValue = 77;
  o.zeroReplacement = 8;
  const std::vector<double> d = Distances(r, o);
  struct Cell {
    int i, j;
    double v;
  };
  for (const Cell& c : {Cell{1, 2, 5}, Cell{2, 1, 5},     // arcs of 3 and 5: the larger both ways
                        Cell{1, 3, 8}, Cell{3, 1, 8},     // an arc of -3 and none: the larger is 0, replaced
                        Cell{2, 3, 3.5}, Cell{3, 2, 3.5}, // parallel edges add up
                        Cell{3, 4, 4}, Cell{1, 4, 8},     // no line: replaced
                        Cell{1, 1, 99}, Cell{4, 4, 6},    // an empty diagonal cell gets the diagonal value
                        Cell{5, 1, 77}, Cell{3, 5, 77}, Cell{5, 5, 99}})
    EXPECT_EQ(d[size_t(MatrixIndex(c.i, c.j, 5))], c.v) << c.i << "," << c.j;
}

// The descent by its rules: the successor array, every cell read as the move names it.
struct ReferenceTour {
  // Held by reference: the matrix must outlive this object, so callers keep it in a local.
  const std::vector<double>& d;
  int m;
  double D(int i, int j) const { return d[size_t(MatrixIndex(i, j, m))]; }
  // The tour is closed, so the line from the last vertex back to the first is added. For a single
  // vertex that is its diagonal cell and nothing else.
  double Length(const Ints& t) const {
    double s = 0;
    for (int k = 0; k + 1 < m; ++k) s += D(t[size_t(k)], t[size_t(k) + 1]);
    return s + D(t[size_t(m) - 1], t[0]);
  }
  // Looks at every admitted triple of lines in the tour, makes the one exchange that shortens it
  // most, and starts again until none does. On return the tour begins with vertex 1, wherever it
  // began before.
  double Descend(Ints& tour) const {
    double L = Length(tour);
    std::vector<int> s(size_t(m) + 1);
    for (int k = 0; k < m; ++k) s[size_t(tour[size_t(k)])] = tour[size_t((k + 1) % m)];
    for (;;) {
      double bestGain = 0;
      int mv[7] = {};
      int a = 1;
      for (int t = 0; t < m; ++t) {
        const int a1 = s[size_t(a)];
        int b = a1;
        // The lines leaving a, b and c are to be cut, and the bounds keep their six ends apart.
        // With fewer than 5 vertices this loop has no turn, so such tours stay as they are.
        for (int u = 2; u <= m - 3; ++u) {
          const int b1 = s[size_t(b)];
          int c = s[size_t(b1)];
          for (int w = u + 2; w <= m - 1; ++w) {
            const int c1 = s[size_t(c)];
            const double removed = D(a, a1) + D(b, b1) + D(c, c1);
            double gain = 0;
            int variant = 0;
            // Variant 0 joins b - a, c - a1 and c1 - b1, which means running one stretch
            // backwards; the sum of the cut lines holds for that too because the distances are the
            // same both ways.
            const double g0 = removed - (D(b, a) + D(c, a1) + D(c1, b1));
            if (g0 > gain) gain = g0, variant = 0;
            const double g1 = removed - (D(a, b1) + D(c, a1) + D(b, c1));
            if (g1 > gain) gain = g1, variant = 1;
            // Strictly greater, so among equal gains the first one found in walking order from
            // vertex 1 is kept. The command must break ties in the same way to reach the same
            // tour.
            if (gain > bestGain) {
              bestGain = gain;
              int v[7] = {a, a1, b, b1, c, c1, variant};
              std::copy(v, v + 7, mv);
            }
            c = c1;
          }
          b = b1;
        }
        a = a1;
      }
      if (!(bestGain > 0)) break;
      const int A = mv[0], A1 = mv[1], B = mv[2], B1 = mv[3], C = mv[4], C1 = mv[5];
      // Variant 1 swaps two stretches without turning them. In 1 2 3 4 5 6 with a = 1, b = 2, c =
      // 4 the links 1 -> 3, 2 -> 5 and 4 -> 2 give 1 3 4 2 5 6.
      if (mv[6] == 1) {
        s[size_t(A)] = B1, s[size_t(B)] = C1, s[size_t(C)] = A1;
      } else {
        // The stretch C1 ... A turned around.
        std::vector<int> stretch{C1};
        while (stretch.back() != A) stretch.push_back(s[size_t(stretch.back())]);
        // The stretch is collected before a link changes, as the walk needs the old successors. In
        // the same tour it is 5, 6, 1 and becomes 1 -> 6 -> 5; with the links set next the tour is
        // 1 6 5 3 4 2.
        for (size_t i = 0; i + 1 < stretch.size(); ++i) s[size_t(stretch[i + 1])] = stretch[i];
        s[size_t(B)] = A, s[size_t(C1)] = B1, s[size_t(C)] = A1;
      }
      L -= bestGain;
    }
    tour[0] = 1;
    for (int k = 1; k < m; ++k) tour[size_t(k)] = s[size_t(tour[size_t(k) - 1])];
    return L;
  }
};

// A closed tour has the same length from whichever vertex it starts, so vertex 1 stays in front
// and the others are permuted: at most 8! = 40320 orders for the 9 vertices used here.
double BruteForceOptimum(const ReferenceTour& t) {
  Ints rest(size_t(t.m) - 1);
  std::iota(rest.begin(), rest.end(), 2);
  double best = InfiniteReal;
  do {
    Ints tour{1};
    tour.insert(tour.end(), rest.begin(), rest.end());
    best = std::min(best, t.Length(tour));
  } while (std::next_permutation(rest.begin(), rest.end()));
  return best;
}

TEST(Tsp, OneRepetitionEqualsTheDescentAndLiesBetweenOptimumAndStart) {
  std::mt19937 g(17);
  for (int trial = 0; trial < 40; ++trial) {
    PartRun r;
    const int n = 1 + trial % 9;
    RandomNetwork(r, g, n, 0, n * n / 2 + trial % 5);
    const Ints start = testing::RandomPerm(g, n);
    r.Perm(start);
    TspOptions o;
    // Replacement values 0 to 3 change how cheap an absent line is, and with 0 many tours have
    // equal length.
    o.zeroReplacement = trial % 4;
    o.diagonalValue = 50;
    ASSERT_TRUE(RunTravellingSalesman(r.p, o));
    const std::vector<double> d = Distances(r, o);
    ReferenceTour ref{d, n};
    Ints tour = start;
    const double startLength = ref.Length(start);
    const double len = ref.Descend(tour);
    // The descent hands back its tour starting at vertex 1 even if it gained nothing. The command
    // keeps the start as given unless the tour is really shorter, so the start is expected in that
    // case.
    const Ints want = len < startLength ? tour : start;
    EXPECT_EQ(Values(r.CurPerm()), want) << trial;
    const double got = ref.Length(Values(r.CurPerm()));
    EXPECT_LE(got, startLength) << trial;
    EXPECT_GE(got, BruteForceOptimum(ref)) << trial;
    EXPECT_EQ(r.Report().back().rfind(" Time spent:", 0), 0u);
    EXPECT_TRUE(Contains(r.Report(), " Starting value: " + RealToText(startLength, 0, 4))) << trial;
    EXPECT_TRUE(Contains(r.Report(), " Minimum: " + RealToText(std::min(len, startLength), 0, 4))) << trial;
  }
}

TEST(Tsp, ExampleMacroLineAndReportWithRepetitions) {
  PartRun r;
  std::mt19937 g(2);
  RandomNetwork(r, g, 25, 0, 200);
  r.Perm(testing::RandomPerm(g, 25));
  const Ints start = testing::RandomPerm(g, 25);
  r.Perm(start);
  r.Perm(testing::RandomPerm(g, 25));
  // Makes the second of three permutations current, so the title and the macro line must name P2
  // and not the newest one, while the result is number 4.
  r.p.Partitions.CurrentPermutation = r.p.Partitions.PermutationList->nasl;
  TspOptions o;
  o.repetitions = 10;
  ASSERT_TRUE(RunTravellingSalesman(r.p, o));
  // The brackets hold repetitions, diagonal value, additional vertices, value of additional lines
  // and the replacement for 0, in that order.
  EXPECT_EQ(r.LastLogged(), "P 4 TSP 1 2 [10,10000,0,10000,0] (25)");
  EXPECT_EQ(r.CurPerm().vsebina, "4. Travelling Salesman Problem of N1 starting with P2 (25)");
  const std::vector<std::string>& rep = r.Report();
  const auto head = std::find(rep.begin(), rep.end(), std::string(33, '-'));
  ASSERT_NE(head, rep.end());
  EXPECT_EQ(std::vector<std::string>(head, head + 6),
            (std::vector<std::string>{std::string(33, '-'), "Diagonal Value: 10000", "Number of Additional Vertices: 0",
                                      "Value of Additional Lines: 10000", "Change Line Value 0 to: 0",
                                      std::string(33, '-')}));
  // The result is a permutation no longer than the start.
  Ints sorted = Values(r.CurPerm());
  std::sort(sorted.begin(), sorted.end());
  Ints id(25);
  std::iota(id.begin(), id.end(), 1);
  EXPECT_EQ(sorted, id);
  const std::vector<double> d = Distances(r, o);
  // With random repetitions the exact order is not fixed in advance, so what is asked is a
  // permutation that is no longer than its start.
  ReferenceTour ref{d, 25};
  EXPECT_LE(ref.Length(Values(r.CurPerm())), ref.Length(start));
}

TEST(Tsp, SmallToursZeroRepetitionsAndAdditionalVertices) {
  struct Case {
    int n, repetitions, additional;
  };
  // Tours of 4 and 3 are too short for an exchange of three lines, counts of 0 and -2 allow no
  // descent, and one vertex has just one order.
  for (const Case c : {Case{4, 1, 0}, Case{3, 5, 0}, Case{6, 0, 0}, Case{6, -2, 0}, Case{1, 1, 0}}) {
    PartRun r;
    std::mt19937 g(uint32_t(c.n * 10 + c.repetitions));
    RandomNetwork(r, g, c.n, 0, 3 * c.n);
    const Ints start = testing::RandomPerm(g, c.n);
    r.Perm(start);
    TspOptions o;
    o.repetitions = c.repetitions;
    ASSERT_TRUE(RunTravellingSalesman(r.p, o));
    // The case with 5 repetitions is left out here; for it, only the reported minimum is compared
    // with the length of the order returned.
    if (c.repetitions <= 1) {
      EXPECT_EQ(Values(r.CurPerm()), start) << c.n;  // never improved, or no descent
    }
    const std::vector<double> d = Distances(r, o);
    ReferenceTour ref{d, c.n};
    EXPECT_TRUE(Contains(r.Report(), " Minimum: " + RealToText(ref.Length(Values(r.CurPerm())), 0, 4))) << c.n;
    if (c.repetitions <= 1) {
      EXPECT_TRUE(Contains(r.Report(), " Minimum: " + RealToText(ref.Length(start), 0, 4)));
    }
  }
  {
    PartRun r;  // a single vertex: its tour is the diagonal
    r.AddNetwork(1);
    r.Perm({1});
    ASSERT_TRUE(RunTravellingSalesman(r.p, TspOptions{}));
    EXPECT_TRUE(Contains(r.Report(), " Starting value: 10000.0000"));
    EXPECT_TRUE(Contains(r.Report(), " Minimum: 10000.0000"));
  }
  {
    PartRun r;  // additional vertices are left out of the result wherever they stand
    std::mt19937 g(9);
    RandomNetwork(r, g, 7, 0, 30);
    r.Perm(testing::RandomPerm(g, 7));
    TspOptions o;
    o.repetitions = 4;
    o.additionalVertices = 3;
    o.additionalLineValue = 1;
    ASSERT_TRUE(RunTravellingSalesman(r.p, o));
    // Seven entries, 1 to 7: the additional vertices 8 to 10 took part in the tour but may not
    // show in the permutation, and the size in the macro line is 7 too.
    Ints sorted = Values(r.CurPerm());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (Ints{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(r.LastLogged(), "P 2 TSP 1 1 [4,10000,3,1,0] (7)");
  }
}

TEST(Tsp, RefusalsMakeNothing) {
  PartRun r;
  r.AddNetwork(3);
  // Vertex 1 stands twice and 3 is missing, so this is no permutation and cannot serve as a tour.
  r.Perm({1, 1, 2});
  EXPECT_FALSE(RunTravellingSalesman(r.p, TspOptions{}));
  r.Perm({1, 2, 3});
  TspOptions o;
  o.additionalVertices = -1;
  EXPECT_FALSE(RunTravellingSalesman(r.p, o));
  EXPECT_EQ(r.dialogs.shown.back().text, "Number of additional vertices must not be negative!");
  o.additionalVertices = 50000;
  EXPECT_FALSE(RunTravellingSalesman(r.p, o));
  // 8 * 13 * 13 bytes of matrix do not fit in a budget of 1000.
  o.additionalVertices = 10;
  r.p.state.MemoryBudget = 1000;
  EXPECT_FALSE(RunTravellingSalesman(r.p, o));
  EXPECT_EQ(r.dialogs.shown.back().text, "Not enough memory!");
  // The two starts given above are all there is after four refusals, and nothing was logged that a
  // replay could run.
  EXPECT_EQ(r.PermutationCount(), 2);
  EXPECT_EQ(r.LastLogged(), "");
  o.additionalVertices = 8;  // 8 * 11 * 11 = 968 bytes fit
  EXPECT_TRUE(RunTravellingSalesman(r.p, o));
  EXPECT_EQ(r.PermutationCount(), 3);
}

}  // namespace
}  // namespace tulvo
