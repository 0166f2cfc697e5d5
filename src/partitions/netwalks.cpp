#include "partitions/netwalks.h"

#include <algorithm>
#include <atomic>

#include "toolkit/parallel.h"

namespace tulvo {

namespace {

template <class F>
inline void ForEachEnd(const Line& L, F&& f) {
  f(L.i);
  if (L.j != L.i) f(L.j);
}

int Threads(size_t work) { return work < (size_t(1) << 16) ? 1 : std::min(tk::ThreadCount(), 16); }

// The pool is the list of all lines in order (no free slot, each line followed by the next slot, the last
// by the first), and every vertex's list steps up through the pool except from its pointer, the last of
// its lines, back to the first. A circle over a vertex's lines with a single step down is its lines in
// ascending order.
bool LaidOutInOrder(const Network& net, int threads) {
  const size_t slots = net.PoolSize();
  if (!net.l || net.LineCount() + 1 != slots || net.l != slots - 1 || net.line(net.l).nextl != 1) return false;
  std::atomic<bool> ok{true};
  tk::RunTasks(threads, [&](int t) {
    const size_t lo = 1 + tk::PartBegin(slots - 1, threads, t), hi = 1 + tk::PartBegin(slots - 1, threads, t + 1);
    constexpr size_t kAhead = 16;
    for (size_t e = lo; e < hi; ++e) {
      if (e + kAhead < hi) {
        const Line& A = net.line(LineRef(e + kAhead));
        __builtin_prefetch(&net.vl[size_t(A.i)]);
        __builtin_prefetch(&net.vl[size_t(A.j)]);
      }
      const Line& L = net.line(LineRef(e));
      if (e + 1 < slots && L.nextl != e + 1) {
        ok.store(false, std::memory_order_relaxed);
        return;
      }
      bool good = true;
      ForEachEnd(L, [&](int x) {
        const LineRef s = x == L.i ? L.nexti : L.nextj;
        good = good && (s > e) == (net.vl[size_t(x)] != e);
      });
      if (!good) {
        ok.store(false, std::memory_order_relaxed);
        return;
      }
      if ((e & 0xFFFF) == 0 && !ok.load(std::memory_order_relaxed)) return;
    }
  });
  return ok.load();
}

}  // namespace

void ForRanges(size_t count, size_t grain, const std::function<void(size_t, size_t)>& task) {
  const int threads = count < grain ? 1 : std::max(1, tk::ThreadCount());
  if (threads == 1) {
    task(0, count);
    return;
  }
  const int parts = threads * 4;
  tk::RunTasksPulled(parts, threads, [&](int k) {
    const size_t lo = tk::PartBegin(count, parts, k), hi = tk::PartBegin(count, parts, k + 1);
    if (lo < hi) task(lo, hi);
  });
}

namespace {

// Counts and then places the entries of every line of the pool for `kinds` arrays at once; kind k takes
// an end x of line L when want(k, L, x).
template <int kinds, class Want>
void CollectUnordered(const Network& net, LineWalks* w[kinds], Want&& want) {
  const size_t slots = net.PoolSize(), n = size_t(net.dimen);
  for (int k = 0; k < kinds; ++k) w[k]->first.assign(n + 2, 0);
  // placing: where the entries of a line a little further on will go (nearly: other threads move the
  // places meanwhile) is fetched too.
  auto overPool = [&](auto&& f, bool placing) {
    ForRanges(slots, size_t(1) << 16, [&](size_t lo, size_t hi) {
      constexpr size_t kAhead = 16;
      for (size_t e = std::max<size_t>(lo, 1); e < hi; ++e) {
        if (e + kAhead < hi) {
          const Line& A = net.line(LineRef(e + kAhead));
          for (int k = 0; k < kinds; ++k) {
            __builtin_prefetch(&w[k]->first[size_t(A.i)], 1);
            __builtin_prefetch(&w[k]->first[size_t(A.j)], 1);
          }
        }
        if (placing && e + kAhead / 2 < hi) {
          const Line& B = net.line(LineRef(e + kAhead / 2));
          for (int k = 0; k < kinds; ++k) {
            BigArray<uint64_t>& f = w[k]->first;
            const uint64_t a = std::atomic_ref<uint64_t>(f[size_t(B.i)]).load(std::memory_order_relaxed);
            const uint64_t b = std::atomic_ref<uint64_t>(f[size_t(B.j)]).load(std::memory_order_relaxed);
            if (a > 0) __builtin_prefetch(&w[k]->other[a - 1], 1);
            if (b > 0) __builtin_prefetch(&w[k]->other[b - 1], 1);
          }
        }
        const Line& L = net.line(LineRef(e));
        if (L.i <= 0) continue;  // a free slot
        for (int k = 0; k < kinds; ++k) ForEachEnd(L, [&](int x) {
            if (want(k, L, x)) f(k, L, x);
          });
      }
    });
  };
  // Counted in first[x], then first[x + 1] := the running sum up to x: where x's entries end, which the
  // placing counts down to where they begin.
  overPool([&](int k, const Line&, int x) {
    std::atomic_ref<uint64_t>(w[k]->first[size_t(x)]).fetch_add(1, std::memory_order_relaxed);
  }, false);
  for (int k = 0; k < kinds; ++k) {
    BigArray<uint64_t>& f = w[k]->first;
    uint64_t sum = 0;
    for (size_t v = 1; v <= n; ++v) {
      sum += f[v];
      f[v] = sum;
    }
    f[n + 1] = sum;
    w[k]->other.clear();
    w[k]->other.resize(sum);  // every entry is written below
    w[k]->line.clear();
  }
  overPool([&](int k, const Line& L, int x) {
    const uint64_t at = std::atomic_ref<uint64_t>(w[k]->first[size_t(x)]).fetch_sub(1, std::memory_order_relaxed);
    w[k]->other[at - 1] = OtherLineEnd(L, x);
  }, true);
}

}  // namespace

void CollectNeighboursUnordered(const Network& net, int dir, LineWalks& w) {
  LineWalks* all[1] = {&w};
  CollectUnordered<1>(net, all, [dir](int, const Line& L, int x) { return LineInDirection(L, x, dir); });
}

void CollectOutAndIn(const Network& net, LineWalks& outs, LineWalks& ins) {
  LineWalks* all[2] = {&outs, &ins};
  CollectUnordered<2>(net, all,
                      [](int k, const Line& L, int x) { return k == 0 ? LineGoesOut(L, x) : LineComesIn(L, x); });
}

void CollectWalksAtPointer(const Network& net, int dir, LineWalks& w) {
  const size_t n = size_t(net.dimen);
  const int threads = Threads(net.PoolSize());
  if (threads < 2 || !LaidOutInOrder(net, threads)) {
    CollectLineWalks(net, dir, WalkOrder::AtPointer, false, w);
    return;
  }
  // Laid out so, each vertex's lines from its first on stand in the order of the list of all lines, which
  // is the order in which the neighbour collection puts them (on several threads here).
  CollectNeighbours(net, dir, w);
  // From the pointer the last line comes first, when it is in the direction.
  tk::RunTasks(threads, [&](int t) {
    const size_t lo = 1 + tk::PartBegin(n, threads, t), hi = 1 + tk::PartBegin(n, threads, t + 1);
    for (size_t v = lo; v < hi; ++v) {
      const uint64_t b = w.first[v], e = w.first[v + 1];
      if (e - b < 2 || !LineInDirection(net.line(net.vl[v]), int(v), dir)) continue;
      std::rotate(w.other.begin() + b, w.other.begin() + (e - 1), w.other.begin() + e);
    }
  });
}

}  // namespace tulvo
