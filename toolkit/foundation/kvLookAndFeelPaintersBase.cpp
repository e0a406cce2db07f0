// The base painter: plain system colours, simple metrics, the compositions every descendant
// reuses, and the geometry of the small glyphs (arrows, crosses, marks, the clock).

#include <cmath>
#include <numbers>

#include "gdi/Edges.h"
#include "gdi/SysMetrics.h"
#include "rtl/Math.h"
#include "toolkit/foundation/kvGeometry.h"
#include "toolkit/foundation/kvLookAndFeelPainters.h"

// Paints buttons, check boxes, headers, footers, indicators, scheduler parts and a clock on a
// canvas handed in by the caller. A composite routine such as PaintButton, PaintHeader or
// PaintFooterCell draws a frame, shrinks the rectangle by the matching frame width, then fills and
// writes inside it. The frame routines do nothing here and their widths are mostly 0, so a
// descendant has to supply both together. The painter keeps no state in this code; what carries
// over between calls is the canvas's own brush, pen and font, and text routines put the brush back
// to solid before they return.
TAVREN_CLASS_IMPL(TkvCustomLookAndFeelPainter)

namespace {

// A polygon is filled with the brush and outlined with the pen, so both get the same colour and
// the shape comes out in one tone. The style is set as well, because a brush left at bsClear would
// give only the outline.
void SetSolidBrushAndPen(TkvCanvas* Canvas, TColor Color) {
  Canvas->CurrentBrush()->SetStyle(bsSolid);
  Canvas->CurrentBrush()->SetColor(Color);
  Canvas->CurrentPen()->SetColor(Color);
}

// The three points are pixels that belong to the triangle, since the pen draws its outline through
// them. The callers therefore work out right and bottom corners with a -1.
void FillTriangle(TkvCanvas* Canvas, const TPoint (&P)[3], TColor Color) {
  SetSolidBrushAndPen(Canvas, Color);
  Canvas->DrawPolygon({P[0], P[1], P[2]});
}

void FillWithViewParams(TkvCanvas* Canvas, const TRect& R, const TkvViewParams& ViewParams) {
  // A bitmap wins over the colour. A null or empty bitmap falls back to ViewParams.Color, so the
  // area gets painted in either case.
  if (ViewParams.Bitmap && !ViewParams.Bitmap->GetEmpty())
    Canvas->FillTiled(R, ViewParams.Bitmap, false);
  else
    Canvas->FillWithColor(R, ViewParams.Color);
}

void DrawLine(TkvCanvas* Canvas, Integer X1, Integer Y1, Integer X2, Integer Y2) {
  Canvas->MovePenTo(X1, Y1);
  Canvas->DrawLineTo(X2, Y2);
}

Integer RoundHalfEven(Double Value) { return static_cast<Integer>(Round(Value)); }

}  // namespace

// ---- Routines of the unit -----------------------------------------------------------------

void ComputeArrowTriangle(const TRect& Bounds, TPoint Points[3], TkvArrowDirection Direction, bool Proportional,
                          Integer Size) {
  // Works on a copy of the bounds, finds the size of the box that holds the arrow, centres that
  // box and then picks its corners by direction. The caller gets the points only; drawing them is
  // left to FillTriangle.
  TRect R = Bounds;
  if (Proportional) {
    // Trims the longer side evenly so that the arrow is sized on a roughly square area in the
    // middle. A 30 by 20 rectangle gives d = 10 and loses 5 pixels at the left and right. An odd
    // difference leaves one pixel over: 20 by 17 gives d = 3, loses 1 on each side and ends 18
    // wide. In the second branch d is negative, so d / 2 already shrinks.
    const Integer d = R.Width() - R.Height();
    if (d > 0)
      R = RectInflatedSides(R, -(d / 2), 0, -(d / 2), 0);
    else if (d < 0)
      R = RectInflatedSides(R, 0, d / 2, 0, d / 2);
  }
  const bool vertical = Direction == adUp || Direction == adDown;
  Integer s = Size;
  // A Size of 0 means that the arrow is fitted to the bounds, along the side its base is parallel
  // to. An up arrow in a width of 17 gets 16 / 4 + 1 = 5.
  if (s == 0) s = (vertical ? R.Width() - 1 : R.Height() - 1) / 4 + 1;
  // The depth of the arrow is s and its base is 2 * s - 1. The base is therefore odd and has a
  // middle pixel for the tip, and each step away from the tip adds one pixel on both sides. With s
  // = 5 the arrow is 9 by 5.
  const Integer wt = vertical ? 2 * s - 1 : s, ht = vertical ? s : 2 * s - 1;
  // MulDiv rounds a half up where the plain division cuts it off, and the tips below are computed
  // to match. With a base of 9 and Top + Bottom = 16, y0 is 4, the middle of the base is row 8 and
  // the tip of a left arrow is 16 / 2 = 8. Across, Left + Right = 16 gives x0 = 3, middle 7 and
  // tip 15 / 2 = 7. Changing one rounding without the other makes the arrow lopsided.
  const Integer y0 = MulDiv(R.Top + R.Bottom - ht, 1, 2), x0 = (R.Left + R.Right - wt) / 2;
  switch (Direction) {
    // In each direction Points[1] is the tip, and the three points run clockwise on the screen. An
    // up arrow with s = 5 in a 17 by 17 area at the origin has its tip at (8, 6) and its base from
    // (4, 10) to (12, 10).
    case adUp:
      Points[1] = {(R.Left + R.Right - 1) / 2, y0};
      Points[0] = {x0, y0 + ht - 1};
      Points[2] = {x0 + wt - 1, y0 + ht - 1};
      break;
    case adDown:
      Points[2] = {x0, y0};
      Points[0] = {x0 + wt - 1, y0};
      Points[1] = {(R.Left + R.Right - 1) / 2, y0 + ht - 1};
      break;
    case adLeft:
      Points[1] = {x0, (R.Top + R.Bottom) / 2};
      Points[2] = {x0 + wt - 1, y0};
      Points[0] = {x0 + wt - 1, y0 + ht - 1};
      break;
    case adRight:
      Points[0] = {x0, y0};
      Points[1] = {x0 + wt - 1, (R.Top + R.Bottom) / 2};
      Points[2] = {x0, y0 + ht - 1};
      break;
  }
}

// Turns the painter's style byte into the kind that PaintRadioButton hands to the image list. A
// style without a case of its own is shown as standard.
TkvLookAndFeelKind PainterStyleToKind(Byte Style) {
  switch (Style) {
    case kvpsFlat: return lfFlat;
    case kvpsUltraFlat: return lfUltraFlat;
    case kvpsOffice11: return lfOffice11;
    default: return lfStandard;
  }
}

// Only sbpLineUp is tested, so any other part yields the right or down arrow. Ask for a direction
// only for the two arrow parts of a scroll bar.
TkvArrowDirection ScrollArrowDirection(bool Horizontal, TkvScrollBarPart Part) {
  if (Horizontal) return Part == sbpLineUp ? adLeft : adRight;
  return Part == sbpLineUp ? adUp : adDown;
}

// Picks one horizontal flag, one vertical flag and one line mode, and adds the ellipsis
// independently of them. Alignments that are not tested for by name end as left and top.
Integer TkvCustomLookAndFeelPainter::TextFlagsFor(TAlignment AlignHorz, TkvVerticalAlignment AlignVert,
                                                  bool MultiLine, bool ShowEndEllipsis) {
  Integer flags = AlignHorz == taRightJustify ? ktfAlignRight : AlignHorz == taCenter ? ktfAlignHCenter : ktfAlignLeft;
  flags |= AlignVert == vaBottom ? ktfAlignBottom : AlignVert == vaCenter ? ktfAlignVCenter : ktfAlignTop;
  flags |= MultiLine ? ktfWordBreak : ktfSingleLine;
  if (ShowEndEllipsis) flags |= ktfEndEllipsis;
  return flags;
}

// ---- General fills and content ------------------------------------------------------------

void TkvCustomLookAndFeelPainter::FillBackground(TkvCanvas* Canvas, const TRect& R, bool Transparent, TColor BkColor,
                                                 TBitmap* BkBitmap) {
  // An opaque background uses BkColor and ignores the bitmap, even when one is given. A
  // transparent one tiles the bitmap, and without a usable bitmap it leaves the canvas as it is.
  if (!Transparent)
    Canvas->FillWithColor(R, BkColor);
  else if (BkBitmap && !BkBitmap->GetEmpty())
    Canvas->FillTiled(R, BkBitmap, false);
}

void TkvCustomLookAndFeelPainter::PaintButtonArrow(TkvCanvas* Canvas, const TRect& R, TColor Color) {
  // The arrow is half as wide as R, and an even width is raised by one so that the tip has a
  // middle pixel. In a 16 by 16 rectangle at the origin w goes from 8 to 9 and h is 5, which gives
  // the corners (3, 6) and (11, 6) and the tip (7, 10). It points down whatever the caller's
  // purpose.
  Integer w = R.Width() / 2;
  if (w % 2 == 0) ++w;
  const Integer h = w / 2 + 1;
  TPoint p[3];
  p[0] = {(R.Left + R.Right - w) / 2, MulDiv(R.Top + R.Bottom - h, 1, 2)};
  p[1] = {p[0].X + w - 1, p[0].Y};
  p[2] = {p[0].X + w / 2, p[0].Y + h - 1};
  FillTriangle(Canvas, p, Color);
}

