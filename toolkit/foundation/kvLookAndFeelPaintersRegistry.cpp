// The extended-style painter registry, the radio-button images and the resources the painters
// share: indicator glyphs, scroll-track patterns and the check-box size.

#include <algorithm>

#include "gdi/Edges.h"
#include "gdi/Icons.h"
#include "gdi/GdiObjects.h"
#include "rtl/Resources.h"
#include "rtl/SysUtils.h"
#include "toolkit/foundation/kvLookAndFeelPainters.h"
#include "toolkit/foundation/kvLookAndFeels.h"
#include "toolkit/foundation/qzOffice11.h"

namespace {

constexpr WORD OBM_CHECKBOXES = 32759;
// The cell of the classic check-box bitmap, for a platform that does not have that bitmap.
constexpr Integer kClassicCheckBoxCell = 13;

// Start and End calls nest on this count: the first start builds the shared objects and the
// matching last end frees them. The radio images are the exception, as they are made on first
// request while the count is above zero.
Integer GLookAndFeelPaintersRegistryStartCount = 0;
TkvExtendedStylePainters* GRegistry = nullptr;
TkvRadioButtonImageList* GRadioImages = nullptr;
TCustomImageList* GIndicatorImages = nullptr;
TBitmap* GScrollPatterns[2] = {nullptr, nullptr};
TkvSystemPaletteChangedNotifier* GPaletteNotifier = nullptr;
// Holds a usable size even before the first start has measured the platform's bitmap.
TSize GCheckBoxSize{kClassicCheckBoxCell, kClassicCheckBoxCell};

// The bitmap is a grid of 4 columns by 3 rows, so one cell is a quarter of its width and a third
// of its height: 52 x 39 gives 13 x 13. The minimum of 4 x 3 keeps the division from ever yielding
// zero.
TSize MeasureCheckBoxCell() {
  HBITMAP bitmap = LoadBitmap(nullptr, MAKEINTRESOURCE(OBM_CHECKBOXES));
  if (!bitmap) return {kClassicCheckBoxCell, kClassicCheckBoxCell};
  BITMAP info{};
  TSize size{kClassicCheckBoxCell, kClassicCheckBoxCell};
  if (ReadBitmapInfo(bitmap, info) && info.bmWidth >= 4 && info.bmHeight >= 3)
    size = {info.bmWidth / 4, info.bmHeight / 3};
  // Reached whether or not the bitmap's data could be read, so the handle is released on both
  // paths.
  DeleteObject(bitmap);
  return size;
}

// A 32-bit bitmap of the given size filled with one colour.
std::unique_ptr<TBitmap> FilledBitmap(Integer Width, Integer Height, TColor Color) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(Width, Height);
  TCanvas* canvas = bitmap->GetCanvas();
  canvas->GetBrush()->SetColor(Color);
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->FillRect(Rect(0, 0, Width, Height));
  return bitmap;
}

// Both sides go through ColorToRGB because callers pass system colours such as clWindowText, which
// are symbolic values and would not equal the RGB value read from a pixel.
bool SamePixel(TCanvas* Canvas, Integer X, Integer Y, TColor Color) {
  return ColorToRGB(Canvas->GetPixel(X, Y)) == ColorToRGB(Color);
}

// The row-indicator glyphs (8 x 9, black on white), in the order of the indicator kinds.
const char* const kIndicatorResources[] = {"KV_ARROWBITMAP",    "KV_EDITBITMAP",       "KV_INSERTBITMAP",
                                           "KV_MULTIDOTBITMAP", "KV_MULTIARROWBITMAP", "KV_FILTERBITMAP"};

// An image's index is its place in kIndicatorResources, so reordering the names changes which
// glyph a kind gets. White becomes transparent. The caller owns the returned list.
TCustomImageList* CreateIndicatorImages() {
  std::unique_ptr<TCustomImageList> list;
  for (const char* name : kIndicatorResources) {
    TBitmap glyph;
    glyph.LoadFromResourceName(HInstance, name);
    // The list takes the size of the first glyph.
    if (!list) list = std::make_unique<TCustomImageList>(nullptr, glyph.GetWidth(), glyph.GetHeight());
    list->AddMasked(&glyph, clWhite);
  }
  return list.release();
}

