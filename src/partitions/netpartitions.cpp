#include "partitions/netpartitions.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>

#include "analysis/components.h"
#include "analysis/progress.h"
#include "analysis/walks.h"
#include "model/heapsort.h"
#include "model/logline.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/state.h"
#include "model/text.h"
#include "partitions/netwalks.h"
#include "run/program.h"
#include "toolkit/parallel.h"

namespace tulvo {

namespace {


// The vertices 1..n sorted by class, equal classes in increasing vertex order; starts[k] is the first
// position of the k-th class value that occurs (with one end entry). Only values that occur are visited.
void GroupByClass(const std::vector<int>& cls, int n, std::vector<int>& order, std::vector<int>& starts) {
  order.resize(size_t(n));
  for (int v = 1; v <= n; ++v) order[size_t(v - 1)] = v;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return cls[size_t(a)] < cls[size_t(b)]; });
  starts.clear();
  for (int k = 0; k < n; ++k)
    if (k == 0 || cls[size_t(order[size_t(k)])] != cls[size_t(order[size_t(k - 1)])]) starts.push_back(k);
  starts.push_back(n);
}

// Breadth-first from the queue's contents along the walks; `visit(v, u)` decides whether u is taken
// (and does what taking it means) and it is then appended.
template <class Visit>
void Spread(const LineWalks& w, BigArray<int32_t>& queue, Visit&& visit) {
  const int32_t* other = w.other.data();
  for (size_t head = 0; head < queue.size(); ++head) {
    if (head + 4 < queue.size()) __builtin_prefetch(&w.first[size_t(queue[head + 4])]);
    if (head + 2 < queue.size()) {
      const int a = queue[head + 2];
      __builtin_prefetch(&other[w.Begin(a)]);
    }
    const int v = queue[head];
    const uint64_t b = w.Begin(v), e = w.End(v);
    for (uint64_t k = b; k < e; ++k) {
      const int u = other[k];
      if (visit(v, u)) queue.push_back(u);
    }
  }
}

// Breadth-first by levels from the vertices of `level`, along the walks. claim(v, u) is asked for every
// entry u of every vertex v of a level, by several threads at once when the level is large, and must
// say yes exactly once for each vertex that joins the next level; taken(next) runs between levels.
// What ends up reached, and at which distance, does not depend on the threads.
template <class Claim, class Taken>
void SpreadByLevels(const LineWalks& w, std::vector<int32_t> level, Claim&& claim, Taken&& taken) {
  const int threads = tk::ThreadCount();
  std::vector<std::vector<int32_t>> found(static_cast<size_t>(threads));
  std::vector<int32_t> next;
  const int32_t* other = w.other.data();
  auto scan = [&](const int32_t* vs, size_t count, std::vector<int32_t>& into) {
    for (size_t i = 0; i < count; ++i) {
      if (i + 4 < count) __builtin_prefetch(&w.first[size_t(vs[i + 4])]);
      if (i + 2 < count) __builtin_prefetch(&other[w.Begin(vs[i + 2])]);
      const int v = vs[i];
      for (uint64_t k = w.Begin(v), e = w.End(v); k < e; ++k)
        if (claim(v, other[k])) into.push_back(other[k]);
    }
  };
  while (!level.empty()) {
    next.clear();
    const int parts = level.size() < 2048 || threads < 2 ? 1 : threads;
    if (parts == 1) {
      scan(level.data(), level.size(), next);
    } else {
      tk::RunTasks(parts, [&](int t) {
        std::vector<int32_t>& mine = found[size_t(t)];
        mine.clear();
        const size_t lo = tk::PartBegin(level.size(), parts, t), hi = tk::PartBegin(level.size(), parts, t + 1);
        scan(level.data() + lo, hi - lo, mine);
      });
      for (int t = 0; t < parts; ++t) next.insert(next.end(), found[size_t(t)].begin(), found[size_t(t)].end());
    }
    taken(next);
    level.swap(next);
  }
}

// Marks (1) in mark every vertex reached from `from` (already marked) along the walks.
void MarkReached(const LineWalks& w, std::vector<int32_t> from, BigArray<uint8_t>& mark) {
  SpreadByLevels(
      w, std::move(from),
      [&](int, int u) {
        std::atomic_ref<uint8_t> m(mark[size_t(u)]);
        return m.load(std::memory_order_relaxed) == 0 && m.exchange(1, std::memory_order_relaxed) == 0;
      },
      [](const std::vector<int32_t>&) {});
}

// rank[v] := the place (from 0) of v's class among the class values that occur, in increasing order;
// returns the number of values.
int RankClasses(const std::vector<int>& cls, int n, BigArray<int32_t>& rank) {
  rank.resize(size_t(n) + 1);
  if (n == 0) return 0;
  int lo = cls[1], hi = cls[1];
  for (int v = 2; v <= n; ++v) lo = std::min(lo, cls[size_t(v)]), hi = std::max(hi, cls[size_t(v)]);
  if (int64_t(hi) - lo <= 2 * int64_t(n)) {
    std::vector<int32_t> at(size_t(int64_t(hi) - lo) + 1, 0);
    for (int v = 1; v <= n; ++v) at[size_t(int64_t(cls[size_t(v)]) - lo)] = 1;
    int32_t k = 0;
    for (int32_t& x : at) x = x ? k++ : -1;
    for (int v = 1; v <= n; ++v) rank[size_t(v)] = at[size_t(int64_t(cls[size_t(v)]) - lo)];
    return k;
  }
  std::vector<int> values(cls.begin() + 1, cls.begin() + n + 1);
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  ForRanges(size_t(n), size_t(1) << 16, [&](size_t a, size_t b) {
    for (size_t v = a + 1; v <= b; ++v)
      rank[v] = int32_t(std::lower_bound(values.begin(), values.end(), cls[v]) - values.begin());
  });
  return int(values.size());
}

