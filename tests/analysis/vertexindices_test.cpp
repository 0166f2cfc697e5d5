// Structural holes, hubs and authorities, important vertices, harmonic function, centers, diffusion and
// clustering coefficients: the cases worked by hand, and the fast counts against plain references.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "drawing/draw.h"
#include "analysis/coefficients.h"
#include "analysis/holes.h"
#include "analysis/hubauth.h"
#include "analysis_testing.h"
#include "model/cluster.h"
#include "model/vector.h"

namespace tulvo {
namespace {

using testing::L;
using testing::LogLines;
using testing::MakeNetwork;
using testing::ReportLines;
using testing::TestRun;
using testing::Values;

// Entry 0 of a vector is left out: vertices count from 1, so result k belongs to vertex k + 1.
std::vector<double> IndicesVectorValues(const vec& v) { return std::vector<double>(v.p.begin() + 1, v.p.end()); }
std::vector<double> IndicesCurrent(TestRun& t) { return IndicesVectorValues(*t.p.Vectors.CurrentVector); }
// The whole line must match, leading blanks included, which is why callers write texts such as "
// 100.00% finished." with their first space.
bool IndicesReported(TestRun& t, const std::string& line) {
  for (const std::string& r : ReportLines(t))
    if (r == line) return true;
  return false;
}
void IndicesExpectNear(const std::vector<double>& got, const std::vector<double>& want, double tol = 1e-12) {
  // A failed ASSERT leaves this helper alone, not the calling test. It has to come first, since
  // the loop reads want at the indices of got.
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], tol) << "entry " << k + 1;
}

// ---------------------------------------------------------------- structural holes

TEST(StructuralHoles, HandWorkedCases) {
  struct Case {
    int n;
    std::vector<L> lines;
    std::vector<double> constraints;
  };
  // With k equal ties the star's centre puts 1/3 of its strength in each leaf and the leaves are
  // not joined, so its constraint is 3 * (1/3)^2 = 1/3. A leaf has its whole strength in one tie
  // and gets 1.
  const double k = 3;
  for (const Case& c : {
           Case{2, {{1, 2, true, 5}}, {1, 1}},
           Case{4, {{1, 2, true, 2}, {1, 3, true, 2}, {1, 4, true, 2}}, {1 / k, 1, 1, 1}},
           Case{3, {{1, 2, true}, {2, 3, true}, {1, 3, true}}, {1.125, 1.125, 1.125}},
           Case{3, {{1, 2, false, 3}}, {1, 1, 1}},  // vertex 3 has no lines
       }) {
    // In the triangle each tie has proportion 0.5 and one detour of 0.5 * 0.5, so it gives 0.75^2
    // = 0.5625 and two ties give 1.125. A vertex without lines is expected to get 1, not 0.
    TestRun t;
    Network& input = MakeNetwork(t, c.n, c.lines);
    // The count is taken before the run, because the computation must leave the input's lines as
    // they were and make another network current.
    const uint32_t lines = input.LineCount();
    ComputeStructuralHoles(t.p);
    IndicesExpectNear(IndicesCurrent(t), c.constraints);
    EXPECT_EQ(input.LineCount(), lines);
    EXPECT_NE(t.p.nets.CurrentNetwork, &input);
  }
}

TEST(StructuralHoles, TriangleGivesItsNetworksAndTitles) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 2, true}, {2, 3, true}, {1, 3, true}});
  ComputeStructuralHoles(t.p);
  // The input is N1, the proportional strengths become N2 and the dyadic constraint N3, which ends
  // up as the current network. The three edges turn into six arcs because a constraint is stated
  // separately for both directions of a pair.
  const Network& dyadic = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(dyadic.vsebina, "3. Dyadic constraint in N1 (3)");
  EXPECT_EQ(dyadic.LineCount(), 6u);
  ForEachLine(dyadic, [&](LineRef, const Line& L) {
    EXPECT_FALSE(L.edge);
    EXPECT_DOUBLE_EQ(L.val, 0.5625);
  });
  // The second network in the list is the proportional one: a triangle's vertex splits its
  // strength evenly over two neighbours, so every arc carries 0.5.
  const Network& prop = *t.p.nets.NetworkList->nasl;
  EXPECT_EQ(prop.vsebina, "2. Proportional strength network of N1 (3)");
  ForEachLine(prop, [&](LineRef, const Line& L) { EXPECT_DOUBLE_EQ(L.val, 0.5); });
  EXPECT_EQ(t.p.Vectors.CurrentVector->vsebina, "1. Aggregate constraint in N1 (3)");
  EXPECT_EQ(LogLines(t).back(), "V 1 STRHOLES 1 (3)");
  EXPECT_TRUE(IndicesReported(t, "Structural Holes"));
  EXPECT_TRUE(IndicesReported(t, " 100.00% finished."));
}

TEST(StructuralHoles, ZeroStrengthsGiveTheMissingValue) {
  TestRun t;
  // Vertex 1 has a tie, but its total strength is 0, so its proportions would be 0 / 0. The result
  // must be the missing value 999999998 there, without spoiling vertices 2 and 3, whose totals are
  // 1.
  MakeNetwork(t, 3, {{1, 2, true, 0}, {2, 3, true, 1}});
  ComputeStructuralHoles(t.p);
  const std::vector<double> c = IndicesCurrent(t);
  EXPECT_EQ(c[0], 999999998);
  EXPECT_TRUE(std::isfinite(c[1]));
  EXPECT_TRUE(std::isfinite(c[2]));
}

