/*
 * Checks the dialogs that ask the user for numbers, ranges, lists and names. A test queues its
 * answers with Expect, calls a prompt and then reads d.shown, which has one entry for each box
 * opened, in order. The proposed text of a box tells whether a repeated question starts from the
 * stored value or from the rejected text. The return value separates an accepted answer from a
 * cancelled one, but some prompts change their arguments even when cancelled.
 */
#include "model/prompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/headless/headless.h"

namespace tulvo {
namespace {

using tk::Answer;
using tk::ScriptedDialogs;

// Makes an answer that is a button press alone, with the other fields of Answer left at their
// defaults.
Answer Button(Answer::Kind kind) {
  Answer a;
  a.kind = kind;
  return a;
}

const Answer kCancel = Button(Answer::Cancel);

// Collects the prefilled text of each box. Comparing the whole list also checks how many times the
// prompt asked.
std::vector<std::string> Proposed(const ScriptedDialogs& d) {
  std::vector<std::string> out;
  for (const auto& box : d.shown) out.push_back(box.value);
  return out;
}

TEST(ShowWarning, ShowsAWarningBox) {
  ScriptedDialogs d;
  ShowWarning(d, "Cannot open file x.net");
  ASSERT_EQ(d.shown.size(), 1u);
  EXPECT_EQ(d.shown[0].kind, "Warning");
  EXPECT_EQ(d.shown[0].text, "Cannot open file x.net");
}

TEST(AskYesNo, IsTrueOnlyForYes) {
  ScriptedDialogs d;
  d.Expect(Button(Answer::Yes));
  d.Expect(Button(Answer::No));
  EXPECT_TRUE(AskYesNo(d, "Sure?"));
  EXPECT_FALSE(AskYesNo(d, "Sure?"));
  EXPECT_FALSE(AskYesNo(d, "Sure?"));  // the box closed without an answer
  EXPECT_EQ(d.shown[0].kind, "YesNo");
}

TEST(InputInteger, AsksAgainUntilTheTextIsAnInteger) {
  ScriptedDialogs d;
  // A trailing blank makes the text invalid, so the box opens again. The dollar sign marks a
  // hexadecimal number: $1F is 16 + 15 = 31.
  d.Expect(Answer::Typed("12 "));
  d.Expect(Answer::Typed("$1F"));
  int value = 5;
  EXPECT_TRUE(InputInteger(d, "Caption", "Number", value));
  EXPECT_EQ(value, 31);
  // The value is proposed first, then the rejected text as it was typed.
  EXPECT_EQ(Proposed(d), (std::vector<std::string>{"5", "12 "}));
  EXPECT_EQ(d.shown[0].caption, "Caption");
  EXPECT_EQ(d.shown[0].text, "Number");
}

TEST(InputInteger, CancelLeavesTheValue) {
  ScriptedDialogs d;
  d.Expect(Answer::Typed("x"));
  d.Expect(kCancel);
  int value = -3;
  EXPECT_FALSE(InputInteger2(d, "C", "P", value));
  EXPECT_EQ(value, -3);
  // Compared before the next call, because d.shown keeps growing over the life of the dialogs
  // object.
  EXPECT_EQ(Proposed(d), (std::vector<std::string>{"-3", "x"}));
  // A leading plus sign is accepted.
  d.Expect(Answer::Typed("+8"));
  EXPECT_TRUE(InputInteger3(d, "C", "P", value));
  EXPECT_EQ(value, 8);
}

TEST(InputTwoIntegers, ReadsAndNormalisesOneOrTwoNumbers) {
  struct Case { std::string typed; int first, second; };
  // In these cases the number with the larger absolute value comes first and keeps its sign, so "3
  // -10" gives -10 and 3, and "2 7" gives 7 and 2. The second result is at least 1: the 0 in "-5
  // 0" is raised to 1.
  const Case cases[] = {
      {"3 -10", -10, 3}, {"5", 5, 1},     {"-5 0", -5, 1},  {"2 7", 7, 2},
      {"-4", -4, 1},     {"6\t2", 6, 2},  {"9 4x", 9, 4},   {"9 -4x", 9, 4},
      {"9 abc", 9, 1},   {" 8  3 ", 8, 3},
      // An invalid second number counts by its leading digits; its sign is lost.
  };
  for (const Case& c : cases) {
    ScriptedDialogs d;
    d.Expect(Answer::Typed(c.typed));
    // Both numbers start again from 1 for each text, so no result carries over from the case
    // before.
    int first = 1, second = 1;
    EXPECT_TRUE(InputTwoIntegers(d, "Info", "Input 1 or 2 numbers: +/highest, -/lowest", first, second)) << c.typed;
    EXPECT_EQ(first, c.first) << c.typed;
    EXPECT_EQ(second, c.second) << c.typed;
  }
}

TEST(InputTwoIntegers, AsksAgainForAnInvalidFirstNumberAndNormalisesAfterCancel) {
  ScriptedDialogs d;
  // The first number decides whether the text is accepted: "a 3" is refused although its second
  // number is valid, and so is an empty text.
  d.Expect(Answer::Typed("a 3"));
  d.Expect(Answer::Typed(""));
  d.Expect(kCancel);
  int first = 2, second = -6;
  EXPECT_FALSE(InputTwoIntegers(d, "C", "P", first, second));
  EXPECT_EQ(Proposed(d), (std::vector<std::string>{"2", "a 3", ""}));
  // Cancelling still puts the stored pair in order: 2 and -6 are swapped because 6 is larger than
  // 2.
  EXPECT_EQ(first, -6);
  EXPECT_EQ(second, 2);
}

TEST(InputTwoIntegers, LowestIntegerDoesNotOverflow) {
  ScriptedDialogs d;
  // This number has no positive counterpart in 32 bits, so ordering the pair by absolute value
  // must not negate it as an int.
  d.Expect(Answer::Typed("-2147483648 1"));
  int first = 0, second = 0;
  EXPECT_TRUE(InputTwoIntegers(d, "C", "P", first, second));
  EXPECT_EQ(first, INT32_MIN);
  EXPECT_EQ(second, 1);
}

TEST(InputSingleAndReal, ProposeFourAndSixDecimals) {
  ScriptedDialogs d;
  // A decimal comma is refused and the point is required, so this text comes back as the second
  // proposal.
  d.Expect(Answer::Typed("2,5"));
  d.Expect(Answer::Typed("2.5"));
  float single = 0.5f;
  EXPECT_TRUE(InputSingle(d, "C", "P", single));
  EXPECT_EQ(single, 2.5f);
  d.Expect(Answer::Typed("-1e-3"));
  double real = 1.0 / 3;
  EXPECT_TRUE(InputReal(d, "C", "P", real));
  // Exact comparison holds because the parsed text must give the same double as the literal.
  EXPECT_EQ(real, -0.001);
  EXPECT_EQ(Proposed(d), (std::vector<std::string>{"0.5000", "2,5", "0.333333"}));
}

TEST(InputIntegerInRange, RejectsValuesOutsideTheBounds) {
  ScriptedDialogs d;
  // 0 is below the lower bound and 11 above the upper one; 10 is taken, so the bounds themselves
  // belong to the range.
  for (const char* t : {"0", "11", "10"}) d.Expect(Answer::Typed(t));
  int value = 4;
  EXPECT_TRUE(InputIntegerInRange(d, "C", "P", value, 1, 10));
  EXPECT_EQ(value, 10);
  EXPECT_EQ(d.shown.size(), 3u);
  // Bounds that exclude every value can only be cancelled.
  d.Expect(Answer::Typed("5"));
  d.Expect(kCancel);
  EXPECT_FALSE(InputIntegerInRange(d, "C", "P", value, 6, 5));
  EXPECT_EQ(value, 10);
}

TEST(InputRealInRange, BuildsItsPromptWithFiveDecimals) {
  ScriptedDialogs d;
  d.Expect(Answer::Typed("1.5"));
  // The lower bound is accepted here too. 1.5 was a valid number but lies above 1, so it is
  // proposed again as typed.
  d.Expect(Answer::Typed("0.00001"));
  double value = 0.25;
  EXPECT_TRUE(InputRealInRange(d, "Resolution", 0.00001, 1, value));
  EXPECT_EQ(value, 0.00001);
  ASSERT_EQ(d.shown.size(), 2u);
  EXPECT_EQ(d.shown[0].caption, "Resolution");
  EXPECT_EQ(d.shown[0].text, "Number between 0.00001 and 1.00000");
  EXPECT_EQ(Proposed(d), (std::vector<std::string>{"0.25000", "1.5"}));
}

TEST(InputThresholds, AsksFirstThenAPositiveStep) {
  ScriptedDialogs d;
  d.Expect(Answer::Typed("2"));
  d.Expect(Answer::Typed("0"));
  d.Expect(Answer::Typed("-1"));
  d.Expect(Answer::Typed("0.5"));
  // The incoming values are ignored: the prompts start from 0 and 1, as the proposed texts below
  // show.
  double first = 9, step = 9;
  EXPECT_TRUE(InputThresholds(d, first, step));
  EXPECT_EQ(first, 2);
  EXPECT_EQ(step, 0.5);
  // One box for the first threshold and three for the step, since 0 and -1 are valid numbers but
  // not positive.
  ASSERT_EQ(d.shown.size(), 4u);
  EXPECT_EQ(d.shown[0].caption, "Thresholds");
  EXPECT_EQ(d.shown[0].text, "First threshold");
  EXPECT_EQ(d.shown[0].value, "0.000000");
  EXPECT_EQ(d.shown[1].text, "Step (>0)");
  EXPECT_EQ(d.shown[1].value, "1.000000");
  EXPECT_EQ(d.shown[2].value, "0.000000");  // the accepted, but not positive, step
}

TEST(InputThresholds, CancelEndsWithFalse) {
  ScriptedDialogs d;
  d.Expect(kCancel);
  double first = 9, step = 9;
  EXPECT_FALSE(InputThresholds(d, first, step));
  // The defaults are stored before the first box opens, so after a cancel the caller finds 0 and 1
  // instead of its 9s.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(step, 1);
  d.Expect(Answer::Typed("1"));
  d.Expect(Answer::Typed("0"));
  d.Expect(kCancel);
  EXPECT_FALSE(InputThresholds(d, first, step));
}

TEST(InputClusterRange, AsksFirstAtLeastMinThenLastUpToMax) {
  ScriptedDialogs d;
  // 0 is below the minimum 1, so 3 becomes the first cluster. For the last one, 2 is below 3 and 9
  // is above 8, and 5 is accepted.
  for (const char* t : {"0", "3", "2", "9", "5"}) d.Expect(Answer::Typed(t));
  int first = 1, last = 4;
  EXPECT_TRUE(InputClusterRange(d, "Select first cluster", first, last, 1, 8));
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 5);
  ASSERT_EQ(d.shown.size(), 5u);
  EXPECT_EQ(d.shown[0].caption, "Select first cluster");
  EXPECT_EQ(d.shown[0].text, "");
  // The accepted first number appears in the caption and is the lower bound of the second
  // question.
  EXPECT_EQ(d.shown[2].caption, "Select clusters from 3 to");
  EXPECT_EQ(d.shown[2].value, "4");
}

TEST(InputClusterRange, CancelInEitherStepGivesFalse) {
  ScriptedDialogs d;
  d.Expect(kCancel);
  int first = 1, last = 4;
  EXPECT_FALSE(InputClusterRange(d, "C", first, last, 1, 8));
  // Cancelling the first question ends the dialog without opening the second.
  EXPECT_EQ(d.shown.size(), 1u);
  d.Expect(Answer::Typed("9"));  // above max: the second prompt can only be cancelled
  d.Expect(Answer::Typed("9"));
  d.Expect(kCancel);
  EXPECT_FALSE(InputClusterRange(d, "C", first, last, 1, 8));
  // The first number is stored as soon as it is accepted, so it stays changed although the call
  // returned false.
  EXPECT_EQ(first, 9);
}

TEST(InputCommaList, TurnsBlanksIntoCommas) {
  ScriptedDialogs d;
  d.Expect(Answer::Typed("1 3 5-7"));
  std::string text = "1";
  EXPECT_TRUE(InputCommaList(d, "Select clusters", "Example: 1-3,6,10-15", text));
  EXPECT_EQ(text, "1,3,5-7");
  EXPECT_EQ(d.shown[0].value, "1");
  d.Expect(kCancel);
  text = "2 4";
  EXPECT_FALSE(InputCommaList(d, "Select clusters", "Example: 1-3,6,10-15", text));
  // The blanks are replaced even after a cancel, so the caller's text changes although the result
  // is false.
  EXPECT_EQ(text, "2,4");
}

TEST(InputObjectName, ProposesTheNamePartOfTheTitle) {
  ScriptedDialogs d;
  d.Expect(Answer::Typed("New name"));
  // The number in front and the size in parentheses are cut off the title; the dot inside the name
  // does not end it.
  EXPECT_EQ(InputObjectName(d, "2. From file a.clu (15)"), "New name");
  ASSERT_EQ(d.shown.size(), 1u);
  EXPECT_EQ(d.shown[0].caption, "Change name");
  EXPECT_EQ(d.shown[0].text, "Enter new name");
  EXPECT_EQ(d.shown[0].value, "From file a.clu");
  d.Expect(kCancel);
  // A cancel returns the old name, so the caller cannot tell it from confirming the proposal.
  EXPECT_EQ(InputObjectName(d, "7. Old (3)"), "Old");
}

TEST(InputObjectName, RefusesQuotesAndLineBreaks) {
  ScriptedDialogs d;
  d.Expect(Answer::Typed("a\"b"));
  d.Expect(Answer::Typed("a\nb"));
  d.Expect(Answer::Typed("ab"));
  EXPECT_EQ(InputObjectName(d, "1. x (1)"), "ab");
  EXPECT_EQ(d.shown.size(), 3u);
}

}  // namespace
}  // namespace tulvo
