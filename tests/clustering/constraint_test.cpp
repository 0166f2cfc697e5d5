// Clustering with a relational constraint, the cuts and subtrees of its cluster tree and the
// symmetric-acyclic decomposition: hand-traced small networks, random networks against SciPy, NetworkX
// and a brute-force greedy linkage, the refusals, and the macro lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <stdexcept>

#include "clustering/clustering_testing.h"
#include "clustering/clustertree.h"
#include "clustering/relconstraint.h"
#include "clustering/symacyclic.h"
#include "model/hierarchy.h"

namespace tulvo {
namespace {

using testing::L;
using testing::LogLines;
using testing::MakeNetwork;
using testing::MakeVector;
using testing::TestRun;

// Entries are numbered from 1, so slot 0 is dropped and index k of the result stands for vertex or
// node k + 1.
std::vector<double> Values(const vec& v) { return std::vector<double>(v.p.begin() + 1, v.p.end()); }
std::vector<int> Values(const clu1& c) { return std::vector<int>(c.p.begin() + 1, c.p.end()); }

// Goes by the vector's number, not its place in the list. An unknown number throws, which ends the
// test with a failure, since a reference cannot stand for "not found".
vec& VectorNumber(TestRun& t, int number) {
  for (vec* v = t.p.Vectors.VectorList; v; v = v->nasl)
    if (v->oznaka_tabele == number) return *v;
  throw std::runtime_error("no vector");
}
int Count(const clu1* c) {
  int k = 0;
  for (; c; c = c->nasl) ++k;
  return k;
}
int CountNetworks(TestRun& t) {
  int k = 0;
  for (Network* n = t.p.nets.NetworkList; n; n = n->nasl) ++k;
  return k;
}

// ---------------------------------------------------------------- the clustering

struct MergeCase {
  const char* name;
  int n;
  std::vector<L> lines;
  bool undirected;
  // Method 1 is Minimum, 2 Maximum and 3 Average; strategy 1 is Strict, 2 Leader and 3 Tolerant.
  int method, strategy;
  // Entry k is the parent of node k, 0 when it has none. Nodes 1 to n are the vertices and n + 1
  // to 2n - 1 the clusters, so with n = 3 the tree {4, 4, 5, 5, 0} joins 1 and 2 into 4, then 3
  // and 4 into 5.
  std::vector<int> tree;
  // Goes by the same node numbers, with -1 for vertices and for cluster numbers that were not
  // used.
  std::vector<double> heights;
  std::vector<int> order;
};

TEST(RelationalConstraint, MergesFollowMethodStrategyAndTies) {
  const double no = -1;
  // a→b, b→a, a→x, x→b, b→x, x→z, z→a: a and b merge at 1, x and z at 0.5, then the two clusters at the
  // Minimum 2, the Maximum 10 or the Average (2 + 4 + 6 + 10) / 4 of the input lines between them.
  const std::vector<L> four = {{1, 2, false, 1}, {2, 1, false, 1}, {1, 3, false, 2}, {3, 2, false, 4},
                               {2, 3, false, 6}, {3, 4, false, 0.5}, {4, 1, false, 10}};
  // The case of eight vertices reads as 9 = (1, 2) at 1, 10 = (3, 4) at 2, 11 = (9, 10) at 5, 12 =
  // (5, 6) at 7, 13 = (11, 12) at 9 and 14 = (7, 8) at 3. No line leads from 7 or 8 to the others,
  // so 13 and 14 stay apart and 15 is not used. The numbers need not follow the heights: 14 lies
  // lower than 13.
  const MergeCase cases[] = {
      {"path, Strict: the head side's out arc joins c", 3, {{1, 2, false, 1}, {2, 3, false, 2}}, false, 2, 1,
       {4, 4, 5, 5, 0}, {no, no, no, 1, 2}, {1, 2, 3}},
      {"star, Strict: no arc into the head side", 3, {{1, 3, false, 1}, {2, 3, false, 2}}, false, 2, 1,
       {4, 0, 4, 0, 0}, {no, no, no, 1, no}, {1, 3, 2}},
      {"star, Leader", 3, {{1, 3, false, 1}, {2, 3, false, 2}}, false, 2, 2, {4, 5, 4, 5, 0}, {no, no, no, 1, 2},
       {1, 3, 2}},
      {"star, Tolerant", 3, {{1, 3, false, 1}, {2, 3, false, 2}}, false, 1, 3, {4, 5, 4, 5, 0}, {no, no, no, 1, 2},
       {1, 3, 2}},
      {"mutual pair keeps the arc into w under Strict", 3, {{1, 2, false, 1}, {2, 1, false, 1}, {3, 2, false, 5}},
       false, 2, 1, {4, 4, 5, 5, 0}, {no, no, no, 1, 5}, {1, 2, 3}},
      {"one-way pair drops it", 3, {{1, 2, false, 1}, {3, 2, false, 5}}, false, 2, 1, {4, 4, 0, 0, 0},
       {no, no, no, 1, no}, {1, 2, 3}},
      {"equal values: back to the node the chain came from", 3, {{1, 2, true, 1}, {2, 3, true, 1}}, true, 2, 1,
       {4, 4, 5, 5, 0}, {no, no, no, 1, 1}, {1, 2, 3}},
      // Twice a new cluster's nearest neighbour is the node below it on the chain, which stays there after
      // the merge; counting those copies as finished again would end the run before 7 and 8 merge.
      {"copies of merged nodes left on the chain", 8,
       {{1, 2, true, 1}, {1, 3, true, 5}, {3, 4, true, 2}, {4, 5, true, 9}, {5, 6, true, 7}, {7, 8, true, 3}}, true, 1,
       1, {9, 9, 10, 10, 12, 12, 14, 14, 11, 11, 13, 13, 0, 0, 0},
       {no, no, no, no, no, no, no, no, 1, 2, 5, 7, 9, 3, no}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"Minimum", 4, four, false, 1, 3, {5, 5, 6, 6, 7, 7, 0}, {no, no, no, no, 1, 0.5, 2}, {1, 2, 3, 4}},
      {"Maximum", 4, four, false, 2, 3, {5, 5, 6, 6, 7, 7, 0}, {no, no, no, no, 1, 0.5, 10}, {1, 2, 3, 4}},
      {"Average weighs every input line once", 4, four, false, 3, 3, {5, 5, 6, 6, 7, 7, 0},
       {no, no, no, no, 1, 0.5, 5.5}, {1, 2, 3, 4}},
  };
  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun t;
    MakeNetwork(t, c.n, c.lines);
    ASSERT_TRUE(ClusterWithRelationalConstraint(t.p, c.undirected, c.method, c.strategy));
    EXPECT_EQ(Values(*t.p.Partitions.CurrentPartition), c.tree);
    // A run adds the heights first and the sizes second and leaves the sizes current, so in a
    // fresh run the heights are vector 1.
    EXPECT_EQ(Values(VectorNumber(t, 1)), c.heights);
    EXPECT_EQ(Values(*t.p.Partitions.CurrentPermutation), c.order);
    // Sizes: 1 per vertex, the sum of the children per cluster, -1 for numbers never used.
    std::vector<double> sizes(size_t(2 * c.n - 1), -1);
    // In these trees a parent has a higher number than its children, so one pass upwards finds a
    // size complete before it is added to the next. For {4, 4, 5, 5, 0} node 4 gets 1 + 1 = 2 and
    // node 5 gets 1 + 2 = 3.
    for (int x = 1; x <= 2 * c.n - 1; ++x) {
      if (x <= c.n) sizes[size_t(x - 1)] = 1;
      if (c.tree[size_t(x - 1)] != 0) {
        double& up = sizes[size_t(c.tree[size_t(x - 1)] - 1)];
        // The -1 of a number not yet used counts as 0 when the first child arrives; added as it
        // stands, it would leave the cluster one too small.
        up = (up < 0 ? 0 : up) + sizes[size_t(x - 1)];
      }
    }
    EXPECT_EQ(Values(*t.p.Vectors.CurrentVector), sizes);
  }
}

TEST(RelationalConstraint, TitlesReportAndMacroLine) {
  TestRun t;
  // The empty network makes the one under test number 2, and the two partitions below make the
  // result number 3, so a title or log line that took the wrong object's number would differ.
  MakeNetwork(t, 2, {});
  std::vector<L> path;
  // A line's value is the number of its lower end. On a path a single line leads from the cluster
  // grown so far to the next vertex, so Maximum has one value to choose from and the heights are
  // the line values 1 to 9.
  for (int v = 1; v < 10; ++v) path.push_back({v, v + 1, true, double(v)});
  MakeNetwork(t, 10, path);
  PartitionLists& pl = t.p.Partitions;
  NewPartition(t.p, pl.PartitionList, pl.CurrentPartition, 2, true);
  NewPartition(t.p, pl.PartitionList, pl.CurrentPartition, 2, true);
  OpenNewSessionLog(t.p);
  ASSERT_TRUE(ClusterWithRelationalConstraint(t.p, true, 2, 3));
  // Reads as partition 3, made from network 2 with method 2 and strategy 3, for a network of 10
  // vertices.
  EXPECT_EQ(LogLines(t).back(), "C 3 RELCONSTRAINT 2 [2 3] (10)");
  // Tree, heights and sizes cover 2 * 10 - 1 = 19 nodes, while the permutation covers the 10
  // vertices.
  EXPECT_EQ(pl.CurrentPartition->vsebina, "3. Clustering with relational constraint (tree) [Max/Tolerant] of N2 (19)");
  EXPECT_EQ(VectorNumber(t, 1).vsebina, "1. Clustering with relational constraint (heights) [Max/Tolerant] of N2 (19)");
  EXPECT_EQ(t.p.Vectors.CurrentVector->vsebina, "2. Clustering with relational constraint (size) [Max/Tolerant] of N2 (19)");
  EXPECT_EQ(pl.CurrentPermutation->vsebina, "1. Clustering with relational constraint [Max/Tolerant] of N2 (10)");
  const auto report = testing::ReportLines(t);
  EXPECT_NE(std::find_if(report.begin(), report.end(),
                         [](const std::string& s) {
                           return s.find("Clustering with relational constraint [Max/Tolerant]") != std::string::npos;
                         }),
            report.end());
  // Single linkage on a path: the edges in increasing order, each joining the cluster so far.
  EXPECT_EQ(Values(VectorNumber(t, 1)), (std::vector<double>{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 3, 4, 5,
                                                               6, 7, 8, 9}));
  EXPECT_EQ(ConstraintMethodText(1, 1), "[Min/Strict]");
  EXPECT_EQ(ConstraintMethodText(3, 2), "[Avg/Leader]");
}

TEST(RelationalConstraint, RefusedLinesLeaveNothing) {
  struct Case {
    std::vector<L> lines;
    const char* message;
  };
  // The first network has a loop at vertex 3, the second an arc next to an edge. Both are run as
  // macro lines, which must fail and leave neither a partition nor a vector.
  for (const Case& c : {Case{{{1, 2, false, 1}, {3, 3, false, 1}}, "There are loops in the network. Remove them first."},
                        Case{{{1, 2, false, 1}, {2, 3, true, 1}}, "Network must be undirected or directed, not mixed."}}) {
    TestRun t;
    MakeNetwork(t, 3, c.lines);
    OpenNewSessionLog(t.p);
    const std::string log = t.Log();
    EXPECT_FALSE(testing::RunLine(t, "C 1 RELCONSTRAINT 1 [2 3] (3)"));
    ASSERT_FALSE(t.dialogs.shown.empty());
    EXPECT_EQ(t.dialogs.shown[0].text, c.message);
    EXPECT_EQ(t.p.Partitions.PartitionList, nullptr);
    EXPECT_EQ(t.p.Vectors.VectorList, nullptr);
  }
  TestRun t;
  MakeNetwork(t, 3, {{1, 2, true, 1}});
  // The network is undirected and without loops, so it is the method number, outside 1 to 3, that
  // is refused.
  EXPECT_FALSE(ClusterWithRelationalConstraint(t.p, true, 4, 1));
  EXPECT_EQ(t.p.Partitions.PartitionList, nullptr);
}

// The clusters of a tree partition as vertex sets, with their heights.
std::map<std::set<int>, double> TreeClusters(const clu1& tree, const vec& heights) {
  // A tree over n vertices has 2n - 1 numbers, so 19 nodes give n = 10.
  const int m = tree.dimen, n = (m + 1) / 2;
  std::vector<std::set<int>> below(size_t(m) + 1);
  // The pass goes upwards in number. A parent comes after its children, so a node's vertex set is
  // complete by the time it is copied into the parent's.
  for (int x = 1; x <= m; ++x) {
    if (x <= n) below[size_t(x)].insert(x);
    if (tree.p[size_t(x)]) below[size_t(tree.p[size_t(x)])].insert(below[size_t(x)].begin(), below[size_t(x)].end());
  }
  // With the vertex set as key, two results can be compared whatever numbers their clusters carry.
  // Numbers that were not used have an empty set and are left out.
  std::map<std::set<int>, double> out;
  for (int x = n + 1; x <= m; ++x)
    if (!below[size_t(x)].empty()) out[below[size_t(x)]] = heights.p[size_t(x)];
  return out;
}

TEST(RelationalConstraint, UndirectedRunsMatchReferences) {
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    std::mt19937 gen(seed);
    const int n = 28;
    std::uniform_int_distribution<int> vertex(1, n);
    std::uniform_real_distribution<double> weight(1, 100);
    std::set<std::pair<int, int>> pairs;
    std::vector<L> lines;
    // Counts accepted lines, not draws. Loops and pairs already used are skipped, and a pair is
    // stored with its smaller end first, so that 3-7 and 7-3 count as one line.
    while (lines.size() < 45) {
      int a = vertex(gen), b = vertex(gen);
      if (a == b || !pairs.insert({std::min(a, b), std::max(a, b)}).second) continue;
      lines.push_back({a, b, true, weight(gen)});
    }
    TestRun t;
    {
      std::ofstream in(t.dir / "in.txt");
      // Seventeen digits carry a double through text unchanged; with the default six the heights
      // could differ by more than the 1e-9 allowed below.
      in.precision(17);
      in << "R " << n << " " << lines.size() << "\n";
      for (const L& l : lines) in << l.a << " " << l.b << " " << l.value << "\n";
    }
    const std::string command = "/usr/bin/python3 '" + std::string(TULVO_TEST_DATA) + "/oracle/constraint_oracle.py' '" +
                                (t.dir / "in.txt") + "' '" + (t.dir / "out.txt") + "' 2>'" + (t.dir / "err.txt") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << testing::ReadFile(t.dir / "err.txt");
    std::vector<double> mst;
    std::map<std::string, std::map<std::set<int>, double>> expected;
    {
      std::ifstream out(t.dir / "out.txt");
      std::string row, method;
      // The MIN row carries a list of heights. A row with another word names a method, and the C
      // rows after it hold the height and the members of one cluster each for that method, so the
      // name has to come before its clusters.
      while (std::getline(out, row)) {
        std::istringstream s(row);
        std::string head;
        s >> head;
        if (head == "MIN") {
          double w;
          while (s >> w) mst.push_back(w);
        } else if (head == "C") {
          double h;
          s >> h;
          std::set<int> members;
          int v;
          while (s >> v) members.insert(v);
          expected[method][members] = h;
        } else {
          method = head;
        }
      }
    }
    MakeNetwork(t, n, lines);
    for (int method : {1, 2, 3}) {
      ASSERT_TRUE(ClusterWithRelationalConstraint(t.p, true, method, 1));
      // The sizes are current after a run and the heights were added just before them, so their
      // number is one lower. This holds for the second and third method too, whose vectors follow
      // those of the earlier runs.
      const vec& heights = VectorNumber(t, t.p.Vectors.CurrentVector->oznaka_tabele - 1);
      const auto clusters = TreeClusters(*t.p.Partitions.CurrentPartition, heights);
      // For Minimum the reference gives heights without members, so the heights are sorted and
      // compared one by one with the MIN row.
      if (method == 1) {
        std::vector<double> got;
        for (const auto& [members, h] : clusters) got.push_back(h);
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got.size(), mst.size());
        for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], mst[k], 1e-9);
        continue;
      }
      const auto& want = expected[method == 2 ? "MAX" : "AVG"];
      // Equal counts together with the search for each expected set show that both hold the same
      // clusters; without the count, extra clusters would go unnoticed.
      ASSERT_EQ(clusters.size(), want.size()) << method;
      for (const auto& [members, h] : want) {
        auto it = clusters.find(members);
        ASSERT_NE(it, clusters.end()) << method;
        EXPECT_NEAR(it->second, h, 1e-9) << method;
      }
    }
  }
}

