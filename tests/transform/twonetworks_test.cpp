// Operations on two networks: which lines match in intersections and differences, the value rules, the
// roles of the operands by size, unions of lines and of vertices, the extended network beside a shrunk
// network, coordinates spread back from a shrunk network, and their titles, macro lines and refusals.
#include <random>

#include "model/hierarchy.h"
#include "model/intlist.h"
#include "model/partition.h"
#include "model/state.h"
#include "transform/shrink.h"
#include "transform/twonetworks.h"
#include "transform_testing.h"

namespace tulvo {
namespace {

using namespace testing;

// Vertex v takes values[v - 1], since entry 0 of a partition is not a vertex. The new partition
// becomes the current one, which the shrinking and extending operations below read without being
// handed it.
kazclu TwoNetPartition(TestRun& t, const std::vector<int>& values) {
  PartitionLists& P = t.p.Partitions;
  kazclu c = NewPartition(t.p, P.PartitionList, P.CurrentPartition, int(values.size()), true);
  for (size_t v = 0; v < values.size(); ++v) c->p[v + 1] = values[v];
  return c;
}
std::vector<int> TwoNetEntries(const clu1& c) { return {c.p.begin() + 1, c.p.begin() + 1 + c.dimen}; }

// The lines sorted, so that a test does not depend on the order in which they were made.
S TwoNetSorted(const Network& net) {
  S s = Lines(net);
  std::sort(s.begin(), s.end());
  return s;
}

TEST(TwoNetworks, IntersectingANetworkWithItselfUnderAddDoublesEveryValue) {
  TestRun t;
  // The braces read: first end, second end, whether the line is an edge, value, relation. With the
  // last three left out, the line is an arc of value 1 in relation 1.
  Network& net = MakeNetwork(t, 4, {{1, 2, false, 1.5}, {3, 2, false, 2}, {2, 4, true, 3}, {4, 4, true, 0.5},
                                    {1, 3, false, 4, 2}});
  // Both operands are the same object, so sorting the lines of one also sorts the other. An edge
  // lies in the lists of both its ends but must come out once: 2-4 gives 3 + 3 = 6, and the loop
  // 4-4 gives 0.5 + 0.5 = 1.
  IntersectNetworks(t.p, net, net, true, 1);
  const Network& r = *t.p.nets.CurrentNetwork;
  ASSERT_NE(&r, &net);
  EXPECT_EQ(TwoNetSorted(r), (S{"1->2 3", "1->3 r2 8", "2-4 6", "3->2 4", "4-4 1"}));
  EXPECT_EQ(r.vsebina, "2. Intersection of N1 and N1 [Add] (4)");
  EXPECT_EQ(LogLines(t).back(), "N 2 INTERSECT 1 1 1 (4)");
  EXPECT_EQ(r.vd[1].get(), net.vd[1].get());  // vertex records shared
}

TEST(TwoNetworks, ParallelLinesOfTheFirstOperandEachMeetTheFirstMatchOfTheSecond) {
  TestRun t;
  Network& a = MakeNetwork(t, 3, {{1, 2, false, 1}, {1, 2, false, 5}, {2, 3, true, 7}});
  Network& b = MakeNetwork(t, 3, {{1, 2, false, 10}, {1, 2, false, 20}, {3, 2, true, 1}});
  // Both arcs of a find the same line of b, as a match does not use it up: 1 + 20 = 21 and 5 + 20
  // = 25, and the 10 plays no part. The edges 2-3 and 3-2 match in spite of their order, 7 + 1 =
  // 8.
  IntersectNetworks(t.p, a, b, true, 1);
  // After the sort, equal lines stand in reverse order of the list of all lines: 20 comes before 10.
  EXPECT_EQ(TwoNetSorted(*t.p.nets.CurrentNetwork), (S{"1->2 21", "1->2 25", "2-3 8"}));
  // The difference drops every parallel copy of a line that the second operand holds once.
  Network& c = MakeNetwork(t, 3, {{1, 2, false, 1}, {1, 2, false, 5}, {2, 1, false, 2}, {1, 3, false, 4}});
  Network& d = MakeNetwork(t, 3, {{1, 2, false, 9}});
  IntersectNetworks(t.p, c, d, false, 0);
  EXPECT_EQ(TwoNetSorted(*t.p.nets.CurrentNetwork), (S{"1->3 4", "2->1 2"}));
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "6. Difference of N4 and N5 (3)");
  EXPECT_EQ(LogLines(t).back(), "N 6 DIFFERENCE 4 5 (3)");
  // Two equal networks differ in nothing.
  IntersectNetworks(t.p, c, c, false, 0);
  EXPECT_EQ(t.p.nets.CurrentNetwork->LineCount(), 0u);
}

TEST(TwoNetworks, LinesMatchOnDirectionKindAndWithRelationsComparedOnTheRelationNumber) {
  // Each row: a line of the first network, one of the second, whether the intersection and the
  // cross-intersection keep it (with the first operand's relation number).
  const struct {
    L first, second;
    bool plain, cross;
  } rows[] = {
      {{3, 5}, {5, 3}, false, false},
      {{3, 5}, {3, 5, true}, false, false},
      {{3, 5, true}, {5, 3, true}, true, true},
      {{3, 5, false, 1, 1}, {3, 5, false, 1, 2}, false, true},
      {{3, 5, false, 1, 2}, {3, 5, false, 1, 2}, true, true},
      {{5, 5}, {5, 5}, true, true},
  };
  // The reversed arc and the arc against an edge match in neither operation. Different relation
  // numbers block the plain intersection alone.
  for (const auto& row : rows) {
    TestRun t;
    Network& a = MakeNetwork(t, 5, {row.first});
    Network& b = MakeNetwork(t, 5, {row.second});
    IntersectNetworks(t.p, a, b, true, 7);
    EXPECT_EQ(t.p.nets.CurrentNetwork->LineCount(), row.plain ? 1u : 0u) << row.first.a << " " << row.first.b;
    CrossIntersectNetworks(t.p, a, b, true, 7);
    const Network& r = *t.p.nets.CurrentNetwork;
    ASSERT_EQ(r.LineCount(), row.cross ? 1u : 0u) << row.first.a << " " << row.first.b;
    if (row.cross) EXPECT_EQ(r.line(r.l).nnum, row.first.relation);
    // The differences keep exactly what the intersections drop.
    IntersectNetworks(t.p, a, b, false, 0);
    EXPECT_EQ(t.p.nets.CurrentNetwork->LineCount(), row.plain ? 0u : 1u);
    CrossIntersectNetworks(t.p, a, b, false, 0);
    EXPECT_EQ(t.p.nets.CurrentNetwork->LineCount(), row.cross ? 0u : 1u);
  }
}

// The merge as the sorted walks give it: at each vertex, its lines in list order (direction out), the
// arcs first, then the edges not taken at their other end; returns "v->c r value" or "v-c r value".
S TwoNetReferenceMerge(const Network& A, const Network& B, bool relations, bool intersect) {
  // The merge rests on both walks giving lines by rising other end and, with relations, by rising
  // relation number within it. The caller runs the operation first, so the walks see the vertex
  // lists as the operation left them.
  S out;
  for (int v = 1; v <= A.dimen; ++v)
    for (bool edges : {false, true}) {
      auto walk = [&](const Network& net) {
        std::vector<LineRef> lines;
        const LineRef start = net.vl[size_t(v)];
        for (LineRef e = FirstLineInOrder(net, start, v, DirOut); e; e = NextLineInOrder(net, start, e, v, DirOut)) {
          const Line& L = net.line(e);
          // An edge is met at both ends and taken at the smaller one; >= rather than > keeps
          // loops, whose other end is v itself.
          if (L.edge == edges && (!edges || OtherLineEnd(L, v) >= v)) lines.push_back(e);
        }
        return lines;
      };
      const std::vector<LineRef> a = walk(A), b = walk(B);
      auto text = [&](LineRef e, double value) {
        const Line& L = A.line(e);
        return IntToText(v) + (edges ? "-" : "->") + IntToText(OtherLineEnd(L, v)) + " r" + IntToText(L.nnum) +
               " " + IntToText(int64_t(value));
      };
      size_t i = 0, j = 0;
      while (i < a.size() && j < b.size()) {
        const Line &p = A.line(a[i]), &q = B.line(b[j]);
        const int c = OtherLineEnd(p, v), d = OtherLineEnd(q, v);
        if (c < d || (relations && c == d && p.nnum < q.nnum)) {
          if (!intersect) out.push_back(text(a[i], p.val));
          ++i;
        } else if (c > d || (relations && c == d && p.nnum > q.nnum)) {
          ++j;
        } else {
          // On a match i moves and j stays, so a parallel line of A meets the same line of B
          // again. With heads 2, 2, 3 in A and 2 in B, both 2s match, then 3 > 2 uses up B and the
          // loop below hands 3 to the difference.
          if (intersect) out.push_back(text(a[i], p.val + q.val));
          ++i;
        }
      }
      for (; !intersect && i < a.size(); ++i) out.push_back(text(a[i], A.line(a[i]).val));
    }
  return out;
}

// Lists the lines in the network's own order, unsorted, so the comparison with the reference merge
// also checks that order. Edges are written with their ends as stored.
S TwoNetMade(const Network& net) {
  S out;
  ForEachLine(net, [&](LineRef, const Line& L) {
    int tail, head;
    GetArcEnds(L, tail, head);
    out.push_back(L.edge ? IntToText(L.i) + "-" + IntToText(L.j) + " r" + IntToText(L.nnum) + " " +
                               IntToText(int64_t(L.val))
                         : IntToText(tail) + "->" + IntToText(head) + " r" + IntToText(L.nnum) + " " +
                               IntToText(int64_t(L.val)));
  });
  return out;
}

TEST(TwoNetworks, MergesFollowTheSortedWalksOnRandomMultigraphs) {
  std::mt19937 gen(43);
  for (int round = 0; round < 60; ++round) {
    TestRun t;
    auto random = [&](int n, int base) -> Network& {
      std::vector<L> ls;
      // So many lines on so few vertices make parallel lines and loops likely. base + k differs
      // for each line of a network, so a value in a difference names the line it came from. The
      // draws inside the braces are evaluated from left to right, which keeps the networks the
      // same from one compiler to the next.
      for (int k = 0; k < 4 * n; ++k)
        ls.push_back({1 + int(gen() % unsigned(n)), 1 + int(gen() % unsigned(n)), gen() % 3 == 0,
                      double(base + k), 1 + int(gen() % 2)});
      return MakeNetwork(t, n, ls);
    };
    const int n = 3 + int(gen() % 4);
    Network& first = random(n, 100);
    Network& second = random(round % 3 == 0 ? n : n + int(gen() % 3) - 1, 1000);
    for (bool relations : {true, false})
      for (bool intersect : {true, false}) {
        if (relations)
          IntersectNetworks(t.p, first, second, intersect, 1);
        else
          CrossIntersectNetworks(t.p, first, second, intersect, 1);
        // The operation gives the first role to a smaller second network, so the reference swaps
        // its arguments in the same way. Equal sizes keep the call order.
        const bool swap = second.dimen < first.dimen;
        EXPECT_EQ(TwoNetMade(*t.p.nets.CurrentNetwork),
                  TwoNetReferenceMerge(swap ? second : first, swap ? first : second, relations, intersect))
            << round << relations << intersect;
      }
  }
}

TEST(TwoNetworks, ValueRulesAndTheirTitles) {
  const struct {
    int rule;
    const char* text;
    double value;
  } rows[] = {{1, "Add", 9}, {2, "Sub", 3}, {3, "Mul", 18}, {4, "Div", 2}, {5, "Min", 3},
              {6, "Max", 6}, {7, "1st", 6}, {8, "2nd", 3},   {0, "", InfiniteReal}};
  // With 6 and 3 the order of the operands shows: 6 - 3 = 3 and 6 / 3 = 2. Rule 0 has no text and
  // gives InfiniteReal, as does the division by zero below.
  for (const auto& row : rows) {
    EXPECT_EQ(IntersectionRuleText(row.rule), row.text);
    EXPECT_EQ(ApplyIntersectionRule(row.rule, 6, 3), row.value) << row.rule;
  }
  EXPECT_EQ(ApplyIntersectionRule(4, 6, 0), InfiniteReal);
  TestRun t;
  Network& a = MakeNetwork(t, 2, {{1, 2, false, 6}});
  Network& b = MakeNetwork(t, 2, {{1, 2, false, 0}});
  CrossIntersectNetworks(t.p, a, b, true, 4);
  const Network& r = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(r.line(r.l).val, InfiniteReal);
  EXPECT_EQ(r.vsebina, "3. Cross-Intersection of N1 and N2 [Div] (2)");
  EXPECT_EQ(LogLines(t).back(), "N 3 CROSSINTERSECT 1 2 4 (2)");
}

TEST(TwoNetworks, ASmallerSecondNetworkTakesTheFirstRole) {
  TestRun t;
  Network& big = MakeNetwork(t, 4, {{1, 2, false, 5}, {3, 4, false, 1}});
  Network& small = MakeNetwork(t, 3, {{1, 2, false, 2}, {2, 3, false, 8}});
  // Rule 2 starts from the small network: 2 - 5 = -3. The title still names the operands in call
  // order.
  IntersectNetworks(t.p, big, small, true, 2);
  const Network& r = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(r.dimen, 3);
  EXPECT_EQ(r.vd[1].get(), small.vd[1].get());
  EXPECT_EQ(Lines(r), (S{"1->2 -3"}));  // second minus first
  EXPECT_EQ(r.vsebina, "3. Intersection of N1 and N2 [Sub] (3)");
  // The difference keeps the second network's lines that the first lacks.
  IntersectNetworks(t.p, big, small, false, 0);
  EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), (S{"2->3 8"}));
  // Both operands were left with their lines, sorted around their vertices.
  EXPECT_EQ(big.LineCount(), 2u);
  EXPECT_EQ(LinesAt(small, 2), (S{"1->2 2", "2->3 8"}));
}

