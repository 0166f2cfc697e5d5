// The macro lines of the analyses, replayed one at a time: each calls its routine with the operands of
// the line, and the routine writes the same line again.
#include <gtest/gtest.h>

#include "analysis_testing.h"
#include "macro/runner.h"
#include "model/cluster.h"
#include "model/hierarchy.h"
#include "model/vector.h"

namespace tulvo {
namespace {

using testing::L;
using testing::LogLines;
using testing::MakeNetwork;
using testing::TestRun;
using testing::Values;

// Being a TestRun, each Replay owns its own program, dialogs and log. Tests therefore build their
// operands first, and those take the numbers, counted from 1, that the macro lines refer to.
struct Replay : TestRun {
  // Runs one line with every start number 0, so that the numbers written name the objects as they are.
  bool Run(const std::string& line) {
    MacroRunState s = FileRunState(p);
    s.NetworkStart = s.PartitionStart = s.PermutationStart = s.ClusterStart = s.HierarchyStart = s.VectorStart = 0;
    s.SecondNetworkStart = s.SecondPartitionStart = s.SecondVectorStart = s.ThirdPartitionStart = 0;
    return RunMacroFile(p, "", s, line);
  }
  // The log must already hold a line, since back() on an empty vector is undefined.
  std::string LastLogged() { return LogLines(*this).back(); }
};

// 1 -> 2 -> 3 -> 1 and 3 -> 4.
void Cycle(Replay& r) { MakeNetwork(r, 4, {{1, 2}, {2, 3}, {3, 1}, {3, 4}}); }

// In the cycle with a tail, vertices 1 to 3 reach one another and 4 reaches nobody. With a minimum
// size of 2, vertex 4 alone falls into class 0; with a minimum of 1 it gets class 2. Kind 257 is
// 256 + 1, so it acts and is logged as 1. Kind 0 is logged as 2 and puts all four vertices in one
// class.
TEST(AnalysisLines, ComponentsReplayWithTheirKindAndMinimumSize) {
  struct Case {
    const char* line;
    std::vector<int> classes;
    const char* logged;
  };
  for (const Case& c : {Case{"C 1 COMP 1 [1] [2] (4)", {1, 1, 1, 0}, "C 1 COMP 1 [1] [2] (4)"},
                        Case{"C 1 COMP 1 [257] [1] (4)", {1, 1, 1, 2}, "C 1 COMP 1 [1] [1] (4)"},
                        Case{"C 1 COMP 1 [0] [1] (4)", {1, 1, 1, 1}, "C 1 COMP 1 [2] [1] (4)"},
                        Case{"C 1 COMPPER 1 [1] (4)", {2, 3, 4, 1}, "C 1 COMPPER 1 [1] (4)"}}) {
    // A new run for each case, so that the network is again number 1 and the partition made is
    // again C 1.
    Replay r;
    Cycle(r);
    ASSERT_TRUE(r.Run(c.line)) << c.line;
    EXPECT_EQ(Values(r.p.Partitions.CurrentPartition->p), c.classes) << c.line;
    EXPECT_EQ(r.LastLogged(), c.logged);
  }
}

// By output lines vertex 3 has two arcs (to 1 and to 4) and vertex 4 none, hence 1, 1, 2, 0. Over
// all lines the triangle is a core of 2, and vertex 4 hangs on it by a single line. The two
// directions differ, so a mode left over from the first line would fail the second check.
TEST(AnalysisLines, DegreeAndCoreLinesSetTheDirection) {
  Replay r;
  Cycle(r);
  ASSERT_TRUE(r.Run("C 1 DEGC 1 [1] (4)"));
  EXPECT_EQ(r.p.nets.DirectionMode, DirOut);
  EXPECT_EQ(Values(r.p.Partitions.CurrentPartition->p), (std::vector<int>{1, 1, 2, 0}));
  EXPECT_EQ(r.LastLogged(), "C 1 DEGC 1 [1] (4)");
  ASSERT_TRUE(r.Run("C 2 CORE 1 [2] (4)"));
  EXPECT_EQ(r.p.nets.DirectionMode, DirAll);
  EXPECT_EQ(Values(r.p.Partitions.CurrentPartition->p), (std::vector<int>{2, 2, 2, 1}));
  EXPECT_EQ(r.LastLogged(), "C 2 CORE 1 [2] (4)");
}

// Classes count the thresholds from 0. The line sums are 1, 2 and 1, so every vertex still stands
// at threshold 1, the third one, and gets class 2. The word SUM comes back in lower case.
TEST(AnalysisLines, ValuedCoresByStepKeepANegativeFirstThreshold) {
  Replay r;
  MakeNetwork(r, 3, {{1, 2, true, 1}, {2, 3, true, 1}});
  ASSERT_TRUE(r.Run("C 1 VALCORES 1 -1.000 1.000 SUM [2] (3)"));
  EXPECT_EQ(Values(r.p.Partitions.CurrentPartition->p), (std::vector<int>{2, 2, 2}));  // thresholds -1, 0, 1
  EXPECT_EQ(r.LastLogged(), "C 1 VALCORES 1 -1.000 1.000 sum [2] (3)");
  EXPECT_FALSE(r.Run("C 2 VALCORES 1 0.000 0.000 sum [2] (3)"));  // a step of 0 would never end
}

TEST(AnalysisLines, ValuedCoresByVectorReadTheWordInAnyCase) {
  Replay r;
  MakeNetwork(r, 3, {{1, 2, true, 1}, {2, 3, true, 3}});
  kazvec v = NewVector(r.p, r.p.Vectors.VectorList, r.p.Vectors.CurrentVector, 2);
  // Slot 0 is unused, so the thresholds are 1 and 3. The largest line value is 1 at vertex 1 and 3
  // at vertices 2 and 3, which gives classes 0, 1, 1.
  v->p = {0, 1, 3};
  ASSERT_TRUE(r.Run("C 1 VALCORET 1 1 max [0] (3)"));
  EXPECT_EQ(r.p.nets.DirectionMode, DirIn);
  EXPECT_EQ(Values(r.p.Partitions.CurrentPartition->p), (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(r.LastLogged(), "C 1 VALCORET 1 1 max [0] (3)");
}

TEST(AnalysisLines, DepthPartitionFailsOnACyclicNetwork) {
  Replay r;
  MakeNetwork(r, 3, {{1, 2}, {2, 3}});
  ASSERT_TRUE(r.Run("C 1 DEP 1 (3)"));
  EXPECT_EQ(Values(r.p.Partitions.CurrentPartition->p), (std::vector<int>{1, 2, 3}));
  // This becomes network 2, the operand of the next line; its two arcs form a cycle, so no depth
  // order exists.
  MakeNetwork(r, 2, {{1, 2}, {2, 1}});
  EXPECT_FALSE(r.Run("C 2 DEP 2 (2)"));
  // Stops the test here if no dialog was shown, because the next check indexes the first one.
  ASSERT_FALSE(r.dialogs.shown.empty());
  EXPECT_EQ(r.dialogs.shown[0].text, "Depth partition not possible!");
  // The list still ends at its first partition, so the failed line added none.
  EXPECT_EQ(r.p.Partitions.PartitionList->nasl, nullptr);
}

TEST(AnalysisLines, NeighbourColoursMapTheirPartitionAndCluster) {
  Replay r;
  MakeNetwork(r, 3, {{1, 2, true}, {2, 3, true}});
  kazclu c = NewPartition(r.p, r.p.Partitions.PartitionList, r.p.Partitions.CurrentPartition, 3, true);
  // The colours are 1, 2, 2 after the unused slot 0. They occupy partition 1, which is why the
  // result is written as C 2.
  c->p = {0, 1, 2, 2};
  kazsku s = NewCluster(r.p, r.p.Clusters.ClusterList, r.p.Clusters.CurrentCluster);
  AppendCircular(s->k, 2);
  ASSERT_TRUE(r.Run("C 2 DEGCOL 1 1 1 [2] (3)"));
  EXPECT_EQ(Values(r.p.Partitions.CurrentPartition->p), (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(r.LastLogged(), "C 2 DEGCOL 1 1 1 [2] (3)");
}

TEST(AnalysisLines, NumberingsReplay) {
  Replay r;
  MakeNetwork(r, 4, {{4, 3, true}, {4, 1, true}, {4, 2, true}});
  ASSERT_TRUE(r.Run("P 1 NUMB 1 [2 2] (4)"));
  EXPECT_EQ(Values(r.p.Partitions.CurrentPermutation->p), (std::vector<int>{1, 4, 3, 2}));
  EXPECT_EQ(r.LastLogged(), "P 1 NUMB 1 [2 2] (4)");
  ASSERT_TRUE(r.Run("P 2 NUMB 1 [1 258] (4)"));  // the low byte of 258: weak
  EXPECT_EQ(r.p.Partitions.CurrentPermutation->vsebina, "2. Weak depth first numbering of N1 (4)");
  ASSERT_TRUE(r.Run("P 3 RCM 1 4 (4)"));
  EXPECT_EQ(r.p.Partitions.CurrentPermutation->p[1], 4);
  EXPECT_EQ(r.LastLogged(), "P 3 RCM 1 4 (4)");
}

// The number after N decides where the result goes: N 2 on network 1 makes a second network, N 1
// keeps the same one. Of the two components, the triangle has three vertices and the arc from 3 to
// 4 only two, so the minimum of 3 leaves one in the hierarchy's title.
TEST(AnalysisLines, BiComponentsMakeANewNetworkWhenTheHeadDiffers) {
  {
    Replay r;
    Cycle(r);
    ASSERT_TRUE(r.Run("N 2 BIC 1 [3] (4)"));
    EXPECT_EQ(r.p.nets.CurrentNetwork->oznaka_tabele, 2);
    EXPECT_EQ(r.LastLogged(), "N 2 BIC 1 [3] (4)");
    EXPECT_EQ(r.p.Hierarchies.CurrentHierarchy->vsebina, "1. Biconnected Components of N1 [>=3] (4, comp.=1)");
  }
  {
    Replay r;
    Cycle(r);
    ASSERT_TRUE(r.Run("N 1 BIC 1 [3] (4)"));
    // The next free number is still 2, so no network was added.
    EXPECT_EQ(r.p.nets.NextNetworkNumber, 2);
    EXPECT_EQ(r.LastLogged(), "N 1 BIC 1 [3] (4)");
  }
}

}  // namespace
}  // namespace tulvo