// ---------------------------------------------------------------- cuts and subtrees

// A tree of 10 vertices: 11 = (1, 2), 12 = (3, 4), 13 = (11, 12), 14 = (5, 6), 15 = (7, 14); 8, 9 and
// 10 never merged, 16 to 19 never used. Heights are not monotone: 13 lies below its child 12.
struct TreeRun : TestRun {
  TreeRun() {
    PartitionLists& pl = p.Partitions;
    // The two fillers make the tree C3, and the three partitions added after it make the next one
    // C7. In the same way V1 is a filler with one value and V2 holds the heights.
    NewPartition(p, pl.PartitionList, pl.CurrentPartition, 1, true);
    NewPartition(p, pl.PartitionList, pl.CurrentPartition, 1, true);
    kazclu tree = NewPartition(p, pl.PartitionList, pl.CurrentPartition, 19, true);
    const int parents[19] = {11, 11, 12, 12, 14, 14, 15, 0, 0, 0, 13, 13, 0, 15, 0, 0, 0, 0, 0};
    for (int x = 1; x <= 19; ++x) tree->p[size_t(x)] = parents[x - 1];
    MakeVector(*this, {1});
    MakeVector(*this, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, 1.5, 1.2, 0.5, 1.25, -1, -1, -1, -1});
    for (int k = 0; k < 3; ++k) NewPartition(p, pl.PartitionList, pl.CurrentPartition, 1, true);
    pl.CurrentPartition = tree;
    OpenNewSessionLog(p);
  }
  // Goes by position in the lists: the third partition is the tree and the second vector its
  // heights.
  void Select() {
    p.Partitions.CurrentPartition = p.Partitions.PartitionList->nasl->nasl;
    p.Vectors.CurrentVector = p.Vectors.VectorList->nasl;
  }
};

