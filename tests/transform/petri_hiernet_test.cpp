// Petri nets (random runs and the tree of firing sequences) and networks made from hierarchies.
#include <sstream>

#include "model/hierarchy.h"
#include "model/intlist.h"
#include "model/partition.h"
#include "transform/hiernet.h"
#include "transform/petri.h"
#include "transform_testing.h"

namespace tulvo {
namespace {

using namespace testing;

// The partition has one entry for each place, and its length tells places from transitions:
// vertices up to tokens.size() are places, the network's later vertices are transitions. Entry 0
// is unused, hence v + 1.
clu1& Marking(TestRun& t, std::vector<int> tokens) {
  NewPartition(t.p, t.p.Partitions.PartitionList, t.p.Partitions.CurrentPartition, int(tokens.size()), true);
  clu1& c = *t.p.Partitions.CurrentPartition;
  for (size_t v = 0; v < tokens.size(); ++v) c.p[v + 1] = tokens[v];
  return c;
}

// Whether the lines stand in the report in this order (other lines may come between).
bool InReport(const TestRun& t, const S& lines) {
  // Walks the report once and moves k on when the next wanted line turns up, so k reaches the full
  // count only if the lines stand in order. For wanted lines A, B the report B, A, C leaves k at
  // 1.
  const std::vector<std::string>& r = t.p.Form4->Memo1.Lines();
  size_t k = 0;
  for (const std::string& line : r)
    if (k < lines.size() && line == lines[k]) ++k;
  return k == lines.size();
}

// "name/second name/id/level/num" of the nodes in preorder, with the depth as indent.
S Nodes(const hier& h) {
  S out;
  struct Item {
    const vozel* x;
    int depth;
  };
  std::vector<Item> stack{{h.k, 0}};
  while (!stack.empty()) {
    Item it = stack.back();
    stack.pop_back();
    out.push_back(std::string(size_t(it.depth), ' ') + it.x->ime + "/" + it.x->imepov + "/" + IntToText(it.x->id) +
                  "/" + IntToText(int(it.x->nivo)) + "/" + IntToText(it.x->num));
    // The sibling is pushed before the child, so the child is popped first and a node's whole
    // subtree comes out before its next sibling. The other way round the listing would not be in
    // preorder.
    if (it.x->desno) stack.push_back({it.x->desno, it.depth});
    if (it.x->naprej) stack.push_back({it.x->naprej, it.depth + 1});
  }
  return out;
}

// Vertices 1 and 2 are places, 3 is the transition. Each firing moves a token from place 1 to
// place 2: 2 0 becomes 1 1 and then 0 2, where place 1 is empty. With a single transition the
// random choice has no effect, so the result is fixed.
TEST(Petri, RandomRunFiresUntilNothingIsEnabled) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 3}, {3, 2}});
  Marking(t, {2, 0});
  ASSERT_TRUE(RunPetriNetRandom(t.p));
  // The run makes its final marking the current partition; the initial one is still the head of
  // the list.
  const clu1& m = *t.p.Partitions.CurrentPartition;
  EXPECT_EQ(m.p, (std::vector<int>{0, 0, 2}));
  EXPECT_EQ(m.vsebina, "2. Petri Execution of N1 according to C1 (2)");
  EXPECT_EQ(t.p.Partitions.PartitionList->p, (std::vector<int>{0, 2, 0}));  // the marking stays
  EXPECT_TRUE(InReport(t, {"Execution of Petri net!", " Start with          -> 2 0 ", "",
                           "      1 Firing of v3 -> 1 1 ", "      2 Firing of v3 -> 0 2 ",
                           " No more firings possible!"}));
  EXPECT_EQ(LogLines(t), (S{"C 2 PETRI 1 1 (2)"}));
}

