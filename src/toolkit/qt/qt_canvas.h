// The canvas and the off-screen bitmap on QPainter.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/canvas.h"
#include "toolkit/qt/qt_compose.h"

class QPainter;
class QPaintDevice;

namespace tulvo::tk {

// Colour numbers have red in the low byte; the high byte is ignored.
QColor ToQColor(int color);
int FromQColor(const QColor& c);
// The font of a widget: name, size in points, style (the colour is the widget's text colour).
QFont ToQFont(const FontSpec& f);

// Draws into an image, or with a painter that is active during a paint event. On an image the painter is
// opened with the first operation and kept open until Flush(), so that many small shapes cost little;
// whoever reads the image (to show or save it) flushes first. Shapes are drawn without antialiasing, as
// on the Windows canvas the drawing code expects.
//
// The glyphs of the texts drawn are kept by font, shared with the bitmaps this canvas makes (all drawn on
// one thread), so that a repaint of the same labels does not lay them out again.
//
// On an image, lines and shapes are kept until a bitmap is drawn or the image is read, and on an RGB32
// image of up to 16384 pixels a side the texts too; the run is then painted at once (see PaintRun), to
// the picture of the same shapes and texts drawn one after the other.
class QtCanvas : public Canvas {
 public:
  QtCanvas() = default;  // no target: drawing does nothing until one is set
  explicit QtCanvas(QImage* image);
  ~QtCanvas() override;
  QtCanvas(const QtCanvas&) = delete;
  QtCanvas& operator=(const QtCanvas&) = delete;

  // Draws into this image from now on (nullptr: nowhere); the pen, brush and font stay.
  void SetImage(QImage* image);
  // Draws with this active painter until it is set back to nullptr.
  void SetPainter(QPainter* painter);
  // Ends the painter on the image so that the image can be read or replaced.
  void Flush();
  // Called when something is drawn (a window schedules its repaint): after each text or bitmap, and once
  // for each run of kept shapes, which the repaint's Flush() paints.
  void SetOnChange(std::function<void()> f) { onChange_ = std::move(f); }

  void Polyline(const std::vector<Point>& points) override;
  void Polygon(const std::vector<Point>& points) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void FillRect(int x1, int y1, int x2, int y2) override;
  void TextOut(int x, int y, const std::string& text) override;
  Extent TextExtent(const std::string& text) override;
  void Draw(int x, int y, Bitmap& bitmap) override;
  // A bitmap of this picture's size whose run was all it got goes over all of it with its run taken
  // here, not copied.
  void DrawAndFree(int x, int y, std::unique_ptr<Bitmap> bitmap) override;
  // On an image whose runs are painted into its pixels, takes all that was kept into the run at once.
  void DrawDeferred(const DeferredCanvas& kept) override;
  // As DrawDeferred of each in turn; many shapes are taken into the run on several threads.
  void DrawDeferredAll(const DeferredCanvas* kept, size_t count) override;
  std::unique_ptr<Bitmap> NewBitmap(int width, int height) override;

 protected:
  void DoLine(Point from, Point to) override;

 private:
  friend class QtBitmap;  // a new bitmap owes its white
  struct TextCache;
  struct FontTexts;
  struct LaidText;

  // A shape of the kept run, with the pen and brush it was given: its points are runPoints_[first, first +
  // count); those of an ellipse or a rectangle are its QRect's top left corner and (width, height). A
  // text's place is runPoints_[first], its words and font runTexts_[count].
  enum class RunKind : uint8_t { Line, Polyline, Polygon, Ellipse, Rectangle, FillRect, Text };
  struct RunShape {
    RunKind kind;
    Pen pen;
    Brush brush;
    uint32_t first, count;
  };
  struct KeptText {
    std::string text;
    FontSpec font;
    int ppi;
  };
  struct SpriteKey;
  struct ShapeSprites;

  // What the deferred canvas kept, as each drawing operation would keep it, written from shapes, points
  // and texts on (with the point and text numbers counted from pointBase and textBase, the texts of the
  // pixels per inch ppi); room for all its operations, points and texts. Gives what it wrote.
  struct Taken {
    size_t shapes = 0, points = 0, texts = 0;
  };
  static Taken Take(const DeferredCanvas& kept, RunShape* shapes, QPoint* points, KeptText* texts, uint32_t pointBase,
                    uint32_t textBase, int ppi);

