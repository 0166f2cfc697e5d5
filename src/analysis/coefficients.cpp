/*
 * Computes clustering coefficients, a harmonic function, centres and a diffusion partition from
 * the lines around each vertex. The clustering path reduces the network to distinct weighted
 * neighbours in CollectSimpleNeighbours, counts the lines among them in CountNeighbourhoodLines
 * and divides by what the degree allows. The other three commands work on walks over the lines and
 * update values round by round or in order of degree. The commands check their input before making
 * result objects, then name the results by number and append a log line. Inputs are picked up
 * before NewVector or NewPartition, since a new object replaces the current one.
 */
#include "analysis/coefficients.h"

#include <algorithm>
#include <cmath>

#include "analysis/centrality.h"
#include "analysis/cores.h"
#include "analysis/progress.h"
#include "model/cluster.h"
#include "model/logline.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "model/vector.h"
#include "run/program.h"

namespace tulvo {

namespace {

std::string TrueFalse(bool b) { return b ? "TRUE" : "FALSE"; }

// The distinct neighbours of every vertex over lines of every direction, loops left out, in increasing
// order, each with the lines that join the two: an arc counts 1, an edge 2.
struct SimpleNeighbours {
  BigArray<uint64_t> first;  // entries of v: first[v] .. first[v + 1] - 1
  BigArray<int32_t> other;
  BigArray<uint8_t> weight;
  // The number of distinct neighbours, which can be smaller than the number of lines at v.
  int Degree(int v) const { return int(first[size_t(v) + 1] - first[size_t(v)]); }
};

void CollectSimpleNeighbours(const Network& net, SimpleNeighbours& s) {
  const size_t n = size_t(net.dimen);
  // Both ends of every line, bucketed first by the other end and then, keeping that order, by the
  // vertex: each vertex's entries come out sorted by neighbour.
  BigArray<uint64_t> byOther(n + 2, 0), byVertex(n + 2, 0);
  // Counts go one slot past their key, so that after the running sums slot v holds the start of
  // bucket v. Loops are skipped here and again when the entries are placed; the two passes must
  // agree or the buckets would overlap.
  uint64_t total = 0;
  ForEachLine(net, [&](LineRef, const Line& L) {
    if (L.i == L.j) return;
    ++byOther[size_t(L.j) + 1];
    ++byOther[size_t(L.i) + 1];
    ++byVertex[size_t(L.i) + 1];
    ++byVertex[size_t(L.j) + 1];
    total += 2;
  });
  for (size_t v = 1; v <= n; ++v) {
    byOther[v + 1] += byOther[v];
    byVertex[v + 1] += byVertex[v];
  }
  struct Entry {
    int32_t vertex, other;
    uint8_t weight;
  };
  BigArray<Entry> first(total), second(total);
  ForEachLine(net, [&](LineRef, const Line& L) {
    if (L.i == L.j) return;
    const uint8_t w = L.edge ? 2 : 1;
    // Placing an entry advances its bucket's start, so the buckets fill from the front and the
    // next pass meets the entries by increasing neighbour.
    first[byOther[size_t(L.j)]++] = {L.i, L.j, w};
    first[byOther[size_t(L.i)]++] = {L.j, L.i, w};
  });
  // This pass keeps the order of the first within each vertex, which is what makes equal
  // neighbours adjacent for the merge below.
  for (const Entry& e : first) second[byVertex[size_t(e.vertex)]++] = e;
  // Releases the first array before the results are reserved, which lowers the peak memory on
  // large networks.
  first.clear();
  first.shrink_to_fit();
  s.first.assign(n + 2, 0);
  s.other.clear();
  s.weight.clear();
  s.other.reserve(total);
  s.weight.reserve(total);
  size_t k = 0;
  for (size_t v = 1; v <= n; ++v) {
    // A vertex without neighbours gets the same start as its successor, hence degree 0.
    s.first[v] = s.other.size();
    while (k < total && size_t(second[k].vertex) == v) {
      const int32_t x = second[k].other;
      int w = 0;
      while (k < total && size_t(second[k].vertex) == v && second[k].other == x) w += second[k++].weight;
      s.other.push_back(x);
      // Arcs 1 to 2 and 2 to 1 merge into one entry of weight 2, the same as an edge. Without
      // multiple lines the sum cannot exceed 2, so a byte is enough.
      s.weight.push_back(uint8_t(w));
    }
  }
  // The closing bound lets Degree and the loops read first[v + 1] for the last vertex too.
  s.first[n + 1] = s.other.size();
}

// Two lines from one vertex to the same vertex (output lines; an edge goes out of both ends, a loop
// leads back to its vertex).
bool HasMultipleLines(const Network& net) {
  LineWalks out;
  CollectNeighbours(net, DirOut, out);
  // A mark holds the number of the vertex that last reached x, so it needs no clearing between
  // vertices; 0 is no vertex and matches none.
  BigArray<int32_t> mark(size_t(net.dimen) + 1, 0);
  for (int v = 1; v <= net.dimen; ++v) {
    const uint64_t end = out.End(v);
    for (uint64_t e = out.Begin(v); e < end; ++e) {
      const int32_t x = out.other[e];
      // Opposite arcs between two vertices pass this test, as they leave from different ends. An
      // edge together with an arc between the same two vertices does not.
      if (mark[size_t(x)] == v) return true;
      mark[size_t(x)] = v;
    }
  }
  return false;
}

// Lines among the neighbours of every vertex by the triangles of the neighbour graph, each found once
// from its vertex of lowest rank (degree, then number): O(m sqrt m).
void CountTriangleLines(Program& p, const SimpleNeighbours& s, int n, std::vector<int64_t>& counts) {
  counts.assign(size_t(n) + 1, 0);
  // Breaking ties by number makes this a strict total order, so a triangle has exactly one lowest,
  // one middle and one highest vertex. Listing lines only at their lower end also keeps the lists
  // of high-degree vertices short.
  const auto below = [&](int a, int b) {
    const int da = s.Degree(a), db = s.Degree(b);
    return da < db || (da == db && a < b);
  };
  // The neighbours of higher rank of every vertex.
  BigArray<uint64_t> first(size_t(n) + 2, 0);
  for (int v = 1; v <= n; ++v)
    for (uint64_t e = s.first[size_t(v)]; e < s.first[size_t(v) + 1]; ++e)
      if (below(v, s.other[e])) ++first[size_t(v) + 1];
  for (int v = 1; v <= n; ++v) first[size_t(v) + 1] += first[size_t(v)];
  BigArray<int32_t> up(first[size_t(n) + 1]);
  BigArray<uint8_t> upWeight(first[size_t(n) + 1]);
  for (int v = 1; v <= n; ++v) {
    uint64_t k = first[size_t(v)];
    for (uint64_t e = s.first[size_t(v)]; e < s.first[size_t(v) + 1]; ++e)
      if (below(v, s.other[e])) {
        up[k] = s.other[e];
        upWeight[k++] = s.weight[e];
      }
  }
  BigArray<int32_t> mark(size_t(n) + 1, 0);
  BigArray<uint8_t> markWeight(size_t(n) + 1, 0);
  ProgressTicker ticker(p, true);
  for (int u = 1; u <= n; ++u) {
    const uint64_t b = first[size_t(u)], e = first[size_t(u) + 1];
    ticker.Check(double(u) / n * 100, e - b + 1);
    for (uint64_t k = b; k < e; ++k) {
      // Stamping with u makes the marks of earlier vertices invalid without a reset; markWeight
      // may be read only where mark equals u.
      mark[size_t(up[k])] = u;
      markWeight[size_t(up[k])] = upWeight[k];
    }
    for (uint64_t k = b; k < e; ++k) {
      const int v = up[k];
      const int wuv = upWeight[k];
      // Here u is below v and v below x, so a marked x closes a triangle that is not met again
      // from its other corners.
      for (uint64_t q = first[size_t(v)]; q < first[size_t(v) + 1]; ++q) {
        const int x = up[q];
        if (mark[size_t(x)] != u) continue;
        // Each corner is credited with the weight of the opposite side. With arcs 1 to 2 and 2 to
        // 3 and an edge between 1 and 3, vertex 1 gets 1, vertex 2 gets 2 and vertex 3 gets 1.
        counts[size_t(u)] += upWeight[q];
        counts[size_t(v)] += markWeight[size_t(x)];
        counts[size_t(x)] += wuv;
      }
    }
  }
  ticker.Finish(n);
}

}  // namespace

bool CountNeighbourhoodLines(Program& p, const Network& net, bool twoNeighbourhood, bool ask,
                             std::vector<int64_t>& counts) {
  const int n = net.dimen;
  SimpleNeighbours s;
  CollectSimpleNeighbours(net, s);
  // This branch asks no question and always succeeds, so callers may ignore its result; ask
  // matters only for the 2-neighbourhood.
  if (!twoNeighbourhood) {
    CountTriangleLines(p, s, n, counts);
    return true;
  }
  counts.assign(size_t(n) + 1, 0);
  BigArray<int32_t> mark(size_t(n) + 1, 0);
  std::vector<int32_t> members;
  ProgressTicker ticker(p, true);
  InterruptQuestion interrupt(p);
  for (int i = 1; i <= n; ++i) {
    members.clear();
    uint64_t work = 0;
    for (uint64_t e = s.first[size_t(i)]; e < s.first[size_t(i) + 1]; ++e) {
      const int w = s.other[e];
      if (mark[size_t(w)] != i) {
        mark[size_t(w)] = i;
        members.push_back(w);
      }
    }
    // The list grows while it is read, so its length is fixed first; otherwise the search would go
    // on beyond distance 2.
    const size_t direct = members.size();
    for (size_t k = 0; k < direct; ++k) {
      const int w = members[k];
      for (uint64_t e = s.first[size_t(w)]; e < s.first[size_t(w) + 1]; ++e) {
        const int x = s.other[e];
        // The vertex i is kept out of its own neighbourhood, so lines ending at i are not counted.
        // On a chain of edges 1-2-3-4, vertex 1 has members 2 and 3 and a count of 2 for the edge
        // between them.
        if (x != i && mark[size_t(x)] != i) {
          mark[size_t(x)] = i;
          members.push_back(x);
        }
      }
      work += s.first[size_t(w) + 1] - s.first[size_t(w)];
    }
    int64_t c = 0;
    for (int32_t u : members) {
      for (uint64_t e = s.first[size_t(u)]; e < s.first[size_t(u) + 1]; ++e) {
        const int x = s.other[e];
        // Each line is listed at both of its ends; taking it from the lower number counts it once.
        if (x > u && mark[size_t(x)] == i) c += s.weight[e];
      }
      // The work handed to the ticker is the number of entries scanned, as the cost of a vertex
      // depends on the degrees around it and not on i.
      work += s.first[size_t(u) + 1] - s.first[size_t(u)];
    }
    counts[size_t(i)] = c;
    ticker.Check(double(i) / n * 100, work + 1);
    // On No the counts beyond i are still 0, so the caller must discard the whole array.
    if (ask && !interrupt.Continue()) return false;
  }
  ticker.Finish(n);
  return true;
}

bool ComputeClusteringCoefficients(Program& p, bool two) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  BeginReport(p, "Computing Clustering Coefficients");
  // Tested first because the divisor d(d - 1) presumes that two neighbours share at most weight 2;
  // further parallel lines could push a coefficient above 1.
  if (HasMultipleLines(net)) {
    ShowWarning(p.dialogs, "Clustering Coefficients cannot be computed since the network contains multiple lines!");
    EndReport(p);
    return false;
  }
  std::vector<int64_t> lines, e1;
  if (two) {
    CountNeighbourhoodLines(p, net, false, false, e1);
    // The call that can be interrupted comes before the partition and vectors are created, so
    // stopping leaves no half-filled objects.
    if (!CountNeighbourhoodLines(p, net, true, true, lines)) {
      EndReport(p);
      return false;
    }
  } else {
    CountNeighbourhoodLines(p, net, false, false, lines);
  }
  SimpleNeighbours s;
  CollectSimpleNeighbours(net, s);
  int largest = 0;
  for (int v = 1; v <= n; ++v) largest = std::max(largest, s.Degree(v));

