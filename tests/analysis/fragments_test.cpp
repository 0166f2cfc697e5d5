// Fragment search: embeddings counted with and without "same vertices determine one fragment at most",
// induced and not, arcs and edges, labels, repeated vertices, the marking partition, hierarchy, vector
// and extracted network, titles and the macro line, and the refusals that leave nothing behind.
#include "analysis/fragments.h"
#include "analysis_testing.h"

#include <algorithm>

#include "model/hierarchy.h"
#include "model/intlist.h"
#include "model/partition.h"
#include "model/state.h"
#include "model/text.h"
#include "model/vector.h"

namespace tulvo {
namespace {

using namespace testing;
using S = std::vector<std::string>;

// The three edges are used both as a fragment and as a network, which makes every vertex and every
// order of the vertices equivalent.
const std::vector<L> kTriangle = {{1, 2, true}, {2, 3, true}, {3, 1, true}};

// Fields not named here keep their defaults; in particular a hierarchy is built unless a test
// switches it off.
FragmentOptions Options(bool sub, bool same, bool extract = false) {
  FragmentOptions o;
  o.sub = sub;
  o.sameVertices = same;
  o.extract = extract;
  return o;
}

// The new partition also becomes the current one. Entry 0 is skipped, so classes[0] belongs to
// vertex 1.
clu1& AddPartition(TestRun& t, const std::vector<int>& classes) {
  PartitionLists& P = t.p.Partitions;
  kazclu c = NewPartition(t.p, P.PartitionList, P.CurrentPartition, int(classes.size()), true);
  for (size_t v = 0; v < classes.size(); ++v) c->p[v + 1] = classes[v];
  return *c;
}

// Reads whichever partition is current, so it has to be called before anything else adds one.
std::vector<int> Marking(TestRun& t) { return Values(t.p.Partitions.CurrentPartition->p); }

// Lists all the boxes shown since the run began, in order, so comparing the whole list also proves
// that no other box appeared.
S Boxes(const TestRun& t) {
  S out;
  for (const auto& b : t.dialogs.shown) out.push_back(b.kind + ": " + b.text);
  return out;
}

TEST(Fragments, ATriangleInATriangleHasSixEmbeddingsAndOneVertexSet) {
  for (bool same : {false, true}) {
    TestRun t;
    Network& F = MakeNetwork(t, 3, kTriangle);
    Network& G = MakeNetwork(t, 3, kTriangle);
    ASSERT_TRUE(FindFragments(t.p, F, G, nullptr, nullptr, Options(false, same, true), 1));
    // The three vertices can be placed in 3 * 2 * 1 = 6 ways, all on the same vertex set. Every
    // embedding covers every vertex, so each vertex is marked 6 times, or once when a set counts
    // once.
    const int count = same ? 1 : 6;
    EXPECT_EQ(t.p.CommandResults[1], count);
    EXPECT_EQ(Marking(t), (std::vector<int>(3, count)));
    const S report = ReportLines(t);
    EXPECT_NE(std::find(report.begin(), report.end(), IntToText(count) + " fragments found."), report.end());
    const hier& h = *t.p.Hierarchies.CurrentHierarchy;
    int children = 0;
    // The fragments hang below the root as a chain: naprej leads to the first and desno to the
    // next. They are named by their running number.
    for (kaza c = h.k->naprej; c; c = c->desno) {
      ++children;
      EXPECT_EQ(c->ime, IntToText(children));
      EXPECT_EQ(CircularMembers(c->cluster), (std::vector<int32_t>{1, 2, 3}));
    }
    EXPECT_EQ(children, count);
    // The root adds up the sizes of its fragments without removing repeats: 18 for six embeddings
    // of three vertices, although there are just 3 different vertices.
    EXPECT_EQ(h.k->num, 3 * count);
    EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "1. Ind fragments like N1 in N2 (3)");
    EXPECT_EQ(h.vsebina, "1. Ind fragments like N1 in N2 (3)");
    const Network& sub = *t.p.nets.CurrentNetwork;
    EXPECT_EQ(sub.vsebina, "3. Subnetwork induced by Ind fragments like N1 in N2 (3)");
    // A line matched by several embeddings is extracted once.
    EXPECT_EQ(sub.LineCount(), 3u);
    // The searched network has to come out as it went in, with k still 1 on each line.
    ForEachLine(G, [](LineRef, const Line& L) { EXPECT_EQ(L.k, 1); });
    EXPECT_EQ(LogLines(t).back(), std::string("C 1 FRAGNSNL  1 2 FALSE FALSE TRUE ") + (same ? "TRUE" : "FALSE") +
                                      " FALSE FALSE 1 FALSE TRUE (3)");
    EXPECT_EQ(t.p.Vectors.VectorList, nullptr);  // no numeric label in the fragment
  }
}

TEST(Fragments, InducedAndNonInducedPathsDirectionsAndKinds) {
  const std::vector<L> path = {{1, 2, true}, {2, 3, true}};
  const struct {
    std::vector<L> fragment;
    int n;
    std::vector<L> network;
    // With sub false the embedding must be induced: no network line may join the chosen vertices
    // without a counterpart in the fragment.
    bool sub, same;
    int count;
    // For each network vertex, how many of the counted fragments contain it. In the row with arcs
    // 1-2, 2-1 and 2-3, the fragment of one arc fits three times: vertex 1 is in two of them,
    // vertex 2 in three and vertex 3 in one. Induced, the arcs between 1 and 2 rule each other out
    // and 2-3 remains, hence 0, 1, 1.
    std::vector<int> marking;
  } rows[] = {
      // Every path of two edges in a triangle spans the third edge.
      {path, 3, kTriangle, false, false, 0, {0, 0, 0}},
      {path, 3, kTriangle, true, false, 6, {6, 6, 6}},
      {path, 3, kTriangle, true, true, 1, {1, 1, 1}},
      // An arc matches an arc of its direction only; an edge never matches an arc.
      {{{1, 2}}, 2, {{2, 1}}, false, false, 1, {1, 1}},
      {{{1, 2, true}}, 2, {{2, 1}, {1, 2}}, true, false, 0, {0, 0}},
      {{{1, 2}}, 3, {{1, 2}, {2, 1}, {2, 3}}, true, false, 3, {2, 3, 1}},
      {{{1, 2}}, 3, {{1, 2}, {2, 1}, {2, 3}}, false, false, 1, {0, 1, 1}},
  };
  for (const auto& row : rows) {
    TestRun t;
    // The size follows from the number of lines, which holds as long as each fragment here is a
    // tree: two lines need 3 vertices, one line needs 2.
    Network& F = MakeNetwork(t, int(row.fragment.size()) + 1, row.fragment);
    Network& G = MakeNetwork(t, row.n, row.network);
    ASSERT_TRUE(FindFragments(t.p, F, G, nullptr, nullptr, Options(row.sub, row.same), 1));
    EXPECT_EQ(t.p.CommandResults[1], row.count) << row.network.size() << row.sub;
    EXPECT_EQ(Marking(t), row.marking) << row.network.size() << row.sub;
  }
}

TEST(Fragments, LabelsComeFromTwoPartitions) {
  TestRun t;
  Network& F = MakeNetwork(t, 2, {{1, 2, true}});
  Network& G = MakeNetwork(t, 3, {{1, 2, true}, {2, 3, true}});
  clu1& c1 = AddPartition(t, {1, 2});
  clu1& c2 = AddPartition(t, {1, 2, 1});
  FragmentOptions o = Options(false, true);
  o.labeled = true;
  ASSERT_TRUE(FindFragments(t.p, F, G, &c1, &c2, o, 1));
  EXPECT_EQ(Marking(t), (std::vector<int>{1, 2, 1}));  // 1 lands on 1 or 3, 2 on 2
  // Number 3, because the two label partitions took 1 and 2.
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "3. Ind/Lab fragments like N1 in N2 (3)");
  EXPECT_EQ(LogLines(t).back(), "C 3 FRAGNSL  1 2 1 2 FALSE FALSE FALSE TRUE FALSE FALSE 1 FALSE TRUE (3)");
  // Partitions of the wrong size are refused with plain boxes.
  EXPECT_FALSE(FindFragments(t.p, F, G, &c2, &c2, o, 1));
  // Here the first partition fits the fragment and the second, with 2 entries, does not fit the 3
  // vertices of the network, so the other message appears.
  EXPECT_FALSE(FindFragments(t.p, F, G, &c1, &c1, o, 1));
  EXPECT_EQ(Boxes(t), (S{"Information: First network and first partition must be of the same dimension!",
                         "Information: Second network and second partition must be of the same dimension!"}));
}

