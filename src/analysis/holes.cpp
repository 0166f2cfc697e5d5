#include "analysis/holes.h"

#include <algorithm>
#include <unordered_set>

#include "analysis/centrality.h"
#include "model/logline.h"
#include "model/netcopy.h"
#include "model/report.h"
#include "model/text.h"
#include "model/vector.h"
#include "run/program.h"

namespace tulvo {

namespace {


uint64_t PairKey(int tail, int head) { return (uint64_t(uint32_t(tail)) << 32) | uint32_t(head); }

void SweepProgress(Program& p, int64_t done, int n, double start) {
  ReportLine(p, RealToText(double(done) / (2.0 * n) * 100, 7, 2) + "% finished. Time spent: " +
                    FormatElapsed(p.clock.Now() - start).substr(0, 50));
}

// Every tie becomes a pair of opposite arcs: edges are halved, an arc without its opposite gets one of
// value 0, edges are split into two arcs, parallel arcs are merged by summing, loops go.
void PrepareStrengths(Program& p, Network*& net) {
  std::vector<LineRef> original;
  std::unordered_set<uint64_t> arcs;
  arcs.reserve(net->LineCount() * 2 + 1);
  ForEachLine(*net, [&](LineRef e, const Line& L) {
    original.push_back(e);
    if (!L.edge) {
      int t, h;
      GetArcEnds(L, t, h);
      arcs.insert(PairKey(t, h));
    }
  });
  // The added arcs come after the original ones in the list of all lines; their opposite exists.
  for (LineRef e : original) {
    Line& L = net->line(e);
    if (L.edge) {
      L.val /= 2;
      continue;
    }
    int t, h;
    GetArcEnds(L, t, h);
    if (arcs.insert(PairKey(h, t)).second) AddLine(*net, h, t, 1, 1, 0.0, false);
  }
  SplitEdgesIntoArcs(*net, true);
  PurgeLoopsOrMultipleLines(p, net, false, SumValues);
  PurgeLoopsOrMultipleLines(p, net, true, SumValues);
}

}  // namespace

void ComputeStructuralHoles(Program& p) {
  Network* input = p.nets.CurrentNetwork;
  const int n = input->dimen;
  const int inputNumber = input->oznaka_tabele;
  std::vector<uint8_t> hasLine(size_t(n) + 1, 0);
  ForEachLine(*input, [&](LineRef, const Line& L) { hasLine[size_t(L.i)] = hasLine[size_t(L.j)] = 1; });

  Network* prop = input;
  CopyNetwork(p.nets, prop, 0, true);
  p.nets.CurrentNetwork = prop;
  PrepareStrengths(p, prop);
  p.nets.CurrentNetwork = prop;

  BeginReport(p, "Structural Holes");
  const double start = p.clock.Now();
  Network* dyadic = prop;
  CopyNetwork(p.nets, dyadic, 0, true);
  p.nets.CurrentNetwork = dyadic;
  // The copy holds the lines in the order of the list of all lines: its k-th line is the twin of the
  // k-th line of the first network.
  std::vector<LineRef> twin(prop->PoolSize(), NoLine);
  {
    std::vector<LineRef> mine;
    ForEachLine(*prop, [&](LineRef e, const Line&) { mine.push_back(e); });
    size_t k = 0;
    ForEachLine(*dyadic, [&](LineRef e, const Line&) { twin[mine[k++]] = e; });
  }
  kazvec result = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, n);
  std::vector<double>& total = result->p;
  ForEachLine(*dyadic, [&](LineRef, const Line& L) {
    total[size_t(L.i)] += L.val;
    total[size_t(L.j)] += L.val;
  });

  LineWalks pOut, pIn, dAll;
  CollectLineWalks(*prop, DirOut, WalkOrder::AtPointer, true, pOut);
  CollectLineWalks(*prop, DirIn, WalkOrder::AtPointer, true, pIn);
  CollectLineWalks(*dyadic, DirAll, WalkOrder::AtPointer, true, dAll);
  std::vector<double> scratch(size_t(n) + 1, 0.0);
  std::vector<int32_t> touched;
  std::vector<uint8_t> undefined(size_t(n) + 1, 0);

  // First sweep: p(i, j) = (z(i, j) + z(j, i)) / total(i) on the arcs of the first network.
  for (int i = 1; i <= n; ++i) {
    for (uint64_t k = dAll.Begin(i); k < dAll.End(i); ++k) {
      const int x = dAll.other[k];
      if (scratch[size_t(x)] == 0) touched.push_back(x);
      scratch[size_t(x)] += dyadic->line(dAll.line[k]).val;
    }
    for (uint64_t k = pOut.Begin(i); k < pOut.End(i); ++k) {
      Line& L = prop->line(pOut.line[k]);
      if (total[size_t(i)] == 0) {
        L.val = kMissingValue;
        undefined[size_t(i)] = 1;
      } else {
        L.val = scratch[size_t(pOut.other[k])] / total[size_t(i)];
      }
    }
    for (int32_t x : touched) scratch[size_t(x)] = 0;
    touched.clear();
    if (i % 20000 == 0) SweepProgress(p, i, n, start);
  }

