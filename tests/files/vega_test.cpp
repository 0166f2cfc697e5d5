/*
 * Checks the reader for graph files that list a vertex per line with its coordinates and
 * neighbours, and the two writers for .vgr and .bs files. The reader tests pass fixtures through
 * ReadNet and follow the network list, since one file can hold several graphs. The writer tests
 * build a small network, save it with WriteNetworkFile and compare the text column by column, or
 * read it back. Neighbour lists carry no line values, so the round trip is tried with edges of
 * value 1.
 */
#include <gtest/gtest.h>

#include "files/netwrite.h"
#include "foreign_testing.h"

namespace tulvo {
namespace {

using testing::FileLines;
using testing::Fixture;
using testing::ForeignRun;
using testing::LineData;
using testing::LinesOf;
using testing::Messages;
using testing::ReadNet;
using testing::V;

TEST(Vega, OneGraphGivesEachEdgeFromItsSmallerEnd) {
  ForeignRun t;
  ASSERT_TRUE(ReadNet(t, "a.dat", Fixture("vega/one.dat")));
  const Network& net = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(net.dimen, 5);
  EXPECT_EQ(net.vsebina, "1. " + (t.dir / "a.dat") + " (5)");
  // The edge 2-5 gets the value -1 here, whereas the form with several graphs drops negative
  // neighbours.
  EXPECT_EQ(LinesOf(net), (std::vector<LineData>{{1, 2, true, 1, 1, ""}, {2, 3, true, 1, 1, ""},
                                                 {2, 5, true, -1, 1, ""}}));
  EXPECT_EQ(V(t, 1).id, "1");
  EXPECT_DOUBLE_EQ(V(t, 1).x, 0.1);
  EXPECT_DOUBLE_EQ(V(t, 1).y, 0.2);
  EXPECT_DOUBLE_EQ(V(t, 1).z, 0.5);
  EXPECT_DOUBLE_EQ(V(t, 2).z, 0.9);
  EXPECT_EQ(V(t, 4).id, "v4");  // no line of its own
  EXPECT_EQ(V(t, 1).opis->text, " ");
  // Compares the pointers, not the texts: vertices 1 and 5 must share one object.
  EXPECT_EQ(V(t, 1).opis, V(t, 5).opis);
  EXPECT_TRUE(Messages(t).empty());
}

TEST(Vega, SeveralGraphsAreNumberedInTheirTitles) {
  ForeignRun t;
  ASSERT_TRUE(ReadNet(t, "s.vgr", Fixture("vega/several.vgr")));
  std::vector<const Network*> nets;
  // Follows the list from its head, so nets[0] is the first graph of the file. In the titles the
  // leading number is the network's number in the run, the round brackets hold its vertex count,
  // and the square brackets its place in the file.
  for (const Network* n = t.p.nets.NetworkList; n; n = n->nasl) nets.push_back(n);
  ASSERT_EQ(nets.size(), 3u);
  const std::string name = t.dir / "s.vgr";
  EXPECT_EQ(nets[0]->vsebina, "1. " + name + " (3) [1]");
  EXPECT_EQ(nets[1]->vsebina, "2. " + name + " (2) [2]");
  EXPECT_EQ(nets[2]->vsebina, "3. " + name + " (1) [3]");
  EXPECT_EQ(t.p.nets.CurrentNetwork, nets[2]);
  // Negative neighbours give nothing in this form.
  EXPECT_EQ(LinesOf(*nets[0]), (std::vector<LineData>{{1, 2, true, 1, 1, ""}, {1, 3, true, 1, 1, ""},
                                                      {2, 3, true, 1, 1, ""}}));
  EXPECT_EQ(LinesOf(*nets[1]), (std::vector<LineData>{{1, 2, true, 1, 1, ""}}));
  EXPECT_TRUE(LinesOf(*nets[2]).empty());
  EXPECT_EQ(nets[0]->vd[3]->id, "c");
  EXPECT_EQ(nets[2]->vd[1]->id, "z");
}

TEST(Vega, EachErrorEndsTheReadAndLeavesNothing) {
  const struct {
    const char* fixture;
    const char* message;
  } cases[] = {{"vega/badlabel.vgr", "Error in vertex label!"},
               {"vega/badneighbour.vgr", "Error: Dimension does not match!"},
               {"vega/badline.vgr", "Error in arcs/edges definition!"}};
  for (const auto& c : cases) {
    // A fresh run for each fixture keeps the messages and the numbering of one case out of the
    // next.
    ForeignRun t;
    EXPECT_FALSE(ReadNet(t, "bad.vgr", Fixture(c.fixture))) << c.fixture;
    EXPECT_EQ(Messages(t), (std::vector<std::string>{c.message})) << c.fixture;
    EXPECT_EQ(t.p.nets.NetworkList, nullptr);
    EXPECT_EQ(t.p.nets.NextNetworkNumber, 1);
    EXPECT_EQ(t.Log().find(" RDN "), std::string::npos);
  }
}

TEST(Vega, DamagedFilesLeaveNothingHalfRead) {
  for (const char* f : {"vega/one.dat", "vega/several.vgr", "vega/badlabel.vgr", "vega/badneighbour.vgr",
                        "vega/badline.vgr"})
    testing::ExpectSoundOnDamage("x.vgr", Fixture(f));
}

// ---- writers

// 1 -> 2 arc, 1 -- 3 edge, 3 -> 1 arc, 2 -- 2 loop edge.
void VegaSmallNetwork(Network& net) {
  // The network must already have three vertices, as the lines name vertices up to 3.
  AddLine(net, 1, 2, 1, 1, 1, false);
  AddLine(net, 1, 3, 1, 1, 1, true);
  AddLine(net, 3, 1, 1, 1, 1, false);
  AddLine(net, 2, 2, 1, 1, 1, true);
}

std::string Pad(int v) {
  std::string s = std::to_string(v);
  // Right-aligns the number in ten columns, so 3 becomes nine blanks and "3". The text may have at
  // most ten characters: the subtraction is unsigned and would wrap round for a longer one.
  return std::string(10 - s.size(), ' ') + s;
}

TEST(VegaWriter, ArcsAreListedAtTheirTailEdgesAtBothEnds) {
  ForeignRun t;
  NewCurrentNetwork(t.p.nets, 3, 0);
  Network& net = *t.p.nets.CurrentNetwork;
  VegaSmallNetwork(net);
  net.vd[1]->x = 0.25;
  net.vd[1]->koord = std::make_unique<std::vector<double>>(std::vector<double>{0.125});
  WriteNetworkFile(t.p, net, t.dir / "w", 2, true);
  // The arc 1->2 is listed at vertex 1 and not at 2, and the edge 1-3 at both its ends. Vertex 3
  // therefore names 1 twice, once for the edge and once for the arc 3->1, while the loop edge at 2
  // gives a single entry. The extra coordinate 0.125 follows z, and vertices without one go
  // straight on to their neighbours.
  EXPECT_EQ(FileLines(t.dir / "w.vgr"),
            (std::vector<std::string>{Pad(1) + "    0.2500    0.0000    0.5000    0.1250" + Pad(2) + Pad(3),
                                      Pad(2) + "    0.0000    0.0000    0.5000" + Pad(2),
                                      Pad(3) + "    0.0000    0.0000    0.5000" + Pad(1) + Pad(1)}));
  EXPECT_NE(t.Log().find("N 1 WN \"" + (t.dir / "w.vgr") + "\" 2 (3)"), std::string::npos);
}

TEST(VegaWriter, EdgesOfValueOneReadBackTheSame) {
  ForeignRun t;
  NewCurrentNetwork(t.p.nets, 4, 0);
  Network& net = *t.p.nets.CurrentNetwork;
  // Listed from the smaller end, as the reader gives them, although the file names each edge at
  // both ends.
  const std::vector<LineData> lines = {{1, 2, true, 1, 1, ""}, {1, 4, true, 1, 1, ""}, {2, 3, true, 1, 1, ""}};
  for (const LineData& d : lines) AddLine(net, d.from, d.to, 1, 1, 1, true);
  // Coordinates are written with four decimals, so 0.75 comes back unchanged.
  net.vd[3]->y = 0.75;
  WriteNetworkFile(t.p, net, t.dir / "r.vgr", 2, true);
  ASSERT_TRUE(ReadNet(t, "r.vgr", testing::ReadFile(t.dir / "r.vgr")));
  ASSERT_NE(t.p.nets.CurrentNetwork, &net);
  EXPECT_EQ(LinesOf(*t.p.nets.CurrentNetwork), lines);
  EXPECT_DOUBLE_EQ(V(t, 3).y, 0.75);
}

// The label takes the place of the vertex number and is written without quotes, even with a blank
// in it as in "C a". The first line is the file's name without its directory, and the second the
// number of vertices.
TEST(BallAndStickWriter, NameLineCountAndLabelledVertexLines) {
  ForeignRun t;
  NewCurrentNetwork(t.p.nets, 3, 0);
  Network& net = *t.p.nets.CurrentNetwork;
  VegaSmallNetwork(net);
  net.vd[1]->id = "C a";
  WriteNetworkFile(t.p, net, t.dir / "m.bs", 6, true);
  EXPECT_EQ(FileLines(t.dir / "m.bs"),
            (std::vector<std::string>{"m.bs", "3", "C a    0.0000    0.0000    0.5000" + Pad(2) + Pad(3),
                                      "v2    0.0000    0.0000    0.5000" + Pad(2),
                                      "v3    0.0000    0.0000    0.5000" + Pad(1) + Pad(1)}));
}

TEST(BallAndStickWriter, ANameWithoutDirectoryHasNoNameLine) {
  ForeignRun t;
  t.p.state.WorkingDir = t.dir.path();
  NewCurrentNetwork(t.p.nets, 1, 0);
  // The current directory belongs to the whole process, so it is saved here and restored before
  // the result is compared. Otherwise later tests would start in the temporary directory of this
  // run.
  std::string cwd = tk::CurrentDirectory();
  ASSERT_EQ(chdir(t.dir.path().c_str()), 0);
  WriteNetworkFile(t.p, *t.p.nets.CurrentNetwork, "plain.bs", 6, true);
  std::vector<std::string> lines = FileLines(t.dir / "plain.bs");
  ASSERT_EQ(chdir(cwd.c_str()), 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"1", "v1    0.0000    0.0000    0.5000"}));
}

}  // namespace
}  // namespace tulvo
