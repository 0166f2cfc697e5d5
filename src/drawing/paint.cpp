#include "drawing/paint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "drawing/draw.h"
#include "drawing/drawlay.h"
#include "model/cluster.h"
#include "model/heapsort.h"
#include "model/logline.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/text.h"
#include "model/vector.h"
#include "run/program.h"
#include "toolkit/canvas.h"
#include "toolkit/deferred.h"
#include "toolkit/parallel.h"

namespace tulvo {

namespace {

// Rounding to the nearest integer, halves to even; far-off values are held inside the pixel range so
// that a layout far outside the square never overflows.
int Round(double v) {
  if (!(v > -1e9)) return -1000000000;  // also NaN
  if (v > 1e9) return 1000000000;
  // Adding and taking away 1.5 * 2^52 leaves v rounded to the nearest integer, halves to even, as
  // std::nearbyint rounds it, without its call into the maths library (many of these go into every
  // line and arrow head).
  constexpr double kShift = 6755399441055744.0;
  return int((v + kShift) - kShift);
}

// The cosine and sine of arctan(q), q >= 0, within a few units in the last place of what std::cos and
// std::sin of std::atan give (below 1e-15 apart).
inline void CosSinOfSlope(double q, double& cs, double& sn) {
  const double r = 1 / std::sqrt(1 + q * q);
  cs = r;
  sn = q * r;
}

// Whether Round gives v's integer to every value within slack of v: v lies farther than slack from the
// nearest half (and well inside the range that Round holds values in).
inline bool RoundsAlike(double v, double slack) {
  if (!(std::fabs(v) < 1e8)) return false;  // also NaN
  return std::fabs(v - std::floor(v) - 0.5) > slack;
}

double ValueOf(const vec* v, int i) {
  if (v == nullptr || i < 1 || i >= int(v->p.size())) return 0;
  return v->p[size_t(i)];
}

int ClassOf(const clu1* c, int i) {
  if (c == nullptr || i < 1 || i >= int(c->p.size())) return 0;
  return c->p[size_t(i)];
}

bool Fits(const clu1* c, int n) { return c != nullptr && c->dimen == n; }
bool Fits(const vec* v, int n) { return v != nullptr && v->dimen == n; }

const std::string& DescriptionOf(const Network& net, int v) {
  static const std::string empty;
  if (v < 1 || v > net.dimen || !net.vd[size_t(v)] || !net.vd[size_t(v)]->opis) return empty;
  return net.vd[size_t(v)]->opis->text;
}

bool Contains(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

// The characters from position `start` (1-based), `count` of them, counted in UTF-8 characters.
std::string SubLabel(const std::string& s, int start, int count) {
  if (count <= 0 || start < 1) return {};
  size_t i = 0;
  for (int k = 1; k < start && i < s.size(); ++k) i += Utf8CharLength(s, i);
  size_t j = i;
  for (int k = 0; k < count && j < s.size(); ++k) j += Utf8CharLength(s, j);
  return s.substr(i, j - i);
}

int CharCount(const std::string& s) {
  int n = 0;
  for (size_t i = 0; i < s.size(); i += Utf8CharLength(s, i)) ++n;
  return n;
}

// The text cut at every backslash-n; the rest after each cut is kept to at most 1000 characters.
std::vector<std::string> TextParts(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find("\\n", start);
    std::string part = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
    if (!parts.empty()) part = SubLabel(part, 1, 1000);
    parts.push_back(std::move(part));
    if (at == std::string::npos) break;
    start = at + 2;
  }
  return parts;
}

bool PassesRelations(const TForm8& f, int relation) {
  return f.SelectedRelations.empty() || InRangeList(relation, f.SelectedRelations);
}

// What a paint works out once for all its vertices and lines: the membership of the current cluster
// (Mark Cluster Only), the vertex sizes (see Painter::MakeVertexSizes) and the vertices' pixels (see
// Painter::MakePlacesAndSizes). Shared by the painters of the threads of one paint, which only read it.
struct PaintData {
  std::vector<char> inCluster;
  std::vector<double> sizeX, sizeY, endSize, endGap;
  std::vector<tk::Point> places;
  std::vector<char> beyond;  // x > 1: the vertex is not painted
};

// What one paint (or one primitive called from outside a paint) draws with.
struct Painter {
  Program& p;
  TForm8& f;
  Network& net;
  tk::Canvas& c;
  int n;
  std::shared_ptr<PaintData> data;
  std::vector<char>& inCluster;  // Mark Cluster Only: membership of the current cluster, built once

  Painter(Program& prog, tk::Canvas& canvas)
      : p(prog), f(*prog.Form8), net(*prog.nets.CurrentNetwork), c(canvas), n(net.dimen),
        data(std::make_shared<PaintData>()), inCluster(data->inCluster), sizeX(data->sizeX), sizeY(data->sizeY),
        endSize(data->endSize), endGap(data->endGap) {
    const skupina* cl = p.Clusters.CurrentCluster;
    if (f.SelectedGroup1.Checked() && cl != nullptr) {
      inCluster.assign(size_t(n) + 1, 0);
      if (cl->k != nullptr) {
        const stacktype* q = cl->k;
        do {
          q = q->nasl;
          if (q->id >= 1 && q->id <= n) inCluster[size_t(q->id)] = 1;
        } while (q != cl->k);
      }
    }
  }
  // A painter of the same paint onto another canvas (a thread's), sharing what the paint worked out.
  Painter(const Painter& base, tk::Canvas& canvas)
      : p(base.p), f(base.f), net(base.net), c(canvas), n(base.n), data(base.data), inCluster(data->inCluster),
        sizeX(data->sizeX), sizeY(data->sizeY), endSize(data->endSize), endGap(data->endGap) {}

