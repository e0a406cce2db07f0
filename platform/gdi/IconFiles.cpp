/*
 * Converts between ICO or CUR file bytes and icon handles. When reading, DecodeIconFile parses the
 * directory and picks one entry, DecodeEntry turns its PNG or DIB data into bitmaps, and MakeIcon
 * builds the icon and disposes of them. When writing, EncodeIconFile first builds each image from
 * bitmap copies, since the directory in front of the images must state their sizes and offsets.
 * Multi-byte fields are copied in the machine's own byte order.
 */
#include <cstdlib>
#include <cstring>

#include "gdi/BitmapObject.h"
#include "gdi/Bitmaps.h"
#include "gdi/DeviceContexts.h"
#include "gdi/IconObject.h"
#include "gdi/Icons.h"
#include "gdi/ImageFiles.h"
#include "gdi/PixelOps.h"

namespace {

template <class T>
T ReadIconAt(const uint8_t* data, size_t at) {
  // Copying avoids an unaligned read, as fields may sit at any offset. Nothing is bounds-checked
  // here: the caller must have made sure that at + sizeof(T) lies within the data.
  T value;
  std::memcpy(&value, data + at, sizeof(T));
  return value;
}

// The type argument sets how many bytes are written, so callers spell it out to match the width of
// the file's field.
template <class T>
void Append(std::vector<uint8_t>& out, T value) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
  out.insert(out.end(), bytes, bytes + sizeof(T));
}

constexpr size_t kDirectorySize = 6;
constexpr size_t kEntrySize = 16;
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// One directory entry. bitCount stays 0 for cursors and hotspot stays (0, 0) for icons, because
// the file uses the same two words for either. offset counts from the start of the file.
struct Entry {
  int width, height, bitCount;
  POINT hotspot;
  size_t offset, size;
};

// A mask bitmap from 1-bit rows (bottom-up, 4-byte aligned), or all zero when there are none.
HBITMAP MaskFrom(const uint8_t* rows, int width, int height) {
  auto mask = BitmapObject::Create(width, height, 1, false, true, nullptr, 0);
  if (!mask) return nullptr;
  // Rows are padded to whole 32-bit words: a width of 33 gives 64 / 32 = 2 words, or 8 bytes.
  const size_t stride = ((static_cast<size_t>(width) + 31) / 32) * 4;
  if (rows) {
    const PixelSurface surface = mask->Surface();
    for (int y = 0; y < height; ++y) std::memcpy(surface.Row(height - 1 - y), rows + stride * static_cast<size_t>(y), stride);
  }
  return RegisterGdiObjectAs<HBITMAP>(std::move(mask));
}

// Takes over both bitmaps. CreateIconIndirect makes its own copies, so these are deleted whether
// or not it succeeds. colour may be null for a monochrome icon, but a null mask gives no icon.
HICON MakeIcon(HBITMAP colour, HBITMAP mask, bool isIcon, POINT hotspot) {
  ICONINFO info;
  info.fIcon = isIcon ? TRUE : FALSE;
  info.xHotspot = static_cast<DWORD>(hotspot.X);
  info.yHotspot = static_cast<DWORD>(hotspot.Y);
  info.hbmColor = colour;
  info.hbmMask = mask;
  HICON icon = mask ? CreateIconIndirect(&info) : nullptr;
  DeleteObject(colour);
  DeleteObject(mask);
  return icon;
}

