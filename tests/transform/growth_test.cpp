// The extended growth model: its counts, its time-events file, the file read back to the network it
// grew, simple runs, and runs that cannot end.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "files/timeevents.h"
#include "model/objfile.h"
#include "run/sessionlog.h"
#include "random_testing.h"
#include "time_testing.h"
#include "transform/growth.h"

namespace tulvo {
namespace {

using testing::RandomRun;

std::vector<std::string> FileLines(RandomRun& t) {
  std::vector<std::string> lines;
  LoadLines(t.p.state.NetDir + "/random.tim", lines);
  return lines;
}

size_t CountPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
  return size_t(std::count_if(lines.begin(), lines.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
}

std::multiset<std::pair<int, int>> ArcsOf(const Network& net, bool openOnly) {
  std::multiset<std::pair<int, int>> out;
  ForEachLine(net, [&](LineRef e, const Line& L) {
    const std::string& label = net.LineLabel(e);
    if (openOnly && label.find("-*]") == std::string::npos) return;
    int a = 0, b = 0;
    GetArcEnds(L, a, b);
    out.insert({a, b});
  });
  return out;
}

TEST(ExtendedModel, OnlyVertexAdditionsWithoutAddingAndRewiring) {
  RandomRun t;
  OpenNewSessionLog(t.p);
  ASSERT_TRUE(GenerateExtendedRandomNetwork(t.p, 20, 3, 2, 0, 0, false));
  const Network& net = t.Net();
  EXPECT_EQ(net.dimen, 20);
  EXPECT_EQ(net.LineCount(), uint32_t((20 - 3) * 2));
  const std::vector<std::string> lines = FileLines(t);
  EXPECT_EQ(CountPrefix(lines, "AV "), 20u);
  EXPECT_EQ(CountPrefix(lines, "TI "), 1u + 17u);
  EXPECT_EQ(net.vsebina, "1. Extended Random Network [3, 2, 0.000, 0.000] (20)");
  EXPECT_EQ(t.LastCommand(), "N 1 EXTRND  [3,2,0.000,0.000] (20)");
  EXPECT_EQ(testing::CheckNetwork(net), "");
}

TEST(ExtendedModel, FileOfFiveVerticesBeginsWithTheFourthJoining) {
  RandomRun t;
  ASSERT_TRUE(GenerateExtendedRandomNetwork(t.p, 5, 3, 1, 0, 0, true));
  const std::vector<std::string> lines = FileLines(t);
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7),
            (std::vector<std::string>{"*Vertices 5", "TI 1", "AV 1 v1", "AV 2 v2", "AV 3 v3", "TI 2", "AV 4 v4"}));
  EXPECT_TRUE(lines[7] == "AA 4 1" || lines[7] == "AA 4 2" || lines[7] == "AA 4 3") << lines[7];
  EXPECT_EQ(t.Net().vsebina, "1. Simple Extended Random Network [3, 1, 0.000, 0.000] (5)");
}

// The file read back: the lines whose record is still open at the end are the arcs of the network grown,
// every rewiring closes one line, and every vertex was introduced.
TEST(ExtendedModel, TimeEventsFileReadsBackToTheNetworkGrown) {
  for (bool simple : {false, true}) {
    RandomRun t;
    ASSERT_TRUE(GenerateExtendedRandomNetwork(t.p, 300, 4, 3, 0.3, 0.3, simple));
    const Network& grown = t.Net();
    ASSERT_EQ(testing::CheckNetwork(grown), "");
    const auto arcs = ArcsOf(grown, false);
    const std::set<std::pair<int, int>> distinct(arcs.begin(), arcs.end());
    if (simple) EXPECT_EQ(distinct.size(), arcs.size());
    for (const auto& a : arcs) EXPECT_NE(a.first, a.second);
    ASSERT_TRUE(ReadTimeEventsFile(t.p, t.p.state.NetDir + "/random.tim"));
    const Network& back = t.Net();
    EXPECT_EQ(back.dimen, 300);
    EXPECT_EQ(ArcsOf(back, true), arcs);
    const std::vector<std::string> lines = FileLines(t);
    EXPECT_EQ(back.LineCount(), grown.LineCount() + CountPrefix(lines, "DA "));
    EXPECT_GT(CountPrefix(lines, "DA "), 0u);
    for (int v = 1; v <= 300; ++v) EXPECT_NE(testing::Description(back, v).find('['), std::string::npos) << v;
  }
}

// The rewired lines keep the vertex lists sound, the direction of every arc, and the degrees the file
// tells.
TEST(ExtendedModel, RewiringKeepsListsAndDegrees) {
  RandomRun t;
  ASSERT_TRUE(GenerateExtendedRandomNetwork(t.p, 120, 3, 2, 0.2, 0.6, false));
  ASSERT_EQ(testing::CheckNetwork(t.Net()), "");
  std::map<std::pair<int, int>, int> fromFile;
  for (const std::string& s : FileLines(t)) {
    int a = 0, b = 0;
    if (std::sscanf(s.c_str(), "AA %d %d", &a, &b) == 2) ++fromFile[{a, b}];
    if (std::sscanf(s.c_str(), "DA %d %d", &a, &b) == 2) --fromFile[{a, b}];
  }
  std::map<std::pair<int, int>, int> inNet;
  for (const auto& a : ArcsOf(t.Net(), false)) ++inNet[a];
  std::erase_if(fromFile, [](const auto& e) { return e.second == 0; });
  EXPECT_EQ(inNet, fromFile);
}

TEST(ExtendedModel, RunsThatCannotEndStop) {
  {
    // Only rewiring once an arc exists: the run asks whether to go on; No ends it.
    RandomRun t;
    ASSERT_TRUE(GenerateExtendedRandomNetwork(t.p, 10, 2, 1, 0, 1, false));
    EXPECT_EQ(t.Net().vsebina, "1. ERROR: Extended Random Network [2, 1, 0.000, 1.000] (10)");
    const std::vector<std::string> lines = FileLines(t);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[4], "TI 2");  // no arc yet: the rewiring draw adds a vertex
    EXPECT_EQ(lines[5], "AV 3 v3");
    EXPECT_EQ(t.Shown(), std::vector<std::string>{"YesNo: Still want to continue?"});
  }
  {
    // Simple, adding only: once every arc exists no step can place one.
    RandomRun t;
    ASSERT_TRUE(GenerateExtendedRandomNetwork(t.p, 6, 2, 1, 1, 0, true));
    EXPECT_EQ(t.Net().vsebina, "1. ERROR: Simple Extended Random Network [2, 1, 1.000, 0.000] (6)");
    EXPECT_EQ(t.Net().LineCount(), 2u);
    const auto& report = t.Report();
    EXPECT_NE(std::find(report.begin(), report.end(), " WARNING! "), report.end());
  }
}

