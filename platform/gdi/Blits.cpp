/*
 * Carries out block transfers between device contexts: fills, copies, stretches, and masked,
 * colour-keyed or blended copies. Each entry point looks up its DCs, converts logical positions to
 * surface pixels and draws only the parts that survive the destination's clip. BitBlt and
 * StretchBlt hand operations that ignore the source to PatBlt. A plain copy reads the source
 * surface directly, while the stretching calls first resample into a 32-bit buffer shaped like the
 * target, and MaskBlt prepares two such buffers. Buffer pixels are found relative to the target's
 * unclipped corner, so clipping never shifts the picture.
 */
#include "gdi/Blits.h"

#include <algorithm>
#include <vector>

#include "gdi/BitmapObject.h"
#include "gdi/DcPaint.h"
#include "gdi/PenBrushObjects.h"
#include "gdi/Stretch.h"

namespace {

// The operation byte is a truth table whose bit number is pattern * 4 + source * 2 + destination.
// Shifting by two lays the entries for source 1 over those for source 0, and a difference means
// the source matters. 0xCC compares 0x33 with 0x00 and reads the source; 0xF0 compares 0x30 with
// 0x30 and does not.
bool BlitUsesSource(uint8_t rop) { return ((rop >> 2) & 0x33) != (rop & 0x33); }
// The same test for the pattern, whose two halves are the high and low four bits: 0xF0 compares
// 0xF with 0x0 and needs a brush, 0xCC compares 0xC with 0xC and does not.
bool UsesPattern(uint8_t rop) { return ((rop >> 4) & 0x0F) != (rop & 0x0F); }

// How a source DC's pixels read on a destination DC (the monochrome colour rules).
BlitSource MakeSource(const DeviceContext& dest, const DeviceContext& source) {
  BlitSource blit;
  blit.surface = &source.Surface();
  if (dest.Surface().bitsPerPixel == 1) {
    blit.zeroPixel = 0;
    blit.onePixel = 0x00FFFFFF;
  } else {
    // Both colours come from the destination DC: zero bits of a monochrome source take its text
    // colour, one bits its background colour.
    blit.zeroPixel = PixelFromColorRef(dest.attrs.textColor);
    blit.onePixel = PixelFromColorRef(dest.attrs.bkColor);
  }
  // This one is the source DC's own background, because GDI turns colour into monochrome by
  // comparing each source pixel with it: a match becomes 1, anything else 0.
  blit.sourceBkPixel = PixelFromColorRef(source.attrs.bkColor);
  return blit;
}

// The rectangle a (possibly negative) extent covers: a negative width runs leftwards from x,
// x itself included, as GDI mirrors.
RECT ExtentRect(int x, int y, int width, int height) {
  RECT r{x, y, x + width, y + height};
  // With x = 10 and width = -3 this gives left 8 and right 11, which covers pixels 8, 9 and 10.
  if (width < 0) r = {x + width + 1, r.Top, x + 1, r.Bottom};
  if (height < 0) r = {r.Left, y + height + 1, r.Right, y + 1};
  return r;
}

// A 32-bit top-down surface over a buffer of resampled pixels placed at `rect` on the destination.
PixelSurface BufferSurface(std::vector<uint32_t>& pixels, const RECT& rect) {
  // The surface borrows the vector's memory, so the vector must outlive it and keep its size. The
  // last argument is the row stride in bytes, four per pixel.
  return MakeSurface32(pixels.data(), rect.Width(), rect.Height(), static_cast<ptrdiff_t>(rect.Width()) * 4);
}

// Runs copy(part, source) over each clipped part of destination surface rectangle `rect`, with the
// buffer as source.
BOOL CopyFromBuffer(const DeviceContext& dc, const RECT& rect, std::vector<uint32_t>& pixels, uint32_t sourceBk,
                    const BrushPattern* pattern, uint8_t rop) {
  const PixelSurface buffer = BufferSurface(pixels, rect);
  BlitSource source;
  source.surface = &buffer;
  // The offsets are added to a destination position to find the source pixel, so the pixel at
  // rect.Left reads column 0 of the buffer whichever clipped part is being drawn.
  source.offsetX = -rect.Left;
  source.offsetY = -rect.Top;
  source.sourceBkPixel = sourceBk;
  dc.ForEachClipRect(rect, [&](const RECT& part) { dc.Primitives().copy(dc.Surface(), part, source, pattern, rop); });
  return TRUE;
}

}  // namespace

