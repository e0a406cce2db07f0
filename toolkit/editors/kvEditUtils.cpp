/*
 * Supplies the editors' shared drawing: solid brushes, fills, lines, arrows and glyphs, along with
 * a few colour and painter choices. Colour fills ask CachedSolidBrush, which goes to the single
 * gBrushCache; that answers from the platform's system brushes or from its own arrays sorted by
 * colour. kvEditUtilsStart has to run first, because without the cache the brush functions return
 * null, and kvEditUtilsEnd takes the cache down again. Lines and triangles are largely built from
 * filled rectangles, so the rule that a rectangle's right and bottom edges are left out runs
 * through the arithmetic.
 */
#include "toolkit/editors/kvEditUtils.h"

#include <algorithm>
#include <array>

#include "toolkit/editors/kvDrawTextUtils.h"
#include "toolkit/foundation/qzOffice11.h"
#include "toolkit/foundation/qzThemeManager.h"
#include "user/SystemInfo.h"

TAVREN_CLASS_IMPL(TkvSolidBrushCache)

namespace {

constexpr Integer kSystemBrushCount = 31;
// Bounds the handles held by retired brushes: the 129th retirement deletes the oldest one.
constexpr size_t kMaxRetired = 128;
// A system colour is this base plus its index: 0x8000000F uses slot 15 of gSystemBrushes, and
// 0x8000001E the last slot, 30.
constexpr Cardinal kSystemColorBase = 0x80000000u;

// The platform owns these brushes, so nothing here deletes them. An empty slot makes Brush fall
// through to the cache.
std::array<HBRUSH, kSystemBrushCount> gSystemBrushes{};
std::unique_ptr<TkvSolidBrushCache> gBrushCache;
TColor gHotTrackColor = static_cast<TColor>(0xFF0000);

// A one-pixel line from A to B (both included) as a filled rectangle.
TRect SegmentRect(const TPoint& A, const TPoint& B) {
  // The + 1 is there because a fill leaves out the right and bottom edges: (2, 5) to (2, 1)
  // becomes the rectangle (2, 1, 3, 6), five pixels high. Equal points give a single pixel.
  if (A.X == B.X) return Rect(A.X, std::min(A.Y, B.Y), A.X + 1, std::max(A.Y, B.Y) + 1);
  // Takes its row from A alone, so segments are expected to be level or upright.
  return Rect(std::min(A.X, B.X), A.Y, std::max(A.X, B.X) + 1, A.Y + 1);
}

void FillLine(TkvCanvas* Canvas, Integer Left, Integer Top, Integer Right, Integer Bottom, HBRUSH Brush) {
  FillRectWithBrush(Canvas->DCHandle(), Rect(Left, Top, Right, Bottom), Brush);
}

}  // namespace

// ---- Brush cache --------------------------------------------------------------------------

TkvSolidBrushCache::TkvSolidBrushCache(Integer AMaxDepth)
    : FMaxDepth(AMaxDepth), FNotifier(std::make_unique<TkvSystemPaletteChangedNotifier>()) {
  FNotifier->SetOnPaletteChanged(MakeEvent<&TkvSolidBrushCache::PaletteChanged>(this));
}

TkvSolidBrushCache::~TkvSolidBrushCache() {
  // The notifier goes first, so that no palette change can call back into a cache that is being
  // torn down.
  FNotifier.reset();
  Clear();
}

