// The ultra-flat look (one-pixel frames, hot tracking, faces blended from the highlight colour)
// and the Office-11 look built on it from the shared Office-11 colour table.

#include "toolkit/foundation/kvGeometry.h"
#include "toolkit/foundation/kvLookAndFeelPainters.h"
#include "toolkit/foundation/kvLookAndFeelPaintersShared.h"
#include "toolkit/foundation/qzOffice11.h"
#include "toolkit/foundation/qzThemeManager.h"

// The Office-11 painter takes over the ultra-flat drawing code and mostly replaces the small
// colour and metric methods that this code asks. When you change a colour method here, check which
// inherited paint methods read it, because the effect can show in both looks.
TAVREN_CLASS_IMPL(TkvUltraFlatLookAndFeelPainter)
TAVREN_CLASS_IMPL(TkvOffice11LookAndFeelPainter)

namespace {

// Shrinks R to the area inside a one-pixel frame: (0, 0, 10, 10) becomes (1, 1, 9, 9).
TRect InsetByOne(const TRect& R) { return RectInflated(R, -1, -1); }
// The slot is looked up at each call and not kept here, so a reload of the shared table reaches
// the next paint without any reset in the painters.
TColor O11(Integer Slot) { return Office11Color(Slot); }

// The side left open is the one away from the arrow's origin: "next" has no right line, "previous"
// has no left line. Both looks use this, so their buttons stay open on the same edge.
TkvBorders NavButtonSides(bool IsNext) {
  return IsNext ? TkvBorders{bLeft, bTop, bBottom} : TkvBorders{bTop, bRight, bBottom};
}

// The closing false is the direction flag. Keeping it here means the callers name just a top and a
// bottom colour and can't mix up the orientation.
void PaintVerticalGradient(TkvCanvas* Canvas, const TRect& R, TColor Top, TColor Bottom) {
  PaintGradientRect(Canvas->DCHandle(), R, Top, Bottom, false);
}

}  // namespace

// ---- UltraFlat ----------------------------------------------------------------------------

void TkvUltraFlatLookAndFeelPainter::PaintSchedulerNavButtonFace(TkvCanvas* Canvas, const TRect& R,
                                                                 const TRect& ArrowRect, bool IsNext,
                                                                 TkvButtonState State) {
  // The face covers the whole of R, so it has to come before the frame and the arrow.
  Canvas->FillWithColor(R, clBtnFace);
  // A hot button changes its outline from the dark to the light frame colour, while the face stays
  // clBtnFace in every state.
  Canvas->PaintFrame(R, State == kvbsHot ? LightFrameColor() : DarkFrameColor(), 1, NavButtonSides(IsNext));
  // clDefault leaves the arrow colour to the base rule, except for a pressed button, where
  // ButtonGlyphColor answers clHighlightText.
  PaintSchedulerNavArrow(Canvas, ArrowRect, IsNext, ButtonGlyphColor(State, clDefault));
}

Byte TkvUltraFlatLookAndFeelPainter::PainterStyle() { return kvpsUltraFlat; }
TColor TkvUltraFlatLookAndFeelPainter::DefaultColor42() { return clBtnShadow; }
Integer TkvUltraFlatLookAndFeelPainter::FrameWidth() { return 1; }
void TkvUltraFlatLookAndFeelPainter::PaintFrame(TkvCanvas* Canvas, const TRect& R) { Canvas->PaintFrame(R, clBtnShadow); }
// Must agree with PaintButtonFrame, which draws two nested one-pixel frames for kvbsDefault and a
// single one for the other states.
Integer TkvUltraFlatLookAndFeelPainter::ButtonFrameWidth(TkvButtonState State) { return State == kvbsDefault ? 2 : 1; }

// Normal, default and disabled buttons share the plain face, so those states can be told apart by
// their frame and glyph but not by their fill.
TColor TkvUltraFlatLookAndFeelPainter::ButtonFaceColor(TkvButtonState State) {
  switch (State) {
    case kvbsHot: return PaleHighlightColor();
    case kvbsPressed: return LightHighlightColor();
    default: return clBtnFace;
  }
}

TRect TkvUltraFlatLookAndFeelPainter::ButtonFocusBounds(TkvCanvas*, const TRect& R) {
  // The focus rectangle sits three pixels in from each edge: a 20 by 20 button gives 14 by 14. A
  // button six pixels wide would leave no width at all, and then the full bounds are used instead.
  const TRect inset = RectInflated(R, -3, -3);
  return RectIsVoid(inset) ? R : inset;
}

// The result is a TRect used as four separate thicknesses, not as a position. In a group of three,
// button 0 gets (2, 2, 1, 2), button 1 gets (1, 2, 1, 2) and button 2 gets (1, 2, 2, 2). A 2
// stands where the group's outer frame and the button's own line lie side by side.
TRect TkvUltraFlatLookAndFeelPainter::ButtonGroupFrameWidths(Integer ButtonCount, Integer ButtonIndex) {
  TRect widths = Rect(1, 2, 1, 2);
  if (ButtonIndex == 0)
    widths.Left = 2;
  else if (ButtonIndex == ButtonCount - 1)
    widths.Right = 2;
  return widths;
}

Integer TkvUltraFlatLookAndFeelPainter::ButtonTextIndent() { return 2; }
Integer TkvUltraFlatLookAndFeelPainter::ButtonPressedTextShift() { return 0; }

