/*
 * Reads GEDCOM files as graphs whose vertices stand for families: either a couple is one vertex,
 * or, with GedcomBipartitePgraph set, persons and families are separate vertices. The tests leave
 * GedcomAsPgraph as a new run has it, and set the other options before ReadNet. Arcs point from
 * child to parents, the reverse of the ore graph. Most checks compare labels, lines and vectors
 * with results worked out by hand for shared fixtures, and the rest cover refused and damaged
 * files.
 */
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

constexpr double M = 999999998;  // missing

// Slot 0 of p belongs to no vertex, so the value of vertex v ends up at index v - 1 of the result.
std::vector<double> Values(const vec* v) { return std::vector<double>(v->p.begin() + 1, v->p.begin() + 1 + v->dimen); }

TEST(GedcomPgraph, CouplesAndSinglesWithArcsToTheParentsCouple) {
  ForeignRun t;
  ASSERT_TRUE(ReadNet(t, "p.ged", Fixture("gedcom/pgraph.ged")));
  const Network& net = *t.p.nets.CurrentNetwork;
  // The vertices without a family of their own come first (Tom and Sue), followed by the three
  // families in order. A spouse gets no separate vertex, which is why John shows up only inside
  // his two couples.
  EXPECT_EQ(net.dimen, 5);
  EXPECT_EQ(net.vsebina, "1. " + (t.dir / "p.ged") + " (5)");
  EXPECT_EQ(net.mulnet, "*1* Son *2* Daughter");
  const char* labels[] = {"Tom", "Sue", "John & Mary", "John & Ann", "Old"};
  for (int v = 1; v <= 5; ++v) EXPECT_EQ(V(t, v).id, labels[v - 1]);
  // The man married twice takes his parents' arc from both of his couples.
  EXPECT_EQ(LinesOf(net), (std::vector<LineData>{{3, 5, false, 1, 1, " p Solid "},
                                                 {4, 5, false, 1, 1, " p Solid "},
                                                 {1, 3, false, 1, 1, " p Solid "},
                                                 {2, 3, false, 2, 2, " p Dots "}}));
  // Old has a family but no partner in it, so he is counted among the individuals: Tom, Sue and
  // Old make 3, the two couples make 2, and together they are the 5 vertices. The one multiple
  // marriage is John's.
  EXPECT_TRUE(ReportHas(t, "         3 individuals."));
  EXPECT_TRUE(ReportHas(t, "         2 families."));
  EXPECT_TRUE(ReportHas(t, "         1 multiple marriages."));
  // A couple holds two persons, so personal data come in pairs of vectors, one for men and one for
  // women, while marriage year and FAMS number belong to the vertex itself. John's values stand at
  // both of his couples, for example 1900 at vertices 3 and 4. A vertex without a person of that
  // sex gets the missing value.
  const struct {
    const char* title;
    std::vector<double> values;
  } vectors[] = {{"1. Year of Birth of Men in N1 (5)", {M, M, 1900, 1900, M}},
                 {"2. Year of Birth of Women in N1 (5)", {M, M, M, M, M}},
                 {"3. Year of Marriage in N1 (5)", {M, M, 1925, M, M}},
                 {"4. Year of Death of Men in N1 (5)", {M, M, M, M, M}},
                 {"5. Year of Death of Women in N1 (5)", {M, 1990, M, M, M}},
                 {"6. INDI Number of Men in N1 (5)", {3, M, 1, 1, 6}},
                 {"7. INDI Number of Women in N1 (5)", {M, 4, 2, 5, M}},
                 {"8. FAMC Number of Men in N1 (5)", {1, M, 3, 3, M}},
                 {"9. FAMC Number of Women in N1 (5)", {M, 1, M, M, M}},
                 {"10. FAMS Number in N1 (5)", {M, M, 1, 2, 3}}};
  const vec* v = t.p.Vectors.VectorList;
  for (const auto& want : vectors) {
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->vsebina, want.title);
    EXPECT_EQ(Values(v), want.values) << want.title;
    v = v->nasl;
  }
  // The loop has taken one step for each title, so a null here proves that the reading makes these
  // ten vectors and no more.
  EXPECT_EQ(v, nullptr);
  EXPECT_EQ(t.p.Partitions.PartitionList, nullptr);
  EXPECT_TRUE(Messages(t).empty());
}