// FColors, FBrushes and FCounts are parallel arrays sorted by colour as an unsigned number. Each
// insertion or removal has to touch all three at the same index and keep FDepth in step, or a
// colour would be answered with another one's brush.
HBRUSH TkvSolidBrushCache::Brush(TColor Color) {
  auto value = static_cast<Cardinal>(Color);
  // System colours with a filled slot never take up a place in the cache, nor are they counted.
  if (value >= kSystemColorBase && value < kSystemColorBase + kSystemBrushCount && gSystemBrushes[value - kSystemColorBase])
    return gSystemBrushes[value - kSystemColorBase];
  auto begin = FColors.begin();
  // Finds the first colour not below value, which is either the hit or the place to insert. With
  // 10, 20 and 30 cached, 20 gives index 1 and a hit, while 25 gives index 2 and a miss.
  auto at = std::lower_bound(begin, begin + FDepth, value,
                             [](TColor a, Cardinal b) { return static_cast<Cardinal>(a) < b; });
  auto index = static_cast<size_t>(at - begin);
  if (index < static_cast<size_t>(FDepth) && static_cast<Cardinal>(FColors[index]) == value) {
    ++FCounts[index];
    return FBrushes[index];
  }
  // The FDepth > 0 test keeps the search for the least used entry off an empty range when the
  // maximum is 0; such a cache still holds one brush.
  if (FDepth >= FMaxDepth && FDepth > 0) {
    // The evicted brush is retired for a while, not deleted: a caller may still hold it for the
    // paint under way, and a deleted brush would draw nothing there.
    auto least = static_cast<size_t>(std::min_element(FCounts.begin(), FCounts.begin() + FDepth) - FCounts.begin());
    // On equal counts min_element returns the first, so the lowest colour value goes.
    FRetired.push_back(FBrushes[least]);
    if (FRetired.size() > kMaxRetired) {
      DeleteObject(FRetired.front());
      FRetired.erase(FRetired.begin());
    }
    FColors.erase(FColors.begin() + static_cast<std::ptrdiff_t>(least));
    FBrushes.erase(FBrushes.begin() + static_cast<std::ptrdiff_t>(least));
    FCounts.erase(FCounts.begin() + static_cast<std::ptrdiff_t>(least));
    --FDepth;
    // Removing an entry before the insertion place shifts that place down by one. With 10, 20 and
    // 30 cached and 25 to go in at index 2, evicting 10 leaves 20 and 30, and the right index is
    // 1.
    if (index > least) --index;
  }
  // The brush is made from the resolved RGB, but the entry is filed under the colour as asked for,
  // so the next search finds it.
  HBRUSH brush = CreateSolidBrush(ColorToRGB(Color));
  FColors.insert(FColors.begin() + static_cast<std::ptrdiff_t>(index), Color);
  FBrushes.insert(FBrushes.begin() + static_cast<std::ptrdiff_t>(index), brush);
  // The count covers repeat requests only, so a brush never asked for again stays at 0 and is
  // among the first to be evicted.
  FCounts.insert(FCounts.begin() + static_cast<std::ptrdiff_t>(index), 0);
  ++FDepth;
  return brush;
}

// Brushes already handed out are deleted too, so a handle must not be kept across a Clear. FDepth
// has to drop to 0 with the arrays, since Brush uses it as the length of its search range.
void TkvSolidBrushCache::Clear() {
  for (HBRUSH brush : FBrushes) DeleteObject(brush);
  for (HBRUSH brush : FRetired) DeleteObject(brush);
  FColors.clear();
  FBrushes.clear();
  FCounts.clear();
  FRetired.clear();
  FDepth = 0;
}

TkvSolidBrushCache* SolidBrushCache() { return gBrushCache.get(); }

HBRUSH CachedSolidBrush(TColor Color) {
  // Without a cache even system colours give null, because their lookup is inside
  // TkvSolidBrushCache::Brush.
  return gBrushCache ? gBrushCache->Brush(Color) : nullptr;
}

// GDI brushes are not tied to one device context, so the canvas has no say in which brush is
// returned.
HBRUSH CachedSolidBrushFor(TCanvas*, TColor Color) { return CachedSolidBrush(Color); }
HBRUSH CachedSolidBrushOn(TkvCanvas*, TColor Color) { return CachedSolidBrush(Color); }

// ---- Fills and lines ----------------------------------------------------------------------

void AssignFontInColor(TFont* Target, TFont* Source, TColor Color) {
  // Colour is left out of the comparison, so a difference in colour alone avoids the full Assign.
  bool same = Target->GetName() == Source->GetName() && Target->GetHeight() == Source->GetHeight() &&
              Target->GetStyle() == Source->GetStyle() && Target->GetCharset() == Source->GetCharset() &&
              Target->GetPitch() == Source->GetPitch() && Target->GetOrientation() == Source->GetOrientation();
  if (!same) Target->Assign(Source);
  // Has to follow Assign, which brings Source's colour along with the rest of the font.
  if (Target->GetColor() != Color) Target->SetColor(Color);
}