BOOL PatBlt(HDC handle, int x, int y, int width, int height, DWORD rop) {
  DeviceContext* dc = LookupDc(handle);
  if (!dc) return FALSE;
  const uint8_t index = RopIndex(rop);
  // PatBlt has no source DC to read, so an operation that depends on one fails here.
  if (BlitUsesSource(index)) return FALSE;
  BrushPattern pattern;
  if (UsesPattern(index) && !RealizeBrush(*dc, nullptr, pattern)) return TRUE;  // null brush: nothing
  // A negative extent runs the other way from (x, y), as a rectangle with its corners swapped.
  const RECT area{std::min(x, x + width), std::min(y, y + height), std::max(x, x + width), std::max(y, y + height)};
  FillSurfaceRect(*dc, dc->ToSurface(area), pattern, index);
  return TRUE;
}

BOOL BitBlt(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle, int sourceX, int sourceY,
            DWORD rop) {
  DeviceContext* dest = LookupDc(destHandle);
  if (!dest) return FALSE;
  const uint8_t index = RopIndex(rop);
  // The source handle is not looked up before this point, so it may be null for an operation that
  // ignores the source.
  if (!BlitUsesSource(index)) return PatBlt(destHandle, x, y, width, height, rop);
  DeviceContext* source = LookupDc(sourceHandle);
  if (!source || width <= 0 || height <= 0) return source ? TRUE : FALSE;
  BrushPattern pattern;
  const bool patterned = UsesPattern(index);
  // A null brush does not cancel the copy as it does in PatBlt: the source still has to be drawn,
  // so the pattern counts as zero pixels.
  if (patterned && !RealizeBrush(*dest, nullptr, pattern)) pattern = BrushPattern::Solid(0);
  RECT target = dest->ToSurface(RECT{x, y, x + width, y + height});
  const POINT from = source->ToSurface(POINT{sourceX, sourceY});
  BlitSource blit = MakeSource(*dest, *source);
  // Taken before the target is trimmed below; trimming moves the edges but not the pairing of
  // destination and source pixels.
  blit.offsetX = from.X - target.Left;
  blit.offsetY = from.Y - target.Top;
  // Only pixels that have a source pixel are drawn.
  const PixelSurface& s = source->Surface();
  // If the target starts at 10 and the source position is -3, the offset is -13 and the left edge
  // moves to 13, where the source column is 0.
  target.Left = std::max(target.Left, -blit.offsetX);
  target.Top = std::max(target.Top, -blit.offsetY);
  target.Right = std::min(target.Right, s.width - blit.offsetX);
  target.Bottom = std::min(target.Bottom, s.height - blit.offsetY);
  if (target.Left >= target.Right || target.Top >= target.Bottom) return TRUE;
  dest->ForEachClipRect(target, [&](const RECT& part) {
    dest->Primitives().copy(dest->Surface(), part, blit, patterned ? &pattern : nullptr, index);
  });
  return TRUE;
}

BOOL StretchBlt(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
  const uint8_t index = RopIndex(rop);
  if (!BlitUsesSource(index)) return PatBlt(destHandle, x, y, width, height, rop);
  // Equal positive extents need no resampling, so the copy reads the source surface without a
  // buffer.
  if (width == sourceWidth && height == sourceHeight && width > 0 && height > 0) {
    return BitBlt(destHandle, x, y, width, height, sourceHandle, sourceX, sourceY, rop);
  }
  DeviceContext* dest = LookupDc(destHandle);
  DeviceContext* source = LookupDc(sourceHandle);
  if (!dest || !source) return FALSE;
  if (width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0) return TRUE;
  const RECT target = dest->ToSurface(ExtentRect(x, y, width, height));
  const RECT from = source->ToSurface(ExtentRect(sourceX, sourceY, sourceWidth, sourceHeight));
  const BlitSource mapping = MakeSource(*dest, *source);
  // The buffer has the target's size in surface pixels. An axis is mirrored only when exactly one
  // of its two extents is negative; two negative extents cancel out.
  std::vector<uint32_t> pixels =
      ResampleSource(source->Surface(), from.Left, from.Top, from.Width(), from.Height(), target.Width(), target.Height(),
                     (width < 0) != (sourceWidth < 0), (height < 0) != (sourceHeight < 0), dest->attrs.stretchMode,
                     mapping.zeroPixel, mapping.onePixel);
  // A monochrome source has already become black and white for a monochrome destination.
  const uint32_t sourceBk = source->Surface().bitsPerPixel == 1 ? 0x00FFFFFF : mapping.sourceBkPixel;
  BrushPattern pattern;
  const bool patterned = UsesPattern(index);
  if (patterned && !RealizeBrush(*dest, nullptr, pattern)) pattern = BrushPattern::Solid(0);
  return CopyFromBuffer(*dest, target, pixels, sourceBk, patterned ? &pattern : nullptr, index);
}

