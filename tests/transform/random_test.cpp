// The random network generators on small cases whose draws were worked out from the generator's
// sequence (seed := seed * 134775813 + 1 from 12345; Random(r) = r * seed >> 32; a real draw seed / 2^32),
// their titles and macro lines, and the inputs they refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "model/partition.h"
#include "model/text.h"
#include "random_testing.h"
#include "run/program.h"
#include "transform/growth.h"
#include "transform/random.h"

namespace tulvo {
namespace {

using testing::Arcs;
using testing::Degrees;
using testing::Edges;
using testing::LinesOf;
using testing::Ln;
using testing::RandomRun;

TEST(GeneratedVertices, LabelsCirclePositionsAndOneSharedDescription) {
  RandomRun t;
  // No arcs are asked for, which leaves just the vertices to look at.
  ASSERT_TRUE(GenerateRandomByOutDegree(t.p, 4, 0, 0, false));
  Network& net = t.Net();
  ASSERT_EQ(net.dimen, 4);
  for (int i = 1; i <= 4; ++i) {
    const Vertex& v = *net.vd[size_t(i)];
    EXPECT_EQ(v.id, "v" + std::to_string(i));
    EXPECT_DOUBLE_EQ(v.z, 0.5);
    EXPECT_EQ(v.koord, nullptr);
    // The vertices point to one description object, so a change made through one would show on the
    // others.
    EXPECT_EQ(v.opis.get(), net.vd[1]->opis.get());
  }
  EXPECT_EQ(net.vd[1]->opis->text, "");
  // Position i of n: angle 2 pi (n - i + 1) / n; vertex 1 at (0.1, 0.5), vertex 2 at (0.5, 0.1).
  EXPECT_NEAR(net.vd[1]->x, 0.1, 1e-12);
  // The circle has centre (0.5, 0.5) and radius 0.4, with x = 0.5 - 0.4 cos and y = 0.5 + 0.4 sin
  // of the angle. For vertex 2 of 4 the angle is 2 pi 3 / 4, with cosine 0 and sine -1, which
  // gives (0.5, 0.1).
  EXPECT_NEAR(net.vd[1]->y, 0.5, 1e-12);
  EXPECT_NEAR(net.vd[2]->x, 0.5, 1e-12);
  EXPECT_NEAR(net.vd[2]->y, 0.1, 1e-12);
  EXPECT_NEAR(net.vd[3]->x, 0.9, 1e-12);
  EXPECT_NEAR(net.vd[4]->y, 0.9, 1e-12);
}

// ---------------------------------------------------------------- out-degree range

TEST(RandomByOutDegree, DrawsFromTheReseededSequence) {
  RandomRun t;
  t.p.random.seed = 99;  // reseeded from the clock (12345) at the start
  // 12345 * 134775813 + 1 is 1655067934 modulo 2^32, about 0.385 of the range. Random(2) is
  // therefore 0, and vertex 1 gets 1 + 0 arcs.
  ASSERT_TRUE(GenerateRandomByOutDegree(t.p, 4, 1, 2, false));
  // Seeds after 12345: the k of vertex 1 is 1 + Random(2) = 1, its head Random(4) + 1 = 2; vertex 2:
  // k 1, head 3; vertex 3: k 2, heads 2 and 2 (a multiple arc); vertex 4: k 1, head 1.
  EXPECT_EQ(LinesOf(t.Net()), Arcs({{1, 2}, {2, 3}, {3, 2}, {3, 2}, {4, 1}}));
  EXPECT_EQ(testing::CheckNetwork(t.Net()), "");
  EXPECT_TRUE(testing::PlainLines(t.Net()));
  EXPECT_EQ(t.Net().vsebina, "1. Random network  [1,2] (4)");
  EXPECT_EQ(t.LastCommand(), "N 1 RNDNF [1,2] (4)");
  EXPECT_EQ(t.Report()[2], "Generating random network...");
}

TEST(RandomByOutDegree, SimpleRedrawsLoopsAndRepeatedHeads) {
  RandomRun t;
  // The same first draw, 0.385, now gives Random(3) = 1 and so k = 2 for vertex 1. A redraw uses
  // up a number of the sequence, so it shifts the draws of the later vertices too.
  ASSERT_TRUE(GenerateRandomByOutDegree(t.p, 4, 1, 3, true));
  // Vertex 1: k 2, heads 2, (1 redrawn), 3. Vertex 2: k 2, (2, 2), 1, (1 again), 4. Vertex 3: k 3, heads
  // 2, 1, 4. Vertex 4: k 2, heads 2, (4 four times), 1.
  EXPECT_EQ(LinesOf(t.Net()), Arcs({{1, 2}, {1, 3}, {2, 1}, {2, 4}, {3, 2}, {3, 1}, {3, 4}, {4, 2}, {4, 1}}));
  EXPECT_EQ(t.Net().vsebina, "1. Simple Random network  [1,3] (4)");
  EXPECT_EQ(t.LastCommand(), "N 1 RNDNS  [1,3] (4)");
}

TEST(RandomByOutDegree, SimpleUpToAllOtherVertices) {
  RandomRun t;
  // Five arcs from each of six vertices take each possible head. The last head of a vertex has one
  // candidate left, and the redrawing has to go on until it comes up.
  ASSERT_TRUE(GenerateRandomByOutDegree(t.p, 6, 5, 5, true));
  EXPECT_EQ(t.Net().LineCount(), 30u);
  std::vector<int> out = Degrees(t.Net(), 1);
  for (int v = 1; v <= 6; ++v) EXPECT_EQ(out[size_t(v)], 5);
  // Thirty different pairs without loops are the whole simple network on six vertices.
  std::set<std::pair<int, int>> seen;
  for (const Ln& l : LinesOf(t.Net())) {
    EXPECT_NE(l.a, l.b);
    EXPECT_TRUE(seen.insert({l.a, l.b}).second);
  }
}

TEST(RandomByOutDegree, OneVertexWithoutTheSimpleFlagIsIsolated) {
  RandomRun t;
  // At least two arcs are asked for, but there is no other vertex to receive them. The request
  // succeeds without arcs, while a single vertex with the simple flag is refused in the cases
  // below.
  ASSERT_TRUE(GenerateRandomByOutDegree(t.p, 1, 2, 3, false));
  EXPECT_EQ(t.Net().dimen, 1);
  EXPECT_EQ(t.Net().LineCount(), 0u);
}

struct Refusal {
  int n, min, max;
  bool simple;
  std::string message;
};

TEST(RandomByOutDegree, RefusesWhatCannotBeMade) {
  // A simple network allows n - 1 arcs from a vertex: 3 on four vertices, 0 on one. The last case
  // may need up to 2000000 * 1000000000 arcs.
  const Refusal cases[] = {
      {4, 0, 4, true, "Each vertex in a simple network can have at most 3 arcs!"},
      {1, 1, 1, true, "Each vertex in a simple network can have at most 0 arcs!"},
      {5, 3, 2, false, "Numbers of arcs from a vertex must satisfy 0 <= min <= max!"},
      {5, -1, 2, false, "Numbers of arcs from a vertex must satisfy 0 <= min <= max!"},
      {-3, 0, 0, false, "Number of vertices cannot be negative!"},
      {2000000, 0, 1000000000, false, "Not enough memory!"},
  };
  for (const Refusal& c : cases) {
    RandomRun t;
    // A refusal shows one box and leaves the session as it was: no network, no report line, and
    // number 1 still free for the next network.
    EXPECT_FALSE(GenerateRandomByOutDegree(t.p, c.n, c.min, c.max, c.simple)) << c.message;
    EXPECT_EQ(t.Shown(), std::vector<std::string>{"Information: " + c.message});
    EXPECT_EQ(t.NetworkCount(), 0);
    EXPECT_TRUE(t.Report().empty());
    EXPECT_EQ(t.p.nets.NextNetworkNumber, 1);
  }
}

// ---------------------------------------------------------------- number of arcs

TEST(RandomByArcCount, DrawsPairsFromTheReseededSequence) {
  RandomRun t;
  // The first two draws give the pair 2, 2, which is drawn again although the simple flag is off:
  // arcs join distinct vertices in both modes. The next two draws give 1 -> 3.
  ASSERT_TRUE(GenerateRandomByArcCount(t.p, 4, 5, false));
  EXPECT_EQ(LinesOf(t.Net()), Arcs({{1, 3}, {3, 2}, {2, 1}, {1, 4}, {4, 2}}));
  EXPECT_EQ(t.Net().vsebina, "1. Erdos-Renyi random network [5] (4)");
  EXPECT_EQ(t.LastCommand(), "N 1 RNDNFF [5] (4)");
  EXPECT_EQ(t.Report()[2], "Erdos-Renyi random network generator  ");
}

TEST(RandomByArcCount, SimpleFillsTheCompleteNetworkAndRefusesOneMore) {
  RandomRun t;
  ASSERT_TRUE(GenerateRandomByArcCount(t.p, 3, 6, true));
  // Pairs drawn again when equal or already there; the six arcs come in the order of their draws.
  EXPECT_EQ(LinesOf(t.Net()), Arcs({{2, 1}, {1, 2}, {1, 3}, {3, 1}, {3, 2}, {2, 3}}));
  EXPECT_EQ(t.Net().vsebina, "1. Simple Erdos-Renyi random network [6] (3)");
  EXPECT_EQ(t.LastCommand(), "N 1 RNDNFS [6] (3)");

  // Three vertices have 3 * 2 = 6 ordered pairs, so the search for a seventh different arc could
  // not end. The network made before stays the only one.
  EXPECT_FALSE(GenerateRandomByArcCount(t.p, 3, 7, true));
  EXPECT_EQ(t.Shown().back(), "Information: Simple network on 3 vertices can have at most 6 arcs!");
  EXPECT_EQ(t.NetworkCount(), 1);
}

TEST(RandomByArcCount, NoArcsWithoutTwoVertices) {
  RandomRun t;
  EXPECT_FALSE(GenerateRandomByArcCount(t.p, 1, 1, false));
  EXPECT_EQ(t.Shown().back(), "Information: Network on 1 vertices can have no arcs between distinct vertices!");
  EXPECT_EQ(t.NetworkCount(), 0);
  // Zero arcs need no pair, so the single vertex that was refused above is accepted here.
  ASSERT_TRUE(GenerateRandomByArcCount(t.p, 1, 0, false));
  EXPECT_EQ(t.Net().LineCount(), 0u);
}

// ---------------------------------------------------------------- Bernoulli/Poisson

TEST(Bernoulli, UndirectedSkipsFromPairToPair) {
  RandomRun t;
  // The first draws are 0.385, 0.289, 0.080 and 0.554. For the first three ln(1 - r) / ln 0.5 is
  // below 1, so the gap is 1. The fourth gives 1.16 and a gap of 2, which jumps from pair 3 to
  // pair 5 and passes over (4,1).
  ASSERT_TRUE(GenerateBernoulliRandomNetwork(t.p, 5, 2, 1, 0));
  // p = 2/4 = 0.5; the gaps Trunc(ln(1 - r) / ln 0.5) + 1 give the pair numbers 1, 2, 3, 5, 7, 8, 9, 10 of
  // the rows (2,1); (3,1) (3,2); (4,1) (4,2) (4,3); (5,1) ...
  EXPECT_EQ(LinesOf(t.Net()), Edges({{2, 1}, {3, 1}, {3, 2}, {4, 2}, {5, 1}, {5, 2}, {5, 3}, {5, 4}}));
  EXPECT_EQ(t.Net().vsebina, "1. Undirected Erdos-Renyi random network [2.000] (5)");
  EXPECT_EQ(t.LastCommand(), "N 1 ERDREN  [5, 2.000, 1, 0] (5)");
  EXPECT_EQ(t.Report()[2], "Bernoulli/Poisson random network generator");
  EXPECT_EQ(t.Report()[5], "              8 lines generated.");
  // The undirected kind has no subsets, so it makes no partition beside the network.
  EXPECT_EQ(t.p.Partitions.PartitionList, nullptr);
}

TEST(Bernoulli, DirectedAndAcyclicNumbering) {
  RandomRun t;
  // p is 2 / 4 = 0.5 again. A row leaves out its own vertex, so row 2 is 1, 3, 4, 5: pair 5 is
  // (2,1) and pair 7 is (2,4). Pairs 4 and 6, which are (1,5) and (2,3), are passed over.
  ASSERT_TRUE(GenerateBernoulliRandomNetwork(t.p, 5, 2, 2, 0));
  // Rows of four partners each: pair numbers 1, 2, 3, 5, 7, 8, 9, 10, 11, 15.
  EXPECT_EQ(LinesOf(t.Net()),
            Arcs({{1, 2}, {1, 3}, {1, 4}, {2, 1}, {2, 4}, {2, 5}, {3, 1}, {3, 2}, {3, 4}, {4, 3}}));
  EXPECT_EQ(t.Net().vsebina, "1. Directed Erdos-Renyi random network [2.000] (5)");

  // Acyclic: p doubled to 0.5 for d = 1, the same gaps as the undirected case, arcs from the higher end.
  ASSERT_TRUE(GenerateBernoulliRandomNetwork(t.p, 5, 1, 3, 0));
  EXPECT_EQ(LinesOf(t.Net()), Arcs({{2, 1}, {3, 1}, {3, 2}, {4, 2}, {5, 1}, {5, 2}, {5, 3}, {5, 4}}));
  EXPECT_EQ(t.Net().vsebina, "2. Acyclic Erdos-Renyi random network [1.000] (5)");
}

TEST(Bernoulli, BipartiteDirectedBothHalvesAndItsPartition) {
  RandomRun t;
  // The first half of the pair numbers is the arcs out of the subset of c = 1 vertices, the second
  // half the arcs into it. Only pair 5, 2 -> 1, is passed over.
  ASSERT_TRUE(GenerateBernoulliRandomNetwork(t.p, 5, 1, 5, 1));
  // p = 1/4 * 5/2 / 1 = 0.625 over 2 c (n - c) = 8 pairs: 1..4 arcs 1 -> 2..5, 5..8 arcs 2..5 -> 1.
  EXPECT_EQ(LinesOf(t.Net()), Arcs({{1, 2}, {1, 3}, {1, 4}, {1, 5}, {3, 1}, {4, 1}, {5, 1}}));
  EXPECT_EQ(t.Net().vsebina, "1. Bipartite directed Erdos-Renyi random network [1.000,1] (5)");
  const clu1* part = t.p.Partitions.CurrentPartition;
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->vsebina, "1. Partition into two subsets in N1 (5)");
  // The first c vertices are class 1 and the rest class 2; entry 0 is unused.
  EXPECT_EQ(part->p, (std::vector<int>{0, 1, 2, 2, 2, 2}));
  EXPECT_EQ(t.LastCommand(), "N 1 ERDREN  [5, 1.000, 5, 1] (5)");
}

TEST(Bernoulli, TwoModeNetworkWithRowsAndColumns) {
  RandomRun t;
  // The first draw, 0.385, gives ln 0.615 / ln 0.625 = 1.035 and so a gap of 2. Pair 1, the edge
  // 1-3, is passed over and 1-4 becomes the first edge.
  ASSERT_TRUE(GenerateBernoulliRandomNetwork(t.p, 6, 1, 7, 2));
  // p = 1/4 * 3 / 2 = 0.375 over the 8 pairs of rows 1, 2 and columns 3..6.
  EXPECT_EQ(LinesOf(t.Net()), Edges({{1, 4}, {1, 5}, {1, 6}, {2, 4}}));
  // dimen2 holds the number of rows, which is c.
  EXPECT_EQ(t.Net().dimen2, 2);
  EXPECT_EQ(t.Net().vsebina, "1. 2-Mode Erdos-Renyi random network [1.000,2] [2-Mode] (6)");
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "1. Partition into two subsets in N1 (6)");
  EXPECT_EQ(t.LastCommand(), "N 1 ERDREN  [6, 1.000, 7, 2] (6)");
}

