#pragma once
// 4:2:0 planar pictures of one size from a pool of buffers: a new buffer for every picture would
// take the system's pages anew each time (460 KB for 640 x 480), which cost a 10-minute DVD's
// scale 40 % of its time. Rows are a multiple of 128 bytes long, which keeps every plane's rows
// aligned for the vector code and leaves room for the whole blocks a scaler writes past a row's
// last pixel.

#include "engine/AvHandles.h"

class PicturePool {
 public:
  PicturePool(int width, int height) : FWidth(width), FHeight(height) {}

  // A picture of the pool's size; its pixels are whatever the buffer held last.
  AvFramePtr Get();

 private:
  int FWidth;
  int FHeight;
  AvBufferPoolPtr FPool;  // made with the first picture
  int FLineSizes[4] = {};
};
