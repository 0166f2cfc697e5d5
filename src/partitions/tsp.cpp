#include "partitions/tsp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "analysis/centrality.h"
#include "analysis/distances.h"
#include "model/logline.h"
#include "model/network.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "model/utils.h"
#include "partitions/results.h"
#include "run/program.h"

namespace tulvo {

namespace {

// The most cities whose matrix index stays below 2^31.
constexpr int kMaxCities = 46340;

// The local search on one distance matrix: tours as orders (positions 1..m) and, inside a descent, as
// successor arrays.
class TourSearch {
 public:
  TourSearch(const std::vector<double>& d, int m, InterruptQuestion& ask)
      : d_(d), m_(m), ask_(ask), s_(size_t(m) + 1, 0), seq_(2 * size_t(m) + 1, 0), edge_(2 * size_t(m) + 1, 0.0),
        rowMin_(size_t(m) + 1, 0.0) {
    // The smallest distance from each city to another: with it a scan skips the moves that cannot gain
    // more than the best one found so far.
    for (int x = 1; x <= m; ++x) {
      double low = INFINITY;
      for (int j = 1; j <= m; ++j)
        if (j != x) low = std::min(low, D(x, j));
      rowMin_[size_t(x)] = low;
    }
  }

  double D(int x, int y) const { return d_[size_t(MatrixIndex(x, y, m_))]; }

  double Length(const std::vector<int>& order) const {
    if (m_ == 0) return 0;
    double len = 0;
    for (int k = 1; k < m_; ++k) len += D(order[size_t(k)], order[size_t(k) + 1]);
    return len + D(order[size_t(m_)], order[1]);
  }

  // One descent from the tour in `order`, which then holds the tour read from city 1; returns its length.
  // `stopped` is set when "Still want to continue?" was answered No (the tour reached is kept).
  double Descend(std::vector<int>& order, bool& stopped) {
    double len = Length(order);
    const int m = m_;
    if (m == 0) return len;
    for (int k = 1; k < m; ++k) s_[size_t(order[size_t(k)])] = order[size_t(k) + 1];
    s_[size_t(order[size_t(m)])] = order[1];
    while (!stopped) {
      double gain = 0;
      if (!Scan(gain, stopped) || gain <= 0) break;
      Apply();
      len -= gain;
    }
    order[1] = 1;
    for (int k = 1; k < m; ++k) order[size_t(k) + 1] = s_[size_t(order[size_t(k)])];
    return len;
  }

 private:
  // One scan of every move, a running once around the tour from city 1; the first move of the largest
  // gain is remembered. False when stopped.
  bool Scan(double& bestGain, bool& stopped) {
    const int m = m_;
    // The tour from city 1 twice over, so that every stretch of positions is contiguous, and the length
    // of the tour edge that leaves each position.
    seq_[0] = 1;
    for (size_t k = 1; k <= 2 * size_t(m); ++k) seq_[k] = s_[size_t(seq_[k - 1])];
    double longest = -INFINITY;
    for (size_t k = 0; k < 2 * size_t(m); ++k) {
      edge_[k] = D(seq_[k], seq_[k + 1]);
      longest = std::max(longest, edge_[k]);
    }
    const double* d = d_.data();
    for (int i = 0; i < m; ++i) {
      if (!ask_.Continue()) {
        stopped = true;
        return false;
      }
      const int a = seq_[size_t(i)], a1 = seq_[size_t(i) + 1];
      const double daa1 = edge_[size_t(i)];
      // The matrix is symmetric: D[c, a'] is read from a's row, D[c', b'] from b''s, D[b, c'] from b's.
      const double* rowA1 = d + int64_t(a1 - 1) * m;
      for (int u = 2; u <= m - 3; ++u) {
        const int bp = i + u - 1;
        const int b = seq_[size_t(bp)], b1 = seq_[size_t(bp) + 1];
        const double base = daa1 + edge_[size_t(bp)];
        const double dba = D(b, a), dab1 = D(a, b1);
        const double* rowB1 = d + int64_t(b1 - 1) * m;
        const double* rowB = d + int64_t(b - 1) * m;
        // Each gain below is at most these bounds, computed in the same order with the longest tour edge
        // and the shortest distances (rounding is monotonic): when neither exceeds the best gain, no move
        // of this a and b can be taken.
        const double top = base + longest;
        const double bound0 = top - (dba + rowMin_[size_t(a1)] + rowMin_[size_t(b1)]);
        const double bound1 = top - (dab1 + rowMin_[size_t(a1)] + rowMin_[size_t(b)]);
        if (!(bound0 > bestGain) && !(bound1 > bestGain)) continue;
        for (int w = u + 2; w <= m - 1; ++w) {
          const int cp = bp + w - u;
          const int c = seq_[size_t(cp)], c1 = seq_[size_t(cp) + 1];
          const double removed = base + edge_[size_t(cp)];
          const double dca1 = rowA1[c];
          const double g0 = removed - (dba + dca1 + rowB1[c1]);
          const double g1 = removed - (dab1 + dca1 + rowB[c1]);
          double gain = 0;
          int variant = 0;
          if (g0 > gain) gain = g0;
          if (g1 > gain) {
            gain = g1;
            variant = 1;
          }
          if (gain > bestGain) {
            bestGain = gain;
            move_ = {a, a1, b, b1, c, c1, variant};
          }
        }
      }
    }
    return true;
  }

  // Turns the successor pointers of the stretch from..to around; s[from] is left to the caller.
  void Reverse(int from, int to) {
    if (from == to) return;
    int prev = from, cur = s_[size_t(from)];
    for (;;) {
      const int next = s_[size_t(cur)];
      s_[size_t(cur)] = prev;
      if (cur == to) break;
      prev = cur;
      cur = next;
    }
  }

