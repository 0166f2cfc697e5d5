/*
 * Checks the linked lists that hold the lines of a network: adding, walking, searching, deleting,
 * bulk linking and sorting. Each list is a ring entered at its newest line, so WalkAt gives the
 * newest line first and then the rest from the oldest on, while WalkInOrder starts at the oldest.
 * A line is linked into the list of each of its ends and into the list of all lines, and a change
 * has to keep these in step. Small cases fix the exact order and the treatment of ties; random
 * ones compare the lists with a plain vector model or with a simple insertion sort.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>

#include "fixture.h"
#include "model/network.h"
#include "model/reportwindow.h"
#include "network_testing.h"

namespace tulvo {
namespace {

using testing::AllLines;
using testing::InsertionSorted;
using testing::ExpectSound;
using testing::NeighboursInOrder;
using testing::WalkAt;
using testing::WalkInOrder;

// A network of n default vertices in a fresh set of networks.
struct Net {
  Networks nets;
  Network* net = nullptr;
  explicit Net(int n, int rows = 0) {
    NewCurrentNetwork(nets, n, rows);
    net = nets.CurrentNetwork;
  }
  Network& operator*() { return *net; }
  LineRef Arc(int a, int b, double v = 1, int rel = 1) { return AddLine(*net, a, b, 1, rel, v, false); }
  LineRef Edge(int a, int b, double v = 1, int rel = 1) { return AddLine(*net, a, b, 1, rel, v, true); }
};

TEST(LineLists, WalksGiveNewestThenOldestOnAndInsertionOrder) {
  Net t(5);
  LineRef e1 = t.Arc(3, 1), e2 = t.Edge(3, 4), e3 = t.Arc(3, 5);
  EXPECT_EQ(WalkAt(*t, 3), (std::vector<LineRef>{e3, e1, e2}));
  EXPECT_EQ(WalkInOrder(*t, 3), (std::vector<LineRef>{e1, e2, e3}));
  EXPECT_EQ(t.net->vl[3], e3);
  // Started at the oldest line, FirstLineAt walks in insertion order too.
  std::vector<LineRef> fromOldest;
  // One step on from the newest line of the ring is the oldest. FirstLineAt and NextLineAt must be
  // given the same start, because coming round to it again is what ends the walk.
  LineRef s = NextAt(*t, t.net->vl[3], 3);
  for (LineRef e = FirstLineAt(*t, s, 3, DirAll); e; e = NextLineAt(*t, s, e, 3, DirAll)) fromOldest.push_back(e);
  EXPECT_EQ(fromOldest, (std::vector<LineRef>{e1, e2, e3}));
  // Directions: e1 comes into 3 (from 3 to 1 it goes out), the edge both ways.
  EXPECT_EQ(WalkAt(*t, 3, DirOut), (std::vector<LineRef>{e3, e1, e2}));
  EXPECT_EQ(WalkAt(*t, 3, DirIn), (std::vector<LineRef>{e2}));
  EXPECT_EQ(WalkInOrder(*t, 3, DirIn), (std::vector<LineRef>{e2}));
  EXPECT_EQ(WalkAt(*t, 2), std::vector<LineRef>{});
  EXPECT_EQ(FirstLineInOrder(*t, NoLine, 2, DirAll), NoLine);
  ExpectSound(*t);
}

TEST(LineLists, ArcFromLargerEndIsStoredReversedAndGoesOutOfIt) {
  Net t(5);
  // The smaller end is stored first whatever the direction, and smer false says that the arc runs
  // from the larger end to the smaller. Code that took the stored order for the direction would
  // read this arc as 2 to 5.
  LineRef e = t.Arc(5, 2);
  const Line& L = t.net->line(e);
  EXPECT_EQ(L.i, 2);
  EXPECT_EQ(L.j, 5);
  EXPECT_FALSE(L.smer);
  EXPECT_FALSE(L.edge);
  EXPECT_TRUE(LineGoesOut(L, 5));
  EXPECT_FALSE(LineComesIn(L, 5));
  EXPECT_TRUE(LineComesIn(L, 2));
  EXPECT_FALSE(LineGoesOut(L, 2));
  int tail = 0, head = 0;
  GetArcEnds(L, tail, head);
  EXPECT_EQ(tail, 5);
  EXPECT_EQ(head, 2);
  EXPECT_EQ(OtherLineEnd(L, 5), 2);
  EXPECT_EQ(OtherLineEnd(L, 2), 5);
}

TEST(LineLists, LoopArcIsMetOnceInEachDirectionAndEdgesInEvery) {
  Net t(3);
  LineRef loop = t.Arc(2, 2), edge = t.Edge(2, 3);
  EXPECT_TRUE(t.net->line(loop).smer);
  // A loop has a single place in the list of its vertex, so both of its links must lead to the
  // same next line; a walk may follow either.
  EXPECT_EQ(t.net->line(loop).nexti, t.net->line(loop).nextj);
  for (int dir : {DirIn, DirOut, DirAll}) {
    EXPECT_EQ(WalkAt(*t, 2, dir), (std::vector<LineRef>{edge, loop})) << dir;
    EXPECT_EQ(WalkInOrder(*t, 2, dir), (std::vector<LineRef>{loop, edge})) << dir;
    EXPECT_EQ(WalkAt(*t, 3, dir), (std::vector<LineRef>{edge})) << dir;
  }
  // A reversed loop still counts both ways.
  ReverseAllArcs(*t);
  // Reversal flips smer on a loop too, but that has no effect on walks: tail and head are the same
  // vertex, so the loop still comes in and goes out.
  EXPECT_FALSE(t.net->line(loop).smer);
  EXPECT_EQ(WalkAt(*t, 2, DirIn).size(), 2u);
  EXPECT_EQ(WalkAt(*t, 2, DirOut).size(), 2u);
  ExpectSound(*t);
}

TEST(LineLists, AddLineStoresAbsoluteMarkAndSharesLabelsOnlyWithPositiveMark) {
  Net t(3);
  LineRef a = AddLine(*t, 1, 2, 1, 1, 1.0, false, " red");
  LineRef b = AddLine(*t, 2, 3, 1, 1, 1.0, false, " red");
  // A mark that is not positive asks for a new label node even though the text is already in the
  // pool. The mark itself is stored without its sign, so nothing in the line shows this
  // afterwards.
  LineRef c = AddLine(*t, 1, 3, -1, 1, 1.0, false, " red");
  LineRef d = AddLine(*t, 1, 3, 1, 1, 1.0, false, " red");
  LineRef e = AddLine(*t, 1, 3, 1, 1, 1.0, false, {}, t.net->line(a).opis);
  LineRef f = AddLine(*t, 1, 3, -7, 4, 2.5, true);
  const Network& n = *t.net;
  EXPECT_EQ(n.line(a).opis, n.line(b).opis);
  EXPECT_NE(n.line(c).opis, n.line(a).opis);  // a label of its own
  EXPECT_EQ(n.line(c).k, 1);
  EXPECT_EQ(n.line(d).opis, n.line(c).opis);  // the newest node with the text is shared
  EXPECT_EQ(n.line(e).opis, n.line(a).opis);
  EXPECT_EQ(n.line(f).opis, 0u);
  EXPECT_EQ(n.line(f).k, 7);
  EXPECT_EQ(n.line(f).nnum, 4);
  EXPECT_EQ(n.line(f).val, 2.5);
  EXPECT_EQ(n.LineLabel(d), " red");
  EXPECT_EQ(n.LineLabel(f), "");
  // Four lines carry the text, the first two and the fifth on one node and the third and fourth on
  // the other; a line without a label uses node 0 and adds nothing to the pool.
  EXPECT_EQ(t.nets.LineLabelPool.Size(), 2u);
  // The pool is newest first.
  EXPECT_EQ(t.nets.LineLabelPool.Head(), n.line(c).opis);
  EXPECT_EQ(LabelPool::Next(t.nets.LineLabelPool.Head()), n.line(a).opis);
}

TEST(LineLists, DeleteLineMatchesWithinTheTolerance) {
  struct Case {
    bool storedEdge;  // the stored line: the arc 2 -> 4 or the edge 2 - 4, relation 1, value 3
    double offset;
    bool edge;
    int relation;
    int a, b;
    bool deleted;
  };
  // A difference of 0.00005 in value still matches and one of 0.0002 does not, on either side.
  // Relation and kind must agree exactly. An arc is found only from tail to head, so 4, 2 misses
  // the arc 2 to 4, while an edge is found with its ends in either order.
  const Case cases[] = {
      {false, 0.00005, false, 1, 2, 4, true}, {false, -0.00005, false, 1, 2, 4, true},
      {false, 0.0002, false, 1, 2, 4, false}, {false, -0.0002, false, 1, 2, 4, false},
      {false, 0, false, 2, 2, 4, false},      {false, 0, true, 1, 2, 4, false},
      {false, 0, false, 1, 4, 2, false},      {true, 0.00005, true, 1, 4, 2, true},
      {true, 0, true, 1, 2, 4, true},         {true, 0, false, 1, 2, 4, false},
  };
  for (const Case& c : cases) {
    Net t(4);
    LineRef other = t.Arc(1, 2);
    LineRef e = AddLine(*t, 2, 4, 1, 1, 3.0, c.storedEdge);
    bool got = DeleteLine(*t, c.a, c.b, c.relation, c.edge, 3.0 + c.offset);
    EXPECT_EQ(got, c.deleted) << c.storedEdge << " " << c.offset << " " << c.edge << " " << c.relation << " " << c.a;
    EXPECT_EQ(AllLines(*t), c.deleted ? std::vector<LineRef>{other} : (std::vector<LineRef>{other, e}));
    EXPECT_EQ(WalkAt(*t, 4).size(), c.deleted ? 0u : 1u);
    ExpectSound(*t);
  }
}

TEST(LineLists, DeleteLineTakesTheOldestMatchAndKeepsTheOrderOfTheRest) {
  Net t(3);
  LineRef a = t.Arc(1, 2, 5), b = t.Arc(1, 3), c = t.Arc(1, 2, 5), d = t.Arc(2, 2);
  // Lines a and c fit equally well; the older one, a, has to go, and c keeps its place after b.
  EXPECT_TRUE(DeleteLine(*t, 1, 2, 1, false, 5));
  EXPECT_EQ(WalkInOrder(*t, 1), (std::vector<LineRef>{b, c}));
  EXPECT_EQ(WalkInOrder(*t, 2), (std::vector<LineRef>{c, d}));
  EXPECT_EQ(AllLines(*t), (std::vector<LineRef>{b, c, d}));
  // Deleting the newest line of the network and the tail of a vertex's list; then a loop.
  EXPECT_TRUE(DeleteLine(*t, 2, 2, 1, false, 1));
  // When the newest line goes, the ring must be entered at the line before it, both for the whole
  // network and at vertex 2.
  EXPECT_EQ(t.net->l, c);
  EXPECT_EQ(t.net->vl[2], c);
  EXPECT_TRUE(DeleteLine(*t, 1, 2, 1, false, 5));
  EXPECT_EQ(t.net->vl[2], NoLine);
  EXPECT_EQ(AllLines(*t), (std::vector<LineRef>{b}));
  // A freed slot is used again.
  LineRef e = t.Arc(3, 1);
  // Slots are recycled, so a reference kept after its line was deleted may later name a different
  // line.
  EXPECT_TRUE(e == a || e == c || e == d);
  EXPECT_EQ(WalkInOrder(*t, 1), (std::vector<LineRef>{b, e}));
  ExpectSound(*t);
}

TEST(LineLists, DeleteMarkedLinesWithOnlyDeletedLinesLeavesNothing) {
  Net t(3);
  for (LineRef e : {t.Arc(1, 2), t.Edge(2, 3), t.Arc(3, 3)}) t.net->line(e).k = 0;
  DeleteMarkedLines(*t, 1);
  EXPECT_EQ(t.net->l, NoLine);
  EXPECT_EQ(t.net->LineCount(), 0u);
  for (int v = 1; v <= 3; ++v) EXPECT_EQ(t.net->vl[size_t(v)], NoLine);
}

TEST(LineLists, DeleteMarkedLinesKeepsOrderAndResetsMarks) {
  Net t(4);
  LineRef a = t.Arc(1, 2), b = t.Arc(1, 3), c = t.Edge(4, 1), d = t.Arc(1, 1), e = t.Arc(2, 3);
  // The bound below is 2: marks under it are deleted, so only b with mark 1 goes, and the marks 3,
  // 2, 5 and 2 of the others are all set back to 1.
  t.net->line(a).k = 3;
  t.net->line(b).k = 1;
  t.net->line(c).k = 2;
  t.net->line(d).k = 5;
  t.net->line(e).k = 2;  // the network's last line stays and gets mark 1
  DeleteMarkedLines(*t, 2);
  EXPECT_EQ(AllLines(*t), (std::vector<LineRef>{a, c, d, e}));
  EXPECT_EQ(WalkInOrder(*t, 1), (std::vector<LineRef>{a, c, d}));
  EXPECT_EQ(WalkInOrder(*t, 3), (std::vector<LineRef>{e}));
  EXPECT_EQ(t.net->l, e);
  for (LineRef x : AllLines(*t)) EXPECT_EQ(t.net->line(x).k, 1);
  ExpectSound(*t);
}

// Lines added, deleted one by one and deleted by marks at random, against a plain model of the lists:
// every vertex's list and the list of all lines hold their lines in the order they were added.
TEST(LineLists, RandomEditsKeepTheListsInInsertionOrder) {
  struct Ref {
    int a, b, rel;
    double val;
    bool edge;
  };
  const int n = 7;
  Net t(n);
  std::mt19937 rng(7);
  std::vector<LineRef> order;  // the model of the list of all lines
  // Indexed by line reference; entry 0 stays unused because 0 stands for no line.
  std::vector<Ref> ref(1);
  // An edge matches with its ends in either order, an arc only from tail to head, as in
  // DeleteLine.
  auto joins = [](const Ref& r, int a, int b) {
    return r.edge ? std::minmax(r.a, r.b) == std::minmax(a, b) : (r.a == a && r.b == b);
  };
  auto ends = [&](LineRef e) {
    const Line& L = t.net->line(e);
    return std::make_pair(L.i, L.j);
  };
  for (int step = 0; step < 3000; ++step) {
    int op = int(rng() % 10);
    if (op < 6 || order.empty()) {
      // The values are 0, 1 or 2, far wider apart than the tolerance of DeleteLine, so the model
      // may compare them with == and still pick the same line.
      Ref r{int(rng() % n) + 1, int(rng() % n) + 1, int(rng() % 2) + 1, double(rng() % 3), rng() % 3 == 0};
      LineRef e = AddLine(*t, r.a, r.b, 1, r.rel, r.val, r.edge);
      if (ref.size() <= e) ref.resize(e + 1);
      ref[e] = r;
      order.push_back(e);
    } else if (op < 9) {
      const Ref r = ref[order[rng() % order.size()]];
      int a = r.a, b = r.b;
      if (r.edge && rng() % 2) std::swap(a, b);
      // The line drawn above only supplies the data. An older line may have the same data, and
      // then that one is deleted, so the expected line is searched for from the oldest on.
      LineRef expect = NoLine;
      for (LineRef e : order) {  // the oldest line at a that matches
        auto [i, j] = ends(e);
        if ((i == a || j == a) && ref[e].edge == r.edge && ref[e].rel == r.rel && ref[e].val == r.val &&
            joins(ref[e], a, b)) {
          expect = e;
          break;
        }
      }
      ASSERT_TRUE(DeleteLine(*t, a, b, r.rel, r.edge, r.val));
      order.erase(std::find(order.begin(), order.end(), expect));
      ASSERT_EQ(AllLines(*t), order);
    } else {
      int bound = int(rng() % 2) + 1;
      std::vector<LineRef> kept;
      for (LineRef e : order) {
        // Marks run from 0 to 3 and the bound is 1 or 2, so about a quarter or half of the lines
        // go at once.
        t.net->line(e).k = int16_t(rng() % 4);
        if (t.net->line(e).k >= bound) kept.push_back(e);
      }
      DeleteMarkedLines(*t, bound);
      order = kept;
    }
    if (step % 50 == 0 || step > 2950) {
      ASSERT_EQ(AllLines(*t), order);
      for (int v = 1; v <= n; ++v) {
        std::vector<LineRef> at;
        for (LineRef e : order) {
          auto [i, j] = ends(e);
          if (i == v || j == v) at.push_back(e);
        }
        ASSERT_EQ(WalkInOrder(*t, v), at) << "vertex " << v << " step " << step;
        // Turns insertion order into the order of WalkAt by moving the newest line to the front:
        // a, b, c becomes c, a, b. The guard is needed because end() - 1 is not valid on an empty
        // vector.
        if (!at.empty()) std::rotate(at.begin(), at.end() - 1, at.end());
        ASSERT_EQ(WalkAt(*t, v), at) << "vertex " << v << " step " << step;
      }
      ExpectSound(*t);
    }
  }
}

TEST(LineLists, BulkLinkingGivesTheListsThatAddLineGives) {
  Net added(6), bulk(6);
  std::mt19937 rng(11);
  for (int k = 0; k < 400; ++k) {
    int a = int(rng() % 6) + 1, b = int(rng() % 6) + 1, mark = int(rng() % 3) - 1;
    bool edge = rng() % 3 == 0;
    LineRef x = AddLine(*added, a, b, mark, 2, k, edge, {}, 0);
    // This puts the line on the list of all lines only. The vertex lists must not be walked until
    // LinkVertexListsInListOrder has built them from that list in one go.
    LineRef y = AppendUnlinkedLine(*bulk, a, b, mark, 2, k, edge, 0);
    ASSERT_EQ(x, y);
  }
  LinkVertexListsInListOrder(*bulk);
  EXPECT_EQ(AllLines(*bulk), AllLines(*added));
  for (int v = 1; v <= 6; ++v) {
    EXPECT_EQ(bulk.net->vl[size_t(v)], added.net->vl[size_t(v)]);
    EXPECT_EQ(WalkAt(*bulk, v), WalkAt(*added, v));
  }
  // Equal walks could hide a difference in how the ends are linked, so the links themselves are
  // compared; that works because both networks handed out the same references.
  for (LineRef e : AllLines(*bulk)) {
    const Line &x = bulk.net->line(e), &y = added.net->line(e);
    EXPECT_EQ(std::make_tuple(x.i, x.j, x.smer, x.edge, x.k, x.nnum, x.val, x.nexti, x.nextj),
              std::make_tuple(y.i, y.j, y.smer, y.edge, y.k, y.nnum, y.val, y.nexti, y.nextj));
  }
  ExpectSound(*bulk);
}

TEST(LineLists, SplitEdgesIntoArcs) {
  {
    Net t(2);
    LineRef e = AddLine(*t, 2, 1, 4, 3, 2.5, true, " lab");
    // The edge's own line becomes the arc from the smaller end to the larger, here 1 to 2, and a
    // new line is added for 2 to 1. Mark, relation, value and label node are carried over to both.
    SplitEdgesIntoArcs(*t, false);
    std::vector<LineRef> all = AllLines(*t);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], e);
    int tl, hd;
    GetArcEnds(t.net->line(all[0]), tl, hd);
    EXPECT_EQ(std::make_pair(tl, hd), std::make_pair(1, 2));
    GetArcEnds(t.net->line(all[1]), tl, hd);
    EXPECT_EQ(std::make_pair(tl, hd), std::make_pair(2, 1));
    for (LineRef x : all) {
      const Line& L = t.net->line(x);
      EXPECT_FALSE(L.edge);
      EXPECT_EQ(L.k, 4);
      EXPECT_EQ(L.nnum, 3);
      EXPECT_EQ(L.val, 2.5);
      EXPECT_EQ(t.net->LineLabel(x), " lab");
    }
    EXPECT_EQ(t.net->line(all[0]).opis, t.net->line(all[1]).opis);
    ExpectSound(*t);
  }
  for (bool loops : {false, true}) {
    Net t(2);
    t.Edge(1, 1);
    t.Arc(1, 2);
    // The flag decides about loops: false turns a loop edge into one arc, true into two. With the
    // arc 1 to 2 that makes 2 or 3 lines.
    SplitEdgesIntoArcs(*t, loops);
    EXPECT_EQ(t.net->LineCount(), loops ? 3u : 2u);
    EXPECT_EQ(WalkAt(*t, 1, DirIn).size(), loops ? 2u : 1u);
    for (LineRef x : AllLines(*t)) EXPECT_FALSE(t.net->line(x).edge);
    ExpectSound(*t);
  }
}

TEST(LineLists, MarksReversalAndModes) {
  Net t(4, 2);
  LineRef a = t.Arc(1, 3), b = t.Edge(4, 2);
  // Vertices 1 and 2 are rows, 3 and 4 columns, and both lines cross between them. The arc 3 to 4
  // added later stays among the columns and makes the answer false; a network without lines gives
  // true.
  EXPECT_TRUE(LinesJoinTwoModes(*t));
  t.net->line(a).k = 0;
  ResetLineMarks(*t);
  EXPECT_EQ(t.net->line(a).k, 1);
  ReverseAllArcs(*t);
  EXPECT_FALSE(t.net->line(a).smer);
  EXPECT_TRUE(t.net->line(b).smer);
  t.Arc(3, 4);
  EXPECT_FALSE(LinesJoinTwoModes(*t));
  Net empty(3);
  EXPECT_TRUE(LinesJoinTwoModes(*empty));
}

TEST(LineLists, SearchesStartAtTheTail) {
  Net t(4);
  LineRef a = t.Arc(1, 2, 1, 1), b = t.Arc(2, 1, 1, 2), c = t.Arc(1, 2, 1, 3), loop = t.Arc(3, 3);
  LineRef e = AddLine(*t, 1, 4, 1, 5, 1, true, " x");
  LineRef f = AddLine(*t, 4, 1, 1, 5, 1, true, " [1-3]");
  // At 1 the search meets f (the tail), then a, b, c, e.
  EXPECT_EQ(FindLine(*t, 1, 2, true, false), a);
  EXPECT_EQ(FindLine(*t, 1, 2, false, false), b);
  EXPECT_EQ(FindLine(*t, 2, 1, true, false), b);
  EXPECT_EQ(FindLine(*t, 1, 2, true, true), NoLine);
  EXPECT_EQ(FindLine(*t, 3, 3, true, false), loop);
  EXPECT_EQ(FindLine(*t, 3, 3, false, false), loop);
  EXPECT_EQ(FindLineOfRelation(*t, 1, 2, 3, true, false), c);
  EXPECT_EQ(FindLineOfRelation(*t, 1, 2, 2, true, false), NoLine);
  t.net->line(c).k = 4;
  EXPECT_EQ(FindLineWithMark(*t, 1, 2, 4, true, false), c);
  EXPECT_EQ(FindLineWithMark(*t, 1, 2, 2, true, false), NoLine);
  EXPECT_EQ(FindLine(*t, 4, 1, true, true), f);
  EXPECT_EQ(FindLineOfRelation(*t, 1, 4, 5, true, true), f);
  // The plain search stops at f, the newest edge between 1 and 4. This one passes over f because
  // its label holds an interval in brackets, and goes on to e.
  EXPECT_EQ(FindLineOfRelationNoInterval(*t, 1, 4, 5, true, true), e);
  EXPECT_EQ(FindLine(*t, 2, 4, true, false), NoLine);
}

TEST(LineLists, ChangesOfOneLine) {
  Net t(3);
  LineRef a = t.Arc(1, 2, 5), b = t.Arc(1, 2, 5), c = t.Edge(2, 3, 1, 2);
  // The value matches within a tolerance, as in DeleteLine, but the search takes the newest of two
  // equal arcs where DeleteLine takes the oldest. Mixing up the two orders would change a
  // different line.
  EXPECT_TRUE(ChangeLineValue(*t, 1, 2, false, 1, 5.00003, 8));
  EXPECT_EQ(t.net->line(b).val, 8);  // searched from the tail: the newest
  EXPECT_EQ(t.net->line(a).val, 5);
  EXPECT_FALSE(ChangeLineValue(*t, 2, 1, false, 1, 5, 9));
  EXPECT_TRUE(ChangeLineRelation(*t, 3, 2, true, 2, 7, 1));
  EXPECT_EQ(t.net->line(c).nnum, 7);
  // The first call changed the relation from 2 to 7, so no edge of relation 2 is left to find.
  EXPECT_FALSE(ChangeLineRelation(*t, 3, 2, true, 2, 7, 1));
}

TEST(LineLists, VertexLabels) {
  Net t(3);
  t.net->vd[2]->id = "ab";
  t.net->vd[3]->id = "ab";
  // Two vertices have this label and the smaller number wins; VertexLabelIndex has to give the
  // same answer. Case matters, and a missing label gives 0, except in VertexOfLabelOrLast, which
  // falls back to the last vertex.
  EXPECT_EQ(FindVertexByLabel(*t, "ab"), 2);
  EXPECT_EQ(FindVertexByLabel(*t, "AB"), 0);
  EXPECT_EQ(VertexOfLabelOrLast(*t, "v1"), 1);
  EXPECT_EQ(VertexOfLabelOrLast(*t, "zz"), 3);
  VertexLabelIndex index(*t);
  EXPECT_EQ(index.Find("ab"), 2);
  EXPECT_EQ(index.Find("zz"), 0);
}

TEST(LineLists, CheckUndirectedOrDirected) {
  struct Case {
    std::vector<std::pair<int, int>> arcs, edges;
    int result;
    const char* warning;
  };
  // The result is 1 for edges only, 2 for arcs only and 0 when neither holds. Loops are reported
  // before mixing: the arc 2 to 2 with the edge 1, 3 is both, and gets only the message about
  // loops. A network without lines gives 0 with no message, so callers cannot take 0 to mean that
  // the user was told.
  const Case cases[] = {
      {{}, {{1, 2}, {2, 3}}, 1, nullptr},
      {{{1, 2}, {3, 2}}, {}, 2, nullptr},
      {{{1, 2}}, {{2, 3}}, 0, "Network must be undirected or directed, not mixed."},
      {{}, {{1, 2}, {3, 3}}, 0, "There are loops in the network. Remove them first."},
      {{{2, 2}}, {{1, 3}}, 0, "There are loops in the network. Remove them first."},
      {{}, {}, 0, nullptr},
  };
  for (const Case& c : cases) {
    testing::TestRun run;
    NewCurrentNetwork(run.p.nets, 3, 0);
    for (auto [a, b] : c.arcs) AddLine(*run.p.nets.CurrentNetwork, a, b, 1, 1, 1, false);
    for (auto [a, b] : c.edges) AddLine(*run.p.nets.CurrentNetwork, a, b, 1, 1, 1, true);
    EXPECT_EQ(CheckUndirectedOrDirected(run.p), c.result);
    if (c.warning) {
      ASSERT_EQ(run.dialogs.shown.size(), 1u);
      EXPECT_EQ(run.dialogs.shown[0].kind, "Warning");
      EXPECT_EQ(run.dialogs.shown[0].text, c.warning);
    } else {
      EXPECT_TRUE(run.dialogs.shown.empty());
    }
  }
  testing::TestRun none;
  EXPECT_EQ(CheckUndirectedOrDirected(none.p), 0);
}

TEST(LineLists, CollectLinesByValue) {
  Net t(4);
  LineRef a = t.Arc(1, 2, 3), b = t.Arc(2, 3, 1), c = t.Arc(3, 4, 7), d = t.Edge(4, 1, 2);
  int count = -1;
  std::vector<LineRef> arr;
  CollectLinesByValue(*t, 0, count, arr);
  EXPECT_EQ(count, 4);
  // The array counts from 1 with NoLine in front, so it is one longer than the count. Order 0
  // keeps the list order, 1 sorts by rising value and 2 by falling value.
  EXPECT_EQ(arr, (std::vector<LineRef>{NoLine, a, b, c, d}));
  CollectLinesByValue(*t, 1, count, arr);
  EXPECT_EQ(arr, (std::vector<LineRef>{NoLine, b, d, a, c}));
  CollectLinesByValue(*t, 2, count, arr);
  EXPECT_EQ(arr, (std::vector<LineRef>{NoLine, c, a, d, b}));
  Net empty(2);
  CollectLinesByValue(*empty, 1, count, arr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(arr.size(), 1u);
}

TEST(LineLists, SortVertexLinesByValueAgreesWithSortedInsertion) {
  for (int order : {1, 2}) {
    testing::TestRun run;
    NewCurrentNetwork(run.p.nets, 6, 0);
    Network& net = *run.p.nets.CurrentNetwork;
    std::mt19937 rng(order);
    for (int k = 0; k < 200; ++k)
      AddLine(net, int(rng() % 6) + 1, int(rng() % 6) + 1, 1, 1, double(rng() % 4), rng() % 2 == 0);
    // The comparisons are strict, so a line is not moved past one of equal value, and with only
    // four different values ties are common. The unary plus turns each lambda into a plain
    // function pointer; without it the two branches would have different types and the conditional
    // would not compile.
    auto passes = order == 1 ? +[](const Network& n, int, LineRef e, LineRef x) { return n.line(x).val < n.line(e).val; }
                             : +[](const Network& n, int, LineRef e, LineRef x) { return n.line(x).val > n.line(e).val; };
    auto expected = InsertionSorted(net, passes);
    std::vector<LineRef> allBefore = AllLines(net);
    SortVertexLinesByValue(run.p, int(net.LineCount()), order);
    for (int v = 1; v <= 6; ++v) {
      EXPECT_EQ(WalkInOrder(net, v), expected[size_t(v)]) << "vertex " << v;
      if (!expected[size_t(v)].empty()) {
        EXPECT_EQ(net.vl[size_t(v)], expected[size_t(v)].back());
      }
    }
    // Only the vertex lists are relinked; the list of all lines must come out untouched.
    EXPECT_EQ(AllLines(net), allBefore);
    ExpectSound(net);
  }
}

TEST(LineLists, SortVertexLinesByValueHandExample) {
  testing::TestRun run;
  NewCurrentNetwork(run.p.nets, 5, 0);
  Network& net = *run.p.nets.CurrentNetwork;
  LineRef a = AddLine(net, 1, 2, 1, 1, 3, false), b = AddLine(net, 3, 1, 1, 1, 1, false),
          c = AddLine(net, 1, 4, 1, 1, 3, true), d = AddLine(net, 5, 1, 1, 1, 2, false);
  SortVertexLinesByValue(run.p, 4, 1);
  // The values are a 3, b 1, c 3, d 2. The result is that of inserting the lines one by one from
  // the newest on, d, a, b, c, each before its equals: c arrives after a and so lands in front of
  // it. The second sort starts from this new order, with a as the last line, and inserts a, b, d,
  // c, so c is again in front of a.
  EXPECT_EQ(WalkInOrder(net, 1), (std::vector<LineRef>{b, d, c, a}));
  SortVertexLinesByValue(run.p, 4, 2);
  EXPECT_EQ(WalkInOrder(net, 1), (std::vector<LineRef>{c, a, d, b}));
  EXPECT_TRUE(run.p.Form4->Memo1.Lines().empty());  // fewer than 30000 lines: no progress line
}

TEST(LineLists, SortVertexLinesByValueReportsEvery30000Lines) {
  testing::TestRun run;
  NewCurrentNetwork(run.p.nets, 3, 0);
  Network& net = *run.p.nets.CurrentNetwork;
  for (int k = 0; k < 60001; ++k) AddLine(net, 1 + k % 3, 1 + (k + 1) % 3, 1, 1, k % 5, false);
  // The total for the percentages is the number passed in, not the 60001 lines present: 30000 of
  // 120000 gives 25.00 and 60000 gives 50.00. The one line left over brings no report.
  SortVertexLinesByValue(run.p, 120000, 1);
  const auto& lines = run.p.Form4->Memo1.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], " 25.00% lines sorted. Time spent: 0:00:00");
  EXPECT_EQ(lines[1], " 50.00% lines sorted. Time spent: 0:00:00");
}

TEST(LineLists, CountParallelLines) {
  Net t(3);
  LineRef a1 = t.Arc(1, 2), a2 = t.Arc(1, 2), a3 = t.Arc(1, 2);
  // The walk from the tail meets a3, a1, a2.
  struct Case {
    LineRef line;
    int position;
  };
  for (Case c : {Case{a3, 1}, Case{a1, -1}, Case{a2, -2}}) {
    int pos = 99;
    EXPECT_EQ(CountParallelLines(*t, 1, 2, c.line, pos), 3);
    EXPECT_EQ(pos, c.position);
  }
  int pos = 99;
  EXPECT_EQ(CountParallelLines(*t, 1, 3, a1, pos), 0);
  // When no line joins the two vertices the position is left as it was, so a caller must not read
  // it after a count of 0.
  EXPECT_EQ(pos, 99);
  EXPECT_EQ(CountParallelLines(*t, 3, 1, a1, pos), 0);
  // Lines the other way: no turning of the position, and the count counts them all.
  LineRef back = t.Arc(2, 1);
  // The new arc is now the newest, so the walk meets back, a1, a2, a3. Positions count from 0
  // here, which gives 2 for a2 and 0 for back.
  EXPECT_EQ(CountParallelLines(*t, 1, 2, a2, pos), 4);
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(CountParallelLines(*t, 1, 2, back, pos), 4);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(CountArcsFromTo(*t, 1, 2), 3);
  EXPECT_EQ(CountArcsFromTo(*t, 2, 1), 1);
  LineRef edge = t.Edge(2, 1);
  EXPECT_EQ(CountArcsFromTo(*t, 1, 2), 4);  // an edge counts from its smaller end only
  EXPECT_EQ(CountArcsFromTo(*t, 2, 1), 1);
  (void)edge;
}

TEST(LineLists, ActiveLines) {
  Net t(3);
  LineRef a = t.Arc(1, 2), b = t.Arc(3, 1), c = t.Edge(1, 3);
  t.net->line(c).k = 0;
  // A line with mark 0 is not active: of the three lines at 1 the edge c drops out, and a and b
  // remain, of which only b comes in.
  EXPECT_EQ(CountActiveLinesAt(*t, 1, DirAll), 2);
  EXPECT_EQ(CountActiveLinesAt(*t, 1, DirIn), 1);
  EXPECT_EQ(CountActiveLinesAt(*t, 2, DirOut), 0);
  EXPECT_EQ(FirstActiveLineAt(*t, 1, DirAll), a);  // c, the newest, is not active
  EXPECT_EQ(NextActiveLineAt(*t, t.net->vl[1], a, 1, DirAll), b);
  // The start stays the newest line of the ring even though that line is inactive and was never
  // returned. It only marks where the round ends, so after b the walk reaches c and stops.
  EXPECT_EQ(NextActiveLineAt(*t, t.net->vl[1], b, 1, DirAll), NoLine);
}

}  // namespace
}  // namespace tulvo