  kazclu part = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  // The partition holds int, so larger counts are capped; the coefficients below use the uncapped
  // 64-bit counts.
  for (int v = 1; v <= n; ++v) part->p[size_t(v)] = int(std::min<int64_t>(lines[size_t(v)], InfiniteInt - 2));
  kazvec cc = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, n);
  // Created after cc, so the scaled vector is the one that stays current.
  kazvec scaled = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, n);
  p.CommandResults[1] = 0;
  p.CommandResults[2] = 0;
  if (!two) {
    int64_t m = 0;
    double pairs = 0;
    for (int v = 1; v <= n; ++v) {
      const int d = s.Degree(v);
      // With fewer than two neighbours there is no pair to join and d(d - 1) would be 0. Past this
      // test largest is at least 2, so dividing by it is sound as well.
      if (d < 2) {
        cc->p[size_t(v)] = scaled->p[size_t(v)] = kMissingValue;
        continue;
      }
      const double count = double(lines[size_t(v)]);
      // For d = 3 and one edge among the neighbours the count is 2, giving 2 / 3 / 2 = 1/3. With a
      // largest degree of 6 the scaled value is 2 / 6 / 2 = 1/6.
      cc->p[size_t(v)] = count / d / (d - 1);
      scaled->p[size_t(v)] = count / largest / (d - 1);
      p.CommandResults[1] += cc->p[size_t(v)];
      p.CommandResults[2] += count;
      ++m;
      pairs += double(d) * (d - 1);
    }
    // The first result is the plain mean of the coefficients, the second divides the summed counts
    // by the summed pairs. A vertex with d = 2 and count 2 and one with d = 3 and count 0 give 0.5
    // and 2 / (2 + 6) = 0.25. If no vertex qualifies, both results stay 0.
    if (m > 0) {
      p.CommandResults[1] /= double(m);
      p.CommandResults[2] /= pairs;
      ReportLine(p, " Watts-Strogatz Clustering Coefficient: " + RealToText(p.CommandResults[1], 0, 8));
      ReportLine(p, " Network Clustering Coefficient (Transitivity): " + RealToText(p.CommandResults[2], 0, 8));
    }
  } else {
    for (int v = 1; v <= n; ++v) {
      const int d = s.Degree(v);
      // Two or more neighbours without a line around them give 0, a defined value; fewer than two
      // give a missing one.
      if (d < 2 || lines[size_t(v)] < 1) {
        cc->p[size_t(v)] = scaled->p[size_t(v)] = d > 1 ? 0 : kMissingValue;
        continue;
      }
      // Lines within the 1-neighbourhood are also among those of the 2-neighbourhood, so the
      // quotient lies between 0 and 1.
      cc->p[size_t(v)] = double(e1[size_t(v)]) / double(lines[size_t(v)]);
      scaled->p[size_t(v)] = double(d) / largest * cc->p[size_t(v)];
    }
  }
  const std::string which = two ? "CC2" : "CC1";
  const std::string tail = IntToText(net.oznaka_tabele) + " (" + IntToText(n) + ")";
  cc->vsebina = IntToText(cc->oznaka_tabele) + ". Clustering Coefficients " + which + " in N" + tail;
  scaled->vsebina = IntToText(scaled->oznaka_tabele) + ". Clustering Coefficients " + which + "' in N" + tail;
  part->vsebina = IntToText(part->oznaka_tabele) + ". Number of lines among vertices in " + (two ? "2" : "1") +
                  "-neighbourhood of N" + tail;
  AppendToLog(p, "V " + IntToText(scaled->oznaka_tabele) + (two ? " CLUSTC2 " : " CLUSTCOEFF ") + tail);
  EndReport(p);
  return true;
}

