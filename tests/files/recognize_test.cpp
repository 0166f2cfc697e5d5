/*
 * Writes small files of several network formats and checks that DetectNetworkFormat recognises
 * each and finds its size before any line is read. The results come back in a NetworkReadState,
 * which Detect reduces to the four values compared by the table tests. The GEDCOM tests handle the
 * state themselves because they need its further counters. The last tests run
 * ReadNetworkWithDialog, whose answers must be queued in the scripted dialogs before the call.
 */
#include <gtest/gtest.h>

#include "files_testing.h"
#include "files/netread.h"
#include "files/recognize.h"
#include "run/program.h"

namespace tulvo {
namespace {

using testing::Messages;
using testing::ReportHas;
using testing::TestRun;
using testing::Text;

struct Detected {
  uint8_t format;
  // n is the number of vertices and n1 the size of the first mode, 0 for a 1-mode network.
  // "*vertices 6, 2" gives 6 and 2.
  int n, n1;
  bool ok;
};

// Starts from a fresh state on each call, so nothing found in an earlier file can leak into the
// result.
Detected Detect(TestRun& t, const std::string& name, const std::string& content) {
  testing::WriteFile(t.dir / name, content);
  NetworkReadState st;
  st.fileName = t.dir / name;
  DetectNetworkFormat(t.p, st);
  return {st.format, st.n, st.n1, st.ok};
}

TEST(DetectNetworkFormat, FormatsAndSizes) {
  struct Case {
    std::string name, content;
    uint8_t format;
    int n, n1;
  };
  // Sizes follow the format. DL rows and columns add up, 2 + 3 = 5 with n1 = 2, while DIM 4 4
  // means 4 vertices in one mode. A Vega graph takes its largest vertex number, 12, not its three
  // lines. A MOL file uses the first field of its fourth line, a ball and stick file its atom
  // lines up to the next semicolon.
  const std::vector<Case> cases = {
      {"a.net", Text({"%c", "", "*Network x", "*Vertices 7"}), kOwnFormat, 7, 0},
      {"a.net", Text({"*vertices 6, 2"}), kOwnFormat, 6, 2},
      {"a.net", Text({"%c", "abc*Vertices 4 1"}), kOwnFormat, 4, 1},
      {"a.dat", Text({"dl", "n=5"}), kUcinetDl, 5, 0},
      {"a.dat", Text({"DL", "NR=2, NC=3"}), kUcinetDl, 5, 2},
      {"a.dat", Text({"DL", "DIM 4 4"}), kUcinetDl, 4, 0},
      {"a.dat", Text({"DL", "DIM 4 5"}), kUcinetDl, 0, 0},
      {"a.dat", Text({"DL", "NR=2"}), kUcinetDl, 0, 2},
      {"a.dat", Text({"DL", "FORMAT"}), kUcinetDl, 0, 0},
      {"g.vgr", Text({"3 0.1 0.2 1", "12 0.3 0.3 2", "5 0.2 0.1"}), kVega, 12, 0},
      {"g.vgr", Text({"one.vgr", "3", "a 0 0"}), kVegaSeveral, 3, 0},
      {"m.txt", Text({"benzene.mol", "  program", "", "  6  6  0  0"}), kMdlMol, 6, 0},
      {"m.mol", Text({"m.mol", "prog", "comment", " 12 11  0"}), kMdlMol, 12, 0},
      {"c.bs", Text({";c.bs", "1", "2", "3", "4", "a=1", "b=2", "atom1", "atom2", "atom3", ";bonds"}), kMolecule, 3, 0},
      {"c.bs", Text({";c.bs", "1", "2", "3", "4", "atom1", "atom2"}), kMolecule, 2, 0},
      {"f.ged", Text({"0 HEAD", "1 SOUR x", "0 @I7@ INDI", "1 NAME a", "0 @P12@ INDI", "0 @F1@ FAM", "0 @I30@ INDI"}),
       kGedcom, 2, 0},
      {"x.txt", Text({"% nothing else"}), kOwnFormat, 0, 0},
      {"x.net", Text({"*Network x.net", "*Vertices 3"}), kOwnFormat, 3, 0},
  };
  for (const Case& c : cases) {
    // A new run for each case, since several share a file name.
    TestRun t;
    Detected d = Detect(t, c.name, c.content);
    // Cast to int because gtest would print a uint8_t as a character.
    EXPECT_EQ(int(d.format), int(c.format)) << c.content;
    EXPECT_EQ(d.n, c.n) << c.content;
    EXPECT_EQ(d.n1, c.n1) << c.content;
    // Recognising a format is not enough: with no vertices found, ok must be false.
    EXPECT_EQ(d.ok, c.n > 0) << c.content;
  }
}

TEST(DetectNetworkFormat, MolFilesByTheirCountsLineAndSizesOnTheDlLine) {
  struct Case {
    std::string name, content;
    uint8_t format;
    int n, n1;
  };
  // The fields are three characters wide: 3 atoms, 2 bonds. The line counts only as the fourth of
  // the file; then its V2000, in either case, decides even against a title beginning with "DL".
  const std::string counts = "  3  2  0  0  0  0  0  0  0  0999 V2000";
  // Sizes may stand on the DL line itself, and the first one found wins: N=5 there beats N=7
  // below, which is used only if the DL line gives no size.
  const std::vector<Case> cases = {
      {"a.sdf", Text({"2244", "  -OEChem-", "", counts, "x"}), kMdlMol, 3, 0},
      {"a.sdf", Text({"DL-alanine", "", "", counts + "  "}), kMdlMol, 3, 0},
      {"a.mol", Text({"", "", "", " 12 11  0  0  0  0  0  0  0  0999 v2000"}), kMdlMol, 12, 0},
      // Not a counts line: fields that are no numbers, or a V2000 on another line.
      {"a.sdf", Text({"2244", "", "", "  x  2  0  0  0  0  0  0  0  0999 V2000"}), kOwnFormat, 0, 0},
      {"a.sdf", Text({"2244", "", "", "", counts}), kOwnFormat, 0, 0},
      {"a.dat", Text({"dl n=5"}), kUcinetDl, 5, 0},
      {"a.dat", Text({"DL N=5 FORMAT=FULLMATRIX", "N=7"}), kUcinetDl, 5, 0},
      {"a.dat", Text({"DL nr=2, nc=3"}), kUcinetDl, 5, 2},
      {"a.dat", Text({"DL DIM 4 4 2"}), kUcinetDl, 4, 0},
      {"a.dat", Text({"DL FORMAT=FULLMATRIX", "N=7"}), kUcinetDl, 7, 0},
      // Counts from lines of no format, then no vertex section: nothing to read.
      {"a.txt", Text({"5288826", "", "text"}), kOwnFormat, 0, 0},
      {"g.vgr", Text({"3 0.1 0.2 1", "12 0.3 0.3 2", ""}), kOwnFormat, 0, 0},
  };
  for (const Case& c : cases) {
    TestRun t;
    Detected d = Detect(t, c.name, c.content);
    EXPECT_EQ(int(d.format), int(c.format)) << c.content;
    EXPECT_EQ(d.n, c.n) << c.content;
    EXPECT_EQ(d.n1, c.n1) << c.content;
    EXPECT_EQ(d.ok, c.n > 0) << c.content;
  }
}

TEST(DetectNetworkFormat, CommentsBeforeTheVerticesLineGoToTheReport) {
  TestRun t;
  // The percent sign is replaced by two blanks, so the first comment, which has a blank of its
  // own, shows three. Entities are decoded: 233 is the accented e.
  Detect(t, "a.net", Text({"% made by hand", "%&#233;", "*Vertices 2"}));
  EXPECT_TRUE(ReportHas(t, "   made by hand"));
  EXPECT_TRUE(ReportHas(t, "  \xC3\xA9"));
}

TEST(DetectNetworkFormat, GedcomIndividualsAreCountedToTheFirstFamilyOrThroughWithTheBipartiteOption) {
  const std::string file =
      Text({"0 HEAD", "0 @I3@ INDI", "0 @I9@ INDI", "0 @F1@ FAM", "0 @I4@ INDI", "0 @F2@ FAM", "0 TRLR"});
  {
    TestRun t;
    testing::WriteFile(t.dir / "f.ged", file);
    NetworkReadState st;
    st.fileName = t.dir / "f.ged";
    EXPECT_EQ(DetectNetworkFormat(t.p, st), 2);
    // The value is one more than the largest number seen, 9.
    EXPECT_EQ(st.gedcomLargestIndividual, 10);
    EXPECT_EQ(st.gedcomFamilies, 0);
    EXPECT_TRUE(ReportHas(t, std::string(9, ' ') + "2 records about individuals."));
  }
  {
    TestRun t;
    t.p.state.GedcomBipartitePgraph = true;
    testing::WriteFile(t.dir / "f.ged", file);
    NetworkReadState st;
    st.fileName = t.dir / "f.ged";
    // With the option on, the count runs through the whole file: three individuals and two
    // families. I4 does not raise the largest number, so that stays at 10.
    EXPECT_EQ(DetectNetworkFormat(t.p, st), 3);
    EXPECT_EQ(st.gedcomLargestIndividual, 10);
    EXPECT_EQ(st.gedcomFamilies, 2);
  }
}

// One to three characters after the last dot are kept as an extension. Anything longer, or a dot
// only in the directory part, leads to .net being appended.
TEST(DetectNetworkFormat, FileNames) {
  EXPECT_EQ(NetworkFileName("a.net"), "a.net");
  EXPECT_EQ(NetworkFileName("a.ne"), "a.ne");
  EXPECT_EQ(NetworkFileName("a.n"), "a.n");
  EXPECT_EQ(NetworkFileName("a"), "a.net");
  EXPECT_EQ(NetworkFileName("a.graph"), "a.graph.net");
  EXPECT_EQ(NetworkFileName("dir.d/a"), "dir.d/a.net");
}

TEST(DetectNetworkFormat, AFileThatCannotBeOpened) {
  TestRun t;
  NetworkReadState st;
  st.fileName = t.dir / "none";
  EXPECT_EQ(DetectNetworkFormat(t.p, st), 0);
  EXPECT_FALSE(st.ok);
  // The message shows the completed name, since .net is added before the file is opened.
  EXPECT_EQ(Messages(t), (std::vector<std::string>{"Cannot open file " + (t.dir / "none.net")}));
}

TEST(ReadNetworkWithDialog, ReadsTheChosenFileAndShowsItInTheSelector) {
  TestRun t;
  std::filesystem::create_directories(t.dir / "sub");
  testing::WriteFile(t.dir / "sub/a.net", Text({"*Vertices 3"}));
  tk::FileDialogSpec dialog;
  tk::ComboBox nets("Relations"), parts("Clustering"), vecs("Vector");
  // The old filter differs from the 9 answered below, so the check at the end shows that the
  // choice was stored.
  t.p.state.NetReadFilter = 2;
  t.dialogs.Expect(tk::Answer::File(t.dir / "sub/a.net", 9));
  ASSERT_TRUE(ReadNetworkWithDialog(t.p, dialog, nets, parts, vecs));
  const tk::ShownBox& box = t.dialogs.shown.at(0);
  EXPECT_EQ(box.kind, "OpenFile");
  EXPECT_EQ(box.text,
            "Tulvo networks (*.net)|*.net|Tulvo matrices (*.mat)|*.mat|Vega graphs (*.vgr)|*.vgr|"
            "GEDCOM files (*.ged)|*.ged|UCINET DL files (*.dat)|*.dat|Ball and Stick files (*.bs)|*.bs|"
            "Mac Molecule files (*.mac)|*.mac|MDL MOL files (*.mol)|*.mol|All files (*.*)|*.*");
  EXPECT_EQ(box.value, t.dir.path() + "|");
  EXPECT_EQ(nets.Count(), 1);
  // An entry consists of the number of the network, its full name and the number of vertices in
  // parentheses.
  EXPECT_EQ(nets.Text(), "1. " + (t.dir / "sub/a.net") + " (3)");
  EXPECT_EQ(t.p.state.NetReadFilter, 9);
  EXPECT_EQ(t.p.state.NetDir, t.dir / "sub");
}

TEST(ReadNetworkWithDialog, CancelChangesNothing) {
  TestRun t;
  tk::FileDialogSpec dialog;
  tk::ComboBox nets("Relations"), parts("Clustering"), vecs("Vector");
  t.p.state.NetReadFilter = 3;
  std::string dir = t.p.state.NetDir;
  t.dialogs.Expect({tk::Answer::Cancel});
  // After a cancel the filter, the directory and the selector must be as they were.
  EXPECT_FALSE(ReadNetworkWithDialog(t.p, dialog, nets, parts, vecs));
  EXPECT_EQ(t.p.state.NetReadFilter, 3);
  EXPECT_EQ(t.p.state.NetDir, dir);
  EXPECT_EQ(nets.Count(), 0);
}

TEST(ReadNetworkWithDialog, AFailedReadKeepsTheFilterButMovesTheDirectory) {
  TestRun t;
  std::filesystem::create_directories(t.dir / "d");
  // The arc names vertex 5 in a network of 2, so the format is recognised but the read fails.
  testing::WriteFile(t.dir / "d/bad.net", Text({"*Vertices 2", "*Arcs", "1 5"}));
  tk::FileDialogSpec dialog;
  tk::ComboBox nets("Relations"), parts("Clustering"), vecs("Vector");
  t.dialogs.Expect(tk::Answer::File(t.dir / "d/bad.net", 4));
  EXPECT_FALSE(ReadNetworkWithDialog(t.p, dialog, nets, parts, vecs));
  // The chosen filter 4 is dropped and the earlier 1 stays, while the directory has already moved.
  // The two are therefore stored at different points: the directory regardless of the outcome, the
  // filter only after a successful read.
  EXPECT_EQ(t.p.state.NetReadFilter, 1);
  EXPECT_EQ(t.p.state.NetDir, t.dir / "d");
  EXPECT_EQ(nets.Count(), 0);
}

}  // namespace
}  // namespace tulvo
