// Citation weights with their main path, and the genetic structure of a pedigree: the worked examples,
// titles and macro lines, the SPC counts against the search paths enumerated one by one on random
// acyclic networks, counts beyond 64 bits and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "analysis/citation.h"
#include "analysis/genetic.h"
#include "analysis/numbering.h"
#include "analysis_testing.h"
#include "model/partition.h"
#include "model/vector.h"

namespace tulvo {
namespace {

using testing::L;
using testing::MakeNetwork;
using testing::TestRun;

// The values come in the order ForEachLine visits the lines, which the tests compare with the
// order in which they gave the arcs.
std::vector<double> ArcValues(const Network& net) {
  std::vector<double> out;
  ForEachLine(net, [&](LineRef, const Line& l) { out.push_back(l.val); });
  return out;
}
// Drops the unused element 0, so that position k holds vertex k + 1.
std::vector<double> CitationVectorValues(const vec& v) { return std::vector<double>(v.p.begin() + 1, v.p.end()); }

// The size check comes first as an ASSERT, which leaves this helper before the loop can read past
// the shorter list.
void CitationExpectNear(const std::vector<double>& got, const std::vector<double>& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-12) << what << " at " << k;
}

// The whole report line must match, so a divisor with extra digits is not accepted.
bool HasLine(TestRun& t, const std::string& text) {
  const std::vector<std::string> lines = testing::ReportLines(t);
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// Weighs the path 1 -> 2 -> 3 by each of the three counting methods with flow normalization, where
// the weights are divided by the total named in the report.
TEST(CitationWeights, ThePathWithEachMethod) {
  struct Case {
    int method;
    std::vector<double> arcs, vertices;
  };
  // Worked for method 1: the arcs count 1 and 2, and divided by 4 they give 0.25 and 0.5. In
  // method 2 both arcs count 2, divided by 7. Method 0 has a single path, so its divisor is 1.
  const Case cases[] = {{0, {1, 1}, {1, 1, 1}},
                        {1, {0.25, 0.5}, {0.25, 0.5, 0.75}},
                        {2, {2.0 / 7, 2.0 / 7}, {3.0 / 7, 4.0 / 7, 3.0 / 7}}};
  for (const Case& c : cases) {
    TestRun t;
    MakeNetwork(t, 3, {{1, 2}, {2, 3}});
    ASSERT_EQ(ComputeCitationWeights(t.p, c.method, 0, true), CitationResult::Done);
    CitationExpectNear(ArcValues(*t.p.nets.CurrentNetwork), c.arcs, "arcs");
    CitationExpectNear(CitationVectorValues(*t.p.Vectors.CurrentVector), c.vertices, "vertices");
    EXPECT_TRUE(HasLine(t, std::string("Weights of arcs and weights of vertices normalized by: ") +
                               (c.method == 0 ? "1" : c.method == 1 ? "4" : "7")));
  }
}

TEST(CitationWeights, ObjectsTitlesAndTheMacroLine) {
  TestRun t;
  // This network and the three vectors below are fillers: they push the weighted network to number
  // 2 and the new vector to 4, so that the numbers in titles and in the macro line can be told
  // apart.
  MakeNetwork(t, 5, {});
  MakeNetwork(t, 120, {});
  Network& net = *t.p.nets.CurrentNetwork;
  for (int v = 1; v < 120; ++v) AddLine(net, v, v + 1, 1, 1, 1, false);
  for (int k = 0; k < 3; ++k) NewVector(t.p, t.p.Vectors.VectorList, t.p.Vectors.CurrentVector, 5);
  ASSERT_EQ(ComputeCitationWeights(t.p, 1, 0, true), CitationResult::Done);
  // After the vector come the network 2, normalization 0 (flow) and 1 for working on a copy.
  EXPECT_EQ(testing::CommandLines(t).back(), "V 4 CITSPLC 2 0 1 (120)");
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "3. Citation weights SPLC [flow] of N2 (120)");
  EXPECT_EQ(t.p.Vectors.CurrentVector->vsebina, "4. Citation weights SPLC [flow] of N2 (120)");
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "1. Vertices on Main path SPLC [flow] of N2 (120)");
  // The main path stands directly after the weighted copy in the list and does not become the
  // current network.
  const Network* mainPath = t.p.nets.CurrentNetwork->nasl;
  ASSERT_NE(mainPath, nullptr);
  EXPECT_EQ(mainPath->vsebina, "4. Main path SPLC [flow] of N2 (120)");
  // On a plain path of 120 vertices no arc is left out, so the main path has all 119.
  EXPECT_EQ(mainPath->LineCount(), 119u);
}

