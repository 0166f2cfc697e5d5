// Layers by partition: placement in y and z (with the macro line they write and their replay), tiling
// in x and in the xy plane, averaging, and partitions whose classes are huge or negative.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

#include "drawing/layers.h"
#include "drawing_testing.h"
#include "macro/runner.h"

namespace tulvo {
namespace {

using testing::DrawRun;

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

// The lowest class takes the first row and the highest the last, whatever their numbers, so a
// class cannot serve as an array index here. A partition of two entries does not fit three
// vertices, and the three layout functions refuse it.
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
  // These partitions come first so that the one used has number 4, which tells it apart from
  // network 1 in the log line.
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
  // The command name is matched with its case, so small letters are refused.
  EXPECT_FALSE(RunLine(t, "E 1 layersny 3"));
}

// The slots lie at 0.05 + 0.9 * k / 4. Vertex 3 is leftmost and takes the first; vertices 1 and 2
// share x = 0.3 and must still get a slot each. Which of them goes first is left open, so their
// places are compared as a set.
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
  // The class is part of the key because cells must differ within a layer, while vertices of
  // different layers may share one. A layer of 20 vertices leaves 5 cells of the 5 by 5 grid free.
  std::set<std::tuple<int, double, double>> cells;
  for (int v = 1; v <= n; ++v) cells.insert({v % 3, t.V(v).x, t.V(v).y});
  EXPECT_EQ(cells.size(), size_t(n));
  // Grid side Round(sqrt(20) + 1) = 5: the first vertex of each layer keeps the middle cell.
  EXPECT_NEAR(t.V(3).x, 3.0 / 6 * 0.9 + 0.05, 1e-12);
}

// The run makes 100 rounds and logs each by itself. The two answers give the range of layers; a
// cancel at the first dialog ends the command before it touches the layout or the log.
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

namespace tulvo {
namespace {

// Total 2D length of the lines.
double Length(DrawRun& t) {
  double s = 0;
  ForEachLine(*t.p.nets.CurrentNetwork, [&](LineRef, const Line& e) {
    s += std::hypot(t.V(e.i).x - t.V(e.j).x, t.V(e.i).y - t.V(e.j).y);
  });
  return s;
}

// Gives what follows the prefix on the first matching line of the report. Without a match the
// result is empty, so a missing line fails the comparison.
std::string ReportWith(DrawRun& t, const std::string& prefix) {
  for (const std::string& l : t.p.Form4->Memo1.Lines())
    if (l.rfind(prefix, 0) == 0) return l.substr(prefix.size());
  return "";
}

// Two layers of four vertices joined crosswise: the slot optimiser untangles them.
TEST(LayerOptimisers, SlotsShortenCrossedLinesAndKeepDistinctSlots) {
  DrawRun t;
  Network& net = t.AddNetwork(8);
  for (int v = 1; v <= 4; ++v) AddLine(net, v, 9 - v, 1, 1, 1.0, true);  // 1-8, 2-7, 3-6, 4-5
  t.AddPartition({1, 1, 1, 1, 2, 2, 2, 2});
  ASSERT_TRUE(LayoutLayersByPartition(t.p, false, true));
  t.f().DrawWithPartition = true;
  t.dialogs.Expect(testing::Say(tk::Answer::Yes));  // moves too
  t.dialogs.Expect(tk::Answer::Typed("1"));
  t.dialogs.Expect(tk::Answer::Typed("2"));
  // Cleared after the answers are queued and before the click, so the loop below sees just the
  // boxes of this run.
  t.dialogs.shown.clear();
  t.f().Complete1.Click();
  for (const auto& box : t.dialogs.shown) EXPECT_NE(box.text, "Not changed!");
  // With rows 0.9 apart no line can be shorter than 0.9, so 3.6 for four lines is the optimum.
  // Vertices stacked on one slot could reach it too, hence the count of distinct places below.
  EXPECT_NEAR(Length(t), 4 * 0.9, 1e-9);  // every line vertical
  std::set<std::pair<double, double>> places;
  for (int v = 1; v <= 8; ++v) places.insert({t.V(v).x, t.V(v).y});
  EXPECT_EQ(places.size(), 8u);
  EXPECT_EQ(ReportWith(t, " Final total length: "), RealToText(4 * 0.9, 0, 6));
  // Already optimal: equal lengths and "Not changed!".
  t.dialogs.Expect(testing::Say(tk::Answer::No));
  t.dialogs.Expect(tk::Answer::Typed("1"));
  t.dialogs.Expect(tk::Answer::Typed("2"));
  t.dialogs.shown.clear();
  t.f().Forward1.Click();
  ASSERT_FALSE(t.dialogs.shown.empty());
  EXPECT_EQ(t.dialogs.shown.back().text, "Not changed!");
  EXPECT_NEAR(Length(t), 4 * 0.9, 1e-9);
}

TEST(LayerOptimisers, LinesInsideALayerUseTheExchangeVariant) {
  DrawRun t;
  Network& net = t.AddNetwork(6);
  for (int v = 1; v <= 3; ++v) AddLine(net, v, 7 - v, 1, 1, 1.0, true);
  AddLine(net, 1, 2, 1, 1, 1.0, true);  // inside layer 1
  t.AddPartition({1, 1, 1, 2, 2, 2});
  ASSERT_FALSE(NoLinesWithinLayers(t.p));
  LayoutLayersByPartition(t.p, false, true);
  const double before = Length(t);
  t.dialogs.Expect(tk::Answer::Typed("1"));
  t.dialogs.Expect(tk::Answer::Typed("2"));
  EXPECT_TRUE(OptimizeLayersBySwaps(t.p, 2));
  EXPECT_LT(Length(t), before);
  // The places are rounded to nine decimals so that a difference in the last bits does not spoil
  // the comparison with the literals.
  std::set<double> xs1, xs2;
  for (int v = 1; v <= 3; ++v)
    xs1.insert(std::round(t.V(v).x * 1e9) / 1e9), xs2.insert(std::round(t.V(v + 3).x * 1e9) / 1e9);
  EXPECT_EQ(xs1, std::set<double>({0.275, 0.5, 0.725}));
  EXPECT_EQ(xs2, std::set<double>({0.275, 0.5, 0.725}));
}

TEST(LayerOptimisers, GridOptimiserShortensAndCancelChangesNothing) {
  DrawRun t;
  Network& net = t.AddNetwork(10);
  for (int v = 1; v <= 5; ++v) AddLine(net, v, 11 - v, 1, 1, 1.0, true);
  t.AddPartition({1, 1, 1, 1, 1, 2, 2, 2, 2, 2});
  LayoutLayersByPartition(t.p, true, false);
  // Length() leaves out z, but these layers are separated in z, so the full distance is needed.
  auto length3 = [&] {
    double s = 0;
    ForEachLine(net, [&](LineRef, const Line& e) {
      s += std::sqrt(std::pow(t.V(e.i).x - t.V(e.j).x, 2) + std::pow(t.V(e.i).y - t.V(e.j).y, 2) +
                     std::pow(t.V(e.i).z - t.V(e.j).z, 2));
    });
    return s;
  };
  t.dialogs.Expect(testing::Say(tk::Answer::Cancel));
  const double x1 = t.V(1).x;
  EXPECT_FALSE(OptimizeLayersInGrid(t.p, 1, 1));
  EXPECT_EQ(t.V(1).x, x1);
  TileLayersXY(t.p, 2);
  const double before = length3();
  t.dialogs.Expect(tk::Answer::Typed("3"));
  t.dialogs.Expect(tk::Answer::Typed("1"));
  t.dialogs.Expect(tk::Answer::Typed("2"));
  OptimizeLayersInGrid(t.p, 2, 2);
  EXPECT_LE(length3(), before + 1e-12);
  // Layers 0.9 apart in z make 4.5 the least total for five lines, reached just when both ends of
  // every line have the same x and y.
  EXPECT_NEAR(length3(), 5 * 0.9, 1e-9);  // every line straight up in z
}

}  // namespace
}  // namespace tulvo

