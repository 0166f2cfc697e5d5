// Net > Hierarchical Decomposition > Symmetric-Acyclic and Clustering with Relational Constraint, run
// headless with scripted answers: where the items stand, the checks, the prompts with their remembered
// values, the options read from the Options window, and the selectors afterwards.
#include <gtest/gtest.h>

#include "clustering/clustering_testing.h"
#include "mainwindow/unit1.h"
#include "model/selectors.h"

namespace tulvo {
namespace {

using testing::L;
using testing::LogLines;
using testing::MakeNetwork;
using testing::MakeVector;
using testing::TestRun;
using tk::Answer;

// The constructor opens the session log, so a test can read the line its command wrote last. The
// base TestRun is built first, which lets w bind to the main window before the log is opened.
struct ConstraintMenuRun : TestRun {
  MainWindow& w = *p.Form1;
  ConstraintMenuRun() { OpenNewSessionLog(p); }
  // The cluster tree of ten vertices of the cut tests, with its heights, as current objects.
  void Tree() {
    PartitionLists& pl = p.Partitions;
    kazclu tree = NewPartition(p, pl.PartitionList, pl.CurrentPartition, 19, true);
    // Entry x is the parent of node x, 0 for a root or a free place. Ten vertices allow at most 9
    // merges, hence 19 places: 1 and 2 join in 11, 3 and 4 in 12, 11 and 12 in 13, 5 and 6 in 14,
    // 7 and 14 in 15. Vertices 8, 9 and 10 stay alone and 16 to 19 are free.
    const int parents[19] = {11, 11, 12, 12, 14, 14, 15, 0, 0, 0, 13, 13, 0, 15, 0, 0, 0, 0, 0};
    for (int x = 1; x <= 19; ++x) tree->p[size_t(x)] = parents[x - 1];
    MakeVector(*this, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, 1.5, 1.2, 0.5, 1.25, -1, -1, -1, -1});
  }
  // A cut leaves its result as the current partition, so the tree, which is the head of the list,
  // has to be selected again before the next command.
  void Reselect() { p.Partitions.CurrentPartition = p.Partitions.PartitionList; }
};

TEST(ConstraintMenu, ItemsStandWhereTheMenuHoldsThem) {
  ConstraintMenuRun m;
  struct Item {
    const char* name;
    const char* caption;
    tk::MenuItem* parent;
  };
  // Parents are compared by address, so an item with the right name and caption under another
  // submenu still fails.
  for (const Item& i : {Item{"AcyclicSymmetric1", "Symmetric-Acyclic", &m.w.HierarchicalDecomposition1},
                        Item{"RelationalConstraint1", "Clustering with Relational Constraint",
                             &m.w.HierarchicalDecomposition1},
                        Item{"Run4", "Run", &m.w.RelationalConstraint1},
                        Item{"MakePartition5", "Make Partition", &m.w.RelationalConstraint1},
                        Item{"Threshold1", "using Threshold determined by Vector", &m.w.MakePartition5},
                        Item{"SizeofCluster1", "with selected Size of Clusters", &m.w.MakePartition5},
                        Item{"MakeHierarchy2", "Extract Subtree as Hierarchy", &m.w.RelationalConstraint1},
                        Item{"Options5", "Options", &m.w.RelationalConstraint1}}) {
    tk::MenuItem* item = m.w.Menu().Find(i.name);
    // Ends the test on a missing item, because the next two checks dereference it.
    ASSERT_NE(item, nullptr) << i.name;
    EXPECT_EQ(item->Caption(), i.caption);
    EXPECT_EQ(item->Parent(), i.parent) << i.name;
  }
  m.w.Options5.Click();
  OptionsWindow& f = *m.p.Form9;
  EXPECT_TRUE(f.Visible());
  EXPECT_TRUE(f.relconst.Visible());
  EXPECT_FALSE(f.Panel32a.Visible());
  EXPECT_EQ(f.method.ItemIndex(), 1);
  EXPECT_EQ(f.Strategy.ItemIndex(), 2);
}

TEST(ConstraintMenu, RunTakesMethodAndStrategyFromTheOptions) {
  {
    ConstraintMenuRun m;
    // One arc and one edge make the network mixed; the command must refuse it before any partition
    // is made.
    MakeNetwork(m, 3, {{1, 2, false, 1}, {2, 3, true, 1}});
    m.w.Run4.Click();
    ASSERT_EQ(m.dialogs.shown.size(), 1u);
    EXPECT_EQ(m.dialogs.shown[0].text, "Network must be undirected or directed, not mixed.");
    EXPECT_EQ(m.p.Partitions.PartitionList, nullptr);
  }
  {
    ConstraintMenuRun m;
    MakeNetwork(m, 3, {});
    m.w.Run4.Click();  // no lines: nothing, no message
    EXPECT_TRUE(m.dialogs.shown.empty());
    EXPECT_EQ(m.p.Partitions.PartitionList, nullptr);
  }
  ConstraintMenuRun m;
  MakeNetwork(m, 3, {{1, 3, false, 1}, {2, 3, false, 2}});
  // Index 0 in both lists gives [Min/Strict] in the titles and [1 1] in the macro line, where the
  // choices count from 1.
  m.p.Form9->method.SetItemIndex(0);
  m.p.Form9->Strategy.SetItemIndex(0);
  m.w.Run4.Click();
  EXPECT_EQ(LogLines(m).back(), "C 1 RELCONSTRAINT 1 [1 1] (3)");
  // Strict: the star's second tail stays a root.
  EXPECT_EQ(testing::Values(m.p.Partitions.CurrentPartition->p), (std::vector<int>{4, 0, 4, 0, 0}));
  EXPECT_EQ(m.w.Clustering.Text(), "1. Clustering with relational constraint (tree) [Min/Strict] of N1 (5)");
  EXPECT_EQ(m.w.Vector.Text(), "2. Clustering with relational constraint (size) [Min/Strict] of N1 (5)");
  EXPECT_EQ(m.w.Permutation.Text(), "1. Clustering with relational constraint [Min/Strict] of N1 (3)");
}

TEST(ConstraintMenu, CutPromptsOfferTheRememberedValues) {
  ConstraintMenuRun m;
  m.w.Threshold1.Click();
  EXPECT_EQ(m.dialogs.shown.back().text, "Select Partition with tree and Vector with heights/sizes!");
  m.w.SizeofCluster1.Click();
  EXPECT_EQ(m.dialogs.shown.back().text, "Select Partition with tree!");
  m.Tree();
  m.dialogs.shown.clear();
  // Threshold: (lowest + highest cluster height) / 2 first, then the value given.
  m.dialogs.Expect(Answer::Typed("1.25"));
  m.w.Threshold1.Click();
  ASSERT_EQ(m.dialogs.shown.size(), 1u);
  EXPECT_EQ(m.dialogs.shown[0].caption, "Input threshold value");
  EXPECT_EQ(m.dialogs.shown[0].text, "Number between 0.50000 and 1.50000");
  // (0.5 + 1.5) / 2 = 1. The -1 of the vertices and free places must not be taken for the lowest
  // height.
  EXPECT_EQ(m.dialogs.shown[0].value, "1.00000");
  EXPECT_EQ(m.w.Threshold1.Hint(), "1.2500");
  EXPECT_EQ(m.w.Clustering.Text(), "2. Partition from C1 and V1 [th=1.25] (10)");
  m.Reselect();
  // The prompt is opened just to read the value it offers. Cancel makes no partition, so the size
  // cut below still gets number 3.
  m.dialogs.Expect({Answer::Cancel});
  m.w.Threshold1.Click();
  EXPECT_EQ(m.dialogs.shown.back().value, "1.25000");
  // Size: 2 first, then the size given.
  m.Reselect();
  m.dialogs.Expect(Answer::Typed("3"));
  m.w.SizeofCluster1.Click();
  EXPECT_EQ(m.dialogs.shown.back().caption, "Determine clusters");
  // The upper bound is the number of vertices, (19 + 1) / 2 = 10, not the number of places in the
  // tree.
  EXPECT_EQ(m.dialogs.shown.back().text, "Number of vertices in cluster: [2..10]");
  EXPECT_EQ(m.dialogs.shown.back().value, "2");
  EXPECT_EQ(LogLines(m).back(), "C 3 CRCNUM 1 3 (10)");
  EXPECT_EQ(m.w.SizeofCluster1.Tag, 3);
  // Subtree: the highest parent of a cluster first, then the node given.
  m.Reselect();
  m.dialogs.Expect(Answer::Typed("13"));
  m.w.MakeHierarchy2.Click();
  EXPECT_EQ(m.dialogs.shown.back().caption, "Generate Hierarchy");
  EXPECT_EQ(m.dialogs.shown.back().text, "Select node: [11..15]");
  // 15 is the largest entry among the parents, so the free places 16 to 19 are not offered.
  EXPECT_EQ(m.dialogs.shown.back().value, "15");
  EXPECT_EQ(m.w.Hierarchy.Text(), "1. Hierarchy from C1 and V1 [13] (10)");
  m.Reselect();
  m.dialogs.Expect({Answer::Cancel});
  m.w.MakeHierarchy2.Click();
  EXPECT_EQ(m.dialogs.shown.back().value, "13");
  // The first hierarchy is still the last in the list: the cancelled prompt added none.
  EXPECT_EQ(m.p.Hierarchies.HierarchyList->nasl, nullptr);
}

TEST(ConstraintMenu, SymmetricAcyclicWarnsAndRefreshesTheSelectors) {
  {
    ConstraintMenuRun m;
    MakeNetwork(m, 3, {{1, 2}, {2, 3}});
    m.w.AcyclicSymmetric1.Click();
    ASSERT_EQ(m.dialogs.shown.size(), 1u);
    EXPECT_EQ(m.dialogs.shown[0].text, "There are no bidirected arcs or edges in Network.");
    // The message does not stop the command: afterwards the selectors hold three networks and one
    // partition.
    EXPECT_EQ(m.w.Relations.Count(), 3);
    EXPECT_EQ(m.w.Relations.Text(), m.p.nets.CurrentNetwork->vsebina);
    EXPECT_EQ(m.w.Clustering.Count(), 1);
  }
  ConstraintMenuRun m;
  // The arcs 1->2 and 2->1 count as a bidirected pair although no edge is given, so no message
  // appears.
  MakeNetwork(m, 3, {{1, 2}, {2, 1}, {2, 3}});
  m.w.AcyclicSymmetric1.Click();
  EXPECT_TRUE(m.dialogs.shown.empty());
  EXPECT_EQ(m.w.Hierarchy.Text(), "1. Symmetric-Acyclic Decomposition of N1 (3)");
  EXPECT_EQ(LogLines(m).back(), "H 1 SYMACIKL 1 (3)");
  EXPECT_EQ(m.w.Relations.Text(), m.p.nets.CurrentNetwork->vsebina);
}

}  // namespace
}  // namespace tulvo