// Burt's constraint by its definition, over the prepared ties: z(i, j) sums the arcs i -> j plus half
// of every edge; lines only count between distinct vertices.
std::vector<double> BruteConstraints(const Network& net) {
  const int n = net.dimen;
  // Both tables are n + 1 wide so that vertex numbers index them directly. A tie is recorded apart
  // from its strength, so a line of value 0 still joins its two vertices.
  std::vector<std::vector<double>> z(size_t(n) + 1, std::vector<double>(size_t(n) + 1, 0));
  std::vector<std::vector<bool>> tie(size_t(n) + 1, std::vector<bool>(size_t(n) + 1, false));
  std::vector<bool> any(size_t(n) + 1, false);
  ForEachLine(net, [&](LineRef, const Line& L) {
    // This is set before loops are dropped: a vertex whose only line is a loop counts as having
    // lines and ends with constraint 0, while a vertex without lines gets 1.
    any[size_t(L.i)] = any[size_t(L.j)] = true;
    if (L.i == L.j) return;
    int a, b;
    GetArcEnds(L, a, b);
    if (L.edge) {
      // Half the value goes each way, so z(a, b) + z(b, a) grows by the full value, just as it
      // does for an arc. Edges and arcs of equal value therefore weigh the same in prop.
      z[size_t(a)][size_t(b)] += L.val / 2;
      z[size_t(b)][size_t(a)] += L.val / 2;
    } else {
      z[size_t(a)][size_t(b)] += L.val;
    }
    tie[size_t(a)][size_t(b)] = tie[size_t(b)][size_t(a)] = true;
  });
  // The share of i's total strength that goes to j, both directions added. It is not symmetric,
  // because the divisor belongs to i: in a star with three equal ties prop(centre, leaf) is 1/3
  // and prop(leaf, centre) is 1. It is called for tied pairs alone, so i has at least one line in
  // the total.
  auto prop = [&](int i, int j) {
    double total = 0;
    for (int k = 1; k <= n; ++k) total += z[size_t(i)][size_t(k)] + z[size_t(k)][size_t(i)];
    return (z[size_t(i)][size_t(j)] + z[size_t(j)][size_t(i)]) / total;
  };
  std::vector<double> c(size_t(n) + 1, 0);
  for (int i = 1; i <= n; ++i) {
    if (!any[size_t(i)]) {
      c[size_t(i)] = 1;
      continue;
    }
    for (int j = 1; j <= n; ++j) {
      if (!tie[size_t(i)][size_t(j)]) continue;
      double x = prop(i, j);
      // The detours over q need no test for q == i or q == j, since loops never enter tie and its
      // diagonal stays false.
      for (int q = 1; q <= n; ++q)
        if (tie[size_t(i)][size_t(q)] && tie[size_t(q)][size_t(j)]) x += prop(i, q) * prop(q, j);
      c[size_t(i)] += x * x;
    }
  }
  return c;
}

// A hub joined to every other vertex, with a few more lines among the others: the two-step paths of a
// pair next to the hub are found from the side of the pair's few neighbours.
TEST(StructuralHoles, AgreesWithTheDefinitionAroundAHub) {
  // The fixed seed makes the same networks come up in every run, so a reported round number can be
  // replayed.
  std::mt19937 gen(7);
  for (int round = 0; round < 6; ++round) {
    TestRun t;
    const int n = 40;
    std::vector<L> lines;
    // Multiples of 3 point to the hub and the other vertices are pointed at by it. This matters in
    // odd rounds, where the lines are arcs; even rounds join the hub by edges.
    for (int v = 2; v <= n; ++v) lines.push_back({v % 3 ? 1 : v, v % 3 ? v : 1, round % 2 == 0, double(1 + gen() % 4)});
    // Both ends are drawn from 2 to 40 independently, so loops and parallel lines occur too. The
    // draws stand in a braced list, which is evaluated from left to right, so their order is
    // fixed.
    for (int k = 0; k < 30; ++k) lines.push_back({2 + int(gen() % (n - 1)), 2 + int(gen() % (n - 1)), gen() % 2 == 0, 2});
    const Network& net = MakeNetwork(t, n, lines);
    // The reference is worked out before the run, from the network as it was entered.
    const std::vector<double> expected = BruteConstraints(net);
    ComputeStructuralHoles(t.p);
    const vec& got = *t.p.Vectors.CurrentVector;
    for (int v = 1; v <= n; ++v) EXPECT_NEAR(got.p[size_t(v)], expected[size_t(v)], 1e-12) << round << " " << v;
  }
}

TEST(StructuralHoles, AgreesWithTheDefinitionOnRandomNetworks) {
  std::mt19937 gen(112);
  for (int round = 0; round < 30; ++round) {
    TestRun t;
    const int n = 2 + int(gen() % 10);
    // The last argument cycles through 0, 0.5 and 1, since % and * group from the left.
    const Network& net = testing::RandomNetwork(t, gen, n, int(gen() % (3 * n)), round % 3 * 0.5);
    const std::vector<double> expected = BruteConstraints(net);
    ComputeStructuralHoles(t.p);
    const vec& got = *t.p.Vectors.CurrentVector;
    for (int v = 1; v <= n; ++v) EXPECT_NEAR(got.p[size_t(v)], expected[size_t(v)], 1e-12) << round << " " << v;
  }
}

