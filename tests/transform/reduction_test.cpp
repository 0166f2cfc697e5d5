// Reductions of a network: the hierarchy of peeled trees and its expansion, subdivisions, McCabe's design
// reduction, degree reduction and the structural reduction of flow graphs.
#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "model/cluster.h"
#include "model/hierarchy.h"
#include "model/intlist.h"
#include "model/partition.h"
#include "transform/reduction.h"
#include "transform_testing.h"

namespace tulvo {
namespace {

using namespace testing;

// The tree in preorder: one entry per node, "depth:id[members]".
S Tree(const hier& h) {
  S out;
  struct Item {
    const vozel* x;
    int depth;
  };
  std::vector<Item> stack;
  // The root itself gets no entry; its first child starts at depth 1.
  if (h.k->naprej) stack.push_back({h.k->naprej, 1});
  while (!stack.empty()) {
    Item it = stack.back();
    stack.pop_back();
    std::string s = IntToText(it.depth) + ":" + IntToText(it.x->id) + "[";
    bool first = true;
    for (int v : CircularMembers(it.x->cluster)) {
      if (!first) s += ",";
      s += IntToText(v);
      first = false;
    }
    out.push_back(s + "]");
    // The next sibling is pushed before the first child, so the child is popped first and its
    // whole subtree comes out before the sibling. That makes the order preorder without recursion.
    if (it.x->desno) stack.push_back({it.x->desno, it.depth});
    if (it.x->naprej) stack.push_back({it.x->naprej, it.depth + 1});
  }
  return out;
}

// The removal passes as the peeling describes them, walking every vertex's lines in every pass.
S ReferenceTree(const Network& net) {
  const int n = net.dimen;
  // pass holds the number of the pass that removed a vertex, 0 while it stays. hang holds the
  // neighbour it was tied to, 0 if no line was left. Vertices count from 1, which keeps 0 free for
  // both meanings.
  std::vector<int> pass(size_t(n) + 1, 0), hang(size_t(n) + 1, 0);
  std::set<LineRef> out;
  int passes = 0;
  for (;;) {
    bool removed = false;
    for (int j = 1; j <= n; ++j) {
      if (pass[size_t(j)]) continue;
      int active = 0, blocked = 0;
      LineRef remembered = NoLine;
      const LineRef t = net.vl[size_t(j)];
      // The walk may stop at the second line still present, since two are enough to keep the
      // vertex in this pass.
      for (LineRef e = FirstLineAt(net, t, j, DirAll); e && active < 2; e = NextLineAt(net, t, e, j, DirAll)) {
        if (!out.count(e)) {
          if (!active) remembered = e;
          ++active;
        } else if (removed && pass[size_t(OtherLineEnd(net.line(e), j))] == passes) {
          // The line is gone because its other end left in this same pass, so the vertex has to
          // wait for the next one. The test on removed is needed because passes still holds the
          // previous pass's number until the first removal.
          ++blocked;
        }
      }
      if (blocked == 0 && active <= 1) {
        // The number rises with the first removal, so a final pass that finds nothing is not
        // counted. On the path 1-2-3-4-5, pass 1 takes 1 and 5, pass 2 takes 2 and 4, and pass 3
        // takes 3, which has no line left and becomes the root.
        if (!removed) ++passes;
        removed = true;
        pass[size_t(j)] = passes;
        if (active == 1) {
          hang[size_t(j)] = OtherLineEnd(net.line(remembered), j);
          out.insert(remembered);
        }
      }
    }
    if (!removed) break;
  }
  // The forest built with the tree search itself.
  hier h;
  h.k = new vozel;
  h.k->id = 1;
  // Passes are taken from the last to the first because a removed vertex hangs on one that went
  // later or stayed. Its parent's node therefore exists already, unless the parent was never
  // removed or is the vertex itself.
  for (int L = passes; L >= 1; --L)
    for (int j = 1; j <= n; ++j) {
      if (pass[size_t(j)] != L) continue;
      kaza x;
      if (hang[size_t(j)] == 0) {
        x = AddChildNode(h.k, "", "", j, 1, 0, 1);
      } else {
        kaza parent = nullptr;
        // The search starts below the root, whose id 1 would otherwise be taken for vertex 1.
        FindNodeById(h.k->naprej, parent, hang[size_t(j)]);
        // A parent in the core gets a node with no member, because it still lives in the reduced
        // network. A vertex with just a loop hangs on itself and gets such a node too, with its
        // own node below.
        if (!parent) parent = AddChildNode(h.k, "", "", hang[size_t(j)], 1, 0, 1);
        x = AddChildNode(parent, "", "", j, 1, 0, 1);
      }
      AppendCircular(x->cluster, j);
    }
  return Tree(h);
}

// Unordered pairs of line ends, with multiplicity.
std::multiset<std::pair<int, int>> Pairs(const Network& net, const std::vector<int>* places = nullptr) {
  std::multiset<std::pair<int, int>> out;
  ForEachLine(net, [&](LineRef, const Line& L) {
    int a = places ? (*places)[size_t(L.i)] : L.i, b = places ? (*places)[size_t(L.j)] : L.j;
    // Sorting the two ends drops the direction, so an arc and the edge that later replaces it
    // compare equal, while the multiset still counts parallel lines.
    out.insert({std::min(a, b), std::max(a, b)});
  });
  return out;
}

TEST(HierarchyReduction, PathsAreTreesAndTheMiddleVertexGoesLast) {
  TestRun t;
  MakeNetwork(t, 5, {{1, 2, true}, {2, 3, true}, {3, 4, true}, {4, 5, true}});
  ReduceToHierarchy(t.p);
  const Network& r = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(r.dimen, 0);
  EXPECT_EQ(r.vsebina, "2. Reduction (hierarchy) of N1 (0)");
  const hier& h = *t.p.Hierarchies.CurrentHierarchy;
  // A path is peeled away completely, from both ends towards vertex 3, which is why the reduced
  // network has 0 vertices.
  EXPECT_EQ(Tree(h), (S{"1:3[3]", "2:2[2]", "3:1[1]", "2:4[4]", "3:5[5]"}));
  EXPECT_EQ(h.vsebina, "1. Tree in N2 (5)");
  EXPECT_EQ(h.dimen, 5);
  EXPECT_EQ(h.k->num, 5);
  EXPECT_EQ(h.k->naprej->num, 5);
  // num counts the vertices of a whole subtree: vertex 2 and the vertex 1 below it make 2.
  EXPECT_EQ(h.k->naprej->naprej->num, 2);
  EXPECT_EQ(h.k->naprej->ime, "v3");
  EXPECT_EQ(LogLines(t), (S{"N 2 RED 1  (0)"}));

  // With two vertices both have one line. Vertex 1 is looked at first and goes, which holds vertex
  // 2 back until the next pass, so 2 becomes the root.
  TestRun two;
  MakeNetwork(two, 2, {{1, 2}});
  ReduceToHierarchy(two.p);
  EXPECT_EQ(Tree(*two.p.Hierarchies.CurrentHierarchy), (S{"1:2[2]", "2:1[1]"}));
}

TEST(HierarchyReduction, CoreStaysAndPendantsIsolatedLoopsAndParallelLinesHang) {
  TestRun t;
  // Cycle 1-2-3, pendant path 3-4-5, isolated 6, 7 with only a loop, 8 tied to 1 by two parallel lines.
  Network& in = MakeNetwork(t, 8, {{1, 2, true}, {2, 3, true}, {3, 1}, {3, 4, true}, {4, 5, true}, {7, 7},
                                    {8, 1, true}, {1, 8}});
  ReduceToHierarchy(t.p);
  const Network& r = *t.p.nets.CurrentNetwork;
  // Vertices 1, 2, 3 and 8 stay. The two parallel lines of 8 count separately, so it never falls
  // to one line, and it is renumbered to 4.
  ASSERT_EQ(r.dimen, 4);
  EXPECT_EQ(Lines(r), (S{"1-2 1", "2-3 1", "3->1 1", "1-4 1", "1->4 1"}));
  // The description of a reduced vertex carries its original number after two spaces. The
  // expansion needs it to find the way back, so new vertex 4 must say 8.
  for (int v = 1; v <= 4; ++v) EXPECT_EQ(r.vd[size_t(v)]->opis->text, "  " + IntToText(v == 4 ? 8 : v)) << v;
  EXPECT_EQ(Tree(*t.p.Hierarchies.CurrentHierarchy),
            (S{"1:3[]", "2:4[4]", "3:5[5]", "1:6[6]", "1:7[]", "2:7[7]"}));
  // The input keeps its lines and marks.
  EXPECT_EQ(in.LineCount(), 8u);
  ForEachLine(in, [](LineRef, const Line& L) { EXPECT_EQ(L.k, 1); });
}

// Random trees hanging on random cores, with parallel lines, loops and isolated vertices.
Network& TreesOnCore(TestRun& t, int n, unsigned seed) {
  // The sequence of mt19937 is fixed by the standard, so a seed reported by a failing check brings
  // back the same lines. Their order after std::shuffle may differ between libraries.
  std::mt19937 g(seed);
  std::vector<L> lines;
  // The draws below take remainders by core, so n must be at least 4; the callers use 12 and more.
  const int core = n / 4;
  for (int k = 0; k < core; ++k) {
    const int a = int(g() % core) + 1, b = int(g() % core) + 1;
    lines.push_back({a, b, g() % 2 == 0, double(g() % 5 + 2)});
  }
  for (int v = core + 1; v <= n; ++v) {
    if (g() % 10 == 0) continue;  // isolated, or a root of its own tree
    // The parent has a smaller number, so a vertex outside the core brings at most one line to
    // earlier vertices and closes no cycle with them.
    const int parent = int(g() % (v - 1)) + 1;
    if (g() % 2) lines.push_back({v, parent}); else lines.push_back({parent, v, true});
    // Beside the line to the parent, the loop counts as a second line, so this vertex cannot be
    // peeled and keeps its path to the core in place.
    if (g() % 15 == 0) lines.push_back({v, v});
  }
  std::shuffle(lines.begin(), lines.end(), g);
  return MakeNetwork(t, n, lines);
}

TEST(HierarchyReduction, PeelingMatchesThePassByPassWalk) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    TestRun t;
    const Network& in = TreesOnCore(t, 12 + int(seed % 30), seed);
    const S expected = ReferenceTree(in);
    ReduceToHierarchy(t.p);
    EXPECT_EQ(Tree(*t.p.Hierarchies.CurrentHierarchy), expected) << seed;
  }
}

