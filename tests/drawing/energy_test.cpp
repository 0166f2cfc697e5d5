// The energy layouts: Kamada-Kawai (free, fixed vertices, selected classes, selected area), on
// components with the tiling, Fruchterman-Reingold; their menu items, macro lines and options; the
// layout quality against NetworkX's Kamada-Kawai.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <random>
#include <sstream>

#include "drawing/drawlay.h"
#include "drawing/energy.h"
#include "drawing_testing.h"
#include "macro/runner.h"
#include "model/partition.h"
#include "model/utils.h"

namespace tulvo {
namespace {

using testing::DrawRun;

// A network of n vertices on a circle with the given edges.
Network& Graph(DrawRun& t, int n, const std::vector<std::pair<int, int>>& edges, double value = 1) {
  // The vd array is indexed by vertex number, from 1 to n. Starting on the circle gives two runs
  // built from the same arguments identical coordinates, which the tests comparing layouts exactly
  // depend on.
  Network& net = t.AddNetwork(n);
  for (int v = 1; v <= n; ++v) net.vd[size_t(v)]->x = CirclePositionX(v, n), net.vd[size_t(v)]->y = CirclePositionY(v, n);
  for (auto [a, b] : edges) AddLine(net, a, b, 1, 1, value, true);
  return net;
}

// Joins each vertex to the next, so n vertices give n - 1 edges. For n = 4 these are 1-2, 2-3 and
// 3-4, and for n = 1 the list is empty.
std::vector<std::pair<int, int>> Path(int n) {
  std::vector<std::pair<int, int>> e;
  for (int v = 1; v < n; ++v) e.push_back({v, v + 1});
  return e;
}

// A connected random network: a random tree plus extra edges, from a fixed seed.
std::vector<std::pair<int, int>> RandomConnected(int n, int extra, unsigned seed) {
  // The raw generator output is reduced with % rather than through a distribution, because the
  // standard fixes the sequence of mt19937 but not the algorithms of the distributions. A seed
  // thus names the same network with every standard library.
  std::mt19937 gen(seed);
  std::vector<std::pair<int, int>> e;
  // Vertex v is joined to one of 1 .. v - 1, which are already connected to each other, so these n
  // - 1 edges alone make the network connected. Vertex 2 can only meet vertex 1.
  for (int v = 2; v <= n; ++v) e.push_back({1 + int(gen() % unsigned(v - 1)), v});
  for (int k = 0; k < extra; ++k) {
    const int a = 1 + int(gen() % unsigned(n)), b = 1 + int(gen() % unsigned(n));
    // Loops are dropped without a new draw, so extra is an upper limit on the added edges. A pair
    // drawn twice, or one already in the tree, stays in the list as a repeated edge.
    if (a != b) e.push_back({a, b});
  }
  return e;
}

// Entry v - 1 holds vertex v, while the matrix of GraphDistances is indexed from 1. Only x and y
// are taken, so a comparison of two results says nothing about z.
std::vector<std::pair<double, double>> Coordinates(DrawRun& t) {
  std::vector<std::pair<double, double>> c;
  for (int v = 1; v <= t.p.nets.CurrentNetwork->dimen; ++v) c.push_back({t.V(v).x, t.V(v).y});
  return c;
}

// Graph distances by breadth-first search (the test's own).
std::vector<std::vector<int>> GraphDistances(int n, const std::vector<std::pair<int, int>>& edges) {
  // Row and column 0 are unused. The value -1 marks a vertex not reached yet, and it remains in
  // the result for pairs in different components.
  std::vector<std::vector<int>> adj(size_t(n) + 1), d(size_t(n) + 1, std::vector<int>(size_t(n) + 1, -1));
  for (auto [a, b] : edges) adj[size_t(a)].push_back(b), adj[size_t(b)].push_back(a);
  for (int s = 1; s <= n; ++s) {
    std::deque<int> q{s};
    d[size_t(s)][size_t(s)] = 0;
    while (!q.empty()) {
      const int u = q.front();
      q.pop_front();
      // The queue hands out vertices in order of distance from s, so the first value written for w
      // is the shortest one and the test for a negative entry keeps it from being overwritten.
      for (int w : adj[size_t(u)])
        if (d[size_t(s)][size_t(w)] < 0) d[size_t(s)][size_t(w)] = d[size_t(s)][size_t(u)] + 1, q.push_back(w);
    }
  }
  return d;
}

// The Kamada-Kawai energy sum (|pi - pj| s - d)^2 / d^2 at the scale s that makes it smallest, so that
// layouts of any size compare.
double ScaledStress(const std::vector<std::pair<double, double>>& pos, const std::vector<std::vector<int>>& d) {
  // The energy must be asked for only on a connected network of at least two vertices, since every
  // pair is divided by its graph distance and -1 for an unreachable pair would count as a length.
  const size_t n = pos.size();
  double a = 0, b = 0;
  std::vector<double> e;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      const double dist = std::hypot(pos[i].first - pos[j].first, pos[i].second - pos[j].second);
      // Positions count from 0 and distances from 1, hence the shift by one in both indices.
      const double g = d[i + 1][j + 1];
      a += dist / g;
      b += dist * dist / (g * g);
    }
  // With q = dist / g the sum is (s q - 1)^2 over the pairs, and its derivative is zero at s = sum
  // q / sum q^2. A path of three drawn at 0, 0.5 and 1 has q = 0.5 for all three pairs, so a =
  // 1.5, b = 0.75, s = 2 and the stress is 0.
  const double s = a / b;
  double stress = 0;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      const double dist = std::hypot(pos[i].first - pos[j].first, pos[i].second - pos[j].second);
      const double g = d[i + 1][j + 1];
      stress += (dist * s - g) * (dist * s - g) / (g * g);
    }
  return stress;
}

