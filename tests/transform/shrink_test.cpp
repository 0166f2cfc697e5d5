// Shrinking by a partition or a hierarchy: the numbering of the new vertices, merged and copied lines,
// the minimum number of merged lines, the vertex records, titles and macro lines, the block types, and
// the refusal of classes that would get no new vertex.
#include "model/hierarchy.h"
#include "model/intlist.h"
#include "model/partition.h"
#include "transform/shrink.h"
#include "transform_testing.h"

namespace tulvo {
namespace {

using namespace testing;

kazclu Partition(TestRun& t, const std::vector<int>& values) {
  PartitionLists& P = t.p.Partitions;
  kazclu c = NewPartition(t.p, P.PartitionList, P.CurrentPartition, int(values.size()), true);
  for (size_t v = 0; v < values.size(); ++v) c->p[v + 1] = values[v];
  return c;
}

std::vector<int> Entries(const clu1& c) { return {c.p.begin() + 1, c.p.begin() + 1 + c.dimen}; }

void Place(Network& net, int v, double x, double y) {
  net.vd[size_t(v)]->x = x;
  net.vd[size_t(v)]->y = y;
}

// Six vertices: clusters {1, 2} and {3, 4}, vertices 5 and 6 unshrunk.
Network& SixVertices(TestRun& t) {
  Network& net = MakeNetwork(t, 6, {{1, 3, false, 2}, {2, 4, false, 3}, {3, 1, false, 1}, {1, 2, false, 5},
                                    {5, 6, false, 4}, {5, 1, false, 1}, {2, 3, true, 2}, {1, 3, false, 7, 2}});
  Place(net, 1, 0.1, 0.2);
  Place(net, 2, 0.3, 0.4);
  Partition(t, {1, 1, 2, 2, 0, 0});
  return net;
}

TEST(Shrink, MergedLinesSumTheirValuesAndKeepKindDirectionAndRelationApart) {
  TestRun t;
  Network& src = SixVertices(t);
  ASSERT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, 1, 0, 0, true, true));
  const Network& net = *t.p.nets.CurrentNetwork;
  ASSERT_NE(&net, &src);
  EXPECT_EQ(net.dimen, 4);
  // Opposite arcs stay two arcs, an edge stays beside the arcs, relation 2 is merged on its own; the line
  // between the unshrunk vertices is copied; a line inside a cluster becomes a loop.
  EXPECT_EQ(Lines(net), (S{"1->2 5", "2->1 1", "1->1 5", "3->4 4", "3->1 1", "1-2 2", "1->2 r2 7"}));
  ForEachLine(net, [](LineRef, const Line& L) { EXPECT_EQ(L.k, 1); });
  EXPECT_EQ(Entries(*t.p.Partitions.CurrentPartition), (std::vector<int>{1, 2, 0, 0}));
  // A cluster of two: "#" and its first member's label, at its members' mean position, with an empty
  // description of its own; an unshrunk vertex keeps its record.
  EXPECT_EQ(net.vd[1]->id, "#v1");
  EXPECT_NEAR(net.vd[1]->x, 0.2, 1e-12);
  EXPECT_NEAR(net.vd[1]->y, 0.3, 1e-12);
  EXPECT_EQ(net.vd[1]->opis->text, "");
  EXPECT_EQ(net.vd[3].get(), src.vd[5].get());
  EXPECT_EQ(net.vd[4].get(), src.vd[6].get());
  EXPECT_EQ(src.LineCount(), 8u);  // the source is unchanged
}

TEST(Shrink, MinimumNumberOfLinks) {
  struct Case {
    int minimum;
    S lines;
  };
  for (const Case& c : {Case{0, {"1->2 5", "2->1 1", "1->1 5", "3->4 4", "3->1 1", "1-2 2", "1->2 r2 7"}},
                        Case{2, {"1->2 5"}}, Case{3, {}}}) {
    TestRun t;
    SixVertices(t);
    ASSERT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, c.minimum, 0, 0, false, true));
    EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), c.lines) << c.minimum;
  }
}

