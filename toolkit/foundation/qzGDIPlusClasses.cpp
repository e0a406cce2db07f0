/*
 * Holds pictures as GDI+ images and presents them as a graphic class that can be loaded, saved,
 * drawn and assigned to and from bitmaps. TqzGPImage owns one library handle, made either over a
 * pixel vector or from a stream; TqzPNGImage owns at most one such image and replaces it whole
 * through ReplaceGPImage. Calls into the library go through the bound table, mostly with a status
 * check that raises on failure. NewImage picks the image class by a flag that RegisterPngGraphic
 * sets once the library is ready, so the unit loader's set-up has to run before real images are
 * made.
 */
#include "toolkit/foundation/qzGDIPlusClasses.h"

#include <algorithm>

#include "gdi/Bitmaps.h"
#include "gdi/GdiTypes.h"
#include "rtl/ClassRegistry.h"
#include "rtl/Streams.h"
#include "user/Painting.h"

TAVREN_CLASS_IMPL(TqzPNGImage)

namespace {

// Stays false when the library cannot be loaded, and the Create functions then hand out
// TqzGPNullImage objects.
bool useLibraryImages = false;

std::unique_ptr<TqzGPImage> NewImage() {
  if (useLibraryImages) return std::make_unique<TqzGPImage>();
  return std::make_unique<TqzGPNullImage>();
}

}  // namespace

// ---- TqzGPImage ---------------------------------------------------------------------------

TqzGPImage::~TqzGPImage() {
  // A destructor must not throw (an exception out of it would end the program): a failed dispose is
  // not reported.
  if (FHandle && GdiPlus().GdipDisposeImage) GdiPlus().GdipDisposeImage(FHandle);
}

// Lets Clone make its copy in the class of the source without knowing which one that is.
std::unique_ptr<TqzGPImage> TqzGPImage::NewOfSameClass() const { return std::make_unique<TqzGPImage>(); }
std::unique_ptr<TqzGPImage> TqzGPNullImage::NewOfSameClass() const { return std::make_unique<TqzGPNullImage>(); }

// The pixel vector is shared with the caller, not copied. The library's bitmap reads straight from
// that memory, so FBits must live as long as the handle; the destructor disposes the handle before
// the member goes.
void TqzGPImage::InitFromBits(Integer Width, Integer Height, const TqzRGBColors& Bits, bool HasAlpha) {
  GpCheck(GdiPlusReady());  // without the library there is nothing to make the image with
  FBits = Bits;
  // Bitmaps without alpha usually carry zero in the top byte, which would read as fully
  // transparent: 0x00336699 becomes 0xFF336699. The change is also seen by others who share the
  // vector.
  if (!HasAlpha)
    for (uint32_t& pixel : *FBits) pixel |= 0xFF000000u;
  // Rows follow one another without padding, so the stride is Width * 4: a row of 10 pixels takes
  // 40 bytes. The format expects colours already multiplied by their alpha.
  GpCheckStatus(GdiPlus().GdipCreateBitmapFromScan0(Width, Height, Width * 4, PixelFormat32bppPARGB,
                                                    reinterpret_cast<BYTE*>(FBits->data()), &FHandle));
}

// Only a 32-bit bitmap has its alpha bytes taken as they are; in other formats each pixel is made
// opaque. The encoder is looked up here because saving needs it later.
void TqzGPImage::InitFromBitmap(TBitmap* Bitmap) {
  EnsurePngEncoderId();
  TqzRGBColors colors;
  GetBitmapBits(Bitmap, colors);
  InitFromBits(Bitmap->GetWidth(), Bitmap->GetHeight(), colors, Bitmap->GetPixelFormat() == pf32bit);
}

void TqzGPImage::InitFromStream(TStream* Stream) {
  // With fewer than 14 bytes left, the image stays without a handle and nothing is raised: a
  // stream of 100 bytes at position 90 is left unread.
  if (!GdiPlusReady() || Stream->GetSize() - Stream->GetPosition() < 14) return;
  Byte head[14];
  Stream->ReadBuffer(head, 14);
  // Goes back over the bytes just looked at, because both decoders below need the picture from its
  // beginning.
  Stream->Seek(Int64{-14}, soCurrent);
  if (head[0] == 'B' && head[1] == 'M') {
    TBitmap bitmap;
    bitmap.LoadFromStream(Stream);
    InitFromBitmap(&bitmap);
  } else {
    LoadFromStream(Stream);
  }
}