// A pressed button ignores DefaultColor, since its glyph has to stand out from the highlighted
// face; the other states go to the base rule with DefaultColor passed on.
TColor TkvUltraFlatLookAndFeelPainter::ButtonGlyphColor(TkvButtonState State, TColor DefaultColor) {
  if (State == kvbsPressed) return clHighlightText;
  return TkvCustomLookAndFeelPainter::ButtonGlyphColor(State, DefaultColor);
}

// Each state maps to kvbsNormal, so a glyph drawn by this result doesn't change when the button
// turns hot, pressed or disabled.
TkvButtonState TkvUltraFlatLookAndFeelPainter::GlyphButtonState(TkvButtonState) { return kvbsNormal; }

void TkvUltraFlatLookAndFeelPainter::PaintGroupButton(TkvCanvas* Canvas, const TRect& R, TkvButtonState State,
                                                      Integer ButtonCount, Integer ButtonIndex, TColor FrameColor) {
  const bool first = ButtonIndex == 0, last = ButtonIndex == ButtonCount - 1;
  // Top and bottom give up one pixel to the group's frame, but left and right do so just at the
  // ends of the group. For the first of three buttons, (0, 0, 20, 20) becomes (1, 1, 20, 19).
  TRect b = RectInflatedSides(R, first ? -1 : 0, -1, last ? -1 : 0, -1);
  if (State == kvbsNormal || State == kvbsDisabled) {
    Canvas->PaintFrame(b, FrameColor);
    // The frame now belongs to the button, so the face must shrink to stay inside it: (1, 1, 20,
    // 19) becomes (2, 2, 19, 18).
    b = InsetByOne(b);
  } else {
    // Hot and pressed buttons show the highlight only where they meet their neighbours.
    if (!first) {
      Canvas->FillWithColor(Rect(b.Left, b.Top, b.Left + 1, b.Bottom), HighlightFrameColor());
      // Steps past the line just drawn, otherwise the face fill at the end would cover it.
      ++b.Left;
    }
    if (!last) {
      // Rect excludes its right edge, so this is the last pixel column inside b. For the first of
      // three buttons in (0, 0, 20, 20) the line is column 19 and the face then fills (1, 1, 19,
      // 19).
      Canvas->FillWithColor(Rect(b.Right - 1, b.Top, b.Right, b.Bottom), HighlightFrameColor());
      --b.Right;
    }
  }
  // Both branches have cut b down to what their lines leave free, so one fill serves them both.
  Canvas->FillWithColor(b, ButtonFaceColor(State));
}

void TkvUltraFlatLookAndFeelPainter::PaintButtonFrame(TkvCanvas* Canvas, const TRect& R, TkvButtonState State) {
  switch (State) {
    case kvbsDefault:
      // Two nested one-pixel frames make the thicker outline of the default button;
      // ButtonFrameWidth reports 2 for it.
      Canvas->PaintFrame(R, clWindowFrame);
      Canvas->PaintFrame(InsetByOne(R), clWindowFrame);
      break;
    case kvbsNormal: Canvas->PaintFrame(R, clBtnText); break;
    case kvbsDisabled: Canvas->PaintFrame(R, clBtnShadow); break;
    // Hot and pressed share this frame and differ by the face colour from ButtonFaceColor.
    default: Canvas->PaintFrame(R, clHighlight); break;
  }
}

void TkvUltraFlatLookAndFeelPainter::PaintButtonGroupFrame(TkvCanvas* Canvas, const TRect& R, bool Selected,
                                                           bool Highlighted) {
  // Selected is tested first, so a group that is both selected and highlighted gets the clBtnText
  // frame.
  Canvas->PaintFrame(R, Selected ? clBtnText : Highlighted ? HighlightFrameColor() : clBtnShadow);
}

void TkvUltraFlatLookAndFeelPainter::PaintExpandButton(TkvCanvas* Canvas, const TRect& R, bool Expanded,
                                                       TColor Color) {
  Canvas->PaintFrame(R, clBtnShadow);
  // A caller's own Color replaces the face; clDefault stands for "no colour given" and must be
  // translated before it reaches the fill.
  Canvas->FillWithColor(InsetByOne(R), Color == clDefault ? clBtnFace : Color);
  DrawExpandCross(Canvas, InsetByOne(R), clBtnText, Expanded);
  // Has to stay last: once R is out of the clip region, later background painting can't cover the
  // button, but nothing more can be drawn inside it either.
  Canvas->ClipOutRect(R);
}

// An odd size gives the cross a true centre line: 11 less the one-pixel frame on both sides leaves
// 9, with four pixels on either side of the middle one.
Integer TkvUltraFlatLookAndFeelPainter::ExpandButtonExtent() { return 11; }
bool TkvUltraFlatLookAndFeelPainter::ButtonHotTracks() { return true; }

void TkvUltraFlatLookAndFeelPainter::PaintCheckBoxFrame(TkvCanvas* Canvas, const TRect& R, TkvButtonState State) {
  Canvas->PaintFrame(R, clBtnText);
  // Draws a ring in the face colour, not a fill. The middle of the box is left as it was: in a 13
  // by 13 box the two rings leave a 9 by 9 area untouched.
  Canvas->PaintFrame(InsetByOne(R), CheckBoxFaceColor(State));
}