TEST(Bernoulli, ZeroDegreeMakesNoLines) {
  RandomRun t;
  // p is 0 here, where the gap formula would divide by ln 1 = 0. The network comes out empty and
  // is logged all the same.
  ASSERT_TRUE(GenerateBernoulliRandomNetwork(t.p, 10, 0, 2, 0));
  EXPECT_EQ(t.Net().LineCount(), 0u);
  EXPECT_EQ(t.LastCommand(), "N 1 ERDREN  [10, 0.000, 2, 0] (10)");
}

struct BernoulliRefusal {
  int n;
  double d;
  int kind, c;
  std::string message;
};

TEST(Bernoulli, RefusesImpossibleDegreesAndSubsets) {
  // The acyclic case 5, 2 has p = 2 * 2 / 4 = 1, so a probability of exactly 1 is refused too.
  // Kind 6 with c = 1 has 2 * 6 * 10 / (2 * 1 * 9) = 6.66667. The limits in the messages for kinds
  // 5 and 7 agree with n - c - 1: 6 for c = 3 and -1 for c = 10.
  const BernoulliRefusal cases[] = {
      {2, 0.5, 1, 0, "Average degree of vertices can be 0 at most!"},
      {1, 0.5, 2, 0, "Average degree of vertices can be -1 at most!"},
      {10, 7, 5, 3, "Average degree of vertices can be 6 at most!"},
      // Acyclic with d above (n - 1) / 2: every pair would be a line.
      {5, 2, 3, 0, "Average degree of vertices too large: probability of lines would be 1.00000!"},
      {10, 6, 6, 1, "Average degree of vertices too large: probability of lines would be 6.66667!"},
      {10, 1, 4, 0, "Number of vertices in the first subset must be between 1 and 9!"},
      {10, 1, 7, 10, "Average degree of vertices can be -1 at most!"},
      {10, -1, 2, 0, "Average degree of vertices cannot be negative!"},
      {10, 1, 8, 0, "Kind of Bernoulli/Poisson network must be between 1 and 7!"},
  };
  for (const BernoulliRefusal& c : cases) {
    RandomRun t;
    EXPECT_FALSE(GenerateBernoulliRandomNetwork(t.p, c.n, c.d, c.kind, c.c)) << c.message;
    EXPECT_EQ(t.Shown(), std::vector<std::string>{"Information: " + c.message});
    EXPECT_EQ(t.NetworkCount(), 0);
    // The partition into subsets comes only together with a network, so a refused bipartite kind
    // leaves none.
    EXPECT_EQ(t.p.Partitions.PartitionList, nullptr);
  }
}

