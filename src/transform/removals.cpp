#include "transform/removals.h"

#include <algorithm>
#include <vector>

#include "analysis/walks.h"
#include "model/netcopy.h"
#include "model/network.h"
#include "model/report.h"
#include "model/state.h"
#include "model/text.h"
#include "run/program.h"
#include "transform/frame.h"

namespace tulvo {

namespace {

// PurgeLoopsOrMultipleLines for multiple lines, with the same rules and report, reading every vertex's
// lines from the compact walks of the analyses instead of following its list line by line: of each group
// of parallel lines (same ends, relation, direction and kind) the one that comes first in the insertion
// order of its smaller end survives and takes the merged value; an arc beside an edge of the same ends
// and relation goes; opposite arcs stay. Only lines of the same ends and relation are ever compared, so
// each vertex's lines are grouped by the other end and relation and compared within the group in order.
bool PurgeMultipleLines(Program& p, Network& net, int mode) {
  BeginReport(p, "Removing multiple lines");
  const double start = p.clock.Now();
  if (mode == NumberOfLines || mode == SingleLine) ForEachLine(net, [](LineRef, Line& L) { L.val = 1; });
  LineWalks w;
  CollectLineWalks(net, DirAll, WalkOrder::InOrder, true, w);
  std::vector<ParallelLine> buf;
  bool marked = false;
  const int n = net.dimen;
  for (int v = 1; v <= n; ++v) {
    const uint64_t b = w.Begin(v), end = w.End(v);
    if (b == end) continue;
    ReportProgress(p, double(v) / double(n) * 100.0, start);
    if (end - b < 2) continue;
    buf.clear();
    for (uint64_t k = b; k < end; ++k) {
      if (k + 8 < end) __builtin_prefetch(&net.line(w.line[k + 8]));
      if (w.other[k] < v) continue;  // v is not the smaller end
      const Line& L = net.line(w.line[k]);
      buf.push_back({L.j, L.nnum, uint32_t(k - b), w.line[k]});
    }
    if (buf.size() < 2) continue;
    if (MergeParallelLines(net, buf, mode)) marked = true;
  }
  ReportLine(p, RealToText(100, 7, 2) + "% finished.");
  if (marked) DeleteMarkedLines(net, 1);
  EndReport(p);
  return marked;
}

}  // namespace

bool RemoveLoopsOrMultipleLines(Program& p, Network*& net, bool makeNew, bool loops, int mode, bool log) {
  const int a = BeginTransform(p, net, makeNew);
  const bool deleted = loops ? PurgeLoopsOrMultipleLines(p, net, true, mode) : PurgeMultipleLines(p, *net, mode);
  static const char* const kModes[] = {"SUM", "NUM", "MIN", "MAX", "Single Line"};
  static const char* const kKeywords[] = {"SIMPLS", "SIMPLD", "SIMPLMIN", "SIMPLMAX", "SIMPLSINGLE"};
  const int m = mode >= 1 && mode <= 5 ? mode - 1 : 0;
  if (deleted) SetTransformTitle(*net, a, loops ? "Deleted loops in N" : std::string("Simplification (") + kModes[m] + ") of N");
  if ((deleted || !makeNew) && log) LogTransform(p, *net, loops ? "DLOOPS" : kKeywords[m], a);
  if (!deleted && makeNew) DisposeNetwork(p.nets, net, false);
  return deleted;
}

void RemoveAllEdgesOrArcs(Program& p, Network*& net, bool makeNew, bool edges, bool log) {
  const int a = BeginTransform(p, net, makeNew);
  bool marked = false;
  ForEachLine(*net, [&](LineRef, Line& L) {
    if (L.edge == edges) {
      L.k = 0;
      marked = true;
    }
  });
  if (marked) DeleteMarkedLines(*net, 1);
  SetTransformTitle(*net, a, edges ? "Removed edges of N" : "Removed arcs of N");
  if (log) LogTransform(p, *net, edges ? "REMEDG" : "REMARC", a);
}

void RemoveLinesByValue(Program& p, bool makeNew, double lower, double upper) {
  BeginReport(p, "Removing lines");
  const int a = BeginTransform(p, p.nets.CurrentNetwork, makeNew);
  Network& net = *p.nets.CurrentNetwork;
  const bool openBelow = lower == -InfiniteReal, openAbove = upper == InfiniteReal;
  bool marked = false;
  ForEachLine(net, [&](LineRef, Line& L) {
    const double w = L.val;
    bool go;
    if (openBelow)
      go = w < upper;
    else if (openAbove)
      go = w > lower;
    else
      go = lower <= w && w <= upper;
    if (go) {
      L.k = 0;
      marked = true;
    }
  });
  if (marked) DeleteMarkedLines(net, 1);
  const std::string x = RealToText(lower, 0, 4), y = RealToText(upper, 0, 4);
  if (!openBelow && !openAbove) {
    SetTransformTitle(net, a, "Removed lines with values within interval [" + x + ", " + y + "] in N");
    LogTransform(p, net, "REMLININT", a, " " + x + " " + y);
  } else if (!openBelow) {
    SetTransformTitle(net, a, "Removed lines with values higher than " + x + " in N");
    LogTransform(p, net, "REMLINH", a, " " + x);
  } else {
    SetTransformTitle(net, a, "Removed lines with values lower than " + y + " in N");
    LogTransform(p, net, "REMLINL", a, " " + y);
  }
  EndReport(p);
}

void RemoveTriangle(Program& p, Network*& net, bool makeNew, bool upper) {
  const int a = BeginTransform(p, net, makeNew);
  bool marked = false;
  ForEachLine(*net, [&](LineRef, Line& L) {
    if (!L.edge && L.i != L.j && L.smer == upper) {
      L.k = 0;
      marked = true;
    }
  });
  if (marked) DeleteMarkedLines(*net, 1);
  FinishTransform(p, *net, a, upper ? "Removed upper triangle of N" : "Removed lower triangle of N",
                  upper ? "REMUPPER" : "REMLOWER");
}

bool KeepExtremeLinesAroundVertices(Program& p, bool makeNew, int m, int order, bool ties) {
  int total = 0;
  {
    bool edge = false;
    ForEachLine(*p.nets.CurrentNetwork, [&](LineRef, const Line& L) {
      ++total;
      edge = edge || L.edge;
    });
    if (edge) return false;
  }
  if (order != 1) order = 2;
  BeginReport(p, order == 1 ? "Sorting and removing lines with highest values"
                            : "Sorting and removing lines with lowest values");
  const int a = BeginTransform(p, p.nets.CurrentNetwork, makeNew);
  SortVertexLinesByValue(p, total, order);
  Network& net = *p.nets.CurrentNetwork;
  bool marked = false;
  if (m > 0) {
    // The output arcs of each vertex in insertion order (now by value), from the compact walks.
    LineWalks w;
    CollectLineWalks(net, DirOut, WalkOrder::InOrder, true, w);
    for (int v = 1; v <= net.dimen; ++v) {
      const uint64_t b = w.Begin(v), end = w.End(v);
      if (end - b <= uint64_t(m)) continue;
      const double kth = net.line(w.line[b + uint64_t(m) - 1]).val;
      for (uint64_t k = b + uint64_t(m); k < end; ++k) {
        Line& L = net.line(w.line[k]);
        if (!(ties && L.val == kth)) {
          L.k = 0;
          marked = true;
        }
      }
    }
  }
  if (marked) DeleteMarkedLines(net, 1);
  SetTransformTitle(net, a, std::string(order == 1 ? "Lines with Lowest " : "Lines with Highest ") + IntToText(m) +
                                " Values around Vertices in N");
  LogTransform(p, net, "REMLINVALVERT", a, " " + IntToText(m) + " " + IntToText(order) + " " + (ties ? "1" : "0"));
  EndReport(p);
  return true;
}

}  // namespace tulvo