TRect Shrunk(const TRect& R, const TRect& By) {
  // By holds four distances, not a position: (0, 0, 10, 10) less (1, 2, 3, 4) is (1, 2, 7, 6).
  // Nothing is clamped, so distances larger than R turn the result inside out.
  return TRect(R.Left + By.Left, R.Top + By.Top, R.Right - By.Right, R.Bottom - By.Bottom);
}

void FillRectColor(TkvCanvas* Canvas, const TRect& R, TColor Color) {
  FillRectWithBrush(Canvas->DCHandle(), R, CachedSolidBrush(Color));
}

void FillRectWithBrush(HDC DC, const TRect& R, HBRUSH Brush) { FillRect(DC, &R, Brush); }

void FillRectExcept(TkvCanvas* Canvas, const TRect& Outer, const TRect& Inner, HBRUSH Brush) {
  if (Outer.Width() <= 0 || Outer.Height() <= 0 || Outer == Inner) return;
  HDC dc = Canvas->DCHandle();
  if (Inner.Width() <= 0 || Inner.Height() <= 0) {
    FillRectWithBrush(dc, Outer, Brush);
    return;
  }
  // The left and right bands run the full height and the other two fill only the gap between them,
  // so no pixel is painted twice. Outer (0, 0, 10, 10) with Inner (2, 3, 8, 7) gives (0, 0, 2,
  // 10), (2, 0, 8, 3), (8, 0, 10, 10) and (2, 7, 8, 10). Inner is expected to lie within Outer.
  FillRectWithBrush(dc, Rect(Outer.Left, Outer.Top, Inner.Left, Outer.Bottom), Brush);
  FillRectWithBrush(dc, Rect(Inner.Left, Outer.Top, Inner.Right, Inner.Top), Brush);
  FillRectWithBrush(dc, Rect(Inner.Right, Outer.Top, Outer.Right, Outer.Bottom), Brush);
  FillRectWithBrush(dc, Rect(Inner.Left, Inner.Bottom, Inner.Right, Outer.Bottom), Brush);
}

void DrawPolyLineColored(TkvCanvas* Canvas, const TPoint* Points, Integer Count, TColor Color, bool UseBrush) {
  // Count is the number of segments, so Points must hold one entry more. A Count of 0 is valid and
  // draws a single point.
  if (!Points || Count < 0) return;
  if (UseBrush) {
    HBRUSH brush = CachedSolidBrush(Color);
    for (Integer k = 0; k < Count; ++k) FillRectWithBrush(Canvas->DCHandle(), SegmentRect(Points[k], Points[k + 1]), brush);
    // With a Count of 0 the loop does not run, and this is the only pixel drawn.
    FillRectWithBrush(Canvas->DCHandle(), SegmentRect(Points[Count], Points[Count]), brush);
    return;
  }
  Canvas->CurrentPen()->SetColor(Color);
  Canvas->DrawPolyline(std::vector<TPoint>(Points, Points + Count + 1));
  // A GDI polyline stops short of its last point, so that pixel is set separately.
  Canvas->WritePixel(Points[Count].X, Points[Count].Y, Color);
}

