// Extraction by partition and by cluster, removal of vertices, 2-mode extraction, reordering, arcs between
// a vertex and a cluster, and the line commands and 2-mode networks driven by a partition.
#include "model/cluster.h"
#include "model/intlist.h"
#include "model/partition.h"
#include "transform/bypartition.h"
#include "transform/extract.h"
#include "transform_testing.h"

namespace tulvo {
namespace {

using namespace testing;

// Creates the partition at the end of the current state, makes it current, and fills it from a
// 0-based list: values[0] goes to p[1], because p is indexed by vertex number and slot 0 belongs
// to no vertex. The returned pointer stays owned by the program's lists. Nothing compares the
// length with the network, so a test can plant a partition of the wrong size.
kazclu Partition(TestRun& t, const std::vector<int>& values) {
  PartitionLists& P = t.p.Partitions;
  kazclu c = NewPartition(t.p, P.PartitionList, P.CurrentPartition, int(values.size()), true);
  for (size_t v = 0; v < values.size(); ++v) c->p[v + 1] = values[v];
  return c;
}

// Same filling as for a partition, but into the permutation list. The values are not checked here,
// so that duplicates and numbers out of range can reach ReorderNetwork.
kazclu Permutation(TestRun& t, const std::vector<int>& values) {
  PartitionLists& P = t.p.Partitions;
  kazclu c = NewPartition(t.p, P.PermutationList, P.CurrentPermutation, int(values.size()), false);
  for (size_t v = 0; v < values.size(); ++v) c->p[v + 1] = values[v];
  return c;
}

// Appends the members in the order given and sets dimen by hand, since the count is kept apart
// from the circular list. Members beyond the network are accepted.
void Cluster(TestRun& t, const std::vector<int>& members) {
  ClusterLists& C = t.p.Clusters;
  kazsku c = NewCluster(t.p, C.ClusterList, C.CurrentCluster);
  for (int v : members) AppendCircular(c->k, v);
  c->dimen = int(members.size());
}

// Leaves out slot 0 and takes exactly dimen values, so results compare directly with plain lists.
std::vector<int> Entries(const clu1& c) { return {c.p.begin() + 1, c.p.begin() + 1 + c.dimen}; }

TEST(Extract, ByPartitionTitlesMacroLineAndNewPartition) {
  TestRun t;
  for (int k = 0; k < 4; ++k) MakeNetwork(t, 50, {});
  // The second network is the source, so that its number 2 differs from the partition's number 1
  // in the titles and in the macro line.
  Network* second = t.p.nets.NetworkList->nasl;
  t.p.nets.CurrentNetwork = second;
  std::vector<int> classes;
  // Vertices 1 to 40 cycle through 2, 3, 6, 1, and vertices 41 to 50 alternate between 5 and 4.
  // The list [1-3,6] therefore picks exactly the first 40, and their numbers do not change.
  for (int v = 1; v <= 50; ++v) classes.push_back(v <= 40 ? std::vector<int>{1, 2, 3, 6}[size_t(v % 4)] : 4 + v % 2);
  kazclu c = Partition(t, classes);
  ASSERT_TRUE(ExtractSubnetwork(t.p, t.p.nets.CurrentNetwork, c, "[1-3,6]", true));
  // Result network 5, source network 2, partition 1, the class list, 1 for a new network (0 when
  // done in place), and the vertex count.
  EXPECT_EQ(LogLines(t).back(), "N 5 EXT 2 1 [1-3,6] 1 (40)");
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "5. Extracting N2 according to C1 [1-3,6] (40)");
  // The call moves c on to the extracted partition, so c no longer points at the one built above.
  EXPECT_EQ(c, t.p.Partitions.CurrentPartition);
  EXPECT_EQ(c->vsebina, "2. Extracting from C1 vertices determined by C1 [1-3,6] (40)");
  EXPECT_EQ(Entries(*c), std::vector<int>(classes.begin(), classes.begin() + 40));
  // The new network shares the vertex records of its source: the pointers are equal, not just the
  // contents.
  EXPECT_EQ(t.p.nets.CurrentNetwork->vd[40].get(), second->vd[40].get());
}

TEST(Extract, AllClassesKeepEveryVertexAndInPlaceKeepsTheNumber) {
  TestRun t;
  Network& net = MakeNetwork(t, 4, {{1, 2}, {2, 3, true}, {3, 4}, {4, 1}});
  kazclu c = Partition(t, {1, 2, 9, 1});
  // The open range also takes in class 9, so all four vertices stay.
  ASSERT_TRUE(ExtractSubnetwork(t.p, t.p.nets.CurrentNetwork, c, "[1-*]", true));
  EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), Lines(net));
  EXPECT_EQ(Entries(*c), (std::vector<int>{1, 2, 9, 1}));
  // In place: the same network, renumbered.
  t.p.nets.CurrentNetwork = &net;
  // c is now partition 2, made by the first extraction, which is why the macro line below names
  // partition 2. Vertices 1 and 4 have class 1 and become 1 and 2; of the lines only 4->1 has both
  // ends among them, and it turns into 2->1.
  ASSERT_TRUE(ExtractSubnetwork(t.p, t.p.nets.CurrentNetwork, c, "[1]", false));
  EXPECT_EQ(t.p.nets.CurrentNetwork, &net);
  EXPECT_EQ(net.dimen, 2);
  EXPECT_EQ(Lines(net), (S{"2->1 1"}));
  EXPECT_EQ(LogLines(t).back(), "N 1 EXT 1 2 [1] 0 (2)");
}

