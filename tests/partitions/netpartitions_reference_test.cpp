// The partitions computed from a network against the straightforward searches along the circular line
// lists that they replace (kept here as references): the same partitions and permutations, numbers
// included, on random networks small and large, with one thread and with several. And the compact walks
// in the order of the list pointers against the one-thread collection.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "analysis/analysis_testing.h"
#include "analysis/components.h"
#include "analysis/cores.h"
#include "model/heapsort.h"
#include "model/partition.h"
#include "model/state.h"
#include "netobjects_testing.h"
#include "partitions/netpartitions.h"
#include "partitions/netwalks.h"
#include "toolkit/parallel.h"

namespace tulvo {
namespace {

using testing::L;
using testing::MakeNetwork;
using testing::Values;

// Each reference recomputes a result with plain one-thread code, walking the network's line lists
// vertex by vertex, and the comparison runs the program's command on the same input and expects
// equal vectors, numbering included. Results pass through the run's current partition, current
// permutation and DirectionMode, so these are set again before a command that depends on them. The
// tests at the end only vary the networks: small ones, ones large enough for threads, sorted
// lists, a deleted line. The last test compares two ways of collecting line walks instead of
// commands.
struct RefRun : testing::NetObjectsRun {};

// ---------------------------------------------------------------- references

template <class Visit>
void WalkSpread(const Network& net, std::vector<int>& queue, int dir, Visit&& visit) {
  // The queue grows while it is read, so it is walked by index and v is copied: push_back may move
  // the storage. The visitor must mark a vertex when it returns true, or the vertex would be
  // queued again and the walk might not end.
  for (size_t head = 0; head < queue.size(); ++head) {
    const int v = queue[head];
    const LineRef t = net.vl[size_t(v)];
    for (LineRef e = FirstLineAt(net, t, v, dir); e; e = NextLineAt(net, t, e, v, dir)) {
      const int u = OtherLineEnd(net.line(e), v);
      if (visit(v, u)) queue.push_back(u);
    }
  }
}

// Class by class in increasing value, roots in vertex order: strong components by Tarjan's search along
// out-lines numbered as they complete, weak ones by a breadth-first search each.
std::vector<int> RefineReference(const Network& net, std::vector<int> cls, bool strong) {
  // Vertices count from 1 and slot 0 of the per-vertex vectors stays unused; only order counts
  // from 0.
  const int n = net.dimen;
  std::vector<int> order(static_cast<size_t>(n));
  for (int v = 1; v <= n; ++v) order[size_t(v - 1)] = v;
  // Stability keeps vertices of one class in increasing number: classes 2, 1, 2 give the roots 2,
  // 1, 3. Component numbers depend on this order.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return cls[size_t(a)] < cls[size_t(b)]; });
  // An index of 0 means not yet visited, in the strong and in the weak search alike.
  std::vector<int> out(size_t(n) + 1, 0), index(size_t(n) + 1, 0), low(size_t(n) + 1, 0), stack;
  std::vector<char> onStack(size_t(n) + 1, 0);
  int counter = 1, clock = 0;
  // An explicit path instead of recursion, so that a long chain of vertices does not use up the
  // call stack.
  std::vector<std::pair<int, LineRef>> calls;  // the search's path: a vertex and its next line
  auto enter = [&](int v) {
    index[size_t(v)] = low[size_t(v)] = ++clock;
    stack.push_back(v);
    onStack[size_t(v)] = 1;
    calls.emplace_back(v, FirstLineAt(net, net.vl[size_t(v)], v, DirOut));
  };
  auto connect = [&](int root) {
    enter(root);
    while (!calls.empty()) {
      // A copy, not a reference: enter() appends to calls and may move it, and v is still needed
      // after the pop below.
      const auto [v, e] = calls.back();
      if (e) {
        // The next line is stored before a possible enter(w), so the search resumes after this
        // line when it comes back to v.
        calls.back().second = NextLineAt(net, net.vl[size_t(v)], e, v, DirOut);
        const int w = OtherLineEnd(net.line(e), v);
        // Lines between different classes are ignored, which keeps each component inside one
        // class.
        if (cls[size_t(w)] != cls[size_t(v)]) continue;
        if (!index[size_t(w)])
          enter(w);
        else if (onStack[size_t(w)])
          low[size_t(v)] = std::min(low[size_t(v)], index[size_t(w)]);
        continue;
      }
      calls.pop_back();
      // If v has just closed a component of its own, its low is its index, which is above the
      // parent's, so the parent's low does not change.
      if (!calls.empty()) low[size_t(calls.back().first)] = std::min(low[size_t(calls.back().first)], low[size_t(v)]);
      if (low[size_t(v)] != index[size_t(v)]) continue;
      int w;
      do {
        w = stack.back();
        stack.pop_back();
        onStack[size_t(w)] = 0;
        out[size_t(w)] = counter;
      } while (w != v);
      ++counter;
    }
  };
  for (int root : order) {
    if (index[size_t(root)]) continue;
    if (strong) {
      connect(root);
      continue;
    }
    std::vector<int> found{root};
    index[size_t(root)] = 1;
    out[size_t(root)] = counter;
    // For weak components the direction of a line does not matter, and index serves only as the
    // visited mark.
    WalkSpread(net, found, DirAll, [&](int, int u) {
      if (index[size_t(u)] || cls[size_t(u)] != cls[size_t(root)]) return false;
      index[size_t(u)] = 1;
      out[size_t(u)] = counter;
      return true;
    });
    ++counter;
  }
  return out;
}

// The classified vertices in the order of the heap sort, largest classes first, then breadth-first.
std::vector<int> InfluenceReference(const Network& net, const std::vector<int>& cls, int direction) {
  const int n = net.dimen;
  std::vector<double> keys(size_t(n) + 1, 0.0);
  std::vector<int> order;
  for (int v = 1; v <= n; ++v) keys[size_t(v)] = cls[size_t(v)];
  SortRealsAscending(keys, order, n);
  std::vector<int> queue;
  // The sort leaves keys[r] as the class of order[r], so reading down from n stops at the first
  // class below 1. Classes 0, 3, 1 give the queue 2, 3.
  for (int r = n; r >= 1 && keys[size_t(r)] >= 1; --r) queue.push_back(order[size_t(r)]);
  std::vector<int> out = cls;
  WalkSpread(net, queue, direction == 0 ? DirIn : direction == 1 ? DirOut : DirAll, [&](int v, int u) {
    // The first class to arrive stays. Negative classes are not 0 either, so they are neither
    // spread nor overwritten, and they block the way.
    if (out[size_t(u)] != 0) return false;
    out[size_t(u)] = out[size_t(v)];
    return true;
  });
  return out;
}

// Strong components numbered as they complete, the first largest; then the searches from it.
std::vector<int> BowTieReference(Program& p) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  std::vector<int> out;
  int largest = 0;
  const int count = FindComponents(p, out, 1, 1, largest, false);
  std::vector<int> size(size_t(count) + 2, 0);
  for (int v = 1; v <= n; ++v) ++size[size_t(out[size_t(v)])];
  int biggest = 0;
  // The strict comparison keeps the lowest-numbered component when several are equally large.
  for (int c = 1; c <= count; ++c)
    if (biggest == 0 || size[size_t(c)] > size[size_t(biggest)]) biggest = c;
  std::vector<int> queue;
  for (int v = 1; v <= n; ++v) {
    // The component numbers are overwritten here: from now on 1 is the largest component and 0
    // means not yet classed.
    out[size_t(v)] = out[size_t(v)] == biggest ? 1 : 0;
    if (out[size_t(v)]) queue.push_back(v);
  }
  if (n == 0) return out;
  // Kept because the queue is refilled below; an empty network has left already, so front() is
  // valid.
  const int anchor = queue.front();
  auto refill = [&](int c) {
    queue.clear();
    for (int v = 1; v <= n; ++v)
      if (out[size_t(v)] == c) queue.push_back(v);
  };
  auto into = [&](int c) {
    return [&out, c](int, int u) {
      if (out[size_t(u)] != 0) return false;
      out[size_t(u)] = c;
      return true;
    };
  };
  WalkSpread(net, queue, DirIn, into(2));
  // The queue now also holds the vertices of class 2. Without a fresh start from class 1, the walk
  // along out-lines would begin from them too and give 3 to vertices that only they reach.
  refill(1);
  WalkSpread(net, queue, DirOut, into(3));
  std::vector<char> marked(size_t(n) + 1, 0);
  refill(2);
  // Vertices reached from class 2 are only marked and stay 0, so that the next walk can still tell
  // which of them also lead to class 3.
  WalkSpread(net, queue, DirOut, [&](int, int u) {
    if (out[size_t(u)] != 0 || marked[size_t(u)]) return false;
    return marked[size_t(u)] = 1, true;
  });
  refill(3);
  WalkSpread(net, queue, DirIn, [&](int, int u) {
    if (out[size_t(u)] != 0) return false;
    return out[size_t(u)] = marked[size_t(u)] ? 4 : 5, true;
  });
  std::fill(marked.begin(), marked.end(), 0);
  queue.assign(1, anchor);
  marked[size_t(anchor)] = 1;
  // This walk passes through classed vertices as well, so it covers the whole weak component of
  // the anchor. What it does not reach keeps 0.
  WalkSpread(net, queue, DirAll, [&](int, int u) {
    if (marked[size_t(u)]) return false;
    marked[size_t(u)] = 1;
    if (out[size_t(u)] == 0) out[size_t(u)] = 5;
    return true;
  });
  return out;
}

// The classes are taken by value and returned: all zeros give a colouring from scratch, a partly
// filled vector is completed. Entries out of range and vertices with a nonzero class are passed
// over, so negative classes stay.
std::vector<int> ColoringReference(const Network& net, const std::vector<int>& order, std::vector<int> cls) {
  const int n = net.dimen;
  for (int i = 1; i <= n && i < int(order.size()); ++i) {
    const int v = order[size_t(i)];
    if (v < 1 || v > n || cls[size_t(v)] != 0) continue;
    std::set<int> taken;
    const LineRef t = net.vl[size_t(v)];
    for (LineRef e = FirstLineAt(net, t, v, DirAll); e; e = NextLineAt(net, t, e, v, DirAll)) {
      const int c = cls[size_t(OtherLineEnd(net.line(e), v))];
      if (c >= 1 && c <= n) taken.insert(c);
    }
    // The smallest free colour: with 1, 2 and 4 taken, j stops at 3. At n the loop ends untested,
    // which is enough, since at most n - 1 other vertices can take colours.
    int j = 1;
    while (j < n && taken.count(j)) ++j;
    cls[size_t(v)] = j;
  }
  return cls;
}

std::vector<int> CoreDegreeReference(Program& p) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  // The mode stays at 2 after the return, and the command compared with this reference runs under
  // it.
  p.nets.DirectionMode = 2;
  std::vector<int> core;
  ComputeCoreNumbers(p, core);
  std::vector<int64_t> d(size_t(n) + 1, 0);
  int64_t top = 0;
  for (int i = 1; i <= n; ++i) {
    const LineRef t = net.vl[size_t(i)];
    // Counts lines, not distinct neighbours: two lines to the same vertex of an equal or higher
    // core add 2.
    for (LineRef e = FirstLineAt(net, t, i, DirAll); e; e = NextLineAt(net, t, e, i, DirAll))
      if (core[size_t(OtherLineEnd(net.line(e), i))] >= core[size_t(i)]) ++d[size_t(i)];
    top = std::max(top, d[size_t(i)]);
  }
  std::vector<double> keys(size_t(n) + 1, 0.0);
  // The factor top + 1 exceeds every d, so the core number decides and d only breaks ties. With
  // top 4, core 2 and d 1 give 11, ahead of core 1 and d 4 with 9.
  for (int i = 1; i <= n; ++i) keys[size_t(i)] = double(top + 1) * core[size_t(i)] + double(d[size_t(i)]);
  std::vector<int> order;
  SortRealsDescending(keys, order, n);
  return order;
}