TEST(TwoNetworks, UnionOfLinesAddsTheSmallerNetworksLinesToACopyOfTheLarger) {
  TestRun t;
  Network& small = MakeNetwork(t, 2, {{2, 1, false, 3, 2}, {1, 2, true, 4}});
  small.mulnet = "*2* \"b\" ";
  Network& big = MakeNetwork(t, 3, {{2, 1, false, 1}, {3, 1, false, 2}});
  big.mulnet = "*1* \"a\" ";
  // The smaller network comes first in the call, yet the larger one is copied first and gives the
  // result its size and vertices. The title keeps the call order.
  UniteNetworkLines(t.p, small, big);
  const Network& r = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(r.dimen, 3);
  EXPECT_EQ(r.vd[3].get(), big.vd[3].get());
  EXPECT_EQ(Lines(r), (S{"2->1 1", "3->1 2", "2->1 r2 3", "1-2 4"}));  // nothing merged
  // The labels of the larger network come first. One blank is its own last character, the other
  // joins the two texts.
  EXPECT_EQ(r.mulnet, "*1* \"a\"  *2* \"b\" ");
  EXPECT_EQ(r.vsebina, "3. Fusion of N1 and N2 (3)");
  EXPECT_EQ(LogLines(t).back(), "N 3 FUSE 1 2 (3)");
  // With an empty smaller network: a copy of the larger one, relation labels unchanged.
  Network& empty = MakeNetwork(t, 1, {});
  // The label is set so that the test can see it being left out: no line of this network carries
  // relation 5.
  empty.mulnet = "*5* \"e\" ";
  UniteNetworkLines(t.p, big, empty);
  EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), (S{"2->1 1", "3->1 2"}));
  EXPECT_EQ(t.p.nets.CurrentNetwork->mulnet, big.mulnet);
}