TEST(CitationWeights, TheMainPathFollowsTheHeaviestArcsAndAllTies) {
  TestRun t;
  // Start 1: arcs to 2 and 3 of equal weight; 2 and 3 continue to 4; 5 -> 6 is a lighter branch from a
  // second start; 7 is isolated.
  MakeNetwork(t, 7, {{1, 2}, {1, 3}, {2, 4}, {3, 4}, {5, 4}, {5, 6}});
  ASSERT_EQ(ComputeCitationWeights(t.p, 0, 2, true), CitationResult::Done);
  // SPC counts: paths 1-2-4, 1-3-4, 5-4, 5-6.
  CitationExpectNear(ArcValues(*t.p.nets.CurrentNetwork), {1, 1, 1, 1, 1, 1}, "arcs");
  const clu1& path = *t.p.Partitions.CurrentPartition;
  EXPECT_EQ(testing::Values(path.p), (std::vector<int>{1, 1, 1, 1, 1, 1, 0}));
  // Every start vertex's arcs tie at 1, so all of them are on the path, with their ends.
  const Network& mp = *t.p.nets.CurrentNetwork->nasl;
  // The main-path network is cut down to the vertices on the path, so the isolated vertex 7 is
  // gone.
  EXPECT_EQ(mp.dimen, 6);
  EXPECT_EQ(mp.LineCount(), 6u);
  // The first call made its weighted copy current, so the original, the head of the list, is
  // selected again before it gets another arc.
  t.p.nets.CurrentNetwork = t.p.nets.NetworkList;
  AddLine(*t.p.nets.CurrentNetwork, 1, 7, 1, 1, 1, false);  // 1 -> 7: now three paths leave 1
  ASSERT_EQ(ComputeCitationWeights(t.p, 0, 2, true), CitationResult::Done);
  // Arc weights: 1->2 1, 1->3 1, 2->4 1, 3->4 1, 5->4 1, 5->6 1, 1->7 1: ties again; with flow they stay tied.
  const clu1& again = *t.p.Partitions.CurrentPartition;
  EXPECT_EQ(testing::Values(again.p), (std::vector<int>{1, 1, 1, 1, 1, 1, 1}));
}

TEST(CitationWeights, OneHeavyArcMakesTheMainPath) {
  TestRun t;
  // 1 -> 2 -> {3, 4, 5}; 6 -> 3. SPC: 1->2 carries 3 paths, 6->3 one: the path starts at 1 only, then from
  // 2 all three arcs tie.
  MakeNetwork(t, 6, {{1, 2}, {2, 3}, {2, 4}, {2, 5}, {6, 3}});
  ASSERT_EQ(ComputeCitationWeights(t.p, 0, 3, true), CitationResult::Done);
  // Normalization 3 divides by the largest count. Arc 1 -> 2 lies on 3 paths and becomes 1; the
  // other four lie on one path each and become 1/3.
  CitationExpectNear(ArcValues(*t.p.nets.CurrentNetwork), {1, 1.0 / 3, 1.0 / 3, 1.0 / 3, 1.0 / 3}, "arcs");
  // Vertex 6 is a start too, but its arc counts 1 against the 3 of arc 1 -> 2, so it stays off the
  // path even though its arc leads to vertex 3, which is on it.
  EXPECT_EQ(testing::Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{1, 1, 1, 1, 1, 0}));
  EXPECT_TRUE(HasLine(t, "Weights of arcs normalized by: 3"));
  EXPECT_TRUE(HasLine(t, "Weights of vertices normalized by: 3"));
  // The marks stay on the weighted network; the main-path network keeps its lines with mark 1.
  std::vector<int> marks;
  ForEachLine(*t.p.nets.CurrentNetwork, [&](LineRef, const Line& l) { marks.push_back(l.k); });
  // Mark 2 means on the main path and 1 off it; the last arc, 6 -> 3, is the one left out.
  EXPECT_EQ(marks, (std::vector<int>{2, 2, 2, 2, 1}));
  const Network& mp = *t.p.nets.CurrentNetwork->nasl;
  EXPECT_EQ(mp.LineCount(), 4u);
  ForEachLine(mp, [&](LineRef, const Line& l) { EXPECT_EQ(l.k, 1); });
}

