// The Net menu's path, distance, flow, critical path and k-neighbours items, run headless with scripted
// answers; and a session of them replayed from its log to the same objects.
#include <gtest/gtest.h>

#include "analysis_testing.h"
#include "files/netread.h"
#include "macro/runner.h"
#include "mainwindow/unit1.h"
#include "model/cluster.h"
#include "model/intlist.h"
#include "model/partition.h"
#include "model/selectors.h"
#include "model/vector.h"
#include "run/sessionlog.h"

namespace tulvo {
namespace {

using testing::L;
using testing::LogLines;
using testing::MakeNetwork;
using testing::ReportLines;
using testing::Say;
using testing::TestRun;
using testing::Values;
using tk::Answer;

// Puts the main window and the tests' network on top of TestRun. A test queues its answers with
// dialogs.Expect before the click that uses them, then reads from Shown() the boxes that came up.
struct PathsMenuRun : TestRun {
  MainWindow& w = *p.Form1;
  // 1 -> 2 -> 4 and 1 -> 3 -> 4, values 2, in the network selector.
  Network& Net() {
    Network& net = MakeNetwork(*this, 4, {{1, 2, false, 2}, {2, 4, false, 2}, {1, 3, false, 2}, {3, 4, false, 2}});
    // The number in this title is just text written here and can differ from the network's own:
    // made after two other networks, this one is still called N3 by the commands.
    net.vsebina = "1. Diamond (4)";
    FillNetworkCombo(p, p.nets.CurrentNetwork, w.Relations);
    return net;
  }
  std::vector<tk::ShownBox>& Shown() { return dialogs.shown; }
  // Makes a new current cluster. AppendCircular is given the list k alone, so dimen has to be set
  // here to the number of members.
  void Cluster(std::vector<int> members) {
    NewCluster(p, p.Clusters.ClusterList, p.Clusters.CurrentCluster);
    for (int v : members) AppendCircular(p.Clusters.CurrentCluster->k, v);
    p.Clusters.CurrentCluster->dimen = int(members.size());
  }
};

TEST(PathsMenu, ItemsStandUnderNet) {
  PathsMenuRun m;
  tk::MenuItem* net = m.w.Menu().Find("Net1");
  ASSERT_NE(net, nullptr);
  for (const char* name : {"Oneshortest1", "Allshortest1", "Porecje1", "LongestShortest1", "GeodesicsMatrix1",
                           "AllVertices1", "FromVerticesinCluster1", "CPM1", "SelectedPair1", "PairsinCluster1",
                           "Input2", "Output3", "All3", "FromCluster1"}) {
    tk::MenuItem* item = net->Find(name);
    ASSERT_NE(item, nullptr) << name;
    EXPECT_TRUE(item->OnClick) << name;
  }
  EXPECT_EQ(m.w.GeodesicsMatrix1.Caption(), "Geodesics Matrices*");
  EXPECT_EQ(m.w.AllVertices1.Parent(), &m.w.DistributionofDistances1);
  EXPECT_EQ(m.w.DistributionofDistances1.Parent(), &m.w.Pathsbetween2vertices1);
  EXPECT_EQ(m.w.CPM1.Caption(), "Critical Path Method - CPM");
  // The tags hold the vertices offered as defaults: 1 and 2 for a path, 1 and 2 for a flow, 1 for
  // the neighbours. Later runs write the chosen vertices back into them.
  EXPECT_EQ(m.w.Oneshortest1.Tag, 1);
  EXPECT_EQ(m.w.Allshortest1.Tag, 2);
  EXPECT_EQ(m.w.SelectedPair1.Tag, 1);
  EXPECT_EQ(m.w.PairsinCluster1.Tag, 2);
  EXPECT_EQ(m.w.kneighbours1.Tag, 1);
}

TEST(PathsMenu, OneShortestAsksThePairAndRemembersIt) {
  PathsMenuRun m;
  m.w.Oneshortest1.Click();  // no network: nothing
  EXPECT_TRUE(m.Shown().empty());
  m.Net();
  m.dialogs.Expect({Answer::Typed("1")});
  m.dialogs.Expect({Answer::Typed("4")});
  m.dialogs.Expect(Say(Answer::No));   // use the values
  m.dialogs.Expect(Say(Answer::Yes));  // identify
  m.w.Oneshortest1.Click();
  ASSERT_EQ(m.Shown().size(), 4u);
  EXPECT_EQ(m.Shown()[0].caption, "Find the shortest path");
  // The offered values come from the two tags, not from the answers 1 and 4 typed here.
  EXPECT_EQ(m.Shown()[0].value, "1");
  EXPECT_EQ(m.Shown()[1].value, "2");
  EXPECT_EQ(m.Shown()[2].text, "Forget values on lines?");
  EXPECT_EQ(m.Shown()[3].text, "Identify vertices in source network?");
  EXPECT_EQ(m.w.Oneshortest1.Tag, 1);
  EXPECT_EQ(m.w.Allshortest1.Tag, 4);
  // The path has two lines of value 2, hence the distance 4.0000, and three vertices, hence (3).
  // The partition covers the four source vertices, hence (4).
  EXPECT_EQ(m.w.Relations.Text(), "2. Shortest Path (lengths)in N1 from 1 to 4 (3)");
  EXPECT_EQ(m.w.Clustering.Text(), "1. Shortest Path (lengths)in N1 from 1 to 4 (4)");
  EXPECT_EQ(LogLines(m).back(), "N 2 SHPLC 1 [1,4] (3)");
  const auto r = ReportLines(m);
  EXPECT_NE(std::find(r.begin(), r.end(), "Searching paths"), r.end());
  EXPECT_NE(std::find(r.begin(), r.end(), "  Distance is: 4.0000"), r.end());

  // Walks: the maximum must be above 0; no partition, so the partition selector stays as it was.
  m.p.nets.CurrentNetwork = m.p.nets.NetworkList;
  m.dialogs.Expect({Answer::Ok});
  m.dialogs.Expect({Answer::Ok});
  m.dialogs.Expect(Say(Answer::Yes));
  m.dialogs.Expect(Say(Answer::No));
  // A maximum of 0 is refused and asked for again, which is why two answers are queued for one
  // number.
  m.dialogs.Expect({Answer::Typed("0")});
  m.dialogs.Expect({Answer::Typed("3")});
  m.w.Porecje1.Click();
  EXPECT_EQ(m.Shown().back().caption, "Maximum length");
  EXPECT_EQ(m.Shown().back().text, "Input maximum length of walk allowed (>0)");
  EXPECT_EQ(m.w.Relations.Text(), "3. All shortest Walks (lines <=3) in N1 from 1 to 4 (4)");
  EXPECT_EQ(m.w.Clustering.Items().size(), 1u);
}

TEST(PathsMenu, GeodesicsRunUpTo5000Vertices) {
  PathsMenuRun m;
  m.w.GeodesicsMatrix1.Click();
  ASSERT_EQ(m.Shown().size(), 1u);
  EXPECT_EQ(m.Shown()[0].text, "Option can be used for networks with less than 5000 vertices only!");
  MakeNetwork(m, 5001, {});
  m.w.GeodesicsMatrix1.Click();
  EXPECT_EQ(m.Shown().back().text, "Option can be used for networks with less than 5000 vertices only!");
  // 5000 vertices pass the menu's check; here the memory budget stops the command itself.
  MakeNetwork(m, 5000, {});
  m.p.state.MemoryBudget = 1000000;
  m.w.GeodesicsMatrix1.Click();
  EXPECT_EQ(m.Shown().back().text, "Not enough memory!");
  m.p.state.MemoryBudget = 0;
  m.Net();
  m.w.GeodesicsMatrix1.Click();
  // The refused runs added no network: the diamond is the third, and its run makes numbers 4 and
  // 5, with the count matrix last and so current.
  EXPECT_EQ(m.w.Relations.Text(), "5. Geodesics Count Matrix of N3 (4)");
  EXPECT_EQ(m.w.Relations.Items().size(), 5u);
}

TEST(PathsMenu, DistributionNeedsItsObjects) {
  PathsMenuRun m;
  m.w.AllVertices1.Click();
  EXPECT_EQ(m.Shown().back().text, "Network needed!");
  m.Net();
  m.w.FromVerticesinCluster1.Click();
  EXPECT_EQ(m.Shown().back().text, "Network and nonempty Cluster needed!");
  m.w.AllVertices1.Click();
  // The diamond's distances, counted in lines, are 1 and 2, which gives the vector its two
  // entries.
  EXPECT_EQ(m.w.Vector.Text(), "1. Distribution of Distances in N1 (2)");
  m.Cluster({1});
  m.w.FromVerticesinCluster1.Click();
  EXPECT_EQ(m.w.Vector.Text(), "2. Distribution of Distances in N1 for vertices in S1 (2)");
}

TEST(PathsMenu, CriticalPathOnCyclicNetworkWarnsAndClosesTheBlock) {
  PathsMenuRun m;
  MakeNetwork(m, 2, {});
  m.w.CPM1.Click();  // no lines: nothing
  EXPECT_TRUE(m.Shown().empty());
  MakeNetwork(m, 2, {{1, 2}, {2, 1}});
  m.dialogs.Expect(Say(Answer::No));
  m.w.CPM1.Click();
  EXPECT_EQ(m.Shown().back().text, "Network is not acyclic!");
  // rfind with start 0 gives 0 exactly when the line begins with the prefix. The closing time line
  // must be there although the command stopped at the cycle.
  EXPECT_EQ(ReportLines(m).back().rfind(" Time spent:", 0), 0u);
  m.Net();
  m.dialogs.Expect(Say(Answer::No));
  m.w.CPM1.Click();
  // N3 shows that the cyclic run left no network behind; this run adds three, with the critical
  // path last.
  EXPECT_EQ(m.w.Relations.Text(), "6. Critical Path (lengths) in N3 (4)");
  EXPECT_EQ(m.w.Vector.Text(), "2. The latest feasible times (lengths) of coming into states in N3 (4)");
  EXPECT_EQ(m.w.Clustering.Text(), "1. Vertices on Critical Path in N3 (4)");
}

TEST(PathsMenu, FlowsOfAPairAndOfAClusterOfVertices) {
  PathsMenuRun m;
  m.Net();
  m.dialogs.Expect({Answer::Ok});
  m.dialogs.Expect({Answer::Typed("4")});
  m.dialogs.Expect(Say(Answer::Yes));  // capacity 1 per line
  m.dialogs.Expect(Say(Answer::No));
  m.w.SelectedPair1.Click();
  EXPECT_EQ(m.Shown()[0].caption, "Find maximum flow");
  EXPECT_EQ(m.w.PairsinCluster1.Tag, 4);
  // Each of the two paths from 1 to 4 carries one unit when a line counts 1, so the flow is 2.
  EXPECT_EQ(m.w.Relations.Text(), "2. Maximum flow (lines) in N1 from 1 to 4 (4, Flow=2.0000)");
  EXPECT_TRUE(m.w.Clustering.Items().empty());

  m.p.nets.CurrentNetwork = m.p.nets.NetworkList;
  m.Cluster({1});
  m.w.PairsinCluster1.Click();  // one member: nothing
  // Taken after the one-member click, so the difference below belongs to the click with vertex 7
  // alone: one message and no question before it.
  const size_t shown = m.Shown().size();
  m.Cluster({1, 7});
  m.w.PairsinCluster1.Click();
  ASSERT_EQ(m.Shown().size(), shown + 1);
  EXPECT_EQ(m.Shown().back().text, "Value in cluster: 7 larger than dimension of network!");
  m.Cluster({1, 4});
  m.dialogs.Expect(Say(Answer::No));
  m.w.PairsinCluster1.Click();
  // The refused clusters still count in the numbering, so {1, 4} is Cluster3, while the refused
  // runs made no network and the result is number 3.
  EXPECT_EQ(m.w.Relations.Text(), "3. Maximum flow (values) in N1 among vertices in Cluster3 (2)");
  EXPECT_EQ(LogLines(m).back(), "N 3 MAFL1N 1 3  (2)");
}

TEST(PathsMenu, KNeighboursOfAVertexAndFromACluster) {
  PathsMenuRun m;
  m.Net();
  m.dialogs.Expect({Answer::Typed("2")});
  // A distance of 0 means no limit, which the title gives as Complete.
  m.dialogs.Expect({Answer::Typed("0")});
  m.w.Input2.Click();
  EXPECT_EQ(m.Shown()[0].caption, "Select vertex");
  EXPECT_EQ(m.Shown()[1].caption, "Maximal distance from 2");
  EXPECT_EQ(m.w.kneighbours1.Tag, 2);
  EXPECT_EQ(m.p.nets.DirectionMode, 0);
  EXPECT_EQ(m.w.Clustering.Text(), "1. Complete-Input neighbours of vertex 2 in N1 (4)");
  // Vertex 2 is at 0 from itself and 1 reaches it by one line; 3 and 4 have no path into it and
  // get 999999998.
  EXPECT_EQ(Values(m.p.Partitions.CurrentPartition->p), (std::vector<int>{1, 0, 999999998, 999999998}));

  m.w.FromCluster1.Click();
  EXPECT_TRUE(m.w.FromCluster1.Checked());
  m.w.Output3.Click();  // no cluster: nothing, and the direction stays
  EXPECT_EQ(m.p.nets.DirectionMode, 0);
  m.Cluster({1, 3});
  m.dialogs.Expect(Say(Answer::Yes));
  m.dialogs.Expect({Answer::Typed("1")});
  m.w.All3.Click();
  EXPECT_EQ(m.w.Vector.Items().size(), 2u);
  EXPECT_EQ(m.w.Vector.Text(), "2. 1-All neighbours of vertex 3 in N1 (4)");
  EXPECT_EQ(LogLines(m).back(), "V 2 NEIS 1 1 [1,2] (4)");
}

// A snapshot for comparison: titles[i] belongs to values[i]. The titles carry the object numbers,
// so two snapshots agree only if the objects were also numbered in the same order.
struct Objects {
  std::vector<std::string> titles;
  std::vector<std::vector<double>> values;
  bool operator==(const Objects&) const = default;
};

// Walks the three lists in a fixed order: networks, partitions, vectors. A line becomes four
// numbers (ends, value, edge flag), so arc 1 -> 2 with value 2 gives 1, 2, 2, 0. Clusters and the
// report are left out.
Objects PathsMenuCollect(const Program& p) {
  Objects o;
  for (const Network* n = p.nets.NetworkList; n; n = n->nasl) {
    o.titles.push_back(n->vsebina);
    std::vector<double> lines;
    ForEachLine(*n, [&](LineRef, const Line& l) {
      lines.insert(lines.end(), {double(l.i), double(l.j), l.val, double(l.edge)});
    });
    o.values.push_back(lines);
  }
  for (const clu1* c = p.Partitions.PartitionList; c; c = c->nasl) {
    o.titles.push_back(c->vsebina);
    o.values.push_back(std::vector<double>(c->p.begin(), c->p.end()));
  }
  for (const vec* v = p.Vectors.VectorList; v; v = v->nasl) {
    o.titles.push_back(v->vsebina);
    o.values.push_back(v->p);
  }
  return o;
}

TEST(PathsMenu, ASessionReplaysToTheSameObjects) {
  PathsMenuRun first;
  const std::string file = first.dir / "g.net";
  testing::WriteFile(file, "*Vertices 6\r\n*Arcs\r\n1 2 2\r\n2 4 2\r\n1 3 1\r\n3 4 4\r\n4 5 1\r\n*Edges\r\n5 6 3\r\n");
  // Opened before the file is read, so that the read is logged too; the replay starts with no
  // network of its own.
  OpenNewSessionLog(first.p);
  uint8_t format = 0;
  int rows = 0;
  ASSERT_TRUE(ReadNetworkFile(first.p, file, format, rows, true));
  MainWindow& w = first.w;
  // A command may make its result the current network, and the next one would then run on that
  // result.
  auto reset = [&] { first.p.nets.CurrentNetwork = first.p.nets.NetworkList; };
  first.dialogs.Expect({Answer::Typed("1")});
  first.dialogs.Expect({Answer::Typed("6")});
  // By values the path through 2 wins: 2 + 2 + 1 + 3 = 8 against 1 + 4 + 1 + 3 = 9 through 3.
  first.dialogs.Expect(Say(Answer::No));
  first.dialogs.Expect(Say(Answer::Yes));
  w.Oneshortest1.Click();
  reset();
  first.dialogs.Expect({Answer::Ok});
  first.dialogs.Expect({Answer::Ok});
  first.dialogs.Expect(Say(Answer::Yes));
  first.dialogs.Expect(Say(Answer::No));
  w.Allshortest1.Click();
  reset();
  first.dialogs.Expect({Answer::Typed("1")});
  first.dialogs.Expect({Answer::Typed("5")});
  first.dialogs.Expect(Say(Answer::No));
  first.dialogs.Expect(Say(Answer::Yes));
  w.SelectedPair1.Click();
  reset();
  w.LongestShortest1.Click();
  w.AllVertices1.Click();
  first.dialogs.Expect({Answer::Typed("1")});
  first.dialogs.Expect({Answer::Typed("2")});
  w.Output3.Click();
  reset();
  w.GeodesicsMatrix1.Click();
  reset();
  Objects made = PathsMenuCollect(first.p);
  // Two empty snapshots would compare equal, so this makes sure that the commands did produce
  // objects.
  ASSERT_GE(made.titles.size(), 9u);

  // A fresh program without queued answers: whatever the boxes asked before has to come from the
  // log lines.
  TestRun second;
  ASSERT_TRUE(RunMacroFile(second.p, first.p.state.LogFile, FileRunState(second.p), ""));
  EXPECT_EQ(PathsMenuCollect(second.p), made);
}

}  // namespace
}  // namespace tulvo
