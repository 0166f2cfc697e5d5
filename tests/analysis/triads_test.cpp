// The triadic census and the brokerage roles: the worked examples, the report table and its macro line,
// and both counts against a direct enumeration of every connected triad, as the census was first
// described (the union of the two neighbourhoods of every joined pair), on random networks with arcs,
// edges, loops and parallel lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "analysis/triads.h"
#include "analysis_testing.h"
#include "model/partition.h"
#include "model/vector.h"

namespace tulvo {
namespace {

using testing::L;
using testing::MakeNetwork;
using testing::TestRun;

// The type, 1 to 16, of a triad by the code that Reference::Code computes. The path v -> u -> w
// has the code 1 + 16 = 17, and entry 17 is type 6, as in the worked example of the path.
constexpr int kTypeOfCode[64] = {1, 2, 2, 3, 2, 4, 6, 8, 2, 6, 5, 7, 3, 8, 7, 11, 2, 6, 4, 8, 5, 9,
                                 9, 13, 6, 10, 9, 14, 7, 14, 12, 15, 2, 5, 6, 7, 6, 9, 10, 14, 4, 9, 9, 12,
                                 8, 13, 14, 15, 3, 7, 8, 11, 7, 12, 14, 15, 8, 14, 13, 15, 11, 15, 15, 16};

// The reference: joined[x][y] for an arc x -> y or an edge; N(x) the sorted other ends; every pair v < u
// with u in N(v), then every w of the union, counted where the enumeration counts it.
struct Reference {
  // n has to be declared before to and nb, because members are initialised in the order of
  // declaration and both take their sizes from it.
  int n;
  std::vector<std::vector<char>> to;
  std::vector<std::set<int>> nb;
  explicit Reference(const Network& net) : n(net.dimen), to(size_t(n) + 1, std::vector<char>(size_t(n) + 1, 0)), nb(size_t(n) + 1) {
    ForEachLine(net, [&](LineRef, const Line& l) {
      // Loops play no part in a triad. Parallel lines need no check, since setting a matrix entry
      // or inserting into a set twice changes nothing.
      if (l.i == l.j) return;
      int t, h;
      GetArcEnds(l, t, h);
      to[size_t(t)][size_t(h)] = 1;
      if (l.edge) to[size_t(h)][size_t(t)] = 1;
      nb[size_t(t)].insert(h);
      nb[size_t(h)].insert(t);
    });
  }
  // Packs the six possible arcs into 0 to 63: 1 and 2 for the pair v u, 4 and 8 for v w, 16 and 32
  // for u w. The cycle v -> u -> w -> v gives 1 + 16 + 8 = 25, whose entry is type 10.
  int Code(int v, int u, int w) const {
    return to[v][u] + 2 * to[u][v] + 4 * to[v][w] + 8 * to[w][v] + 16 * to[u][w] + 32 * to[w][u];
  }
  // Adds types 2 to 16 to census and leaves type 1 to the caller. The callback gets the triads
  // with at least two joined pairs; those with one joined pair are counted in bulk without a call.
  template <class F>
  void Enumerate(F&& triad, std::array<uint64_t, 17>& census) const {
    for (int v = 1; v <= n; ++v)
      for (int u : nb[size_t(v)]) {
        if (!(v < u)) continue;
        std::set<int> S = nb[size_t(u)];
        S.insert(nb[size_t(v)].begin(), nb[size_t(v)].end());
        S.erase(u);
        S.erase(v);
        // S holds the vertices joined to v or u, so the rest form triads in which v and u are the
        // only joined pair: type 3 when arcs go both ways, otherwise type 2. One arc among 4
        // vertices gives 4 - 0 - 2 = 2 of type 2.
        census[to[v][u] && to[u][v] ? 3 : 2] += uint64_t(n - int(S.size()) - 2);
        for (int w : S) {
          const bool inV = nb[size_t(v)].count(w) > 0;
          // A connected triad is met from each of its joined pairs, and this test lets one of them
          // count. For the path 1 -> 2 -> 3 the pair 1, 2 with w = 3 passes since 1 < 3; the pair
          // 2, 3 with w = 1 fails since 3 < 1 is false.
          if (inV ? !(u < w) : !(v < w)) continue;
          const int type = kTypeOfCode[Code(v, u, w)];
          ++census[size_t(type)];
          triad(v, u, w, type, inV);
        }
      }
  }
  std::array<uint64_t, 17> Census() const {
    std::array<uint64_t, 17> c{};
    Enumerate([](int, int, int, int, bool) {}, c);
    uint64_t sum = 0;
    for (int t = 2; t <= 16; ++t) sum += c[size_t(t)];
    // Type 1 has no joined pair and is never met, so it is what remains of all n(n-1)(n-2)/6
    // triads. Five vertices without lines give 10. The first factor is widened so that the product
    // is computed in 64 bits.
    c[1] = uint64_t(n) * (n - 1) * (n - 2) / 6 - sum;
    return c;
  }
  // Roles of the broker of every open two-path, by the groups.
  BrokerageCounts Brokerage(const std::vector<int>& g) const {
    BrokerageCounts r;
    for (auto& x : r.role) x.assign(size_t(n) + 1, 0);
    std::array<uint64_t, 17> c{};
    Enumerate([&](int v, int u, int w, int type, bool inV) {
      // These four types have one unjoined pair and a directed way through the middle. Types 4 and
      // 5, the out-star and the in-star, are open as well but have no such way.
      if (type != 6 && type != 7 && type != 8 && type != 11) return;
      // The triad is open, so the broker is the vertex joined to both others: v when w is its
      // neighbour, otherwise u.
      const int m = inV ? v : u;
      const int e1 = inV ? u : v, e2 = w;
      // Both directions are tried, so a triad of two mutual pairs counts twice for its broker,
      // once each way and possibly in two roles.
      for (auto [x, y] : {std::pair{e1, e2}, std::pair{e2, e1}}) {
        if (!(to[x][m] && to[m][y])) continue;
        const int gx = g[x], gm = g[m], gy = g[y];
        int role;
        // The order of the tests matters. Once all equal and all different are out of the way,
        // exactly two groups agree: the ends (1), the start and the broker (2), or the broker and
        // the end (3).
        if (gx == gm && gm == gy) role = 0;
        else if (gx != gm && gm != gy && gx != gy) role = 4;
        else if (gx == gy) role = 1;
        else role = gm == gx ? 2 : 3;
        ++r.role[size_t(role)][size_t(m)];
      }
    }, c);
    return r;
  }
};

std::array<uint64_t, 17> Census(TestRun& t, int n, const std::vector<L>& lines) {
  return CountTriadTypes(MakeNetwork(t, n, lines), true);
}

TEST(TriadicCensus, WorkedExamples) {
  struct Case {
    const char* what;
    int n;
    std::vector<L> lines;
    std::vector<std::pair<int, uint64_t>> nonzero;  // type, count; every other type 0
  };
  // Loops and parallel lines must not add anything: an edge with both arcs beside it and a loop is
  // still one triad of type 3. In the out-star the 3 pairs of leaves give type 4 and the three
  // leaves together type 1, which makes up all 4 triads.
  const Case cases[] = {
      {"one arc among 3", 3, {{1, 2}}, {{2, 1}}},
      {"one arc among 4", 4, {{1, 2}}, {{1, 2}, {2, 2}}},
      {"two opposite arcs", 3, {{1, 2}, {2, 1}}, {{3, 1}}},
      {"an edge", 3, {{1, 2, true}}, {{3, 1}}},
      {"an edge and parallel arcs", 3, {{1, 2, true}, {1, 2}, {2, 1}, {2, 2}}, {{3, 1}}},
      {"cyclic triangle", 3, {{1, 2}, {2, 3}, {3, 1}}, {{10, 1}}},
      {"transitive triangle", 3, {{1, 2}, {2, 3}, {1, 3}}, {{9, 1}}},
      {"path", 3, {{1, 2}, {2, 3}}, {{6, 1}}},
      {"out-star", 4, {{1, 2}, {1, 3}, {1, 4}}, {{1, 1}, {4, 3}}},
      {"in-star", 4, {{2, 1}, {3, 1}, {4, 1}}, {{1, 1}, {5, 3}}},
      {"complete mutual", 3, {{1, 2, true}, {2, 3, true}, {1, 3, true}}, {{16, 1}}},
      {"no lines", 5, {}, {{1, 10}}},
      {"two vertices", 2, {{1, 2}}, {}},
  };
  for (const Case& c : cases) {
    TestRun t;
    std::array<uint64_t, 17> want{};
    // Types that are not listed stay 0 and are compared too, so a triad counted under a wrong type
    // fails the case.
    for (auto [type, count] : c.nonzero) want[size_t(type)] = count;
    EXPECT_EQ(Census(t, c.n, c.lines), want) << c.what;
  }
}

// Sizes run from 2 to 26 vertices with up to 3n lines, and every third round mixes in edges. The
// fixed seed makes a failing round repeatable.
TEST(TriadicCensus, EqualsTheDirectEnumerationOnRandomNetworks) {
  std::mt19937 gen(7);
  for (int round = 0; round < 60; ++round) {
    TestRun t;
    const int n = 2 + int(gen() % 25);
    const int m = int(gen() % (3 * n + 1));
    Network& net = testing::RandomNetwork(t, gen, n, m, round % 3 == 0 ? 0.3 : 0.0);
    EXPECT_EQ(CountTriadTypes(net, true), Reference(net).Census()) << "round " << round;
  }
}

TEST(TriadicCensus, AStarOfManyLeavesCountsItsOpenTriads) {
  TestRun t;
  const int leaves = 2000;
  std::vector<L> lines;
  for (int v = 2; v <= leaves + 1; ++v) lines.push_back({1, v});
  std::array<uint64_t, 17> c = Census(t, leaves + 1, lines);
  // k is 64 bits wide because 2000 * 1999 * 1998 = 7988004000 does not fit into 32 bits. Type 2
  // stays at 0, since any third vertex beside an arc is a leaf that is itself joined to the
  // centre.
  const uint64_t k = leaves;
  EXPECT_EQ(c[4], k * (k - 1) / 2);          // 021D: the centre and two leaves
  EXPECT_EQ(c[1], k * (k - 1) * (k - 2) / 6);  // 003: three leaves
  for (int type = 2; type <= 16; ++type)
    if (type != 4) EXPECT_EQ(c[size_t(type)], 0u) << type;
}

TEST(TriadicCensus, ReportWithModelsListsTheModelOrderAndWritesItsLine) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 2}});
  t.dialogs.Expect({tk::Answer::Yes});  // report with models
  ComputeTriadicCensus(t.p, false, true, false);
  const std::vector<std::string> lines = testing::ReportLines(t);
  std::vector<std::string> types;
  // A row of the table has its number in the first four places, then " - ", then the type name
  // padded to four characters; other report lines are passed over.
  for (const std::string& l : lines)
    if (l.size() > 12 && l.compare(4, 3, " - ") == 0) types.push_back(l.substr(7, 4));
  const std::vector<std::string> order = {"102 ", "300 ", "003 ", "021D", "021U", "030T", "120D", "120U",
                                          "012 ", "120C", "210 ", "021C", "111D", "111U", "030C", "201 "};
  EXPECT_EQ(types, order);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(106, '-')), 2 + 5 + 1);
  const std::vector<std::string> log = testing::CommandLines(t);
  EXPECT_EQ(log.back(), "N 1 TRIADS 1 1 (3)");
  const vec& expected = *t.p.Vectors.CurrentVector;
  EXPECT_EQ(expected.vsebina, "2. Expected Triadic Census of N1 (16)");
  EXPECT_EQ(t.p.Vectors.VectorList->vsebina, "1. Triadic Census of N1 (16)");
  // One arc among three vertices makes one triad of type 2 and none of type 1.
  EXPECT_EQ(t.p.CommandResults[2], 1);
  EXPECT_EQ(t.p.CommandResults[1], 0);
}

