/*
 * Computes up to six geometric findings about the current layout, writes each as a report line and
 * marks the vertices involved in a new partition. ReportLayoutInfo makes that partition, collects
 * the lines once and hands both to the section functions through one Info. The sections run in
 * ascending class order and their marks overwrite each other, so a vertex found by several
 * sections keeps the class of the last. Angles, crossings and vertex-to-line distances use x and y
 * only, while the distances between vertices and the line lengths include z. The two grid searches
 * each have their own Watch, so stopping one still lets a later section run.
 */
#include "drawing/layoutinfo.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "drawing/barve.h"
#include "drawing/draw.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/state.h"
#include "model/text.h"
#include "model/utils.h"
#include "run/program.h"

namespace tulvo {

namespace {

// Working set of one report. The marks and colours are references, so the partition and the colour
// maps they are bound to must outlive it.
struct Info {
  Program& p;
  const Network& net;
  clu1& marks;
  ClassColorMaps defaults;
  const ClassColorMaps& colors;
  std::vector<LineRef> lines;  // the list order: the newest line, then the first, the second, ...
  const Vertex& V(int v) const { return *net.vd[size_t(v)]; }
  // The name of class k's colour opens the line, which ties the text to the vertices drawn in that
  // class.
  void Line(int k, const std::string& text) {
    ReportLine(p, std::string(GetClassColor(k, colors.PartitionColors).s) + ": " + text);
  }
  void Mark(int v, int k) { marks.p[size_t(v)] = k; }
};

std::string R5(double v) { return RealToText(v, 0, 5); }

// The sections that can stay superlinear (crossings of long lines, vertices near long lines) report their
// progress into the open block and, with the drawing window's Options > Interrupt set to a period, ask
// after each period whether to go on. The clock is read once every few thousand pair tests.
class Watch {
 public:
  explicit Watch(Program& p) : p_(p), start_(p.clock.Now()), asked_(start_) {}
  // False once the user chose to stop (or the first interrupt stops).
  bool GoOn(double percent, uint64_t work) {
    if (stopped_) return false;
    // Work is summed over calls, so many small steps count like one large one; below 65536 units
    // the call returns without reading the clock or the menus.
    pending_ += work;
    if (pending_ < kStride) return true;
    pending_ = 0;
    ReportProgress(p_, percent, start_);
    const TForm8* f = p_.Form8;
    if (f == nullptr || !f->Stopevery30sek1.Checked()) return true;
    const double now = p_.clock.Now();
    // The clock counts in days, hence the division: a period of 30 seconds is 30 / 86400, about
    // 0.00035.
    if (!(now - asked_ > double(f->InterruptSeconds) / 86400.0)) return true;
    // Here the stop is already decided and no question is asked. This is tested before the
    // unattended case, so such a run ends too.
    const bool chosen = f->Stopafterfirstinterrupt1.Checked() || p_.state.DrawWindowOff;
    if (!chosen && p_.dialogs.Unattended()) return true;  // no one answers: on to the end
    if (chosen || !AskYesNo(p_.dialogs, "Still want to continue?")) {
      stopped_ = true;
      return false;
    }
    // Read again after the answer, so the time the question stood open is not charged to the next
    // period.
    asked_ = p_.clock.Now();
    return true;
  }