// ---------------------------------------------------------------- hubs and authorities

TEST(HubsAuthorities, UndirectedStar) {
  TestRun t;
  MakeNetwork(t, 5, {{1, 2, true}, {1, 3, true}, {1, 4, true}, {1, 5, true}});
  // Ten hubs and ten authorities are asked of five vertices, so all of them must be marked in both
  // roles without running past the end.
  ComputeHubsAuthorities(t.p, 10, 10);
  const double r5 = std::sqrt(5.0);
  const vec& hubs = *t.p.Vectors.VectorList;
  // Both weight vectors have length 1: five hubs of 1/5 squared weight each, and for the
  // authorities 4/5 + 4 * 1/20 = 1.
  IndicesExpectNear(IndicesVectorValues(hubs), {1 / r5, 1 / r5, 1 / r5, 1 / r5, 1 / r5});
  EXPECT_EQ(hubs.vsebina, "1. Hub Weights of N1 (5)");
  IndicesExpectNear(IndicesCurrent(t), {2 / r5, 1 / (2 * r5), 1 / (2 * r5), 1 / (2 * r5), 1 / (2 * r5)});
  EXPECT_EQ(t.p.Vectors.CurrentVector->vsebina, "2. Authority Weights of N1 (5)");
  // Each leaf lies 2/r5 - 1/(2 * r5) = 1.5/r5 below the centre, and the four gaps add up to 6/r5.
  // The expected centralization is that sum divided by the square root of 2, about 1.897.
  EXPECT_NEAR(t.p.CommandResults[1], 6 / std::sqrt(10.0), 1e-12);
  EXPECT_TRUE(IndicesReported(t, "Network Eigenvector Centralization = 1.89736660"));
  EXPECT_TRUE(IndicesReported(t, "         2 iterations."));
  EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{2, 2, 2, 2, 2}));
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "1. Hubs and Authorities of N1 (5, hubs=10, auth=10)");
  EXPECT_EQ(LogLines(t).back(), "C 1 HUBSAUTH 1 [10,10] (5)");
}

TEST(HubsAuthorities, DirectedStarMarksTheLowestAmongEqualWeights) {
  TestRun t;
  MakeNetwork(t, 5, {{1, 2}, {1, 3}, {1, 4}, {1, 5}});
  ComputeHubsAuthorities(t.p, 1, 1);
  IndicesExpectNear(IndicesVectorValues(*t.p.Vectors.VectorList), {1, 0, 0, 0, 0});
  IndicesExpectNear(IndicesCurrent(t), {0, 0.5, 0.5, 0.5, 0.5});
  // Class 3 marks a vertex that is a hub only, 1 an authority only, 2 both and 0 neither. Vertices
  // 2 to 5 tie at 0.5 and a single authority is wanted, so the lowest number, 2, takes the mark.
  EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{3, 1, 0, 0, 0}));
  EXPECT_EQ(t.p.CommandResults[1], -999999999);  // arcs: no centralization
}

TEST(HubsAuthorities, NoLinesLeavesNothingToDivideBy) {
  TestRun t;
  MakeNetwork(t, 3, {});
  ComputeHubsAuthorities(t.p, 2, 2);
  // Without lines the weights cannot be scaled to length 1, so they become the missing value.
  // Missing weights must not be marked either, although two hubs and two authorities were asked
  // for.
  EXPECT_EQ(IndicesCurrent(t), (std::vector<double>{999999998, 999999998, 999999998}));
  EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(t.p.CommandResults[1], -999999999);
}

TEST(HubsAuthorities, MarkTopValuesRepeatsTheSearchForTheLargest) {
  struct Case {
    std::vector<double> values;
    int count;
    std::vector<int> marked;
  };
  // The marks agree with a search that sets each found value to 0 and starts again. In {0, 2, 0}
  // it finds entry 2, then the first zero, entry 1, and then entry 1 again, so three searches mark
  // two entries. In {-1, 2, -3} the zero left at entry 2 beats the negatives, and nothing else
  // gets marked. The missing value 999999998 is passed over, large as it is.
  for (const Case& c : {Case{{3, 5, 5, 1}, 2, {2, 3}}, Case{{3, 5, 5, 1}, 9, {1, 2, 3, 4}},
                        Case{{0, 2, 0}, 3, {1, 2}}, Case{{-1, 2, -3}, 3, {2}}, Case{{-1, -2}, 2, {1}},
                        Case{{4, 0, 2}, 0, {}}, Case{{999999998, 1, 2}, 2, {2, 3}}}) {
    // The reference: the repeated search itself.
    std::vector<double> v(1, 0.0);
    v.insert(v.end(), c.values.begin(), c.values.end());
    const int n = int(c.values.size());
    // Starting from 7 shows whether unmarked entries are really cleared: one left untouched would
    // be collected as marked.
    std::vector<uint8_t> marks(size_t(n) + 1, 7);
    MarkTopValues(v, 1, n, c.count, marks);
    std::vector<int> got;
    for (int k = 1; k <= n; ++k)
      if (marks[size_t(k)]) got.push_back(k);
    EXPECT_EQ(got, c.marked) << c.count;
  }
}

