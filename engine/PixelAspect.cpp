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

}  // namespace

AVRational ShownPixelAspect(AVFormatContext* format, AVStream* stream) {
  const AVRational guessed = av_guess_sample_aspect_ratio(format, stream, nullptr);
  if (guessed.num <= 0 || guessed.den <= 0) return AVRational{1, 1};
  AVRational aspect{1, 1};
  av_reduce(&aspect.num, &aspect.den, guessed.num, guessed.den, kLargestTerm);
  if (aspect.num <= 0 || aspect.den <= 0 || aspect.num > kWidestPixel * int64_t{aspect.den} ||
      aspect.den > kWidestPixel * int64_t{aspect.num}) {
    EngineLog(TLogKind::Warning, "pixel aspect %d:%d ignored: the picture is shown with square pixels", guessed.num,
              guessed.den);
    return AVRational{1, 1};
  }
  if (TurnSwapsSides(TurnOfStream(stream))) std::swap(aspect.num, aspect.den);
  return aspect;
}

TSize DisplaySize(Integer width, Integer height, AVRational pixelAspect) {
  const int64_t num = std::max(pixelAspect.num, 1), den = std::max(pixelAspect.den, 1);
  const int64_t shown = (int64_t{width} * num * 2 + den) / (den * 2);
  return TSize{Integer(std::clamp<int64_t>(shown, 1, INT32_MAX)), std::max<Integer>(height, 1)};
}
