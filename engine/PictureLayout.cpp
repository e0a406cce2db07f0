/*
 * Works out which source rectangle is shown and where it lands in the output frame. LayoutPicture
 * clips the crop, settles the frame size, then fits the asked shape into it, with bars on two
 * sides if needed. PictureLayouts applies this to a changing stream: Follow compares each
 * picture's size and pixel shape with the last one's and lays out again from the first layout, so
 * the frame size never changes.
 */
#include "engine/PictureLayout.h"

#include <algorithm>

#include "engine/EngineError.h"
#include "engine/EngineLog.h"
#include "engine/PixelAspect.h"

namespace {

// Clears the lowest bit, so 853 becomes 852; 1 would become 0 and is raised to 2.
Integer EvenDown(Int64 value) { return Integer(std::max<Int64>(2, value & ~Int64(1))); }

// numerator / denominator (both positive) to the nearest even number, at least 2.
Int64 EvenNearest(Int64 numerator, Int64 denominator) {
  // A tie goes up: 405 / 1 gives 406, while 5120 / 3 gives 1706.
  return std::max<Int64>(2, (numerator + denominator) / (2 * denominator) * 2);
}

}  // namespace

TRect ClipCrop(TRect crop, Integer width, Integer height) {
  TRect clipped{std::max(crop.Left, 0), std::max(crop.Top, 0), std::min(crop.Right, width),
                std::min(crop.Bottom, height)};
  // An empty crop and one wholly outside the picture both end here.
  if (clipped.Width() <= 0 || clipped.Height() <= 0) return TRect{0, 0, width, height};
  return clipped;
}

TPictureLayout LayoutPicture(TSize source, TRect crop, TSize frame, TSize aspect, AVRational pixelAspect) {
  TPictureLayout layout;
  layout.Crop = ClipCrop(crop, source.cx, source.cy);
  // Tested before the size check below, which would reject 0 x 0.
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
  // Cross-multiplied to avoid fractions. For 16:9 in 640 x 480, 7680 > 5760, so the width stays
  // and the height becomes 360. For 4:3 in 1280 x 720 the height stays and the width becomes 960.
  if (aw * h > ah * w)
    ph = std::min<Int64>(h, EvenNearest(w * ah, aw));
  else
    pw = std::min<Int64>(w, EvenNearest(h * aw, ah));
  // Rounded down to even so that halved chroma positions stay whole; 6 spare pixels split into 2
  // and 4.
  const Integer x = Integer(((w - pw) / 2) & ~Int64(1));
  const Integer y = Integer(((h - ph) / 2) & ~Int64(1));
  layout.Picture = TRect{x, y, x + Integer(pw), y + Integer(ph)};
  return layout;
}

namespace {

bool SameLayout(const TPictureLayout& a, const TPictureLayout& b) {
  return a.Crop == b.Crop && a.FrameWidth == b.FrameWidth && a.FrameHeight == b.FrameHeight && a.Picture == b.Picture;
}

// `crop` of a picture of `from` size at the same place in one of `to` size.
TRect ScaleCrop(const TRect& crop, TSize from, TSize to) {
  if (from.cx == to.cx && from.cy == to.cy) return crop;
  return TRect{Integer(av_rescale(crop.Left, to.cx, from.cx)), Integer(av_rescale(crop.Top, to.cy, from.cy)),
               Integer(av_rescale(crop.Right, to.cx, from.cx)), Integer(av_rescale(crop.Bottom, to.cy, from.cy))};
}

// The shape of `crop` as shown in pixels of `pixelAspect`, in terms small enough for a TSize.
TSize CropShape(const TRect& crop, AVRational pixelAspect) {
  int wide = 1, high = 1;
  // For example, 720 x 576 in 16:15 pixels is 11520:8640, reduced to 4:3.
  av_reduce(&wide, &high, Int64(crop.Width()) * pixelAspect.num, Int64(crop.Height()) * pixelAspect.den, INT32_MAX);
  return TSize{wide, high};
}

}  // namespace

PictureLayouts::PictureLayouts(TSize source, TRect crop, TSize frame, TSize aspect, const FramePixelAspect& pixels)
    : FSource(source),
      FAspect(aspect),
      FPixels(pixels),
      FFirst(LayoutPicture(source, crop, frame, aspect, pixels.Stream())),
      FCurrent(FFirst),
      FWidth(source.cx),
      FHeight(source.cy),
      FShape(pixels.Stream()) {
  const TRect asked = crop.Width() > 0 && crop.Height() > 0 ? crop : TRect{0, 0, source.cx, source.cy};
  // Compares the exact products, not the ratio: for that 720 x 576 picture 11520 x 8640 matches,
  // but 4 x 3 does not and stays a fixed shape.
  const bool cropShape = Int64(aspect.cx) == Int64(asked.Width()) * FShape.num &&
                         Int64(aspect.cy) == Int64(asked.Height()) * FShape.den;
  const bool original = frame.cx == 0 && frame.cy == 0 && aspect.cx == 0 && aspect.cy == 0;
  FKeepsShape = (aspect.cx > 0 && cropShape) || original;
}

// FSource stays 0 x 0, which tells Follow to clip the crop only.
PictureLayouts::PictureLayouts(const TPictureLayout& layout) : FFirst(layout), FCurrent(layout) {}

bool PictureLayouts::Follow(const AVFrame* decoded) {
  const AVRational shape = FPixels.Of(decoded);
  if (decoded->width == FWidth && decoded->height == FHeight && shape.num == FShape.num && shape.den == FShape.den)
    return false;
  FWidth = decoded->width;
  FHeight = decoded->height;
  FShape = shape;
  TPictureLayout next = FFirst;
  if (FSource.cx <= 0 || FSource.cy <= 0) {
    next.Crop = ClipCrop(FFirst.Crop, FWidth, FHeight);
  } else {
    const TSize size{FWidth, FHeight};
    // Scaled from the first crop rather than the current one, so rounding does not build up over
    // several changes.
    const TRect crop = ClipCrop(ScaleCrop(FFirst.Crop, FSource, size), FWidth, FHeight);
    // The first frame size is passed as a fixed one. With FKeepsShape, a 768 x 576 frame whose 720
    // x 576 pictures switch to 64:45 pixels gets a 16:9 picture of 768 x 432, starting at row 72.
    next = LayoutPicture(size, crop, TSize{FFirst.FrameWidth, FFirst.FrameHeight},
                         FKeepsShape ? CropShape(crop, shape) : FAspect, shape);
    EngineLog(TLogKind::Detail, "picture of %dx%d, pixels %d:%d: cropped to (%d,%d)-(%d,%d), shown at (%d,%d)-(%d,%d)",
              FWidth, FHeight, shape.num, shape.den, crop.Left, crop.Top, crop.Right, crop.Bottom, next.Picture.Left,
              next.Picture.Top, next.Picture.Right, next.Picture.Bottom);
  }
  // A new size or pixel shape can still give the same layout, and the caller then has nothing to
  // rebuild.
  if (SameLayout(next, FCurrent)) return false;
  FCurrent = next;
  return true;
}
