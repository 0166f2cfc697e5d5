// Dissimilarities: d1 to d4 against a reference on sets (neighbourhoods with the exchange of the two
// vertices), d5 and d6 against the dense sums over all vertices, the hand-worked edge cases, the vector
// measures against SciPy, and the titles, report lines, macro lines and replays of the three commands.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "clustering/clustering_testing.h"
#include "clustering/dissim.h"
#include "model/netcopy.h"

namespace tulvo {
namespace {

using testing::L;
using testing::LogLines;
using testing::MakeCluster;
using testing::MakeNetwork;
using testing::MakeVector;
using testing::ReportLines;
using testing::TestRun;

// A network without loops whose pairs have at most one line: arcs and edges.
std::vector<L> SimpleLines(std::mt19937& gen, int n, int tries) {
  // Pairs are stored with the smaller number first, so 2->1 is dropped once 1->2 is there. Loops
  // and repeats use up a try, which makes tries an upper limit for the number of lines, not the
  // number itself.
  std::set<std::pair<int, int>> used;
  std::vector<L> lines;
  for (int k = 0; k < tries; ++k) {
    const int a = 1 + int(gen() % n), b = 1 + int(gen() % n);
    if (a == b || used.count({std::min(a, b), std::max(a, b)})) continue;
    used.insert({std::min(a, b), std::max(a, b)});
    // About a third are edges, and the values are 1 to 4, never 0. The braces evaluate their parts
    // from left to right, so a fixed seed gives the same lines on every run.
    lines.push_back({a, b, gen() % 3 == 0, double(1 + gen() % 4)});
  }
  return lines;
}

// d1..d4 from the neighbour sets: in direction In or Out one set per vertex, for All an in-set and an
// out-set; the common part counts v's neighbour w as u's neighbour after exchanging u and v; with the
// vertex included each vertex is in its own sets.
double SetReference(int n, const std::vector<L>& lines, int measure, int dir, bool include, int u, int v) {
  std::vector<std::set<int>> in(size_t(n) + 1), out(size_t(n) + 1);
  // Counts line ends, not neighbours: an edge adds one at each of its ends here, while in the sets
  // it stands both as incoming and as outgoing.
  std::vector<int> all(size_t(n) + 1, 0);
  for (const L& l : lines) {
    out[size_t(l.a)].insert(l.b), in[size_t(l.b)].insert(l.a);
    if (l.edge) out[size_t(l.b)].insert(l.a), in[size_t(l.a)].insert(l.b);
    ++all[size_t(l.a)], ++all[size_t(l.b)];
  }
  std::vector<std::vector<std::set<int>>*> sets;
  if (dir != DirOut) sets.push_back(&in);
  if (dir != DirIn) sets.push_back(&out);
  double a = 0, b = 0, i = 0;
  for (auto* s : sets) {
    std::set<int> su = (*s)[size_t(u)], sv;
    if (include) su.insert(u);
    // Renames v's neighbours as if u and v had changed places: a loop at v becomes one at u, and a
    // line to u becomes one to v. With a single edge 1-2 the out-sets are {2} and {1}; the second
    // turns into {2}, so both agree and the distance is 0. Without the exchange they would share
    // nothing.
    for (int w : (*s)[size_t(v)]) sv.insert(w == v ? u : w == u ? v : w);
    // After the exchange v itself is called u, so the vertex added to its own set is u here too.
    if (include) sv.insert(u);
    a += double(su.size()), b += double(sv.size());
    for (int w : sv) i += su.count(w) ? 1 : 0;
  }
  // Size of the union, summed over the one or two kinds of sets in use.
  const double U = a + b - i;
  // Two vertices without neighbours count as fully different unless they are the same one. Leaving
  // here also keeps the divisions below from a zero denominator.
  if (U == 0) return u == v ? 0 : 1;
  std::vector<int> deg;
  for (int x = 1; x <= n; ++x)
    deg.push_back(dir == DirIn ? int(in[size_t(x)].size()) : dir == DirOut ? int(out[size_t(x)].size()) : all[size_t(x)]);
  std::sort(deg.rbegin(), deg.rend());
  const double raise = include ? double(sets.size()) : 0;
  // The sum of the two largest degrees in the network, each raised by one for every kind of set
  // when the vertex belongs to its own sets. The guard is for a network of one vertex, which has
  // no second degree.
  const double delta = deg[0] + raise + (n > 1 ? deg[1] : 0) + raise;
  // With a = 2, b = 1 and i = 1 the union is U = 2: measure 2 gives 1 - 1/2 = 0.5, measure 3 gives
  // 1/3, and measure 4 gives max(1, 0) / 2 = 0.5. Measure 1 has the same numerator as measure 3
  // but divides by delta, which depends on the whole network.
  switch (measure) {
    case 1: return (U - i) / delta;
    case 2: return 1 - i / U;
    case 3: return (U - i) / (U + i);
    default: return std::max(a - i, b - i) / std::max(a, b);
  }
}

// d5 and d6 as the sums over every vertex w of the dense in- and out-vectors.
double DenseReference(const Network& net, int measure, bool normalize, int pp, int u, int v) {
  if (u == v) return 0;
  const int n = net.dimen;
  // Fills one value per other end w. Parallel lines add up, and a line that both comes in and goes
  // out is entered in both vectors.
  auto vectors = [&](int x, std::vector<double>& in, std::vector<double>& out) {
    in.assign(size_t(n) + 1, 0), out.assign(size_t(n) + 1, 0);
    ForEachLine(net, [&](LineRef, const Line& L) {
      if (L.i != x && L.j != x) return;
      const int w = OtherLineEnd(L, x);
      if (LineComesIn(L, x)) in[size_t(w)] += L.val;
      if (LineGoesOut(L, x)) out[size_t(w)] += L.val;
    });
    if (!normalize) return;
    double si = 0, so = 0;
    for (int w = 1; w <= n; ++w) si += in[size_t(w)], so += out[size_t(w)];
    for (int w = 1; w <= n; ++w) {
      // Shares of the total instead of values. A vertex with no positive total keeps its vector as
      // it is, so nothing is divided by 0.
      if (si > 0) in[size_t(w)] /= si;
      if (so > 0) out[size_t(w)] /= so;
    }
  };
  std::vector<double> iu, ou, iv, ov;
  vectors(u, iu, ou);
  vectors(v, iv, ov);
  double sum = 0;
  auto term = [&](double x) { return measure == 5 ? x * x : std::fabs(x); };
  for (int w = 1; w <= n; ++w)
    if (w != u && w != v) sum += term(iu[size_t(w)] - iv[size_t(w)]) + term(ou[size_t(w)] - ov[size_t(w)]);
  // Places u and v are left out of the sum above and weighted by pp here: first the two loops
  // against each other, then the line from v to u against the line from u to v. The in-vectors
  // alone hold all four values, so the out-vectors are not needed.
  return std::sqrt(sum + pp * term(iu[size_t(u)] - iv[size_t(v)]) + pp * term(iu[size_t(v)] - iv[size_t(u)]));
}

// The value of the line from a to b of the network (arcs, or an edge either way); NAN when none.
double LineValue(const Network& net, int a, int b) {
  // NAN tells a missing line from a line of value 0. If several lines fit, the one visited last
  // counts.
  double value = NAN;
  ForEachLine(net, [&](LineRef, const Line& L) {
    int t, h;
    GetArcEnds(L, t, h);
    if ((t == a && h == b) || (L.edge && t == b && h == a)) value = L.val;
  });
  return value;
}

TEST(Dissimilarities, CountMeasuresMatchTheSetDefinitionsAmongAllVertices) {
  std::mt19937 gen(5);
  for (int dir : {DirIn, DirOut, DirAll})
    for (bool include : {false, true})
      for (int measure = 1; measure <= 4; ++measure) {
        TestRun t;
        const int n = 9;
        const std::vector<L> lines = SimpleLines(gen, n, 16);
        MakeNetwork(t, n, lines);
        // With every vertex in the cluster, vertex k of the result is vertex k of the network, so
        // u and v need no translation below.
        MakeCluster(t, {1, 2, 3, 4, 5, 6, 7, 8, 9});
        t.p.nets.DirectionMode = dir;
        ASSERT_TRUE(ComputeDissimilarityNetwork(t.p, measure, false, include, false, false, 1));
        const Network& result = *t.p.nets.CurrentNetwork;
        for (int u = 1; u <= n; ++u)
          for (int v = 1; v <= n; ++v) {
            if (u == v) continue;
            const double expected = SetReference(n, lines, measure, dir, include, u, v);
            const double got = LineValue(result, u, v);
            // Pairs at 0.0001 or less get no line in the result, so the lookup must come back
            // empty rather than with 0.
            if (std::fabs(expected) <= 0.0001) {
              EXPECT_TRUE(std::isnan(got)) << u << " " << v;
            } else {
              EXPECT_NEAR(got, expected, 1e-12) << "d" << measure << " dir " << dir << " include " << include << " "
                                                << u << "," << v;
            }
          }
      }
}

TEST(Dissimilarities, ValueMeasuresEqualTheDenseSums) {
  std::mt19937 gen(11);
  for (int round = 0; round < 4; ++round) {
    TestRun t;
    const Network& net = testing::RandomNetwork(t, gen, 10, 30, 0.3);  // loops and parallel lines too
    // Every ordered pair is compared, u equal to v included, where both sides must give 0.
    for (int measure : {5, 6})
      for (bool normalize : {false, true})
        for (int pp : {0, 1, 2})
          for (int u = 1; u <= 10; ++u)
            for (int v = 1; v <= 10; ++v)
              EXPECT_NEAR(PairDissimilarity(net, measure, DirAll, false, normalize, pp, u, v),
                          DenseReference(net, measure, normalize, pp, u, v), 1e-12)
                  << measure << " " << normalize << " " << pp << " " << u << "," << v;
  }
}

TEST(Dissimilarities, HandWorkedPairs) {
  struct Case {
    std::vector<L> lines;
    int measure, dir;
    bool include;
    double value;
  };
  const std::vector<L> none, mutual = {{1, 2, true}};
  // The results are exactly 0 or 1, so they are compared without a tolerance. Without lines both
  // sets are empty and the distance is 1; with the vertex included both become {1} after the
  // exchange, so U = I = 1 and the distance is 0.
  for (const Case& c : {Case{none, 1, DirIn, false, 1}, Case{none, 2, DirOut, false, 1}, Case{none, 3, DirAll, false, 1},
                        Case{none, 4, DirAll, false, 1}, Case{none, 1, DirAll, true, 0}, Case{none, 2, DirIn, true, 0},
                        Case{none, 4, DirOut, true, 0}, Case{mutual, 2, DirOut, false, 0}, Case{mutual, 2, DirAll, false, 0},
                        Case{mutual, 1, DirIn, false, 0},
                        // 1->2 and 1->3: out-sets {2,3} and {} give U = 2, I = 0.
                        Case{{{1, 2}, {1, 3}}, 2, DirOut, false, 1}, Case{{{1, 2}, {1, 3}}, 4, DirOut, false, 1},
                        // 1->3 and 2->3: the same out-set, d2 = 0; as in-sets both are empty.
                        Case{{{1, 3}, {2, 3}}, 2, DirOut, false, 0}, Case{{{1, 3}, {2, 3}}, 2, DirIn, false, 1}}) {
    TestRun t;
    const Network& net = MakeNetwork(t, 3, c.lines);
    EXPECT_EQ(PairDissimilarity(net, c.measure, c.dir, c.include, false, 1, 1, 2), c.value)
        << "d" << c.measure << " dir " << c.dir << " include " << c.include;
  }
  // d5 with p = 0 ignores the loops and the line between the two vertices.
  TestRun t;
  const Network& net = MakeNetwork(t, 3, {{1, 1, false, 4}, {1, 2, false, 7}, {2, 3, false, 2}, {1, 3, false, 2}});
  EXPECT_EQ(PairDissimilarity(net, 5, DirAll, false, false, 0, 1, 2), 0);
  // With p = 1 the loop gives (4 - 0)^2 = 16 and the arc 1->2, which has no counterpart, (0 - 7)^2
  // = 49. Vertex 3 adds nothing, as both send it 2.
  EXPECT_EQ(PairDissimilarity(net, 5, DirAll, false, false, 1, 1, 2), std::sqrt(16.0 + 49.0));
}

struct Session : TestRun {
  // Networks 1 .. count-1 of two vertices, then the network of the test.
  Network& After(int count, int n, const std::vector<L>& lines) {
    // The small networks in front push the tested one to number count, so a title or macro line
    // that always said 1 would be noticed.
    for (int k = 1; k < count; ++k) MakeNetwork(*this, 2, {});
    return MakeNetwork(*this, n, lines);
  }
};

TEST(Dissimilarities, NetworkTitleLineAndMatrix) {
  Session t;
  t.After(3, 40, {{1, 2}, {2, 3}, {3, 1}});
  MakeNetwork(t, 2, {});
  // Two steps along the list from its head lead to network 3. Network 4 is there already, so the
  // result becomes number 5 while the line has to name 3 as its source.
  t.p.nets.CurrentNetwork = t.p.nets.NetworkList->nasl->nasl;
  MakeCluster(t, {1, 2, 3});
  OpenNewSessionLog(t.p);
  t.p.nets.DirectionMode = DirOut;
  ASSERT_TRUE(ComputeDissimilarityNetwork(t.p, 2, true, false, false, false, 1));
  // The number in parentheses at the end is the size of the source network, 40, while the title
  // below ends with the size of the result, 3.
  EXPECT_EQ(LogLines(t).back(), "N 5 DISS 3 1 [2 1 TRUE FALSE FALSE FALSE 1] (40)");
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina,
            "5. Dissimilarity d2 [Output] among vertices in Cluster1 according to N3 (3)");
  // The first run made its result current; without this step the second would measure network 5.
  t.p.nets.CurrentNetwork = t.p.nets.NetworkList->nasl->nasl;
  ASSERT_TRUE(ComputeDissimilarityNetwork(t.p, 2, true, false, true, false, 1));
  EXPECT_EQ(LogLines(t).back(), "N 6 DISS 3 1 [2 1 TRUE FALSE TRUE FALSE 1] (40)");
  const Network& r = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(r.dimen, 3);
  // Out-sets {2}, {3}, {1}: after the exchange (1,2) shares nothing: U = 2, I = 0, d2 = 1; so for all.
  const std::vector<std::string> report = ReportLines(t);
  const std::vector<std::string> expected = {
      "       v1     v2     v3     ", "            1      2      3 ", "",
      "     1 0.0000 1.0000 1.0000 ", "     2        0.0000 1.0000 ", "     3               0.0000 ", ""};
  // Other text stands around the matrix in the report, so it is found by its heading and then
  // compared line by line from there.
  auto at = std::find(report.begin(), report.end(), expected[0]);
  ASSERT_NE(at, report.end());
  for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(*(at + long(k)), expected[k]) << k;
  EXPECT_NE(std::find(report.begin(), report.end(), " N(v) are Output neighbours of vertex v."), report.end());
  EXPECT_EQ(r.LineCount(), 3u);  // one edge per pair
  ForEachLine(r, [](LineRef, const Line& L) { EXPECT_TRUE(L.edge); });
}

TEST(Dissimilarities, ClusterOrderSizesAndRefusals) {
  {
    // Members out of order: the result's vertices are 1 and 3 in increasing order, each line between the
    // right records.
    TestRun t;
    MakeNetwork(t, 3, {{3, 2}, {1, 2}, {1, 3}});
    MakeCluster(t, {3, 1});
    t.p.nets.DirectionMode = DirOut;
    ASSERT_TRUE(ComputeDissimilarityNetwork(t.p, 2, false, false, false, false, 1));
    const Network& r = *t.p.nets.CurrentNetwork;
    ASSERT_EQ(r.dimen, 2);
    EXPECT_EQ(r.vd[1]->id, "v1");
    EXPECT_EQ(r.vd[2]->id, "v3");
    // Out-sets {2,3} of 1 and {2} of 3: exchanged, 3's {2} stays {2}; U = 2, I = 1, d2 = 0.5 both ways.
    EXPECT_EQ(LineValue(r, 1, 2), 0.5);
    EXPECT_EQ(LineValue(r, 2, 1), 0.5);
  }
  {
    // A cluster of one vertex is no error: the result has that vertex, no lines, and a macro line
    // like any other.
    TestRun t;
    MakeNetwork(t, 3, {{1, 2}});
    MakeCluster(t, {2});
    OpenNewSessionLog(t.p);
    ASSERT_TRUE(ComputeDissimilarityNetwork(t.p, 1, false, false, false, false, 1));
    EXPECT_EQ(t.p.nets.CurrentNetwork->dimen, 1);
    EXPECT_EQ(t.p.nets.CurrentNetwork->LineCount(), 0u);
    EXPECT_EQ(LogLines(t).back(), "N 2 DISS 1 1 [1 0 FALSE FALSE FALSE FALSE 1] (3)");
  }
  {
    TestRun t;
    MakeNetwork(t, 3, {{1, 2}});
    // Vertex 4 does not exist in a network of three. The log is saved first, to show that a
    // refused run adds neither a network nor a line.
    MakeCluster(t, {1, 4});
    OpenNewSessionLog(t.p);
    const std::string log = t.Log();
    EXPECT_FALSE(ComputeDissimilarityNetwork(t.p, 1, false, false, false, false, 1));
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].text, "Error: Number in cluster larger than dimension of network!");
    EXPECT_EQ(t.p.nets.NetworkList->nasl, nullptr);
    EXPECT_EQ(t.Log(), log);
  }
}

