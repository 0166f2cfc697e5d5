/*
 * Runs the dialogs that ask for a vertex by number or label against scripted answers. A test
 * queues the answers in the order the boxes will open, calls one of the input functions, then
 * reads the returned vertex and the recorded boxes. Queue and record live in the run's dialogs
 * object, so an extra or missing box shifts the answers behind it. A label search first offers a
 * partial match and moves on when told to retry; the vertex and pair questions repeat until they
 * have an acceptable vertex or are cancelled.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/network.h"
#include "model/reportwindow.h"
#include "model/state.h"
#include "model/vertexprompt.h"

namespace tulvo {
namespace {

// A button pressed in a box.
tk::Answer PromptPress(tk::Answer::Kind kind) { return tk::Answer{kind, "", 1}; }

using tk::Answer;
using testing::TestRun;

// A run whose current network has 6 vertices: 2 is "xaby", 5 is "ab", 6 is "Cab".
struct PromptRun : TestRun {
  PromptRun() {
    NewCurrentNetwork(p.nets, 6, 0);
    p.nets.CurrentNetwork->vd[2]->id = "xaby";
    p.nets.CurrentNetwork->vd[5]->id = "ab";
    p.nets.CurrentNetwork->vd[6]->id = "Cab";
  }
  // Gives the kinds of the boxes in the order they opened, so one comparison checks both their
  // number and their sequence.
  std::vector<std::string> Kinds() const {
    std::vector<std::string> k;
    for (const auto& b : dialogs.shown) k.push_back(b.kind);
    return k;
  }
};

TEST(VertexPrompts, PartialMatchIsOfferedFirstAndRetryFindsTheExactLabel) {
  PromptRun t;
  t.dialogs.Expect(Answer::Typed("ab"));
  // The search ignores case and meets vertex 2, whose label merely contains the text, before 5.
  // Retry continues to 5, an exact match that is taken without a second offer.
  t.dialogs.Expect(PromptPress(tk::Answer::Retry));
  std::string prompt = "Which?";
  int v = InfiniteInt;
  ASSERT_TRUE(InputVertexSearch(t.p, "Cap", prompt, v));
  EXPECT_EQ(v, 5);
  EXPECT_EQ(prompt, "ab");
  ASSERT_EQ(t.Kinds(), (std::vector<std::string>{"InputBox", "OkCancelRetryAll"}));
  EXPECT_EQ(t.dialogs.shown[0].caption, "Cap");
  EXPECT_EQ(t.dialogs.shown[0].text, "Which?");
  EXPECT_EQ(t.dialogs.shown[0].value, "");  // nothing proposed for an unset vertex
  EXPECT_EQ(t.dialogs.shown[1].text, "AB\nxaby (2)");
  const auto& lines = t.p.Form4->Memo1.Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"", "Input: AB", "Possible Matching: xaby (2)"}));
  EXPECT_TRUE(t.p.Form4->Visible());
}

TEST(VertexPrompts, OkTakesThePartialMatchAndAllCountsTheHitsToCome) {
  PromptRun t;
  t.dialogs.Expect(Answer::Typed("AB"));
  t.dialogs.Expect(PromptPress(tk::Answer::All));
  t.dialogs.Expect(PromptPress(tk::Answer::Ok));  // the count message
  t.dialogs.Expect(PromptPress(tk::Answer::Ok));  // the same vertex again: taken
  std::string prompt;
  int v = 3;
  ASSERT_TRUE(InputVertexSearch(t.p, "Cap", prompt, v));
  EXPECT_EQ(v, 2);
  EXPECT_EQ(prompt, "xaby");
  ASSERT_EQ(t.Kinds(), (std::vector<std::string>{"InputBox", "OkCancelRetryAll", "Information", "OkCancelRetryAll"}));
  EXPECT_EQ(t.dialogs.shown[0].value, "3");
  EXPECT_EQ(t.dialogs.shown[2].text, "2 more hits to come!");  // ab (5) and Cab (6)
  EXPECT_EQ(t.dialogs.shown[3].text, t.dialogs.shown[1].text);
}

TEST(VertexPrompts, CancelledSearchOrUnknownTextAsksAgainWithTheText) {
  PromptRun t;
  t.dialogs.Expect(Answer::Typed("ab"));
  t.dialogs.Expect(PromptPress(tk::Answer::Cancel));  // the offer of xaby
  // No label holds this text and it is no number, so the question returns at once, with no message
  // in between.
  t.dialogs.Expect(Answer::Typed("zz"));
  t.dialogs.Expect(Answer::Typed("Cab"));  // only vertex 6 holds it
  std::string prompt = "P";
  int v = InfiniteInt;
  ASSERT_TRUE(InputVertexSearch(t.p, "C", prompt, v));
  EXPECT_EQ(v, 6);
  ASSERT_EQ(t.Kinds(), (std::vector<std::string>{"InputBox", "OkCancelRetryAll", "InputBox", "InputBox"}));
  EXPECT_EQ(t.dialogs.shown[2].value, "ab");
  EXPECT_EQ(t.dialogs.shown[2].text, "P");
  EXPECT_EQ(t.dialogs.shown[3].value, "zz");
  // Cancelling the input box itself ends the search with false and leaves the vertex at its former
  // 6.
  t.dialogs.Expect(PromptPress(tk::Answer::Cancel));
  EXPECT_FALSE(InputVertexSearch(t.p, "C", prompt, v));
  EXPECT_EQ(v, 6);
}

TEST(VertexPrompts, NumbersAreTakenWithoutARangeTest) {
  PromptRun t;
  t.dialogs.Expect(Answer::Typed("0"));
  std::string prompt = "x";
  int v = 4;
  ASSERT_TRUE(InputVertexSearch(t.p, "C", prompt, v));
  EXPECT_EQ(v, 0);
  // A number brings no label with it, so the prompt is emptied.
  EXPECT_EQ(prompt, "");
  // InputVertex asks again until the number is a vertex.
  t.dialogs.shown.clear();
  t.dialogs.Expect(Answer::Typed("0"));
  t.dialogs.Expect(Answer::Typed("7"));
  // The dollar form is read as a number too and gives 4, the first of the three answers within 1
  // to 6.
  t.dialogs.Expect(Answer::Typed("$4"));
  ASSERT_TRUE(InputVertex(t.p, v, "Vertex"));
  EXPECT_EQ(v, 4);
  ASSERT_EQ(t.dialogs.shown.size(), 3u);
  EXPECT_EQ(t.dialogs.shown[0].text, "Number between 1 and 6 or vertex label:");
  EXPECT_EQ(t.dialogs.shown[1].value, "0");
  EXPECT_EQ(t.dialogs.shown[2].value, "7");
  t.dialogs.Expect(PromptPress(tk::Answer::Cancel));
  EXPECT_FALSE(InputVertex(t.p, v, "Vertex"));
}

TEST(VertexPrompts, PairRejectsASecondVertexEqualToTheFirst) {
  PromptRun t;
  t.dialogs.Expect(Answer::Typed("ab"));  // offers xaby first
  t.dialogs.Expect(PromptPress(tk::Answer::Retry));      // then finds ab (5)
  // Equal to the first vertex, so the second question comes back with the same text and 5 as its
  // proposed value.
  t.dialogs.Expect(Answer::Typed("5"));
  t.dialogs.Expect(Answer::Typed("v3"));
  int from = InfiniteInt, to = InfiniteInt;
  ASSERT_TRUE(InputVertexPair(t.p, 3, from, to));
  EXPECT_EQ(from, 5);
  EXPECT_EQ(to, 3);
  // The offer of xaby stands between the input boxes, so they are picked out by kind. The pointers
  // hold as long as no further box is added to the record.
  std::vector<const tk::ShownBox*> inputs;
  for (const auto& b : t.dialogs.shown)
    if (b.kind == "InputBox") inputs.push_back(&b);
  ASSERT_EQ(inputs.size(), 3u);
  EXPECT_EQ(inputs[0]->caption, "Find maximum flow");
  EXPECT_EQ(inputs[0]->text, "From");
  EXPECT_EQ(inputs[1]->text, " from ab (5) to");
  EXPECT_EQ(inputs[1]->value, "");
  EXPECT_EQ(inputs[2]->text, " from ab (5) to");
  EXPECT_EQ(inputs[2]->value, "5");
}

TEST(VertexPrompts, PairCaptionsAndCancel) {
  struct Case {
    int kind;
    const char* caption;
  };
  for (Case c : {Case{1, "Find the shortest path"}, Case{2, "Find all shortest paths"}, Case{3, "Find maximum flow"},
                 Case{0, "Find the shortest path"}}) {
    PromptRun t;
    t.dialogs.Expect(Answer::Typed("9"));  // not a vertex: asked again
    t.dialogs.Expect(Answer::Typed("2"));
    t.dialogs.Expect(PromptPress(tk::Answer::Cancel));
    int from = 1, to = 1;
    EXPECT_FALSE(InputVertexPair(t.p, c.kind, from, to));
    ASSERT_EQ(t.dialogs.shown.size(), 3u);
    EXPECT_EQ(t.dialogs.shown[0].caption, c.caption);
    EXPECT_EQ(t.dialogs.shown[1].text, "From");
    // The text takes its label from the search. Typing 2 left that empty, hence the two spaces,
    // although vertex 2 is labelled xaby.
    EXPECT_EQ(t.dialogs.shown[2].text, " from  (2) to");
    EXPECT_EQ(t.dialogs.shown[2].value, "1");
  }
}

}  // namespace
}  // namespace tulvo
