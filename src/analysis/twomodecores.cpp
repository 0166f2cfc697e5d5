#include "analysis/twomodecores.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <queue>
#include <string>

#include "analysis/components.h"
#include "analysis/cores.h"
#include "analysis/walks.h"
#include "model/netcopy.h"
#include "model/partition.h"
#include "model/report.h"
#include "model/text.h"
#include "model/vector.h"
#include "run/program.h"
#include "run/sessionlog.h"

namespace tulvo {

namespace {

std::string W8(int64_t v) { return IntToTextWidth(v, 8); }

using MinQueue = std::priority_queue<int, std::vector<int>, std::greater<int>>;

// The passes of the peel over value[1..n] (degrees or sums), each removal taking amount(e) from the
// other end of every line e of the removed vertex that is still present. removed[v] := 1 for the
// vertices that went. Returns the number of passes.
//
// A pass looks at v = 1..n in order and removes v when it is below its threshold at that moment. Values
// only change when a neighbour goes, so the pass need look only at the vertices that are below their
// threshold: those after the position of the removal are looked at later in the same pass, those before
// it in the next one. A vertex whose value rose again (a negative line value) is looked at and kept.
template <class T, class Below>
int PeelPasses(const Network& net, std::vector<T>& value, std::vector<uint8_t>& removed, const Below& below,
               bool valued) {
  const int n = net.dimen;
  removed.assign(size_t(n) + 1, 0);
  LineWalks walk;
  CollectLineWalks(net, DirAll, WalkOrder::AtPointer, valued, walk);
  BigArray<double> amount;
  if (valued) {
    amount.resize(walk.other.size());
    for (size_t e = 0; e < amount.size(); ++e) amount[e] = net.line(walk.line[e]).val;
    walk.line = {};
  }
  std::vector<uint8_t> queued(size_t(n) + 1, 0);
  std::vector<int> start;
  for (int v = 1; v <= n; ++v)
    if (below(v)) {
      start.push_back(v);
      queued[size_t(v)] = 1;
    }
  MinQueue current(std::greater<int>(), std::move(start)), following;
  int passes = 1;
  for (;;) {
    int removedInPass = 0;
    while (!current.empty()) {
      const int v = current.top();
      current.pop();
      queued[size_t(v)] = 0;
      if (!below(v)) continue;
      removed[size_t(v)] = 1;
      ++removedInPass;
      for (uint64_t e = walk.Begin(v); e < walk.End(v); ++e) {
        const int u = walk.other[e];
        if (removed[size_t(u)]) continue;
        value[size_t(u)] -= valued ? T(amount[e]) : T(1);
        if (!queued[size_t(u)] && below(u)) {
          queued[size_t(u)] = 1;
          (u > v ? current : following).push(u);
        }
      }
    }
    if (removedInPass == 0) break;
    ++passes;
    std::swap(current, following);
  }
  return passes;
}

// Rows and columns still present (deg >= 0) and the order-keeping map of them; m := rows + columns.
std::vector<int> MapPresent(const std::vector<int>& deg, int n, int rowsOf, int& rows, int& cols) {
  std::vector<int> map(size_t(n) + 1, 0);
  rows = cols = 0;
  int m = 0;
  for (int v = 1; v <= n; ++v) {
    if (deg[size_t(v)] < 0) continue;
    map[size_t(v)] = ++m;
    (v <= rowsOf ? rows : cols)++;
  }
  return map;
}

// The subnetwork of the input network (made current) on its rows of degree at least k1 and columns of
// degree at least k2 by the input's degrees, sharing vertex records. False, and nothing made, when it
// would lack rows or columns (its core is then empty).
bool MakeThresholdSubnetwork(Program& p, Network& input, const std::vector<int>& deg, int k1, int k2,
                             Network*& sub) {
  const int n = input.dimen, rowsOf = input.dimen2;
  std::vector<int> map(size_t(n) + 1, 0);
  int m = 0, rows = 0;
  for (int v = 1; v <= n; ++v) {
    if (deg[size_t(v)] < (v <= rowsOf ? k1 : k2)) continue;
    map[size_t(v)] = ++m;
    if (v <= rowsOf) ++rows;
  }
  p.nets.CurrentNetwork = &input;
  if (rows == 0 || rows == m) return false;
  sub = nullptr;
  CopyInducedSubnetwork(p.nets, input, sub, m, rows, map, true);
  p.nets.CurrentNetwork = sub;
  return true;
}

// Peels the current (temporary) network with (k1, k2) and keeps only the core in it. False when the
// core lacks rows or columns.
bool PeelAndCompact(Program& p, int k1, int k2, int& rows, int& cols) {
  Network& net = *p.nets.CurrentNetwork;
  std::vector<int> deg;
  PeelTwoModeCore(p, deg, k1, k2);
  const std::vector<int> map = MapPresent(deg, net.dimen, net.dimen2, rows, cols);
  if (rows == 0 || cols == 0) return false;
  CompactNetworkByVertexMap(p.nets, map, rows + cols, rows);
  return true;
}

void DisposeTemporary(Program& p, Network*& sub, Network& input) {
  if (sub) DisposeNetwork(p.nets, sub, true);
  sub = nullptr;
  p.nets.CurrentNetwork = &input;
}

}  // namespace

int PeelTwoModeCore(Program& p, std::vector<int>& deg, int k1, int k2) {
  const Network& net = *p.nets.CurrentNetwork;
  const int rowsOf = net.dimen2;
  CountDegrees(net, deg, DirAll);
  std::vector<uint8_t> removed;
  auto below = [&](int v) { return deg[size_t(v)] < (v <= rowsOf ? k1 : k2); };
  const int passes = PeelPasses(net, deg, removed, below, false);
  for (int v = 1; v <= net.dimen; ++v)
    if (removed[size_t(v)]) deg[size_t(v)] = -1;
  return passes;
}

int PeelTwoModeValuedCore(Program& p, std::vector<int>& core, double a, double b) {
  const Network& net = *p.nets.CurrentNetwork;
  const int rowsOf = net.dimen2;
  std::vector<double> sums;
  SumLineValues(net, sums, DirAll);
  std::vector<uint8_t> removed;
  auto below = [&](int v) { return sums[size_t(v)] < (v <= rowsOf ? a : b); };
  const int passes = PeelPasses(net, sums, removed, below, true);
  core.assign(size_t(net.dimen) + 1, 0);
  for (int v = 1; v <= net.dimen; ++v) core[size_t(v)] = removed[size_t(v)] ? 0 : 1;
  return passes;
}

void ComputeTwoModeCores(Program& p, int k1, int k2) {
  BeginReport(p, "2-Mode Core Partition");
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  kazclu part = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  const int passes = PeelTwoModeCore(p, part->p, k1, k2);
  ReportLine(p, "Number of repetitions: " + IntToText(passes));
  for (int v = 1; v <= n; ++v) part->p[size_t(v)] = part->p[size_t(v)] >= 0 ? 1 : 0;
  part->vsebina = IntToText(part->oznaka_tabele) + ". 2-Mode Core Partition [" + IntToText(k1) + "," + IntToText(k2) +
                  "] of N" + IntToText(net.oznaka_tabele) + " (" + IntToText(n) + ")";
  AppendToLog(p, "C " + IntToText(part->oznaka_tabele) + " CORE2M " + IntToText(net.oznaka_tabele) + " " +
                     IntToText(k1) + " " + IntToText(k2) + " (" + IntToText(n) + ")");
  EndReport(p);
}

void ComputeTwoModeValuedCores(Program& p, double a, double b) {
  BeginReport(p, "2-Mode Valued Core Partition");
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  kazclu part = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  const int passes = PeelTwoModeValuedCore(p, part->p, a, b);
  ReportLine(p, "Number of repetitions: " + IntToText(passes));
  const std::string ta = RealToText(a, 0, 2), tb = RealToText(b, 0, 2);
  part->vsebina = IntToText(part->oznaka_tabele) + ". 2-Mode valued core partition [" + ta + "," + tb + "] of N" +
                  IntToText(net.oznaka_tabele) + " (" + IntToText(n) + ")";
  AppendToLog(p, "C " + IntToText(part->oznaka_tabele) + " CORE2MS " + IntToText(net.oznaka_tabele) + " " +
                     LogReal(a, 0, 2) + " " + LogReal(b, 0, 2) + " (" + IntToText(n) + ")");
  EndReport(p);
}

void ReviewTwoModeCores(Program& p, int k1Start, int k2Start) {
  BeginReport(p, "2-Mode Core Review");
  const std::string dashes(41, '-');
  ReportLine(p, dashes);
  ReportLine(p, "      k1      k2   #Rows   #Cols   #Comp ");
  ReportLine(p, dashes);
  Network& input = *p.nets.CurrentNetwork;
  const int n = input.dimen;
  std::vector<int> deg;
  CountDegrees(input, deg, DirAll);
  std::vector<int> components;
  for (int64_t k1 = k1Start;; ++k1) {
    int64_t k2 = k2Start;
    Network* sub = nullptr;
    if (MakeThresholdSubnetwork(p, input, deg, int(k1), int(k2), sub)) {
      int rows, cols;
      while (k2 <= INT32_MAX && PeelAndCompact(p, int(k1), int(k2), rows, cols)) {
        int largest = 0;
        const int count = FindComponents(p, components, 2, 1, largest, false);
        ReportLine(p, W8(k1) + W8(k2) + W8(rows) + W8(cols) + W8(count));
        ++k2;
      }
    }
    DisposeTemporary(p, sub, input);
    if (k2 == k2Start || k1 == INT32_MAX) break;
  }
  AppendToLog(p, "N " + IntToText(input.oznaka_tabele) + " CORE2MOVER " + IntToText(input.oznaka_tabele) + " " +
                     IntToText(k1Start) + " " + IntToText(k2Start) + " (" + IntToText(n) + ")");
  ReportLine(p, dashes);
  EndReport(p);
}

void ComputeTwoModeCoreBorder(Program& p) {
  BeginReport(p, "2-Mode Core Border");
  const std::string dashes(33, '-'), header = "      k1      k2   #Rows   #Cols ";
  ReportLine(p, dashes);
  ReportLine(p, header);
  ReportLine(p, dashes);
  Network& input = *p.nets.CurrentNetwork;
  const int n = input.dimen, rowsOf = std::clamp(input.dimen2, 0, n);
  std::vector<int> deg;
  CountDegrees(input, deg, DirAll);
  std::vector<uint8_t> mark(size_t(n) + 1, 0);

  // The largest degree among the vertices v of one mode, how many have it, and how many distinct
  // vertices (not marked before) are joined to those.
  auto extreme = [&](int from, int to, int& top, int& count, int& joined) {
    top = 0;
    count = 0;
    joined = 0;
    for (int v = from; v <= to; ++v) top = std::max(top, deg[size_t(v)]);
    for (int v = from; v <= to; ++v) {
      if (deg[size_t(v)] != top) continue;
      ++count;
      const LineRef t = input.vl[size_t(v)];
      for (LineRef e = FirstLineAt(input, t, v, DirAll); e; e = NextLineAt(input, t, e, v, DirAll)) {
        const int w = OtherLineEnd(input.line(e), v);
        if (!mark[size_t(w)]) {
          mark[size_t(w)] = 1;
          ++joined;
        }
      }
    }
  };
  int C, r1, s1, R, r2, s2;
  extreme(rowsOf + 1, n, C, r1, s1);
  extreme(1, rowsOf, R, r2, s2);

  struct Record {
    int k1, k2, rows, cols;
    std::string text;
  };
  std::vector<Record> table;
  auto record = [&](int k1, int k2, int rows, int cols) {
    return Record{k1, k2, rows, cols, W8(k1) + W8(k2) + W8(rows) + W8(cols)};
  };
  for (const Record& r : {record(0, C, rowsOf, r1), record(1, C, s1, r1), record(R, 0, r2, n - rowsOf),
                          record(R, 1, r2, s2)}) {
    ReportLine(p, r.text);
    table.push_back(r);
  }

  int k1 = 1, k2 = 1;
  for (;;) {
    int k1p = 0, k2p = 0;
    const bool rowsRise = R > C;  // the rows' threshold climbs at a fixed column threshold
    if (rowsRise) {
      k1p = k1;
      if (++k2 >= C) break;
    } else {
      k2p = k2;
      if (++k1 >= R) break;
    }
    int rows = 0, cols = 0;
    Network* sub = nullptr;
    if (MakeThresholdSubnetwork(p, input, deg, k1, k2, sub)) {
      int r, c;
      while (rowsRise ? PeelAndCompact(p, k1p, k2, r, c) : PeelAndCompact(p, k1, k2p, r, c)) {
        rows = r;
        cols = c;
        if (rowsRise ? k1p == INT32_MAX : k2p == INT32_MAX) break;
        (rowsRise ? k1p : k2p)++;
      }
    }
    DisposeTemporary(p, sub, input);
    Record r;
    if (rowsRise) {
      R = k1p - 1;
      r = record(R, k2, rows, cols);
    } else {
      C = k2p - 1;
      r = record(k1, C, rows, cols);
    }
    ReportLine(p, r.text);
    auto at = std::find_if(table.begin(), table.end(), [&](const Record& x) { return x.text >= r.text; });
    table.insert(at, r);
  }
  ReportLine(p, dashes);

  const int count = int(table.size());
  const std::string tail = " of N" + IntToText(input.oznaka_tabele) + " (" + IntToText(count) + ")";
  const char* names[4] = {"k1", "k2", "#Rows", "#Cols"};
  kazvec last = nullptr;
  for (int k = 0; k < 4; ++k) {
    last = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, count);
    for (int i = 0; i < count; ++i) {
      const Record& r = table[size_t(i)];
      const int value = k == 0 ? r.k1 : k == 1 ? r.k2 : k == 2 ? r.rows : r.cols;
      last->p[size_t(i) + 1] = value;
    }
    last->vsebina = IntToText(last->oznaka_tabele) + ". 2-Mode Core Border [" + names[k] + "]" + tail;
  }
  ReportLine(p, " ...and table sorted on k1       ");
  ReportLine(p, dashes);
  ReportLine(p, header);
  ReportLine(p, dashes);
  for (const Record& r : table) ReportLine(p, r.text);
  ReportLine(p, dashes);
  p.nets.CurrentNetwork = &input;
  AppendToLog(p, "V " + IntToText(last->oznaka_tabele) + " CORE2MBORDER " + IntToText(input.oznaka_tabele) + " (" +
                     IntToText(count) + ")");
  EndReport(p);
}

}  // namespace tulvo
