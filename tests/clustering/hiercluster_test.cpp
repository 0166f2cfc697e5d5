// Hierarchical clustering: the packed triangle, the coefficients, the merge order with its tie-breaks on
// small hand-worked cases, SciPy's linkage as the reference on random points, the dendrogram file (hand
// computed lines, Ghostscript), the permutation, the hierarchy, the titles and the macro line.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "clustering/clusterdendro.h"
#include "clustering/clustering_testing.h"
#include "clustering/hiercluster.h"
#include "model/hierarchy.h"
#include "model/partition.h"

namespace tulvo {
namespace {

using testing::CompleteNetwork;
using testing::L;
using testing::LogLines;
using testing::MakeNetwork;
using testing::ReadFile;
using testing::TestRun;

std::vector<std::string> FileLines(const std::string& name) {
  std::vector<std::string> out;
  std::istringstream in(ReadFile(name));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The merges of a triangle given as a function of the pair.
template <class F>
ClusterMerges Merge(int n, int method, F d) {
  std::vector<double> t(size_t(PackedTriangleSize(n)) + 1, 0);
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j) t[size_t(PackedTriangleIndex(i, j, n))] = d(i, j);
  if (method == kClusterWardSquared)
    for (double& x : t) x *= x;
  return AgglomerateClusters(t, n, MethodCoefficients(method, 0, 0, 0, 0));
}

// The cluster of every vertex when the first `steps` merges are made, numbered by first appearance.
std::vector<int> CutAfter(const ClusterMerges& m, int n, int steps) {
  std::vector<int> group(size_t(n) + 1);
  for (int v = 1; v <= n; ++v) group[size_t(v)] = v;
  // The vertices below each merge, gathered in step order.
  std::vector<std::vector<int>> below(static_cast<size_t>(n));
  auto members = [&](int name) { return name >= kMergeNameBase ? below[size_t(name - kMergeNameBase)] : std::vector<int>{name}; };
  for (int s = 1; s <= steps; ++s) {
    std::vector<int> all = members(m.left[size_t(s)]);
    for (int v : members(m.right[size_t(s)])) all.push_back(v);
    for (int v : all) group[size_t(v)] = all[0];
    below[size_t(s)] = all;
  }
  std::map<int, int> renumber;
  std::vector<int> out;
  for (int v = 1; v <= n; ++v) out.push_back(renumber.emplace(group[size_t(v)], int(renumber.size())).first->second);
  return out;
}

std::vector<int> Canonical(const std::vector<int>& labels) {
  std::map<int, int> renumber;
  std::vector<int> out;
  for (int c : labels) out.push_back(renumber.emplace(c, int(renumber.size())).first->second);
  return out;
}

TEST(HierarchicalClustering, PackedTriangleRowsStandOneAfterAnother) {
  struct Case {
    int i, j, n;
    int64_t index;
  };
  for (const Case& c : {Case{1, 1, 4, 1}, Case{1, 4, 4, 4}, Case{2, 2, 4, 5}, Case{3, 2, 4, 6}, Case{3, 4, 4, 9},
                        Case{4, 4, 4, 10}, Case{70000, 70000, 70000, 2450035000LL}}) {
    EXPECT_EQ(PackedTriangleIndex(c.i, c.j, c.n), c.index) << c.i << " " << c.j;
    EXPECT_EQ(PackedTriangleIndex(c.j, c.i, c.n), c.index);
  }
  EXPECT_EQ(PackedTriangleSize(4), 10);
}

TEST(HierarchicalClustering, GeneralCoefficientsAllZeroTakeTheDefaults) {
  const LanceWilliams c = MethodCoefficients(kClusterGeneral, 0, 0, 0, 0);
  EXPECT_EQ(c.alpha1, 0.625);
  EXPECT_EQ(c.alpha2, 0.625);
  EXPECT_EQ(c.beta, -0.25);
  EXPECT_EQ(c.gamma, 0);
  EXPECT_EQ(ClusteringMethodText(c), "General 0.63 0.63 -0.25 0.00");
  EXPECT_EQ(ClusteringMethodText(MethodCoefficients(kClusterGeneral, 0.5, 0.5, 0, 0)), "General 0.50 0.50 0.00 0.00");
  const char* names[] = {"Minimum", "Maximum", "Average", "Ward", "Ward^2"};
  for (int m = 2; m <= 6; ++m) EXPECT_EQ(ClusteringMethodText(MethodCoefficients(m, 0, 0, 0, 0)), names[m - 2]);
}

// Points on a line at 0, 1, 3 and 7: by hand, single linkage merges at 1, 2, 4, complete at 1, 3, 7,
// average at 1, 2.5 and (7 + 6 + 4) / 3, and General with 0.5, 0.5, 0, -0.5 is single linkage.
TEST(HierarchicalClustering, MergeLevelsOfPointsOnALine) {
  const double x[5] = {0, 0, 1, 3, 7};
  auto d = [&](int i, int j) { return std::fabs(x[i] - x[j]); };
  struct Case {
    int method;
    std::vector<double> levels;
  };
  for (const Case& c : {Case{kClusterMinimum, {1, 2, 4}}, Case{kClusterMaximum, {1, 3, 7}},
                        Case{kClusterAverage, {1, 2.5, 17.0 / 3}}}) {
    const ClusterMerges m = Merge(4, c.method, d);
    for (int s = 1; s <= 3; ++s) EXPECT_NEAR(m.level[size_t(s)], c.levels[size_t(s - 1)], 1e-12) << c.method;
    // Always the growing cluster on the left, the new point on the right.
    EXPECT_EQ(m.left[1], 1);
    EXPECT_EQ(m.right[1], 2);
    EXPECT_EQ(m.left[2], kMergeNameBase + 1);
    EXPECT_EQ(m.right[2], 3);
    EXPECT_EQ(m.left[3], kMergeNameBase + 2);
    EXPECT_EQ(m.right[3], 4);
  }
  std::vector<double> t(11, 0);
  for (int i = 1; i <= 4; ++i)
    for (int j = i + 1; j <= 4; ++j) t[size_t(PackedTriangleIndex(i, j, 4))] = d(i, j);
  const ClusterMerges g = AgglomerateClusters(t, 4, MethodCoefficients(kClusterGeneral, 0.5, 0.5, 0, -0.5));
  EXPECT_EQ(g.level, (std::vector<double>{0, 1, 2, 4, 0}));
}

// All pairs at 1: the first active slot merges with its lowest-numbered neighbour, the merged cluster
// comes first in the list, and on equal sizes slot h's cluster stands left.
TEST(HierarchicalClustering, TiesGoToTheFirstSlotAndTheLowestNeighbour) {
  const ClusterMerges m = Merge(4, kClusterAverage, [](int, int) { return 1.0; });
  EXPECT_EQ(m.left, (std::vector<int>{0, 1, kMergeNameBase + 1, kMergeNameBase + 2, 0}));
  EXPECT_EQ(m.right, (std::vector<int>{0, 2, 3, 4, 0}));
  // Two pairs at the same smallest value: (3,4) before (1,2) is never chosen, as slot 1 comes first.
  const ClusterMerges p = Merge(4, kClusterMinimum, [](int i, int j) { return (i == 1 && j == 2) || (i == 3 && j == 4) ? 1.0 : 5.0; });
  EXPECT_EQ(p.left[1], 1);
  EXPECT_EQ(p.right[1], 2);
  EXPECT_EQ(p.left[2], 3);
  EXPECT_EQ(p.right[2], 4);
  EXPECT_EQ(p.level[3], 5);
}

// SciPy's linkage on random points: the same heights and the same clusters at every cut for single,
// complete and average linkage; Ward^2 on the distances gives SciPy's Ward heights squared.
TEST(HierarchicalClustering, AgreesWithScipyOnRandomPoints) {
  testing::TempDir dir;
  std::mt19937 gen(38);
  std::uniform_real_distribution<double> unit(0, 10);
  for (int round = 0; round < 3; ++round) {
    const int n = 12 + 9 * round;
    std::vector<std::vector<double>> points(size_t(n), std::vector<double>(3));
    for (auto& row : points)
      for (double& x : row) x = unit(gen);
    auto d = [&](int i, int j) {
      double s = 0;
      for (int k = 0; k < 3; ++k) s += (points[size_t(i - 1)][size_t(k)] - points[size_t(j - 1)][size_t(k)]) *
                                       (points[size_t(i - 1)][size_t(k)] - points[size_t(j - 1)][size_t(k)]);
      return std::sqrt(s);
    };
    const testing::Reference ref = testing::RunReference(dir, points, {});
    struct Case {
      const char* name;
      int method;
      bool squared;
    };
    for (const Case& c : {Case{"single", kClusterMinimum, false}, Case{"complete", kClusterMaximum, false},
                          Case{"average", kClusterAverage, false}, Case{"ward", kClusterWardSquared, true}}) {
      const ClusterMerges m = Merge(n, c.method, d);
      const std::vector<double>& h = ref.heights.at(c.name);
      ASSERT_EQ(h.size(), size_t(n - 1));
      for (int s = 1; s < n; ++s) {
        const double expected = c.squared ? h[size_t(s - 1)] * h[size_t(s - 1)] : h[size_t(s - 1)];
        EXPECT_NEAR(m.level[size_t(s)], expected, 1e-9 * std::max(1.0, expected)) << c.name << " step " << s;
      }
      for (int k = 1; k <= n; ++k)
        EXPECT_EQ(CutAfter(m, n, n - k), Canonical(ref.cuts.at(c.name)[size_t(k - 1)])) << c.name << " k " << k;
    }
  }
}

struct Clustering : TestRun {
  // Networks 1..3 before the dissimilarity network N4 of 30 vertices, as in the usual session.
  Network& Net30() {
    for (int k = 0; k < 3; ++k) MakeNetwork(*this, 2, {});
    return CompleteNetwork(*this, 30, [](int i, int j) { return double(std::abs(i - j)) + 0.01 * i; });
  }
};

TEST(HierarchicalClustering, WardRunMakesFilePermutationHierarchyAndLine) {
  Clustering t;
  t.Net30();
  NewPartition(t.p, t.p.Partitions.PermutationList, t.p.Partitions.CurrentPermutation, 30, false);
  OpenNewSessionLog(t.p);
  ASSERT_TRUE(RunHierarchicalClustering(t.p, kClusterWard, "tree", 1, 0, 0, 0, 0));
  EXPECT_EQ(t.p.Partitions.CurrentPermutation->vsebina, "2. Hierarchical Clustering Permutation [Ward] of N4 (30)");
  EXPECT_EQ(t.p.Hierarchies.CurrentHierarchy->vsebina, "1. Hierarchical Clustering [Ward] of N4 (30)");
  EXPECT_EQ(LogLines(t).back(), "H 1 HIERCL 4 5 1 tree (30)");
  const std::vector<std::string> eps = FileLines(t.dir / "tree.eps");
  ASSERT_GT(eps.size(), 22u);
  EXPECT_EQ(eps[0], "%!PS-Adobe-3.0 EPSF-3.0");
  EXPECT_EQ(eps[4], "%%BoundingBox: 0 0 465 620");
  EXPECT_EQ(eps[7], "% step = 18");
  EXPECT_EQ(eps[8], "% h = 15");
  EXPECT_TRUE(testing::GhostscriptAccepts(t.dir / "tree.eps"));
  // The permutation holds every vertex once, in the order of the label lines.
  std::vector<int> perm = testing::Values(t.p.Partitions.CurrentPermutation->p);
  std::vector<int> sorted = perm;
  std::sort(sorted.begin(), sorted.end());
  for (int v = 1; v <= 30; ++v) EXPECT_EQ(sorted[size_t(v - 1)], v);
  int label = 0;
  for (const std::string& line : eps)
    if (line.find(") show ") != std::string::npos) {
      const int v = perm[size_t(label++)];
      std::string text = "v" + std::to_string(v);
      text.resize(10, ' ');
      EXPECT_NE(line.find("moveto  ( " + text + ") show "), std::string::npos) << line;
    }
  EXPECT_EQ(label, 30);
  // The hierarchy: every vertex one leaf, counts the vertices below.
  const hier& h = *t.p.Hierarchies.CurrentHierarchy;
  EXPECT_EQ(h.dimen, 30);
  EXPECT_EQ(h.k->num, 30);
  EXPECT_EQ(h.k->ime.rfind("Root [", 0), 0u);
  EXPECT_EQ(CollectMembersInTreeOrder(h.k), perm);
}

// Three points at 0, 1 and 3 with Minimum: merges (1,2) at 1 and ({1,2},3) at 2; with the defaults
// s = 183, leaves at y 386, 203, 20, merge x 95 + round(1 * 350 / 2) = 270 and 445.
TEST(HierarchicalClustering, DendrogramLinesByHand) {
  TestRun t;
  const double x[4] = {0, 0, 1, 3};
  CompleteNetwork(t, 3, [&](int i, int j) { return std::fabs(x[i] - x[j]); });
  ASSERT_TRUE(RunHierarchicalClustering(t.p, kClusterMinimum, t.dir / "three.eps", 1, 0, 0, 0, 0));
  const std::vector<std::string> eps = FileLines(t.dir / "three.eps");
  const std::vector<std::string> expected = {
      "%%BoundingBox: 0 0 465 629", "% height = 579", " ", "% step = 183", "% h = 15", "% y0 = 95", "% width = 445",
      "% line width = 1", "% dmin = 0.00", "% dmax = 2.00", " ", "/Helvetica 20 selectfont", "    0 609 moveto",
      "(Tulvo - Minimum [0.00,2.00]) show", "325 609 moveto", "    0 584 moveto", "/Helvetica 15 selectfont",
      "    1 setlinewidth", "    0 381 moveto  ( v1        ) show ", "    0 198 moveto  ( v2        ) show ",
      "95 203 moveto 270 203 lineto 270 386 lineto 95 386 lineto stroke", "    0 15 moveto  ( v3        ) show ",
      "95 20 moveto 445 20 lineto 445 294 lineto 270 294 lineto stroke", "445 157 moveto 445 157 lineto stroke ",
      " showpage", "% end end"};
  ASSERT_EQ(eps.size(), expected.size() + 4);
  EXPECT_EQ(eps[1], "%%Title: " + t.p.nets.CurrentNetwork->vsebina);
  EXPECT_EQ(eps[2].rfind("%%Creator: Tulvo: ", 0), 0u);
  EXPECT_EQ(eps[3].rfind("%%CreationDate: ", 0), 0u);
  for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(eps[k + 4], expected[k]) << k;
  EXPECT_EQ(testing::Values(t.p.Partitions.CurrentPermutation->p), (std::vector<int>{1, 2, 3}));
  const vozel* root = t.p.Hierarchies.CurrentHierarchy->k;
  EXPECT_EQ(root->ime, "Root [2.00]");
  ASSERT_NE(root->naprej, nullptr);
  EXPECT_EQ(root->naprej->ime, "100001 [1.00]");
  EXPECT_EQ(root->naprej->id, 100001);
  EXPECT_EQ(root->naprej->num, 2);
  EXPECT_EQ(root->naprej->desno->ime, "v3");
  EXPECT_EQ(root->naprej->naprej->ime, "v1");
  EXPECT_EQ(root->naprej->naprej->desno->ime, "v2");
  EXPECT_TRUE(testing::GhostscriptAccepts(t.dir / "three.eps"));
}

TEST(HierarchicalClustering, LayoutDefaultsFieldsAndScale) {
  TestRun t;
  DendrogramLayout l = ReadDendrogramLayout(t.p, 100, 12.5);
  EXPECT_EQ(l.step, 8);  // 550 div 100 = 5, raised to 8
  EXPECT_EQ(l.fontSize, 7);
  EXPECT_EQ(l.start, 95);
  EXPECT_EQ(l.width, 445);
  EXPECT_EQ(l.lineWidth, 1);
  EXPECT_EQ(l.dmin, 0);
  EXPECT_EQ(l.dmax, 12.5);
  t.p.Form9->Edit3.SetText("3");
  t.p.Form9->Edit5.SetText("2");
  t.p.Form9->Edit9.SetText("4");
  l = ReadDendrogramLayout(t.p, 10, 12.5);
  EXPECT_EQ(l.step, 8);  // a given step below 8 is raised too
  t.p.Form9->Edit5.SetText("Default");
  t.p.Form9->Edit9.SetText("350");
  l = ReadDendrogramLayout(t.p, 10, 12.5);
  struct Case {
    double v;
    int x;
  };
  // x = 95 + round(v * 350 / 350), within 95..445; halves go to even.
  for (const Case& c : {Case{-1, 95}, Case{0.5, 95}, Case{1.5, 97}, Case{2.5, 97}, Case{3, 98}, Case{400, 445}})
    EXPECT_EQ(DendrogramX(l, c.v), c.x) << c.v;
  l.dmin = l.dmax = 2;
  l.dmax = l.dmin;
  EXPECT_EQ(DendrogramX(l, 2), 95);
  EXPECT_EQ(DendrogramX(l, 2.5), 445);
  EXPECT_EQ(DendrogramFileName("tree"), "tree.eps");
  EXPECT_EQ(DendrogramFileName("tree.eps"), "tree.eps");
  EXPECT_EQ(DendrogramFileName("tree.txt"), "tree.txt");
}

TEST(HierarchicalClustering, LabelsWithParenthesesAndNumbers) {
  for (int mode : {1, 2}) {
    TestRun t;
    Network& net = CompleteNetwork(t, 2, [](int, int) { return 1.0; });
    net.vd[1]->id = "a(b)c\\defghijkl";
    t.p.Form9->Edit15.SetText("6");
    ASSERT_TRUE(RunHierarchicalClustering(t.p, kClusterMaximum, t.dir / "l.eps", mode, 0, 0, 0, 0));
    const std::vector<std::string> eps = FileLines(t.dir / "l.eps");
    // s = 275, leaves at y 295 and 20, written 5 lower.
    EXPECT_TRUE(Has(eps, mode == 1 ? "    0 290 moveto  ( a{b}c\\\\) show " : "    0 290 moveto  (      1) show "));
    EXPECT_TRUE(Has(eps, mode == 1 ? "    0 15 moveto  ( v2    ) show " : "    0 15 moveto  (      2) show "));
    EXPECT_TRUE(testing::GhostscriptAccepts(t.dir / "l.eps"));
  }
}

TEST(HierarchicalClustering, GeneralMessagesAndLine) {
  struct Case {
    double a1, a2, b, g;
    bool message;
    const char* line;
  };
  // All zero: the default coefficients 0.625 0.625 -0.25 0, logged with all their digits so that the
  // replay clusters with the same ones.
  for (const Case& c : {Case{0, 0, 0, 0, false, "H 1 HIERCL 1 1 0.625 0.625 -0.25 0.00 2 tree.eps (4)"},
                        Case{0.5, 0.5, 0, 0, false, "H 1 HIERCL 1 1 0.50 0.50 0.00 0.00 2 tree.eps (4)"},
                        Case{0.2, 0.3, 0.1, 0, true, "H 1 HIERCL 1 1 0.20 0.30 0.10 0.00 2 tree.eps (4)"}}) {
    TestRun t;
    CompleteNetwork(t, 4, [](int i, int j) { return double(i * j); });
    OpenNewSessionLog(t.p);
    ASSERT_TRUE(RunHierarchicalClustering(t.p, kClusterGeneral, "tree.eps", 2, c.a1, c.a2, c.b, c.g));
    EXPECT_EQ(!t.dialogs.shown.empty() && t.dialogs.shown[0].text == "Nonmonotonic method!", c.message);
    EXPECT_EQ(LogLines(t).back(), c.line);
  }
}

// A pair without a line is at 0 and merges first; of parallel lines the one visited last stays, and the
// network's last line is visited first.
TEST(HierarchicalClustering, MissingPairsAndParallelLines) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 2, true, 5}, {1, 3, true, 9}, {1, 2, true, 3}});
  ASSERT_TRUE(RunHierarchicalClustering(t.p, kClusterMinimum, t.dir / "p.eps", 2, 0, 0, 0, 0));
  const std::vector<std::string> eps = FileLines(t.dir / "p.eps");
  EXPECT_TRUE(Has(eps, "% dmax = 5.00"));
  const vozel* root = t.p.Hierarchies.CurrentHierarchy->k;
  EXPECT_EQ(root->ime, "Root [5.00]");
  EXPECT_EQ(root->naprej->ime, "100001 [0.00]");
  EXPECT_EQ(root->naprej->naprej->ime, "v2");
}