TEST(Extract, RowsOnlyGiveOneModeAndRowsWithColumnsTwoMode) {
  TestRun t;
  // The last argument makes vertices 1 to 3 rows and vertices 4 and 5 columns; dimen2 holds the
  // number of rows.
  Network& net = MakeNetwork(t, 5, {{1, 4}, {2, 5}, {3, 4}}, 3);
  kazclu c = Partition(t, {1, 1, 2, 1, 2});
  ASSERT_TRUE(ExtractSubnetwork(t.p, t.p.nets.CurrentNetwork, c, "[2]", true));
  EXPECT_EQ(t.p.nets.CurrentNetwork->dimen2, 1);  // row 3 and column 5
  t.p.nets.CurrentNetwork = &net;
  // The extraction moved c to its own result, which has two entries only. The full partition is
  // the head of the list and has to be set again before the next call.
  c = t.p.Partitions.PartitionList;
  t.p.Partitions.CurrentPartition = c;
  ASSERT_TRUE(ExtractSubnetwork(t.p, t.p.nets.CurrentNetwork, c, "[1]", true));
  EXPECT_EQ(t.p.nets.CurrentNetwork->dimen, 3);
  EXPECT_EQ(t.p.nets.CurrentNetwork->dimen2, 2);
  // Rows 1 and 2 and column 4 remain, so column 4 becomes vertex 3. The arc 2->5 loses its column
  // and 3->4 its row.
  EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), (S{"1->3 1"}));
  t.p.nets.CurrentNetwork = &net;
  t.p.Partitions.CurrentPartition = t.p.Partitions.PartitionList;
  Partition(t, {1, 1, 1, 2, 2});
  // Class 1 now covers the three rows and no column. Without columns the result is an ordinary
  // network, shown by dimen2 being 0.
  ASSERT_TRUE(ExtractSubnetwork(t.p, t.p.nets.CurrentNetwork, t.p.Partitions.CurrentPartition, "[1]", true));
  EXPECT_EQ(t.p.nets.CurrentNetwork->dimen2, 0);
}

TEST(Extract, PartitionOfAnotherSizeIsRefused) {
  TestRun t;
  MakeNetwork(t, 4, {});
  kazclu c = Partition(t, {1, 1});
  // Two entries against four vertices: the call returns false, warns, and adds no network.
  EXPECT_FALSE(ExtractSubnetwork(t.p, t.p.nets.CurrentNetwork, c, "[1]", true));
  EXPECT_EQ(NetworkCount(t), 1);
  EXPECT_EQ(Boxes(t).back(), "Warning: Network and Partition of equal size needed!");
}

