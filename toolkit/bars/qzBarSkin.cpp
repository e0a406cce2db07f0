/*
 * Draws bar elements from pictures cut into nine parts, and keeps the named skins that group such
 * elements. Loading copies a piece of a source image and cuts it by its margins. Drawing lays out
 * nine cells for the wanted size, renders them once into a cached bitmap and copies or blends that
 * bitmap to the device context, so repeated paints at one size skip the scaling. A skin deletes
 * its elements, and one lazily made manager holds the skins between the start and end calls at the
 * bottom. Painting passes over GDI+ failures, while loading checks each status.
 */
#include "toolkit/bars/qzBarSkin.h"

#include "gdi/Blits.h"
#include "gdi/DeviceContexts.h"
#include "gdi/Drawing.h"
#include "gdi/Regions.h"
#include "gdi/SysColors.h"
#include "rtl/SysUtils.h"
#include "toolkit/foundation/kvGraphics.h"
#include "toolkit/foundation/qzGDIPlusAPI.h"
#include "user/GlobalMemory.h"
#include "user/GlobalStreams.h"

TAVREN_CLASS_IMPL(TqzSkinnedRect)
TAVREN_CLASS_IMPL(TqzCustomBarSkin)
TAVREN_CLASS_IMPL(TqzBarSkinManager)

namespace {

TqzBarSkinManager* managerInstance = nullptr;
// Set once the manager has been torn down, so that a late request does not create a new one.
bool finalized = false;

// Takes the pointer by reference and clears it, so a second call does nothing. When the library's
// dispose function is not available, the pointer is only dropped.
void DisposeImage(GpBitmap*& Image) {
  if (Image && GdiPlus().GdipDisposeImage) GdiPlus().GdipDisposeImage(Image);
  Image = nullptr;
}

// A graphics on Image, closed on every path.
class TImageGraphics {
 public:
  explicit TImageGraphics(GpBitmap* Image) { GpCheckStatus(GdiPlus().GdipGetImageGraphicsContext(Image, &FGraphics)); }
  ~TImageGraphics() { GdiPlus().GdipDeleteGraphics(FGraphics); }
  // A copy would delete the same graphics a second time.
  TImageGraphics(const TImageGraphics&) = delete;
  TImageGraphics& operator=(const TImageGraphics&) = delete;
  GpGraphics* Get() const noexcept { return FGraphics; }

 private:
  GpGraphics* FGraphics = nullptr;
};

// Splits Length into a fixed start, a stretched middle and a fixed end; when the two fixed parts
// do not fit, they share the length, the start getting the smaller half.
void SplitLength(Integer Length, Integer Start, Integer End, Integer (&Out)[3]) {
  // The strict comparison leaves the middle at least one pixel: length 10 with ends 3 and 4 gives
  // 3, 3, 4.
  if (Start + End < Length) {
    Out[0] = Start;
    Out[2] = End;
    Out[1] = Length - Start - End;
  } else {
    // Length 5 with ends 3 and 4 gives 2, 0, 3. Taking the end as the remainder keeps the sum
    // equal to Length when it is odd.
    Out[0] = Length / 2;
    Out[2] = Length - Out[0];
    Out[1] = 0;
  }
}

}  // namespace

// ---- TqzSkinnedRect ------------------------------------------------------------------------

TqzSkinnedRect::TqzSkinnedRect(bool ANoDraw) : FNoDraw(ANoDraw) {}

TqzSkinnedRect::~TqzSkinnedRect() {
  DisposeImage(FImage);
  DisposeImage(FCacheBitmap);
  if (FCacheHandle) DeleteObject(FCacheHandle);
}

