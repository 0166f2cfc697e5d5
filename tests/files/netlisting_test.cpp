/*
 * Checks the text that viewing a network puts into the network window, as lists of neighbours or
 * as a binary or valued matrix. Each test builds a network in a Listing, queues the answers to the
 * dialogs it expects, calls View, and then compares the dialogs shown and the lines of the window.
 * The answers must be queued before View, since they are used up during the call and in that
 * order. Bare networks skip the question about the type of presentation, which leads straight to
 * the lists.
 */
#include <gtest/gtest.h>

#include <string>

#include "drawing/dodforma.h"
#include "files/netlisting.h"
#include "macro/macro_testing.h"
#include "model/network.h"
#include "model/state.h"

namespace tulvo {
namespace {

using testing::MacroRun;
using testing::Strings;
using tk::Answer;

// Right-aligns a number as the listing does: W(2) is nine blanks and a 2. The number must not be
// longer than width, because the unsigned subtraction would wrap.
std::string W(int v, size_t width = 10) {
  std::string s = std::to_string(v);
  return std::string(width - s.size(), ' ') + s;
}

struct Listing : MacroRun {
  TForm2& w() { return *NetworkWindow(p); }
  const Strings& Memo() { return w().Memo1.Lines(); }
  void View() { ViewNetworkInReport(p, *p.nets.CurrentNetwork, w().View()); }
  // A network without vertex records: no matrix is offered.
  Network& Bare(int n) {
    Network* net = nullptr;
    NewNetwork(p.nets, net, n, 0);
    // The records are dropped after NewNetwork has made them; what remains are the vertex count
    // and the lines added later.
    net->vd.clear();
    p.nets.CurrentNetwork = net;
    net->vsebina = "1. bare (" + std::to_string(n) + ")";
    return *net;
  }
};

// Vertex 2 lists 4 before 1, so neighbours keep the order in which the arcs were added. Vertices
// with nothing to list get no line, and the edge given as 5 to 2 stands once, under 2.
TEST(NetworkListing, ListsGiveOutNeighboursThenEdgesAtTheirSmallerEnd) {
  Listing t;
  Network& n = t.Bare(5);
  AddLine(n, 2, 4, 1, 1, 1, false);
  AddLine(n, 2, 1, 1, 1, 1, false);
  AddLine(n, 3, 3, 1, 1, 1, false);  // an arc loop: in the Arcslist
  AddLine(n, 5, 2, 1, 1, 1, true);
  AddLine(n, 4, 4, 1, 1, 1, true);   // an edge loop: in the Edgeslist
  t.View();
  EXPECT_TRUE(t.dialogs.shown.empty());
  EXPECT_EQ(t.w().Caption(), "Viewing Network  ---    1. bare (5)");
  EXPECT_FALSE(t.w().Lineslist.Visible());
  EXPECT_EQ(t.Memo(), Strings({"Arcslist", "", " " + W(2) + "  --" + W(4) + W(1), " " + W(3) + "  --" + W(3), "",
                               "Edgeslist", "", " " + W(2) + "  --" + W(5), " " + W(4) + "  --" + W(4)}));
}

TEST(NetworkListing, LongListsContinueOnLinesStartingWithAFullStop) {
  Listing t;
  Network& n = t.Bare(41);
  for (int k = 2; k <= 41; ++k) AddLine(n, 1, k, 1, 1, 1, false);
  t.View();
  const Strings& m = t.Memo();
  ASSERT_GE(m.size(), 5u);
  // Each step adds 10 characters; a line is ended once it is longer than 193: 15 + 18 * 10 = 195, then
  // 34 + 16 * 10 = 194, and the last 6 neighbours.
  std::string first = " " + W(1) + "  --", second = "." + std::string(33, ' '), third = second;
  // After 17 neighbours the line has 185 characters, not yet over 193, so an 18th is added before
  // it ends. The list starts at m[2], after the heading and an empty line.
  for (int k = 2; k <= 19; ++k) first += W(k);
  for (int k = 20; k <= 35; ++k) second += W(k);
  for (int k = 36; k <= 41; ++k) third += W(k);
  EXPECT_EQ(m[2], first);
  EXPECT_EQ(m[3], second);
  EXPECT_EQ(m[4], third);
  EXPECT_EQ(m[5], "");
}

TEST(NetworkListing, APromptOnlyBelowOneHundredWithVertexDataAndARangeAboveIt) {
  {
    Listing t;
    t.AddNetwork(100);
    t.View();
    EXPECT_TRUE(t.dialogs.shown.empty()) << "exactly 100 vertices: lists without a prompt";
  }
  {
    Listing t;
    t.AddNetwork(99);
    // The same call with one vertex fewer asks for the type first, which fixes the limit between
    // 99 and 100.
    t.dialogs.Expect(Answer{Answer::Cancel});
    t.View();
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].caption, "Type of presentation");
    EXPECT_EQ(t.dialogs.shown[0].text, "1-Binary Matrix, 2-Valued Matrix, 3-Lists");
    EXPECT_EQ(t.dialogs.shown[0].value, "3") << "no lines: lists are offered";
    EXPECT_FALSE(t.w().Visible()) << "a cancel ends the command";
  }
  {
    Listing t;
    // Vertex 150 sends no arc, so the range from 148 to the end yields just two lines.
    Network& n = t.Bare(150);
    for (int v = 1; v < 150; ++v) AddLine(n, v, v + 1, 1, 1, 1, false);
    t.dialogs.Expect(Answer::Typed("0"));    // outside 1..n: asked again
    t.dialogs.Expect(Answer::Typed("148"));
    t.dialogs.Expect(Answer::Typed("100"));  // below the first: asked again
    t.dialogs.Expect(Answer::Typed("1000")); // beyond the network: the listing stops at its last vertex
    t.View();
    // A repeated question counts as a new dialog: entries 0 and 1 ask for the first vertex, 2 and
    // 3 for the last, whose text already holds the accepted 148.
    ASSERT_EQ(t.dialogs.shown.size(), 4u);
    EXPECT_EQ(t.dialogs.shown[0].caption, " Network has 150 vertices. ");
    EXPECT_EQ(t.dialogs.shown[0].text, "Show vertices from");
    EXPECT_EQ(t.dialogs.shown[2].text, "Show vertices from 148 to");
    EXPECT_EQ(t.Memo(), Strings({"Arcslist", "", " " + W(148) + "  --" + W(149), " " + W(149) + "  --" + W(150), "",
                                 "Edgeslist", ""}));
  }
}

