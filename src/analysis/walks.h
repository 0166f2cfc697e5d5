// The lines around every vertex as compact arrays, for the searches of the network analyses.
//
// A search that follows the circular line lists directly waits for memory at every step, because the
// lines of a vertex lie scattered over the pool. These arrays are made once per command, and the search
// then reads the other ends of a vertex's lines one after another. The order of each vertex's entries is
// the order of its walk. When every vertex's list holds its lines in the order of the list of all lines
// (as adding and deleting lines leave them) they come from passes over that list; otherwise the lists
// are walked for many vertices at a time, so that the waits overlap.
#pragma once

#include <atomic>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "model/network.h"

namespace tulvo {

// Arrays of this size take huge pages where the system offers them (fewer misses of the address cache),
// and resize does not clear entries that will all be written anyway (assign clears).
template <class T>
struct BigArrayAllocator : PoolAllocator<T> {
  using value_type = T;
  template <class U>
  struct rebind {
    using other = BigArrayAllocator<U>;
  };
  BigArrayAllocator() = default;
  template <class U>
  BigArrayAllocator(const BigArrayAllocator<U>&) {}
  template <class U>
  void construct(U* p) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
};
template <class T>
using BigArray = std::vector<T, BigArrayAllocator<T>>;

// Entries of vertex v: first[v] .. first[v + 1] - 1 (vertices 1..n; first has n + 2 entries).
struct LineWalks {
  BigArray<uint64_t> first;
  BigArray<int32_t> other;  // the other end of the line (the vertex itself for a loop)
  BigArray<LineRef> line;   // the line itself, when it was asked for
  uint64_t Begin(int v) const { return first[size_t(v)]; }
  uint64_t End(int v) const { return first[size_t(v) + 1]; }
};

enum class WalkOrder {
  AtPointer,  // as FirstLineAt / NextLineAt from the list pointer: the newest line, then from the oldest on
  InOrder,    // as FirstLineInOrder / NextLineInOrder: in the order the lines were added
};

// The same, and before each line pre(line) is called for the line some places further on, so that
// per-vertex state the loop will touch can be fetched ahead.
template <class F, class P>
void ForEachLine(const Network& net, F&& f, P&& pre) {
  if (!net.l) return;
  constexpr int kAhead = 16;
  LineRef ahead = net.l;
  for (int k = 0; k < kAhead; ++k) ahead = net.line(ahead).nextl;
  LineRef e = net.l;
  do {
    e = net.line(e).nextl;
    ahead = net.line(ahead).nextl;  // goes round again near the end: harmless
    pre(net.line(ahead));
    f(e, net.line(e));
  } while (e != net.l);
}

// The lines of every vertex in the direction (DirIn, DirOut, anything else all; an edge and a loop match
// every direction), in the walk order.
void CollectLineWalks(const Network& net, int dir, WalkOrder order, bool withLines, LineWalks& w);

// The same entries grouped by vertex, made from the list of all lines without walking the vertex lists:
// each vertex's entries stand in the order of the list of all lines (its walk order from its first line
// only while the lists keep that order), for computations that need no walk order.
void CollectNeighbours(const Network& net, int dir, LineWalks& w);

// t := the walks of w the other way round: v stands among the entries of x as often as x among those of
// v (the walks of the output lines give those of the input lines; loops and edges stay as they are).
// Each vertex's entries stand in the order of their vertices; large walks are turned over by several
// threads. O(n + m) time.
void TransposeWalks(const LineWalks& w, LineWalks& t);

// ---- Depth-first searches over the walks ----
//
// A search looks at every neighbour (has it been reached?) and goes down into some (where do its entries
// begin?). Both are kept in one slot per vertex, so that each costs one miss; slot n + 1 holds the end of
// the last vertex's entries. Offsets are 32-bit when the entries allow it, which halves the slots.

template <class Offset>
struct SearchSlot {
  int32_t mark;  // 0: not reached; the rest is the search's own
  Offset begin;
};

template <class Offset>
BigArray<SearchSlot<Offset>> MakeSearchSlots(const LineWalks& w) {
  const size_t n = w.first.size() - 2;
  BigArray<SearchSlot<Offset>> slots(n + 2);
  for (size_t v = 1; v <= n + 1; ++v) slots[v] = {0, Offset(w.first[v])};
  return slots;
}

// Calls f with a value of the offset type that fits the entries (uint32_t or uint64_t).
template <class F>
void WithOffsetType(const LineWalks& w, F&& f) {
  if (w.first.back() <= UINT32_MAX)
    f(uint32_t{0});
  else
    f(uint64_t{0});
}

// Asks for the slots of the first neighbours of a vertex just entered, so that their misses overlap;
// the search reads them when it comes back to the vertex.
template <class Offset>
inline void FetchNeighbourSlots(const BigArray<SearchSlot<Offset>>& slots, const int32_t* other, Offset begin,
                                Offset end) {
  constexpr Offset kAhead = 16;
  const Offset stop = end - begin > kAhead ? begin + kAhead : end;
  for (Offset k = begin; k < stop; ++k) __builtin_prefetch(&slots[size_t(other[k])]);
}

// A search that returns up its path resumes the vertices below soon; their next entries, and the slots
// of those, are fetched some levels ahead (frames have the members pos and end).
template <class Offset, class Frame>
inline void FetchPathAhead(const BigArray<Frame>& frames, const BigArray<SearchSlot<Offset>>& slots,
                           const int32_t* other) {
  const size_t d = frames.size();
  if (d > 8 && frames[d - 9].pos < frames[d - 9].end) __builtin_prefetch(&other[frames[d - 9].pos]);
  if (d > 4) {
    const Frame& g = frames[d - 5];
    FetchNeighbourSlots(slots, other, g.pos, g.end);
  }
}

// Pieces of vertices 1..n joined by several threads at once: a root is only ever hung below a smaller
// root, by a compare-and-swap, so that every piece ends with its smallest vertex as its root whatever
// the order of the joins. After the joins, a vertex's parent is its root or a vertex below it.
struct SmallestRootForest {
  explicit SmallestRootForest(int n) : parent(size_t(n) + 1) {
    for (int v = 0; v <= n; ++v) parent[size_t(v)] = v;
  }
  int Find(int x) {
    for (;;) {
      std::atomic_ref<int32_t> px(parent[size_t(x)]);
      const int32_t q = px.load(std::memory_order_relaxed);
      if (q == x) return x;
      const int32_t g = std::atomic_ref<int32_t>(parent[size_t(q)]).load(std::memory_order_relaxed);
      if (g != q) {  // halving
        int32_t expect = q;
        px.compare_exchange_weak(expect, g, std::memory_order_relaxed);
      }
      x = g;
    }
  }
  void Join(int a, int b) {
    for (;;) {
      a = Find(a);
      b = Find(b);
      if (a == b) return;
      if (a < b) std::swap(a, b);  // a, the larger root, goes below b
      int32_t expected = a;
      if (std::atomic_ref<int32_t>(parent[size_t(a)]).compare_exchange_strong(expected, b, std::memory_order_relaxed))
        return;
    }
  }
  BigArray<int32_t> parent;
};

}  // namespace tulvo
