#include "toolkit/qt/qt_compose.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

#include "toolkit/parallel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The clipping below must round as the raster engine's does: products and sums are not fused.
#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

namespace tulvo::tk::compose {

namespace {

// x / y in 16.16 fixed point, as the stroker divides (in 64 bits when x * 65536 would not fit).
int FixedDiv(int x, int y) {
  if (std::abs(x) > 0x7fff) return int(int64_t(x) * (1 << 16) / y);
  return x * (1 << 16) / y;
}

// The dash pattern of a dotted one-pixel pen, in 64ths of a pixel: a dot of 1, a gap of 2.
constexpr int kDashLength = 192;

// Whether step k of a dotted line paints: the pattern's offset at step k is 32 + 64 * phase.
inline bool DotOn(const Line& l, int k) {
  const int phase = (l.dashStart + k) % 3;
  return l.reverse ? phase == 2 : phase == 0;
}

// The smallest whole k >= 0 with a + k * b >= c (b > 0).
// The quotient is taken in double precision, whose division is several times as fast as a 64-bit
// integer one and overlaps the next (here every operation in every tile asks for two), and then set
// right: need and b are far below 2^53, so the double quotient is within one of the true one.
inline int64_t FirstAtLeast(int64_t a, int64_t b, int64_t c) {
  const int64_t need = c - a;
  if (need <= 0) return 0;
  auto k = int64_t(double(need) / double(b));
  if (k * b < need) ++k;
  if (k > 0 && (k - 1) * b >= need) --k;
  return k;
}

// The pixels an operation paints within a rectangle of the picture.
struct Clip {
  int r0, r1, c0, c1;  // rows [r0, r1), columns [c0, c1)
};

// The k in [k0, k1) at which a + k * b lies in [lo, hi), cut from [k0, k1) (a run of them: the value
// moves one way).
inline void KeepWithin(int64_t a, int64_t b, int64_t lo, int64_t hi, int64_t& k0, int64_t& k1) {
  if (b > 0) {
    k0 = std::max(k0, FirstAtLeast(a, b, lo));
    k1 = std::min(k1, FirstAtLeast(a, b, hi));
  } else if (b < 0) {
    // a + k * b < hi  <=>  -a + k * -b > -hi  <=>  -a + k * -b >= 1 - hi
    k0 = std::max(k0, FirstAtLeast(-a, -b, 1 - hi));
    k1 = std::min(k1, FirstAtLeast(-a, -b, 1 - lo));
  } else if (a < lo || a >= hi) {
    k1 = k0;
  }
}

// How a pixel is painted. Over: the colour replaces it. Under (a tile painted from its last operation
// back to its first, its pixels 0 at the start): the colour goes only where no later operation painted,
// and the pixels so painted are counted.
struct Over {
  static void Put(uint32_t& pixel, uint32_t colour) { pixel = colour; }
};
struct Under {
  int64_t fresh = 0;
  void Put(uint32_t& pixel, uint32_t colour) {
    const uint32_t old = pixel;
    fresh += old == 0;
    pixel = old != 0 ? old : colour;
  }
};

// Paints the pixels of the line that fall in the clip. The line is entered at the first pixel of its
// main axis in the clip; the other coordinate cuts that stretch further (it moves one way along the
// line, so the pixels in the clip are one stretch).
template <typename Put>
void StrokeIn(const Line& line, const Clip& clip, uchar* bits, qsizetype stride, uint32_t colour, Put& put) {
  // A copy: the pixels written could, for all the compiler knows, be the line's own fields.
  const Line l = line;
  const int m0 = l.rows ? clip.r0 : clip.c0, m1 = l.rows ? clip.r1 : clip.c1;
  const int n0 = l.rows ? clip.c0 : clip.r0, n1 = l.rows ? clip.c1 : clip.r1;
  int64_t k0 = std::max(0, m0 - l.first), k1 = std::min(l.count, m1 - l.first);
  if (k0 >= k1) return;
  // The stroker adds the step pixel after pixel in 32 bits; so do we. While that stays within 32 bits
  // (as it does for any picture of fewer than 32,000 pixels a side), the other coordinate's stretch in
  // the clip is found at once; else every pixel is tested.
  const int64_t last = int64_t(l.minor) + int64_t(l.count - 1) * l.step;
  const bool exact = last >= INT32_MIN && last <= INT32_MAX;
  if (exact) {
    KeepWithin(l.minor, l.step, int64_t(n0) * 65536, int64_t(n1) * 65536, k0, k1);
    if (k0 >= k1) return;
  }
  int v = int(int64_t(l.minor) + k0 * l.step);
  const unsigned n = unsigned(n0), span = unsigned(n1 - n0);
  // Past 32 bits the sum wraps round, as the stroker's does.
  auto next = [](int value, int step) { return int(unsigned(value) + unsigned(step)); };
  if (l.rows) {
    uchar* row = bits + qsizetype(l.first + k0) * stride;
    if (!l.dotted && exact) {
      for (int64_t k = k0; k < k1; ++k, v += l.step, row += stride)
        put.Put(reinterpret_cast<uint32_t*>(row)[v >> 16], colour);
      return;
    }
    for (int64_t k = k0; k < k1; ++k, v = next(v, l.step), row += stride)
      if (const unsigned c = unsigned(v >> 16); c - n < span && (!l.dotted || DotOn(l, int(k))))
        put.Put(reinterpret_cast<uint32_t*>(row)[c], colour);
    return;
  }
  uint32_t* at = reinterpret_cast<uint32_t*>(bits) + (l.first + k0);
  const qsizetype words = stride / 4;
  if (!l.dotted && exact) {
    for (int64_t k = k0; k < k1; ++k, v += l.step, ++at) put.Put(at[qsizetype(v >> 16) * words], colour);
    return;
  }
  for (int64_t k = k0; k < k1; ++k, v = next(v, l.step), ++at)
    if (const unsigned r = unsigned(v >> 16); r - n < span && (!l.dotted || DotOn(l, int(k))))
      put.Put(at[qsizetype(r) * words], colour);
}

// A sprite's pixels (rows `width` apart, the first at (sx, sy)) painted from the back within the clip:
// a pixel takes the sprite's where it is still unpainted, and the sprite's 0 leaves it so. The rows
// whole, without a branch (a label's rows are many short stretches, each of which cost more to find
// than its pixels; and whether a pixel is still unpainted goes either way), four pixels at a time.
inline void StampUnder(const uint32_t* pixels, int sx, int sy, int width, int height, const Clip& clip, uchar* bits,
                       qsizetype stride, Under& under) {
  const int top = std::max(sy, clip.r0), bottom = std::min(sy + height, clip.r1);
  const int left = std::max(sx, clip.c0), right = std::min(sx + width, clip.c1);
  if (left >= right) return;
  int64_t fresh = 0;
  for (int y = top; y < bottom; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(bits + qsizetype(y) * stride);
    const uint32_t* from = pixels + size_t(y - sy) * size_t(width) + (left - sx);
    int x = left;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i none = zero;  // per lane, minus the pixels that took nothing
    for (; x + 4 <= right; x += 4, from += 4) {
      auto* at = reinterpret_cast<__m128i*>(row + x);
      const __m128i old = _mm_loadu_si128(at);
      const __m128i take =
          _mm_and_si128(_mm_cmpeq_epi32(old, zero), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
      none = _mm_add_epi32(none, _mm_cmpeq_epi32(take, zero));
      _mm_storeu_si128(at, _mm_or_si128(old, take));
    }
    alignas(16) int32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), none);
    fresh += int64_t(x - left) + lanes[0] + lanes[1] + lanes[2] + lanes[3];
#endif
    for (; x < right; ++x, ++from) {
      const uint32_t old = row[x], take = old == 0 ? *from : 0u;
      fresh += take != 0;
      row[x] = old | take;
    }
  }
  under.fresh += fresh;
}

template <typename Put>
void PaintOp(const Op& op, const Clip& clip, uchar* bits, qsizetype stride, Put& put) {
  switch (op.kind) {
    case Op::Fill: {
      const int top = std::max(op.y, clip.r0), bottom = std::min(op.bottom, clip.r1);
      const int left = std::max(op.x, clip.c0), right = std::min(op.right, clip.c1);
      if (left >= right) return;
      for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(bits + qsizetype(y) * stride);
        if constexpr (std::is_same_v<Put, Over>) {
          std::fill(row + left, row + right, op.colour);
        } else {
          for (int x = left; x < right; ++x) put.Put(row[x], op.colour);
        }
      }
      return;
    }
    case Op::Stroke: StrokeIn(op.line, clip, bits, stride, op.colour, put); return;
    case Op::Stamp: {
      // Stretch by stretch of painted pixels, each cut to the clip's columns.
      const Sprite& s = *op.sprite;
      const int sx = op.x + s.left, sy = op.y + s.top;
      if constexpr (!std::is_same_v<Put, Over>) {
        StampUnder(s.pixels.data(), sx, sy, s.width, s.height, clip, bits, stride, put);
        return;
      }
      const int top = std::max(sy, clip.r0), bottom = std::min(sy + s.height, clip.r1);
      for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(bits + qsizetype(y) * stride);
        const uint32_t* from = s.pixels.data() + size_t(y - sy) * size_t(s.width);
        for (uint32_t k = s.rows[size_t(y - sy)], end = s.rows[size_t(y - sy) + 1]; k < end; ++k) {
          const int first = int(s.spans[k] >> 16), length = int(s.spans[k] & 0xFFFF);
          const int a = std::max(sx + first, clip.c0), b = std::min(sx + first + length, clip.c1);
          if (b - a > 8) {
            std::memcpy(row + a, from + (a - sx), size_t(b - a) * sizeof(uint32_t));
            continue;
          }
          // The stretches of a vertex or a label are mostly a few pixels: no call for them.
          for (int x = a; x < b; ++x) put.Put(row[x], from[x - sx]);
        }
      }
      return;
    }
  }
}