// Fills R and then writes into TextRect, which is a separate rectangle and is not derived from R
// here. The unnamed state and the last flag have no effect in this version.
void TkvCustomLookAndFeelPainter::PaintContent(TkvCanvas* Canvas, const TRect& R, const TRect& TextRect,
                                               TkvButtonState, TAlignment AlignHorz, TkvVerticalAlignment AlignVert,
                                               bool MultiLine, bool ShowEndEllipsis, const String& Text, TFont* Font,
                                               TColor TextColor, TColor BkColor,
                                               const TkvDrawBackgroundEvent& OnDrawBackground, bool) {
  // The handler's result tells whether it has painted the background. On false the plain fill is
  // done here, so a handler that paints and still returns false loses its work.
  if (!OnDrawBackground(Canvas, R)) Canvas->FillWithColor(R, BkColor);
  if (Text.empty()) return;
  // A clear brush keeps the text from getting a filled box behind it. An empty text has already
  // returned by now, with the brush and the font untouched.
  Canvas->CurrentBrush()->SetStyle(bsClear);
  // The font comes first and its colour second, because a font carries a colour of its own that
  // would otherwise replace TextColor. Without a font the text uses the one already on the canvas.
  if (Font) Canvas->AssignFont(Font);
  Canvas->CurrentFont()->SetColor(TextColor);
  Canvas->PaintText(Text, TextRect, TextFlagsFor(AlignHorz, AlignVert, MultiLine, ShowEndEllipsis));
  Canvas->CurrentBrush()->SetStyle(bsSolid);
}

void TkvCustomLookAndFeelPainter::PaintSchedulerNavButtonFace(TkvCanvas* Canvas, const TRect& R,
                                                              const TRect& ArrowRect, bool IsNext,
                                                              TkvButtonState State) {
  // The next button has no border on its right side and the previous button none on its left. The
  // same choice appears in the inner rectangle, which moves in by 1 only on the bordered sides,
  // and in SchedulerNavButtonMetrics, which gives the open side a margin of 0. Change the three
  // together.
  Canvas->FillWithColor(R, clBtnFace);
  const TkvBorders sides = IsNext ? TkvBorders{bLeft, bTop, bBottom} : TkvBorders{bTop, bRight, bBottom};
  Canvas->PaintFrame(R, clBtnShadow, 1, sides);
  const TRect inner = RectInflatedSides(R, IsNext ? -1 : 0, -1, IsNext ? 0 : -1, -1);
  const bool pressed = State == kvbsPressed;
  // Swapping the light and dark edge makes the face look sunken while it is pressed. The arrow
  // itself stays where it is.
  Canvas->PaintTwoColorFrame(inner, pressed ? clBtnShadow : clBtnHighlight, pressed ? clBtnHighlight : clBtnFace,
                             sides);
  PaintSchedulerNavArrow(Canvas, ArrowRect, IsNext, ButtonGlyphColor(State, clDefault));
}

TRect TkvCustomLookAndFeelPainter::FooterCellContentBounds(const TRect& Bounds) {
  return RectInflated(Bounds, -FooterCellFrameWidth(), -FooterCellFrameWidth());
}

// The text sits 2 pixels inside the content on each side, in addition to the cell's frame width,
// so a wider frame moves the text along with the fill.
TRect TkvCustomLookAndFeelPainter::FooterCellTextBounds(const TRect& Bounds) {
  return RectInflated(FooterCellContentBounds(Bounds), -2, -2);
}

// PaintRadioButton passes this through PainterStyleToKind to choose its images, so a painter that
// reports another style also gets other radio buttons.
Byte TkvCustomLookAndFeelPainter::PainterStyle() { return kvpsStandard; }

// ---- Default colours ----------------------------------------------------------------------

TColor TkvCustomLookAndFeelPainter::ContentColor() { return clWindow; }
// Even and odd rows go through ContentColor, so they follow it unless they are given colours of
// their own.
TColor TkvCustomLookAndFeelPainter::ContentEvenColor() { return ContentColor(); }
TColor TkvCustomLookAndFeelPainter::ContentOddColor() { return ContentColor(); }
TColor TkvCustomLookAndFeelPainter::ContentTextColor() { return clWindowText; }
// clDefault is used in this painter as a mark for "no colour given" rather than as a colour to
// draw with. PaintButton and ButtonGlyphColor replace it before they paint.
TColor TkvCustomLookAndFeelPainter::EditorBackgroundColor(bool) { return clDefault; }
TColor TkvCustomLookAndFeelPainter::EditorTextColor(bool) { return clDefault; }
TColor TkvCustomLookAndFeelPainter::DefaultColor13() { return clBtnShadow; }
TColor TkvCustomLookAndFeelPainter::FilterBoxTextColor() { return clBtnHighlight; }
TColor TkvCustomLookAndFeelPainter::FixedSeparatorColor() { return clBtnText; }
TColor TkvCustomLookAndFeelPainter::DefaultColor16() { return clBtnFace; }
TColor TkvCustomLookAndFeelPainter::DefaultColor17() { return clBtnText; }
TColor TkvCustomLookAndFeelPainter::DefaultColor18() { return clBtnShadow; }
TColor TkvCustomLookAndFeelPainter::GridLineColor() { return clBtnShadow; }
TColor TkvCustomLookAndFeelPainter::DefaultColor20() { return clBtnFace; }
TColor TkvCustomLookAndFeelPainter::GridDetailsSiteColor() { return clBtnFace; }
TColor TkvCustomLookAndFeelPainter::DefaultColor22() { return clBtnText; }
TColor TkvCustomLookAndFeelPainter::GroupByBoxColor() { return clBtnShadow; }
TColor TkvCustomLookAndFeelPainter::GroupByBoxTextColor() { return clBtnFace; }
TColor TkvCustomLookAndFeelPainter::DefaultColor25() { return clBtnFace; }
TColor TkvCustomLookAndFeelPainter::GroupTextColor() { return clBtnText; }
TColor TkvCustomLookAndFeelPainter::DefaultColor27() { return clBlue; }
TColor TkvCustomLookAndFeelPainter::DefaultColor28() { return clBtnFace; }
TColor TkvCustomLookAndFeelPainter::DefaultColor29() { return clBtnText; }
TColor TkvCustomLookAndFeelPainter::DefaultColor30() { return clBlue; }
// Takes its value from DefaultColor18 instead of naming clBtnShadow again, so the two stay equal
// when that one changes. DefaultColor33, 36 and 46 are tied to another entry in the same way.
TColor TkvCustomLookAndFeelPainter::DefaultColor31() { return DefaultColor18(); }
TColor TkvCustomLookAndFeelPainter::DefaultColor32() { return clBtnFace; }
TColor TkvCustomLookAndFeelPainter::DefaultColor33() { return DefaultColor25(); }
TColor TkvCustomLookAndFeelPainter::DefaultColor34() { return clDefault; }
TColor TkvCustomLookAndFeelPainter::DefaultColor35() { return clBlack; }
TColor TkvCustomLookAndFeelPainter::DefaultColor36() { return DefaultColor35(); }
TColor TkvCustomLookAndFeelPainter::DateNavigatorHeaderColor() { return clBtnFace; }
TColor TkvCustomLookAndFeelPainter::DateNavigatorSelectionColor() { return clHighlight; }
TColor TkvCustomLookAndFeelPainter::DateNavigatorSelectionTextColor() { return clHighlightText; }
TColor TkvCustomLookAndFeelPainter::SchedulerBackgroundColor() { return clWindow; }
TColor TkvCustomLookAndFeelPainter::DefaultColor41() { return clWindowText; }
TColor TkvCustomLookAndFeelPainter::DefaultColor42() { return static_cast<TColor>(0x9D9DA1); }
TColor TkvCustomLookAndFeelPainter::DefaultColor43() { return clBtnFace; }
TColor TkvCustomLookAndFeelPainter::DefaultColor44() { return clBtnFace; }
// TColor keeps red in the lowest byte and blue in the highest of the three, so this literal is a
// pale yellow and not a pale cyan. Read the other hexadecimal colours here in the same order.
TColor TkvCustomLookAndFeelPainter::DefaultColor45() { return static_cast<TColor>(0xD5FFFF); }
TColor TkvCustomLookAndFeelPainter::DefaultColor46(Integer, Integer) { return DefaultColor49(); }
TColor TkvCustomLookAndFeelPainter::DefaultColor47() { return clWindowText; }
TColor TkvCustomLookAndFeelPainter::DefaultColor48() { return clHighlight; }
TColor TkvCustomLookAndFeelPainter::DefaultColor49() { return clHighlightText; }
TColor TkvCustomLookAndFeelPainter::DefaultColor50() { return clBtnFace; }
TColor TkvCustomLookAndFeelPainter::DefaultColor51() { return clBtnFace; }
TColor TkvCustomLookAndFeelPainter::DefaultColor52() { return clBtnText; }
TColor TkvCustomLookAndFeelPainter::DefaultColor53() { return clBtnFace; }
TColor TkvCustomLookAndFeelPainter::DefaultColor54() { return clWhite; }
TColor TkvCustomLookAndFeelPainter::DefaultColor55() { return clBlack; }
TColor TkvCustomLookAndFeelPainter::DefaultColor56() { return clBtnFace; }
TColor TkvCustomLookAndFeelPainter::DefaultColor57() { return clBtnText; }
TColor TkvCustomLookAndFeelPainter::DefaultColor58() { return clWhite; }
TColor TkvCustomLookAndFeelPainter::DefaultColor59() { return clBlack; }
TColor TkvCustomLookAndFeelPainter::DefaultColor60() { return clBlack; }
TColor TkvCustomLookAndFeelPainter::DefaultColor61() { return clBlack; }
TColor TkvCustomLookAndFeelPainter::DefaultColor62() { return static_cast<TColor>(0xCFCFCF); }
TColor TkvCustomLookAndFeelPainter::DefaultColor63() { return clWhite; }
TColor TkvCustomLookAndFeelPainter::DefaultColor64() { return clBtnShadow; }
TColor TkvCustomLookAndFeelPainter::DefaultColor65() { return static_cast<TColor>(0xF0CAA6); }
TColor TkvCustomLookAndFeelPainter::DefaultColor66() { return clNavy; }
TColor TkvCustomLookAndFeelPainter::DefaultColor67() { return clBtnShadow; }
TColor TkvCustomLookAndFeelPainter::DefaultColor68() { return clBtnShadow; }

// ---- Arrows, frames and buttons -----------------------------------------------------------

