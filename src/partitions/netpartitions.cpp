#include "partitions/netpartitions.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "analysis/components.h"
#include "analysis/cores.h"
#include "model/heapsort.h"
#include "model/logline.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/state.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

namespace {

std::string Num(int64_t v) { return IntToText(v); }

// The vertices 1..n sorted by class, equal classes in increasing vertex order; starts[k] is the first
// position of the k-th class value that occurs (with one end entry). Only values that occur are visited.
void GroupByClass(const std::vector<int>& cls, int n, std::vector<int>& order, std::vector<int>& starts) {
  order.resize(size_t(n));
  for (int v = 1; v <= n; ++v) order[size_t(v - 1)] = v;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return cls[size_t(a)] < cls[size_t(b)]; });
  starts.clear();
  for (int k = 0; k < n; ++k)
    if (k == 0 || cls[size_t(order[size_t(k)])] != cls[size_t(order[size_t(k - 1)])]) starts.push_back(k);
  starts.push_back(n);
}

// Breadth-first from the queue's contents along lines in `dir`; `visit(u)` decides whether u is taken
// (and does what taking it means) and it is then appended.
template <class Visit>
void Spread(const Network& net, std::vector<int>& queue, int dir, Visit&& visit) {
  for (size_t head = 0; head < queue.size(); ++head) {
    const int v = queue[head];
    const LineRef t = net.vl[size_t(v)];
    for (LineRef e = FirstLineAt(net, t, v, dir); e; e = NextLineAt(net, t, e, v, dir)) {
      const int u = OtherLineEnd(net.line(e), v);
      if (visit(v, u)) queue.push_back(u);
    }
  }
}

}  // namespace

void MakeVertexLabelsPartition(Program& p, bool descriptions) {
  BeginReport(p, descriptions ? "Partition according to Vertex Shapes" : "Partition according to Vertex Labels");
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  kazclu result = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  static const std::string kNone;
  auto key = [&](int v) -> const std::string& {
    if (!net.HasVertexData() || !net.vd[size_t(v)]) return kNone;
    const Vertex& x = *net.vd[size_t(v)];
    if (!descriptions) return x.id;
    return x.opis ? x.opis->text : kNone;
  };
  std::vector<int> order(static_cast<size_t>(n));
  for (int v = 1; v <= n; ++v) order[size_t(v - 1)] = v;
  // std::string compares its bytes as unsigned characters: the order of UTF-8 code points.
  std::sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
  int c = 0;
  for (int k = 0; k < n; ++k) {
    if (k == 0 || key(order[size_t(k)]) != key(order[size_t(k - 1)])) ++c;
    result->p[size_t(order[size_t(k)])] = c;
  }
  const int k = result->oznaka_tabele;
  AppendToLog(p, "C " + Num(k) + (descriptions ? " SHAPEC " : " NAMEC ") + Num(net.oznaka_tabele) + " (" + Num(n) + ")");
  result->vsebina = Num(k) + (descriptions ? ". Shapes partition of N" : ". Name partition of N") +
                    Num(net.oznaka_tabele) + " (" + Num(n) + ")";
  EndReport(p);
}

void MakeTwoModePartition(Program& p) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  kazclu result = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  for (int v = 1; v <= n; ++v) result->p[size_t(v)] = v <= net.dimen2 ? 1 : 2;
  const int k = result->oznaka_tabele;
  AppendToLog(p, "C " + Num(k) + " TWOMODEC " + Num(net.oznaka_tabele) + " (" + Num(n) + ")");
  result->vsebina = Num(k) + ". 2-Mode partition of N" + Num(net.oznaka_tabele) + " (" + Num(n) + ")";
}