// The pixels an operation may paint, for the choice of threads.
size_t Work(const Op& op) {
  switch (op.kind) {
    case Op::Fill: return op.right > op.x && op.bottom > op.y ? size_t(op.right - op.x) * size_t(op.bottom - op.y) : 0;
    case Op::Stroke: return size_t(op.line.count);
    case Op::Stamp: return size_t(op.sprite->width) * size_t(op.sprite->height);
  }
  return 0;
}

// The same, with a fill cut to the picture of w x h.
size_t Painted(const Op& op, int w, int h) {
  if (op.kind != Op::Fill) return Work(op);
  const int64_t across = std::min(op.right, w) - std::max(op.x, 0);
  const int64_t down = std::min(op.bottom, h) - std::max(op.y, 0);
  return across > 0 && down > 0 ? size_t(across * down) : 0;
}

// Whether the operation is a fill or line of colour 0 (which no step should be: its colours are opaque).
bool Clear(const Op& op) { return op.kind != Op::Stamp && op.colour == 0; }

// One step of the stroker's rough clip: the ends (a1, b1) and (a2, b2) moved along the line into
// lo <= a <= hi, a being x or y. False when the line lies wholly on the far side of a bound.
inline bool ClipEnds(double& a1, double& b1, double& a2, double& b2, double lo, double hi) {
  if (a1 < lo) {
    if (a2 <= lo) return false;
    b1 += (b2 - b1) / (a2 - a1) * (lo - a1);
    a1 = lo;
  } else if (a1 > hi) {
    if (a2 >= hi) return false;
    b1 += (b2 - b1) / (a2 - a1) * (hi - a1);
    a1 = hi;
  }
  if (a2 < lo) {
    b2 += (b2 - b1) / (a2 - a1) * (lo - a2);
    a2 = lo;
  } else if (a2 > hi) {
    b2 += (b2 - b1) / (a2 - a1) * (hi - a2);
    a2 = hi;
  }
  return true;
}

