// Small-world random networks: the ring lattice on n vertices with k neighbours on each side, each ring
// edge dropped with probability p and replaced by an edge between a uniformly drawn pair not yet joined.
// The replacement pairs are drawn without replacement from all n(n-1)/2 pairs by a sparse swap scheme:
// every pair position stands for the pair at it unless a joined pair there names another position. Those
// names and the test whether a pair is joined live in one hash table of the joined pairs, so nothing of
// the size n(n-1)/2 is allocated and no vertex's line list is searched.
#include <cmath>
#include <cstdint>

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
// hold while the network is made).
class JoinedPairs {
 public:
  explicit JoinedPairs(uint64_t expected) : table_(expected) {}
  static uint64_t Key(int64_t v, int64_t w) { return v > w ? PairKey(v, w) : PairKey(w, v); }
  int64_t* At(std::pair<int64_t, int64_t> pair) { return table_.Find(PairKey(pair.first, pair.second)); }
  // A new edge: its value is 1.0 until the scheme names a position in it.
  void Join(uint64_t key) { table_.Insert(key, 1); }
  void Name(uint64_t key, int64_t position) { table_.Insert(key, position); }

 private:
  PairTable table_;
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
  if (!RoomFor(p, uint64_t(n), uint64_t(total), uint64_t(total) * 32)) return false;

  BeginReport(p, "Small World random network generator");
  p.random.Randomize(p.clock);
  Network& net = StartNetwork(p, n, 0, true);
  net.ReserveLines(size_t(total));
  JoinedPairs joined{uint64_t(total)};
  // A probability of 0 (what a line's three decimals make of a very small one) keeps every ring edge:
  // the counter of kept edges never runs down, and no draw is made.
  const double lnq = std::log(1 - prob);
  auto gap = [&]() -> int64_t {
    if (!(lnq < 0)) return INT64_MAX;
    const double g = std::trunc(std::log(1 - p.random.NextReal()) / lnq);
    return g < 9e18 ? int64_t(g) : INT64_MAX;
  };
  auto addEdge = [&](int64_t v, int64_t w) {
    AppendLine(net, int(v), int(w), true);
    const uint64_t key = JoinedPairs::Key(v, w);
    joined.Join(key);
    return key;
  };
  // The name that position t stands for: the name held by the pair at t, else t itself.
  auto nameOf = [&](int64_t t) {
    const int64_t* at = joined.At(PairFromIndex(t));
    return at ? *at : t;
  };

  // The ring.
  int64_t skip = gap(), count = 0;
  for (int v = 1; v <= n; ++v) {
    for (int s = 1; s <= k; ++s) {
      if (skip > 0) {
        const uint64_t key = addEdge(v, ((v - 1 + s) % n) + 1);
        --skip;
        ++count;
        if (count % 500000 == 0) ReportLine(p, IntToTextWidth(count, 10) + " lines generated.");
        joined.Name(key, nameOf(count));
      } else {
        skip = gap();
      }
    }
  }

  // One replacement for every dropped ring edge.
  const double pairs = double(n) / 2 * (double(n) - 1);
  bool gaveUp = false;
  for (int64_t t = count + 1; t <= total; ++t) {
    int64_t j = int64_t(std::trunc((pairs - double(t)) * p.random.NextReal())) + t;
    // Positions run from 0 to N - 1: when every pair is to be joined the last step would draw position
    // N, a pair with a vertex beyond n. It takes the last position instead.
    if (double(j) >= pairs) j = int64_t(pairs) - 1;
    const std::pair<int64_t, int64_t> drawn = PairFromIndex(j);
    uint64_t receiver = JoinedPairs::Key(drawn.first, drawn.second);
    if (const int64_t* name = joined.At(drawn)) {
      std::pair<int64_t, int64_t> pair = PairFromIndex(*name);
      int tries = 0;
      while ((pair.first > n || joined.At(pair)) && tries < 1000) {
        ++tries;
        pair = PairFromIndex(int64_t(std::trunc(pairs * p.random.NextReal())));
      }
      if (tries == 1000) {
        gaveUp = true;
        break;
      }
      addEdge(pair.first, pair.second);
    } else {
      addEdge(drawn.first, drawn.second);
    }
    if (t % 500000 == 0) ReportLine(p, IntToTextWidth(t, 10) + " lines generated.");
    joined.Name(receiver, nameOf(t));
  }
  FinishLines(net);
  // Every edge keeps the value 1.0: the names lived in the table only.
  if (gaveUp) p.dialogs.Information("Number of linked neighbors too large. Some lines are missing.");
  EndReport(p);
  const std::string number = IntToText(net.oznaka_tabele);
  const std::string params = IntToText(n) + "," + IntToText(k) + "," + RealToText(prob, 0, 3);
  net.vsebina = number + ". Small World random network [" + params + "] (" + IntToText(n) + ")";
  AppendToLog(p, "N " + number + " SMALLWORLD [" + IntToText(n) + ", " + IntToText(k) + ", " + RealToText(prob, 0, 3) +
                     "] (" + IntToText(n) + ")");
  return true;
}

}  // namespace tulvo
