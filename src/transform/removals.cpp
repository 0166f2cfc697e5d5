#include "transform/removals.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <vector>

#include "analysis/walks.h"
#include "model/bulklines.h"
#include "model/logline.h"
#include "model/netcopy.h"
#include "model/network.h"
#include "model/report.h"
#include "model/state.h"
#include "model/text.h"
#include "run/program.h"
#include "toolkit/parallel.h"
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
  if (mode == NumberOfLines || mode == SingleLine) ForEachLineInPool(net, [](LineRef, Line& L) { L.val = 1; });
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
  ForEachLineInPool(*net, [&](LineRef, Line& L) {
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
  ForEachLineInPool(net, [&](LineRef, Line& L) {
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
  const std::string loggedX = LogReal(lower, 0, 4), loggedY = LogReal(upper, 0, 4);
  if (!openBelow && !openAbove) {
    SetTransformTitle(net, a, "Removed lines with values within interval [" + x + ", " + y + "] in N");
    LogTransform(p, net, "REMLININT", a, " " + loggedX + " " + loggedY);
  } else if (!openBelow) {
    SetTransformTitle(net, a, "Removed lines with values higher than " + x + " in N");
    LogTransform(p, net, "REMLINH", a, " " + loggedX);
  } else {
    SetTransformTitle(net, a, "Removed lines with values lower than " + y + " in N");
    LogTransform(p, net, "REMLINL", a, " " + loggedY);
  }
  EndReport(p);
}

void RemoveTriangle(Program& p, Network*& net, bool makeNew, bool upper) {
  const int a = BeginTransform(p, net, makeNew);
  bool marked = false;
  ForEachLineInPool(*net, [&](LineRef, Line& L) {
    if (!L.edge && L.i != L.j && L.smer == upper) {
      L.k = 0;
      marked = true;
    }
  });
  if (marked) DeleteMarkedLines(*net, 1);
  FinishTransform(p, *net, a, upper ? "Removed upper triangle of N" : "Removed lower triangle of N",
                  upper ? "REMUPPER" : "REMLOWER");
}

namespace {

// The link of line e at its end v (both links of a loop) set to `to`.
inline void SetLinkOfEnd(Line& L, int v, LineRef to) {
  if (v == L.i) L.nexti = to;
  if (v == L.j) L.nextj = to;
}

// Sorts every vertex's lines by value (order 1 ascending, 2 descending), as sorting the vertex lists by
// value does: each vertex's lines are taken in the order of the list of all lines, reversed, and sorted
// stably, so that among equal values the later line comes first. Of the output arcs of each vertex in
// that order, those after the m-th go (with ties not those equal to the m-th); with m <= 0 none.
// Every vertex's list is then linked in the sorted order, holding only the lines that stay, and the lines
// that go are freed, so that the lists are walked neither for the sort nor for the deletion: the lines
// are gathered from one pass over the list of all lines, and the vertices are sorted and linked in
// ranges on several threads. A line's links at its two ends are written by the threads of those ends;
// which lines go is settled for all vertices before any list is linked. Returns whether lines went.
bool SortAndKeepExtremeArcs(Program& p, Network& net, int total, int m, int order, bool ties) {
  const size_t n = size_t(net.dimen);
  const double startTime = p.clock.Now();
  std::fill(net.vl.begin(), net.vl.end(), NoLine);
  if (!net.l) return false;
  std::vector<LineRef> lines = LinesInListOrder(net);
  if (lines.empty()) {  // the pool is the list: line k + 1 is the k-th
    lines.resize(net.LineCount());
    for (size_t k = 0; k < lines.size(); ++k) lines[k] = LineRef(k + 1);
  }
  const size_t count = lines.size();
  // Per line (by its place in the pool): bit 1 it goes, bit 2 its mark was below 1 before.
  BigArray<uint8_t> state(net.PoolSize(), 0);
  BigArray<uint64_t> start(n + 2, 0);
  struct Entry {
    double val;
    LineRef e;
    bool out;  // the line leaves the vertex (a loop leaves its vertex)
  };
  BigArray<Entry> slots;
  constexpr size_t kAhead = 16;
  // The list is cut into ranges, one per thread: each counts the entries of its range per vertex, and
  // then writes them, walking its range backwards, after the entries of the ranges further on, so that
  // each vertex's entries come in reverse order of the list of all lines.
  const int lanes = count >= (1u << 16) ? std::max(1, std::min(tk::ThreadCount(), 8)) : 1;
  std::vector<BigArray<uint32_t>> counts(static_cast<size_t>(lanes));
  std::vector<uint8_t> lowIn(static_cast<size_t>(lanes), 0);
  auto lineRange = [&](int t, size_t& lo, size_t& hi) {
    lo = tk::PartBegin(count, lanes, t);
    hi = tk::PartBegin(count, lanes, t + 1);
  };
  tk::RunTasks(lanes, [&](int t) {
    BigArray<uint32_t>& c = counts[size_t(t)];
    c.assign(n + 1, 0);
    size_t lo, hi;
    lineRange(t, lo, hi);
    for (size_t x = lo; x < hi; ++x) {
      if (x + kAhead < hi) __builtin_prefetch(&net.line(lines[x + kAhead]));
      const Line& L = net.line(lines[x]);
      ++c[size_t(L.i)];
      if (L.j != L.i) ++c[size_t(L.j)];
      if (L.k < 1) {
        state[lines[x]] = 2;
        lowIn[size_t(t)] = 1;
      }
    }
  });
  const bool lowMark = std::any_of(lowIn.begin(), lowIn.end(), [](uint8_t x) { return x != 0; });
  for (size_t v = 1; v <= n; ++v) {
    uint64_t sum = 0;
    for (int t = 0; t < lanes; ++t) sum += counts[size_t(t)][v];
    start[v + 1] = start[v] + sum;
  }
  slots.resize(start[n + 1]);  // every entry is written below
  // Each range's place among a vertex's entries: after those of the ranges further on in the list.
  tk::RunTasks(lanes, [&](int t) {
    const size_t lo = 1 + tk::PartBegin(n, lanes, t), hi = 1 + tk::PartBegin(n, lanes, t + 1);
    for (size_t v = lo; v < hi; ++v) {
      uint64_t at = start[v];
      for (int r = lanes; r-- > 0;) {
        const uint32_t c = counts[size_t(r)][v];
        counts[size_t(r)][v] = uint32_t(at - start[v]);
        at += c;
      }
    }
  });
  tk::RunTasks(lanes, [&](int t) {
    BigArray<uint32_t>& fill = counts[size_t(t)];
    size_t lo, hi;
    lineRange(t, lo, hi);
    for (size_t x = hi; x-- > lo;) {
      if (x >= lo + kAhead) __builtin_prefetch(&net.line(lines[x - kAhead]));
      const LineRef e = lines[x];
      const Line& L = net.line(e);
      const bool loop = L.i == L.j;
      slots[start[size_t(L.i)] + fill[size_t(L.i)]++] = {L.val, e, loop || L.smer};
      if (!loop) slots[start[size_t(L.j)] + fill[size_t(L.j)]++] = {L.val, e, !L.smer};
    }
  });
  counts.clear();
  // The progress lines of distributing the lines, one every 30,000.
  for (size_t done = 30000; done <= count; done += 30000)
    ReportLine(p, RealToText(double(done) / double(total > 0 ? total : 1) * 100.0, 6, 2) +
                      "% lines sorted. Time spent: " + FormatElapsed(p.clock.Now() - startTime));
  int threads = count >= (1u << 16) ? std::min(tk::ThreadCount(), 16) : 1;
  if (threads < 1) threads = 1;
  const int parts = threads > 1 ? threads * 8 : 1;
  auto inParts = [&](const std::function<void(size_t, size_t)>& f) {
    auto part = [&](int t) { f(1 + tk::PartBegin(n, parts, t), 1 + tk::PartBegin(n, parts, t + 1)); };
    if (parts == 1)
      part(0);
    else
      tk::RunTasksPulled(parts, threads, part);
  };
  std::atomic<bool> marked{false};
  inParts([&](size_t lo, size_t hi) {
    bool any = false;
    for (size_t v = lo; v < hi; ++v) {
      auto b = slots.begin() + std::ptrdiff_t(start[v]), en = slots.begin() + std::ptrdiff_t(start[v + 1]);
      if (en - b > 1) {
        if (order == 1)
          std::stable_sort(b, en, [](const Entry& x, const Entry& y) { return x.val < y.val; });
        else
          std::stable_sort(b, en, [](const Entry& x, const Entry& y) { return x.val > y.val; });
      }
      if (m <= 0) continue;
      int j = 0;
      double kth = 0;
      for (auto it = b; it != en; ++it) {
        if (!it->out) continue;
        if (++j <= m) {
          if (j == m) kth = it->val;
        } else if (!(ties && it->val == kth)) {
          state[it->e] |= 1;  // the line's one tail (a loop stands once) decides: no other thread writes it
          any = true;
        }
      }
    }
    if (any) marked.store(true, std::memory_order_relaxed);
  });
  const bool gone = marked.load();
  // With lines to go, DeleteMarkedLines would also take the lines whose mark was below 1.
  const uint8_t drop = gone ? (lowMark ? 3 : 1) : 0;
  inParts([&](size_t lo, size_t hi) {
    for (size_t v = lo; v < hi; ++v) {
      LineRef first = NoLine, last = NoLine;
      for (uint64_t x = start[v]; x < start[v + 1]; ++x) {
        const LineRef e = slots[x].e;
        if (state[e] & drop) continue;
        if (last)
          SetLinkOfEnd(net.line(last), int(v), e);
        else
          first = e;
        last = e;
      }
      if (last) SetLinkOfEnd(net.line(last), int(v), first);
      net.vl[v] = last;
    }
  });
  if (!gone) return false;
  // The list of all lines: the lines that stay, in list order, gathered in ranges on several threads,
  // relinked and their marks reset there; the lines that go are then freed in the order of the pool,
  // which reads it one slot after another (which slot a new line takes later is not seen outside).
  std::vector<size_t> keptIn(static_cast<size_t>(lanes) + 1, 0);
  tk::RunTasks(lanes, [&](int t) {
    size_t lo, hi, c = 0;
    lineRange(t, lo, hi);
    for (size_t x = lo; x < hi; ++x) c += (state[lines[x]] & drop) == 0;
    keptIn[size_t(t) + 1] = c;
  });
  for (int t = 0; t < lanes; ++t) keptIn[size_t(t) + 1] += keptIn[size_t(t)];
  const size_t keptCount = keptIn[size_t(lanes)];
  std::vector<LineRef> kept(keptCount);
  tk::RunTasks(lanes, [&](int t) {
    size_t lo, hi, at = keptIn[size_t(t)];
    lineRange(t, lo, hi);
    for (size_t x = lo; x < hi; ++x)
      if ((state[lines[x]] & drop) == 0) kept[at++] = lines[x];
  });
  tk::RunTasks(lanes, [&](int t) {
    const size_t lo = tk::PartBegin(keptCount, lanes, t), hi = tk::PartBegin(keptCount, lanes, t + 1);
    for (size_t q = lo; q < hi; ++q) {
      if (q + kAhead < hi) __builtin_prefetch(&net.line(kept[q + kAhead]));
      Line& L = net.line(kept[q]);
      L.k = 1;
      L.nextl = kept[q + 1 < keptCount ? q + 1 : 0];
    }
  });
  for (size_t e = 1; e < state.size(); ++e)
    if (state[e] & drop) net.FreeLine(LineRef(e));
  net.l = keptCount ? kept.back() : NoLine;
  net.prevValid_ = false;
  net.prevl_.clear();
  net.prevl_.shrink_to_fit();
  return true;
}

}  // namespace

bool KeepExtremeLinesAroundVertices(Program& p, bool makeNew, int m, int order, bool ties) {
  int total = 0;
  {
    bool edge = false;
    ForEachLineInPool(*p.nets.CurrentNetwork, [&](LineRef, const Line& L) {
      ++total;
      edge = edge || L.edge;
    });
    if (edge) return false;
  }
  if (order != 1) order = 2;
  BeginReport(p, order == 1 ? "Sorting and removing lines with highest values"
                            : "Sorting and removing lines with lowest values");
  const int a = BeginTransform(p, p.nets.CurrentNetwork, makeNew);
  Network& net = *p.nets.CurrentNetwork;
  SortAndKeepExtremeArcs(p, net, total, m, order, ties);
  SetTransformTitle(net, a, std::string(order == 1 ? "Lines with Lowest " : "Lines with Highest ") + IntToText(m) +
                                " Values around Vertices in N");
  LogTransform(p, net, "REMLINVALVERT", a, " " + IntToText(m) + " " + IntToText(order) + " " + (ties ? "1" : "0"));
  EndReport(p);
  return true;
}

}  // namespace tulvo
