/*
 * Places the vertices of the current network in layers, one per class of the current partition,
 * and then shifts them inside their layers to shorten the lines. The layout, tiling, averaging and
 * optimising routines each begin with Prepare, which fills a Layers index; coordinates are not
 * copied there but read and written in the network itself. The three optimisers tile first, so
 * that the vertices stand on a regular grid, and then work layer by layer through the shared
 * Optimiser, repeating rounds until one changes nothing or the user stops.
 */
#include "drawing/layers.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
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
  // Both pointers are borrowed from the program, so a Layers value is good only while that network
  // and partition stay current and their classes unchanged. Moving vertices does not spoil it,
  // since it holds no coordinates.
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

// Fills L by a counting sort, or returns false without touching it when the network or partition
// is missing, empty or of another size. For vertices 1 to 4 with classes 5, 2, 5, 9: classes is
// {2, 5, 9}, layer gives 1, 0, 1, 2, size is {1, 2, 1}, start is {0, 1, 3, 4} and members is {2,
// 1, 3, 4}.
bool Prepare(const Program& p, Layers& L) {
  Network* net = p.nets.CurrentNetwork;
  clu1* c = p.Partitions.CurrentPartition;
  if (net == nullptr || !net->HasVertexData() || net->dimen < 1 || c == nullptr || c->dimen != net->dimen ||
      c->p.size() < size_t(net->dimen) + 1)
    return false;
  const int n = net->dimen;
  L.net = net;
  L.part = c;
  // Entry 0 of the partition is unused, as vertices are numbered from 1; hence the size test above
  // asks for dimen + 1 entries.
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
  // Holds the next free place of each layer in members. Start itself must stay intact, so a copy
  // is advanced; taking v in ascending order gives the number order inside a layer.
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

// The factor is 1 without Form8, and otherwise at least 2 for a Tag that is not negative.
int LayerResolution(const Program& p) { return p.Form8 != nullptr ? p.Form8->Numberofpositions1.Tag + 2 : 1; }

// Cells along one side of a square grid for a layer of M vertices. With r of 1 or more the square
// exceeds M even after rounding: r = 1 and M = 12 give 4.46, so 4, and 16 cells for 12 vertices.
// With r = 0 the side is 1, which the callers reject.
int LayerGridSide(int r, int M) { return int(std::nearbyint(double(r) * std::sqrt(double(M)) + 1)); }

// Sets the layer coordinate from the class value itself, so gaps between classes show as gaps in
// the drawing. Classes 2, 3, 6 give m = 3 and M = 7, and class 3 lands at 1 / 4 * 0.9 + 0.05 =
// 0.275. The y variants also set x and put z at 0.5; the z variant that is not random leaves x and
// y as they were.
bool LayoutLayersByPartition(Program& p, bool random, bool inY) {
  Layers L;
  if (!Prepare(p, L)) return false;
  const int n = L.net->dimen;
  // The layer coordinate from the smallest class (0.05) to the largest (0.95); one layer lies at 0.05.
  const double m = double(L.classes.front()) + 1;
  double M = double(L.classes.back()) + 1;
  // With a single class the divisor M - m would be zero; raising M gives 0 / 1 instead.
  if (m == M) M += 1;
  auto at = [&](int v) { return ((double(L.Class(v)) + 1) - m) / (M - m) * 0.9 + 0.05; };
  if (inY && !random) {
    std::vector<int> running(L.classes.size(), 0);
    for (int v = 1; v <= n; ++v) {
      const size_t k = size_t(L.layer[size_t(v)]);
      Vertex& x = V(L, v);
      // Spaces a layer evenly in vertex order and leaves a gap at both ends: three vertices get
      // 1/4, 2/4 and 3/4 of the width, so x is 0.275, 0.5 and 0.725.
      x.x = double(++running[k]) / double(L.size[k] + 1) * 0.9 + 0.05;
      x.y = at(v);
      x.z = 0.5;
    }
  } else if (inY) {
    p.random.Randomize(p.clock);
    std::vector<int> perm;
    for (size_t k = 0; k < L.classes.size(); ++k) {
      const int c = L.size[k];
      perm.assign(size_t(c) + 1, 0);
      RandomPermutation(p, perm, c);
      for (int j = 1; j <= c; ++j) {
        const int v = L.members[size_t(L.start[k] + j - 1)];
        Vertex& x = V(L, v);
        // The same even places as in the ordered variant, handed out by a permutation of 1 to c,
        // so no two vertices of a layer share an x.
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
  // The letters after LAYERS record the variant: a random layout in y is logged as LAYERSRY, an
  // ordered one in z as LAYERSNZ.
  AppendToLog(p, "E " + IntToText(L.net->oznaka_tabele) + " LAYERS" + (random ? "R" : "N") + (inY ? "Y " : "Z ") +
                     IntToText(L.part->oznaka_tabele));
  return true;
}

// Snaps x to distinct slots within each layer while keeping the left-to-right order. With r above
// 0 every layer shares one grid of (largest + 1) * r steps, so slots line up across layers; with r
// of 0 or less each layer gets c + 1 steps of its own and is spread evenly. Only x changes.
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
  // Dealing the vertices out to their layers in overall x order leaves each layer sorted, so one
  // sort serves all of them.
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
      // A slot must lie beyond the previous one, which also keeps slot 0, the left margin, empty.
      if (slot <= prev) slot = prev + 1;
      // The last slot that still leaves one for each vertex to come. With S = 8 and c = 3 the
      // limits are 5, 6 and 7. The limit grows by one per vertex, so it always exceeds prev and
      // the cut cannot cause a duplicate. With S = c + 1 the limits are 1, 2, 3 and fix every
      // slot.
      const long long room = (long long)S - (c - k0);
      if (slot > room) slot = room;
      x.x = double(slot) / S * 0.9 + 0.05;
      prev = slot;
      ++k0;
    }
  }
  return true;
}

// Moves each vertex to the nearest free cell of a G by G grid, searching outward in square rings.
// Each layer has the whole grid to itself, so vertices of different layers may share x and y.
// Vertices are served in number order, and the earlier one keeps a contested cell.
bool TileLayersXY(Program& p, int r) {
  Layers L;
  if (!Prepare(p, L)) return false;
  const long long G = LayerGridSide(r, L.largest);
  // A cell must be left over even in the largest layer; the ring search below has no other end
  // than finding a free one.
  if (G < 1 || G * G <= L.largest || G > 1000000) return false;
  // A cell is taken when its stamp equals the number of the layer being tiled (no clearing per layer).
  std::vector<int> stamp(size_t(G * G), -1);
  // The inverse of the cell positions written below, limited to the grid. With G = 4, cell 2 lies
  // at 2 / 5 * 0.9 + 0.05 = 0.41, and 0.41 maps back to 0.36 * 5 / 0.9 = 2.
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
          // The cells at distance ring from the start, nearest the axes first as l grows. For l =
          // 0 or l = ring some of the eight coincide, which is harmless: a repeated cell is merely
          // found taken again.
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

// Puts each vertex at the mean position of its neighbours, for 100 rounds. Mode 1 averages x and
// mode 2 both x and y; a negative mode takes the layers from the highest class down. Modes 10 and
// 20 do the same for one chosen vertex. Cancelling a dialog returns false with nothing moved.
bool AverageLayerCoordinates(Program& p, int mode) {
  Layers L;
  if (!Prepare(p, L)) return false;
  int only = 0, first = L.classes.front(), last = L.classes.back();
  if (mode == 10 || mode == 20) {
    int v = 1;
    if (!InputVertex(p, v, "Select vertex")) return false;
    only = v;
    first = last = L.Class(v);
    // Turns 10 into 1 and 20 into 2, so the rest of the routine sees an ordinary upward mode.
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
        // A vertex without lines has no mean and stays where it is.
        if (count == 0) continue;
        Vertex& x = V(L, v);
        // Written at once, so vertices handled later in the same round already average over the
        // new place. Neighbours count once per line, and those outside the selected classes count
        // too, though they are not averaged themselves.
        x.x = sx / count;
        if (both) x.y = sy / count;
      }
    }
    // Averages never reach beyond the neighbours they come from, so rounds draw the picture
    // together; the fit is applied after each round and the next one starts from its result.
    FitLayoutPerAxis(p, true);
  }
  EndReport(p);
  return true;
}

