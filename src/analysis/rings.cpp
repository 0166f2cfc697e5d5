#include "analysis/rings.h"

#include <algorithm>
#include <array>
#include <string>

#include "analysis/walks.h"
#include "model/netcopy.h"
#include "model/network.h"
#include "model/report.h"
#include "model/text.h"
#include "run/program.h"
#include "run/sessionlog.h"

namespace tulvo {

namespace {

std::string Num(int64_t v) { return IntToText(v); }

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

// ---- 4-rings where lines run in parallel: the merges of every pair of lines at a vertex ----

void FourRingsByMerging(const Network& net, int kind, std::vector<double>& cnt, uint64_t& total,
                        const std::function<void(uint64_t)>& progress) {
  const int n = net.dimen;
  LineWalks out, in, all;
  CollectLineWalks(net, DirOut, WalkOrder::InOrder, true, out);
  CollectLineWalks(net, DirIn, WalkOrder::InOrder, true, in);
  CollectLineWalks(net, DirAll, WalkOrder::InOrder, true, all);
  auto ring = [&](LineRef l1, LineRef l2, LineRef l3, LineRef l4, LineRef shortcut) {
    ++total;
    if (kind == 6) {
      cnt[shortcut] += 1;
      return;
    }
    cnt[l1] += 1;
    cnt[l2] += 1;
    cnt[l3] += 1;
    cnt[l4] += 1;
  };
  for (int v = 1; v <= n; ++v) {
    if (progress && v % 200000 == 0) progress(uint64_t(v));
    if (kind == 5 || kind == 7) {
      const Run rv = RunOf(all, v);
      for (uint64_t p = rv.begin; p < rv.end; ++p) {
        const int a = rv.other[p];
        if (a <= v) continue;
        for (uint64_t q = rv.begin; q < rv.end; ++q) {
          const int b = rv.other[q];
          if (b <= v || !(a < b)) continue;
          MergeRuns(RunOf(all, a), RunOf(all, b), [&](int x) { return x <= v || x == a || x == b; },
                    [&](LineRef x, LineRef y) { ring(rv.line[p], rv.line[q], x, y, NoLine); });
        }
      }
    } else if (kind == 1) {
      const Run ro = RunOf(out, v), ri = RunOf(in, v);
      for (uint64_t p = ro.begin; p < ro.end; ++p) {
        const int a = ro.other[p];
        if (a <= v) continue;
        for (uint64_t q = ri.begin; q < ri.end; ++q) {
          const int b = ri.other[q];
          if (b <= v || b == a) continue;
          MergeRuns(RunOf(out, a), RunOf(in, b), [&](int x) { return x <= v || x == a || x == b; },
                    [&](LineRef x, LineRef y) { ring(ro.line[p], x, y, ri.line[q], NoLine); });
        }
      }
    } else {
      const Run ro = RunOf(out, v);
      for (uint64_t p = ro.begin; p < ro.end; ++p) {
        const int a = ro.other[p];
        if (a == v) continue;
        for (uint64_t q = ro.begin; q < ro.end; ++q) {
          const int b = ro.other[q];
          if (b == v || q == p) continue;
          if (kind == 2 || kind == 3) {
            if (!(a < b)) continue;
            const LineWalks& side = kind == 2 ? out : in;
            MergeRuns(RunOf(side, a), RunOf(side, b),
                      [&](int x) { return x == v || x == a || x == b || (kind == 3 && x < v); },
                      [&](LineRef x, LineRef y) { ring(ro.line[p], ro.line[q], x, y, NoLine); });
          } else {
            // Four distinct vertices: two parallel lines v -> a make no ring.
            if (a == b) continue;
            MergeRuns(RunOf(out, a), RunOf(in, b), [&](int x) { return x == v || x == a || x == b; },
                      [&](LineRef x, LineRef y) { ring(ro.line[p], x, y, ro.line[q], ro.line[q]); });
          }
        }
      }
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

struct PairEntry {
  int32_t other;
  uint8_t out;  // 1: the line runs from the owner to the other end (always 1 for an edge)
  LineRef line;
};

// False when two lines join one pair (the merging count is then used).
bool BuildPairEntries(const Network& net, BigArray<uint64_t>& first, BigArray<PairEntry>& entry) {
  const int n = net.dimen;
  first.assign(size_t(n) + 2, 0);
  ForEachLine(net, [&](LineRef, const Line& l) {
    if (l.i == l.j) return;
    ++first[size_t(l.i) + 1];
    ++first[size_t(l.j) + 1];
  });
  for (int v = 1; v <= n; ++v) first[size_t(v) + 1] += first[size_t(v)];
  entry.resize(first[size_t(n) + 1]);
  BigArray<uint64_t> at(first.begin(), first.end());
  ForEachLine(net, [&](LineRef e, const Line& l) {
    if (l.i == l.j) return;
    int t, h;
    GetArcEnds(l, t, h);
    entry[at[size_t(t)]++] = {h, 1, e};
    entry[at[size_t(h)]++] = {t, uint8_t(l.edge ? 1 : 0), e};
  });
  for (int v = 1; v <= n; ++v) {
    auto b = entry.begin() + ptrdiff_t(first[size_t(v)]), e = entry.begin() + ptrdiff_t(first[size_t(v) + 1]);
    std::sort(b, e, [](const PairEntry& x, const PairEntry& y) { return x.other < y.other; });
    for (auto k = b; k + 1 < e; ++k)
      if (k->other == (k + 1)->other) return false;
  }
  return true;
}

void FourRingsByTwoPaths(const Network& net, int kind, const BigArray<uint64_t>& first,
                         const BigArray<PairEntry>& entry, std::vector<double>& cnt, uint64_t& total,
                         const std::function<void(uint64_t)>& progress) {
  const int n = net.dimen;
  auto degree = [&](int v) { return first[size_t(v) + 1] - first[size_t(v)]; };
  auto below = [&](int a, int b) {  // a comes before b in the order of degrees (ties by number)
    const uint64_t da = degree(a), db = degree(b);
    return da != db ? da < db : a < b;
  };
  std::vector<std::array<uint32_t, 4>> paths(size_t(n) + 1, {0, 0, 0, 0});
  std::vector<int> touched;
  const bool (*partner)[4] = kPartners[kind];
  auto typeOf = [](const PairEntry& vu, const PairEntry& uw) { return (vu.out ? 0 : 2) + (uw.out ? 0 : 1); };
  for (int v = 1; v <= n; ++v) {
    if (progress && v % 200000 == 0) progress(uint64_t(v));
    touched.clear();
    for (uint64_t p = first[size_t(v)]; p < first[size_t(v) + 1]; ++p) {
      const PairEntry& vu = entry[p];
      const int u = vu.other;
      if (!below(u, v)) continue;
      for (uint64_t q = first[size_t(u)]; q < first[size_t(u) + 1]; ++q) {
        const PairEntry& uw = entry[q];
        const int w = uw.other;
        if (w == v || !below(w, v)) continue;
        std::array<uint32_t, 4>& c = paths[size_t(w)];
        if (c[0] + c[1] + c[2] + c[3] == 0) touched.push_back(w);
        ++c[size_t(typeOf(vu, uw))];
      }
    }
    if (touched.empty()) continue;
    for (int w : touched) {
      const std::array<uint32_t, 4>& c = paths[size_t(w)];
      uint64_t twice = 0;  // every ring from both of its two-paths
      for (int t = 0; t < 4; ++t)
        for (int s = 0; s < 4; ++s)
          if (partner[t][s]) twice += uint64_t(c[size_t(t)]) * (c[size_t(s)] - (s == t ? 1 : 0));
      total += twice / 2;
    }
    for (uint64_t p = first[size_t(v)]; p < first[size_t(v) + 1]; ++p) {
      const PairEntry& vu = entry[p];
      const int u = vu.other;
      if (!below(u, v)) continue;
      for (uint64_t q = first[size_t(u)]; q < first[size_t(u) + 1]; ++q) {
        const PairEntry& uw = entry[q];
        const int w = uw.other;
        if (w == v || !below(w, v)) continue;
        const std::array<uint32_t, 4>& c = paths[size_t(w)];
        const int t = typeOf(vu, uw);
        if (kind == 6) {
          // The shortcut runs from the source to the sink; it lies on the bent path (types 1 and 2), the
          // first line when the straight partner starts at v (type 1 with 0) or ends at v (type 2 with 3).
          if (t == 1) {
            cnt[vu.line] += c[0];
            cnt[uw.line] += c[3];
          } else if (t == 2) {
            cnt[vu.line] += c[3];
            cnt[uw.line] += c[0];
          }
          continue;
        }
        uint64_t k = 0;
        for (int s = 0; s < 4; ++s)
          if (partner[t][s]) k += c[size_t(s)] - (s == t ? 1 : 0);
        cnt[vu.line] += double(k);
        cnt[uw.line] += double(k);
      }
    }
    for (int w : touched) paths[size_t(w)] = {0, 0, 0, 0};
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
    FourRingsByTwoPaths(net, kind, first, entry, cnt, total, progress);
  } else {
    first = {};
    entry = {};
    FourRingsByMerging(net, kind, cnt, total, progress);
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
  net.vsebina = Num(net.oznaka_tabele) + ". " + word + " " + what + " count of N" + Num(N) + " (" + Num(net.dimen) + ")";
  AppendToLog(p, "N " + Num(net.oznaka_tabele) + " " + keyword + " " + Num(N) + " [" + Num(kind) + "," +
                     (makeNew ? "1" : "0") + "] (" + Num(net.dimen) + ")");
  EndReport(p);
  return true;
}

}  // namespace

bool CountThreeRings(Program& p, int kind, bool makeNew) {
  if (kind < 1 || kind > 5) return false;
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
  if (kind < 1 || kind > 7) return false;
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
