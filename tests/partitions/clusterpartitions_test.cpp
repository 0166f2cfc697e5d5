// Partitions from clusters, a cluster adjusted to a partition over its members, and the leader partition:
// the worked examples, the leader sweeps against a direct reference of the rules (same random orders),
// the menu checks and the macro lines.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "analysis/analysis_testing.h"
#include "macro/runner.h"
#include "mainwindow/unit1.h"
#include "model/cluster.h"
#include "model/partition.h"
#include "partitions/clusterpartitions.h"
#include "run/sessionlog.h"
#include "netobjects_testing.h"

namespace tulvo {
namespace {

using testing::L;
using testing::LogLines;
using testing::MakeNetwork;
using testing::TestRun;
using testing::Values;

struct CluRun : testing::NetObjectsRun {
  // Makes a new current cluster and appends the members in the order given, which later decides
  // which partition entry a member is paired with. The member count is stored apart from the
  // circular list, so it has to be raised with every append. The reference keeps pointing at this
  // cluster when another becomes current.
  skupina& Cluster(const std::vector<int>& members) {
    MakeEmptyCluster(p);
    skupina& c = *p.Clusters.CurrentCluster;
    for (int m : members) {
      AppendCircular(c.k, m);
      ++c.dimen;
    }
    return c;
  }
};

TEST(ClusterPartitions, TheWorkedExamples) {
  {
    CluRun r;
    const skupina& c = r.Cluster({2, 4, 9});
    // Members are vertex numbers here. With dimension 5, vertices 2 and 4 get class 1 and the
    // others 0; member 9 lies beyond the dimension and leaves no trace.
    MakePartitionFromCluster(r.p, r.p.Partitions.CurrentPartition, 5);
    EXPECT_EQ(r.Current(), (std::vector<int>{0, 1, 0, 1, 0}));
    const int k = r.p.Partitions.CurrentPartition->oznaka_tabele;
    EXPECT_EQ(r.p.Partitions.CurrentPartition->vsebina,
              std::to_string(k) + ". From cluster " + std::to_string(c.oznaka_tabele) + " (5)");
    EXPECT_EQ(LogLines(r).back(), "C " + std::to_string(k) + " MPAR " + std::to_string(c.oznaka_tabele) + " (5)");
  }
  {
    CluRun r;
    r.Partition({1, 2, 2, 3});
    r.Cluster({2, 3});
    // Members now stand for class numbers, not vertices: classes 2 and 3 become 1 and class 1
    // becomes 0. Read as vertices, {2, 3} would have left vertex 4 at 0.
    BinarizePartitionByCluster(r.p);
    EXPECT_EQ(r.Current(), (std::vector<int>{0, 1, 1, 1}));
    EXPECT_EQ(r.p.Partitions.CurrentPartition->vsebina, "2. Binarized C1 according to Cluster1 (4)");
    EXPECT_EQ(LogLines(r).back(), "C 2 BINCLS 1 1 (4)");
  }
  {
    CluRun r;
    r.Cluster({7, 3, 9});
    const clu1& part = *r.Partition({1, 2, 1});
    // The partition is indexed by position within the cluster. Members 7, 3, 9 meet classes 1, 2,
    // 1, so choosing class 1 keeps 7 and 9.
    AdjustClusterToPartition(r.p, part, "[1]");
    const skupina& c = *r.p.Clusters.CurrentCluster;
    EXPECT_EQ(CircularMembers(c.k), (std::vector<int32_t>{7, 9}));
    EXPECT_EQ(c.dimen, 2);
    EXPECT_EQ(c.vsebina, "2. Cluster S1 adjusted to Partition C1 [1] (2)");
    EXPECT_EQ(LogLines(r).back(), "S 2 CLSADJ 1 1 [1] (2)");
    // A partition longer than the cluster pairs only the members there are.
    const clu1& longer = *r.Partition({2, 1, 1, 1, 1});
    // The first adjustment made its result the current cluster, so the original of three members
    // is selected again. It meets classes 2, 1, 1, and the last two entries go unused.
    r.p.Clusters.CurrentCluster = r.p.Clusters.ClusterList;
    AdjustClusterToPartition(r.p, longer, "[1]");
    EXPECT_EQ(CircularMembers(r.p.Clusters.CurrentCluster->k), (std::vector<int32_t>{3, 9}));
  }
}

// The sweeps as the rules state them, with the random orders drawn by a run seeded like the one tested.
struct LeaderReference {
  std::vector<int> classes;
  std::vector<double> x;
  int sweeps = 0;
  long long clusters = 0;
};

LeaderReference Leader(int n, const std::vector<L>& lines, const std::vector<int>& start, std::vector<double> x) {
  CluRun seeded;
  // Both runs start from clocks alike, so seeding from this one gives the generator the state the
  // tested run will have. One permutation must be drawn per sweep, or the orders drift apart.
  seeded.p.random.Randomize(seeded.clock);
  std::vector<std::vector<int>> nb(size_t(n) + 1);
  // The third value of a line is not read: arcs and edges alike make their ends neighbours of one
  // another. Repeats stay in the list and so weigh in the mean.
  for (const L& l : lines) {
    nb[size_t(l.a)].push_back(l.b);
    if (l.a != l.b) nb[size_t(l.b)].push_back(l.a);
  }
  LeaderReference r;
  std::vector<int> P(size_t(n) + 1, 0);
  for (int v = 1; v <= n; ++v) P[size_t(v)] = start[size_t(v - 1)];
  std::vector<int> order(size_t(n) + 1);
  bool changed = true;
  long long lo = 0, hi = 0;
  // Stops after a sweep that moves nothing, or at 500 sweeps if the classes have not settled by
  // then.
  while (changed && r.sweeps < 500) {
    ++r.sweeps;
    changed = false;
    RandomPermutation(seeded.p, order, n);
    for (int k = 1; k <= n; ++k) {
      const int v = order[size_t(k)];
      if (nb[size_t(v)].empty()) continue;
      double sum = 0;
      // Reads classes already moved in this sweep, so a vertex later in the order sees the new
      // values of its neighbours.
      for (int u : nb[size_t(v)]) sum += P[size_t(u)];
      // In the default rounding mode nearbyint takes halves to the even number: a mean of 0.5
      // gives 0 and 1.5 gives 2. std::round would give 1 for the first and part from the expected
      // classes.
      const int g = int(std::nearbyint(sum / double(nb[size_t(v)].size())));
      if (g != P[size_t(v)]) P[size_t(v)] = g, changed = true;
    }
    lo = 999999999, hi = 0;
    for (int v = 1; v <= n; ++v) lo = std::min<long long>(lo, P[size_t(v)]), hi = std::max<long long>(hi, P[size_t(v)]);
    for (int v = 1; v <= n; ++v) {
      // Classes 2, 4 and 6 put x at 0.05, 0.5 and 0.95. With one class the span is 0, and the test
      // avoids dividing by it.
      if (lo != hi) x[size_t(v - 1)] = double(P[size_t(v)] - lo) / double(hi - lo) * 0.9 + 0.05;
      // Shifts the lowest class to 1 without closing gaps, so 2, 4, 6 become 1, 3, 5. The next
      // sweep averages these shifted values.
      P[size_t(v)] = int(P[size_t(v)] - lo + 1);
    }
  }
  r.classes.assign(P.begin() + 1, P.end());
  r.x = x;
  // The span of the last sweep, gaps included: classes 1, 3, 5 count as 5 clusters.
  r.clusters = hi - lo + 1;
  return r;
}

void ExpectLeader(int n, const std::vector<L>& lines, const std::vector<int>& start) {
  CluRun r;
  Network& net = MakeNetwork(r, n, lines);
  std::vector<double> x;
  // Taken before the command runs, because it overwrites x in the same records; the reference
  // works on this copy.
  for (int v = 1; v <= n; ++v) x.push_back(net.vd[size_t(v)]->x);
  r.Partition(start);
  const LeaderReference ref = Leader(n, lines, start, x);
  ComputeLeaderPartition(r.p);
  EXPECT_EQ(r.Current(), ref.classes);
  for (int v = 1; v <= n; ++v) EXPECT_DOUBLE_EQ(net.vd[size_t(v)]->x, ref.x[size_t(v - 1)]) << "vertex " << v;
  const auto rep = r.p.Form4->Memo1.Lines();
  ASSERT_GE(rep.size(), 3u);  // ... the two lines and the closing time line
  EXPECT_EQ(rep[rep.size() - 3], "Number of clusters: " + std::to_string(ref.clusters));
  EXPECT_EQ(rep[rep.size() - 2], "Number of repetitions: " + std::to_string(ref.sweeps));
}

TEST(LeaderPartition, RoundingSpanAndIsolatedVertices) {
  // Vertex 1 between classes 2 and 3 (mean 2.5) takes 2; vertex 4 between 3 and 4 (mean 3.5) takes 4.
  // The leaves are each joined to the middle vertex only, so the sweep order decides the rest; the
  // reference follows the same orders.
  ExpectLeader(6, {{1, 2, true}, {1, 3, true}, {4, 5, true}, {4, 6, true}}, {0, 2, 3, 0, 3, 4});
  // Isolated vertices keep their classes, renumbered with the others: 1 and 3 give a span of 3.
  {
    CluRun r;
    MakeNetwork(r, 3, {});
    r.Partition({5, 7, 5});
    ComputeLeaderPartition(r.p);
    EXPECT_EQ(r.Current(), (std::vector<int>{1, 3, 1}));
    const auto rep = r.p.Form4->Memo1.Lines();
    EXPECT_EQ(rep[rep.size() - 3], "Number of clusters: 3");
    EXPECT_EQ(rep[rep.size() - 2], "Number of repetitions: 1");
    EXPECT_EQ(r.p.Partitions.CurrentPartition->vsebina, "2. Leader partition starting with C1 according to N1 (3)");
    EXPECT_EQ(LogLines(r).back(), "C 2 LEADERC 1 1 (3)");
  }
  // All classes equal: one sweep, classes 1, x left as it was.
  {
    CluRun r;
    Network& net = MakeNetwork(r, 3, {{1, 2}, {2, 3}});
    net.vd[2]->x = 0.321;
    r.Partition({4, 4, 4});
    ComputeLeaderPartition(r.p);
    EXPECT_EQ(r.Current(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(net.vd[2]->x, 0.321);
  }
  // A loop counts the vertex itself, parallel lines count twice; random networks.
  ExpectLeader(3, {{1, 1}, {1, 2}, {1, 2}, {2, 3}}, {1, 4, 9});
  std::mt19937 gen(5);
  for (int round = 0; round < 20; ++round) {
    const int n = 2 + int(gen() % 30);
    std::vector<L> lines;
    // Up to 2n - 1 lines with ends drawn freely, so loops and parallel lines can turn up. The
    // starting classes below run from -2 to 4.
    for (int k = int(gen() % (2 * n)); k > 0; --k)
      lines.push_back({1 + int(gen() % n), 1 + int(gen() % n), gen() % 2 == 0});
    std::vector<int> start;
    for (int v = 0; v < n; ++v) start.push_back(int(gen() % 7) - 2);
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectLeader(n, lines, start);
  }
}

TEST(ClusterPartitions, MenuItemsCheckTheirObjects) {
  CluRun r;
  MainWindow& w = *r.p.Form1;
  EXPECT_EQ(w.MakePartition1.Parent(), &w.ClusterMenu1);
  EXPECT_EQ(w.BinarizePartition1.Caption(), "Binarize Partition");
  EXPECT_EQ(w.Median1.Caption(), "Leader Partition");
  w.MakePartition1.Click();  // no cluster: nothing, silently
  EXPECT_TRUE(r.dialogs.shown.empty());
  w.BinarizePartition1.Click();
  EXPECT_EQ(r.LastMessage(), "Cluster and Partition needed!");
  MakeNetwork(r, 3, {{1, 2}});
  // Two entries against three vertices make the sizes differ, and the refusal must leave this
  // partition the only one in the list.
  r.Partition({1, 2});
  w.Median1.Click();
  EXPECT_EQ(r.LastMessage(), "Network and Partition of equal size needed!");
  EXPECT_EQ(r.p.Partitions.PartitionList->nasl, nullptr);
  // Make Partition asks its dimension, offering 1.
  r.Cluster({1, 3});
  r.dialogs.shown.clear();
  tk::Answer size;
  size.kind = tk::Answer::Text;
  size.text = "4";
  r.dialogs.Expect(size);
  w.MakePartition1.Click();
  ASSERT_FALSE(r.dialogs.shown.empty());
  EXPECT_EQ(r.dialogs.shown[0].caption, "Dimension of partition");
  EXPECT_EQ(r.dialogs.shown[0].value, "1");
  EXPECT_EQ(r.Current(), (std::vector<int>{1, 0, 1, 0}));
  EXPECT_EQ(w.Clustering.Text(), r.p.Partitions.CurrentPartition->vsebina);
}

TEST(ClusterPartitions, MacroLinesAndReplay) {
  CluRun first;
  OpenNewSessionLog(first.p);
  const std::string net = first.dir / "g.net", part = first.dir / "g.clu";
  testing::WriteFile(net, "*Vertices 4\r\n*Edges\r\n1 2 1\r\n2 3 1\r\n3 4 1\r\n");
  testing::WriteFile(part, "*Vertices 4\r\n1\r\n2\r\n2\r\n3\r\n");
  ASSERT_TRUE(first.Line("N 1 RDN \"" + net + "\" (4)"));
  ASSERT_TRUE(first.Line("C 1 RDC \"" + part + "\" (4)"));
  ASSERT_TRUE(first.Line("S 1 MCLS 1 [2] (2)"));  // the cluster {2, 3}
  MainWindow& w = *first.p.Form1;
  w.BinarizePartition1.Click();
  EXPECT_EQ(first.Current(), (std::vector<int>{0, 1, 1, 1}));
  // Binarizing made its result current; the leader partition is to start from the one read from
  // the file.
  first.p.Partitions.CurrentPartition = first.p.Partitions.PartitionList;
  w.Median1.Click();
  ASSERT_TRUE(first.Line("C 4 MPAR 1 6 (6)"));
  EXPECT_EQ(first.Current(), (std::vector<int>{0, 1, 1, 0, 0, 0}));
  ASSERT_TRUE(first.Line("S 2 CLSADJ 1 1 [2] (1)"));
  EXPECT_EQ(CircularMembers(first.p.Clusters.CurrentCluster->k), (std::vector<int32_t>{3}));
  EXPECT_FALSE(first.Line("C 5 LEADERC 4 1 (4)"));  // a partition of 6 on a network of 4
  bool warned = false;
  for (const tk::ShownBox& b : first.dialogs.shown) warned = warned || b.text == "Network and Partition of equal size needed!";
  EXPECT_TRUE(warned);
  EXPECT_FALSE(first.Line("C 5 MPAR 1 0 (0)"));
  // The two refused lines left no entry, so the log ends with the two that succeeded. The logged
  // MPAR line carries the dimension only in its brackets, and the replay must still rebuild a
  // partition of 6.
  const auto lines = LogLines(first);
  EXPECT_EQ(lines[lines.size() - 2], "C 4 MPAR 1 (6)");
  EXPECT_EQ(lines.back(), "S 2 CLSADJ 1 1 [2] (1)");

  auto partitions = [](const kazclu list) {
    std::vector<std::pair<std::string, std::vector<int>>> out;
    for (const clu1* c = list; c; c = c->nasl) out.push_back({c->vsebina, c->p});
    return out;
  };
  // The session log replays to the same objects (the clock's ticks seed the same sweeps).
  CluRun second;
  ASSERT_TRUE(RunMacroFile(second.p, first.p.state.LogFile, FileRunState(second.p), ""));
  EXPECT_EQ(partitions(second.p.Partitions.PartitionList), partitions(first.p.Partitions.PartitionList));
  auto clusters = [](const kazsku list) {
    std::vector<std::pair<std::string, std::vector<int32_t>>> out;
    for (const skupina* c = list; c; c = c->nasl) out.push_back({c->vsebina, CircularMembers(c->k)});
    return out;
  };
  EXPECT_EQ(clusters(second.p.Clusters.ClusterList), clusters(first.p.Clusters.ClusterList));
  // Two empty lists would compare equal too; the count rules that out.
  EXPECT_EQ(clusters(second.p.Clusters.ClusterList).size(), 2u);
}

}  // namespace
}  // namespace tulvo
