// The toolkit's bitmaps: change batching, the packed form-data storage, rotation and flipping,
// and the 32-bit bitmap with pixel access and pixel filters.

#include <algorithm>
#include <cstring>

#include "gdi/Gdi.h"
#include "rtl/Math.h"
#include "toolkit/foundation/kvGraphics.h"

// Implements bitmaps that batch their change notifications and can store their data in run-length
// packed form, plus a 32-bit variant whose pixels are read, filtered and written back as one
// array. Changes between BeginChange and EndChange are merged into a single notification, after
// which AfterChange lets the 32-bit bitmap restore its format and its header for pixel transfers.
// Filters go through ApplyPixelFilter, which passes pixels one at a time to FilterPixel; the fill
// colour and the colour list decide which of them count as transparent. Reading accepts packed and
// plain data alike.
TAVREN_CLASS_IMPL(TkvCustomBitmap)
TAVREN_CLASS_IMPL(TkvBitmap)
TAVREN_CLASS_IMPL(TkvColorList)

namespace {

constexpr char kPackedSignature[4] = {'Z', 'Q', 'B', 'M'};
// Four bytes of length, lowest first, four of signature, then the two bytes 1 and 0. ReadData
// looks at the first eight.
constexpr size_t kPackedHeaderSize = 10;
// Must stay at or below 127, because a run's length shares its header byte with the flag 0x80.
constexpr size_t kMaxRun = 125;

Byte ChannelOf(DWORD Pixel, int Shift) { return static_cast<Byte>(Pixel >> Shift); }

DWORD MakePixel(Byte B, Byte G, Byte R, Byte A) {
  return DWORD(B) | (DWORD(G) << 8) | (DWORD(R) << 16) | (DWORD(A) << 24);
}

// The weights used here add up to 1, so white stays white. With 0.299, 0.587 and 0.114, red 200,
// green 100 and blue 50 give 124. Alpha is kept.
DWORD GrayPixel(DWORD Pixel, Double WeightR, Double WeightG, Double WeightB) {
  const Byte gray = RoundClamped(WeightR * ChannelOf(Pixel, 16) + WeightG * ChannelOf(Pixel, 8) +
                                 WeightB * ChannelOf(Pixel, 0));
  return MakePixel(gray, gray, gray, ChannelOf(Pixel, 24));
}

}  // namespace

// ---- Packed runs --------------------------------------------------------------------------

std::vector<Byte> PackBytes(const std::vector<Byte>& Data) {
  std::vector<Byte> out;
  const size_t n = Data.size();
  size_t i = 0;
  while (i < n) {
    size_t count = 1;
    if (i + 1 < n && Data[i] == Data[i + 1]) {
      while (i + count < n && count < kMaxRun && Data[i + count] == Data[i]) ++count;
      out.push_back(static_cast<Byte>(count));
      out.push_back(Data[i]);
    } else {
      while (i + count < n && count < kMaxRun) {
        if (Data[i + count] == Data[i + count - 1]) {
          // The count cannot drop to 0 here: the first two bytes are known to differ, so a repeat
          // is found at a count of 2 or more.
          --count;  // the repeated byte's predecessor starts the next (repeat) run
          break;
        }
        ++count;
      }
      out.push_back(static_cast<Byte>(0x80 | count));
      out.insert(out.end(), Data.begin() + static_cast<std::ptrdiff_t>(i),
                 Data.begin() + static_cast<std::ptrdiff_t>(i + count));
    }
    i += count;
  }
  return out;
}

// The inverse of PackBytes. Input that ends early is tolerated: a literal run is cut to the bytes
// left, and a repeat header without its byte ends the loop.
std::vector<Byte> UnpackBytes(const Byte* Data, size_t Size) {
  std::vector<Byte> out;
  size_t i = 0;
  while (i < Size) {
    const Byte header = Data[i++];
    const size_t count = header & 0x7F;
    if (header & 0x80) {
      const size_t available = std::min(count, Size - i);
      out.insert(out.end(), Data + i, Data + i + available);
      i += available;
    } else {
      if (i >= Size) break;
      out.insert(out.end(), count, Data[i++]);
    }
  }
  return out;
}

