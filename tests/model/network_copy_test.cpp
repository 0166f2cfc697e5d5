/*
 * Exercises copying, extracting, purging and sorting of whole networks that are built line by line
 * with AddLine. A test runs an operation and reads the result back through DataOf, AllData and
 * DataAt as plain tuples, so two networks can be compared even where their line references differ.
 * Several operations take the network pointer by reference and leave the new network in it, so the
 * source is kept in a variable of its own before the call. The purge is also checked on random
 * networks against LiteralPurge, which looks at the lines pair by pair.
 */
#include <gtest/gtest.h>

#include <random>
#include <tuple>

#include "fixture.h"
#include "model/netcopy.h"
#include "model/network.h"
#include "model/reportwindow.h"
#include "network_testing.h"

namespace tulvo {
namespace {

using testing::AllLines;
using testing::ExpectSound;
using testing::NeighboursInOrder;
using testing::TestRun;
using testing::WalkInOrder;

// What a line is, apart from where it lives: (tail, head, edge, mark, relation, value, label node).
using LineData = std::tuple<int, int, bool, int, int, double, uint32_t>;
// An arc is stored with its smaller end first, so GetArcEnds is needed to get the direction back:
// an arc added as 2 to 1 gives tail 2 and head 1. The last item is the number of the label node,
// not its text, so equal tuples mean that the node itself is shared.
LineData DataOf(const Network& net, LineRef e) {
  const Line& L = net.line(e);
  int t, h;
  GetArcEnds(L, t, h);
  return {t, h, L.edge, L.k, L.nnum, L.val, L.opis};
}
std::vector<LineData> AllData(const Network& net) {
  std::vector<LineData> out;
  for (LineRef e : AllLines(net)) out.push_back(DataOf(net, e));
  return out;
}
// Reads the list of one vertex, which after a sort can be in another order than the list of all
// lines; equal results of AllData say nothing about it.
std::vector<LineData> DataAt(const Network& net, int v) {
  std::vector<LineData> out;
  for (LineRef e : WalkInOrder(net, v)) out.push_back(DataOf(net, e));
  return out;
}

TEST(NetworkCopy, CopyNetworkSharesRecordsAndAddsDefaultVertices) {
  Networks nets;
  NewCurrentNetwork(nets, 3, 0);
  // CopyNetwork puts the copy into the pointer it is given, here CurrentNetwork itself, so the
  // source must be remembered first.
  Network* source = nets.CurrentNetwork;
  for (int v = 1; v <= 3; ++v) source->vd[size_t(v)]->koord = std::make_unique<std::vector<double>>(2, 0.25 * v);
  source->mulnet = "*1* Son";
  AddLine(*source, 3, 1, 2, 4, 1.5, false, " lab");
  AddLine(*source, 2, 3, 1, 1, 1, true);
  CopyNetwork(nets, nets.CurrentNetwork, 2, true);
  Network* copy = nets.CurrentNetwork;
  ASSERT_NE(copy, source);
  EXPECT_EQ(source->nasl, copy);
  EXPECT_EQ(copy->oznaka_tabele, 2);
  EXPECT_EQ(copy->vsebina, std::string(12, ' '));
  EXPECT_EQ(copy->dimen, 5);
  EXPECT_EQ(copy->mulnet, "*1* Son");
  // One record serves both networks, so a change to a vertex through either of them shows in the
  // other.
  for (int v = 1; v <= 3; ++v) EXPECT_EQ(copy->vd[size_t(v)].get(), source->vd[size_t(v)].get());
  for (int v = 4; v <= 5; ++v) {
    const Vertex& x = *copy->vd[size_t(v)];
    EXPECT_EQ(x.id, "v" + std::to_string(v));
    EXPECT_EQ(std::make_tuple(x.x, x.y, x.z), std::make_tuple(0.0, 0.0, 0.5));
    ASSERT_NE(x.koord, nullptr);
    EXPECT_EQ(*x.koord, (std::vector<double>{0, 0}));
    EXPECT_EQ(x.opis->text, " ");
  }
  EXPECT_NE(copy->vd[4]->opis, copy->vd[5]->opis);  // a cell of its own each
  EXPECT_EQ(AllData(*copy), AllData(*source));
  ExpectSound(*copy);
  // Without lines the records are still shared.
  Network* bare = source;
  CopyNetwork(nets, bare, 0, false);
  EXPECT_EQ(bare->LineCount(), 0u);
  EXPECT_EQ(bare->vd[2].get(), source->vd[2].get());
}

TEST(NetworkCopy, CopyOfASortedNetworkHasTheOrderOfTheListOfAllLinesAgain) {
  TestRun t;
  NewCurrentNetwork(t.p.nets, 9, 0);
  Network* source = t.p.nets.CurrentNetwork;
  AddLine(*source, 1, 9, 1, 1, 1, false);
  AddLine(*source, 3, 1, 1, 1, 1, false);
  AddLine(*source, 1, 5, 1, 1, 1, true);
  SortLinesAroundVertices(t.p, false, false, false);
  EXPECT_EQ(NeighboursInOrder(*source, 1), (std::vector<int>{3, 5, 9}));
  Network* copy = source;
  CopyNetwork(t.p.nets, copy, 0, true);
  // Sorting leaves the list of all lines in the order of addition, and the copy gets its vertex
  // lists from that one: 9, 3, 5 at vertex 1 instead of 3, 5, 9. Whoever needs the sorted order
  // must sort the copy again.
  EXPECT_EQ(NeighboursInOrder(*copy, 1), (std::vector<int>{9, 3, 5}));
}

TEST(NetworkCopy, CopyWithVertexDataOwnsItsRecords) {
  Networks nets;
  NewCurrentNetwork(nets, 2, 0);
  Network* source = nets.CurrentNetwork;
  source->vd[1]->id = "a";
  source->vd[1]->x = 0.3;
  source->vd[1]->koord = std::make_unique<std::vector<double>>(std::vector<double>{1, 2, 3});
  AddLine(*source, 1, 2, 1, 1, 1, false);
  Network* copy = source;
  CopyNetworkWithVertexData(nets, copy, 1);
  ASSERT_EQ(copy->dimen, 3);
  EXPECT_NE(copy->vd[1].get(), source->vd[1].get());
  EXPECT_EQ(copy->vd[1]->id, "a");
  EXPECT_EQ(copy->vd[1]->x, 0.3);
  EXPECT_EQ(copy->vd[1]->opis, source->vd[1]->opis);  // the description cell is still shared
  ASSERT_NE(copy->vd[1]->koord, nullptr);
  EXPECT_EQ(*copy->vd[1]->koord, (std::vector<double>{1, 2, 3}));
  (*copy->vd[1]->koord)[0] = 9;
  copy->vd[1]->id = "changed";
  EXPECT_EQ((*source->vd[1]->koord)[0], 1);
  EXPECT_EQ(source->vd[1]->id, "a");
  EXPECT_EQ(copy->vd[3]->id, "v3");
  EXPECT_EQ(copy->vd[3]->koord->size(), 3u);
  EXPECT_EQ(copy->LineCount(), 1u);
  // One handle is left on the source's record, the source's own, so the copy holds none.
  EXPECT_EQ(source->vd[1].use_count(), 1u);
}

TEST(NetworkCopy, CopyLinesShiftedRaisesBothEnds) {
  Networks nets;
  NewCurrentNetwork(nets, 2, 0);
  Network* source = nets.CurrentNetwork;
  LineRef first = AddLine(*source, 2, 1, 3, 2, 4.5, false, " x");
  AddLine(*source, 1, 1, 1, 1, 1, true);
  Network* target = nullptr;
  NewNetwork(nets, target, 5, 0);
  // Each end is raised by 3: the arc 2 to 1 becomes 5 to 4 and the loop at 1 a loop at 4. The
  // target was therefore made with 2 + 3 vertices.
  CopyLinesShifted(nets, *source, *target, 3, true);
  EXPECT_EQ(AllData(*target), (std::vector<LineData>{{5, 4, false, 3, 2, 4.5, source->line(first).opis},
                                                      {4, 4, true, 1, 1, 1, 0}}));
  EXPECT_EQ(target->vd[5].get(), source->vd[2].get());
  // Vertex 1 lies below the shifted range, and neither NewNetwork nor the copy fills its record.
  EXPECT_FALSE(target->vd[1]);
  ExpectSound(*target);
}

TEST(NetworkCopy, InducedSubnetworkWithOwnRecords) {
  Networks nets;
  NewCurrentNetwork(nets, 8, 0);
  Network* source = nets.CurrentNetwork;
  source->vd[7]->koord = std::make_unique<std::vector<double>>(std::vector<double>{0.5, 0.7});
  source->vd[7]->y = 0.9;
  source->vd[7]->id = "seven";
  AddLine(*source, 7, 3, 2, 1, 5, false, " l");
  AddLine(*source, 3, 5, 1, 1, 1, false);  // 5 is dropped
  AddLine(*source, 3, 7, 1, 2, 6, true);
  // Indexed by the source's vertex, with entry 0 unused: 3 becomes 1, 7 becomes 2, and the value 0
  // drops a vertex. A line survives only if both its ends have a new number, so the arc 7 to 3
  // becomes 2 to 1.
  std::vector<int> map{0, 0, 0, 1, 0, 0, 0, 2, 0};
  Network* target = nullptr;
  CopyInducedSubnetwork(nets, *source, target, 2, 0, map, false);
  ASSERT_EQ(target->dimen, 2);
  const Vertex& x = *target->vd[2];
  EXPECT_EQ(x.id, "seven");
  EXPECT_EQ(x.y, 0.9);
  EXPECT_EQ(x.opis->text, "  7");
  EXPECT_EQ(target->vd[1]->opis->text, "  3");
  ASSERT_NE(x.koord, nullptr);
  EXPECT_EQ(*x.koord, (std::vector<double>{0.5, 0.7}));
  EXPECT_NE(x.koord.get(), source->vd[7]->koord.get());
  EXPECT_NE(target->vd[2].get(), source->vd[7].get());
  // The list of all lines is a ring entered at its newest line, so one step on from there is the
  // first line added, the arc with the label.
  uint32_t lab = source->line(source->line(source->l).nextl).opis;
  EXPECT_EQ(AllData(*target), (std::vector<LineData>{{2, 1, false, 2, 1, 5, lab}, {1, 2, true, 1, 2, 6, 0}}));
  ExpectSound(*target);
  Network* shared = nullptr;
  CopyInducedSubnetwork(nets, *source, shared, 2, 0, map, true);
  EXPECT_EQ(shared->vd[2].get(), source->vd[7].get());
  EXPECT_EQ(shared->vd[1].get(), source->vd[3].get());
}

TEST(NetworkCopy, ExtractClustersAppliesTheRowRule) {
  // A 2-mode network: rows 1..3, columns 4..6; classes 1 for rows 1, 2, class 2 for row 3 and column 4,
  // class 3 for columns 5, 6.
  const std::vector<int> classes{0, 1, 1, 2, 2, 3, 3};
  struct Case {
    const char* ranges;
    int m, rows;
  };
  // The row count is the number of kept rows, but 0 if the kept vertices are all of one mode.
  // [1-2] keeps 1 to 4, three of them rows; [2] keeps 3 and 4, one of them a row; [1] keeps just
  // the rows 1 and 2 and [3] just the columns 5 and 6, so both give 0. The brackets are part of
  // the syntax: 1-3 without them selects no vertex, and the result is a network of dimension 0,
  // not a null pointer.
  for (Case c : {Case{"[1]", 2, 0}, Case{"[1-2]", 4, 3}, Case{"[2]", 2, 1}, Case{"[3]", 2, 0}, Case{"[9]", 0, 0},
                 Case{"1-3", 0, 0}}) {
    Networks nets;
    NewCurrentNetwork(nets, 6, 3);
    Network* source = nets.CurrentNetwork;
    AddLine(*source, 1, 4, 1, 1, 1, true);
    AddLine(*source, 3, 5, 1, 1, 1, true);
    AddLine(*source, 2, 4, 1, 1, 1, true);
    Network* target = nullptr;
    ExtractClustersToNetwork(nets, *source, target, classes, c.ranges, true);
    EXPECT_EQ(target->dimen, c.m) << c.ranges;
    EXPECT_EQ(target->dimen2, c.rows) << c.ranges;
    ExpectSound(*target);
  }
  Networks nets;
  NewCurrentNetwork(nets, 6, 3);
  Network* source = nets.CurrentNetwork;
  AddLine(*source, 1, 4, 1, 1, 1, true);
  AddLine(*source, 3, 5, 1, 1, 1, true);
  AddLine(*source, 2, 4, 1, 1, 1, true);
  Network* target = nullptr;
  ExtractClustersToNetwork(nets, *source, target, classes, "[1-2]", true);
  // Kept: 1, 2, 3 (rows), 4 as vertex 4; lines 1-4 and 2-4.
  EXPECT_EQ(AllData(*target), (std::vector<LineData>{{1, 4, true, 1, 1, 1, 0}, {2, 4, true, 1, 1, 1, 0}}));
  EXPECT_EQ(target->vd[4].get(), source->vd[4].get());
}

TEST(NetworkCopy, ExtractClustersInPlaceDropsVerticesAndTheirLines) {
  Networks nets;
  NewCurrentNetwork(nets, 5, 0);
  Network* net = nets.CurrentNetwork;
  for (int v = 1; v <= 5; ++v) net->vd[size_t(v)]->id = std::string(1, char('a' + v - 1));
  LineRef a = AddLine(*net, 5, 1, 1, 1, 1, false);
  AddLine(*net, 2, 3, 1, 1, 2, false);
  LineRef c = AddLine(*net, 1, 4, 1, 1, 3, true);
  AddLine(*net, 4, 4, 1, 1, 4, false);
  LineRef e = AddLine(*net, 1, 5, 0, 1, 5, false);  // marked 0 before: deleted too
  // A mark set beforehand does not outlast the call: the line is kept and comes out with mark 1.
  net->line(c).k = 3;
  // This second handle keeps the record alive after its vertex is dropped, so the count can show
  // that the network let go of its own: 2 before, 1 after.
  VertexRef dropped = net->vd[3];
  EXPECT_EQ(dropped.use_count(), 2u);
  const std::vector<int> classes{0, 1, 0, 0, 1, 1};
  ExtractClustersInPlace(nets, classes, "[1]");
  ASSERT_EQ(net->dimen, 3);  // 1, 4, 5 become 1, 2, 3
  EXPECT_EQ(dropped.use_count(), 1u);
  EXPECT_EQ(net->vd[1]->id, "a");
  EXPECT_EQ(net->vd[2]->id, "d");
  EXPECT_EQ(net->vd[3]->id, "e");
  EXPECT_EQ(net->vd.size(), 4u);
  EXPECT_EQ(AllData(*net),
            (std::vector<LineData>{{3, 1, false, 1, 1, 1, 0}, {1, 2, true, 1, 1, 3, 0}, {2, 2, false, 1, 1, 4, 0}}));
  // Kept lines get new end numbers but stay under their old references, so those taken before the
  // call still name them.
  EXPECT_EQ(WalkInOrder(*net, 1), (std::vector<LineRef>{a, c}));
  (void)e;
  ExpectSound(*net);
}

TEST(NetworkCopy, BuildClusterSubnetwork) {
  struct Case {
    std::vector<int> members;
    bool ok;
    int m;
  };
  // There are four vertices, so 0 and 5 are out of range, and one such member refuses the whole
  // list. An empty list is accepted and gives an empty network. Repeats count once and the new
  // numbers follow the old ones, not the list: from 4, 2, 4 vertex 2 becomes 1 and vertex 4
  // becomes 2, which turns the arc 4 to 2 into 2 to 1.
  for (const Case& c : {Case{{}, true, 0}, Case{{4, 2, 4}, true, 2}, Case{{2, 0}, false, 0}, Case{{5, 1}, false, 0}}) {
    Networks nets;
    NewCurrentNetwork(nets, 4, 0);
    Network* source = nets.CurrentNetwork;
    AddLine(*source, 4, 2, 1, 1, 7, false);
    AddLine(*source, 1, 2, 1, 1, 1, false);
    for (bool lines : {true, false}) {
      Network* target = nullptr;
      EXPECT_EQ(BuildClusterSubnetwork(nets, target, c.members, lines), c.ok);
      if (!c.ok) {
        EXPECT_EQ(target, nullptr);
        EXPECT_EQ(source->nasl, nullptr);
        continue;
      }
      ASSERT_NE(target, nullptr);
      EXPECT_EQ(target->dimen, c.m);
      if (c.m == 2) {
        EXPECT_EQ(target->vd[1].get(), source->vd[2].get());
        EXPECT_EQ(target->vd[2].get(), source->vd[4].get());
        std::vector<LineData> expected;
        if (lines) expected.push_back({2, 1, false, 1, 1, 7, 0});
        EXPECT_EQ(AllData(*target), expected);
      }
    }
  }
}

// The removal of multiple lines done literally: every line p of v's list whose smaller end is v is
// compared with every later line of the list.
bool LiteralPurge(Network& net, int mode) {
  bool marked = false;
  // With all values set to 1 first, mode 2 counts lines by adding them up, and mode 5 ends with 1.
  // This also reaches lines that have no parallel.
  if (mode == 2 || mode == 5)
    for (LineRef e : AllLines(net)) net.line(e).val = 1;
  for (int v = 1; v <= net.dimen; ++v) {
    std::vector<LineRef> list = WalkInOrder(net, v);
    for (size_t a = 0; a < list.size(); ++a) {
      Line& P = net.line(list[a]);
      // Parallel lines stand in the lists of both their ends; handling them at the smaller end
      // only keeps a value from being added twice. A line already marked is as good as deleted and
      // must not absorb others.
      if (P.i != v || P.k == 0) continue;
      for (size_t b = a + 1; b < list.size() && P.k > 0; ++b) {
        Line& Q = net.line(list[b]);
        if (Q.i != P.i || Q.j != P.j || Q.nnum != P.nnum) continue;
        // With the same direction and kind, the line met first absorbs the later one. Two opposite
        // arcs differ in smer alone and fit neither branch, so both stay. Of an edge and an arc
        // the edge stays, whichever comes first, and the arc's value is dropped, not merged.
        if (Q.smer == P.smer && Q.edge == P.edge) {
          Q.k = 0;
          marked = true;
          if (mode == 1 || mode == 2) P.val += Q.val;
          if (mode == 3) P.val = std::min(P.val, Q.val);
          if (mode == 4) P.val = std::max(P.val, Q.val);
        } else if (Q.edge != P.edge) {
          (Q.edge ? P : Q).k = 0;
          marked = true;
        }
      }
    }
  }
  // Deleting waits until all vertices are done, because the loops above still use references to
  // marked lines.
  if (marked) DeleteMarkedLines(net, 1);
  return marked;
}

TEST(NetworkCopy, PurgeMultipleLinesModes) {
  struct Case {
    int mode;
    double value;
  };
  for (Case c : {Case{SumValues, 21}, Case{NumberOfLines, 3}, Case{MinValue, 5}, Case{MaxValue, 9},
                 Case{SingleLine, 1}}) {
    TestRun t;
    NewCurrentNetwork(t.p.nets, 3, 0);
    Network* net = t.p.nets.CurrentNetwork;
    LineRef first = AddLine(*net, 1, 2, 1, 1, 5, false);
    AddLine(*net, 1, 2, 1, 1, 7, false);
    AddLine(*net, 1, 2, 1, 1, 9, false);
    LineRef other = AddLine(*net, 2, 3, 1, 1, 4, false);
    EXPECT_TRUE(PurgeLoopsOrMultipleLines(t.p, net, false, c.mode));
    EXPECT_EQ(AllLines(*net), (std::vector<LineRef>{first, other}));
    EXPECT_EQ(net->line(first).val, c.value);
    // These two modes set every value to 1, so even a line without a parallel changes, here from 4
    // to 1.
    EXPECT_EQ(net->line(other).val, c.mode == NumberOfLines || c.mode == SingleLine ? 1 : 4);
    ExpectSound(*net);
  }
}

TEST(NetworkCopy, PurgeKeepsTheEdgeAndBothOppositeArcs) {
  // The edge has to win from either place in the list and keep its value 3, not 11, the sum with
  // the arc.
  for (bool edgeFirst : {true, false}) {
    TestRun t;
    NewCurrentNetwork(t.p.nets, 2, 0);
    Network* net = t.p.nets.CurrentNetwork;
    LineRef edge = NoLine;
    if (edgeFirst) edge = AddLine(*net, 2, 1, 1, 1, 3, true);
    AddLine(*net, 1, 2, 1, 1, 8, false);
    if (!edgeFirst) edge = AddLine(*net, 2, 1, 1, 1, 3, true);
    EXPECT_TRUE(PurgeLoopsOrMultipleLines(t.p, net, false, SumValues));
    EXPECT_EQ(AllLines(*net), std::vector<LineRef>{edge});
    EXPECT_EQ(net->line(edge).val, 3);
  }
  TestRun t;
  NewCurrentNetwork(t.p.nets, 2, 0);
  Network* net = t.p.nets.CurrentNetwork;
  AddLine(*net, 1, 2, 1, 1, 1, false);
  AddLine(*net, 2, 1, 1, 1, 1, false);
  AddLine(*net, 1, 2, 1, 2, 1, false);  // another relation
  EXPECT_FALSE(PurgeLoopsOrMultipleLines(t.p, net, false, SumValues));
  EXPECT_EQ(net->LineCount(), 3u);
  const auto& lines = t.p.Form4->Memo1.Lines();
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[2], "Removing multiple lines");
  EXPECT_EQ(lines[lines.size() - 2], " 100.00% finished.");
  EXPECT_EQ(lines.back(), " Time spent:  0:00:00");
}

TEST(NetworkCopy, PurgeLoops) {
  TestRun t;
  NewCurrentNetwork(t.p.nets, 3, 0);
  Network* net = t.p.nets.CurrentNetwork;
  AddLine(*net, 1, 1, 1, 1, 1, false);
  LineRef keep = AddLine(*net, 1, 2, 1, 1, 1, false);
  LineRef keep2 = AddLine(*net, 1, 2, 1, 1, 1, false);
  AddLine(*net, 3, 3, 1, 1, 1, true);
  // With the flag true only loops go, whether arc or edge; the parallel arcs 1 to 2 stay although
  // a merging mode is passed.
  EXPECT_TRUE(PurgeLoopsOrMultipleLines(t.p, net, true, SumValues));
  EXPECT_EQ(AllLines(*net), (std::vector<LineRef>{keep, keep2}));
  EXPECT_EQ(t.p.Form4->Memo1.Lines()[2], "Removing loops");
  EXPECT_FALSE(PurgeLoopsOrMultipleLines(t.p, net, true, SumValues));
  ExpectSound(*net);
}

TEST(NetworkCopy, PurgeAgreesWithComparingEveryPair) {
  for (int mode = 1; mode <= 5; ++mode) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
      TestRun t;
      Networks& nets = t.p.nets;
      Network *a = nullptr, *b = nullptr;
      NewNetwork(nets, a, 5, 0);
      NewNetwork(nets, b, 5, 0);
      std::mt19937 rng(seed);
      for (int k = 0; k < 60; ++k) {
        // The draws are stored first so that both networks get the same line. Few possible ends
        // and only two relations make many of the 60 lines parallel.
        int x = int(rng() % 5) + 1, y = int(rng() % 3) + 1, rel = int(rng() % 2) + 1;
        bool edge = rng() % 3 == 0;
        double v = double(rng() % 9 + 1);
        AddLine(*a, x, y, 1, rel, v, edge);
        AddLine(*b, x, y, 1, rel, v, edge);
      }
      if (seed % 2 == 0) {  // also on lists that are not in the order of addition
        // The sort works on the current network, so each of the two is made current in turn. Its
        // order decides which of several parallel lines comes first and so which one survives.
        for (Network* x : {a, b}) {
          nets.CurrentNetwork = x;
          SortLinesAroundVertices(t.p, false, false, false);
        }
      }
      bool expected = LiteralPurge(*b, mode);
      EXPECT_EQ(PurgeLoopsOrMultipleLines(t.p, a, false, mode), expected) << mode << " " << seed;
      ASSERT_EQ(AllData(*a), AllData(*b)) << mode << " " << seed;
      for (int v = 1; v <= 5; ++v) ASSERT_EQ(DataAt(*a, v), DataAt(*b, v)) << mode << " " << seed << " " << v;
    }
  }
}

