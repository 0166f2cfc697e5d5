// The eigenvector layout: eigenvalues and vectors against a dense Jacobi solver of maxdeg I - L on small
// weighted networks, the worked path example, the failure reports, the rank shift for equal
// eigenvalues, the EIGEN macro line and the menu's answer parsing.
#include <gtest/gtest.h>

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