// Writes n and the edge list to a file, has the script lay the network out, and reads back rows of
// vertex, x and y. The result is ordered like that of Coordinates, so both can go to ScaledStress
// with the same distances.
std::vector<std::pair<double, double>> NetworkXLayout(const testing::TempDir& dir, int n,
                                                      const std::vector<std::pair<int, int>>& edges) {
  {
    // The stream lives in a block of its own so that it is closed, and its content written out,
    // before the script opens the file.
    std::ofstream in(dir / "kk.txt");
    in << n << "\n";
    for (auto [a, b] : edges) in << a << " " << b << "\n";
  }
  const std::string script = std::string(TULVO_TEST_DATA) + "/oracle/kamada_kawai_oracle.py";
  const std::string command = "/usr/bin/python3 '" + script + "' '" + (dir / "kk.txt") + "' '" + (dir / "kkout.txt") +
                              "' 2>'" + (dir / "kkerr.txt") + "'";
  // An EXPECT is used because the fatal ASSERT macros need a function returning void. After a
  // failure the code runs on, and the error text the script left behind is shown in the message.
  EXPECT_EQ(std::system(command.c_str()), 0) << "NetworkX with SciPy is needed: " << testing::ReadFile(dir / "kkerr.txt");
  std::vector<std::pair<double, double>> pos(static_cast<size_t>(n));
  std::ifstream out(dir / "kkout.txt");
  int v;
  double x, y;
  // Reading stops at the first row that does not parse. Vertices without a row keep (0, 0), and
  // the range check keeps a stray number from writing outside the vector.
  while (out >> v >> x >> y)
    if (v >= 1 && v <= n) pos[size_t(v - 1)] = {x, y};
  return pos;
}

// ---------------------------------------------------------------- Kamada-Kawai

TEST(KamadaKawai, LowersTheEnergyAndMatchesTheStressOfNetworkX) {
  struct Case {
    int n, extra;
    unsigned seed;
  };
  for (const Case c : {Case{12, 4, 1}, Case{25, 10, 2}, Case{40, 20, 3}}) {
    DrawRun t;
    // The network has to be connected here, because ScaledStress divides by the distance of every
    // pair.
    const auto edges = RandomConnected(c.n, c.extra, c.seed);
    Graph(t, c.n, edges);
    const auto d = GraphDistances(c.n, edges);
    // Given xy: the layout starts from the circle.
    t.f().Given1.Click();
    const double start = ScaledStress(Coordinates(t), d);
    t.f().Free1.Click();
    const double ours = ScaledStress(Coordinates(t), d);
    const double theirs = ScaledStress(NetworkXLayout(t.dir, c.n, edges), d);
    EXPECT_LE(ours, start) << c.n;
    // The stress of both layouts is taken at its own best scale, so their sizes play no part. The
    // factor allows for a different local minimum, and the added 0.5 keeps the limit usable when
    // the other stress is close to 0. A stress of 4 from NetworkX allows 5.5.
    EXPECT_LE(ours, theirs * 1.25 + 0.5) << c.n << " vertices: ours " << ours << ", NetworkX " << theirs;
  }
}