// Tells whether every line joins two different classes. Without a network, or without a partition
// of matching size, the answer is true. A loop joins a class to itself and so makes it false.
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

// ---------------------------------------------------------------- the optimisers

namespace {

// State and steps shared by the three optimisers. The list holds the current layer's vertices in
// random order, and cost[i] belongs to list[i]; a swap exchanges coordinates, not list entries, so
// this pairing holds for the whole layer. Prepare must fill L, and AskRange must set a and b,
// before the layer loop.
struct Optimiser {
  Program& p;
  Layers L;
  int d = 1;
  bool threeD = false;
  size_t a = 0, b = 0;  // the selected layers
  std::vector<int> list;
  std::vector<double> cost;
  double started = 0;

  const Network& net() const { return *L.net; }
  int Cls(int v) const { return L.Class(v); }
  // With d = 1 only lines to lower classes count, with -1 only those to higher ones, and with 2
  // all lines. Lines inside a layer thus count only for 2; for 1 and -1, moving one vertex leaves
  // the costs of the others in its layer unchanged.
  bool Counts(int v, int u) const {
    return d == 2 || (d == 1 && Cls(u) < Cls(v)) || (d == -1 && Cls(u) > Cls(v));
  }
  double Dist(const Vertex& u, double x, double y, double z) const {
    const double dx = u.x - x, dy = u.y - y, dz = threeD ? u.z - z : 0;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  // The cost of v at (x, y, z): the lines at v whose other end the direction rule counts.
  double Cost(int v, double x, double y, double z) const {
    double s = 0;
    const LineRef s0 = net().vl[size_t(v)];
    for (LineRef e = FirstLineAt(net(), s0, v, DirAll); e; e = NextLineAt(net(), s0, e, v, DirAll)) {
      const int u = OtherLineEnd(net().line(e), v);
      if (Counts(v, u)) s += Dist(V(L, u), x, y, z);
    }
    return s;
  }
  // The cost v would have in the place of w, while all vertices, w included, are still where they
  // stand. Nothing is moved to find it.
  double CostAt(int v, int w) const { const Vertex& x = V(L, w); return Cost(v, x.x, x.y, x.z); }
  double Own(int v) const { return CostAt(v, v); }
  // Sums the lines with both ends in the selected classes, whatever the direction d, so the
  // reported length can differ from the sum of the costs being lowered.
  double TotalLength(int first, int last) const {
    double s = 0;
    ForEachLine(net(), [&](LineRef, const Line& e) {
      const int ci = Cls(e.i), cj = Cls(e.j);
      if (ci < first || ci > last || cj < first || cj > last) return;
      const Vertex &u = V(L, e.i), &w = V(L, e.j);
      s += Dist(u, w.x, w.y, w.z);
    });
    return s;
  }
  // Goes in the direction that the costs look back to. For layers 2 to 4, d = 1 visits 2, 3, 4 and
  // d = -1 visits 4, 3, 2, so a layer is fitted to neighbours that have already been arranged.
  size_t LayerAt(size_t s) const { return d == -1 ? b - 1 - s : a + s; }
  // The layer's vertices in a random order.
  void RandomOrder(size_t k) {
    const int c = L.size[k];
    std::vector<int> perm(size_t(c) + 1, 0);
    RandomPermutation(p, perm, c);
    list.assign(size_t(c), 0);
    for (int i = 1; i <= c; ++i) list[size_t(i - 1)] = L.members[size_t(L.start[k] + perm[size_t(i)] - 1)];
  }
  // After a round: false when the user asked to stop.
  bool GoOn() {
    // The clock counts in days, hence the division by 86400: the default 30 seconds is about
    // 0.00035. Answering yes restarts the interval.
    const int period = p.Form8 != nullptr ? p.Form8->InterruptSeconds : 30;
    if (p.dialogs.Unattended()) return true;  // no one answers: the rounds go on to their own end
    if (!(p.clock.Now() - started > double(period) / 86400.0)) return true;
    if (!AskYesNo(p.dialogs, "Still want to continue?")) return false;
    started = p.clock.Now();
    return true;
  }
  // Repeats a round over the layer until a round changes nothing (a change sets `result`); false when the
  // user asked to stop.
  template <class Round>
  bool RepeatRounds(bool& result, Round round) {
    for (;;) {
      const bool changed = round();
      // The change is recorded before the user is asked, so a stop after a successful round still
      // reports that the layout changed.
      if (changed) result = true;
      if (!GoOn()) return false;
      if (!changed) return true;
    }
  }
  void Progress(size_t g) {
    ReportLine(p, "   " + IntToText((long long)std::nearbyint(100.0 * double(g) / double(b - a))) + "% finished (" +
                      IntToText((long long)g) + " layers).");
  }
  // The plain swap pass over the list: exchanges positions when the two costs fall.
  bool SwapPass(bool swapZ) {
    bool any = false, changed = true;
    while (changed) {
      changed = false;
      for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = i + 1; j < list.size(); ++j) {
          const int vi = list[i], vj = list[j];
          const double ca = CostAt(vi, vj), cb = CostAt(vj, vi);
          // The comparison is strict, so equal sums cause no endless exchanging. Costs 0.3 and 0.4
          // against 0.2 and 0.4 mean 0.7 > 0.6, and the two trade places.
          if (cost[i] + cost[j] > ca + cb) {
            Vertex &x = V(L, vi), &y = V(L, vj);
            std::swap(x.x, y.x);
            std::swap(x.y, y.y);
            // When z is part of the distance, the compared costs were taken at the other vertex's
            // z, so it has to move too. In the flat case z does not enter the cost and stays with
            // its vertex.
            if (swapZ) std::swap(x.z, y.z);
            cost[i] = ca, cost[j] = cb;
            changed = any = true;
          }
        }
    }
    return any;
  }
};

// Asks for a class range, offering the full one, and turns it into the layer range a to b. On
// cancel it returns false and leaves a and b as they were; the callers ask before tiling, so the
// drawing is still untouched then.
bool AskRange(Optimiser& o, int& first, int& last) {
  const Layers& L = o.L;
  first = L.classes.front(), last = L.classes.back();
  if (!InputClusterRange(o.p.dialogs,
                         "Select clusters from (" + IntToText(L.classes.front()) + "-" + IntToText(L.classes.back()) + ")",
                         first, last, L.classes.front(), L.classes.back()))
    return false;
  std::tie(o.a, o.b) = LayerRange(L, first, last);
  return true;
}

std::string R6(double v) { return RealToText(v, 0, 6); }

}  // namespace

