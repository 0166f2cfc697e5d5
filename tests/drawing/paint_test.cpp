/*
 * Checks what painting a network puts on the canvas, by calling DrawNetwork on small drawings and
 * reading back the recorded operations. A typical test adds a network with positions to a DrawRun,
 * sets fields or menu items of the drawing window, paints, and picks out operations by kind.
 * Recorded operations pile up, so a test that wants only those of a second paint clears ops first.
 * Where the result is too large to write down, the test works it out another way: by the plain
 * heap sort, by the arctangent rules, or by a paint straight onto the window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "drawing/drawlay.h"
#include "drawing/paint.h"
#include "drawing_testing.h"
#include "model/heapsort.h"
#include "toolkit/headless/recording_canvas.h"
#include "toolkit/parallel.h"

namespace tulvo {
namespace {

using Kind = tk::CanvasOp::Kind;
using testing::DrawRun;

// The kinds of the recorded shape operations, in order, as letters: E ellipse, L line, P polygon,
// R rectangle, T text, F fill.
std::string Sequence(const tk::RecordingCanvas& c) {
  std::string s;
  for (const tk::CanvasOp& op : c.ops) {
    switch (op.kind) {
      case Kind::Ellipse: s += 'E'; break;
      case Kind::LineTo: s += 'L'; break;
      case Kind::Polygon: s += 'P'; break;
      case Kind::Rectangle: s += 'R'; break;
      case Kind::TextOut: s += 'T'; break;
      case Kind::FillRect: s += 'F'; break;
      // Other operations, such as copying a bitmap, leave no letter.
      default: break;
    }
  }
  return s;
}

TEST(Painting, ANetworkWithoutCoordinatesGoesOnTheCircleAtItsFirstPaint) {
  DrawRun t;
  t.AddNetwork(4);
  DrawNetwork(t.p, 1, true);
  EXPECT_NEAR(t.V(1).x, 0.1, 1e-12);
  EXPECT_NEAR(t.V(4).y, 0.9, 1e-12);
  // The layout is logged as a command of its own; the paint that caused it adds no line.
  EXPECT_EQ(t.Logged(), (std::vector<std::string>{"E 1 CIRCULAR"}));
  EXPECT_TRUE(t.f().Visible());
  EXPECT_EQ(t.f().Caption(), "1. net (4)");
}

TEST(Painting, PixelsFollowTheViewAndTheClientSize) {
  DrawRun t;
  t.AddNetwork(1, {{0.5, 0.5}});
  // The pixel numbers below hold only for this client size: 629 * 0.5 = 314.5 and 295 * 0.5 =
  // 147.5.
  ASSERT_EQ(t.f().ClientWidth(), 629);
  ASSERT_EQ(t.f().ClientHeight(), 295);
  EXPECT_EQ(WorldToPixelX(t.f(), 0.5), 314);  // 314.5 rounds to even
  EXPECT_EQ(WorldToPixelY(t.f(), 0.5), 148);  // 147.5 rounds to even
  DrawNetwork(t.p, 0, true);
  const auto ellipses = t.canvas().OpsOf(Kind::Ellipse);
  ASSERT_EQ(ellipses.size(), 1u);
  // The box reaches 4 pixels to each side of the centre (314, 148).
  EXPECT_EQ(ellipses[0]->points, (std::vector<tk::Point>{{310, 144}, {318, 152}}));
  EXPECT_EQ(ellipses[0]->brush.color, 255);  // VertexColor
  // Zoomed into the upper left quarter the same vertex sits at the lower right corner.
  t.f().ViewXMax = t.f().ViewYMax = 0.5;
  // The view now spans 0 to 0.5, so 0.5 falls on the full client width.
  EXPECT_EQ(WorldToPixelX(t.f(), 0.5), 629);
  EXPECT_NEAR(PixelToWorldX(t.f(), 629), 0.5, 1e-12);
}

TEST(Painting, PixelsRoundToTheNearestHalvesToEven) {
  // A view as wide as the client area in pixels, of a power of two, maps x to the pixel Round(x) exactly.
  DrawRun t;
  t.AddNetwork(1, {{0.5, 0.5}});
  t.f().SetClientWidth(1024);
  ASSERT_EQ(t.f().ClientWidth(), 1024);
  t.f().ViewXMin = 0;
  t.f().ViewXMax = 1024;
  // Besides the halves, the table holds the double just below one half, for which adding 0.5 and
  // cutting off would give 1 instead of 0. Results are limited to 1000000000 either way, and a
  // value that is not a number goes to the lower limit.
  const struct {
    double x;
    int pixel;
  } cases[] = {
      {2.5, 2},       {3.5, 4},         {-0.5, 0},        {-1.5, -2},
      {-2.5, -2},     {2.4999999, 2},   {2.5000001, 3},   {0.49999999999999994, 0},
      {-0.49999999999999994, 0},        {123456789.5, 123456790}, {-123456788.5, -123456788},
      {999999998.5, 999999998},         {999999999.5, 1000000000}, {-999999999.5, -1000000000},
      {1e9 + 1, 1000000000},            {-1e9 - 1, -1000000000},   {1e300, 1000000000},
      {std::nan(""), -1000000000},
  };
  for (const auto& c : cases) EXPECT_EQ(WorldToPixelX(t.f(), c.x), c.pixel) << c.x;
}

TEST(Painting, DepthOrderLinesAndArrows) {
  DrawRun t;
  Network& net = t.AddNetwork(3, {{0.2, 0.2}, {0.8, 0.2}, {0.5, 0.8}});
  t.V(1).z = 0.4998;  // behind the lines
  t.V(2).z = 0.4999;  // in front
  t.V(3).z = 0.9;
  AddLine(net, 1, 2, 1, 1, 1, false);  // an arc from 1 to 2
  DrawNetwork(t.p, 0, true);
  // The background, vertex 1 behind, the line, its arrow head, then vertices 2 and 3 in front. A
  // depth of exactly 0.4999 already counts as in front.
  EXPECT_EQ(Sequence(t.canvas()), "FELPEE");
  const auto polys = t.canvas().OpsOf(Kind::Polygon);
  ASSERT_EQ(polys.size(), 1u);
  // The tip of the arrow sits D = Round(4 * (0.4999 + 1) / 1.5 + 1) = 5 pixels before vertex 2.
  EXPECT_EQ(polys[0]->points[0], (tk::Point{WorldToPixelX(t.f(), 0.8) - 5, WorldToPixelY(t.f(), 0.2)}));
  // Marking modes from 4 on draw no arrow heads.
  t.canvas().ops.clear();
  DrawNetwork(t.p, 4, true);
  EXPECT_TRUE(t.canvas().OpsOf(Kind::Polygon).empty());
}

// The vertices are painted by depth in the order of the program's heap sort of their z values, equal
// depths included: those below 0.4999 first, then the others. The expected order is the plain heap sort
// of the depths, run here.
TEST(Painting, VerticesComeInTheHeapSortOrderOfTheirDepths) {
  struct Case {
    const char* name;
    int n;
    double (*z)(int v, int n);
  };
  // Heap sort does not keep equal items in their original order, so ties cannot be expected in
  // order of vertex number. Zero and minus zero compare equal and are therefore ties too.
  const Case cases[] = {
      {"one vertex", 1, [](int, int) { return 0.5; }},
      {"two equal", 2, [](int, int) { return 0.5; }},
      {"all equal in front", 37, [](int, int) { return 0.5; }},
      {"all equal behind", 23, [](int, int) { return 0.2; }},
      {"many equal", 5000, [](int, int) { return 0.7; }},
      {"equal with minus zero", 9, [](int v, int) { return v % 2 == 0 ? -0.0 : 0.0; }},
      {"strictly ascending", 30, [](int v, int) { return 0.01 * v; }},
      {"ascending with a tie", 30, [](int v, int) { return 0.01 * (v == 7 ? 8 : v); }},
      {"descending", 30, [](int v, int) { return 1 - 0.01 * v; }},
      {"two depths", 41, [](int v, int) { return v % 3 == 0 ? 0.3 : 0.6; }},
      {"one out of line", 25, [](int v, int) { return v == 25 ? 0.1 : 0.5; }},
      {"scattered with ties", 60, [](int v, int) { return double((v * 37) % 11) / 10; }},
      {"not a number among them", 12, [](int v, int) { return v == 5 ? std::nan("") : 0.5; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawRun t;
    const int n = c.n;
    // All vertices share one place inside the view, so none is left out and only depth can decide
    // the order.
    t.AddNetwork(n, std::vector<std::pair<double, double>>(size_t(n), {0.5, 0.5}));
    std::vector<double> z(size_t(n) + 1, 0);
    for (int v = 1; v <= n; ++v) z[size_t(v)] = t.V(v).z = c.z(v, n);
    std::vector<int> order(size_t(n) + 1);
    for (int v = 0; v <= n; ++v) order[size_t(v)] = v;
    // Sorts z in place and moves the vertex numbers along, so afterwards z[r] is the depth of
    // vertex order[r]; slot 0 takes no part.
    HeapSortCarried(z.data(), order.data(), n, false);
    std::vector<int> expected;
    // A depth that is not a number fails both this test and the one below, so that vertex is
    // expected not to be painted at all.
    for (int r = 1; r <= n; ++r)
      if (z[size_t(r)] < 0.4999) expected.push_back(order[size_t(r)]);
    for (int r = 1; r <= n; ++r)
      if (z[size_t(r)] >= 0.4999) expected.push_back(order[size_t(r)]);
    DrawNetwork(t.p, 2, true);  // each vertex with its number
    std::vector<int> painted;
    for (const tk::CanvasOp* op : t.canvas().OpsOf(Kind::TextOut)) painted.push_back(std::atoi(op->text.c_str()));
    EXPECT_EQ(painted, expected);
  }
}

TEST(Painting, VerticesBeyondTheRightEdgeAreNotPaintedNorLinesBetweenThem) {
  DrawRun t;
  Network& net = t.AddNetwork(3, {{0.2, 0.2}, {1.2, 0.2}, {1.5, 0.8}});
  AddLine(net, 1, 2, 1, 1, 1, true);
  AddLine(net, 2, 3, 1, 1, 1, true);
  DrawNetwork(t.p, 0, true);
  EXPECT_EQ(t.canvas().OpsOf(Kind::Ellipse).size(), 1u);
  EXPECT_EQ(t.canvas().OpsOf(Kind::LineTo).size(), 1u);
  EXPECT_EQ(t.canvas().OpsOf(Kind::LineTo)[0]->pen.color, 16711680);  // EdgeColor
}

TEST(Painting, TheLimitOfVerticesToDrawIsInclusive) {
  DrawRun t;
  t.p.state.MaxVerticesToDraw = 3;
  t.AddNetwork(3, {{0.1, 0.1}, {0.2, 0.2}, {0.3, 0.3}});
  DrawNetwork(t.p, 0, true);
  EXPECT_EQ(t.canvas().OpsOf(Kind::Ellipse).size(), 3u);
  t.canvas().ops.clear();
  t.AddNetwork(4, {{0.1, 0.1}});
  DrawNetwork(t.p, 0, true);
  // One vertex over the limit, and not even the background is filled.
  EXPECT_TRUE(t.canvas().ops.empty());
}

TEST(Painting, LabelsSubLabelsAndPrefixes) {
  DrawRun t;
  t.AddNetwork(1, {{0.5, 0.5}});
  t.V(1).id = "Vertex12";
  // Both positions count from 1 and are inclusive: characters 3 to 5 of Vertex12 are r, t and e.
  t.f().LabelStart = 3;
  t.f().LabelStop = 5;
  DrawNetwork(t.p, 1, true);
  auto texts = t.canvas().OpsOf(Kind::TextOut);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, "rte");
  EXPECT_EQ(texts[0]->points[0], (tk::Point{314 + 5, 148 + 1}));
  EXPECT_EQ(texts[0]->brush.color, t.f().BackGroundColor);  // on a box of the background
  t.AddPartition({7});
  t.AddVector({2.5});
  t.f().PartitionClasses1.Click();
  t.canvas().ops.clear();
  DrawNetwork(t.p, 2, true);
  texts = t.canvas().OpsOf(Kind::TextOut);
  ASSERT_EQ(texts.size(), 1u);
  // The class comes in parentheses before the vertex number that mode 2 writes.
  EXPECT_EQ(texts[0]->text, "(7) 1");
  // The two prefixes exclude each other; in mode 0 the prefix alone is written.
  t.f().VectorValues1.Click();
  // Checking the vector values has unchecked the partition classes.
  EXPECT_FALSE(t.f().PartitionClasses1.Checked());
  t.canvas().ops.clear();
  DrawNetwork(t.p, 0, true);
  texts = t.canvas().OpsOf(Kind::TextOut);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, "[2.50] ");
}

TEST(Painting, LabelsBreakAtBackslashN) {
  DrawRun t;
  t.AddNetwork(1, {{0.5, 0.5}});
  // The label holds a backslash and the letter n as two characters, not a newline.
  t.V(1).id = "one\\ntwo";
  DrawNetwork(t.p, 1, true);
  const auto texts = t.canvas().OpsOf(Kind::TextOut);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->text, "one");
  EXPECT_EQ(texts[1]->text, "two");
  // One line height lower: 8 * (96 / 72 + 0.15) = 11.87 pixels.
  EXPECT_EQ(texts[1]->points[0].y - texts[0]->points[0].y, 12);
}

TEST(Painting, PartitionAndDescriptionColours) {
  DrawRun t;
  Network& net = t.AddNetwork(2, {{0.2, 0.2}, {0.8, 0.8}});
  // The description sets both shape and colour: box gives a rectangle and RGB(0,0,1) full blue,
  // which is the high byte of the colour number.
  net.vd[2]->opis = NewDescCell("box ic RGB(0,0,1)");
  t.f().DefinedonInputFile1.SetChecked(true);
  DrawNetwork(t.p, 0, true);
  ASSERT_EQ(t.canvas().OpsOf(Kind::Rectangle).size(), 1u);
  EXPECT_EQ(t.canvas().OpsOf(Kind::Rectangle)[0]->brush.color, 16711680);  // blue, not green
  t.AddPartition({1, 2});
  // The partition takes over the colours only; vertex 2 keeps the box from its description.
  t.f().DrawWithPartition = true;
  t.canvas().ops.clear();
  DrawNetwork(t.p, 0, true);
  EXPECT_EQ(t.canvas().OpsOf(Kind::Ellipse)[0]->brush.color, 65535);     // class 1 yellow
  EXPECT_EQ(t.canvas().OpsOf(Kind::Rectangle)[0]->brush.color, 65407);   // class 2 lime green
  EXPECT_EQ(t.f().Caption(), "1. net (2) / C1. part (2)");
}

TEST(Painting, DottedLinesFromNegativeValuesAndDescriptions) {
  DrawRun t;
  Network& net = t.AddNetwork(4, {{0.1, 0.1}, {0.9, 0.1}, {0.1, 0.9}, {0.9, 0.9}});
  // The three lines tell the two sources of dots apart: a negative value alone, a description
  // alone, and a negative value whose description asks for a solid line.
  AddLine(net, 1, 2, 1, 1, -1, false);
  AddLine(net, 3, 4, 1, 1, 1, false, " p Dots");
  AddLine(net, 1, 3, 1, 1, -1, false, " p Solid");
  auto styles = [&](int mode) {
    t.canvas().ops.clear();
    DrawNetwork(t.p, mode, true);
    std::string s;
    for (const auto* op : t.canvas().OpsOf(Kind::LineTo)) s += op->pen.style == tk::PenStyle::Dot ? 'd' : 's';
    return s;
  };
  // In mode 5 a pattern from the description overrules the sign of the value, so the third line is
  // solid. In mode 4 descriptions are ignored and the sign alone decides, so the second line is
  // solid instead.
  EXPECT_EQ(styles(5), "dds");
  EXPECT_EQ(styles(4), "dsd");
}

TEST(Painting, ASelectedVectorOfAnotherSizeTurnsVectorsOff) {
  DrawRun t;
  t.AddNetwork(2, {{0.2, 0.2}, {0.8, 0.8}});
  // Three values for two vertices: the paint clears the flag and leaves the vector out of the
  // caption.
  t.AddVector({1, 2, 3});
  t.f().DrawWithVector = true;
  DrawNetwork(t.p, 0, true);
  EXPECT_FALSE(t.f().DrawWithVector);
  EXPECT_EQ(t.f().Caption(), "1. net (2)");
}

TEST(Painting, OneVectorSizesByTheSquareRootTwoByWidthAndHeight) {
  DrawRun t;
  t.AddNetwork(1, {{0.5, 0.5}});
  t.AddVector({4});
  vec& first = *t.p.Vectors.CurrentVector;
  t.f().DrawWithVector = true;
  // The basic size 4 times the square root of 4.
  EXPECT_DOUBLE_EQ(VertexSize(t.p, 1, 0), 8);
  t.AddVector({3});
  // AddVector makes the new vector current, so the two are rearranged here: the 4 gives the width
  // and the 3 the height.
  t.p.Vectors.SecondVector = t.p.Vectors.CurrentVector;
  t.p.Vectors.CurrentVector = &first;
  // With two vectors the values count directly, without the root: 4 * 4 = 16 wide and 4 * 3 = 12
  // high. The last argument selects width (0) or height (1).
  EXPECT_DOUBLE_EQ(VertexSize(t.p, 1, 0), 16);
  EXPECT_DOUBLE_EQ(VertexSize(t.p, 1, 1), 12);
  // The depth factor (z + 1) / 1.5 would be negative here; it is held at 0.2 so that the vertex
  // keeps a positive size.
  t.V(1).z = -2;  // far behind: a fifth
  EXPECT_DOUBLE_EQ(VertexSize(t.p, 1, 1), 12 * 0.2);
}

TEST(Painting, DifferentWidthsReduceTheArrowsOnce) {
  DrawRun t;
  Network& net = t.AddNetwork(2, {{0.2, 0.2}, {0.8, 0.8}});
  AddLine(net, 1, 2, 1, 1, 100, false);
  t.f().DifferentWidths2.SetChecked(true);
  DrawNetwork(t.p, 0, true);
  EXPECT_EQ(t.f().SizeofLines, 1);
  EXPECT_NEAR(t.f().SizeofArrows, 5.9, 1e-12);
  EXPECT_EQ(t.Boxes(), (std::vector<std::string>{"Warning: Sizes of arrows reduced!"}));
  DrawNetwork(t.p, 0, true);
  // The sizes were already reduced by the first paint, so the second gives no further warning.
  EXPECT_EQ(t.Boxes().size(), 1u);
}

TEST(Painting, LineLabelsAndValuesComeBeforeTheVertices) {
  DrawRun t;
  Network& net = t.AddNetwork(2, {{0.2, 0.5}, {0.8, 0.5}});
  AddLine(net, 1, 2, 1, 1, 2.5, true, " l \"ab\"");
  t.f().withLabels1.SetChecked(true);
  DrawNetwork(t.p, 0, true);
  const auto texts = t.canvas().OpsOf(Kind::TextOut);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, "ab");
  EXPECT_EQ(texts[0]->font.color, 128);  // FontLinesColor
  // The label is written right after the background, even before the line it belongs to.
  EXPECT_EQ(Sequence(t.canvas()).substr(0, 2), "FT");
  t.f().withValues1.SetChecked(true);
  t.canvas().ops.clear();
  DrawNetwork(t.p, 0, true);
  // With values switched on, the first text is the line's value with two decimals, although the
  // label was switched on before.
  EXPECT_EQ(t.canvas().OpsOf(Kind::TextOut)[0]->text, "2.50");
}

TEST(Painting, BitmapExportSavesTheFileAndLogsItsLine) {
  DrawRun t;
  t.AddNetwork(2, {{0.2, 0.2}, {0.8, 0.8}});
  t.AddPartition({1, 1});
  t.f().DrawWithPartition = true;
  const std::string name = t.dir / "pic.bmp";
  // The dialog answers without an extension; the export adds .bmp, as the file read below and the
  // logged name show.
  t.dialogs.Expect(tk::Answer::File(t.dir / "pic"));
  t.f().Bitmap1Click();
  EXPECT_EQ(testing::ReadFile(name).substr(0, 2), "BM");
  EXPECT_EQ(t.Logged(), (std::vector<std::string>{"E 1 BITMAP 1 0 0 0 0 \"" + name + "\""}));
  // Both fields have to be reset after an export, or the next ordinary paint would go to a bitmap
  // again.
  EXPECT_FALSE(t.f().PaintOffScreen);
  EXPECT_TRUE(t.f().BitmapFileName.empty());
  // The bitmap is copied onto the window.
  EXPECT_EQ(t.canvas().OpsOf(Kind::Draw).size(), 1u);
}

TEST(Painting, BitmapOfAnEmptyNetworkSavesNothing) {
  DrawRun t;
  t.AddNetwork(0);
  t.dialogs.Expect(tk::Answer::File(t.dir / "e.bmp"));
  t.f().Bitmap1Click();
  EXPECT_EQ(testing::ReadFile(t.dir / "e.bmp"), "");
  EXPECT_TRUE(t.Logged().empty());
  // An export that has nothing to paint still has to reset the flag.
  EXPECT_FALSE(t.f().PaintOffScreen);
}

TEST(Painting, DrawLineNamesTheObjectsInUse) {
  DrawRun t;
  t.AddNetwork(2, {{0.2, 0.2}, {0.8, 0.8}});
  t.AddPartition({1, 1});
  t.AddPartition({1, 1, 1});  // the second partition, of another size
  // AddPartition made the partition of three classes current, so it is moved to the second place
  // and the first one of the list is made current again.
  t.p.Partitions.SecondPartition = t.p.Partitions.CurrentPartition;
  t.p.Partitions.CurrentPartition = t.p.Partitions.PartitionList;
  t.f().SecondPartitionforFont1.SetChecked(true);
  t.f().DrawWithPartition = true;
  WriteDrawMacroLine(t.p);
  // The second partition has three classes for two vertices, so it does not count as in use and a
  // 0 stands in its place.
  EXPECT_EQ(t.Logged(), (std::vector<std::string>{"E 1 DRAW 1 0 0 0 0"}));
}

}  // namespace
}  // namespace tulvo

namespace tulvo {
namespace {

TEST(Painting, CoordinatesFarOutsideTheSquareOrNotANumberPaintWithoutOverflow) {
  testing::DrawRun t;
  // 1e300 does not fit into an int, so the pixel has to be limited before it is converted.
  Network& net = t.AddNetwork(3, {{0.5, 0.5}, {-1e300, 1e300}, {0.2, 0.7}});
  t.V(3).y = std::nan("");
  AddLine(net, 1, 2, 1, 1, 1, false);
  AddLine(net, 1, 3, 1, 1, 1, true);
  DrawNetwork(t.p, 1, true);
  for (const tk::CanvasOp& op : t.canvas().ops)
    for (const tk::Point& pt : op.points) {
      // The extra 100 leaves room for vertex sizes, arrow heads and text offsets added to a
      // limited pixel; the sum is still far below the int maximum of 2147483647.
      EXPECT_LE(std::abs(pt.x), 1000000100);
      EXPECT_LE(std::abs(pt.y), 1000000100);
    }
  // A view of no width maps everything to the edge instead of dividing by zero into garbage.
  t.f().ViewXMax = t.f().ViewXMin = 0.5;
  // 0.2 divided by a width of 0 is infinity, which the limit turns into 1000000000.
  EXPECT_EQ(WorldToPixelX(t.f(), 0.7), 1000000000);
}

}  // namespace
}  // namespace tulvo

namespace tulvo {
namespace {

// Lines and arrow heads in many directions from ends at and near the picture's corner, where a
// shortened end may fall right on a half pixel (3-4-5 directions with sizes of 25/6, 15/6, 35/6, 25/8
// and 45/8 pixels), against the arctangent, cosine and sine of the drawing rules worked out here.
TEST(Painting, ShortenedLinesAndArrowHeadsFollowTheArctangentRules) {
  testing::DrawRun t;
  const int w = t.f().ClientWidth(), h = t.f().ClientHeight();
  std::vector<std::pair<int, int>> steps = {{3, 4},   {4, 3},   {-3, 4},  {3, -4},  {-4, -3}, {6, 8},  {-9, 12},
                                            {12, -9}, {30, 40}, {-40, 30}, {5, 12}, {12, -5}, {-8, 15}, {20, 21},
                                            {7, 24},  {-24, -7}, {1, 1},  {-1, 2},  {2, -1}};
  uint32_t seed = 7;
  auto next = [&seed](int range) {
    // Unsigned arithmetic wraps, so the sequence is the same on every platform. next(140) takes a
    // remainder by 281 and gives -140 to 140.
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) % uint32_t(2 * range + 1)) - range;
  };
  while (steps.size() < 80) {
    const int dx = next(140), dy = next(140);
    // Neither difference may be 0: the slope would be infinite or 0, and the expected values below
    // divide by its square.
    if (dx != 0 && dy != 0) steps.emplace_back(dx, dy);
  }
  const std::vector<std::pair<int, int>> hubs = {{300, 150}, {0, 0}, {1, -1}, {-1, 1}, {-2, 2}, {2, 0}};
  // Depths that give the sizes named above: 4 * (0.5625 + 1) / 1.5 = 25/6, and along a 3-4-5
  // direction 25/6 * 3/5 = 2.5, exactly a half pixel.
  const std::vector<double> depths = {0.5625, -0.0625, 1.1875, 0.171875, 1.109375, 0.5, 0.3, 0.77};
  std::vector<std::pair<double, double>> at;
  for (const auto& [x, y] : hubs) at.emplace_back(double(x) / w, double(y) / h);
  for (const auto& [x, y] : hubs)
    for (const auto& [dx, dy] : steps) at.emplace_back(double(x + dx) / w, double(y + dy) / h);
  const int n = int(at.size());
  Network& net = t.AddNetwork(n, at);
  for (int v = 1; v <= n; ++v) t.V(v).z = depths[size_t(v) % depths.size()];
  for (int k = 0; k < int(hubs.size()); ++k)
    for (int i = 0; i < int(steps.size()); ++i) {
      // The hubs are vertices 1 to 6, followed by 80 vertices for each hub in the order in which
      // at was filled: k = 1, i = 0 gives 6 + 80 + 1 = 87.
      const int hub = k + 1, v = int(hubs.size()) + k * int(steps.size()) + i + 1;
      // Arcs alternate in direction, so arrow heads are checked both at the hubs and at the outer
      // ends.
      if (i % 2 == 0) AddLine(net, hub, v, 1, 1, 1, false);
      else AddLine(net, v, hub, 1, 1, 1, false);
    }
  DrawNetwork(t.p, 0, true);

  // In the default rounding mode nearbyint takes halves to even, like the pixel mapping.
  auto round = [](double v) { return int(std::nearbyint(v)); };
  auto size = [&](int v) { return 4 * (t.V(v).z + 1) / 1.5; };  // "Perspective" is checked
  auto pixel = [&](int v) { return tk::Point{WorldToPixelX(t.f(), t.V(v).x), WorldToPixelY(t.f(), t.V(v).y)}; };
  std::vector<std::vector<tk::Point>> lines, heads;
  ForEachLine(net, [&](LineRef, const Line& L) {
    const tk::Point a = pixel(L.i), b = pixel(L.j);
    const double e = size(L.i), f = size(L.j);
    const double dirx = b.x > a.x ? 1 : -1, diry = b.y > a.y ? 1 : -1;
    // The absolute slope keeps the angle between 0 and a right angle; dirx and diry carry the
    // direction.
    const double q = std::atan(std::fabs(double(b.y - a.y) / double(b.x - a.x)));
    const double sx = a.x + dirx * e * std::cos(q), ex = b.x - dirx * f * std::cos(q);
    const double sy = a.y + diry * e * std::sin(q), ey = b.y - diry * f * std::sin(q);
    // A line is expected only if its shortened start is still farther from the other centre than
    // that vertex's size. With centres 5 apart and both sizes 4, the start is 1 pixel from the
    // other centre and nothing is drawn.
    if ((sx - b.x) * (sx - b.x) + (sy - b.y) * (sy - b.y) > f * f)
      lines.push_back({{round(sx), round(sy)}, {round(ex), round(ey)}});
    int tail, head;
    GetArcEnds(L, tail, head);
    const tk::Point ta = pixel(tail), hb = pixel(head);
    // D is the distance from the head's centre to the tip, one pixel beyond the vertex, and RL the
    // length of the arrow head.
    const int D = round(size(head) + 1), RL = 7;
    const double m = double(hb.y - ta.y) / double(hb.x - ta.x), r = std::atan(std::fabs(m));
    // The signs point from the head back towards the tail, so the tip T and the middle of the base
    // B both lie on the tail's side.
    const int sgx = ta.x < hb.x ? -1 : 1, sgy = ta.y < hb.y ? -1 : 1;
    const tk::Point T{hb.x + sgx * round(std::cos(r) * D), hb.y + sgy * round(std::sin(r) * D)};
    const tk::Point B{hb.x + sgx * round(std::cos(r) * (RL + D)), hb.y + sgy * round(std::sin(r) * (RL + D))};
    // The base runs at right angles to the arc, from B by (u, -u/m) and back by the same. For m =
    // 4/3, u is 7/3 * 4/5 = 1.87 and u/m is 1.4, rounded to 2 and 1.
    const double wd = 7.0 / 3, u = std::sqrt(wd * wd / (1 / (m * m) + 1));
    const int s = round(u / m);
    heads.push_back({T, {B.x + round(u), B.y - s}, {B.x - round(u), B.y + s}});
  });
  std::vector<std::vector<tk::Point>> drawnLines, drawnHeads;
  for (const tk::CanvasOp* op : t.canvas().OpsOf(Kind::LineTo)) drawnLines.push_back(op->points);
  for (const tk::CanvasOp* op : t.canvas().OpsOf(Kind::Polygon)) drawnHeads.push_back(op->points);
  // Comparing whole lists also checks the number and the order of the lines, so a missing or an
  // extra short line fails.
  EXPECT_EQ(drawnLines, lines);
  EXPECT_EQ(drawnHeads, heads);
}

}  // namespace
}  // namespace tulvo

namespace tulvo {
namespace {

// A canvas whose bitmaps draw onto it: a paint through a bitmap leaves its shapes and texts here, as a
// paint straight onto the window does.
class CanvasOfItsBitmaps : public tk::RecordingCanvas {
 public:
  // A bitmap without pixels of its own: it hands out the canvas that made it, so it must not
  // outlive that canvas.
  struct Self : tk::Bitmap {
    CanvasOfItsBitmaps& c;
    int w, h;
    Self(CanvasOfItsBitmaps& canvas, int width, int height) : c(canvas), w(width), h(height) {}
    int Width() const override { return w; }
    int Height() const override { return h; }
    tk::Canvas& GetCanvas() override { return c; }
    bool SaveBmp(const std::string&) override { return false; }
  };
  std::unique_ptr<tk::Bitmap> NewBitmap(int width, int height) override {
    return std::make_unique<Self>(*this, width, height);
  }
  // Copying the finished bitmap back is ignored, since its shapes are already recorded and the
  // copy would be an extra operation that the direct paint lacks.
  void Draw(int, int, tk::Bitmap&) override {}
};

struct SurfaceOfItsBitmaps : tk::Surface {
  CanvasOfItsBitmaps canvas;
  tk::Canvas& ClientCanvas() override { return canvas; }
  void Present() override {}
  void Beep() override {}
};

// The shapes and texts of a paint, each with its pen and brush, and a text's font.
std::vector<std::string> Drawn(const tk::RecordingCanvas& c) {
  std::vector<std::string> out;
  for (const tk::CanvasOp& op : c.ops) {
    // Pen and brush go into the text of each operation, so a shape in the right place with the
    // wrong colour still makes the lists differ.
    std::string s = std::to_string(int(op.kind)) + " pen " + std::to_string(op.pen.color) + "/" +
                    std::to_string(op.pen.width) + "/" + std::to_string(int(op.pen.style)) + " brush " +
                    std::to_string(op.brush.color) + "/" + std::to_string(int(op.brush.style)) + " at";
    for (const tk::Point& pt : op.points) s += " " + std::to_string(pt.x) + "," + std::to_string(pt.y);
    if (op.kind == Kind::TextOut)
      s += " \"" + op.text + "\" " + op.font.name + "/" + std::to_string(op.font.size) + "/" + std::to_string(op.font.color);
    out.push_back(std::move(s));
  }
  return out;
}

TEST(Painting, APaintThroughABitmapOnSeveralThreadsDrawsWhatAPaintOneByOneDraws) {
  // Vertices behind the lines, many lines and arrow heads, vertices in front, of shapes, colours, labels
  // and dots from their descriptions: painted onto the window one after the other, and through a bitmap
  // in pieces on several threads (the pieces cut across the three parts), the same shapes and texts
  // with the same pens, brushes and fonts come in the same order.
  tk::ScopedThreadCount count(4);
  for (int mode : {1, 2, 4}) {
    SCOPED_TRACE(mode);
    std::vector<std::string> painted[2];
    // Round 0 paints straight onto the window and round 1 through the bitmap. The seed restarts at
    // 99 in each round, so both build the same network.
    for (int offScreen = 0; offScreen < 2; ++offScreen) {
      DrawRun t;
      const int n = 400;
      Network& net = t.AddNetwork(n);
      uint32_t seed = 99;
      auto pick = [&seed](int k) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % uint32_t(k));
      };
      const char* shapes[] = {"box", "diamond", "triangle", "empty", "", " ic Green", " bc Red"};
      for (int v = 1; v <= n; ++v) {
        t.V(v).x = double(pick(1000)) / 1000, t.V(v).y = double(pick(1000)) / 1000;
        // About a quarter of the vertices lie behind the lines; the others share five depths,
        // which makes many ties.
        t.V(v).z = pick(4) == 0 ? 0.3 : 0.5 + double(pick(5)) / 10;
        t.V(v).id = pick(6) == 0 ? "a\\nb" + std::to_string(v) : "v" + std::to_string(v);
        const std::string d = shapes[pick(7)];
        if (!d.empty()) net.vd[size_t(v)]->opis = NewDescCell(d);
      }
      for (int k = 0; k < 3000; ++k) {
        std::string label = pick(9) == 0 ? " p Dots" : "";
        if (pick(7) == 0) label += " c Blue";
        // The order in which the picks among the arguments are made is left to the compiler, but
        // it is the same in both rounds. Values run from -1 to 3, so some lines are dotted by
        // their sign.
        AddLine(net, 1 + pick(n), 1 + pick(n), 1, 1 + pick(2), double(pick(5) - 1), pick(3) == 0, label);
      }
      t.f().AsDefinedonInputFile1.SetChecked(true);
      t.f().DefinedonInputFile1.SetChecked(true);
      t.f().Lines1.Tag = 2;  // arcs coloured by their descriptions
      SurfaceOfItsBitmaps surface;
      t.f().SetSurface(&surface);
      t.f().PaintOffScreen = offScreen == 1;
      DrawNetwork(t.p, mode, true);
      // The surface is destroyed before the DrawRun, so it has to be detached first.
      t.f().SetSurface(nullptr);
      painted[offScreen] = Drawn(surface.canvas);
      // The paint itself clears the flag when it is done, without an export around it.
      EXPECT_FALSE(t.f().PaintOffScreen);
    }
    // Keeps the comparison below from passing on two nearly empty paints.
    EXPECT_GT(painted[0].size(), 6000u);
    EXPECT_EQ(painted[0], painted[1]);
  }
}

}  // namespace
}  // namespace tulvo
