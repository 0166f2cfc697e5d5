#include "transform/additions.h"

#include <algorithm>
#include <vector>

#include "analysis/walks.h"
#include "model/bulklines.h"
#include "model/logline.h"
#include "model/netcopy.h"
#include "model/network.h"
#include "model/text.h"
#include "run/program.h"
#include "toolkit/parallel.h"
#include "transform/frame.h"

namespace tulvo {

bool AddSourceAndSink(Program& p, Network*& net, double w) {
  const int a = net->oznaka_tabele;
  const int n = net->dimen;
  // Which vertices have an input and an output line (edges and loops count both ways), in one pass
  // over the lines instead of a search around every vertex.
  // The pool is read in its own order (the answer does not depend on the order), skipping free slots,
  // which have no ends.
  std::vector<uint8_t> has(size_t(n) + 1, 0);  // bit 1: input, bit 2: output
  const Network& old = *net;
  for (size_t e = 1; e < old.PoolSize(); ++e) {
    const Line& L = old.line(LineRef(e));
    if (L.i == 0) continue;
    if (L.edge || L.i == L.j) {
      has[size_t(L.i)] |= 3;
      has[size_t(L.j)] |= 3;
    } else {
      int tail, head;
      GetArcEnds(L, tail, head);
      has[size_t(tail)] |= 2;
      has[size_t(head)] |= 1;
    }
  }
  CopyNetwork(p.nets, net, 2, true);
  Network& t = *net;
  const int source = n + 1, sink = n + 2;
  bool fromSource = false, toSink = false;
  for (int v = 1; v <= n; ++v) {
    if (!(has[size_t(v)] & 1)) {
      AddLine(t, source, v, 1, 1, w, false);
      fromSource = true;
    }
    if (!(has[size_t(v)] & 2)) {
      AddLine(t, v, sink, 1, 1, w, false);
      toSink = true;
    }
  }
  if (!fromSource || !toSink) {
    DisposeNetwork(p.nets, net, false);
    return false;
  }
  FinishTransform(p, t, a, "Source/sink added to N", "ADDSS", " [" + LogReal(w, 0, 3) + "] ");
  return true;
}

void AddSiblingEdges(Program& p, int direction) {
  const Network& old = *p.nets.CurrentNetwork;
  const int a = old.oznaka_tabele;
  CopyNetwork(p.nets, p.nets.CurrentNetwork, 0, true);
  Network& t = *p.nets.CurrentNetwork;
  const int dir = direction == 1 ? DirOut : DirIn;
  std::vector<int> ends;
  for (int v = 1; v <= old.dimen; ++v) {
    const LineRef start = old.vl[size_t(v)];
    ends.clear();
    for (LineRef e = FirstLineAt(old, start, v, dir); e; e = NextLineAt(old, start, e, v, dir))
      ends.push_back(OtherLineEnd(old.line(e), v));
    for (size_t x = 0; x < ends.size(); ++x)
      for (size_t y = x + 1; y < ends.size(); ++y) AddLine(t, ends[x], ends[y], 1, 1, 1, true);
  }
  SetTransformTitle(t, a, std::string(direction == 1 ? "Input" : "Output") + " Sibling edges added to N");
  LogTransform(p, t, direction == 1 ? "ADDSIBL1" : "ADDSIBL0", a);
}

void SetDefaultVertexLabels(Program& p, bool makeNew) {
  Network*& net = p.nets.CurrentNetwork;
  const int a = net->oznaka_tabele;
  if (makeNew) CopyNetworkWithVertexData(p.nets, net, 0);
  Network& t = *net;
  if (t.HasVertexData())
    for (int v = 1; v <= t.dimen; ++v)
      if (t.vd[size_t(v)]) t.vd[size_t(v)]->id = "v" + IntToText(v);
  FinishTransform(p, t, a, "Default Vertices Labels of N", "DEFAULTLAB");
}

void SortLinesByValue(Program& p, bool makeNew, int order) {
  const int a = BeginTransform(p, p.nets.CurrentNetwork, makeNew);
  Network& t = *p.nets.CurrentNetwork;
  const bool ascending = order == 1;
  if (t.l) {
    // The values are taken out with the lines, so that the sort compares neighbouring keys instead of
    // reading line records all over the pool.
    struct Key {
      double val;
      LineRef e;
    };
    const std::vector<LineRef> listOrder = LinesInListOrder(t);
    const size_t count = t.LineCount();
    BigArray<Key> keys;
    keys.resize(count);  // every key is written below, on the threads that sort them
    auto less = [ascending](const Key& x, const Key& y) { return ascending ? x.val < y.val : x.val > y.val; };
    // A stable sort in pieces on several threads, the pieces merged pairwise (a merge takes the
    // earlier piece's key first among equal ones): the same order as one stable sort of all keys.
    const int threads = count >= kBulkLinesMin ? std::max(1, std::min(tk::ThreadCount(), 16)) : 1;
    std::vector<size_t> cut(size_t(threads) + 1);
    for (int r = 0; r <= threads; ++r) cut[size_t(r)] = tk::PartBegin(count, threads, r);
    tk::RunTasks(threads, [&](int r) {
      const size_t lo = cut[size_t(r)], hi = cut[size_t(r) + 1];
      for (size_t k = lo; k < hi; ++k) {
        const LineRef e = listOrder.empty() ? LineRef(k + 1) : listOrder[k];
        keys[k] = {t.line(e).val, e};
      }
      std::stable_sort(keys.begin() + std::ptrdiff_t(lo), keys.begin() + std::ptrdiff_t(hi), less);
    });
    if (threads > 1) {
      BigArray<Key> other;
      other.resize(count);  // every key is written by the merges
      BigArray<Key>* from = &keys;
      BigArray<Key>* to = &other;
      for (size_t width = 1; width < size_t(threads); width *= 2) {
        const int merges = int((size_t(threads) + 2 * width - 1) / (2 * width));
        tk::RunTasks(merges, [&](int q) {
          const size_t a = size_t(q) * 2 * width;
          const size_t lo = cut[a], mid = cut[std::min(a + width, size_t(threads))],
                       hi = cut[std::min(a + 2 * width, size_t(threads))];
          std::merge(from->begin() + std::ptrdiff_t(lo), from->begin() + std::ptrdiff_t(mid),
                     from->begin() + std::ptrdiff_t(mid), from->begin() + std::ptrdiff_t(hi),
                     to->begin() + std::ptrdiff_t(lo), less);
        });
        std::swap(from, to);
      }
      if (from != &keys) keys.swap(other);
    }
    tk::RunTasks(threads, [&](int r) {
      const size_t lo = cut[size_t(r)], hi = std::min(cut[size_t(r) + 1], count - 1);
      for (size_t k = lo; k < hi; ++k) t.line(keys[k].e).nextl = keys[k + 1].e;
    });
    t.line(keys.back().e).nextl = keys.front().e;
    t.l = keys.back().e;
    // The index of predecessors in the list of all lines no longer holds; it is built again when needed.
    t.prevValid_ = false;
    t.prevl_.clear();
  }
  FinishTransform(p, t, a, ascending ? "Sorted lines [Asc Val] in N" : "Sorted lines [Desc Val] in N",
                  ascending ? "SORTLINEASC" : "SORTLINEDESC");
}

}  // namespace tulvo
