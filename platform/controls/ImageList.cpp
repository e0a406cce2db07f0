/*
 * Keeps image lists in memory as 32-bit pixels, whatever depth was asked for, plus one mask byte
 * per pixel when ILC_MASK is set. Bitmaps and icons are turned into pixel arrays, cut into cells
 * by AddPixels and written by StoreStrip. They leave again composed onto a device context, as
 * strip bitmaps, as icons or as a stream. A handle is the object's address, and it is looked up in
 * the set of live lists before use. The strips are a cache, so code that changes pixels or the
 * image count has to drop them.
 */
#include "controls/ImageList.h"

#include <algorithm>
#include <set>
#include <vector>

#include "gdi/Gdi.h"

namespace {

// More pixels than any real image list holds: sizes past it (from a damaged stream, say) are refused
// before anything is allocated, and every strip and offset computed from them fits in an int.
constexpr uint64_t kMaxPixels = uint64_t{64} << 20;

// cx * cy * count within kMaxPixels, without overflow on the way.
bool SizeFits(int64_t cx, int64_t cy, int64_t count) {
  // Signs are tested first, since a negative size would turn into a huge unsigned one. The limit
  // itself passes: 8192 x 8192 x 1 is exactly 67108864, while 8192 x 8193 is refused.
  uint64_t total = 0;
  return cx >= 0 && cy >= 0 && count >= 0 && !__builtin_mul_overflow(uint64_t(cx), uint64_t(cy), &total) &&
         !__builtin_mul_overflow(total, uint64_t(count), &total) && total <= kMaxPixels;
}

// Between calls pixels holds count * cx * cy entries, and mask the same number when the list is
// masked. Code that edits the vectors directly must restore this, usually by ending in resize().
struct ImageListObject {
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
  // Kept so that it can be written to a stream; the vectors manage their own growth.
  int grow = 4;
  int count = 0;
  // With CLR_NONE, drawing with the default background leaves masked pixels of the destination
  // alone.
  COLORREF bkColor = CLR_NONE;
  int overlays[15] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};  // image of overlay n at n - 1
  std::vector<uint32_t> pixels;  // image i occupies cx * cy pixels from i * cx * cy, rows top-down
  std::vector<uint8_t> mask;     // 1: transparent; empty without ILC_MASK
  HBITMAP stripImage = nullptr;  // made by GetImageInfo, dropped on change
  HBITMAP stripMask = nullptr;

  bool masked() const { return (flags & ILC_MASK) != 0; }
  size_t imageSize() const { return static_cast<size_t>(cx) * cy; }
  // Points into the vector, so the address is stale after a resize or erase. The same holds for
  // maskOf, which also needs a masked list.
  uint32_t* image(int i) { return pixels.data() + i * imageSize(); }
  uint8_t* maskOf(int i) { return mask.data() + i * imageSize(); }
  // 0xFE leaves out the ILC_MASK bit and keeps the depth bits. Values without a case, such as
  // ILC_COLOR16 or plain ILC_COLOR, count as 32, which is also the depth at which Compose looks
  // for per-pixel alpha.
  int depth() const {
    switch (flags & 0xFE) {
      case ILC_COLOR4: return 4;
      case ILC_COLOR8: return 8;
      case ILC_COLOR24: return 24;
      default: return 32;
    }
  }
  // False, the list unchanged, when n images would pass the size limit.
  [[nodiscard]] bool resize(int64_t n) {
    // Images lie back to back, so growing or shrinking at the end leaves the others in place. New
    // images are zero-filled: black, and opaque in a masked list. The 64-bit parameter lets
    // callers pass a sum that would not fit an int and have it refused here. Zero images fit at
    // every size, so resize(0) succeeds.
    if (!SizeFits(cx, cy, n)) return false;
    count = static_cast<int>(n);
    pixels.resize(n * imageSize());
    if (masked()) mask.resize(n * imageSize());
    dropStrips();
    return true;
  }
  // The handles given out by GetImageInfo die here. Clearing both members makes a second call
  // harmless and tells GetImageInfo to build new strips.
  void dropStrips() {
    if (stripImage) DeleteObject(stripImage);
    if (stripMask) DeleteObject(stripMask);
    stripImage = stripMask = nullptr;
  }
  ~ImageListObject() { dropStrips(); }
};