// Lowers line lengths by swapping vertices of a layer and, if the user agrees, by moving them to
// free slots in x. The result says whether a round improved anything; cancelling the range dialog
// returns true, and missing data false.
bool OptimizeLayersWithSlots(Program& p, int d, int r) {
  Optimiser o{p, {}, d};
  if (!Prepare(p, o.L)) return false;
  const long long M = o.L.largest;
  const bool moves = AskYesNo(p.dialogs, "Use also movings to free locations not only changings?");
  int first, last;
  if (!AskRange(o, first, last)) return true;
  bool result = false;
  BeginReport(p, "Optimizing total length of lines ...");
  // Tiles every layer, not just the selected ones, so the initial length reported next is that of
  // the tiled drawing.
  TileLayersX(p, r);
  ReportLine(p, " Initial total length: " + R6(o.TotalLength(first, last)));
  p.random.Randomize(p.clock);
  o.started = p.clock.Now();
  const long long S = (M + 1) * std::max(r, 1);
  auto slotX = [&](long long s) { return double(s) / double(S) * 0.9 + 0.05; };
  for (size_t g = 0; g < o.b - o.a; ++g) {
    const size_t k = o.LayerAt(g);
    o.RandomOrder(k);
    const size_t c = o.list.size();
    o.cost.assign(c, 0);
    // Starts with the slots of the listed vertices, entry for entry, followed by the free ones.
    // Slots 0 and S are the margins and are not offered as free.
    std::vector<long long> slots;
    std::vector<char> used(size_t(S) + 1, 0);
    for (size_t i = 0; i < c; ++i) {
      const Vertex& x = V(o.L, o.list[i]);
      const long long s = std::clamp<long long>(RoundClamped((x.x - 0.05) * double(S) / 0.9, -1e15, 1e15), 0, S);
      slots.push_back(s);
      used[size_t(s)] = 1;
      o.cost[i] = o.Own(o.list[i]);
    }
    for (long long s = 1; s <= S - 1; ++s)
      if (!used[size_t(s)]) slots.push_back(s);
    // Shuffles the free part so that moves are not tried from left to right. Here i and j count
    // from 1, and the first c entries are left alone: with c = 3, i = 6 and a draw of 0.5, j is
    // int(2 * 0.5) + 4 = 5. Stopping at c + 2 keeps the unsigned i - c - 1 above zero.
    for (size_t i = slots.size(); i >= c + 2; --i) {
      const size_t j = size_t(double(i - c - 1) * p.random.NextReal()) + c + 1;
      std::swap(slots[i - 1], slots[j - 1]);
    }
    if (!o.RepeatRounds(result, [&] {
        bool changed = o.SwapPass(false);
        // Moves wait until swapping alone brings nothing more; a successful move makes the round
        // count as changed, so swaps are tried again afterwards.
        if (!changed && moves) {
          bool sweep = true;
          while (sweep) {
            sweep = false;
            for (size_t i = 0; i < c; ++i)
              for (size_t j = c; j < slots.size(); ++j) {
                Vertex& x = V(o.L, o.list[i]);
                const double nx = slotX(slots[j]);
                const double f = o.Cost(o.list[i], nx, x.y, x.z);
                if (o.cost[i] > f) {
                  std::swap(slots[i], slots[j]);
                  x.x = nx;
                  o.cost[i] = f;
                  sweep = changed = true;
                }
              }
          }
        }
        return changed;
      })) {
      // A stop keeps the improvements made so far and skips the final length, but the report
      // opened above still has to be closed.
      EndReport(p);
      return result;
    }
    o.Progress(g + 1);
  }
  ReportLine(p, " Final total length: " + R6(o.TotalLength(first, last)));
  EndReport(p);
  return result;
}