// Below this many pixels a run is painted on the calling thread alone, forwards over the whole picture.
// Larger runs are painted in tiles, from the back also on one thread when they paint their pixels many
// times over: most of their pixels are then painted once.
constexpr size_t kParallelWork = size_t(1) << 18;
// The operations are looked at in parts of at least this many (a round of fewer in one part), and
// the tiles are painted by a thread for every kWorkPerThread pixels at most: a small run is not worth
// waiting for many threads, any of which may find its core taken.
constexpr size_t kOpsPerPart = 2048, kWorkPerThread = size_t(1) << 19;
// A tile asks for the fill or stamp, or a stamp's rows, this many steps ahead of the one it paints.
constexpr size_t kLookAhead = 16;
// The picture is painted in tiles, a grid of about kTilesPerThread for each thread, nearly square and
// of whole cache lines wide: a line that crosses the picture meets fewer of them than of bands of rows
// as wide as the picture, and each tile it meets costs it a look (the stretch of it there). A tile
// holds about kTilePixels at most, so that its pixels stay in a core's first cache while it is painted
// from the back (each pixel is read before it is written) and it is done with early: half of a first
// cache of 32 KB, so that the rows of the sprites it stamps and its steps stay there beside them (in
// tiles of the whole 32 KB a labelled network's tiles took about 40 % longer to paint, for about a tenth
// less listing).
constexpr int kTilesPerThread = 2;
constexpr int64_t kTilePixels = 4096;
// A run is painted from the back when it paints at least this many times the picture's pixels; runs of
// fewer operations than kLookedOps are looked at before the tiles are made.
constexpr size_t kBackOver = 6, kLookedOps = 65536;

// The tiles: columns colCut[i] .. colCut[i + 1] - 1 and rows rowCut[j] .. rowCut[j + 1] - 1, tile j *
// across + i; colOf and rowOf give the tile column of each column and the tile row of each row.
struct Grid {
  int across = 1, down = 1;
  std::vector<int> colCut, rowCut, colOf, rowOf;

  Grid(int w, int h, int tiles) {
    across = std::clamp(int(std::lround(std::sqrt(double(tiles) * w / h))), 1, std::max(1, w / 16));
    down = std::clamp((tiles + across - 1) / across, 1, h);
    // Whole cache lines of 16 pixels a tile column (but the last), so that no two threads write one.
    const int side = std::max(16, ((w + across - 1) / across + 15) / 16 * 16);
    across = (w + side - 1) / side;
    colCut.resize(size_t(across) + 1), rowCut.resize(size_t(down) + 1);
    for (int i = 0; i <= across; ++i) colCut[size_t(i)] = std::min(w, i * side);
    for (int j = 0; j <= down; ++j) rowCut[size_t(j)] = int(int64_t(h) * j / down);
    colOf.resize(size_t(w)), rowOf.resize(size_t(h));
    for (int i = 0; i < across; ++i) std::fill(colOf.begin() + colCut[size_t(i)], colOf.begin() + colCut[size_t(i) + 1], i);
    for (int j = 0; j < down; ++j) std::fill(rowOf.begin() + rowCut[size_t(j)], rowOf.begin() + rowCut[size_t(j) + 1], j);
  }
  int Tiles() const { return across * down; }
};

// The tiles still open, by tile row and by tile column, a bit a tile: a line passes at once the slabs of
// tiles across its way where it reaches none of them (in a later round most of its slabs).
struct OpenTiles {
  std::vector<uint64_t> byRow, byCol;  // bit tx of byRow[ty], bit ty of byCol[tx]: tile ty * across + tx
  // Bits a .. b (a <= b < 64).
  static uint64_t Bits(int a, int b) { return (~uint64_t(0) >> (63 - (b - a))) << a; }
};