TEST(ClusterTreeCuts, ThresholdTakesTheHighestQualifyingCluster) {
  struct Case {
    double threshold;
    std::vector<int> classes;
    const char* count;
  };
  // At 1.2 cluster 13 qualifies, since a height equal to the threshold counts, and takes 1 to 4
  // although its child 12 lies at 1.5; 14 at 0.5 takes 5 and 6, and 7 stays 0 because 15 lies at
  // 1.25. At 1.0 just 11 and 14 are left. Vertices 8 to 10 are in no cluster and stay 0 at any
  // threshold.
  for (const Case& c : {Case{0.4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, " Number of clusters: 0"},
                        Case{1.2, {1, 1, 1, 1, 2, 2, 0, 0, 0, 0}, " Number of clusters: 2"},
                        Case{1.0, {1, 1, 0, 0, 2, 2, 0, 0, 0, 0}, " Number of clusters: 2"},
                        Case{1.25, {1, 1, 1, 1, 2, 2, 2, 0, 0, 0}, " Number of clusters: 2"},
                        Case{5, {1, 1, 1, 1, 2, 2, 2, 0, 0, 0}, " Number of clusters: 2"}}) {
    SCOPED_TRACE(c.threshold);
    TreeRun t;
    t.Select();
    ASSERT_TRUE(CutClusterTreeByThreshold(t.p, c.threshold));
    const clu1& made = *t.p.Partitions.CurrentPartition;
    EXPECT_EQ(Values(made), c.classes);
    const auto report = testing::ReportLines(t);
    EXPECT_NE(std::find(report.begin(), report.end(), c.count), report.end());
    if (c.threshold == 1.25) {
      // The log line names tree 3 and heights 2 and writes the threshold with four decimals, while
      // the title has 1.25.
      EXPECT_EQ(LogLines(t).back(), "C 7 CRCTHRES 3 2 1.2500 (10)");
      EXPECT_EQ(made.vsebina, "7. Partition from C3 and V2 [th=1.25] (10)");
    }
  }
}