TEST(HierarchyReduction, ExpansionGivesBackTheOriginalLinesAsEdges) {
  for (unsigned seed = 100; seed < 130; ++seed) {
    TestRun t;
    Network& in = TreesOnCore(t, 20 + int(seed % 25), seed);
    // The labels travel through reduction and expansion, which lets the last loop check that each
    // vertex comes back under its old number.
    for (int v = 1; v <= in.dimen; ++v) in.vd[size_t(v)]->id = "n" + IntToText(v);
    const auto original = Pairs(in);
    ReduceToHierarchy(t.p);
    ASSERT_TRUE(ExpandReduction(t.p));
    const Network& e = *t.p.nets.CurrentNetwork;
    ASSERT_EQ(e.dimen, in.dimen);
    EXPECT_EQ(Pairs(e), original) << seed;
    ForEachLine(e, [](LineRef, const Line& L) {
      EXPECT_TRUE(L.edge);
      // Values and directions are not restored: the input has arcs and core lines with values 2 to
      // 6, and the expansion gives edges of value 1.
      EXPECT_EQ(L.val, 1.0);
      EXPECT_EQ(L.nnum, 1);
    });
    for (int v = 1; v <= in.dimen; ++v) EXPECT_EQ(e.vd[size_t(v)]->id, "n" + IntToText(v)) << seed << " " << v;
  }
  TestRun t;
  MakeNetwork(t, 4, {{1, 2}, {2, 3}, {3, 1}, {3, 4, false, 7}});
  ReduceToHierarchy(t.p);
  ExpandReduction(t.p);
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "3. Expand Reduction of N2 [1] (4)");
  EXPECT_EQ(LogLines(t), (S{"N 2 RED 1  (3)", "N 3 INVRED 2 1  (4)"}));
}

