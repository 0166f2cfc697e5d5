/*
 * Moves the vertices of the current network: fitting the layout into the unit square, resizing,
 * shifting, turning, lens distortion, starting positions and circular layouts. Coordinates are
 * changed in place in the vertex records, so each operation builds on the positions the last one
 * left. The window transformations and the fisheye take a snapshot of the drawing window first,
 * and use it both for their centre and to decide which vertices may move. Functions starting with
 * Ask collect values from the user and pass them on. One function instead cuts out the visible
 * vertices with their neighbours as a new current network.
 */
#include "drawing/drawlay.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "drawing/draw.h"
#include "model/logline.h"
#include "model/netcopy.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/state.h"
#include "model/text.h"
#include "model/utils.h"
#include "run/program.h"

namespace tulvo {

namespace {

// The view window, the whole square when there is no drawing window.
struct View {
  double xmin = 0, ymin = 0, xmax = 1, ymax = 1;
  // While false, Moves accepts vertices outside the bounds too, though cx and cy still come from
  // those bounds.
  bool zoomed = false;
  double cx() const { return (xmin + xmax) / 2; }
  double cy() const { return (ymin + ymax) / 2; }
  // The zoom-window rule: every vertex moves unless the view is zoomed, then those inside it.
  bool Moves(const Vertex& v) const {
    return !zoomed || (xmin <= v.x && v.x <= xmax && ymin <= v.y && v.y <= ymax);
  }
};

// Copies the window values, so one operation works with the same bounds and centre from start to
// end.
View ViewOf(const Program& p) {
  View w;
  if (p.Form8 != nullptr) {
    const TForm8& f = *p.Form8;
    w = {f.ViewXMin, f.ViewYMin, f.ViewXMax, f.ViewYMax, f.Zoomed()};
  }
  return w;
}

// Returns null both when there is no current network and when it has no vertex data, so callers
// need a single test before indexing vd.
Network* Net(Program& p) {
  Network* net = p.nets.CurrentNetwork;
  return net != nullptr && net->HasVertexData() ? net : nullptr;
}

// Calls f for every vertex record of the current network.
template <class F>
void ForEachVertex(Program& p, F&& f) {
  // Vertex numbers run from 1 to dimen, and entries without a record are skipped, so f may use its
  // reference unchecked.
  Network* net = Net(p);
  if (net == nullptr) return;
  for (int v = 1; v <= net->dimen; ++v)
    if (net->vd[size_t(v)]) f(v, *net->vd[size_t(v)]);
}

// Prefixes the entry with the number of the current network. Callers reach this even when no
// vertex was moved, so an entry only needs a current network.
void LogLayout(Program& p, const std::string& rest) {
  if (p.nets.CurrentNetwork == nullptr) return;
  AppendToLog(p, "E " + IntToText(p.nets.CurrentNetwork->oznaka_tabele) + " " + rest);
}

std::string R3(double v) { return LogReal(v, 0, 3); }

// Puts v in slot i of n, counted from 1, and flattens it to the middle plane z = 0.5.
void PlaceOnCircle(Vertex& v, int i, int n) {
  v.x = CirclePositionX(i, n);
  v.y = CirclePositionY(i, n);
  v.z = 0.5;
}

}  // namespace

// Stretches each axis separately, so proportions between axes are lost. With x running from 0 to
// 0.9, the widened range is -0.05 to 0.95, and the ends land on 0.05 and 0.95.
void FitLayoutPerAxis(Program& p, bool log) {
  double lo[3] = {InfiniteInt, InfiniteInt, InfiniteInt}, hi[3] = {-InfiniteInt, -InfiniteInt, -InfiniteInt};
  bool any = false;
  ForEachVertex(p, [&](int, Vertex& v) {
    const double c[3] = {v.x, v.y, v.z};
    for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], c[a]), hi[a] = std::max(hi[a], c[a]);
    any = true;
  });
  if (any) {
    ForEachVertex(p, [&](int, Vertex& v) {
      double* c[3] = {&v.x, &v.y, &v.z};
      // The 0.05 margins also keep the divisor at 0.1 or more: if all vertices share a coordinate,
      // it becomes 0.5 instead of a division by zero.
      for (int a = 0; a < 3; ++a) *c[a] = (*c[a] - (lo[a] - 0.05)) / ((hi[a] + 0.05) - (lo[a] - 0.05));
    });
  }
  if (log) LogLayout(p, "NORMLAYOUT1");
}

