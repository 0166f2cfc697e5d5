// Source and sink, sibling edges, default labels and sorting lines by value.
#include "transform/additions.h"
#include "transform_testing.h"

namespace tulvo {
namespace {

using namespace testing;

// Vertices 4 and 5 are new: 4 is the source and 5 the sink. Vertex 1 has no line coming in, so it
// gets 4->1; vertex 3 has none going out, so it gets 3->5. The last argument, 2, is the value of
// both added arcs.
TEST(SourceAndSink, ThePathGetsAnArcFromTheSourceAndOneToTheSink) {
  TestRun t;
  Network& old = MakeNetwork(t, 3, {{1, 2}, {2, 3}});
  ASSERT_TRUE(AddSourceAndSink(t.p, t.p.nets.CurrentNetwork, 2));
  Network& n = *t.p.nets.CurrentNetwork;
  // The result is a new network that has become the current one, so it has to be fetched again
  // after the call.
  ASSERT_NE(&n, &old);
  EXPECT_EQ(n.dimen, 5);
  EXPECT_EQ(Lines(n), (S{"1->2 1", "2->3 1", "4->1 2", "3->5 2"}));
  EXPECT_EQ(n.vsebina, "2. Source/sink added to N1 [2.000]  (5)");
  EXPECT_EQ(LogLines(t), (S{"N 2 ADDSS 1 [2.000]  (5)"}));
  EXPECT_EQ(n.vd[4]->id, "v4");
  EXPECT_EQ(CheckNetwork(n), "");
}

// The source is 5 and the sink 6. The edge 1-2 counts as incoming and outgoing at both ends, so
// vertices 1 and 2 get no arc. Vertex 3 lacks a way out, and the isolated vertex 4 lacks both.
TEST(SourceAndSink, IsolatedVerticesGetBothAndEdgesCountBothWays) {
  TestRun t;
  MakeNetwork(t, 4, {{1, 2, true}, {2, 3}});
  ASSERT_TRUE(AddSourceAndSink(t.p, t.p.nets.CurrentNetwork, 1));
  EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), (S{"1-2 1", "2->3 1", "3->6 1", "5->4 1", "4->6 1"}));
}

TEST(SourceAndSink, ACycleThroughAllVerticesGivesFalseAndNoNetwork) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 2}, {2, 3}, {3, 1}});
  EXPECT_FALSE(AddSourceAndSink(t.p, t.p.nets.CurrentNetwork, 1));
  EXPECT_EQ(NetworkCount(t), 1);
  EXPECT_EQ(t.p.nets.CurrentNetwork, t.p.nets.NetworkList);
  EXPECT_TRUE(LogLines(t).empty());
}

TEST(Siblings, InputSiblingsOfACommonPredecessor) {
  {
    TestRun t;
    MakeNetwork(t, 4, {{1, 2}, {1, 3}, {1, 4}});
    AddSiblingEdges(t.p, 1);
    Network& n = *t.p.nets.CurrentNetwork;
    EXPECT_EQ(Lines(n), (S{"1->2 1", "1->3 1", "1->4 1", "2-4 1", "3-4 1", "2-3 1"}));
    EXPECT_EQ(n.vsebina, "2. Input Sibling edges added to N1 (4)");
    EXPECT_EQ(LogLines(t), (S{"N 2 ADDSIBL1 1 (4)"}));
  }
  {
    TestRun t;
    MakeNetwork(t, 4, {{1, 2}, {1, 3}, {1, 4}});
    // With 0 the siblings are vertices with a common successor. Here 2, 3 and 4 have no
    // successors, so no edge is added, yet a new network is still made.
    AddSiblingEdges(t.p, 0);
    EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork).size(), 3u);
    EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "2. Output Sibling edges added to N1 (4)");
  }
  {
    TestRun t;
    MakeNetwork(t, 5, {{1, 2}, {1, 3}, {5, 2}, {5, 3}});
    AddSiblingEdges(t.p, 1);
    // The pair 2-3 is added once for predecessor 1 and once for 5; the repeated edge is not
    // merged.
    EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), (S{"1->2 1", "1->3 1", "5->2 1", "5->3 1", "2-3 1", "2-3 1"}));
  }
}

TEST(DefaultLabels, ACopyLeavesTheOldLabelsAndInPlaceChangesSharedRecords) {
  TestRun t;
  Network& old = MakeNetwork(t, 2, {});
  old.vd[1]->id = "alpha";
  SetDefaultVertexLabels(t.p, true);
  EXPECT_EQ(t.p.nets.CurrentNetwork->vd[1]->id, "v1");
  EXPECT_EQ(old.vd[1]->id, "alpha");
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "2. Default Vertices Labels of N1 (2)");
  // The copy became current, so the old network must be made current again before the call in
  // place.
  t.p.nets.CurrentNetwork = &old;
  SetDefaultVertexLabels(t.p, false);
  EXPECT_EQ(old.vd[1]->id, "v1");
  EXPECT_EQ(LogLines(t), (S{"N 2 DEFAULTLAB 1 (2)", "N 1 DEFAULTLAB 1 (2)"}));
}

// The flag chooses between sorting in place (false) and sorting a new network (true); the number
// gives the order, 1 ascending and 2 descending.
TEST(SortByValue, TheListOfAllLinesRunsByValueAndVertexListsStay) {
  TestRun t;
  Network& net = MakeNetwork(t, 3, {{1, 2, false, 3}, {1, 3, false, 1}, {2, 3, false, 2}, {3, 1, false, 1}});
  const S around = LinesAt(net, 1);
  SortLinesByValue(t.p, false, 1);
  EXPECT_EQ(Lines(net), (S{"1->3 1", "3->1 1", "2->3 2", "1->2 3"}));
  EXPECT_EQ(LinesAt(net, 1), around);
  EXPECT_EQ(net.vsebina, "1. Sorted lines [Asc Val] in N1 (3)");
  SortLinesByValue(t.p, true, 2);
  // Lines of equal value keep their order: 1->3 stays before 3->1 here too, so descending is not
  // the ascending list reversed.
  EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), (S{"1->2 3", "2->3 2", "1->3 1", "3->1 1"}));
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "2. Sorted lines [Desc Val] in N1 (3)");
  EXPECT_EQ(LogLines(t), (S{"N 1 SORTLINEASC 1 (3)", "N 2 SORTLINEDESC 1 (3)"}));
  // Deleting a single line afterwards still finds its predecessor in the new order.
  EXPECT_TRUE(DeleteLine(net, 2, 3, 1, false, 2));
  // In net, still ascending, 2->3 followed 3->1; before the sort it followed 1->3.
  EXPECT_EQ(Lines(net), (S{"1->3 1", "3->1 1", "1->2 3"}));
  EXPECT_EQ(CheckNetwork(net), "");
}

TEST(SortByValue, ANetworkWithoutLines) {
  TestRun t;
  MakeNetwork(t, 2, {});
  SortLinesByValue(t.p, true, 1);
  // Even with nothing to sort, a second network is made and logged; the (2) counts vertices.
  EXPECT_EQ(LogLines(t), (S{"N 2 SORTLINEASC 1 (2)"}));
}

}  // namespace
}  // namespace tulvo
