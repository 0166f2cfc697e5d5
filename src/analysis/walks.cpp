#include "analysis/walks.h"

namespace tulvo {

namespace {

// first[v + 1] := the number of entries of v, then running sums, so that first[v] is where v's entries
// begin. A loop stands once in its vertex's list.
void CountEntries(const Network& net, int dir, std::vector<uint64_t>& first) {
  const size_t n = size_t(net.dimen);
  first.assign(n + 2, 0);
  ForEachLine(net, [&](LineRef, const Line& L) {
    if (L.i == L.j) {
      ++first[size_t(L.i) + 1];
      return;
    }
    if (LineInDirection(L, L.i, dir)) ++first[size_t(L.i) + 1];
    if (LineInDirection(L, L.j, dir)) ++first[size_t(L.j) + 1];
  });
  for (size_t v = 1; v <= n; ++v) first[v + 1] += first[v];
}

inline void Prefetch(const Network& net, LineRef e) { __builtin_prefetch(&net.line(e)); }

}  // namespace

void CollectLineWalks(const Network& net, int dir, WalkOrder order, bool withLines, LineWalks& w) {
  const int n = net.dimen;
  CountEntries(net, dir, w.first);
  const uint64_t total = w.first[size_t(n) + 1];
  w.other.assign(total, 0);
  if (withLines)
    w.line.assign(total, NoLine);
  else
    w.line.clear();

  // Several vertices are walked at once, one step each in turn; the next line of each walk is fetched
  // while the others take their steps. A walk ends as soon as its vertex's entries are all found.
  struct Lane {
    int v;
    LineRef cur;
    uint64_t pos, end;
  };
  constexpr int kLanes = 16;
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

void CollectNeighbours(const Network& net, int dir, LineWalks& w) {
  const size_t n = size_t(net.dimen);
  CountEntries(net, dir, w.first);
  w.other.assign(w.first[n + 1], 0);
  w.line.clear();
  std::vector<uint64_t> fill(w.first.begin(), w.first.end() - 1);
  ForEachLine(net, [&](LineRef, const Line& L) {
    if (L.i == L.j) {
      w.other[fill[size_t(L.i)]++] = L.i;
      return;
    }
    if (LineInDirection(L, L.i, dir)) w.other[fill[size_t(L.i)]++] = L.j;
    if (LineInDirection(L, L.j, dir)) w.other[fill[size_t(L.j)]++] = L.i;
  });
}

}  // namespace tulvo
