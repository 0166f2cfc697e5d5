#include "analysis/cores.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <cstdint>

#include "analysis/progress.h"
#include "analysis/walks.h"
#include "model/cluster.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "model/vector.h"
#include "run/program.h"
#include "run/sessionlog.h"
#include "toolkit/parallel.h"

namespace tulvo {

namespace {

std::string W9(int64_t v) { return IntToTextWidth(v, 9); }
std::string R3(double x) { return RealToText(x, 0, 3); }

template <class T, class Add>
bool CountByDirection(const Network& net, std::vector<T>& counts, int direction, Add&& amount) {
  counts.assign(size_t(net.dimen) + 1, T(0));
  bool arcs = false;
  ForEachLine(net, [&](LineRef, const Line& L) {
    if (!L.edge) arcs = true;
    const T a = amount(L);
    int t, h;
    GetArcEnds(L, t, h);
    switch (direction) {
      case DirIn:
        counts[size_t(h)] += a;
        if (L.edge) counts[size_t(t)] += a;
        break;
      case DirOut:
        counts[size_t(t)] += a;
        if (L.edge) counts[size_t(h)] += a;
        break;
      case DirAll:
        counts[size_t(L.i)] += a;
        counts[size_t(L.j)] += a;
        break;
      default:
        break;
    }
  });
  return arcs;
}


// The vertices left, level by level: at level k every vertex whose degree is down to k goes, and takes
// one from the degree of each neighbour (one per line) whose degree is still above k; those that come
// down to k go at the same level. What is left of a vertex's degree when it goes is its core number.
// The core numbers do not depend on the order in which the vertices of a level go, so the vertices of
// a level are taken by several threads at once on a large network. Each vertex is looked at once per
// level that it lives through, and a vertex of core k lives through at most k + 1 levels of which its
// degree is at least k: O(n + m) time.
template <bool Shared>
void PeelLevel(const LineWalks& nb, int* deg, int level, BigArray<int32_t>& gone) {
  for (size_t i = 0; i < gone.size(); ++i) {
    const int v = gone[i];
    const uint64_t end = nb.End(v);
    for (uint64_t e = nb.Begin(v); e < end; ++e) {
      if (e + 16 < end) __builtin_prefetch(&deg[nb.other[e + 16]]);
      const int u = nb.other[e];
      if constexpr (Shared) {
        std::atomic_ref<int> du(deg[u]);
        if (du.load(std::memory_order_relaxed) <= level) continue;
        const int before = du.fetch_sub(1, std::memory_order_relaxed);
        if (before == level + 1)
          gone.push_back(u);
        else if (before <= level)
          du.fetch_add(1, std::memory_order_relaxed);  // another thread took it down to the level first
      } else {
        const int du = deg[u];
        if (du <= level) continue;
        deg[u] = du - 1;
        if (du == level + 1) gone.push_back(u);
      }
    }
  }
}

void PeelCores(const LineWalks& nb, BigArray<int>& degrees, int n, ProgressTicker& ticker) {
  if (n <= 0) return;
  int* deg = degrees.data();
  const int threads = n >= (1 << 16) ? std::min(tk::ThreadCount(), 64) : 1;
  // Each thread keeps the vertices of its share that are left, and the vertices that go at the level.
  std::vector<BigArray<int32_t>> left(static_cast<size_t>(threads)), gone(static_cast<size_t>(threads));
  std::vector<int> lowest(static_cast<size_t>(threads));
  tk::ThreadTeam team(threads);
  team.Run(threads, [&](int t) {
    const int lo = 1 + int(tk::PartBegin(size_t(n), threads, t)), hi = 1 + int(tk::PartBegin(size_t(n), threads, t + 1));
    BigArray<int32_t>& mine = left[size_t(t)];
    mine.reserve(size_t(hi - lo));
    for (int v = lo; v < hi; ++v) mine.push_back(v);
    gone[size_t(t)].reserve(size_t(hi - lo));
  });
  int level = -1;
  size_t done = 0;
  for (;;) {
    // Drop the vertices gone at the level before; the next level is the lowest degree left.
    team.Run(threads, [&](int t) {
      BigArray<int32_t>& mine = left[size_t(t)];
      size_t kept = 0;
      int low = INT32_MAX;
      for (const int32_t v : mine) {
        const int d = deg[v];
        if (d <= level) continue;
        mine[kept++] = v;
        low = std::min(low, d);
      }
      mine.resize(kept);
      lowest[size_t(t)] = low;
    });
    const int next = *std::min_element(lowest.begin(), lowest.end());
    if (next == INT32_MAX) break;
    level = next;
    // All vertices at the level are found before any goes: a vertex brought down to it while going is
    // taken by the thread that brought it down.
    team.Run(threads, [&](int t) {
      BigArray<int32_t>& out = gone[size_t(t)];
      out.clear();
      for (const int32_t v : left[size_t(t)])
        if (deg[v] == level) out.push_back(v);
    });
    const bool shared = threads > 1;
    team.Run(threads, [&](int t) {
      BigArray<int32_t>& out = gone[size_t(t)];
      if (shared)
        PeelLevel<true>(nb, deg, level, out);
      else
        PeelLevel<false>(nb, deg, level, out);
    });
    for (const BigArray<int32_t>& g : gone) done += g.size();
    ticker.Check(double(done) / n * 100.0, uint64_t(1) << 12);
  }
}

}  // namespace

std::string DirectionWord(int direction) {
  switch (direction) {
    case DirIn: return "Input ";
    case DirOut: return "Output ";
    case DirAll: return "All ";
    default: return "";
  }
}

bool CountDegrees(const Network& net, std::vector<int>& counts, int direction) {
  return CountByDirection(net, counts, direction, [](const Line&) { return 1; });
}

bool SumLineValues(const Network& net, std::vector<double>& sums, int direction) {
  return CountByDirection(net, sums, direction, [](const Line& L) { return L.val; });
}

void ComputeDegreePartition(Program& p, kazclu& partition, int direction) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen, rows = net.dimen2;
  partition = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  p.CommandResults[1] = -InfiniteInt;
  const std::string word = DirectionWord(direction);
  BeginReport(p, word + "degree centrality of " + net.vsebina);
  const std::vector<int>& deg = partition->p;
  const bool arcs = CountDegrees(net, partition->p, direction);
  AppendToLog(p, "C " + IntToText(partition->oznaka_tabele) + " DEGC " + IntToText(net.oznaka_tabele) + " [" +
                     IntToText(direction) + "] (" + IntToText(n) + ")");
  partition->vsebina = IntToText(partition->oznaka_tabele) + ". " + word + "Degree partition of N" +
                       IntToText(net.oznaka_tabele) + " (" + IntToText(n) + ")";