// Calls meet(t, box) for the tiles t that the operation may paint in a picture of w x h, box holding
// the pixels it may paint there (and maybe in the tiles beside); false when it paints nothing there.
// With open, a line meets only tiles open there (the grid at most 64 tiles each way).
template <typename Meet>
bool ForTiles(const Op& op, int w, int h, const Grid& g, const OpenTiles* open, Meet&& meet) {
  auto box = [&](int top, int bottom, int left, int right) {  // exclusive bottom and right
    top = std::max(top, 0), bottom = std::min(bottom, h), left = std::max(left, 0), right = std::min(right, w);
    if (top >= bottom || left >= right) return false;
    const Clip at{top, bottom, left, right};
    for (int ty = g.rowOf[size_t(top)], ly = g.rowOf[size_t(bottom - 1)]; ty <= ly; ++ty)
      for (int tx = g.colOf[size_t(left)], lx = g.colOf[size_t(right - 1)]; tx <= lx; ++tx)
        meet(ty * g.across + tx, at);
    return true;
  };
  switch (op.kind) {
    case Op::Fill: return box(op.y, op.bottom, op.x, op.right);
    case Op::Stamp: {
      const Sprite& s = *op.sprite;
      const int sx = op.x + s.left, sy = op.y + s.top;
      return box(sy, sy + s.height, sx, sx + s.width);
    }
    case Op::Stroke: {
      // Slab by slab of tiles across the line's main axis, the tiles its other coordinate reaches there.
      const Line& l = op.line;
      const int mainSide = l.rows ? h : w, otherSide = l.rows ? w : h;
      const std::vector<int>& mainOf = l.rows ? g.rowOf : g.colOf;
      const std::vector<int>& mainCut = l.rows ? g.rowCut : g.colCut;
      const std::vector<int>& otherOf = l.rows ? g.colOf : g.rowOf;
      const int64_t k0 = std::max(0, -l.first), k1 = std::min(l.count, mainSide - l.first);
      if (k0 >= k1) return false;
      const int64_t last = int64_t(l.minor) + int64_t(l.count - 1) * l.step;
      const bool exact = last >= INT32_MIN && last <= INT32_MAX;  // as StrokeIn
      bool any = false;
      for (int s = mainOf[size_t(l.first + k0)], e = mainOf[size_t(l.first + k1 - 1)]; s <= e; ++s) {
        const int64_t ka = std::max<int64_t>(k0, mainCut[size_t(s)] - l.first);
        const int64_t kb = std::min<int64_t>(k1, mainCut[size_t(s) + 1] - l.first);
        int64_t lo = 0, hi = otherSide - 1;
        if (exact) {
          const int64_t va = (int64_t(l.minor) + ka * l.step) >> 16, vb = (int64_t(l.minor) + (kb - 1) * l.step) >> 16;
          lo = std::max<int64_t>(lo, std::min(va, vb)), hi = std::min<int64_t>(hi, std::max(va, vb));
        }
        if (lo > hi) continue;
        any = true;
        const int ma = l.first + int(ka), mb = l.first + int(kb);
        const Clip at = l.rows ? Clip{ma, mb, int(lo), int(hi) + 1} : Clip{int(lo), int(hi) + 1, ma, mb};
        const int ta = otherOf[size_t(lo)], te = otherOf[size_t(hi)];
        if (open != nullptr &&
            ((l.rows ? open->byRow : open->byCol)[size_t(s)] & OpenTiles::Bits(ta, te)) == 0)
          continue;
        for (int t = ta; t <= te; ++t) meet(l.rows ? s * g.across + t : t * g.across + s, at);
      }
      return any;
    }
  }
  return false;
}

}  // namespace

