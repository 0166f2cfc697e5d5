// The menu items of the centralities and vertex indices, run headless with scripted answers; their macro
// lines replayed one at a time; and a session of them replayed from its log to the same objects.
#include <gtest/gtest.h>

#include "analysis_testing.h"
#include "files/netread.h"
#include "macro/runner.h"
#include "mainwindow/unit1.h"
#include "model/cluster.h"
#include "model/intlist.h"
#include "model/selectors.h"
#include "model/vector.h"
#include "run/sessionlog.h"

namespace tulvo {
namespace {

using testing::L;
using testing::LogLines;
using testing::MakeNetwork;
using testing::TestRun;
using testing::Values;
using tk::Answer;

// Drives menu items without a display: w is the run's own main window, Net supplies the network a
// click works on, and Shown gives the dialog boxes in the order they appeared. Answers are queued
// with dialogs.Expect before the click, because the click runs the command through its questions
// to the end.
struct CentralityMenuRun : TestRun {
  MainWindow& w = *p.Form1;
  // Titles the network first and then fills the Relations selector from the lists, so that item
  // counts taken after a click include it: the structural holes test expects 3, this network and
  // two new ones.
  Network& Net(int n, const std::vector<L>& lines, int rows = 0) {
    Network& net = MakeNetwork(*this, n, lines, rows);
    net.vsebina = "1. net (" + std::to_string(n) + ")";
    FillNetworkCombo(p, p.nets.CurrentNetwork, w.Relations);
    return net;
  }
  std::vector<tk::ShownBox>& Shown() { return dialogs.shown; }
};

// A triangle 1 - 2 - 3 with a pendant vertex 4 at 3.
std::vector<L> Kite() { return {{1, 2, true}, {2, 3, true}, {1, 3, true}, {3, 4, true}}; }

// Each row ties an item's registered name to its caption and parent, so renaming an item or moving
// it to another submenu fails here. Captions such as Input, Output and All repeat, and the parent
// tells them apart.
TEST(CentralityMenu, ItemsStandWhereTheMenuHoldsThem) {
  CentralityMenuRun m;
  struct Item {
    const char* name;
    const char* caption;
    tk::MenuItem* parent;
  };
  for (const Item& i : {Item{"Input19", "Input", &m.w.Domain1}, Item{"Output20", "Output", &m.w.Domain1},
                        Item{"All22", "All", &m.w.Domain1}, Item{"Input17", "Input", &m.w.Closeness1},
                        Item{"Output18", "Output", &m.w.Closeness1}, Item{"All21", "All", &m.w.Closeness1},
                        Item{"Betweenness2", "Betweenness", &m.w.Centrality1},
                        Item{"HubsAuyhorities1", "1-Mode: Hubs-Authorities", &m.w.ImportantVertices2},
                        Item{"ImportantVertices1", "2-Mode: Important Vertices", &m.w.ImportantVertices2},
                        Item{"StructuralHoles1", "Structural Holes", &m.w.NetVector1},
                        Item{"C11", "CC1", &m.w.ClusteringCoefficients1}, Item{"C21", "CC2", &m.w.ClusteringCoefficients1},
                        Item{"Centers1", "Centers", &m.w.NetVector1}, Item{"Input5", "Input", &m.w.HarmonicFunction1},
                        Item{"Output6", "Output", &m.w.HarmonicFunction1}, Item{"All11", "All", &m.w.HarmonicFunction1},
                        Item{"DiffusionPartition1", "Diffusion Partition", &m.w.OperationsVector1}}) {
    tk::MenuItem* item = m.w.Menu().Find(i.name);
    // Has to stop the test, since the lines below dereference the item found by name.
    ASSERT_NE(item, nullptr) << i.name;
    EXPECT_EQ(item->Caption(), i.caption);
    EXPECT_EQ(item->Parent(), i.parent) << i.name;
    EXPECT_TRUE(item->OnClick) << i.name;
  }
  EXPECT_EQ(m.w.Domain1.Parent(), &m.w.Partitions1);
  // Domain stands after Degree.
  const auto& items = m.w.Partitions1.Items();
  // The menu owns its items through smart pointers, so the comparison is of addresses: the very
  // member object must stand at that position.
  EXPECT_EQ(items[0].get(), &m.w.Degree1);
  EXPECT_EQ(items[1].get(), &m.w.Domain1);
  EXPECT_EQ(m.w.NetVector1.Parent(), &m.w.Net1);
  EXPECT_EQ(m.w.OperationsVector1.Parent(), &m.w.Operations1);
}

// Two ways of having nothing to work on: first no network at all, then a network of one vertex. In
// both cases the commands clicked must return without a dialog box and without leaving an object
// in the lists.
TEST(CentralityMenu, WithoutANetworkNothingHappens) {
  CentralityMenuRun m;
  for (tk::MenuItem* item : {&m.w.All22, &m.w.All21, &m.w.Betweenness2, &m.w.HubsAuyhorities1, &m.w.StructuralHoles1,
                             &m.w.C11, &m.w.C21, &m.w.Centers1})
    item->Click();
  EXPECT_TRUE(m.Shown().empty());
  EXPECT_EQ(m.p.Vectors.VectorList, nullptr);
  m.Net(1, {});
  m.w.All22.Click();  // one vertex: no domain
  EXPECT_TRUE(m.Shown().empty());
  EXPECT_EQ(m.p.Partitions.PartitionList, nullptr);
}

// Runs Output domain twice, once with a typed distance and once cancelled, and checks that the
// result reaches both the lists and the selectors.
TEST(CentralityMenu, DomainAsksTheMaximalDistance) {
  CentralityMenuRun m;
  m.Net(4, Kite());
  m.dialogs.Expect(Answer::Typed("1"));
  m.w.Output20.Click();
  ASSERT_EQ(m.Shown().size(), 1u);
  EXPECT_EQ(m.Shown()[0].caption, "Maximal distance ");
  EXPECT_EQ(m.Shown()[0].text, " Distance (0 - No limit):");
  EXPECT_EQ(m.Shown()[0].value, "0");
  // With distance 1 a vertex counts its neighbours alone. In the kite, 1 and 2 have two, 3 has
  // three (1, 2 and 4) and 4 has one; the lines are edges, so the output direction excludes none
  // of them.
  EXPECT_EQ(Values(m.p.Partitions.CurrentPartition->p), (std::vector<int>{2, 2, 3, 1}));
  EXPECT_EQ(m.w.Clustering.Text(), m.p.Partitions.CurrentPartition->vsebina);
  // One domain command adds two vectors besides its partition; the macro and session tests below
  // count on that number.
  EXPECT_EQ(m.w.Vector.Items().size(), 2u);
  EXPECT_EQ(m.w.Vector.Text(), m.p.Vectors.CurrentVector->vsebina);
  m.dialogs.Expect(Answer{Answer::Cancel});
  m.w.Output20.Click();
  // The current partition still has number 1, so the cancelled command added nothing.
  EXPECT_EQ(m.p.Partitions.CurrentPartition->oznaka_tabele, 1);
  EXPECT_EQ(m.Shown().back().value, "0");  // offered as 0 every time
}

// The second question's default depends on the first answer: 10 hubs are offered, 2 are typed, and
// 2 authorities are then offered and accepted by a plain Ok.
TEST(CentralityMenu, HubsOfferTenThenTheHubsGiven) {
  CentralityMenuRun m;
  m.Net(4, Kite());
  m.dialogs.Expect(Answer::Typed("2"));
  m.dialogs.Expect(Answer{Answer::Ok});
  m.w.HubsAuyhorities1.Click();
  ASSERT_EQ(m.Shown().size(), 2u);
  EXPECT_EQ(m.Shown()[0].caption, "How many hubs");
  EXPECT_EQ(m.Shown()[0].value, "10");
  EXPECT_EQ(m.Shown()[1].caption, "How many authorities");
  EXPECT_EQ(m.Shown()[1].value, "2");
  EXPECT_EQ(m.p.Partitions.CurrentPartition->vsebina, "1. Hubs and Authorities of N1 (4, hubs=2, auth=2)");
  EXPECT_EQ(m.w.Clustering.Text(), m.p.Partitions.CurrentPartition->vsebina);
  EXPECT_EQ(m.w.Vector.Items().size(), 2u);

  // Both questions are asked before the network is found to be unsuitable, so two answers are
  // needed even for the refused command.
  m.dialogs.Expect(Answer{Answer::Ok});
  m.dialogs.Expect(Answer{Answer::Ok});
  m.w.ImportantVertices1.Click();  // 1-mode: refused, nothing added
  // Boxes accumulate over the test: 0 and 1 belong to the hubs command, 2 and 3 are the questions
  // here, and 4 is the refusal.
  EXPECT_EQ(m.Shown()[2].caption, "How many important vertices from first subset");
  EXPECT_EQ(m.Shown()[3].caption, "How many important vertices from second subset");
  EXPECT_EQ(m.Shown()[4].text, "Not a 2-Mode network!");
  EXPECT_EQ(m.w.Clustering.Items().size(), 1u);
}

// Each command adds two vectors but leaves a different one selected: CC1 leaves its first, number
// 1, and CC2 its second, which is number 4 because vectors 1 to 3 are already in the list.
TEST(CentralityMenu, AfterCC1TheSelectedVectorIsCC1AndAfterCC2ItIsCC2Scaled) {
  CentralityMenuRun m;
  m.Net(4, Kite());
  m.w.C11.Click();
  EXPECT_EQ(m.p.Vectors.CurrentVector->vsebina, "1. Clustering Coefficients CC1 in N1 (4)");
  EXPECT_EQ(m.w.Vector.Text(), "1. Clustering Coefficients CC1 in N1 (4)");
  EXPECT_EQ(m.w.Clustering.Text(), "1. Number of lines among vertices in 1-neighbourhood of N1 (4)");
  m.w.C21.Click();
  EXPECT_EQ(m.p.Vectors.CurrentVector->vsebina, "4. Clustering Coefficients CC2' in N1 (4)");
  EXPECT_EQ(m.w.Vector.Text(), "4. Clustering Coefficients CC2' in N1 (4)");

  // Two parallel arcs from 1 to 2 are the smallest network with multiple lines.
  m.Net(2, {{1, 2}, {1, 2}});
  m.w.C11.Click();  // multiple lines: refused, selectors as they were
  EXPECT_EQ(m.w.Vector.Items().size(), 4u);
  EXPECT_EQ(m.Shown().back().text,
            "Clustering Coefficients cannot be computed since the network contains multiple lines!");
}

TEST(CentralityMenu, CC2AsksBeforeALargeNetwork) {
  CentralityMenuRun m;
  // Lowering the limit to 3 makes the kite's four vertices count as large, so the question can be
  // tested without building a big network.
  m.p.state.LargeNetworkLimit = 3;
  m.Net(4, Kite());
  m.w.C21.Click();  // no answer: No
  ASSERT_EQ(m.Shown().size(), 1u);
  EXPECT_EQ(m.p.Vectors.VectorList, nullptr);
  m.dialogs.Expect(Answer{Answer::Yes});
  m.w.C21.Click();
  EXPECT_NE(m.p.Vectors.VectorList, nullptr);
}

// Two networks and one vector are added, and the last network, number 3 after the original,
// becomes the selected one.
TEST(CentralityMenu, StructuralHolesShowsTheNewNetworksAndTheVector) {
  CentralityMenuRun m;
  m.Net(4, Kite());
  m.w.StructuralHoles1.Click();
  EXPECT_EQ(m.w.Relations.Items().size(), 3u);
  EXPECT_EQ(m.w.Relations.Text(), "3. Dyadic constraint in N1 (4)");
  EXPECT_EQ(m.w.Vector.Text(), "1. Aggregate constraint in N1 (4)");
}

TEST(CentralityMenu, CentersAskBothModes) {
  CentralityMenuRun m;
  m.Net(4, Kite());
  // The answers are taken in order: Yes to weighted start values gives w in the title and macro
  // line, No to the weighted algorithm gives u.
  m.dialogs.Expect(Answer{Answer::Yes});
  m.dialogs.Expect(Answer{Answer::No});
  m.w.Centers1.Click();
  ASSERT_EQ(m.Shown().size(), 2u);
  EXPECT_EQ(m.Shown()[0].text, "Start with weighted values (degrees of vertices)?");
  EXPECT_EQ(m.Shown()[1].text, "Use weighted algorithm?");
  EXPECT_EQ(m.w.Vector.Text(), "1. Centers in N1 [w,u ] (4)");
  EXPECT_EQ(LogLines(m).back(), "V 1 CENTERS 1 w u");
}

TEST(CentralityMenu, ClosenessAndBetweennessAddTheirVectors) {
  CentralityMenuRun m;
  m.Net(4, Kite());
  m.w.Input17.Click();
  EXPECT_EQ(m.w.Vector.Text(), "1. Input closeness centrality in N1 (4)");
  m.w.Betweenness2.Click();
  EXPECT_EQ(m.w.Vector.Text(), "2. Betweenness centrality in N1 (4)");
  EXPECT_EQ(m.w.Vector.Items().size(), 2u);
}

// Both commands are first refused because their other operands are missing. The objects are then
// made directly in the lists, without the selectors, and the commands are run on them.
TEST(CentralityMenu, HarmonicAndDiffusionCheckTheirObjects) {
  CentralityMenuRun m;
  m.Net(3, {{1, 2, true}, {2, 3, true}});
  m.w.All11.Click();
  EXPECT_EQ(m.Shown().back().text, "Network, Vector, Partition and Permutation of equal size needed!");
  m.w.DiffusionPartition1.Click();
  EXPECT_EQ(m.Shown().back().text, "Network, Vector (of equal size) and nonempty Cluster needed!");

  NewVector(m.p, m.p.Vectors.VectorList, m.p.Vectors.CurrentVector, 3);
  // Value arrays count from 1 and element 0 is unused, so vertices 1, 2 and 3 start at 0, 0 and 1.
  m.p.Vectors.CurrentVector->p = {0, 0, 0, 1};
  NewPartition(m.p, m.p.Partitions.PartitionList, m.p.Partitions.CurrentPartition, 3, true);
  // The nonzero classes mark vertices 1 and 3 as fixed, which leaves vertex 2 as the one whose
  // value may change.
  m.p.Partitions.CurrentPartition->p = {0, 1, 0, 1};
  NewPartition(m.p, m.p.Partitions.PermutationList, m.p.Partitions.CurrentPermutation, 3, false);
  m.p.Partitions.CurrentPermutation->p = {0, 1, 2, 3};
  m.dialogs.Expect(Answer{Answer::No});
  m.dialogs.Expect(Answer{Answer::No});
  // Two refusals are already in the list of boxes, so the questions are found relative to its
  // present length.
  const size_t before = m.Shown().size();
  m.w.All11.Click();
  EXPECT_EQ(m.Shown()[before].text, "Execute iteration only once?");
  EXPECT_EQ(m.Shown()[before + 1].text, "Modify new vector completely at the end of each iteration?");
  EXPECT_EQ(m.p.nets.DirectionMode, DirAll);
  // Vertex 2 settles at the mean of its fixed neighbours, (0 + 1) / 2 = 0.5, while 1 and 3 keep 0
  // and 1.
  EXPECT_EQ(m.p.Vectors.CurrentVector->p, (std::vector<double>{0, 0, 0.5, 1}));
  EXPECT_EQ(m.w.Vector.Text(), m.p.Vectors.CurrentVector->vsebina);

  // A reference to the current-cluster pointer, not a copy, so that after NewCluster has set it, c
  // leads to the new cluster.
  kazsku& c = m.p.Clusters.CurrentCluster;
  NewCluster(m.p, m.p.Clusters.ClusterList, c);
  AppendCircular(c->k, 1);
  AppendCircular(c->k, 4);
  // AppendCircular is given the list alone, so the size is set by hand to match the two members.
  c->dimen = 2;
  m.w.DiffusionPartition1.Click();
  EXPECT_EQ(m.Shown().back().text, "Value in Cluster: 4 larger than dimension of network!");
  // The partition made above went into the list without filling the selector, so 0 items here
  // means the refused diffusion showed no result.
  EXPECT_EQ(m.w.Clustering.Items().size(), 0u);
}

// ---------------------------------------------------------------- macro lines

struct CentralityReplay : TestRun {
  // Runs one macro line handed over as text, with no file name. The starts are set to 0 so that
  // object numbers in the line mean positions in this run's own lists.
  bool Run(const std::string& line) {
    MacroRunState s = FileRunState(p);
    s.NetworkStart = s.PartitionStart = s.PermutationStart = s.ClusterStart = s.HierarchyStart = s.VectorStart = 0;
    s.SecondNetworkStart = s.SecondPartitionStart = s.SecondVectorStart = s.ThirdPartitionStart = 0;
    return RunMacroFile(p, "", s, line);
  }
  // Needs an open session log that already holds a line, because back() on an empty vector is
  // undefined.
  std::string LastLogged() { return LogLines(*this).back(); }
};

TEST(CentralityLines, EachLineRunsItsCommandAndIsWrittenAgain) {
  struct Case {
    const char* line;
    const char* logged;  // nullptr: the line itself
  };
  // A line may be written back in another form than it was read: direction 258 returns as 2, which
  // is 258 modulo 256, and the words "weighted x" return as the letters w u.
  for (const Case& c : {Case{"V 1 BETWEEN 1 (4)", nullptr}, Case{"V 1 CLOSE 1 [1] (4)", nullptr},
                        Case{"V 1 CLOSE 1 [258] (4)", "V 1 CLOSE 1 [2] (4)"}, Case{"V 1 CENTERS 1 w u", nullptr},
                        Case{"V 1 CENTERS 1 weighted x", "V 1 CENTERS 1 w u"}, Case{"V 1 STRHOLES 1 (4)", nullptr},
                        Case{"V 2 CLUSTCOEFF 1 (4)", nullptr}, Case{"V 2 CLUSTC2 1 (4)", nullptr},
                        Case{"C 1 INFLDOM 1 [1,2] (4)", nullptr}, Case{"C 1 HUBSAUTH 1 [2,3] (4)", nullptr}}) {
    // A fresh run for each line keeps the numbers predictable: the network is 1 and the results
    // start from 1 again.
    CentralityReplay r;
    MakeNetwork(r, 4, Kite());
    OpenNewSessionLog(r.p);
    ASSERT_TRUE(r.Run(c.line)) << c.line;
    EXPECT_EQ(r.LastLogged(), c.logged ? c.logged : c.line);
  }
}

TEST(CentralityLines, DirectionsAndObjectOperands) {
  CentralityReplay r;
  MakeNetwork(r, 3, {{1, 2}, {2, 3}});
  OpenNewSessionLog(r.p);
  r.p.nets.DirectionMode = DirIn;
  ASSERT_TRUE(r.Run("C 1 INFLDOM 1 [0,1] (3)"));
  EXPECT_EQ(r.p.nets.DirectionMode, DirIn);  // passed as an argument only
  // The operands mean no distance limit and the output direction: along 1 -> 2 -> 3, vertex 1
  // reaches two others, 2 reaches one and 3 none. Had the DirIn set above been used, the result
  // would be 0, 1, 2.
  EXPECT_EQ(Values(r.p.Partitions.CurrentPartition->p), (std::vector<int>{2, 1, 0}));
  ASSERT_TRUE(r.Run("V 1 CLOSE 1 [2] (3)"));
  // Closeness, unlike the domain line above, leaves its direction behind as the current mode.
  EXPECT_EQ(r.p.nets.DirectionMode, DirAll);

  // Harmonic function: vector 4 (start values), permutation 1, partition 2 (the fixed vertices).
  NewVector(r.p, r.p.Vectors.VectorList, r.p.Vectors.CurrentVector, 3);
  // This is vector 4 because the domain line left two vectors and closeness a third; for the same
  // reason the partition made next is number 2.
  r.p.Vectors.CurrentVector->p = {0, 0, 0, 1};
  NewPartition(r.p, r.p.Partitions.PartitionList, r.p.Partitions.CurrentPartition, 3, true);
  r.p.Partitions.CurrentPartition->p = {0, 1, 0, 1};
  NewPartition(r.p, r.p.Partitions.PermutationList, r.p.Partitions.CurrentPermutation, 3, false);
  // The reversed order changes nothing in the result, since vertex 2 is the one vertex not fixed.
  r.p.Partitions.CurrentPermutation->p = {0, 3, 2, 1};
  ASSERT_TRUE(r.Run("V 5 HARMFUNC 1 4 1 2 [2] true FALSE (3)"));
  EXPECT_EQ(r.p.Vectors.CurrentVector->p, (std::vector<double>{0, 0, 0.5, 1}));
  EXPECT_EQ(r.LastLogged(), "V 5 HARMFUNC 1 4 1 2 [2] TRUE FALSE (3)");

  // Diffusion: thresholds vector 3, seed cluster 1.
  kazsku& c = r.p.Clusters.CurrentCluster;
  NewCluster(r.p, r.p.Clusters.ClusterList, c);
  AppendCircular(c->k, 1);
  c->dimen = 1;
  // Two steps from the head is the third vector, the closeness result, which is overwritten here
  // to serve as thresholds.
  r.p.Vectors.CurrentVector = r.p.Vectors.VectorList->nasl->nasl;
  r.p.Vectors.CurrentVector->p = {0, 1, 1, 1};
  ASSERT_TRUE(r.Run("C 3 DIFFUS 1 3 1 (3)"));
  // The seed 1 gets class 1, and the spread along the path reaches 2 in the next step and 3 in the
  // one after.
  EXPECT_EQ(Values(r.p.Partitions.CurrentPartition->p), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(r.LastLogged(), "C 3 DIFFUS 1 3 1 (3)");

  // Important vertices of a 1-mode network: the warning, and the run goes on.
  ASSERT_TRUE(r.Run("C 4 IMPVERT 1 [1,1] (3)"));
  EXPECT_EQ(r.dialogs.shown.back().text, "Not a 2-Mode network!");
  // Clustering coefficients of a network with multiple lines fail the line.
  MakeNetwork(r, 2, {{1, 2}, {1, 2}});
  EXPECT_FALSE(r.Run("V 9 CLUSTCOEFF 2 (2)"));
}

// The first run works through menus with scripted answers, the second has nothing but the first
// one's log. Equal titles and exactly equal values show that the log carries the choices made in
// the dialogs.
TEST(CentralitySession, MenuCommandsReplayFromTheSessionLogToTheSameVectors) {
  TestRun first;
  const std::string net = first.dir / "g.net";
  testing::WriteFile(net, "*Vertices 6\r\n*Arcs\r\n1 2 2\r\n2 3 1\r\n3 1 1\r\n3 4 3\r\n4 5 1\r\n5 4 1\r\n*Edges\r\n"
                          "2 6 1\r\n6 4 2\r\n");
  // The log is opened before the file is read, so that the reading is logged too and the replay
  // can load the network itself.
  OpenNewSessionLog(first.p);
  uint8_t format = 0;
  int rows = 0;
  ASSERT_TRUE(ReadNetworkFile(first.p, net, format, rows, true));
  MainWindow& w = *first.p.Form1;
  w.Betweenness2.Click();
  w.Output18.Click();
  first.dialogs.Expect(Answer::Typed("2"));
  w.All22.Click();
  first.dialogs.Expect(Answer{Answer::Ok});
  first.dialogs.Expect(Answer{Answer::Ok});
  w.HubsAuyhorities1.Click();
  w.C11.Click();
  w.C21.Click();
  w.Centers1.Click();
  w.StructuralHoles1.Click();
  struct Result {
    std::string title;
    std::vector<double> values;
    bool operator==(const Result&) const = default;
  };
  auto collect = [](const vec* v) {
    std::vector<Result> out;
    for (; v; v = v->nasl) out.push_back({v->vsebina, v->p});
    return out;
  };
  const std::vector<Result> vectors = collect(first.p.Vectors.VectorList);
  // The sum over the clicks: betweenness 1, closeness 1, domain 2, hubs 2, CC1 2, CC2 2, centers 1
  // and structural holes 1.
  ASSERT_EQ(vectors.size(), 12u);

  TestRun second;
  ASSERT_TRUE(RunMacroFile(second.p, first.p.state.LogFile, FileRunState(second.p), ""));
  EXPECT_EQ(collect(second.p.Vectors.VectorList), vectors);
  int networks = 0;
  for (Network* n = second.p.nets.NetworkList; n; n = n->nasl) ++networks;
  // The network read from the file and the two made by structural holes.
  EXPECT_EQ(networks, 3);
}

}  // namespace
}  // namespace tulvo