int RefinePartitionByComponents(Program& p) {
  const Network& net = *p.nets.CurrentNetwork;
  const clu1& input = *p.Partitions.CurrentPartition;
  const int direction = p.nets.DirectionMode;
  const bool strong = direction == 1;
  const int n = net.dimen;
  std::vector<int> cls = input.p;  // the input stays as it is
  cls.resize(size_t(n) + 1, 0);
  const int inputNumber = input.oznaka_tabele;
  kazclu result = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  std::vector<int>& out = result->p;

  std::vector<int> order, starts;
  GroupByClass(cls, n, order, starts);
  // One set of arrays for every class: index 0 means not visited yet.
  std::vector<int> index(size_t(n) + 1, 0), low(size_t(n) + 1, 0);
  std::vector<char> onStack(size_t(n) + 1, 0);
  std::vector<int> stack, found;
  std::vector<std::pair<int, LineRef>> calls;
  int counter = 1, clock = 0;
  for (size_t k = 0; k + 1 < starts.size(); ++k) {
    const int c = cls[size_t(order[size_t(starts[k])])];
    auto inClass = [&](int u) { return cls[size_t(u)] == c; };
    for (int pos = starts[k]; pos < starts[k + 1]; ++pos) {
      const int root = order[size_t(pos)];
      if (index[size_t(root)]) continue;
      if (!strong) {
        // Weak: one breadth-first search per component, in the order of the lowest member.
        found.assign(1, root);
        index[size_t(root)] = 1;
        out[size_t(root)] = counter;
        Spread(net, found, DirAll, [&](int, int u) {
          if (index[size_t(u)] || !inClass(u)) return false;
          index[size_t(u)] = 1;
          out[size_t(u)] = counter;
          return true;
        });
        ++counter;
        continue;
      }
      // Strong: an iterative search along out-lines; a component is numbered when its root completes.
      auto enter = [&](int v) {
        index[size_t(v)] = low[size_t(v)] = ++clock;
        stack.push_back(v);
        onStack[size_t(v)] = 1;
        calls.emplace_back(v, FirstLineAt(net, net.vl[size_t(v)], v, DirOut));
      };
      enter(root);
      while (!calls.empty()) {
        auto& [v, e] = calls.back();
        if (e) {
          const LineRef here = e;
          e = NextLineAt(net, net.vl[size_t(v)], here, v, DirOut);
          const int w = OtherLineEnd(net.line(here), v);
          if (!inClass(w)) continue;
          if (!index[size_t(w)]) {
            enter(w);  // invalidates v and e
          } else if (onStack[size_t(w)]) {
            low[size_t(v)] = std::min(low[size_t(v)], index[size_t(w)]);
          }
          continue;
        }
        const int done = v;
        calls.pop_back();
        if (!calls.empty()) {
          const int parent = calls.back().first;
          low[size_t(parent)] = std::min(low[size_t(parent)], low[size_t(done)]);
        }
        if (low[size_t(done)] == index[size_t(done)]) {
          int w;
          do {
            w = stack.back();
            stack.pop_back();
            onStack[size_t(w)] = 0;
            out[size_t(w)] = counter;
          } while (w != done);
          ++counter;
        }
      }
    }
  }
  const int classes = counter - 1;
  const int k = result->oznaka_tabele;
  result->vsebina = Num(k) + ". " + (strong ? "Strong " : "Weak ") + " refinement of C" + Num(inputNumber) +
                    " according to N" + Num(net.oznaka_tabele) + " (" + Num(n) + ", comp=" + Num(classes) + ")";
  AppendToLog(p, "C " + Num(k) + " REFINE " + Num(inputNumber) + " " + Num(net.oznaka_tabele) + " [" +
                     Num(direction) + "] (" + Num(n) + ")");
  return classes;
}

