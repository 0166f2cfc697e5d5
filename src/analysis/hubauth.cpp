/*
 * Computes vertex weights by power iteration over the line values and marks the highest ones in a
 * partition. The line walks are collected once per run; WeightedSums turns the weights at the
 * other ends into raw sums, and NormalizeWeights scales these to unit length and returns either
 * the largest change or -1. That one result drives both loops: small enough means settled,
 * negative means failed. The two commands copy the finished weights into program vectors before
 * they call MarkTopValues, because marking overwrites the values it takes.
 */
#include "analysis/hubauth.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "analysis/centrality.h"
#include "model/logline.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "model/vector.h"
#include "run/program.h"

namespace tulvo {

namespace {

// Without a display an iteration that does not settle stops after this many rounds (an attended run
// asks "Still want to continue?" instead).
constexpr int64_t kUnattendedIterations = 10000;


// work[j] := the sum over the entries of j of weight(other end) * line value, in walk order.
void WeightedSums(const ValuedWalks& w, const std::vector<double>& weight, std::vector<double>& work, int from,
                  int to) {
  const int32_t* other = w.walks.other.data();
  const double* value = w.values.data();
  for (int j = from; j <= to; ++j) {
    double s = 0;
    const uint64_t end = w.walks.End(j);
    for (uint64_t e = w.walks.Begin(j); e < end; ++e) s += weight[size_t(other[e])] * value[e];
    // A vertex without entries gets 0. The sums go to a separate array, so the weights of the
    // previous round stay intact until NormalizeWeights compares against them.
    work[size_t(j)] = s;
  }
}

// The progress line of the iterations, at most once every 10 seconds.
void IterationProgress(Program& p, int count, double start) {
  const double now = p.clock.Now();
  // The clock counts in days, so 10 / 86400 is ten seconds. LastProgressTime belongs to the
  // program and not to one run of the iteration.
  if (now - p.LastProgressTime <= 10.0 / 86400.0) return;
  ReportLine(p, IntToTextWidth(count, 10) + " iterations. Time spent: " + FormatElapsed(now - start).substr(0, 50));
  p.LastProgressTime = now;
}

}  // namespace

// Needs the previous round still in weights, since each old weight is compared just before it is
// overwritten. For work (3, 4) and old weights (0, 0) the norm is 5, the new weights are 0.6 and
// 0.8, and the result is 0.8.
double NormalizeWeights(const std::vector<double>& work, std::vector<double>& weights, int from, int to) {
  double squares = 0;
  for (int k = from; k <= to; ++k) squares += work[size_t(k)] * work[size_t(k)];
  const double norm = std::sqrt(squares);
  // Written as a negated test so that a NaN norm fails too; a sum of squares that overflows to
  // infinity is caught by the second half. A real change is at least 0, so -1 cannot be mistaken
  // for one.
  if (!(norm > 0) || !std::isfinite(norm)) {
    for (int k = from; k <= to; ++k) weights[size_t(k)] = kMissingValue;
    return -1;
  }
  double change = 0;
  for (int k = from; k <= to; ++k) {
    const double x = work[size_t(k)] / norm;
    change = std::max(change, std::fabs(x - weights[size_t(k)]));
    weights[size_t(k)] = x;
  }
  return change;
}

void MarkTopValues(std::vector<double>& values, int from, int to, int count, std::vector<uint8_t>& marks) {
  // Only the given range is cleared, so calls on neighbouring ranges can share one marks array.
  for (int k = from; k <= to; ++k) marks[size_t(k)] = 0;
  std::vector<int> candidates;
  for (int k = from; k <= to; ++k)
    if (values[size_t(k)] < kMissingValue) candidates.push_back(k);
  if (count <= 0 || candidates.empty()) return;
  // The order in which repeated searches for the largest value take them: larger first, then lower
  // positions. Once a taken value (now 0) is the largest, the searches take the lowest position holding
  // 0 again and again.
  const auto before = [&](int a, int b) {
    const double x = values[size_t(a)], y = values[size_t(b)];
    return x > y || (x == y && a < b);
  };
  // A count above the number of usable values is cut here; partial_sort then orders just the
  // positions that can be taken.
  const size_t top = std::min(candidates.size(), size_t(count));
  std::partial_sort(candidates.begin(), candidates.begin() + long(top), candidates.end(), before);
  int taken = 0, lowestTaken = 0;
  for (size_t r = 0; r < top && taken < count; ++r) {
    const int k = candidates[r];
    const double x = values[size_t(k)];
    // Positive values are taken one by one. Setting each to 0 cannot lift it above a positive
    // value still waiting, so the sorted order stays valid.
    if (x > 0) {
      marks[size_t(k)] = 1;
      values[size_t(k)] = 0;
      lowestTaken = taken == 0 ? k : std::min(lowestTaken, k);
      ++taken;
      continue;
    }
    // The largest left is 0 or below: the lowest position holding 0 after this search is taken for the
    // rest of the count.
    int pick = k;
    // With values 5, 0, 3 and count 3, positions 1 and 3 are taken first and become 0. The next
    // search then finds 0 lowest at position 1, which is marked already, so position 2 stays
    // unmarked. If nothing was taken before, the candidate itself is used.
    if (taken > 0 && (x < 0 || lowestTaken < k)) pick = lowestTaken;
    marks[size_t(pick)] = 1;
    values[size_t(pick)] = 0;
    return;
  }
}

int IterateHubsAuthorities(Program& p, const Network& net, double epsilon, bool ask, std::vector<double>& hubs,
                           std::vector<double>& authorities) {
  const int n = net.dimen;
  const double start = p.clock.Now();
  hubs.assign(size_t(n) + 1, 0.0);
  authorities.assign(size_t(n) + 1, 0.0);
  std::vector<double> work(size_t(n) + 1, 1.0);
  // Both vectors start with equal weights of 1 / sqrt(n), for example 0.5 each for four vertices.
  NormalizeWeights(work, hubs, 1, n);
  NormalizeWeights(work, authorities, 1, n);
  ValuedWalks in, out;
  CollectValuedWalks(net, DirIn, in);
  CollectValuedWalks(net, DirOut, out);
  InterruptQuestion interrupt(p);
  int count = 0;
  double ea, eh;
  do {
    IterationProgress(p, count, start);
    // An authority weight is fed by the hub weights at the other ends of a vertex's in-walk.
    WeightedSums(in, hubs, work, 1, n);
    ea = NormalizeWeights(work, authorities, 1, n);
    // All sums are 0, as in a network without lines, or the norm is not finite. NormalizeWeights
    // has filled the authorities with the missing value, but the hubs were not reached in this
    // round and are filled here. The break also skips the loop condition, which would read eh
    // before it is set.
    if (ea < 0) {
      hubs.assign(size_t(n) + 1, kMissingValue);
      ++count;
      break;
    }
    // The hub sums use the authorities just computed in this round, so the order of the two halves
    // matters.
    WeightedSums(out, authorities, work, 1, n);
    eh = NormalizeWeights(work, hubs, 1, n);
    ++count;
    if (eh < 0) break;
    // When ask is off, only settling or a failed norm ends the loop, so epsilon must be above 0: a
    // change of exactly 0 still satisfies >= 0.
    if (ask && !interrupt.ContinueUpTo(count, kUnattendedIterations)) break;
  } while (ea >= epsilon || eh >= epsilon);
  return count;
}

int IterateImportantVertices(Program& p, const Network& net, double epsilon, bool ask, std::vector<double>& weights) {
  const int n = net.dimen, r = net.dimen2;
  const double start = p.clock.Now();
  weights.assign(size_t(n) + 1, 0.0);
  std::vector<double> work(size_t(n) + 1, 1.0);
  // Rows and columns share one vector but are scaled separately, so each part has length 1
  // whatever the sizes of the two sets.
  NormalizeWeights(work, weights, 1, r);
  NormalizeWeights(work, weights, r + 1, n);
  ValuedWalks all;
  CollectValuedWalks(net, DirAll, all);
  InterruptQuestion interrupt(p);
  int count = 0;
  double er, ec;
  do {
    IterationProgress(p, count, start);
    WeightedSums(all, weights, work, 1, r);
    er = NormalizeWeights(work, weights, 1, r);
    // The columns are summed after the row weights were replaced, so they already see this round's
    // rows.
    WeightedSums(all, weights, work, r + 1, n);
    ec = NormalizeWeights(work, weights, r + 1, n);
    ++count;
    if (er < 0 || ec < 0) break;
    if (ask && !interrupt.ContinueUpTo(count, kUnattendedIterations)) break;
  } while (er >= epsilon || ec >= epsilon);
  return count;
}

void ComputeHubsAuthorities(Program& p, int hubCount, int authorityCount) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  BeginReport(p, "Hubs & Authorities");
  std::vector<double> hubs, authorities;
  const int count = IterateHubsAuthorities(p, net, Epsilon, true, hubs, authorities);
  ReportLine(p, IntToTextWidth(count, 10) + " iterations.");

