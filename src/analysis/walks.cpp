#include "analysis/walks.h"

#include <algorithm>

#include "toolkit/parallel.h"

namespace tulvo {

namespace {

// Calls f(x, is-end-i) for the ends of a line: i, and j unless the line is a loop (which stands once in
// its vertex's list).
template <class F>
inline void ForEachEnd(const Line& L, F&& f) {
  f(L.i, true);
  if (L.j != L.i) f(L.j, false);
}

// first := running sums of the per-vertex counts in first[v + 1], so that first[v] is where v's entries
// begin.
void SumCounts(BigArray<uint64_t>& first) {
  for (size_t v = 1; v + 1 < first.size(); ++v) first[v + 1] += first[v];
}

void CountEntries(const Network& net, int dir, BigArray<uint64_t>& first) {
  first.assign(size_t(net.dimen) + 2, 0);
  ForEachLine(net, [&](LineRef, const Line& L) {
    ForEachEnd(L, [&](int x, bool) {
      if (LineInDirection(L, x, dir)) ++first[size_t(x) + 1];
    });
  }, [&](const Line& A) {
    __builtin_prefetch(&first[size_t(A.i) + 1]);
    __builtin_prefetch(&first[size_t(A.j) + 1]);
  });
  SumCounts(first);
}

// Counts the entries and tells whether every vertex's list holds its lines in the order of the list of
// all lines, with the list pointer at the last of them (as adding lines leaves it; sorting the lists of
// vertices changes it). The successor of each line at a vertex is checked against the next line of that
// vertex met in the list of all lines, in one pass over that list.
bool CountEntriesAndCheckOrder(const Network& net, int dir, BigArray<uint64_t>& first) {
  const size_t n = size_t(net.dimen);
  struct Seen {
    LineRef first, last, expected;  // first and last line met at the vertex; the successor of the last
    uint32_t count;                 // entries in the direction
  };
  BigArray<Seen> seen(n + 1, Seen{NoLine, NoLine, NoLine, 0});
  bool ordered = true;
  ForEachLine(net, [&](LineRef e, const Line& L) {
    ForEachEnd(L, [&](int x, bool atI) {
      Seen& s = seen[size_t(x)];
      s.count += LineInDirection(L, x, dir);
      if (!s.last)
        s.first = e;
      else if (s.expected != e)
        ordered = false;
      s.last = e;
      s.expected = atI ? L.nexti : L.nextj;
    });
  }, [&](const Line& A) {
    __builtin_prefetch(&seen[size_t(A.i)]);
    __builtin_prefetch(&seen[size_t(A.j)]);
  });
  first.assign(n + 2, 0);
  for (size_t v = 1; v <= n; ++v) {
    const Seen& s = seen[v];
    first[v + 1] = s.count;
    if (ordered) ordered = s.last ? net.vl[v] == s.last && s.expected == s.first : net.vl[v] == NoLine;
  }
  SumCounts(first);
  return ordered;
}

// A line record may straddle two cache lines; both are fetched.
inline void Prefetch(const Network& net, LineRef e) {
  const char* at = reinterpret_cast<const char*>(&net.line(e));
  __builtin_prefetch(at);
  __builtin_prefetch(at + sizeof(Line) - 1);
}

// The entries in the order of the list of all lines, which is every vertex's order from its first line.
void FillInListOrder(const Network& net, int dir, bool withLines, LineWalks& w) {
  BigArray<uint64_t> fill(w.first.begin(), w.first.end() - 1);
  ForEachLine(net, [&](LineRef e, const Line& L) {
    ForEachEnd(L, [&](int x, bool) {
      if (!LineInDirection(L, x, dir)) return;
      const uint64_t at = fill[size_t(x)]++;
      w.other[at] = OtherLineEnd(L, x);
      if (withLines) w.line[at] = e;
    });
  }, [&](const Line& A) {
    __builtin_prefetch(&fill[size_t(A.i)]);
    __builtin_prefetch(&fill[size_t(A.j)]);
  });
}

// The entries by walking the vertex lists. Several vertices are walked at once, one step each in turn;
// the next line of each walk is fetched while the others take their steps. A walk ends as soon as its
// vertex's entries are all found.
void FillByWalking(const Network& net, int dir, WalkOrder order, bool withLines, LineWalks& w) {
  const int n = net.dimen;
  struct Lane {
    int v;
    LineRef cur;
    uint64_t pos, end;
  };
  constexpr int kLanes = 32;
  Lane lanes[kLanes];
  int next = 1;
  auto start = [&](Lane& lane) {
    while (next <= n) {
      const int v = next++;
      const uint64_t b = w.first[size_t(v)], e = w.first[size_t(v) + 1];
      if (b == e) continue;
      const LineRef tail = net.vl[size_t(v)];
      lane = {v, order == WalkOrder::InOrder ? NextAt(net, tail, v) : tail, b, e};
      Prefetch(net, lane.cur);
      return true;
    }
    return false;
  };
  int active = 0;
  while (active < kLanes && start(lanes[active])) ++active;
  while (active > 0) {
    for (int k = 0; k < active;) {
      Lane& lane = lanes[k];
      const Line& L = net.line(lane.cur);
      if (LineInDirection(L, lane.v, dir)) {
        w.other[lane.pos] = OtherLineEnd(L, lane.v);
        if (withLines) w.line[lane.pos] = lane.cur;
        ++lane.pos;
      }
      if (lane.pos == lane.end) {
        if (!start(lane)) {
          lane = lanes[--active];
          continue;
        }
      } else {
        lane.cur = lane.v == L.i ? L.nexti : L.nextj;
        Prefetch(net, lane.cur);
      }
      ++k;
    }
  }
}

}  // namespace

void CollectLineWalks(const Network& net, int dir, WalkOrder order, bool withLines, LineWalks& w) {
  const int n = net.dimen;
  const bool ordered = CountEntriesAndCheckOrder(net, dir, w.first);
  const uint64_t total = w.first[size_t(n) + 1];
  w.other.clear();
  w.other.resize(total);  // every entry is written below
  w.line.clear();
  if (withLines) w.line.resize(total);
  if (!ordered) {
    FillByWalking(net, dir, order, withLines, w);
    return;
  }
  FillInListOrder(net, dir, withLines, w);
  if (order == WalkOrder::InOrder) return;
  // From the list pointer the last line comes first, when it is in the direction.
  for (int v = 1; v <= n; ++v) {
    const uint64_t b = w.first[size_t(v)], e = w.first[size_t(v) + 1];
    if (e - b < 2 || !LineInDirection(net.line(net.vl[size_t(v)]), v, dir)) continue;
    std::rotate(w.other.begin() + b, w.other.begin() + (e - 1), w.other.begin() + e);
    if (withLines) std::rotate(w.line.begin() + b, w.line.begin() + (e - 1), w.line.begin() + e);
  }
}

namespace {

// The entries that each thread counted per vertex (counts[t][v], vertices 1..n) become first (where each
// vertex's entries begin) and each thread's place among the entries of every vertex, thread after thread.
void CountsToPlaces(std::vector<BigArray<uint32_t>>& counts, int threads, size_t n, BigArray<uint64_t>& first) {
  first.resize(n + 2);
  first[0] = first[1] = 0;
  tk::RunTasks(threads, [&](int t) {
    const size_t lo = 1 + tk::PartBegin(n, threads, t), hi = 1 + tk::PartBegin(n, threads, t + 1);
    for (size_t v = lo; v < hi; ++v) {
      uint64_t sum = 0;
      for (int r = 0; r < threads; ++r) sum += counts[size_t(r)][v];
      first[v + 1] = sum;
    }
  });
  SumCounts(first);
  tk::RunTasks(threads, [&](int t) {
    const size_t lo = 1 + tk::PartBegin(n, threads, t), hi = 1 + tk::PartBegin(n, threads, t + 1);
    for (size_t v = lo; v < hi; ++v) {
      uint64_t at = first[v];
      for (int r = 0; r < threads; ++r) {
        const uint32_t c = counts[size_t(r)][v];
        counts[size_t(r)][v] = uint32_t(at - first[v]);
        at += c;
      }
    }
  });
}

// CollectNeighbours for a large network whose pool is its list of all lines (no free slot, each line
// followed by the next slot and the last by the first): each thread takes a range of the pool, counts its
// entries per vertex, and writes them at its place among the vertex's entries, so that they stand in the
// order of the list of all lines as the one-thread pass puts them. The counting pass also checks that
// order; false when the pool is not in it.
bool CollectNeighboursInParallel(const Network& net, int dir, LineWalks& w) {
  const size_t slots = net.PoolSize(), n = size_t(net.dimen);
  int threads = tk::ThreadCount();
  if (slots < (size_t(1) << 16) || threads < 2) return false;
  threads = std::min(threads, 16);
  if (!net.l || net.LineCount() + 1 != slots || net.l != slots - 1 || net.line(net.l).nextl != 1) return false;
  std::vector<uint8_t> inOrder(static_cast<size_t>(threads), 1);
  auto range = [&](int t, size_t& lo, size_t& hi) {
    lo = 1 + tk::PartBegin(slots - 1, threads, t);
    hi = 1 + tk::PartBegin(slots - 1, threads, t + 1);
  };
  std::vector<BigArray<uint32_t>> counts(static_cast<size_t>(threads));
  tk::RunTasks(threads, [&](int t) {
    BigArray<uint32_t>& c = counts[size_t(t)];
    c.assign(n + 1, 0);
    size_t lo, hi;
    range(t, lo, hi);
    constexpr size_t kAhead = 16;
    for (size_t e = lo; e < hi; ++e) {
      if (e + kAhead < hi) {
        const Line& A = net.line(LineRef(e + kAhead));
        __builtin_prefetch(&c[size_t(A.i)], 1);
        __builtin_prefetch(&c[size_t(A.j)], 1);
      }
      const Line& L = net.line(LineRef(e));
      if (L.nextl != e + 1 && e + 1 < slots) {
        inOrder[size_t(t)] = 0;
        return;
      }
      ForEachEnd(L, [&](int x, bool) {
        if (LineInDirection(L, x, dir)) ++c[size_t(x)];
      });
    }
  });
  if (!std::all_of(inOrder.begin(), inOrder.end(), [](uint8_t x) { return x != 0; })) return false;
  CountsToPlaces(counts, threads, n, w.first);
  w.other.clear();
  w.other.resize(w.first.back());  // every entry is written below
  w.line.clear();
  tk::RunTasks(threads, [&](int t) {
    BigArray<uint32_t>& c = counts[size_t(t)];
    size_t lo, hi;
    range(t, lo, hi);
    constexpr size_t kAhead = 16;
    for (size_t e = lo; e < hi; ++e) {
      if (e + kAhead < hi) {
        const Line& A = net.line(LineRef(e + kAhead));
        __builtin_prefetch(&c[size_t(A.i)], 1);
        __builtin_prefetch(&c[size_t(A.j)], 1);
        __builtin_prefetch(&w.first[size_t(A.i)]);
        __builtin_prefetch(&w.first[size_t(A.j)]);
      }
      if (e + kAhead / 2 < hi) {  // where the entries of a line a little further on go
        const Line& B = net.line(LineRef(e + kAhead / 2));
        __builtin_prefetch(&w.other[w.first[size_t(B.i)] + c[size_t(B.i)]], 1);
        __builtin_prefetch(&w.other[w.first[size_t(B.j)] + c[size_t(B.j)]], 1);
      }
      const Line& L = net.line(LineRef(e));
      ForEachEnd(L, [&](int x, bool) {
        if (LineInDirection(L, x, dir)) w.other[w.first[size_t(x)] + c[size_t(x)]++] = OtherLineEnd(L, x);
      });
    }
  });
  return true;
}

}  // namespace

void CollectNeighbours(const Network& net, int dir, LineWalks& w) {
  if (CollectNeighboursInParallel(net, dir, w)) return;
  CountEntries(net, dir, w.first);
  w.other.clear();
  w.other.resize(w.first.back());  // every entry is written below
  w.line.clear();
  FillInListOrder(net, dir, false, w);
}

void TransposeWalks(const LineWalks& w, LineWalks& t) {
  const size_t n = w.first.size() - 2, total = w.other.size();
  const int threads = total >= (size_t(1) << 16) ? std::min(tk::ThreadCount(), 16) : 1;
  // Each thread counts the entries of its range of vertices per vertex met, then writes them at its place
  // among that vertex's entries: thread by thread, vertex by vertex, as one thread would.
  std::vector<BigArray<uint32_t>> counts(static_cast<size_t>(threads));
  auto range = [&](int k, size_t& lo, size_t& hi) {
    lo = 1 + tk::PartBegin(n, threads, k);
    hi = 1 + tk::PartBegin(n, threads, k + 1);
  };
  tk::RunTasks(threads, [&](int k) {
    BigArray<uint32_t>& c = counts[size_t(k)];
    c.assign(n + 1, 0);
    size_t lo, hi;
    range(k, lo, hi);
    const int32_t* other = w.other.data();
    const uint64_t end = w.first[hi];
    for (uint64_t e = w.first[lo]; e < end; ++e) {
      if (e + 16 < end) __builtin_prefetch(&c[size_t(other[e + 16])], 1);
      ++c[size_t(other[e])];
    }
  });
  CountsToPlaces(counts, threads, n, t.first);
  t.other.clear();
  t.other.resize(total);  // every entry is written below
  t.line.clear();
  tk::RunTasks(threads, [&](int k) {
    BigArray<uint32_t>& c = counts[size_t(k)];
    size_t lo, hi;
    range(k, lo, hi);
    const int32_t* other = w.other.data();
    const uint64_t last = w.first[hi];
    for (size_t v = lo; v < hi; ++v) {
      const uint64_t end = w.first[v + 1];
      for (uint64_t e = w.first[v]; e < end; ++e) {
        if (e + 16 < last) {
          const size_t y = size_t(other[e + 16]);
          __builtin_prefetch(&t.other[t.first[y] + c[y]], 1);
        }
        const size_t x = size_t(other[e]);
        t.other[t.first[x] + c[x]++] = int32_t(v);
      }
    }
  });
}

}  // namespace tulvo
