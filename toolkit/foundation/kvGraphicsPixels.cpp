// Colour and pixel routines, bitmap utilities, the stock brushes and the scratch bitmaps.

#include <algorithm>
#include <cstring>
#include <memory>

#include "gdi/Gdi.h"
#include "rtl/Math.h"
#include "toolkit/foundation/kvGraphics.h"
#include "toolkit/foundation/qzOffice11.h"
#include "user/Cursors.h"
#include "user/Painting.h"

namespace {

// Converts colours to 32-bit pixels and blends them, creates, copies and masks bitmaps, and hands
// out shared brushes and three reusable scratch bitmaps. ReadBitmapPixels and StoreBitmapPixels
// both get their DC from TPixelDC and their layout from InitBitmapInfoHeader, so a read and the
// store that follows it need the same TopDown, or the picture comes back upside down. The brushes
// exist from kvGraphicsPixelsStart until kvGraphicsPixelsEnd. A scratch bitmap is created at its
// first request and deleted by the end routine.
constexpr Integer kSystemBrushCount = 31;
std::vector<HBRUSH> gSystemBrushes;
HBRUSH gCheckerBrush = nullptr;
TkvBitmap* gScratch[3] = {};

// A slot hands out the same bitmap each time, so a second request for it resizes the bitmap an
// earlier caller may still hold. The bitmaps stay owned here and callers must not delete them.
TkvBitmap* Scratch(Integer Slot, Integer Width, Integer Height) {
  TkvBitmap*& bitmap = gScratch[Slot];
  if (!bitmap) {
    bitmap = new TkvBitmap(Width, Height);
  } else {
    // Colours that the previous user of the slot put in the list would otherwise take part in the
    // next user's pixel filters.
    bitmap->GetColorList()->Clear();
    bitmap->Resize(Width, Height);
  }
  return bitmap;
}

// A DC for pixel transfers: the shared screen canvas's, or a private one after unit end.
class TPixelDC {
 public:
  TPixelDC() {
    if (TkvScreenCanvas* screen = ScreenCanvasInstance())
      FDC = screen->DCHandle();
    else
      FDC = FOwned = CreateCompatibleDC(nullptr);
  }
  ~TPixelDC() {
    // FOwned stays null when the screen canvas lends its DC, so a borrowed DC is not deleted here.
    if (FOwned) DeleteDC(FOwned);
  }
  HDC Get() const { return FDC; }

 private:
  HDC FDC = nullptr;
  HDC FOwned = nullptr;
};

}  // namespace

DWORD ColorToRGBA(TColor Color, Byte Alpha) {
  const COLORREF rgb = ColorToRGB(Color);
  // COLORREF keeps red in the low byte, a 32-bit DIB pixel keeps blue there, so the two trade
  // places. With rgb 0x00112233 and Alpha 0xFF the result is 0xFF332211.
  return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF) | (DWORD(Alpha) << 24);
}

Byte ClampChannel(Integer Value) { return static_cast<Byte>(std::clamp(Value, 0, 255)); }

Byte RoundClamped(Double Value) {
  // The first clamp works on 64 bits, so a huge value cannot wrap when narrowed to Integer: 1e10
  // becomes 256 here and then 255 in ClampChannel.
  return ClampChannel(static_cast<Integer>(std::clamp<Int64>(Round(Value), -1, 256)));
}

// Source must carry colours already multiplied by its own alpha, because only the constant Alpha
// scales them here. With Alpha 255, a source alpha of 128, a source channel of 64 and a
// destination channel of 100, the result is 64 + (127 / 255) * 100 = 113.8, stored as 114. A
// destination alpha of 255 stays 255.
void BlendPixel(DWORD Source, DWORD& Dest, Byte Alpha) {
  const Double c = Alpha / 255.0;
  const Double d = c * (Source >> 24);
  DWORD result = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const Double blended = c * ((Source >> shift) & 0xFF) + (1 - d / 255) * ((Dest >> shift) & 0xFF);
    result |= DWORD(RoundClamped(blended)) << shift;
  }
  result |= DWORD(RoundClamped(d + (1 - d / 255) * (Dest >> 24))) << 24;
  Dest = result;
}

