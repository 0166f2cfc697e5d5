#include "partitions/pcliques.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "analysis/components.h"
#include "model/hierarchy.h"
#include "model/intlist.h"
#include "model/logline.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

namespace {


constexpr int kLinked = 6, kFirstClique = 7;

// Peels the periphery in passes: a vertex without a class and with no line left gets 1 (2 when lines
// of it were hidden), one with a single line left hides it and gets 2 in the first pass, 4 later; the
// two vertices of a pair joined only by two lines of opposite direction get 3. Only vertices that lost a
// line are looked at again: later in the pass when their number is higher, else in the next pass; the
// classes are those of full passes. (A pair becomes possible only when one of its ends loses a line, and
// then that end finds it.)
void PeelPeripheralVertices(const Network& net, std::vector<int>& cls) {
  const int n = net.dimen;
  std::vector<char> hidden(net.PoolSize(), 0);
  std::vector<int> left(size_t(n) + 1, 0);
  std::vector<char> hasLines(size_t(n) + 1, 0);
  for (int v = 1; v <= n; ++v) {
    const LineRef t = net.vl[size_t(v)];
    for (LineRef e = FirstLineAt(net, t, v, DirAll); e; e = NextLineAt(net, t, e, v, DirAll)) ++left[size_t(v)];
    hasLines[size_t(v)] = left[size_t(v)] > 0;
  }
  // The lines of v not hidden, as many as fit.
  auto remaining = [&](int v, LineRef* out, int room) {
    int k = 0;
    const LineRef t = net.vl[size_t(v)];
    for (LineRef e = FirstLineAt(net, t, v, DirAll); e && k < room; e = NextLineAt(net, t, e, v, DirAll))
      if (!hidden[e]) out[k++] = e;
    return k;
  };
  std::priority_queue<int, std::vector<int>, std::greater<int>> pass;
  std::vector<int> later;
  int at = 0;  // the vertex being looked at
  auto touch = [&](int u) {
    if (cls[size_t(u)] != 0) return;
    if (u > at)
      pass.push(u);
    else
      later.push_back(u);
  };
  auto hide = [&](LineRef e) {
    hidden[e] = 1;
    const Line& L = net.line(e);
    const int ends[2] = {L.i, L.j};
    for (int x = 0; x < (L.i == L.j ? 1 : 2); ++x) {
      const int v = ends[x];
      --left[size_t(v)];
      touch(v);  // also for a pair: the two ends of a pair qualify together
    }
  };
  for (int v = 1; v <= n; ++v) pass.push(v);
  for (int r = 1; !pass.empty(); ++r) {
    while (!pass.empty()) {
      const int v = pass.top();
      pass.pop();
      if (cls[size_t(v)] != 0 || left[size_t(v)] >= 3) continue;
      at = v;
      if (left[size_t(v)] == 0) {
        cls[size_t(v)] = hasLines[size_t(v)] ? 2 : 1;
        continue;
      }
      LineRef two[2];
      const int k = remaining(v, two, 2);
      if (k == 1) {
        cls[size_t(v)] = r == 1 ? 2 : 4;
        hide(two[0]);
        continue;
      }
      const Line &a = net.line(two[0]), &b = net.line(two[1]);
      const int u = OtherLineEnd(a, v);
      if (u != OtherLineEnd(b, v) || a.smer == b.smer || left[size_t(u)] != 2) continue;
      cls[size_t(v)] = cls[size_t(u)] = 3;
      hide(two[0]);
      hide(two[1]);
    }
    at = 0;
    for (const int u : later) pass.push(u);
    later.clear();
  }
}

// Line counts of a vertex: out- and in-lines, and those whose other end is in the group. Weak: every
// line is an out-line. Strong: at its smaller end a line is an out-line when its direction flag is set,
// at the larger end the reverse (an edge counts out at its smaller end and in at its larger end).
struct Counts {
  int out = 0, outGroup = 0, in = 0, inGroup = 0;
};

inline bool CountsAsOut(const Line& L, int v, bool weak) { return weak || (v == L.i ? L.smer : !L.smer); }

template <class InGroup>
Counts CountLines(const Network& net, int v, bool weak, InGroup&& inGroup) {
  Counts c;
  const LineRef t = net.vl[size_t(v)];
  for (LineRef e = FirstLineAt(net, t, v, DirAll); e; e = NextLineAt(net, t, e, v, DirAll)) {
    const Line& L = net.line(e);
    const bool g = inGroup(OtherLineEnd(L, v));
    if (CountsAsOut(L, v, weak)) {
      ++c.out;
      c.outGroup += g;
    } else {
      ++c.in;
      c.inGroup += g;
    }
  }
  return c;
}

bool Linked(const Counts& c, bool weak, double p) {
  if (c.out == 0 || p > double(c.outGroup) / c.out) return false;
  return weak || (c.in > 0 && p <= double(c.inGroup) / c.in);
}

// The strong (dir DirOut) or weak (DirAll) components among the vertices whose class is at least `first`,
// searched from the lowest-numbered of `members` (all of which have such a class) and numbered first,
// first + 1, ... in the order in which the search completes them. Returns the number after the last one
// given. The arrays are the caller's, kept between calls: a vertex counts as searched when its stamp
// is the current one.
struct ComponentSearch {
  std::vector<int> index, low, stamp;
  std::vector<char> onStack;
  std::vector<int> stack;
  std::vector<std::pair<int, LineRef>> calls;
  int current = 0;

  explicit ComponentSearch(int n) : index(size_t(n) + 1), low(size_t(n) + 1), stamp(size_t(n) + 1, 0), onStack(size_t(n) + 1, 0) {}