// Never destroyed, like the other handle tables: an image list a static destructor frees at exit
// is still looked up.
std::set<ImageListObject*>& LiveLists() {
  static auto& lists = *new std::set<ImageListObject*>;
  return lists;
}

// The pointer is compared with the set's entries and not followed until it is found there, so a
// null or destroyed handle yields null and each public function can fail quietly.
ImageListObject* Lookup(HIMAGELIST handle) {
  auto* list = reinterpret_cast<ImageListObject*>(handle);
  return LiveLists().count(list) ? list : nullptr;
}

HIMAGELIST HandleOf(ImageListObject* list) { return reinterpret_cast<HIMAGELIST>(list); }

// A bitmap's pixels as 32-bit BGRA rows, top-down; false for what is not a bitmap.
bool ReadPixels(HBITMAP bitmap, int& width, int& height, std::vector<uint32_t>& out) {
  // The bitmap may have any depth; GetDIBits converts it to the 32-bit layout asked for. Reading
  // fewer lines than the height counts as failure, and callers then ignore what was written to the
  // outputs.
  BITMAP bm;
  if (!bitmap || !GetObject(bitmap, sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return false;
  width = bm.bmWidth;
  height = bm.bmHeight;
  out.assign(static_cast<size_t>(width) * height, 0);
  BITMAPINFO info = DibInfo32(width, height);
  HDC dc = CreateCompatibleDC(nullptr);
  int lines = GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), out.data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  return lines == height;
}

// Copies the images of a strip (and its mask) into slots first.. of the list.
bool StoreStrip(ImageListObject* list, int first, int images, const std::vector<uint32_t>& pixels, int stripWidth,
                const std::vector<uint32_t>* maskPixels) {
  // Needs slots that already exist and a strip at least images * cx wide and cy high; the mask
  // must have the same row width as the pixels. With cx 16 and a strip 48 wide, pixel (3, 2) of
  // image 1 is at 2 * 48 + 16 + 3 = 115. Without mask pixels a masked list gets zeros, so the
  // image is opaque.
  for (int i = 0; i < images; ++i) {
    uint32_t* image = list->image(first + i);
    uint8_t* mask = list->masked() ? list->maskOf(first + i) : nullptr;
    for (int y = 0; y < list->cy; ++y)
      for (int x = 0; x < list->cx; ++x) {
        size_t from = static_cast<size_t>(y) * stripWidth + i * list->cx + x;
        image[y * list->cx + x] = pixels[from];
        if (mask) mask[y * list->cx + x] = maskPixels && ((*maskPixels)[from] & 0xFFFFFF) != 0;
      }
  }
  // Needed for replacements, where the count stays the same and no resize() has dropped the
  // strips.
  list->dropStrips();
  return true;
}

int AddPixels(ImageListObject* list, const std::vector<uint32_t>& pixels, int width, int height,
              const std::vector<uint32_t>* maskPixels) {
  // Width decides the number of images: a bitmap 50 wide in a list of 16-wide images gives 3, and
  // the last 2 columns are ignored, as are rows below cy. The old count is read before resize()
  // because it is the index of the first new image.
  if (height < list->cy || width < list->cx) return -1;
  const int images = width / list->cx;
  const int first = list->count;
  if (!list->resize(int64_t{first} + images)) return -1;
  StoreStrip(list, first, images, pixels, width, maskPixels);
  return first;
}

// A weighted mean rounded to nearest: weight 0 gives a, weight total gives b. Mixing 0 with 255 at
// 1 of 4 is (255 + 2) / 4 = 64.
uint8_t Mix(uint8_t a, uint8_t b, int weightB, int total) {
  return static_cast<uint8_t>((a * (total - weightB) + b * weightB + total / 2) / total);
}

// Blue is the lowest byte here, whereas a COLORREF has red lowest. Colours therefore have to be
// taken apart with GetRValue and its kin and never copied whole.
uint32_t Pack(int b, int g, int r, int a) {
  return static_cast<uint32_t>(b) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(r) << 16 |
         static_cast<uint32_t>(a) << 24;
}

// An alpha byte of zero throughout means that the bitmap carried no alpha, not that the image is
// invisible; such an image is drawn by its mask or fully opaque.
bool HasAlpha(const uint32_t* image, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (image[i] >> 24) return true;
  return false;
}

}  // namespace