bool MakeLine(int X1, int Y1, int X2, int Y2, int width, int height, bool dotted, Line& line) {
  line = Line{};
  line.dotted = dotted;
  if (X1 == X2 && Y1 == Y2) {  // a point: its pixel, dotted or not
    if (X1 < 0 || X1 >= width || Y1 < 0 || Y1 >= height) return false;
    line.dotted = false;
    line.rows = true;
    line.first = Y1;
    line.count = 1;
    line.minor = X1 * 65536;
    return true;
  }
  double x1 = X1, y1 = Y1, x2 = X2, y2 = Y2;
  // The stroker's rough clip, in floating point, one pixel outside the picture: the columns, then the rows.
  if (!ClipEnds(x1, y1, x2, y2, -1, double(width) + 1)) return false;
  if (!ClipEnds(y1, x1, y2, x2, -1, double(height) + 1)) return false;
  // 26.6 fixed point from here on.
  int fx1 = int(x1 * 64.), fy1 = int(y1 * 64.), fx2 = int(x2 * 64.), fy2 = int(y2 * 64.);
  const int dx = std::abs(fx2 - fx1), dy = std::abs(fy2 - fy1);
  if (dx < dy) {
    if (fy1 > fy2) {
      line.reverse = true;
      std::swap(fy1, fy2);
      std::swap(fx1, fx2);
    }
    const int inc = FixedDiv(fx2 - fx1, fy2 - fy1);
    const int first = (fy1 + 32) >> 6, end = (fy2 + 32) >> 6;
    if (first == end) return false;
    const int round = inc > 0 ? 32 : 0;
    line.rows = true;
    line.first = first;
    line.count = end - first;
    line.minor = fx1 * (1 << 10) + (((first * 64) + round - fy1) * inc >> 6);
    line.step = inc;
  } else {
    if (dx == 0) return false;
    if (fx1 > fx2) {
      line.reverse = true;
      std::swap(fy1, fy2);
      std::swap(fx1, fx2);
    }
    const int inc = FixedDiv(fy2 - fy1, fx2 - fx1);
    const int first = (fx1 + 32) >> 6, end = (fx2 + 32) >> 6;
    if (first == end) return false;
    const int round = inc > 0 ? 32 : 0;
    line.rows = false;
    line.first = first;
    line.count = end - first;
    line.minor = fy1 * (1 << 10) + (((first * 64) + round - fx1) * inc >> 6);
    line.step = inc;
  }
  if (dotted) {
    // The pattern's offset at the first pixel: 32 going forward; from the far end going back.
    int offset = line.reverse ? kDashLength + 32 - 64 * line.count : 32;
    offset %= kDashLength;
    if (offset < 0) offset += kDashLength;
    line.dashStart = (offset - 32) / 64;
  }
  return true;
}