// ---------------------------------------------------------------- scale-free

TEST(ScaleFree, DirectedGrowthFromTheCurrentSequence) {
  RandomRun t;
  // The initial graph takes one draw for each ordered pair: 0.385, 0.289, 0.080, 0.554, 0.635 and
  // 0.342 for (1,2), (1,3), (2,1), (2,3), (3,1) and (3,2). Those below 0.5 become arcs, which
  // leaves out (2,3) and (3,1).
  ASSERT_TRUE(GenerateScaleFreeWithRetries(t.p, 1, 1, 6, InfiniteInt, 3, 2, 0.5, 0.3, 0.3));
  // Capacity round(6*2 + 3 sqrt 12 + 6*0.5 + 3 sqrt 3) = 31. Initial graph on 1..3: (1,2), (1,3), (2,1),
  // (3,2); then ten grown lines until vertex 7 would join, whose line is dropped.
  EXPECT_EQ(LinesOf(t.Net()),
            Arcs({{1, 2}, {1, 3}, {2, 1}, {3, 2}, {1, 4}, {3, 1}, {4, 1}, {3, 2}, {4, 1}, {1, 5}}));
  EXPECT_EQ(t.Net().dimen, 6);
  EXPECT_EQ(t.Net().vsebina, "1. Directed Scale free random network (6)");
  EXPECT_EQ(t.LastCommand(), "N 1 SCALEF  [1 1 6 999999999 3 2.00000 0.50000 0.30000 0.30000] (6)");
  const std::vector<std::string>& r = t.Report();
  // Entries 4 to 11 repeat the parameters and 12 to 14 hold the totals. The final average is lines
  // divided by vertices, 10 / 6.
  const std::vector<std::string> head(r.begin() + 4, r.begin() + 12);
  EXPECT_EQ(r[2], " Directed scale free random network generator");
  EXPECT_EQ(head, (std::vector<std::string>{" Working...",
                                            " Maximum number of vertices: 6", " Average degree of vertices: 2.00000",
                                            " Initial Erdos-Renyi graph - number of vertices: 3",
                                            " Initial Erdos-Renyi graph - probability of lines: 0.5000000",
                                            " Alpha: 0.3000000", " Beta: 0.3000000",
                                            " -----------------------------------"}));
  EXPECT_EQ(r[12], " Final number of vertices: 6");
  EXPECT_EQ(r[13], " Final number of lines: 10");
  EXPECT_EQ(r[14], " Final average degree of vertices: 1.66666667");
}

