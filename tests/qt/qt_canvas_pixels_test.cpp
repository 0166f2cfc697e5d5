// The Qt canvas keeps its painter, pen and brush from one shape to the next (a line leaves the brush
// alone): the pictures are the same, pixel for pixel, as drawing every shape with a painter of its own,
// on random drawings and on painted networks.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <random>
#include <string>
#include <vector>

#include "drawing/drawing_testing.h"
#include "drawing/paint.h"
#include "picture_testing.h"
#include "toolkit/qt/qt_canvas.h"

namespace tulvo {
namespace {

using tk::Point;

// Draws every line and shape with a painter of its own, its pen and brush set afresh.
class AtOnceCanvas : public tk::QtCanvas {
 public:
  void Polygon(const std::vector<Point>& points) override {
    QtCanvas::Polygon(points);
    Flush();
  }

 protected:
  void DoLine(Point from, Point to) override {
    QtCanvas::DoLine(from, to);
    Flush();
  }
};

using testing::ImageSurface;

using testing::PaintedPixels;
using testing::PixelsApart;

// A random drawing: lines and arrow heads in a few colours (thin, wide and dotted pens), shapes whose
// brush differs from the pen, shapes with a clear brush, ellipses, polylines and texts; each op on both
// canvases.
void RandomDrawing(std::mt19937& gen, tk::Canvas& a, tk::Canvas& b) {
  const int colours[] = {0xFF0000, 0x000000, 0x0000FF, 0x7F00FF00};
  auto pick = [&](int k) { return int(gen() % unsigned(k)); };
  auto pt = [&] { return Point{pick(220) - 10, pick(170) - 10}; };
  for (int op = 0; op < 400; ++op) {
    const int kind = pick(20);
    tk::Pen pen{colours[pick(4)], kind == 0 ? 3 : pick(2), pick(6) == 0 ? tk::PenStyle::Dot : tk::PenStyle::Solid};
    tk::Brush brush{pen.color, pick(8) == 0 ? tk::BrushStyle::Clear : tk::BrushStyle::Solid};
    if (kind == 1) brush.color = colours[pick(4)];  // perhaps of another colour than the pen
    for (tk::Canvas* c : {&a, &b}) c->pen = pen, c->brush = brush;
    if (kind < 12) {
      const Point p = pt(), q = pt();
      for (tk::Canvas* c : {&a, &b}) c->Line(p.x, p.y, q.x, q.y);
    } else if (kind < 17) {
      const Point p = pt();
      const std::vector<Point> tri{p, {p.x + pick(15) - 7, p.y + pick(15) - 7}, {p.x + pick(15) - 7, p.y + pick(15) - 7}};
      for (tk::Canvas* c : {&a, &b}) c->Polygon(tri);
    } else if (kind == 17) {
      const Point p = pt();
      for (tk::Canvas* c : {&a, &b}) c->Ellipse(p.x, p.y, p.x + 9, p.y + 9);
    } else if (kind == 18) {
      const Point p = pt();
      for (tk::Canvas* c : {&a, &b}) c->font.size = 8, c->font.color = 0x808080, c->TextOut(p.x, p.y, "v" + std::to_string(op));
    } else {
      const Point p = pt();
      for (tk::Canvas* c : {&a, &b}) c->Polyline({p, {p.x + 20, p.y + 5}, {p.x + 3, p.y + 30}});
    }
  }
}

TEST(QtCanvasPixels, RandomDrawingsAreThePicturesOfEveryShapeDrawnByItself) {
  std::mt19937 gen(58);
  for (int drawing = 0; drawing < 30; ++drawing) {
    SCOPED_TRACE(drawing);
    ImageSurface<tk::QtCanvas> runs(200, 150);
    ImageSurface<AtOnceCanvas> atOnce(200, 150);
    RandomDrawing(gen, runs.canvas, atOnce.canvas);
    runs.canvas.Flush();
    atOnce.canvas.Flush();
    EXPECT_EQ(PixelsApart(runs.image, atOnce.image), 0);
  }
}

TEST(QtCanvasPixels, ShapesStayInTheOrderDrawn) {
  // A black line, then a red box over it: the box covers the line where they cross.
  ImageSurface<tk::QtCanvas> s(40, 30);
  tk::QtCanvas& c = s.canvas;
  c.pen = {0x000000, 1, tk::PenStyle::Solid};
  c.Line(0, 10, 39, 10);
  c.pen.color = c.brush.color = 0x0000FF;
  c.Rectangle(5, 5, 15, 15);
  c.pen.color = 0x000000;
  c.Line(0, 20, 39, 20);
  c.Flush();
  EXPECT_EQ(tk::FromQColor(s.image.pixelColor(10, 10)), 0x0000FF);
  EXPECT_EQ(tk::FromQColor(s.image.pixelColor(30, 10)), 0x000000);
  EXPECT_EQ(tk::FromQColor(s.image.pixelColor(10, 20)), 0x000000);
}

// A random network of edges and arcs with labels, values of both signs (negative ones dotted), some
// lines described dotted or coloured, laid out at random.
void PaintRandomNetwork(testing::DrawRun& t, tk::Surface& surface, unsigned seed, int mode) {
  std::mt19937 gen(seed);
  const int n = 300;
  Network& net = t.AddNetwork(n);
  for (int v = 1; v <= n; ++v) {
    Vertex& x = *net.vd[size_t(v)];
    x.x = double(gen() % 1000) / 1000, x.y = double(gen() % 1000) / 1000, x.z = gen() % 5 == 0 ? 0.2 : 0.5;
    x.id = "v" + std::to_string(v);
  }
  for (int k = 0; k < 1500; ++k) {
    const int a = 1 + int(gen() % n), b = 1 + int(gen() % n);
    const double value = double(int(gen() % 7) - 1);
    AddLine(net, a, b, 1, 1 + int(gen() % 3), value, gen() % 2 == 0);
  }
  TForm8& f = t.f();
  f.SetSurface(&surface);
  f.MarkVerticesUsing = 10;  // no paint on the resizes
  f.SetClientWidth(320);
  f.SetClientHeight(240);
  f.MarkVerticesUsing = 1;
  f.withValues1.SetChecked(seed % 2 == 0);
  f.Lines1.Tag = seed % 3 == 0 ? 3 : 1;  // arcs by relation number
  f.DifferentWidths2.SetChecked(seed % 4 == 1);
  t.p.state.LogFile.clear();
  DrawNetwork(t.p, mode, true);
  f.SetSurface(nullptr);
}

TEST(QtCanvasPixels, PaintedNetworksAreThePicturesOfEveryShapeDrawnByItself) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    for (int mode : {1, 4}) {
      SCOPED_TRACE(seed * 10 + unsigned(mode));
      ImageSurface<tk::QtCanvas> runs(320, 240);
      ImageSurface<AtOnceCanvas> atOnce(320, 240);
      {
        testing::DrawRun t;
        PaintRandomNetwork(t, runs, seed, mode);
      }
      {
        testing::DrawRun t;
        PaintRandomNetwork(t, atOnce, seed, mode);
      }
      runs.canvas.Flush();
      atOnce.canvas.Flush();
      EXPECT_EQ(PixelsApart(runs.image, atOnce.image), 0);
      EXPECT_GT(PaintedPixels(runs.image), 5000);  // the network was painted
    }
  }
}

}  // namespace
}  // namespace tulvo
