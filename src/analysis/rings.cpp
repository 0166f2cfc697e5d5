#include "analysis/rings.h"

#include <algorithm>
#include <array>
#include <string>

#include "analysis/simplepairs.h"
#include "analysis/walks.h"
#include "model/netcopy.h"
#include "model/network.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "run/program.h"
#include "run/sessionlog.h"

namespace tulvo {

namespace {


// One vertex's line list: other ends (ascending) and lines.
struct Run {
  const int32_t* other;
  const LineRef* line;
  uint64_t begin, end;
};
Run RunOf(const LineWalks& w, int v) { return {w.other.data(), w.line.data(), w.Begin(v), w.End(v)}; }

// The first position from `at` on whose other end is not below x (galloping, then halving).
uint64_t SeekFrom(const Run& r, uint64_t at, int x) {
  if (at >= r.end || r.other[at] >= x) return at;
  uint64_t step = 1, lo = at;
  while (lo + step < r.end && r.other[lo + step] < x) {
    lo += step;
    step *= 2;
  }
  uint64_t hi = std::min(r.end, lo + step + 1);
  return uint64_t(std::lower_bound(r.other + lo, r.other + hi, x) - r.other);
}

// The merge of two sorted lists as the ring counts define it, every end outside `skip` matched: for each
// common end x, the k-th line to x of one list with the k-th of the other, as many times as the shorter
// count. The shorter list is walked and the longer one searched. f(line of a's list, line of b's list).
template <class Skip, class F>
void MergeRuns(const Run& ra, const Run& rb, Skip&& skip, F&& f) {
  const bool aShort = ra.end - ra.begin <= rb.end - rb.begin;
  const Run& s = aShort ? ra : rb;
  const Run& g = aShort ? rb : ra;
  uint64_t q = g.begin;
  for (uint64_t k = s.begin; k < s.end;) {
    const int x = s.other[k];
    uint64_t kEnd = k + 1;
    while (kEnd < s.end && s.other[kEnd] == x) ++kEnd;
    if (!skip(x)) {
      q = SeekFrom(g, q, x);
      uint64_t qq = q;
      for (uint64_t t = k; t < kEnd && qq < g.end && g.other[qq] == x; ++t, ++qq) {
        if (aShort)
          f(s.line[t], g.line[qq]);
        else
          f(g.line[qq], s.line[t]);
      }
      while (qq < g.end && g.other[qq] == x) ++qq;
      q = qq;
    }
    k = kEnd;
  }
}

// One pass of the 3-rings over every line, taken from the walk of its tail (an edge from its smaller end);
// the counts do not depend on the order in which the lines are taken. `done` counts the lines of all
// passes.
void ThreeRingPass(int n, int kind, const LineWalks& out, const LineWalks& in, const LineWalks& all,
                   std::vector<double>& cnt, const std::function<void(uint64_t)>& progress, uint64_t& done) {
  const LineWalks& lead = kind == 5 ? all : out;
  const LineWalks& own = kind == 5 ? all : kind == 3 ? in : out;    // the list of a merged
  const LineWalks& other = kind == 5 ? all : kind == 3 ? out : in;  // the list of b merged
  const uint64_t entries = lead.other.size();
  for (int a = 1; a <= n; ++a) {
    const Run ra = RunOf(own, a);
    for (uint64_t k = lead.Begin(a); k < lead.End(a); ++k) {
      // The list of the head some lines ahead: its bounds first, then its first entries.
      if (k + 12 < entries) __builtin_prefetch(&other.first[size_t(lead.other[k + 12])]);
      if (k + 6 < entries) __builtin_prefetch(&other.other[other.first[size_t(lead.other[k + 6])]]);
      const int b = lead.other[k];
      if (b == a || (kind == 5 && b < a)) continue;
      if (++done % 2000000 == 0 && progress) progress(done);
      const LineRef e = lead.line[k];
      auto skip = [&](int x) { return x == a || x == b; };
      if (kind == 2)
        MergeRuns(ra, RunOf(other, b), skip, [&](LineRef x, LineRef y) {
          cnt[e] += 1;
          cnt[x] += 1;
          cnt[y] += 1;
        });
      else
        MergeRuns(ra, RunOf(other, b), skip, [&](LineRef, LineRef) { cnt[e] += 1; });
    }
  }
}

// ---- 4-rings where lines run in parallel: every ring of the pairs, with its lines counted ----
//
// Each ring is taken once, from the quadrilateral of joined pairs that holds it (found from its vertex of
// highest degree, as below), and counted as the merges of line lists count it: v its smallest vertex (or
// its source), the lines of v's two pairs (or its one pair and shortcut) multiplied, and the lines of the
// two pairs at the far end matched one to one, the first ones of each list.

struct CycleWalks {
  LineWalks out, in, all;
};

// The entries of x's list to y: [first, last).
std::pair<uint64_t, uint64_t> EntriesTo(const LineWalks& w, int x, int y) {
  const int32_t* b = w.other.data() + w.Begin(x);
  const int32_t* e = w.other.data() + w.End(x);
  auto r = std::equal_range(b, e, y);
  return {uint64_t(r.first - w.other.data()), uint64_t(r.second - w.other.data())};
}

struct RingSides {
  const LineWalks *w1, *w2, *w3, *w4;  // lists of the product side (1, 2) and of the matched side (3, 4)
  int x1, y1, x2, y2, x3, y3, x4, y4;
};

// One ring pattern: m1 * m2 * min(m3, m4) rings; the product side's lines count the rings through them,
// the first min(m3, m4) lines of each matched list count m1 * m2.
void CountPattern(const RingSides& r, bool shortcutOnly, std::vector<double>& cnt, uint64_t& total) {
  auto [b1, e1] = EntriesTo(*r.w1, r.x1, r.y1);
  auto [b2, e2] = EntriesTo(*r.w2, r.x2, r.y2);
  if (b1 == e1 || b2 == e2) return;
  auto [b3, e3] = EntriesTo(*r.w3, r.x3, r.y3);
  auto [b4, e4] = EntriesTo(*r.w4, r.x4, r.y4);
  const uint64_t m1 = e1 - b1, m2 = e2 - b2, k = std::min(e3 - b3, e4 - b4);
  if (k == 0) return;
  total += m1 * m2 * k;
  for (uint64_t q = b2; q < e2; ++q) cnt[r.w2->line[q]] += double(m1 * k);
  if (shortcutOnly) return;
  for (uint64_t q = b1; q < b1 + m1; ++q) cnt[r.w1->line[q]] += double(m2 * k);
  for (uint64_t q = 0; q < k; ++q) {
    cnt[r.w3->line[b3 + q]] += double(m1 * m2);
    cnt[r.w4->line[b4 + q]] += double(m1 * m2);
  }
}

// The rings of the kind on the quadrilateral p[0] - p[1] - p[2] - p[3] - p[0] of joined pairs.
void CountCycle(const CycleWalks& w, int kind, const int p[4], std::vector<double>& cnt, uint64_t& total) {
  auto at = [&](int k) { return p[(k % 4 + 4) % 4]; };
  const LineWalks *out = &w.out, *in = &w.in, *all = &w.all;
  if (kind == 5 || kind == 7) {
    int i = 0;
    for (int k = 1; k < 4; ++k)
      if (p[k] < p[i]) i = k;
    const int v = p[i], c = at(i + 2), a = std::min(at(i + 1), at(i + 3)), b = std::max(at(i + 1), at(i + 3));
    CountPattern({all, all, all, all, v, a, v, b, a, c, b, c}, false, cnt, total);
  } else if (kind == 1) {
    for (int d : {1, -1}) {
      int i = 0;
      for (int k = 1; k < 4; ++k)
        if (p[k] < p[i]) i = k;
      const int v = p[i], a = at(i + d), c = at(i + 2 * d), b = at(i + 3 * d);
      CountPattern({out, in, out, in, v, a, v, b, a, c, b, c}, false, cnt, total);  // v->a, b->v; a->c, c->b
    }
  } else if (kind == 2) {
    for (int s = 0; s < 4; ++s) {
      const int v = at(s), c = at(s + 2), a = std::min(at(s + 1), at(s + 3)), b = std::max(at(s + 1), at(s + 3));
      CountPattern({out, out, out, out, v, a, v, b, a, c, b, c}, false, cnt, total);
    }
  } else if (kind == 3) {
    for (int s = 0; s < 2; ++s) {
      const int v = std::min(at(s), at(s + 2)), c = std::max(at(s), at(s + 2));
      const int a = std::min(at(s + 1), at(s + 3)), b = std::max(at(s + 1), at(s + 3));
      CountPattern({out, out, in, in, v, a, v, b, a, c, b, c}, false, cnt, total);  // v->a, v->b; c->a, c->b
    }
  } else {
    for (int s = 0; s < 4; ++s)
      for (int d : {1, -1}) {
        // v -> a -> c -> b with the shortcut v -> b.
        const int v = at(s), b = at(s + d), a = at(s - d), c = at(s + 2);
        CountPattern({out, out, out, in, v, a, v, b, a, c, b, c}, kind == 6, cnt, total);
      }
  }
}

void FourRingsByCycles(const Network& net, int kind, std::vector<double>& cnt, uint64_t& total,
                       const std::function<void(uint64_t)>& progress) {
  const int n = net.dimen;
  CycleWalks w;
  CollectLineWalks(net, DirOut, WalkOrder::InOrder, true, w.out);
  CollectLineWalks(net, DirIn, WalkOrder::InOrder, true, w.in);
  CollectLineWalks(net, DirAll, WalkOrder::InOrder, true, w.all);
  // The joined pairs by rank (degree order), each vertex's list in increasing rank.
  SimplePairs s;
  BuildSimplePairs(net, s);
  std::vector<uint32_t> rank(size_t(n) + 1, 0), vertex(size_t(n) + 1, 0);
  {
    uint32_t top = 0;
    for (int v = 1; v <= n; ++v) top = std::max(top, uint32_t(s.Degree(v)));
    std::vector<uint32_t> start(size_t(top) + 2, 0);
    for (int v = 1; v <= n; ++v) ++start[size_t(s.Degree(v)) + 1];
    for (size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
    for (int v = 1; v <= n; ++v) {
      rank[size_t(v)] = ++start[size_t(s.Degree(v))];
      vertex[rank[size_t(v)]] = uint32_t(v);
    }
  }
  BigArray<uint64_t> first(size_t(n) + 2, 0);
  BigArray<uint32_t> nb(s.entry.size());
  for (uint32_t r = 1; r <= uint32_t(n); ++r) first[size_t(r) + 1] = first[r] + uint64_t(s.Degree(int(vertex[r])));
  for (uint32_t r = 1; r <= uint32_t(n); ++r) {
    const int v = int(vertex[r]);
    uint64_t at = first[r];
    for (uint64_t e = s.Begin(v); e < s.End(v); ++e) nb[at++] = rank[size_t(SimplePairs::Other(s.entry[e]))];
    std::sort(nb.begin() + ptrdiff_t(first[r]), nb.begin() + ptrdiff_t(first[size_t(r) + 1]));
  }
  std::vector<std::pair<uint32_t, uint32_t>> wedges;  // (far end, middle) of the two-paths below a vertex
  for (uint32_t t = 1; t <= uint32_t(n); ++t) {
    if (progress && t % 200000 == 0) progress(t);
    wedges.clear();
    for (uint64_t p = first[t]; p < first[size_t(t) + 1] && nb[p] < t; ++p)
      for (uint64_t q = first[nb[p]]; q < first[size_t(nb[p]) + 1] && nb[q] < t; ++q) wedges.push_back({nb[q], nb[p]});
    std::sort(wedges.begin(), wedges.end());
    for (size_t g = 0; g < wedges.size();) {
      size_t h = g + 1;
      while (h < wedges.size() && wedges[h].first == wedges[g].first) ++h;
      for (size_t i = g; i < h; ++i)
        for (size_t j = i + 1; j < h; ++j) {
          const int cycle[4] = {int(vertex[t]), int(vertex[wedges[i].second]), int(vertex[wedges[g].first]),
                                int(vertex[wedges[j].second])};
          CountCycle(w, kind, cycle, cnt, total);
        }
      g = h;
    }
  }
}

// ---- 4-rings of a network without parallel lines: two-paths between pairs, from the highest vertex ----

// A two-path v - u - w seen from v: 0 v -> u -> w, 1 v -> u <- w, 2 v <- u -> w, 3 v <- u <- w.
// partners[kind][t][s]: a path of type t and one of type s between the same pair make a ring of the kind.
constexpr bool kPartners[8][4][4] = {
    {},
    // cyclic: v -> u -> w -> x -> v
    {{0, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}},
    // diamond: a source and a sink opposite each other
    {{1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}},
    // genealogical: two sources and two sinks
    {{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}},
    // transitive: a source and a sink next to each other
    {{0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 1, 0}},
    // all
    {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}},
    // shortcuts: as transitive
    {{0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 1, 0}},
    // undirected
    {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}},
};

// The vertices are numbered by rank, in the order of their degrees (ties by number), and each one's
// entries stand in increasing rank of their other ends, so that the two-paths below a vertex are the
// first entries of its list and of theirs.
struct PairEntry {
  uint32_t other;  // rank of the other end
  uint8_t out;     // 1: the line runs from the owner to the other end (always 1 for an edge)
  LineRef line;
};

// False when two lines join one pair (the merging count is then used).
bool BuildPairEntries(const Network& net, BigArray<uint64_t>& first, BigArray<PairEntry>& entry) {
  const int n = net.dimen;
  std::vector<uint32_t> degree(size_t(n) + 1, 0), rank(size_t(n) + 1, 0);
  ForEachLine(net, [&](LineRef, const Line& l) {
    if (l.i == l.j) return;
    ++degree[size_t(l.i)];
    ++degree[size_t(l.j)];
  });
  {
    // Ranks by a counting sort of the degrees; vertices of one degree in increasing number.
    uint32_t top = 0;
    for (int v = 1; v <= n; ++v) top = std::max(top, degree[size_t(v)]);
    std::vector<uint32_t> start(size_t(top) + 2, 0);
    for (int v = 1; v <= n; ++v) ++start[size_t(degree[size_t(v)]) + 1];
    for (size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
    for (int v = 1; v <= n; ++v) rank[size_t(v)] = ++start[size_t(degree[size_t(v)])];
  }
  first.assign(size_t(n) + 2, 0);
  for (int v = 1; v <= n; ++v) first[size_t(rank[size_t(v)]) + 1] = degree[size_t(v)];
  for (int r = 1; r <= n; ++r) first[size_t(r) + 1] += first[size_t(r)];
  entry.resize(first[size_t(n) + 1]);
  BigArray<uint64_t> at(first.begin(), first.end());
  ForEachLine(net, [&](LineRef e, const Line& l) {
    if (l.i == l.j) return;
    int t, h;
    GetArcEnds(l, t, h);
    const uint32_t rt = rank[size_t(t)], rh = rank[size_t(h)];
    entry[at[rt]++] = {rh, 1, e};
    entry[at[rh]++] = {rt, uint8_t(l.edge ? 1 : 0), e};
  });
  for (int r = 1; r <= n; ++r) {
    auto b = entry.begin() + ptrdiff_t(first[size_t(r)]), e = entry.begin() + ptrdiff_t(first[size_t(r) + 1]);
    std::sort(b, e, [](const PairEntry& x, const PairEntry& y) { return x.other < y.other; });
    for (auto k = b; k != e && k + 1 != e; ++k)  // no step past an empty range (whose begin may be null)
      if (k->other == (k + 1)->other) return false;
  }
  return true;
}

// T kinds of two-paths: 1 where directions do not matter (all, undirected), else 4 (see kPartners).
template <int T>
void FourRingsByTwoPaths(const Network& net, int kind, const BigArray<uint64_t>& first,
                         const BigArray<PairEntry>& entry, std::vector<double>& cnt, uint64_t& total,
                         const std::function<void(uint64_t)>& progress) {
  const uint32_t n = uint32_t(net.dimen);
  std::vector<std::array<uint32_t, T>> paths(size_t(n) + 1);
  std::vector<uint32_t> touched;
  const bool (*partner)[4] = kPartners[kind];
  auto typeOf = [](const PairEntry& vu, const PairEntry& uw) {
    return T == 1 ? 0 : (vu.out ? 0 : 2) + (uw.out ? 0 : 1);
  };
  auto none = [](const std::array<uint32_t, T>& c) {
    for (uint32_t x : c)
      if (x) return false;
    return true;
  };
  // f(v-u entry, u-w entry) for every two-path v - u - w with u and w below v.
  auto twoPaths = [&](uint32_t v, auto&& f) {
    for (uint64_t p = first[v]; p < first[size_t(v) + 1]; ++p) {
      const PairEntry& vu = entry[p];
      if (vu.other >= v) break;
      for (uint64_t q = first[vu.other]; q < first[size_t(vu.other) + 1]; ++q) {
        const PairEntry& uw = entry[q];
        if (uw.other >= v) break;
        f(vu, uw);
      }
    }
  };
  for (uint32_t v = 1; v <= n; ++v) {
    if (progress && v % 200000 == 0) progress(uint64_t(v));
    touched.clear();
    twoPaths(v, [&](const PairEntry& vu, const PairEntry& uw) {
      std::array<uint32_t, T>& c = paths[uw.other];
      if (none(c)) touched.push_back(uw.other);
      ++c[size_t(typeOf(vu, uw))];
    });
    if (touched.empty()) continue;
    bool any = false;
    for (uint32_t w : touched) {
      const std::array<uint32_t, T>& c = paths[w];
      uint64_t twice = 0;  // every ring from both of its two-paths
      for (int t = 0; t < T; ++t)
        for (int s = 0; s < T; ++s)
          if (partner[t][s]) twice += uint64_t(c[size_t(t)]) * (c[size_t(s)] - (s == t ? 1 : 0));
      total += twice / 2;
      any |= twice > 0;
    }
    if (any)
      twoPaths(v, [&](const PairEntry& vu, const PairEntry& uw) {
        const std::array<uint32_t, T>& c = paths[uw.other];
        const int t = typeOf(vu, uw);
        if (kind == 6) {
          // The shortcut runs from the source to the sink; it lies on the bent path (types 1 and 2), the
          // first line when the straight partner starts at v (type 1 with 0) or ends at v (type 2 with 3).
          if (t == 1) {
            cnt[vu.line] += c[0];
            cnt[uw.line] += c[T - 1];
          } else if (t == 2) {
            cnt[vu.line] += c[T - 1];
            cnt[uw.line] += c[0];
          }
          return;
        }
        uint64_t k = 0;
        for (int s = 0; s < T; ++s)
          if (partner[t][s]) k += c[size_t(s)] - (s == t ? 1 : 0);
        cnt[vu.line] += double(k);
        cnt[uw.line] += double(k);
      });
    for (uint32_t w : touched) paths[w] = {};
  }
}

}  // namespace

const char* ThreeRingWord(int kind) {
  static const char* const words[6] = {"", "Shortcuts", "Transitive", "Cyclic", "All", "Undirected"};
  return kind >= 1 && kind <= 5 ? words[kind] : "";
}

const char* FourRingWord(int kind) {
  static const char* const words[8] = {"",    "Cyclic",    "Diamond",   "Genealogical",
                                       "Transitive", "All", "Shortcuts", "Undirected"};
  return kind >= 1 && kind <= 7 ? words[kind] : "";
}

std::vector<double> ThreeRingCounts(const Network& net, int kind, const std::function<void(uint64_t)>& progress) {
  std::vector<double> cnt(net.PoolSize(), 0.0);
  LineWalks out, in, all;
  if (kind == 5) {
    CollectLineWalks(net, DirAll, WalkOrder::InOrder, true, all);
  } else {
    CollectLineWalks(net, DirOut, WalkOrder::InOrder, true, out);
    CollectLineWalks(net, DirIn, WalkOrder::InOrder, true, in);
  }
  uint64_t done = 0;
  if (kind == 4) {
    ThreeRingPass(net.dimen, 2, out, in, all, cnt, progress, done);
    ThreeRingPass(net.dimen, 3, out, in, all, cnt, progress, done);
  } else {
    ThreeRingPass(net.dimen, kind, out, in, all, cnt, progress, done);
  }
  return cnt;
}

std::vector<double> FourRingCounts(const Network& net, int kind, uint64_t& total,
                                   const std::function<void(uint64_t)>& progress) {
  std::vector<double> cnt(net.PoolSize(), 0.0);
  total = 0;
  BigArray<uint64_t> first;
  BigArray<PairEntry> entry;
  if (BuildPairEntries(net, first, entry)) {
    if (kind == 5 || kind == 7)
      FourRingsByTwoPaths<1>(net, kind, first, entry, cnt, total, progress);
    else
      FourRingsByTwoPaths<4>(net, kind, first, entry, cnt, total, progress);
  } else {
    first = {};
    entry = {};
    FourRingsByCycles(net, kind, cnt, total, progress);
  }
  return cnt;
}

namespace {

// Every line an edge (undirected kinds) or every line an arc (the others); else the message.
bool LinesOfKind(Program& p, const Network& net, bool undirected) {
  bool ok = true;
  ForEachLine(net, [&](LineRef, const Line& l) {
    if (l.edge != undirected) ok = false;
  });
  if (!ok)
    p.dialogs.Information(undirected ? "There are (some) arcs in the network. Transform them to edges first!"
                                     : "There are (some) edges in the network. Transform them to arcs first!");
  return ok;
}

template <class Count>
bool RingCommand(Program& p, bool makeNew, bool undirected, const std::string& word, const char* what,
                 const char* keyword, int kind, Count&& count) {
  Network* input = p.nets.CurrentNetwork;
  if (!input || !LinesOfKind(p, *input, undirected)) return false;
  BeginReport(p, word + " " + what + " count");
  const int N = input->oznaka_tabele;
  SortLinesAroundVertices(p, makeNew, false, false);
  Network& net = *p.nets.CurrentNetwork;
  ForEachLine(net, [](LineRef, Line& l) { l.val = 0; });
  ReportLine(p, " Now counting....");
  const double start = p.clock.Now();
  count(net, start);
  net.vsebina = IntToText(net.oznaka_tabele) + ". " + word + " " + what + " count of N" + IntToText(N) + " (" +
                IntToText(net.dimen) + ")";
  AppendToLog(p, "N " + IntToText(net.oznaka_tabele) + " " + keyword + " " + IntToText(N) + " [" + IntToText(kind) +
                     "," + (makeNew ? "1" : "0") + "] (" + IntToText(net.dimen) + ")");
  EndReport(p);
  return true;
}

}  // namespace

bool CountThreeRings(Program& p, int kind, bool makeNew) {
  if (kind < 1 || kind > 5) {
    ShowWarning(p.dialogs, "Kind of 3-rings must be 1, 2, 3, 4 or 5!");
    return false;
  }
  return RingCommand(p, makeNew, kind == 5, ThreeRingWord(kind), "3-rings", "RINGS3", kind,
                     [&](Network& net, double start) {
                       const double lines = double(net.LineCount()) * (kind == 4 ? 2 : 1);
                       std::vector<double> cnt = ThreeRingCounts(net, kind, [&](uint64_t done) {
                         ReportLine(p, RealToText(double(done) / lines * 100, 6, 2) +
                                           "% lines finished. Time spent: " + FormatElapsed(p.clock.Now() - start));
                       });
                       ForEachLine(net, [&](LineRef e, Line& l) { l.val = cnt[e]; });
                     });
}

bool CountFourRings(Program& p, int kind, bool makeNew) {
  if (kind < 1 || kind > 7) {
    ShowWarning(p.dialogs, "Kind of 4-rings must be 1, 2, 3, 4, 5, 6 or 7!");
    return false;
  }
  const std::string word = FourRingWord(kind);
  return RingCommand(p, makeNew, kind == 7, word, "4-rings", "RINGS4", kind, [&](Network& net, double start) {
    uint64_t total = 0;
    const double n = net.dimen;
    std::vector<double> cnt = FourRingCounts(net, kind, total, [&](uint64_t v) {
      ReportLine(p, RealToText(double(v) / n * 100, 6, 2) + "% finished. Time spent: " +
                        FormatElapsed(p.clock.Now() - start));
    });
    ForEachLine(net, [&](LineRef e, Line& l) { l.val = cnt[e]; });
    ReportLine(p, " " + std::to_string(total) + " " + word + " 4-rings found.");
  });
}

}  // namespace tulvo
