/*
 * Plays short macros and checks what each leaves behind: the return value, the boxes shown, the
 * report lines and the lines written to the session log. Play runs the lines as a macro file,
 * which puts two header lines in the report, while RunLine runs one line without them. The tests
 * cover lines that stop a run, directives such as WAIT, EXIT and DRAWWINDOW, the OBJECTS counters
 * that repeat the next line with raised operands, and the mapping of recorded object numbers to
 * those of the present run.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "macro/runner.h"
#include "macro_testing.h"
#include "mainwindow/unit1.h"

namespace tulvo {
namespace {

using testing::kAbnormal;
using testing::Lines;
using testing::MacroRun;
using testing::ReadFile;
using tk::Answer;
using testing::Strings;

// Compares whole lines: a text that is only part of a report line is not found.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The caption and the two header lines are there although the file cannot be opened. The warning
// is the only box, since no line was running that could end abnormally.
TEST(MacroRunner, MissingFileWarnsWithoutAbnormalTermination) {
  MacroRun r;
  EXPECT_FALSE(RunMacroFile(r.p, r.dir / "none.mcr", FileRunState(r.p), ""));
  EXPECT_EQ(r.Boxes(), Strings({"Warning: Cannot open macro file!"}));
  EXPECT_EQ(r.p.Form4->Caption(), "Running Macro file ");
  EXPECT_EQ(r.Report(), Strings({"", "Running Macro file "}));
}

// Lines before the unknown command keep their effect and those after it are not run. The box
// quotes the whole line, with its size in parentheses.
TEST(MacroRunner, UnknownKeywordStopsTheRunWithItsLine) {
  MacroRun r;
  EXPECT_FALSE(r.Play(Lines({"MSG before", "N 1 FOO 2 (3)", "MSG after"})));
  EXPECT_EQ(r.Boxes(), Strings({"Information: Unknown command: N 1 FOO 2 (3)", kAbnormal}));
  EXPECT_TRUE(Contains(r.Report(), "before"));
  EXPECT_FALSE(Contains(r.Report(), "after"));
}

TEST(MacroRunner, EveryKindLetterWithAnUnknownKeywordFails) {
  for (const char* line : {"N 1 XYZ", "C 1 XYZ", "P 1 XYZ", "E 1 XYZ", "S 1 XYZ", "H 1 XYZ", "V 1 XYZ"}) {
    MacroRun r;
    if (line[0] == 'E') {
      // An E line maps its network before it reads the keyword: network 1 is the macro's parameter.
      r.AddNetwork(2);
      EXPECT_FALSE(r.Play(Lines({"NETBEGIN 2", "NETPARAM 1", "", line}))) << line;
    } else {
      EXPECT_FALSE(r.Play(Lines({line}))) << line;
    }
    EXPECT_EQ(r.Boxes(), Strings({"Information: Unknown command: " + std::string(line), kAbnormal}));
  }
}

// FOO is no keyword, yet the run succeeds: a lower case n does not make a command line, so the
// line is passed over like plain text.
TEST(MacroRunner, LowerCaseKindLettersAndHeaderWordsAreIgnored) {
  MacroRun r;
  EXPECT_TRUE(r.Play(Lines({"n 1 FOO", "netbegin 5", "", "% a comment", "Hello world", "x"})));
  EXPECT_TRUE(r.Boxes().empty());
  EXPECT_TRUE(r.LoggedLines().empty());
}

TEST(MacroRunner, DrawWindowIsOffOnlyForTheOperandOff) {
  struct Case { const char* line; bool off; } cases[] = {
      {"DRAWWINDOW OFF", true}, {"drawwindow off", true}, {"DrawWindow Off", true},
      {"DRAWWINDOW ON", false}, {"DRAWWINDOW", false},    {"DRAWWINDOW OFFICE", false}};
  for (const Case& c : cases) {
    MacroRun r;
    // The flag starts at the opposite of the expected value, so a line that left it alone would
    // fail. OFFICE shows that the whole operand is compared, not its first three letters.
    r.p.state.DrawWindowOff = !c.off;
    EXPECT_TRUE(r.Play(Lines({c.line})));
    EXPECT_EQ(r.p.state.DrawWindowOff, c.off) << c.line;
    EXPECT_EQ(r.LoggedLines(), Strings({c.line}));
  }
}

TEST(MacroRunner, MessageLinesGoToTheReportUnescaped) {
  MacroRun r;
  // The text keeps its inner blanks, MSG alone gives an empty report line, and character numbers
  // are turned into characters: &#39; into an apostrophe and &#233; into é.
  EXPECT_TRUE(r.Play(Lines({"Msg Reading Network   ---    a.net", "MSG", "MSG it&#39;s &#233;t&#233;"})));
  EXPECT_EQ(r.Report(), Strings({"", "Running Macro file ", "Reading Network   ---    a.net", "", "it's été"}));
  EXPECT_TRUE(r.LoggedLines().empty());
}

// WAIT is logged only when the run goes on. After No it counts as a failed line, so the abnormal
// termination follows and the log does not get it.
TEST(MacroRunner, WaitGoesOnAfterYesAndStopsAfterNo) {
  {
    MacroRun r;
    r.dialogs.Expect({Answer::Yes});
    EXPECT_TRUE(r.Play(Lines({"WAIT", "MSG later"})));
    EXPECT_EQ(r.Boxes(), Strings({"YesNo: Continue macro execution?"}));
    EXPECT_EQ(r.LoggedLines(), Strings({"WAIT"}));
    EXPECT_TRUE(Contains(r.Report(), "later"));
  }
  MacroRun r;
  r.dialogs.Expect({Answer::No});
  EXPECT_FALSE(r.Play(Lines({"wait", "MSG later"})));
  EXPECT_EQ(r.Boxes(), Strings({"YesNo: Continue macro execution?", kAbnormal}));
  EXPECT_TRUE(r.LoggedLines().empty());
  EXPECT_FALSE(Contains(r.Report(), "later"));
}

TEST(MacroRunner, EmptyReportClearsTheReportWindow) {
  MacroRun r;
  r.p.Form4->Memo1.AddLine("old text");
  EXPECT_TRUE(r.Play(Lines({"EMPTYREPORT", "MSG new"})));
  // The run's own two header lines are cleared along with the old text, so only what is written
  // afterwards remains.
  EXPECT_EQ(r.Report(), Strings({"new"}));
  EXPECT_EQ(r.LoggedLines(), Strings({"EMPTYREPORT"}));
}

TEST(MacroRunner, ExitLogsItsLineAndEndsTheProgramAtOnce) {
  MacroRun r;
  // Ending by EXIT counts as success, and the line is logged as it was written, with the word
  // after it.
  EXPECT_TRUE(r.Play(Lines({"MSG first", "Exit now", "MSG never"})));
  EXPECT_EQ(r.terminated, 0);
  EXPECT_EQ(r.LoggedLines(), Strings({"Exit now"}));
  EXPECT_FALSE(Contains(r.Report(), "never"));
  EXPECT_TRUE(r.Boxes().empty());
}

// Their commands are not available yet: the lines are unknown commands and stop the run.
// SAVEINI and LOADINI in any case, the name with or without quotes; each logs its line as read. A file
// that cannot be read stops the run.
TEST(MacroRunner, SettingsDirectivesWriteAndReadTheNamedFile) {
  MacroRun r;
  const std::string name = r.dir / "my.ini";
  // The second line reads the file that the first one writes, so their order matters.
  EXPECT_TRUE(r.Play(Lines({"saveini " + name, "LOADINI \"" + name + "\""})));
  EXPECT_NE(ReadFile(name).find("Form9.Edit15.Text 10\r\n"), std::string::npos);
  EXPECT_EQ(r.LoggedLines(), Strings({"saveini " + name, "LOADINI \"" + name + "\""}));
  MacroRun missing;
  EXPECT_FALSE(missing.Play(Lines({"LOADINI \"" + (missing.dir / "none.ini") + "\"", "MSG after"})));
  EXPECT_FALSE(Contains(missing.Report(), "after"));
}

// Info > Memory: its report, and its own line in the log.
TEST(MacroRunner, MemoryStatusReportsAndLogsItsLineInAnyCase) {
  MacroRun r;
  EXPECT_TRUE(r.Play(Lines({"MEMORYSTATUS", "memorystatus"})));
  // Both lines are logged in capitals, unlike SAVEINI or DRAWWINDOW, which are logged as they were
  // written.
  EXPECT_EQ(r.LoggedLines(), Strings({"MEMORYSTATUS", "MEMORYSTATUS"}));
  EXPECT_TRUE(Contains(r.Report(), "Global Memory Status, 64bit OS"));
  EXPECT_TRUE(r.Boxes().empty());
}

// Drops the empty line and the title that a macro file run writes first. The report must hold at
// least these two lines, so this does not suit a report filled by RunLine alone or cleared by
// EMPTYREPORT.
std::vector<std::string> ReportAfterHeader(const MacroRun& r) {
  return {r.Report().begin() + 2, r.Report().end()};
}

// Operands are counted after the third word, so in "MSG a B 10" the first operand is 10, and a
// count of 3 gives 10, 11 and 12. The counter is then used up: "done" appears once.
TEST(MacroRunner, ObjectsRepeatsTheNextLineRaisingItsOperand) {
  MacroRun r;
  EXPECT_TRUE(r.Play(Lines({"OBJECTS1 3", "MSG a B 10 rest (5)", "MSG done"})));
  EXPECT_EQ(ReportAfterHeader(r), Strings({"a B 10 rest (5)", "a B 11 rest (5)", "a B 12 rest (5)", "done"}));
  EXPECT_TRUE(r.LoggedLines().empty());
}

// The second operand, [2], becomes 3]: its opening bracket counts as a separator and is not
// written back, while the closing one belongs to the rest of the line and stays.
TEST(MacroRunner, ObjectsDropsTheSeparatorBeforeTheRaisedOperand) {
  MacroRun r;
  EXPECT_TRUE(r.Play(Lines({"OBJECTS2 2", "MSG x K 7 [2] (5)"})));
  EXPECT_EQ(ReportAfterHeader(r), Strings({"x K 7 [2] (5)", "x K 7 3] (5)"}));
}

// The line runs max(3, 2) = 3 times. The first operand goes 7, 8, 9; the second has a count of 2,
// so it is raised once, from 2 to 3, and then stays.
TEST(MacroRunner, SeveralObjectsCountersRunTheLineAsOftenAsTheLargest) {
  MacroRun r;
  EXPECT_TRUE(r.Play(Lines({"OBJECTS1 3", "objects2 2", "MSG x K 7 [2] (5)", "MSG next"})));
  EXPECT_EQ(ReportAfterHeader(r), Strings({"x K 7 [2] (5)", "x K 8 3] (5)", "x K 9 3] (5)", "next"}));
}

TEST(MacroRunner, ObjectsRepeatsAnyLineAndCountsBelowOneRunItOnce) {
  MacroRun r;
  // Counts of 0 and -2 still let the next line run once. In the last pair the repeated line is
  // itself an OBJECTS line with no number; it writes nothing, and the run must still end well.
  EXPECT_TRUE(r.Play(Lines({"OBJECTS4 0", "MSG once", "OBJECTS3 -2", "MSG again", "OBJECTS1 2", "OBJECTS1 x"})));
  EXPECT_EQ(ReportAfterHeader(r), Strings({"once", "again"}));
}

// Found by fuzzing: the largest count made the runner's test for a pending repetition overflow.
TEST(MacroRunner, ObjectsTakesTheLargestCountAndStopsWhenTheLineFails) {
  MacroRun r;
  // 2147483647 is the largest 32-bit int, so even adding 1 to it overflows. The repeated line
  // fails the first time, which must end the repetitions at once.
  EXPECT_FALSE(r.Play(Lines({"OBJECTS1 2147483647", "N 1 NOSUCH", "MSG never"})));
  const Strings shown = ReportAfterHeader(r);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "never"), 0);
}

TEST(MacroRunner, RaisingAnOperandKeepsTheRestOfTheLine) {
  EXPECT_EQ(RaiseMacroOperand("C 5 COMP 2 [1] 1 (10)", 1), "C 5 COMP 3 [1] 1 (10)");
  EXPECT_EQ(RaiseMacroOperand("C 5 COMP 2 [1] 1 (10)", 2), "C 5 COMP 2 2] 1 (10)");
  // Up to the raised operand the words are written again with single blanks and without brackets,
  // so [1] becomes 1. After it the text is kept as it was, here with its two blanks.
  EXPECT_EQ(RaiseMacroOperand("C  5  COMP  2  [1]  1  (10)", 3), "C 5 COMP 2 1 2  (10)");
  // A missing operand counts as 0 and is added to the line as 1.
  EXPECT_EQ(RaiseMacroOperand("N 1 WARN", 1), "N 1 WARN 1");
  const std::string longRest(400, 'x');
  // The long rest shows that the line is not cut at some fixed length.
  EXPECT_EQ(RaiseMacroOperand("N 1 K 1 " + longRest, 1), "N 1 K 2 " + longRest);
}

TEST(MacroRunner, OneLineModeRunsExactlyTheLineWithoutAFile) {
  MacroRun r;
  EXPECT_TRUE(r.RunLine("OBJECTS1 3"));
  // The count given to the line before does not carry over: each RunLine is a run of its own, so
  // the message appears once, and without header lines.
  EXPECT_TRUE(r.RunLine("MSG just this"));
  EXPECT_EQ(r.Report(), Strings({"just this"}));
  EXPECT_NE(r.p.Form4->Caption(), "Running Macro file ");
  EXPECT_TRUE(r.RunLine(""));
  EXPECT_FALSE(r.RunLine("N 1 NOPE"));
  EXPECT_EQ(r.Boxes(), Strings({"Information: Unknown command: N 1 NOPE", kAbnormal}));
}

// The header says networks 10 to 12 were read during the recording; in a fresh run they are 1 to 3.
TEST(MacroRunner, ObjectsRunsALineWithFirstOperandsTenElevenAndTwelve) {
  MacroRun r;
  const std::string net = Lines({"*Vertices 3", "1 \"a\"", "2 \"b\"", "3 \"c\""});
  testing::WriteFile(r.dir / "n.net", net);
  testing::WriteFile(r.dir / "p.clu", Lines({"*Vertices 3", "0", "0", "1"}));
  const std::string n = "\"" + r.dir / "n.net" + "\"";
  // The recorded numbers are the ones raised: operands 10, 11 and 12 stand for networks 1, 2 and 3
  // here, and partition 4 for partition 1 each time.
  EXPECT_TRUE(r.Play(Lines({"NETBEGIN 10", "CLUBEGIN 4", "", "N 10 RDN " + n + " (3)", "N 11 RDN " + n + " (3)",
                            "N 12 RDN " + n + " (3)", "C 4 RDC \"" + r.dir / "p.clu" + "\" (3)", "OBJECTS1 3",
                            "N 10 2MODE 10 4"})));
  int rows = 0;
  // The partition 0, 0, 1 puts two of the three vertices in the first mode, so dimen2 is 2. Three
  // such networks show that the line worked for each operand.
  for (Network* x = r.p.nets.NetworkList; x; x = x->nasl) rows += x->dimen2 == 2;
  EXPECT_EQ(rows, 3);
  EXPECT_TRUE(r.Boxes().empty());
}

// The header fills both tables, with networks from 2 on and network 1 as a parameter. They must be
// empty after the run, or the next macro would map its numbers by this one's header.
TEST(MacroRunner, TablesAreFreshInEveryRun) {
  MacroRun r;
  r.AddNetwork(2);
  r.Refresh();
  EXPECT_TRUE(r.Play(Lines({"NETBEGIN 2", "NETPARAM 1", ""})));
  EXPECT_EQ(r.p.Macro.BaseNumbers[0], 0);
  EXPECT_TRUE(r.p.Macro.ParameterList.empty());
}

}  // namespace
}  // namespace tulvo