// The pixels are copied into an image this element owns, so Source stays with the caller. Margins
// are widths measured inwards from the edges of SourceRect, not coordinates.
void TqzSkinnedRect::LoadFromImage(GpBitmap* Source, const TRect& SourceRect, const TRect& Margins) {
  // With the size back at zero, the next SetSize does not return early and lays out the cells with
  // the new margins.
  ResetSize();
  const Integer W = SourceRect.Width(), H = SourceRect.Height();
  DisposeImage(FImage);
  GpCheckStatus(GdiPlus().GdipCreateBitmapFromScan0(W, H, 0, PixelFormat32bppPARGB, nullptr, &FImage));
  {
    TImageGraphics graphics(FImage);
    GpCheckStatus(GdiPlus().GdipSetInterpolationMode(graphics.Get(), InterpolationModeNearestNeighbor));
    // Source copy writes colour and alpha as they are instead of blending them over the new
    // bitmap; with equal source and target sizes nothing is scaled either.
    GpCheckStatus(GdiPlus().GdipSetCompositingMode(graphics.Get(), CompositingModeSourceCopy));
    GpCheckStatus(GdiPlus().GdipDrawImageRectRectI(graphics.Get(), Source, 0, 0, W, H, SourceRect.Left,
                                                   SourceRect.Top, W, H, UnitPixel, nullptr, nullptr, nullptr));
  }
  FMargins = Margins;
  const Integer L = Margins.Left, T = Margins.Top, R = Margins.Right, B = Margins.Bottom;
  // Row by row from the top left, the same row * 3 + column order as FCells. With W 10, L 2 and R
  // 3 the columns span 0 to 2, 2 to 7 and 7 to 10.
  FSourceParts = {TRect{0, 0, L, T},         TRect{L, 0, W - R, T},         TRect{W - R, 0, W, T},
                  TRect{0, T, L, H - B},     TRect{L, T, W - R, H - B},     TRect{W - R, T, W, H - B},
                  TRect{0, H - B, L, H},     TRect{L, H - B, W - R, H},     TRect{W - R, H - B, W, H}};
  FContentMargins = Margins;
  // Below this size the middle parts have no room and SplitLength starts to shrink the fixed ones.
  FMinSize = TSize{L + R, T + B};
}

void TqzSkinnedRect::SetSize(const TSize& Value) {
  if (Value == FSize) return;
  CalcCells(Value.cx, Value.cy);
  FSize = Value;
}

void TqzSkinnedRect::DrawOn(HDC DC, const TRect& R, Byte Alpha) {
  FAlphaValue = Alpha;
  if (R.Width() <= 0 || R.Height() <= 0) return;
  // The layout follows R even when R is clipped away; the costlier rendering waits in DrawCached
  // until something is visible.
  SetSize(TSize{R.Width(), R.Height()});
  if (RectVisible(DC, &R)) DrawCached(DC, R);
}

void TqzSkinnedRect::CalcCells(Integer Width, Integer Height) {
  Integer columns[3], rows[3];
  SplitLength(Width, FMargins.Left, FMargins.Right, columns);
  SplitLength(Height, FMargins.Top, FMargins.Bottom, rows);
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) FCells[row * 3 + column] = TSize{columns[column], rows[row]};
}

void TqzSkinnedRect::ResetSize() { FSize = TSize{0, 0}; }

void TqzSkinnedRect::FillPlain(HDC DC, const TRect& R) { FillRect(DC, &R, GetSysColorBrush(COLOR_BTNFACE)); }

