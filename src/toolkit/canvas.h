// The drawing surface of a window or of an off-screen bitmap.
//
// The pen, brush and font are plain state that every drawing operation reads when it runs, as on the
// Windows canvas the drawing code is written against: set the pen colour, then draw a line. Colours are
// colour numbers with red in the low byte, green in the next and blue in the third (0x00BBGGRR); the high
// byte is ignored.
//
// Rectangles are given by two corners (x1, y1) and (x2, y2); the right and bottom edges are exclusive, so
// Rectangle(0, 0, 10, 10) covers the pixels 0 .. 9 in both directions.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/components.h"

namespace tulvo::tk {

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Extent {
  int width = 0, height = 0;
  bool operator==(const Extent&) const = default;
};

enum class PenStyle { Solid, Dot };
enum class BrushStyle { Solid, Clear };

struct Pen {
  int color = 0;   // black
  int width = 1;   // 0 draws as 1 pixel
  PenStyle style = PenStyle::Solid;
  bool operator==(const Pen&) const = default;
};

struct Brush {
  int color = 0xFFFFFF;  // white
  BrushStyle style = BrushStyle::Solid;
  bool operator==(const Brush&) const = default;
};

class Bitmap;
class DeferredCanvas;

class Canvas {
 public:
  virtual ~Canvas() = default;

  Pen pen;
  Brush brush;
  FontSpec font;           // name, size in points, colour (of the text), style
  int pixelsPerInch = 96;  // of the font: a size of s points is s * pixelsPerInch / 72 pixels high

  // MoveTo sets the pen position; LineTo draws from it and moves it.
  void MoveTo(int x, int y) {
    penPos_ = {x, y};
    DoMoveTo(x, y);
  }
  void LineTo(int x, int y) {
    Point from = penPos_;
    penPos_ = {x, y};
    DoLine(from, penPos_);
  }
  void Line(int x1, int y1, int x2, int y2) {
    MoveTo(x1, y1);
    LineTo(x2, y2);
  }
  Point PenPosition() const { return penPos_; }

  // Connected lines with the pen through the points.
  virtual void Polyline(const std::vector<Point>& points) = 0;
  // A closed shape: filled with the brush, outlined with the pen.
  virtual void Polygon(const std::vector<Point>& points) = 0;
  // The ellipse in the rectangle, filled with the brush and outlined with the pen.
  virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
  // The rectangle filled with the brush and outlined with the pen.
  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
  // The rectangle filled with the brush, without an outline.
  virtual void FillRect(int x1, int y1, int x2, int y2) = 0;
  // The text in the font with its upper left corner at (x, y), on a box of the brush colour unless the
  // brush is clear. The text is UTF-8.
  virtual void TextOut(int x, int y, const std::string& text) = 0;
  // The width and height in pixels that TextOut covers with this text in the current font.
  virtual Extent TextExtent(const std::string& text) = 0;

  // Copies the bitmap's picture with its upper left corner at (x, y).
  virtual void Draw(int x, int y, Bitmap& bitmap) = 0;
  // As Draw, and the bitmap goes: a canvas may take what the bitmap kept rather than copy it.
  virtual void DrawAndFree(int x, int y, std::unique_ptr<Bitmap> bitmap);
  // A new white bitmap of the given size that this canvas can draw (its own canvas starts with default
  // pen, brush and font and this canvas's pixels per inch).
  virtual std::unique_ptr<Bitmap> NewBitmap(int width, int height) = 0;
  // Draws what the deferred canvas kept, as its DrawEachOnto does (a canvas may take it all at once),
  // and takes its pen, brush and font.
  virtual void DrawDeferred(const DeferredCanvas& kept);
  // Draws what kept[0], ..., kept[count - 1] kept, one after the other, as DrawDeferred of each in turn
  // (a canvas may take them all at once, on several threads).
  virtual void DrawDeferredAll(const DeferredCanvas* kept, size_t count);

 protected:
  virtual void DoMoveTo(int x, int y) {}
  virtual void DoLine(Point from, Point to) = 0;
  // Moves the pen without drawing or telling DoMoveTo.
  void PlacePen(Point at) { penPos_ = at; }

 private:
  Point penPos_;
};

// An off-screen picture with its own canvas.
class Bitmap {
 public:
  virtual ~Bitmap() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual Canvas& GetCanvas() = 0;
  // Writes the picture as a Windows bitmap file; false when the file could not be written.
  virtual bool SaveBmp(const std::string& path) = 0;
};

inline void Canvas::DrawAndFree(int x, int y, std::unique_ptr<Bitmap> bitmap) {
  if (bitmap) Draw(x, y, *bitmap);
}

// Where a window's client area is painted: its canvas (kept between paints), a synchronous showing of
// what was drawn, so that repaints during a long command appear without waiting for the event loop, and
// the system beep.
class Surface {
 public:
  virtual ~Surface() = default;
  virtual Canvas& ClientCanvas() = 0;
  virtual void Present() = 0;
  virtual void Beep() = 0;
};

}  // namespace tulvo::tk