TEST(HierarchyReduction, ExpansionRefusesVerticesBeyondTheHierarchy) {
  TestRun t;
  MakeNetwork(t, 4, {{1, 2}, {2, 3}, {3, 1}, {3, 4}});
  ReduceToHierarchy(t.p);
  Network& r = *t.p.nets.CurrentNetwork;
  // Vertex 1 of the reduced network now claims to be original vertex 9, while the hierarchy covers
  // 4 vertices.
  r.vd[1] = NewVertexRecord("x", NewDescCell("  9"));
  const int networks = NetworkCount(t);
  EXPECT_FALSE(ExpandReduction(t.p));
  EXPECT_EQ(NetworkCount(t), networks);
  EXPECT_EQ(Boxes(t), (S{"Warning: Reduced network and hierarchy do not match!"}));
  // The one line is that of the reduction; the refused expansion logs nothing.
  EXPECT_EQ(LogLines(t).size(), 1u);
}

TEST(Subdivisions, ChainsBecomeOneEdgePerRelation) {
  {
    TestRun t;
    MakeNetwork(t, 4, {{1, 2, true, 1}, {2, 3, true, 2}, {3, 4, true, 3}});
    ReduceSubdivisions(t.p);
    const Network& r = *t.p.nets.CurrentNetwork;
    // The values along a chain are added, 1 + 2 + 3 = 6, and the inner vertices 2 and 3 disappear.
    EXPECT_EQ(Lines(r), (S{"1-2 6"}));
    EXPECT_EQ(r.vsebina, "2. Reduction (betweenness) of N1 (2)");
    EXPECT_EQ(LogLines(t), (S{"N 2 REDB 1  (2)"}));
    EXPECT_EQ(NetworkCount(t), 2);
    EXPECT_EQ(t.p.nets.NextNetworkNumber, 3);
  }
  {
    // Joining one vertex gives an edge of value 1 + 1 = 2 beside the remaining one of value 1. The
    // reduction stops there rather than merging the two parallel edges.
    TestRun t;  // a triangle leaves two vertices with two parallel edges
    MakeNetwork(t, 3, {{1, 2, true}, {2, 3, true}, {3, 1, true}});
    ReduceSubdivisions(t.p);
    EXPECT_EQ(t.p.nets.CurrentNetwork->dimen, 2);
    EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), (S{"1-2 1", "1-2 2"}));
  }
  {
    // The edges 1-2 and 2-3 become 1-3 with value 2. Vertex 2 must stay all the same, as an end of
    // its line in relation 2.
    TestRun t;  // vertex 2 joins its relation-1 lines and keeps its relation-2 line
    MakeNetwork(t, 4, {{1, 2, true}, {2, 3, true}, {2, 4, true, 5, 2}});
    ReduceSubdivisions(t.p);
    EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), (S{"2-4 r2 5", "1-3 2"}));
  }
  {
    TestRun t;
    // Vertices without lines are dropped, so a network of isolated vertices becomes empty.
    MakeNetwork(t, 3, {});
    ReduceSubdivisions(t.p);
    EXPECT_EQ(t.p.nets.CurrentNetwork->dimen, 0);
  }
}