TEST(Extract, RemoveSelectedVerticesInPlace) {
  TestRun t;
  Network& net = MakeNetwork(t, 5, {{1, 2}, {1, 3}, {3, 5, true}, {5, 4}});
  // Taken before the removal, to show that old vertex 3 moves to place 2 as the same object.
  const Vertex* kept = net.vd[3].get();
  // The 9 lies beyond the five vertices and has no effect, yet it stays in the titles and the
  // macro line as typed.
  RemoveSelectedVertices(t.p, "[2,4,9]", false);
  EXPECT_EQ(t.p.nets.CurrentNetwork, &net);
  EXPECT_EQ(net.dimen, 3);
  EXPECT_EQ(net.vd[2].get(), kept);
  EXPECT_EQ(Lines(net), (S{"1->2 1", "2-3 1"}));
  // The new partition describes the network before the removal: 1 for a kept vertex, 0 for a
  // removed one. Its title therefore ends in (5) while the network's ends in (3).
  EXPECT_EQ(Entries(*t.p.Partitions.CurrentPartition), (std::vector<int>{1, 0, 1, 0, 1}));
  EXPECT_EQ(net.vsebina, "1. Removing vertices [2,4,9] from N1 (3)");
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "1. Removing vertices [2,4,9] from N1 (5)");
  EXPECT_EQ(LogLines(t).back(), "N 1 REMVERT 1 [2,4,9] 0 (3)");
}

TEST(Extract, ByCluster) {
  TestRun t;
  Network& net = MakeNetwork(t, 6, {{5, 2}, {2, 3}, {5, 5}});
  Cluster(t, {5, 2});
  ASSERT_TRUE(ExtractSubnetworkByCluster(t.p, t.p.nets.CurrentNetwork, true));
  // The new numbers follow the vertex numbers, not the order in the cluster: 2 becomes 1 and 5
  // becomes 2, although 5 was entered first. Hence 5->2 reads 2->1, and the loop on 5 reads 2->2.
  EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), (S{"2->1 1", "2->2 1"}));
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "2. Extracting N1 according to Cluster1 (2)");
  EXPECT_EQ(LogLines(t).back(), "N 2 EXTS 1 1 1 (2)");
  // A member beyond the network changes nothing.
  t.p.nets.CurrentNetwork = &net;
  Cluster(t, {1, 7});
  // One member out of range refuses the whole call, even in place, so net keeps its six vertices.
  // The count of 2 below comes from the first extraction.
  EXPECT_FALSE(ExtractSubnetworkByCluster(t.p, t.p.nets.CurrentNetwork, false));
  EXPECT_EQ(net.dimen, 6);
  EXPECT_EQ(NetworkCount(t), 2);
}

TEST(Extract, TwoModeWithTheSameListTwice) {
  TestRun t;
  Network& net = MakeNetwork(t, 3, {{2, 1}, {1, 3, true}, {3, 3}});
  Partition(t, {1, 1, 1});
  // Every vertex is both row and column here: rows are 1 to 3 and the column of vertex v is v + 3.
  ASSERT_TRUE(ExtractTwoModeNetwork(t.p, "[1]", "[1]"));
  const Network& two = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(two.dimen, 6);
  EXPECT_EQ(two.dimen2, 3);
  // The arc 2->1 runs from row 2 to column 4, the loop on 3 becomes 3->6, and the edge 1-3 appears
  // once, as 1-6, with no second copy 3-4.
  EXPECT_EQ(Lines(two), (S{"2->4 1", "1-6 1", "3->6 1"}));
  EXPECT_EQ(two.vd[1].get(), net.vd[1].get());
  // One record cannot serve two places, so the column gets its own vertex object, with the same id
  // and the same shared description cell.
  EXPECT_NE(two.vd[4].get(), net.vd[1].get());
  EXPECT_EQ(two.vd[4]->id, "v1");
  EXPECT_EQ(two.vd[4]->opis.get(), net.vd[1]->opis.get());
  EXPECT_EQ(Entries(*t.p.Partitions.CurrentPartition), (std::vector<int>{1, 1, 1, 1, 1, 1}));
}