TEST(Dissimilarities, LineValuesInACopyAndInPlace) {
  std::mt19937 gen(3);
  {
    Session t;
    const std::vector<L> lines = SimpleLines(gen, 40, 80);
    t.After(3, 40, lines);
    OpenNewSessionLog(t.p);
    t.p.nets.DirectionMode = DirAll;
    // The last argument 1 puts the values into a new network, number 4; the case below passes 0
    // and changes the current one.
    ASSERT_TRUE(ComputeDissimilarityLineValues(t.p, 1, false, false, 1, 1));
    EXPECT_EQ(LogLines(t).back(), "N 4 DISSIMLINE 3 [1 2 FALSE FALSE 1 1] (40)");
    const Network& copy = *t.p.nets.CurrentNetwork;
    EXPECT_EQ(copy.vsebina, "4. Dissimilarity d1 [All]  in N3 (40)");
    size_t k = 0;
    ForEachLine(copy, [&](LineRef, const Line& line) {
      // The copy keeps the order in which the lines were given, so the k-th line visited belongs
      // to the k-th entry. Unlike the network of pairs, lines with a distance of 0 remain, which
      // the count after the loop confirms.
      const L& l = lines[k++];
      EXPECT_NEAR(line.val, SetReference(40, lines, 1, DirAll, false, l.a, l.b), 1e-12);
    });
    EXPECT_EQ(k, lines.size());
    // The source still has its own values, which SimpleLines never makes smaller than 1.
    ForEachLine(*t.p.nets.NetworkList->nasl->nasl, [&](LineRef, const Line& L) { EXPECT_GE(L.val, 1); });
  }
  {
    // In place, d5 reads the values as they were before any line got its new one.
    TestRun t;
    Network& net = testing::RandomNetwork(t, gen, 8, 20, 0.3);
    Network* before = t.p.nets.CurrentNetwork;
    CopyNetwork(t.p.nets, before, 0, true);
    // The command works on the current network, so net is selected explicitly before the run.
    t.p.nets.CurrentNetwork = &net;
    t.p.nets.DirectionMode = DirAll;
    ASSERT_TRUE(ComputeDissimilarityLineValues(t.p, 5, false, false, 1, 0));
    EXPECT_EQ(t.p.nets.CurrentNetwork, &net);
    ForEachLine(net, [&](LineRef, const Line& L) {
      EXPECT_NEAR(L.val, DenseReference(*before, 5, false, 1, L.i, L.j), 1e-12) << L.i << " " << L.j;
    });
  }
}

