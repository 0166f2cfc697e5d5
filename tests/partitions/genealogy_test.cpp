// Genealogy layers, the genealogical and generational depth partitions and the p-cliques partition: the
// examples worked by hand, the refusals, their menu items and macro lines, and random networks against
// straightforward references that follow the passes, sweeps and restarts of the commands one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "analysis/analysis_testing.h"
#include "analysis/components.h"
#include "files/netread.h"
#include "macro/runner.h"
#include "mainwindow/unit1.h"
#include "model/hierarchy.h"
#include "model/intlist.h"
#include "model/partition.h"
#include "model/state.h"
#include "partitions/genealogy.h"
#include "partitions/pcliques.h"
#include "run/sessionlog.h"
#include "netobjects_testing.h"

namespace tulvo {
namespace {

using testing::L;
using testing::LogLines;
using testing::MakeNetwork;
using testing::TestRun;
using testing::Values;
using Ints = std::vector<int>;

// A base level far above 0. Levels are set as this plus or minus path lengths, so they stay clear
// of 0, which marks a vertex not yet placed; the closing shift takes it out again.
constexpr int B = 499999999;

struct GenRun : testing::NetObjectsRun {
  std::string Title() { return p.Partitions.CurrentPartition->vsebina; }
  int Partitions() {
    int k = 0;
    for (kazclu c = p.Partitions.PartitionList; c; c = c->nasl) ++k;
    return k;
  }
  Network& Net(int n, const std::vector<L>& lines) {
    Network& net = MakeNetwork(*this, n, lines);
    net.oznaka_tabele = 1;
    return net;
  }
};

// Calls f with the lines at v, whatever their direction, in list order, until f returns false. The
// order matters to callers that stop at the first fit or explore depth first.
template <class F>
void ForLinesAt(const Network& net, int v, F&& f) {
  const LineRef t = net.vl[size_t(v)];
  for (LineRef e = FirstLineAt(net, t, v, DirAll); e; e = NextLineAt(net, t, e, v, DirAll))
    if (!f(e, net.line(e))) return;
}

// ---------------------------------------------------------------- references

bool IsAcyclic(const Network& net) {
  const int n = net.dimen;
  Ints indegree(size_t(n) + 1, 0);
  bool edge = false;
  // Counts lines, not distinct parents, so parallel arcs add one apiece and are taken off one
  // apiece below. A loop keeps its vertex above 0 for good, so it is never ready and the final
  // count falls short.
  ForEachLine(net, [&](LineRef, const Line& l) {
    int t, h;
    GetArcEnds(l, t, h);
    edge = edge || l.edge;
    ++indegree[size_t(h)];
  });
  if (edge) return false;
  Ints ready;
  for (int v = 1; v <= n; ++v)
    if (indegree[size_t(v)] == 0) ready.push_back(v);
  size_t done = 0;
  while (done < ready.size()) {
    const int v = ready[done++];
    ForLinesAt(net, v, [&](LineRef, const Line& l) {
      int t, h;
      GetArcEnds(l, t, h);
      if (t == v && --indegree[size_t(h)] == 0) ready.push_back(h);
      return true;
    });
  }
  return int(done) == n;
}

// The genealogical levels computed pass by pass, pair by pair and sweep by sweep; empty when the
// network is not acyclic.
Ints ReferenceGenealogical(const Network& net, int& depth) {
  const int n = net.dimen;
  // D serves twice: first it holds the pass in which a vertex was stripped, then, cleared, the
  // level. removed keeps the order of stripping, which the last step runs backwards.
  Ints D(size_t(n) + 1, 0), removed;
  for (int r = 1;; ++r) {
    bool any = false;
    for (int v = 1; v <= n; ++v) {
      if (D[size_t(v)] != 0) continue;
      // A vertex goes when at most one of its lines leads to a vertex still standing. A neighbour
      // stripped in this same pass forces the count to 2 and so defers v: in 1 -> 2, 1 -> 3, 3 ->
      // 4 the first pass takes 2 and 4, the second 1, the third 3.
      int count = 0;
      ForLinesAt(net, v, [&](LineRef, const Line& l) {
        const int w = OtherLineEnd(l, v);
        if (D[size_t(w)] == 0)
          ++count;
        else if (D[size_t(w)] == r)
          count = 2;
        return true;
      });
      if (count < 2) {
        D[size_t(v)] = r;
        removed.push_back(v);
        any = true;
      }
    }
    if (!any) break;
  }
  if (!IsAcyclic(net)) return {};
  std::vector<char> core(size_t(n) + 1);
  // What survives is the core, where a vertex has at least two lines to other survivors. The lists
  // below hold those lines alone, so paths cannot leave through a stripped tree.
  for (int v = 1; v <= n; ++v) core[size_t(v)] = D[size_t(v)] == 0;
  std::vector<std::vector<std::pair<LineRef, int>>> outs(size_t(n) + 1), ins(size_t(n) + 1);
  for (int v = 1; v <= n; ++v) {
    if (!core[size_t(v)]) continue;
    ForLinesAt(net, v, [&](LineRef e, const Line& l) {
      const int w = OtherLineEnd(l, v);
      if (!core[size_t(w)]) return true;
      int t, h;
      GetArcEnds(l, t, h);
      (t == v ? outs : ins)[size_t(v)].push_back({e, w});
      return true;
    });
  }
  std::fill(D.begin(), D.end(), 0);
  Ints sources, sinks;
  // Walks downward so that the higher numbers come first in both lists. The source tried first
  // becomes the seed, so this order is part of the result.
  for (int v = n; v >= 1; --v) {
    if (!core[size_t(v)]) continue;
    if (outs[size_t(v)].empty())
      sinks.push_back(v);
    else if (ins[size_t(v)].empty())
      sources.push_back(v);
  }
  std::vector<char> placed(size_t(n) + 1, 0);
  // A round may start one seed, at offset 0, and places the sources that reach a sink already
  // placed. Sources passed over wait for the next round, which may seed again; this gives separate
  // cores a base level each.
  while (!sources.empty()) {
    bool seeded = false;
    size_t k = 0;
    while (k < sources.size()) {
      const int s = sources[k];
      Ints path(size_t(n) + 1, 0);
      std::vector<char> reached(size_t(n) + 1, 0);
      for (const int t : sinks) {
        Ints dist(size_t(n) + 1, 0), from(size_t(n) + 1, 0);
        std::vector<LineRef> by(size_t(n) + 1, NoLine);
        dist[size_t(s)] = B;
        Ints stack{s};
        // Longest paths from s. A vertex goes back on the stack whenever a longer way to it turns
        // up, which ends because the network has been found acyclic. by tells reached vertices
        // from unreached ones.
        while (!stack.empty()) {
          const int a = stack.back();
          stack.pop_back();
          for (auto [e, w] : outs[size_t(a)])
            if (!by[size_t(w)] || dist[size_t(w)] < dist[size_t(a)] + 1) {
              dist[size_t(w)] = dist[size_t(a)] + 1;
              by[size_t(w)] = e;
              from[size_t(w)] = a;
              if (w != t) stack.push_back(w);
            }
        }
        if (!by[size_t(t)]) continue;
        reached[size_t(t)] = 1;
        // Follows the best predecessors back to s. Paths to different sinks may overwrite each
        // other on shared vertices, but path is read below at sinks only, and a sink lies on no
        // path but its own.
        for (int x = t;; x = from[size_t(x)]) {
          path[size_t(x)] = dist[size_t(x)];
          if (x == s) break;
        }
      }
      int h = InfiniteInt;
      // The offset that puts s one longest path above a placed sink; with several, the smallest
      // wins. For 1 -> 3, 1 -> 4, 2 -> 3, 2 -> 5, 5 -> 4 the seed 2 sets 3 to B + 1 and 4 to B +
      // 2; from 1 the offsets are 0 and 1, so 1 gets B.
      for (const int t : sinks)
        if (reached[size_t(t)] && placed[size_t(t)]) h = std::min(h, D[size_t(t)] - path[size_t(t)]);
      if (h == InfiniteInt && seeded) {
        ++k;
        continue;
      }
      const bool seed = h == InfiniteInt;
      if (seed) h = 0;
      D[size_t(s)] = h + B;
      for (const int t : sinks)
        if (reached[size_t(t)] && !placed[size_t(t)]) {
          D[size_t(t)] = h + path[size_t(t)];
          placed[size_t(t)] = 1;
        }
      sources.erase(sources.begin() + long(k));
      if (seed) {
        seeded = true;
        k = 0;
      }
    }
  }
  for (bool any = true; any;) {
    any = false;
    for (int i = 1; i <= n; ++i) {
      if (!core[size_t(i)] || D[size_t(i)] != 0) continue;
      auto all = [&](const std::vector<std::pair<LineRef, int>>& list) {
        if (list.empty()) return false;
        for (auto [e, w] : list)
          if (D[size_t(w)] == 0) return false;
        return true;
      };
      // Parents decide first: one past their largest level or, when a parent is still unplaced,
      // one before the smallest level of the children. Levels set earlier in the sweep already
      // count, so the vertex order shapes the result.
      if (all(ins[size_t(i)])) {
        int top = -InfiniteInt;
        for (auto [e, w] : ins[size_t(i)]) top = std::max(top, D[size_t(w)]);
        D[size_t(i)] = top + 1;
        any = true;
      } else if (all(outs[size_t(i)])) {
        int bottom = InfiniteInt;
        for (auto [e, w] : outs[size_t(i)]) bottom = std::min(bottom, D[size_t(w)]);
        D[size_t(i)] = bottom - 1;
        any = true;
      }
    }
  }
  // Undoes the stripping backwards, so the neighbour a vertex hung from is placed before it. An
  // isolated vertex or the last of a tree finds no placed neighbour and stays at B. In 1 -> 2, 1
  // -> 3, 3 -> 4 vertex 3 gets B, 1 gets B - 1, 4 gets B + 1 and 2 gets B.
  while (!removed.empty()) {
    const int a = removed.back();
    removed.pop_back();
    D[size_t(a)] = B;
    ForLinesAt(net, a, [&](LineRef, const Line& l) {
      const int w = OtherLineEnd(l, a);
      if (D[size_t(w)] == 0 || w == a) return true;
      int t, h;
      GetArcEnds(l, t, h);
      D[size_t(a)] = t == w ? D[size_t(w)] + 1 : D[size_t(w)] - 1;
      return false;
    });
  }
  // Index 0 stands for no vertex and still holds 0, so it must stay out of the minimum. The shift
  // makes the smallest level 1.
  const int lo = *std::min_element(D.begin() + 1, D.end()), hi = *std::max_element(D.begin() + 1, D.end());
  for (int v = 1; v <= n; ++v) D[size_t(v)] += 1 - lo;
  depth = hi - lo + 1;
  return Ints(D.begin() + 1, D.end());
}

// The two stages, every round of them.
Ints ReferenceGenerational(const Network& net, Ints D, int& depth) {
  const int n = net.dimen;
  // Puts back the unused index 0. depth comes in as the depth of the given levels, which sets the
  // rounds of the first half, and goes out as the largest new level.
  D.insert(D.begin(), 0);
  std::vector<std::pair<int, int>> arcs;
  ForEachLine(net, [&](LineRef, const Line& l) {
    int t, h;
    GetArcEnds(l, t, h);
    arcs.push_back({t, h});
  });
  auto largest = [&] { return std::max(1, *std::max_element(D.begin(), D.end())); };
  int M = depth;
  for (int stage = 1; stage <= 2; ++stage) {
    // T is filled from the levels as they stood before the round, so a move travels one arc per
    // round and has to be repeated to pass along a chain.
    for (int round = 0; round < M; ++round) {
      Ints T(size_t(n) + 1, 0);
      for (auto [t, h] : arcs) T[size_t(h)] = std::max(T[size_t(h)], D[size_t(t)]);
      // The first stage ties vertices without parents to level 1 and, further down, those without
      // children to the deepest level. The second stage drops both ties, so such vertices merely
      // follow the pull of their arcs.
      if (stage == 1)
        for (int v = 1; v <= n; ++v)
          if (T[size_t(v)] == 0) D[size_t(v)] = 1;
      for (auto [t, h] : arcs)
        if (D[size_t(h)] > T[size_t(h)] + 1) D[size_t(h)] = T[size_t(h)] + 1;
    }
    M = largest();
    for (int round = 0; round < M; ++round) {
      Ints T(size_t(n) + 1, InfiniteInt);
      for (auto [t, h] : arcs) T[size_t(t)] = std::min(T[size_t(t)], D[size_t(h)]);
      if (stage == 1)
        for (int v = 1; v <= n; ++v)
          if (T[size_t(v)] == InfiniteInt) D[size_t(v)] = M;
      for (auto [t, h] : arcs)
        if (D[size_t(t)] < T[size_t(t)] - 1) D[size_t(t)] = T[size_t(t)] - 1;
    }
  }
  depth = largest();
  return Ints(D.begin() + 1, D.end());
}

// p-cliques with every pass over all vertices, every scan restarted after a failing member and the
// components searched from scratch. The bi-components come from `pieces`, found on a network of its own.
Ints ReferencePCliques(const Network& net, const hier& pieces, int mode, double p) {
  const int n = net.dimen;
  const bool weak = mode == 2;
  // Codes while the work goes on: 1 no lines at all, 2 and 4 stripped from the periphery in the
  // first or a later pass, 3 a two-way pair, 0 undecided, 6 dropped from a group, 7 and up the
  // groups. Code 2 also goes to a vertex whose lines were all hidden by its neighbours. A
  // remaining 6 turns into 5 at the end unless it fits the groups taken together.
  Ints cls(size_t(n) + 1, 0);
  std::vector<char> hidden(net.PoolSize(), 0);
  for (int r = 1;; ++r) {
    bool changed = false;
    for (int v = 1; v <= n; ++v) {
      if (cls[size_t(v)] != 0) continue;
      int count = 0;
      bool metHidden = false;
      LineRef first[2] = {NoLine, NoLine};
      ForLinesAt(net, v, [&](LineRef e, const Line&) {
        if (hidden[e]) {
          metHidden = true;
          return true;
        }
        if (count < 2) first[count] = e;
        return ++count < 3;
      });
      auto remaining = [&](int u) {
        int k = 0;
        ForLinesAt(net, u, [&](LineRef e, const Line&) {
          k += !hidden[e];
          return true;
        });
        return k;
      };
      if (count == 0) {
        cls[size_t(v)] = metHidden ? 2 : 1;
        changed = true;
      } else if (count == 1) {
        // Hiding takes effect at once, so a chain 1 - 2 - 3 falls in one pass: 1 hides its line, 2
        // then has one left and hides it, and 3 finds nothing but hidden lines. All three get 2.
        hidden[first[0]] = 1;
        cls[size_t(v)] = r == 1 ? 2 : 4;
        changed = true;
      } else if (count == 2) {
        const Line &a = net.line(first[0]), &b = net.line(first[1]);
        const int u = OtherLineEnd(a, v);
        // A pair needs two lines to the same neighbour with opposite direction flags, and a
        // neighbour without further visible lines. Two parallel edges both carry the flag and so
        // pass on to the group stage.
        if (u == OtherLineEnd(b, v) && a.smer != b.smer && remaining(u) == 2) {
          cls[size_t(v)] = cls[size_t(u)] = 3;
          hidden[first[0]] = hidden[first[1]] = 1;
          changed = true;
        }
      }
    }
    if (!changed) break;
  }
  auto fails = [&](int v, const std::function<bool(int)>& in) {
    int out = 0, outIn = 0, inl = 0, inIn = 0;
    ForLinesAt(net, v, [&](LineRef, const Line& l) {
      const bool g = in(OtherLineEnd(l, v));
      // An edge has its flag set, so in strong mode it counts as leaving its lower end and
      // entering its higher one. That is why the triangle of edges fails in mode 1: vertex 1 has
      // nothing coming in.
      const bool isOut = weak || (v == l.i ? l.smer : !l.smer);
      if (isOut) {
        ++out;
        outIn += g;
      } else {
        ++inl;
        inIn += g;
      }
      return true;
    });
    // A share equal to p passes, and a side without lines fails. Lines hidden in the first phase
    // still count in the total: with 4 -> 1 added to a directed triangle, vertex 1 keeps 1 of 2
    // incoming lines, enough for 0.5.
    if (out == 0 || p > double(outIn) / out) return true;
    return !weak && (inl == 0 || p > double(inIn) / inl);
  };
  int counter = 6;
  for (kaza child = pieces.k->naprej; child; child = child->desno) {
    Ints list;
    // A vertex may belong to several bi-components. One already in a group stays there, while one
    // dropped earlier gets another chance.
    for (int v : CircularMembers(child->cluster))
      if (cls[size_t(v)] == 0 || cls[size_t(v)] == 6) list.push_back(v);
    if (list.empty()) continue;
    ++counter;
    for (int v : list) cls[size_t(v)] = counter;
    // Dropping a member lowers the shares of its neighbours, so the scan begins again from the
    // front until a full pass finds nobody failing. A group that empties gives its number back.
    for (bool again = true; again && !list.empty();) {
      again = false;
      for (size_t k = 0; k < list.size(); ++k)
        if (fails(list[k], [&](int w) { return cls[size_t(w)] == counter; })) {
          cls[size_t(list[k])] = 6;
          list.erase(list.begin() + long(k));
          if (list.empty()) --counter;
          again = true;
          break;
        }
    }
    if (list.empty()) continue;
    // The surviving group may have fallen apart. The search splits it into strong components in
    // mode 1, or plain connected ones in mode 2, numbered from t upward. No number above t is in
    // use yet, so cls >= t picks out this group even while it is being renumbered.
    const int t = counter;
    const int dir = mode == 1 ? DirOut : DirAll;
    Ints num(size_t(n) + 1, 0), low(size_t(n) + 1, 0), stack;
    std::vector<char> on(size_t(n) + 1, 0);
    int clock = 0, c = t;
    std::function<void(int)> visit = [&](int v) {
      num[size_t(v)] = low[size_t(v)] = ++clock;
      stack.push_back(v);
      on[size_t(v)] = 1;
      const LineRef s = net.vl[size_t(v)];
      for (LineRef e = FirstLineAt(net, s, v, dir); e; e = NextLineAt(net, s, e, v, dir)) {
        const int w = OtherLineEnd(net.line(e), v);
        if (cls[size_t(w)] < t) continue;
        if (!num[size_t(w)]) {
          visit(w);
          low[size_t(v)] = std::min(low[size_t(v)], low[size_t(w)]);
        } else if (on[size_t(w)]) {
          low[size_t(v)] = std::min(low[size_t(v)], num[size_t(w)]);
        }
      }
      if (low[size_t(v)] == num[size_t(v)]) {
        int x;
        do {
          x = stack.back();
          stack.pop_back();
          on[size_t(x)] = 0;
          cls[size_t(x)] = c;
        } while (x != v);
        ++c;
      }
    };
    for (;;) {
      int v = 1;
      while (v <= n && (cls[size_t(v)] < t || num[size_t(v)])) ++v;
      if (v > n) break;
      visit(v);
    }
    counter = c - 1;
  }
  // The last chance counts neighbours in any group, not one. Marking 5 as the loop goes does not
  // disturb later tests, since they look for 7 and up.
  for (int v = 1; v <= n; ++v)
    if (cls[size_t(v)] == 6 && fails(v, [&](int w) { return cls[size_t(w)] >= 7; })) cls[size_t(v)] = 5;
  return Ints(cls.begin() + 1, cls.end());
}

// ---------------------------------------------------------------- genealogy layers

TEST(GenealogyLayers, BreadthFirstLevelsFromTheLowestUp) {
  struct Case {
    int n;
    std::vector<L> lines;
    Ints layers;
  };
  for (const Case& c : {
           Case{3, {{1, 2}, {2, 3}}, {1, 2, 3}},
           Case{3, {{2, 1}, {3, 2}}, {3, 2, 1}},
           Case{3, {{1, 2, true}, {2, 3}}, {1, 1, 2}},
           Case{3, {{3, 2}}, {2, 2, 1}},  // 1 and 2 start at the same level, 3 one above 2
           // From 1 the newest line first: 4 is reached by 1 -> 4 and gives 3 its level against 3 -> 4
           // before the longer way through 2 is taken.
           Case{4, {{1, 2}, {2, 3}, {3, 4}, {1, 4}}, {1, 2, 1, 2}},
           Case{2, {{1, 1}}, {1, 1}},
       }) {
    GenRun r;
    r.Net(c.n, c.lines);
    MakeGenealogyLayers(r.p);
    EXPECT_EQ(r.Current(), c.layers);
  }
  GenRun r;
  r.Net(3, {{1, 2}, {2, 3}});
  // The same macro line makes either kind of layers; this setting decides which. Off, it runs the
  // plain layers.
  r.p.state.GedcomAsPgraph = false;
  ASSERT_TRUE(r.Line("C 1 GENLAYER 1 (3)"));
  EXPECT_EQ(r.Current(), (Ints{1, 2, 3}));
  EXPECT_EQ(r.Title(), "1. Genealogy layers in N1 (3)");
  EXPECT_EQ(r.LastLogged(), "C 1 GENLAYER 1 (3)");
}

// ---------------------------------------------------------------- genealogical and generational depth

TEST(GenealogicalDepth, PlacesCoresByLongestPathsAndHangsTheTreesBack) {
  struct Case {
    int n;
    std::vector<L> lines;
    Ints layers;
    int depth;
  };
  for (const Case& c : {
           // One source, one sink: 3 two below 1, 2 between.
           Case{3, {{1, 2}, {2, 3}, {1, 3}}, {1, 2, 3}, 3},
           // A forest: 3 is stripped last and starts the tree, the others hang from it.
           Case{4, {{1, 2}, {1, 3}, {3, 4}}, {1, 2, 2, 3}, 3},
           // Two cores, each placed as a seed at the base level.
           Case{6, {{1, 2}, {2, 3}, {1, 3}, {4, 5}, {5, 6}, {4, 6}}, {1, 2, 3, 1, 2, 3}, 3},
           // Source 2 is the seed (3 one below, 4 two below); source 1 then lies one above its nearest
           // placed sink.
           Case{5, {{1, 3}, {1, 4}, {2, 3}, {2, 5}, {5, 4}}, {1, 1, 2, 3, 2}, 3},
           // 1 has its parent 2 still unplaced when the sweep reaches it: it goes one above its child 3,
           // which lies four below 4 by the long way; 5 is isolated.
           Case{8, {{4, 2}, {2, 1}, {1, 3}, {4, 6}, {6, 7}, {7, 8}, {8, 3}}, {4, 2, 5, 1, 1, 2, 3, 4}, 5},
       }) {
    GenRun r;
    r.Net(c.n, c.lines);
    ASSERT_TRUE(MakeGenealogicalDepthLayers(r.p));
    EXPECT_EQ(r.Current(), c.layers);
    EXPECT_EQ(r.Title(), "1. Genealogical layers in N1, depth=" + std::to_string(c.depth) + " (" +
                             std::to_string(c.n) + ")");
  }
  GenRun r;
  r.Net(3, {{1, 2}, {2, 3}, {1, 3}});
  const std::vector<std::string> report = testing::ReportLines(r);
  ASSERT_TRUE(r.Line("C 1 GENLAYER 1 (3)"));  // the GEDCOM setting is on
  EXPECT_EQ(r.Title(), "1. Genealogical layers in N1, depth=3 (3)");
  EXPECT_EQ(r.LastLogged(), "C 1 GENLAYER 1 (3)");
  const std::vector<std::string> lines = testing::ReportLines(r);
  // Starts past the lines already in the report and moves on with each find, so the steps must
  // appear in this order.
  auto at = lines.begin() + long(report.size());
  for (const char* step : {"Reducing trees", "Determining depths of sink vertices",
                           "Determining depth of non tree vertices", "Adding trees"}) {
    at = std::find(at, lines.end(), std::string(step));
    EXPECT_NE(at, lines.end()) << step;
  }
  EXPECT_EQ(r.p.nets.NextNetworkNumber, 2);
}

TEST(GenealogicalDepth, RefusesNetworksThatAreNotAcyclic) {
  for (const std::vector<L>& lines : {std::vector<L>{{1, 2, true}}, std::vector<L>{{1, 2}, {2, 3}, {3, 1}},
                                      std::vector<L>{{1, 2}, {2, 2}}}) {
    for (const char* line : {"C 1 GENLAYER 1 (3)", "C 1 GENERATION 1 (3)"}) {
      GenRun r;
      r.Net(3, lines);
      // Taken after the network is set up, so the last check sees what the refused command itself
      // logged. A refusal may leave no partition, use up no number and write no line.
      const size_t logged = LogLines(r).size();
      EXPECT_FALSE(r.Line(line));
      EXPECT_TRUE(r.Shown("Network is not acyclic!"));
      for (const tk::ShownBox& b : r.dialogs.shown)
        if (b.text == "Network is not acyclic!") EXPECT_EQ(b.kind, "Information");
      EXPECT_EQ(r.Partitions(), 0);
      EXPECT_EQ(r.p.Partitions.NextPartitionNumber, 1);
      EXPECT_EQ(LogLines(r).size(), logged);
    }
  }
  GenRun r;  // the plain layers take any network
  r.Net(3, {{1, 2, true}});
  r.p.state.GedcomAsPgraph = false;
  EXPECT_TRUE(r.Line("C 1 GENLAYER 1 (3)"));
  EXPECT_EQ(r.Current(), (Ints{1, 1, 1}));
}

TEST(GenerationalDepth, MovesVerticesTowardTheirParentsThenTheirChildren) {
  // Genealogical levels 1, 2, 3, 4 along the chain and 3 for the founder 5 of 4; founders go to level 1
  // first, and 5 then moves down to just above its child.
  GenRun r;
  r.Net(5, {{1, 2}, {2, 3}, {3, 4}, {5, 4}});
  ASSERT_TRUE(r.Line("C 1 GENERATION 1 (5)"));
  EXPECT_EQ(r.Current(), (Ints{1, 2, 3, 4, 3}));
  EXPECT_EQ(r.Title(), "1. Generational layers in N1, depth=4 (5)");
  EXPECT_EQ(r.LastLogged(), "C 1 GENERATION 1 (5)");
}

// Random acyclic networks (arcs from a lower to a higher rank of a shuffled order, parallel arcs
// allowed) against the references.
TEST(GenealogicalDepth, AgreesWithThePassByPassReferenceOnRandomAcyclicNetworks) {
  std::mt19937 gen(41);
  for (int round = 0; round < 300; ++round) {
    const int n = 2 + int(gen() % 24);
    Ints rank(static_cast<size_t>(n));
    for (int v = 0; v < n; ++v) rank[size_t(v)] = v + 1;
    std::shuffle(rank.begin(), rank.end(), gen);
    std::vector<L> lines;
    const int m = int(gen() % size_t(2 * n + 1));
    for (int k = 0; k < m; ++k) {
      int a = int(gen() % size_t(n)), b = int(gen() % size_t(n));
      if (a == b) continue;
      if (a > b) std::swap(a, b);
      lines.push_back({rank[size_t(a)], rank[size_t(b)]});
    }
    GenRun r;
    const Network& net = r.Net(n, lines);
    int depth = 0;
    const Ints expected = ReferenceGenealogical(net, depth);
    // The reference returns nothing for a cyclic network, so this also checks that the generated
    // arcs form no cycle.
    ASSERT_FALSE(expected.empty());
    ASSERT_TRUE(MakeGenealogicalDepthLayers(r.p));
    ASSERT_EQ(r.Current(), expected) << "round " << round;
    EXPECT_EQ(r.Title(), "1. Genealogical layers in N1, depth=" + std::to_string(depth) + " (" +
                             std::to_string(n) + ")");
    const Ints generational = ReferenceGenerational(net, expected, depth);
    ASSERT_TRUE(MakeGenerationalDepthLayers(r.p));
    ASSERT_EQ(r.Current(), generational) << "round " << round;
    EXPECT_EQ(r.Title(), "2. Generational layers in N1, depth=" + std::to_string(depth) + " (" +
                             std::to_string(n) + ")");
  }
}

// ---------------------------------------------------------------- p-cliques

TEST(PCliques, ClassifiesPeripheryPairsAndCliques) {
  struct Case {
    int n;
    std::vector<L> lines;
    int mode;
    double p;
    Ints classes;
  };
  for (const Case& c : {
           Case{3, {{1, 2, true}, {2, 3, true}}, 2, 0.5, {2, 2, 2}},
           Case{2, {{1, 2}, {2, 1}}, 2, 0.5, {3, 3}},
           Case{2, {{1, 2, true}, {1, 2, true}}, 2, 1.0, {7, 7}},
           Case{3, {{1, 2, true}, {2, 3, true}, {1, 3, true}}, 2, 0.5, {7, 7, 7}},
           Case{3, {{1, 2, true}, {2, 3, true}, {1, 3, true}}, 1, 0.5, {5, 5, 5}},
           Case{4, {{1, 2, true}, {1, 3, true}, {1, 4, true}}, 2, 0.5, {2, 2, 2, 2}},
           Case{3, {}, 2, 0.5, {1, 1, 1}},
           // Two triangles joined at 3: the search finds 3, 4, 5 first (from 1 along its newest line to 3,
           // from 3 along its newest to 5), which keeps 3; 1 and 2 then have half of their lines in
           // their own group.
           Case{5, {{1, 2, true}, {2, 3, true}, {1, 3, true}, {3, 4, true}, {4, 5, true}, {3, 5, true}}, 2, 0.5,
                {8, 8, 7, 7, 7}},
           // A directed triangle is one strong p-clique; a pendant arc 4 -> 1 makes 4 peripheral.
           Case{4, {{1, 2}, {2, 3}, {3, 1}, {4, 1}}, 1, 0.5, {7, 7, 7, 2}},
       }) {
    GenRun r;
    r.Net(c.n, c.lines);
    r.p.nets.DirectionMode = c.mode;
    MakePCliquesPartition(r.p, c.p);
    EXPECT_EQ(r.Current(), c.classes) << c.n << " " << c.mode;
  }
}

TEST(PCliques, LeavesTheNetworkAndTheObjectListsAsTheyWere) {
  GenRun r;
  Network& net = r.Net(4, {{1, 2, true}, {2, 3, true}, {1, 3, true}, {3, 4}});
  net.mulnet = "*5* Friends";
  // Marks the lines with values of their own, so that any the command overwrites and fails to put
  // back will show.
  ForEachLine(net, [&](LineRef e, const Line&) {
    net.line(e).nnum = 5;
    net.line(e).k = 3;
  });
  ASSERT_TRUE(r.Line("C 1 PCLIQUES 1  [2, 0.50] (4)"));
  EXPECT_EQ(r.Current(), (Ints{7, 7, 7, 2}));
  EXPECT_EQ(r.Title(), "1. Weak  P-Cliques partition of N1 [ 0.50] (4)");
  EXPECT_EQ(r.LastLogged(), "C 1 PCLIQUES 1  [2, 0.50] (4)");
  EXPECT_EQ(net.mulnet, "*5* Friends");
  ForEachLine(net, [&](LineRef, const Line& l) {
    EXPECT_EQ(l.nnum, 5);
    EXPECT_EQ(l.k, 3);
  });
  // No helper network or hierarchy may stay in the lists or use up a number.
  EXPECT_EQ(r.p.nets.CurrentNetwork, &net);
  EXPECT_EQ(net.nasl, nullptr);
  EXPECT_EQ(r.p.nets.NextNetworkNumber, 2);
  EXPECT_EQ(r.p.Hierarchies.HierarchyList, nullptr);
  EXPECT_EQ(r.p.Hierarchies.NextHierarchyNumber, 1);

  ASSERT_TRUE(r.Line("C 2 PCLIQUES 1  [1, 0.25] (4)"));
  EXPECT_EQ(r.Title(), "2. Strong  P-Cliques partition of N1 [ 0.25] (4)");
  EXPECT_EQ(r.p.nets.DirectionMode, 1);
}

TEST(PCliques, AgreesWithTheScanByScanReferenceOnRandomNetworks) {
  std::mt19937 gen(7);
  for (int round = 0; round < 400; ++round) {
    const int n = 2 + int(gen() % 16);
    std::vector<L> lines;
    const int m = int(gen() % size_t(3 * n));
    // One of 0, 0.5 and 1: arcs alone, a mixture, or edges alone, as unit(gen) stays below 1.
    const double edges = (gen() % 3) / 2.0;
    std::uniform_real_distribution<double> unit(0, 1);
    for (int k = 0; k < m; ++k) {
      const int a = 1 + int(gen() % size_t(n)), b = 1 + int(gen() % size_t(n));
      if (a == b && gen() % 4) continue;
      lines.push_back({a, b, unit(gen) < edges});
    }
    const int mode = 1 + int(gen() % 2);
    const double p = std::vector<double>{0.25, 0.5, 0.6, 0.75, 1.0}[gen() % 5];
    // The bi-components come from a twin run over the same lines, so r enters the command
    // untouched. Vertex numbers agree in both, which lets the reference use the members directly.
    GenRun other;
    other.Net(n, lines);
    kazhi pieces = nullptr;
    ComputeBiComponents(other.p, pieces, false, false, 2, false);
    GenRun r;
    const Network& net = r.Net(n, lines);
    const Ints expected = ReferencePCliques(net, *pieces, mode, p);
    r.p.nets.DirectionMode = mode;
    MakePCliquesPartition(r.p, p);
    ASSERT_EQ(r.Current(), expected) << "round " << round;
  }
}

// ---------------------------------------------------------------- menu items and the session

TEST(GenealogyMenu, ItemsRunTheirCommands) {
  GenRun r;
  MainWindow& w = *r.p.Form1;
  EXPECT_EQ(w.Genealogy21.Parent(), &w.Depth1);
  EXPECT_EQ(w.Genealogy21.Caption(), "Genealogical");
  EXPECT_EQ(w.DAGWuad2.Caption(), "Generational");
  EXPECT_EQ(w.Strong2.Parent(), &w.pCliques1);
  EXPECT_EQ(w.pCliques1.Caption(), "p-Cliques");
  EXPECT_EQ(w.pCliques1.Parent(), &w.Partitions1);

  w.Genealogy21.Click();  // no network: nothing
  w.Strong2.Click();
  EXPECT_TRUE(r.dialogs.shown.empty());
  EXPECT_EQ(r.Partitions(), 0);

  r.Net(3, {{1, 2, true}});
  w.DAGWuad2.Click();
  EXPECT_EQ(r.LastMessage(), "Network is not acyclic!");
  EXPECT_EQ(r.Partitions(), 0);
  r.dialogs.Expect({tk::Answer::Cancel});
  w.Weak2.Click();
  EXPECT_EQ(r.Partitions(), 0);
  EXPECT_EQ(r.p.nets.DirectionMode, 2);
  r.dialogs.Expect(tk::Answer::Typed("0.5"));
  w.Strong2.Click();
  EXPECT_EQ(r.Title(), "1. Strong  P-Cliques partition of N1 [ 0.50] (3)");
  EXPECT_EQ(w.Clustering.Text(), r.Title());
}

TEST(GenealogySession, MenuCommandsReplayFromTheSessionLogToTheSameObjects) {
  TestRun first;
  const std::string file = first.dir / "g.net";
  testing::WriteFile(file,
                     "*Vertices 8\r\n*Arcs\r\n4 2 1\r\n2 1 1\r\n1 3 1\r\n4 6 1\r\n6 7 1\r\n7 8 1\r\n8 3 1\r\n"
                     "5 4 1\r\n");
  OpenNewSessionLog(first.p);
  uint8_t format = 0;
  int rows = 0;
  ASSERT_TRUE(ReadNetworkFile(first.p, file, format, rows, true));
  MainWindow& w = *first.p.Form1;
  // The clicks make five partitions: genealogical, plain layers, generational, weak and strong
  // p-cliques. The two kinds of layers log the same form of line, without the setting they ran
  // under.
  w.Genealogy21.Click();
  first.p.state.GedcomAsPgraph = false;
  w.Genealogy21.Click();
  first.p.state.GedcomAsPgraph = true;
  w.DAGWuad2.Click();
  first.dialogs.Expect(tk::Answer::Typed("0.4"));
  w.Weak2.Click();
  first.dialogs.Expect(tk::Answer::Typed("0.5"));
  w.Strong2.Click();

  auto objects = [](const kazclu list) {
    std::vector<std::pair<std::string, std::vector<int>>> out;
    for (const clu1* c = list; c; c = c->nasl) out.push_back({c->vsebina, c->p});
    return out;
  };
  ASSERT_EQ(objects(first.p.Partitions.PartitionList).size(), 5u);
  // The plain layers are replayed as such only with the setting off at replay time.
  TestRun second;
  ASSERT_TRUE(RunMacroFile(second.p, first.p.state.LogFile, FileRunState(second.p), ""));
  auto a = objects(first.p.Partitions.PartitionList), b = objects(second.p.Partitions.PartitionList);
  ASSERT_EQ(b.size(), 5u);
  // The second run has the setting on, so its second partition repeats the genealogical layers,
  // six deep: 5 lies one above 4, and 3 four below 4. That entry is checked by title and taken out
  // of both lists before the rest is compared.
  EXPECT_EQ(b[1].first, "2. Genealogical layers in N1, depth=6 (8)");
  a.erase(a.begin() + 1);
  b.erase(b.begin() + 1);
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace tulvo
