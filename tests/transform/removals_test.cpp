// Removing loops, multiple lines, kinds of lines, lines by value, triangles and all but k arcs per vertex.
#include "model/netcopy.h"
#include "model/state.h"
#include "transform/removals.h"
#include "transform_testing.h"

namespace tulvo {
namespace {

using namespace testing;

TEST(MultipleLines, ThreeParallelArcsMergeIntoTheFirstByEachMode) {
  // The parallel arcs have values 1, 4 and 2, which gives sum 7, count 3, minimum 1 and maximum 4.
  // Single Line keeps the value of the first arc, also 1, so here it differs from MIN just in
  // title and keyword.
  const struct {
    int mode;
    const char* value;
    const char* word;
    const char* keyword;
  } cases[] = {{1, "7", "SUM", "SIMPLS"},
               {2, "3", "NUM", "SIMPLD"},
               {3, "1", "MIN", "SIMPLMIN"},
               {4, "4", "MAX", "SIMPLMAX"},
               {5, "1", "Single Line", "SIMPLSINGLE"}};
  for (const auto& c : cases) {
    TestRun t;
    Network& old = MakeNetwork(t, 5, {{2, 5, false, 1, 1, "first"}, {2, 5, false, 4}, {2, 5, false, 2}});
    ASSERT_TRUE(RemoveLoopsOrMultipleLines(t.p, t.p.nets.CurrentNetwork, true, false, c.mode, true));
    Network& n = *t.p.nets.CurrentNetwork;
    ASSERT_NE(&n, &old);
    EXPECT_EQ(Lines(n), (S{std::string("2->5 ") + c.value})) << c.word;
    // The first arc is the one that survives, so its label stays even when the value comes from a
    // later arc.
    EXPECT_EQ(n.LineLabel(n.l), "first");
    EXPECT_EQ(n.vsebina, std::string("2. Simplification (") + c.word + ") of N1 (5)");
    EXPECT_EQ(LogLines(t), (S{std::string("N 2 ") + c.keyword + " 1 (5)"}));
    EXPECT_EQ(Lines(old).size(), 3u);
  }
}

TEST(MultipleLines, AnArcBesideAnEdgeGoesAndOppositeArcsOrOtherRelationsStay) {
  TestRun t;
  Network& net = MakeNetwork(t, 5, {{2, 5, false, 3}, {2, 5, true, 1}, {3, 4}, {4, 3}, {1, 2, false, 1, 1},
                                    {1, 2, false, 1, 2}});
  EXPECT_TRUE(RemoveLoopsOrMultipleLines(t.p, t.p.nets.CurrentNetwork, false, false, 1, true));
  // The edge 2-5 keeps its value 1 although the mode is the sum: the arc beside it is dropped, its
  // 3 is not added. Arcs merge when direction and relation agree, so 3->4 and 4->3 stay, as do the
  // two arcs 1->2 of relations 1 and 2.
  EXPECT_EQ(Lines(net), (S{"2-5 1", "3->4 1", "4->3 1", "1->2 1", "1->2 r2 1"}));
  EXPECT_EQ(CheckNetwork(net), "");
}

TEST(MultipleLines, NothingToMergeInACopyDisposesTheCopy) {
  TestRun t;
  Network& net = MakeNetwork(t, 5, {{2, 5}, {5, 2}});
  // Opposite arcs are not parallel, so nothing merges. The result is false, the source is current
  // again and no macro line is written.
  EXPECT_FALSE(RemoveLoopsOrMultipleLines(t.p, t.p.nets.CurrentNetwork, true, false, 1, true));
  EXPECT_EQ(NetworkCount(t), 1);
  EXPECT_EQ(t.p.nets.CurrentNetwork, t.p.nets.NetworkList);
  EXPECT_TRUE(LogLines(t).empty());
  EXPECT_EQ(t.p.nets.NextNetworkNumber, 3);  // the copy's number is not given back
  EXPECT_EQ(Lines(net), (S{"2->5 1", "5->2 1"}));
}

TEST(MultipleLines, NumberOfLinesInPlaceWithoutParallelLinesSetsOnesAndLogs) {
  TestRun t;
  Network& net = MakeNetwork(t, 3, {{1, 2, false, 5}, {2, 3, true, 7}});
  // Counting changes values even where nothing merges: 5 and 7 both become 1. So false does not
  // mean an untouched network here, and the macro line is written although the title stays the
  // same.
  EXPECT_FALSE(RemoveLoopsOrMultipleLines(t.p, t.p.nets.CurrentNetwork, false, false, 2, true));
  EXPECT_EQ(Lines(net), (S{"1->2 1", "2-3 1"}));
  EXPECT_EQ(net.vsebina, "1. net (3)");
  EXPECT_EQ(LogLines(t), (S{"N 1 SIMPLD 1 (3)"}));
}

TEST(Loops, LoopEdgesAndLoopArcsGo) {
  TestRun t;
  Network& net = MakeNetwork(t, 3, {{3, 3, true}, {1, 2}, {3, 3}});
  // The fourth argument chooses loops instead of multiple lines, and the mode then plays no part
  // in the title or the macro line.
  EXPECT_TRUE(RemoveLoopsOrMultipleLines(t.p, t.p.nets.CurrentNetwork, false, true, 1, true));
  EXPECT_EQ(Lines(net), (S{"1->2 1"}));
  EXPECT_EQ(net.vsebina, "1. Deleted loops in N1 (3)");
  EXPECT_EQ(LogLines(t), (S{"N 1 DLOOPS 1 (3)"}));
  // No loop is left, so the copy asked for is discarded and the count stays 1.
  EXPECT_FALSE(RemoveLoopsOrMultipleLines(t.p, t.p.nets.CurrentNetwork, true, true, 1, true));
  EXPECT_EQ(NetworkCount(t), 1);
}

TEST(RemoveKinds, EdgesOrArcsLoopsIncluded) {
  TestRun t;
  Network& net = MakeNetwork(t, 3, {{1, 2}, {2, 3, true}, {3, 3}, {1, 1, true}});
  RemoveAllEdgesOrArcs(t.p, t.p.nets.CurrentNetwork, true, true, true);
  EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), (S{"1->2 1", "3->3 1"}));
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "2. Removed edges of N1 (3)");
  t.p.nets.CurrentNetwork = &net;
  // The last argument is false this time and no macro line is written, which is why the log below
  // holds just the first call.
  RemoveAllEdgesOrArcs(t.p, t.p.nets.CurrentNetwork, false, false, false);
  EXPECT_EQ(Lines(net), (S{"2-3 1", "1-1 1"}));
  EXPECT_EQ(net.vsebina, "1. Removed arcs of N1 (3)");
  EXPECT_EQ(LogLines(t), (S{"N 2 REMEDG 1 (3)"}));
}

