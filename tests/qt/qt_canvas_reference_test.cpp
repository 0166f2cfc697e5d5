// The Qt canvas against a plain reference: every shape and text drawn by itself with a QPainter of its
// own, the pen, brush and font made afresh and each text measured and drawn with drawText. The canvas
// keeps its painter, pens and the glyphs of the texts it drew (shared with the bitmaps it makes); the
// pictures must be the same, pixel for pixel.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "drawing/drawing_testing.h"
#include "drawing/paint.h"
#include "picture_testing.h"
#include "toolkit/deferred.h"
#include "toolkit/parallel.h"
#include "toolkit/qt/qt_canvas.h"

namespace tulvo {
namespace {

using tk::Point;

QColor RefColour(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// One operation, one painter.
class PlainCanvas : public tk::Canvas {
 public:
  explicit PlainCanvas(QImage& image) : image_(image) {}

  void Polyline(const std::vector<Point>& points) override {
    if (points.empty()) return;
    QPainter p(&image_);
    SetPen(p);
    p.drawPolyline(Poly(points));
  }
  void Polygon(const std::vector<Point>& points) override {
    if (points.empty()) return;
    QPainter p(&image_);
    SetPen(p);
    SetBrush(p);
    p.drawPolygon(Poly(points), Qt::OddEvenFill);
  }
  void Ellipse(int x1, int y1, int x2, int y2) override {
    QRect r;
    if (!Outline(x1, y1, x2, y2, r)) return;
    QPainter p(&image_);
    SetPen(p);
    SetBrush(p);
    p.drawEllipse(r);
  }
  void Rectangle(int x1, int y1, int x2, int y2) override {
    QRect r;
    if (!Outline(x1, y1, x2, y2, r)) return;
    QPainter p(&image_);
    SetPen(p);
    SetBrush(p);
    p.drawRect(r);
  }
  void FillRect(int x1, int y1, int x2, int y2) override {
    if (brush.style == tk::BrushStyle::Clear) return;
    QPainter p(&image_);
    p.fillRect(QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)), RefColour(brush.color));
  }
  void TextOut(int x, int y, const std::string& text) override {
    QPainter p(&image_);
    p.setFont(Font());
    const QFontMetrics fm = p.fontMetrics();
    const QString s = QString::fromStdString(text);
    if (brush.style != tk::BrushStyle::Clear)
      p.fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), RefColour(brush.color));
    p.setPen(RefColour(font.color));
    p.drawText(x, y + fm.ascent(), s);
  }
  tk::Extent TextExtent(const std::string& text) override {
    const QFontMetrics fm(Font(), &image_);
    return {fm.horizontalAdvance(QString::fromStdString(text)), fm.height()};
  }
  void Draw(int x, int y, tk::Bitmap& bitmap) override;
  std::unique_ptr<tk::Bitmap> NewBitmap(int width, int height) override;

 protected:
  void DoLine(Point from, Point to) override {
    QPainter p(&image_);
    SetPen(p);
    p.drawLine(from.x, from.y, to.x, to.y);
  }

 private:
  static QPolygon Poly(const std::vector<Point>& points) {
    QPolygon q;
    for (const Point& pt : points) q << QPoint(pt.x, pt.y);
    return q;
  }
  static bool Outline(int x1, int y1, int x2, int y2, QRect& r) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (x2 - x1 < 1 || y2 - y1 < 1) return false;
    r = QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
    return true;
  }
  void SetPen(QPainter& p) const {
    const bool thin = pen.width <= 1;
    p.setPen(QPen(RefColour(pen.color), thin ? 0 : pen.width,
                  pen.style == tk::PenStyle::Dot ? Qt::DotLine : Qt::SolidLine, thin ? Qt::FlatCap : Qt::RoundCap,
                  Qt::RoundJoin));
  }
  void SetBrush(QPainter& p) const {
    if (brush.style == tk::BrushStyle::Clear) p.setBrush(Qt::NoBrush);
    else p.setBrush(RefColour(brush.color));
  }
  QFont Font() const {
    QFont q(QString::fromStdString(font.name));
    q.setPointSize(std::max(1, font.size));
    q.setBold(font.bold);
    q.setItalic(font.italic);
    q.setUnderline(font.underline);
    q.setStrikeOut(font.strikeout);
    q.setPixelSize(std::max(1, int(std::lround(double(font.size) * pixelsPerInch / 72.0))));
    return q;
  }

  QImage& image_;
};

class PlainBitmap : public tk::Bitmap {
 public:
  PlainBitmap(int w, int h, int ppi) : image(w, h, QImage::Format_RGB32), canvas(image) {
    image.fill(Qt::white);
    canvas.pixelsPerInch = ppi;
  }
  int Width() const override { return image.width(); }
  int Height() const override { return image.height(); }
  tk::Canvas& GetCanvas() override { return canvas; }
  bool SaveBmp(const std::string&) override { return false; }
  QImage image;
  PlainCanvas canvas;
};

void PlainCanvas::Draw(int x, int y, tk::Bitmap& bitmap) {
  QPainter p(&image_);
  p.drawImage(x, y, static_cast<PlainBitmap&>(bitmap).image);
}

std::unique_ptr<tk::Bitmap> PlainCanvas::NewBitmap(int width, int height) {
  return std::make_unique<PlainBitmap>(width, height, pixelsPerInch);
}

using QtPicture = testing::ImageSurface<tk::QtCanvas>;

