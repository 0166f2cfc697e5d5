#include "toolkit/qt/qt_canvas.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "toolkit/parallel.h"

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

// The painter of a picture clips to the whole picture: the same pixels, but Qt's raster engine draws
// thin lines several times faster with a clip rectangle than without one.
void ClipToPicture(QPainter& p, const QImage& picture) {
  p.setClipRect(QRectF(QPointF(0, 0), picture.deviceIndependentSize()));
}

// Whether the two fonts draw the same letters (the colour aside, which is the pen's).
bool SameFace(const FontSpec& a, const FontSpec& b) {
  return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
         a.strikeout == b.strikeout && a.name == b.name;
}

}  // namespace

// The glyphs of one font (at one pixels per inch) by text: each text is laid out once, then its glyph
// runs are drawn, which is what drawText does after laying the text out anew every time.
struct QtCanvas::FontTexts {
  // A text as drawn in this font.
  struct LaidText {
    int width = 0;         // the text's advance, by QFontMetrics
    bool laid = false;     // whether Lay was called
    bool runs = false;     // false: the text is drawn by drawText (see Lay)
    qreal lineAscent = 0;  // of the laid-out line; a fallback font of a character may raise it
    QList<QGlyphRun> glyphs;
  };
  // Lays the text out in the painter's font as drawText does (one line, the painter's direction) and
  // keeps its glyph runs; runs stays false where drawing the runs could differ from drawText: an
  // underlined or struck-out font (drawText draws those lines itself) and control characters.
  static void Lay(QPainter& p, const QString& s, LaidText& g);

  FontSpec font;
  int ppi = 0;
  int ascent = 0, height = 0;  // of the painter's font metrics
  std::unordered_map<std::string, LaidText> texts;
};

// The fonts' glyphs of a canvas and of the bitmaps it made. Bounded: beyond the limit texts are measured
// and drawn afresh every time, as without the cache.
struct QtCanvas::TextCache {
  static constexpr size_t kMaxTexts = 32768, kMaxFonts = 16;
  std::vector<std::shared_ptr<FontTexts>> fonts;  // the most recently taken last
  size_t texts = 0;
};

void QtCanvas::FontTexts::Lay(QPainter& p, const QString& s, LaidText& g) {
  const QFont& f = p.font();
  if (f.underline() || f.strikeOut() || f.overline()) return;
  for (QChar ch : s)
    if (ch.unicode() < 0x20 || ch.category() == QChar::Other_Control) return;
  QTextLayout layout(s, f, p.device());
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(p.layoutDirection());
  option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (!line.isValid()) {
    layout.endLayout();
    return;
  }
  line.setLineWidth(1e9);
  layout.endLayout();
  g.lineAscent = line.ascent();
  g.glyphs = layout.glyphRuns();
  g.runs = true;
}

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
  PaintRun();
  EndPainter();
}

void QtCanvas::EndPainter() {
  applied_ = nullptr;
  fontSet_ = false;
  fontTexts_.reset();
  if (own_) {
    own_->end();
    own_.reset();
  }
}

QPainter* QtCanvas::Active() {
  if (!run_.empty() && !paintingRun_) PaintRun();
  QPainter* p = external_;
  if (p == nullptr) {
    if (image_ == nullptr || image_->isNull()) return nullptr;
    if (!own_) {
      own_ = std::make_unique<QPainter>();
      if (!own_->begin(image_)) {
        own_.reset();
        return nullptr;
      }
      ClipToPicture(*own_, *image_);
    }
    p = own_.get();
  }
  // Pen and brush are set only when they differ from what this painter has: a paint of many small shapes
  // would otherwise spend most of its time making pens. A line leaves the brush as it is (it does not
  // use it), so that lines between filled shapes of one brush change nothing.
  if (p != applied_) {
    p->setRenderHint(QPainter::Antialiasing, false);
    penSet_ = brushSet_ = textPenSet_ = fontSet_ = false;
    applied_ = p;
  }
  return p;
}