void MakeInfluencePartition(Program& p) {
  const Network& net = *p.nets.CurrentNetwork;
  const clu1& input = *p.Partitions.CurrentPartition;
  const int direction = p.nets.DirectionMode;
  const int n = net.dimen;
  std::vector<int> cls = input.p;
  cls.resize(size_t(n) + 1, 0);
  const int inputNumber = input.oznaka_tabele;
  kazclu result = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  std::vector<int>& out = result->p;

  std::vector<double> keys(size_t(n) + 1, 0.0);
  for (int v = 1; v <= n; ++v) keys[size_t(v)] = cls[size_t(v)];
  SortRealsAscending(keys, out, n);
  std::vector<int> queue;
  for (int r = n; r >= 1 && keys[size_t(r)] >= 1; --r) queue.push_back(out[size_t(r)]);
  CopyIntArray(cls, out, n);
  const int dir = direction == 0 ? DirIn : direction == 1 ? DirOut : DirAll;
  Spread(net, queue, dir, [&](int v, int u) {
    if (out[size_t(u)] != 0) return false;
    out[size_t(u)] = out[size_t(v)];
    return true;
  });
  const int k = result->oznaka_tabele;
  const std::string word = direction == 0 ? "Input " : direction == 1 ? "Output " : "All ";
  result->vsebina = Num(k) + ". " + word + " Influence partition of N" + Num(net.oznaka_tabele) + " according to C" +
                    Num(inputNumber) + " (" + Num(n) + ")";
  AppendToLog(p, "C " + Num(k) + " INFLUENCE " + Num(net.oznaka_tabele) + " " + Num(inputNumber) + " [" +
                     Num(direction) + "] (" + Num(n) + ")");
}

void MakeGreedyPartition(Program& p, int depth) {
  const Network& net = *p.nets.CurrentNetwork;
  const clu1& input = *p.Partitions.CurrentPartition;
  const int direction = p.nets.DirectionMode;
  const int n = net.dimen;
  std::vector<int> cls = input.p;
  cls.resize(size_t(n) + 1, 0);
  const int inputNumber = input.oznaka_tabele;
  kazclu result = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  std::vector<int>& out = result->p;

  // Union-find over the class values that occur: id[v] is v's set (-1 unclassified), label[root] the
  // class value that the set carries; merging a class into another renames every member at once.
  std::vector<int> values;
  for (int v = 1; v <= n; ++v)
    if (cls[size_t(v)] != 0) values.push_back(cls[size_t(v)]);
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  std::vector<int> parent(values.size()), size(values.size(), 1), label(values);
  for (size_t k = 0; k < parent.size(); ++k) parent[k] = int(k);
  auto find = [&](int x) {
    while (parent[size_t(x)] != x) {
      parent[size_t(x)] = parent[size_t(parent[size_t(x)])];
      x = parent[size_t(x)];
    }
    return x;
  };
  std::vector<int> id(size_t(n) + 1, -1);
  for (int v = 1; v <= n; ++v)
    if (cls[size_t(v)] != 0)
      id[size_t(v)] = int(std::lower_bound(values.begin(), values.end(), cls[size_t(v)]) - values.begin());

  const int dir = direction == 0 ? DirIn : direction == 1 ? DirOut : DirAll;
  std::vector<char> classified(size_t(n) + 1, 0);
  for (int round = 0; round < depth; ++round) {
    for (int v = 1; v <= n; ++v) classified[size_t(v)] = id[size_t(v)] >= 0;
    for (int v = 1; v <= n; ++v) {
      if (!classified[size_t(v)]) continue;
      const LineRef t = net.vl[size_t(v)];
      for (LineRef e = FirstLineAt(net, t, v, dir); e; e = NextLineAt(net, t, e, v, dir)) {
        const int u = OtherLineEnd(net.line(e), v);
        const int rv = find(id[size_t(v)]);
        if (id[size_t(u)] < 0) {
          id[size_t(u)] = rv;
          continue;
        }
        const int ru = find(id[size_t(u)]);
        if (ru == rv) continue;
        // v's class goes into u's, under u's number.
        const int keep = label[size_t(ru)];
        const int big = size[size_t(ru)] >= size[size_t(rv)] ? ru : rv, small = big == ru ? rv : ru;
        parent[size_t(small)] = big;
        size[size_t(big)] += size[size_t(small)];
        label[size_t(big)] = keep;
      }
    }
  }
  for (int v = 1; v <= n; ++v) out[size_t(v)] = id[size_t(v)] < 0 ? 0 : label[size_t(find(id[size_t(v)]))];

  const int k = result->oznaka_tabele;
  const std::string word = direction == 0 ? "Input " : direction == 1 ? "Output " : "All ";
  result->vsebina = Num(k) + ". " + word + " Greedy partition of N" + Num(net.oznaka_tabele) + " according to C" +
                    Num(inputNumber) + " [" + Num(depth) + "] (" + Num(n) + ")";
  AppendToLog(p, "C " + Num(k) + " GREEDY " + Num(net.oznaka_tabele) + " " + Num(inputNumber) + " [" +
                     Num(direction) + "," + Num(depth) + "] (" + Num(n) + ")");
}