struct PlainPicture : tk::Surface {
  PlainPicture(int w, int h) : image(w, h, QImage::Format_RGB32), canvas(image) {
    image.fill(Qt::white);
    canvas.pixelsPerInch = 96;
  }
  tk::Canvas& ClientCanvas() override { return canvas; }
  void Present() override {}
  void Beep() override {}
  QImage image;
  PlainCanvas canvas;
};

using testing::PaintedPixels;
using testing::PixelsApart;

// Texts of many kinds (repeated ones, other scripts, a tab, empty), in several faces and colours, on
// a box of the brush or clear, between lines and shapes; some far outside the picture.
void TextsAndShapes(std::mt19937& gen, tk::Canvas& a, tk::Canvas& b, int ops) {
  const std::vector<std::string> texts = {"v1", "v2", "v1", "12", "(3) [1.25,2] v7", "\xc5\xbe" "ab \xc4\x87",
                                          "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d x", "\xd0\x96\xd1\x83\xd0\xba", "fi AV Wa",
                                          "a\tb", "", " l ", "2.50", "-1"};
  const std::vector<std::string> faces = {"MS Sans Serif", "Arial", "Times New Roman", "Courier New"};
  const int colours[] = {0x000000, 0x0000FF, 0x808080, 0x00FF00, 0xFF00FF};
  auto pick = [&](int k) { return int(gen() % unsigned(k)); };
  for (int op = 0; op < ops; ++op) {
    const int kind = pick(10);
    const Point at{pick(260) - 20, pick(200) - 20};
    if (kind < 6) {
      tk::FontSpec f;
      f.name = faces[size_t(pick(int(faces.size())))];
      f.size = 6 + pick(9);
      f.color = colours[pick(5)];
      f.bold = pick(3) == 0, f.italic = pick(4) == 0, f.underline = pick(6) == 0, f.strikeout = pick(10) == 0;
      const tk::Brush brush{colours[pick(5)], pick(3) == 0 ? tk::BrushStyle::Clear : tk::BrushStyle::Solid};
      const std::string& text = texts[size_t(pick(int(texts.size())))];
      const Point far{pick(8) == 0 ? 2000000 : at.x, at.y};
      for (tk::Canvas* c : {&a, &b}) c->font = f, c->brush = brush, c->TextOut(far.x, far.y, text);
    } else if (kind < 8) {
      const tk::Pen pen{colours[pick(5)], pick(3), pick(4) == 0 ? tk::PenStyle::Dot : tk::PenStyle::Solid};
      const Point to{pick(260) - 20, pick(200) - 20};
      for (tk::Canvas* c : {&a, &b}) c->pen = pen, c->Line(at.x, at.y, to.x, to.y);
    } else {
      const tk::Pen pen{colours[pick(5)], pick(2), tk::PenStyle::Solid};
      const tk::Brush brush{colours[pick(5)], tk::BrushStyle::Solid};
      for (tk::Canvas* c : {&a, &b}) {
        c->pen = pen, c->brush = brush;
        if (kind == 8) c->Ellipse(at.x, at.y, at.x + 12, at.y + 9);
        else c->Rectangle(at.x, at.y, at.x + 7, at.y + 11);
      }
    }
  }
}

TEST(QtCanvasReference, TextsAmongShapesAreThePlainPainterPictures) {
  std::mt19937 gen(91);
  for (int drawing = 0; drawing < 12; ++drawing) {
    SCOPED_TRACE(drawing);
    QtPicture qt(240, 180);
    PlainPicture plain(240, 180);
    // Twice over the same picture: the second time the canvas draws the texts it has laid out.
    for (int round = 0; round < 2; ++round) {
      std::mt19937 again(gen());
      TextsAndShapes(again, qt.canvas, plain.canvas, 300);
    }
    qt.canvas.Flush();
    EXPECT_EQ(PixelsApart(qt.image, plain.image), 0);
  }
}