// Divides all three axes by the same length h, the largest widened range, which keeps the
// proportions of the drawing.
void FitLayoutUniform(Program& p, bool log) {
  double lo[3] = {InfiniteInt, InfiniteInt, InfiniteInt}, hi[3] = {-InfiniteInt, -InfiniteInt, -InfiniteInt};
  bool any = false;
  ForEachVertex(p, [&](int, Vertex& v) {
    const double c[3] = {v.x, v.y, v.z};
    for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], c[a]), hi[a] = std::max(hi[a], c[a]);
    any = true;
  });
  if (any) {
    double r[3], h = 0;
    for (int a = 0; a < 3; ++a) {
      // Widening by 0.01 on both sides keeps h above zero even when all vertices coincide.
      lo[a] -= 0.01;
      hi[a] += 0.01;
      r[a] = hi[a] - lo[a];
      h = std::max(h, r[a]);
    }
    ForEachVertex(p, [&](int, Vertex& v) {
      double* c[3] = {&v.x, &v.y, &v.z};
      // On the widest axis r / h is 1, so the widened range maps to 0.025 through 0.975. A
      // narrower axis starts further in, for instance at 0.275 when r / h is 0.5.
      for (int a = 0; a < 3; ++a) *c[a] = 0.525 - (r[a] / 2) / h + 0.95 * (*c[a] - lo[a]) / h;
    });
  }
  if (log) LogLayout(p, "NORMLAYOUT2");
}

// Uses one common range for x and y, which preserves their ratio. z is left alone and nothing is
// logged.
void FitLayoutXY(Program& p) {
  double lo = InfiniteInt, hi = -InfiniteInt;
  bool any = false;
  ForEachVertex(p, [&](int, Vertex& v) {
    lo = std::min({lo, v.x, v.y});
    hi = std::max({hi, v.x, v.y});
    any = true;
  });
  if (!any) return;
  lo -= 0.05;
  hi += 0.05;
  ForEachVertex(p, [&](int, Vertex& v) {
    v.x = (v.x - lo) / (hi - lo);
    v.y = (v.y - lo) / (hi - lo);
  });
}

// Scales about the window centre in x and y, but about 0.5 in z, since the window has no depth. A
// negative factor mirrors, and zero collapses the axis.
void ResizeLayout(Program& p, double fx, double fy, double fz) {
  const View w = ViewOf(p);
  const double cx = w.cx(), cy = w.cy();
  ForEachVertex(p, [&](int, Vertex& v) {
    if (!w.Moves(v)) return;
    v.x = (v.x - cx) * fx + cx;
    v.y = (v.y - cy) * fy + cy;
    v.z = (v.z - 0.5) * fz + 0.5;
  });
  LogLayout(p, "RESIZELAYOUT " + R3(fx) + " " + R3(fy) + " " + R3(fz));
}

void TranslateLayout(Program& p, double dx, double dy, double dz) {
  const View w = ViewOf(p);
  ForEachVertex(p, [&](int, Vertex& v) {
    if (!w.Moves(v)) return;
    v.x += dx;
    v.y += dy;
    v.z += dz;
  });
  LogLayout(p, "TRANSLATELAYOUT " + R3(dx) + " " + R3(dy) + " " + R3(dz));
}

void ReflectLayoutYAxis(Program& p) {
  const View w = ViewOf(p);
  ForEachVertex(p, [&](int, Vertex& v) {
    // The mirror line is y = 0.5 whatever the window, so in a zoomed view a vertex can leave the
    // visible part.
    if (w.Moves(v)) v.y = 1 - v.y;
  });
  LogLayout(p, "REFLECTYAXIS");
}