QPainter* QtCanvas::Begin(bool withBrush) {
  QPainter* p = Active();
  if (p == nullptr) return nullptr;
  if (!penSet_ || !(pen == appliedPen_)) {
    // A pen of one pixel is drawn as Qt's cosmetic pen, which takes the raster engine's fast path.
    const bool thin = pen.width <= 1;
    QPen qpen(ToQColor(pen.color), thin ? 0 : pen.width, pen.style == PenStyle::Dot ? Qt::DotLine : Qt::SolidLine,
              thin ? Qt::FlatCap : Qt::RoundCap, Qt::RoundJoin);
    p->setPen(qpen);
    appliedPen_ = pen;
    penSet_ = true;
    textPenSet_ = false;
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
  if (Keeps()) {
    const QPoint ends[2] = {{from.x, from.y}, {to.x, to.y}};
    Keep(RunKind::Line, ends, 2);
    return;
  }
  // One call per line: Qt's list of thin lines in one call does not give quite the picture of the same
  // lines drawn one by one (single pixels differ).
  if (QPainter* p = Begin(false)) {
    p->drawLine(from.x, from.y, to.x, to.y);
    Changed();
  }
}

void QtCanvas::Polyline(const std::vector<Point>& points) {
  if (points.empty()) return;
  if (Keeps()) {
    Keep(RunKind::Polyline, points);
    return;
  }
  if (QPainter* p = Begin(false)) {
    p->drawPolyline(ToPolygon(points));
    Changed();
  }
}

void QtCanvas::Polygon(const std::vector<Point>& points) {
  if (points.empty()) return;
  if (Keeps()) {
    Keep(RunKind::Polygon, points);
    return;
  }
  if (QPainter* p = Begin()) {
    p->drawPolygon(ToPolygon(points), Qt::OddEvenFill);
    Changed();
  }
}

void QtCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  QRect r;
  if (!OutlineRect(x1, y1, x2, y2, r)) return;
  if (Keeps()) {
    Keep(RunKind::Ellipse, r);
    return;
  }
  if (QPainter* p = Begin()) {
    p->drawEllipse(r);
    Changed();
  }
}

void QtCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  QRect r;
  if (!OutlineRect(x1, y1, x2, y2, r)) return;
  if (Keeps()) {
    Keep(RunKind::Rectangle, r);
    return;
  }
  if (QPainter* p = Begin()) {
    p->drawRect(r);
    Changed();
  }
}

void QtCanvas::FillRect(int x1, int y1, int x2, int y2) {
  if (brush.style == BrushStyle::Clear) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (Keeps()) {
    Keep(RunKind::FillRect, QRect(x1, y1, x2 - x1, y2 - y1));
    return;
  }
  if (QPainter* p = Begin()) {
    p->fillRect(QRect(x1, y1, x2 - x1, y2 - y1), ToQColor(brush.color));
    Changed();
  }
}

QtCanvas::FontTexts& QtCanvas::CurrentFontTexts(QPainter& p) {
  if (fontSet_ && SameFace(font, appliedFont_) && pixelsPerInch == appliedPpi_ && fontTexts_) return *fontTexts_;
  p.setFont(PixelFont());
  appliedFont_ = font;
  appliedPpi_ = pixelsPerInch;
  fontSet_ = true;
  if (!texts_) texts_ = std::make_shared<TextCache>();
  auto& fonts = texts_->fonts;
  auto it = std::find_if(fonts.begin(), fonts.end(),
                         [&](const auto& t) { return SameFace(t->font, font) && t->ppi == pixelsPerInch; });
  std::shared_ptr<FontTexts> t;
  if (it != fonts.end()) {
    t = *it;
    fonts.erase(it);
  } else {
    if (fonts.size() >= TextCache::kMaxFonts) {
      texts_->texts -= fonts.front()->texts.size();
      fonts.erase(fonts.begin());
    }
    t = std::make_shared<FontTexts>();
    t->font = font;
    t->ppi = pixelsPerInch;
    const QFontMetrics fm = p.fontMetrics();
    t->ascent = fm.ascent();
    t->height = fm.height();
  }
  fonts.push_back(t);
  fontTexts_ = std::move(t);
  return *fontTexts_;
}

