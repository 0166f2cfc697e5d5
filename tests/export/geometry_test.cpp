// Line geometry against hand calculation and a brute-force polyline, and the EPS lines it gives.
#include <cmath>
#include <numbers>

#include "export/lineattr.h"
#include "export/linegeom.h"
#include "export/shapes.h"
#include "export_testing.h"

namespace tulvo {
namespace {

using testing::ExportRun;
using testing::HasLine;
using testing::ReadFile;

// The length of a Bezier between t0 and t1 as a polyline of many pieces.
double PolylineLength(const Bezier& b, double t0, double t1) {
  // A polyline inscribed in a curve is never longer than the curve, and its shortfall shrinks with
  // the square of the step, so this many pieces keep the error far below the 0.005 and 0.01 that
  // the arc length test tolerates.
  const int n = 200000;
  double length = 0, px = b.X(t0), py = b.Y(t0);
  for (int i = 1; i <= n; ++i) {
    // The parameter comes from the index and not from a running sum, so rounding errors do not
    // pile up and the last piece ends at t1.
    const double t = t0 + (t1 - t0) * i / n;
    const double x = b.X(t), y = b.Y(t);
    length += std::hypot(x - px, y - py);
    px = x;
    py = y;
  }
  return length;
}

// Sets the four end coordinates and leaves the rest at the struct's defaults; a test adds borders,
// arrow sizes or k1 and k2 afterwards. The placing functions write their result back into the same
// struct, so it has to be built anew before the next placement.
LineExportAttributes Straight(double x0, double y0, double x1, double y1) {
  LineExportAttributes a;
  a.start_x = x0;
  a.start_y = y0;
  a.end_x = x1;
  a.end_y = y1;
  return a;
}

TEST(LineGeometry, ArcLengthAndTheParameterAtALengthAgreeWithAPolyline) {
  const Bezier curves[] = {BezierCoefficients(0, 0, 100, 0, 30, 60, 70, 60),
                           BezierCoefficients(10, 20, 300, 250, -50, 400, 200, -100),
                           BezierCoefficients(0, 0, 0, 0, 75 * std::cos(1.2), 75 * std::sin(1.2), -20, 70)};
  for (const Bezier& b : curves) {
    const double total = PolylineLength(b, 0, 1);
    EXPECT_NEAR(BezierArcLength(0, 1, 0.0001, b), total, 0.005);
    // The lengths are measured back from the end of the curve: the parameter t found for s must
    // leave s between t and 1. So 0.9 * total gives a t near the start, and 1.0 one close to the
    // end.
    for (double s : {0.5 * total, 1.0, 0.9 * total}) {
      const double t = BezierParameterAtLength(s, b);
      EXPECT_NEAR(PolylineLength(b, t, 1), s, 0.01) << s;
    }
    // A length beyond the curve stays on it.
    const double t = BezierParameterAtLength(2 * total, b);
    EXPECT_GE(t, 0);
    EXPECT_LE(t, 1);
  }
}

TEST(PsNumbers, FixedAndExponentForms) {
  EXPECT_EQ(PsReal(15), "   15.00");
  EXPECT_EQ(PsReal(123.45), "  123.45");
  EXPECT_EQ(PsReal(std::nan("")), "    0.00");
  EXPECT_EQ(PsExponent(473), " 4.7E+0002");
  EXPECT_EQ(PsExponent(478, -1), " 4.7E+0002");
  EXPECT_EQ(PsExponent(471, 1), " 4.8E+0002");
  EXPECT_EQ(PsExponent(-0.05), "-5.0E-0002");
  EXPECT_EQ(PsExponent(0), " 0.0E+0000");
  // The mantissa 9.999 rounds to 10.0, which must carry into the exponent to keep one digit before
  // the point.
  EXPECT_EQ(PsExponent(999.9), " 1.0E+0003");
}

TEST(LineGeometry, PlacesAlongAStraightLine) {
  double angle, direction;
  LineExportAttributes a = Straight(0, 0, 100, 0);
  // Up to 1 the position is a fraction of the length counted from the end, above 1 it is a
  // distance. So 0.5 gives 50, 30 gives 100 - 30 = 70, and exactly 1 is still a fraction: it gives
  // the start, not 99. Both ends of the struct collapse onto the place, and the angle points
  // backwards, 180 for a line running right.
  PlaceOnStraightLine(a, 0.5, angle, direction);
  EXPECT_DOUBLE_EQ(a.start_x, 50);
  EXPECT_DOUBLE_EQ(a.end_x, 50);
  EXPECT_DOUBLE_EQ(angle, 180);
  a = Straight(0, 0, 100, 0);
  PlaceOnStraightLine(a, 30, angle, direction);  // 30 units before the end
  EXPECT_DOUBLE_EQ(a.start_x, 70);
  a = Straight(0, 0, 100, 0);
  PlaceOnStraightLine(a, 1, angle, direction);  // at the start
  EXPECT_DOUBLE_EQ(a.start_x, 0);
  // An arc's end is pulled back by bw/2 + 2S + 1 along its direction.
  a = Straight(0, 0, 0, 100);
  // With border 1 and size 2 the end moves by 0.5 + 4 + 1 = 5.5, from 100 to 94.5.
  a.target_border = 1;
  a.arrow_size = 2;
  double length, alpha;
  PullBackArcEnd(a, false, angle, length, alpha);
  EXPECT_NEAR(a.end_y, 100 - 5.5, 1e-9);
  EXPECT_NEAR(a.end_x, 0, 1e-9);
  EXPECT_NEAR(angle, 270, 1e-9);
  // The length reported is that of the whole line before its end was moved.
  EXPECT_DOUBLE_EQ(length, 100);
  EXPECT_DOUBLE_EQ(ArrowEndOffset(1, 2, true), 11.5);
}

TEST(LineGeometry, HalfwayAlongABezierByLength) {
  LineExportAttributes a = Straight(0, 0, 200, 0);
  a.a1 = a.a2 = 40;
  a.k1 = a.k2 = 0.5;
  double length, alpha, x1, y1, x2, y2;
  // Fills length and alpha, which LineBezier takes as input. The curve is also built before
  // PlaceOnBezier overwrites the ends it depends on.
  CurrentLineLengthAngle(a, length, alpha);
  const Bezier b = LineBezier(a, length, alpha, x1, y1, x2, y2);
  double angle, direction;
  PlaceOnBezier(a, 0.5, angle, direction);
  // By symmetry the middle of the curve lies over the middle of the chord.
  EXPECT_NEAR(a.start_x, 100, 0.01);
  // Half the length falls on parameter 0.5 only because both sides have equal a and k; with
  // unequal ones this comparison would not hold.
  EXPECT_NEAR(a.start_y, b.Y(0.5), 0.01);
  EXPECT_NEAR(NormalizeDegrees(direction * 180 / std::numbers::pi), 0, 0.1);
}

TEST(LineGeometry, CircularLines) {
  LineExportAttributes a = Straight(0, 0, 100, 0);
  a.k1 = -2;
  a.k2 = 0;
  CircleGeometry g = CircularLineGeometry(a);
  // No circle through both ends can have a radius below half the chord, so k2 of 0 or 30 gives 100
  // / 2 = 50, with the centre in the middle of the chord.
  EXPECT_DOUBLE_EQ(g.radius, 50);
  EXPECT_DOUBLE_EQ(g.cx, 50);
  EXPECT_DOUBLE_EQ(g.cy, 0);
  a.k2 = 30;  // below half the chord
  EXPECT_DOUBLE_EQ(CircularLineGeometry(a).radius, 50);
  a.k2 = 100;
  g = CircularLineGeometry(a);
  EXPECT_DOUBLE_EQ(g.radius, 100);
  // Half the chord and the centre's height form a right triangle under the radius: sqrt(10000 -
  // 2500) is about 86.6. The sign of k2 picks the side on which the centre lies.
  EXPECT_NEAR(g.cy, std::sqrt(100.0 * 100 - 50 * 50), 1e-9);  // to the left of the direction
  a.k2 = -100;
  EXPECT_NEAR(CircularLineGeometry(a).cy, -std::sqrt(100.0 * 100 - 50 * 50), 1e-9);
  // An arrow offset beyond the diameter gives a number still.
  a = Straight(0, 0, 1, 0);
  a.k1 = -2;
  a.k2 = 0;
  // The ends are 1 apart, so the radius is 0.5 and the diameter 1, far less than an arrow of size
  // 50 needs.
  a.arrow_size = 50;
  double angle;
  PlaceOnCircularLine(a, CircularLineGeometry(a), 0, false, false, angle);
  EXPECT_TRUE(std::isfinite(a.end_x) && std::isfinite(a.end_y) && std::isfinite(angle));
}

// Two vertices with the empty shape (no hooks), at page points (100, 100) and (200, 200) or (200, 100).
struct TwoVertices : ExportRun {
  // Exports a network of one line and returns the EPS text. The page is 500 units wide here and
  // its y axis points up, while the network's points down: (0.2, 0.8) becomes (100, 100) and the
  // default (0.4, 0.6) becomes (200, 200).
  std::string Eps(const std::string& description, bool edge, double x2 = 0.4, double y2 = 0.6) {
    AddNetwork(2, {{0.2, 0.8}, {x2, y2}});
    V(1).opis = NewDescCell("empty");
    V(2).opis = NewDescCell("empty");
    w().OverwriteShapes.SetChecked(true);
    AddLine(*p.nets.CurrentNetwork, 1, 2, 1, 1, 1.0, edge, description);
    // An ASSERT cannot stand here, because it returns without a value and this function returns a
    // string.
    EXPECT_TRUE(Export(dir / "g.eps", 3));
    return ReadFile(dir / "g.eps");
  }
};

TEST(LineGeometry, StraightArcEndsShortOfItsEndVertex) {
  TwoVertices t;
  const std::string eps = t.Eps("", false, 0.4, 0.8);
  // The empty shape's border is half the window's 1, so the end comes 0.25 + 2 + 1 short of (200, 100).
  EXPECT_TRUE(HasLine(eps, "% Arc:     1    2"));
  // The end is written before the start: 200 - 3.25 = 196.75, then the start at 100. The angle of
  // 180 points back along the arc.
  EXPECT_TRUE(HasLine(eps, "/ArrowA     1.00  180.00    1.00 Black Solid   196.75  100.00  100.00  100.00    sa"));
}

TEST(LineGeometry, OvalArcWithItsArrowheadOnTheLastStraightPart) {
  TwoVertices t;
  const std::string eps = t.Eps("k1 -1 k2 10 ap 30", false);
  // Corner (200, 100); the last part runs from (200, 110) to the end (200, 200): 30 before the end.
  EXPECT_TRUE(HasLine(eps, "% OvalArc:     1    2"));
  EXPECT_TRUE(HasLine(eps, "    2.00 Blue Solid    10.00  200.00  100.00  200.00  200.00  100.00  100.00    oe"));
  // The head sits at 200 - 30 = 170 on the upright part, within its 90 units, so no corner has to
  // be crossed. Its start and end are the same point, while the oval line above still runs to the
  // vertex at 200.
  EXPECT_TRUE(HasLine(eps, "/ArrowA     1.00  270.00    1.00 Black Solid   200.00  170.00  200.00  170.00    sa"));
  if (testing::HaveGhostscript()) {
    EXPECT_EQ(testing::GsBbox(t.dir / "g.eps").status, 0);
  }
}

TEST(LineGeometry, AnOvalEdgeGetsNoArrowhead) {
  TwoVertices t;
  const std::string eps = t.Eps("k1 -1 k2 10 ap 30", true);
  EXPECT_TRUE(HasLine(eps, "% Oval Edge:     1    2"));
  // The search begins where the drawing itself opens, so that the name in the procedures before it
  // would not count.
  EXPECT_EQ(eps.find("/ArrowA ", eps.find("ColorDict begin GraphPic begin")), std::string::npos);
}

TEST(LineGeometry, ValueLabelsAndTheirDecimals) {
  ExportRun t;
  t.AddNetwork(3, {{0.2, 0.2}, {0.8, 0.2}, {0.5, 0.8}});
  AddLine(*t.p.nets.CurrentNetwork, 1, 2, 1, 1, 2.0, true);
  AddLine(*t.p.nets.CurrentNetwork, 2, 3, 1, 1, 2.5, true);
  t.f().withValues1.SetChecked(true);
  ASSERT_TRUE(t.Export(t.dir / "v.eps", 3));
  const std::string eps = ReadFile(t.dir / "v.eps");
  // Both values stand in one network, so this shows that the decimals are chosen for each value: a
  // whole 2 gets none, 2.5 gets two.
  EXPECT_NE(eps.find("(2) Black "), std::string::npos);
  EXPECT_NE(eps.find("(2.50) Black "), std::string::npos);
}

TEST(VertexAttributes, RadialLabelsAndTheFirstVertexState) {
  ExportRun t;
  t.AddNetwork(3, {{0.8, 0.5}, {0.5, 0.2}, {0.5, 0.2}});
  t.V(1).opis = NewDescCell("ellipse la 360 q 0.5");
  t.V(2).opis = NewDescCell("ellipse la 360");
  t.V(3).opis = NewDescCell("ellipse la 370");
  ExportState s;
  s.program = &t.p;
  s.net = t.p.nets.CurrentNetwork;
  s.d = ExportDefaults::From(t.p.ExportDefaults);
  s.size_scale = 0.4;
  s.vertex_size = 0.4;
  // The shapes, the default shape and the vertex places are prepared in this order before any
  // vertex's attributes are asked for, since a radial label angle depends on where the vertex
  // lies.
  PrepareShapesFile(s);
  MakeDefaultShape(s);
  PlaceExportVertices(s);
  PsOut none;
  PrepareVertexAttributes(s, 1, &none);
  EXPECT_NEAR(s.label_angle, 0, 1e-9);
  PrepareVertexAttributes(s, 2, &none);
  EXPECT_NEAR(s.label_angle, 90, 1e-9);
  EXPECT_NEAR(s.label_phi, 90, 1e-9);
  PrepareVertexAttributes(s, 3, &none);
  // A la of 360 or more turns the label from the radial direction by the excess: vertex 3 lies
  // straight above the centre, so 90 + (370 - 360) = 100.
  EXPECT_NEAR(s.label_angle, 100, 1e-9);
  // In the file: the first vertex states ic, bc, bw and r, and q only when it differs from 0.5.
  ASSERT_TRUE(t.Export(t.dir / "q.eps", 3));
  const std::string eps = ReadFile(t.dir / "q.eps");
  const size_t first = eps.find("% Vertex:     1");
  // Searching backwards from the vertex comment cuts out just the definitions written for vertex
  // 1, so later vertices cannot satisfy or spoil the checks below.
  const size_t body = eps.rfind("Solid setdash", first);
  const std::string before = eps.substr(body, first - body);
  EXPECT_NE(before.find("/ic { White } def "), std::string::npos);
  EXPECT_NE(before.find("/r {     0.00 } def "), std::string::npos);
  EXPECT_EQ(before.find("/q {"), std::string::npos);
  EXPECT_NE(eps.find("/q {    0.001 } def ", first), std::string::npos);  // vertex 2's built-in 0.001
}

TEST(ExportFrames, WhetherAnotherFrameCanFollow) {
  ExportRun t;
  t.AddNetwork(3);
  t.AddNetwork(3);
  t.AddVector({1, 2, 3});
  t.AddVector({1, 2});
  TForm8& f = t.f();
  f.Network1.SetChecked(true);
  f.Partition1.SetChecked(false);
  f.Both1.SetChecked(false);
  t.p.nets.CurrentNetwork = t.p.nets.NetworkList;
  EXPECT_TRUE(HasNextExportFrame(t.p, nullptr));
  t.p.nets.CurrentNetwork = t.p.nets.NetworkList->nasl;  // the last network
  EXPECT_FALSE(HasNextExportFrame(t.p, nullptr));
  t.p.nets.CurrentNetwork = t.p.nets.NetworkList;
  f.DrawWithVector = true;
  f.Both1.SetChecked(true);
  // The network alone could still advance, as the first check showed, but a drawing with a vector
  // needs the next of both in equal size.
  t.p.Vectors.CurrentVector = t.p.Vectors.VectorList;  // the next vector has 2 values, the next network 3
  EXPECT_FALSE(HasNextExportFrame(t.p, nullptr));
  f.Network1.SetChecked(false);
  f.Both1.SetChecked(false);
  f.DrawWithVector = false;
  // With all three selectors off the answer is true, though the lists stand where they gave false
  // before.
  EXPECT_TRUE(HasNextExportFrame(t.p, nullptr));
}

}  // namespace
}  // namespace tulvo
