/*
 * Checks AddVertexLabelsFromFile, which replaces default labels such as "v4" with labels taken
 * from a network file. The tests set up a network with Fresh, write the label file into the run's
 * directory, and then look at the ids, titles, messages and log. The last argument chooses the
 * target: with 1 a labelled copy becomes the current network, with 0 the network itself is
 * changed.
 */
#include <gtest/gtest.h>

#include <random>

#include "files/vertexlabels.h"
#include "foreign_testing.h"

namespace tulvo {
namespace {

using testing::Fixture;
using testing::ForeignRun;
using testing::Messages;
using testing::ReportHas;

Network& Fresh(ForeignRun& t, int n) {
  NewCurrentNetwork(t.p.nets, n, 0);
  t.p.nets.CurrentNetwork->vsebina = "1. net (" + std::to_string(n) + ")";
  return *t.p.nets.CurrentNetwork;
}

TEST(VertexLabels, ACopyTakesTheLabelsOfTheFirstLines) {
  ForeignRun t;
  Network& net = Fresh(t, 3);
  testing::WriteFile(t.dir / "five.net", Fixture("vertexlabels/five.net"));
  // The name is given without an extension, and ".net" is added to it.
  ASSERT_TRUE(AddVertexLabelsFromFile(t.p, t.dir / "five", 1));
  const std::string name = t.dir / "five.net";
  Network* copy = t.p.nets.CurrentNetwork;
  ASSERT_NE(copy, &net);
  EXPECT_EQ(copy->vsebina, "2. Labels of N1 read from " + name + " (3)");
  EXPECT_EQ(copy->vd[1]->id, "Ann B");
  EXPECT_EQ(copy->vd[2]->id, "Bob");
  EXPECT_EQ(copy->vd[3]->id, "Caf\xC3\xA9");
  EXPECT_EQ(net.vd[1]->id, "v1");  // the original keeps its labels
  EXPECT_EQ(net.vsebina, "1. net (3)");
  EXPECT_TRUE(ReportHas(t, "Adding labels from file: " + name));
  EXPECT_TRUE(ReportHas(t, "         5 lines read."));
  EXPECT_NE(t.Log().find("N 2 ADDLABNET 1 \"" + name + "\" 1 (3)"), std::string::npos);
}

TEST(VertexLabels, LinesInReverseOrderLabelOnlyTheFirstVertexInPlace) {
  ForeignRun t;
  Network& net = Fresh(t, 3);
  testing::WriteFile(t.dir / "r.net", Fixture("vertexlabels/reverse.net"));
  // The outcome is that of a single pass forward through the file: once the line for vertex 1 is
  // found, no later line is left for v2 and v3, which keep their defaults.
  ASSERT_TRUE(AddVertexLabelsFromFile(t.p, t.dir / "r.net", 0));
  EXPECT_EQ(t.p.nets.CurrentNetwork, &net);
  EXPECT_EQ(net.vd[1]->id, "a");
  EXPECT_EQ(net.vd[2]->id, "v2");
  EXPECT_EQ(net.vd[3]->id, "v3");
  EXPECT_EQ(net.vsebina, "1. Labels of N1 read from " + (t.dir / "r.net") + " (3)");
  EXPECT_NE(t.Log().find("N 1 ADDLABNET 1 \"" + (t.dir / "r.net") + "\" 0 (3)"), std::string::npos);
}

TEST(VertexLabels, KeysAreTheNumbersOfTheDefaultLabels) {
  ForeignRun t;
  Network& net = Fresh(t, 2);
  net.vd[1]->id = "v4";
  net.vd[2]->id = "v5";
  testing::WriteFile(t.dir / "five.net", Fixture("vertexlabels/five.net"));
  ASSERT_TRUE(AddVertexLabelsFromFile(t.p, t.dir / "five.net", 0));
  EXPECT_EQ(net.vd[1]->id, "Dan");
  EXPECT_EQ(net.vd[2]->id, "Eve");
}

TEST(VertexLabels, RefusedWhenALabelIsNotDefaultOrTheFileIsMissing) {
  // A default label is "v" with a number from 1 up, which rules out "v0" and a bare "v". One
  // misfit at vertex 2 refuses the whole command, so vertex 1 stays "v1" and no copy is made.
  for (const char* label : {"Ann", "v0", "v", "w2"}) {
    ForeignRun t;
    Network& net = Fresh(t, 3);
    net.vd[2]->id = label;
    testing::WriteFile(t.dir / "five.net", Fixture("vertexlabels/five.net"));
    EXPECT_FALSE(AddVertexLabelsFromFile(t.p, t.dir / "five.net", 1));
    EXPECT_EQ(Messages(t), (std::vector<std::string>{"Label of vertex 2 is not of form v?"}));
    EXPECT_EQ(net.nasl, nullptr);
    EXPECT_EQ(net.vd[1]->id, "v1");
    EXPECT_EQ(t.Log().find("ADDLABNET"), std::string::npos);
  }
  ForeignRun t;
  Network& net = Fresh(t, 3);
  EXPECT_FALSE(AddVertexLabelsFromFile(t.p, t.dir / "missing", 1));
  EXPECT_EQ(Messages(t), (std::vector<std::string>{"Cannot open file " + (t.dir / "missing.net")}));
  EXPECT_EQ(net.nasl, nullptr);
}

TEST(VertexLabels, DamagedFilesLabelWhatTheyCan) {
  const std::string bytes = Fixture("vertexlabels/five.net");
  // The fixed seed makes the damage the same on each run.
  std::mt19937 rng(7);
  for (int k = 0; k < 40; ++k) {
    // The first 20 rounds cut the file short, from empty at k = 0 through half at k = 10 to 19/20
    // at k = 19. The other 20 keep its length and overwrite up to three bytes with characters that
    // matter to the parser, such as quotes, line ends and "&#;".
    std::string s = k < 20 ? bytes.substr(0, bytes.size() * size_t(k) / 20) : bytes;
    if (k >= 20)
      for (int c = 0; c < 3; ++c) s[rng() % s.size()] = "0123\" x\r\n&#;"[rng() % 12];
    ForeignRun t;
    Network& net = Fresh(t, 5);
    testing::WriteFile(t.dir / "d.net", s);
    // Even an empty file counts as success here; vertices that find no label are no error.
    ASSERT_TRUE(AddVertexLabelsFromFile(t.p, t.dir / "d.net", 0));
    EXPECT_EQ(net.nasl, nullptr);
    EXPECT_EQ(net.dimen, 5);
  }
}

}  // namespace
}  // namespace tulvo
