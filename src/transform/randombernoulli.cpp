// Bernoulli/Poisson random networks: every candidate pair is a line with probability p, independently.
// Instead of a test per pair, geometric gaps jump from one line's pair number to the next, so the work
// follows the number of lines made. Pair numbers are 64-bit and are decoded with integer arithmetic
// only; the row of the triangular kinds advances with the pair number, which only grows.
#include <cmath>
#include <cstdint>

#include "model/logline.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "run/program.h"
#include "transform/random.h"
#include "transform/randombuild.h"

namespace tulvo {

using namespace randomnet;

namespace {

const char* const kKindNames[8] = {"",
                                   "Undirected",
                                   "Directed",
                                   "Acyclic",
                                   "Bipartite undirected",
                                   "Bipartite directed",
                                   "Acyclic bipartite",
                                   "2-Mode"};

// Turns growing pair numbers into the pairs of a kind.
class PairDecoder {
 public:
  PairDecoder(int kind, int64_t n, int64_t c) : kind_(kind), n_(n), c_(c) {}
  void Decode(int64_t s, int64_t& i, int64_t& j) {
    switch (kind_) {
      case 1:
      case 3:
        // Row i holds (i, 1) .. (i, i - 1) and ends at pair i (i - 1) / 2.
        while (rowEnd_ < s) {
          ++row_;
          rowEnd_ += row_ - 1;
        }
        i = row_;
        j = s - (rowEnd_ - (row_ - 1));
        return;
      case 2: {
        i = (s - 1) / (n_ - 1) + 1;
        const int64_t jj = s - (i - 1) * (n_ - 1);
        j = jj < i ? jj : jj + 1;
        return;
      }
      default: {
        const int64_t half = c_ * (n_ - c_);
        if (kind_ == 5 && s > half) {
          const int64_t t = s - half;
          const int64_t r = (t - 1) / c_ + 1;
          i = c_ + r;
          j = t - (r - 1) * c_;
          return;
        }
        i = (s - 1) / (n_ - c_) + 1;
        j = c_ + s - (i - 1) * (n_ - c_);
        return;
      }
    }
  }

