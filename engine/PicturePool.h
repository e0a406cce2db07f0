#pragma once
// Pictures of one size and pixel format from a pool of buffers: a new buffer for every picture
// would take the system's pages anew each time (460 KB for 640 x 480, 25 MB for a 10-bit 4K
// picture), which cost a 10-minute DVD's scale 40 % of its time. Rows are a multiple of 128
// pixels long, which keeps every plane's rows aligned for the vector code and leaves room for
// the whole blocks a scaler writes past a row's last pixel.

#include "engine/AvHandles.h"

class PicturePool {
 public:
  PicturePool() = default;
  PicturePool(int width, int height, AVPixelFormat format = AV_PIX_FMT_YUV420P)
      : FWidth(width), FHeight(height), FFormat(format) {}

  // A picture of the pool's size and format; its pixels are whatever the buffer held last.
  AvFramePtr Get() { return Get(FWidth, FHeight, FFormat); }
  // A picture of this size and format: the pool starts again when they are not its own (the
  // pictures of a stream that changes size); those of the old size still out keep their buffers.
  AvFramePtr Get(int width, int height, AVPixelFormat format);

 private:
  int FWidth = 0;
  int FHeight = 0;
  AVPixelFormat FFormat = AV_PIX_FMT_YUV420P;
  AvBufferPoolPtr FPool;  // made with the first picture
  int FLineSizes[4] = {};
};