void TkvUltraFlatLookAndFeelPainter::PaintHeaderSimple(TkvCanvas* Canvas, const TRect& Bounds,
                                                       const TRect& TextAreaBounds, TkvBorders Neighbors,
                                                       TkvBorders Borders, TkvButtonState State, TAlignment AlignHorz,
                                                       TkvVerticalAlignment AlignVert, bool MultiLine,
                                                       bool ShowEndEllipsis, const String& Text, TFont* Font,
                                                       TColor TextColor, TColor BkColor,
                                                       const TkvDrawBackgroundEvent& OnDrawBackground) {
  // The content goes first because it may fill the whole of Bounds, which would cover a frame
  // drawn earlier. The text area is inset by one pixel, as the frame below is, and the last
  // argument asks for the non-plain background.
  PaintContent(Canvas, Bounds, InsetByOne(TextAreaBounds), State, AlignHorz, AlignVert, MultiLine, ShowEndEllipsis, Text,
               Font, TextColor, BkColor, OnDrawBackground, false);
  PaintHeaderFrame(Canvas, InsetByOne(Bounds), Neighbors, Borders);
}

// Neighbors is not used here. The shared lines are settled by the fixed right and bottom sides,
// with left and top added on request.
void TkvUltraFlatLookAndFeelPainter::PaintHeaderFrame(TkvCanvas* Canvas, const TRect& R, TkvBorders,
                                                      TkvBorders Borders) {
  // Right and bottom are drawn even when Borders doesn't name them, so Borders {bTop} gives right,
  // bottom and top. A cell thus closes itself towards the next one, which can leave out its own
  // left or top line.
  TkvBorders sides{bRight, bBottom};
  if (Borders.Contains(bLeft)) sides = sides + TkvBorders{bLeft};
  if (Borders.Contains(bTop)) sides = sides + TkvBorders{bTop};
  Canvas->PaintFrame(R, clBtnText, 1, sides);
}

void TkvUltraFlatLookAndFeelPainter::PaintHeaderSectionFrame(TkvCanvas* Canvas, const TRect& R, TkvBorders Borders,
                                                             TkvButtonState State) {
  // Unlike PaintHeaderFrame, this draws exactly the sides it is given, so an empty set gives no
  // frame.
  Canvas->PaintFrame(R, State == kvbsDisabled ? clBtnShadow : clBlack, 1, Borders);
}

void TkvUltraFlatLookAndFeelPainter::PaintHeaderSectionContent(TkvCanvas* Canvas, const TRect& Bounds,
                                                               const TRect& TextAreaBounds, TkvButtonState State,
                                                               TAlignment AlignHorz, TkvVerticalAlignment AlignVert,
                                                               bool MultiLine, bool ShowEndEllipsis,
                                                               const String& Text, TFont* Font, TColor TextColor,
                                                               TColor BkColor) {
  // Hot, pressed and disabled sections take the button face and ignore BkColor; normal and default
  // ones keep the caller's colour.
  const bool faced = State == kvbsHot || State == kvbsPressed || State == kvbsDisabled;
  Canvas->FillWithColor(Bounds, faced ? ButtonFaceColor(State) : BkColor);
  Canvas->CurrentFont()->SetColor(TextColor);
  // The text stays where it is when pressed: the face colour shows the press.
  PaintHeaderSectionText(Canvas, TextAreaBounds, State, AlignHorz, AlignVert, MultiLine, ShowEndEllipsis, Text, Font,
                         TextColor);
}

void TkvUltraFlatLookAndFeelPainter::PaintSortMark(TkvCanvas* Canvas, const TRect& R, bool Ascending) {
  // The same colour for both edges gives a flat arrow; the Office-11 version passes two tones
  // here.
  DrawSortArrow(Canvas, R, clBtnShadow, clBtnShadow, Ascending);
}

// Leaves out the left and top lines where a neighbour already supplies its right or bottom line,
// so that a shared edge is one pixel and not two. With Neighbors {bLeft} the result is top, right
// and bottom. A neighbour on the right or below changes nothing.
TkvBorders TkvUltraFlatLookAndFeelPainter::HeaderFrameSides(TkvBorders Neighbors) {
  TkvBorders sides = kvAllBorders;
  if (Neighbors.Contains(bLeft)) sides = sides - TkvBorders{bLeft};
  if (Neighbors.Contains(bTop)) sides = sides - TkvBorders{bTop};
  return sides;
}

Integer TkvUltraFlatLookAndFeelPainter::HeaderFrameWidth() { return 1; }
TPoint TkvUltraFlatLookAndFeelPainter::SortMarkExtent() { return {7, 8}; }
// PaintFooterFrame names the same two sides again instead of calling this method, so a change has
// to be made in both places.
TkvBorders TkvUltraFlatLookAndFeelPainter::FooterFrameSides() { return {bRight, bBottom}; }
Integer TkvUltraFlatLookAndFeelPainter::FooterFrameWidth() { return 1; }
Integer TkvUltraFlatLookAndFeelPainter::FooterCellFrameWidth() { return 1; }
Integer TkvUltraFlatLookAndFeelPainter::FooterCellSpacing() { return 2; }

