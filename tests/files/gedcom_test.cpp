/*
 * Feeds small GEDCOM texts to the line parsers and to the whole reader and compares the results
 * with values worked out by hand. The line tests call the parsers directly; the others pass a
 * fixture or an inline text to ReadNet and then look at the current network, the partition and
 * vector lists, the messages and the log. Settings in p.state choose the kind of reading, so they
 * have to be set before ReadNet. A refused file must leave the lists empty and the numbering
 * untouched, and the last test makes the same demand of damaged copies.
 */
#include <gtest/gtest.h>

#include "files/gedcom.h"
#include "foreign_testing.h"
#include "model/utils.h"

namespace tulvo {
namespace {

using testing::Fixture;
using testing::ForeignRun;
using testing::LineData;
using testing::LinesOf;
using testing::Messages;
using testing::ReadNet;
using testing::V;

// The same number that ParseGedcomYear gives as an int for a line without a year. A double holds
// it exactly, so comparing with == is sound.
constexpr double Miss = 999999998;  // missing

// Turns the couple graph off before anything is read, so that ReadNet makes one vertex per person.
// Tests that want further options set them after construction but before ReadNet.
struct OreRun : ForeignRun {
  OreRun() { p.state.GedcomAsPgraph = false; }
};

// Vertex numbers start at 1 and slot 0 of p belongs to no vertex, so the copy covers p[1] to
// p[dimen]. In the result, vertex v stands at index v - 1.
std::vector<double> GedcomValues(const vec* v) {
  return std::vector<double>(v->p.begin() + 1, v->p.begin() + 1 + v->dimen);
}
std::vector<int> Classes(const clu1* c) { return std::vector<int>(c->p.begin() + 1, c->p.begin() + 1 + c->dimen); }

// A short year grows by factors of ten, though not always to four digits: 18 gives 1800 and 189
// gives 1890, but 5 gives 500 and the 78 ending 12345678 gives 780. Of a range the later year
// counts, a minus sign is kept, and text after the year is ignored. Lines that end before the date
// or have no digits give the missing value.
TEST(GedcomLines, YearsOfDateLines) {
  const struct {
    const char* line;
    int year;
  } cases[] = {{"2 DATE 12 MAR 1890", 1890}, {"2 DATE 18", 1800},       {"2 DATE 189", 1890},
               {"2 DATE -50", -50},          {"2 DATE 1800-1850", 1850}, {"2 DATE ABT", 999999998},
               {"2 DATE", 999999998},        {"123456", 999999998},      {"2 DATE 5", 500},
               {"12345678", 780},            {"2 DATE BC -1200 x", -1200}};
  for (const auto& c : cases) EXPECT_EQ(ParseGedcomYear(c.line), c.year) << c.line;
}

// The arguments after the line are the start position, the default and the largest number
// accepted. The default 5 comes back both for a name without digits (@X@) and for the number 0, so
// a caller can't tell these two apart from the result.
TEST(GedcomLines, DigitRuns) {
  bool tooBig = false;
  EXPECT_EQ(ParseDigitRun("0 @I12@ INDI", 2, 5, 20, tooBig), 12);
  EXPECT_EQ(ParseDigitRun("1 HUSB @X@", 7, 5, 20, tooBig), 5);
  EXPECT_EQ(ParseDigitRun("1 HUSB @I0@", 7, 5, 20, tooBig), 5);
  EXPECT_FALSE(tooBig);
  // Only the flag is checked here: 21 is over the limit of 20. The flag is tested as false just
  // before, so it must be this call that raises it.
  ParseDigitRun("1 HUSB @I21@", 7, 5, 20, tooBig);
  EXPECT_TRUE(tooBig);
}

// The readers' views of a line: the tag, whether it is a record line, and the record type, each with
// the position it leaves, worked out by hand, and the same as the string readers give.
TEST(GedcomLines, FieldViewsGiveTheTokensAndPositionsOfTheStringReaders) {
  // Positions count bytes from 1 and point just behind what was read: in "0 @I1@ INDI" the tag
  // fills 3 to 6, so tagEnd is 7, and INDI fills 8 to 11, so typeEnd is 12. When nothing is found
  // the position is the length plus one, which is 1 for the empty line. A record line is told by
  // the @ that begins its tag, so even "1 @" counts as one.
  const struct {
    const char* line;
    const char* tag;
    int tagEnd;
    bool record;
    int levelEnd;
    const char* type;
    int typeEnd;
  } cases[] = {
      {"0 @I1@ INDI", "@I1@", 7, true, 2, "INDI", 12},
      {"1 NAME John /Smith/", "NAME", 7, false, 2, "John", 12},
      {"\t2\tDATE\t1890", "DATE", 8, false, 3, "1890", 13},
      {"  0   @F2@  FAM  ", "@F2@", 11, true, 4, "FAM", 16},
      {"0 HEAD", "HEAD", 7, false, 2, "", 7},
      {"1 @", "@", 4, true, 2, "", 4},
      {"0", "", 2, false, 2, "", 2},
      {"", "", 1, false, 1, "", 1},
      {"   ", "", 4, false, 4, "", 4},
      {"1 \xC3\xA9t\xE9 @x", "\xC3\xA9t\xE9", 7, false, 2, "@x", 10},
  };
  for (const auto& c : cases) {
    const std::string_view line = c.line;
    // The 99 is a junk value: the tag and record-line readers must set the position themselves and
    // not start from what it held.
    int pos = 99;
    EXPECT_EQ(GedcomTagView(line, pos), c.tag) << c.line;
    EXPECT_EQ(pos, c.tagEnd) << c.line;
    int ref = 99;
    EXPECT_EQ(std::string(GedcomTagView(line, pos)), ReadGedcomTag(line, ref)) << c.line;
    EXPECT_EQ(pos, ref) << c.line;

    pos = 99;
    EXPECT_EQ(GedcomRecordLineAt(line, pos), c.record) << c.line;
    EXPECT_EQ(pos, c.levelEnd) << c.line;
    ref = 99;
    EXPECT_EQ(IsGedcomRecordLine(line, ref), c.record) << c.line;
    EXPECT_EQ(ref, c.levelEnd) << c.line;

    // Unlike the tag reader, this one goes on from the position it is given, here the level end
    // left by GedcomRecordLineAt. It steps over one token and returns the next: from 2 in "0 @I1@
    // INDI" it passes @I1@ and gives INDI. The order of the calls in this loop therefore matters,
    // for pos and for ref alike.
    EXPECT_EQ(GedcomRecordTypeView(line, pos), c.type) << c.line;
    EXPECT_EQ(pos, c.typeEnd) << c.line;
    EXPECT_EQ(ReadGedcomRecordType(line, ref), c.type) << c.line;
    EXPECT_EQ(ref, c.typeEnd) << c.line;
  }
  // From a position beyond the line nothing is read and the position stays.
  int pos = 20;
  EXPECT_EQ(GedcomRecordTypeView("0 @I1@", pos), "");
  EXPECT_EQ(pos, 20);
  // The token ends at a space or tab and is not cut to one letter, so "Fe male" gives "Fe", which
  // is different from "F".
  const struct {
    const char* text;
    const char* first;
  } firsts[] = {{" F", "F"}, {"\tM  x", "M"}, {"F\t", "F"}, {"", ""}, {" \t ", ""}, {"Fe male", "Fe"}};
  for (const auto& f : firsts) EXPECT_EQ(GedcomFirstToken(f.text), f.first) << f.text;
}

TEST(GedcomOre, IndividualsFamiliesYearsAndPartitions) {
  OreRun t;
  ASSERT_TRUE(ReadNet(t, "g.txt", Fixture("gedcom/ore.ged")));
  const Network& net = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(net.dimen, 4);
  EXPECT_EQ(net.vsebina, "1. " + (t.dir / "g.txt") + " (4)");
  // Relation 2 is left out on purpose of the numbering: Spouse stays 3 whether or not parents are
  // split into Father 1 and Mother 2, as the next test shows.
  EXPECT_EQ(net.mulnet, "*1* Parent *3* Spouse");
  const char* labels[] = {"John /Smith/", "Mary -Polly- /Brown/", "Ann /Smith/", "Bob /Smith/"};
  for (int v = 1; v <= 4; ++v) EXPECT_EQ(V(t, v).id, labels[v - 1]);
  EXPECT_EQ(V(t, 1).opis->text, " triangle");
  EXPECT_EQ(V(t, 2).opis->text, " ellipse");
  // Compares pointers, not texts: both women hold the same description cell, so a change made
  // through one vertex would show at the other.
  EXPECT_EQ(V(t, 2).opis, V(t, 3).opis);
  // The first child is listed before its parents: it gets the arcs of the parents read after it.
  EXPECT_EQ(LinesOf(net), (std::vector<LineData>{{1, 3, false, 1, 1, ""},
                                                 {1, 2, true, 3, 3, " k1 -4"},
                                                 {2, 3, false, 1, 1, ""},
                                                 {1, 4, false, 1, 1, ""},
                                                 {2, 4, false, 1, 1, ""}}));
  const clu1* siblings = t.p.Partitions.PartitionList;
  ASSERT_NE(siblings, nullptr);
  ASSERT_NE(siblings->nasl, nullptr);
  EXPECT_EQ(siblings->vsebina, "1. Brothers/sisters partition of N1 (4)");
  // Class 0 means that the person is a child in no family of the file. Ann and Bob share class 1
  // as children of the same couple.
  EXPECT_EQ(Classes(siblings), (std::vector<int>{0, 0, 1, 1}));
  EXPECT_EQ(Classes(siblings->nasl), (std::vector<int>{1, 2, 2, 1}));  // gender; no SEX: class 1
  const vec* v = t.p.Vectors.VectorList;
  const char* titles[] = {"1. INDI Numbers in N1 (4)", "2. Year of Birth in N1 (4)", "3. Year of Marriage in N1 (4)",
                          "4. Year of Death in N1 (4)"};
  const std::vector<double> values[] = {
      {1, 2, 3, 4}, {1890, Miss, Miss, Miss}, {1915, 1915, Miss, Miss}, {1800, 1890, Miss, Miss}};
  // The vector list runs in the order of the numbers in the titles. Since v moves on together with
  // k, it stands behind the fourth vector after the loop, and the null check that follows proves
  // that there is no fifth. The year of marriage is stored for both spouses, hence 1915 twice.
  for (int k = 0; k < 4; ++k, v = v->nasl) {
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->vsebina, titles[k]);
    EXPECT_EQ(GedcomValues(v), values[k]) << k;
  }
  EXPECT_EQ(v, nullptr);
  EXPECT_TRUE(Messages(t).empty());
}

// Splitting the parents changes the relation of an arc and adds a line pattern, Solid from the
// father and Dots from the mother, while the marriage edge keeps relation 3. Godparents are split
// in the same way into 4 and 5, and since Ann and Mary are both women the arc between them gets 5.
TEST(GedcomOre, MaleFemaleAndGodparentRelations) {
  OreRun t;
  t.p.state.OreMaleFemaleRelations = true;
  t.p.state.OreGodparentRelation = true;
  ASSERT_TRUE(ReadNet(t, "g.ged", Fixture("gedcom/ore.ged")));
  const Network& net = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(net.mulnet, "*1* Father *2* Mother *3* Spouse *4* Godfather *5* Godmother");
  EXPECT_EQ(LinesOf(net), (std::vector<LineData>{{1, 3, false, 1, 1, " p Solid "},
                                                 {1, 2, true, 3, 3, " k1 -4 p Solid "},
                                                 {2, 3, false, 2, 2, " p Dots "},
                                                 {1, 4, false, 1, 1, " p Solid "},
                                                 {2, 4, false, 2, 2, " p Dots "},
                                                 {3, 2, false, 5, 5, ""}}));
}

TEST(GedcomOre, GodparentsWithoutMaleFemaleRelations) {
  OreRun t;
  t.p.state.OreGodparentRelation = true;
  ASSERT_TRUE(ReadNet(t, "g.ged", Fixture("gedcom/ore.ged")));
  const Network& net = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(net.mulnet, "*1* Parent *3* Spouse *4* Godparent");
  // The godparent arc is expected behind all family lines, so the last line is enough to check.
  // Without the male and female split it has relation 4.
  EXPECT_EQ(LinesOf(net).back(), (LineData{3, 2, false, 4, 4, ""}));
}

TEST(GedcomOre, ANumberTooBigAbandonsTheRead) {
  OreRun t;
  EXPECT_FALSE(ReadNet(t, "g.ged", Fixture("gedcom/toobig.ged")));
  EXPECT_EQ(Messages(t), (std::vector<std::string>{"Error, value too big!", "1 HUSB @I7@"}));
  EXPECT_EQ(t.p.nets.NetworkList, nullptr);
  EXPECT_EQ(t.p.Partitions.PartitionList, nullptr);
  // The run is new, so 1 is the starting value: the abandoned read must not use up a number, or
  // the next object read would be numbered with a gap.
  EXPECT_EQ(t.p.Partitions.NextPartitionNumber, 1);
  EXPECT_EQ(t.p.Vectors.VectorList, nullptr);
  EXPECT_EQ(t.p.Vectors.NextVectorNumber, 1);
  EXPECT_EQ(t.Log().find(" RDN "), std::string::npos);
}

TEST(GedcomOre, IndividualsAfterTheFirstFamilyGetNoVertex) {
  OreRun t;
  ASSERT_TRUE(ReadNet(t, "g.ged", testing::Text({"0 HEAD", "0 @I1@ INDI", "0 @F1@ FAM", "1 CHIL @I1@",
                                                 "0 @I2@ INDI", "1 NAME Late", "1 SEX F", "0 TRLR"})));
  // The vertices are those of the individuals met before @F1@, so I2 adds none. I1 has no NAME and
  // keeps the default label v1, which also shows that the name Late did not land on it.
  EXPECT_EQ(t.p.nets.CurrentNetwork->dimen, 1);
  EXPECT_EQ(V(t, 1).id, "v1");
}

// A genealogy program that numbers its records from @I0000@ and @F0000@: the pointers to the first
// person and the first family reach them.
TEST(GedcomOre, PointersReachTheRecordsNumberedZero) {
  OreRun t;
  ASSERT_TRUE(ReadNet(t, "z.ged", Fixture("gedcom/zero.ged")));
  const Network& net = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(net.dimen, 5);
  EXPECT_EQ(V(t, 1).id, "Adam /Zero/");
  EXPECT_EQ(LinesOf(net), (std::vector<LineData>{{1, 2, true, 3, 3, " k1 -4"},
                                                 {1, 3, false, 1, 1, ""},
                                                 {2, 3, false, 1, 1, ""},
                                                 {3, 4, true, 3, 3, " k1 -4"},
                                                 {3, 5, false, 1, 1, ""},
                                                 {4, 5, false, 1, 1, ""}}));
  // The record numbered 0 keeps the default number (n) in the vector of record numbers; the dates
  // follow a TYPE and a PLAC line of their events.
  const vec* v = t.p.Vectors.VectorList;
  EXPECT_EQ(GedcomValues(v), (std::vector<double>{5, 1, 2, 3, 4}));
  EXPECT_EQ(GedcomValues(v->nasl), (std::vector<double>{1850, Miss, Miss, Miss, Miss}));
  EXPECT_EQ(GedcomValues(v->nasl->nasl), (std::vector<double>{1870, 1870, Miss, Miss, Miss}));
  EXPECT_TRUE(Messages(t).empty());
}

TEST(GedcomOre, APointerToAMissingNumberReachesNoOne) {
  // The record @I0@ gets the default number 2 for its vector; a pointer to the missing @I2@ must not
  // land on it.
  OreRun t;
  ASSERT_TRUE(ReadNet(t, "z.ged", testing::Text({"0 HEAD", "0 @I0@ INDI", "0 @I1@ INDI", "0 @F1@ FAM", "1 HUSB @I1@",
                                                 "1 CHIL @I2@", "1 WIFE @I0@", "0 TRLR"})));
  // I0 is vertex 1 and I1 is vertex 2. If @I2@ were matched with the default number 2 of I0, that
  // person would become a child in the family and a parent arc would join the marriage edge.
  EXPECT_EQ(LinesOf(*t.p.nets.CurrentNetwork), (std::vector<LineData>{{1, 2, true, 3, 3, " k1 -4"}}));
}

TEST(GedcomOre, TheDateOfAnEventAmongItsOwnLines) {
  OreRun t;
  t.p.state.OreGodparentRelation = true;
  ASSERT_TRUE(ReadNet(
      t, "d.ged",
      testing::Text({"0 HEAD", "0 @I1@ INDI", "1 BIRT", "2 TYPE natural", "2 DATE 1890", "1 DEAT", "2 PLAC Town",
                     "3 MAP", "4 LATI N46", "2 DATE 12 MAY 1950", "0 @I2@ INDI", "1 BIRT", "2 SOUR @S1@", "3 DATA",
                     "4 DATE 1700", "1 SEX F", "1 DEAT", "1 ASSO @I1@", "2 TYPE INDI", "0 @I3@ INDI", "1 BIRT",
                     "1 DEAT", "2 DATE 1999", "0 @F1@ FAM", "1 HUSB @I1@", "1 WIFE @I2@", "1 MARR", "2 HUSB",
                     "3 AGE 25", "2 WIFE", "3 AGE 20", "2 DATE 1920", "1 CHIL @I3@", "0 TRLR"})));
  const Network& net = *t.p.nets.CurrentNetwork;
  // A DATE of a deeper level (the date of a source) is not the event's; the line after the event's
  // own lines (SEX, DEAT, ASSO) is read as usual; the HUSB and WIFE of the marriage event change no
  // spouse of the family.
  const vec* v = t.p.Vectors.VectorList->nasl;
  EXPECT_EQ(GedcomValues(v), (std::vector<double>{1890, Miss, Miss}));
  EXPECT_EQ(GedcomValues(v->nasl), (std::vector<double>{1920, 1920, Miss}));
  // The second person's DEAT is followed by ASSO at the same level, so no date belongs to it. The
  // third person's BIRT is followed at once by DEAT, so 1999 is a year of death and the year of
  // birth stays missing.
  EXPECT_EQ(GedcomValues(v->nasl->nasl), (std::vector<double>{1950, Miss, 1999}));
  EXPECT_EQ(V(t, 2).opis->text, " ellipse");
  // The last arc comes from the ASSO line: it runs from the person whose record holds the line
  // (I2) to the person named in it (I1).
  EXPECT_EQ(LinesOf(net), (std::vector<LineData>{{1, 2, true, 3, 3, " k1 -4"},
                                                 {1, 3, false, 1, 1, ""},
                                                 {2, 3, false, 1, 1, ""},
                                                 {2, 1, false, 4, 4, ""}}));
}

// One person numbered 999999999 would make every reading keep tables for a thousand million numbers:
// the file is refused before they are made, with the line of that number. Numbers far beyond the
// records up to a few million are read.
TEST(GedcomReadings, NumbersFarBeyondTheRecordsAreRefusedBeforeTheTables) {
  const std::string huge = testing::Text({"0 HEAD", "0 @I1@ INDI", "1 FAMS @F1@", "0 @I999999999@ INDI",
                                          "1 FAMS @F1@", "0 @F1@ FAM", "1 HUSB @I1@", "1 WIFE @I999999999@", "0 TRLR"});
  const std::string large = testing::Text({"0 HEAD", "0 @I1@ INDI", "1 FAMS @F1@", "0 @I3000000@ INDI",
                                           "1 FAMS @F1@", "0 @F1@ FAM", "1 HUSB @I1@", "1 WIFE @I3000000@", "0 TRLR"});
  // The large file holds a single couple: two persons, or one vertex for the couple, or two
  // persons and their family.
  const struct {
    bool pgraph, bipartite;
    int vertices;  // of the large file
  } readings[] = {{false, false, 2}, {true, false, 1}, {true, true, 3}};
  for (const auto& r : readings) {
    auto setup = [&](Program& p) {
      p.state.GedcomAsPgraph = r.pgraph;
      p.state.GedcomBipartitePgraph = r.bipartite;
    };
    {
      // The refused file gets a run of its own in this block, so that the checks for empty lists
      // and the number 1 are not touched by the accepted file read after it.
      ForeignRun t;
      setup(t.p);
      EXPECT_FALSE(ReadNet(t, "h.ged", huge));
      EXPECT_EQ(Messages(t), (std::vector<std::string>{"Not enough memory!", "Error in line: 0 @I999999999@ INDI"}));
      EXPECT_EQ(t.p.nets.NetworkList, nullptr);
      EXPECT_EQ(t.p.nets.NextNetworkNumber, 1);
      EXPECT_EQ(t.p.Partitions.PartitionList, nullptr);
      EXPECT_EQ(t.p.Vectors.VectorList, nullptr);
      EXPECT_EQ(t.Log().find(" RDN "), std::string::npos);
    }
    ForeignRun t;
    setup(t.p);
    ASSERT_TRUE(ReadNet(t, "l.ged", large)) << r.pgraph << r.bipartite;
    EXPECT_EQ(t.p.nets.CurrentNetwork->dimen, r.vertices);
    // One marriage edge joins two persons; a couple drawn as one vertex has no line at all; a
    // family vertex has an arc to each of its two spouses.
    EXPECT_EQ(t.p.nets.CurrentNetwork->LineCount(), r.pgraph ? (r.bipartite ? 2u : 0u) : 1u);
    EXPECT_TRUE(Messages(t).empty());
  }
}

TEST(GedcomOre, DamagedFilesLeaveNothingHalfRead) {
  // One flag drives both options, so each file is damaged once with neither and once with both.
  // The setup is called again for each damaged copy, because every read starts from a new run.
  for (const char* f : {"gedcom/ore.ged", "gedcom/toobig.ged", "gedcom/zero.ged"})
    for (bool godparents : {false, true})
      testing::ExpectSoundOnDamage("g.ged", Fixture(f), [godparents](Program& p) {
        p.state.GedcomAsPgraph = false;
        p.state.OreGodparentRelation = godparents;
        p.state.OreMaleFemaleRelations = godparents;
      });
}

}  // namespace
}  // namespace tulvo