  // Whether a shape may join the run: on an image only.
  bool Keeps() const { return keeps_; }
  // Whether texts join it too, and the run is painted straight into the picture's pixels.
  bool Composes() const { return composes_; }
  // Finds the two for the picture now in use.
  void Target();
  // A run begins: the window hears of it, and the room of the last run is taken.
  void StartRun();
  void Keep(RunKind kind, const QPoint* points, size_t count);
  void Keep(RunKind kind, const std::vector<Point>& points);
  void Keep(RunKind kind, const QRect& r);
  // Draws the kept run and empties it.
  void PaintRun();
  // The run on an RGB32 picture: its shapes and texts as pixels (qt_compose.h), each that cannot be so
  // drawn by Qt in its turn.
  void ComposeRun();
  // Shapes [from, to) of the run (no text): on several threads onto layers of the picture when they are
  // many, else one by one through the picture's painter.
  void PaintShapeRun(size_t from, size_t to);
  // Draws shapes [from, to) of the run with the painter p, pen and brush made for each as Begin makes
  // them.
  void PaintShapes(QPainter& p, size_t from, size_t to);
  // Draws the shape with the painter's pen and brush.
  void PaintShape(QPainter& p, const RunShape& s) const;
  static bool UsesBrush(RunKind kind);
  // The bitmap's picture at (x, y); with going, the bitmap is not read again.
  void DrawBitmap(int x, int y, Bitmap& bitmap, bool going);
  // Makes the sprites of kept texts, all at once, measures the new ones and gives them their sprites; a
  // text whose pixels depend on what is under it gets none.
  struct TextWant;
  void MakeTextSprites(std::vector<TextWant>& wants);
  // Those of wants [first, last), each laid out afresh, for a picture of that resolution.
  static void MakeTextSpritesOf(TextWant* first, TextWant* last, int dotsPerMeterX, int dotsPerMeterY);
  // The text in the canvas's font (set on p) and brush, as TextOut draws it at once.
  void DrawText(QPainter& p, int x, int y, const std::string& text);
  void EndPainter();
  // Fills the picture with the colour it owes (a new bitmap's white), if it owes one.
  void PayFill();
  // Forgets the kept run and the owed colour: the picture is going.
  void Abandon();

  // The active painter (nothing applied to it), or nullptr.
  QPainter* Active();
  // The active painter with the pen (and with withBrush also the brush) applied, or nullptr.
  QPainter* Begin(bool withBrush = true);
  // The glyphs of the current font, with that font set on the painter.
  FontTexts& CurrentFontTexts(QPainter& p);
  QFont PixelFont() const;
  void Changed() {
    if (onChange_) onChange_();
  }

  QImage* image_ = nullptr;
  std::unique_ptr<QPainter> own_;  // open on image_
  QPainter* external_ = nullptr;
  std::function<void()> onChange_;
  // What the painter in use was last given (applied_ null: nothing yet).
  QPainter* applied_ = nullptr;
  Pen appliedPen_;
  Brush appliedBrush_;
  FontSpec appliedFont_;
  int appliedPpi_ = 0;
  bool fontSet_ = false;
  bool penSet_ = false, brushSet_ = false;  // whether appliedPen_, appliedBrush_ stand in applied_
  bool textPenSet_ = false;                  // whether the painter's pen is that of appliedTextColor_
  int appliedTextColor_ = 0;
  std::shared_ptr<TextCache> texts_;
  std::shared_ptr<FontTexts> fontTexts_;  // of appliedFont_ and appliedPpi_ while fontSet_
  // Made without values: a run grows by the shapes written into it at once (see DrawDeferredAll).
  template <class T>
  struct Unset : std::allocator<T> {
    template <class U>
    struct rebind {
      using other = Unset<U>;
    };
    Unset() = default;
    template <class U>
    Unset(const Unset<U>&) noexcept {}
    template <class U>
    void construct(U*) noexcept {}  // shapes and points are plain values: nothing to begin
    template <class U, class... A>
    void construct(U* p, A&&... a) {
      ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
  };
  using Shapes = std::vector<RunShape, Unset<RunShape>>;
  using RunPoints = std::vector<QPoint, Unset<QPoint>>;
  Shapes run_;
  RunPoints runPoints_;
  std::vector<KeptText> runTexts_;
  bool paintingRun_ = false;
  // The picture is to be of this colour before anything is painted into it: a new bitmap is white, and
  // one that is only drawn onto another picture of its size need never be painted (see Draw).
  bool owesFill_ = false;
  int owedColour_ = 0xFFFFFF;
  bool keeps_ = false, composes_ = false;
};

// A bitmap on a QImage, white when made.
class QtBitmap : public Bitmap {
 public:
  QtBitmap(int width, int height, int pixelsPerInch = 96);
  ~QtBitmap() override;
  int Width() const override { return image_.width(); }
  int Height() const override { return image_.height(); }
  Canvas& GetCanvas() override { return canvas_; }
  // Through QImage's own Windows bitmap writer.
  bool SaveBmp(const std::string& path) override;
  // The picture, with every drawing so far in it.
  const QImage& Image() {
    canvas_.Flush();
    return image_;
  }

 private:
  friend class QtCanvas;  // shares its glyphs with the bitmaps it makes
  QImage image_;
  QtCanvas canvas_;
};

// A surface without a window: a picture of the form's client size (resized when the form's size changes),
// for runs without a display, so that bitmaps exported there hold the drawing.
class QtImageSurface : public Surface {
 public:
  explicit QtImageSurface(const Form& form);
  ~QtImageSurface() override;
  Canvas& ClientCanvas() override;
  void Present() override { canvas_.Flush(); }
  void Beep() override {}
  const QImage& Image() {
    canvas_.Flush();
    return image_;
  }

 private:
  const Form& form_;
  QImage image_;
  QtCanvas canvas_;
};

}  // namespace tulvo::tk
