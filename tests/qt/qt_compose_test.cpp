// The composition paints a run of operations the same on one thread or on many, tile by tile: every
// pixel gets the operations that paint it in the run's order. Each picture is checked against a plain
// painter here that walks the operations one after the other over the whole picture.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "toolkit/qt/qt_compose.h"

namespace tulvo::tk::compose {
namespace {

// The run painted the plain way onto w x h pixels (row by row).
std::vector<uint32_t> PlainPicture(const std::vector<Op>& ops, int w, int h, uint32_t background) {
  std::vector<uint32_t> p(size_t(w) * size_t(h), background);
  auto set = [&](int64_t x, int64_t y, uint32_t c) {
    if (x >= 0 && x < w && y >= 0 && y < h) p[size_t(y) * size_t(w) + size_t(x)] = c;
  };
  for (const Op& op : ops) {
    switch (op.kind) {
      case Op::Fill:
        for (int y = op.y; y < op.bottom; ++y)
          for (int x = op.x; x < op.right; ++x) set(x, y, op.colour);
        break;
      case Op::Stamp: {
        const Sprite& s = *op.sprite;
        for (int r = 0; r < s.height; ++r)
          for (int c = 0; c < s.width; ++c)
            if (const uint32_t v = s.pixels[size_t(r) * size_t(s.width) + size_t(c)]; v != 0)
              set(op.x + s.left + c, op.y + s.top + r, v);
        break;
      }
      case Op::Stroke: {
        // Pixel k of the line lies at first + k along its main axis, at (minor + k * step) >> 16 across
        // it, the sum taken in 32 bits as the stroker takes it; a dotted line paints one pixel in three
        // of its pattern (forwards the first of them, backwards the last).
        const Line& l = op.line;
        for (int k = 0; k < l.count; ++k) {
          const int v = int(uint32_t(l.minor) + uint32_t(k) * uint32_t(l.step));
          const int phase = (l.dashStart + k) % 3;
          if (l.dotted && phase != (l.reverse ? 2 : 0)) continue;
          if (l.rows) set(v >> 16, l.first + k, op.colour);
          else set(l.first + k, v >> 16, op.colour);
        }
        break;
      }
    }
  }
  return p;
}

std::vector<uint32_t> Composed(const std::vector<Op>& ops, int w, int h, uint32_t background, int threads) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(background);
  Paint(image.bits(), image.bytesPerLine(), w, h, ops.data(), ops.size(), threads);
  std::vector<uint32_t> p(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    std::copy(row, row + w, p.begin() + qsizetype(y) * w);
  }
  return p;
}

int PixelsApart(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  int d = 0;
  for (size_t k = 0; k < a.size(); ++k) d += a[k] != b[k];
  return d;
}

// A fill of [x, right) x [y, bottom) in the colour.
Op FillOf(int x, int y, int right, int bottom, uint32_t colour) {
  Op op;
  op.kind = Op::Fill;
  op.colour = colour;
  op.x = x, op.y = y, op.right = right, op.bottom = bottom;
  return op;
}

// A sprite of w x h with holes: painted where (r * 3 + c) % 4 != 0.
Sprite HoledSprite(int w, int h, uint32_t colour) {
  Sprite s;
  s.left = -w / 2, s.top = -h / 2, s.width = w, s.height = h;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) s.pixels.push_back((r * 3 + c) % 4 != 0 ? colour + uint32_t(r) : 0u);
  s.MakeSpans();
  return s;
}