TEST(Extract, TwoModeArcFromColumnToRowKeepsItsDirection) {
  TestRun t;
  MakeNetwork(t, 3, {{2, 1, false, 4}, {1, 3}});
  Partition(t, {1, 2, 1});
  ASSERT_TRUE(ExtractTwoModeNetwork(t.p, "[1]", "[2]"));
  // Rows are the old vertices 1 and 3, and the column is old vertex 2, now number 3. The arc 2->1
  // starts in the column and must come out as 3->1 with its value 4; 1->3 joins two rows and is
  // dropped.
  EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), (S{"3->1 4"}));
  EXPECT_EQ(LogLines(t).back(), "N 2 EXT2M 1 1 [1] [2] (3)");
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "2. 2-Mode Network obtained from N1 according to C1 [1] [2] (3)");
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "2. Extracting from C1 vertices determined by C1 [1] [2] (3)");
}

TEST(Reorder, PermutationRenumbersTheVertices) {
  TestRun t;
  Network& net = MakeNetwork(t, 3, {{1, 3, false, 5}, {2, 3, true}});
  // Entry k names the old vertex that takes place k, so old 3 becomes 1, old 1 becomes 2 and old 2
  // becomes 3. The arc 1->3 turns into 2->1, and the edge 2-3 is listed as 1-3.
  Permutation(t, {3, 1, 2});
  ASSERT_TRUE(ReorderNetwork(t.p, t.p.nets.CurrentNetwork));
  const Network& r = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(Lines(r), (S{"2->1 5", "1-3 1"}));
  EXPECT_EQ(r.vd[1].get(), net.vd[3].get());
  EXPECT_EQ(r.vsebina, "2. Reordering of N1 according to P1 (3)");
  EXPECT_EQ(LogLines(t).back(), "N 2 REOR 1 1 (3)");
  // The identity keeps the line order.
  t.p.nets.CurrentNetwork = &net;
  Permutation(t, {1, 2, 3});
  ASSERT_TRUE(ReorderNetwork(t.p, t.p.nets.CurrentNetwork));
  EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), Lines(net));
}

TEST(Reorder, WhatIsNoPermutationOfTheVerticesIsRefused) {
  // One case for each way to fail: too short, 1 given twice so that 3 is missing, and a value
  // above the vertex count. Each gets a fresh run, so the network count starts again.
  for (const std::vector<int>& perm : {std::vector<int>{1, 2}, std::vector<int>{1, 1, 2}, std::vector<int>{1, 4, 2}}) {
    TestRun t;
    MakeNetwork(t, 3, {{1, 2}});
    Permutation(t, perm);
    EXPECT_FALSE(ReorderNetwork(t.p, t.p.nets.CurrentNetwork));
    EXPECT_EQ(NetworkCount(t), 1);
    EXPECT_EQ(Boxes(t).back(), "Warning: Cannot Reorder!");
  }
}

TEST(ArcsVertexCluster, MembersOutsideTheNetworkArePassedOver) {
  TestRun t;
  Network& net = MakeNetwork(t, 10, {});
  Cluster(t, {2, 5, 99});
  // The flag true draws arcs from the vertex to the members, false from the members to the vertex.
  // Member 99 is skipped, and the call still succeeds.
  ASSERT_TRUE(AddArcsVertexCluster(t.p, 1, true));
  EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), (S{"1->2 1", "1->5 1"}));
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "2. Arcs from Vertex 1 to Cluster S1 added in N1 (10)");
  EXPECT_EQ(LogLines(t).back(), "N 2 VERTCLUST 1 1 [1] (10)");
  // Works on network 2, the result of the call before, so the first two arcs are still there.
  // Vertex 5 is itself a member and gets a loop.
  ASSERT_TRUE(AddArcsVertexCluster(t.p, 5, false));
  EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), (S{"1->2 1", "1->5 1", "2->5 1", "5->5 1"}));
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "3. Arcs from Cluster S1 to Vertex 5 added in N2 (10)");
  EXPECT_EQ(LogLines(t).back(), "N 3 CLUSTVERT 2 1 [5] (10)");
  EXPECT_EQ(net.LineCount(), 0u);
  // A vertex outside the network is refused, unlike a member outside it.
  EXPECT_FALSE(AddArcsVertexCluster(t.p, 11, true));
  EXPECT_EQ(NetworkCount(t), 3);
}