TEST(Fragments, ValuesRelationsAndRepeatedVertices) {
  TestRun t;
  Network& F = MakeNetwork(t, 3, {{1, 2, true, 2}, {2, 3, true, 2}});
  // Two parallel edges: a path of two lines only with vertices 1 and 3 of the fragment on one vertex.
  Network& G = MakeNetwork(t, 2, {{1, 2, true, 2}, {1, 2, true, 5}});
  ASSERT_TRUE(FindFragments(t.p, F, G, nullptr, nullptr, Options(true, false), 1));
  // The fragment needs three different vertices and the network has two.
  EXPECT_EQ(t.p.CommandResults[1], 0);
  FragmentOptions o = Options(true, false);
  o.repeating = true;
  ASSERT_TRUE(FindFragments(t.p, F, G, nullptr, nullptr, o, 1));
  // A network line serves one fragment line at a time. If it could serve both, there would be
  // eight embeddings.
  EXPECT_EQ(t.p.CommandResults[1], 4);  // two start vertices, two orders of the parallel edges
  o.sameVertices = true;
  ASSERT_TRUE(FindFragments(t.p, F, G, nullptr, nullptr, o, 1));
  EXPECT_EQ(t.p.CommandResults[1], 1);
  // Counts the places of the fragment and not the different vertices: the repeated vertex counts
  // twice, giving 3 in a network of 2.
  EXPECT_EQ(t.p.Hierarchies.CurrentHierarchy->k->naprej->num, 3);
  // The values must agree: the edge of value 5 matches neither fragment line.
  o.sameVertices = false;
  o.values = true;
  ASSERT_TRUE(FindFragments(t.p, F, G, nullptr, nullptr, o, 1));
  // One edge of value 2 remains, and it cannot stand for both lines of the path.
  EXPECT_EQ(t.p.CommandResults[1], 0);
  // Relation numbers: a fragment line of relation 1 against network lines of relations 1 and 2.
  Network& F2 = MakeNetwork(t, 2, {{1, 2}});
  Network& G2 = MakeNetwork(t, 3, {{1, 2}, {2, 3}});
  // Closes the circle 1-2-3 with an arc of relation 2. Without the relations option all three arcs
  // match; with it the two of relation 1 do.
  AddLine(G2, 3, 1, 1, 2, 1, false);
  FragmentOptions r = Options(true, false);
  ASSERT_TRUE(FindFragments(t.p, F2, G2, nullptr, nullptr, r, 1));
  EXPECT_EQ(t.p.CommandResults[1], 3);
  r.relations = true;
  ASSERT_TRUE(FindFragments(t.p, F2, G2, nullptr, nullptr, r, 1));
  EXPECT_EQ(t.p.CommandResults[1], 2);
  // Cuts off the one-digit partition number and its dot, so that the check does not depend on how
  // many searches came before.
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina.substr(2), " Sub/Rel fragments like N3 in N4 (3)");
}