// ---------------------------------------------------------------- the comparisons

// Random classes: few values, negative ones, 0, and (with `missing`) missing values far above the others.
std::vector<int> RandomClasses(std::mt19937& gen, int n, int values, bool missing) {
  std::vector<int> cls(size_t(n) + 1, 0);
  for (int v = 1; v <= n; ++v) {
    // Of 16 draws, 0 gives -1 or -2, and 1 gives a missing value if these are wanted; the rest
    // give 0 to values - 1, so with values 1 the ordinary class is just 0.
    const unsigned r = gen() % 16;
    cls[size_t(v)] = r == 0                ? -1 - int(gen() % 2)
                     : r == 1 && missing ? InfiniteInt - int(gen() % 2)
                                         : int(gen() % unsigned(values));
  }
  return cls;
}

// Every command on the current network, against its reference.
void CompareAll(RefRun& r, std::mt19937& gen, const std::string& where) {
  const Network& net = *r.p.nets.CurrentNetwork;
  const int n = net.dimen;
  for (int values : {1, 3, n}) {
    const std::vector<int> cls = RandomClasses(gen, n, values, values != 3);
    for (int direction : {1, 2}) {
      // Set anew for each direction, because the command before has replaced the current classes
      // with its result.
      r.Partition(Values(cls));
      r.p.nets.DirectionMode = direction;
      RefinePartitionByComponents(r.p);
      EXPECT_EQ(Values(r.p.Partitions.CurrentPartition->p), Values(RefineReference(net, cls, direction == 1)))
          << where << " refine " << direction << " values " << values;
    }
    std::vector<int> seeds(size_t(n) + 1, 0);
    // About one vertex in eight keeps its class; the others are 0, which leaves room for the
    // classes to spread.
    for (int v = 1; v <= n; ++v) seeds[size_t(v)] = gen() % 8 == 0 ? cls[size_t(v)] : 0;
    for (int direction : {0, 1, 2}) {
      r.Partition(Values(seeds));
      r.p.nets.DirectionMode = direction;
      MakeInfluencePartition(r.p);
      EXPECT_EQ(Values(r.p.Partitions.CurrentPartition->p), Values(InfluenceReference(net, seeds, direction)))
          << where << " influence " << direction << " values " << values;
    }
  }
  const std::vector<int> bowTie = BowTieReference(r.p);
  MakeBowTiePartition(r.p);
  EXPECT_EQ(Values(r.p.Partitions.CurrentPartition->p), Values(bowTie)) << where << " bow-tie";

  std::vector<int> order(size_t(n) + 1, 0);
  for (int v = 1; v <= n; ++v) order[size_t(v)] = v;
  std::shuffle(order.begin() + 1, order.end(), gen);
  // No vertex has this number, and the vertex that stood here is now missing from the order, so
  // the colouring leaves it at 0.
  if (n > 2) order[2] = n + 5;  // passed over
  r.Permutation(Values(order));
  MakeColoringPartition(r.p);
  EXPECT_EQ(Values(r.p.Partitions.CurrentPartition->p), Values(ColoringReference(net, order, std::vector<int>(size_t(n) + 1, 0))))
      << where << " colouring";
  std::vector<int> part = r.p.Partitions.CurrentPartition->p;
  // Completing: the colouring with some colours taken away, negative classes, and colours above 254
  // (each its own, so that no conflict arises; those above n are no colour to choose).
  for (int v = 1; v <= n; ++v) {
    // This r hides the run of the same name inside the loop body.
    const unsigned r = gen() % 8;
    if (r < 3) part[size_t(v)] = r == 0 ? -1 : 0;
    if (r == 3) part[size_t(v)] = 250 + v;
  }
  r.Partition(Values(part));
  r.Permutation(Values(order));
  // The first coloured vertex with a neighbour of its colour, and the first such neighbour in its walk.
  std::string conflict;
  for (int i = 1; i <= n && conflict.empty(); ++i) {
    if (part[size_t(i)] < 1) continue;
    const LineRef t = net.vl[size_t(i)];
    for (LineRef e = FirstLineAt(net, t, i, DirAll); e && conflict.empty(); e = NextLineAt(net, t, e, i, DirAll)) {
      const int u = OtherLineEnd(net.line(e), i);
      // A loop makes a vertex its own neighbour, so a coloured vertex with a loop is reported as a
      // conflict with itself.
      if (part[size_t(u)] == part[size_t(i)])
        conflict = "Partition does not represent coloring - vertices " + std::to_string(i) + " and " +
                   std::to_string(u) + " have the same color!";
    }
  }
  const bool uncoloured = std::any_of(part.begin() + 1, part.end(), [](int c) { return c < 1; });
  // A full colouring without conflict also counts as not completed: the command must return false
  // and show this message.
  if (conflict.empty() && !uncoloured) conflict = "Coloring is OK!";
  const bool completed = CompleteColoringPartition(r.p);
  EXPECT_EQ(completed, conflict.empty()) << where;
  if (completed)
    EXPECT_EQ(Values(r.p.Partitions.CurrentPartition->p), Values(ColoringReference(net, order, part))) << where;
  else
    EXPECT_EQ(r.LastMessage(), conflict) << where;

  const std::vector<int> numbering = CoreDegreeReference(r.p);
  MakeCoreDegreeNumbering(r.p);
  EXPECT_EQ(Values(r.p.Partitions.CurrentPermutation->p), Values(numbering)) << where << " core + degree";
}

