// The menu items of the generalized cores, 2-mode cores, islands and neighbour colours, run headless
// with scripted answers; their macro lines replayed one at a time; and a session of them replayed from
// its log to the same objects.
#include <gtest/gtest.h>

#include "analysis_testing.h"
#include "files/netread.h"
#include "macro/runner.h"
#include "mainwindow/unit1.h"
#include "model/cluster.h"
#include "model/selectors.h"
#include "model/text.h"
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

// Fixture for the menu tests: it binds the main window once the base has built the program, and
// gives each test a network together with a refilled network combo. Every network is labelled "1.
// net", even a second one, yet the tests expect N2 in titles and log lines, so those numbers do
// not come from this label.
struct CoreMenuRun : TestRun {
  MainWindow& w = *p.Form1;
  Network& Net(int n, const std::vector<L>& lines, int rows = 0) {
    Network& net = MakeNetwork(*this, n, lines, rows);
    net.vsebina = "1. net (" + IntToText(n) + ")";
    FillNetworkCombo(p, p.nets.CurrentNetwork, w.Relations);
    return net;
  }
  // Rows 1, 2 and columns 3, 4.
  Network& TwoMode() { return Net(4, {{1, 3, true}, {2, 3, true}, {2, 4, true}}, 2); }
  // The boxes pile up over the whole test, so an index such as Shown()[3] counts from the start of
  // the test or from the last clear().
  std::vector<tk::ShownBox>& Shown() { return dialogs.shown; }
};

// The numbers do not run in menu order: the two Max(Input,Output) items carry 11 and 12 although
// they sit in the degree and sum groups, which otherwise hold 1-4 and 5-7. The same number goes
// into the PCORE log line, so a changed Tag would change what a replayed log computes.
TEST(CoreMenu, PCoreItemsCarryTheirFunctionNumbers) {
  CoreMenuRun m;
  struct Item {
    tk::MenuItem& item;
    tk::MenuItem& parent;
    int tag;
  };
  MainWindow& w = m.w;
  // Only the first element names Item, which fixes the type of the list; the others convert to it.
  // Item holds references, so the Parent() check compares the identity of the menu objects.
  for (const Item& x : {Item{w.Input25, w.PCoreDegree1, 1}, {w.Output27, w.PCoreDegree1, 2}, {w.All29, w.PCoreDegree1, 3},
                        {w.InputOutput1, w.PCoreDegree1, 4}, {w.MaxInputOutput1, w.PCoreDegree1, 11},
                        {w.Input26, w.PCoreSum1, 5}, {w.Output28, w.PCoreSum1, 6}, {w.All30, w.PCoreSum1, 7},
                        {w.MaxInputOutput2, w.PCoreSum1, 12}, {w.Input27, w.PCoreMax1, 8},
                        {w.Output29, w.PCoreMax1, 9}, {w.All31, w.PCoreMax1, 10}}) {
    EXPECT_EQ(x.item.Tag, x.tag) << x.item.Name();
    EXPECT_EQ(x.item.Parent(), &x.parent);
  }
  EXPECT_EQ(w.PCore1.Parent(), &w.NetVector1);
  EXPECT_EQ(w.MaxInputOutput2.Caption(), "Max(Input,Output)");

  w.MaxInputOutput2.Click();  // no network: nothing
  EXPECT_EQ(m.p.Vectors.VectorList, nullptr);
  m.Net(3, {{1, 2, false, 2}, {2, 1, false, 3}, {2, 3}});
  w.MaxInputOutput2.Click();
  // The line reads as result vector 1, made from network 1 with function 12, for 3 vertices.
  EXPECT_EQ(LogLines(m).back(), "V 1 PCORE 1 12 (3)");
  EXPECT_EQ(w.Vector.Text(), "1. Max(InSum,OutSum) Pcore of N1 (3)");
  w.MaxInputOutput1.Click();
  EXPECT_EQ(LogLines(m).back(), "V 2 PCORE 1 11 (3)");
  EXPECT_EQ(w.Vector.Text(), "2. Max(InDeg,OutDeg) Pcore of N1 (3)");
}