  const std::string tail = IntToText(net.oznaka_tabele) + " (" + IntToText(n) + ")";
  kazvec hv = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, n);
  // Stored before MarkTopValues sets the taken entries of the local arrays to 0.
  hv->p = hubs;
  hv->vsebina = IntToText(hv->oznaka_tabele) + ". Hub Weights of N" + tail;
  kazvec av = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, n);
  av->p = authorities;
  av->vsebina = IntToText(av->oznaka_tabele) + ". Authority Weights of N" + tail;

  p.CommandResults[1] = -InfiniteInt;
  bool unitEdges = net.l != NoLine;
  ForEachLine(net, [&](LineRef, const Line& L) { unitEdges = unitEdges && L.edge && L.val == 1; });
  // A failed normalization fills the whole range with the missing value, so looking at the first
  // vertex is enough.
  if (unitEdges && authorities[1] < kMissingValue) {
    const double largest = *std::max_element(authorities.begin() + 1, authorities.end());
    double sum = 0;
    for (int v = 1; v <= n; ++v) sum += largest - authorities[size_t(v)];
    // The sum of differences for the principal eigenvector of a star, whose centre weighs 1 /
    // sqrt(2) and each other vertex 1 / sqrt(2(n - 1)). For n = 5 it is (4 - 2) / sqrt(2), about
    // 1.414.
    const double below = (1 / std::sqrt(2.0)) * (n - 1 - std::sqrt(double(n - 1)));
    // Networks of one or two vertices leave nothing to divide by.
    const double c = below != 0 ? sum / below : kMissingValue;
    p.CommandResults[1] = c;
    const std::string rule(47, '-');
    ReportLine(p, rule);
    ReportLine(p, "Network Eigenvector Centralization = " + RealToText(c, 0, 8));
    ReportLine(p, rule);
  }

  kazclu part = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  std::vector<uint8_t> marks(size_t(n) + 1, 0);
  MarkTopValues(authorities, 1, n, authorityCount, marks);
  for (int v = 1; v <= n; ++v) part->p[size_t(v)] += marks[size_t(v)];
  MarkTopValues(hubs, 1, n, hubCount, marks);
  for (int v = 1; v <= n; ++v) {
    int& c = part->p[size_t(v)];
    c += 2 * marks[size_t(v)];
    // Adding 1 for an authority and 2 for a hub gives 2 for a hub only and 3 for both. Swapping
    // the two puts the mixed class between the pure ones: authority 1, both 2, hub 3.
    if (c == 2)
      c = 3;
    else if (c == 3)
      c = 2;
  }
  part->vsebina = IntToText(part->oznaka_tabele) + ". Hubs and Authorities of N" + IntToText(net.oznaka_tabele) + " (" +
                  IntToText(n) + ", hubs=" + IntToText(hubCount) + ", auth=" + IntToText(authorityCount) + ")";
  AppendToLog(p, "C " + IntToText(part->oznaka_tabele) + " HUBSAUTH " + IntToText(net.oznaka_tabele) + " [" +
                     IntToText(hubCount) + "," + IntToText(authorityCount) + "] (" + IntToText(n) + ")");
  EndReport(p);
}