TEST(QtCanvasReference, TextsDrawnOneByOneAreThePlainPainterPictures) {
  // Where nothing is composed the texts are drawn as they come: measured the first time, laid out and
  // drawn from their glyph runs when met again. Through a window's painter, on a picture whose shapes
  // are kept but not its texts, and on one where nothing is kept. The texts in no more faces than the
  // canvas keeps the glyphs of, so that most are met again; some underlined (always drawn by drawText).
  struct Target {
    const char* name;
    QImage::Format format;
    bool painter;
  };
  const Target targets[] = {{"window painter", QImage::Format_RGB32, true},
                            {"ARGB32 picture", QImage::Format_ARGB32_Premultiplied, false},
                            {"RGB16 picture", QImage::Format_RGB16, false}};
  const std::vector<std::string> texts = {"v1", "v22", "(3) [1.25,2] v7", "\xc5\xbe" "ab \xc4\x87",
                                          "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d x", "fi AV Wa", "a\tb", "", "2.50",
                                          // runs of several fonts: other scripts, stacked marks
                                          "\xe4\xb8\xad\xe6\x96\x87 ab \xd8\xb9\xd8\xb1\xd8\xa8", "a\xcc\x81\xcc\x81 \xd0\x96x"};
  const std::vector<std::string> faces = {"MS Sans Serif", "Arial", "Times New Roman", "Courier New"};
  const int colours[] = {0x000000, 0x0000FF, 0x808080};
  for (const Target& target : targets) {
    SCOPED_TRACE(target.name);
    QImage qtImage(240, 180, target.format), plainImage(240, 180, target.format);
    qtImage.fill(Qt::white);
    plainImage.fill(Qt::white);
    tk::QtCanvas canvas;
    PlainCanvas plain(plainImage);
    QPainter window;
    if (target.painter) {
      window.begin(&qtImage);
      canvas.SetPainter(&window);
    } else {
      canvas.SetImage(&qtImage);
    }
    canvas.pixelsPerInch = plain.pixelsPerInch = 96;
    std::mt19937 gen(29);
    auto pick = [&](int k) { return int(gen() % unsigned(k)); };
    for (int k = 0; k < 600; ++k) {
      tk::FontSpec f;
      f.name = faces[size_t(pick(4))];
      f.size = pick(2) == 0 ? 7 : 10;
      f.italic = pick(2) == 0;
      f.underline = pick(8) == 0;
      f.color = colours[pick(3)];
      const tk::Brush brush{colours[pick(3)] ^ 0xFFFFFF, pick(4) == 0 ? tk::BrushStyle::Clear : tk::BrushStyle::Solid};
      const std::string& text = texts[size_t(pick(int(texts.size())))];
      const int x = pick(260) - 20, y = pick(200) - 20;
      for (tk::Canvas* c : {static_cast<tk::Canvas*>(&canvas), static_cast<tk::Canvas*>(&plain)})
        c->font = f, c->brush = brush, c->TextOut(x, y, text);
    }
    if (target.painter) {
      canvas.SetPainter(nullptr);
      window.end();
    } else {
      canvas.Flush();
    }
    EXPECT_EQ(PixelsApart(qtImage, plainImage), 0);
    EXPECT_GT(PaintedPixels(plainImage), 5000);
  }
}

TEST(QtCanvasReference, TextsMetAgainInALongRunOnSeveralThreadsAreThePlainPainterPictures) {
  // A run long enough to be looked at on several threads, whose texts were all drawn (and given their
  // sprites) in the run before: each is found with the shapes around it.
  // Texts in two faces and sizes, some underlined (drawn by Qt in their turn), some on a clear box, some
  // with a tab, between short lines.
  tk::ScopedThreadCount count(4);
  const std::vector<std::string> texts = {"v1", "v22", "(3) v7", "a\tb", "fi AV", "\xc5\xbe" "ab", "12", "x"};
  const int colours[] = {0x000000, 0x0000FF, 0x808080};
  QtPicture qt(240, 180);
  PlainPicture plain(240, 180);
  for (int round = 0; round < 2; ++round) {
    std::mt19937 gen(17);
    auto pick = [&](int k) { return int(gen() % unsigned(k)); };
    for (int k = 0; k < 17000; ++k) {
      const Point at{pick(260) - 20, pick(200) - 20};
      for (tk::Canvas* c : {static_cast<tk::Canvas*>(&qt.canvas), static_cast<tk::Canvas*>(&plain.canvas)}) {
        if (k % 6 == 0) {
          c->font.name = k % 12 == 0 ? "Arial" : "Courier New";
          c->font.size = k % 18 == 0 ? 9 : 7;
          c->font.underline = k % 42 == 0;
          c->font.color = colours[k % 3];
          c->brush = {colours[k % 5 % 3], k % 11 == 0 ? tk::BrushStyle::Clear : tk::BrushStyle::Solid};
          c->TextOut(at.x, at.y, texts[size_t(k % 8)]);
        } else {
          c->pen = {colours[k % 3], 1, tk::PenStyle::Solid};
          c->Line(at.x, at.y, at.x + k % 9 - 4, at.y + k % 7 - 3);
        }
      }
    }
    qt.canvas.Flush();
    EXPECT_EQ(PixelsApart(qt.image, plain.image), 0) << "round " << round;
  }
}

TEST(QtCanvasReference, TextsAndShapesMetFirstOnlyFarIntoALongRunAreThePlainPainterPictures) {
  // A long run of lines drawn before, looked at in many chunks on several threads, with texts and
  // shapes never drawn before only in a chunk in its middle and in its last: those are looked at again
  // after the chunks, the others passed. Then the same run again, all of it met before, and a text new
  // at its very end.
  tk::ScopedThreadCount count(4);
  QtPicture qt(300, 200);
  PlainPicture plain(300, 200);
  for (int round = 0; round < 3; ++round) {
    std::mt19937 gen(29);
    auto pick = [&](int k) { return int(gen() % unsigned(k)); };
    const int steps = 24000;
    for (int k = 0; k < steps; ++k) {
      const Point at{pick(300), pick(200)};
      const bool fresh = (k > steps / 2 && k < steps / 2 + 40) || k > steps - 40;
      for (tk::Canvas* c : {static_cast<tk::Canvas*>(&qt.canvas), static_cast<tk::Canvas*>(&plain.canvas)}) {
        c->pen = {k % 2 == 0 ? 0x0000FF : 0x000000, 1, tk::PenStyle::Solid};
        c->brush = {0xDDDDDD, tk::BrushStyle::Solid};
        if (round == 0 && k < steps / 4) {
          c->Line(at.x, at.y, at.x + k % 9 - 4, at.y + k % 7 - 3);  // only lines the first time
        } else if (fresh && k % 3 == 0) {
          c->font.name = "Arial";
          c->font.size = 7 + k % 3;
          c->font.color = 0x008000;
          c->TextOut(at.x, at.y, "w" + std::to_string(k));
        } else if (fresh && k % 3 == 1) {
          c->Ellipse(at.x, at.y, at.x + 3 + k % 11, at.y + 2 + k % 13);
        } else if (fresh) {
          c->Polygon({{at.x, at.y}, {at.x + 6, at.y + 1}, {at.x + 7, at.y + 5}, {at.x + 3, at.y + 9},
                      {at.x - 2, at.y + k % 6}});
        } else {
          c->Line(at.x, at.y, at.x + k % 9 - 4, at.y + k % 7 - 3);
        }
      }
    }
    if (round == 2)
      for (tk::Canvas* c : {static_cast<tk::Canvas*>(&qt.canvas), static_cast<tk::Canvas*>(&plain.canvas)}) {
        c->font.size = 11;
        c->TextOut(40, 50, "last of all");
      }
    qt.canvas.Flush();
    EXPECT_EQ(PixelsApart(qt.image, plain.image), 0) << "round " << round;
  }
}

