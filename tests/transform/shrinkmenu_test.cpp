// The main window's items of the network commands by partitions: their checks and messages, the
// remembered answers, the make-new rule above the large-network limit, and Cancel.
#include "macro/macro_testing.h"
#include "mainwindow/unit1.h"
#include "model/cluster.h"
#include "model/intlist.h"
#include "transform_testing.h"

namespace tulvo {
namespace {

using testing::MacroRun;
using testing::S;
using tk::Answer;

// A macro run holding one network of four vertices for the menu items to work on. The parallel
// arcs 1->2 of values 1 and 2, the loop on 3 and the arc 2->4 give the tests lines to merge, a
// loop to delete and a line between clusters. Vertex counts and line counts expected further down
// depend on them.
struct ShrinkMenuRun : MacroRun {
  // Bound from the base class's p, which is constructed before this member.
  MainWindow& w = *p.Form1;
  ShrinkMenuRun() {
    Network& net = AddNetwork(4);
    AddLine(net, 1, 2, 1, 1, 1, false);
    AddLine(net, 1, 2, 1, 1, 2, false);
    AddLine(net, 3, 3, 1, 1, 1, false);
    AddLine(net, 2, 4, 1, 1, 1, false);
  }
  // Queues answers in the order the prompts will take them, so it must be called before the click.
  // An empty dialogs.script afterwards shows that the item asked for each one.
  void Say(std::initializer_list<Answer> answers) {
    for (const Answer& a : answers) dialogs.Expect(a);
  }
  // A box without a caption is given as its kind and text, such as "Warning: Cannot Shrink!",
  // while a captioned prompt is given by its caption alone.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& b : dialogs.shown) out.push_back(b.caption.empty() ? b.kind + ": " + b.text : b.caption);
    return out;
  }
  int Networks() const {
    int c = 0;
    for (const Network* n = p.nets.NetworkList; n; n = n->nasl) ++c;
    return c;
  }
};

TEST(ShrinkMenu, ItemsStandWhereTheMenusHoldThem) {
  ShrinkMenuRun m;
  const struct {
    tk::MenuItem& item;
    tk::MenuItem& parent;
    const char* caption;
  } items[] = {
      {m.w.Partition1, m.w.ShrinkNetwork1, "Partition"},
      {m.w.Hierarchy2, m.w.ShrinkNetwork1, "Hierarchy"},
      {m.w.Cluster3, m.w.ExtractfromNetwork1, "Cluster"},
      {m.w.asTwo1, m.w.ExtractfromNetwork1, "2-Mode Network"},
      {m.w.RemoveLinesInsideClusters1, m.w.RemoveLines1, "Inside Clusters"},
      {m.w.LinesBetweenClusters1, m.w.RemoveLines1, "Between Clusters"},
      {m.w.Arcs2, m.w.BetweenTwoClusters1, "Arcs"},
      {m.w.Edges2, m.w.BetweenTwoClusters1, "Edges"},
      {m.w.ArcsfromVertextoCluster1, m.w.OperationsAdd1, "Arcs from Vertex to Cluster"},
      {m.w.ArcsfromClustertoVertex1, m.w.OperationsAdd1, "Arcs from Cluster to Vertex"},
      {m.w.EarlierLater1, m.w.Direction1, "Lower -> Higher"},
      {m.w.HigherLower1, m.w.Direction1, "Higher -> Lower"},
      {m.w.Network2, m.w.Reorder1, "Network"},
      {m.w.selectedvertices1, m.w.Remove1, "Selected Vertices"},
      {m.w.ExixtedClassesOnly1, m.w.TwoModeNetwork1, "Existing Clusters only"},
      {m.w.All33, m.w.TwoModeNetwork1, "All"},
  };
  for (const auto& i : items) {
    EXPECT_EQ(i.item.Caption(), i.caption);
    // Parents are compared by address, so an item with the right caption under the wrong menu
    // still fails.
    EXPECT_EQ(i.item.Parent(), &i.parent) << i.caption;
  }
  EXPECT_EQ(m.w.ShrinkNetwork1.Parent(), &m.w.Operations1);
  EXPECT_EQ(m.w.Partition2.ShortCut, "Ctrl+X");
}

TEST(ShrinkMenu, ChecksShowTheirMessages) {
  ShrinkMenuRun m;
  // Three classes against four vertices make the sizes differ, and no cluster is added, so each
  // item below has to stop at its check.
  m.AddPartition({1, 1, 2});
  const std::pair<tk::MenuItem*, std::string> cases[] = {
      {&m.w.Partition1, "Warning: Cannot Shrink!"},
      {&m.w.Partition2, "Warning: Network and Partition of equal size needed!"},
      {&m.w.asTwo1, "Warning: Network and Partition of equal size needed!"},
      {&m.w.RemoveLinesInsideClusters1, "Warning: Cannot execute operation!"},
      {&m.w.EarlierLater1, "Warning: Network and Partition of equal size needed!"},
      {&m.w.Network2, "Warning: Cannot Reorder!"},
      {&m.w.Cluster3, "Warning: Network and Cluster needed!"},
      {&m.w.ArcsfromVertextoCluster1, "Warning: Network and Cluster needed!"},
  };
  for (const auto& [item, message] : cases) {
    // Cleared for each item, so that the count of one below belongs to this click alone.
    m.dialogs.shown.clear();
    item->Click();
    ASSERT_EQ(m.Shown().size(), 1u) << message;
    EXPECT_EQ(m.Shown()[0], message);
  }
  // None of the refused commands may have left a new network behind.
  EXPECT_EQ(m.Networks(), 1);
  m.p.Partitions.CurrentPartition = nullptr;
  m.dialogs.shown.clear();
  m.w.All33.Click();
  EXPECT_EQ(m.Shown(), (S{"Information: Partition must be selected first!"}));
}

TEST(ShrinkMenu, RemembersTheMinimumAndTheClusterLeftUnshrunk) {
  ShrinkMenuRun m;
  m.AddPartition({1, 1, 2, 2});
  Network* net = m.p.nets.CurrentNetwork;
  // A minimum of 32766 or more is asked again.
  m.Say({Answer::Typed("40000"), Answer::Typed("2"), Answer::Typed("1")});
  m.w.Partition1.Click();
  EXPECT_TRUE(m.dialogs.script.empty());
  EXPECT_EQ(m.w.Partition1.Tag, 2);
  EXPECT_EQ(m.w.Hierarchy2.Tag, 1);
  // Class 1 stays unshrunk, so vertices 1 and 2 remain single and {3, 4} becomes one vertex: three
  // in all. The bracket holds the minimum 2, the unshrunk class 1 and option 1 for a new
  // partition.
  EXPECT_EQ(m.LoggedLines().back(), "N 2 SHR 1 1 [2 ,1,1] (3)");
  EXPECT_EQ(m.w.Relations.Text(), m.p.nets.CurrentNetwork->vsebina);
  EXPECT_EQ(m.w.Clustering.Text(), m.p.Partitions.CurrentPartition->vsebina);
  // The next time offers them; Cancel at the last prompt makes nothing.
  m.p.nets.CurrentNetwork = net;
  // The first shrink made its own partition of three entries current, so the one of four must be
  // selected again to fit the network.
  m.p.Partitions.CurrentPartition = m.p.Partitions.PartitionList;
  m.dialogs.shown.clear();
  m.Say({Answer{Answer::Ok}, Answer{Answer::Cancel}});
  m.w.Partition1.Click();
  ASSERT_EQ(m.dialogs.shown.size(), 2u);
  EXPECT_EQ(m.dialogs.shown[0].caption, "Min number of connections between clusters");
  EXPECT_EQ(m.dialogs.shown[0].text, "Number smaller than 32766");
  EXPECT_EQ(m.dialogs.shown[0].value, "2");
  EXPECT_EQ(m.dialogs.shown[1].caption, "Do no shrink selected cluster");
  EXPECT_EQ(m.dialogs.shown[1].value, "1");
  // Still the source and the first result.
  EXPECT_EQ(m.Networks(), 2);
}

TEST(ShrinkMenu, BlockTypeOffersToSimplifyFirst) {
  ShrinkMenuRun m;
  m.AddPartition({1, 1, 2, 2});
  // With a block type set, no minimum is asked for: the script holds only the answer to the offer
  // and the class left unshrunk. The type is logged negated, as -2.
  m.p.state.ConnectionType = 2;
  m.Say({Answer{Answer::Yes}, Answer::Typed("0")});
  m.w.Partition1.Click();
  EXPECT_TRUE(m.dialogs.script.empty());
  std::vector<std::string> logged;
  for (const std::string& l : m.LoggedLines())
    if (l.rfind("Msg ", 0) != 0) logged.push_back(l);
  // Guards the indexing from the end below, where the two simplifying steps must come before the
  // shrink.
  ASSERT_GE(logged.size(), 3u);
  EXPECT_NE(logged[logged.size() - 3].find(" SIMPLS "), std::string::npos);
  EXPECT_NE(logged[logged.size() - 2].find(" DLOOPS "), std::string::npos);
  EXPECT_EQ(logged.back(), "N 2 SHR 1 1 [-2 ,0,1] (2)");
  // Simplified in place: one line 1->2 of value 3 is left of the first three.
  EXPECT_EQ(m.p.nets.NetworkList->LineCount(), 2u);
}

TEST(ShrinkMenu, AboveTheLargeNetworkLimitAsksForANewNetwork) {
  ShrinkMenuRun m;
  // Four vertices lie above a limit of 3, so the items ask before making a new network.
  m.p.state.LargeNetworkLimit = 3;
  m.AddPartition({1, 1, 2, 2});
  Network* net = m.p.nets.CurrentNetwork;
  m.Say({Answer{Answer::No}});
  m.w.LinesBetweenClusters1.Click();
  EXPECT_EQ(m.p.nets.CurrentNetwork, net);
  EXPECT_EQ(m.Networks(), 1);
  // No means the lines are removed in the current network, which keeps its number 1 and its four
  // vertices; the flag before the size is 0.
  EXPECT_EQ(m.LoggedLines().back(), "N 1 REMBETWCLU 1 1 0 (4)");
  // Yes answers the question about a new network and "1" names the vertex to remove, leaving three
  // of four. The typed text is then kept in the item's hint.
  m.Say({Answer{Answer::Yes}, Answer::Typed("1")});
  m.w.selectedvertices1.Click();
  EXPECT_EQ(m.Networks(), 2);
  EXPECT_EQ(m.w.selectedvertices1.Hint(), "1");
  EXPECT_EQ(m.LoggedLines().back(), "N 2 REMVERT 1 [1] 1 (3)");
}

TEST(ShrinkMenu, ClusterMemberBeyondTheNetwork) {
  ShrinkMenuRun m;
  kazsku c = NewCluster(m.p, m.p.Clusters.ClusterList, m.p.Clusters.CurrentCluster);
  AppendCircular(c->k, 9);
  // AppendCircular is given only the member list, so the cluster's size is set here.
  c->dimen = 1;
  m.w.Cluster3.Click();
  EXPECT_EQ(m.Shown(), (S{"Warning: Vertex number in Cluster too big!"}));
  EXPECT_EQ(m.Networks(), 1);
}

}  // namespace
}  // namespace tulvo
