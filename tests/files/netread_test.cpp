#include <gtest/gtest.h>

#include "files_testing.h"
#include "files/netread.h"
#include "model/objfile.h"
#include "model/partition.h"
#include "model/report.h"
#include "run/program.h"

namespace tulvo {
namespace {

using testing::LineData;
using testing::LinesOf;
using testing::Messages;
using testing::ReadNet;
using testing::ReportHas;
using testing::TestRun;
using testing::Text;
using testing::V;

TEST(ReadNetwork, ReadsAVertexSectionAndEdgesAndLogsTheFile) {
  TestRun t;
  ASSERT_TRUE(ReadNet(t, "a.net",
                      Text({"% first comment", "*Network friends", "%second", "*Vertices 5", "1 \"Ann\" 0.1 0.2 0.3",
                            "*Edges", "1 2", "2 3 4.5"})));
  Network* net = t.p.nets.CurrentNetwork;
  ASSERT_NE(net, nullptr);
  EXPECT_EQ(net->dimen, 5);
  EXPECT_EQ(net->dimen2, 0);
  std::string name = t.dir / "a.net";
  EXPECT_EQ(net->vsebina, "1. " + name + " (5)");
  EXPECT_EQ(V(t, 1).id, "Ann");
  EXPECT_DOUBLE_EQ(V(t, 1).x, 0.1);
  EXPECT_DOUBLE_EQ(V(t, 1).y, 0.2);
  EXPECT_DOUBLE_EQ(V(t, 1).z, 0.3);
  EXPECT_EQ(V(t, 2).id, "v2");
  EXPECT_EQ(LinesOf(*net), (std::vector<LineData>{{1, 2, true, 1, 1, ""}, {2, 3, true, 4.5, 1, ""}}));
  EXPECT_TRUE(ReportHas(t, "Reading Network   ---    " + name));
  EXPECT_TRUE(ReportHas(t, "   first comment"));
  EXPECT_TRUE(ReportHas(t, "  second"));
  // The *Vertices line is line 1; four more lines follow it.
  EXPECT_TRUE(ReportHas(t, std::string(14, ' ') + "5 lines read."));
  EXPECT_NE(t.Log().find("N 1 RDN \"" + name + "\" (5)\r\n"), std::string::npos);
  EXPECT_TRUE(Messages(t).empty());
}

TEST(ReadNetwork, NameGetsNetExtensionWhenItHasNone) {
  TestRun t;
  testing::WriteFile(t.dir / "b.net", Text({"*Vertices 2"}));
  uint8_t format = 0;
  int rows = 0;
  ASSERT_TRUE(ReadNetworkFile(t.p, t.dir / "b", format, rows, true));
  EXPECT_EQ(format, kOwnFormat);
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "1. " + (t.dir / "b") + " (2)");
}

TEST(ReadNetwork, WhileRecordingAMacroTheNameIsLoggedAsQuestionMark) {
  TestRun t;
  t.p.state.MacroRecording = true;
  ASSERT_TRUE(ReadNet(t, "a.net", Text({"*Vertices 3"})));
  EXPECT_NE(t.Log().find("N 1 RDN \"?\" (3)"), std::string::npos);
}

TEST(ReadNetwork, VerticesWithoutLinesKeepTheirDefaults) {
  TestRun t;
  ASSERT_TRUE(ReadNet(t, "a.net", Text({"*Vertices 5", "*Edges"})));
  for (int v = 1; v <= 5; ++v) {
    EXPECT_EQ(V(t, v).id, "v" + std::to_string(v));
    EXPECT_EQ(V(t, v).x, 0);
    EXPECT_EQ(V(t, v).y, 0);
    EXPECT_EQ(V(t, v).z, 0.5);
  }
}

TEST(ReadNetwork, VertexLineRules) {
  TestRun t;
  ASSERT_TRUE(ReadNet(t, "a.net",
                      Text({"*Vertices 9", "3", "4 \"\"", "1 \"one\"  box", "2 two 0.5 0.25", "5 \"e\" 0.1 0.2 3 box",
                            "6 \"f\" 0.1 0.2 0.3 0.4 0.5 ic Red", "7 \"g\" -0.5 1.5", "8 \"h\" 0.1 0.2 0.3 x",
                            "9 \"i\" 0.1 0.2 0.3 \t"})));
  EXPECT_EQ(V(t, 3).id, "3");
  EXPECT_EQ(V(t, 4).id, "");
  // Label without coordinates: x = y = 0, z = 0.5, the rest of the line with one leading blank.
  EXPECT_EQ(V(t, 1).id, "one");
  EXPECT_EQ(V(t, 1).x, 0);
  EXPECT_EQ(V(t, 1).z, 0.5);
  EXPECT_EQ(V(t, 1).opis->text, " box");
  // x and y and nothing after them: the description of the line before.
  EXPECT_EQ(V(t, 2).id, "two");
  EXPECT_EQ(V(t, 2).x, 0.5);
  EXPECT_EQ(V(t, 2).y, 0.25);
  EXPECT_EQ(V(t, 2).z, 0.5);
  EXPECT_EQ(V(t, 2).opis->text, " box");
  // A token without a full stop is no z: it begins the description.
  EXPECT_EQ(V(t, 5).z, 0.5);
  EXPECT_EQ(V(t, 5).opis->text, " 3 box");
  EXPECT_EQ(V(t, 5).koord, nullptr);
  // z and the further values: every following token with a full stop.
  EXPECT_DOUBLE_EQ(V(t, 6).z, 0.3);
  ASSERT_NE(V(t, 6).koord, nullptr);
  EXPECT_EQ(*V(t, 6).koord, (std::vector<double>{0.4, 0.5}));
  EXPECT_EQ(V(t, 6).opis->text, " ic Red");
  EXPECT_EQ(V(t, 7).x, -0.5);
  EXPECT_EQ(V(t, 7).y, 1.5);
  EXPECT_EQ(V(t, 8).opis->text, " x");
  // A rest of blanks and a tab is two characters and not all blanks: it is the description.
  EXPECT_EQ(V(t, 9).opis->text, " \t");
}

TEST(ReadNetwork, VertexLinesArePassedOverWhenLabelsAreNotRead) {
  TestRun t;
  t.p.state.SaveVertexLabels = false;
  ASSERT_TRUE(ReadNet(t, "a.net", Text({"*Vertices 2", "1 \"a\" 0.1 0.2", "x y z"})));
  EXPECT_EQ(V(t, 1).id, "v1");
  EXPECT_TRUE(Messages(t).empty());
}

TEST(ReadNetwork, EqualDescriptionsShareOneCellWhileTheOptionIsOn) {
  TestRun t;
  std::string file = Text({"*Vertices 4", "1 a 0.1 0.1 box", "2 b 0.1 0.1 ellipse", "3 c 0.1 0.1 box", "4 d"});
  ASSERT_TRUE(ReadNet(t, "a.net", file));
  EXPECT_EQ(V(t, 1).opis.get(), V(t, 3).opis.get());
  EXPECT_NE(V(t, 1).opis.get(), V(t, 2).opis.get());
  EXPECT_EQ(V(t, 4).opis.get(), V(t, 3).opis.get());

  TestRun u;
  u.p.Form9->EqualVertexLabelsCheck.SetChecked(false);
  ASSERT_TRUE(ReadNet(u, "a.net", file));
  EXPECT_NE(V(u, 1).opis.get(), V(u, 3).opis.get());
  EXPECT_EQ(V(u, 1).opis->text, V(u, 3).opis->text);
  EXPECT_EQ(V(u, 4).opis->text, " box");
}

TEST(ReadNetwork, ArcsLineValuesThresholdAndLabels) {
  TestRun t;
  ASSERT_TRUE(ReadNet(t, "a.net",
                      Text({"*Vertices 4", "*Arcs", "1 2 0", "1 3", "2 3 -2.5", "3 4 \"label\"", "4 1 2 strong tie",
                            "4 2 7abc", "2 1 1 ", "1 4 3\tx"})));
  EXPECT_EQ(LinesOf(*t.p.nets.CurrentNetwork),
            (std::vector<LineData>{{1, 3, false, 1, 1, ""},
                                   {2, 3, false, -2.5, 1, ""},
                                   {4, 1, false, 2, 1, " strong tie"},
                                   {4, 2, false, 7, 1, ""},
                                   {2, 1, false, 1, 1, ""},
                                   {1, 4, false, 3, 1, "\tx"}}));
}

TEST(ReadNetwork, TheThresholdIsStrict) {
  TestRun t;
  t.p.state.ReadLineThreshold = 2;
  ASSERT_TRUE(ReadNet(t, "a.net", Text({"*Vertices 3", "*Edges", "1 2 2", "2 3 -2.01", "1 3 1"})));
  EXPECT_EQ(LinesOf(*t.p.nets.CurrentNetwork), (std::vector<LineData>{{2, 3, true, -2.01, 1, ""}}));
}

TEST(ReadNetwork, EqualLineLabelsShareOnePoolEntryWhileTheOptionIsOn) {
  TestRun t;
  std::string file = Text({"*Vertices 3", "*Arcs", "1 2 1 x", "2 3 1 x"});
  ASSERT_TRUE(ReadNet(t, "a.net", file));
  const Network& a = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(a.line(a.l).opis, a.line(a.line(a.l).nextl).opis);

  TestRun u;
  u.p.Form9->EqualLineLabelsCheck.SetChecked(false);
  ASSERT_TRUE(ReadNet(u, "a.net", file));
  const Network& b = *u.p.nets.CurrentNetwork;
  EXPECT_NE(b.line(b.l).opis, b.line(b.line(b.l).nextl).opis);
  EXPECT_EQ(b.line(b.l).k, 1);
}

TEST(ReadNetwork, RelationsOfSectionsAndOfLines) {
  TestRun t;
  ASSERT_TRUE(ReadNet(t, "a.net",
                      Text({"*Vertices 3", "*Arcs :3 \"advice\"", "1 2", "2: 2 3", "*Edges :1 \"friend\"", "1 3",
                            "*Edges :x", "2 3", "*Arcs :5", "3 1"})));
  const Network& net = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(LinesOf(net), (std::vector<LineData>{{1, 2, false, 1, 3, ""},
                                                 {2, 3, false, 1, 2, ""},
                                                 {1, 3, true, 1, 1, ""},
                                                 {2, 3, true, 1, 1, ""},
                                                 {3, 1, false, 1, 5, ""}}));
  // Each labelled header goes in front of the text, so relation 1 stands before relation 3.
  EXPECT_EQ(net.mulnet, "*5* \"\" *1* \"friend\" *3* \"advice\" ");
}

TEST(ReadNetwork, ArcsAndEdgesLists) {
  TestRun t;
  ASSERT_TRUE(ReadNet(t, "a.net",
                      Text({"*Vertices 4", "*Arcslist", "1 2 3", "4", "*Edgeslist :2 \"r\" w", "2: 4 1 2", "3 3"})));
  EXPECT_EQ(LinesOf(*t.p.nets.CurrentNetwork), (std::vector<LineData>{{1, 2, false, 1, 1, ""},
                                                                      {1, 3, false, 1, 1, ""},
                                                                      {1, 4, true, 1, 2, ""},
                                                                      {2, 4, true, 1, 2, ""},
                                                                      {3, 3, true, 1, 2, ""}}));
}

TEST(ReadNetwork, MatricesOneAndTwoMode) {
  TestRun t;
  // A row may run over several lines; tokens after a full row are passed over; the label is the token
  // after the relation label of the header, after one blank.
  ASSERT_TRUE(ReadNet(t, "a.mat",
                      Text({"*Vertices 3", "*Matrix :2 \"trade\" tons", "0 1.5", "0", "0 0 0 9", "-1 0 2", "*Matrix",
                            "0 0 1", "0 0 0", "0 0 0"})));
  EXPECT_EQ(LinesOf(*t.p.nets.CurrentNetwork), (std::vector<LineData>{{1, 2, false, 1.5, 2, " tons"},
                                                                      {3, 1, false, -1, 2, " tons"},
                                                                      {3, 3, false, 2, 2, " tons"},
                                                                      {1, 3, false, 1, 1, " tons"}}));

  TestRun u;
  ASSERT_TRUE(ReadNet(u, "b.mat", Text({"*Vertices 5 2", "*Matrix", "1 0 0", "0 0 3"})));
  const Network& b = *u.p.nets.CurrentNetwork;
  EXPECT_EQ(b.dimen2, 2);
  EXPECT_EQ(b.vsebina, "1. " + (u.dir / "b.mat") + " [2-Mode] (5)");
  EXPECT_EQ(LinesOf(b), (std::vector<LineData>{{1, 3, true, 1, 1, " "}, {2, 5, true, 3, 1, " "}}));
}

TEST(ReadNetwork, BadMatrixEntriesAndATruncatedMatrixFailTheRead) {
  for (std::string body : {std::string("0 x\r\n1 0\r\n"), std::string("0 1\r\n")}) {
    TestRun t;
    EXPECT_FALSE(ReadNet(t, "a.mat", "*Vertices 2\r\n*Matrix\r\n" + body));
    EXPECT_EQ(Messages(t), (std::vector<std::string>{"Error in matrix definition!"}));
    EXPECT_EQ(t.p.nets.NetworkList, nullptr);
  }
}

TEST(ReadNetwork, AnEmptyLineEndsTheNetwork) {
  TestRun t;
  ASSERT_TRUE(ReadNet(t, "a.net", Text({"*Vertices 2", "", "*Arcs", "1 2"})));
  EXPECT_EQ(t.p.nets.CurrentNetwork->LineCount(), 0u);
}

TEST(ReadNetwork, LinesWithinAModeOfATwoModeNetworkGiveAWarningAfterTheBlock) {
  TestRun t;
  ASSERT_TRUE(ReadNet(t, "a.net", Text({"*Vertices 4 2", "*Edges", "1 3", "1 2"})));
  EXPECT_EQ(t.p.nets.CurrentNetwork->LineCount(), 2u);
  EXPECT_EQ(Messages(t), (std::vector<std::string>{"There are lines within a mode of 2-mode network."}));
  // The warning comes after the block has ended with its time line.
  EXPECT_EQ(testing::ReportLines(t).back().rfind(" Time spent:", 0), 0u);
}

TEST(ReadNetwork, LabelsAreUnescapedInPlainFilesOnly) {
  TestRun t;
  ASSERT_TRUE(ReadNet(t, "a.net", Text({"*Vertices 1", "1 \"caf&#233; &#39;x&#39;\"", "*Arcs :2 \"&#38;r\"",
                                        "1 1 1 l&#228;"})));
  EXPECT_EQ(V(t, 1).id, "caf\xC3\xA9 'x'");
  EXPECT_EQ(LinesOf(*t.p.nets.CurrentNetwork)[0].label, " l\xC3\xA4");
  EXPECT_EQ(t.p.nets.CurrentNetwork->mulnet, "*2* \"&r\" ");

  TestRun u;
  ASSERT_TRUE(ReadNet(u, "a.net", "\xEF\xBB\xBF" + Text({"*Vertices 1", "1 \"caf&#233; \xC3\xA9\""})));
  EXPECT_TRUE(u.p.FileIsUtf8);
  EXPECT_EQ(V(u, 1).id, "caf&#233; \xC3\xA9");
}

TEST(ReadNetwork, ANetworkLineNamingTheFileDoesNotStopRecognition) {
  TestRun t;
  ASSERT_TRUE(ReadNet(t, "a.net", Text({"*Network a.net", "*Vertices 2", "*Arcs", "1 2"})));
  EXPECT_EQ(t.p.nets.CurrentNetwork->LineCount(), 1u);
}

// Every error that ends a read: its messages, then nothing is left of the network, its number is given
// back, the network current before stays current and no macro line is written.
TEST(ReadNetwork, ErrorsShowTheirMessagesAndLeaveNothingBehind) {
  struct Case {
    std::string body;
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {"abc \"x\"", {"Error in vertices definition!", "Vertex number too large or too small (0)!", "Error in line: abc \"x\""}},
      {"2x \"x\"", {"Error in vertices definition!"}},
      {"4 \"x\"", {"Vertex number too large or too small (4)!", "Error in line: 4 \"x\""}},
      {"*Arcs\r\n1 y", {"Error in arcs/edges definition!", "Error in line: 1 y"}},
      {"*Arcs\r\n0 1", {"Error: Dimension does not match!", "Error in line: 0 1"}},
      {"*Edges\r\n1 9 1", {"Error: Dimension does not match!", "Error in line: 1 9 1"}},
      {"*Arcslist\r\n1 2 z", {"Error in arcs/edges definition!", "Error in line: 1 2 z"}},
      {"*Edgeslist\r\n1 2 5", {"Error: Dimension does not match!", "Error in line: 1 2 5"}},
  };
  for (const Case& c : cases) {
    TestRun t;
    ASSERT_TRUE(ReadNet(t, "first.net", Text({"*Vertices 1"})));
    Network* first = t.p.nets.CurrentNetwork;
    std::string logBefore = t.Log();
    EXPECT_FALSE(ReadNet(t, "a.net", "*Vertices 3\r\n" + c.body + "\r\n1 1\r\n")) << c.body;
    EXPECT_EQ(Messages(t), c.messages) << c.body;
    EXPECT_EQ(testing::NetworkCount(t), 1) << c.body;
    EXPECT_EQ(t.p.nets.CurrentNetwork, first);
    EXPECT_EQ(t.p.nets.NextNetworkNumber, 2);
    EXPECT_EQ(t.Log().find("RDN \"" + (t.dir / "a.net")), std::string::npos);
    EXPECT_NE(t.Log().find(logBefore), std::string::npos);
  }
}

TEST(ReadNetwork, FilesWithoutAVertexCountGiveNoNetwork) {
  for (std::string content : {std::string("% only a comment\r\n"), std::string("*Vertices 0\r\n"), std::string()}) {
    TestRun t;
    EXPECT_FALSE(ReadNet(t, "a.net", content));
    EXPECT_EQ(t.p.nets.NetworkList, nullptr);
    EXPECT_EQ(t.p.nets.NextNetworkNumber, 1);
    EXPECT_EQ(Messages(t), (std::vector<std::string>{"I do not understand that format!"}));
  }
  TestRun t;
  EXPECT_FALSE(ReadNet(t, "a.net", Text({"*Vertices 2 3"})));
  EXPECT_EQ(t.p.nets.NetworkList, nullptr);
  EXPECT_EQ(Messages(t), (std::vector<std::string>{"Error in vertices definition!"}));
}

TEST(ReadNetwork, AFileThatCannotBeOpened) {
  TestRun t;
  uint8_t format = 0;
  int rows = 0;
  EXPECT_FALSE(ReadNetworkFile(t.p, t.dir / "missing.net", format, rows, true));
  EXPECT_EQ(Messages(t), (std::vector<std::string>{"Cannot open file " + (t.dir / "missing.net")}));
  EXPECT_EQ(t.p.nets.NetworkList, nullptr);
}

TEST(ReadNetwork, ForeignFormatsWithoutAReaderAreRefused) {
  for (std::string content : {Text({"dl", "n=3", "data:", "0 1 0"}), Text({"1 0.1 0.2 2", "2 0.3 0.4 1"})}) {
    TestRun t;
    t.p.NetFormats = {};
    EXPECT_FALSE(ReadNet(t, "a.dat", content));
    EXPECT_EQ(Messages(t), (std::vector<std::string>{"I do not understand that format!"}));
    EXPECT_EQ(t.p.nets.NetworkList, nullptr);
    EXPECT_EQ(t.p.nets.NextNetworkNumber, 1);
  }
}

TEST(ReadNetwork, ProjectSectionLeavesTheNextSectionLineInInputLine) {
  TestRun t;
  testing::WriteFile(t.dir / "p.tuv",
                     Text({"*Network one", "*Vertices 2", "1 \"a\"", "*Arcs", "1 2", "*Partition x", "*Vertices 2"}));
  ASSERT_TRUE(OpenObjectFileForReading(t.p, t.dir / "p.tuv"));
  ASSERT_TRUE(ReadInputLine(t.p));
  uint8_t format = 0;
  int rows = 0;
  ASSERT_TRUE(ReadNetworkFile(t.p, "one", format, rows, false));
  EXPECT_EQ(t.p.InputLine, "*Partition x");
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "1. one (2)");
  EXPECT_EQ(t.p.nets.CurrentNetwork->LineCount(), 1u);
  EXPECT_TRUE(t.p.DataFile.IsOpen());
  EXPECT_EQ(t.Log().find("RDN"), std::string::npos);
  ASSERT_TRUE(ReadInputLine(t.p));
  EXPECT_EQ(t.p.InputLine, "*Vertices 2");
}