namespace {

TColor HighlightBlend(int8_t FacePercent, int8_t HighlightPercent, int8_t WindowPercent) {
  const COLORREF face = ColorToRGB(clBtnFace);
  const COLORREF highlight = ColorToRGB(clHighlight);
  const COLORREF window = ColorToRGB(clWindow);
  // With a pure black or pure white button face the mix is skipped and the plain highlight colour
  // is used.
  if (face == 0 || face == 0xFFFFFF) return NearestScreenColor(static_cast<TColor>(highlight));
  COLORREF result = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    auto channel = [shift](COLORREF c) { return static_cast<Integer>((c >> shift) & 0xFF); };
    // Each share is rounded by itself, and the sum can leave the byte range because a percentage
    // may be negative. For PaleHighlightColor, channels of 200, 100 and 255 give -4 + 30 + 184 =
    // 210, while 0, 255 and 255 give 0 + 77 + 184 = 261, which is clamped to 255.
    const Integer sum = MulDiv(channel(face), FacePercent, 100) + MulDiv(channel(highlight), HighlightPercent, 100) +
                        MulDiv(channel(window), WindowPercent, 100);
    result |= COLORREF(ClampChannel(sum)) << shift;
  }
  return NearestScreenColor(static_cast<TColor>(result));
}

}  // namespace

TColor LightHighlightColor() { return HighlightBlend(14, 44, 40); }

TColor PaleHighlightColor() { return HighlightBlend(-2, 30, 72); }

void InitBitmapInfoHeader(BITMAPINFOHEADER& Header, Integer Width, Integer Height, bool TopDown) {
  Header = BITMAPINFOHEADER{};
  Header.biSize = sizeof(BITMAPINFOHEADER);
  Header.biWidth = Width;
  // A negative height is how a DIB header says that the first row in memory is the top one.
  Header.biHeight = TopDown ? -Height : Height;
  Header.biPlanes = 1;
  Header.biBitCount = 32;
  Header.biCompression = BI_RGB;
}

void ReadBitmapPixels(TBitmap* Bitmap, bool TopDown, TRGBColors& Colors) {
  const Integer w = Bitmap->GetWidth();
  const Integer h = Bitmap->GetHeight();
  Colors.assign(static_cast<size_t>(w) * h, 0);
  // A bitmap without pixels leaves Colors empty and touches no DC.
  if (Colors.empty()) return;
  BITMAPINFO info{};
  InitBitmapInfoHeader(info.bmiHeader, w, h, TopDown);
  TPixelDC dc;
  GetDIBits(dc.Get(), Bitmap->GetHandle(), 0, h, Colors.data(), &info, DIB_RGB_COLORS);
}

// Colors must hold exactly one entry per pixel of Bitmap; with any other size the bitmap stays as
// it was. The buffer is emptied in both cases, so the caller cannot store it twice.
void StoreBitmapPixels(TBitmap* Bitmap, TRGBColors& Colors, bool TopDown) {
  const Integer w = Bitmap->GetWidth();
  const Integer h = Bitmap->GetHeight();
  if (!Colors.empty() && Colors.size() == static_cast<size_t>(w) * h) {
    BITMAPINFO info{};
    InitBitmapInfoHeader(info.bmiHeader, w, h, TopDown);
    TPixelDC dc;
    SetDIBits(dc.Get(), Bitmap->GetHandle(), 0, h, Colors.data(), &info, DIB_RGB_COLORS);
  }
  // Swapping with a temporary gives the memory back, where clear() would keep the capacity.
  TRGBColors().swap(Colors);
}

TBitmap* NewBitmap(Integer Width, Integer Height, TPixelFormat PixelFormat) {
  auto bitmap = std::make_unique<TBitmap>();  // freed when SetSize raises
  bitmap->SetPixelFormat(PixelFormat);
  // Negative sizes, such as those of an inverted rectangle from NewBitmapForRect, become an empty
  // bitmap.
  bitmap->SetSize(std::max(Width, 0), std::max(Height, 0));
  return bitmap.release();
}

TBitmap* NewBitmapOfSize(const TSize& Size, TPixelFormat PixelFormat) {
  return NewBitmap(Size.cx, Size.cy, PixelFormat);
}

TBitmap* NewBitmapForRect(const TRect& R, TPixelFormat PixelFormat) {
  return NewBitmap(R.Width(), R.Height(), PixelFormat);
}

TBitmap* CopyDCRectToBitmap(HDC DC, const TRect& R) {
  TBitmap* bitmap = NewBitmapForRect(R, pf32bit);
  TCanvas* canvas = bitmap->GetCanvas();
  canvas->GetBrush()->SetColor(clBlack);
  // Black goes down first so that any part the copy does not write has a defined colour.
  canvas->FillRect(Rect(0, 0, R.Width(), R.Height()));
  BitBlt(canvas->GetHandle(), 0, 0, R.Width(), R.Height(), DC, R.Left, R.Top, SRCCOPY);
  return bitmap;
}

void BlitRect(HDC DestDC, HDC SourceDC, const TRect& DestRect, const TPoint& SourceTopLeft, DWORD RasterOp) {
  BitBlt(DestDC, DestRect.Left, DestRect.Top, DestRect.Width(), DestRect.Height(), SourceDC, SourceTopLeft.X,
         SourceTopLeft.Y, RasterOp);
}

