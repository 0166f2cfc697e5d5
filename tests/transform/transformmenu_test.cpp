// The Net > Transform handlers, run headless: clicks on the menu items with scripted answers.
#include "mainwindow/unit1.h"
#include "model/selectors.h"
#include "transform_testing.h"

namespace tulvo {
namespace {

using namespace testing;
using tk::Answer;

// Form1 belongs to the run's program p, which the base class sets up before this reference is
// bound.
struct TransformMenuRun : TestRun {
  MainWindow& w = *p.Form1;
  // The combo box is filled here after the network is made, so that the window shows what the
  // lists hold. A nonzero rows makes a 2-mode network whose first rows vertices are the rows.
  Network& Net(int n, const std::vector<L>& lines, int rows = 0) {
    Network& net = MakeNetwork(*this, n, lines, rows);
    FillNetworkCombo(p, p.nets.CurrentNetwork, w.Relations);
    return net;
  }
  S Items() const { return w.Relations.Items(); }
};

TEST(TransformMenu, ItemsStandUnderNetTransform) {
  TransformMenuRun m;
  // The search goes through submenus as well: CopyEnlarge1 is found from here although its parent
  // is Add1.
  tk::MenuItem* t = m.w.Menu().Find("Transform1");
  ASSERT_NE(t, nullptr);
  for (const char* name :
       {"N1Mode2", "N2Mode4", "Loops1", "SumValues1", "DonotSum1", "Min1", "Max2", "SingleLine1", "Edges1", "Arcs1",
        "lowerthan1", "higherthan1", "withininterval1", "Upper1", "Lower1", "Ascending1", "Descending1",
        "Keeplineswithvaluesequaltothekthvalue1", "CopyEnlarge1", "Addsourcesink1", "StandardVertexLabels1",
        "PutLineValuestoLabels1", "Input18", "Output19", "EdgesArcs1", "All6", "SumValues2", "MinValue1",
        "MaxValue1", "MaxValue2", "MinValue2", "Multiplyby2", "AddConstant1", "Min6", "Max7", "Absolute1",
        "AbsoluteSqrt1", "Truncate2", "Exp2", "Ln2", "Power2", "Sum3", "Max5", "AroundVertices1", "Asc1", "Desc1",
        "VerticesLabelsfromFile1"}) {
    tk::MenuItem* item = t->Find(name);
    ASSERT_NE(item, nullptr) << name;
    EXPECT_TRUE(item->OnClick) << name;
  }
  // Similar names stand in different submenus, so the caption and the parent are checked to tell
  // this item from MinValue1.
  EXPECT_EQ(m.w.MinValue2.Caption(), "Select Min Value");
  EXPECT_EQ(m.w.MinValue2.Parent(), &m.w.BidirectedArcsArc1);
  EXPECT_EQ(m.w.CopyEnlarge1.Parent(), &m.w.Add1);
  // Without a network the items do nothing.
  for (tk::MenuItem* item : {&m.w.N1Mode2, &m.w.Loops1, &m.w.CopyEnlarge1, &m.w.Multiplyby2, &m.w.Input18})
    item->Click();
  // An input box or a warning would appear in this list, so the handlers must return before asking
  // anything.
  EXPECT_TRUE(m.dialogs.shown.empty());
}

TEST(TransformMenu, TransposeChecksTheModeAndAsksForANewNetwork) {
  TransformMenuRun m;
  // Five vertices with 3 rows, so the network is 2-mode and only the second item accepts it.
  m.Net(5, {{1, 4}}, 3);
  m.w.N1Mode2.Click();
  EXPECT_EQ(Boxes(m), (S{"Warning: Selected network is not a 1-Mode network!"}));
  m.w.N2Mode4.Click();
  // No answer was scripted: the 2-mode transpose makes a new network without asking.
  EXPECT_EQ(m.Items(), (S{"1. net (5)", "2. Transpose of N1 [2-Mode] (5)"}));
  EXPECT_EQ(m.w.Relations.Text(), "2. Transpose of N1 [2-Mode] (5)");

  TransformMenuRun k;
  k.Net(3, {{1, 2}});
  k.w.N2Mode4.Click();
  EXPECT_EQ(Boxes(k), (S{"Warning: Selected network is not a 2-Mode network!"}));
  // No means in place: the list still has one entry, with the same number and a new title.
  k.dialogs.Expect({Answer::No});
  k.w.N1Mode2.Click();
  EXPECT_EQ(Boxes(k).back(), "YesNo: Make new Network?");
  EXPECT_EQ(k.Items(), (S{"1. Transpose of N1 (3)"}));
  k.dialogs.Expect({Answer::Yes});
  k.w.N1Mode2.Click();
  EXPECT_EQ(k.Items(), (S{"1. Transpose of N1 (3)", "2. Transpose of N1 (3)"}));
  // The answers come back as head numbers: N 1 for the change in place, N 2 for the new network.
  EXPECT_EQ(LogLines(k), (S{"N 1 TRAN 1 (3)", "N 2 TRAN 1 (3)"}));
}

TEST(TransformMenu, NoLoopsAndNoMultipleLinesPutTheNetworkBack) {
  TransformMenuRun m;
  // Opposite arcs are not multiple lines, and neither arc is a loop, so both items find nothing to
  // do.
  Network& net = m.Net(3, {{1, 2}, {2, 1}});
  m.dialogs.Expect({Answer::Yes});
  m.w.Loops1.Click();
  // The question comes before the search, so the answer Yes is already given when the message
  // appears. The new network must then go again and the old one be current.
  EXPECT_EQ(Boxes(m), (S{"YesNo: Make new Network?", "Information: No loops!"}));
  EXPECT_EQ(m.p.nets.CurrentNetwork, &net);
  EXPECT_EQ(NetworkCount(m), 1);
  EXPECT_EQ(m.Items(), (S{"1. net (3)"}));
  m.dialogs.Expect({Answer::Yes});
  m.w.SumValues1.Click();
  EXPECT_EQ(Boxes(m).back(), "Information: No multiple lines!");
  EXPECT_EQ(m.p.nets.CurrentNetwork, &net);
  EXPECT_EQ(NetworkCount(m), 1);
}

TEST(TransformMenu, MultipleLinesIntoANewNetwork) {
  TransformMenuRun m;
  m.Net(5, {{2, 5, false, 1}, {2, 5, false, 4}, {2, 5, false, 2}});
  m.dialogs.Expect({Answer::Yes});
  m.w.Max2.Click();
  EXPECT_EQ(m.Items(), (S{"1. net (5)", "2. Simplification (MAX) of N1 (5)"}));
  // The largest of 1, 4 and 2.
  EXPECT_EQ(Lines(*m.p.nets.CurrentNetwork), (S{"2->5 4"}));
  EXPECT_EQ(LogLines(m).back(), "N 2 SIMPLMAX 1 (5)");
}

TEST(TransformMenu, LinesWithinAnIntervalAskAgainUntilTheUpperLimitIsLarger) {
  TransformMenuRun m;
  Network& net = m.Net(3, {{1, 2, false, 1}, {1, 3, false, 3}});
  // An upper limit of 1 is not larger than the lower limit 1, so the box opens a third time, and
  // Cancel there leaves both lines alone.
  m.dialogs.Expect(Answer::Typed("1"));
  m.dialogs.Expect(Answer::Typed("1"));
  m.dialogs.Expect({Answer::Cancel});
  m.w.withininterval1.Click();
  ASSERT_EQ(m.dialogs.shown.size(), 3u);
  EXPECT_EQ(m.dialogs.shown[0].caption, "Remove interval of lines");
  EXPECT_EQ(m.dialogs.shown[0].text, "Input lower limit:");
  EXPECT_EQ(m.dialogs.shown[1].text, "Input upper limit: (>1.0000)");
  EXPECT_EQ(Lines(net).size(), 2u);
  // The interval from 0.5 to 2 takes out the line with value 1 and leaves the one with 3. No
  // applies this to the network itself.
  m.dialogs.Expect(Answer::Typed("0.5"));
  m.dialogs.Expect(Answer::Typed("2"));
  m.dialogs.Expect({Answer::No});
  m.w.withininterval1.Click();
  EXPECT_EQ(Boxes(m).back(), "YesNo: Make new network?");
  EXPECT_EQ(Lines(net), (S{"1->3 3"}));
  EXPECT_EQ(m.Items(), (S{"1. Removed lines with values within interval [0.5000, 2.0000] in N1 (3)"}));
  m.dialogs.Expect(Answer::Typed("2"));
  m.dialogs.Expect({Answer::No});
  m.w.lowerthan1.Click();
  // The last dialog is the question about a new network, so the input box is the one before it.
  EXPECT_EQ(m.dialogs.shown[m.dialogs.shown.size() - 2].caption, "Remove lines with low values");
}

TEST(TransformMenu, KeepingArcsNeedsADirectedNetwork) {
  TransformMenuRun m;
  // The only line is an edge. The refusal comes after both answers, and no copy may be left
  // behind.
  m.Net(3, {{1, 2, true}});
  m.dialogs.Expect(Answer::Typed("1"));
  m.dialogs.Expect({Answer::Yes});
  m.w.Descending1.Click();
  EXPECT_EQ(m.dialogs.shown[0].caption, "Sort and keep k highest lines");
  EXPECT_EQ(m.dialogs.shown[0].text, "How many highest output arcs to keep, 0 - keep all");
  EXPECT_EQ(Boxes(m).back(), "Warning: Network must be directed!");
  EXPECT_EQ(NetworkCount(m), 1);
  // This item is a switch: a click sets its check mark and opens no dialog.
  m.w.Keeplineswithvaluesequaltothekthvalue1.Click();
  EXPECT_TRUE(m.w.Keeplineswithvaluesequaltothekthvalue1.Checked());
}

TEST(TransformMenu, AddVerticesRefusesANegativeCount) {
  TransformMenuRun m;
  m.Net(2, {});
  // After the refusal nothing has changed, so the second click starts from the same 2 vertices and
  // ends at 2 + 2 = 4.
  m.dialogs.Expect(Answer::Typed("-2"));
  m.w.CopyEnlarge1.Click();
  EXPECT_EQ(m.dialogs.shown[0].caption, "Number of additional vertices");
  EXPECT_EQ(m.dialogs.shown[0].value, "0");
  EXPECT_EQ(Boxes(m).back(), "Warning: The number of additional vertices must not be negative!");
  EXPECT_EQ(NetworkCount(m), 1);
  m.dialogs.Expect(Answer::Typed("2"));
  m.w.CopyEnlarge1.Click();
  EXPECT_EQ(m.Items().back(), "2. Copy of N1 [2]  (4)");
}

TEST(TransformMenu, SourceAndSinkOnACycleWarnsAndKeepsTheNetwork) {
  TransformMenuRun m;
  Network& net = m.Net(2, {{1, 2}, {2, 1}});
  m.dialogs.Expect(Answer::Typed("1"));
  m.w.Addsourcesink1.Click();
  EXPECT_EQ(m.dialogs.shown[0].caption, "Values on lines to be added");
  // The value is asked for before the cycle is found. The menu's warning has its own wording,
  // different from the message of the ADDSS macro line.
  EXPECT_EQ(Boxes(m).back(), "Warning: Network is not acyclic!");
  EXPECT_EQ(m.p.nets.CurrentNetwork, &net);
  EXPECT_EQ(m.Items(), (S{"1. net (2)"}));
}

TEST(TransformMenu, LineValuesAskForANewNetworkOnlyAboveTheLimit) {
  TransformMenuRun m;
  m.Net(3, {{1, 2, false, 2}});
  m.dialogs.Expect(Answer::Typed("3"));
  m.w.Multiplyby2.Click();
  // The input box is the only dialog: with 3 vertices under the limit, a new network is made
  // without a question. The entry has no text because the wording is in the caption.
  EXPECT_EQ(Boxes(m), (S{"InputBox: "}));
  EXPECT_EQ(m.dialogs.shown[0].caption, "Multiply line values by");
  EXPECT_EQ(m.Items(), (S{"1. net (3)", "2. Multiplying lines of N1 by 3.0000 (3)"}));
  // Now 3 vertices exceed the limit and the question comes. No changes network 2 in place, so its
  // title is replaced and the log line ends in 0 instead of 1.
  m.p.state.LargeNetworkLimit = 2;
  m.dialogs.Expect({Answer::No});
  m.w.Absolute1.Click();
  EXPECT_EQ(Boxes(m).back(), "YesNo: Make new Network?");
  EXPECT_EQ(m.Items().back(), "2. Absolute line values of N2 (3)");
  EXPECT_EQ(LogLines(m), (S{"N 2 MULLINVAL 1 by 3.0000 1 (3)", "N 2 ABSLINVAL 2 0 (3)"}));
  m.p.state.LargeNetworkLimit = 100;
  m.w.Exp2.Click();  // e^6, then squared
  EXPECT_EQ(m.Items().size(), 3u);
  m.dialogs.Expect(Answer::Typed("2"));
  m.w.Power2.Click();
  EXPECT_EQ(m.Items().back(), "4. Power (2.000) of line values of N3 (3)");
  // The value 2 was multiplied to 6, so this is e^12.
  EXPECT_EQ(Lines(*m.p.nets.CurrentNetwork), (S{"1->2 162754.7914"}));
  for (int k = 0; k < 5; ++k) m.w.Ln2.Click();  // 12, 2.48, 0.91, -0.09, then refused
  EXPECT_EQ(Boxes(m).back(), "Warning: Line values must be positive!");
  // Four networks before the loop and one from each of the four logarithms that succeed; the
  // refused fifth leaves none.
  EXPECT_EQ(m.Items().size(), 8u);
}

TEST(TransformMenu, ArcsToEdgesAllCanSymmetrize) {
  TransformMenuRun m;
  m.Net(3, {{1, 2, false, 2}, {2, 1, false, 5}});
  m.dialogs.Expect({Answer::Yes});
  // The answer 3 picks the minimum. The arcs with 2 and 5 first become two parallel edges 1-2,
  // which then merge into one with value 2.
  m.dialogs.Expect(Answer::Typed("3"));
  m.w.All6.Click();
  EXPECT_EQ(m.dialogs.shown[1].caption, "Remove multiple lines?");
  EXPECT_EQ(m.dialogs.shown[1].text, "0-No, 1-Sum, 2-Number, 3-Min, 4-Max, 5-Single");
  EXPECT_EQ(m.Items(), (S{"1. net (3)", "2. Symmetrizing (MIN) of N1 (3)"}));
  EXPECT_EQ(Lines(*m.p.nets.CurrentNetwork), (S{"1-2 2"}));
  // One click writes two lines: the second works in place on network 2, so playing both gives the
  // same result.
  EXPECT_EQ(LogLines(m), (S{"N 2 ATOE 1 (3)", "N 2 SIMPLMIN 2 (3)"}));
}

TEST(TransformMenu, BidirectedArcsToOneArcRefusesAnArcBesideAnEdge) {
  TransformMenuRun m;
  Network& net = m.Net(3, {{1, 2}, {1, 2, true}});
  m.w.MaxValue2.Click();
  // The warning is the only entry, so the network is refused before the question about a new one.
  EXPECT_EQ(Boxes(m), (S{"Warning: Remove multiple lines first!"}));
  EXPECT_EQ(m.p.nets.CurrentNetwork, &net);
  EXPECT_EQ(m.Items(), (S{"1. net (3)"}));
  TransformMenuRun k;
  k.Net(3, {{1, 2, false, 2}, {2, 1, false, 3}});
  k.dialogs.Expect({Answer::Yes});
  k.w.SumValues2.Click();
  EXPECT_EQ(k.Items().back(), "2. Bidirected Arcs to Edges (SUM) of N1 (3)");
  // Two opposite arcs become one edge with 2 + 3 = 5.
  EXPECT_EQ(Lines(*k.p.nets.CurrentNetwork), (S{"1-2 5"}));
}

TEST(TransformMenu, SortLinesOpenTheirReportBlocks) {
  TransformMenuRun m;
  Network& net = m.Net(3, {{1, 2, false, 2}, {1, 3, false, 1}});
  m.dialogs.Expect({Answer::No});
  m.w.Asc1.Click();
  EXPECT_EQ(Lines(net), (S{"1->3 1", "1->2 2"}));
  EXPECT_EQ(LogLines(m), (S{"N 1 SORTLINEASC 1 (3)"}));
  // The heading is looked for in the whole log, since LogLines gave only the macro line.
  EXPECT_NE(m.Log().find("Msg Sorting lines - in ascending order of line values"), std::string::npos);
  m.dialogs.Expect({Answer::Yes});
  m.w.AroundVertices1.Click();
  EXPECT_EQ(m.Items().back(), "2. Sorted lines in N1 (3)");
  // This order goes by the neighbour's number, 2 before 3, and not by value as in the ascending
  // sort before it.
  EXPECT_EQ(LinesAt(*m.p.nets.CurrentNetwork, 1), (S{"1->2 2", "1->3 1"}));
}

}  // namespace
}  // namespace tulvo