// The fourth argument, the initial size, is not used: a new list has no images. Requiring room for
// one image rejects sizes that could never hold any.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int grow) {
  if (cx < 1 || cy < 1 || !SizeFits(cx, cy, 1)) return nullptr;
  auto* list = new ImageListObject;
  list->cx = cx;
  list->cy = cy;
  list->flags = flags;
  list->grow = std::max(grow, 1);
  LiveLists().insert(list);
  return HandleOf(list);
}

// The handle leaves the set before the object is deleted, so it no longer resolves. The destructor
// releases the strips.
BOOL ImageList_Destroy(HIMAGELIST handle) {
  ImageListObject* list = Lookup(handle);
  if (!list) return FALSE;
  LiveLists().erase(list);
  delete list;
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST handle) {
  ImageListObject* list = Lookup(handle);
  return list ? list->count : 0;
}

// Extra images are blank until they are replaced; a smaller count discards images from the end.
BOOL ImageList_SetImageCount(HIMAGELIST handle, UINT count) {
  ImageListObject* list = Lookup(handle);
  return list && list->resize(count);
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy) {
  ImageListObject* list = Lookup(handle);
  if (!list || !cx || !cy) return FALSE;
  *cx = list->cx;
  *cy = list->cy;
  return TRUE;
}

BOOL ImageList_SetIconSize(HIMAGELIST handle, int cx, int cy) {
  ImageListObject* list = Lookup(handle);
  if (!list || cx < 1 || cy < 1 || !SizeFits(cx, cy, 1)) return FALSE;
  (void)list->resize(0);
  // The images are removed before the new size is stored, because they are laid out by the old
  // one. This happens even when the size is unchanged.
  list->cx = cx;
  list->cy = cy;
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST handle, COLORREF colour) {
  ImageListObject* list = Lookup(handle);
  if (!list) return CLR_NONE;
  COLORREF old = list->bkColor;
  list->bkColor = colour;
  return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST handle) {
  ImageListObject* list = Lookup(handle);
  return list ? list->bkColor : CLR_NONE;
}