void TkvCustomLookAndFeelPainter::PaintArrow(TkvCanvas* Canvas, const TRect& R, TkvArrowDirection Direction,
                                             TColor Color) {
  TPoint p[3];
  // The proportional mode sizes the arrow on the trimmed, nearly square middle of R, so a long
  // narrow rectangle does not stretch it.
  ComputeArrowTriangle(R, p, Direction, true);
  FillTriangle(Canvas, p, Color);
}

void TkvCustomLookAndFeelPainter::PaintArrowButton(TkvCanvas* Canvas, const TRect& R, TkvButtonState State,
                                                   TkvArrowDirection Direction, bool DrawFrame) {
  // Both branches paint the face: PaintArrowButtonFrame fills R itself before it adds the frame.
  // The glyph must come after either of them or it would be covered.
  if (DrawFrame)
    PaintArrowButtonFrame(Canvas, R, State);
  else
    Canvas->FillWithColor(R, ButtonFaceColor(State));
  TPoint p[3];
  // Here the arrow is measured on R as it stands, without the trimming that PaintArrow and
  // PaintScrollArrowGlyph ask for.
  ComputeArrowTriangle(R, p, Direction, false);
  FillTriangle(Canvas, p, ButtonGlyphColor(State, clDefault));
}

void TkvCustomLookAndFeelPainter::PaintArrowButtonFrame(TkvCanvas* Canvas, const TRect& R, TkvButtonState State) {
  Canvas->CurrentBrush()->SetStyle(bsSolid);
  // The fill covers the whole of R, frame area included, so the frame has to follow it.
  // PaintButton does it the other way round and can do so only because it fills the inside alone.
  Canvas->FillWithColor(R, ButtonFaceColor(State));
  PaintButtonFrame(Canvas, R, State);
}

void TkvCustomLookAndFeelPainter::PaintScrollArrowGlyph(TkvCanvas* Canvas, const TRect& R, TkvButtonState State,
                                                        TkvArrowDirection Direction) {
  TRect r = R;
  // The glyph moves by the same amount as a button's caption. That shift is 0 in this class, so a
  // pressed arrow stays in place until a descendant returns another value.
  if (State == kvbsPressed) r = RectShifted(r, ButtonPressedTextShift(), ButtonPressedTextShift());
  TPoint p[3];
  ComputeArrowTriangle(r, p, Direction, true);
  if (State == kvbsDisabled) {
    // A disabled arrow looks engraved: a light copy goes one pixel down and to the right, then the
    // dark arrow is laid over it. In the opposite order the light copy would cover most of the
    // dark one.
    const TPoint shifted[3] = {PointShifted(p[0], 1, 1), PointShifted(p[1], 1, 1), PointShifted(p[2], 1, 1)};
    FillTriangle(Canvas, shifted, clBtnHighlight);
    FillTriangle(Canvas, p, clBtnShadow);
  } else {
    FillTriangle(Canvas, p, ButtonGlyphColor(State, clDefault));
  }
}

// Keep this width in step with what PaintFrame draws. PaintMonthNavArrows lowers its arrows by it.
Integer TkvCustomLookAndFeelPainter::FrameWidth() { return 0; }
void TkvCustomLookAndFeelPainter::PaintFrame(TkvCanvas*, const TRect&) {}
TRect TkvCustomLookAndFeelPainter::GroupButtonDisplayBounds(const TRect& R, Integer, Integer) { return R; }
// PaintButton and PaintFilterCloseButton draw the frame first and then fill the area inside this
// width. A value smaller than the frame that is drawn lets the fill paint over its inner part.
Integer TkvCustomLookAndFeelPainter::ButtonFrameWidth(TkvButtonState) { return 0; }
TColor TkvCustomLookAndFeelPainter::ButtonFaceColor(TkvButtonState) { return clBtnFace; }

TRect TkvCustomLookAndFeelPainter::ButtonFocusBounds(TkvCanvas*, const TRect& R) {
  // A button too small for the 4 pixel inset keeps its full bounds. A height of 6 would become -2,
  // so R is returned instead of an inverted rectangle.
  const TRect inset = RectInflated(R, -4, -4);
  return RectIsVoid(inset) ? R : inset;
}

TRect TkvCustomLookAndFeelPainter::ButtonGroupFrameWidths(Integer, Integer) {
  // The width for the normal state serves all four sides, so the group's frame does not change
  // size with the state of a button in it.
  const Integer w = ButtonFrameWidth(kvbsNormal);
  return Rect(w, w, w, w);
}

Integer TkvCustomLookAndFeelPainter::ButtonTextIndent() { return 0; }
Integer TkvCustomLookAndFeelPainter::ButtonPressedTextShift() { return 0; }

// The disabled state is tested first and therefore overrides a colour asked for by the caller.
// Otherwise clDefault becomes the button text colour and anything else is used as given.
TColor TkvCustomLookAndFeelPainter::ButtonGlyphColor(TkvButtonState State, TColor DefaultColor) {
  if (State == kvbsDisabled) return clBtnShadow;
  return DefaultColor == clDefault ? clBtnText : DefaultColor;
}

TkvButtonState TkvCustomLookAndFeelPainter::GlyphButtonState(TkvButtonState State) { return State; }

// Draws the frame, fills what is left inside it and writes the caption centred on top. Several
// other routines call it with an empty caption to get a bare button and then add a glyph of their
// own.
void TkvCustomLookAndFeelPainter::PaintButton(TkvCanvas* Canvas, const TRect& R, const String& Caption,
                                              TkvButtonState State, bool DrawFrame, TColor Color, TColor TextColor,
                                              bool WordWrap) {
  TRect b = R;
  if (DrawFrame) {
    PaintButtonFrame(Canvas, b, State);
    b = RectInflated(b, -ButtonFrameWidth(State), -ButtonFrameWidth(State));
  }
  // Only clDefault is replaced by the colour for the state. An explicit Color or TextColor is used
  // even on a disabled button, and the caption is then marked as disabled by the last argument of
  // PaintText.
  Canvas->FillWithColor(b, Color == clDefault ? ButtonFaceColor(State) : Color);
  Canvas->CurrentFont()->SetColor(TextColor == clDefault ? ButtonGlyphColor(State, clDefault) : TextColor);
  Canvas->CurrentBrush()->SetStyle(bsClear);
  // These corrections come after the fill, so they move only the caption and not the face. An odd
  // height gives up its last row, and a height below 18 then gains a row at the top. A face from 0
  // to 17 becomes -1 to 16, which lifts the centred text by one pixel, while a height of 21 simply
  // becomes 20.
  if (b.Height() % 2 != 0) --b.Bottom;
  if (b.Height() < 18) --b.Top;
  if (State == kvbsPressed) b = RectShifted(b, ButtonPressedTextShift(), ButtonPressedTextShift());
  if (!Caption.empty())
    Canvas->PaintText(Caption, b,
                      ktfAlignHCenter | ktfAlignVCenter | ktfShowPrefix | (WordWrap ? ktfWordBreak : ktfSingleLine),
                      State != kvbsDisabled);
  Canvas->CurrentBrush()->SetStyle(bsSolid);
}

void TkvCustomLookAndFeelPainter::PaintGroupButton(TkvCanvas* Canvas, const TRect& R, TkvButtonState State, Integer,
                                                   Integer, TColor) {
  PaintButton(Canvas, R, String(), State, true, clDefault, clDefault, false);
}

// This and the next two routines draw nothing. They are called at fixed points by the composite
// routines or by a control, so a descendant can add a frame without repeating the rest of the
// button.
void TkvCustomLookAndFeelPainter::PaintButtonFrame(TkvCanvas*, const TRect&, TkvButtonState) {}
void TkvCustomLookAndFeelPainter::PaintButtonGroupFrame(TkvCanvas*, const TRect&, bool, bool) {}
void TkvCustomLookAndFeelPainter::PaintExpandButton(TkvCanvas*, const TRect&, bool, TColor) {}
bool TkvCustomLookAndFeelPainter::ExpandButtonPaintedFirst() { return true; }

void TkvCustomLookAndFeelPainter::PaintGroupExpandButton(TkvCanvas* Canvas, const TRect& R, bool Expanded,
                                                         TkvButtonState State) {
  // The button is painted first because its fill covers R, and the mark goes over it.
  PaintButton(Canvas, R, String(), State, true, clDefault, clDefault, false);
  DrawGroupExpandMark(Canvas, R, State, Expanded);
}

void TkvCustomLookAndFeelPainter::PaintSmallExpandButton(TkvCanvas* Canvas, const TRect& R, bool Expanded,
                                                         TColor BorderColor, TColor Color) {
  Canvas->PaintFrame(R, BorderColor);
  // With clDefault the inside is left as it is on the canvas, so the background shows behind the
  // cross. The fill stays one pixel inside R to spare the border just drawn.
  if (Color != clDefault) Canvas->FillWithColor(RectInflated(R, -1, -1), Color);
  DrawExpandCross(Canvas, R, clBtnText, Expanded);
}

Integer TkvCustomLookAndFeelPainter::ExpandButtonExtent() { return 0; }
Integer TkvCustomLookAndFeelPainter::GroupExpandButtonExtent() { return 15; }
bool TkvCustomLookAndFeelPainter::ButtonHotTracks() { return false; }
bool TkvCustomLookAndFeelPainter::HitsGroupExpandButton(const TRect& R, const TPoint& P) { return RectHoldsPoint(R, P); }
// An odd size gives the cross a single middle pixel. For 9, DrawExpandCross computes (9 - 4) / 2 =
// 2 pixels on either side of the centre, which makes bars 5 pixels long.
Integer TkvCustomLookAndFeelPainter::SmallExpandButtonExtent() { return 9; }

// ---- Check boxes and radio buttons --------------------------------------------------------

Integer TkvCustomLookAndFeelPainter::CheckBoxFrameWidth() { return 2; }

TColor TkvCustomLookAndFeelPainter::CheckBoxFaceColor(TkvButtonState State) {
  return State == kvbsPressed || State == kvbsDisabled ? clBtnFace : clWindow;
}

TSize TkvCustomLookAndFeelPainter::CheckBoxExtent() { return SharedCheckBoxSize(); }