// ---------------------------------------------------------------- harmonic function

bool ComputeHarmonicFunction(Program& p, bool once, bool oldValues) {
  const Network* net = p.nets.CurrentNetwork;
  const vec* start = p.Vectors.CurrentVector;
  const clu1* fixed = p.Partitions.CurrentPartition;
  const clu1* perm = p.Partitions.CurrentPermutation;
  if (!net || !start || !fixed || !perm || start->dimen != net->dimen || fixed->dimen != net->dimen ||
      perm->dimen != net->dimen) {
    ShowWarning(p.dialogs, "Network, Vector, Partition and Permutation of equal size needed!");
    return false;
  }
  const int n = net->dimen;
  const int dir = p.nets.DirectionMode;
  std::vector<double> deg;
  SumLineValues(*net, deg, dir);
  // A working copy, so the start vector is left unchanged by the iteration.
  std::vector<double> old(start->p.begin(), start->p.begin() + n + 1);
  const int startNumber = start->oznaka_tabele;
  kazvec result = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, n);
  std::vector<double>& r = result->p;
  BeginReport(p, "Computing Harmonic function");
  ValuedWalks w;
  CollectValuedWalks(*net, dir, w);
  const int32_t* other = w.walks.other.data();
  const double* value = w.values.data();
  int count = 0;
  bool changed;
  do {
    ++count;
    // Cleared in each round, so a vertex that the permutation does not name ends with 0.
    std::fill(r.begin(), r.end(), 0.0);
    changed = false;
    for (int i = 1; i <= n; ++i) {
      const int v = perm->p[size_t(i)];
      if (v < 1 || v > n) continue;
      // Vertices of class 1 are the boundary: they keep their start value and feed it to their
      // neighbours.
      if (fixed->p[size_t(v)] == 1) {
        r[size_t(v)] = old[size_t(v)];
        continue;
      }
      double s = 0;
      const uint64_t end = w.walks.End(v);
      for (uint64_t e = w.walks.Begin(v); e < end; ++e) s += value[e] * old[size_t(other[e])];
      // The mean of the neighbours' values weighted by line values: values 2 and 5 over lines of 1
      // and 2 give (2 + 10) / 3 = 4. Where the line values do not sum to more than 0, the vertex
      // keeps its value.
      r[size_t(v)] = deg[size_t(v)] > 0 ? s / deg[size_t(v)] : old[size_t(v)];
      // With new values, old is updated at once and vertices later in the permutation already see
      // the change. Steps within Epsilon are not carried over and do not ask for another round.
      if (!oldValues && std::fabs(old[size_t(v)] - r[size_t(v)]) > Epsilon) {
        old[size_t(v)] = r[size_t(v)];
        changed = true;
      }
    }
    // With old values the update waits until the round is complete, so the order in the
    // permutation has no influence on the result.
    if (oldValues)
      for (int v = 1; v <= n; ++v)
        if (std::fabs(old[size_t(v)] - r[size_t(v)]) > Epsilon) {
          old[size_t(v)] = r[size_t(v)];
          changed = true;
        }
    if (count % 200 == 0) ReportLine(p, IntToText(count) + " iterations done!");
    // The answer takes the place of changed, so No ends an iteration that has not yet settled.
    if (count % 1000 == 0) changed = p.dialogs.YesNo(IntToText(count) + " iterations done. Still want to continue?");
  } while (!once && changed);
  ReportLine(p, IntToText(count) + " iterations done!");
  EndReport(p);
  const char* word = dir == DirIn ? " in" : dir == DirOut ? " out" : " all";
  result->vsebina = IntToText(result->oznaka_tabele) + ". Harmonic of V" + IntToText(startNumber) + " acc. to " +
                    (once ? " (1," : " (it.,") + (oldValues ? " old)" : " new)") + word + " neighbours in N" +
                    IntToText(net->oznaka_tabele) + ", using P" + IntToText(perm->oznaka_tabele) + " and C" +
                    IntToText(fixed->oznaka_tabele) + " (" + IntToText(n) + ")";
  AppendToLog(p, "V " + IntToText(result->oznaka_tabele) + " HARMFUNC " + IntToText(net->oznaka_tabele) + " " +
                     IntToText(startNumber) + " " + IntToText(perm->oznaka_tabele) + " " +
                     IntToText(fixed->oznaka_tabele) + " [" + IntToText(dir) + "] " + TrueFalse(once) + " " +
                     TrueFalse(oldValues) + " (" + IntToText(n) + ")");
  return true;
}