TEST(Shrink, TitlesAndMacroLines) {
  TestRun t;
  for (int k = 0; k < 3; ++k) MakeNetwork(t, 12, {});
  for (int k = 0; k < 3; ++k) Partition(t, std::vector<int>(12, 0));
  Network* second = t.p.nets.NetworkList->nasl;
  t.p.nets.CurrentNetwork = second;
  ASSERT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, 1, 0, 0, true, true));
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "4. Shrinking N2 according to C3 [1,0] (12)");
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "4. Shrinking C3 [0] (12)");
  EXPECT_EQ(LogLines(t).back(), "N 4 SHR 2 3 [1 ,0,1] (12)");
  // Degree density writes its density; without a new partition the option is 2.
  t.p.nets.CurrentNetwork = second;
  t.p.Partitions.CurrentPartition = t.p.Partitions.PartitionList->nasl->nasl;
  ASSERT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, -10, 0.5, 0, false, true));
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "5. Shrinking N2 according to C3 [-10 0.500,0] (12)");
  EXPECT_EQ(LogLines(t).back(), "N 5 SHR 2 3 [-10  0.500,0,2] (12)");
  // No macro line when none is asked for.
  const size_t logged = LogLines(t).size();
  t.p.nets.CurrentNetwork = second;
  ASSERT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, 1, 0, 0, false, false));
  EXPECT_EQ(LogLines(t).size(), logged);
}

TEST(Shrink, AllClassesZeroKeepEveryVertexAndRecord) {
  TestRun t;
  Network& src = MakeNetwork(t, 3, {{1, 2}, {2, 3, true}, {3, 3}});
  Partition(t, {0, 0, 0});
  ASSERT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, 1, 0, 0, false, true));
  const Network& net = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(net.dimen, 3);
  EXPECT_EQ(Lines(net), (S{"1->2 1", "2-3 1", "3->3 1"}));
  for (int v = 1; v <= 3; ++v) EXPECT_EQ(net.vd[size_t(v)].get(), src.vd[size_t(v)].get());
}

TEST(Shrink, ClusterLeftUnshrunkAndClusterOfOneMember) {
  TestRun t;
  Network& src = MakeNetwork(t, 5, {{1, 2}, {2, 4}, {5, 1}});
  src.vd[5]->opis = NewDescCell(" box ic Red");
  Partition(t, {3, 0, 3, 0, 1});
  ASSERT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, 1, 0, 3, true, true));
  const Network& net = *t.p.nets.CurrentNetwork;
  // The class-0 vertices 2 and 4 are one vertex (1), vertex 5 alone is cluster 2, vertices 1 and 3 stay.
  EXPECT_EQ(net.dimen, 4);
  EXPECT_EQ(Entries(*t.p.Partitions.CurrentPartition), (std::vector<int>{0, 1, 3, 3}));
  EXPECT_EQ(Lines(net), (S{"3->1 1", "1->1 1", "2->3 1"}));
  EXPECT_EQ(net.vd[1]->id, "#v2");
  EXPECT_EQ(net.vd[2]->id, "v5");
  EXPECT_NE(net.vd[2].get(), src.vd[5].get());
  EXPECT_EQ(net.vd[2]->opis.get(), src.vd[5]->opis.get());
  EXPECT_EQ(net.vd[3].get(), src.vd[1].get());
  EXPECT_EQ(net.vsebina, "2. Shrinking N1 according to C1 [1,3] (4)");
  // The partition is as it was.
  EXPECT_EQ(Entries(*t.p.Partitions.PartitionList), (std::vector<int>{3, 0, 3, 0, 1}));
}

TEST(Shrink, TwoModeNetworkKeepsItsRowClusters) {
  TestRun t;
  MakeNetwork(t, 5, {{1, 4}, {2, 5}, {3, 4}}, 3);
  Partition(t, {1, 1, 2, 3, 3});
  ASSERT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, 1, 0, 0, false, true));
  EXPECT_EQ(t.p.nets.CurrentNetwork->dimen, 3);
  EXPECT_EQ(t.p.nets.CurrentNetwork->dimen2, 2);
}

TEST(Shrink, FurtherValuesAreAveraged) {
  TestRun t;
  Network& src = MakeNetwork(t, 3, {});
  src.vd[1]->koord = std::make_unique<std::vector<double>>(std::vector<double>{2, 4, 6});
  src.vd[2]->koord = std::make_unique<std::vector<double>>(std::vector<double>{4, 8});
  Partition(t, {1, 1, 0});
  ASSERT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, 1, 0, 0, false, true));
  ASSERT_TRUE(t.p.nets.CurrentNetwork->vd[1]->koord);
  EXPECT_EQ(*t.p.nets.CurrentNetwork->vd[1]->koord, (std::vector<double>{3, 6, 3}));
}

