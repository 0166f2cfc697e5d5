// The R and SPSS bridges and the tab-delimited tables: the scripts and tables written for small networks,
// partitions and vectors, what is started (recorded, never run through a shell), the messages, the
// macro lines, and the generated R script run in R itself where R is installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/statbridges.h"
#include "files/tabexport.h"
#include "fixture.h"
#include "macro/macro_testing.h"
#include "mainwindow/unit1.h"
#include "model/cluster.h"
#include "model/intlist.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/readfor.h"
#include "model/text.h"
#include "model/vector.h"
#include "toolkit/platform.h"

namespace tulvo {
namespace {

using testing::MacroRun;
using testing::ReadFile;
using testing::Strings;

// Cuts the text at each CR LF. The terminator of the last line adds no empty entry, while empty
// lines in between are kept: "a\r\n\r\nb\r\n" gives "a", "" and "b". A lone LF stays inside its
// line, so a file with the wrong line ends fails the comparisons.
Strings SplitLines(const std::string& text) {
  Strings out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

// Matches a whole line exactly, not a part of one, so a trailing blank or another number format
// counts as a difference.
bool Has(const Strings& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A run whose program starts are recorded instead of made.
struct Bridge : MacroRun {
  std::vector<tk::ProgramLaunch> started;
  // What the replaced launcher answers. Set it to false to act out a program that is located but
  // does not start.
  bool startSucceeds = true;
  Bridge() {
    // The hook captures this, so a Bridge has to stay where it was built for as long as its
    // program object may start something. A start is recorded before the answer is given, so
    // started also holds the starts that are reported as failed.
    p.Form1->Tools.Launch = [this](const tk::ProgramLaunch& l) {
      started.push_back(l);
      return startSucceeds;
    };
  }
  // Paths the user located in this run start without a question.
  void Locate(const std::string& r, const std::string& spss) {
    // The path goes into two places: the settings say which program to use, and Confirmed marks it
    // as located in this run, which is what lets the start go ahead without a question.
    p.Form1->Settings.RGui = r;
    p.Form1->Settings.Spss = spss;
    p.Form1->Tools.Confirmed.insert(r);
    p.Form1->Tools.Confirmed.insert(spss);
  }
  // Reads the file again on each call, so a result kept from an earlier export does not change
  // when a later export overwrites the file.
  Strings File(const std::string& name) const { return SplitLines(ReadFile(dir / name)); }
  // Labels go to vertices 1, 2, ... in order, because vd is indexed from 1. Give at most n labels.
  Network& Labelled(int n, std::initializer_list<const char*> labels) {
    Network& net = AddNetwork(n);
    int v = 1;
    for (const char* l : labels) net.vd[size_t(v++)]->id = l;
    return net;
  }
  vec& AddVector(std::initializer_list<double> values, const std::string& name = "vals") {
    // A reference to the current-vector pointer, not a copy: NewVector sets it, and from then on
    // cur means the vector just made.
    kazvec& cur = p.Vectors.CurrentVector;
    NewVector(p, p.Vectors.VectorList, cur, int(values.size()));
    int i = 1;
    for (double x : values) cur->p[size_t(i++)] = x;
    // Builds the title in the form "number. name (size)", so {3, 3.25} as the first vector becomes
    // "1. vals (2)". The exporters take their labels and column heads from this text.
    cur->vsebina = IntToText(cur->oznaka_tabele) + ". " + name + " (" + IntToText(cur->dimen) + ")";
    return *cur;
  }
  // Makes the current cluster out of the given numbers. The exports that select by cluster read
  // them as object numbers, not as vertices. The member count is kept here by hand, next to the
  // circular list.
  void ClusterOf(std::initializer_list<int> members) {
    MakeEmptyCluster(p);
    skupina* c = p.Clusters.CurrentCluster;
    for (int m : members) {
      AppendCircular(c->k, m);
      ++c->dimen;
    }
  }
};

// ---------------------------------------------------------------- R

TEST(RBridge, ScriptHoldsTheMatricesVectorsAndHelpersAndRIsStartedWithItsProfile) {
  Bridge b;
  b.Locate("/opt/R/bin/R", "");
  Network& net = b.Labelled(5, {"a", "b", "c", "d", "e"});
  // The script shows this title without its leading "1. " and with slashes for backslashes, which
  // is where "C:/data/net.net (5)" below comes from.
  net.vsebina = "1. C:\\data\\net.net (5)";
  // An edge, so the value has to appear at both [2,5] and [5,2]. A matrix value with a fraction is
  // written with 8 decimals, whereas the vector's 2.5 below gets 7.
  AddLine(net, 2, 5, 1, 1, 1.5, true);
  AddLine(net, 1, 3, 1, 1, 2, false);
  // So close to zero that it counts as whole; the script must hold "0" and not "-0".
  AddLine(net, 4, 1, 1, 1, -0.0000004, false);
  b.AddVector({1, 2.5, InfiniteReal}, "values");
  // The fourth argument selects the objects: 0 sends those passed here, 1 those whose numbers are
  // in the current cluster, 2 all networks and vectors.
  ASSERT_TRUE(SendObjectsToR(b.p, &net, b.p.Vectors.CurrentVector, 0, "/opt/R/bin/R"));

  // Two files are written: a one-line TulvoSource.r that only sources TulvoR.r, and TulvoR.r with
  // the objects and helper functions.
  EXPECT_EQ(b.File("TulvoSource.r"), Strings{"source(\"" + b.dir.path() + "/TulvoR.r\")"});
  const Strings r = b.File("TulvoR.r");
  ASSERT_GE(r.size(), 6u);
  EXPECT_EQ(r[0], "cat(\"" + std::string(40, '#') + "\",sep=\"\\n\")");
  EXPECT_EQ(r[1], "cat(\" R called from Tulvo                    \",sep=\"\\n\")");
  EXPECT_EQ(r[5], "cat(\"" + std::string(71, '-') + "\",sep=\"\\n\")");
  // The matrix is created full of zeros and only the entries that have a line are assigned
  // afterwards. Each text is looked for on its own, so their order in the script is not checked
  // here.
  for (const char* line : {
           "cat(\" The following networks/matrices read:\",sep=\"\\n\")",
           "n1<-matrix(nrow=5,ncol=5,seq(0,0,length=25))",
           "n1[2,5]<-1.50000000",
           "n1[5,2]<-1.50000000",
           "n1[1,3]<-2",
           "n1[4,1]<-0",
           "colnames(n1)<-c(\"a\",\"b\",\"c\",\"d\",\"e\")",
           "rownames(n1)<-c(\"a\",\"b\",\"c\",\"d\",\"e\")",
           "comment(n1)<-\"C:/data/net.net (5)\"",
           "cat(\" n1  :  C:/data/net.net (5)\",sep=\"\\n\")",
           "v1<-c(1,2.5000000,NA)",
           "comment(v1)<-\"values (3)\"",
           "cat(\" Use objects() to get list of available objects           \",sep=\"\\n\")",
           "savevector<-function(v,direct){write(c(paste(\"*Vertices\",length(v)), v), file = direct, ncolumns=1)}",
           "comment(loadmatrix)<-\"Load matrix from file that was produced by Tulvo\"",
       })
    EXPECT_TRUE(Has(r, line)) << line;
  // An arc is assigned at its tail's row only.
  EXPECT_FALSE(Has(r, "n1[3,1]<-2"));

  ASSERT_EQ(b.started.size(), 1u);
  EXPECT_EQ(b.started[0].program, "/opt/R/bin/R");
  EXPECT_EQ(b.started[0].args, (Strings{"-q", "--no-restore"}));
  // R runs the file named by R_PROFILE while it starts up, so the objects are there at the first
  // prompt although no script is passed as an argument.
  EXPECT_EQ(b.started[0].environment, Strings{"R_PROFILE=" + b.dir.path() + "/TulvoSource.r"});
  EXPECT_TRUE(Has(b.Report(), "Program R called with Tulvo objects"));
  EXPECT_TRUE(Has(b.Report(), " Source R code file " + b.dir.path() + "/TulvoR.r generated."));
  EXPECT_TRUE(Has(b.LoggedLines(), "N 1 WRITER /opt/R/bin/R"));
}

TEST(RBridge, MissingValuesAndSelectionByCluster) {
  Bridge b;
  b.AddNetwork(2);
  b.AddNetwork(3);
  b.AddVector({InfiniteReal, 4});
  b.ClusterOf({7});  // holds no network number
  // Selection 1 goes by the cluster alone: a network and a vector are passed, but neither has
  // number 7, so neither is sent.
  SendObjectsToR(b.p, b.p.nets.CurrentNetwork, b.p.Vectors.CurrentVector, 1, "");
  Strings r = b.File("TulvoR.r");
  const auto at = std::find(r.begin(), r.end(), "cat(\" The following networks/matrices read:\",sep=\"\\n\")");
  // Stops the test when the heading is absent, because at + 1 below would otherwise lie past the
  // end.
  ASSERT_NE(at, r.end());
  // A blank output line directly after the heading means that no network was listed.
  EXPECT_EQ(*(at + 1), "cat(\"\",sep=\"\\n\")");
  EXPECT_FALSE(Has(r, "v1<-c(NA,4)"));  // vector 1 is not in the cluster either
  // Missing values ignored: the number itself with 7 decimals (999999999999999.9 is stored as ...875).
  b.p.Form9->IgnoreMissing.SetChecked(true);
  // Doubles just below 1e15 lie 0.125 apart, so .9 is stored as .875 and the 7 decimals show
  // exactly that. Passing no network sends the vector alone.
  SendObjectsToR(b.p, nullptr, b.p.Vectors.CurrentVector, 0, "");
  EXPECT_TRUE(Has(b.File("TulvoR.r"), "v1<-c(999999999999999.8750000,4)"));
  b.p.Form9->IgnoreMissing.SetChecked(false);
  SendObjectsToR(b.p, nullptr, b.p.Vectors.CurrentVector, 2, "");
  EXPECT_TRUE(Has(b.File("TulvoR.r"), "v1<-c(NA,4)"));
}

TEST(RBridge, WithoutRTheScriptStaysForManualUseAndNothingIsLogged) {
  Bridge b;
  b.AddNetwork(2);
  EXPECT_FALSE(SendObjectsToR(b.p, b.p.nets.CurrentNetwork, nullptr, 0, ""));
  // With no program given, no start is even tried. The located program further down is tried and
  // refused, which is why the two warnings differ in their first sentence.
  EXPECT_TRUE(b.started.empty());
  EXPECT_EQ(b.Boxes().back(), "Warning: Cannot run program Rgui/R. Locate the program first.\nOr, you can run " +
                                  b.dir.path() + "/TulvoR.r in R manually.");
  // A located program that does not start.
  b.Locate("/no/R", "");
  b.startSucceeds = false;
  EXPECT_FALSE(SendObjectsToR(b.p, b.p.nets.CurrentNetwork, nullptr, 0, "/no/R"));
  EXPECT_EQ(b.Boxes().back(),
            "Warning: Cannot run the program!\nOr, you can run " + b.dir.path() + "/TulvoR.r in R manually.");
  EXPECT_TRUE(tk::FileExists(b.dir / "TulvoR.r"));
  // The log is searched after both failed calls: a WRITER line belongs only to a start that
  // succeeded.
  for (const std::string& l : b.LoggedLines()) EXPECT_EQ(l.find("WRITER"), std::string::npos) << l;
}

TEST(RBridge, TextsFromDataCannotBreakTheStringLiterals) {
  // Each row holds the text and its form inside an R and an SPSS literal, without the enclosing
  // quotes. R needs a backslash before quotes and backslashes; SPSS doubles the quote and leaves a
  // backslash alone. Line breaks and tabs become blanks in both, so a text cannot spread over two
  // script lines.
  struct Case { const char* in; const char* r; const char* spss; } cases[] = {
      {"plain", "plain", "plain"},
      {"a\"b", "a\\\"b", "a\"\"b"},
      {"back\\slash", "back\\\\slash", "back\\slash"},
      {"x\");system(\"rm", "x\\\");system(\\\"rm", "x\"\");system(\"\"rm"},
      {"line\nbreak\ttab", "line break tab", "line break tab"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RStringLiteral(c.in), c.r) << c.in;
    EXPECT_EQ(SpssLiteral(c.in), c.spss) << c.in;
  }
}

// Runs R on a script that sources TulvoR.r and prints what it defined; empty when R is not installed.
std::string RunR(Bridge& b, const std::string& checks) {
  if (!tk::FileExists("/usr/bin/Rscript")) return {};
  testing::WriteFile(b.dir / "check.r", "source(\"" + b.dir.path() + "/TulvoR.r\")\n" + checks);
  const std::string out = b.dir / "out.txt";
  // The cd makes relative names in the checks, such as m.mat, land in the test's directory.
  // --vanilla keeps profiles and saved workspaces out, so the objects can only come from the
  // source() in check.r. Error output goes into the same file, to be shown when a check fails.
  const std::string command = "cd '" + b.dir.path() + "' && /usr/bin/Rscript --vanilla check.r > out.txt 2>&1";
  // A script that stops on an error gives a non-zero exit status; the text returned then matches
  // no expected line and carries R's own message into the failure output.
  if (std::system(command.c_str()) != 0) return "R failed: " + ReadFile(out);
  return ReadFile(out);
}

TEST(RBridge, TheScriptRunsInRAndGivesWhatWasSent) {
  if (!tk::FileExists("/usr/bin/Rscript")) GTEST_SKIP() << "R is not installed";
  Bridge b;
  Network& net = b.Labelled(3, {"q\"uote", "back\\slash", "it's"});
  AddLine(net, 1, 2, 1, 1, 1.5, true);
  AddLine(net, 3, 1, 1, 1, 4, false);
  net.vsebina = "1. a \"title\" with \\ (3)";
  b.AddVector({1, 0.25, InfiniteReal});
  // A 2-mode network: rows 1..2, columns 3..5.
  Network& two = b.Labelled(5, {"r1", "r2", "c1", "c2", "c3"});
  two.dimen2 = 2;
  // Vertex 4 is the second column vertex (4 - 2), so the 7 belongs at row 1, column 2.
  AddLine(two, 1, 4, 1, 1, 7, true);
  // The tail of this arc is a column vertex. The value still goes to the row of vertex 2 and
  // column 5 - 2 = 3, so n2 read by rows is 0 7 0 and 0 0 3.
  AddLine(two, 5, 2, 1, 1, 3, false);
  // Only the first network is passed, but selection 2 sends both, as n1 and n2.
  SendObjectsToR(b.p, &net, b.p.Vectors.CurrentVector, 2, "");
  const std::string out = RunR(b,
                               "cat('N1', as.vector(n1), '\\n')\n"
                               "cat('R1', rownames(n1), sep='|'); cat('\\n')\n"
                               "cat('C1', comment(n1), '\\n')\n"
                               "cat('N2', dim(n2), as.vector(t(n2)), '\\n')\n"
                               "cat('L2', rownames(n2), colnames(n2), '\\n')\n"
                               "cat('V1', v1, '\\n')\n"
                               "savematrix(n2, 'm.mat', 2); m <- loadmatrix('m.mat')\n"
                               "cat('M', all(m == n2), colnames(m), '\\n')\n"
                               "savevector(v1[1:2], 'v.vec'); cat('LV', loadvector('v.vec'), '\\n')\n"
                               "savenetwork(n2, 'n.net', 2); cat(readLines('n.net'), sep='|'); cat('\\n')\n");
  // R ends its lines with LF here, so the output is cut at LF; SplitLines would look for CR LF and
  // return it as one piece.
  const Strings lines = [&] {
    Strings l;
    size_t s = 0;
    while (s < out.size()) {
      size_t e = out.find('\n', s);
      if (e == std::string::npos) e = out.size();
      l.push_back(out.substr(s, e - s));
      s = e + 1;
    }
    return l;
  }();
  // Column-major: column 1 is (0, 1.5, 4), column 2 (1.5, 0, 0), column 3 (0, 0, 0).
  EXPECT_TRUE(Has(lines, "N1 0 1.5 4 1.5 0 0 0 0 0 ")) << out;
  // Labels are escaped as in every plain-text file: the apostrophe as a reference.
  EXPECT_TRUE(Has(lines, "R1|q\"uote|back\\slash|it&#39;s")) << out;
  // cat puts a blank between its items, the closing '\n' included, so the expected lines printed
  // that way end in a blank. Those printed with sep='|' do not.
  EXPECT_TRUE(Has(lines, "C1 a \"title\" with / (3) ")) << out;
  EXPECT_TRUE(Has(lines, "N2 2 3 0 7 0 0 0 3 ")) << out;
  EXPECT_TRUE(Has(lines, "L2 r1 r2 c1 c2 c3 ")) << out;
  EXPECT_TRUE(Has(lines, "V1 1 0.25 NA ")) << out;
  EXPECT_TRUE(Has(lines, "M TRUE c1 c2 c3 ")) << out;
  EXPECT_TRUE(Has(lines, "LV 1 0.25 ")) << out;
  EXPECT_TRUE(Has(lines, "*Vertices 5 2|1 \"r1\"|2 \"r2\"|3 \"c1\"|4 \"c2\"|5 \"c3\"|*Edges|1 4 7|2 5 3")) << out;
}

// Labels with quotes and backslashes, one ending in a backslash, come back from savematrix as they went.
TEST(RBridge, LabelsWithQuotesAndBackslashesRoundTripThroughTheMatrixFile) {
  if (!tk::FileExists("/usr/bin/Rscript")) GTEST_SKIP() << "R is not installed";
  Bridge b;
  // A label ending in a backslash is the hard case: written between quotes as it stands, the
  // backslash could be taken to escape the closing quote and join the label to the next field.
  Network& net = b.Labelled(5, {"c\\", "q\"uote", "back\\slash", "two words", "\"\\\""});
  AddLine(net, 1, 2, 1, 1, 1.5, true);
  SendObjectsToR(b.p, &net, nullptr, 2, "");
  // The file is written once as a 1-mode and once as a 2-mode matrix, and both forms must give
  // back the same labels and values.
  for (const char* twomode : {"1", "2"}) {
    const std::string out = RunR(b, std::string("savematrix(n1, 'm.mat', ") + twomode +
                                        "); m <- loadmatrix('m.mat')\n"
                                        "cat('SAME', identical(rownames(m), rownames(n1)), identical(colnames(m), "
                                        "colnames(n1)), all(m == n1), '\\n')\n");
    // A substring is enough, since the output also holds what TulvoR.r itself prints while it is
    // sourced.
    EXPECT_NE(out.find("SAME TRUE TRUE TRUE"), std::string::npos) << twomode << ": " << out;
  }
}

// ---------------------------------------------------------------- SPSS

TEST(SpssBridge, OneModeNetworkAsAMatrixWithItsFormat) {
  Bridge b;
  b.Locate("", "/opt/spss/runsyntx");
  Network& net = b.Labelled(3, {"a", "b\"q", "c"});
  AddLine(net, 1, 2, 1, 1, 2, true);   // both rows
  AddLine(net, 3, 1, 1, 1, 5, false);  // the row of its tail only
  ASSERT_TRUE(SendObjectsToSpss(b.p, &net, nullptr, nullptr, 0, "/opt/spss/runsyntx"));
  const Strings s = b.File("TulvoSPSS.sps");
  const Strings expected = {"COMMENT   ########################################",
                            "COMMENT   #   SPSS called from Tulvo             #"};
  ASSERT_GE(s.size(), 7u);
  EXPECT_EQ(s[0], expected[0]);
  EXPECT_EQ(s[1], expected[1]);
  EXPECT_EQ(s[5], expected[0]);
  EXPECT_EQ(s[6], "");
  // Skips the seven lines of the banner, whose size was checked above, so that the rest can be
  // compared in full and in order.
  const Strings body(s.begin() + 7, s.end());
  // The values come row by row, one to a line: 0 2 0, then 2 0 0, then 5 0 0. All of them are
  // whole, hence the format F20.0.
  EXPECT_EQ(body, (Strings{"MATRIX DATA VARIABLES=", " v1", " v2", " v3", " /FORMAT=FULL /CONTENTS=MAT.",
                           "BEGIN DATA", "0", "2", "0", "2", "0", "0", "5", "0", "0", "END DATA.", "FORMATS", " v1",
                           " v2", " v3", " (F20.0).", "VARIABLE LABELS", " v1 \"a\"", " v2 \"b\"\"q\"", " v3 \"c\"",
                           "."}));
  ASSERT_EQ(b.started.size(), 1u);
  EXPECT_EQ(b.started[0].program, "/opt/spss/runsyntx");
  // Unlike R, which finds its script through the environment, SPSS gets the syntax file as its
  // argument.
  EXPECT_EQ(b.started[0].args, Strings{b.dir.path() + "/TulvoSPSS.sps"});
  EXPECT_TRUE(Has(b.LoggedLines(), "N 1 WRITESPSSNET 1 /opt/spss/runsyntx"));
  EXPECT_TRUE(Has(b.Report(), "SPSS called with Tulvo objects"));

  // One value of 0.5 makes every entry a real with 7 decimals.
  AddLine(net, 2, 3, 1, 1, 0.5, false);
  SendObjectsToSpss(b.p, &net, nullptr, nullptr, 0, "");
  const Strings t = b.File("TulvoSPSS.sps");
  EXPECT_TRUE(Has(t, " (F20.2)."));
  EXPECT_TRUE(Has(t, "0.5000000"));
  // The format F20.2 holds for all variables, but whole entries are still written without
  // decimals: the 2 stays "2" next to "0.5000000".
  EXPECT_TRUE(Has(t, "2"));
}

TEST(SpssBridge, WholeValuesOfEverySizeAndSign) {
  Bridge b;
  b.Locate("", "/opt/spss/runsyntx");
  Network& net = b.Labelled(2, {"a", "b"});
  AddLine(net, 1, 2, 1, 1, -3, false);
  AddLine(net, 2, 1, 1, 1, -2e-7, false);  // within a millionth of 0: a whole 0, not "-0"
  // Has to come out with all its digits; an exponent form such as -1e+16 would not match below.
  AddLine(net, 1, 1, 1, 1, -1e16, false);
  AddLine(net, 2, 2, 1, 1, 999999999999999, false);
  ASSERT_TRUE(SendObjectsToSpss(b.p, &net, nullptr, nullptr, 0, "/opt/spss/runsyntx"));
  const Strings s = b.File("TulvoSPSS.sps");
  const auto data = std::find(s.begin(), s.end(), "BEGIN DATA");
  // Makes sure that four values follow the heading before they are copied; it fails as well when
  // "BEGIN DATA" is not found.
  ASSERT_LE(data + 5, s.end());
  EXPECT_EQ(Strings(data + 1, data + 5), (Strings{"-10000000000000000", "-3", "0", "999999999999999"}));
}

TEST(SpssBridge, TwoModeNetworkGivesOneCasePerRowVertex) {
  Bridge b;
  Network& net = b.Labelled(3, {"END DATA.", "c1", "c2"});
  // Vertex 1 is the only row, and vertices 2 and 3 become col1 and col2. A case takes 4 records:
  // label, number and the two columns. The edge 1-3 therefore puts its 4 in col2.
  net.dimen2 = 1;
  AddLine(net, 1, 3, 1, 1, 4, true);
  SendObjectsToSpss(b.p, &net, nullptr, nullptr, 0, "");
  const Strings s = b.File("TulvoSPSS.sps");
  const Strings body(s.begin() + 7, s.end());
  // A case label that reads like the end of the data is moved off the first column.
  EXPECT_EQ(body, (Strings{"DATA LIST RECORDS=4 / caselab (A25) / caseID (F8.0)", " /col1 (F30.0)", " /col2 (F30.0)",
                           ".", "VARIABLE LABELS", " caselab \"Vertex label\"", " caseID \"Vertex number\"",
                           " col1 \"c1\"", " col2 \"c2\"", ".", "BEGIN DATA", " END DATA.", "1", "0", "4",
                           "END DATA."}));
}

TEST(SpssBridge, PartitionsAndVectorsAsVariablesOfOneCasePerVertex) {
  Bridge b;
  b.Locate("", "/opt/spss/runsyntx");
  b.AddNetwork(3);  // not of the objects' size: the cases are named Vertex1, Vertex2
  // The missing value of a partition is written as the plain number 999999999.
  b.AddPartition({1, InfiniteInt});
  // One fraction in the vector gives the variable the format F30.4, and its whole value 3 is then
  // written as "3." with the decimal point.
  b.AddVector({3, 3.25});
  ASSERT_TRUE(SendObjectsToSpss(b.p, nullptr, b.p.Partitions.CurrentPartition, b.p.Vectors.CurrentVector, 2,
                                "/opt/spss/runsyntx"));
  const Strings s = b.File("TulvoSPSS.sps");
  const Strings body(s.begin() + 7, s.end());
  EXPECT_EQ(body, (Strings{"DATA LIST RECORDS=4 / vertxlab (A25) / vertexID (F8.0)", " /C1 (F8.0)", " /V1 (F30.4)",
                           ".", "VARIABLE LABELS", " vertxlab \"Vertex label\"", " vertexID \"Vertex number\"",
                           " C1 \"1. part (2)\"", " V1 \"1. vals (2)\"", ".", "BEGIN DATA", "Vertex1", "1", "1", "3.",
                           "Vertex2", "2", "999999999", "3.2500000", "END DATA."}));
  EXPECT_TRUE(Has(b.LoggedLines(), "V 1 WRITESPSSVECPAR /opt/spss/runsyntx"));
}

TEST(SpssBridge, ObjectsOfDifferentSizesAreRefused) {
  struct Case { bool partitions, vectors; const char* message; } cases[] = {
      {true, true, "All exported partitions and vectors must be of the same dimension!"},
      {true, false, "All exported partitions must be of the same dimension!"},
      {false, true, "All exported vectors must be of the same dimension!"},
  };
  for (const Case& c : cases) {
    Bridge b;
    b.Locate("", "/opt/spss/runsyntx");
    b.AddPartition({1, 2});
    b.AddVector({1, 2});
    if (c.partitions) b.AddPartition({1, 2, 3});
    if (c.vectors) b.AddVector({1, 2, 3});
    // A null pointer leaves that kind of object out, so the message names only the kinds that were
    // to be exported.
    EXPECT_FALSE(SendObjectsToSpss(b.p, nullptr, c.partitions ? b.p.Partitions.CurrentPartition : nullptr,
                                   c.vectors ? b.p.Vectors.CurrentVector : nullptr, 2, "/opt/spss/runsyntx"));
    EXPECT_EQ(b.Boxes().back(), std::string("Warning: ") + c.message);
    EXPECT_TRUE(b.started.empty());
    // The sizes are compared before anything is written. This differs from a program that cannot
    // be started, where the script stays on disk.
    EXPECT_FALSE(tk::FileExists(b.dir / "TulvoSPSS.sps"));
    for (const std::string& l : b.LoggedLines()) EXPECT_EQ(l.find("WRITESPSS"), std::string::npos) << l;
  }
}

TEST(Bridges, DenseMatricesThatWouldNotFitAreRefused) {
  Bridge b;
  // Far below the 20 * 20 * 8 = 3200 bytes that the matrix would take.
  b.p.state.MemoryBudget = 1000;
  Network& net = b.AddNetwork(20);  // 400 values of 8 bytes
  EXPECT_FALSE(SendObjectsToR(b.p, &net, nullptr, 0, ""));
  EXPECT_FALSE(SendObjectsToSpss(b.p, &net, nullptr, nullptr, 0, ""));
  EXPECT_FALSE(WriteTabNetwork(b.p, net, b.dir / "m.txt"));
  // One message from each of the three exporters, all with the same wording.
  EXPECT_EQ(b.Boxes(), Strings(3, "Warning: A matrix of 20 x 20 values is too large to be exported!"));
  EXPECT_FALSE(tk::FileExists(b.dir / "TulvoR.r"));
  EXPECT_FALSE(tk::FileExists(b.dir / "m.txt"));
}

// ---------------------------------------------------------------- tab-delimited

TEST(TabExport, PartitionsAndVectorsAsColumns) {
  Bridge b;
  b.Labelled(6, {"Ann Lee", "Bob", "x\ty", "d", "e", "f"});
  b.AddPartition({1, 2, 3, 4, 5});
  // The sizes differ on purpose: 6 labels, 5 classes, 7 values. The table gets as many rows as its
  // longest column, 7, and the cells that have no value stay empty.
  b.AddVector({0.5, 1, 2, 3, 4, 5, 6});
  // The name has no extension, and ".txt" is added to it.
  ASSERT_TRUE(WriteTabPartitionsVectors(b.p, b.dir / "t", -1, 0, 1));
  EXPECT_EQ(b.File("t.txt"), (Strings{"Number\tLabel\tC1\tV1", "1\t\"Ann Lee\"\t1\t0.5000000", "2\tBob\t2\t1",
                                      "3\t\"x y\"\t3\t2", "4\td\t4\t3", "5\te\t5\t4", "6\tf\t\t5", "7\t\t\t6"}));
  // The line names network 1, whose labels the table has, after a 0 for no vector.
  EXPECT_TRUE(Has(b.LoggedLines(), "C 1 WTABCLUVEC \"" + b.dir.path() + "/t.txt\" -1 0 1 0 1"));
  EXPECT_TRUE(Has(b.Report(), "Saving Partition(s)/Vector(s) to tab delimited file   ---    " + b.dir.path() + "/t.txt"));
  // Object names as heads; vectors alone; selection by cluster is not logged.
  ASSERT_TRUE(WriteTabPartitionsVectors(b.p, b.dir / "n.txt", 0, 2, 2));
  EXPECT_EQ(b.File("n.txt")[0], "Number\tLabel\t\"vals (7)\"");
  b.ClusterOf({1});
  const size_t logged = b.LoggedLines().size();
  ASSERT_TRUE(WriteTabPartitionsVectors(b.p, b.dir / "c.txt", 1, 1, 1));
  EXPECT_EQ(b.File("c.txt")[0], "Number\tLabel\tC1");
  // Kept in a variable so that both ends of the range below belong to the same list; the count
  // starts after the lines logged before the cluster export.
  Strings after = b.LoggedLines();
  EXPECT_EQ(std::count_if(after.begin() + long(logged), after.end(),
                          [](const std::string& l) { return l.find("WTABCLUVEC") != std::string::npos; }),
            0);
}

TEST(TabExport, NetworkMatrixSumsTheLinesLeavingEachRow) {
  Bridge b;
  Network& net = b.Labelled(3, {"a", "b c", "d"});
  AddLine(net, 1, 2, 1, 1, 1, false);
  // A second arc 1->2: the cell must hold the sum 1 + 2 = 3 and not the last value.
  AddLine(net, 1, 2, 1, 1, 2, false);
  AddLine(net, 2, 3, 1, 1, 0.25, true);
  // A loop is counted once, so the diagonal cell is 4.
  AddLine(net, 3, 3, 1, 1, 4, false);
  ASSERT_TRUE(WriteTabNetwork(b.p, net, b.dir / "net.txt"));
  EXPECT_EQ(b.File("net.txt"), (Strings{"\ta\t\"b c\"\td", "a\t0\t3\t0", "\"b c\"\t0\t0\t0.2500000", "d\t0\t0.2500000\t4"}));
  EXPECT_TRUE(Has(b.LoggedLines(), "N 1 WTABNET \"" + b.dir.path() + "/net.txt\" (3)"));
  EXPECT_TRUE(Has(b.Report(), "Saving Network to tab delimited file   ---    " + b.dir.path() + "/net.txt"));
  // A 2-mode network whose lines join the modes: rows against columns; a line inside one mode: square.
  Network& two = b.Labelled(3, {"r", "x", "y"});
  two.dimen2 = 1;
  AddLine(two, 1, 3, 1, 1, 2, true);
  ASSERT_TRUE(WriteTabNetwork(b.p, two, b.dir / "two.txt"));
  EXPECT_EQ(b.File("two.txt"), (Strings{"\tx\ty", "r\t0\t2"}));
  AddLine(two, 2, 3, 1, 1, 1, true);
  ASSERT_TRUE(WriteTabNetwork(b.p, two, b.dir / "two.txt"));
  // The head and one row for each of the 3 vertices, because the edge 2-3 joins two column
  // vertices and has no cell in the rows-by-columns form.
  EXPECT_EQ(b.File("two.txt").size(), 4u);
}

TEST(TabExport, LoggedLinesReplayToTheSameTables) {
  Bridge b;
  Network& net = b.Labelled(2, {"a", "b"});
  AddLine(net, 1, 2, 1, 1, 3, false);
  b.AddPartition({2, 1});
  b.AddVector({1.5, 2});
  ASSERT_TRUE(WriteTabNetwork(b.p, net, b.dir / "n.txt"));
  ASSERT_TRUE(WriteTabPartitionsVectors(b.p, b.dir / "pv.txt", 0, 0, 2));
  // The contents are kept before the files are removed, so the comparison after the replay can
  // only succeed if the logged lines really write them again.
  const std::string n = ReadFile(b.dir / "n.txt"), pv = ReadFile(b.dir / "pv.txt");
  std::remove((b.dir / "n.txt").c_str());
  std::remove((b.dir / "pv.txt").c_str());
  Strings lines;
  for (const std::string& l : b.LoggedLines())
    if (l.find("WTAB") != std::string::npos) lines.push_back(l);
  ASSERT_EQ(lines.size(), 2u);
  // The line names the vector written with the partition (vector 1) and the network of the labels.
  EXPECT_EQ(lines[1], "C 1 WTABCLUVEC \"" + b.dir.path() + "/pv.txt\" 0 0 2 1 1");
  for (const std::string& l : lines) EXPECT_TRUE(b.RunLine(l)) << l;
  EXPECT_EQ(ReadFile(b.dir / "n.txt"), n);
  EXPECT_EQ(ReadFile(b.dir / "pv.txt"), pv);
  // The same table from a V line.
  std::remove((b.dir / "pv.txt").c_str());
  // This line leaves out the two trailing numbers: the vector is the one the line itself names,
  // and the labels come from the current network, still the one with a and b.
  EXPECT_TRUE(b.RunLine("V 1 WTABCLUVEC \"" + b.dir.path() + "/pv.txt\" 0 0 2"));
  EXPECT_EQ(ReadFile(b.dir / "pv.txt"), pv);
  // With another network current the logged line still takes the labels of the network it names.
  b.Labelled(2, {"x", "y"});
  std::remove((b.dir / "pv.txt").c_str());
  EXPECT_TRUE(b.RunLine(lines[1]));
  EXPECT_EQ(ReadFile(b.dir / "pv.txt"), pv);
}

TEST(BridgeLines, AProgramPathInAMacroLineIsNeverStarted) {
  Bridge b;
  b.Locate("/usr/local/bin/R", "/opt/spss/runsyntx");
  b.AddNetwork(2);
  b.AddPartition({1, 1});
  // The start and the logged line both use the located program; the path given in the macro line
  // appears in neither.
  EXPECT_TRUE(b.RunLine("N 1 WRITER /tmp/evil"));
  EXPECT_TRUE(b.RunLine("N 1 WRITESPSSNET 1 /tmp/evil"));
  EXPECT_TRUE(b.RunLine("V 1 WRITESPSSVECPAR /tmp/evil"));
  ASSERT_EQ(b.started.size(), 3u);
  EXPECT_EQ(b.started[0].program, "/usr/local/bin/R");
  EXPECT_EQ(b.started[1].program, "/opt/spss/runsyntx");
  EXPECT_EQ(b.started[2].program, "/opt/spss/runsyntx");
  const Strings log = b.LoggedLines();
  EXPECT_TRUE(Has(log, "N 1 WRITER /usr/local/bin/R"));
  EXPECT_TRUE(Has(log, "N 1 WRITESPSSNET 1 /opt/spss/runsyntx"));
  EXPECT_TRUE(Has(log, "V 1 WRITESPSSVECPAR /opt/spss/runsyntx"));
  // Without a located program the files are written and nothing is started.
  Bridge none;
  none.AddNetwork(2);
  // The line counts as carried out although no program was started, so a macro can go on after it.
  EXPECT_TRUE(none.RunLine("N 1 WRITER /tmp/evil"));
  EXPECT_TRUE(none.started.empty());
  EXPECT_TRUE(tk::FileExists(none.dir / "TulvoR.r"));
}

}  // namespace
}  // namespace tulvo