// Weak refinement. A search over all lines inside a class from each vertex not yet reached, in class
// order and then vertex order, numbers the pieces in the order of their smallest vertex; the same comes
// from joining the ends of every line inside a class. A root is only ever hung below a smaller root, so
// each piece ends with its smallest vertex as root whatever the order of the joins (which threads share).
int WeakRefinement(const Network& net, const BigArray<int32_t>& rank, int values, std::vector<int>& out) {
  const int n = net.dimen;
  if (n == 0) return 0;
  SmallestRootForest forest(n);
  BigArray<int32_t>& parent = forest.parent;
  ForRanges(net.PoolSize(), size_t(1) << 16, [&](size_t lo, size_t hi) {
    constexpr size_t kAhead = 16;
    for (size_t e = std::max<size_t>(lo, 1); e < hi; ++e) {
      if (e + kAhead < hi) {
        const Line& A = net.line(LineRef(e + kAhead));
        __builtin_prefetch(&rank[size_t(A.i)]);
        __builtin_prefetch(&rank[size_t(A.j)]);
      }
      const Line& L = net.line(LineRef(e));
      if (L.i > 0 && L.i != L.j && rank[size_t(L.i)] == rank[size_t(L.j)]) forest.Join(L.i, L.j);
    }
  });
  // Roots counted per class, then numbered in class order and within a class in vertex order.
  std::vector<int> next(size_t(values) + 1, 0);
  for (int v = 1; v <= n; ++v)
    if (parent[size_t(v)] == v) ++next[size_t(rank[size_t(v)]) + 1];
  next[0] = 1;
  for (int r = 0; r < values; ++r) next[size_t(r) + 1] += next[size_t(r)];
  for (int v = 1; v <= n; ++v) {
    const int q = parent[size_t(v)];
    if (q == v) {
      out[size_t(v)] = next[size_t(rank[size_t(v)])]++;
    } else {
      const int r = parent[size_t(q)];  // smaller vertices are done: q's parent is its root
      parent[size_t(v)] = r;
      out[size_t(v)] = out[size_t(r)];
    }
  }
  return next[size_t(values) - 1] - 1;
}

// Strong refinement: Tarjan's search along out-lines inside the classes, class by class from the lowest
// value, roots in vertex order, each component numbered when its root completes. The vertices are put
// in that order (class, then vertex) and the lines inside classes kept in their walk order, so that each
// class's search runs over a compact piece of its own; runs of whole classes go to the threads, and the
// numbers of each run follow those of the runs before it.
int StrongRefinement(const Network& net, const BigArray<int32_t>& rank, int values, std::vector<int>& out) {
  const int n = net.dimen;
  if (n == 0) return 0;
  BigArray<uint32_t> start(size_t(values) + 1, 0);
  for (int v = 1; v <= n; ++v) ++start[size_t(rank[size_t(v)]) + 1];
  for (int r = 0; r < values; ++r) start[size_t(r) + 1] += start[size_t(r)];
  BigArray<uint32_t> pos(size_t(n) + 1);
  BigArray<int32_t> vertexAt(static_cast<size_t>(n));
  {
    BigArray<uint32_t> fill(start.begin(), start.end() - 1);
    for (int v = 1; v <= n; ++v) {
      const uint32_t at = fill[size_t(rank[size_t(v)])]++;
      pos[size_t(v)] = at;
      vertexAt[at] = v;
    }
  }
  LineWalks w;
  CollectWalksAtPointer(net, DirOut, w);
  // The lines inside classes by place: first[q] .. first[q + 1] - 1 for the vertex at place q.
  BigArray<uint32_t> first(size_t(n) + 1);
  first[0] = 0;
  constexpr size_t kGrain = size_t(1) << 14;
  ForRanges(size_t(n), kGrain, [&](size_t lo, size_t hi) {
    for (size_t q = lo; q < hi; ++q) {
      const int v = vertexAt[q];
      const int32_t r = rank[size_t(v)];
      uint32_t c = 0;
      for (uint64_t k = w.Begin(v), e = w.End(v); k < e; ++k) c += rank[size_t(w.other[k])] == r;
      first[q + 1] = c;
    }
  });
  for (size_t q = 0; q < size_t(n); ++q) first[q + 1] += first[q];
  BigArray<uint32_t> to(first.back());
  ForRanges(size_t(n), kGrain, [&](size_t lo, size_t hi) {
    for (size_t q = lo; q < hi; ++q) {
      const int v = vertexAt[q];
      const int32_t r = rank[size_t(v)];
      uint32_t at = first[q];
      for (uint64_t k = w.Begin(v), e = w.End(v); k < e; ++k) {
        const int x = w.other[k];
        if (rank[size_t(x)] == r) to[at++] = pos[size_t(x)];
      }
    }
  });
  w = LineWalks();

  // Runs of whole classes of about equal size.
  std::vector<uint32_t> cuts{0};
  const uint32_t target = std::max<uint32_t>(uint32_t(n / 256), 4096);
  for (int r = 1; r < values; ++r)
    if (start[size_t(r)] - cuts.back() >= target) cuts.push_back(start[size_t(r)]);
  cuts.push_back(uint32_t(n));
  const int runs = int(cuts.size()) - 1;
  // number[q]: the component of place q, counted from 0 within its run.
  BigArray<int32_t> number(size_t(n), 0);
  std::vector<int> found(size_t(runs), 0);
  auto search = [&](int run) {
    const uint32_t a = cuts[size_t(run)], b = cuts[size_t(run) + 1];
    struct Frame {
      uint32_t q, disc, low, below, at, end;
    };
    std::vector<Frame> frames;
    std::vector<uint32_t> comp;
    // mark: 0 not reached, the discovery number (from 1 within the run) while on the component stack.
    std::vector<uint32_t> mark(size_t(b - a), 0);
    std::vector<uint8_t> done(size_t(b - a), 0);
    uint32_t counter = 0;
    int components = 0;
    auto enter = [&](uint32_t q) {
      mark[q - a] = ++counter;
      frames.push_back({q, counter, counter, uint32_t(comp.size()), first[q], first[q + 1]});
      comp.push_back(q);
    };
    for (uint32_t root = a; root < b; ++root) {
      if (mark[root - a]) continue;
      enter(root);
      while (!frames.empty()) {
        Frame& f = frames.back();
        bool down = false;
        while (f.at < f.end) {
          const uint32_t x = to[f.at++];
          const uint32_t dx = mark[x - a];
          if (dx == 0) {
            enter(x);  // f is not used after this
            down = true;
            break;
          }
          if (!done[x - a] && dx < f.low) f.low = dx;
        }
        if (down) continue;
        const Frame fin = f;
        frames.pop_back();
        if (fin.low == fin.disc) {
          for (size_t k = fin.below; k < comp.size(); ++k) {
            number[comp[k]] = components;
            done[comp[k] - a] = 1;
          }
          comp.resize(fin.below);
          ++components;
        }
        if (!frames.empty() && fin.low < frames.back().low) frames.back().low = fin.low;
      }
    }
    found[size_t(run)] = components;
  };
  tk::RunTasksPulled(runs, n < int(kGrain) ? 1 : tk::ThreadCount(), search);
  std::vector<int> base(size_t(runs) + 1, 1);
  for (int run = 0; run < runs; ++run) base[size_t(run) + 1] = base[size_t(run)] + found[size_t(run)];
  ForRanges(size_t(runs), 2, [&](size_t lo, size_t hi) {
    for (size_t run = lo; run < hi; ++run)
      for (uint32_t q = cuts[run]; q < cuts[run + 1]; ++q) out[size_t(vertexAt[q])] = base[run] + number[q];
  });
  return base[size_t(runs)] - 1;
}