// With the copy flag off, the weights replace the line values of the given network, which keeps
// its number and gets the new title. The macro line records this as 0 in its last operand.
TEST(CitationWeights, WithoutACopyTheNetworkItselfIsWeighted) {
  TestRun t;
  Network& net = MakeNetwork(t, 3, {{1, 2}, {2, 3}});
  ASSERT_EQ(ComputeCitationWeights(t.p, 1, 2, false), CitationResult::Done);
  EXPECT_EQ(t.p.nets.CurrentNetwork, &net);
  EXPECT_EQ(net.vsebina, "1. Citation weights SPLC [counters] of N1 (3)");
  // With F = 1 at vertex 1, F = 2 at vertex 2 and B = 1 at both heads, the products are 1 * 1 and
  // 2 * 1.
  CitationExpectNear(ArcValues(net), {1, 2}, "counters");  // F(tail) * B(head)
  EXPECT_EQ(testing::CommandLines(t).back(), "V 1 CITSPLC 1 2 0 (3)");
}

TEST(CitationWeights, IsolatedVertexAndRefusals) {
  {
    TestRun t;
    MakeNetwork(t, 3, {{1, 2}});  // 3 isolated: SPC weight 1 / T
    ASSERT_EQ(ComputeCitationWeights(t.p, 0, 0, true), CitationResult::Done);
    CitationExpectNear(CitationVectorValues(*t.p.Vectors.CurrentVector), {1, 1, 1}, "vertices");
    // Vertex 3 has the weight 1 of a path of its own, yet is not on the main path, which is built
    // from arcs.
    EXPECT_EQ(t.p.Partitions.CurrentPartition->p[3], 0);
  }
  // Three ways of not being acyclic: an edge, which runs both ways, a pair of opposite arcs, and a
  // loop.
  for (const std::vector<L>& lines : {std::vector<L>{{1, 2, true}}, std::vector<L>{{1, 2}, {2, 1}},
                                      std::vector<L>{{1, 1}}}) {
    TestRun t;
    MakeNetwork(t, 2, lines);
    // Comparing the log before and after, along with the lists, shows that the refusal comes
    // before anything is written or created.
    const std::string log = t.Log();
    EXPECT_EQ(ComputeCitationWeights(t.p, 0, 0, true), CitationResult::NotAcyclic);
    EXPECT_EQ(t.p.nets.NetworkList->nasl, nullptr);
    EXPECT_EQ(t.p.Vectors.VectorList, nullptr);
    EXPECT_EQ(t.p.Partitions.PartitionList, nullptr);
    EXPECT_EQ(t.Log(), log);
  }
}

