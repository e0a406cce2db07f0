#pragma once
// Pictures whose pixels are not square, as DVDs and camcorders store them, each showing a disc
// that is round as the picture is shown (and an ellipse in its stored pixels), and the measure of
// such a disc in a picture made of them.

#include <cstdint>
#include <vector>

#include "rtl/Types.h"

struct TDiscClip {
  const char* Name;
  String Path;
  Integer Width, Height;     // stored
  Integer PixelNum, PixelDen;  // the pixels' shape, as ffprobe reports it
  // Width to height of the picture as shown.
  double Shape() const { return double(Width) * PixelNum / PixelDen / Height; }
};
// Three pictures at 25 fps, a grey ground of luma 100 with a disc of luma 235 in the middle whose
// diameter is 0.7 of the height: MPEG-2 program stream, VOB, MPEG-2 and H.264 transport streams,
// H.264 in MP4, and a Matroska file whose container states the shape of a square-pixel H.264
// picture. Made on first use.
const std::vector<TDiscClip>& DiscClips();

// A broadcast recording that changes its picture's shape on the way, as DVB and DVD recordings
// switch between 4:3 and 16:9: MPEG-2 in a transport stream, three parts of 0.4 s (ten pictures
// at 25 fps) joined by copying, each showing the disc round in its own shape: 720 x 576 shown
// 4:3, 720 x 576 shown 16:9, and 544 x 576 shown 16:9 (a narrower stored size, as broadcasters
// send too). Each part is described as a clip of its own, all with the joined file's path. Made
// on first use.
const std::vector<TDiscClip>& ShapeSwitchingParts();
inline constexpr double kShapePartSeconds = 0.4;

// The grey ground's extent and the disc's in a picture of `width` x `height` luma values, each the
// most any row or column covers, to a fraction of a pixel: a value counts as much of the ground
// as it lies from `bars` (the black beside the picture) to `ground`, and as much of the disc as it
// lies from `ground` to `disc`.
struct TDiscMeasure {
  double Width = 0, Height = 0;
  double DiscWidth = 0, DiscHeight = 0;
};
TDiscMeasure MeasureDisc(const std::vector<uint8_t>& luma, int width, int height, double bars, double ground,
                         double disc);
