#include "gdi/ColourGlyphs.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "gdi/Stretch.h"

namespace {

// The upright glyph turned about the pen, each pixel taking the one of the upright picture its
// centre falls on. Coordinates below count x to the right and y upward from the pen.
GlyphImage Turned(const GlyphImage& upright, int angle) {
  double radians = angle * std::numbers::pi / 1800.0;
  double c = std::cos(radians), s = std::sin(radians);
  double xs[4], ys[4];
  int corner = 0;
  for (double x : {static_cast<double>(upright.left), static_cast<double>(upright.left + upright.width)}) {
    for (double y : {static_cast<double>(upright.top), static_cast<double>(upright.top - upright.height)}) {
      xs[corner] = x * c - y * s;
      ys[corner] = x * s + y * c;
      ++corner;
    }
  }
  // The sine and cosine of right angles are a hair off 0 and 1: a corner that is a whole pixel
  // stays one.
  auto down = [](double v) { return static_cast<int>(std::floor(v + 1e-9)); };
  auto up = [](double v) { return static_cast<int>(std::ceil(v - 1e-9)); };
  GlyphImage image;
  image.left = down(*std::min_element(xs, xs + 4));
  image.top = up(*std::max_element(ys, ys + 4));
  image.width = up(*std::max_element(xs, xs + 4)) - image.left;
  image.height = image.top - down(*std::min_element(ys, ys + 4));
  image.colour.assign(static_cast<size_t>(image.width) * image.height, 0);
  for (int row = 0; row < image.height; ++row) {
    for (int column = 0; column < image.width; ++column) {
      double x = image.left + column + 0.5, y = image.top - row - 0.5;
      int sourceColumn = static_cast<int>(std::floor(x * c + y * s)) - upright.left;
      int sourceRow = upright.top - 1 - static_cast<int>(std::floor(-x * s + y * c));
      if (sourceColumn < 0 || sourceColumn >= upright.width || sourceRow < 0 || sourceRow >= upright.height) continue;
      image.colour[static_cast<size_t>(row) * image.width + column] =
          upright.colour[static_cast<size_t>(sourceRow) * upright.width + sourceColumn];
    }
  }
  return image;
}

}  // namespace

GlyphImage ScaledColourGlyph(const uint32_t* pixels, int width, int height, ptrdiff_t pitch, int left, int top,
                             double scale, int angle) {
  GlyphImage image;
  if (!pixels || width <= 0 || height <= 0 || !(scale > 0)) return image;
  image.width = std::max(1, static_cast<int>(std::lround(width * scale)));
  image.height = std::max(1, static_cast<int>(std::lround(height * scale)));
  image.left = static_cast<int>(std::lround(left * scale));
  image.top = static_cast<int>(std::lround(top * scale));
  PixelSurface strike = MakeSurface32(const_cast<uint32_t*>(pixels), width, height, pitch * 4);
  // Averaging premultiplied pixels over each target pixel's area keeps the picture's edges smooth
  // and its colours true where they meet transparency.
  image.colour = ResampleSource(strike, 0, 0, width, height, image.width, image.height, false, false, HALFTONE, 0, 0);
  return angle == 0 ? image : Turned(image, angle);
}
