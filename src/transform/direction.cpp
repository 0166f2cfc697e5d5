#include "transform/direction.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <vector>

#include "analysis/walks.h"
#include "model/bulklines.h"
#include "model/netcopy.h"
#include "model/network.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "run/program.h"
#include "toolkit/parallel.h"
#include "transform/frame.h"
#include "transform/pairing.h"

namespace tulvo {

void TransposeNetwork(Program& p, Network*& net, bool makeNew) {
  const int a = BeginTransform(p, net, makeNew);
  ForEachLineInPool(*net, [](LineRef, Line& L) {
    if (!L.edge) L.smer = !L.smer;
  });
  FinishTransform(p, *net, a, "Transpose of N", "TRAN");
}

void TransposeTwoModeNetwork(Program& p, Network*& net) {
  const Network& old = *net;
  const int a = old.oznaka_tabele;
  const int n = old.dimen, rows = old.dimen2, cols = n - rows;
  Network* result = nullptr;
  NewNetwork(p.nets, result, n, cols);
  Network& t = *result;
  ClearNetworkVertexArrays(p.nets, t);
  t.mulnet = old.mulnet;
  // Rows 1..rows move behind the columns, the columns move to the front.
  auto moved = [rows, cols](int v) { return v <= rows ? v + cols : v - rows; };
  if (t.HasVertexData() && old.HasVertexData())
    for (int v = 1; v <= n; ++v) t.vd[size_t(moved(v))] = old.vd[size_t(v)];
  // Added in list order into a network without lines: the lists that adding them one by one gives.
  if (CanFillLinesInBulk(t, old.LineCount())) {
    // The same lines filled on several threads.
    const std::vector<LineRef> order = LinesInListOrder(old);
    FillLinesInBulk(t, old.LineCount(), [&](size_t lo, size_t hi) {
      for (size_t k = lo; k < hi; ++k) {
        const Line& L = old.line(order.empty() ? LineRef(k + 1) : order[k]);
        Line& T = t.line(LineRef(k + 1));
        const int x = moved(L.i), y = moved(L.j);
        const int tail = L.smer ? y : x, head = L.smer ? x : y;
        T.i = std::min(tail, head);
        T.j = std::max(tail, head);
        T.k = int16_t(L.k < 0 ? -L.k : L.k);
        T.nnum = L.nnum;
        T.val = L.val;
        T.edge = L.edge;
        T.smer = L.edge || tail <= head;
        T.opis = L.opis;
      }
    });
  } else {
    t.ReserveLines(old.LineCount());
    ForEachLine(old, [&](LineRef, const Line& L) {
      const int x = moved(L.i), y = moved(L.j);
      if (L.smer)
        AppendUnlinkedLine(t, y, x, L.k, L.nnum, L.val, L.edge, L.opis);
      else
        AppendUnlinkedLine(t, x, y, L.k, L.nnum, L.val, L.edge, L.opis);
    });
    LinkVertexListsInListOrder(t);
  }
  net = result;
  SetTransformTitle(t, a, "Transpose of N", " [2-Mode]");
  LogTransform(p, t, "TRAN2M", a);
}

void EdgesToArcs(Program& p, Network*& net, bool makeNew) {
  const int a = BeginTransform(p, net, makeNew);
  SplitEdgesIntoArcs(*net, true);
  FinishTransform(p, *net, a, "Edges to Arcs of N", "ETOA");
}

void ArcsToEdges(Program& p, Network*& net, bool makeNew) {
  const int a = BeginTransform(p, net, makeNew);
  ForEachLineInPool(*net, [](LineRef, Line& L) {
    if (!L.edge) {
      L.edge = true;
      L.smer = true;
    }
  });
  FinishTransform(p, *net, a, "Arcs to Edges of N", "ATOE");
}

namespace {

const char* ModeWord(int mode) { return mode == BidirectedMin ? "MIN" : mode == BidirectedMax ? "MAX" : "SUM"; }

// The progress line of a walk over the vertices, when it is due.
struct VertexProgress {
  Program& p;
  int n;
  double start;
  void operator()(int v) const { ReportProgress(p, double(v) / double(n) * 100.0, start); }
  void Done() const { ReportLine(p, RealToText(100, 7, 2) + "% finished."); }
};

}  // namespace

void BidirectedArcsToEdges(Program& p, Network*& net, bool makeNew, int mode, bool log) {
  BeginReport(p, "Converting bidirectional arcs to edges");
  const double start = p.clock.Now();
  const int a = BeginTransform(p, net, makeNew);
  Network& t = *net;
  VertexProgress progress{p, t.dimen, start};
  bool marked = false;
  PairOppositeArcs(t, progress, [&](LineRef r, LineRef q) {
    Line& R = t.line(r);
    Line& Q = t.line(q);
    Q.k = 0;
    marked = true;
    R.edge = true;
    R.smer = true;
    if (mode == BidirectedMin)
      R.val = std::min(R.val, Q.val);
    else if (mode == BidirectedMax)
      R.val = std::max(R.val, Q.val);
    else
      R.val = R.val + Q.val;
  });
  if (marked) DeleteMarkedLines(t, 1);
  progress.Done();
  const std::string word = ModeWord(mode);
  SetTransformTitle(t, a, "Bidirected Arcs to Edges (" + word + ") of N");
  if (log) LogTransform(p, t, "BATOE" + word, a);
  EndReport(p);
}

bool BidirectedArcsToOneArc(Program& p, Network*& net, bool makeNew, int mode) {
  {
    // Two lines that leave one vertex towards the same neighbour (parallel arcs, or an edge beside an
    // arc of the same pair) would make the choice ambiguous.
    const Network& old = *net;
    // The lines that leave each vertex, by the other end: an edge leaves both ends, a loop its vertex
    // once. In buckets by vertex (the order does not matter here), each sorted on its own.
    BigArray<uint64_t> start;
    BigArray<int32_t> out;
    const int lanes = BucketLanes(old);
    BucketLinesInPool(old, lanes, start, out, [](const Line& L, LineRef, auto&& put) {
      if (L.i == L.j) {
        put(L.i, L.i);
      } else if (L.edge) {
        put(L.i, L.j);
        put(L.j, L.i);
      } else {
        int tail, head;
        GetArcEnds(L, tail, head);
        put(tail, head);
      }
    });
    const size_t n = size_t(old.dimen);
    // A neighbour met twice at one vertex: each thread takes a range of vertices with an array of its
    // own that notes at which vertex each neighbour was last met.
    std::atomic<bool> twice{false};
    tk::RunTasks(lanes, [&](int t) {
      std::vector<uint32_t> seen(n + 1, 0);
      const size_t lo = 1 + tk::PartBegin(n, lanes, t), hi = 1 + tk::PartBegin(n, lanes, t + 1);
      for (size_t v = lo; v < hi && !twice.load(std::memory_order_relaxed); ++v)
        for (uint64_t k = start[v]; k < start[v + 1]; ++k) {
          uint32_t& s = seen[size_t(out[k])];
          if (s == v) {
            twice.store(true, std::memory_order_relaxed);
            break;
          }
          s = uint32_t(v);
        }
    });
    if (twice.load()) {
      ShowWarning(p.dialogs, "Remove multiple lines first!");
      return false;
    }
  }
  const int a = BeginTransform(p, net, makeNew);
  Network& t = *net;
  const bool keepLarger = mode == 1;
  bool marked = false;
  PairOppositeArcs(t, [](int) {}, [&](LineRef r, LineRef q) {
    Line& R = t.line(r);
    Line& Q = t.line(q);
    marked = true;
    if (R.val > Q.val) {
      (keepLarger ? Q : R).k = 0;
    } else if (R.val < Q.val) {
      (keepLarger ? R : Q).k = 0;
    } else {
      Q.k = 0;
      R.edge = true;
      R.smer = true;
    }
  });
  if (marked) DeleteMarkedLines(t, 1);
  SetTransformTitle(t, a, keepLarger ? "Max of Bidirected Arcs of N" : "Min of Bidirected Arcs of N");
  LogTransform(p, t, keepLarger ? "BATOAMAX" : "BATOAMIN", a);
  return true;
}

bool CopyNetworkAddVertices(Program& p, Network*& net, int m) {
  if (m < 0) {
    ShowWarning(p.dialogs, "The number of additional vertices must not be negative!");
    return false;
  }
  if (m > INT_MAX - 1 - net->dimen || !FitsInMemory(p, uint64_t(m) * kBytesPerVertex)) {
    ShowWarning(p.dialogs, kNotEnoughMemory);
    return false;
  }
  const int a = net->oznaka_tabele;
  CopyNetworkWithVertexData(p.nets, net, m);
  FinishTransform(p, *net, a, "Copy of N", "NCOPY", " [" + IntToText(m) + "] ");
  return true;
}

}  // namespace tulvo