// ---------------------------------------------------------------- centers

void ComputeCenters(Program& p, char startMode, char passingMode) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  BeginReport(p, "Searching for Centers");
  const double start = p.clock.Now();
  kazvec result = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, n);
  std::vector<double>& mass = result->p;
  std::vector<int> degree;
  CountDegrees(net, degree, DirAll);
  // Vertices by increasing degree (a counting sort; the order among equal degrees does not matter,
  // since mass passes only to vertices of higher degree).
  const int top = n > 0 ? *std::max_element(degree.begin() + 1, degree.end()) : 0;
  // After the running sums, bucket[d] is the number of vertices of degree below d; advancing it
  // before use fills order from slot 1.
  std::vector<int> bucket(size_t(top) + 2, 0), order(size_t(n) + 1);
  for (int v = 1; v <= n; ++v) ++bucket[size_t(degree[size_t(v)]) + 1];
  for (int d = 0; d <= top; ++d) bucket[size_t(d) + 1] += bucket[size_t(d)];
  for (int v = 1; v <= n; ++v) order[size_t(++bucket[size_t(degree[size_t(v)])])] = v;
  const bool weightedStart = startMode == 'w', weightedPassing = passingMode == 'w';
  for (int v = 1; v <= n; ++v) {
    mass[size_t(v)] = weightedStart ? degree[size_t(v)] : 1;
    // An isolated vertex has degree 0 and would start without mass under the weighted mode; it
    // gets 1 instead.
    if (mass[size_t(v)] == 0) mass[size_t(v)] = 1;
  }
  LineWalks w;
  CollectLineWalks(net, DirAll, WalkOrder::AtPointer, false, w);
  // By increasing degree, v has received its mass from lower neighbours before passing it on, so
  // one sweep is enough.
  for (int i = 1; i <= n; ++i) {
    ReportProgress(p, double(i) / n * 100, start, "% finished.    Time spent: ");
    const int v = order[size_t(i)];
    const double dv = degree[size_t(v)];
    const uint64_t b = w.Begin(v), e = w.End(v);
    double s = 0;
    bool passes = false;
    for (uint64_t k = b; k < e; ++k) {
      const double dw = degree[size_t(w.other[k])];
      // The comparison is strict, so neither loops nor neighbours of equal degree receive mass and
      // none can flow in a circle.
      if (dw > dv) {
        s += weightedPassing ? dw : 1;
        passes = true;
      }
    }
    // A vertex with no neighbour of higher degree keeps what it has gathered; these are the
    // centres.
    if (!passes) continue;
    for (uint64_t k = b; k < e; ++k) {
      const int x = w.other[k];
      const double dw = degree[size_t(x)];
      if (dw <= dv) continue;
      // A mass of 3 passed to neighbours of degree 4 and 2 splits weighted into 3 * 4 / 6 = 2 and
      // 3 * 2 / 6 = 1, unweighted into 1.5 each. Parallel lines receive a share apiece.
      mass[size_t(x)] += weightedPassing ? mass[size_t(v)] * dw / s : mass[size_t(v)] / s;
    }
    // The mass has been moved, not copied, so the total over the vertices stays the same apart
    // from rounding.
    mass[size_t(v)] = 0;
  }
  ReportLine(p, RealToText(100, 7, 2) + "% finished.");
  const std::string a(1, weightedStart ? 'w' : 'u'), b(1, weightedPassing ? 'w' : 'u');
  result->vsebina = IntToText(result->oznaka_tabele) + ". Centers in N" + IntToText(net.oznaka_tabele) + " [" + a +
                    "," + b + " ] (" + IntToText(n) + ")";
  AppendToLog(p,
              "V " + IntToText(result->oznaka_tabele) + " CENTERS " + IntToText(net.oznaka_tabele) + " " + a + " " + b);
  EndReport(p);
}