// Paints two checkerboards: a pixel is odd when its column and row differ in parity, so (0,0) is
// even and (1,0) is odd. Both bitmaps must already exist, which RefreshScrollPatterns sees to
// before it calls this.
void PaintScrollPatterns() {
  for (Integer y = 0; y < 8; ++y) {
    for (Integer x = 0; x < 8; ++x) {
      const bool odd = (x % 2) != (y % 2);
      GScrollPatterns[0]->GetCanvas()->SetPixel(x, y, odd ? clBtnHighlight : clBtnFace);
      GScrollPatterns[1]->GetCanvas()->SetPixel(x, y, odd ? cl3DDkShadow : clBlack);
    }
  }
}

class TPaletteChangedHandler : public TObject {
 public:
  void RadioImagesOutdated() {
    // Without a list there is nothing to redo: one created later reads the system colours of that
    // moment.
    if (GRadioImages) GRadioImages->Rebuild();
  }
};
TPaletteChangedHandler GPaletteHandler;

}  // namespace

// ---- Registry -----------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvExtendedStylePainterInfo)

TkvExtendedStylePainterInfo::TkvExtendedStylePainterInfo(const String& AName,
                                                         TkvCustomLookAndFeelPainterClass APainter, TObject* AData)
    : FName(AName), FPainter(APainter), FData(AData) {}

// The entry owns its data object, so whoever hands one to AddPainter gives it up once the call
// returns true.
TkvExtendedStylePainterInfo::~TkvExtendedStylePainterInfo() { delete FData; }

TAVREN_CLASS_IMPL(TkvExtendedStylePainters)

TkvExtendedStylePainters::~TkvExtendedStylePainters() { FListeners.clear(); }

// Null and an already registered listener are ignored, so a listener is told once per change
// however often it registers.
void TkvExtendedStylePainters::RegisterListener(IkvLookAndFeelPainterListener* Listener) {
  if (!Listener) return;
  for (const auto& listener : FListeners)
    if (listener.Get() == Listener) return;
  FListeners.emplace_back(Listener);
}

// May be called from inside PaintersChanged; NotifyListeners walks by index rather than by
// iterator to allow for the erase.
void TkvExtendedStylePainters::UnregisterListener(IkvLookAndFeelPainterListener* Listener) {
  auto it = std::find_if(FListeners.begin(), FListeners.end(),
                         [Listener](const auto& listener) { return listener.Get() == Listener; });
  if (it != FListeners.end()) FListeners.erase(it);
}

bool TkvExtendedStylePainters::AddPainter(const String& Name, TkvCustomLookAndFeelPainterClass Painter,
                                          TObject* Info) {
  TkvCustomLookAndFeelPainterClass existing = nullptr;
  // Names are unique without regard to case, so "Blue" blocks "BLUE". On refusal the registry is
  // unchanged and Info still belongs to the caller.
  if (LookupPainter(Name, existing)) return false;
  Add(new TkvExtendedStylePainterInfo(Name, Painter, Info));
  // Sorted before the listeners are told, so that one which walks the registry in its callback
  // sees the final order.
  SortByName();
  NotifyListeners(Painter);
  return true;
}

bool TkvExtendedStylePainters::RemovePainter(const String& Name) {
  const Integer index = IndexOfName(Name);
  if (index < 0) return false;
  TkvExtendedStylePainterInfo* info = PainterInfoAt(index);
  // The entry leaves the list first, so a listener that looks the name up no longer finds it. The
  // entry and its data are deleted only after the notification, because the painter class is still
  // read from it and listeners may hold the data until then.
  Delete(index);
  NotifyListeners(info->GetPainter());
  delete info;
  return true;
}

