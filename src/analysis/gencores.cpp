#include "analysis/gencores.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "analysis/progress.h"
#include "analysis/walks.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "model/vector.h"
#include "run/program.h"
#include "run/sessionlog.h"

namespace tulvo {

namespace {


enum class Kind { Count, InPlusOut, Sum, Max, MaxCount, MaxSum };

struct FunctionSpec {
  const char* name;
  Kind kind;
  int countDir;  // the lines the function looks at (for Count, Sum and Max)
  int walkDir;   // the lines of a removed vertex that lead to the neighbours whose value may drop
};

const FunctionSpec kFunctions[12] = {
    {"Input Degree", Kind::Count, DirIn, DirOut},
    {"Output Degree", Kind::Count, DirOut, DirIn},
    {"All Degree", Kind::Count, DirAll, DirAll},
    {"Input+Output Degree", Kind::InPlusOut, DirAll, DirAll},
    {"Input Sum", Kind::Sum, DirIn, DirOut},
    {"Output Sum", Kind::Sum, DirOut, DirIn},
    {"All Sum", Kind::Sum, DirAll, DirAll},
    {"Input Max", Kind::Max, DirIn, DirOut},
    {"Output Max", Kind::Max, DirOut, DirIn},
    {"All Max", Kind::Max, DirAll, DirAll},
    {"Max(InDeg,OutDeg)", Kind::MaxCount, DirAll, DirAll},
    {"Max(InSum,OutSum)", Kind::MaxSum, DirAll, DirAll},
};

// What a line of a removed vertex is to the neighbour u at its other end.
enum : uint8_t { kIntoOther = 1, kOutOfOther = 2, kEdge = 4 };

// The lines of every vertex in a direction, in the order FirstLineAt walks them, with what each
// computation needs of the line.
struct Walk {
  BigArray<uint64_t> first;
  BigArray<int32_t> other;
  BigArray<double> val;
  BigArray<uint8_t> flags;
  uint64_t Begin(int v) const { return first[size_t(v)]; }
  uint64_t End(int v) const { return first[size_t(v) + 1]; }
};

void BuildWalk(const Network& net, int dir, bool values, bool flags, Walk& w) {
  LineWalks lw;
  CollectLineWalks(net, dir, WalkOrder::AtPointer, values || flags, lw);
  w.first = std::move(lw.first);
  w.other = std::move(lw.other);
  if (!values && !flags) return;
  const size_t total = w.other.size();
  if (values) w.val.resize(total);
  if (flags) w.flags.resize(total);
  for (size_t e = 0; e < total; ++e) {
    if (e + 16 < total) __builtin_prefetch(&net.line(lw.line[e + 16]));
    const Line& L = net.line(lw.line[e]);
    if (values) w.val[e] = L.val;
    if (flags) {
      const int u = w.other[e];
      w.flags[e] = uint8_t((LineComesIn(L, u) ? kIntoOther : 0) | (LineGoesOut(L, u) ? kOutOfOther : 0) |
                           (L.edge ? kEdge : 0));
    }
  }
}

// The lines counted at every vertex: input and output (a loop once in each, an edge in both at both
// ends) and all (a loop once).
void CountLinesPerVertex(const Network& net, BigArray<int32_t>& in, BigArray<int32_t>& out, BigArray<int32_t>& all) {
  const size_t n = size_t(net.dimen);
  in.assign(n + 1, 0);
  out.assign(n + 1, 0);
  all.assign(n + 1, 0);
  ForEachLine(net, [&](LineRef, const Line& L) {
    if (L.i == L.j) {
      ++in[size_t(L.i)];
      ++out[size_t(L.i)];
      ++all[size_t(L.i)];
      return;
    }
    int t, h;
    GetArcEnds(L, t, h);
    ++in[size_t(h)];
    ++out[size_t(t)];
    if (L.edge) {
      ++in[size_t(t)];
      ++out[size_t(h)];
    }
    ++all[size_t(L.i)];
    ++all[size_t(L.j)];
  });
}

// Sums of line values held exactly: integers counting units of 2^scale. A sum recomputed over the lines
// that remain then does not depend on the order in which the others were taken away.
class ExactSums {
 public:
  // False when the values span too wide a range (or one is not finite) for 126 bits.
  bool Prepare(const Network& net) {
    int low = INT_MAX;
    double total = 0;
    bool ok = true;
    ForEachLine(net, [&](LineRef, const Line& L) {
      const double x = L.val;
      if (!std::isfinite(x)) {
        ok = false;
        return;
      }
      if (x == 0) return;
      int e;
      const double m = std::frexp(std::fabs(x), &e);  // |x| = m * 2^e, 0.5 <= m < 1
      const uint64_t mantissa = uint64_t(std::ldexp(m, 53));
      low = std::min(low, e - 53 + __builtin_ctzll(mantissa));
      total += 2 * std::fabs(x);
    });
    if (!ok) return false;
    if (low == INT_MAX) {
      scale_ = 0;
      down_ = up_ = 1;
      return true;
    }
    int high;
    std::frexp(total, &high);
    scale_ = low;
    // Powers of two within the range of normal doubles scale by a multiplication, which is exact.
    if (scale_ > -1000 && scale_ < 1000) {
      down_ = std::ldexp(1.0, -scale_);
      up_ = std::ldexp(1.0, scale_);
    }
    bits_ = high + 1 - low;
    return bits_ <= 125;
  }
  // The sums fit in 63 bits.
  bool Narrow() const { return bits_ <= 62; }
  int64_t Fixed64(double x) const { return up_ != 0 ? int64_t(x * down_) : int64_t(std::ldexp(x, -scale_)); }
  double Real64(int64_t a) const { return up_ != 0 ? double(a) * up_ : std::ldexp(double(a), scale_); }
  __int128 Fixed(double x) const { return __int128(up_ != 0 ? x * down_ : std::ldexp(x, -scale_)); }
  double Real(__int128 a) const {
    const int64_t small = int64_t(a);
    const double d = __int128(small) == a ? double(small) : double(a);
    return up_ != 0 ? d * up_ : std::ldexp(d, scale_);
  }