TEST(NetworkCopy, SortLinesAroundVertices) {
  TestRun t;
  Networks& nets = t.p.nets;
  NewCurrentNetwork(nets, 9, 0);
  Network* source = nets.CurrentNetwork;
  AddLine(*source, 1, 9, 1, 1, 1, false);
  AddLine(*source, 3, 1, 1, 1, 1, true);
  AddLine(*source, 1, 5, 1, 1, 1, false);
  SortLinesAroundVertices(t.p, true, true, true);
  Network* sorted = nets.CurrentNetwork;
  ASSERT_NE(sorted, source);
  EXPECT_EQ(NeighboursInOrder(*sorted, 1), (std::vector<int>{3, 5, 9}));
  // A list is entered at its last line, after sorting the one with the largest neighbour, so a
  // walk from there meets 9 first and then 3 and 5.
  EXPECT_EQ(OtherLineEnd(sorted->line(FirstLineAt(*sorted, sorted->vl[1], 1, DirAll)), 1), 9);
  std::vector<int> atWalk;
  for (LineRef e : testing::WalkAt(*sorted, 1)) atWalk.push_back(OtherLineEnd(sorted->line(e), 1));
  EXPECT_EQ(atWalk, (std::vector<int>{9, 3, 5}));
  EXPECT_EQ(NeighboursInOrder(*source, 1), (std::vector<int>{9, 3, 5}));  // the source is unchanged
  EXPECT_EQ(sorted->vsebina, "2. Sorted lines in N1 (9)");
  EXPECT_EQ(t.Log(), "N 2 SORTLINE 1 (9)\r\n");
  const auto& lines = t.p.Form4->Memo1.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], " Sorting lines........ 100.00% finished. Time spent: 0:00:00");
  ExpectSound(*sorted);
}