bool TkvExtendedStylePainters::LookupPainter(const String& Name, TkvCustomLookAndFeelPainterClass& Painter) const {
  const Integer index = IndexOfName(Name);
  if (index < 0) return false;
  Painter = PainterAt(index);
  return true;
}

// Names are unique but painter classes are not: with one class under two names, the first in sort
// order is returned. Name is empty on failure.
bool TkvExtendedStylePainters::NameOfPainter(TkvCustomLookAndFeelPainterClass Painter, String& Name) const {
  Name.clear();
  for (Integer i = 0; i < GetCount(); ++i) {
    if (PainterAt(i) == Painter) {
      Name = PainterNameAt(i);
      return true;
    }
  }
  return false;
}

// True with a null Info is possible, when the painter was added without data; only the return
// value tells whether it is registered.
bool TkvExtendedStylePainters::InfoOfPainter(TkvCustomLookAndFeelPainterClass Painter, TObject*& Info) const {
  Info = nullptr;
  for (Integer i = 0; i < GetCount(); ++i) {
    if (PainterAt(i) == Painter) {
      Info = PainterInfoAt(i)->GetData();
      return true;
    }
  }
  return false;
}

TkvExtendedStylePainterInfo* TkvExtendedStylePainters::PainterInfoAt(Integer Index) const {
  return static_cast<TkvExtendedStylePainterInfo*>(ItemAt(Index));
}

// A linear scan, because the list is sorted with regard to case while names match without it; a
// binary search over that order could miss an entry.
Integer TkvExtendedStylePainters::IndexOfName(const String& Name) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (AnsiSameText(PainterNameAt(i), Name)) return i;
  return -1;
}

// Last to first. A listener may leave while it is told (a look-and-feel whose skin went stops
// listening); the index is checked again before each call.
void TkvExtendedStylePainters::NotifyListeners(TkvCustomLookAndFeelPainterClass Painter) {
  for (size_t i = FListeners.size(); i > 0; --i) {
    // With three listeners, if the third removes itself and another during its call, the size
    // falls to 1: i = 2 is skipped and i = 1 is still served.
    if (i > FListeners.size()) continue;
    // A copy, not a reference into the vector: the callback may erase this very slot, and a
    // reference would then dangle.
    TInterfacePtr<IkvLookAndFeelPainterListener> listener = FListeners[i - 1];
    listener->PaintersChanged(Painter);
  }
}

void TkvExtendedStylePainters::SortByName() {
  Sort([](void* A, void* B) {
    return AnsiCompareStr(static_cast<TkvExtendedStylePainterInfo*>(A)->GetName(),
                          static_cast<TkvExtendedStylePainterInfo*>(B)->GetName());
  });
}

// Null before the first start and after the last end.
TkvExtendedStylePainters* ExtendedStylePaintersInstance() { return GRegistry; }

// ---- Radio-button images ------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvRadioButtonImageList)

TPoint ScanColorRun(TBitmap* Bitmap, Integer X, Integer Y, Integer DX, Integer DY, TColor Color) {
  const Integer width = Bitmap->GetWidth(), height = Bitmap->GetHeight();
  TCanvas* canvas = Bitmap->GetCanvas();
  auto inside = [&](Integer x, Integer y) { return x >= 0 && y >= 0 && x < width && y < height; };
  // Returns the first position that does not match, which can lie just outside the bitmap: running
  // left from X = 3 over four matching columns gives -1. A start that does not match, or a step of
  // zero, returns the start itself.
  while (inside(X, Y) && SamePixel(canvas, X, Y, Color) && (DX != 0 || DY != 0)) {
    X += DX;
    Y += DY;
  }
  return {X, Y};
}

TkvRadioButtonImageList::TkvRadioButtonImageList() {
  // The order matters: the measured size and dot shape the pattern and the mask, the image list
  // takes its cell size from the same measurement, and Prepare needs all of them.
  MeasureGlyph();
  BuildPattern();
  FImages = std::make_unique<TCustomImageList>(nullptr, FGlyphWidth, FGlyphHeight);
  FImages->SetMasked(true);
  Prepare();
}