TEST(ScaleFree, UndirectedFromTheNewestVertex) {
  RandomRun t;
  // After the initial edge 1-2 each new vertex brings one edge, in line with average degree 2, and
  // the newest vertex is one end of it.
  ASSERT_TRUE(GenerateScaleFreeWithRetries(t.p, 2, 2, 5, InfiniteInt, 2, 2, 0.5, 0.2, 0.2));
  EXPECT_EQ(LinesOf(t.Net()), Edges({{1, 2}, {1, 3}, {2, 4}, {2, 5}}));
  EXPECT_EQ(t.Net().vsebina, "1. Undirected Scale free random network (5)");
  EXPECT_EQ(t.LastCommand(), "N 1 SCALEF  [2 2 5 999999999 2 2.00000 0.50000 0.20000 0.20000] (5)");
}

TEST(ScaleFree, AcyclicOrientationAndLineLimit) {
  RandomRun t;
  // The number of vertices has no limit here, so the 300 lines end the growth. Alpha and beta
  // cannot both be positive for kind 3, and the positive one decides which way the arcs go.
  ASSERT_TRUE(GenerateScaleFreeWithRetries(t.p, 3, 1, InfiniteInt, 300, 4, 3, 0.2, 0.4, 0));
  EXPECT_EQ(t.Net().LineCount(), 300u);
  for (const Ln& l : LinesOf(t.Net())) EXPECT_LT(l.a, l.b);  // alpha > 0: smaller to larger
  ASSERT_TRUE(GenerateScaleFreeWithRetries(t.p, 3, 2, InfiniteInt, 300, 4, 3, 0.2, 0, 0.4));
  for (const Ln& l : LinesOf(t.Net())) EXPECT_GT(l.a, l.b);  // beta > 0: larger to smaller
  EXPECT_EQ(t.Net().vsebina, "2. Acyclic scale free random network (" + IntToText(t.Net().dimen) + ")");
}