TEST(NetworkCopy, SortLinesAroundVerticesAgreesWithSortedInsertion) {
  TestRun t;
  NewCurrentNetwork(t.p.nets, 6, 0);
  Network& net = *t.p.nets.CurrentNetwork;
  std::mt19937 rng(3);
  for (int k = 0; k < 300; ++k)
    AddLine(net, int(rng() % 6) + 1, int(rng() % 6) + 1, 1, int(rng() % 3) + 1, 1, rng() % 2 == 0);
  // Tells whether e, being inserted, goes past x: it does while x has a smaller other end, or the
  // same end and a smaller relation. An equal pair stops it, so e lands before a line it ties
  // with, and the order of ties is checked as well.
  auto expected = testing::InsertionSorted(net, [](const Network& n, int v, LineRef e, LineRef x) {
    int oe = OtherLineEnd(n.line(e), v), ox = OtherLineEnd(n.line(x), v);
    return !(ox > oe || (ox == oe && n.line(x).nnum >= n.line(e).nnum));
  });
  SortLinesAroundVertices(t.p, false, false, false);
  EXPECT_EQ(net.vsebina, std::string(12, ' '));
  EXPECT_EQ(t.Log(), "");
  for (int v = 1; v <= 6; ++v) {
    EXPECT_EQ(WalkInOrder(net, v), expected[size_t(v)]) << v;
    if (!expected[size_t(v)].empty()) {
      EXPECT_EQ(net.vl[size_t(v)], expected[size_t(v)].back());
    }
  }
  ExpectSound(net);
}

}  // namespace
}  // namespace tulvo