TEST(TriadicCensus, ChiSquareAgainstTheRandomNetworkOfTheSameDensity) {
  TestRun t;
  // Density 1/2 on 4 vertices: every type's expected count is forms * 4 / 64 * (4 choose 3) / 4.
  MakeNetwork(t, 4, {{1, 2}, {2, 1}, {1, 3}, {3, 4}, {4, 2}, {2, 3}});
  t.dialogs.Expect({tk::Answer::No});
  ComputeTriadicCensus(t.p, false, true, true);
  const vec& e = *t.p.Vectors.CurrentVector;
  // The number of the 64 codes that belong to each type; they add up to 64. At density 1/2 all
  // codes are equally likely, so type 2 is expected 6 * 4 / 64 = 0.375 times among the 4 triads.
  const int forms[17] = {0, 1, 6, 3, 3, 3, 6, 6, 6, 6, 2, 3, 3, 3, 6, 6, 1};
  for (int type = 1; type <= 16; ++type) EXPECT_NEAR(e.p[size_t(type)], forms[type] * 4.0 / 64, 1e-12) << type;
  const std::vector<std::string> lines = testing::ReportLines(t);
  const std::string rule(80, '-');
  EXPECT_EQ(std::count(lines.begin(), lines.end(), rule), 3);
  // Row 1 - 003: none observed, 4/64 expected, ratio -1.
  const std::string head = "   1 - 003                     0 ", tail = "                   -1.00     ";
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
    // The expected figure and the difference fill the 23 places between head and tail; their width
    // is checked, not their digits.
    return l.size() == head.size() + 23 + tail.size() && l.rfind(head, 0) == 0 &&
           l.compare(l.size() - tail.size(), tail.size(), tail) == 0;
  }));
  bool chi = false, cells = false;
  for (const std::string& l : lines) {
    chi |= l.rfind(" Chi-Square: ", 0) == 0;
    // The largest expected count is 0.375, so all 16 cells fall below 5.
    cells |= l == " 16 cells (100.00%) have expected frequencies less than 5.";
  }
  EXPECT_TRUE(chi);
  EXPECT_TRUE(cells);
  EXPECT_EQ(testing::CommandLines(t).back(), "N 1 TRIADS 1 2 (4)");
}