TEST(ImportantVertices, RowsAndColumnsOfATwoModeNetwork) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 2, true}});
  // A one-mode network is refused with a message before any vector is made, so the later weights
  // still get vector number 1.
  EXPECT_FALSE(ComputeImportantVertices(t.p, 1, 1));
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].text, "Not a 2-Mode network!");
  EXPECT_EQ(t.p.Vectors.VectorList, nullptr);

  // Rows 1, 2; columns 3, 4: row 1 meets both columns, row 2 only column 3.
  MakeNetwork(t, 4, {{1, 3, true}, {1, 4, true}, {2, 3, true}}, 2);
  ASSERT_TRUE(ComputeImportantVertices(t.p, 1, 1));
  const std::vector<double> w = IndicesCurrent(t);
  // Rows and columns are scaled apart, each set to length 1, so the squares of all four weights
  // add up to 2.
  EXPECT_NEAR(w[0] * w[0] + w[1] * w[1], 1, 1e-9);
  EXPECT_NEAR(w[2] * w[2] + w[3] * w[3], 1, 1e-9);
  EXPECT_GT(w[0], w[1]);
  EXPECT_GT(w[2], w[3]);
  // The top row gets class 1 and the top column class 2. With one of each asked for, row 2 and
  // column 4 stay 0.
  EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{1, 0, 2, 0}));
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "1. Important vertices of N2 (4, hubs=1, auth=1)");
  EXPECT_EQ(t.p.Vectors.CurrentVector->vsebina, "1. Weights of N2 (4)");
  EXPECT_EQ(LogLines(t).back(), "C 1 IMPVERT 2 [1,1] (4)");
}

// ---------------------------------------------------------------- harmonic function

// Vector, partition and permutation of n entries, made current.
void HarmonicObjects(TestRun& t, const std::vector<double>& values, const std::vector<int>& classes) {
  // The inputs come from 0-based lists and are stored from entry 1 on. The permutation is the
  // identity, so vertices are taken in number order.
  const int n = int(values.size());
  NewVector(t.p, t.p.Vectors.VectorList, t.p.Vectors.CurrentVector, n);
  NewPartition(t.p, t.p.Partitions.PartitionList, t.p.Partitions.CurrentPartition, n, true);
  NewPartition(t.p, t.p.Partitions.PermutationList, t.p.Partitions.CurrentPermutation, n, false);
  for (int v = 1; v <= n; ++v) {
    t.p.Vectors.CurrentVector->p[size_t(v)] = values[size_t(v) - 1];
    t.p.Partitions.CurrentPartition->p[size_t(v)] = classes[size_t(v) - 1];
    t.p.Partitions.CurrentPermutation->p[size_t(v)] = v;
  }
}

TEST(HarmonicFunction, PathBetweenTwoFixedVertices) {
  for (bool once : {true, false}) {
    TestRun t;
    MakeNetwork(t, 3, {{1, 2, true}, {2, 3, true}});
    // Class 1 holds vertices 1 and 3 at their values 0 and 1; vertex 2, in class 0, takes the mean
    // of its neighbours, 0.5.
    HarmonicObjects(t, {0, 0, 1}, {1, 0, 1});
    t.p.nets.DirectionMode = DirAll;
    ASSERT_TRUE(ComputeHarmonicFunction(t.p, once, false));
    EXPECT_EQ(IndicesCurrent(t), (std::vector<double>{0, 0.5, 1}));
    // When iterating, the first pass moves vertex 2 to 0.5 and a second one is needed to see that
    // nothing changes any more, hence 2 against 1.
    EXPECT_TRUE(IndicesReported(t, once ? "1 iterations done!" : "2 iterations done!"));
    EXPECT_EQ(t.p.Vectors.CurrentVector->vsebina,
              once ? "2. Harmonic of V1 acc. to  (1, new) all neighbours in N1, using P1 and C1 (3)"
                   : "2. Harmonic of V1 acc. to  (it., new) all neighbours in N1, using P1 and C1 (3)");
    EXPECT_EQ(LogLines(t).back(), once ? "V 2 HARMFUNC 1 1 1 1 [2] TRUE FALSE (3)" : "V 2 HARMFUNC 1 1 1 1 [2] FALSE FALSE (3)");
  }
}

TEST(HarmonicFunction, IsolatedVertexKeepsItsValueAndSizesAreChecked) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 2, true}});
  HarmonicObjects(t, {4, 2, 7}, {1, 0, 0});
  t.p.nets.DirectionMode = DirIn;
  ASSERT_TRUE(ComputeHarmonicFunction(t.p, false, true));
  // Vertex 1 is fixed at 4 and is the sole neighbour of vertex 2, which takes over its value; the
  // edge counts as incoming at vertex 2. Vertex 3 has no neighbours to average and keeps 7.
  EXPECT_EQ(IndicesCurrent(t), (std::vector<double>{4, 4, 7}));
  EXPECT_NE(t.p.Vectors.CurrentVector->vsebina.find("(it., old) in neighbours"), std::string::npos);

  // The new network with 4 vertices becomes current while vector, partition and permutation still
  // have 3 entries, so the sizes no longer agree.
  MakeNetwork(t, 4, {});
  EXPECT_FALSE(ComputeHarmonicFunction(t.p, false, false));
  EXPECT_EQ(t.dialogs.shown.back().text, "Network, Vector, Partition and Permutation of equal size needed!");
}

