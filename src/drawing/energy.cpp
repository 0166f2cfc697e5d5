#include "drawing/energy.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <queue>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "analysis/components.h"
#include "analysis/walks.h"
#include "drawing/draw.h"
#include "drawing/drawlay.h"
#include "drawing/paint.h"
#include "model/logline.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/state.h"
#include "model/text.h"
#include "model/vertexprompt.h"
#include "run/program.h"
#include "toolkit/parallel.h"

namespace tulvo {

namespace {

constexpr double kSmall = 0.0005;
constexpr double kInfinite = InfiniteInt;

// ---------------------------------------------------------------- repaints and the interrupt check

void Paint(Program& p, bool offScreen, bool show) {
  if (p.Form8 == nullptr || p.state.DrawWindowOff) return;
  if (offScreen) p.Form8->PaintOffScreen = true;
  DrawNetwork(p, p.Form8->MarkVerticesUsing, show);
}

// The interrupt check, once per iteration, in two halves. Whether it is due: the period has passed, and
// the layout stops at the first interrupt (a stop chosen on purpose) or someone can answer; without a
// display no one answers and the layout goes on to its own end untouched, whatever the clock says.
bool InterruptDue(Program& p) {
  TForm8& f = *p.Form8;
  if (!f.Stopevery30sek1.Checked()) return false;
  if (!(p.clock.Now() - p.LastProgressTime > double(f.InterruptSeconds) / 86400.0)) return false;
  const bool chosen = f.Stopafterfirstinterrupt1.Checked() || p.state.DrawWindowOff;
  return chosen || !p.dialogs.Unattended();
}

// What a due check does: `first` (the repaint), then the stop, or the question and on Yes `yes`. True
// when the layout is to stop.
bool InterruptAct(Program& p, const std::string& prompt, const std::function<void()>& first,
                  const std::function<void()>& yes) {
  const bool chosen = p.Form8->Stopafterfirstinterrupt1.Checked() || p.state.DrawWindowOff;
  first();
  if (chosen) return true;
  if (!AskYesNo(p.dialogs, prompt)) return true;
  p.LastProgressTime = p.clock.Now();
  if (yes) yes();
  return false;
}

// True when the layout is to stop. `first` runs when the period has passed (the repaint, for
// Fruchterman-Reingold also the fit), `yes` after the answer Yes.
bool InterruptStops(Program& p, const std::string& prompt, const std::function<void()>& first,
                    const std::function<void()>& yes) {
  return InterruptDue(p) && InterruptAct(p, prompt, first, yes);
}

// ---------------------------------------------------------------- the iterations beside the repaints
//
// With the drawing window shown, a layout's iterations run on a thread of their own and hand the
// positions of each repaint, and of each interrupt check that is due, to the calling thread, which
// paints them in order meanwhile: the same pictures of the same positions after the same iterations as
// one after the other, and the iterations need not wait for the paints. The window, its menus and the
// questions stay on the calling thread. The iterations touch only their own arrays; they read the
// clock, the interrupt options and the last progress time, which the calling thread reads or changes
// only while they wait for its answer to a due check (painting reads no clock).
//
// While the iterations run, the paints keep to the cores the iterations leave them, one at least: a
// paint spread over cores that the iterations' team works on takes longer than on one core by itself,
// and its threads push the team's members off their cores and hold up the team's steps. The paints
// left when the iterations have ended have every core.
size_t queueLimit = 0;  // ScopedBesideQueue; 0: by the frames' size

class BesidePaints {
 public:
  using Frame = std::vector<double>;
  // put(frame) puts a frame's positions into the vertex records; yesRepaints: an answer Yes repaints
  // with the window brought to the front (Kamada-Kawai); busy: the threads the iterations keep busy.
  BesidePaints(Program& p, std::function<void(const Frame&)> put, std::string prompt, bool yesRepaints, int busy)
      : p_(p), put_(std::move(put)), prompt_(std::move(prompt)), yesRepaints_(yesRepaints), busy_(busy) {}

  // On the iterations' thread: a repaint of these positions, painted in its turn.
  void Repaint(Frame frame) {
    if (here_) {
      put_(frame);
      Paint(p_, true, false);
      return;
    }
    const size_t most = queueLimit > 0 ? queueLimit
                                       : std::max(kLeastFrames, kQueueBytes / std::max<size_t>(1, frame.size() * sizeof(double)));
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return queue_.size() < most || aborted_; });
    if (aborted_) return;
    queue_.push_back({false, std::move(frame)});
    changed_.notify_all();
  }
  // On the iterations' thread: a due interrupt check with these positions; true when the layout is to
  // stop. Waits for the answer.
  bool Interrupt(Frame frame) {
    if (here_) {
      put_(frame);
      return Act();
    }
    std::unique_lock<std::mutex> lock(mutex_);
    if (aborted_) return true;
    queue_.push_back({true, std::move(frame)});
    answered_ = false;
    changed_.notify_all();
    changed_.wait(lock, [&] { return answered_ || aborted_; });
    return aborted_ || stop_;
  }

  // Runs iterate() on a thread of its own and paints what it hands over until it has ended; first(), when
  // given, runs here before the first of those (a picture of the positions the iterations start from).
  // Without a thread to be had, all runs here one after the other.
  void Run(const std::function<void()>& iterate, const std::function<void()>& first = nullptr) {
    std::exception_ptr failed;
    std::thread worker;
    try {
      worker = std::thread([&] {
        try {
          iterate();
        } catch (...) {
          failed = std::current_exception();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
        changed_.notify_all();
      });
    } catch (const std::system_error&) {
      here_ = true;
      if (first) first();
      iterate();
      return;
    }
    try {
      std::optional<tk::ScopedThreadLimit> beside;
      beside.emplace(std::max(1, tk::ThreadCount() - busy_));
      if (first) first();
      for (;;) {
        Item item;
        {
          std::unique_lock<std::mutex> lock(mutex_);
          changed_.wait(lock, [&] { return !queue_.empty() || done_; });
          if (queue_.empty()) break;
          if (done_) beside.reset();
          item = std::move(queue_.front());
          queue_.pop_front();
          changed_.notify_all();
        }
        put_(item.frame);
        if (!item.interrupt) {
          Paint(p_, true, false);
          continue;
        }
        const bool stop = Act();
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = stop;
        answered_ = true;
        changed_.notify_all();
      }
    } catch (...) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        aborted_ = true;
        changed_.notify_all();
      }
      worker.join();
      throw;
    }
    worker.join();
    if (failed) std::rethrow_exception(failed);
  }

 private:
  // A due interrupt check, here: the repaint, the stop or the question; true to stop.
  bool Act() {
    return InterruptAct(
        p_, prompt_, [&] { Paint(p_, true, false); },
        yesRepaints_ ? std::function<void()>([&] { Paint(p_, true, true); }) : std::function<void()>());
  }

  // The frames waiting for their paint: as many as 32 MB hold, and at least 4. The first paints onto a
  // new window take several times as long as the later ones, and paints slow down when the machine is
  // busy: with room for every frame of a layout of a few thousand vertices the iterations never wait
  // for them, and the paints that are behind have the cores to themselves once the iterations ended.
  static constexpr size_t kQueueBytes = size_t(32) << 20, kLeastFrames = 4;
  struct Item {
    bool interrupt = false;
    Frame frame;
  };
  Program& p_;
  std::function<void(const Frame&)> put_;
  std::string prompt_;
  bool yesRepaints_;
  int busy_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Item> queue_;
  bool done_ = false, answered_ = false, stop_ = false, aborted_ = false;
  bool here_ = false;  // no thread: everything on the calling thread
};