// Turns about the window centre by going to polar form, adding the angle and going back. Positive
// degrees turn from the x axis towards the y axis.
void RotateLayout2D(Program& p, double degrees) {
  const View w = ViewOf(p);
  const double cx = w.cx(), cy = w.cy();
  ForEachVertex(p, [&](int, Vertex& v) {
    if (!w.Moves(v)) return;
    const double dx = v.x - cx, dy = v.y - cy;
    const double phi = PolarAngle(dy, dx);
    const double rho = std::sqrt(dx * dx + dy * dy);
    const double theta = phi + degrees * M_PI / 180;
    v.x = rho * std::cos(theta) + cx;
    v.y = rho * std::sin(theta) + cy;
  });
  LogLayout(p, "ROTATELAYOUT " + R3(degrees));
}

// Rotates about an axis through (0.5, 0.5, 0.5). (ax, ay, az) must have length 1, otherwise the
// layout is distorted. With axis (0, 0, 1) and 90 degrees, (0.6, 0.5) goes to (0.5, 0.4), the
// opposite sense to RotateLayout2D. The window is ignored and nothing is logged.
void RotateLayout3D(Program& p, double ax, double ay, double az, double degrees) {
  const double t = degrees * M_PI / 180, ct = std::cos(t), st = std::sin(t);
  ForEachVertex(p, [&](int, Vertex& v) {
    const double x = v.x - 0.5, y = v.y - 0.5, z = v.z - 0.5;
    const double e = (ax * x + ay * y + az * z) * (1 - ct);
    v.x = e * ax + x * ct + (y * az - z * ay) * st + 0.5;
    v.y = e * ay + y * ct + (z * ax - x * az) * st + 0.5;
    v.z = e * az + z * ct + (x * ay - y * ax) * st + 0.5;
  });
}

// Each answer becomes the starting value for the next axis, so uniform scaling needs one number
// typed. Cancelling any prompt returns false before a vertex has moved.
bool AskResizeLayout(Program& p) {
  double fx = 1;
  if (!InputReal(p.dialogs, "Resize factor in x direction", "", fx)) return false;
  double fy = fx;
  if (!InputReal(p.dialogs, "Resize factor in y direction", "", fy)) return false;
  double fz = fy;
  if (!InputReal(p.dialogs, "Resize factor in z direction", "", fz)) return false;
  ResizeLayout(p, fx, fy, fz);
  return true;
}

bool AskTranslateLayout(Program& p) {
  double dx = 0, dy = 0, dz = 0;
  if (!InputReal(p.dialogs, "Translate in x direction ", "", dx)) return false;
  if (!InputReal(p.dialogs, "Translate in y direction ", "", dy)) return false;
  if (!InputReal(p.dialogs, "Translate in z direction ", "", dz)) return false;
  TranslateLayout(p, dx, dy, dz);
  return true;
}

bool AskRotateLayout2D(Program& p) {
  double a = 0;
  if (!InputReal(p.dialogs, "Angle in degrees ", "", a)) return false;
  // The sign is flipped here, so the log entry holds the negated angle, not the one typed.
  RotateLayout2D(p, -a);
  return true;
}

