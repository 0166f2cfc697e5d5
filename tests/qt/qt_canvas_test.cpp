/*
 * Checks the Qt drawing canvas, its off-screen bitmaps and two helpers for file dialogs. The
 * drawing tests paint onto an in-memory QImage, call Flush, and only then read single pixels back
 * and compare them with integer colours. Pen, brush and font settings stay on the canvas between
 * calls, so the order of assignments and drawing calls within a test matters. The dialog helpers
 * are tested as plain string conversions from tables of cases, with no window opened.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "toolkit/qt/qt_canvas.h"
#include "toolkit/qt/qt_dialogs.h"

namespace tulvo::tk {
namespace {

// Blue is the third byte and red the lowest, so yellow, red plus green, is 0x00FFFF.
constexpr int kRed = 0x0000FF, kBlue = 0xFF0000, kYellow = 0x00FFFF, kWhite = 0xFFFFFF;

int PixelAt(const QImage& img, int x, int y) { return FromQColor(img.pixelColor(x, y)); }

class QtCanvasTest : public ::testing::Test {
 protected:
  QImage image{40, 30, QImage::Format_RGB32};
  // A QImage made from a size alone has uninitialised pixels, so the checks for white need this
  // fill.
  void SetUp() override { image.fill(Qt::white); }
};

TEST(QtColours, RedIsTheLowByte) {
  EXPECT_EQ(ToQColor(kRed), QColor(255, 0, 0));
  // Three different bytes show up any swap of channels: the low 0x56 becomes red and 0x12 becomes
  // blue.
  EXPECT_EQ(ToQColor(0x123456), QColor(0x56, 0x34, 0x12));
  EXPECT_EQ(ToQColor(0x7F00FF00), QColor(0, 255, 0));  // the high byte is ignored
  EXPECT_EQ(FromQColor(QColor(0x56, 0x34, 0x12)), 0x123456);
}

TEST_F(QtCanvasTest, FillRectCoversTheCornersButNotTheRightAndBottomEdges) {
  QtCanvas c(&image);
  c.brush.color = kRed;
  // Paints x from 2 to 9 and y from 3 to 7; the right and bottom bounds, 10 and 8, stay white.
  c.FillRect(2, 3, 10, 8);
  c.Flush();
  EXPECT_EQ(PixelAt(image, 2, 3), kRed);
  EXPECT_EQ(PixelAt(image, 9, 7), kRed);
  EXPECT_EQ(PixelAt(image, 10, 7), kWhite);
  EXPECT_EQ(PixelAt(image, 9, 8), kWhite);
}

TEST_F(QtCanvasTest, RectangleIsOutlinedWithThePenAndFilledWithTheBrush) {
  QtCanvas c(&image);
  c.pen.color = kBlue;
  c.brush.color = kYellow;
  c.Rectangle(5, 5, 15, 15);
  c.brush.style = BrushStyle::Clear;
  c.Rectangle(20, 5, 30, 15);
  c.Flush();
  EXPECT_EQ(PixelAt(image, 5, 5), kBlue);
  EXPECT_EQ(PixelAt(image, 14, 14), kBlue);  // the outline ends one pixel before (15, 15)
  EXPECT_EQ(PixelAt(image, 15, 15), kWhite);
  EXPECT_EQ(PixelAt(image, 10, 10), kYellow);
  EXPECT_EQ(PixelAt(image, 20, 10), kBlue);
  EXPECT_EQ(PixelAt(image, 25, 10), kWhite);  // a clear brush leaves the inside
}

TEST_F(QtCanvasTest, LinesPolygonsAndEllipses) {
  QtCanvas c(&image);
  c.pen.color = kRed;
  c.Line(0, 20, 39, 20);
  c.pen.color = kBlue;
  c.brush.color = kBlue;
  c.Polygon({{2, 2}, {12, 2}, {12, 12}, {2, 12}});
  c.brush.color = kYellow;
  // The box starts right of the polygon and ends above the line at y 20, so no shape touches
  // another's checked pixels.
  c.Ellipse(20, 0, 40, 18);
  c.Flush();
  EXPECT_EQ(PixelAt(image, 30, 20), kRed);
  EXPECT_EQ(PixelAt(image, 7, 7), kBlue);
  EXPECT_EQ(PixelAt(image, 30, 9), kYellow);  // the ellipse's middle
  EXPECT_EQ(PixelAt(image, 20, 0), kWhite);   // its bounding box's corner
}

TEST_F(QtCanvasTest, TextHasAnOpaqueBoxUnlessTheBrushIsClear) {
  QtCanvas c(&image);
  c.font.size = 10;
  // Sizes depend on the installed fonts, so only their signs and order are compared.
  const Extent e = c.TextExtent("W");
  EXPECT_GT(e.width, 0);
  EXPECT_GT(e.height, 0);
  EXPECT_GT(c.TextExtent("WWWW").width, e.width);
  c.brush.color = kYellow;
  c.TextOut(0, 0, "W");
  c.brush.style = BrushStyle::Clear;
  c.TextOut(20, 0, "W");
  c.Flush();
  EXPECT_EQ(PixelAt(image, 0, 0), kYellow);  // the box's corner, outside the glyph
  EXPECT_EQ(PixelAt(image, 20, 0), kWhite);
}

TEST(QtBitmapTest, DrawnOntoACanvasAndSavedAsABmpThatLoadsBack) {
  QImage window(50, 40, QImage::Format_RGB32);
  window.fill(Qt::white);
  QtCanvas c(&window);
  std::unique_ptr<Bitmap> b = c.NewBitmap(20, 10);
  ASSERT_EQ(b->Width(), 20);
  ASSERT_EQ(b->Height(), 10);
  b->GetCanvas().brush.color = kRed;
  // Bitmap pixels 0 to 4 turn red; drawn at (10, 20) they land on window columns 10 to 14, and
  // column 16 shows bitmap column 6.
  b->GetCanvas().FillRect(0, 0, 5, 5);
  c.Draw(10, 20, *b);
  c.Flush();
  EXPECT_EQ(PixelAt(window, 10, 20), kRed);
  EXPECT_EQ(PixelAt(window, 16, 20), kWhite);  // the bitmap starts white

  // The process id keeps test processes running at the same time from sharing a file.
  const std::string path = ::testing::TempDir() + "qt_bitmap_" + std::to_string(getpid()) + ".bmp";
  ASSERT_TRUE(b->SaveBmp(path));
  QImage loaded;
  ASSERT_TRUE(loaded.load(QString::fromStdString(path), "BMP"));
  EXPECT_EQ(loaded.size(), QSize(20, 10));
  EXPECT_EQ(PixelAt(loaded, 0, 0), kRed);
  EXPECT_EQ(PixelAt(loaded, 19, 9), kWhite);
  std::remove(path.c_str());
  EXPECT_FALSE(b->SaveBmp(::testing::TempDir() + "no_such_dir_" + std::to_string(getpid()) + "/x.bmp"));
}

TEST(QtFileFilters, PairsBecomeQtNameFilters) {
  struct Case { std::string filter; QStringList want; };
  // Each filter alternates descriptions and patterns, split at bars. A description's own bracketed
  // patterns give way to the pair's, *.* becomes *, and a missing pattern also counts as *.
  const Case cases[] = {
      {"Network files (*.net)|*.net|All files (*.*)|*.*", {"Network files (*.net)", "All files (*)"}},
      {"Windows bitmap (*.bmp)|*.bmp", {"Windows bitmap (*.bmp)"}},
      {"Pajek|*.net;*.paj", {"Pajek (*.net *.paj)"}},
      {"Old (*.net,*.paj)|*.net; *.paj", {"Old (*.net *.paj)"}},  // the pairs' patterns count
      {"Lonely description", {"Lonely description (*)"}},
      {"", {}},
  };
  for (const Case& k : cases) EXPECT_EQ(ToQtNameFilters(k.filter), k.want) << k.filter;
}

TEST(QtFileDialog, DefaultExtensionOnlyForANameWithoutOne) {
  struct Case { std::string name, ext, want; };
  // A path ending in a slash has no file name to extend, and an empty extension adds no dot.
  const Case cases[] = {
      {"/tmp/a", "net", "/tmp/a.net"},
      {"/tmp/a.paj", "net", "/tmp/a.paj"},
      {"/tmp/v1.2/a", "net", "/tmp/v1.2/a.net"},  // a dot in a directory name is no extension
      {"a", "", "a"},
      {"/tmp/dir/", "net", "/tmp/dir/"},
  };
  for (const Case& k : cases) EXPECT_EQ(WithDefaultExtension(k.name, k.ext), k.want) << k.name;
}

}  // namespace
}  // namespace tulvo::tk
