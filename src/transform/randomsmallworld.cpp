// Small-world random networks: the ring lattice on n vertices with k neighbours on each side, each ring
// edge dropped with probability p and replaced by an edge between a uniformly drawn pair not yet joined.
// The replacement pairs are drawn without replacement from all n(n-1)/2 pairs by a sparse swap scheme:
// every pair position stands for the pair at it unless a joined pair there names another position. Those
// names and the test whether a pair is joined live in one hash table of the joined pairs, so nothing of
// the size n(n-1)/2 is allocated and no vertex's line list is searched.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/logline.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "run/program.h"
#include "transform/random.h"
#include "transform/randombuild.h"

namespace tulvo {

using namespace randomnet;

std::pair<int64_t, int64_t> PairFromIndex(int64_t a) {
  // The largest b with b (b + 1) / 2 <= a. The square root in reals is only a start: near large
  // triangular numbers it is off by one, which the integer checks put right.
  int64_t b = int64_t(std::sqrt(2 * double(a) + 0.25) - 0.5);
  if (b < 0) b = 0;
  while ((b + 1) * (b + 2) / 2 <= a) ++b;
  while (b > 0 && b * (b + 1) / 2 > a) --b;
  return {b + 2, a - b * (b + 1) / 2 + 1};
}

bool AskSmallWorldNetwork(Program& p, int n, int k, double prob) {
  n = DefaultVertexCount(p, n);
  if (!InputInteger(p.dialogs, "How many vertices", "Input number of vertices", n)) return false;
  if (!InputIntegerInRange(p.dialogs, "Neighbours", "Number of linked neighbors on each side of a vertex", k, 1,
                           (n - 1) / 2))
    return false;
  if (!InputRealInRange(p.dialogs, "Replacement probability", 0.00001, 0.99999, prob)) return false;
  return GenerateSmallWorldNetwork(p, n, k, prob);
}

namespace {

// The joined pairs with the names of the positions of the swap scheme (what the value fields of the edges
// hold while the network is made). The ring edges, most of the edges, live in arrays indexed by their
// ring slot (vertex v, neighbour s), written in order; only the replacement edges go to a hash table.
class JoinedPairs {
 public:
  // The names are read only where a ring edge is kept, so they are not cleared first. Every name is a
  // line count or a step number, so below the line limit of a network: 32 bits hold it.
  JoinedPairs(int64_t n, int64_t k)
      : n_(n), k_(k), kept_(size_t(n * k) / 64 + 1, 0), names_(new uint32_t[size_t(n * k) + 1]) {}
  using Pair = std::pair<int64_t, int64_t>;  // (larger end, smaller end)
  static Pair Of(int64_t v, int64_t w) { return v > w ? Pair{v, w} : Pair{w, v}; }

  // The ring edge v - (v + s) of slot (v - 1) k + s - 1, kept, with its name.
  void AddRingEdge(int64_t v, int64_t s, int64_t name) {
    const size_t slot = size_t((v - 1) * k_ + s - 1);
    kept_[slot / 64] |= uint64_t(1) << (slot % 64);
    names_[slot] = uint32_t(name);
  }
  // Before the first replacement edge: room for the replacements.
  void ExpectReplacements(uint64_t count) { table_ = randomnet::PairTable(count); }

  bool Joined(Pair pair) { return Kept(RingSlot(pair)) || Replaced(pair) != nullptr; }
  // The name held by a joined pair (the pair must be joined).
  int64_t NameOf(Pair pair) {
    const int64_t slot = RingSlot(pair);
    if (Kept(slot)) return names_[size_t(slot)];
    return *Replaced(pair);
  }
  // A replacement edge with its name, or a new name for a joined pair.
  void Name(Pair pair, int64_t name) {
    const int64_t slot = RingSlot(pair);
    if (Kept(slot))
      names_[size_t(slot)] = uint32_t(name);
    else
      table_.Insert(randomnet::PairKey(pair.first, pair.second), name);
  }

