/*
 * Keeps a picture either as a GDI bitmap (FHandle) or, while dormant, as an encoded BMP image
 * (FDormantImage); HandleNeeded turns the second back into the first. Loading, resizing and
 * assigning build a new GDI bitmap that ends up in NewImage, which frees the old one and reads the
 * size. Drawing goes through a canvas with its own memory DC, whose changing event restores the
 * handle and drops stale copies and whose change event reaches Changed. The transparency mask is
 * built on demand from the pixels. FreeContext has to take the bitmap out of the canvas's DC
 * before it is deleted or handed out.
 */
#include <algorithm>
#include <cstring>
#include <optional>

#include "gdi/ImageFiles.h"
#include "rtl/Resources.h"
#include "user/Clipboard.h"
#include "vcl/GraphicClasses.h"

namespace {

// pfDevice is held as 32 bits too, so a "device" bitmap still has pixel memory of a known layout.
// Formats not listed throw, which SetPixelFormat uses as its check.
int BitsOf(TPixelFormat Format) {
  switch (Format) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf24bit: return 24;
    case pfDevice:
    case pf32bit: return 32;
    default: throw EInvalidGraphicOperation("Unsupported pixel format");
  }
}

// Not an exact inverse of BitsOf: 32 bits gives pf32bit, never pfDevice, and a depth not listed,
// such as 16, is reported as pf32bit as well.
TPixelFormat FormatOfBits(int Bits) {
  switch (Bits) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 24: return pf24bit;
    default: return pf32bit;
  }
}

// The colour table of a new DIB: black and white; the sixteen VGA colours; those, a 6 x 6 x 6
// cube and a grey ramp.
void FillColorTable(RGBQUAD* table, int bits) {
  static constexpr Byte kVga[16][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},   {128, 128, 0},
                                       {0, 0, 128},     {128, 0, 128},   {0, 128, 128}, {192, 192, 192},
                                       {128, 128, 128}, {255, 0, 0},     {0, 255, 0},   {255, 255, 0},
                                       {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};
  // Takes red, green, blue as kVga lists them; RGBQUAD stores blue first, so the order is turned
  // round here.
  auto set = [&](int i, Byte r, Byte g, Byte b) { table[i] = RGBQUAD{b, g, r, 0}; };
  if (bits == 1) {
    set(0, 0, 0, 0);
    set(1, 255, 255, 255);
    return;
  }
  // Shared by the 4-bit and 8-bit tables: entries 0 to 15 are the same in both.
  for (int i = 0; i < 16; ++i) set(i, kVga[i][0], kVga[i][1], kVga[i][2]);
  if (bits == 4) return;
  // The cube fills entries 16 to 231, at 16 + 36r + 6g + b with steps of 51: r = 5, g = b = 0
  // lands on entry 196 as (255, 0, 0). The 24 entries left, 232 to 255, become greys from 8 to
  // 238.
  int i = 16;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) set(i++, Byte(r * 51), Byte(g * 51), Byte(b * 51));
  for (int k = 0; i < 256; ++i, ++k) set(i, Byte(8 + k * 10), Byte(8 + k * 10), Byte(8 + k * 10));
}

// Creates a DIB section that the caller owns, or throws. The pixel pointer is not kept, since
// GetScanLine asks GDI for it again.
HBITMAP NewDib(Integer Width, Integer Height, TPixelFormat Format) {
  const int bits = BitsOf(Format);
  // Room for the largest table, 256 entries, whatever the depth. The vector starts zeroed, so
  // header fields not set below are 0.
  std::vector<Byte> buffer(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* info = reinterpret_cast<BITMAPINFO*>(buffer.data());
  info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info->bmiHeader.biWidth = Width;
  info->bmiHeader.biHeight = -Height;  // top-down
  info->bmiHeader.biPlanes = 1;
  info->bmiHeader.biBitCount = static_cast<WORD>(bits);
  info->bmiHeader.biCompression = BI_RGB;
  if (bits <= 8) {
    // 2, 16 or 256 entries, the same number that FillColorTable writes for that depth.
    info->bmiHeader.biClrUsed = 1u << bits;
    FillColorTable(info->bmiColors, bits);
  }
  void* pixels = nullptr;
  HBITMAP handle = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  if (!handle) throw EOutOfResources("Out of system resources");
  return handle;
}

}  // namespace