TEST(Petri, ParallelArcsWeighAndTransitionsWithoutInputAlwaysFire) {
  {
    TestRun t;
    // Two parallel arcs make transition 3 need two tokens from place 1. From 3 0 it fires once and
    // leaves 1 1, and the one token left is not enough for a second firing.
    MakeNetwork(t, 3, {{1, 3}, {1, 3}, {3, 2}});
    Marking(t, {3, 0});
    RunPetriNetRandom(t.p);
    EXPECT_EQ(t.p.Partitions.CurrentPartition->p, (std::vector<int>{0, 1, 1}));
  }
  {
    // Place 1 with transition 2 (1 -> 2 -> 1) fires for ever; transition 3 needs nothing.
    TestRun t;
    MakeNetwork(t, 3, {{1, 2}, {2, 1}, {3, 1}});
    Marking(t, {1});
    // The level bound 1 ends the tree just below the start node. Transition 2 takes the token and
    // returns it, so the marking stays 1; transition 3 has no input and adds a token, which gives
    // 2.
    ASSERT_TRUE(RunPetriNetComplete(t.p, 1));
    const hier& h = *t.p.Hierarchies.CurrentHierarchy;
    EXPECT_EQ(Nodes(h), (S{"1/Start/1/0/2", " 1/v2/2/1/0", " 2/v3/3/1/0"}));
    // Here dimen agrees with the number of leaves: two in this tree, one in the chain of the next
    // test.
    EXPECT_EQ(h.dimen, 2);
    EXPECT_EQ(h.vsebina, "1. Petri Execution of N1 according to C1 [1] (2)");
  }
}

TEST(Petri, CompleteRunRecordsEveryFiringSequence) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 3}, {3, 2}});
  Marking(t, {2, 0});
  // The bound 0 sets no level, so the tree grows until no transition is enabled.
  ASSERT_TRUE(RunPetriNetComplete(t.p, 0));
  const hier& h = *t.p.Hierarchies.CurrentHierarchy;
  // Each entry reads as marking, fired transition, id, level and number of children; the start
  // node has fired nothing and is at level 0.
  EXPECT_EQ(Nodes(h), (S{"2 0/Start/1/0/1", " 1 1/v3/2/1/1", "  0 2/v3/3/2/0"}));
  EXPECT_EQ(h.dimen, 1);
  EXPECT_EQ(h.vsebina, "1. Petri Execution of N1 according to C1 [0] (1)");
  EXPECT_EQ(LogLines(t), (S{"H 1 PETRIH 1 1 [0] (1)"}));

  // Two transitions that both fire once: both orders stand in the tree.
  TestRun u;
  // v3 and v4 use separate places, so neither firing disables the other. The marking 0 0 is
  // reached on both paths and gets a node on each, ids 3 and 5: equal markings are not merged.
  MakeNetwork(u, 4, {{1, 3}, {2, 4}});
  Marking(u, {1, 1});
  ASSERT_TRUE(RunPetriNetComplete(u.p, 0));
  EXPECT_EQ(Nodes(*u.p.Hierarchies.CurrentHierarchy),
            (S{"1 1/Start/1/0/2", " 0 1/v3/2/1/1", "  0 0/v4/3/2/0", " 1 0/v4/4/1/1", "  0 0/v3/5/2/0"}));
}

TEST(Petri, LinesBetweenPlacesOrTransitionsAreRefused) {
  TestRun t;
  // With two places, the edge 2-1 joins places and 3-4 joins transitions. Both break the rule that
  // a line runs between a place and a transition, yet the message names only one.
  MakeNetwork(t, 4, {{1, 3}, {2, 1, true}, {3, 4}});
  Marking(t, {1, 1});
  // The check starts at the last line (3-4: two transitions).
  EXPECT_FALSE(RunPetriNetRandom(t.p));
  EXPECT_FALSE(RunPetriNetComplete(t.p, 0));
  // The random run reports the mismatch as a Warning, the complete run as Information.
  EXPECT_EQ(Boxes(t), (S{"Warning: Network and partition do not match! Error at arc 3.4",
                         "Information: Network and partition do not match! Error at arc 3.4"}));
  // A refused net leaves no new partition, no hierarchy and no log line.
  EXPECT_EQ(t.p.Partitions.PartitionList->nasl, nullptr);
  EXPECT_EQ(t.p.Hierarchies.HierarchyList, nullptr);
  EXPECT_TRUE(LogLines(t).empty());

  TestRun u;
  // The edge between two places is refused when it is the only line, too.
  MakeNetwork(u, 3, {{1, 2, true}});
  Marking(u, {1, 1});
  EXPECT_FALSE(RunPetriNetRandom(u.p));
  EXPECT_EQ(Boxes(u), (S{"Warning: Network and partition do not match! Error at arc 1.2"}));
}