TEST(Fragments, TheExtractedNetworkHoldsTheMarkedVerticesAndTheMatchedLines) {
  for (bool retain : {false, true}) {
    TestRun t;
    Network& F = MakeNetwork(t, 3, kTriangle);
    Network& G = MakeNetwork(t, 6, {{1, 2, true}, {2, 3, true}, {3, 1, true}, {3, 4, true}, {5, 6, true}});
    FragmentOptions o = Options(true, true, true);
    o.retain = retain;
    ASSERT_TRUE(FindFragments(t.p, F, G, nullptr, nullptr, o, 1));
    EXPECT_EQ(Marking(t), (std::vector<int>{1, 1, 1, 0, 0, 0}));
    const Network& sub = *t.p.nets.CurrentNetwork;
    // With retain the three unmarked vertices stay in the network without lines; without it the
    // marked ones are all that is left. The edges 3-4 and 5-6 go in both cases.
    EXPECT_EQ(sub.dimen, retain ? 6 : 3);
    EXPECT_EQ(sub.LineCount(), 3u);
    ForEachLine(sub, [](LineRef, const Line& L) {
      EXPECT_LE(L.j, 3);
      EXPECT_EQ(L.k, 1);
    });
    // The vertex description is shared with the searched network and not copied, so a change made
    // through one network shows in the other.
    EXPECT_EQ(sub.vd[1].get(), G.vd[1].get());
    EXPECT_EQ(G.LineCount(), 5u);
  }
}

