// The macro lines of the random generators: each line that a generator writes makes the same network
// again, the operands are read as the writers put them, and while a macro is played from the menu the
// commands that ask show their questions with the line's values.
#include <gtest/gtest.h>

#include <functional>

#include "macro/macro_testing.h"
#include "model/partition.h"
#include "random_testing.h"
#include "transform/random.h"

namespace tulvo {
namespace {

using testing::Arcs;
using testing::Degrees;
using testing::LinesOf;
using testing::Ln;
using testing::MacroRun;
using tk::Answer;

// Fixes both sources of random numbers, so two fresh runs start from the same state and the same
// line must draw the same numbers in each. Tests that compare networks rely on this.
struct LineRun : MacroRun {
  LineRun() {
    clock.ticks = 12345;
    // Differs from the ticks on purpose of contrast: a generator that reseeds from the clock and
    // one that continues from this seed draw different numbers, so a replay that mixed up the two
    // would give another network.
    p.random.seed = 777;
  }
  Network& Net() { return *p.nets.CurrentNetwork; }
  // Walks backwards over the log, skipping empty lines and lines that begin with "Msg ", so
  // messages logged after a command do not hide it. An empty string means that no command was
  // logged.
  std::string LastLine() const {
    std::vector<std::string> lines = LoggedLines();
    for (size_t i = lines.size(); i-- > 0;)
      if (!lines[i].empty() && lines[i].rfind("Msg ", 0) != 0) return lines[i];
    return "";
  }
};

// The name serves failure messages only. A null prepare becomes an empty function, which has to be
// tested before it is called.
struct Case {
  const char* name;
  std::function<bool(Program&)> generate;
  std::function<void(LineRun&)> prepare;
};

// Both partitions cover five vertices and sum to 8. In-degrees and out-degrees must have equal
// sums, since each arc adds one to both, and undirected degrees need an even sum.
void Partitions(LineRun& r) {
  r.AddPartition({2, 1, 0, 3, 2});
  r.AddPartition({1, 3, 2, 1, 1});
}

TEST(RandomLines, EachLineMakesTheSameNetworkAgain) {
  const Case cases[] = {
      {"RNDNS", [](Program& p) { return GenerateRandomByOutDegree(p, 30, 2, 5, true); }, nullptr},
      {"RNDNF", [](Program& p) { return GenerateRandomByOutDegree(p, 30, 0, 3, false); }, nullptr},
      {"RNDNFS", [](Program& p) { return GenerateRandomByArcCount(p, 20, 150, true); }, nullptr},
      {"RNDNFF", [](Program& p) { return GenerateRandomByArcCount(p, 20, 150, false); }, nullptr},
      {"ERDREN 1", [](Program& p) { return GenerateBernoulliRandomNetwork(p, 60, 4, 1, 0); }, nullptr},
      {"ERDREN 6", [](Program& p) { return GenerateBernoulliRandomNetwork(p, 60, 4.5, 6, 25); }, nullptr},
      {"ERDREN 7", [](Program& p) { return GenerateBernoulliRandomNetwork(p, 60, 3.25, 7, 20); }, nullptr},
      {"SMALLWORLD", [](Program& p) { return GenerateSmallWorldNetwork(p, 40, 3, 0.25); }, nullptr},
      {"SCALEF", [](Program& p) { return GenerateScaleFreeWithRetries(p, 1, 1, 80, InfiniteInt, 5, 3, 0.3, 0.2, 0.3); },
       nullptr},
      {"SCALEF 2", [](Program& p) { return GenerateScaleFreeWithRetries(p, 2, 2, InfiniteInt, 200, 4, 4, 0.5, 0.4, 0.4); },
       nullptr},
      {"RNDNP", [](Program& p) { return MakeRandomNetworkByPartition(p, false, true); }, Partitions},
      {"RNDNPUN", [](Program& p) { return MakeRandomUndirectedByPartition(p); }, Partitions},
      {"RNDNPINOUT",
       [](Program& p) {
         // The list is read when the case runs, after prepare has filled it; two partitions must
         // be there, because the second is dereferenced.
         clu1* in = p.Partitions.PartitionList;
         return MakeRandomDirectedByPartitions(p, *in, *in->nasl);
       },
       Partitions},
  };
  for (const Case& c : cases) {
    // Fresh runs for each case keep numbering, seeds and logs independent of the cases before it.
    LineRun first, again;
    if (c.prepare) {
      c.prepare(first);
      c.prepare(again);
    }
    ASSERT_TRUE(c.generate(first.p)) << c.name;
    const std::string line = first.LastLine();
    ASSERT_TRUE(again.RunLine(line)) << c.name << ": " << line;
    // The comparison includes the order of the lines, so the replay must also create them in the
    // same sequence.
    EXPECT_EQ(LinesOf(again.Net()), LinesOf(first.Net())) << line;
    EXPECT_EQ(again.Net().vsebina, first.Net().vsebina) << line;
    EXPECT_EQ(again.Net().dimen2, first.Net().dimen2) << line;
    // Replaying reaches a fixed point: the line logged by the replay is the very text that was
    // run.
    EXPECT_EQ(again.LastLine(), line);
    EXPECT_TRUE(again.Boxes().empty()) << line;
  }
}

TEST(RandomLines, OutDegreeLineReadsTheBracketsAndTheSize) {
  LineRun r;
  ASSERT_TRUE(r.RunLine("N 1 RNDNS  [2,5] (100)"));
  EXPECT_EQ(r.Net().dimen, 100);
  std::vector<int> out = Degrees(r.Net(), 1);
  // Both bounds are inclusive. Vertices count from 1, and slot 0 of the degree vector is unused.
  for (int v = 1; v <= 100; ++v) {
    EXPECT_GE(out[size_t(v)], 2);
    EXPECT_LE(out[size_t(v)], 5);
  }
  EXPECT_EQ(r.Net().vsebina, "1. Simple Random network  [2,5] (100)");
}

TEST(RandomLines, ArcCountOfTheCurrentNetworksSizeAsksNothing) {
  LineRun r;
  r.AddNetwork(7);
  r.p.state.MacroPlaying = true;
  ASSERT_TRUE(r.RunLine("N 2 RNDNFF [12] N"));
  EXPECT_EQ(r.Net().dimen, 7);
  EXPECT_EQ(r.Net().LineCount(), 12u);
  EXPECT_TRUE(r.Boxes().empty());
  // The operand N takes the size 7 from the current network, but the log holds the resolved size,
  // so the logged line no longer depends on which network is current.
  EXPECT_EQ(r.LastLine(), "N 2 RNDNFF [12] (7)");
}

TEST(RandomLines, ArcCountOfTheCurrentNetworkNeedsOne) {
  LineRun r;
  EXPECT_FALSE(r.RunLine("N 1 RNDNFS [3] N"));
  EXPECT_EQ(r.Boxes().front(), "Warning: Network needed!");
  EXPECT_EQ(r.p.nets.NetworkList, nullptr);
}

TEST(RandomLines, WhilePlayingTheQuestionsOfferTheLinesValues) {
  LineRun r;
  r.p.state.MacroPlaying = true;
  // Answers are queued before the line runs, in the order of the questions: size, minimum,
  // maximum, then multiple lines.
  r.dialogs.Expect({Answer::Ok});
  r.dialogs.Expect({Answer::Ok});
  r.dialogs.Expect({Answer::Ok});
  r.dialogs.Expect({Answer::No});
  ASSERT_TRUE(r.RunLine("N 1 RNDNF [1,3] (50)"));
  ASSERT_GE(r.dialogs.shown.size(), 4u);
  EXPECT_EQ(r.dialogs.shown[0].caption, "How many vertices");
  EXPECT_EQ(r.dialogs.shown[0].value, "50");
  EXPECT_EQ(r.dialogs.shown[1].caption, "Min number of arcs from vertex ");
  EXPECT_EQ(r.dialogs.shown[1].value, "1");
  EXPECT_EQ(r.dialogs.shown[2].caption, "Max number of arcs from vertex ");
  EXPECT_EQ(r.dialogs.shown[2].value, "3");
  EXPECT_EQ(r.dialogs.shown[3].text, "Network without multiple lines?");
  // Answering No to the last question allows multiple lines, so the title lacks the word Simple.
  EXPECT_EQ(r.Net().vsebina, "1. Random network  [1,3] (50)");

  // With a current network its size is offered instead; Cancel fails the line.
  r.dialogs.shown.clear();
  r.dialogs.Expect({Answer::Cancel});
  EXPECT_FALSE(r.RunLine("N 2 ERDREN  [40, 2.500, 4, 10] (40)"));
  EXPECT_EQ(r.dialogs.shown[0].value, "50");
  // The first network is still alone in the list: cancelling at the first question adds nothing.
  EXPECT_EQ(r.p.nets.NetworkList->nasl, nullptr);

  // Clearing makes the indices below count from this run's first question.
  r.dialogs.shown.clear();
  for (int i = 0; i < 3; ++i) r.dialogs.Expect({Answer::Ok});
  ASSERT_TRUE(r.RunLine("N 2 ERDREN  [40, 2.500, 4, 10] (40)"));
  EXPECT_EQ(r.dialogs.shown[1].caption, "Average degree of vertices");
  EXPECT_EQ(r.dialogs.shown[1].value, "2.50000");
  EXPECT_EQ(r.dialogs.shown[2].caption, "Bipartite network");
  EXPECT_EQ(r.dialogs.shown[2].value, "10");
  // Accepting the offered size gives 50 vertices, although the line says 40; the degree and the
  // bipartite value come from the line.
  EXPECT_EQ(r.Net().vsebina, "2. Bipartite undirected Erdos-Renyi random network [2.500,10] (50)");
}

TEST(RandomLines, SmallWorldAndScaleFreeAskNothingWhilePlaying) {
  LineRun r;
  r.p.state.MacroPlaying = true;
  ASSERT_TRUE(r.RunLine("N 1 SMALLWORLD [30, 2, 0.500] (30)"));
  ASSERT_TRUE(r.RunLine("N 2 SCALEF  [2 1 500 999999999 10 4.00000 0.10000 0.25000 0.25000] (500)"));
  EXPECT_TRUE(r.Boxes().empty());
  EXPECT_EQ(r.Net().dimen, 500);
  EXPECT_EQ(r.LastLine(), "N 2 SCALEF  [2 1 500 999999999 10 4.00000 0.10000 0.25000 0.25000] (500)");
}

TEST(RandomLines, SmallWorldSucceedsWhenReplacementsGiveUp) {
  LineRun r;
  // A hundred neighbours on each side of 201 vertices join all 20100 pairs: the last replacements find
  // no free pair by chance within 1000 tries.
  ASSERT_TRUE(r.RunLine("N 1 SMALLWORLD [201, 100, 0.950] (201)"));
  EXPECT_EQ(r.Boxes(),
            std::vector<std::string>{"Information: Number of linked neighbors too large. Some lines are missing."});
  // Giving up on a replacement loses that line, yet the command succeeds, the network stays
  // consistent and the line is logged as usual.
  EXPECT_LT(r.Net().LineCount(), 20100u);
  EXPECT_EQ(testing::CheckNetwork(r.Net()), "");
  EXPECT_EQ(r.LastLine(), "N 1 SMALLWORLD [201, 100, 0.950] (201)");
}

TEST(RandomLines, PartitionLinesMapTheirPartitions) {
  LineRun r;
  r.AddPartition({1, 1, 1});
  r.AddPartition({2, 0, 0});
  // Both operands of RNDNPINOUT written as one number map to one partition.
  ASSERT_TRUE(r.RunLine("N 1 RNDNPINOUT 1 1 (3)"));
  EXPECT_EQ(Degrees(r.Net(), 0), (std::vector<int>{0, 1, 1, 1}));
  EXPECT_EQ(Degrees(r.Net(), 1), (std::vector<int>{0, 1, 1, 1}));
  ASSERT_TRUE(r.RunLine("N 2 RNDNPUN 2 (3)"));
  // Degrees 2, 0, 0 leave one solution: a loop at vertex 1, which counts twice.
  EXPECT_EQ(LinesOf(r.Net()), (std::vector<Ln>{{1, 1, true}}));
  // Degrees 1, 1, 1 sum to 3, and edges always give an even sum, so the partition is refused.
  EXPECT_FALSE(r.RunLine("N 3 RNDNPUN 1 (3)"));
  EXPECT_EQ(r.Boxes().front(), "Information: Partition cannot represent degrees of vertices!");
  ASSERT_TRUE(r.RunLine("N 3 RNDNP 1 0 true (3)"));
  EXPECT_EQ(Degrees(r.Net(), 0), (std::vector<int>{0, 1, 1, 1}));
  // The flag is read in lower case and logged in upper case.
  EXPECT_EQ(r.LastLine(), "N 3 RNDNP 1 0 TRUE (3)");
  // Only two partitions were added, so number 9 refers to none and the line fails.
  EXPECT_FALSE(r.RunLine("N 4 RNDNP 9 1 TRUE (3)"));
}

}  // namespace
}  // namespace tulvo

