#include "partitions/genealogy.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <queue>
#include <string>
#include <vector>

#include "analysis/numbering.h"
#include "model/logline.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/state.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

namespace {

// Placed vertices carry levels around this value until the final shift to 1.
constexpr int kBase = InfiniteInt / 2;


// The arcs among the core vertices as adjacency arrays: out[outStart[v] .. outStart[v + 1]) the heads of
// v's arcs, in[inStart[v] ..) the tails of the arcs into v.
struct CoreArcs {
  std::vector<int> outStart, out, inStart, in;
  int OutCount(int v) const { return outStart[size_t(v) + 1] - outStart[size_t(v)]; }
  int InCount(int v) const { return inStart[size_t(v) + 1] - inStart[size_t(v)]; }
};

CoreArcs BuildCoreArcs(const Network& net, const std::vector<char>& core) {
  const int n = net.dimen;
  CoreArcs a;
  a.outStart.assign(size_t(n) + 2, 0);
  a.inStart.assign(size_t(n) + 2, 0);
  ForEachLine(net, [&](LineRef, const Line& L) {
    int t, h;
    GetArcEnds(L, t, h);
    if (!core[size_t(t)] || !core[size_t(h)]) return;
    ++a.outStart[size_t(t) + 1];
    ++a.inStart[size_t(h) + 1];
  });
  for (int v = 1; v <= n + 1; ++v) {
    a.outStart[size_t(v)] += a.outStart[size_t(v) - 1];
    a.inStart[size_t(v)] += a.inStart[size_t(v) - 1];
  }
  a.out.resize(size_t(a.outStart[size_t(n) + 1]));
  a.in.resize(size_t(a.inStart[size_t(n) + 1]));
  std::vector<int> fo(a.outStart.begin(), a.outStart.end()), fi(a.inStart.begin(), a.inStart.end());
  ForEachLine(net, [&](LineRef, const Line& L) {
    int t, h;
    GetArcEnds(L, t, h);
    if (!core[size_t(t)] || !core[size_t(h)]) return;
    a.out[size_t(fo[size_t(t)]++)] = h;
    a.in[size_t(fi[size_t(h)]++)] = t;
  });
  return a;
}

// Peels the tree parts in passes: in pass r a vertex still in place whose lines to vertices still in place
// are fewer than two, and that has no neighbour removed earlier in the same pass, gets D = r and goes on
// the removal stack. Only the neighbours of the vertices removed in a pass are looked at in the next.
void StripTrees(const Network& net, std::vector<int>& D, std::vector<int>& removed) {
  const int n = net.dimen;
  std::vector<int> left(size_t(n) + 1, 0);  // lines to vertices still in place (a loop once)
  for (int v = 1; v <= n; ++v) {
    const LineRef t = net.vl[size_t(v)];
    for (LineRef e = FirstLineAt(net, t, v, DirAll); e; e = NextLineAt(net, t, e, v, DirAll)) ++left[size_t(v)];
  }
  std::vector<int> candidates(static_cast<size_t>(n)), next, stamp(static_cast<size_t>(n) + 1, 0);
  for (int v = 1; v <= n; ++v) candidates[size_t(v - 1)] = v;
  for (int r = 1;; ++r) {
    bool any = false;
    for (const int v : candidates) {
      if (D[size_t(v)] != 0 || left[size_t(v)] >= 2) continue;
      const LineRef t = net.vl[size_t(v)];
      bool keep = false;
      for (LineRef e = FirstLineAt(net, t, v, DirAll); e && !keep; e = NextLineAt(net, t, e, v, DirAll)) {
        const int w = OtherLineEnd(net.line(e), v);
        keep = w != v && D[size_t(w)] == r;
      }
      if (keep) continue;
      D[size_t(v)] = r;
      removed.push_back(v);
      any = true;
      for (LineRef e = FirstLineAt(net, t, v, DirAll); e; e = NextLineAt(net, t, e, v, DirAll)) {
        const int w = OtherLineEnd(net.line(e), v);
        if (w == v) continue;
        --left[size_t(w)];
        if (D[size_t(w)] == 0 && left[size_t(w)] < 2 && stamp[size_t(w)] != r + 1) {
          stamp[size_t(w)] = r + 1;
          next.push_back(w);
        }
      }
    }
    if (!any) break;
    std::sort(next.begin(), next.end());
    candidates.swap(next);
    next.clear();
  }
}

// The longest paths from one source within the core: the reached vertices in a topological order of
// the part reached, then one relaxation over them.
class LongestPaths {
 public:
  LongestPaths(const CoreArcs& arcs, int n) : a_(arcs), seen_(size_t(n) + 1, 0), dist_(size_t(n) + 1, 0) {}