// Pushes vertices away from a focus towards the window border, either per axis or along the ray
// from the focus. Returns false only when the prompt is cancelled; a missing network still gives
// true.
bool ApplyFisheye(Program& p, bool useClassFocus, bool cartesian) {
  double d = 3;
  if (!InputReal(p.dialogs, "Amount of movement", "", d)) return false;
  Network* net = Net(p);
  if (net == nullptr) return true;
  const View w = ViewOf(p);
  double fx = w.cx(), fy = w.cy();
  if (useClassFocus) {
    const clu1* c = p.Partitions.CurrentPartition;
    if (c != nullptr && c->dimen == net->dimen) {
      // The first vertex with a non-zero class becomes the focus. If there is none, the window
      // centre stays in use.
      for (int v = 1; v <= net->dimen; ++v)
        if (c->p[size_t(v)] != 0 && net->vd[size_t(v)]) {
          fx = net->vd[size_t(v)]->x;
          fy = net->vd[size_t(v)]->y;
          break;
        }
    }
  }
  // Maps relative distance from the focus, keeping 0 and 1 fixed and raising values between them
  // for positive d. With d = 3, 0.5 becomes 3.2 / 2.5... that is 2 / 2.5 = 0.8.
  auto G = [d](double x) { return (d + 1) * x / (d * x + 1); };
  // One axis of the Cartesian lens; a vertex whose side of the window has the focus on its edge stays.
  auto lens = [&](double c, double focus, double lo, double hi) {
    const double b = c > focus ? hi : lo;
    if (b == focus) return c;
    const double wv = std::fabs((c - focus) / (b - focus));
    const double den = d * wv + 1;
    if (den == 0) return c;
    return focus + G(wv) * (b - focus);
  };
  ForEachVertex(p, [&](int, Vertex& v) {
    if (!w.Moves(v)) return;
    if (cartesian) {
      v.x = lens(v.x, fx, w.xmin, w.xmax);
      v.y = lens(v.y, fy, w.ymin, w.ymax);
      return;
    }
    if (!(std::fabs(v.x - fx) > Epsilon || std::fabs(v.y - fy) > Epsilon)) return;
    double g, h;
    // Rays along an axis are handled apart, because the slope below would be infinite or zero and
    // the border formulas divide by it.
    if (std::fabs(v.x - fx) < Epsilon) {
      g = v.x;
      h = v.y > fy ? w.ymax : w.ymin;
    } else if (std::fabs(v.y - fy) < Epsilon) {
      g = v.x > fx ? w.xmax : w.xmin;
      h = v.y;
    } else {
      const double s = (v.y - fy) / (v.x - fx);
      const std::pair<double, double> top{fx + (w.ymax - fy) / s, w.ymax}, right{w.xmax, fy + s * (w.xmax - fx)},
          bottom{fx + (w.ymin - fy) / s, w.ymin}, left{w.xmin, fy + s * (w.xmin - fx)};
      std::pair<double, double> a, b;
      // The quadrant leaves two borders the ray can cross. For a vertex inside the window, the
      // crossing nearer to it is where the ray leaves the window.
      if (v.x > fx && v.y > fy) a = top, b = right;
      else if (v.x < fx && v.y < fy) a = bottom, b = left;
      else if (v.x > fx && v.y < fy) a = bottom, b = right;
      else a = top, b = left;
      auto dist2 = [&](const std::pair<double, double>& q) {
        return (q.first - v.x) * (q.first - v.x) + (q.second - v.y) * (q.second - v.y);
      };
      const auto& nearer = dist2(a) <= dist2(b) ? a : b;
      g = nearer.first;
      h = nearer.second;
    }
    const double t = std::sqrt((g - fx) * (g - fx) + (h - fy) * (h - fy));
    // A focus lying on the border can make this distance zero, and it is the divisor of the next
    // step.
    if (t == 0) return;
    const double wv = std::fabs(std::sqrt((v.x - fx) * (v.x - fx) + (v.y - fy) * (v.y - fy)) / t);
    if (d * wv + 1 == 0) return;
    const double A = G(wv) * t;
    const double angle = PolarAngle(h - fy, g - fx);
    v.x = fx + A * std::cos(angle);
    v.y = fy + A * std::sin(angle);
  });
  return true;
}

