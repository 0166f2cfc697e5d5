#include "analysis/centrality.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <memory>
#include <thread>

#include "model/logline.h"
#include "model/partition.h"
#include "model/report.h"
#include "model/text.h"
#include "model/vector.h"
#include "run/program.h"
#include "toolkit/parallel.h"

namespace tulvo {

namespace {

std::string SizeTail(const Network& net) {
  std::string tail = "N";
  tail += IntToText(net.oznaka_tabele);
  return tail + " (" + IntToText(net.dimen) + ")";
}

// The progress line of the searches that count sources: every 200th (or 2000th) source.
void SourceProgress(Program& p, int s, int n, double start) {
  ReportLine(p, RealToText(double(s) / n * 100, 5, 2) + "% finished. Time spent: " +
                    FormatElapsed(p.clock.Now() - start).substr(0, 50));
}

}  // namespace

BetweennessSweep::BetweennessSweep(const LineWalks& w, int n)
    : w_(w), state_(size_t(n) + 2, State{-1, 0, 0.0, 0.0, 0}), pred_(w.other.size() + 1), order_(size_t(n) + 1) {
  // The predecessors of a vertex are some of the lines that lead to it: room for all of them, in one
  // buffer, vertex by vertex.
  BigArray<uint64_t> count(size_t(n) + 2, 0);
  for (int32_t x : w.other) ++count[size_t(x) + 1];
  for (size_t v = 1; v + 1 < count.size(); ++v) count[v + 1] += count[v];
  for (size_t v = 1; v < count.size(); ++v) state_[v].predStart = count[v];
}

void BetweennessSweep::AddSource(int s, double* bc) { Sweep(s, bc, false); }

void BetweennessSweep::WriteSource(int s, double* row) { Sweep(s, row, true); }

void BetweennessSweep::Sweep(int s, double* bc, bool wholeRow) {
  const int32_t* other = w_.other.data();
  State* st = state_.data();
  int32_t* pred = pred_.data();
  const uint64_t spare = w_.other.size();  // where the lines that lead to no predecessor write
  int32_t reached = 0;
  st[s].sigma = 1;
  st[s].dist = 0;
  order_[size_t(reached++)] = s;
  for (int32_t head = 0; head < reached; ++head) {
    const int v = order_[size_t(head)];
    const int32_t next = st[v].dist + 1;
    const double sv = st[v].sigma;
    const uint64_t end = w_.End(v);
    for (uint64_t e = w_.Begin(v); e < end; ++e) {
      if (e + 8 < end) __builtin_prefetch(&st[other[e + 8]]);
      // Whether a line leads to a vertex on the next level is a toss-up that the processor would guess
      // wrong half of the time, so that step takes no branch: adding 0 leaves a count as it is, and a
      // line that leads to no predecessor writes it into a spare slot that is never read.
      const int x = other[e];
      State& sx = st[x];
      int32_t d = sx.dist;
      if (d < 0) {  // few lines find a new vertex
        sx.dist = d = next;
        order_[size_t(reached++)] = x;
      }
      const bool on = d == next;
      pred[on ? sx.predStart + sx.predCount : spare] = v;
      sx.predCount += uint32_t(on);
      sx.sigma += std::bit_cast<double>(std::bit_cast<uint64_t>(sv) & (uint64_t(0) - uint64_t(on)));
    }
  }
  // Path counts beyond the range of a double (long grids have that many shortest paths) are counted
  // again in the wider type; otherwise the counts and their rounding are those of doubles.
  bool overflow = false;
  for (int32_t k = 0; k < reached && !overflow; ++k) overflow = std::isinf(st[order_[size_t(k)]].sigma);
  if (overflow) {
    if (wholeRow) std::fill(bc + 1, bc + state_.size() - 1, 0.0);
    AddSourceWide(s, reached, bc);
  } else {
    // The vertices leave the stack in the reverse order of the queue.
    for (int32_t k = reached - 1; k >= 0; --k) {
      const int x = order_[size_t(k)];
      const State& sx = st[x];
      const double sigma = sx.sigma, dx = sx.delta;
      const uint64_t b = sx.predStart, e = b + sx.predCount;
      for (uint64_t q = b; q < e; ++q) {
        if (q + 8 < e) __builtin_prefetch(&st[pred[q + 8]]);
        State& sv = st[pred[q]];
        sv.delta += sv.sigma / sigma * (1 + dx);
      }
      if (!wholeRow && x != s) bc[size_t(x)] += dx;
    }
    // A row of its own gets every vertex's dependency (0 where the search did not come), written in
    // the order of the vertices; a search that came to most of them is reset in that order too.
    const int n = int(state_.size()) - 2;
    if (wholeRow && int64_t(reached) * 4 > n) {
      for (int x = 1; x <= n; ++x) {
        State& sx = st[x];
        bc[size_t(x)] = sx.delta;
        sx.dist = -1;
        sx.sigma = 0;
        sx.delta = 0;
        sx.predCount = 0;
      }
      bc[size_t(s)] = 0;
      return;
    }
    if (wholeRow) {
      std::fill(bc + 1, bc + n + 1, 0.0);
      for (int32_t k = 1; k < reached; ++k) bc[size_t(order_[size_t(k)])] = st[order_[size_t(k)]].delta;
    }
  }
  // Only what the search touched is reset.
  for (int32_t k = 0; k < reached; ++k) {
    State& sx = st[order_[size_t(k)]];
    sx.dist = -1;
    sx.sigma = 0;
    sx.delta = 0;
    sx.predCount = 0;
  }
}

void BetweennessSweep::AddSourceWide(int s, int32_t reached, double* bc) {
  if (wideSigma_.empty()) {
    wideSigma_.assign(state_.size(), 0.0L);
    wideDelta_.assign(state_.size(), 0.0L);
  }
  // The predecessors found by the search are those of the wide count too: sigma again, in queue order.
  wideSigma_[size_t(s)] = 1;
  for (int32_t k = 1; k < reached; ++k) {
    const int x = order_[size_t(k)];
    const State& sx = state_[size_t(x)];
    long double sum = 0;
    for (uint64_t q = sx.predStart; q < sx.predStart + sx.predCount; ++q) sum += wideSigma_[size_t(pred_[q])];
    wideSigma_[size_t(x)] = sum;
  }
  for (int32_t k = reached - 1; k >= 0; --k) {
    const int x = order_[size_t(k)];
    const State& sx = state_[size_t(x)];
    const long double sigma = wideSigma_[size_t(x)], dx = wideDelta_[size_t(x)];
    for (uint64_t q = sx.predStart; q < sx.predStart + sx.predCount; ++q) {
      const size_t v = size_t(pred_[q]);
      wideDelta_[v] += wideSigma_[v] / sigma * (1 + dx);
    }
    if (x != s) bc[size_t(x)] += double(dx);
  }
  for (int32_t k = 0; k < reached; ++k) {
    const size_t x = size_t(order_[size_t(k)]);
    wideSigma_[x] = wideDelta_[x] = 0;
  }
}

void AddBetweennessOfAllSources(const LineWalks& w, int n, std::vector<double>& bc, int every,
                                const std::function<void(int)>& progress) {
  if (n <= 0) return;
  const int threads = std::min(tk::ThreadCount(), n);
  int reported = 0;
  auto report = [&](int summed) {
    for (int s = (reported / every + 1) * every; s <= summed; s += every) progress(s);
    reported = std::max(reported, summed);
  };
  if (threads <= 1) {
    BetweennessSweep sweep(w, n);
    for (int s = 1; s <= n; ++s) {
      sweep.AddSource(s, bc.data());
      if (s % every == 0) report(s);
    }
    return;
  }
  // Every source writes its contributions into a row of its own, taken from a ring of rows; the rows are
  // added to bc stripe by stripe of vertices, each stripe taking the sources in increasing order, so that
  // every sum is taken in the order of one thread. A thread adds whatever stripe is free and has its
  // next row ready; a row is taken again by a later source once every stripe has added it. Nothing waits
  // for the slowest thread but the rows it holds.
  const size_t row = size_t(n) + 1;
  const size_t budget = (size_t(64) << 20) / (row * sizeof(double));
  const int ring = int(std::min(size_t(n), std::min(size_t(16) * size_t(threads), std::max(size_t(threads), budget))));
  constexpr int kStripe = 2048;  // vertices added at a time: their part of bc stays in the cache
  const int stripes = (n + kStripe - 1) / kStripe;
  BigArray<double> rows(size_t(ring) * row, 0.0);
  std::unique_ptr<std::atomic<int>[]> ready(new std::atomic<int>[size_t(ring)]);    // the source written there
  std::unique_ptr<std::atomic<int>[]> freeFor(new std::atomic<int>[size_t(ring)]);  // the source it waits for
  std::unique_ptr<std::atomic<int>[]> pending(new std::atomic<int>[size_t(ring)]);  // stripes still to add it
  std::unique_ptr<std::atomic<int>[]> stripeNext(new std::atomic<int>[size_t(stripes)]);
  std::unique_ptr<std::atomic<bool>[]> stripeBusy(new std::atomic<bool>[size_t(stripes)]);
  for (int k = 0; k < ring; ++k) {
    ready[size_t(k)].store(0);
    freeFor[size_t(k)].store(k + 1);
    pending[size_t(k)].store(0);
  }
  for (int c = 0; c < stripes; ++c) {
    stripeNext[size_t(c)].store(1);
    stripeBusy[size_t(c)].store(false);
  }
  std::atomic<int> nextSource{1}, finishedStripes{0};
  std::atomic<bool> failed{false};
  std::vector<std::unique_ptr<BetweennessSweep>> sweeps(static_cast<size_t>(threads));
  tk::RunTasks(threads, [&](int t) { sweeps[size_t(t)] = std::make_unique<BetweennessSweep>(w, n); });

  auto help = [&](int t) {
    bool moved = false;
    for (int i = 0; i < stripes; ++i) {
      const int c = (i + t * stripes / threads) % stripes;
      if (stripeBusy[size_t(c)].load(std::memory_order_relaxed) ||
          stripeBusy[size_t(c)].exchange(true, std::memory_order_acquire))
        continue;
      const size_t lo = 1 + size_t(c) * kStripe, hi = std::min(row, lo + kStripe);
      for (int k = stripeNext[size_t(c)].load(std::memory_order_relaxed); k <= n; ++k) {
        const int slot = (k - 1) % ring;
        if (ready[size_t(slot)].load(std::memory_order_acquire) != k) break;
        double* from = rows.data() + size_t(slot) * row;
        double* to = bc.data();
        for (size_t x = lo; x < hi; ++x) {
          to[x] += from[x];
        }
        stripeNext[size_t(c)].store(k + 1, std::memory_order_relaxed);
        if (k == n) finishedStripes.fetch_add(1, std::memory_order_relaxed);
        if (pending[size_t(slot)].fetch_sub(1, std::memory_order_acq_rel) == 1)
          freeFor[size_t(slot)].store(k + ring, std::memory_order_release);
        moved = true;
      }
      stripeBusy[size_t(c)].store(false, std::memory_order_release);
    }
    return moved;
  };
  auto summed = [&] {
    int least = n;
    for (int c = 0; c < stripes; ++c) least = std::min(least, stripeNext[size_t(c)].load(std::memory_order_relaxed) - 1);
    return least;
  };
  tk::RunTasks(threads, [&](int t) {
    try {
      BetweennessSweep& sweep = *sweeps[size_t(t)];
      for (int s = nextSource.fetch_add(1, std::memory_order_relaxed); s <= n && !failed.load(std::memory_order_relaxed);
           s = nextSource.fetch_add(1, std::memory_order_relaxed)) {
        const int slot = (s - 1) % ring;
        while (freeFor[size_t(slot)].load(std::memory_order_acquire) != s) {
          if (failed.load(std::memory_order_relaxed)) return;
          if (!help(t)) std::this_thread::yield();
        }
        sweep.WriteSource(s, rows.data() + size_t(slot) * row);
        pending[size_t(slot)].store(stripes, std::memory_order_relaxed);
        ready[size_t(slot)].store(s, std::memory_order_release);
        help(t);
        if (t == 0) report(summed());
      }
      while (finishedStripes.load(std::memory_order_relaxed) < stripes && !failed.load(std::memory_order_relaxed)) {
        if (!help(t)) std::this_thread::yield();
        if (t == 0) report(summed());
      }
    } catch (...) {
      failed.store(true);
      throw;
    }
  });
  report(n);
}

namespace {

// Breadth-first searches from 64 * Words sources at once, level by level: bit k of a vertex's words
// tells that source k has reached it. A vertex is expanded once per level at which some source reaches
// it, for all those sources together.
template <int Words>
class SourceBatchSearch {
 public:
  static constexpr int kSources = 64 * Words;