// ---------------------------------------------------------------- centers

TEST(Centers, StarPassesItsMassToTheCentre) {
  TestRun t;
  MakeNetwork(t, 4, {{2, 1, true}, {3, 1, true}, {1, 4, true}});
  // Every vertex starts with 1. The three leaves hand theirs to the centre, which ends with 1 + 3
  // = 4, and they are left with 0.
  ComputeCenters(t.p, 'u', 'u');
  EXPECT_EQ(IndicesCurrent(t), (std::vector<double>{4, 0, 0, 0}));
  EXPECT_EQ(t.p.Vectors.CurrentVector->vsebina, "1. Centers in N1 [u,u ] (4)");
  EXPECT_EQ(LogLines(t).back(), "V 1 CENTERS 1 u u");
  EXPECT_TRUE(IndicesReported(t, " 100.00% finished."));
  // Weighted start: the leaves start with their degree 1, the centre with 3.
  ComputeCenters(t.p, 'w', 'w');
  // The total is kept here as well: 3 of its own plus 1 from each of three leaves makes 6.
  EXPECT_EQ(IndicesCurrent(t), (std::vector<double>{6, 0, 0, 0}));
}

TEST(Centers, WeightedPassingSplitsByTheDegreesOfTheReceivers) {
  TestRun t;
  // Vertex 1 (degree 1) next to 2 (degree 2)... a path 1 - 2 - 3 - 4 and 3 - 5: degrees 1, 2, 3, 1, 1.
  MakeNetwork(t, 5, {{1, 2, true}, {2, 3, true}, {3, 4, true}, {3, 5, true}});
  // The first letter sets the start, here 1 for each of the five vertices, and the second the way
  // of passing. Mass is moved, not copied, so vertex 3 collects 1 + 1 + 1 + 2 = 5, the whole of
  // it.
  ComputeCenters(t.p, 'u', 'w');
  // 1 passes 1 to 2; 4 and 5 pass 1 each to 3; then 2 (mass 2) passes to 3.
  EXPECT_EQ(IndicesCurrent(t), (std::vector<double>{0, 0, 5, 0, 0}));
}

// ---------------------------------------------------------------- diffusion

// The rounds as written, testing every vertex in every round.
std::vector<int> BruteDiffusion(const Network& net, const std::vector<double>& threshold, const std::set<int>& seed) {
  const int n = net.dimen;
  // p holds the round in which a vertex adopted, 0 for not yet. indeg and adopted both count
  // lines, not neighbours, so parallel lines weigh in the share as often as they occur.
  std::vector<int> p(size_t(n) + 1, 0), indeg(size_t(n) + 1, 0), adopted(size_t(n) + 1, 0);
  ForEachLine(net, [&](LineRef, const Line& L) {
    int a, b;
    GetArcEnds(L, a, b);
    ++indeg[size_t(b)];
    // An edge can bring the diffusion in at either end, so it is counted at both.
    if (L.edge) ++indeg[size_t(a)];
  });
  for (int v : seed) p[size_t(v)] = 1;
  // There is no loop condition: a round that adds nobody breaks out. This must happen, since every
  // other round takes at least one vertex out of the 0 class.
  for (int step = 1;; ) {
    for (int u = 1; u <= n; ++u) {
      // Only those who adopted in the latest round spread. Earlier ones have already been counted,
      // and counting them again would push the share above its true value.
      if (p[size_t(u)] != step) continue;
      const LineRef tail = net.vl[size_t(u)];
      for (LineRef e = FirstLineAt(net, tail, u, DirOut); e; e = NextLineAt(net, tail, e, u, DirOut))
        ++adopted[size_t(OtherLineEnd(net.line(e), u))];
    }
    // The step moves on between spreading and testing, so newcomers carry the number the next
    // spreading loop looks for. On the path 1 -> 2 -> 3 with seed 1, vertex 2 gets 2 and vertex 3
    // gets 3.
    ++step;
    bool any = false;
    // The shares are complete before this loop and do not change in it, so a vertex adopting now
    // affects others in the next round at the earliest. A vertex without incoming lines never
    // adopts, even at threshold 0, and the same test keeps the division from having a zero
    // divisor.
    for (int w = 1; w <= n; ++w)
      if (p[size_t(w)] == 0 && indeg[size_t(w)] > 0 &&
          double(adopted[size_t(w)]) / indeg[size_t(w)] >= threshold[size_t(w)]) {
        p[size_t(w)] = step;
        any = true;
      }
    if (!any) break;
  }
  return std::vector<int>(p.begin() + 1, p.end());
}