TEST(ReadNetwork, MacroPlayingWritesTheTitleAsAReportLineOnly) {
  TestRun t;
  t.p.state.MacroPlaying = true;
  ASSERT_TRUE(ReadNet(t, "a.net", Text({"*Vertices 1"})));
  EXPECT_TRUE(ReportHas(t, "Reading Network   ---    " + (t.dir / "a.net")));
  EXPECT_EQ(t.Log().find("Msg Reading Network"), std::string::npos);
}

// The foreign formats reach their readers through the run's table: the readers here stand in for them.
TEST(ReadNetwork, SeveralVegaGraphsBecomeOneNetworkEach) {
  TestRun t;
  t.p.NetFormats.readers.vegaLine = [](Program& p, NetworkReadState& st) {
    Vertex& v = *st.net->vd[size_t(st.vertexLinesRead + 1)];
    v.id = p.InputLine.substr(0, p.InputLine.find(' '));
  };
  ASSERT_TRUE(ReadNet(t, "g.vgr", Text({"first.vgr", "2", "a 0.1 0.2", "b 0.3 0.4", "second.vgr", "1", "c 0 0"})));
  ASSERT_EQ(testing::NetworkCount(t), 2);
  const Network& a = *t.p.nets.NetworkList;
  const Network& b = *a.nasl;
  std::string name = t.dir / "g.vgr";
  EXPECT_EQ(a.vsebina, "1. " + name + " (2) [1]");
  EXPECT_EQ(b.vsebina, "2. " + name + " (1) [2]");
  EXPECT_EQ(a.vd[2]->id, "b");
  EXPECT_EQ(b.vd[1]->id, "c");
  EXPECT_EQ(t.p.nets.CurrentNetwork, &b);
  EXPECT_NE(t.Log().find("N 2 RDN \"" + name + "\" (1)"), std::string::npos);
  EXPECT_EQ(t.Log().find("N 1 RDN"), std::string::npos);
}