 private:
  int scale_ = 0, bits_ = 0;
  double down_ = 0, up_ = 0;
};

// The sums of the values of every vertex's input lines and of its output lines, held exactly where the
// values allow it (in 63 bits, else 126), else as running sums of reals.
class DirectedSums {
 public:
  void Prepare(const Network& net) {
    const size_t n = size_t(net.dimen) + 1;
    mode_ = !exact_.Prepare(net) ? kReal : exact_.Narrow() ? kNarrow : kWide;
    if (mode_ == kNarrow) in64_.assign(n, 0), out64_.assign(n, 0);
    if (mode_ == kWide) in128_.assign(n, 0), out128_.assign(n, 0);
    if (mode_ == kReal) inR_.assign(n, 0), outR_.assign(n, 0);
  }
  void Add(int v, double x, bool in, bool out) { Change(size_t(v), x, in, out, 1); }
  // The values of the walk's entries in the units of the sums.
  void PrepareEntries(const BigArray<double>& val) {
    if (mode_ != kNarrow) return;
    entry64_.resize(val.size());
    for (size_t e = 0; e < val.size(); ++e) entry64_[e] = exact_.Fixed64(val[e]);
  }
  // Takes the line of entry e (value x) away from the sums of v that it counts in.
  void Take(int v, size_t e, double x, bool in, bool out) {
    const size_t i = size_t(v);
    if (mode_ == kNarrow) {
      if (in) in64_[i] -= entry64_[e];
      if (out) out64_[i] -= entry64_[e];
    } else {
      Change(i, x, in, out, -1);
    }
  }
  // The larger of the two sums.
  double Value(int v) const {
    const size_t i = size_t(v);
    switch (mode_) {
      case kNarrow: return exact_.Real64(std::max(in64_[i], out64_[i]));
      case kWide: return exact_.Real(std::max(in128_[i], out128_[i]));
      default: return std::max(inR_[i], outR_[i]);
    }
  }

