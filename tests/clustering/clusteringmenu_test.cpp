// Operations > Dissimilarity* and Net > Hierarchical Decomposition > Clustering*, run headless with scripted
// answers: where the items stand, the radio group of the options and their place in the settings file,
// the questions asked, the messages, and the objects shown afterwards.
#include <gtest/gtest.h>

#include "clustering/clustering_testing.h"
#include "mainwindow/clusteringmenu.h"
#include "mainwindow/settings.h"
#include "mainwindow/unit1.h"
#include "model/selectors.h"

namespace tulvo {
namespace {

using testing::L;
using testing::LogLines;
using testing::MakeCluster;
using testing::MakeNetwork;
using testing::MakeVector;
using testing::TestRun;
using tk::Answer;

// The reference w is bound to p, a member of the base, which is built before it. A test can so
// click items through w and read the program's lists through p of the same run.
struct Menu : TestRun {
  MainWindow& w = *p.Form1;
  // The network goes straight into the program's lists, so the Relations selector is filled here
  // by hand to agree with them before a menu command runs.
  Network& Net(int n, const std::vector<L>& lines) {
    Network& net = MakeNetwork(*this, n, lines);
    FillNetworkCombo(p, p.nets.CurrentNetwork, w.Relations);
    return net;
  }
  int Networks() const {
    int k = 0;
    for (Network* n = p.nets.NetworkList; n; n = n->nasl) ++k;
    return k;
  }
};

TEST(ClusteringMenu, ItemsStandWhereTheMenuHoldsThem) {
  Menu m;
  struct Item {
    const char* name;
    const char* caption;
    tk::MenuItem* parent;
  };
  // The parent is compared by address, so an item with the right caption under another menu still
  // fails.
  for (const Item& i : {Item{"Dissimilarity1", "Dissimilarity*", &m.w.Operations1},
                        Item{"Input11", "Input", &m.w.d11}, Item{"All16", "All", &m.w.d41},
                        Item{"Output15", "Output", &m.w.d31}, Item{"d51", "d5 - Corrected Euclidean", &m.w.NetworkBased1},
                        Item{"CorrectedManhattan1", "d6 - Corrected Manhattan", &m.w.NetworkBased1},
                        Item{"amongconn1", "Among all linked Vertices only", &m.w.DissimilarityOptions1},
                        Item{"Includevertexinitsneighourhood1", "Include Vertex in its Neighourhood d1-d4",
                             &m.w.DissimilarityOptions1},
                        Item{"N1cos2usingVectorsinCluster1", "(1-Cosine)/2", &m.w.VectorBased1},
                        Item{"Run2", "Run", &m.w.Clustering2}, Item{"Options3", "Options", &m.w.Clustering2}}) {
    tk::MenuItem* item = m.w.Menu().Find(i.name);
    // The search can give null and the checks after it dereference the item, so a missing name has
    // to end the test here.
    ASSERT_NE(item, nullptr) << i.name;
    EXPECT_EQ(item->Caption(), i.caption);
    EXPECT_EQ(item->Parent(), i.parent) << i.name;
  }
  EXPECT_EQ(m.w.Clustering2.Caption(), "Clustering*");
  EXPECT_EQ(m.w.Clustering2.Parent(), &m.w.HierarchicalDecomposition1);
  EXPECT_EQ(m.w.HierarchicalDecomposition1.Parent(), &m.w.Net1);
}

TEST(ClusteringMenu, OptionItemsAreOneRadioGroupAndKeptInTheSettingsFile) {
  Menu m;
  m.w.Includevertexinitsneighourhood1.Click();
  EXPECT_TRUE(m.w.Includevertexinitsneighourhood1.Checked());
  m.w.Normalized4d51.Click();
  EXPECT_TRUE(m.w.Normalized4d51.Checked());
  EXPECT_FALSE(m.w.Includevertexinitsneighourhood1.Checked());
  // Choosing this item hides two others. The steps below show that choosing another option does
  // not bring them back, while clicking this one a second time does.
  m.w.amongconn1.Click();
  EXPECT_FALSE(m.w.UpperTriangleonly1.Visible());
  EXPECT_FALSE(m.w.ReportMatrix1.Visible());
  m.w.ReportMatrix1.Click();  // clears Among all linked Vertices only, the two stay hidden
  EXPECT_FALSE(m.w.amongconn1.Checked());
  EXPECT_FALSE(m.w.UpperTriangleonly1.Visible());
  m.w.amongconn1.Click();
  m.w.amongconn1.Click();
  EXPECT_TRUE(m.w.UpperTriangleonly1.Visible());
  EXPECT_TRUE(m.w.ReportMatrix1.Visible());
  // A click on a checked item clears it, so two clicks end unchecked and the third below leaves
  // the item set for the save.
  m.w.Normalized4d51.Click();
  m.w.Normalized4d51.Click();
  EXPECT_FALSE(m.w.Normalized4d51.Checked());
  m.w.Normalized4d51.Click();
  const std::string name = m.dir / "d.ini";
  ASSERT_TRUE(SaveSettingsFile(m.p, name));
  const std::string text = testing::ReadFile(name);
  EXPECT_NE(text.find("Form1.Normalized4d51"), std::string::npos);
  // ReportMatrix1 was clicked above but cleared again by a later choice, and a cleared option is
  // not written to the file.
  EXPECT_EQ(text.find("Form1.ReportMatrix1"), std::string::npos);
  Menu second;
  // Checked before the read, so that the state found after it can only have come from the file.
  EXPECT_FALSE(second.w.Normalized4d51.Checked());
  ReadMainWindowSettings(second.p, name);
  EXPECT_TRUE(second.w.Normalized4d51.Checked());
  EXPECT_FALSE(second.w.amongconn1.Checked());
}

TEST(ClusteringMenu, QuestionsAndMessagesOfTheMeasures) {
  {
    // Cancel at "Parameter p" ends d5 before any check; 3 is asked again.
    Menu m;
    m.dialogs.Expect(Answer::Typed("3"));
    m.dialogs.Expect({Answer::Cancel});
    m.w.d51.Click();
    ASSERT_GE(m.dialogs.shown.size(), 2u);
    // No network is loaded, so a check of the input made before the prompt would have shown this
    // message.
    for (const auto& box : m.dialogs.shown) EXPECT_NE(box.text, "Network and Cluster with Vertices numbers needed!");
    EXPECT_EQ(m.Networks(), 0);
  }
  {
    Menu m;
    m.Net(3, {{1, 2}});
    m.w.All14.Click();
    ASSERT_EQ(m.dialogs.shown.size(), 1u);
    EXPECT_EQ(m.dialogs.shown[0].text, "Network and Cluster with Vertices numbers needed!");
    m.w.euclid.Click();
    EXPECT_EQ(m.dialogs.shown.back().text, "Network, Vector(s), and Cluster with Vector numbers needed!");
    MakeVector(m, {1, 2, 3});
    MakeVector(m, {1, 2});
    // The members are vector numbers here: 2 picks the vector with two values, which does not fit
    // the three vertices of the network. Number 7 names no vector in this run, yet the message is
    // the one about dimensions.
    MakeCluster(m, {2, 7});
    m.w.Manhattan.Click();
    EXPECT_EQ(m.dialogs.shown.back().text, "All Vectors must be of the same dimension as Network!");
    EXPECT_EQ(m.Networks(), 1);
  }
  {
    // Among linked vertices: d1 asks "Make new Network?" for a small network, d5 never does.
    Menu m;
    m.Net(10, {{1, 2}, {2, 3}});
    m.w.amongconn1.Click();
    // With No the result takes the place of N1: the list still holds one network, and its title
    // says it was made from N1.
    m.dialogs.Expect({Answer::No});
    m.w.Output12.Click();
    ASSERT_EQ(m.dialogs.shown.size(), 1u);
    EXPECT_EQ(m.dialogs.shown[0].text, "Make new Network?");
    EXPECT_EQ(m.Networks(), 1);
    EXPECT_EQ(m.w.Relations.Text(), "1. Dissimilarity d1 [Output]  in N1 (10)");
    m.dialogs.Expect(Answer::Typed("1"));
    m.w.CorrectedManhattan1.Click();
    EXPECT_EQ(m.dialogs.shown.size(), 2u);  // the p prompt only
    EXPECT_EQ(m.Networks(), 2);
    // The first number in the brackets is that of the measure, 6 for d6, like the 2 in the line
    // for d2 in the next test.
    EXPECT_EQ(LogLines(m).back(), "N 2 DISSIMLINE 1 [6 2 FALSE FALSE 1 1] (10)");
  }
}

// Among the members of a cluster the dissimilarity network goes straight on to clustering: the save
// dialog, then the new hierarchy and permutation in their selectors.
TEST(ClusteringMenu, ClusterDissimilaritiesGoOnToClustering) {
  Menu m;
  m.Net(4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 3}});
  MakeCluster(m, {1, 2, 3, 4});
  m.p.Form9->RadioGroup3.SetItemIndex(2);  // Maximum
  // One click runs both the dissimilarities and the clustering, so the file name for the second
  // step is queued before the first begins.
  m.dialogs.Expect(Answer::File(m.dir / "d.eps", 2));
  m.w.Input12.Click();
  EXPECT_EQ(m.w.Relations.Text(), "2. Dissimilarity d2 [Input] among vertices in Cluster1 according to N1 (4)");
  EXPECT_EQ(m.w.Hierarchy.Text(), "1. Hierarchical Clustering [Maximum] of N2 (4)");
  EXPECT_EQ(m.w.Permutation.Text(), "1. Hierarchical Clustering Permutation [Maximum] of N2 (4)");
  const std::vector<std::string> log = testing::CommandLines(m);
  EXPECT_NE(std::find(log.begin(), log.end(), "N 2 DISS 1 1 [2 0 FALSE FALSE FALSE FALSE 1] (4)"), log.end());
  // After HIERCL come the network number 2, the index of the radio group plus one (2 + 1 = 3), and
  // the 2 given with the file name.
  EXPECT_NE(std::find(log.begin(), log.end(), "H 1 HIERCL 2 3 2 " + (m.dir / "d.eps") + " (4)"), log.end());
  EXPECT_EQ(m.p.state.ExportDir, m.dir.path());
  EXPECT_TRUE(testing::GhostscriptAccepts(m.dir / "d.eps"));
}