// Expects FCells to be laid out for FLastSize already; DrawCached sees to that by copying FSize
// just before the call.
void TqzSkinnedRect::RenderCache() {
  DisposeImage(FCacheBitmap);
  if (FCacheHandle) DeleteObject(FCacheHandle);
  FCacheHandle = nullptr;
  // This runs inside a paint: a size the library cannot make a bitmap of leaves no cache, and the
  // element is simply not drawn.
  if (GdiPlus().GdipCreateBitmapFromScan0(FLastSize.cx, FLastSize.cy, 0, PixelFormat32bppPARGB, nullptr,
                                          &FCacheBitmap) != Ok) {
    FCacheBitmap = nullptr;
    return;
  }
  GpGraphics* graphics = nullptr;
  if (GdiPlus().GdipGetImageGraphicsContext(FCacheBitmap, &graphics) == Ok) {
    GdiPlus().GdipSetInterpolationMode(graphics, FInterpolationMode);
    // Each cell replaces the pixels beneath it, so the parts' own alpha reaches the cache for the
    // later blend.
    GdiPlus().GdipSetCompositingMode(graphics, CompositingModeSourceCopy);
    Integer top = 0;
    for (int row = 0; row < 3; ++row) {
      Integer left = 0;
      for (int column = 0; column < 3; ++column) {
        const TSize cell = FCells[row * 3 + column];
        const TRect& part = FSourceParts[row * 3 + column];
        if (cell.cx > 0 && cell.cy > 0) {
          // A stretched part leaves out its last row and column, so that smoothing does not pull
          // in the neighbouring part.
          Integer w = part.Width(), h = part.Height();
          // A part 8 pixels wide stretched to 20 is sampled from 7 columns. One drawn at its own
          // size or smaller keeps them all, and a one-pixel part is never cut to nothing.
          if (w > 1 && w < cell.cx) --w;
          if (h > 1 && h < cell.cy) --h;
          GdiPlus().GdipDrawImageRectRectI(graphics, FImage, left, top, cell.cx, cell.cy, part.Left, part.Top, w, h,
                                           UnitPixel, nullptr, nullptr, nullptr);
        }
        left += cell.cx;
      }
      // All cells of a row share one height, so the first one gives the step down.
      top += FCells[row * 3].cy;
    }
    GdiPlus().GdipDeleteGraphics(graphics);
  }
  // Without a handle nothing is drawn, and since FCacheBitmap remains, rendering is not tried
  // again until the size changes. A failed bitmap, in contrast, is retried at the next visible
  // draw.
  if (GdiPlus().GdipCreateHBITMAPFromBitmap(FCacheBitmap, &FCacheHandle, 0) != Ok) FCacheHandle = nullptr;
  MarkOpaqueCells();
}

// Which cells of the cached picture cover every pixel: those are copied, the rest blended.
void TqzSkinnedRect::MarkOpaqueCells() {
  FOpaqueCells.fill(false);
  DIBSECTION section{};
  // GetObject fills a whole DIBSECTION only for a bitmap whose pixels can be read directly. In
  // other cases all the flags stay false and DrawCells tries to blend each cell.
  if (!FCacheHandle || GetObject(FCacheHandle, sizeof(section), &section) != sizeof(section) ||
      !section.dsBm.bmBits || section.dsBm.bmBitsPixel != 32)
    return;
  const auto* bits = static_cast<const Byte*>(section.dsBm.bmBits);
  Integer top = 0;
  for (int row = 0; row < 3; ++row) {
    Integer left = 0;
    for (int column = 0; column < 3; ++column) {
      const TSize cell = FCells[row * 3 + column];
      bool opaque = cell.cx > 0 && cell.cy > 0;
      for (Integer y = top; opaque && y < top + cell.cy; ++y) {
        // Rows are stepped by the bitmap's byte width and not by the cell's, as a cell covers only
        // part of a row.
        const auto* pixels = reinterpret_cast<const uint32_t*>(bits + y * section.dsBm.bmWidthBytes);
        // The top byte of a pixel is its alpha; the first one below 0xFF settles the cell and ends
        // both loops.
        for (Integer x = left; x < left + cell.cx; ++x)
          if ((pixels[x] >> 24) != 0xFF) {
            opaque = false;
            break;
          }
      }
      FOpaqueCells[row * 3 + column] = opaque;
      left += cell.cx;
    }
    top += FCells[row * 3].cy;
  }
}

void TqzSkinnedRect::DrawCached(HDC DC, const TRect& R) {
  // Only a new size or a lacking bitmap renders again; a change of alpha reuses the cache, as
  // alpha is applied while drawing.
  if (!(FSize == FLastSize) || !FCacheBitmap) {
    FLastSize = FSize;
    RenderCache();
  }
  if (!FCacheHandle) return;
  HDC memoryDC = CreateCompatibleDC(DC);
  HGDIOBJ old = SelectObject(memoryDC, FCacheHandle);
  // A no-draw element still prepares its cache but puts nothing on the device context.
  if (!FNoDraw) {
    const TRect whole{0, 0, FLastSize.cx, FLastSize.cy};
    // Partial alpha blends the whole picture in one call, as even opaque cells must then mix with
    // the background. If that blend reports failure, the picture is copied without transparency.
    if (FAlphaValue == 255)
      DrawCells(DC, memoryDC, R);
    else if (!AlphaBlendRect(DC, memoryDC, R, whole, FAlphaValue))
      BitBlt(DC, R.Left, R.Top, R.Width(), R.Height(), memoryDC, 0, 0, SRCCOPY);
  }
  // The cached bitmap has to leave the memory context before that is deleted: GDI cannot delete a
  // bitmap that is still selected when the cache is next renewed.
  SelectObject(memoryDC, old);
  DeleteDC(memoryDC);
}