TEST(TriadicCensus, WithoutLinesEveryOtherTypeHasNoExpectationAndNoChiSquare) {
  TestRun t;
  MakeNetwork(t, 3, {});
  ComputeTriadicCensus(t.p, false, false, false);
  const std::vector<std::string> lines = testing::ReportLines(t);
  int unknown = 0;
  for (const std::string& l : lines) {
    EXPECT_EQ(l.find("Chi-Square"), std::string::npos) << l;
    if (l.size() >= 28 && l.compare(l.size() - 28, 28, "                     ??     ") == 0) ++unknown;
  }
  EXPECT_EQ(unknown, 15);
  EXPECT_EQ(t.p.CommandResults[1], 1);
}

// The network is 1 -> 2 -> 3, so vertex 2 is the only broker and the groups alone decide its role.
// All 15 cells of roles and vertices are checked, to catch a count that lands in a second place.
TEST(BrokerageRoles, TheRolesOfThePathThroughVertex2) {
  struct Case {
    std::vector<int> groups;  // of vertices 1, 2, 3
    int role;                 // coordinator, itinerant, representative, gatekeeper, liaison
  };
  const Case cases[] = {{{1, 1, 1}, 0}, {{1, 2, 1}, 1}, {{1, 1, 2}, 2}, {{2, 1, 1}, 3}, {{1, 2, 3}, 4}};
  for (const Case& c : cases) {
    TestRun t;
    Network& net = MakeNetwork(t, 3, {{1, 2}, {2, 3}});
    std::vector<int> g = {0, c.groups[0], c.groups[1], c.groups[2]};
    BrokerageCounts r = CountBrokerageRoles(net, g);
    for (int role = 0; role < 5; ++role)
      for (int v = 1; v <= 3; ++v)
        EXPECT_EQ(r.role[size_t(role)][size_t(v)], v == 2 && role == c.role ? 1 : 0) << role << " at " << v;
  }
}

