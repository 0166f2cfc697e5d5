// The 3-ring and 4-ring counts: the worked examples, the commands' frame (refusals, titles, macro lines),
// and the counts on every line against a brute-force search of all triangles and quadrilaterals of
// random networks.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "analysis/rings.h"
#include "analysis_testing.h"
#include "model/netcopy.h"

namespace tulvo {
namespace {

using testing::L;
using testing::MakeNetwork;
using testing::TestRun;

// The line values of the current network by (tail, head), in the order of the list of all lines.
std::vector<std::pair<std::pair<int, int>, double>> Values(const Network& net) {
  std::vector<std::pair<std::pair<int, int>, double>> out;
  ForEachLine(net, [&](LineRef, const Line& l) {
    int t, h;
    GetArcEnds(l, t, h);
    out.push_back({{t, h}, l.val});
  });
  return out;
}

// The counts of a kind on a network given by its lines, as the command writes them, in input order.
std::vector<double> Counted(bool three, int kind, int n, const std::vector<L>& lines) {
  TestRun t;
  MakeNetwork(t, n, lines);
  EXPECT_TRUE(three ? CountThreeRings(t.p, kind, true) : CountFourRings(t.p, kind, true));
  // The sorted copy keeps the list of all lines in the input order.
  std::vector<double> out;
  for (auto& [ends, v] : Values(*t.p.nets.CurrentNetwork)) out.push_back(v);
  return out;
}

TEST(ThreeRings, WorkedExamples) {
  const std::vector<L> transitive = {{1, 2}, {2, 3}, {1, 3}}, cyclic = {{1, 2}, {2, 3}, {3, 1}};
  EXPECT_EQ(Counted(true, 5, 3, {{1, 2, true}, {2, 3, true}, {1, 3, true}}), (std::vector<double>{1, 1, 1}));
  EXPECT_EQ(Counted(true, 2, 3, transitive), (std::vector<double>{1, 1, 1}));
  // Kind 1 credits just the shortcut 1 -> 3; kind 2 credits all three lines of the same ring; kind
  // 4 takes transitive and cyclic rings alike.
  EXPECT_EQ(Counted(true, 1, 3, transitive), (std::vector<double>{0, 0, 1}));
  EXPECT_EQ(Counted(true, 3, 3, transitive), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(Counted(true, 4, 3, transitive), (std::vector<double>{1, 1, 1}));
  EXPECT_EQ(Counted(true, 3, 3, cyclic), (std::vector<double>{1, 1, 1}));
  EXPECT_EQ(Counted(true, 2, 3, cyclic), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(Counted(true, 4, 3, cyclic), (std::vector<double>{1, 1, 1}));
  // Parallel lines: each is matched at most once in a merge; the loop is in no ring.
  EXPECT_EQ(Counted(true, 1, 3, {{1, 2}, {2, 3}, {1, 3}, {1, 3}, {2, 3}, {2, 2}}), (std::vector<double>{0, 0, 1, 1, 0, 0}));
  EXPECT_EQ(Counted(true, 1, 3, {{1, 2}, {2, 3}, {1, 3}, {1, 2}}), (std::vector<double>{0, 0, 1, 0}));
}

TEST(FourRings, WorkedExamples) {
  const std::vector<L> diamond = {{1, 2}, {1, 3}, {2, 4}, {3, 4}}, transitive = {{1, 2}, {2, 3}, {3, 4}, {1, 4}};
  EXPECT_EQ(Counted(false, 2, 4, diamond), (std::vector<double>{1, 1, 1, 1}));
  EXPECT_EQ(Counted(false, 5, 4, diamond), (std::vector<double>{1, 1, 1, 1}));
  EXPECT_EQ(Counted(false, 1, 4, diamond), (std::vector<double>{0, 0, 0, 0}));
  EXPECT_EQ(Counted(false, 4, 4, transitive), (std::vector<double>{1, 1, 1, 1}));
  EXPECT_EQ(Counted(false, 6, 4, transitive), (std::vector<double>{0, 0, 0, 1}));
  EXPECT_EQ(Counted(false, 1, 4, {{1, 2}, {2, 4}, {4, 3}, {3, 1}}), (std::vector<double>{1, 1, 1, 1}));
  EXPECT_EQ(Counted(false, 3, 4, {{1, 2}, {1, 3}, {4, 2}, {4, 3}}), (std::vector<double>{1, 1, 1, 1}));
  EXPECT_EQ(Counted(false, 7, 4, {{1, 2, true}, {2, 3, true}, {3, 4, true}, {4, 1, true}, {1, 3, true}}),
            (std::vector<double>{1, 1, 1, 1, 0}));
  // A parallel line 1 -> 2 makes two diamonds, one through each of the two lines.
  EXPECT_EQ(Counted(false, 2, 4, {{1, 2}, {1, 3}, {2, 4}, {3, 4}, {1, 2}}), (std::vector<double>{1, 2, 2, 2, 1}));
}

TEST(FourRings, ReportTitleAndMacroLine) {
  TestRun t;
  MakeNetwork(t, 4, {{1, 2}, {1, 3}, {2, 4}, {3, 4}});
  ASSERT_TRUE(CountFourRings(t.p, 2, true));
  const std::vector<std::string> lines = testing::ReportLines(t);
  EXPECT_NE(std::find(lines.begin(), lines.end(), " 1 Diamond 4-rings found."), lines.end());
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "2. Diamond 4-rings count of N1 (4)");
  // The pair in brackets is the kind and the copy flag: [2,1] here, [2,0] for the run in place.
  EXPECT_EQ(testing::CommandLines(t).back(), "N 2 RINGS4 1 [2,1] (4)");
  // In place: the network itself gets the counts and the title.
  t.p.nets.CurrentNetwork = t.p.nets.NetworkList;
  ASSERT_TRUE(CountThreeRings(t.p, 2, false));
  EXPECT_EQ(t.p.nets.CurrentNetwork, t.p.nets.NetworkList);
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "1. Transitive 3-rings count of N1 (4)");
  EXPECT_EQ(testing::CommandLines(t).back(), "N 1 RINGS3 1 [2,0] (4)");
}

TEST(Rings, LinesOfTheWrongKindAreRefusedAndNothingChanges) {
  struct Case {
    bool three;
    int kind;
    bool edge;
    const char* message;
  };
  const Case cases[] = {{true, 2, true, "There are (some) edges in the network. Transform them to arcs first!"},
                        {false, 1, true, "There are (some) edges in the network. Transform them to arcs first!"},
                        {true, 5, false, "There are (some) arcs in the network. Transform them to edges first!"},
                        {false, 7, false, "There are (some) arcs in the network. Transform them to edges first!"}};
  for (const Case& c : cases) {
    TestRun t;
    // The kinds for arcs meet one edge among two arcs, so a single line of the wrong kind is
    // enough. Kinds 5 and 7 meet arcs alone.
    MakeNetwork(t, 3, {{1, 2}, {2, 3, c.edge}, {1, 3}});
    const std::string log = t.Log();
    EXPECT_FALSE(c.three ? CountThreeRings(t.p, c.kind, true) : CountFourRings(t.p, c.kind, true));
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].text, c.message);
    EXPECT_EQ(t.p.nets.NetworkList->nasl, nullptr);
    EXPECT_EQ(t.Log(), log);
    EXPECT_TRUE(testing::ReportLines(t).empty());
  }
}

