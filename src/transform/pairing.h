// The pairing of opposite arcs around each vertex, shared by the bidirected-arc transforms.
//
// The lines of vertex v are taken in the order of its circular list: its newest line first, then from
// its oldest line on. Each arc r with a mark above 0 is paired with the first arc p after it in that walk
// that joins the same two vertices in the other direction (any later loop arc, for a loop) and that is
// still an arc with a mark above 0 when r's turn comes; `pair(r, p)` then decides what becomes of them.
// Relation numbers are not compared.
//
// Only lines with the same other end can be partners, so the arcs of each vertex (read from the compact
// walks of the analyses, not by following the lists line by line) are put into buckets by their other
// end, in walk order, and each bucket is paired with one cursor per direction: the work is linear in the
// lines of a vertex plus the sort of the buckets, not quadratic as a search from every arc would be on a
// star.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "analysis/walks.h"
#include "model/network.h"

namespace tulvo {

// Calls before(v) for each vertex v = 1..n that has lines, then pair(r, p) for its pairs as above.
//
// A pair between u and v is settled at the smaller of the two: when v's turn comes, every pair with a
// smaller u has been settled at u, and what is left of it there runs in one direction only. So each
// vertex pairs only the arcs towards neighbours not smaller than itself, which gives the same pairs.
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
  LineWalks w;
  CollectLineWalks(net, DirAll, WalkOrder::AtPointer, true, w);
  std::vector<Item> items;
  const int n = net.dimen;
  for (int v = 1; v <= n; ++v) {
    const uint64_t b = w.Begin(v), end = w.End(v);
    if (b == end) continue;
    before(v);
    items.clear();
    for (uint64_t k = b; k < end; ++k) {
      if (k + 8 < end) __builtin_prefetch(&net.line(w.line[k + 8]));
      const int u = w.other[k];
      if (u < v) continue;
      const Line& L = net.line(w.line[k]);
      if (L.edge || L.k <= 0) continue;
      const uint8_t dir = L.i == L.j ? 2 : ((v == L.i) == L.smer ? 1 : 0);
      items.push_back({u, uint32_t(k - b), dir, w.line[k]});
    }
    if (items.size() < 2) continue;
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& c) {
      return a.u != c.u ? a.u < c.u : a.pos < c.pos;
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