void TkvCustomLookAndFeelPainter::PaintCheckMark(TkvCanvas* Canvas, const TRect& R, TkvButtonState State,
                                                 bool Checked, TColor Color) {
  // The brush style works as a switch: with a clear brush the box keeps the background it already
  // has and only the mark is added. This is one reason why the text routines must leave the brush
  // solid, for otherwise the next check box would go unfilled.
  if (Canvas->CurrentBrush()->GetStyle() == bsSolid) Canvas->FillWithColor(R, CheckBoxFaceColor(State));
  if (Checked) DrawCheckMarkGlyph(Canvas, R, Color);
}

void TkvCustomLookAndFeelPainter::PaintCheckBoxFrame(TkvCanvas*, const TRect&, TkvButtonState) {}

void TkvCustomLookAndFeelPainter::PaintCheckBoxFlag(TkvCanvas* Canvas, const TRect& R, TkvButtonState State,
                                                    bool Checked) {
  PaintCheckBox(Canvas, R, State, Checked ? cbsChecked : cbsUnchecked);
}

void TkvCustomLookAndFeelPainter::PaintCheckBox(TkvCanvas* Canvas, const TRect& R, TkvButtonState State,
                                                TkvCheckBoxState CheckState) {
  PaintCheckBoxFrame(Canvas, R, State);
  // The mark and its background stay inside the frame width, so the outer ring belongs to
  // PaintCheckBoxFrame alone. A 13 by 13 box with a frame of 2 leaves 9 by 9 for them.
  const TRect inner = RectInflated(R, -CheckBoxFrameWidth(), -CheckBoxFrameWidth());
  const TColor mark = State == kvbsDisabled || CheckState == cbsGrayed ? clGrayText : clBtnText;
  PaintCheckMark(Canvas, inner, State, CheckState == cbsChecked, mark);
}

void TkvCustomLookAndFeelPainter::PaintRadioButton(TkvCanvas* Canvas, Integer X, Integer Y, TkvButtonState State,
                                                   bool Checked, bool Focused, TColor BkColor, bool Highlighted) {
  TkvRadioButtonImageList* images = RadioButtonGlyphList();
  // Without an image list nothing is drawn. RadioButtonExtent reports a size of 0 by 0 in the same
  // case, so layout and painting agree.
  if (!images) return;
  // The images exist for the states normal to disabled; a default button's radio is a normal one.
  if (State == kvbsDefault) State = kvbsNormal;
  images->PaintGlyph(Canvas, X, Y, BkColor, PainterStyleToKind(PainterStyle()), State, Checked, Focused,
                     Highlighted);
}

TSize TkvCustomLookAndFeelPainter::RadioButtonExtent() {
  TkvRadioButtonImageList* images = RadioButtonGlyphList();
  return images ? images->GlyphSize() : TSize{0, 0};
}

// ---- Headers ------------------------------------------------------------------------------

void TkvCustomLookAndFeelPainter::PaintHeader(TkvCanvas* Canvas, const TRect& Bounds, const TRect& TextAreaBounds,
                                              TkvBorders Neighbors, TkvBorders Borders, TkvButtonState State,
                                              TAlignment AlignHorz, TkvVerticalAlignment AlignVert, bool MultiLine,
                                              bool ShowEndEllipsis, const String& Text, TFont* Font, TColor TextColor,
                                              TColor BkColor, const TkvDrawBackgroundEvent& OnDrawBackground, bool,
                                              Integer) {
  // The frame goes on Bounds and the content on what HeaderContentBounds leaves of it, so a
  // background handler is given the inner area and not the whole header. TextAreaBounds is passed
  // on unchanged, and the caller must already have kept it clear of the frame.
  PaintHeaderFrame(Canvas, Bounds, Neighbors, Borders);
  PaintContent(Canvas, HeaderContentBounds(Bounds, Borders), TextAreaBounds, State, AlignHorz, AlignVert, MultiLine,
               ShowEndEllipsis, Text, Font, TextColor, BkColor, OnDrawBackground, false);
}

void TkvCustomLookAndFeelPainter::PaintHeaderSimple(TkvCanvas* Canvas, const TRect& Bounds,
                                                    const TRect& TextAreaBounds, TkvBorders Neighbors,
                                                    TkvBorders Borders, TkvButtonState State, TAlignment AlignHorz,
                                                    TkvVerticalAlignment AlignVert, bool MultiLine,
                                                    bool ShowEndEllipsis, const String& Text, TFont* Font,
                                                    TColor TextColor, TColor BkColor,
                                                    const TkvDrawBackgroundEvent& OnDrawBackground) {
  PaintHeader(Canvas, Bounds, TextAreaBounds, Neighbors, Borders, State, AlignHorz, AlignVert, MultiLine,
              ShowEndEllipsis, Text, Font, TextColor, BkColor, OnDrawBackground, false, 0);
}

void TkvCustomLookAndFeelPainter::PaintHeaderFrame(TkvCanvas*, const TRect&, TkvBorders, TkvBorders) {}

// Inverts what is already on the canvas, so it has to run after the header is painted. A second
// call over the same area brings the first picture back.
void TkvCustomLookAndFeelPainter::PaintHeaderPressed(TkvCanvas* Canvas, const TRect& R) { Canvas->InvertArea(R); }

void TkvCustomLookAndFeelPainter::PaintHeaderSection(TkvCanvas* Canvas, const TRect& Bounds,
                                                     const TRect& TextAreaBounds, TkvBorders, TkvBorders Borders,
                                                     TkvButtonState State, TAlignment AlignHorz,
                                                     TkvVerticalAlignment AlignVert, bool MultiLine,
                                                     bool ShowEndEllipsis, const String& Text, TFont* Font,
                                                     TColor TextColor, TColor BkColor) {
  // The state chooses the frame and, through HeaderSectionFrameWidth, the area inside it.
  // TextAreaBounds goes on without the pressed shift, since PaintHeaderSectionContent applies
  // that; shifting it here as well would move the text twice.
  PaintHeaderSectionFrame(Canvas, Bounds, Borders, State);
  PaintHeaderSectionContent(Canvas, HeaderSectionContentBounds(Bounds, State), TextAreaBounds, State, AlignHorz,
                            AlignVert, MultiLine, ShowEndEllipsis, Text, Font, TextColor, BkColor);
}

void TkvCustomLookAndFeelPainter::PaintHeaderSectionFrame(TkvCanvas*, const TRect&, TkvBorders, TkvButtonState) {}

void TkvCustomLookAndFeelPainter::PaintHeaderSectionContent(TkvCanvas* Canvas, const TRect& Bounds,
                                                            const TRect& TextAreaBounds, TkvButtonState State,
                                                            TAlignment AlignHorz, TkvVerticalAlignment AlignVert,
                                                            bool MultiLine, bool ShowEndEllipsis, const String& Text,
                                                            TFont* Font, TColor TextColor, TColor BkColor) {
  Canvas->FillWithColor(Bounds, BkColor);
  // HeaderSectionTextBounds moves the text one pixel right and down while the section is pressed.
  // Code that calls PaintHeaderSectionText directly has to do this itself.
  PaintHeaderSectionText(Canvas, HeaderSectionTextBounds(TextAreaBounds, State), State, AlignHorz, AlignVert,
                         MultiLine, ShowEndEllipsis, Text, Font, TextColor);
}

void TkvCustomLookAndFeelPainter::PaintHeaderSectionText(TkvCanvas* Canvas, const TRect& TextAreaBounds,
                                                         TkvButtonState State, TAlignment AlignHorz,
                                                         TkvVerticalAlignment AlignVert, bool MultiLine,
                                                         bool ShowEndEllipsis, const String& Text, TFont* Font,
                                                         TColor TextColor) {
  const Integer flags = TextFlagsFor(AlignHorz, AlignVert, MultiLine, ShowEndEllipsis);
  // Draws the text once in a given colour. The font is assigned on each call and its colour set
  // afterwards, so the second pass of a disabled text does not depend on what the first left
  // behind.
  auto draw = [&](const TRect& R, TColor Color) {
    if (Text.empty()) return;
    if (Font) Canvas->AssignFont(Font);
    Canvas->CurrentFont()->SetColor(Color);
    Canvas->PaintText(Text, R, flags);
  };
  // The brush ends solid whether or not there was text: callers fill next with what they left.
  Canvas->CurrentBrush()->SetStyle(bsClear);
  if (State == kvbsDisabled) {
    // The light copy lies under the dark text and one pixel off, which gives the engraved look of
    // a disabled caption. TextColor plays no part in this case.
    draw(RectShifted(TextAreaBounds, 1, 1), clBtnHighlight);
    draw(TextAreaBounds, clBtnShadow);
  } else {
    draw(TextAreaBounds, TextColor);
  }
  Canvas->CurrentBrush()->SetStyle(bsSolid);
}

void TkvCustomLookAndFeelPainter::PaintHeaderSeparator(TkvCanvas* Canvas, const TRect& Bounds, Integer IndentSize,
                                                       TColor Color, const TkvViewParams& ViewParams) {
  // Splits the strip into two outer parts painted like the view and a middle part in Color. With
  // bounds from 0 to 100 and an indent of 10 the parts are 0 to 10, 90 to 100 and 10 to 90, so
  // they neither overlap nor leave a gap.
  FillWithViewParams(Canvas, Rect(Bounds.Left, Bounds.Top, Bounds.Left + IndentSize, Bounds.Bottom), ViewParams);
  FillWithViewParams(Canvas, Rect(Bounds.Right - IndentSize, Bounds.Top, Bounds.Right, Bounds.Bottom), ViewParams);
  Canvas->FillWithColor(RectInflated(Bounds, -IndentSize, 0), Color);
}

void TkvCustomLookAndFeelPainter::PaintSortMark(TkvCanvas*, const TRect&, bool) {}
TkvBorders TkvCustomLookAndFeelPainter::HeaderFrameSides(TkvBorders) { return kvAllBorders; }
Integer TkvCustomLookAndFeelPainter::HeaderFrameWidth() { return 0; }