  // reached := the vertices reachable from s (s included) in topological order; Length(v) their longest
  // distance from s.
  const std::vector<int>& From(int s) {
    ++stamp_;
    reached_.clear();
    frames_.clear();
    seen_[size_t(s)] = stamp_;
    frames_.push_back({s, a_.outStart[size_t(s)]});
    while (!frames_.empty()) {
      Frame& f = frames_.back();
      if (f.pos < a_.outStart[size_t(f.v) + 1]) {
        const int w = a_.out[size_t(f.pos++)];
        if (seen_[size_t(w)] != stamp_) {
          seen_[size_t(w)] = stamp_;
          frames_.push_back({w, a_.outStart[size_t(w)]});
        }
        continue;
      }
      reached_.push_back(f.v);
      frames_.pop_back();
    }
    std::reverse(reached_.begin(), reached_.end());
    for (const int v : reached_) dist_[size_t(v)] = 0;
    for (const int v : reached_)
      for (int k = a_.outStart[size_t(v)]; k < a_.outStart[size_t(v) + 1]; ++k) {
        const int w = a_.out[size_t(k)];
        dist_[size_t(w)] = std::max(dist_[size_t(w)], dist_[size_t(v)] + 1);
      }
    return reached_;
  }
  int Length(int v) const { return dist_[size_t(v)]; }