// Both pairs are joined both ways, so vertex 2 passes on 1 -> 2 -> 3 and 3 -> 2 -> 1. With the
// groups 1, 1, 2 the first makes it a representative and the second a gatekeeper.
TEST(BrokerageRoles, TwoMutualPairsGiveOneRepresentativeAndOneGatekeeper) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 2}, {2, 1}, {2, 3, true}});
  kazclu groups = NewPartition(t.p, t.p.Partitions.PartitionList, t.p.Partitions.CurrentPartition, 3, true);
  groups->p = {0, 1, 1, 2};
  ComputeTriadicCensus(t.p, true, true, true);
  const char* const titles[5] = {"2. Coordinators in N1 according to C1 (3)", "3. Itinerant brokers in N1 according to C1 (3)",
                                 "4. Representatives in N1 according to C1 (3)", "5. Gatekeepers in N1 according to C1 (3)",
                                 "6. Liaisons in N1 according to C1 (3)"};
  const std::vector<int> want[5] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}};
  int k = 0;
  for (clu1* c = groups->nasl; c; c = c->nasl, ++k) {
    // The titles and wanted values have five entries, so a sixth partition must stop the test
    // before it is used as an index.
    ASSERT_LT(k, 5);
    EXPECT_EQ(c->vsebina, titles[k]);
    EXPECT_EQ(c->p, want[k]) << titles[k];
  }
  EXPECT_EQ(k, 5);
  // The last of the five partitions stays current, and its number is the one in the macro line.
  EXPECT_EQ(t.p.Partitions.CurrentPartition->oznaka_tabele, 6);
  EXPECT_EQ(testing::CommandLines(t).back(), "C 6 BROKERAGE 1 1 (3)");
}

