// The Reduction, Expand Reduction, Petri and Hierarchy > Make Network items and their macro lines: the
// checks and questions of the menu side, the lines' operands, and a session that replays to the same
// objects.
#include <filesystem>

#include "files/netwrite.h"
#include "macro/macro_testing.h"
#include "mainwindow/unit1.h"
#include "model/cluster.h"
#include "model/hierarchy.h"
#include "model/intlist.h"
#include "model/partition.h"
#include "model/selectors.h"
#include "transform_testing.h"

namespace tulvo {
namespace {

namespace fs = std::filesystem;
using namespace testing;
using tk::Answer;

// A macro run with its main window, plus helpers that build networks and partitions directly,
// without dialogs or menu commands.
struct ReductionMenuRun : MacroRun {
  MainWindow& w = *p.Form1;
  Network& Net(int n, const std::vector<L>& lines) {
    Network& net = MakeNetwork(*this, n, lines);
    // The network was made behind the window's back, so its selector has to be filled for the
    // later checks of its text.
    FillNetworkCombo(p, p.nets.CurrentNetwork, w.Relations);
    return net;
  }
  void Part(std::vector<int> classes) {
    NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, int(classes.size()), true);
    for (size_t v = 0; v < classes.size(); ++v) p.Partitions.CurrentPartition->p[v + 1] = classes[v];
    p.Partitions.CurrentPartition->vsebina = "part";
  }
};

TEST(ReductionMenu, ItemsStandInTheirMenusAndNeedTheirObjects) {
  ReductionMenuRun m;
  EXPECT_EQ(m.w.Reduction2.Parent(), &m.w.Transform1);
  EXPECT_EQ(m.w.Input3.Parent(), &m.w.Degree3);
  EXPECT_EQ(m.w.Betweenness1.Caption(), "Subdivisions");
  EXPECT_EQ(m.w.McCabe1.Caption(), "Design (McCabe)");
  EXPECT_EQ(m.w.Structuralflowgraph1.Caption(), "Structural (flow graph)");
  EXPECT_EQ(m.w.Reduction1.Caption(), "Expand Reduction");
  EXPECT_EQ(m.w.Reduction1.Parent(), &m.w.Operations1);
  EXPECT_EQ(m.w.Complete1.Parent(), &m.w.Petri1);
  EXPECT_EQ(m.w.MakeNetwork4.Parent(), &m.w.HierarchyMenu1);
  EXPECT_EQ(m.w.All5.Tag, 2);
  // The size is taken before the clicks, so the last check needs no assumption about what the log
  // already holds.
  const size_t logged = LogLines(m).size();
  // Without a network or hierarchy these items do nothing at all, while the three below that also
  // need a partition say so in a warning.
  for (tk::MenuItem* item : {&m.w.Hierarchy3, &m.w.Betweenness1, &m.w.Structuralflowgraph1, &m.w.Reduction1,
                             &m.w.MakeNetwork4, &m.w.Input3})
    item->Click();
  EXPECT_TRUE(m.dialogs.shown.empty());
  m.w.McCabe1.Click();
  m.w.RandomExecution1.Click();
  m.w.Complete1.Click();
  EXPECT_EQ(m.Boxes(), (S{"Warning: Natwork and Partition of equal size needed!",
                          "Warning: Network and appropriate partition (marking of places) needed!",
                          "Warning: Network and appropriate partition (marking of places) needed!"}));
  EXPECT_EQ(LogLines(m).size(), logged);
}

TEST(ReductionMenu, ExpandRefusesAHierarchyReadFromAFile) {
  ReductionMenuRun m;
  m.Net(4, {{1, 2}, {2, 3}, {3, 1}, {3, 4}});
  m.w.Hierarchy3.Click();
  EXPECT_EQ(m.w.Relations.Text(), "2. Reduction (hierarchy) of N1 (3)");
  EXPECT_EQ(m.w.Hierarchy.Text(), "1. Tree in N2 (4)");
  // The title decides whether a hierarchy counts as read from a file: the tree itself is
  // unchanged, and a path with slashes or backslashes is enough for the refusal. Restoring the
  // built title makes the same click succeed.
  for (const char* title : {"1. /home/x/tree.hie (4)", "1. C:\\x\\tree.hie (4)"}) {
    m.dialogs.shown.clear();
    m.p.Hierarchies.CurrentHierarchy->vsebina = title;
    m.w.Reduction1.Click();
    EXPECT_EQ(m.Boxes(), (S{"Information: Hierarchy must be built, not read from file!"})) << title;
  }
  EXPECT_EQ(NetworkCount(m), 2);
  m.p.Hierarchies.CurrentHierarchy->vsebina = "1. Tree in N2 (4)";
  m.w.Reduction1.Click();
  EXPECT_EQ(m.w.Relations.Text(), "3. Expand Reduction of N2 [1] (4)");
}

TEST(ReductionMenu, FlowGraphDegreeAndMakeNetworkAsk) {
  ReductionMenuRun m;
  m.Net(3, {{1, 2, true}, {2, 3, true}});
  m.w.Structuralflowgraph1.Click();
  EXPECT_EQ(m.Boxes(), (S{"Warning: Network does not represent data flow!"}));
  EXPECT_EQ(NetworkCount(m), 1);

  m.dialogs.shown.clear();
  // With the mark set and no cluster, the warning comes before any question, so no answers are
  // scripted. The second click below takes the mark off again.
  m.w.VerticesinClusteronly1.Click();
  EXPECT_TRUE(m.w.VerticesinClusteronly1.Checked());
  m.w.All5.Click();
  EXPECT_EQ(m.Boxes(), (S{"Warning: Network and Cluster needed!"}));
  m.w.VerticesinClusteronly1.Click();
  m.dialogs.shown.clear();
  m.dialogs.Expect(Answer::Typed("2"));
  m.dialogs.Expect(Answer{Answer::Yes});
  m.w.All5.Click();
  EXPECT_EQ(m.Boxes(), (S{"InputBox: ", "YesNo: Repeat recursively - as long as possible?"}));
  EXPECT_EQ(m.dialogs.shown[0].caption, "Minimum degree of vertices");
  EXPECT_EQ(m.dialogs.shown[0].value, "2");
  // The edge path 1-2-3 vanishes: 1 and 3 have degree 1 and go first, then 2 has no lines left.
  // The partition still describes the 3 original vertices.
  EXPECT_EQ(m.w.Relations.Text(), "2. All (recursive) degree reduction of N1 [2] (0)");
  EXPECT_EQ(m.w.Clustering.Text(), "1. All (recursive) degree reduction of N1 [2] (3)");

  // Hierarchy > Make Network: No to the units asks nothing about labels.
  kazhi h = NewHierarchy(m.p, m.p.Hierarchies.HierarchyList, m.p.Hierarchies.CurrentHierarchy);
  AppendCircular(AddChildNode(h->k, "A", "", 2, 1, 0, 1)->cluster, 1);
  m.dialogs.shown.clear();
  m.dialogs.Expect(Answer{Answer::No});
  m.w.MakeNetwork4.Click();
  EXPECT_EQ(m.Boxes(), (S{"YesNo: Export also units not only clusters?"}));
  m.dialogs.shown.clear();
  // Yes to the units brings up the second question, so two answers are needed here where No took
  // one.
  m.dialogs.Expect(Answer{Answer::Yes});
  m.dialogs.Expect(Answer{Answer::Yes});
  m.w.MakeNetwork4.Click();
  EXPECT_EQ(m.Boxes(), (S{"YesNo: Export also units not only clusters?", "YesNo: Use labels of vertices from network?"}));
  // Member 1 takes the label of vertex 1 of the network made just before.
  EXPECT_EQ(m.p.nets.CurrentNetwork->vd[3]->id, "+Root");
}

TEST(ReductionLines, CheckTheirObjectsAndStopTheRun) {
  {
    ReductionMenuRun m;
    m.Net(3, {{1, 2, true}, {2, 3, true}});
    EXPECT_FALSE(m.RunLine("N 2 FLOWRED 1  (2)"));
    // The specific warning is the first box; the message about abnormal termination follows it.
    EXPECT_EQ(m.Boxes().front(), "Warning: Network does not represent data flow!");
  }
  {
    ReductionMenuRun m;
    m.Net(3, {{1, 2}, {2, 3}});
    m.Part({0, 0});
    EXPECT_FALSE(m.RunLine("N 2 MCCABE 1 1 (3)"));
    EXPECT_EQ(m.Boxes().front(), "Warning: Natwork and Partition of equal size needed!");
    EXPECT_EQ(NetworkCount(m), 1);
  }
  {
    ReductionMenuRun m;
    m.Net(3, {{1, 2}, {2, 3}});
    // The partition has two entries, so vertices 1 and 2 are places and 3 is a transition. The arc
    // 1->2 joins two places, which a Petri net does not allow.
    m.Part({1, 1});
    EXPECT_FALSE(m.RunLine("C 2 PETRI 1 1 (2)"));
    EXPECT_EQ(m.Boxes(), (S{"Warning: Network and partition do not match! Error at arc 1.2",
                            "Warning: Network and compatible partition (marking of places) needed.",
                            "Warning: Abnormal termination of running macro file!"}));
  }
  {
    ReductionMenuRun m;  // DEGREDCLS with a cluster: only its member 1 may go
    m.Net(3, {{1, 2}, {2, 3}});
    NewCluster(m.p, m.p.Clusters.ClusterList, m.p.Clusters.CurrentCluster);
    AddClusterMember(*m.p.Clusters.CurrentCluster, 1);
    // Vertex 1 has no incoming arc and goes. That leaves vertex 2 without one too, but it is no
    // member of the cluster and the line asks for a single round.
    ASSERT_TRUE(m.RunLine("N 2 DEGREDCLS 1 1 [0,1,1,1] (2)"));
    EXPECT_EQ(m.p.nets.CurrentNetwork->vsebina, "2. Input  degree reduction of N1 according to S1 [1] (2)");
  }
}

class ReductionInDirectory {
 public:
  // The old directory is saved before the change, and the destructor goes back to it even when an
  // assertion leaves the test early. The working directory belongs to the whole process, so later
  // tests would be affected otherwise.
  explicit ReductionInDirectory(const std::string& dir) : old_(fs::current_path()) { fs::current_path(dir); }
  ~ReductionInDirectory() { fs::current_path(old_); }
 private:
  fs::path old_;
};

// Every object of a run as text: networks as their files, the titles of partitions and hierarchies,
// the classes of partitions and the node names of hierarchies.
std::string ReductionObjects(Program& p) {
  std::string out;
  for (Network* n = p.nets.NetworkList; n; n = n->nasl) {
    // The name is relative and built from the network's number, so both runs write the same names
    // in their own directories.
    const std::string name = "o" + IntToText(n->oznaka_tabele) + ".net";
    WriteNetworkFile(p, *n, name, 0, true);
    out += n->vsebina + "\n" + ReadFile(name);
  }
  for (clu1* c = p.Partitions.PartitionList; c; c = c->nasl) {
    out += c->vsebina + ":";
    for (int v = 1; v <= c->dimen; ++v) out += " " + IntToText(c->p[size_t(v)]);
    out += "\n";
  }
  for (hier* h = p.Hierarchies.HierarchyList; h; h = h->nasl) {
    out += h->vsebina + ":";
    std::vector<const vozel*> stack{h->k};
    while (!stack.empty()) {
      const vozel* x = stack.back();
      stack.pop_back();
      out += " " + x->ime + "/" + IntToText(x->num);
      // The sibling is pushed first and the child popped first, so nodes are written in preorder
      // and two equal trees give equal text.
      if (x->desno) stack.push_back(x->desno);
      if (x->naprej) stack.push_back(x->naprej);
    }
    out += "\n";
  }
  return out;
}

TEST(ReductionReplay, MenuSessionReplaysToTheSameObjects) {
  TempDir first, second;
  std::string log, objects;
  // A Petri net of places 1..3 and transitions 4 and 5; a cycle with trees hanging on it.
  auto build = [](ReductionMenuRun& m) {
    // The arcs run between places and transitions, and the partition puts 2 tokens on place 1. The
    // second network, made last, is the current one when the session starts.
    m.Net(5, {{1, 4}, {4, 2}, {2, 5}, {5, 3}, {1, 5}});
    m.Part({2, 0, 0});
    m.Net(8, {{1, 4}, {4, 2}, {2, 5}, {5, 3}, {1, 5}, {6, 7}, {7, 8}, {8, 6}, {6, 1, true}, {3, 3}});
  };
  {
    // Declared before the run, so the run is destroyed while its directory is still the current
    // one.
    ReductionInDirectory cd(first.path());
    ReductionMenuRun m;
    build(m);
    auto click = [&](tk::MenuItem& item, std::initializer_list<Answer> answers) {
      for (const Answer& a : answers) m.dialogs.Expect(a);
      item.Click();
      // An empty script proves that each answer was asked for. Leftovers are cleared so that they
      // cannot feed the next command.
      EXPECT_TRUE(m.dialogs.script.empty()) << item.Caption();
      m.dialogs.script.clear();
    };
    // The commands make their results current, so the pointer is kept to return to this network.
    // The expansion is the exception: it needs the reduced network and hierarchy just made.
    Network* core = m.p.nets.CurrentNetwork;
    m.p.nets.CurrentNetwork = m.p.nets.NetworkList;
    click(m.w.RandomExecution1, {});
    // The execution leaves a partition of its own as the current one, so the initial marking is
    // selected again.
    m.p.Partitions.CurrentPartition = m.p.Partitions.PartitionList;
    click(m.w.Complete1, {Answer::Typed("3")});
    m.p.nets.CurrentNetwork = core;
    click(m.w.Hierarchy3, {});
    click(m.w.Reduction1, {});
    click(m.w.MakeNetwork4, {Answer{Answer::Yes}, Answer{Answer::Yes}});
    m.p.nets.CurrentNetwork = core;
    click(m.w.Output4, {Answer::Typed("1"), Answer{Answer::No}});
    m.p.nets.CurrentNetwork = core;
    // This item needs a partition as long as the network; the degree reduction just before has
    // left one with 8 entries.
    click(m.w.McCabe1, {});
    m.p.nets.CurrentNetwork = core;
    click(m.w.Betweenness1, {});
    objects = ReductionObjects(m.p);
    log = ReadFile(m.p.state.LogFile);
    for (const auto& b : m.dialogs.shown) EXPECT_NE(b.kind, "Warning") << b.text;
  }
  // The blanks around the keywords matter: without them RED would also be found in INVRED, DEGRED
  // and REDB.
  for (const char* kw : {" PETRI ", " PETRIH ", " RED ", " INVRED ", " HIERNETUL ", " DEGRED ", " MCCABE ", " REDB "})
    EXPECT_NE(log.find(kw), std::string::npos) << kw;
  WriteFile(second / "session.log", log);
  {
    ReductionInDirectory cd(second.path());
    ReductionMenuRun m;
    build(m);
    MacroRunState s = FileRunState(m.p);
    // build has made networks 1 and 2 and partition 1 again, so the numbers in the log already fit
    // and the starts are set to zero.
    s.NetworkStart = s.PartitionStart = s.PermutationStart = s.ClusterStart = s.HierarchyStart = s.VectorStart = 0;
    s.SecondNetworkStart = s.SecondPartitionStart = s.SecondVectorStart = s.ThirdPartitionStart = 0;
    ASSERT_TRUE(RunMacroFile(m.p, second / "session.log", s, ""));
    // The text includes the titles with their numbers, so the replay must match in numbering as
    // well as in content.
    EXPECT_EQ(ReductionObjects(m.p), objects);
  }
}

}  // namespace
}  // namespace tulvo