TEST(KamadaKawai, MenuItemAndMacroLineGiveTheSameCoordinates) {
  const auto edges = RandomConnected(20, 8, 7);
  for (const char* keyword : {"KAMADA", "FRUCHT", "FRUCHT3D", "KAMADACOMP"}) {
    // Fresh runs for each keyword keep the logs to a single line and give both sides the same
    // start, so the coordinates can be compared for exact equality.
    DrawRun menu, macro;
    Graph(menu, 20, edges);
    Graph(macro, 20, edges);
    const std::string k = keyword;
    TForm8& f = menu.f();
    // The last branch takes every keyword not named before it, which is KAMADACOMP in this list. A
    // keyword added to the loop needs its own branch, or it would be compared with the layout on
    // components.
    tk::MenuItem& item = k == "KAMADA" ? f.Free1 : k == "FRUCHT" ? f.N2D2Frucht : k == "FRUCHT3D" ? f.N3D2 : f.FreeonComponents1;
    item.Click();
    EXPECT_TRUE(RunLine(macro, "E 1 " + k));
    for (int v = 1; v <= 20; ++v) {
      EXPECT_EQ(menu.V(v).x, macro.V(v).x) << k << " " << v;
      EXPECT_EQ(menu.V(v).y, macro.V(v).y) << k << " " << v;
      EXPECT_EQ(menu.V(v).z, macro.V(v).z) << k << " " << v;
    }
    EXPECT_EQ(menu.Logged(), std::vector<std::string>{"E 1 " + k});
    EXPECT_EQ(macro.Logged(), std::vector<std::string>{"E 1 " + k});
  }
}

TEST(KamadaKawai, FreeIsTheDefaultItemUntilAnotherVariantRunsFromTheMenu) {
  DrawRun t;
  Graph(t, 6, Path(6));
  EXPECT_TRUE(t.f().Free1.Default());
  t.f().Fixfirstandlast1.Click();
  EXPECT_TRUE(t.f().Fixfirstandlast1.Default());
  EXPECT_FALSE(t.f().Free1.Default());
  EXPECT_TRUE(RunLine(t, "E 1 KAMADA"));  // a macro line does not move the mark
  EXPECT_TRUE(t.f().Fixfirstandlast1.Default());
  // Fix first and last is not logged; the macro line is.
  EXPECT_EQ(t.Logged(), std::vector<std::string>{"E 1 KAMADA"});
}

TEST(KamadaKawai, EveryVertexOfClassAboveZeroFixesAllAndNothingMoves) {
  for (const char* text : {"G", "F"}) {
    DrawRun t;
    Graph(t, 4, Path(4));
    // No vertex is in class 0, the class that is free to move. The exact comparison below also
    // rules out a final fit, which would shift the fixed vertices.
    t.AddPartition({1, 2, 1, 3});
    const auto before = Coordinates(t);
    LayoutKamadaKawai(t.p, text);
    EXPECT_EQ(Coordinates(t), before) << text;
    EXPECT_EQ(t.Boxes(), std::vector<std::string>{"Warning: No vertices in cluster 0 - positions of all vertices are fixed!"});
  }
}

