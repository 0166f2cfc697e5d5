/*
 * Repeats the last logged command through the Options window and gathers its numeric results into
 * vectors. A run first gets networks or partitions and plays one command, which the session log
 * records. The answers to the questions are then queued and Form9's Button4 is clicked, which
 * finds that command in the log, raises its operands from one repetition to the next unless they
 * are fixed, and plays it again. A vector's first entry comes from the original command, so n
 * repetitions done give n + 1 entries. RepeatResultTitles and LastCommandLine are also tested
 * alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/netread.h"
#include "macro/repeat.h"
#include "macro_testing.h"
#include "mainwindow/unit1.h"
#include "model/readfor.h"

namespace tulvo {
namespace {

using testing::kAbnormal;
using testing::MacroRun;
using testing::Strings;
using testing::WriteFile;
using tk::Answer;

// The weak components of these networks, by hand: counts, largest sizes, largest shares.
const char* const kNetworks[] = {
    "*Vertices 4\r\n*Edges\r\n1 2\r\n3 4\r\n",          // 2 components, largest 2 of 4
    "*Vertices 3\r\n*Edges\r\n1 2\r\n",                 // 2, largest 2 of 3
    "*Vertices 5\r\n*Edges\r\n1 2\r\n2 3\r\n3 4\r\n",   // 2, largest 4 of 5
    "*Vertices 2\r\n*Edges\r\n",                        // 2, largest 1 of 2
};

// Four networks read from files (so that the session log can rebuild them), then the weak components
// of the first one: the command to repeat.
struct RepeatRun : MacroRun {
  // The files are read in order, so they become networks 1 to 4, and the command then makes
  // partition 1 from network 1. It must come last, since the repetition starts from the last
  // command in the log.
  RepeatRun() {
    for (int k = 0; k < 4; ++k) {
      const std::string name = dir / ("n" + std::to_string(k + 1) + ".net");
      WriteFile(name, kNetworks[k]);
      uint8_t format = 0;
      int rows = 0;
      EXPECT_TRUE(ReadNetworkFile(p, name, format, rows, true));
    }
    EXPECT_TRUE(RunLine("C 1 COMP 1 [2] [1] (4)"));
  }
  // The menu item's Tag holds the number of repetitions: the count dialog offers it as its value,
  // and after a run it holds the number really done.
  int& Count() { return p.Form1->RepeatLastCommandComplete1.Tag; }
  // Answers the two questions and presses the Options window's button.
  void Repeat(const std::string& count, bool reports = false) {
    // Answers are used in the order they are queued, so the count must come before the Yes or No
    // about reports, and both must be queued before the click that opens the dialogs.
    dialogs.Expect(Answer::Typed(count));
    dialogs.Expect({reports ? Answer::Yes : Answer::No});
    p.Form9->Button4.Click();
  }
  std::vector<const vec*> Vectors() const {
    std::vector<const vec*> out;
    for (const vec* v = p.Vectors.VectorList; v != nullptr; v = v->nasl) out.push_back(v);
    return out;
  }
  // Values stand at 1 to dimen, so entry 0 of p is skipped: a vector of dimen 4 gives p[1] to
  // p[4].
  static std::vector<double> Values(const vec& v) { return {v.p.begin() + 1, v.p.begin() + 1 + v.dimen}; }
  int PartitionCount() const {
    int n = 0;
    for (const clu1* c = p.Partitions.PartitionList; c != nullptr; c = c->nasl) ++n;
    return n;
  }
};

// Records the captions a form takes, in order. The cast holds only for a form, so this peer must
// not be set on another kind of component.
struct CaptionLog : tk::Peer {
  Strings seen;
  void Changed(tk::Component& c, tk::Prop what, int) override {
    if (what == tk::Prop::Caption) seen.push_back(static_cast<tk::Form&>(c).Caption());
  }
};

// COMPX and CORE2M find nothing, so the rows of COMP and CORE compare the whole keyword, and comp
// finds nothing because case counts. COMPPER has a title of its own and must not be taken for
// COMP.
TEST(RepeatResultTitles, RowsAreTriedInOrderAndPrefixRowsCompareTheirFirstLetters) {
  struct Case {
    const char* keyword;
    size_t count;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {"COMPPER", 1, "Number of Periodic Components", ""},
      {"COMP", 3, "Number of components", "Size of the largest component (proportion)"},
      {"COMPX", 0, "", ""},
      {"comp", 0, "", ""},
      {"CORE", 1, "Main Cores", ""},
      {"CORE2M", 0, "", ""},
      {"FRAGNSL", 1, "Number of Fragments", ""},
      {"MAXFLC", 1, "Maximum Flows", ""},
      {"SHPA1N", 1, "Distances", ""},
      {"ISLANDSVW1", 1, "Number of Islands [Vertex Weights]", ""},
      {"INFO2CLU1", 5, "Cramer's V Coefficients", "Adjusted Rand Index"},
      {"INFO2CLU2", 1, "Spearman Rank Correlation Coefficients", ""},
      {"INFOCLU2", 2, "Minimum", "Maximum"},
      {"INFOHIE", 2, "Minimum", "Maximum"},
      {"INFOVEC1", 9, "Minimum", "97.5% Quantiles"},
      {"INFONET", 6, "Number of Vertices", "Average Degree"},
      {"INFOMULNET", 1, "Number of Relations", ""},
      {"DISTRDISTALL", 2, "Average path lengths", "Diameters"},
      {"TRIADS", 16, "Triads 1 - 003", "Triads 16 - 300"},
      {"", 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    const auto titles = RepeatResultTitles(c.keyword);
    ASSERT_EQ(titles.size(), c.count);
    // A keyword without titles gives an empty list, on which front() would be undefined.
    if (c.count == 0) continue;
    EXPECT_EQ(titles.front(), c.first);
    // A row with one title leaves `last` empty in the table, so it is compared only from two
    // titles on.
    if (c.count > 1) EXPECT_EQ(titles.back(), c.last);
  }
}

// The repetitions run on networks 2, 3 and 4; the fourth names network 5, which does not exist,
// and stops the run. The original result and three repetitions make the four entries, although ten
// repetitions were asked for.
TEST(RepeatLastCommand, ARunStoppedInRepetitionFourOfTenGivesVectorsOfFourEntriesAndTheWarningWithThree) {
  RepeatRun r;
  r.Repeat("10");
  ASSERT_GE(r.dialogs.shown.size(), 2u);
  EXPECT_EQ(r.dialogs.shown[0].kind, "InputBox");
  EXPECT_EQ(r.dialogs.shown[0].caption, "C 1 COMP 1 [2] [1] (4)");
  EXPECT_EQ(r.dialogs.shown[0].text, "Input number of repetitions");
  EXPECT_EQ(r.dialogs.shown[0].value, "0");
  EXPECT_EQ(r.dialogs.shown[1].text, "Write all intermediate reports to Report Window?");
  const Strings boxes = r.Boxes();
  // At least four boxes: the two questions, the abnormal termination and the warning. This also
  // guards the index size() - 2 below.
  ASSERT_GE(boxes.size(), 4u);
  EXPECT_EQ(boxes[boxes.size() - 2], kAbnormal);
  EXPECT_EQ(boxes.back(), "Warning: Command executed only 3 times!");

  const auto v = r.Vectors();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0]->vsebina, "1. Number of components (4)");
  EXPECT_EQ(v[1]->vsebina, "2. Size of the largest component (absolute) (4)");
  EXPECT_EQ(v[2]->vsebina, "3. Size of the largest component (proportion) (4)");
  EXPECT_EQ(RepeatRun::Values(*v[0]), (std::vector<double>{2, 2, 2, 2}));
  // One entry a network, in the order of kNetworks: 2 of 4, 2 of 3, 4 of 5 and 1 of 2 vertices,
  // which give the shares 0.5, 2/3, 0.8 and 0.5 below.
  EXPECT_EQ(RepeatRun::Values(*v[1]), (std::vector<double>{2, 2, 4, 1}));
  const std::vector<double> shares = RepeatRun::Values(*v[2]);
  ASSERT_EQ(shares.size(), 4u);
  EXPECT_DOUBLE_EQ(shares[0], 0.5);
  EXPECT_DOUBLE_EQ(shares[1], 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(shares[2], 0.8);
  EXPECT_DOUBLE_EQ(shares[3], 0.5);
  // The vector made last becomes the current one, and the main window shows its name.
  EXPECT_EQ(r.p.Vectors.CurrentVector, v[2]);
  EXPECT_EQ(r.p.Form1->Vector.Text(), v[2]->vsebina);

  EXPECT_EQ(r.Count(), 3);  // the number done is remembered
  EXPECT_EQ(r.PartitionCount(), 4);
  const Strings logged = testing::CommandLines(r);
  // Result and operand rise together, and the size in parentheses is that of the network used: 3,
  // 5 and 2. The refused command on network 5 is not logged, so these three lines are the last.
  // Taking end() - 3 needs at least three logged lines.
  const Strings tail(logged.end() - 3, logged.end());
  EXPECT_EQ(tail, (Strings{"C 2 COMP 2 [2] [1] (3)", "C 3 COMP 3 [2] [1] (5)", "C 4 COMP 4 [2] [1] (2)"}));
  // The button's Tag and the window's caption are back at their resting values even after a run
  // that was stopped.
  EXPECT_EQ(r.p.Form9->Button4.Tag, 0);
  EXPECT_EQ(r.p.Form9->Caption(), "Options");
}

// Three repetitions use up networks 2 to 4 exactly, so no line of the session fails and the log
// can be played to its end.
TEST(RepeatLastCommand, ARepeatedSessionReplaysToTheSamePartitions) {
  RepeatRun first;
  first.Repeat("3");
  ASSERT_EQ(first.PartitionCount(), 4);

  MacroRun second;
  // The log names the network files in the first run's directory, so `first` must still be alive
  // while the second run reads them.
  EXPECT_TRUE(RunMacroFile(second.p, first.p.state.LogFile, FileRunState(second.p), ""));
  const clu1* a = first.p.Partitions.PartitionList;
  const clu1* b = second.p.Partitions.PartitionList;
  int n = 0;
  for (; a != nullptr && b != nullptr; a = a->nasl, b = b->nasl, ++n) {
    EXPECT_EQ(a->vsebina, b->vsebina);
    EXPECT_EQ(a->p, b->p);
  }
  // Both pointers being null after four steps proves that the lists are equally long; the loop
  // alone would pass over extra partitions in one of them.
  EXPECT_EQ(n, 4);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
}

TEST(RepeatLastCommand, NoRepetitionGivesVectorsOfTheValueBeforeAndNoWarning) {
  RepeatRun r;
  // The old count of 5 must be replaced by the 0 typed now, which the check of Count() below
  // shows.
  r.Count() = 5;
  r.Repeat("0");
  const auto v = r.Vectors();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[1]->vsebina, "2. Size of the largest component (absolute) (1)");
  // The only entry comes from the command run before: the largest component of network 1 has 2
  // vertices.
  EXPECT_EQ(RepeatRun::Values(*v[1]), (std::vector<double>{2}));
  EXPECT_EQ(r.dialogs.shown.size(), 2u);  // the two questions only
  EXPECT_EQ(r.Count(), 0);
  EXPECT_EQ(r.PartitionCount(), 1);
}

TEST(RepeatLastCommand, CancelAtTheCountRunsNothing) {
  RepeatRun r;
  // 7 differs from the starting value 0, so a cancel that stored or cleared the count would show.
  r.Count() = 7;
  const std::string log = r.Log();
  r.dialogs.Expect({Answer::Cancel});
  r.p.Form9->Button4.Click();
  EXPECT_EQ(r.dialogs.shown.size(), 1u);
  EXPECT_EQ(r.Count(), 7);
  EXPECT_EQ(r.Log(), log);
  EXPECT_TRUE(r.Vectors().empty());
  EXPECT_EQ(r.p.Form9->Button4.Tag, 0);
}

TEST(RepeatLastCommand, ANegativeCountIsAskedAgain) {
  RepeatRun r;
  // The queue becomes -2, 1, No: the refused count uses up the first answer, the second count
  // dialog takes the 1, and the question about reports comes third.
  r.dialogs.Expect(Answer::Typed("-2"));
  r.Repeat("1");
  ASSERT_GE(r.dialogs.shown.size(), 2u);
  EXPECT_EQ(r.dialogs.shown[1].kind, "InputBox");
  EXPECT_EQ(r.Count(), 1);
  EXPECT_EQ(r.PartitionCount(), 2);
  // One repetition gives two entries: networks 1 and 2.
  EXPECT_EQ(RepeatRun::Values(*r.Vectors()[0]).size(), 2u);
}

// A fixed first network: every repetition runs on the recorded network 1. The caption shows every tenth
// repetition of 25, and every one of 5.
TEST(RepeatLastCommand, FixedOperandsStayAndTheCaptionCountsTheRepetitions) {
  struct Case {
    const char* count;
    Strings captions;
  };
  // The first caption appears before the counting and the last number is written once more at the
  // end. With 5 this gives 1, then 1 to 5, then 5 again; with 25 it gives 1, then 10 and 20, then
  // 25. The window's own caption comes back last.
  const Case cases[] = {
      {"25", {"Repetition: 1", "Repetition: 10", "Repetition: 20", "Repetition: 25", "Options"}},
      {"5", {"Repetition: 1", "Repetition: 1", "Repetition: 2", "Repetition: 3", "Repetition: 4", "Repetition: 5",
             "Repetition: 5", "Options"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    RepeatRun r;
    r.p.Form9->CheckListBox1.SetItemChecked(0, true);
    CaptionLog captions;
    r.p.Form9->SetPeer(&captions);
    r.Repeat(c.count);
    // `captions` is destroyed before `r`, so the form must let go of it here or it would keep a
    // pointer to a dead object.
    r.p.Form9->SetPeer(nullptr);
    EXPECT_EQ(captions.seen, c.captions);
    const int n = std::stoi(c.count);
    const auto v = r.Vectors();
    ASSERT_EQ(v.size(), 3u);
    // Network 1 has a largest component of 2 vertices in every run, so all n + 1 entries are 2.
    EXPECT_EQ(RepeatRun::Values(*v[1]), std::vector<double>(size_t(n) + 1, 2.0));
    EXPECT_EQ(r.dialogs.shown.size(), 2u);
    const Strings logged = testing::CommandLines(r);
    // Only the result number rises: after 25 repetitions the last line makes partition 26, still
    // from network 1.
    EXPECT_EQ(logged.back(), "C " + std::to_string(n + 1) + " COMP 1 [2] [1] (4)");
  }
}

// A fixed first partition is compared with the next second partitions. Equal or relabelled partitions
// have every crosstabulation coefficient 1; without ties their rank correlation is 1 and, reversed, -1.
TEST(RepeatLastCommand, TheComparisonModeChoosesTheGatheredCoefficients) {
  struct Case {
    const char* line;
    std::initializer_list<int> first, reversed;
    std::vector<std::vector<double>> columns;
    const char* firstTitle;
  };
  // Spearman for 1 2 3 4 against 4 3 2 1: the squared differences are 9 + 1 + 1 + 9 = 20, and 1 -
  // 6 * 20 / (4 * 15) = -1.
  const Case cases[] = {
      {"C 1 INFO2CLU1 1 2 (4)", {1, 1, 2, 2}, {2, 2, 1, 1}, std::vector<std::vector<double>>(5, {1, 1}),
       "1. Cramer's V Coefficients (2)"},
      {"C 1 INFO2CLU2 1 2 (4)", {1, 2, 3, 4}, {4, 3, 2, 1}, {{1, -1}}, "1. Spearman Rank Correlation Coefficients (2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    MacroRun r;
    // The order gives the numbers: the command compares partitions 1 and 2, which are equal, and
    // the one repetition compares 1 with 3, the reversed one.
    r.AddPartition(c.first);
    r.AddPartition(c.first);
    r.AddPartition(c.reversed);
    ASSERT_TRUE(r.RunLine(c.line));
    r.p.Form9->CheckListBox1.SetItemChecked(1, true);  // " Fix (First) Partition"
    r.dialogs.Expect(Answer::Typed("1"));
    r.dialogs.Expect({Answer::No});
    r.p.Form9->Button4.Click();
    std::vector<std::vector<double>> columns;
    for (const vec* v = r.p.Vectors.VectorList; v != nullptr; v = v->nasl)
      columns.push_back({v->p.begin() + 1, v->p.end()});
    ASSERT_EQ(columns.size(), c.columns.size());
    for (size_t j = 0; j < columns.size(); ++j) {
      // Two values after the unused entry 0. The size must be right before the loop reads both of
      // them.
      ASSERT_EQ(columns[j].size(), 2u);
      for (size_t k = 0; k < 2; ++k) EXPECT_NEAR(columns[j][k], c.columns[j][k], 1e-12) << j << " " << k;
    }
    EXPECT_EQ(r.p.Vectors.VectorList->vsebina, c.firstTitle);
    EXPECT_EQ(r.dialogs.shown.size(), 2u);
  }
}

TEST(RepeatLastCommand, IntermediateReportsOnlyWhenAsked) {
  for (bool reports : {false, true}) {
    SCOPED_TRACE(reports);
    RepeatRun r;
    const size_t before = r.Report().size();
    r.Repeat("2", reports);
    if (!reports) {
      EXPECT_EQ(r.Report().size(), before);
      continue;
    }
    int blocks = 0;
    // Counting starts at `before`, so report lines from the constructor's own command are left out
    // and the two repetitions alone give the 2.
    for (size_t k = before; k < r.Report().size(); ++k) blocks += r.Report()[k] == "Weak Components";
    EXPECT_EQ(blocks, 2);
  }
}

// Without a command line in the session log the empty line runs, which does nothing, and nothing is
// gathered.
TEST(RepeatLastCommand, ALogWithoutCommandsGathersNothing) {
  MacroRun r;
  r.dialogs.Expect(Answer::Typed("3"));
  r.dialogs.Expect({Answer::No});
  r.p.Form9->Button4.Click();
  EXPECT_EQ(r.dialogs.shown.at(0).caption, "");
  EXPECT_EQ(r.dialogs.shown.size(), 2u);
  EXPECT_TRUE(r.LoggedLines().empty());
  EXPECT_EQ(r.p.Vectors.VectorList, nullptr);
  // Running the empty line counts as done, so the count is 3 although no vector was made.
  EXPECT_EQ(r.p.Form1->RepeatLastCommandComplete1.Tag, 3);
}

TEST(LastCommandLine, TheLastLineWithAKindLetterAndABlank) {
  MacroRun r;
  const std::string name = r.dir / "s.log";
  // The lines after the COMP line must all be passed over: X is no kind letter, Cx has no blank
  // after its letter, and EXIT starts with the kind letter E but goes on with another letter.
  WriteFile(name, testing::Lines({"NETBEGIN 1", "", "N 1 RDN \"a.net\" (3)", "Msg Strong Components",
                                  "C 1 COMP 1 [1] [1] (3)", "X 2 NOTHING", "Cx COMP", "EXIT"}));
  EXPECT_EQ(LastCommandLine(r.p, name), "C 1 COMP 1 [1] [1] (3)");
  // A log that cannot be read gives the empty line, not an error.
  EXPECT_EQ(LastCommandLine(r.p, r.dir / "missing.log"), "");
}

}  // namespace
}  // namespace tulvo