TEST(ScaleFree, GivesUpAfterAHundredOverflows) {
  RandomRun t;
  // A line limit of 1 is the capacity too, and the initial graph of 5 vertices almost surely has more.
  EXPECT_FALSE(GenerateScaleFreeWithRetries(t.p, 1, 1, InfiniteInt, 1, 5, 2, 0.9, 0, 0));
  EXPECT_EQ(t.Shown(), std::vector<std::string>{"Warning: Generation not successful!"});
  EXPECT_EQ(t.NetworkCount(), 0);
  // Each attempt prints its header again, so 100 headers mean 100 attempts, while the warning is
  // shown once, after the last.
  int exceeded = 0, headers = 0;
  for (const std::string& line : t.Report()) {
    exceeded += line == " Number of lines exceeded 1 already when generating initial Erdos-Renyi graph. Next try.";
    headers += line == " Directed scale free random network generator";
  }
  EXPECT_EQ(exceeded, 100);
  EXPECT_EQ(headers, 100);
}

TEST(ScaleFree, EndsWhenNoSecondEndCanDiffer) {
  RandomRun t;
  // Acyclic, alpha 1: the initial graph is the arc 1 -> 2 and both ends are always the tail of a line,
  // vertex 1. The attempts give up instead of drawing for ever.
  EXPECT_FALSE(GenerateScaleFreeWithRetries(t.p, 3, 1, 10, InfiniteInt, 2, 2, 0.9, 1, 0));
  EXPECT_EQ(t.Shown(), std::vector<std::string>{"Warning: Generation not successful!"});
  EXPECT_EQ(t.NetworkCount(), 0);
}

// A smaller bound on the draws for a second end gives the attempts up sooner, with the same warning;
// the bound is the default again after its scope.
TEST(ScaleFree, TheBoundOnSecondEndDrawsCanBeLowered) {
  RandomRun t;
  {
    // The third value is the bound on draws for a second end. The end of the inner block destroys
    // the object, and that puts back the default checked after it.
    ScopedGrowthLimits few({1000000, 1000000, 10});
    EXPECT_FALSE(GenerateScaleFreeWithRetries(t.p, 3, 1, 10, InfiniteInt, 2, 2, 0.9, 1, 0));
    EXPECT_EQ(CurrentGrowthLimits().secondEndDraws, 10);
  }
  EXPECT_EQ(CurrentGrowthLimits().secondEndDraws, 1000000);
  EXPECT_EQ(t.Shown(), std::vector<std::string>{"Warning: Generation not successful!"});
  EXPECT_EQ(t.NetworkCount(), 0);
  // One such line for each of the 100 attempts shows that they ended by this bound and not by too
  // many lines.
  int gaveUp = 0;
  for (const std::string& line : t.Report()) gaveUp += line == " No second end of a line differs from its first end. Next try!";
  EXPECT_EQ(gaveUp, 100);
}

TEST(ScaleFree, OneInitialVertexGetsASecondOneFirst) {
  RandomRun t;
  // A single vertex has no partner and loops are not made, so no line can be drawn until a second
  // vertex is there.
  ASSERT_TRUE(GenerateScaleFreeWithRetries(t.p, 1, 1, 50, InfiniteInt, 1, 4, 0.5, 0.2, 0.2));
  EXPECT_EQ(t.Net().dimen, 50);
  for (const Ln& l : LinesOf(t.Net())) EXPECT_NE(l.a, l.b);
}