// ---- brute force ----

// Counts by line of every kind: 3-rings on networks whose ordered pairs carry at most one arc (or
// whose pairs carry at most one edge); 4-rings on networks whose pairs carry at most one line.
struct Brute {
  const Network& net;
  std::map<std::pair<int, int>, LineRef> arc;  // (tail, head) -> line; an edge both ways
  explicit Brute(const Network& n) : net(n) {
    ForEachLine(net, [&](LineRef e, const Line& l) {
      // Loops stay out of the map, since a ring has distinct vertices.
      if (l.i == l.j) return;
      int t, h;
      GetArcEnds(l, t, h);
      // A later line with the same ends would replace the earlier one, hence the limit of one line
      // for each pair.
      arc[{t, h}] = e;
      if (l.edge) arc[{h, t}] = e;
    });
  }
  bool Has(int a, int b) const { return arc.count({a, b}) > 0; }
  LineRef Of(int a, int b) const { return arc.at({a, b}); }

  std::vector<double> Three(int kind) const {
    std::vector<double> c(net.PoolSize(), 0);
    const int n = net.dimen;
    ForEachLine(net, [&](LineRef e, const Line& l) {
      if (l.i == l.j) return;
      int a, b;
      GetArcEnds(l, a, b);
      for (int x = 1; x <= n; ++x) {
        if (x == a || x == b) continue;
        // Each edge of a triangle gets its own turn in the outer loop, so it credits just itself.
        // Crediting all three here would count a triangle 3 times on every edge.
        if (kind == 5 && Has(a, x) && Has(b, x)) c[e] += 1;
        // Here e is the shortcut of the path a -> x -> b. A transitive ring has one shortcut and
        // so comes up once; the other two lines must be credited in that same turn.
        if ((kind == 1 || kind == 2 || kind == 4) && Has(a, x) && Has(x, b)) {
          c[e] += 1;
          if (kind != 1) c[Of(a, x)] += 1, c[Of(x, b)] += 1;
        }
        if ((kind == 3 || kind == 4) && Has(b, x) && Has(x, a)) c[e] += 1;
      }
    });
    return c;
  }

