/*
 * Computes the shapes of drawing lines (straight, Bezier, oval and circular) and writes them as
 * EPS operands and operators. WriteEpsLineByKind picks the shape from k1, and a LineWriter places
 * the arrowhead, writes the path and widens the extents in ExportState. Positions along a line are
 * measured from its end, as a fraction or as a length. The writers change s.line in place, usually
 * drawing the line and then collapsing it to a point that carries the arrowhead, whereas
 * PlaceLabelOnLine reuses the same geometry on a copy.
 */
#include "export/linegeom.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "model/text.h"
#include "model/utils.h"

namespace tulvo {

namespace {

constexpr double kGeomPi = std::numbers::pi;
constexpr double kGeomDeg = 180 / kGeomPi;

// Composite Simpson rule over eight equal steps. The weights add up to 24, so a constant speed of
// 1 gives 24 * h / 3 = 8h, which is exactly b - a.
double Simpson9(double a, double b, const Bezier& z) {
  const double h = (b - a) / 8;
  static constexpr double w[9] = {1, 4, 2, 4, 2, 4, 2, 4, 1};
  double sum = 0;
  for (int i = 0; i <= 8; ++i) sum += w[i] * BezierSpeed(a + i * h, z);
  return sum * h / 3;
}

// The adaptive step on [a, m, b] with its estimate, without recursion: the halves that miss the tolerance
// are split again (with the tolerance divided by 1.5) and the accepted pieces summed from left to right.
// The subdivision stops at depth 40 (2^40 pieces are far beyond what any curve needs).
double AdaptiveStep(double a, double m, double b, double estimate, double eps, const Bezier& z) {
  struct Piece {
    double a, m, b, estimate, eps;
    int depth;
  };
  std::vector<Piece> stack{{a, m, b, estimate, eps, 0}};
  double sum = 0;
  while (!stack.empty()) {
    const Piece p = stack.back();
    stack.pop_back();
    // The two half sums check the estimate of the whole piece and, if it is split, become the
    // estimates of its halves.
    const double left = Simpson9(p.a, p.m, z), right = Simpson9(p.m, p.b, z);
    // The finiteness test matters because a NaN never meets the tolerance, and each piece would
    // then be split all the way to depth 40.
    if (std::fabs(p.estimate - (left + right)) <= p.eps || p.depth >= 40 || !std::isfinite(left + right)) {
      sum += left + right;
      continue;
    }
    // The right half goes under the left one, so that the left is taken first.
    stack.push_back({p.m, (p.m + p.b) / 2, p.b, right, p.eps / 1.5, p.depth + 1});
    stack.push_back({p.a, (p.a + p.m) / 2, p.m, left, p.eps / 1.5, p.depth + 1});
  }
  return sum;
}

std::string GeomI5(int v) { return IntToTextWidth(v, 5); }

}  // namespace

int Sign(double x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }

// trunc keeps the sign, so 450 becomes a quarter turn and -450 a quarter turn backwards.
double DegreesToRadiansMod360(double a) { return (a - std::trunc(a / 360) * 360) * kGeomPi / 180; }

void PolarPoint(double x0, double y0, double r, double phi, double& x, double& y) {
  x = x0 + r * std::cos(phi);
  y = y0 + r * std::sin(phi);
}

// Shifts by one turn at most, so the result lies in [0, 360) just for input from -360 up to below
// 720. The order of the tests counts: a tiny negative angle can round to 360 in the first and is
// brought to 0 by the second.
double NormalizeDegrees(double a) {
  if (a < 0) a += 360;
  if (a >= 360) a -= 360;
  return a;
}

// Takes the two end points first and the control points after them. The result is the power form
// ax*t^3 + bx*t^2 + cx*t + x0; for x values 0, 1, 2, 3 it gives c = 3 and a = b = 0, an even
// motion.
Bezier BezierCoefficients(double x0, double y0, double x3, double y3, double x1, double y1, double x2, double y2) {
  Bezier b;
  b.cx = 3 * (x1 - x0);
  b.bx = 3 * (x2 - x1) - b.cx;
  b.ax = x3 - x0 - b.cx - b.bx;
  b.cy = 3 * (y1 - y0);
  b.by = 3 * (y2 - y1) - b.cy;
  b.ay = y3 - y0 - b.cy - b.by;
  b.x0 = x0;
  b.y0 = y0;
  return b;
}

double BezierSpeed(double t, const Bezier& b) {
  const double dx = 3 * b.ax * t * t + 2 * b.bx * t + b.cx;
  const double dy = 3 * b.ay * t * t + 2 * b.by * t + b.cy;
  return std::sqrt(dx * dx + dy * dy);
}

double BezierArcLength(double t0, double t1, double tolerance, const Bezier& b) {
  const double estimate = Simpson9(t0, t1, b);
  return AdaptiveStep(t0, (t0 + t1) / 2, t1, estimate, tolerance, b);
}

// Newton's method for the t whose remaining length up to t = 1 equals s; s is thus measured from
// the end of the curve. On an even curve of length 100 with s = 20, the start 0.5 leaves 50, and
// 0.5 - (20 - 50) / 100 = 0.8 is already the answer.
double BezierParameterAtLength(double s, const Bezier& b) {
  double t = 0.5;
  for (int step = 0; step < 100; ++step) {
    const double length = BezierArcLength(t, 1, 0.0001, b);
    const double speed = BezierSpeed(t, b);
    // Written as a negation so that a NaN speed stops here too, before the division.
    if (!(speed > 0)) return t;
    // A length beyond the curve's own has no parameter on it: the search stays within the curve.
    const double next = std::clamp(t - (s - length) / speed, 0.0, 1.0);
    if (!std::isfinite(next)) return t;
    if (std::fabs(next - t) < 0.0001) return next;
    t = next;
  }
  return t;
}

// Distance from the end point to the arrow's point: border 2 and size 1 give 1 + 2 + 1 = 4 for EPS
// and 7 for SVG.
double ArrowEndOffset(double bw, double size, bool svg) { return bw / 2 + (svg ? 5 : 2) * size + 1; }

void CurrentLineLengthAngle(const LineExportAttributes& a, double& length, double& angle) {
  const double dx = a.end_x - a.start_x, dy = a.end_y - a.start_y;
  length = std::sqrt(dx * dx + dy * dy);
  // Coinciding ends, as in a loop, get a made-up length and direction, so that control points
  // still stand off from the vertex and divisions by the length stay finite.
  if (length < 0.001) {
    length = 500;
    angle = 0;
    return;
  }
  angle = PolarAngle(dy, dx);
}

// Equal a1 and a2 bend both control points to the same side. For a line from (0, 0) to (100, 0)
// with both angles 30 and both factors 1, they are (43.3, -25) and (56.7, -25).
Bezier LineBezier(const LineExportAttributes& a, double length, double angle, double& x1, double& y1, double& x2,
                  double& y2) {
  PolarPoint(a.start_x, a.start_y, a.k1 * length / 2, angle - DegreesToRadiansMod360(a.a1), x1, y1);
  PolarPoint(a.end_x, a.end_y, a.k2 * length / 2, angle + DegreesToRadiansMod360(a.a2) + kGeomPi, x2, y2);
  return BezierCoefficients(a.start_x, a.start_y, a.end_x, a.end_y, x1, y1, x2, y2);
}

void PlaceOnStraightLine(LineExportAttributes& a, double x, double& arrowAngle, double& direction) {
  double length, alpha;
  CurrentLineLengthAngle(a, length, alpha);
  // Up to 1, x is a fraction, above that a length: on a line of 200 both 0.25 and 50 give the
  // point 50 units before the end. Both ends then collapse onto that point; direction is in
  // radians, arrowAngle in degrees and points backwards.
  if (x > 1) x = x / length;
  a.start_x += (1 - x) * length * std::cos(alpha);
  a.start_y += (1 - x) * length * std::sin(alpha);
  a.end_x = a.start_x;
  a.end_y = a.start_y;
  arrowAngle = NormalizeDegrees((alpha + kGeomPi) * kGeomDeg);
  direction = alpha;
}

void PlaceOnBezier(LineExportAttributes& a, double x, double& arrowAngle, double& direction) {
  double length, alpha, x1, y1, x2, y2;
  CurrentLineLengthAngle(a, length, alpha);
  const Bezier b = LineBezier(a, length, alpha, x1, y1, x2, y2);
  // The search needs a length, so a fraction is multiplied by the length of the whole curve; from
  // 1 upwards x is taken as units already.
  if (x < 1) x = x * BezierArcLength(0, 1, 0.0001, b);
  const double t = BezierParameterAtLength(x, b);
  LineExportAttributes piece = a;
  piece.start_x = b.X(t);
  piece.start_y = b.Y(t);
  // The direction comes from the short chord to a point just further along the curve.
  piece.end_x = b.X(t + 0.0001);
  piece.end_y = b.Y(t + 0.0001);
  double pieceLength;
  CurrentLineLengthAngle(piece, pieceLength, direction);
  a.start_x = a.end_x = piece.start_x;
  a.start_y = a.end_y = piece.start_y;
  arrowAngle = NormalizeDegrees((direction + kGeomPi) * kGeomDeg);
}

// Moves the end back along the direction in which the curve arrives, by the arrow offset. length
// and angle are those before the move; callers hand them to Path, so the control point distances
// and directions keep following the unshortened line.
void PullBackArcEnd(LineExportAttributes& a, bool svg, double& arrowAngle, double& length, double& angle) {
  const double o = ArrowEndOffset(a.target_border, a.arrow_size, svg);
  CurrentLineLengthAngle(a, length, angle);
  const double beta = angle + a.a2 * kGeomPi / 180 + kGeomPi;
  a.end_x += o * std::cos(beta);
  a.end_y += o * std::sin(beta);
  arrowAngle = NormalizeDegrees(beta * kGeomDeg);
}

CircleGeometry CircularLineGeometry(const LineExportAttributes& a) {
  CircleGeometry g;
  const double mx = (a.start_x + a.end_x) / 2, my = (a.start_y + a.end_y) / 2;
  double length, alpha;
  CurrentLineLengthAngle(a, length, alpha);
  // A circle through both ends needs a radius of at least half their distance, so a smaller k2 is
  // raised to that. For ends (0, 0) and (6, 0), k2 = 5 puts the centre at (3, 4), -5 at (3, -4),
  // and 2 becomes radius 3 around (3, 0).
  g.radius = std::max(std::fabs(a.k2), length / 2);
  const double e = std::sqrt(std::max(0.0, g.radius * g.radius - (length / 2) * (length / 2)));
  g.cx = mx + Sign(a.k2) * e * -std::sin(alpha);
  g.cy = my + Sign(a.k2) * e * std::cos(alpha);
  g.theta1 = NormalizeDegrees(PolarAngle(a.start_y - g.cy, a.start_x - g.cx) * kGeomDeg);
  g.theta2 = NormalizeDegrees(PolarAngle(a.end_y - g.cy, a.end_x - g.cx) * kGeomDeg);
  // Arcs run counterclockwise from theta1 to theta2, so swapping them selects the rest of the same
  // circle. With k2 = 5 above, 233 to 307 degrees becomes 307 to 593.
  if (a.k1 == -3) std::swap(g.theta1, g.theta2);
  return g;
}

void PlaceOnCircularLine(LineExportAttributes& a, const CircleGeometry& g, double x, bool atPosition, bool svg,
                         double& arrowAngle) {
  double t1 = g.theta1, t2 = g.theta2;
  if (t1 > t2) t2 += 360;
  t1 /= kGeomDeg;
  t2 /= kGeomDeg;
  const double R = g.radius;
  const double lambda = R * (t2 - t1);
  if (atPosition) {
    if (x < 1) x = x * lambda;
  } else {
    const double o = ArrowEndOffset(a.target_border, a.arrow_size, svg);
    // An offset beyond the diameter stops at the far side of the circle.
    x = R > 0 ? 2 * R * std::asin(std::min(1.0, o / (2 * R))) : 0;
  }
  const double turn = R > 0 ? (lambda - x) / R : 0;
  // For k1 = -3 the angles were swapped, so the line starts at t2 and runs clockwise. The arrow's
  // backward direction is therefore a quarter turn ahead of the radius there and three quarters in
  // the other case.
  const double at = a.k1 == -3 ? t2 - turn : t1 + turn;
  a.end_x = g.cx + R * std::cos(at);
  a.end_y = g.cy + R * std::sin(at);
  arrowAngle = NormalizeDegrees((at + (a.k1 == -3 ? kGeomPi / 2 : 3 * kGeomPi / 2)) * kGeomDeg);
}

namespace {

// Solves 3at^2 + 2bt + c = 0 for the turning points of one coordinate; the end points are left to
// the caller. With control values 0, 4, 4, 0 the cubic term vanishes, the linear branch gives t =
// 0.5, and the range widens to 3 rather than 4.
void WidenRangeInside(double& lo, double& hi, double a, double b, double c, double p0) {
  const double disc = 4 * b * b - 12 * a * c;
  if (disc < 0) return;
  double t[2];
  if (std::fabs(a) > 0) {
    t[0] = (-2 * b + std::sqrt(disc)) / (6 * a);
    t[1] = (-2 * b - std::sqrt(disc)) / (6 * a);
  } else {
    if (b == 0) return;
    t[0] = t[1] = -c / (2 * b);
  }
  for (double u : t)
    if (u > 0 && u < 1) {
      const double v = ((a * u + b) * u + c) * u + p0;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
}

}  // namespace

void WidenExtentsByBezier(ExportState& s, double x0, double y0, double x3, double y3, double x1, double y1,
                          double x2, double y2) {
  const Bezier b = BezierCoefficients(x0, y0, x3, y3, x1, y1, x2, y2);
  WidenRangeInside(s.xmin, s.xmax, b.ax, b.bx, b.cx, b.x0);
  WidenRangeInside(s.ymin, s.ymax, b.ay, b.by, b.cy, b.y0);
}

// ---------------------------------------------------------------- the EPS line writers

namespace {

// a refers to the caller's attributes and the methods move its ends, so the order of calls within
// each method decides what is drawn.
struct LineWriter {
  ExportState& s;
  PsOut& out;
  LineExportAttributes& a;
  int from, to;