  int Px(double x) const { return WorldToPixelX(f, x); }
  int Py(double y) const { return WorldToPixelY(f, y); }
  const tulvo::Vertex& V(int v) const { return *net.vd[size_t(v)]; }
  // The pixel of vertex v: worked out once for a whole paint (its lines and arrows read both ends
  // again and again), else at each call.
  void PlaceVertices(int from, int to);
  // The pixels and the sizes (see MakeVertexSizes) of all vertices at once, a part of the vertices on
  // each of several threads, while one of them does beside().
  void MakePlacesAndSizes(const std::function<void()>& beside);
  tk::Point Place(int v) const {
    if (!data->places.empty()) return data->places[size_t(v)];
    return {Px(V(v).x), Py(V(v).y)};
  }
  bool Beyond(int v) const { return !data->beyond.empty() ? data->beyond[size_t(v)] != 0 : V(v).x > 1; }

  bool MarkCluster(int v) const {
    if (!f.SelectedGroup1.Checked() || p.Clusters.CurrentCluster == nullptr) return true;
    return v >= 1 && v < int(inCluster.size()) && inCluster[size_t(v)];
  }

  int LinePenColor(int colour, const std::string& desc, int colourMode, int relation, double value) {
    if (f.Greyscale1.Checked()) return ColorNameToColor(LineValueToGrayName(value, f.MaxAbsLineValue), colour);
    if (colourMode == 2 && !desc.empty()) return GetDescriptionColor(" c ", desc, colour);
    if (colourMode == 3) return GetClassColor(relation, f.Colors.RelationColors).i;
    return colour;
  }

  // Vertex sizes by axis (VertexSize), and the sizes a line keeps off its ends: before and after the
  // cut for triangles and empty shapes. Made for all vertices at the start of a paint (else with the
  // first line or arrow painted), so that no description is searched again for every line end.
  std::vector<double>&sizeX, &sizeY, &endSize, &endGap;
  void MakeVertexSizes();
  void RoomForSizes();
  void SizeVertices(int from, int to);
  double SizeX(int v) {
    if (sizeX.empty()) MakeVertexSizes();
    return sizeX[size_t(v)];
  }
  double SizeY(int v) {
    if (sizeX.empty()) MakeVertexSizes();
    return sizeY[size_t(v)];
  }