 private:
  void Change(size_t i, double x, bool in, bool out, int sign) {
    switch (mode_) {
      case kNarrow: {
        const int64_t a = sign * exact_.Fixed64(x);
        if (in) in64_[i] += a;
        if (out) out64_[i] += a;
        break;
      }
      case kWide: {
        const __int128 a = sign * exact_.Fixed(x);
        if (in) in128_[i] += a;
        if (out) out128_[i] += a;
        break;
      }
      default:
        if (in) inR_[i] += sign * x;
        if (out) outR_[i] += sign * x;
        break;
    }
  }
  enum Mode { kReal, kNarrow, kWide } mode_ = kReal;
  ExactSums exact_;
  BigArray<int64_t> in64_, out64_, entry64_;
  BigArray<__int128> in128_, out128_;
  BigArray<double> inR_, outR_;
};

// The binary min-heap of the vertices still present, with the value of each position beside it so that
// the sifts compare neighbouring entries.
class VertexHeap {
 public:
  explicit VertexHeap(int n) : heap_(size_t(n) + 1), value_(size_t(n) + 1), pos_(size_t(n) + 1) {}
  void Place(int64_t i, int32_t x, double hx) {
    heap_[size_t(i)] = x;
    value_[size_t(i)] = hx;
    pos_[size_t(x)] = int32_t(i);
  }
  void SiftDown(int64_t i, int64_t size) {
    const int32_t x = heap_[size_t(i)];
    const double hx = value_[size_t(i)];
    for (;;) {
      int64_t c = 2 * i;
      if (c > size) break;
      if (c + 1 <= size && value_[size_t(c)] > value_[size_t(c) + 1]) ++c;
      if (value_[size_t(c)] >= hx) break;
      Place(i, heap_[size_t(c)], value_[size_t(c)]);
      i = c;
    }
    Place(i, x, hx);
  }
  void SiftUp(int64_t i, double hx) {
    const int32_t x = heap_[size_t(i)];
    while (i > 1 && value_[size_t(i / 2)] > hx) {
      Place(i, heap_[size_t(i / 2)], value_[size_t(i / 2)]);
      i /= 2;
    }
    Place(i, x, hx);
  }
  // Moves position i to the place of its new value within the heap of the given size: up when the value
  // fell, down when it rose.
  void Change(int64_t i, double hx, int64_t size) {
    const double old = value_[size_t(i)];
    value_[size_t(i)] = hx;
    if (hx < old)
      SiftUp(i, hx);
    else if (hx > old)
      SiftDown(i, size);
  }
  int32_t At(int64_t i) const { return heap_[size_t(i)]; }
  double ValueAt(int64_t i) const { return value_[size_t(i)]; }
  int32_t Position(int v) const { return pos_[size_t(v)]; }
  void Remove(int v) { pos_[size_t(v)] = -1; }