// The core numbers over all lines, as the bin-sort peeling of ComputeCoreNumbers gives them (a loop adds
// 2 to its vertex's degree and is never taken away, parallel lines count each), into core[1..n]. The
// peeling goes in rounds of a threshold k: the vertices of degree k or less go together, each taking one
// from its neighbours still there, and those that fall to k go in the next wave of the same round. A
// k-core is what is left when no vertex of degree below k remains, whatever the order of removal, so the
// numbers do not depend on how the threads share a wave. nb: the neighbours over all lines (a loop once).
void PeelCores(Program& p, const LineWalks& nb, int n, std::vector<int>& core) {
  core.assign(size_t(n) + 1, 0);
  if (n == 0) return;
  // deg[v]: the degree of v among the vertices still there (never below 0), or -w once v went in wave w.
  BigArray<int32_t> deg(size_t(n) + 1, 0);
  ForRanges(size_t(n), size_t(1) << 14, [&](size_t lo, size_t hi) {
    for (size_t v = lo + 1; v <= hi; ++v) {
      int32_t d = int32_t(nb.End(int(v)) - nb.Begin(int(v)));
      for (uint64_t k = nb.Begin(int(v)), e = nb.End(int(v)); k < e; ++k) d += nb.other[k] == int(v);
      deg[v] = d;
    }
  });
  auto at = [&](int v) { return std::atomic_ref<int32_t>(deg[size_t(v)]); };
  ProgressTicker ticker(p, true);
  const int threads = n < (1 << 14) ? 1 : tk::ThreadCount();
  std::vector<std::vector<int32_t>> found;
  std::vector<int32_t> wave;
  int left = n;
  uint64_t liveEntries = nb.first.back();
  int32_t waves = 0;
  int64_t k = -1;
  while (left > 0) {
    // The next threshold: the smallest degree left.
    std::atomic<int32_t> low{INT32_MAX};
    ForRanges(size_t(n), size_t(1) << 14, [&](size_t lo, size_t hi) {
      int32_t m = INT32_MAX;
      for (size_t v = lo + 1; v <= hi; ++v)
        if (deg[v] >= 0) m = std::min(m, deg[v]);
      int32_t seen = low.load(std::memory_order_relaxed);
      while (m < seen && !low.compare_exchange_weak(seen, m, std::memory_order_relaxed)) {
      }
    });
    k = std::max<int64_t>(k + 1, low.load());
    wave.clear();
    for (int v = 1; v <= n; ++v)
      if (deg[size_t(v)] >= 0 && deg[size_t(v)] <= k) wave.push_back(v);
    while (!wave.empty()) {
      const int32_t mark = -++waves;
      uint64_t waveEntries = 0;
      for (int32_t v : wave) {
        deg[size_t(v)] = mark;
        core[size_t(v)] = int(k);
        waveEntries += nb.End(v) - nb.Begin(v);
      }
      liveEntries -= waveEntries;
      left -= int(wave.size());
      ticker.Check(double(n - left) / n * 100.0, wave.size());
      // A wave's vertices take one from each neighbour still there: pushed by the wave (one count at a
      // time, shared by the threads) or, for a wave with many lines, pulled by the vertices still there
      // (each counting its neighbours in the wave, lines being the same both ways).
      const bool pull = threads > 1 && waveEntries * 4 > liveEntries;
      const int parts = pull ? threads * 4 : wave.size() < 4096 ? 1 : threads;
      found.resize(size_t(parts));
      tk::RunTasksPulled(parts, threads, [&](int part) {
        std::vector<int32_t>& mine = found[size_t(part)];
        mine.clear();
        if (pull) {
          const size_t lo = tk::PartBegin(size_t(n), parts, part), hi = tk::PartBegin(size_t(n), parts, part + 1);
          for (size_t u = lo + 1; u <= hi; ++u) {
            const int32_t before = at(int(u)).load(std::memory_order_relaxed);
            if (before < 0) continue;
            int32_t c = 0;
            for (uint64_t a = nb.Begin(int(u)), e = nb.End(int(u)); a < e; ++a) {
              if (a + 8 < e) __builtin_prefetch(&deg[size_t(nb.other[a + 8])]);
              c += at(nb.other[a]).load(std::memory_order_relaxed) == mark;
            }
            if (c == 0) continue;
            at(int(u)).store(before - c, std::memory_order_relaxed);
            if (before > k && before - c <= k) mine.push_back(int32_t(u));
          }
        } else {
          const size_t lo = tk::PartBegin(wave.size(), parts, part), hi = tk::PartBegin(wave.size(), parts, part + 1);
          for (size_t i = lo; i < hi; ++i) {
            const int v = wave[i];
            if (i + 2 < hi) __builtin_prefetch(nb.other.data() + nb.Begin(wave[i + 2]));
            for (uint64_t a = nb.Begin(v), e = nb.End(v); a < e; ++a) {
              if (a + 8 < e) __builtin_prefetch(&deg[size_t(nb.other[a + 8])], 1);
              std::atomic_ref<int32_t> du = at(nb.other[a]);
              if (du.load(std::memory_order_relaxed) < 0) continue;  // v itself (a loop), this wave and before
              if (du.fetch_sub(1, std::memory_order_relaxed) == k + 1) mine.push_back(nb.other[a]);
            }
          }
        }
      });
      wave.clear();
      for (int t = 0; t < parts; ++t) wave.insert(wave.end(), found[size_t(t)].begin(), found[size_t(t)].end());
    }
  }
  ticker.Finish(n);
}

}  // namespace