TEST(CitationWeights, ZeroDivisorsGiveTheMissingValue) {
  {
    // One arc: every log weight is log 1 + log 1 = 0, the largest too.
    TestRun t;
    MakeNetwork(t, 2, {{1, 2}});
    ASSERT_EQ(ComputeCitationWeights(t.p, 0, 1, true), CitationResult::Done);
    // The zero divisor must yield the missing value and not the NaN of 0 / 0. An exact comparison
    // is enough here, and it would fail on NaN, which equals nothing.
    EXPECT_EQ(ArcValues(*t.p.nets.CurrentNetwork), (std::vector<double>{kMissingValue}));
    EXPECT_EQ(CitationVectorValues(*t.p.Vectors.CurrentVector), (std::vector<double>{kMissingValue, kMissingValue}));
    EXPECT_TRUE(HasLine(t, "Weights of arcs logged and normalized by: 0.00000000000000000000"));
  }
  {
    // SPC without lines: T = 0.
    TestRun t;
    MakeNetwork(t, 2, {});
    ASSERT_EQ(ComputeCitationWeights(t.p, 0, 0, true), CitationResult::Done);
    // Two isolated vertices without any arc leave the total at 0, so their weights are missing,
    // whereas beside an arc an isolated vertex gets a proper weight.
    EXPECT_EQ(CitationVectorValues(*t.p.Vectors.CurrentVector), (std::vector<double>{kMissingValue, kMissingValue}));
    EXPECT_TRUE(testing::ReportLines(t).empty());
  }
}

// A chain of `layers` pairs of vertices, each vertex joined to both of the next pair: 2^layers paths.
Network& CitationLadder(TestRun& t, int layers) {
  std::vector<L> lines;
  // Pair k holds the vertices 2k + 1 and 2k + 2. For k = 0 the arcs are 1 -> 3, 1 -> 4, 2 -> 3 and
  // 2 -> 4, so each further pair doubles the number of paths.
  for (int k = 0; k + 1 < layers; ++k)
    for (int a = 1; a <= 2; ++a)
      for (int b = 1; b <= 2; ++b) lines.push_back({2 * k + a, 2 * (k + 1) + b});
  return MakeNetwork(t, 2 * layers, lines);
}

TEST(CitationWeights, CountsBeyond64BitsAreNotWrapped) {
  TestRun t;
  CitationLadder(t, 71);  // 2^71 paths from the two starts to the two ends
  ASSERT_EQ(ComputeCitationWeights(t.p, 0, 0, true), CitationResult::Done);
  // The number is 2^71 written out in full; a 64-bit counter would have wrapped to 0.
  EXPECT_TRUE(HasLine(t, "Weights of arcs and weights of vertices normalized by: 2361183241434822606848"));
  // Each arc carries a quarter of the paths between its layers... of all paths: 2^69 of 2^71.
  for (double w : ArcValues(*t.p.nets.CurrentNetwork)) EXPECT_DOUBLE_EQ(w, 0.25);
}

TEST(CitationWeights, CountsBeyondEveryRangeAreRefused) {
  TestRun t;
  // 2^17000 lies above 2^16384, where even floating-point formats with a 15-bit exponent end, so
  // the count is refused with a message and no object is left behind.
  CitationLadder(t, 17000);  // 2^17000 paths
  EXPECT_EQ(ComputeCitationWeights(t.p, 0, 0, true), CitationResult::TooManyPaths);
  EXPECT_EQ(t.p.nets.NetworkList->nasl, nullptr);
  EXPECT_EQ(t.p.Vectors.VectorList, nullptr);
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
}