 private:
  struct Frame {
    int v, pos;
  };
  const CoreArcs& a_;
  std::vector<int> seen_, dist_, reached_;
  std::vector<Frame> frames_;
  int stamp_ = 0;
};

// Sources in sweeps over their list (highest number first): a source that reaches a placed sink lies
// above it by its longest path to it and places the sinks it reaches; when none of the sources met so
// far in a sweep could be placed, the first such one is placed at the base level as the sweep's seed and
// the sweep starts again from the head of the list; the others wait for the next sweep.
void PlaceSourcesAndSinks(const CoreArcs& arcs, int n, const std::vector<char>& core, std::vector<int>& D) {
  std::vector<int> sources;
  for (int v = n; v >= 1; --v)
    if (core[size_t(v)] && arcs.OutCount(v) > 0 && arcs.InCount(v) == 0) sources.push_back(v);
  // The list as links over its positions; -1 ends it.
  std::vector<int> link(sources.size());
  for (size_t k = 0; k < sources.size(); ++k) link[k] = k + 1 < sources.size() ? int(k + 1) : -1;
  int head = sources.empty() ? -1 : 0;
  std::vector<char> placed(size_t(n) + 1, 0);
  LongestPaths paths(arcs, n);
  while (head != -1) {
    bool seeded = false;
    int prev = -1, cur = head;
    while (cur != -1) {
      const int s = sources[size_t(cur)];
      const std::vector<int>& reached = paths.From(s);
      int h = InfiniteInt;
      for (const int t : reached)
        if (arcs.OutCount(t) == 0 && placed[size_t(t)]) h = std::min(h, D[size_t(t)] - (kBase + paths.Length(t)));
      const bool seed = h == InfiniteInt && !seeded;
      if (h == InfiniteInt && !seed) {  // wait for a later sweep
        prev = cur;
        cur = link[size_t(cur)];
        continue;
      }
      if (seed) h = 0;
      D[size_t(s)] = h + kBase;
      for (const int t : reached)
        if (arcs.OutCount(t) == 0 && !placed[size_t(t)]) {
          D[size_t(t)] = h + kBase + paths.Length(t);
          placed[size_t(t)] = 1;
        }
      const int after = link[size_t(cur)];
      if (prev == -1)
        head = after;
      else
        link[size_t(prev)] = after;
      if (seed) {
        seeded = true;
        prev = -1;
        cur = head;
      } else {
        cur = after;
      }
    }
  }
}

// Sweeps over the core vertices 1, 2, ... until one places nothing: a vertex all of whose in-lines come
// from placed vertices goes one below the lowest of them, else one whose out-lines all go to placed
// vertices one above the highest of them. A vertex is looked at only when a placement made its rule
// apply: later in the same sweep when its number is higher, else in the next sweep; the levels are those
// of the full sweeps.
void PlaceInnerVertices(const CoreArcs& a, int n, const std::vector<char>& core, std::vector<int>& D) {
  std::vector<int> openIn(size_t(n) + 1, 0), openOut(size_t(n) + 1, 0);
  for (int v = 1; v <= n; ++v) {
    if (!core[size_t(v)]) continue;
    for (int k = a.inStart[size_t(v)]; k < a.inStart[size_t(v) + 1]; ++k)
      if (D[size_t(a.in[size_t(k)])] == 0) ++openIn[size_t(v)];
    for (int k = a.outStart[size_t(v)]; k < a.outStart[size_t(v) + 1]; ++k)
      if (D[size_t(a.out[size_t(k)])] == 0) ++openOut[size_t(v)];
  }
  auto ready = [&](int v) {
    return (a.InCount(v) > 0 && openIn[size_t(v)] == 0) || (a.OutCount(v) > 0 && openOut[size_t(v)] == 0);
  };
  std::priority_queue<int, std::vector<int>, std::greater<int>> sweep;
  std::vector<int> later;
  for (int v = 1; v <= n; ++v)
    if (core[size_t(v)] && D[size_t(v)] == 0 && ready(v)) sweep.push(v);
  while (!sweep.empty()) {
    while (!sweep.empty()) {
      const int v = sweep.top();
      sweep.pop();
      if (D[size_t(v)] != 0) continue;
      if (a.InCount(v) > 0 && openIn[size_t(v)] == 0) {
        int top = D[size_t(a.in[size_t(a.inStart[size_t(v)])])];
        for (int k = a.inStart[size_t(v)]; k < a.inStart[size_t(v) + 1]; ++k)
          top = std::max(top, D[size_t(a.in[size_t(k)])]);
        D[size_t(v)] = top + 1;
      } else {
        int bottom = D[size_t(a.out[size_t(a.outStart[size_t(v)])])];
        for (int k = a.outStart[size_t(v)]; k < a.outStart[size_t(v) + 1]; ++k)
          bottom = std::min(bottom, D[size_t(a.out[size_t(k)])]);
        D[size_t(v)] = bottom - 1;
      }
      auto touched = [&](int u) {
        if (D[size_t(u)] != 0 || !ready(u)) return;
        if (u > v)
          sweep.push(u);
        else
          later.push_back(u);
      };
      for (int k = a.inStart[size_t(v)]; k < a.inStart[size_t(v) + 1]; ++k) {
        const int u = a.in[size_t(k)];
        --openOut[size_t(u)];
        touched(u);
      }
      for (int k = a.outStart[size_t(v)]; k < a.outStart[size_t(v) + 1]; ++k) {
        const int w = a.out[size_t(k)];
        --openIn[size_t(w)];
        touched(w);
      }
    }
    for (const int u : later) sweep.push(u);
    later.clear();
  }
}

// The stripped vertices, the last stripped first, each from its first line to a placed vertex.
void AddTrees(const Network& net, const std::vector<int>& removed, std::vector<int>& D) {
  for (auto it = removed.rbegin(); it != removed.rend(); ++it) {
    const int a = *it;
    const LineRef t = net.vl[size_t(a)];
    int level = kBase;
    for (LineRef e = FirstLineAt(net, t, a, DirAll); e; e = NextLineAt(net, t, e, a, DirAll)) {
      const Line& L = net.line(e);
      const int w = OtherLineEnd(L, a);
      if (w == a || D[size_t(w)] == 0) continue;
      int tail, head;
      GetArcEnds(L, tail, head);
      level = tail == w ? D[size_t(w)] + 1 : D[size_t(w)] - 1;
      break;
    }
    D[size_t(a)] = level;
  }
}

// The steps both depth partitions share, into the new current partition; its depth (largest minus
// smallest level plus 1) or 0 for a refused network, whose partition is disposed again.
int GenealogicalDepth(Program& p) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  kazclu result = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  std::vector<int>& D = result->p;