void CopyBitmapPixels(TBitmap* Dest, TBitmap* Source) {
  // The extent is that of Dest and nothing is scaled; StretchBitmapInto is the scaling
  // counterpart.
  BitBlt(Dest->GetCanvas()->GetHandle(), 0, 0, Dest->GetWidth(), Dest->GetHeight(), Source->GetCanvas()->GetHandle(),
         0, 0, SRCCOPY);
}

TBitmap* CloneBitmap(TBitmap* Source) {
  auto* bitmap = new TBitmap();
  bitmap->Assign(Source);
  return bitmap;
}

TkvBitmap* CloneAsKvBitmap(TBitmap* Source) {
  auto* bitmap = new TkvBitmap(Source->GetWidth(), Source->GetHeight());
  bitmap->CopyFrom(Source, SRCCOPY);
  return bitmap;
}

void StretchBitmapInto(TBitmap* Dest, TBitmap* Source) {
  StretchBlt(Dest->GetCanvas()->GetHandle(), 0, 0, Dest->GetWidth(), Dest->GetHeight(),
             Source->GetCanvas()->GetHandle(), 0, 0, Source->GetWidth(), Source->GetHeight(), SRCCOPY);
}

bool SameRectSize(const TRect& A, const TRect& B) { return A.Width() == B.Width() && A.Height() == B.Height(); }