TEST(KamadaKawai, FixSelectedKeepsClassOneMovesTheNegativeClassAndMakesItPositive) {
  DrawRun t;
  Graph(t, 5, Path(5));
  // Vertex 2 is in class 1 and has to keep its place, vertex 3 is in the negative class and has to
  // move.
  t.AddPartition({0, 1, -2, 0, 0});
  t.f().DrawWithPartition = true;
  const auto before = Coordinates(t);
  t.f().Fixselectedvertices1.Click();
  EXPECT_EQ(t.V(2).x, before[1].first);
  EXPECT_EQ(t.V(2).y, before[1].second);
  EXPECT_NE(t.V(3).x, before[2].first);
  // The vector has an unused entry 0 in front, so the classes of vertices 1 to 5 are 0, 1, 2, 0,
  // 0: the -2 has become 2 and the rest is unchanged.
  EXPECT_EQ(t.p.Partitions.CurrentPartition->p, (std::vector<int>{0, 0, 1, 2, 0, 0}));
  // The view window is back.
  EXPECT_EQ(t.f().ViewXMin, 0);
  EXPECT_EQ(t.f().ViewXMax, 1);
}

TEST(KamadaKawai, FixSelectedWithoutAPartitionOfTheNetworksSizeOnlyWarns) {
  DrawRun t;
  Graph(t, 5, Path(5));
  // Three entries for five vertices give the mismatch of sizes that mode 5 has to report before it
  // moves anything.
  t.AddPartition({0, 1, 0});
  const auto before = Coordinates(t);
  RunEnergyLayout(t.p, 5);
  EXPECT_EQ(Coordinates(t), before);
  EXPECT_EQ(t.Boxes(), std::vector<std::string>{"Warning: Network and Partition of equal size needed!"});
}

TEST(KamadaKawai, TriplesThatFixEveryVertexEndAtOnceWithTheFit) {
  DrawRun t;
  Graph(t, 2, Path(2));
  RunEnergyLayout(t.p, 2);  // vertex 1 at (0.15, 0.85), vertex 2 at (0.85, 0.15), then the common fit
  // The fit widens the box 0.15 .. 0.85 by 0.05 on each side and maps 0.1 .. 0.9 onto 0 .. 1,
  // which takes 0.15 to 0.0625 and 0.85 to 0.9375.
  EXPECT_NEAR(t.V(1).x, (0.15 - 0.1) / 0.8, 1e-12);
  EXPECT_NEAR(t.V(1).y, (0.85 - 0.1) / 0.8, 1e-12);
  EXPECT_NEAR(t.V(2).x, (0.85 - 0.1) / 0.8, 1e-12);
}

TEST(KamadaKawai, NetworksThatCannotBeLaidOutAreLeftAloneSilently) {
  DrawRun t;
  t.AddNetwork(3, {{0.2, 0.2}, {0.4, 0.4}, {0.6, 0.6}});  // no lines
  // Mode 5 warns elsewhere about a partition of the wrong size. Here there is no partition at all
  // and it still has to stay silent, as the check for boxes below shows.
  for (int mode = 1; mode <= 8; ++mode) RunEnergyLayout(t.p, mode);
  EXPECT_EQ(t.V(2).x, 0.4);
  EXPECT_TRUE(t.Logged().empty());
  EXPECT_TRUE(t.Boxes().empty());
  // Only loops: no two vertices are joined, the springs have no length.
  AddLine(*t.p.nets.CurrentNetwork, 1, 1, 1, 1, 1, true);
  t.f().Free1.Click();
  EXPECT_EQ(t.V(2).x, 0.4);
}

TEST(KamadaKawai, AnInterruptAnsweredNoStopsButTheLineIsWritten) {
  DrawRun t;
  Graph(t, 8, RandomConnected(8, 3, 5));
  t.f().InterruptSeconds = -1;  // the period has passed at the first check
  t.dialogs.Expect(testing::Say(tk::Answer::No));
  t.f().Free1.Click();
  EXPECT_EQ(t.Boxes(), std::vector<std::string>{"YesNo: Still want to continue?"});
  // Answering No ends the iteration but not the command, so the macro line is logged just as after
  // a full run.
  EXPECT_EQ(t.Logged(), std::vector<std::string>{"E 1 KAMADA"});
  // With drawing off the first check stops without a question.
  DrawRun u;
  Graph(u, 8, RandomConnected(8, 3, 5));
  u.f().InterruptSeconds = -1;
  u.p.state.DrawWindowOff = true;
  u.f().Free1.Click();
  EXPECT_TRUE(u.Boxes().empty());
}