// A run in which no one answers: the boxes go to a stream with their safe answers.
struct BatchRun {
  // Members are built from the top and destroyed from the bottom. dialogs is built on err, and p
  // on dialogs, clock and events, so p has to stand last and goes first.
  std::ostringstream err;
  tk::StderrDialogs dialogs{err};
  tk::FakeClock clock;
  tk::NoEvents events;
  TempDir dir;
  Application p{dialogs, clock, events};
  BatchRun() {
    p.state.WorkingDir = dir.path();
    p.state.LogFile = dir / "log1.log";
  }
};

TEST(Petri, NetsThatFireForEverStopWhenNoOneAnswers) {
  BatchRun b;
  // Place 1 and transition 2 form a circle: each firing returns the token it took, the marking
  // stays 1, and nothing in the net itself ends the run.
  NewCurrentNetwork(b.p.nets, 2, 0);
  AddLine(*b.p.nets.CurrentNetwork, 1, 2, 1, 1, 1, false);
  AddLine(*b.p.nets.CurrentNetwork, 2, 1, 1, 1, 1, false);
  NewPartition(b.p, b.p.Partitions.PartitionList, b.p.Partitions.CurrentPartition, 1, true);
  b.p.Partitions.CurrentPartition->p[1] = 1;
  ASSERT_TRUE(RunPetriNetRandom(b.p));
  const std::vector<std::string>& r = b.p.Form4->Memo1.Lines();
  // The two searches fix the stop exactly: firing 200 is reported and 201 is not.
  EXPECT_NE(std::find(r.begin(), r.end(), "    200 Firing of v2 -> 1 "), r.end());
  EXPECT_EQ(std::find(r.begin(), r.end(), "    201 Firing of v2 -> 1 "), r.end());
  EXPECT_NE(std::find(r.begin(), r.end(), " Interrupted!!!"), r.end());
  // The printed answer says what the run did, not that it went on.
  EXPECT_EQ(b.err.str().find("-> No"), std::string::npos) << b.err.str();
  EXPECT_NE(b.err.str().find("execution stopped after 200 firings"), std::string::npos) << b.err.str();

  // The random run left its result current, so the initial marking is made current again for the
  // complete run.
  b.p.Partitions.CurrentPartition = b.p.Partitions.PartitionList;
  ASSERT_TRUE(RunPetriNetComplete(b.p, 0));
  const hier& h = *b.p.Hierarchies.CurrentHierarchy;
  EXPECT_EQ(h.dimen, 1);
  // The tree is a single chain, so following naprej from the root counts the levels down to the
  // stop.
  int depth = 0;
  for (const vozel* x = h.k; x->naprej; x = x->naprej) ++depth;
  EXPECT_EQ(depth, 200);
  EXPECT_NE(b.err.str().find("Exit execution?"), std::string::npos);
  EXPECT_NE(b.err.str().find("execution stopped at level 200"), std::string::npos) << b.err.str();
  EXPECT_EQ(b.err.str().find("-> No"), std::string::npos) << b.err.str();
}

// ---------------------------------------------------------------- networks from hierarchies

// Root with children A (members 5 and 7) and B.
hier& SmallHierarchy(TestRun& t, uint8_t typeOfA = kNodePlain) {
  // A also gets a child node C, so that its units and its child node can be told apart in the
  // results.
  kazhi h = NewHierarchy(t.p, t.p.Hierarchies.HierarchyList, t.p.Hierarchies.CurrentHierarchy);
  kaza a = AddChildNode(h->k, "A", "first", 2, 1, typeOfA, 1);
  AddChildNode(a, "C", "", 4, 1, kNodePlain, 1);
  AddChildNode(h->k, "B", "second", 3, 1, kNodePlain, 1);
  AppendCircular(a->cluster, 5);
  AppendCircular(a->cluster, 7);
  h->vsebina = "1. tree (7)";
  return *h;
}