  void Comment(const char* what) { out.Line(std::string(what) + GeomI5(from) + GeomI5(to)); }
  void Widen(double x, double y) {
    // An infinite coordinate would stay in the extents for good, as later points could not bring
    // it back.
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    s.xmin = std::min(s.xmin, x);
    s.xmax = std::max(s.xmax, x);
    s.ymin = std::min(s.ymin, y);
    s.ymax = std::max(s.ymax, y);
  }
  // Writes operands only; the operator that ends the following Path call with arrow set comes
  // after them, as PostScript is postfix.
  void Arrow(double arrowAngle) {
    out.Put("/Arrow" + a.arrow + " ");
    out.Real(a.arrow_size);
    out.Real(arrowAngle);
  }
  // The one routine that writes a drawing line's path.
  void Path(bool arrow, double length, double alpha) {
    out.Real(arrow ? a.arc_width : a.width);
    out.Put(" ");
    out.Put(arrow ? a.arc_color : a.color);
    out.Put(" ");
    out.Put(a.pattern);
    out.Put(" ");
    // Both ends enter the drawn extents (a curve's inner extremes below), so that the clipped box holds
    // every line, whatever its curvature.
    Widen(a.start_x, a.start_y);
    Widen(a.end_x, a.end_y);
    if (arrow) {
      // The arrowhead around its point (25 units long at the scale 0.2 of its size).
      const double r = 5 * std::fabs(a.arrow_size) + std::fabs(a.arc_width);
      Widen(a.end_x - r, a.end_y - r);
      Widen(a.end_x + r, a.end_y + r);
    }
    // length and alpha matter just for the curved form below, which is why callers with a straight
    // line or a collapsed point may pass 0.
    if (a.a1 == 0 && a.a2 == 0) {
      out.Real(a.end_x);
      out.Real(a.end_y);
      out.Real(a.start_x);
      out.Real(a.start_y);
      out.Line(arrow ? "    sa" : a.k1 == -4 ? "    de" : "    se");
      return;
    }
    double x1, y1, x2, y2;
    LineBezier(a, length, alpha, x1, y1, x2, y2);
    out.Real(x1);
    out.Real(y1);
    out.Real(x2);
    out.Real(y2);
    out.Real(a.end_x);
    out.Real(a.end_y);
    out.Real(a.start_x);
    out.Real(a.start_y);
    out.Line(arrow ? "     a" : "     e");
    WidenExtentsByBezier(s, a.start_x, a.start_y, a.end_x, a.end_y, x1, y1, x2, y2);
  }