TRect TkvCustomLookAndFeelPainter::HeaderDrawBounds(const TRect& Bounds, TkvBorders Neighbors, TkvBorders Borders) {
  // Grows the header on the sides that are asked for in Borders but not drawn next to these
  // neighbours. HeaderContentBounds later takes the width off again, so the content reaches the
  // original edge there. With a frame of 1 and no left side drawn, a left edge at 0 moves to -1
  // and the content starts at 0 again. In this class all sides are drawn and the width is 0, so
  // nothing grows.
  const TkvBorders grow = Borders - HeaderFrameSides(Neighbors);
  const Integer w = HeaderFrameWidth();
  auto by = [&](TkvBorder Side) { return grow.Contains(Side) ? w : 0; };
  return RectInflatedSides(Bounds, by(bLeft), by(bTop), by(bRight), by(bBottom));
}

TRect TkvCustomLookAndFeelPainter::HeaderContentBounds(const TRect& Bounds, TkvBorders Borders) {
  const Integer w = HeaderFrameWidth();
  // Only the sides present in Borders are moved in. A header without a right border keeps its
  // content up to the right edge.
  auto by = [&](TkvBorder Side) { return Borders.Contains(Side) ? -w : 0; };
  return RectInflatedSides(Bounds, by(bLeft), by(bTop), by(bRight), by(bBottom));
}

bool TkvCustomLookAndFeelPainter::HeaderFlag120() { return true; }

Integer TkvCustomLookAndFeelPainter::HeaderWidthForContent(Integer ContentWidth) {
  // Room for the frame on both sides plus 4 pixels of padding, the same padding that
  // HeaderTextWidth adds to the measured text.
  return ContentWidth + 2 * HeaderFrameWidth() + 4;
}

Integer TkvCustomLookAndFeelPainter::HeaderSectionFrameWidth(TkvButtonState) { return 1; }

TRect TkvCustomLookAndFeelPainter::HeaderSectionTextBounds(const TRect& Bounds, TkvButtonState State) {
  return State == kvbsPressed ? RectShifted(Bounds, 1, 1) : Bounds;
}

TRect TkvCustomLookAndFeelPainter::HeaderSectionContentBounds(const TRect& Bounds, TkvButtonState State) {
  return RectInflated(Bounds, -HeaderSectionFrameWidth(State), -HeaderSectionFrameWidth(State));
}

Integer TkvCustomLookAndFeelPainter::HeaderTextWidth(TkvCanvas* Canvas, TkvBorders Borders, const String& Text,
                                                     TFont* Font) {
  // Measuring leaves the given font selected on the canvas. Without one the text is measured in
  // whatever font is current, so a caller that passes null must have set the right font before.
  if (Font) Canvas->AssignFont(Font);
  Integer width = Canvas->TextWidthOf(Text) + 4;
  if (Borders.Contains(bLeft)) width += HeaderFrameWidth();
  if (Borders.Contains(bRight)) width -= HeaderFrameWidth();
  return width;
}

bool TkvCustomLookAndFeelPainter::HeaderFlag126() { return false; }
// The width kept free for the mark is fixed at 16, while the height follows SortMarkExtent.
// DrawSortArrow reads that extent too, so a descendant that changes it resizes the mark and the
// height reserved for it in one place.
TPoint TkvCustomLookAndFeelPainter::SortMarkSpace() { return {16, SortMarkExtent().Y}; }
TPoint TkvCustomLookAndFeelPainter::SortMarkExtent() { return {0, 0}; }

// ---- Footers and filter elements ----------------------------------------------------------

void TkvCustomLookAndFeelPainter::PaintBackgroundArea(TkvCanvas* Canvas, const TRect& R, bool Transparent,
                                                      TColor BkColor, TBitmap* BkBitmap) {
  FillBackground(Canvas, R, Transparent, BkColor, BkBitmap);
}

TkvBorders TkvCustomLookAndFeelPainter::FooterFrameSides() { return kvAllBorders; }
Integer TkvCustomLookAndFeelPainter::FooterFrameWidth() { return 0; }
Integer TkvCustomLookAndFeelPainter::FooterCellFrameWidth() { return 0; }
Integer TkvCustomLookAndFeelPainter::FooterCellSpacing() { return 0; }
bool TkvCustomLookAndFeelPainter::FooterCellsPaintedFirst() { return true; }
TColor TkvCustomLookAndFeelPainter::FooterFrameColor() { return clBtnShadow; }
Integer TkvCustomLookAndFeelPainter::DefaultMetric136() { return 1; }

void TkvCustomLookAndFeelPainter::PaintFooterCell(TkvCanvas* Canvas, const TRect& Bounds, TAlignment AlignHorz,
                                                  TkvVerticalAlignment AlignVert, bool MultiLine, const String& Text,
                                                  TFont* Font, TColor TextColor, TColor BkColor,
                                                  const TkvDrawBackgroundEvent& OnDrawBackground) {
  // The frame is drawn on the full cell, the background inside FooterCellContentBounds and the
  // text another 2 pixels further in. Footer text does not get an end ellipsis.
  PaintFooterCellFrame(Canvas, Bounds);
  PaintContent(Canvas, FooterCellContentBounds(Bounds), FooterCellTextBounds(Bounds), kvbsDefault, AlignHorz,
               AlignVert, MultiLine, false, Text, Font, TextColor, BkColor, OnDrawBackground, true);
}

void TkvCustomLookAndFeelPainter::PaintFooterFrame(TkvCanvas*, const TRect&) {}
void TkvCustomLookAndFeelPainter::PaintFooterCellFrame(TkvCanvas*, const TRect&) {}

void TkvCustomLookAndFeelPainter::PaintFooterContent(TkvCanvas* Canvas, const TRect& R,
                                                     const TkvViewParams& ViewParams) {
  if (!RectIsVoid(R)) FillWithViewParams(Canvas, R, ViewParams);
}

void TkvCustomLookAndFeelPainter::PaintFooterSeparator(TkvCanvas* Canvas, const TRect& R) {
  Canvas->FillWithColor(R, FooterFrameColor());
}

void TkvCustomLookAndFeelPainter::PaintFilterActivator(TkvCanvas* Canvas, const TRect& R, TkvButtonState State,
                                                       bool Checked) {
  PaintCheckBoxFlag(Canvas, R, State, Checked);
}

void TkvCustomLookAndFeelPainter::PaintFilterCloseButton(TkvCanvas* Canvas, const TRect& R, TkvButtonState State) {
  PaintButtonFrame(Canvas, R, State);
  // The inset uses the frame width of the normal state whatever State is, so the face keeps its
  // size while the button is pressed. Only the cross moves, and GlyphButtonState decides whether
  // it does.
  const TRect inner = RectInflated(R, -ButtonFrameWidth(kvbsNormal), -ButtonFrameWidth(kvbsNormal));
  Canvas->FillWithColor(inner, ButtonFaceColor(State));
  DrawCloseButtonCross(Canvas, inner, ButtonGlyphColor(State, clDefault), GlyphButtonState(State));
}

void TkvCustomLookAndFeelPainter::PaintFilterDropDownButton(TkvCanvas*, const TRect&, TkvButtonState, bool) {}

void TkvCustomLookAndFeelPainter::PaintFilterPanel(TkvCanvas* Canvas, const TRect& R, bool Transparent,
                                                   TColor BkColor, TBitmap* BkBitmap) {
  FillBackground(Canvas, R, Transparent, BkColor, BkBitmap);
}

TPoint TkvCustomLookAndFeelPainter::FilterActivatorExtent() { return {13, 13}; }
// The first number also sets the size of the cross: DrawCloseButtonCross takes half of it.
TPoint TkvCustomLookAndFeelPainter::FilterCloseButtonExtent() { return {16, 14}; }
TPoint TkvCustomLookAndFeelPainter::FilterDropDownButtonExtent() { return {15, 0}; }

void TkvCustomLookAndFeelPainter::PaintWindowContent(TkvCanvas* Canvas, const TRect& R) {
  Canvas->FillWithColor(R, clBtnFace);
}

Byte TkvCustomLookAndFeelPainter::PopupFrameStyle() { return 1; }

// ---- Tabs and indicator -------------------------------------------------------------------

void TkvCustomLookAndFeelPainter::PaintTab(TkvCanvas*, const TRect&, TkvBorders, const String&, TkvButtonState, bool,
                                           TFont*, TColor, TColor, bool) {}
void TkvCustomLookAndFeelPainter::PaintTabFrame(TkvCanvas*, const TRect&, TkvBorder, TkvBorders, bool) {}
void TkvCustomLookAndFeelPainter::PaintTabStrip(TkvCanvas*, const TRect&, TkvBorders, bool) {}
bool TkvCustomLookAndFeelPainter::PaintsTabs(bool) { return false; }
bool TkvCustomLookAndFeelPainter::TabHotTracks(bool) { return false; }
Integer TkvCustomLookAndFeelPainter::TabFrameWidth(bool) { return 0; }

void TkvCustomLookAndFeelPainter::PaintIndicatorCustomizeMark(TkvCanvas* Canvas, const TRect& R, TColor Color) {
  Canvas->CurrentPen()->SetColor(Color);
  // The mark is five rows, two pixels apart, and so 9 pixels high. In a 16 by 16 cell at the
  // origin x is 3, w is 10 and the rows lie at 3, 5, 7, 9 and 11. The first, third and fifth row
  // get a dot at x in front of the line, and the other two have the line only.
  const Integer x = R.Left + 3, w = R.Width() - 6;
  for (Integer i = 0; i <= 4; ++i) {
    const Integer y = (R.Top + R.Bottom - 9) / 2 + 2 * i;
    if (i % 2 == 0) Canvas->WritePixel(x, y, Color);
    DrawLine(Canvas, x + 2, y, x + w, y);
  }
}

// Kind counts from 1 and 0 means no glyph, hence the Kind - 1 for the image index. The upper end
// is not checked here, so Kind must not exceed the number of images in the list.
void TkvCustomLookAndFeelPainter::PaintIndicatorGlyph(TkvCanvas* Canvas, const TRect& R, Integer Kind) {
  TCustomImageList* images = IndicatorImages();
  if (Kind == 0 || !images) return;
  const Integer left = (R.Left + R.Right - images->GetWidth()) / 2;
  const Integer top = (R.Top + R.Bottom - images->GetHeight()) / 2;
  Canvas->DrawImageListItem(images, left, top, Kind - 1, true);
}