namespace tulvo {
namespace {

// Huge operands must end in a message and a failed line, with no network left in the list. Some
// lines are large in vertices, others only in lines: RNDNFF asks for 2000000000 arcs on 1000000
// vertices.
TEST(RandomLines, SizesBeyondMemoryAreRefused) {
  for (const char* line : {"N 1 ERDREN  [2000000000, 1000.000, 2, 0] (2000000000)",
                           "N 1 SMALLWORLD [2000000000, 100, 0.100] (2000000000)",
                           "N 1 RNDNFF [2000000000] (1000000)", "N 1 RNDNF [0,2000000] (1000000)",
                           "N 1 SCALEF  [1 1 999999999 999999998 10 2.00000 0.10000 0.00000 0.00000] (5)"}) {
    testing::MacroRun r;
    // The budget is 1 GiB, set before the line runs. SMALLWORLD would need 2000000000 * 100 lines,
    // a product that also exceeds 32 bits.
    r.p.state.MemoryBudget = uint64_t(1) << 30;
    EXPECT_FALSE(r.RunLine(line)) << line;
    EXPECT_EQ(r.Boxes().front(), "Information: Not enough memory!") << line;
    EXPECT_EQ(r.p.nets.NetworkList, nullptr) << line;
  }
}

}  // namespace
}  // namespace tulvo
