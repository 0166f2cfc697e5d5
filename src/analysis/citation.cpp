/*
 * Weighs the arcs and vertices of an acyclic network by the paths running through them, then
 * traces the heaviest route. ComputeCitationWeights sorts the vertices with OrderTopologically and
 * passes that order to CountPaths, which fills the forward counts F, the backward counts B and the
 * total T. An arc weighs F of its tail times B of its head, a vertex F times B, both then
 * normalised. The order must exist before the counting, and the counts must prove finite before a
 * copy, vector or partition is made. The main path comes last because it reads the finished line
 * values.
 */
#include "analysis/citation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "analysis/walks.h"
#include "model/netcopy.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "model/vector.h"
#include "run/program.h"
#include "run/sessionlog.h"

namespace tulvo {

namespace {


// The progress line of the passes: the share with 2 decimals, the time since the start, cut to 50.
void ProgressLine(Program& p, double share, double start) {
  // The share arrives as a fraction of 1 and is turned into percent here.
  std::string line = RealToText(share * 100, 5, 2) + "% finished. Time spent: " + FormatElapsed(p.clock.Now() - start);
  if (line.size() > 50) line.resize(50);
  ReportLine(p, line);
}

// A weight, or the missing value where it is undefined (a zero divisor) or beyond the range of a real.
double Weight(long double x) {
  // Narrowing to double can itself produce infinity: 1e400 fits an 80-bit long double but not a
  // double, so such a weight is stored as missing.
  const double d = double(x);
  return std::isfinite(d) ? d : kMissingValue;
}

}  // namespace

const char* CitationMethodText(int method) {
  return method == 0 ? "SPC" : method == 1 ? "SPLC" : "SPNP";
}

const char* CitationSuffix(int normalisation) {
  switch (normalisation) {
    case 0: return " [flow]";
    case 1: return " [logs]";
    case 2: return " [counters]";
    default: return " [max]";
  }
}

namespace {

// The passes over the walks of the out-arcs and in-arcs (the network acyclic, so every line an arc).
bool CountPaths(const LineWalks& out, const LineWalks& in, int n, const std::vector<int>& order, int method,
                std::vector<long double>& F, std::vector<long double>& B, long double& T) {
  // Slot 0 stays unused, as vertices count from 1. For the chain 1 to 2 to 3, SPC gives F = 1, 1,
  // 1, B = 1, 1, 1 and T = 1. SPLC gives F = 1, 2, 3, the same B and T = 1 + 3 = 4. SPNP gives F =
  // 1, 2, 3, B = 3, 2, 1 and T = 1 + 3 + 1 + 2 = 7.
  F.assign(size_t(n) + 1, 0);
  B.assign(size_t(n) + 1, 0);
  T = method == 0 ? 0 : 1;
  for (int i = 1; i <= n; ++i) {
    const int v = order[size_t(i)];
    const bool hasIn = in.End(v) > in.Begin(v), hasOut = out.End(v) > out.Begin(v);
    // With SPC a path can begin only at a vertex without in-arcs; with the other methods a path
    // begins at each vertex, in addition to those arriving.
    if (method != 0 || !hasIn) F[size_t(v)] += 1;
    // An isolated vertex has neither in-arcs nor out-arcs and is kept out of T, since no arc
    // carries its path.
    if (!hasOut && hasIn) T += F[size_t(v)];
    // F of v is final at this point because its predecessors stand earlier in the order. Parallel
    // arcs are separate entries of the walk, so each of them passes f on.
    const long double f = F[size_t(v)];
    for (uint64_t e = out.Begin(v); e < out.End(v); ++e) F[size_t(out.other[e])] += f;
  }
  // The mirror of the forward pass: in reverse order the successors of v have already handed over
  // their counts when v is reached.
  for (int i = n; i >= 1; --i) {
    const int v = order[size_t(i)];
    const bool hasOut = out.End(v) > out.Begin(v);
    if (method == 2 || !hasOut) B[size_t(v)] += 1;
    const long double b = B[size_t(v)];
    for (uint64_t e = in.Begin(v); e < in.End(v); ++e) B[size_t(in.other[e])] += b;
  }
  if (method == 2)
    for (int v = 1; v <= n; ++v)
      if (out.End(v) > out.Begin(v)) T += F[size_t(v)];
  // Infinity survives the additions, so one check after the passes is enough. Finite F and B can
  // still have a product that is out of range; Weight catches that case.
  for (int v = 1; v <= n; ++v)
    if (!std::isfinite(F[size_t(v)]) || !std::isfinite(B[size_t(v)])) return false;
  return std::isfinite(T);
}

// The topological order as SortTopologically makes it: first the vertices without in-lines in increasing
// number, then each vertex once all its in-lines have been passed, following the out-walks. False when a
// vertex was never reached (a cycle, an edge or a loop).
bool OrderTopologically(const LineWalks& out, const LineWalks& in, int n, std::vector<int>& order) {
  std::vector<uint32_t> indeg(size_t(n) + 1, 0);
  for (int v = 1; v <= n; ++v) indeg[size_t(v)] = uint32_t(in.End(v) - in.Begin(v));
  // The order doubles as the queue: head reads the entries that tail has appended, starting from
  // slot 1.
  order.assign(size_t(n) + 1, 0);
  int tail = 0;
  for (int v = 1; v <= n; ++v)
    if (indeg[size_t(v)] == 0) order[size_t(++tail)] = v;
  for (int head = 1; head <= tail; ++head) {
    const int v = order[size_t(head)];
    for (uint64_t e = out.Begin(v); e < out.End(v); ++e) {
      const int x = out.other[e];
      // In-lines are counted per line, so x is appended once, when the last of its parallel arcs
      // has been passed.
      if (--indeg[size_t(x)] == 0) order[size_t(++tail)] = x;
    }
  }
  return tail == n;
}

}  // namespace

bool CountSearchPaths(const Network& net, const std::vector<int>& order, int method, std::vector<long double>& F,
                      std::vector<long double>& B, long double& T) {
  LineWalks out, in;
  CollectLineWalks(net, DirOut, WalkOrder::AtPointer, false, out);
  CollectLineWalks(net, DirIn, WalkOrder::AtPointer, false, in);
  return CountPaths(out, in, net.dimen, order, method, F, B, T);
}

CitationResult ComputeCitationWeights(Program& p, int method, int normalisation, bool makeCopy) {
  const double start = p.clock.Now();
  Network* source = p.nets.CurrentNetwork;
  const int n = source->dimen;
  // The walks of the arcs serve the order, both passes and the main path.
  LineWalks out, in;
  // The out-walks also carry the line references, which the main path needs to reach the value of
  // each arc.
  CollectLineWalks(*source, DirOut, WalkOrder::AtPointer, true, out);
  CollectLineWalks(*source, DirIn, WalkOrder::AtPointer, false, in);
  std::vector<int> order;
  if (!OrderTopologically(out, in, n, order)) return CitationResult::NotAcyclic;
  // A vertex of level 1 is one without in-arcs.
  auto levelOne = [&](int v) { return in.End(v) == in.Begin(v); };
  // Taken before a copy can become current, so that the names and the log refer to the input
  // network.
  const int N = source->oznaka_tabele;
  std::vector<long double> F, B;
  long double T = 0;
  const bool counted = CountPaths(out, in, n, order, method, F, B, T);
  // The progress of the two passes, at the points where the passes report.
  for (int i = 1000000; i <= n; i += 1000000) ProgressLine(p, double(i / 2) / n, start);
  // The shares follow from n alone: for n = 1,000,000 the first loop writes 50%, and this one goes
  // from 55% to 100% in steps of 5%.
  for (int k = 100000; k <= n; k += 100000) ProgressLine(p, double(k / 2 + n / 2) / n, start);
  if (!counted) {
    ShowWarning(p.dialogs, "Too many paths: the numbers of paths are too large to be computed!");
    return CitationResult::TooManyPaths;
  }
  if (makeCopy) CopyNetwork(p.nets, p.nets.CurrentNetwork, 0, true);
  // Must follow the copying, which changes the current network; source keeps pointing to the
  // network the walks were collected from.
  Network& net = *p.nets.CurrentNetwork;
  const bool hasLines = net.LineCount() > 0;

  kazvec weights = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, n);
  // Adding logarithms avoids forming the product F times B, which could overflow. F and B are at
  // least 1, so no logarithm is negative.
  if (normalisation == 1) {
    if (hasLines) {
      long double M = -LDBL_MAX;
      ForEachLine(net, [&](LineRef, Line& l) {
        int t, h;
        GetArcEnds(l, t, h);
        const long double x = std::log10(F[size_t(t)]) + std::log10(B[size_t(h)]);
        l.val = double(x);
        if (x > M) M = x;
      });
      // M is 0 when each arc has F times B equal to 1, and the quotient would be undefined.
      // Otherwise an arc with product 100 against a largest product of 10000 gets 2 / 4 = 0.5.
      ForEachLine(net, [&](LineRef, Line& l) { l.val = M != 0 ? Weight(l.val / M) : kMissingValue; });
      ReportLine(p, "Weights of arcs logged and normalized by: " + RealToText(double(M), 0, 20));
    }
    long double W = -LDBL_MAX;
    for (int v = 1; v <= n; ++v) {
      const long double x = std::log10(F[size_t(v)]) + std::log10(B[size_t(v)]);
      weights->p[size_t(v)] = double(x);
      if (x > W) W = x;
    }
    for (int v = 1; v <= n; ++v)
      weights->p[size_t(v)] = W != 0 ? Weight(weights->p[size_t(v)] / W) : kMissingValue;
    ReportLine(p, "Weights of vertices logged and normalized by: " + RealToText(n > 0 ? double(W) : 0.0, 0, 20));
  } else {
    // A divisor of 1 leaves the raw counts, which the maximum normalisation then rescales in a
    // second pass.
    if (normalisation == 2 || normalisation == 3) T = 1;
    // Dividing by T before multiplying keeps the intermediate value small under flow
    // normalisation. T is 0 for SPC on a network without arcs, and the weights are then missing.
    auto weigh = [&](long double f, long double b) { return T != 0 ? Weight(f / T * b) : kMissingValue; };
    if (hasLines) {
      double M = -DBL_MAX;
      ForEachLine(net, [&](LineRef, Line& l) {
        int t, h;
        GetArcEnds(l, t, h);
        l.val = weigh(F[size_t(t)], B[size_t(h)]);
        if (l.val > M) M = l.val;
      });
      if (normalisation == 3) {
        ForEachLine(net, [&](LineRef, Line& l) { l.val = M != 0 ? Weight((long double)l.val / M) : kMissingValue; });
        ReportLine(p, "Weights of arcs normalized by: " + RealToText(M, 0, 0));
      } else if (normalisation == 0) {
        ReportLine(p, "Weights of arcs and weights of vertices normalized by: " + RealToText(double(T), 0, 0));
      }
    }
    double W = -DBL_MAX;
    for (int v = 1; v <= n; ++v) {
      weights->p[size_t(v)] = weigh(F[size_t(v)], B[size_t(v)]);
      if (weights->p[size_t(v)] > W) W = weights->p[size_t(v)];
    }
    if (normalisation == 3) {
      for (int v = 1; v <= n; ++v)
        weights->p[size_t(v)] = W != 0 ? Weight((long double)weights->p[size_t(v)] / W) : kMissingValue;
      ReportLine(p, "Weights of vertices normalized by: " + RealToText(n > 0 ? W : 0.0, 0, 0));
    }
  }