// ---- TkvCustomBitmap ----------------------------------------------------------------------

TkvCustomBitmap::TkvCustomBitmap(Integer AWidth, Integer AHeight, TPixelFormat APixelFormat) {
  FkvCanvas = std::make_unique<TkvCanvas>(GetCanvas());
  // Format and size are set under one lock, so a single forced notification goes out at the end.
  BeginChange();
  SetPixelFormat(APixelFormat);
  SetSize(std::max(AWidth, 0), std::max(AHeight, 0));
  EndChange(true);
}

TkvCustomBitmap::~TkvCustomBitmap() = default;

// A call without a matching BeginChange is ignored. In a nested lock, Changed merely sets the flag
// again, which leaves the notification to the outermost EndChange.
void TkvCustomBitmap::EndChange(bool Force) {
  if (FChangeLockCount <= 0) return;
  --FChangeLockCount;
  if (Force || FChangedWhileLocked) Changed(this);
}

void TkvCustomBitmap::Changed(TObject* Sender) {
  if (IsChanging()) {
    FChangedWhileLocked = true;
    return;
  }
  inherited::Changed(Sender);
  AfterChange();
  FChangedWhileLocked = false;
}

void TkvCustomBitmap::Erase() {
  TCanvas* canvas = GetCanvas();
  canvas->GetBrush()->SetColor(clBlack);
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->FillRect(ImageRect());
}

// Negative sizes become 0. The notification is sent if the size change caused one while locked.
void TkvCustomBitmap::Resize(Integer AWidth, Integer AHeight) {
  BeginChange();
  SetSize(std::max(AWidth, 0), std::max(AHeight, 0));
  EndChange(false);
}

// The area is this bitmap's own size and nothing is stretched, so a larger source is cropped.
void TkvCustomBitmap::CopyFrom(TBitmap* Source, DWORD RasterOp) {
  BitBlt(GetCanvas()->GetHandle(), 0, 0, GetWidth(), GetHeight(), Source->GetCanvas()->GetHandle(), 0, 0, RasterOp);
}

void TkvCustomBitmap::CopyRectFrom(TBitmap* Source, const TRect& DestRect, const TPoint& SourceTopLeft,
                                   DWORD RasterOp) {
  BlitRect(GetCanvas()->GetHandle(), Source->GetCanvas()->GetHandle(), DestRect, SourceTopLeft, RasterOp);
}

// Rotation 1 and 2 are the quarter turns that swap width and height, 3 is the half turn, and 0
// with Flip mirrors the rows. Other values do nothing.
void TkvCustomBitmap::RotateFlip(Integer Rotation, bool Flip) {
  if ((Rotation == 0 && !Flip) || Rotation < 0 || Rotation > 3) return;
  const Integer w = GetWidth();
  const Integer h = GetHeight();
  TRGBColors source;
  ReadBitmapPixels(this, true, source);
  const bool swapped = Rotation == 1 || Rotation == 2;
  const Integer newW = swapped ? h : w;
  TRGBColors dest(source.size());
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x) {
      Integer dx = x, dy = y;
      switch (Rotation) {
        case 0: dy = h - 1 - y; break;
        // In a picture 3 wide and 2 high, the pixel at 2, 0 moves to 0, 0 and the one at 0, 1 to
        // 1, 2.
        case 1: dx = y; dy = Flip ? x : w - 1 - x; break;
        case 2: dx = h - 1 - y; dy = Flip ? w - 1 - x : x; break;
        case 3: dx = w - 1 - x; dy = Flip ? y : h - 1 - y; break;
      }
      // Rows of the result are newW long, which is the old height after a quarter turn; using w
      // would scramble pictures that are not square.
      dest[static_cast<size_t>(dy) * newW + dx] = source[static_cast<size_t>(y) * w + x];
    }
  BeginChange();
  if (swapped) {
    // The old contents can be dropped here, since dest already holds the turned pixels.
    SetWidth(0);
    SetSize(h, w);
  }
  StoreBitmapPixels(this, dest, true);
  // Forced, so that listeners hear of the new pixels even when the size stayed the same.
  EndChange(true);
}