  explicit SourceBatchSearch(int n) : slot_(size_t(n) + 1, Slot{}), frontier_(size_t(n) + 1, Bits{}) {
    active_.reserve(size_t(n));
    next_.reserve(size_t(n));
    touched_.reserve(size_t(n));
  }

  // The sources first .. first + count - 1 (count at most kSources): reached[k] and sums[k] for source
  // first + k.
  void Run(const LineWalks& w, int first, int count, int limit, int32_t* reached, int64_t* sums) {
    for (int k = 0; k < count; ++k) {
      const int v = first + k;
      const uint64_t bit = uint64_t(1) << (k % 64);
      slot_[size_t(v)].seen[k / 64] |= bit;
      frontier_[size_t(v)].w[k / 64] |= bit;
      active_.push_back(v);
      touched_.push_back(v);
      reached[k] = 0;
      sums[k] = 0;
    }
    const int32_t* other = w.other.data();
    for (int d = 1; !active_.empty() && limit >= 0 && (limit == 0 || d <= limit); ++d) {
      next_.clear();
      for (const int v : active_) {
        const Bits f = frontier_[size_t(v)];
        const uint64_t end = w.End(v);
        for (uint64_t e = w.Begin(v); e < end; ++e) {
          if (e + 8 < end) __builtin_prefetch(&slot_[size_t(other[e + 8])]);
          Slot& su = slot_[size_t(other[e])];
          uint64_t fresh[Words], any = 0, pending = 0;
          for (int k = 0; k < Words; ++k) {
            fresh[k] = f.w[k] & ~su.seen[k];
            any |= fresh[k];
            pending |= su.next[k];
          }
          if (!any) continue;
          if (!pending) next_.push_back(other[e]);
          for (int k = 0; k < Words; ++k) su.next[k] |= fresh[k];
        }
      }
      for (const int v : active_) frontier_[size_t(v)] = Bits{};
      auto take = [&](int u) {
        Slot& su = slot_[size_t(u)];
        Bits& fu = frontier_[size_t(u)];
        uint64_t before = 0;
        for (int k = 0; k < Words; ++k) {
          before |= su.seen[k];
          fu.w[k] = su.next[k];
          su.seen[k] |= su.next[k];
          su.next[k] = 0;
        }
        if (!before) touched_.push_back(u);
        // Counted in binary, one bit slice per digit: carries are rare, and each digit is read once per
        // level below.
        for (int k = 0; k < Words; ++k) {
          int j = 0;
          for (uint64_t x = fu.w[k]; x; ++j) {
            const uint64_t carry = digits_[size_t(j)].w[k] & x;
            digits_[size_t(j)].w[k] ^= x;
            x = carry;
          }
          height_ = std::max(height_, j);
        }
      };
      const int n = int(slot_.size()) - 1;
      if (next_.size() > size_t(n) / 32) {
        // Many: in the order of the vertices, which the next level then reads in order too.
        next_.clear();
        for (int u = 1; u <= n; ++u) {
          uint64_t any = 0;
          for (int k = 0; k < Words; ++k) any |= slot_[size_t(u)].next[k];
          if (!any) continue;
          take(u);
          next_.push_back(u);
        }
      } else {
        for (const int u : next_) take(u);
      }
      // The newly reached of every source, from the digits.
      for (int j = 0; j < height_; ++j) {
        for (int k = 0; k < Words; ++k) {
          for (uint64_t x = digits_[size_t(j)].w[k]; x; x &= x - 1) {
            const int source = 64 * k + __builtin_ctzll(x);
            reached[source] += int32_t(1) << j;
            sums[source] += int64_t(d) << j;
          }
        }
        digits_[size_t(j)] = Bits{};
      }
      height_ = 0;
      active_.swap(next_);
    }
    for (const int v : active_) frontier_[size_t(v)] = Bits{};
    if (touched_.size() > slot_.size() / 8)
      std::fill(slot_.begin(), slot_.end(), Slot{});
    else
      for (const int v : touched_) slot_[size_t(v)] = Slot{};
    active_.clear();
    touched_.clear();
  }