void TkvCustomLookAndFeelPainter::PaintIndicatorItem(TkvCanvas* Canvas, const TRect& R, Integer Kind, TColor BkColor,
                                                     const TkvDrawBackgroundEvent& OnDrawBackground) {
  // An indicator cell is a header without text. PaintContent returns on an empty text before it
  // looks at the font or the text colour, which is why nullptr and clNone can be passed here. A
  // version of PaintContent that reads them earlier would have to allow for this call.
  PaintHeader(Canvas, R, R, {}, HeaderFrameSides({bTop, bBottom}), kvbsNormal, taLeftJustify, vaTop, false, false,
              String(), nullptr, clNone, BkColor, OnDrawBackground, false, 0);
  PaintIndicatorGlyph(Canvas, R, Kind);
}

void TkvCustomLookAndFeelPainter::PaintIndicatorHeader(TkvCanvas* Canvas, const TRect& R, Integer Kind,
                                                       TColor BkColor, const TkvDrawBackgroundEvent& OnDrawBackground) {
  PaintHeaderSimple(Canvas, R, R, {}, kvAllBorders, kvbsNormal, taLeftJustify, vaTop, false, false, String(), nullptr,
                    clNone, BkColor, OnDrawBackground);
  // The glyph is drawn after the header, whose background would otherwise cover it.
  PaintIndicatorGlyph(Canvas, R, Kind);
}

bool TkvCustomLookAndFeelPainter::IndicatorItemsPaintedFirst() { return true; }

// ---- Scroll bars, size grip, scheduler, clock ---------------------------------------------

Integer TkvCustomLookAndFeelPainter::ScrollBarMinThumbExtent(bool) { return 8; }
void TkvCustomLookAndFeelPainter::PaintScrollBarPart(TkvCanvas*, bool, const TRect&, TkvScrollBarPart,
                                                     TkvButtonState) {}

TSize TkvCustomLookAndFeelPainter::SizeGripExtent() {
  // The grip gets the width of a vertical and the height of a horizontal system scroll bar, which
  // is the corner left free where the two meet.
  return {GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)};
}