// For layers that have lines inside them. Each round first swaps single vertices with inner lines
// weighted heavily, which draws joined vertices together, and once that brings nothing it swaps
// whole joined pairs to shorten the other lines. There are no free slots here: each layer is
// spread evenly over its own width, and only swaps follow.
bool OptimizeLayersBySwaps(Program& p, int d) {
  Optimiser o{p, {}, d};
  if (!Prepare(p, o.L)) return false;
  int first, last;
  if (!AskRange(o, first, last)) return true;
  bool result = false;
  TileLayersX(p, 0);
  BeginReport(p, "Optimizing total length of lines ...");
  ReportLine(p, " Initial total length: " + R6(o.TotalLength(first, last)));
  p.random.Randomize(p.clock);
  o.started = p.clock.Now();
  const Network& net = o.net();
  auto same = [&](int v, int u) { return o.Cls(u) == o.Cls(v); };
  // Weighted cost of v at the position of w: lines inside the layer count 1000 times (to v's own place
  // when the other end is w).
  auto weighted = [&](int v, int w) {
    const Vertex& P = V(o.L, w);
    double s = 0;
    const LineRef s0 = net.vl[size_t(v)];
    for (LineRef e = FirstLineAt(net, s0, v, DirAll); e; e = NextLineAt(net, s0, e, v, DirAll)) {
      const int u = OtherLineEnd(net.line(e), v);
      if (same(v, u)) {
        // If v trades places with its own neighbour w, then w ends up where v is now, so their
        // line keeps its length. Measuring to the place of w would give zero and make such swaps
        // look far too good. An inner line of length 0.1 costs 100, against 0.5 for an outer line
        // of length 0.5.
        const Vertex& at = u == w ? V(o.L, v) : P;
        s += 1000 * o.Dist(V(o.L, u), at.x, at.y, at.z);
      } else if (o.Counts(v, u)) {
        s += o.Dist(V(o.L, u), P.x, P.y, P.z);
      }
    }
    return s;
  };
  // The first line of v to its layer whose other end is not one of the excluded; 0 when none.
  auto firstInner = [&](int v, int x1, int x2, LineRef& at) {
    const LineRef s0 = net.vl[size_t(v)];
    for (LineRef e = FirstLineAt(net, s0, v, DirAll); e; e = NextLineAt(net, s0, e, v, DirAll)) {
      const int u = OtherLineEnd(net.line(e), v);
      if (same(v, u) && u != x1 && u != x2) {
        at = e;
        return u;
      }
    }
    return 0;
  };
  // (v, c) qualifies: no later line of v to its layer, and c has no line to its layer other than to v.
  auto qualifies = [&](int v, LineRef at, int c) {
    const LineRef s0 = net.vl[size_t(v)];
    for (LineRef e = NextLineAt(net, s0, at, v, DirAll); e; e = NextLineAt(net, s0, e, v, DirAll))
      if (same(v, OtherLineEnd(net.line(e), v))) return false;
    const LineRef c0 = net.vl[size_t(c)];
    for (LineRef e = FirstLineAt(net, c0, c, DirAll); e; e = NextLineAt(net, c0, e, c, DirAll)) {
      const int u = OtherLineEnd(net.line(e), c);
      if (same(c, u) && u != v) return false;
    }
    return true;
  };
  for (size_t g = 0; g < o.b - o.a; ++g) {
    const size_t k = o.LayerAt(g);
    o.RandomOrder(k);
    const size_t c = o.list.size();
    std::vector<size_t> index(size_t(net.dimen) + 1, 0);
    // Finds a vertex's place in list and cost. It is rebuilt for each layer and valid only for
    // vertices of that layer.
    for (size_t i = 0; i < c; ++i) index[size_t(o.list[i])] = i;
    if (!o.RepeatRounds(result, [&] {
        // The weighted swap pass.
        o.cost.assign(c, 0);
        // Recomputed every round, because the pair pass leaves unweighted costs in the same array.
        for (size_t i = 0; i < c; ++i) o.cost[i] = weighted(o.list[i], o.list[i]);
        bool changed = false, sweep = true;
        while (sweep) {
          sweep = false;
          for (size_t i = 0; i < c; ++i)
            for (size_t j = i + 1; j < c; ++j) {
              const int vi = o.list[i], vj = o.list[j];
              const double ca = weighted(vi, vj), cb = weighted(vj, vi);
              if (o.cost[i] + o.cost[j] > ca + cb) {
                Vertex &x = V(o.L, vi), &y = V(o.L, vj);
                // The old places are kept because the neighbours' costs below are corrected by the
                // difference between new and old distance.
                const double oi[3] = {x.x, x.y, x.z}, oj[3] = {y.x, y.y, y.z};
                std::swap(x.x, y.x);
                std::swap(x.y, y.y);
                o.cost[i] = ca, o.cost[j] = cb;
                // Same-layer neighbours feel the moves of vi and vj.
                for (const auto& [v, w, old] : {std::tuple{vi, vj, oi}, std::tuple{vj, vi, oj}}) {
                  const Vertex& now = V(o.L, v);
                  const LineRef s0 = net.vl[size_t(v)];
                  for (LineRef e = FirstLineAt(net, s0, v, DirAll); e; e = NextLineAt(net, s0, e, v, DirAll)) {
                    const int u = OtherLineEnd(net.line(e), v);
                    // The line between the two swapped vertices keeps its length and is already in
                    // ca and cb, and a loop has no length, so neither needs a correction.
                    if (u == w || u == v || !same(v, u)) continue;
                    const Vertex& U = V(o.L, u);
                    // Corrects the neighbour's stored cost instead of recomputing it. If the
                    // distance falls from 0.3 to 0.1, the cost drops by 200. A neighbour of both
                    // swapped vertices is corrected twice, once for each.
                    o.cost[index[size_t(u)]] +=
                        1000 * (o.Dist(U, now.x, now.y, now.z) - o.Dist(U, old[0], old[1], old[2]));
                  }
                }
                sweep = changed = true;
              }
            }
        }
        if (!changed) {
          // The pair swap pass, for pairs joined inside the layer, with plain costs.
          for (size_t i = 0; i < c; ++i) o.cost[i] = o.Own(o.list[i]);
          sweep = true;
          while (sweep) {
            sweep = false;
            for (size_t ia = 0; ia < c; ++ia) {
              const int va = o.list[ia];
              LineRef at = 0;
              // Takes only a pair joined to each other and to no one else in the layer. Swapping
              // one end alone would stretch the heavily weighted inner line, so the first pass
              // tends to leave such pairs in place.
              const int cc = firstInner(va, 0, 0, at);
              if (cc == 0 || !qualifies(va, at, cc)) continue;
              for (size_t ii = ia + 1; ii < c; ++ii) {
                const int vi = o.list[ii];
                if (vi == cc) continue;
                LineRef at2 = 0;
                const int l = firstInner(vi, va, cc, at2);
                if (l == 0 || !qualifies(vi, at2, l)) continue;
                const size_t ic = index[size_t(cc)], il = index[size_t(l)];
                const double now = o.cost[ia] + o.cost[ii] + o.cost[ic] + o.cost[il];
                const double n1 = o.CostAt(va, vi), n2 = o.CostAt(vi, va), n3 = o.CostAt(cc, l), n4 = o.CostAt(l, cc);
                if (now > n1 + n2 + n3 + n4) {
                  Vertex &A = V(o.L, va), &I = V(o.L, vi), &C = V(o.L, cc), &Lv = V(o.L, l);
                  // Each end takes the place of its counterpart, so the two inner lines merely
                  // exchange their lengths and only the lines to other layers decide the gain.
                  std::swap(A.x, I.x);
                  std::swap(A.y, I.y);
                  std::swap(C.x, Lv.x);
                  std::swap(C.y, Lv.y);
                  o.cost[ia] = n1, o.cost[ii] = n2, o.cost[ic] = n3, o.cost[il] = n4;
                  sweep = changed = true;
                }
              }
            }
          }
        }
        return changed;
      })) {
      EndReport(p);
      return result;
    }
    o.Progress(g + 1);
  }
  ReportLine(p, " Final total length: " + R6(o.TotalLength(first, last)));
  EndReport(p);
  return result;
}