void TqzGPImage::LoadFromStream(TStream* Stream) {
  // The image may go on reading its stream after creation, so it gets a private copy instead of
  // the caller's stream. The adapter owns the block and frees it when the last reference goes.
  auto block = new TMemoryStream;
  TInterfacePtr<IStream> comStream(new TStreamAdapter(block, soOwned));
  GpCheck(comStream.Get() != nullptr);
  // The picture is the rest of the stream: reading the stream's whole size from a later position
  // would run past its end and fail.
  const Int64 length = std::max<Int64>(Stream->GetSize() - Stream->GetPosition(), 0);
  block->SetSize(length);
  Stream->ReadBuffer(block->GetMemory(), static_cast<Integer>(length));
  GpCheckStatus(GdiPlus().GdipCreateBitmapFromStream(comStream.Get(), &FHandle));
}

std::unique_ptr<TqzGPImage> TqzGPImage::Clone() const {
  std::unique_ptr<TqzGPImage> clone = NewOfSameClass();
  if (!FBits || FBits->empty()) {
    // An image decoded from a stream has no pixel vector of its own, so the library makes the
    // copy.
    GpCheckStatus(GdiPlus().GdipCloneImage(FHandle, &clone->FHandle));
  } else {
    REAL width = 0, height = 0;
    GpCheckStatus(GdiPlus().GdipGetImageDimension(FHandle, &width, &height));
    // The clone shares the same pixel vector. HasAlpha is true because the alpha bytes were
    // settled when the first image was made; they must not be overwritten now.
    clone->InitFromBits(static_cast<Integer>(width), static_cast<Integer>(height), FBits, true);
  }
  return clone;
}

void TqzGPImage::SaveToStream(TStream* Stream) const {
  // The adapter is made without ownership, so the stream remains the caller's. The output is PNG
  // whatever the picture was loaded from, and the encoder must have been looked up before.
  TInterfacePtr<IStream> comStream(new TStreamAdapter(Stream));
  GpCheckStatus(GdiPlus().GdipSaveImageToStream(FHandle, comStream.Get(), &PngEncoderId(), nullptr));
}

void TqzGPImage::GetBitmapBits(TBitmap* Bitmap, TqzRGBColors& Colors) {
  Integer width = Bitmap->GetWidth(), height = Bitmap->GetHeight();
  Colors = std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(width) * height);
  if (width <= 0 || height <= 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height asks for rows from the top down, so element 0 is the top-left pixel, the
  // order InitFromBits relies on.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  GetDIBits(screen, Bitmap->GetHandle(), 0, height, Colors->data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
}

std::unique_ptr<TqzGPImage> CreateImageFromBits(Integer Width, Integer Height, const TqzRGBColors& Bits,
                                                bool HasAlpha) {
  auto image = NewImage();
  image->InitFromBits(Width, Height, Bits, HasAlpha);
  return image;
}

std::unique_ptr<TqzGPImage> CreateImageFromBitmap(TBitmap* Bitmap) {
  auto image = NewImage();
  image->InitFromBitmap(Bitmap);
  return image;
}

std::unique_ptr<TqzGPImage> CreateImageFromStream(TStream* Stream) {
  auto image = NewImage();
  image->InitFromStream(Stream);
  return image;
}

// ---- TqzPNGImage --------------------------------------------------------------------------

TqzPNGImage::~TqzPNGImage() { ReplaceGPImage(nullptr); }

void TqzPNGImage::ReplaceGPImage(std::unique_ptr<TqzGPImage> NewImage) {
  if (NewImage.get() == FImage.get()) return;
  FImage = std::move(NewImage);
  // The alpha answer belongs to the picture it was computed for: loading, SetBitmap and Assign tell
  // no change, and a kept answer would be a wrong one for the new picture.
  FAlphaUsedKnown = false;
}

void TqzPNGImage::Assign(TPersistent* Source) {
  if (auto* bitmap = dynamic_cast<TBitmap*>(Source)) {
    GdiPlusReady();
    ReplaceGPImage(CreateImageFromBitmap(bitmap));
  } else if (auto* png = dynamic_cast<TqzPNGImage*>(Source)) {
    // An empty picture empties this one; handing it to the framework's Assign would come back
    // here through AssignTo without end, and cloning an image with nothing decoded in it fails.
    ReplaceGPImage(png->HoldsPicture() ? png->FImage->Clone() : nullptr);
  } else {
    inherited::Assign(Source);
  }
}