void TkvUltraFlatLookAndFeelPainter::PaintFooterFrame(TkvCanvas* Canvas, const TRect& R) {
  // The colour comes from FooterFrameColor, which the Office-11 look replaces while it keeps this
  // drawing code.
  Canvas->PaintFrame(R, FooterFrameColor(), 1, {bRight, bBottom});
}

void TkvUltraFlatLookAndFeelPainter::PaintFooterCellFrame(TkvCanvas* Canvas, const TRect& R) {
  Canvas->PaintFrame(R, FooterFrameColor());
}

void TkvUltraFlatLookAndFeelPainter::PaintFilterDropDownButton(TkvCanvas* Canvas, const TRect& R,
                                                               TkvButtonState State, bool Active) {
  // Frame, face and arrow colours are each asked from a method by state. That lets the Office-11
  // look reuse this body and change just the answers.
  Canvas->PaintFrame(R, StateFrameColor(State));
  Canvas->FillWithColor(InsetByOne(R), ButtonFaceColor(State));
  // An active filter shows a blue arrow in any state, so it can still be recognised while the
  // button is hot or pressed.
  PaintButtonArrow(Canvas, InsetByOne(R), Active ? clBlue : ButtonGlyphColor(State, clDefault));
}

TPoint TkvUltraFlatLookAndFeelPainter::FilterCloseButtonExtent() {
  const TPoint base = TkvCustomLookAndFeelPainter::FilterCloseButtonExtent();
  // One pixel taller than the base size, taken from the base result so that a change there carries
  // through.
  return {base.X, base.Y + 1};
}

// R is the strip of one side, not the whole tab, which is why it is filled and not framed.
void TkvUltraFlatLookAndFeelPainter::PaintTabFrame(TkvCanvas* Canvas, const TRect& R, TkvBorder Side, TkvBorders,
                                                   bool Vertical) {
  TRect r = R;
  // The far edge is the dark one: the bottom for vertical tabs, the right for horizontal ones.
  const bool dark = Vertical ? Side == bBottom : Side == bRight;
  // The dark right line of a horizontal tab stops one frame width early: a strip (50, 0, 51, 20)
  // is filled down to row 18 and row 19 is left alone.
  if (!Vertical && Side == bRight) r.Bottom -= TabFrameWidth(Vertical);
  Canvas->FillWithColor(r, dark ? DarkFrameColor() : LightFrameColor());
}

void TkvUltraFlatLookAndFeelPainter::PaintTabStrip(TkvCanvas* Canvas, const TRect& R, TkvBorders Borders,
                                                   bool Vertical) {
  Canvas->PaintFrame(R, LightFrameColor(), TabFrameWidth(Vertical), Borders);
}

Integer TkvUltraFlatLookAndFeelPainter::TabFrameWidth(bool) { return 1; }

void TkvUltraFlatLookAndFeelPainter::PaintScrollBarPart(TkvCanvas* Canvas, bool Horizontal, const TRect& R,
                                                        TkvScrollBarPart Part, TkvButtonState State) {
  // A disabled scroll bar has no thumb, so that part is left out and not drawn greyed.
  if (RectIsVoid(R) || (Part == sbpThumbnail && State == kvbsDisabled)) return;
  switch (Part) {
    case sbpPageUp:
    case sbpPageDown:
      // The track knows two looks, pressed or not, so hot and disabled tracks look like normal
      // ones.
      PaintScrollPatternTrack(Canvas, R, State == kvbsPressed);
      break;
    case sbpThumbnail:
      PaintButton(Canvas, R, String(), State, true, clDefault, clDefault, false);
      break;
    case sbpLineUp:
    case sbpLineDown:
      PaintButton(Canvas, R, String(), State, true, clDefault, clDefault, false);
      // Drawn after the button, whose face would otherwise cover it. The same two parts serve both
      // orientations, so the arrow direction needs Horizontal as well as Part.
      PaintScrollArrowGlyph(Canvas, R, State, ScrollArrowDirection(Horizontal, Part));
      break;
    default:
      break;
  }
}

void TkvUltraFlatLookAndFeelPainter::PaintSchedulerNavigatorButton(TkvCanvas* Canvas, const TRect& R,
                                                                   TkvButtonState State) {
  PaintButton(Canvas, R, String(), State, State == kvbsHot || State == kvbsPressed, clDefault, clDefault, false);
}

void TkvUltraFlatLookAndFeelPainter::PaintSchedulerSplitterFrame(TkvCanvas* Canvas, const TRect& R,
                                                                 const TkvViewParams& ViewParams, bool Horizontal) {
  // Both lines get the same colour, which gives a flat splitter. The Office-11 look changes it
  // through its own DefaultColor42.
  PaintSplitterLines(Canvas, R, ViewParams, Horizontal, {{DefaultColor42(), DefaultColor42()}});
}

// Everything except kvbsNormal gets the highlight, and that includes disabled and default.
TColor TkvUltraFlatLookAndFeelPainter::StateFrameColor(TkvButtonState State) {
  return State == kvbsNormal ? clBtnShadow : clHighlight;
}

// The light and dark colours serve the navigation buttons and tabs, the highlight colour the
// button groups. The Office-11 look replaces the light and highlight ones and deliberately keeps
// the dark one from here.
TColor TkvUltraFlatLookAndFeelPainter::LightFrameColor() { return clBtnShadow; }
TColor TkvUltraFlatLookAndFeelPainter::DarkFrameColor() { return clBtnText; }
TColor TkvUltraFlatLookAndFeelPainter::HighlightFrameColor() { return clHighlight; }

