/*
 * Plays single E lines that add, delete and change lines of a network, then checks the network,
 * the boxes and the session log. Most tests go through RunLine with all start numbers 0; the first
 * calls the draw interpreter directly so that it can set a network start. Each test builds its own
 * run, so its networks are numbered from 1. The expected log is not always a copy of the input:
 * object numbers, the size in parentheses and the format of values may be rewritten.
 */
#include <gtest/gtest.h>

#include "macro/interpreters.h"
#include "macro_testing.h"
#include "model/network.h"

namespace tulvo {
namespace {

using testing::MacroRun;
using testing::Strings;

// Runs one E line with the network start number given: the line's network k is network k + start now.
bool RunWithStart(MacroRun& r, const std::string& line, int networkStart) {
  MacroRunState s = FileRunState(r.p);
  s.NetworkStart = networkStart;
  // Only the network start may shift a number here; the others are cleared so that they cannot
  // take part.
  s.PartitionStart = s.PermutationStart = s.ClusterStart = s.HierarchyStart = s.VectorStart = 0;
  return InterpretDrawCommand(r.p, line, s);
}

// The networks have 10 to 14 vertices. Line number 3 with start 2 means network 5, so the log is
// expected to name 5 and its 14 vertices in place of the 3 and the 10 that were written.
TEST(LineEditLines, ALineOfAnotherNumberEditsTheMappedNetworkAndLogsItsNumberNow) {
  MacroRun r;
  for (int k = 0; k < 5; ++k) r.AddNetwork(10 + k);
  ASSERT_TRUE(RunWithStart(r, "E 3 ADDE [1,2] (10)", 2));
  Network& five = *r.p.nets.CurrentNetwork;
  EXPECT_EQ(five.oznaka_tabele, 5);
  LineRef e = FindLine(five, 1, 2, true, true);
  ASSERT_NE(e, NoLine);
  EXPECT_EQ(five.line(e).val, 1.0);
  EXPECT_EQ(five.line(e).nnum, 1);
  EXPECT_EQ(five.LineLabel(e), " Newline ");
  ASSERT_TRUE(RunWithStart(r, "E 3 ADDA [2,1] (10)", 2));
  LineRef a = FindLine(five, 2, 1, true, false);
  ASSERT_NE(a, NoLine);
  // The default labels differ by kind: an edge's ends in a blank, an arc's does not.
  EXPECT_EQ(five.LineLabel(a), " Newline");
  EXPECT_EQ(r.LoggedLines(), Strings({"E 5 ADDE [1,2] (14)", "E 5 ADDA [2,1] (14)"}));
}

TEST(LineEditLines, DeleteNeedsTheValueWithinTheToleranceAndIsLoggedAnyway) {
  MacroRun r;
  Network& n = r.AddNetwork(4);
  AddLine(n, 1, 2, 1, 1, -2.5, true);
  EXPECT_TRUE(r.RunLine("E 1 DELE [1,2,1,-2.4999] (4)"));
  EXPECT_EQ(n.LineCount(), 1u) << "0.0001 away: nothing deleted";
  EXPECT_TRUE(r.RunLine("E 1 DELA [1,2,1,-2.5] (4)"));
  EXPECT_EQ(n.LineCount(), 1u) << "an edge is not an arc";
  // The edge was added as 1,2 and is found as 2,1, because the order of an edge's ends does not
  // matter.
  EXPECT_TRUE(r.RunLine("E 1 DELE [2,1,1,-2.5] (4)"));
  EXPECT_EQ(n.LineCount(), 0u);
  EXPECT_EQ(r.LoggedLines(), Strings({"E 1 DELE [1,2,1,-2.4999] (4)", "E 1 DELA [1,2,1,-2.5000] (4)",
                                      "E 1 DELE [2,1,1,-2.5000] (4)"}));
}

TEST(LineEditLines, ValueChangesTakeEdgesEitherWayAndArcsOnlyForward) {
  MacroRun r;
  Network& n = r.AddNetwork(4);
  LineRef edge = AddLine(n, 1, 2, 1, 1, 1.0, true);
  LineRef arc = AddLine(n, 3, 4, 1, 1, 1.0, false);
  EXPECT_TRUE(r.RunLine("E 1 CHVALE [2,1,1 1.0000 5] (4)"));
  EXPECT_EQ(n.line(edge).val, 5.0);
  // An arc 3 to 4 is not matched by 4,3: the line still succeeds and is logged, but the value
  // stays 1.
  EXPECT_TRUE(r.RunLine("E 1 CHVALA [4,3,1 1 6] (4)"));
  EXPECT_EQ(n.line(arc).val, 1.0);
  EXPECT_TRUE(r.RunLine("E 1 CHVALA [3,4,1, 1.0000, -6.0000] (4)"));  // as the editor writes it
  EXPECT_EQ(n.line(arc).val, -6.0);
  EXPECT_EQ(r.LoggedLines(), Strings({"E 1 CHVALE [2,1,1 1.0000 5] (4)", "E 1 CHVALA [4,3,1 1 6] (4)",
                                      "E 1 CHVALA [3,4,1 1.0000 -6.0000] (4)"}));
}

TEST(LineEditLines, ARelationWrittenAsARealIsRounded) {
  MacroRun r;
  Network& n = r.AddNetwork(3);
  LineRef edge = AddLine(n, 1, 2, 1, 1, 2.0, true);
  LineRef arc = AddLine(n, 2, 3, 1, 1, 2.0, false);
  // The operands are the two vertices, the present relation, the present value and the new
  // relation: 2.6 becomes relation 3, while the log keeps 2.6 as written.
  EXPECT_TRUE(r.RunLine("E 1 CHRNUME [1,2,1 2 2.6] (3)"));
  EXPECT_EQ(n.line(edge).nnum, 3);
  EXPECT_TRUE(r.RunLine("E 1 CHRNUMA [2,3,1, 2.0000, 4] (3)"));
  EXPECT_EQ(n.line(arc).nnum, 4);
  EXPECT_EQ(r.LoggedLines(), Strings({"E 1 CHRNUME [1,2,1 2 2.6] (3)", "E 1 CHRNUMA [2,3,1 2.0000 4] (3)"}));
}

TEST(LineEditLines, AVertexOutsideTheNetworkFailsTheLineAndChangesNothing) {
  MacroRun r;
  Network& n = r.AddNetwork(3);
  for (const char* line : {"E 1 ADDE [1,4] (3)", "E 1 ADDA [0,2] (3)", "E 1 DELE [9,1,1,1] (3)",
                           "E 1 CHVALA [1,7,1 1 2] (3)"}) {
    // Cleared in each round so that shown[0] is the box of this line and not of an earlier one.
    r.dialogs.shown.clear();
    EXPECT_FALSE(r.RunLine(line)) << line;
    ASSERT_FALSE(r.dialogs.shown.empty()) << line;
    EXPECT_EQ(r.dialogs.shown[0].text, std::string("Vertex out of range: ") + line);
  }
  EXPECT_EQ(n.LineCount(), 0u);
}

TEST(LineEditLines, TheEditorsLinesReplayToTheSameNetwork) {
  // The lines the vertex-line editor writes, played into a fresh network of the same size.
  MacroRun r;
  Network& n = r.AddNetwork(10);
  // The order matters: CHVALE turns the edge's value from 1 into 4, and CHRNUME then has to name 4
  // to find it. Three lines are added and the arc 5 to 3 is deleted, which leaves two.
  for (const char* line : {"E 1 ADDA [3,5] (10)", "E 1 ADDA [5,3] (10)", "E 1 ADDE [3,5] (10)",
                           "E 1 CHVALE [3,5,1, 1.0000, 4.0000] (10)", "E 1 CHRNUME [3,5,1, 4.0000, 2] (10)",
                           "E 1 DELA [5,3,1,1.0000] (10)"})
    ASSERT_TRUE(r.RunLine(line)) << line;
  EXPECT_EQ(n.LineCount(), 2u);
  LineRef edge = FindLine(n, 3, 5, true, true);
  ASSERT_NE(edge, NoLine);
  EXPECT_EQ(n.line(edge).val, 4.0);
  EXPECT_EQ(n.line(edge).nnum, 2);
  EXPECT_NE(FindLine(n, 3, 5, true, false), NoLine);
  EXPECT_EQ(FindLine(n, 5, 3, true, false), NoLine);
}

}  // namespace
}  // namespace tulvo