TEST(GedcomPgraph, WithLabelsEachArcCarriesTheName) {
  ForeignRun t;
  t.p.state.GedcomPgraphLabels = true;
  ASSERT_TRUE(ReadNet(t, "p.ged", Fixture("gedcom/pgraph.ged")));
  std::vector<LineData> lines = LinesOf(*t.p.nets.CurrentNetwork);
  ASSERT_EQ(lines.size(), 4u);
  // The lines stand in the same order as in the test before. This arc leaves the vertex "John &
  // Mary", and its label tells which of the two spouses is the child; the pattern still follows
  // the label.
  EXPECT_EQ(lines[0].label, " l \"John\" p Solid ");
  EXPECT_EQ(lines[3].label, " l \"Sue\" p Dots ");
}

TEST(GedcomPgraph, FamilyNamesWithMoreThanANumberAreWarnedOnce) {
  ForeignRun t;
  ASSERT_TRUE(ReadNet(t, "p.ged", testing::Text({"0 HEAD", "0 @I1@ INDI", "1 FAMS @F1x@", "0 @F1x@ FAM",
                                                "0 @F2x@ FAM", "0 TRLR"})));
  EXPECT_EQ(Messages(t),
            (std::vector<std::string>{"Family identifiers must be single integer1s! Genealogy could be wrong!"}));
  // I1 is a spouse in @F1x@ and so gets no vertex of its own: the two families are the two
  // vertices. The odd name turns up in three lines, yet the warning must come once.
  EXPECT_EQ(t.p.nets.CurrentNetwork->dimen, 2);
}

TEST(GedcomPgraph, ANumberTooBigAbandonsTheReadAndKeepsTheNetworksBefore) {
  ForeignRun t;
  // This network takes number 1, so the next number is 2 before the read and must still be 2 after
  // it fails.
  NewCurrentNetwork(t.p.nets, 2, 0);
  Network* before = t.p.nets.CurrentNetwork;
  EXPECT_FALSE(ReadNet(t, "p.ged", Fixture("gedcom/pgraphbig.ged")));
  EXPECT_EQ(Messages(t), (std::vector<std::string>{"Error, value too big!", "0 @F9@ FAM"}));
  EXPECT_EQ(t.p.nets.NetworkList, before);
  // The list still starts with the old network, so a half-built one could only hang behind it;
  // this link rules that out.
  EXPECT_EQ(before->nasl, nullptr);
  EXPECT_EQ(t.p.nets.CurrentNetwork, before);
  EXPECT_EQ(t.p.nets.NextNetworkNumber, 2);
  EXPECT_EQ(t.p.Vectors.VectorList, nullptr);
}

