/*
 * Turns each decoded picture into an output frame: it follows the layout, crops, scales to 4:2:0,
 * adjusts luma and, if the picture does not fill the frame, copies it between black bars. Frames
 * needing none of this leave early as references. The scaler and both pools persist between calls,
 * and only the pool for scaled pictures is replaced when the layout changes.
 */
#include "engine/PictureFilter.h"

#include <cstring>

#include "engine/EngineError.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

PictureFilter::PictureFilter(const PictureLayouts& layouts, Integer brightness, Integer contrast)
    : FLayouts(layouts),
      FAdjust(brightness, contrast),
      FFrames(layouts.First().FrameWidth, layouts.First().FrameHeight),
      FPictures(layouts.Current().Picture.Width(), layouts.Current().Picture.Height()) {}

bool PictureFilter::FillsFrame() const {
  const TPictureLayout& layout = FLayouts.Current();
  return layout.Picture == TRect{0, 0, layout.FrameWidth, layout.FrameHeight};
}

bool PictureFilter::PassesThrough(const AVFrame* decoded) const {
  const TPictureLayout& layout = FLayouts.Current();
  return decoded->format == AV_PIX_FMT_YUV420P && FAdjust.Identity() &&
         layout.Crop == TRect{0, 0, decoded->width, decoded->height} && layout.FrameWidth == decoded->width &&
         layout.FrameHeight == decoded->height && FillsFrame();
}

AvFramePtr PictureFilter::Apply(const AVFrame* decoded) {
  // Must come first: everything below reads the Current layout that Follow updates.
  if (FLayouts.Follow(decoded)) {
    const TRect& picture = FLayouts.Current().Picture;
    FPictures = PicturePool(picture.Width(), picture.Height());
  }
  if (PassesThrough(decoded)) return RefFrame(decoded);

  const TRect& crop = FLayouts.Current().Crop;
  AvFramePtr cropped = RefFrame(decoded);
  cropped->crop_left = size_t(crop.Left);
  cropped->crop_top = size_t(crop.Top);
  // The frame's crop fields are margins to remove, not coordinates: a crop ending at 712 in a
  // 720-wide picture gives 8.
  cropped->crop_right = size_t(decoded->width - crop.Right);
  cropped->crop_bottom = size_t(decoded->height - crop.Bottom);
  // Without the flag the left edge could be moved for alignment. Only this reference's pointers
  // and size change, not the decoded frame.
  int error = av_frame_apply_cropping(cropped.get(), AV_FRAME_CROP_UNALIGNED);
  if (error < 0) RaiseEngineError(erDecoderFailed, "cannot crop a decoded picture: " + AvErrorText(error));

  // sws_getCachedContext frees the context it does not return.
  const TRect& picture = FLayouts.Current().Picture;
  // The old context is handed over and comes back if size and format still match.
  FScaler.reset(sws_getCachedContext(FScaler.release(), cropped->width, cropped->height, AVPixelFormat(cropped->format),
                                 picture.Width(), picture.Height(), AV_PIX_FMT_YUV420P, SWS_BICUBIC,
                                 nullptr, nullptr, nullptr));
  if (!FScaler)
    RaiseEngineError(erOutputParameters, String("cannot scale pictures of format ") +
                                             av_get_pix_fmt_name(AVPixelFormat(cropped->format)));
  AvFramePtr scaled = FPictures.Get();
  sws_scale(FScaler.get(), cropped->data, cropped->linesize, 0, cropped->height, scaled->data, scaled->linesize);
  // Only the luma plane is adjusted, and before the bars exist, so they stay black at any
  // brightness.
  FAdjust.Apply(scaled->data[0], scaled->linesize[0], picture.Width(), picture.Height());
  if (FillsFrame()) return scaled;

  AvFramePtr out = FFrames.Get();
  // Luma 16 with both chroma planes at 128 is black in limited-range YUV.
  memset(out->data[0], 16, size_t(out->linesize[0]) * size_t(out->height));
  memset(out->data[1], 128, size_t(out->linesize[1]) * size_t((out->height + 1) / 2));
  memset(out->data[2], 128, size_t(out->linesize[2]) * size_t((out->height + 1) / 2));
  for (int plane = 0; plane < 3; ++plane) {
    const int shift = plane == 0 ? 0 : 1;
    // Chroma offsets are halved, exact because Picture has even coordinates: Left 80 becomes 40.
    av_image_copy_plane(out->data[plane] + ptrdiff_t(picture.Top >> shift) * out->linesize[plane] + (picture.Left >> shift),
                        out->linesize[plane], scaled->data[plane], scaled->linesize[plane],
                        (picture.Width() + shift) >> shift, (picture.Height() + shift) >> shift);
  }
  return out;
}