HICON DecodeEntry(const uint8_t* data, size_t size, const Entry& entry, bool isIcon) {
  // Testing the offset first keeps size - offset from wrapping, and adding offset and size is
  // avoided altogether. With 100 bytes, an entry of 20 at offset 90 fails, as 20 > 10. The minimum
  // of 12 covers the signature and the header size read below.
  if (entry.offset > size || entry.size > size - entry.offset || entry.size < 12) return nullptr;
  const uint8_t* image = data + entry.offset;
  if (entry.size >= 8 && std::memcmp(image, kPngSignature, 8) == 0) {
    PixelImage pixels;
    // Straight alpha is requested because icons store it so; drawing premultiplies its own copy.
    if (!DecodePng(image, entry.size, pixels, false)) return nullptr;
    pixels.hasAlpha = true;
    return MakeIcon(BitmapFromImage(pixels), MaskFrom(nullptr, pixels.width, pixels.height), isIcon, entry.hotspot);
  }
  // A DIB twice as high as the image: the colour rows, then the AND mask rows.
  if (ReadIconAt<uint32_t>(image, 0) < 40 || entry.size < 40) return nullptr;
  // The caller's data is read-only, so the header fields are patched in a copy.
  std::vector<uint8_t> header(image, image + entry.size);
  const int32_t doubled = ReadIconAt<int32_t>(image, 8);
  const int height = doubled / 2;
  // A stored height of 64 means a 32-row image; 0, 1 and negative heights are refused here.
  if (height <= 0) return nullptr;
  const int32_t halfHeight = height;
  std::memcpy(header.data() + 8, &halfHeight, 4);
  std::memset(header.data() + 20, 0, 4);  // biSizeImage no longer matches
  HBITMAP colour = DecodePackedDib(header.data(), header.size());
  BitmapObject* colourBitmap = LookupBitmap(colour);
  if (!colourBitmap) return nullptr;
  const int width = colourBitmap->Width();
  // The mask follows the colour bits.
  const uint32_t headerSize = ReadIconAt<uint32_t>(image, 0);
  const int bpp = ReadIconAt<uint16_t>(image, 14);
  const uint32_t used = ReadIconAt<uint32_t>(image, 32);
  // Up to 8 bits per pixel a palette of 4-byte colours follows the header. A used count of 0, or
  // one not below the maximum, means the full palette.
  const size_t table = bpp <= 8 ? (used && used < (1u << bpp) ? used : (1u << bpp)) * 4 : 0;
  const size_t colourStride = ((static_cast<size_t>(width) * static_cast<size_t>(bpp) + 31) / 32) * 4;
  // For a 32 x 32 image at 4 bits with a 40-byte header: 40 + 64 + 16 * 32 puts the mask at byte
  // 616, and its 4 * 32 bytes end at 744.
  const size_t maskAt = headerSize + table + colourStride * static_cast<size_t>(height);
  const size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
  // An entry too short for its mask is still accepted: MaskFrom then supplies an all-zero mask,
  // which leaves every pixel opaque.
  const bool hasMask = maskAt <= entry.size && maskStride * static_cast<size_t>(height) <= entry.size - maskAt;
  HBITMAP mask = MaskFrom(hasMask ? image + maskAt : nullptr, width, height);
  if (bpp == 1) {
    // A monochrome icon keeps the AND mask above the XOR image in one bitmap.
    auto combined = BitmapObject::Create(width, height * 2, 1, false, true, nullptr, 0);
    BitmapObject* maskBitmap = LookupBitmap(mask);
    if (!combined || !maskBitmap) {
      DeleteObject(colour);
      DeleteObject(mask);
      return nullptr;
    }
    const PixelSurface to = combined->Surface(), andBits = maskBitmap->Surface(), xorBits = colourBitmap->Surface();
    std::vector<uint32_t> row(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
      // The mask rows can be copied raw, as both bitmaps are created alike with the same width.
      // The image came from the file's own DIB, so it goes through 32-bit pixels instead.
      std::memcpy(to.Row(y), andBits.Row(y), static_cast<size_t>(combined->Stride()));
      ReadPixels(xorBits, 0, y, width, row.data());
      WritePixels(to, 0, height + y, width, row.data());
    }
    // The combined bitmap replaces both, and MakeIcon gets no colour bitmap, which marks the icon
    // as monochrome.
    DeleteObject(colour);
    DeleteObject(mask);
    return MakeIcon(nullptr, RegisterGdiObjectAs<HBITMAP>(std::move(combined)), isIcon, entry.hotspot);
  }
  return MakeIcon(colour, mask, isIcon, entry.hotspot);
}

}  // namespace

HICON DecodeIconFile(const void* data, size_t size, int width, int height) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (!bytes || size < kDirectorySize) return nullptr;
  const uint16_t type = ReadIconAt<uint16_t>(bytes, 2);
  const uint16_t count = ReadIconAt<uint16_t>(bytes, 4);
  if (ReadIconAt<uint16_t>(bytes, 0) != 0 || (type != 1 && type != 2) || count == 0) return nullptr;
  // The whole directory must be present, so the loop below reads entries without further checks.
  if (kDirectorySize + kEntrySize * count > size) return nullptr;
  const Entry* best = nullptr;
  std::vector<Entry> entries;
  for (uint16_t i = 0; i < count; ++i) {
    const uint8_t* e = bytes + kDirectorySize + kEntrySize * i;
    Entry entry;
    // A byte cannot hold 256, so the format stores that size as 0.
    entry.width = e[0] ? e[0] : 256;
    entry.height = e[1] ? e[1] : 256;
    entry.bitCount = type == 1 ? ReadIconAt<uint16_t>(e, 6) : 0;
    entry.hotspot = type == 2 ? POINT{ReadIconAt<uint16_t>(e, 4), ReadIconAt<uint16_t>(e, 6)} : POINT{};
    entry.size = ReadIconAt<uint32_t>(e, 8);
    entry.offset = ReadIconAt<uint32_t>(e, 12);
    entries.push_back(entry);
  }
  // best points into entries, so the choice starts only after the vector has stopped growing.
  for (const Entry& entry : entries) {
    if (!best) {
      best = &entry;
      if (width == 0 && height == 0) break;
      continue;
    }
    // Distance is the sum of the width and height differences. For a wanted 32 x 32, entries of 16
    // x 16 and 48 x 48 both score 32; the deeper one wins, and at equal depth the earlier.
    const int distance = std::abs(entry.width - width) + std::abs(entry.height - height);
    const int bestDistance = std::abs(best->width - width) + std::abs(best->height - height);
    if (distance < bestDistance || (distance == bestDistance && entry.bitCount > best->bitCount)) best = &entry;
  }
  // Only the chosen entry is decoded; if it is broken the result is null, with no second try at
  // another.
  return DecodeEntry(bytes, size, *best, type == 1);
}