void MakeBowTiePartition(Program& p) {
  ReportLine(p, "");
  ReportLine(p, "Coding of classes in parititon");
  ReportLine(p, std::string(48, '-'));
  ReportLine(p, " 1 - LSSC: Largest Strongly Connected Component");
  ReportLine(p, " 2 - IN");
  ReportLine(p, " 3 - OUT");
  ReportLine(p, " 4 - TUBES");
  ReportLine(p, " 5 - TENDRILS");
  ReportLine(p, " 0 - OTHERS");
  ReportLine(p, std::string(49, '-'));

  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  kazclu result = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  std::vector<int>& out = result->p;
  int largest = 0;
  const int count = FindComponents(p, out, 1, 1, largest, false);  // numbered in completion order
  std::vector<int> scratch(size_t(count) + 2, 0);
  for (int v = 1; v <= n; ++v) ++scratch[size_t(out[size_t(v)])];
  int biggest = 0;
  for (int c = 1; c <= count; ++c)
    if (biggest == 0 || scratch[size_t(c)] > scratch[size_t(biggest)]) biggest = c;

  std::vector<int> queue;
  for (int v = 1; v <= n; ++v) {
    const bool core = biggest != 0 && out[size_t(v)] == biggest;
    out[size_t(v)] = core ? 1 : 0;
    if (core) queue.push_back(v);
  }
  if (n > 0) {
    const int anchor = queue.empty() ? 0 : queue.front();
    auto refill = [&](int c) {
      queue.clear();
      for (int v = 1; v <= n; ++v)
        if (out[size_t(v)] == c) queue.push_back(v);
    };
    // IN and OUT.
    Spread(net, queue, DirIn, [&](int, int u) {
      if (out[size_t(u)] != 0) return false;
      out[size_t(u)] = 2;
      return true;
    });
    refill(1);
    Spread(net, queue, DirOut, [&](int, int u) {
      if (out[size_t(u)] != 0) return false;
      out[size_t(u)] = 3;
      return true;
    });
    // Reached from IN through unclassified vertices.
    std::vector<char> marked(size_t(n) + 1, 0);
    refill(2);
    Spread(net, queue, DirOut, [&](int, int u) {
      if (out[size_t(u)] != 0 || marked[size_t(u)]) return false;
      marked[size_t(u)] = 1;
      return true;
    });
    // Reaching OUT: tubes when also reached from IN, else tendrils.
    refill(3);
    Spread(net, queue, DirIn, [&](int, int u) {
      if (out[size_t(u)] != 0) return false;
      out[size_t(u)] = marked[size_t(u)] ? 4 : 5;
      return true;
    });
    // The rest of the anchor's weak component (one search from the anchor over all lines): tendrils.
    std::fill(marked.begin(), marked.end(), 0);
    queue.assign(1, anchor);
    marked[size_t(anchor)] = 1;
    if (anchor) Spread(net, queue, DirAll, [&](int, int u) {
      if (marked[size_t(u)]) return false;
      marked[size_t(u)] = 1;
      if (out[size_t(u)] == 0) out[size_t(u)] = 5;
      return true;
    });
  }
  const int k = result->oznaka_tabele;
  result->vsebina = Num(k) + ". Bow-tie partition of N" + Num(net.oznaka_tabele) + " (" + Num(n) + ")";
  AppendToLog(p, "C " + Num(k) + " BOWTIE " + Num(net.oznaka_tabele) + " (" + Num(n) + ")");
}