int ImageList_Add(HIMAGELIST handle, HBITMAP image, HBITMAP mask) {
  ImageListObject* list = Lookup(handle);
  std::vector<uint32_t> pixels, maskPixels;
  int width = 0, height = 0, maskWidth = 0, maskHeight = 0;
  if (!list || !ReadPixels(image, width, height, pixels)) return -1;
  // A mask that cannot be read or is smaller than the image is ignored: the image is still added,
  // as an opaque one.
  bool haveMask = mask && ReadPixels(mask, maskWidth, maskHeight, maskPixels) && maskWidth >= width &&
                  maskHeight >= height;
  // StoreStrip uses one offset for image and mask. With an image 32 wide and a mask 40 wide, row 1
  // would begin at 32 in one and 40 in the other, so the mask's rows are cut to match.
  if (haveMask && maskWidth != width) {
    // Rows of the mask as wide as the image's.
    std::vector<uint32_t> cut(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
      std::copy_n(maskPixels.begin() + static_cast<size_t>(y) * maskWidth, width, cut.begin() + y * width);
    maskPixels = std::move(cut);
  }
  return AddPixels(list, pixels, width, height, haveMask ? &maskPixels : nullptr);
}

int ImageList_AddMasked(HIMAGELIST handle, HBITMAP image, COLORREF maskColour) {
  ImageListObject* list = Lookup(handle);
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  if (!list || !ReadPixels(image, width, height, pixels)) return -1;
  // The key is put in pixel byte order with a zero top byte, and the comparison below masks off
  // each pixel's alpha, so colour alone decides.
  const uint32_t key = Pack(GetBValue(maskColour), GetGValue(maskColour), GetRValue(maskColour), 0);
  std::vector<uint32_t> maskPixels(pixels.size(), 0);
  for (size_t i = 0; i < pixels.size(); ++i)
    if ((pixels[i] & 0xFFFFFF) == key) {
      maskPixels[i] = 0xFFFFFF;
      // Without a mask in the list nothing else would mark the pixel as transparent, so there its
      // colour is kept; StoreStrip then ignores the mask pixels.
      if (list->masked()) pixels[i] = 0;
    }
  return AddPixels(list, pixels, width, height, &maskPixels);
}

BOOL ImageList_Replace(HIMAGELIST handle, int index, HBITMAP image, HBITMAP mask) {
  ImageListObject* list = Lookup(handle);
  std::vector<uint32_t> pixels, maskPixels;
  int width = 0, height = 0, mw = 0, mh = 0;
  if (!list || index < 0 || index >= list->count || !ReadPixels(image, width, height, pixels)) return FALSE;
  if (width < list->cx || height < list->cy) return FALSE;
  // Here the mask must be exactly as wide as the image, since its rows are not cut; otherwise it
  // is ignored and the image becomes opaque. Just the first cell of the bitmap is stored.
  bool haveMask = mask && ReadPixels(mask, mw, mh, maskPixels) && mw == width && mh >= height;
  return StoreStrip(list, index, 1, pixels, width, haveMask ? &maskPixels : nullptr);
}

int ImageList_ReplaceIcon(HIMAGELIST handle, int index, HICON icon) {
  ImageListObject* list = Lookup(handle);
  if (!list || index < -1 || index >= list->count || !icon) return -1;
  // The icon drawn at the list's size over white and over black: where the two differ from
  // each other exactly as the backgrounds do, the icon is transparent.
  std::vector<uint32_t> pixels(list->imageSize()), maskPixels(list->imageSize());
  BITMAPINFO info = DibInfo32(list->cx, list->cy);
  void* bits = nullptr;
  HBITMAP canvas = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, canvas);
  auto* surface = static_cast<uint32_t*>(bits);
  std::fill_n(surface, pixels.size(), 0x00FFFFFFu);
  DrawIconEx(dc, 0, 0, icon, list->cx, list->cy, 0, nullptr, DI_NORMAL);
  std::vector<uint32_t> overWhite(surface, surface + pixels.size());
  std::fill_n(surface, pixels.size(), 0u);
  DrawIconEx(dc, 0, 0, icon, list->cx, list->cy, 0, nullptr, DI_NORMAL);
  for (size_t i = 0; i < pixels.size(); ++i) {
    // A transparent pixel stays white on white and black on black. A white icon pixel is white
    // both times and a black one black both times, so neither is mistaken for it. A partly
    // transparent pixel counts as opaque and keeps the colour it had over black.
    const bool clear = (overWhite[i] & 0xFFFFFF) == 0xFFFFFF && (surface[i] & 0xFFFFFF) == 0;
    maskPixels[i] = clear ? 0xFFFFFF : 0;
    // The top byte is cleared so that HasAlpha finds nothing and the mask decides when the image
    // is drawn.
    pixels[i] = clear ? 0 : surface[i] & 0xFFFFFF;
  }
  // The bitmap has to be out of the device context before it can be deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(canvas);
  // The array is one image wide, so AddPixels appends a single image.
  if (index == -1) return AddPixels(list, pixels, list->cx, list->cy, &maskPixels);
  StoreStrip(list, index, 1, pixels, list->cx, &maskPixels);
  return index;
}