TEST(HierarchicalClustering, RefusalsMakeNothing) {
  {
    TestRun t;
    MakeNetwork(t, 1, {});
    OpenNewSessionLog(t.p);
    const std::string log = t.Log();
    EXPECT_FALSE(RunHierarchicalClustering(t.p, kClusterWard, t.dir / "one.eps", 1, 0, 0, 0, 0));
    EXPECT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.p.Hierarchies.HierarchyList, nullptr);
    EXPECT_EQ(t.p.Partitions.PermutationList, nullptr);
    EXPECT_EQ(t.Log(), log);
    EXPECT_FALSE(std::filesystem::exists(t.dir / "one.eps"));
  }
  {
    TestRun t;
    CompleteNetwork(t, 3, [](int, int) { return 1.0; });
    EXPECT_FALSE(RunHierarchicalClustering(t.p, kClusterWard, t.dir / "missing/dir/x.eps", 1, 0, 0, 0, 0));
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].text.rfind("It is not possible to write to file ", 0), 0u);
    EXPECT_EQ(t.p.Hierarchies.HierarchyList, nullptr);
    EXPECT_EQ(t.p.Partitions.PermutationList, nullptr);
  }
}

// The line replays whole, a file name with a dash and a slash included, and writes itself again.
TEST(HierarchicalClustering, LineReplaysWithAPathAndGeneralCoefficients) {
  for (const std::string& line : {std::string("H 1 HIERCL 1 5 1 sub/my-tree.eps (4)"),
                                  std::string("H 1 HIERCL 1 1 0.50 0.50 0.00 0.00 2 sub/my-tree.eps (4)")}) {
    TestRun t;
    std::filesystem::create_directory(t.dir / "sub");
    CompleteNetwork(t, 4, [](int i, int j) { return double(i + j); });
    OpenNewSessionLog(t.p);
    ASSERT_TRUE(testing::RunLine(t, line));
    EXPECT_EQ(LogLines(t).back(), line);
    EXPECT_TRUE(std::filesystem::exists(t.dir / "sub/my-tree.eps"));
    EXPECT_TRUE(t.dialogs.shown.empty());
    EXPECT_NE(t.p.Hierarchies.CurrentHierarchy, nullptr);
  }
  // Played from Macro > Play, the coefficients are offered one by one; a Cancel fails the line.
  for (bool cancel : {false, true}) {
    TestRun t;
    CompleteNetwork(t, 4, [](int i, int j) { return double(i + j); });
    OpenNewSessionLog(t.p);
    t.p.state.MacroPlaying = true;
    t.dialogs.Expect(tk::Answer::Typed("0.5"));
    t.dialogs.Expect(cancel ? tk::Answer{tk::Answer::Cancel} : tk::Answer::Typed("0.25"));
    t.dialogs.Expect(tk::Answer::Typed("0"));
    t.dialogs.Expect(tk::Answer::Typed("0"));
    EXPECT_EQ(testing::RunLine(t, "H 1 HIERCL 1 1 0.50 0.50 0.00 0.00 2 g.eps (4)"), !cancel);
    EXPECT_EQ(t.p.Hierarchies.HierarchyList == nullptr, cancel);
    if (!cancel) {
      EXPECT_EQ(LogLines(t).back(), "H 1 HIERCL 1 1 0.50 0.25 0.00 0.00 2 g.eps (4)");
    }
  }
}

}  // namespace
}  // namespace tulvo