clu1& Classes(TestRun& t, std::vector<int> classes) {
  NewPartition(t.p, t.p.Partitions.PartitionList, t.p.Partitions.CurrentPartition, int(classes.size()), true);
  clu1& c = *t.p.Partitions.CurrentPartition;
  // The list starts with vertex 1 at index 0, while p leaves entry 0 unused, hence the shift by
  // one.
  for (size_t v = 0; v < classes.size(); ++v) c.p[v + 1] = classes[v];
  return c;
}

TEST(McCabe, SequencesBranchesAndLoopsCollapse) {
  struct Case {
    const char* name;
    int n;
    std::vector<L> lines;
    std::vector<int> classes;
    S expected;
  };
  // The expected lines use the numbers of the reduced network. A sequence keeps the value 1,
  // whereas the two branches of the if-then-else fall together into one arc of value 2.
  const Case cases[] = {
      {"sequence", 4, {{1, 2}, {2, 3}, {3, 4}}, {0, 0, 0, 0}, {"1->2 1"}},
      {"marked vertex stays", 4, {{1, 2}, {2, 3}, {3, 4}}, {0, 0, 1, 0}, {"2->3 1", "1->2 1"}},
      {"if-then-else", 4, {{1, 2}, {1, 3}, {2, 4}, {3, 4}}, {0, 0, 0, 0}, {"1->2 2"}},
      {"loop at an unmarked vertex", 3, {{1, 2}, {2, 2}, {2, 3}}, {0, 0, 0}, {"1->2 1"}},
      {"bypass by a loop", 4, {{1, 2}, {2, 3}, {3, 2}, {2, 4}}, {0, 0, 0, 0}, {"1->2 1"}},
  };
  for (const Case& c : cases) {
    TestRun t;
    MakeNetwork(t, c.n, c.lines);
    Classes(t, c.classes);
    ReduceMcCabe(t.p);
    EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), c.expected) << c.name;
  }
  TestRun t;
  MakeNetwork(t, 4, {{1, 2}, {2, 3}, {3, 4}});
  Classes(t, {0, 0, 1, 0});
  ReduceMcCabe(t.p);
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "2. Reduction (McCabe) of N1 according to C1 (3)");
  EXPECT_EQ(LogLines(t), (S{"N 2 MCCABE 1 1 (3)"}));
}

