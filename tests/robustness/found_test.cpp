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

// A node name with the reference "&#$a;" (a line feed) was written with the line feed itself, which split
// its line: the hierarchy file that was written could not be read back.
TEST(FoundInputs, ANameWithALineBreakIsWrittenSoThatItReadsBack) {
  ReadingRun run;
  const FileCase file{"hierarchy", ReadKind::Hierarchy, "a.hie",
                      " +\"Ro\x1f\"\r\n   +\"a@&#$a;b\r\" 0 1.000 1 \"\"\r\n     *         1\r\n"};
  ASSERT_EQ(run.ReadCase(file), "");
  const hier* h = run.p.Hierarchies.CurrentHierarchy;
  ASSERT_NE(h, nullptr);
  ASSERT_NE(h->k->naprej, nullptr);
  EXPECT_EQ(h->k->naprej->ime, "a@\nb\r");
  ASSERT_TRUE(WriteHierarchyFile(run.p, *h, run.dir / "back.hie", true));
  ASSERT_EQ(run.Read(ReadKind::Hierarchy, run.dir / "back.hie"), "");
  const hier* again = run.p.Hierarchies.CurrentHierarchy;
  ASSERT_NE(again, h);
  ASSERT_NE(again->k->naprej, nullptr);
  EXPECT_EQ(again->k->naprej->ime, "a@\nb\r");
}

// A UTF-8 file has no references: there the line break of a label is written as a blank.
TEST(FoundInputs, ALabelWithALineBreakInAUtf8FileIsWrittenWithABlank) {
  ReadingRun run;
  ASSERT_EQ(run.ReadCase({"network", ReadKind::Network, "a.net", "*Vertices 2\r\n1 \"a&#10;b\"\r\n"}), "");
  run.p.Form9->SaveUnicode.SetChecked(true);
  WriteNetworkFile(run.p, *run.p.nets.CurrentNetwork, run.dir / "back.net", 0, true);
  ASSERT_EQ(run.Read(ReadKind::Network, run.dir / "back.net"), "");
  EXPECT_EQ(run.p.nets.CurrentNetwork->vd[1]->id, "a b");
}

}  // namespace
}  // namespace tulvo::testing