TEST(TwoNetworks, UnionOfVerticesOfTwoTwoModeNetworksIsOneMode) {
  TestRun t;
  Network& a = MakeNetwork(t, 3, {{1, 3, true, 2}, {2, 3, true, 5}}, 2);
  Network& b = MakeNetwork(t, 4, {{1, 4, true, 1}, {2, 3, false, 7, 3}}, 1);
  b.mulnet = "*3* \"c\" ";
  UniteNetworkVertices(t.p, a, b);
  const Network& r = *t.p.nets.CurrentNetwork;
  // b's vertices move up by 3, so its edge 1-4 becomes 4-7 and its arc 2->3 becomes 5->6.
  EXPECT_EQ(r.dimen, 7);
  // The rows of b stand after the columns of a, so no single number could split the 7 vertices
  // into rows and columns.
  EXPECT_EQ(r.dimen2, 0);
  EXPECT_EQ(Lines(r), (S{"1-3 2", "2-3 5", "4-7 1", "5->6 r3 7"}));
  EXPECT_EQ(r.vd[1].get(), a.vd[1].get());
  EXPECT_EQ(r.vd[4].get(), b.vd[1].get());
  EXPECT_EQ(r.mulnet, b.mulnet);
  EXPECT_EQ(r.vsebina, "3. Adding N1 and N2 (7)");
  EXPECT_EQ(LogLines(t).back(), "N 3 ADDNET 1 2 (7)");
}

