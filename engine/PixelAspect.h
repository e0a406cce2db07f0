#pragma once
// The shape of a picture's pixels. DVDs and camcorders store pictures whose pixels are not
// square: a DVD's 720 x 480 is shown 4:3 (each pixel 8/9 as wide as it is high) or 16:9 (32:27),
// HDV's 1440 x 1080 is shown 16:9 (4:3). The probe reports the shape, the conversion lays the
// picture out by it and the preview shows it, all from here.

#include "engine/AvHandles.h"
#include "rtl/Types.h"

// The shape of one pixel of the stream's picture as shown, width to height, reduced: the
// container's sample aspect ratio where it states one, else the codec's, as ffprobe reports it;
// turned a quarter (PictureTurn), the other way round. 1:1 where neither says, and for a value
// no picture has (wider or narrower than 8:1, a damaged header).
AVRational ShownPixelAspect(AVFormatContext* format, AVStream* stream);

// The shape of each decoded picture's pixels as shown. A broadcast that switches between 4:3 and
// 16:9 says so picture by picture, in the sample aspect ratio of its frames; a container that
// states a shape holds for every picture (as players take it), and a picture that states none, or
// one no picture has, has the stream's. Taken from the stream when it is opened, so that the
// threads that show or filter its pictures need not read the stream.
class FramePixelAspect {
 public:
  FramePixelAspect() = default;  // square pixels
  FramePixelAspect(AVFormatContext* format, AVStream* stream);

  // ShownPixelAspect of the stream.
  AVRational Stream() const { return FStream; }
  // The shape of `frame`'s pixels, as shown (a frame stored turned has been turned already).
  AVRational Of(const AVFrame* frame);

 private:
  AVRational FStream{1, 1};
  bool FContainerStates = false;
  bool FSwapped = false;  // the stream is shown turned a quarter
  // The last ratio a frame stated and its shape: pictures keep theirs for long stretches.
  AVRational FLastStated{0, 1};
  AVRational FLastShape{1, 1};
};

// A picture of `width` x `height` pixels of that shape in square pixels: the width scaled to the
// nearest pixel, the height kept (as the ffmpeg program's scale=iw*sar:ih). At least 1 x 1.
TSize DisplaySize(Integer width, Integer height, AVRational pixelAspect);