TEST(ClusteringMenu, RunAsksTheGeneralCoefficientsAndStopsAtCancel) {
  {
    Menu m;
    m.w.Run2.Click();
    ASSERT_EQ(m.dialogs.shown.size(), 1u);
    EXPECT_EQ(m.dialogs.shown[0].text, "Input is network (matrix) of dissimilarities!");
  }
  for (bool cancel : {false, true}) {
    Menu m;
    m.Net(3, {{1, 2, true, 1}, {2, 3, true, 2}, {1, 3, true, 3}});
    m.p.Form9->RadioGroup3.SetItemIndex(0);
    m.dialogs.Expect(Answer::File(m.dir / "sub/g.eps", 1));
    std::filesystem::create_directory(m.dir / "sub");
    m.dialogs.Expect(Answer::Typed("0.5"));
    m.dialogs.Expect(Answer::Typed("0.5"));
    // The cancelled run stops at the third coefficient, so the fourth answer is queued just for
    // the full run, which shows the four as 0.50 0.50 0.00 0.50 in its title.
    m.dialogs.Expect(cancel ? Answer{Answer::Cancel} : Answer::Typed("0"));
    if (!cancel) m.dialogs.Expect(Answer::Typed("0.5"));
    m.w.Run2.Click();
    // Holds in both runs: the folder of the chosen file is kept even when a coefficient is
    // cancelled afterwards.
    EXPECT_EQ(m.p.state.ExportDir, m.dir / "sub");
    EXPECT_EQ(m.p.Hierarchies.HierarchyList == nullptr, cancel);
    if (!cancel) {
      EXPECT_EQ(m.w.Hierarchy.Text(), "1. Hierarchical Clustering [General 0.50 0.50 0.00 0.50] of N1 (3)");
      EXPECT_EQ(LogLines(m).back(), "H 1 HIERCL 1 1 0.50 0.50 0.00 0.50 1 " + (m.dir / "sub/g.eps") + " (3)");
    }
  }
  Menu m;
  m.w.Options3.Click();
  EXPECT_TRUE(m.p.Form9->Panel32a.Visible());
  EXPECT_FALSE(m.p.Form9->relconst.Visible());
}

}  // namespace
}  // namespace tulvo