void MakeVertexLabelsPartition(Program& p, bool descriptions) {
  BeginReport(p, descriptions ? "Partition according to Vertex Shapes" : "Partition according to Vertex Labels");
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  kazclu result = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  static const std::string kNone;
  auto key = [&](int v) -> const std::string& {
    if (!net.HasVertexData() || !net.vd[size_t(v)]) return kNone;
    const Vertex& x = *net.vd[size_t(v)];
    if (!descriptions) return x.id;
    return x.opis ? x.opis->text : kNone;
  };
  std::vector<int> order(static_cast<size_t>(n));
  for (int v = 1; v <= n; ++v) order[size_t(v - 1)] = v;
  // std::string compares its bytes as unsigned characters: the order of UTF-8 code points.
  std::sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
  int c = 0;
  for (int k = 0; k < n; ++k) {
    if (k == 0 || key(order[size_t(k)]) != key(order[size_t(k - 1)])) ++c;
    result->p[size_t(order[size_t(k)])] = c;
  }
  const int k = result->oznaka_tabele;
  AppendToLog(p, "C " + IntToText(k) + (descriptions ? " SHAPEC " : " NAMEC ") + IntToText(net.oznaka_tabele) + " (" +
                     IntToText(n) + ")");
  result->vsebina = IntToText(k) + (descriptions ? ". Shapes partition of N" : ". Name partition of N") +
                    IntToText(net.oznaka_tabele) + " (" + IntToText(n) + ")";
  EndReport(p);
}

void MakeTwoModePartition(Program& p) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  kazclu result = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  for (int v = 1; v <= n; ++v) result->p[size_t(v)] = v <= net.dimen2 ? 1 : 2;
  const int k = result->oznaka_tabele;
  AppendToLog(p, "C " + IntToText(k) + " TWOMODEC " + IntToText(net.oznaka_tabele) + " (" + IntToText(n) + ")");
  result->vsebina = IntToText(k) + ". 2-Mode partition of N" + IntToText(net.oznaka_tabele) + " (" + IntToText(n) + ")";
}

int RefinePartitionByComponents(Program& p) {
  const Network& net = *p.nets.CurrentNetwork;
  const clu1& input = *p.Partitions.CurrentPartition;
  const int direction = p.nets.DirectionMode;
  const bool strong = direction == 1;
  const int n = net.dimen;
  std::vector<int> cls = input.p;  // the input stays as it is
  cls.resize(size_t(n) + 1, 0);
  const int inputNumber = input.oznaka_tabele;
  kazclu result = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  std::vector<int>& out = result->p;
  BigArray<int32_t> rank;
  const int values = RankClasses(cls, n, rank);
  const int classes = strong ? StrongRefinement(net, rank, values, out) : WeakRefinement(net, rank, values, out);
  const int k = result->oznaka_tabele;
  result->vsebina = IntToText(k) + ". " + (strong ? "Strong " : "Weak ") + " refinement of C" + IntToText(inputNumber) +
                    " according to N" + IntToText(net.oznaka_tabele) + " (" + IntToText(n) +
                    ", comp=" + IntToText(classes) + ")";
  AppendToLog(p, "C " + IntToText(k) + " REFINE " + IntToText(inputNumber) + " " + IntToText(net.oznaka_tabele) + " [" +
                     IntToText(direction) + "] (" + IntToText(n) + ")");
  return classes;
}