  std::vector<double> Four(int kind, uint64_t& total) const {
    std::vector<double> c(net.PoolSize(), 0);
    total = 0;
    const int n = net.dimen;
    for (int a = 1; a <= n; ++a)
      for (int b = a + 1; b <= n; ++b)
        for (int cc = b + 1; cc <= n; ++cc)
          for (int d = cc + 1; d <= n; ++d) {
            // Four vertices can be joined into a cycle in 3! / 2 = 3 ways, as start and direction
            // don't matter. With a < b < cc < d each possible ring is tried once.
            const int orders[3][4] = {{a, b, cc, d}, {a, b, d, cc}, {a, cc, b, d}};
            for (const auto& o : orders) {
              int dir[4];  // +1 the line runs along the cycle o0 -> o1 -> o2 -> o3 -> o0
              LineRef line[4];
              bool ring = true;
              for (int k = 0; k < 4 && ring; ++k) {
                const int x = o[k], y = o[(k + 1) % 4];
                // An edge is stored both ways and so gets 1 here whichever way it is met; kind 7
                // then ignores the directions.
                if (Has(x, y)) {
                  line[k] = Of(x, y);
                  dir[k] = 1;
                } else if (Has(y, x)) {
                  line[k] = Of(y, x);
                  dir[k] = -1;
                } else {
                  ring = false;
                }
              }
              if (!ring) continue;
              int sources = 0, sinks = 0, source = -1, sink = -1;
              for (int k = 0; k < 4; ++k) {  // vertex o[k] between line k-1 and line k
                // k + 3 is k - 1 modulo 4 and stays non-negative for k = 0. A before of -1 means
                // that line k - 1 leaves o[k], so with after = 1 both lines leave it and it is a
                // source.
                const int before = dir[(k + 3) % 4], after = dir[k];
                if (before == -1 && after == 1) ++sources, source = k;
                if (before == 1 && after == -1) ++sinks, sink = k;
              }
              int found;  // the kind of the ring
              // No source means that the ring runs round; two mean that sources and sinks
              // alternate. With one of each the distance decides: source 0 and sink 2 give (0 - 2
              // + 4) % 4 = 2, a diamond; source 3 and sink 0 give 3, a transitive ring.
              if (sources == 0) found = 1;
              else if (sources == 2) found = 3;
              else found = (source - sink + 4) % 4 == 2 ? 2 : 4;
              bool counts = kind == 5 || kind == 7 || found == kind || (kind == 6 && found == 4);
              if (!counts) continue;
              ++total;
              if (kind == 6) {
                // The shortcut joins the source and the sink directly.
                const int k = (sink == (source + 1) % 4) ? source : sink;
                c[line[k]] += 1;
              } else {
                for (LineRef e : line) c[e] += 1;
              }
            }
          }
    return c;
  }
};

