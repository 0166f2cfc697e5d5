// Layers by partition: placement in y and z (with the macro line they write and their replay), tiling
// in x and in the xy plane, averaging, and partitions whose classes are huge or negative.
#include <gtest/gtest.h>

#include <set>

#include "drawing/layers.h"
#include "drawing_testing.h"
#include "macro/runner.h"

namespace tulvo {
namespace {

using testing::DrawRun;

bool RunLine(DrawRun& t, const std::string& line) {
  MacroRunState s = FileRunState(t.p);
  s.NetworkStart = s.PartitionStart = s.PermutationStart = s.ClusterStart = s.HierarchyStart = s.VectorStart = 0;
  return RunMacroFile(t.p, "", s, line);
}

TEST(Layers, InYDirectionSpreadsEachClassAcrossItsRow) {
  DrawRun t;
  t.AddNetwork(6);
  t.AddPartition({1, 0, 2, 1, 2, 2});
  ASSERT_TRUE(LayoutLayersByPartition(t.p, false, true));
  const double y[] = {0.5, 0.05, 0.95, 0.5, 0.95, 0.95};
  for (int v = 1; v <= 6; ++v) EXPECT_NEAR(t.V(v).y, y[v - 1], 1e-12) << v;
  EXPECT_NEAR(t.V(3).x, 0.275, 1e-12);
  EXPECT_NEAR(t.V(5).x, 0.5, 1e-12);
  EXPECT_NEAR(t.V(6).x, 0.725, 1e-12);
  EXPECT_NEAR(t.V(2).x, 0.5, 1e-12);
  EXPECT_EQ(t.Logged().back(), "E 1 LAYERSNY 1");
  // One class: the first row.
  t.AddPartition({7, 7, 7, 7, 7, 7});
  LayoutLayersByPartition(t.p, false, true);
  for (int v = 1; v <= 6; ++v) EXPECT_NEAR(t.V(v).y, 0.05, 1e-12);
}

TEST(Layers, HugeAndNegativeClassesAndWrongSizes) {
  DrawRun t;
  t.AddNetwork(3);
  t.AddPartition({999999999, -5, 999999999});
  ASSERT_TRUE(LayoutLayersByPartition(t.p, false, true));
  EXPECT_NEAR(t.V(2).y, 0.05, 1e-12);
  EXPECT_NEAR(t.V(1).y, 0.95, 1e-12);
  EXPECT_TRUE(TileLayersX(t.p, 1));
  EXPECT_TRUE(TileLayersXY(t.p, 8));
  t.AddPartition({1, 2});
  EXPECT_FALSE(LayoutLayersByPartition(t.p, true, false));
  EXPECT_FALSE(TileLayersX(t.p, 1));
  EXPECT_FALSE(TileLayersXY(t.p, 1));
}

TEST(Layers, RandomInZAndTheMacroLineReplays) {
  DrawRun t;
  t.AddNetwork(5);
  for (int k = 0; k < 3; ++k) t.AddPartition({0, 0, 1, 1, 1});
  clu1& part = t.AddPartition({0, 0, 1, 1, 1});
  ASSERT_EQ(part.oznaka_tabele, 4);
  t.f().DrawWithPartition = true;
  t.f().N3D1.Click();
  t.f().Inzdirectionrandom1.Click();
  EXPECT_EQ(t.Logged().back(), "E 1 LAYERSRZ 4");
  for (int v = 1; v <= 5; ++v) {
    EXPECT_NEAR(t.V(v).z, v <= 2 ? 0.05 : 0.95, 1e-12);
    EXPECT_GE(t.V(v).x, 0.05);
    EXPECT_LE(t.V(v).x, 0.95);
  }
  // LAYERSNY from a macro: the partition becomes current and the rows are laid out.
  ASSERT_TRUE(RunLine(t, "E 1 LAYERSNY 2"));
  EXPECT_EQ(t.p.Partitions.CurrentPartition->oznaka_tabele, 2);
  EXPECT_NEAR(t.V(1).y, 0.05, 1e-12);
  EXPECT_NEAR(t.V(4).x, 0.5, 1e-12);
  EXPECT_TRUE(t.f().DrawWithPartition);
  ASSERT_TRUE(RunLine(t, "E 1 LAYERSNZ 3"));
  EXPECT_NEAR(t.V(5).z, 0.95, 1e-12);
  EXPECT_FALSE(RunLine(t, "E 1 layersny 3"));
}

TEST(Layers, TileInXKeepsOrderOnDistinctSlots) {
  DrawRun t;
  t.AddNetwork(4, {{0.3, 0}, {0.3, 0}, {0.2, 0}, {0.9, 0}});
  t.AddPartition({1, 1, 1, 2});
  ASSERT_TRUE(TileLayersX(t.p, 1));  // Minimal: M = 3, slots 0.275, 0.5, 0.725
  EXPECT_NEAR(t.V(3).x, 0.275, 1e-12);
  std::set<double> two = {t.V(1).x, t.V(2).x};
  EXPECT_EQ(two.size(), 2u);
  EXPECT_NEAR(*two.begin(), 0.5, 1e-12);
  EXPECT_NEAR(*two.rbegin(), 0.725, 1e-12);
  EXPECT_NEAR(t.V(4).x, 0.725, 1e-12);  // the single vertex at 0.9 goes to slot 3
  // Resolution 0: each layer evenly over its own c + 1 intervals.
  ASSERT_TRUE(TileLayersX(t.p, 0));
  EXPECT_NEAR(t.V(4).x, 0.5, 1e-12);
}

TEST(Layers, TileInXYGivesEveryVertexOfALayerItsOwnCell) {
  DrawRun t;
  const int n = 60;
  t.AddNetwork(n);
  std::vector<int> cls;
  for (int v = 1; v <= n; ++v) cls.push_back(v % 3);
  t.AddPartition(cls);
  for (int v = 1; v <= n; ++v) t.V(v).x = t.V(v).y = 0.5;  // all on one spot
  ASSERT_TRUE(TileLayersXY(t.p, 1));
  std::set<std::tuple<int, double, double>> cells;
  for (int v = 1; v <= n; ++v) cells.insert({v % 3, t.V(v).x, t.V(v).y});
  EXPECT_EQ(cells.size(), size_t(n));
  // Grid side Round(sqrt(20) + 1) = 5: the first vertex of each layer keeps the middle cell.
  EXPECT_NEAR(t.V(3).x, 3.0 / 6 * 0.9 + 0.05, 1e-12);
}

TEST(Layers, AveragingForwardLogsOneFitPerRound) {
  DrawRun t;
  Network& net = t.AddNetwork(4, {{0.1, 0.1}, {0.9, 0.2}, {0.3, 0.7}, {0.6, 0.9}});
  AddLine(net, 1, 3, 1, 1, 1.0, true);
  AddLine(net, 2, 4, 1, 1, 1.0, true);
  AddLine(net, 1, 4, 1, 1, 1.0, true);
  t.AddPartition({1, 1, 2, 2});
  t.f().DrawWithPartition = true;
  t.dialogs.Expect(tk::Answer::Typed("1"));
  t.dialogs.Expect(tk::Answer::Typed("2"));
  const size_t before = t.Logged().size();
  t.f().Forward2.Click();
  const auto lines = t.Logged();
  ASSERT_EQ(lines.size() - before, 100u);
  for (size_t k = before; k < lines.size(); ++k) EXPECT_EQ(lines[k], "E 1 NORMLAYOUT1");
  // Cancelled range: nothing changes, nothing logged.
  const double x = t.V(1).x;
  t.dialogs.Expect(testing::Say(tk::Answer::Cancel));
  t.f().Backward2.Click();
  EXPECT_EQ(t.V(1).x, x);
  EXPECT_EQ(t.Logged().size(), lines.size());
}

}  // namespace
}  // namespace tulvo
