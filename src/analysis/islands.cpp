#include "analysis/islands.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/progress.h"
#include "analysis/walks.h"
#include "model/heapsort.h"
#include "model/netcopy.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "model/vector.h"
#include "run/program.h"
#include "run/sessionlog.h"

namespace tulvo {

namespace {


// Whether a root of the merge tree becomes an island: its size within the bounds, valid and, in the
// simple variant, with a single peak.
bool Accepted(int size, int minSize, int maxSize, bool valid, bool simple, uint8_t state) {
  return size <= maxSize && valid && (!simple || state != 2);
}

// The program's heap sort (model/heapsort.h, descending) on records that hold their keys: the same
// comparisons and the same moves, so equal values end in the same order, with one memory access where
// the sort of two arrays makes two.
void HeapSortDescending(ValuedEnds* a, int n) {
  if (n < 2) return;
  int l = n / 2 + 1;
  while (n > 1) {
    ValuedEnds x;
    if (l > 1) {
      --l;
      x = a[l];
    } else {
      x = a[n];
      a[n] = a[1];
      --n;
    }
    int i = l;
    int j = 2 * l;
    while (j <= n) {
      if (j < n && a[j].val >= a[j + 1].val) ++j;
      if (x.val <= a[j].val) break;
      a[i] = a[j];
      i = j;
      j = 2 * j;
    }
    a[i] = x;
  }
}

}  // namespace

void SortLinesForIslands(const Network& net, std::vector<ValuedEnds>& lines) {
  const int m = int(net.LineCount());
  lines.assign(size_t(m) + 1, ValuedEnds{0, 0, 0});
  int c = 0;
  ForEachLine(net, [&](LineRef, const Line& L) { lines[size_t(++c)] = {L.val, L.i, L.j}; });
  HeapSortDescending(lines.data(), m);
}

void ComputeLineIslands(Program& p, int minSize, int maxSize, bool simple, int networkMode) {
  BeginReport(p, "Computing islands [Line Weights]");
  Network* input = p.nets.CurrentNetwork;
  const int n = input->dimen;
  const int m = int(input->LineCount());

  std::vector<ValuedEnds> sorted;
  SortLinesForIslands(*input, sorted);

  kazclu part = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  kazvec height = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, n);

  // Nodes 1..n are the vertices, n + 1 ... the merges.
  const size_t nodes = size_t(n) * 2 + 1;
  BigArray<int32_t> size(nodes, 1), line(nodes, -1), left(nodes, -1), right(nodes, -1), parent(nodes, -1);
  BigArray<uint8_t> state(nodes, 0), valid(nodes, 1);
  int created = n;
  // The root of x's tree. The nodes passed are linked to the root directly: the links serve only to find
  // roots until the cut, which sets them anew from the top, so the shortcut changes no result and keeps
  // the lines that fall inside one part (most of them, once the parts are large) from walking long paths.
  auto rootOf = [&](int x) {
    int r = x;
    while (parent[size_t(r)] != -1) r = parent[size_t(r)];
    while (x != r) {
      const int up = parent[size_t(x)];
      if (up != r) parent[size_t(x)] = r;
      x = up;
    }
    return r;
  };
  // The value of the line that made node x (x a merge).
  auto lineValue = [&](int x) { return sorted[size_t(line[size_t(x)])].val; };
  {
    ProgressTicker ticker(p, true);
    for (int q = 1; q <= m; ++q) {
      ticker.Check(double(q) / m * 100.0);
      const int a = sorted[size_t(q)].i, b = sorted[size_t(q)].j;
      const int g = rootOf(a), f = rootOf(b);
      if (g == f) continue;
      const double w = sorted[size_t(q)].val;
      const int v = ++created;
      const size_t x = size_t(v);
      parent[x] = -1;
      left[x] = g;
      right[x] = f;
      size[x] = size[size_t(g)] + size[size_t(f)];
      line[x] = q;
      valid[x] = 1;
      valid[size_t(g)] = g <= n || lineValue(g) > w;
      valid[size_t(f)] = f <= n || lineValue(f) > w;
      if (simple) {
        const bool flatG = state[size_t(g)] == 0 && (g <= n || lineValue(g) == w);
        const bool flatF = state[size_t(f)] == 0 && (f <= n || lineValue(f) == w);
        if (flatG && flatF)
          state[x] = 0;
        else if ((flatG && state[size_t(f)] != 2) || (flatF && state[size_t(g)] != 2))
          state[x] = 1;
        else
          state[x] = 2;
      }
      // Both paths point to the new node from now on.
      for (int y : {a, b}) {
        const int top = y == a ? g : f;
        while (y != top) {
          const int up = parent[size_t(y)];
          parent[size_t(y)] = v;
          y = up;
        }
        parent[size_t(top)] = v;
      }
    }
    ticker.Finish(n);
  }

  // The cut, from the last merge down: parents come before their descendants. The parent field of a
  // node examined holds the node passed on from above (-1: none, the node is examined as a root).
  BigArray<int32_t> cls(nodes, 0);
  int k = 0;
  for (int v = created; v > n; --v) {
    const size_t x = size_t(v);
    int c, passed;
    if (parent[x] == -1) {
      if (size[x] < minSize) {
        c = 0;
        passed = v;
      } else if (Accepted(size[x], minSize, maxSize, valid[x], simple, state[x])) {
        c = ++k;
        passed = v;
      } else {
        c = 0;
        passed = -1;
      }
    } else {
      passed = parent[x];
      c = cls[size_t(passed)];
    }
    cls[x] = c;
    const ValuedEnds& e = sorted[size_t(line[x])];
    const double h = c != 0 ? lineValue(passed) : 0.0;
    part->p[size_t(e.i)] = c;
    part->p[size_t(e.j)] = c;
    height->p[size_t(e.i)] = h;
    height->p[size_t(e.j)] = h;
    parent[size_t(left[x])] = passed;
    parent[size_t(right[x])] = passed;
  }