// ---- Office11 -----------------------------------------------------------------------------

void TkvOffice11LookAndFeelPainter::PaintContent(TkvCanvas* Canvas, const TRect& R, const TRect& TextRect,
                                                 TkvButtonState State, TAlignment AlignHorz,
                                                 TkvVerticalAlignment AlignVert, bool MultiLine, bool ShowEndEllipsis,
                                                 const String& Text, TFont* Font, TColor TextColor, TColor,
                                                 const TkvDrawBackgroundEvent& OnDrawBackground, bool Plain) {
  // A true answer from the event means it has painted the background itself; the text below is
  // drawn either way.
  if (!OnDrawBackground(Canvas, R)) {
    const bool hot = State == kvbsHot;
    // A hot header uses one colour for both ends, so its gradient comes out flat. Otherwise the
    // shade runs from the blended top colour to the light one.
    const TColor a = hot ? O11(2) : HeaderTopColor(), b = hot ? O11(2) : HeaderLightColor();
    if (Plain) {
      Canvas->FillWithColor(R, a);
    } else {
      Canvas->FillWithColor(Rect(R.Left, R.Top, R.Right, R.Bottom - 3), a);
      // The gradient takes the last four rows and overlaps the fill by one. With R from 0 to 20
      // the fill covers rows 0 to 16 and the gradient rows 16 to 19, starting in the fill colour
      // so that no seam or gap shows.
      PaintVerticalGradient(Canvas, Rect(R.Left, R.Bottom - 4, R.Right, R.Bottom), a, b);
    }
  }
  // The background is ours (or the event's); the base draws only the text over it.
  TkvCustomLookAndFeelPainter::PaintContent(Canvas, R, TextRect, State, AlignHorz, AlignVert, MultiLine,
                                            ShowEndEllipsis, Text, Font, TextColor, clNone, TkvDrawBackgroundEvent(),
                                            Plain);
  // The hot strip comes after the text and appears even when the event painted the background. It
  // is three rows high and reaches outside R by one pixel at the left and one below: with R.Bottom
  // at 20 it covers rows 18 to 20.
  if (State == kvbsHot)
    PaintVerticalGradient(Canvas, Rect(R.Left - 1, R.Bottom - 2, R.Right, R.Bottom + 1), O11(42), O11(43));
}

void TkvOffice11LookAndFeelPainter::PaintSchedulerNavButtonFace(TkvCanvas* Canvas, const TRect& R,
                                                                const TRect& ArrowRect, bool IsNext,
                                                                TkvButtonState State) {
  // Same slots as ButtonFaceColor except for disabled, which stays on slot 0 here and becomes
  // clBtnFace there.
  Canvas->FillWithColor(R, State == kvbsHot ? O11(42) : State == kvbsPressed ? O11(44) : O11(0));
  Canvas->PaintFrame(R, O11(60), 1, NavButtonSides(IsNext));
  PaintSchedulerNavArrow(Canvas, ArrowRect, IsNext, ButtonGlyphColor(State, clDefault));
}

Byte TkvOffice11LookAndFeelPainter::PainterStyle() { return kvpsOffice11; }
TColor TkvOffice11LookAndFeelPainter::DefaultColor13() { return O11(24); }
TColor TkvOffice11LookAndFeelPainter::FilterBoxTextColor() { return O11(28); }
TColor TkvOffice11LookAndFeelPainter::DefaultColor16() { return O11(0); }
// Getters that call another getter tie two colours together on purpose: this one follows
// GroupTextColor, GroupByBoxColor follows GridLineColor, and DefaultColor58 follows
// DefaultColor43. Changing the source changes its followers.
TColor TkvOffice11LookAndFeelPainter::DefaultColor17() { return GroupTextColor(); }
TColor TkvOffice11LookAndFeelPainter::GridLineColor() { return O11(55); }
TColor TkvOffice11LookAndFeelPainter::DefaultColor20() { return O11(2); }
TColor TkvOffice11LookAndFeelPainter::GridDetailsSiteColor() { return O11(58); }
TColor TkvOffice11LookAndFeelPainter::GroupByBoxColor() { return GridLineColor(); }
TColor TkvOffice11LookAndFeelPainter::DefaultColor25() { return HeaderTopColor(); }
TColor TkvOffice11LookAndFeelPainter::DateNavigatorHeaderColor() { return O11(0); }
TColor TkvOffice11LookAndFeelPainter::DateNavigatorSelectionColor() { return O11(59); }
TColor TkvOffice11LookAndFeelPainter::DateNavigatorSelectionTextColor() { return clWindowText; }
// Also read by PaintContentFrame and by the inherited splitter drawing, so a change shows in those
// places too.
TColor TkvOffice11LookAndFeelPainter::DefaultColor42() { return O11(60); }
TColor TkvOffice11LookAndFeelPainter::DefaultColor43() { return O11(61); }
TColor TkvOffice11LookAndFeelPainter::DefaultColor51() { return O11(1); }
TColor TkvOffice11LookAndFeelPainter::DefaultColor53() { return DefaultColor51(); }
TColor TkvOffice11LookAndFeelPainter::DefaultColor56() { return O11(0); }
TColor TkvOffice11LookAndFeelPainter::DefaultColor58() { return DefaultColor43(); }
void TkvOffice11LookAndFeelPainter::PaintFrame(TkvCanvas* Canvas, const TRect& R) { Canvas->PaintFrame(R, O11(57)); }