TEST(KamadaKawai, FixOneInTheMiddleAsksAgainForAVertexOutsideTheNetwork) {
  DrawRun t;
  Graph(t, 4, Path(4));
  // The network has four vertices, so 5 is refused and the same question comes again, where 3 is
  // accepted.
  t.dialogs.Expect(tk::Answer::Typed("5"));
  t.dialogs.Expect(tk::Answer::Typed("3"));
  t.f().Fixoneinthemiddle1.Click();
  ASSERT_EQ(t.dialogs.shown.size(), 2u);
  EXPECT_EQ(t.dialogs.shown[0].caption, "Select vertex");
  EXPECT_EQ(t.dialogs.shown[0].text, "Number between 1 and 4 or vertex label:");
  EXPECT_EQ(t.dialogs.shown[0].value, "1");
  // Cancelled: nothing runs.
  DrawRun u;
  Graph(u, 4, Path(4));
  const auto before = Coordinates(u);
  // No answer was queued for this run, and the dialog then counts as cancelled.
  u.f().Fixoneinthemiddle1.Click();
  EXPECT_EQ(Coordinates(u), before);
}

TEST(KamadaKawai, SelectedGroupMovesTheAreaAndDisposesItsWorkingObjects) {
  DrawRun t;
  Network& net = t.AddNetwork(6, {{0.1, 0.1}, {0.2, 0.2}, {0.3, 0.1}, {0.8, 0.8}, {0.9, 0.9}, {0.7, 0.9}});
  for (auto [a, b] : std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}) AddLine(net, a, b, 1, 1, 1, true);
  t.f().ViewXMin = t.f().ViewYMin = 0;
  t.f().ViewXMax = t.f().ViewYMax = 0.5;
  // The counters are saved because the layout works on temporary objects. If it did not set them
  // back, the next network or partition would get a number with a gap before it.
  const int partitionsBefore = t.p.Partitions.NextPartitionNumber, netsBefore = t.p.nets.NextNetworkNumber;
  LayoutSelectedGroup(t.p);
  EXPECT_EQ(t.p.nets.CurrentNetwork, &net);
  EXPECT_EQ(t.p.nets.NetworkList->nasl, nullptr);
  EXPECT_EQ(t.p.Partitions.PartitionList, nullptr);
  EXPECT_EQ(t.p.Partitions.NextPartitionNumber, partitionsBefore);
  EXPECT_EQ(t.p.nets.NextNetworkNumber, netsBefore);
  // The neighbour outside (4) and the others outside stay; the area is fitted into the view.
  EXPECT_EQ(t.V(4).x, 0.8);
  EXPECT_EQ(t.V(5).x, 0.9);
  for (int v = 1; v <= 3; ++v) {
    EXPECT_GE(t.V(v).x, 0);
    EXPECT_LE(t.V(v).x, 0.5);
  }
  EXPECT_EQ(t.f().ViewXMax, 0.5);
}

// ---------------------------------------------------------------- components and tiling

TEST(KamadaKawaiComponents, LaysOutEachComponentAndTilesThem) {
  DrawRun t;
  // Components: {1..5} path, {6, 7}, {8, 9, 10}, {11} isolated.
  Graph(t, 11, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {6, 7}, {8, 9}, {9, 10}});
  t.f().FreeonComponents1.Click();
  EXPECT_EQ(t.Logged(), std::vector<std::string>{"E 1 KAMADACOMP"});
  EXPECT_FALSE(t.f().Component1.Visible());
  for (int v = 1; v <= 11; ++v) {
    EXPECT_GE(t.V(v).x, 0) << v;
    EXPECT_LE(t.V(v).x, 1) << v;
  }
  // s = 2 columns: component 1 (5 vertices) left of component 2 (3 vertices) in the first row, the
  // second row below.
  EXPECT_LT(t.V(1).x, t.V(8).x + 1e-9);
  // The second row has the larger y, so y grows downwards in the drawing. By size the components
  // are placed as 5 and 3 in the first row, then 2 and 1.
  EXPECT_LT(std::max(t.V(1).y, t.V(8).y), std::min(t.V(6).y, t.V(11).y));
}

