#pragma once
// Where the picture of a conversion comes from and where it goes: the crop rectangle in the
// source, the output frame, and the rectangle of that frame the picture fills (the rest is
// black: letterbox or pillarbox bars). Output pixels are square: a source whose pixels are not
// is laid out by the shape it is shown in.

#include "engine/AvHandles.h"
#include "engine/PixelAspect.h"
#include "rtl/Types.h"

struct TPictureLayout {
  TRect Crop;            // source pixels, inside the source picture
  Integer FrameWidth = 0;
  Integer FrameHeight = 0;
  TRect Picture;         // inside the frame; even coordinates, as 4:2:0 pictures need
};

// `crop`: an empty rectangle means the whole picture; it is clipped to the picture.
// `frame`: 0 x 0 means the cropped picture as shown (its size in `pixelAspect` pixels made
// square, PixelAspect.h), made even for the encoder.
// `aspect`: the shape the picture is shown in inside the frame; 0 x 0 fills the frame.
// Raises EEngineError erOutputParameters for a frame size no encoder takes (odd, negative, or
// one side 0).
TPictureLayout LayoutPicture(TSize source, TRect crop, TSize frame, TSize aspect, AVRational pixelAspect);

// The crop rectangle clipped to a picture of `width` x `height` (the whole picture when it
// leaves nothing).
TRect ClipCrop(TRect crop, Integer width, Integer height);

// The layout of each picture of a stream whose pictures may change on the way: a broadcast
// switches between 4:3 and 16:9 (the pictures' pixels change their shape), sometimes between
// stored sizes too. The frame stays the one the stream's own layout gives; the crop keeps its
// place in the picture whatever its stored size; and where the picture keeps its shape, each
// picture keeps its own in the frame, between bars. It keeps its shape where the aspect asked is
// the crop's own shape as shown, exactly as the program asks for "Keep original" (the crop's size
// times the stream's pixel shape), and where neither a frame nor an aspect is asked (the original
// size, filled). A picture is laid out again only where its size or its pixels' shape differ
// from the picture's before.
class PictureLayouts {
 public:
  // As LayoutPicture, for a stream of pictures of `source` size whose pixels `pixels` gives.
  PictureLayouts(TSize source, TRect crop, TSize frame, TSize aspect, const FramePixelAspect& pixels);
  // Every picture laid out as `layout`, its crop clipped to the picture.
  explicit PictureLayouts(const TPictureLayout& layout);

  // The layout of a picture as the stream describes it.
  const TPictureLayout& First() const { return FFirst; }
  // Makes Current the layout of `decoded`; true when it differs from the picture's before.
  bool Follow(const AVFrame* decoded);
  const TPictureLayout& Current() const { return FCurrent; }

 private:
  TSize FSource{};
  TSize FAspect{};
  bool FKeepsShape = false;
  FramePixelAspect FPixels;
  TPictureLayout FFirst;
  TPictureLayout FCurrent;
  // What Current was laid out for.
  Integer FWidth = 0;
  Integer FHeight = 0;
  AVRational FShape{1, 1};
};
