// The macro lines of paths, flows, the critical path, geodesics, the diameter, k-neighbours and the
// distribution of distances, replayed one at a time: each calls its routine with the operands of the
// line, and the routine writes the same line again.
#include <gtest/gtest.h>

#include "analysis_testing.h"
#include "macro/runner.h"
#include "model/cluster.h"
#include "model/intlist.h"
#include "model/partition.h"
#include "model/vector.h"

namespace tulvo {
namespace {

using testing::L;
using testing::LogLines;
using testing::MakeNetwork;
using testing::TestRun;
using testing::Values;

// The box that follows the message of the failing line itself when a run stops.
const std::string kStopped = "Warning: Abnormal termination of running macro file!";

// Being a TestRun, it can be passed directly to MakeNetwork and LogLines.
struct PathLinesReplay : TestRun {
  bool Run(const std::string& line) {
    MacroRunState s = FileRunState(p);
    // With the starts at 0 the numbers in a line are the program's own object numbers, so the 1 in
    // "N 2 SHP1N 1" means the first network, although it was there before the run began.
    s.NetworkStart = s.PartitionStart = s.PermutationStart = s.ClusterStart = s.HierarchyStart = s.VectorStart = 0;
    s.SecondNetworkStart = s.SecondPartitionStart = s.SecondVectorStart = s.ThirdPartitionStart = 0;
    // The file name is empty since the one line to play is handed over as text.
    return RunMacroFile(p, "", s, line);
  }
  std::string LastLogged() { return LogLines(*this).back(); }
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const auto& b : dialogs.shown) out.push_back(b.kind + ": " + b.text);
    return out;
  }
};

// 1 -> 2 -> 4 and 1 -> 3 -> 4, values 2, and an isolated vertex 5.
void Diamond(PathLinesReplay& r) {
  // The two routes tie in lines and in values, so a single path has 3 vertices and all shortest
  // paths together have 4. Vertex 5 is there to be unreachable.
  MakeNetwork(r, 5, {{1, 2, false, 2}, {2, 4, false, 2}, {1, 3, false, 2}, {3, 4, false, 2}});
}

TEST(PathLines, EveryKeywordReplaysToItsOwnLine) {
  struct Case {
    const char* line;
    const char* logged;
  };
  // The numbers in the brackets show how length is measured: from 1 to 4 it is 2.0000 counted in
  // lines (SHPA1N) and 4.0000 as the sum of the values 2 + 2 (SHPALC).
  for (const Case& c : {Case{"N 2 SHP1N 1 [1,4] (3)", "N 2 SHP1N 1 [1,4] (3)"},
                        Case{"N 2 SHPLC 1 [1,4] (3)", "N 2 SHPLC 1 [1,4] (3)"},
                        Case{"N 2 SHPA1N 1 [1,4,2.0000] (4)", "N 2 SHPA1N 1 [1,4,2.0000] (4)"},
                        Case{"N 2 SHPALC 1 [1,4,4.0000] (4)", "N 2 SHPALC 1 [1,4,4.0000] (4)"},
                        Case{"N 2 MAXFLC 1 [1,4] (4)", "N 2 MAXFLC 1 [1,4] (4)"},
                        Case{"N 2 MAXF1N 1 [1,4] (4)", "N 2 MAXF1N 1 [1,4] (4)"},
                        Case{"N 4 CPM 1 L D (4)", "N 4 CPM 1 L D (4)"},
                        Case{"N 2 CPM 1 1 S (4)", "N 2 CPM 1 1 S (4)"},
                        Case{"N 3 GEODES 1 (5)", "N 3 GEODES 1 (5)"},
                        Case{"N 1 DIAMETER 1 (5)", "N 1 DIAMETER 1 (5)"},
                        Case{"C 1 NEIG 1 [1,0,1] (5)", "C 1 NEIG 1 [1,0,1] (5)"},
                        Case{"V 1 DISTRDISTALL 1 (5)", "V 1 DISTRDISTALL 1 (5)"}}) {
    // Each case gets a fresh run, because the object number in the logged line depends on what the
    // run already holds.
    PathLinesReplay r;
    Diamond(r);
    ASSERT_TRUE(r.Run(c.line)) << c.line;
    EXPECT_EQ(r.LastLogged(), c.logged);
  }
}

TEST(PathLines, ResultsOfTheReplayedLines) {
  PathLinesReplay r;
  Diamond(r);
  ASSERT_TRUE(r.Run("N 2 MAXF1N 1 [1,4] (4)"));
  // With MAXF1N each of the two routes carries its value 2, which gives 4. MAXFLN below gives 2,
  // one for each route. The letters thus work the other way round than in the SHP lines, where L
  // is the form that uses values.
  EXPECT_EQ(r.p.CommandResults[1], 4);
  ASSERT_TRUE(r.Run("N 3 MAXFLN 1 [1,4] (4)"));
  EXPECT_EQ(r.p.CommandResults[1], 2);
  ASSERT_TRUE(r.Run("N 4 DIAMETER 1 (5)"));
  EXPECT_EQ(r.p.CommandResults[1], 2);
  ASSERT_TRUE(r.Run("C 1 NEIG 1 [4,1,0] (5)"));
  EXPECT_EQ(r.p.nets.DirectionMode, 0);
  // Direction 0 follows arcs backwards from 4, so 2 and 3 are one step away. Vertex 1 is two steps
  // away, beyond the limit of 1, and gets the same 999999998 as the isolated vertex 5.
  EXPECT_EQ(Values(r.p.Partitions.CurrentPartition->p), (std::vector<int>{999999998, 1, 1, 0, 999999998}));
}