// Whether a layout's iterations run beside its repaints: when there are repaints.
bool Beside(const Program& p) { return p.Form8 != nullptr && !p.state.DrawWindowOff; }

// ---------------------------------------------------------------- sums over all vertex pairs
//
// The pair sums run over the lanes of a vector of W vertices (W the width of the processor's vector
// registers: 8 with AVX-512, 4 with AVX2, 2 without): each lane holds one vertex's sums, taken term by
// term in the same order and with the same operations as one vertex alone, so that the result is the
// same to the last digit with any width and on any number of threads. Products and sums are never fused
// here (a fused multiply-add rounds once where the plain code rounds twice).

#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC push_options
#pragma GCC optimize("fp-contract=off", "no-math-errno")
#endif

template <int W>
struct LanesOf;
template <>
struct LanesOf<2> {
  typedef double Type __attribute__((vector_size(2 * sizeof(double))));
};
template <>
struct LanesOf<4> {
  typedef double Type __attribute__((vector_size(4 * sizeof(double))));
};
template <>
struct LanesOf<8> {
  typedef double Type __attribute__((vector_size(8 * sizeof(double))));
};
template <int W>
using Lanes = typename LanesOf<W>::Type;

// Fruchterman-Reingold: disp(v) of the vertices [b, e), each the sum over all other vertices j in
// increasing order of (position(v) - position(j)) * k^2 / |position(v) - position(j)|^2. The term of
// a vertex with itself is +0 and leaves a sum unchanged, so no lane has to skip it. Without z the z
// differences are all 0 and left out.
template <int W, bool WithZ>
[[gnu::always_inline]] inline void RepulsionBody(const double* X, const double* Y, const double* Z, int n,
                                                 double k2, int b, int e, double* dX, double* dY, double* dZ) {
  using V = Lanes<W>;
  for (int v0 = b; v0 < e; v0 += W) {
    V xv, yv, zv;
    for (int l = 0; l < W; ++l) {
      const int v = v0 + l < e ? v0 + l : e - 1;
      xv[l] = X[v], yv[l] = Y[v], zv[l] = WithZ ? Z[v] : 0.0;
    }
    V ax = {}, ay = {}, az = {};
    for (int j = 0; j < n; ++j) {
      const V ex = xv - X[j], ey = yv - Y[j];
      V s = ex * ex + ey * ey;
      V ez = {};
      if constexpr (WithZ) {
        ez = zv - Z[j];
        s = s + ez * ez;
      }
      const V q = k2 / (s + 0.01);
      ax += ex * q;
      ay += ey * q;
      if constexpr (WithZ) az += ez * q;
    }
    for (int l = 0; l < W && v0 + l < e; ++l) {
      dX[v0 + l] = ax[l], dY[v0 + l] = ay[l];
      if constexpr (WithZ) dZ[v0 + l] = az[l];
    }
  }
}

// Kamada-Kawai: the terms of vertex m with respect to the vertices i0 .. i0 + W - 1 (those at and
// beyond n repeat vertex n - 1), each as the plain code computes it; the caller adds them in order and
// leaves out i = m.
template <int W>
struct KamadaKawaiTerms {
  Lanes<W> hxx, hyy, hxy, gx, gy;
};

template <int W>
[[gnu::always_inline]] inline void TermsBody(const double* X, const double* Y, const double* row, int n, double xm,
                                             double ym, double Lx, double Ly, int i0, bool hessian,
                                             KamadaKawaiTerms<W>& t) {
  using V = Lanes<W>;
  V xi, yi, d;
  for (int l = 0; l < W; ++l) {
    const int i = i0 + l < n ? i0 + l : n - 1;
    xi[l] = X[i], yi[l] = Y[i], d[l] = row[i];
  }
  const V dx = xm - xi, dy = ym - yi;
  const V s = dx * dx + dy * dy;
  V c;
  for (int l = 0; l < W; ++l) c[l] = __builtin_sqrt(s[l]);
  c = c < kSmall ? kSmall : c;
  t.gx = dx * (1.0 / d - Lx / c) / d;
  t.gy = dy * (1.0 / d - Ly / c) / d;
  if (hessian) {
    const V c3d = c * c * c * d;
    t.hxx = 1.0 / (d * d) - Lx * dy * dy / c3d;
    t.hyy = 1.0 / (d * d) - Ly * dx * dx / c3d;
    t.hxy = Ly * dx * dy / c3d;
  }
}

// The gradient of m (and with `h` its second derivatives), summed over i = 0 .. n - 1 in order.
template <int W>
[[gnu::always_inline]] inline void SumsBody(const double* X, const double* Y, const double* row, int n, int m,
                                            double Lx, double Ly, double* h, double& sx, double& sy) {
  const double xm = X[m], ym = Y[m];
  double a = 0, b = 0, e = 0, ax = 0, ay = 0;
  KamadaKawaiTerms<W> t;
  for (int i0 = 0; i0 < n; i0 += W) {
    TermsBody<W>(X, Y, row, n, xm, ym, Lx, Ly, i0, h != nullptr, t);
    const int end = i0 + W < n ? W : n - i0;
    for (int l = 0; l < end; ++l) {
      if (i0 + l == m) continue;
      if (h != nullptr) a += t.hxx[l], b += t.hyy[l], e += t.hxy[l];
      ax += t.gx[l], ay += t.gy[l];
    }
  }
  if (h != nullptr) h[0] = a, h[1] = b, h[2] = e;
  sx = ax, sy = ay;
}

// After m moved from (x0, y0) to its place in X, Y: for every j other than m, the term of j with
// respect to m at the old place out of gx(j), gy(j), the term at the new place in, and delta(j) anew.
template <int W>
[[gnu::always_inline]] inline void FollowBody(const double* X, const double* Y, const double* row, int n, int m,
                                              double x0, double y0, double Lx, double Ly, double* gx, double* gy,
                                              double* delta) {
  using V = Lanes<W>;
  const double x1 = X[m], y1 = Y[m];
  for (int j0 = 0; j0 < n; j0 += W) {
    V xj, yj, d, ox, oy;
    for (int l = 0; l < W; ++l) {
      const int j = j0 + l < n ? j0 + l : n - 1;
      xj[l] = X[j], yj[l] = Y[j], d[l] = row[j], ox[l] = gx[j], oy[l] = gy[j];
    }
    V dx = xj - x0, dy = yj - y0;
    V s = dx * dx + dy * dy, c;
    for (int l = 0; l < W; ++l) c[l] = __builtin_sqrt(s[l]);
    c = c < kSmall ? kSmall : c;
    V ax = ox - dx * (1.0 / d - Lx / c) / d;
    V ay = oy - dy * (1.0 / d - Ly / c) / d;
    dx = xj - x1;
    dy = yj - y1;
    s = dx * dx + dy * dy;
    for (int l = 0; l < W; ++l) c[l] = __builtin_sqrt(s[l]);
    c = c < kSmall ? kSmall : c;
    ax += dx * (1.0 / d - Lx / c) / d;
    ay += dy * (1.0 / d - Ly / c) / d;
    const V q = ax * ax + ay * ay;
    for (int l = 0; l < W && j0 + l < n; ++l) {
      if (j0 + l == m) continue;
      gx[j0 + l] = ax[l], gy[j0 + l] = ay[l], delta[j0 + l] = __builtin_sqrt(q[l]);
    }
  }
}

