// The pictures the canvas tests paint, and comparing them.
#pragma once

#include <QImage>

#include "toolkit/canvas.h"

namespace tulvo::testing {

// A white picture of the given size that a canvas of type C paints on.
template <class C>
class ImageSurface : public tk::Surface {
 public:
  ImageSurface(int w, int h) : image(w, h, QImage::Format_RGB32) {
    image.fill(Qt::white);
    canvas.SetImage(&image);
    canvas.pixelsPerInch = 96;
  }
  tk::Canvas& ClientCanvas() override { return canvas; }
  void Present() override { canvas.Flush(); }
  void Beep() override {}
  QImage image;
  C canvas;
};

// The number of pixels where the two pictures differ (-1 for pictures of other sizes).
inline int PixelsApart(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  int d = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) d += a.pixel(x, y) != b.pixel(x, y);
  return d;
}

// The number of pixels unlike the picture's top left one: how much was painted on its background.
inline int PaintedPixels(const QImage& image) {
  QImage background(image.size(), image.format());
  background.fill(image.pixel(0, 0));
  return PixelsApart(image, background);
}

}  // namespace tulvo::testing