// A disabled face comes from the system colours and not from the table. Slot 0 serves both normal
// and default buttons.
TColor TkvOffice11LookAndFeelPainter::ButtonFaceColor(TkvButtonState State) {
  switch (State) {
    case kvbsHot: return O11(42);
    case kvbsPressed: return O11(44);
    case kvbsDisabled: return clBtnFace;
    default: return O11(0);
  }
}

TColor TkvOffice11LookAndFeelPainter::ButtonGlyphColor(TkvButtonState State, TColor) {
  // The white-on-highlight glyph is needed just when no Office-11 scheme is in use; with one, a
  // pressed glyph keeps slot 51 like a normal one. The caller's default colour is ignored.
  if (State == kvbsPressed && !Office11SchemeInUse()) return clHighlightText;
  return State == kvbsDisabled ? O11(52) : O11(51);
}

void TkvOffice11LookAndFeelPainter::PaintButtonFrame(TkvCanvas* Canvas, const TRect& R, TkvButtonState State) {
  switch (State) {
    // Keeps the inherited double frame, which the inherited ButtonFrameWidth counts on for this
    // state.
    case kvbsDefault: TkvUltraFlatLookAndFeelPainter::PaintButtonFrame(Canvas, R, State); break;
    case kvbsNormal: Canvas->PaintFrame(R, clBtnText); break;
    case kvbsDisabled: Canvas->PaintFrame(R, O11(52)); break;
    default: Canvas->PaintFrame(R, O11(41)); break;
  }
}

void TkvOffice11LookAndFeelPainter::PaintExpandButton(TkvCanvas* Canvas, const TRect& R, bool Expanded, TColor) {
  TBitmap* glyph = Office11ExpandButtonBitmap(Expanded);
  // Without a glyph nothing is drawn and the background stays as it is.
  if (!glyph || glyph->GetEmpty()) return;
  // The corners blend with what lies under the button, so the glyph looks rounded on any background.
  TCanvas* pixels = glyph->GetCanvas();
  // Taken from the width but used for rows as well, so the glyph has to be square.
  const Integer last = glyph->GetWidth() - 1;
  // Reads the target canvas before the glyph is drawn there. The corners are written into the
  // bitmap itself, so they must be set again at each paint, or they would keep the background of
  // the button painted before.
  pixels->SetPixel(0, 0, ColorMix(O11(kOffice11FixedColor1), Canvas->GetCanvas()->GetPixel(R.Left, R.Top), 25));
  // One sample from the bottom right of the target serves the other three corners; the top-left
  // corner has its own sample and its own base colour.
  const TColor corner = ColorMix(O11(kOffice11FixedColor2), Canvas->GetCanvas()->GetPixel(R.Right - 1, R.Bottom - 1), 25);
  pixels->SetPixel(last, last, corner);
  pixels->SetPixel(0, last, corner);
  pixels->SetPixel(last, 0, corner);
  Canvas->DrawGraphic(R.Left, R.Top, glyph);
}

// The corner blend reads what is already on the canvas, so the background has to be there before
// the button. This painter also doesn't clip the button out afterwards, as the ultra-flat one
// does.
bool TkvOffice11LookAndFeelPainter::ExpandButtonPaintedFirst() { return false; }

void TkvOffice11LookAndFeelPainter::PaintSmallExpandButton(TkvCanvas* Canvas, const TRect& R, bool Expanded, TColor,
                                                           TColor Color) {
  // Small buttons use the same bitmap and size as the normal ones. Color is handed on but
  // PaintExpandButton ignores it.
  PaintExpandButton(Canvas, R, Expanded, Color);
}

Integer TkvOffice11LookAndFeelPainter::ExpandButtonExtent() { return 11; }
Integer TkvOffice11LookAndFeelPainter::SmallExpandButtonExtent() { return ExpandButtonExtent(); }

TColor TkvOffice11LookAndFeelPainter::CheckBoxFaceColor(TkvButtonState State) {
  // Feeds the inner ring of the inherited PaintCheckBoxFrame: normal and default boxes look like
  // an edit field, while a hot one takes slot 42 and a pressed one slot 44.
  return State == kvbsDefault || State == kvbsNormal ? clWindow : ButtonFaceColor(State);
}

void TkvOffice11LookAndFeelPainter::PaintFilterDropDownButton(TkvCanvas* Canvas, const TRect& R,
                                                              TkvButtonState State, bool Active) {
  // The inherited body picks up this class's colours: a hot button gets a slot 41 frame, a slot 42
  // face and a slot 51 arrow, which turns blue when the filter is active.
  TkvUltraFlatLookAndFeelPainter::PaintFilterDropDownButton(Canvas, R, State, Active);
}