bool RefineLayersPartition(Program& p, bool& refused) {
  refused = false;
  const Network& net = *p.nets.CurrentNetwork;
  const clu1& input = *p.Partitions.CurrentPartition;
  const int n = net.dimen;
  std::vector<int> cls = input.p;
  cls.resize(size_t(n) + 1, 0);

  // The arcs inside a layer only thin out as layers split; when they form a cycle (a loop included)
  // the cycle would stay in one layer for ever, so such a partition is refused before anything is made.
  {
    std::vector<int> indegree(size_t(n) + 1, 0), ready;
    int64_t inside = 0;
    ForEachLine(net, [&](LineRef, const Line& L) {
      if (L.edge) return;
      int t, h;
      GetArcEnds(L, t, h);
      if (cls[size_t(t)] == cls[size_t(h)]) {
        ++indegree[size_t(h)];
        ++inside;
      }
    });
    for (int v = 1; v <= n; ++v)
      if (indegree[size_t(v)] == 0) ready.push_back(v);
    for (size_t head = 0; head < ready.size(); ++head) {
      const int v = ready[head];
      const LineRef t = net.vl[size_t(v)];
      for (LineRef e = FirstLineAt(net, t, v, DirOut); e; e = NextLineAt(net, t, e, v, DirOut)) {
        const Line& L = net.line(e);
        if (L.edge) continue;
        const int w = OtherLineEnd(L, v);
        if (cls[size_t(w)] != cls[size_t(v)]) continue;
        --inside;
        if (--indegree[size_t(w)] == 0) ready.push_back(w);
      }
    }
    if (inside > 0) {
      ShowWarning(p.dialogs, "Arcs inside a layer form a cycle - cannot refine!");
      refused = true;
      return false;
    }
  }

  const int inputNumber = input.oznaka_tabele;
  kazclu result = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  std::vector<int>& out = result->p;
  CopyIntArray(cls, out, n);
  std::vector<char> head(size_t(n) + 1, 0);
  std::vector<int> order, starts;
  bool movedAny = false;
  for (bool moved = true; moved;) {
    moved = false;
    std::fill(head.begin(), head.end(), 0);
    ForEachLine(net, [&](LineRef, const Line& L) {
      if (L.edge) return;
      int t, h;
      GetArcEnds(L, t, h);
      if (out[size_t(t)] == out[size_t(h)]) head[size_t(h)] = 1;
    });
    GroupByClass(out, n, order, starts);
    int64_t count = 0;
    for (size_t k = 0; k + 1 < starts.size(); ++k) {
      const int c = out[size_t(order[size_t(starts[k])])];
      bool split = false;
      for (int pos = starts[k]; pos < starts[k + 1]; ++pos) {
        const int v = order[size_t(pos)];
        if (head[size_t(v)]) {
          out[size_t(v)] = int(c + count + 1);
          split = moved = true;
        } else {
          out[size_t(v)] = int(c + count);
        }
      }
      if (split) ++count;
    }
    movedAny = movedAny || moved;
  }
  if (!movedAny) ShowWarning(p.dialogs, "No change!");
  const int k = result->oznaka_tabele;
  result->vsebina = Num(k) + ". Layers refinement of C" + Num(inputNumber) + " according to N" +
                    Num(net.oznaka_tabele) + " (" + Num(n) + ")";
  AppendToLog(p, "C " + Num(k) + " REFLAY " + Num(inputNumber) + " " + Num(net.oznaka_tabele) + " (" + Num(n) + ")");
  return movedAny;
}

int GreedyColoring(Program& p, const std::vector<int>& order, std::vector<int>& classes) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  // flag[c] == i: colour c is taken by a neighbour of the i-th vertex; stamping saves clearing.
  std::vector<int> flag(size_t(n) + 2, 0);
  int top = 1;
  for (int i = 1; i <= n && i < int(order.size()); ++i) {
    const int v = order[size_t(i)];
    if (v < 1 || v > n) continue;
    if (classes[size_t(v)] == 0) {
      const LineRef t = net.vl[size_t(v)];
      for (LineRef e = FirstLineAt(net, t, v, DirAll); e; e = NextLineAt(net, t, e, v, DirAll)) {
        const int c = classes[size_t(OtherLineEnd(net.line(e), v))];
        if (c >= 1 && c <= n) flag[size_t(c)] = i;
      }
      int j = 1;
      while (j < n && flag[size_t(j)] == i) ++j;
      classes[size_t(v)] = j;
    }
    top = std::max(top, classes[size_t(v)]);
  }
  return top;
}