void DrawFrameEdges(TkvCanvas* Canvas, TRect& R, Integer Edges, TColor Color) {
  Canvas->CurrentPen()->SetColor(Color);
  // Moves Right and Bottom onto the last pixels inside R, as the lines include both ends; the two
  // increments at the end undo this.
  --R.Right;
  --R.Bottom;
  auto line = [&](TPoint A, TPoint B) {
    const TPoint points[2] = {A, B};
    DrawPolyLineColored(Canvas, points, 1, Color, false);
  };
  // Each line drawn moves R inwards, so top and bottom start inside any sides already drawn. For
  // (0, 0, 10, 10) and Edges 15, the sides run from y 0 to 9 at x 0 and x 9, top and bottom run
  // from x 1 to 8, and R comes back as (1, 1, 9, 9).
  if (Edges & 1) {
    line({R.Left, R.Top}, {R.Left, R.Bottom});
    ++R.Left;
  }
  if (Edges & 4) {
    line({R.Right, R.Top}, {R.Right, R.Bottom});
    --R.Right;
  }
  if (Edges & 2) {
    line({R.Left, R.Top}, {R.Right, R.Top});
    ++R.Top;
  }
  if (Edges & 8) {
    line({R.Left, R.Bottom}, {R.Right, R.Bottom});
    --R.Bottom;
  }
  ++R.Right;
  ++R.Bottom;
}

void DrawArrows(TkvCanvas* Canvas, Integer Size, const TRect& R, TkvArrowDirection Direction, bool Double,
                bool Shifted, TColor Color) {
  if (Size <= 0) return;
  Integer n = Double ? 2 : 1;
  bool vertical = Direction == adUp || Direction == adDown;
  // A triangle of Size lines is 2 * Size - 1 across its base, and a second one is added along the
  // pointing direction. With Size 4, a single down arrow takes 7 by 4 pixels and a double one 7 by
  // 8.
  Integer width = vertical ? 2 * Size - 1 : n * Size;
  Integer height = vertical ? n * Size : 2 * Size - 1;
  // An odd pixel left over goes to the right or bottom: a width of 7 in an R of 10 starts 1 pixel
  // in and leaves 2 after it. An arrow larger than R is not clipped.
  Integer x = R.Left + (R.Width() - width) / 2 + (Shifted ? 1 : 0);
  Integer y = R.Top + (R.Height() - height) / 2 + (Shifted ? 1 : 0);
  HBRUSH brush = CachedSolidBrush(Color);
  for (Integer k = 0; k < n; ++k) {
    for (Integer i = 0; i < Size; ++i) {
      switch (Direction) {
        // Each step fills one line of the triangle. For adUp with Size 3 the rows are 1, 3 and 5
        // pixels wide, starting at x + 2, x + 1 and x; adDown runs the same widths in reverse, and
        // the other two cases do this by columns.
        case adUp: FillLine(Canvas, x + Size - 1 - i, y + k * Size + i, x + Size + i, y + k * Size + i + 1, brush); break;
        case adDown: FillLine(Canvas, x + i, y + k * Size + i, x + 2 * Size - 1 - i, y + k * Size + i + 1, brush); break;
        case adLeft: FillLine(Canvas, x + k * Size + i, y + Size - 1 - i, x + k * Size + i + 1, y + Size + i, brush); break;
        case adRight: FillLine(Canvas, x + k * Size + i, y + i, x + k * Size + i + 1, y + 2 * Size - 1 - i, brush); break;
      }
    }
  }
}

// ---- Glyphs -------------------------------------------------------------------------------

bool IsGlyphUsable(TBitmap* Glyph) {
  return Glyph && !Glyph->GetEmpty() && Glyph->GetWidth() > 0 && Glyph->GetHeight() > 0;
}