TEST(TileComponents, AConnectedNetworkIsOnlyFittedPerAxis) {
  DrawRun t;
  Graph(t, 5, Path(5));
  t.V(3).x = 0.9;
  t.V(2).y = 0.3;
  // The second run gets the same changes but is not tiled. The expected cell is worked out on it
  // by hand, so only the final fit is shared with the code under test.
  DrawRun u;
  Graph(u, 5, Path(5));
  u.V(3).x = 0.9;
  u.V(2).y = 0.3;
  t.f().TileComponents1.Click();
  // One cell: the box widened by 0.015, scaled by 0.95, then the fit per axis.
  double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
  for (int v = 1; v <= 5; ++v) {
    lo[0] = std::min(lo[0], u.V(v).x), hi[0] = std::max(hi[0], u.V(v).x);
    lo[1] = std::min(lo[1], u.V(v).y), hi[1] = std::max(hi[1], u.V(v).y);
  }
  for (int v = 1; v <= 5; ++v) {
    // For x from 0.1 to 0.9 the widened box is 0.83 across, and the ends go to 0.015 / 0.83 * 0.95
    // = 0.0172 and 0.815 / 0.83 * 0.95 = 0.9328.
    u.V(v).x = (u.V(v).x - lo[0] + 0.015) / (hi[0] - lo[0] + 0.03) * 0.95;
    u.V(v).y = (u.V(v).y - lo[1] + 0.015) / (hi[1] - lo[1] + 0.03) * 0.95;
  }
  FitLayoutPerAxis(u.p, false);
  for (int v = 1; v <= 5; ++v) {
    EXPECT_NEAR(t.V(v).x, u.V(v).x, 1e-12);
    EXPECT_NEAR(t.V(v).y, u.V(v).y, 1e-12);
  }
  EXPECT_EQ(t.Logged(), std::vector<std::string>{"E 1 TILE"});
  EXPECT_TRUE(RunLine(t, "E 1 TILE"));
}

TEST(TileComponents, FiveComponentsFillTwoRowsOfThreeCells) {
  DrawRun t;
  // Sizes 4, 1, 1, 1, 1: s = 3. Row 0 holds the path and two single vertices in cells of widths 2, 1, 1
  // of W = 4; row 1 the other two in cells of width 1 of W = 3 (the empty third cell counts as size 1).
  Graph(t, 8, {{1, 2}, {2, 3}, {3, 4}});
  TileComponents(t.p, false);
  std::vector<std::pair<double, double>> single;
  // The pairs hold y before x, so that sorting puts the two vertices of the first row in front of
  // the two of the second.
  for (int v = 5; v <= 8; ++v) single.push_back({t.V(v).y, t.V(v).x});
  std::sort(single.begin(), single.end());
  EXPECT_NEAR(single[0].first, single[1].first, 1e-12);
  EXPECT_NEAR(single[2].first, single[3].first, 1e-12);
  EXPECT_GT(single[2].first, single[0].first + 0.1);
  // A single vertex sits in the middle of its cell; the fit per axis keeps ratios of differences.
  EXPECT_NEAR(std::fabs(single[0].second - single[1].second) / std::fabs(single[2].second - single[3].second),
              (1 / 4.0) / (1 / 3.0), 1e-9);
}

// ---------------------------------------------------------------- Fruchterman-Reingold

TEST(FruchtermanReingold, TwoDimensionsLeaveZAtTheMiddleAndFitEachAxis) {
  DrawRun t;
  Graph(t, 10, RandomConnected(10, 4, 9));
  t.f().N2D2Frucht.Click();
  double xmin = 1, xmax = 0;
  for (int v = 1; v <= 10; ++v) {
    EXPECT_DOUBLE_EQ(t.V(v).z, 0.5);
    xmin = std::min(xmin, t.V(v).x), xmax = std::max(xmax, t.V(v).x);
  }
  // The fit per axis maps min - 0.05 .. max + 0.05 onto 0 .. 1: equal room on both sides.
  EXPECT_NEAR(xmin, 1 - xmax, 1e-12);
  EXPECT_GT(xmin, 0);
  EXPECT_EQ(t.Logged(), std::vector<std::string>{"E 1 FRUCHT"});
}

