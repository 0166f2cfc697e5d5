/*
 * Logs drawing calls instead of drawing them. The drawing methods go through Record, which copies
 * the pen, brush and font in force into a new entry, so later changes to the canvas do not alter
 * earlier entries. Text is measured by a formula rather than from a real font. Saving a bitmap
 * uses only its size and its canvas's resolution, not the recorded operations.
 */
#include "toolkit/headless/recording_canvas.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace tulvo::tk {

// The reference returned points into ops and holds only until the next operation is recorded, as
// the vector may then move its entries. TextOut and Draw fill in their remaining fields through it
// at once.
CanvasOp& RecordingCanvas::Record(CanvasOp::Kind kind, std::vector<Point> points) {
  CanvasOp op;
  op.kind = kind;
  op.points = std::move(points);
  op.pen = pen;
  op.brush = brush;
  op.font = font;
  ops.push_back(std::move(op));
  return ops.back();
}

void RecordingCanvas::DoMoveTo(int x, int y) { Record(CanvasOp::Kind::MoveTo, {{x, y}}); }
void RecordingCanvas::DoLine(Point from, Point to) { Record(CanvasOp::Kind::LineTo, {from, to}); }
void RecordingCanvas::Polyline(const std::vector<Point>& points) { Record(CanvasOp::Kind::Polyline, points); }
void RecordingCanvas::Polygon(const std::vector<Point>& points) { Record(CanvasOp::Kind::Polygon, points); }

void RecordingCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  Record(CanvasOp::Kind::Ellipse, {{x1, y1}, {x2, y2}});
}

void RecordingCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  Record(CanvasOp::Kind::Rectangle, {{x1, y1}, {x2, y2}});
}

void RecordingCanvas::FillRect(int x1, int y1, int x2, int y2) {
  Record(CanvasOp::Kind::FillRect, {{x1, y1}, {x2, y2}});
}

void RecordingCanvas::TextOut(int x, int y, const std::string& text) {
  Extent e = TextExtent(text);
  CanvasOp& op = Record(CanvasOp::Kind::TextOut, {{x, y}});
  op.text = text;
  op.extent = e;
}

Extent RecordingCanvas::TextExtent(const std::string& text) {
  long chars = 0;
  // UTF-8 continuation bytes have the top bits 10 and are skipped, so "né", three bytes, counts as
  // 2 characters: at size 10 it is 12 wide and 12 high.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++chars;  // count lead bytes only
  return {int(std::lround(0.6 * font.size * double(chars))), int(std::lround(1.2 * font.size))};
}

void RecordingCanvas::Draw(int x, int y, Bitmap& bitmap) {
  CanvasOp& op = Record(CanvasOp::Kind::Draw, {{x, y}});
  op.extent = {bitmap.Width(), bitmap.Height()};
  // Only the address is kept, so the bitmap must outlive any use of this pointer; the size above
  // is a copy.
  op.bitmap = &bitmap;
}

std::unique_ptr<Bitmap> RecordingCanvas::NewBitmap(int width, int height) {
  auto b = std::make_unique<RecordingBitmap>(width, height);
  // Passes the resolution on, so that SaveBmp writes that of the canvas the bitmap was made for.
  b->GetCanvas().pixelsPerInch = pixelsPerInch;
  return b;
}

// The pointers lead into ops and may dangle once another operation is recorded.
std::vector<const CanvasOp*> RecordingCanvas::OpsOf(CanvasOp::Kind kind) const {
  std::vector<const CanvasOp*> out;
  for (const CanvasOp& op : ops)
    if (op.kind == kind) out.push_back(&op);
  return out;
}

// SaveBmp converts both sizes to unsigned types, where a negative one would become huge.
RecordingBitmap::RecordingBitmap(int width, int height)
    : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height) {}

namespace {

// The bitmap format stores numbers low byte first; writing them byte by byte gives that on any
// machine.
void Put16(unsigned char* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

void Put32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

}  // namespace

bool RecordingBitmap::SaveBmp(const std::string& path) {
  constexpr uint32_t kHeaderBytes = 14 + 40;
  // Rounds up to a multiple of 4: a width of 5 needs 15 bytes and gets 16. The 64-bit type keeps
  // the size check below from seeing a wrapped product.
  const uint64_t rowBytes = (uint64_t(width_) * 3 + 3) / 4 * 4;
  const uint64_t imageBytes = rowBytes * uint64_t(height_);
  if (kHeaderBytes + imageBytes > 0xFFFFFFFFu) return false;  // the file size field has 32 bits

  unsigned char h[kHeaderBytes] = {};
  // File header.
  h[0] = 'B';
  h[1] = 'M';
  Put32(h + 2, uint32_t(kHeaderBytes + imageBytes));
  Put32(h + 10, kHeaderBytes);  // offset of the pixels
  // Information header; a positive height means the rows run from the bottom up.
  const uint32_t perMetre = uint32_t(std::lround(canvas_.pixelsPerInch / 0.0254));
  Put32(h + 14, 40);
  Put32(h + 18, uint32_t(width_));
  Put32(h + 22, uint32_t(height_));
  Put16(h + 26, 1);   // planes
  Put16(h + 28, 24);  // bits per pixel
  Put32(h + 30, 0);   // no compression
  Put32(h + 34, uint32_t(imageBytes));
  // At 96 pixels per inch this is 96 / 0.0254, rounded to 3780.
  Put32(h + 38, perMetre);
  Put32(h + 42, perMetre);

  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(h, 1, sizeof h, f) == sizeof h;
  // Every row is white; the padding bytes are zero.
  std::vector<unsigned char> row(size_t(rowBytes), 0);
  for (size_t i = 0; i < size_t(width_) * 3; ++i) row[i] = 0xFF;
  // With a width of 0 the row is empty and the file is the header alone.
  for (int r = 0; ok && !row.empty() && r < height_; ++r) ok = std::fwrite(row.data(), 1, row.size(), f) == row.size();
  // Buffered bytes may be written only on closing, so a full disk can first show here; a partly
  // written file is then removed.
  if (std::fclose(f) != 0) ok = false;
  if (!ok) std::remove(path.c_str());
  return ok;
}

}  // namespace tulvo::tk