TEST(QtCanvasReference, TextsMetFirstInALongRunAreThePlainPainterPictures) {
  // Many texts never drawn before in one run, side by side: each measured as its sprite is made.
  const std::vector<std::string> faces = {"MS Sans Serif", "Arial", "Times New Roman", "Courier New"};
  const std::vector<std::string> words = {"v", "fi AV ", "\xc5\xbe" "a", "\xd7\xa9\xd7\x9c ", "(3) ", "a\tb"};
  QtPicture qt(960, 800);
  PlainPicture plain(960, 800);
  for (int k = 0; k < 600; ++k) {
    for (tk::Canvas* c : {static_cast<tk::Canvas*>(&qt.canvas), static_cast<tk::Canvas*>(&plain.canvas)}) {
      c->font.name = faces[size_t(k % 4)];
      c->font.size = 6 + k % 5;
      c->font.bold = k % 7 == 0, c->font.italic = k % 11 == 0;
      c->font.color = k % 3 == 0 ? 0x0000FF : 0x000000;
      c->brush = {k % 2 == 0 ? 0xDDDDDD : 0xFFFFFF, tk::BrushStyle::Solid};
      c->TextOut(k % 12 * 80, k / 12 * 16, words[size_t(k % 6)] + std::to_string(k));
    }
  }
  qt.canvas.Flush();
  EXPECT_EQ(PixelsApart(qt.image, plain.image), 0);
  EXPECT_GT(PaintedPixels(plain.image), 100000);
}

TEST(QtCanvasReference, ABitmapsTextsAreThePlainPainterPictures) {
  // The window's canvas and the bitmaps it makes share the texts laid out; each bitmap copied on.
  std::mt19937 gen(7);
  QtPicture qt(240, 180);
  PlainPicture plain(240, 180);
  for (int k = 0; k < 3; ++k) {
    auto qb = qt.canvas.NewBitmap(200, 150);
    auto pb = plain.canvas.NewBitmap(200, 150);
    TextsAndShapes(gen, qb->GetCanvas(), pb->GetCanvas(), 200);
    TextsAndShapes(gen, qt.canvas, plain.canvas, 50);
    qt.canvas.Draw(k * 10, k * 5, *qb);
    plain.canvas.Draw(k * 10, k * 5, *pb);
  }
  qt.canvas.Flush();
  EXPECT_EQ(PixelsApart(qt.image, plain.image), 0);
}

TEST(QtCanvasReference, TextsBeyondTheKeptOnesAreThePlainPainterPictures) {
  // More different texts than the canvas keeps glyphs of: the rest are measured and drawn afresh.
  QtPicture qt(200, 150);
  PlainPicture plain(200, 150);
  std::mt19937 gen(3);
  for (int round = 0; round < 2; ++round) {
    for (int k = 0; k < 34000; k += round == 0 ? 1 : 97) {
      const int x = int(gen() % 220) - 20, y = int(gen() % 170) - 20;
      const std::string text = "t" + std::to_string(k);
      for (tk::Canvas* c : {static_cast<tk::Canvas*>(&qt.canvas), static_cast<tk::Canvas*>(&plain.canvas)}) {
        c->font.color = k % 2 == 0 ? 0x0000FF : 0x000000;
        c->brush.style = k % 3 == 0 ? tk::BrushStyle::Clear : tk::BrushStyle::Solid;
        c->TextOut(x, y, text);
      }
    }
  }
  qt.canvas.Flush();
  EXPECT_EQ(PixelsApart(qt.image, plain.image), 0);
}

TEST(QtCanvasReference, TextSizeIsThatOfThePlainPainter) {
  QtPicture qt(50, 50);
  PlainPicture plain(50, 50);
  for (const char* text : {"v12", "\xc5\xbe" "ab", "", "W W"}) {
    for (int size : {7, 8, 12}) {
      qt.canvas.font.size = plain.canvas.font.size = size;
      EXPECT_EQ(qt.canvas.TextExtent(text), plain.canvas.TextExtent(text)) << text << " " << size;
    }
  }
}