// Each kernel three times: for AVX-512 and for AVX2 where the processor has them, and for any processor,
// each on vectors of its registers' width (a wider generic vector is kept in memory between the steps).
#define TULVO_LANE_KERNELS(suffix, W, attribute)                                                               \
  template <bool WithZ>                                                                                        \
  attribute void Repulsion##suffix(const double* X, const double* Y, const double* Z, int n, double k2, int b, \
                                   int e, double* dX, double* dY, double* dZ) {                                \
    RepulsionBody<W, WithZ>(X, Y, Z, n, k2, b, e, dX, dY, dZ);                                                 \
  }                                                                                                            \
  attribute void Sums##suffix(const double* X, const double* Y, const double* row, int n, int m, double Lx,    \
                              double Ly, double* h, double& sx, double& sy) {                                  \
    SumsBody<W>(X, Y, row, n, m, Lx, Ly, h, sx, sy);                                                           \
  }                                                                                                            \
  attribute void Follow##suffix(const double* X, const double* Y, const double* row, int n, int m, double x0,  \
                                double y0, double Lx, double Ly, double* gx, double* gy, double* delta) {      \
    FollowBody<W>(X, Y, row, n, m, x0, y0, Lx, Ly, gx, gy, delta);                                             \
  }

TULVO_LANE_KERNELS(Wide, 8, __attribute__((target("avx512f"))))
TULVO_LANE_KERNELS(Avx2, 4, __attribute__((target("avx2"))))
TULVO_LANE_KERNELS(Base, 2, )
#undef TULVO_LANE_KERNELS

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC pop_options
#endif

int laneLimit = 2;  // ScopedLayoutLanes

// 2: AVX-512, 1: AVX2, 0: neither (or not allowed).
int LaneKind() {
  static const int best = __builtin_cpu_supports("avx512f") ? 2 : __builtin_cpu_supports("avx2") ? 1 : 0;
  return std::min(best, laneLimit);
}

template <class F>
F Pick(F wide, F avx2, F base) {
  switch (LaneKind()) {
    case 2: return wide;
    case 1: return avx2;
    default: return base;
  }
}

template <bool WithZ>
void Repulsion(const double* X, const double* Y, const double* Z, int n, double k2, int b, int e, double* dX,
               double* dY, double* dZ) {
  Pick(RepulsionWide<WithZ>, RepulsionAvx2<WithZ>, RepulsionBase<WithZ>)(X, Y, Z, n, k2, b, e, dX, dY, dZ);
}

void PairSums(const double* X, const double* Y, const double* row, int n, int m, double Lx, double Ly, double* h,
              double& sx, double& sy) {
  Pick(SumsWide, SumsAvx2, SumsBase)(X, Y, row, n, m, Lx, Ly, h, sx, sy);
}

void FollowMove(const double* X, const double* Y, const double* row, int n, int m, double x0, double y0, double Lx,
                double Ly, double* gx, double* gy, double* delta) {
  Pick(FollowWide, FollowAvx2, FollowBase)(X, Y, row, n, m, x0, y0, Lx, Ly, gx, gy, delta);
}

// ---------------------------------------------------------------- distances

// The symmetric distance matrix of `len` vertices, row-major from 0; InfiniteInt for pairs not joined.
using Matrix = std::unique_ptr<double[]>;

Matrix AllocateMatrix(int len) {
  if (!KamadaKawaiMatrixFits(len)) return nullptr;
  return Matrix(new (std::nothrow) double[size_t(len) * size_t(len)]);
}

// Neighbour lists of local vertices 0..len-1 with the summed line weights per pair (lines of any kind
// and direction between the same two vertices added up, loops left out).
struct WeightedAdjacency {
  std::vector<uint32_t> first;  // len + 1
  std::vector<int> other;
  std::vector<double> weight;
};

// The searches from every vertex fill one row each: the sources spread over the cores, a block of
// sources to a task.
template <class Search>
void FromEverySource(int len, const Search& search) {
  constexpr int kBlock = 16;
  const int blocks = (len + kBlock - 1) / kBlock;
  tk::RunTasksPulled(blocks, len < 256 ? 1 : tk::ThreadCount(), [&](int k) {
    typename Search::Work work(len);
    for (int s = k * kBlock; s < std::min(len, (k + 1) * kBlock); ++s) search(s, work);
  });
}

// Breadth-first distances from every vertex over the neighbour lists (unweighted). Cost O(len * m).
void BreadthFirstDistances(const WeightedAdjacency& a, int len, double* D) {
  struct Search {
    struct Work {
      std::vector<int> queue;
      explicit Work(int len) : queue(size_t(len) + 1) {}
    };
    const WeightedAdjacency& a;
    int len;
    double* D;
    void operator()(int s, Work& w) const {
      double* row = D + size_t(s) * size_t(len);
      std::fill(row, row + len, -1.0);
      row[s] = 0;
      size_t head = 0, tail = 0;
      w.queue[tail++] = s;
      while (head < tail) {
        const int b = w.queue[head++];
        const double next = row[b] + 1;
        for (uint32_t k = a.first[size_t(b)]; k < a.first[size_t(b) + 1]; ++k) {
          const int c = a.other[k];
          if (row[c] < 0) {
            row[c] = next;
            w.queue[tail++] = c;
          }
        }
      }
      for (int c = 0; c < len; ++c)
        if (row[c] <= 0) row[c] = kInfinite;
      row[s] = 0;
    }
  };
  FromEverySource(len, Search{a, len, D});
}

// Shortest path sums over the summed line weights from every vertex (the closure of the direct
// distances: one search per vertex instead of the triple loop, the same distances). Cost
// O(len * m log m).
void ShortestPathDistances(const WeightedAdjacency& a, int len, double* D) {
  using Item = std::pair<double, int>;
  struct Search {
    struct Work {
      std::priority_queue<Item, std::vector<Item>, std::greater<Item>> heap;
      explicit Work(int) {}
    };
    const WeightedAdjacency& a;
    int len;
    double* D;
    void operator()(int s, Work& w) const {
      auto& heap = w.heap;
      double* row = D + size_t(s) * size_t(len);
      std::fill(row, row + len, kInfinite);
      row[s] = 0;
      heap.push({0.0, s});
      while (!heap.empty()) {
        const auto [d, b] = heap.top();
        heap.pop();
        if (d > row[b]) continue;
        for (uint32_t k = a.first[size_t(b)]; k < a.first[size_t(b) + 1]; ++k) {
          const int c = a.other[k];
          const double nd = d + a.weight[k];
          if (nd < row[c]) {
            row[c] = nd;
            heap.push({nd, c});
          }
        }
      }
    }
  };
  FromEverySource(len, Search{a, len, D});
}

// The neighbour lists of the vertices `local` (global numbers, local index = position) of the network.
// Under line values each pair's weight is the sum of its lines' values (at least 0.1 each), times
// `meetings` (2 when each line counts from both ends), inverted under Similarities.
WeightedAdjacency BuildAdjacency(const Network& net, const std::vector<int>& localOf, int len, char mode,
                                 double meetings) {
  WeightedAdjacency a;
  // Pairs (a < b, local) with their summed values.
  std::vector<std::pair<uint64_t, double>> pairs;
  ForEachLine(net, [&](LineRef, const Line& L) {
    if (L.i == L.j) return;
    const int u = localOf[size_t(L.i)], v = localOf[size_t(L.j)];
    if (u < 0 || v < 0) return;
    const double val = L.val > 0.1 ? L.val : 0.1;
    const uint64_t lo = uint64_t(std::min(u, v)), hi = uint64_t(std::max(u, v));
    pairs.push_back({lo << 32 | hi, val});
  });
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  struct Edge {
    int u, v;
    double w;
  };
  std::vector<Edge> edges;
  for (size_t k = 0; k < pairs.size();) {
    size_t e = k;
    double sum = 0;
    while (e < pairs.size() && pairs[e].first == pairs[k].first) sum += pairs[e++].second;
    double w = sum * meetings;
    if (mode == 's' && w != 0) w = 1 / w;
    edges.push_back({int(pairs[k].first >> 32), int(pairs[k].first & 0xFFFFFFFFu), w});
    k = e;
  }
  a.first.assign(size_t(len) + 1, 0);
  for (const Edge& e : edges) ++a.first[size_t(e.u) + 1], ++a.first[size_t(e.v) + 1];
  for (int v = 0; v < len; ++v) a.first[size_t(v) + 1] += a.first[size_t(v)];
  a.other.resize(edges.size() * 2);
  a.weight.resize(edges.size() * 2);
  std::vector<uint32_t> at(a.first.begin(), a.first.end() - 1);
  for (const Edge& e : edges) {
    a.other[at[size_t(e.u)]] = e.v, a.weight[at[size_t(e.u)]++] = e.w;
    a.other[at[size_t(e.v)]] = e.u, a.weight[at[size_t(e.v)]++] = e.w;
  }
  return a;
}