  // The main path: from all start vertices at once, then from each vertex on the path in order. The copy's
  // lines stand in its list in the order of the source's, so a source line's position finds its copy.
  kazclu path = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  {
    // The walks hold references into the source, while the weights stand in the copy. A source
    // line that is third in the list gets position 2 and is replaced by lines[2], the third line
    // of the copy.
    if (&net != source) {
      std::vector<uint32_t> position(source->PoolSize(), 0);
      uint32_t k = 0;
      ForEachLine(*source, [&](LineRef e, const Line&) { position[e] = k++; });
      std::vector<LineRef> lines;
      lines.reserve(k);
      ForEachLine(net, [&](LineRef e, const Line&) { lines.push_back(e); });
      for (uint64_t e = 0; e < out.line.size(); ++e) out.line[e] = lines[position[out.line[e]]];
    }
    // The start vertices fill the front of the order and compete as one group: with best arcs of
    // 0.6 and 0.4, only the 0.6 arc is followed. Each later vertex forms a group of its own, and
    // by then its path mark has been settled by its predecessors.
    int pos = 1;
    while (pos <= n) {
      int end = pos + 1;
      if (levelOne(order[size_t(pos)]))
        while (end <= n && levelOne(order[size_t(end)])) ++end;
      double C = -DBL_MAX;
      for (int k = pos; k < end; ++k) {
        const int v = order[size_t(k)];
        if (!levelOne(v) && path->p[size_t(v)] != 1) continue;
        for (uint64_t e = out.Begin(v); e < out.End(v); ++e) C = std::max(C, net.line(out.line[e]).val);
      }
      for (int k = pos; k < end; ++k) {
        const int v = order[size_t(k)];
        if (!levelOne(v) && path->p[size_t(v)] != 1) continue;
        for (uint64_t e = out.Begin(v); e < out.End(v); ++e) {
          Line& l = net.line(out.line[e]);
          // The exact comparison works because C was read from these same stored values. Ties are
          // all followed, so the main path can branch.
          if (l.val == C) {
            l.k = 2;
            path->p[size_t(v)] = 1;
            path->p[size_t(out.other[e])] = 1;
          }
        }
      }
      pos = end;
    }
  }
  Network* mainPath = nullptr;
  // Class 1 holds the path vertices. Two of them may also be joined by an arc that was not
  // followed, so arcs carry their own mark; the 2 given to DeleteMarkedLines must match the one
  // set above.
  ExtractClustersToNetwork(p.nets, net, mainPath, path->p, "[1]", true);
  DeleteMarkedLines(*mainPath, 2);

  const std::string method_ = CitationMethodText(method);
  AppendToLog(p, "V " + IntToText(weights->oznaka_tabele) + " CIT" + method_ + " " + IntToText(N) + " " +
                     IntToText(normalisation) + " " + (makeCopy ? "1" : "0") + " (" + IntToText(n) + ")");
  const std::string tail = method_ + CitationSuffix(normalisation) + " of N" + IntToText(N) + " (";
  weights->vsebina = IntToText(weights->oznaka_tabele) + ". Citation weights " + tail + IntToText(n) + ")";
  path->vsebina = IntToText(path->oznaka_tabele) + ". Vertices on Main path " + tail + IntToText(n) + ")";
  // Without makeCopy this renames the input network, whose line values have been overwritten too.
  net.vsebina = IntToText(net.oznaka_tabele) + ". Citation weights " + tail + IntToText(n) + ")";
  mainPath->vsebina = IntToText(mainPath->oznaka_tabele) + ". Main path " + tail + IntToText(mainPath->dimen) + ")";
  return CitationResult::Done;
}

}  // namespace tulvo