namespace {

// A step of a tile's list: a line with all a tile needs to paint it; for a tile painted from the back,
// a stamp with its sprite's place, size and pixels; else the number of the operation. The tiles read
// their lists from start to end; picking their operations out of the run instead (far larger than a
// core's cache), and the sprites out of the sprites, they mostly waited for them.
struct Step {
  // A line's first, count and minor; a stamp's left and top of its first pixel and its width | height
  // << 16; first: the operation's number for another.
  int32_t first, count, minor;
  uint8_t kind;  // kOther, kStamp, or kLine with kRows, kDotted, kReverse
  uint8_t dashStart;
  union {
    struct {
      int32_t step;
      uint32_t colour;
    } line;
    const uint32_t* pixels;  // a stamp's
  } u;
  static constexpr uint8_t kOther = 0, kLine = 1, kRows = 2, kDotted = 4, kReverse = 8, kStamp = 16;
  int Width() const { return int(uint32_t(minor) & 0xFFFF); }
  int Height() const { return int(uint32_t(minor) >> 16); }
};

// With stamps, a stamp of a sprite of up to 65,535 pixels a side is a step of its own.
Step StepOf(const Op& op, size_t k, bool stamps) {
  Step s{};
  if (op.kind == Op::Stamp && stamps && op.sprite->width > 0 && op.sprite->width <= 0xFFFF &&
      op.sprite->height > 0 && op.sprite->height <= 0xFFFF) {
    const Sprite& sp = *op.sprite;
    s.first = op.x + sp.left, s.count = op.y + sp.top;
    s.minor = int32_t(uint32_t(sp.width) | uint32_t(sp.height) << 16);
    s.kind = Step::kStamp;
    s.u.pixels = sp.pixels.data();
    return s;
  }
  if (op.kind != Op::Stroke) {
    s.first = int32_t(k);
    s.kind = Step::kOther;
    return s;
  }
  const Line& l = op.line;
  s.first = l.first, s.count = l.count, s.minor = l.minor;
  s.u.line.step = l.step;
  s.u.line.colour = op.colour;
  s.kind = uint8_t(Step::kLine | (l.rows ? Step::kRows : 0) | (l.dotted ? Step::kDotted : 0) |
                   (l.reverse ? Step::kReverse : 0));
  s.dashStart = uint8_t(l.dashStart);
  return s;
}

Line LineOf(const Step& s) {
  Line l;
  l.rows = (s.kind & Step::kRows) != 0;
  l.dotted = (s.kind & Step::kDotted) != 0;
  l.reverse = (s.kind & Step::kReverse) != 0;
  l.first = s.first, l.count = s.count, l.minor = s.minor, l.step = s.u.line.step;
  l.dashStart = s.dashStart;
  return l;
}

// Asks for what the step will read from memory other than the tile: a fill's or stamp's operation, or
// the rows of a stamp's sprite within the clip.
inline void Ahead(const Step& s, const Clip& clip, const Op* ops) {
  if (s.kind == Step::kOther) {
    __builtin_prefetch(ops + s.first);
    return;
  }
  if (s.kind != Step::kStamp) return;
  const int width = s.Width();
  const int top = std::max(s.count, clip.r0), bottom = std::min(s.count + s.Height(), clip.r1);
  const int left = std::max(s.first, clip.c0) - s.first;
  for (int y = top; y < bottom; ++y) __builtin_prefetch(s.u.pixels + size_t(y - s.count) * size_t(width) + size_t(left));
}

// The smallest rectangle within `within` that holds every pixel of value 0 (none: an empty one).
Clip Unpainted(const Clip& within, const uchar* bits, qsizetype stride) {
  Clip box{within.r1, within.r0, within.c1, within.c0};
  for (int y = within.r0; y < within.r1; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(bits + qsizetype(y) * stride);
    int a = within.c0;
    while (a < within.c1 && row[a] != 0) ++a;
    if (a == within.c1) continue;
    int b = within.c1 - 1;
    while (row[b] != 0) --b;
    box.r0 = std::min(box.r0, y), box.r1 = y + 1;
    box.c0 = std::min(box.c0, a), box.c1 = std::max(box.c1, b + 1);
  }
  return box;
}

// A tile painted from its last step back to its first, each step only where none after it painted:
// the picture is the same as painted forwards, but once every pixel of the tile is painted the steps
// before are not looked at, and as the unpainted pixels become few, the steps are cut to the rectangle
// round them. The run is looked at in rounds from its end (the steps of a round listed only for the
// tiles still to be painted where the steps reach), so that the steps of a tile done with are not
// listed at all. The pixels no step paints keep what they held.
struct alignas(64) TileUnder {  // a cache line of its own: the tiles beside are painted by other threads
  Clip clip;              // where pixels may still be unpainted; empty once all are painted
  int64_t left = 0;       // unpainted pixels
  int64_t look = 0;       // the count of unpainted pixels at which the rectangle round them is sought
  bool started = false;   // cleared to 0 (and what it held kept, when it may not all be painted)
  std::vector<uint32_t> kept;
  bool Open() const { return clip.r0 < clip.r1; }
};

// Paints the tile's steps of a round (the lists of its parts in order) from the back; with `last`, the
// pixels still unpainted get back what they held.
void PaintTileUnder(TileUnder& tile, const Clip& whole, bool covered, const std::vector<Step>* const* lists,
                    int parts, bool last, const Op* ops, uchar* bits, qsizetype stride) {
  const int width = whole.c1 - whole.c0;
  if (!tile.started) {
    bool any = false;
    for (int c = 0; c < parts && !any; ++c) any = !lists[c]->empty();
    if (!any) return;  // nothing reaches it yet
    tile.started = true;
    if (!covered) tile.kept.resize(size_t(tile.left));
    for (int y = whole.r0; y < whole.r1; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(bits + qsizetype(y) * stride) + whole.c0;
      if (!covered) std::memcpy(tile.kept.data() + size_t(y - whole.r0) * size_t(width), row, size_t(width) * 4);
      std::memset(row, 0, size_t(width) * 4);
    }
  }
  Under under;
  Clip clip = tile.clip;
  const int64_t before = tile.left;
  int64_t left = before, look = tile.look;
  for (int c = parts; c-- > 0 && left > 0;) {
    const std::vector<Step>& list = *lists[c];
    for (size_t i = list.size(); i-- > 0;) {
      if (i >= kLookAhead) Ahead(list[i - kLookAhead], clip, ops);
      const Step& step = list[i];
      if (step.kind == Step::kStamp)
        StampUnder(step.u.pixels, step.first, step.count, step.Width(), step.Height(), clip, bits, stride, under);
      else if (step.kind != Step::kOther)
        StrokeIn(LineOf(step), clip, bits, stride, step.u.line.colour, under);
      else
        PaintOp(ops[step.first], clip, bits, stride, under);
      left = before - under.fresh;
      if (left <= look) {
        if (left == 0) break;
        clip = Unpainted(clip, bits, stride);
        look = left / 8;
      }
    }
  }
  tile.clip = left == 0 ? Clip{0, 0, 0, 0} : clip;
  tile.left = left, tile.look = look;
  if (left == 0 || !last) return;
  for (int y = clip.r0; y < clip.r1; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(bits + qsizetype(y) * stride);
    const uint32_t* from = tile.kept.data() + size_t(y - whole.r0) * size_t(width) - whole.c0;
    for (int x = clip.c0; x < clip.c1; ++x)
      if (row[x] == 0) row[x] = from[x];
  }
}

}  // namespace

