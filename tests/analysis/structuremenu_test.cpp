// The menu items of the triadic census, brokerage roles, genetic structure, ring counts and citation
// weights, run headless with scripted answers; their macro lines; and a session of them replayed from its
// log to the same objects.
#include <gtest/gtest.h>

#include "analysis_testing.h"
#include "files/netread.h"
#include "macro/runner.h"
#include "mainwindow/structuremenu.h"
#include "mainwindow/unit1.h"
#include "model/partfile.h"
#include "model/partition.h"
#include "model/selectors.h"
#include "model/vector.h"
#include "run/sessionlog.h"

namespace tulvo {
namespace {

using testing::L;
using testing::LogLines;
using testing::MakeNetwork;
using testing::TestRun;
using tk::Answer;

// A test program with a shortcut to its main window. The reference can be bound here because the
// base TestRun, which holds p, is constructed before the members of this struct.
struct StructureMenuRun : TestRun {
  MainWindow& w = *p.Form1;
  // MakeNetwork works on the model alone, so the network combo of the window is filled here as
  // well; the tests read its text after a click.
  Network& Net(int n, const std::vector<L>& lines) {
    Network& net = MakeNetwork(*this, n, lines);
    FillNetworkCombo(p, p.nets.CurrentNetwork, w.Relations);
    return net;
  }
  // values[0] is the unused place before vertex 1, so the partition gets one vertex fewer than
  // there are values: {0, 1, 1, 2} is a partition of 3 vertices.
  kazclu Groups(const std::vector<int>& values) {
    kazclu c = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, int(values.size()) - 1, true);
    c->p = values;
    return c;
  }
  int Networks() const {
    int k = 0;
    for (Network* n = p.nets.NetworkList; n; n = n->nasl) ++k;
    return k;
  }
};

// Items are looked up by their internal names, which need not resemble the captions: Out2 shows
// Shortcuts. The fatal check on null comes first because the item is dereferenced right after it.
TEST(StructureMenu, ItemsStandWhereTheMenuHoldsThem) {
  StructureMenuRun m;
  struct Item {
    const char* name;
    const char* caption;
    tk::MenuItem* parent;
  };
  for (const Item& i :
       {Item{"TriadicCensus1", "Triadic Census", &m.w.Network3}, Item{"BrokerageRoles1", "Brokerage Roles", &m.w.Operations1},
        Item{"GeneticStructure1", "Genetic Structure", &m.w.Operations1}, Item{"Undirected2", "Undirected", &m.w.ThreeRings1},
        Item{"Cyclic1", "Cyclic", &m.w.ThreeRingsDirected1}, Item{"Transitive1", "Transitive", &m.w.ThreeRingsDirected1},
        Item{"All23", "All", &m.w.ThreeRingsDirected1}, Item{"Out2", "Shortcuts", &m.w.ThreeRingsDirected1},
        Item{"Undirected5", "Undirected", &m.w.FourRings1}, Item{"Cyclic2", "Cyclic", &m.w.FourRingsDirected1},
        Item{"Diamond1", "Diamond", &m.w.FourRingsDirected1}, Item{"Genealogical1", "Genealogical", &m.w.FourRingsDirected1},
        Item{"Transitive2", "Transitive", &m.w.FourRingsDirected1}, Item{"All32", "All", &m.w.FourRingsDirected1},
        Item{"Shortcuts1", "Shortcuts", &m.w.FourRingsDirected1},
        Item{"PathsCountMethod1", "Search Path Count (SPC)", &m.w.CitationWeights1},
        Item{"SPLCMethod1", "Search Path Link Count (SPLC)", &m.w.CitationWeights1},
        Item{"SPNC1", "Search Path Node Pair (SPNP)", &m.w.CitationWeights1},
        Item{"NormalizeFlow1", "Normalize - Flow", &m.w.NormalizationofWeights1},
        Item{"LogarithmicWeights1", "Logarithmic Weights", &m.w.NormalizationofWeights1},
        Item{"WithoutNormalization1", "Without Normalization", &m.w.NormalizationofWeights1},
        Item{"NormalizeMax1", "Normalize - Max", &m.w.NormalizationofWeights1}}) {
    tk::MenuItem* item = m.w.Menu().Find(i.name);
    ASSERT_NE(item, nullptr) << i.name;
    EXPECT_EQ(item->Caption(), i.caption);
    EXPECT_EQ(item->Parent(), i.parent) << i.name;
  }
  EXPECT_EQ(m.w.ThreeRings1.Caption(), "3-Rings");
  EXPECT_EQ(m.w.FourRings1.Caption(), "4-Rings");
  EXPECT_EQ(m.w.Count1.Parent(), &m.w.Net1);
  EXPECT_TRUE(m.w.NormalizeFlow1.Checked());
}

// The four radio items stand for the codes 0 flow, 1 logarithmic, 2 none and 3 max. Flow is the
// choice at the start, and a click on one item clears the one checked before.
TEST(StructureMenu, NormalisationRadioItemsChooseTheCode) {
  StructureMenuRun m;
  EXPECT_EQ(structuremenu::CitationNormalisation(m.p), 0);
  m.w.NormalizeMax1.Click();
  EXPECT_TRUE(m.w.NormalizeMax1.Checked());
  EXPECT_FALSE(m.w.NormalizeFlow1.Checked());
  EXPECT_EQ(structuremenu::CitationNormalisation(m.p), 3);
  m.w.WithoutNormalization1.Click();
  EXPECT_EQ(structuremenu::CitationNormalisation(m.p), 2);
  m.w.LogarithmicWeights1.Click();
  EXPECT_EQ(structuremenu::CitationNormalisation(m.p), 1);
  m.w.NormalizeMax1.Click();
  m.Net(3, {{1, 2}, {2, 3}});
  m.w.PathsCountMethod1.Click();
  EXPECT_EQ(m.p.Vectors.CurrentVector->vsebina, "1. Citation weights SPC [max] of N1 (3)");
  // The 3 after the network number is the code of Normalize - Max, so a replayed line does not
  // depend on the menu's state.
  EXPECT_EQ(LogLines(m).back(), "V 1 CITSPC 1 3 1 (3)");
}

// Four separate runs: no lines, a network at the size limit, one above it, and one with a cycle.
// Each has its own program, so the counts of networks and dialogs start afresh.
TEST(StructureMenu, CitationWeightsAskOnlyAboveTheLimitAndDoNothingWithoutLines) {
  {
    StructureMenuRun m;
    m.Net(3, {});
    // The log is kept from before the click, so that an unchanged text proves that the command
    // wrote no line.
    const std::string log = m.Log();
    m.w.SPLCMethod1.Click();
    EXPECT_TRUE(m.dialogs.shown.empty());
    EXPECT_TRUE(testing::ReportLines(m).empty());
    EXPECT_EQ(m.Log(), log);
  }
  {
    StructureMenuRun m;
    // Three vertices at a limit of 3 are not above it, so the command makes its copy without
    // asking. With the limit at 2 in the next block the same network brings up the question.
    m.p.state.LargeNetworkLimit = 3;
    m.Net(3, {{1, 2}, {2, 3}});
    m.w.SPLCMethod1.Click();
    EXPECT_TRUE(m.dialogs.shown.empty());
    EXPECT_EQ(m.Networks(), 3);  // the copy and the main path
    EXPECT_EQ(m.w.Relations.Text(), m.p.nets.CurrentNetwork->vsebina);
    EXPECT_EQ(m.p.nets.CurrentNetwork->nasl, nullptr);  // the main path, selected last
  }
  {
    StructureMenuRun m;
    m.p.state.LargeNetworkLimit = 2;
    m.Net(3, {{1, 2}, {2, 3}});
    // The answer No puts the weights into the network itself, which takes the new title. The main
    // path is then the one addition, giving 2 networks instead of the 3 above.
    m.dialogs.Expect({Answer::No});
    m.w.SPNC1.Click();
    ASSERT_EQ(m.dialogs.shown.size(), 1u);
    EXPECT_EQ(m.dialogs.shown[0].text, "Make new Network?");
    EXPECT_EQ(m.Networks(), 2);  // weighted in place, and the main path
    EXPECT_EQ(m.p.nets.NetworkList->vsebina, "1. Citation weights SPNP [flow] of N1 (3)");
  }
  {
    StructureMenuRun m;
    // Two opposite arcs form a cycle. The command reports it and leaves the single network as it
    // was.
    m.Net(2, {{1, 2}, {2, 1}});
    m.w.PathsCountMethod1.Click();
    ASSERT_EQ(m.dialogs.shown.size(), 1u);
    EXPECT_EQ(m.dialogs.shown[0].text, "Network is not acyclic!");
    EXPECT_EQ(m.Networks(), 1);
  }
}

// Runs three commands in one program, so the numbers in the titles go on counting: the census
// makes vectors 1 and 2, the brokerage partitions 2 to 6, and the genetic structure partition 7
// and vector 4.
TEST(StructureMenu, CensusBrokerageAndGeneticFromTheirItems) {
  StructureMenuRun m;
  m.Net(3, {{1, 2}, {2, 3}});
  m.dialogs.Expect({Answer::Yes});
  m.w.TriadicCensus1.Click();
  ASSERT_EQ(m.dialogs.shown.size(), 1u);
  EXPECT_EQ(m.dialogs.shown[0].text, "Report with models?");
  EXPECT_EQ(m.w.Vector.Text(), "2. Expected Triadic Census of N1 (16)");
  EXPECT_EQ(LogLines(m).back(), "N 1 TRIADS 1 1 (3)");

  m.Groups({0, 1, 1, 2});
  // A limit of 2 makes the network of 3 vertices large enough for the question. No must leave C1
  // as the only partition, both in the list and in the combo; Yes then runs the count.
  m.p.state.LargeNetworkLimit = 2;
  m.dialogs.Expect({Answer::No});
  m.w.BrokerageRoles1.Click();
  EXPECT_EQ(m.dialogs.shown.back().text,
            "Counting brokerage roles on large networks can be slow. Do you want to continue?");
  EXPECT_EQ(m.p.Partitions.PartitionList->nasl, nullptr);
  EXPECT_EQ(m.w.Clustering.Count(), 1);
  m.dialogs.Expect({Answer::Yes});
  m.w.BrokerageRoles1.Click();
  EXPECT_EQ(m.w.Clustering.Text(), "6. Liaisons in N1 according to C1 (3)");
  // Three steps after C1 is partition 4. The path 1 -> 2 -> 3 has the groups 1, 1, 2, so vertex 2
  // shares its group with the start and not with the end, and is counted once as representative.
  EXPECT_EQ(m.p.Partitions.PartitionList->nasl->nasl->nasl->p, (std::vector<int>{0, 0, 1, 0}));  // representative

  // The brokerage command leaves its last partition current, so C1 has to be selected again to be
  // the input of the next command.
  m.p.Partitions.CurrentPartition = m.p.Partitions.PartitionList;
  m.w.GeneticStructure1.Click();
  EXPECT_EQ(m.w.Clustering.Text(), "7. Dominant Gene Partition according to C1 in N1 (3)");
  EXPECT_EQ(m.w.Vector.Text(), "4. Dominant Gene Vector according to C7 in N1 (3)");
  const std::vector<std::string> report = testing::ReportLines(m);
  EXPECT_TRUE(std::any_of(report.begin(), report.end(), [](const std::string& l) {
    return l.find("Genetic Structure") != std::string::npos;
  }));
}

// On a network without lines the 3-ring command makes nothing, while the 4-ring command still
// makes its network and reports a count of 0.
TEST(StructureMenu, ThreeRingsNeedLinesFourRingsDoNot) {
  StructureMenuRun m;
  m.Net(4, {});
  m.w.Undirected2.Click();
  EXPECT_EQ(m.Networks(), 1);
  m.w.Undirected5.Click();
  EXPECT_EQ(m.Networks(), 2);
  EXPECT_EQ(m.w.Relations.Text(), "2. Undirected 4-rings count of N1 (4)");
  const std::vector<std::string> report = testing::ReportLines(m);
  EXPECT_NE(std::find(report.begin(), report.end(), " 0 Undirected 4-rings found."), report.end());
}

// Runs a single macro line given as text, with no macro file. With all start numbers at 0, the 1s
// in "C 2 BROKERAGE 1 1 (4)" find the network and the partition that the test has already made.
struct StructureReplay : TestRun {
  bool Run(const std::string& line) {
    MacroRunState s = FileRunState(p);
    s.NetworkStart = s.PartitionStart = s.PermutationStart = s.ClusterStart = s.HierarchyStart = s.VectorStart = 0;
    s.SecondNetworkStart = s.SecondPartitionStart = s.SecondVectorStart = s.ThirdPartitionStart = 0;
    return RunMacroFile(p, "", s, line);
  }
};

// Each line gets a fresh program. Its network has the arcs 1 -> 2 -> 3 -> 4 and 1 -> 4, which hold
// no cycle, since the citation weights refuse one.
TEST(StructureLines, EachLineRunsItsCommandAndIsWrittenAgain) {
  for (const char* line : {"N 1 TRIADS 1 2 (4)", "N 2 RINGS3 1 [2,1] (4)", "N 1 RINGS4 1 [4,0] (4)",
                           "C 2 BROKERAGE 1 1 (4)", "V 1 CITSPC 1 0 1 (4)", "V 1 CITSPLC 1 1 0 (4)",
                           "V 1 CITSPNP 1 3 1 (4)", "V 2 GENETIC 1 1 (4)"}) {
    StructureReplay r;
    MakeNetwork(r, 4, {{1, 2}, {2, 3}, {3, 4}, {1, 4}});
    kazclu c = NewPartition(r.p, r.p.Partitions.PartitionList, r.p.Partitions.CurrentPartition, 4, true);
    c->p = {0, 1, 2, 1, 2};
    OpenNewSessionLog(r.p);
    ASSERT_TRUE(r.Run(line)) << line;
    std::string want = line;
    // The line is written with the number of the last partition made. C1 exists already, so the
    // five roles become 2 to 6 and the line names C 6, whatever number was read.
    if (want.rfind("C 2 BROKERAGE", 0) == 0) want = "C 6 BROKERAGE 1 1 (4)";  // five partitions after C1
    EXPECT_EQ(LogLines(r).back(), want);
  }
}

// Refused commands make nothing; their lines fail, but for a ring count on lines of the other kind,
// whose row is true.
TEST(StructureLines, RefusedCommandsFailTheirLines) {
  // The network has 2 vertices and two opposite arcs, the partition 3 vertices. So the citation
  // lines meet a cycle, one of them also with a code outside 0 to 3, and the genetic and brokerage
  // lines meet a partition of the wrong size. Ring code 5 asks for undirected rings where there
  // are only arcs.
  const std::pair<const char*, bool> cases[] = {{"V 1 CITSPC 1 0 1 (2)", false}, {"N 2 RINGS3 1 [5,1] (2)", true},
                                                {"V 1 GENETIC 1 1 (2)", false},  {"V 1 CITSPC 1 7 1 (2)", false},
                                                {"C 1 BROKERAGE 1 1 (2)", false}};
  for (const auto& [line, ok] : cases) {
    StructureReplay r;
    MakeNetwork(r, 2, {{1, 2}, {2, 1}});
    NewPartition(r.p, r.p.Partitions.PartitionList, r.p.Partitions.CurrentPartition, 3, true)->p = {0, 1, 1, 1};
    EXPECT_EQ(r.Run(line), ok) << line;
    EXPECT_EQ(r.p.nets.NetworkList->nasl, nullptr) << line;
    EXPECT_EQ(r.p.Vectors.VectorList, nullptr) << line;
  }
}

// The networks, partitions and vectors of a program as two parallel lists: titles[k] belongs to
// values[k]. Equality therefore also checks the number and the order of the objects.
struct Snapshot {
  std::vector<std::string> titles;
  std::vector<std::vector<double>> values;
  bool operator==(const Snapshot&) const = default;
};

// Appends networks first, then partitions, then vectors, each in list order; both programs must be
// read in the same order to be comparable. Everything is copied, so later changes in the program
// do not reach the snapshot.
Snapshot Take(Program& p) {
  Snapshot s;
  for (Network* n = p.nets.NetworkList; n; n = n->nasl) {
    s.titles.push_back(n->vsebina);
    std::vector<double> v;
    // Of a network the line values are taken, not the ends of the lines.
    ForEachLine(*n, [&](LineRef, const Line& l) { v.push_back(l.val); });
    s.values.push_back(v);
  }
  for (clu1* c = p.Partitions.PartitionList; c; c = c->nasl) {
    s.titles.push_back(c->vsebina);
    // Partition values are ints and are widened to double without loss, so they can share the list
    // with line values and vectors.
    s.values.push_back(std::vector<double>(c->p.begin(), c->p.end()));
  }
  for (vec* v = p.Vectors.VectorList; v; v = v->nasl) {
    s.titles.push_back(v->vsebina);
    s.values.push_back(v->p);
  }
  return s;
}

TEST(StructureSession, MenuCommandsReplayFromTheSessionLogToTheSameObjects) {
  TestRun first;
  const std::string net = first.dir / "g.net";
  // The arcs hold no cycle, as the citation weights need. 2 -> 4 -> 5 with 2 -> 5 is a transitive
  // 3-ring, and 1 -> 2 -> 4 with 1 -> 3 -> 4 a diamond, so both ring counts find something.
  testing::WriteFile(net, "*Vertices 6\r\n*Arcs\r\n1 2 1\r\n1 3 1\r\n2 4 1\r\n3 4 1\r\n4 5 1\r\n6 5 1\r\n2 5 1\r\n");
  const std::string clu = first.dir / "g.clu";
  testing::WriteFile(clu, "*Vertices 6\r\n1\r\n2\r\n1\r\n2\r\n0\r\n3\r\n");
  OpenNewSessionLog(first.p);
  uint8_t format = 0;
  int rows = 0;
  ASSERT_TRUE(ReadNetworkFile(first.p, net, format, rows, true));
  ASSERT_TRUE(ReadPartitionFile(first.p, first.p.Partitions.PartitionList, clu, first.p.Partitions.CurrentPartition, true, true));
  MainWindow& w = *first.p.Form1;
  first.dialogs.Expect({Answer::No});
  w.TriadicCensus1.Click();
  w.BrokerageRoles1.Click();
  // Commands work on the current objects and may leave their results current. Before the later
  // ones the loaded partition or network is selected again, so that they do not run on the output
  // of the one before.
  first.p.Partitions.CurrentPartition = first.p.Partitions.PartitionList;
  first.p.nets.CurrentNetwork = first.p.nets.NetworkList;
  w.GeneticStructure1.Click();
  first.p.nets.CurrentNetwork = first.p.nets.NetworkList;
  w.Transitive1.Click();
  first.p.nets.CurrentNetwork = first.p.nets.NetworkList;
  w.Diamond1.Click();
  first.p.nets.CurrentNetwork = first.p.nets.NetworkList;
  w.SPLCMethod1.Click();
  first.p.nets.CurrentNetwork = first.p.nets.NetworkList;
  // SPLC above ran with the flow normalisation, SPC below runs with the logarithmic one. The
  // second program has had no clicks in its menu, so the replay agrees only if the code is taken
  // from the log line.
  w.LogarithmicWeights1.Click();
  w.PathsCountMethod1.Click();
  const Snapshot made = Take(first.p);
  // A floor on the number of objects, so that two nearly empty programs cannot pass as equal.
  ASSERT_GE(made.titles.size(), 20u);

  TestRun second;
  ASSERT_TRUE(RunMacroFile(second.p, first.p.state.LogFile, FileRunState(second.p), ""));
  EXPECT_EQ(Take(second.p), made);
}

}  // namespace
}  // namespace tulvo
