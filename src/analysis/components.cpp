#include "analysis/components.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <numeric>

#include "analysis/progress.h"
#include "analysis/walks.h"
#include "model/netcopy.h"
#include "model/report.h"
#include "model/text.h"
#include "model/utils.h"
#include "run/program.h"
#include "run/sessionlog.h"
#include "toolkit/parallel.h"

namespace tulvo {

namespace {


double Percent(int i, int n) { return n > 0 ? double(i) / double(n) * 100.0 : 0.0; }

// Tarjan's search for strong components over the walks, from the roots 1, 2, ... that are not yet
// reached. found(members, count, root) is called for every completed component, its members being the
// top entries of the component stack, before they are popped.
//
// A vertex's mark is its discovery number while it is on the component stack and the negative of it
// afterwards, so that one look at a neighbour tells both; the low number of a vertex is needed only while
// it is on the path of the search, and lives in its frame.
template <class Offset, class Found>
void StrongSearch(const LineWalks& w, int n, ProgressTicker& ticker, const uint8_t* done, Found&& found) {
  BigArray<SearchSlot<Offset>> slot = MakeSearchSlots<Offset>(w);
  // Vertices of components already found count as finished: the search neither enters them nor takes
  // them for members of its components.
  if (done)
    for (int v = 1; v <= n; ++v)
      if (done[v]) slot[size_t(v)].mark = -1;
  struct Frame {
    int v, disc, low;
    uint32_t below;  // the size of the component stack before v was pushed
    Offset pos, end;
  };
  // Room for the deepest search at once: pages are taken only as the stacks grow into them.
  BigArray<int> comp;
  BigArray<Frame> frames;
  comp.reserve(size_t(n));
  frames.reserve(size_t(n));
  const int32_t* other = w.other.data();
  int counter = 0, reported = 0;
  auto enter = [&](int v) {
    const Offset b = slot[size_t(v)].begin, e = slot[size_t(v) + 1].begin;
    slot[size_t(v)].mark = ++counter;
    FetchNeighbourSlots(slot, other, b, e);
    frames.push_back({v, counter, counter, uint32_t(comp.size()), b, e});
    comp.push_back(v);
  };
  int i = 0;
  for (;;) {
    ticker.Check(Percent(i, n), uint64_t(counter - reported));
    reported = counter;
    int r = i + 1;
    while (r <= n && slot[size_t(r)].mark) ++r;
    if (r > n) break;
    i = r;
    enter(r);
    while (!frames.empty()) {
      Frame& f = frames.back();
      bool down = false;
      while (f.pos < f.end) {
        const int x = other[f.pos++];
        const int dx = slot[size_t(x)].mark;
        if (dx == 0) {
          enter(x);  // f is not used after this
          down = true;
          break;
        }
        if (dx > 0 && dx < f.disc && dx < f.low) f.low = dx;  // on the stack and discovered before v
      }
      if (down) continue;
      const Frame done = f;
      frames.pop_back();
      FetchPathAhead(frames, slot, other);
      if (done.low == done.disc) {
        found(comp.data() + done.below, comp.size() - done.below, done.v);
        for (size_t k = done.below; k < comp.size(); ++k) slot[size_t(comp[k])].mark = -slot[size_t(comp[k])].mark;
        comp.resize(done.below);
      }
      if (!frames.empty() && done.low < frames.back().low) frames.back().low = done.low;
    }
  }
  ticker.Finish(n);
}

template <class Found>
void StrongSearch(const LineWalks& w, int n, ProgressTicker& ticker, Found&& found, const uint8_t* done = nullptr) {
  WithOffsetType(w, [&](auto offset) { StrongSearch<decltype(offset)>(w, n, ticker, done, found); });
}

// The vertices that the root reaches along the walks (forward) and, of those, the vertices that reach
// it (backward, along the walks of the other direction): reach[v] gets bit 1 and bit 2. Both searches
// go level by level with the vertices of a level split over the threads.
void ReachBothWays(const LineWalks& out, const LineWalks& in, int n, int root, int threads, BigArray<uint8_t>& reach) {
  reach.assign(size_t(n) + 1, 0);
  BigArray<int32_t> level, following(static_cast<size_t>(n));
  level.reserve(size_t(n));
  std::vector<std::vector<int32_t>> found(static_cast<size_t>(threads));
  for (const uint8_t bit : {uint8_t(1), uint8_t(2)}) {
    const LineWalks& w = bit == 1 ? out : in;
    const uint8_t need = bit == 1 ? 0 : 1;  // backward: only the vertices reached forward
    reach[size_t(root)] |= bit;
    level.assign(1, root);
    while (!level.empty()) {
      constexpr size_t kChunk = 256;
      const size_t chunks = (level.size() + kChunk - 1) / kChunk;
      std::atomic<size_t> next{0};
      const int used = int(std::min(size_t(threads), chunks));
      tk::RunTasks(used, [&](int t) {
        std::vector<int32_t>& mine = found[size_t(t)];
        mine.clear();
        const int32_t* other = w.other.data();
        for (size_t c = next.fetch_add(1, std::memory_order_relaxed); c < chunks;
             c = next.fetch_add(1, std::memory_order_relaxed)) {
          const size_t hi = std::min(level.size(), (c + 1) * kChunk);
          for (size_t k = c * kChunk; k < hi; ++k) {
            const int v = level[k];
            const uint64_t end = w.End(v);
            for (uint64_t e = w.Begin(v); e < end; ++e) {
              if (e + 16 < end) __builtin_prefetch(&reach[size_t(other[e + 16])]);
              const int x = other[e];
              std::atomic_ref<uint8_t> rx(reach[size_t(x)]);
              const uint8_t r = rx.load(std::memory_order_relaxed);
              if ((r & bit) || (r & 1) != need) continue;
              if (!(rx.fetch_or(bit, std::memory_order_relaxed) & bit)) mine.push_back(x);
            }
          }
        }
      });
      size_t total = 0;
      for (int t = 0; t < used; ++t) {
        std::copy(found[size_t(t)].begin(), found[size_t(t)].end(), following.begin() + total);
        total += found[size_t(t)].size();
      }
      level.assign(following.begin(), following.begin() + total);
    }
  }
}

// Strong components in any order into result (1, 2, ... for the components of at least minSize vertices,
// in no particular order; 0 for the rest). On a large network the component of a vertex of many lines
// both ways, often most of the network, comes first from two searches spread over the threads; one
// depth-first search then finds the rest.
int StrongComponentsAnyOrder(const Network& net, std::vector<int>& result, int minSize, int& largest,
                             ProgressTicker& ticker) {
  const int n = net.dimen;
  LineWalks out;
  CollectNeighbours(net, DirOut, out);
  const int threads = tk::ThreadCount();
  BigArray<uint8_t> reach;
  int next = 1;
  auto count = [&](size_t s) {
    if (int64_t(s) < minSize) return false;
    largest = std::max(largest, int(s));
    return true;
  };
  if (threads > 1 && out.other.size() >= (size_t(1) << 16)) {
    LineWalks in;
    TransposeWalks(out, in);
    int root = 1;
    uint64_t best = 0;
    for (int v = 1; v <= n; ++v) {
      const uint64_t both = (out.End(v) - out.Begin(v)) * (in.End(v) - in.Begin(v));
      if (both > best) best = both, root = v;
    }
    ReachBothWays(out, in, n, root, threads, reach);
    size_t size = 0;
    for (int v = 1; v <= n; ++v) {
      reach[size_t(v)] = reach[size_t(v)] == 3;
      size += reach[size_t(v)];
    }
    const int number = count(size) ? next++ : 0;
    for (int v = 1; v <= n; ++v)
      if (reach[size_t(v)]) result[size_t(v)] = number;
  }
  StrongSearch(out, n, ticker, [&](const int* members, size_t s, int) {
    if (!count(s)) return;
    for (size_t k = 0; k < s; ++k) result[size_t(members[k])] = next;
    ++next;
  }, reach.empty() ? nullptr : reach.data());
  return next - 1;
}

// Weak components: a search with every line followed both ways completes exactly one component per
// root, and the roots are the smallest vertices of their components; so the same numbering comes from
// joining the ends of every line and counting the pieces in order of their smallest vertex.
//
// The pieces come from the line records themselves (their order does not matter), split over threads that
// join ends at once: a root is only ever hung below a smaller root, by a compare-and-swap, so that every
// piece ends with its smallest vertex as its root whatever the order of the joins.
int WeakComponents(const Network& net, std::vector<int>& result, int minSize, int& largest, ProgressTicker& ticker) {
  const int n = net.dimen;
  SmallestRootForest forest(n);
  BigArray<int32_t>& parent = forest.parent;
  const size_t slots = net.PoolSize();
  const int threads = slots >= (size_t(1) << 16) ? tk::ThreadCount() : 1;
  tk::RunTasks(threads, [&](int t) {
    const size_t lo = 1 + tk::PartBegin(slots - 1, threads, t), hi = 1 + tk::PartBegin(slots - 1, threads, t + 1);
    constexpr size_t kAhead = 16;
    for (size_t e = lo; e < hi; ++e) {
      if (e + kAhead < hi) {
        const Line& A = net.line(LineRef(e + kAhead));
        __builtin_prefetch(&parent[size_t(A.i)]);
        __builtin_prefetch(&parent[size_t(A.j)]);
      }
      const Line& L = net.line(LineRef(e));
      if (L.i > 0 && L.i != L.j) forest.Join(L.i, L.j);  // a free slot has no ends
    }
  });
  // Every vertex to its root, the smallest vertex of its piece; then the sizes.
  BigArray<int32_t> size(size_t(n) + 1, 0);
  for (int v = 1; v <= n; ++v) {
    const int r = parent[size_t(v)] == v ? v : parent[size_t(parent[size_t(v)])];
    parent[size_t(v)] = r;  // roots come before their members, so r is final
    ++size[size_t(r)];
  }
  std::vector<int> number(size_t(n) + 1, 0);  // per piece: its component number, -1 when too small
  int count = 0, root = 0;
  for (int v = 1; v <= n; ++v) {
    const int r = parent[size_t(v)];
    if (r == v) {
      ticker.Check(Percent(root, n), uint64_t(v - root));
      root = v;
      if (size[size_t(r)] >= minSize) {
        number[size_t(r)] = ++count;
        largest = std::max(largest, int(size[size_t(r)]));
      } else {
        number[size_t(r)] = -1;
      }
    }
    result[size_t(v)] = std::max(number[size_t(r)], 0);
  }
  ticker.Check(Percent(root, n), uint64_t(n - root));
  ticker.Finish(n);
  return count;
}

// FindComponents; with anyOrder the lines of a vertex may be taken in any order, which changes only
// the numbers of strong components, not the components.
int Components(Program& p, std::vector<int>& result, int kind, int minSize, int& largest, bool showProgress,
               bool anyOrder) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  result.assign(size_t(n) + 1, 0);
  largest = 0;
  ProgressTicker ticker(p, showProgress);
  if (kind != 1) return WeakComponents(net, result, minSize, largest, ticker);
  if (anyOrder) return StrongComponentsAnyOrder(net, result, minSize, largest, ticker);
  LineWalks w;
  CollectLineWalks(net, DirOut, WalkOrder::AtPointer, false, w);
  int next = 1;
  StrongSearch(w, n, ticker, [&](const int* members, size_t s, int) {
    if (int64_t(s) < minSize) return;
    for (size_t k = 0; k < s; ++k) result[size_t(members[k])] = next;
    ++next;
    largest = std::max(largest, int(s));
  });
  return next - 1;
}

}  // namespace

