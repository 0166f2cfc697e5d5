/*
 * Covers the two ways of writing GEDCOM. The first tests build a small genealogy as a network,
 * write it with WriteNetworkFile, compare the lines of the file, and partly read it back as an ore
 * graph to see that the family ties survive. The extraction tests instead copy chosen persons and
 * their families from one GEDCOM file to another; there a partition supplies the classes and a
 * queued dialog answer picks among them. The answer has to be queued before the call that asks for
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "files/gedcomwrite.h"
#include "files/netwrite.h"
#include "foreign_testing.h"

namespace tulvo {
namespace {

using testing::FileLines;
using testing::ForeignRun;
using testing::LineData;
using testing::LinesOf;
using testing::Messages;
using testing::ReadNet;

// Sets what the writer takes a person's record from: the label becomes NAME and the shape in the
// description becomes SEX, where " triangle" gives M, " ellipse" gives F and an empty description
// gives X.
void Describe(Network& net, int v, const std::string& label, const std::string& description) {
  net.vd[size_t(v)]->id = label;
  net.vd[size_t(v)]->opis = NewDescCell(description);
}

// John and Mary married with their child Kid; Other has the unmarried parents John and Ann.
Network& Family(ForeignRun& t, bool edges) {
  // The network belongs to the lists of t, so the reference returned at the end is good only while
  // t is alive.
  NewCurrentNetwork(t.p.nets, 5, 0);
  Network& net = *t.p.nets.CurrentNetwork;
  Describe(net, 1, "John", " triangle");
  Describe(net, 2, "Mary", " ellipse");
  Describe(net, 3, "Kid", " triangle");
  Describe(net, 4, "Ann & Co", " ellipse");
  Describe(net, 5, "Other", "");
  // A marriage can be drawn in two ways, and the writer must make the same file from both: as an
  // edge of relation 3, or as an arc of relation 1 from wife to husband.
  if (edges) AddLine(net, 1, 2, 1, 3, 1, true);
  else AddLine(net, 2, 1, 1, 1, 1, false);  // a relation-1 arc from the wife to the husband
  // Where arcs of relation 1 stand for marriages, parent arcs need relation 2; with relation 1
  // Mary would look like a parent of John or Kid like her husband.
  const int parent = edges ? 1 : 2;
  AddLine(net, 1, 3, 1, parent, 1, false);
  AddLine(net, 2, 3, 1, parent, 1, false);
  AddLine(net, 1, 5, 1, parent, 1, false);
  AddLine(net, 4, 5, 1, parent, 1, false);
  return net;
}

TEST(OreGedcomWriter, MarriageAndSingleParentFamilies) {
  for (bool edges : {true, false}) {
    ForeignRun t;
    Network& net = Family(t, edges);
    const std::string name = t.dir / "o.ged";
    WriteNetworkFile(t.p, net, name, 10, true);
    // The married couple becomes F1. Other's parents are not married to each other, so each gets a
    // family alone, F2 and F3, and Other has two FAMC lines. Such a single-parent family gives its
    // parent no FAMS line: John names only F1 and Ann names none. The ampersand in her name is
    // written as a character code.
    EXPECT_EQ(FileLines(name),
              (std::vector<std::string>{"0 HEAD",        " 1 CHAR ASCII", " 1 FILE " + name,  "0 @I1@ INDI",
                                        " 1 NAME John",  " 1 SEX M",      " 1 FAMS @F1@",     "0 @I2@ INDI",
                                        " 1 NAME Mary",  " 1 SEX F",      " 1 FAMS @F1@",     "0 @I3@ INDI",
                                        " 1 NAME Kid",   " 1 SEX M",      " 1 FAMC @F1@",     "0 @I4@ INDI",
                                        " 1 NAME Ann &#38; Co", " 1 SEX F", "0 @I5@ INDI",    " 1 NAME Other",
                                        " 1 SEX X",      " 1 FAMC @F2@",  " 1 FAMC @F3@",     "0 @F1@ FAM",
                                        " 1 HUSB @I1@",  " 1 WIFE @I2@",  " 1 CHIL @I3@",     "0 @F2@ FAM",
                                        " 1 HUSB @I1@",  " 1 CHIL @I5@",  "0 @F3@ FAM",       " 1 WIFE @I4@",
                                        " 1 CHIL @I5@",  "0 TRLR"}))
        << edges;
    // The log line holds the network number, the file name, the 10 passed to the writer and, in
    // brackets, the number of vertices.
    EXPECT_NE(t.Log().find("N 1 WN \"" + name + "\" 10 (5)"), std::string::npos);
  }
}

TEST(OreGedcomWriter, ReadBackAsAnOreGraph) {
  ForeignRun t;
  Network& net = Family(t, true);
  WriteNetworkFile(t.p, net, t.dir / "o.ged", 10, true);
  // Needed before the read: as a couple graph the file would come back with other vertices and
  // could not be compared with the network that was written.
  t.p.state.GedcomAsPgraph = false;
  ASSERT_TRUE(ReadNet(t, "o.ged", testing::ReadFile(t.dir / "o.ged")));
  const Network& back = *t.p.nets.CurrentNetwork;
  // The network read becomes the current one while the written one stays in the list, so a check
  // on the old network by mistake would prove nothing.
  ASSERT_NE(&back, &net);
  // Vertex 4 shows that the character code in the file is turned back into an ampersand.
  EXPECT_EQ(back.vd[4]->id, "Ann & Co");
  EXPECT_EQ(LinesOf(back), (std::vector<LineData>{{1, 2, true, 3, 3, " k1 -4"},
                                                  {1, 3, false, 1, 1, ""},
                                                  {2, 3, false, 1, 1, ""},
                                                  {1, 5, false, 1, 1, ""},
                                                  {4, 5, false, 1, 1, ""}}));
}

// Counts of the parent arcs (tail, head) of a network: every arc that is not a marriage line.
std::map<std::pair<int, int>, int> ParentArcs(const Network& net) {
  // Pairs without an arc get no entry, so comparing the whole map also catches arcs that should
  // not be there. Marriages are left out because they are edges.
  std::map<std::pair<int, int>, int> out;
  for (const LineData& d : LinesOf(net))
    if (!d.edge) ++out[{d.from, d.to}];
  return out;
}

TEST(OreGedcomWriter, AChildIsListedOncePerFamily) {
  // Mary (2) married John (1) and then Tom (3); Kid (4) has two arcs from her, one for each marriage,
  // and one from each husband. Lone (5) has two arcs from Ann (6), who is married to no one.
  ForeignRun t;
  NewCurrentNetwork(t.p.nets, 6, 0);
  Network& net = *t.p.nets.CurrentNetwork;
  Describe(net, 1, "John", " triangle");
  Describe(net, 2, "Mary", " ellipse");
  Describe(net, 3, "Tom", " triangle");
  Describe(net, 4, "Kid", " triangle");
  Describe(net, 5, "Lone", " ellipse");
  Describe(net, 6, "Ann", " ellipse");
  AddLine(net, 1, 2, 1, 3, 1, true);
  // Mary stands first in this edge, but the file must still name Tom as HUSB: the roles follow the
  // shapes, not the order of the ends.
  AddLine(net, 2, 3, 1, 3, 1, true);
  AddLine(net, 1, 4, 1, 1, 1, false);
  AddLine(net, 2, 4, 1, 1, 1, false);
  AddLine(net, 3, 4, 1, 1, 1, false);
  AddLine(net, 2, 4, 1, 1, 1, false);
  AddLine(net, 6, 5, 1, 1, 1, false);
  AddLine(net, 6, 5, 1, 1, 1, false);
  const std::string name = t.dir / "o.ged";
  WriteNetworkFile(t.p, net, name, 10, true);
  const std::vector<std::string> lines = FileLines(name);
  // The families are written last, so the rest of the file from the first FAM line holds them all.
  // If that line were absent, tail would be empty and the comparison would fail.
  const std::vector<std::string> tail(std::find(lines.begin(), lines.end(), "0 @F1@ FAM"), lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"0 @F1@ FAM", " 1 HUSB @I1@", " 1 WIFE @I2@", " 1 CHIL @I4@",
                                            "0 @F2@ FAM", " 1 HUSB @I3@", " 1 WIFE @I2@", " 1 CHIL @I4@",
                                            "0 @F3@ FAM", " 1 WIFE @I6@", " 1 CHIL @I5@", "0 TRLR"}));
  // Both sides of the tie must be single: Lone's own record names the family once, just as the
  // family names Lone once.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), " 1 FAMC @F3@"), 1);
  // Read back, each family gives its child one arc from each parent: Mary's two arcs come back, one per
  // marriage; Ann's two arcs stand for her one single-parent family and come back as one.
  t.p.state.GedcomAsPgraph = false;
  ASSERT_TRUE(ReadNet(t, "o.ged", testing::ReadFile(name)));
  const std::map<std::pair<int, int>, int> want = {{{1, 4}, 1}, {{2, 4}, 2}, {{3, 4}, 1}, {{6, 5}, 1}};
  EXPECT_EQ(ParentArcs(*t.p.nets.CurrentNetwork), want);
}

TEST(OreGedcomWriter, ANetworkWithoutLinesGivesIndividualsOnly) {
  ForeignRun t;
  NewCurrentNetwork(t.p.nets, 1, 0);
  WriteNetworkFile(t.p, *t.p.nets.CurrentNetwork, t.dir / "e.ged", 10, true);
  // A vertex that was given neither label nor description is written with its default label v1 and
  // sex X, and without lines there is no family.
  EXPECT_EQ(FileLines(t.dir / "e.ged"), (std::vector<std::string>{"0 HEAD", " 1 CHAR ASCII", " 1 FILE " + (t.dir / "e.ged"),
                                                                   "0 @I1@ INDI", " 1 NAME v1", " 1 SEX X", "0 TRLR"}));
}

// ---- extraction

const std::string kGenealogy = testing::Text({"0 HEAD", "1 SOUR x", "0 @I1@ INDI", "1 NAME A", "1 FAMS @F1@",
                                              "0 @I2@ INDI", "1 NAME B", "1 FAMS @F1@", "1 FAMC @F2@", "0 @F1@ FAM",
                                              "1 HUSB @I1@", "1 WIFE @I2@", "0 @F2@ FAM", "1 CHIL @I2@",
                                              "0 @I3@ INDI", "1 NAME C", "1 FAMC @F1@", "0 @N1@ NOTE", "1 CONC note",
                                              "0 TRLR"});

// Gives the three individuals of the sample file the classes 1, 2 and 1. The classes go by the
// order of the INDI records in the file: p[3] belongs to I3, although its record stands behind the
// families.
struct ExtractRun : ForeignRun {
  ExtractRun() {
    kazclu c = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, 3, true);
    c->p[1] = 1;
    c->p[2] = 2;
    c->p[3] = 1;
    testing::WriteFile(dir / "in.ged", kGenealogy);
  }
};

TEST(GedcomExtraction, SelectedIndividualsWithTheirFamilies) {
  ExtractRun t;
  // Class 1 picks I1 and I3. The family F1 comes along because they name it, and its WIFE line is
  // copied unchanged although I2 is not picked.
  t.dialogs.Expect(tk::Answer::Typed("1"));
  ASSERT_TRUE(ExtractClustersToGedcom(t.p, t.dir / "in.ged", t.dir / "out.ged"));
  // I3 comes after the families and keeps its ordinal; F2 is nobody's family of those selected.
  EXPECT_EQ(FileLines(t.dir / "out.ged"),
            (std::vector<std::string>{"0 HEAD", "1 SOUR x", "0 @I1@ INDI", "1 NAME A", "1 FAMS @F1@", "0 @F1@ FAM",
                                      "1 HUSB @I1@", "1 WIFE @I2@", "0 @I3@ INDI", "1 NAME C", "1 FAMC @F1@",
                                      "0 @N1@ NOTE", "1 CONC note", "0 TRLR"}));
  EXPECT_TRUE(testing::ReportHas(t, "Saving to GEDCOM file"));
}

TEST(GedcomExtraction, AFamilyOfSeveralSelectedIsCopiedOnce) {
  ExtractRun t;
  // The range covers both classes and so all three persons. F1 is named by each of them and F2 by
  // I2 alone, yet each family must be copied once.
  t.dialogs.Expect(tk::Answer::Typed("1-2"));
  ASSERT_TRUE(ExtractClustersToGedcom(t.p, t.dir / "in.ged", t.dir / "out.ged"));
  std::vector<std::string> lines = FileLines(t.dir / "out.ged");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "0 @F1@ FAM"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "0 @F2@ FAM"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "0 TRLR"), 1);
  EXPECT_EQ(lines.back(), "0 TRLR");
}

TEST(GedcomExtraction, RefusedWithoutAHeadOrWhenCancelled) {
  ExtractRun t;
  testing::WriteFile(t.dir / "bad.ged", testing::Text({"1 HEAD", "0 TRLR"}));
  // The answer is queued here too, so that the refusal comes from the first line, whose level is 1
  // instead of 0, and not from the dialog.
  t.dialogs.Expect(tk::Answer::Typed("1"));
  EXPECT_FALSE(ExtractClustersToGedcom(t.p, t.dir / "bad.ged", t.dir / "out.ged"));
  EXPECT_EQ(Messages(t), (std::vector<std::string>{"First line in GEDCOM file must be: 0 HEAD!"}));
  EXPECT_TRUE(FileLines(t.dir / "out.ged").empty());
  ExtractRun c;
  c.dialogs.Expect(tk::Answer{tk::Answer::Cancel});
  EXPECT_FALSE(ExtractClustersToGedcom(c.p, c.dir / "in.ged", c.dir / "out2.ged"));
  // After a cancelled dialog the output file must not even exist, which is a stricter check than
  // the one for empty contents above.
  EXPECT_FALSE(tk::FileExists(c.dir / "out2.ged"));
}

TEST(GedcomExtraction, DamagedInputsNeverHang) {
  std::mt19937 rng(3);
  for (int k = 0; k < 40; ++k) {
    // The first 20 inputs are the opening k twentieths of the text, from nothing at k = 0 to half
    // of it at k = 10 and 95 percent at k = 19. The other 20 are the full text with three
    // characters overwritten, and these go through one generator, so a copy depends on those
    // before it.
    std::string s = k < 20 ? kGenealogy.substr(0, kGenealogy.size() * size_t(k) / 20) : kGenealogy;
    if (k >= 20)
      for (int c = 0; c < 3; ++c) s[rng() % s.size()] = "0129@ \r\nF"[rng() % 10];
    ExtractRun t;
    testing::WriteFile(t.dir / "d.ged", s);
    t.dialogs.Expect(tk::Answer::Typed("1-2"));
    // The result is ignored because damaged input may be accepted or refused; the test asks only
    // that the call comes back.
    ExtractClustersToGedcom(t.p, t.dir / "d.ged", t.dir / "out.ged");
  }
}

}  // namespace
}  // namespace tulvo
