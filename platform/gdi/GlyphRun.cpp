/*
 * Paints a run of already placed characters onto a device context, at any angle, with its
 * background and lines. PaintGlyphRun sets up a frame along the baseline, then fills the
 * background, blends the glyphs and draws the lines last, so each lies over the one before.
 * Upright boxes become plain fills and turned ones a coverage mask; masks and glyph images alike
 * are cut to the clip by ForEachVisiblePart before the DC's primitives draw them.
 */
#include "gdi/GlyphRun.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gdi/DcState.h"
#include "gdi/FontObject.h"

namespace {

// The pattern's own byte in a ternary raster operation: the result is the pattern alone.
constexpr uint8_t kPatCopy = 0xF0;

RECT Intersect(const RECT& a, const RECT& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
}

// draw(part, offset): the part of target to draw, and the offset of its first pixel in the
// target's rows (pitch elements long).
template <class Draw>
void ForEachVisiblePart(DeviceContext& dc, const RECT& target, int pitch, const RECT* clip, Draw&& draw) {
  RECT bounded = clip ? Intersect(target, *clip) : target;
  if (bounded.Left >= bounded.Right || bounded.Top >= bounded.Bottom) return;
  dc.ForEachClipRect(bounded, [&](const RECT& part) {
    // With a pitch of 8, a part 2 rows below and 3 pixels right of the target's corner starts at 2
    // * 8 + 3 = 19.
    draw(part, static_cast<ptrdiff_t>(part.Top - target.Top) * pitch + (part.Left - target.Left));
  });
}

void BlendClipped(DeviceContext& dc, const RECT& target, const uint8_t* coverage, int pitch, uint32_t pixel,
                  const RECT* clip) {
  ForEachVisiblePart(dc, target, pitch, clip, [&](const RECT& part, ptrdiff_t offset) {
    dc.Primitives().blendCoverage(dc.Surface(), part, coverage + offset, pitch, pixel);
  });
}

// A colour glyph's own pixels, over what is there as every per-pixel-alpha picture is drawn.
void BlendColourClipped(DeviceContext& dc, const RECT& target, const uint32_t* colour, int pitch, const RECT* clip) {
  ForEachVisiblePart(dc, target, pitch, clip, [&](const RECT& part, ptrdiff_t offset) {
    // 255 leaves the glyph's own alpha unscaled.
    dc.Primitives().blend(dc.Surface(), part, colour + offset, pitch, 255, true);
  });
}

// The text's own frame: u along the baseline, v downward across it.
struct Frame {
  // Surface y grows downward, so a positive angle turns the text anticlockwise: at 90 degrees (c =
  // 0, s = 1) the point u = 10, v = 0 lies 10 pixels above the origin.
  double x, y;  // surface point of u = v = 0
  double c, s;
  int angle;
  double X(double u, double v) const { return x + u * c + v * s; }
  double Y(double u, double v) const { return y - u * s + v * c; }
};

// A box of the text frame, filled with full coverage where pixel centres fall inside it.
void FillFrameBox(DeviceContext& dc, const Frame& frame, int u0, int v0, int u1, int v1, uint32_t pixel,
                  const RECT* clip) {
  if (u0 >= u1 || v0 >= v1) return;
  // The casts lose nothing here, because callers pass whole-number origins when the angle is zero.
  if (frame.angle == 0) {
    RECT rect{static_cast<int>(frame.x) + u0, static_cast<int>(frame.y) + v0, static_cast<int>(frame.x) + u1,
              static_cast<int>(frame.y) + v1};
    RECT bounded = clip ? Intersect(rect, *clip) : rect;
    if (bounded.Left >= bounded.Right || bounded.Top >= bounded.Bottom) return;
    BrushPattern pattern = BrushPattern::Solid(pixel);
    dc.ForEachClipRect(bounded, [&](const RECT& part) { dc.Primitives().fill(dc.Surface(), part, pattern, kPatCopy); });
    return;
  }
  double xs[4] = {frame.X(u0, v0), frame.X(u1, v0), frame.X(u0, v1), frame.X(u1, v1)};
  double ys[4] = {frame.Y(u0, v0), frame.Y(u1, v0), frame.Y(u0, v1), frame.Y(u1, v1)};
  RECT box{static_cast<int>(std::floor(*std::min_element(xs, xs + 4))),
           static_cast<int>(std::floor(*std::min_element(ys, ys + 4))),
           static_cast<int>(std::ceil(*std::max_element(xs, xs + 4))),
           static_cast<int>(std::ceil(*std::max_element(ys, ys + 4)))};
  // Serves only to skip the mask when nothing would show; the mask itself still covers the whole
  // box, and BlendClipped does the cutting.
  RECT visible = Intersect(box, dc.Clip().Bounds());
  if (clip) visible = Intersect(visible, *clip);
  if (visible.Left >= visible.Right || visible.Top >= visible.Bottom) return;
  int width = box.Width(), height = box.Height();
  std::vector<uint8_t> mask(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Takes the pixel's centre, hence the 0.5, and turns it back into the frame; this is the
      // inverse of Frame::X and Frame::Y.
      double dx = box.Left + x + 0.5 - frame.x, dy = box.Top + y + 0.5 - frame.y;
      double u = dx * frame.c - dy * frame.s, v = dx * frame.s + dy * frame.c;
      // The far edges are excluded, so two boxes sharing an edge do not both cover a pixel on it.
      if (u >= u0 && u < u1 && v >= v0 && v < v1) mask[static_cast<size_t>(y) * width + x] = 255;
    }
  }
  BlendClipped(dc, box, mask.data(), width, pixel, clip);
}

}  // namespace