int FindComponents(Program& p, std::vector<int>& result, int kind, int minSize, int& largest, bool showProgress) {
  return Components(p, result, kind, minSize, largest, showProgress, false);
}

int ComputeComponentPartition(Program& p, kazclu& partition, int kind, int minSize, bool writeMacroLine) {
  const bool strong = kind == 1;
  BeginReport(p, strong ? "Strong Components" : "Weak Components");
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  partition = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  int largest = 0;
  // The strong components are renumbered by first appearance, so the order of the search does not show.
  const int count = Components(p, partition->p, kind, minSize, largest, true, true);
  if (strong) CanonicalRenumber(partition->p, partition->p, n, false);
  const double share = n > 0 ? double(largest) / double(n) : kMissingValue;
  p.CommandResults[1] = count;
  p.CommandResults[2] = largest;
  p.CommandResults[3] = share;
  ReportLine(p, " Number of components: " + IntToText(count));
  ReportLine(p, " Size of the largest component: " + IntToText(largest) + " vertices (" +
                    RealToText(n > 0 ? share * 100.0 : share, 0, 3) + "%).");
  partition->vsebina = IntToText(partition->oznaka_tabele) + (strong ? ". Strong" : ". Weak") + " Components of N" +
                       IntToText(net.oznaka_tabele) + " [>=" + IntToText(minSize) + "] (" + IntToText(n) +
                       ", comp.=" + IntToText(count) + ")";
  if (writeMacroLine)
    AppendToLog(p, "C " + IntToText(partition->oznaka_tabele) + " COMP " + IntToText(net.oznaka_tabele) + " [" +
                       (strong ? "1" : "2") + "] [" + IntToText(minSize) + "] (" + IntToText(n) + ")");
  EndReport(p);
  return count;
}