TkvRadioButtonImageList::~TkvRadioButtonImageList() = default;

Integer TkvRadioButtonImageList::ImageKey(TkvLookAndFeelKind Kind, TkvButtonState State, bool Checked, bool Focused,
                                          bool Highlighted) {
  // Each flag has its own weight, so keys do not collide while states have values 1 to 4 and kinds
  // 0 to 3. State 1 of kind 2, checked and highlighted, gives 1 + 16 + 4 + 32 - 1 = 52. Prepare
  // fills the table with the same formula, so both sides change together.
  return State + Kind * 8 + (Checked ? 4 : 0) + (Highlighted ? 32 : 0) + (Focused ? 64 : 0) - 1;
}

void TkvRadioButtonImageList::PaintGlyph(TkvCanvas* Canvas, Integer X, Integer Y, TColor BkColor,
                                         TkvLookAndFeelKind Kind, TkvButtonState State, bool Checked, bool Focused,
                                         bool Highlighted) {
  const Integer key = ImageKey(Kind, State, Checked, Focused, Highlighted);
  // A combination outside the prepared table draws nothing.
  if (key < 0 || key >= static_cast<Integer>(FKeyIndex.size())) return;
  const Integer index = FKeyIndex[key];
  // clDefault means no background: the glyph goes straight onto the canvas and its masked corners
  // leave what is there. With any other colour, glyph and background are composed off screen and
  // drawn in one step.
  if (BkColor == clDefault) {
    FImages->Draw(Canvas->GetCanvas(), X, Y, index);
    return;
  }
  std::unique_ptr<TBitmap> bitmap = FilledBitmap(FGlyphWidth, FGlyphHeight, BkColor);
  FImages->Draw(bitmap->GetCanvas(), 0, 0, index);
  Canvas->DrawGraphic(X, Y, bitmap.get());
}

void TkvRadioButtonImageList::Rebuild() {
  // The clear is essential, since Prepare returns at once while the list holds images. Size,
  // pattern and mask are kept; only the colours are worked out again.
  FImages->Clear();
  Prepare();
}

Integer TkvRadioButtonImageList::PatternIndexAt(Integer X, Integer Y) const {
  if (X < 0 || Y < 0 || X >= FGlyphWidth || Y >= FGlyphHeight) return 0;
  return FPattern[Y * FGlyphWidth + X];
}