TEST(ThreeRings, EqualABruteForceSearchOnRandomNetworks) {
  std::mt19937 gen(5);
  double found = 0;  // the searches do find rings
  for (int round = 0; round < 40; ++round) {
    const bool undirected = round % 4 == 3;
    const int n = 3 + int(gen() % 12);
    std::set<std::pair<int, int>> used;
    std::vector<L> lines;
    for (int k = 0; k < 4 * n; ++k) {
      int a = 1 + int(gen() % n), b = 1 + int(gen() % n);
      if (a == b) {
        if (k % 7 == 0) lines.push_back({a, a, undirected});  // a loop now and then
        continue;
      }
      // An edge is put in increasing order so that 1 - 2 and 2 - 1 are one entry of used. Arcs
      // keep their order: both 1 -> 2 and 2 -> 1 may occur, as Three allows.
      if (undirected && a > b) std::swap(a, b);
      if (!used.insert({a, b}).second) continue;
      lines.push_back({a, b, undirected});
    }
    for (int kind : undirected ? std::vector<int>{5} : std::vector<int>{1, 2, 3, 4}) {
      TestRun t;
      MakeNetwork(t, n, lines);
      ASSERT_TRUE(CountThreeRings(t.p, kind, true));
      const Network& net = *t.p.nets.CurrentNetwork;
      // The search runs on the counted copy, so that its LineRefs match those in the comparison.
      // It doesn't look at the line values, which already hold the counts.
      std::vector<double> want = Brute(net).Three(kind);
      for (double x : want) found += x;
      ForEachLine(net, [&](LineRef e, const Line& l) { EXPECT_EQ(l.val, want[e]) << "round " << round << " kind " << kind; });
    }
  }
  // Without this, networks that happened to hold no rings would pass with zeros on both sides.
  EXPECT_GT(found, 200);
}

TEST(FourRings, EqualABruteForceSearchOnRandomNetworks) {
  std::mt19937 gen(9);
  uint64_t found[8] = {};  // the searches do find rings of every kind
  for (int round = 0; round < 48; ++round) {
    const bool undirected = round % 4 == 3;
    // Every other round adds two parallel lines between two extra vertices, which are in no ring but make
    // the count take the merging of line lists.
    const bool parallel = round % 2 == 1;
    const int n = 4 + int(gen() % 9);
    std::set<std::pair<int, int>> used;
    std::vector<L> lines;
    for (int k = 0; k < 3 * n; ++k) {
      int a = 1 + int(gen() % n), b = 1 + int(gen() % n);
      if (a == b) continue;
      // Stricter than for 3-rings: Four looks at x -> y first and would miss a second line y -> x.
      if (used.count({a, b}) || used.count({b, a})) continue;
      used.insert({a, b});
      lines.push_back({a, b, undirected});
    }
    if (parallel) {
      lines.push_back({n + 1, n + 2, undirected});
      lines.push_back({n + 1, n + 2, undirected});
    }
    const int vertices = parallel ? n + 2 : n;
    for (int kind : undirected ? std::vector<int>{7} : std::vector<int>{1, 2, 3, 4, 5, 6}) {
      TestRun t;
      MakeNetwork(t, vertices, lines);
      ASSERT_TRUE(CountFourRings(t.p, kind, true));
      const Network& net = *t.p.nets.CurrentNetwork;
      uint64_t total = 0;
      std::vector<double> want = Brute(net).Four(kind, total);
      found[kind] += total;
      ForEachLine(net, [&](LineRef e, const Line& l) { EXPECT_EQ(l.val, want[e]) << "round " << round << " kind " << kind; });
      const std::string line = " " + std::to_string(total) + " " + FourRingWord(kind) + " 4-rings found.";
      const std::vector<std::string> report = testing::ReportLines(t);
      EXPECT_NE(std::find(report.begin(), report.end(), line), report.end()) << line;
    }
  }
  for (int kind = 1; kind <= 7; ++kind) EXPECT_GT(found[kind], 5u) << kind;
}