void TkvCustomBitmap::WriteData(TStream* Stream) {
  if (!FCompressData) {
    inherited::WriteData(Stream);
    return;
  }
  // The inherited format goes to memory first, because packing needs the complete data. Stream
  // must allow seeking, as the header is filled in afterwards.
  TMemoryStream plain;
  inherited::WriteData(&plain);
  const auto* bytes = static_cast<const Byte*>(plain.GetMemory());
  const std::vector<Byte> packed = PackBytes(std::vector<Byte>(bytes, bytes + plain.GetSize()));
  const Int64 headerPos = Stream->GetPosition();
  const Byte blank[kPackedHeaderSize] = {};
  Stream->WriteBuffer(blank, kPackedHeaderSize);
  Stream->WriteBuffer(packed.data(), static_cast<Integer>(packed.size()));
  const Int64 endPos = Stream->GetPosition();
  // The length counts from the header's own position: the stream may hold other data before it,
  // and a length counted from the stream's start would make the packed data read back corrupted.
  const uint32_t length = static_cast<uint32_t>(endPos - headerPos - kPackedHeaderSize);
  Byte header[kPackedHeaderSize];
  for (int i = 0; i < 4; ++i) header[i] = static_cast<Byte>(length >> (8 * i));
  std::memcpy(header + 4, kPackedSignature, 4);
  header[8] = 1;
  header[9] = 0;
  Stream->SetPosition(headerPos);
  Stream->WriteBuffer(header, kPackedHeaderSize);
  // Back to the end, so that whatever is written next follows the packed data instead of
  // overwriting it.
  Stream->SetPosition(endPos);
}

void TkvCustomBitmap::ReadData(TStream* Stream) {
  const Int64 start = Stream->GetPosition();
  Byte header[kPackedHeaderSize] = {};
  const Integer got = Stream->Read(header, kPackedHeaderSize);
  if (got != static_cast<Integer>(kPackedHeaderSize) || std::memcmp(header + 4, kPackedSignature, 4) != 0) {
    // No signature means plain data, or fewer than ten bytes left; the bytes just read belong to
    // it, so the position is restored before the inherited reader starts.
    Stream->SetPosition(start);
    inherited::ReadData(Stream);
    return;
  }
  const uint32_t length = DWORD(header[0]) | (DWORD(header[1]) << 8) | (DWORD(header[2]) << 16) |
                          (DWORD(header[3]) << 24);
  const Int64 available = std::max<Int64>(Stream->GetSize() - Stream->GetPosition(), 0);
  // The stored length is limited to what the stream still holds, so the buffer never exceeds the
  // real data and ReadBuffer is not asked for more.
  std::vector<Byte> packed(static_cast<size_t>(std::min<Int64>(length, available)));
  if (!packed.empty()) Stream->ReadBuffer(packed.data(), static_cast<Integer>(packed.size()));
  const std::vector<Byte> plain = UnpackBytes(packed.data(), packed.size());
  TMemoryStream unpacked;
  if (!plain.empty()) unpacked.WriteBuffer(plain.data(), static_cast<Integer>(plain.size()));
  // Writing left the position at the end, where the inherited reader would find nothing.
  unpacked.SetPosition(0);
  inherited::ReadData(&unpacked);
}

// ---- TkvColorList -------------------------------------------------------------------------

void TkvColorList::AddColor(TColor Color) { FColors.push_back(ColorToRGBA(Color, 0)); }

// Colours are stored with a top byte of 0, so the pixel's alpha is masked off and plays no part in
// the match.
bool TkvColorList::Contains(DWORD Pixel24) const {
  return std::find(FColors.begin(), FColors.end(), Pixel24 & 0x00FFFFFF) != FColors.end();
}

// ---- TkvBitmap ----------------------------------------------------------------------------

TkvBitmap::TkvBitmap(Integer AWidth, Integer AHeight) : TkvBitmap(AWidth, AHeight, DWORD{0}) {}