// SPC against the paths themselves: every path from a vertex without in-arcs to one without out-arcs.
TEST(CitationWeights, SpcCountsEqualTheSearchPathsOnRandomAcyclicNetworks) {
  // The fixed seed makes each run of the test use the same 40 networks.
  std::mt19937 gen(3);
  for (int round = 0; round < 40; ++round) {
    TestRun t;
    const int n = 2 + int(gen() % 12);
    std::vector<L> lines;
    for (int k = 0; k < 2 * n; ++k) {
      int a = 1 + int(gen() % n), b = 1 + int(gen() % n);
      if (a == b) continue;
      if (a > b) std::swap(a, b);  // acyclic; parallel arcs allowed
      lines.push_back({a, b});
    }
    Network& net = MakeNetwork(t, n, lines);
    // Each entry keeps the index of its arc beside the head, because parallel arcs share both ends
    // and must still be counted separately.
    std::vector<std::vector<std::pair<int, size_t>>> out(size_t(n) + 1);
    std::vector<int> indeg(size_t(n) + 1, 0);
    for (size_t k = 0; k < lines.size(); ++k) {
      out[size_t(lines[k].a)].push_back({lines[k].b, k});
      ++indeg[size_t(lines[k].b)];
    }
    std::vector<double> arcPaths(lines.size(), 0), vertexPaths(size_t(n) + 1, 0);
    double total = 0;
    std::vector<size_t> arcs;
    std::vector<int> vertices;
    // Extends the current path by one vertex and tries each arc leaving it. The two stacks hold
    // the path so far, and whatever is pushed is popped again on the way back. Recursion ends
    // because arcs run from lower to higher numbers.
    std::function<void(int)> walk = [&](int v) {
      vertices.push_back(v);
      if (out[size_t(v)].empty()) {
        // An isolated vertex is a path without arcs: it counts towards its own weight but not
        // towards the total that flow normalization divides by.
        if (!arcs.empty()) total += 1;
        for (size_t a : arcs) arcPaths[a] += 1;
        for (int x : vertices) vertexPaths[size_t(x)] += 1;
      }
      for (auto [w, a] : out[size_t(v)]) {
        arcs.push_back(a);
        walk(w);
        arcs.pop_back();
      }
      vertices.pop_back();
    };
    for (int v = 1; v <= n; ++v)
      if (indeg[size_t(v)] == 0) walk(v);
    ASSERT_EQ(ComputeCitationWeights(t.p, 0, 2, true), CitationResult::Done);
    // Normalization 2 leaves the raw counts, and these small whole numbers are exact in a double,
    // so no tolerance is needed.
    EXPECT_EQ(ArcValues(*t.p.nets.CurrentNetwork), arcPaths) << "round " << round;
    EXPECT_EQ(CitationVectorValues(*t.p.Vectors.CurrentVector),
              std::vector<double>(vertexPaths.begin() + 1, vertexPaths.end())) << "round " << round;
    // Back to the unweighted original, since the call above made its copy current.
    t.p.nets.CurrentNetwork = &net;
    ASSERT_EQ(ComputeCitationWeights(t.p, 0, 0, true), CitationResult::Done);
    std::vector<double> flow = ArcValues(*t.p.nets.CurrentNetwork);
    // A network without arcs gives an empty list, so the division by a total of 0 is not reached.
    for (size_t k = 0; k < flow.size(); ++k) EXPECT_NEAR(flow[k], arcPaths[k] / total, 1e-12);
  }
}

// ---- genetic structure ----

struct Pedigree {
  TestRun t;
  // Takes the class of each vertex with an unused element 0 in front, the same layout as the
  // partition's own array, which is replaced as a whole.
  explicit Pedigree(int n, const std::vector<L>& lines, const std::vector<int>& genes) {
    MakeNetwork(t, n, lines);
    kazclu c = NewPartition(t.p, t.p.Partitions.PartitionList, t.p.Partitions.CurrentPartition, n, true);
    c->p = genes;
  }
  std::vector<std::vector<double>> GeneVectors() {
    std::vector<std::vector<double>> out;
    // The dominant gene vector is made last and is the current one, so the vectors before it are
    // those of the single genes.
    for (vec* v = t.p.Vectors.VectorList; v && v != t.p.Vectors.CurrentVector; v = v->nasl)
      out.push_back(CitationVectorValues(*v));
    return out;
  }
};