// A long run over a picture of w x h: lines between ends in and far outside the picture (some dotted,
// some of one point), lines along every 16th row and column and the ones beside them (where tiles may
// meet), filled rectangles and sprites across the picture's edges.
std::vector<Op> LongRun(std::mt19937& gen, int w, int h, const std::vector<Sprite>& sprites) {
  auto pick = [&](int k) { return int(gen() % unsigned(k)); };
  auto end = [&](int side) {
    switch (pick(6)) {
      case 0: return pick(200001) - 100000;
      case 1: return pick(side + 100) - 50;
      default: return pick(side);
    }
  };
  const uint32_t colours[] = {0xFF000000u, 0xFF0000FFu, 0xFF808080u, 0xFF00FF00u, 0xFFFF00FFu};
  std::vector<Op> ops;
  auto line = [&](int x1, int y1, int x2, int y2, bool dotted) {
    Op op;
    if (!MakeLine(x1, y1, x2, y2, w, h, dotted, op.line)) return;
    op.kind = Op::Stroke;
    op.colour = colours[pick(5)];
    ops.push_back(op);
  };
  for (int x = 0; x < w; x += 16) {
    line(x, -3, x, h + 3, pick(3) == 0);
    if (x > 0) line(x - 1, h + 2, x - 1 + pick(3) - 1, -2, false);
  }
  for (int y = 0; y < h; y += 16) line(-2, y, w + 2, y + pick(3) - 1, pick(3) == 0);
  for (int k = 0; k < 12000; ++k) {
    const int kind = pick(20);
    if (kind < 16) {
      const int x1 = end(w), y1 = end(h);
      if (pick(30) == 0) line(x1, y1, x1, y1, false);
      else line(x1, y1, end(w), end(h), pick(5) == 0);
    } else if (kind < 18) {
      Op op;
      op.kind = Op::Fill;
      op.colour = colours[pick(5)];
      op.x = pick(w + 20) - 11, op.y = pick(h + 20) - 11;
      op.right = std::min(w + 1, op.x + pick(40)), op.bottom = std::min(h + 1, op.y + pick(40));
      ops.push_back(op);
    } else {
      Op op;
      op.kind = Op::Stamp;
      op.x = pick(w + 20) - 10, op.y = pick(h + 20) - 10;
      op.sprite = &sprites[size_t(pick(int(sprites.size())))];
      ops.push_back(op);
    }
  }
  return ops;
}

TEST(Compose, LongRunsOnManyThreadsAreThePlainPictures) {
  struct Case {
    int w, h, threads;
  };
  // Pictures of many tiles and of one row or one column of tiles, on few threads and on many.
  const Case cases[] = {{400, 300, 2}, {400, 300, 8}, {1000, 800, 15}, {1000, 800, 3},
                        {37, 1500, 6}, {1500, 9, 6},  {250, 250, 64}};
  const std::vector<Sprite> sprites{HoledSprite(7, 5, 0xFF102030u), HoledSprite(40, 3, 0xFF405060u),
                                    HoledSprite(1, 33, 0xFF708090u)};
  const uint32_t background = 0xFFDDEEFFu;
  std::mt19937 gen(91);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " on " + std::to_string(c.threads));
    const std::vector<Op> ops = LongRun(gen, c.w, c.h, sprites);
    const std::vector<uint32_t> plain = PlainPicture(ops, c.w, c.h, background);
    EXPECT_EQ(PixelsApart(Composed(ops, c.w, c.h, background, c.threads), plain), 0);
    EXPECT_EQ(PixelsApart(Composed(ops, c.w, c.h, background, 1), plain), 0);
  }
}