// At full alpha an opaque cell is a plain copy, much cheaper than a blend.
void TqzSkinnedRect::DrawCells(HDC DC, HDC MemoryDC, const TRect& R) {
  Integer top = 0;
  for (int row = 0; row < 3; ++row) {
    Integer left = 0;
    for (int column = 0; column < 3; ++column) {
      const TSize cell = FCells[row * 3 + column];
      if (cell.cx > 0 && cell.cy > 0) {
        const TRect source{left, top, left + cell.cx, top + cell.cy};
        const TRect dest{R.Left + left, R.Top + top, R.Left + left + cell.cx, R.Top + top + cell.cy};
        // An opaque cell skips the blend call altogether; the copy also serves as fallback when
        // blending fails.
        if (FOpaqueCells[row * 3 + column] || !AlphaBlendRect(DC, MemoryDC, dest, source, 255))
          BitBlt(DC, dest.Left, dest.Top, cell.cx, cell.cy, MemoryDC, left, top, SRCCOPY);
      }
      left += cell.cx;
    }
    top += FCells[row * 3].cy;
  }
}

// R 0, 0, 100, 40 with margins of 3 gives 3, 3, 97, 37. Nothing is clamped, so an R smaller than
// the margins comes back inverted.
TRect TqzSkinnedRect::GetContentRect(const TRect& R) {
  return TRect{R.Left + FContentMargins.Left, R.Top + FContentMargins.Top, R.Right - FContentMargins.Right,
               R.Bottom - FContentMargins.Bottom};
}

// ---- TqzCustomBarSkin ----------------------------------------------------------------------

TqzCustomBarSkin::TqzCustomBarSkin(const String& AName) : FName(AName) {}

TqzCustomBarSkin::~TqzCustomBarSkin() { Clear(); }

// Returns the new index, or -1 for nullptr. An ID of -1 and an empty name mean "none" and may
// repeat; names are compared without regard to case. On a duplicate it throws before the list
// takes the element, which then still belongs to the caller.
Integer TqzCustomBarSkin::AddElement(TqzSkinnedRect* Element) {
  if (!Element) return -1;
  for (Integer i = 0; i < GetCount(); ++i) {
    TqzSkinnedRect* other = GetPart(i);
    if (Element->GetID() != -1 && Element->GetID() == other->GetID())
      throw Exception(Format("ERROR: Duplicate part's ID = %d", Element->GetID()));
    if (!Element->GetName().empty() && SameText(Element->GetName(), other->GetName()))
      throw Exception(Format("ERROR: Duplicate part's name = \"%s\"", Element->GetName()));
  }
  return Add(Element);
}

Integer TqzCustomBarSkin::AddPart(GpBitmap* Image, const TRect& SourceRect, InterpolationMode Mode,
                                  const String& AName, Integer ID) {
  // With zero margins the middle cell takes the whole area, so the picture is stretched as one
  // piece.
  return AddPartWithMargins(Image, SourceRect, Mode, AName, ID, TRect{0, 0, 0, 0});
}

Integer TqzCustomBarSkin::AddPartWithMargins(GpBitmap* Image, const TRect& SourceRect, InterpolationMode Mode,
                                             const String& AName, Integer ID, const TRect& Margins) {
  // Owned here until the list takes it: a refused part is freed, not leaked.
  auto element = std::make_unique<TqzSkinnedRect>(false);
  element->LoadFromImage(Image, SourceRect, Margins);
  element->SetID(ID);
  element->SetName(AName);
  element->SetInterpolationMode(Mode);
  const Integer index = AddElement(element.get());
  element.release();
  return index;
}

Integer TqzCustomBarSkin::AddPartWithTopBottom(GpBitmap* Image, const TRect& SourceRect, InterpolationMode Mode,
                                               const String& AName, Integer ID, Integer Top, Integer Bottom) {
  // No side margins leave three stacked rows: top and bottom keep their heights, and all three
  // stretch across the full width.
  return AddPartWithMargins(Image, SourceRect, Mode, AName, ID, TRect{0, Top, 0, Bottom});
}

