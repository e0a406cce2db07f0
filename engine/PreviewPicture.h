#pragma once
// The picture side of the preview: turns a decoded frame into 32-bit pixels with the live
// brightness and contrast, in the shape it is shown in (square pixels: a 4:3 DVD's 720 x 480
// becomes 640 x 480), hands them to the window's output and keeps the last picture shown for
// snapshots. Shown from the player's display thread, copied from the caller's thread.

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/AvHandles.h"
#include "engine/BgraConverter.h"
#include "rtl/Types.h"

class LumaAdjust;

class PreviewPicture {
 public:
  // Gets each picture as B, G, R, A bytes, rows top to bottom without padding.
  using Output = std::function<void(const uint8_t* pixels, Integer width, Integer height)>;
  explicit PreviewPicture(Output output);

  // `pixelAspect`: the shape of the frame's pixels (PixelAspect.h).
  void Show(const AVFrame* frame, AVRational pixelAspect, Integer brightness, Integer contrast);

  // The snapshot protocol: `size` is the capacity of `buffer` on the way in and the bytes the
  // picture needs on the way out; the pixels are copied only when they fit. 0 x 0 and size 0
  // when nothing has been shown yet.
  void Copy(uint8_t* buffer, Integer& size, Integer& width, Integer& height) const;
  // Forgets the picture shown and frees every buffer; only while no picture is being shown.
  void Clear();

 private:
  // Puts the effects on the frame's luma, as the converter applies them, into `planes` and
  // `strides` (the frame's own on the way in) and answers the picture they are of: the frame,
  // or a picture without a plane of 8-bit luma (planar RGB, more bits, a palette) converted to
  // 8-bit YUV, as the converter converts every picture before its effects; null when it cannot be.
  const AVFrame* Adjust(const AVFrame* frame, const LumaAdjust& adjust, const uint8_t* planes[4], int strides[4]);

  Output FOutput;
  BgraConverter FConverter;
  SwsContextPtr FToYuv;            // kept while pictures keep their size and format
  AvFramePtr FYuv;                 // the picture converted to YUV
  std::vector<uint8_t> FLuma;      // the adjusted luma plane of a decoded picture
  std::vector<uint8_t> FRendered;  // the picture being made
  bool FWarnedFormat = false;

  mutable std::mutex FLock;
  std::vector<uint8_t> FShown;  // guarded by FLock
  Integer FWidth = 0;
  Integer FHeight = 0;
};