// Runs that paint every pixel many times over, as a network of many lines does: each tile is painted
// from its last operation back, and its first are left out once all its pixels are painted. A fill of
// the whole picture first, of part of it (the pixels of the rest that no line reaches keep the
// background), or none; lines between points inside the picture or near it, a few dotted; a fill, a
// stamp, a line of one point now and then; and in one case a fill of colour 0 (not opaque: then a pixel
// of value 0 is not one still to be painted).
TEST(Compose, RunsThatPaintEveryPixelManyTimesAreThePlainPicture) {
  enum First { Whole, Part, None };
  struct Case {
    int w, h, threads, lines;
    First first;
    bool clearFill;
  };
  const Case cases[] = {{300, 200, 4, 20000, Whole, false}, {300, 200, 4, 20000, Part, false},
                        {300, 200, 4, 20000, None, false},  {1000, 800, 15, 30000, Whole, false},
                        {257, 511, 7, 25000, Part, false},  {300, 200, 4, 20000, Whole, true},
                        {2000, 40, 6, 20000, None, false}};
  const std::vector<Sprite> sprites{HoledSprite(9, 9, 0xFF304050u), HoledSprite(30, 2, 0xFF607080u)};
  const uint32_t background = 0xFF123456u;
  std::mt19937 gen(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " on " + std::to_string(c.threads) +
                 ", first " + std::to_string(int(c.first)) + (c.clearFill ? ", a fill of colour 0" : ""));
    auto pick = [&](int k) { return int(gen() % unsigned(k)); };
    std::vector<Op> ops;
    auto fill = [&](int x, int y, int right, int bottom, uint32_t colour) {
      Op op;
      op.kind = Op::Fill;
      op.colour = colour;
      op.x = x, op.y = y, op.right = right, op.bottom = bottom;
      ops.push_back(op);
    };
    if (c.first == Whole) fill(0, 0, c.w, c.h, 0xFFEEEEEEu);
    if (c.first == Part) fill(c.w / 3, 0, c.w, c.h * 2 / 3, 0xFFEEEEEEu);
    for (int k = 0; k < c.lines; ++k) {
      const int kind = pick(200);
      if (kind == 0) {
        fill(pick(c.w) - 5, pick(c.h) - 5, pick(c.w + 10), pick(c.h + 10), 0xFF000000u | uint32_t(k));
      } else if (kind == 1) {
        Op op;
        op.kind = Op::Stamp;
        op.x = pick(c.w + 20) - 10, op.y = pick(c.h + 20) - 10;
        op.sprite = &sprites[size_t(pick(2))];
        ops.push_back(op);
      } else if (kind == 2 && c.clearFill) {
        fill(pick(c.w), pick(c.h), pick(c.w), pick(c.h), 0u);
      } else {
        const int x1 = pick(c.w + 6) - 3, y1 = pick(c.h + 6) - 3;
        const int x2 = kind == 3 ? x1 : pick(c.w + 6) - 3, y2 = kind == 3 ? y1 : pick(c.h + 6) - 3;
        Op op;
        if (!MakeLine(x1, y1, x2, y2, c.w, c.h, pick(10) == 0, op.line)) continue;
        op.kind = Op::Stroke;
        op.colour = 0xFF000000u | uint32_t(k * 2654435761u >> 8);
        ops.push_back(op);
      }
    }
    const std::vector<uint32_t> plain = PlainPicture(ops, c.w, c.h, background);
    EXPECT_EQ(PixelsApart(Composed(ops, c.w, c.h, background, c.threads), plain), 0);
    EXPECT_EQ(PixelsApart(Composed(ops, c.w, c.h, background, 1), plain), 0);
  }
}

// A run too long to be looked at before its tiles are made, that paints its pixels many times over and
// holds one fill of colour 0 near its end, where the pixels counted so far already decide
// how the run is painted: the fill is still seen (from the back it would be taken for pixels still to
// be painted). On one thread and on several.
TEST(Compose, ALongRunWithAFillOfColourZeroLateIsThePlainPicture) {
  const int w = 600, h = 400, lines = 70000;
  std::mt19937 gen(23);
  auto pick = [&](int k) { return int(gen() % unsigned(k)); };
  std::vector<Op> ops{FillOf(0, 0, w, h, 0xFFEEEEEEu)};
  for (int k = 0; k < lines; ++k) {
    if (k == lines - lines / 20) ops.push_back(FillOf(100, 50, 400, 300, 0));
    Op op;
    if (!MakeLine(pick(w), pick(h), pick(w), pick(h), w, h, false, op.line)) continue;
    op.kind = Op::Stroke;
    op.colour = 0xFF000000u | uint32_t(k * 2654435761u >> 8);
    ops.push_back(op);
  }
  const uint32_t background = 0xFF0A0B0Cu;
  const std::vector<uint32_t> plain = PlainPicture(ops, w, h, background);
  for (int threads : {1, 2, 8}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    EXPECT_EQ(PixelsApart(Composed(ops, w, h, background, threads), plain), 0);
  }
}

