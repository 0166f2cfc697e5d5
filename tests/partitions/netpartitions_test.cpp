// Partitions and permutations computed from a network: the examples worked by hand, the refusals, and
// random networks against NetworkX (Debian's python3-networkx) by tests/partitions/oracle/netpart_oracle.py:
// refinement against the components of each class's subgraph, bow-tie against the ancestors and
// descendants of the largest strong component, the greedy colouring in a given order and core numbers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "analysis/analysis_testing.h"
#include "files/netread.h"
#include "macro/runner.h"
#include "run/sessionlog.h"
#include "netobjects_testing.h"
#include "mainwindow/unit1.h"
#include "model/partition.h"
#include "partitions/netpartitions.h"

namespace tulvo {
namespace {

using testing::L;
using testing::LogLines;
using testing::MakeNetwork;
using testing::TestRun;
using testing::Values;

// Checks the partition and permutation commands by running them on small networks and comparing
// class numbers, titles, macro lines and messages with values worked out by hand. A test builds a
// run, puts a network and, where needed, a partition or permutation into it, and then calls the
// command directly, through a macro line or through its menu item. Results are read back as the
// current object, so the order of steps matters: a new input takes the place of the last result.
// The last two tests replay a session log into a second run and compare random networks with an
// outside program.
struct NetRun : testing::NetObjectsRun {
};

// 1 -> 2 -> 3 -> 1, 4 -> 1, 3 -> 5, 4 -> 6, 6 -> 5, 7 -> 8.
const std::vector<L> kBowTie = {{1, 2}, {2, 3}, {3, 1}, {4, 1}, {3, 5}, {4, 6}, {6, 5}, {7, 8}};

// The cases fix the class numbers: 1 the largest strong component, 2 what leads into it, 3 what it
// reaches, 4 a way from 2 to 3 that passes it by, 5 a tendril, 0 the rest. In the first network 4
// -> 6 -> 5 passes the component, so 6 gets 4, while 7 -> 8 has no link to it and stays 0.
TEST(BowTie, ClassifiesByTheLargestStrongComponent) {
  struct Case {
    int n;
    std::vector<L> lines;
    std::vector<int> classes;
  };
  for (const Case& c : {
           Case{8, kBowTie, {1, 1, 1, 2, 3, 4, 0, 0}},
           Case{4, {}, {1, 0, 0, 0}},  // every vertex its own component; the first is the largest
           // 4 reached from IN (5 -> 1) only: a tendril by its weak component; 6 reaches OUT (3 -> 7) only.
           Case{7, {{1, 2}, {2, 1}, {5, 1}, {5, 4}, {2, 7}, {6, 7}}, {1, 1, 0, 5, 2, 5, 3}},
           // An edge is a line both ways: 1 - 2 is the component, 3 -> 1 IN.
           Case{3, {{1, 2, true}, {3, 1}}, {1, 1, 2}},
       }) {
    NetRun r;
    MakeNetwork(r, c.n, c.lines);
    // The network's number goes into the title (N1) and the macro line, so it has to be set before
    // the command runs.
    r.p.nets.CurrentNetwork->oznaka_tabele = 1;
    MakeBowTiePartition(r.p);
    EXPECT_EQ(r.Current(), c.classes);
  }
  NetRun r;
  MakeNetwork(r, 8, kBowTie);
  r.p.nets.CurrentNetwork->oznaka_tabele = 1;
  MakeBowTiePartition(r.p);
  EXPECT_EQ(r.p.Partitions.CurrentPartition->vsebina, "1. Bow-tie partition of N1 (8)");
  EXPECT_EQ(r.LastLogged(), "C 1 BOWTIE 1 (8)");
}

// Classes spread in rounds, one line further in each, the larger class first within a round. On
// the path 1 - 2 - 3 - 4 with classes 1, 0, 0, 2, vertex 3 takes 2 from 4 and then vertex 2 takes
// 1 from 1. Letting class 2 run to its end first would give 1, 2, 2, 2 instead.
TEST(Influence, SpreadsTheLargestClassesFirst) {
  struct Case {
    int direction;
    std::vector<L> lines;
    std::vector<int> input, result;
  };
  for (const Case& c : {
           Case{2, {{1, 2, true}, {2, 3, true}, {3, 4, true}}, {1, 0, 0, 2}, {1, 1, 2, 2}},
           Case{2, {{1, 2, true}}, {1, 0, 0, 0}, {1, 1, 0, 0}},              // 3, 4 not connected
           Case{2, {{1, 2, true}, {2, 3, true}}, {-1, 0, 1, 0}, {-1, 1, 1, 0}},  // negative spreads nothing
           Case{1, {{1, 2}, {3, 2}, {2, 4}}, {1, 0, 3, 0}, {1, 3, 3, 3}},  // out: 3 first, then on from 2
           Case{0, {{1, 2}, {3, 2}, {2, 4}}, {1, 0, 3, 0}, {1, 0, 3, 0}},  // in: nobody reaches 1 or 3
           Case{0, {{1, 2}, {2, 4}}, {0, 0, 0, 5}, {5, 5, 0, 5}},
       }) {
    NetRun r;
    MakeNetwork(r, 4, c.lines);
    r.p.nets.CurrentNetwork->oznaka_tabele = 1;
    kazclu input = r.Partition(c.input);
    // Direction 1 follows the arcs, 0 goes against them and 2 uses lines both ways. In the last
    // case 5 travels back along 2 -> 4 and 1 -> 2, and vertex 3, which has no line, stays 0.
    r.p.nets.DirectionMode = c.direction;
    MakeInfluencePartition(r.p);
    EXPECT_EQ(r.Current(), c.result) << c.direction;
    // The result is a partition of its own; the input must still hold the classes it started with.
    EXPECT_EQ(Values(input->p), c.input);
  }
  NetRun r;
  MakeNetwork(r, 4, {{1, 2}}).oznaka_tabele = 1;
  r.Partition({1, 0, 0, 0});
  // After the letter come the number of the result, the network, the partition, the direction in
  // brackets and the number of vertices. Running the line must log the same text again, or a
  // replayed log would differ from its source.
  ASSERT_TRUE(r.Line("C 2 INFLUENCE 1 1 [1] (4)"));
  EXPECT_EQ(r.Current(), (std::vector<int>{1, 1, 0, 0}));
  EXPECT_EQ(r.p.Partitions.CurrentPartition->vsebina, "2. Output  Influence partition of N1 according to C1 (4)");
  EXPECT_EQ(r.LastLogged(), "C 2 INFLUENCE 1 1 [1] (4)");
}

// Component numbers run on through the classes, which are taken in ascending order. With classes
// 1, 1, 3, 3, missing, missing, -4 the class -4 comes first, so vertex 7 gets 1; then 1 and 2 get
// 2, 3 and 4 get 3, and the edge 5 - 6 gets 4.
TEST(Refine, SplitsEveryClassIntoItsComponents) {
  struct Case {
    int direction;
    std::vector<int> input, result;
  };
  // 1 -> 2 -> 3 -> 1, 3 -> 4, 5 - 6 (edge), 7 alone.
  const std::vector<L> lines = {{1, 2}, {2, 3}, {3, 1}, {3, 4}, {5, 6, true}};
  for (const Case& c : {
           Case{2, {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 2, 2, 3}},
           Case{1, {1, 1, 1, 1, 1, 1, 1}, {2, 2, 2, 1, 3, 3, 4}},  // 4 completes first
           // Class 2 empty: class 3 follows class 1 directly; the missing value is a class like others.
           Case{2, {1, 1, 3, 3, 999999998, 999999998, -4}, {2, 2, 3, 3, 4, 4, 1}},
           Case{1, {0, 0, 0, 0, 0, 7, 7}, {2, 2, 2, 1, 3, 4, 5}},  // 5 and 6 split by their classes
       }) {
    NetRun r;
    MakeNetwork(r, 7, lines).oznaka_tabele = 1;
    kazclu input = r.Partition(c.input);
    // Direction 1 asks for strong components, 2 for weak ones. The strong search goes 1, 2, 3, 4
    // and finds no way on from 4, so 4 is numbered 1 before the cycle 1, 2, 3 gets 2.
    r.p.nets.DirectionMode = c.direction;
    RefinePartitionByComponents(r.p);
    EXPECT_EQ(r.Current(), c.result) << c.direction;
    EXPECT_EQ(Values(input->p), c.input);
  }
  NetRun r;
  MakeNetwork(r, 7, lines).oznaka_tabele = 1;
  r.Partition({1, 1, 1, 1, 1, 1, 1});
  ASSERT_TRUE(r.Line("C 2 REFINE 1 1 [2] (7)"));
  EXPECT_EQ(r.p.Partitions.CurrentPartition->vsebina, "2. Weak  refinement of C1 according to N1 (7, comp=3)");
  EXPECT_EQ(r.LastLogged(), "C 2 REFINE 1 1 [2] (7)");
  // This becomes partition 3, with 2 entries for 7 vertices; the sizes differ, so the line has to
  // fail with the message.
  r.Partition({1, 1});
  EXPECT_FALSE(r.Line("C 4 REFINE 3 1 [2] (7)"));
  EXPECT_TRUE(r.Shown("Cannot Refine Partition!"));
}

// Where two classes meet, one goes into the other with all its members, not just the vertex that
// touches. With 1 - 2 and classes 1, 7, 0, 0, 1, vertex 5 turns into 7 although it has no line at
// all.
TEST(Greedy, ExpandsAndMergesClassesRoundByRound) {
  struct Case {
    int direction, depth;
    std::vector<L> lines;
    std::vector<int> input, result;
  };
  // The path 1 - 2 - 3 - 4 - 5 as edges.
  const std::vector<L> path = {{1, 2, true}, {2, 3, true}, {3, 4, true}, {4, 5, true}};
  for (const Case& c : {
           Case{2, 0, path, {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}},  // depth 0 copies
           Case{2, 1, path, {1, 0, 0, 0, 0}, {1, 1, 0, 0, 0}},  // one step per round
           Case{2, 3, path, {1, 0, 0, 0, 0}, {1, 1, 1, 1, 0}},
           // 1 meets 2 of class 7: class 1 goes into 7, its member 5 too.
           Case{2, 1, {{1, 2, true}}, {1, 7, 0, 0, 1}, {7, 7, 0, 0, 7}},
           // Arcs: output spreads 4 -> 3 only; input spreads against the arc.
           Case{1, 2, {{4, 3}, {3, 2}}, {0, 0, 0, 5, 0}, {0, 5, 5, 5, 0}},
           Case{0, 2, {{4, 3}, {3, 2}}, {0, 5, 0, 0, 0}, {0, 5, 5, 5, 0}},
           // A negative class is a class like others: 1 gives it to 2, then 3 meets 2 and goes into it.
           Case{2, 1, {{1, 2, true}, {2, 3, true}}, {-2, 0, 4, 0, 0}, {-2, -2, -2, 0, 0}},
       }) {
    NetRun r;
    MakeNetwork(r, 5, c.lines).oznaka_tabele = 1;
    kazclu input = r.Partition(c.input);
    r.p.nets.DirectionMode = c.direction;
    MakeGreedyPartition(r.p, c.depth);
    EXPECT_EQ(r.Current(), c.result) << c.direction << " " << c.depth;
    EXPECT_EQ(Values(input->p), c.input);
  }
  NetRun r;
  MakeNetwork(r, 5, path).oznaka_tabele = 1;
  r.Partition({1, 0, 0, 0, 0});
  // From vertex 1, depth 2 reaches 2 and 3 and leaves 4 and 5 at 0. The title shows the depth
  // alone in its brackets, the line shows direction and depth, here both 2.
  ASSERT_TRUE(r.Line("C 2 GREEDY 1 1 [2,2] (5)"));
  EXPECT_EQ(r.Current(), (std::vector<int>{1, 1, 1, 0, 0}));
  EXPECT_EQ(r.p.Partitions.CurrentPartition->vsebina, "2. All  Greedy partition of N1 according to C1 [2] (5)");
  EXPECT_EQ(r.LastLogged(), "C 2 GREEDY 1 1 [2,2] (5)");
}

// Classes are the ranks of the distinct keys in sorted order, and equal keys share one. Capitals
// sort before small letters, x10 before x2, and the empty key first. In the third case Z, z,
// e-acute and euro get 1, 2, 3, 4; comparing bytes as signed numbers would put the last two in
// front.
TEST(VertexPartitions, LabelsDescriptionsAndModes) {
  struct Case {
    std::vector<std::string> keys;
    std::vector<int> classes;
  };
  for (const Case& c : {Case{{"b", "a", "b", "A"}, {3, 2, 3, 1}}, Case{{"x1", "x10", "x2", ""}, {2, 3, 4, 1}},
                        Case{{"\xc3\xa9", "z", "\xe2\x82\xac", "Z"}, {3, 2, 4, 1}}}) {  // e-acute, z, euro, Z
    for (bool descriptions : {false, true}) {
      NetRun r;
      Network& net = MakeNetwork(r, 4, {});
      net.oznaka_tabele = 1;
      for (int v = 1; v <= 4; ++v) {
        // The same keys go into the description or into the name, so both commands are held to the
        // same classes.
        if (descriptions)
          net.vd[size_t(v)]->opis = NewDescCell(c.keys[size_t(v - 1)]);
        else
          net.vd[size_t(v)]->id = c.keys[size_t(v - 1)];
      }
      ASSERT_TRUE(r.Line(descriptions ? "C 1 SHAPEC 1 (4)" : "C 1 NAMEC 1 (4)"));
      EXPECT_EQ(r.Current(), c.classes) << c.keys[0] << descriptions;
      EXPECT_EQ(r.p.Partitions.CurrentPartition->vsebina,
                descriptions ? "1. Shapes partition of N1 (4)" : "1. Name partition of N1 (4)");
    }
  }
  NetRun r;
  MakeNetwork(r, 4, {}).oznaka_tabele = 1;  // every vertex with the default description
  MakeVertexLabelsPartition(r.p, true);
  EXPECT_EQ(r.Current(), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_TRUE(r.Line("C 2 TWOMODEC 1 (4)"));  // the row is true: named, and the run goes on
  EXPECT_TRUE(r.Shown("Selected network is not a 2-Mode network!"));
  // Three of the five vertices are rows, which gives class 1 three times and class 2 twice. The
  // result still takes number 2, since the line refused before made no partition.
  MakeNetwork(r, 5, {}, 3).oznaka_tabele = 2;
  ASSERT_TRUE(r.Line("C 2 TWOMODEC 2 (5)"));
  EXPECT_EQ(r.Current(), (std::vector<int>{1, 1, 1, 2, 2}));
  EXPECT_EQ(r.LastLogged(), "C 2 TWOMODEC 2 (5)");
}

TEST(RefineLayers, SplitsLayersUntilNoArcIsInside) {
  NetRun r;
  MakeNetwork(r, 3, {{1, 2}, {2, 3}}).oznaka_tabele = 1;
  r.Partition({1, 1, 1});
  // Set to true beforehand, so that the check below shows the command clearing the flag and not
  // merely leaving it alone.
  bool refused = true;
  EXPECT_TRUE(RefineLayersPartition(r.p, refused));
  EXPECT_FALSE(refused);
  EXPECT_EQ(r.Current(), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(r.dialogs.shown.empty());
  EXPECT_EQ(r.p.Partitions.CurrentPartition->vsebina, "2. Layers refinement of C1 according to N1 (3)");
  EXPECT_EQ(r.LastLogged(), "C 2 REFLAY 1 1 (3)");

  // Later layers move down by the splits above them; an edge inside a layer is passed over.
  NetRun s;
  MakeNetwork(s, 5, {{1, 2}, {3, 4, true}, {5, 4}}).oznaka_tabele = 1;
  // Layer 1 splits into 1 and 2, so the old layer 4 begins at 5. Inside it 5 -> 4 pushes vertex 4
  // down to 6, while the edge 3 - 4 leaves 3 at 5.
  s.Partition({1, 1, 4, 4, 4});
  EXPECT_TRUE(RefineLayersPartition(s.p, refused));
  EXPECT_EQ(s.Current(), (std::vector<int>{1, 2, 5, 6, 5}));

  NetRun t;
  MakeNetwork(t, 3, {{1, 2}, {2, 3}}).oznaka_tabele = 1;
  t.Partition({1, 2, 3});
  // The return value is false both for no change and for a refusal; the flag tells the two apart.
  EXPECT_FALSE(RefineLayersPartition(t.p, refused));
  EXPECT_FALSE(refused);
  EXPECT_EQ(t.LastMessage(), "No change!");
  EXPECT_EQ(t.dialogs.shown.back().kind, "Information");
  EXPECT_EQ(t.Current(), (std::vector<int>{1, 2, 3}));

  // A cycle (or a loop) inside a layer would never split: refused, nothing made.
  for (const std::vector<L>& lines : {std::vector<L>{{1, 2}, {2, 1}, {2, 3}}, std::vector<L>{{3, 3}}}) {
    NetRun u;
    MakeNetwork(u, 3, lines).oznaka_tabele = 1;
    kazclu input = u.Partition({1, 1, 1});
    EXPECT_FALSE(RefineLayersPartition(u.p, refused));
    EXPECT_TRUE(refused);
    EXPECT_EQ(u.p.Partitions.CurrentPartition, input);
    EXPECT_EQ(input->nasl, nullptr);
    EXPECT_EQ(u.LastMessage(), "Arcs inside a layer form a cycle - cannot refine!");
  }
}

TEST(Coloring, GreedyInTheOrderOfThePermutation) {
  NetRun r;
  // A path 1 - 2 - 3 - 4 of an edge and arcs, coloured in the order 1, 4, 2, 3: 3 sees 2 and 1.
  MakeNetwork(r, 4, {{1, 2, true}, {2, 3}, {4, 3}}).oznaka_tabele = 1;
  // Vertices 1 and 4 are not neighbours and both get 1; 2 sees 1 and gets 2; 3 sees the 2 of
  // vertex 2 and the 1 of vertex 4 and gets 3. An arc makes neighbours whichever way it points.
  r.Permutation({1, 4, 2, 3});
  MakeColoringPartition(r.p);
  EXPECT_EQ(r.Current(), (std::vector<int>{1, 2, 3, 1}));
  EXPECT_EQ(r.p.Partitions.CurrentPartition->vsebina, "1. Coloring of N1 according to P1 (4, col.=3)");
  EXPECT_EQ(r.LastLogged(), "C 1 COLORN 1 1 (4)");

  // A valid complete colouring; a conflict; an incomplete one completed, negative classes kept.
  r.Partition({1, 2, 1, 2});
  EXPECT_FALSE(CompleteColoringPartition(r.p));
  EXPECT_EQ(r.LastMessage(), "Coloring is OK!");
  EXPECT_EQ(r.dialogs.shown.back().kind, "Information");
  r.Partition({1, 1, 2, 1});
  EXPECT_FALSE(CompleteColoringPartition(r.p));
  EXPECT_EQ(r.LastMessage(), "Partition does not represent coloring - vertices 1 and 2 have the same color!");
  EXPECT_EQ(r.dialogs.shown.back().kind, "Information");
  // Vertex 1 sees the 3 of vertex 2 and gets 1; vertex 4 sees the -1 of vertex 3, which blocks no
  // positive colour, and gets 1 as well.
  r.Partition({0, 3, -1, 0});
  EXPECT_TRUE(CompleteColoringPartition(r.p));
  EXPECT_EQ(r.Current(), (std::vector<int>{1, 3, -1, 1}));
  EXPECT_EQ(r.p.Partitions.CurrentPartition->vsebina, "5. Completed coloring C4 of N1 according to P1 (4, col.=3)");
  EXPECT_EQ(r.LastLogged(), "C 5 COLORE 1 1 4 (4)");

  // A loop at a coloured vertex is a conflict with itself; a greedy colouring never gives it a colour
  // it sees through the loop before it has one.
  NetRun s;
  MakeNetwork(s, 2, {{1, 1}, {1, 2}}).oznaka_tabele = 1;
  s.Partition({1, 2});
  s.Permutation({2, 1});
  EXPECT_FALSE(CompleteColoringPartition(s.p));
  EXPECT_EQ(s.LastMessage(), "Partition does not represent coloring - vertices 1 and 1 have the same color!");
  // In the order 2, 1 vertex 2 gets 1, then vertex 1 sees that colour and gets 2; its loop shows
  // it nothing, as it has no colour yet.
  MakeColoringPartition(s.p);
  EXPECT_EQ(s.Current(), (std::vector<int>{2, 1}));
  // Entries of the order outside 1..n are passed over.
  NetRun t;
  MakeNetwork(t, 2, {{1, 2}}).oznaka_tabele = 1;
  t.Permutation({0, 7});
  MakeColoringPartition(t.p);
  EXPECT_EQ(t.Current(), (std::vector<int>{0, 0}));
}

TEST(CoreDegree, OrdersByCoreThenByDegreeTowardsHigherCores) {
  NetRun r;
  // A triangle 1 2 3 (2-core) with 4 hanging at 3 and 5 at 4.
  MakeNetwork(r, 5, {{1, 2, true}, {2, 3, true}, {3, 1, true}, {3, 4, true}, {4, 5, true}}).oznaka_tabele = 1;
  MakeCoreDegreeNumbering(r.p);
  const std::vector<int> order = Values(r.p.Partitions.CurrentPermutation->p);
  // Keys: 1, 2, 3 core 2 with 2 lines to cores >= 2; 4 core 1 with 2 lines (3 and 5), 5 core 1 with 1.
  ASSERT_EQ(order.size(), 5u);
  // The order of the first three places is left open because 1, 2 and 3 have equal keys: vertex 3
  // has a third line, but it leads to the lower core of 4 and does not count.
  EXPECT_EQ(std::vector<int>(order.begin() + 3, order.end()), (std::vector<int>{4, 5}));
  EXPECT_EQ(r.p.Partitions.CurrentPermutation->vsebina, "1.  Core + Degree Numbering of N1 (5)");
  EXPECT_EQ(r.LastLogged(), "P 1 NUMBCD 1 (5)");
  EXPECT_EQ(r.p.nets.DirectionMode, DirAll);
}

TEST(NetPartMenu, ItemsRefuseWithoutTheirObjects) {
  NetRun r;
  MainWindow& w = *r.p.Form1;
  EXPECT_EQ(w.Strong3.Parent(), &w.RefinePartition1);
  EXPECT_EQ(w.Input16.Parent(), &w.InfluencePartition1);
  EXPECT_EQ(w.Continue1.Caption(), "Complete Old");
  EXPECT_EQ(w.Heuristic1.Caption(), "Core + Degree");
  EXPECT_EQ(w.BowTie1.Caption(), "Bow-Tie");
  struct Case {
    tk::MenuItem& item;
    const char* message;
  };
  MakeNetwork(r, 3, {{1, 2}});
  // Two entries against three vertices, and no permutation at all: each item clicked in the loop
  // lacks something it needs.
  r.Partition({1, 1});
  for (const Case& c : {Case{w.Strong3, "Cannot Refine Partition!"}, Case{w.Weak3, "Cannot Refine Partition!"},
                        Case{w.Layers1, "Cannot Refine Partition!"},
                        Case{w.All20, "Network and Partition of equal size needed!"},
                        Case{w.Permutation2, "Network and Permutation of equal size needed!"},
                        Case{w.Continue1, "Network, Partition  and Permutation of equal size needed!"}}) {
    r.dialogs.shown.clear();
    c.item.Click();
    EXPECT_EQ(r.LastMessage(), c.message) << c.item.Name();
  }
  // The given partition is still alone in the list, so none of the clicks made a result.
  EXPECT_EQ(r.p.Partitions.PartitionList->nasl, nullptr);
  w.Strong3.Click();
  EXPECT_EQ(r.p.nets.DirectionMode, 1);  // set before the check
}

// Clicks take the current objects, which earlier clicks have replaced, so a step that replays
// differently shows up in the results after it as well.
TEST(NetPartSession, MenuCommandsReplayFromTheSessionLogToTheSameObjects) {
  TestRun first;
  const std::string file = first.dir / "g.net";
  testing::WriteFile(file,
                     "*Vertices 8\r\n*Arcs\r\n1 2 1\r\n2 3 1\r\n3 1 1\r\n4 1 1\r\n3 5 1\r\n4 6 1\r\n"
                     "6 5 1\r\n7 8 1\r\n*Edges\r\n5 8 1\r\n");
  // The log has to be open before the network is read; the second run gets nothing but this log
  // and must find the reading of the network in it.
  OpenNewSessionLog(first.p);
  uint8_t format = 0;
  int rows = 0;
  ASSERT_TRUE(ReadNetworkFile(first.p, file, format, rows, true));
  MainWindow& w = *first.p.Form1;
  w.BowTie1.Click();
  w.Strong3.Click();
  w.Weak3.Click();
  w.Input16.Click();
  w.Heuristic1.Click();
  w.Permutation2.Click();
  w.Continue1.Click();  // a complete colouring: only the message
  w.Layers1.Click();
  w.All20.Click();

  // Title and complete value vector are taken together, so object numbers inside the titles have
  // to agree too.
  auto objects = [](const kazclu list) {
    std::vector<std::pair<std::string, std::vector<int>>> out;
    for (const clu1* c = list; c; c = c->nasl) out.push_back({c->vsebina, c->p});
    return out;
  };
  // Without these counts, two runs that both made nothing would pass as equal.
  ASSERT_EQ(objects(first.p.Partitions.PartitionList).size(), 7u);
  ASSERT_EQ(objects(first.p.Partitions.PermutationList).size(), 1u);
  TestRun second;
  ASSERT_TRUE(RunMacroFile(second.p, first.p.state.LogFile, FileRunState(second.p), ""));
  EXPECT_EQ(objects(second.p.Partitions.PartitionList), objects(first.p.Partitions.PartitionList));
  EXPECT_EQ(objects(second.p.Partitions.PermutationList), objects(first.p.Partitions.PermutationList));
}

// ---------------------------------------------------------------- against NetworkX

std::map<std::string, std::map<int, int>> Oracle(const testing::TempDir& dir, int n, const std::vector<L>& lines,
                                                 const std::vector<int>& classes, const std::vector<int>& order) {
  // Input for the script: the vertex count, one line for each arc (a) or edge (e), one class for
  // each vertex, and the order on a single line.
  std::ofstream in(dir / "net.txt");
  in << "n " << n << "\n";
  for (const L& l : lines) in << (l.edge ? "e " : "a ") << l.a << " " << l.b << "\n";
  for (size_t v = 0; v < classes.size(); ++v) in << "class " << v + 1 << " " << classes[v] << "\n";
  in << "order";
  for (int v : order) in << " " << v;
  in << "\n";
  // The script runs as another process, so the buffered text must be on disk before it starts.
  in.close();
  const std::string script = std::string(TULVO_TEST_DATA) + "/oracle/netpart_oracle.py";
  const std::string command = "/usr/bin/python3 '" + script + "' '" + (dir / "net.txt") + "' '" + (dir / "out.txt") +
                              "' 2>'" + (dir / "err.txt") + "'";
  EXPECT_EQ(std::system(command.c_str()), 0)
      << "NetworkX is needed (Debian package python3-networkx): " << testing::ReadFile(dir / "err.txt");
  // Answers come as kind, vertex, value. A kind that is not in the answer stays out of the map,
  // and looking it up later yields an empty inner map.
  std::map<std::string, std::map<int, int>> out;
  std::ifstream res(dir / "out.txt");
  std::string kind;
  int v, x;
  while (res >> kind >> v >> x) out[kind][v] = x;
  return out;
}

// Two partitions are the same grouping of the vertices.
bool SameGrouping(const std::vector<int>& a, const std::map<int, int>& b) {
  // Both directions are needed. With a = 1, 1, 2 and b = 5, 5, 5 the map from a to b has no
  // conflict, but 5 leads back to 1 and then to 2, so the groupings differ. Class numbers
  // themselves play no part.
  std::map<int, int> ab, ba;
  for (size_t i = 0; i < a.size(); ++i) {
    auto it = b.find(int(i) + 1);
    if (it == b.end()) return false;
    if (ab.emplace(a[i], it->second).first->second != it->second) return false;
    if (ba.emplace(it->second, a[i]).first->second != a[i]) return false;
  }
  return true;
}

TEST(NetPartitionsOracle, RandomNetworksAgreeWithNetworkX) {
  std::mt19937 gen(41);
  int bowTies = 0;
  for (int round = 0; round < 12; ++round) {
    // Between 10 and 49 vertices, and a goal of n to 3n - 1 lines.
    const int n = 10 + int(gen() % 40);
    const int m = n + int(gen() % (2 * n));
    std::uniform_int_distribution<int> vertex(1, n);
    // A simple graph underneath (no loops, one line per pair), as the library's core numbers count.
    std::vector<L> lines;
    std::set<std::pair<int, int>> pairs;
    // Pairs already used are skipped, so the tries are bounded; a round may end with fewer than m
    // lines.
    for (int tries = 0; tries < 4 * m && int(lines.size()) < m; ++tries) {
      const int a = vertex(gen), b = vertex(gen);
      if (a != b && pairs.insert({std::min(a, b), std::max(a, b)}).second) lines.push_back({a, b, gen() % 5 == 0});
    }
    std::vector<int> classes(static_cast<size_t>(n)), order(static_cast<size_t>(n));
    // Classes run from -1 to 3, which brings in negative ones and, with so few values, classes
    // that fall into several components.
    for (int& c : classes) c = int(gen() % 4) - (gen() % 7 == 0 ? 1 : 0);
    for (int v = 1; v <= n; ++v) order[size_t(v - 1)] = v;
    std::shuffle(order.begin(), order.end(), gen);

    NetRun r;
    MakeNetwork(r, n, lines).oznaka_tabele = 1;
    auto lib = Oracle(r.dir, n, lines, classes, order);
    for (int direction : {1, 2}) {
      // The refinement becomes the current partition, so the classes are added afresh for the
      // second direction; otherwise it would refine the first result.
      r.Partition(classes);
      r.p.nets.DirectionMode = direction;
      RefinePartitionByComponents(r.p);
      // Numbering of components may differ between the two programs, hence the comparison as
      // groupings.
      EXPECT_TRUE(SameGrouping(r.Current(), lib[direction == 1 ? "strong" : "weak"])) << round << " " << direction;
    }
    // Some rounds may have no bow-tie answer and are passed over; the count checked at the end
    // demands at least 7 of the 12, so the comparison cannot quietly drop out.
    if (!lib["bowtie"].empty()) {
      ++bowTies;
      MakeBowTiePartition(r.p);
      const std::vector<int> got = r.Current();
      for (int v = 1; v <= n; ++v) EXPECT_EQ(got[size_t(v - 1)], lib["bowtie"][v]) << round << " vertex " << v;
    }
    r.Permutation(order);
    MakeColoringPartition(r.p);
    const std::vector<int> colours = r.Current();
    // Once the order is fixed a greedy colouring has one outcome, so colours are compared number
    // by number.
    for (int v = 1; v <= n; ++v) EXPECT_EQ(colours[size_t(v - 1)], lib["color"][v]) << round << " vertex " << v;

    MakeCoreDegreeNumbering(r.p);
    const std::vector<int> numbering = Values(r.p.Partitions.CurrentPermutation->p);
    // Core numbers may not rise along the numbering. The degree that orders vertices of equal core
    // is not compared here.
    for (int i = 1; i < n; ++i)
      EXPECT_GE(lib["core"][numbering[size_t(i - 1)]], lib["core"][numbering[size_t(i)]]) << round << " at " << i;
    // Counts how often each vertex occurs; exactly one each means that the numbering is a
    // permutation. Slot 0 is unused because vertices start at 1.
    std::vector<int> seen(size_t(n) + 1, 0);
    for (int v : numbering) ++seen[size_t(v)];
    EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), 1), n);
  }
  EXPECT_GT(bowTies, 6);
}

}  // namespace
}  // namespace tulvo
