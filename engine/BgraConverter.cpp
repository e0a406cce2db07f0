#include "engine/BgraConverter.h"

#include <cstring>

bool BgraConverter::Convert(const uint8_t* const planes[4], const int strides[4], int width, int height,
                            AVPixelFormat format, uint8_t* target, int targetWidth, int targetHeight) {
  if (width <= 0 || height <= 0 || targetWidth <= 0 || targetHeight <= 0) return false;
  // The nearest pixel where only the format changes; a picture brought to another shape is
  // filtered, as nearest pixels would drop whole columns.
  const int flags = targetWidth == width && targetHeight == height ? SWS_POINT : SWS_BILINEAR;
  // sws_getCachedContext frees the context it does not return.
  FContext.reset(sws_getCachedContext(FContext.release(), width, height, format, targetWidth, targetHeight,
                                      AV_PIX_FMT_BGRA, flags, nullptr, nullptr, nullptr));
  if (!FContext) return false;
  if (!FPadded || FPadded->width != targetWidth || FPadded->height != targetHeight) {
    FPadded = NewFrame();
    FPadded->format = AV_PIX_FMT_BGRA;
    FPadded->width = targetWidth;
    FPadded->height = targetHeight;
    if (av_frame_get_buffer(FPadded.get(), 0) < 0) {
      FPadded.reset();
      throw std::bad_alloc();
    }
  }
  sws_scale(FContext.get(), planes, strides, 0, height, FPadded->data, FPadded->linesize);
  const size_t rowBytes = size_t(targetWidth) * 4;
  for (int row = 0; row < targetHeight; ++row) {
    uint8_t* out = target + rowBytes * size_t(row);
    memcpy(out, FPadded->data[0] + ptrdiff_t(row) * FPadded->linesize[0], rowBytes);
    // Some conversions leave the alpha byte 0.
    for (size_t i = 3; i < rowBytes; i += 4) out[i] = 255;
  }
  return true;
}

bool BgraConverter::Convert(const AVFrame* frame, uint8_t* target) {
  return Convert(frame->data, frame->linesize, frame->width, frame->height, AVPixelFormat(frame->format), target,
                 frame->width, frame->height);
}