  ReportLine(p, "Reducing trees");
  std::vector<int> removed;
  StripTrees(net, D, removed);
  std::vector<char> core(size_t(n) + 1, 0);
  for (int v = 1; v <= n; ++v) core[size_t(v)] = D[size_t(v)] == 0;

  ReportLine(p, "Determining depths of sink vertices");
  {
    std::vector<int> order;
    if (!SortTopologically(net, order)) {
      p.dialogs.Information("Network is not acyclic!");
      DisposePartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, kPartitionKind, false, true);
      return 0;
    }
  }
  const CoreArcs arcs = BuildCoreArcs(net, core);
  ClearIntArray(D, n);
  PlaceSourcesAndSinks(arcs, n, core, D);

  ReportLine(p, "Determining depth of non tree vertices");
  PlaceInnerVertices(arcs, n, core, D);

  ReportLine(p, "Adding trees");
  AddTrees(net, removed, D);

  if (n == 0) return 1;
  int lo = D[1], hi = D[1];
  for (int v = 1; v <= n; ++v) {
    lo = std::min(lo, D[size_t(v)]);
    hi = std::max(hi, D[size_t(v)]);
  }
  for (int v = 1; v <= n; ++v) D[size_t(v)] = D[size_t(v)] - lo + 1;
  return hi - lo + 1;
}

int LargestLevel(const std::vector<int>& D, int n) {
  int m = 1;
  for (int v = 1; v <= n; ++v) m = std::max(m, D[size_t(v)]);
  return m;
}

}  // namespace

void MakeGenealogyLayers(Program& p) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  kazclu result = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  std::vector<int>& level = result->p;
  int lowest = kBase;
  std::vector<int> queue;
  for (int s = 1; s <= n; ++s) {
    if (level[size_t(s)] != 0) continue;
    level[size_t(s)] = kBase;
    queue.assign(1, s);
    for (size_t k = 0; k < queue.size(); ++k) {
      const int v = queue[k];
      const LineRef t = net.vl[size_t(v)];
      for (LineRef e = FirstLineAt(net, t, v, DirAll); e; e = NextLineAt(net, t, e, v, DirAll)) {
        const Line& L = net.line(e);
        const int w = v == L.i ? L.j : L.i;
        if (level[size_t(w)] != 0) continue;
        int tail, head;
        GetArcEnds(L, tail, head);
        const int l = L.edge ? level[size_t(v)] : tail == v ? level[size_t(v)] + 1 : level[size_t(v)] - 1;
        level[size_t(w)] = l;
        lowest = std::min(lowest, l);
        queue.push_back(w);
      }
    }
  }
  for (int v = 1; v <= n; ++v)
    if (level[size_t(v)] > 0) level[size_t(v)] = level[size_t(v)] - lowest + 1;
  const int k = result->oznaka_tabele;
  result->vsebina = IntToText(k) + ". Genealogy layers in N" + IntToText(net.oznaka_tabele) + " (" + IntToText(n) + ")";
  AppendToLog(p, "C " + IntToText(k) + " GENLAYER " + IntToText(net.oznaka_tabele) + " (" + IntToText(n) + ")");
}

