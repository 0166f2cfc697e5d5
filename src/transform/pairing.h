// The pairing of opposite arcs around each vertex, shared by the bidirected-arc transforms.
//
// The lines of vertex v are taken in the order of its circular list: its newest line first, then from
// its oldest line on. Each arc r with a mark above 0 is paired with the first arc p after it in that walk
// that joins the same two vertices in the other direction (any later loop arc, for a loop) and that is
// still an arc with a mark above 0 when r's turn comes; `pair(r, p)` then decides what becomes of them.
// Relation numbers are not compared.
//
// Only lines with the same other end can be partners, so the arcs of each vertex are put into buckets by
// their other end, in walk order, and each bucket is paired with one cursor per direction: the work is
// linear in the lines of a vertex plus the sort of the buckets, not quadratic as a search from every arc
// would be on a star.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "analysis/walks.h"
#include "model/network.h"
#include "toolkit/parallel.h"

namespace tulvo {

// Entries made from the lines of the network, put into buckets by vertex: those of vertex v are
// entries[start[v] .. start[v + 1] - 1]. make(line, ref, put) calls put(v, entry) for each entry of a
// line. The pool is read in its own order, in ranges on `lanes` threads (each counts its entries per
// vertex, then writes them at its place among the vertex's entries), so that the order of the entries
// within a bucket is the pool's; free slots (without ends) are skipped.
inline int BucketLanes(const Network& net) {
  return net.LineCount() >= (1u << 16) ? std::max(1, std::min(tk::ThreadCount(), 8)) : 1;
}
template <class Entry, class Make>
void BucketLinesInPool(const Network& net, int lanes, BigArray<uint64_t>& start, BigArray<Entry>& entries,
                       Make&& make) {
  const size_t n = size_t(net.dimen), slots = net.PoolSize();
  auto poolRange = [&](int t, size_t& lo, size_t& hi) {
    lo = 1 + tk::PartBegin(slots - 1, lanes, t);
    hi = 1 + tk::PartBegin(slots - 1, lanes, t + 1);
  };
  std::vector<BigArray<uint32_t>> counts(static_cast<size_t>(lanes));
  tk::RunTasks(lanes, [&](int t) {
    BigArray<uint32_t>& c = counts[size_t(t)];
    c.assign(n + 1, 0);
    size_t lo, hi;
    poolRange(t, lo, hi);
    for (size_t e = lo; e < hi; ++e) {
      const Line& L = net.line(LineRef(e));
      if (L.i != 0) make(L, LineRef(e), [&](int v, const Entry&) { ++c[size_t(v)]; });
    }
  });
  start.assign(n + 2, 0);
  for (size_t v = 1; v <= n; ++v) {
    uint64_t sum = 0;
    for (int t = 0; t < lanes; ++t) sum += counts[size_t(t)][v];
    start[v + 1] = start[v] + sum;
  }
  tk::RunTasks(lanes, [&](int t) {
    const size_t lo = 1 + tk::PartBegin(n, lanes, t), hi = 1 + tk::PartBegin(n, lanes, t + 1);
    for (size_t v = lo; v < hi; ++v) {
      uint64_t at = start[v];
      for (int r = 0; r < lanes; ++r) {
        const uint32_t c = counts[size_t(r)][v];
        counts[size_t(r)][v] = uint32_t(at - start[v]);
        at += c;
      }
    }
  });
  entries.clear();
  entries.resize(start[n + 1]);  // every entry is written below
  tk::RunTasks(lanes, [&](int t) {
    BigArray<uint32_t>& fill = counts[size_t(t)];
    size_t lo, hi;
    poolRange(t, lo, hi);
    for (size_t e = lo; e < hi; ++e) {
      const Line& L = net.line(LineRef(e));
      if (L.i != 0)
        make(L, LineRef(e), [&](int v, const Entry& x) { entries[start[size_t(v)] + fill[size_t(v)]++] = x; });
    }
  });
}

// Calls before(v) for each vertex v = 1..n that has lines, then pair(r, p) for its pairs as above.
//
// A pair between u and v is settled at the smaller of the two: when v's turn comes, every pair with a
// smaller u has been settled at u, and what is left of it there runs in one direction only. So each
// vertex pairs only the arcs towards neighbours not smaller than itself: the arcs whose smaller end it
// is, each at one vertex. Of those only arcs with the same larger end can be partners, so the arcs are
// first put into buckets by their smaller end (in ranges of the pool on several threads; the order does
// not matter yet) and sorted there by the larger end; only the vertices where two arcs share both ends
// have their list walked, for the places of those arcs in the walk, and are paired.
struct PairArc {
  int32_t j;  // the larger end
  LineRef e;
};
template <class Before, class Pair>
void PairOppositeArcs(Network& net, Before&& before, Pair&& pair) {
  using Arc = PairArc;
  struct Item {
    int u;         // the other end
    uint32_t pos;  // place in the walk of v
    uint8_t dir;   // 0 enters v, 1 leaves v, 2 loop
    LineRef e;
  };
  auto alive = [&net](LineRef e) {
    const Line& L = net.line(e);
    return !L.edge && L.k > 0;
  };
  const size_t n = size_t(net.dimen), slots = net.PoolSize();
  const int lanes = BucketLanes(net);
  BigArray<uint64_t> start;
  BigArray<Arc> arcs;
  BucketLinesInPool(net, lanes, start, arcs, [](const Line& L, LineRef e, auto&& put) {
    if (!L.edge && L.k > 0) put(L.i, Arc{L.j, e});
  });
  // Per vertex: the arcs that share both ends with another, moved to the front of its bucket.
  BigArray<uint32_t> shared;
  shared.resize(n + 1);  // every entry is written below
  {
    const int parts = lanes > 1 ? lanes * 8 : 1;
    auto part = [&](int t) {
      const size_t lo = 1 + tk::PartBegin(n, parts, t), hi = 1 + tk::PartBegin(n, parts, t + 1);
      for (size_t v = lo; v < hi; ++v) {
        Arc* b = arcs.data() + start[v];
        Arc* en = arcs.data() + start[v + 1];
        uint32_t kept = 0;
        if (en - b > 1) {
          std::sort(b, en, [](const Arc& x, const Arc& y) { return x.j < y.j; });
          for (Arc* g = b; g != en;) {
            Arc* h = g + 1;
            while (h != en && h->j == g->j) ++h;
            if (h - g > 1)
              for (Arc* x = g; x != h; ++x) b[kept++] = *x;
            g = h;
          }
        }
        shared[v] = kept;
      }
    };
    if (parts == 1)
      part(0);
    else
      tk::RunTasksPulled(parts, lanes, part);
  }
  BigArray<uint32_t> posOf;  // the place of a line in the walk of its smaller end, where it is needed
  std::vector<Item> items;
  for (size_t v = 1; v <= n; ++v) {
    const LineRef tail = net.vl[v];
    if (!tail) continue;
    before(int(v));
    if (shared[v] < 2) continue;
    if (posOf.empty()) posOf.resize(slots);  // written before it is read, for the lines concerned
    {
      // The walk from the list pointer: the newest line, then from the oldest on.
      uint32_t pos = 0;
      LineRef e = tail;
      do {
        const Line& L = net.line(e);
        if (size_t(L.i) == v) posOf[e] = pos;
        ++pos;
        e = size_t(L.i) == v ? L.nexti : L.nextj;
      } while (e != tail);
    }
    items.clear();
    items.reserve(shared[v]);
    for (uint32_t x = 0; x < shared[v]; ++x) {
      const Arc& a = arcs[start[v] + x];
      const Line& L = net.line(a.e);
      const uint8_t dir = L.i == L.j ? 2 : (L.smer ? 1 : 0);
      items.push_back({a.j, posOf[a.e], dir, a.e});
    }
    // The shared arcs come grouped by the other end already: each group is put in walk order.
    for (size_t g = 0; g < items.size();) {
      size_t h = g + 1;
      while (h < items.size() && items[h].u == items[g].u) ++h;
      std::sort(items.begin() + std::ptrdiff_t(g), items.begin() + std::ptrdiff_t(h),
                [](const Item& a, const Item& c) { return a.pos < c.pos; });
      // cursor[d]: no arc of direction d that can still be a partner stands between the item being
      // treated and it. Arcs never become partners again once taken, so the cursors only move on.
      size_t cursor[3] = {g, g, g};
      for (size_t t = g; t < h; ++t) {
        if (!alive(items[t].e)) continue;
        const uint8_t want = items[t].dir == 2 ? 2 : uint8_t(1 - items[t].dir);
        size_t& c = cursor[want];
        while (c < h && (c <= t || items[c].dir != want || !alive(items[c].e))) ++c;
        if (c < h) pair(items[t].e, items[c].e);
      }
      g = h;
    }
  }
}

}  // namespace tulvo