TEST(ClusterTreeCuts, SizeLabelsTheClustersOfThatSize) {
  struct Case {
    int size;
    std::vector<int> classes;
  };
  // Clusters 11, 12 and 14 have two vertices and get classes 1, 2 and 3; 15 has three and 13 has
  // four. No cluster has seven, yet a partition of zeros is still made. The current vector holds
  // heights, so the sizes must come from the tree itself.
  for (const Case& c : {Case{2, {1, 1, 2, 2, 3, 3, 0, 0, 0, 0}}, Case{3, {0, 0, 0, 0, 1, 1, 1, 0, 0, 0}},
                        Case{4, {1, 1, 1, 1, 0, 0, 0, 0, 0, 0}}, Case{7, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}}) {
    SCOPED_TRACE(c.size);
    TreeRun t;
    t.Select();
    ASSERT_TRUE(CutClusterTreeBySize(t.p, c.size));
    EXPECT_EQ(Values(*t.p.Partitions.CurrentPartition), c.classes);
    EXPECT_EQ(LogLines(t).back(), "C 7 CRCNUM 3 " + std::to_string(c.size) + " (10)");
    EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "7. Partition from C3 [n=" + std::to_string(c.size) + "] (10)");
  }
}

// The hierarchy as text: a node, its members and its children, indented by depth.
std::string TreeText(const vozel* node, int depth = 0) {
  std::string s;
  // The loop walks the siblings through desno, and the call below goes down through naprej. A null
  // child gives an empty string, which ends the recursion at the leaves.
  for (const vozel* x = node; x; x = x->desno) {
    s += std::string(size_t(2 * depth), ' ') + x->ime + " id" + std::to_string(x->id) + " n" + std::to_string(x->num);
    for (int v : CircularMembers(x->cluster)) s += " *" + std::to_string(v);
    s += "\n" + TreeText(x->naprej, depth + 1);
  }
  return s;
}

