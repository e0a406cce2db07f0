// The Wb glyph painters: drop-down, direction and close arrows, the custom check-box square and
// the gradient highlight ring.

#include <memory>

#include "gdi/Regions.h"
#include "gdi/UxTheme.h"
#include "toolkit/controls/WbCommon.h"
#include "toolkit/controls/WbGrafx.h"
#include "vcl/Graphics.h"

namespace {

// The arrow colour of the visual style: the middle of a themed drop-down button.
TColor ThemedArrowColor() {
  TColor color = cl3DDkShadow;
  HTHEME theme = OpenThemeData(nullptr, u"combobox");
  if (!theme) return color;
  // The button is drawn off screen and read at (8, 10), the centre of its 16 by 20 rectangle. The
  // theme can be closed before that because the pixels are already in the bitmap.
  TBitmap bitmap;
  bitmap.SetSize(17, 21);
  TRect r{0, 0, 16, 20};
  DrawThemeBackground(theme, bitmap.GetCanvas()->GetHandle(), 1, 1, &r, nullptr);
  CloseThemeData(theme);
  TColor sample = bitmap.GetCanvas()->GetPixel(8, 10);
  // A sample close to the window colour would give an arrow that hardly shows, so the fixed dark
  // shade is used instead.
  return ColorsLookAlike(sample, clWindow) ? cl3DDkShadow : sample;
}

// Fills a polygon in the arrow colour with a clear pen, then puts the pen and brush back.
class ArrowPainter {
 public:
  // X and Y start at the centre of Bounds, and callers shift them before Fill. An even height
  // moves Y up by one, so heights 20 and 21 give offsets 9 and 10.
  ArrowPainter(TCanvas* Canvas, const TRect& Bounds, bool Themed, bool Enabled) : FCanvas(Canvas) {
    FSavedBrush = Canvas->GetBrush()->GetColor();
    TColor color = !Enabled ? clBtnShadow : Themed ? ThemedArrowColor() : clBlack;
    Canvas->GetBrush()->SetColor(color);
    X = Bounds.Left + (Bounds.Right - Bounds.Left) / 2;
    Y = Bounds.Top + (Bounds.Bottom - Bounds.Top) / 2;
    if ((Bounds.Bottom - Bounds.Top) % 2 == 0) --Y;
  }
  ~ArrowPainter() {
    FCanvas->GetPen()->SetStyle(psSolid);
    FCanvas->GetBrush()->SetColor(FSavedBrush);
  }
  template <size_t N>
  void Fill(const TPoint (&Points)[N]) {
    // Without an outline only the interior is filled, and GDI leaves out its right and bottom
    // edges. Points such as X - 3 and X + 4 in the drop-down arrow therefore give equal halves.
    FCanvas->GetPen()->SetStyle(psClear);
    FCanvas->Polygon(Points, N);
  }
  Integer X, Y;

 private:
  TCanvas* FCanvas;
  TColor FSavedBrush;
};

}  // namespace

void PaintDropDownArrow(TCanvas* Canvas, const TRect& Bounds, bool Themed, bool Enabled, bool Pressed) {
  ArrowPainter a(Canvas, Bounds, Themed, Enabled);
  // Y is the arrow's tip and the other points lie above it, seven pixels up when themed and four
  // when not, so the tip moves down by about half that height.
  a.Y += Themed ? 4 : 2;
  if (Pressed) ++a.X, ++a.Y;
  Integer X = a.X, Y = a.Y;
  if (Themed)
    a.Fill({TPoint{X, Y}, {X - 4, Y - 5}, {X - 3, Y - 7}, {X, Y - 3}, {X + 3, Y - 7}, {X + 5, Y - 5}});
  else
    a.Fill({TPoint{X, Y}, {X - 3, Y - 4}, {X + 4, Y - 4}});
}

// By the shapes drawn, 0 points up, 1 down, 2 left and 3 right. Any other value draws nothing.
void PaintDirectionArrow(TCanvas* Canvas, const TRect& Bounds, bool Themed, bool Enabled, bool Pressed,
                         Integer Direction) {
  ArrowPainter a(Canvas, Bounds, Themed, Enabled);
  if (Themed) {
    const Integer dx[] = {0, 0, -1, -3}, dy[] = {4, 2, 0, 0};
    if (Direction >= 0 && Direction < 4) a.X += dx[Direction], a.Y += dy[Direction];
  } else {
    // The polygons do not have their anchor in the middle, so it is moved: a plain left arrow
    // spans X to X + 4 and goes back by two.
    if (Direction == 0 || Direction == 1) a.Y += 2;
    if (Direction == 2 || Direction == 3) a.X -= 2;
  }
  if (Enabled && Pressed) ++a.X, ++a.Y;
  Integer X = a.X, Y = a.Y;
  if (Themed) {
    switch (Direction) {
      case 0: a.Fill({TPoint{X, Y - 5}, {X + 4, Y}, {X + 1, Y}, {X, Y - 2}, {X - 1, Y}, {X - 4, Y}}); break;
      case 1: a.Fill({TPoint{X, Y}, {X - 3, Y - 4}, {X, Y - 4}, {X, Y - 3}, {X + 1, Y - 4}, {X + 4, Y - 4}}); break;
      case 2: a.Fill({TPoint{X, Y}, {X + 4, Y - 4}, {X + 4, Y - 1}, {X + 3, Y}, {X + 4, Y + 1}, {X + 4, Y + 4}}); break;
      case 3: a.Fill({TPoint{X + 4, Y}, {X, Y + 4}, {X, Y + 1}, {X + 1, Y}, {X, Y - 1}, {X, Y - 4}}); break;
      default: break;
    }
  } else {
    switch (Direction) {
      case 0: a.Fill({TPoint{X, Y - 5}, {X + 4, Y}, {X - 4, Y}}); break;
      case 1: a.Fill({TPoint{X, Y + 1}, {X - 3, Y - 3}, {X + 4, Y - 3}}); break;
      case 2: a.Fill({TPoint{X, Y}, {X + 4, Y - 4}, {X + 4, Y + 4}}); break;
      case 3: a.Fill({TPoint{X + 4, Y}, {X, Y + 4}, {X, Y - 4}}); break;
      default: break;
    }
  }
}