  void Apply() {
    const Move& v = move_;
    if (v.variant == 1) {
      s_[size_t(v.a)] = v.b1;
      s_[size_t(v.b)] = v.c1;
      s_[size_t(v.c)] = v.a1;
    } else {
      Reverse(v.c1, v.a);
      s_[size_t(v.b)] = v.a;
      s_[size_t(v.c1)] = v.b1;
      s_[size_t(v.c)] = v.a1;
    }
  }

  struct Move {
    int a, a1, b, b1, c, c1, variant;
  };
  const std::vector<double>& d_;
  int m_;
  InterruptQuestion& ask_;
  std::vector<int> s_;
  std::vector<int> seq_;
  std::vector<double> edge_;
  std::vector<double> rowMin_;
  Move move_{};
};

std::string Fixed4(double v) { return RealToText(v, 0, 4); }

}  // namespace

void FillTourDistances(Program& p, const TspOptions& o, std::vector<double>& d, int m) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  FillLineValueMatrix(net, d, m);
  auto at = [&](int i, int j) -> double& { return d[size_t(MatrixIndex(i, j, m))]; };
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j) {
      const double v = std::max(at(i, j), at(j, i));
      at(i, j) = at(j, i) = v;
    }
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= m; ++j) {
      double& x = at(i, j);
      if (i != j && x == 0) x = o.zeroReplacement;
    }
  for (int i = 1; i <= m; ++i)
    if (at(i, i) == 0) at(i, i) = o.diagonalValue;
  for (int x = n + 1; x <= m; ++x)
    for (int j = 1; j <= m; ++j)
      if (j != x) at(x, j) = at(j, x) = o.additionalLineValue;
}

bool RunTravellingSalesman(Program& p, const TspOptions& o) {
  p.random.Randomize(p.clock);
  const Network& net = *p.nets.CurrentNetwork;
  const clu1& start = *p.Partitions.CurrentPermutation;
  const int n = net.dimen;
  if (!CheckPermutation(p, start)) return false;
  if (o.additionalVertices < 0) {
    ShowWarning(p.dialogs, "Number of additional vertices must not be negative!");
    return false;
  }
  const int64_t cities = int64_t(n) + o.additionalVertices;
  if (cities > kMaxCities) {
    ShowWarning(p.dialogs, "Too many vertices for the Travelling Salesman Problem (at most " + Num(kMaxCities) +
                               " with the additional vertices)!");
    return false;
  }
  const int m = int(cities);
  if (!FitsInMemory(p, uint64_t(m) * uint64_t(m) * sizeof(double))) {
    ShowWarning(p.dialogs, kNotEnoughMemory);
    return false;
  }
  BeginReport(p, "Travelling Salesman Problem");
  const std::string rule(33, '-');
  ReportLine(p, rule);
  ReportLine(p, "Diagonal Value: " + Num(o.diagonalValue));
  ReportLine(p, "Number of Additional Vertices: " + Num(o.additionalVertices));
  ReportLine(p, "Value of Additional Lines: " + Num(o.additionalLineValue));
  ReportLine(p, "Change Line Value 0 to: " + Num(o.zeroReplacement));
  ReportLine(p, rule);
  const double t0 = p.clock.Now();
  std::vector<double> d;
  FillTourDistances(p, o, d, m);

  InterruptQuestion ask(p);
  TourSearch search(d, m, ask);
  std::vector<int> current(size_t(m) + 1, 0);
  for (int k = 1; k <= n; ++k) current[size_t(k)] = start.p[size_t(k)];
  for (int k = n + 1; k <= m; ++k) current[size_t(k)] = k;
  std::vector<int> best = current;
  double bestLength = search.Length(current);
  ReportLine(p, " Starting value: " + Fixed4(bestLength));
  bool stopped = false;
  for (int r = 1; r <= o.repetitions && !stopped; ++r) {
    const double now = p.clock.Now();
    if (now - p.LastProgressTime > 10.0 / 86400.0) {
      ReportLine(p, " " + IntToText(std::llround(100.0 * r / o.repetitions)) + "% finished. " + "Time spent: " +
                        FormatElapsed(now - t0));
      p.LastProgressTime = now;
    }
    if (r > 1 && !ask.Continue()) break;
    if (r > 1) ShuffleIntArray(p, current, m);
    const double len = search.Descend(current, stopped);
    if (len < bestLength) {
      best = current;
      bestLength = len;
      ReportLine(p, " Repetition: " + IntToText(r) + ". New minimum: " + Fixed4(len));
    }
  }

  const int startNumber = start.oznaka_tabele;
  clu1& q = NewResultPermutation(p, n);
  int k = 0;
  for (int i = 1; i <= m; ++i)
    if (best[size_t(i)] <= n) q.p[size_t(++k)] = best[size_t(i)];
  q.vsebina = Num(q.oznaka_tabele) + ". Travelling Salesman Problem of N" + Num(net.oznaka_tabele) +
              " starting with P" + Num(startNumber) + SizeText(n);
  AppendToLog(p, "P " + Num(q.oznaka_tabele) + " TSP " + Num(net.oznaka_tabele) + " " + Num(startNumber) + " [" +
                     Num(o.repetitions) + "," + Num(o.diagonalValue) + "," + Num(o.additionalVertices) + "," +
                     Num(o.additionalLineValue) + "," + Num(o.zeroReplacement) + "]" + SizeText(n));
  ReportLine(p, " Minimum: " + Fixed4(bestLength));
  EndReport(p);
  return true;
}

}  // namespace tulvo