// The PNG case ends in Assign, which knows this class and does not come back here. The bitmap case
// raises for an empty picture, since GetAsBitmap requires one.
void TqzPNGImage::AssignTo(TPersistent* Dest) {
  if (auto* png = dynamic_cast<TqzPNGImage*>(Dest)) {
    png->Assign(this);
  } else if (auto* bitmap = dynamic_cast<TBitmap*>(Dest)) {
    std::unique_ptr<TBitmap> copy(GetAsBitmap());
    bitmap->Assign(copy.get());
  } else {
    inherited::AssignTo(Dest);
  }
}

void TqzPNGImage::Changed(TObject* Sender) {
  FAlphaUsedKnown = false;
  inherited::Changed(Sender);
}

TSize TqzPNGImage::GetSize() const {
  if (!HoldsPicture()) return TSize{};
  REAL width = 0, height = 0;
  GpCheckStatus(GdiPlus().GdipGetImageDimension(FImage->Handle(), &width, &height));
  return TSize{static_cast<Integer>(width), static_cast<Integer>(height)};
}

bool TqzPNGImage::GetEmpty() const {
  TSize size = GetSize();
  return size.cx < 1 || size.cy < 1;
}

// The test is on the whole size, not on what is left. A stream already read to its end therefore
// still goes to CreateImageFromStream.
void TqzPNGImage::LoadFromStream(TStream* Stream) {
  if (Stream->GetSize() != 0)
    ReplaceGPImage(CreateImageFromStream(Stream));
  else
    ReplaceGPImage(nullptr);
}

void TqzPNGImage::SaveToStream(TStream* Stream) {
  // An empty picture writes nothing, also when it holds an image that nothing was decoded into:
  // saving that one would fail in the library.
  if (!HoldsPicture()) return;
  // Encoding goes to memory first, so a failure in the library leaves the target stream untouched.
  TMemoryStream memory;
  FImage->SaveToStream(&memory);
  // CopyFrom reads from the current position, which the encoder left behind the data.
  memory.SetPosition(0);
  Stream->CopyFrom(&memory, memory.GetSize());
}

void TqzPNGImage::Draw(TCanvas* ACanvas, const TRect& Rect) {
  DrawPartToDC(ACanvas->GetHandle(), Rect, TRect{0, 0, GetWidth(), GetHeight()});
}

void TqzPNGImage::DrawToDC(HDC DC, const TRect& DestRect) {
  DrawPartToDC(DC, DestRect, TRect{0, 0, GetWidth(), GetHeight()});
}

void TqzPNGImage::DrawPartToDC(HDC DC, const TRect& DestRect, const TRect& SourceRect) {
  if (!HoldsPicture()) return;
  GpGraphics* graphics = nullptr;
  GpCheckStatus(GdiPlus().GdipCreateFromHDC(DC, &graphics));
  try {
    DrawToGraphics(graphics, DestRect, SourceRect);
  } catch (...) {
    // This result is not checked, so that the original exception is the one that goes on.
    GdiPlus().GdipDeleteGraphics(graphics);
    throw;
  }
  GpCheckStatus(GdiPlus().GdipDeleteGraphics(graphics));
}

void TqzPNGImage::DrawToGraphics(GpGraphics* Graphics, const TRect& DestRect, const TRect& SourceRect) {
  if (!HoldsPicture()) return;
  REAL sourceWidth = static_cast<REAL>(SourceRect.Right - SourceRect.Left);
  REAL sourceHeight = static_cast<REAL>(SourceRect.Bottom - SourceRect.Top);
  REAL destWidth = static_cast<REAL>(DestRect.Right - DestRect.Left);
  REAL destHeight = static_cast<REAL>(DestRect.Bottom - DestRect.Top);
  // A destination one pixel wide or high is drawn: the one-pixel edges of a nine-part skin element
  // and the last column of a tiled one are such destinations, and would be missing from the look.
  if (sourceWidth < 1 || sourceHeight < 1 || destWidth < 1 || destHeight < 1) return;
  // Stretching samples one pixel beyond the source's far edge: one less keeps that edge clean.
  if (destWidth > sourceWidth && sourceWidth > 1) sourceWidth -= 1;
  // Each direction is judged by itself: a 10 by 10 source drawn 20 by 10 is sampled 9 wide and 10
  // high. A source one pixel high keeps its height, since none would be left to sample.
  if (destHeight > sourceHeight && sourceHeight > 1) sourceHeight -= 1;
  GpCheckStatus(GdiPlus().GdipDrawImageRectRect(
      Graphics, FImage->Handle(), static_cast<REAL>(DestRect.Left), static_cast<REAL>(DestRect.Top), destWidth,
      destHeight, static_cast<REAL>(SourceRect.Left), static_cast<REAL>(SourceRect.Top), sourceWidth, sourceHeight,
      UnitPixel, nullptr, nullptr, nullptr));
}