// Fills D for the local vertices; returns Dmax, the largest finite distance of two different vertices.
double Distances(const Network& net, const std::vector<int>& localOf, int len, char mode, double meetings,
                 double* D) {
  const WeightedAdjacency a = BuildAdjacency(net, localOf, len, mode, meetings);
  if (mode == 'n')
    BreadthFirstDistances(a, len, D);
  else
    ShortestPathDistances(a, len, D);
  double dmax = 0;
  const size_t all = size_t(len) * size_t(len);
  for (size_t k = 0; k < all; ++k)
    if (D[k] < kInfinite && D[k] > dmax) dmax = D[k];
  return dmax;
}

// ---------------------------------------------------------------- the Kamada-Kawai iteration

struct KamadaKawai {
  Program& p;
  int n = 0;
  const double* D = nullptr;
  double Lx = 0, Ly = 0;
  std::vector<double> X, Y, gx, gy, delta;
  std::vector<char> fixed;
  // Puts local coordinates into the vertex records (before a repaint).
  std::function<void(const double* x, const double* y)> store;
  void sync() const { store(X.data(), Y.data()); }
  // How the iterations reach the window: the repaint after iterations 10, 20 and every 30th, and the
  // interrupt check (true: stop). Made by RunKamadaKawai.
  std::function<void()> repaint;
  std::function<bool()> stops;
  std::string prompt = "Still want to continue?";
  bool interrupted = false;
  uint64_t iterations = 0;

  explicit KamadaKawai(Program& prog) : p(prog) {}

  void Gradient(int m, double& sx, double& sy) const {
    PairSums(X.data(), Y.data(), D + size_t(m) * size_t(n), n, m, Lx, Ly, nullptr, sx, sy);
  }

  // The second derivatives of m's energy, and with sx also its gradient, at m's position.
  void Hessian(int m, double& hxx, double& hyy, double& hxy, double* sx, double* sy) const {
    double h[3], ax, ay;
    PairSums(X.data(), Y.data(), D + size_t(m) * size_t(n), n, m, Lx, Ly, h, ax, ay);
    hxx = h[0], hyy = h[1], hxy = h[2];
    if (sx != nullptr) *sx = ax, *sy = ay;
  }

  // Runs the iteration; `repaints` for the repaints at iterations 10, 20 and every 30th.
  void Run(bool repaints) {
    gx.assign(size_t(n), 0);
    gy.assign(size_t(n), 0);
    delta.assign(size_t(n), 0);
    {  // every vertex's sum by itself: the vertices spread over the cores
      const int chunk = 64, chunks = (n + chunk - 1) / chunk;
      tk::RunTasksPulled(chunks, n < 512 ? 1 : tk::ThreadCount(), [&](int k) {
        for (int m = k * chunk; m < std::min(n, (k + 1) * chunk); ++m) {
          Gradient(m, gx[size_t(m)], gy[size_t(m)]);
          delta[size_t(m)] = std::sqrt(gx[size_t(m)] * gx[size_t(m)] + gy[size_t(m)] * gy[size_t(m)]);
        }
      });
    }
    int first = 0;
    while (first < n && fixed[size_t(first)]) ++first;
    if (first == n) return;  // every vertex fixed: nothing to move
    const uint64_t limit = 20 * uint64_t(n) * uint64_t(n);
    uint64_t t = 0;
    bool go = true;
    int last = -1, repeats = 0;
    while (t <= limit && go) {
      ++t;
      int m = first;
      for (int i = first + 1; i < n; ++i)
        if (delta[size_t(i)] > delta[size_t(m)] && !fixed[size_t(i)]) m = i;
      if (m == last) {
        if (++repeats > 3) go = false;
      } else {
        repeats = 0;
        last = m;
      }
      if (delta[size_t(m)] < kSmall) {
        go = false;
        continue;
      }
      if (stops()) {
        go = false;
        interrupted = true;
        continue;
      }
      const double x0 = X[size_t(m)], y0 = Y[size_t(m)];
      double hxx, hyy, hxy;
      Hessian(m, hxx, hyy, hxy, nullptr, nullptr);
      for (int step = 0; step < 5; ++step) {
        const double xs = X[size_t(m)], ys = Y[size_t(m)];
        double det = hxx * hyy - hxy * hxy;
        if (std::fabs(det) < kSmall) det = det > 0 ? kSmall : -kSmall;
        const double gxm = gx[size_t(m)], gym = gy[size_t(m)];
        X[size_t(m)] += (gym * hxy - gxm * hyy) / det;
        Y[size_t(m)] += (gxm * hxy - gym * hxx) / det;
        Hessian(m, hxx, hyy, hxy, &gx[size_t(m)], &gy[size_t(m)]);
        delta[size_t(m)] = std::sqrt(gx[size_t(m)] * gx[size_t(m)] + gy[size_t(m)] * gy[size_t(m)]);
        if (std::fabs(X[size_t(m)] - xs) < kSmall && std::fabs(Y[size_t(m)] - ys) < kSmall) break;
      }
      if (repaints && (t % 30 == 0 || t == 10 || t == 20) && !p.state.DrawWindowOff) repaint();
      // The other vertices' gradients follow m's move: one term out, one term in.
      FollowMove(X.data(), Y.data(), D + size_t(m) * size_t(n), n, m, x0, y0, Lx, Ly, gx.data(), gy.data(), delta.data());
    }
    iterations = t;
  }
};

// Runs the iterations of kk: beside its repaints when the window is shown, else here; first (the picture
// of the starting positions, when given) before them. before(), when given, runs on the iterations'
// thread before them, beside first (the distances).
void RunKamadaKawai(Program& p, KamadaKawai& kk, const std::function<void()>& first = nullptr,
                    const std::function<void()>& before = nullptr) {
  if (!Beside(p)) {
    if (before) before();
    if (first) first();
    kk.repaint = [&] {
      kk.sync();
      Paint(p, true, false);
    };
    kk.stops = [&] {
      return InterruptStops(
          p, kk.prompt,
          [&] {
            kk.sync();
            Paint(p, true, false);
          },
          [&] {
            kk.sync();
            Paint(p, true, true);
          });
    };
    kk.Run(true);
    return;
  }
  const size_t n = size_t(kk.n);
  BesidePaints paints(
      p, [&](const BesidePaints::Frame& f) { kk.store(f.data(), f.data() + n); }, kk.prompt, true, 1);
  auto frame = [&] {
    BesidePaints::Frame f(2 * n);
    std::copy(kk.X.begin(), kk.X.end(), f.begin());
    std::copy(kk.Y.begin(), kk.Y.end(), f.begin() + std::ptrdiff_t(n));
    return f;
  };
  kk.repaint = [&] { paints.Repaint(frame()); };
  kk.stops = [&] { return InterruptDue(p) && paints.Interrupt(frame()); };
  paints.Run(
      [&] {
        if (before) before();
        kk.Run(true);
      },
      first);
}