TkvBitmap::TkvBitmap(Integer AWidth, Integer AHeight, DWORD FillPixel)
    : TkvCustomBitmap(AWidth, AHeight, pf32bit), FFillColor(FillPixel) {
  FMemoryDC = CreateCompatibleDC(nullptr);
  FColorList = std::make_unique<TkvColorList>();
  // While the base constructor runs, its calls cannot reach this class's AfterChange, so the
  // header is set up here. It has to precede Erase, which may read and write pixels through it.
  AfterChange();
  Erase();
}

TkvBitmap::~TkvBitmap() {
  if (FMemoryDC) DeleteDC(FMemoryDC);
}

void TkvBitmap::AfterChange() {
  // Whatever was assigned in, this bitmap stays 32-bit.
  if (GetPixelFormat() != pf32bit) {
    SetPixelFormat(pf32bit);
    return;
  }
  // GetPixels and SetPixels give this header to GDI along with a buffer of width times height, so
  // it must match the current size.
  InitBitmapInfoHeader(FInfoHeader, GetWidth(), GetHeight(), false);
}

void TkvBitmap::Erase() {
  // GDI's FillRect does not set alpha, so a fill colour with alpha is written pixel by pixel. With
  // an alpha of 0 the bitmap is cleared to black, whatever the colour.
  if (FFillColor >> 24)
    ApplyPixelFilter(pfFill);
  else
    inherited::Erase();
}

// The old picture is lost; callers that need it must copy it first, as AddGlyphShadow does.
void TkvBitmap::Resize(Integer AWidth, Integer AHeight) {
  inherited::Resize(AWidth, AHeight);
  Erase();
}

void TkvBitmap::GetPixels(TRGBColors& Colors) {
  // Filled with 0 first, so the array has its full size and defined contents even if GDI copies
  // nothing.
  Colors.assign(static_cast<size_t>(GetWidth()) * GetHeight(), 0);
  if (Colors.empty()) return;
  BITMAPINFO info{};
  info.bmiHeader = FInfoHeader;
  GetDIBits(FMemoryDC, GetHandle(), 0, GetHeight(), Colors.data(), &info, DIB_RGB_COLORS);
}

void TkvBitmap::SetPixels(const TRGBColors& Colors) {
  // GDI reads width times height pixels from the array, so one of another size is refused without
  // any change.
  if (Colors.size() != static_cast<size_t>(GetWidth()) * GetHeight() || Colors.empty()) return;
  BITMAPINFO info{};
  info.bmiHeader = FInfoHeader;
  SetDIBits(FMemoryDC, GetHandle(), 0, GetHeight(), Colors.data(), &info, DIB_RGB_COLORS);
}

bool TkvBitmap::HasAlpha() {
  TRGBColors colors;
  GetPixels(colors);
  return std::any_of(colors.begin(), colors.end(), [](DWORD p) { return (p >> 24) != 0; });
}

// Straight into the pixels: unlike the opaque filter, this sends no change notification.
void TkvBitmap::MakeOpaque() {
  TRGBColors colors;
  GetPixels(colors);
  for (DWORD& p : colors) p |= 0xFF000000u;
  SetPixels(colors);
}

// Replaces the earlier transparent colours. The list and the fill colour must be set before the
// filter runs, since it leaves matching pixels alone and makes the others opaque where their alpha
// is 0.
void TkvBitmap::SetTransparentColor(TColor Color) {
  FColorList->Clear();
  FColorList->AddColor(Color);
  FFillColor = ColorToRGBA(Color, 0);
  ApplyPixelFilter(pfOpaqueTransparent);
}

// Blends the pattern over the present pixels at once, so calling it twice blends twice.
void TkvBitmap::SetCheckerPattern(TColor Color1, TColor Color2, Byte Alpha1, Byte Alpha2, Byte CellSize) {
  FChecker.Color1 = ColorToRGBA(Color1, 255);
  FChecker.Alpha1 = Alpha1;
  FChecker.Color2 = ColorToRGBA(Color2, 255);
  FChecker.Alpha2 = Alpha2;
  FChecker.CellSize = CellSize;
  ApplyPixelFilter(pfChecker);
}

// The fill colour must match in alpha too, the listed colours need not. With a fill of 0, opaque
// black 0xFF000000 is therefore not transparent unless black is in the list.
bool TkvBitmap::IsTransparentPixel(DWORD Pixel) const {
  return Pixel == FFillColor || FColorList->Contains(Pixel & 0x00FFFFFF);
}

