/*
 * Checks the layout operations by coordinates worked out by hand: circles, fits to the square,
 * resizing, turning, fisheye and starting positions, with a keyword search and the selected area
 * at the end. The operations change the vertex records of the current network in place, so a
 * second call in a test starts from what the first one left. Partitions, permutations and the view
 * of the drawing window are inputs taken from the same run, and typed parameters must be queued
 * before the call that asks. Exact comparison is used where a coordinate must stay untouched, a
 * tolerance where it was computed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "drawing/drawlay.h"
#include "drawing_testing.h"
#include "model/partition.h"
#include "model/text.h"
#include "model/utils.h"

namespace tulvo {
namespace {

using testing::DrawRun;
using testing::Say;

// The circle has its centre at (0.5, 0.5) and radius 0.4. The first place is the leftmost point,
// and with four vertices the next is a quarter turn on, at (0.5, 0.1).
TEST(CircularLayouts, OriginalPutsVerticesOnTheCircleInNumberOrder) {
  DrawRun t;
  t.AddNetwork(4);
  LayoutCircularOriginal(t.p);
  const double want[4][2] = {{0.1, 0.5}, {0.5, 0.1}, {0.9, 0.5}, {0.5, 0.9}};
  for (int v = 1; v <= 4; ++v) {
    EXPECT_NEAR(t.V(v).x, want[v - 1][0], 1e-12) << v;
    EXPECT_NEAR(t.V(v).y, want[v - 1][1], 1e-12) << v;
    EXPECT_EQ(t.V(v).z, 0.5);
  }
  EXPECT_EQ(t.Logged(), (std::vector<std::string>{"E 1 CIRCULAR"}));
}

// A single vertex takes the first place of the circle, and the identity permutation must give the
// same places as the order by number.
TEST(CircularLayouts, SingleVertexAndIdentityPermutation) {
  DrawRun t;
  t.AddNetwork(1);
  LayoutCircularOriginal(t.p);
  EXPECT_NEAR(t.V(1).x, 0.1, 1e-12);
  EXPECT_NEAR(t.V(1).y, 0.5, 1e-12);

  DrawRun u;
  u.AddNetwork(5);
  kazclu& perm = u.p.Partitions.CurrentPermutation;
  NewPartition(u.p, u.p.Partitions.PermutationList, perm, 5, false);
  // Element 0 of p is unused; places and vertices both count from 1.
  for (int i = 1; i <= 5; ++i) perm->p[size_t(i)] = i;
  LayoutCircularByPermutation(u.p);
  for (int v = 1; v <= 5; ++v) {
    EXPECT_DOUBLE_EQ(u.V(v).x, CirclePositionX(v, 5));
    EXPECT_DOUBLE_EQ(u.V(v).y, CirclePositionY(v, 5));
  }
  EXPECT_EQ(u.Logged().back(), "E 1 PERMUTCIRCULAR 1");
}

TEST(CircularLayouts, PermutationListsTheVerticesRoundTheCircle) {
  DrawRun t;
  t.AddNetwork(3);
  kazclu& perm = t.p.Partitions.CurrentPermutation;
  NewPartition(t.p, t.p.Partitions.PermutationList, perm, 3, false);
  // The index is the place and the value is the vertex: vertex 3 takes place 1, vertex 1 place 2
  // and vertex 2 place 3. Read the other way round, vertex 1 would land on place 3.
  perm->p = {0, 3, 1, 2};
  LayoutCircularByPermutation(t.p);
  EXPECT_DOUBLE_EQ(t.V(3).x, CirclePositionX(1, 3));
  EXPECT_DOUBLE_EQ(t.V(1).x, CirclePositionX(2, 3));
  EXPECT_DOUBLE_EQ(t.V(2).y, CirclePositionY(3, 3));
  // A permutation of another size changes nothing.
  perm->dimen = 2;
  // 0.77 serves as a mark that a new layout would overwrite.
  t.V(1).x = 0.77;
  LayoutCircularByPermutation(t.p);
  EXPECT_EQ(t.V(1).x, 0.77);
}

// The order is random, so the test counts for each of the six places how many vertices sit there.
// Exactly one at each place means that none is doubled or left empty.
TEST(CircularLayouts, RandomOrderIsAPermutationOfTheCirclePlaces) {
  DrawRun t;
  t.AddNetwork(6);
  LayoutCircularRandom(t.p);
  std::vector<int> seen(7, 0);
  for (int v = 1; v <= 6; ++v)
    for (int i = 1; i <= 6; ++i)
      if (std::fabs(t.V(v).x - CirclePositionX(i, 6)) < 1e-12 && std::fabs(t.V(v).y - CirclePositionY(i, 6)) < 1e-12)
        ++seen[size_t(i)];
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(seen[size_t(i)], 1) << i;
  EXPECT_EQ(t.Logged(), (std::vector<std::string>{"E 1 RANDOMCIRCULAR"}));
}

// Values as large as 999999999 or negative cannot serve as array indexes, so the classes have to
// be told apart without that.
TEST(CircularLayouts, PartitionClassesBecomeSmallCirclesWhateverTheirValues) {
  DrawRun t;
  // Two vertices of class 999999999 at one point, two of class -7 at another.
  t.AddNetwork(4, {{0.2, 0.2}, {0.2, 0.2}, {0.8, 0.8}, {0.8, 0.8}});
  t.AddPartition({999999999, 999999999, -7, -7});
  LayoutCircularByPartition(t.p);
  EXPECT_NE(t.V(1).x, t.V(2).x);  // a class at one position still gets its own circle
  EXPECT_NE(t.V(3).x, t.V(4).x);
  EXPECT_LT(t.V(1).x, t.V(3).x);  // the classes stay near their centres of gravity
  // Only the PARTCIRCULAR line: its replay fits the layout again, so a NORMLAYOUT2 line before it would
  // fit the old layout once more.
  EXPECT_EQ(t.Logged(), (std::vector<std::string>{"E 1 PARTCIRCULAR 1"}));
}

TEST(CircularLayouts, OneClassShrinksToACircleOfRadiusPointZeroFourBeforeTheFit) {
  // Hand calculation: with c = 100 the small circle has radius 0.4 * 10 / 100 = 0.04, extent 0.08 on both
  // axes; the uniform fit widens that by 0.02 and scales it to 0.95 * 0.08 / 0.1 = 0.76.
  DrawRun t;
  // With a number of vertices divisible by four, the circle has points at its leftmost, rightmost,
  // top and bottom places, so the extent is the full diameter on both axes.
  t.AddNetwork(100);
  LayoutCircularOriginal(t.p);
  t.AddPartition(std::vector<int>(100, 5));
  LayoutCircularByPartition(t.p);
  // The bounds start reversed, so the first vertex sets them; 1 and 0 suffice because the fitted
  // layout lies inside the unit square.
  double lo = 1, hi = 0, ylo = 1, yhi = 0;
  for (int v = 1; v <= 100; ++v) {
    lo = std::min(lo, t.V(v).x), hi = std::max(hi, t.V(v).x);
    ylo = std::min(ylo, t.V(v).y), yhi = std::max(yhi, t.V(v).y);
  }
  EXPECT_NEAR(hi - lo, yhi - ylo, 1e-9);
  EXPECT_NEAR(hi - lo, 0.76, 1e-9);
}

// The range of each axis is widened by 0.05 on both sides and then scaled to 1, so x = 0 goes to
// 0.05 / 1.1. All y are equal here: the widened range is 0.1, which avoids a division by zero and
// puts them at 0.05 / 0.1 = 0.5.
TEST(LayoutTransforms, FitPerAxisKeepsAMarginOfPointZeroFive) {
  DrawRun t;
  t.AddNetwork(3, {{0, 0.3}, {1, 0.3}, {0.5, 0.3}});
  FitLayoutPerAxis(t.p, true);
  EXPECT_NEAR(t.V(1).x, 0.05 / 1.1, 1e-12);
  EXPECT_NEAR(t.V(2).x, 1.05 / 1.1, 1e-12);
  for (int v = 1; v <= 3; ++v) EXPECT_NEAR(t.V(v).y, 0.5, 1e-12);
  EXPECT_EQ(t.Logged(), (std::vector<std::string>{"E 1 NORMLAYOUT1"}));
  // The flag decides only about the log line: with false the vertices are still fitted, but the
  // log stays at one line.
  FitLayoutPerAxis(t.p, false);
  EXPECT_EQ(t.Logged().size(), 1u);
}

TEST(LayoutTransforms, UniformFitKeepsTheProportions) {
  DrawRun t;
  t.AddNetwork(2, {{0, 0.4}, {1, 0.6}});
  FitLayoutUniform(t.p);
  EXPECT_NEAR(t.V(1).x, 0.525 - 0.5 + 0.95 * 0.01 / 1.02, 1e-12);  // about 0.0343
  EXPECT_NEAR(t.V(2).x, 0.9657, 1e-4);
  EXPECT_NEAR(t.V(1).y, 0.4265, 1e-4);
  EXPECT_NEAR(t.V(2).y, 0.6127, 1e-4);
  EXPECT_NEAR(t.V(1).z, 0.525 - 0.01 / 1.02 + 0.95 * 0.01 / 1.02, 1e-12);
  EXPECT_EQ(t.Logged(), (std::vector<std::string>{"E 1 NORMLAYOUT2"}));
}

// The view runs from 0 to 0.5, so the centre of the resize is 0.25 and not 0.5: 0.25 + 2 * 0.05 =
// 0.35 in x and 0.25 - 2 * 0.05 = 0.15 in y.
TEST(LayoutTransforms, ResizeInAZoomedViewMovesOnlyTheVerticesInside) {
  DrawRun t;
  t.AddNetwork(2, {{0.3, 0.2}, {0.8, 0.8}});
  t.f().ViewXMax = t.f().ViewYMax = 0.5;
  ResizeLayout(t.p, 2, 2, 1);
  EXPECT_NEAR(t.V(1).x, 0.35, 1e-12);
  EXPECT_NEAR(t.V(1).y, 0.15, 1e-12);
  EXPECT_EQ(t.V(2).x, 0.8);
  EXPECT_EQ(t.Logged(), (std::vector<std::string>{"E 1 RESIZELAYOUT 2.000 2.000 1.000"}));
}

TEST(LayoutTransforms, TranslateAndReflect) {
  DrawRun t;
  t.AddNetwork(2, {{0.3, 0.2}, {1.5, 0.8}});
  TranslateLayout(t.p, 0.1, -0.25, 0);
  EXPECT_NEAR(t.V(2).x, 1.6, 1e-12);  // outside the square too: the view is whole
  EXPECT_NEAR(t.V(1).y, -0.05, 1e-12);
  ReflectLayoutYAxis(t.p);
  // The reflection is y to 1 - y, so -0.05 becomes 1.05; nothing is clipped to the square.
  EXPECT_NEAR(t.V(1).y, 1.05, 1e-12);
  EXPECT_EQ(t.Logged(), (std::vector<std::string>{"E 1 TRANSLATELAYOUT 0.100 -0.250 0.000", "E 1 REFLECTYAXIS"}));
}

// Seen from the centre, (0.4, 0) turned by -90 degrees is (0, -0.4). The log holds the angle
// already negated, so a replay must not negate it again.
TEST(LayoutTransforms, RotateTwoDTurnsByTheNegatedTypedAngle) {
  DrawRun t;
  t.AddNetwork(1, {{0.9, 0.5}});
  t.dialogs.Expect(tk::Answer::Typed("90"));
  ASSERT_TRUE(AskRotateLayout2D(t.p));
  EXPECT_NEAR(t.V(1).x, 0.5, 1e-12);
  EXPECT_NEAR(t.V(1).y, 0.1, 1e-12);
  EXPECT_EQ(t.Logged(), (std::vector<std::string>{"E 1 ROTATELAYOUT -90.000"}));
}

TEST(LayoutTransforms, CancelledPromptsChangeNothingAndLogNothing) {
  DrawRun t;
  t.AddNetwork(1, {{0.3, 0.3}});
  // The first factor is accepted and the second question cancelled, so the 2 must not be applied
  // on its own.
  t.dialogs.Expect(tk::Answer::Typed("2"));
  t.dialogs.Expect(Say(tk::Answer::Cancel));
  EXPECT_FALSE(AskResizeLayout(t.p));
  t.dialogs.Expect(Say(tk::Answer::Cancel));
  EXPECT_FALSE(AskTranslateLayout(t.p));
  EXPECT_EQ(t.V(1).x, 0.3);
  EXPECT_TRUE(t.Logged().empty());
}

TEST(LayoutTransforms, RotateThreeDAboutTheZAxisTurnsXY) {
  DrawRun t;
  t.AddNetwork(1, {{0.9, 0.5}});
  RotateLayout3D(t.p, 0, 0, 1, 90);
  // Minus 90 degrees about z through the centre: (0.4, 0) becomes (0, -0.4).
  EXPECT_NEAR(t.V(1).x, 0.5, 1e-12);
  EXPECT_NEAR(t.V(1).y, 0.1, 1e-12);
  EXPECT_NEAR(t.V(1).z, 0.5, 1e-12);
  EXPECT_TRUE(t.Logged().empty());
}

// The strength d moves a point at fraction h of the way to the edge to (d + 1) * h / (d * h + 1).
// With d = 0 that is h itself; with d = 3 and h = 0.5 it is 2 / 2.5 = 0.8. The run with 0 comes
// first and leaves the positions intact for the second.
TEST(LayoutTransforms, CartesianFisheye) {
  DrawRun t;
  t.AddNetwork(2, {{0.75, 0.5}, {0.2, 0.9}});
  t.dialogs.Expect(tk::Answer::Typed("0"));
  ApplyFisheye(t.p, false, true);
  EXPECT_NEAR(t.V(1).x, 0.75, 1e-12);
  EXPECT_NEAR(t.V(2).y, 0.9, 1e-12);
  t.dialogs.Expect(tk::Answer::Typed("3"));
  ApplyFisheye(t.p, false, true);
  EXPECT_NEAR(t.V(1).x, 0.9, 1e-12);  // halfway to the edge goes to 0.8 of the way
  EXPECT_NEAR(t.V(1).y, 0.5, 1e-12);
  EXPECT_TRUE(t.Logged().empty());
}

TEST(LayoutTransforms, PolarFisheyeLeavesTheFocusVertexInPlace) {
  DrawRun t;
  t.AddNetwork(3, {{0.3, 0.6}, {0.5, 0.5}, {0.6, 0.7}});
  // Vertex 2 is the only one in a nonzero class and also lies at the centre of the square, so the
  // angle and distance of vertex 3 are measured from (0.5, 0.5).
  t.AddPartition({0, 4, 0});
  t.dialogs.Expect(tk::Answer::Typed("3"));
  ApplyFisheye(t.p, true, false);
  EXPECT_EQ(t.V(2).x, 0.5);
  EXPECT_EQ(t.V(2).y, 0.5);
  // Vertex 3 lies on the ray from the focus through (0.8, 0.9)... towards the top-right corner region:
  // it moves away from the focus along the same ray.
  const double before = std::atan2(0.2, 0.1), after = std::atan2(t.V(3).y - 0.5, t.V(3).x - 0.5);
  EXPECT_NEAR(after, before, 1e-9);
  EXPECT_GT(std::hypot(t.V(3).x - 0.5, t.V(3).y - 0.5), std::hypot(0.1, 0.2));
}

// With "F" a vertex in a nonzero class stays where it is, yet it still counts on the circle:
// vertex 3 takes place 3 of 3, not place 2.
TEST(StartingPositions, CircularWithFixedModeMovesOnlyClassZeroVertices) {
  DrawRun t;
  t.AddNetwork(3, {{0.7, 0.7}, {0.7, 0.7}, {0.7, 0.7}});
  t.AddPartition({0, 1, 0});
  SetStartingPositions(t.p, 'c', "F", false, false);
  EXPECT_DOUBLE_EQ(t.V(1).x, CirclePositionX(1, 3));
  EXPECT_EQ(t.V(2).x, 0.7);
  EXPECT_DOUBLE_EQ(t.V(3).y, CirclePositionY(3, 3));
}

// The positions are random, so only their bounds can be checked; the upper one is exclusive.
TEST(StartingPositions, RandomPositionsStayInsideTheMargin) {
  DrawRun t;
  t.AddNetwork(50);
  SetStartingPositions(t.p, 'r', " ", true, false);
  for (int v = 1; v <= 50; ++v) {
    EXPECT_GE(t.V(v).x, 0.05);
    EXPECT_LT(t.V(v).x, 0.95);
    EXPECT_GE(t.V(v).z, 0.05);
  }
}

TEST(VertexKeyword, PositionAfterTheKeywordToken) {
  DrawRun t;
  Network& net = t.AddNetwork(2);
  net.vd[1]->opis = NewDescCell("box ic Red x_fact 2");
  // The result counts from 1: "ic" takes characters 5 and 6, so the position after it is 7. 0
  // means not found, as for y_fact, although x_fact is present.
  EXPECT_EQ(FindVertexKeyword(net, 1, "ic"), 7);
  EXPECT_EQ(FindVertexKeyword(net, 1, "y_fact"), 0);
  net.vd[2]->opis = NewDescCell("");
  EXPECT_EQ(FindVertexKeyword(net, 2, "ic"), 0);
}

// Vertices 1 and 2 lie in the view, 3 comes in as a neighbour of 2, and 4 is left out, hence size
// 3.
TEST(SelectedArea, ViewVerticesAndTheirNeighboursBecomeANetworkSharingTheRecords) {
  DrawRun t;
  Network& net = t.AddNetwork(4, {{0.1, 0.1}, {0.2, 0.2}, {0.9, 0.9}, {0.8, 0.1}});
  AddLine(net, 2, 3, 1, 1, 1, true);
  t.AddPartition({3, 0, 0, 0});
  t.f().ViewXMax = t.f().ViewYMax = 0.5;
  BuildSelectedAreaSubnetwork(t.p);
  Network& sub = *t.p.nets.CurrentNetwork;
  ASSERT_NE(&sub, &net);
  EXPECT_EQ(sub.dimen, 3);
  EXPECT_EQ(sub.vsebina, "Optimization of selected area (3)");
  // Both networks hold the same vertex record, so moving a vertex in the smaller one moves it in
  // the full one too.
  EXPECT_EQ(sub.vd[3].get(), net.vd[3].get());
  const clu1& part = *t.p.Partitions.CurrentPartition;
  // The partition keeps the size of the full network. Vertex 1 changes from class 3 to -3, vertex
  // 2 stays at 0, and the neighbour from outside the view gets a value near the top of the int
  // range.
  EXPECT_EQ(part.dimen, 4);
  EXPECT_EQ(part.p[1], -3);
  EXPECT_EQ(part.p[2], 0);
  EXPECT_EQ(part.p[3], 2147483639);
}

}  // namespace
}  // namespace tulvo