void Paint(uchar* bits, qsizetype stride, int w, int h, const Op* ops, size_t count, int threads) {
  if (count == 0 || w <= 0 || h <= 0) return;
  const Clip whole{0, h, 0, w};
  auto alone = [&] {
    Over over;
    for (size_t k = 0; k < count; ++k) PaintOp(ops[k], whole, bits, stride, over);
  };
  threads = std::max(threads, 1);
  // A run of fewer operations than kLookedOps is looked at whole here: whether it is worth the threads,
  // and whether it is to be painted from the back: when it paints its pixels often enough over (a sparse
  // picture on its background is painted forwards, in fewer and larger tiles) and holds no fill or line
  // of colour 0, which painting from the back would take for a pixel still to be painted (the colours
  // are opaque, so that should not happen). A larger run is looked at with its first round's lists.
  bool back = true, looked = false;
  int painters = threads;
  if (count < kLookedOps) {
    size_t work = 0;
    bool clear = false;
    for (size_t k = 0; k < count; ++k) work += Painted(ops[k], w, h), clear |= Clear(ops[k]);
    if (work < kParallelWork) return alone();
    back = !clear && work >= kBackOver * size_t(w) * size_t(h);
    painters = int(std::clamp<size_t>(work / kWorkPerThread, 1, size_t(threads)));
    looked = true;
  }
  const Grid grid(w, h,
                  back ? int(std::clamp<int64_t>(int64_t(w) * h / kTilePixels, threads * kTilesPerThread, 4096))
                       : threads * kTilesPerThread);
  const int tiles = grid.Tiles();
  if (tiles <= 1) return alone();
  auto tileClip = [&](int t) {
    const size_t ty = size_t(t / grid.across), tx = size_t(t % grid.across);
    return Clip{grid.rowCut[ty], grid.rowCut[ty + 1], grid.colCut[tx], grid.colCut[tx + 1]};
  };
  // The lists are kept from run to run (by the thread that paints), so that their room is not asked for
  // and cleared again at every paint.
  thread_local std::vector<std::vector<Step>> kept;
  std::vector<std::vector<Step>>& lists = kept;
  // Each part of the operations [begin, end) lists, on the threads, those that reach each tile where
  // want(t, box) holds, in their order (with stamps, as StepOf makes them); then more(part) is called on
  // the same thread.
  auto list = [&](size_t begin, size_t end, int parts, bool stamps, const OpenTiles* open, auto&& want, auto&& more) {
    if (lists.size() < size_t(parts) * size_t(tiles)) lists.resize(size_t(parts) * size_t(tiles));
    RunTasksPulled(parts, threads, [&](int c) {
      std::vector<Step>* mine = lists.data() + size_t(c) * size_t(tiles);
      for (int t = 0; t < tiles; ++t) mine[t].clear();
      const size_t to = begin + PartBegin(end - begin, parts, c + 1);
      for (size_t k = begin + PartBegin(end - begin, parts, c); k < to; ++k) {
        // The step is made once a tile wants it: in a later round most operations reach no tile still
        // to be painted.
        Step step{};
        bool made = false;
        ForTiles(ops[k], w, h, grid, open, [&](int t, const Clip& box) {
          if (!want(t, box)) return;
          if (!made) step = StepOf(ops[k], k, stamps), made = true;
          mine[t].push_back(step);
        });
      }
      more(c);
    });
  };
  auto partsOf = [&](size_t n) {
    return int(std::clamp<size_t>((n + kOpsPerPart - 1) / kOpsPerPart, 1, size_t(threads) * 2));
  };
  auto listsOf = [&](int t, int parts) {
    std::vector<const std::vector<Step>*> mine(static_cast<size_t>(parts));
    for (int c = 0; c < parts; ++c) mine[size_t(c)] = &lists[size_t(c) * size_t(tiles) + size_t(t)];
    return mine;
  };

  // From the back, in two rounds, the last quarter of the run and the rest: the tiles done with in the
  // first (most, where many lines cross) get nothing more listed, the others only the steps that reach
  // where they are still unpainted. (Four rounds listed fewer steps still, but on many threads each
  // round's wait for the last of them cost more than that saved.)
  const size_t starts[] = {count - count / 4, 0};
  std::vector<TileUnder> state(static_cast<size_t>(tiles));
  for (int t = 0; t < tiles; ++t) {
    TileUnder& tile = state[size_t(t)];
    tile.clip = tileClip(t);
    tile.left = int64_t(tile.clip.r1 - tile.clip.r0) * (tile.clip.c1 - tile.clip.c0);
    tile.look = tile.left / 2;
  }
  // A fill of the whole picture first paints every pixel: what the tiles held need not be kept.
  const bool covered =
      ops[0].kind == Op::Fill && ops[0].x <= 0 && ops[0].y <= 0 && ops[0].right >= w && ops[0].bottom >= h;
  size_t end = count;
  for (size_t round = 0; back && round < std::size(starts); ++round) {
    const size_t begin = std::min(starts[round], end);
    const int parts = partsOf(end - begin);
    auto want = [&](int t, const Clip& box) {
      const Clip& c = state[size_t(t)].clip;
      // One test, not four branches that go either way.
      return (box.r0 < c.r1) & (c.r0 < box.r1) & (box.c0 < c.c1) & (c.c0 < box.c1);
    };
    if (round == 0) {
      // With the first round's lists, a run not looked at yet is looked at whole, each part a share of
      // it, as above.
      std::vector<size_t> partWork(size_t(parts), 0);
      std::vector<char> partClear(size_t(parts), 0);
      // The choices ask only whether the pixels painted reach a few bounds: a part stops counting them
      // once its own share reaches the largest (the sprites of the stamps after that are not read).
      const size_t enough =
          std::max({kParallelWork, size_t(threads) * kWorkPerThread, kBackOver * size_t(w) * size_t(h)});
      // Every tile is still wholly unpainted then: an operation is wanted by every tile it reaches.
      list(begin, end, parts, true, nullptr, [](int, const Clip&) { return true; }, [&](int c) {
        if (looked) return;
        size_t work = 0;
        bool clear = false;
        for (size_t k = PartBegin(count, parts, c), e = PartBegin(count, parts, c + 1); k < e; ++k) {
          const Op& op = ops[k];
          if (work < enough) work += Painted(op, w, h);
          clear |= Clear(op);
        }
        partWork[size_t(c)] = work;
        partClear[size_t(c)] = clear;
      });
      if (!looked) {
        size_t work = 0;
        for (size_t p : partWork) work += p;
        if (work < kParallelWork) return alone();
        painters = int(std::clamp<size_t>(work / kWorkPerThread, 1, size_t(threads)));
        if (std::find(partClear.begin(), partClear.end(), 1) != partClear.end()) break;
        // A run that paints its pixels only a few times over (a sparse picture on its background) is
        // painted forwards: from the back, clearing the tiles and testing every pixel before it is
        // painted cost more than the pixels it saves.
        if (work < kBackOver * size_t(w) * size_t(h)) break;
      }
    } else {
      // Nothing more to paint when every tile is painted whole.
      OpenTiles open;
      bool any = false, masks = grid.across <= 64 && grid.down <= 64;
      if (masks) open.byRow.assign(size_t(grid.down), 0), open.byCol.assign(size_t(grid.across), 0);
      for (int t = 0; t < tiles; ++t) {
        if (!state[size_t(t)].Open()) continue;
        any = true;
        if (!masks) continue;
        const int ty = t / grid.across, tx = t % grid.across;
        open.byRow[size_t(ty)] |= uint64_t(1) << tx;
        open.byCol[size_t(tx)] |= uint64_t(1) << ty;
      }
      if (!any) return;
      list(begin, end, parts, true, masks ? &open : nullptr, want, [](int) {});
    }
    const bool last = begin == 0;
    // The tiles with the most steps first, so that none of the long ones is taken up last while the
    // other threads have nothing left to do.
    std::vector<std::pair<size_t, int>> open;
    for (int t = 0; t < tiles; ++t) {
      if (!state[size_t(t)].Open()) continue;
      size_t steps = 0;
      for (int c = 0; c < parts; ++c) steps += lists[size_t(c) * size_t(tiles) + size_t(t)].size();
      open.emplace_back(steps, t);
    }
    std::sort(open.begin(), open.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    RunTasksPulled(int(open.size()), painters, [&](int k) {
      const int t = open[size_t(k)].second;
      PaintTileUnder(state[size_t(t)], tileClip(t), covered, listsOf(t, parts).data(), parts, last, ops, bits,
                     stride);
    });
    if (last) return;
    end = begin;
  }

  // A run with a colour 0, or one that paints its pixels only a few times over: forwards. Each part of
  // the run lists its operations that reach each tile, in their order; then each tile paints, part
  // after part, the operations listed for it. A pixel lies in one tile, so it gets the operations that
  // paint it in the run's order.
  const int parts = partsOf(count);
  list(0, count, parts, false, nullptr, [](int, const Clip&) { return true; }, [](int) {});
  RunTasksPulled(tiles, painters, [&](int t) {
    const Clip clip = tileClip(t);
    Over over;
    for (const std::vector<Step>* mine : listsOf(t, parts)) {
      const std::vector<Step>& steps = *mine;
      const size_t length = steps.size();
      for (size_t i = 0; i < length; ++i) {
        if (i + kLookAhead < length && steps[i + kLookAhead].kind == Step::kOther)
          __builtin_prefetch(ops + steps[i + kLookAhead].first);
        const Step& step = steps[i];
        if (step.kind != Step::kOther) StrokeIn(LineOf(step), clip, bits, stride, step.u.line.colour, over);
        else PaintOp(ops[step.first], clip, bits, stride, over);
      }
    }
  });
}

void Sprite::MakeSpans() {
  spans.clear();
  rows.assign(size_t(height) + 1, 0);
  for (int r = 0; r < height; ++r) {
    const uint32_t* row = pixels.data() + size_t(r) * size_t(width);
    for (int c = 0; c < width;) {
      if (row[c] == 0) {
        ++c;
        continue;
      }
      int e = c;
      while (e < width && row[e] != 0 && e - c < 0xFFFF) ++e;
      spans.push_back(uint32_t(c) << 16 | uint32_t(e - c));
      c = e;
    }
    rows[size_t(r) + 1] = uint32_t(spans.size());
  }
}

Sprite SpriteOf(const QImage& scratch, int x, int y, int w, int h, int anchorX, int anchorY) {
  Sprite s;
  int left = x + w, right = x - 1, top = y + h, bottom = y - 1;
  for (int r = y; r < y + h; ++r) {
    const auto* row = reinterpret_cast<const uint32_t*>(scratch.constScanLine(r));
    for (int c = x; c < x + w; ++c)
      if ((row[c] >> 24) != 0) {
        left = std::min(left, c), right = std::max(right, c);
        top = std::min(top, r), bottom = std::max(bottom, r);
      }
  }
  if (right < left) return s;
  s.left = left - anchorX, s.top = top - anchorY;
  s.width = right - left + 1, s.height = bottom - top + 1;
  s.pixels.resize(size_t(s.width) * size_t(s.height));
  for (int r = top; r <= bottom; ++r) {
    const auto* row = reinterpret_cast<const uint32_t*>(scratch.constScanLine(r));
    uint32_t* out = s.pixels.data() + size_t(r - top) * size_t(s.width);
    for (int c = left; c <= right; ++c) out[c - left] = (row[c] >> 24) != 0 ? (row[c] | 0xFF000000u) : 0;
  }
  s.MakeSpans();
  return s;
}

}  // namespace tulvo::tk::compose