// The platform's radio shape: its extent from the mask, its dot from the checked flat image.
void TkvRadioButtonImageList::MeasureGlyph() {
  // At least one pixel each way, so the bitmap and the later size arithmetic never see zero.
  const Integer w = std::max<Integer>(SharedCheckBoxSize().cx, 1), h = std::max<Integer>(SharedCheckBoxSize().cy, 1);
  std::unique_ptr<TBitmap> bitmap = FilledBitmap(w, h, clBlack);
  TCanvas* canvas = bitmap->GetCanvas();
  TRect cell = Rect(0, 0, w, h);
  DrawFrameControl(canvas->GetHandle(), &cell, DFC_BUTTON, DFCS_BUTTONRADIOMASK | DFCS_FLAT);
  Integer firstColumn = -1, columns = 0, firstRow = -1, rows = 0;
  // Counts the columns, then the rows, that hold any black pixel of the mask. In a 13-pixel cell
  // with black in columns 0 to 11, the origin is 0 and the width 12. The count equals the extent
  // because the shape has no gaps.
  for (Integer x = 0; x < w; ++x) {
    bool black = false;
    for (Integer y = 0; y < h && !black; ++y) black = SamePixel(canvas, x, y, clBlack);
    if (!black) continue;
    if (firstColumn < 0) firstColumn = x;
    ++columns;
  }
  for (Integer y = 0; y < h; ++y) {
    bool black = false;
    for (Integer x = 0; x < w && !black; ++x) black = SamePixel(canvas, x, y, clBlack);
    if (!black) continue;
    if (firstRow < 0) firstRow = y;
    ++rows;
  }
  // A platform that draws no mask leaves the whole cell to the glyph.
  FOrigin = {std::max<Integer>(firstColumn, 0), std::max<Integer>(firstRow, 0)};
  FGlyphWidth = columns > 0 ? columns : w;
  FGlyphHeight = rows > 0 ? rows : h;

  // Wipes the mask drawing, so that the scans below meet only the image and a known black ground.
  canvas->GetBrush()->SetColor(clBlack);
  canvas->FillRect(Rect(0, 0, w, h));
  cell = Rect(0, 0, w, h);
  DrawFrameControl(canvas->GetHandle(), &cell, DFC_BUTTON, DFCS_BUTTONRADIOIMAGE | DFCS_CHECKED | DFCS_FLAT);
  // The scans stop at the bitmap's edge: with a black window text the whole black cell matches.
  const Integer cx = FGlyphWidth / 2 + FOrigin.X, cy = FGlyphHeight / 2 + FOrigin.Y;
  FDot.Top = ScanColorRun(bitmap.get(), cx - 1, cy - 2, 0, -1, clWindowText).Y + 2;
  // Must follow the line for Top, where this scan starts. The result is the first row past the
  // run, which suits the exclusive bottom edge of a rectangle; Right follows Left in the same way.
  FDot.Bottom = ScanColorRun(bitmap.get(), cx - 1, FDot.Top, 0, 1, clWindowText).Y;
  FDot.Left = ScanColorRun(bitmap.get(), cx - 2, cy - 1, -1, 0, clWindowText).X + 2;
  FDot.Right = ScanColorRun(bitmap.get(), FDot.Left, cy - 1, 1, 0, clWindowText).X;
  // What the scans found must be a dot inside the glyph; otherwise a third of it in the middle.
  const TRect glyph = Rect(FOrigin.X, FOrigin.Y, FOrigin.X + FGlyphWidth, FOrigin.Y + FGlyphHeight);
  if (FDot.Right <= FDot.Left || FDot.Bottom <= FDot.Top || FDot.Left < glyph.Left || FDot.Top < glyph.Top ||
      FDot.Right > glyph.Right || FDot.Bottom > glyph.Bottom) {
    // For a glyph 12 pixels wide, dw is 4 and the dot spans columns 4 up to but not including 8,
    // counted from the glyph's origin. The minimum of 1 keeps a tiny glyph's dot from vanishing.
    const Integer dw = std::max<Integer>(FGlyphWidth / 3, 1), dh = std::max<Integer>(FGlyphHeight / 3, 1);
    FDot = Rect(FOrigin.X + (FGlyphWidth - dw) / 2, FOrigin.Y + (FGlyphHeight - dh) / 2,
                FOrigin.X + (FGlyphWidth - dw) / 2 + dw, FOrigin.Y + (FGlyphHeight - dh) / 2 + dh);
  }
}

