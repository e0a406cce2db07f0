/*
 * Hands out frames whose planes share one pooled buffer. The row lengths and the pool are set up
 * on the first request and again after a change of size or format; other requests only take a
 * buffer and point the frame into it.
 */
#include "engine/PicturePool.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/EngineError.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

namespace {

[[noreturn]] void CannotLayOut(int width, int height, AVPixelFormat format) {
  // The name is null for an unknown format.
  const char* name = av_get_pix_fmt_name(format);
  RaiseEngineError(erOutputParameters, "cannot lay out pictures of " + std::to_string(width) + "x" +
                                           std::to_string(height) + " in " + (name ? name : "no known format"));
}

}  // namespace

AvFramePtr PicturePool::Get(int width, int height, AVPixelFormat format) {
  if (FPool && (width != FWidth || height != FHeight || format != FFormat)) FPool.reset();
  FWidth = width;
  FHeight = height;
  FFormat = format;
  AvFramePtr out = NewFrame();
  out->format = format;
  out->width = width;
  out->height = height;
  if (!FPool) {
    // Only the row length is rounded up, not the frame's width: 720 gives luma rows of 768 bytes
    // in 8-bit 4:2:0 and chroma rows of 384.
    if (av_image_fill_linesizes(FLineSizes, format, FFALIGN(width, 128)) < 0)
      CannotLayOut(width, height, format);
    const ptrdiff_t lines[4] = {FLineSizes[0], FLineSizes[1], FLineSizes[2], FLineSizes[3]};
    size_t sizes[4] = {};
    if (av_image_fill_plane_sizes(sizes, format, height, lines) < 0)
      CannotLayOut(width, height, format);
    FPool.reset(av_buffer_pool_init(sizes[0] + sizes[1] + sizes[2] + sizes[3] + AV_INPUT_BUFFER_PADDING_SIZE, nullptr));
    if (!FPool) throw std::bad_alloc();
  }
  out->buf[0] = av_buffer_pool_get(FPool.get());
  if (out->buf[0] == nullptr) throw std::bad_alloc();
  std::copy(std::begin(FLineSizes), std::end(FLineSizes), out->linesize);
  // Must use the same format, height and row lengths that sized the buffer, or planes would
  // overlap or overrun it.
  if (av_image_fill_pointers(out->data, format, height, out->buf[0]->data, out->linesize) < 0)
    CannotLayOut(width, height, format);
  return out;
}
