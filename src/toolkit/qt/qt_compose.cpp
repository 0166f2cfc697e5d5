#include "toolkit/qt/qt_compose.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "toolkit/parallel.h"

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
inline int64_t FirstAtLeast(int64_t a, int64_t b, int64_t c) {
  const int64_t need = c - a;
  return need <= 0 ? 0 : (need + b - 1) / b;
}

// Paints the pixels of the line that fall in rows [r0, r1) and columns [0, w).
void StrokeRows(const Line& line, int r0, int r1, int w, uchar* bits, qsizetype stride, uint32_t colour) {
  // A copy: the pixels written could, for all the compiler knows, be the line's own fields.
  const Line l = line;
  if (l.rows) {
    const int k0 = std::max(0, r0 - l.first), k1 = std::min(l.count, r1 - l.first);
    if (k0 >= k1) return;
    // The stroker adds the step row after row in 32 bits; so do we.
    int x = int(int64_t(l.minor) + int64_t(k0) * l.step);
    uchar* row = bits + qsizetype(l.first + k0) * stride;
    if (!l.dotted) {
      for (int k = k0; k < k1; ++k, x += l.step, row += stride)
        if (const unsigned c = unsigned(x >> 16); c < unsigned(w)) reinterpret_cast<uint32_t*>(row)[c] = colour;
      return;
    }
    for (int k = k0; k < k1; ++k, x += l.step, row += stride)
      if (const unsigned c = unsigned(x >> 16); c < unsigned(w) && DotOn(l, k)) reinterpret_cast<uint32_t*>(row)[c] = colour;
    return;
  }
  // One pixel a column: the columns in the picture, then those whose row lies in the band (the row moves
  // one way along the line, so they are one stretch).
  int64_t k0 = std::max(0, -l.first), k1 = std::min(l.count, w - l.first);
  if (k0 >= k1) return;
  const int64_t lo = int64_t(r0) * 65536, hi = int64_t(r1) * 65536;
  if (l.step > 0) {
    k0 = std::max(k0, FirstAtLeast(l.minor, l.step, lo));
    k1 = std::min(k1, FirstAtLeast(l.minor, l.step, hi));
  } else if (l.step < 0) {
    // minor + k * step < hi  <=>  -minor + k * -step > -hi  <=>  -minor + k * -step >= 1 - hi
    k0 = std::max(k0, FirstAtLeast(-int64_t(l.minor), -int64_t(l.step), 1 - hi));
    k1 = std::min(k1, FirstAtLeast(-int64_t(l.minor), -int64_t(l.step), 1 - lo));
  } else if ((l.minor >> 16) < r0 || (l.minor >> 16) >= r1) {
    return;
  }
  if (k0 >= k1) return;
  int y = int(int64_t(l.minor) + k0 * l.step);
  uint32_t* at = reinterpret_cast<uint32_t*>(bits) + (l.first + k0);
  const qsizetype words = stride / 4;
  for (int64_t k = k0; k < k1; ++k, y += l.step, ++at)
    if (!l.dotted || DotOn(l, int(k))) at[qsizetype(y >> 16) * words] = colour;
}