void TqzPNGImage::DrawWhenLoaded(GpGraphics* Graphics, const TRect& DestRect, const TRect& SourceRect) {
  if (FImage) DrawToGraphics(Graphics, DestRect, SourceRect);
}

// The caller owns the returned bitmap. An empty picture raises, so callers that may have one test
// for it first.
TBitmap* TqzPNGImage::GetAsBitmap() {
  GpCheck(HoldsPicture());
  HBITMAP handle = nullptr;
  GpCheckStatus(GdiPlus().GdipCreateHBITMAPFromBitmap(FImage->Handle(), &handle, 0));
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetHandle(handle);
  return bitmap.release();
}

void TqzPNGImage::SetBitmap(TBitmap* Source) {
  GdiPlusReady();
  ReplaceGPImage(CreateImageFromBitmap(Source));
}

// The answer needs a full conversion to a bitmap, so it is kept until the picture changes. One
// pixel that is not fully opaque is enough: 0x80102030 has alpha 0x80 and ends the search.
bool TqzPNGImage::HasAlphaChannel() {
  if (!FAlphaUsedKnown) {
    std::unique_ptr<TBitmap> bitmap(GetAsBitmap());
    TqzRGBColors colors;
    TqzGPImage::GetBitmapBits(bitmap.get(), colors);
    FAlphaUsed = false;
    for (uint32_t pixel : *colors)
      if ((pixel >> 24) != 0xFF) {
        FAlphaUsed = true;
        break;
      }
    FAlphaUsedKnown = true;
  }
  return FAlphaUsed;
}

bool TqzPNGImage::IsEqualImage(TqzPNGImage* Other) {
  TSize size = GetSize(), otherSize = Other->GetSize();
  if (size != otherSize) return false;
  // The sizes are equal here, so if one is empty both are. Returning now also avoids GetAsBitmap,
  // which raises without a picture.
  if (GetEmpty() || Other->GetEmpty()) return true;
  std::unique_ptr<TBitmap> mine(GetAsBitmap()), theirs(Other->GetAsBitmap());
  TqzRGBColors a, b;
  TqzGPImage::GetBitmapBits(mine.get(), a);
  TqzGPImage::GetBitmapBits(theirs.get(), b);
  // Compares the pixel contents, alpha included, not the shared pointers.
  return *a == *b;
}

// ---- Registration -------------------------------------------------------------------------

namespace {

void RegisterPngGraphic() {
  // Cleared first, so that a failed load leaves the null images in use and the PNG format
  // unregistered.
  useLibraryImages = false;
  if (!GdiPlusReady()) return;
  EnsurePngEncoderId();
  useLibraryImages = true;
  RegisterClass(TqzPNGImage::ClassInfo());
  TPicture::RegisterFileFormat("PNG", "Portable Network Graphics", TqzPNGImage::ClassInfo());
}

// The loader queues this even when the set-up returned early, so it may run without a registration
// before it.
void UnregisterPngGraphic() {
  TPicture::UnregisterGraphicClass(TqzPNGImage::ClassInfo());
  UnRegisterClass(TqzPNGImage::ClassInfo());
}

}  // namespace

// Belongs after qzGDIPlusAPIStart: the later entry in the queue is cleaned up first, while the
// library is still running.
void qzGDIPlusClassesStart() { UnitsLoaderInstance()->RegisterUnitProcs(&RegisterPngGraphic, &UnregisterPngGraphic); }

// Runs the clean-up at once, and must come before qzGDIPlusAPIEnd frees the loader that holds the
// queue.
void qzGDIPlusClassesEnd() { UnitsLoaderInstance()->UnregisterUnitProcs(&UnregisterPngGraphic); }
