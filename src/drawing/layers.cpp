#include "drawing/layers.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "drawing/draw.h"
#include "drawing/drawlay.h"
#include "model/heapsort.h"
#include "model/logline.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "model/vertexprompt.h"
#include "run/program.h"

namespace tulvo {

namespace {

// The network and partition a layer routine works on, with the classes present in increasing order and
// each vertex's index into them.
struct Layers {
  Network* net = nullptr;
  clu1* part = nullptr;
  std::vector<int> classes;  // distinct classes, ascending
  std::vector<int> layer;    // layer[v]: index of v's class in `classes`
  std::vector<int> size;     // vertices per layer
  int largest = 0;           // the largest layer size
  int Class(int v) const { return part->p[size_t(v)]; }
  // The vertices of each layer in number order: start[k] .. start[k + 1] - 1 in `members`.
  std::vector<int> start, members;
};

bool Prepare(const Program& p, Layers& L) {
  Network* net = p.nets.CurrentNetwork;
  clu1* c = p.Partitions.CurrentPartition;
  if (net == nullptr || !net->HasVertexData() || net->dimen < 1 || c == nullptr || c->dimen != net->dimen ||
      c->p.size() < size_t(net->dimen) + 1)
    return false;
  const int n = net->dimen;
  L.net = net;
  L.part = c;
  L.classes.assign(c->p.begin() + 1, c->p.begin() + 1 + n);
  std::sort(L.classes.begin(), L.classes.end());
  L.classes.erase(std::unique(L.classes.begin(), L.classes.end()), L.classes.end());
  L.layer.assign(size_t(n) + 1, 0);
  L.size.assign(L.classes.size(), 0);
  for (int v = 1; v <= n; ++v) {
    const int k = int(std::lower_bound(L.classes.begin(), L.classes.end(), c->p[size_t(v)]) - L.classes.begin());
    L.layer[size_t(v)] = k;
    ++L.size[size_t(k)];
  }
  L.largest = *std::max_element(L.size.begin(), L.size.end());
  L.start.assign(L.classes.size() + 1, 0);
  for (size_t k = 0; k < L.classes.size(); ++k) L.start[k + 1] = L.start[k] + L.size[k];
  L.members.assign(size_t(n), 0);
  std::vector<int> fill(L.start.begin(), L.start.end() - 1);
  for (int v = 1; v <= n; ++v) L.members[size_t(fill[size_t(L.layer[size_t(v)])]++)] = v;
  return true;
}

Vertex& V(const Layers& L, int v) { return *L.net->vd[size_t(v)]; }

// Round half to even, with the argument clamped into the integer range first.
long long RoundClamped(double v, double lo, double hi) {
  if (!(v >= lo)) v = lo;  // NaN too
  if (v > hi) v = hi;
  return (long long)std::nearbyint(v);
}

// The layers of the classes first .. last, in increasing order.
std::pair<size_t, size_t> LayerRange(const Layers& L, int first, int last) {
  const size_t a = size_t(std::lower_bound(L.classes.begin(), L.classes.end(), first) - L.classes.begin());
  const size_t b = size_t(std::upper_bound(L.classes.begin(), L.classes.end(), last) - L.classes.begin());
  return {a, std::max(a, b)};
}

}  // namespace

int LayerResolution(const Program& p) { return p.Form8 != nullptr ? p.Form8->Numberofpositions1.Tag + 2 : 1; }

int LayerGridSide(int r, int M) { return int(std::nearbyint(double(r) * std::sqrt(double(M)) + 1)); }

bool LayoutLayersByPartition(Program& p, bool random, bool inY) {
  Layers L;
  if (!Prepare(p, L)) return false;
  const int n = L.net->dimen;
  // The layer coordinate from the smallest class (0.05) to the largest (0.95); one layer lies at 0.05.
  const double m = double(L.classes.front()) + 1;
  double M = double(L.classes.back()) + 1;
  if (m == M) M += 1;
  auto at = [&](int v) { return ((double(L.Class(v)) + 1) - m) / (M - m) * 0.9 + 0.05; };
  if (inY && !random) {
    std::vector<int> running(L.classes.size(), 0);
    for (int v = 1; v <= n; ++v) {
      const size_t k = size_t(L.layer[size_t(v)]);
      Vertex& x = V(L, v);
      x.x = double(++running[k]) / double(L.size[k] + 1) * 0.9 + 0.05;
      x.y = at(v);
      x.z = 0.5;
    }
  } else if (inY) {
    p.random.Randomize(p.clock);
    std::vector<int> perm;
    for (size_t k = 0; k < L.classes.size(); ++k) {
      const int c = L.size[k];
      RandomPermutation(p, perm, c);
      for (int j = 1; j <= c; ++j) {
        const int v = L.members[size_t(L.start[k] + j - 1)];
        Vertex& x = V(L, v);
        x.x = double(perm[size_t(j)]) / double(c + 1) * 0.9 + 0.05;
        x.y = at(v);
        x.z = 0.5;
      }
    }
  } else if (!random) {
    for (int v = 1; v <= n; ++v) V(L, v).z = at(v);
  } else {
    p.random.Randomize(p.clock);
    for (int v = 1; v <= n; ++v) {
      Vertex& x = V(L, v);
      x.z = at(v);
      x.x = 0.05 + 0.9 * p.random.NextReal();
      x.y = 0.05 + 0.9 * p.random.NextReal();
    }
  }
  AppendToLog(p, "E " + IntToText(L.net->oznaka_tabele) + " LAYERS" + (random ? "R" : "N") + (inY ? "Y " : "Z ") +
                     IntToText(L.part->oznaka_tabele));
  return true;
}

bool TileLayersX(Program& p, int r) {
  Layers L;
  if (!Prepare(p, L)) return false;
  const int n = L.net->dimen;
  std::vector<double> xs(size_t(n) + 1);
  std::vector<int> index;
  for (int v = 1; v <= n; ++v) xs[size_t(v)] = V(L, v).x;
  SortRealsAscending(xs, index, n);
  // The vertices of each layer in increasing x, in the order the sort left them.
  std::vector<int> fill(L.start.begin(), L.start.end() - 1), ordered(static_cast<size_t>(n));
  for (int rank = 1; rank <= n; ++rank) {
    const int v = index[size_t(rank)];
    ordered[size_t(fill[size_t(L.layer[size_t(v)])]++)] = v;
  }
  const bool own = r <= 0;
  const double S0 = double(L.largest + 1) * double(own ? 1 : r);
  for (size_t k = 0; k < L.classes.size(); ++k) {
    const long long c = L.size[k];
    const double S = own ? double(c + 1) : S0;
    long long prev = 0, k0 = 0;
    for (long long t = 0; t < c; ++t) {
      Vertex& x = V(L, ordered[size_t(L.start[k] + t)]);
      long long slot = RoundClamped((x.x - 0.05) * S / 0.9, -1e15, 1e15);
      if (slot <= prev) slot = prev + 1;
      const long long room = (long long)S - (c - k0);
      if (slot > room) slot = room;
      x.x = double(slot) / S * 0.9 + 0.05;
      prev = slot;
      ++k0;
    }
  }
  return true;
}

bool TileLayersXY(Program& p, int r) {
  Layers L;
  if (!Prepare(p, L)) return false;
  const long long G = LayerGridSide(r, L.largest);
  if (G < 1 || G * G <= L.largest || G > 1000000) return false;
  // A cell is taken when its stamp equals the number of the layer being tiled (no clearing per layer).
  std::vector<int> stamp(size_t(G * G), -1);
  auto cellOf = [&](double c) {
    const long long a = RoundClamped((c - 0.05) * double(G + 1) / 0.9, -1e15, 1e15);
    return std::clamp<long long>(a, 1, G);
  };
  for (size_t k = 0; k < L.classes.size(); ++k) {
    for (int t = L.start[k]; t < L.start[k + 1]; ++t) {
      Vertex& x = V(L, L.members[size_t(t)]);
      const long long a0 = cellOf(x.x), b0 = cellOf(x.y);
      bool placed = false;
      for (long long ring = 0; !placed; ++ring)
        for (long long l = 0; l <= ring && !placed; ++l) {
          const long long cand[8][2] = {{a0 + ring, b0 + l}, {a0 + ring, b0 - l}, {a0 - ring, b0 + l},
                                        {a0 - ring, b0 - l}, {a0 + l, b0 + ring}, {a0 + l, b0 - ring},
                                        {a0 - l, b0 + ring}, {a0 - l, b0 - ring}};
          for (const auto& c : cand) {
            if (c[0] < 1 || c[0] > G || c[1] < 1 || c[1] > G) continue;
            int& s = stamp[size_t((c[0] - 1) * G + (c[1] - 1))];
            if (s == int(k)) continue;
            s = int(k);
            x.x = double(c[0]) / double(G + 1) * 0.9 + 0.05;
            x.y = double(c[1]) / double(G + 1) * 0.9 + 0.05;
            placed = true;
            break;
          }
        }
    }
  }
  return true;
}

bool AverageLayerCoordinates(Program& p, int mode) {
  Layers L;
  if (!Prepare(p, L)) return false;
  int only = 0, first = L.classes.front(), last = L.classes.back();
  if (mode == 10 || mode == 20) {
    int v = 1;
    if (!InputVertex(p, v, "Select vertex")) return false;
    only = v;
    first = last = L.Class(v);
    mode /= 10;
  } else {
    if (!InputClusterRange(p.dialogs,
                           "Select clusters from (" + IntToText(L.classes.front()) + "-" + IntToText(L.classes.back()) + ")",
                           first, last, L.classes.front(), L.classes.back()))
      return false;
  }
  const bool both = std::abs(mode) == 2, up = mode > 0;
  const auto [a, b] = LayerRange(L, first, last);
  const Network& net = *L.net;
  BeginReport(p, "Drawing using averaging cooordinates according to neighbours ...");
  for (int round = 0; round < 100; ++round) {
    for (size_t s = 0; s < b - a; ++s) {
      const size_t k = up ? a + s : b - 1 - s;
      for (int t = L.start[k]; t < L.start[k + 1]; ++t) {
        const int v = L.members[size_t(t)];
        if (only != 0 && v != only) continue;
        double sx = 0, sy = 0;
        int count = 0;
        const LineRef s0 = net.vl[size_t(v)];
        for (LineRef e = FirstLineAt(net, s0, v, DirAll); e; e = NextLineAt(net, s0, e, v, DirAll)) {
          const Vertex& u = *net.vd[size_t(OtherLineEnd(net.line(e), v))];
          sx += u.x;
          sy += u.y;
          ++count;
        }
        if (count == 0) continue;
        Vertex& x = V(L, v);
        x.x = sx / count;
        if (both) x.y = sy / count;
      }
    }
    FitLayoutPerAxis(p, true);
  }
  EndReport(p);
  return true;
}

bool NoLinesWithinLayers(const Program& p) {
  const Network* net = p.nets.CurrentNetwork;
  const clu1* c = p.Partitions.CurrentPartition;
  if (net == nullptr || c == nullptr || c->dimen != net->dimen) return true;
  bool none = true;
  ForEachLine(*net, [&](LineRef, const Line& e) {
    if (c->p[size_t(e.i)] == c->p[size_t(e.j)]) none = false;
  });
  return none;
}

}  // namespace tulvo
