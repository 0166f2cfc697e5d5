// Files whose headers claim more than the memory holds are refused with a message before anything is
// allocated: the program keeps running and no object is left behind.
#include <gtest/gtest.h>

#include "fuzz_target.h"
#include "model/report.h"
#include "reading.h"

namespace tulvo::testing {
namespace {

using Claim = FileCase;

const std::string kHugeGedcom =
    "0 HEAD\r\n0 @I1@ INDI\r\n1 SEX M\r\n1 FAMS @F1@\r\n0 @I999999999@ INDI\r\n1 SEX F\r\n1 FAMS @F1@\r\n"
    "0 @F1@ FAM\r\n1 HUSB @I1@\r\n1 WIFE @I999999999@\r\n0 TRLR\r\n";

class HugeClaims : public ::testing::TestWithParam<FileCase> {};

TEST_P(HugeClaims, AreRefusedWithAMessageAndLeaveNothing) {
  const Claim& c = GetParam();
  ReadingRun run;  // a budget of kReadingMemoryBudget
  const ListState before = Lists(run.p);
  ASSERT_EQ(run.ReadCase(c), "");
  EXPECT_TRUE(Lists(run.p) == before);
  bool refused = false;
  for (const auto& box : run.dialogs.shown) refused |= box.kind == "Warning" && box.text == kNotEnoughMemory;
  EXPECT_TRUE(refused);
  EXPECT_EQ(run.terminated, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HugeClaims,
    ::testing::Values(
        Claim{"network", ReadKind::Network, "a.net", "*Vertices 100000000\r\n*Arcs\r\n1 2\r\n"},
        Claim{"matrix", ReadKind::Network, "a.mat", "*Vertices 2000000000\r\n*Matrix\r\n0 1\r\n"},
        Claim{"vega", ReadKind::Network, "a.vgr", "150000000 2 3\r\n2 1\r\n"},
        Claim{"ucinet", ReadKind::Network, "a.dat", "DL\r\nN=100000000\r\nDATA:\r\n0 1\r\n"},
        Claim{"gedcom_ore", ReadKind::Network, "a.ged", kHugeGedcom, 0},
        Claim{"gedcom_pgraph", ReadKind::Network, "a.ged", kHugeGedcom, 1},
        Claim{"gedcom_bipartite", ReadKind::Network, "a.ged", kHugeGedcom, 2},
        Claim{"partition", ReadKind::Partition, "a.clu", "*Vertices 2000000000\r\n1\r\n"},
        Claim{"permutation", ReadKind::Permutation, "a.per", "*Vertices 2000000000\r\n1\r\n"},
        // 20 columns of 100,000 values: 16 MB, though one column (800 kB) would fit.
        Claim{"vector_columns", ReadKind::Vector, "a.vec",
              "*Vertices 100000\r\n1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20\r\n"},
        Claim{"project_partition", ReadKind::Project, "a.tuv", "*Partition p\r\n*Vertices 2000000000\r\n1\r\n"}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.what); });

TEST(HugeClaims, AFileWithinTheBudgetIsRead) {
  ReadingRun run;
  const std::string path = run.dir / "a.clu";
  WriteFile(path, "*Vertices 100000\r\n1\r\n");  // 400 kB
  ASSERT_EQ(run.Read(ReadKind::Partition, path), "");
  ASSERT_NE(run.p.Partitions.CurrentPartition, nullptr);
  EXPECT_EQ(run.p.Partitions.CurrentPartition->dimen, 100000);
}

// A macro line that does not end is refused once it outgrows what the run may hold; a long one that
// fits is read.
TEST(HugeClaims, AMacroLineLongerThanTheBudgetIsRefused) {
  for (const size_t bytes : {size_t(1) << 20, size_t(9) << 20}) {
    ReadingRun run;  // a budget of kReadingMemoryBudget
    fuzzing::PlayMacro(run, std::string(bytes, 'x'));
    bool refused = false;
    for (const auto& box : run.dialogs.shown) refused |= box.kind == "Warning" && box.text == kNotEnoughMemory;
    EXPECT_EQ(refused, bytes > kReadingMemoryBudget) << bytes;
  }
}

// An object of a few pages asks the budget alone, to the byte.
TEST(HugeClaims, AFewBytesAreWeighedAgainstTheBudget) {
  ReadingRun run;
  run.p.state.MemoryBudget = 1000;
  EXPECT_TRUE(FitsInMemory(run.p, 1000));
  EXPECT_FALSE(FitsInMemory(run.p, 1001));
  run.p.state.MemoryBudget = kFewBytes;
  EXPECT_TRUE(FitsInMemory(run.p, kFewBytes));
  EXPECT_FALSE(FitsInMemory(run.p, kFewBytes + 1));
}

}  // namespace
}  // namespace tulvo::testing