// ---------------------------------------------------------------- lines by partition

TEST(LinesByPartition, RemovingLinesBetweenClusters) {
  TestRun t;
  Network& net = MakeNetwork(t, 3, {{1, 2}, {2, 2}, {3, 1, true}});
  Partition(t, {4, 4, 4});
  // The last argument 0 changes the network in place, 1 makes a new one. With one class for all
  // vertices no line crosses, so nothing is removed.
  RemoveLinesBetweenClusters(t.p, 0);
  EXPECT_EQ(Lines(net), (S{"1->2 1", "2->2 1", "1-3 1"}));
  EXPECT_EQ(net.vsebina, "1. Removing lines between clusters of N1 according to C1 (3)");
  EXPECT_EQ(LogLines(t).back(), "N 1 REMBETWCLU 1 1 0 (3)");
  Partition(t, {1, 2, 3});
  RemoveLinesBetweenClusters(t.p, 1);
  // Three different classes leave only the loop, whose two ends are the same vertex.
  EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), (S{"2->2 1"}));
  EXPECT_EQ(LogLines(t).back(), "N 2 REMBETWCLU 1 2 1 (3)");
}

TEST(LinesByPartition, RemovingLinesInsideSelectedClusters) {
  TestRun t;
  Network& net = MakeNetwork(t, 4, {{1, 2}, {3, 4}, {2, 2}, {1, 3}});
  Partition(t, {1, 1, 2, 2});
  RemoveLinesInsideClusters(t.p, "[1]", 0);
  // Both 1->2 and the loop on 2 lie inside class 1. The arc 3->4 is inside class 2, which was not
  // selected, and 1->3 crosses between classes.
  EXPECT_EQ(Lines(net), (S{"3->4 1", "1->3 1"}));
  EXPECT_EQ(net.vsebina, "1. Removing lines inside clusters of N1 according to C1 [1] (4)");
  EXPECT_EQ(LogLines(t).back(), "N 1 REMLINCLU 1 1 [1] 0 (4)");
}

TEST(LinesByPartition, RemovingArcsOrEdgesBetweenTwoClusters) {
  TestRun t;
  Network& net = MakeNetwork(t, 3, {{1, 2}, {2, 1}, {3, 1}, {1, 2, true}});
  Partition(t, {1, 2, 2});
  // For arcs the order of the clusters counts: 2->1 and 3->1 run from class 2 to class 1 and go,
  // while 1->2 runs the other way and stays. The edge is not touched.
  RemoveLinesBetweenTwoClusters(t.p, false, 2, 1, 1);
  EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), (S{"1->2 1", "1-2 1"}));
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina,
            "2. Removing arcs from cluster 2 to cluster 1 of N1 according to C1 [2,1] (3)");
  EXPECT_EQ(LogLines(t).back(), "N 2 REMBTW2CLUA 1 1  [2,1,1] (3)");
  t.p.nets.CurrentNetwork = &net;
  // For edges the order does not matter: the edge 1-2 goes although its first end is in class 1.
  // The three arcs stay.
  RemoveLinesBetweenTwoClusters(t.p, true, 2, 1, 0);
  EXPECT_EQ(Lines(net), (S{"1->2 1", "2->1 1", "3->1 1"}));
  EXPECT_EQ(net.vsebina, "1. Removing edges between clusters 2 and 1 of N1 according to C1 [2,1] (3)");
  EXPECT_EQ(LogLines(t).back(), "N 1 REMBTW2CLUE 1 1  [2,1,0] (3)");
}