void PaintOp(const Op& op, int r0, int r1, int w, uchar* bits, qsizetype stride) {
  switch (op.kind) {
    case Op::Fill: {
      const int top = std::max(op.y, r0), bottom = std::min(op.bottom, r1);
      const int left = std::max(op.x, 0), right = std::min(op.right, w);
      if (left >= right) return;
      for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(bits + qsizetype(y) * stride);
        std::fill(row + left, row + right, op.colour);
      }
      return;
    }
    case Op::Stroke: StrokeRows(op.line, r0, r1, w, bits, stride, op.colour); return;
    case Op::Stamp: {
      // Stretch by stretch of painted pixels, each cut to the picture's columns.
      const Sprite& s = *op.sprite;
      const int sx = op.x + s.left, sy = op.y + s.top;
      const int top = std::max(sy, r0), bottom = std::min(sy + s.height, r1);
      for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(bits + qsizetype(y) * stride);
        const uint32_t* from = s.pixels.data() + size_t(y - sy) * size_t(s.width);
        for (uint32_t k = s.rows[size_t(y - sy)], end = s.rows[size_t(y - sy) + 1]; k < end; ++k) {
          const int first = int(s.spans[k] >> 16), length = int(s.spans[k] & 0xFFFF);
          const int a = std::max(sx + first, 0), b = std::min(sx + first + length, w);
          if (b - a > 8) {
            std::memcpy(row + a, from + (a - sx), size_t(b - a) * sizeof(uint32_t));
          } else {
            // The stretches of a vertex or a label are mostly a few pixels: no call for them.
            for (int x = a; x < b; ++x) row[x] = from[x - sx];
          }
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

// Below this many pixels a run is painted on the calling thread alone; runs of fewer operations than
// kParallelOps are counted on it too.
constexpr size_t kParallelWork = size_t(1) << 18, kParallelOps = 8192;
// The operations are looked at in parts of at least this many (fewer on the calling thread alone), and
// the bands are painted by a thread for every kWorkPerThread pixels at most: a small run is not worth
// waiting for many threads, any of which may find its core taken.
constexpr size_t kOpsPerPart = 8192, kWorkPerThread = size_t(1) << 19;
// A band asks for the operation this many ahead of the one it paints.
constexpr size_t kLookAhead = 16;
// The bands are at least this many rows high.
constexpr int kBandRows = 8;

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

void OpRows(const Op& op, int& top, int& bottom) {
  switch (op.kind) {
    case Op::Fill:
      top = op.y, bottom = op.bottom - 1;
      return;
    case Op::Stroke: {
      const Line& l = op.line;
      if (l.rows) {
        top = l.first, bottom = l.first + l.count - 1;
      } else {
        const int64_t a = int64_t(l.minor) >> 16, b = (int64_t(l.minor) + int64_t(l.count - 1) * l.step) >> 16;
        top = int(std::max<int64_t>(std::min(a, b), INT32_MIN / 2));
        bottom = int(std::min<int64_t>(std::max(a, b), INT32_MAX / 2));
      }
      return;
    }
    case Op::Stamp:
      top = op.y + op.sprite->top, bottom = top + op.sprite->height - 1;
      return;
  }
}

void Paint(uchar* bits, qsizetype stride, int w, int h, const Op* ops, size_t count, int threads) {
  if (count == 0 || w <= 0 || h <= 0) return;
  int bands = std::min(std::max(1, threads) * 2, std::max(1, h / kBandRows));
  if (bands <= 1 || count < kParallelOps) {
    size_t work = 0;
    for (size_t k = 0; k < count && work < kParallelWork; ++k) work += Work(ops[k]);
    if (bands <= 1 || work < kParallelWork) {
      for (size_t k = 0; k < count; ++k) PaintOp(ops[k], 0, h, w, bits, stride);
      return;
    }
  }
  // The rows each operation may paint and how its pixels spread over the rows (evenly, as far as the
  // bands go), found in parts on the threads; the bands then cut the rows where each holds as much work
  // as the next; each part lists its operations that reach each band; and each band paints, part after
  // part, the operations listed for it, in their order.
  const int parts = int(std::min<size_t>(size_t(threads) * 2, (count + kOpsPerPart - 1) / kOpsPerPart));
  std::vector<int> tops(count), bottoms(count);
  std::vector<std::vector<double>> spread(size_t(parts), std::vector<double>(size_t(h) + 1, 0.0));
  std::vector<size_t> partWork(size_t(parts), 0);
  RunTasksPulled(parts, threads, [&](int c) {
    std::vector<double>& d = spread[size_t(c)];
    size_t work = 0;
    for (size_t k = PartBegin(count, parts, c), e = PartBegin(count, parts, c + 1); k < e; ++k) {
      OpRows(ops[k], tops[k], bottoms[k]);
      const int top = std::max(tops[k], 0), bottom = std::min(bottoms[k], h - 1);
      if (bottom < top) continue;
      // Each band an operation meets costs it a little more than its pixels there.
      const size_t pixels = Work(ops[k]);
      work += pixels;
      const double perRow = double(pixels + 16) / double(bottom - top + 1);
      d[size_t(top)] += perRow;
      d[size_t(bottom) + 1] -= perRow;
    }
    partWork[size_t(c)] = work;
  });
  size_t work = 0;
  for (size_t p : partWork) work += p;
  const int painters = int(std::clamp<size_t>(work / kWorkPerThread, 1, size_t(std::max(1, threads))));
  bands = std::min(painters * 2, bands);
  if (work < kParallelWork || bands <= 1) {
    for (size_t k = 0; k < count; ++k) PaintOp(ops[k], 0, h, w, bits, stride);
    return;
  }
  std::vector<int> cut(size_t(bands) + 1, h);
  std::vector<int> bandOf(static_cast<size_t>(h));
  {
    std::vector<double> rows(size_t(h), 0.0);
    double level = 0, total = 0;
    for (int y = 0; y < h; ++y) {
      for (const std::vector<double>& d : spread) level += d[size_t(y)];
      rows[size_t(y)] = std::max(level, 0.0) + 1;
      total += rows[size_t(y)];
    }
    cut[0] = 0;
    double sum = 0;
    int b = 1;
    for (int y = 0; y < h && b < bands; ++y) {
      sum += rows[size_t(y)];
      while (b < bands && sum >= total * b / bands) cut[size_t(b++)] = y + 1;
    }
    for (int band = 0; band < bands; ++band)
      for (int y = cut[size_t(band)]; y < cut[size_t(band) + 1]; ++y) bandOf[size_t(y)] = band;
  }
  std::vector<std::vector<uint32_t>> lists(size_t(parts) * size_t(bands));
  RunTasksPulled(parts, threads, [&](int c) {
    std::vector<uint32_t>* mine = lists.data() + size_t(c) * size_t(bands);
    for (size_t k = PartBegin(count, parts, c), e = PartBegin(count, parts, c + 1); k < e; ++k) {
      const int top = std::max(tops[k], 0), bottom = std::min(bottoms[k], h - 1);
      if (bottom < top) continue;
      for (int b = bandOf[size_t(top)], last = bandOf[size_t(bottom)]; b <= last; ++b) mine[b].push_back(uint32_t(k));
    }
  });
  RunTasksPulled(bands, painters, [&](int b) {
    const int r0 = cut[size_t(b)], r1 = cut[size_t(b) + 1];
    if (r0 >= r1) return;
    for (int c = 0; c < parts; ++c) {
      const std::vector<uint32_t>& list = lists[size_t(c) * size_t(bands) + size_t(b)];
      const size_t length = list.size();
      for (size_t i = 0; i < length; ++i) {
        // A band meets the operations here and there in the run, which is far larger than a core's
        // cache: without a look ahead most of a band's time went waiting for the next operation.
        if (i + kLookAhead < length) __builtin_prefetch(ops + list[i + kLookAhead]);
        PaintOp(ops[list[i]], r0, r1, w, bits, stride);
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