TEST(ClusterTreeCuts, SubtreeListsClusterChildrenFirst) {
  {
    TreeRun t;
    t.Select();
    ASSERT_TRUE(ExtractClusterSubtree(t.p, 15));
    const hier& h = *t.p.Hierarchies.CurrentHierarchy;
    // The hierarchy keeps the 10 vertices of the whole tree though the subtree holds three of
    // them. Its root has id 1, not 15, and child 14 comes before vertex 7 in spite of its higher
    // number.
    EXPECT_EQ(h.dimen, 10);
    EXPECT_EQ(TreeText(h.k), "Root [1.25] id1 n3\n  14 [0.50] id14 n2\n    v5 id5 n1 *5\n    v6 id6 n1 *6\n"
                             "  v7 id7 n1 *7\n");
    EXPECT_EQ(h.vsebina, "1. Hierarchy from C3 and V2 [15] (10)");
    EXPECT_EQ(LogLines(t).back(), "H 1 CRCHIER 3 2 15 (10)");
  }
  TreeRun t;
  t.Select();
  // Root 13 keeps its height 1.20 below the 1.50 of its child 12: heights are shown as they are,
  // without being made monotone.
  ASSERT_TRUE(ExtractClusterSubtree(t.p, 13));
  EXPECT_EQ(TreeText(t.p.Hierarchies.CurrentHierarchy->k),
            "Root [1.20] id1 n4\n  11 [1.00] id11 n2\n    v1 id1 n1 *1\n    v2 id2 n1 *2\n"
            "  12 [1.50] id12 n2\n    v3 id3 n1 *3\n    v4 id4 n1 *4\n");
}