void TkvBitmap::ApplyPixelFilter(Integer Filter) {
  if (Filter < 0 || Filter > pfFill) return;
  TRGBColors colors;
  GetPixels(colors);
  const Integer w = GetWidth();
  const Integer h = GetHeight();
  // The position is kept in fields because FilterPixel takes just the pixel, and the checker
  // pattern depends on where it lies.
  for (FCurrentX = 0; FCurrentX < w; ++FCurrentX)
    for (FCurrentY = 0; FCurrentY < h; ++FCurrentY)
      FilterPixel(Filter, colors[static_cast<size_t>(FCurrentY) * w + FCurrentX]);
  SetPixels(colors);
  Changed(this);
}

void TkvBitmap::FilterPixel(Integer Filter, DWORD& Pixel) {
  const bool keepsTransparent = Filter <= pfAverageGray || (Filter >= pfGray && Filter <= pfOpaqueTransparent);
  // These filters leave transparent pixels untouched; otherwise a grayed or lightened key colour
  // would no longer be recognised as transparent.
  if (keepsTransparent && IsTransparentPixel(Pixel)) return;
  switch (Filter) {
    case pfLighten:
      if ((Pixel >> 24) == 255) {
        // Moves an opaque channel 30% of the way to white: 55 becomes 55 + 60 = 115.
        auto lighten = [](Byte c) { return ClampChannel(c + MulDiv(255 - c, 3, 10)); };
        Pixel = MakePixel(lighten(ChannelOf(Pixel, 0)), lighten(ChannelOf(Pixel, 8)), lighten(ChannelOf(Pixel, 16)),
                          255);
      } else {
        // Pixels that are not fully opaque are scaled down along with their alpha, 102 becoming
        // 80, which keeps colours multiplied by alpha in proportion.
        auto darken = [](Byte c) { return ClampChannel(MulDiv(c, 200, 255)); };
        Pixel = MakePixel(darken(ChannelOf(Pixel, 0)), darken(ChannelOf(Pixel, 8)), darken(ChannelOf(Pixel, 16)),
                          darken(ChannelOf(Pixel, 24)));
      }
      break;
    case pfTintedGray:
      Pixel = GrayPixel(Pixel, 0.299, 0.587, 0.114);
      BlendPixel(ColorToRGBA(clBtnShadow, 0xC0), Pixel, 238);
      break;
    case pfAverageGray: {
      const Byte avg = static_cast<Byte>((ChannelOf(Pixel, 0) + ChannelOf(Pixel, 8) + ChannelOf(Pixel, 16)) / 3);
      Pixel = MakePixel(avg, avg, avg, ChannelOf(Pixel, 24));
      break;
    }
    case pfOpaque: Pixel |= 0xFF000000u; break;
    // White marks transparent and 0 marks visible, the form in which the glyph renderer combines
    // masks.
    case pfMask: Pixel = IsTransparentPixel(Pixel) ? 0xFFFFFFFFu : 0; break;
    case pfGray: Pixel = GrayPixel(Pixel, 0.299, 0.587, 0.114); break;
    case pfGreenGray: Pixel = GrayPixel(Pixel, 0.0729, 0.7146, 0.2125); break;
    case pfOpaqueTransparent:
      if ((Pixel >> 24) == 0) Pixel |= 0xFF000000u;
      break;
    case pfChecker: {
      // A cell size of 0 would divide by zero; it gives one-pixel cells instead.
      const Integer cell = std::max<Integer>(FChecker.CellSize, 1);
      // Cells alternate along both axes. With a cell size of 4, the pixel at 5, 2 gives 1 + 0 and
      // takes Color2, while 5, 6 gives 1 + 1 and takes Color1.
      if ((FCurrentX / cell + FCurrentY / cell) % 2 == 1)
        BlendPixel(FChecker.Color2, Pixel, FChecker.Alpha2);
      else
        BlendPixel(FChecker.Color1, Pixel, FChecker.Alpha1);
      break;
    }
    case pfFill: Pixel = FFillColor; break;
  }
}