HBITMAP CopyImageHandle(HBITMAP Bitmap) {
  // Zero width and height keep the size of the original. The copy is a new DIB section that the
  // caller has to delete.
  return static_cast<HBITMAP>(CopyImage(Bitmap, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

// Two working copies of Source are filtered, one as opaque picture and one as mask for its
// transparent colour, and are then combined. Dest is assigned last, after the final read of
// Source.
void ClearTransparentPixels(TBitmap* Source, TBitmap* Dest) {
  std::unique_ptr<TkvBitmap> opaque(CloneAsKvBitmap(Source));
  opaque->ApplyPixelFilter(pfOpaque);
  std::unique_ptr<TkvBitmap> mask(CloneAsKvBitmap(Source));
  mask->GetColorList()->AddColor(Source->GetTransparentColor());
  mask->ApplyPixelFilter(pfMask);
  opaque->CopyFrom(mask.get(), 0x00220326);
  Dest->Assign(opaque.get());
}

void RenderMaskBitmap(TkvBitmap* Source, TBitmap* Dest) {
  std::unique_ptr<TkvBitmap> mask(CloneAsKvBitmap(Source));
  // Without an alpha channel the mask can come only from a colour, so the copy takes over the
  // transparent colour of Source first.
  if (!mask->HasAlpha()) mask->SetTransparentColor(Source->GetTransparentColor());
  mask->ApplyPixelFilter(pfMask);
  BitBlt(Dest->GetCanvas()->GetHandle(), 0, 0, mask->GetWidth(), mask->GetHeight(), mask->GetCanvas()->GetHandle(), 0,
         0, SRCCOPY);
}

// The height answered is the number of rows from the hotspot down to the lowest visible row of the
// cursor, not the full cursor height. Each step that fails leaves the system's cursor metrics in
// place.
TSize CurrentCursorSize() {
  TSize size{GetSystemMetrics(SM_CXCURSOR), GetSystemMetrics(SM_CYCURSOR)};
  ICONINFO info{};
  if (!GetIconInfo(GetCursor(), &info)) return size;
  BITMAP mask{};
  if (info.hbmMask && ReadBitmapInfo(info.hbmMask, mask) && mask.bmBitsPixel == 1 && mask.bmWidth > 0) {
    // Rows of a 1-bit mask, bottom-up and padded to 32 bits as DIBs are.
    const Integer bytesPerRow = ((mask.bmWidth + 31) / 32) * 4;
    std::vector<Byte> bits(static_cast<size_t>(bytesPerRow) * mask.bmHeight);
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colors[2];
    } info1{};
    info1.header.biSize = sizeof(BITMAPINFOHEADER);
    info1.header.biWidth = mask.bmWidth;
    info1.header.biHeight = mask.bmHeight;
    info1.header.biPlanes = 1;
    info1.header.biBitCount = 1;
    TPixelDC dc;
    if (GetDIBits(dc.Get(), info.hbmMask, 0, mask.bmHeight, bits.data(), reinterpret_cast<BITMAPINFO*>(&info1),
                  DIB_RGB_COLORS)) {
      size.cx = mask.bmWidth;
      // The AND half is the top half of a two-part mask: the last bytes of the bottom-up bits.
      const size_t halfBytes = static_cast<size_t>(mask.bmWidth) * bytesPerRow;
      // Scans upward from the lowest row of a range, as the bits are bottom-up, for the first byte
      // that differs from skip. For a 32 x 64 mask a row has 4 bytes and the upper half starts at
      // byte 128; a hit 44 bytes into that half gives (128 - 44) / 4 = 21 rows, and a hotspot at 5
      // leaves a height of 16.
      auto rowsDown = [&](size_t begin, size_t end, Byte skip) -> Integer {
        for (size_t i = begin; i < end; ++i)
          if (bits[i] != skip) return static_cast<Integer>((end - i) / bytesPerRow);
        return -1;
      };
      const size_t andBegin = bits.size() > halfBytes ? bits.size() - halfBytes : 0;
      Integer rows = rowsDown(andBegin, bits.size(), 0xFF);
      // An AND half of all ones can still belong to a cursor that only inverts the screen; its
      // shape is then in the other half, where a zero byte means nothing is drawn.
      if (rows < 0 && mask.bmHeight >= 2 * mask.bmWidth) rows = rowsDown(0, andBegin, 0);
      if (rows >= 0) size.cy = rows - static_cast<Integer>(info.yHotspot);
    }
  }
  // GetIconInfo creates both bitmaps for the caller, so they would leak if not deleted here.
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  return size;
}

bool GlyphPresent(TBitmap* Bitmap) { return Bitmap && !Bitmap->GetEmpty(); }

bool ImageIndexInList(TCustomImageList* ImageList, Integer Index) {
  return ImageList && Index >= 0 && Index < ImageList->GetCount();
}

// Field is the caller's own pointer, changed in place. ChangeLink and Owner may each be null, and
// setting the list already held does nothing, not even a change call.
void SetImageListField(TCustomImageList* NewList, TCustomImageList*& Field, TChangeLink* ChangeLink,
                       TComponent* Owner, bool OldStillHeld) {
  if (NewList == Field) return;
  if (Field) {
    // Dropping the watch of a list another field still holds would leave that field pointing at
    // the list once it is freed.
    if (Owner && !OldStillHeld) Field->RemoveFreeNotification(Owner);
    if (ChangeLink) Field->UnRegisterChanges(ChangeLink);
  }
  Field = NewList;
  if (Field) {
    if (ChangeLink) Field->RegisterChanges(ChangeLink);
    if (Owner) Field->FreeNotification(Owner);
  }
  // Called after Field has its new value, so a handler that reads it sees the new list, or null
  // when the list was taken away.
  if (ChangeLink) ChangeLink->Change();
}

void ShrinkRectByMargins(TRect& R, const TRect& Margins) {
  // Margins holds four widths, not a position: (0, 0, 20, 10) with margins (1, 2, 3, 4) becomes
  // (1, 2, 17, 6).
  R.Left += Margins.Left;
  R.Top += Margins.Top;
  R.Right -= Margins.Right;
  R.Bottom -= Margins.Bottom;
}

HBRUSH SystemColorBrush(Integer Index) {
  // The vector is empty outside unit start and end, so this test also gives null then.
  if (Index < 0 || Index >= static_cast<Integer>(gSystemBrushes.size())) return nullptr;
  return gSystemBrushes[Index];
}

HBRUSH CheckerBrush() { return gCheckerBrush; }

TkvBitmap* ScratchTargetBitmap(Integer Width, Integer Height) { return Scratch(0, Width, Height); }
TkvBitmap* ScratchImageBitmap(Integer Width, Integer Height) { return Scratch(1, Width, Height); }
TkvBitmap* ScratchMaskBitmap(Integer Width, Integer Height) { return Scratch(2, Width, Height); }

void kvGraphicsPixelsStart() {
  gSystemBrushes.clear();
  // The position in the vector is the system colour index, 0 to 30. These brushes belong to the
  // system, which is why the end routine only forgets them.
  for (Integer i = 0; i < kSystemBrushCount; ++i) gSystemBrushes.push_back(GetSysColorBrush(i));
  // A 50% checker: rows alternate 0xAA and 0x55 (words, as monochrome bitmap rows are).
  const WORD rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
  gCheckerBrush = CreatePatternBrush(pattern);
  // The brush keeps its own copy of the pattern, so the bitmap can go at once.
  DeleteObject(pattern);
}

void kvGraphicsPixelsEnd() {
  for (TkvBitmap*& bitmap : gScratch) {
    delete bitmap;
    bitmap = nullptr;
  }
  if (gCheckerBrush) DeleteObject(gCheckerBrush);
  gCheckerBrush = nullptr;
  gSystemBrushes.clear();
}