TEST(ClusterTreeCuts, PartitionsThatAreNoTreeAreRefused) {
  struct Case {
    std::vector<int> parents;
    const char* message;
  };
  // In turn: four entries, though 2n - 1 is odd; cluster 3 with a single child; vertex 1 under 2,
  // which is itself a vertex; node 5 under the lower number 4; cluster 4 with three children and 5
  // with one.
  for (const Case& c : {Case{{3, 3, 0, 0}, "Partition is not a tree of clusters!"},
                        Case{{3, 0, 0}, "Partition is not a tree of clusters!"},
                        Case{{2, 3, 0}, "Partition is not a tree of clusters!"},
                        Case{{4, 4, 5, 5, 4}, "Partition is not a tree of clusters!"},
                        Case{{4, 4, 4, 5, 0}, "Partition is not a tree of clusters!"}}) {
    for (int command = 0; command < 3; ++command) {
      TestRun t;
      PartitionLists& pl = t.p.Partitions;
      kazclu tree = NewPartition(t.p, pl.PartitionList, pl.CurrentPartition, int(c.parents.size()), true);
      for (size_t x = 0; x < c.parents.size(); ++x) tree->p[x + 1] = c.parents[x];
      // The vector has as many values as the partition, so the refusal is due to the tree and not
      // to a difference in size.
      MakeVector(t, std::vector<double>(c.parents.size(), 1.0));
      OpenNewSessionLog(t.p);
      const std::string log = t.Log();
      const bool ok = command == 0   ? CutClusterTreeByThreshold(t.p, 1)
                      : command == 1 ? CutClusterTreeBySize(t.p, 2)
                                     : ExtractClusterSubtree(t.p, int(c.parents.size()));
      EXPECT_FALSE(ok);
      ASSERT_EQ(t.dialogs.shown.size(), 1u);
      EXPECT_EQ(t.dialogs.shown[0].text, c.message);
      EXPECT_EQ(Count(pl.PartitionList), 1);
      EXPECT_EQ(t.p.Hierarchies.HierarchyList, nullptr);
      // A refused command must leave the log as it was, or a replay of it would meet a line that
      // made no object.
      EXPECT_EQ(t.Log(), log);
    }
  }
  // Heights of another size, and a node that is no cluster of the tree.
  TreeRun t;
  t.Select();
  // The first vector has one value against the 19 nodes of the tree.
  t.p.Vectors.CurrentVector = t.p.Vectors.VectorList;
  EXPECT_FALSE(CutClusterTreeByThreshold(t.p, 1));
  EXPECT_EQ(t.dialogs.shown.back().text, "Select Partition with tree and Vector with heights/sizes!");
  t.Select();
  // Number 16 lies in the cluster range but was not used, and 5 is a vertex; neither can be the
  // root of a subtree.
  EXPECT_FALSE(ExtractClusterSubtree(t.p, 16));
  EXPECT_FALSE(ExtractClusterSubtree(t.p, 5));
  EXPECT_EQ(t.p.Hierarchies.HierarchyList, nullptr);
}

// ---------------------------------------------------------------- symmetric-acyclic decomposition

void Label(Network& net, const std::vector<std::string>& labels) {
  // Vertex records start at 1, so label k goes to vertex k + 1; there may be no more labels than
  // vertices.
  for (size_t k = 0; k < labels.size(); ++k) net.vd[k + 1]->id = labels[k];
}

TEST(SymmetricAcyclic, CycleUndirectedAndRepeatedLabels) {
  {
    // A directed cycle: no level, its strong component shrinks once.
    TestRun t;
    Network& net = MakeNetwork(t, 3, {{1, 2}, {2, 3}, {3, 1}});
    Label(net, {"a", "b", "c"});
    OpenNewSessionLog(t.p);
    ASSERT_TRUE(DecomposeSymmetricAcyclic(t.p));
    const hier& h = *t.p.Hierarchies.CurrentHierarchy;
    EXPECT_EQ(TreeText(h.k), "Root id1 n3\n  #a id1 n3 *1 *2 *3\n");
    EXPECT_EQ(h.vsebina, "1. Symmetric-Acyclic Decomposition of N1 (3)");
    EXPECT_EQ(LogLines(t).back(), "H 1 SYMACIKL 1 (3)");
    // Converted, edges-only and the shrunk network; the strong partition.
    EXPECT_EQ(CountNetworks(t), 4);
    EXPECT_EQ(t.p.nets.CurrentNetwork->dimen, 1);
  }
  {
    // Undirected: a node per component of two or more vertices, isolated vertices in the root.
    TestRun t;
    Network& net = MakeNetwork(t, 6, {{1, 2, true}, {2, 3, true}, {4, 5, true}});
    Label(net, {"a", "b", "c", "d", "e", "f"});
    ASSERT_TRUE(DecomposeSymmetricAcyclic(t.p));
    EXPECT_EQ(TreeText(t.p.Hierarchies.CurrentHierarchy->k),
              "Root id1 n6 *6\n  #a id1 n3 *1 *2 *3\n  #d id2 n2 *4 *5\n");
  }
  {
    // Two vertices with one label: the members go to the first vertex of N0 with it.
    TestRun t;
    Network& net = MakeNetwork(t, 3, {{2, 3}, {3, 2}});
    // Vertices 2 and 3 form the component, but 3 is labelled a like vertex 1. So 1 appears twice
    // in the text, in the root as itself and under #b in place of 3.
    Label(net, {"a", "b", "a"});
    ASSERT_TRUE(DecomposeSymmetricAcyclic(t.p));
    EXPECT_EQ(TreeText(t.p.Hierarchies.CurrentHierarchy->k), "Root id1 n3 *1\n  #b id1 n2 *2 *1\n");
  }
  {
    // Nested: a⇄b, then {a,b}⇄c through b→c and c→a, then a cycle with d.
    TestRun t;
    Network& net = MakeNetwork(t, 4, {{1, 2}, {2, 1}, {2, 3}, {3, 1}, {3, 4}, {4, 2}});
    Label(net, {"a", "b", "c", "d"});
    // Each shrinking puts another # before the first label, so three levels give ###a. A node
    // lists just the vertices that joined at its level, *4, *3 and *1 *2, while n counts
    // everything below it: 4, 3 and 2.
    ASSERT_TRUE(DecomposeSymmetricAcyclic(t.p));
    EXPECT_EQ(TreeText(t.p.Hierarchies.CurrentHierarchy->k),
              "Root id1 n4\n  ###a id1 n4 *4\n    ##a id2 n3 *3\n      #a id3 n2 *1 *2\n");
  }
}