TEST(CoreMenu, TwoModeCoreOffersAndKeepsItsDegrees) {
  CoreMenuRun m;
  // With rows left at 0 this is an ordinary network, so the command must stop after one message,
  // before it asks for degrees or makes a partition.
  m.Net(3, {{1, 2}});
  m.w.N2Mode6.Click();
  ASSERT_EQ(m.Shown().size(), 1u);
  EXPECT_EQ(m.Shown()[0].text, "Selected network is not a 2-Mode network!");
  EXPECT_EQ(m.p.Partitions.PartitionList, nullptr);

  m.TwoMode();
  // Clearing drops the refusal box, so the indexes below start again at the first degree question.
  m.Shown().clear();
  // Ok accepts the value the box offers, here 1, while Typed replaces it, so the core asked for is
  // [1,2].
  m.dialogs.Expect({Answer::Ok});
  m.dialogs.Expect(Answer::Typed("2"));
  m.w.N2Mode6.Click();
  ASSERT_EQ(m.Shown().size(), 2u);
  EXPECT_EQ(m.Shown()[0].caption, "Minimum degree");
  EXPECT_EQ(m.Shown()[0].text, "Select minimum degree of vertices in the first mode");
  EXPECT_EQ(m.Shown()[0].value, "1");
  EXPECT_EQ(m.Shown()[1].text, "...and minimum degree in the second mode");
  EXPECT_EQ(m.Shown()[1].value, "1");
  // Column 4 has one line, less than the 2 required, and falls out. Row 2 then keeps only its line
  // to column 3, which still meets the row minimum of 1, and column 3 keeps two lines. Rows 1, 2
  // and column 3 remain.
  EXPECT_EQ(Values(m.p.Partitions.CurrentPartition->p), (std::vector<int>{1, 1, 1, 0}));
  EXPECT_EQ(m.w.Clustering.Text(), "1. 2-Mode Core Partition [1,2] of N2 (4)");
  // The item itself remembers the answers: the first degree in Tag, the second as text in Hint.
  // The next run offers them again.
  EXPECT_EQ(m.w.N2Mode6.Tag, 1);
  EXPECT_EQ(m.w.N2Mode6.Hint(), "2");

  // Cancelling the second question must leave the partition list as it was, with the single result
  // of the first run.
  m.dialogs.Expect({Answer::Ok});
  m.dialogs.Expect({Answer::Cancel});
  m.w.N2Mode6.Click();
  EXPECT_EQ(m.Shown()[3].value, "2");
  EXPECT_EQ(m.p.Partitions.PartitionList->nasl, nullptr);

  // The review keeps its own pair, 2 and 2 at first, and makes nothing.
  m.dialogs.Expect({Answer::Typed("1")});
  m.dialogs.Expect({Answer::Typed("1")});
  m.w.N2ModeOverview1.Click();
  EXPECT_EQ(m.Shown()[4].caption, "Start value");
  EXPECT_EQ(m.Shown()[4].value, "2");
  EXPECT_EQ(m.Shown()[5].value, "2");
  // The first 2 is the network, then comes the typed pair 1 and 1. The pair left by N2Mode6 was 1
  // and 2, so the offered 2 and 2 above cannot have come from there.
  EXPECT_EQ(LogLines(m).back(), "N 2 CORE2MOVER 2 1 1 (4)");
  EXPECT_EQ(m.w.N2ModeOverview1.Tag, 1);
  EXPECT_EQ(m.w.N2ModeOverview1.Hint(), "1");

  // No vector existed before this command, yet the log says V 4: it makes four vectors and the
  // line carries the number of the last one.
  m.w.N2ModeBorder1.Click();
  EXPECT_EQ(LogLines(m).back(), "V 4 CORE2MBORDER 2 (4)");
  EXPECT_EQ(m.w.Vector.Text(), m.p.Vectors.CurrentVector->vsebina);
}

