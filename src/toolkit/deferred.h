// A canvas that keeps the shapes and texts drawn onto it, each with the pen, brush and font it was
// drawn with, to draw them later onto another canvas in the same order: a paint worked out on several
// threads, each onto one of these, is then drawn onto the picture as if drawn there one after the other.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/canvas.h"

namespace tulvo::tk {

class DeferredCanvas : public Canvas {
 public:
  enum class Kind : uint8_t { Line, Polyline, Polygon, Ellipse, Rectangle, FillRect, Text };
  // A shape or text: its points are Points()[first, first + count) (a line's two ends; an ellipse's,
  // rectangle's or filled rectangle's two corners as given; a text's place), its words Texts()[text]
  // and its font Fonts()[font].
  struct Op {
    Kind kind;
    Pen pen;
    Brush brush;
    uint32_t first, count, text = 0, font = 0;
  };

  void Polyline(const std::vector<Point>& points) override { Keep(Kind::Polyline, points.data(), points.size()); }
  void Polygon(const std::vector<Point>& points) override { Keep(Kind::Polygon, points.data(), points.size()); }
  void Ellipse(int x1, int y1, int x2, int y2) override { KeepTwo(Kind::Ellipse, x1, y1, x2, y2); }
  void Rectangle(int x1, int y1, int x2, int y2) override { KeepTwo(Kind::Rectangle, x1, y1, x2, y2); }
  void FillRect(int x1, int y1, int x2, int y2) override { KeepTwo(Kind::FillRect, x1, y1, x2, y2); }
  void TextOut(int x, int y, const std::string& text) override;
  // Measuring texts and drawing bitmaps are not kept: a text measures nothing, a bitmap is not drawn.
  Extent TextExtent(const std::string&) override { return {}; }
  void Draw(int, int, Bitmap&) override {}
  std::unique_ptr<Bitmap> NewBitmap(int, int) override { return nullptr; }

  const std::vector<Op>& Ops() const { return ops_; }
  const std::vector<Point>& Points() const { return points_; }
  const std::vector<std::string>& Texts() const { return texts_; }
  const std::vector<FontSpec>& Fonts() const { return fonts_; }

  // Forgets what was kept (keeping the room for the next shapes) and takes the default pen, brush, font,
  // pixels per inch and pen position, as a new deferred canvas.
  void Clear();

  // Draws everything kept onto c, one after the other through its drawing operations, each with its
  // pen, brush and font; leaves c's pen, brush and font as this canvas's are now.
  void DrawEachOnto(Canvas& c) const;

 protected:
  void DoLine(Point from, Point to) override {
    const Point ends[2] = {from, to};
    Keep(Kind::Line, ends, 2);
  }

 private:
  void Keep(Kind kind, const Point* points, size_t count) {
    ops_.push_back({kind, pen, brush, uint32_t(points_.size()), uint32_t(count)});
    points_.insert(points_.end(), points, points + count);
  }
  void KeepTwo(Kind kind, int x1, int y1, int x2, int y2) {
    const Point two[2] = {{x1, y1}, {x2, y2}};
    Keep(kind, two, 2);
  }
  std::vector<Op> ops_;
  std::vector<Point> points_;
  std::vector<std::string> texts_;
  std::vector<FontSpec> fonts_;
};

}  // namespace tulvo::tk