void MakeInfluencePartition(Program& p) {
  const Network& net = *p.nets.CurrentNetwork;
  const clu1& input = *p.Partitions.CurrentPartition;
  const int direction = p.nets.DirectionMode;
  const int n = net.dimen;
  std::vector<int> cls = input.p;
  cls.resize(size_t(n) + 1, 0);
  const int inputNumber = input.oznaka_tabele;
  kazclu result = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  std::vector<int>& out = result->p;

  // Breadth-first from the vertices of class 1 and above, the largest classes first in the queue: then
  // each distance's vertices stand in the queue in blocks of decreasing class, and a vertex takes the
  // largest class among the classified vertices nearest to it. So the levels are made by threads, each
  // vertex of a level taking the largest class of those of the level before next to it.
  std::vector<int32_t> first;
  for (int v = 1; v <= n; ++v)
    if (cls[size_t(v)] >= 1) first.push_back(v);
  CopyIntArray(cls, out, n);
  LineWalks w;
  CollectNeighboursUnordered(net, direction == 0 ? DirIn : direction == 1 ? DirOut : DirAll, w);
  // The largest class among the vertices of a level next to it, kept while the level is looked at.
  BigArray<int32_t> best(size_t(n) + 1, 0);
  SpreadByLevels(
      w, std::move(first),
      [&](int v, int u) {
        if (out[size_t(u)] != 0) return false;
        const int32_t c = out[size_t(v)];
        std::atomic_ref<int32_t> b(best[size_t(u)]);
        int32_t seen = b.load(std::memory_order_relaxed);
        while (seen < c)
          if (b.compare_exchange_weak(seen, c, std::memory_order_relaxed)) return seen == 0;
        return false;
      },
      [&](const std::vector<int32_t>& next) {
        for (int32_t u : next) out[size_t(u)] = best[size_t(u)];
      });
  const int k = result->oznaka_tabele;
  const std::string word = direction == 0 ? "Input " : direction == 1 ? "Output " : "All ";
  result->vsebina = IntToText(k) + ". " + word + " Influence partition of N" + IntToText(net.oznaka_tabele) +
                    " according to C" + IntToText(inputNumber) + " (" + IntToText(n) + ")";
  AppendToLog(p, "C " + IntToText(k) + " INFLUENCE " + IntToText(net.oznaka_tabele) + " " + IntToText(inputNumber) +
                     " [" + IntToText(direction) + "] (" + IntToText(n) + ")");
}

void MakeGreedyPartition(Program& p, int depth) {
  const Network& net = *p.nets.CurrentNetwork;
  const clu1& input = *p.Partitions.CurrentPartition;
  const int direction = p.nets.DirectionMode;
  const int n = net.dimen;
  std::vector<int> cls = input.p;
  cls.resize(size_t(n) + 1, 0);
  const int inputNumber = input.oznaka_tabele;
  kazclu result = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  std::vector<int>& out = result->p;

  // Union-find over the class values that occur: id[v] is v's set (-1 unclassified), label[root] the
  // class value that the set carries; merging a class into another renames every member at once.
  std::vector<int> values;
  for (int v = 1; v <= n; ++v)
    if (cls[size_t(v)] != 0) values.push_back(cls[size_t(v)]);
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  std::vector<int> parent(values.size()), size(values.size(), 1), label(values);
  for (size_t k = 0; k < parent.size(); ++k) parent[k] = int(k);
  auto find = [&](int x) {
    while (parent[size_t(x)] != x) {
      parent[size_t(x)] = parent[size_t(parent[size_t(x)])];
      x = parent[size_t(x)];
    }
    return x;
  };
  std::vector<int> id(size_t(n) + 1, -1);
  for (int v = 1; v <= n; ++v)
    if (cls[size_t(v)] != 0)
      id[size_t(v)] = int(std::lower_bound(values.begin(), values.end(), cls[size_t(v)]) - values.begin());

  const int dir = direction == 0 ? DirIn : direction == 1 ? DirOut : DirAll;
  std::vector<char> classified(size_t(n) + 1, 0);
  for (int round = 0; round < depth; ++round) {
    for (int v = 1; v <= n; ++v) classified[size_t(v)] = id[size_t(v)] >= 0;
    for (int v = 1; v <= n; ++v) {
      if (!classified[size_t(v)]) continue;
      const LineRef t = net.vl[size_t(v)];
      for (LineRef e = FirstLineAt(net, t, v, dir); e; e = NextLineAt(net, t, e, v, dir)) {
        const int u = OtherLineEnd(net.line(e), v);
        const int rv = find(id[size_t(v)]);
        if (id[size_t(u)] < 0) {
          id[size_t(u)] = rv;
          continue;
        }
        const int ru = find(id[size_t(u)]);
        if (ru == rv) continue;
        // v's class goes into u's, under u's number.
        const int keep = label[size_t(ru)];
        const int big = size[size_t(ru)] >= size[size_t(rv)] ? ru : rv, small = big == ru ? rv : ru;
        parent[size_t(small)] = big;
        size[size_t(big)] += size[size_t(small)];
        label[size_t(big)] = keep;
      }
    }
  }
  for (int v = 1; v <= n; ++v) out[size_t(v)] = id[size_t(v)] < 0 ? 0 : label[size_t(find(id[size_t(v)]))];

  const int k = result->oznaka_tabele;
  const std::string word = direction == 0 ? "Input " : direction == 1 ? "Output " : "All ";
  result->vsebina = IntToText(k) + ". " + word + " Greedy partition of N" + IntToText(net.oznaka_tabele) +
                    " according to C" + IntToText(inputNumber) + " [" + IntToText(depth) + "] (" + IntToText(n) + ")";
  AppendToLog(p, "C " + IntToText(k) + " GREEDY " + IntToText(net.oznaka_tabele) + " " + IntToText(inputNumber) + " [" +
                     IntToText(direction) + "," + IntToText(depth) + "] (" + IntToText(n) + ")");
}