TEST(TwoNetworks, TheExtendedNetworkRepeatsLinesBetweenClassesFromTheClassVertices) {
  TestRun t;
  // Classes {1, 2} and {3, 4}: the edge 1-2 lies inside a class, the edge 2-3 and the arc 4->1 between.
  Network& net = MakeNetwork(t, 4, {{1, 2, true, 1}, {2, 3, true, 1}, {4, 1, false, 1}});
  TwoNetPartition(t, {1, 1, 2, 2});
  // Shrunk vertex 1 stands for {1, 2} and 2 for {3, 4}. They become vertices 4 + 1 = 5 and 4 + 2 =
  // 6 of the extended network, so the inner edge 1-2 appears as the loop 5-5, the edge 2-3 as 5-6
  // and the arc 4->1 as 6->5.
  ASSERT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, 1, 0, 0, false, true));
  Network& shrunk = *t.p.nets.CurrentNetwork;
  ASSERT_EQ(shrunk.dimen, 2);
  ASSERT_TRUE(MakeExtendedNetwork(t.p, net, shrunk));
  const Network& r = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(r.dimen, 6);
  // The original lines, the shrunk lines on vertices 5 and 6 (value 3), then one red line from each
  // class's vertex for each line leaving the class, in the direction of the line it repeats.
  EXPECT_EQ(Lines(r), (S{"1-2 1", "2-3 1", "4->1 1", "5-5 3", "5-6 3", "6->5 3", "4->5 2", "3-5 2", "2-6 2",
                         "6->1 2"}));
  // Every vertex's list holds its lines in the order they were added.
  EXPECT_EQ(LinesAt(r, 5), (S{"5-5 3", "5-6 3", "6->5 3", "4->5 2", "3-5 2"}));
  EXPECT_EQ(LinesAt(r, 1), (S{"1-2 1", "4->1 1", "6->1 2"}));
  ForEachLine(shrunk, [&](LineRef e, const Line&) { EXPECT_EQ(shrunk.LineLabel(e), " c Magenta "); });
  int red = 0;
  ForEachLine(r, [&](LineRef e, const Line&) { red += r.LineLabel(e) == " c Red "; });
  // Two lines run between the classes and each is repeated once from either end: 2-3 gives 3-5 and
  // 2-6, and 4->1 gives 4->5 and 6->1.
  EXPECT_EQ(red, 4);
  EXPECT_EQ(r.vd[5].get(), shrunk.vd[1].get());
  const clu1& part = *t.p.Partitions.CurrentPartition;
  // The four original vertices keep their classes and the class vertices get the numbers after the
  // highest class, 2 + 1 = 3 and 2 + 2 = 4.
  EXPECT_EQ(TwoNetEntries(part), (std::vector<int>{1, 1, 2, 2, 3, 4}));
  EXPECT_EQ(part.vsebina, "2. Adding/expanding N1 and N2 according to C1 (6)");
  EXPECT_EQ(r.vsebina, "3. Adding/expanding N1 and N2 according to C1 (6)");
  EXPECT_EQ(LogLines(t).back(), "N 3 ADDEXP 1 2 1 (6)");
}