TEST(Dissimilarities, VectorMeasuresEqualScipy) {
  std::mt19937 gen(17);
  std::uniform_real_distribution<double> unit(0.1, 5);
  Session t;
  const int n = 40;
  const std::vector<L> lines = SimpleLines(gen, n, 90);
  t.After(3, n, lines);
  MakeNetwork(t, 2, {});
  MakeNetwork(t, 2, {});
  // Networks 4 and 5 already exist, so the four runs below make numbers 6 to 9 from network 3.
  t.p.nets.CurrentNetwork = t.p.nets.NetworkList->nasl->nasl;
  std::vector<std::vector<double>> points(size_t(n), std::vector<double>(3));
  for (int k = 0; k < 3; ++k) {
    std::vector<double> values(static_cast<size_t>(n));
    // The same number goes into the vector and into the point of vertex v + 1: each vector is one
    // coordinate of all vertices.
    for (int v = 0; v < n; ++v) values[size_t(v)] = points[size_t(v)][size_t(k)] = unit(gen);
    MakeVector(t, values);
  }
  MakeVector(t, std::vector<double>(size_t(n), 100));  // vector 4 is not in the cluster
  MakeCluster(t, {9});
  // The second cluster names the vectors, not vertices. Its order is mixed and 7 is beyond the
  // four vectors there are, yet the run must succeed with vectors 1, 2 and 3.
  MakeCluster(t, {1, 3, 2, 7});
  std::vector<std::pair<int, int>> pairs;
  // The reference returns one row per pair in this order, so row k belongs to line k of the
  // result. The smaller number can go first because the measures do not depend on direction.
  for (const L& l : lines) pairs.push_back({std::min(l.a, l.b), std::max(l.a, l.b)});
  const testing::Reference ref = testing::RunReference(t.dir, points, pairs);
  ASSERT_EQ(ref.vectorLines.size(), lines.size());
  OpenNewSessionLog(t.p);
  for (int measure = 7; measure <= 10; ++measure) {
    t.p.nets.CurrentNetwork = t.p.nets.NetworkList->nasl->nasl;
    ASSERT_TRUE(ComputeVectorDissimilarities(t.p, measure, 1));
    const Network& r = *t.p.nets.CurrentNetwork;
    size_t k = 0;
    ForEachLine(r, [&](LineRef, const Line& L) {
      const std::vector<double>& e = ref.vectorLines[k++];
      // Measures 7, 8 and 9 stand in columns 2, 3 and 4 of the row. Column 5 is halved, since
      // measure 10 is (1 - cosine) / 2.
      const double expected = measure == 10 ? e[5] / 2 : e[size_t(measure - 5)];
      EXPECT_NEAR(L.val, expected, 1e-12) << measure;
    });
  }
  const std::vector<std::string> log = testing::CommandLines(t);
  EXPECT_NE(std::find(log.begin(), log.end(), "N 6 DISSVEC 3 2 [7,1] (40)"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "N 9 DISSVEC 3 2 [10,1] (40)"), log.end());
  EXPECT_EQ(t.p.nets.NetworkList->nasl->nasl->nasl->nasl->nasl->vsebina,
            "6. Euclidean dissimilarity among Vectors determined by Cluster2 in N3 (40)");
}