  kazvec normalised = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, n);
  double largest = 0, sum = 0;
  for (int v = 1; v <= n; ++v) {
    const int below = rows == 0 ? n - 1 : v <= rows ? n - rows : rows;
    double x = kMissingValue;  // no other vertex to be joined with
    if (below > 0) {
      x = double(deg[size_t(v)]) / below;
      if (rows == 0 && direction == DirAll && arcs) x /= 2;
      largest = std::max(largest, x);
      sum += x;
    }
    normalised->p[size_t(v)] = x;
  }
  normalised->vsebina = IntToText(normalised->oznaka_tabele) + ". Normalized " + word + "Degree partition of N" +
                        IntToText(net.oznaka_tabele) + " (" + IntToText(n) + ")";

  if (rows == 0 && n > 2) {
    // Loops and multiple lines, in the order of the vertices and of their output lines.
    int finding = 0;  // 1 a loop, 2 a multiple line
    std::vector<int> seenFrom(size_t(n) + 1, 0);
    for (int j = 1; j <= n && !finding; ++j) {
      const LineRef t = net.vl[size_t(j)];
      for (LineRef e = FirstLineAt(net, t, j, DirOut); e; e = NextLineAt(net, t, e, j, DirOut)) {
        const int w = OtherLineEnd(net.line(e), j);
        if (w == j) {
          finding = 1;
          break;
        }
        if (seenFrom[size_t(w)] == j) {
          finding = 2;
          break;
        }
        seenFrom[size_t(w)] = j;
      }
    }
    std::string text;
    if (finding == 1) {
      text = "Degree centralization cannot be computed since the network contains loops!";
    } else if (finding == 2) {
      text = "Degree centralization cannot be computed since the network contains multiple lines!";
    } else {
      const bool directed = arcs && (direction == DirIn || direction == DirOut);
      const double c = (n * largest - sum) / (directed ? n - 1 : n - 2);
      p.CommandResults[1] = c;
      text = "Network " + word + "Degree Centralization = " + RealToText(c, 0, 8);
    }
    const std::string rule(text.size(), '-');
    ReportLine(p, rule);
    ReportLine(p, text);
    ReportLine(p, rule);
  }
  EndReport(p);
}