S Labels(const Network& net) {
  S out;
  for (int v = 1; v <= net.dimen; ++v) out.push_back(net.vd[size_t(v)]->id);
  return out;
}

TEST(HierarchyNetwork, NodesAndUnitsInPreorder) {
  TestRun t;
  hier& h = SmallHierarchy(t);
  MakeNetworkFromHierarchy(t.p, true, false, nullptr);
  const Network& net = *t.p.nets.CurrentNetwork;
  // A node's own units come before its child nodes: 5 and 7 stand between A and C. Nodes carry a
  // plus sign, units just their number.
  EXPECT_EQ(Labels(net), (S{"+Root", "+A", "5", "7", "+C", "+B"}));
  // Each arc goes from parent to child, so B, the sixth vertex in preorder, still hangs on vertex
  // 1.
  EXPECT_EQ(Lines(net), (S{"1->2 1", "2->3 1", "2->4 1", "2->5 1", "1->6 1"}));
  // net.l is the last line of a circular list, so its nextl is the first one, 1->2. The label on
  // it is A's second name.
  LineRef first = net.line(net.l).nextl;
  EXPECT_EQ(net.LineLabel(first), " l \"first\" la 360 h2 0 ap 0.5");
  EXPECT_EQ(net.vsebina, "1. From Hierarchy H1 (6)");
  // The node keeps the number of the vertex made for it, which is 6 for B.
  EXPECT_EQ(h.k->naprej->desno->vrstica, 6);
  EXPECT_EQ(net.vd[1]->opis->text, " ");
  EXPECT_EQ(LogLines(t), (S{"N 1 HIERNET 1 [1] (6)"}));

  TestRun c;
  // A closed node stays as a vertex, but its units and its child C are left out.
  SmallHierarchy(c, kNodeClose);
  MakeNetworkFromHierarchy(c.p, true, false, nullptr);
  EXPECT_EQ(Labels(*c.p.nets.CurrentNetwork), (S{"+Root", "+A", "+B"}));

  TestRun o;
  SmallHierarchy(o);
  // Without units just the four nodes remain; C is a node and stays.
  MakeNetworkFromHierarchy(o.p, false, false, nullptr);
  EXPECT_EQ(Labels(*o.p.nets.CurrentNetwork), (S{"+Root", "+A", "+C", "+B"}));

  TestRun r;
  // A root alone gives one vertex, and no line because it has no parent.
  NewHierarchy(r.p, r.p.Hierarchies.HierarchyList, r.p.Hierarchies.CurrentHierarchy);
  MakeNetworkFromHierarchy(r.p, true, false, nullptr);
  EXPECT_EQ(r.p.nets.CurrentNetwork->dimen, 1);
  EXPECT_EQ(r.p.nets.CurrentNetwork->LineCount(), 0u);
}

TEST(HierarchyNetwork, UnitsTakeLabelsFromTheNetworkWhereItHasThem) {
  TestRun t;
  // Unit 5 takes its label from this network of six vertices, while unit 7 lies beyond it and
  // keeps its number. The label network is itself network 1, so the result is logged as N 2.
  Network& labels = MakeNetwork(t, 6, {});
  labels.vd[5]->id = "five";
  SmallHierarchy(t);
  MakeNetworkFromHierarchy(t.p, true, true, &labels);
  EXPECT_EQ(Labels(*t.p.nets.CurrentNetwork), (S{"+Root", "+A", "five", "7", "+C", "+B"}));
  EXPECT_EQ(LogLines(t), (S{"N 2 HIERNETUL 1 1 [1] (6)"}));
}

}  // namespace
}  // namespace tulvo