// ---------------------------------------------------------------- degree

// Repeated removal of the candidates whose degree among the remaining vertices is below the minimum.
std::vector<int> KeptByRepeatedRemoval(const std::vector<L>& lines, int n, int dir, int minimum, bool recursive,
                                       const std::vector<char>& candidate) {
  std::vector<int> kept(size_t(n) + 1, 1);
  for (;;) {
    std::vector<int> deg(size_t(n) + 1, 0);
    for (const L& l : lines) {
      if (!kept[size_t(l.a)] || !kept[size_t(l.b)]) continue;
      // An edge counts at both ends whatever the direction. An arc counts at its end for 0, at its
      // start for 1 and at both for 2.
      if (dir == 2 || l.edge) {
        ++deg[size_t(l.a)];
        ++deg[size_t(l.b)];
      } else {
        ++deg[size_t(dir == 0 ? l.b : l.a)];
      }
    }
    bool changed = false;
    // The degrees are not updated within a round, so the vertices that are too low go together.
    // Without recursion the function returns after this first round, even if neighbours have
    // dropped below the minimum.
    for (int v = 1; v <= n; ++v)
      if (kept[size_t(v)] && candidate[size_t(v)] && deg[size_t(v)] < minimum) {
        kept[size_t(v)] = 0;
        changed = true;
      }
    if (!changed || !recursive) return kept;
  }
}