// Gives every glyph pixel an index into the seven colours of ColorMap: 0 outside, 1 and 2 the
// halves of the outer ring, 3 and 4 the halves of the inner ring, 5 the body, 6 the dot. The steps
// overwrite one another, so their order decides the result; the dot comes last and wins.
void TkvRadioButtonImageList::BuildPattern() {
  const Integer wr = FGlyphWidth, hr = FGlyphHeight;
  FPattern.assign(static_cast<size_t>(wr) * hr, 0);
  auto at = [&](Integer x, Integer y) -> Byte& { return FPattern[static_cast<size_t>(y) * wr + x]; };
  // Below the diagonal from the top-right to the bottom-left corner: the "second" colour.
  auto side = [&](Integer x, Integer y) -> Int64 {
    // Negative above the diagonal, positive below it and zero on it. For 12 x 12, (0,0) gives
    // -121, (11,11) gives 121 and the corner (11,0) gives 0.
    return static_cast<Int64>(y) * (wr - 1) - static_cast<Int64>(hr - 1) * (wr - x - 1);
  };

  FMask = FilledBitmap(wr, hr, clWhite);
  FMask->SetMonochrome(true);
  {
    TCanvas* c = FMask->GetCanvas();
    // Pen and brush are both black, so ring and interior are opaque, while the white corners stay
    // transparent in the image list.
    c->GetBrush()->SetColor(clBlack);
    c->GetPen()->SetColor(clBlack);
    c->RoundRect(0, 0, wr, hr, wr - 1, hr - 1);
  }

  std::unique_ptr<TBitmap> ring = FilledBitmap(wr, hr, clWhite);
  {
    TCanvas* c = ring->GetCanvas();
    // A white fill leaves only the outline black. The rectangle and rounding equal those of the
    // mask, so the ring lies exactly on the mask's edge.
    c->GetBrush()->SetColor(clWhite);
    c->GetPen()->SetColor(clBlack);
    c->RoundRect(0, 0, wr, hr, wr - 1, hr - 1);
    for (Integer y = 0; y < hr; ++y)
      for (Integer x = 0; x < wr; ++x)
        if (SamePixel(c, x, y, clBlack)) at(x, y) = side(x, y) > 0 ? 2 : 1;
  }

  // Body: from the middle of each inner row outwards until something is met.
  for (Integer y = 1; y <= hr - 2; ++y) {
    // The two halves start on neighbouring columns and run apart. A single start would not do: the
    // second walk would stop at once on a pixel the first had already marked.
    for (Integer x = wr / 2 - 1; x >= 0 && at(x, y) == 0; --x) at(x, y) = 5;
    for (Integer x = wr / 2; x < wr && at(x, y) == 0; ++x) at(x, y) = 5;
  }

  auto innerIndex = [&](Integer x, Integer y) -> Byte {
    const Int64 s = side(x, y);
    if (s > 0) return 4;
    if (s < 0) return 3;
    // Pixels exactly on the diagonal are split by column: with a width of 12, columns 0 to 5 take
    // index 3 and columns 6 to 11 take index 4.
    return x > wr / 2 - 1 ? 4 : 3;
  };
  auto outer = [&](Integer x, Integer y) { return at(x, y) == 1 || at(x, y) == 2; };
  // Inner ring: the last pixel before the outer ring on each side of every row and column (every
  // pixel walked over on the first and last of them).
  for (Integer y = 1; y <= hr - 2; ++y) {
    const bool edgeRow = y == 1 || y == hr - 2;
    for (Integer step : {-1, 1}) {
      Integer x = step < 0 ? wr / 2 - 1 : wr / 2, last = -1;
      for (; x >= 0 && x < wr && !outer(x, y); x += step) {
        if (edgeRow) at(x, y) = innerIndex(x, y);
        last = x;
      }
      // last is still -1 when the walk began on the outer ring; that half of the row then has no
      // inner pixel to mark.
      if (last >= 0) at(last, y) = innerIndex(last, y);
    }
  }
  // The row pass marks only the ends of each row, which leaves gaps beneath the flat top and above
  // the flat bottom of the ring; walking the columns closes them. A pixel met by both passes gets
  // the same index, as it depends on position alone.
  for (Integer x = 1; x <= wr - 2; ++x) {
    const bool edgeColumn = x == 1 || x == wr - 2;
    for (Integer step : {-1, 1}) {
      Integer y = step < 0 ? hr / 2 - 1 : hr / 2, last = -1;
      for (; y >= 0 && y < hr && !outer(x, y); y += step) {
        if (edgeColumn) at(x, y) = innerIndex(x, y);
        last = y;
      }
      if (last >= 0) at(x, last) = innerIndex(x, last);
    }
  }

  std::unique_ptr<TBitmap> dot = FilledBitmap(wr, hr, clWhite);
  {
    TCanvas* c = dot->GetCanvas();
    c->GetBrush()->SetColor(clBlack);
    c->GetPen()->SetColor(clBlack);
    const TRect d = FDot;
    // FDot is in cell coordinates while the pattern starts at the glyph's own corner, hence the
    // subtraction of FOrigin.
    c->RoundRect(d.Left - FOrigin.X, d.Top - FOrigin.Y, d.Right - FOrigin.X, d.Bottom - FOrigin.Y,
                 d.Width() - 1, d.Height() - 1);
    for (Integer y = 0; y < hr; ++y)
      for (Integer x = 0; x < wr; ++x)
        if (SamePixel(c, x, y, clBlack)) at(x, y) = 6;
  }
}