// Whether a line of the network joins two different vertices.
bool JoinsTwoVertices(const Network& net) {
  bool joins = false;
  ForEachLine(net, [&](LineRef, const Line& L) { joins = joins || L.i != L.j; });
  return joins;
}

Network* LayoutNetwork(Program& p) {
  Network* net = p.nets.CurrentNetwork;
  if (p.Form8 == nullptr || net == nullptr || !net->HasVertexData() || net->dimen < 1) return nullptr;
  for (int v = 1; v <= net->dimen; ++v)
    if (!net->vd[size_t(v)]) return nullptr;
  return net;
}

void RefuseMatrix(Program& p, int n) {
  ShowWarning(p.dialogs, "Not enough memory for the distances among " + IntToText(n) +
                             " vertices (" + IntToText(int(std::min<uint64_t>(KamadaKawaiMatrixBytes(n) >> 20, InfiniteInt))) +
                             " MB)!");
}

}  // namespace

// ---------------------------------------------------------------- public

ScopedLayoutLanes::ScopedLayoutLanes(int widest) : saved_(laneLimit) { laneLimit = std::clamp(widest, 0, 2); }
ScopedLayoutLanes::~ScopedLayoutLanes() { laneLimit = saved_; }

ScopedBesideQueue::ScopedBesideQueue(size_t frames) : saved_(queueLimit) { queueLimit = std::max<size_t>(frames, 1); }
ScopedBesideQueue::~ScopedBesideQueue() { queueLimit = saved_; }

uint64_t KamadaKawaiMatrixBytes(int n) { return n <= 0 ? 0 : uint64_t(n) * uint64_t(n) * sizeof(double); }

bool KamadaKawaiMatrixFits(int n) {
  const uint64_t bytes = KamadaKawaiMatrixBytes(n);
  if (bytes / sizeof(double) / uint64_t(std::max(n, 1)) != uint64_t(std::max(n, 0))) return false;
  if (bytes > uint64_t(std::numeric_limits<ptrdiff_t>::max())) return false;
  auto fits = [bytes](bool fresh) {
    const tk::MemoryFigures figures = tk::ReadMemoryFigures(fresh);
    if (const auto& m = figures.system; m && m->availablePhysical > 0 && bytes > m->availablePhysical) return false;
    if (const auto& room = figures.process; room && bytes > *room) return false;
    return true;
  };
  // A recent reading given again is lessened by the pages taken since: only fresh figures refuse.
  return fits(false) || fits(true);
}

bool CanLayOut(const Program& p) {
  const Network* net = p.nets.CurrentNetwork;
  return p.Form8 != nullptr && net != nullptr && net->dimen >= 1 && net->dimen <= p.state.MaxVerticesToDraw &&
         net->HasVertexData() && net->l != NoLine;
}

uint64_t LayoutKamadaKawai(Program& p, const std::string& fixedText) {
  Network* net = LayoutNetwork(p);
  if (net == nullptr) return 0;
  TForm8& f = *p.Form8;
  const int n = net->dimen;
  const bool group = fixedText == "G", selected = fixedText == "F";
  if ((group || selected) &&
      (p.Partitions.CurrentPartition == nullptr || p.Partitions.CurrentPartition->dimen < n)) {
    ShowWarning(p.dialogs, "Network and Partition of equal size needed!");
    return 0;
  }
  // Distances.
  Matrix D = AllocateMatrix(n);
  if (!D) {
    RefuseMatrix(p, n);
    return 0;
  }
  std::vector<int> localOf(size_t(n) + 1);
  for (int v = 1; v <= n; ++v) localOf[size_t(v)] = v - 1;
  KamadaKawai kk(p);
  kk.n = n;
  kk.D = D.get();
  const char mode = f.LineValueMode;
  const double wx = f.ViewXMax - f.ViewXMin, wy = f.ViewYMax - f.ViewYMin;
  double dmax = 0;
  // Breadth-first distances are at least 1 between the ends of a line that is no loop, and Dmax with
  // them: so with the window shown they are found on the iterations' thread beside the picture of the
  // starting positions (and the interrupt period starts after them, as here). Otherwise here, first.
  auto distances = [&](bool startPeriod) {
    dmax = Distances(*net, localOf, n, mode, 1.0, D.get());
    kk.Lx = wx / dmax;
    kk.Ly = wy / dmax;
    if (startPeriod) p.LastProgressTime = p.clock.Now();
  };
  const bool beside = mode == 'n' && Beside(p) && JoinsTwoVertices(*net);
  if (!beside) {
    distances(false);
    if (dmax <= 0) return 0;  // no two different vertices joined: no spring has a length
  }
  kk.fixed.assign(size_t(n), 0);
  // Preparation.
  ViewRect saved{f.ViewXMin, f.ViewYMin, f.ViewXMax, f.ViewYMax};
  if (group || selected) {
    clu1& c = *p.Partitions.CurrentPartition;
    int count = 0;
    for (int v = 1; v <= n; ++v)
      if (c.p[size_t(v)] > 0) kk.fixed[size_t(v - 1)] = 1, ++count;
    if (count == n) {
      ShowWarning(p.dialogs, "No vertices in cluster 0 - positions of all vertices are fixed!");
      return 0;
    }
  }
  SetStartingPositions(p, f.StartPositionMode, fixedText, false, f.Givenz1.Checked());
  if (group || selected) {
    f.ViewXMin = f.ViewYMin = 0.001;
    f.ViewXMax = f.ViewYMax = 0.999;
    clu1& c = *p.Partitions.CurrentPartition;
    c.dimen = n;
    c.p.resize(size_t(n) + 1);
    for (int v = 1; v <= n; ++v) c.p[size_t(v)] = c.p[size_t(v)] == INT32_MIN ? INT32_MAX : std::abs(c.p[size_t(v)]);
  } else {
    int pos = 1;
    std::vector<std::string> tokens;
    for (std::string t = ScanRangeToken(fixedText, pos); !t.empty(); t = ScanRangeToken(fixedText, pos))
      tokens.push_back(t);
    for (size_t k = 0; k + 2 < tokens.size(); k += 3) {
      const int v = TextToInt(tokens[k]);
      if (v < 1 || v > n) continue;
      kk.fixed[size_t(v - 1)] = 1;
      net->vd[size_t(v)]->x = TextToReal(tokens[k + 1]);
      net->vd[size_t(v)]->y = TextToReal(tokens[k + 2]);
    }
  }
  // The picture of the starting positions, painted beside the first iterations, unless it is the
  // paint that puts a network never laid out on the circle (vertex 1 at 0, 0), where the layout starts
  // from that circle.
  const bool circled = net->vd[1]->x == 0 && net->vd[1]->y == 0;
  if (circled) Paint(p, false, true);
  if (!beside) p.LastProgressTime = p.clock.Now();
  kk.X.resize(size_t(n));
  kk.Y.resize(size_t(n));
  for (int v = 1; v <= n; ++v) kk.X[size_t(v - 1)] = net->vd[size_t(v)]->x, kk.Y[size_t(v - 1)] = net->vd[size_t(v)]->y;
  kk.store = [net, n](const double* x, const double* y) {
    for (int v = 1; v <= n; ++v) net->vd[size_t(v)]->x = x[v - 1], net->vd[size_t(v)]->y = y[v - 1];
  };
  RunKamadaKawai(p, kk, circled ? std::function<void()>() : std::function<void()>([&] { Paint(p, false, true); }),
                 beside ? std::function<void()>([&] { distances(true); }) : std::function<void()>());
  kk.sync();
  D.reset();
  // Ending.
  if (group) {
    const clu1& c = *p.Partitions.CurrentPartition;
    double xmin = kInfinite, xmax = -kInfinite, ymin = kInfinite, ymax = -kInfinite;
    for (int v = 1; v <= n; ++v) {
      if (c.p[size_t(v)] == AreaNeighbourClass) continue;
      const Vertex& x = *net->vd[size_t(v)];
      xmin = std::min(xmin, x.x), xmax = std::max(xmax, x.x), ymin = std::min(ymin, x.y), ymax = std::max(ymax, x.y);
    }
    xmin -= 0.01, xmax += 0.01, ymin -= 0.01, ymax += 0.01;
    for (int v = 1; v <= n; ++v) {
      if (c.p[size_t(v)] == AreaNeighbourClass) continue;
      Vertex& x = *net->vd[size_t(v)];
      x.x = (x.x - xmin) / (xmax - xmin) * (saved.xmax - saved.xmin) + saved.xmin;
      x.y = (x.y - ymin) / (ymax - ymin) * (saved.ymax - saved.ymin) + saved.ymin;
    }
    f.ViewXMin = saved.xmin, f.ViewYMin = saved.ymin, f.ViewXMax = saved.xmax, f.ViewYMax = saved.ymax;
    return kk.iterations;
  }
  if (selected)
    f.ViewXMin = saved.xmin, f.ViewYMin = saved.ymin, f.ViewXMax = saved.xmax, f.ViewYMax = saved.ymax;
  else
    FitLayoutXY(p);
  Paint(p, true, true);
  return kk.iterations;
}