TEST(ScaleFree, RefusesParametersThatCannotEnd) {
  // InfiniteInt, logged as 999999999 in the macro lines above, means no limit. 999999998 is
  // therefore an ordinary limit and asks for room for that many lines.
  const struct {
    int kind, nv, nl, n0;
    double avg, p0, alpha, beta;
    std::string message;
  } cases[] = {
      {1, 100, InfiniteInt, 10, 0, 0.1, 0, 0, "Average degree of vertices must be above 0!"},
      {1, InfiniteInt, InfiniteInt, 10, 2, 0.1, 0, 0,
       "Constraint must be set to number of vertices or/and number of lines!"},
      {1, 100, 0, 10, 2, 0.1, 0, 0, "Maximum numbers of vertices and lines must be positive!"},
      {1, 100, InfiniteInt, 101, 2, 0.1, 0, 0,
       "Initial Erdos-Renyi graph: number of vertices must be between 1 and 100!"},
      {3, 100, InfiniteInt, 10, 2, 0.1, 0.2, 0.2, "Acyclic scale free network: Alpha and Beta cannot both be positive!"},
      {4, 100, InfiniteInt, 10, 2, 0.1, 0, 0, "Kind of scale free network must be 1, 2 or 3!"},
      {1, InfiniteInt, 999999998, 10, 2, 0.1, 0, 0, "Not enough memory!"},
  };
  for (const auto& c : cases) {
    RandomRun t;
    // A fixed budget of 1 GiB makes the last case independent of the machine the test runs on.
    t.p.state.MemoryBudget = uint64_t(1) << 30;
    EXPECT_FALSE(GenerateScaleFreeWithRetries(t.p, c.kind, 1, c.nv, c.nl, c.n0, c.avg, c.p0, c.alpha, c.beta));
    EXPECT_EQ(t.Shown(), std::vector<std::string>{"Information: " + c.message});
    EXPECT_TRUE(t.Report().empty());
  }
}

// ---------------------------------------------------------------- small world

TEST(SmallWorld, PairPositionsOfTheLowerTriangle) {
  // Positions count from 0 through the rows (2,1); (3,1) (3,2); (4,1) and so on, with the larger
  // vertex first. Row i holds i - 1 pairs.
  EXPECT_EQ(PairFromIndex(0), (std::pair<int64_t, int64_t>{2, 1}));
  EXPECT_EQ(PairFromIndex(1), (std::pair<int64_t, int64_t>{3, 1}));
  EXPECT_EQ(PairFromIndex(2), (std::pair<int64_t, int64_t>{3, 2}));
  EXPECT_EQ(PairFromIndex(3), (std::pair<int64_t, int64_t>{4, 1}));
  // Around large triangular numbers T(b) = b (b + 1) / 2, where the square root in reals is off.
  for (int64_t b : {int64_t(94906265), int64_t(3037000499) - 1, int64_t(1) << 31}) {
    // Rows 2 to b + 1 hold 1 + ... + b = T(b) pairs, so position T(b) opens row b + 2 and T(b) - 1
    // closes row b + 1. For b = 2 these are position 3, (4,1), and position 2, (3,2). For b =
    // 3037000498 the product b (b + 1) is just below the limit of int64_t.
    const int64_t tb = b * (b + 1) / 2;
    EXPECT_EQ(PairFromIndex(tb), (std::pair<int64_t, int64_t>{b + 2, 1})) << b;
    EXPECT_EQ(PairFromIndex(tb - 1), (std::pair<int64_t, int64_t>{b + 1, b})) << b;
  }
}

TEST(SmallWorld, RingEdgesDroppedAndReplaced) {
  RandomRun t;
  // Seven vertices with two neighbours ahead give 14 ring edges, and the count stays 14. A dropped
  // edge is no longer joined and may be drawn again: 5-4, 3-2 and 7-5 are ring edges among the
  // replacements.
  ASSERT_TRUE(GenerateSmallWorldNetwork(t.p, 7, 2, 0.3));
  // The geometric counter keeps seven ring edges and drops seven, each replaced by a pair not joined.
  EXPECT_EQ(LinesOf(t.Net()), Edges({{2, 1}, {4, 3}, {5, 3}, {6, 4}, {6, 5}, {7, 6}, {7, 1}, {4, 1}, {5, 1}, {5, 4},
                                     {3, 2}, {6, 2}, {7, 5}, {7, 3}}));
  EXPECT_TRUE(testing::PlainLines(t.Net()));
  EXPECT_EQ(t.Net().vsebina, "1. Small World random network [7,2,0.300] (7)");
  EXPECT_EQ(t.LastCommand(), "N 1 SMALLWORLD [7, 2, 0.300] (7)");
}

TEST(SmallWorld, ProbabilityNearZeroGivesTheRingLattice) {
  for (double prob : {0.00001, 0.0}) {
    RandomRun t;
    ASSERT_TRUE(GenerateSmallWorldNetwork(t.p, 9, 4, prob));
    Network& net = t.Net();
    EXPECT_EQ(net.LineCount(), 36u);
    // The lattice made by hand: vertex v with the four after it, counted round the circle. For v =
    // 9 and s = 1 the formula gives 9 % 9 + 1 = 1, kept as 1-9 because edges are listed with the
    // smaller end first. The lists are compared whole, so v has to run outside s, as in the
    // generator.
    std::vector<Ln> ring;
    for (int v = 1; v <= 9; ++v)
      for (int s = 1; s <= 4; ++s) ring.push_back({std::min(v, (v - 1 + s) % 9 + 1), std::max(v, (v - 1 + s) % 9 + 1), true});
    EXPECT_EQ(LinesOf(net), ring);
    std::vector<int> d = Degrees(net, 2);
    for (int v = 1; v <= 9; ++v) EXPECT_EQ(d[size_t(v)], 8);
  }
}