bool ComputeImportantVertices(Program& p, int first, int second) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen, r = net.dimen2;
  if (r == 0 || r == n) {
    ShowWarning(p.dialogs, "Not a 2-Mode network!");
    return false;
  }
  BeginReport(p, "Important vertices");
  std::vector<double> weights;
  const int count = IterateImportantVertices(p, net, Epsilon, true, weights);
  ReportLine(p, IntToTextWidth(count, 10) + " iterations.");
  kazvec wv = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, n);
  wv->p = weights;
  wv->vsebina =
      IntToText(wv->oznaka_tabele) + ". Weights of N" + IntToText(net.oznaka_tabele) + " (" + IntToText(n) + ")";
  kazclu part = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  std::vector<uint8_t> marks(size_t(n) + 1, 0);
  // The two calls cover rows and columns without overlap, so the second leaves the marks of the
  // first in place.
  MarkTopValues(weights, 1, r, first, marks);
  MarkTopValues(weights, r + 1, n, second, marks);
  for (int v = 1; v <= n; ++v)
    if (marks[size_t(v)]) part->p[size_t(v)] = v <= r ? 1 : 2;
  part->vsebina = IntToText(part->oznaka_tabele) + ". Important vertices of N" + IntToText(net.oznaka_tabele) + " (" +
                  IntToText(n) + ", hubs=" + IntToText(first) + ", auth=" + IntToText(second) + ")";
  AppendToLog(p, "C " + IntToText(part->oznaka_tabele) + " IMPVERT " + IntToText(net.oznaka_tabele) + " [" +
                     IntToText(first) + "," + IntToText(second) + "] (" + IntToText(n) + ")");
  EndReport(p);
  return true;
}

}  // namespace tulvo