void TkvCustomLookAndFeelPainter::PaintSizeGrip(TkvCanvas* Canvas, const TRect& R, TColor BkColor) {
  Canvas->FillWithColor(R, BkColor);
  // DrawFrameControl takes a pointer to a rectangle it may write to, so it is given a copy of the
  // constant R.
  TRect r = R;
  DrawFrameControl(Canvas->DCHandle(), &r, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

void TkvCustomLookAndFeelPainter::LayoutSchedulerNavButton(bool IsNext, bool ArrowOnly, const TSize& TextExtent1,
                                                           const TSize& TextExtent2, TRect& Bounds, TRect& TextRect,
                                                           TRect& ArrowRect) {
  // Bounds is both input and output: its top and bottom may be moved, while left and right stay.
  // TextRect and ArrowRect are only written. The results are in the same coordinates as Bounds and
  // are what PaintSchedulerNavButton expects.
  TRect borders;
  TSize arrowSize;
  SchedulerNavButtonMetrics(IsNext, borders, arrowSize);
  // The arrow gets a band three arrow heights tall, so it has one arrow height of space above and
  // below. With the 7 by 7 arrow that is 21.
  const Integer a = 3 * arrowSize.cy;
  if (ArrowOnly) {
    // The empty rectangle doubles as a signal: PaintSchedulerNavButton tests TextRect and skips
    // the caption when it is void.
    TextRect = Rect(0, 0, 0, 0);
    // Shrinks the button to the arrow band plus its margins and centres it in the old height. For
    // bounds from 0 to 200 and margins of 6 the top is (200 - 12 - 21) / 2 = 83. The bottom uses
    // the new top, so the order of these two lines matters: 83 + 21 + 12 = 116.
    Bounds.Top = (Bounds.Top + Bounds.Bottom - borders.Top - borders.Bottom - a) / 2;
    Bounds.Bottom = Bounds.Top + a + borders.Top + borders.Bottom;
    ArrowRect = RectCenteredSize(Bounds, arrowSize);
    return;
  }
  const TRect inner = RectInsideMargins(Bounds, borders);
  ArrowRect = RectCenteredSize(Rect(inner.Left, inner.Top, inner.Right, inner.Top + a), arrowSize);
  // The text starts 5 pixels below the arrow band and ends two arrow heights above the inner
  // bottom. For bounds from 0 to 200 the inner area is 6 to 194 and the text runs from 32 to 180.
  TextRect = Rect(inner.Left, inner.Top + a + 5, inner.Right, inner.Bottom - 2 * arrowSize.cy);
  // The caption runs along the button, so the width of the text is compared with the height of its
  // rectangle. Taking the larger of both extents gives the buttons for the two texts the same
  // height.
  const Integer dy = std::max(TextExtent1.cx, TextExtent2.cx) - TextRect.Height();
  if (dy >= 1) {
    // The button grows by dy at the top and again at the bottom, and the arrow moves up to stay in
    // its place below the upper edge. A text of 160 in a height of 148 gives dy = 12: bounds of 0
    // to 200 become -12 to 212 and the text 20 to 192. Laying out the larger bounds from scratch
    // would give the same text rectangle.
    ArrowRect = RectShifted(ArrowRect, 0, -dy);
    TextRect = RectInflated(TextRect, 0, dy);
    Bounds = RectInflated(Bounds, 0, dy);
  }
}

void TkvCustomLookAndFeelPainter::PaintMonthHeader(TkvCanvas* Canvas, const TRect& R, const String& Text,
                                                   TkvBorders Neighbors, const TkvViewParams& ViewParams,
                                                   Integer Arrows, Integer ArrowIndent,
                                                   const TkvDrawBackgroundEvent& OnDrawBackground) {
  PaintHeader(Canvas, R, R, Neighbors, HeaderFrameSides(Neighbors), kvbsNormal, taCenter, vaCenter, false, false,
              Text, ViewParams.Font, ViewParams.TextColor, ViewParams.Color, OnDrawBackground, false, 0);
  // The arrows go over the finished header. Arrows is a set of bits, explained by its use in
  // PaintMonthNavArrows: 1 for previous and 2 for next.
  PaintMonthNavArrows(Canvas, R, Arrows, ArrowIndent, clWindowText);
}

void TkvCustomLookAndFeelPainter::PaintContentFrame(TkvCanvas* Canvas, const TRect& R) { PaintFrame(Canvas, R); }

void TkvCustomLookAndFeelPainter::PaintSchedulerEventProgress(TkvCanvas* Canvas, const TRect& Bounds,
                                                              const TRect& ProgressRect,
                                                              const TkvViewParams& ViewParams, bool Transparent) {
  Canvas->PaintFrame(Bounds, static_cast<TColor>(0x808080));
  // The background stays inside the one pixel frame, and the bar is painted last so that it lies
  // on top. When Transparent is set the area behind the bar keeps what was on the canvas.
  if (!Transparent) FillWithViewParams(Canvas, RectInflated(Bounds, -1, -1), ViewParams);
  Canvas->FillWithColor(ProgressRect, clNavy);
}

void TkvCustomLookAndFeelPainter::PaintSchedulerNavButton(TkvCanvas* Canvas, const TRect& Bounds, bool IsNext,
                                                          TkvButtonState State, const String& Text,
                                                          const TRect& TextRect, const TRect& ArrowRect) {
  if (RectIsVoid(TextRect)) {
    PaintSchedulerNavButtonFace(Canvas, Bounds, ArrowRect, IsNext, State);
    return;
  }
  // The caption runs along the button: the face is painted on a bitmap that is turned a quarter
  // for the text and back.
  TkvCustomBitmap bitmap(Bounds, pf32bit);
  const TRect local = Rect(0, 0, Bounds.Width(), Bounds.Height());
  // The bitmap starts as a copy of the canvas under the button, and from here on coordinates count
  // from its corner. That is why ArrowRect is shifted by Bounds.Left and Bounds.Top before the
  // face is drawn.
  bitmap.GetCanvas()->CopyRect(local, Canvas->GetCanvas(), Bounds);
  TkvCanvas* target = bitmap.GetkvCanvas();
  PaintSchedulerNavButtonFace(target, local, RectShifted(ArrowRect, -Bounds.Left, -Bounds.Top), IsNext, State);
  bitmap.RotateFlip(2, false);
  target = bitmap.GetkvCanvas();
  target->CurrentBrush()->SetStyle(bsClear);
  target->AssignFont(Canvas->CurrentFont());
  // The font's colour is read from the original canvas, so the caller chooses it by setting that
  // font beforehand. A disabled button replaces it with the shadow colour.
  target->CurrentFont()->SetColor(ButtonGlyphColor(State, Canvas->CurrentFont()->GetColor()));
  // Gives the place of TextRect on the turned bitmap, where the old bottom edge is at the left and
  // the old left edge at the top; width and height change places. Bounds of (100, 0, 120, 200)
  // with a text at (102, 32, 120, 180) give left 20, top 2, width 148 and height 18. After the
  // turn back the caption reads from bottom to top.
  const TRect turned = MakeBoundsRect(Bounds.Bottom - TextRect.Bottom, TextRect.Left - Bounds.Left, TextRect.Height(),
                                      TextRect.Width());
  target->PaintText(Text, turned, ktfSingleLine | ktfAlignHCenter | ktfAlignVCenter);
  target->CurrentBrush()->SetStyle(bsSolid);
  // This undoes the first turn. The two arguments belong together: a different first turn needs
  // another counterpart here and a different formula for the text rectangle.
  bitmap.RotateFlip(1, false);
  Canvas->DrawGraphic(Bounds.Left, Bounds.Top, &bitmap);
}

void TkvCustomLookAndFeelPainter::PaintSchedulerNavArrow(TkvCanvas* Canvas, const TRect& R, bool IsNext,
                                                         TColor Color) {
  Canvas->CurrentBrush()->SetStyle(bsSolid);
  Canvas->SetBrushColor(Color);
  // Two strokes, each 2 pixels wide, start at the top and bottom rows and step towards each other.
  // Rounding n up makes them meet in the middle row of an odd height: for 7 rows n is 4 and both
  // end on row 3. The next arrow starts at the left and moves right, the previous one is its
  // mirror image.
  const Integer n = (R.Height() + 1) / 2, step = IsNext ? 1 : -1;
  const Integer x = IsNext ? R.Left : R.Right - 2;
  TRect top = Rect(x, R.Top, x + 2, R.Top + 1), bottom = Rect(x, R.Bottom - 1, x + 2, R.Bottom);
  for (Integer i = 0; i < n; ++i) {
    Canvas->FillWithColor(top, Color);
    Canvas->FillWithColor(bottom, Color);
    top = RectShifted(top, step, 1);
    bottom = RectShifted(bottom, step, -1);
  }
  // A one pixel bar closes the arrow on the side it points to. For a 7 pixel wide next arrow the
  // strokes end on columns 3 and 4 and the bar stands on column 6.
  const Integer edge = IsNext ? R.Right - 1 : R.Left;
  Canvas->FillWithColor(Rect(edge, R.Top, edge + 1, R.Bottom), Color);
}

void TkvCustomLookAndFeelPainter::PaintSchedulerNavigatorButton(TkvCanvas* Canvas, const TRect& R,
                                                                TkvButtonState State) {
  PaintButton(Canvas, R, String(), State, true, clDefault, clDefault, false);
}

void TkvCustomLookAndFeelPainter::PaintSchedulerSplitterFrame(TkvCanvas*, const TRect&, const TkvViewParams&, bool) {}
TRect TkvCustomLookAndFeelPainter::SchedulerEventProgressMargins() { return Rect(2, 2, 2, 2); }

void TkvCustomLookAndFeelPainter::SchedulerNavButtonMetrics(bool IsNext, TRect& Borders, TSize& ArrowSize) {
  // The margin is 0 on the side that PaintSchedulerNavButtonFace leaves without a border.
  Borders = IsNext ? Rect(2, 6, 0, 6) : Rect(0, 6, 2, 6);
  ArrowSize = {7, 7};
}

Integer TkvCustomLookAndFeelPainter::DefaultMetric176() { return 1; }

void TkvCustomLookAndFeelPainter::PaintClockFace(TkvCanvas* Canvas, const TRect& R, TDateTime Time, TColor BkColor) {
  const Integer mx = (R.Left + R.Right) / 2, my = (R.Top + R.Bottom) / 2;
  // The radii stop 2 pixels short of the edge, which keeps the 3 by 3 dots inside R. With a 60 by
  // 60 face the centre is 30 and the radius 28, so the rightmost dot covers columns 57 to 59.
  // Width and height have their own radius, so a face that is not square becomes an ellipse.
  const Double rx = R.Width() / 2.0 - 2, ry = R.Height() / 2.0 - 2;
  constexpr Double pi = std::numbers::pi;
  // The dots are clipped out so that the fill leaves them; the caller's clip comes back after.
  Canvas->PushClip();
  for (Integer i = 0; i < 60; i += 5) {
    // Angle 0 points to the right, and since y grows downwards a growing angle runs clockwise.
    // Steps of 5 minutes give the twelve hour dots.
    const Double a = 2 * pi * i / 60;
    const Integer x = RoundHalfEven(rx * std::cos(a) + mx), y = RoundHalfEven(ry * std::sin(a) + my);
    const TColor light = static_cast<TColor>(0xFFFF00);
    Canvas->WritePixel(x, y, static_cast<TColor>(0x808000));
    Canvas->WritePixel(x - 1, y + 1, light);
    Canvas->WritePixel(x - 1, y, light);
    Canvas->WritePixel(x - 1, y - 1, light);
    Canvas->WritePixel(x, y - 1, light);
    Canvas->WritePixel(x, y + 1, clBtnText);
    Canvas->WritePixel(x + 1, y + 1, clBtnText);
    Canvas->WritePixel(x + 1, y, clBtnText);
    Canvas->WritePixel(x + 1, y - 1, clBtnText);
    // Shuts out exactly the 3 by 3 pixels just drawn, the right and bottom values being exclusive.
    // The clip stays in force until PopClip, so it keeps the hands off the dots as well as the
    // background fill.
    Canvas->ClipOutRect(Rect(x - 1, y - 1, x + 2, y + 2));
  }
  Canvas->FillWithColor(R, BkColor);

  // The hands show whole seconds: the milliseconds are dropped, not rounded.
  Word hourOfDay, minuteOfHour, secondOfMinute, msec;
  DecodeTime(Time, hourOfDay, minuteOfHour, secondOfMinute, msec);
  const Integer hour = hourOfDay, minute = minuteOfHour, second = secondOfMinute;
  // Draws a hand as a thin four-sided shape: the tip, a point beside the centre, a short tail on
  // the far side and the other point beside the centre. Tip and tail are fractions of the radii,
  // while the width is in pixels and does not scale with the face.
  auto hand = [&](Double a, Double width, Double tip, Double tail) {
    const TPoint tipPoint{RoundHalfEven(mx + tip * rx * std::cos(a)), RoundHalfEven(my + tip * ry * std::sin(a))};
    const std::vector<TPoint> path{
        tipPoint,
        {RoundHalfEven(mx + width / 2 * std::cos(a + pi / 2)), RoundHalfEven(my + width / 2 * std::sin(a + pi / 2))},
        {RoundHalfEven(mx + tail * rx * std::cos(a + pi)), RoundHalfEven(my + tail * ry * std::sin(a + pi))},
        {RoundHalfEven(mx + width / 2 * std::cos(a + 3 * pi / 2)),
         RoundHalfEven(my + width / 2 * std::sin(a + 3 * pi / 2))}};
    SetSolidBrushAndPen(Canvas, static_cast<TColor>(0x808000));
    Canvas->DrawPolygon(path);
    Canvas->WritePixel(tipPoint.X, tipPoint.Y, static_cast<TColor>(0x808000));
  };
  // The angle is the number of seconds since twelve less 10800, which is three hours, because
  // angle 0 stands at three o'clock. At 6:00 this is 21600 - 10800 = 10800 out of 43200, a quarter
  // turn, so the hand points straight down. Minutes and seconds count too, so the hand creeps
  // between the hours.
  hand(((hour % 12) * 3600 + minute * 60 + second - 10800) * 2 * pi / 43200, 9, 0.75, 0.15);
  // The same reckoning for an hour of 3600 seconds, with 900 for the quarter. The second hand
  // below uses 15 out of 60, and being drawn last it lies over the other two.
  hand((minute * 60 + second - 900) * 2 * pi / 3600, 7, 0.85, 0.2);
  const Double s = (second - 15) * 2 * pi / 60;
  Canvas->CurrentPen()->SetColor(clRed);
  DrawLine(Canvas, mx, my, RoundHalfEven(0.9 * rx * std::cos(s) + mx), RoundHalfEven(0.9 * ry * std::sin(s) + my));
  Canvas->PopClip();
}

// ---- Editors, navigator, progress bar, group box, panel, track bar, splitter ---------------

void TkvCustomLookAndFeelPainter::PaintEditButton(TkvCanvas*, const TRect&, Integer, TkvButtonState) {}
Integer TkvCustomLookAndFeelPainter::EditButtonTextIndent() { return 0; }
TSize TkvCustomLookAndFeelPainter::EditButtonExtent() { return {0, 0}; }
TColor TkvCustomLookAndFeelPainter::EditButtonCaptionColor() { return clDefault; }
TColor TkvCustomLookAndFeelPainter::ContainerFrameColor(bool) { return clDefault; }

void TkvCustomLookAndFeelPainter::PaintNavigatorGlyph(TkvCanvas* Canvas, TCustomImageList* ImageList,
                                                      Integer ImageIndex, Integer, const TPoint& P, bool Enabled,
                                                      Integer) {
  // A missing list draws nothing. The unnamed numbers are ignored, so the image goes to P as it is
  // and is not centred or shifted.
  if (ImageList) Canvas->DrawImageListItem(ImageList, P.X, P.Y, ImageIndex, Enabled);
}

TSize TkvCustomLookAndFeelPainter::NavigatorGlyphExtent() { return {0, 0}; }
void TkvCustomLookAndFeelPainter::PaintProgressFrame(TkvCanvas*, const TRect&, bool) {}
void TkvCustomLookAndFeelPainter::PaintProgressChunk(TkvCanvas*, const TRect&, bool) {}
// These widths are 0 to match the empty frame routine above. A descendant that draws a progress
// frame has to return its widths here as well, and the same goes for the group box below.
TRect TkvCustomLookAndFeelPainter::ProgressFrameWidths(bool) { return Rect(0, 0, 0, 0); }
TColor TkvCustomLookAndFeelPainter::ProgressTextColor() { return clDefault; }
void TkvCustomLookAndFeelPainter::PaintGroupBoxBackground(TkvCanvas*, const TRect&, const TRect&) {}
void TkvCustomLookAndFeelPainter::PaintGroupBoxCaption(TkvCanvas*, const TRect&, Integer) {}
void TkvCustomLookAndFeelPainter::PaintGroupBoxContent(TkvCanvas*, const TRect&, Integer) {}
TRect TkvCustomLookAndFeelPainter::GroupBoxFrameWidths(bool, Integer) { return Rect(0, 0, 0, 0); }
TColor TkvCustomLookAndFeelPainter::GroupBoxCaptionColor(Integer) { return clDefault; }
bool TkvCustomLookAndFeelPainter::GroupBoxIsTransparent(bool, Integer) { return false; }

void TkvCustomLookAndFeelPainter::PaintPanelBackground(TkvCanvas* Canvas, TControl*, const TRect& Bounds, TColor,
                                                       TColor) {
  // A panel is painted as a group box that has no separate client area, so the bounds are passed
  // twice; the control and both colours are ignored. A descendant that paints group boxes gets
  // matching panels without further work, and PaintPanelCaption relies on the same link.
  PaintGroupBoxBackground(Canvas, Bounds, Bounds);
}

void TkvCustomLookAndFeelPainter::PaintPanelFrame(TkvCanvas*, const TRect&) {}

void TkvCustomLookAndFeelPainter::PaintPanelCaption(TkvCanvas* Canvas, const TRect& CaptionRect,
                                                    Integer CaptionPosition) {
  PaintGroupBoxCaption(Canvas, CaptionRect, CaptionPosition);
}

void TkvCustomLookAndFeelPainter::PanelHook198(TkvCanvas*, const TRect&, bool) {}
TRect TkvCustomLookAndFeelPainter::PanelContentMargins() { return Rect(0, 0, 0, 0); }
TColor TkvCustomLookAndFeelPainter::DefaultColor200() { return clDefault; }
void TkvCustomLookAndFeelPainter::PanelHook201(TkvCanvas*, const TRect&, const TRect&, bool, bool, bool) {}
void TkvCustomLookAndFeelPainter::PaintTrackBarThumb(TkvCanvas*, const TRect&, TkvButtonState, bool, Integer) {}
TSize TkvCustomLookAndFeelPainter::TrackBarThumbExtent(bool) { return {0, 0}; }
TColor TkvCustomLookAndFeelPainter::TrackBarScaleColor(bool) { return clDefault; }
Integer TkvCustomLookAndFeelPainter::TrackBarTrackWidth() { return 0; }
void TkvCustomLookAndFeelPainter::PaintSplitter(TkvCanvas*, const TRect&, bool, bool, bool) {}
TSize TkvCustomLookAndFeelPainter::SplitterExtent(bool) { return {0, 0}; }

// ---- Shared glyphs ------------------------------------------------------------------------

void TkvCustomLookAndFeelPainter::PaintMonthNavArrows(TkvCanvas* Canvas, TRect R, Integer Arrows,
                                                      Integer ArrowIndent, TColor Color) {
  // R is passed by value, so trimming it for the frame and a one pixel margin does not reach the
  // caller.
  R.Top += FrameWidth();
  R = RectInflated(R, 0, -1);
  for (Integer arrow : {1, 2}) {
    if ((Arrows & arrow) == 0) continue;
    const bool previous = arrow == 1;
    // The height is forced to be odd so that the tip has a middle row. With R from 0 to 20 and no
    // frame, the trimmed height is 18 and h is 9.
    Integer h = R.Height() / 2;
    if (h % 2 == 0) ++h;
    // One formula serves both sides: e turns the direction, measured from the left edge for the
    // previous arrow and from the right edge for the next. With R from 0 to 100 across and 0 to 20
    // down and an indent of 10, the previous arrow has its base at x = 9 from row 4 to 14 and its
    // tip at (4, 9). The next one has its base at x = 91 and its tip at x = 96.
    const Integer side = previous ? R.Left : R.Right, e = previous ? 1 : -1;
    TPoint p[3];
    p[0] = {side + (ArrowIndent - 1) * e, (R.Top + R.Bottom - h) / 2 - 1};
    p[1] = {p[0].X, p[0].Y + h + 1};
    p[2] = {p[0].X - (h / 2 + 1) * e, p[0].Y + h / 2 + 1};
    FillTriangle(Canvas, p, Color);
  }
}

void TkvCustomLookAndFeelPainter::DrawExpandCross(TkvCanvas* Canvas, const TRect& R, TColor Color, bool Expanded) {
  const Integer mx = RangeMidpoint(R.Left, R.Right), my = RangeMidpoint(R.Top, R.Bottom);
  // Both bars take their length from the width of R, so R should be square. The horizontal bar is
  // drawn in either state; the vertical one turns the minus into a plus and appears only while
  // collapsed.
  const Integer h = (R.Width() - 4) / 2;
  Canvas->FillWithColor(Rect(mx - h, my, mx + h + 1, my + 1), Color);
  if (!Expanded) Canvas->FillWithColor(Rect(mx, my - h, mx + 1, my + h + 1), Color);
}

void TkvCustomLookAndFeelPainter::DrawGroupExpandMark(TkvCanvas* Canvas, const TRect& R, TkvButtonState State,
                                                      bool Expanded) {
  Canvas->CurrentPen()->SetColor(ButtonGlyphColor(State, clDefault));
  constexpr Integer s = 3;
  const Integer x0 = (R.Left + R.Right - 7) / 2, y0 = (R.Top + R.Bottom - 8) / 2;
  // The mark is a pair of angles, pointing up when expanded and down when collapsed. The sign of d
  // turns the strokes over, and the expanded form starts s rows lower because its strokes rise
  // from there.
  const Integer d = Expanded ? 1 : -1;
  // Four strokes make two angles, each two strokes thick; the extra 2 from the third stroke on
  // puts a gap between them. In a 15 by 15 button at the origin the tips lie on rows 3, 4, 7 and 8
  // when expanded and on 6, 7, 10 and 11 when collapsed. In each angle p shortens the stroke on
  // the inner side by one pixel at both ends, and that is the second stroke when expanded and the
  // first when collapsed.
  for (Integer i = y0; i <= y0 + 3; ++i) {
    Integer y = i - y0 < 2 ? i : i + 2;
    if (Expanded) y += s;
    Integer p = (i - y0) % 2;
    if (!Expanded) p = 1 - p;
    Canvas->MovePenTo(x0 + p, y - d * p);
    Canvas->DrawLineTo(x0 + s, y - s * d);
    Canvas->DrawLineTo(x0 + 2 * s + 1 - p, y + (1 - p) * d);
  }
}

void TkvCustomLookAndFeelPainter::DrawCheckMarkGlyph(TkvCanvas* Canvas, const TRect& R, TColor Color) {
  Canvas->CurrentPen()->SetColor(Color);
  const Integer wm = R.Width() - 2, hm = R.Height() - 4, xc = (R.Left + R.Right) / 2 - 1;
  // The mark is one bent line drawn three times, each a row lower, which makes it 3 pixels thick.
  // In a 9 by 9 area at the origin the first line goes from (1, 3) down to (3, 5) and then up
  // towards (8, 0), so the long leg rises twice as far as the short one falls.
  for (Integer k = 0; k <= 2; ++k) {
    const Integer y = (R.Top + R.Bottom + hm) / 2 - 2 + k;
    Canvas->MovePenTo(xc + 1 - wm / 2, y - hm / 2);
    Canvas->DrawLineTo(xc, y);
    Canvas->DrawLineTo(xc + wm / 2 + 2, y - hm);
  }
}

void TkvCustomLookAndFeelPainter::DrawCloseButtonCross(TkvCanvas* Canvas, const TRect& R, TColor Color,
                                                       TkvButtonState State) {
  // The size comes from the button's nominal width and not from R, which only centres the cross.
  // The 16 of this class gives 8, lowered to 7 so that the two diagonals cross on one pixel.
  Integer s = FilterCloseButtonExtent().X / 2;
  if (s % 2 == 0) --s;
  Canvas->CurrentPen()->SetColor(Color);
  const Integer shift = State == kvbsPressed ? 1 : 0;
  // The second pass repeats the cross one pixel to the right, which makes its strokes two pixels
  // wide. The pressed shift is added in both directions on top of the centring.
  for (Integer i = 0; i <= 1; ++i) {
    const Integer x = (R.Left + R.Right - s) / 2 + i + shift, y = (R.Top + R.Bottom - s) / 2 + shift;
    // The end points lie one step outside the s by s square, which suits a line that leaves out
    // its last pixel, as GDI lines do.
    DrawLine(Canvas, x, y, x + s, y + s);
    DrawLine(Canvas, x, y + s - 1, x + s, y - 1);
  }
}

void TkvCustomLookAndFeelPainter::DrawSortArrow(TkvCanvas* Canvas, const TRect& R, TColor ShadowColor,
                                                TColor LightColor, bool Ascending) {
  // The size comes from SortMarkExtent, and R only says where the centre is. A painter that uses
  // this routine therefore needs an extent other than the 0 by 0 of this class.
  const TPoint extent = SortMarkExtent();
  const Integer w = extent.X, h = extent.Y, d = Ascending ? 1 : -1;
  const bool even = w % 2 == 0;
  // An even width has no middle column, so the tip is two pixels wide: xc is its left pixel and xc
  // + b - a its right one. For a width of 8, a is 3 and b is 4, which puts them at xc and xc + 1.
  // For an odd width a equals b and both fall on one pixel.
  const Integer xc = (R.Left + R.Right) / 2 - (even ? 1 : 0);
  // y0 is the row of the tip, the top row of an ascending mark and the bottom row of a descending
  // one. The sign d then leads from the tip to the base in both cases.
  const Integer y0 = Ascending ? (R.Top + R.Bottom - h) / 2 : (R.Top + R.Bottom + h) / 2 - 1;
  const Integer a = w / 2 - (even ? 1 : 0), b = w / 2;
  // The outline is one continuous path, so each line starts where the one before it ended and the
  // order cannot be changed freely. The right side is drawn twice, up and down again, to make it
  // thicker, and the left side is treated the same way at the end.
  Canvas->CurrentPen()->SetColor(LightColor);
  Canvas->MovePenTo(xc + b, y0 + (h - 2) * d);
  Canvas->DrawLineTo(xc + b - a, y0);
  Canvas->DrawLineTo(xc + b, y0 + (h - 1) * d);
  // The place of the colour change decides the tone of the base. An ascending mark has its base at
  // the bottom and draws it light with the right side; a descending one has it at the top and
  // draws it dark with the left. Both then look lit from the same direction.
  if (!Ascending) Canvas->CurrentPen()->SetColor(ShadowColor);
  Canvas->DrawLineTo(xc - a, y0 + (h - 1) * d);
  if (Ascending) Canvas->CurrentPen()->SetColor(ShadowColor);
  Canvas->DrawLineTo(xc, y0);
  Canvas->DrawLineTo(xc - a, y0 + (h - w % 2) * d);
}