// Runs that end in many stamps over the lines, as the labels and vertices of a network come after its
// lines: painted from the back, the sprites' holes let the lines through, and a tile is done with only
// once each of its pixels is painted. Sprites of every width from one pixel to more than a few groups of
// four, cut at the tiles' and the picture's edges, and one wider than 65,535 pixels; on one thread and
// on several.
TEST(Compose, RunsEndingInManyStampsAreThePlainPicture) {
  struct Case {
    int w, h, threads, lines, stamps;
  };
  const Case cases[] = {{300, 200, 4, 20000, 3000}, {1000, 800, 9, 60000, 12000}, {257, 131, 1, 15000, 4000}};
  std::vector<Sprite> sprites;
  for (int width : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 41})
    sprites.push_back(HoledSprite(width, 1 + width % 5 * 3, 0xFF203040u + uint32_t(width) * 0x10101u));
  sprites.push_back(HoledSprite(70000, 2, 0xFF506070u));
  const uint32_t background = 0xFF0A0B0Cu;
  std::mt19937 gen(57);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " on " + std::to_string(c.threads));
    auto pick = [&](int k) { return int(gen() % unsigned(k)); };
    std::vector<Op> ops;
    Op clear;
    clear.kind = Op::Fill;
    clear.colour = 0xFFEEEEEEu;
    clear.right = c.w, clear.bottom = c.h;
    ops.push_back(clear);
    for (int k = 0; k < c.lines; ++k) {
      Op op;
      if (!MakeLine(pick(c.w), pick(c.h), pick(c.w), pick(c.h), c.w, c.h, pick(10) == 0, op.line)) continue;
      op.kind = Op::Stroke;
      op.colour = 0xFF000000u | uint32_t(k * 2654435761u >> 8);
      ops.push_back(op);
    }
    for (int k = 0; k < c.stamps; ++k) {
      Op op;
      op.kind = Op::Stamp;
      op.x = pick(c.w + 60) - 30, op.y = pick(c.h + 20) - 10;
      // The widest sprite now and then, its middle anywhere near the picture.
      const bool wide = pick(500) == 0;
      op.sprite = &sprites[wide ? sprites.size() - 1 : size_t(pick(int(sprites.size()) - 1))];
      ops.push_back(op);
    }
    const std::vector<uint32_t> plain = PlainPicture(ops, c.w, c.h, background);
    EXPECT_EQ(PixelsApart(Composed(ops, c.w, c.h, background, c.threads), plain), 0);
    if (c.threads != 1) EXPECT_EQ(PixelsApart(Composed(ops, c.w, c.h, background, 1), plain), 0);
  }
}

// Stamps painted from the back of sprites 1 to 41 pixels wide (four pixels at a time and the rest one
// by one), each across every side and corner of the picture and across its middle, where tiles meet;
// under them fills of the whole picture enough for the run to be painted from the back. Each sprite has
// holes, through which the stamps before it show, and a colour of its own in every row.
TEST(Compose, StampsFromTheBackClippedAtEverySideAreThePlainPicture) {
  const int w = 200, h = 150;
  const uint32_t background = 0xFF0A0B0Cu;
  for (int sw = 1; sw <= 41; ++sw) {
    SCOPED_TRACE(std::to_string(sw) + " wide");
    const Sprite s = HoledSprite(sw, 1 + sw % 5 * 3, 0xFF203040u + uint32_t(sw) * 0x10101u);
    std::vector<Op> ops;
    for (int k = 0; k < 10; ++k) ops.push_back(FillOf(0, 0, w, h, 0xFF404040u + uint32_t(k)));
    for (int x : {-(s.width - 1), -s.width / 2, 0, 13, w / 2 - 1, w - s.width / 2, w - 1})
      for (int y : {-(s.height - 1), -s.height / 2, 0, h / 2, h - 1}) {
        Op op;
        op.kind = Op::Stamp;
        op.x = x - s.left, op.y = y - s.top;  // the sprite's first pixel at (x, y)
        op.sprite = &s;
        ops.push_back(op);
      }
    const std::vector<uint32_t> plain = PlainPicture(ops, w, h, background);
    EXPECT_EQ(PixelsApart(Composed(ops, w, h, background, 1), plain), 0);
    EXPECT_EQ(PixelsApart(Composed(ops, w, h, background, 4), plain), 0);
  }
}