TEST(SymmetricAcyclic, AcyclicNetworkMakesNoHierarchy) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 2}, {2, 3}, {1, 3}});
  OpenNewSessionLog(t.p);
  const std::vector<std::string> log = testing::CommandLines(t);
  EXPECT_FALSE(DecomposeSymmetricAcyclic(t.p));
  EXPECT_EQ(t.p.Hierarchies.HierarchyList, nullptr);
  // The input network and the two made from it before the search for components; nothing was
  // shrunk, so there is no fourth as in the cycle test.
  EXPECT_EQ(CountNetworks(t), 3);
  EXPECT_EQ(Count(t.p.Partitions.PartitionList), 1);
  EXPECT_EQ(t.p.nets.CurrentNetwork, t.p.nets.NetworkList->nasl);
  EXPECT_EQ(testing::CommandLines(t), log);
  TestRun none;
  EXPECT_FALSE(DecomposeSymmetricAcyclic(none.p));
  // As a macro line the same network is no failure; without vertex records the line fails.
  TestRun line;
  MakeNetwork(line, 3, {{1, 2}, {2, 3}});
  EXPECT_TRUE(testing::RunLine(line, "H 1 SYMACIKL 1 (3)"));
  EXPECT_EQ(line.p.Hierarchies.HierarchyList, nullptr);
  TestRun bare;
  // The switch is off just while the network is made, which leaves it without vertex records, and
  // is set back before the line runs.
  bare.p.nets.StandardEdition = false;
  NewNetwork(bare.p.nets, bare.p.nets.CurrentNetwork, 2, 0);
  bare.p.nets.StandardEdition = true;
  AddLine(*bare.p.nets.CurrentNetwork, 1, 2, 1, 1, 1, true);
  EXPECT_FALSE(testing::RunLine(bare, "H 1 SYMACIKL 1 (2)"));
  EXPECT_EQ(bare.p.Hierarchies.HierarchyList, nullptr);
}

// The vertex sets of the hierarchy's nodes (all members below each node but the root).
void NodeSets(const vozel* node, std::set<std::set<int>>& out, std::set<int>* into) {
  for (const vozel* x = node; x; x = x->desno) {
    std::set<int> mine;
    for (int v : CircularMembers(x->cluster)) mine.insert(v);
    // The children fill mine before it is stored or passed on, so a node's set holds its own
    // members and those of the nodes below it.
    NodeSets(x->naprej, out, &mine);
    if (into) into->insert(mine.begin(), mine.end());
    // The root has no node above it, so its nazaj is null and its set is left out.
    if (x->nazaj) out.insert(mine);
  }
}

