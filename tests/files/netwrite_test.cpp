/*
 * Builds networks in memory, writes them with WriteNetworkFile and checks the resulting text, log
 * entries and messages. The code passed to the writer selects the layout: 0 gives arcs and edges,
 * 1 and 3 neighbour lists, 4 and 5 matrices, 7 a DL file. Check boxes of Form9 and fields of the
 * program state alter the output, so they are set before the write they should affect. Later tests
 * read the written file back and compare vertices and lines, or write one network with different
 * thread counts and compare the files.
 */
#include <gtest/gtest.h>

#include <random>

#include "files_testing.h"
#include "files/netread.h"
#include "files/netwrite.h"
#include "mainwindow/application.h"
#include "model/objfile.h"
#include "model/selectors.h"
#include "run/program.h"
#include "toolkit/parallel.h"

namespace tulvo {
namespace {

using testing::LineData;
using testing::LinesOf;
using testing::Messages;
using testing::ReadFile;
using testing::ReadNet;
using testing::TestRun;
using testing::Text;

// n must not be negative: the cast would turn it into a huge size and std::string would throw.
std::string Blanks(int n) { return std::string(size_t(n), ' '); }

// Three vertices Ann (0.1, 0.2, 0.5, " box"), Bob (" box" again) and Cy (" ellipse"); the arc 1->2,
// the edge 1-3 of value 2.5 labelled " strong" and the arc 3->2 of value 2.00000001.
Network& SmallNetwork(TestRun& t) {
  // The last argument is the size of the first mode; 0 makes a 1-mode network.
  NewCurrentNetwork(t.p.nets, 3, 0);
  Network& net = *t.p.nets.CurrentNetwork;
  // Ann and Bob share this one cell. The writer leaves out a description that is the same as the
  // one before, which is why Bob's expected line ends after the coordinates.
  DescRef box = NewDescCell(" box");
  net.vd[1]->id = "Ann";
  net.vd[1]->x = 0.1;
  net.vd[1]->y = 0.2;
  net.vd[1]->opis = box;
  net.vd[2]->id = "Bob";
  net.vd[2]->opis = box;
  net.vd[3]->id = "Cy";
  net.vd[3]->opis = NewDescCell(" ellipse");
  // The last three arguments used here are the relation, the value and whether the line is an
  // edge; a label may follow.
  AddLine(net, 1, 2, 1, 1, 1.0, false);
  AddLine(net, 1, 3, 1, 1, 2.5, true, " strong");
  // The value tests rounding: with seven decimals it becomes 2, and the line section then shows a
  // plain "2", whereas 2.5 appears as 2.5000000.
  AddLine(net, 3, 2, 1, 1, 2.00000001, false);
  return net;
}

// Writes a file of its own and returns its content. The name must already be the final one: given
// "y" and code 5 the writer would create y.mat, and reading "y" back would miss it.
std::string Write(TestRun& t, const Network& net, const std::string& name, int code) {
  WriteNetworkFile(t.p, net, t.dir / name, code, true);
  return ReadFile(t.dir / name);
}

// The quoted label is padded to 37 characters, then each coordinate takes ten with four decimals.
// "Ann" with its quotes has 5 characters and gets 32 blanks, "Cy" has 4 and gets 33.
const std::string kSmallVertices = Text({"*Vertices 3",
                                         " 1 \"Ann\"" + Blanks(32) + "    0.1000    0.2000    0.5000 box",
                                         " 2 \"Bob\"" + Blanks(32) + "    0.0000    0.0000    0.5000",
                                         " 3 \"Cy\"" + Blanks(33) + "    0.0000    0.0000    0.5000 ellipse"});

TEST(WriteNetwork, ArcsAndEdges) {
  TestRun t;
  Network& net = SmallNetwork(t);
  // Arcs come before edges whatever the order of adding. An unlabelled line ends in a blank after
  // the value; a label such as " strong" brings its own blank instead.
  EXPECT_EQ(Write(t, net, "a.net", 0),
            kSmallVertices + Text({"*Arcs", " 1  2 1 ", " 3  2 2 ", "*Edges", " 1  3 2.5000000 strong"}));
  // The entry ends with the code, 0, and the number of vertices in parentheses, 3.
  EXPECT_NE(t.Log().find("N 1 WN \"" + (t.dir / "a.net") + "\" 0 (3)\r\n"), std::string::npos);
  // The iterators come from separate calls, so ReportLines has to return a reference to one and
  // the same container, not a copy.
  EXPECT_NE(std::find(testing::ReportLines(t).begin(), testing::ReportLines(t).end(),
                      "Saving network to file   ---    " + (t.dir / "a.net")),
            testing::ReportLines(t).end());
}

TEST(WriteNetwork, ListsAndMinimalLists) {
  TestRun t;
  Network& net = SmallNetwork(t);
  // Lists carry neither values nor line labels: the edge of value 2.5 labelled " strong" is just
  // "1 3". Code 3 also drops coordinates, descriptions and padding from the vertex section.
  EXPECT_EQ(Write(t, net, "a.net", 1), kSmallVertices + Text({"*Arcslist", "1 2", "3 2", "*Edgeslist", "1 3"}));
  EXPECT_EQ(Write(t, net, "b.net", 3), Text({"*Vertices 3", "1 \"Ann\"", "2 \"Bob\"", "3 \"Cy\"", "*Arcslist", "1 2",
                                             "3 2", "*Edgeslist", "1 3"}));
}

TEST(WriteNetwork, ValuedAndBinaryMatrices) {
  TestRun t;
  Network& net = SmallNetwork(t);
  // The edge 1-3 fills cells (1,3) and (3,1), an arc only the cell in the row of its start. Code 4
  // gives a cell 15 characters with three decimals, so 2.00000001 shows as 2.000; code 5 writes 1
  // for any of these lines.
  EXPECT_EQ(Write(t, net, "a.mat", 4),
            kSmallVertices + Text({"*Matrix", Blanks(10) + "0.000" + Blanks(10) + "1.000" + Blanks(10) + "2.500",
                                   Blanks(10) + "0.000" + Blanks(10) + "0.000" + Blanks(10) + "0.000",
                                   Blanks(10) + "2.500" + Blanks(10) + "2.000" + Blanks(10) + "0.000"}));
  EXPECT_EQ(Write(t, net, "b.mat", 5), kSmallVertices + Text({"*Matrix", "0 1 1 ", "0 0 0 ", "1 1 0 "}));
}

TEST(WriteNetwork, RelationsComeInOrderWithTheirLabels) {
  TestRun t;
  NewCurrentNetwork(t.p.nets, 2, 0);
  Network& net = *t.p.nets.CurrentNetwork;
  // Relation labels are kept in one string, each after its number between stars. Relation 1 has
  // none here, so its headers are bare.
  net.mulnet = "*3* \"advice\" ";
  // Relation 3 is added first on purpose: the file must still begin with relation 1, and the arcs
  // of both relations must come before the edges.
  AddLine(net, 2, 1, 1, 3, 1, false);
  AddLine(net, 1, 2, 1, 1, 1, true);
  AddLine(net, 1, 2, 1, 1, 1, false);
  AddLine(net, 1, 1, 1, 3, 1, true);
  // Switches the coordinates off, which also removes the padding of numbers and labels.
  t.p.Form9->CheckBox12.SetChecked(false);
  EXPECT_EQ(Write(t, net, "a.net", 0), Text({"*Vertices 2", "1 \"v1\"", "2 \"v2\"", "*Arcs", "1 2 1 ",
                                             "*Arcs :3 \"advice\"", "2 1 1 ", "*Edges", "1 2 1 ",
                                             "*Edges :3 \"advice\"", "1 1 1 "}));
  // Relation 2 has no line and no label: a matrix of zeros under the bare " :2 ".
  EXPECT_EQ(Write(t, net, "a.mat", 5), Text({"*Vertices 2", "1 \"v1\"", "2 \"v2\"", "*Matrix", "0 1 ", "1 0 ",
                                             "*Matrix :2 ", "0 0 ", "0 0 ", "*Matrix :3 \"advice\"", "1 0 ",
                                             "1 0 "}));
  // Unlike the matrices, the list sections skip relation 2, which has no lines.
  EXPECT_EQ(Write(t, net, "b.net", 1), Text({"*Vertices 2", "1 \"v1\"", "2 \"v2\"", "*Arcslist", "1 2",
                                             "*Arcslist :3 \"advice\"", "2 1", "*Edgeslist", "1 2",
                                             "*Edgeslist :3 \"advice\"", "1 1"}));
}

TEST(WriteNetwork, AListLineIsBrokenOnceItGrowsBeyond240Characters) {
  TestRun t;
  NewCurrentNetwork(t.p.nets, 120, 0);
  Network& net = *t.p.nets.CurrentNetwork;
  for (int v = 2; v <= 120; ++v) AddLine(net, 1, v, 1, 1, 1, false);
  std::string text = Write(t, net, "a.net", 3);
  // The header has 9 characters and its line end 2, so adding 11 moves to the first list line.
  std::string lists = text.substr(text.find("*Arcslist\r\n") + 11);
  // "1 2 3 ... 9" is 17 characters; each two-digit neighbour adds 3, each three-digit one 4.
  std::string first = "1";
  // The length is tested before a neighbour is added, so the line may pass 240 once. Neighbours up
  // to 83 give 17 + 74 * 3 = 239, still within the limit; 84 brings it to 242 and ends the line.
  int v = 2;
  while (first.size() <= 240) first += " " + std::to_string(v++);
  // The continuation repeats the start vertex 1 and runs from 85 to 120. With 1 + 15 * 3 + 21 * 4
  // = 130 characters it needs no further break.
  std::string second = "1";
  while (v <= 120) second += " " + std::to_string(v++);
  EXPECT_EQ(first.size(), 242u);
  EXPECT_EQ(lists, Text({first, second}));
}

TEST(WriteNetwork, WithoutLinesOnlyTheVertexSection) {
  TestRun t;
  NewCurrentNetwork(t.p.nets, 1, 0);
  const Network& net = *t.p.nets.CurrentNetwork;
  t.p.Form9->CheckBox12.SetChecked(false);
  // With no lines to write, even the matrix codes leave out their "*Matrix" header, so the five
  // files are the same. The name keeps .net for the matrix codes too, because a short extension is
  // left alone.
  for (int code : {0, 1, 3, 4, 5}) EXPECT_EQ(Write(t, net, "a" + std::to_string(code) + ".net", code), Text({"*Vertices 1", "1 \"v1\""}));
}

TEST(WriteNetwork, LabelPaddingBeforeTheCoordinates) {
  TestRun t;
  NewCurrentNetwork(t.p.nets, 2, 0);
  Network& net = *t.p.nets.CurrentNetwork;
  // With quotes this label has 36 characters and gets one blank to reach 37; the next one has
  // exactly 37 and gets none. Only the ten-character coordinate field then separates it from the
  // number.
  net.vd[1]->id = std::string(34, 'a');
  net.vd[2]->id = std::string(35, 'b');
  EXPECT_EQ(Write(t, net, "a.net", 0), Text({"*Vertices 2", " 1 \"" + std::string(34, 'a') + "\"     0.0000    0.0000    0.5000",
                                             " 2 \"" + std::string(35, 'b') + "\"    0.0000    0.0000    0.5000"}));
}

TEST(WriteNetwork, LineNumbersArePaddedUpTo10000Vertices) {
  // Up to 10000 vertices a number is padded to one more than the digits of the vertex count: 6
  // characters for 10000, 2 for a network of 3. From 10001 on the padding is dropped.
  for (int n : {10000, 10001}) {
    TestRun t;
    // Without vertex labels and coordinates the vertex section shrinks to its header, which keeps
    // the expected text short for thousands of vertices.
    t.p.state.SaveVertexLabels = false;
    NewCurrentNetwork(t.p.nets, n, 0);
    Network& net = *t.p.nets.CurrentNetwork;
    AddLine(net, 1, 2, 1, 1, 1, false);
    std::string text = Write(t, net, "a.net", 0);
    if (n == 10000) EXPECT_EQ(text, Text({"*Vertices 10000", "*Arcs", "     1      2 1 "}));
    else EXPECT_EQ(text, Text({"*Vertices 10001", "*Arcs", "1 2 1 "}));
  }
}

TEST(WriteNetwork, TwoModeNetworks) {
  TestRun t;
  // Four vertices, of which 1 and 2 form the first mode. A 2-mode matrix has only these as rows
  // and vertices 3 and 4 as columns, so the edge 1-3 lands in row 1, column 1.
  NewCurrentNetwork(t.p.nets, 4, 2);
  Network& net = *t.p.nets.CurrentNetwork;
  t.p.state.SaveVertexLabels = false;
  AddLine(net, 1, 3, 1, 1, 1, true);
  AddLine(net, 2, 4, 1, 1, 5, true);
  EXPECT_EQ(Write(t, net, "a.net", 0), Text({"*Vertices 4 2", "*Edges", " 1  3 1 ", " 2  4 5 "}));
  EXPECT_EQ(Write(t, net, "a.mat", 5), Text({"*Vertices 4 2", "*Matrix", "1 0 ", "0 1 "}));
  // A line within a mode: written as a 1-mode network.
  AddLine(net, 1, 2, 1, 1, 1, true);
  // The header loses its second number and the matrix becomes 4 by 4, with every edge entered on
  // both sides of the diagonal.
  EXPECT_EQ(Write(t, net, "b.mat", 5), Text({"*Vertices 4", "*Matrix", "0 1 1 0 ", "1 0 0 1 ", "1 0 0 0 ", "0 1 0 0 "}));
}

TEST(WriteNetwork, VerticesWithoutRecordsAndLabelsWithoutALeadingBlank) {
  TestRun t;
  NewCurrentNetwork(t.p.nets, 2, 0);
  Network& net = *t.p.nets.CurrentNetwork;
  // The vertex still counts although its record is gone. The writer must test for this and use the
  // vertex number as the label, with 0.0 coordinates in the full form.
  net.vd[2].reset();
  // This label lacks the usual leading blank, so the writer has to put one between value and
  // label; otherwise they would run together as "1made".
  AddLine(net, 1, 2, 1, 1, 1, false, "made");
  EXPECT_EQ(Write(t, net, "a.net", 0), Text({"*Vertices 2", " 1 \"v1\"" + Blanks(33) + "    0.0000    0.0000    0.5000",
                                             "      2      2 0.0 0.0 ", "*Arcs", " 1  2 1 made"}));
  EXPECT_EQ(Write(t, net, "b.net", 3), Text({"*Vertices 2", "1 \"v1\"", "2 2", "*Arcslist", "1 2"}));
}

TEST(WriteNetwork, CompleteDescriptionsAndFurtherValues) {
  TestRun t;
  NewCurrentNetwork(t.p.nets, 2, 0);
  Network& net = *t.p.nets.CurrentNetwork;
  // Both vertices share the cell, so by default the second description would be left out.
  DescRef d = NewDescCell(" box");
  net.vd[1]->opis = d;
  net.vd[2]->opis = d;
  // Further values are written after the third coordinate and before the description, in the same
  // ten-character format.
  net.vd[2]->koord = std::make_unique<std::vector<double>>(std::vector<double>{0.25, -1});
  // With this option the description is repeated at every vertex that has one, even if it equals
  // the one before.
  t.p.Form9->CheckBox17.SetChecked(true);
  EXPECT_EQ(Write(t, net, "a.net", 0),
            Text({"*Vertices 2", " 1 \"v1\"" + Blanks(33) + "    0.0000    0.0000    0.5000 box",
                  " 2 \"v2\"" + Blanks(33) + "    0.0000    0.0000    0.5000    0.2500   -1.0000 box"}));
}

TEST(WriteNetwork, PlainFilesEscapeLabelsAndUtf8FilesBeginWithTheMark) {
  TestRun t;
  NewCurrentNetwork(t.p.nets, 1, 0);
  Network& net = *t.p.nets.CurrentNetwork;
  // In a plain file non-ASCII characters and the apostrophe become numeric entities: the accented
  // letter is U+00E9, decimal 233, and the apostrophe 39. The same happens to the accented letters
  // in relation and line labels.
  net.vd[1]->id = "caf\xC3\xA9 'x'";
  net.mulnet = "*1* \"r\xC3\xA9l\" ";
  AddLine(net, 1, 1, 1, 1, 1, false, " \xC3\xA9t\xC3\xA9");
  t.p.Form9->CheckBox12.SetChecked(false);
  EXPECT_EQ(Write(t, net, "a.net", 0), Text({"*Vertices 1", "1 \"caf&#233; &#39;x&#39;\"", "*Arcs :1 \"r&#233;l\"",
                                             "1 1 1 &#233;t&#233;"}));
  // The writer leaves FileIsUtf8 as the last file was written, so it can be checked after the file
  // is closed.
  EXPECT_FALSE(t.p.FileIsUtf8);
  t.p.Form9->SaveUnicode.SetChecked(true);
  EXPECT_EQ(Write(t, net, "b.net", 0), "\xEF\xBB\xBF" + Text({"*Vertices 1", "1 \"caf\xC3\xA9 'x'\"",
                                                              "*Arcs :1 \"r\xC3\xA9l\"", "1 1 1 \xC3\xA9t\xC3\xA9"}));
  EXPECT_TRUE(t.p.FileIsUtf8);
  // Code 255 is always plain and gets no extension.
  EXPECT_EQ(Write(t, net, "c", 255), Text({"*Vertices 1", "1 \"caf&#233; &#39;x&#39;\""}));
  // The flag falls back to false although SaveUnicode is still checked. The file also has no lines
  // section, although the network has a loop.
  EXPECT_FALSE(t.p.FileIsUtf8);
}

TEST(WriteNetwork, Extensions) {
  // A short extension stays whatever the code; otherwise the one belonging to the code is
  // appended. "xml2" is too long to count as one, a lone final dot is none, and code 12 adds
  // nothing.
  EXPECT_EQ(NetworkFileNameForCode("x.ne", 0), "x.ne");
  EXPECT_EQ(NetworkFileNameForCode("x.xml2", 8), "x.xml2.xml");
  EXPECT_EQ(NetworkFileNameForCode("x", 4), "x.mat");
  EXPECT_EQ(NetworkFileNameForCode("x.", 1), "x..net");
  EXPECT_EQ(NetworkFileNameForCode("x", 7), "x.dat");
  EXPECT_EQ(NetworkFileNameForCode("x", 12), "x");
  TestRun t;
  NewCurrentNetwork(t.p.nets, 1, 0);
  WriteNetworkFile(t.p, *t.p.nets.CurrentNetwork, t.dir / "y", 5, true);
  EXPECT_TRUE(tk::FileExists(t.dir / "y.mat"));
  // The log must show the completed name, y.mat, not the one passed in.
  EXPECT_NE(t.Log().find("N 1 WN \"" + (t.dir / "y.mat") + "\" 5 (1)"), std::string::npos);
}

TEST(WriteNetwork, AFileThatCannotBeCreated) {
  TestRun t;
  NewCurrentNetwork(t.p.nets, 1, 0);
  // The directories are not created, so opening the file fails. The user gets a message and the
  // log no entry.
  std::string name = t.dir / "no/such/dir/a.net";
  WriteNetworkFile(t.p, *t.p.nets.CurrentNetwork, name, 0, true);
  EXPECT_EQ(Messages(t), (std::vector<std::string>{"It is not possible to write to file " + name}));
  EXPECT_EQ(t.Log().find("WN"), std::string::npos);
}

TEST(WriteNetwork, ForeignFormatsWithoutAWriterAreRefused) {
  TestRun t;
  // Emptying the table of formats leaves code 2 without a writer. The refusal must come before the
  // file is created, as the last check shows.
  t.p.NetFormats = {};
  NewCurrentNetwork(t.p.nets, 1, 0);
  WriteNetworkFile(t.p, *t.p.nets.CurrentNetwork, t.dir / "a.vgr", 2, true);
  EXPECT_EQ(Messages(t), (std::vector<std::string>{"I do not understand that format!"}));
  EXPECT_FALSE(tk::FileExists(t.dir / "a.vgr"));
}

TEST(WriteNetwork, TheDlWriterWritesTheHeaderAndTheMatricesFollow) {
  TestRun t;
  NewCurrentNetwork(t.p.nets, 2, 0);
  Network& net = *t.p.nets.CurrentNetwork;
  AddLine(net, 1, 2, 1, 1, 3, false);
  AddLine(net, 2, 1, 1, 2, 1, false);
  t.p.NetFormats.writers.ucinetDlHeader = [](Program& p, const Network&, NetworkWriteState& ws) {
    WriteOutputLine(p, "DL N=2 NM=" + std::to_string(ws.relations.size()));
  };
  EXPECT_EQ(Write(t, net, "a.dat", 7), Text({"DL N=2 NM=2", Blanks(10) + "0.000" + Blanks(10) + "3.000",
                                         Blanks(10) + "0.000" + Blanks(10) + "0.000",
                                         Blanks(10) + "0.000" + Blanks(10) + "0.000",
                                         Blanks(10) + "1.000" + Blanks(10) + "0.000"}));
}

TEST(WriteNetwork, ProjectSectionsGoIntoTheOpenFile) {
  TestRun t;
  NewCurrentNetwork(t.p.nets, 1, 0);
  Network& net = *t.p.nets.CurrentNetwork;
  net.vsebina = "1. my net (1)";
  t.p.Form9->CheckBox12.SetChecked(false);
  // The caller opens the file and sets the encoding flag itself, because with the last argument
  // false the writer just adds its section to DataFile.
  ASSERT_TRUE(t.p.DataFile.Create(t.dir / "p.tuv", false));
  t.p.FileIsUtf8 = false;
  WriteNetworkFile(t.p, net, "my net", 0, false);
  // The writer must leave the file open so that further sections can follow; closing it is up to
  // the caller, and is done here before the file is read.
  EXPECT_TRUE(t.p.DataFile.IsOpen());
  WriteOutputLine(t.p, "*Partition x");
  CloseObjectFile(t.p);
  EXPECT_EQ(ReadFile(t.dir / "p.tuv"), Text({"*Network my net", "*Vertices 1", "1 \"v1\"", "*Partition x"}));
  EXPECT_EQ(t.Log().find("WN"), std::string::npos);
}

// ---- Writing and reading back ----

struct VertexData {
  std::string id;
  double x, y, z;
  // Values after the third coordinate; empty if the vertex has none.
  std::vector<double> more;
  std::string description;
  // Doubles are compared exactly, so the tests must use coordinates that four written decimals
  // reproduce, such as 0.1234.
  bool operator==(const VertexData& o) const {
    return id == o.id && x == o.x && y == o.y && z == o.z && more == o.more && description == o.description;
  }
};

// Copies the vertices out so that networks compare by content, not by pointer. Index 0 of the
// result is vertex 1. Every vertex must have its record, as vd is dereferenced unchecked; missing
// further values and descriptions become empty ones.
std::vector<VertexData> VerticesOf(const Network& net) {
  std::vector<VertexData> out;
  for (int v = 1; v <= net.dimen; ++v) {
    const Vertex& r = *net.vd[size_t(v)];
    out.push_back({r.id, r.x, r.y, r.z, r.koord ? *r.koord : std::vector<double>{}, r.opis ? r.opis->text : ""});
  }
  return out;
}

TEST(NetworkRoundTrip, WritingAndReadingBackGivesTheSameNetwork) {
  const std::string file =
      Text({"*Vertices 5", "1 \"Ann\" 0.1234 0.5 0.25 0.75 ellipse ic Red", "2 \"it's\" 0.2 0.3 box",
            "3 \"caf\xC3\xA9\" 0.3 0.4 0.5", "4 \"\" 0 1 diamond", "5 \"a&b\" 0.5 0.5", "*Arcs :1 'knows \"well\"'",
            "1 2 1 first", "2 3 -2.5", "1 1 3", "*Arcs :2 \"likes\"", "3 4 0.125 x y", "*Edges",
            "4 5 2 \"quoted\" label", "*Edges :2 \"likes\"", "1 5 7.5"});
  for (bool utf8 : {false, true}) {
    TestRun t;
    ASSERT_TRUE(ReadNet(t, "in.net", file));
    // The reference must stay valid when the second read installs another current network, since
    // both are compared below.
    const Network& in = *t.p.nets.CurrentNetwork;
    // Double quotes inside the label force the writer to choose another way of quoting it.
    t.p.nets.CurrentNetwork->vd[1]->id = "Ann \"the\" Boss";
    t.p.Form9->SaveUnicode.SetChecked(utf8);
    WriteNetworkFile(t.p, in, t.dir / "out.net", 0, true);
    uint8_t format = 0;
    int rows = 0;
    ASSERT_TRUE(ReadNetworkFile(t.p, t.dir / "out.net", format, rows, true));
    const Network& back = *t.p.nets.CurrentNetwork;
    ASSERT_NE(&back, &in);
    EXPECT_EQ(VerticesOf(back), VerticesOf(in)) << utf8;
    EXPECT_EQ(LinesOf(back), LinesOf(in)) << utf8;
    for (int r : {1, 2}) EXPECT_EQ(GetRelationLabel(r, back.mulnet), GetRelationLabel(r, in.mulnet)) << utf8;
    // GetRelationLabel returns the label with outer double quotes, whatever quotes the file used;
    // those inside are not escaped.
    EXPECT_EQ(GetRelationLabel(1, back.mulnet), "\"knows \"well\"\"");
    EXPECT_EQ(VerticesOf(back)[0].id, "Ann \"the\" Boss");
    EXPECT_EQ(VerticesOf(back)[1].id, "it's");
    // Vertex 3 has no description in the input and takes over that of vertex 2. This is the
    // counterpart of the writer leaving out repeated descriptions.
    EXPECT_EQ(VerticesOf(back)[2].description, " box");
    EXPECT_EQ(LinesOf(back).size(), 6u);
  }
}

TEST(NetworkRoundTrip, MatricesAndTwoModeNetworksReadBackAlike) {
  TestRun t;
  // The values have at most three decimals, so the 0.000 format of a matrix keeps them exactly.
  // Vertices 2 to 5 are not listed and get their defaults.
  ASSERT_TRUE(ReadNet(t, "in.net", Text({"*Vertices 5 2", "1 a 0.1 0.1", "*Edges", "1 3 2.5", "2 5 1", "1 4 -1"})));
  const Network& in = *t.p.nets.CurrentNetwork;
  WriteNetworkFile(t.p, in, t.dir / "out.mat", 4, true);
  uint8_t format = 0;
  int rows = 0;
  ASSERT_TRUE(ReadNetworkFile(t.p, t.dir / "out.mat", format, rows, true));
  const Network& back = *t.p.nets.CurrentNetwork;
  // For a 2-mode file the reader reports the size of the first mode as the number of rows.
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(back.dimen2, 2);
  EXPECT_EQ(VerticesOf(back), VerticesOf(in));
  // A matrix is read row by row: the lines of row 1 first, each with the matrix label " ".
  EXPECT_EQ(LinesOf(back), (std::vector<LineData>{{1, 3, true, 2.5, 1, " "}, {1, 4, true, -1, 1, " "},
                                                  {2, 5, true, 1, 1, " "}}));
}

}  // namespace
}  // namespace tulvo