TEST(DegreeReduction, EqualsRepeatedRemovalOfLowDegreeVertices) {
  std::mt19937 g(7);
  for (int round = 0; round < 60; ++round) {
    const int n = 5 + int(g() % 25);
    std::vector<L> lines;
    const int m = int(g() % (3 * n));
    for (int k = 0; k < m; ++k) {
      int a = int(g() % n) + 1, b = int(g() % n) + 1;
      // Avoids loops by moving to the next vertex, with n wrapping to 1; n is at least 5, so the
      // ends always differ.
      if (a == b) b = a % n + 1;
      lines.push_back({a, b, g() % 3 == 0});
    }
    // The remainders by 3 and 4 run through all twelve combinations of direction, recursion and
    // cluster, so 60 rounds meet each of them five times.
    const int dir = round % 3, minimum = int(g() % 4);
    const bool recursive = round % 2 == 0, cluster = round % 4 < 2;
    TestRun t;
    MakeNetwork(t, n, lines);
    std::vector<char> candidate(size_t(n) + 1, cluster ? 0 : 1);
    if (cluster) {
      NewCluster(t.p, t.p.Clusters.ClusterList, t.p.Clusters.CurrentCluster);
      for (int v = 1; v <= n; ++v)
        if (g() % 2) {
          AddClusterMember(*t.p.Clusters.CurrentCluster, v);
          candidate[size_t(v)] = 1;
        }
      AddClusterMember(*t.p.Clusters.CurrentCluster, n + 3);  // outside the network: ignored
    }
    t.p.nets.DirectionMode = dir;
    ReduceByDegree(t.p, minimum, recursive, true, cluster);
    const std::vector<int> kept = KeptByRepeatedRemoval(lines, n, dir, minimum, recursive, candidate);
    // The partition covers the original network and has 1 for a vertex that stayed and 0 for one
    // that went, the same coding as kept.
    const clu1& d = *t.p.Partitions.CurrentPartition;
    int count = 0;
    for (int v = 1; v <= n; ++v) {
      EXPECT_EQ(d.p[size_t(v)], kept[size_t(v)]) << round << " vertex " << v;
      count += kept[size_t(v)];
    }
    EXPECT_EQ(t.p.nets.CurrentNetwork->dimen, count) << round;
  }
}

TEST(DegreeReduction, TitlesMacroLinesAndInPlace) {
  {
    TestRun t;  // cycle 1-2-3 with pendant path 3-4-5
    // Vertex 5 has degree 1 and goes, which brings 4 down to 1 and removes it as well. Vertex 3
    // still has its two cycle edges, so three vertices are left.
    MakeNetwork(t, 5, {{1, 2, true}, {2, 3, true}, {3, 1, true}, {3, 4, true}, {4, 5, true}});
    t.p.nets.DirectionMode = 2;
    ReduceByDegree(t.p, 2, true, true, false);
    EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "2. All (recursive) degree reduction of N1 [2] (3)");
    EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "1. All (recursive) degree reduction of N1 [2] (5)");
    EXPECT_EQ(LogLines(t), (S{"N 2 DEGRED 1 [2,2,0,1] (3)"}));
  }
  {
    TestRun t;  // in place, by input degree, once: vertex 1 goes, the network keeps its number
    MakeNetwork(t, 3, {{1, 2}, {2, 3}});
    NewCluster(t.p, t.p.Clusters.ClusterList, t.p.Clusters.CurrentCluster);
    AddClusterMember(*t.p.Clusters.CurrentCluster, 1);
    t.p.nets.DirectionMode = 0;
    ReduceByDegree(t.p, 1, false, false, true);
    EXPECT_EQ(NetworkCount(t), 1);
    EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "1. Input  degree reduction of N1 according to S1 [1] (2)");
    // The bracket holds direction, minimum, 1 for a single round or 0 for a recursive one, and 1
    // for a new network or 0 for in place. The cluster shows in the keyword and the second
    // operand.
    EXPECT_EQ(LogLines(t), (S{"N 1 DEGREDCLS 1 1 [0,1,1,0] (2)"}));
  }
  {
    TestRun t;  // a vertex with only a loop survives minimum 2 under all degrees
    // The loop adds to both the input and the output side, so it counts 2 and vertex 1 stays;
    // vertex 2 has degree 0 and goes.
    MakeNetwork(t, 2, {{1, 1}});
    t.p.nets.DirectionMode = 2;
    ReduceByDegree(t.p, 2, true, true, false);
    EXPECT_EQ(t.p.Partitions.CurrentPartition->p, (std::vector<int>{0, 1, 0}));
  }
}