// When Buffer is given BkColor is not used, so Buffer must already hold the background that should
// show through the glyph.
void DrawGlyph(TCanvas* Canvas, Integer X, Integer Y, TBitmap* Glyph, bool Enabled, TColor BkColor, TBitmap* Buffer) {
  if (!IsGlyphUsable(Glyph)) return;
  Integer w = Glyph->GetWidth(), h = Glyph->GetHeight();
  TRect source = Rect(0, 0, w, h);
  if (Enabled) {
    TCanvas* target = Buffer ? Buffer->GetCanvas() : Canvas;
    // The brush belongs to the caller's canvas or buffer, so its style and colour are saved here
    // and put back after the copy.
    TBrushStyle style = target->GetBrush()->GetStyle();
    TColor color = target->GetBrush()->GetColor();
    if (Buffer || BkColor == clNone) {
      target->GetBrush()->SetStyle(bsClear);
    } else {
      target->GetBrush()->SetColor(BkColor);
    }
    TRect dest = Buffer ? source : Bounds(X, Y, w, h);
    target->BrushCopy(dest, Glyph, source, Glyph->GetTransparentColor());
    // Colour goes back before style because setting the colour of a clear brush makes it solid;
    // the other way round, a saved bsClear would be lost.
    target->GetBrush()->SetColor(color);
    target->GetBrush()->SetStyle(style);
    if (Buffer) Canvas->Draw(X, Y, Buffer);
    return;
  }
  // The greyed look comes from the image list: the glyph becomes its only image, masked by the
  // transparent colour, and is drawn with the enabled argument false.
  TCustomImageList images(nullptr, w, h);
  images.AddMasked(Glyph, Glyph->GetTransparentColor());
  if (!Buffer && BkColor == clNone) {
    images.Draw(Canvas, X, Y, 0, false);
    return;
  }
  TBitmap temporary;
  TBitmap* target = Buffer ? Buffer : &temporary;
  // Only the temporary bitmap needs a size and a background, as a Buffer comes with its own.
  if (!Buffer) {
    temporary.SetSize(w, h);
    temporary.GetCanvas()->GetBrush()->SetColor(BkColor);
    temporary.GetCanvas()->FillRect(source);
  }
  images.Draw(target->GetCanvas(), 0, 0, 0, false);
  Canvas->Draw(X, Y, target);
}

void DrawGlyphOn(TkvCanvas* Canvas, Integer X, Integer Y, TBitmap* Glyph, bool Enabled, TColor BkColor, TBitmap* Buffer) {
  DrawGlyph(Canvas->GetCanvas(), X, Y, Glyph, Enabled, BkColor, Buffer);
}

void DrawGlyphOrImage(TkvCanvas* Canvas, TCustomImageList* Images, Integer ImageIndex, const TRect& R, TColor BkColor,
                      bool Enabled, TBitmap* Bitmap) {
  if (!Images) return;
  // Declared outside the block below because Bitmap may point to it until the final DrawGraphic.
  TBitmap temporary;
  if (!Bitmap) {
    temporary.SetSize(Images->GetWidth(), Images->GetHeight());
    temporary.GetCanvas()->GetBrush()->SetColor(BkColor);
    temporary.GetCanvas()->FillRect(Rect(0, 0, Images->GetWidth(), Images->GetHeight()));
    Bitmap = &temporary;
  }
  // A Bitmap passed in is not cleared with BkColor first, so the image lands on whatever it holds.
  // The whole bitmap then goes to R's top left corner; R's size plays no part.
  Images->Draw(Bitmap->GetCanvas(), 0, 0, ImageIndex, Enabled);
  Canvas->DrawGraphic(R.Left, R.Top, Bitmap);
}

// ---- Metrics and colours ------------------------------------------------------------------

TSize ArrowSize(const TSize& Size, TkvArrowDirection Direction) {
  Integer m = std::min(Size.cx, Size.cy);
  Integer w = (m - 1) / 2;
  // An odd width gives the arrow a one-pixel tip. For 16 by 20, m is 16, w is 7 and h is 4; for a
  // smaller side of 10, w goes from 4 to 5 and h is 3. This matches DrawArrows, where a Size of h
  // gives a base of 2 * h - 1, which is w again.
  if (w % 2 == 0) ++w;
  Integer h = w / 2 + 1;
  if (Direction == adLeft || Direction == adRight) return TSize{h, w};
  return TSize{w, h};
}

TColor HotTrackColor() { return gHotTrackColor; }

TColor EditHighlightColor(bool Office11) { return Office11 ? Office11Color(41) : clHighlight; }

TColor FlatButtonStateColor(bool Pressed, bool Office11) {
  TkvCustomLookAndFeelPainterClass painter =
      Office11 ? static_cast<TkvCustomLookAndFeelPainterClass>(PainterClassOf<TkvOffice11LookAndFeelPainter>())
               : PainterClassOf<TkvUltraFlatLookAndFeelPainter>();
  return painter->ButtonFaceColor(Pressed ? kvbsPressed : kvbsHot);
}