  Network* net = input;
  if (networkMode == 1) {
    CopyNetwork(p.nets, net, 0, true);
    p.nets.CurrentNetwork = net;
  }
  if (networkMode != 2) {
    ForEachLine(*net, [&](LineRef, Line& L) {
      const int ci = part->p[size_t(L.i)], cj = part->p[size_t(L.j)];
      if (ci == 0 || cj == 0 || ci != cj || L.val < height->p[size_t(L.i)]) L.k = 0;
    });
    DeleteMarkedLines(*net, 1);
  }

  const std::string S = simple ? " /Simple" : "";
  const std::string T = "] in N" + IntToText(input->oznaka_tabele) + " [" + IntToText(minSize) + "," +
                        IntToText(maxSize) + "] (" + IntToText(n) + ", Islands=" + IntToText(k) + ")";
  part->vsebina = IntToText(part->oznaka_tabele) + ". Islands [Line Weights" + S + T;
  height->vsebina = IntToText(height->oznaka_tabele) + ". Height of Islands [Line Weights" + S + T;
  if (networkMode != 2) net->vsebina = IntToText(net->oznaka_tabele) + ". Islands [Line Weights" + S + T;
  p.CommandResults[1] = k;
  AppendToLog(p, "C " + IntToText(part->oznaka_tabele) + " ISLANDSLW" + (simple ? "1 " : "2 ") +
                     IntToText(input->oznaka_tabele) + " [" + IntToText(minSize) + "," + IntToText(maxSize) + "," +
                     IntToText(networkMode) + "] (" + IntToText(n) + ")");
  EndReport(p);
}

bool ComputeVertexIslands(Program& p, int minSize, int maxSize, bool simple) {
  const Network& net = *p.nets.CurrentNetwork;
  const vec* weights = p.Vectors.CurrentVector;
  const int n = net.dimen;
  if (weights == nullptr || weights->dimen != n) {
    ShowWarning(p.dialogs, "Network and Vector of equal size needed!");
    return false;
  }
  BeginReport(p, "Computing islands [Vertex Weights]");
  kazclu part = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  std::vector<double> w(weights->p.begin(), weights->p.begin() + n + 1);
  std::vector<int> order;
  SortRealsDescending(w, order, n);

  LineWalks walk;
  CollectLineWalks(net, DirAll, WalkOrder::AtPointer, false, walk);
  const size_t nodes = size_t(n) + 1;
  BigArray<int32_t> position(nodes, -1), parent(nodes, -1), firstChild(nodes, -1), nextSibling(nodes, -1),
      size(nodes, 1);
  BigArray<uint8_t> state(nodes, 0), valid(nodes, 1);
  {
    ProgressTicker ticker(p, true);
    for (int i = 1; i <= n; ++i) {
      ticker.Check(double(i) / n * 100.0);
      const int x = order[size_t(i)];
      position[size_t(x)] = i;
      const size_t at = size_t(i);
      for (uint64_t e = walk.Begin(x); e < walk.End(x); ++e) {
        const int h = position[size_t(walk.other[e])];
        if (h == -1) continue;
        int r = h;
        while (parent[size_t(r)] != -1) {
          const int up = parent[size_t(r)];
          parent[size_t(r)] = i;
          r = up;
        }
        if (r == i) continue;
        const size_t y = size_t(r);
        parent[y] = i;
        nextSibling[y] = firstChild[at];
        firstChild[at] = r;
        size[at] += size[y];
        valid[y] = w[y] > w[at];
        if (simple) {
          if (w[y] > w[at])
            state[at] = (state[at] != 0 || state[y] == 2) ? 2 : 1;
          else
            state[at] = uint8_t(std::min(2, state[at] + state[y]));
        }
      }
    }
    ticker.Finish(n);
  }

  BigArray<int32_t> cls(nodes, 0);
  int k = 0;
  for (int f = n; f >= 1; --f) {
    const size_t x = size_t(f);
    int c, passed;
    if (parent[x] == -1) {
      if (size[x] < minSize) {
        c = 0;
        passed = f;
      } else if (Accepted(size[x], minSize, maxSize, valid[x], simple, state[x])) {
        c = ++k;
        passed = f;
      } else {
        c = 0;
        passed = -1;
      }
    } else {
      passed = parent[x];
      c = cls[size_t(passed)];
    }
    cls[x] = c;
    part->p[size_t(order[x])] = c;
    for (int ch = firstChild[x]; ch != -1; ch = nextSibling[size_t(ch)]) parent[size_t(ch)] = passed;
  }

  const std::string S = simple ? " /Simple" : "";
  part->vsebina = IntToText(part->oznaka_tabele) + ". Islands [Vertex Weights" + S + "] in N" +
                  IntToText(net.oznaka_tabele) + " according to V" + IntToText(weights->oznaka_tabele) + " [" +
                  IntToText(minSize) + "," + IntToText(maxSize) + "] (" + IntToText(n) + ", Islands=" + IntToText(k) +
                  ")";
  p.CommandResults[1] = k;
  AppendToLog(p, "C " + IntToText(part->oznaka_tabele) + " ISLANDSVW" + (simple ? "1 " : "2 ") +
                     IntToText(net.oznaka_tabele) + " " + IntToText(weights->oznaka_tabele) + " [" +
                     IntToText(minSize) + "," + IntToText(maxSize) + "] (" + IntToText(n) + ")");
  EndReport(p);
  return true;
}

}  // namespace tulvo