// Runs painted from the back whose last stretch paints only part of the picture, so that after it some
// tiles are done with and others are still to be painted where the earlier lines reach them: the last
// stretch's lines (steep and flat) all within a band across the middle, or within the picture's left
// half; a fill of the whole picture within the last stretch, whose lines go anywhere (every tile done
// with, the earlier lines left out); and a picture far wider than high, whose grid has more tiles across than a tile row
// can mark. The earlier lines go anywhere, beyond the picture's edges too. On one thread and on several.
TEST(Compose, RunsWhoseLastStretchPaintsPartOfThePictureAreThePlainPicture) {
  enum Last { Band, LeftHalf, WholeFill, Anywhere };
  struct Case {
    int w, h, threads, lines;
    Last last;
  };
  const Case cases[] = {{1000, 800, 8, 40000, Band},      {1000, 800, 5, 40000, LeftHalf},
                        {640, 480, 8, 30000, WholeFill},  {9000, 16, 8, 4000, Anywhere},
                        {1000, 800, 1, 40000, LeftHalf}};
  const uint32_t background = 0xFF0D0E0Fu;
  std::mt19937 gen(91);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " on " + std::to_string(c.threads) +
                 ", last stretch " + std::to_string(int(c.last)));
    auto pick = [&](int k) { return int(gen() % unsigned(k)); };
    std::vector<Op> ops{FillOf(0, 0, c.w, c.h, 0xFFEEEEEEu)};
    auto line = [&](int x1, int y1, int x2, int y2, int k) {
      Op op;
      if (!MakeLine(x1, y1, x2, y2, c.w, c.h, pick(10) == 0, op.line)) return;
      op.kind = Op::Stroke;
      op.colour = 0xFF000000u | uint32_t(k * 2654435761u >> 8);
      ops.push_back(op);
    };
    // The last stretch is the last third of the lines, more than the run's last quarter; the fill of the
    // whole picture lies within the last quarter.
    const int earlier = c.lines - c.lines / 3;
    for (int k = 0; k < c.lines; ++k) {
      if (k == c.lines - c.lines / 5 && c.last == WholeFill) ops.push_back(FillOf(0, 0, c.w, c.h, 0xFF445566u));
      if (k < earlier || c.last == Anywhere || c.last == WholeFill) {
        line(pick(c.w + 40) - 20, pick(c.h + 40) - 20, pick(c.w + 40) - 20, pick(c.h + 40) - 20, k);
      } else if (c.last == Band) {
        const int top = c.h * 3 / 8, side = c.h / 4;
        line(pick(c.w), top + pick(side), pick(c.w), top + pick(side), k);
      } else {
        line(pick(c.w / 2), pick(c.h), pick(c.w / 2), pick(c.h), k);
      }
    }
    const std::vector<uint32_t> plain = PlainPicture(ops, c.w, c.h, background);
    EXPECT_EQ(PixelsApart(Composed(ops, c.w, c.h, background, c.threads), plain), 0);
    if (c.threads != 1) {
      EXPECT_EQ(PixelsApart(Composed(ops, c.w, c.h, background, 1), plain), 0);
    }
  }
}