TEST(Fragments, TheVectorCountsWhereTheNumberedFragmentVertexLands) {
  TestRun t;
  // A path 1-2-3 whose vertex 3 is labelled 7, in a star with centre 1 and leaves 2, 3, 4 and the edge 4-5.
  Network& F = MakeNetwork(t, 3, {{1, 2, true}, {2, 3, true}});
  F.vd[1]->id = "a";
  // A numeric label is what brings the vector into being. The value 7 does not weigh the counts:
  // each landing adds 1.
  F.vd[3]->id = "7";
  Network& G = MakeNetwork(t, 5, {{1, 2, true}, {1, 3, true}, {1, 4, true}, {4, 5, true}});
  ASSERT_TRUE(FindFragments(t.p, F, G, nullptr, nullptr, Options(true, false), 1));
  // With centre 1 in the middle, the ordered pairs of its three neighbours give 3 * 2 = 6 paths;
  // with 4 in the middle, 1-4-5 and its reverse give 2.
  EXPECT_EQ(t.p.CommandResults[1], 8);
  const vec& v = *t.p.Vectors.CurrentVector;
  // The last vertex of the path lands twice on each of 2, 3 and 4 through centre 1, and once each
  // on 1 and 5 through vertex 4. The entries add up to the 8 embeddings.
  EXPECT_EQ(std::vector<double>(v.p.begin() + 1, v.p.end()), (std::vector<double>{1, 2, 2, 2, 1}));
  EXPECT_EQ(v.vsebina, "1. Sub fragments like N1 in N2 [Marking] (5)");
}

TEST(Fragments, RefusalsLeaveNothingBehind) {
  const struct {
    // Given separately because the fragment may have vertices without lines: 3 vertices with the
    // one edge 1-2 leave vertex 3 alone, and the fragment is not connected.
    int nF;
    std::vector<L> fragment;
    std::vector<L> network;
    const char* message;
  } rows[] = {
      {4, {{1, 2, true}, {3, 4, true}}, {{1, 2, true}}, "Fragment must be a connected graph!"},
      {3, {{1, 2, true}}, {{1, 2, true}}, "Fragment must be a connected graph!"},
      {2, {{1, 2, true}}, {{1, 2, true}, {2, 2}}, "In fragment searching loops are not allowed. Remove them first."},
      {2, {{1, 2, true}, {1, 1, true}}, {{1, 2, true}}, "In fragment searching loops are not allowed. Remove them first."},
      {1, {}, {{1, 2, true}}, "Fragment must have at least one line!"},
  };
  for (const auto& row : rows) {
    TestRun t;
    Network& F = MakeNetwork(t, row.nF, row.fragment);
    Network& G = MakeNetwork(t, 3, row.network);
    // Added before the search so that there is a current partition to compare with: afterwards it
    // must still be current, and the next number must still be 2.
    clu1& before = AddPartition(t, {0, 0, 0});
    EXPECT_FALSE(FindFragments(t.p, F, G, nullptr, nullptr, Options(false, true, true), 1)) << row.message;
    EXPECT_EQ(Boxes(t), (S{std::string("Warning: ") + row.message}));
    EXPECT_EQ(t.p.Partitions.CurrentPartition, &before);
    EXPECT_EQ(t.p.Partitions.NextPartitionNumber, 2);
    EXPECT_EQ(t.p.Hierarchies.HierarchyList, nullptr);
    EXPECT_EQ(t.p.nets.NextNetworkNumber, 3);
    // The result keeps the value that stands for no result, which differs from a search that ran
    // and found 0.
    EXPECT_EQ(t.p.CommandResults[1], -InfiniteInt);
  }
}