// Fills the colours for the pattern's indices. Entries 1 to 4 are set only for the four kinds in
// the switch, so another kind would leave them uninitialised; a new kind needs its own case here.
void TkvRadioButtonImageList::ColorMap(TkvLookAndFeelKind Kind, TkvButtonState State, bool Checked,
                                       bool Highlighted, bool Focused, TColor (&Colors)[7]) {
  TColor body;
  if (Kind == lfOffice11)
    body = State == kvbsNormal ? clWindow
                               : PainterClassOf<TkvOffice11LookAndFeelPainter>()->ButtonFaceColor(State);
  else if (State == kvbsDisabled)
    body = clBtnFace;
  else if (Kind == lfUltraFlat)
    body = State == kvbsHot ? PaleHighlightColor() : State == kvbsPressed ? LightHighlightColor() : clWindow;
  else
    body = State == kvbsPressed ? clBtnFace : clWindow;

  Colors[0] = clBlack;
  Colors[5] = body;
  // Only the UltraFlat and Office11 cases use this; for Flat and Standard, focus and highlight
  // change nothing and their images repeat.
  const bool active = Focused || State == kvbsHot || State == kvbsPressed;
  switch (Kind) {
    case lfFlat:
      Colors[1] = clBtnShadow, Colors[2] = clBtnHighlight, Colors[3] = cl3DLight, Colors[4] = cl3DLight;
      break;
    case lfStandard:
      Colors[1] = clBtnShadow, Colors[2] = clBtnHighlight, Colors[3] = cl3DDkShadow, Colors[4] = cl3DLight;
      break;
    case lfUltraFlat:
      // Highlighting does not count for a disabled button, but focus does: disabled and
      // highlighted gives clBtnShadow, disabled and focused gives clHighlight.
      Colors[1] = Colors[2] = active || (Highlighted && State != kvbsDisabled) ? clHighlight : clBtnShadow;
      // Giving the inner ring the body's colour makes it disappear, so these kinds show a single
      // outline from the same pattern.
      Colors[3] = Colors[4] = body;
      break;
    case lfOffice11:
      // Disabled is tested first, so here neither focus nor highlight alters a disabled outline.
      Colors[1] = Colors[2] = State == kvbsDisabled            ? Office11Color(52)
                              : active || Highlighted ? Office11Color(41)
                                                      : clBtnText;
      Colors[3] = Colors[4] = body;
      break;
  }
  // An unchecked button hides its dot by painting it in the body colour, which lets checked and
  // unchecked images share one pattern.
  if (!Checked)
    Colors[6] = body;
  else if (State == kvbsDisabled)
    Colors[6] = Kind == lfOffice11 ? Office11Color(52) : clBtnShadow;
  else
    Colors[6] = clWindowText;
}