  void Edge() {
    double length, alpha;
    CurrentLineLengthAngle(a, length, alpha);
    Comment(a.k1 == -4 ? "% DoubleEdge: " : "% Edge: ");
    Path(false, length, alpha);
  }
  // Draws the head alone on a collapsed line, so the edge has to be written before this moves the
  // ends.
  void StraightArrow() {
    double arrowAngle, direction;
    PlaceOnStraightLine(a, a.arrow_position, arrowAngle, direction);
    Arrow(arrowAngle);
    Path(true, 0, direction);
  }
  void BezierArrow() {
    double arrowAngle, direction;
    PlaceOnBezier(a, a.arrow_position, arrowAngle, direction);
    // The ends now coincide, so clearing the angles makes Path write the short straight form
    // instead of a curve.
    a.a1 = 0;
    a.a2 = 0;
    Arrow(arrowAngle);
    Path(true, 0, direction);
  }
  void ArcAtEnd() {
    double arrowAngle, length, alpha;
    PullBackArcEnd(a, false, arrowAngle, length, alpha);
    Comment("% Arc: ");
    Arrow(arrowAngle);
    Path(true, length, alpha);
  }
  void DoubleArc() {
    Comment("% DoubleArc: ");
    double arrowAngle, length, alpha;
    // Shortening comes first so that the double line stops before the arrowhead. The start is then
    // moved to the end, and with zero angles the second path adds just the head.
    PullBackArcEnd(a, false, arrowAngle, length, alpha);
    Edge();
    a.start_x = a.end_x;
    a.start_y = a.end_y;
    Comment("% Arc: ");
    Arrow(arrowAngle);
    Path(true, length, alpha);
  }

