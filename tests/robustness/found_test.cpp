// Inputs that once broke a reader (found by the fuzz targets), each read again through its entry: the
// lists stay sound and the program keeps running; a comment beside each input says what went wrong.
#include <gtest/gtest.h>

#include "model/report.h"
#include "reading.h"

namespace tulvo::testing {
namespace {

// A label "x4444444444444444" in a file of several Vega graphs was read as the hexadecimal number
// 0x44444444 (its digits wrapped around 32 bits), and the reader asked for a network of over a billion
// vertices.
const FileCase kVegaHexLabel{"vega_label_of_hex_digits", ReadKind::Network, "first.vgr",
                             std::string("first.rst.vgr\r\n3\r\na 0.1 0.2b\r2\n 3  0.3 \nsecond.vgr\r\n2\r\n"
                                         "x4444444444444444  2 3\r\nb 0\r\ny 0.2 0.2\r\nthird\r\n1\r\n"
                                         "z 0.5 \xb0.5\r\n")};

class FoundInputs : public ::testing::TestWithParam<FileCase> {};

TEST_P(FoundInputs, AreReadSoundly) {
  ReadingRun run;
  ASSERT_EQ(run.ReadCase(GetParam()), "");
  EXPECT_EQ(run.terminated, -1);
}

INSTANTIATE_TEST_SUITE_P(Inputs, FoundInputs, ::testing::Values(kVegaHexLabel),
                         [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.what); });

TEST(FoundInputs, AVegaLabelOfHexDigitsClaimsNoHugeSize) {
  ReadingRun run;
  run.p.state.MemoryBudget = 0;  // the machine's own memory: the file must not need more than it has
  ASSERT_EQ(run.ReadCase(kVegaHexLabel), "");
  for (const auto& box : run.dialogs.shown) EXPECT_NE(box.text, kNotEnoughMemory);
  EXPECT_GE(Lists(run.p).networks, 1);  // the first graph is whole
}

}  // namespace
}  // namespace tulvo::testing