TEST(NetPartitionsReference, SmallRandomNetworksGiveTheSameResults) {
  // One generator with a fixed seed runs through all rounds, so the networks differ from round to
  // round but repeat from run to run.
  std::mt19937 gen(4141);
  for (int round = 0; round < 60; ++round) {
    RefRun r;
    const int n = 1 + int(gen() % 30);
    const int m = int(gen() % unsigned(4 * n + 1));
    testing::RandomNetwork(r, gen, n, m, round % 3 == 0 ? 0.2 : 0.0, round % 2 == 0);
    if (round % 5 == 4) SortVertexListsByNeighbour(*r.p.nets.CurrentNetwork, [](uint32_t) {});
    CompareAll(r, gen, "round " + std::to_string(round));
  }
}

// Large enough for the threads: the same results with one thread and with several, equal to the
// references; a dense network has one largest strong component, a sparse one does not. In the last
// case a fringe of vertices with one edge each goes in one wave of the core peeling, with more lines
// than the dense middle left behind.
TEST(NetPartitionsReference, LargeNetworksGiveTheSameResultsWithAnyThreadCount) {
  struct Case {
    int n, m;
    double edges;
    bool sortLists, deleteLine, fringe;
  };
  for (const Case& c : {Case{20000, 90000, 0.0, false, false, false}, Case{40000, 70000, 0.1, false, false, false},
                        Case{20000, 80000, 0.05, true, false, false}, Case{20000, 80000, 0.0, false, true, false},
                        Case{20000, 0, 0.0, false, false, true}}) {
    for (int threads : {1, 4}) {
      tk::ScopedThreadCount scoped(threads);
      // Seeded again for each thread count, so that one thread and four get the same network,
      // classes and orders.
      std::mt19937 gen(7);
      RefRun r;
      if (c.fringe) {
        std::vector<L> lines;
        std::uniform_int_distribution<int> middle(1, c.n / 4);
        for (int k = 0; k < c.n / 2; ++k) lines.push_back({middle(gen), middle(gen), k % 3 == 0});
        // With 20000 vertices the middle is 1 to 5000 with 10000 lines, and the other 15000
        // vertices add one edge each.
        for (int v = c.n / 4 + 1; v <= c.n; ++v) lines.push_back({v, middle(gen), true});
        MakeNetwork(r, c.n, lines);
      } else {
        testing::RandomNetwork(r, gen, c.n, c.m, c.edges);
      }
      Network& net = *r.p.nets.CurrentNetwork;
      if (c.sortLists) SortVertexListsByNeighbour(net, [](uint32_t) {});
      if (c.deleteLine) {
        // The line that vertex 1's list pointer names is removed, so the commands also meet lists
        // changed after they were built.
        const Line& L = net.line(net.vl[1]);
        DeleteLine(net, L.i, L.j, L.nnum, L.edge, L.val);
      }
      CompareAll(r, gen, std::to_string(c.n) + " vertices, threads " + std::to_string(threads));
    }
  }
}