TEST(SmallWorld, NoLoopsNoMultipleEdgesAndTheEdgeCount) {
  RandomRun t;
  // The count is 2000 * 5 whatever the probability, since one new edge replaces each dropped one.
  ASSERT_TRUE(GenerateSmallWorldNetwork(t.p, 2000, 5, 0.7));
  EXPECT_EQ(t.Net().LineCount(), 10000u);
  std::set<std::pair<int, int>> seen;
  for (const Ln& l : LinesOf(t.Net())) {
    EXPECT_LT(l.a, l.b);
    EXPECT_TRUE(seen.insert({l.a, l.b}).second);
  }
  EXPECT_EQ(testing::CheckNetwork(t.Net()), "");
}

TEST(SmallWorld, EveryPairJoinedStaysWithinTheVertices) {
  // k = (n - 1) / 2 on odd n asks for all n (n - 1) / 2 pairs; the last replacement would draw the
  // position just past the triangle.
  RandomRun t;
  // 7 * 3 = 21 edges are all the pairs of seven vertices, so the last edge to be replaced has one
  // free pair left to find.
  ASSERT_TRUE(GenerateSmallWorldNetwork(t.p, 7, 3, 0.95));
  EXPECT_EQ(testing::CheckNetwork(t.Net()), "");
  EXPECT_EQ(t.Net().LineCount(), 21u);
  std::set<std::pair<int, int>> seen;
  for (const Ln& l : LinesOf(t.Net())) {
    EXPECT_LT(l.a, l.b);
    EXPECT_TRUE(seen.insert({l.a, l.b}).second);
  }
}

TEST(SmallWorld, RefusesNeighboursThatRepeatEdges) {
  RandomRun t;
  // On six vertices the third neighbour ahead is also the third behind, so 1-4 would come up from
  // both of its ends. The limit is (6 - 1) / 2 = 2 in whole numbers.
  EXPECT_FALSE(GenerateSmallWorldNetwork(t.p, 6, 3, 0.5));
  EXPECT_FALSE(GenerateSmallWorldNetwork(t.p, 6, 2, 1.0));
  EXPECT_EQ(t.Shown(), (std::vector<std::string>{
                           "Information: Number of linked neighbors on each side of a vertex must be between 1 and 2!",
                           "Information: Replacement probability must be at least 0 and below 1!"}));
  EXPECT_EQ(t.NetworkCount(), 0);
}

// ---------------------------------------------------------------- degrees from partitions

clu1& MakePartition(RandomRun& t, std::initializer_list<int> classes) {
  // The new partition becomes the current one, which is what generators without a partition
  // argument read. References returned by earlier calls go on naming their own partitions, and the
  // tests with two partitions rely on that.
  kazclu& cur = t.p.Partitions.CurrentPartition;
  NewPartition(t.p, t.p.Partitions.PartitionList, cur, int(classes.size()), true);
  int v = 1;
  for (int c : classes) cur->p[size_t(v++)] = c;
  return *cur;
}

TEST(RandomByPartition, OutputDegreesSimple) {
  RandomRun t;
  MakePartition(t, {2, 1, 3, 0});
  // The classes 2, 1, 3, 0 are the numbers of arcs out of vertices 1 to 4. Vertex 4 sends none but
  // can still be a head, as in 3 -> 4.
  ASSERT_TRUE(MakeRandomNetworkByPartition(t.p, true, true));
  EXPECT_EQ(LinesOf(t.Net()), Arcs({{1, 2}, {1, 3}, {2, 3}, {3, 2}, {3, 1}, {3, 4}}));
  // These vertices get no place on the circle; their coordinates stay 0.
  EXPECT_EQ(t.Net().vd[3]->x, 0);
  EXPECT_EQ(t.Net().vd[3]->y, 0);
  EXPECT_EQ(t.Net().vsebina, "1. Simple Random network - Output degrees defined by C1 (4)");
  EXPECT_EQ(t.LastCommand(), "N 1 RNDNP 1 1 TRUE (4)");
}

TEST(RandomByPartition, InputDegreesReverseTheArcs) {
  RandomRun t;
  MakePartition(t, {1, 0, 4});
  // The vertex that has the class is now the head: class 4 of vertex 3 gives four arcs into it,
  // and class 0 of vertex 2 gives none.
  ASSERT_TRUE(MakeRandomNetworkByPartition(t.p, false, false));
  // A class above n - 1 gives multiple arcs without the simple flag.
  EXPECT_EQ(LinesOf(t.Net()), Arcs({{2, 1}, {1, 3}, {1, 3}, {2, 3}, {2, 3}}));
  EXPECT_EQ(Degrees(t.Net(), 0), (std::vector<int>{0, 1, 0, 4}));
  EXPECT_EQ(t.Net().vsebina, "1. Random network - Input degrees defined by C1 (3)");
  EXPECT_EQ(t.LastCommand(), "N 1 RNDNP 1 0 FALSE (3)");
}