void TkvOffice11LookAndFeelPainter::PaintHeader(TkvCanvas* Canvas, const TRect& Bounds, const TRect& TextAreaBounds,
                                                TkvBorders Neighbors, TkvBorders Borders, TkvButtonState State,
                                                TAlignment AlignHorz, TkvVerticalAlignment AlignVert, bool MultiLine,
                                                bool ShowEndEllipsis, const String& Text, TFont* Font,
                                                TColor TextColor, TColor BkColor, const TkvDrawBackgroundEvent&,
                                                bool Rightmost, Integer) {
  // The Office-11 header always draws its own gradient: the background event is not offered.
  TkvCustomLookAndFeelPainter::PaintHeader(Canvas, Bounds, TextAreaBounds, Neighbors, Borders, State, AlignHorz,
                                           AlignVert, MultiLine, ShowEndEllipsis, Text, Font, TextColor, BkColor,
                                           TkvDrawBackgroundEvent(), Rightmost, 0);
}

void TkvOffice11LookAndFeelPainter::PaintHeaderFrame(TkvCanvas* Canvas, const TRect& R, TkvBorders Neighbors,
                                                     TkvBorders Borders) {
  const TColor t = HeaderTopColor(), l = HeaderLightColor(), d = HeaderDarkColor(), s = HeaderSeparatorColor();
  // Paints a line one pixel wide; To is excluded, as in any TRect.
  auto column = [&](Integer X, Integer From, Integer To, TColor Color) {
    Canvas->FillWithColor(Rect(X, From, X + 1, To), Color);
  };
  // The two rows come first, and the side lines then work between or over their ends.
  if (Borders.Contains(bTop)) Canvas->FillWithColor(Rect(R.Left, R.Top, R.Right, R.Top + 1), t);
  if (Borders.Contains(bBottom)) Canvas->FillWithColor(Rect(R.Left, R.Bottom - 1, R.Right, R.Bottom), d);
  if (Borders.Contains(bLeft)) {
    Canvas->WritePixel(R.Left, R.Top + 1, t);
    // Next to a neighbour the separator is kept short and its lower end fades into the background.
    // In a header from row 0 to 20 it covers rows 2 to 16, row 17 is a blend and row 18 the light
    // colour.
    if (Neighbors.Contains(bLeft)) {
      Canvas->WritePixel(R.Left, R.Top + 2, t);
      Canvas->WritePixel(R.Left, R.Bottom - 3, ColorMix(t, l, 25));
      Canvas->WritePixel(R.Left, R.Bottom - 2, l);
      column(R.Left, R.Top + 2, R.Bottom - 3, s);
    } else {
      Canvas->WritePixel(R.Left, R.Bottom - 2, l);
      // Without a neighbour the line is longer: rows 1 to 17 in the same 20-row header.
      column(R.Left, R.Top + 1, R.Bottom - 2, s);
    }
  }
  if (Borders.Contains(bRight)) {
    const Integer x = R.Right - 1;
    // Mirrors the left side with the dark colour over the same rows, so the dark line of one
    // header and the separator line of the next stand side by side as one etched groove.
    if (Neighbors.Contains(bRight)) {
      Canvas->WritePixel(x, R.Top + 1, t);
      Canvas->WritePixel(x, R.Top + 2, t);
      Canvas->WritePixel(x, R.Bottom - 3, ColorMix(t, l, 25));
      Canvas->WritePixel(x, R.Bottom - 2, l);
      column(x, R.Top + 2, R.Bottom - 3, d);
    } else {
      // At an outer edge the ends are half-blends with the dark line, which softens the corners:
      // row 0 and row 18 in a 20-row header, with solid dark between them.
      Canvas->WritePixel(x, R.Top, ColorMix(t, d, 50));
      Canvas->WritePixel(x, R.Bottom - 2, ColorMix(l, d, 50));
      column(x, R.Top + 1, R.Bottom - 2, d);
    }
  }
}

void TkvOffice11LookAndFeelPainter::PaintHeaderSection(TkvCanvas* Canvas, const TRect& Bounds,
                                                       const TRect& TextAreaBounds, TkvBorders Neighbors,
                                                       TkvBorders Borders, TkvButtonState State, TAlignment AlignHorz,
                                                       TkvVerticalAlignment AlignVert, bool MultiLine,
                                                       bool ShowEndEllipsis, const String& Text, TFont* Font,
                                                       TColor TextColor, TColor BkColor) {
  PaintHeader(Canvas, Bounds, TextAreaBounds, Neighbors, Borders, State, AlignHorz, AlignVert, MultiLine,
              ShowEndEllipsis, Text, Font, TextColor, BkColor, TkvDrawBackgroundEvent(), false, 0);
  // The pressed look lies over the finished header, so it has to follow the full paint.
  if (State == kvbsPressed) PaintHeaderPressed(Canvas, Bounds);
}

void TkvOffice11LookAndFeelPainter::PaintSortMark(TkvCanvas* Canvas, const TRect& R, bool Ascending) {
  // Dark and separator colours on opposite edges give the arrow the same etched look as the lines
  // between headers.
  DrawSortArrow(Canvas, R, HeaderDarkColor(), HeaderSeparatorColor(), Ascending);
}

// Neighbours don't remove sides here, because PaintHeaderFrame needs to draw both edges and
// chooses the shorter line for a shared one itself.
TkvBorders TkvOffice11LookAndFeelPainter::HeaderFrameSides(TkvBorders) { return kvAllBorders; }
Integer TkvOffice11LookAndFeelPainter::HeaderFrameWidth() { return 1; }
bool TkvOffice11LookAndFeelPainter::HeaderFlag126() { return true; }
// This is how the inherited footer frame and footer cell frame get their Office-11 colour.
TColor TkvOffice11LookAndFeelPainter::FooterFrameColor() { return HeaderDarkColor(); }