// ---------------------------------------------------------------- Fruchterman-Reingold

uint64_t LayoutFruchtermanReingold(Program& p, bool threeD) {
  Network* net = LayoutNetwork(p);
  if (net == nullptr) return 0;
  TForm8& f = *p.Form8;
  const int n = net->dimen;
  const double k = std::fabs(f.FruchtFaktor) * 0.62 * std::sqrt(1.0 / n);
  const double k2 = k * k;
  if (!(k > 0) || !std::isfinite(k2) || k2 == 0) {  // a factor of 0 (from a settings file): no spring length
    ShowWarning(p.dialogs, "Optimal distance among vertices must not be 0!");
    return 0;
  }
  SetStartingPositions(p, f.StartPositionMode, " ", threeD, f.Givenz1.Checked());
  double t = 1.0 / 30;
  // Three sets of contiguous arrays (index v - 1) take turns as the positions, the positions before the
  // last move (at the start all 1) and those before the move before it (all 0): the moves write the new
  // positions into the set that is no longer needed while the other vertices still read the old ones.
  const size_t N = size_t(n);
  struct Points {
    std::vector<double> x, y, z;
  };
  Points sets[3] = {{std::vector<double>(N), std::vector<double>(N), std::vector<double>(N)},
                    {std::vector<double>(N, 1.0), std::vector<double>(N, 1.0), std::vector<double>(N, 1.0)},
                    {std::vector<double>(N, 0.0), std::vector<double>(N, 0.0), std::vector<double>(N, 0.0)}};
  Points* pos = &sets[0];
  Points* prev = &sets[1];
  Points* older = &sets[2];
  std::vector<double> dX(N), dY(N), dZ(N);
  auto load = [&] {
    for (int v = 0; v < n; ++v) {
      const Vertex& x = *net->vd[size_t(v) + 1];
      pos->x[size_t(v)] = x.x, pos->y[size_t(v)] = x.y, pos->z[size_t(v)] = x.z;
    }
  };
  auto store = [&] {
    for (int v = 0; v < n; ++v) {
      Vertex& x = *net->vd[size_t(v) + 1];
      x.x = pos->x[size_t(v)], x.y = pos->y[size_t(v)], x.z = pos->z[size_t(v)];
    }
  };
  // The lines once: ends and 1/(k w^2); and at each vertex its ends in the order of the lines (a line
  // adds its term to its second end, then takes it from its first; a loop does both at one vertex).
  struct Spring {
    int a, b;
    double inv;
  };
  struct End {
    size_t spring;
    bool first;  // the vertex is the line's first end: the term is taken away
  };
  std::vector<Spring> springs;
  ForEachLine(*net, [&](LineRef, const Line& L) {
    double w = L.val > 0.1 ? L.val : 0.1;
    if (f.LineValueMode == 'n') w = 1;
    else if (f.LineValueMode == 's') w = 1 / w;
    springs.push_back({L.i - 1, L.j - 1, k * w * w});
  });
  std::vector<size_t> endsFrom(N + 1, 0);
  for (const Spring& s : springs) ++endsFrom[size_t(s.b) + 1], ++endsFrom[size_t(s.a) + 1];
  for (size_t v = 0; v < N; ++v) endsFrom[v + 1] += endsFrom[v];
  std::vector<End> ends(endsFrom[N]);
  {
    std::vector<size_t> at(endsFrom.begin(), endsFrom.end() - 1);
    for (size_t s = 0; s < springs.size(); ++s) {
      ends[at[size_t(springs[s].b)]++] = {s, false};
      ends[at[size_t(springs[s].a)]++] = {s, true};
    }
  }
  // Each axis into the unit cube by itself, as FitLayoutPerAxis does it to the vertex records.
  auto fit = [&] {
    double lo[3] = {InfiniteInt, InfiniteInt, InfiniteInt}, hi[3] = {-InfiniteInt, -InfiniteInt, -InfiniteInt};
    std::vector<double>* axes[3] = {&pos->x, &pos->y, &pos->z};
    for (size_t v = 0; v < N; ++v)
      for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], (*axes[a])[v]), hi[a] = std::max(hi[a], (*axes[a])[v]);
    for (size_t v = 0; v < N; ++v)
      for (int a = 0; a < 3; ++a) {
        double& c = (*axes[a])[v];
        c = (c - (lo[a] - 0.05)) / ((hi[a] + 0.05) - (lo[a] - 0.05));
      }
  };
  load();
  // The same team beside the repaints, which then keep to one core (see BesidePaints).
  tk::ThreadTeam team(n < 256 ? 1 : tk::ThreadCount());
  // Eight chunks or more a member, so that one member held up holds up little; 8 vertices at least.
  const int kChunk = std::max(8, (n / (8 * team.Size()) + 7) / 8 * 8);
  const int chunks = (n + kChunk - 1) / kChunk;
  // Per chunk: whether its vertices moved by at most the limit from the positions two moves ago, and
  // from the last ones.
  std::vector<char> stillOlder(static_cast<size_t>(chunks)), stillPrev(static_cast<size_t>(chunks));
  p.LastProgressTime = p.clock.Now();
  int iteration = 0;
  bool stop = false;
  const double limit = 10 * Epsilon;
  const std::string prompt = "Still want to continue?";
  // How the iterations reach the window (see RunKamadaKawai).
  std::function<void()> repaint;
  std::function<bool()> stops;
  auto iterate = [&] {
    while (iteration < 1000 && !stop) {
      ++iteration;
      // Each vertex's displacement is its own: the repulsion of every pair i < j (disp(i) gains the term
      // of j and disp(j) loses it, which is to say that each vertex adds up the terms of all others seen
      // from itself, in increasing order of the other vertex), then the attraction along its lines in
      // their order, then its move. So the vertices spread over the cores, a chunk to a task, and an
      // iteration is one step of the team.
      const bool flat =
          std::isfinite(pos->z[0]) && std::all_of(pos->z.begin(), pos->z.end(), [&](double z) { return z == pos->z[0]; });
      const double temp = std::sqrt(3 * t * t + 0.01);
      team.Run(chunks, [&](int c) {
        const int b = c * kChunk, e = std::min(n, b + kChunk);
        const double *X = pos->x.data(), *Y = pos->y.data(), *Z = pos->z.data();
        if (flat)
          Repulsion<false>(X, Y, Z, n, k2, b, e, dX.data(), dY.data(), dZ.data());
        else
          Repulsion<true>(X, Y, Z, n, k2, b, e, dX.data(), dY.data(), dZ.data());
        bool sameAsOlder = true, sameAsPrev = true;
        for (int i = b; i < e; ++i) {
          const size_t v = size_t(i);
          double dx = dX[v], dy = dY[v], dz = flat ? 0.0 : dZ[v];
          for (size_t r = endsFrom[v]; r < endsFrom[v + 1]; ++r) {
            const Spring& s = springs[ends[r].spring];
            const double ex = X[size_t(s.a)] - X[size_t(s.b)], ey = Y[size_t(s.a)] - Y[size_t(s.b)],
                         ez = Z[size_t(s.a)] - Z[size_t(s.b)];
            const double q = (ex * ex + ey * ey + ez * ez + 0.01) / s.inv;
            if (ends[r].first)
              dx -= ex * q, dy -= ey * q, dz -= ez * q;
            else
              dx += ex * q, dy += ey * q, dz += ez * q;
          }
          const double len = std::sqrt(dx * dx + dy * dy + dz * dz + 0.01);
          double step = std::min(len, temp) * 0.5;
          if (iteration > 30) step /= 5;
          double x = X[v], y = Y[v], z = Z[v];
          if (step > 0) {
            x += dx * step / len;
            y += dy * step / len;
            if (threeD) z += dz * step / len;
          }
          older->x[v] = x, older->y[v] = y, older->z[v] = z;
          // Against the positions two moves ago (a swing), and against the last ones.
          if (std::fabs(x - prev->x[v]) > limit || std::fabs(y - prev->y[v]) > limit || std::fabs(z - prev->z[v]) > limit)
            sameAsOlder = false;
          if (std::fabs(x - X[v]) > limit || std::fabs(y - Y[v]) > limit || std::fabs(z - Z[v]) > limit)
            sameAsPrev = false;
        }
        stillOlder[size_t(c)] = sameAsOlder, stillPrev[size_t(c)] = sameAsPrev;
      });
      std::swap(older, prev);  // the positions before the last move are now two moves old
      std::swap(prev, pos);    // the new positions, and before them those of this iteration
      auto all = [](const std::vector<char>& v) { return std::all_of(v.begin(), v.end(), [](char s) { return s != 0; }); };
      stop = all(stillOlder) || all(stillPrev);
      t = (1 - iteration / 1000.0) / 30;
      if (iteration % 30 == 0 || iteration == 10 || iteration == 20) {
        fit();
        if (!p.state.DrawWindowOff) repaint();
      }
      if (stops()) stop = true;
    }
  };
  if (!Beside(p)) {
    repaint = [&] {
      store();
      Paint(p, true, false);
    };
    stops = [&] {
      return InterruptStops(
          p, prompt,
          [&] {
            fit();
            store();
            Paint(p, true, false);
          },
          nullptr);
    };
    iterate();
  } else {
    BesidePaints paints(
        p,
        [&](const BesidePaints::Frame& fr) {
          for (size_t v = 0; v < N; ++v) {
            Vertex& x = *net->vd[v + 1];
            x.x = fr[v], x.y = fr[N + v], x.z = fr[2 * N + v];
          }
        },
        prompt, false, team.Size());
    auto frame = [&] {
      BesidePaints::Frame fr(3 * N);
      std::copy(pos->x.begin(), pos->x.end(), fr.begin());
      std::copy(pos->y.begin(), pos->y.end(), fr.begin() + std::ptrdiff_t(N));
      std::copy(pos->z.begin(), pos->z.end(), fr.begin() + std::ptrdiff_t(2 * N));
      return fr;
    };
    repaint = [&] { paints.Repaint(frame()); };
    stops = [&] {
      if (!InterruptDue(p)) return false;
      fit();
      return paints.Interrupt(frame());
    };
    paints.Run(iterate);
  }
  store();
  FitLayoutPerAxis(p, false);
  Paint(p, true, true);
  return uint64_t(iteration);
}