TEST(Dissimilarities, VectorEdgeCases) {
  {
    // A vertex whose values are all 0 is at (1 - cosine) / 2 = 1 from everyone; Canberra skips a + b = 0.
    TestRun t;
    MakeNetwork(t, 3, {{1, 2}, {2, 3}});
    // Each vector is a coordinate, so the vertices are the points (0, 0), (1, 2) and (-1, 1).
    MakeVector(t, {0, 1, -1});
    MakeVector(t, {0, 2, 1});
    MakeCluster(t, {1, 2});
    ASSERT_TRUE(ComputeVectorDissimilarities(t.p, 10, 0));
    EXPECT_EQ(LineValue(*t.p.nets.CurrentNetwork, 1, 2), 1);
    // The run before wrote into this same network. That does no harm, as these measures read the
    // vectors and not the old line values.
    ASSERT_TRUE(ComputeVectorDissimilarities(t.p, 9, 0));
    // The first coordinates 1 and -1 add up to 0 and are skipped; the second give |2 - 1| / (2 +
    // 1) = 1/3.
    EXPECT_EQ(LineValue(*t.p.nets.CurrentNetwork, 2, 3), 0 + 1.0 / 3);
  }
  {
    TestRun t;
    MakeNetwork(t, 3, {{1, 2, false, 7}});
    MakeVector(t, {1, 2, 3});
    // Two values for three vertices: the command must refuse before it touches a line, so the 7 is
    // still there afterwards.
    MakeVector(t, {1, 2});
    MakeCluster(t, {1, 2});
    OpenNewSessionLog(t.p);
    const std::string log = t.Log();
    EXPECT_FALSE(ComputeVectorDissimilarities(t.p, 7, 1));
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].text, "All Vectors must be of the same dimension as Network!");
    EXPECT_EQ(t.p.nets.NetworkList->nasl, nullptr);
    EXPECT_EQ(LineValue(*t.p.nets.CurrentNetwork, 1, 2), 7);
    EXPECT_EQ(t.Log(), log);
  }
}

