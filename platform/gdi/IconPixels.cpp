#include "gdi/IconPixels.h"

#include "gdi/BitmapObject.h"
#include "gdi/Bitmaps.h"
#include "gdi/Blits.h"
#include "gdi/DeviceContexts.h"
#include "gdi/IconObject.h"

namespace {

// The image's 32-bit pixels as they are; false when none carries alpha (an old-style icon).
bool CopyAlphaPixels(BitmapObject* image, std::vector<uint32_t>& pixels) {
  if (!image || image->BitsPerPixel() != 32) return false;
  const PixelSurface surface = image->Surface();
  uint32_t any = 0;
  for (int y = 0; y < surface.height; ++y) {
    const uint32_t* row = surface.Row32(y);
    for (int x = 0; x < surface.width; ++x) any |= (pixels[size_t(y) * size_t(surface.width) + size_t(x)] = row[x]);
  }
  return (any >> 24) != 0;
}

// The part of a bitmap at (0, top) as 32-bit pixels: colours converted, a monochrome bitmap's
// bits as black (0) and white (1).
std::vector<uint32_t> Pixels32(HBITMAP bitmap, int top, int width, int height) {
  uint32_t* bits = nullptr;
  HBITMAP target = CreateDibSection32(width, height, &bits);
  if (!target) return {};
  HDC to = CreateCompatibleDC(nullptr);
  HDC from = CreateCompatibleDC(nullptr);
  HGDIOBJ oldTo = SelectObject(to, target);
  HGDIOBJ oldFrom = SelectObject(from, bitmap);
  BitBlt(to, 0, 0, width, height, from, 0, top, SRCCOPY);
  std::vector<uint32_t> pixels(bits, bits + size_t(width) * size_t(height));
  SelectObject(to, oldTo);
  SelectObject(from, oldFrom);
  DeleteDC(to);
  DeleteDC(from);
  DeleteObject(target);
  return pixels;
}

}  // namespace

std::vector<uint32_t> IconArgbPixels(HICON handle, int* width, int* height) {
  *width = *height = 0;
  IconObject* icon = LookupIcon(handle);
  BitmapObject* mask = icon ? LookupBitmap(icon->mask) : nullptr;
  if (!mask) return {};
  BitmapObject* colour = LookupBitmap(icon->colour);
  const int w = mask->Width(), h = colour ? colour->Height() : mask->Height() / 2;
  if (w <= 0 || h <= 0 || (colour && colour->Width() != w)) return {};
  std::vector<uint32_t> pixels(size_t(w) * size_t(h));
  if (!CopyAlphaPixels(colour, pixels)) {
    // The image: the colour bitmap, or a monochrome icon's lower half under its mask.
    const std::vector<uint32_t> image = Pixels32(colour ? icon->colour : icon->mask, colour ? 0 : h, w, h);
    const std::vector<uint32_t> cleared = Pixels32(icon->mask, 0, w, h);
    if (image.size() != pixels.size() || cleared.size() != pixels.size()) return {};
    for (size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = (cleared[i] & 0xFFFFFF) ? 0 : (0xFF000000u | (image[i] & 0xFFFFFF));
  }
  *width = w;
  *height = h;
  return pixels;
}