TEST(RemoveByValue, OneSidedTestsAreStrictAndTheIntervalIncludesItsBounds) {
  // Of the values 1.5, -3, 2, 2.5 and 1, the limit 2 itself is the telling one: it survives both
  // one-sided tests and goes with the interval [1, 2].
  const std::vector<L> lines = {{1, 2, false, 1.5}, {1, 3, false, -3}, {2, 3, false, 2}, {3, 1, false, 2.5},
                                {2, 1, false, 1}};
  {
    TestRun t;
    Network& net = MakeNetwork(t, 3, lines);
    // An infinite bound marks a one-sided test and selects its title and keyword, with the finite
    // bound alone written to the log.
    RemoveLinesByValue(t.p, false, -InfiniteReal, 2);
    EXPECT_EQ(Lines(net), (S{"2->3 2", "3->1 2.5"}));
    EXPECT_EQ(net.vsebina, "1. Removed lines with values lower than 2.0000 in N1 (3)");
    EXPECT_EQ(LogLines(t), (S{"N 1 REMLINL 1 2.0000 (3)"}));
  }
  {
    TestRun t;
    Network& net = MakeNetwork(t, 3, lines);
    RemoveLinesByValue(t.p, false, 2, InfiniteReal);
    EXPECT_EQ(Lines(net), (S{"1->2 1.5", "1->3 -3", "2->3 2", "2->1 1"}));
    EXPECT_EQ(net.vsebina, "1. Removed lines with values higher than 2.0000 in N1 (3)");
    EXPECT_EQ(LogLines(t), (S{"N 1 REMLINH 1 2.0000 (3)"}));
  }
  {
    TestRun t;
    MakeNetwork(t, 3, lines);
    RemoveLinesByValue(t.p, true, 1, 2);
    EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), (S{"1->3 -3", "3->1 2.5"}));
    EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina,
              "2. Removed lines with values within interval [1.0000, 2.0000] in N1 (3)");
    EXPECT_EQ(LogLines(t).back(), "N 2 REMLININT 1 1.0000 2.0000 (3)");
  }
}

