#include "engine/PicturePool.h"

#include <algorithm>
#include <iterator>

#include "engine/EngineError.h"

extern "C" {
#include <libavutil/imgutils.h>
}

AvFramePtr PicturePool::Get() {
  AvFramePtr out = NewFrame();
  out->format = AV_PIX_FMT_YUV420P;
  out->width = FWidth;
  out->height = FHeight;
  if (!FPool) {
    if (av_image_fill_linesizes(FLineSizes, AV_PIX_FMT_YUV420P, FFALIGN(FWidth, 128)) < 0)
      RaiseEngineError(erOutputParameters, "cannot lay out pictures of the output size");
    const ptrdiff_t lines[4] = {FLineSizes[0], FLineSizes[1], FLineSizes[2], FLineSizes[3]};
    size_t sizes[4] = {};
    if (av_image_fill_plane_sizes(sizes, AV_PIX_FMT_YUV420P, FHeight, lines) < 0)
      RaiseEngineError(erOutputParameters, "cannot lay out pictures of the output size");
    FPool.reset(av_buffer_pool_init(sizes[0] + sizes[1] + sizes[2] + AV_INPUT_BUFFER_PADDING_SIZE, nullptr));
    if (!FPool) throw std::bad_alloc();
  }
  out->buf[0] = av_buffer_pool_get(FPool.get());
  if (out->buf[0] == nullptr) throw std::bad_alloc();
  std::copy(std::begin(FLineSizes), std::end(FLineSizes), out->linesize);
  if (av_image_fill_pointers(out->data, AV_PIX_FMT_YUV420P, FHeight, out->buf[0]->data, out->linesize) < 0)
    RaiseEngineError(erOutputParameters, "cannot lay out pictures of the output size");
  return out;
}