void MakeBowTiePartition(Program& p) {
  ReportLine(p, "");
  ReportLine(p, "Coding of classes in parititon");
  ReportLine(p, std::string(48, '-'));
  ReportLine(p, " 1 - LSSC: Largest Strongly Connected Component");
  ReportLine(p, " 2 - IN");
  ReportLine(p, " 3 - OUT");
  ReportLine(p, " 4 - TUBES");
  ReportLine(p, " 5 - TENDRILS");
  ReportLine(p, " 0 - OTHERS");
  ReportLine(p, std::string(49, '-'));

  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  kazclu result = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  std::vector<int>& out = result->p;
  LineWalks outs, ins;
  CollectOutAndIn(net, outs, ins);
  // A strong component of more than half of the vertices is the one largest: it is the vertices that
  // both reach and are reached from one of its members, and its ancestors and descendants are IN and
  // OUT. The member tried is the vertex with most lines both ways. Otherwise the components are found
  // in full, the first of the largest in the order of completion being taken.
  BigArray<uint8_t> ahead(size_t(n) + 1, 0), behind(size_t(n) + 1, 0);  // reached from / reaching it
  auto reachBothWays = [&](const std::vector<int32_t>& from) {
    for (int32_t v : from) ahead[size_t(v)] = behind[size_t(v)] = 1;
    MarkReached(outs, from, ahead);
    MarkReached(ins, from, behind);
  };
  int64_t inside = 0;
  if (n > 0) {
    int pivot = 1;
    uint64_t best = 0;
    for (int v = 1; v <= n; ++v) {
      const uint64_t s = (outs.End(v) - outs.Begin(v)) * (ins.End(v) - ins.Begin(v));
      if (s > best) best = s, pivot = v;
    }
    reachBothWays({pivot});
    for (int v = 1; v <= n; ++v) inside += ahead[size_t(v)] & behind[size_t(v)];
  }
  if (2 * inside <= n && n > 0) {
    int largest = 0;
    const int count = FindComponents(p, out, 1, 1, largest, false);  // numbered in completion order
    std::vector<int> scratch(size_t(count) + 2, 0);
    for (int v = 1; v <= n; ++v) ++scratch[size_t(out[size_t(v)])];
    int biggest = 0;
    for (int c = 1; c <= count; ++c)
      if (biggest == 0 || scratch[size_t(c)] > scratch[size_t(biggest)]) biggest = c;
    std::fill(ahead.begin(), ahead.end(), 0);
    std::fill(behind.begin(), behind.end(), 0);
    std::vector<int32_t> core;
    for (int v = 1; v <= n; ++v)
      if (out[size_t(v)] == biggest) core.push_back(v);
    reachBothWays(core);
  }
  for (int v = 1; v <= n; ++v) {
    const bool a = ahead[size_t(v)], b = behind[size_t(v)];
    out[size_t(v)] = a && b ? 1 : b ? 2 : a ? 3 : 0;
  }
  BigArray<int32_t> queue;
  queue.reserve(size_t(n));
  BigArray<uint8_t>& reach = ahead;
  if (n > 0) {
    // Reached from IN through unclassified vertices.
    std::fill(reach.begin(), reach.end(), 0);
    queue.clear();
    for (int v = 1; v <= n; ++v)
      if (out[size_t(v)] == 2) queue.push_back(v);
    Spread(outs, queue, [&](int, int u) {
      if (out[size_t(u)] != 0 || reach[size_t(u)]) return false;
      reach[size_t(u)] = 1;
      return true;
    });
    // Reaching OUT: tubes when also reached from IN, else tendrils.
    queue.clear();
    for (int v = 1; v <= n; ++v)
      if (out[size_t(v)] == 3) queue.push_back(v);
    Spread(ins, queue, [&](int, int u) {
      if (out[size_t(u)] != 0) return false;
      out[size_t(u)] = reach[size_t(u)] ? 4 : 5;
      return true;
    });
    // The rest of the anchor's weak component: tendrils. The classified vertices all lie in that
    // component, so it is reached through unclassified vertices from those next to a classified one.
    queue.clear();
    for (int v = 1; v <= n; ++v) {
      if (out[size_t(v)] != 0) continue;
      bool next = false;
      for (const LineWalks* w : {&outs, &ins})
        for (uint64_t k = w->Begin(v), e = w->End(v); k < e && !next; ++k) next = out[size_t(w->other[k])] > 0;
      if (next) queue.push_back(v);
    }
    for (int32_t v : queue) out[size_t(v)] = 5;
    for (size_t head = 0; head < queue.size(); ++head) {
      const int v = queue[head];
      for (const LineWalks* w : {&outs, &ins})
        for (uint64_t k = w->Begin(v), e = w->End(v); k < e; ++k) {
          const int u = w->other[k];
          if (out[size_t(u)] != 0) continue;
          out[size_t(u)] = 5;
          queue.push_back(u);
        }
    }
  }
  const int k = result->oznaka_tabele;
  result->vsebina =
      IntToText(k) + ". Bow-tie partition of N" + IntToText(net.oznaka_tabele) + " (" + IntToText(n) + ")";
  AppendToLog(p, "C " + IntToText(k) + " BOWTIE " + IntToText(net.oznaka_tabele) + " (" + IntToText(n) + ")");
}

