/*
 * Checks the headless canvas, which keeps drawing calls as a list of operations instead of
 * painting, and the BMP files its bitmaps save. The canvas tests set pen, brush or font, draw, and
 * then compare the recorded entries, each of which carries the drawing state of its moment. A
 * bitmap has a canvas and a record of its own, apart from the window it is drawn on. The file
 * tests save a bitmap, read the bytes back and decode the header fields by offset.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "toolkit/headless/recording_canvas.h"

namespace tulvo::tk {
namespace {

using Kind = CanvasOp::Kind;

TEST(RecordingCanvas, RecordsEachOperationWithTheStateInForce) {
  RecordingCanvas c;
  c.pen = {0x0000FF, 3, PenStyle::Dot};
  c.brush = {0x00FF00, BrushStyle::Clear};
  c.Line(1, 2, 30, 40);
  // Changed after the first line on purpose: entry 1 must still show Dot, so an entry has to copy
  // the pen and not refer to it.
  c.pen.style = PenStyle::Solid;
  c.LineTo(5, 6);
  c.brush.style = BrushStyle::Solid;
  c.Polygon({{0, 0}, {10, 0}, {5, 8}});
  c.Ellipse(1, 1, 4, 4);

  // Four calls give five entries, because Line is recorded as a MoveTo followed by a LineTo.
  ASSERT_EQ(c.ops.size(), 5u);
  EXPECT_EQ(c.ops[0].kind, Kind::MoveTo);
  EXPECT_EQ(c.ops[0].points, (std::vector<Point>{{1, 2}}));
  EXPECT_EQ(c.ops[1].kind, Kind::LineTo);
  EXPECT_EQ(c.ops[1].points, (std::vector<Point>{{1, 2}, {30, 40}}));
  EXPECT_EQ(c.ops[1].pen, (Pen{0x0000FF, 3, PenStyle::Dot}));
  EXPECT_EQ(c.ops[1].brush.style, BrushStyle::Clear);
  // LineTo starts where the previous line ended.
  EXPECT_EQ(c.ops[2].points, (std::vector<Point>{{30, 40}, {5, 6}}));
  EXPECT_EQ(c.ops[2].pen.style, PenStyle::Solid);
  EXPECT_EQ(c.ops[3].kind, Kind::Polygon);
  EXPECT_EQ(c.ops[3].points.size(), 3u);
  EXPECT_EQ(c.ops[3].brush, (Brush{0x00FF00, BrushStyle::Solid}));
  EXPECT_EQ(c.ops[4].kind, Kind::Ellipse);
  EXPECT_EQ(c.ops[4].points, (std::vector<Point>{{1, 1}, {4, 4}}));
  EXPECT_EQ(c.OpsOf(Kind::LineTo).size(), 2u);
}

// Width is 0.6 * size * characters and height 1.2 * size, each rounded to the nearest whole
// number. Characters are code points: the last case gives 0.6 * 10 * 2 = 12, where counting its
// three bytes would give 18.
TEST(RecordingCanvas, TextExtentIsEstimatedFromTheFontSize) {
  RecordingCanvas c;
  struct Case { int size; std::string text; Extent want; };
  const Case cases[] = {
      {10, "abc", {18, 12}},      // 0.6 * 10 * 3, 1.2 * 10
      {8, "Hello", {24, 10}},     // 24, 9.6 -> 10
      {9, "ab", {11, 11}},        // 10.8 -> 11, 10.8 -> 11
      {12, "", {0, 14}},          // 14.4 -> 14
      {10, "\xC5\xA1t", {12, 12}},  // two code points in three bytes
  };
  for (const Case& k : cases) {
    c.font.size = k.size;
    EXPECT_EQ(c.TextExtent(k.text), k.want) << k.text << " at " << k.size;
  }
}

TEST(RecordingCanvas, TextOutKeepsTheTextTheFontAndTheBoxBrush) {
  RecordingCanvas c;
  c.font.name = "Arial";
  c.font.size = 10;
  c.font.color = 0x808080;
  c.brush.color = 0xFFFFFF;
  c.TextOut(7, 9, "v1");
  ASSERT_EQ(c.ops.size(), 1u);
  const CanvasOp& op = c.ops[0];
  EXPECT_EQ(op.kind, Kind::TextOut);
  EXPECT_EQ(op.points, (std::vector<Point>{{7, 9}}));
  EXPECT_EQ(op.text, "v1");
  // Two characters at size 10: 0.6 * 10 * 2 wide and 1.2 * 10 high.
  EXPECT_EQ(op.extent, (Extent{12, 12}));
  EXPECT_EQ(op.font.name, "Arial");
  EXPECT_EQ(op.font.color, 0x808080);
  EXPECT_EQ(op.brush.style, BrushStyle::Solid);
}

TEST(RecordingCanvas, BitmapDrawnOntoTheCanvasIsRecordedWithItsSize) {
  RecordingCanvas window;
  window.pixelsPerInch = 120;
  std::unique_ptr<Bitmap> b = window.NewBitmap(30, 20);
  // A new bitmap takes over the resolution of the canvas that made it.
  EXPECT_EQ(b->GetCanvas().pixelsPerInch, 120);
  b->GetCanvas().FillRect(0, 0, 30, 20);
  window.Draw(0, 0, *b);
  // The FillRect went to the bitmap's own record, so the window holds the Draw alone.
  ASSERT_EQ(window.ops.size(), 1u);
  EXPECT_EQ(window.ops[0].kind, Kind::Draw);
  EXPECT_EQ(window.ops[0].extent, (Extent{30, 20}));
  EXPECT_EQ(window.ops[0].bitmap, b.get());
  // NewBitmap returns the general Bitmap type; the record can be reached only through the
  // recording class.
  auto* rb = dynamic_cast<RecordingBitmap*>(b.get());
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->Recorder().ops.size(), 1u);
}

// The process id in the name keeps test processes running at the same time off each other's file.
// TearDown also runs after a failed assertion, and removing a file that was never written does no
// harm.
class BmpFile : public ::testing::Test {
 protected:
  std::string path = ::testing::TempDir() + "canvas_test_" + std::to_string(getpid()) + ".bmp";
  void TearDown() override { std::remove(path.c_str()); }
  std::vector<unsigned char> Read() {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Reads four bytes, lowest first; the caller must make sure that they exist. C4 0E 00 00 gives
  // 196 + 14 * 256 = 3780. The casts come before the shifts so that a high top byte does not shift
  // into the sign of an int.
  static uint32_t U32(const std::vector<unsigned char>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
  }
  static uint32_t U16(const std::vector<unsigned char>& b, size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8; }
};

TEST_F(BmpFile, HeaderAndPaddedWhiteRows) {
  // Width 5: 15 bytes of pixels per row, padded to 16; three rows.
  RecordingBitmap b(5, 3);
  ASSERT_TRUE(b.SaveBmp(path));
  std::vector<unsigned char> f = Read();
  // Stops the test on a wrong size, since the checks below index up to the last byte, 101.
  ASSERT_EQ(f.size(), 54u + 16u * 3u);
  EXPECT_EQ(f[0], 'B');
  EXPECT_EQ(f[1], 'M');
  EXPECT_EQ(U32(f, 2), f.size());
  EXPECT_EQ(U32(f, 6), 0u);    // reserved
  EXPECT_EQ(U32(f, 10), 54u);  // pixels start after both headers
  EXPECT_EQ(U32(f, 14), 40u);
  EXPECT_EQ(U32(f, 18), 5u);
  EXPECT_EQ(U32(f, 22), 3u);   // positive: bottom-up
  EXPECT_EQ(U16(f, 26), 1u);
  EXPECT_EQ(U16(f, 28), 24u);
  EXPECT_EQ(U32(f, 30), 0u);   // uncompressed
  EXPECT_EQ(U32(f, 34), 48u);
  // 96 / 0.0254 = 3779.5, rounded up.
  EXPECT_EQ(U32(f, 38), 3780u);  // 96 pixels per inch in pixels per metre
  EXPECT_EQ(U32(f, 42), 3780u);
  // Nothing was drawn, so the pixels show that a new bitmap starts white, while the padding byte
  // stays 0.
  for (size_t row = 0; row < 3; ++row) {
    size_t start = 54 + row * 16;
    for (size_t i = 0; i < 15; ++i) EXPECT_EQ(f[start + i], 0xFF) << "row " << row << " byte " << i;
    EXPECT_EQ(f[start + 15], 0) << "padding of row " << row;
  }
}

TEST_F(BmpFile, RowSizesForEveryPaddingCase) {
  struct Case { int width; uint32_t rowBytes; };
  // Three bytes a pixel, rounded up to a multiple of 4: width 1 gives 3 -> 4, width 3 gives 9 ->
  // 12, and width 4 needs no padding. Width 0 still saves, as the 54 header bytes alone.
  const Case cases[] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {0, 0}};
  for (const Case& k : cases) {
    RecordingBitmap b(k.width, 2);
    // Each case writes to the same path, so saving must replace the old content: 78 bytes for
    // width 4, then 54 for width 0.
    ASSERT_TRUE(b.SaveBmp(path));
    std::vector<unsigned char> f = Read();
    EXPECT_EQ(f.size(), 54u + 2 * k.rowBytes) << "width " << k.width;
    EXPECT_EQ(U32(f, 34), 2 * k.rowBytes) << "width " << k.width;
  }
}

TEST_F(BmpFile, UnwritablePathFails) {
  RecordingBitmap b(2, 2);
  EXPECT_FALSE(b.SaveBmp(::testing::TempDir() + "no_such_dir_" + std::to_string(getpid()) + "/x.bmp"));
}

TEST_F(BmpFile, TooLargeForTheFormatFails) {
  // A row takes 300000 bytes, so the rows need 30000000000, against a limit of 4294967295.
  RecordingBitmap b(100000, 100000);  // 30 GB of pixels: more than the 32-bit size field holds
  EXPECT_FALSE(b.SaveBmp(path));
}

}  // namespace
}  // namespace tulvo::tk