BOOL ImageList_Remove(HIMAGELIST handle, int index) {
  ImageListObject* list = Lookup(handle);
  if (!list || index < -1 || index >= list->count) return FALSE;
  if (index == -1) return list->resize(0);
  const size_t n = list->imageSize();
  // Later images move down one place. In a list of three 16 x 16 images, removing image 1 erases
  // entries 256 to 511 and leaves 512; the resize() at the end then finds the vectors at the right
  // length, lowers the count and drops the strips.
  list->pixels.erase(list->pixels.begin() + index * n, list->pixels.begin() + (index + 1) * n);
  if (list->masked()) list->mask.erase(list->mask.begin() + index * n, list->mask.begin() + (index + 1) * n);
  return list->resize(list->count - 1);
}

BOOL ImageList_Copy(HIMAGELIST destHandle, int destIndex, HIMAGELIST sourceHandle, int sourceIndex, UINT flags) {
  ImageListObject* list = Lookup(destHandle);
  // Copying works within one list, so both images have the same size and layout.
  if (!list || destHandle != sourceHandle || destIndex < 0 || sourceIndex < 0 || destIndex >= list->count ||
      sourceIndex >= list->count)
    return FALSE;
  const size_t n = list->imageSize();
  if (flags & ILCF_SWAP) {
    std::swap_ranges(list->image(destIndex), list->image(destIndex) + n, list->image(sourceIndex));
    if (list->masked()) std::swap_ranges(list->maskOf(destIndex), list->maskOf(destIndex) + n, list->maskOf(sourceIndex));
  } else {
    std::copy_n(list->image(sourceIndex), n, list->image(destIndex));
    if (list->masked()) std::copy_n(list->maskOf(sourceIndex), n, list->maskOf(destIndex));
  }
  // The pixels were changed without StoreStrip or resize(), so the cached strips must be dropped
  // here.
  list->dropStrips();
  return TRUE;
}