// ---------------------------------------------------------------- components

namespace {

// Weak components numbered 1..k by decreasing size; returns k and fills sizes[1..k].
int NumberComponents(Program& p, std::vector<int>& comp, std::vector<int>& sizes) {
  const int n = p.nets.CurrentNetwork->dimen;
  std::vector<int> raw;
  int largest = 0;
  const int k = FindComponents(p, raw, 2, 1, largest, false);
  clu1 found;
  found.p = std::move(raw);
  found.dimen = n;
  comp.assign(size_t(n) + 1, 0);
  RenumberClustersBySize(found, comp, n);
  sizes.assign(size_t(k) + 1, 0);
  for (int v = 1; v <= n; ++v)
    if (comp[size_t(v)] >= 1 && comp[size_t(v)] <= k) ++sizes[size_t(comp[size_t(v)])];
  return k;
}

}  // namespace

void TileComponents(Program& p, bool log) {
  Network* net = LayoutNetwork(p);
  if (net == nullptr) return;
  const int n = net->dimen;
  std::vector<int> comp, size;
  const int k = NumberComponents(p, comp, size);
  if (k < 1) return;
  const int s = int(std::ceil(std::sqrt(double(k)) - 1e-12));
  auto root = [&](int c) { return std::sqrt(double(size[size_t(std::min(c, k))])); };
  double H = 0;
  for (int c = 1; c <= k; c += s) H += root(c);
  std::vector<double> xmin(size_t(k) + 1, kInfinite), xmax(size_t(k) + 1, -kInfinite), ymin(size_t(k) + 1, kInfinite),
      ymax(size_t(k) + 1, -kInfinite);
  for (int v = 1; v <= n; ++v) {
    const int c = comp[size_t(v)];
    const Vertex& x = *net->vd[size_t(v)];
    xmin[size_t(c)] = std::min(xmin[size_t(c)], x.x), xmax[size_t(c)] = std::max(xmax[size_t(c)], x.x);
    ymin[size_t(c)] = std::min(ymin[size_t(c)], x.y), ymax[size_t(c)] = std::max(ymax[size_t(c)], x.y);
  }
  for (int c = 1; c <= k; ++c) xmin[size_t(c)] -= 0.015, xmax[size_t(c)] += 0.015, ymin[size_t(c)] -= 0.015, ymax[size_t(c)] += 0.015;
  // Per row: the offsets of the rows and the widths; per cell: the offset within its row.
  const int rows = (k + s - 1) / s;
  std::vector<double> yoff(size_t(rows), 0), W(size_t(rows), 0), xoff(size_t(k) + 1, 0);
  double above = 0;
  for (int r = 0; r < rows; ++r) {
    yoff[size_t(r)] = above / H;
    above += root(r * s + 1);
    double w = 0;
    for (int j = r * s + 1; j <= r * s + s; ++j) w += root(j);
    W[size_t(r)] = w;
    double left = 0;
    for (int j = r * s + 1; j <= std::min(r * s + s, k); ++j) {
      xoff[size_t(j)] = left / w;
      left += root(j);
    }
  }
  for (int v = 1; v <= n; ++v) {
    const int c = comp[size_t(v)];
    const int r = (c - 1) / s;
    Vertex& x = *net->vd[size_t(v)];
    x.x = ((x.x - xmin[size_t(c)]) / (xmax[size_t(c)] - xmin[size_t(c)]) * root(c) / W[size_t(r)] + xoff[size_t(c)]) * 0.95;
    x.y = ((x.y - ymin[size_t(c)]) / (ymax[size_t(c)] - ymin[size_t(c)]) * root(c) / H + yoff[size_t(r)]) * 0.95;
  }
  FitLayoutPerAxis(p, false);
  if (log) AppendToLog(p, "E " + IntToText(net->oznaka_tabele) + " TILE");
}