  // ---- oval lines
  double CornerX() const { return a.k2 > 0 ? a.end_x : a.start_x; }
  // A positive k2 puts the corner level with the start, so the line leaves horizontally; otherwise
  // it leaves vertically. The size of k2 is the radius that rounds the corner.
  double CornerY() const { return a.k2 > 0 ? a.start_y : a.end_y; }
  void OvalEdge() {
    const double cx = CornerX(), cy = CornerY();
    Comment("% Oval Edge: ");
    Widen(a.start_x, a.start_y);
    Widen(cx, cy);
    Widen(a.end_x, a.end_y);
    out.Real(a.width);
    out.Put(" " + a.color + " " + a.pattern + " ");
    out.Real(std::fabs(a.k2));
    out.Real(cx);
    out.Real(cy);
    out.Real(a.end_x);
    out.Real(a.end_y);
    out.Real(a.start_x);
    out.Real(a.start_y);
    out.Line("    oe");
  }
  void OvalArc() {
    Comment("% OvalArc: ");
    // The corner is kept in locals because the start it may depend on is about to be replaced.
    // With the corner as start, PullBackArcEnd sees just the last leg: from (0, 0) to (100, 50)
    // with k2 = 10 the corner is (100, 0), and an offset of 4 moves the end to (100, 46). The real
    // start has to be back before OvalEdge.
    const double cx = CornerX(), cy = CornerY();
    const double sx = a.start_x, sy = a.start_y;
    a.start_x = cx;
    a.start_y = cy;
    double arrowAngle, length, alpha;
    PullBackArcEnd(a, false, arrowAngle, length, alpha);
    a.start_x = sx;
    a.start_y = sy;
    OvalEdge();
    a.start_x = a.end_x;
    a.start_y = a.end_y;
    Comment("% Arc: ");
    Arrow(arrowAngle);
    Path(true, length, alpha);
  }
  void OvalArcAtPosition() {
    Comment("% OvalArc: ");
    OvalEdge();
    double arrowAngle, direction;
    PlaceOnOvalPath(a, a.arrow_position, true, arrowAngle, direction);
  }
  // The point at path distance x from the end of an oval line; with write also its arrowhead.
  void PlaceOnOvalPath(LineExportAttributes& l, double x, bool write, double& arrowAngle, double& direction) {
    const double g = std::fabs(l.k2);
    const double cx = l.k2 > 0 ? l.end_x : l.start_x, cy = l.k2 > 0 ? l.start_y : l.end_y;
    const double sx = l.start_x, sy = l.start_y, ex = l.end_x, ey = l.end_y;
    // u, v and w are the first leg, the quarter bend and the last leg. From (0, 0) to (100, 50)
    // with k2 = 10 they are 90, 15.7 and 40, and the bend runs from (90, 0) to (100, 10).
    const double u = std::fabs(cx - sx) + std::fabs(cy - sy) - g;
    const double v = g * kGeomPi / 2;
    const double w = std::fabs(cx - ex) + std::fabs(cy - ey) - g;
    const double total = u + v + w;
    if (x < 1) x = x * total;
    const double px = cx + g * Sign(sx - cx), py = cy + g * Sign(sy - cy);
    const double qx = cx + g * Sign(ex - cx), qy = cy + g * Sign(ey - cy);
    // PlaceOnStraightLine reads values up to 1 as fractions, so the distance is scaled to the leg;
    // a leg of no length gives 0, its end. In the example x = 20 is half of the last leg, the
    // point (100, 30).
    auto fraction = [](double d, double len) { return len > 0 ? d / len : 0.0; };
    if (x > w + v) {
      l.end_x = px;
      l.end_y = py;
      PlaceOnStraightLine(l, fraction(x - w - v, std::fabs(px - sx) + std::fabs(py - sy)), arrowAngle, direction);
      if (write) {
        Arrow(arrowAngle);
        Path(true, 0, direction);
      }
      return;
    }
    if (x < w) {
      l.start_x = qx;
      l.start_y = qy;
      PlaceOnStraightLine(l, fraction(x, std::fabs(ex - qx) + std::fabs(ey - qy)), arrowAngle, direction);
      if (write) {
        Arrow(arrowAngle);
        Path(true, 0, direction);
      }
      return;
    }
    // beta is the angle already turned on the bend, 0 where the first leg meets it and a quarter
    // turn where the last leg begins.
    const double beta = g > 0 ? (v - (x - w)) / g : 0;
    const double B = px, F = py;
    const double c = std::cos(beta), sn = std::sin(beta);
    double x0 = ex, y0 = ey, delta = 0;
    const bool right = ex > sx, left = ex < sx, above = ey > sy, below = ey < sy;
    // Exact comparison works because cx is a copy of one of the two x values. It tells whether the
    // line leaves vertically, which decides how sine and cosine are shared between x and y.
    const bool atStart = cx == sx;
    bool applies = true;
    if (right && above) {
      if (atStart) x0 = B + g - g * c, y0 = F + g * sn, delta = kGeomPi / 2 - beta;
      else x0 = B + g * sn, y0 = F + g - g * c, delta = beta;
    } else if (left && below) {
      if (atStart) x0 = B - (g - g * c), y0 = F - g * sn, delta = 3 * kGeomPi / 2 - beta;
      else x0 = B - g * sn, y0 = F - (g - g * c), delta = beta + kGeomPi;
    } else if (right && below) {
      if (atStart) x0 = B + g - g * c, y0 = F - g * sn, delta = beta + 3 * kGeomPi / 2;
      else x0 = B + g * sn, y0 = F - (g - g * c), delta = 2 * kGeomPi - beta;
    } else if (left && above) {
      if (atStart) x0 = B - (g - g * c), y0 = F + g * sn, delta = beta + kGeomPi / 2;
      else x0 = B - g * sn, y0 = F + (g - g * c), delta = kGeomPi - beta;
    } else {
      // A level or upright line falls in no quadrant, so the point stays at the end with direction
      // 0.
      applies = false;
    }
    l.start_x = l.end_x = x0;
    l.start_y = l.end_y = y0;
    direction = applies ? delta : 0;
    arrowAngle = NormalizeDegrees((direction + kGeomPi) * kGeomDeg);
    if (write) {
      Arrow(arrowAngle);
      Path(true, total, 0);
    }
  }