 private:
  struct Slot {
    uint64_t seen[Words] = {};
    uint64_t next[Words] = {};  // reached at the level being made
  };
  struct Bits {
    uint64_t w[Words] = {};
  };
  BigArray<Slot> slot_;
  BigArray<Bits> frontier_;  // reached at the level being expanded
  std::vector<int32_t> active_, next_, touched_;
  Bits digits_[33] = {};  // the counts of the newly reached of the level being made, in binary
  int height_ = 0;        // digits in use
};

template <int Words>
void SumDistancesInBatches(const LineWalks& w, int n, int limit, std::vector<int32_t>& reached,
                           std::vector<int64_t>& distanceSum, int every, const std::function<void(int)>& progress) {
  using Search = SourceBatchSearch<Words>;
  const int batches = (n + Search::kSources - 1) / Search::kSources;
  const size_t budget = (size_t(1) << 30) / ((sizeof(uint64_t) * 3 * Words) * (size_t(n) + 1));
  const int threads = int(std::max<size_t>(1, std::min({size_t(tk::ThreadCount()), size_t(batches), budget})));
  std::vector<std::unique_ptr<Search>> searches(static_cast<size_t>(threads));
  tk::RunTasks(threads, [&](int t) { searches[size_t(t)] = std::make_unique<Search>(n); });
  // The batches are taken one after another by whichever thread is free; the calling thread reports
  // the sources of the batches done so far, in order.
  std::unique_ptr<std::atomic<bool>[]> done(new std::atomic<bool>[size_t(batches)]);
  for (int b = 0; b < batches; ++b) done[size_t(b)].store(false);
  std::atomic<int> next{0};
  int reported = 0, prefix = 0;
  tk::RunTasks(threads, [&](int t) {
    for (int b = next.fetch_add(1, std::memory_order_relaxed); b < batches; b = next.fetch_add(1, std::memory_order_relaxed)) {
      const int first = 1 + b * Search::kSources;
      const int count = std::min(Search::kSources, n - first + 1);
      searches[size_t(t)]->Run(w, first, count, limit, reached.data() + first, distanceSum.data() + first);
      done[size_t(b)].store(true, std::memory_order_release);
      if (t != 0) continue;
      while (prefix < batches && done[size_t(prefix)].load(std::memory_order_acquire)) ++prefix;
      const int upTo = std::min(n, prefix * Search::kSources);
      for (int s = (reported / every + 1) * every; s <= upTo; s += every) progress(s);
      reported = std::max(reported, upTo);
    }
  });
  for (int s = (reported / every + 1) * every; s <= n; s += every) progress(s);
}

}  // namespace

void SumDistancesFromAllSources(const LineWalks& w, int n, int limit, std::vector<int32_t>& reached,
                                std::vector<int64_t>& distanceSum, int every,
                                const std::function<void(int)>& progress) {
  reached.assign(size_t(std::max(n, 0)) + 1, 0);
  distanceSum.assign(size_t(std::max(n, 0)) + 1, 0);
  if (n <= 0) return;
  // 256 sources at a time take 96 bytes per vertex and thread, 64 sources 24.
  if (n <= (1 << 21))
    SumDistancesInBatches<4>(w, n, limit, reached, distanceSum, every, progress);
  else
    SumDistancesInBatches<1>(w, n, limit, reached, distanceSum, every, progress);
}

std::string DirectionName(int direction) {
  switch (direction) {
    case DirIn: return "Input";
    case DirOut: return "Output";
    case DirAll: return "All";
    default: return "";
  }
}

void CollectValuedWalks(const Network& net, int dir, ValuedWalks& w) {
  CollectLineWalks(net, dir, WalkOrder::AtPointer, true, w.walks);
  const size_t total = w.walks.line.size();
  w.values.resize(total);
  constexpr size_t kAhead = 16;
  for (size_t k = 0; k < total; ++k) {
    if (k + kAhead < total) __builtin_prefetch(&net.line(w.walks.line[k + kAhead]));
    w.values[k] = net.line(w.walks.line[k]).val;
  }
  w.walks.line.clear();
  w.walks.line.shrink_to_fit();
}

InterruptQuestion::InterruptQuestion(Program& p) : p_(p), last_(p.clock.Now()) {}

bool InterruptQuestion::Continue() {
  if (p_.dialogs.Unattended()) return true;
  const double now = p_.clock.Now();
  if (now - last_ <= p_.state.InterruptSeconds / 86400.0) return true;
  const bool yes = p_.dialogs.YesNo("Still want to continue?");
  last_ = p_.clock.Now();
  return yes;
}

bool InterruptQuestion::ContinueUpTo(int64_t done, int64_t bound) {
  return p_.dialogs.Unattended() ? done < bound : Continue();
}

// ---------------------------------------------------------------- betweenness

void ComputeBetweenness(Program& p) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  BeginReport(p, "Betweenness centrality of " + net.vsebina);
  const double start = p.clock.Now();
  p.CommandResults[1] = -InfiniteInt;
  kazvec result = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, n);
  std::vector<double>& bc = result->p;

  LineWalks w;
  CollectLineWalks(net, DirOut, WalkOrder::AtPointer, false, w);
  AddBetweennessOfAllSources(w, n, bc, 200, [&](int s) { SourceProgress(p, s, n, start); });

  if (n > 2) {
    double largest = 0, sum = 0;
    for (int v = 1; v <= n; ++v) {
      double& x = bc[size_t(v)];
      x /= (n - 1);
      x /= (n - 2);
      largest = std::max(largest, x);
      sum += x;
    }
    const double c = (largest * n - sum) / (n - 1);
    p.CommandResults[1] = c;
    const std::string rule(47, '-');
    ReportLine(p, rule);
    ReportLine(p, "Network Betweenness Centralization = " + RealToText(c, 0, 8));
    ReportLine(p, rule);
  }
  EndReport(p);
  result->vsebina = IntToText(result->oznaka_tabele) + ". Betweenness centrality in " + SizeTail(net);
  AppendToLog(p, "V " + IntToText(result->oznaka_tabele) + " BETWEEN " + IntToText(net.oznaka_tabele) + " (" +
                     IntToText(n) + ")");
}

