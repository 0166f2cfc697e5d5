// The macro lines of the partition and permutation commands: each replays with the operands of its line
// and writes the same line again; checks, questions while playing and refusals.
#include <gtest/gtest.h>

#include "partitions_testing.h"

namespace tulvo {
namespace {

using testing::Ints;
using testing::PartRun;
using testing::Values;
using tk::Answer;

// Feeds single macro lines to RunLine on a prepared set of partitions and permutations and
// compares the result, the line logged again and the dialogs shown. A line names its operands by
// number, so each case builds a fresh PartitionLinesRun, whose objects have fixed numbers and
// contents. Questions depend on the MacroPlaying flag and on "?" in a line; their answers are
// queued with Expect before the line runs. LinesMissing is the class expected where a composition
// has no value for a vertex.
constexpr int LinesMissing = 999999998;

// Partitions 1..3 and permutations 1..2 as every case below starts from.
struct PartitionLinesRun : PartRun {
  // Numbers follow creation order, so the next partition is 4 and the next permutation is 3, as
  // the lines in the tests assume. Partition 3 (4 entries) and permutation 2 (2 entries) end up
  // current, which decides what size tokens such as C and P stand for.
  PartitionLinesRun() {
    Part({1, 2, 2, 0});
    Part({2, 1, 1, 3});
    Part({0, 1, 0, 1});
    Perm({4, 2, 1, 3});
    Perm({2, 1});
  }
};

TEST(PartitionLines, EveryRowReplaysToItsResultAndLogsItsLineAgain) {
  struct Case {
    const char* line;
    // Tells which list holds the result. The letter at the start of the line does not decide it:
    // composing permutations gives a permutation only when every entry has an image.
    bool permutation;
    Ints expected;
    const char* logged;  // nullptr: the line itself
  };
  // Compositions look up the second operand at the value of the first. For permutations 1 and 2,
  // the entries 4, 2, 1, 3 index {2, 1}: 4 and 3 lie outside and give LinesMissing, 2 and 1 give 1
  // and 2. FUSEP shifts the second partition by the highest class of the first, 2, so {2, 1, 1, 3}
  // becomes 4, 3, 3, 5. The random rows use one cluster or one vertex per mode, so that only one
  // result is possible.
  const Case cases[] = {
      {"C 4 BIN 1 [1-*] (4)", false, {1, 1, 1, 0}, nullptr},
      {"C 4 FUSECL 1 7 [1-2] (4)", false, {7, 7, 7, 0}, nullptr},
      {"C 4 FUSECL 1 -3 [0] (4)", false, {1, 2, 2, -3}, nullptr},
      {"C 4 EXTP 1 2 [1] (2)", false, {2, 2}, nullptr},
      {"C 4 ADDP 1 2 (4)", false, {3, 3, 3, 3}, nullptr},
      {"C 4 MINP 1 2 (4)", false, {1, 1, 1, 0}, nullptr},
      {"C 4 MAXP 1 2 (4)", false, {2, 2, 2, 3}, nullptr},
      {"C 4 COVERWITHP 1 3 5 (4)", false, {1, 5, 2, 5}, nullptr},
      {"C 4 COVERWITHP 1 3 -5 (4)", false, {1, -5, 2, -5}, nullptr},
      {"C 4 MERGEP 1 2 3 (4)", false, {1, 1, 2, 3}, nullptr},
      {"C 4 FUSEP 1 2 (8)", false, {1, 2, 2, 0, 4, 3, 3, 5}, nullptr},
      {"C 4 INTERSECTP 1 2 (4)", false, {1, 2, 2, 3}, nullptr},
      {"C 4 EXPP 3 2 0 (4)", false, {0, 1, 1, 0}, nullptr},
      {"C 4 CONSTANTC 3 (5)", false, {3, 3, 3, 3, 3}, nullptr},
      {"C 4 CONSTANTC -2 (2)", false, {-2, -2}, nullptr},
      {"C 4 NULLC C (4)", false, {0, 0, 0, 0}, "C 4 CONSTANTC 0 (4)"},
      {"C 4 RANDOMC 1 (5)", false, {1, 1, 1, 1, 1}, nullptr},
      {"C 4 RANDOMC2M 2 3 1 1 (5)", false, {1, 1, 2, 2, 2}, nullptr},
      {"C 4 CAN 1 [1] (4)", false, {1, 2, 2, 0}, nullptr},
      {"C 4 CAN 2 [0] (4)", false, {1, 2, 2, 3}, nullptr},
      {"C 4 CANDECR 1 (4)", false, {2, 1, 1, 0}, nullptr},
      {"C 4 REORPART 2 1 (4)", false, {3, 1, 2, 1}, nullptr},
      {"C 4 MAKEPERMPAR 1 [2] (4)", false, {2, 1, 2, 1}, nullptr},
      {"C 4 FUNCCOMPPARTPERM 1 1 (4)", false, {4, 2, 2, LinesMissing}, nullptr},
      {"C 4 FUNCCOMPPERMPART 1 1 (4)", false, {0, 2, 1, 2}, nullptr},
      {"C 4 FUNCCOMPPARTPART 1 2 (4)", false, {2, 1, 1, LinesMissing}, nullptr},
      {"C 4 FUNCCOMPPERMPERM 1 2 (4)", false, {LinesMissing, 1, 2, LinesMissing}, nullptr},
      {"C 4 FUNCCOMPPERMPERM 1 1 (4)", true, {3, 2, 4, 1}, "P 3 FUNCCOMPPERMPERM 1 1 (4)"},
      {"P 3 MPER 1 (4)", true, {4, 1, 2, 3}, nullptr},
      {"P 3 IDPERM (3)", true, {1, 2, 3}, nullptr},
      {"P 3 IDPERM C (3)", true, {1, 2, 3, 4}, "P 3 IDPERM (4)"},
      {"P 3 INVPERM 1 (4)", true, {3, 2, 4, 1}, nullptr},
      {"P 3 MIRRORPERM 1 (4)", true, {3, 1, 2, 4}, nullptr},
      {"P 3 FUSEPERM 1 2 (6)", true, {4, 2, 1, 3, 6, 5}, nullptr},
      {"P 3 FUNCCOMPPERMPERM 1 1 (4)", true, {3, 2, 4, 1}, nullptr},
      {"P 3 FUNCCOMPPERMPERM 1 2 (4)", false, {LinesMissing, 1, 2, LinesMissing}, "C 4 FUNCCOMPPERMPERM 1 2 (4)"},
      {"P 3 RNDP  (1)", true, {1}, nullptr},
      {"P 3 RNDP2M [1] (2)", true, {1, 2}, nullptr},
  };
  for (const Case& c : cases) {
    // A fresh run for each row, since the expected lines name the next free number.
    PartitionLinesRun r;
    ASSERT_TRUE(r.RunLine(c.line)) << c.line;
    EXPECT_EQ(Values(c.permutation ? r.CurPerm() : r.CurPart()), c.expected) << c.line;
    // Rows with their own logged text show what is normalized: a C token becomes the real size,
    // NULLC becomes CONSTANTC 0, and the first letter follows the kind of the result.
    EXPECT_EQ(r.LastLogged(), c.logged ? c.logged : c.line);
    // MacroPlaying is not set here, so the operands of the line are used without a question.
    EXPECT_TRUE(r.dialogs.shown.empty()) << c.line;
  }
}

TEST(PartitionLines, SizeChecksWarnAndStopTheLine) {
  struct Case {
    const char* line;
    const char* warning;
  };
  // Partition 5 has 3 entries against 4 in partitions 1 to 3 and in permutation 1, so each line
  // pairs operands that do not fit. For EXPP the first partition may be smaller than the second
  // but not larger, and 4 against 3 breaks that.
  const Case cases[] = {
      {"C 6 EXTP 1 5 [1] (2)", "Partitions must be of same dimensions!"},
      {"C 6 ADDP 1 5 (4)", "Partitions must be of same dimensions!"},
      {"C 6 INTERSECTP 5 1 (4)", "Partitions must be of same dimensions!"},
      {"C 6 COVERWITHP 1 5 2 (4)", "Partitions must be of same dimensions!"},
      {"C 6 MERGEP 1 2 5 (4)", "All three partitions must be of same dimensions!"},
      {"C 6 EXPP 1 5 0 (4)", "First partition must be of lower (or equal) dimension!"},
      {"C 6 EXPPEXT 1 5 4 [1] (4)", "Select two partitions of equal dimension first!"},
      {"C 6 REORPART 5 1 (4)", "Cannot reorder partition!"},
  };
  for (const Case& c : cases) {
    PartitionLinesRun r;
    r.Part({1, 1});  // partition 4
    r.Part({1, 2, 3});  // partition 5
    r.p.state.MacroPlaying = true;  // the checks come before any question
    EXPECT_FALSE(r.RunLine(c.line)) << c.line;
    // At least one, because the warning can be followed by the box that ends the run; the warning
    // itself must come first.
    ASSERT_GE(r.dialogs.shown.size(), 1u) << c.line;
    EXPECT_EQ(r.dialogs.shown[0].kind, "Warning");
    EXPECT_EQ(r.dialogs.shown[0].text, c.warning);
    EXPECT_EQ(r.PartitionCount(), 5) << c.line;
  }
}

// A negative class of the second partition names no vertex of the shrunk network: the warning, and no
// partition made or logged.
TEST(PartitionLines, ExpandRefusesClassesThatNameNoVertex) {
  struct Case {
    Ints second;
    const char* warning;
  };
  // Both have 3 entries against 2 in partition 4, so the size check passes and the negative class
  // alone causes the refusal, whether it stands first or later.
  const Case cases[] = {{{1, -1, 2}, "Negative number in second partition!"},
                        {{-4, 1, 1}, "Negative number in second partition!"}};
  for (const Case& c : cases) {
    PartitionLinesRun r;
    r.Part({7, 8});     // partition 4, of the shrunk network
    r.Part(c.second);  // partition 5
    const size_t logged = r.LoggedLines().size();
    EXPECT_FALSE(r.RunLine("C 6 EXPP 4 5 0 (3)"));
    ASSERT_GE(r.dialogs.shown.size(), 1u);
    EXPECT_EQ(r.dialogs.shown[0].text, c.warning);
    EXPECT_EQ(r.PartitionCount(), 5);
    EXPECT_EQ(r.LoggedLines().size(), logged);
  }
}

TEST(PartitionLines, InsertPutsTheThirdPartitionBackAndKeepsItCurrentOnRefusal) {
  PartitionLinesRun r;
  r.Part({8, 9});  // partition 4: the two vertices of class 1 in partition 2
  // Class 1 of partition 2 picks vertices 2 and 3, which take 8 and 9 in order; the others keep
  // their classes from partition 3, giving {0, 8, 9, 1}.
  ASSERT_TRUE(r.RunLine("C 5 EXPPEXT 3 2 4 [1] (4)"));
  EXPECT_EQ(Values(r.CurPart()), (Ints{0, 8, 9, 1}));
  EXPECT_EQ(r.LastLogged(), "C 5 EXPPEXT 3 2 4 [1] (4)");
  // Classes 1 to 3 pick all four vertices, but partition 4 has only two entries to put back. The
  // refused line leaves that partition current instead of the newer partition 5.
  EXPECT_FALSE(r.RunLine("C 6 EXPPEXT 3 2 4 [1-3] (4)"));
  EXPECT_EQ(r.CurPart().oznaka_tabele, 4);
}

TEST(PartitionLines, QuestionsWhilePlayingOfferTheValuesOfTheLine) {
  PartitionLinesRun r;
  // With this flag set, numbers in a line become the values offered in questions, and the answers
  // replace them.
  r.p.state.MacroPlaying = true;
  r.dialogs.Expect(Answer::Typed("3"));
  ASSERT_TRUE(r.RunLine("C 4 NULLC 25 (25)"));
  EXPECT_EQ(r.dialogs.shown.back().caption, "Dimension of null partition");
  EXPECT_EQ(r.dialogs.shown.back().value, "25");
  EXPECT_EQ(r.CurPart().dimen, 3);
  // Ok accepts the offered 2 clusters, then 6 replaces the size 5. The NULLC question is dialog 0,
  // so these two are 1 and 2.
  r.dialogs.Expect({Answer::Ok});
  r.dialogs.Expect(Answer::Typed("6"));
  ASSERT_TRUE(r.RunLine("C 5 RANDOMC 2 (5)"));
  EXPECT_EQ(r.dialogs.shown[1].caption, "Number of clusters");
  EXPECT_EQ(r.dialogs.shown[1].value, "2");
  EXPECT_EQ(r.dialogs.shown[2].caption, "Dimension of random partition");
  EXPECT_EQ(r.LastLogged(), "C 5 RANDOMC 2 (6)");
  // A list without "?" asks nothing, not even the new cluster number.
  const size_t shown = r.dialogs.shown.size();
  ASSERT_TRUE(r.RunLine("C 6 FUSECL 1 7 [1] (4)"));
  EXPECT_EQ(r.dialogs.shown.size(), shown);
  // With "?" the list and then the number are asked.
  r.dialogs.Expect(Answer::Typed("2"));
  r.dialogs.Expect(Answer::Typed("9"));
  ASSERT_TRUE(r.RunLine("C 7 FUSECL 1 7 [?] (4)"));
  EXPECT_EQ(r.dialogs.shown[shown].caption, "Select clusters");
  EXPECT_EQ(r.dialogs.shown[shown].value, "?");
  EXPECT_EQ(r.dialogs.shown[shown + 1].caption, "New cluster number");
  EXPECT_EQ(r.dialogs.shown[shown + 1].value, "7");
  // The log holds the answers, 9 and [2], in place of 7 and "?", so replaying this line needs no
  // question about the list.
  EXPECT_EQ(r.LastLogged(), "C 7 FUSECL 1 9 [2] (4)");
  // A cancelled question stops the line and makes nothing.
  r.dialogs.Expect({Answer::Cancel});
  EXPECT_FALSE(r.RunLine("C 8 MAKEPERMPAR 1 [2] (4)"));
  EXPECT_EQ(r.dialogs.shown[r.dialogs.shown.size() - 2].text, "between 1 and 4");  // then the run's end box
  // The three from the start plus partitions 4 to 7; the cancelled line adds none.
  EXPECT_EQ(r.PartitionCount(), 7);
}

TEST(PartitionLines, DefaultLabelsPartitionSizeTokens) {
  PartitionLinesRun r;
  Network& net = r.AddNetwork(2);
  net.vd[1]->id = "v2";
  net.vd[2]->id = "v1";
  // P wins over the 4 in parentheses, so the size is 2 and labels v2 and v1 mark both entries.
  ASSERT_TRUE(r.RunLine("C 4 DEFAULTVERTPART 1 P (4)"));  // the current permutation has 2 entries
  EXPECT_EQ(Values(r.CurPart()), (Ints{1, 1}));
  // The token is logged as the number it stood for, so a later replay does not depend on which
  // permutation is current.
  EXPECT_EQ(r.LastLogged(), "C 4 DEFAULTVERTPART 1 2 (2)");
  ASSERT_TRUE(r.RunLine("C 5 DEFAULTVERTPART 1 5 (5)"));  // a number asks only while playing
  EXPECT_TRUE(r.dialogs.shown.empty());
  EXPECT_EQ(Values(r.CurPart()), (Ints{1, 1, 0, 0, 0}));
  r.dialogs.Expect(Answer::Typed("3"));  // "?" asks in every kind of run, offering 0
  ASSERT_TRUE(r.RunLine("C 6 DEFAULTVERTPART 1 ? (3)"));
  EXPECT_EQ(r.dialogs.shown.back().caption, "Dimension of Partition");
  EXPECT_EQ(r.dialogs.shown.back().value, "0");
  EXPECT_EQ(Values(r.CurPart()), (Ints{1, 1, 0}));
  EXPECT_FALSE(r.RunLine("C 7 DEFAULTVERTPART 1 1 (1)"));  // v2 names a vertex beyond 1
  // The last dialog is the box that ends the run, so the reason for the refusal is the one before
  // it.
  EXPECT_EQ(r.dialogs.shown[r.dialogs.shown.size() - 2].text,
            "Label of vertex 1 (v2) contains vertex number larger than 1.");
}

TEST(PartitionLines, VerticesOnlyFileReplays) {
  PartitionLinesRun r;
  const std::string file = r.dir / "v.net";
  // The number in this line names the partition to read, not a new one: partition 2 is used
  // although 3 is current, and its class 1 picks vertices 2 and 3.
  ASSERT_TRUE(r.RunLine("C 2 WDEFL [1] \"" + file + "\" (4)"));
  EXPECT_EQ(testing::ReadFile(file), "*Vertices 2\r\n1 v2\r\n2 v3\r\n\r\n");
  EXPECT_EQ(r.LastLogged(), "C 2 WDEFL [1] \"" + file + "\" (4)");
  // A list without its closing bracket makes the whole line fail.
  EXPECT_FALSE(r.RunLine("C 2 WDEFL [1 \"" + file + "\" (4)"));
}

TEST(PartitionLines, RefusedParametersStopTheLine) {
  // The sizes are valid; it is the cluster count of 0 that is refused, and for two modes a single
  // zero is enough.
  for (const char* line : {"C 4 RANDOMC 0 (5)", "C 4 RANDOMC2M 2 2 0 1 (4)", "C 4 MAKEPERMPAR 1 [0] (4)"}) {
    PartitionLinesRun r;
    EXPECT_FALSE(r.RunLine(line)) << line;
    EXPECT_EQ(r.PartitionCount(), 3) << line;
  }
}

}  // namespace
}  // namespace tulvo