TEST(LinesByPartition, DirectingByClasses) {
  struct Case {
    std::vector<int> classes;
    bool increasing, del;
    S lines;
    std::string title;
  };
  // Increasing points the edge from the lower class to the higher, so classes 2 and 1 give 2->1.
  // Equal classes give no direction: the edge becomes two opposite arcs, each with the full value
  // 3, or disappears when del is set.
  for (const Case& c : {Case{{2, 1}, true, false, {"2->1 3"}, "2. Directed Network [INC] of N1 according to C1 (2)"},
                        Case{{2, 1}, false, false, {"1->2 3"}, "2. Directed Network [DEC] of N1 according to C1 (2)"},
                        Case{{1, 1}, true, false, {"1->2 3", "2->1 3"}, "2. Directed Network [INC] of N1 according to C1 (2)"},
                        Case{{1, 1}, true, true, {}, "2. Directed Network [INC DEL] of N1 according to C1 (2)"}}) {
    TestRun t;
    MakeNetwork(t, 2, {{1, 2, true, 3, 1, "e"}});
    Partition(t, c.classes);
    DirectLinesByPartition(t.p, c.increasing, c.del, 1);
    const Network& net = *t.p.nets.CurrentNetwork;
    EXPECT_EQ(Lines(net), c.lines);
    // Both arcs made from one edge must carry its label. In the deleting case there is no line to
    // visit.
    ForEachLine(net, [&](LineRef e, const Line&) { EXPECT_EQ(net.LineLabel(e), "e"); });
    EXPECT_EQ(net.vsebina, c.title);
    EXPECT_EQ(LogLines(t).back(),
              std::string("N 2 ") + (c.increasing ? "ETOAINC" : "ETOADEC") + " 1 1 1" + (c.del ? " DEL" : "") + " (2)");
  }
}

TEST(LinesByPartition, TwoModeNetworkOfAPartition) {
  TestRun t;
  Partition(t, {2, 2, 5});
  // There is no network yet, so the rows get newly made vertices, whose description cell is
  // shared. Only classes 2 and 5 occur, and they become columns 4 and 5.
  ASSERT_TRUE(MakeTwoModeNetworkFromPartition(t.p, true));
  const Network& a = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(a.dimen, 5);
  EXPECT_EQ(a.dimen2, 3);
  EXPECT_EQ(a.vd[4]->id, "c2");
  EXPECT_EQ(a.vd[5]->id, "c5");
  EXPECT_EQ(a.vd[2]->opis.get(), a.vd[1]->opis.get());
  EXPECT_EQ(Lines(a), (S{"1->4 1", "2->4 1", "3->5 1"}));
  EXPECT_EQ(a.vsebina, "1. 2-Mode network [Existed Clusters only] obtained from C1 (5)");
  EXPECT_EQ(LogLines(t).back(), "N 1 PART2MODE 1 1 (5)");
  // With all class values, and a current network of the partition's size whose records the rows share.
  Network& net = MakeNetwork(t, 3, {});
  ASSERT_TRUE(MakeTwoModeNetworkFromPartition(t.p, false));
  const Network& b = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(b.dimen, 9);
  // Every value from 0 to the highest class gets a column, 3 + 6 = 9 vertices in all. Class m
  // stands at 4 + m, so class 2 is vertex 6 and class 5 is vertex 9.
  for (int m = 0; m <= 5; ++m) EXPECT_EQ(b.vd[size_t(4 + m)]->id, "c" + IntToText(m));
  EXPECT_EQ(b.vd[1].get(), net.vd[1].get());
  EXPECT_EQ(Lines(b), (S{"1->6 1", "2->6 1", "3->9 1"}));
  EXPECT_EQ(b.vsebina, "3. 2-Mode network [All Clusters] obtained from C1 (9)");
  EXPECT_EQ(LogLines(t).back(), "N 3 PART2MODENET 1 2 0 (9)");
}

TEST(LinesByPartition, TwoModeNetworkRefusesClassesItCannotNumber) {
  TestRun t;
  Partition(t, {1, -2});
  // A negative class is refused even when only the existing classes are wanted.
  EXPECT_FALSE(MakeTwoModeNetworkFromPartition(t.p, true));
  Partition(t, {1, 999999999});
  // One column for every value from 0 up would need a thousand million columns, so the call
  // refuses before adding a network.
  EXPECT_FALSE(MakeTwoModeNetworkFromPartition(t.p, false));
  EXPECT_EQ(NetworkCount(t), 0);
  // Existing classes only numbers the classes that occur, however large.
  ASSERT_TRUE(MakeTwoModeNetworkFromPartition(t.p, true));
  EXPECT_EQ(t.p.nets.CurrentNetwork->vd[4]->id, "c999999999");
}

}  // namespace
}  // namespace tulvo