void MakeSeed(TestRun& t, const std::vector<int>& members) {
  // A reference to the current cluster pointer itself, so that once NewCluster has set it, the
  // members go into the new cluster. The size is counted by hand next to each append.
  kazsku& c = t.p.Clusters.CurrentCluster;
  NewCluster(t.p, t.p.Clusters.ClusterList, c);
  for (int v : members) {
    AppendCircular(c->k, v);
    ++c->dimen;
  }
}

TEST(Diffusion, DirectedPathAndThresholds) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 2}, {2, 3}});
  NewVector(t.p, t.p.Vectors.VectorList, t.p.Vectors.CurrentVector, 3);
  // The leading 0 fills the unused entry 0. A threshold of 1 means that all incoming lines must
  // come from adopters.
  t.p.Vectors.CurrentVector->p = {0, 1, 1, 1};
  MakeSeed(t, {1});
  ASSERT_TRUE(ComputeDiffusionPartition(t.p));
  EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "1. Diffusion partition of N1 according to V1 and Cluster1 (3)");
  EXPECT_EQ(LogLines(t).back(), "C 1 DIFFUS 1 1 1 (3)");
  // The share cannot exceed 1, so vertex 3 with threshold 1.5 stays at 0, not reached.
  t.p.Vectors.CurrentVector->p[3] = 1.5;
  ASSERT_TRUE(ComputeDiffusionPartition(t.p));
  EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{1, 2, 0}));

  MakeSeed(t, {2, 4});
  EXPECT_FALSE(ComputeDiffusionPartition(t.p));
  EXPECT_EQ(t.dialogs.shown.back().text, "Value in Cluster: 4 larger than dimension of network!");
  // The refused call makes no partition: the current one is still number 2, from the second
  // successful run.
  EXPECT_EQ(t.p.Partitions.CurrentPartition->oznaka_tabele, 2);
}

TEST(Diffusion, AgreesWithRoundsOverAllVertices) {
  std::mt19937 gen(116);
  for (int round = 0; round < 40; ++round) {
    TestRun t;
    const int n = 2 + int(gen() % 15);
    const Network& net = testing::RandomNetwork(t, gen, n, int(gen() % (3 * n)), round % 3 * 0.4);
    NewVector(t.p, t.p.Vectors.VectorList, t.p.Vectors.CurrentVector, n);
    std::vector<double> th(size_t(n) + 1, 0);
    // Thresholds run from -0.25 to 0.75 in quarters. At 0 or below a vertex with an incoming line
    // adopts in the first round, whoever its neighbours are.
    for (int v = 1; v <= n; ++v) th[size_t(v)] = t.p.Vectors.CurrentVector->p[size_t(v)] = double(gen() % 5) / 4 - 0.25;
    // A set, so that drawing the same vertex twice gives a cluster of one member rather than a
    // repeated one.
    std::set<int> seed{1 + int(gen() % n), 1 + int(gen() % n)};
    MakeSeed(t, std::vector<int>(seed.begin(), seed.end()));
    ASSERT_TRUE(ComputeDiffusionPartition(t.p));
    EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), BruteDiffusion(net, th, seed)) << round;
  }
}

// ---------------------------------------------------------------- clustering coefficients

TEST(ClusteringCoefficients, TriangleAndStar) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 2, true}, {2, 3, true}, {1, 3, true}});
  ASSERT_TRUE(ComputeClusteringCoefficients(t.p, false));
  EXPECT_EQ(IndicesCurrent(t), (std::vector<double>{1, 1, 1}));
  EXPECT_EQ(IndicesVectorValues(*t.p.Vectors.VectorList), (std::vector<double>{1, 1, 1}));
  EXPECT_EQ(t.p.CommandResults[1], 1);
  EXPECT_EQ(t.p.CommandResults[2], 1);
  // The two neighbours of each vertex are joined by one edge, which counts twice, so the entry is
  // 2. That equals the 2 * 1 possible ordered pairs, hence a coefficient of 1.
  EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "1. Number of lines among vertices in 1-neighbourhood of N1 (3)");
  EXPECT_EQ(t.p.Vectors.VectorList->vsebina, "1. Clustering Coefficients CC1 in N1 (3)");
  EXPECT_EQ(t.p.Vectors.CurrentVector->vsebina, "2. Clustering Coefficients CC1' in N1 (3)");
  EXPECT_EQ(LogLines(t).back(), "V 2 CLUSTCOEFF 1 (3)");
  EXPECT_TRUE(IndicesReported(t, " Watts-Strogatz Clustering Coefficient: 1.00000000"));
  EXPECT_TRUE(IndicesReported(t, " Network Clustering Coefficient (Transitivity): 1.00000000"));

  MakeNetwork(t, 4, {{1, 2, true}, {1, 3, true}, {1, 4, true}});
  ASSERT_TRUE(ComputeClusteringCoefficients(t.p, false));
  // No lines join the leaves, so the centre has 0. A leaf has a single neighbour and no pair to
  // judge, so it gets the missing value, not 0.
  EXPECT_EQ(IndicesCurrent(t), (std::vector<double>{0, 999999998, 999999998, 999999998}));
}

