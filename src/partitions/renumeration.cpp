/*
 * Reorders vertices by moving each towards the average position of its neighbours, and merges the
 * vertices of each class into one. The reordering alternates two arrays: position (place by
 * vertex) feeds the averages and the criterion, while order (vertex by place) comes from sorting
 * the averages and is inverted back into position, the result's own storage. The merging checks
 * every class before it makes a network, then carries over lines and vertex records.
 */
#include "partitions/renumeration.h"

#include <algorithm>
#include <vector>

#include "analysis/cores.h"
#include "analysis/walks.h"
#include "model/heapsort.h"
#include "model/logline.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/report.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

namespace {


// The sum over the list of all lines, in its order, of the squared position differences of the ends.
double Criterion(const Network& net, const std::vector<int>& position) {
  double s = 0;
  ForEachLine(net, [&](LineRef, const Line& L) {
    // Line values play no part: ends at places 2 and 5 add 9, and a loop adds 0.
    const double d = double(position[size_t(L.i)]) - double(position[size_t(L.j)]);
    s += d * d;
  });
  return s;
}

std::string StepLine(int step, double s) { return IntToTextWidth(step, 11) + " " + RealToText(s, 20, 0); }

}  // namespace

void MakeREnumerationPermutation(Program& p, int maxSteps, bool weighted) {
  const Network& net = *p.nets.CurrentNetwork;
  const clu1& start = *p.Partitions.CurrentPermutation;
  const int n = start.dimen;
  const int startNumber = start.oznaka_tabele;
  // Copied before NewPartition makes the result the current permutation; start is not read after
  // this.
  std::vector<int> startValues(start.p.begin(), start.p.end());
  kazclu result = NewPartition(p, p.Partitions.PermutationList, p.Partitions.CurrentPermutation, n, false);
  std::vector<int>& position = result->p;
  for (int v = 1; v <= n; ++v) position[size_t(v)] = startValues[size_t(v)];

  // The other ends of each vertex's lines in the direction (a loop gives the vertex itself); the sums
  // below are of whole numbers, so their order does not change them.
  LineWalks w;
  CollectNeighbours(net, p.nets.DirectionMode, w);
  std::vector<int> degree;
  // Degrees count lines in all directions, even when the walks in w follow only one.
  CountDegrees(net, degree, DirAll);
  degree.resize(size_t(n) + 1, 0);
  std::vector<double> average(size_t(n) + 1, 0.0);
  std::vector<int> order(size_t(n) + 1, 0);

  double s = Criterion(net, position);
  ReportLine(p, "Start value " + RealToText(s, 20, 0));
  // Lets the first round run whatever the start value. The round that fails to lower the sum ends
  // the loop, and its order stays in the result.
  double previous = InfiniteReal;
  int step = 0;
  while (step < maxSteps && previous > s) {
    for (int v = 1; v <= n; ++v) {
      const uint64_t b = w.Begin(v), e = w.End(v);
      if (!weighted) {
        // The vertex's own place is one of the terms: place 2 with neighbours at 3 and 7 gives (2
        // + 3 + 7) / 3 = 4. Without neighbours it keeps its place as average.
        double sum = position[size_t(v)];
        for (uint64_t k = b; k < e; ++k) sum += position[size_t(w.other[k])];
        average[size_t(v)] = sum / double(1 + (e - b));
      } else {
        // Place 6 with degree 1 and one neighbour at place 2 with degree 3 give (6 + 6) / 4 = 3.
        double sum = double(degree[size_t(v)]) * double(position[size_t(v)]);
        double weight = degree[size_t(v)];
        for (uint64_t k = b; k < e; ++k) {
          const int u = w.other[k];
          sum += double(degree[size_t(u)]) * double(position[size_t(u)]);
          weight += degree[size_t(u)];
        }
        average[size_t(v)] = weight > 0 ? sum / weight : 0.0;
      }
    }
    // Sorting waits until all averages are taken, so every vertex in a round is averaged over the
    // same old positions.
    SortRealsAscending(average, order, n);
    InvertPermutation(order, position, n);
    ++step;
    const double next = Criterion(net, position);
    if (step % 10 == 0) ReportLine(p, StepLine(step, next));
    previous = s;
    s = next;
  }
  ReportLine(p, " ");
  ReportLine(p, StepLine(step, s));
  const int k = result->oznaka_tabele;
  const std::string tail = IntToText(net.oznaka_tabele) + " according to P" + IntToText(startNumber) + " [" +
                           IntToText(maxSteps) + "] (" + IntToText(n) + ")";
  result->vsebina = IntToText(k) + ". R-Enum (" + (weighted ? "weighted" : "unweighted") + ") of N" + tail;
  AppendToLog(p, "P " + IntToText(k) + (weighted ? " RENUMW " : " RENUM ") + IntToText(net.oznaka_tabele) + " " +
                     IntToText(startNumber) + " [" + IntToText(maxSteps) + "] (" + IntToText(n) + ")");
}

bool IdentifyByPartition(Program& p) {
  Network& old = *p.nets.CurrentNetwork;
  const clu1& part = *p.Partitions.CurrentPartition;
  const int n = old.dimen;
  int largest = 1;
  for (int v = 1; v <= n; ++v) {
    const int c = part.p[size_t(v)];
    if (c <= 0 || c > n) return false;
    largest = std::max(largest, c);
  }
  const std::vector<int> cls(part.p.begin(), part.p.end());
  Network* made = nullptr;
  NewNetwork(p.nets, made, largest, 0);
  Network& t = *made;
  ClearNetworkVertexArrays(p.nets, t);
  t.mulnet = old.mulnet;
  if (old.l) {
    auto carry = [&](const Line& L) {
      const int tail = L.smer ? L.i : L.j, head = L.smer ? L.j : L.i;
      AddLine(t, cls[size_t(tail)], cls[size_t(head)], L.k, L.nnum, L.val, L.edge, {}, L.opis);
    };
    // The last line first, then from the first line on up to the one before the last.
    carry(old.line(old.l));
    for (LineRef e = old.line(old.l).nextl; e != old.l; e = old.line(e).nextl) carry(old.line(e));
  }
  if (t.HasVertexData()) {
    if (old.HasVertexData()) {
      // Gives a class without members the record of the vertex with its number, which exists
      // because largest is at most n here.
      for (int c = 1; c <= largest; ++c) t.vd[size_t(c)] = old.vd[size_t(c)];
      // Runs downwards so that the lowest member writes last: with classes 2, 1, 2, class 2 takes
      // vertex 3's record, then vertex 1's.
      for (int v = n; v >= 1; --v) t.vd[size_t(cls[size_t(v)])] = old.vd[size_t(v)];
    } else {
      MakeDefaultVertices(p.nets, t, "");
    }
  }
  const int k = t.oznaka_tabele;
  t.vsebina = IntToText(k) + ". Identifying N" + IntToText(old.oznaka_tabele) + " according to C" +
              IntToText(part.oznaka_tabele) + " (" + IntToText(largest) + ")";
  AppendToLog(p, "N " + IntToText(k) + " IDENT " + IntToText(old.oznaka_tabele) + " " + IntToText(part.oznaka_tabele) +
                     " (" + IntToText(largest) + ")");
  p.nets.CurrentNetwork = &t;
  return true;
}

}  // namespace tulvo