BOOL ImageList_GetImageInfo(HIMAGELIST handle, int index, IMAGEINFO* info) {
  ImageListObject* list = Lookup(handle);
  if (!list || !info || index < 0 || index >= list->count) return FALSE;
  // The strips are built on the first request and serve all indexes until the list changes; after
  // that, calls differ in rcImage alone.
  if (!list->stripImage) {
    const int width = list->cx * list->count;
    std::vector<uint32_t> strip(static_cast<size_t>(width) * list->cy), maskStrip;
    if (list->masked()) maskStrip.resize(strip.size());
    for (int i = 0; i < list->count; ++i)
      for (int y = 0; y < list->cy; ++y)
        for (int x = 0; x < list->cx; ++x) {
          size_t to = static_cast<size_t>(y) * width + i * list->cx + x;
          strip[to] = list->image(i)[y * list->cx + x];
          // White becomes a 1 bit in the monochrome strip, which is the transparent value.
          if (list->masked()) maskStrip[to] = list->maskOf(i)[y * list->cx + x] ? 0xFFFFFF : 0;
        }
    // BITMAPINFO declares a single colour entry, so a buffer with room for 256 is needed to hold a
    // table for up to 8 bits.
    std::vector<Byte> buffer(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* header = reinterpret_cast<BITMAPINFO*>(buffer.data());
    *header = DibInfo32(width, list->cy);
    header->bmiHeader.biBitCount = static_cast<WORD>(list->depth());
    if (list->depth() <= 8) {
      // A grey ramp is as good a table as any for lists this system never makes.
      const int colours = 1 << list->depth();
      header->bmiHeader.biClrUsed = static_cast<DWORD>(colours);
      for (int c = 0; c < colours; ++c) {
        // Spreads the entries evenly from black to white: with 16 colours entry 5 is 5 * 255 / 15
        // = 85.
        Byte v = static_cast<Byte>(c * 255 / (colours - 1));
        header->bmiColors[c] = RGBQUAD{v, v, v, 0};
      }
    }
    void* bits = nullptr;
    list->stripImage = CreateDIBSection(nullptr, header, DIB_RGB_COLORS, &bits, nullptr, 0);
    BITMAPINFO info32 = DibInfo32(width, list->cy);
    HDC dc = CreateCompatibleDC(nullptr);
    // The source is described as 32-bit and GDI converts it to the strip's own depth.
    SetDIBits(dc, list->stripImage, 0, static_cast<UINT>(list->cy), strip.data(), &info32, DIB_RGB_COLORS);
    if (list->masked()) {
      list->stripMask = CreateBitmap(width, list->cy, 1, 1, nullptr);
      SetDIBits(dc, list->stripMask, 0, static_cast<UINT>(list->cy), maskStrip.data(), &info32, DIB_RGB_COLORS);
    }
    DeleteDC(dc);
  }
  info->hbmImage = list->stripImage;
  info->hbmMask = list->stripMask;
  info->rcImage = RECT{index * list->cx, 0, (index + 1) * list->cx, list->cy};
  return TRUE;
}

HICON ImageList_GetIcon(HIMAGELIST handle, int index, UINT) {
  ImageListObject* list = Lookup(handle);
  if (!list || index < 0 || index >= list->count) return nullptr;
  // Stays zero, meaning opaque, when the list has no masks.
  std::vector<uint32_t> maskPixels(list->imageSize(), 0);
  if (list->masked())
    for (size_t i = 0; i < maskPixels.size(); ++i) maskPixels[i] = list->maskOf(index)[i] ? 0xFFFFFF : 0;
  BITMAPINFO info = DibInfo32(list->cx, list->cy);
  ICONINFO icon;
  icon.fIcon = TRUE;
  icon.hbmColor = CreateBitmap(list->cx, list->cy, 1, 32, nullptr);
  icon.hbmMask = CreateBitmap(list->cx, list->cy, 1, 1, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  SetDIBits(dc, icon.hbmColor, 0, static_cast<UINT>(list->cy), list->image(index), &info, DIB_RGB_COLORS);
  SetDIBits(dc, icon.hbmMask, 0, static_cast<UINT>(list->cy), maskPixels.data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  HICON result = CreateIconIndirect(&icon);
  // CreateIconIndirect makes its own copies, so both bitmaps are released whether or not an icon
  // was made. The caller owns the icon.
  DeleteObject(icon.hbmColor);
  DeleteObject(icon.hbmMask);
  return result;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
  return ImageList_DrawEx(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

namespace {

// Composes image `index` of the list onto the w x h destination pixels. An overlay (`over`) never
// clears what lies under its transparent pixels, in colour or in the mask.
void Compose(ImageListObject* list, int index, uint32_t* dest, int w, int h, COLORREF background,
             COLORREF foreground, UINT style, bool over) {
  // Needs w <= cx and h <= cy: source rows are cx apart and destination rows w apart, and nothing
  // is scaled.
  const uint32_t* image = list->image(index);
  const uint8_t* mask = list->masked() ? list->maskOf(index) : nullptr;
  // Per-pixel alpha needs both a 32-bit list and an image that uses it; when it applies, it
  // replaces the mask for the colour drawing.
  const bool alpha = list->depth() == 32 && HasAlpha(image, list->imageSize());
  const bool transparent = over || (style & ILD_TRANSPARENT) || background == CLR_NONE;
  // The 50 percent style wins when both are set.
  const int blend = (style & ILD_BLEND50) ? 2 : (style & ILD_BLEND25) ? 1 : 0;  // quarters of the foreground
  const bool blendOn = blend && foreground != CLR_NONE;

  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      const int i = row * list->cx + col;
      uint32_t& d = dest[row * w + col];
      if (style & ILD_MASK) {
        // Draws the shape instead of the picture: black where the image shows, white where it does
        // not. Alpha has no half tones here, so values below 128 count as clear.
        const bool clear = (mask && mask[i]) || (alpha && (image[i] >> 24) < 128);
        if (!clear) d = 0;
        else if (!over) d = 0x00FFFFFF;
        continue;
      }
      const uint32_t s = image[i];
      int a = alpha ? static_cast<int>(s >> 24) : (mask && mask[i]) ? 0 : 255;
      int b = s & 0xFF, g = (s >> 8) & 0xFF, r = (s >> 16) & 0xFF;
      if (blendOn) {
        // The tint is applied before any background is mixed in, so the background and what lies
        // under the image keep their own colours.
        b = Mix(static_cast<uint8_t>(b), GetBValue(foreground), blend, 4);
        g = Mix(static_cast<uint8_t>(g), GetGValue(foreground), blend, 4);
        r = Mix(static_cast<uint8_t>(r), GetRValue(foreground), blend, 4);
      }
      // An overlay never comes here, since over makes transparent true. With a = 0 the pixel
      // becomes exactly the background colour.
      if (!transparent && a < 255) {
        // Over the background colour first: the result is opaque.
        b = Mix(GetBValue(background), static_cast<uint8_t>(b), a, 255);
        g = Mix(GetGValue(background), static_cast<uint8_t>(g), a, 255);
        r = Mix(GetRValue(background), static_cast<uint8_t>(r), a, 255);
        a = 255;
        d = Pack(b, g, r, alpha ? 255 : 0);
        continue;
      }
      if (a == 0) continue;
      if (a == 255) {
        // Without per-pixel alpha the source's top byte is passed through unchanged.
        d = Pack(b, g, r, alpha ? 255 : static_cast<int>(s >> 24));
        continue;
      }
      const int da = static_cast<int>(d >> 24);
      // Source over destination, where the alpha adds up too: a = 128 over an opaque pixel gives
      // 128 + (255 * 127 + 127) / 255 = 255.
      d = Pack(Mix(d & 0xFF, static_cast<uint8_t>(b), a, 255), Mix((d >> 8) & 0xFF, static_cast<uint8_t>(g), a, 255),
               Mix((d >> 16) & 0xFF, static_cast<uint8_t>(r), a, 255), a + (da * (255 - a) + 127) / 255);
    }
}

}  // namespace

BOOL ImageList_SetOverlayImage(HIMAGELIST handle, int image, int overlay) {
  ImageListObject* list = Lookup(handle);
  if (!list || overlay < 1 || overlay > 15 || image < -1 || image >= list->count) return FALSE;
  // Overlays are numbered from 1 and stored from 0. The image is checked against the count now,
  // and DrawEx checks it again because images may be removed later.
  list->overlays[overlay - 1] = image;
  return TRUE;
}

BOOL ImageList_DrawEx(HIMAGELIST handle, int index, HDC dc, int x, int y, int width, int height,
                      COLORREF background, COLORREF foreground, UINT style) {
  ImageListObject* list = Lookup(handle);
  if (!list || !dc || index < 0 || index >= list->count) return FALSE;
  // A requested size can crop but not enlarge: asking for 40 from a list of 32-wide images draws
  // 32.
  const int w = width > 0 ? std::min(width, list->cx) : list->cx;
  const int h = height > 0 ? std::min(height, list->cy) : list->cy;

  // The destination's pixels, composed here and put back.
  BITMAPINFO info = DibInfo32(w, h);
  void* bits = nullptr;
  HBITMAP work = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!work) return FALSE;
  HDC workDC = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(workDC, work);
  // The present contents are copied in first because transparent and half-transparent pixels are
  // composed with them.
  BitBlt(workDC, 0, 0, w, h, dc, x, y, SRCCOPY);
  auto* dest = static_cast<uint32_t*>(bits);

  // Both defaults are resolved before Compose, which gives special meaning to CLR_NONE alone. The
  // list's own colour may itself be CLR_NONE.
  if (background == CLR_DEFAULT) background = list->bkColor;
  if (foreground == CLR_DEFAULT) foreground = GetSysColor(COLOR_HIGHLIGHT);
  Compose(list, index, dest, w, h, background, foreground, style, false);
  // A style of 0x0201 names overlay 2, which is kept in overlays[1].
  const UINT overlay = (style & ILD_OVERLAYMASK) >> 8;
  const int overlayImage = overlay ? list->overlays[overlay - 1] : -1;
  if (overlayImage >= 0 && overlayImage < list->count)
    Compose(list, overlayImage, dest, w, h, background, foreground, style, true);

  BitBlt(dc, x, y, w, h, workDC, 0, 0, SRCCOPY);
  SelectObject(workDC, old);
  DeleteDC(workDC);
  DeleteObject(work);
  return TRUE;
}

// ---- Streams ----------------------------------------------------------------------------------

namespace {

constexpr uint32_t kStreamMagic = 0x4C495454u;  // "TTIL" as little-endian bytes
constexpr uint32_t kStreamVersion = 1;

// A short write counts as failure. Size 0 succeeds without calling the stream, so an empty
// vector's data pointer is not handed over.
bool WriteAll(IStream* stream, const void* data, size_t size) {
  ULONG written = 0;
  return size == 0 || (stream->Write(data, static_cast<ULONG>(size), &written) == S_OK && written == size);
}

bool ReadAll(IStream* stream, void* data, size_t size) {
  ULONG read = 0;
  return size == 0 || (stream->Read(data, static_cast<ULONG>(size), &read) == S_OK && read == size);
}

// Written as raw bytes: eight 4-byte fields without padding, 32 bytes in all. Changing a field
// changes the format, so kStreamVersion has to change with it.
struct StreamHeader {
  uint32_t magic, version;
  int32_t cx, cy;
  uint32_t flags;
  int32_t grow, count;
  uint32_t bkColor;
};

}  // namespace

BOOL ImageList_Write(HIMAGELIST handle, IStream* stream) {
  ImageListObject* list = Lookup(handle);
  if (!list || !stream) return FALSE;
  StreamHeader header{kStreamMagic, kStreamVersion, list->cx, list->cy, list->flags, list->grow, list->count,
                      list->bkColor};
  // The order is header, pixels, mask, and ImageList_Read depends on it. The lengths are not
  // stored, since they follow from the header; a list without masks writes nothing for the third
  // part.
  return WriteAll(stream, &header, sizeof(header)) &&
         WriteAll(stream, list->pixels.data(), list->pixels.size() * sizeof(uint32_t)) &&
         WriteAll(stream, list->mask.data(), list->mask.size());
}

HIMAGELIST ImageList_Read(IStream* stream) {
  StreamHeader header{};
  if (!stream || !ReadAll(stream, &header, sizeof(header)) || header.magic != kStreamMagic ||
      header.version != kStreamVersion || header.cx < 1 || header.cy < 1 || header.count < 0)
    return nullptr;
  // Sizes from the stream are checked against the limit and the bytes present before anything is
  // allocated for them.
  if (!SizeFits(header.cx, header.cy, header.count)) return nullptr;
  const uint64_t pixels = uint64_t(header.cx) * uint64_t(header.cy) * uint64_t(header.count);
  STATSTG stat;
  ULONGLONG here = 0;
  // Seeking by 0 from the current place answers the position without moving, as the list may begin
  // in the middle of a stream.
  if (stream->Stat(&stat, 0) != S_OK || stream->Seek(0, STREAM_SEEK_CUR, &here) != S_OK) return nullptr;
  // Four bytes per pixel and one more for a mask: ten masked 16 x 16 images are 2560 pixels, or
  // 12800 bytes.
  const uint64_t needed = pixels * 4 + ((header.flags & ILC_MASK) ? pixels : 0);
  // The position is compared first because the subtraction is unsigned and would wrap if it lay
  // past the end.
  if (here > stat.cbSize || needed > stat.cbSize - here) return nullptr;
  HIMAGELIST handle = ImageList_Create(header.cx, header.cy, header.flags, 0, header.grow);
  ImageListObject* list = Lookup(handle);
  if (!list) return nullptr;  // an image size no list can hold, even with no images
  list->bkColor = header.bkColor;
  // resize() must come first, since the vectors' sizes are the read lengths. If a read falls
  // short, the partly filled list is destroyed and no handle gets out.
  if (!list->resize(header.count) || !ReadAll(stream, list->pixels.data(), list->pixels.size() * sizeof(uint32_t)) ||
      !ReadAll(stream, list->mask.data(), list->mask.size())) {
    ImageList_Destroy(handle);
    return nullptr;
  }
  return handle;
}
