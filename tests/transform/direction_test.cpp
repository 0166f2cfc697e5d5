// Transpose, edges and arcs, bidirected arcs and the copy with added vertices.
#include <random>

#include "model/netcopy.h"
#include "model/state.h"
#include "toolkit/parallel.h"
#include "transform/removals.h"
#include "transform/direction.h"
#include "transform_testing.h"

namespace tulvo {
namespace {

using namespace testing;

// Checks the transforms that turn arcs, exchange arcs and edges, or copy a network with added
// vertices. Tests on small networks compare the remaining lines, the title, the macro log and the
// consistency check with fixed results. The pairing of opposite arcs is also compared with
// DirectionReference, which replays it on plain vectors from the same lines and vertex lists. A
// transform may work in place or make a new current network, so tests keep a reference to the old
// one where both matter.
TEST(Transpose, TwiceInPlaceGivesTheLinesBackAndTitlesWithItsOwnNumber) {
  TestRun t;
  Network& net = MakeNetwork(t, 5, {{1, 2}, {5, 2, false, 3}, {2, 4, true}, {3, 3}});
  TransposeNetwork(t.p, t.p.nets.CurrentNetwork, false);
  EXPECT_EQ(Lines(net), (S{"2->1 1", "2->5 3", "2-4 1", "3->3 1"}));
  TransposeNetwork(t.p, t.p.nets.CurrentNetwork, false);
  EXPECT_EQ(Lines(net), (S{"1->2 1", "5->2 3", "2-4 1", "3->3 1"}));
  // The title names its source by number, so a second run in place does not nest one title in
  // another.
  EXPECT_EQ(net.vsebina, "1. Transpose of N1 (5)");
  EXPECT_EQ(LogLines(t), (S{"N 1 TRAN 1 (5)", "N 1 TRAN 1 (5)"}));
  EXPECT_EQ(CheckNetwork(net), "");
}

TEST(Transpose, ANewNetworkLeavesTheOldOneAlone) {
  TestRun t;
  Network& old = MakeNetwork(t, 3, {{1, 2}, {3, 1, false, 2}});
  TransposeNetwork(t.p, t.p.nets.CurrentNetwork, true);
  Network& copy = *t.p.nets.CurrentNetwork;
  ASSERT_NE(&copy, &old);
  EXPECT_EQ(Lines(old), (S{"1->2 1", "3->1 2"}));
  EXPECT_EQ(Lines(copy), (S{"2->1 1", "1->3 2"}));
  EXPECT_EQ(copy.vsebina, "2. Transpose of N1 (3)");
  EXPECT_EQ(old.vsebina, "1. net (3)");
  EXPECT_EQ(copy.vd[1].get(), old.vd[1].get());  // records shared
  EXPECT_EQ(LogLines(t), (S{"N 2 TRAN 1 (3)"}));
}

TEST(Transpose, TwoModeSwapsRowsAndColumns) {
  TestRun t;
  Network& old = MakeNetwork(t, 5, {{1, 4}, {5, 2, false, 2}, {3, 5, true, 4}}, 3);
  TransposeTwoModeNetwork(t.p, t.p.nets.CurrentNetwork);
  Network& n = *t.p.nets.CurrentNetwork;
  ASSERT_NE(&n, &old);
  // Three rows and two columns trade places: vertices 1 to 3 become 3 to 5, and 4 and 5 become 1
  // and 2. The arc 1->4 has its ends moved to 3 and 1 and is then turned, giving 1->3.
  EXPECT_EQ(n.dimen2, 2);
  EXPECT_EQ(Lines(n), (S{"1->3 1", "4->2 2", "2-5 4"}));
  // The vertex records move with their vertices: the first old column, 4, is now vertex 1.
  EXPECT_EQ(n.vd[1].get(), old.vd[4].get());
  EXPECT_EQ(n.vd[3].get(), old.vd[1].get());
  EXPECT_EQ(n.vsebina, "2. Transpose of N1 [2-Mode] (5)");
  EXPECT_EQ(LogLines(t), (S{"N 2 TRAN2M 1 (5)"}));
  EXPECT_EQ(Lines(old), (S{"1->4 1", "5->2 2", "3-5 4"}));
  EXPECT_EQ(CheckNetwork(n), "");
}

TEST(EdgesAndArcs, EdgesBecomeTwoOppositeArcs) {
  TestRun t;
  Network& net = MakeNetwork(t, 5, {{2, 5, true, 3, 1, "x"}, {1, 2}, {4, 4, true, 2}});
  EdgesToArcs(t.p, t.p.nets.CurrentNetwork, false);
  // The first arc takes the place of its edge and the opposite arcs follow after all the old
  // lines, in edge order. A loop edge gives two equal loop arcs.
  EXPECT_EQ(Lines(net), (S{"2->5 3", "1->2 1", "4->4 2", "5->2 3", "4->4 2"}));
  std::vector<std::string> labels;
  ForEachLine(net, [&](LineRef e, const Line&) { labels.push_back(net.LineLabel(e)); });
  // Both arcs made from an edge carry its label.
  EXPECT_EQ(labels, (S{"x", "", "", "x", ""}));
  EXPECT_EQ(net.vsebina, "1. Edges to Arcs of N1 (5)");
  EXPECT_EQ(CheckNetwork(net), "");
}

TEST(EdgesAndArcs, WithoutEdgesTheLinesStayAndTheTitleAndLineAreWritten) {
  TestRun t;
  Network& net = MakeNetwork(t, 2, {{1, 2}});
  EdgesToArcs(t.p, t.p.nets.CurrentNetwork, true);
  EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), (S{"1->2 1"}));
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "2. Edges to Arcs of N1 (2)");
  EXPECT_EQ(LogLines(t), (S{"N 2 ETOA 1 (2)"}));
  EXPECT_EQ(Lines(net), (S{"1->2 1"}));
}