// The canvas of a bitmap: a memory DC that holds the bitmap while the canvas has it.
class TBitmap::TBitmapCanvas : public TCanvas {
 public:
  explicit TBitmapCanvas(TBitmap* Bitmap) : FBitmap(Bitmap) {}
  // The base class only gives up the DC without deleting it, so the DC made in CreateHandle has to
  // be deleted here.
  ~TBitmapCanvas() override { FreeContext(); }

  // Leaves the canvas without a DC; the next drawing call makes a new one through CreateHandle.
  // Does nothing when there is no DC.
  void FreeContext() {
    if (!HandleAllocated()) return;
    HDC dc = GetHandle();
    // Must come while the DC still exists: it puts the stock pen, brush and font back, so that the
    // canvas's own tools are not left selected in a deleted DC.
    SetHandle(nullptr);
    if (FOldBitmap) SelectObject(dc, FOldBitmap);
    FOldBitmap = nullptr;
    DeleteDC(dc);
  }

 protected:
  // Called by TCanvas::RequiredState when a DC is first needed.
  void CreateHandle() override {
    // A dormant bitmap is decoded first, otherwise there would be nothing to select.
    FBitmap->HandleNeeded();
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) throw EOutOfResources("Out of system resources");
    // The DC's original bitmap is kept so FreeContext can select it back, which releases ours.
    // With an empty bitmap nothing is selected and FOldBitmap stays null.
    if (FBitmap->FHandle) FOldBitmap = static_cast<HBITMAP>(SelectObject(dc, FBitmap->FHandle));
    SetHandle(dc);
  }

 private:
  TBitmap* FBitmap;
  HBITMAP FOldBitmap = nullptr;
};

TAVREN_CLASS_IMPL(TBitmap)

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
  // The canvas goes first: GDI does not delete a bitmap that is still selected into a DC.
  FCanvas.reset();
  DropMask();
  if (FHandle) DeleteObject(FHandle);
}

// One missing dimension is enough. The test uses the stored size, not the handle, so a dormant
// bitmap does not count as empty.
bool TBitmap::GetEmpty() const { return FWidth <= 0 || FHeight <= 0; }

// The canvas is made on first use and stays owned by the bitmap. Its DC comes later still, when
// something is drawn or its handle is asked for.
TCanvas* TBitmap::GetCanvas() {
  if (!FCanvas) {
    FCanvas = std::make_unique<TBitmapCanvas>(this);
    FCanvas->SetOnChange(MakeEvent<&TBitmap::Changed>(this));
    // Drawing makes the in-memory copy and the mask stale.
    FCanvas->SetOnChanging(MakeEvent<&TBitmap::FreeStaleCopies>(this));
  }
  return FCanvas.get();
}

void TBitmap::FreeStaleCopies(TObject*) {
  // Has to run before the clear: for a dormant bitmap the encoded image is the only copy of the
  // pixels. If decoding throws, that image is still there.
  HandleNeeded();
  FDormantImage.clear();
  DropMask();
}

void TBitmap::FreeContext() {
  if (FCanvas) FCanvas->FreeContext();
}

// Does nothing when a handle exists or there is no encoded image, so an empty bitmap keeps a null
// handle. The encoded image is cleared only after decoding has succeeded.
void TBitmap::HandleNeeded() {
  if (FHandle || FDormantImage.empty()) return;
  HBITMAP handle = DecodeBmp(FDormantImage.data(), FDormantImage.size());
  if (!handle) throw EInvalidGraphic("Bitmap image is not valid");
  FHandle = handle;
  FDormantImage.clear();
}

HBITMAP TBitmap::GetHandle() {
  // The caller may select the bitmap into a DC of its own (a bitmap lives in one DC at a time)
  // and change its pixels: the canvas lets go of it and the copies made from it are dropped.
  FreeContext();
  FreeStaleCopies(this);
  return FHandle;
}