  // ---- circular lines
  void CircularEdge() {
    const CircleGeometry g = CircularLineGeometry(a);
    Comment("% Circular Edge: ");
    Widen(a.start_x, a.start_y);
    Widen(a.end_x, a.end_y);
    out.Real(a.width);
    out.Put(" " + a.color + " " + a.pattern + " ");
    out.Real(g.cx);
    out.Real(g.cy);
    out.Real(g.radius);
    out.Real(g.theta1);
    out.Real(g.theta2);
    out.Line("  ce");
    double t1 = g.theta1, t2 = g.theta2;
    if (t1 > t2) t2 += 360;
    // The circle's extreme points count just when the arc passes them. t2 can reach past 360, so
    // each is tested a turn later as well; angle 0 needs no test, since an arc can hold it only as
    // its start, already widened.
    auto within = [t1, t2](double d) { return d >= t1 && d <= t2; };
    if (within(180) || within(540)) s.xmin = std::min(s.xmin, g.cx - g.radius);
    if (within(360)) s.xmax = std::max(s.xmax, g.cx + g.radius);
    if (within(270) || within(630)) s.ymin = std::min(s.ymin, g.cy - g.radius);
    if (within(90) || within(450)) s.ymax = std::max(s.ymax, g.cy + g.radius);
  }
  void CircularArc() {
    Comment("% CircularArc: ");
    const bool atPosition = a.arrow_position != 0;
    double arrowAngle;
    if (atPosition) {
      const CircleGeometry g = CircularLineGeometry(a);
      // With the head along the line the whole edge goes out before the end moves. In the other
      // branch the end moves first, so that the edge stops short of the head.
      CircularEdge();
      PlaceOnCircularLine(a, g, a.arrow_position, true, false, arrowAngle);
    } else {
      PlaceOnCircularLine(a, CircularLineGeometry(a), a.arrow_position, false, false, arrowAngle);
      CircularEdge();
    }
    a.start_x = a.end_x;
    a.start_y = a.end_y;
    Arrow(arrowAngle);
    Path(true, 0, 0);
  }
};

}  // namespace

// Negative k1 codes choose the shape: -1 oval, -2 and -3 circular, -4 double; other values are
// Bezier factors. For arcs s.line comes back with its ends moved, and a later PlaceLabelOnLine
// would start from those.
void WriteEpsLineByKind(ExportState& s, PsOut& out, bool edge, int from, int to) {
  LineWriter w{s, out, s.line, from, to};
  LineExportAttributes& a = s.line;
  const double k1 = a.k1;
  const bool atEnd = a.arrow_position == 0;
  if (k1 == -1) {
    if (edge) w.OvalEdge();
    else if (atEnd) w.OvalArc();
    else w.OvalArcAtPosition();
  } else if (k1 == -2 || k1 == -3) {
    if (edge) w.CircularEdge();
    else w.CircularArc();
  } else if (k1 == -4) {
    if (edge) w.Edge();
    else if (atEnd) w.DoubleArc();
    else {
      w.Edge();
      w.StraightArrow();
    }
  } else {
    if (edge) w.Edge();
    else if (atEnd) w.ArcAtEnd();
    else {
      // Edge draws with the edge width and colour, so the arc's values are lent to it and put back
      // afterwards.
      const double width = a.width;
      const std::string color = a.color;
      a.width = a.arc_width;
      a.color = a.arc_color;
      w.Edge();
      a.width = width;
      a.color = color;
      if (a.a1 == 0 && a.a2 == 0) w.StraightArrow();
      else w.BezierArrow();
    }
  }
}

void PlaceLabelOnLine(ExportState& s, double fraction, double& x, double& y, double& direction) {
  // Works on a copy, so s.line keeps its ends. The writer below gets an empty sink and write =
  // false, hence neither output nor extents change.
  LineExportAttributes l = s.line;
  double arrowAngle = 0;
  if (l.k1 == -1) {
    PsOut none;
    LineWriter w{s, none, l, 0, 0};
    w.PlaceOnOvalPath(l, fraction, false, arrowAngle, direction);
  } else if (l.k1 == -2 || l.k1 == -3) {
    PlaceOnCircularLine(l, CircularLineGeometry(l), fraction, true, s.svg_kind > 0, arrowAngle);
    l.start_x = l.end_x;
    l.start_y = l.end_y;
    // arrowAngle points backwards along the line, so half a turn is taken off to get the running
    // direction in radians.
    direction = arrowAngle / kGeomDeg - kGeomPi;
  } else if (l.a1 != 0 || l.a2 != 0) {
    PlaceOnBezier(l, fraction, arrowAngle, direction);
  } else {
    PlaceOnStraightLine(l, fraction, arrowAngle, direction);
  }
  x = l.start_x;
  y = l.start_y;
}

}  // namespace tulvo