// The counterpart for layers lying in planes: vertices move in x and y on a square grid, and
// distances include z. Besides swapping, a vertex may move to a free cell at most D steps away in
// either direction.
bool OptimizeLayersInGrid(Program& p, int d, int r) {
  Optimiser o{p, {}, d, true};
  if (!Prepare(p, o.L)) return false;
  int D = 2;
  if (!InputInteger(p.dialogs, "Distance from given position to check ", "", D)) return false;
  // The search looks at (2D + 1) squared cells per vertex, 25 for the default 2. With D = 0 it
  // sees just the vertex's own cell, which is taken, so only swaps remain.
  D = std::clamp(D, 0, 1000);
  // Must be computed as in TileLayersXY, from the same r and largest layer, so that the tiled
  // vertices stand exactly on the cells used here.
  const long long G = LayerGridSide(r, o.L.largest);
  if (G < 1 || G * G <= o.L.largest || G > 1000000) return false;
  int first, last;
  if (!AskRange(o, first, last)) return true;
  TileLayersXY(p, r);
  bool result = false;
  BeginReport(p, "Optimizing total length of lines ...");
  ReportLine(p, " Initial total length: " + R6(o.TotalLength(first, last)));
  p.random.Randomize(p.clock);
  o.started = p.clock.Now();
  auto cellOf = [&](double c) {
    return std::clamp<long long>(RoundClamped((c - 0.05) * double(G + 1) / 0.9, -1e15, 1e15), 1, G);
  };
  auto centre = [&](long long a) { return double(a) / double(G + 1) * 0.9 + 0.05; };
  std::vector<int> stamp(size_t(G * G), -1);
  auto cell = [&](long long a, long long b) -> int& { return stamp[size_t((a - 1) * G + (b - 1))]; };
  for (size_t g = 0; g < o.b - o.a; ++g) {
    const size_t k = o.LayerAt(g);
    // A cell is taken only while it bears the mark of the current layer, so one array serves all
    // layers without clearing. The free mark is always negative and cannot match a later layer's
    // mark: for g = 3 they are 3 and -5.
    const int mark = int(g), freeMark = -2 - int(g);
    o.RandomOrder(k);
    const size_t c = o.list.size();
    o.cost.assign(c, 0);
    for (size_t i = 0; i < c; ++i) {
      const Vertex& x = V(o.L, o.list[i]);
      cell(cellOf(x.x), cellOf(x.y)) = mark;
      o.cost[i] = o.Own(o.list[i]);
    }
    if (!o.RepeatRounds(result, [&] {
        bool changed = o.SwapPass(true);
        if (!changed) {
          bool sweep = true;
          while (sweep) {
            sweep = false;
            for (size_t i = 0; i < c; ++i) {
              Vertex& x = V(o.L, o.list[i]);
              // Derived anew from the coordinates, because swaps exchange these without touching
              // the stamps. The set of taken cells stays right all the same, since a swap only
              // changes who stands in them.
              const long long a0 = cellOf(x.x), b0 = cellOf(x.y);
              double best = o.cost[i];
              long long ba = 0, bb = 0;
              for (long long j = -D; j <= D; ++j)
                for (long long l = -D; l <= D; ++l) {
                  const long long a = a0 + j, b = b0 + l;
                  if (a < 1 || a > G || b < 1 || b > G || cell(a, b) == mark) continue;
                  const double f = o.Cost(o.list[i], centre(a), centre(b), x.z);
                  if (f < best) best = f, ba = a, bb = b;
                }
              // Cells count from 1, so 0 means that no free cell in reach was cheaper. Unlike a
              // swap, a move is made only after the whole neighbourhood has been compared, and
              // goes to the cheapest cell.
              if (ba != 0) {
                cell(a0, b0) = freeMark;
                cell(ba, bb) = mark;
                x.x = centre(ba);
                x.y = centre(bb);
                o.cost[i] = best;
                sweep = changed = true;
              }
            }
          }
        }
        return changed;
      })) {
      EndReport(p);
      return result;
    }
    o.Progress(g + 1);
  }
  ReportLine(p, " Final total length: " + R6(o.TotalLength(first, last)));
  EndReport(p);
  return result;
}

}  // namespace tulvo