void LayoutKamadaKawaiComponents(Program& p) {
  Network* net = LayoutNetwork(p);
  if (net == nullptr) return;
  TForm8& f = *p.Form8;
  const int n = net->dimen;
  p.LastProgressTime = p.clock.Now();
  std::vector<int> comp, size;
  const int k = NumberComponents(p, comp, size);
  if (k < 1) return;
  SetStartingPositions(p, f.StartPositionMode, " ", false, f.Givenz1.Checked());
  Matrix D = AllocateMatrix(size[1]);
  if (!D) {
    RefuseMatrix(p, size[1]);
    return;
  }
  Paint(p, false, true);
  std::string prompt = "Still want to continue?";
  if (k > 1) {
    prompt = "Continue optimizing this Component?";
    f.Component1.SetVisible(true);
  }
  bool abort = false;
  // The vertices of each component in increasing number.
  std::vector<int> start(size_t(k) + 2, 0);
  std::vector<int> members(static_cast<size_t>(n));
  for (int c = 1; c <= k; ++c) start[size_t(c) + 1] = start[size_t(c)] + size[size_t(c)];
  {
    std::vector<int> at(start.begin(), start.end());
    for (int v = 1; v <= n; ++v) members[size_t(at[size_t(comp[size_t(v)])]++)] = v;
  }
  std::vector<int> localOf(size_t(n) + 1, -1);
  for (int c = 1; c <= k; ++c) {
    const int len = size[size_t(c)];
    if (len < 2) continue;
    f.Component1.SetCaption("Component: " + IntToText(c) + "/" + IntToText(k));
    const int* mem = members.data() + start[size_t(c)];
    for (int v = 1; v <= n; ++v)
      if (comp[size_t(v)] != c) net->vd[size_t(v)]->x += 1000;
    if (len == 2) {
      Vertex& a = *net->vd[size_t(mem[0])];
      Vertex& b = *net->vd[size_t(mem[1])];
      a.x = double(c) / k + 0.01, a.y = 0.1;
      b.x = double(c) / k, b.y = 0.2;
    } else if (len == 3) {
      const double at[3][2] = {{0.48296, 0.1294}, {-0.2241, 0.8365}, {-0.48296, -0.1294}};
      for (int q = 0; q < 3; ++q) net->vd[size_t(mem[q])]->x = at[q][0], net->vd[size_t(mem[q])]->y = at[q][1];
    } else {
      for (int q = 0; q < len; ++q) localOf[size_t(mem[q])] = q;
      const double dmax = Distances(*net, localOf, len, f.LineValueMode, 2.0, D.get());
      for (int q = 0; q < len; ++q) localOf[size_t(mem[q])] = -1;
      if (dmax > 0) {
        KamadaKawai kk(p);
        kk.n = len;
        kk.D = D.get();
        kk.Lx = (f.ViewXMax - f.ViewXMin) * 0.6666666666666666 / dmax;
        kk.Ly = (f.ViewYMax - f.ViewYMin) * 0.6666666666666666 / dmax;
        kk.fixed.assign(size_t(len), 0);
        kk.prompt = prompt;
        kk.X.resize(size_t(len));
        kk.Y.resize(size_t(len));
        for (int q = 0; q < len; ++q) kk.X[size_t(q)] = net->vd[size_t(mem[q])]->x, kk.Y[size_t(q)] = net->vd[size_t(mem[q])]->y;
        kk.store = [net, mem, len](const double* x, const double* y) {
          for (int q = 0; q < len; ++q) net->vd[size_t(mem[q])]->x = x[q], net->vd[size_t(mem[q])]->y = y[q];
        };
        RunKamadaKawai(p, kk);
        kk.sync();
        abort = kk.interrupted;
      }
    }
    if (abort && c < k && AskYesNo(p.dialogs, "Go on and optimize next Component?")) {
      abort = false;
      p.LastProgressTime = p.clock.Now();
    }
    for (int v = 1; v <= n; ++v)
      if (comp[size_t(v)] != c) net->vd[size_t(v)]->x -= 1000;
    if (abort) break;
  }
  D.reset();
  f.Component1.SetVisible(false);
  TileComponents(p, false);
  Paint(p, true, true);
}

// ---------------------------------------------------------------- the dispatcher

void RunEnergyLayout(Program& p, int mode) {
  if (!CanLayOut(p)) return;
  TForm8& f = *p.Form8;
  const int n = p.nets.CurrentNetwork->dimen;
  const bool during = f.Redrawduringmoving1.Checked();
  f.Redrawduringmoving1.SetChecked(false);
  std::string line;
  switch (mode) {
    case 1:
      LayoutKamadaKawai(p, " ");
      line = "KAMADA";
      break;
    case 2: LayoutKamadaKawai(p, "1 0.15 0.85 " + IntToText(n) + " 0.85 0.15"); break;
    case 3: {
      int v = 1;
      if (InputVertex(p, v, "Select vertex")) LayoutKamadaKawai(p, IntToText(v) + " 0.5 0.5");
      break;
    }
    case 4: LayoutKamadaKawai(p, "G"); break;
    case 5:
      if (p.Partitions.CurrentPartition == nullptr || p.Partitions.CurrentPartition->dimen != n)
        ShowWarning(p.dialogs, "Network and Partition of equal size needed!");
      else
        LayoutKamadaKawai(p, "F");
      break;
    case 6:
      LayoutFruchtermanReingold(p, true);
      line = "FRUCHT3D";
      break;
    case 7:
      LayoutFruchtermanReingold(p, false);
      line = "FRUCHT";
      break;
    case 8:
      LayoutKamadaKawaiComponents(p);
      line = "KAMADACOMP";
      break;
    default: break;
  }
  if (!line.empty() && p.nets.CurrentNetwork != nullptr)
    AppendToLog(p, "E " + IntToText(p.nets.CurrentNetwork->oznaka_tabele) + " " + line);
  f.Redrawduringmoving1.SetChecked(during);
}

void LayoutSelectedGroup(Program& p) {
  if (p.Form8 == nullptr || !CanLayOut(p)) return;
  TForm8& f = *p.Form8;
  Network* savedNet = p.nets.CurrentNetwork;
  clu1* savedPart = p.Partitions.CurrentPartition;
  const bool withPartition = f.DrawWithPartition, withVector = f.DrawWithVector;
  BuildSelectedAreaSubnetwork(p);
  if (p.nets.CurrentNetwork == savedNet) {  // no subnetwork was made: its partition goes too
    kazclu made = p.Partitions.CurrentPartition;
    if (made != nullptr && made != savedPart)
      DisposePartition(p, p.Partitions.PartitionList, made, "partition ", false, true);
    p.Partitions.CurrentPartition = savedPart;
    return;
  }
  f.DrawWithPartition = true;
  RunEnergyLayout(p, 4);
  f.DrawWithPartition = withPartition;
  f.DrawWithVector = withVector;
  kazclu temp = p.Partitions.CurrentPartition;
  if (temp != nullptr && temp != savedPart) {
    temp->dimen = savedNet->dimen;
    temp->p.resize(size_t(savedNet->dimen) + 1, 0);
    DisposePartition(p, p.Partitions.PartitionList, temp, "partition ", false, true);
  }
  Network* sub = p.nets.CurrentNetwork;
  if (sub != nullptr && sub != savedNet) DisposeNetwork(p, sub, false, true);
  p.nets.CurrentNetwork = savedNet;
  p.Partitions.CurrentPartition = savedPart;
  DrawNetwork(p, f.MarkVerticesUsing, true);
}

}  // namespace tulvo
