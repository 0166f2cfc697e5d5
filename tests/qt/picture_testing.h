// Comparing the pictures the canvas tests paint.
#pragma once

#include <QImage>

namespace tulvo::testing {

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