void TkvOffice11LookAndFeelPainter::PaintScrollBarPart(TkvCanvas* Canvas, bool Horizontal, const TRect& R,
                                                       TkvScrollBarPart Part, TkvButtonState State) {
  // Asked at each paint, so switching themes on or off takes effect at the next one. The
  // ultra-flat scroll bar code is bypassed in both cases.
  if (ThemesAvailableFor(ThemedKindBit(totScrollBar)))
    PainterClassOf<TkvWinXPLookAndFeelPainter>()->PaintScrollBarPart(Canvas, Horizontal, R, Part, State);
  else
    PainterClassOf<TkvStandardLookAndFeelPainter>()->PaintScrollBarPart(Canvas, Horizontal, R, Part, State);
}

void TkvOffice11LookAndFeelPainter::PaintSizeGrip(TkvCanvas* Canvas, const TRect& R, TColor BkColor) {
  // The grip is drawn over this fill, so the order matters.
  Canvas->FillWithColor(R, BkColor);
  Office11PaintSizeGrip(Canvas->DCHandle(), R, clDefault, clDefault);
}

void TkvOffice11LookAndFeelPainter::PaintMonthHeader(TkvCanvas* Canvas, const TRect& R, const String& Text,
                                                     TkvBorders, const TkvViewParams& ViewParams, Integer Arrows,
                                                     Integer ArrowIndent,
                                                     const TkvDrawBackgroundEvent& OnDrawBackground) {
  const TRect b = InsetByOne(R);
  // The event is offered the inset area, not R. The fallback passes an empty side set, which
  // leaves a plain fill without frame lines.
  if (!OnDrawBackground(Canvas, b)) Canvas->PaintFramedFill(b, ViewParams, TkvBorders{}, clDefault, 0, false);
  if (!Text.empty()) {
    // A clear brush keeps the text from painting a box over the background, which may be the
    // event's own drawing.
    Canvas->CurrentBrush()->SetStyle(bsClear);
    // Without a font in ViewParams the canvas keeps the one it has.
    if (ViewParams.Font) Canvas->AssignFont(ViewParams.Font);
    Canvas->CurrentFont()->SetColor(ViewParams.TextColor);
    Canvas->PaintText(Text, b, ktfAlignHCenter | ktfAlignVCenter | ktfSingleLine);
    // The canvas is shared with later drawing, which would get hollow fills if the brush stayed
    // clear.
    Canvas->CurrentBrush()->SetStyle(bsSolid);
  }
  // Placed by the full R, not the inset area, and drawn even when there is no text.
  PaintMonthNavArrows(Canvas, R, Arrows, ArrowIndent, clWindowText);
}

void TkvOffice11LookAndFeelPainter::PaintContentFrame(TkvCanvas* Canvas, const TRect& R) {
  Canvas->PaintFrame(R, DefaultColor42());
}

void TkvOffice11LookAndFeelPainter::PaintSchedulerNavigatorButton(TkvCanvas* Canvas, const TRect& R,
                                                                  TkvButtonState State) {
  PainterClassOf<TkvWinXPLookAndFeelPainter>()->PaintSchedulerNavigatorButton(Canvas, R, State);
}

void TkvOffice11LookAndFeelPainter::PaintPanelBackground(TkvCanvas* Canvas, TControl* Control, const TRect& Bounds,
                                                         TColor ColorFrom, TColor ColorTo) {
  // ColorFrom decides first: clDefault shows the parent through the panel, whatever ColorTo says.
  // A default ColorTo alone means a solid fill, and two real colours give a gradient.
  if (ColorFrom == clDefault)
    CopyParentImage(Control, Canvas, Bounds, true);
  else if (ColorTo == clDefault)
    Canvas->FillWithColor(Bounds, ColorFrom);
  else
    PaintVerticalGradient(Canvas, Bounds, ColorFrom, ColorTo);
}

TColor TkvOffice11LookAndFeelPainter::StateFrameColor(TkvButtonState State) {
  // Disabled and default frames count as highlighted here too, as in the ultra-flat rule.
  return State == kvbsNormal ? HeaderDarkColor() : O11(41);
}

TColor TkvOffice11LookAndFeelPainter::LightFrameColor() { return HeaderDarkColor(); }
TColor TkvOffice11LookAndFeelPainter::DarkFrameColor() { return TkvUltraFlatLookAndFeelPainter::DarkFrameColor(); }
TColor TkvOffice11LookAndFeelPainter::HighlightFrameColor() { return O11(41); }
TColor TkvOffice11LookAndFeelPainter::HeaderLightColor() { return O11(3); }
TColor TkvOffice11LookAndFeelPainter::HeaderDarkColor() { return O11(20); }
TColor TkvOffice11LookAndFeelPainter::HeaderSeparatorColor() { return O11(21); }
// Halfway between the two table colours. PaintContent shades from this towards slot 3, so the step
// stays gentle, and it vanishes if both slots hold the same colour.
TColor TkvOffice11LookAndFeelPainter::HeaderTopColor() { return ColorMix(O11(2), O11(3), 50); }