// Takes ownership of Handle and replaces handle, mask and encoded image together. Format is stored
// as given, not checked against the bitmap. It raises no change event; callers do that with
// Changed once their own fields are set.
void TBitmap::NewImage(HBITMAP Handle, TPixelFormat Format) {
  // Before DeleteObject below, because the old bitmap may be selected in the canvas's DC.
  FreeContext();
  DropMask();
  FDormantImage.clear();
  if (FHandle) DeleteObject(FHandle);
  FHandle = Handle;
  FPixelFormat = Format;
  FWidth = FHeight = 0;
  BITMAP bm;
  if (Handle && GetObject(Handle, sizeof(bm), &bm)) {
    FWidth = bm.bmWidth;
    FHeight = bm.bmHeight;
  }
}

// Builds a bitmap of the new size and format, fills it, copies the old pixels to its top left
// corner and then swaps it in. Growing from 10 x 10 to 20 x 10 keeps the left half and leaves the
// right half in the fill colour. Negative sizes count as 0.
void TBitmap::Reformat(Integer AWidth, Integer AHeight, TPixelFormat Format) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  HBITMAP handle = nullptr;
  if (AWidth > 0 && AHeight > 0) {
    handle = NewDib(AWidth, AHeight, Format);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, handle);
    // Reads the brush only if a canvas already exists, so resizing does not create one just for
    // the colour.
    TColor fill = FCanvas ? FCanvas->GetBrush()->GetColor() : clWhite;
    HBRUSH brush = CreateSolidBrush(ColorToRGB(fill));
    RECT all{0, 0, AWidth, AHeight};
    ::FillRect(dc, &all, brush);
    DeleteObject(brush);
    if (!GetEmpty()) {
      HDC source = GetCanvas()->GetHandle();
      // On a conversion to monochrome the source's background colour decides which pixels become
      // white. The canvas's own setting is put back afterwards.
      COLORREF oldBk = SetBkColor(source, RGB(255, 255, 255));
      BitBlt(dc, 0, 0, std::min(AWidth, FWidth), std::min(AHeight, FHeight), source, 0, 0, SRCCOPY);
      SetBkColor(source, oldBk);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  // Only now may the old bitmap go, as it was the source of the copy above.
  NewImage(handle, Format);
  // NewImage reports 0 x 0 when there is no handle, so the wanted size is stored again. That lets
  // width and height be set one after the other: 100 x 0 has no pixels but remembers 100, and a
  // later 100 x 50 creates the bitmap.
  FWidth = AWidth;
  FHeight = AHeight;
  Changed(this);
}

void TBitmap::SetSize(Integer AWidth, Integer AHeight) {
  if (AWidth == FWidth && AHeight == FHeight) return;
  Reformat(AWidth, AHeight, FPixelFormat);
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  BitsOf(Value);  // refuses the formats this platform cannot hold
  if (Value == FPixelFormat) return;
  Reformat(FWidth, FHeight, Value);
}

// Expressed through the pixel format: both choices are stored as a 32-bit DIB section and differ
// only in the recorded format.
void TBitmap::SetHandleType(TBitmapHandleType Value) {
  if (Value == GetHandleType()) return;
  SetPixelFormat(Value == bmDDB ? pfDevice : pf32bit);
}

// Takes ownership of Value. A DIB section is used as it is; a device bitmap is replaced by a DIB
// section copy and the original is deleted.
void TBitmap::SetHandle(HBITMAP Value) {
  if (Value == FHandle) return;
  TPixelFormat format = pfDevice;
  if (Value) {
    DIBSECTION ds;
    // GDI fills a whole DIBSECTION only for DIB sections; for a device bitmap it returns the
    // smaller size of a BITMAP.
    if (GetObject(Value, sizeof(ds), &ds) != sizeof(ds)) {
      // A device bitmap: our canvas and scan lines need pixel memory of a known layout.
      BITMAP bm;
      // Read before CopyImage, which deletes the original, as the depth is needed for the format
      // below.
      GetObject(Value, sizeof(bm), &bm);
      Value = static_cast<HBITMAP>(CopyImage(Value, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_COPYDELETEORG));
      if (!Value) throw EInvalidGraphic("Bitmap image is not valid");
      format = bm.bmBitsPixel == 1 ? pf1bit : pfDevice;
    } else {
      format = FormatOfBits(ds.dsBm.bmBitsPixel);
    }
  }
  NewImage(Value, format);
  Changed(this);
}

