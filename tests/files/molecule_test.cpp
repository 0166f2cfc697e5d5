#include <gtest/gtest.h>

#include "foreign_testing.h"

namespace tulvo {
namespace {

using testing::Fixture;
using testing::ForeignRun;
using testing::LineData;
using testing::LinesOf;
using testing::Messages;
using testing::ReadNet;
using testing::ReportHas;
using testing::V;

TEST(Molecule, AtomsBecomeElementsAndBondsEdges) {
  ForeignRun t;
  ASSERT_TRUE(ReadNet(t, "m.bs", Fixture("molecule/m.bs")));
  const Network& net = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(net.dimen, 4);
  EXPECT_EQ(net.vsebina, "1. " + (t.dir / "m.bs") + " (4)");
  const char* labels[] = {"C", "H", "H", "Cl"};
  for (int v = 1; v <= 4; ++v) EXPECT_EQ(V(t, v).id, labels[v - 1]);
  EXPECT_DOUBLE_EQ(V(t, 2).x, 0.4);
  EXPECT_DOUBLE_EQ(V(t, 2).y, 0.5);
  EXPECT_DOUBLE_EQ(V(t, 2).z, 0.6);
  EXPECT_EQ(V(t, 1).opis->text, " x_fact 1.0 y_fact 1.0 ic 0 0 0");
  EXPECT_EQ(V(t, 2).opis->text, " x_fact 0.5 y_fact 0.5 ic 1 1 1");
  EXPECT_EQ(V(t, 2).opis, V(t, 3).opis);  // one string for one element
  EXPECT_EQ(V(t, 4).opis->text, " x_fact 1.5 y_fact 1.5 ic 0 1 0");
  // Bonds name atoms by their full labels; the first carries the bond colour.
  EXPECT_EQ(LinesOf(net), (std::vector<LineData>{{1, 2, true, 1, 1, " c 0.5 0.5 0.5"},
                                                 {1, 3, true, 1, 1, ""},
                                                 {1, 4, true, 1, 1, ""}}));
  EXPECT_TRUE(Messages(t).empty());
}

TEST(Molecule, ABondWithAnUnknownAtomIsSkippedWithAReportLine) {
  ForeignRun t;
  ASSERT_TRUE(ReadNet(t, "m.bs", Fixture("molecule/unknown.bs")));
  EXPECT_EQ(LinesOf(*t.p.nets.CurrentNetwork), (std::vector<LineData>{{1, 2, true, 1, 1, " c 1 0 0"}}));
  EXPECT_TRUE(ReportHas(t, "Bond with an unknown atom skipped: O1 Xx"));
  EXPECT_EQ(V(t, 1).id, "O");
}

TEST(Molecule, AnElementWithoutDefinitionHasNoSizeOrColour) {
  ForeignRun t;
  ASSERT_TRUE(ReadNet(t, "m.bs", testing::Text({";m.bs", "", "b 1 1 1", "", "", "N=2", "Fe: 1 2 3", "Na1: 0 0 0",
                                                ";bonds"})));
  EXPECT_EQ(V(t, 1).id, "Fe");  // no digit: kept whole
  EXPECT_EQ(V(t, 1).opis->text, "");
  EXPECT_EQ(V(t, 2).id, "Na");
  EXPECT_EQ(V(t, 2).opis->text, "");
  EXPECT_EQ(t.p.nets.CurrentNetwork->l, NoLine);
}

TEST(Molecule, DamagedFilesLeaveNothingHalfRead) {
  testing::ExpectSoundOnDamage("m.bs", Fixture("molecule/m.bs"));
  testing::ExpectSoundOnDamage("m.bs", Fixture("molecule/unknown.bs"));
}

TEST(MdlMol, RingOfSixCarbons) {
  ForeignRun t;
  ASSERT_TRUE(ReadNet(t, "ring.dat", Fixture("mdlmol/ring.dat")));
  const Network& net = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(net.dimen, 6);
  for (int v = 1; v <= 6; ++v) {
    EXPECT_EQ(V(t, v).id, "C");
    EXPECT_EQ(V(t, v).opis->text, "");
    EXPECT_EQ(V(t, v).opis, V(t, 1).opis);
  }
  EXPECT_DOUBLE_EQ(V(t, 1).x, 1.0);
  EXPECT_DOUBLE_EQ(V(t, 3).x, -0.5);
  EXPECT_DOUBLE_EQ(V(t, 5).y, -0.866);
  EXPECT_DOUBLE_EQ(V(t, 5).z, 0.0);
  // Double bonds are edges of value 1; the out-of-range and property lines and what follows "M  END"
  // add nothing.
  EXPECT_EQ(LinesOf(net), (std::vector<LineData>{{1, 2, true, 1, 1, ""},
                                                 {2, 3, true, 1, 1, ""},
                                                 {3, 4, true, 1, 1, ""},
                                                 {4, 5, true, 1, 1, ""},
                                                 {5, 6, true, 1, 1, ""},
                                                 {1, 6, true, 1, 1, ""}}));
  EXPECT_TRUE(Messages(t).empty());
}

TEST(MdlMol, DamagedFilesLeaveNothingHalfRead) { testing::ExpectSoundOnDamage("ring.dat", Fixture("mdlmol/ring.dat")); }

}  // namespace
}  // namespace tulvo