TEST(EdgesAndArcs, OppositeArcsBecomeTwoParallelEdges) {
  TestRun t;
  Network& net = MakeNetwork(t, 5, {{2, 5}, {5, 2, false, 2}});
  ArcsToEdges(t.p, t.p.nets.CurrentNetwork, false);
  // The ends of an edge are listed smaller first, so both arcs read 2-5. They are not merged: the
  // values 1 and 2 stay on separate lines.
  EXPECT_EQ(Lines(net), (S{"2-5 1", "2-5 2"}));
  EXPECT_EQ(LogLines(t), (S{"N 1 ATOE 1 (5)"}));
  EXPECT_EQ(net.vsebina, "1. Arcs to Edges of N1 (5)");
}

TEST(Bidirected, OppositeArcsBecomeOneEdgeBySumMinOrMax) {
  const struct {
    int mode;
    const char* value;
    const char* word;
  } cases[] = {{1, "5", "SUM"}, {2, "2", "MIN"}, {3, "3", "MAX"}};
  // The arcs carry 2 and 3, so the three modes give 5, 2 and 3, and each mode puts its own word in
  // the title and the log.
  for (const auto& c : cases) {
    TestRun t;
    MakeNetwork(t, 4, {{2, 4, false, 2}, {4, 2, false, 3}});
    BidirectedArcsToEdges(t.p, t.p.nets.CurrentNetwork, true, c.mode, true);
    Network& n = *t.p.nets.CurrentNetwork;
    EXPECT_EQ(Lines(n), (S{std::string("2-4 ") + c.value})) << c.word;
    EXPECT_EQ(n.vsebina, std::string("2. Bidirected Arcs to Edges (") + c.word + ") of N1 (4)");
    EXPECT_EQ(LogLines(t), (S{std::string("N 2 BATOE") + c.word + " 1 (4)"}));
    EXPECT_EQ(CheckNetwork(n), "");
  }
}

TEST(Bidirected, LoopsParallelArcsAndTheLineThatSurvives) {
  TestRun t;
  // Two loop arcs at 1 make one loop edge, one loop arc at 3 stays; of 2->4, 2->4, 4->2 one edge and one
  // arc are left. At vertex 2 the newest line (the arc 4->2, label "c") comes first and takes the older
  // arc 2->4 ("a") as partner, so "c" survives as the edge.
  Network& net = MakeNetwork(t, 4, {{1, 1, false, 1}, {1, 1, false, 2}, {3, 3},
                                    {2, 4, false, 1, 1, "a"}, {2, 4, false, 5, 1, "b"}, {4, 2, false, 3, 7, "c"}});
  BidirectedArcsToEdges(t.p, t.p.nets.CurrentNetwork, false, 1, false);
  // The loop edge has 1 + 2 = 3. The edge 2-4 has 1 from "a" plus 3 from "c" and keeps relation 7
  // of "c", while "b" stays an arc with 5.
  EXPECT_EQ(Lines(net), (S{"1-1 3", "3->3 1", "2->4 5", "2-4 r7 4"}));
  ForEachLine(net, [&](LineRef e, const Line& L) {
    // The loop edge at vertex 1 has no label, so the test on L.i leaves it out.
    if (L.edge && L.i == 2) EXPECT_EQ(net.LineLabel(e), "c");
  });
  EXPECT_TRUE(LogLines(t).empty());  // no macro line without the log flag
  EXPECT_EQ(CheckNetwork(net), "");
}