BOOL MaskBlt(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle, int sourceX, int sourceY,
             HBITMAP mask, int maskX, int maskY, DWORD rop) {
  BitmapObject* maskBitmap = LookupBitmap(mask);
  // Without a mask only the foreground operation applies, and the mask clears the background
  // operation from the top byte.
  if (!mask) return BitBlt(destHandle, x, y, width, height, sourceHandle, sourceX, sourceY, rop & 0x00FFFFFF);
  DeviceContext* dest = LookupDc(destHandle);
  if (!dest || !maskBitmap || maskBitmap->BitsPerPixel() != 1) return FALSE;
  const uint8_t fore = RopIndex(rop);
  const uint8_t back = static_cast<uint8_t>((rop >> 24) & 0xFF);
  DeviceContext* source = LookupDc(sourceHandle);
  // The source may be missing only if neither operation reads it, since both are run whatever the
  // mask holds.
  if ((BlitUsesSource(fore) || BlitUsesSource(back)) && !source) return FALSE;
  if (width <= 0 || height <= 0) return TRUE;
  const RECT target = dest->ToSurface(RECT{x, y, x + width, y + height});
  // Both operations run on copies of the destination; the mask picks each pixel from one of them.
  std::vector<uint32_t> results[2];
  const PixelSurface& d = dest->Surface();
  BrushPattern pattern;
  if (!RealizeBrush(*dest, nullptr, pattern)) pattern = BrushPattern::Solid(0);
  // The operations run in buffer coordinates, where the target's corner is (0, 0), so the brush
  // origin moves by the same amount to keep the pattern aligned with the destination.
  pattern.originX -= target.Left;
  pattern.originY -= target.Top;
  const RECT local{0, 0, width, height};
  for (int k = 0; k < 2; ++k) {
    std::vector<uint32_t>& buffer = results[k];
    buffer.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    const PixelSurface work = BufferSurface(buffer, target);
    // Each buffer starts as a copy of the destination, because an operation may combine with it.
    // Rows and columns that lie off the surface are skipped and stay 0.
    for (int row = 0; row < height; ++row) {
      const int sy = target.Top + row;
      if (sy < 0 || sy >= d.height) continue;
      const int from = std::max(0, -target.Left), to = std::min(width, d.width - target.Left);
      if (from < to) ReadPixels(d, target.Left + from, sy, to - from, work.Row32(row) + from);
    }
    BlitSource blit;
    if (source) {
      blit = MakeSource(*dest, *source);
      const POINT origin = source->ToSurface(POINT{sourceX, sourceY});
      // No target position is subtracted here, unlike in BitBlt, because the part drawn already
      // starts from the buffer's corner.
      blit.offsetX = origin.X;
      blit.offsetY = origin.Y;
    }
    RECT part = local;
    if (source) {
      // Buffer pixels without a source pixel are left out of the operation and so keep the
      // destination's colour.
      part.Right = std::min(part.Right, source->Surface().width - blit.offsetX);
      part.Bottom = std::min(part.Bottom, source->Surface().height - blit.offsetY);
      part.Left = std::max(part.Left, -blit.offsetX);
      part.Top = std::max(part.Top, -blit.offsetY);
    }
    if (part.Left < part.Right && part.Top < part.Bottom) {
      // Index 0 holds the background result and index 1 the foreground result, matching the mask
      // bit that selects between them below.
      dest->Primitives().copy(work, part, blit, &pattern, k == 0 ? back : fore);
    }
  }
  const PixelSurface maskSurface = maskBitmap->Surface();
  dest->ForEachClipRect(target, [&](const RECT& part) {
    std::vector<uint32_t> row(static_cast<size_t>(part.Width()));
    for (int py = part.Top; py < part.Bottom; ++py) {
      const int my = maskY + py - target.Top;
      for (int px = part.Left; px < part.Right; ++px) {
        const int mx = maskX + px - target.Left;
        // Mask bits run from the high bit down: mx = 10 is byte 1, shifted right by 5. A position
        // outside the mask counts as 0 and takes the background result.
        const bool on = mx >= 0 && my >= 0 && mx < maskSurface.width && my < maskSurface.height &&
                        ((maskSurface.Row(my)[mx >> 3] >> (7 - (mx & 7))) & 1);
        const size_t at = static_cast<size_t>(py - target.Top) * static_cast<size_t>(width) +
                          static_cast<size_t>(px - target.Left);
        row[static_cast<size_t>(px - part.Left)] = results[on ? 1 : 0][at];
      }
      WritePixels(d, part.Left, py, part.Width(), row.data());
    }
  });
  return TRUE;
}