TEST(NetworkListing, TheOfferFollowsTheLineValues) {
  struct Case {
    double value;
    std::string offered;
  } cases[] = {{1, "1"}, {0, "1"}, {2, "2"}, {0.5, "2"}};
  // The first line has value 1 throughout, so the second decides: 0 and 1 still fit a binary
  // matrix, while 2 and 0.5 lead to the valued one being offered.
  for (const Case& c : cases) {
    Listing t;
    Network& n = t.AddNetwork(4);
    AddLine(n, 1, 2, 1, 1, 1, false);
    AddLine(n, 2, 3, 1, 1, c.value, false);
    t.dialogs.Expect(Answer{Answer::Cancel});
    t.View();
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].value, c.offered) << c.value;
  }
}

TEST(NetworkListing, TheValuedMatrixSumsMultipleLines) {
  Listing t;
  Network& n = t.AddNetwork(5);
  // Two lines from 3 to 5 in different relations, with values 1 and 2, must meet in one cell as 3.
  // The edge 1 to 2 fills both cells, in row 1 and in row 2.
  AddLine(n, 3, 5, 1, 1, 1, false);
  AddLine(n, 3, 5, 1, 2, 2, false);
  AddLine(n, 1, 2, 1, 1, 1, true);
  t.dialogs.Expect(Answer::Typed("2"));
  t.View();
  EXPECT_EQ(t.w().Caption(), "Viewing Network as a Matrix  ---    1. net1 (5)");
  // No decimals; width: one digit (5 vertices, largest value 2) + 0 + 1.
  ASSERT_EQ(t.Memo().size(), 8u);
  EXPECT_EQ(t.Memo()[1], "       " + W(1, 2) + W(2, 2) + W(3, 2) + W(4, 2) + W(5, 2) + "  Label");
  // 17 characters for the margins and 2 for each of the 5 columns.
  EXPECT_EQ(t.Memo()[2], std::string(17, '-') + std::string(10, '-'));
  EXPECT_EQ(t.Memo()[3], "   1.   0 1 0 0 0  v1");
  EXPECT_EQ(t.Memo()[4], "   2.   1 0 0 0 0  v2");
  EXPECT_EQ(t.Memo()[5], "   3.   0 0 0 0 3  v3");
}