void TkvRadioButtonImageList::Prepare() {
  // A filled list is left alone; to pick up new colours, go through Rebuild.
  if (FImages->GetCount() > 0) return;
  FKeyIndex.clear();
  const Integer wr = FGlyphWidth, hr = FGlyphHeight;
  for (bool focused : {false, true}) {
    for (bool highlighted : {false, true}) {
      for (Integer kind = lfFlat; kind <= lfOffice11; ++kind) {
        for (bool checked : {false, true}) {
          for (Integer state = kvbsNormal; state <= kvbsDisabled; ++state) {
            TColor colors[7];
            ColorMap(static_cast<TkvLookAndFeelKind>(kind), static_cast<TkvButtonState>(state), checked,
                     highlighted, focused, colors);
            // Pixels outside the ring have index 0 and stay black, the colour an image list
            // expects beneath the transparent part of a mask.
            std::unique_ptr<TBitmap> image = FilledBitmap(wr, hr, clBlack);
            TCanvas* c = image->GetCanvas();
            for (Integer y = 0; y < hr; ++y)
              for (Integer x = 0; x < wr; ++x) c->SetPixel(x, y, colors[PatternIndexAt(x, y)]);
            const Integer index = FImages->Add(image.get(), FMask.get());
            const Integer key = ImageKey(static_cast<TkvLookAndFeelKind>(kind), static_cast<TkvButtonState>(state),
                                         checked, focused, highlighted);
            // The table grows to the highest key met so far, and -1 marks keys that have no image
            // yet.
            if (key >= static_cast<Integer>(FKeyIndex.size())) FKeyIndex.resize(key + 1, -1);
            FKeyIndex[key] = index;
          }
        }
      }
    }
  }
}

TkvRadioButtonImageList* RadioButtonGlyphList() {
  // The count check keeps a late request, after the last end, from creating a list that nothing
  // would free; such a caller gets null.
  if (!GRadioImages && GLookAndFeelPaintersRegistryStartCount > 0) GRadioImages = new TkvRadioButtonImageList;
  return GRadioImages;
}

// ---- Shared resources ---------------------------------------------------------------------

TCustomImageList* IndicatorImages() { return GIndicatorImages; }

// An index other than 0 or 1 gives null. The bitmaps remain owned here.
TBitmap* ScrollPatternBitmap(Integer Index) { return Index == 0 || Index == 1 ? GScrollPatterns[Index] : nullptr; }

void RefreshScrollPatterns() {
  for (TBitmap*& pattern : GScrollPatterns) {
    // Existing bitmaps are kept and repainted in place, so pointers handed out earlier stay valid
    // when this is called again for new system colours.
    if (pattern) continue;
    pattern = FilledBitmap(8, 8, clBtnFace).release();
  }
  PaintScrollPatterns();
}

TSize SharedCheckBoxSize() { return GCheckBoxSize; }

// ---- Unit start and end -------------------------------------------------------------------

void kvLookAndFeelPaintersStart() {
  if (GLookAndFeelPaintersRegistryStartCount++ > 0) return;
  GRegistry = new TkvExtendedStylePainters;
  GIndicatorImages = CreateIndicatorImages();
  RefreshScrollPatterns();
  GPaletteNotifier = new TkvSystemPaletteChangedNotifier(true);
  GPaletteNotifier->SetOnPaletteChanged(MakeEvent<&TPaletteChangedHandler::RadioImagesOutdated>(&GPaletteHandler));
  // MeasureGlyph reads this size when the radio list is first requested, and the list does not
  // measure again, so it has to be set before that request.
  GCheckBoxSize = MeasureCheckBoxCell();
}

void kvLookAndFeelPaintersEnd() {
  // A surplus end at zero is ignored, and the short circuit keeps the count from going negative.
  if (GLookAndFeelPaintersRegistryStartCount == 0 || --GLookAndFeelPaintersRegistryStartCount > 0) return;
  // The notifier goes first, so no palette change can reach the radio list while it is being torn
  // down.
  delete GPaletteNotifier;
  GPaletteNotifier = nullptr;
  for (TBitmap*& pattern : GScrollPatterns) {
    delete pattern;
    // Nulling matters beyond the accessors: RefreshScrollPatterns skips any pointer that is set,
    // so a later start would otherwise paint on a freed bitmap.
    pattern = nullptr;
  }
  delete GIndicatorImages;
  GIndicatorImages = nullptr;
  delete GRadioImages;
  GRadioImages = nullptr;
  delete GRegistry;
  GRegistry = nullptr;
}