// Hands the bitmap to the caller, who then has to delete it, and leaves this object empty with its
// pixel format unchanged.
HBITMAP TBitmap::ReleaseHandle() {
  HandleNeeded();
  FreeContext();
  HBITMAP handle = FHandle;
  // Cleared before NewImage, which would otherwise delete the bitmap being handed out.
  FHandle = nullptr;
  NewImage(nullptr, FPixelFormat);
  Changed(this);
  return handle;
}

void* TBitmap::GetScanLine(Integer Row) {
  if (Row < 0 || Row >= FHeight) throw EInvalidGraphicOperation("Scan line index out of range");
  // The caller may write through the pointer, so the mask and the encoded image are dropped in
  // advance. Such writes raise no change event.
  FreeStaleCopies(this);
  DIBSECTION ds;
  if (GetObject(FHandle, sizeof(ds), &ds) != sizeof(ds) || !ds.dsBm.bmBits)
    throw EInvalidGraphicOperation("Scan line index out of range");
  const bool bottomUp = ds.dsBmih.biHeight > 0;
  const Integer line = bottomUp ? FHeight - 1 - Row : Row;
  return static_cast<Byte*>(ds.dsBm.bmBits) + static_cast<size_t>(line) * ds.dsBm.bmWidthBytes;
}

// In automatic mode the colour is taken from the pixels: white for monochrome, else the bottom
// left pixel. The result can therefore change with the picture.
TColor TBitmap::GetTransparentColor() {
  if (FTransparentMode == tmFixed) return FTransparentColor;
  if (GetEmpty()) return clDefault;
  if (GetMonochrome()) return clWhite;
  return GetCanvas()->GetPixel(0, FHeight - 1) & 0xFFFFFF;
}

void TBitmap::SetTransparentColor(TColor Value) {
  // The mode follows from the colour: clDefault means automatic, any other value means fixed. Both
  // must already match for the call to be skipped.
  if (Value == FTransparentColor && FTransparentMode == (Value == clDefault ? tmAuto : tmFixed)) return;
  FTransparentColor = Value;
  FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
  DropMask();
  Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
  if (Value == FTransparentMode) return;
  if (Value == tmAuto)
    SetTransparentColor(clDefault);
  else
    SetTransparentColor(GetTransparentColor());
}

void TBitmap::DropMask() {
  if (FMaskHandle) DeleteObject(FMaskHandle);
  FMaskHandle = nullptr;
}

// Builds a 1-bit mask that is white where the picture has TransparentColor and black elsewhere. An
// empty bitmap ends up without a mask.
void TBitmap::Mask(TColor TransparentColor) {
  DropMask();
  if (GetEmpty()) return;
  HBITMAP mask = CreateBitmap(FWidth, FHeight, 1, 1, nullptr);
  HDC maskDC = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(maskDC, mask);
  TCanvas* canvas = GetCanvas();
  HDC source = canvas->GetHandle();
  // Copying colour to monochrome turns pixels of the source's background colour white and the
  // others black, so this line chooses the key colour.
  SetBkColor(source, ColorToRGB(TransparentColor));
  BitBlt(maskDC, 0, 0, FWidth, FHeight, source, 0, 0, SRCCOPY);
  canvas->Refresh();  // the brush sets the background colour again when next needed
  SelectObject(maskDC, old);
  DeleteDC(maskDC);
  FMaskHandle = mask;
}

// The bitmap keeps ownership, and the handle is valid only until the next change drops the mask.
// Null for an empty bitmap.
HBITMAP TBitmap::GetMaskHandle() {
  if (!FMaskHandle) Mask(GetTransparentColor());
  return FMaskHandle;
}

// Ownership passes to the caller; clearing the field keeps DropMask from deleting the mask and
// makes the next request build a new one.
HBITMAP TBitmap::ReleaseMaskHandle() {
  HBITMAP mask = GetMaskHandle();
  FMaskHandle = nullptr;
  return mask;
}