TEST(CoreMenu, ValuedTwoModeCoreKeepsTwoFieldsInItsHint) {
  CoreMenuRun m;
  m.TwoMode();
  m.dialogs.Expect({Answer::Typed("1.5")});
  m.dialogs.Expect({Answer::Typed("2")});
  m.w.Value2Mode1.Click();
  ASSERT_EQ(m.Shown().size(), 2u);
  EXPECT_EQ(m.Shown()[0].caption, "Minimum val degree");
  EXPECT_EQ(m.Shown()[0].text, "Minimum sum of line values for the first mode");
  EXPECT_EQ(TextToReal(m.Shown()[0].value), 0);
  EXPECT_EQ(TextToReal(m.Shown()[1].value), 0);
  const std::string hint = m.w.Value2Mode1.Hint();
  // Both minimums share one Hint as two fields of 20 characters, cut by position. A change of
  // width would break reading the pair back for the next run.
  ASSERT_EQ(hint.size(), 40u);
  EXPECT_EQ(TextToReal(hint.substr(0, 20)), 1.5);
  EXPECT_EQ(TextToReal(hint.substr(20, 20)), 2);
  EXPECT_EQ(m.w.Clustering.Text(), "1. 2-Mode valued core partition [1.50,2.00] of N1 (4)");
  m.dialogs.Expect({Answer::Ok});
  m.dialogs.Expect({Answer::Ok});
  m.w.Value2Mode1.Click();
  EXPECT_EQ(TextToReal(m.Shown()[2].value), 1.5);
  EXPECT_EQ(TextToReal(m.Shown()[3].value), 2);
}

