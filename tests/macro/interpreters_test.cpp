/*
 * Checks the macro interpreters, from the parsing of single operands up to whole lines that read,
 * change, write and dispose of objects. The integer and keyword-row tests call the helpers
 * directly; the others build a MacroRun, put objects or input files in place, and feed it text
 * through RunLine for one line or Play for several. The outcome is then read from the return
 * value, the boxes shown, the logged lines, the object lists with their number counters, and the
 * files written. Answers to dialogs have to be queued before the line runs. The closing tests
 * repeat one script for five kinds of object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macro/interpreters.h"
#include "macro_testing.h"
#include "mainwindow/unit1.h"
#include "model/cluster.h"
#include "model/hierarchy.h"
#include "model/vector.h"

namespace tulvo {
namespace {

using testing::kAbnormal;
using testing::Lines;
using testing::MacroRun;
using testing::ReadFile;
using testing::WriteFile;
using tk::Answer;
using testing::Strings;

// Parsing stops at the first character that cannot continue the number, and text with no leading
// number gives 0. An integer too large for 32 bits is held at 2147483647. An exponent counts only
// if it has digits, so "2.5e2x" is 250 but "3e" is 3.
TEST(MacroOperands, NumbersAreTheirLeadingDigits) {
  EXPECT_EQ(MacroInteger(""), 0);
  EXPECT_EQ(MacroInteger("42"), 42);
  EXPECT_EQ(MacroInteger("12abc"), 12);
  EXPECT_EQ(MacroInteger("x12"), 0);
  EXPECT_EQ(MacroInteger("-7"), -7);
  EXPECT_EQ(MacroInteger("99999999999"), 2147483647);
  EXPECT_DOUBLE_EQ(MacroReal("-1.5000"), -1.5);
  EXPECT_DOUBLE_EQ(MacroReal("2.5e2x"), 250);
  EXPECT_DOUBLE_EQ(MacroReal("3e"), 3);
  EXPECT_DOUBLE_EQ(MacroReal("."), 0);
  EXPECT_DOUBLE_EQ(MacroReal("nan"), 0);
}

// Reals taken with the range scanner's separators keep a sign that no digit precedes, and an exponent
// keeps its sign; a "-" after a digit still separates two numbers.
TEST(MacroOperands, RealsKeepTheirSignAndTheirExponent) {
  MacroRun r;
  const MacroRunState run = FileRunState(r.p);
  struct Case {
    std::string line;
    std::vector<double> reals;
  };
  // The reals are listed in the order in which Real() takes them from the line. In "0.5e- 7" no
  // digit follows the exponent sign, so the scan gives 0.5 and then 7. In "x-3 " the x yields 0,
  // the sign stays with the 3, and reading past the last number yields 0 again.
  const Case cases[] = {
      {"[-2.500] (5)", {-2.5, 5}},
      {"[2-5]", {2, 5}},
      {"1.5-2.5 -3", {1.5, 2.5, -3}},
      {"[-10 -0.5,0,1]", {-10, -0.5, 0, 1}},
      {"1e-05 2E-3 4e+2 -1e-300", {1e-05, 2e-3, 400, -1e-300}},
      {"0.5e- 7", {0.5, 7}},
      {"(-.25)|-0.125/8", {-0.25, -0.125, 8}},
      {"x-3 ", {0, -3, 0}},
  };
  for (const Case& c : cases) {
    // A fresh MacroLine per case starts at the beginning of its text; successive Real() calls then
    // move along it.
    MacroLine m{r.p, run, c.line};
    for (double x : c.reals) EXPECT_EQ(m.Real(), x) << c.line;
  }
}

TEST(MacroKeywords, PrefixRowsCompareTheirFirstCharacters) {
  // The second field is the number of characters to compare, with 0 meaning the whole word.
  // INFONET has 7 letters, so 7 accepts any word that starts with it. TRIADS has 6, so comparing 7
  // characters takes in the end of the word and makes the match exact.
  const KeywordRow whole{"DN", 0, nullptr}, prefix{"INFONET", 7, nullptr}, exact{"TRIADS", 7, nullptr};
  EXPECT_TRUE(KeywordMatches(whole, "DN"));
  EXPECT_FALSE(KeywordMatches(whole, "DN1"));
  EXPECT_TRUE(KeywordMatches(prefix, "INFONET2"));
  EXPECT_FALSE(KeywordMatches(prefix, "INFONE"));
  EXPECT_TRUE(KeywordMatches(exact, "TRIADS"));
  EXPECT_FALSE(KeywordMatches(exact, "TRIADSX"));
}

TEST(NetworkLines, KeywordsAreComparedAsWrittenAndEndAtASeparator) {
  for (const char* line : {"N 1 rdn \"a.net\"", "N 1 SHP-1N 1 2"}) {
    MacroRun r;
    r.AddNetwork(2);
    EXPECT_FALSE(r.RunLine(line)) << line;
    // The message quotes the complete line, not just the keyword that failed.
    EXPECT_EQ(r.Boxes(), Strings({"Information: Unknown command: " + std::string(line), kAbnormal}));
    EXPECT_EQ(r.p.nets.NextNetworkNumber, 2);
  }
}

TEST(NetworkLines, ReadWriteAndDisposeANetwork) {
  MacroRun r;
  const std::string net = Lines({"*Vertices 3", "1 \"a\"", "2 \"b\"", "3 \"c\"", "*Edges", "1 2 1"});
  WriteFile(r.dir / "in.net", net);
  // The line asks for number 4, but the network read becomes number 1, which is why the following
  // lines address it as 1.
  const std::string in = r.dir / "in.net", out = r.dir / "out.net";
  EXPECT_TRUE(r.Play(Lines({"N 4 RDN \"" + in + "\" (3)", "N 1 WN \"" + out + "\" 3 (3)", "N 1 DN  (3)"})));
  EXPECT_TRUE(r.Boxes().empty());
  // The operand 3 after the file name selects the list form: the edge read as "1 2 1" comes back
  // under *Edgeslist as "1 2".
  EXPECT_EQ(ReadFile(out), Lines({"*Vertices 3", "1 \"a\"", "2 \"b\"", "3 \"c\"", "*Edgeslist", "1 2"}));
  EXPECT_EQ(r.p.nets.NetworkList, nullptr);
  EXPECT_EQ(r.p.nets.NextNetworkNumber, 2);  // DN keeps the counter
  std::vector<std::string> logged = r.LoggedLines();
  // The entries at 1, 3 and 4 are the command lines; the size is asserted first so that the
  // indexing below stays in range.
  ASSERT_EQ(logged.size(), 5u);
  EXPECT_EQ(logged[1], "N 1 RDN \"" + in + "\" (3)");
  EXPECT_EQ(logged[3], "N 1 WN \"" + out + "\" 3 (3)");
  EXPECT_EQ(logged[4], "N 1 DN  (3)");
}

TEST(NetworkLines, DisposingWithDn1GivesTheNumberBack) {
  MacroRun r;
  r.AddNetwork(2);
  r.AddNetwork(4);
  EXPECT_TRUE(r.RunLine("N 2 DN1  (4)"));
  // Two networks bring the counter to 3, and DN1 on number 2 takes it back to 2, whereas DN would
  // leave it at 3.
  EXPECT_EQ(r.p.nets.NextNetworkNumber, 2);
  EXPECT_EQ(r.LoggedLines(), Strings({"N 2 DN1  (4)"}));
}

TEST(NetworkLines, VertexLabelsFromAFileGoOnANewCopy) {
  MacroRun r;
  r.AddNetwork(3);  // default labels v1 .. v3
  WriteFile(r.dir / "labels.net", Lines({"*Vertices 3", "1 \"a\"", "2 \"b\"", "3 \"c\""}));
  EXPECT_TRUE(r.RunLine("N 2 ADDLABNET 1 \"" + (r.dir / "labels.net") + "\" 1 (3)"));
  Network* copy = r.p.nets.CurrentNetwork;
  // The labelled network is a separate object from the head of the list, so the original can still
  // be inspected afterwards. Vertices in vd are counted from 1.
  ASSERT_NE(copy, r.p.nets.NetworkList);
  EXPECT_EQ(copy->vd[1]->id, "a");
  EXPECT_EQ(copy->vd[3]->id, "c");
  EXPECT_EQ(r.p.nets.NetworkList->vd[1]->id, "v1") << "the network itself keeps its labels";
}

TEST(NetworkLines, AFileOperandQuestionMarkAsksAlsoOutsideMacroPlay) {
  MacroRun r;
  WriteFile(r.dir / "q.net", Lines({"*Vertices 2", "*Arcs", "1 2 1"}));
  // The answer must be queued before Play, because the question mark opens the file dialog while
  // the line runs.
  r.dialogs.Expect(Answer::File("q.net"));
  EXPECT_TRUE(r.Play(Lines({"N 1 RDN \"?\" (2)"})));
  ASSERT_NE(r.p.nets.CurrentNetwork, nullptr);
  EXPECT_EQ(r.p.nets.CurrentNetwork->dimen, 2);
  EXPECT_EQ(r.dialogs.shown.at(0).kind, "OpenFile");
  // A cancelled dialog stops the run.
  MacroRun c;
  c.dialogs.Expect({Answer::Cancel});
  // The question mark works without quotes too.
  EXPECT_FALSE(c.Play(Lines({"N 1 RDN ? (2)", "MSG after"})));
  EXPECT_EQ(c.Boxes().back(), kAbnormal);
}

// The run says which operand named nothing, not only that it ended.
TEST(NetworkLines, AnUnmappedOperandStopsTheRunNamingIt) {
  MacroRun r;
  r.AddNetwork(3);
  r.AddPartition({0, 1, 0});
  EXPECT_FALSE(r.RunLine("N 1 2MODE 1 5"));
  EXPECT_EQ(r.Boxes(), Strings({"Warning: Partition 5 not found!", kAbnormal}));
  EXPECT_EQ(r.p.nets.CurrentNetwork->oznaka_tabele, 1);  // mapped before the failing operand: stays current
  // Partition 1 exists, yet after the failed lookup no partition is current. dimen2 stays 0
  // because the line stops before the split is made.
  EXPECT_EQ(r.p.Partitions.CurrentPartition, nullptr);
  EXPECT_EQ(r.p.nets.CurrentNetwork->dimen2, 0);
}

TEST(NetworkLines, RenamingKeepsTheSizeAndLogsTheNameAsWritten) {
  MacroRun r;
  for (int i = 0; i < 7; ++i) r.AddNetwork(4);
  // The blanks before the name are dropped. The log keeps the entity as typed, while the title
  // shows it decoded to an apostrophe.
  EXPECT_TRUE(r.RunLine("N 7 NETNAME   it&#39;s mine"));
  EXPECT_TRUE(r.RunLine("N 3 NETNAME"));
  EXPECT_EQ(r.p.nets.CurrentNetwork->oznaka_tabele, 3);
  // An empty name is accepted: the title then has two blanks between the number and the size, and
  // the logged line ends in a blank.
  EXPECT_EQ(r.p.nets.CurrentNetwork->vsebina, "3.  (4)");
  EXPECT_EQ(r.LoggedLines(), Strings({"N 7 NETNAME it&#39;s mine", "N 3 NETNAME "}));
  // Network 3 is current by now, so number 7 has to be found by walking the list; the walk relies
  // on the seven networks added above.
  Network* n = r.p.nets.NetworkList;
  while (n->oznaka_tabele != 7) n = n->nasl;
  EXPECT_EQ(n->vsebina, "7. it's mine (4)");
}

TEST(NetworkLines, TwoModeCountsTheLeadingVerticesOfClassZero) {
  // Counting stops at the first class other than 0, so {0, 0, 1, 0} gives 2 and the later zero is
  // not counted. It also stops at the shorter of partition and network: two zeros give 2 for four
  // vertices, and six zeros give 4.
  struct Case { std::initializer_list<int> classes; int rows; } cases[] = {
      {{0, 0, 1, 0}, 2}, {{1, 0, 0, 0}, 0}, {{0, 0, 0, 0}, 4}, {{0, 0}, 2}, {{0, 0, 0, 0, 0, 0}, 4}};
  for (const Case& c : cases) {
    MacroRun r;
    r.AddNetwork(4);
    r.AddPartition(c.classes);
    EXPECT_TRUE(r.RunLine("N 1 2MODE 1 1"));
    EXPECT_EQ(r.p.nets.CurrentNetwork->dimen2, c.rows);
    // Unlike reading or disposing, this line leaves nothing in the log.
    EXPECT_TRUE(r.LoggedLines().empty());
  }
}

TEST(NetworkLines, SizeCheckAsksOnlyAboveTheLimit) {
  {
    MacroRun r;
    r.AddNetwork(100);
    // A network exactly at the limit passes without a question; 101 vertices is the first size
    // that asks.
    EXPECT_TRUE(r.RunLine("N 1 WARN 100"));
    EXPECT_TRUE(r.Boxes().empty());
  }
  {
    MacroRun r;
    r.AddNetwork(101);
    // The question is whether to stop, so No lets the run go on and Yes ends it as abnormal.
    r.dialogs.Expect({Answer::No});
    EXPECT_TRUE(r.RunLine("N 1 WARN 100"));
    EXPECT_EQ(r.Boxes(), Strings({"YesNo: Network has 101 vertices. Stop macro execution?"}));
  }
  MacroRun r;
  r.AddNetwork(101);
  r.dialogs.Expect({Answer::Yes});
  EXPECT_FALSE(r.Play(Lines({"NETBEGIN 1", "", "N 10000000 WARN 100", "MSG after"})));
  EXPECT_EQ(r.Boxes(), Strings({"YesNo: Network has 101 vertices. Stop macro execution?", kAbnormal}));
}

TEST(NetworkLines, WritingWithAClusterLeavesTheClusterCurrentAndTheDrawingLimit) {
  MacroRun r;
  r.AddNetwork(2);
  NewCluster(r.p, r.p.Clusters.ClusterList, r.p.Clusters.CurrentCluster);
  NewCluster(r.p, r.p.Clusters.ClusterList, r.p.Clusters.CurrentCluster);
  // Taken before the run, so the check compares against the program's own setting and not a fixed
  // number.
  const int limit = r.p.state.MaxVerticesToDraw;
  const std::string out = r.dir / "c.net";
  EXPECT_TRUE(r.RunLine("N 1 WNC \"" + out + "\" 1 3 (2)"));
  // Cluster 1 is current afterwards although two clusters were added.
  EXPECT_EQ(r.p.Clusters.CurrentCluster->oznaka_tabele, 1);
  EXPECT_EQ(r.p.state.MaxVerticesToDraw, limit);
  EXPECT_EQ(ReadFile(out), Lines({"*Vertices 2", "1 \"v1\"", "2 \"v2\""}));
}

TEST(NetworkLines, ProjectFilesAreWrittenAndReadBack) {
  MacroRun r;
  r.AddNetwork(2);
  r.AddPartition({1, 2});
  const std::string tuv = r.dir / "all.tuv";
  EXPECT_TRUE(r.RunLine("N 9999 WRTUV \"" + tuv + "\""));
  EXPECT_TRUE(r.RunLine("N 9999 RDTUV \"" + tuv + "\""));
  // Both counters stood at 2 before the file was read. Reaching 3 shows that the objects read back
  // are added beside the existing ones, not put in their place.
  EXPECT_EQ(r.p.nets.NextNetworkNumber, 3);
  EXPECT_EQ(r.p.Partitions.NextPartitionNumber, 3);
}

// Each kind's own lines: read a file, write it under a new name (the writer's form of the same content),
// dispose of the object, with the line that each step logs.
struct KindCase {
  const char* kind;       // the kind letter
  const char* read;       // keyword of reading, writing, disposing, disposing with the number given back
  const char* write;
  const char* dispose;
  const char* dispose1;
  const char* ext;
  // Serves both as the input file and as the expected output, so it must already be in the exact
  // form that the writer produces.
  std::string content;
  // A non-empty value needs its own leading blank, because it is joined directly to the closing
  // quote of the file name.
  const char* writeMode;  // an operand after the file name, or ""
  // The number shown in parentheses at the end of the lines; for the cluster case it is 2, the
  // count of its entries.
  int size;
};

// The fixture holds no state; each test takes its KindCase from GetParam and builds its own
// MacroRun.
class ObjectLines : public ::testing::TestWithParam<KindCase> {};

// Partitions and permutations share one owner but are numbered separately, so C and P read
// different counters. Any letter not listed falls through to the hierarchies.
int NextNumber(const Program& p, char kind) {
  switch (kind) {
    case 'C': return p.Partitions.NextPartitionNumber;
    case 'P': return p.Partitions.NextPermutationNumber;
    case 'V': return p.Vectors.NextVectorNumber;
    case 'S': return p.Clusters.NextClusterNumber;
    default: return p.Hierarchies.NextHierarchyNumber;
  }
}

TEST_P(ObjectLines, ReadWriteDispose) {
  const KindCase& c = GetParam();
  const std::string k = c.kind;
  MacroRun r;
  const std::string in = r.dir / ("in" + std::string(c.ext)), out = r.dir / ("out" + std::string(c.ext));
  const std::string size = " (" + std::to_string(c.size) + ")";
  WriteFile(in, c.content);
  // The head number of a read is ignored: the object read gets the next free number.
  EXPECT_TRUE(r.Play(Lines({k + " 4 " + c.read + " \"" + in + "\"" + size,
                            k + " 4 " + c.read + " \"" + in + "\"" + size,
                            k + " 2 " + c.write + " \"" + out + "\"" + c.writeMode + size,
                            k + " 2 " + c.dispose + "  " + size, k + " 1 " + c.dispose1 + "  " + size})));
  EXPECT_TRUE(r.Boxes().empty());
  EXPECT_EQ(ReadFile(out), c.content);
  EXPECT_EQ(NextNumber(r.p, c.kind[0]), 2);  // read 1 and 2; 2 disposed keeping it, then 1 given back
  std::vector<std::string> logged;
  // Message lines are left out, so that only the command lines are compared.
  for (const std::string& l : r.LoggedLines())
    if (l.rfind("Msg ", 0) != 0) logged.push_back(l);
  // The log shows the numbers really given, 1 and 2, in place of the 4 in the script. The three
  // blanks before the size in the dispose lines shrink to one.
  EXPECT_EQ(logged, Strings({k + " 1 " + c.read + " \"" + in + "\"" + size,
                                  k + " 2 " + c.read + " \"" + in + "\"" + size,
                                  k + " 2 " + c.write + " \"" + out + "\"" + c.writeMode + size,
                                  k + " 2 " + c.dispose + " " + size, k + " 1 " + c.dispose1 + " " + size}));
}

TEST_P(ObjectLines, QuestionMarkReadsThroughTheDialog) {
  const KindCase& c = GetParam();
  MacroRun r;
  WriteFile(r.dir / ("in" + std::string(c.ext)), c.content);
  r.dialogs.Expect(Answer::File("in" + std::string(c.ext)));
  // No size follows the operand here, and the line still reads one object, which moves the counter
  // to 2.
  EXPECT_TRUE(r.RunLine(std::string(c.kind) + " 1 " + c.read + " \"?\""));
  EXPECT_EQ(r.dialogs.shown.at(0).kind, "OpenFile");
  EXPECT_EQ(NextNumber(r.p, c.kind[0]), 2);
}

TEST_P(ObjectLines, AnObjectThatDoesNotExistStopsTheRun) {
  const KindCase& c = GetParam();
  MacroRun r;
  EXPECT_FALSE(r.RunLine(std::string(c.kind) + " 3 " + c.dispose + "  (1)"));
  // Must be an assertion, since both boxes are indexed below. Only the start and the end of the
  // warning are compared, because the word between them depends on the kind.
  ASSERT_EQ(r.Boxes().size(), 2u);
  EXPECT_EQ(r.Boxes()[0].rfind("Warning: ", 0), 0u);
  EXPECT_NE(r.Boxes()[0].find(" 3 not found!"), std::string::npos) << r.Boxes()[0];
  EXPECT_EQ(r.Boxes()[1], kAbnormal);
}

// The kind letter becomes the suffix of the test name, so it has to be unique among the cases and
// valid in an identifier.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ObjectLines,
    ::testing::Values(
        KindCase{"C", "RDC", "WC", "DC", "DC1", ".clu", Lines({"*Vertices 3", "1", "2", "1"}), "", 3},
        KindCase{"P", "RDP", "WP", "DP", "DP1", ".per", Lines({"*Vertices 3", "3", "1", "2"}), "", 3},
        KindCase{"V", "RDV", "WV", "DV", "DV1", ".vec",
                 Lines({"*Vertices 3", "0.5000000", "-2.0000000", "1.2500000"}), " 0", 3},
        KindCase{"S", "RDS", "WS", "DS", "DS1", ".cls", Lines({"         4", "         2"}), "", 2},
        KindCase{"H", "RDH", "WH", "DH", "DH1", ".hie",
                 Lines({" +\"Root\" 0 0.000 3 \"\"", "   +\"a\" 0 1.000 2 \"\"", "     *         1",
                        "     *         2", "   *         3"}),
                 "", 3}),
    [](const auto& info) { return std::string(info.param.kind); });

}  // namespace
}  // namespace tulvo