int ComputePeriodicComponents(Program& p, int minSize) {
  BeginReport(p, "Periodic Strong Components");
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  kazclu part = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  std::vector<int>& res = part->p;
  std::vector<int> componentOf(size_t(n) + 1, 0);
  LineWalks w;
  CollectLineWalks(net, DirOut, WalkOrder::AtPointer, false, w);
  ProgressTicker ticker(p, true);
  std::vector<int> queue;
  int next = 1;
  StrongSearch(w, n, ticker, [&](const int* members, size_t s, int root) {
    if (int64_t(s) < minSize) return;
    const int b = next;
    for (size_t k = 0; k < s; ++k) componentOf[size_t(members[k])] = b;
    // The period: the gcd of d(u) - d(x) + 1 over the lines u -> x inside the component, d being the
    // breadth-first distance from the root.
    for (size_t k = 0; k < s; ++k) res[size_t(members[k])] = -1;
    res[size_t(root)] = 0;
    int64_t g = 0;
    queue.assign(1, root);
    for (size_t head = 0; head < queue.size() && g != 1; ++head) {
      const int u = queue[head];
      for (uint64_t e = w.Begin(u); e < w.End(u); ++e) {
        const int x = w.other[e];
        if (componentOf[size_t(x)] != b) continue;
        if (res[size_t(x)] == -1) {
          res[size_t(x)] = res[size_t(u)] + 1;
          queue.push_back(x);
        } else {
          g = GreatestCommonDivisor(g, int64_t(res[size_t(u)]) - res[size_t(x)] + 1);
        }
      }
    }
    if (g == 0) g = 1;
    for (size_t k = 0; k < s; ++k) {
      int& c = res[size_t(members[k])];
      c = g == 1 ? b : b + int(c % g);
    }
    next = b + int(g);
  });
  const int count = next - 1;
  p.CommandResults[1] = count;
  part->vsebina = IntToText(part->oznaka_tabele) + ". Periodic Strong Components of N" + IntToText(net.oznaka_tabele) +
                  " [>=" + IntToText(minSize) + "] (" + IntToText(n) + ", comp.=" + IntToText(count) + ")";
  AppendToLog(p, "C " + IntToText(part->oznaka_tabele) + " COMPPER " + IntToText(net.oznaka_tabele) + " [" +
                     IntToText(minSize) + "] (" + IntToText(n) + ")");
  EndReport(p);
  return count;
}

