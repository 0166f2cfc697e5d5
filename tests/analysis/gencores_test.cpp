// Generalized cores: the examples of the twelve vertex functions, a brute-force peeling by each function
// on random networks (loops, parallel lines, edges and arcs mixed), and the degree cores against
// NetworkX's core numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "analysis/gencores.h"
#include "analysis_testing.h"
#include "model/text.h"
#include "model/vector.h"

namespace tulvo {
namespace {

using testing::L;
using testing::LogLines;
using testing::MakeNetwork;
using testing::TestRun;

std::vector<double> PCores(TestRun& t, int f) {
  EXPECT_TRUE(ComputePCores(t.p, f));
  const vec& v = *t.p.Vectors.CurrentVector;
  return std::vector<double>(v.p.begin() + 1, v.p.end());
}

// The value of function f at v counting only lines whose ends are both in the set.
double Function(int f, int v, const std::vector<L>& lines, const std::vector<bool>& in) {
  double cin = 0, cout = 0, call = 0, sin = 0, sout = 0, sall = 0, min = 0, mout = 0, mall = 0;
  for (const L& l : lines) {
    if (!in[size_t(l.a)] || !in[size_t(l.b)]) continue;
    if (l.a != v && l.b != v) continue;
    const bool loop = l.a == l.b;
    const bool isIn = loop || l.edge || l.b == v, isOut = loop || l.edge || l.a == v;
    call += 1;
    sall += l.value;
    mall = std::max(mall, l.value);
    if (isIn) cin += 1, sin += l.value, min = std::max(min, l.value);
    if (isOut) cout += 1, sout += l.value, mout = std::max(mout, l.value);
  }
  switch (f) {
    case 1: return cin;
    case 2: return cout;
    case 3: return call;
    case 4: return cin + cout;
    case 5: return sin;
    case 6: return sout;
    case 7: return sall;
    case 8: return min;
    case 9: return mout;
    case 10: return mall;
    case 11: return std::max(cin, cout);
    default: return std::max(sin, sout);
  }
}

// Removes a vertex of least value again and again; its core number is the largest least value met so
// far.
std::vector<double> BruteForceCores(int f, int n, const std::vector<L>& lines) {
  std::vector<bool> in(size_t(n) + 1, true);
  std::vector<double> core(size_t(n) + 1, 0);
  double level = -std::numeric_limits<double>::infinity();
  for (int left = n; left > 0; --left) {
    int best = 0;
    double least = 0;
    for (int v = 1; v <= n; ++v) {
      if (!in[size_t(v)]) continue;
      const double x = Function(f, v, lines, in);
      if (best == 0 || x < least) best = v, least = x;
    }
    level = std::max(level, least);
    core[size_t(best)] = level;
    in[size_t(best)] = false;
  }
  return std::vector<double>(core.begin() + 1, core.end());
}

// The removal rule itself, naively: take a present vertex of least value, walk its lines in the removal
// direction (at a vertex the newest line first, then the others from the oldest) and give every present
// neighbour u whose value is strictly above that of the removed vertex v its new value, raised to v's.
// With values of either sign a sum rises when a negative line goes, and the order in which vertices of
// equal value go can then change the outcome: for the sums every such order is followed, and the set of
// outcomes is returned.
struct RulePeeling {
  int f, n;
  const std::vector<L>& lines;
  std::set<std::vector<double>> outcomes;
  std::set<std::pair<std::vector<bool>, std::vector<double>>> seen;

