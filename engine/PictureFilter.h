#pragma once
// The picture filter of a conversion: crop, scale into the picture rectangle of the output
// frame over black bars, then brightness and contrast, each picture by its own layout (a picture
// may change its size or its pixels' shape on the way: PictureLayouts). Pictures leave as 4:2:0
// planar YUV, the format of every encoder the engine offers.

#include "engine/AvHandles.h"
#include "engine/LumaAdjust.h"
#include "engine/PicturePool.h"
#include "engine/PictureLayout.h"

class PictureFilter {
 public:
  PictureFilter(const PictureLayouts& layouts, Integer brightness, Integer contrast);

  // A new frame (or a new reference to `decoded` when nothing changes it). pts is not set.
  AvFramePtr Apply(const AVFrame* decoded);

 private:
  bool PassesThrough(const AVFrame* decoded) const;
  bool FillsFrame() const;

  PictureLayouts FLayouts;
  LumaAdjust FAdjust;
  SwsContextPtr FScaler;  // kept over frames of the same size and format
  PicturePool FFrames;    // output frames
  // The picture alone, scaled before it goes between its bars: the scaler writes whole blocks of
  // pixels past a row's last one, which would reach into the bar on its right.
  PicturePool FPictures;
};