// ---------------------------------------------------------------- diffusion

bool ComputeDiffusionPartition(Program& p) {
  const Network* net = p.nets.CurrentNetwork;
  const vec* thresholds = p.Vectors.CurrentVector;
  const skupina* seed = p.Clusters.CurrentCluster;
  if (!net || !thresholds || !seed || thresholds->dimen != net->dimen || seed->k == nullptr) {
    ShowWarning(p.dialogs, "Network, Vector (of equal size) and nonempty Cluster needed!");
    return false;
  }
  const int n = net->dimen;
  std::vector<int> members;
  // The cluster is a circular list entered through seed->k. Stepping first and stopping on return
  // visits seed->k last, and works for a single member too.
  kazstack e = seed->k;
  do {
    e = e->nasl;
    // Members are checked before the partition exists, because they index its entries and a
    // failure must leave nothing behind.
    if (e->id < 1 || e->id > n) {
      p.dialogs.Information("Value in Cluster: " + IntToText(e->id) + " larger than dimension of network!");
      return false;
    }
    members.push_back(e->id);
  } while (e != seed->k);

  BeginReport(p, "Diffusion Partition");
  kazclu part = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  std::vector<int>& step = part->p;
  std::vector<int> frontier;
  for (int v : members)
    if (step[size_t(v)] == 0) {
      step[size_t(v)] = 1;
      frontier.push_back(v);
    }
  std::vector<int> indeg;
  CountDegrees(*net, indeg, DirIn);
  LineWalks out;
  CollectNeighbours(*net, DirOut, out);
  // The counts in adopted build up over the rounds, while touchedMark holds the last round that
  // reached x, so that x is listed once per round.
  std::vector<int> adopted(size_t(n) + 1, 0), touchedMark(size_t(n) + 1, 0), touched, next;
  int round = 1;
  for (bool firstRound = true; !frontier.empty(); firstRound = false) {
    touched.clear();
    for (int u : frontier)
      for (uint64_t k = out.Begin(u); k < out.End(u); ++k) {
        const int x = out.other[k];
        ++adopted[size_t(x)];
        if (touchedMark[size_t(x)] != round) {
          touchedMark[size_t(x)] = round;
          touched.push_back(x);
        }
      }
    // Advanced between spreading and testing: the seeds have step 1, and the first vertices to
    // follow get step 2.
    ++round;
    // A vertex whose count did not change in this round was tested with the same share before; in the
    // first round every vertex is tested once.
    next.clear();
    // With 4 in-lines and a threshold of 0.5, one adopting line gives 0.25 and is not enough,
    // while a second gives 0.5 and is. Vertices adopting in this round affect the counts only in
    // the next.
    const auto test = [&](int x) {
      if (step[size_t(x)] == 0 && indeg[size_t(x)] > 0 &&
          double(adopted[size_t(x)]) / indeg[size_t(x)] >= thresholds->p[size_t(x)]) {
        step[size_t(x)] = round;
        next.push_back(x);
      }
    };
    // Testing all vertices once lets those with a threshold of 0 or less adopt even if no line
    // from an adopter reaches them.
    if (firstRound)
      for (int x = 1; x <= n; ++x) test(x);
    else
      for (int x : touched) test(x);
    // The new adopters become the next frontier, so a vertex spreads once; a round without new
    // adopters ends the loop, and the rest keep step 0.
    frontier.swap(next);
  }
  part->vsebina = IntToText(part->oznaka_tabele) + ". Diffusion partition of N" + IntToText(net->oznaka_tabele) +
                  " according to V" + IntToText(thresholds->oznaka_tabele) + " and Cluster" +
                  IntToText(seed->oznaka_tabele) + " (" + IntToText(n) + ")";
  AppendToLog(p, "C " + IntToText(part->oznaka_tabele) + " DIFFUS " + IntToText(net->oznaka_tabele) + " " +
                     IntToText(thresholds->oznaka_tabele) + " " + IntToText(seed->oznaka_tabele) + " (" + IntToText(n) +
                     ")");
  EndReport(p);
  return true;
}

}  // namespace tulvo
