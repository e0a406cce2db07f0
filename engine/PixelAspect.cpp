/*
 * Filters stated sample aspect ratios into plausible reduced shapes and scales picture widths by
 * them. Stream and frame ratios pass the same filter, whose 0:1 answer makes a stream fall back to
 * square pixels and a frame to its stream's shape. The per-frame lookup updates a one-entry cache
 * without a lock, so one thread at a time may use an object.
 */
#include "engine/PixelAspect.h"

#include <algorithm>
#include <utility>

#include "engine/EngineLog.h"
#include "engine/PictureTurn.h"

namespace {

// Past this a pixel is no pixel of a real picture.
constexpr int kWidestPixel = 8;
// Keeps the terms small enough that a crop of any size times them stays in 32 bits.
constexpr int kLargestTerm = 10000;

// `stated` reduced; 0:1 for a value no picture has.
AVRational TidyPixelAspect(AVRational stated) {
  if (stated.num <= 0 || stated.den <= 0) return AVRational{0, 1};
  AVRational aspect{1, 1};
  av_reduce(&aspect.num, &aspect.den, stated.num, stated.den, kLargestTerm);
  // Limiting the terms can round a tiny ratio down to 0, so the signs are tested again. 8:1
  // passes, 9:1 does not.
  if (aspect.num <= 0 || aspect.den <= 0 || aspect.num > kWidestPixel * int64_t{aspect.den} ||
      aspect.den > kWidestPixel * int64_t{aspect.num})
    return AVRational{0, 1};
  return aspect;
}

}  // namespace

AVRational ShownPixelAspect(AVFormatContext* format, AVStream* stream) {
  const AVRational guessed = av_guess_sample_aspect_ratio(format, stream, nullptr);
  if (guessed.num <= 0 || guessed.den <= 0) return AVRational{1, 1};
  AVRational aspect = TidyPixelAspect(guessed);
  if (aspect.num == 0) {
    EngineLog(TLogKind::Warning, "pixel aspect %d:%d ignored: the picture is shown with square pixels", guessed.num,
              guessed.den);
    return AVRational{1, 1};
  }
  if (TurnSwapsSides(TurnOfStream(stream))) std::swap(aspect.num, aspect.den);
  return aspect;
}

FramePixelAspect::FramePixelAspect(AVFormatContext* format, AVStream* stream)
    : FStream(ShownPixelAspect(format, stream)),
      FContainerStates(TidyPixelAspect(stream->sample_aspect_ratio).num > 0),
      FSwapped(TurnSwapsSides(TurnOfStream(stream))) {}

AVRational FramePixelAspect::Of(const AVFrame* frame) {
  const AVRational stated = frame->sample_aspect_ratio;
  if (FContainerStates || stated.num <= 0 || stated.den <= 0) return FStream;
  // The initial 0:1 never matches, because such ratios have returned above.
  if (stated.num == FLastStated.num && stated.den == FLastStated.den) return FLastShape;
  AVRational shape = TidyPixelAspect(stated);
  // FStream is already turned, so only the frame's own ratio is swapped.
  if (shape.num == 0)
    shape = FStream;
  else if (FSwapped)
    std::swap(shape.num, shape.den);
  FLastStated = stated;
  FLastShape = shape;
  return shape;
}

TSize DisplaySize(Integer width, Integer height, AVRational pixelAspect) {
  const int64_t num = std::max(pixelAspect.num, 1), den = std::max(pixelAspect.den, 1);
  // Adding half the divisor rounds to nearest: 720 at 8:9 gives 11529 / 18 = 640.
  const int64_t shown = (int64_t{width} * num * 2 + den) / (den * 2);
  return TSize{Integer(std::clamp<int64_t>(shown, 1, INT32_MAX)), std::max<Integer>(height, 1)};
}