// Kind 'r' scatters, 'c' uses the circle, and 'g' changes only z, for every vertex regardless of
// mode. In modes "G" and "F" the first two move only vertices of class 0, and none without a
// partition.
void SetStartingPositions(Program& p, char kind, const std::string& mode, bool is3D, bool keepZ) {
  Network* net = Net(p);
  if (net == nullptr) return;
  const int n = net->dimen;
  const bool fixed = mode == "G" || mode == "F";
  const clu1* c = p.Partitions.CurrentPartition;
  auto selected = [&](int v) {
    if (!fixed) return true;
    return c != nullptr && v < int(c->p.size()) && c->p[size_t(v)] == 0;
  };
  if (kind == 'r') p.random.Randomize(p.clock);
  for (int v = 1; v <= n; ++v) {
    if (!net->vd[size_t(v)]) continue;
    Vertex& x = *net->vd[size_t(v)];
    if (kind == 'r') {
      if (!selected(v)) continue;
      x.x = 0.05 + 0.9 * p.random.NextReal();
      x.y = 0.05 + 0.9 * p.random.NextReal();
      if (!keepZ) x.z = is3D && !fixed ? 0.05 + 0.9 * p.random.NextReal() : 0.5;
    } else if (kind == 'c') {
      if (!selected(v)) continue;
      // The slot follows the vertex number, so vertices held fixed leave their slots on the circle
      // empty.
      x.x = CirclePositionX(v, n);
      x.y = CirclePositionY(v, n);
      if (!keepZ) x.z = is3D && !fixed ? 0.1 + 0.8 * p.random.NextReal() : 0.5;
    } else if (kind == 'g') {
      if (!keepZ) x.z = is3D ? 0.8 * p.random.NextReal() : 0.5;
    }
  }
}

void BuildSelectedAreaSubnetwork(Program& p) {
  Network* net = Net(p);
  if (net == nullptr) return;
  const int n = net->dimen;
  // The old classes must be copied before NewPartition, as part refers to the current partition
  // itself, which is then refilled.
  std::vector<int> old;
  if (p.Partitions.CurrentPartition != nullptr && p.Partitions.CurrentPartition->dimen == n)
    old = p.Partitions.CurrentPartition->p;
  kazclu& part = p.Partitions.CurrentPartition;
  NewPartition(p, p.Partitions.PartitionList, part, n, true);
  const View w = ViewOf(p);
  for (int v = 1; v <= n; ++v) {
    const Vertex* x = net->vd[size_t(v)].get();
    part->p[size_t(v)] = x != nullptr && w.xmin <= x->x && x->x <= w.xmax && w.ymin <= x->y && x->y <= w.ymax;
  }
  if (net->l != NoLine) {
    LineRef e = net->l;
    do {
      const Line& L = net->line(e);
      int& ci = part->p[size_t(L.i)];
      int& cj = part->p[size_t(L.j)];
      // Only a 0 next to a 1 becomes 2, so the marking stops at direct neighbours whatever the
      // order of the lines.
      if (ci == 1 && cj == 0) cj = 2;
      else if (cj == 1 && ci == 0) ci = 2;
      e = L.nextl;
    } while (e != net->l);
  }
  // A separate copy is needed because the last loop overwrites part from the front while still
  // reading these classes.
  const std::vector<int> classes = part->p;
  Network* sub = nullptr;
  ExtractClustersToNetwork(p.nets, *net, sub, classes, RangeLabel(1, 2), true);
  if (sub == nullptr) return;
  p.nets.CurrentNetwork = sub;
  sub->vsebina = "Optimization of selected area (" + IntToText(sub->dimen) + ")";
  int k = 0;
  // Renumbers the kept vertices in their old order. If 2 and 5 are inside and 3 is a neighbour,
  // they become 1, 3 and 2; an old class 4 of vertex 5 is stored as -4 at position 3, and the
  // neighbour gets the large mark.
  for (int v = 1; v <= n && k < sub->dimen; ++v) {
    if (classes[size_t(v)] == 0) continue;
    ++k;
    if (classes[size_t(v)] == 2) part->p[size_t(k)] = 2147483639;
    else part->p[size_t(k)] = old.empty() ? 0 : -old[size_t(v)];
  }
}