 private:
  BigArray<int32_t> heap_;
  BigArray<double> value_;
  BigArray<int32_t> pos_;
};

struct ValueEnd {
  double val;
  int32_t other;
};

}  // namespace

std::string PCoreFunctionName(int f) { return f >= 1 && f <= 12 ? kFunctions[f - 1].name : ""; }

void PeelGeneralizedCores(const Network& net, int f, std::vector<double>& h, ProgressTicker* ticker) {
  const int n = net.dimen;
  h.assign(size_t(n) + 1, 0.0);
  if (f < 1 || f > 12 || n == 0) return;
  const FunctionSpec& spec = kFunctions[f - 1];

  Walk walk;                          // the removal walk
  BigArray<ValueEnd> sorted;          // Max: every vertex's counted lines, largest value first
  BigArray<uint64_t> sortedFirst;     // ... and where each vertex's entries begin
  BigArray<uint64_t> next;            // ... the first entry that may still lead to a vertex present
  BigArray<int32_t> inCount, outCount, allCount;
  DirectedSums sums;

  switch (spec.kind) {
    case Kind::Count:
    case Kind::InPlusOut:
    case Kind::MaxCount: {
      CountLinesPerVertex(net, inCount, outCount, allCount);
      for (int v = 1; v <= n; ++v) {
        const size_t x = size_t(v);
        if (spec.kind == Kind::InPlusOut)
          h[x] = double(inCount[x]) + outCount[x];
        else if (spec.kind == Kind::MaxCount)
          h[x] = std::max(inCount[x], outCount[x]);
        else
          h[x] = spec.countDir == DirIn ? inCount[x] : spec.countDir == DirOut ? outCount[x] : allCount[x];
      }
      if (spec.kind != Kind::MaxCount) {
        inCount = {};
        outCount = {};
      }
      allCount = {};
      BuildWalk(net, spec.walkDir, false, spec.kind != Kind::Count, walk);
      break;
    }
    case Kind::Sum: {
      // Added up in the order of the walk around each vertex.
      Walk counted;
      BuildWalk(net, spec.countDir, true, false, counted);
      for (int v = 1; v <= n; ++v) {
        double s = 0;
        for (uint64_t e = counted.Begin(v); e < counted.End(v); ++e) s += counted.val[e];
        h[size_t(v)] = s;
      }
      if (spec.countDir == spec.walkDir)
        walk = std::move(counted);
      else
        BuildWalk(net, spec.walkDir, true, false, walk);
      break;
    }
    case Kind::Max: {
      Walk counted;
      BuildWalk(net, spec.countDir, true, false, counted);
      sorted.resize(counted.other.size());
      for (size_t e = 0; e < sorted.size(); ++e) sorted[e] = {counted.val[e], counted.other[e]};
      sortedFirst = std::move(counted.first);
      next.assign(sortedFirst.begin(), sortedFirst.end());
      for (int v = 1; v <= n; ++v) {
        auto b = sorted.begin() + int64_t(sortedFirst[size_t(v)]);
        auto e = sorted.begin() + int64_t(sortedFirst[size_t(v) + 1]);
        std::sort(b, e, [](const ValueEnd& a, const ValueEnd& c) { return a.val > c.val; });
        h[size_t(v)] = b != e ? std::max(0.0, b->val) : 0.0;
      }
      if (spec.countDir == spec.walkDir) {
        // Walking all lines: the sorted entries serve as the walk too (the order of the walk does not
        // change the maxima).
        walk.first = sortedFirst;
        walk.other.resize(sorted.size());
        walk.val.resize(sorted.size());
        for (size_t e = 0; e < sorted.size(); ++e) {
          walk.other[e] = sorted[e].other;
          walk.val[e] = sorted[e].val;
        }
      } else {
        BuildWalk(net, spec.walkDir, true, false, walk);
      }
      break;
    }
    case Kind::MaxSum: {
      sums.Prepare(net);
      ForEachLine(net, [&](LineRef, const Line& L) {
        if (L.i == L.j) {
          sums.Add(L.i, L.val, true, true);
          return;
        }
        int t, hd;
        GetArcEnds(L, t, hd);
        sums.Add(hd, L.val, true, L.edge);
        sums.Add(t, L.val, L.edge, true);
      });
      for (int v = 1; v <= n; ++v) h[size_t(v)] = sums.Value(v);
      BuildWalk(net, DirAll, true, true, walk);
      sums.PrepareEntries(walk.val);
      break;
    }
  }

  VertexHeap heap(n);
  for (int i = 1; i <= n; ++i) heap.Place(i, i, h[size_t(i)]);
  for (int i = n / 2; i >= 1; --i) heap.SiftDown(i, n);

  // The new value of neighbour u when the line at entry e of the removed vertex goes.
  auto recomputeMax = [&](int u) {
    uint64_t q = next[size_t(u)];
    const uint64_t end = sortedFirst[size_t(u) + 1];
    while (q < end && heap.Position(sorted[q].other) == -1) ++q;
    next[size_t(u)] = q;
    return q < end ? std::max(0.0, sorted[q].val) : 0.0;
  };

  for (int64_t step = 1; step <= n; ++step) {
    if (ticker) ticker->Check(double(step) / n * 100.0);
    const int v = heap.At(1);
    const int64_t size = n - step;
    if (size >= 1) {
      heap.Place(1, heap.At(size + 1), heap.ValueAt(size + 1));
      heap.SiftDown(1, size);
    }
    heap.Remove(v);
    const double hv = h[size_t(v)];
    const uint64_t end = walk.End(v);
    if (spec.kind == Kind::MaxCount || spec.kind == Kind::MaxSum) {
      // The counters of the neighbours present lose every line of v first, whatever their values, so
      // that a value recomputed at any of v's lines counts none of them (with values of either sign a
      // part of the lines could give a value the whole would not).
      for (uint64_t e = walk.Begin(v); e < end; ++e) {
        const int u = walk.other[e];
        if (u == v || heap.Position(u) == -1) continue;
        const size_t x = size_t(u);
        const uint8_t fl = walk.flags[e];
        if (spec.kind == Kind::MaxCount) {
          if (fl & kIntoOther) --inCount[x];
          if (fl & kOutOfOther) --outCount[x];
        } else {
          sums.Take(u, e, walk.val[e], fl & kIntoOther, fl & kOutOfOther);
        }
      }
    }
    for (uint64_t e = walk.Begin(v); e < end; ++e) {
      if (e + 8 < end) __builtin_prefetch(&h[size_t(walk.other[e + 8])]);
      const int u = walk.other[e];
      if (u == v) continue;
      const int64_t at = heap.Position(u);
      if (at == -1) continue;  // removed: its value is final
      const size_t x = size_t(u);
      if (!(h[x] > hv)) continue;
      double nu;
      switch (spec.kind) {
        case Kind::Count: nu = h[x] - 1; break;
        case Kind::InPlusOut: nu = h[x] - ((walk.flags[e] & kEdge) ? 2 : 1); break;
        case Kind::Sum: nu = h[x] - walk.val[e]; break;
        case Kind::Max: nu = h[x] > walk.val[e] ? h[x] : recomputeMax(u); break;
        case Kind::MaxCount: nu = std::max(inCount[x], outCount[x]); break;
        default: nu = sums.Value(u); break;
      }
      if (hv > nu) nu = hv;
      h[x] = nu;
      // A negative line raises a sum as it goes: such a vertex moves down the heap.
      heap.Change(at, nu, size);
    }
  }
}

bool ComputePCores(Program& p, int f) {
  if (f < 1 || f > 12) {
    ShowWarning(p.dialogs, "Vertex function must be a number from 1 to 12!");
    return false;
  }
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  BeginReport(p, "Generalized Core");
  std::vector<double> h;
  {
    ProgressTicker ticker(p, true);
    PeelGeneralizedCores(net, f, h, &ticker);
    ticker.Finish(n);
  }
  kazvec result = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, n);
  std::copy(h.begin() + 1, h.end(), result->p.begin() + 1);
  result->vsebina = IntToText(result->oznaka_tabele) + ". " + PCoreFunctionName(f) + " Pcore of N" +
                    IntToText(net.oznaka_tabele) + " (" + IntToText(n) + ")";
  AppendToLog(p, "V " + IntToText(result->oznaka_tabele) + " PCORE " + IntToText(net.oznaka_tabele) + " " +
                     IntToText(f) + " (" + IntToText(n) + ")");
  EndReport(p);
  return true;
}

}  // namespace tulvo