void TqzCustomBarSkin::Clear() {
  // The list holds bare pointers, so the elements are deleted here before it forgets them.
  for (Integer i = 0; i < GetCount(); ++i) delete GetPart(i);
  TList::Clear();
}

// A descendant that returns true is refused by the manager's RemoveSkin.
bool TqzCustomBarSkin::IsPermanent() { return false; }

// ---- TqzBarSkinManager ---------------------------------------------------------------------

TqzBarSkinManager::~TqzBarSkinManager() = default;

// On success the manager owns the skin and returns its index, the last one. The result is -1, with
// ownership left to the caller, when GDI+ is not ready, Skin is nullptr, or its name is empty or
// already taken in any letter case.
Integer TqzBarSkinManager::AddSkin(TqzCustomBarSkin* Skin) {
  if (!GdiPlusReady() || !Skin || Skin->GetName().empty() || FindSkin(Skin->GetName())) return -1;
  FSkins.emplace_back(Skin);
  Changed();
  return GetSkinCount() - 1;
}

bool TqzBarSkinManager::CanRemoveSkin(TqzCustomBarSkin* Skin) { return Skin && !Skin->IsPermanent(); }

// The result says whether the skin may be removed, not whether it was in the list; Changed runs
// only when it was found.
bool TqzBarSkinManager::RemoveSkin(TqzCustomBarSkin* Skin) {
  const bool removable = CanRemoveSkin(Skin);
  if (!removable) return false;
  for (auto it = FSkins.begin(); it != FSkins.end(); ++it)
    if (it->get() == Skin) {
      FSkins.erase(it);
      Changed();
      // Erasing has invalidated the iterator, so the loop must not go on.
      break;
    }
  return true;
}

TqzCustomBarSkin* TqzBarSkinManager::FindSkin(const String& Name) const {
  for (const auto& skin : FSkins)
    if (SameText(skin->GetName(), Name)) return skin.get();
  return nullptr;
}

TqzCustomBarSkin* TqzBarSkinManager::GetSkin(Integer Index) const {
  if (Index < 0 || Index >= GetSkinCount()) ListIndexError(Index);
  return FSkins[static_cast<size_t>(Index)].get();
}

// Does nothing here; it is called after a skin has been added or removed, when the list is already
// up to date.
void TqzBarSkinManager::Changed() {}

TqzBarSkinManager* BarSkinManagerInstance() {
  // Made on first use. After qzBarSkinEnd the result is nullptr until qzBarSkinStart, so callers
  // at shutdown must allow for that.
  if (!managerInstance && !finalized) managerInstance = new TqzBarSkinManager;
  return managerInstance;
}

// ---- PNG -----------------------------------------------------------------------------------

GpBitmap* LoadPngBitmap(TStream* Stream) {
  if (!GdiPlusReady()) return nullptr;
  // Only what follows the current position is read: a stream of 500 bytes standing at 100 yields
  // 400.
  const Int64 size = Stream->GetSize() - Stream->GetPosition();
  // CreateStreamOnHGlobal requires a moveable block, which is why the bytes are reached through
  // GlobalLock.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<size_t>(std::max<Int64>(size, 0)));
  GpBitmap* bitmap = nullptr;
  try {
    if (size > 0) {
      void* bytes = GlobalLock(block);
      Stream->ReadBuffer(bytes, static_cast<Integer>(size));
      GlobalUnlock(block);
    }
    IStream* raw = nullptr;
    // FALSE keeps the stream from freeing the block on release, so this function frees it on both
    // the normal and the exception path.
    GpCheck(CreateStreamOnHGlobal(block, FALSE, &raw) == S_OK);
    auto comStream = TInterfacePtr<IStream>::Attach(raw);
    GpCheckStatus(GdiPlus().GdipCreateBitmapFromStream(comStream.Get(), &bitmap));
  } catch (...) {
    GlobalFree(block);
    throw;
  }
  GlobalFree(block);
  return bitmap;
}

void qzBarSkinStart() { finalized = false; }

void qzBarSkinEnd() {
  delete managerInstance;
  managerInstance = nullptr;
  finalized = true;
}