TEST(GedcomBipartite, IndividualsAndFamiliesAsVertices) {
  ForeignRun t;
  t.p.state.GedcomBipartitePgraph = true;
  ASSERT_TRUE(ReadNet(t, "p.ged", Fixture("gedcom/pgraph.ged")));
  const Network& net = *t.p.nets.CurrentNetwork;
  // Six persons come first and the three families after them, so family k is vertex 6 + k.
  EXPECT_EQ(net.dimen, 9);
  EXPECT_EQ(net.mulnet, "*1* Son *2* Daughter");
  // The family label keeps its separator when a spouse is missing, as in "Old & ", whereas the
  // couple graph shows plain "Old".
  const char* labels[] = {"John", "Mary", "Tom", "Sue", "Ann", "Old", "John & Mary", "John & Ann", "Old & "};
  for (int v = 1; v <= 9; ++v) EXPECT_EQ(V(t, v).id, labels[v - 1]);
  EXPECT_EQ(V(t, 7).opis->text, " box");
  EXPECT_EQ(V(t, 2).opis->text, " ellipse");
  // A family points to its spouses and a child points to the family it comes from. The relation
  // follows the person at the one end that is not a family: 1 for men, 2 for women. So John has
  // arcs coming in from both marriages, 7 and 8, but just one going out, to his father's family 9.
  EXPECT_EQ(LinesOf(net), (std::vector<LineData>{{7, 1, false, 1, 1, " p Solid "},
                                                 {7, 2, false, 2, 2, " p Dots "},
                                                 {3, 7, false, 1, 1, " p Solid "},
                                                 {4, 7, false, 2, 2, " p Dots "},
                                                 {8, 1, false, 1, 1, " p Solid "},
                                                 {8, 5, false, 2, 2, " p Dots "},
                                                 {9, 6, false, 1, 1, " p Solid "},
                                                 {1, 9, false, 1, 1, " p Solid "}}));
  const vec* v = t.p.Vectors.VectorList;
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->vsebina, "1. Year of Birth in N1 (9)");
  // With a vertex per person there is no need to split the vectors by sex. Family vertices have no
  // year of birth, and the year of marriage stands only at a family, here vertex 7.
  EXPECT_EQ(Values(v), (std::vector<double>{1900, M, M, M, M, M, M, M, M}));
  EXPECT_EQ(v->nasl->vsebina, "2. Year of Marriage in N1 (9)");
  EXPECT_EQ(Values(v->nasl), (std::vector<double>{M, M, M, M, M, M, 1925, M, M}));
  EXPECT_EQ(Values(v->nasl->nasl), (std::vector<double>{M, M, M, 1990, M, M, M, M, M}));
}

TEST(GedcomBipartite, NoHusbandAndNoSex) {
  ForeignRun t;
  t.p.state.GedcomBipartitePgraph = true;
  ASSERT_TRUE(ReadNet(t, "p.ged", testing::Text({"0 HEAD", "0 @I1@ INDI", "1 NAME Kid", "0 @I2@ INDI", "1 NAME Mom",
                                                "1 SEX F", "0 @F1@ FAM", "1 WIFE @I2@", "1 CHIL @I1@", "0 TRLR"})));
  EXPECT_EQ(V(t, 3).id, " & Mom");
  // Kid has no SEX line and gets relation 2 with Dots, the same as a daughter. The ore graph
  // decides the other way, where a person without SEX falls in class 1.
  EXPECT_EQ(LinesOf(*t.p.nets.CurrentNetwork),
            (std::vector<LineData>{{3, 2, false, 2, 2, " p Dots "}, {1, 3, false, 2, 2, " p Dots "}}));
}

// Records numbered from @I0000@ and @F0000@: the first couple gets its husband and wife, their son's
// arc reaches it, and its marriage year (after a PLAC line) lands on it.
TEST(GedcomPgraph, PointersReachTheRecordsNumberedZero) {
  ForeignRun t;
  ASSERT_TRUE(ReadNet(t, "z.ged", Fixture("gedcom/zero.ged")));
  const Network& net = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(net.dimen, 3);
  const char* labels[] = {"Enoch /Zero/", "Adam /Zero/ & Eve /One/", "Cain /Zero/ & Ada /Three/"};
  for (int v = 1; v <= 3; ++v) EXPECT_EQ(V(t, v).id, labels[v - 1]);
  // Child to parents again: the couple of Cain points to the couple of Adam, and Enoch, who is
  // single, points to the couple of Cain.
  EXPECT_EQ(LinesOf(net),
            (std::vector<LineData>{{3, 2, false, 1, 1, " p Solid "}, {1, 3, false, 1, 1, " p Solid "}}));
  EXPECT_TRUE(ReportHas(t, "         1 individuals."));
  EXPECT_TRUE(ReportHas(t, "         2 families."));
  // Numbers 0 are shown as the number their records got: the largest individual number plus one (5).
  const std::vector<double> want[] = {{M, 1850, M},  {M, M, M}, {M, 1870, M}, {M, M, M}, {M, M, M},
                                      {4, 5, 2},     {M, 1, 3}, {1, M, 5},    {M, M, M}, {M, 5, 1}};
  // The largest individual number is Enoch's 4, so number 0 is shown as 5, for Adam and for the
  // first family alike. The link between the vectors survives: Cain's FAMC number 5 is the FAMS
  // number 5 at Adam's couple.
  const vec* v = t.p.Vectors.VectorList;
  for (const auto& values : want) {
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Values(v), values) << v->vsebina;
    v = v->nasl;
  }
  EXPECT_TRUE(Messages(t).empty());
}