namespace tulvo {
namespace {

// Which vertex gets which slot is random, so the places of a class are compared as a collection.
// Three vertices stand 0.9 / 4 = 0.225 apart and four 0.9 / 5 = 0.18, and a slot used twice would
// show as a difference.
TEST(Layers, RandomInYPermutesEachClassOverItsSlots) {
  DrawRun t;
  t.AddNetwork(7);
  t.AddPartition({3, 3, 3, 5, 5, 5, 5});
  t.f().DrawWithPartition = true;
  t.f().Random2.Click();
  std::multiset<double> a, b;
  for (int v = 1; v <= 3; ++v) a.insert(std::round(t.V(v).x * 1e9) / 1e9);
  for (int v = 4; v <= 7; ++v) b.insert(std::round(t.V(v).x * 1e9) / 1e9);
  EXPECT_EQ(a, std::multiset<double>({0.275, 0.5, 0.725}));
  EXPECT_EQ(b, std::multiset<double>({0.23, 0.41, 0.59, 0.77}));
  EXPECT_NEAR(t.V(1).y, 0.05, 1e-12);
  EXPECT_NEAR(t.V(7).y, 0.95, 1e-12);
  EXPECT_EQ(t.Logged().back(), "E 1 LAYERSRY 1");
}

}  // namespace
}  // namespace tulvo

namespace tulvo {
namespace {

TEST(Layers, RecordedSessionReplaysToTheSameCoordinates) {
  DrawRun t;
  t.AddNetwork(5);
  t.AddPartition({2, 0, 1, 2, 0});
  t.f().DrawWithPartition = true;
  t.f().Fixed1.Click();
  t.f().N3D1.Click();
  t.f().Fixedinz1.Click();
  std::vector<std::array<double, 3>> want;
  for (int v = 1; v <= 5; ++v) want.push_back({t.V(v).x, t.V(v).y, t.V(v).z});
  std::string macro;
  for (const std::string& l : t.Logged())
    if (l.rfind("E ", 0) == 0) macro += l + "\n";
  EXPECT_EQ(macro, "E 1 LAYERSNY 1\nE 1 LAYERSNZ 1\n");
  // The positions are wiped first, so the exact equality below has to come from the two replayed
  // lines.
  for (int v = 1; v <= 5; ++v) t.V(v).x = t.V(v).y = 0, t.V(v).z = 0.5;
  size_t start = 0;
  while (start < macro.size()) {
    // Each line was appended with its newline, so find() succeeds until the text is used up.
    const size_t end = macro.find('\n', start);
    ASSERT_TRUE(RunLine(t, macro.substr(start, end - start)));
    start = end + 1;
  }
  for (int v = 1; v <= 5; ++v) {
    EXPECT_EQ(t.V(v).x, want[size_t(v - 1)][0]);
    EXPECT_EQ(t.V(v).y, want[size_t(v - 1)][1]);
    EXPECT_EQ(t.V(v).z, want[size_t(v - 1)][2]);
  }
}

}  // namespace
}  // namespace tulvo