// Runs of shapes, long and short: lines and polylines (thin, wide and dotted), polygons, ellipses and
// rectangles (filled or clear, the brush of the pen's colour or another) and filled rectangles, partly
// or wholly outside the picture, mostly of the run's colour; a text ends each run. Colours sometimes
// differ only in the ignored high byte.
void RunsOfShapes(std::mt19937& gen, tk::Canvas& a, tk::Canvas& b, int runs) {
  const int colours[] = {0x000000, 0x0000FF, 0x808080, 0x00FF00, 0x7F00FF00};
  auto pick = [&](int k) { return int(gen() % unsigned(k)); };
  auto at = [&] { return Point{pick(440) - 20, pick(340) - 20}; };
  for (int r = 0; r < runs; ++r) {
    const int runColour = colours[pick(5)];
    const int shapes = pick(4) == 0 ? 1 + pick(50) : 1024 + pick(3000);
    for (int k = 0; k < shapes; ++k) {
      const int colour = pick(4) == 0 ? colours[pick(5)] : runColour;
      const int kind = pick(100);
      const tk::Pen pen{pick(2) == 0 ? colour : colour | 0x01000000, pick(10) == 0 ? 2 + pick(3) : pick(2),
                        pick(8) == 0 ? tk::PenStyle::Dot : tk::PenStyle::Solid};
      const tk::Brush brush{pick(3) == 0 ? colours[pick(5)] : colour,
                            pick(6) == 0 ? tk::BrushStyle::Clear : tk::BrushStyle::Solid};
      const Point p1 = at(), near{p1.x + pick(61) - 30, p1.y + pick(61) - 30};
      const Point p2 = pick(50) == 0 ? Point{p1.x + 100000, p1.y - 3} : pick(10) == 0 ? at() : near;
      for (tk::Canvas* c : {&a, &b}) {
        c->pen = pen, c->brush = brush;
        if (kind < 60) c->Line(p1.x, p1.y, p2.x, p2.y);
        else if (kind < 70) c->Polyline({p1, p2, {p2.x + 9, p1.y}});
        else if (kind < 80) c->Polygon({p1, {p1.x + 7, p1.y + 2}, {p1.x + 3, p1.y - 6}});
        else if (kind < 90) c->Ellipse(p1.x, p1.y, near.x, near.y);
        else if (kind < 96) c->Rectangle(p1.x, p1.y, near.x, near.y);
        else c->FillRect(p1.x, p1.y, near.x, near.y);
      }
    }
    const Point p = at();
    for (tk::Canvas* c : {&a, &b}) c->font.color = runColour, c->TextOut(p.x, p.y, "v" + std::to_string(r));
  }
}

TEST(QtCanvasReference, RunsOfShapesOnOneOrManyThreadsAreThePlainPainterPictures) {
  for (int threads : {1, 2, 8}) {
    tk::ScopedThreadCount count(threads);
    std::mt19937 gen(unsigned(40 + threads));
    for (int drawing = 0; drawing < 3; ++drawing) {
      SCOPED_TRACE(std::to_string(threads) + " threads, drawing " + std::to_string(drawing));
      QtPicture qt(400, 300);
      PlainPicture plain(400, 300);
      RunsOfShapes(gen, qt.canvas, plain.canvas, 4);
      qt.canvas.Flush();
      EXPECT_EQ(PixelsApart(qt.image, plain.image), 0);
    }
  }
}

// Shapes and texts of every kind onto a deferred canvas, with some that paint nothing (no points, no area,
// a clear brush) and corners given the wrong way round, in two faces.
void KeptShapes(std::mt19937& gen, tk::DeferredCanvas& c, int shapes) {
  const int colours[] = {0x000000, 0x0000FF, 0x808080, 0x00FF00};
  auto pick = [&](int k) { return int(gen() % unsigned(k)); };
  for (int k = 0; k < shapes; ++k) {
    const Point p{pick(340) - 20, pick(260) - 20}, q{p.x + pick(31) - 15, p.y + pick(31) - 15};
    c.pen = {colours[pick(4)], pick(6) == 0 ? 2 : 1, pick(7) == 0 ? tk::PenStyle::Dot : tk::PenStyle::Solid};
    c.brush = {colours[pick(4)], pick(5) == 0 ? tk::BrushStyle::Clear : tk::BrushStyle::Solid};
    switch (pick(12)) {
      case 0: c.Polygon({}); break;
      case 1: c.Polyline({}); break;
      case 2: c.Ellipse(p.x, p.y, p.x, q.y); break;
      case 3: c.Rectangle(p.x, p.y, q.x, p.y); break;
      case 4: c.FillRect(q.x, q.y, p.x, p.y); break;
      case 5: c.Ellipse(q.x, q.y, p.x, p.y); break;
      case 6: c.Rectangle(p.x, p.y, q.x, q.y); break;
      case 7: c.Polygon({p, q, {p.x + 5, q.y}}); break;
      case 8: c.Polyline({p, q, {q.x + 3, p.y}}); break;
      case 9: {
        c.font.name = pick(2) == 0 ? "Arial" : "Courier New";
        c.font.size = 7 + pick(3);
        c.font.color = colours[pick(4)];
        c.TextOut(p.x, p.y, "v" + std::to_string(pick(40)));
        break;
      }
      default: c.Line(p.x, p.y, q.x, q.y); break;
    }
  }
}

