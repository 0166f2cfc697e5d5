#include "transform/blockimage.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <tuple>
#include <utility>

#include "analysis/walks.h"
#include "model/bulklines.h"
#include "model/core.h"
#include "model/network.h"
#include "model/prompts.h"
#include "model/report.h"
#include "toolkit/parallel.h"

namespace tulvo {

namespace {

// What a pass asks of the members of a cluster toward another cluster: nothing, that no member has a
// line (Null), that every member or some member passes the test, or the sum of the lines (density).
enum class Kind { Skip, None, Every, Some, Sum };

Kind OutKind(int t) {
  switch (t) {
    case 1: return Kind::None;
    case 2: case 5: case 7: case 9: return Kind::Every;
    case 3: return Kind::Some;
    case 10: return Kind::Sum;
    default: return Kind::Skip;
  }
}
Kind InKind(int t) {
  switch (t) {
    case 4: return Kind::Some;
    case 6: case 7: case 8: return Kind::Every;
    default: return Kind::Skip;
  }
}

// The member's test in the first pass: c = out(v, B), s = s(B).
bool ClusterOut(int t, int c, int s, bool diagonal) {
  switch (t) {
    case 2: return c >= (diagonal ? s - 1 : s);
    case 3: return c >= s;
    case 5: case 7: return c >= 1;
    case 9: return c == 1;
    default: return false;
  }
}
// The member's test in the second pass: c = in(w, A), s = s(A).
bool ClusterIn(int t, int c, int s) {
  switch (t) {
    case 4: return c >= s;
    case 6: case 7: return c >= 1;
    case 8: return c == 1;
    default: return false;
  }
}
// An unshrunk vertex's arc to (out) or from (in) cluster B with c lines and s = s(B).
bool UnshrunkOut(int t, int c, int s, double d) {
  switch (t) {
    case 1: return c == 0;
    case 2: case 3: case 6: case 7: case 8: return c >= s;
    case 4: case 5: return c >= 1;
    case 9: return c == 1;
    default: return double(c) >= d * s;
  }
}
bool UnshrunkIn(int t, int c, int s, double d) {
  switch (t) {
    case 1: return c == 0;
    case 2: case 4: case 5: case 7: case 9: return c >= s;
    case 3: case 6: return c >= 1;
    case 8: return c == 1;
    default: return double(c) >= d * s;
  }
}

// The answer for a pair of clusters A, B that no line joins.
bool Untouched(int t, int a, int b, const std::vector<int>& size, double d) {
  switch (t) {
    case 1: return true;
    case 2: return a == b && size[size_t(a)] == 1;
    case 10: return 0.0 >= d * size[size_t(a)] * (a == b ? size[size_t(a)] - 1 : size[size_t(b)]);
    default: return false;
  }
}

struct Pair {
  int x, y;
  bool ok;
};

// The counted lines of one pass, by source vertex: for each, the clusters at the other ends. The entries
// (one or two a line) are all written when they are placed: they are not cleared beforehand, and their
// pages are first touched by the threads that place them.
struct Entries {
  std::vector<uint32_t> at;  // 1..n+1: vertex v's entries are other[at[v]..at[v+1])
  BigArray<int> other;
};

// Builds the entries of the first (out) and the second (in) pass in the same two walks over the lines;
// `copy` is called for every line between two unshrunk vertices in the order of the list of all lines.
// The order of a vertex's entries does not matter to the passes, which only count them: a large pool is
// counted and placed by several threads, slot by slot and a bucket of vertices at a time, and the lines
// to copy, when there are any, are then taken in list order by one more walk.
template <class Copy>
void CountPasses(const Network& src, const ShrinkClasses& sc, Entries& out, Entries& in, Copy&& copy) {
  const size_t n = size_t(src.dimen);
  out.at.assign(n + 2, 0);
  in.at.assign(n + 2, 0);
  // The unshrunk vertices are the new vertices after the clusters.
  const int k = sc.k;
  // addOut(v, b): a line from v to a member of b; addIn(v, a): a line to v from a member of a. False for a
  // line between two unshrunk vertices, which is not counted.
  auto one = [&](const Line& L, auto&& addOut, auto&& addIn) {
    const int a = sc.newv[size_t(L.i)], b = sc.newv[size_t(L.j)];
    if (a > k && b > k) return false;
    if (L.edge) {
      if (b <= k) addOut(L.i, b), addIn(L.i, b);
      if (a <= k) addOut(L.j, a), addIn(L.j, a);
      return true;
    }
    // The tail and the head, with their new vertices.
    int t = L.i, h = L.j, nt = a, nh = b;
    if (!L.smer) {
      std::swap(t, h);
      std::swap(nt, nh);
    }
    if (nh <= k) addOut(t, nh);
    if (nt <= k) addIn(h, nt);
    return true;
  };
  auto sums = [&] {
    for (Entries* e : {&out, &in}) {
      for (size_t v = 1; v <= n + 1; ++v) e->at[v] += e->at[v - 1];
      e->other.resize(e->at[n + 1]);
    }
  };
  const size_t slots = src.PoolSize();
  const int threads = slots < (size_t(1) << 16) ? 1 : std::min(tk::ThreadCount(), 16);
  if (threads < 2) {
    auto each = [&](bool filling, auto&& addOut, auto&& addIn) {
      ForEachLine(src, [&](LineRef, const Line& L) {
        if (!one(L, addOut, addIn) && filling) copy(L);
      });
    };
    each(false, [&](int v, int) { ++out.at[size_t(v) + 1]; }, [&](int v, int) { ++in.at[size_t(v) + 1]; });
    sums();
    std::vector<uint32_t> fillOut(out.at.begin(), out.at.end()), fillIn(in.at.begin(), in.at.end());
    each(true, [&](int v, int b) { out.other[fillOut[size_t(v)]++] = b; },
         [&](int v, int a) { in.other[fillIn[size_t(v)]++] = a; });
    return;
  }
  std::atomic<bool> copies{false};
  // Vertices go to buckets of 2^shift consecutive numbers, a few hundred buckets. The first walk counts
  // each part's entries by bucket, the second writes them bucket after bucket, each part's after those
  // of the parts before it, with the vertex's place in its bucket beside; then each bucket is put in
  // order of vertex apart. No counter is shared between threads, and every counter the walks touch is
  // one of a few hundred, where counters by vertex were read and written at random.
  const int shift = std::clamp(int(std::bit_width(n + 1)) - 9, 8, 16);
  const size_t buckets = ((n + 1) >> shift) + 1;
  const int parts = threads * 4;
  // Per part and bucket: the part's count of entries, then where its next one goes.
  std::vector<uint32_t> atOut(size_t(parts) * buckets, 0), atIn(size_t(parts) * buckets, 0);
  // addOut(c, v, b) and addIn(c, v, a) with the part's counters c.
  auto overPool = [&](auto&& addOut, auto&& addIn) {
    tk::RunTasksPulled(parts, threads, [&](int part) {
      const size_t lo = std::max<size_t>(1, tk::PartBegin(slots, parts, part));
      const size_t hi = tk::PartBegin(slots, parts, part + 1);
      uint32_t* po = atOut.data() + size_t(part) * buckets;
      uint32_t* pi = atIn.data() + size_t(part) * buckets;
      bool unshrunkPair = false;
      constexpr size_t kAhead = 16;
      for (size_t e = lo; e < hi; ++e) {
        if (e + kAhead < hi) {
          const Line& A = src.line(LineRef(e + kAhead));
          if (A.i > 0) {
            __builtin_prefetch(&sc.newv[size_t(A.i)]);
            __builtin_prefetch(&sc.newv[size_t(A.j)]);
          }
        }
        const Line& L = src.line(LineRef(e));
        if (L.i <= 0) continue;  // a free slot
        if (!one(L, [&](int v, int b) { addOut(po, v, b); }, [&](int v, int a) { addIn(pi, v, a); }))
          unshrunkPair = true;
      }
      if (unshrunkPair) copies.store(true, std::memory_order_relaxed);
    });
  };
  auto tally = [shift](uint32_t* c, int v, int) { ++c[size_t(v) >> shift]; };
  overPool(tally, tally);
  // Bucket-major places; start[q] is where bucket q begins.
  std::vector<uint32_t> startOut(buckets + 1, 0), startIn(buckets + 1, 0);
  for (auto [at, start] : {std::pair{&atOut, &startOut}, std::pair{&atIn, &startIn}}) {
    uint32_t sum = 0;
    for (size_t q = 0; q < buckets; ++q) {
      (*start)[q] = sum;
      for (int t = 0; t < parts; ++t) {
        uint32_t& c = (*at)[size_t(t) * buckets + q];
        const uint32_t here = c;
        c = sum;
        sum += here;
      }
    }
    (*start)[buckets] = sum;
  }
  out.other.resize(startOut[buckets]);
  in.other.resize(startIn[buckets]);
  // The vertex's place in its bucket, beside each entry until the buckets are put in order.
  BigArray<uint16_t> placeOut(out.other.size()), placeIn(in.other.size());
  const uint32_t low = (uint32_t(1) << shift) - 1;
  auto put = [shift, low](BigArray<int>& other, BigArray<uint16_t>& place) {
    return [shift, low, o = other.data(), pl = place.data()](uint32_t* c, int v, int b) {
      const uint32_t at = c[size_t(v) >> shift]++;
      o[at] = b;
      pl[at] = uint16_t(uint32_t(v) & low);
    };
  };
  overPool(put(out.other, placeOut), put(in.other, placeIn));
  // Each bucket in order of vertex, through a copy of its entries.
  const int tasks = int(std::min<size_t>(buckets, size_t(parts) * 4));
  tk::RunTasksPulled(tasks, threads, [&](int task) {
    std::vector<std::pair<uint16_t, int>> held;
    std::vector<uint32_t> count(size_t(low) + 2);
    for (size_t q = tk::PartBegin(buckets, tasks, task); q < tk::PartBegin(buckets, tasks, task + 1); ++q) {
      const size_t v0 = q << shift, v1 = std::min(n + 2, (q + 1) << shift);
      for (auto [e, start, place] :
           {std::tuple{&out, &startOut, &placeOut}, std::tuple{&in, &startIn, &placeIn}}) {
        const uint32_t from = (*start)[q], to = (*start)[q + 1];
        std::fill(count.begin(), count.end(), 0);
        held.resize(to - from);
        for (uint32_t x = from; x < to; ++x) {
          held[x - from] = {(*place)[x], e->other[x]};
          ++count[size_t((*place)[x]) + 1];
        }
        for (size_t u = 0; u < v1 - v0; ++u) {
          count[u + 1] += count[u];
          e->at[v0 + u] = from + count[u];
        }
        for (const auto& [u, b] : held) e->other[from + count[u]++] = b;
      }
    }
  });
  if (copies.load())
    ForEachLine(src, [&](LineRef, const Line& L) {
      if (sc.newv[size_t(L.i)] > k && sc.newv[size_t(L.j)] > k) copy(L);
    });
}

// One pass: the answers of the pairs of clusters that lines join (in order of the row cluster, then of
// the other cluster), and the arcs of the unshrunk vertices, in vertex order.
// With `all` false only the pairs that pass are kept, and for a test that every member must pass, when
// `allowed` is given (pairs in order of the row cluster, then of the other), only those of its pairs.
// Ranges of row clusters of many members go to several threads, each with counts of its own, and their
// pairs are put together in order.
template <class ClusterTest, class VertexTest, class Arc>
void RunPass(const ShrinkClasses& sc, const Entries& e, const std::vector<int>& size, Kind kind, double d,
             ClusterTest&& memberTest, VertexTest&& vertexTest, bool vertexTestAtZero, Arc&& arc,
             bool all, const std::vector<Pair>* allowed, std::vector<Pair>& pairs) {
  const size_t k = size_t(sc.k);
  // Per cluster b: the member's count toward b (valid while stamp is the member), and the row cluster's
  // tallies toward b (valid while stamp is the row cluster). Kept side by side, one access each.
  struct Count {
    int stamp = 0, count = 0;
  };
  struct Tally {
    int stamp = 0, nz = 0, sat = 0;
    int64_t sum = 0;
  };
  struct Scratch {
    std::vector<Count> member;
    std::vector<Tally> tally;
    std::vector<int> touchedV, touchedX;
    explicit Scratch(size_t k) : member(k + 1), tally(k + 1) {}
  };
  auto gather = [&](Scratch& z, int v) {
    for (uint32_t q = e.at[size_t(v)]; q < e.at[size_t(v) + 1]; ++q) {
      const int b = e.other[q];
      Count& m = z.member[size_t(b)];
      if (m.stamp != v) {
        m.stamp = v;
        m.count = 0;
        z.touchedV.push_back(b);
      }
      ++m.count;
    }
  };
  // A test that every member must pass, when only the passing pairs are kept: a member without lines
  // toward a cluster fails the test of every type that asks this of every member (but the diagonal of
  // a cluster of one member, which its one member decides all the same), so the pairs that can pass
  // are those of the first member's clusters that it passes, each dropped at the first member that
  // fails it, and a row cluster is left as soon as none is left.
  const bool pruned = kind == Kind::Every && !all;
  // The row cluster w's pairs from `allowed` start at `at`: their clusters are marked in the tallies.
  auto allow = [&](Scratch& z, int w, size_t& at) {
    while (at < allowed->size() && (*allowed)[at].x < w) ++at;
    bool any = false;
    for (; at < allowed->size() && (*allowed)[at].x == w; ++at) {
      z.tally[size_t((*allowed)[at].y)].stamp = w;
      any = true;
    }
    return any;
  };
  auto everyRow = [&](Scratch& z, int w, std::vector<Pair>& found) {
    const int from = sc.start[size_t(w)], to = sc.start[size_t(w) + 1];
    std::vector<int>& left = z.touchedX;
    for (int q = from; q < to; ++q) {
      const int v = sc.order[size_t(q)];
      gather(z, v);
      if (q == from) {
        for (int b : z.touchedV) {
          const bool open = !allowed || z.tally[size_t(b)].stamp == w;
          if (open && memberTest(z.member[size_t(b)].count, size[size_t(b)], b == w)) left.push_back(b);
        }
      } else {
        size_t kept = 0;
        for (int b : left) {
          const Count& m = z.member[size_t(b)];
          if (m.stamp == v && memberTest(m.count, size[size_t(b)], b == w)) left[kept++] = b;
        }
        left.resize(kept);
      }
      z.touchedV.clear();
      if (left.empty()) break;
    }
    std::sort(left.begin(), left.end());
    for (int b : left) found.push_back({w, b, true});
    left.clear();
  };
  // The row clusters wLo..wHi-1.
  auto clusterRows = [&](Scratch& z, int wLo, int wHi, std::vector<Pair>& found) {
    size_t at = 0;
    for (int w = wLo; w < wHi; ++w) {
      if (pruned) {
        if (allowed && !allow(z, w, at)) continue;
        everyRow(z, w, found);
        continue;
      }
      const int from = sc.start[size_t(w)], to = sc.start[size_t(w) + 1];
      for (int q = from; q < to; ++q) {
        // The members' entries lie anywhere: the next members' are asked for ahead.
        if (size_t(q) + 8 < sc.order.size()) __builtin_prefetch(&e.at[size_t(sc.order[size_t(q) + 8])]);
        if (size_t(q) + 4 < sc.order.size()) __builtin_prefetch(e.other.data() + e.at[size_t(sc.order[size_t(q) + 4])]);
        gather(z, sc.order[size_t(q)]);
        for (int b : z.touchedV) {
          Tally& x = z.tally[size_t(b)];
          if (x.stamp != w) {
            x = Tally{w, 0, 0, 0};
            z.touchedX.push_back(b);
          }
          const int c = z.member[size_t(b)].count;
          ++x.nz;
          if (memberTest(c, size[size_t(b)], b == w)) ++x.sat;
          x.sum += c;
        }
        z.touchedV.clear();
      }
      std::sort(z.touchedX.begin(), z.touchedX.end());
      const int s = size[size_t(w)];
      for (int b : z.touchedX) {
        bool ok = false;
        const bool atZero = memberTest(0, size[size_t(b)], b == w);
        const Tally& x = z.tally[size_t(b)];
        const int passing = x.sat + (atZero ? s - x.nz : 0);
        switch (kind) {
          case Kind::Every: ok = passing == s; break;
          case Kind::Some: ok = passing > 0; break;
          case Kind::Sum: ok = double(x.sum) >= d * s * (b == w ? s - 1 : size[size_t(b)]); break;
          default: break;
        }
        if (ok || all) found.push_back({w, b, ok});
      }
      z.touchedX.clear();
    }
  };
  if (kind != Kind::Skip && k > 0) {
    const size_t members = size_t(sc.start[k + 1]);
    const int threads = members < (size_t(1) << 16) ? 1 : std::min(tk::ThreadCount(), 16);
    if (threads < 2) {
      Scratch z(k);
      clusterRows(z, 1, int(k) + 1, pairs);
    } else {
      // Ranges of clusters with about as many members each.
      std::vector<int> cut(size_t(threads) + 1, int(k) + 1);
      cut[0] = 1;
      for (int t = 1; t < threads; ++t) {
        const int at = int(tk::PartBegin(members, threads, t));
        cut[size_t(t)] = int(std::lower_bound(sc.start.begin() + 1, sc.start.begin() + int(k) + 1, at) - sc.start.begin());
      }
      std::vector<std::vector<Pair>> found(static_cast<size_t>(threads));
      tk::RunTasks(threads, [&](int t) {
        if (cut[size_t(t)] >= cut[size_t(t) + 1]) return;
        Scratch z(k);
        clusterRows(z, cut[size_t(t)], cut[size_t(t) + 1], found[size_t(t)]);
      });
      size_t total = pairs.size();
      for (const auto& f : found) total += f.size();
      pairs.reserve(total);
      for (auto& f : found) {
        pairs.insert(pairs.end(), f.begin(), f.end());
        std::vector<Pair>().swap(f);
      }
    }
  }
  if (sc.N <= sc.k) return;
  Scratch z(k);
  for (int w = sc.k + 1; w <= sc.N; ++w) {
    const int v = sc.order[size_t(sc.start[size_t(w)])];
    gather(z, v);
    if (vertexTestAtZero) {
      for (int b = 1; b <= sc.k; ++b) {
        const int c = z.member[size_t(b)].stamp == v ? z.member[size_t(b)].count : 0;
        if (vertexTest(c, size[size_t(b)])) arc(w, b);
      }
    } else {
      std::sort(z.touchedV.begin(), z.touchedV.end());
      for (int b : z.touchedV)
        if (vertexTest(z.member[size_t(b)].count, size[size_t(b)])) arc(w, b);
    }
    z.touchedV.clear();
  }
}

// The pairs of the second pass, found as (B, A), put in order of A, then B.
std::vector<Pair> Transposed(const std::vector<Pair>& in, int k) {
  std::vector<uint32_t> at(size_t(k) + 2, 0);
  for (const Pair& q : in) ++at[size_t(q.y) + 1];
  for (size_t a = 1; a < at.size(); ++a) at[a] += at[a - 1];
  std::vector<Pair> out(in.size());
  for (const Pair& q : in) out[at[size_t(q.y)]++] = {q.y, q.x, q.ok};
  return out;
}

}  // namespace

void LinkAppendedLines(Network& net) {
  const size_t m = net.LineCount();
  // Appended to a network without lines, the lines fill the pool's slots 1..m in the list's order.
  if (m >= kBulkLinesMin && net.PoolSize() == m + 1 && net.l == LineRef(m) && net.line(net.l).nextl == 1)
    LinkPoolInOrder(net, m, std::max(1, tk::ThreadCount()));
  else
    LinkVertexListsInListOrder(net);
}

bool BuildBlockImage(Core& p, const Network& src, Network& dst, const ShrinkClasses& sc, int type, double d) {
  const int k = sc.k;
  std::vector<int> size(size_t(k) + 1, 0);
  for (int w = 1; w <= k; ++w) size[size_t(w)] = sc.start[size_t(w) + 1] - sc.start[size_t(w)];
  const bool broad = type == 1 || (type == 10 && d <= 0);
  if (broad) {
    const uint64_t lines = uint64_t(k) * uint64_t(k) + 2 * uint64_t(sc.N - k) * uint64_t(k) + src.LineCount();
    if (lines >= (uint64_t(1) << 31) || !FitsInMemory(p, lines * (sizeof(Line) + 8))) {
      ShowWarning(p.dialogs, kNotEnoughMemory);
      return false;
    }
  }
  auto arc = [&](int a, int b) { AppendUnlinkedLine(dst, a, b, 1, 1, 1.0, false, 0); };
  std::vector<Pair> outPairs, inPairs;
  {
    Entries out, in;
    CountPasses(src, sc, out, in, [&](const Line& L) {
      if (sc.border && (*sc.border)[size_t(L.i)] == 1 && (*sc.border)[size_t(L.j)] == 1) return;
      int t, h;
      GetArcEnds(L, t, h);
      AppendUnlinkedLine(dst, sc.newv[size_t(t)], sc.newv[size_t(h)], L.k, L.nnum, 1.0, L.edge, L.opis);
    });
    RunPass(
        sc, out, size, OutKind(type), d, [&](int c, int s, bool diag) { return ClusterOut(type, c, s, diag); },
        [&](int c, int s) { return UnshrunkOut(type, c, s, d); }, UnshrunkOut(type, 0, 1, d), arc, broad, nullptr,
        outPairs);
    Entries().other.swap(out.other);
    // Type 7 asks both passes of a pair: the second only of the pairs that passed the first, as (B, A).
    const bool both = OutKind(type) != Kind::Skip && InKind(type) != Kind::Skip && !broad;
    const std::vector<Pair> passed = both ? Transposed(outPairs, k) : std::vector<Pair>();
    RunPass(
        sc, in, size, InKind(type), d, [&](int c, int s, bool) { return ClusterIn(type, c, s); },
        [&](int c, int s) { return UnshrunkIn(type, c, s, d); }, UnshrunkIn(type, 0, 1, d),
        [&](int w, int b) { arc(b, w); }, broad, both ? &passed : nullptr, inPairs);
  }
  // The answers of the joined pairs in order of A, then B; type 7 needs both passes' answers. Apart from
  // the broad types only the passing pairs were kept: a joined pair that fails answers as an untouched
  // one does (no arc; the diagonal of a single-member cluster of type 2 always passes).
  std::vector<Pair> cells;
  if (InKind(type) == Kind::Skip) {
    cells = std::move(outPairs);
  } else {
    cells = Transposed(inPairs, k);
    if (OutKind(type) != Kind::Skip) {
      // The pairs that pass in both passes; both lists are in order of A, then B.
      std::vector<Pair> both;
      size_t o = 0;
      for (const Pair& c : cells) {
        while (o < outPairs.size() && (outPairs[o].x < c.x || (outPairs[o].x == c.x && outPairs[o].y < c.y))) ++o;
        if (o < outPairs.size() && outPairs[o].x == c.x && outPairs[o].y == c.y) both.push_back({c.x, c.y, c.ok && outPairs[o].ok});
      }
      cells.swap(both);
    }
  }
  size_t q = 0;
  for (int a = 1; a <= k; ++a) {
    if (broad) {
      for (int b = 1; b <= k; ++b) {
        bool ok;
        if (q < cells.size() && cells[q].x == a && cells[q].y == b)
          ok = cells[q++].ok;
        else
          ok = Untouched(type, a, b, size, d);
        if (ok) arc(a, b);
      }
      continue;
    }
    bool diagonalSeen = false;
    auto diagonal = [&] {
      diagonalSeen = true;
      if (Untouched(type, a, a, size, d)) arc(a, a);
    };
    for (; q < cells.size() && cells[q].x == a; ++q) {
      const int b = cells[q].y;
      if (!diagonalSeen && b > a) diagonal();
      if (b == a) diagonalSeen = true;
      if (cells[q].ok) arc(a, b);
    }
    if (!diagonalSeen) diagonal();
  }
  LinkAppendedLines(dst);
  return true;
}

}  // namespace tulvo