// A section after Vega graphs whose vertex counts cannot be (more vertices in the first mode than in
// all) is refused with its message; the graphs read before it stay, the last one current.
TEST(ReadNetwork, ABadVerticesLineAfterVegaGraphsKeepsTheGraphsRead) {
  TestRun t;
  t.p.NetFormats.readers.vegaLine = [](Program&, NetworkReadState&) {};
  ASSERT_TRUE(ReadNet(t, "g.vgr", Text({"first.vgr", "2", "a 0.1 0.2", "b 0.3 0.4", "*Vertices 2 5"})));
  ASSERT_EQ(testing::NetworkCount(t), 1);
  EXPECT_EQ(t.p.nets.CurrentNetwork, t.p.nets.NetworkList);
  EXPECT_EQ(t.p.nets.NetworkList->dimen, 2);
  ASSERT_FALSE(t.dialogs.shown.empty());
  EXPECT_EQ(t.dialogs.shown.back().text, "Error in vertices definition!");
  EXPECT_NE(t.Log().find("N 1 RDN \"" + (t.dir / "g.vgr") + "\" (2)"), std::string::npos);
}

TEST(ReadNetwork, AGedcomFileReadAsAnOreGraphGetsItsTwoPartitions) {
  TestRun t;
  t.p.state.GedcomAsPgraph = false;
  t.p.NetFormats.readers.gedcomOre = [](Program& p, NetworkReadState& st) {
    NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, st.n, true);
    st.net->vd[2]->opis = NewDescCell(" ellipse");
  };
  ASSERT_TRUE(ReadNet(t, "f.ged", Text({"0 HEAD", "0 @I1@ INDI", "0 @I2@ INDI", "0 @F1@ FAM", "0 TRLR"})));
  const clu1* first = t.p.Partitions.PartitionList;
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->nasl, nullptr);
  EXPECT_EQ(first->vsebina, "1. Brothers/sisters partition of N1 (2)");
  EXPECT_EQ(first->nasl->vsebina, "2. Gender partition of N1 (2)");
  EXPECT_EQ(first->nasl->p[1], 1);
  EXPECT_EQ(first->nasl->p[2], 2);
  EXPECT_EQ(t.p.Partitions.CurrentPartition, first->nasl);
}