// The merges of the line lists around every vertex, as the 4-ring count was first described: the
// reference where lines run in parallel. Lists are walked in insertion order on the sorted network.
struct MergeReference {
  const Network& net;
  // By vertex, with slot 0 empty: (other end, line). Merge needs the ends in ascending order, so
  // the network given must be the sorted copy that a count leaves.
  std::vector<std::vector<std::pair<int, LineRef>>> out, in, all;
  explicit MergeReference(const Network& n) : net(n), out(size_t(n.dimen) + 1), in(size_t(n.dimen) + 1), all(size_t(n.dimen) + 1) {
    for (int v = 1; v <= n.dimen; ++v) {
      const LineRef t = n.vl[size_t(v)];
      for (LineRef e = FirstLineInOrder(n, t, v, DirOut); e; e = NextLineInOrder(n, t, e, v, DirOut))
        out[size_t(v)].push_back({OtherLineEnd(n.line(e), v), e});
      for (LineRef e = FirstLineInOrder(n, t, v, DirIn); e; e = NextLineInOrder(n, t, e, v, DirIn))
        in[size_t(v)].push_back({OtherLineEnd(n.line(e), v), e});
      for (LineRef e = FirstLineInOrder(n, t, v, DirAll); e; e = NextLineInOrder(n, t, e, v, DirAll))
        all[size_t(v)].push_back({OtherLineEnd(n.line(e), v), e});
    }
  }
  // Steps through two ascending lists and pairs entries with the same end. Both sides move on
  // after a match, so parallel lines are paired off one to one: two lines to x in A and three in B
  // give 2 calls of f, not 6.
  template <class Skip, class F>
  static void Merge(const std::vector<std::pair<int, LineRef>>& A, const std::vector<std::pair<int, LineRef>>& B,
                    Skip skip, F f) {
    size_t i = 0, j = 0;
    while (i < A.size() && j < B.size()) {
      if (skip(A[i].first)) { ++i; continue; }
      if (skip(B[j].first)) { ++j; continue; }
      if (A[i].first < B[j].first) ++i;
      else if (A[i].first > B[j].first) ++j;
      else f(A[i++].second, B[j++].second);
    }
  }
  std::vector<double> Count(int kind, uint64_t& total) const {
    std::vector<double> c(net.PoolSize(), 0);
    total = 0;
    // Counts a ring once in the total; kind 6 credits the shortcut, the other kinds the four
    // sides. Callers without a shortcut pass NoLine, which is not read for those kinds.
    auto ring = [&](LineRef l1, LineRef l2, LineRef l3, LineRef l4, LineRef shortcut) {
      ++total;
      if (kind == 6) { c[shortcut] += 1; return; }
      for (LineRef e : {l1, l2, l3, l4}) c[e] += 1;
    };
    for (int v = 1; v <= net.dimen; ++v) {
      // v is the start of a ring and la, lb are its two sides at v. Kind 1 needs one side out and
      // one in; kinds 2, 3, 4 and 6 have both leaving v, which makes v a source.
      const auto& lv = kind == 5 || kind == 7 ? all[size_t(v)] : out[size_t(v)];
      const auto& second = kind == 1 ? in[size_t(v)] : lv;
      for (const auto& ea : lv)
        for (const auto& eb : second) {
          const int a = ea.first, b = eb.first;
          const LineRef la = ea.second, lb = eb.second;
          if (la == lb || a == v || b == v) continue;
          if (kind == 5 || kind == 7) {
            // An undirected ring could be found from 4 starts in 2 directions. Making v the
            // smallest vertex and a < b leaves one of these 8.
            if (a < v || b < v || !(a < b)) continue;
            Merge(all[size_t(a)], all[size_t(b)], [&](int x) { return x <= v || x == a || x == b; },
                  [&](LineRef x, LineRef y) { ring(la, lb, x, y, NoLine); });
          } else if (kind == 1) {
            // The arcs fix the direction, so v as the smallest vertex is enough; a < b would lose
            // every cycle that goes to its larger neighbour first.
            if (a < v || b < v || a == b) continue;
            Merge(out[size_t(a)], in[size_t(b)], [&](int x) { return x <= v || x == a || x == b; },
                  [&](LineRef x, LineRef y) { ring(la, x, y, lb, NoLine); });
          } else if (kind == 2 || kind == 3) {
            // a and b play the same part here, so a < b drops the mirror image. A diamond has the
            // single source v. Kind 3 has two sources, v and x, so x < v is skipped as well.
            if (!(a < b)) continue;
            const auto& side = kind == 2 ? out : in;
            Merge(side[size_t(a)], side[size_t(b)],
                  [&](int x) { return x == v || x == a || x == b || (kind == 3 && x < v); },
                  [&](LineRef x, LineRef y) { ring(la, lb, x, y, NoLine); });
          } else {
            // Here v is the source, b the sink and lb the shortcut beside the path v -> a -> x ->
            // b. These roles are fixed, so no ordering of the vertices is needed to avoid repeats.
            if (a == b) continue;
            Merge(out[size_t(a)], in[size_t(b)], [&](int x) { return x == v || x == a || x == b; },
                  [&](LineRef x, LineRef y) { ring(la, x, y, lb, lb); });
          }
        }
    }
    return c;
  }
};