TEST(GeneticStructure, TheWorkedPedigree) {
  // a 1 (class 1), b 2 (class 2), c child of a and b, d child of c and a.
  Pedigree g(4, {{1, 3}, {2, 3}, {3, 4}, {1, 4}}, {0, 1, 2, 0, 0});
  ASSERT_TRUE(ComputeGeneticStructure(g.t.p));
  // A child takes the mean of its parents. For gene 1, c gets (1 + 0) / 2 = 0.5 and d gets (0.5 +
  // 1) / 2 = 0.75; for gene 2 they get 0.5 and 0.25.
  EXPECT_EQ(g.GeneVectors(), (std::vector<std::vector<double>>{{1, 0, 0.5, 0.75}, {0, 1, 0.5, 0.25}}));
  // Vertex 3 carries both genes at 0.5, and the tie goes to the first gene, class 1.
  EXPECT_EQ(testing::Values(g.t.p.Partitions.CurrentPartition->p), (std::vector<int>{1, 2, 1, 1}));
  EXPECT_EQ(CitationVectorValues(*g.t.p.Vectors.CurrentVector), (std::vector<double>{1, 1, 0.5, 0.75}));
  EXPECT_EQ(g.t.p.Vectors.VectorList->vsebina, "1. Gene Influence of cluster containing vertex 1 according to C1 in N1 (4)");
  EXPECT_EQ(g.t.p.Partitions.CurrentPartition->vsebina, "2. Dominant Gene Partition according to C1 in N1 (4)");
  EXPECT_EQ(g.t.p.Vectors.CurrentVector->vsebina, "3. Dominant Gene Vector according to C2 in N1 (4)");
  EXPECT_EQ(testing::CommandLines(g.t).back(), "V 3 GENETIC 1 1 (4)");
}

TEST(GeneticStructure, FoundersOfOneGeneShareAVectorAndClassZeroCarriesNone) {
  // Founders 2 and 4 of gene 7, founder 1 of class 0; 3 child of 1 only, 5 child of 2 and 4.
  Pedigree g(5, {{1, 3}, {2, 5}, {4, 5}}, {0, 0, 7, 0, 7, 0});
  ASSERT_TRUE(ComputeGeneticStructure(g.t.p));
  // One vector stands for the two founders of class 7, and vertex 5, their child, gets (1 + 1) / 2
  // = 1. Founder 1 of class 0 starts no vector, so its child 3 gets 0.
  EXPECT_EQ(g.GeneVectors(), (std::vector<std::vector<double>>{{0, 1, 0, 1, 1}}));
  EXPECT_EQ(g.t.p.Vectors.VectorList->vsebina, "1. Gene Influence of cluster containing vertex 2 according to C1 in N1 (5)");
  // The dominant partition keeps the class number 7 as given and does not renumber it from 1.
  EXPECT_EQ(testing::Values(g.t.p.Partitions.CurrentPartition->p), (std::vector<int>{0, 7, 0, 7, 7}));
  EXPECT_EQ(CitationVectorValues(*g.t.p.Vectors.CurrentVector), (std::vector<double>{0, 1, 0, 1, 1}));
}

TEST(GeneticStructure, Refusals) {
  struct Case {
    int n;
    std::vector<L> lines;
    std::vector<int> genes;
    const char* message;
  };
  // The third case has classes on vertices 2 and 3, which have parents, while the one founder has
  // class 0. The fourth gives classes for two vertices in a network of three.
  const Case cases[] = {
      {2, {{1, 2, true}}, {0, 1, 0}, "Network is not acyclic!"},
      {3, {{1, 2}, {2, 3}, {3, 2}}, {0, 1, 0, 0}, "Network is not acyclic!"},
      {3, {{1, 2}, {2, 3}}, {0, 0, 5, 5}, "No first vertex selected in the Partition!"},
      {3, {{1, 2}, {2, 3}}, {0, 1, 0}, "Network and Partition of equal size needed!"},
  };
  for (const Case& c : cases) {
    Pedigree g(c.n, c.lines, c.genes);
    // Pedigree creates the partition with the network's size, so the size is corrected to the
    // classes really given; this is what makes the last case differ, 2 against 3.
    g.t.p.Partitions.CurrentPartition->dimen = int(c.genes.size()) - 1;
    EXPECT_FALSE(ComputeGeneticStructure(g.t.p));
    ASSERT_EQ(g.t.dialogs.shown.size(), 1u);
    EXPECT_EQ(g.t.dialogs.shown[0].text, c.message);
    EXPECT_EQ(g.t.p.Vectors.VectorList, nullptr);
    EXPECT_EQ(g.t.p.Partitions.PartitionList->nasl, nullptr);
  }
}

}  // namespace
}  // namespace tulvo