bool RefineLayersPartition(Program& p, bool& refused) {
  refused = false;
  const Network& net = *p.nets.CurrentNetwork;
  const clu1& input = *p.Partitions.CurrentPartition;
  const int n = net.dimen;
  std::vector<int> cls = input.p;
  cls.resize(size_t(n) + 1, 0);

  // The arcs inside a layer only thin out as layers split; when they form a cycle (a loop included)
  // the cycle would stay in one layer for ever, so such a partition is refused before anything is made.
  {
    std::vector<int> indegree(size_t(n) + 1, 0), ready;
    int64_t inside = 0;
    ForEachLine(net, [&](LineRef, const Line& L) {
      if (L.edge) return;
      int t, h;
      GetArcEnds(L, t, h);
      if (cls[size_t(t)] == cls[size_t(h)]) {
        ++indegree[size_t(h)];
        ++inside;
      }
    });
    for (int v = 1; v <= n; ++v)
      if (indegree[size_t(v)] == 0) ready.push_back(v);
    for (size_t head = 0; head < ready.size(); ++head) {
      const int v = ready[head];
      const LineRef t = net.vl[size_t(v)];
      for (LineRef e = FirstLineAt(net, t, v, DirOut); e; e = NextLineAt(net, t, e, v, DirOut)) {
        const Line& L = net.line(e);
        if (L.edge) continue;
        const int w = OtherLineEnd(L, v);
        if (cls[size_t(w)] != cls[size_t(v)]) continue;
        --inside;
        if (--indegree[size_t(w)] == 0) ready.push_back(w);
      }
    }
    if (inside > 0) {
      ShowWarning(p.dialogs, "Arcs inside a layer form a cycle - cannot refine!");
      refused = true;
      return false;
    }
  }

  const int inputNumber = input.oznaka_tabele;
  kazclu result = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  std::vector<int>& out = result->p;
  CopyIntArray(cls, out, n);
  std::vector<char> head(size_t(n) + 1, 0);
  std::vector<int> order, starts;
  bool movedAny = false;
  for (bool moved = true; moved;) {
    moved = false;
    std::fill(head.begin(), head.end(), 0);
    ForEachLine(net, [&](LineRef, const Line& L) {
      if (L.edge) return;
      int t, h;
      GetArcEnds(L, t, h);
      if (out[size_t(t)] == out[size_t(h)]) head[size_t(h)] = 1;
    });
    GroupByClass(out, n, order, starts);
    int64_t count = 0;
    for (size_t k = 0; k + 1 < starts.size(); ++k) {
      const int c = out[size_t(order[size_t(starts[k])])];
      bool split = false;
      for (int pos = starts[k]; pos < starts[k + 1]; ++pos) {
        const int v = order[size_t(pos)];
        if (head[size_t(v)]) {
          out[size_t(v)] = int(c + count + 1);
          split = moved = true;
        } else {
          out[size_t(v)] = int(c + count);
        }
      }
      if (split) ++count;
    }
    movedAny = movedAny || moved;
  }
  if (!movedAny) p.dialogs.Information("No change!");
  const int k = result->oznaka_tabele;
  result->vsebina = IntToText(k) + ". Layers refinement of C" + IntToText(inputNumber) + " according to N" +
                    IntToText(net.oznaka_tabele) + " (" + IntToText(n) + ")";
  AppendToLog(p, "C " + IntToText(k) + " REFLAY " + IntToText(inputNumber) + " " + IntToText(net.oznaka_tabele) + " (" +
                     IntToText(n) + ")");
  return movedAny;
}

int GreedyColoring(Program& p, const std::vector<int>& order, std::vector<int>& classes) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  LineWalks w;
  CollectNeighboursUnordered(net, DirAll, w);  // the colours taken around a vertex do not depend on their order
  const int32_t* other = w.other.data();
  int* cls = classes.data();
  // The colours of the neighbours are read at random: a byte per vertex stays in the caches where the
  // classes would not. small[v] is v's class when it is a colour below 255, 0 for no colour (0 or
  // negative, neither of which takes a colour), and 255 for "look at the class".
  constexpr uint8_t kLook = 255;
  auto shrink = [](int c) { return c < 1 ? uint8_t(0) : c < kLook ? uint8_t(c) : kLook; };
  BigArray<uint8_t> small(size_t(n) + 1);
  ForRanges(size_t(n) + 1, size_t(1) << 16, [&](size_t lo, size_t hi) {
    for (size_t v = lo; v < hi; ++v) small[v] = shrink(cls[v]);
  });
  // flag[c] == i: colour c is taken by a neighbour of the i-th vertex; stamping saves clearing.
  BigArray<int32_t> flag(size_t(n) + 2, 0);
  const int last = std::min(n, int(order.size()) - 1);
  constexpr int kAhead = 8;
  int top = 1;
  for (int i = 1; i <= last; ++i) {
    if (i + kAhead <= last) {
      const int a = order[size_t(i + kAhead)];
      if (a >= 1 && a <= n) __builtin_prefetch(&w.first[size_t(a)]);
      const int b = order[size_t(i + kAhead / 2)];
      if (b >= 1 && b <= n) {
        const uint64_t s = w.Begin(b), e = std::min(w.End(b), s + 16);
        for (uint64_t k = s; k < e; ++k) __builtin_prefetch(&small[size_t(other[k])]);
      }
    }
    const int v = order[size_t(i)];
    if (v < 1 || v > n) continue;
    if (cls[v] == 0) {
      for (uint64_t k = w.Begin(v), e = w.End(v); k < e; ++k) {
        const int u = other[k];
        const uint8_t s = small[size_t(u)];
        if (s == 0) continue;
        const int c = s == kLook ? cls[u] : s;
        if (c <= n) flag[size_t(c)] = i;
      }
      int j = 1;
      while (j < n && flag[size_t(j)] == i) ++j;
      cls[v] = j;
      small[size_t(v)] = shrink(j);
    }
    top = std::max(top, cls[v]);
  }
  return top;
}