TkvCustomLookAndFeelPainterClass PainterClassForKind(bool Native, TkvLookAndFeelKind Kind) {
  // Native overrides Kind only while visual styles are in use; otherwise the choice falls back to
  // Kind.
  if (Native && VisualStylesInUse()) return PainterClassOf<TkvWinXPLookAndFeelPainter>();
  switch (Kind) {
    case lfFlat: return PainterClassOf<TkvFlatLookAndFeelPainter>();
    case lfStandard: return PainterClassOf<TkvStandardLookAndFeelPainter>();
    case lfUltraFlat: return PainterClassOf<TkvUltraFlatLookAndFeelPainter>();
    default: return PainterClassOf<TkvOffice11LookAndFeelPainter>();
  }
}

void SetCanvasFontFromLogFont(TkvCanvas* Canvas, const LOGFONT& Font) {
  Canvas->CurrentFont()->SetHandle(CreateFontIndirect(&Font));
}

bool GetCanvasLogFont(TkvCanvas* Canvas, LOGFONT& Font) {
  HFONT handle = Canvas->CurrentFont()->GetHandle();
  // GetObject returns the number of bytes it wrote, so only a completely filled LOGFONT counts as
  // success. On false, Font must not be relied on.
  return handle && GetObject(handle, sizeof(LOGFONT), &Font) == static_cast<int>(sizeof(LOGFONT));
}

// ---- Flag conversion ----------------------------------------------------------------------

namespace {

// One table serves both directions, which keeps the two conversions inverse to each other.
struct FlagPair {
  Cardinal Layout;
  UINT DrawText;
};

// The fixed pairs (DT_CENTER and DT_BOTTOM have no layout bit of their own here).
constexpr FlagPair kFlagPairs[] = {
    {0x1, DT_VCENTER}, {0x2, DT_RIGHT}, {0x10, DT_SINGLELINE}, {0x20, DT_WORDBREAK},
    {0x200, DT_EXPANDTABS}, {0x100, DT_CALCRECT},
};

}  // namespace

// The two sets of numbers are not interchangeable: 0x12 becomes DT_RIGHT with DT_SINGLELINE,
// although 0x10 as a DrawText flag is DT_WORDBREAK. Bits without a pair are dropped.
UINT MapTextOutFlagsToDrawText(Cardinal Flags) {
  UINT result = 0;
  for (const FlagPair& pair : kFlagPairs) {
    if (Flags & pair.Layout) result |= pair.DrawText;
  }
  return result;
}

// Flags without a pair, DT_CENTER and DT_BOTTOM among them, vanish here, so a round trip keeps
// only what the table lists.
Cardinal MapDrawTextFlags(UINT Flags) {
  Cardinal result = 0;
  for (const FlagPair& pair : kFlagPairs) {
    if (Flags & pair.DrawText) result |= pair.Layout;
  }
  return result;
}

// ---- Unit ---------------------------------------------------------------------------------

void kvEditUtilsStart() {
  for (Integer i = 0; i < kSystemBrushCount; ++i) gSystemBrushes[static_cast<size_t>(i)] = GetSysColorBrush(i);
  // Calling this again replaces the cache, which deletes the brushes the earlier one handed out.
  gBrushCache = std::make_unique<TkvSolidBrushCache>(128);
  // The hot-light colour where the platform has one that links use (the 9x family past 95, NT 5).
  OSVERSIONINFO version;
  GetVersionEx(&version);
  bool hotLight = (version.dwPlatformId != VER_PLATFORM_WIN32_NT && version.dwMinorVersion != 0) ||
                  (version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion == 5);
  gHotTrackColor = hotLight ? static_cast<TColor>(GetSysColor(COLOR_HOTLIGHT)) : static_cast<TColor>(0xFF0000);
}

void kvEditUtilsEnd() {
  // Destroying the cache releases its notifier and deletes its brushes. The system brushes are
  // only forgotten afterwards, as they are not ours to delete.
  gBrushCache.reset();
  gSystemBrushes.fill(nullptr);
}