BOOL TransparentBlt(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle, int sourceX, int sourceY,
                    int sourceWidth, int sourceHeight, UINT transparentColour) {
  DeviceContext* dest = LookupDc(destHandle);
  DeviceContext* source = LookupDc(sourceHandle);
  if (!dest || !source || width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return FALSE;
  const RECT target = dest->ToSurface(RECT{x, y, x + width, y + height});
  const POINT from = source->ToSurface(POINT{sourceX, sourceY});
  const BlitSource mapping = MakeSource(*dest, *source);
  // COLORONCOLOR drops or repeats pixels without averaging them, so source colours stay exact and
  // can be compared with the key.
  std::vector<uint32_t> pixels = ResampleSource(source->Surface(), from.X, from.Y, sourceWidth, sourceHeight, width,
                                                height, false, false, COLORONCOLOR, mapping.zeroPixel, mapping.onePixel);
  const uint32_t key = PixelFromColorRef(transparentColour & 0x00FFFFFF);
  const PixelSurface& d = dest->Surface();
  dest->ForEachClipRect(target, [&](const RECT& part) {
    std::vector<uint32_t> row(static_cast<size_t>(part.Width()));
    for (int py = part.Top; py < part.Bottom; ++py) {
      // The destination row is read first and overlaid, so pixels that match the key are written
      // back unchanged.
      ReadPixels(d, part.Left, py, part.Width(), row.data());
      const uint32_t* src = pixels.data() + static_cast<size_t>(py - target.Top) * static_cast<size_t>(width);
      for (int px = part.Left; px < part.Right; ++px) {
        const uint32_t p = src[px - target.Left];
        // The top byte is left out of the comparison, so a source pixel's alpha cannot stop it
        // from matching the key.
        if ((p & 0x00FFFFFF) != key) row[static_cast<size_t>(px - part.Left)] = p;
      }
      WritePixels(d, part.Left, py, part.Width(), row.data());
    }
  });
  return TRUE;
}

BOOL AlphaBlend(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, BLENDFUNCTION blend) {
  DeviceContext* dest = LookupDc(destHandle);
  DeviceContext* source = LookupDc(sourceHandle);
  if (!dest || !source || blend.BlendOp != AC_SRC_OVER) return FALSE;
  if (width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0) return FALSE;
  const POINT from = source->ToSurface(POINT{sourceX, sourceY});
  const PixelSurface& s = source->Surface();
  // The source rectangle must lie within the source surface.
  if (from.X < 0 || from.Y < 0 || from.X + sourceWidth > s.width || from.Y + sourceHeight > s.height) return FALSE;
  // Empty extents succeed, but only after the source rectangle has passed the bounds test above.
  if (width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0) return TRUE;
  const RECT target = dest->ToSurface(RECT{x, y, x + width, y + height});
  // A monochrome source is read as plain black and white here, not in the destination's text and
  // background colours.
  std::vector<uint32_t> pixels = ResampleSource(s, from.X, from.Y, sourceWidth, sourceHeight, width, height, false,
                                                false, dest->attrs.stretchMode, 0, 0x00FFFFFF);
  // Per-pixel alpha needs a 32-bit source; for other depths the flag is ignored and only the
  // constant alpha applies.
  const bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0 && s.bitsPerPixel == 32;
  dest->ForEachClipRect(target, [&](const RECT& part) {
    // Points at the buffer pixel for the part's top-left corner. The full width is passed on as
    // the distance between rows, since a part may be narrower than the buffer.
    const uint32_t* first = pixels.data() + static_cast<size_t>(part.Top - target.Top) * static_cast<size_t>(width) +
                            static_cast<size_t>(part.Left - target.Left);
    dest->Primitives().blend(dest->Surface(), part, first, width, blend.SourceConstantAlpha, perPixel);
  });
  return TRUE;
}
