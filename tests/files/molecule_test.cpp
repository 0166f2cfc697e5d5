/*
 * Reads molecule files through ReadNet and checks the current network it leaves behind: atoms as
 * vertices with coordinates and shared descriptions, bonds as edges. The first group covers files
 * with element definitions and a ;bonds line, the second MDL files that are told by their counts
 * line. Most tests build a fresh ForeignRun, read a fixture or literal text, and then compare
 * vertices, lines and messages. Failure is checked as well: a skipped bond goes to the report, and
 * a file of no known format must leave no trace in the network list.
 */
#include <gtest/gtest.h>

#include "files/molecule.h"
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
  // The element name alone becomes the vertex label, so two atoms here are both "H" and labels are
  // not unique.
  for (int v = 1; v <= 4; ++v) EXPECT_EQ(V(t, v).id, labels[v - 1]);
  EXPECT_DOUBLE_EQ(V(t, 2).x, 0.4);
  EXPECT_DOUBLE_EQ(V(t, 2).y, 0.5);
  EXPECT_DOUBLE_EQ(V(t, 2).z, 0.6);
  // Size and colour come from the element's definition, not from the atom line. The pointer
  // comparison below means that editing the text through one atom would change it for the others
  // of its element.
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

// The read still succeeds and the good bond is kept. The report line names both atoms as the file
// has them, "O1" and not the shortened "O".
TEST(Molecule, ABondWithAnUnknownAtomIsSkippedWithAReportLine) {
  ForeignRun t;
  ASSERT_TRUE(ReadNet(t, "m.bs", Fixture("molecule/unknown.bs")));
  EXPECT_EQ(LinesOf(*t.p.nets.CurrentNetwork), (std::vector<LineData>{{1, 2, true, 1, 1, " c 1 0 0"}}));
  EXPECT_TRUE(ReportHas(t, "Bond with an unknown atom skipped: O1 Xx"));
  EXPECT_EQ(V(t, 1).id, "O");
}

TEST(Molecule, AnElementWithoutDefinitionHasNoSizeOrColour) {
  ForeignRun t;
  // Fe has no definition at all, and the line N=2 gives nothing to Na1 although both begin with N.
  ASSERT_TRUE(ReadNet(t, "m.bs", testing::Text({";m.bs", "", "b 1 1 1", "", "", "N=2", "Fe: 1 2 3", "Na1: 0 0 0",
                                                ";bonds"})));
  EXPECT_EQ(V(t, 1).id, "Fe");  // no digit: kept whole
  // The description record exists even when there is nothing to say, so its text can be read
  // without a null test.
  EXPECT_EQ(V(t, 1).opis->text, "");
  EXPECT_EQ(V(t, 2).id, "Na");
  EXPECT_EQ(V(t, 2).opis->text, "");
  EXPECT_EQ(t.p.nets.CurrentNetwork->l, NoLine);
}

// The rule is a semicolon directly followed by BONDS, with ASCII letters in either case and
// anything before or after. So "; BONDS" fails on the blank, while "; ;Bonds" passes by its second
// semicolon.
TEST(Molecule, TheBondsLineInAnyCaseAnywhereInTheLine) {
  const struct {
    const char* line;
    bool bonds;
  } cases[] = {{";BONDS", true},     {";bonds", true},       {"; BONDS", false},  {";BOND", false},
               {"x;BoNdS y", true},  {";;bonds", true},      {"; ;Bonds", true},  {"BONDS", false},
               {"", false},          {";", false},           {";BONDSX", true},   {":BONDS", false},
               {";b\xC3\xB6nds", false}, {";bonds;", true}};
  for (const auto& c : cases) EXPECT_EQ(IsBondsLine(c.line), c.bonds) << c.line;
}