void QtCanvas::TextOut(int x, int y, const std::string& text) {
  QPainter* p = Active();
  if (p == nullptr) return;
  FontTexts& ft = CurrentFontTexts(*p);
  // A text is measured when first drawn and laid out when drawn again: a text drawn once costs what it
  // did without the glyphs kept.
  FontTexts::LaidText* g = nullptr;
  FontTexts::LaidText fresh;
  QString s;
  if (auto it = ft.texts.find(text); it != ft.texts.end()) {
    g = &it->second;
    if (!g->laid) {
      s = QString::fromUtf8(text.data(), qsizetype(text.size()));
      FontTexts::Lay(*p, s, *g);
      g->laid = true;
    }
  } else {
    s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    fresh.width = p->fontMetrics().horizontalAdvance(s);
    if (texts_->texts < TextCache::kMaxTexts) {
      ++texts_->texts;
      g = &ft.texts.emplace(text, std::move(fresh)).first->second;
    } else {
      g = &fresh;
    }
  }
  if (brush.style != BrushStyle::Clear) p->fillRect(QRect(x, y, g->width, ft.height), ToQColor(brush.color));
  if (!textPenSet_ || appliedTextColor_ != font.color) {
    p->setPen(ToQColor(font.color));
    appliedTextColor_ = font.color;
    textPenSet_ = true;
    penSet_ = false;  // the text's pen stands in the painter now
  }
  // Far outside the picture the text goes through drawText as ever: glyph positions are fixed-point.
  constexpr int kFar = 1 << 20;
  if (g->runs && std::abs(x) < kFar && std::abs(y) < kFar) {
    const QPointF at(x, y + ft.ascent - g->lineAscent);
    for (const QGlyphRun& run : g->glyphs) p->drawGlyphRun(at, run);
  } else {
    if (s.isNull()) s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    p->drawText(x, y + ft.ascent, s);
  }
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

// ---------------------------------------------------------------- runs of one-colour shapes

namespace {

// Shapes of a run below this many are drawn by the image's own painter; above it each thread takes at
// least kShapesPerThread of them.
constexpr size_t kParallelShapes = 1024, kShapesPerThread = 256;
// The layers of a run take at most this many bytes in all.
constexpr size_t kLayerBytes = size_t(64) << 20;
// A run is painted when it holds this many shapes or points, so that a paint of millions of lines does
// not keep them all.
constexpr size_t kRunShapes = size_t(1) << 20, kRunPoints = size_t(4) << 20;

bool OpaqueRgbFormat(QImage::Format f) {
  return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

// The layers of the last run painted, kept for the next run on a picture of their size: a layout's
// repaints go onto one new bitmap after the other, and fresh memory for each run costs more than its
// painting.
std::mutex layersLock;
std::vector<QImage> spareLayers;

std::vector<QImage> TakeLayers(size_t count, int w, int h, qreal ratio) {
  std::vector<QImage> layers;
  {
    std::lock_guard<std::mutex> lock(layersLock);
    layers.swap(spareLayers);
  }
  if (!layers.empty() && (layers.front().width() != w || layers.front().height() != h)) layers.clear();
  while (layers.size() < count) layers.emplace_back(w, h, QImage::Format_ARGB32_Premultiplied);
  for (QImage& m : layers) m.setDevicePixelRatio(ratio);
  return layers;
}

void GiveBackLayers(std::vector<QImage> layers) {
  std::lock_guard<std::mutex> lock(layersLock);
  spareLayers = std::move(layers);
}

}  // namespace

bool QtCanvas::Keeps() const {
  return external_ == nullptr && image_ != nullptr && !image_->isNull() && OpaqueRgbFormat(image_->format());
}

// The window hears of a change once a run: its repaint paints the run.
void QtCanvas::Keep(RunKind kind, const QPoint* points, size_t count) {
  if (run_.size() >= kRunShapes || runPoints_.size() + count > kRunPoints) PaintRun();
  if (run_.empty()) Changed();
  run_.push_back({kind, pen, brush, uint32_t(runPoints_.size()), uint32_t(count)});
  runPoints_.insert(runPoints_.end(), points, points + count);
}

void QtCanvas::Keep(RunKind kind, const std::vector<Point>& points) {
  if (run_.size() >= kRunShapes || runPoints_.size() + points.size() > kRunPoints) PaintRun();
  if (run_.empty()) Changed();
  run_.push_back({kind, pen, brush, uint32_t(runPoints_.size()), uint32_t(points.size())});
  for (const Point& pt : points) runPoints_.emplace_back(pt.x, pt.y);
}

void QtCanvas::Keep(RunKind kind, const QRect& r) {
  const QPoint corner[2] = {r.topLeft(), {r.width(), r.height()}};
  Keep(kind, corner, 2);
}

void QtCanvas::PaintShapes(QPainter& p, size_t from, size_t to) {
  bool penMade = false, brushMade = false;
  Pen madePen;
  Brush madeBrush;
  auto usePen = [&](const Pen& pen) {
    if (penMade && pen == madePen) return;
    const bool thin = pen.width <= 1;
    p.setPen(QPen(ToQColor(pen.color), thin ? 0 : pen.width, pen.style == PenStyle::Dot ? Qt::DotLine : Qt::SolidLine,
                  thin ? Qt::FlatCap : Qt::RoundCap, Qt::RoundJoin));
    madePen = pen;
    penMade = true;
  };
  auto useBrush = [&](const Brush& brush) {
    if (brushMade && brush == madeBrush) return;
    if (brush.style == BrushStyle::Clear) p.setBrush(Qt::NoBrush);
    else p.setBrush(ToQColor(brush.color));
    madeBrush = brush;
    brushMade = true;
  };
  for (size_t k = from; k < to; ++k) {
    const RunShape& s = run_[k];
    if (s.kind != RunKind::FillRect) usePen(s.pen);
    if (UsesBrush(s.kind)) useBrush(s.brush);
    PaintShape(p, s);
  }
}

bool QtCanvas::UsesBrush(RunKind kind) {
  return kind == RunKind::Polygon || kind == RunKind::Ellipse || kind == RunKind::Rectangle;
}

void QtCanvas::PaintShape(QPainter& p, const RunShape& s) const {
  const QPoint* at = runPoints_.data() + s.first;
  auto rect = [at] { return QRect(at[0], QSize(at[1].x(), at[1].y())); };
  switch (s.kind) {
    case RunKind::Line: p.drawLine(at[0], at[1]); break;
    case RunKind::Polyline: p.drawPolyline(at, int(s.count)); break;
    case RunKind::Polygon: p.drawPolygon(at, int(s.count), Qt::OddEvenFill); break;
    case RunKind::Ellipse: p.drawEllipse(rect()); break;
    case RunKind::Rectangle: p.drawRect(rect()); break;
    case RunKind::FillRect: p.fillRect(rect(), ToQColor(s.brush.color)); break;
  }
}

void QtCanvas::PaintRun() {
  if (run_.empty()) return;
  const size_t shapes = run_.size();
  const size_t w = image_ != nullptr ? size_t(image_->width()) : 0, h = image_ != nullptr ? size_t(image_->height()) : 0;
  int threads = 1;
  if (shapes >= kParallelShapes && w > 0 && h > 0)
    threads = int(std::min({size_t(ThreadCount()), shapes / kShapesPerThread, kLayerBytes / (w * h * 4)}));
  if (threads < 2) {
    // The image's painter draws them one by one, each with its pen and brush, as when they were drawn.
    const Pen userPen = pen;
    const Brush userBrush = brush;
    paintingRun_ = true;
    for (const RunShape& s : run_) {
      pen = s.pen;
      brush = s.brush;
      QPainter* p = Begin(s.kind != RunKind::Line && s.kind != RunKind::Polyline);
      if (p == nullptr) break;
      PaintShape(*p, s);
    }
    paintingRun_ = false;
    pen = userPen;
    brush = userBrush;
    run_.clear();
    runPoints_.clear();
    return;
  }
  // Each thread paints a stretch of the run, in order, onto a clear layer of the image's size; a pixel
  // then takes its colour from the layer of the latest stretch that painted it. Every pixel a shape
  // paints takes an opaque colour of its pen or brush, whatever was there before (no antialiasing, no
  // blending), so that this is the picture of the shapes painted one after the other. The image's
  // painter is closed meanwhile.
  EndPainter();
  std::vector<QImage> layers = TakeLayers(size_t(threads), int(w), int(h), image_->devicePixelRatio());
  RunTasks(threads, [&](int t) {
    QImage& m = layers[size_t(t)];
    m.fill(Qt::transparent);
    QPainter p(&m);
    p.setRenderHint(QPainter::Antialiasing, false);
    ClipToPicture(p, m);
    PaintShapes(p, PartBegin(shapes, threads, t), PartBegin(shapes, threads, t + 1));
  });
  std::vector<const uchar*> layerBits(static_cast<size_t>(threads));
  std::vector<qsizetype> layerLine(static_cast<size_t>(threads));
  for (int t = 0; t < threads; ++t) {
    layerBits[size_t(t)] = std::as_const(layers[size_t(t)]).constBits();
    layerLine[size_t(t)] = layers[size_t(t)].bytesPerLine();
  }
  uchar* bits = image_->bits();
  const qsizetype line = image_->bytesPerLine();
  RunTasks(threads, [&](int t) {
    for (size_t y = PartBegin(h, threads, t), end = PartBegin(h, threads, t + 1); y < end; ++y) {
      auto* out = reinterpret_cast<uint32_t*>(bits + qsizetype(y) * line);
      // Layer after layer, so that the latest stretch's pixels stay.
      for (int k = 0; k < threads; ++k) {
        const auto* in = reinterpret_cast<const uint32_t*>(layerBits[size_t(k)] + qsizetype(y) * layerLine[size_t(k)]);
        for (size_t x = 0; x < w; ++x) out[x] = in[x] != 0 ? in[x] : out[x];
      }
    }
  });
  GiveBackLayers(std::move(layers));
  run_.clear();
  runPoints_.clear();
}

std::unique_ptr<Bitmap> QtCanvas::NewBitmap(int width, int height) {
  auto b = std::make_unique<QtBitmap>(width, height, pixelsPerInch);
  if (!texts_) texts_ = std::make_shared<TextCache>();
  b->canvas_.texts_ = texts_;
  return b;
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
