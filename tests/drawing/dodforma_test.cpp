/*
 * Drives the vertex line editor through the events a user raises and checks its rows, its
 * questions, the network and the session log. A typical test builds a small network, fills the
 * list with ListVertexLines, queues answers with dialogs.Expect and then fires a click. The
 * answers have to be queued first, because the handler asks its questions within the event call.
 * The list, the current network and the log all belong to one Editor run, so a test sees what its
 * earlier clicks left behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "drawing/dodforma.h"
#include "macro/macro_testing.h"
#include "model/network.h"

namespace tulvo {
namespace {

using testing::MacroRun;
using testing::Strings;
using tk::Answer;

// A row as the layout table lays it out: relation, ":  ", first end, kind, second end left-aligned in 11,
// " val=", the value with four decimals and a blank, then the labels.
std::string RowText(int rel, int first, char kind, int second, const std::string& value, const std::string& tail) {
  // Pads on the left to w characters. The number must not be longer than w, since w - s.size() is
  // unsigned; the expected rows below use only short numbers.
  auto right = [](int v, size_t w) { std::string s = std::to_string(v); return std::string(w - s.size(), ' ') + s; };
  std::string s2 = std::to_string(second);
  // RowText(1, 3, '.', 5, "1.0000", " / v3.v5") gives nine blanks, "1:  ", nine blanks, "3.5", ten
  // blanks and " val=1.0000", then two blanks before the slash: one from here and one from the
  // tail.
  return right(rel, 10) + ":  " + right(first, 10) + kind + s2 + std::string(11 - s2.size(), ' ') + " val=" + value +
         " " + tail;
}

struct Editor : MacroRun {
  TForm2& w() { return *NetworkWindow(p); }
  // Reads the current network anew at the call, so after a command that makes a new network it
  // returns the new one, while a reference kept from AddNetwork still names the old one.
  Network& net() { return *p.nets.CurrentNetwork; }
  Strings Rows() {
    Strings rows;
    for (int i = 0; i < w().Lineslist.Count(); ++i) rows.push_back(w().Lineslist.Row(i));
    return rows;
  }
  // Only moves the selection and raises no click. Rows count from 0, LineRows() is the index of
  // the Newline row, and -1 selects nothing.
  void Pick(int row) { w().Lineslist.SetItemIndex(row); }
};

// The edge 5-8 is added before the arc 5.9 yet is listed after it, so the group comes before the
// order of insertion. The edge added as 10, 5 is shown as 5-10, with the smaller end first.
TEST(VertexLineEditor, RowsListArcsInThenArcsOutThenEdgesEachInInsertionOrder) {
  Editor t;
  Network& n = t.AddNetwork(10);
  AddLine(n, 3, 5, 1, 1, 1.0, false);
  AddLine(n, 5, 8, 1, 2, 2.5, true, "t l \"w x\"");
  AddLine(n, 5, 9, 1, 1, -1.0, false);
  AddLine(n, 5, 5, 1, 1, 1.0, false);  // an arc loop: once, among the arcs in
  AddLine(n, 1, 2, 1, 1, 1.0, false);  // elsewhere
  AddLine(n, 10, 5, 1, 3, 0.25, true);
  // The second argument is the row to select; 0 takes the first line, as the ItemIndex check at
  // the end confirms.
  t.w().ListVertexLines(5, 0);
  EXPECT_TRUE(t.w().Visible());
  EXPECT_TRUE(t.w().Lineslist.Visible());
  EXPECT_EQ(t.w().Lineslist.Tag, 5);
  EXPECT_EQ(t.w().Caption(), "Editing Network: 1. net1 (10). Vertex:5");
  EXPECT_EQ(t.Rows(), Strings({RowText(1, 3, '.', 5, "1.0000", " / v3.v5"), RowText(1, 5, '.', 5, "1.0000", " / v5.v5"),
                               RowText(1, 5, '.', 9, "-1.0000", " / v5.v9"),
                               RowText(2, 5, '-', 8, "2.5000", " / v5-v8 [w x]"),
                               RowText(3, 5, '-', 10, "0.2500", " / v5-v10"), "      Newline"}));
  EXPECT_EQ(t.w().Lineslist.ItemIndex(), 0);
}

TEST(VertexLineEditor, AVertexWithoutLinesShowsOnlyTheNewlineRow) {
  Editor t;
  t.AddNetwork(3);
  t.w().ListVertexLines(2, 0);
  EXPECT_EQ(t.Rows(), Strings({"      Newline"}));
}

// The rows for vertex 5 are the arcs 3.5 and 3.5, the edges to 3 and to 4, then Newline. Asking
// for -3 finds vertex 3 in rows 0, 1 and 2 and takes row 2. Vertex 6 is in no row, so -6 leaves
// nothing selected rather than falling back to Newline.
TEST(VertexLineEditor, ANegativeSelectRowPicksTheLastRowToThatVertex) {
  Editor t;
  Network& n = t.AddNetwork(6);
  AddLine(n, 3, 5, 1, 1, 1.0, false);
  AddLine(n, 3, 5, 1, 1, 2.0, false);
  AddLine(n, 5, 3, 1, 1, 1.0, true);
  AddLine(n, 5, 4, 1, 1, 1.0, true);
  t.w().ListVertexLines(5, -3);
  EXPECT_EQ(t.w().Lineslist.ItemIndex(), 2);
  t.w().ListVertexLines(5, -6);
  EXPECT_EQ(t.w().Lineslist.ItemIndex(), -1);
}

TEST(VertexLineEditor, TheSignOfTheAnswerChoosesArcInArcOutOrEdge) {
  Editor t;
  Network& n = t.AddNetwork(10);
  t.w().ListVertexLines(5, 0);
  // Asked again while the answer is no integer, zero or beyond the network; the typed text is kept.
  for (const char* a : {"x", "0", "11", "+3", "-3", "3"}) t.dialogs.Expect(Answer::Typed(a));
  // The first double click uses up x, 0, 11 and +3, as the network has only 10 vertices; the other
  // two take one answer apiece. +3 gives the arc from 3 to 5, -3 the arc from 5 to 3, and 3 the
  // edge.
  for (int k = 0; k < 3; ++k) {
    // An added line pushes the Newline row down by one, so its index is read again in each round.
    t.Pick(t.w().LineRows());
    t.w().Lineslist.OnDblClick();
  }
  EXPECT_EQ(t.LoggedLines(), Strings({"E 1 ADDA [3,5] (10)", "E 1 ADDA [5,3] (10)", "E 1 ADDE [3,5] (10)"}));
  EXPECT_NE(FindLine(n, 3, 5, true, false), NoLine);
  EXPECT_NE(FindLine(n, 5, 3, true, false), NoLine);
  EXPECT_NE(FindLine(n, 3, 5, true, true), NoLine);
  EXPECT_EQ(n.LineCount(), 3u);
  ASSERT_GE(t.dialogs.shown.size(), 4u);
  EXPECT_EQ(t.dialogs.shown[0].caption, "Add line In/Out of vertex:5");
  EXPECT_EQ(t.dialogs.shown[0].text, "Into vertex (+),  Out of vertex (-), Edge (nosign)");
  EXPECT_EQ(t.dialogs.shown[0].value, "1");
  // The refused text comes back as the default of the next question, in place of the initial "1".
  EXPECT_EQ(t.dialogs.shown[1].value, "x");
  EXPECT_EQ(t.Rows().size(), 4u);
}

// The only row is Newline and ListVertexLines has selected it, so the double click asks the add
// question without a Pick.
TEST(VertexLineEditor, CancellingTheAddQueryLeavesTheNetwork) {
  Editor t;
  Network& n = t.AddNetwork(4);
  t.w().ListVertexLines(1, 0);
  t.dialogs.Expect(Answer{Answer::Cancel});
  t.w().Lineslist.OnDblClick();
  EXPECT_EQ(n.LineCount(), 0u);
  EXPECT_TRUE(t.LoggedLines().empty());
}

// The first answer, No, must leave the row selected, because the second double click asks about
// the same line without a new Pick. After Yes the list is refilled and only Newline is left.
TEST(VertexLineEditor, DeletingAskedWithTheRowsValueAndLoggedWithFourDecimals) {
  Editor t;
  Network& n = t.AddNetwork(10);
  AddLine(n, 5, 9, 1, 1, -1.0, false);
  t.w().ListVertexLines(5, 0);
  t.dialogs.Expect(Answer{Answer::No});
  t.w().Lineslist.OnDblClick();
  EXPECT_EQ(n.LineCount(), 1u);
  t.dialogs.Expect(Answer{Answer::Yes});
  t.w().Lineslist.OnDblClick();
  EXPECT_EQ(n.LineCount(), 0u);
  EXPECT_EQ(t.dialogs.shown.back().text, "Delete line: rel=1, 5.9, val= -1.0000 ?");
  EXPECT_EQ(t.LoggedLines(), Strings({"E 1 DELA [5,9,1,-1.0000] (10)"}));
  EXPECT_EQ(t.Rows(), Strings({"      Newline"}));
}

// One right click asks two questions, the value first and the relation second. The order shows in
// the log: the CHRNUME line already carries the new value 4.0000, while CHVALE holds the old and
// the new one.
TEST(VertexLineEditor, ARightClickChangesTheValueThenTheRelationAndANegativeValueKeepsItsSign) {
  Editor t;
  Network& n = t.AddNetwork(10);
  LineRef e = AddLine(n, 5, 3, 1, 1, -2.5, true);
  t.w().ListVertexLines(5, 0);
  t.dialogs.Expect(Answer::Typed("4"));
  t.dialogs.Expect(Answer::Typed("2"));
  t.w().Lineslist.MouseUp(2);
  ASSERT_EQ(t.dialogs.shown.size(), 2u);
  EXPECT_EQ(t.dialogs.shown[0].caption, "Change line value 1: 3-5");
  EXPECT_EQ(t.dialogs.shown[0].value, "-2.500000");
  EXPECT_EQ(t.dialogs.shown[1].caption, "Change relation number 1: 3-5");
  // The line is changed in place, so the reference taken when it was added still reaches it.
  EXPECT_EQ(n.line(e).val, 4.0);
  EXPECT_EQ(n.line(e).nnum, 2);
  EXPECT_EQ(t.LoggedLines(),
            Strings({"E 1 CHVALE [3,5,1, -2.5000, 4.0000] (10)", "E 1 CHRNUME [3,5,1, 4.0000, 2] (10)"}));
  // Cancelling the first question still offers the second.
  t.dialogs.Expect(Answer{Answer::Cancel});
  t.dialogs.Expect(Answer::Typed("7"));
  t.w().Lineslist.MouseUp(2);
  EXPECT_EQ(n.line(e).val, 4.0);
  EXPECT_EQ(n.line(e).nnum, 7);
  // Nothing on the Newline row, nor with no row selected.
  t.Pick(t.w().LineRows());
  t.w().Lineslist.MouseUp(2);
  t.Pick(-1);
  t.w().Lineslist.MouseUp(2);
  t.w().Lineslist.OnDblClick();
  // Two right clicks on the line asked two questions each; the three events after them add none to
  // the four.
  EXPECT_EQ(t.dialogs.shown.size(), 4u);
}

// The arc 2.7 of relation 4 and value 3 becomes the edge 2-11 and the arc 11.7. Both new lines
// have value 1, and the arc keeps its direction and relation.
TEST(VertexLineEditor, SubdividingAnArcMakesANewNetworkWithAnEdgeAndAnArcThroughTheNewVertex) {
  Editor t;
  Network& n = t.AddNetwork(10);
  n.vd[2]->x = 0.2;
  n.vd[2]->z = 0.2;
  n.vd[7]->y = 0.7;
  n.vd[7]->z = 0.6;
  AddLine(n, 2, 7, 1, 4, 3.0, false);
  t.Refresh();
  t.w().ListVertexLines(2, 0);
  t.dialogs.Expect(Answer{Answer::Yes});
  t.w().Lineslist.MouseUp(3);
  // The answer Yes has made the copy current, so net() now gives the copy and n is still the
  // original.
  Network& copy = t.net();
  ASSERT_NE(&copy, &n);
  EXPECT_EQ(copy.dimen, 11);
  EXPECT_EQ(copy.LineCount(), 2u);
  EXPECT_EQ(FindLine(copy, 2, 7, true, false), NoLine);
  LineRef edge = FindLine(copy, 2, 11, true, true), arc = FindLine(copy, 11, 7, true, false);
  // The two references are used as indexes below, so the test has to stop here if a line was not
  // found.
  ASSERT_NE(edge, NoLine);
  ASSERT_NE(arc, NoLine);
  EXPECT_EQ(copy.line(edge).val, 1.0);
  EXPECT_EQ(copy.line(arc).val, 1.0);
  EXPECT_EQ(copy.line(arc).nnum, 4);
  EXPECT_EQ(copy.vd[11]->id, "");
  // The new vertex has the x of vertex 2 and the y of vertex 7; its z is the mean, (0.2 + 0.6) / 2
  // = 0.4.
  EXPECT_DOUBLE_EQ(copy.vd[11]->x, 0.2);
  EXPECT_DOUBLE_EQ(copy.vd[11]->y, 0.7);
  EXPECT_DOUBLE_EQ(copy.vd[11]->z, 0.4);
  EXPECT_EQ(copy.vd[11]->opis->text, " empty ");
  EXPECT_EQ(n.LineCount(), 1u) << "the original network keeps its arc";
  // Only the copy's line is logged; the list shows vertex 2 of the copy with the line to 11 selected.
  ASSERT_EQ(t.LoggedLines().size(), 1u);
  // Only the start of the line is compared: network 2 was made by NCOPY from network 1.
  EXPECT_EQ(t.LoggedLines()[0].substr(0, 12), "N 2 NCOPY 1 ");
  EXPECT_EQ(t.w().Caption(), "Editing Network: " + copy.vsebina + ". Vertex:2");
  EXPECT_EQ(t.w().Lineslist.ItemIndex(), 0);
  EXPECT_EQ(t.p.Form1->Relations.Text(), copy.vsebina);
}

// The second network is current when the list opens, so the first Activate changes nothing
// visible. Only after the current network differs from the listed one does Activate hide the
// window.
TEST(VertexLineEditor, ActivationAfterAnotherNetworkWasSelectedClosesTheEditor) {
  Editor t;
  Network& first = t.AddNetwork(3);
  t.AddNetwork(3);
  t.w().ListVertexLines(1, 0);
  t.w().Activate();
  EXPECT_TRUE(t.w().Visible());
  EXPECT_EQ(t.w().Lineslist.Font().name, t.p.state.FontMonospacedName);
  t.p.nets.CurrentNetwork = &first;
  t.w().Activate();
  EXPECT_FALSE(t.w().Visible());
}

// "Ann" is no number and is found as the label of vertex 3. Two rows then mean the one edge and
// Newline.
TEST(VertexLineEditor, FileNetworkEditAsksForAVertexByNumberOrLabel) {
  Editor t;
  Network& n = t.AddNetwork(4);
  n.vd[3]->id = "Ann";
  AddLine(n, 3, 1, 1, 1, 1.0, true);
  t.dialogs.Expect(Answer::Typed("9"));  // beyond the network: asked again
  t.dialogs.Expect(Answer::Typed("Ann"));
  t.p.Form1->Edit1.Click();
  EXPECT_EQ(t.w().Lineslist.Tag, 3);
  EXPECT_EQ(t.dialogs.shown[0].caption, "Edit lines incident to vertex");
  EXPECT_EQ(t.w().Lineslist.Count(), 2);
  // The speed button does the same; a cancel opens nothing.
  t.w().Hide();
  t.dialogs.Expect(Answer{Answer::Cancel});
  t.p.Form1->SpeedButton7.Click();
  EXPECT_FALSE(t.w().Visible());
}

TEST(VertexLineEditor, AppendToReportTakesTheRowsUnderTheCaption) {
  Editor t;
  Network& n = t.AddNetwork(4);
  AddLine(n, 1, 2, 1, 1, 1.0, true);
  t.w().ListVertexLines(1, 0);
  t.w().Save1.Click();
  const Strings& report = t.p.Form4->Memo1.Lines();
  // The search for Newline starts at the caption, which proves that the rows come after it in the
  // report.
  auto at = std::find(report.begin(), report.end(), t.w().Caption());
  ASSERT_NE(at, report.end());
  EXPECT_NE(std::find(at, report.end(), "      Newline"), report.end());
}

// The values are chosen so that the printed length is hard to foresee from the number:
// -999999.99996 rounds to -1000000.0000 and gains a digit, and 0.00005 lies on the edge of the
// fourth decimal. The expected width is taken from the row's own text, so it holds whichever way
// such a value is rounded.
TEST(VertexLineEditor, TheScrollRangeFollowsTheWidestRow) {
  // Each row alone, so that the range is that row's own width: length x font size x 1.2, rounded.
  const double values[] = {1.0, -0.00001, 0.00005, -2.5, 123456.78905, 1e12, -999999.99996};
  for (double value : values) {
    Editor t;
    Network& n = t.AddNetwork(12);
    n.vd[12]->id = "a much longer label";
    AddLine(n, 12, 1, 1, -7, value, false);
    t.w().ListVertexLines(1, 0);
    const std::string row = t.w().Row(0);
    EXPECT_EQ(t.w().Lineslist.HorizontalExtent(), int(std::lround(double(row.size()) * t.p.state.FontSize * 1.2)))
        << value << ": " << row;
  }
  Editor t;
  Network& n = t.AddNetwork(3);
  AddLine(n, 2, 1, 1, 1, 1.0, true, "x l \"labelled line\"");
  t.w().ListVertexLines(1, 0);
  EXPECT_EQ(t.w().Lineslist.HorizontalExtent(), int(std::lround(double(t.w().Row(0).size()) * t.p.state.FontSize * 1.2)));
}

// The number -2000000000 has eleven characters where the relation column has ten, so the rest of
// its row is shifted by one. Reading the ends from fixed columns would give the wrong line; the
// question must name 2.4, and the arc 2.3 must survive.
TEST(VertexLineEditor, ARelationNumberWiderThanItsColumnsStillNamesItsLine) {
  Editor t;
  Network& n = t.AddNetwork(4);
  AddLine(n, 2, 3, 1, 1, 1.0, false);
  AddLine(n, 2, 4, 1, -2000000000, 1.0, false);
  t.w().ListVertexLines(2, 1);
  t.dialogs.Expect(Answer{Answer::Yes});
  t.w().Lineslist.OnDblClick();
  EXPECT_EQ(t.dialogs.shown.back().text, "Delete line: rel=-2000000000, 2.4, val= 1.0000 ?");
  EXPECT_EQ(n.LineCount(), 1u);
  EXPECT_NE(FindLine(n, 2, 3, true, false), NoLine);
}

}  // namespace
}  // namespace tulvo