  std::vector<tk::Point> corners;  // of an arrow head, the room kept from one to the next
  void PaintVertex(int v, int mode, bool erase);
  void PaintLine(int i, int j, int relation, bool erase, int colour, const std::string& desc, int mode, int colourMode,
            double value);
  void ShortenedLine(int ax, int ay, int bx, int by, double e, double fs);
  void PaintArrow(int tail, int head, int relation, bool erase, const std::string& desc, double value, int colourMode);
  void PaintLineLabel(const std::string& text, const tulvo::Line& L);
  void PaintGrid();
};

void Painter::MakeVertexSizes() {
  RoomForSizes();
  SizeVertices(1, n + 1);
}

void Painter::RoomForSizes() {
  const size_t count = size_t(n) + 1;
  sizeX.assign(count, 0);
  sizeY.assign(count, 0);
  endSize.assign(count, 0);
  endGap.assign(count, 0);
}

void Painter::SizeVertices(int from, int to) {
  const bool real = f.Realsizes1.Checked() || p.Vectors.SecondVector != nullptr;
  for (int v = from; v < to; ++v) {
    const size_t k = size_t(v);
    sizeX[k] = VertexSize(p, v, 0);
    sizeY[k] = VertexSize(p, v, 1);
    double g = real ? std::min(sizeX[k], sizeY[k]) : VertexBaseSize(p, v, 0);
    endSize[k] = g;
    const std::string& d = DescriptionOf(net, v);
    if (Contains(d, "triangle")) g /= 2.5;
    else if (Contains(d, "empty")) g = 0;
    endGap[k] = g;
  }
}

void Painter::PlaceVertices(int from, int to) {
  std::vector<tk::Point>& places = data->places;
  for (int v = from; v < to; ++v)
    if (net.vd[size_t(v)]) {
      places[size_t(v)] = {Px(V(v).x), Py(V(v).y)};
      data->beyond[size_t(v)] = V(v).x > 1;
    }
}

void Painter::MakePlacesAndSizes(const std::function<void()>& beside) {
  data->places.assign(size_t(n) + 1, tk::Point{});
  data->beyond.assign(size_t(n) + 1, 0);
  RoomForSizes();
  constexpr int kVerticesPerTask = 2048;
  const int threads = tk::ThreadCount();
  const int parts = std::max(1, std::min(threads * 2, n / kVerticesPerTask));
  tk::RunTasksPulled(parts + 1, std::min(threads, parts + 1), [&](int k) {
    if (k == 0) {
      beside();
      return;
    }
    const int from = 1 + int(tk::PartBegin(size_t(n), parts, k - 1)), to = 1 + int(tk::PartBegin(size_t(n), parts, k));
    PlaceVertices(from, to);
    SizeVertices(from, to);
  });
}

void Painter::PaintVertex(int v, int mode, bool erase) {
  if (v < 1 || v > n || !net.vd[size_t(v)]) return;
  const tulvo::Vertex& vx = V(v);
  const std::string& desc = DescriptionOf(net, v);
  c.pen.width = Round(f.SizeofVertexBorder);
  c.pen.style = tk::PenStyle::Solid;
  c.brush.style = tk::BrushStyle::Solid;
  if (erase) {
    c.pen.color = c.brush.color = f.BackGroundColor;
  } else {
    c.pen.color = f.VertexBorderColor;
    if (f.AsDefinedonInputFile1.Checked() && !desc.empty())
      c.pen.color = GetDescriptionColor(" bc ", desc, f.VertexBorderColor);
    if (f.DrawWithPartition)
      c.brush.color = GetClassColor(ClassOf(p.Partitions.CurrentPartition, v), f.Colors.PartitionColors).i;
    else if (f.DefinedonInputFile1.Checked() && !desc.empty())
      c.brush.color = GetDescriptionColor(" ic ", desc, f.VertexColor);
    else
      c.brush.color = f.VertexColor;
  }
  const bool sized = !sizeX.empty();
  const double sx = sized ? sizeX[size_t(v)] : VertexSize(p, v, 0), sy = sized ? sizeY[size_t(v)] : VertexSize(p, v, 1);
  if (f.Drawvertex1.Checked() && (sx == 0 || sy == 0)) return;
  const tk::Point at = Place(v);
  const int px = at.x, py = at.y;
  enum { Box, Diamond, Triangle, Empty, Ellipse } shape = Ellipse;
  if (Contains(desc, "box")) shape = Box;
  else if (Contains(desc, "diamond")) shape = Diamond;
  else if (Contains(desc, "triangle")) shape = Triangle;
  else if (Contains(desc, "empty")) shape = Empty;
  switch (shape) {
    case Box: c.Rectangle(Round(px - sx), Round(py - sy), Round(px + sx), Round(py + sy)); break;
    case Diamond:
      c.Polygon({{Round(px - 1.4 * sx), py}, {px, Round(py - 1.4 * sy)}, {Round(px + 1.4 * sx), py},
                 {px, Round(py + 1.4 * sy)}});
      break;
    case Triangle:
      c.Polygon({{Round(px - 1.05 * sx), Round(py + 1.05 * sy)}, {px, Round(py - 1.2 * sy)},
                 {Round(px + 1.05 * sx), Round(py + 1.05 * sy)}});
      break;
    case Empty: break;
    case Ellipse: c.Ellipse(Round(px - sx), Round(py - sy), Round(px + sx), Round(py + sy)); break;
  }
  // The text.
  const clu1* third = p.Partitions.ThirdPartition;
  const bool thirdOn = f.UseThirdPartitionforFontSize1.Checked() && Fits(third, n);
  if (thirdOn && ClassOf(third, v) == 0) return;
  std::string text;
  if (f.VectorValues1.Checked() && Fits(p.Vectors.CurrentVector, n)) {
    text = "[" + RealToText(ValueOf(p.Vectors.CurrentVector, v), 0, f.DecimalPlaces);
    if (Fits(p.Vectors.SecondVector, n)) text += "," + RealToText(ValueOf(p.Vectors.SecondVector, v), 0, f.DecimalPlaces);
    text += "] ";
  }
  if (f.PartitionClasses1.Checked() && Fits(p.Partitions.CurrentPartition, n))
    text = "(" + IntToText(ClassOf(p.Partitions.CurrentPartition, v)) + ") " + text;
  if (!(erase || MarkCluster(v))) return;
  if (erase) {
    c.font.color = f.BackGroundColor;
  } else {
    c.font.color = vx.z < 0.499 ? 8421504 : f.FontColor;
    if (f.SecondPartitionforFont1.Checked() && Fits(p.Partitions.SecondPartition, n))
      c.font.color = GetClassColor(ClassOf(p.Partitions.SecondPartition, v), f.Colors.PartitionColors2).i;
  }
  if (mode == 1) text += SubLabel(vx.id, f.LabelStart, f.LabelStop - f.LabelStart + 1);
  else if (mode == 2) text += IntToText(v);
  if (text.empty()) return;
  c.font.size = Round(f.SizeofFont);
  c.brush.color = f.BackGroundColor;
  c.brush.style = tk::BrushStyle::Solid;
  double h = f.SizeofFont;
  if (thirdOn) {
    const int cls = ClassOf(third, v);
    c.font.size = Round(f.SizeofFont + cls);
    h = f.SizeofFont + cls;
  }
  const double lineHeight = h * (c.pixelsPerInch / 72.0 + 0.15);
  const std::vector<std::string> parts = TextParts(text);
  for (size_t k = 0; k < parts.size(); ++k) {
    const double o = double(k) * lineHeight;
    int x, y;
    if (shape == Diamond) {
      x = Round(px + 1.4 * sx + 1);
      y = Round(py + 1 + o);
    } else if (shape == Triangle) {
      x = Round(px + 1.05 * sx + 1);
      y = Round(py + 1.05 * sy + o + 1);
    } else {
      x = Round(px + sx + 1);
      y = Round(py + 1 + o);
    }
    c.TextOut(x, y, parts[k]);
  }
}

void Painter::PaintLine(int i, int j, int relation, bool erase, int colour, const std::string& desc, int mode,
                   int colourMode, double value) {
  if (i == j) return;
  c.brush.color = f.BackGroundColor;
  c.brush.style = tk::BrushStyle::Solid;
  c.pen.style = value < 0 ? tk::PenStyle::Dot : tk::PenStyle::Solid;
  if (mode != 4 && !desc.empty()) {
    if (Contains(desc, "p Dots")) c.pen.style = tk::PenStyle::Dot;
    if (Contains(desc, "p Solid")) c.pen.style = tk::PenStyle::Solid;
  }
  c.pen.color = erase ? f.BackGroundColor : LinePenColor(colour, desc, colourMode, relation, value);
  const double w = f.DifferentWidths2.Checked() ? f.SizeofLines * std::fabs(value) : f.SizeofLines;
  c.pen.width = std::clamp(Round(w), 0, 10000);
  if (sizeX.empty()) MakeVertexSizes();
  if (f.Dreaattachedlines1.Checked() && (endSize[size_t(i)] == 0 || endSize[size_t(j)] == 0)) {
    c.pen.style = tk::PenStyle::Solid;
    return;
  }
  const double g = endGap[size_t(i)], fs = endGap[size_t(j)];
  const tk::Point a = Place(i), b = Place(j);
  ShortenedLine(a.x, a.y, b.x, b.y, g, fs);
  c.pen.style = tk::PenStyle::Solid;
}

void Painter::ShortenedLine(int ax, int ay, int bx, int by, double e, double fs) {
  double sx = ax, sy = ay, ex = bx, ey = by;
  const double dirx = bx > ax ? 1 : -1, diry = by > ay ? 1 : -1;
  if (ax != bx && ay != by) {
    // Mostly without the arctangent, cosine and sine: the ends come out the same whenever no rounding
    // lies near a half.
    double cs, sn;
    CosSinOfSlope(std::fabs(double(by - ay) / double(bx - ax)), cs, sn);
    const double fsx = sx + dirx * e * cs, fex = ex - dirx * fs * cs;
    const double fsy = sy + diry * e * sn, fey = ey - diry * fs * sn;
    const double slack = 1e-12 * (1 + std::fabs(e) + std::fabs(fs) + std::fabs(sx) + std::fabs(sy) + std::fabs(ex) +
                                  std::fabs(ey));
    const double dx = fsx - bx, dy = fsy - by, d2 = dx * dx + dy * dy, f2 = fs * fs;
    const double slack2 = 4 * (std::fabs(dx) + std::fabs(dy) + 1) * slack + 1e-12 * (d2 + f2);
    if (RoundsAlike(fsx, slack) && RoundsAlike(fsy, slack) && RoundsAlike(fex, slack) && RoundsAlike(fey, slack) &&
        std::fabs(d2 - f2) > slack2) {
      if (d2 > f2) c.Line(Round(fsx), Round(fsy), Round(fex), Round(fey));
      return;
    }
    const double t = std::atan(std::fabs(double(by - ay) / double(bx - ax)));
    sx += dirx * e * std::cos(t);
    ex -= dirx * fs * std::cos(t);
    sy += diry * e * std::sin(t);
    ey -= diry * fs * std::sin(t);
  } else if (ay == by && ax != bx) {
    sx += dirx * e;
    ex -= dirx * fs;
  } else if (ax == bx && ay != by) {
    sy += diry * e;
    ey -= diry * fs;
  }
  const double dx = sx - bx, dy = sy - by;
  if (dx * dx + dy * dy > fs * fs) c.Line(Round(sx), Round(sy), Round(ex), Round(ey));
}

void Painter::PaintArrow(int tail, int head, int relation, bool erase, const std::string& desc, double value,
                    int colourMode) {
  if (f.Dreaattachedlines1.Checked() && (SizeX(tail) == 0 || SizeX(head) == 0)) return;
  if (erase) {
    c.pen.color = c.brush.color = f.BackGroundColor;
  } else {
    c.pen.color = LinePenColor(f.ArcColor, desc, colourMode, relation, value);
    c.brush.color = c.pen.color;
  }
  c.brush.style = tk::BrushStyle::Solid;
  c.pen.style = tk::PenStyle::Solid;
  double L = f.SizeofArrows;
  if (f.DifferentWidths2.Checked()) L *= std::fabs(value);
  c.pen.width = 1;
  const tk::Point at = Place(tail), to = Place(head);
  const int xa = at.x, ya = at.y, xb = to.x, yb = to.y;
  const int rt = Round(std::max(SizeX(tail) + 1, SizeY(tail) + 1));
  int D = Round(std::max(SizeX(head) + 1, SizeY(head) + 1));
  if (f.Arrowsinthemiddle1.Checked()) {
    const double d = std::sqrt(double(xb - xa) * (xb - xa) + double(yb - ya) * (yb - ya));
    D = Round((d - 1.4 * D - 1.4 * rt) / 2 + 1.4 * D - L / 2);
  }
  const int RL = Round(L);
  tk::Point T, B;
  double m = 0;
  if (xa == xb) {
    const int s = ya < yb ? -1 : 1;
    T = {xb, yb + s * D};
    B = {xb, yb + s * (D + RL)};
  } else if (ya == yb) {
    const int s = xa < xb ? -1 : 1;
    T = {xb + s * D, yb};
    B = {xb + s * (D + RL), yb};
  } else {
    m = double(yb - ya) / double(xb - xa);
    const int sx = xa < xb ? -1 : 1, sy = ya < yb ? -1 : 1;
    // As for a line's ends: the arctangent, cosine and sine only where a rounding lies near a half.
    double cs, sn;
    CosSinOfSlope(std::fabs(m), cs, sn);
    const double slack = 1e-12 * (1 + std::fabs(double(D)) + std::fabs(double(RL + D)));
    const double tipX = cs * D, tipY = sn * D, baseX = cs * (RL + D), baseY = sn * (RL + D);
    if (RoundsAlike(tipX, slack) && RoundsAlike(tipY, slack) && RoundsAlike(baseX, slack) && RoundsAlike(baseY, slack)) {
      T = {xb + sx * Round(tipX), yb + sy * Round(tipY)};
      B = {xb + sx * Round(baseX), yb + sy * Round(baseY)};
    } else {
      const double t = std::atan(std::fabs(m));
      T = {xb + sx * Round(std::cos(t) * D), yb + sy * Round(std::sin(t) * D)};
      B = {xb + sx * Round(std::cos(t) * (RL + D)), yb + sy * Round(std::sin(t) * (RL + D))};
    }
  }
  const double w = L / 3;
  double u, s;
  if (ya == yb) {
    u = 0;
    s = w;
  } else if (xa == xb) {
    u = w;
    s = 0;
  } else {
    u = std::sqrt(w * w / (1 / (m * m) + 1));
    s = Round(u / m);
  }
  const tk::Point P1{B.x + Round(u), B.y - Round(s)}, P2{B.x - Round(u), B.y + Round(s)};
  corners.assign({T, P1, P2});
  c.Polygon(corners);
}

void Painter::PaintLineLabel(const std::string& text, const tulvo::Line& L) {
  const double h = f.SizeofFont * (c.pixelsPerInch / 72.0 + 0.15);
  const tk::Point a = Place(L.i), b = Place(L.j);
  const double xi = a.x, yi = a.y, xj = b.x, yj = b.y;
  const std::vector<std::string> parts = TextParts(text);
  for (size_t k = 0; k < parts.size(); ++k) {
    const double o = double(k) * h;
    const double chars = CharCount(parts[k]);
    int x, y;
    if (L.edge) {
      x = Round(xi / 2 + xj / 2 - 3.1 * chars);
      y = Round(yi / 2 + yj / 2 + o + 1);
    } else if (L.smer) {
      x = Round(xi / 3 + 2 * xj / 3 - 3.1 * chars);
      y = Round(yi / 3 + 2 * yj / 3 + o + 1);
    } else {
      x = Round(2 * xi / 3 + xj / 3 - 3.1 * chars);
      y = Round(2 * yi / 3 + yj / 3 + o + 1);
    }
    c.TextOut(x, y, parts[k]);
  }
}

void Painter::PaintGrid() {
  auto dot = [this](double a, double b) {
    const int px = Px(a), py = Py(b);
    c.Ellipse(px - 1, py - 1, px + 1, py + 1);
  };
  const double gx = f.SnapStepX, gy = f.SnapStepY;
  if (gx > 0 && gy > 0) {
    c.pen.color = c.brush.color = 16711680;
    c.pen.style = tk::PenStyle::Solid;
    c.pen.width = 1;
    c.brush.style = tk::BrushStyle::Solid;
    const long cols = std::lround(std::min(1 / gx - 1, 1e5)), rows = std::lround(std::min(1 / gy - 1, 1e5));
    for (long a = 1; a <= cols; ++a)
      for (long b = 1; b <= rows; ++b) dot(double(a) * gx, double(b) * gy);
  } else if (gx < 0 && gy < 0) {
    c.pen.color = c.brush.color = 16711680;
    c.pen.style = tk::PenStyle::Solid;
    c.pen.width = 1;
    c.brush.style = tk::BrushStyle::Solid;
    const double dr = std::fabs(gx), dt = std::fabs(gy);
    if (dr < 1e-6 || dt < 1e-6) return;  // steps that would never end
    for (long k = 0;; ++k) {
      const double r = double(k) * dr;
      if (r > 0.5 + Epsilon) break;
      for (long q = 0;; ++q) {
        const double t = double(q) * dt;
        if (t >= 2 * M_PI) break;
        dot(0.5 + r * std::cos(t), 0.5 + r * std::sin(t));
      }
    }
  }
}

// The deferred canvases of the last paint, kept for the next with their room (a layout repaints one
// picture after the other), unless they grew beyond kKeptOps shapes in all.
std::mutex keptLock;
std::vector<tk::DeferredCanvas> keptCanvases;
constexpr size_t kKeptOps = size_t(1) << 20;

// Paints items 0 .. count - 1 with body(painter, i) in order. Many of them onto a picture that goes when
// the paint ends (whose pen, brush and font nobody reads afterwards) are worked out on several threads,
// each onto a deferred canvas, and drawn onto the picture in their order: the same shapes and texts with the
// same pens, brushes and fonts as one after the other, since every vertex, line and arrow head sets the
// pen, brush and font colour and size that its shapes and texts are drawn with.
template <class Body>
void PaintInOrder(Painter& painter, bool discarded, size_t count, const Body& body) {
  constexpr size_t kItemsPerChunk = 512;
  const int threads = tk::ThreadCount();
  if (!discarded || threads < 2 || count < 2 * kItemsPerChunk) {
    for (size_t i = 0; i < count; ++i) body(painter, i);
    return;
  }
  const int chunks = int(std::min<size_t>(size_t(threads) * 4, count / kItemsPerChunk));
  std::vector<tk::DeferredCanvas> kept;
  {
    std::lock_guard<std::mutex> lock(keptLock);
    kept.swap(keptCanvases);
  }
  kept.resize(size_t(chunks));
  // The chunks are taken up from the last: the vertices in front come last and, with their labels,
  // cost about twice a line each; taken up last, they kept the other threads waiting.
  tk::RunTasksPulled(chunks, threads, [&](int taken) {
    const int k = chunks - 1 - taken;
    tk::DeferredCanvas& r = kept[size_t(k)];
    r.Clear();
    r.pen = painter.c.pen, r.brush = painter.c.brush, r.font = painter.c.font;
    r.pixelsPerInch = painter.c.pixelsPerInch;
    Painter local(painter, r);
    for (size_t i = tk::PartBegin(count, chunks, k), e = tk::PartBegin(count, chunks, k + 1); i < e; ++i) body(local, i);
  });
  painter.c.DrawDeferredAll(kept.data(), kept.size());
  size_t ops = 0;
  for (const tk::DeferredCanvas& r : kept) ops += r.Ops().capacity();
  if (ops <= kKeptOps) {
    std::lock_guard<std::mutex> lock(keptLock);
    keptCanvases.swap(kept);
  }
}

// order[1..n] := the vertices by ascending z, in the order SortRealsAscending leaves them, equal depths
// included (a vertex without its record counts as z = 0.5). Depths that are all equal or that ascend
// strictly, as in most networks, take one linear pass; others are sorted. O(n log n) in the worst case.
void DepthOrder(const Network& net, std::vector<int>& order) {
  const int n = net.dimen;
  std::vector<double> zs(size_t(n) + 1, 0.0);
  bool equal = true, ascending = true;
  for (int v = 1; v <= n; ++v) {
    const double z = net.vd[size_t(v)] ? net.vd[size_t(v)]->z : 0.5;
    zs[size_t(v)] = z;
    if (v > 1) {
      equal = equal && z == zs[1];
      ascending = ascending && z > zs[size_t(v) - 1];
    } else {
      equal = ascending = z == z;  // not NaN
    }
  }
  order.resize(size_t(n) + 1);
  if (n >= 2 && equal) {
    // The heap sort leaves equal values in the order 2, 3, ..., n, 1: building the heap moves none,
    // and each step of taking it apart swaps the first of the heap with its last.
    order[0] = 0;
    for (int r = 1; r < n; ++r) order[size_t(r)] = r + 1;
    order[size_t(n)] = 1;
    return;
  }
  if (ascending) {
    for (int r = 0; r <= n; ++r) order[size_t(r)] = r;
    return;
  }
  OrderRealsAscending(zs, order, n);
}

bool CanDraw(const Program& p) {
  const Network* net = p.nets.CurrentNetwork;
  return p.Form8 != nullptr && net != nullptr && net->HasVertexData() && net->dimen >= 1 &&
         net->dimen <= p.state.MaxVerticesToDraw;
}

// Writes the bitmap to a scratch file beside the target and renames it over the target.
bool SaveBitmapFile(tk::Bitmap& bitmap, const std::string& name) {
  const std::string tmp = name + ".tmp~";
  if (!bitmap.SaveBmp(tmp)) {
    std::remove(tmp.c_str());
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, name, ec);
  if (ec) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace

int WorldToPixelX(const TForm8& f, double x) {
  return Round((x - f.ViewXMin) / (f.ViewXMax - f.ViewXMin) * f.ClientWidth());
}
int WorldToPixelY(const TForm8& f, double y) {
  return Round((y - f.ViewYMin) / (f.ViewYMax - f.ViewYMin) * f.ClientHeight());
}
double PixelToWorldX(const TForm8& f, int px) {
  return px * (f.ViewXMax - f.ViewXMin) / f.ClientWidth() + f.ViewXMin;
}
double PixelToWorldY(const TForm8& f, int py) {
  return py * (f.ViewYMax - f.ViewYMin) / f.ClientHeight() + f.ViewYMin;
}

void ApplyRealXYProportions(TForm8& f) {
  if (!f.RealProportions1.Checked()) return;
  const double w = f.ViewXMax - f.ViewXMin, h = f.ViewYMax - f.ViewYMin;
  if (!(w > 0) || !(h > 0)) return;
  if (w > h)
    f.SetClientHeight(Round(h / w * f.ClientWidth()));
  else
    f.SetClientWidth(Round(w / h * f.ClientHeight()));
}

double VertexBaseSize(Program& p, int v, int axis) {
  const TForm8& f = *p.Form8;
  const Network* net = p.nets.CurrentNetwork;
  double a = f.SizeofVertices;
  if (f.DrawWithVector) {
    if (p.Vectors.SecondVector != nullptr)
      a = f.SizeofVertices * std::fabs(ValueOf(axis == 0 ? p.Vectors.CurrentVector : p.Vectors.SecondVector, v));
    else
      a = f.SizeofVertices * std::sqrt(std::fabs(ValueOf(p.Vectors.CurrentVector, v)));
  }
  if (f.Fixedsizes1.Checked() && net != nullptr && v >= 1 && v <= net->dimen && net->vd[size_t(v)]) {
    const double z = net->vd[size_t(v)]->z;
    a = z < -1 ? a * 0.2 : a * (z + 1) / 1.5;
  }
  return a;
}

double VertexSize(Program& p, int v, int axis) {
  double a = VertexBaseSize(p, v, axis);
  const Network* net = p.nets.CurrentNetwork;
  if (!p.Form8->Realsizes1.Checked() || net == nullptr) return a;
  const std::string& desc = DescriptionOf(*net, v);
  if (desc.empty()) return a;
  const size_t at = desc.find(axis == 0 ? "x_fact" : "y_fact");
  if (at == std::string::npos) return a;
  int pos = int(at) + 1;
  ScanSpaceToken(desc, pos);
  const std::string factor = ScanSpaceToken(desc, pos);
  return a * double(TextToSingle(factor));
}

void DrawVertex(Program& p, int v, int mode, bool erase) {
  if (!CanDraw(p)) return;
  tk::Canvas& c = p.Form8->Surface().ClientCanvas();
  c.font.name = p.state.FontName;
  Painter(p, c).PaintVertex(v, mode, erase);
}

void ReduceLineAndArrowSizes(Program& p) {
  TForm8& f = *p.Form8;
  const Network* net = p.nets.CurrentNetwork;
  if (net == nullptr || net->l == NoLine) return;
  double m = 0;
  const bool edges = f.Edges2.Checked(), arcs = f.Arcs1.Checked();
  ForEachLine(*net, [&](LineRef, const tulvo::Line& L) {
    if ((L.edge && edges) || (!L.edge && arcs)) m = std::max(m, std::fabs(L.val));
  });
  if (m * f.SizeofLines > 200) {
    f.SizeofLines = std::min(f.SizeofLines, 190 / m);
    ShowWarning(p.dialogs, "Widths of lines reduced!");
  }
  if (arcs && m * f.SizeofArrows > 600) {
    f.SizeofArrows = std::min(f.SizeofArrows, 590 / m);
    ShowWarning(p.dialogs, "Sizes of arrows reduced!");
  }
}

void ReduceVertexSizes(Program& p) {
  TForm8& f = *p.Form8;
  const Network* net = p.nets.CurrentNetwork;
  if (net == nullptr || f.SizeofVertices == 0) return;  // a ratio to a size of 0 means nothing
  double r = 0;
  for (int v = 1; v <= net->dimen; ++v)
    for (int axis = 0; axis < 2; ++axis) r = std::max(r, VertexSize(p, v, axis) / f.SizeofVertices);
  if (r * f.SizeofVertices > 200) {
    f.SizeofVertices = std::min(f.SizeofVertices, 190 / r);
    ShowWarning(p.dialogs, "Sizes of vertices reduced!");
  }
}

std::string DrawnObjectNumbers(Program& p) {
  const TForm8& f = *p.Form8;
  const int n = p.nets.CurrentNetwork ? p.nets.CurrentNetwork->dimen : 0;
  auto number = [](const auto* o) { return o != nullptr ? o->oznaka_tabele : 0; };
  const int part = f.DrawWithPartition ? number(p.Partitions.CurrentPartition) : 0;
  const int v = f.DrawWithVector ? number(p.Vectors.CurrentVector) : 0;
  const int v2 = f.DrawWithVector ? number(p.Vectors.SecondVector) : 0;
  const int p2 = f.SecondPartitionforFont1.Checked() && Fits(p.Partitions.SecondPartition, n)
                     ? p.Partitions.SecondPartition->oznaka_tabele : 0;
  const int p3 = f.UseThirdPartitionforFontSize1.Checked() && Fits(p.Partitions.ThirdPartition, n)
                     ? p.Partitions.ThirdPartition->oznaka_tabele : 0;
  return IntToText(part) + " " + IntToText(v) + " " + IntToText(v2) + " " + IntToText(p2) + " " + IntToText(p3);
}

void WriteDrawMacroLine(Program& p) {
  if (p.nets.CurrentNetwork == nullptr || p.Form8 == nullptr) return;
  AppendToLog(p, "E " + IntToText(p.nets.CurrentNetwork->oznaka_tabele) + " DRAW " + DrawnObjectNumbers(p));
}

void DrawNetwork(Program& p, int mode, bool show) {
  if (p.Form8 == nullptr) return;
  TForm8& f = *p.Form8;
  // 1. Guard.
  if (!CanDraw(p)) {
    f.PaintOffScreen = false;
    return;
  }
  Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  // 2. Partition and vectors, before any size is computed.
  if (!Fits(p.Partitions.CurrentPartition, n)) f.DrawWithPartition = false;
  if (f.DrawWithVector) {
    if (f.DrawTag != 2) p.Vectors.SecondVector = nullptr;
    if (!Fits(p.Vectors.CurrentVector, n)) {
      f.DrawWithVector = false;
    } else if (f.DrawTag == 1) {
      p.Vectors.SecondVector = FindVectorByTitle(p, p.Selectors().Drugivekt.Text());
      if (p.Vectors.SecondVector != nullptr && p.Vectors.SecondVector->dimen != n) p.Vectors.SecondVector = nullptr;
    }
  }
  // 3. Automatic size.
  if (f.ofVertices1.Checked()) {
    if (f.SizeofVertices <= 0) f.SizeofVertices = 4;
    double s = 0;
    for (int v = 1; v <= n; ++v) s += VertexSize(p, v, 0) + VertexSize(p, v, 1);
    if (s > 0 && std::isfinite(s)) f.SizeofVertices = f.SizeofVertices / (s / (2.0 * n)) * 4;
  }
  // 4.
  if (f.DifferentWidths2.Checked()) ReduceLineAndArrowSizes(p);
  // 5. A network that was never laid out goes on the circle.
  if (net.vd[1] && net.vd[1]->x == 0 && net.vd[1]->y == 0) LayoutCircularOriginal(p);
  // 6.
  if (f.DrawWithVector || f.Realsizes1.Checked()) ReduceVertexSizes(p);
  // 7. Depth order.
  std::vector<int> order;
  DepthOrder(net, order);
  // 8. Menu items that follow the view and the partition.
  const bool zoomedX = f.ViewXMin != 0 || f.ViewXMax != 1;
  f.Selectedgrouponly1.SetVisible(zoomedX);
  for (tk::MenuItem* m : {&f.Free1, &f.FreeonComponents1, &f.Fixfirstandlast1, &f.Fixoneinthemiddle1, &f.Spin1})
    m->SetVisible(!zoomedX);
  f.Fixselectedvertices1.SetVisible(!zoomedX && f.DrawWithPartition);
  if (!f.Zoomed()) {
    f.ZoomStack.clear();
    f.ZoomOut1.SetVisible(false);
  }
  for (tk::MenuItem* m : {&f.usingPartition1, &f.Layers1, &f.Grasp1, &f.Partition2}) m->SetVisible(f.DrawWithPartition);
  // 9. The canvas.
  tk::Surface& surface = f.Surface();
  tk::Canvas& window = surface.ClientCanvas();
  std::unique_ptr<tk::Bitmap> bitmap;
  if (f.PaintOffScreen) bitmap = window.NewBitmap(f.ClientWidth(), f.ClientHeight());
  tk::Canvas& c = bitmap ? bitmap->GetCanvas() : window;
  c.font.name = p.state.FontName;
  if (show || bitmap) {
    if (show) {
      f.Show();
      std::string caption = net.vsebina;
      if (f.DrawWithPartition) caption += " / C" + p.Partitions.CurrentPartition->vsebina;
      if (f.DrawWithVector) {
        caption += " / V" + p.Vectors.CurrentVector->vsebina;
        if (p.Vectors.SecondVector != nullptr) caption += " / V" + p.Vectors.SecondVector->vsebina;
      }
      f.SetCaption(caption);
    }
    c.brush.color = c.pen.color = f.BackGroundColor;
    c.brush.style = tk::BrushStyle::Solid;
    c.FillRect(0, 0, f.ClientWidth(), f.ClientHeight());
  }
  Painter painter(p, c);
  // What the threads read, made before them, and the lines in the order of the list of all lines.
  std::vector<LineRef> lines;
  painter.MakePlacesAndSizes([&] {
    lines.reserve(net.LineCount());
    ForEachLine(net, [&](LineRef e, const tulvo::Line&) { lines.push_back(e); });
  });
  // 10.
  painter.PaintGrid();
  // 11. Line texts, painted first: the vertices and lines may cover them.
  f.MaxAbsLineValue = 1e-7;
  const bool edges = f.Edges2.Checked(), arcs = f.Arcs1.Checked();
  if (net.l != NoLine) {
    c.brush.color = f.BackGroundColor;
    c.brush.style = tk::BrushStyle::Solid;
    c.font.size = Round(f.SizeofFont);
    c.font.color = f.FontLinesColor;
    const bool labels = f.withLabels1.Checked(), values = !labels && f.withValues1.Checked();
    if (labels || values || f.Greyscale1.Checked()) {
      ForEachLine(net, [&](LineRef e, const tulvo::Line& L) {
        if ((labels || values) && PassesRelations(f, L.nnum) && ((L.edge && edges) || (!L.edge && arcs))) {
          const bool ends = !f.Dreaattachedlines1.Checked() || (painter.SizeX(L.i) != 0 && painter.SizeX(L.j) != 0);
          if (labels) {
            const std::string& desc = net.LineLabel(e);
            const size_t at = desc.find(" l ");
            if (at != std::string::npos && ends) {
              int pos = int(at) + 4;
              painter.PaintLineLabel(ScanQuotedToken(desc, pos), L);
            }
          } else if (ends) {
            const double a = std::fabs(L.val);
            painter.PaintLineLabel(a - std::trunc(a) < 1e-5 ? RealToText(L.val, 0, 0) : RealToText(L.val, 0, f.DecimalPlaces), L);
          }
        }
        f.MaxAbsLineValue = std::max(f.MaxAbsLineValue, std::fabs(L.val));
      });
    }
  }
  // 12. Vertices behind the lines; those in front are painted after them (a vertex of a z or x that is
  // not a number is not painted).
  std::vector<int> behind, before;
  for (int k = 1; k <= n; ++k) {
    const int v = order[size_t(k)];
    const tulvo::Vertex* x = net.vd[size_t(v)].get();
    if (x == nullptr || !(x->x <= 1)) continue;
    if (x->z < 0.4999) behind.push_back(v);
    else if (x->z >= 0.4999) before.push_back(v);
  }
  // 13. Lines in the order of the list of all lines.
  const int edgeMode = f.Edges1.Tag, arcMode = f.Lines1.Tag;
  auto paintLine = [&](Painter& pt, LineRef e) {
    const tulvo::Line& L = net.line(e);
    if (!PassesRelations(f, L.nnum)) return;
    if (pt.Beyond(L.i) && pt.Beyond(L.j)) return;
    const std::string& desc = net.LineLabel(e);
    if (L.edge) {
      if (edges) pt.PaintLine(L.i, L.j, L.nnum, false, f.EdgeColor, desc, mode, edgeMode, L.val);
    } else if (arcs) {
      pt.PaintLine(L.i, L.j, L.nnum, false, f.ArcColor, desc, mode, arcMode, L.val);
      if (mode < 4 && L.i != L.j) {
        int tail, head;
        GetArcEnds(L, tail, head);
        pt.PaintArrow(tail, head, L.nnum, false, desc, L.val, arcMode);
      }
    }
  };
  // 14. Vertices in front. All three painted as one run of items, in their order.
  const size_t back = behind.size(), ends = back + lines.size();
  PaintInOrder(painter, bitmap != nullptr, ends + before.size(), [&](Painter& pt, size_t k) {
    if (k < back) pt.PaintVertex(behind[k], mode, false);
    else if (k < ends) paintLine(pt, lines[k - back]);
    else pt.PaintVertex(before[k - ends], mode, false);
  });
  // 15. The bitmap.
  if (bitmap) {
    if (f.BitmapFileName.empty()) {
      // The bitmap goes now: the window may take what it kept.
      window.DrawAndFree(0, 0, std::move(bitmap));
    } else {
      window.Draw(0, 0, *bitmap);
      if (SaveBitmapFile(*bitmap, f.BitmapFileName))
        AppendToLog(p, "E " + IntToText(net.oznaka_tabele) + " BITMAP " + DrawnObjectNumbers(p) + " \"" +
                           f.BitmapFileName + "\"");
      else
        ShowWarning(p.dialogs, "It is not possible to write to file " + f.BitmapFileName);
    }
    bitmap.reset();
    f.PaintOffScreen = false;
  }
  surface.Present();
}

}  // namespace tulvo