bool EncodeIconFile(std::span<const HICON> icons, std::vector<uint8_t>& out) {
  if (icons.empty()) return false;
  std::vector<std::vector<uint8_t>> images;
  std::vector<ICONINFO> infos;
  bool cursor = false;
  for (HICON icon : icons) {
    ICONINFO info;
    if (!GetIconInfo(icon, &info)) return false;
    // The file has one type for all its images, and the last icon in the list sets it.
    cursor = !info.fIcon;
    infos.push_back(info);
    BitmapObject* mask = LookupBitmap(info.hbmMask);
    const int width = mask->Width();
    const int height = info.hbmColor ? LookupBitmap(info.hbmColor)->Height() : mask->Height() / 2;
    const int bpp = info.hbmColor ? 32 : 1;
    // A 1-bit image needs two palette entries, 8 bytes. The vector starts zeroed, so entry 0 is
    // already black and only entry 1 is filled in below.
    std::vector<uint8_t> image(sizeof(BITMAPINFOHEADER) + (bpp == 1 ? 8 : 0));
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(image.data());
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    // The stored height counts the colour rows and the mask rows together.
    header->biHeight = height * 2;
    header->biPlanes = 1;
    header->biBitCount = static_cast<WORD>(bpp);
    if (bpp == 1) {
      const RGBQUAD white{255, 255, 255, 0};
      std::memcpy(image.data() + sizeof(BITMAPINFOHEADER) + 4, &white, 4);
    }
    // Colour rows bottom-up, then the AND mask bottom-up.
    std::vector<uint8_t> buffer(sizeof(BITMAPINFOHEADER) + 8);
    auto* request = reinterpret_cast<BITMAPINFO*>(buffer.data());
    request->bmiHeader = *header;
    request->bmiHeader.biHeight = height;
    const size_t colourStride = ((static_cast<size_t>(width) * static_cast<size_t>(bpp) + 31) / 32) * 4;
    const size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    std::vector<uint8_t> colour(colourStride * static_cast<size_t>(height));
    std::vector<uint8_t> andBits(maskStride * static_cast<size_t>(height));
    HDC dc = CreateCompatibleDC(nullptr);
    if (info.hbmColor) {
      GetDIBits(dc, info.hbmColor, 0, static_cast<UINT>(height), colour.data(), request, DIB_RGB_COLORS);
      request->bmiHeader.biBitCount = 1;
      GetDIBits(dc, info.hbmMask, 0, static_cast<UINT>(height), andBits.data(), request, DIB_RGB_COLORS);
    } else {
      // Bottom-up scan 0 is the last row: the XOR image is the mask bitmap's lower half.
      std::vector<uint8_t> both(maskStride * static_cast<size_t>(height) * 2);
      request->bmiHeader.biHeight = height * 2;
      GetDIBits(dc, info.hbmMask, 0, static_cast<UINT>(height) * 2, both.data(), request, DIB_RGB_COLORS);
      // At 1 bit both strides are equal, so the halves have the same size: for 32 x 32, bytes 0 to
      // 127 are the image and 128 to 255 the mask.
      std::memcpy(colour.data(), both.data(), colour.size());
      std::memcpy(andBits.data(), both.data() + colour.size(), andBits.size());
    }
    DeleteDC(dc);
    image.insert(image.end(), colour.begin(), colour.end());
    image.insert(image.end(), andBits.begin(), andBits.end());
    images.push_back(std::move(image));
  }
  // Output is appended, while offsets count from this first byte, so they are file positions only
  // if out was empty on entry.
  Append<uint16_t>(out, 0);
  Append<uint16_t>(out, cursor ? 2 : 1);
  Append<uint16_t>(out, static_cast<uint16_t>(images.size()));
  // The first image follows the directory: with two images, at 6 + 2 * 16 = 38.
  size_t offset = kDirectorySize + kEntrySize * images.size();
  for (size_t i = 0; i < images.size(); ++i) {
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(images[i].data());
    const int width = header->biWidth, height = header->biHeight / 2;
    out.push_back(static_cast<uint8_t>(width >= 256 ? 0 : width));
    out.push_back(static_cast<uint8_t>(height >= 256 ? 0 : height));
    out.push_back(header->biBitCount == 1 ? 2 : 0);
    out.push_back(0);
    // These two words hold the hotspot for a cursor, and the plane count and depth for an icon.
    Append<uint16_t>(out, cursor ? static_cast<uint16_t>(infos[i].xHotspot) : 1);
    Append<uint16_t>(out, cursor ? static_cast<uint16_t>(infos[i].yHotspot) : header->biBitCount);
    Append<uint32_t>(out, static_cast<uint32_t>(images[i].size()));
    Append<uint32_t>(out, static_cast<uint32_t>(offset));
    offset += images[i].size();
  }
  // Images must follow in directory order, as the offsets were summed in that order.
  for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
  // GetIconInfo handed out copies that belong to this function.
  for (const ICONINFO& info : infos) {
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
  return true;
}