 private:
  static constexpr uint64_t kStride = 1 << 16;
  Program& p_;
  double start_, asked_;
  uint64_t pending_ = 0;
  bool stopped_ = false;
};

// ---------------------------------------------------------------- 1: the closest vertices

double Dist2(const Vertex& a, const Vertex& b) {
  // Squared distance, enough for comparing; callers take the root only for the reported value.
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

// Works in two stages: sorting finds coincident vertices, and only when there are none does a
// sweep over projections compare distances. Ties go to the pair with the smaller first number,
// then the smaller second.
void ClosestVertices(Info& f) {
  const int n = f.net.dimen;
  if (n < 2) return;
  // Coincident vertices: the distance is 0 and the first pair is the smallest pair of a group.
  std::vector<int> order(static_cast<size_t>(n));
  for (int v = 1; v <= n; ++v) order[size_t(v - 1)] = v;
  // The number comes last in the key, so coincident vertices stand next to each other in ascending
  // order.
  auto key = [&](int v) { const Vertex& x = f.V(v); return std::make_tuple(x.x, x.y, x.z, v); };
  std::sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
  int bi = 0, bj = 0;
  double best = InfiniteReal;
  for (size_t k = 0; k + 1 < order.size(); ++k) {
    const Vertex &a = f.V(order[k]), &b = f.V(order[k + 1]);
    // Only the start of a run of coincident vertices is taken. If 3, 5 and 9 share a place, the
    // pair 3, 5 is considered and 5, 9 is skipped, because 3 stands before 5.
    if (a.x == b.x && a.y == b.y && a.z == b.z && (k == 0 || !(f.V(order[k - 1]).x == a.x && f.V(order[k - 1]).y == a.y &&
                                                                f.V(order[k - 1]).z == a.z))) {
      const int i = order[k], j = order[k + 1];  // the two smallest numbers of the group
      if (bi == 0 || std::make_pair(i, j) < std::make_pair(bi, bj)) bi = i, bj = j;
    }
  }
  if (bi != 0) {
    best = 0;
  } else {
    // A sweep along a skew axis: |projection difference| never exceeds the distance, so every pair
    // whose distance is at most the best so far lies inside the window.
    const double u[3] = {0.7541, 0.5233, 0.3970};
    std::vector<std::pair<double, int>> proj(static_cast<size_t>(n));
    for (int v = 1; v <= n; ++v) {
      const Vertex& x = f.V(v);
      proj[size_t(v - 1)] = {u[0] * x.x + u[1] * x.y + u[2] * x.z, v};
    }
    std::sort(proj.begin(), proj.end());
    for (size_t s = 1; s < proj.size(); ++s) {
      const Vertex& a = f.V(proj[s].second);
      // Walks back from s through ever smaller projections, so the first one outside the window
      // ends the walk for this vertex.
      for (size_t t = s; t-- > 0;) {
        const double window = best >= InfiniteReal ? InfiniteReal : std::sqrt(best) * (1 + 1e-9) + 1e-12;
        if (proj[s].first - proj[t].first > window) break;
        const double d = Dist2(a, f.V(proj[t].second));
        // The sweep meets a pair in projection order; putting the smaller number first makes the
        // tie comparison and the report independent of it.
        const int i = std::min(proj[s].second, proj[t].second), j = std::max(proj[s].second, proj[t].second);
        if (d < best || (d == best && std::make_pair(i, j) < std::make_pair(bi, bj))) best = d, bi = i, bj = j;
      }
    }
  }
  if (bi == 0) return;
  f.Mark(bi, 1);
  f.Mark(bj, 1);
  f.Line(1, "The closest vertices: " + IntToText(bi) + " and " + IntToText(bj) + ". Distance: " + R5(std::sqrt(best)));
}

// ---------------------------------------------------------------- 2: the smallest angle

double PairAngle(double a, double b) {
  // Takes the short way round for directions less than a full turn apart: 0.1 and 6.2 differ by
  // 6.1, which exceeds pi, so the result is about 0.183.
  double d = std::fabs(a - b);
  if (d > std::numbers::pi) d = 2 * std::numbers::pi - d;
  return d;
}

// For each vertex the directions to its line ends are sorted, so only neighbours in that order
// need comparing instead of all pairs of its lines.
void SmallestAngle(Info& f) {
  const Network& net = f.net;
  double best = InfiniteReal;
  int bv = 0, ba = 0, bb = 0;
  struct Dir {
    double angle;
    int pos, other;
  };
  std::vector<Dir> dirs;
  for (int v = 1; v <= net.dimen; ++v) {
    dirs.clear();
    const LineRef s0 = net.vl[size_t(v)];
    for (LineRef e = FirstLineAt(net, s0, v, DirAll); e; e = NextLineAt(net, s0, e, v, DirAll)) {
      const int o = OtherLineEnd(net.line(e), v);
      // The position in the vertex's line list is kept because sorting destroys that order, which
      // later settles ties and identifies the two chosen lines.
      dirs.push_back({PolarAngle(f.V(o).y - f.V(v).y, f.V(o).x - f.V(v).x), int(dirs.size()), o});
    }
    if (dirs.size() < 2) continue;
    std::sort(dirs.begin(), dirs.end(), [](const Dir& a, const Dir& b) {
      return a.angle < b.angle || (a.angle == b.angle && a.pos < b.pos);
    });
    // The smallest angle lies between neighbours around the vertex (or the last and the first); among
    // pairs of equal angle the one whose first line comes first in the vertex's list wins.
    double m = InfiniteReal;
    int p1 = 0, p2 = 0;
    auto consider = [&](const Dir& a, const Dir& b) {
      const double d = PairAngle(a.angle, b.angle);
      const int i = std::min(a.pos, b.pos), j = std::max(a.pos, b.pos);
      if (d < m || (d == m && std::make_pair(i, j) < std::make_pair(p1, p2))) m = d, p1 = i, p2 = j;
    };
    for (size_t k = 0; k + 1 < dirs.size(); ++k) {
      if (dirs[k].angle == dirs[k + 1].angle) {
        // Equal directions: the first pair of the group is its two lowest positions, now neighbours.
        if (k > 0 && dirs[k - 1].angle == dirs[k].angle) continue;
      }
      consider(dirs[k], dirs[k + 1]);
    }
    // Closes the circle, as the first and last directions may be the closest pair. With two lines
    // this repeats the same pair, which changes nothing.
    consider(dirs.front(), dirs.back());
    // Strictly smaller, so among vertices with equal angles the lowest number stays.
    if (m < best) {
      best = m;
      bv = v;
      // Turns the two winning positions back into vertices. Both can be the same vertex, since
      // parallel lines to one neighbour form an angle of 0.
      for (const Dir& d : dirs) {
        if (d.pos == p1) ba = d.other;
        if (d.pos == p2) bb = d.other;
      }
    }
  }
  if (bv == 0) return;
  f.Mark(bv, 2);
  f.Mark(ba, 2);
  f.Mark(bb, 2);
  f.Line(2, "The smallest angle: " + IntToText(ba) + "." + IntToText(bv) + "." + IntToText(bb) +
                ". Angle: " + R5(best * 180 / std::numbers::pi));
}

// ---------------------------------------------------------------- 3 and 4: the shortest and longest line

void ShortestLongest(Info& f) {
  // With hi starting at 0 and a strict test, a layout whose lines all have length 0 reports a
  // shortest line but no longest. Loops take part with length 0, and on ties the earlier line in
  // the list stays.
  double lo = InfiniteReal, hi = 0;
  LineRef sl = 0, ll = 0;
  for (LineRef e : f.lines) {
    const Line& L = f.net.line(e);
    const double d = Dist2(f.V(L.i), f.V(L.j));
    if (d < lo) lo = d, sl = e;
    if (d > hi) hi = d, ll = e;
  }
  if (sl) {
    const Line& L = f.net.line(sl);
    f.Mark(L.i, 3);
    f.Mark(L.j, 3);
    f.Line(3, "The shortest line: " + IntToText(L.i) + "." + IntToText(L.j) + ". Length: " + R5(std::sqrt(lo)));
  }
  if (ll) {
    const Line& L = f.net.line(ll);
    f.Mark(L.i, 4);
    f.Mark(L.j, 4);
    f.Line(4, "The longest line: " + IntToText(L.i) + "." + IntToText(L.j) + ". Length: " + R5(std::sqrt(hi)));
  }
}

// ---------------------------------------------------------------- a uniform grid over a box

struct Grid {
  double x0 = 0, y0 = 0, wx = 1, wy = 1;
  int side = 1;
  // Divides the box into side by side cells. A box without extent in one axis gets a cell width of
  // 1 there, which avoids a division by zero and puts its points in cell 0.
  void Fit(double xmin, double ymin, double xmax, double ymax, int cells) {
    x0 = xmin;
    y0 = ymin;
    side = std::max(1, cells);
    wx = (xmax - xmin) / side;
    wy = (ymax - ymin) / side;
    if (!(wx > 0)) wx = 1;
    if (!(wy > 0)) wy = 1;
  }
  // Clamps to 0 .. side - 1, comparing as double so that a huge value is never converted to int.
  // With side 4, the right edge gives q = 4 and lands in cell 3. Clamping keeps the order of
  // coordinates, so a box's first cell never exceeds its last.
  int Cell(double q) const {
    q = std::floor(q);
    if (!(q >= 0)) return 0;  // NaN too
    return q > double(side - 1) ? side - 1 : int(q);
  }
  int Cx(double x) const { return Cell((x - x0) / wx); }
  int Cy(double y) const { return Cell((y - y0) / wy); }
};

// ---------------------------------------------------------------- 5: crossings

struct Seg {
  // A line's ends, its bounding box from (bx0, by0) to (bx1, by1), and its two vertex numbers for
  // marking.
  double x1, y1, x2, y2;
  double bx0, by0, bx1, by1;
  int i, j;
};

// Lines of zero length are counted by formula, the others by testing pairs that share a grid cell.
// Marks are set only after the whole count.
void Crossings(Info& f) {
  std::vector<Seg> segs;  // the non-loop lines in list order
  std::vector<Seg> degenerate;
  for (LineRef e : f.lines) {
    const Line& L = f.net.line(e);
    if (L.i == L.j) continue;
    const Vertex &a = f.V(L.i), &b = f.V(L.j);
    Seg s{a.x, a.y, b.x, b.y, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), L.i, L.j};
    (a.x == b.x && a.y == b.y ? degenerate : segs).push_back(s);
  }
  const long long K = (long long)segs.size(), Z = (long long)degenerate.size();
  // For example, 2 point segments and 3 ordinary ones give 2 * 3 + 1 = 7 before any geometric
  // test.
  long long count = Z * K + Z * (Z - 1) / 2;  // a point segment meets every segment
  std::vector<char> crossed(segs.size(), 0);
  if (Z > 0 && K + Z >= 2) std::fill(crossed.begin(), crossed.end(), 1);
  if (K >= 2) {
    double xmin = InfiniteReal, ymin = InfiniteReal, xmax = -InfiniteReal, ymax = -InfiniteReal;
    for (const Seg& s : segs)
      xmin = std::min(xmin, s.bx0), ymin = std::min(ymin, s.by0), xmax = std::max(xmax, s.bx1), ymax = std::max(ymax, s.by1);
    Grid g;
    // About one cell per segment: 10000 segments give a side of 100. The cap of 2048 bounds the
    // memory for the cell table.
    int side = int(std::min(2048.0, std::ceil(std::sqrt(double(K)))));
    uint64_t entries = 0;
    for (;;) {
      g.Fit(xmin, ymin, xmax, ymax, side);
      entries = 0;
      for (const Seg& s : segs)
        entries += uint64_t(g.Cx(s.bx1) - g.Cx(s.bx0) + 1) * uint64_t(g.Cy(s.by1) - g.Cy(s.by0) + 1);
      // Long segments cover many cells, so the grid is coarsened until the lists fit the limit.
      // For 10000 segments that is 1160000 entries; a side of 1 is accepted in any case.
      if (side == 1 || entries <= 16 * uint64_t(K) + 1000000) break;
      side /= 2;
    }
    // Each segment stands in every cell its box touches; a pair is tested only in the cell of the
    // lower-left corner of the overlap of their boxes, so once.
    const size_t cells = size_t(g.side) * size_t(g.side);
    // Counts are stored one place ahead, so after the running sum the members of cell c lie from
    // start[c] up to start[c + 1].
    std::vector<uint32_t> start(cells + 1, 0);
    for (const Seg& s : segs)
      for (int cx = g.Cx(s.bx0); cx <= g.Cx(s.bx1); ++cx)
        for (int cy = g.Cy(s.by0); cy <= g.Cy(s.by1); ++cy) ++start[size_t(cx) * g.side + cy + 1];
    for (size_t c = 0; c < cells; ++c) start[c + 1] += start[c];
    // The copy advances as members are placed, while start must keep the cell bounds for the pair
    // loop.
    std::vector<uint32_t> members(start.back()), fill(start.begin(), start.end() - 1);
    for (size_t k = 0; k < segs.size(); ++k) {
      const Seg& s = segs[k];
      for (int cx = g.Cx(s.bx0); cx <= g.Cx(s.bx1); ++cx)
        for (int cy = g.Cy(s.by0); cy <= g.Cy(s.by1); ++cy) members[fill[size_t(cx) * g.side + cy]++] = uint32_t(k);
    }
    Watch watch(f.p);
    for (size_t c = 0; c < cells; ++c) {
      const int cx = int(c / size_t(g.side)), cy = int(c % size_t(g.side));
      for (uint32_t s = start[c]; s < start[c + 1]; ++s) {
        if (!watch.GoOn(100.0 * double(c) / double(cells), start[c + 1] - s)) {
          // The count so far includes the point segments. Returning here leaves no vertex marked
          // with class 5.
          f.Line(5, "Number of crossings: interrupted after " + IntToText(count) + " crossings");
          return;
        }
        for (uint32_t t = s + 1; t < start[c + 1]; ++t) {
          const uint32_t ka = std::min(members[s], members[t]), kb = std::max(members[s], members[t]);
          const Seg &a = segs[ka], &b = segs[kb];
          if (a.bx1 < b.bx0 || b.bx1 < a.bx0 || a.by1 < b.by0 || b.by1 < a.by0) continue;
          // Both boxes contain this corner, so both segments are listed in its cell, and the pair
          // is not missed when its other shared cells skip it.
          if (g.Cx(std::max(a.bx0, b.bx0)) != cx || g.Cy(std::max(a.by0, b.by0)) != cy) continue;
          if (SegmentsIntersect(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2)) {
            ++count;
            crossed[ka] = crossed[kb] = 1;
          }
        }
      }
    }
  }
  for (size_t k = 0; k < segs.size(); ++k)
    if (crossed[k]) f.Mark(segs[k].i, 5), f.Mark(segs[k].j, 5);
  if (Z > 0 && K + Z >= 2)
    for (const Seg& s : degenerate) f.Mark(s.i, 5), f.Mark(s.j, 5);
  f.Line(5, "Number of crossings: " + IntToText(count));
}

// ---------------------------------------------------------------- 6: the vertex closest to a line

void ClosestToLine(Info& f) {
  // Sorts the vertices into grid cells, then looks around each line in rounds of growing radius r.
  const int n = f.net.dimen;
  double xmin = InfiniteReal, ymin = InfiniteReal, xmax = -InfiniteReal, ymax = -InfiniteReal;
  for (int v = 1; v <= n; ++v)
    xmin = std::min(xmin, f.V(v).x), ymin = std::min(ymin, f.V(v).y), xmax = std::max(xmax, f.V(v).x),
    ymax = std::max(ymax, f.V(v).y);
  Grid g;
  g.Fit(xmin, ymin, xmax, ymax, int(std::min(2048.0, std::ceil(std::sqrt(double(n))))));
  const size_t cells = size_t(g.side) * size_t(g.side);
  std::vector<uint32_t> start(cells + 1, 0), members(static_cast<size_t>(n));
  for (int v = 1; v <= n; ++v) ++start[size_t(g.Cx(f.V(v).x)) * g.side + g.Cy(f.V(v).y) + 1];
  for (size_t c = 0; c < cells; ++c) start[c + 1] += start[c];
  {
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    for (int v = 1; v <= n; ++v) members[fill[size_t(g.Cx(f.V(v).x)) * g.side + g.Cy(f.V(v).y)]++] = uint32_t(v);
  }
  // Every vertex at distance d from a segment lies in the segment's box widened by d: search widening
  // boxes until the best distance found lies within the widening, or every vertex was seen.
  const double span = std::max(xmax - xmin, ymax - ymin);
  // Starts at one cell width, so the first round visits few cells around a short line.
  double r = std::max(g.wx, g.wy);
  double best = InfiniteReal;
  size_t bl = 0;
  int bv = 0;
  Watch watch(f.p);
  for (;;) {
    // Each round starts afresh, as the wider boxes visit the earlier cells again.
    best = InfiniteReal, bl = 0, bv = 0;
    for (size_t k = 0; k < f.lines.size(); ++k) {
      const Line& L = f.net.line(f.lines[k]);
      const Vertex &a = f.V(L.i), &b = f.V(L.j);
      const int cx0 = g.Cx(std::min(a.x, b.x) - r), cx1 = g.Cx(std::max(a.x, b.x) + r);
      const int cy0 = g.Cy(std::min(a.y, b.y) - r), cy1 = g.Cy(std::max(a.y, b.y) + r);
      const uint64_t area = uint64_t(cx1 - cx0 + 1) * uint64_t(cy1 - cy0 + 1);
      // The work is estimated as cells visited times the average number of vertices in a cell,
      // plus one so that empty cells count too.
      if (!watch.GoOn(100.0 * double(k) / double(f.lines.size()), area * (uint64_t(n) / cells + 1))) {
        f.Line(6, "Closest vertex to line: interrupted");
        return;
      }
      for (int cx = cx0; cx <= cx1; ++cx)
        for (int cy = cy0; cy <= cy1; ++cy) {
          const size_t c = size_t(cx) * g.side + cy;
          for (uint32_t s = start[c]; s < start[c + 1]; ++s) {
            const int v = int(members[s]);
            // A line's own ends lie on it at distance 0 and would otherwise win at once.
            if (v == L.i || v == L.j) continue;
            const double d = PointSegmentDistance(f.V(v).x, f.V(v).y, a.x, a.y, b.x, b.y);
            // On equal distances the earlier line wins, then the smaller vertex number; cells are
            // not visited in vertex order, so this must be tested.
            if (d < best || (d == best && bv != 0 && (k < bl || (k == bl && v < bv)))) best = d, bl = k, bv = v;
          }
        }
    }
    // If the best distance is 0.25 and r starts at 0.1, the rounds use 0.1, 0.2 and 0.4, and the
    // last one settles it. The second condition ends the search when no vertex qualifies, as with
    // two vertices joined by the only line.
    if ((bv != 0 && best <= r) || r > 2 * span + 1) break;
    r *= 2;
  }
  if (bv == 0) return;
  const Line& L = f.net.line(f.lines[bl]);
  f.Mark(L.i, 6);
  f.Mark(L.j, 6);
  f.Mark(bv, 6);
  f.Line(6, "Closest vertex to line: " + IntToText(bv) + " to " + IntToText(L.i) + "." + IntToText(L.j) +
                ". Distance: " + R5(best));
}

}  // namespace

bool ReportLayoutInfo(Program& p, bool closest, bool angle, bool lines, bool crossings, bool toLine, bool all) {
  const Network* net = p.nets.CurrentNetwork;
  if (net == nullptr || !net->HasVertexData()) return false;
  // A reference to the program's own pointer, so that *cur below is the partition just made, not
  // the former one.
  kazclu& cur = p.Partitions.CurrentPartition;
  NewPartition(p, p.Partitions.PartitionList, cur, net->dimen, true);
  ClassColorMaps defaults;
  // Without a drawing window the colours refer to the local defaults, which therefore must be
  // declared before f and live as long.
  Info f{p, *net, *cur, defaults, p.Form8 != nullptr ? p.Form8->Colors : defaults, {}};
  // The list is circular and net->l is its newest line, so the walk ends on returning there; a
  // single line is its own successor.
  if (net->l) {
    LineRef e = net->l;
    do {
      f.lines.push_back(e);
      e = net->line(e).nextl;
    } while (e != net->l);
  }
  ReportLine(p, "-------------");
  ReportLine(p, " Layout Info");
  ReportLine(p, "-------------");
  // The only section that can run without lines; it needs just two vertices.
  if (closest || all) ClosestVertices(f);
  if (!f.lines.empty()) {
    if (angle || all) SmallestAngle(f);
    if (lines || all) ShortestLongest(f);
    if (crossings || all) Crossings(f);
    if (toLine || all) ClosestToLine(f);
  }
  return true;
}

}  // namespace tulvo
