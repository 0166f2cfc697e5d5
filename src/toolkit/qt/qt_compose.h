// Painting a run of shapes and texts straight into the pixels of a 32-bit picture, as Qt's raster
// engine paints them, with the picture split into tiles over several threads.
//
// Every shape or text of such a run writes opaque colours into a set of pixels that does not depend on
// what is under it, so the run's picture is the same whatever pixels the threads begin with, and each
// tile can be painted by itself, its shapes in their order:
// - a line of a one-pixel pen (solid, or dotted as Qt's DotLine) is stepped here as Qt's cosmetic
//   stroker steps it (the same fixed-point arithmetic, the same clipping at one pixel outside the
//   picture, the same end pixel left out, the same dots);
// - a filled rectangle fills its rectangle;
// - any other shape, and a text on an opaque box, is a sprite: the pixels Qt painted for it once on a
//   scratch picture. The raster engine paints a shape of whole-pixel coordinates the same wherever it
//   lies (it works in fixed point, on whole-pixel offsets), so a sprite stands for every copy of its
//   shape, moved by whole pixels.
#pragma once

#include <QImage>
#include <cstdint>
#include <memory>
#include <vector>

namespace tulvo::tk::compose {

// The pixels a shape paints: colour 0 where it leaves the picture alone (every colour it paints is
// opaque, 0xFF in the high byte). (left, top) is where its first pixel lies from the shape's anchor.
struct Sprite {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<uint32_t> pixels;  // width * height, row by row
  // The stretches of painted pixels of each row: row r's are spans[rows[r] .. rows[r + 1]), each the
  // first column << 16 | the length. Made by MakeSpans.
  std::vector<uint32_t> spans, rows;
  void MakeSpans();
};

// A one-pixel line made ready for stepping: `count` pixels along the main axis from `first`, the other
// coordinate in 16.16 fixed point starting at `minor` and moving by `step`.
struct Line {
  bool rows = false;  // true: one pixel a row (steep); false: one pixel a column
  bool dotted = false, reverse = false;
  int first = 0, count = 0;
  int minor = 0, step = 0;
  int dashStart = 0;  // the dash pattern's offset at the first pixel (dotted only)
};

// The line from (x1, y1) to (x2, y2) on a picture of width x height, as Qt's cosmetic stroker draws it
// with a one-pixel pen; false when it paints no pixel. A line of one point paints that pixel.
bool MakeLine(int x1, int y1, int x2, int y2, int width, int height, bool dotted, Line& line);

// One step of a run. A Fill of no area paints nothing.
struct Op {
  enum Kind : uint8_t { Fill, Stroke, Stamp } kind = Fill;
  uint32_t colour = 0;    // Fill and Stroke: the opaque pixel value
  int x = 0, y = 0;       // Fill: top left; Stamp: the anchor
  int right = 0, bottom = 0;  // Fill: exclusive
  Line line;              // Stroke
  const Sprite* sprite = nullptr;  // Stamp
};

// Paints ops[0, count) in order onto the 32-bit pixels of a picture (rows `stride` bytes apart), on up
// to `threads` threads (the picture cut into tiles of a few thousand pixels, at least two a thread, each
// taken by the next free thread, also on one; small runs on the calling thread alone, forwards). In a
// run that paints its pixels many times over, a tile is painted from its last operation back, each only
// where no later one painted, and its earlier operations are left out once all its pixels are painted;
// the picture is the same. Cost linear in the pixels painted and the
// operations times the tiles each meets.
void Paint(uchar* bits, qsizetype stride, int width, int height, const Op* ops, size_t count, int threads);

// The pixels of a picture drawn with a transparent background (ARGB32 premultiplied), left to right
// and top to bottom from (x, y) of the size w x h, as a sprite anchored at (anchorX, anchorY) of the
// picture: the pixels of alpha 0 are left alone. An empty sprite when nothing was painted.
Sprite SpriteOf(const QImage& scratch, int x, int y, int w, int h, int anchorX, int anchorY);

}  // namespace tulvo::tk::compose