void MakeColoringPartition(Program& p) {
  const Network& net = *p.nets.CurrentNetwork;
  const clu1& perm = *p.Partitions.CurrentPermutation;
  const int n = net.dimen;
  const std::vector<int> order = perm.p;
  const int permNumber = perm.oznaka_tabele;
  kazclu result = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  const int colours = GreedyColoring(p, order, result->p);
  const int c = result->oznaka_tabele;
  result->vsebina = IntToText(c) + ". Coloring of N" + IntToText(net.oznaka_tabele) + " according to P" +
                    IntToText(permNumber) + " (" + IntToText(n) + ", col.=" + IntToText(colours) + ")";
  AppendToLog(p, "C " + IntToText(c) + " COLORN " + IntToText(net.oznaka_tabele) + " " + IntToText(permNumber) + " (" +
                     IntToText(n) + ")");
}

bool CompleteColoringPartition(Program& p) {
  const Network& net = *p.nets.CurrentNetwork;
  const clu1& old = *p.Partitions.CurrentPartition;
  const int n = net.dimen;
  // The first coloured vertex with a neighbour of its colour; the neighbour named is the first such in
  // its walk.
  LineWalks w;
  CollectNeighboursUnordered(net, DirAll, w);
  const int* cls = old.p.data();
  std::atomic<int> conflict{n + 1};
  ForRanges(size_t(n), size_t(1) << 16, [&](size_t lo, size_t hi) {
    for (int i = int(lo) + 1; i <= int(hi) && i < conflict.load(std::memory_order_relaxed); ++i) {
      const int c = cls[i];
      if (c < 1) continue;
      for (uint64_t k = w.Begin(i), e = w.End(i); k < e; ++k)
        if (cls[w.other[k]] == c) {
          int seen = conflict.load(std::memory_order_relaxed);
          while (i < seen && !conflict.compare_exchange_weak(seen, i, std::memory_order_relaxed)) {
          }
          return;
        }
    }
  });
  if (conflict.load() <= n) {
    const int i = conflict.load();
    const LineRef t = net.vl[size_t(i)];
    for (LineRef e = FirstLineAt(net, t, i, DirAll); e; e = NextLineAt(net, t, e, i, DirAll)) {
      const int u = OtherLineEnd(net.line(e), i);
      if (cls[u] == cls[i]) {
        p.dialogs.Information("Partition does not represent coloring - vertices " + IntToText(i) + " and " +
                              IntToText(u) + " have the same color!");
        return false;
      }
    }
  }
  bool uncoloured = false;
  for (int i = 1; i <= n && !uncoloured; ++i) uncoloured = cls[i] < 1;
  if (!uncoloured) {
    p.dialogs.Information("Coloring is OK!");
    return false;
  }
  const std::vector<int> classes = old.p;
  const int oldNumber = old.oznaka_tabele;
  const std::vector<int> order = p.Partitions.CurrentPermutation->p;
  const int permNumber = p.Partitions.CurrentPermutation->oznaka_tabele;
  kazclu result = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  CopyIntArray(classes, result->p, n);
  const int colours = GreedyColoring(p, order, result->p);
  const int c = result->oznaka_tabele;
  result->vsebina = IntToText(c) + ". Completed coloring C" + IntToText(oldNumber) + " of N" +
                    IntToText(net.oznaka_tabele) + " according to P" + IntToText(permNumber) + " (" + IntToText(n) +
                    ", col.=" + IntToText(colours) + ")";
  AppendToLog(p, "C " + IntToText(c) + " COLORE " + IntToText(net.oznaka_tabele) + " " + IntToText(permNumber) + " " +
                     IntToText(oldNumber) + " (" + IntToText(n) + ")");
  return true;
}

void MakeCoreDegreeNumbering(Program& p) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  kazclu result = NewPartition(p, p.Partitions.PermutationList, p.Partitions.CurrentPermutation, n, false);
  p.nets.DirectionMode = 2;
  LineWalks nb;
  CollectNeighboursUnordered(net, DirAll, nb);
  std::vector<int> core;
  PeelCores(p, nb, n, core);
  // The lines towards equal or higher cores (a loop once).
  BigArray<int32_t> d(size_t(n) + 1, 0);
  ForRanges(size_t(n), size_t(1) << 14, [&](size_t lo, size_t hi) {
    for (size_t v = lo + 1; v <= hi; ++v) {
      const int c = core[v];
      int32_t count = 0;
      for (uint64_t a = nb.Begin(int(v)), e = nb.End(int(v)); a < e; ++a) count += core[size_t(nb.other[a])] >= c;
      d[v] = count;
    }
  });
  int64_t top = 0;
  for (int i = 1; i <= n; ++i) top = std::max<int64_t>(top, d[size_t(i)]);
  std::vector<double> keys(size_t(n) + 1, 0.0);
  for (int i = 1; i <= n; ++i) keys[size_t(i)] = double(top + 1) * core[size_t(i)] + double(d[size_t(i)]);
  SortRealsDescending(keys, result->p, n);
  const int k = result->oznaka_tabele;
  result->vsebina =
      IntToText(k) + ".  Core + Degree Numbering of N" + IntToText(net.oznaka_tabele) + " (" + IntToText(n) + ")";
  AppendToLog(p, "P " + IntToText(k) + " NUMBCD " + IntToText(net.oznaka_tabele) + " (" + IntToText(n) + ")");
}

}  // namespace tulvo