int ComputeCoreNumbers(Program& p, std::vector<int>& result) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  const int dir = p.nets.DirectionMode;
  // A vertex that goes takes a degree from the neighbours its lines count at: for input cores the heads
  // of its output lines, and so on. The core numbers do not depend on the order of the neighbours.
  const int opposite = dir == DirIn ? DirOut : dir == DirOut ? DirIn : DirAll;
  LineWalks nb;
  CollectNeighbours(net, opposite, nb);
  BigArray<int> deg;
  if (dir == DirAll) {
    // The degrees are the walks' own counts, a loop (which stands once in its vertex's walk) counted twice.
    deg.resize(size_t(n) + 1);
    deg[0] = 0;
    for (int v = 1; v <= n; ++v) {
      const uint64_t b = nb.Begin(v), e = nb.End(v);
      int loops = 0;
      for (uint64_t k = b; k < e; ++k) loops += nb.other[k] == v;
      deg[size_t(v)] = int(e - b) + loops;
    }
  } else {
    CountDegrees(net, result, dir);
    deg.assign(result.begin(), result.end());
  }
  ProgressTicker ticker(p, true);
  PeelCores(nb, deg, n, ticker);
  ticker.Finish(n);
  result.resize(size_t(n) + 1);
  std::copy(deg.begin(), deg.end(), result.begin());
  return n > 0 ? *std::max_element(deg.begin() + 1, deg.end()) : 0;
}

void ComputeCorePartition(Program& p, kazclu& partition) {
  BeginReport(p, "Core Partition");
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  partition = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  const int top = ComputeCoreNumbers(p, partition->p);
  p.CommandResults[1] = top;
  EndReport(p);
  const int dir = p.nets.DirectionMode;
  partition->vsebina = IntToText(partition->oznaka_tabele) + ". " + DirectionWord(dir) + "core partition of N" +
                       IntToText(net.oznaka_tabele) + " (" + IntToText(n) + ", core=" + IntToText(top) + ")";
  AppendToLog(p, "C " + IntToText(partition->oznaka_tabele) + " CORE " + IntToText(net.oznaka_tabele) + " [" +
                     IntToText(dir) + "] (" + IntToText(n) + ")");
}

// Raises the threshold c by the step, counting the classes in i, until it reaches e (the smallest value
// left). Far values are reached in one jump, near ones step by step as the threshold has always been
// summed. False when c cannot reach e: the step is lost in the sum, or i would pass the largest class.
static bool StepThresholds(double& c, double e, double step, int& i) {
  constexpr int kStepwise = 1 << 20;
  if (!(c < e)) return true;
  const double needed = std::ceil((e - c) / step);
  if (!(needed <= double(INT32_MAX - i))) return false;
  if (needed > kStepwise) {
    const double jump = needed - kStepwise;
    i += int(jump);
    c += jump * step;
  }
  while (c < e) {
    const double next = c + step;
    if (!(next > c) || i == INT32_MAX) return false;
    ++i;
    c = next;
  }
  return true;
}