 private:
  // The ring slot of the pair when it is a ring position (its ends at most k apart around the ring), else
  // -1. With k <= (n - 1) / 2 no pair has two slots.
  int64_t RingSlot(Pair pair) const {
    const int64_t d = pair.first - pair.second;
    if (d <= k_) return (pair.second - 1) * k_ + d - 1;
    if (d >= n_ - k_) return (pair.first - 1) * k_ + (n_ - d) - 1;
    return -1;
  }
  bool Kept(int64_t slot) const {
    return slot >= 0 && (kept_[size_t(slot) / 64] >> (size_t(slot) % 64) & 1) != 0;
  }
  int64_t* Replaced(Pair pair) {
    if (table_.Size() == 0) return nullptr;
    return table_.Find(randomnet::PairKey(pair.first, pair.second));
  }
  int64_t n_, k_;
  std::vector<uint64_t> kept_;  // one bit per ring slot
  std::unique_ptr<uint32_t[]> names_;
  randomnet::PairTable table_{0};
};

}  // namespace

bool GenerateSmallWorldNetwork(Program& p, int n, int k, double prob) {
  // Only a macro line can hold these: a ring with loops or repeated edges, or a draw that cannot end.
  if (n < 0) {
    p.dialogs.Information("Number of vertices cannot be negative!");
    return false;
  }
  if (k < 0 || k > (n - 1) / 2) {
    p.dialogs.Information("Number of linked neighbors on each side of a vertex must be between 1 and " +
                          IntToText(n > 0 ? (n - 1) / 2 : 0) + "!");
    return false;
  }
  if (!(prob >= 0 && prob < 1)) {
    p.dialogs.Information("Replacement probability must be at least 0 and below 1!");
    return false;
  }
  const int64_t total = int64_t(n) * k;
  if (!RoomFor(p, uint64_t(n), uint64_t(total), uint64_t(total) * 72)) return false;

  BeginReport(p, "Small World random network generator");
  p.random.Randomize(p.clock);
  Network& net = StartNetwork(p, n, 0, true);
  net.ReserveLines(size_t(total));
  // A probability of 0 (what a line's three decimals make of a very small one) keeps every ring edge:
  // the counter of kept edges never runs down, and no draw is made.
  const double lnq = std::log(1 - prob);
  auto gap = [&]() -> int64_t {
    if (!(lnq < 0)) return INT64_MAX;
    const double g = std::trunc(std::log(1 - p.random.NextReal()) / lnq);
    return g < 9e18 ? int64_t(g) : INT64_MAX;
  };
  JoinedPairs joined(n, k);
  using Pair = JoinedPairs::Pair;
  // The name that position t stands for: the name held by the pair at t, else t itself.
  auto nameOf = [&](int64_t t) {
    const Pair at = PairFromIndex(t);
    return joined.Joined(at) ? joined.NameOf(at) : t;
  };
  // The name a new edge takes: that of position t, which is 1 (the new edge's own value) when t is the
  // new edge's own position.
  auto newName = [&](Pair edge, int64_t t) { return PairFromIndex(t) == edge ? int64_t(1) : nameOf(t); };

  // The ring.
  int64_t skip = gap(), count = 0;
  for (int v = 1; v <= n; ++v) {
    for (int s = 1; s <= k; ++s) {
      if (skip > 0) {
        --skip;
        ++count;
        const int w = ((v - 1 + s) % n) + 1;
        AppendLine(net, v, w, true);
        joined.AddRingEdge(v, s, newName(JoinedPairs::Of(v, w), count));
        if (count % 500000 == 0) ReportLine(p, IntToTextWidth(count, 10) + " lines generated.");
      } else {
        skip = gap();
      }
    }
  }

  // One replacement for every dropped ring edge.
  joined.ExpectReplacements(uint64_t(total - count));
  const double pairs = double(n) / 2 * (double(n) - 1);
  bool gaveUp = false;
  for (int64_t t = count + 1; t <= total; ++t) {
    int64_t j = int64_t(std::trunc((pairs - double(t)) * p.random.NextReal())) + t;
    // Positions run from 0 to N - 1: when every pair is to be joined the last step would draw position
    // N, a pair with a vertex beyond n. It takes the last position instead.
    if (double(j) >= pairs) j = int64_t(pairs) - 1;
    const Pair drawn = PairFromIndex(j);
    if (joined.Joined(drawn)) {
      // The drawn pair is joined: the pair its name stands for, or uniform draws, until one is free.
      Pair pair = PairFromIndex(joined.NameOf(drawn));
      int tries = 0;
      while ((pair.first > n || joined.Joined(pair)) && tries < 1000) {
        ++tries;
        pair = PairFromIndex(int64_t(std::trunc(pairs * p.random.NextReal())));
      }
      if (tries == 1000) {
        gaveUp = true;
        break;
      }
      AppendLine(net, int(pair.first), int(pair.second), true);
      joined.Name(pair, 1);
      joined.Name(drawn, nameOf(t));
    } else {
      AppendLine(net, int(drawn.first), int(drawn.second), true);
      joined.Name(drawn, newName(drawn, t));
    }
    if (t % 500000 == 0) ReportLine(p, IntToTextWidth(t, 10) + " lines generated.");
  }
  FinishLines(net);
  // Every edge keeps the value 1.0: the names lived in the table only.
  if (gaveUp) p.dialogs.Information("Number of linked neighbors too large. Some lines are missing.");
  EndReport(p);
  const std::string number = IntToText(net.oznaka_tabele);
  const std::string params = IntToText(n) + "," + IntToText(k) + "," + RealToText(prob, 0, 3);
  net.vsebina = number + ". Small World random network [" + params + "] (" + IntToText(n) + ")";
  AppendToLog(p, "N " + number + " SMALLWORLD [" + IntToText(n) + ", " + IntToText(k) + ", " + LogReal(prob, 0, 3) +
                     "] (" + IntToText(n) + ")");
  return true;
}

}  // namespace tulvo
