#include "partitions/partcompare.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/heapsort.h"
#include "model/logline.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/state.h"
#include "model/text.h"
#include "partitions/results.h"
#include "run/program.h"

namespace tulvo {

namespace {

constexpr int kWidth = 10;                         // the field of a number in the table
constexpr double kMaxCells = 150000000.0;          // the largest table that is built
constexpr double kNotComputed = -double(InfiniteInt);

// A class that takes part in the crosstabulation: not missing and not negative (the table has rows and
// columns for the classes from 0 upward).
bool Usable(int c) { return c >= 0 && c < kMissingClass; }

std::string Real8(double x) { return RealToText(x, 0, 8); }

double Entropy(double count, double n) {
  const double q = count / n;
  return q * std::log(q) / std::log(2.0);
}

}  // namespace

void AskComparePartitions(Program& p, const std::string& secondTitle, int mode) {
  const clu1* c1 = p.Partitions.CurrentPartition;
  const clu1* c2 = FindPartitionByTitle(p, secondTitle);
  if (c1 == nullptr || c2 == nullptr || c1->dimen != c2->dimen || c1 == c2) {
    ShowWarning(p.dialogs, "Select two different partitions of same dimensions first!");
    return;
  }
  ComparePartitions(p, *c1, *c2, mode);
}

bool ComparePartitions(Program& p, const clu1& c1, const clu1& c2, int mode) {
  if (c1.dimen != c2.dimen || &c1 == &c2) {
    ShowWarning(p.dialogs, "Partitions must be of same dimensions!");
    return false;
  }
  for (int i = 1; i <= 5; ++i) p.CommandResults[i] = kNotComputed;
  bool ok = true;
  if (mode == 1) {
    BeginInfoReport(p, "Cramer's V, Rajski, Adjusted Rand Index");
    ReportLine(p, "Rows:    " + c1.vsebina);
    ReportLine(p, "Columns: " + c2.vsebina);
    ReportLine(p, "");
    ok = CrosstabulatePartitions(p, c1, c2);
    EndInfoReport(p);
  } else {
    BeginInfoReport(p, "Spearman Rank Correlation");
    ReportLine(p, "First partition:  " + c1.vsebina);
    ReportLine(p, "Second partition: " + c2.vsebina);
    ReportLine(p, "");
    SpearmanRankCorrelation(p, c1, c2);
    EndInfoReport(p);
  }
  if (ok)
    AppendToLog(p, "C " + Num(c1.oznaka_tabele) + " INFO2CLU" + Num(mode) + " " + Num(c1.oznaka_tabele) + " " +
                       Num(c2.oznaka_tabele) + SizeText(c1.dimen));
  return ok;
}

// The table is kept sparse: the usable vertices are grouped by their row (a counting sort), and one row
// at a time its cells are counted into a column array that is cleared again after the row. The sums run
// over the rows in increasing class order and, inside a row, over the non-empty columns in increasing
// class order, empty cells included where the statistic has a term for them. Memory is linear in the
// vertices and the numbers of classes; time is linear in the vertices plus r * c.
bool CrosstabulatePartitions(Program& p, const clu1& c1, const clu1& c2) {
  const int n = c1.dimen;
  const int* a = c1.p.data();
  const int* b = c2.p.data();
  int64_t total = 0;
  int maxRow = 0, maxCol = 0;
  for (int v = 1; v <= n; ++v) {
    if (!Usable(a[v]) || !Usable(b[v])) continue;
    ++total;
    maxRow = std::max(maxRow, a[v]);
    maxCol = std::max(maxCol, b[v]);
  }
  const int R = maxRow + 1, C = maxCol + 1;
  if (double(R) * double(C) > kMaxCells) {
    p.dialogs.Information("Number of clusters too large. Crosstabulation not possible.");
    return false;
  }
  const int N = int(total);
  std::vector<int> rowTotal(size_t(R), 0), colTotal(size_t(C), 0);
  for (int v = 1; v <= n; ++v) {
    if (!Usable(a[v]) || !Usable(b[v])) continue;
    ++rowTotal[size_t(a[v])];
    ++colTotal[size_t(b[v])];
  }
  std::vector<int> rows, cols;  // the non-empty ones, in increasing class order
  for (int i = 0; i < R; ++i)
    if (rowTotal[size_t(i)] > 0) rows.push_back(i);
  for (int j = 0; j < C; ++j)
    if (colTotal[size_t(j)] > 0) cols.push_back(j);
  const int64_t r = int64_t(rows.size()), c = int64_t(cols.size());

  // The vertices grouped by row, in vertex order inside a row.
  std::vector<int> start(size_t(R) + 1, 0);
  for (int i = 0; i < R; ++i) start[size_t(i) + 1] = start[size_t(i)] + rowTotal[size_t(i)];
  std::vector<int> order(static_cast<size_t>(N));
  {
    std::vector<int> next(start.begin(), start.end() - 1);
    for (int v = 1; v <= n; ++v)
      if (Usable(a[v]) && Usable(b[v])) order[size_t(next[size_t(a[v])]++)] = v;
  }

  const bool table = r * c < 10000;
  const std::string rule(size_t(kWidth * (c + 2) + 3), '-');
  if (table) {
    ReportLine(p, "Crosstabs");
    ReportLine(p, "");
    std::string head(kWidth, ' ');
    head += "|";
    for (int j : cols) head += IntToTextWidth(j, kWidth);
    head += "|" + std::string(kWidth - 4, ' ') + "Total";
    ReportLine(p, head);
    ReportLine(p, rule);
  }

  const double dn = double(N);
  std::vector<int> cell(size_t(C), 0);
  double chi = 0, minExpected = InfiniteInt, h12 = 0, sc = 0, sr = 0, sk = 0;
  int64_t small = 0;
  for (int i : rows) {
    const int from = start[size_t(i)], to = start[size_t(i) + 1];
    for (int k = from; k < to; ++k) ++cell[size_t(b[order[size_t(k)]])];
    const double ri = rowTotal[size_t(i)];
    std::string line;
    if (table) line = IntToTextWidth(i, kWidth) + "|";
    for (int j : cols) {
      const double t = cell[size_t(j)];
      const double e = (ri / dn) * double(colTotal[size_t(j)]);
      if (e < 5) ++small;
      chi += (t - e) * (t - e) / e;
      minExpected = std::min(minExpected, e);
      if (t > 0) {
        h12 -= Entropy(t, dn);
        sc += t / 2 * (t - 1);
      }
      if (table) line += IntToTextWidth(cell[size_t(j)], kWidth);
    }
    if (table) ReportLine(p, line + "|" + IntToTextWidth(rowTotal[size_t(i)], kWidth + 1));
    for (int k = from; k < to; ++k) cell[size_t(b[order[size_t(k)]])] = 0;
  }
  double h1 = 0, h2 = 0;
  for (int i : rows) {
    const double ri = rowTotal[size_t(i)];
    h1 -= Entropy(ri, dn);
    sr += ri / 2 * (ri - 1);
  }
  for (int j : cols) {
    const double cj = colTotal[size_t(j)];
    h2 -= Entropy(cj, dn);
    sk += cj / 2 * (cj - 1);
  }
  if (table) {
    ReportLine(p, rule);
    std::string line = std::string(kWidth - 5, ' ') + "Total|";
    for (int j : cols) line += IntToTextWidth(colTotal[size_t(j)], kWidth);
    ReportLine(p, line + "|" + IntToTextWidth(N, kWidth + 1));
    ReportLine(p, "");
  }

  ReportLine(p, "");
  const int64_t excluded = int64_t(n) - N;
  if (excluded == 1) ReportLine(p, "Warning: 1 vertex with missing value excluded from crosstabulation!");
  if (excluded >= 2)
    ReportLine(p, "Warning: " + Num(excluded) + " vertices with missing values excluded from crosstabulation!");
  if (small == 0) {
    ReportLine(p, std::string(28, '-'));
  } else {
    ReportLine(p, "Warning: " + Num(small) + " cells (" + RealToText(100.0 * double(small) / double(r * c), 0, 2) +
                      "%) have expected frequencies less than 5!");
    ReportLine(p, "         The minimum expected cell frequency is " + RealToText(minExpected, 0, 2) + "!");
    ReportLine(p, std::string(69, '-'));
  }
  ReportLine(p, "Chi-Square: " + Real8(chi));
  const int64_t m = std::min(r, c);
  if (m > 1) {
    const double v = std::sqrt(chi / dn / double(m - 1));
    p.CommandResults[1] = v;
    ReportLine(p, "Cramer's V: " + Real8(v));
  }
  const double info = h1 + h2 - h12;
  ReportLine(p, std::string(32, '-'));
  if (h12 > 0) {
    p.CommandResults[2] = info / h12;
    ReportLine(p, "Rajski(C1 <-> C2): " + Real8(info / h12));
  }
  if (h2 > 0) {
    p.CommandResults[3] = info / h2;
    ReportLine(p, "Rajski(C1 -> C2): " + Real8(info / h2));
  }
  if (h1 > 0) {
    p.CommandResults[4] = info / h1;
    ReportLine(p, "Rajski(C1 <- C2): " + Real8(info / h1));
  }
  ReportLine(p, std::string(32, '-'));
  // With fewer than two usable vertices there is no pair of vertices to count: no index is reported.
  if (N >= 2) {
    const double expected = sr / dn * sk / (dn - 1) * 2;
    const double maximum = (sr + sk) * 0.5;
    if (maximum - expected != 0) {
      const double ari = (sc - expected) / (maximum - expected);
      ReportLine(p, "Adjusted Rand Index: " + Real8(ari));
      p.CommandResults[5] = ari;
    }
  }
  ReportLine(p, std::string(32, '-'));
  return true;
}

void AssignMidRanks(const std::vector<int>& classes, const std::vector<int>& order, std::vector<double>& ranks, int n) {
  int j = 1;
  while (j <= n) {
    const int cls = classes[size_t(order[size_t(j)])];
    int i = j + 1;
    while (i <= n && classes[size_t(order[size_t(i)])] == cls) ++i;
    double sum = 0;
    for (int k = j; k < i; ++k) sum += k;
    const double rank = sum / double(i - j);
    for (int k = j; k < i; ++k) ranks[size_t(order[size_t(k)])] = rank;
    j = i;
  }
}

void SpearmanRankCorrelation(Program& p, const clu1& c1, const clu1& c2) {
  const int n = c1.dimen;
  auto ranksOf = [n](const clu1& own, const clu1& other) {
    std::vector<double> keys(size_t(n) + 1, 0);
    for (int v = 1; v <= n; ++v)
      keys[size_t(v)] = other.p[size_t(v)] < kMissingClass ? double(own.p[size_t(v)]) : double(InfiniteInt);
    std::vector<int> order;
    SortRealsAscending(keys, order, n);
    AssignMidRanks(own.p, order, keys, n);
    return keys;
  };
  std::vector<double> r1 = ranksOf(c1, c2);
  std::vector<double> r2 = ranksOf(c2, c1);
  double s = 0, e = 0;
  for (int v = 1; v <= n; ++v) {
    if (c1.p[size_t(v)] >= kMissingClass || c2.p[size_t(v)] >= kMissingClass) continue;
    const double d = r1[size_t(v)] - r2[size_t(v)];
    s += d * d;
    e += 1;
  }
  // One usable vertex leaves e * (e * e - 1) = 0: no coefficient, as with none.
  if (e >= 2) {
    const double rho = 1 - 6 / (e * (e * e - 1)) * s;
    p.CommandResults[1] = rho;
    ReportLine(p, "Spearman Rank Correlation Coefficient: " + Real8(rho));
    ReportLine(p, "Number of vertices used: " + RealToText(e, 0, 0));
  } else {
    ReportLine(p, "Spearman Rank Correlation Coefficient cannot be computed!");
  }
}

}  // namespace tulvo
