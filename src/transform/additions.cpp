#include "transform/additions.h"

#include <algorithm>
#include <vector>

#include "model/netcopy.h"
#include "model/network.h"
#include "model/text.h"
#include "run/program.h"
#include "transform/frame.h"

namespace tulvo {

bool AddSourceAndSink(Program& p, Network*& net, double w) {
  const int a = net->oznaka_tabele;
  const int n = net->dimen;
  // Which vertices have an input and an output line (edges and loops count both ways), in one pass
  // over the lines instead of a search around every vertex.
  std::vector<uint8_t> has(size_t(n) + 1, 0);  // bit 1: input, bit 2: output
  ForEachLine(*net, [&](LineRef, const Line& L) {
    if (L.edge || L.i == L.j) {
      has[size_t(L.i)] |= 3;
      has[size_t(L.j)] |= 3;
    } else {
      int tail, head;
      GetArcEnds(L, tail, head);
      has[size_t(tail)] |= 2;
      has[size_t(head)] |= 1;
    }
  });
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
  FinishTransform(p, t, a, "Source/sink added to N", "ADDSS", " [" + RealToText(w, 0, 3) + "] ");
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
    std::vector<Key> keys;
    keys.reserve(t.LineCount());
    ForEachLine(t, [&](LineRef e, const Line& L) { keys.push_back({L.val, e}); });
    if (ascending)
      std::stable_sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) { return x.val < y.val; });
    else
      std::stable_sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) { return x.val > y.val; });
    for (size_t k = 0; k + 1 < keys.size(); ++k) t.line(keys[k].e).nextl = keys[k + 1].e;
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