namespace tulvo {
namespace {

// A clock on which every reading is 20 seconds after the one before.
class HurryingClock : public tk::Clock {
 public:
  // Time is counted in days, so 20 seconds are 20 / 86400. Now advances before it returns, which
  // makes even the first reading later than the start value.
  double now = 45000;
  double Now() override { return now += 20.0 / 86400.0; }
  uint64_t Ticks() override { return 1; }
};

TEST(WriteNetwork, LongWritesReportTheirProgress) {
  testing::TempDir dir;
  tk::ScriptedDialogs dialogs;
  HurryingClock clock;
  tk::NoEvents events;
  // The program is built by hand because it needs the special clock. It refers to the dialogs,
  // clock and events, so they are declared first and destroyed after it.
  Application p{dialogs, clock, events};
  p.state.LogFile = dir / "log1.log";
  NewCurrentNetwork(p.nets, 3000, 0);
  WriteNetworkFile(p, *p.nets.CurrentNetwork, dir / "a.net", 0, true);
  int progress = 0;
  // rfind with start 0 can match only at the beginning of the line. At least one such line is
  // asked for, not an exact number.
  for (const std::string& l : p.Form4->Memo1.Lines())
    if (l.rfind(" Saving... Time spent: ", 0) == 0) ++progress;
  EXPECT_GE(progress, 1);
}

// A random network with loops, multiple lines, arcs and edges, three relations, line labels, vertex
// labels that must be escaped or quoted otherwise, coordinates, further values and descriptions; with
// `holes` some lines are deleted again, so that the pool is not the list of all lines.
void RandomNetwork(TestRun& t, std::mt19937& g, int n, int m, bool holes) {
  // Gives 0 to k - 1, so k must be positive. The calls below rely on k matching the length of the
  // array they index: 9 ids, 7 coordinates, 8 values, 5 labels.
  auto pick = [&](int k) { return int(g() % unsigned(k)); };
  NewCurrentNetwork(t.p.nets, n, 0);
  Network& net = *t.p.nets.CurrentNetwork;
  const char* ids[] = {"Ann", "a b", "say \"hi\"", "it's", "R&D", "L\xc3\xa9on", "two\nlines", "", "x&#38;y"};
  const double coords[] = {0, 0.5, -0.25, 0.1, 1.0 / 3.0, 123.45675, -0.00004};
  DescRef box = NewDescCell(" box");
  for (int v = 1; v <= n; ++v) {
    Vertex& x = *net.vd[size_t(v)];
    x.id = pick(3) ? "v" + std::to_string(v) : ids[pick(9)];
    x.x = coords[pick(7)];
    x.y = coords[pick(7)];
    if (pick(6) == 0) x.koord = std::make_unique<std::vector<double>>(std::vector<double>{coords[pick(7)], 2.0});
    // Some vertices share the one box cell while others get separate cells of equal text, so both
    // kinds of repetition reach the writer.
    if (pick(3) == 0) x.opis = pick(2) ? box : NewDescCell(" ellipse ic Red");
  }
  const double values[] = {1, 2, -3, 2.5, 0.1, 1e20, 2.00000001, -0.0};
  const char* labels[] = {" strong", "\tweak", "plain", " t&x", " \xc3\xa9"};
  for (int k = 0; k < m; ++k) {
    // One time in eight b is set to a, which guarantees loops even in larger networks.
    const int a = 1 + pick(n), b = pick(8) == 0 ? a : 1 + pick(n);
    // pick(3) / 2 is 1 only for a 2, so about two lines in three are in relation 1; the others get
    // 1 to 3. C++ leaves the order of these calls open, so compilers may draw different networks.
    // That does no harm, as both files come from the same network.
    AddLine(net, a, b, 1, 1 + pick(3) / 2 * pick(3), values[pick(8)], pick(3) == 0, pick(5) == 0 ? labels[pick(5)] : "");
  }
  // Tries every listed value for a random pair in relations 1 and 2, as arc and as edge. Many of
  // these lines do not exist, so DeleteLine is also called in vain.
  for (int k = 0; holes && k < m / 5; ++k) {
    const int a = 1 + pick(n), b = 1 + pick(n);
    for (int r = 1; r <= 2; ++r)
      for (bool edge : {false, true})
        for (double v : values) DeleteLine(net, a, b, r, edge, v);
  }
}

// Several threads format chunks of lines and this one writes them: the file is the one of one thread,
// byte for byte, in every format of the own kind, plain or UTF-8, with and without coordinates.
TEST(WriteNetwork, SeveralThreadsWriteTheFileOfOneThread) {
  std::mt19937 g(41);
  const int threads[] = {2, 3, 8};
  const size_t chunks[] = {1, 2, 5, 64};
  for (int round = 0; round < 60; ++round) {
    TestRun t;
    // The periods 4, 5 and 3 have no common factor, so 60 rounds meet every combination of these
    // three options. CheckBox17 is on in even rounds only, hence never together with UTF-8.
    const bool utf8 = round % 4 == 1, coordinates = round % 5 != 3, holes = round % 3 == 2;
    t.p.Form9->SaveUnicode.SetChecked(utf8);
    t.p.Form9->CheckBox12.SetChecked(coordinates);
    t.p.Form9->CheckBox17.SetChecked(round % 2 == 0);
    const int n = 1 + int(g() % 40), m = int(g() % 300);
    RandomNetwork(t, g, n, m, holes);
    const Network& net = *t.p.nets.CurrentNetwork;
    for (int code : {0, 1, 3}) {
      std::string one;
      {
        // The block ends the life of this guard before the next one sets several threads.
        tk::ScopedThreadCount count(1);
        one = Write(t, net, "one.net", code);
      }
      tk::ScopedThreadCount count(threads[round % 3]);
      NetWriteTuning tuning;
      // The networks have fewer than 300 lines; the low threshold lets even these be split among
      // threads.
      tuning.minItems = 1;
      // The thread count changes every round and the chunk size every third, so twelve rounds pair
      // each of the three counts with each of the four sizes.
      tuning.chunk = chunks[(round / 3) % 4];
      // The guard must live until Write has returned, so it needs a name; a temporary would end at
      // the semicolon.
      ScopedWriteTuning scoped(tuning);
      EXPECT_EQ(Write(t, net, "many.net", code), one) << "round " << round << " code " << code;
    }
  }
}

}  // namespace
}  // namespace tulvo