// Smaller bounds (the fuzz targets') end the same runs sooner, by the same rules.
TEST(ExtendedModel, SmallerLimitsAskAndGiveUpSooner) {
  {
    // One vertex step (no arc yet), then rewiring only: the question after every 10 steps without a
    // vertex; Yes, then No: 1 + 10 + 10 steps after the first time event.
    ScopedGrowthLimits limits({1000000, 10});
    RandomRun t;
    t.dialogs.Expect(testing::Say(tk::Answer::Kind::Yes));
    ASSERT_TRUE(GenerateExtendedRandomNetwork(t.p, 10, 2, 1, 0, 1, false));
    EXPECT_EQ(t.Shown(), (std::vector<std::string>{"YesNo: Still want to continue?", "YesNo: Still want to continue?"}));
    EXPECT_EQ(CountPrefix(FileLines(t), "TI "), 1u + 21u);
    EXPECT_EQ(t.Net().dimen, 10);
  }
  EXPECT_EQ(CurrentGrowthLimits().endlessSteps, 1000000);
  {
    // Simple, adding only, both arcs placed: a step gives up after its 5 draws.
    ScopedGrowthLimits limits({5, 1000000});
    RandomRun t;
    ASSERT_TRUE(GenerateExtendedRandomNetwork(t.p, 6, 2, 1, 1, 0, true));
    EXPECT_EQ(t.Net().vsebina, "1. ERROR: Simple Extended Random Network [2, 1, 1.000, 0.000] (6)");
    const auto& report = t.Report();
    EXPECT_NE(std::find(report.begin(), report.end(), " WARNING! "), report.end());
  }
}

TEST(ExtendedModel, RefusesParametersOutsideTheirRanges) {
  for (auto [n, m0, m, p, q] : {std::tuple{10, 0, 1, 0.1, 0.1}, {10, 11, 1, 0.1, 0.1}, {10, 3, 4, 0.1, 0.1},
                                {10, 3, 2, 0.7, 0.5}, {10, 3, 2, -0.1, 0.5}}) {
    RandomRun t;
    EXPECT_FALSE(GenerateExtendedRandomNetwork(t.p, n, m0, m, p, q, false));
    EXPECT_EQ(t.p.nets.NetworkList, nullptr);
  }
  RandomRun t;
  t.p.state.NetDir = t.dir / "missing";
  EXPECT_FALSE(GenerateExtendedRandomNetwork(t.p, 10, 3, 2, 0.1, 0.1, false));
  EXPECT_EQ(t.p.nets.NetworkList, nullptr);
  EXPECT_EQ(t.Shown(), std::vector<std::string>{"Warning: It is not possible to write to file " + (t.dir / "missing") +
                                                "/random.tim"});
}

}  // namespace
}  // namespace tulvo