TEST(TwoNetworks, TheExtendedNetworkNeedsAnOriginalOfThePartitionsSizeAndASmallerSecond) {
  TestRun t;
  Network& a = MakeNetwork(t, 3, {{1, 2}});
  Network& b = MakeNetwork(t, 2, {{1, 2}});
  TwoNetPartition(t, {1, 2});
  // The partition has 2 entries. With a first, 3 vertices do not match it; with b first they do,
  // but a is then larger than b.
  EXPECT_FALSE(MakeExtendedNetwork(t.p, a, b));
  EXPECT_FALSE(MakeExtendedNetwork(t.p, b, a));
  EXPECT_EQ(Boxes(t), (S{"Warning: First network must match in size with selected partition",
                         "Warning: First network must be original, second shrunk!"}));
  EXPECT_EQ(NetworkCount(t), 2);
  EXPECT_EQ(Lines(b), (S{"1->2 1"}));  // the shrunk network was not touched
}

TEST(TwoNetworks, TheDispatcherNeedsTwoNetworks) {
  TestRun t;
  tk::ComboBox selector("Relations");
  EXPECT_FALSE(RunBinaryNetworkOperation(t.p, 11, "1. net (2)", selector, 1));
  MakeNetwork(t, 2, {{1, 2}});
  EXPECT_FALSE(RunBinaryNetworkOperation(t.p, 11, "1. net (2", selector, 1));
  EXPECT_EQ(Boxes(t), (S{"Warning: Select two networks first!", "Warning: Select two networks first!"}));
  EXPECT_EQ(NetworkCount(t), 1);
  // Operation 11 is the intersection under Add, with the one network as both operands: 1 + 1 = 2.
  EXPECT_TRUE(RunBinaryNetworkOperation(t.p, 11, "1. net (2)", selector, 1));
  EXPECT_EQ(selector.Text(), "2. Intersection of N1 and N1 [Add] (2)");
  EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), (S{"1->2 2"}));
}