TEST(BrokerageRoles, EqualTheDirectEnumerationOnRandomNetworks) {
  std::mt19937 gen(11);
  for (int round = 0; round < 60; ++round) {
    TestRun t;
    const int n = 2 + int(gen() % 20);
    Network& net = testing::RandomNetwork(t, gen, n, int(gen() % (3 * n + 1)), round % 2 ? 0.25 : 0.0);
    std::vector<int> g(size_t(n) + 1, 0);
    const int kinds = 1 + int(gen() % 4);
    // Up to four groups are drawn from large numbers, 999999995 to 999999998, or from -3 to 0.
    // Roles depend on which groups are equal, so neither the size nor the sign of a number may
    // matter.
    for (int v = 1; v <= n; ++v) g[size_t(v)] = round % 5 == 0 ? 999999998 - int(gen() % kinds) : -3 + int(gen() % kinds);
    BrokerageCounts ours = CountBrokerageRoles(net, g), ref = Reference(net).Brokerage(g);
    for (int role = 0; role < 5; ++role) EXPECT_EQ(ours.role[size_t(role)], ref.role[size_t(role)]) << "round " << round;
  }
}

// A partition of 4 vertices on a network of 3 is refused with a message, and no partition is added
// after it.
TEST(BrokerageRoles, PartitionOfAnotherSizeIsRefused) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 2}, {2, 3}});
  NewPartition(t.p, t.p.Partitions.PartitionList, t.p.Partitions.CurrentPartition, 4, true);
  ComputeTriadicCensus(t.p, true, true, true);
  EXPECT_EQ(t.p.Partitions.PartitionList->nasl, nullptr);
  ASSERT_FALSE(t.dialogs.shown.empty());
  EXPECT_EQ(t.dialogs.shown.back().text, "Network and Partition of equal size needed!");
}

}  // namespace
}  // namespace tulvo