TEST(QtCanvasReference, DeferredCanvasesDrawnOnAreThePlainPainterPictures) {
  // Drawn one after the other onto a picture with a run of its own, each taken into the run at once, or
  // all of them taken together (on several threads when they are many, the shapes they leave out closed
  // up); the canvas then draws with the last one's pen, brush and font, from its pen position. Taken
  // together, the canvases drew other shapes before and were cleared: a cleared canvas is a new one.
  for (bool together : {false, true})
    for (int threads : {1, 4}) {
      tk::ScopedThreadCount count(threads);
      for (int shapes : {40, 3000}) {
        SCOPED_TRACE(std::string(together ? "together, " : "one by one, ") + std::to_string(threads) + " threads, " +
                     std::to_string(shapes) + " shapes a canvas");
        std::mt19937 gen(unsigned(threads * 100 + shapes));
        std::vector<tk::DeferredCanvas> kept(7);
        if (together) {
          std::mt19937 before{unsigned(shapes)};
          for (tk::DeferredCanvas& k : kept) {
            KeptShapes(before, k, 50);
            k.pixelsPerInch = 120;
            k.Clear();
          }
          const tk::DeferredCanvas& none = kept[3];
          EXPECT_TRUE(none.Ops().empty() && none.Points().empty() && none.Texts().empty() && none.Fonts().empty());
          EXPECT_EQ(none.pen, tk::Pen{});
          EXPECT_EQ(none.brush, tk::Brush{});
          EXPECT_EQ(none.font, tk::FontSpec{});
          EXPECT_EQ(none.pixelsPerInch, 96);
          EXPECT_EQ(none.PenPosition(), Point{});
        }
        for (size_t k = 0; k < kept.size(); ++k)
          if (k != 3) KeptShapes(gen, kept[k], shapes);  // one kept nothing
        QtPicture qt(320, 240);
        PlainPicture plain(320, 240);
        std::mt19937 first(gen());
        TextsAndShapes(first, qt.canvas, plain.canvas, 40);
        if (together) qt.canvas.DrawDeferredAll(kept.data(), kept.size());
        for (const tk::DeferredCanvas& k : kept) {
          if (!together) qt.canvas.DrawDeferred(k);
          plain.canvas.DrawDeferred(k);
        }
        EXPECT_EQ(qt.canvas.pen, kept.back().pen);
        EXPECT_EQ(qt.canvas.brush, kept.back().brush);
        EXPECT_EQ(qt.canvas.font, kept.back().font);
        for (tk::Canvas* c : {static_cast<tk::Canvas*>(&qt.canvas), static_cast<tk::Canvas*>(&plain.canvas)}) {
          c->LineTo(300, 200);  // from the last pen position
          c->TextOut(150, 120, "after");
        }
        qt.canvas.Flush();
        EXPECT_EQ(PixelsApart(qt.image, plain.image), 0);
        EXPECT_GT(PaintedPixels(plain.image), 5000);
      }
    }
}

TEST(QtCanvasReference, ABitmapDrawnOnKeepsTheRunsOfBoth) {
  // A run kept on the window is drawn before the bitmap goes on; the bitmap's own run is in its picture.
  tk::ScopedThreadCount count(4);
  std::mt19937 gen(5);
  QtPicture qt(400, 300);
  PlainPicture plain(400, 300);
  RunsOfShapes(gen, qt.canvas, plain.canvas, 1);
  auto qb = qt.canvas.NewBitmap(300, 200);
  auto pb = plain.canvas.NewBitmap(300, 200);
  RunsOfShapes(gen, qb->GetCanvas(), pb->GetCanvas(), 2);
  qt.canvas.Draw(30, 20, *qb);
  plain.canvas.Draw(30, 20, *pb);
  RunsOfShapes(gen, qt.canvas, plain.canvas, 1);
  qt.canvas.Flush();
  EXPECT_EQ(PixelsApart(qt.image, plain.image), 0);
}

TEST(QtCanvasReference, ABitmapFreedAsItIsDrawnIsThePlainPainterPicture) {
  // The window's picture painted before, then a bitmap drawn and freed: of the window's size over all of
  // it (its run taken by the window) with the window's own run painted or still kept, and of another
  // size or place (copied).
  struct Case {
    int w, h, x, y;
    bool windowKeeps;
  };
  const Case cases[] = {{400, 300, 0, 0, false}, {400, 300, 0, 0, true}, {300, 200, 0, 0, false}, {400, 300, 5, 3, false}};
  tk::ScopedThreadCount count(4);
  std::mt19937 gen(17);
  for (const Case& t : cases) {
    SCOPED_TRACE(std::to_string(t.w) + " x " + std::to_string(t.h) + " at " + std::to_string(t.x) + ", " +
                 std::to_string(t.y) + (t.windowKeeps ? ", the window keeps a run" : ""));
    QtPicture qt(400, 300);
    PlainPicture plain(400, 300);
    RunsOfShapes(gen, qt.canvas, plain.canvas, 1);
    if (!t.windowKeeps) qt.canvas.Flush();
    auto qb = qt.canvas.NewBitmap(t.w, t.h);
    auto pb = plain.canvas.NewBitmap(t.w, t.h);
    RunsOfShapes(gen, qb->GetCanvas(), pb->GetCanvas(), 2);
    qt.canvas.DrawAndFree(t.x, t.y, std::move(qb));
    plain.canvas.DrawAndFree(t.x, t.y, std::move(pb));
    RunsOfShapes(gen, qt.canvas, plain.canvas, 1);
    qt.canvas.Flush();
    EXPECT_EQ(PixelsApart(qt.image, plain.image), 0);
  }
}