bool ComputeValuedCorePartition(Program& p, bool fromVector, bool useMax, double first, double step) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  const int dir = p.nets.DirectionMode;
  const vec* thresholds = fromVector ? p.Vectors.CurrentVector : nullptr;
  if (fromVector && (thresholds == nullptr || thresholds->dimen < 1)) {
    ShowWarning(p.dialogs, "Network and Vector containing threshold values needed!");
    return false;
  }
  if (!fromVector && !(step > 0)) {
    ShowWarning(p.dialogs, "Step between thresholds must be larger than 0!");
    return false;
  }
  kazclu part = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  std::vector<uint8_t> removed(size_t(n) + 1, 0);
  const int m = fromVector ? thresholds->dimen : 0;
  auto element = [&](int k) { return thresholds->p[size_t(k)]; };
  double c = fromVector ? element(1) : first;
  int i = 0, remaining = n;

  // The rows of the table are written when the partition is complete.
  std::vector<std::string> rows;
  rows.push_back("");
  if (first == -1 && step == -1)
    rows.push_back(" Thresholds given using vector.");
  else
    rows.push_back(" First threshold: " + R3(first) + " step " + R3(step) + ".");
  rows.push_back("");
  rows.push_back("            m         Num    Threshold  ");
  const std::string rule = "    ---------------------------------------------";
  rows.push_back(rule);

  for (;;) {
    // Full sweeps until one removes nothing; e is then the smallest value above c (from true infinity,
    // so that a value beyond the program's "infinite" one is seen too).
    int k = 0;
    double e = std::numeric_limits<double>::infinity();
    bool removedAny;
    do {
      removedAny = false;
      e = std::numeric_limits<double>::infinity();
      for (int j = 1; j <= n; ++j) {
        if (removed[size_t(j)]) continue;
        double f = useMax ? -InfiniteReal : 0.0;
        const LineRef t = net.vl[size_t(j)];
        for (LineRef l = FirstLineAt(net, t, j, dir); l; l = NextLineAt(net, t, l, j, dir)) {
          const Line& L = net.line(l);
          if (removed[size_t(OtherLineEnd(L, j))]) continue;
          f = useMax ? std::max(f, L.val) : f + L.val;
        }
        if (f <= c) {
          removed[size_t(j)] = 1;
          part->p[size_t(j)] = i;
          ++k;
          --remaining;
          removedAny = true;
        } else if (f < e) {
          e = f;
        }
      }
    } while (removedAny);

    std::string line = "    " + W9(i) + "   " + W9(k);
    if (i == 0)
      line += "     " + R3(c) + " or less";
    else if (fromVector)
      line += "    (" + R3(element(i)) + "-" + R3(c) + "]";
    else
      line += "    (" + R3(c - step) + "-" + R3(c) + "]";
    rows.push_back(line);

    if (remaining == 0) break;
    if (fromVector) {
      if (i + 1 >= m) break;
      while (c < e && i + 1 < m) {
        ++i;
        c = element(i + 1);
      }
      if (c < e) break;
    } else if (!StepThresholds(c, e, step, i)) {
      // A value that the steps never reach (the sum of the step stays the same, or more classes than a
      // partition can number): refused, nothing made.
      DisposePartition(p, p.Partitions.PartitionList, part, kPartitionKind, false, true);
      ShowWarning(p.dialogs, "Step between thresholds is too small for the line values!");
      return false;
    }
  }
  for (const std::string& row : rows) ReportLine(p, row);
  if (fromVector && remaining > 0) {
    for (int j = 1; j <= n; ++j)
      if (!removed[size_t(j)]) part->p[size_t(j)] = m;
    ReportLine(p, "    " + W9(m) + "   " + W9(remaining) + "     more than " + R3(element(m)));
  }
  ReportLine(p, rule);
  ReportLine(p, "          Sum   " + W9(n));
  ReportLine(p, rule);
  ReportLine(p, "");

  const std::string kind = DirectionWord(dir) + (useMax ? "max " : "sum ");
  const std::string word = useMax ? "max" : "sum";
  const std::string number = IntToText(part->oznaka_tabele), network = IntToText(net.oznaka_tabele);
  if (fromVector) {
    part->vsebina = number + ". " + kind + "valued core partition of N" + network + " according to V" +
                    IntToText(thresholds->oznaka_tabele) + " (" + IntToText(n) + ")";
    AppendToLog(p, "C " + number + " VALCORET " + network + " " + IntToText(thresholds->oznaka_tabele) + " " + word +
                       " [" + IntToText(dir) + "] (" + IntToText(n) + ")");
  } else {
    part->vsebina = number + ". " + kind + "valued core partition of N" + network + " [" + R3(first) + "," +
                    R3(step) + "] (" + IntToText(n) + ")";
    AppendToLog(p, "C " + number + " VALCORES " + network + " " + LogReal(first, 0, 3) + " " + LogReal(step, 0, 3) + " " + word + " [" +
                       IntToText(dir) + "] (" + IntToText(n) + ")");
  }
  return true;
}

bool CountNeighbourColors(Program& p, int direction) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  const clu1* colouring = p.Partitions.CurrentPartition;
  const skupina* cluster = p.Clusters.CurrentCluster;
  if (colouring == nullptr || cluster == nullptr) return false;
  const std::vector<int32_t> colours = CircularMembers(cluster->k);
  if (colours.empty()) return true;
  if (colouring->dimen != n) {
    ShowWarning(p.dialogs, "Network and Partition must be of equal size!");
    return false;
  }
  const std::string word = DirectionWord(direction);
  kazclu part = nullptr;
  for (int c : colours) {
    part = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
    CountNeighboursOfColor(net, part->p, *colouring, c, direction);
    part->vsebina = IntToText(part->oznaka_tabele) + ". " + word + " Count colors in N" + IntToText(net.oznaka_tabele) +
                    " according to C" + IntToText(colouring->oznaka_tabele) + " [color=" + IntToText(c) + "] (" +
                    IntToText(n) + ")";
  }
  AppendToLog(p, "C " + IntToText(part->oznaka_tabele) + " DEGCOL " + IntToText(net.oznaka_tabele) + " " +
                     IntToText(colouring->oznaka_tabele) + " " + IntToText(cluster->oznaka_tabele) + " [" +
                     IntToText(direction) + "] (" + IntToText(n) + ")");
  return true;
}

void CountNeighboursOfColor(const Network& net, std::vector<int>& counts, const clu1& colouring, int colour,
                            int direction) {
  counts.assign(size_t(net.dimen) + 1, 0);
  auto is = [&](int v) { return size_t(v) < colouring.p.size() && colouring.p[size_t(v)] == colour; };
  const bool in = direction == DirIn || direction == DirAll;
  const bool out = direction == DirOut || direction == DirAll;
  ForEachLine(net, [&](LineRef, const Line& L) {
    int t, h;
    GetArcEnds(L, t, h);
    if (in) {
      if (is(t)) ++counts[size_t(h)];
      if (L.edge && is(h)) ++counts[size_t(t)];
    }
    if (out) {
      if (is(h)) ++counts[size_t(t)];
      if (L.edge && is(t)) ++counts[size_t(h)];
    }
  });
}

}  // namespace tulvo