// Result positions count from 1, which leaves 0 free to mean that there is no such vertex,
// description or keyword. The search is a plain substring match, so the keyword is also found
// inside a longer word.
int FindVertexKeyword(const Network& net, int i, const std::string& keyword) {
  if (i < 1 || i > net.dimen || !net.HasVertexData() || !net.vd[size_t(i)] || !net.vd[size_t(i)]->opis) return 0;
  const std::string& desc = net.vd[size_t(i)]->opis->text;
  if (desc.empty()) return 0;
  const size_t at = desc.find(keyword);
  if (at == std::string::npos) return 0;
  int pos = int(at) + 1;
  ScanSpaceToken(desc, pos);
  return pos;
}

void LayoutCircularOriginal(Program& p) {
  Network* net = Net(p);
  if (net == nullptr) return;
  const int n = net->dimen;
  for (int v = 1; v <= n; ++v)
    if (net->vd[size_t(v)]) PlaceOnCircle(*net->vd[size_t(v)], v, n);
  LogLayout(p, "CIRCULAR");
}

void LayoutCircularRandom(Program& p) {
  Network* net = Net(p);
  if (net == nullptr) return;
  const int n = net->dimen;
  p.random.Randomize(p.clock);
  std::vector<int> perm(size_t(n) + 1);
  RandomPermutation(p, perm, n);
  for (int i = 1; i <= n; ++i)
    if (net->vd[size_t(perm[size_t(i)])]) PlaceOnCircle(*net->vd[size_t(perm[size_t(i)])], i, n);
  LogLayout(p, "RANDOMCIRCULAR");
}

void LayoutCircularByPermutation(Program& p) {
  Network* net = Net(p);
  const clu1* q = p.Partitions.CurrentPermutation;
  if (net == nullptr || q == nullptr || q->dimen != net->dimen) return;
  const int n = net->dimen;
  for (int i = 1; i <= n; ++i) {
    const int v = q->p[size_t(i)];
    // Entries outside 1 to n are skipped, leaving their slot empty.
    if (v >= 1 && v <= n && net->vd[size_t(v)]) PlaceOnCircle(*net->vd[size_t(v)], i, n);
  }
  LogLayout(p, "PERMUTCIRCULAR " + IntToText(q->oznaka_tabele));
}

// Draws each class as a small circle near the mean of its members' present positions, so the
// earlier layout decides where the classes lie.
void LayoutCircularByPartition(Program& p) {
  Network* net = Net(p);
  const clu1* c = p.Partitions.CurrentPartition;
  if (net == nullptr || c == nullptr || c->dimen != net->dimen) return;
  const int n = net->dimen;
  // The vertices grouped by class in increasing class order, each class in vertex order: the classes
  // present are the keys, whatever their values.
  std::vector<std::pair<int, int>> byClass;
  byClass.reserve(size_t(n));
  for (int v = 1; v <= n; ++v)
    if (net->vd[size_t(v)]) byClass.emplace_back(c->p[size_t(v)], v);
  std::sort(byClass.begin(), byClass.end());
  for (size_t a = 0; a < byClass.size();) {
    size_t b = a;
    double sx = 0, sy = 0;
    // Both sums are complete before any member of the class moves; mixing the loops would shift
    // the mean.
    while (b < byClass.size() && byClass[b].first == byClass[a].first) {
      const Vertex& x = *net->vd[size_t(byClass[b].second)];
      sx += x.x;
      sy += x.y;
      ++b;
    }
    const int count = int(b - a);
    const double root = std::sqrt(double(count));
    for (size_t k = a; k < b; ++k) {
      const int j = int(k - a) + 1;
      Vertex& x = *net->vd[size_t(byClass[k].second)];
      // The circle grows with the square root of the class size: 4 members scale it by 0.02, 100
      // members by 0.1.
      x.x = root * CirclePositionX(j, count) / 100 + sx / count;
      x.y = root * CirclePositionY(j, count) / 100 + sy / count;
      x.z = 0.5;
    }
    a = b;
  }
  // Fitted without its own log entry, since the line below records the whole operation.
  FitLayoutUniform(p, false);
  LogLayout(p, "PARTCIRCULAR " + IntToText(c->oznaka_tabele));
}

}  // namespace tulvo
