#include "toolkit/qt/qt_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

namespace tulvo::tk {

QColor ToQColor(int color) {
  const unsigned c = unsigned(color);
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

int FromQColor(const QColor& c) { return c.red() | c.green() << 8 | c.blue() << 16; }

QFont ToQFont(const FontSpec& f) {
  QFont q(QString::fromStdString(f.name));
  q.setPointSize(std::max(1, f.size));
  q.setBold(f.bold);
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  q.setStrikeOut(f.strikeout);
  return q;
}

namespace {

QPolygon ToPolygon(const std::vector<Point>& points) {
  QPolygon poly(int(points.size()));
  for (size_t i = 0; i < points.size(); ++i) poly.setPoint(int(i), points[i].x, points[i].y);
  return poly;
}

// The rectangle whose outline covers x1 .. x2 - 1 and y1 .. y2 - 1 (a QRect of width w outlines w + 1
// pixels with a one-pixel pen); empty when the corners give no area.
bool OutlineRect(int x1, int y1, int x2, int y2, QRect& r) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x2 - x1 < 1 || y2 - y1 < 1) return false;
  r = QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
  return true;
}

}  // namespace

QtCanvas::QtCanvas(QImage* image) { SetImage(image); }

QtCanvas::~QtCanvas() { Flush(); }

void QtCanvas::SetImage(QImage* image) {
  Flush();
  image_ = image;
  if (image_ != nullptr && !image_->isNull()) pixelsPerInch = image_->logicalDpiY();
}

void QtCanvas::SetPainter(QPainter* painter) {
  Flush();
  applied_ = nullptr;
  external_ = painter;
}

void QtCanvas::Flush() {
  applied_ = nullptr;
  fontSet_ = false;
  if (own_) {
    own_->end();
    own_.reset();
  }
}

QPainter* QtCanvas::Begin(bool withBrush) {
  QPainter* p = external_;
  if (p == nullptr) {
    if (image_ == nullptr || image_->isNull()) return nullptr;
    if (!own_) {
      own_ = std::make_unique<QPainter>();
      if (!own_->begin(image_)) {
        own_.reset();
        return nullptr;
      }
    }
    p = own_.get();
  }
  // Pen and brush are set only when they differ from what this painter has: a paint of many small shapes
  // would otherwise spend most of its time making pens. A line leaves the brush as it is (it does not
  // use it), so that lines between filled shapes of one brush change nothing.
  if (p != applied_) {
    p->setRenderHint(QPainter::Antialiasing, false);
    penSet_ = brushSet_ = false;
    applied_ = p;
  }
  if (!penSet_ || !(pen == appliedPen_)) {
    // A pen of one pixel is drawn as Qt's cosmetic pen, which takes the raster engine's fast path.
    const bool thin = pen.width <= 1;
    QPen qpen(ToQColor(pen.color), thin ? 0 : pen.width, pen.style == PenStyle::Dot ? Qt::DotLine : Qt::SolidLine,
              thin ? Qt::FlatCap : Qt::RoundCap, Qt::RoundJoin);
    p->setPen(qpen);
    appliedPen_ = pen;
    penSet_ = true;
  }
  if (withBrush && (!brushSet_ || !(brush == appliedBrush_))) {
    if (brush.style == BrushStyle::Clear)
      p->setBrush(Qt::NoBrush);
    else
      p->setBrush(ToQColor(brush.color));
    appliedBrush_ = brush;
    brushSet_ = true;
  }
  return p;
}

QFont QtCanvas::PixelFont() const {
  QFont q = ToQFont(font);
  q.setPixelSize(std::max(1, int(std::lround(double(font.size) * pixelsPerInch / 72.0))));
  return q;
}

void QtCanvas::DoLine(Point from, Point to) {
  if (QPainter* p = Begin(false)) {
    p->drawLine(from.x, from.y, to.x, to.y);
    Changed();
  }
}

void QtCanvas::Polyline(const std::vector<Point>& points) {
  if (points.empty()) return;
  if (QPainter* p = Begin(false)) {
    p->drawPolyline(ToPolygon(points));
    Changed();
  }
}

void QtCanvas::Polygon(const std::vector<Point>& points) {
  if (points.empty()) return;
  if (QPainter* p = Begin()) {
    p->drawPolygon(ToPolygon(points), Qt::OddEvenFill);
    Changed();
  }
}

void QtCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  QRect r;
  if (!OutlineRect(x1, y1, x2, y2, r)) return;
  if (QPainter* p = Begin()) {
    p->drawEllipse(r);
    Changed();
  }
}

void QtCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  QRect r;
  if (!OutlineRect(x1, y1, x2, y2, r)) return;
  if (QPainter* p = Begin()) {
    p->drawRect(r);
    Changed();
  }
}

void QtCanvas::FillRect(int x1, int y1, int x2, int y2) {
  if (brush.style == BrushStyle::Clear) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (QPainter* p = Begin()) {
    p->fillRect(QRect(x1, y1, x2 - x1, y2 - y1), ToQColor(brush.color));
    Changed();
  }
}

void QtCanvas::TextOut(int x, int y, const std::string& text) {
  QPainter* p = Begin();
  if (p == nullptr) return;
  const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
  if (!(font == appliedFont_) || pixelsPerInch != appliedPpi_ || !fontSet_) {
    p->setFont(PixelFont());
    appliedFont_ = font;
    appliedPpi_ = pixelsPerInch;
    fontSet_ = true;
  }
  const QFontMetrics fm = p->fontMetrics();
  if (brush.style != BrushStyle::Clear)
    p->fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), ToQColor(brush.color));
  p->setPen(ToQColor(font.color));
  penSet_ = false;  // the text's pen stands in the painter now
  p->drawText(x, y + fm.ascent(), s);
  Changed();
}

Extent QtCanvas::TextExtent(const std::string& text) {
  const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
  const QFont f = PixelFont();
  QPaintDevice* device = external_ != nullptr ? external_->device()
                         : (image_ != nullptr && !image_->isNull() ? image_ : nullptr);
  const QFontMetrics fm = device != nullptr ? QFontMetrics(f, device) : QFontMetrics(f);
  return {fm.horizontalAdvance(s), fm.height()};
}

void QtCanvas::Draw(int x, int y, Bitmap& bitmap) {
  auto* b = dynamic_cast<QtBitmap*>(&bitmap);
  if (b == nullptr || &b->GetCanvas() == this) return;
  const QImage& picture = b->Image();
  if (QPainter* p = Begin()) {
    p->drawImage(x, y, picture);
    Changed();
  }
}

std::unique_ptr<Bitmap> QtCanvas::NewBitmap(int width, int height) {
  return std::make_unique<QtBitmap>(width, height, pixelsPerInch);
}

namespace {

// The picture of the last bitmap that went, kept for the next bitmap of its size: the off-screen
// repaints of a layout make one bitmap of the window's size after the other, and fresh memory for each
// costs more than painting it white.
std::mutex spareLock;
QImage spare;

QImage BitmapPicture(int width, int height) {
  {
    std::lock_guard<std::mutex> lock(spareLock);
    if (!spare.isNull() && spare.width() == width && spare.height() == height) return std::exchange(spare, QImage());
  }
  return QImage(width, height, QImage::Format_RGB32);
}

}  // namespace

QtBitmap::QtBitmap(int width, int height, int pixelsPerInch)
    : image_(BitmapPicture(std::max(0, width), std::max(0, height))) {
  if (!image_.isNull()) {
    const int perMetre = int(std::lround(pixelsPerInch / 0.0254));
    image_.setDotsPerMeterX(perMetre);
    image_.setDotsPerMeterY(perMetre);
    image_.fill(Qt::white);
  }
  canvas_.SetImage(&image_);
  canvas_.pixelsPerInch = pixelsPerInch;
}

QtBitmap::~QtBitmap() {
  canvas_.SetImage(nullptr);
  if (image_.isNull() || !image_.isDetached()) return;
  std::lock_guard<std::mutex> lock(spareLock);
  spare = std::move(image_);
}

bool QtBitmap::SaveBmp(const std::string& path) {
  canvas_.Flush();
  if (image_.isNull()) return false;
  return image_.save(QString::fromUtf8(path.data(), qsizetype(path.size())), "BMP");
}

QtImageSurface::QtImageSurface(const Form& form) : form_(form) {}
QtImageSurface::~QtImageSurface() = default;

Canvas& QtImageSurface::ClientCanvas() {
  const QSize want(std::max(1, form_.ClientWidth()), std::max(1, form_.ClientHeight()));
  if (image_.size() != want) {
    canvas_.Flush();
    QImage next(want, QImage::Format_RGB32);
    next.fill(Qt::white);
    image_ = std::move(next);
    canvas_.SetImage(&image_);
    canvas_.pixelsPerInch = 96;
  }
  return canvas_;
}

}  // namespace tulvo::tk