// Long runs painted by bands of rows on several threads: long lines across many bands (thin, dotted,
// wide, single points, ends far outside the picture or a pixel beyond its edge), shapes inside the
// picture and across its edges, and texts on boxes and clear among them, drawn twice (the second time
// from the shapes' and texts' sprites).
void LongRuns(std::mt19937& gen, tk::Canvas& a, tk::Canvas& b, int w, int h) {
  const int colours[] = {0x000000, 0x0000FF, 0x808080, 0x00FF00, 0xFF00FF};
  auto pick = [&](int k) { return int(gen() % unsigned(k)); };
  auto end = [&](int side) {
    switch (pick(8)) {
      case 0: return pick(2000001) - 1000000;
      case 1: return pick(2) == 0 ? -1 : side;
      case 2: return pick(side + 200) - 100;
      default: return pick(side);
    }
  };
  for (int k = 0; k < 12000; ++k) {
    const int kind = pick(40);
    // Wide pens seldom: each is drawn by Qt between two stretches of the run.
    const tk::Pen pen{colours[pick(5)], pick(3000) == 0 ? 2 + pick(2) : pick(2),
                      pick(5) == 0 ? tk::PenStyle::Dot : tk::PenStyle::Solid};
    const tk::Brush brush{colours[pick(5)], pick(5) == 0 ? tk::BrushStyle::Clear : tk::BrushStyle::Solid};
    const Point p1{end(w), end(h)};
    const Point p2 = pick(20) == 0 ? p1 : Point{end(w), end(h)};
    // Shapes mostly inside the picture and of solid pens; a few across its edges or dotted (drawn by Qt
    // between stretches).
    const Point q = pick(1000) == 0 ? Point{pick(w + 20) - 10, pick(h + 20) - 10} : Point{5 + pick(w - 30), 8 + pick(h - 30)};
    const tk::Pen shapePen{pen.color, pen.width, pick(1000) == 0 ? tk::PenStyle::Dot : tk::PenStyle::Solid};
    for (tk::Canvas* c : {&a, &b}) {
      c->pen = kind < 32 ? pen : shapePen, c->brush = brush;
      if (kind < 32) {
        c->Line(p1.x, p1.y, p2.x, p2.y);
      } else if (kind < 34) {
        c->Ellipse(q.x, q.y, q.x + 4 + k % 9, q.y + 3 + k % 7);
      } else if (kind < 36) {
        c->Rectangle(q.x, q.y, q.x + 2 + k % 11, q.y + 5 + k % 4);
      } else if (kind < 38) {
        c->Polygon({q, {q.x + 6 + k % 3, q.y + 2}, {q.x + 3, q.y - 5 - k % 2}});
      } else if (kind < 39 && k % 8 == 0) {
        c->font.color = colours[k % 2];
        c->font.italic = k % 7 == 0;
        c->TextOut(q.x, q.y, "v" + std::to_string(k % 4));
      } else {
        c->FillRect(q.x, q.y, q.x + k % 30, q.y + k % 20);
      }
    }
  }
}

TEST(QtCanvasReference, FillsOfTheWholePictureInLongRunsAreThePlainPainterPictures) {
  // Lines, and fills at steps spread over a run of many steps (they fall into different pieces of the
  // run's classification): fills of the whole picture or beyond it, and fills one pixel short of it on
  // one side, the last of them at several places. The window's picture, and a new (white) bitmap's
  // drawn onto it, are those of the steps painted one after the other.
  struct Fill {
    int at, x1, y1, x2, y2;
  };
  const int w = 300, h = 200;
  const std::vector<std::vector<Fill>> cases = {
      {{500, 0, 0, w, h}, {9000, -5, -5, w + 5, h + 5}, {17000, 0, 0, w, h}},
      {{500, 0, 0, w, h}, {17000, 1, 0, w, h}},
      {{9000, 0, 0, w, h}, {19999, 0, 0, w, h - 1}},
      {{3000, 0, 1, w, h}, {12000, w, h, 0, 0}, {19000, 0, 0, w - 1, h}},
      {{19999, -1, 0, w, h}},
      {{10, 0, 0, w + 1, h - 1}},
  };
  for (int threads : {1, 4}) {
    tk::ScopedThreadCount count(threads);
    for (size_t c = 0; c < cases.size(); ++c) {
      SCOPED_TRACE(std::to_string(threads) + " threads, case " + std::to_string(c));
      QtPicture qt(w, h);
      PlainPicture plain(w, h);
      auto qb = qt.canvas.NewBitmap(w, h);
      auto pb = plain.canvas.NewBitmap(w, h);
      for (auto [first, second] : {std::pair<tk::Canvas*, tk::Canvas*>{&qt.canvas, &plain.canvas},
                                   {&qb->GetCanvas(), &pb->GetCanvas()}}) {
        std::mt19937 gen(unsigned(c + 1));
        auto pick = [&](int k) { return int(gen() % unsigned(k)); };
        size_t next = 0;
        for (int k = 0; k < 20000; ++k) {
          const tk::Pen pen{0x000000 + 0x3F * pick(4), 1, tk::PenStyle::Solid};
          const Point p{pick(w), pick(h)}, q{pick(w), pick(h)};
          const std::vector<Fill>& fills = cases[c];
          const bool fill = next < fills.size() && fills[next].at == k;
          for (tk::Canvas* canvas : {first, second}) {
            canvas->pen = pen;
            if (fill) {
              const Fill& f = fills[next];
              canvas->brush = {0x102030 * int(next + 1), tk::BrushStyle::Solid};
              canvas->FillRect(f.x1, f.y1, f.x2, f.y2);
            } else {
              canvas->Line(p.x, p.y, q.x, q.y);
            }
          }
          next += fill ? 1 : 0;
        }
      }
      qt.canvas.Draw(0, 0, *qb);
      plain.canvas.Draw(0, 0, *pb);
      qt.canvas.Flush();
      EXPECT_EQ(PixelsApart(qt.image, plain.image), 0);
    }
  }
}