TEST(Shrink, NegativeOrMissingClassesAreRefused) {
  for (const std::vector<int>& classes : {std::vector<int>{1, -1, 0}, std::vector<int>{1, 999999998, 0}}) {
    TestRun t;
    MakeNetwork(t, 3, {{1, 2}});
    Partition(t, classes);
    Network* before = t.p.nets.CurrentNetwork;
    EXPECT_FALSE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, 1, 0, 0, true, true));
    EXPECT_EQ(t.p.nets.CurrentNetwork, before);
    EXPECT_EQ(NetworkCount(t), 1);
    EXPECT_EQ(t.p.Partitions.NextPartitionNumber, 2);
    EXPECT_TRUE(LogLines(t).empty() || LogLines(t).back().find("SHR") == std::string::npos);
    ASSERT_FALSE(Boxes(t).empty());
    EXPECT_EQ(Boxes(t).back().rfind("Warning: ", 0), 0u);
  }
  // A negative class that is left unshrunk is fine.
  TestRun t;
  MakeNetwork(t, 3, {{1, 2}});
  Partition(t, {1, -1, 1});
  EXPECT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, 1, 0, -1, false, true));
  EXPECT_EQ(t.p.nets.CurrentNetwork->dimen, 2);
}

// ---------------------------------------------------------------- block types

struct BlockCase {
  const char* what;
  int n;
  std::vector<L> lines;
  std::vector<int> classes;
  int type;
  double density;
  S expected;
};

TEST(Shrink, BlockTypes) {
  // Clusters {1, 2} (new 1) and {4} (new 2); vertex 3 unshrunk (new 3).
  const std::vector<int> two = {1, 1, 0, 2};
  const std::vector<L> triangle = {{1, 2, true}, {2, 3, true}, {1, 3, true}};
  std::vector<L> triangleLoop = triangle;
  triangleLoop.push_back({1, 1});
  const BlockCase cases[] = {
      {"null without lines", 4, {}, two, 1, 0,
       {"3->1 1", "3->2 1", "1->3 1", "2->3 1", "1->1 1", "1->2 1", "2->1 1", "2->2 1"}},
      {"complete without lines: a loop on the cluster of one", 4, {}, two, 2, 0, {"2->2 1"}},
      {"density 0", 4, {{3, 4, false, 5}}, two, 10, 0,
       {"3->1 1", "3->2 1", "1->3 1", "2->3 1", "1->1 1", "1->2 1", "2->1 1", "2->2 1"}},
      {"complete triangle", 3, triangle, {1, 1, 1}, 2, 0, {"1->1 1"}},
      {"row-dominant triangle", 3, triangle, {1, 1, 1}, 3, 0, {}},
      {"row-dominant triangle with a loop", 3, triangleLoop, {1, 1, 1}, 3, 0, {"1->1 1"}},
      {"null with one arc", 2, {{1, 2}}, {1, 2}, 1, 0, {"1->1 1", "2->1 1", "2->2 1"}},
      {"lines between unshrunk vertices are copied with value 1", 3, {{1, 2, false, 7, 1, "x"}}, {0, 0, 1}, 3, 0,
       {"2->3 1"}},
      // Cluster {1, 2} sends every member's one arc to {3}; unshrunk 4 gets arcs from both members.
      {"col-functional", 4, {{1, 3}, {2, 3}, {1, 4}, {2, 4}}, {1, 1, 2, 0}, 9, 0, {"1->3 1", "1->2 1"}},
      {"row-regular", 4, {{1, 3}, {2, 3}, {1, 4}, {2, 4}}, {1, 1, 2, 0}, 5, 0, {"1->3 1", "1->2 1"}},
      {"col-regular: one member of {1, 2} reaches 3", 4, {{1, 3}}, {1, 1, 2, 0}, 6, 0, {"1->2 1"}},
      {"regular needs both ways", 4, {{1, 3}}, {1, 1, 2, 0}, 7, 0, {}},
      {"row-functional: 3 and 4 get one line each from {1, 2}", 4, {{1, 3}, {2, 4}}, {1, 1, 2, 0}, 8, 0,
       {"1->3 1", "1->2 1"}},
      {"col-dominant: 3 gets lines from both members", 4, {{1, 3}, {2, 3}}, {1, 1, 2, 0}, 4, 0, {"1->2 1"}},
      {"density one half", 4, {{1, 3}, {1, 4}, {3, 4, true}}, {1, 1, 2, 2}, 10, 0.5, {"1->2 1", "2->2 1"}},
  };
  for (const BlockCase& c : cases) {
    TestRun t;
    Network& src = MakeNetwork(t, c.n, c.lines);
    Partition(t, c.classes);
    ASSERT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, -c.type, c.density, 0, false, true)) << c.what;
    const Network& net = *t.p.nets.CurrentNetwork;
    EXPECT_EQ(Lines(net), c.expected) << c.what;
    ForEachLine(net, [&](LineRef e, const Line& L) {
      EXPECT_EQ(L.k, 1) << c.what;
      if (L.opis) EXPECT_EQ(net.LineLabel(e), "x") << c.what;
    });
    EXPECT_EQ(src.LineCount(), c.lines.size());
  }
}