TEST(Molecule, AtomsEndAtABondsLineInLowerCaseWithinTheLine) {
  ForeignRun t;
  // The line "atoms end ;Bonds here" must close the atom section without becoming a third atom. C1
  // and C2 both end up labelled "C", so the bond can only be resolved by the full labels.
  ASSERT_TRUE(ReadNet(t, "m.bs", testing::Text({";m.bs", "", "b 1 1 1", "", "", "C=1.0 (0 0 0)", "C1: 1 2 3",
                                                "C2: 0 0 0", "atoms end ;Bonds here", "C1 C2"})));
  const Network& net = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(net.dimen, 2);
  EXPECT_EQ(V(t, 1).id, "C");
  EXPECT_EQ(V(t, 2).id, "C");
  EXPECT_EQ(LinesOf(net), (std::vector<LineData>{{1, 2, true, 1, 1, " c 1 1 1"}}));
}

TEST(Molecule, DamagedFilesLeaveNothingHalfRead) {
  testing::ExpectSoundOnDamage("m.bs", Fixture("molecule/m.bs"));
  // The second fixture adds the path where a bond is skipped.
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
    // All six atoms share one empty description, as atoms of one element do in the other format.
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

// Real MOL and SDF files carry a name, a number or nothing on their title line: the counts line, the
// fourth, tells the molecule.
TEST(MdlMol, ToldByItsCountsLineWhateverItsTitle) {
  const std::string body = testing::Fixture("mdlmol/titled.sdf");
  // Drops the title line so that others can be put in its place. The fixture needs CR LF line
  // ends: without one, find gives npos and npos + 2 wraps round to 1, which would cut a single
  // character.
  const std::string rest = body.substr(body.find("\r\n") + 2);
  // "*Vertices 9" and "0 HEAD" look like openings of other formats and must not win; a network of
  // 9 vertices instead of 3 would show that the title was believed.
  for (const std::string title : {"2244", "DL-alanine", "", "*Vertices 9", "0 HEAD", "t.sdf"}) {
    ForeignRun t;
    ASSERT_TRUE(ReadNet(t, "t.sdf", title + "\r\n" + rest)) << title;
    const Network& net = *t.p.nets.CurrentNetwork;
    EXPECT_EQ(net.dimen, 3) << title;
    EXPECT_EQ(V(t, 1).id, "O");
    EXPECT_EQ(V(t, 2).id, "C");
    EXPECT_EQ(V(t, 3).id, "N");
    EXPECT_DOUBLE_EQ(V(t, 3).x, 4.269);
    EXPECT_DOUBLE_EQ(V(t, 1).y, -0.155);
    EXPECT_EQ(LinesOf(net), (std::vector<LineData>{{1, 2, true, 1, 1, ""}, {2, 3, true, 1, 1, ""}})) << title;
    EXPECT_TRUE(Messages(t).empty()) << title;
  }
}

// A file that holds no vertex section and nothing of another format gives no network, and says so,
// however large the numbers that begin its lines.
TEST(MdlMol, AFileOfNoFormatGivesNoNetworkAndSaysSo) {
  using testing::Text;
  // The first has a counts line of zeros, the second rows that begin with numbers, the third a
  // large number and an arcs section without vertices.
  const std::string cases[] = {
      Text({"5288826", "  -OEChem-12172602002D", "", "  0  0  0     0  0            999 V3000", "M  END"}),
      Text({"12 0.1 0.2 3", "3 0.5 0.5", ""}),
      Text({"1000000", "", "*Arcs", "1 2"}),
  };
  for (const std::string& bytes : cases) {
    ForeignRun t;
    EXPECT_FALSE(ReadNet(t, "x.txt", bytes)) << bytes;
    EXPECT_EQ(Messages(t), (std::vector<std::string>{"I do not understand that format!"})) << bytes;
    // A failed read adds nothing to the list and uses up no number, so the next network would
    // still be number 1. The log gets no read command either.
    EXPECT_EQ(t.p.nets.NetworkList, nullptr);
    EXPECT_EQ(t.p.nets.NextNetworkNumber, 1);
    EXPECT_EQ(t.Log().find(" RDN "), std::string::npos);
  }
}

TEST(MdlMol, DamagedFilesLeaveNothingHalfRead) {
  // One fixture for each of the two file names, the plain ring and the molecule with a title.
  testing::ExpectSoundOnDamage("ring.dat", Fixture("mdlmol/ring.dat"));
  testing::ExpectSoundOnDamage("t.sdf", Fixture("mdlmol/titled.sdf"));
}

}  // namespace
}  // namespace tulvo