// ---------------------------------------------------------------- closeness

void ComputeCloseness(Program& p, int direction) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  const std::string name = DirectionName(direction);
  p.CommandResults[1] = -InfiniteInt;
  BeginReport(p, name + " closeness centrality of " + net.vsebina);
  const double start = p.clock.Now();
  kazvec result = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, n);
  std::vector<double>& c = result->p;

  // The distances do not depend on the order of a vertex's lines.
  LineWalks w;
  CollectNeighbours(net, direction, w);
  // Every vertex is a source, so every line in the direction is walked: an arc anywhere is walked.
  bool hasArc = false;
  ForEachLine(net, [&](LineRef, const Line& L) { hasArc |= !L.edge; });
  std::vector<int32_t> reached;
  std::vector<int64_t> sums;
  SumDistancesFromAllSources(w, n, 0, reached, sums, 200, [&](int s) { SourceProgress(p, s, n, start); });
  bool connected = true;
  double largest = 0, total = 0;
  for (int s = 1; s <= n; ++s) {
    if (reached[size_t(s)] < n - 1) connected = false;
    const double r = reached[size_t(s)];
    c[size_t(s)] = r > 0 ? r * (r + 1) / (double(sums[size_t(s)]) * n) : 0;
    largest = std::max(largest, c[size_t(s)]);
    total += c[size_t(s)];
  }
  if (n > 2) {
    if (connected) {
      const std::string rule(52, '-');
      ReportLine(p, rule);
      double cz;
      if (hasArc && direction != DirAll)
        cz = (largest * n - total) / (n - 1);
      else
        cz = (largest * n - total) / (double(n - 1) / (2 * n - 3) * (n - 2));
      p.CommandResults[1] = cz;
      ReportLine(p, "Network " + name + " Closeness Centralization = " + RealToText(cz, 0, 8));
      ReportLine(p, rule);
    } else {
      const std::string rule(88, '-');
      ReportLine(p, rule);
      ReportLine(p, direction == DirAll
                        ? "Closeness Centralization cannot be computed since the network is not weakly connected!"
                        : "Closeness Centralization cannot be computed since the network is not strongly connected!");
      ReportLine(p, rule);
    }
  }
  EndReport(p);
  result->vsebina = IntToText(result->oznaka_tabele) + ". " + name + " closeness centrality in " + SizeTail(net);
  AppendToLog(p, "V " + IntToText(result->oznaka_tabele) + " CLOSE " + IntToText(net.oznaka_tabele) + " [" +
                     IntToText(direction) + "] (" + IntToText(n) + ")");
}

