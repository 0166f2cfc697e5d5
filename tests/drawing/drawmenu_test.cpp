// The main window's Draw menu and the drawing window's own option commands.
#include <gtest/gtest.h>

#include "drawing/paint.h"
#include "drawing_testing.h"
#include "mainwindow/unit1.h"

namespace tulvo {
namespace {

using testing::DrawRun;
using testing::Say;
using Kind = tk::CanvasOp::Kind;

// The 3 at the end is the limit in force, so this text fits only a test that sets
// MaxVerticesToDraw to 3.
const std::string kTooLarge =
    "Warning: If you want to draw networks of such size\nenlarge max. number of vertices to draw in "
    "Options/ReadWrite.\nCurrent max. number of vertices is 3.";

TEST(DrawMenu, DrawNeedsANetwork) {
  DrawRun t;
  t.p.Form1->Draw1.Click();
  EXPECT_EQ(t.Boxes(), (std::vector<std::string>{"Warning: Network needed!"}));
  EXPECT_FALSE(t.f().Visible());
}

// The view is narrowed first, and the vertex at x = 0.7 lies outside it. Three ellipses therefore
// show that the command went back to the whole view before painting.
TEST(DrawMenu, DrawShowsTheWindowAndLogsTheDrawLine) {
  DrawRun t;
  t.AddNetwork(3, {{0.2, 0.2}, {0.5, 0.5}, {0.7, 0.2}});
  t.f().ViewXMax = 0.5;
  t.p.Form1->Draw1.Click();
  EXPECT_TRUE(t.f().Visible());
  EXPECT_FALSE(t.f().Zoomed());
  EXPECT_EQ(t.f().MarkVerticesUsing, 1);
  EXPECT_EQ(t.canvas().OpsOf(Kind::Ellipse).size(), 3u);
  EXPECT_EQ(t.Logged(), (std::vector<std::string>{"E 1 DRAW 0 0 0 0 0"}));
}

// The limit is inclusive. The refused network of four gives the warning and adds no log line, so
// the count stays at one.
TEST(DrawMenu, ExactlyTheLimitIsDrawnOneMoreIsRefused) {
  DrawRun t;
  t.p.state.MaxVerticesToDraw = 3;
  t.AddNetwork(3, {{0.2, 0.2}});
  t.p.Form1->Draw1.Click();
  EXPECT_EQ(t.Logged().size(), 1u);
  t.AddNetwork(4, {{0.2, 0.2}});
  t.p.Form1->Draw1.Click();
  EXPECT_EQ(t.Boxes(), (std::vector<std::string>{kTooLarge}));
  EXPECT_EQ(t.Logged().size(), 1u);
}

// The network has two vertices, the partition three and the vector one, so all three commands
// refuse. The combined command gives its own message and not one of the other two.
TEST(DrawMenu, PartitionAndVectorCommandsCheckTheirSizes) {
  DrawRun t;
  t.AddNetwork(2, {{0.2, 0.2}, {0.8, 0.8}});
  t.AddPartition({1, 2, 3});
  t.p.Form1->DrawPartition1.Click();
  t.AddVector({1});
  t.p.Form1->DrawVector1.Click();
  t.p.Form1->DrawVectorPartition1.Click();
  EXPECT_EQ(t.Boxes(), (std::vector<std::string>{"Warning: Network and Partition of equal size needed!",
                                                  "Warning: Network and Vector of equal size needed!",
                                                  "Warning: Network, Partition, and Vector of equal size needed!"}));
  EXPECT_TRUE(t.Logged().empty());
}

// Both values are negative but the warning appears once for the vector, and the drawing goes on
// after it.
TEST(DrawMenu, NegativeVectorValuesAreReportedOnceThenDrawn) {
  DrawRun t;
  t.AddNetwork(2, {{0.2, 0.2}, {0.8, 0.8}});
  t.AddVector({-1, -2});
  t.p.Form1->DrawVector1.Click();
  EXPECT_EQ(t.Boxes(), (std::vector<std::string>{"Warning: Negative values treated as positive!"}));
  EXPECT_TRUE(t.f().DrawWithVector);
  EXPECT_EQ(t.Logged(), (std::vector<std::string>{"E 1 DRAW 0 1 0 0 0"}));
  EXPECT_EQ(t.f().Caption(), "1. net (2) / V1. vec (2)");
}

TEST(DrawMenu, TwoVectorsTakeTheSecondFromItsSelector) {
  DrawRun t;
  t.AddNetwork(2, {{0.2, 0.2}, {0.8, 0.8}});
  t.AddVector({1, 1});
  vec& first = *t.p.Vectors.CurrentVector;
  t.AddVector({2, 2});
  // The second vector is found by the title in its selector. Vector 1 is then made current again,
  // since the command takes the first vector from there.
  t.p.Selectors().Drugivekt.SetText(t.p.Vectors.CurrentVector->vsebina);
  t.p.Vectors.CurrentVector = &first;
  t.p.Form1->DrawVectors1.Click();
  ASSERT_NE(t.p.Vectors.SecondVector, nullptr);
  EXPECT_EQ(t.p.Vectors.SecondVector->oznaka_tabele, 2);
  EXPECT_EQ(t.Logged(), (std::vector<std::string>{"E 1 DRAW 0 1 2 0 0"}));
  // Draw-Vector forgets the second vector again.
  t.p.Form1->DrawVector1.Click();
  // If the second vector were kept, a later drawing with one vector would still use it.
  EXPECT_EQ(t.p.Vectors.SecondVector, nullptr);
}

// The second click does not reuse the equal partition made by the first: it makes number 2 and
// draws with that. The vector p has four elements for three vertices because element 0 is unused.
TEST(DrawMenu, SelectAllMakesAConstantPartitionEveryTime) {
  DrawRun t;
  t.AddNetwork(3, {{0.2, 0.2}, {0.8, 0.8}, {0.5, 0.5}});
  t.p.Form1->DrawSelectAll1.Click();
  t.p.Form1->DrawSelectAll1.Click();
  EXPECT_EQ(t.Logged(), (std::vector<std::string>{"C 1 CONSTANTC 0 (3)", "E 1 DRAW 1 0 0 0 0",
                                                  "C 2 CONSTANTC 0 (3)", "E 1 DRAW 2 0 0 0 0"}));
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "2. Constant [0] partition (3)");
  EXPECT_EQ(t.p.Partitions.CurrentPartition->p, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(t.p.Form1->Clustering.Text(), "2. Constant [0] partition (3)");
  EXPECT_TRUE(t.f().DrawWithPartition);
}

// The command switches marking mode 2 to 4 but leaves 5 alone, so the two starting modes need
// separate clicks.
TEST(DrawWindowOptions, GraphOnlyKeepsModeFiveAndOtherwiseHidesLabelsAndArrows) {
  DrawRun t;
  t.AddNetwork(2, {{0.2, 0.2}, {0.8, 0.8}});
  t.f().MarkVerticesUsing = 5;
  t.f().withLabels1.SetChecked(true);
  t.f().Edit1.Click();
  EXPECT_EQ(t.f().MarkVerticesUsing, 5);
  EXPECT_TRUE(t.f().No3.Checked());
  t.f().MarkVerticesUsing = 2;
  t.f().Edit1.Click();
  EXPECT_EQ(t.f().MarkVerticesUsing, 4);
}

// Typing 0 turns automatic size on, shown by the check mark and the caption; a positive size turns
// both off again.
TEST(DrawWindowOptions, SizeOfVerticesZeroMeansAutomatic) {
  DrawRun t;
  t.AddNetwork(2, {{0.2, 0.2}, {0.8, 0.8}});
  t.dialogs.Expect(tk::Answer::Typed("0"));
  t.f().ofVertices1.Click();
  EXPECT_TRUE(t.f().ofVertices1.Checked());
  EXPECT_EQ(t.f().ofVertices1.Caption(), "of Vertices (AutoSize)");
  EXPECT_DOUBLE_EQ(t.f().SizeofVertices, 4);  // renormalised so that the mean half-size is 4
  t.dialogs.Expect(tk::Answer::Typed("6"));
  t.f().ofVertices1.Click();
  EXPECT_FALSE(t.f().ofVertices1.Checked());
  EXPECT_EQ(t.f().ofVertices1.Caption(), "of Vertices");
}

TEST(DrawWindowOptions, RelationsSelectionIsParsedAndOffered) {
  DrawRun t;
  Network& net = t.AddNetwork(2, {{0.2, 0.2}, {0.8, 0.8}});
  AddLine(net, 1, 2, 1, 2, 1, true);
  AddLine(net, 1, 2, 1, 5, 1, true);
  // The text selects relations 1 to 3 and 6. Of the two parallel edges, relation 2 falls in the
  // range and relation 5 in neither part.
  t.dialogs.Expect(tk::Answer::Typed("1-3,6"));
  t.f().Relations2.Click();
  EXPECT_EQ(t.f().Relations2.Hint(), "1-3,6");
  EXPECT_EQ(t.canvas().OpsOf(Kind::LineTo).size(), 1u);  // relation 5 is not drawn
  t.dialogs.Expect(tk::Answer::Typed(""));
  // The canvas keeps what it recorded, so it is emptied here to count the second repaint alone.
  t.canvas().ops.clear();
  t.f().Relations2.Click();
  EXPECT_EQ(t.canvas().OpsOf(Kind::LineTo).size(), 2u);
  // The question offers the selection in force as its default.
  EXPECT_EQ(t.dialogs.shown.back().value, "1-3,6");
}

// Switching off sets the fixed sizes 1 for lines and 7 for arrows; the 3 and 2 set before the
// first click are not brought back.
TEST(DrawWindowOptions, DifferentWidthsOffRestoresLineAndArrowSizes) {
  DrawRun t;
  t.f().SizeofLines = 3;
  t.f().SizeofArrows = 2;
  t.f().DifferentWidths2.Click();  // on
  t.f().DifferentWidths2.Click();  // off
  EXPECT_EQ(t.f().SizeofLines, 1);
  EXPECT_EQ(t.f().SizeofArrows, 7);
}

TEST(DrawWindowOptions, ColourDefaultsAndCancelledDecimalPlaces) {
  DrawRun t;
  t.f().RelationNumber1.Click();
  // The tag of the Edges1 menu holds the number of the chosen colouring, and the check marks have
  // to agree with it. The settings file stores the same number.
  EXPECT_EQ(t.f().Edges1.Tag, 3);
  t.f().Default2.Click();
  EXPECT_EQ(t.f().BackGroundColor, 12632256);
  EXPECT_EQ(t.f().Edges1.Tag, 1);
  EXPECT_TRUE(t.f().Select2.Checked());
  EXPECT_FALSE(t.f().RelationNumber1.Checked());
  t.dialogs.Expect(Say(tk::Answer::Cancel));
  t.f().DecimalPlaces1.Click();
  EXPECT_EQ(t.f().DecimalPlaces, 0);
}

// The option itself is switched on, but with no title in the selector there is no partition to
// take, so code that draws has to allow for null while the item is checked.
TEST(DrawWindowOptions, ThirdPartitionWithoutATitleLeavesNone) {
  DrawRun t;
  t.f().UseThirdPartitionforFontSize1.Click();
  EXPECT_TRUE(t.f().UseThirdPartitionforFontSize1.Checked());
  EXPECT_EQ(t.p.Partitions.ThirdPartition, nullptr);
}

// Positions count from 1, so 0 is refused and 3 becomes the start. An end of 2 would lie before
// the start and is asked again, then 5 is taken.
TEST(DrawWindowOptions, ShowSubLabelAsksUntilTheRangeIsValid) {
  DrawRun t;
  for (const char* a : {"0", "3", "2", "5"}) t.dialogs.Expect(tk::Answer::Typed(a));
  t.f().ShowSubLabel1.Click();
  EXPECT_EQ(t.f().LabelStart, 3);
  EXPECT_EQ(t.f().LabelStop, 5);
  EXPECT_EQ(t.dialogs.shown.back().text, "Show sublabel from position 3 to position");
}

// The second question is cancelled, so the layout stays and nothing is logged, but the window is
// still painted and shown.
TEST(DrawWindowOptions, TransformItemsRepaintAlsoAfterACancel) {
  DrawRun t;
  t.AddNetwork(2, {{0.2, 0.2}, {0.8, 0.8}});
  t.dialogs.Expect(tk::Answer::Typed("2"));
  t.dialogs.Expect(Say(tk::Answer::Cancel));
  t.f().Resize1.Click();
  EXPECT_EQ(t.V(1).x, 0.2);
  EXPECT_TRUE(t.f().Visible());
  EXPECT_TRUE(t.Logged().empty());
}

// The permutation has three elements and the network two vertices, so the command stops before it
// moves, paints or shows anything.
TEST(DrawWindowOptions, UsingPermutationOfAnotherSizeDoesNothing) {
  DrawRun t;
  t.AddNetwork(2, {{0.2, 0.2}, {0.8, 0.8}});
  kazclu& perm = t.p.Partitions.CurrentPermutation;
  NewPartition(t.p, t.p.Partitions.PermutationList, perm, 3, false);
  t.f().usingPermutation1.Click();
  EXPECT_EQ(t.V(1).x, 0.2);
  EXPECT_FALSE(t.f().Visible());
}

TEST(DrawWindowSettings, KeysOfTheSettingsFile) {
  DrawRun t;
  // Set before reading, to show at the end that a file without an Apply to key leaves the choice
  // alone.
  t.f().Network1.SetChecked(true);
  const std::string ini = t.dir / "s.ini";
  testing::WriteFile(ini,
                     "Form8.Left -8\n"
                     "form8.realsizes1\n"
                     "&Max. number: 5\n"
                     "Every 45 seconds\n"
                     "Form8.Edges1.Tag 3\n"
                     "Form8.Lines1.Tag 1\n"
                     "Form8.SizeofVertices 6.5\n"
                     "Form8.BackGroundColor 255\n"
                     "ofVertices1\n"
                     "Form8.Circular1\n"
                     "Redrawonpaint1\n"
                     "Nonsense 17\n");
  t.f().ReadDrawWindowSettings(ini);
  // The minus sign is dropped, so -8 is read as 8.
  EXPECT_EQ(t.f().Left(), 8);
  // The file has this key only in lower case, and that does not switch the item on.
  EXPECT_FALSE(t.f().Realsizes1.Checked());
  EXPECT_EQ(t.f().Maxnumber1.Caption(), "&Max. number: 5");
  // The number is taken out of the Max. number caption and repeated in the captions of the two
  // step commands.
  EXPECT_EQ(t.f().Next1.Caption(), "Next(5)");
  EXPECT_EQ(t.f().Previous1.Caption(), "Previous(5)");
  EXPECT_EQ(t.f().Stopevery30sek1.Caption(), "Every 45 seconds");
  EXPECT_EQ(t.f().InterruptSeconds, 45);
  // Tag 3 for edges checks the relation number item and unchecks the others of its group; tag 1
  // for lines checks Select3 in the group of lines.
  EXPECT_TRUE(t.f().RelationNumber1.Checked());
  EXPECT_FALSE(t.f().Select2.Checked());
  EXPECT_FALSE(t.f().DefinedonInputFile3.Checked());
  EXPECT_TRUE(t.f().Select3.Checked());
  EXPECT_DOUBLE_EQ(t.f().SizeofVertices, 6.5);
  EXPECT_EQ(t.f().BackGroundColor, 255);
  EXPECT_EQ(t.f().WindowColor, 255);
  EXPECT_EQ(t.f().ofVertices1.Caption(), "of Vertices (AutoSize)");
  // The letter is the mode that SetStartingPositions takes for a circular start.
  EXPECT_EQ(t.f().StartPositionMode, 'c');
  EXPECT_TRUE(t.f().Circular1.Checked());
  EXPECT_FALSE(t.f().Random1.Checked());
  EXPECT_FALSE(t.f().onpaint1.Checked());
  EXPECT_TRUE(t.f().aftermoving1.Checked());
  // None of the three Apply to keys: Apply to is never all off, so its start choice Network stays.
  EXPECT_TRUE(t.f().Network1.Checked());
  EXPECT_FALSE(t.f().Partition1.Checked());
  EXPECT_FALSE(t.f().Both1.Checked());
}

// With a step of one the captions stay without a number in brackets. The key is found without the
// ampersand and with a carriage return before the line feed, and the caption takes the text as the
// file has it.
TEST(DrawWindowSettings, MaxNumberOneKeepsTheStepCaptions) {
  DrawRun t;
  const std::string ini = t.dir / "s.ini";
  testing::WriteFile(ini, "Max. number: 1\r\n");
  t.f().ReadDrawWindowSettings(ini);
  EXPECT_EQ(t.f().Maxnumber1.Caption(), "Max. number: 1");
  EXPECT_EQ(t.f().Next1.Caption(), "Next");
}

}  // namespace
}  // namespace tulvo