  bool Walked(const L& l, int v) const {
    const int dir = f == 1 || f == 5 || f == 8 ? 1 : f == 2 || f == 6 || f == 9 ? 0 : 2;
    return dir == 2 || l.edge || (dir == 1 ? l.a == v : l.b == v);
  }
  double NewValue(const L& l, int u, double hu, const std::vector<bool>& in) const {
    switch (f) {
      case 1: case 2: case 3: return hu - 1;
      case 4: return hu - (l.edge ? 2 : 1);
      case 5: case 6: case 7: return hu - l.value;
      case 8: case 9: case 10: return hu > l.value ? hu : Function(f, u, lines, in);
      default: return Function(f, u, lines, in);
    }
  }
  void Peel(const std::vector<bool>& in, const std::vector<double>& h, int left) {
    if (left == 0) {
      outcomes.insert(std::vector<double>(h.begin() + 1, h.end()));
      return;
    }
    if (!seen.insert({in, h}).second) return;
    double least = std::numeric_limits<double>::infinity();
    for (int v = 1; v <= n; ++v)
      if (in[size_t(v)]) least = std::min(least, h[size_t(v)]);
    // Only sums can rise; for the other functions the order of equal values does not matter.
    const bool everyOrder = f == 5 || f == 6 || f == 7 || f == 12;
    for (int v = 1; v <= n; ++v) {
      if (!in[size_t(v)] || h[size_t(v)] != least) continue;
      std::vector<bool> in2 = in;
      std::vector<double> h2 = h;
      in2[size_t(v)] = false;
      std::vector<const L*> at;
      for (const L& l : lines)
        if (l.a == v || l.b == v) at.push_back(&l);
      if (!at.empty()) std::rotate(at.begin(), at.end() - 1, at.end());
      for (const L* l : at) {
        const int u = l->a == v ? l->b : l->a;
        if (u == v || !in2[size_t(u)] || !Walked(*l, v) || !(h2[size_t(u)] > least)) continue;
        h2[size_t(u)] = std::max(NewValue(*l, u, h2[size_t(u)], in2), least);
      }
      Peel(in2, h2, left - 1);
      if (!everyOrder) break;
    }
  }
};

std::set<std::vector<double>> RuleCores(int f, int n, const std::vector<L>& lines) {
  RulePeeling r{f, n, lines, {}, {}};
  const std::vector<bool> in(size_t(n) + 1, true);
  std::vector<double> h(size_t(n) + 1, 0);
  for (int v = 1; v <= n; ++v) h[size_t(v)] = Function(f, v, lines, in);
  r.Peel(in, h, n);
  return r.outcomes;
}

// Whether the cores are, up to rounding, one of the outcomes.
bool OneOf(const std::vector<double>& cores, const std::set<std::vector<double>>& outcomes) {
  for (const std::vector<double>& o : outcomes) {
    bool same = o.size() == cores.size();
    for (size_t v = 0; same && v < o.size(); ++v) same = std::fabs(o[v] - cores[v]) <= 1e-9;
    if (same) return true;
  }
  return false;
}

TEST(PCores, ExamplesOfTheFunctions) {
  TestRun t;
  // A triangle of edges with a pendant vertex.
  MakeNetwork(t, 4, {{1, 2, true}, {2, 3, true}, {3, 1, true}, {3, 4, true}});
  EXPECT_EQ(PCores(t, 3), (std::vector<double>{2, 2, 2, 1}));
  EXPECT_EQ(t.p.Vectors.CurrentVector->vsebina, "1. All Degree Pcore of N1 (4)");
  EXPECT_EQ(LogLines(t).back(), "V 1 PCORE 1 3 (4)");

  MakeNetwork(t, 2, {{1, 1}});  // a loop alone
  EXPECT_EQ(PCores(t, 1), (std::vector<double>{1, 0}));
  for (int f = 1; f <= 12; ++f) EXPECT_GT(PCores(t, f)[0], 0) << f;

  MakeNetwork(t, 2, {{1, 2, true}});
  EXPECT_EQ(PCores(t, 4), (std::vector<double>{2, 2}));
  EXPECT_EQ(t.p.Vectors.CurrentVector->vsebina, "15. Input+Output Degree Pcore of N3 (2)");
  MakeNetwork(t, 2, {{1, 2}});
  EXPECT_EQ(PCores(t, 4), (std::vector<double>{1, 1}));

  MakeNetwork(t, 2, {{1, 2, true, -3}, {1, 2, true, -2}});
  for (int f : {8, 9, 10}) EXPECT_EQ(PCores(t, f), (std::vector<double>{0, 0})) << f;
  // Both sums are -5: the one removed first does not change the other, which is not above it.
  for (int f : {5, 6, 7, 12}) EXPECT_EQ(PCores(t, f), (std::vector<double>{-5, -5})) << f;

  MakeNetwork(t, 3, {});
  EXPECT_EQ(PCores(t, 7), (std::vector<double>{0, 0, 0}));
  MakeNetwork(t, 0, {});
  EXPECT_TRUE(PCores(t, 11).empty());
  EXPECT_EQ(t.p.Vectors.CurrentVector->vsebina, "25. Max(InDeg,OutDeg) Pcore of N7 (0)");
}

TEST(PCores, AFunctionNumberOutsideOneToTwelveIsRefused) {
  TestRun t;
  MakeNetwork(t, 2, {{1, 2}});
  const size_t logged = LogLines(t).size();
  for (int f : {0, 13, -1, 255}) {
    EXPECT_FALSE(ComputePCores(t.p, f));
    EXPECT_EQ(t.dialogs.shown.back().text, "Vertex function must be a number from 1 to 12!");
  }
  EXPECT_EQ(t.p.Vectors.VectorList, nullptr);
  EXPECT_EQ(LogLines(t).size(), logged);
}

TEST(PCores, EveryFunctionEqualsABruteForcePeeling) {
  std::mt19937 gen(107);
  for (int round = 0; round < 60; ++round) {
    TestRun t;
    const int n = 1 + int(gen() % 14);
    const int m = int(gen() % (3 * n + 1));
    const bool negative = round % 3 == 0;
    std::vector<L> lines;
    for (int k = 0; k < m; ++k) {
      const int a = 1 + int(gen() % n), b = 1 + int(gen() % n);
      const double value = negative ? double(int(gen() % 9) - 4) : double(1 + gen() % 6);
      lines.push_back({a, b, gen() % 3 == 0, value});
    }
    // A hub joined to every vertex, several times to some.
    if (round % 5 == 1)
      for (int v = 1; v <= n; ++v)
        for (int r = 0; r <= v % 3; ++r) lines.push_back({1, v, r % 2 == 0, double(1 + (v + r) % 4)});
    MakeNetwork(t, n, lines);
    for (int f = 1; f <= 12; ++f) {
      // Sums of negative values are not monotone: there only the removal rule says what comes out.
      if (negative && (f == 5 || f == 6 || f == 7 || f == 12)) {
        EXPECT_TRUE(OneOf(PCores(t, f), RuleCores(f, n, lines))) << "function " << f << " round " << round;
        continue;
      }
      EXPECT_EQ(PCores(t, f), BruteForceCores(f, n, lines)) << "function " << f << " round " << round;
    }
  }
}

// Values of either sign: a negative line raises a neighbour's sum as it goes, and the heap must follow
// the value both ways and never touch a vertex already removed.
TEST(PCores, ValuesOfEitherSignFollowTheRemovalRule) {
  const std::vector<L> issue = {{3, 1, false, 1}, {3, 6, false, -1}, {6, 1, false, 1}, {4, 3, false, 1},
                                {1, 2, true, 2.25}, {6, 2, true, 0.5}, {5, 2, true, 2},  {6, 5, true, 2},
                                {5, 6, true, 1}};
  {
    TestRun t;
    MakeNetwork(t, 6, issue);
    // Input sums 4.25, 4.75, 1, 0, 5, 2.5, walking out-lines. 4 goes at 0 and lowers 3 to 0; 3 at 0
    // lowers 1 to 3.25 and raises 6 to 3.5; 1 at 3.25 lowers 2 to 2.5, raised to 3.25; 2 at 3.25 lowers
    // 6 and 5 to 3, raised to 3.25; 5 and 6 go at 3.25.
    EXPECT_EQ(PCores(t, 5), (std::vector<double>{3.25, 3.25, 0, 0, 3.25, 3.25}));
    // Output sums 2.25, 4.75, 0, 1, 5, 4.5, walking in-lines. 3 at 0 lowers 4 to 0; 4 at 0; 1 at 2.25
    // lowers 6 to 3.5 and 2 to 2.5; 2 at 2.5 lowers 6 and 5 to 3; they go at 3.
    EXPECT_EQ(PCores(t, 6), (std::vector<double>{2.25, 2.5, 0, 0, 3, 3}));
    // All sums 4.25, 4.75, 1, 1, 5, 3.5. 3 and 4 go at 1 (4 is not above 3); 3 lowers 1 to 3.25 and
    // raises 6 to 4.5; 1 at 3.25 lowers 6 to 3.5 and 2 to 2.5, raised to 3.25; 2 at 3.25 lowers 6 to 3
    // and 5 to 3, both raised to 3.25.
    EXPECT_EQ(PCores(t, 7), (std::vector<double>{3.25, 3.25, 1, 1, 3.25, 3.25}));
    for (int f = 1; f <= 12; ++f) EXPECT_TRUE(OneOf(PCores(t, f), RuleCores(f, 6, issue))) << f;
  }
  {
    // Two edges of 6 and -3 between 1 and 2, loops of 2 and -3: sums 5 and 0. 2 goes first, and its
    // newest line is its loop, so the edge of 6 is walked first. A sum loses it alone: 5 - 6 = -1, raised
    // to 0, and the edge of -3 is then not walked, 1 being no longer above 0. The larger of input and
    // output is recomputed without both edges: 2.
    TestRun t;
    MakeNetwork(t, 2, {{1, 2, true, 6}, {1, 2, true, -3}, {1, 1, false, 2}, {2, 2, false, -3}});
    for (int f : {5, 6, 7}) EXPECT_EQ(PCores(t, f), (std::vector<double>{0, 0})) << f;
    EXPECT_EQ(PCores(t, 12), (std::vector<double>{2, 0}));
  }
  std::mt19937 gen(4107);
  std::uniform_real_distribution<double> value(-3, 5);
  for (int round = 0; round < 150; ++round) {
    TestRun t;
    const int n = 1 + int(gen() % 16);
    const int m = int(gen() % (4 * n + 1));
    std::vector<L> lines;
    for (int k = 0; k < m; ++k) {
      const int a = 1 + int(gen() % n), b = 1 + int(gen() % n);
      lines.push_back({a, b, gen() % 3 == 0, value(gen)});
    }
    // A loop of its own value at every vertex keeps the first values apart.
    for (int v = 1; v <= n; ++v) lines.push_back({v, v, false, value(gen)});
    MakeNetwork(t, n, lines);
    for (int f = 1; f <= 12; ++f) {
      const std::set<std::vector<double>> want = RuleCores(f, n, lines);
      EXPECT_TRUE(OneOf(PCores(t, f), want)) << "function " << f << " round " << round;
    }
  }
}

// NetworkX's core numbers of a simple graph.
std::vector<double> LibraryCores(const testing::TempDir& dir, int n, bool directed, const std::vector<L>& lines) {
  std::ofstream in(dir / "core.txt");
  in << n << (directed ? " d\n" : " u\n");
  for (const L& l : lines) in << l.a << " " << l.b << "\n";
  in.close();
  const std::string script = std::string(TULVO_TEST_DATA) + "/oracle/core_oracle.py";
  const std::string command = "/usr/bin/python3 '" + script + "' '" + (dir / "core.txt") + "' '" +
                              (dir / "core.out") + "' 2>'" + (dir / "core.err") + "'";
  const int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << "NetworkX is needed (Debian package python3-networkx, see scripts/install-deps.sh): "
                       << testing::ReadFile(dir / "core.err");
  std::istringstream words(testing::ReadFile(dir / "core.out"));
  std::vector<double> cores;
  double x;
  while (words >> x) cores.push_back(x);
  return cores;
}

TEST(GraphLibrary, DegreeCoresAgreeWithCoreNumbers) {
  std::mt19937 gen(4107);
  for (int round = 0; round < 8; ++round) {
    const bool directed = round % 2 == 1;
    TestRun t;
    const int n = 15 + int(gen() % 40);
    std::set<std::pair<int, int>> seen;
    std::vector<L> lines;
    for (int k = 0; k < 4 * n; ++k) {
      const int a = 1 + int(gen() % n), b = 1 + int(gen() % n);
      if (a == b || seen.count({a, b}) || (!directed && seen.count({b, a}))) continue;
      seen.insert({a, b});
      lines.push_back({a, b, !directed});
    }
    // A few hubs.
    for (int v = 2; v <= n; v += 2)
      if (!seen.count({1, v}) && !seen.count({v, 1})) {
        seen.insert({1, v});
        lines.push_back({1, v, !directed});
      }
    MakeNetwork(t, n, lines);
    const std::vector<double> library = LibraryCores(t.dir, n, directed, lines);
    EXPECT_EQ(PCores(t, directed ? 4 : 3), library) << "round " << round;
  }
}

}  // namespace
}  // namespace tulvo
