// Time-events files: the reader's events and closing pass, the checks that refuse a file before a
// network is made, the writer's lines, and files written and read back.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "files/timeevents.h"
#include "files/timerecords.h"
#include "model/objfile.h"
#include "model/report.h"
#include "model/reportwindow.h"
#include "run/sessionlog.h"
#include "time_testing.h"

namespace tulvo {
namespace {

using testing::Description;
using testing::LabelledLines;
using testing::TestRun;

// Each test writes a small events text into the directory of a fresh run, reads it with
// ReadTimeEventsFile and compares the vertex descriptions and labelled lines with literal tables.
// A successful ReadEvents has to come before Net or Descriptions, which go through the current
// network. The refusal tests look for the opposite: one warning, and neither a network nor a
// logged command. The writer tests start from a network made in memory, and the random one closes
// the circle by reading the written file back and comparing it with texts taken before writing.
struct TimeRun : TestRun {
  // Writes the lines (joined with line ends) after "*Vertices n" and reads the file.
  bool ReadEvents(int n, const std::vector<std::string>& lines, const std::string& name = "t.tim") {
    // The header is added here, so a case lists just its events; n is the declared number of
    // vertices, which CV may exceed.
    std::string text = "*Vertices " + std::to_string(n) + "\r\n";
    for (const std::string& l : lines) text += l + "\r\n";
    testing::WriteFile(dir / name, text);
    return ReadTimeEventsFile(p, dir / name);
  }
  // Needs a current network, so callers assert that the read succeeded first.
  Network& Net() { return *p.nets.CurrentNetwork; }
  // Goes up to dimen, not to the declared number: a header of 2 with one CV gives three
  // descriptions.
  std::vector<std::string> Descriptions() {
    std::vector<std::string> out;
    for (int v = 1; v <= Net().dimen; ++v) out.push_back(Description(Net(), v));
    return out;
  }
};

struct ReadCase {
  const char* what;
  int n;
  std::vector<std::string> lines;
  std::vector<std::string> descriptions;  // of vertices 1..N after the closing pass
  std::vector<std::string> lines_;        // "<line> |<label>" in the order of the list of all lines
};

// TI t starts a record at t and ends one at t-1; TE t ends at t and starts at t+1. So a vertex
// shown at 4 and hidden under TE 6 has 4-6, and hidden under TI 6 it has 4-5. Events before the
// first time line count from 1, and what is still open at the end of the file gets "*".
TEST(TimeEventsReader, EventsGiveTheRecordsOfTheirTable) {
  // In the new-instance case CV 1 at time 5 ends vertex 1 and its arc at 4 and goes on as vertex 3
  // with a copy of the arc from 5. The later HV 1 then closes vertex 3 at 6, while its arc stays
  // open. The last case adds and deletes a vertex at time 3, and the reversed interval 3-2 is kept
  // as it is.
  const ReadCase cases[] = {
      {"coordinates and description without TI", 1, {"AV 1 a 0.1 0.2 0.5 box"}, {" box [1-*]"}, {}},
      {"hidden at TE 6 and shown at 9", 1, {"TI 4", "AV 1 b", "TE 6", "HV 1", "TI 9", "SV 1"}, {" [4-6,9-*]"}, {}},
      {"hidden at TI 6 and shown at 9", 1, {"TI 4", "AV 1 b", "TI 6", "HV 1", "TI 9", "SV 1"}, {" [4-5,9-*]"}, {}},
      {"arc with a label", 2, {"AV 1 a", "AV 2 b", "AA 1 2 friends"}, {" [1-*]", " [1-*]"},
       {"1->2 1 | friends [1-*]"}},
      {"value 0 at threshold 0", 2, {"AV 1 a", "AV 2 b", "AA 1 2 0"}, {" [1-*]", " [1-*]"}, {}},
      {"edge of relation 3", 2, {"AV 1 a", "AV 2 b", "AE:3 1 2 2.5"}, {" [1-*]", " [1-*]"}, {"1-2 r3 2.5 | [1-*]"}},
      {"deleted once, then nothing open", 2, {"AV 1 a", "AV 2 b", "AE 1 2", "TI 3", "DE 1 2", "DE 1 2", "SE 1 2"},
       {" [1-*]", " [1-*]"}, {"1-2 1 | [1-2]"}},
      {"new instance of a vertex", 2, {"AV 1 a", "AV 2 b", "TI 2", "AA 1 2", "TI 5", "CV 1", "TI 7", "HV 1"},
       {" [1-4]", " [1-*]", " [5-6]"}, {"1->2 1 | [2-4]", "3->2 1 | [5-*]"}},
      {"pair of arcs into an edge with a label", 2, {"AV 1 a", "AV 2 b", "AA 1 2", "AA 2 1", "TI 2", "PE 1 2 4 xy"},
       {" [1-*]", " [1-*]"}, {"1->2 1 | [1-1]", "2->1 1 | [1-1]", "1-2 4 | xy [2-*]"}},
      {"pair of arcs into an edge, short label", 2,
       {"AV 1 a", "AV 2 b", "AA 1 2 old", "AA 2 1", "TI 2", "PE 1 2 4 x"}, {" [1-*]", " [1-*]"},
       {"1->2 1 | old [1-1]", "2->1 1 | [1-1]", "1-2 4 | old [2-*]"}},
      // The walk from the newest line of vertex 1 finds the newest arc when it fits, else the oldest.
      {"newest line first", 2, {"AV 1 a", "AV 2 b", "AA 1 2", "AA 1 2", "TI 2", "DA 1 2"}, {" [1-*]", " [1-*]"},
       {"1->2 1 | [1-*]", "1->2 1 | [1-1]"}},
      {"then the oldest", 3, {"AV 1 a", "AV 2 b", "AV 3 c", "AA 1 2", "AA 1 2", "AA 1 3", "TI 2", "DA 1 2", "HA 1 2"},
       {" [1-*]", " [1-*]", " [1-*]"}, {"1->2 1 | [1-1]", "1->2 1 | [1-1]", "1->3 1 | [1-*]"}},
      {"edge becomes an arc from the smaller number", 2, {"AV 1 a", "AV 2 b", "AE 1 2 5 x", "TI 3", "CT 2 1"},
       {" [1-*]", " [1-*]"}, {"1-2 5 | x [1-2]", "1->2 5 | x [3-*]"}},
      {"arc turned round", 2, {"AV 1 a", "AV 2 b", "AA 1 2 2 y", "TI 4", "CD 1 2"}, {" [1-*]", " [1-*]"},
       {"1->2 2 | y [1-3]", "2->1 2 | y [4-*]"}},
      {"edge into a pair of arcs after TE", 2, {"AV 1 a", "AV 2 b", "AE 1 2 3", "TE 2", "EP 1 2"},
       {" [1-*]", " [1-*]"}, {"1-2 3 | [1-2]", "1->2 3 | [3-*]", "2->1 3 | [3-*]"}},
      {"changed edge without a value", 2, {"AV 1 a", "AV 2 b", "AE 1 2 7 lab", "TI 5", "CE 1 2"},
       {" [1-*]", " [1-*]"}, {"1-2 7 | lab [1-4]", "1-2 1 | [5-*]"}},
      {"changed edge with a word", 2, {"AV 1 a", "AV 2 b", "AE 1 2 7", "TI 5", "CE 1 2 zz"}, {" [1-*]", " [1-*]"},
       {"1-2 7 | [1-4]", "1-2 7 | zz [5-*]"}},
      {"pair deleted", 2, {"AV 1 a", "AV 2 b", "AA 1 2", "AA 2 1", "TI 3", "DP 1 2"}, {" [1-*]", " [1-*]"},
       {"1->2 1 | [1-2]", "2->1 1 | [1-2]"}},
      {"lower-case codes, comments and unknown lines", 1, {"%", "*Events", "", "xx 1", "ti 3", "av 1 a", "dv 1"},
       {" [3-2]"}, {}},
  };
  for (const ReadCase& c : cases) {
    TimeRun t;
    // A refused file ends the test here, because the checks below read the network.
    ASSERT_TRUE(t.ReadEvents(c.n, c.lines)) << c.what;
    EXPECT_EQ(t.Descriptions(), c.descriptions) << c.what;
    EXPECT_EQ(LabelledLines(t.Net()), c.lines_) << c.what;
    // CheckNetwork answers with an empty text when it finds nothing to report.
    EXPECT_EQ(testing::CheckNetwork(t.Net()), "") << c.what;
  }
}

TEST(TimeEventsReader, VertexLineSetsLabelAndCoordinates) {
  TimeRun t;
  // The lines have three, two and no coordinates before the description; the quotes let a label
  // contain a space.
  ASSERT_TRUE(t.ReadEvents(3, {"AV 1 a 0.1 0.2 0.5 box", "AV 2 \"long name\" 0.3 0.4 ellipse", "AV 3 b -0.5"}));
  const Network& net = t.Net();
  EXPECT_EQ(net.vd[1]->id, "a");
  EXPECT_DOUBLE_EQ(net.vd[1]->x, 0.1);
  EXPECT_DOUBLE_EQ(net.vd[1]->y, 0.2);
  EXPECT_DOUBLE_EQ(net.vd[1]->z, 0.5);
  // A third token that is no number stays for the description, and z becomes 0.5.
  EXPECT_EQ(net.vd[2]->id, "long name");
  EXPECT_DOUBLE_EQ(net.vd[2]->y, 0.4);
  EXPECT_DOUBLE_EQ(net.vd[2]->z, 0.5);
  EXPECT_EQ(Description(net, 2), " ellipse [1-*]");
  // A "-" after the label is no digit: the coordinates stay, the rest is the description.
  EXPECT_DOUBLE_EQ(net.vd[3]->x, 0);
  EXPECT_EQ(Description(net, 3), " -0.5 [1-*]");
}

TEST(TimeEventsReader, NamesTitlesAndMacroLines) {
  TimeRun t;
  OpenNewSessionLog(t.p);
  // The two files differ in their number of vertices, 1 and 2, so the title and dimen show which
  // one was opened.
  testing::WriteFile(t.dir / "data.tim", "*Vertices 1\r\nAV 1 a\r\n");
  // The text starts with a UTF-8 byte order mark, which must be skipped or the *Vertices line
  // would not be recognised.
  testing::WriteFile(t.dir / "data.tm", "\xEF\xBB\xBF*Vertices 2\r\nAV 1 \"\xC3\xA9\"\r\n");
  ASSERT_TRUE(ReadTimeEventsFile(t.p, t.dir / "data"));
  // The title holds the name as it was passed, without the extension that was added to open the
  // file.
  EXPECT_EQ(t.Net().vsebina, "1. " + (t.dir / "data") + " (1)");
  ASSERT_TRUE(ReadTimeEventsFile(t.p, t.dir / "data.tm"));
  EXPECT_EQ(t.Net().dimen, 2);
  EXPECT_EQ(t.Net().vd[1]->id, "\xC3\xA9");
  const std::vector<std::string> log = CommandLines(t);
  ASSERT_GE(log.size(), 2u);
  // The second read logs its own command last, so that of the first read is one before it.
  EXPECT_EQ(log[log.size() - 2], "N 1 RDTIM \"" + (t.dir / "data") + "\" (1)");
  const std::vector<std::string>& report = t.p.Form4->Memo1.Lines();
  EXPECT_NE(std::find(report.begin(), report.end(), "2 lines read."), report.end());
}

// Parallel arcs between two vertices make the number of lines grow while the vertices stay few, so
// it is the lines that exhaust the memory budget.
std::string ManyArcs(int count) {
  std::string s = "*Vertices 2\r\nAV 1 a\r\nAV 2 b\r\n";
  for (int k = 0; k < count; ++k) s += "AA 1 2\r\n";
  return s;
}

// A refusal has to leave the program as it was: the list of networks empty, the next number unused
// and no read command in the log, since a replay of the log would otherwise repeat a read that
// made nothing.
TEST(TimeEventsReader, RefusedFilesLeaveNoNetwork) {
  const struct {
    const char* what;
    std::string text;
    std::string message;
  } cases[] = {
      {"no header", "AV 1 a\r\n", "Time events before the *Vertices line: AV 1 a"},
      {"empty file", "", "Time events file without *Vertices line!"},
      {"vertex beyond the header", "*Vertices 2\r\nAV 1 a\r\nAA 1 3\r\n", "Vertex number out of range in line: AA 1 3"},
      {"vertex 0", "*Vertices 2\r\nHV 0\r\n", "Vertex number out of range in line: HV 0"},
      {"new vertex beyond the instances", "*Vertices 2\r\nCV 1\r\nAV 4 x\r\n",
       "Vertex number out of range in line: AV 4 x"},
      // Events are read against one number of vertices: a later header with another number would leave
      // the earlier events pointing past the vertices made.
      {"a second header with fewer vertices", "*Vertices 3\r\nTI 1\r\nHV 2\r\n*Vertices 1\r\n",
       "Error in line: *Vertices 1"},
      // Nothing can begin after the end of the last time point.
      {"a vertex added after the last time point", "*Vertices 2\r\nAV 2 b\r\nTE 2147483647\r\nAV 1 a\r\n",
       "Time out of range in line: AV 1 a"},
      {"a line shown after the last time point", "*Vertices 2\r\nAE 1 2\r\nHE 1 2\r\nTE 2147483647\r\nSE 1 2\r\n",
       "Time out of range in line: SE 1 2"},
      {"more than memory", "*Vertices 2000000000\r\n", kNotEnoughMemory},
      {"lines beyond memory", ManyArcs(70000), kNotEnoughMemory},
  };
  for (const auto& c : cases) {
    TimeRun t;
    // The log is opened so that the last check of the loop can tell whether a command was written.
    OpenNewSessionLog(t.p);
    // The budget is 1048576, less than 15 for each of 70000 arcs, so the last two cases fail on
    // the budget without needing a machine short of memory.
    t.p.state.MemoryBudget = 1 << 20;
    testing::WriteFile(t.dir / "bad.tim", c.text);
    EXPECT_FALSE(ReadTimeEventsFile(t.p, t.dir / "bad.tim")) << c.what;
    EXPECT_EQ(t.p.nets.NetworkList, nullptr) << c.what;
    // A number taken by the refused network would leave a gap in the numbering of later ones.
    EXPECT_EQ(t.p.nets.NextNetworkNumber, 1) << c.what;
    // Comparing the whole list also shows that there was just one box.
    EXPECT_EQ(testing::Boxes(t), std::vector<std::string>{"Warning: " + c.message}) << c.what;
    EXPECT_TRUE(CommandLines(t).empty() || CommandLines(t).back().find("RDTIM") == std::string::npos) << c.what;
  }
  TimeRun t;
  // The name is passed without an extension, and the warning names the file with .tim added.
  EXPECT_FALSE(ReadTimeEventsFile(t.p, t.dir / "missing"));
  EXPECT_EQ(testing::Boxes(t), std::vector<std::string>{"Warning: Cannot open file " + (t.dir / "missing.tim")});
  // The network current before a failed read stays current.
  TimeRun kept;
  kept.p.state.MemoryBudget = 1 << 20;
  // The address is kept to show below that the same network object is still current, not an equal
  // one.
  Network& before = testing::MakeNetwork(kept, 3, {});
  testing::WriteFile(kept.dir / "big.tim", ManyArcs(70000));
  EXPECT_FALSE(ReadTimeEventsFile(kept.p, kept.dir / "big.tim"));
  EXPECT_EQ(kept.p.nets.CurrentNetwork, &before);
  // A null nasl shows that no half-read network was linked behind the first.
  EXPECT_EQ(before.nasl, nullptr);
  // At the edges of the range of times what is still a time is read.
  TimeRun edge;
  // 2147483647 is the largest 32-bit int. A record may start there under TI, but not after TE with
  // the same number, which would need a start one later. The step back to TI 5 is accepted too.
  ASSERT_TRUE(edge.ReadEvents(2, {"TI 2147483647", "AV 1 a", "TE 2147483647", "HV 1", "TI 5", "AV 2 b"}));
  EXPECT_EQ(edge.Net().vd[1]->opis->text.find("2147483648"), std::string::npos);
  // An instance made by CV may be introduced by AV.
  TimeRun ok;
  // CV 1 makes vertex 3, so AV 3 is in range although the header says 2; with the same single CV,
  // AV 4 is refused in the table above.
  ASSERT_TRUE(ok.ReadEvents(2, {"AV 1 a", "CV 1", "AV 3 z"}));
  EXPECT_EQ(ok.Net().vd[3]->id, "z");
}

// Every prefix of a file with every event code is read whole or refused whole.
TEST(TimeEventsReader, TruncatedFilesAreReadOrRefusedWhole) {
  const std::string text = testing::ReadFile(std::string(TULVO_TEST_DATA) + "/../../fuzz/corpus/timeevents/events.tim");
  ASSERT_FALSE(text.empty());
  // The cuts run from the empty text to the whole file, both included.
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    TimeRun t;
    testing::WriteFile(t.dir / "cut.tim", text.substr(0, cut));
    const bool ok = ReadTimeEventsFile(t.p, t.dir / "cut.tim");
    if (!ok) {
      EXPECT_EQ(t.p.nets.NetworkList, nullptr) << cut;
      continue;
    }
    EXPECT_EQ(testing::CheckNetwork(t.Net()), "") << cut;
    for (int v = 1; v <= t.Net().dimen; ++v) {
      const std::string d = Description(t.Net(), v);
      // A vertex that no event has introduced yet may have an empty description; a longer one must
      // end with its closed bracket, also when the file breaks off in the middle.
      EXPECT_TRUE(d.empty() || d.back() == ']') << cut << " vertex " << v;
    }
    for (const std::string& l : LabelledLines(t.Net())) EXPECT_EQ(l.back(), ']') << cut << " " << l;
  }
}

// ---- time records

TEST(TimeRecords, IntervalsAndTheirEnds) {
  RangeList r;
  ParseRangeList("v [1-5,7-*]", r);
  // The text before the bracket is ignored, and "*" becomes kOpenRangeEnd.
  EXPECT_EQ(r, (RangeList{{1, 5}, {7, kOpenRangeEnd}}));
  int m = 0;
  // An open interval counts with its start alone: 1-* gives 1, beside 3-3 the result is 3, and an
  // empty list leaves 0.
  LastFiniteTimePoint({RangeList{{1, kOpenRangeEnd}}, RangeList{{3, 3}}}, m);
  EXPECT_EQ(m, 3);
  m = 0;
  LastFiniteTimePoint({RangeList{{1, kOpenRangeEnd}}}, m);
  EXPECT_EQ(m, 1);
  m = 0;
  LastFiniteTimePoint({RangeList{}}, m);
  EXPECT_EQ(m, 0);
  // Of the two intervals that start at 5 the first is found. None ends at 5, which also requires
  // that parsing drops the 1-5 left in r from the first list.
  ParseRangeList("[1-4,5-8,5-9]", r);
  ASSERT_NE(FindIntervalStartingAt(5, r), nullptr);
  EXPECT_EQ(*FindIntervalStartingAt(5, r), (RangeItem{5, 8}));
  EXPECT_EQ(FindIntervalEndingAt(5, r), nullptr);
}

// Each failing call stops at its first finding and shows one box, so three calls give three boxes.
// Vertices are checked before lines.
TEST(TimeRecords, CheckNamesTheFirstVertexOrLineWithout) {
  TestRun t;
  Network& net = testing::MakeNetwork(t, 3, {{1, 2, false, 1, 1, "a [1-*]"}, {3, 2, false, 1, 1, "b"}});
  EXPECT_FALSE(CheckNetworkTimeRecords(t.p));  // all vertices share an empty description
  // Each vertex gets a cell of its own; changing the text in the shared cell would change it for
  // all three.
  net.vd[1]->opis = NewDescCell(" [1-*]");
  net.vd[2]->opis = NewDescCell("x ]1-3[");  // the order of the brackets is not checked
  net.vd[3]->opis = NewDescCell(" [2]");
  EXPECT_FALSE(CheckNetworkTimeRecords(t.p));
  // A loop with a valid record must not hide the line that lacks one: the third box equals the
  // second. That arc runs from 3 to 2, but the message puts the smaller number first.
  AddLine(net, 1, 1, 1, 1, 1, true, "c [1-*]");
  EXPECT_FALSE(CheckNetworkTimeRecords(t.p));
  EXPECT_EQ(testing::Boxes(t), (std::vector<std::string>{"Warning: Vertex 1 does not have valid time record!",
                                                         "Warning: Line connecting vertices 2 and 3 does not have valid time record!",
                                                         "Warning: Line connecting vertices 2 and 3 does not have valid time record!"}));
  TestRun none;
  testing::MakeNetwork(none, 1, {});
  none.p.nets.CurrentNetwork->vd[1]->opis = NewDescCell("[1]");
  EXPECT_TRUE(CheckNetworkTimeRecords(none.p));
}

// ---- writer

struct WriteRun : TimeRun {
  // EXPECT is used because the ASSERT macros of gtest need a function that returns void. The name
  // comes without .tim, which the writer adds.
  std::vector<std::string> Write(const std::string& name = "out") {
    EXPECT_TRUE(WriteTimeEventsFile(p, dir / name));
    std::vector<std::string> lines;
    LoadLines(dir / (name + ".tim"), lines);
    return lines;
  }
};

TEST(TimeEventsWriter, EventsUnderTheirTimePoints) {
  WriteRun t;
  OpenNewSessionLog(t.p);
  // The first arc starts at 1 although its end vertex 2 starts at 2; the writer goes by each
  // record alone and puts the arc under TI 1.
  Network& net = testing::MakeNetwork(t, 5, {{5, 2, false, 1.5, 3, " [1-*]"}, {5, 2, false, 1.5, 1, " [3-6]"},
                                             {2, 4, true, 2, 1, "friends [2-2,4-*]"}});
  net.vd[1]->opis = NewDescCell(" [1-*]");
  Vertex& v2 = *net.vd[2];
  v2.id = "a";
  v2.x = 0.1;
  v2.y = 0.2;
  v2.z = 0.5;
  v2.opis = NewDescCell(" box [2-4,7-*]");
  for (int v = 3; v <= 5; ++v) net.vd[size_t(v)]->opis = NewDescCell(" [1-*]");
  // An interval gives a start under TI and, unless it is open, an end under TE. The first start
  // adds and later ones show: vertex 2 with 2-4,7-* gives AV at 2, HV at 4 and SV at 7. For one
  // time the TI block precedes the TE block, so edge 2-4 with 2-2 is added before it is hidden.
  EXPECT_EQ(t.Write(), (std::vector<std::string>{
                           "*Vertices 5", "*Events", "TI 1", "AV 1 \"v1\"     0.0000    0.0000    0.5000",
                           "AV 3 \"v3\"     0.0000    0.0000    0.5000", "AV 4 \"v4\"     0.0000    0.0000    0.5000",
                           "AV 5 \"v5\"     0.0000    0.0000    0.5000", "AA:3 5 2 1.5000", "TI 2",
                           "AV 2 \"a\"     0.1000    0.2000    0.5000 box", "AE 2 4 2.0000friends", "TE 2", "HE 2 4",
                           "TI 3", "AA 5 2 1.5000", "TI 4", "SE 2 4", "TE 4", "HV 2", "TE 6", "HA 5 2", "TI 7",
                           "SV 2"}));
  EXPECT_EQ(CommandLines(t).back(), "N 1 WTIM \"" + (t.dir / "out.tim") + "\" (5)");
}

TEST(TimeEventsWriter, AllFromOneIsOneBlockAndNamesGetTheirExtension) {
  WriteRun t;
  Network& net = testing::MakeNetwork(t, 2, {{1, 2, true, 1, 1, " [1-*]"}});
  for (int v = 1; v <= 2; ++v) net.vd[size_t(v)]->opis = NewDescCell(" [1-*]");
  const std::vector<std::string> lines = t.Write();
  // Vertices and line start together, so they share one time line, and open intervals need no TE.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "TI 1"), 1);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& s) { return s.rfind("TE", 0) == 0; }), 0);
  // The writer adds .tim even to .tm, while the reader opens data.tm under that very name.
  ASSERT_TRUE(WriteTimeEventsFile(t.p, t.dir / "data.tm"));
  EXPECT_TRUE(std::filesystem::exists(t.dir / "data.tm.tim"));
}

// Random records with increasing intervals from 1 on, without parallel lines of one kind and relation:
// written and read back, every vertex and line has its record, data and label again.
TEST(TimeEventsWriter, RandomTemporalNetworksReadBackToTheSameRecords) {
  // The fixed seed gives the same networks in each run, so a failing round can be repeated.
  std::mt19937 rng(7);
  auto record = [&](std::string text) {
    int t = 1 + int(rng() % 3);
    const int parts = 1 + int(rng() % 3);
    text += " [";
    for (int k = 0; k < parts; ++k) {
      if (k) text += ",";
      // The end is drawn even when "*" is written instead.
      const int end = t + int(rng() % 4);
      text += std::to_string(t);
      // Just the last interval may be open, since one after it would overlap.
      if (k == parts - 1 && rng() % 2) {
        text += "-*";
      } else {
        text += "-" + std::to_string(end);
      }
      // The next interval starts 1 to 3 after the end: after 2-3 it starts at 4, 5 or 6. Adjacent
      // intervals such as 2-3,4-5 must come back unmerged.
      t = end + 1 + int(rng() % 3);
    }
    return text + "]";
  };
  // The words are empty or begin with a space, the form that descriptions have after reading.
  const char* words[] = {"", " box", " ellipse x_fact 2", " it's \xC3\xA9t\xC3\xA9"};
  for (int round = 0; round < 40; ++round) {
    for (bool utf8 : {false, true}) {
      WriteRun t;
      t.p.Form9->SaveUnicode.SetChecked(utf8);
      const int n = 1 + int(rng() % 7);
      NewCurrentNetwork(t.p.nets, n, 0);
      Network& net = *t.p.nets.CurrentNetwork;
      std::vector<std::string> vertices;
      for (int v = 1; v <= n; ++v) {
        Vertex& rec = *net.vd[size_t(v)];
        rec.id = "v'" + std::to_string(v) + "\xC3\xA9";
        // Four decimals are what the file holds; finer values would come back rounded. They are
        // not negative, because a minus after the label begins the description.
        rec.x = int(rng() % 10000) / 10000.0;
        rec.y = int(rng() % 10000) / 10000.0;
        rec.z = int(rng() % 10000) / 10000.0;
        rec.opis = NewDescCell(record(words[rng() % 4]));
        vertices.push_back(rec.id + " " + RealToText(rec.x, 0, 4) + " " + RealToText(rec.y, 0, 4) + " " +
                           RealToText(rec.z, 0, 4) + " |" + rec.opis->text);
      }
      std::set<std::string> kinds;
      for (int k = 0; k < 12; ++k) {
        const int a = 1 + int(rng() % n), b = 1 + int(rng() % n), r = 1 + int(rng() % 2);
        const bool edge = rng() % 2;
        // An edge is the same from both sides, an arc is not: 3 and 1 in relation 2 give "1-3/2"
        // as an edge and "3>1/2" as an arc. A repeated key is skipped, since events name a line by
        // its ends, kind and relation.
        const std::string key = edge ? std::to_string(std::min(a, b)) + "-" + std::to_string(std::max(a, b))
                                     : std::to_string(a) + ">" + std::to_string(b);
        if (!kinds.insert(key + "/" + std::to_string(r)).second) continue;
        // Values run from -5 to 14.99 in hundredths. A 0 is replaced because the reader makes no
        // line of value 0.
        double value = int(rng() % 2000) / 100.0 - 5;
        if (value == 0) value = 1;
        AddLine(net, a, b, 1, r, value, edge, record(words[rng() % 4]));
      }
      // The file lists lines by time, so the order of the list can change on reading; both sides
      // are sorted.
      const std::vector<std::string> lines = testing::Sorted(LabelledLines(net));
      t.Write("r");
      ASSERT_TRUE(ReadTimeEventsFile(t.p, t.dir / "r.tim"));
      // The network just read is now the current one; net still refers to the one that was
      // written.
      const Network& back = t.Net();
      ASSERT_EQ(back.dimen, n);
      for (int v = 1; v <= n; ++v) {
        const Vertex& rec = *back.vd[size_t(v)];
        EXPECT_EQ(rec.id + " " + RealToText(rec.x, 0, 4) + " " + RealToText(rec.y, 0, 4) + " " +
                      RealToText(rec.z, 0, 4) + " |" + Description(back, v),
                  vertices[size_t(v - 1)])
            << "round " << round << " vertex " << v;
      }
      EXPECT_EQ(testing::Sorted(LabelledLines(back)), lines) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace tulvo