namespace tulvo {
namespace {

// Setting the client width raises the resize event. The two widths differ, so the second call is a
// real change and paints as soon as the marking mode is below ten.
TEST(DrawWindowHooks, ResizesPaintOnlyBelowMarkingModeTen) {
  testing::DrawRun t;
  t.AddNetwork(2, {{0.2, 0.2}, {0.8, 0.8}});
  t.f().MarkVerticesUsing = 10;
  t.f().SetClientWidth(500);
  EXPECT_TRUE(t.canvas().ops.empty());
  t.f().MarkVerticesUsing = 1;
  t.f().SetClientWidth(400);
  EXPECT_FALSE(t.canvas().ops.empty());
  EXPECT_TRUE(t.f().Visible());
}

// The view is 0.5 wide and 1 high, so a client height of 300 gives a width of 300 * 0.5 = 150. The
// height just set is kept and the width follows.
TEST(DrawWindowHooks, RealProportionsResizeTheClientAreaToTheView) {
  testing::DrawRun t;
  t.AddNetwork(2, {{0.2, 0.2}, {0.8, 0.8}});
  t.f().RealProportions1.SetChecked(true);
  t.f().ViewXMax = 0.5;  // a view twice as high as wide
  t.f().SetClientHeight(300);
  EXPECT_EQ(t.f().ClientWidth(), 150);
  EXPECT_EQ(t.f().ClientHeight(), 300);
}

TEST(DrawWindowHooks, PaintRequestsNeedOnPaintAndAView) {
  testing::DrawRun t;
  t.AddNetwork(2, {{0.2, 0.2}, {0.8, 0.8}});
  t.f().onpaint1.SetChecked(false);
  t.f().FormPaint();
  EXPECT_TRUE(t.canvas().ops.empty());
  t.f().onpaint1.SetChecked(true);
  // A view with no width and no height leaves nothing to scale by, so the request is dropped even
  // with the onpaint item checked. SetWholeView makes the view usable again.
  t.f().ViewXMax = t.f().ViewXMin = 0.3;
  t.f().ViewYMax = t.f().ViewYMin = 0.3;
  t.f().FormPaint();
  EXPECT_TRUE(t.canvas().ops.empty());
  t.f().SetWholeView();
  t.f().FormPaint();
  EXPECT_FALSE(t.canvas().ops.empty());
  EXPECT_FALSE(t.f().Visible());  // a paint request draws over what is there, without showing
}

}  // namespace
}  // namespace tulvo
