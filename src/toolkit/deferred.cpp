/*
 * Keeps texts as they are drawn and replays all kept operations onto another canvas. Each
 * operation holds its own pen and brush but only positions in the shared point, text and font
 * lists, so those lists must grow and be cleared together with the operations.
 */
#include "toolkit/deferred.h"

namespace tulvo::tk {

void DeferredCanvas::TextOut(int x, int y, const std::string& text) {
  const Point at{x, y};
  // Keep appends the operation first, so ops_.back() below is this text's own.
  Keep(Kind::Text, &at, 1);
  ops_.back().text = uint32_t(texts_.size());
  texts_.push_back(text);
  // Only the last stored font is compared: texts in fonts A, A, B, A store A, B, A.
  if (fonts_.empty() || !(fonts_.back() == font)) fonts_.push_back(font);
  ops_.back().font = uint32_t(fonts_.size() - 1);
}

void DeferredCanvas::DrawEachOnto(Canvas& c) const {
  for (const Op& op : ops_) {
    c.pen = op.pen;
    c.brush = op.brush;
    const Point* at = points_.data() + op.first;
    switch (op.kind) {
      case Kind::Line: c.Line(at[0].x, at[0].y, at[1].x, at[1].y); break;
      case Kind::Polyline: c.Polyline(std::vector<Point>(at, at + op.count)); break;
      case Kind::Polygon: c.Polygon(std::vector<Point>(at, at + op.count)); break;
      case Kind::Ellipse: c.Ellipse(at[0].x, at[0].y, at[1].x, at[1].y); break;
      case Kind::Rectangle: c.Rectangle(at[0].x, at[0].y, at[1].x, at[1].y); break;
      case Kind::FillRect: c.FillRect(at[0].x, at[0].y, at[1].x, at[1].y); break;
      case Kind::Text:
        // Only texts carry a font position; without texts fonts_ is empty.
        c.font = fonts_[op.font];
        c.TextOut(at[0].x, at[0].y, texts_[op.text]);
        break;
    }
  }
  // A pen, brush or font changed after the last kept shape has to reach c too.
  c.pen = pen;
  c.brush = brush;
  c.font = font;
}

void Canvas::DrawDeferred(const DeferredCanvas& kept) { kept.DrawEachOnto(*this); }

void Canvas::DrawDeferredAll(const DeferredCanvas* kept, size_t count) {
  for (size_t i = 0; i < count; ++i) DrawDeferred(kept[i]);
}

void DeferredCanvas::Clear() {
  ops_.clear();
  points_.clear();
  texts_.clear();
  fonts_.clear();
  pen = Pen{};
  brush = Brush{};
  font = FontSpec{};
  pixelsPerInch = 96;
  PlacePen({});
}

}  // namespace tulvo::tk