// The pairing as the transform describes it: for every vertex, every arc compared with every later line
// of its walk (newest first, then from the oldest on).
struct DirectionReference {
  // A line as the reference sees it. For an arc, smer is true when it runs from i to j; k drops to
  // 0 when a partner absorbs the line; label tells which line it was.
  struct R {
    int i, j;
    bool smer, edge;
    double val;
    int k = 1;
    int label;
  };
  std::vector<R> lines;
  // The entries are indices into lines, so a change made at one end of a line is seen at the
  // other.
  std::vector<std::vector<int>> walk;  // per vertex, in list order (oldest first)
  // Vertices are taken in ascending order and changes carry over, so an arc paired at its smaller
  // end is passed over at its larger one.
  void Run(int n, int mode, bool oneArc) {
    for (int v = 1; v <= n; ++v) {
      auto& w = walk[size_t(v)];
      if (w.empty()) continue;
      std::vector<int> order;
      // Lists hold the oldest line first, but the walk begins with the newest: a list a, b, c is
      // walked as c, a, b.
      order.push_back(w.back());
      for (size_t x = 0; x + 1 < w.size(); ++x) order.push_back(w[x]);
      for (size_t x = 0; x < order.size(); ++x) {
        R& r = lines[size_t(order[x])];
        if (r.edge || r.k <= 0) continue;
        const int u = r.i == v ? r.j : r.i;
        // A loop counts as outgoing. Otherwise the arc leaves v when v is i and smer is true, or v
        // is j and smer is false.
        const bool rOut = r.i == r.j || ((v == r.i) == r.smer);
        for (size_t y = x + 1; y < order.size(); ++y) {
          R& q = lines[size_t(order[y])];
          if (q.edge || q.k <= 0) continue;
          if ((q.i == v ? q.j : q.i) != u) continue;
          const bool qOut = q.i == q.j || ((v == q.i) == q.smer);
          // Two arcs pair only in opposite directions. Loops are exempt, since two of them at one
          // vertex have no opposite directions to compare.
          if (r.i != r.j && rOut == qOut) continue;
          if (!oneArc) {
            // The line met first survives as the edge, with its own label and place, and the later
            // one is dropped.
            q.k = 0;
            r.edge = r.smer = true;
            r.val = mode == 1 ? r.val + q.val : mode == 2 ? std::min(r.val, q.val) : std::max(r.val, q.val);
          } else if (r.val > q.val) {
            (mode == 1 ? q : r).k = 0;
          } else if (r.val < q.val) {
            (mode == 1 ? r : q).k = 0;
          } else {
            q.k = 0;
            r.edge = r.smer = true;
          }
          // An arc takes one partner at most, so of three loop arcs at a vertex two become an edge
          // and the third stays an arc.
          break;
        }
      }
    }
  }
};

TEST(Bidirected, PairingEqualsTheWalkOverAllLaterLinesOnRandomNetworks) {
  std::mt19937 gen(7);
  for (int round = 0; round < 60; ++round) {
    // With at most 6 vertices and up to 24 lines, loops and parallel arcs are frequent, which is
    // where the order of pairing matters.
    const int n = 1 + int(gen() % 6), m = int(gen() % 25);
    const int mode = 1 + round % 3;
    TestRun t;
    std::vector<L> ls;
    DirectionReference ref;
    ref.walk.resize(size_t(n) + 1);
    for (int x = 0; x < m; ++x) {
      int a = 1 + int(gen() % unsigned(n)), b = 1 + int(gen() % unsigned(n));
      bool edge = gen() % 5 == 0;
      double val = double(1 + gen() % 4);
      // The label is the line's index, so the comparison shows which of two paired arcs survived,
      // not just the resulting value.
      ls.push_back({a, b, edge, val, 1, IntToText(x)});
      // Ends are put smaller first, and smer keeps the direction: an arc 5->2 becomes i = 2, j = 5
      // with smer false. Edges have smer true.
      ref.lines.push_back({std::min(a, b), std::max(a, b), edge || a <= b, edge, val, 1, x});
      ref.walk[size_t(std::min(a, b))].push_back(x);
      // A loop enters the list of its vertex once; a second entry would let it pair with itself.
      if (a != b) ref.walk[size_t(std::max(a, b))].push_back(x);
    }
    Network& net = MakeNetwork(t, n, ls);
    BidirectedArcsToEdges(t.p, t.p.nets.CurrentNetwork, false, mode, true);
    ref.Run(n, mode, false);
    std::vector<std::string> want;
    for (const auto& r : ref.lines) {
      if (r.k <= 0) continue;
      want.push_back(IntToText(r.label) + (r.edge ? " E " : " A ") + RealToText(r.val, 0, 1));
    }
    std::vector<std::string> got;
    ForEachLine(net, [&](LineRef e, const Line& L) {
      got.push_back(net.LineLabel(e) + (L.edge ? " E " : " A ") + RealToText(L.val, 0, 1));
    });
    EXPECT_EQ(got, want) << "round " << round;
    EXPECT_EQ(CheckNetwork(net), "");
  }
}

