// A canvas that draws nothing and records every operation, with the pen, brush and font in force, so that
// tests can check what a paint did; and a bitmap built on it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolkit/canvas.h"

namespace tulvo::tk {

struct CanvasOp {
  enum class Kind { MoveTo, LineTo, Polyline, Polygon, Ellipse, Rectangle, FillRect, TextOut, Draw };
  Kind kind = Kind::MoveTo;
  // MoveTo: the new pen position. LineTo: from and to. Polyline, Polygon: the points. Ellipse, Rectangle,
  // FillRect: the two corners as given. TextOut, Draw: the upper left corner.
  std::vector<Point> points;
  std::string text;             // TextOut
  Extent extent;                // TextOut: the text's extent; Draw: the bitmap's size
  const Bitmap* bitmap = nullptr;  // Draw
  Pen pen;
  Brush brush;
  FontSpec font;
};

// Text extents are estimated from the font size s in points alone, the same everywhere:
// width = round(0.6 * s * number of characters), height = round(1.2 * s); characters are UTF-8 code points.
class RecordingCanvas : public Canvas {
 public:
  std::vector<CanvasOp> ops;

  void Polyline(const std::vector<Point>& points) override;
  void Polygon(const std::vector<Point>& points) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void FillRect(int x1, int y1, int x2, int y2) override;
  void TextOut(int x, int y, const std::string& text) override;
  Extent TextExtent(const std::string& text) override;
  void Draw(int x, int y, Bitmap& bitmap) override;
  std::unique_ptr<Bitmap> NewBitmap(int width, int height) override;

  // The recorded operations of one kind, in order.
  std::vector<const CanvasOp*> OpsOf(CanvasOp::Kind kind) const;

 protected:
  void DoMoveTo(int x, int y) override;
  void DoLine(Point from, Point to) override;

 private:
  CanvasOp& Record(CanvasOp::Kind kind, std::vector<Point> points);
};

// A bitmap whose canvas records. Saved, it is a plain white Windows bitmap of its size: 24 bits per pixel,
// rows from the bottom up, each padded to a multiple of 4 bytes, the resolution that of its canvas's
// pixels per inch. A negative size counts as 0.
class RecordingBitmap : public Bitmap {
 public:
  RecordingBitmap(int width, int height);
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  Canvas& GetCanvas() override { return canvas_; }
  RecordingCanvas& Recorder() { return canvas_; }
  bool SaveBmp(const std::string& path) override;

 private:
  int width_, height_;
  RecordingCanvas canvas_;
};

// A surface whose canvas records; it counts the presents and beeps.
class RecordingSurface : public Surface {
 public:
  RecordingCanvas canvas;
  int presents = 0, beeps = 0;
  Canvas& ClientCanvas() override { return canvas; }
  void Present() override { ++presents; }
  void Beep() override { ++beeps; }
};

}  // namespace tulvo::tk