// ---------------------------------------------------------------- flow graphs

TEST(FlowGraph, StructuredProgramsReduceToEntryAndExit) {
  struct Case {
    const char* name;
    int n;
    std::vector<L> lines;
    int vertices;
    S expected;
  };
  // Loops and branches are folded into single vertices until just the arc from entry to exit is
  // left, and its value stays 1 whatever was folded.
  const Case cases[] = {
      {"chain", 5, {{1, 2}, {2, 3}, {3, 4}, {4, 5}}, 2, {"1->2 1"}},
      {"if-then-else", 6, {{1, 2}, {2, 3}, {2, 4}, {3, 5}, {4, 5}, {5, 6}}, 2, {"1->2 1"}},
      {"pre-test loop", 4, {{1, 2}, {2, 3}, {3, 2}, {2, 4}}, 2, {"1->2 1"}},
      {"post-test loop", 5, {{1, 2}, {2, 3}, {3, 4}, {4, 2}, {4, 5}}, 2, {"1->2 1"}},
  };
  for (const Case& c : cases) {
    TestRun t;
    MakeNetwork(t, c.n, c.lines);
    ASSERT_TRUE(ReduceFlowGraph(t.p)) << c.name;
    const Network& r = *t.p.nets.CurrentNetwork;
    EXPECT_EQ(r.dimen, c.vertices) << c.name;
    EXPECT_EQ(Lines(r), c.expected) << c.name;
    EXPECT_EQ(r.vsebina, "2. Reduction (flow) of N1 (2)") << c.name;
    EXPECT_EQ(LogLines(t), (S{"N 2 FLOWRED 1  (2)"})) << c.name;
    EXPECT_EQ(NetworkCount(t), 2) << c.name;
  }
}

TEST(FlowGraph, UnstructuredPartsStayAndTheJunctionSitsBetween) {
  TestRun t;
  // The jump 1->3 past vertex 2 fits no pattern. The two arcs that meet at 3 are led to a new
  // vertex 5, with one arc 5->3 behind it.
  Network& in = MakeNetwork(t, 4, {{1, 2}, {1, 3}, {2, 3}, {3, 4}});
  in.vd[2]->x = 0.2;
  in.vd[2]->y = 0.4;
  in.vd[3]->x = 0.6;
  in.vd[3]->y = 0.8;
  ASSERT_TRUE(ReduceFlowGraph(t.p));
  const Network& r = *t.p.nets.CurrentNetwork;
  ASSERT_EQ(r.dimen, 5);
  // Halfway between vertices 2 and 3: (0.2 + 0.6) / 2 = 0.4, and likewise 0.6 for y.
  EXPECT_DOUBLE_EQ(r.vd[5]->x, 0.4);
  EXPECT_DOUBLE_EQ(r.vd[5]->y, 0.6);
  EXPECT_EQ(Lines(r), (S{"1->2 1", "3->4 1", "1->5 1", "2->5 1", "5->3 1"}));
}

TEST(FlowGraph, RefusesWhatIsNoFlowGraph) {
  const std::vector<std::pair<int, std::vector<L>>> cases = {
      {4, {{1, 3}, {2, 3}, {3, 4}}},                    // two entries
      {3, {{1, 2, true}, {2, 3, true}}},                // edges: no entry
      {4, {{1, 2}, {2, 4}, {3, 3}, {1, 3}, {3, 4}, {4, 3}}},  // no exit
      {5, {{1, 2}, {2, 3}, {1, 4}, {4, 5}, {5, 4}}},    // 4 and 5 lie on no path to the exit
  };
  for (const auto& [n, lines] : cases) {
    TestRun t;
    MakeNetwork(t, n, lines);
    EXPECT_FALSE(ReduceFlowGraph(t.p));
    // A refusal leaves the run untouched: no new network and no macro line.
    EXPECT_EQ(NetworkCount(t), 1);
    EXPECT_TRUE(LogLines(t).empty());
  }
}

}  // namespace
}  // namespace tulvo