TEST(NetPartitionsReference, WalksFromTheListPointersMatchTheOneThreadCollection) {
  struct Case {
    int n, m;
    bool loops, sortLists, deleteLine;
  };
  for (const Case& c : {Case{5000, 80000, true, false, false}, Case{5000, 80000, false, true, false},
                        Case{5000, 80000, true, false, true}, Case{30, 60, true, false, false}}) {
    std::mt19937 gen(11);
    RefRun r;
    Network& net = testing::RandomNetwork(r, gen, c.n, c.m, 0.2, c.loops);
    if (c.sortLists) SortVertexListsByNeighbour(net, [](uint32_t) {});
    if (c.deleteLine) {
      const Line& L = net.line(net.vl[7]);
      DeleteLine(net, L.i, L.j, L.nnum, L.edge, L.val);
    }
    for (int dir : {DirIn, DirOut, DirAll}) {
      LineWalks want, got;
      CollectLineWalks(net, dir, WalkOrder::AtPointer, false, want);
      // Set only after the expected walks are collected, and dropped at the end of each pass, so
      // the next direction's expected walks are again collected without it.
      tk::ScopedThreadCount scoped(4);
      CollectWalksAtPointer(net, dir, got);
      EXPECT_EQ(got.first, want.first) << c.n << " " << dir;
      EXPECT_EQ(got.other, want.other) << c.n << " " << dir;
    }
  }
}

}  // namespace
}  // namespace tulvo