void TwoNetPlace(Network& net, int v, double x, double y, double z) {
  net.vd[size_t(v)]->x = x;
  net.vd[size_t(v)]->y = y;
  net.vd[size_t(v)]->z = z;
}

TEST(ShrinkCoordinates, MembersTakeTheirClusterVertexsPosition) {
  TestRun t;
  Network& large = MakeNetwork(t, 5, {{1, 2}, {3, 4}});
  large.vd[5]->id = "e";
  // Cluster 3 left unshrunk: vertices 2 and 4 stay single, the class-0 vertices form one cluster.
  TwoNetPartition(t, {0, 3, 1, 3, 0});
  ASSERT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, 1, 0, 3, false, true));
  Network& shrunk = *t.p.nets.CurrentNetwork;
  ASSERT_EQ(shrunk.dimen, 4);  // {1, 5}, {3}, then 2 and 4
  const double at[4][3] = {{0.1, 0.2, 0.3}, {0.4, 0.5, 0.6}, {0.7, 0.8, 0.9}, {0.15, 0.25, 0.35}};
  for (int w = 1; w <= 4; ++w) TwoNetPlace(shrunk, w, at[w - 1][0], at[w - 1][1], at[w - 1][2]);
  ASSERT_TRUE(ShrinkCoordinates(t.p, shrunk, large, false, 3));
  const Network& r = *t.p.nets.CurrentNetwork;
  // Class vertices are numbered first by rising class, then the vertices left single: {1, 5} of
  // class 0 is 1, {3} of class 1 is 2, vertex 2 is 3 and vertex 4 is 4.
  const int cluster[5] = {1, 3, 2, 4, 1};
  for (int v = 1; v <= 5; ++v) {
    EXPECT_EQ(r.vd[size_t(v)]->x, at[cluster[v - 1] - 1][0]) << v;
    EXPECT_EQ(r.vd[size_t(v)]->z, at[cluster[v - 1] - 1][2]) << v;
    // The result must own its vertex records; sharing them, as intersections and unions do, would
    // move the large network's vertices too.
    EXPECT_NE(r.vd[size_t(v)].get(), large.vd[size_t(v)].get());
  }
  EXPECT_EQ(r.vd[5]->id, "e");
  EXPECT_EQ(Lines(r), Lines(large));
  EXPECT_EQ(large.vd[1]->x, 0);  // the large network keeps its positions
  const std::string k = IntToText(r.oznaka_tabele);
  EXPECT_EQ(r.vsebina, k + ". Replace coordinates in N1 using shrinking N2 according to C1 [3] (5)");
  EXPECT_EQ(LogLines(t).back(), "N " + k + " SHRCOORC 2 1 1 3 (5)");
}