void ComputeBiComponents(Program& p, kazhi& hierarchy, bool writeMacroLine, bool makeVertexPartitions, int minSize,
                         bool makeNewNetwork) {
  BeginReport(p, "Biconnected Components");
  const int m0 = p.nets.CurrentNetwork->oznaka_tabele;
  if (makeNewNetwork) CopyNetwork(p.nets, p.nets.CurrentNetwork, 0, true);
  Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  net.mulnet.clear();
  hierarchy = NewHierarchy(p, p.Hierarchies.HierarchyList, p.Hierarchies.CurrentHierarchy);
  hierarchy->dimen = n;
  kazclu exactlyOne = nullptr, articulation = nullptr;
  if (makeVertexPartitions) {
    exactlyOne = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
    articulation = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  }
  ForEachLine(net, [&](LineRef e, const Line&) { net.line(e).nnum = 0; });

  LineWalks w;
  CollectLineWalks(net, DirAll, WalkOrder::AtPointer, true, w);
  std::vector<int> disc(size_t(n) + 1, 0), low(size_t(n) + 1, 0), parent(size_t(n) + 1, 0);
  std::vector<uint8_t> mark(size_t(n) + 1, 0);
  std::vector<LineRef> lineStack;
  struct Frame {
    int v;
    LineRef tree;  // the line by which v was entered (none for a root)
    uint64_t pos;
  };
  std::vector<Frame> frames;
  int counter = 0, reported = 0, b = 0;
  kaza lastNode = nullptr;
  auto enter = [&](int v, LineRef tree) {
    disc[size_t(v)] = low[size_t(v)] = ++counter;
    frames.push_back({v, tree, w.Begin(v)});
  };
  // The lines on the stack from the top down to and including t form one piece.
  auto takePiece = [&](LineRef t) {
    size_t bottom = lineStack.size();
    int count = 0;
    do {
      const Line& L = net.line(lineStack[--bottom]);
      if (!mark[size_t(L.i)]) mark[size_t(L.i)] = 1, ++count;
      if (!mark[size_t(L.j)]) mark[size_t(L.j)] = 1, ++count;
    } while (lineStack[bottom] != t);
    const bool counted = count >= minSize;
    kaza node = nullptr;
    if (counted) {
      ++b;
      node = lastNode = AddChildNode(hierarchy->k, IntToText(b), "", b, 1.0, kNodePlain, 0, lastNode);
    }
    while (lineStack.size() > bottom) {
      Line& L = net.line(lineStack.back());
      lineStack.pop_back();
      if (counted) L.nnum = b;
      for (int x : {L.i, L.j}) {
        if (!mark[size_t(x)]) continue;
        if (counted) {
          AppendCircular(node->cluster, x);
          IncrementCountToRoot(node);
          if (makeVertexPartitions) {
            exactlyOne->p[size_t(x)] = b;
            ++articulation->p[size_t(x)];
          }
        }
        mark[size_t(x)] = 0;
      }
    }
  };

  ProgressTicker ticker(p, true);
  int i = 0;
  for (;;) {
    ticker.Check(Percent(i, n), uint64_t(counter - reported));
    reported = counter;
    int r = i + 1;
    while (r <= n && disc[size_t(r)]) ++r;
    if (r > n) break;
    i = r;
    lineStack.clear();  // lines left from an earlier root (its loops) never join a piece
    enter(r, NoLine);
    while (!frames.empty()) {
      Frame& f = frames.back();
      const int v = f.v;
      const uint64_t end = w.End(v);
      bool down = false;
      while (f.pos < end) {
        const uint64_t e = f.pos++;
        const int x = w.other[e];
        const LineRef l = w.line[e];
        const int dx = disc[size_t(x)];
        if (!dx || x == v || (dx < disc[size_t(v)] && x != parent[size_t(v)])) lineStack.push_back(l);
        if (!dx) {
          parent[size_t(x)] = v;
          enter(x, l);  // f is not used after this
          down = true;
          break;
        }
        if (x != parent[size_t(v)] && dx < low[size_t(v)]) low[size_t(v)] = dx;
      }
      if (down) continue;
      const LineRef t = f.tree;
      frames.pop_back();
      if (frames.empty()) break;
      const int u = frames.back().v;
      if (low[size_t(v)] >= disc[size_t(u)]) takePiece(t);
      if (low[size_t(v)] < low[size_t(u)]) low[size_t(u)] = low[size_t(v)];
    }
  }
  ticker.Finish(n);

  // Lines parallel to a numbered line take its number (the search never pushes a second line to the
  // parent). All numbered lines joining two vertices carry the same number, so one pass per vertex over
  // its lines finds, for each other end, the number of the first numbered line there.
  std::vector<int> seenAt(size_t(n) + 1, 0), relation(size_t(n) + 1, 0);
  for (int v = 1; v <= n; ++v) {
    for (uint64_t e = w.Begin(v); e < w.End(v); ++e) {
      const Line& L = net.line(w.line[e]);
      if (L.i != v || L.nnum == 0 || seenAt[size_t(L.j)] == v) continue;
      seenAt[size_t(L.j)] = v;
      relation[size_t(L.j)] = L.nnum;
    }
    for (uint64_t e = w.Begin(v); e < w.End(v); ++e) {
      Line& L = net.line(w.line[e]);
      if (L.i == v && L.nnum == 0 && seenAt[size_t(L.j)] == v) L.nnum = relation[size_t(L.j)];
    }
  }

  p.CommandResults[1] = b;
  hierarchy->vsebina = IntToText(hierarchy->oznaka_tabele) + ". Biconnected Components of N" + IntToText(m0) + " [>=" +
                       IntToText(minSize) + "] (" + IntToText(n) + ", comp.=" + IntToText(b) + ")";
  if (makeVertexPartitions) {
    for (int v = 1; v <= n; ++v)
      if (articulation->p[size_t(v)] > 1) exactlyOne->p[size_t(v)] = kMissingClass;
    exactlyOne->vsebina = IntToText(exactlyOne->oznaka_tabele) +
                          ". Vertices belonging to exactly one bicomponent of N" + IntToText(m0) + " (" + IntToText(n) +
                          ")";
    articulation->vsebina = IntToText(articulation->oznaka_tabele) + ". Articulation points in N" + IntToText(m0) +
                            " (" + IntToText(n) + ")";
    net.vsebina = IntToText(net.oznaka_tabele) + ". Biconnected Components of N" + IntToText(m0) +
                  " [>=" + IntToText(minSize) + "] (" + IntToText(n) + ")";
  }
  if (writeMacroLine)
    AppendToLog(p, "N " + IntToText(net.oznaka_tabele) + " BIC " + IntToText(m0) + " [" + IntToText(minSize) + "] (" +
                       IntToText(n) + ")");
  EndReport(p);
}

}  // namespace tulvo
