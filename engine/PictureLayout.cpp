#include "engine/PictureLayout.h"

#include <algorithm>

#include "engine/EngineError.h"
#include "engine/PixelAspect.h"

namespace {

Integer EvenDown(Int64 value) { return Integer(std::max<Int64>(2, value & ~Int64(1))); }

// numerator / denominator (both positive) to the nearest even number, at least 2.
Int64 EvenNearest(Int64 numerator, Int64 denominator) {
  return std::max<Int64>(2, (numerator + denominator) / (2 * denominator) * 2);
}

}  // namespace

TRect ClipCrop(TRect crop, Integer width, Integer height) {
  TRect clipped{std::max(crop.Left, 0), std::max(crop.Top, 0), std::min(crop.Right, width),
                std::min(crop.Bottom, height)};
  if (clipped.Width() <= 0 || clipped.Height() <= 0) return TRect{0, 0, width, height};
  return clipped;
}

TPictureLayout LayoutPicture(TSize source, TRect crop, TSize frame, TSize aspect, AVRational pixelAspect) {
  TPictureLayout layout;
  layout.Crop = ClipCrop(crop, source.cx, source.cy);
  if (frame.cx == 0 && frame.cy == 0) {
    const TSize shown = DisplaySize(layout.Crop.Width(), layout.Crop.Height(), pixelAspect);
    layout.FrameWidth = EvenDown(shown.cx);
    layout.FrameHeight = EvenDown(shown.cy);
  } else if (frame.cx <= 0 || frame.cy <= 0 || frame.cx % 2 != 0 || frame.cy % 2 != 0) {
    RaiseEngineError(erOutputParameters,
                     "picture size " + std::to_string(frame.cx) + "x" + std::to_string(frame.cy) + " not encodable");
  } else {
    layout.FrameWidth = frame.cx;
    layout.FrameHeight = frame.cy;
  }

  const Int64 w = layout.FrameWidth, h = layout.FrameHeight;
  layout.Picture = TRect{0, 0, Integer(w), Integer(h)};
  if (aspect.cx <= 0 || aspect.cy <= 0) return layout;
  // Compare the shapes in 64 bits; the picture keeps `aspect` and touches two sides of the frame.
  // Its other side goes to the nearest even pixel: a shape within that of the frame's fills it.
  const Int64 aw = aspect.cx, ah = aspect.cy;
  Int64 pw = w, ph = h;
  if (aw * h > ah * w)
    ph = std::min<Int64>(h, EvenNearest(w * ah, aw));
  else
    pw = std::min<Int64>(w, EvenNearest(h * aw, ah));
  const Integer x = Integer(((w - pw) / 2) & ~Int64(1));
  const Integer y = Integer(((h - ph) / 2) & ~Int64(1));
  layout.Picture = TRect{x, y, x + Integer(pw), y + Integer(ph)};
  return layout;
}