 private:
  int kind_;
  int64_t n_, c_;
  int64_t row_ = 2, rowEnd_ = 1;
};

}  // namespace

bool AskBernoulliRandomNetwork(Program& p, int n, double d, int kind, int c) {
  n = DefaultVertexCount(p, n);
  // Below 2 vertices no average degree (at most n - 1) could be accepted: the count is asked again.
  do {
    if (!InputInteger(p.dialogs, "How many vertices", "", n)) return false;
  } while (n < 2);
  if (!InputRealInRange(p.dialogs, "Average degree of vertices", 0.00001, double(n) - 1, d)) return false;
  if (kind >= 4 && kind <= 7 &&
      !InputIntegerInRange(p.dialogs, "Bipartite network", "Number of vertices in the first subset", c, 1, n - 1))
    return false;
  return GenerateBernoulliRandomNetwork(p, n, d, kind, c);
}

bool GenerateBernoulliRandomNetwork(Program& p, int n, double d, int kind, int c) {
  if (kind < 1 || kind > 7) {
    p.dialogs.Information("Kind of Bernoulli/Poisson network must be between 1 and 7!");
    return false;
  }
  const bool twoSubsets = kind >= 4;
  if (!twoSubsets && d > double(n) - 2) {
    p.dialogs.Information("Average degree of vertices can be " + IntToText(int64_t(n) - 2) + " at most!");
    return false;
  }
  if (twoSubsets && d > double(n) - c - 1) {
    p.dialogs.Information("Average degree of vertices can be " + IntToText(int64_t(n) - c - 1) + " at most!");
    return false;
  }
  // What only a macro line can give: a first subset outside 1..n-1 (no pairs, or a negative count), and a
  // negative degree (gaps that go backwards). A degree of 0, which the line's three decimals make of a
  // very small one, gives the network without lines.
  if (twoSubsets && (c < 1 || c > n - 1)) {
    p.dialogs.Information("Number of vertices in the first subset must be between 1 and " +
                          IntToText(int64_t(n) - 1) + "!");
    return false;
  }
  if (!(d >= 0)) {
    p.dialogs.Information("Average degree of vertices cannot be negative!");
    return false;
  }

  const int64_t nn = n, cc = c;
  int64_t pairs = 0;
  double prob = 0;
  if (!twoSubsets) {
    prob = d / double(n - 1);
    pairs = kind == 2 ? nn * (nn - 1) : nn * (nn - 1) / 2;
  } else {
    prob = d / double(n - c);
    prob = prob * (double(n) / 2) / double(c);
    pairs = kind == 5 ? 2 * cc * (nn - cc) : cc * (nn - cc);
  }
  if (kind == 3 || kind == 6) prob = prob * 2;
  // The gaps take the logarithm of 1 - p: at p >= 1 there is none (every pair would be a line, which the
  // kinds' average degree does not promise).
  if (!(prob < 1)) {
    p.dialogs.Information("Average degree of vertices too large: probability of lines would be " +
                          RealToText(prob, 0, 5) + "!");
    return false;
  }
  const double expected = double(pairs) * prob;
  const uint64_t room = uint64_t(expected + 6 * std::sqrt(expected) + 16);
  if (!RoomFor(p, uint64_t(n), room)) return false;

  BeginReport(p, "Bernoulli/Poisson random network generator");
  p.random.Randomize(p.clock);
  Network& net = StartNetwork(p, n, 0, true);
  net.ReserveLines(size_t(room));
  const double q = std::log(1 - prob);
  const bool edges = kind == 1 || kind == 4 || kind == 7;
  PairDecoder decode(kind, nn, cc);
  int64_t s = 0, count = 0;
  // With p = 0, or so small that 1 - p rounds to 1, no pair is a line (and no gap can be drawn).
  const bool none = !(q < 0);
  while (!none) {
    const double r = p.random.NextReal();
    // The gap in reals first: a huge gap must end the loop, not overflow the pair number.
    const double gap = std::trunc(std::log(1 - r) / q) + 1;
    if (gap > double(pairs - s)) break;
    s += int64_t(gap);
    if (s > pairs) break;
    if (uint64_t(count) >= kMaxLines) break;
    int64_t i = 0, j = 0;
    decode.Decode(s, i, j);
    AppendLine(net, int(i), int(j), edges);
    ++count;
    if (count % 500000 == 0) ReportLine(p, Int64ToTextWidth(count, 15) + " lines generated.");
  }
  FinishLines(net);
  ReportLine(p, Int64ToTextWidth(count, 15) + " lines generated.");
  EndReport(p);
  if (kind == 7) net.dimen2 = c;

  const std::string number = IntToText(net.oznaka_tabele);
  std::string title = number + ". " + kKindNames[kind] + " Erdos-Renyi random network [" + RealToText(d, 0, 3);
  if (twoSubsets) {
    title += ",";
    title += IntToText(c);
  }
  title += "]";
  if (kind == 7) title += " [2-Mode]";
  net.vsebina = title + " (" + IntToText(n) + ")";

  if (twoSubsets) {
    kazclu& part = p.Partitions.CurrentPartition;
    NewPartition(p, p.Partitions.PartitionList, part, n, true);
    for (int v = 1; v <= n; ++v) part->p[size_t(v)] = v <= c ? 1 : 2;
    part->vsebina = IntToText(part->oznaka_tabele) + ". Partition into two subsets in N" + number + " (" +
                    IntToText(n) + ")";
  }
  AppendToLog(p, "N " + number + " ERDREN  [" + IntToText(n) + ", " + LogReal(d, 0, 3) + ", " + IntToText(kind) +
                     ", " + IntToText(c) + "] (" + IntToText(n) + ")");
  return true;
}

}  // namespace tulvo