// Uses a frame at the surface's origin with no angle, so u and v are surface coordinates and the
// upright path is taken.
void FillSurfaceRect(DeviceContext& dc, const RECT& rect, COLORREF colour, const RECT* clip) {
  Frame frame{0, 0, 1, 0, 0};
  FillFrameBox(dc, frame, rect.Left, rect.Top, rect.Right, rect.Bottom, PixelFromColorRef(colour), clip);
}

void PaintGlyphRun(DeviceContext& dc, FontObject& font, const GlyphRun& run, const RECT* clip, bool opaque) {
  const LOGFONT& logFont = font.LogFont();
  FontInstance& instance = font.Instance();
  const FontMetrics& metrics = instance.Metrics();
  // Tenths of a degree, brought into 0 to 3599; the second remainder is for negative values: -900
  // becomes 2700.
  int angle = ((logFont.lfEscapement % 3600) + 3600) % 3600;
  double radians = angle * std::numbers::pi / 1800.0;
  Frame frame{0, 0, angle == 0 ? 1.0 : std::cos(radians), angle == 0 ? 0.0 : std::sin(radians), angle};
  // The frame's origin is the start of the baseline.
  Frame reference{static_cast<double>(run.reference.X), static_cast<double>(run.reference.Y), frame.c, frame.s, angle};
  frame.x = reference.X(run.start, run.baseline);
  frame.y = reference.Y(run.start, run.baseline);
  if (angle == 0) {
    // Rounding the origin once keeps upright glyphs at their exact whole-pixel distances and makes
    // the later casts exact.
    frame.x = std::round(frame.x);
    frame.y = std::round(frame.y);
  }
  if (opaque) {
    FillFrameBox(dc, frame, 0, -metrics.ascent, run.width, metrics.descent, PixelFromColorRef(dc.attrs.bkColor), clip);
  }
  uint32_t pixel = PixelFromColorRef(dc.attrs.textColor);
  for (const PlacedChar& placed : run.chars) {
    // A placed character with a face is looked up there by glyph index; otherwise the font
    // instance finds it by character.
    const GlyphImage& glyph =
        placed.face ? instance.GlyphAt(*placed.face, placed.glyph, angle) : instance.Glyph(placed.ch, angle);
    // A glyph without pixels, such as a space, has nothing to blend.
    if (glyph.width == 0 || glyph.height == 0) continue;
    int penX, penY;
    if (angle == 0) {
      penX = static_cast<int>(frame.x) + placed.x;
      penY = static_cast<int>(frame.y) + placed.y;
    } else {
      // Each turned position is computed from the origin and then rounded, so errors do not add up
      // along the run.
      penX = static_cast<int>(std::lround(frame.X(placed.x, placed.y)));
      penY = static_cast<int>(std::lround(frame.Y(placed.x, placed.y)));
    }
    // glyph.top counts upward from the baseline, so it is subtracted.
    RECT target{penX + glyph.left, penY - glyph.top, penX + glyph.left + glyph.width, penY - glyph.top + glyph.height};
    if (glyph.colour.empty()) {
      BlendClipped(dc, target, glyph.coverage.data(), glyph.width, pixel, clip);
    } else {
      BlendColourClipped(dc, target, glyph.colour.data(), glyph.width, clip);
    }
  }
  // Underlines just a part of the run, independently of the font's own underline below; an empty
  // range draws nothing.
  if (run.underlineRight > run.underlineLeft) {
    FillFrameBox(dc, frame, run.underlineLeft, metrics.underlinePosition, run.underlineRight,
                 metrics.underlinePosition + metrics.underlineThickness, pixel, clip);
  }
  if (logFont.lfUnderline) {
    FillFrameBox(dc, frame, 0, metrics.underlinePosition, run.width,
                 metrics.underlinePosition + metrics.underlineThickness, pixel, clip);
  }
  if (logFont.lfStrikeOut) {
    // The position counts upward from the baseline while v grows downward, hence the minus sign.
    FillFrameBox(dc, frame, 0, -metrics.strikeoutPosition, run.width,
                 -metrics.strikeoutPosition + metrics.strikeoutThickness, pixel, clip);
  }
}