TEST(GedcomBipartite, PointersReachTheRecordsNumberedZero) {
  ForeignRun t;
  t.p.state.GedcomBipartitePgraph = true;
  ASSERT_TRUE(ReadNet(t, "z.ged", Fixture("gedcom/zero.ged")));
  const Network& net = *t.p.nets.CurrentNetwork;
  // Five persons and two families. The families follow the persons, so @F0000@ is vertex 6, and
  // the year of marriage 1870 is expected there.
  EXPECT_EQ(net.dimen, 7);
  EXPECT_EQ(V(t, 6).id, "Adam /Zero/ & Eve /One/");
  EXPECT_EQ(V(t, 7).id, "Cain /Zero/ & Ada /Three/");
  EXPECT_EQ(LinesOf(net), (std::vector<LineData>{{6, 1, false, 1, 1, " p Solid "},
                                                 {6, 2, false, 2, 2, " p Dots "},
                                                 {3, 6, false, 1, 1, " p Solid "},
                                                 {7, 3, false, 1, 1, " p Solid "},
                                                 {7, 4, false, 2, 2, " p Dots "},
                                                 {5, 7, false, 1, 1, " p Solid "}}));
  const vec* v = t.p.Vectors.VectorList;
  EXPECT_EQ(Values(v), (std::vector<double>{1850, M, M, M, M, M, M}));
  EXPECT_EQ(Values(v->nasl), (std::vector<double>{M, M, M, M, M, 1870, M}));
}

TEST(GedcomPgraph, TheMarriageOfAFamilyWithoutANumberLandsOnItsOwnCouple) {
  // The first pass gives a family named without digits the number L (here 3); the marriage year must
  // go to that family's vertex, not to the family numbered as the network's size.
  ForeignRun t;
  ASSERT_TRUE(ReadNet(t, "n.ged", testing::Text({"0 HEAD", "0 @I1@ INDI", "1 SEX M", "1 FAMS @F1@", "0 @I2@ INDI",
                                                 "1 SEX F", "1 FAMS @FX@", "0 @F1@ FAM", "1 HUSB @I1@", "1 MARR",
                                                 "2 DATE 1900", "0 @FX@ FAM", "1 WIFE @I2@", "1 MARR", "2 DATE 1950",
                                                 "0 TRLR"})));
  ASSERT_EQ(t.p.nets.CurrentNetwork->dimen, 2);
  // The year of marriage is the third vector, behind the years of birth of men and of women.
  const vec* marriage = t.p.Vectors.VectorList->nasl->nasl;
  // @F1@ is vertex 1 and @FX@ is vertex 2, so each year must stand at its own family.
  EXPECT_EQ(Values(marriage), (std::vector<double>{1900, 1950}));
}

TEST(GedcomPgraphs, DamagedFilesLeaveNothingHalfRead) {
  // The ore fixture is read here as a couple graph as well. Labels are switched on exactly when
  // the graph is not bipartite, so the labelled arcs of the couple graph meet damaged input too.
  for (const char* f : {"gedcom/pgraph.ged", "gedcom/pgraphbig.ged", "gedcom/ore.ged", "gedcom/zero.ged"})
    for (bool bipartite : {false, true})
      testing::ExpectSoundOnDamage("p.ged", Fixture(f), [bipartite](Program& p) {
        p.state.GedcomBipartitePgraph = bipartite;
        p.state.GedcomPgraphLabels = !bipartite;
      });
}

}  // namespace
}  // namespace tulvo