TEST(PathLines, AnUnreachableTargetStopsTheRun) {
  PathLinesReplay r;
  Diamond(r);
  EXPECT_FALSE(r.Run("N 2 SHP1N 1 [4,1] (3)"));
  EXPECT_EQ(r.Boxes(), (std::vector<std::string>{"Information: Cannot reach 1 from 4", kStopped}));
  // The diamond is still the only network, so the failed line has left no result behind.
  EXPECT_EQ(r.p.nets.NetworkList->nasl, nullptr);
  PathLinesReplay s;
  Diamond(s);
  EXPECT_FALSE(s.Run("N 2 SHPA1N 1 [4,1,0.0000] (3)"));
  EXPECT_EQ(s.Boxes(), (std::vector<std::string>{"Information: Cannot reach 1 from 4", kStopped}));
}

TEST(PathLines, VerticesOutsideTheNetworkFailTheLine) {
  // Vertices run from 1 to 5 here, so 9, 0 and 6 are out of range. The line with [2,2,0] is
  // refused as well, although 2 exists: its two ends must differ.
  for (const char* line : {"N 2 SHP1N 1 [1,9] (3)", "N 2 MAXFLN 1 [0,4] (3)", "N 2 SHPA1C 1 [2,2,0] (3)",
                           "C 1 NEIG 1 [6,0,1] (5)"}) {
    PathLinesReplay r;
    Diamond(r);
    EXPECT_FALSE(r.Run(line)) << line;
    EXPECT_EQ(r.p.nets.NetworkList->nasl, nullptr) << line;
    EXPECT_EQ(r.p.Partitions.PartitionList, nullptr) << line;
    // Asserted because the two lines after it index both boxes.
    ASSERT_EQ(r.dialogs.shown.size(), 2u) << line;
    EXPECT_EQ(r.dialogs.shown[0].kind, "Warning") << line;
    EXPECT_EQ(r.Boxes()[1], kStopped) << line;
  }
}

TEST(PathLines, WhilePlayingTheVerticesAreAskedWithTheLinesNumbersOffered) {
  PathLinesReplay r;
  Diamond(r);
  r.p.state.MacroPlaying = true;
  // The first box is accepted as offered, which keeps vertex 1; in the second, 3 is typed over the
  // 4 offered. The logged line therefore records [1,3], the operands really used, and a path of 2
  // vertices.
  r.dialogs.Expect({tk::Answer::Ok});
  r.dialogs.Expect(tk::Answer::Typed("3"));
  ASSERT_TRUE(r.Run("N 2 SHP1N 1 [1,4] (3)"));
  EXPECT_EQ(r.dialogs.shown[0].caption, "Find the shortest path");
  EXPECT_EQ(r.dialogs.shown[0].value, "1");
  EXPECT_EQ(r.dialogs.shown[1].value, "4");
  EXPECT_EQ(r.LastLogged(), "N 2 SHP1N 1 [1,3] (2)");
  // Cancelling the first box ends the line, and only the two networks from before remain.
  r.dialogs.Expect({tk::Answer::Cancel});
  EXPECT_FALSE(r.Run("N 3 MAXFLN 1 [1,4] (4)"));
  EXPECT_EQ(r.dialogs.shown[2].caption, "Find maximum flow");
  EXPECT_EQ(r.p.nets.NetworkList->nasl->nasl, nullptr);
}

TEST(PathLines, CyclicNetworkCannotExecuteCpm) {
  PathLinesReplay r;
  MakeNetwork(r, 2, {{1, 2}, {2, 1}});
  EXPECT_FALSE(r.Run("N 2 CPM 1 L D (2)"));
  EXPECT_EQ(r.Boxes(), (std::vector<std::string>{"Information: Cannot execute CPM!", kStopped}));
}

TEST(PathLines, ClusterLines) {
  PathLinesReplay r;
  Diamond(r);
  NewCluster(r.p, r.p.Clusters.ClusterList, r.p.Clusters.CurrentCluster);
  for (int v : {1, 4}) AppendCircular(r.p.Clusters.CurrentCluster->k, v);
  // The length is set by hand, since the members were appended to the bare list k.
  r.p.Clusters.CurrentCluster->dimen = 2;
  ASSERT_TRUE(r.Run("N 2 MAFLLN 1 1  (2)"));
  EXPECT_EQ(r.LastLogged(), "N 2 MAFLLN 1 1  (2)");
  EXPECT_EQ(r.p.nets.CurrentNetwork->LineCount(), 1u);
  ASSERT_TRUE(r.Run("N 3 MAFL1N 1 1  (2)"));
  EXPECT_EQ(r.LastLogged(), "N 3 MAFL1N 1 1  (2)");
  // The line between the two members carries the flow from 1 to 4, which is 2 along each of the
  // two routes.
  EXPECT_EQ(r.p.nets.CurrentNetwork->line(r.p.nets.CurrentNetwork->l).val, 4);
  ASSERT_TRUE(r.Run("C 1 NEIS 1 1 [0,1] (5)"));
  // The line said 1 but the log says 2: the number written comes from the state of the run and is
  // not copied from the line.
  EXPECT_EQ(r.LastLogged(), "C 2 NEIS 1 1 [0,1] (5)");
  ASSERT_TRUE(r.Run("V 1 NEIS 1 1 [1,2] (5)"));
  EXPECT_EQ(r.LastLogged(), "V 2 NEIS 1 1 [1,2] (5)");
  // The last operand in the brackets sets the direction mode.
  EXPECT_EQ(r.p.nets.DirectionMode, 2);
  ASSERT_TRUE(r.Run("V 3 DISTRDISTCLS 1 1 (5)"));
  EXPECT_EQ(r.LastLogged(), "V 3 DISTRDISTCLS 1 1 (5)");
}

}  // namespace
}  // namespace tulvo