  // The arcs q -> j of the first network by tail, ordered by head, each with its place among the input
  // arcs of j: an arc i -> j looks up its two-step paths from whichever side is smaller.
  BigArray<uint64_t> byTail(size_t(n) + 2, 0);
  for (int j = 1; j <= n; ++j)
    for (uint64_t k = pIn.Begin(j); k < pIn.End(j); ++k) ++byTail[size_t(pIn.other[k]) + 1];
  for (int v = 1; v <= n; ++v) byTail[size_t(v) + 1] += byTail[size_t(v)];
  struct Step {
    int32_t head;
    uint32_t place;  // position among the input arcs of head
    double value;    // p(tail, head)
  };
  BigArray<Step> steps(byTail[size_t(n) + 1]);
  {
    BigArray<uint64_t> fill(byTail.begin(), byTail.end());
    for (int j = 1; j <= n; ++j)
      for (uint64_t k = pIn.Begin(j); k < pIn.End(j); ++k)
        steps[fill[size_t(pIn.other[k])]++] = {j, uint32_t(k - pIn.Begin(j)), prop->line(pIn.line[k]).val};
  }
  std::vector<std::pair<uint32_t, double>> terms;

  // Second sweep: c(i, j) before squaring = p(i, j) + the sum over q of p(i, q) p(q, j), added in the
  // order of the input arcs of j.
  std::vector<int32_t> seenAt(size_t(n) + 1, 0);
  for (int i = 1; i <= n; ++i) {
    for (uint64_t k = pOut.Begin(i); k < pOut.End(i); ++k) {
      const int q = pOut.other[k];
      if (seenAt[size_t(q)] != i) {
        seenAt[size_t(q)] = i;
        touched.push_back(q);
      }
      scratch[size_t(q)] += prop->line(pOut.line[k]).val;
    }
    for (uint64_t k = pOut.Begin(i); k < pOut.End(i); ++k) {
      const int j = pOut.other[k];
      double c = prop->line(pOut.line[k]).val;
      const uint64_t inCount = pIn.End(j) - pIn.Begin(j);
      if (inCount <= touched.size() * 4) {
        for (uint64_t q = pIn.Begin(j); q < pIn.End(j); ++q)
          c += scratch[size_t(pIn.other[q])] * prop->line(pIn.line[q]).val;
      } else {
        // Only the q next to i add anything but 0: their terms, in the order of the input arcs of j.
        terms.clear();
        for (int32_t q : touched) {
          const Step* b = steps.data() + byTail[size_t(q)];
          const Step* e = steps.data() + byTail[size_t(q) + 1];
          const Step* at = std::lower_bound(b, e, j, [](const Step& s, int head) { return s.head < head; });
          for (; at != e && at->head == j; ++at) terms.emplace_back(at->place, scratch[size_t(q)] * at->value);
        }
        std::sort(terms.begin(), terms.end());
        for (const auto& t : terms) c += t.second;
      }
      dyadic->line(twin[pOut.line[k]]).val = undefined[size_t(i)] ? kMissingValue : c;
    }
    for (int32_t x : touched) scratch[size_t(x)] = 0;
    touched.clear();
    if (i % 20000 == 0) SweepProgress(p, int64_t(i) + n, n, start);
  }

  std::fill(total.begin(), total.end(), 0.0);
  ForEachLine(*dyadic, [&](LineRef, Line& L) {
    int t, h;
    GetArcEnds(L, t, h);
    if (undefined[size_t(t)]) return;
    L.val = L.val * L.val;
    total[size_t(t)] += L.val;
  });
  ReportLine(p, RealToText(100, 7, 2) + "% finished.");
  for (int v = 1; v <= n; ++v) {
    if (undefined[size_t(v)]) total[size_t(v)] = kMissingValue;
    if (!hasLine[size_t(v)]) total[size_t(v)] = 1;
  }
  const std::string tail = IntToText(inputNumber) + " (" + IntToText(n) + ")";
  prop->vsebina = IntToText(prop->oznaka_tabele) + ". Proportional strength network of N" + tail;
  dyadic->vsebina = IntToText(dyadic->oznaka_tabele) + ". Dyadic constraint in N" + tail;
  result->vsebina = IntToText(result->oznaka_tabele) + ". Aggregate constraint in N" + tail;
  AppendToLog(
      p, "V " + IntToText(result->oznaka_tabele) + " STRHOLES " + IntToText(inputNumber) + " (" + IntToText(n) + ")");
  EndReport(p);
}

}  // namespace tulvo
