#include "toolkit/qt/qt_canvas.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "toolkit/deferred.h"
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

// The RGB32 pixel of a colour number (red in the low byte), as QColor's rgb() gives it.
inline uint32_t Rgb32(int color) {
  const uint32_t c = uint32_t(color);
  return 0xFF000000u | (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
}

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

// Far outside the picture a text goes through drawText: glyph positions are fixed-point.
constexpr int kFarText = 1 << 20;
// A run is painted when it holds this many shapes or points, so that a paint of millions of lines does
// not keep them all.
constexpr size_t kRunShapes = size_t(1) << 20, kRunPoints = size_t(4) << 20;
// The room of runs of up to this many steps is kept from one to the next.
constexpr size_t kKeptRoom = size_t(1) << 18;
// Runs are painted into the pixels of pictures up to this size a side (the fixed-point steps of a line
// stay within 32 bits).
constexpr int kComposedSide = 16384;

bool OpaqueRgbFormat(QImage::Format f) {
  return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

// Whether the two fonts draw the same letters (the colour aside, which is the pen's).
bool SameFace(const FontSpec& a, const FontSpec& b) {
  return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
         a.strikeout == b.strikeout && a.name == b.name;
}

}  // namespace

// A text as drawn in one font.
struct QtCanvas::LaidText {
  int width = 0;         // the text's advance, by QFontMetrics; -1 until measured
  bool laid = false;     // whether Lay was called
  bool runs = false;     // false: the text is drawn by drawText (see Lay)
  qreal lineAscent = 0;  // of the laid-out line; a fallback font of a character may raise it
  QList<QGlyphRun> glyphs;
  // Its pixels on an opaque box, by the colours of the text and of the box; no sprite where some pixel
  // beside the box takes part of the colour of what is under it.
  struct Picture {
    int text, box;
    std::shared_ptr<const compose::Sprite> sprite;
  };
  std::vector<Picture> pictures;
};

// The glyphs of one font (at one pixels per inch) by text: each text is laid out once, then its glyph
// runs are drawn, which is what drawText does after laying the text out anew every time.
struct QtCanvas::FontTexts {
  // Lays the text out in the painter's font as drawText does (one line, the painter's direction) and
  // keeps its glyph runs; runs stays false where drawing the runs could differ from drawText: an
  // underlined or struck-out font (drawText draws those lines itself) and control characters. Gives the
  // line's advance (0 without runs).
  static qreal Lay(QPainter& p, const QString& s, LaidText& g);

  FontSpec font;
  int ppi = 0;
  int ascent = 0, height = 0;  // of the painter's font metrics
  std::unordered_map<std::string, LaidText> texts;
};

// What tells one shape's sprite from another's: kind, pen colour, brush, the number of points and the
// points from the top left of the shape's box (an ellipse's or rectangle's width and height); shapes of
// up to four points.
struct QtCanvas::SpriteKey {
  static constexpr int kPoints = 4;
  std::array<int32_t, 4 + 2 * kPoints> v{};
  bool operator==(const SpriteKey&) const = default;
  struct Hash {
    size_t operator()(const SpriteKey& k) const {
      uint64_t h = 1469598103934665603u;
      for (int32_t x : k.v) h = (h ^ uint32_t(x)) * 1099511628211u;
      return size_t(h ^ (h >> 29));
    }
  };
};

// The sprites of the shapes drawn, kept for the next paint: a layout's repaints draw the same vertices
// and arrows again and again.
struct QtCanvas::ShapeSprites {
  std::unordered_map<SpriteKey, std::shared_ptr<const compose::Sprite>, SpriteKey::Hash> sprites;
  size_t pixels = 0;
};

// The fonts' glyphs of a canvas and of the bitmaps it made, and the sprites of their texts and shapes.
// Bounded: beyond the limits texts are measured and drawn afresh every time, as without the cache, and
// shapes are drawn by Qt or their sprites made afresh.
struct QtCanvas::TextCache {
  static constexpr size_t kMaxTexts = 32768, kMaxFonts = 16;
  static constexpr size_t kMaxSpritePixels = size_t(8) << 20;  // 32 MB for texts, as much for shapes
  std::vector<std::shared_ptr<FontTexts>> fonts;  // the most recently taken last
  size_t texts = 0;
  size_t textPixels = 0;
  ShapeSprites shapes;
  // The room of the last run's operations, for the next run (a layout paints one bitmap after another).
  std::vector<compose::Op> ops;
  std::vector<uint8_t> how;
  std::vector<SpriteKey> keys;
  size_t runShapes = 0, runPoints = 0;  // of the last run painted
  // The room of the last run painted, for the next run of any of these canvases: a layout's repaints
  // each keep a run on a new bitmap, and fresh memory for it costs more than the shapes' copying.
  Shapes spareRun;
  RunPoints spareRunPoints;
};

qreal QtCanvas::FontTexts::Lay(QPainter& p, const QString& s, LaidText& g) {
  const QFont& f = p.font();
  if (f.underline() || f.strikeOut() || f.overline()) return 0;
  for (QChar ch : s)
    if (ch.unicode() < 0x20 || ch.category() == QChar::Other_Control) return 0;
  QTextLayout layout(s, f, p.device());
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(p.layoutDirection());
  option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
  layout.setTextOption(option);
  // The shaping of the line is kept for its glyph runs: without it endLayout lets it go and glyphRuns
  // shapes the text a second time.
  layout.setCacheEnabled(true);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (!line.isValid()) {
    layout.endLayout();
    return 0;
  }
  line.setLineWidth(1e9);
  layout.endLayout();
  g.lineAscent = line.ascent();
  // The layout's runs are the line's, those of one font joined: a line of one run is its own.
  g.glyphs = line.glyphRuns();
  if (g.glyphs.size() > 1) g.glyphs = layout.glyphRuns();
  g.runs = true;
  return line.horizontalAdvance();
}

QtCanvas::QtCanvas(QImage* image) { SetImage(image); }

QtCanvas::~QtCanvas() { Flush(); }

void QtCanvas::SetImage(QImage* image) {
  Flush();
  image_ = image;
  if (image_ != nullptr && !image_->isNull()) pixelsPerInch = image_->logicalDpiY();
  Target();
}

void QtCanvas::SetPainter(QPainter* painter) {
  Flush();
  applied_ = nullptr;
  external_ = painter;
  Target();
}

void QtCanvas::Target() {
  keeps_ = external_ == nullptr && image_ != nullptr && !image_->isNull() && OpaqueRgbFormat(image_->format());
  composes_ = keeps_ && image_->format() == QImage::Format_RGB32 && image_->width() <= kComposedSide &&
              image_->height() <= kComposedSide;
}

void QtCanvas::Flush() {
  PaintRun();
  PayFill();
  EndPainter();
  Target();  // the picture may have been replaced in place
}

void QtCanvas::PayFill() {
  if (!owesFill_) return;
  owesFill_ = false;
  if (image_ == nullptr || image_->isNull() || external_ != nullptr) return;
  EndPainter();
  image_->fill(ToQColor(owedColour_));
}

void QtCanvas::Abandon() {
  run_.clear();
  runPoints_.clear();
  runTexts_.clear();
  owesFill_ = false;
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
      if (!paintingRun_) PayFill();  // a run pays it itself, unless it covers the picture anyway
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
      for (const auto& [words, g] : fonts.front()->texts)
        for (const LaidText::Picture& pic : g.pictures)
          if (pic.sprite) texts_->textPixels -= pic.sprite->pixels.size();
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
  if (Composes()) {
    if (run_.size() >= kRunShapes || runPoints_.size() + 1 > kRunPoints) PaintRun();
    if (run_.empty()) StartRun();
    run_.push_back({RunKind::Text, pen, brush, uint32_t(runPoints_.size()), uint32_t(runTexts_.size())});
    runPoints_.emplace_back(x, y);
    runTexts_.push_back({text, font, pixelsPerInch});
    return;
  }
  QPainter* p = Active();
  if (p == nullptr) return;
  DrawText(*p, x, y, text);
  Changed();
}

void QtCanvas::DrawText(QPainter& painter, int x, int y, const std::string& text) {
  QPainter* p = &painter;
  FontTexts& ft = CurrentFontTexts(*p);
  // A text is measured when first drawn and laid out when drawn again: a text drawn once costs what it
  // did without the glyphs kept.
  LaidText* g = nullptr;
  LaidText fresh;
  QString s;
  if (auto it = ft.texts.find(text); it != ft.texts.end()) {
    g = &it->second;
    if (!g->laid) {
      s = QString::fromUtf8(text.data(), qsizetype(text.size()));
      if (g->width < 0) g->width = p->fontMetrics().horizontalAdvance(s);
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
  if (g->runs && std::abs(x) < kFarText && std::abs(y) < kFarText) {
    const QPointF at(x, y + ft.ascent - g->lineAscent);
    for (const QGlyphRun& run : g->glyphs) p->drawGlyphRun(at, run);
  } else {
    if (s.isNull()) s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    p->drawText(x, y + ft.ascent, s);
  }
}

Extent QtCanvas::TextExtent(const std::string& text) {
  const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
  const QFont f = PixelFont();
  QPaintDevice* device = external_ != nullptr ? external_->device()
                         : (image_ != nullptr && !image_->isNull() ? image_ : nullptr);
  const QFontMetrics fm = device != nullptr ? QFontMetrics(f, device) : QFontMetrics(f);
  return {fm.horizontalAdvance(s), fm.height()};
}

QtCanvas::Taken QtCanvas::Take(const DeferredCanvas& kept, RunShape* shapes, QPoint* points, KeptText* texts,
                               uint32_t pointBase, uint32_t textBase, int ppi) {
  Taken n;
  const Point* const from = kept.Points().data();
  auto keep = [&](const DeferredCanvas::Op& op, RunKind kind, uint32_t count) {
    shapes[n.shapes++] = {kind, op.pen, op.brush, pointBase + uint32_t(n.points), count};
  };
  for (const DeferredCanvas::Op& op : kept.Ops()) {
    const Point* at = from + op.first;
    switch (op.kind) {
      case DeferredCanvas::Kind::Line:
      case DeferredCanvas::Kind::Polyline:
      case DeferredCanvas::Kind::Polygon:
        if (op.count == 0) break;
        keep(op,
             op.kind == DeferredCanvas::Kind::Line       ? RunKind::Line
             : op.kind == DeferredCanvas::Kind::Polyline ? RunKind::Polyline
                                                         : RunKind::Polygon,
             op.count);
        for (uint32_t i = 0; i < op.count; ++i) points[n.points++] = QPoint(at[i].x, at[i].y);
        break;
      case DeferredCanvas::Kind::Ellipse:
      case DeferredCanvas::Kind::Rectangle: {
        QRect r;
        if (!OutlineRect(at[0].x, at[0].y, at[1].x, at[1].y, r)) break;
        keep(op, op.kind == DeferredCanvas::Kind::Ellipse ? RunKind::Ellipse : RunKind::Rectangle, 2);
        points[n.points++] = r.topLeft();
        points[n.points++] = QPoint(r.width(), r.height());
        break;
      }
      case DeferredCanvas::Kind::FillRect: {
        if (op.brush.style == BrushStyle::Clear) break;
        const int x1 = std::min(at[0].x, at[1].x), x2 = std::max(at[0].x, at[1].x);
        const int y1 = std::min(at[0].y, at[1].y), y2 = std::max(at[0].y, at[1].y);
        keep(op, RunKind::FillRect, 2);
        points[n.points++] = QPoint(x1, y1);
        points[n.points++] = QPoint(x2 - x1, y2 - y1);
        break;
      }
      case DeferredCanvas::Kind::Text:
        keep(op, RunKind::Text, textBase + uint32_t(n.texts));
        points[n.points++] = QPoint(at[0].x, at[0].y);
        texts[n.texts++] = {kept.Texts()[op.text], kept.Fonts()[op.font], ppi};
        break;
    }
  }
  return n;
}

void QtCanvas::DrawDeferred(const DeferredCanvas& kept) { DrawDeferredAll(&kept, 1); }

void QtCanvas::DrawDeferredAll(const DeferredCanvas* kept, size_t count) {
  if (count == 0) return;
  size_t ops = 0, points = 0;
  for (size_t i = 0; i < count; ++i) ops += kept[i].Ops().size(), points += kept[i].Points().size();
  auto fits = [&] { return run_.size() + ops <= kRunShapes && runPoints_.size() + points <= kRunPoints; };
  if (Composes() && !fits()) {
    // Too many for the run at once: each in turn, the run painted between them when it is full.
    if (count > 1) {
      for (size_t i = 0; i < count; ++i) DrawDeferredAll(kept + i, 1);
      return;
    }
    PaintRun();
  }
  if (!Composes() || !fits()) {
    for (size_t i = 0; i < count; ++i) Canvas::DrawDeferred(kept[i]);
    return;
  }
  // What each drawing operation would keep, as it keeps it, each canvas by itself: its shapes and
  // points go where they would go if it left none of its operations out (a shape of no points or no
  // area, a fill with a clear brush), and those it left out are closed up afterwards. Every text is
  // kept, so the texts go where they stay.
  if (ops > 0 && run_.empty()) StartRun();
  std::vector<Taken> room(count + 1), taken(count);
  room[0] = {run_.size(), runPoints_.size(), runTexts_.size()};
  for (size_t i = 0; i < count; ++i)
    room[i + 1] = {room[i].shapes + kept[i].Ops().size(), room[i].points + kept[i].Points().size(),
                   room[i].texts + kept[i].Texts().size()};
  run_.resize(room[count].shapes);
  runPoints_.resize(room[count].points);
  runTexts_.resize(room[count].texts);
  constexpr size_t kParallelOps = 16384;
  const int threads = ops < kParallelOps ? 1 : int(std::min<size_t>(size_t(ThreadCount()), count));
  const int ppi = pixelsPerInch;
  RunTasksPulled(int(count), threads, [&](int i) {
    const Taken& at = room[size_t(i)];
    taken[size_t(i)] = Take(kept[i], run_.data() + at.shapes, runPoints_.data() + at.points,
                            runTexts_.data() + at.texts, uint32_t(at.points), uint32_t(at.texts), ppi);
  });
  size_t shapes = room[0].shapes, keptPoints = room[0].points;
  for (size_t i = 0; i < count; ++i) {
    const Taken &at = room[i], &t = taken[i];
    if (shapes != at.shapes || keptPoints != at.points) {
      const uint32_t back = uint32_t(at.points - keptPoints);
      for (size_t k = 0; k < t.shapes; ++k) {
        RunShape s = run_[at.shapes + k];
        s.first -= back;
        run_[shapes + k] = s;
      }
      std::copy(runPoints_.begin() + qsizetype(at.points), runPoints_.begin() + qsizetype(at.points + t.points),
                runPoints_.begin() + qsizetype(keptPoints));
    }
    shapes += t.shapes;
    keptPoints += t.points;
  }
  run_.resize(shapes);
  runPoints_.resize(keptPoints);
  const DeferredCanvas& last = kept[count - 1];
  pen = last.pen;
  brush = last.brush;
  font = last.font;
  PlacePen(last.PenPosition());
}

void QtCanvas::Draw(int x, int y, Bitmap& bitmap) { DrawBitmap(x, y, bitmap, false); }

void QtCanvas::DrawAndFree(int x, int y, std::unique_ptr<Bitmap> bitmap) {
  if (bitmap) DrawBitmap(x, y, *bitmap, true);
}

void QtCanvas::DrawBitmap(int x, int y, Bitmap& bitmap, bool going) {
  auto* b = dynamic_cast<QtBitmap*>(&bitmap);
  if (b == nullptr || &b->GetCanvas() == this) return;
  // A bitmap of this picture's size drawn over all of it, that nothing was painted into yet but its
  // colour and its kept run: that colour over this picture, then a copy of its run in this one's (the
  // same pixels, and the bitmap's picture need not be painted at all).
  QtCanvas& from = b->canvas_;
  if (x == 0 && y == 0 && Composes() && from.owesFill_ && from.external_ == nullptr && from.Composes() &&
      b->image_.size() == image_->size() && b->image_.dotsPerMeterX() == image_->dotsPerMeterX() &&
      b->image_.dotsPerMeterY() == image_->dotsPerMeterY()) {
    if (going && run_.empty()) {
      // Nothing kept here: this picture owes the bitmap's colour and keeps its run, as the bitmap would
      // have painted them.
      Changed();
      run_.swap(from.run_);
      runPoints_.swap(from.runPoints_);
      runTexts_.swap(from.runTexts_);
      owesFill_ = true;
      owedColour_ = from.owedColour_;
      from.Abandon();
      return;
    }
    if (run_.size() + from.run_.size() + 1 > kRunShapes || runPoints_.size() + from.runPoints_.size() + 2 > kRunPoints)
      PaintRun();
    if (run_.size() + from.run_.size() + 1 <= kRunShapes && runPoints_.size() + from.runPoints_.size() + 2 <= kRunPoints) {
      const Brush userBrush = brush;
      brush = Brush{from.owedColour_, BrushStyle::Solid};
      Keep(RunKind::FillRect, QRect(0, 0, image_->width(), image_->height()));
      brush = userBrush;
      const uint32_t points = uint32_t(runPoints_.size()), texts = uint32_t(runTexts_.size());
      for (RunShape s : from.run_) {
        s.first += points;
        if (s.kind == RunKind::Text) s.count += texts;
        run_.push_back(s);
      }
      runPoints_.insert(runPoints_.end(), from.runPoints_.begin(), from.runPoints_.end());
      runTexts_.insert(runTexts_.end(), from.runTexts_.begin(), from.runTexts_.end());
      return;
    }
  }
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


void QtCanvas::StartRun() {
  Changed();
  // A picture painted again and again (a layout's repaints onto one new bitmap after another) has runs
  // of about the size of the last one.
  if (texts_ && run_.capacity() < texts_->runShapes) {
    if (texts_->spareRun.capacity() > run_.capacity()) {
      run_.swap(texts_->spareRun);
      runPoints_.swap(texts_->spareRunPoints);
      texts_->spareRun.clear();
      texts_->spareRunPoints.clear();
    }
    run_.reserve(texts_->runShapes);
    runPoints_.reserve(texts_->runPoints);
  }
}

// The window hears of a change once a run: its repaint paints the run.
void QtCanvas::Keep(RunKind kind, const QPoint* points, size_t count) {
  if (run_.size() >= kRunShapes || runPoints_.size() + count > kRunPoints) PaintRun();
  if (run_.empty()) StartRun();
  run_.push_back({kind, pen, brush, uint32_t(runPoints_.size()), uint32_t(count)});
  runPoints_.insert(runPoints_.end(), points, points + count);
}

void QtCanvas::Keep(RunKind kind, const std::vector<Point>& points) {
  if (run_.size() >= kRunShapes || runPoints_.size() + points.size() > kRunPoints) PaintRun();
  if (run_.empty()) StartRun();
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
    case RunKind::Text: break;
  }
}

void QtCanvas::PaintRun() {
  if (run_.empty()) return;
  ComposeRun();
  run_.clear();
  runPoints_.clear();
  runTexts_.clear();
  if (texts_ && run_.capacity() <= kKeptRoom && runPoints_.capacity() <= 4 * kKeptRoom &&
      run_.capacity() > texts_->spareRun.capacity()) {
    run_.swap(texts_->spareRun);
    runPoints_.swap(texts_->spareRunPoints);
  }
}

void QtCanvas::PaintShapeRun(size_t from, size_t to) {
  const size_t shapes = to - from;
  if (shapes == 0) return;
  const size_t w = image_ != nullptr ? size_t(image_->width()) : 0, h = image_ != nullptr ? size_t(image_->height()) : 0;
  int threads = 1;
  if (shapes >= kParallelShapes && w > 0 && h > 0)
    threads = int(std::min({size_t(ThreadCount()), shapes / kShapesPerThread, kLayerBytes / (w * h * 4)}));
  if (threads < 2) {
    // The image's painter draws them one by one, each with its pen and brush, as when they were drawn.
    const Pen userPen = pen;
    const Brush userBrush = brush;
    const bool was = paintingRun_;
    paintingRun_ = true;
    for (size_t k = from; k < to; ++k) {
      const RunShape& s = run_[k];
      pen = s.pen;
      brush = s.brush;
      QPainter* p = Begin(s.kind != RunKind::Line && s.kind != RunKind::Polyline);
      if (p == nullptr) break;
      PaintShape(*p, s);
    }
    paintingRun_ = was;
    pen = userPen;
    brush = userBrush;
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
    PaintShapes(p, from + PartBegin(shapes, threads, t), from + PartBegin(shapes, threads, t + 1));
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
}

// ---------------------------------------------------------------- runs painted into the pixels

namespace {

// A shape is made a sprite when its box is at most this many pixels a side.
constexpr int kSpriteSide = 256;
// The room around a shape on the scratch picture where its sprite is drawn.
constexpr int kSpritePad = 2;

}  // namespace

// A text whose sprite is to be made: the text laid out in its font, the colours of the text and of its
// box, and the steps of the run that draw it.
struct QtCanvas::TextWant {
  std::shared_ptr<FontTexts> ft;  // holds the font's texts while the sprite is made
  LaidText* g;
  const std::string* text;  // the key of g
  bool measure;             // g is new: its width is measured with its sprite
  FontSpec font;
  int ppi;
  int box;
  std::vector<size_t> steps;
  std::shared_ptr<const compose::Sprite> sprite;
  int width = 0;  // g's width, when measured
};

void QtCanvas::MakeTextSprites(std::vector<TextWant>& wants) {
  TextCache& cache = *texts_;
  // On this thread only: Qt's fonts are each thread's own, and those of other threads, with their
  // fallback fonts, are never let go. A new text is measured here too, as TextOut measures it.
  MakeTextSpritesOf(wants.data(), wants.data() + wants.size(), image_->dotsPerMeterX(), image_->dotsPerMeterY());
  for (TextWant& t : wants) {
    if (t.measure) t.g->width = t.width;
    if (t.sprite) cache.textPixels += t.sprite->pixels.size();
    t.g->pictures.push_back({t.font.color & 0xFFFFFF, t.box, t.sprite});
  }
}

void QtCanvas::MakeTextSpritesOf(TextWant* first, TextWant* last, int dpmX, int dpmY) {
  constexpr uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu;
  constexpr int kBatchRows = 2048;
  // Each text on its box twice, side by side in a cell of its own: on black and on white. A pixel beside
  // the box that shows either background was left alone; one that is the same on both took the text's
  // colour whole; any other took part of the colour under it, and the text then has no sprite. The
  // cells lie one under the other, as many as fit, drawn by one painter.
  QImage scratch;
  std::vector<uint32_t> blacks, whites;  // rows of the two backgrounds
  std::vector<LaidText> laid(size_t(last - first));
  {
    // The fonts' measures and layouts, with a painter's font on a picture of the target's resolution.
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(dpmX);
    probe.setDotsPerMeterY(dpmY);
    QPainter q(&probe);
    const FontSpec* set = nullptr;
    int setPpi = 0;
    for (TextWant* t = first; t != last; ++t) {
      if (set == nullptr || !SameFace(*set, t->font) || setPpi != t->ppi) {
        QFont f = ToQFont(t->font);
        f.setPixelSize(std::max(1, int(std::lround(double(t->font.size) * t->ppi / 72.0))));
        q.setFont(f);
        set = &t->font, setPpi = t->ppi;
      }
      const QString s = QString::fromUtf8(t->text->data(), qsizetype(t->text->size()));
      LaidText& g = laid[size_t(t - first)];
      // The laid-out line's advance, rounded, is what QFontMetrics measures (the same shaping, summed in
      // the same fixed point), without shaping the text a second time.
      const qreal advance = FontTexts::Lay(q, s, g);
      g.width = t->measure ? (g.runs ? qRound(advance) : q.fontMetrics().horizontalAdvance(s)) : t->g->width;
      t->width = g.width;
    }
  }
  auto cellOf = [&](const TextWant* t, int& bw, int& bh, int& margin) {
    bw = std::max(0, laid[size_t(t - first)].width), bh = t->ft->height, margin = std::max(8, bh);
  };
  for (TextWant* from = first; from != last;) {
    TextWant* to = from;
    int rows = 0, width = 0;
    while (to != last) {
      int bw, bh, margin;
      cellOf(to, bw, bh, margin);
      const int ch = bh + 2 * margin;
      if (to > from && rows + ch > kBatchRows) break;
      rows += ch, width = std::max(width, bw + 2 * margin);
      ++to;
    }
    if (scratch.width() < 2 * width || scratch.height() < rows)
      scratch = QImage(std::max(2 * width, scratch.width()), std::max(rows, scratch.height()), QImage::Format_RGB32);
    scratch.setDotsPerMeterX(dpmX);
    scratch.setDotsPerMeterY(dpmY);
    for (int r = 0; r < rows; ++r) {
      auto* row = reinterpret_cast<uint32_t*>(scratch.scanLine(r));
      std::fill(row, row + width, kBlack);
      std::fill(row + width, row + 2 * width, kWhite);
    }
    {
      QPainter q(&scratch);
      q.setRenderHint(QPainter::Antialiasing, false);
      ClipToPicture(q, scratch);
      int top = 0;
      for (TextWant* t = from; t != to; ++t) {
        const LaidText& g = laid[size_t(t - first)];
        int bw, bh, margin;
        cellOf(t, bw, bh, margin);
        if (g.runs) {
          q.setPen(ToQColor(t->font.color));
          for (int side = 0; side < 2; ++side) {
            const int x = side * width + margin, y = top + margin;
            q.fillRect(QRect(x, y, bw, bh), ToQColor(t->box));
            const QPointF at(x, y + t->ft->ascent - g.lineAscent);
            for (const QGlyphRun& run : g.glyphs) q.drawGlyphRun(at, run);
          }
        }
        top += bh + 2 * margin;
      }
    }
    int top = 0;
    for (TextWant* t = from; t != to; ++t) {
      int bw, bh, margin;
      cellOf(t, bw, bh, margin);
      const int cw = bw + 2 * margin, ch = bh + 2 * margin;
      auto inBox = [&](int r, int c) { return c >= margin && c < margin + bw && r >= margin && r < margin + bh; };
      // A text that drawText draws otherwise has no sprite.
      bool whole = laid[size_t(t - first)].runs;
      int left = cw, right = -1, up = ch, down = -1;
      if (blacks.size() < size_t(cw)) blacks.assign(size_t(cw), kBlack), whites.assign(size_t(cw), kWhite);
      // Whether the pixels [c0, c1) of the row show both backgrounds.
      auto untouched = [&](const uint32_t* row, int c0, int c1) {
        const size_t bytes = size_t(c1 - c0) * 4;
        return std::memcmp(row + c0, blacks.data(), bytes) == 0 && std::memcmp(row + width + c0, whites.data(), bytes) == 0;
      };
      for (int r = 0; r < ch && whole; ++r) {
        const auto* row = reinterpret_cast<const uint32_t*>(std::as_const(scratch).constScanLine(top + r));
        // Most rows are the backgrounds beside the box and the box's pixels alike on both: those are
        // passed whole, the others pixel by pixel.
        if (r < margin || r >= margin + bh || bw == 0) {
          if (untouched(row, 0, cw)) continue;
        } else if (untouched(row, 0, margin) && untouched(row, margin + bw, cw) &&
                   std::memcmp(row + margin, row + width + margin, size_t(bw) * 4) == 0) {
          left = std::min(left, margin), right = std::max(right, margin + bw - 1);
          up = std::min(up, r), down = std::max(down, r);
          continue;
        }
        for (int c = 0; c < cw; ++c) {
          const uint32_t a = row[c], b = row[c + width];
          if (!inBox(r, c) && a == kBlack && b == kWhite) continue;
          if (a != b || r == 0 || c == 0 || r == ch - 1 || c == cw - 1) {
            whole = false;
            break;
          }
          left = std::min(left, c), right = std::max(right, c), up = std::min(up, r), down = std::max(down, r);
        }
      }
      if (whole) {
        auto sprite = std::make_shared<compose::Sprite>();
        if (right >= left) {
          sprite->left = left - margin, sprite->top = up - margin;
          sprite->width = right - left + 1, sprite->height = down - up + 1;
          sprite->pixels.assign(size_t(sprite->width) * size_t(sprite->height), 0);
          for (int r = up; r <= down; ++r) {
            const auto* row = reinterpret_cast<const uint32_t*>(std::as_const(scratch).constScanLine(top + r));
            uint32_t* out = sprite->pixels.data() + size_t(r - up) * size_t(sprite->width);
            for (int c = left; c <= right; ++c)
              if (inBox(r, c) || row[c] != kBlack || row[c + width] != kWhite) out[c - left] = row[c] | 0xFF000000u;
          }
        }
        sprite->MakeSpans();
        t->sprite = std::move(sprite);
      }
      top += ch;
    }
    from = to;
  }
}

void QtCanvas::ComposeRun() {
  const int w = image_->width(), h = image_->height();
  if (!texts_) texts_ = std::make_shared<TextCache>();
  TextCache& cache = *texts_;
  const Pen userPen = pen;
  const Brush userBrush = brush;
  const FontSpec userFont = font;
  const int userPpi = pixelsPerInch;
  const bool composes = Composes();
  paintingRun_ = true;
  // The picture's pixels, taken with no painter open: a copy of the picture shared elsewhere is made
  // here, before a painter draws into the pixels.
  EndPainter();
  uchar* const bits = composes ? image_->bits() : nullptr;
  const qsizetype stride = image_->bytesPerLine();
  // Sprites go from the cache only between runs, so that the operations may point into it.
  if (cache.shapes.pixels > TextCache::kMaxSpritePixels) {
    cache.shapes.sprites.clear();
    cache.shapes.pixels = 0;
  }
  // What each step of the run is: how 0, drawn by Qt in its turn; 1, an operation (a Fill of no area
  // when it paints nothing); 2, a shape whose sprite is still to be made (keys holds its key); 3, the
  // same for a shape of more points than a key holds; 4, a text, still to be looked at.
  //
  // A text whose sprite a font's texts hold already is found with the lines and shapes: the fonts kept
  // now are held until the run is painted, and only read meanwhile.
  const std::vector<std::shared_ptr<FontTexts>> fontsNow = cache.fonts;
  const size_t n = run_.size();
  std::vector<compose::Op> ops = std::move(cache.ops);
  std::vector<uint8_t> how = std::move(cache.how);
  std::vector<SpriteKey> keys = std::move(cache.keys);
  ops.resize(n);
  how.assign(n, 0);
  keys.resize(n);
  // The texts of a run mostly share one font: the font a text was last found in is looked at first.
  auto classify = [&](size_t k, const FontTexts*& lastFound) {
    const RunShape& s = run_[k];
    const QPoint* at = runPoints_.data() + s.first;
    compose::Op& op = ops[k];
    op = compose::Op{};
    const bool thin = s.pen.width <= 1;
    switch (s.kind) {
      case RunKind::Line:
        if (!thin) return;
        how[k] = 1;
        if (compose::MakeLine(at[0].x(), at[0].y(), at[1].x(), at[1].y(), w, h, s.pen.style == PenStyle::Dot,
                              op.line)) {
          op.kind = compose::Op::Stroke;
          op.colour = Rgb32(s.pen.color);
        }
        return;
      case RunKind::FillRect: {
        const int64_t x1 = at[0].x(), y1 = at[0].y();
        const int64_t x2 = x1 + at[1].x(), y2 = y1 + at[1].y();
        op.colour = Rgb32(s.brush.color);
        op.x = int(std::clamp<int64_t>(x1, -1, w + 1)), op.y = int(std::clamp<int64_t>(y1, -1, h + 1));
        op.right = int(std::clamp<int64_t>(x2, -1, w + 1)), op.bottom = int(std::clamp<int64_t>(y2, -1, h + 1));
        how[k] = 1;
        return;
      }
      case RunKind::Ellipse:
      case RunKind::Rectangle:
      case RunKind::Polygon:
      case RunKind::Polyline: {
        if (!thin || s.pen.style != PenStyle::Solid) return;
        // The shape's box: its pixels lie in it (an ellipse's and a rectangle's pen covers their width
        // and height plus one).
        const bool boxed = s.kind == RunKind::Ellipse || s.kind == RunKind::Rectangle;
        int64_t left, top, right, bottom;
        if (boxed) {
          left = at[0].x(), top = at[0].y();
          right = left + at[1].x() + 1, bottom = top + at[1].y() + 1;
        } else {
          left = right = at[0].x(), top = bottom = at[0].y();
          for (uint32_t i = 1; i < s.count; ++i) {
            left = std::min<int64_t>(left, at[i].x()), right = std::max<int64_t>(right, at[i].x());
            top = std::min<int64_t>(top, at[i].y()), bottom = std::max<int64_t>(bottom, at[i].y());
          }
        }
        // Only a shape wholly inside the picture: Qt cuts one that is not, and a cut changes its pixels
        // (the stroker moves the ends of a cut line off whole pixels, and joins the cut outline of a
        // rectangle otherwise; an ellipse's outline may even stray beyond the cut).
        if (left < 0 || top < 0 || right >= w || bottom >= h) return;
        if (right - left >= kSpriteSide || bottom - top >= kSpriteSide) return;
        op.kind = compose::Op::Stamp;
        op.x = int(left), op.y = int(top);
        const uint32_t points = boxed ? 1 : s.count;
        if (points > uint32_t(SpriteKey::kPoints)) {
          how[k] = 3;
          return;
        }
        // Written to keys only for a shape whose sprite is still to be made: most are found.
        SpriteKey key;
        key.v[0] = int(s.kind);
        key.v[1] = s.pen.color & 0xFFFFFF;
        key.v[2] = s.brush.style == BrushStyle::Clear ? -1 : s.brush.color & 0xFFFFFF;
        key.v[3] = int(points);
        const QPoint* from = boxed ? at + 1 : at;
        const int dx = boxed ? 0 : int(left), dy = boxed ? 0 : int(top);
        for (uint32_t i = 0; i < points; ++i) key.v[4 + 2 * i] = from[i].x() - dx, key.v[5 + 2 * i] = from[i].y() - dy;
        if (auto it = cache.shapes.sprites.find(key); it != cache.shapes.sprites.end()) {
          op.sprite = it->second.get();
          how[k] = 1;
        } else {
          keys[k] = key;
          how[k] = 2;
        }
        return;
      }
      case RunKind::Text: {
        how[k] = 4;
        const KeptText& kt = runTexts_[s.count];
        const int x = at[0].x(), y = at[0].y();
        if (s.brush.style == BrushStyle::Clear || std::abs(x) >= kFarText || std::abs(y) >= kFarText) return;
        const FontTexts* ft = lastFound;
        if (ft == nullptr || !SameFace(ft->font, kt.font) || ft->ppi != kt.ppi) {
          ft = nullptr;
          for (const auto& t : fontsNow)
            if (SameFace(t->font, kt.font) && t->ppi == kt.ppi) ft = t.get();
          if (ft == nullptr) return;
          lastFound = ft;
        }
        const auto it = ft->texts.find(kt.text);
        if (it == ft->texts.end()) return;
        const LaidText& g = it->second;
        if (g.laid && !g.runs) {
          how[k] = 0;
          return;
        }
        const int textColour = kt.font.color & 0xFFFFFF, boxColour = s.brush.color & 0xFFFFFF;
        const LaidText::Picture* known = nullptr;
        for (const LaidText::Picture& pic : g.pictures)
          if (pic.text == textColour && pic.box == boxColour) known = &pic;
        if (known == nullptr) return;
        if (known->sprite == nullptr) {
          how[k] = 0;
          return;
        }
        op.kind = compose::Op::Stamp;
        op.x = x, op.y = y;
        op.sprite = known->sprite.get();
        how[k] = 1;
        return;
      }
    }
  };
  // An opaque fill of the whole picture hides all that went before it: the last such step of each
  // chunk, one past it (0: none); and whether the chunk holds a step still to be looked at below (a
  // repaint mostly has none).
  std::vector<size_t> covers;
  std::vector<char> later;
  const int classifiers = n < 16384 ? 1 : ThreadCount();
  const int chunks = composes ? int(std::min<size_t>(size_t(classifiers) * 16, (n + 1023) / 1024)) : 0;
  if (composes) {
    // The lines, the shapes and the texts met before on several threads (the cache is only read); the
    // other texts afterwards here, where their fonts are. The texts mostly come together (the labels
    // after the lines), so the chunks are small enough to share them out.
    covers.assign(size_t(chunks), 0);
    later.assign(size_t(chunks), 0);
    RunTasksPulled(chunks, classifiers, [&](int c) {
      const FontTexts* lastFound = nullptr;
      size_t cover = 0;
      bool more = false;
      for (size_t k = PartBegin(n, chunks, c), e = PartBegin(n, chunks, c + 1); k < e; ++k) {
        classify(k, lastFound);
        const compose::Op& op = ops[k];
        if (run_[k].kind == RunKind::FillRect && op.x <= 0 && op.y <= 0 && op.right >= w && op.bottom >= h)
          cover = k + 1;
        more |= how[k] >= 2;
      }
      covers[size_t(c)] = cover;
      later[size_t(c)] = more;
    });
  }
  // Sprites this run makes and does not keep, and the shapes whose sprite is still to be made, each kind
  // once.
  std::vector<std::shared_ptr<const compose::Sprite>> held;
  struct Wanted {
    size_t first;  // the first step that wants it
    bool keyed;    // kept in the cache by its key
    std::vector<size_t> steps;
    compose::Sprite sprite;
    bool whole = false;
  };
  std::vector<Wanted> wanted;
  std::unordered_map<SpriteKey, size_t, SpriteKey::Hash> wantedAt;
  std::vector<TextWant> textWants;
  std::map<std::tuple<const LaidText*, int, int>, size_t> textWantAt;
  // The fonts whose texts' sprites the run uses: more fonts than the cache keeps may pass.
  std::vector<std::shared_ptr<FontTexts>> fontsHeld;
  const FontSpec* lastFont = nullptr;  // the font of fontsHeld.back(), at lastPpi
  int lastPpi = 0;
  // The chunks with no step to be looked at are passed whole.
  for (int c = 0; c < chunks; ++c) {
    if (!later[size_t(c)]) continue;
    for (size_t k = PartBegin(n, chunks, c), e = PartBegin(n, chunks, c + 1); k < e; ++k) {
      if (how[k] == 2 || how[k] == 3) {
        size_t at = wanted.size();
        if (how[k] == 2) {
          auto [it, fresh] = wantedAt.emplace(keys[k], wanted.size());
          at = it->second;
          if (fresh) wanted.push_back({k, true, {}, {}, false});
        } else {
          wanted.push_back({k, false, {}, {}, false});
        }
        wanted[at].steps.push_back(k);
        how[k] = 1;  // for now; a shape whose sprite cannot be made is drawn by Qt
        continue;
      }
      if (how[k] != 4) continue;
      how[k] = 0;
      const RunShape& s = run_[k];
      const KeptText& kt = runTexts_[s.count];
      const int x = runPoints_[s.first].x(), y = runPoints_[s.first].y();
      if (s.brush.style == BrushStyle::Clear || std::abs(x) >= kFarText || std::abs(y) >= kFarText) continue;
      // The texts of a run mostly share one font: its glyphs are looked up again only when it changes.
      QPainter* p = nullptr;
      if (lastFont == nullptr || !SameFace(kt.font, *lastFont) || kt.ppi != lastPpi) {
        font = kt.font;
        pixelsPerInch = kt.ppi;
        p = Active();
        if (p == nullptr) continue;
        CurrentFontTexts(*p);
        if (fontsHeld.empty() || fontsHeld.back() != fontTexts_) fontsHeld.push_back(fontTexts_);
        lastFont = &kt.font, lastPpi = kt.ppi;
      }
      font.color = kt.font.color;
      FontTexts& ft = *fontsHeld.back();
      // A text met for the first time is measured with its sprite, which is made with the others.
      auto it = ft.texts.find(kt.text);
      if (it == ft.texts.end()) {
        if (cache.texts >= TextCache::kMaxTexts || cache.textPixels > TextCache::kMaxSpritePixels) continue;
        ++cache.texts;
        it = ft.texts.emplace(kt.text, LaidText{}).first;
        it->second.width = -1;
      }
      LaidText& g = it->second;
      if (g.laid && !g.runs) continue;
      compose::Op& op = ops[k];
      op.kind = compose::Op::Stamp;
      op.x = x, op.y = y;
      const int textColour = font.color & 0xFFFFFF, boxColour = s.brush.color & 0xFFFFFF;
      const LaidText::Picture* known = nullptr;
      for (const LaidText::Picture& pic : g.pictures)
        if (pic.text == textColour && pic.box == boxColour) known = &pic;
      if (known != nullptr) {
        if (known->sprite == nullptr) continue;
        op.sprite = known->sprite.get();
        how[k] = 1;
        continue;
      }
      if (cache.textPixels > TextCache::kMaxSpritePixels) continue;
      auto [at, fresh] = textWantAt.emplace(std::make_tuple(&g, textColour, boxColour), textWants.size());
      if (fresh) textWants.push_back({fontsHeld.back(), &g, &it->first, g.width < 0, font, pixelsPerInch, boxColour, {}, nullptr});
      textWants[at->second].steps.push_back(k);
      how[k] = 1;  // for now; a text whose sprite cannot be made is drawn by Qt
    }
  }
  if (!textWants.empty()) {
    MakeTextSprites(textWants);
    for (const TextWant& t : textWants)
      for (size_t k : t.steps) {
        if (t.sprite == nullptr) how[k] = 0;
        else ops[k].sprite = t.sprite.get();
      }
  }
  // The shapes' sprites, each drawn once on a scratch picture of its own thread.
  if (!wanted.empty()) {
    const int threads = wanted.size() < 64 ? 1 : ThreadCount();
    const int chunks = int(std::min<size_t>(wanted.size(), size_t(threads) * 8));
    RunTasksPulled(chunks, threads, [&](int c) {
      const int side = kSpriteSide + 2 * kSpritePad + 2;
      QImage scratch(side, side, QImage::Format_ARGB32_Premultiplied);
      uchar* sbits = scratch.bits();
      const qsizetype line = scratch.bytesPerLine();
      QPainter q(&scratch);
      q.setRenderHint(QPainter::Antialiasing, false);
      ClipToPicture(q, scratch);
      std::vector<QPoint> moved;
      for (size_t i = PartBegin(wanted.size(), chunks, c), e = PartBegin(wanted.size(), chunks, c + 1); i < e; ++i) {
        Wanted& want = wanted[i];
        const RunShape& s = run_[want.first];
        const QPoint* at = runPoints_.data() + s.first;
        const compose::Op& op = ops[want.first];
        // The shape moved so that its box's top left lies at (pad, pad).
        moved.clear();
        int right = 0, bottom = 0;
        if (s.kind == RunKind::Ellipse || s.kind == RunKind::Rectangle) {
          right = at[1].x() + 1, bottom = at[1].y() + 1;
        } else {
          for (uint32_t j = 0; j < s.count; ++j) {
            moved.emplace_back(at[j].x() - op.x + kSpritePad, at[j].y() - op.y + kSpritePad);
            right = std::max(right, at[j].x() - op.x), bottom = std::max(bottom, at[j].y() - op.y);
          }
        }
        const int cw = right + 2 * kSpritePad + 2, ch = bottom + 2 * kSpritePad + 2;
        for (int r = 0; r < ch; ++r) std::memset(sbits + qsizetype(r) * line, 0, size_t(cw) * 4);
        q.setPen(QPen(ToQColor(s.pen.color), 0, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        if (s.brush.style == BrushStyle::Clear) q.setBrush(Qt::NoBrush);
        else q.setBrush(ToQColor(s.brush.color));
        const QRect box(QPoint(kSpritePad, kSpritePad), QSize(at[1].x(), at[1].y()));
        switch (s.kind) {
          case RunKind::Ellipse: q.drawEllipse(box); break;
          case RunKind::Rectangle: q.drawRect(box); break;
          case RunKind::Polygon: q.drawPolygon(moved.data(), int(moved.size()), Qt::OddEvenFill); break;
          case RunKind::Polyline: q.drawPolyline(moved.data(), int(moved.size())); break;
          default: break;
        }
        want.sprite = compose::SpriteOf(scratch, 0, 0, cw, ch, kSpritePad, kSpritePad);
        // A sprite that reaches the scratch picture's edge may have lost pixels beyond it.
        const compose::Sprite& sp = want.sprite;
        want.whole = sp.width == 0 || (sp.left > -kSpritePad && sp.top > -kSpritePad &&
                                       sp.left + sp.width < cw - kSpritePad && sp.top + sp.height < ch - kSpritePad);
      }
    });
    for (Wanted& want : wanted) {
      if (!want.whole) {
        for (size_t k : want.steps) how[k] = 0;
        continue;
      }
      auto sprite = std::make_shared<const compose::Sprite>(std::move(want.sprite));
      for (size_t k : want.steps) ops[k].sprite = sprite.get();
      if (want.keyed) {
        cache.shapes.pixels += sprite->pixels.size();
        cache.shapes.sprites.emplace(keys[want.first], std::move(sprite));
      } else {
        held.push_back(std::move(sprite));
      }
    }
  }
  // The painting begins at the last opaque fill of the whole picture (a fill is an operation whatever
  // comes after its classification).
  size_t start = 0;
  for (size_t cover : covers) start = std::max(start, cover);
  if (start > 0) {
    --start;
    owesFill_ = false;
  }
  PayFill();
  // In order: the operations a stretch at a time, each other step by Qt between them.
  const int threads = ThreadCount();
  for (size_t k = start; k < n;) {
    if (how[k] != 0) {
      size_t e = k + 1;
      while (e < n && how[e] != 0) ++e;
      compose::Paint(bits, stride, w, h, ops.data() + k, e - k, threads);
      k = e;
      continue;
    }
    const RunShape& s = run_[k];
    if (s.kind == RunKind::Text) {
      const KeptText& kt = runTexts_[s.count];
      font = kt.font;
      pixelsPerInch = kt.ppi;
      brush = s.brush;
      if (QPainter* p = Active()) DrawText(*p, runPoints_[s.first].x(), runPoints_[s.first].y(), kt.text);
      ++k;
      continue;
    }
    size_t e = k + 1;
    while (e < n && how[e] == 0 && run_[e].kind != RunKind::Text) ++e;
    PaintShapeRun(k, e);
    k = e;
  }
  paintingRun_ = false;
  pen = userPen;
  brush = userBrush;
  font = userFont;
  pixelsPerInch = userPpi;
  // The room of a run of up to a few hundred thousand steps is kept for the next (about 30 MB).
  if (ops.capacity() <= kKeptRoom) {
    cache.ops = std::move(ops);
    cache.how = std::move(how);
    cache.keys = std::move(keys);
  }
  cache.runShapes = std::min(n, kKeptRoom);
  cache.runPoints = std::min(runPoints_.size(), 4 * kKeptRoom);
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
  }
  canvas_.SetImage(&image_);
  canvas_.pixelsPerInch = pixelsPerInch;
  // White, once its pixels are first wanted.
  canvas_.owesFill_ = !image_.isNull();
  canvas_.owedColour_ = 0xFFFFFF;
}

QtBitmap::~QtBitmap() {
  canvas_.Abandon();  // nobody sees the picture any more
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