TEST(Dissimilarities, LinesReplayAndAreWrittenAgain) {
  // The number after N is where the result stands: 2 for a new network, 1 where the last flag is 0
  // and the values go into network 1 itself. Writing back the identical line shows that no
  // parameter is lost in reading.
  for (const char* line : {"N 2 DISS 1 1 [2 1 TRUE FALSE FALSE FALSE 1] (5)", "N 2 DISS 1 1 [5 2 FALSE FALSE TRUE TRUE 2] (5)",
                           "N 2 DISSIMLINE 1 [3 0 TRUE FALSE 1 1] (5)", "N 1 DISSIMLINE 1 [6 2 FALSE TRUE 0 0] (5)",
                           "N 2 DISSVEC 1 1 [8,1] (5)", "N 1 DISSVEC 1 1 [10,0] (5)"}) {
    TestRun t;
    // Arcs, an edge and a loop all occur, so the replays meet each kind of line.
    MakeNetwork(t, 5, {{1, 2}, {2, 3, true}, {3, 4}, {4, 1}, {5, 5}});
    MakeVector(t, {1, 2, 3, 4, 5});
    MakeCluster(t, {1, 2, 3, 4, 5});
    OpenNewSessionLog(t.p);
    ASSERT_TRUE(testing::RunLine(t, line)) << line;
    EXPECT_EQ(LogLines(t).back(), line);
  }
  TestRun t;
  MakeNetwork(t, 5, {});
  MakeCluster(t, {4, 1});
  OpenNewSessionLog(t.p);
  // The second number in the brackets is the direction: the replay has to leave it in
  // DirectionMode, and the title names it as Input. The line ends with the 5 vertices of the
  // source, the title with the 2 of the cluster.
  ASSERT_TRUE(testing::RunLine(t, "N 2 DISS 1 1 [1 0 FALSE TRUE FALSE FALSE 1] (5)"));
  EXPECT_EQ(t.p.nets.DirectionMode, 0);
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "2. Dissimilarity d1 [Input] among vertices in Cluster1 according to N1 (2)");
}

}  // namespace
}  // namespace tulvo