TEST(FourRings, WithParallelLinesEqualTheMergesOfTheLineLists) {
  std::mt19937 gen(31);
  uint64_t found[8] = {};
  for (int round = 0; round < 48; ++round) {
    const bool undirected = round % 4 == 3;
    const int n = 4 + int(gen() % 7);
    std::vector<L> lines;
    for (int k = 0; k < 3 * n; ++k) {
      const int a = 1 + int(gen() % n), b = 1 + int(gen() % n);
      lines.push_back({a, b, undirected});
      if (gen() % 4 == 0) lines.push_back({a, b, undirected});  // parallel
    }
    for (int kind : undirected ? std::vector<int>{7} : std::vector<int>{1, 2, 3, 4, 5, 6}) {
      TestRun t;
      MakeNetwork(t, n, lines);
      ASSERT_TRUE(CountFourRings(t.p, kind, true));
      const Network& net = *t.p.nets.CurrentNetwork;
      uint64_t total = 0;
      std::vector<double> want = MergeReference(net).Count(kind, total);
      found[kind] += total;
      ForEachLine(net, [&](LineRef e, const Line& l) { EXPECT_EQ(l.val, want[e]) << "round " << round << " kind " << kind; });
      const std::string line = " " + std::to_string(total) + " " + FourRingWord(kind) + " 4-rings found.";
      const std::vector<std::string> report = testing::ReportLines(t);
      EXPECT_NE(std::find(report.begin(), report.end(), line), report.end()) << line;
    }
  }
  for (int kind = 1; kind <= 7; ++kind) EXPECT_GT(found[kind], 5u) << kind;
}

TEST(FourRings, AStarOfManyLeavesHasNone) {
  TestRun t;
  std::vector<L> lines;
  // The centre has 20,000 edges, so pairs of them number about 200 million; a count that walked
  // over the pairs would be slow here.
  for (int v = 2; v <= 20001; ++v) lines.push_back({1, v, true});
  lines.push_back({1, 2, true});  // a parallel line: the count goes by the rings, not by pairs of lines
  MakeNetwork(t, 20001, lines);
  ASSERT_TRUE(CountFourRings(t.p, 7, true));
  // Runs in place on the copy with the 4-ring counts and overwrites them, so the 4-ring result is
  // checked through the report and the zeros below are those of the 3-rings.
  ASSERT_TRUE(CountThreeRings(t.p, 5, false));
  const std::vector<std::string> report = testing::ReportLines(t);
  EXPECT_NE(std::find(report.begin(), report.end(), " 0 Undirected 4-rings found."), report.end());
  ForEachLine(*t.p.nets.CurrentNetwork, [&](LineRef, const Line& l) { EXPECT_EQ(l.val, 0); });
}

}  // namespace
}  // namespace tulvo