// A line's sum across its main axis leaves 32 bits (as it may on a picture of more than 32,000 pixels a
// side): from just below 2^31 it wraps round to -2^31 and comes back into the picture from the left,
// on one thread and on several.
TEST(Compose, ALineWhoseSumWrapsRoundIsThePlainPicture) {
  const int w = 4100, h = 40;
  std::vector<Op> ops;
  Op clear;
  clear.kind = Op::Fill;
  clear.colour = 0xFF000000u;
  clear.right = w, clear.bottom = h;
  ops.push_back(clear);
  // Rows of the picture's width beneath them, so that the run is worth the threads.
  for (int y = 0; y < h; ++y) {
    Op op;
    ASSERT_TRUE(MakeLine(0, y, w, y, w, h, false, op.line));
    op.kind = Op::Stroke;
    op.colour = 0xFF0000AAu;
    ops.push_back(op);
  }
  for (int k = 0; k < 9000; ++k) {
    Op op;
    op.kind = Op::Stroke;
    op.colour = 0xFF000000u | uint32_t(k + 1);
    op.line.rows = true;
    op.line.dotted = k % 3 == 0;
    op.line.first = k % 7, op.line.count = h - k % 7;
    op.line.minor = 0x7FF00000 - k % 5 * 0x10000;
    op.line.step = 0x08000000 + k % 11 * 0x10000;
    ops.push_back(op);
  }
  const std::vector<uint32_t> plain = PlainPicture(ops, w, h, 0xFFFFFFFFu);
  int painted = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 64; ++x) painted += plain[size_t(y) * size_t(w) + size_t(x)] != 0xFF0000AAu;
  ASSERT_GT(painted, 10);  // the lines came back into the picture
  for (int threads : {1, 4, 12}) {
    SCOPED_TRACE(threads);
    EXPECT_EQ(PixelsApart(Composed(ops, w, h, 0xFFFFFFFFu, threads), plain), 0);
  }
}

// A shape that paints no pixel gives an empty sprite (no size, no pixels, no stretches), and its stamp
// stays in the run: wherever it lies, in the picture, on a tile's edge or outside, it paints nothing,
// painted from the back in tiles on one thread or several, or forwards as a small run.
TEST(Compose, StampsOfAnEmptySpriteLeaveThePictureAlone) {
  const Sprite empty;  // as a picture of no painted pixel gives it
  const Sprite dot = HoledSprite(3, 3, 0xFF00AA00u);
  const int w = 300, h = 200;
  const uint32_t background = 0xFF445566u;
  std::mt19937 gen(23);
  auto pick = [&](int k) { return int(gen() % unsigned(k)); };
  auto stamp = [](std::vector<Op>& ops, int x, int y, const Sprite* sprite) {
    Op op;
    op.kind = Op::Stamp;
    op.x = x, op.y = y;
    op.sprite = sprite;
    ops.push_back(op);
  };
  struct Case {
    const char* what;
    int lines;  // lines between the stamps, enough for the tiles when many
  };
  const Case cases[] = {{"small run", 0}, {"run over the tiles", 20000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Op> ops;
    // At the corners, on the picture's edges and beyond them, and at each 16th row and column.
    for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, h - 1}, {w, h}, {-1, -1}, {w / 2, -5}, {-100000, 100000}})
      stamp(ops, x, y, &empty);
    for (int k = 0; k < 16 * 13; k += 16) stamp(ops, k, k % h, &empty);
    for (int k = 0; k < c.lines; ++k) {
      Op op;
      if (!MakeLine(pick(w), pick(h), pick(w), pick(h), w, h, pick(10) == 0, op.line)) continue;
      op.kind = Op::Stroke;
      op.colour = 0xFF000000u | uint32_t(k * 2654435761u >> 8);
      ops.push_back(op);
      if (k % 50 == 0) stamp(ops, pick(w + 20) - 10, pick(h + 20) - 10, k % 100 == 0 ? &empty : &dot);
    }
    for (int k = 0; k < 40; ++k) stamp(ops, pick(w + 20) - 10, pick(h + 20) - 10, &empty);
    const std::vector<uint32_t> plain = PlainPicture(ops, w, h, background);
    if (c.lines == 0) {
      int changed = 0;
      for (uint32_t p : plain) changed += p != background;
      ASSERT_EQ(changed, 0);
    }
    for (int threads : {1, 5}) {
      SCOPED_TRACE(threads);
      EXPECT_EQ(PixelsApart(Composed(ops, w, h, background, threads), plain), 0);
    }
  }
}

}  // namespace
}  // namespace tulvo::tk::compose