bool MakeGenealogicalDepthLayers(Program& p) {
  const int depth = GenealogicalDepth(p);
  if (depth == 0) return false;
  const Network& net = *p.nets.CurrentNetwork;
  clu1& result = *p.Partitions.CurrentPartition;
  const int k = result.oznaka_tabele, n = net.dimen;
  result.vsebina = IntToText(k) + ". Genealogical layers in N" + IntToText(net.oznaka_tabele) +
                   ", depth=" + IntToText(depth) + " (" + IntToText(n) + ")";
  AppendToLog(p, "C " + IntToText(k) + " GENLAYER " + IntToText(net.oznaka_tabele) + " (" + IntToText(n) + ")");
  return true;
}

bool MakeGenerationalDepthLayers(Program& p) {
  int M = GenealogicalDepth(p);
  if (M == 0) return false;
  const Network& net = *p.nets.CurrentNetwork;
  clu1& result = *p.Partitions.CurrentPartition;
  std::vector<int>& D = result.p;
  const int n = net.dimen;
  std::vector<int> tails, heads;
  tails.reserve(net.LineCount());
  heads.reserve(net.LineCount());
  ForEachLine(net, [&](LineRef, const Line& L) {
    int t, h;
    GetArcEnds(L, t, h);
    tails.push_back(t);
    heads.push_back(h);
  });
  std::vector<int> T(size_t(n) + 1, 0);
  // Each round recomputes T from D alone, so a round that changes nothing ends the rounds: the ones left
  // would change nothing either.
  auto towardParents = [&](int rounds, bool first) {
    for (int round = 0; round < rounds; ++round) {
      std::fill(T.begin(), T.end(), 0);
      for (size_t e = 0; e < tails.size(); ++e) T[size_t(heads[e])] = std::max(T[size_t(heads[e])], D[size_t(tails[e])]);
      bool changed = false;
      if (first)
        for (int v = 1; v <= n; ++v)
          if (T[size_t(v)] == 0 && D[size_t(v)] != 1) D[size_t(v)] = 1, changed = true;
      for (const int h : heads)
        if (D[size_t(h)] > T[size_t(h)] + 1) D[size_t(h)] = T[size_t(h)] + 1, changed = true;
      if (!changed) break;
    }
  };
  auto towardChildren = [&](int rounds, bool first) {
    for (int round = 0; round < rounds; ++round) {
      std::fill(T.begin(), T.end(), InfiniteInt);
      for (size_t e = 0; e < tails.size(); ++e) T[size_t(tails[e])] = std::min(T[size_t(tails[e])], D[size_t(heads[e])]);
      bool changed = false;
      if (first)
        for (int v = 1; v <= n; ++v)
          if (T[size_t(v)] == InfiniteInt && D[size_t(v)] != rounds) D[size_t(v)] = rounds, changed = true;
      for (const int t : tails)
        if (D[size_t(t)] < T[size_t(t)] - 1) D[size_t(t)] = T[size_t(t)] - 1, changed = true;
      if (!changed) break;
    }
  };
  for (const bool first : {true, false}) {
    towardParents(M, first);
    M = LargestLevel(D, n);
    towardChildren(M, first);
  }
  const int depth = LargestLevel(D, n);
  const int k = result.oznaka_tabele;
  result.vsebina = IntToText(k) + ". Generational layers in N" + IntToText(net.oznaka_tabele) +
                   ", depth=" + IntToText(depth) + " (" + IntToText(n) + ")";
  AppendToLog(p, "C " + IntToText(k) + " GENERATION " + IntToText(net.oznaka_tabele) + " (" + IntToText(n) + ")");
  return true;
}

}  // namespace tulvo