TEST(ClusteringCoefficients, MultipleLinesAreRefused) {
  TestRun t;
  MakeNetwork(t, 2, {{1, 2}, {1, 2}});
  EXPECT_FALSE(ComputeClusteringCoefficients(t.p, false));
  EXPECT_EQ(t.dialogs.shown.back().text,
            "Clustering Coefficients cannot be computed since the network contains multiple lines!");
  // The refusal comes before any result is made: neither list has an entry.
  EXPECT_EQ(t.p.Vectors.VectorList, nullptr);
  EXPECT_EQ(t.p.Partitions.PartitionList, nullptr);
  // Opposite arcs are not multiple lines, but an edge next to an arc on the same pair is, because
  // the edge already covers both directions.
  MakeNetwork(t, 2, {{1, 2}, {2, 1}});
  EXPECT_TRUE(ComputeClusteringCoefficients(t.p, false));
  MakeNetwork(t, 2, {{1, 2, true}, {2, 1}});
  EXPECT_FALSE(ComputeClusteringCoefficients(t.p, true));
}

// The counts as written: the (2-)neighbourhood collected, then every line among it counted once from
// its smaller end, an edge twice.
std::vector<int> BruteNeighbourhoodLines(const Network& net, bool two) {
  const int n = net.dimen;
  std::vector<int> counts;
  for (int i = 1; i <= n; ++i) {
    std::set<int> members;
    // Runs f over all lines at v in either direction, with the vertex at the other end. A
    // neighbour comes up once per line, so the callers gather into a set.
    auto around = [&](int v, auto&& f) {
      const LineRef tail = net.vl[size_t(v)];
      for (LineRef e = FirstLineAt(net, tail, v, DirAll); e; e = NextLineAt(net, tail, e, v, DirAll))
        f(e, OtherLineEnd(net.line(e), v));
    };
    around(i, [&](LineRef, int w) {
      if (w != i) members.insert(w);
    });
    if (two) {
      // The walk goes over a copy, because members grows meanwhile. Iterating over the growing set
      // would also visit newly added vertices and reach beyond two steps.
      const std::set<int> first = members;
      for (int w : first)
        around(w, [&](LineRef, int x) {
          if (x != i) members.insert(x);
        });
    }
    int c = 0;
    for (int u : members)
      around(u, [&](LineRef e, int x) {
        // Every line among the members is met from both ends; x > u keeps one of the two meetings
        // and drops loops. The vertex i is not a member, so its own lines are not counted. An edge
        // gives 2, as much as two opposite arcs.
        if (x > u && members.count(x)) c += net.line(e).edge ? 2 : 1;
      });
    counts.push_back(c);
  }
  return counts;
}

// A random network without multiple lines: each pair at most an edge or one arc each way.
Network& SimpleRandomNetwork(TestRun& t, std::mt19937& gen, int n, int tries, double edgeShare) {
  // arcs holds the directions in use, pairs the unordered pairs that have a line of either kind.
  std::set<std::pair<int, int>> arcs, pairs;
  std::vector<L> lines;
  for (int k = 0; k < tries; ++k) {
    int a = 1 + int(gen() % n), b = 1 + int(gen() % n);
    if (a == b) continue;
    // The draw lies in 0 to 0.999, so a share of 0 gives no edges and a share of 1 gives nothing
    // else.
    const bool edge = double(gen() % 1000) / 1000 < edgeShare;
    const std::pair<int, int> pair{std::min(a, b), std::max(a, b)};
    if (edge) {
      // An edge needs a pair without lines, while an arc needs just its own direction free. After
      // the arc 1 -> 2 the arc 2 -> 1 is still accepted, but an edge between them is not. Rejected
      // tries are not repeated, so the network may have fewer lines than tries.
      if (pairs.count(pair)) continue;
      pairs.insert(pair);
      // Entering both directions makes later arcs on this pair fail the test in the other branch.
      arcs.insert({a, b});
      arcs.insert({b, a});
    } else {
      if (arcs.count({a, b})) continue;
      arcs.insert({a, b});
      pairs.insert(pair);
    }
    lines.push_back({a, b, edge, 1});
  }
  return MakeNetwork(t, n, lines);
}

TEST(ClusteringCoefficients, CountsAgreeWithTheNeighbourhoodWalk) {
  std::mt19937 gen(2);
  for (int round = 0; round < 40; ++round) {
    TestRun t;
    const int n = 2 + int(gen() % 14);
    const Network& net = SimpleRandomNetwork(t, gen, n, int(gen() % (4 * n)), round % 3 * 0.5);
    for (bool two : {false, true}) {
      std::vector<int64_t> counts;
      ASSERT_TRUE(CountNeighbourhoodLines(t.p, net, two, false, counts));
      const std::vector<int> want = BruteNeighbourhoodLines(net, two);
      EXPECT_EQ(std::vector<int>(counts.begin() + 1, counts.end()), want) << round << " " << two;
    }
    ASSERT_TRUE(ComputeClusteringCoefficients(t.p, true));
    const std::vector<int> e1 = BruteNeighbourhoodLines(net, false), e2 = BruteNeighbourhoodLines(net, true);
    // With the second argument true, the first vector made is expected to hold the lines in the
    // 1-neighbourhood divided by those in the 2-neighbourhood.
    const vec& cc = *t.p.Vectors.VectorList;
    for (int v = 1; v <= n; ++v) {
      int deg = 0;
      // The degree is the number of distinct neighbours: two opposite arcs to the same vertex make
      // one neighbour, not two.
      std::set<int> nb;
      const LineRef tail = net.vl[size_t(v)];
      for (LineRef e = FirstLineAt(net, tail, v, DirAll); e; e = NextLineAt(net, tail, e, v, DirAll))
        nb.insert(OtherLineEnd(net.line(e), v));
      nb.erase(v);
      deg = int(nb.size());
      // The order of the cases matters: fewer than two neighbours is missing, whatever the counts
      // are. With enough neighbours but no lines among the 2-neighbourhood the value is 0, which
      // also avoids 0 / 0.
      const double want = deg < 2 ? 999999998 : e2[size_t(v) - 1] < 1 ? 0 : double(e1[size_t(v) - 1]) / e2[size_t(v) - 1];
      EXPECT_DOUBLE_EQ(cc.p[size_t(v)], want) << round << " " << v;
    }
  }
}

}  // namespace
}  // namespace tulvo

