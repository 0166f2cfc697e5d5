/*
 * Checks how a range of values is divided into classes. AskDividingValues finds the smallest and
 * largest value of the current vector or of the network's lines and takes the answer from
 * InputLine, or from a dialog when InputLine is empty. GetClassBoundaries turns that answer into a
 * list of boundaries, and FindValueClass places a value among them. InputLine keeps its text
 * between calls, so a test must set or clear it before each step that depends on it.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/network.h"
#include "model/reportwindow.h"
#include "model/valueclasses.h"
#include "model/vector.h"

namespace tulvo {
namespace {

using testing::Say;
using testing::TestRun;

// Entry 0 of the values is a filler, since they are indexed from 1. The new vector also becomes
// the current one, which the tested functions read.
void SetVector(TestRun& t, std::initializer_list<double> values) {
  VectorLists& L = t.p.Vectors;
  kazvec v = NewVector(t.p, L.VectorList, L.CurrentVector, int(values.size()));
  v->p.assign(1, 0.0);
  v->p.insert(v->p.end(), values);
}

TEST(DividingValues, ProposesOneClassPerIntegerValue) {
  struct Case {
    std::initializer_list<double> values;
    std::string proposal, prompt;
  };
  // Whole numbers from 1 to 5 give 5 - 1 + 1 = 5 classes. Fractions, or a range as wide as 0 to
  // 200, give the fixed proposal of 4.
  for (const Case& c : {Case{{3, 1, 5, 2}, "#5", "1.00000 <= x1 <= x2 <= ... <= xn <= 5.00000"},
                        Case{{0.5, 2.5}, "#4", "0.50000 <= x1 <= x2 <= ... <= xn <= 2.50000"},
                        Case{{0, 200}, "#4", "0.00000 <= x1 <= x2 <= ... <= xn <= 200.00000"}}) {
    // A fresh run for each row starts with an empty InputLine; the answer left by the previous row
    // would otherwise suppress the dialog.
    TestRun t;
    SetVector(t, c.values);
    t.dialogs.Expect(Say(tk::Answer::Ok));
    double max = 0, min = 0;
    std::string answer;
    ASSERT_TRUE(AskDividingValues(t.p, max, min, true, answer));
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].caption, "Dividing values or #Clusters");
    EXPECT_EQ(t.dialogs.shown[0].text, c.prompt);
    EXPECT_EQ(t.dialogs.shown[0].value, c.proposal);
    EXPECT_EQ(answer, c.proposal);
    EXPECT_EQ(t.p.InputLine, c.proposal);
  }
}

TEST(DividingValues, PresetAnswerCancelAndEqualValues) {
  TestRun t;
  SetVector(t, {1, 2});
  double max = 0, min = 0;
  std::string answer;
  t.p.InputLine = "1.5";
  ASSERT_TRUE(AskDividingValues(t.p, max, min, true, answer));
  EXPECT_EQ(answer, "1.5");
  EXPECT_TRUE(t.dialogs.shown.empty());
  t.p.InputLine.clear();
  t.dialogs.Expect(Say(tk::Answer::Cancel));
  EXPECT_FALSE(AskDividingValues(t.p, max, min, true, answer));
  // Confirming an empty text has the same effect as cancelling.
  t.dialogs.Expect(tk::Answer::Typed(""));
  EXPECT_FALSE(AskDividingValues(t.p, max, min, true, answer));

  // A spread of 0.00001 counts as no spread at all. The call fails before asking, so no dialog
  // answer is prepared, and the reason goes to the report window.
  SetVector(t, {4, 4.00001});
  EXPECT_FALSE(AskDividingValues(t.p, max, min, true, answer));
  const auto& lines = t.p.Form4->Memo1.Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()), (std::vector<std::string>{"", "All values are equal!", ""}));
}

// 999999998 marks a missing value. With the option off it is left out and the maximum is 2.5; with
// the option on it is treated like an ordinary number.
TEST(DividingValues, MissingValuesTakePartInTheMaximumOnlyWhenIgnored) {
  for (bool ignore : {false, true}) {
    TestRun t;
    t.p.Form9->IgnoreMissing.SetChecked(ignore);
    SetVector(t, {1.5, 999999998, 2.5});
    t.p.InputLine = "#2";
    double max = 0, min = 0;
    std::string answer;
    ASSERT_TRUE(AskDividingValues(t.p, max, min, true, answer));
    EXPECT_EQ(max, ignore ? 999999998 : 2.5);
    EXPECT_EQ(min, 1.5);
  }
}

// With false as the fourth argument the line values are used. Having no network and having a
// network without lines both fail with a message, hence the two boxes shown.
TEST(DividingValues, LineValuesOfTheCurrentNetwork) {
  TestRun t;
  double max = 0, min = 0;
  std::string answer;
  EXPECT_FALSE(AskDividingValues(t.p, max, min, false, answer));
  NewCurrentNetwork(t.p.nets, 3, 0);
  EXPECT_FALSE(AskDividingValues(t.p, max, min, false, answer));
  ASSERT_EQ(t.dialogs.shown.size(), 2u);
  EXPECT_EQ(t.dialogs.shown[1].kind, "Information");
  EXPECT_EQ(t.dialogs.shown[1].text, "There are no lines in network!");
  AddLine(*t.p.nets.CurrentNetwork, 1, 2, 1, 1, 0.25, false);
  AddLine(*t.p.nets.CurrentNetwork, 2, 3, 1, 1, -4, true);
  t.p.InputLine = "0";
  ASSERT_TRUE(AskDividingValues(t.p, max, min, false, answer));
  EXPECT_EQ(max, 0.25);
  EXPECT_EQ(min, -4);
}

TEST(ClassBoundaries, FromANumberOfClassesOrTypedValues) {
  TestRun t;
  SetVector(t, {0, 3});
  int count = 0;
  double max = 0, min = 0;
  std::vector<double> bounds;
  t.dialogs.Expect(Say(tk::Answer::Ok));  // the proposal #4
  ASSERT_TRUE(GetClassBoundaries(t.p, count, max, min, bounds, true));
  EXPECT_EQ(count, 3);
  // "#4" gives three boundaries, because the first class holds just what does not exceed the
  // minimum. They start at the minimum and are (3 - 0) / 3 = 1 apart; entry 0 is a filler.
  EXPECT_EQ(bounds, (std::vector<double>{0, 0, 1, 2}));

  SetVector(t, {0, 1});
  t.p.InputLine = "#4";
  ASSERT_TRUE(GetClassBoundaries(t.p, count, max, min, bounds, true));
  EXPECT_EQ(bounds, (std::vector<double>{0, 0, 0.33333, 0.66667}));  // to 5 decimals
  // Typed boundaries are read up to the first token that is not a number, so the 7 after x is
  // ignored. They may lie outside the range of the values.
  t.p.InputLine = "-1.5 2.5 x 7";
  ASSERT_TRUE(GetClassBoundaries(t.p, count, max, min, bounds, true));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(bounds, (std::vector<double>{0, -1.5, 2.5}));
  // One class or fewer leaves no boundary to set, which counts as failure, as does an answer that
  // starts with no number.
  for (std::string none : {"#1", "#0", "#-3", "x"}) {
    t.p.InputLine = none;
    EXPECT_FALSE(GetClassBoundaries(t.p, count, max, min, bounds, true)) << none;
  }
}

// The class is the number of boundaries below the value. A value equal to a boundary stays in the
// lower class: 2 has 0 and 1 below it and gets class 2. With three boundaries the classes run from
// 0 to 3.
TEST(ClassBoundaries, ClassOfAValue) {
  std::vector<double> bounds{0, 0, 1, 2};
  EXPECT_EQ(FindValueClass(0, bounds, 3), 0);
  EXPECT_EQ(FindValueClass(0.5, bounds, 3), 1);
  EXPECT_EQ(FindValueClass(2, bounds, 3), 2);
  EXPECT_EQ(FindValueClass(7, bounds, 3), 3);
  EXPECT_EQ(FindValueClass(-1, bounds, 3), 0);
  EXPECT_DOUBLE_EQ(MeanOfIntegers({0, 1, 2, 4}, 3), 7.0 / 3.0);
}

}  // namespace
}  // namespace tulvo