// Swaps the GDI bitmap for its encoded form to free the GDI object. Width, height and format stay,
// and HandleNeeded brings the pixels back. If encoding fails, the handle is kept and nothing is
// lost.
void TBitmap::Dormant() {
  if (!FHandle) return;
  std::vector<uint8_t> image;
  FreeContext();
  if (!EncodeBmp(FHandle, image)) return;
  FDormantImage = std::move(image);
  DeleteObject(FHandle);
  FHandle = nullptr;
  DropMask();
}

void TBitmap::FreeImage() {
  // Without a handle the encoded image is the only copy of the pixels, so it stays.
  if (FHandle) FDormantImage.clear();
}

// Runs after drawing on the canvas and after the setters here. The mask goes before the inherited
// handler runs, so code called from there gets a fresh one.
void TBitmap::Changed(TObject* Sender) {
  DropMask();
  inherited::Changed(Sender);
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (GetEmpty()) return;
  HDC source = GetCanvas()->GetHandle();
  HDC dest = ACanvas->GetHandle();
  if (GetTransparent()) {
    // Leaves out the pixels in the transparent colour. The canvas's copy mode plays no part on
    // this path.
    TransparentBlt(dest, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), source, 0, 0, FWidth, FHeight,
                   ColorToRGB(GetTransparentColor()));
    return;
  }
  COLORREF oldText = 0, oldBk = 0;
  if (GetMonochrome()) {
    // GDI paints a monochrome source in the destination's text and background colours. Black and
    // white are set to show the true picture, and the old colours are restored below.
    oldText = SetTextColor(dest, RGB(0, 0, 0));
    oldBk = SetBkColor(dest, RGB(255, 255, 255));
  }
  StretchBlt(dest, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), source, 0, 0, FWidth, FHeight,
             static_cast<DWORD>(ACanvas->GetCopyMode()));
  if (GetMonochrome()) {
    SetTextColor(dest, oldText);
    SetBkColor(dest, oldBk);
  }
}

// Copies the pixels, so the two bitmaps share no handle. A null source empties this one but keeps
// its pixel format.
void TBitmap::Assign(TPersistent* Source) {
  if (!Source) {
    NewImage(nullptr, FPixelFormat);
    Changed(this);
    return;
  }
  if (auto* bitmap = dynamic_cast<TBitmap*>(Source)) {
    if (bitmap == this) return;
    FTransparentColor = bitmap->FTransparentColor;
    FTransparentMode = bitmap->FTransparentMode;
    SetTransparent(bitmap->GetTransparent());
    if (bitmap->GetEmpty()) {
      NewImage(nullptr, bitmap->FPixelFormat);
      Changed(this);
      return;
    }
    HBITMAP copy = NewDib(bitmap->FWidth, bitmap->FHeight, bitmap->FPixelFormat);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, copy);
    // Going through the source's canvas also decodes a dormant source.
    HDC source = bitmap->GetCanvas()->GetHandle();
    COLORREF oldBk = SetBkColor(source, RGB(255, 255, 255));
    BitBlt(dc, 0, 0, bitmap->FWidth, bitmap->FHeight, source, 0, 0, SRCCOPY);
    SetBkColor(source, oldBk);
    SelectObject(dc, old);
    DeleteDC(dc);
    NewImage(copy, bitmap->FPixelFormat);
    Changed(this);
    return;
  }
  if (auto* graphic = dynamic_cast<TGraphic*>(Source)) {
    // Other graphics are drawn onto a bitmap of their size over the brush's colour.
    NewImage(nullptr, FPixelFormat);
    // The bitmap has just been emptied, so Reformat finds no old pixels to carry over and leaves
    // only the fill colour under the drawing.
    Reformat(graphic->GetWidth(), graphic->GetHeight(), FPixelFormat);
    if (!GetEmpty()) GetCanvas()->Draw(0, 0, graphic);
    return;
  }
  inherited::Assign(Source);
}

void TBitmap::LoadFromStream(TStream* Stream) {
  TStreamRest data(Stream);
  // A stream with no data left is refused like a damaged image; an empty bitmap is not a valid
  // result here. The old picture stays when this throws.
  HBITMAP handle = data.Empty() ? nullptr : DecodeBmp(data.Data(), data.Size());
  if (!handle) throw EInvalidGraphic("Bitmap image is not valid");
  SetHandle(handle);
}

