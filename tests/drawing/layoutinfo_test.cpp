// Layout information: the report lines and the marking partition against a literal all-pairs computation
// on random drawings (with ties, coincident vertices, point-like lines, loops and parallel lines), the
// worked examples, and the Info menu's partition title and drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "drawing/barve.h"
#include "drawing/layoutinfo.h"
#include "drawing_testing.h"
#include "model/state.h"
#include "model/utils.h"

namespace tulvo {
namespace {

using testing::DrawRun;

// Memo1 only grows within a run, so callers look at its last lines or at those after a remembered
// size.
std::vector<std::string> Report(DrawRun& t) { return t.p.Form4->Memo1.Lines(); }

// The all-pairs computation in the documented order.
struct Brute {
  // The expected report, beginning with the three heading lines and without any progress lines.
  std::vector<std::string> lines;
  // Class of each vertex, indexed by its number; slot 0 is unused. A later section overwrites the
  // class an earlier one gave, and 0 means that no section named the vertex.
  std::vector<int> marks;
};

// Works out each section by trying all pairs, in the order in which the report writes them.
// Comparisons are strict, so among equal candidates the first one met wins; changing a loop's
// order would change which vertices a tie names and marks.
Brute Reference(DrawRun& t) {
  const Network& net = *t.p.nets.CurrentNetwork;
  const int n = net.dimen;
  Brute b;
  b.marks.assign(size_t(n) + 1, 0);
  auto color = [&](int k) { return std::string(GetClassColor(k, t.f().Colors.PartitionColors).s) + ": "; };
  auto V = [&](int v) -> const Vertex& { return *net.vd[size_t(v)]; };
  // Squared distance with depth included; the root is taken only when a length is printed. The
  // angles, the crossings and the vertex-to-line distances below use x and y alone.
  auto d2 = [&](int a, int c) {
    const double dx = V(a).x - V(c).x, dy = V(a).y - V(c).y, dz = V(a).z - V(c).z;
    return dx * dx + dy * dy + dz * dz;
  };
  b.lines = {"-------------", " Layout Info", "-------------"};
  {
    double best = InfiniteReal;
    int bi = 0, bj = 0;
    for (int i = 1; i <= n; ++i)
      for (int j = i + 1; j <= n; ++j)
        if (d2(i, j) < best) best = d2(i, j), bi = i, bj = j;
    // With fewer than two vertices there is no pair, bi stays 0 and the line is left out.
    if (bi) {
      b.marks[size_t(bi)] = b.marks[size_t(bj)] = 1;
      b.lines.push_back(color(1) + "The closest vertices: " + IntToText(bi) + " and " + IntToText(bj) +
                        ". Distance: " + RealToText(std::sqrt(best), 0, 5));
    }
  }
  std::vector<LineRef> order;
  // The lines form a ring through nextl, so the walk ends on coming back to net.l, and an empty
  // network has to be kept out of the do loop.
  if (net.l) {
    LineRef e = net.l;
    do order.push_back(e), e = net.line(e).nextl;
    while (e != net.l);
  }
  // Without lines the report ends here, so not even a crossing count of 0 is written.
  if (order.empty()) return b;
  {
    double best = InfiniteReal;
    int bv = 0, ba = 0, bb = 0;
    for (int v = 1; v <= n; ++v) {
      std::vector<int> ends;
      const LineRef s = net.vl[size_t(v)];
      // Parallel lines put the same neighbour into ends once for each line, so a pair of them
      // gives the angle 0. The order of this walk also decides which of the two ends is printed
      // first.
      for (LineRef e = FirstLineAt(net, s, v, DirAll); e; e = NextLineAt(net, s, e, v, DirAll))
        ends.push_back(OtherLineEnd(net.line(e), v));
      for (size_t p = 0; p < ends.size(); ++p)
        for (size_t q = p + 1; q < ends.size(); ++q) {
          double a = std::fabs(PolarAngle(V(ends[p]).y - V(v).y, V(ends[p]).x - V(v).x) -
                               PolarAngle(V(ends[q]).y - V(v).y, V(ends[q]).x - V(v).x));
          // Brings the difference of two directions into the range 0 to pi: a difference of 340
          // degrees becomes 20.
          if (a > std::numbers::pi) a = 2 * std::numbers::pi - a;
          if (a < best) best = a, bv = v, ba = ends[p], bb = ends[q];
        }
    }
    if (bv) {
      b.marks[size_t(bv)] = b.marks[size_t(ba)] = b.marks[size_t(bb)] = 2;
      b.lines.push_back(color(2) + "The smallest angle: " + IntToText(ba) + "." + IntToText(bv) + "." +
                        IntToText(bb) + ". Angle: " + RealToText(best * 180 / std::numbers::pi, 0, 5));
    }
  }
  {
    // Since hi starts at 0 and the test is strict, a drawing whose lines all have length 0 names a
    // shortest line but no longest one. If all lines are equally long, the first is named as both
    // and its ends finish in class 4.
    double lo = InfiniteReal, hi = 0;
    LineRef sl = 0, ll = 0;
    for (LineRef e : order) {
      const double d = d2(net.line(e).i, net.line(e).j);
      if (d < lo) lo = d, sl = e;
      if (d > hi) hi = d, ll = e;
    }
    if (sl) {
      b.marks[size_t(net.line(sl).i)] = b.marks[size_t(net.line(sl).j)] = 3;
      b.lines.push_back(color(3) + "The shortest line: " + IntToText(net.line(sl).i) + "." + IntToText(net.line(sl).j) +
                        ". Length: " + RealToText(std::sqrt(lo), 0, 5));
    }
    if (ll) {
      b.marks[size_t(net.line(ll).i)] = b.marks[size_t(net.line(ll).j)] = 4;
      b.lines.push_back(color(4) + "The longest line: " + IntToText(net.line(ll).i) + "." + IntToText(net.line(ll).j) +
                        ". Length: " + RealToText(std::sqrt(hi), 0, 5));
    }
  }
  {
    long long count = 0;
    for (size_t a = 0; a < order.size(); ++a)
      for (size_t c = a + 1; c < order.size(); ++c) {
        const Line &A = net.line(order[a]), &C = net.line(order[c]);
        // Loops are recognised by equal vertex numbers, so a line between two different vertices
        // at the same place still takes part.
        if (A.i == A.j || C.i == C.j) continue;
        if (SegmentsIntersect(V(A.i).x, V(A.i).y, V(A.j).x, V(A.j).y, V(C.i).x, V(C.i).y, V(C.j).x, V(C.j).y)) {
          ++count;
          // This section counts instead of choosing a best case, so the ends of each crossing pair
          // are marked.
          for (int v : {A.i, A.j, C.i, C.j}) b.marks[size_t(v)] = 5;
        }
      }
    b.lines.push_back(color(5) + "Number of crossings: " + IntToText(count));
  }
  {
    double best = InfiniteReal;
    LineRef bl = 0;
    int bv = 0;
    for (LineRef e : order) {
      const Line& L = net.line(e);
      for (int v = 1; v <= n; ++v) {
        if (v == L.i || v == L.j) continue;
        // Already a plain distance, unlike d2, so no root is taken when it is printed.
        const double d = PointSegmentDistance(V(v).x, V(v).y, V(L.i).x, V(L.i).y, V(L.j).x, V(L.j).y);
        if (d < best) best = d, bl = e, bv = v;
      }
    }
    if (bv) {
      const Line& L = net.line(bl);
      b.marks[size_t(L.i)] = b.marks[size_t(L.j)] = b.marks[size_t(bv)] = 6;
      b.lines.push_back(color(6) + "Closest vertex to line: " + IntToText(bv) + " to " + IntToText(L.i) + "." +
                        IntToText(L.j) + ". Distance: " + RealToText(best, 0, 5));
    }
  }
  return b;
}

// Runs all sections on the current network and compares both results with Reference: the added
// report lines and the classes of the partition that the report makes current.
void ExpectSameAsReference(DrawRun& t) {
  const Brute ref = Reference(t);
  const size_t before = Report(t).size();
  ASSERT_TRUE(ReportLayoutInfo(t.p, false, false, false, false, false, true));
  const auto rep = Report(t);
  std::vector<std::string> got;
  // Progress lines carry elapsed time and may come between the sections, so they are dropped
  // before the comparison.
  for (auto it = rep.begin() + long(before); it != rep.end(); ++it)
    if (it->find("% finished. Time spent: ") == std::string::npos) got.push_back(*it);
  EXPECT_EQ(got, ref.lines);
  const clu1& c = *t.p.Partitions.CurrentPartition;
  // Has to stop the test on failure, because the loop below indexes ref.marks up to c.dimen.
  ASSERT_EQ(c.dimen, t.p.nets.CurrentNetwork->dimen);
  for (int v = 1; v <= c.dimen; ++v) ASSERT_EQ(c.p[size_t(v)], ref.marks[size_t(v)]) << "vertex " << v;
}

// Random drawings: `grid` > 0 puts the vertices on a coarse lattice (many equal distances, angles,
// coincident vertices and point-like lines); lines mostly join near vertices, some go far.
void RandomDrawing(DrawRun& t, int n, int m, int grid, unsigned seed) {
  // The engine's sequence is fixed by the standard, so a seed gives the same lattice drawing on
  // every run.
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(0, 1);
  Network& net = t.AddNetwork(n);
  for (int v = 1; v <= n; ++v) {
    Vertex& x = *net.vd[size_t(v)];
    if (grid > 0) {
      // A grid of 7 gives 7 * 7 * 3 = 147 places, so 200 vertices must share some of them.
      x.x = double(gen() % unsigned(grid)) / grid;
      x.y = double(gen() % unsigned(grid)) / grid;
      x.z = double(gen() % 3) / 2;
    } else {
      x.x = u(gen), x.y = u(gen), x.z = u(gen);
    }
  }
  for (int k = 0; k < m; ++k) {
    const int a = 1 + int(gen() % unsigned(n));
    int b = a;
    // One value in twenty makes a loop, one a far line and the rest near lines with an offset of
    // -5 to 5. An offset of 0 makes a loop as well.
    const unsigned kind = gen() % 20;
    if (kind == 0) b = a;                                  // a loop
    else if (kind == 1) b = 1 + int(gen() % unsigned(n));  // far
    else b = std::clamp(a + int(gen() % 11) - 5, 1, n);    // near in number, and for some seeds in place
    AddLine(net, a, b, 1, 1, 1.0, gen() % 2 == 0);
  }
}

TEST(LayoutInfo, EqualsAllPairsOnRandomDrawings) {
  struct Case {
    int n, m, grid;
    unsigned seed;
  };
  const Case cases[] = {{2, 1, 0, 1}, {3, 4, 2, 2}, {12, 20, 3, 3},  {40, 90, 5, 4},    {60, 100, 0, 5},
                        {200, 500, 7, 6}, {300, 600, 0, 7}, {800, 2000, 20, 8}, {2000, 4000, 0, 9}};
  for (const Case& c : cases) {
    DrawRun t;
    RandomDrawing(t, c.n, c.m, c.grid, c.seed);
    SCOPED_TRACE("n " + std::to_string(c.n) + " grid " + std::to_string(c.grid));
    ExpectSameAsReference(t);
  }
}

TEST(LayoutInfo, SpatiallyLocalDrawingOf2000Vertices) {
  // Vertices in a jittered lattice with lines to lattice neighbours: what the grids are made for.
  DrawRun t;
  // 45 * 45 - 25 = 2000, so the last row holds only 20 vertices; hence the tests against n below.
  const int side = 45, n = side * side - 25;
  Network& net = t.AddNetwork(n);
  std::mt19937 gen(11);
  std::uniform_real_distribution<double> j(-0.3, 0.3);
  for (int v = 1; v <= n; ++v) {
    Vertex& x = *net.vd[size_t(v)];
    // The column is the remainder and the row the integer quotient: vertex 46 is in column 0 of
    // row 1. A jitter below half a cell keeps the vertices apart.
    x.x = ((v - 1) % side + j(gen)) / side;
    x.y = ((v - 1) / side + j(gen)) / side;
  }
  for (int v = 1; v <= n; ++v) {
    // The remainder test keeps the last vertex of a row from being joined to the first of the
    // next.
    if (v % side != 0 && v + 1 <= n) AddLine(net, v, v + 1, 1, 1, 1.0, true);
    if (v + side <= n) AddLine(net, v, v + side, 1, 1, 1.0, true);
    if (v + side + 1 <= n && v % 3 == 0) AddLine(net, v, v + side + 1, 1, 1, 1.0, true);
    if (v + side - 1 <= n && v % 4 == 0) AddLine(net, v, v + side - 1, 1, 1, 1.0, false);
  }
  ExpectSameAsReference(t);
}

TEST(LayoutInfo, WorkedExamples) {
  {
    // The straight angle: the newest line at vertex 2 comes first.
    DrawRun t;
    Network& net = t.AddNetwork(3, {{0.1, 0.5}, {0.5, 0.5}, {0.9, 0.5}});
    AddLine(net, 1, 2, 1, 1, 1.0, true);
    AddLine(net, 2, 3, 1, 1, 1.0, true);
    // The second flag selects the smallest angle, the third the shortest and longest lines, the
    // fourth the crossings and the fifth the closest vertex to a line; the sixth asks for all
    // sections.
    ReportLayoutInfo(t.p, false, true, false, false, false, false);
    const std::string color(GetClassColor(2, t.f().Colors.PartitionColors).s);
    EXPECT_EQ(Report(t).back(), color + ": The smallest angle: 3.2.1. Angle: 180.00000");
  }
  {
    // Lines sharing an end only: no crossing; parallel lines: angle 0.
    DrawRun t;
    Network& net = t.AddNetwork(3, {{0.1, 0.1}, {0.5, 0.5}, {0.9, 0.1}});
    AddLine(net, 1, 2, 1, 1, 1.0, true);
    AddLine(net, 2, 3, 1, 1, 1.0, true);
    AddLine(net, 2, 3, 1, 1, 1.0, true);
    ReportLayoutInfo(t.p, false, true, false, true, false, false);
    const auto r = Report(t);
    // The ends at vertex 2 are 3, 3 and 1, newest line first, so the parallel lines are the first
    // pair and their angle 0 cannot be beaten.
    EXPECT_NE(r[r.size() - 2].find("The smallest angle: 3.2.3. Angle: 0.00000"), std::string::npos);
    EXPECT_NE(r.back().find("Number of crossings: 0"), std::string::npos);
  }
  {
    // A point-like line meets every other non-loop line.
    DrawRun t;
    Network& net = t.AddNetwork(5, {{0.1, 0.1}, {0.9, 0.1}, {0.1, 0.9}, {0.9, 0.9}, {0.1, 0.1}});
    AddLine(net, 1, 5, 1, 1, 1.0, true);
    AddLine(net, 2, 4, 1, 1, 1.0, true);
    AddLine(net, 3, 4, 1, 1, 1.0, true);
    AddLine(net, 3, 3, 1, 1, 1.0, true);
    ReportLayoutInfo(t.p, false, false, false, true, false, false);
    EXPECT_NE(Report(t).back().find("Number of crossings: 2"), std::string::npos);
    // A vertex beyond the ends of every line is no candidate: no section 6 line.
    DrawRun u;
    Network& w = u.AddNetwork(3, {{0.1, 0.5}, {0.3, 0.5}, {0.9, 0.5}});
    AddLine(w, 1, 2, 1, 1, 1.0, true);
    ReportLayoutInfo(u.p, false, false, false, false, true, false);
    // Vertex 3 at 0.9 lies past the line from 0.1 to 0.3, so the heading's closing dashes remain
    // the last line.
    EXPECT_EQ(Report(u).back(), "-------------");
  }
}

TEST(LayoutInfo, InfoMenuTitlesTheNewPartitionAndDrawsWithIt) {
  DrawRun t;
  Network& net = t.AddNetwork(4, {{0.1, 0.1}, {0.9, 0.9}, {0.1, 0.9}, {0.9, 0.1}});
  AddLine(net, 1, 2, 1, 1, 1.0, true);
  AddLine(net, 3, 4, 1, 1, 1.0, true);
  // The two lines are the diagonals and cross in the middle, so all four vertices get class 5.
  t.f().Info1.Find("NoofCrossings1")->Click();
  const clu1& c = *t.p.Partitions.CurrentPartition;
  EXPECT_EQ(c.vsebina, IntToText(c.oznaka_tabele) + ". Layout info of N" + IntToText(net.oznaka_tabele) + " (4)");
  EXPECT_EQ(t.p.Form1->Clustering.Text(), c.vsebina);
  for (int v = 1; v <= 4; ++v) EXPECT_EQ(c.p[size_t(v)], 5);
  EXPECT_TRUE(t.f().DrawWithPartition);
  EXPECT_FALSE(t.f().Zoomed());
}


// Long lines between random ends: the crossings and the vertex-to-line search stay quadratic, so with the
// drawing window's interrupt period set they ask whether to go on. A clock that moves a second per
// reading makes the period pass inside the sections.
TEST(LayoutInfo, LongSectionsAskWhetherToGoOn) {
  auto longLines = [](DrawRun& t) {
    std::mt19937 gen(21);
    std::uniform_real_distribution<double> u(0, 1);
    Network& net = t.AddNetwork(400);
    for (int v = 1; v <= 400; ++v) net.vd[size_t(v)]->x = u(gen), net.vd[size_t(v)]->y = u(gen);
    // 3000 lines make about 4.5 million pairs, and with 400 vertices 1.2 million vertex-to-line
    // distances.
    for (int k = 0; k < 3000; ++k) AddLine(net, 1 + int(gen() % 400), 1 + int(gen() % 400), 1, 1, 1.0, true);
  };
  {
    // Going on every time gives the exact report.
    DrawRun t;
    longLines(t);
    t.f().Stopevery30sek1.SetChecked(true);
    t.f().InterruptSeconds = 1;
    // The clock counts in days, so this step is one second, as long as the interrupt period.
    t.clock.step = 1.0 / 86400;
    for (int k = 0; k < 10000; ++k) t.dialogs.Expect(testing::Say(tk::Answer::Yes));
    ExpectSameAsReference(t);
    // The difference is the number of answers used up; it shows that the question was really
    // asked.
    EXPECT_GT(10000u - t.dialogs.script.size(), 0u);
    EXPECT_EQ(t.dialogs.shown.front().text, "Still want to continue?");
  }
  {
    // No stops each section where it is and says so; the sections before it stand.
    DrawRun t;
    longLines(t);
    t.f().Stopevery30sek1.SetChecked(true);
    t.f().InterruptSeconds = 1;
    t.clock.step = 1.0 / 86400;
    // One answer for the crossings and one for the vertex-to-line search; the empty script at the
    // end shows that both were asked.
    t.dialogs.Expect(testing::Say(tk::Answer::No));
    t.dialogs.Expect(testing::Say(tk::Answer::No));
    ReportLayoutInfo(t.p, false, false, true, true, true, false);
    std::vector<std::string> r, progress;
    for (const std::string& line : Report(t))
      (line.find("% finished. Time spent: ") != std::string::npos ? progress : r).push_back(line);
    EXPECT_FALSE(progress.empty());
    ASSERT_GE(r.size(), 4u);
    // With the progress lines set apart, the last four lines are the shortest line, the longest
    // line and the two interrupted sections.
    EXPECT_NE(r[r.size() - 4].find("The shortest line: "), std::string::npos);
    EXPECT_NE(r[r.size() - 2].find("Number of crossings: interrupted after "), std::string::npos);
    EXPECT_NE(r.back().find("Closest vertex to line: interrupted"), std::string::npos);
    EXPECT_TRUE(t.dialogs.script.empty());
  }
  {
    // Without an interrupt period nothing is asked.
    DrawRun t;
    longLines(t);
    t.f().Stopevery30sek1.SetChecked(false);
    t.f().Donotstop1.SetChecked(true);
    t.clock.step = 1.0 / 86400;
    ExpectSameAsReference(t);
    EXPECT_TRUE(t.dialogs.shown.empty());
  }
}
}  // namespace
}  // namespace tulvo