void MakeColoringPartition(Program& p) {
  const Network& net = *p.nets.CurrentNetwork;
  const clu1& perm = *p.Partitions.CurrentPermutation;
  const int n = net.dimen;
  const std::vector<int> order = perm.p;
  const int permNumber = perm.oznaka_tabele;
  kazclu result = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  const int colours = GreedyColoring(p, order, result->p);
  const int c = result->oznaka_tabele;
  result->vsebina = Num(c) + ". Coloring of N" + Num(net.oznaka_tabele) + " according to P" + Num(permNumber) + " (" +
                    Num(n) + ", col.=" + Num(colours) + ")";
  AppendToLog(p, "C " + Num(c) + " COLORN " + Num(net.oznaka_tabele) + " " + Num(permNumber) + " (" + Num(n) + ")");
}

bool CompleteColoringPartition(Program& p) {
  const Network& net = *p.nets.CurrentNetwork;
  const clu1& old = *p.Partitions.CurrentPartition;
  const int n = net.dimen;
  bool uncoloured = false;
  for (int i = 1; i <= n; ++i) {
    const int c = old.p[size_t(i)];
    if (c < 1) {
      uncoloured = true;
      continue;
    }
    const LineRef t = net.vl[size_t(i)];
    for (LineRef e = FirstLineAt(net, t, i, DirAll); e; e = NextLineAt(net, t, e, i, DirAll)) {
      const int u = OtherLineEnd(net.line(e), i);
      if (old.p[size_t(u)] == c) {
        ShowWarning(p.dialogs, "Partition does not represent coloring - vertices " + Num(i) + " and " + Num(u) +
                                   " have the same color!");
        return false;
      }
    }
  }
  if (!uncoloured) {
    ShowWarning(p.dialogs, "Coloring is OK!");
    return false;
  }
  const std::vector<int> classes = old.p;
  const int oldNumber = old.oznaka_tabele;
  const std::vector<int> order = p.Partitions.CurrentPermutation->p;
  const int permNumber = p.Partitions.CurrentPermutation->oznaka_tabele;
  kazclu result = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  CopyIntArray(classes, result->p, n);
  const int colours = GreedyColoring(p, order, result->p);
  const int c = result->oznaka_tabele;
  result->vsebina = Num(c) + ". Completed coloring C" + Num(oldNumber) + " of N" + Num(net.oznaka_tabele) +
                    " according to P" + Num(permNumber) + " (" + Num(n) + ", col.=" + Num(colours) + ")";
  AppendToLog(p, "C " + Num(c) + " COLORE " + Num(net.oznaka_tabele) + " " + Num(permNumber) + " " + Num(oldNumber) +
                     " (" + Num(n) + ")");
  return true;
}

void MakeCoreDegreeNumbering(Program& p) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  kazclu result = NewPartition(p, p.Partitions.PermutationList, p.Partitions.CurrentPermutation, n, false);
  p.nets.DirectionMode = 2;
  std::vector<int> core;
  ComputeCoreNumbers(p, core);
  core.resize(size_t(n) + 1, 0);
  std::vector<int64_t> d(size_t(n) + 1, 0);
  int64_t top = 0;
  for (int i = 1; i <= n; ++i) {
    const LineRef t = net.vl[size_t(i)];
    for (LineRef e = FirstLineAt(net, t, i, DirAll); e; e = NextLineAt(net, t, e, i, DirAll))
      if (core[size_t(OtherLineEnd(net.line(e), i))] >= core[size_t(i)]) ++d[size_t(i)];
    top = std::max(top, d[size_t(i)]);
  }
  std::vector<double> keys(size_t(n) + 1, 0.0);
  for (int i = 1; i <= n; ++i) keys[size_t(i)] = double(top + 1) * core[size_t(i)] + double(d[size_t(i)]);
  SortRealsDescending(keys, result->p, n);
  const int k = result->oznaka_tabele;
  result->vsebina = Num(k) + ".  Core + Degree Numbering of N" + Num(net.oznaka_tabele) + " (" + Num(n) + ")";
  AppendToLog(p, "P " + Num(k) + " NUMBCD " + Num(net.oznaka_tabele) + " (" + Num(n) + ")");
}

}  // namespace tulvo