// The same on a large network on several threads, whose vertex lists are not in the order the lines
// were added (reordered by neighbour) and whose pool has free slots: the walks are read from the lists.
TEST(Bidirected, PairingOnSeveralThreadsFollowsTheListsAsTheyStand) {
  tk::ScopedThreadCount threads(4);
  for (int mode = 1; mode <= 3; ++mode) {
    TestRun t;
    std::mt19937 gen(100 + unsigned(mode));
    const int n = 300;
    NewCurrentNetwork(t.p.nets, n, 0);
    Network& net = *t.p.nets.CurrentNetwork;
    for (int x = 0; x < 80000; ++x) {
      const int a = 1 + int(gen() % n), b = gen() % 50 == 0 ? a : 1 + int(gen() % n);
      AddLine(net, a, b, 1, 1, double(1 + gen() % 4), gen() % 40 == 0);
    }
    // The values run from 1 to 4, so this removes the lines of value 4. It must come before the
    // reference is built, as must the sorting, because both change what the walks read.
    RemoveLinesByValue(t.p, false, 3.5, InfiniteReal);  // free slots in the pool
    SortLinesAroundVertices(t.p, false, false, false);
    DirectionReference ref;
    ref.walk.resize(size_t(n) + 1);
    std::vector<LineRef> refs;
    // Maps a line's slot in the pool to its position in ref.lines; free slots keep -1.
    std::vector<int> index(net.PoolSize(), -1);
    ForEachLine(net, [&](LineRef e, const Line& L) {
      index[e] = int(refs.size());
      refs.push_back(e);
      ref.lines.push_back({L.i, L.j, L.smer, L.edge, L.val, 1, int(refs.size()) - 1});
    });
    for (int v = 1; v <= n; ++v) {
      const LineRef start = net.vl[size_t(v)];
      for (LineRef e = FirstLineInOrder(net, start, v, DirAll); e; e = NextLineInOrder(net, start, e, v, DirAll))
        ref.walk[size_t(v)].push_back(index[e]);
    }
    // The reference works on copied ends and values, so the network is still untouched when the
    // transform runs.
    ref.Run(n, mode, false);
    std::vector<std::string> want, got;
    for (const auto& r : ref.lines)
      if (r.k > 0) want.push_back(IntToText(int(refs[size_t(r.label)])) + (r.edge ? " E " : " A ") + RealToText(r.val, 0, 1));
    BidirectedArcsToEdges(t.p, t.p.nets.CurrentNetwork, false, mode, true);
    ForEachLine(net, [&](LineRef e, const Line& L) {
      // Lines are identified by their pool slot, so a surviving line must also keep its slot.
      got.push_back(IntToText(int(e)) + (L.edge ? " E " : " A ") + RealToText(L.val, 0, 1));
    });
    EXPECT_EQ(got, want) << "mode " << mode;
    EXPECT_EQ(CheckNetwork(net), "");
  }
}

TEST(Bidirected, OneArcKeepsTheLargerOrTheSmallerOrAnEdgeForEqualValues) {
  {
    TestRun t;
    MakeNetwork(t, 4, {{2, 4, false, 2}, {4, 2, false, 3}});
    // Mode 1 keeps the arc with the larger value, here 4->2 with 3; mode 2 below keeps 2->4 with
    // 2.
    EXPECT_TRUE(BidirectedArcsToOneArc(t.p, t.p.nets.CurrentNetwork, true, 1));
    EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), (S{"4->2 3"}));
    EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "2. Max of Bidirected Arcs of N1 (4)");
    EXPECT_EQ(LogLines(t), (S{"N 2 BATOAMAX 1 (4)"}));
  }
  {
    TestRun t;
    Network& net = MakeNetwork(t, 4, {{2, 4, false, 2}, {4, 2, false, 3}});
    EXPECT_TRUE(BidirectedArcsToOneArc(t.p, t.p.nets.CurrentNetwork, false, 2));
    EXPECT_EQ(Lines(net), (S{"2->4 2"}));
    EXPECT_EQ(net.vsebina, "1. Min of Bidirected Arcs of N1 (4)");
    EXPECT_EQ(LogLines(t), (S{"N 1 BATOAMIN 1 (4)"}));
  }
  {
    TestRun t;
    Network& net = MakeNetwork(t, 4, {{2, 4, false, 2}, {4, 2, false, 2}, {1, 1}});
    EXPECT_TRUE(BidirectedArcsToOneArc(t.p, t.p.nets.CurrentNetwork, false, 1));
    // Equal values favour neither arc, so the two become one edge with that value, not the sum. A
    // single loop has no partner and stays an arc.
    EXPECT_EQ(Lines(net), (S{"2-4 2", "1->1 1"}));
    EXPECT_EQ(CheckNetwork(net), "");
  }
}

