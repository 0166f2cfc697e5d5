// The pairing of opposite arcs around each vertex, shared by the bidirected-arc transforms.
//
// The lines of vertex v are walked in the order of its circular list: its newest line first, then from
// its oldest line on. Each arc r with a mark above 0 is paired with the first arc p after it in that walk
// that joins the same two vertices in the other direction (any later loop arc, for a loop) and that is
// still an arc with a mark above 0 when r's turn comes; `pair(r, p)` then decides what becomes of them.
// Relation numbers are not compared.
//
// Only lines with the same other end can be partners, so the arcs of each vertex are put into buckets by
// their other end (in walk order) and each bucket is paired with one cursor per direction: the work is
// linear in the lines of a vertex plus the sort of the buckets, not quadratic as a search from every arc
// would be on a star.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/network.h"

namespace tulvo {

// Calls before(v) for each vertex v = 1..n that has lines, then pair(r, p) for its pairs as above.
template <class Before, class Pair>
void PairOppositeArcs(Network& net, Before&& before, Pair&& pair) {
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
  std::vector<Item> items;
  const int n = net.dimen;
  for (int v = 1; v <= n; ++v) {
    const LineRef tail = net.vl[size_t(v)];
    if (!tail) continue;
    before(v);
    items.clear();
    uint32_t pos = 0;
    LineRef e = tail;
    do {
      const Line& L = net.line(e);
      if (!L.edge && L.k > 0) {
        const int u = OtherLineEnd(L, v);
        const uint8_t dir = L.i == L.j ? 2 : ((v == L.i) == L.smer ? 1 : 0);
        items.push_back({u, pos, dir, e});
      }
      ++pos;
      e = NextAt(net, e, v);
    } while (e != tail);
    if (items.size() < 2) continue;
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      return a.u != b.u ? a.u < b.u : a.pos < b.pos;
    });
    for (size_t g = 0; g < items.size();) {
      size_t h = g + 1;
      while (h < items.size() && items[h].u == items[g].u) ++h;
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