TEST(RandomByPartition, RefusesClassesThatAreNoDegrees) {
  // Three vertices allow two arcs from each in a simple network, so class 3 is too large there. A
  // single vertex with class 2 has no partner, and is refused even without the flag.
  const struct {
    std::initializer_list<int> classes;
    bool simple;
    std::string message;
  } cases[] = {
      {{1, 3, 0}, true, "Number in partition too large!"},
      {{1, -1, 0}, false, "Partition cannot represent degrees of vertices!"},
      {{1, 999999998, 0}, false, "Partition cannot represent degrees of vertices!"},
      {{2}, false, "Number in partition too large!"},
  };
  for (const auto& c : cases) {
    RandomRun t;
    MakePartition(t, c.classes);
    EXPECT_FALSE(MakeRandomNetworkByPartition(t.p, true, c.simple));
    EXPECT_EQ(t.Shown(), std::vector<std::string>{"Information: " + c.message});
    EXPECT_EQ(t.NetworkCount(), 0);
  }
}

TEST(RandomUndirectedByPartition, StubPairsAfterTheShuffle) {
  RandomRun t;
  MakePartition(t, {1, 2, 1, 2});
  // Each vertex stands in the list as often as its class says, and after the shuffle the entries
  // are joined two by two.
  ASSERT_TRUE(MakeRandomUndirectedByPartition(t.p));
  // Stubs 1 2 2 3 4 4; the shuffle (no reseeding) pairs them as 2-3, 4-4, 1-2.
  EXPECT_EQ(LinesOf(t.Net()), Edges({{2, 3}, {4, 4}, {1, 2}}));
  // The loop 4-4 uses both stubs of vertex 4 and counts twice in its degree, so the degrees equal
  // the classes.
  EXPECT_EQ(Degrees(t.Net(), 2), (std::vector<int>{0, 1, 2, 1, 2}));
  EXPECT_EQ(t.Net().vsebina, "1. Undirected random network with degrees defined by C1 (4)");
  EXPECT_EQ(t.LastCommand(), "N 1 RNDNPUN 1 (4)");
}

TEST(RandomUndirectedByPartition, OddSumRefusedAndTwoStubsMakeALoop) {
  RandomRun t;
  // The sum 3 would leave one stub without a partner.
  MakePartition(t, {1, 1, 1});
  EXPECT_FALSE(MakeRandomUndirectedByPartition(t.p));
  EXPECT_EQ(t.Shown(), std::vector<std::string>{"Information: Partition cannot represent degrees of vertices!"});
  EXPECT_EQ(t.NetworkCount(), 0);
  // Takes the place of the refused partition as the current one. Both stubs belong to vertex 1, so
  // a loop is the only possible result.
  MakePartition(t, {2, 0, 0});
  ASSERT_TRUE(MakeRandomUndirectedByPartition(t.p));
  EXPECT_EQ(LinesOf(t.Net()), Edges({{1, 1}}));
}

TEST(RandomDirectedByPartitions, InAndOutStubsPaired) {
  RandomRun t;
  clu1& ones = MakePartition(t, {1, 1, 1, 1});
  // One partition can give both the input and the output degrees, since its sum is then equal on
  // both sides.
  ASSERT_TRUE(MakeRandomDirectedByPartitions(t.p, ones, ones));
  EXPECT_EQ(LinesOf(t.Net()), Arcs({{2, 3}, {4, 1}, {1, 4}, {3, 2}}));
  EXPECT_EQ(t.Net().vsebina,
            "1. Directed random network with input degrees defined by C1 and output degrees by C1 (4)");
  EXPECT_EQ(t.LastCommand(), "N 1 RNDNPINOUT 1 1 (4)");

  clu1& in = MakePartition(t, {2, 0, 1});
  clu1& out = MakePartition(t, {0, 2, 1});
  // The first call has moved the sequence on and this generator does not reseed, so the seed is
  // set again to make the arcs below independent of that call.
  t.p.random.seed = 12345;
  ASSERT_TRUE(MakeRandomDirectedByPartitions(t.p, in, out));
  // The heads 1, 1, 3 meet the tails 2, 2, 3. The arc 2 -> 1 comes twice and 3 -> 3 is a loop;
  // both are kept, because dropping them would change the degrees.
  EXPECT_EQ(LinesOf(t.Net()), Arcs({{2, 1}, {3, 3}, {2, 1}}));
  EXPECT_EQ(Degrees(t.Net(), 0), (std::vector<int>{0, 2, 0, 1}));
  EXPECT_EQ(Degrees(t.Net(), 1), (std::vector<int>{0, 0, 2, 1}));
  // The input partition, number 2, comes first in the line, and the output partition, number 3,
  // second.
  EXPECT_EQ(t.LastCommand(), "N 2 RNDNPINOUT 2 3 (3)");
}

TEST(RandomDirectedByPartitions, RefusesUnequalSumsAndSizes) {
  RandomRun t;
  // a and b have the sums 2 and 3, so one arc end would be left over. a and c have equal sums, so
  // what refuses them is their size, 2 against 3.
  clu1& a = MakePartition(t, {1, 1});
  clu1& b = MakePartition(t, {1, 2});
  clu1& c = MakePartition(t, {1, 1, 0});
  EXPECT_FALSE(MakeRandomDirectedByPartitions(t.p, a, b));
  EXPECT_FALSE(MakeRandomDirectedByPartitions(t.p, a, c));
  EXPECT_EQ(t.Shown(), (std::vector<std::string>{
                           "Information: Partitions cannot represent input and output degrees of vertices!",
                           "Warning: Select two partitions of same dimensions first!"}));
  EXPECT_EQ(t.NetworkCount(), 0);
}

}  // namespace
}  // namespace tulvo