TEST(Fragments, AMarkingModeOtherThanOneAddsToTheCurrentPartition) {
  TestRun t;
  Network& F = MakeNetwork(t, 2, {{1, 2, true}});
  Network& G = MakeNetwork(t, 3, {{1, 2, true}});
  AddPartition(t, {5, 0, 1});
  ASSERT_TRUE(FindFragments(t.p, F, G, nullptr, nullptr, Options(false, true), 10001));
  // The edge covers vertices 1 and 2, so one is added to their old entries 5 and 0, while vertex 3
  // keeps its 1. No new partition is numbered.
  EXPECT_EQ(Marking(t), (std::vector<int>{6, 1, 1}));
  EXPECT_EQ(t.p.Partitions.NextPartitionNumber, 2);
  EXPECT_EQ(LogLines(t).back(), "C 1 FRAGNSNL  1 2 FALSE FALSE FALSE TRUE FALSE FALSE 1 FALSE TRUE (3)");
}

// A clock that moves on by ten seconds each time it is read, so that a long search meets the interrupt.
struct TickingClock : tk::Clock {
  double now = 45000.5;
  // The time is counted in days, so ten seconds are 10 / 86400. It moves before it is returned, so
  // two successive readings differ by the full step.
  double Now() override { return now += 10.0 / 86400.0; }
  uint64_t Ticks() override { return 1; }
};

// Takes the place of TestRun where the test needs its own clock.
struct TickingRun {
  tk::ScriptedDialogs dialogs;
  TickingClock clock;
  tk::NoEvents events;
  TempDir dir;
  // Must stay below dialogs, clock and events: it is given references to them, and members are
  // built in order of declaration and destroyed in reverse.
  Application p{dialogs, clock, events};
  TickingRun() {
    p.state.WorkingDir = dir.path();
    p.state.LogFile = dir / "log1.log";
  }
};

TEST(Fragments, TheSearchAsksWhetherToContinueAfterTheInterruptPeriod) {
  // Paths of four vertices in a complete graph of 25 vertices: 25 * 24 * 23 * 22 embeddings.
  for (bool go : {false, true}) {
    TickingRun t;
    NewCurrentNetwork(t.p.nets, 4, 0);
    Network& F = *t.p.nets.CurrentNetwork;
    for (int v = 1; v < 4; ++v) AddLine(F, v, v + 1, 1, 1, 1, true);
    NewCurrentNetwork(t.p.nets, 25, 0);
    Network& G = *t.p.nets.CurrentNetwork;
    // Starting b above a enters each pair once, giving 25 * 24 / 2 = 300 edges.
    for (int a = 1; a <= 25; ++a)
      for (int b = a + 1; b <= 25; ++b) AddLine(G, a, b, 1, 1, 1, true);
    // The number of questions depends on how often the search reads the clock, so more answers are
    // queued than the refusing run uses.
    for (int k = 0; k < 100; ++k) t.dialogs.Expect(tk::Answer{go ? tk::Answer::Yes : tk::Answer::No});
    FragmentOptions o = Options(true, false);
    // The hierarchy gets one node for each fragment, which would mean 303600 nodes in the run that
    // goes on to the end.
    o.hierarchy = false;
    ASSERT_TRUE(FindFragments(t.p, F, G, nullptr, nullptr, o, 1));
    ASSERT_FALSE(t.dialogs.shown.empty());
    EXPECT_EQ(t.dialogs.shown[0].text, "Still want to continue?");
    if (go) {
      EXPECT_EQ(t.p.CommandResults[1], 25 * 24 * 23 * 22);
    } else {
      // The first No ends the search without a second question. The call still returns true, so
      // the missing result below is what tells a stopped search from a finished one.
      EXPECT_EQ(t.dialogs.shown.size(), 1u);
      EXPECT_EQ(t.p.CommandResults[1], -InfiniteInt);  // not a completed search
      int64_t marked = 0;
      for (int v = 1; v <= 25; ++v) marked += t.p.Partitions.CurrentPartition->p[size_t(v)];
      // A finished search would mark four vertices for each embedding, 1214400 in all. A stopped
      // one leaves a partial marking, which must stay below that.
      EXPECT_LT(marked, 4 * 25 * 24 * 23 * 22);
    }
    // Holds for the stopped search as well: stopping early must not leave the lines of the network
    // changed.
    ForEachLine(G, [](LineRef, const Line& L) { EXPECT_EQ(L.k, 1); });
  }
}

}  // namespace
}  // namespace tulvo