TEST(NetworkListing, TheBinaryMatrixMarksLinesAndDecimalsWidenTheValuedOne) {
  {
    Listing t;
    Network& n = t.AddNetwork(12);
    AddLine(n, 2, 11, 1, 1, 1, false);
    t.dialogs.Expect(Answer::Typed("1"));
    t.View();
    ASSERT_EQ(t.Memo().size(), 4u + 12u);
    // Column numbers are printed downwards: this line has the tens, blank for columns 1 to 9 at
    // two characters each, and the next has the units. The extra heading line moves the first row
    // to index 4, so vertex 2 is at index 5.
    EXPECT_EQ(t.Memo()[1], "      " + std::string(18, ' ') + " 1 1 1");
    EXPECT_EQ(t.Memo()[2], "       1 2 3 4 5 6 7 8 9 0 1 2   Label");
    EXPECT_EQ(t.Memo()[3], std::string(16 + 24, '-'));
    EXPECT_EQ(t.Memo()[5], "   2.  . . . . . . . . . . # .   v2");
  }
  {
    Listing t;
    Network& n = t.AddNetwork(3);
    // A value that is not whole brings in two decimals for every cell of the row, the zeros
    // included.
    AddLine(n, 1, 2, 1, 1, -0.5, false);
    t.dialogs.Expect(Answer::Typed("2"));
    t.View();
    // Two decimals: 1 digit + 2 + 1 + 1 (negative) + 1 = 6 columns.
    EXPECT_EQ(t.Memo()[3], "   1.    0.00 -0.50  0.00  v1");
  }
}

TEST(NetworkListing, TwoModeMatricesHaveRowsThenColumns) {
  Listing t;
  // One vertex in the first mode and two in the second: vertex 1 is the only row, and the columns
  // are numbered 2 and 3. The edge therefore fills one cell and not two.
  NewCurrentNetwork(t.p.nets, 3, 1);
  Network& n = *t.p.nets.CurrentNetwork;
  n.vsebina = "1. two (3)";
  AddLine(n, 1, 3, 1, 1, 1, true);
  t.dialogs.Expect(Answer::Typed("1"));
  t.View();
  EXPECT_EQ(t.Memo(), Strings({"", "          ", "       2 3   Label", "--------------------", "   1.  . #   v1"}));
}

TEST(NetworkListing, TheContinueQuestionComesAfterAThousandVerticesOfArcs) {
  Listing t;
  Network& n = t.Bare(1200);
  // A closed ring of arcs gives each vertex exactly one line, so the number of lines tells where
  // the listing stopped.
  for (int v = 1; v <= 1200; ++v) AddLine(n, v, v == 1200 ? 1 : v + 1, 1, 1, 1, false);
  t.dialogs.Expect(Answer::Typed("1"));
  t.dialogs.Expect(Answer::Typed("1200"));
  t.dialogs.Expect(Answer{Answer::No});
  // Switched on so that the last check means something: with it a finished listing would reach the
  // report.
  t.p.state.AutoReport = true;
  t.View();
  ASSERT_EQ(t.dialogs.shown.size(), 3u);
  EXPECT_EQ(t.dialogs.shown[2].text, "Still want to continue?");
  // The heading, an empty line and 1000 vertices; no Edgeslist follows after the No.
  EXPECT_EQ(t.Memo().size(), 2u + 1000u) << "vertices 1..1000 listed, then the No";
  EXPECT_EQ(std::find(t.p.Form4->Memo1.Lines().begin(), t.p.Form4->Memo1.Lines().end(), t.w().Caption()),
            t.p.Form4->Memo1.Lines().end())
      << "a stopped listing is not appended to the report";
}

TEST(NetworkListing, WithAutoReportTheListingGoesToTheReport) {
  Listing t;
  Network& n = t.Bare(2);
  AddLine(n, 1, 2, 1, 1, 1, false);
  t.p.state.AutoReport = true;
  t.View();
  const Strings& r = t.p.Form4->Memo1.Lines();
  // The caption of the window serves as the mark that the listing has arrived in the report.
  EXPECT_NE(std::find(r.begin(), r.end(), t.w().Caption()), r.end());
}

}  // namespace
}  // namespace tulvo