TEST(ShrinkCoordinates, EqualSizesWithDistinctClassesCopyVertexByVertex) {
  TestRun t;
  Network& a = MakeNetwork(t, 3, {});
  Network& b = MakeNetwork(t, 3, {});
  for (int v = 1; v <= 3; ++v) TwoNetPlace(a, v, 0.1 * v, 0.2 * v, 0.3 * v);
  // By rising class, vertex 2 with class 5 would come first. The positions expected below show
  // that class order plays no part when both sizes are equal and the classes are distinct.
  TwoNetPartition(t, {7, 5, 9});
  ASSERT_TRUE(ShrinkCoordinates(t.p, a, b, false, 0));
  for (int v = 1; v <= 3; ++v) EXPECT_EQ(t.p.nets.CurrentNetwork->vd[size_t(v)]->y, 0.2 * v);
}

TEST(ShrinkCoordinates, ByHierarchyCutClustersAndBorderVertices) {
  TestRun t;
  Network& shrunk = MakeNetwork(t, 3, {});
  Network& large = MakeNetwork(t, 5, {});
  for (int v = 1; v <= 3; ++v) TwoNetPlace(shrunk, v, 0.1 * v, 0.1 * v, 0.1 * v);
  HierarchyLists& H = t.p.Hierarchies;
  hier* h = NewHierarchy(t.p, H.HierarchyList, H.CurrentHierarchy);
  h->dimen = 5;
  // Close {4, 1}, Border {3}, Cut {2, 5}: the close cluster, vertex 3 on its own, the cut cluster.
  kaza close = AddChildNode(h->k, "c", "", 2, 1, kNodeClose, 0);
  kaza border = AddChildNode(h->k, "b", "", 3, 1, kNodeBorder, 0);
  kaza cut = AddChildNode(h->k, "x", "", 4, 1, kNodeCut, 0);
  for (int v : {4, 1}) AppendCircular(close->cluster, v);
  AppendCircular(border->cluster, 3);
  for (int v : {2, 5}) AppendCircular(cut->cluster, v);
  ASSERT_TRUE(ShrinkCoordinates(t.p, shrunk, large, true, 0));
  const Network& r = *t.p.nets.CurrentNetwork;
  // Numbers follow the lowest member and not the order of the nodes: {4, 1} is 1, {2, 5} is 2 and
  // vertex 3 is 3, although the border node was added before the cut node.
  const int newv[5] = {1, 2, 3, 1, 2};
  for (int v = 1; v <= 5; ++v) EXPECT_EQ(r.vd[size_t(v)]->x, 0.1 * newv[v - 1]) << v;
  EXPECT_EQ(r.vsebina, "3. Replace coordinates in N2 using shrinking N1 according to H1 (5)");
  EXPECT_EQ(LogLines(t).back(), "N 3 SHRCOORH 1 2 1 (5)");
  // A member beyond the large network's size.
  AppendCircular(cut->cluster, 6);
  EXPECT_FALSE(ShrinkCoordinates(t.p, shrunk, large, true, 0));
  EXPECT_EQ(Boxes(t).back(), "Warning: Error in hierarchy");
}

TEST(ShrinkCoordinates, RefusalsLeaveNothingBehind) {
  const struct {
    int first, second;
    std::vector<int> classes;
    const char* message;
  } rows[] = {
      {4, 3, {1, 1, 2}, "First network must be of lower dimension!"},
      {2, 3, {1, 1, 1}, "Partition/Hierarchy does not match!"},
      {2, 3, {1, 1}, "Partition/Hierarchy does not match!"},
      {3, 3, {1, -2, 3}, "Partition/Hierarchy does not match!"},
      {3, 3, {1, 999999998, 3}, "Partition/Hierarchy does not match!"},
  };
  // The second row has one cluster for 2 shrunk vertices, the third one entry too few. In the last
  // two the sizes are equal and the classes distinct, which would do for a vertex-by-vertex copy,
  // so it is the values -2 and 999999998 that are refused.
  for (const auto& row : rows) {
    TestRun t;
    Network& a = MakeNetwork(t, row.first, {});
    Network& b = MakeNetwork(t, row.second, {});
    TwoNetPartition(t, row.classes);
    EXPECT_FALSE(ShrinkCoordinates(t.p, a, b, false, 0));
    EXPECT_EQ(Boxes(t), (S{std::string("Warning: ") + row.message}));
    EXPECT_EQ(NetworkCount(t), 2);
    EXPECT_EQ(t.p.nets.CurrentNetwork, &b);
  }
}

}  // namespace
}  // namespace tulvo