namespace tulvo {
namespace {

// A clock that moves on a second whenever it is read: long computations reach their interrupt question.
struct SteppingClock : tk::FakeClock {
  // Time passes by readings alone, so the interrupt question depends on how often the computation
  // looks at the clock and not on the speed of the machine.
  double Now() override {
    AdvanceSeconds(1);
    return now;
  }
};

// An application on the stepping clock with scripted answers. The order of the members matters: p
// is built from references to dialogs, clock and events, so they must be declared before it, and
// they outlive it because destruction runs in reverse. The temporary directory takes the log file
// and goes after p too.
struct SlowRun {
  tk::ScriptedDialogs dialogs;
  SteppingClock clock;
  tk::NoEvents events;
  testing::TempDir dir;
  Application p{dialogs, clock, events};
  SlowRun() {
    p.state.WorkingDir = dir.path();
    p.state.LogFile = dir / "log1.log";
  }
  // Counts the dialogs shown with exactly this text; the comparison adds 1 or 0.
  int Asked(const std::string& text) {
    int k = 0;
    for (const auto& b : dialogs.shown) k += b.text == text;
    return k;
  }
};

TEST(Interrupts, HubsAndAuthoritiesStopWhenTheUserSaysNo) {
  SlowRun r;
  // A long path converges slowly: the question comes before the weights settle.
  NewCurrentNetwork(r.p.nets, 300, 0);
  for (int v = 1; v < 300; ++v) AddLine(*r.p.nets.CurrentNetwork, v, v + 1, 1, 1, 1, true);
  // One answer is scripted, and the question must come exactly once: after No the iteration may
  // not ask again.
  r.dialogs.Expect(tk::Answer{tk::Answer::No});
  ComputeHubsAuthorities(r.p, 1, 1);
  EXPECT_EQ(r.Asked("Still want to continue?"), 1);
  ASSERT_NE(r.p.Vectors.CurrentVector, nullptr);
  // Stopping does not discard the work: both weight vectors are still made, the authorities as
  // number 2.
  EXPECT_EQ(r.p.Vectors.CurrentVector->vsebina, "2. Authority Weights of N1 (300)");
}

TEST(Interrupts, CC2StopsWithNothingMadeWhenTheUserSaysNo) {
  SlowRun r;
  NewCurrentNetwork(r.p.nets, 200, 0);
  for (int v = 1; v < 200; ++v) AddLine(*r.p.nets.CurrentNetwork, v, v + 1, 1, 1, 1, true);
  r.dialogs.Expect(tk::Answer{tk::Answer::No});
  // Unlike the hubs, an interrupted count has no usable partial result, so the call returns false
  // and both lists stay empty.
  EXPECT_FALSE(ComputeClusteringCoefficients(r.p, true));
  EXPECT_EQ(r.Asked("Still want to continue?"), 1);
  EXPECT_EQ(r.p.Vectors.VectorList, nullptr);
  EXPECT_EQ(r.p.Partitions.PartitionList, nullptr);
  // Answered Yes, the count goes on to the end.
  r.dialogs.shown.clear();
  // How often the question returns depends on the clock readings, so more answers are queued than
  // the test counts on, and the check below asks for at least one question.
  for (int k = 0; k < 50; ++k) r.dialogs.Expect(tk::Answer{tk::Answer::Yes});
  EXPECT_TRUE(ComputeClusteringCoefficients(r.p, true));
  EXPECT_GE(r.Asked("Still want to continue?"), 1);
}

TEST(Interrupts, ThePeriodIsTheDrawingWindows) {
  // The question waits for the drawing window's Options > Interrupt period, not a fixed one.
  SlowRun r;
  ASSERT_NE(r.p.Form8, nullptr);
  // On this clock the period amounts to 100000 readings, which the same 200-vertex path that
  // raised the question before does not reach. No answer is scripted, since none should be needed.
  r.p.Form8->InterruptSeconds = 100000;
  NewCurrentNetwork(r.p.nets, 200, 0);
  for (int v = 1; v < 200; ++v) AddLine(*r.p.nets.CurrentNetwork, v, v + 1, 1, 1, 1, true);
  EXPECT_TRUE(ComputeClusteringCoefficients(r.p, true));
  EXPECT_EQ(r.Asked("Still want to continue?"), 0);
}

}  // namespace
}  // namespace tulvo