// ---------------------------------------------------------------- influence domains

void ComputeInfluenceDomains(Program& p, int direction, int maxDistance) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  std::string label = DirectionName(direction);
  if (maxDistance > 0) label += " [" + IntToText(maxDistance) + "]";
  BeginReport(p, label + " influence domain");
  const double start = p.clock.Now();
  kazclu sizes = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  kazvec normalised = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, n);
  kazvec average = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, n);

  LineWalks w;
  CollectNeighbours(net, direction, w);  // the distances do not depend on the order of the lines
  std::vector<int32_t> reached;
  std::vector<int64_t> sums;
  SumDistancesFromAllSources(w, n, maxDistance, reached, sums, 2000, [&](int s) { SourceProgress(p, s, n, start); });
  for (int s = 1; s <= n; ++s) {
    const int size = reached[size_t(s)];
    sizes->p[size_t(s)] = size;
    average->p[size_t(s)] = size < 1 ? p.state.ZeroDivZeroResult : double(sums[size_t(s)]) / size;
    // A network of one vertex has no other vertex to reach: 0 / 0.
    normalised->p[size_t(s)] = n > 1 ? double(size) / (n - 1) : kMissingValue;
  }
  EndReport(p);
  const std::string tail = " domain in " + SizeTail(net);
  sizes->vsebina = IntToText(sizes->oznaka_tabele) + ". Size of " + label + tail;
  normalised->vsebina = IntToText(normalised->oznaka_tabele) + ". Normalized Size of " + label + tail;
  average->vsebina = IntToText(average->oznaka_tabele) + ". Average distance from " + label + tail;
  AppendToLog(p, "C " + IntToText(sizes->oznaka_tabele) + " INFLDOM " + IntToText(net.oznaka_tabele) + " [" +
                     IntToText(maxDistance) + "," + IntToText(direction) + "] (" + IntToText(n) + ")");
}

}  // namespace tulvo
