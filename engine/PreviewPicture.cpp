#include "engine/PreviewPicture.h"

#include <cstring>

#include "engine/EngineLog.h"
#include "engine/LumaAdjust.h"
#include "engine/PixelAspect.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace {

// Brightness and contrast work on the luma plane, as the converter applies them: pictures whose
// first plane is 8-bit luma, one byte per pixel, take them as they are.
bool HasLumaPlane(int format) {
  const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(AVPixelFormat(format));
  return d != nullptr && !(d->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL)) && d->nb_components >= 1 &&
         d->comp[0].plane == 0 && d->comp[0].depth == 8 && d->comp[0].step == 1;
}

}  // namespace

PreviewPicture::PreviewPicture(Output output) : FOutput(std::move(output)) {}

const AVFrame* PreviewPicture::Adjust(const AVFrame* frame, const LumaAdjust& adjust, const uint8_t* planes[4],
                                      int strides[4]) {
  if (!HasLumaPlane(frame->format)) {
    // sws_getCachedContext frees the context it does not return.
    FToYuv.reset(sws_getCachedContext(FToYuv.release(), frame->width, frame->height, AVPixelFormat(frame->format),
                                      frame->width, frame->height, AV_PIX_FMT_YUV444P, SWS_POINT, nullptr, nullptr,
                                      nullptr));
    if (!FToYuv) return nullptr;
    if (!FYuv || FYuv->width != frame->width || FYuv->height != frame->height) {
      FYuv = NewFrame();
      FYuv->format = AV_PIX_FMT_YUV444P;
      FYuv->width = frame->width;
      FYuv->height = frame->height;
      if (av_frame_get_buffer(FYuv.get(), 0) < 0) {
        FYuv.reset();
        throw std::bad_alloc();
      }
    }
    sws_scale(FToYuv.get(), frame->data, frame->linesize, 0, frame->height, FYuv->data, FYuv->linesize);
    adjust.Apply(FYuv->data[0], FYuv->linesize[0], frame->width, frame->height);
    for (int i = 0; i < 4; ++i) {
      planes[i] = FYuv->data[i];
      strides[i] = FYuv->linesize[i];
    }
    return FYuv.get();
  }
  const size_t stride = size_t(frame->linesize[0] > 0 ? frame->linesize[0] : frame->width);
  // Padded as FFmpeg pads its planes: the conversion may read a little past the last row.
  FLuma.resize(stride * size_t(frame->height) + AV_INPUT_BUFFER_PADDING_SIZE);
  for (int row = 0; row < frame->height; ++row)
    memcpy(FLuma.data() + stride * size_t(row), frame->data[0] + ptrdiff_t(row) * frame->linesize[0], size_t(frame->width));
  adjust.Apply(FLuma.data(), int(stride), frame->width, frame->height);
  planes[0] = FLuma.data();
  strides[0] = int(stride);
  return frame;
}

void PreviewPicture::Show(const AVFrame* frame, AVRational pixelAspect, Integer brightness, Integer contrast) {
  if (frame->width <= 0 || frame->height <= 0) return;
  const LumaAdjust adjust(brightness, contrast);
  const uint8_t* planes[4] = {frame->data[0], frame->data[1], frame->data[2], frame->data[3]};
  int strides[4] = {frame->linesize[0], frame->linesize[1], frame->linesize[2], frame->linesize[3]};
  const AVFrame* picture = adjust.Identity() ? frame : Adjust(frame, adjust, planes, strides);
  const TSize shown = DisplaySize(frame->width, frame->height, pixelAspect);
  FRendered.resize(size_t(shown.cx) * size_t(shown.cy) * 4);
  if (picture == nullptr || !FConverter.Convert(planes, strides, frame->width, frame->height,
                                                AVPixelFormat(picture->format), FRendered.data(), shown.cx, shown.cy)) {
    if (!FWarnedFormat)
      EngineLog(TLogKind::Error, "cannot show pictures in %s", av_get_pix_fmt_name(AVPixelFormat(frame->format)));
    FWarnedFormat = true;
    return;
  }

  FOutput(FRendered.data(), shown.cx, shown.cy);
  std::lock_guard lock(FLock);
  FShown.swap(FRendered);
  FWidth = shown.cx;
  FHeight = shown.cy;
}

void PreviewPicture::Copy(uint8_t* buffer, Integer& size, Integer& width, Integer& height) const {
  std::lock_guard lock(FLock);
  const Integer capacity = size;
  size = Integer(FShown.size());
  width = FWidth;
  height = FHeight;
  if (buffer != nullptr && capacity >= size && size > 0) memcpy(buffer, FShown.data(), FShown.size());
}

void PreviewPicture::Clear() {
  // A stopped preview keeps nothing of its pictures: at 4K the shown one, the one being made and
  // the conversions' buffers were 130 MB that stayed after the clip editor closed.
  FConverter = BgraConverter();
  FToYuv.reset();
  FYuv.reset();
  std::vector<uint8_t>().swap(FLuma);
  std::vector<uint8_t>().swap(FRendered);
  std::lock_guard lock(FLock);
  std::vector<uint8_t>().swap(FShown);
  FWidth = FHeight = 0;
}
