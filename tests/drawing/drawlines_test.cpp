// E lines of the drawing window replayed by the macro player.
#include <gtest/gtest.h>

#include "drawing/drawlay.h"
#include "drawing/paint.h"
#include "drawing_testing.h"
#include "macro/runner.h"
#include "model/partition.h"

namespace tulvo {
namespace {

using testing::DrawRun;

// Each line works on the positions left by the one before, so their order matters. Vertex 2 goes
// from (0.5, 0.1) to (0.1, 0.5), then to x = 0.3 by halving its distance from the centre; its y
// goes from 0.5 to 0.4 by the shift and to 0.6 by the reflection. The log shows 0.500 for a typed
// 0.5, so the lines are written afresh and not copied.
TEST(DrawLines, LayoutLinesMoveTheVerticesAndAreLoggedAgain) {
  DrawRun t;
  t.AddNetwork(4, {{0.3, 0.3}, {0.3, 0.3}, {0.3, 0.3}, {0.3, 0.3}});
  EXPECT_TRUE(RunLine(t, "E 1 CIRCULAR"));
  EXPECT_NEAR(t.V(2).x, 0.5, 1e-12);
  EXPECT_NEAR(t.V(2).y, 0.1, 1e-12);
  EXPECT_TRUE(RunLine(t, "E 1 ROTATELAYOUT -90.000"));
  EXPECT_NEAR(t.V(2).x, 0.1, 1e-12);  // (0, -0.4) turned by -90 degrees is (-0.4, 0)
  EXPECT_NEAR(t.V(2).y, 0.5, 1e-12);
  EXPECT_TRUE(RunLine(t, "E 1 RESIZELAYOUT 0.5 0.5 1"));
  EXPECT_NEAR(t.V(2).x, 0.3, 1e-12);
  EXPECT_TRUE(RunLine(t, "E 1 TRANSLATELAYOUT 0.1 -0.1 0"));
  EXPECT_NEAR(t.V(2).y, 0.4, 1e-12);
  EXPECT_TRUE(RunLine(t, "E 1 REFLECTYAXIS"));
  EXPECT_NEAR(t.V(2).y, 0.6, 1e-12);
  EXPECT_TRUE(RunLine(t, "E 1 NORMLAYOUT1"));
  EXPECT_TRUE(RunLine(t, "E 1 NORMLAYOUT2"));
  EXPECT_EQ(t.Logged(), (std::vector<std::string>{
                            "E 1 CIRCULAR", "E 1 ROTATELAYOUT -90.000", "E 1 RESIZELAYOUT 0.500 0.500 1.000",
                            "E 1 TRANSLATELAYOUT 0.100 -0.100 0.000", "E 1 REFLECTYAXIS", "E 1 NORMLAYOUT1",
                            "E 1 NORMLAYOUT2"}));
  // Each layout line repaints and shows the window.
  EXPECT_TRUE(t.f().Visible());
}

// The switch stops the window and the canvas but not the work: the vertices move and the DRAW line
// is logged although nothing is painted.
TEST(DrawLines, WithTheWindowOffLayoutsStillMoveButNothingIsShown) {
  DrawRun t;
  t.AddNetwork(4, {{0.3, 0.3}});
  t.p.state.DrawWindowOff = true;
  EXPECT_TRUE(RunLine(t, "E 1 CIRCULAR"));
  EXPECT_NEAR(t.V(1).x, 0.1, 1e-12);
  EXPECT_TRUE(RunLine(t, "E 1 DRAW 0 0 0 0 0"));
  EXPECT_FALSE(t.f().Visible());
  EXPECT_TRUE(t.canvas().ops.empty());
  EXPECT_EQ(t.Logged(), (std::vector<std::string>{"E 1 CIRCULAR", "E 1 DRAW 0 0 0 0 0"}));
}

TEST(DrawLines, DrawLineSetsThePartitionAndVectorsAndLogsItself) {
  DrawRun t;
  t.AddNetwork(2, {{0.2, 0.2}, {0.8, 0.8}});
  t.AddPartition({1, 2});
  t.AddPartition({3, 4});
  t.AddVector({1, 2});
  // The line names partition 1 and, in its third field, vector 1 as the second vector. Without a
  // first vector the second is dropped, so the line is logged with 0 in that place.
  EXPECT_TRUE(RunLine(t, "E 1 DRAW 1 0 1 0 0"));
  EXPECT_TRUE(t.f().DrawWithPartition);
  EXPECT_FALSE(t.f().DrawWithVector);
  EXPECT_EQ(t.p.Partitions.CurrentPartition->oznaka_tabele, 1);
  EXPECT_EQ(t.p.Vectors.SecondVector, nullptr);  // no vector: no second one either
  EXPECT_EQ(t.f().DrawTag, 2);
  EXPECT_TRUE(t.f().Visible());
  EXPECT_EQ(t.f().Caption(), "1. net (2) / C1. part (2)");
  // The fourth field picks partition 2 as the second partition, and its selector shows the title.
  // Since no first partition is drawn, the logged line has 0 there: the log tells what was drawn,
  // not what was read.
  EXPECT_TRUE(RunLine(t, "E 1 DRAW 0 1 0 2 0"));
  EXPECT_FALSE(t.f().DrawWithPartition);
  EXPECT_TRUE(t.f().DrawWithVector);
  EXPECT_EQ(t.p.Partitions.SecondPartition->oznaka_tabele, 2);
  EXPECT_EQ(t.p.Selectors().Drugipart.Text(), "2. part (2)");
  EXPECT_EQ(t.p.Partitions.CurrentPartition->oznaka_tabele, 1);  // set back to the first partition
  EXPECT_EQ(t.Logged(), (std::vector<std::string>{"E 1 DRAW 1 0 0 0 0", "E 1 DRAW 0 1 0 0 0"}));
}

// A bitmap file starts with the two letters BM, which is enough to show that a picture was
// written. The file name is held only while the line runs and is empty afterwards.
TEST(DrawLines, BitmapLineSavesThePictureAndIsLoggedWithItsName) {
  DrawRun t;
  t.AddNetwork(3, {{0.2, 0.2}, {0.8, 0.8}, {0.5, 0.1}});
  t.AddPartition({1, 1, 2});
  const std::string name = t.dir / "x.bmp";
  t.p.state.DrawWindowOff = true;  // the bitmap is made also with the window off
  EXPECT_TRUE(RunLine(t, "E 1 BITMAP 1 0 0 0 0 \"" + name + "\""));
  EXPECT_EQ(testing::ReadFile(name).substr(0, 2), "BM");
  EXPECT_EQ(t.Logged(), (std::vector<std::string>{"E 1 BITMAP 1 0 0 0 0 \"" + name + "\""}));
  EXPECT_TRUE(t.f().BitmapFileName.empty());
  EXPECT_FALSE(t.f().Visible());
}

TEST(DrawLines, CircularLinesByPermutationAndPartition) {
  DrawRun t;
  t.AddNetwork(3, {{0.2, 0.2}, {0.8, 0.8}, {0.5, 0.1}});
  kazclu& perm = t.p.Partitions.CurrentPermutation;
  NewPartition(t.p, t.p.Partitions.PermutationList, perm, 3, false);
  // Vertex 2 is listed first and so takes the leftmost place, x = 0.1. Permutations and partitions
  // are numbered in separate lists, which is why both logged lines end in 1.
  perm->p = {0, 2, 3, 1};
  EXPECT_TRUE(RunLine(t, "E 1 PERMUTCIRCULAR 1"));
  EXPECT_NEAR(t.V(2).x, 0.1, 1e-12);
  t.AddPartition({1, 1, 2});
  EXPECT_TRUE(RunLine(t, "E 1 PARTCIRCULAR 1"));
  EXPECT_EQ(t.Logged(), (std::vector<std::string>{"E 1 PERMUTCIRCULAR 1", "E 1 PARTCIRCULAR 1"}));
}

// Keywords after E are matched by case. The failed line returns false and also puts up a box that
// quotes it in full.
TEST(DrawLines, UnknownAndLowerCaseKeywordsFail) {
  DrawRun t;
  t.AddNetwork(2);
  EXPECT_FALSE(RunLine(t, "E 1 layers 1"));
  EXPECT_EQ(t.Boxes().at(0), "Information: Unknown command: E 1 layers 1");
}

// Unlike the keywords of E lines, this directive is accepted in either case, needs no network, and
// is logged in the spelling it was given.
TEST(DrawLines, GivenZDirectiveSetsTheCheckMark) {
  DrawRun t;
  EXPECT_TRUE(RunLine(t, "GIVENZ ON"));
  EXPECT_TRUE(t.f().Givenz1.Checked());
  EXPECT_TRUE(RunLine(t, "givenz off"));
  EXPECT_FALSE(t.f().Givenz1.Checked());
  EXPECT_EQ(t.Logged(), (std::vector<std::string>{"GIVENZ ON", "givenz off"}));
}

}  // namespace
}  // namespace tulvo
