// The main window's affiliation items: where they stand, the Multiple Lines and Include Loops options
// choosing the routine, the relation question, the size checks and their messages.
#include "macro/macro_testing.h"
#include "mainwindow/unit1.h"
#include "transform_testing.h"

namespace tulvo {
namespace {

using testing::Lines;
using testing::MacroRun;
using testing::S;
using tk::Answer;

struct TwoModeMenuRun : MacroRun {
  MainWindow& w = *p.Form1;
  // Rows 1..3, columns 4 and 5: 1-4, 2-4, 3-4, 1-5, 2-5.
  Network& Affiliation() {
    Network& net = AddNetwork(5);
    net.dimen2 = 3;
    // The first pair names its type because the list's element type is deduced from it; the bare
    // braces that follow convert to it.
    for (auto [a, b] : {std::pair{1, 4}, {2, 4}, {3, 4}, {1, 5}, {2, 5}}) AddLine(net, a, b, 1, 1, 1, true);
    return net;
  }
  S Shown() const {
    S out;
    for (const auto& b : dialogs.shown) out.push_back(b.kind + ": " + b.text);
    return out;
  }
  int Networks() const {
    int c = 0;
    for (const Network* n = p.nets.NetworkList; n; n = n->nasl) ++c;
    return c;
  }
};

TEST(TwoModeMenu, ItemsStandWhereTheMenusHoldThem) {
  TwoModeMenuRun m;
  const struct {
    tk::MenuItem& item;
    tk::MenuItem& parent;
    const char* caption;
  } items[] = {
      {m.w.N1Modeto2Mode1, m.w.Transform1, "1-Mode to 2-Mode"},
      {m.w.N2Modeto1Mode1, m.w.Transform1, "2-Mode to 1-Mode"},
      {m.w.Rows1, m.w.N2Modeto1Mode1, "Rows"},
      {m.w.Columns1, m.w.N2Modeto1Mode1, "Columns"},
      {m.w.IncludeLoops1, m.w.N2Modeto1Mode1, "Include Loops"},
      {m.w.MultipleLines2, m.w.N2Modeto1Mode1, "Multiple Lines"},
      {m.w.Geo1, m.w.Normalize1Mode1, "Geo"},
      {m.w.MaxDir1, m.w.Normalize1Mode1, "MaxDir"},
      {m.w.RowsCols1, m.w.N2Modeto1Mode1, "Rows=Cols"},
      {m.w.Cols01, m.w.N2Modeto1Mode1, "Cols=0"},
      {m.w.SelectNetwork1, m.w.MultipleRelations2, "Extract Relation(s)"},
      {m.w.ChangeRelationNumberLabel1, m.w.MultipleRelations2, "Change Relation Number - Label"},
  };
  for (const auto& i : items) {
    EXPECT_EQ(i.item.Parent(), &i.parent) << i.caption;
    EXPECT_EQ(i.item.Caption(), i.caption);
  }
  EXPECT_EQ(m.w.MultiplyFirstSecond1.Caption(), "Multiply First * Second");
  EXPECT_EQ(m.w.MultiplyFirstSecond1.Parent()->Caption(), "Nets");
  EXPECT_EQ(m.w.MultiplyFirstSecond1.Parent()->Parent(), m.w.Operations1.Parent());
  EXPECT_EQ(m.w.MakeMultipleRelationsNetwork1.Parent()->Caption(), "Expand Partition");
  EXPECT_EQ(m.w.MakeMultipleRelationsNetwork1.Parent()->Parent(), &m.w.Operations1);
}

TEST(TwoModeMenu, RowsByMultiplicationOrWithMultipleLinesAndRelations) {
  TwoModeMenuRun m;
  m.Affiliation();
  m.w.Rows1.Click();
  // Rows 1 and 2 share columns 4 and 5, hence the value 2; row 3 shares column 4 with both others,
  // hence 1 and 1.
  EXPECT_EQ(Lines(*m.p.nets.CurrentNetwork), (S{"1-2 2", "1-3 1", "2-3 1"}));
  EXPECT_EQ(m.LoggedLines().back(), "N 2 AFFILMULT 1 TRUE FALSE (3)");
  EXPECT_EQ(m.w.Relations.Text(), m.p.nets.CurrentNetwork->vsebina);
  // The result became the current network, so the affiliation network at the head of the list is
  // selected again before the next command.
  m.p.nets.CurrentNetwork = m.p.nets.NetworkList;
  m.w.MultipleLines2.Click();
  m.w.IncludeLoops1.Click();
  ASSERT_TRUE(m.w.MultipleLines2.Checked());
  m.AddPartition({1, 1, 1, 2, 3});
  // The answer is queued before the click that raises the question, since the dialog is opened and
  // answered inside Click.
  m.dialogs.Expect(Answer{Answer::Yes});
  m.w.Columns1.Click();
  EXPECT_EQ(m.LoggedLines().back(), "N 3 AFFILMRN 1 1 FALSE TRUE TRUE (2)");
  // Rows 1 and 2 give 4-4, 4-5, 5-5 each (the loops included), row 3 gives 4-4.
  EXPECT_EQ(m.p.nets.CurrentNetwork->LineCount(), 7u);
}

TEST(TwoModeMenu, RefusalsAndTheirMessages) {
  TwoModeMenuRun m;
  // dimen2 is left alone here, so this network counts as one-mode and the commands that need two
  // modes refuse it.
  Network& one = m.AddNetwork(5);
  AddLine(one, 1, 2, 1, 1, 1, true);
  m.w.Rows1.Click();
  m.w.RowsCols1.Click();
  m.w.Cols01.Click();
  m.w.Input20.Click();
  Network& six = m.AddNetwork(6);
  m.w.Druginet.SetText(one.vsebina);
  // A product needs the columns of the first network to match the rows of the second; 6 vertices
  // against 5 in two one-mode networks do not.
  m.p.nets.CurrentNetwork = &six;
  m.w.MultiplyFirstSecond1.Click();
  EXPECT_EQ(m.Shown(), (S{"Warning: Selected network is not a 2-Mode network!",
                          "Warning: 2-Mode Network with the same number of vertices in both subsets needed!",
                          "Warning: 2-Mode Network needed!", "Information: Diagonal elements should not be 0!",
                          "Warning: Selected two Networks cannot be multiplied!"}));
  EXPECT_EQ(m.Networks(), 2);
}

TEST(TwoModeMenu, SquareTwoModeProductsAskForTheKindOfResult) {
  TwoModeMenuRun m;
  Network& a = m.Affiliation();  // 3 rows, 2 columns
  Network& b = m.AddNetwork(5);  // 2 rows, 3 columns
  b.dimen2 = 2;
  // Vertices 3 to 5 are the columns of b, so this line runs from row 1 to column 1 with value 2.
  // Vertex 4 of a is its first column and touches rows 1, 2 and 3 with value 1, which gives 1 * 2
  // = 2 in the first column of all three rows of the product.
  AddLine(b, 1, 3, 1, 1, 2, true);
  m.w.Druginet.SetText(b.vsebina);
  m.p.nets.CurrentNetwork = &a;
  m.dialogs.Expect(Answer{Answer::No});
  m.w.MultiplyFirstSecond1.Click();
  // The product is 3 by 3, so it can be read either way: No keeps rows and columns apart on 3 + 3
  // = 6 vertices, Yes below lets them coincide on 3.
  EXPECT_EQ(m.p.nets.CurrentNetwork->dimen2, 3);
  EXPECT_EQ(m.LoggedLines().back(), "N 3 MULTIPLYNET 1 2 22 (6)");
  m.p.nets.CurrentNetwork = &a;
  m.dialogs.Expect(Answer{Answer::Yes});
  m.w.MultiplyFirstSecond1.Click();
  EXPECT_EQ(m.LoggedLines().back(), "N 4 MULTIPLYNET 1 2 21 (3)");
  EXPECT_EQ(Lines(*m.p.nets.CurrentNetwork), (S{"1->1 2", "2->1 2", "3->1 2"}));
}

}  // namespace
}  // namespace tulvo