void PaintCloseGlyph(TCanvas* Canvas, const TRect& Bounds, bool Themed, bool Enabled, bool Pressed) {
  ArrowPainter a(Canvas, Bounds, Themed, Enabled);
  if (Enabled && Pressed) ++a.X, ++a.Y;
  Integer X = a.X, Y = a.Y;
  // One outline of sixteen points runs clockwise round both strokes of the cross, starting at the
  // upper notch. Themed changes its colour only, not its shape.
  a.Fill({TPoint{X, Y - 1}, {X + 3, Y - 4}, {X + 5, Y - 4}, {X + 5, Y - 3}, {X + 2, Y}, {X + 5, Y + 4},
          {X + 5, Y + 5}, {X + 3, Y + 5}, {X, Y + 1}, {X - 3, Y + 5}, {X - 4, Y + 5}, {X - 4, Y + 3},
          {X - 1, Y}, {X - 4, Y - 3}, {X - 4, Y - 4}, {X - 3, Y - 5}});
}

void PaintCheckGlyph(TCanvas* Canvas, const TRect& Bounds, TCheckBoxState State, Integer DrawState, bool Focused,
                     bool ReadOnly, bool ReadOnlyColorOnFocus, TWbButtonHotTrackStyle HotTrackStyle,
                     TColor FrameColor, TColor FillColor, TColor FocusColor, TColor DisabledColor,
                     TColor ReadOnlyColor, TColor MarkColor, TColor HotFrameColor, TColor HotLightColor) {
  const bool hot = DrawState == 2;
  TRect inner = PaintBox(Canvas, Bounds, hot && HotTrackStyle == htsFrame ? HotFrameColor : FrameColor);
  TColor fill;
  // States 1 and 3 outrank focus and read-only. State 2 has no fill of its own: it takes the
  // focused or normal fill, and its ring is added at the end.
  if (DrawState == 1) {
    fill = DarkenColor(FocusColor, 20);
  } else if (DrawState == 3) {
    fill = DisabledColor;
    MarkColor = clBtnShadow;
  } else if (Focused) {
    fill = ReadOnly && ReadOnlyColorOnFocus ? ReadOnlyColor : FocusColor;
  } else {
    fill = ReadOnly ? ReadOnlyColor : FillColor;
  }
  Canvas->GetBrush()->SetColor(fill);
  Canvas->FillRect(inner);
  if (State == cbChecked) {
    // Columns 2..8 of the tick, each three pixels tall.
    const Integer firstRow[] = {4, 5, 6, 5, 4, 3, 2};
    // The tick is not scaled. It turns at i = 2, column 4, rows 6 to 8, and ends at column 8, rows
    // 2 to 4, so it is centred when inner is 11 pixels square.
    for (Integer i = 0; i < 7; ++i)
      for (Integer j = 0; j < 3; ++j) Canvas->SetPixel(inner.Left + 2 + i, inner.Top + firstRow[i] + j, MarkColor);
  } else if (State == cbGrayed) {
    Canvas->GetBrush()->SetColor(MarkColor);
    Canvas->FillRect({inner.Left + 2, inner.Top + 2, inner.Right - 2, inner.Bottom - 2});
  }
  // This comes last because the fill would cover it.
  if (hot) {
    if (HotTrackStyle == htsInterior)
      PaintHighlightRing(Canvas, inner, gdDiagonalDown, HotLightColor, HotFrameColor);
    else
      PaintBox(Canvas, inner, HotFrameColor);
  }
}

void PaintHighlightRing(TCanvas* Canvas, const TRect& Bounds, TGradientDirection Direction, TColor StartColor,
                        TColor StopColor) {
  if (!FullColorDisplay) return;
  HDC dc = Canvas->GetHandle();
  // Keep the caller's clipping: it is put back afterwards (dropped, the caller's later drawing
  // would spill past its own clip).
  HRGN saved = CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn copies into a region that must already exist, and returns 1 only if the device
  // context has a clip. Otherwise saved is still empty, and selecting it would block all later
  // drawing; selecting null removes the clip instead.
  bool hadClip = GetClipRgn(dc, saved) == 1;
  // The gradient is computed over all of Bounds but reaches only a two-pixel ring: for {0, 0, 11,
  // 11}, pixels 2 to 8 stay untouched both ways.
  ExcludeClipRect(dc, Bounds.Left + 2, Bounds.Top + 2, Bounds.Right - 2, Bounds.Bottom - 2);
  PaintGradientArea(Canvas, Bounds, Direction, StartColor, StopColor, 1);
  SelectClipRgn(dc, hadClip ? saved : nullptr);
  // SelectClipRgn works on a copy, so the region still belongs to this function and would leak if
  // it were not deleted.
  DeleteObject(saved);
}