void TBitmap::SaveToStream(TStream* Stream) {
  if (GetEmpty()) return;
  std::vector<uint8_t> image;
  // GetHandle also takes the bitmap out of the canvas's DC before it is encoded.
  if (!EncodeBmp(GetHandle(), image)) throw EInvalidGraphicOperation("Cannot write the bitmap");
  Stream->WriteBuffer(image.data(), static_cast<Integer>(image.size()));
}

// Reads what WriteData wrote: a size as an Integer, then that many bytes of BMP image. Size 0
// stands for an empty bitmap.
void TBitmap::ReadData(TStream* Stream) {
  Integer size = 0;
  Stream->ReadBuffer(&size, sizeof(size));
  // Checked against what is left in the stream before the size is used to form a view or a copy.
  if (size < 0 || size > Stream->GetSize() - Stream->GetPosition())
    throw EInvalidGraphic("Bitmap image is not valid");
  if (size == 0) {
    Assign(nullptr);
    return;
  }
  // The image is read where it lies when the stream holds it in memory (a form's picture is
  // hundreds of kilobytes), else from a copy.
  TMemoryStream copy;
  // Declared outside the branch because image points into it until LoadFromStream is done.
  std::optional<TReadOnlyMemoryStream> view;
  TCustomMemoryStream* image = &copy;
  if (auto* memory = dynamic_cast<TCustomMemoryStream*>(Stream)) {
    image = &view.emplace(static_cast<const Byte*>(memory->GetMemory()) + memory->GetPosition(), size);
    // The view has its own position, so the original stream is moved past the image by hand for
    // whatever is read next.
    memory->Seek(size, soCurrent);
  } else {
    copy.CopyFrom(Stream, size);
    copy.SetPosition(0);
  }
  LoadFromStream(image);
}

void TBitmap::WriteData(TStream* Stream) {
  // Written to memory first because the size has to precede the image. SaveToStream writes nothing
  // for an empty bitmap, which gives the size 0 that ReadData expects.
  TMemoryStream image;
  SaveToStream(&image);
  Integer size = static_cast<Integer>(image.GetSize());
  Stream->WriteBuffer(&size, sizeof(size));
  Stream->WriteBuffer(image.GetMemory(), size);
}

void TBitmap::LoadFromResourceName(HINSTANCE Instance, const String& ResName) {
  // Loaded as a DIB section, so SetHandle can take it without a second copy.
  auto handle = static_cast<HBITMAP>(LoadImage(Instance, ResName.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!handle) throw EResNotFound("Resource " + ResName + " not found");
  SetHandle(handle);
}

void TBitmap::LoadFromResourceID(HINSTANCE Instance, Integer ResID) {
  auto handle = static_cast<HBITMAP>(
      LoadImage(Instance, MAKEINTRESOURCE(static_cast<WORD>(ResID)), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!handle) throw EResNotFound("Resource " + std::to_string(ResID) + " not found");
  SetHandle(handle);
}

void TBitmap::SaveToClipboardFormat(Word& AFormat, HANDLE& AData, HPALETTE& APalette) {
  APalette = nullptr;
  if (GetEmpty()) {
    AFormat = 0;
    AData = nullptr;
    return;
  }
  // A separate copy is handed out, so the receiver can own and delete it while this bitmap keeps
  // its own.
  HANDLE copy = CopyImage(GetHandle(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
  if (!copy) throw EOutOfResources("Out of system resources");
  AFormat = CF_BITMAP;
  AData = copy;
}

void TBitmap::LoadFromClipboardFormat(Word AFormat, HANDLE AData, HPALETTE APalette) {
  if (AFormat != CF_BITMAP) {
    inherited::LoadFromClipboardFormat(AFormat, AData, APalette);
    return;
  }
  BITMAP bm;
  // Confirms that AData really is a bitmap before it is copied.
  if (!AData || !GetObject(AData, sizeof(bm), &bm)) throw EInvalidGraphic("Bitmap image is not valid");
  // The clipboard keeps its bitmap: the bitmap takes a copy.
  HANDLE copy = CopyImage(AData, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
  if (!copy) throw EOutOfResources("Out of system resources");
  SetHandle(static_cast<HBITMAP>(copy));
}