TEST(QtCanvasReference, LongRunsPaintedByBandsOfRowsAreThePlainPainterPictures) {
  for (int threads : {1, 3, 8}) {
    tk::ScopedThreadCount count(threads);
    SCOPED_TRACE(threads);
    QtPicture qt(400, 300);
    PlainPicture plain(400, 300);
    for (int round = 0; round < 2; ++round) {
      std::mt19937 gen(unsigned(70 + threads));
      LongRuns(gen, qt.canvas, plain.canvas, 400, 300);
      qt.canvas.Flush();
      EXPECT_EQ(PixelsApart(qt.image, plain.image), 0);
    }
  }
}

// A random network with the vertex shapes, labels (some of two lines), partition and vector values,
// colours by description and partition, font sizes by partition, line labels and values, dotted and
// coloured lines of several widths and arrows; painted twice onto the same window.
// With many lines, most are of one relation without a label or value shown, so that long runs of lines
// and arrows form.
void PaintShapesAndLabels(tk::Surface& surface, unsigned seed, int lines = 300) {
  std::mt19937 gen(seed);
  auto pick = [&](int k) { return int(gen() % unsigned(k)); };
  testing::DrawRun t;
  const int n = 120;
  Network& net = t.AddNetwork(n);
  const char* shapes[] = {"box", "diamond", "triangle", "empty", "ellipse", ""};
  for (int v = 1; v <= n; ++v) {
    Vertex& x = *net.vd[size_t(v)];
    x.x = double(pick(1000)) / 1000, x.y = double(pick(1000)) / 1000, x.z = pick(5) == 0 ? 0.2 : 0.5;
    x.id = pick(8) == 0 ? "a\\nb" + std::to_string(v) : "v" + std::to_string(v);
    std::string d = shapes[pick(6)];
    if (pick(3) == 0) d += " ic Red";
    if (pick(3) == 0) d += " bc Blue";
    if (!d.empty()) x.opis = NewDescCell(d);
  }
  const int plain = lines > 300 ? 50 : 1;
  for (int k = 0; k < lines; ++k) {
    std::string label = pick(3 * plain) == 0 ? " l \"L" + std::to_string(k % 5) + "\"" : "";
    if (pick(6) == 0) label += " p Dots";
    if (pick(5 * plain) == 0) label += " c Green";
    const int relation = plain > 1 && pick(plain) != 0 ? 1 : 1 + pick(3);
    AddLine(net, 1 + pick(n), 1 + pick(n), 1, relation, double(pick(7) - 2), pick(2) == 0, label);
  }
  t.AddPartition([&] {
    std::vector<int> c;
    for (int v = 0; v < n; ++v) c.push_back(pick(5));
    return c;
  }());
  TForm8& f = t.f();
  f.DrawWithPartition = seed % 2 == 0;
  f.PartitionClasses1.SetChecked(seed % 3 == 0);
  if (seed % 2 == 1) {
    t.p.Partitions.ThirdPartition = t.p.Partitions.CurrentPartition;
    f.UseThirdPartitionforFontSize1.SetChecked(true);
  } else {
    t.p.Partitions.SecondPartition = t.p.Partitions.CurrentPartition;
    f.SecondPartitionforFont1.SetChecked(true);
  }
  f.DefinedonInputFile1.SetChecked(true);
  f.AsDefinedonInputFile1.SetChecked(true);
  f.withLabels1.SetChecked(seed % 3 == 1 && plain == 1);
  f.withValues1.SetChecked(seed % 3 == 2 && plain == 1);
  f.DifferentWidths2.SetChecked(seed % 4 == 3);
  f.SetSurface(&surface);
  f.MarkVerticesUsing = 10;  // no paint on the resizes
  f.SetClientWidth(320);
  f.SetClientHeight(240);
  f.MarkVerticesUsing = 1;
  t.p.state.LogFile.clear();
  DrawNetwork(t.p, 1, true);
  f.PaintOffScreen = seed % 2 == 0;  // the second time perhaps through a bitmap
  DrawNetwork(t.p, seed % 3 == 0 ? 2 : 1, true);
  f.SetSurface(nullptr);
}

TEST(QtCanvasReference, PaintedNetworksAreThePlainPainterPictures) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    QtPicture qt(320, 240);
    PlainPicture plain(320, 240);
    PaintShapesAndLabels(qt, seed);
    PaintShapesAndLabels(plain, seed);
    qt.canvas.Flush();
    EXPECT_EQ(PixelsApart(qt.image, plain.image), 0);
    EXPECT_GT(PaintedPixels(plain.image), 5000);  // the network was painted
  }
}

TEST(QtCanvasReference, PaintedNetworksOfManyLinesOnSeveralThreadsAreThePlainPainterPictures) {
  tk::ScopedThreadCount count(4);
  for (unsigned seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    QtPicture qt(320, 240);
    PlainPicture plain(320, 240);
    PaintShapesAndLabels(qt, seed, 6000);
    PaintShapesAndLabels(plain, seed, 6000);
    qt.canvas.Flush();
    EXPECT_EQ(PixelsApart(qt.image, plain.image), 0);
  }
}

}  // namespace
}  // namespace tulvo