  int Split(const Network& net, std::vector<int>& cls, std::vector<int> members, int first, int dir) {
    std::sort(members.begin(), members.end());
    ++current;
    int clock = 0, c = first;
    auto enter = [&](int v) {
      stamp[size_t(v)] = current;
      index[size_t(v)] = low[size_t(v)] = ++clock;
      stack.push_back(v);
      onStack[size_t(v)] = 1;
      calls.emplace_back(v, FirstLineAt(net, net.vl[size_t(v)], v, dir));
    };
    for (const int root : members) {
      if (stamp[size_t(root)] == current) continue;
      enter(root);
      while (!calls.empty()) {
        auto& [v, e] = calls.back();
        if (e) {
          const LineRef here = e;
          e = NextLineAt(net, net.vl[size_t(v)], here, v, dir);
          const int w = OtherLineEnd(net.line(here), v);
          if (cls[size_t(w)] < first) continue;
          if (stamp[size_t(w)] != current)
            enter(w);  // invalidates v and e
          else if (onStack[size_t(w)])
            low[size_t(v)] = std::min(low[size_t(v)], index[size_t(w)]);
          continue;
        }
        const int done = v;
        calls.pop_back();
        if (low[size_t(done)] == index[size_t(done)]) {
          int x;
          do {
            x = stack.back();
            stack.pop_back();
            onStack[size_t(x)] = 0;
            cls[size_t(x)] = c;
          } while (x != done);
          ++c;
        }
        if (!calls.empty()) {
          const int parent = calls.back().first;
          low[size_t(parent)] = std::min(low[size_t(parent)], low[size_t(done)]);
        }
      }
    }
    return c;
  }
};

}  // namespace

void MakePCliquesPartition(Program& p, double proportion) {
  Network* original = p.nets.CurrentNetwork;
  const Network& net = *original;
  const int n = net.dimen;
  const int mode = p.nets.DirectionMode;
  const bool weak = mode == 2;
  kazclu result = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  std::vector<int>& cls = result->p;

  PeelPeripheralVertices(net, cls);

  // The bi-component routine renumbers the relations of the lines it works on and clears the relation
  // labels, so it works on a copy that is given up at once; only its hierarchy is needed.
  kazhi pieces = nullptr;
  ComputeBiComponents(p, pieces, false, false, 2, true);
  Network* copy = p.nets.CurrentNetwork;
  DisposeNetwork(p.nets, copy, true);
  p.nets.CurrentNetwork = original;

  std::vector<Counts> counts(size_t(n) + 1);
  std::vector<char> queued(size_t(n) + 1, 0);
  std::vector<int> failing, members;
  ComponentSearch search(n);
  int counter = kLinked;
  for (kaza child = pieces->k ? pieces->k->naprej : nullptr; child; child = child->desno) {
    members.clear();
    for (const int v : CircularMembers(child->cluster))
      if (v >= 1 && v <= n && (cls[size_t(v)] == 0 || cls[size_t(v)] == kLinked)) members.push_back(v);
    if (members.empty()) continue;
    ++counter;
    for (const int v : members) cls[size_t(v)] = counter;
    // Members that fail leave the group one by one; a member's share only falls as others leave, so
    // the group that stays does not depend on the order in which they leave.
    const int group = counter;
    auto inGroup = [&](int w) { return cls[size_t(w)] == group; };
    failing.clear();
    for (const int v : members) {
      counts[size_t(v)] = CountLines(net, v, weak, inGroup);
      queued[size_t(v)] = !Linked(counts[size_t(v)], weak, proportion);
      if (queued[size_t(v)]) failing.push_back(v);
    }
    size_t left = members.size();
    for (size_t k = 0; k < failing.size(); ++k) {
      const int v = failing[k];
      cls[size_t(v)] = kLinked;
      --left;
      const LineRef t = net.vl[size_t(v)];
      for (LineRef e = FirstLineAt(net, t, v, DirAll); e; e = NextLineAt(net, t, e, v, DirAll)) {
        const Line& L = net.line(e);
        const int w = OtherLineEnd(L, v);
        if (w == v || cls[size_t(w)] != group) continue;
        Counts& c = counts[size_t(w)];
        if (CountsAsOut(L, w, weak))
          --c.outGroup;
        else
          --c.inGroup;
        if (!queued[size_t(w)] && !Linked(c, weak, proportion)) {
          queued[size_t(w)] = 1;
          failing.push_back(w);
        }
      }
    }
    for (const int v : members) queued[size_t(v)] = 0;
    if (left == 0) {
      --counter;
      continue;
    }
    std::vector<int> survivors;
    survivors.reserve(left);
    for (const int v : members)
      if (cls[size_t(v)] == group) survivors.push_back(v);
    counter = search.Split(net, cls, std::move(survivors), group, weak ? DirAll : DirOut) - 1;
  }

  for (int v = 1; v <= n; ++v)
    if (cls[size_t(v)] == kLinked &&
        !Linked(CountLines(net, v, weak, [&](int w) { return cls[size_t(w)] >= kFirstClique; }), weak, proportion))
      cls[size_t(v)] = 5;

  DisposeHierarchy(p, p.Hierarchies.HierarchyList, p.Hierarchies.CurrentHierarchy, false, true);

  const int k = result->oznaka_tabele;
  const std::string q = RealToText(proportion, 5, 2);
  result->vsebina = IntToText(k) + ". " + (mode == 1 ? "Strong" : "Weak") + "  P-Cliques partition of N" +
                    IntToText(net.oznaka_tabele) + " [" + q + "] (" + IntToText(n) + ")";
  AppendToLog(p, "C " + IntToText(k) + " PCLIQUES " + IntToText(net.oznaka_tabele) + "  [" + IntToText(mode) + "," +
                     LogReal(proportion, 5, 2) + "] (" + IntToText(n) + ")");
}

}  // namespace tulvo
