// Line geometry of the drawing export: straight and Bezier lines, oval lines with one rounded corner,
// circular arcs and double lines, where an arrowhead or a label sits along a line, how far an arc's end
// is pulled back for its arrowhead, and the EPS line writers that call the prolog's line operators.
// All points are in the line's page frame (x to the right, y = page height - record y); angles are
// radians inside and degrees where written.
#pragma once

#include "export/exportstate.h"
#include "export/psout.h"

namespace tulvo {

int Sign(double x);
double DegreesToRadiansMod360(double a);
void PolarPoint(double x0, double y0, double r, double phi, double& x, double& y);
double NormalizeDegrees(double a);

// B(t) = a t^3 + b t^2 + c t + P0 per coordinate.
struct Bezier {
  double ax = 0, bx = 0, cx = 0, ay = 0, by = 0, cy = 0, x0 = 0, y0 = 0;
  double X(double t) const { return ((ax * t + bx) * t + cx) * t + x0; }
  double Y(double t) const { return ((ay * t + by) * t + cy) * t + y0; }
};
Bezier BezierCoefficients(double x0, double y0, double x3, double y3, double x1, double y1, double x2, double y2);
double BezierSpeed(double t, const Bezier& b);
// Adaptive Simpson integration of the speed; the subdivision stops at a fixed depth, far below what two
// written decimals need.
double BezierArcLength(double t0, double t1, double tolerance, const Bezier& b);
// The t whose remaining length to t = 1 is s (Newton's method, at most 100 steps).
double BezierParameterAtLength(double s, const Bezier& b);
// bw/2 + 2S + 1 for EPS, bw/2 + 5S + 1 for SVG.
double ArrowEndOffset(double bw, double size, bool svg);

// The current line's length and direction; a line shorter than 0.001 has length 500 and direction 0.
void CurrentLineLengthAngle(const LineExportAttributes& a, double& length, double& angle);
// The Bezier of the current line (from its length and direction and the curvature attributes).
Bezier LineBezier(const LineExportAttributes& a, double length, double angle, double& x1, double& y1, double& x2,
                  double& y2);

// Placement routines: each may move the end points and gives the arrowhead angle (degrees) and the
// direction (radians) at the place.
void PlaceOnStraightLine(LineExportAttributes& a, double x, double& arrowAngle, double& direction);
void PlaceOnBezier(LineExportAttributes& a, double x, double& arrowAngle, double& direction);
void PullBackArcEnd(LineExportAttributes& a, bool svg, double& arrowAngle, double& length, double& angle);
struct CircleGeometry {
  double cx = 0, cy = 0, radius = 0, theta1 = 0, theta2 = 0;  // angles in degrees
};
CircleGeometry CircularLineGeometry(const LineExportAttributes& a);
void PlaceOnCircularLine(LineExportAttributes& a, const CircleGeometry& g, double x, bool atPosition, bool svg,
                         double& arrowAngle);

// Widens the drawn extents by the inner extreme points of a Bezier curve.
void WidenExtentsByBezier(ExportState& s, double x0, double y0, double x3, double y3, double x1, double y1,
                          double x2, double y2);

// The EPS line pass's drawing of one line by its kind (k1), whether it is an edge and the arrow position.
void WriteEpsLineByKind(ExportState& s, PsOut& out, bool edge, int from, int to);
// The point at the fraction along the current line and its direction there, for labels.
void PlaceLabelOnLine(ExportState& s, double fraction, double& x, double& y, double& direction);

}  // namespace tulvo