TEST(SymmetricAcyclic, LevelsMatchNetworkX) {
  for (unsigned seed : {7u, 8u, 9u, 10u, 11u, 12u}) {
    SCOPED_TRACE(seed);
    std::mt19937 gen(seed);
    const int n = 30;
    TestRun t;
    Network& net = testing::RandomNetwork(t, gen, n, 50 + int(seed % 3) * 10, 0.05);
    std::vector<std::string> labels;
    for (int v = 1; v <= n; ++v) labels.push_back("v" + std::to_string(v));
    {
      std::ofstream in(t.dir / "in.txt");
      in << "S " << n << " " << net.LineCount() << "\n";
      ForEachLine(net, [&](LineRef, const Line& l) {
        int a, b;
        GetArcEnds(l, a, b);
        in << (l.edge ? "e " : "a ") << a << " " << b << "\n";
      });
    }
    const std::string command = "/usr/bin/python3 '" + std::string(TULVO_TEST_DATA) + "/oracle/constraint_oracle.py' '" +
                                (t.dir / "in.txt") + "' '" + (t.dir / "out.txt") + "' 2>'" + (t.dir / "err.txt") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << testing::ReadFile(t.dir / "err.txt");
    std::set<std::set<int>> expected;
    {
      std::ifstream out(t.dir / "out.txt");
      std::string row;
      while (std::getline(out, row)) {
        std::istringstream s(row);
        std::string head;
        s >> head;
        std::set<int> members;
        int v;
        while (s >> v) members.insert(v);
        if (head == "C") expected.insert(members);
      }
    }
    const bool made = DecomposeSymmetricAcyclic(t.p);
    // A hierarchy must be made exactly when the reference finds at least one group. When there is
    // none, the run ends below, since no hierarchy can be read.
    ASSERT_EQ(made, !expected.empty());
    if (!made) continue;
    std::set<std::set<int>> got;
    NodeSets(t.p.Hierarchies.CurrentHierarchy->k, got, nullptr);
    EXPECT_EQ(got, expected);
  }
}

// ---------------------------------------------------------------- replay

TEST(RelationalConstraint, RecordedLinesReplayToTheSameObjects) {
  auto build = [](TestRun& t) {
    Network& net = MakeNetwork(t, 6, {{1, 2, false, 3}, {2, 1, false, 1}, {2, 3, false, 2}, {3, 4, false, 5},
                                      {4, 5, false, 1}, {5, 6, false, 4}, {6, 4, false, 2}});
    Label(net, {"a", "b", "c", "d", "e", "f"});
  };
  TestRun first;
  build(first);
  OpenNewSessionLog(first.p);
  ASSERT_TRUE(ClusterWithRelationalConstraint(first.p, false, 3, 2));
  // The cuts make their own partition current, so the tree is kept here and selected again before
  // each further command on it.
  kazclu tree = first.p.Partitions.CurrentPartition;
  // The clustering leaves the sizes current; the heights are the first vector of the list.
  first.p.Vectors.CurrentVector = first.p.Vectors.VectorList;
  ASSERT_TRUE(CutClusterTreeByThreshold(first.p, 2.5));
  first.p.Partitions.CurrentPartition = tree;
  ASSERT_TRUE(CutClusterTreeBySize(first.p, 2));
  first.p.Partitions.CurrentPartition = tree;
  // The highest parent number in use belongs to a cluster that has no parent itself, so the
  // subtree starts at the top of a tree.
  const int top = *std::max_element(tree->p.begin(), tree->p.end());
  ASSERT_TRUE(ExtractClusterSubtree(first.p, top));
  first.p.nets.CurrentNetwork = first.p.nets.NetworkList;
  ASSERT_TRUE(DecomposeSymmetricAcyclic(first.p));
  std::vector<std::string> lines;
  // Keeps the lines that begin with C or H and a space: one for the clustering, two for the cuts,
  // one for the subtree and one for the decomposition.
  for (const std::string& l : LogLines(first))
    if (l.size() > 2 && l[1] == ' ' && (l[0] == 'C' || l[0] == 'H')) lines.push_back(l);
  ASSERT_EQ(lines.size(), 5u);

  TestRun second;
  build(second);
  OpenNewSessionLog(second.p);
  // The lines name their objects by number, so they must run in the recorded order from the same
  // starting network for the numbers to agree.
  for (const std::string& l : lines) ASSERT_TRUE(testing::RunLine(second, l)) << l;
  std::vector<std::string> again;
  for (const std::string& l : LogLines(second))
    if (l.size() > 2 && l[1] == ' ' && (l[0] == 'C' || l[0] == 'H')) again.push_back(l);
  EXPECT_EQ(again, lines);
  // The loop goes on while either list has an entry and the check inside demands both, so lists of
  // unequal length fail here and no null is followed in the step.
  for (clu1 *a = first.p.Partitions.PartitionList, *b = second.p.Partitions.PartitionList; a || b;
       a = a->nasl, b = b->nasl) {
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->vsebina, b->vsebina);
    EXPECT_EQ(a->p, b->p);
  }
  for (vec *a = first.p.Vectors.VectorList, *b = second.p.Vectors.VectorList; a || b; a = a->nasl, b = b->nasl) {
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->p, b->p);
  }
  for (hier *a = first.p.Hierarchies.HierarchyList, *b = second.p.Hierarchies.HierarchyList; a || b;
       a = a->nasl, b = b->nasl) {
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->vsebina, b->vsebina);
    // The nodes of the two runs lie at different addresses, so the hierarchies are compared
    // through their text, which shows names, ids, counts, members and depth.
    EXPECT_EQ(TreeText(a->k), TreeText(b->k));
  }
}

}  // namespace
}  // namespace tulvo