TEST(Triangle, UpperTakesTheArcsUpwardsAndLeavesEdgesAndLoops) {
  TestRun t;
  Network& net = MakeNetwork(t, 5, {{2, 5}, {5, 2}, {2, 5, true}, {4, 4}});
  // Arc 2->5 runs from a lower to a higher number and goes. The edge between the same vertices and
  // the loop at 4 belong to neither triangle, so they also outlast the lower removal below.
  RemoveTriangle(t.p, t.p.nets.CurrentNetwork, false, true);
  EXPECT_EQ(Lines(net), (S{"5->2 1", "2-5 1", "4->4 1"}));
  EXPECT_EQ(net.vsebina, "1. Removed upper triangle of N1 (5)");
  RemoveTriangle(t.p, t.p.nets.CurrentNetwork, true, false);
  EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), (S{"2-5 1", "4->4 1"}));
  EXPECT_EQ(LogLines(t), (S{"N 1 REMUPPER 1 (5)", "N 2 REMLOWER 1 (5)"}));
}

TEST(KeepExtreme, HighestTwoKeepTheLaterOfEqualValuesOrBothWithTies) {
  // Vertex 1 sends out 3, 5, 3 and 1. The arc 2->1 counts for vertex 2, where it starts, and takes
  // no place among those of vertex 1.
  const std::vector<L> lines = {{1, 2, false, 3, 1, "a"}, {1, 3, false, 5}, {1, 4, false, 3, 1, "b"},
                                {1, 5, false, 1}, {2, 1, false, 9}};
  {
    TestRun t;
    Network& net = MakeNetwork(t, 5, lines);
    EXPECT_TRUE(KeepExtremeLinesAroundVertices(t.p, false, 2, 2, false));
    EXPECT_EQ(Lines(net), (S{"1->3 5", "1->4 3", "2->1 9"}));
    // The vertex's own list is left sorted with the highest value first, while the list of all
    // lines above keeps its former order.
    EXPECT_EQ(LinesAt(net, 1), (S{"2->1 9", "1->3 5", "1->4 3"}));
    EXPECT_EQ(net.vsebina, "1. Lines with Highest 2 Values around Vertices in N1 (5)");
    EXPECT_EQ(LogLines(t).back(), "N 1 REMLINVALVERT 1 2 2 0 (5)");
  }
  {
    TestRun t;
    Network& net = MakeNetwork(t, 5, lines);
    // With ties, 1->2 stays as well because its 3 equals the last value kept, so vertex 1 has
    // three arcs although two were asked for.
    EXPECT_TRUE(KeepExtremeLinesAroundVertices(t.p, false, 2, 2, true));
    EXPECT_EQ(Lines(net), (S{"1->2 3", "1->3 5", "1->4 3", "2->1 9"}));
  }
  {
    TestRun t;
    Network& net = MakeNetwork(t, 5, lines);
    EXPECT_TRUE(KeepExtremeLinesAroundVertices(t.p, true, 1, 1, false));
    EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), (S{"1->5 1", "2->1 9"}));
    EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "2. Lines with Lowest 1 Values around Vertices in N1 (5)");
    EXPECT_EQ(Lines(net).size(), 5u);
    EXPECT_EQ(CheckNetwork(*t.p.nets.CurrentNetwork), "");
  }
  {
    TestRun t;
    Network& net = MakeNetwork(t, 5, lines);
    // Zero arcs per vertex removes nothing: all five lines stay and the call still succeeds.
    EXPECT_TRUE(KeepExtremeLinesAroundVertices(t.p, false, 0, 2, false));
    EXPECT_EQ(Lines(net).size(), 5u);
  }
}

TEST(KeepExtreme, AnEdgeRefusesAndANetworkWithoutLinesIsFine) {
  {
    TestRun t;
    MakeNetwork(t, 3, {{1, 2}, {2, 3, true}});
    // One edge is enough to refuse the whole network, and no copy or macro line may remain.
    // Without lines the call succeeds and logs its copy as network 2.
    EXPECT_FALSE(KeepExtremeLinesAroundVertices(t.p, true, 1, 2, false));
    EXPECT_EQ(NetworkCount(t), 1);
    EXPECT_TRUE(LogLines(t).empty());
  }
  {
    TestRun t;
    MakeNetwork(t, 3, {});
    EXPECT_TRUE(KeepExtremeLinesAroundVertices(t.p, true, 1, 2, false));
    EXPECT_EQ(LogLines(t).back(), "N 2 REMLINVALVERT 1 1 2 0 (3)");
  }
}

}  // namespace
}  // namespace tulvo
