/*
 * Creates, copies, locks and converts in-memory bitmaps, and exchanges them with GDI bitmaps and
 * DIBs. Format conversions go through rows of premultiplied 32-bit pixels: RowToPremultiplied
 * reads a format, RowFromPremultiplied writes one, and cloning and locking chain the two. A bitmap
 * either owns its pixels in storage or borrows the caller's memory, with scan0 pointing at
 * whichever it is. Locking leaves its rectangle, flags and buffer in the bitmap, and unlocking
 * needs them to copy changes back.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gdi/Bitmaps.h"
#include "gdi/DeviceContexts.h"
#include "gdi/GdiPlusObjects.h"
#include "gdi/Premultiply.h"

namespace {

// At this limit a row of four-byte pixels takes 131072 bytes, so strides of new bitmaps fit easily
// in an int.
constexpr int kMaxImageSide = 1 << 15;

bool ValidSize(int width, int height) { return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide; }

BYTE Channel(uint32_t pixel, int shift) { return static_cast<BYTE>((pixel >> shift) & 0xFF); }

}  // namespace

// Zero marks a format not supported here, and callers use it as their format check.
int BytesPerPixel(PixelFormat format) {
  switch (format) {
    case PixelFormat24bppRGB: return 3;
    case PixelFormat32bppRGB: case PixelFormat32bppARGB: case PixelFormat32bppPARGB: return 4;
    default: return 0;
  }
}

// count is in pixels, not bytes. Pixels are read through memcpy because a row need not be aligned
// for uint32_t. Formats without alpha come out opaque, and an unsupported format gives transparent
// pixels.
void RowToPremultiplied(PixelFormat format, const BYTE* in, uint32_t* out, int count) {
  switch (format) {
    case PixelFormat32bppPARGB: std::memcpy(out, in, static_cast<size_t>(count) * 4); break;
    case PixelFormat32bppARGB:
      for (int i = 0; i < count; ++i) {
        uint32_t pixel;
        std::memcpy(&pixel, in + i * 4, 4);
        out[i] = Premultiply(pixel);
      }
      break;
    case PixelFormat32bppRGB:
      for (int i = 0; i < count; ++i) {
        uint32_t pixel;
        std::memcpy(&pixel, in + i * 4, 4);
        out[i] = pixel | 0xFF000000u;
      }
      break;
    case PixelFormat24bppRGB:
      for (int i = 0; i < count; ++i) {
        const BYTE* p = in + i * 3;
        out[i] = 0xFF000000u | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
      }
      break;
    default: std::fill(out, out + count, 0u); break;
  }
}

// The formats without alpha keep the premultiplied colour, as if the picture lay over black:
// half-transparent white, 0x80808080, becomes the grey 0xFF808080 in 32bppRGB.
void RowFromPremultiplied(PixelFormat format, const uint32_t* in, BYTE* out, int count) {
  switch (format) {
    case PixelFormat32bppPARGB: std::memcpy(out, in, static_cast<size_t>(count) * 4); break;
    case PixelFormat32bppARGB:
      for (int i = 0; i < count; ++i) {
        uint32_t pixel = Unpremultiply(in[i]);
        std::memcpy(out + i * 4, &pixel, 4);
      }
      break;
    case PixelFormat32bppRGB:
      for (int i = 0; i < count; ++i) {
        uint32_t pixel = in[i] | 0xFF000000u;
        std::memcpy(out + i * 4, &pixel, 4);
      }
      break;
    case PixelFormat24bppRGB:
      for (int i = 0; i < count; ++i) {
        out[i * 3] = Channel(in[i], 0);
        out[i * 3 + 1] = Channel(in[i], 8);
        out[i * 3 + 2] = Channel(in[i], 16);
      }
      break;
    default: break;
  }
}

// Rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes, and (15 + 3) &
// ~3 gives 16. The pixels start at zero. scan0 points into storage, so storage must not be resized
// afterwards. Callers check size and format first.
std::unique_ptr<GpImage> NewBitmap(int width, int height, PixelFormat format) {
  auto image = std::make_unique<GpImage>();
  image->width = width;
  image->height = height;
  image->format = format;
  image->stride = (width * BytesPerPixel(format) + 3) & ~3;
  image->storage.assign(static_cast<size_t>(image->stride) * height, 0);
  image->scan0 = image->storage.data();
  return image;
}

// The rows are packed without padding, so a row is width * 4 bytes whatever the image's own
// stride.
std::vector<uint32_t> PremultipliedPixels(const GpImage& image) {
  std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    RowToPremultiplied(image.format, image.Row(y), pixels.data() + static_cast<size_t>(y) * image.width, image.width);
  }
  return pixels;
}

GpStatus GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0,
                                   GpBitmap** bitmap) {
  if (!bitmap || !ValidSize(width, height) || BytesPerPixel(format) == 0) return InvalidParameter;
  if (!scan0) {
    *bitmap = NewBitmap(width, height, format).release();
    return Ok;
  }
  // The absolute value admits a negative stride, where rows run backwards in memory from scan0.
  // Ten 24-bit pixels need a stride of at least 30 either way.
  if (std::abs(stride) < width * BytesPerPixel(format)) return InvalidParameter;
  // The caller's memory stays the caller's: the bitmap draws from and into it.
  auto image = std::make_unique<GpImage>();
  image->width = width;
  image->height = height;
  image->format = format;
  image->stride = stride;
  image->scan0 = scan0;
  *bitmap = image.release();
  return Ok;
}

// The graphics is checked but not otherwise read. The premultiplied format lets WithTarget draw
// into the new bitmap without a converted copy.
GpStatus GdipCreateBitmapFromGraphics(INT width, INT height, GpGraphics* graphics, GpBitmap** bitmap) {
  if (!graphics || !bitmap || !ValidSize(width, height)) return InvalidParameter;
  *bitmap = NewBitmap(width, height, PixelFormat32bppPARGB).release();
  return Ok;
}

GpStatus GdipCloneBitmapAreaI(INT x, INT y, INT width, INT height, PixelFormat format, GpBitmap* source,
                              GpBitmap** clone) {
  if (!source || !clone || !ValidSize(width, height) || BytesPerPixel(format) == 0) return InvalidParameter;
  if (x < 0 || y < 0 || x + width > source->width || y + height > source->height) return InvalidParameter;
  auto copy = NewBitmap(width, height, format);
  std::vector<uint32_t> row(static_cast<size_t>(source->width));
  for (int line = 0; line < height; ++line) {
    // The whole source row is converted and the wanted part picked by x afterwards, so the buffer
    // is as wide as the source, not the clone.
    RowToPremultiplied(source->format, source->Row(y + line), row.data(), source->width);
    RowFromPremultiplied(format, row.data() + x, copy->Row(line), width);
  }
  *clone = copy.release();
  return Ok;
}

// The clone has storage of its own, even when the original borrows the caller's memory, and its
// stride may differ.
GpStatus GdipCloneImage(GpImage* image, GpImage** clone) {
  if (!image || !clone) return InvalidParameter;
  return GdipCloneBitmapAreaI(0, 0, image->width, image->height, image->format, image, clone);
}

// Memory passed to GdipCreateBitmapFromScan0 is not freed, because such a bitmap leaves storage
// empty.
GpStatus GdipDisposeImage(GpImage* image) {
  if (!image) return InvalidParameter;
  delete image;
  return Ok;
}

GpStatus GdipGetImageDimension(GpImage* image, REAL* width, REAL* height) {
  if (!image || !width || !height) return InvalidParameter;
  *width = static_cast<REAL>(image->width);
  *height = static_cast<REAL>(image->height);
  return Ok;
}

GpStatus GdipGetImageWidth(GpImage* image, UINT* width) {
  if (!image || !width) return InvalidParameter;
  *width = static_cast<UINT>(image->width);
  return Ok;
}

GpStatus GdipGetImageHeight(GpImage* image, UINT* height) {
  if (!image || !height) return InvalidParameter;
  *height = static_cast<UINT>(image->height);
  return Ok;
}

GpStatus GdipGetImagePixelFormat(GpImage* image, PixelFormat* format) {
  if (!image || !format) return InvalidParameter;
  *format = image->format;
  return Ok;
}

// The checks come before the bitmap is changed, so a failed call leaves it unlocked. Reserved
// tells the unlock what was handed out: 0 for a pointer into the bitmap itself, 1 for a separate
// buffer, either the caller's or lockBuffer.
GpStatus GdipBitmapLockBits(GpBitmap* bitmap, const GpRect* rect, UINT flags, PixelFormat format, BitmapData* data) {
  if (!bitmap || !data || BytesPerPixel(format) == 0) return InvalidParameter;
  if (bitmap->locked) return WrongState;
  GpRect area = rect ? *rect : GpRect{0, 0, bitmap->width, bitmap->height};
  if (area.X < 0 || area.Y < 0 || area.Width <= 0 || area.Height <= 0 || area.X + area.Width > bitmap->width ||
      area.Y + area.Height > bitmap->height) {
    return InvalidParameter;
  }
  int bytes = BytesPerPixel(format);
  bool userBuffer = (flags & ImageLockModeUserInputBuf) != 0;
  if (userBuffer && (!data->Scan0 || std::abs(data->Stride) < area.Width * bytes)) return InvalidParameter;
  bitmap->locked = true;
  bitmap->lockRect = area;
  bitmap->lockFlags = flags;
  data->Width = static_cast<UINT>(area.Width);
  data->Height = static_cast<UINT>(area.Height);
  data->PixelFormat = format;
  // With matching formats the caller works on the bitmap's memory directly, so Stride is the
  // bitmap's and spans more than the locked rectangle if that is narrower.
  if (format == bitmap->format && !userBuffer) {
    data->Stride = bitmap->stride;
    data->Scan0 = bitmap->Row(area.Y) + area.X * bytes;
    data->Reserved = 0;
    return Ok;
  }
  // Another format: a converted copy, written back on unlock when the lock writes.
  if (!userBuffer) {
    data->Stride = (area.Width * bytes + 3) & ~3;
    bitmap->lockBuffer.assign(static_cast<size_t>(data->Stride) * area.Height, 0);
    data->Scan0 = bitmap->lockBuffer.data();
  }
  data->Reserved = 1;
  // Without the read flag the buffer isn't filled from the bitmap. A write lock still copies the
  // whole rectangle back, so the caller has to set each pixel in it.
  if (flags & ImageLockModeRead) {
    std::vector<uint32_t> row(static_cast<size_t>(area.Width));
    for (int y = 0; y < area.Height; ++y) {
      RowToPremultiplied(bitmap->format, bitmap->Row(area.Y + y) + area.X * BytesPerPixel(bitmap->format), row.data(),
                         area.Width);
      // The cast widens the product and keeps its sign, as a caller's buffer may have a negative
      // stride.
      RowFromPremultiplied(format, row.data(), static_cast<BYTE*>(data->Scan0) + static_cast<std::ptrdiff_t>(y) * data->Stride,
                           area.Width);
    }
  }
  return Ok;
}

// The rectangle and flags come from the bitmap, but the pointer, stride, format and Reserved come
// from data, so the caller must return the structure as the lock filled it. The copy has to
// precede clearing lockBuffer, since Scan0 may point into it.
GpStatus GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* data) {
  if (!bitmap || !data) return InvalidParameter;
  if (!bitmap->locked) return WrongState;
  const GpRect& area = bitmap->lockRect;
  if (data->Reserved == 1 && (bitmap->lockFlags & ImageLockModeWrite)) {
    std::vector<uint32_t> row(static_cast<size_t>(area.Width));
    for (int y = 0; y < area.Height; ++y) {
      RowToPremultiplied(data->PixelFormat, static_cast<const BYTE*>(data->Scan0) + static_cast<std::ptrdiff_t>(y) * data->Stride,
                         row.data(), area.Width);
      RowFromPremultiplied(bitmap->format, row.data(), bitmap->Row(area.Y + y) + area.X * BytesPerPixel(bitmap->format),
                           area.Width);
    }
  }
  bitmap->lockBuffer.clear();
  bitmap->locked = false;
  return Ok;
}

GpStatus GdipCreateHBITMAPFromBitmap(GpBitmap* bitmap, HBITMAP* result, ARGB background) {
  if (!bitmap || !result) return InvalidParameter;
  uint32_t* out = nullptr;
  HBITMAP created = CreateDibSection32(bitmap->width, bitmap->height, &out);
  if (!created || !out) return OutOfMemory;
  // The picture over the background colour; with a transparent background this is the
  // premultiplied picture itself.
  uint32_t under = Premultiply(background);
  std::vector<uint32_t> pixels = PremultipliedPixels(*bitmap);
  if (under == 0) {
    std::copy(pixels.begin(), pixels.end(), out);
    *result = created;
    return Ok;
  }
  // Source-over on premultiplied channels, alpha included: a channel of 128 at alpha 128 over 255
  // gives keep 127 and 128 + (255 * 127 + 127) / 255 = 255. Adding 127 rounds to nearest, and the
  // cap at 255 stops a sum from spilling into the next channel.
  for (size_t i = 0; i < pixels.size(); ++i) {
    uint32_t p = pixels[i];
    uint32_t keep = 255 - (p >> 24);
    uint32_t result32 = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      uint32_t channel = ((p >> shift) & 0xFF) + (((under >> shift) & 0xFF) * keep + 127) / 255;
      result32 |= std::min<uint32_t>(channel, 255) << shift;
    }
    out[i] = result32;
  }
  *result = created;
  return Ok;
}

// The pixels are copied, so the bitmap doesn't depend on source afterwards. At 32 bits a row needs
// no padding, so the rows GetDIBits writes match the stride of the new image.
GpStatus GdipCreateBitmapFromHBITMAP(HBITMAP source, HPALETTE, GpBitmap** bitmap) {
  BITMAP record;
  if (!bitmap || !source || GetObject(source, sizeof(record), &record) == 0) return InvalidParameter;
  if (!ValidSize(record.bmWidth, std::abs(record.bmHeight))) return InvalidParameter;
  int height = std::abs(record.bmHeight);
  auto image = NewBitmap(record.bmWidth, height, PixelFormat32bppRGB);
  BITMAPINFO info = DibInfo32(record.bmWidth, height);
  HDC dc = CreateCompatibleDC(nullptr);
  int lines = GetDIBits(dc, source, 0, static_cast<UINT>(height), image->scan0, &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  if (lines == 0) return GenericError;
  *bitmap = image.release();
  return Ok;
}

GpStatus GdipCreateBitmapFromGdiDib(const void* header, void* bits, GpBitmap** bitmap) {
  const auto* info = static_cast<const BITMAPINFO*>(header);
  if (!info || !bits || !bitmap) return InvalidParameter;
  int width = info->bmiHeader.biWidth;
  // A negative biHeight means a top-down DIB. The size needs its absolute value, while SetDIBits
  // gets the original header and so still sees the row order.
  int height = std::abs(info->bmiHeader.biHeight);
  if (!ValidSize(width, height)) return InvalidParameter;
  // Let the DIB code convert whatever depth the DIB has into 32-bit pixels.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP temporary = CreateBitmap(width, height, 1, 32, nullptr);
  int lines = temporary ? SetDIBits(dc, temporary, 0, static_cast<UINT>(height), bits, info, DIB_RGB_COLORS) : 0;
  DeleteDC(dc);
  // GdipCreateBitmapFromHBITMAP copies the pixels out, which is why the temporary can be deleted
  // right after.
  GpStatus status = lines == 0 ? InvalidParameter : GdipCreateBitmapFromHBITMAP(temporary, nullptr, bitmap);
  if (temporary) DeleteObject(temporary);
  return status;
}

// The cache holds a premultiplied copy, so later changes to the bitmap don't show in it and
// drawing it needs no conversion.
GpStatus GdipCreateCachedBitmap(GpBitmap* bitmap, GpGraphics* graphics, GpCachedBitmap** cached) {
  if (!bitmap || !graphics || !cached) return InvalidParameter;
  GpImage* copy = nullptr;
  GpStatus status = GdipCloneBitmapAreaI(0, 0, bitmap->width, bitmap->height, PixelFormat32bppPARGB, bitmap, &copy);
  if (status != Ok) return status;
  auto result = std::make_unique<GpCachedBitmap>();
  result->image.reset(copy);
  *cached = result.release();
  return Ok;
}

GpStatus GdipDeleteCachedBitmap(GpCachedBitmap* cached) {
  if (!cached) return InvalidParameter;
  delete cached;
  return Ok;
}
