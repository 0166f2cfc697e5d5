// The macro lines of the vector commands: each replays with the operands of its line and writes its line
// again; the checks, the questions under Macro > Play and the refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "vectors_testing.h"

namespace tulvo {
namespace {

using testing::ExpectValues;
using testing::Reals;
using testing::RealValues;
using testing::VecRun;
using tk::Answer;

// Replays single macro lines against a small in-memory session and compares the resulting vector
// or network, the line written back to the log, and the boxes shown. The fixture builds the
// numbered objects, RunLine executes a line whose operands are those numbers, and the helpers of
// VecRun then read the current result. Table-driven tests build a fresh run for each row, so the
// object numbers in a line hold regardless of the rows before it. The other tests run several
// lines in one session, where results, numbering and shown dialogs accumulate.
constexpr double I = 999999999;

// Network 1 (arc 1->2 of 1, edge 2-3 of 2, arc loop at 4 of 3), vectors 1..3, partition 1 and
// permutation 1 as every case starts from.
struct VectorLinesRun : VecRun {
  // Creation order matters, because the macro lines address these objects by number. Vector 2 is 5
  // minus vector 1 at every position, which gives the regression and correlation cases exact
  // answers. Vector 3 is current at the start, so a line naming vector 1 or 2 has to pick its
  // operand by number.
  VectorLinesRun() {
    Net(4, {{1, 2, false, 1}, {2, 3, true, 2}, {4, 4, false, 3}});
    Vec({1, 2, 3, 4});
    Vec({4, 3, 2, 1});
    Vec({2, 2, 2, 2});
    Part({1, 1, 2, 0});
    Perm({4, 3, 2, 1});
  }
};

// With three vectors loaded, a single result becomes number 4, hence the V 4 prefix; the V 5 rows
// compare only the vector left current. LINREG expects zeros because vector 2 is an exact linear
// function of vector 1, and STAND1VEC 3 expects a constant vector to come back unchanged.
TEST(VectorLines, EveryVectorRowReplaysToItsResultAndLogsItsLineAgain) {
  struct Case {
    const char* line;
    Reals expected;
    const char* logged;  // nullptr: the line itself
  };
  // Degrees per radian: CARTPOL yields angles in degrees, so point (1, 4) gives atan(4) * d, about
  // 75.96, and POLCART reads its second operand in degrees.
  const double d = 180 / 3.141592653589793;
  const Case cases[] = {
      {"V 4 MUL1VEC 1 by -1.5000 (4)", {-1.5, -3, -4.5, -6}, nullptr},
      {"V 4 ADDCONSTVEC 1 2.0000 (4)", {3, 4, 5, 6}, nullptr},
      {"V 4 ABS1VEC 1 (4)", {1, 2, 3, 4}, nullptr},
      {"V 4 INV1VEC 1 (4)", {1, 0.5, 1.0 / 3, 0.25}, nullptr},
      {"V 4 SQRT1VEC 1 (4)", {1, std::sqrt(2.0), std::sqrt(3.0), 2}, nullptr},
      {"V 4 TRUNC1VEC 1 (4)", {1, 2, 3, 4}, nullptr},
      {"V 4 NORSUM1VEC 1 (4)", {0.1, 0.2, 0.3, 0.4}, nullptr},
      {"V 4 NORMAX1VEC 1 (4)", {0.25, 0.5, 0.75, 1}, nullptr},
      {"V 4 STAND1VEC 3 (4)", {2, 2, 2, 2}, nullptr},
      {"V 4 EXP1VEC 1 (4)", {std::exp(1.0), std::exp(2.0), std::exp(3.0), std::exp(4.0)}, nullptr},
      {"V 4 LN1VEC 1 (4)", {0, std::log(2.0), std::log(3.0), std::log(4.0)}, nullptr},
      {"V 4 POWER1VEC 1 to 2.0000 (4)", {1, 4, 9, 16}, nullptr},
      {"V 4 REORVECT 1 1 (4)", {4, 3, 2, 1}, nullptr},
      {"V 4 ADDV 1 2 (4)", {5, 5, 5, 5}, nullptr},
      {"V 4 SUBV 1 2 (4)", {-3, -1, 1, 3}, nullptr},
      {"V 4 MULV 1 2 (4)", {4, 6, 6, 4}, nullptr},
      {"V 4 DIVV 1 2 (4)", {0.25, 2.0 / 3, 1.5, 4}, nullptr},
      {"V 4 MINV 1 2 (4)", {1, 2, 2, 1}, nullptr},
      {"V 4 MAXV 1 2 (4)", {4, 3, 3, 4}, nullptr},
      {"V 4 FUSEV 1 3 (8)", {1, 2, 3, 4, 2, 2, 2, 2}, nullptr},
      {"V 5 LINREG 1 2 (4)", {0, 0, 0, 0}, nullptr},
      {"V 5 CARTPOL 1 2 (4)", {std::atan(4.0) * d, std::atan(1.5) * d, std::atan(2.0 / 3) * d, std::atan(0.25) * d},
       nullptr},
      {"V 5 POLCART 1 2 (4)", {std::sin(4 / d), 2 * std::sin(3 / d), 3 * std::sin(2 / d), 4 * std::sin(1 / d)},
       nullptr},
      {"V 4 CONSTANTVEC -1.0000 (5)", {-1, -1, -1, -1, -1}, nullptr},
      {"V 4 IDVEC N", {1, 1, 1, 1}, "V 4 CONSTANTVEC 1.0000 (4)"},
      {"V 4 IDVEC 2", {1, 1}, "V 4 CONSTANTVEC 1.0000 (2)"},
      {"V 4 VECSUM 1 1 [2] TRUE (4)", {3, 6, 5, 8}, nullptr},
      {"V 4 VECSUM 1 1 [2] true (4)", {3, 6, 5, 8}, "V 4 VECSUM 1 1 [2] TRUE (4)"},
      {"V 4 VECMIN 1 1 [0] FALSE (4)", {I, 1, 2, 4}, nullptr},
      {"V 4 VECMAX 1 1 [1] FALSE (4)", {2, 3, 2, 4}, nullptr},
      {"V 4 LINESUM 1 [1] (4)", {1, 2, 2, 3}, nullptr},
      {"V 4 LINEMIN 1 [0] (4)", {0, 1, 2, 3}, nullptr},
      {"V 4 LINEMAX 1 [2] (4)", {1, 2, 2, 3}, nullptr},
      {"V 4 GETLOOPS 1 (4)", {0, 0, 0, 3}, nullptr},
      {"V 4 GETCOORD 1 [3] (4)", {0.5, 0.5, 0.5, 0.5}, nullptr},
      {"V 4 GETALLCOORD 1 (4)", {0.5, 0.5, 0.5, 0.5}, nullptr},
      {"V 4 NETVEC 1 1 [2] (4)", {6, 8, 12, 36}, nullptr},
  };
  for (const Case& c : cases) {
    VectorLinesRun r;
    ASSERT_TRUE(r.RunLine(c.line)) << c.line;
    // A size mismatch inside ExpectValues leaves only that helper, so the log and dialog checks
    // below still run for the row.
    ExpectValues(RealValues(r.CurVec()), c.expected, 1e-9);
    EXPECT_EQ(r.LastCommand(), c.logged ? c.logged : c.line);
    // MacroPlaying is not set in this test, so a line has to run on its own operands without
    // asking.
    EXPECT_TRUE(r.dialogs.shown.empty()) << c.line;
  }
}

TEST(VectorLines, CorrelationReportsWithoutMakingAVector) {
  VectorLinesRun r;
  ASSERT_TRUE(r.RunLine("V 1 INFO2VEC 1 2 (4)"));
  EXPECT_EQ(r.VectorCount(), 3);
  EXPECT_EQ(r.LastCommand(), "V 1 INFO2VEC 1 2 (4)");
  // The correlation is exactly -1 because vector 2 falls by one whenever vector 1 rises by one.
  EXPECT_DOUBLE_EQ(r.p.CommandResults[1], -1.0);
}

TEST(VectorLines, EveryNetworkRowReplaysAndLogsItsLineAgain) {
  struct Case {
    const char* line;
    size_t lines;        // lines of the resulting network
    const char* logged;  // nullptr: the line itself
  };
  // The PUTLOOPS rows expect 3 + 4 = 7 lines: vertex 4 gets a new loop beside the one it already
  // has. VEC2MROW and VEC2MCOL turn four components into four lines on 4 + 1 = 5 vertices. VECNET
  // and VECNET2 are both logged under the name VECNET0.
  const Case cases[] = {
      {"N 2 PUTCOORD 1 1 [1,1] (4)", 3, nullptr},
      {"N 1 PUTCOORD 1 1 [2,0] (4)", 3, nullptr},
      {"N 2 PUTLOOPSE 1 1 1 (4)", 7, nullptr},
      {"N 2 PUTLOOPSA 1 1 1 (4)", 7, nullptr},
      {"N 2 VECNET1 1 1 (4)", 4, nullptr},
      {"N 2 VECNET 1 1 (4)", 4, "N 2 VECNET0 1 1 (4)"},
      {"N 2 VECNET2 1 1 (4)", 4, "N 2 VECNET0 1 1 (4)"},
      {"N 2 NETVECT 1 1 2 1 1 (4)", 3, nullptr},
      {"N 2 VEC2MROW 1 (5)", 4, nullptr},
      {"N 2 VEC2MCOL 1 (5)", 4, nullptr},
  };
  for (const Case& c : cases) {
    VectorLinesRun r;
    ASSERT_TRUE(r.RunLine(c.line)) << c.line;
    EXPECT_EQ(VecRun::LinesOf(*r.p.nets.CurrentNetwork).size(), c.lines) << c.line;
    EXPECT_EQ(r.LastCommand(), c.logged ? c.logged : c.line);
  }
  VectorLinesRun r;
  ASSERT_TRUE(r.RunLine("N 2 PUTCOORD 2 1 [1,1] (4)"));
  EXPECT_EQ(r.p.nets.CurrentNetwork->vd[1]->x, 4);
  // Operand 1 still names the fixture's network although PUTCOORD has just made another. Operation
  // 3 multiplies the first vector at a line's start by the second at its end.
  ASSERT_TRUE(r.RunLine("N 3 NETVECT 1 1 2 3 1 (4)"));
  const auto lines = VecRun::LinesOf(*r.p.nets.CurrentNetwork);
  EXPECT_EQ(lines[0].value, 1 * 3);  // V1(1) * V2(2)
  EXPECT_EQ(lines[2].value, 4 * 1);
}

TEST(VectorLines, TwoModeAndClusterRows) {
  VecRun r;
  // Two row vertices, so a vector of two components fits the rows; edge 2-4 becomes 3 * 100 = 300.
  r.Net(4, {{1, 3, true, 2}, {2, 4, true, 3}, {1, 2, false, 4}}, 2);
  r.Vec({10, 100});
  r.Part({1, 1, 2, 2});
  ASSERT_TRUE(r.RunLine("N 2 VEC2MNET1 1 1 (4)"));
  auto lines = VecRun::LinesOf(*r.p.nets.CurrentNetwork);
  EXPECT_EQ(lines[1].value, 300);
  EXPECT_EQ(r.LastCommand(), "N 2 VEC2MNET1 1 1 (4)");
  // Here the same vector is indexed by cluster instead, with limit 10 for cluster 1 and 100 for
  // cluster 2. The two edges join different clusters and stay whatever their values.
  ASSERT_TRUE(r.RunLine("N 3 REMLINCLUVLOWER 1 1 1 [1] (4)"));
  EXPECT_EQ(VecRun::LinesOf(*r.p.nets.CurrentNetwork).size(), 2u);  // 4 < 10 inside cluster 1 goes
  EXPECT_EQ(r.LastCommand(), "N 3 REMLINCLUVLOWER 1 1 1 [1] (4)");
  // Starts again from network 1 with its three lines. The arc inside cluster 1 has value 4, which
  // is not above 10, so nothing is removed.
  ASSERT_TRUE(r.RunLine("N 4 REMLINCLUVHIGHER 1 1 1 [1] (4)"));
  EXPECT_EQ(VecRun::LinesOf(*r.p.nets.CurrentNetwork).size(), 3u);
}

TEST(VectorLines, QuestionsWhilePlayingOfferTheValuesOfTheLine) {
  VectorLinesRun r;
  // This flag makes lines ask for their values; the line's own value is the default, which Ok
  // accepts.
  r.p.state.MacroPlaying = true;
  r.dialogs.Expect({Answer::Ok});
  ASSERT_TRUE(r.RunLine("V 4 MUL1VEC 1 by -1.5000 (4)"));
  EXPECT_EQ(r.dialogs.shown[0].caption, "Multiply vector by");
  EXPECT_EQ(r.dialogs.shown[0].value, "-1.500000");
  ExpectValues(RealValues(r.CurVec()), {-1.5, -3, -4.5, -6});
  // The typed answer replaces the 2.0000 of the line, and the log must carry the value actually
  // used.
  r.dialogs.Expect(Answer::Typed("3"));
  ASSERT_TRUE(r.RunLine("V 5 POWER1VEC 1 to 2.0000 (4)"));
  EXPECT_EQ(r.dialogs.shown[1].caption, "Power");
  EXPECT_EQ(r.dialogs.shown[1].text, "Exponent ");
  EXPECT_EQ(r.LastCommand(), "V 5 POWER1VEC 1 to 3.0000 (4)");
  // The list of shown dialogs grows over the whole session, so later checks index from this count.
  const size_t shown = r.dialogs.shown.size();
  ASSERT_TRUE(r.RunLine("V 6 IDVEC N"));  // a letter asks nothing
  EXPECT_EQ(r.dialogs.shown.size(), shown);
  r.dialogs.Expect({Answer::Ok});
  ASSERT_TRUE(r.RunLine("V 7 IDVEC 12"));
  EXPECT_EQ(r.dialogs.shown[shown].caption, "Dimension of identity vector");
  EXPECT_EQ(r.dialogs.shown[shown].value, "12");
  EXPECT_EQ(r.CurVec().dimen, 12);
  r.dialogs.Expect({Answer::Cancel});
  EXPECT_FALSE(r.RunLine("V 8 CONSTANTVEC 2.0000 (5)"));
  EXPECT_EQ(r.dialogs.shown[shown + 1].caption, "Dimension of constant vector");
  // Three starting vectors plus results 4 to 7; the line cancelled at its first question adds
  // none.
  EXPECT_EQ(r.VectorCount(), 7);
}

TEST(VectorLines, SizeChecksAndRefusalsStopTheLine) {
  struct Case {
    const char* line;
    const char* warning;
  };
  const Case cases[] = {
      {"V 6 ADDV 1 5 (4)", "Warning: Vectors must be of same dimensions!"},
      {"V 6 LINREG 5 1 (4)", "Warning: Vectors must be of same dimensions!"},
      {"V 6 CARTPOLN 1 5 (4)", "Warning: Vectors must be of same dimensions!"},
      {"V 6 INFO2VEC 1 5 (4)", "Warning: Vectors must be of same dimensions!"},
      {"V 6 REORVECT 5 1 (4)", "Warning: Cannot reorder vector!"},
      {"V 6 VECSUM 1 5 [2] TRUE (4)", "Warning: Network and Vector of equal size needed!"},
      {"V 6 NETVEC 1 5 [1] (4)", "Warning: Network and compatible Vector needed!"},
      {"V 6 GETCOORD 1 [5] (4)", "Warning: Coordinate must be 1 (x), 2 (y) or 3 (z)!"},
      {"V 6 EXP1VEC 4 (4)", "Information: All components must be smaller than 25!"},
      {"N 2 PUTCOORD 5 1 [1,1] (4)", "Warning: Network and Vector of equal size needed!"},
      {"N 2 NETVECT 1 1 5 1 1 (4)", "Warning: Network and (two) Vector(s) of equal size needed!"},
      {"N 2 NETVECT 1 1 2 7 1 (4)",
       "Warning: Operation must be 1 (sum), 2 (difference), 3 (product) or 4 (quotient)!"},
      {"N 2 REMLINCLUVLOWER 1 1 1 [1] (4)",
       "Warning: Dimension of Vector must be equal to the highest cluster number in Partition!"},
  };
  // The two extra vectors trigger the refusals: vector 4 holds 30, over the limit for EXP1VEC, and
  // vector 5 has three components where the other objects have four. A refused line must leave the
  // counts at 3 + 2 = 5 vectors and one network.
  for (const Case& c : cases) {
    VectorLinesRun r;
    r.Vec({30, 1, 2, 3});  // vector 4
    r.Vec({1, 2, 3});      // vector 5
    ASSERT_FALSE(r.RunLine(c.line)) << c.line;
    ASSERT_FALSE(r.Boxes().empty()) << c.line;
    EXPECT_EQ(r.Boxes()[0], c.warning) << c.line;
    EXPECT_EQ(r.VectorCount(), 5) << c.line;
    EXPECT_EQ(r.NetworkCount(), 1) << c.line;
  }
  // FUSEV has no size check.
  VectorLinesRun r;
  // In this run the three-component vector is number 4, not 5 as in the loop above, so fusing
  // gives 4 + 3 = 7.
  r.Vec({1, 2, 3});
  ASSERT_TRUE(r.RunLine("V 5 FUSEV 1 4 (7)"));
  EXPECT_EQ(r.CurVec().dimen, 7);
}

// PUTCOORD names its vector before its network. Vector 2 is selected first and remains current, in
// place of vector 3, when network 9 turns out not to exist.
TEST(VectorLines, AnUnmappedNetworkFailsTheLineAndTheVectorStaysCurrent) {
  VectorLinesRun r;
  EXPECT_FALSE(r.RunLine("N 5 PUTCOORD 2 9 [1,1] (4)"));
  EXPECT_EQ(r.CurVec().oznaka_tabele, 2);
  EXPECT_EQ(r.NetworkCount(), 1);
}

}  // namespace
}  // namespace tulvo