TEST(CoreMenu, LineIslandsAskTheSizesAndTheNetworkOption) {
  CoreMenuRun m;
  // The network exists but has no lines, and it is refused with the same text as if there were
  // none.
  m.Net(3, {});
  m.w.LineWeights1.Click();
  ASSERT_EQ(m.Shown().size(), 1u);
  EXPECT_EQ(m.Shown()[0].text, "Network needed!");

  Network& net = m.Net(3, {{1, 2, true, 5}, {2, 3, true, 3}});
  m.Shown().clear();
  m.dialogs.Expect({Answer::Typed("2")});
  m.dialogs.Expect({Answer::Typed("1")});  // below the minimum: asked again
  m.dialogs.Expect({Answer::Typed("2")});
  m.w.LineWeights1.Click();
  ASSERT_GE(m.Shown().size(), 3u);
  EXPECT_EQ(m.Shown()[0].caption, "Input minimum");
  EXPECT_EQ(m.Shown()[0].text, "Minimum size of the island");
  EXPECT_EQ(m.Shown()[0].value, "1");
  EXPECT_EQ(m.Shown()[1].caption, "Input maximum");
  EXPECT_EQ(m.Shown()[1].text, "Maximum size of the island (<=3)");
  EXPECT_EQ(m.Shown()[1].value, "2");
  // The repeated question offers the rejected answer 1, not the 2 offered the first time.
  EXPECT_EQ(m.Shown()[2].value, "1");
  EXPECT_EQ(m.w.Islands1.Tag, 2);
  // The line of value 5 joins vertices 1 and 2 into an island of size 2. Adding vertex 3 over the
  // line of value 3 would make size 3, above the maximum, so vertex 3 gets 0.
  EXPECT_EQ(Values(m.p.Partitions.CurrentPartition->p), (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(m.w.Vector.Text(), "1. Height of Islands [Line Weights] in N2 [2,2] (3, Islands=1)");
  EXPECT_EQ(m.p.nets.CurrentNetwork, &net);
  // Two entries are the two networks of this test; with the option off no copy is added and the
  // current network stays.
  EXPECT_EQ(m.w.Relations.Items().size(), 2u);

  // With Generate Network with Islands a copy is made without a question on a small network.
  m.w.RemoveCorrespondingLinesfromNetwork1.Click();
  EXPECT_TRUE(m.w.RemoveCorrespondingLinesfromNetwork1.Checked());
  const size_t shown = m.Shown().size();
  // Both boxes are accepted as offered, which repeats the sizes 2 and 2 of the previous run, as
  // the log line below shows.
  m.dialogs.Expect({Answer::Ok});
  m.dialogs.Expect({Answer::Ok});
  m.w.LineWeightsSimple1.Click();
  EXPECT_EQ(m.Shown().size(), shown + 2);  // the two sizes only
  EXPECT_NE(m.p.nets.CurrentNetwork, &net);
  EXPECT_EQ(m.p.nets.CurrentNetwork->LineCount(), 1u);
  EXPECT_EQ(m.w.Relations.Text(), m.p.nets.CurrentNetwork->vsebina);
  EXPECT_EQ(LogLines(m).back(), "C 2 ISLANDSLW1 2 [2,2,1] (3)");
}

TEST(CoreMenu, VertexIslandsNeedAVectorOfTheNetworksSize) {
  CoreMenuRun m;
  m.Net(3, {{1, 2, true}, {2, 3, true}});
  m.w.VertexWeights1.Click();
  ASSERT_EQ(m.Shown().size(), 1u);
  EXPECT_EQ(m.Shown()[0].text, "Network and Vector of equal size needed!");
  kazvec w = NewVector(m.p, m.p.Vectors.VectorList, m.p.Vectors.CurrentVector, 3);
  // The leading 0 fills the unused slot 0, so vertices 1, 2, 3 weigh 3, 1, 3. Vertices 1 and 3 are
  // separate peaks of size 1, and vertex 2 joins both at once into size 3. Size 2 never occurs,
  // hence Islands=0 for [2,2].
  w->p = {0, 3, 1, 3};
  m.dialogs.Expect({Answer::Typed("2")});
  m.dialogs.Expect({Answer::Ok});
  m.w.VertexWeights21.Click();
  EXPECT_EQ(m.Shown()[1].value, "1");
  EXPECT_EQ(m.Shown()[2].value, "2");
  EXPECT_EQ(m.w.Clustering.Text(), "1. Islands [Vertex Weights /Simple] in N1 according to V1 [2,2] (3, Islands=0)");
}

TEST(CoreMenu, CountNeighbourColorsChecksItsObjects) {
  CoreMenuRun m;
  m.Net(3, {{1, 2, true}, {2, 3, true}});
  m.w.All19.Click();
  ASSERT_EQ(m.Shown().size(), 1u);
  EXPECT_EQ(m.Shown()[0].text, "Network, Partition and Cluster needed!");
  // Two vertices against the network's three: all objects are now present, so the second check, on
  // equal size, is the one that refuses.
  kazclu small = NewPartition(m.p, m.p.Partitions.PartitionList, m.p.Partitions.CurrentPartition, 2, true);
  kazsku cluster = NewCluster(m.p, m.p.Clusters.ClusterList, m.p.Clusters.CurrentCluster);
  // The cluster lists colours here, not vertices: neighbours of colour 2 are to be counted.
  AppendCircular(cluster->k, 2);
  m.w.All19.Click();
  EXPECT_EQ(m.Shown().back().text, "Network and Partition must be of equal size!");
  kazclu colouring = NewPartition(m.p, m.p.Partitions.PartitionList, m.p.Partitions.CurrentPartition, 3, true);
  colouring->p = {0, 1, 2, 2};
  m.w.Output16.Click();
  EXPECT_EQ(m.p.nets.DirectionMode, DirOut);
  // The colours are 1, 2, 2. Vertex 1 has neighbour 2, vertex 2 has neighbour 3 and vertex 3 has
  // neighbour 2 in colour 2, while vertex 1 as a neighbour of 2 does not count.
  EXPECT_EQ(Values(m.p.Partitions.CurrentPartition->p), (std::vector<int>{1, 1, 1}));
  // The two partitions made by hand and the one result; the refused click added nothing.
  EXPECT_EQ(m.w.Clustering.Items().size(), 3u);
  EXPECT_EQ(m.w.Clustering.Text(), m.p.Partitions.CurrentPartition->vsebina);
  EXPECT_NE(small, nullptr);
}

// ---------------------------------------------------------------- macro lines

struct CoreReplay : TestRun {
  // Runs one line given as text instead of a file. The start offsets are set to zero so that the
  // numbers in the line mean objects already in the lists, such as network 1 made by the test.
  bool Run(const std::string& line) {
    MacroRunState s = FileRunState(p);
    s.NetworkStart = s.PartitionStart = s.PermutationStart = s.ClusterStart = s.HierarchyStart = s.VectorStart = 0;
    s.SecondNetworkStart = s.SecondPartitionStart = s.SecondVectorStart = s.ThirdPartitionStart = 0;
    return RunMacroFile(p, "", s, line);
  }
  std::string LastLogged() { return LogLines(*this).back(); }
};

TEST(CoreLines, EachLineCallsItsRoutineAndIsWrittenAgain) {
  CoreReplay r;
  MakeNetwork(r, 4, {{1, 3, true, 5}, {2, 3, true, 3}, {2, 4, true, 1}}, 2);
  struct Case {
    const char* line;
    const char* logged;
  };
  // The order matters, because all lines work on one program and the results pile up. CORE2MBORDER
  // asks for V 2 but is written as V 7: three vectors exist by then and it adds four. ISLANDSVW2
  // reads vector 5, which exists only after that. The old spelling ISLANDSLW is accepted and
  // written back as ISLANDSLW2.
  for (const Case& c : {Case{"V 1 PCORE 1 3 (4)", "V 1 PCORE 1 3 (4)"},
                        Case{"C 1 CORE2M 1 1 2 (4)", "C 1 CORE2M 1 1 2 (4)"},
                        Case{"C 2 CORE2MS 1 -1.50 2.50 (4)", "C 2 CORE2MS 1 -1.50 2.50 (4)"},
                        Case{"C 3 ISLANDSLW1 1 [2,2,2] (4)", "C 3 ISLANDSLW1 1 [2,2,2] (4)"},
                        Case{"C 4 ISLANDSLW 1 [2,3,2] (4)", "C 4 ISLANDSLW2 1 [2,3,2] (4)"},
                        Case{"V 2 CORE2MBORDER 1 (4)", "V 7 CORE2MBORDER 1 (4)"},
                        Case{"C 5 ISLANDSVW2 1 5 [1,2] (4)", "C 5 ISLANDSVW2 1 5 [1,2] (4)"},
                        Case{"N 1 CORE2MOVER 1 1 1 (4)", "N 1 CORE2MOVER 1 1 1 (4)"}}) {
    // A failed line ends the test, since later lines depend on the objects and numbers of earlier
    // ones.
    ASSERT_TRUE(r.Run(c.line)) << c.line;
    EXPECT_EQ(r.LastLogged(), c.logged);
  }
  EXPECT_EQ(Values(r.p.Partitions.PartitionList->p), (std::vector<int>{1, 1, 1, 0}));
  // The negative minimum passes through the macro line into the title unchanged.
  EXPECT_EQ(r.p.Partitions.PartitionList->nasl->vsebina, "2. 2-Mode valued core partition [-1.50,2.50] of N1 (4)");
}

// A refused line must not leave a half-made vector in the list; 12, the highest number accepted,
// then works in the same program.
TEST(CoreLines, AFunctionNumberOutsideOneToTwelveFailsTheLine) {
  CoreReplay r;
  MakeNetwork(r, 2, {{1, 2}});
  EXPECT_FALSE(r.Run("V 1 PCORE 1 13 (2)"));
  EXPECT_EQ(r.p.Vectors.VectorList, nullptr);
  EXPECT_TRUE(r.Run("V 1 PCORE 1 12 (2)"));
}

TEST(CoreSession, MenuCommandsReplayFromTheSessionLogToTheSameObjects) {
  TestRun first;
  const std::string file = first.dir / "g.net";
  testing::WriteFile(file, "*Vertices 6 3\r\n*Edges\r\n1 4 2\r\n1 5 1\r\n2 4 3\r\n2 5 1\r\n3 6 4\r\n1 6 1\r\n");
  // The log is opened before the network is read, so that the reading is logged too. The second
  // program starts empty and can get its network only from that line.
  OpenNewSessionLog(first.p);
  uint8_t format = 0;
  int rows = 0;
  ASSERT_TRUE(ReadNetworkFile(first.p, file, format, rows, true));
  MainWindow& w = *first.p.Form1;
  w.All30.Click();
  w.Input27.Click();
  first.dialogs.Expect({Answer::Ok});
  first.dialogs.Expect({Answer::Ok});
  w.N2Mode6.Click();
  first.dialogs.Expect({Answer::Typed("1")});
  first.dialogs.Expect({Answer::Typed("2")});
  w.Value2Mode1.Click();
  w.N2ModeBorder1.Click();
  first.dialogs.Expect({Answer::Typed("2")});
  first.dialogs.Expect({Answer::Typed("3")});
  // This click only switches the option and asks nothing, so the two answers queued above go to
  // LineWeights1.
  w.RemoveCorrespondingLinesfromNetwork1.Click();
  w.LineWeights1.Click();
  // The line islands left their heights as current vector and their copy as current network. Both
  // are set back to the first in the list, so the vertex islands use the original network with the
  // sums from All30.
  first.p.Vectors.CurrentVector = first.p.Vectors.VectorList;  // the sums as vertex weights
  first.p.nets.CurrentNetwork = first.p.nets.NetworkList;
  first.dialogs.Expect({Answer::Ok});
  first.dialogs.Expect({Answer::Typed("3")});
  w.VertexWeights1.Click();

  // Titles are compared along with values, so a replay that numbers its objects differently fails
  // even if the values agree. For networks only the title and the number of lines are compared.
  auto partitions = [](const Program& p) {
    std::vector<std::pair<std::string, std::vector<int>>> out;
    for (const clu1* c = p.Partitions.PartitionList; c; c = c->nasl) out.push_back({c->vsebina, c->p});
    return out;
  };
  auto vectors = [](const Program& p) {
    std::vector<std::pair<std::string, std::vector<double>>> out;
    for (const vec* v = p.Vectors.VectorList; v; v = v->nasl) out.push_back({v->vsebina, v->p});
    return out;
  };
  auto networks = [](const Program& p) {
    std::vector<std::pair<std::string, uint32_t>> out;
    for (const Network* n = p.nets.NetworkList; n; n = n->nasl) out.push_back({n->vsebina, n->LineCount()});
    return out;
  };
  // Two cores and two island partitions; two p-core vectors, four from the border and one of
  // island heights; the network read and its islands copy. Fixing the counts first keeps two
  // equally incomplete runs from passing as equal.
  ASSERT_EQ(partitions(first.p).size(), 4u);
  ASSERT_EQ(vectors(first.p).size(), 7u);
  ASSERT_EQ(networks(first.p).size(), 2u);

  TestRun second;
  // The start offsets can stay as FileRunState gives them, because the second program holds no
  // objects yet.
  ASSERT_TRUE(RunMacroFile(second.p, first.p.state.LogFile, FileRunState(second.p), ""));
  EXPECT_EQ(partitions(second.p), partitions(first.p));
  EXPECT_EQ(vectors(second.p), vectors(first.p));
  EXPECT_EQ(networks(second.p), networks(first.p));
}

}  // namespace
}  // namespace tulvo