TEST(Shrink, NullImageTooLargeToHoldIsRefused) {
  TestRun t;
  t.p.state.MemoryBudget = 1000;
  const int n = 100000;
  MakeNetwork(t, n, {});
  std::vector<int> classes(static_cast<size_t>(n));
  for (int v = 0; v < n; ++v) classes[size_t(v)] = v + 1;
  Partition(t, classes);
  EXPECT_FALSE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, -1, 0, 0, false, true));
  EXPECT_EQ(NetworkCount(t), 1);
  EXPECT_EQ(Boxes(t).back(), "Warning: Not enough memory!");
}

// ---------------------------------------------------------------- hierarchies

TEST(Shrink, ByHierarchyCloseCutAndBorderNodes) {
  TestRun t;
  Network& src = MakeNetwork(t, 7, {{1, 2}, {3, 4}, {5, 6, true}, {6, 7}, {5, 5}, {2, 5}});
  HierarchyLists& H = t.p.Hierarchies;
  kazhi h = NewHierarchy(t.p, H.HierarchyList, H.CurrentHierarchy);
  h->dimen = 7;
  kaza top = AddChildNode(h->k, "Top", "", 2, 0, kNodeClose, 0);
  kaza inner = AddChildNode(top, "Inner", "", 3, 0, kNodeClose, 0);
  AppendCircular(top->cluster, 1);
  AppendCircular(inner->cluster, 2);
  kaza cut = AddChildNode(h->k, "Cut", "", 4, 0, kNodeCut, 0);
  AppendCircular(cut->cluster, 3);
  AppendCircular(cut->cluster, 4);
  kaza border = AddChildNode(h->k, "B", "", 5, 0, kNodeBorder, 0);
  AppendCircular(border->cluster, 5);
  AppendCircular(border->cluster, 6);
  ASSERT_TRUE(ShrinkNetworkByHierarchy(t.p, t.p.nets.CurrentNetwork, 1, 0));
  const Network& net = *t.p.nets.CurrentNetwork;
  // Top's subtree (1, 2) is cluster 1, the Cut node's (3, 4) cluster 2, Border vertices 5 and 6 and the
  // vertex 7 of no node stay single (3, 4, 5).
  EXPECT_EQ(net.dimen, 5);
  EXPECT_EQ(net.vd[1]->id, "Top");
  EXPECT_EQ(net.vd[2]->id, "");
  EXPECT_EQ(net.vd[2]->opis->text, " empty x_fact 0.01 y_fact 0.01");
  EXPECT_EQ(net.vd[3]->id, "");
  EXPECT_EQ(net.vd[3]->opis->text, " empty x_fact 0.01 y_fact 0.01");
  EXPECT_NE(net.vd[3].get(), src.vd[5].get());
  EXPECT_EQ(net.vd[5].get(), src.vd[7].get());
  // Lines between two Border vertices are not copied; the others are.
  EXPECT_EQ(Lines(net), (S{"1->1 1", "2->2 1", "4->5 1", "1->3 1"}));
  EXPECT_EQ(net.vsebina, "2. Shrinking N1 according to H1 [1] (5)");
  EXPECT_EQ(LogLines(t).back(), "N 2 SHRH 1 1  [1] (5)");
  t.p.nets.CurrentNetwork = &src;
  ASSERT_TRUE(ShrinkNetworkByHierarchy(t.p, t.p.nets.CurrentNetwork, -10, 0.5));
  EXPECT_EQ(LogLines(t).back(), "N 3 SHRH 1 1  [-10 0.500] (5)");
}

TEST(Shrink, HierarchyWithAVertexBeyondTheNetworkIsRefused) {
  TestRun t;
  MakeNetwork(t, 3, {});
  HierarchyLists& H = t.p.Hierarchies;
  kazhi h = NewHierarchy(t.p, H.HierarchyList, H.CurrentHierarchy);
  kaza node = AddChildNode(h->k, "x", "", 2, 0, kNodeClose, 0);
  AppendCircular(node->cluster, 9);
  EXPECT_FALSE(ShrinkNetworkByHierarchy(t.p, t.p.nets.CurrentNetwork, 1, 0));
  EXPECT_EQ(NetworkCount(t), 1);
  EXPECT_EQ(Boxes(t).back(), "Warning: Number in hierarchy to big!");
}

}  // namespace
}  // namespace tulvo