TEST(Bidirected, OneArcRefusesMultipleLinesAndChangesNothing) {
  // An arc beside an edge, two arcs in the same direction, and two loops at one vertex each count
  // as multiple lines.
  const std::vector<std::vector<L>> cases = {{{2, 4, false, 2}, {2, 4, true, 3}},
                                             {{2, 4}, {2, 4}},
                                             {{3, 3}, {3, 3}}};
  for (const auto& lines : cases) {
    TestRun t;
    Network& net = MakeNetwork(t, 4, lines);
    const S before = Lines(net);
    EXPECT_FALSE(BidirectedArcsToOneArc(t.p, t.p.nets.CurrentNetwork, true, 1));
    EXPECT_EQ(Boxes(t), (S{"Warning: Remove multiple lines first!"}));
    EXPECT_EQ(t.p.nets.CurrentNetwork, &net);
    // A new network was asked for, but the refusal comes without adding one to the list.
    EXPECT_EQ(NetworkCount(t), 1);
    EXPECT_EQ(Lines(net), before);
    EXPECT_EQ(net.vsebina, "1. net (4)");
    EXPECT_TRUE(LogLines(t).empty());
  }
}

TEST(Bidirected, NetworksWithoutLinesGetTheTitleAndTheLine) {
  TestRun t;
  MakeNetwork(t, 3, {});
  BidirectedArcsToEdges(t.p, t.p.nets.CurrentNetwork, true, 1, true);
  EXPECT_TRUE(BidirectedArcsToOneArc(t.p, t.p.nets.CurrentNetwork, true, 2));
  // The second call starts from the network the first one made, so its log line names 2 as the
  // source.
  EXPECT_EQ(LogLines(t), (S{"N 2 BATOESUM 1 (3)", "N 3 BATOAMIN 2 (3)"}));
}

TEST(AddVertices, ACopyWithRecordsOfItsOwnAndDefaultAddedVertices) {
  TestRun t;
  Network& old = MakeNetwork(t, 2, {{1, 2, false, 4}});
  ASSERT_TRUE(CopyNetworkAddVertices(t.p, t.p.nets.CurrentNetwork, 0));
  Network& c0 = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(c0.vsebina, "2. Copy of N1 [0]  (2)");
  // The copy has vertex records of its own, unlike the transpose into a new network, which shares
  // them. The contents are equal.
  EXPECT_NE(c0.vd[1].get(), old.vd[1].get());
  EXPECT_EQ(c0.vd[1]->id, old.vd[1]->id);
  // The first copy became the current network; going back to the old one makes the second copy
  // start from network 1 too.
  t.p.nets.CurrentNetwork = &old;
  ASSERT_TRUE(CopyNetworkAddVertices(t.p, t.p.nets.CurrentNetwork, 3));
  Network& c3 = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(c3.dimen, 5);
  // The added vertices are numbered 3 to 5 after the two old ones and get a default label made
  // from their number.
  EXPECT_EQ(c3.vd[5]->id, "v5");
  EXPECT_EQ(Lines(c3), (S{"1->2 4"}));
  EXPECT_EQ(LogLines(t), (S{"N 2 NCOPY 1 [0]  (2)", "N 3 NCOPY 1 [3]  (5)"}));
}

TEST(AddVertices, ANegativeCountIsRefused) {
  TestRun t;
  Network& old = MakeNetwork(t, 2, {{1, 2}});
  EXPECT_FALSE(CopyNetworkAddVertices(t.p, t.p.nets.CurrentNetwork, -1));
  EXPECT_EQ(Boxes(t), (S{"Warning: The number of additional vertices must not be negative!"}));
  // The current network, the number of networks and the log all stay as they were; the warning is
  // the one visible effect.
  EXPECT_EQ(t.p.nets.CurrentNetwork, &old);
  EXPECT_EQ(NetworkCount(t), 1);
  EXPECT_TRUE(LogLines(t).empty());
}

}  // namespace
}  // namespace tulvo
