// The eigenvector layout: eigenvalues and vectors against a dense Jacobi solver of maxdeg I - L on small
// weighted networks (hundreds of random starts, repeated eigenvalues among them), the worked path example,
// the failure reports, the rank shift for equal eigenvalues, the EIGEN macro line and the menu's answer
// parsing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "drawing/eigenlayout.h"
#include "drawing_testing.h"
#include "macro/runner.h"

namespace tulvo {
namespace {

using testing::DrawRun;

// Eigenvalues of a symmetric matrix by cyclic Jacobi rotations.
std::vector<double> JacobiEigenvalues(std::vector<std::vector<double>> a) {
  const size_t n = a.size();
  for (int sweep = 0; sweep < 100; ++sweep) {
    double off = 0;
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n; ++j) off += a[i][j] * a[i][j];
    if (off < 1e-22) break;
    for (size_t p = 0; p < n; ++p)
      for (size_t q = p + 1; q < n; ++q) {
        if (std::fabs(a[p][q]) < 1e-300) continue;
        const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
        const double t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(t * t + 1), s = t * c;
        for (size_t k = 0; k < n; ++k) {
          const double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        for (size_t k = 0; k < n; ++k) {
          const double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
      }
  }
  std::vector<double> e(n);
  for (size_t i = 0; i < n; ++i) e[i] = a[i][i];
  std::sort(e.begin(), e.end(), std::greater<>());
  return e;
}

struct Dense {
  std::vector<std::vector<double>> M;
  double maxdeg = 0;
  std::vector<double> ranked;  // eigenvalues of M by rank, the constant vector's (maxdeg) left out once
};

Dense DenseOf(const Network& net, char mode) {
  const size_t n = size_t(net.dimen);
  Dense d;
  d.M.assign(n, std::vector<double>(n, 0));
  std::vector<double> deg(n, 0);
  ForEachLine(net, [&](LineRef, const Line& L) {
    const double w = mode == 'n' ? 1 : mode == 's' ? L.val : 1 / L.val;
    d.M[size_t(L.i - 1)][size_t(L.j - 1)] += w;
    d.M[size_t(L.j - 1)][size_t(L.i - 1)] += w;
    deg[size_t(L.i - 1)] += w;
    deg[size_t(L.j - 1)] += w;
  });
  const double maxdeg = *std::max_element(deg.begin(), deg.end());
  d.maxdeg = maxdeg;
  for (size_t i = 0; i < n; ++i) d.M[i][i] += maxdeg - deg[i];
  d.ranked = JacobiEigenvalues(d.M);
  d.ranked.erase(d.ranked.begin());  // the constant vector's maxdeg - 0
  return d;
}

std::vector<double> ReportedEigenvalues(DrawRun& t) {
  std::vector<double> out;
  for (const std::string& l : t.p.Form4->Memo1.Lines()) {
    const size_t k = l.find(". Eigenvalue");
    if (k != std::string::npos) out.push_back(std::stod(l.substr(k + 12)));
  }
  return out;
}

// ||M u - e u|| for the unit vector of coordinate c (0 x, 1 y, 2 z).
double Residual(DrawRun& t, const Dense& d, int c, double e) {
  const int n = t.p.nets.CurrentNetwork->dimen;
  std::vector<double> u(static_cast<size_t>(n));
  for (int v = 1; v <= n; ++v) u[size_t(v - 1)] = c == 0 ? t.V(v).x : c == 1 ? t.V(v).y : t.V(v).z;
  double norm = 0, res = 0;
  for (double x : u) norm += x * x;
  for (size_t i = 0; i < u.size(); ++i) {
    double s = 0;
    for (size_t j = 0; j < u.size(); ++j) s += d.M[i][j] * u[j];
    res += (s - e * u[i]) * (s - e * u[i]);
  }
  EXPECT_NEAR(norm, 1, 1e-9);
  return std::sqrt(res);
}

TEST(EigenLayout, PathOfThreeReportsOneAndMinusOne) {
  DrawRun t;
  Network& net = t.AddNetwork(3);
  AddLine(net, 1, 2, 1, 1, 1.0, true);
  AddLine(net, 2, 3, 1, 1, 1.0, true);
  ASSERT_TRUE(LayoutEigenvectors(t.p, 0, 1, 2, 'n', 0));
  const auto e = ReportedEigenvalues(t);
  ASSERT_EQ(e.size(), 2u);
  EXPECT_NEAR(e[0], 1, 1e-6);
  EXPECT_NEAR(e[1], -1, 1e-6);
  EXPECT_NEAR(t.V(2).x, 0, 1e-3);  // ends opposite, middle 0
  EXPECT_NEAR(t.V(1).x, -t.V(3).x, 1e-3);
  EXPECT_NEAR(t.V(1).z, 0.5, 0);
  EXPECT_EQ(t.Logged().back(), "E 1 EIGEN 0 1 2 n 0");
}

TEST(EigenLayout, AgreesWithDenseSolverOnWeightedNetworks) {
  for (unsigned seed = 1; seed <= 8; ++seed) {
    DrawRun t;
    std::mt19937 gen(seed);
    const int n = 6 + int(gen() % 25);
    Network& net = t.AddNetwork(n);
    std::uniform_real_distribution<double> value(0.5, 3);
    for (int v = 2; v <= n; ++v) AddLine(net, 1 + int(gen() % unsigned(v - 1)), v, 1, 1, value(gen), true);
    for (int k = 0; k < n; ++k) AddLine(net, 1 + int(gen() % unsigned(n)), 1 + int(gen() % unsigned(n)), 1, 1, value(gen), false);
    const char mode = seed % 2 ? 's' : 'd';
    const Dense d = DenseOf(net, mode);
    SCOPED_TRACE("seed " + std::to_string(seed) + " n " + std::to_string(n));
    ASSERT_TRUE(LayoutEigenvectors(t.p, 1, 2, 3, mode, 0));
    const auto e = ReportedEigenvalues(t);
    ASSERT_EQ(e.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(e[size_t(k)], d.ranked[size_t(k)], 1e-5);
    for (int c = 0; c < 3; ++c) EXPECT_LT(Residual(t, d, c, d.ranked[size_t(c)]), 1e-2);
  }
}

// The eigenvalues of M by rank as the layout counts them: the constant vector's maxdeg left out once, and
// equal eigenvalues counted once (the search sees one direction of every eigenspace); with how many
// times each occurs.
struct Ranked {
  std::vector<double> value;
  std::vector<int> times;
};

Ranked DistinctRanks(const Dense& d) {
  Ranked r;
  for (double e : d.ranked) {
    if (!r.value.empty() && std::fabs(r.value.back() - e) < 1e-6) {
      ++r.times.back();
      continue;
    }
    r.value.push_back(e);
    r.times.push_back(1);
  }
  return r;
}

// Small valued networks, some with repeated eigenvalues: a random tree with extra lines, two disjoint
// copies of one (every eigenvalue twice), a cycle, a complete graph, a star, all lines of one value times
// a random factor.
Network& RandomShape(DrawRun& t, std::mt19937& gen, int shape) {
  std::uniform_real_distribution<double> value(0.5, 3);
  const double f = value(gen);
  const int k = 3 + int(gen() % 10);
  switch (shape) {
    case 0: {
      const int n = 4 + int(gen() % 17);
      Network& net = t.AddNetwork(n);
      for (int v = 2; v <= n; ++v) AddLine(net, 1 + int(gen() % unsigned(v - 1)), v, 1, 1, value(gen), true);
      for (int e = 0; e < n; ++e)
        AddLine(net, 1 + int(gen() % unsigned(n)), 1 + int(gen() % unsigned(n)), 1, 1, value(gen), gen() % 2 == 0);
      return net;
    }
    case 1: {
      Network& net = t.AddNetwork(2 * k);
      std::vector<std::array<double, 3>> lines;
      for (int v = 2; v <= k; ++v) lines.push_back({double(1 + gen() % unsigned(v - 1)), double(v), value(gen)});
      for (int e = 0; e < k / 2; ++e)
        lines.push_back({double(1 + gen() % unsigned(k)), double(1 + gen() % unsigned(k)), value(gen)});
      for (int copy = 0; copy < 2; ++copy)
        for (const auto& l : lines) AddLine(net, int(l[0]) + copy * k, int(l[1]) + copy * k, 1, 1, l[2], true);
      return net;
    }
    case 2: {
      Network& net = t.AddNetwork(k);
      for (int v = 1; v <= k; ++v) AddLine(net, v, v % k + 1, 1, 1, f, true);
      return net;
    }
    case 3: {
      const int n = 3 + k % 5;
      Network& net = t.AddNetwork(n);
      for (int a = 1; a <= n; ++a)
        for (int b = a + 1; b <= n; ++b) AddLine(net, a, b, 1, 1, f, true);
      return net;
    }
    default: {
      Network& net = t.AddNetwork(k);
      for (int v = 2; v <= k; ++v) AddLine(net, 1, v, 1, 1, f, true);
      return net;
    }
  }
}

// Random starts on random networks, every rank pattern: the eigenvalues reported are the dense solver's
// of those ranks on every run, the vectors are eigenvectors of them, and repeated ranks get orthogonal
// ones where the eigenvalue is repeated and the report of too few vectors where it is not.
TEST(EigenLayout, EveryRandomStartGivesTheDenseSolversEigenvalues) {
  std::mt19937 gen(5108);
  for (unsigned seed = 1; seed <= 300; ++seed) {
    DrawRun t;
    t.clock.ticks = 7919ull * seed;
    Network& net = RandomShape(t, gen, int(seed % 5));
    const char mode = "nsd"[seed % 3];
    const Dense d = DenseOf(net, mode);
    const Ranked r = DistinctRanks(d);
    const int count = int(r.value.size());
    if (count < 2) continue;
    // Ranks: 0 a b, a b c, a a c or a b b, within the distinct eigenvalues.
    std::vector<int> pick;
    for (int k = 0; k < 3; ++k) pick.push_back(1 + int(gen() % unsigned(count)));
    std::sort(pick.begin(), pick.end());
    const int pattern = int(gen() % 4);
    int i1 = pick[0], i2 = pick[1], i3 = pick[2];
    if (pattern == 0) i1 = 0;
    if (pattern == 1 || pattern == 0) {
      pick.erase(std::unique(pick.begin(), pick.end()), pick.end());
      if (int(pick.size()) < 3 - (pattern == 0)) continue;
      i2 = pick[pick.size() - 2], i3 = pick.back(), i1 = pattern == 0 ? 0 : pick[0];
    }
    if (pattern == 2) i2 = i1;
    if (pattern == 3) i3 = i2;
    // A rank beyond the eigenvalues finds none: the foot of the search interval, -maxdeg.
    auto e = [&](int rank) { return rank == 0 ? d.maxdeg : rank > count ? -d.maxdeg : r.value[size_t(rank - 1)]; };
    // Ranks that meet an equal value are raised, as the layout does: in a 2D layout the first value is
    // maxdeg, which a network of several components has as its rank 1.
    const int asked2 = i2, asked3 = i3;
    for (;;) {
      bool raised = false;
      if (i1 != i2 && std::fabs(e(i1) - e(i2)) < 1e-7) ++i2, ++i3, raised = true;
      if (i2 != i3 && std::fabs(e(i3) - e(i2)) < 1e-7) ++i3, raised = true;
      if (!raised || i3 > net.dimen) break;
    }
    const bool exists = std::fabs(e(i3) + d.maxdeg) > 1e-5 && i3 <= net.dimen - 1;
    SCOPED_TRACE("seed " + std::to_string(seed) + " n " + std::to_string(net.dimen) + " ranks " +
                 std::to_string(i1) + " " + std::to_string(i2) + " " + std::to_string(i3) + " " + mode);
    const int twice = i1 >= 1 && i1 == i2 ? i1 : i2 == i3 ? i2 : 0;
    // How often M has the eigenvalue: the constant vector's maxdeg counts too.
    const int times = twice == 0 ? 0 : r.times[size_t(twice - 1)] + (std::fabs(e(twice) - d.maxdeg) < 1e-6);
    const bool enough = twice == 0 || times >= 2 + (i1 == i3);
    const bool ok = LayoutEigenvectors(t.p, i1, asked2, asked3, mode, 0);
    EXPECT_EQ(t.Logged().back(), "E 1 EIGEN " + std::to_string(i1) + " " + std::to_string(i2) + " " +
                                     std::to_string(i3) + " " + mode + " 0");
    const auto lines = t.p.Form4->Memo1.Lines();
    if (!exists) {
      EXPECT_FALSE(ok);
      EXPECT_NE(std::find(lines.begin(), lines.end(), "Selected eigenvalue does not exist!"), lines.end());
      continue;
    }
    if (!enough) {
      EXPECT_FALSE(ok);
      EXPECT_NE(std::find(lines.begin(), lines.end(), "Not enough eigenvectors for specified (multiple?) eigenvalue"),
                lines.end());
      continue;
    }
    ASSERT_TRUE(ok);
    const auto reported = ReportedEigenvalues(t);
    std::vector<int> ranks = {i2, i3};
    if (i1 >= 1) ranks.insert(ranks.begin(), i1);
    ASSERT_EQ(reported.size(), ranks.size());
    for (size_t k = 0; k < ranks.size(); ++k) EXPECT_NEAR(reported[k], e(ranks[k]), 1e-6) << "rank " << ranks[k];
    // The labels are the ranks asked for.
    std::vector<std::string> labels;
    for (const std::string& l : lines)
      if (l.find(". Eigenvalue") != std::string::npos) labels.push_back(l.substr(0, l.find(". Eigenvalue")));
    std::vector<std::string> asked = {"  " + std::to_string(asked2), "  " + std::to_string(asked3)};
    if (i1 >= 1) asked.insert(asked.begin(), "  " + std::to_string(i1));
    EXPECT_EQ(labels, asked);
    // The coordinates: x, y (and z) from the ranks' vectors.
    const int first = i1 >= 1 ? 0 : 1;
    for (int c = 0; c < 3 - first; ++c) EXPECT_LT(Residual(t, d, c, e(ranks[size_t(c)])), 1e-2) << "axis " << c;
    auto dot = [&](int a, int b) {
      double s = 0;
      for (int v = 1; v <= net.dimen; ++v) {
        const Vertex& x = t.V(v);
        s += (a == 0 ? x.x : a == 1 ? x.y : x.z) * (b == 0 ? x.x : b == 1 ? x.y : x.z);
      }
      return s;
    };
    if (i1 >= 1 && i1 == i2) EXPECT_NEAR(dot(0, 1), 0, 1e-4);
    if (i1 >= 1 && i1 == i3) EXPECT_NEAR(dot(0, 2), 0, 1e-4);
    if (i2 == i3) EXPECT_NEAR(dot(i1 >= 1 ? 1 : 0, i1 >= 1 ? 2 : 1), 0, 1e-4);
  }
}

// The network of forty vertices whose third eigenvalue came out wrong on one run of twenty: a hundred
// runs from as many starts all give the dense solver's three largest.
TEST(EigenLayout, FortyValuedVerticesGiveTheSameEigenvaluesOnEveryRun) {
  std::mt19937 gen(40);
  std::uniform_real_distribution<double> value(0.5, 3);
  std::vector<std::array<double, 3>> lines;
  for (int v = 2; v <= 40; ++v) lines.push_back({double(1 + gen() % unsigned(v - 1)), double(v), value(gen)});
  for (int k = 0; k < 80; ++k) lines.push_back({double(1 + gen() % 40u), double(1 + gen() % 40u), value(gen)});
  for (unsigned seed = 1; seed <= 100; ++seed) {
    DrawRun t;
    t.clock.ticks = 104729ull * seed + 1;
    Network& net = t.AddNetwork(40);
    for (const auto& l : lines) AddLine(net, int(l[0]), int(l[1]), 1, 1, l[2], true);
    const Dense d = DenseOf(net, 's');
    ASSERT_TRUE(LayoutEigenvectors(t.p, 1, 2, 3, 's', 0)) << seed;
    const auto e = ReportedEigenvalues(t);
    ASSERT_EQ(e.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(e[size_t(k)], d.ranked[size_t(k)], 1e-6) << "seed " << seed;
    // The vectors come from inverse iteration, which stops on their Rayleigh quotient, not on their
    // residual.
    for (int c = 0; c < 3; ++c) EXPECT_LT(Residual(t, d, c, d.ranked[size_t(c)]), 5e-2) << "seed " << seed;
  }
}

TEST(EigenLayout, RepeatedEigenvalueGivesOrthogonalVectors) {
  // A cycle of 6: Laplacian eigenvalues 0, 1, 1, 3, 3, 4; ranks 1 1 use the double eigenvalue 1.
  DrawRun t;
  Network& net = t.AddNetwork(6);
  for (int v = 1; v <= 6; ++v) AddLine(net, v, v % 6 + 1, 1, 1, 1.0, true);
  const Dense d = DenseOf(net, 'n');
  ASSERT_TRUE(LayoutEigenvectors(t.p, 0, 1, 1, 'n', 0));
  EXPECT_LT(Residual(t, d, 0, 1), 1e-2);
  EXPECT_LT(Residual(t, d, 1, 1), 1e-2);
  double dot = 0;
  for (int v = 1; v <= 6; ++v) dot += t.V(v).x * t.V(v).y;
  EXPECT_NEAR(dot, 0, 1e-6);
}

TEST(EigenLayout, FailuresReportAndLeaveTheLayout) {
  {
    DrawRun t;
    t.AddNetwork(1);
    EXPECT_FALSE(LayoutEigenvectors(t.p, 1, 2, 3, 'n', 0));
    const auto r = t.p.Form4->Memo1.Lines();
    EXPECT_NE(std::find(r.begin(), r.end(), "Selected eigenvalue does not exist!"), r.end());
    // All three values coincide, so the ranks were raised (2 and 3 by one, then 3 once more) before the
    // search gave up: the line shows the ranks finally used.
    EXPECT_EQ(t.Logged().back(), "E 1 EIGEN 1 3 5 n 0");
  }
  {
    DrawRun t;
    Network& net = t.AddNetwork(3, {{0.1, 0.2}, {0.3, 0.4}, {0.5, 0.6}});
    AddLine(net, 1, 2, 1, 1, 0.0, true);
    AddLine(net, 2, 3, 1, 1, 1.0, true);
    EXPECT_FALSE(LayoutEigenvectors(t.p, 0, 1, 2, 'd', 0));
    const auto r = t.p.Form4->Memo1.Lines();
    EXPECT_NE(std::find(r.begin(), r.end(), "Value of line 0 exists - cannot use dissimilarities!"), r.end());
    EXPECT_EQ(t.V(1).x, 0.1);
  }
  {
    // The second-smallest Laplacian eigenvalue of a path of 5 is simple: 1 1 1 finds no orthogonal vector.
    DrawRun t;
    Network& net = t.AddNetwork(5);
    for (int v = 1; v < 5; ++v) AddLine(net, v, v + 1, 1, 1, 1.0, true);
    EXPECT_FALSE(LayoutEigenvectors(t.p, 1, 1, 1, 'n', 0));
    const auto r = t.p.Form4->Memo1.Lines();
    EXPECT_NE(std::find(r.begin(), r.end(), "Not enough eigenvectors for specified (multiple?) eigenvalue"), r.end());
  }
}

TEST(EigenLayout, MenuAnswerAndMacroLine) {
  int a, b, c, s;
  ASSERT_TRUE(ParseEigenRanks("2 1", a, b, c, s));
  EXPECT_EQ(std::vector<int>({a, b, c, s}), std::vector<int>({0, 1, 2, 0}));
  ASSERT_TRUE(ParseEigenRanks("3 1 2 s 40", a, b, c, s));
  EXPECT_EQ(std::vector<int>({a, b, c, s}), std::vector<int>({1, 2, 3, 40}));
  // The step count may follow the "s" directly; a fourth token is not read; "s" alone gives 0 steps.
  struct Case { const char* text; std::vector<int> want; };
  for (const Case& k : {Case{"2 3 s20", {0, 2, 3, 20}}, Case{"1 2 3 4", {1, 2, 3, 0}}, Case{"2 2 s", {0, 2, 2, 0}},
                        Case{"3 3 3", {3, 3, 3, 0}}}) {
    ASSERT_TRUE(ParseEigenRanks(k.text, a, b, c, s)) << k.text;
    EXPECT_EQ(std::vector<int>({a, b, c, s}), k.want) << k.text;
  }
  for (const char* bad : {"1", "0 1", "1 x", "-1 2", "1 2 x", "1 2 0", "1.5 2"})
    EXPECT_FALSE(ParseEigenRanks(bad, a, b, c, s)) << bad;
  DrawRun t;
  Network& net = t.AddNetwork(4);
  for (int v = 1; v < 4; ++v) AddLine(net, v, v + 1, 1, 1, 1.0, true);
  tk::MenuItem* item = t.f().Layout1.Find("N1231");
  ASSERT_NE(item, nullptr);
  t.dialogs.Expect(tk::Answer::Typed("1 2"));
  t.dialogs.Expect(testing::Say(tk::Answer::Yes));
  item->Click();
  EXPECT_EQ(item->Caption(), "1 2");
  const auto lines = t.Logged();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "E 1 EIGEN 0 1 2 n 0");
  EXPECT_EQ(lines.back(), "E 1 NORMLAYOUT1");
  MacroRunState st = FileRunState(t.p);
  st.NetworkStart = st.PartitionStart = st.PermutationStart = st.ClusterStart = st.HierarchyStart = st.VectorStart = 0;
  ASSERT_TRUE(RunMacroFile(t.p, "", st, "E 1 EIGEN 0 1 2 n 0"));
  EXPECT_EQ(t.Logged().back(), "E 1 EIGEN 0 1 2 n 0");
}

}  // namespace
}  // namespace tulvo