TEST(FruchtermanReingold, ANegativeFactorActsAsItsSize) {
  DrawRun a, b;
  Graph(a, 9, RandomConnected(9, 3, 4));
  Graph(b, 9, RandomConnected(9, 3, 4));
  a.f().FruchtFaktor = -2;
  b.f().FruchtFaktor = 2;
  LayoutFruchtermanReingold(a.p, true);
  LayoutFruchtermanReingold(b.p, true);
  EXPECT_EQ(Coordinates(a), Coordinates(b));
}

TEST(FruchtermanReingold, FactorAsksAgainForANegativeValueAndKeepsTheOldForZero) {
  DrawRun t;
  t.f().FruchtFaktor = 1.5;
  // The negative value brings the question back, while 0 ends it and leaves 1.5 in place. Two
  // dialogs are therefore shown for one click.
  t.dialogs.Expect(tk::Answer::Typed("-2"));
  t.dialogs.Expect(tk::Answer::Typed("0"));
  t.f().Factor1.Click();
  EXPECT_EQ(t.dialogs.shown.size(), 2u);
  EXPECT_EQ(t.dialogs.shown[0].caption, "Optimal distance among vertices");
  EXPECT_EQ(t.f().FruchtFaktor, 1.5);
  t.dialogs.Expect(tk::Answer::Typed("3"));
  t.f().Factor1.Click();
  EXPECT_EQ(t.f().FruchtFaktor, 3);
}

TEST(FruchtermanReingold, AFactorOfZeroFromTheSettingsFileIsNotTakenAndNeverDividesByZero) {
  DrawRun t;
  Graph(t, 5, Path(5));
  testing::WriteFile(t.dir / "s.ini", "FruchtFaktor 0\r\n");
  t.f().ReadDrawWindowSettings(t.dir / "s.ini");
  EXPECT_EQ(t.f().FruchtFaktor, 1.0);
  // Setting the field directly goes around the check made when the settings are read, so that the
  // layout's own check for 0 is reached.
  t.f().FruchtFaktor = 0;
  const auto before = Coordinates(t);
  EXPECT_EQ(LayoutFruchtermanReingold(t.p, false), 0u);
  EXPECT_EQ(Coordinates(t), before);
  EXPECT_EQ(t.Boxes(), std::vector<std::string>{"Warning: Optimal distance among vertices must not be 0!"});
}

TEST(EnergyOptions, ThePeriodDialogRewritesTheCaptionAlsoWhenCancelled) {
  DrawRun t;
  t.dialogs.Expect(tk::Answer::Typed("12"));
  t.f().Stopevery30sek1.Click();
  EXPECT_EQ(t.f().InterruptSeconds, 12);
  EXPECT_EQ(t.f().Stopevery30sek1.Caption(), "Every 12 seconds");
  t.f().Donotstop1.Click();
  EXPECT_FALSE(t.f().Stopevery30sek1.Checked());
  // The period stays 12 when the dialog is cancelled, yet the item is checked again, so the click
  // still turns the periodic stop back on.
  t.f().Stopevery30sek1.Click();  // cancelled
  EXPECT_TRUE(t.f().Stopevery30sek1.Checked());
  EXPECT_EQ(t.f().Stopevery30sek1.Caption(), "Every 12 seconds");
  EXPECT_EQ(t.dialogs.shown.back().caption, "Interruput period in seconds");
}

TEST(KamadaKawai, TheDistanceMatrixThatDoesNotFitIsRefused) {
  // The matrix is a full square of 8-byte values: 10000 * 10000 * 8 = 800000000.
  EXPECT_EQ(KamadaKawaiMatrixBytes(10000), 800000000u);
  // This many vertices would need 3.2e19 bytes, more than a 64-bit count can hold, and the answer
  // still has to be no.
  EXPECT_FALSE(KamadaKawaiMatrixFits(2000000000));
  EXPECT_TRUE(KamadaKawaiMatrixFits(100));
}

}  // namespace
}  // namespace tulvo
