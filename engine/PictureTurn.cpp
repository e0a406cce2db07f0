#include "engine/PictureTurn.h"

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavutil/display.h>
#include <libavutil/pixdesc.h>
}

TPictureTurn TurnOfStream(const AVStream* stream) {
  const auto* matrix =
      reinterpret_cast<const int32_t*>(av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
  if (matrix == nullptr) return TPictureTurn::None;
  // The matrix turns counterclockwise; the picture is shown turned the other way round.
  double angle = -std::round(av_display_rotation_get(matrix));
  if (std::isnan(angle)) return TPictureTurn::None;
  angle -= 360 * std::floor(angle / 360 + 0.9 / 360);
  if (std::fabs(angle - 90) < 1) return matrix[3] > 0 ? TPictureTurn::Transpose : TPictureTurn::Clockwise;
  if (std::fabs(angle - 270) < 1) return matrix[3] < 0 ? TPictureTurn::AntiTranspose : TPictureTurn::Counterclockwise;
  if (std::fabs(angle - 180) < 1) {
    if (matrix[0] < 0 && matrix[4] < 0) return TPictureTurn::HalfTurn;
    if (matrix[0] < 0) return TPictureTurn::FlipX;
    return matrix[4] < 0 ? TPictureTurn::FlipY : TPictureTurn::None;
  }
  if (std::fabs(angle) < 1) return matrix[4] < 0 ? TPictureTurn::FlipY : TPictureTurn::None;
  return TPictureTurn::None;
}

bool TurnSwapsSides(TPictureTurn turn) {
  return turn == TPictureTurn::Clockwise || turn == TPictureTurn::Counterclockwise ||
         turn == TPictureTurn::Transpose || turn == TPictureTurn::AntiTranspose;
}

void ShownSize(const AVStream* stream, int& width, int& height) {
  width = stream->codecpar->width;
  height = stream->codecpar->height;
  if (TurnSwapsSides(TurnOfStream(stream))) std::swap(width, height);
}

namespace {

// Where the shown element (row, column) of a turned plane comes from in the stored one, in bytes:
// source = first + row * rowStep + column * columnStep, on the stored plane of `rows` rows of
// `columns` elements of `size` bytes, `line` bytes apart.
struct TWalk {
  ptrdiff_t First, RowStep, ColumnStep;
};

TWalk WalkOf(TPictureTurn turn, int rows, int columns, ptrdiff_t line, ptrdiff_t size) {
  const ptrdiff_t lastRow = ptrdiff_t(rows - 1) * line, lastColumn = ptrdiff_t(columns - 1) * size;
  switch (turn) {
    case TPictureTurn::Clockwise: return {lastRow, size, -line};           // shown (r, c) = stored (rows-1-c, r)
    case TPictureTurn::Counterclockwise: return {lastColumn, -size, line};  // = stored (c, columns-1-r)
    case TPictureTurn::Transpose: return {0, size, line};                  // = stored (c, r)
    case TPictureTurn::AntiTranspose: return {lastRow + lastColumn, -size, -line};
    case TPictureTurn::HalfTurn: return {lastRow + lastColumn, -line, -size};
    case TPictureTurn::FlipX: return {lastColumn, line, -size};
    case TPictureTurn::FlipY: return {lastRow, -line, size};
    case TPictureTurn::None: break;
  }
  return {0, line, size};
}

// Copies one plane of Size-byte elements, in tiles so that the column-wise reads of a quarter
// turn stay in the cache.
template <int Size>
void TurnPlane(const uint8_t* source, const TWalk& walk, uint8_t* target, int targetLine, int shownRows,
               int shownColumns) {
  constexpr int kTile = 32;
  for (int top = 0; top < shownRows; top += kTile)
    for (int left = 0; left < shownColumns; left += kTile) {
      const int bottom = std::min(top + kTile, shownRows), right = std::min(left + kTile, shownColumns);
      for (int r = top; r < bottom; ++r) {
        uint8_t* to = target + ptrdiff_t(r) * targetLine + ptrdiff_t(left) * Size;
        const uint8_t* at = source + walk.First + r * walk.RowStep + left * walk.ColumnStep;
        for (int c = left; c < right; ++c, at += walk.ColumnStep, to += Size) std::memcpy(to, at, Size);
      }
    }
}

bool TurnPlaneOf(int size, const uint8_t* source, const TWalk& walk, uint8_t* target, int targetLine,
                 int shownRows, int shownColumns) {
  switch (size) {
    case 1: TurnPlane<1>(source, walk, target, targetLine, shownRows, shownColumns); return true;
    case 2: TurnPlane<2>(source, walk, target, targetLine, shownRows, shownColumns); return true;
    case 3: TurnPlane<3>(source, walk, target, targetLine, shownRows, shownColumns); return true;
    case 4: TurnPlane<4>(source, walk, target, targetLine, shownRows, shownColumns); return true;
    case 6: TurnPlane<6>(source, walk, target, targetLine, shownRows, shownColumns); return true;
    case 8: TurnPlane<8>(source, walk, target, targetLine, shownRows, shownColumns); return true;
    default: return false;
  }
}

}  // namespace

AvFramePtr TurnedFrame(const AVFrame* frame, TPictureTurn turn, PicturePool& pictures) {
  const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(AVPixelFormat(frame->format));
  if (format == nullptr || turn == TPictureTurn::None) return nullptr;
  const bool swaps = TurnSwapsSides(turn);
  // A quarter turn of a plane subsampled one way only would need the other subsampling.
  if ((format->flags & (AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_BITSTREAM | AV_PIX_FMT_FLAG_PAL)) ||
      (swaps && format->log2_chroma_w != format->log2_chroma_h))
    return nullptr;
  // The bytes of one element of each plane: all components in a plane step together.
  int elementSize[4] = {};
  for (int i = 0; i < format->nb_components; ++i) {
    const AVComponentDescriptor& component = format->comp[i];
    if (elementSize[component.plane] != 0 && elementSize[component.plane] != component.step) return nullptr;
    elementSize[component.plane] = component.step;
  }
  AvFramePtr turned = pictures.Get(swaps ? frame->height : frame->width, swaps ? frame->width : frame->height,
                                   AVPixelFormat(frame->format));
  if (av_frame_copy_props(turned.get(), frame) < 0) throw std::bad_alloc();
  for (int plane = 0; plane < 4 && frame->data[plane] != nullptr; ++plane) {
    const bool chroma = plane == 1 || plane == 2;
    const int shiftW = chroma ? format->log2_chroma_w : 0, shiftH = chroma ? format->log2_chroma_h : 0;
    const int columns = AV_CEIL_RSHIFT(frame->width, shiftW), rows = AV_CEIL_RSHIFT(frame->height, shiftH);
    const int shownColumns = swaps ? rows : columns, shownRows = swaps ? columns : rows;
    if (elementSize[plane] == 0 || frame->linesize[plane] <= 0) return nullptr;
    const TWalk walk = WalkOf(turn, rows, columns, frame->linesize[plane], elementSize[plane]);
    if (!TurnPlaneOf(elementSize[plane], frame->data[plane], walk, turned->data[plane], turned->linesize[plane],
                     shownRows, shownColumns))
      return nullptr;
  }
  return turned;
}