TEST(ReadNetwork, AForeignReaderThatFailsLeavesNoNetwork) {
  TestRun t;
  t.p.NetFormats.readers.ucinetDl = [](Program& p, NetworkReadState& st) {
    FailAndCloseFile(p, "Error in matrix definition!", st.ok);
  };
  EXPECT_FALSE(ReadNet(t, "a.dat", Text({"DL", "N=3", "DATA:"})));
  EXPECT_EQ(t.p.nets.NetworkList, nullptr);
  EXPECT_EQ(t.p.nets.NextNetworkNumber, 1);
}

TEST(ReadNetwork, TheUcinetReaderFindsTheDimensionLineAndTitlesItsNetwork) {
  TestRun t;
  std::string seen;
  t.p.NetFormats.readers.ucinetDl = [&seen](Program& p, NetworkReadState& st) {
    seen = p.InputLine;
    st.net->vsebina = "own title";
    ASSERT_TRUE(ReadNetworkLine(p, st));
    ASSERT_TRUE(ReadNetworkLine(p, st));
    EXPECT_TRUE(ReadMatrixRows(p, st, 1, {}));
  };
  ASSERT_TRUE(ReadNet(t, "a.dat", Text({"DL", "NR=1, NC=2", "DATA:", "0 4"})));
  EXPECT_EQ(seen, "NR=1, NC=2");
  const Network& net = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(net.vsebina, "own title");
  EXPECT_EQ(net.dimen, 3);
  EXPECT_EQ(net.dimen2, 1);
  EXPECT_EQ(LinesOf(net), (std::vector<LineData>{{1, 3, true, 4, 1, ""}}));
}

}  // namespace
}  // namespace tulvo

namespace tulvo {
namespace {

TEST(ReadNetwork, ProgressIsReportedEveryMillionLines) {
  testing::TestRun t;
  t.p.state.SaveVertexLabels = false;  // the vertex lines are passed over
  std::string file = "*Vertices 1\r\n";
  for (int k = 1; k < 1000000; ++k) file += "1\r\n";
  ASSERT_TRUE(testing::ReadNet(t, "big.net", file));
  int progress = 0;
  for (const std::string& l : testing::ReportLines(t))
    if (l == "        1000000 lines read ...  Time spent: 0:00:00") ++progress;
  EXPECT_EQ(progress, 1);
  EXPECT_TRUE(testing::ReportHas(t, "        1000000 lines read."));
}

}  // namespace
}  // namespace tulvo
