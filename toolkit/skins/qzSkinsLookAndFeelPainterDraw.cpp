// The skin painter's drawing operations: each draws the bound skin element, or leaves the work to
// the Office-11 painter when the skin lacks it.

#include <cmath>
#include <memory>
#include <numbers>

#include "gdi/Gdi.h"
#include "rtl/DateUtils.h"
#include "toolkit/foundation/kvGeometry.h"
#include "toolkit/skins/qzSkinsLookAndFeelPainter.h"

namespace {

// Used for the tip pixel and for the pen while a hand's outline is recorded. The hand's body is
// filled with the brush, so this colour does not show there.
constexpr TColor kClockMark = static_cast<TColor>(0x808000);

// Intersects with the clip already set, so an outer clip stays in force. Nothing is undone here:
// callers put PushClip before it and PopClip after their drawing.
void NarrowClip(TkvCanvas* Canvas, const TRect& R) {
  Canvas->ApplyClipRegion(new TkvRegion(R), roIntersect, true, true);
}

// With the default rounding mode a half goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes
// 4.
TPoint Rounded(Double X, Double Y) {
  return TPoint{static_cast<Integer>(std::nearbyint(X)), static_cast<Integer>(std::nearbyint(Y))};
}

// A filled quadrilateral hand: tip, side, tail, other side; the tip pixel is marked first.
void PaintClockHand(TCanvas* Canvas, const TPoint& C, TColor Color, Double A, Double TipX, Double TipY, Double TailX,
                    Double TailY, Double Width) {
  constexpr Double pi = std::numbers::pi;
  // A is in radians from the three o'clock direction and grows clockwise, because Y grows
  // downwards on the canvas. The separate X and Y lengths make the tip follow an ellipse when the
  // face is not square.
  const TPoint tip = Rounded(C.X + TipX * std::cos(A), C.Y + TipY * std::sin(A));
  // The two side points lie a quarter turn to either side of the hand at half its width, so a
  // width of 9 puts them 4.5 pixels from the centre before rounding.
  const TPoint side = Rounded(C.X + Width / 2 * std::cos(A + pi / 2), C.Y + Width / 2 * std::sin(A + pi / 2));
  // Adding pi turns the direction round, so the tail sticks out behind the centre.
  const TPoint tail = Rounded(C.X + TailX * std::cos(A + pi), C.Y + TailY * std::sin(A + pi));
  const TPoint other =
      Rounded(C.X + Width / 2 * std::cos(A + 3 * pi / 2), C.Y + Width / 2 * std::sin(A + 3 * pi / 2));
  HDC dc = Canvas->GetHandle();
  Canvas->GetBrush()->SetColor(Color);
  // From here to EndPath the lines are recorded as an outline instead of being drawn. The last
  // LineTo returns to the tip, which closes the shape.
  BeginPath(dc);
  Canvas->SetPixel(tip.X, tip.Y, kClockMark);
  Canvas->GetPen()->SetColor(kClockMark);
  Canvas->MoveTo(tip.X, tip.Y);
  Canvas->LineTo(side.X, side.Y);
  Canvas->LineTo(tail.X, tail.Y);
  Canvas->LineTo(other.X, other.Y);
  Canvas->LineTo(tip.X, tip.Y);
  EndPath(dc);
  // Fills the recorded shape with the current brush, which is why the brush colour is set
  // beforehand, and uses the path up, so the next hand starts with a new one.
  FillPath(dc);
}

// Draws hour, minute and second hand in that order, so the later ones lie on top where they cross
// near the centre.
void PaintClockHands(TCanvas* Canvas, const TRect& R, TDateTime Time, TColor Color) {
  constexpr Double pi = std::numbers::pi;
  const TPoint c{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
  // Half the size less a margin of 2 pixels: a face 100 wide gives hx = 48, and the hour hand's
  // tip then reaches 0.75 * 48 = 36 pixels from the centre.
  const Double hx = R.Width() / 2.0 - 2, hy = R.Height() / 2.0 - 2;
  Word h = 0, m = 0, s = 0, ms = 0;
  // The milliseconds are decoded but not used, so the second hand moves in whole seconds.
  DecodeTime(Time, h, m, s, ms);
  // Angle zero points to three o'clock, hence the 10800 seconds (three hours) taken off; 43200
  // seconds are one full turn. At 6:00 this gives (21600 - 10800) * 2 * pi / 43200 = pi / 2,
  // straight down. The remainder by 12 makes 18:00 the same, and minutes and seconds move the hand
  // on between the hours.
  PaintClockHand(Canvas, c, Color, ((h % 12) * 3600 + m * 60 + s - 10800) * 2 * pi / 43200, 0.75 * hx, 0.75 * hy,
                 0.15 * hx, 0.15 * hy, 9);
  // The same scheme with 3600 seconds to a turn and 900, a quarter of an hour, taken off: at half
  // past, (1800 - 900) * 2 * pi / 3600 is again pi / 2.
  PaintClockHand(Canvas, c, Color, (m * 60 + s - 900) * 2 * pi / 3600, 0.85 * hx, 0.85 * hy, 0.2 * hx, 0.2 * hy, 7);
  // Fifteen seconds are a quarter turn, so second 0 gives -pi / 2, straight up.
  const Double a = (s - 15) * 2 * pi / 60;
  Canvas->GetPen()->SetColor(Color);
  Canvas->MoveTo(c.X, c.Y);
  const TPoint end = Rounded(c.X + 0.9 * hx * std::cos(a), c.Y + 0.9 * hy * std::sin(a));
  Canvas->LineTo(end.X, end.Y);
}

}  // namespace

// Puts out the text alone. The content rectangle, the state, the background colour and the
// background event are ignored, so callers must have drawn the area first and must place the text
// through TextRect.
void TqzSkinLookAndFeelPainter::PaintContent(TkvCanvas* Canvas, const TRect&, const TRect& TextRect, TkvButtonState,
                                             TAlignment AlignHorz, TkvVerticalAlignment AlignVert, bool MultiLine,
                                             bool ShowEndEllipsis, const String& Text, TFont* Font, TColor TextColor,
                                             TColor, const TkvDrawBackgroundEvent&, bool) {
  // The element under the content has drawn the background.
  if (Text.empty()) return;
  // A clear brush keeps the text from painting a box over the skin image. The style is set to
  // solid again at the end rather than to what it was on entry.
  Canvas->CurrentBrush()->SetStyle(bsClear);
  // Without a font the canvas keeps its current one, but its colour is changed all the same.
  if (Font) Canvas->AssignFont(Font);
  Canvas->CurrentFont()->SetColor(TextColor);
  Canvas->PaintText(Text, TextRect, TextFlagsFor(AlignHorz, AlignVert, MultiLine, ShowEndEllipsis), true);
  Canvas->CurrentBrush()->SetStyle(bsSolid);
}

void TqzSkinLookAndFeelPainter::PaintSchedulerNavButtonFace(TkvCanvas* Canvas, const TRect& R,
                                                            const TRect& ArrowRect, bool IsNext,
                                                            TkvButtonState State) {
  TqzSkinElement* button = Bound(IsNext ? seSchedulerNavButtonNext : seSchedulerNavButtonPrev);
  if (!button) {
    inherited::PaintSchedulerNavButtonFace(Canvas, R, ArrowRect, IsNext, State);
    return;
  }
  const TqzSkinElementState state = SkinElementStateOf(State);
  // Everything up to PopClip is limited to R; the push must come first so that the caller's clip
  // returns afterwards.
  Canvas->PushClip();
  NarrowClip(Canvas, R);
  // The button's open side lies outside the clip, so that only its closed edges show.
  button->Draw(Canvas->DCHandle(), RectInflatedSides(R, IsNext ? 0 : 1, 0, IsNext ? 1 : 0, 0), 0, state);
  // Drawn after the face so that it lies on top, and in the same state. The answer is not needed,
  // as a missing arrow has no fallback of its own.
  DrawBound(Canvas, IsNext ? seSchedulerNavButtonNextArrow : seSchedulerNavButtonPrevArrow, ArrowRect, 0, state);
  Canvas->PopClip();
}

void TqzSkinLookAndFeelPainter::PaintFrame(TkvCanvas* Canvas, const TRect& R) {
  TqzSkinLookAndFeelPainterInfo* info = PainterInfo();
  // Nil has two sources here, no information object or no such colour in the skin, and both lead
  // to the inherited frame.
  TqzSkinColor* color = info ? info->SkinColor(scContainerBorderColor) : nullptr;
  if (color)
    Canvas->PaintFrame(R, color->GetValue());
  else
    inherited::PaintFrame(Canvas, R);
}

// On the skin route DrawFrame and Color play no part: the element brings its own frame and fill,
// and the caption is laid over it.
void TqzSkinLookAndFeelPainter::PaintButton(TkvCanvas* Canvas, const TRect& R, const String& Caption,
                                            TkvButtonState State, bool DrawFrame, TColor Color, TColor TextColor,
                                            bool WordWrap) {
  TqzSkinElement* button = Bound(seCommonButton);
  if (!button) {
    inherited::PaintButton(Canvas, R, Caption, State, DrawFrame, Color, TextColor, WordWrap);
    return;
  }
  button->Draw(Canvas->DCHandle(), R, 0, SkinElementStateOf(State));
  // The caption is laid out inside the element's content margins, not in the whole of R, so it
  // keeps clear of the skinned edge.
  TRect text = RectInsideMargins(R, button->GetContentOffset()->RectRef());
  // clDefault means the caller has no wish of its own, and the skin's colour for this state is
  // taken. A real colour is used as given, also for a disabled button.
  Canvas->CurrentFont()->SetColor(TextColor == clDefault ? ButtonGlyphColor(State, clDefault) : TextColor);
  Canvas->CurrentBrush()->SetStyle(bsClear);
  // Text centres on whole pixels in low buttons.
  if (text.Height() % 2 != 0) --text.Bottom;
  // A low text area gets its top raised by one pixel. A height of 17 was cut to 16 by the line
  // before and becomes 17 again, one pixel higher up; a height of 21 was cut to 20 and stays so.
  if (text.Height() < 18) --text.Top;
  // The text moves by the same distance to the right and down, so it follows the pressed face.
  // This comes after the height corrections, which would otherwise work on a moved rectangle.
  if (State == kvbsPressed) {
    const Integer shift = ButtonPressedTextShift();
    text = RectShifted(text, shift, shift);
  }
  // An empty caption leaves just the face. ktfShowPrefix makes an ampersand mark the access key
  // instead of being shown.
  if (!Caption.empty()) {
    Canvas->PaintText(Caption, text,
                      ktfAlignHCenter | ktfAlignVCenter | ktfShowPrefix | (WordWrap ? ktfWordBreak : ktfSingleLine),
                      State != kvbsDisabled);
  }
  Canvas->CurrentBrush()->SetStyle(bsSolid);
}

// Kind 2 is the plain editor button: its face with the glyph that belongs to the same element.
void TqzSkinLookAndFeelPainter::PaintGroupButton(TkvCanvas* Canvas, const TRect& R, TkvButtonState State, Integer,
                                                 Integer, TColor) {
  PaintEditButton(Canvas, R, 2, State);
}

void TqzSkinLookAndFeelPainter::PaintButtonGroupFrame(TkvCanvas*, const TRect&, bool, bool) {}

// Image 1 shows the expanded state and image 0 the collapsed one. Color matters to the inherited
// painter alone.
void TqzSkinLookAndFeelPainter::PaintExpandButton(TkvCanvas* Canvas, const TRect& R, bool Expanded, TColor Color) {
  if (!DrawBound(Canvas, seGridPlusMinus, R, Expanded ? 1 : 0, esNormal))
    inherited::PaintExpandButton(Canvas, R, Expanded, Color);
}

// Uses the same element as the large button, scaled to whatever R the caller gives, so one image
// serves both sizes.
void TqzSkinLookAndFeelPainter::PaintSmallExpandButton(TkvCanvas* Canvas, const TRect& R, bool Expanded,
                                                       TColor BorderColor, TColor Color) {
  if (!DrawBound(Canvas, seGridPlusMinus, R, Expanded ? 1 : 0, esNormal))
    inherited::PaintSmallExpandButton(Canvas, R, Expanded, BorderColor, Color);
}

void TqzSkinLookAndFeelPainter::PaintCheckBox(TkvCanvas* Canvas, const TRect& R, TkvButtonState State,
                                              TkvCheckBoxState CheckState) {
  // The image follows the check state and the element state follows the button state, so a
  // disabled grayed box is image 2 in the disabled state. A check state other than checked or
  // grayed counts as unchecked.
  const Integer index = CheckState == cbsChecked ? 1 : CheckState == cbsGrayed ? 2 : 0;
  if (!DrawBound(Canvas, seEditorsCheckbox, R, index, SkinElementStateOf(State)))
    inherited::PaintCheckBox(Canvas, R, State, CheckState);
}

void TqzSkinLookAndFeelPainter::PaintRadioButton(TkvCanvas* Canvas, Integer X, Integer Y, TkvButtonState State,
                                                 bool Checked, bool Focused, TColor BkColor, bool Highlighted) {
  TqzSkinElement* radio = Bound(seEditorsRadioButton);
  if (!radio) {
    inherited::PaintRadioButton(Canvas, X, Y, State, Checked, Focused, BkColor, Highlighted);
    return;
  }
  // The caller passes a point rather than a rectangle, so the extent has to come from the element.
  const TSize size = radio->Size();
  const TRect r = Bounds(X, Y, size.cx, size.cy);
  // The fill must come before the image, which would otherwise be painted over.
  if (BkColor != clDefault) Canvas->FillWithColor(r, BkColor);
  radio->Draw(Canvas->DCHandle(), r, Checked ? 1 : 0, SkinElementStateOf(State));
}

void TqzSkinLookAndFeelPainter::PaintHeader(TkvCanvas* Canvas, const TRect& Bounds, const TRect& TextAreaBounds,
                                            TkvBorders Neighbors, TkvBorders Borders, TkvButtonState State,
                                            TAlignment AlignHorz, TkvVerticalAlignment AlignVert, bool MultiLine,
                                            bool ShowEndEllipsis, const String& Text, TFont* Font, TColor TextColor,
                                            TColor BkColor, const TkvDrawBackgroundEvent& OnDrawBackground,
                                            bool Rightmost, Integer Reserved) {
  // A skin that binds the plain header but not the special one falls back to the inherited painter
  // for a special header, not to the plain element.
  TqzSkinElement* header = Bound(Reserved != 0 ? seCommonHeaderSpecial : seCommonHeader);
  if (!header) {
    inherited::PaintHeader(Canvas, Bounds, TextAreaBounds, Neighbors, Borders, State, AlignHorz, AlignVert, MultiLine,
                           ShowEndEllipsis, Text, Font, TextColor, BkColor, OnDrawBackground, Rightmost, Reserved);
    return;
  }
  // Sides without a border are drawn outside the clip, so neighbouring headers share one line.
  const TRect drawn = RectInflatedSides(Bounds, Borders.Contains(bLeft) ? 0 : 1, Borders.Contains(bTop) ? 0 : 1,
                                        Borders.Contains(bRight) ? 0 : 1, Borders.Contains(bBottom) ? 0 : 1);
  // With Bounds from 10 to 60 and no left border, the element is drawn from 9, and the clip then
  // cuts off column 9 with the edge in it. Without the clip that edge would land on the
  // neighbouring header.
  Canvas->PushClip();
  NarrowClip(Canvas, Bounds);
  header->Draw(Canvas->DCHandle(), drawn, 0, SkinElementStateOf(State));
  // The text is painted while the clip is still narrowed, so a long caption cannot run into the
  // next header. Its place comes from TextAreaBounds, as PaintContent does not look at the content
  // rectangle.
  PaintContent(Canvas, HeaderContentBounds(Bounds, Borders), TextAreaBounds, State, AlignHorz, AlignVert, MultiLine,
               ShowEndEllipsis, Text, Font, TextColor, BkColor, OnDrawBackground, false);
  Canvas->PopClip();
}

void TqzSkinLookAndFeelPainter::PaintHeaderSimple(TkvCanvas* Canvas, const TRect& Bounds, const TRect& TextAreaBounds,
                                                  TkvBorders Neighbors, TkvBorders Borders, TkvButtonState State,
                                                  TAlignment AlignHorz, TkvVerticalAlignment AlignVert,
                                                  bool MultiLine, bool ShowEndEllipsis, const String& Text,
                                                  TFont* Font, TColor TextColor, TColor BkColor,
                                                  const TkvDrawBackgroundEvent& OnDrawBackground) {
  // Passing 0 as the last argument selects the plain header element.
  PaintHeader(Canvas, Bounds, TextAreaBounds, Neighbors, Borders, State, AlignHorz, AlignVert, MultiLine,
              ShowEndEllipsis, Text, Font, TextColor, BkColor, OnDrawBackground, false, 0);
}

void TqzSkinLookAndFeelPainter::PaintHeaderSeparator(TkvCanvas* Canvas, const TRect& Bounds, Integer IndentSize,
                                                     TColor Color, const TkvViewParams& ViewParams) {
  TqzSkinLookAndFeelPainterInfo* info = PainterInfo();
  // Looks for a colour rather than an element, so the separator is a flat fill. Negative inflation
  // shrinks the rectangle: Bounds from 0 to 100 with an indent of 8 are filled from 8 to 92.
  TqzSkinColor* color = info ? info->SkinColor(scHeaderBackgroundColor) : nullptr;
  if (color)
    Canvas->FillWithColor(RectInflatedSides(Bounds, -IndentSize, 0, -IndentSize, 0), color->GetValue());
  else
    inherited::PaintHeaderSeparator(Canvas, Bounds, IndentSize, Color, ViewParams);
}

// When the group panel element is bound it covers R by itself, and the transparency flag, colour
// and bitmap are not consulted.
void TqzSkinLookAndFeelPainter::PaintBackgroundArea(TkvCanvas* Canvas, const TRect& R, bool Transparent,
                                                    TColor BkColor, TBitmap* BkBitmap) {
  if (!DrawBound(Canvas, seGridGridGroupPanel, R, 0, esNormal))
    inherited::PaintBackgroundArea(Canvas, R, Transparent, BkColor, BkBitmap);
}

void TqzSkinLookAndFeelPainter::PaintFooterCell(TkvCanvas* Canvas, const TRect& Bounds, TAlignment AlignHorz,
                                                TkvVerticalAlignment AlignVert, bool MultiLine, const String& Text,
                                                TFont* Font, TColor TextColor, TColor BkColor,
                                                const TkvDrawBackgroundEvent& OnDrawBackground) {
  if (!DrawBound(Canvas, seGridFooterCell, Bounds, 0, esNormal)) {
    inherited::PaintFooterCell(Canvas, Bounds, AlignHorz, AlignVert, MultiLine, Text, Font, TextColor, BkColor,
                               OnDrawBackground);
    return;
  }
  // Must follow the element, since PaintContent adds text but no background.
  PaintContent(Canvas, FooterCellContentBounds(Bounds), FooterCellTextBounds(Bounds), kvbsDefault, AlignHorz,
               AlignVert, MultiLine, false, Text, Font, TextColor, BkColor, OnDrawBackground, true);
  // Keeps the finished cell from being painted over by what is drawn around it later. There is no
  // PushClip here on purpose of that effect: a PopClip would make the cell paintable again at
  // once.
  Canvas->ClipOutRect(Bounds);
}

// Shows just the border bands of the footer panel. With R from 0,0 to 100,20 and offsets of 2, the
// area 0,0 to 98,18 is cut out, and what remains are a band left of R from -2 to 0, one at the
// right from 98 to 100 and one at the bottom from 18 to 20.
void TqzSkinLookAndFeelPainter::PaintFooterFrame(TkvCanvas* Canvas, const TRect& R) {
  TqzSkinElement* panel = Bound(seGridFooterPanel);
  if (!panel) {
    inherited::PaintFooterFrame(Canvas, R);
    return;
  }
  const TRect& o = panel->GetContentOffset()->RectRef();
  Canvas->PushClip();
  Canvas->ClipOutRect(Rect(R.Left, R.Top, R.Right - o.Right, R.Bottom - o.Bottom));
  // The element is drawn from one row above R; cutting that row out over the width of R keeps its
  // top line from showing there.
  Canvas->ClipOutRect(Rect(R.Left, R.Top - 1, R.Right, R.Top));
  panel->Draw(Canvas->DCHandle(), Rect(R.Left - o.Left, R.Top - 1, R.Right, R.Bottom), 0, esNormal);
  Canvas->PopClip();
}

// Draws the panel larger than R, so that its side and bottom borders fall outside and R shows the
// inside. With offsets of 2, R from 0,0 to 100,20 becomes -2,-1 to 102,22; at the top a fixed
// single row is used instead of the offset. No clip is set, so the surplus is held back only by
// the caller's clip.
void TqzSkinLookAndFeelPainter::PaintFooterContent(TkvCanvas* Canvas, const TRect& R, const TkvViewParams& ViewParams) {
  TqzSkinElement* panel = Bound(seGridFooterPanel);
  if (!panel || (ViewParams.Bitmap && !ViewParams.Bitmap->GetEmpty())) {
    inherited::PaintFooterContent(Canvas, R, ViewParams);
    return;
  }
  const TRect& o = panel->GetContentOffset()->RectRef();
  panel->Draw(Canvas->DCHandle(), Rect(R.Left - o.Left, R.Top - 1, R.Right + o.Right, R.Bottom + o.Bottom), 0,
              esNormal);
}

void TqzSkinLookAndFeelPainter::PaintFilterCloseButton(TkvCanvas* Canvas, const TRect& R, TkvButtonState State) {
  if (!DrawBound(Canvas, seEditorsCloseButton, R, 0, SkinElementStateOf(State)))
    inherited::PaintFilterCloseButton(Canvas, R, State);
}

void TqzSkinLookAndFeelPainter::PaintFilterDropDownButton(TkvCanvas* Canvas, const TRect& R, TkvButtonState State,
                                                          bool Active) {
  // Active picks the element, while the button state picks its look. If the active element is not
  // bound, the inherited painter takes over even when the inactive one is there.
  if (!DrawBound(Canvas, Active ? seGridFilterButtonActive : seGridFilterButton, R, 0, SkinElementStateOf(State)))
    inherited::PaintFilterDropDownButton(Canvas, R, State, Active);
}

// As with the group panel, a bound element replaces the transparency, colour and bitmap the caller
// passes.
void TqzSkinLookAndFeelPainter::PaintFilterPanel(TkvCanvas* Canvas, const TRect& R, bool Transparent, TColor BkColor,
                                                 TBitmap* BkBitmap) {
  if (!DrawBound(Canvas, seGridGridFilterPanel, R, 0, esNormal))
    inherited::PaintFilterPanel(Canvas, R, Transparent, BkColor, BkBitmap);
}

void TqzSkinLookAndFeelPainter::PaintWindowContent(TkvCanvas* Canvas, const TRect& R) {
  // Takes just the colour of the form content element, not its image, so the window area is a flat
  // fill.
  TqzSkinElement* content = Bound(seFormFormContent);
  if (content)
    Canvas->FillWithColor(R, content->GetColor());
  else
    inherited::PaintWindowContent(Canvas, R);
}

// Image 2 is also the one PaintIndicatorGlyph shows for Kind 3. It is centred in R at its own
// size, not stretched.
void TqzSkinLookAndFeelPainter::PaintIndicatorCustomizeMark(TkvCanvas* Canvas, const TRect& R, TColor Color) {
  TqzSkinElement* images = Bound(seGridIndicatorImages);
  if (images)
    images->Draw(Canvas->DCHandle(), RectCenteredSize(R, images->Size()), 2, esNormal);
  else
    inherited::PaintIndicatorCustomizeMark(Canvas, R, Color);
}

void TqzSkinLookAndFeelPainter::PaintIndicatorGlyph(TkvCanvas* Canvas, const TRect& R, Integer Kind) {
  TqzSkinElement* images = Bound(seGridIndicatorImages);
  if (!images) {
    inherited::PaintIndicatorGlyph(Canvas, R, Kind);
    return;
  }
  // Maps Kind to an image: 3 gives image 2, 6 gives image 8, and 1, 4 and 5 share image 0. Entry 0
  // is a filler that the range check never lets through.
  constexpr Integer kImageOfKind[7] = {-1, 0, 1, 2, 0, 0, 8};
  // Must stay ahead of the table access, and its bounds must change together with the table's
  // length.
  if (Kind < 1 || Kind > 6) return;
  images->Draw(Canvas->DCHandle(), RectCenteredSize(R, images->Size()), kImageOfKind[Kind], esNormal);
}

void TqzSkinLookAndFeelPainter::PaintIndicatorItem(TkvCanvas* Canvas, const TRect& R, Integer Kind, TColor BkColor,
                                                   const TkvDrawBackgroundEvent& OnDrawBackground) {
  // The header starts one frame width above R, so its top line falls on the bottom line of the
  // item above: with R.Top at 20 and a width of 1 it begins at 19.
  const TRect header = Rect(R.Left, R.Top - HeaderFrameWidth(), R.Right, R.Bottom);
  // With an empty text PaintContent returns at once, so on the skin route the nil font and the
  // clNone colour are never used.
  PaintHeader(Canvas, header, header, TkvBorders{}, HeaderFrameSides(TkvBorders{bTop, bBottom}), kvbsNormal,
              taLeftJustify, vaTop, false, false, String(), nullptr, clNone, BkColor, OnDrawBackground, false, 0);
  // Comes last so that it lies over the header, and is centred in R itself, not in the rectangle
  // enlarged at the top.
  PaintIndicatorGlyph(Canvas, R, Kind);
}

void TqzSkinLookAndFeelPainter::PaintIndicatorHeader(TkvCanvas* Canvas, const TRect& R, Integer Kind, TColor BkColor,
                                                     const TkvDrawBackgroundEvent& OnDrawBackground) {
  PaintIndicatorItem(Canvas, R, Kind, BkColor, OnDrawBackground);
}

void TqzSkinLookAndFeelPainter::PaintScrollBarPart(TkvCanvas* Canvas, bool Horizontal, const TRect& R,
                                                   TkvScrollBarPart Part, TkvButtonState State) {
  TqzSkinLookAndFeelPainterInfo* info = PainterInfo();
  // The part is looked up by direction, 1 for horizontal and 0 for vertical. An entry may exist
  // without an element, so both are tested, and the decision is made part by part: one bar may mix
  // skinned and inherited parts.
  TqzSkinScrollInfo* scroll = info ? info->ScrollInfo(Horizontal ? 1 : 0, Part) : nullptr;
  if (scroll && scroll->Element)
    scroll->Element->Draw(Canvas->DCHandle(), R, scroll->ImageIndex, SkinElementStateOf(State));
  else
    inherited::PaintScrollBarPart(Canvas, Horizontal, R, Part, State);
}

void TqzSkinLookAndFeelPainter::PaintSizeGrip(TkvCanvas* Canvas, const TRect& R, TColor BkColor) {
  TqzSkinElement* grip = Bound(seCommonSizeGrip);
  if (!grip) {
    inherited::PaintSizeGrip(Canvas, R, BkColor);
    return;
  }
  // The background goes down first, under the grip image. Unlike PaintRadioButton this does not
  // treat clDefault as a request to leave the background alone.
  Canvas->FillWithColor(R, BkColor);
  grip->Draw(Canvas->DCHandle(), R, 0, esNormal);
}

void TqzSkinLookAndFeelPainter::LayoutSchedulerNavButton(bool IsNext, bool ArrowOnly, const TSize& TextExtent1,
                                                         const TSize& TextExtent2, TRect& Bounds, TRect& TextRect,
                                                         TRect& ArrowRect) {
  TqzSkinElement* button = Bound(IsNext ? seSchedulerNavButtonNext : seSchedulerNavButtonPrev);
  // Without a bound button the minimum is 0, which switches the widening off and leaves Bounds as
  // given.
  const Integer minWidth = button ? button->GetMinSize()->SizeRef().cx : 0;
  // The next button keeps its right edge and grows to the left; the other keeps its left edge.
  // With a minimum of 40, Bounds from 100 to 120 become 80 to 120 or 100 to 140. This has to
  // happen before the inherited layout, which is given the final Bounds.
  if (minWidth > 0 && Bounds.Width() < minWidth) {
    if (IsNext)
      Bounds.Left = Bounds.Right - minWidth;
    else
      Bounds.Right = Bounds.Left + minWidth;
  }
  inherited::LayoutSchedulerNavButton(IsNext, ArrowOnly, TextExtent1, TextExtent2, Bounds, TextRect, ArrowRect);
}

void TqzSkinLookAndFeelPainter::PaintMonthHeader(TkvCanvas* Canvas, const TRect& R, const String& Text,
                                                 TkvBorders Neighbors, const TkvViewParams& ViewParams, Integer Arrows,
                                                 Integer ArrowIndent, const TkvDrawBackgroundEvent& OnDrawBackground) {
  // R serves both as header and as text area, so the centred month name is centred in the full
  // width, arrows included.
  PaintHeader(Canvas, R, R, Neighbors, HeaderFrameSides(Neighbors), kvbsNormal, taCenter, vaCenter, false, false, Text,
              ViewParams.Font, ViewParams.TextColor, ViewParams.Color, OnDrawBackground, false, 0);
  // The arrows follow the header because its element would cover them.
  PaintMonthNavArrows(Canvas, R, Arrows, ArrowIndent, clWindowText);
}

void TqzSkinLookAndFeelPainter::PaintSchedulerEventProgress(TkvCanvas* Canvas, const TRect& Bounds,
                                                            const TRect& ProgressRect,
                                                            const TkvViewParams& ViewParams, bool Transparent) {
  TqzSkinElement* border = Bound(seEditorsProgressBorder);
  TqzSkinElement* chunk = Bound(seEditorsProgressChunk);
  if (!border || !chunk) {
    inherited::PaintSchedulerEventProgress(Canvas, Bounds, ProgressRect, ViewParams, Transparent);
    return;
  }
  // The border covers the full Bounds, so it has to be drawn before the chunk that marks the
  // progress inside it.
  border->Draw(Canvas->DCHandle(), Bounds, 0, esNormal);
  chunk->Draw(Canvas->DCHandle(), ProgressRect, 0, esNormal);
}

// Draws the face of the editor button without a glyph; the glyph step belongs to PaintEditButton.
void TqzSkinLookAndFeelPainter::PaintSchedulerNavigatorButton(TkvCanvas* Canvas, const TRect& R,
                                                              TkvButtonState State) {
  PaintEditButtonElement(Canvas, R, false, SkinElementStateOf(State));
}

void TqzSkinLookAndFeelPainter::PaintClockFace(TkvCanvas* Canvas, const TRect& R, TDateTime Time, TColor BkColor) {
  TqzSkinElement* face = Bound(seEditorsClockFace);
  TqzSkinElement* glass = Bound(seEditorsClockGlass);
  if (!face || !glass) {
    inherited::PaintClockFace(Canvas, R, Time, BkColor);
    return;
  }
  // Composed off-screen: the glass goes over the hands.
  const TRect local = Rect(0, 0, R.Width(), R.Height());
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(local.Width(), local.Height());
  TCanvas* canvas = bitmap->GetCanvas();
  // The bitmap starts without the background of the target, so BkColor is laid down first for the
  // places the face does not cover.
  canvas->GetBrush()->SetColor(BkColor);
  canvas->FillRect(local);
  face->Draw(canvas->GetHandle(), local, 0, esNormal);
  // The hands take the face element's text colour, so a skin can match them to its dial.
  PaintClockHands(canvas, local, Time, face->GetTextColor());
  glass->Draw(canvas->GetHandle(), local, 0, esNormal);
  // Copies the finished picture in one step, so the stages are not seen on the target canvas. The
  // bitmap is freed when the method returns, after the copy.
  BitBlt(Canvas->DCHandle(), R.Left, R.Top, local.Width(), local.Height(), canvas->GetHandle(), 0, 0, SRCCOPY);
}

void TqzSkinLookAndFeelPainter::PaintEditButton(TkvCanvas* Canvas, const TRect& R, Integer Kind,
                                                TkvButtonState State) {
  // Kind 0 draws the close button element. It gets no glyph further down, since the switch has no
  // case for it.
  if (!PaintEditButtonElement(Canvas, R, Kind == 0, SkinElementStateOf(State))) {
    inherited::PaintEditButton(Canvas, R, Kind, State);
    return;
  }
  // The glyph comes from what the registry holds for this painter class, not from an override of
  // PainterInfo: a painter class that is not registered draws the button face only.
  TqzSkinLookAndFeelPainterInfo* info = TqzSkinLookAndFeelPainter::PainterInfo();
  if (!info) return;
  TqzSkinElement* button = info->Element(seEditorsEditorButton);
  // Dots and glyphs stay inside the button's content margins; without the element all of R is
  // used.
  const TRect content = button ? RectInsideMargins(R, button->GetContentOffset()->RectRef()) : R;
  if (Kind == 3) {
    // Three dots of size d with gaps of 2 take 3 * d + 4 pixels: 10 for d = 2 and 7 for d = 1.
    // Below a width of 12 the smaller dots are used. With d = 2 the dots start at 0, 4 and 8 from
    // the left of the group.
    const Integer d = content.Width() < 12 ? 1 : 2;
    const TRect dots = RectCentered(content, 3 * d + 4, d);
    const TColor color = button ? button->GetTextColor() : clDefault;
    for (Integer i = 0; i < 3; ++i) Canvas->FillWithColor(Bounds(dots.Left + i * (d + 2), dots.Top, d, d), color);
    return;
  }
  TqzSkinElement* glyph = nullptr;
  switch (Kind) {
    case 1: glyph = info->Element(seEditorsComboButtonGlyph); break;
    // The plain button carries its glyph in its own element, so no separate glyph element is
    // looked up.
    case 2: glyph = button; break;
    case 4: glyph = info->Element(seEditorsSpinUpGlyph); break;
    case 5: glyph = info->Element(seEditorsSpinDownGlyph); break;
    case 6: glyph = info->Element(seEditorsSpinLeftGlyph); break;
    case 7: glyph = info->Element(seEditorsSpinRightGlyph); break;
    default: break;
  }
  // A kind without a glyph, or a glyph the skin does not bind, leaves the face as drawn above. The
  // glyph is drawn in the normal state whatever the state of the face.
  if (glyph) glyph->GetGlyph()->Draw(Canvas->DCHandle(), content, 0, esNormal);
}

void TqzSkinLookAndFeelPainter::PaintNavigatorGlyph(TkvCanvas* Canvas, TCustomImageList* ImageList,
                                                    Integer ImageIndex, Integer Extra1, const TPoint& P, bool Enabled,
                                                    Integer Extra2) {
  TqzSkinElement* navigator = Bound(seEditorsNavigator);
  TqzSkinElement* vertical = Bound(seEditorsNavigatorVert);
  if (!navigator || !vertical || Extra2 != 0) {
    inherited::PaintNavigatorGlyph(Canvas, ImageList, ImageIndex, Extra1, P, Enabled, Extra2);
    return;
  }
  // The horizontal element's image count is the border between the two: if it has 10 images, index
  // 9 is its last one and index 12 becomes image 2 of the vertical element.
  const bool first = ImageIndex < navigator->GetImageCount();
  TqzSkinElement* element = first ? navigator : vertical;
  // The size is that of the chosen element, so the two sets of glyphs may differ in size. P is the
  // top left corner.
  const TSize size = element->Size();
  element->Draw(Canvas->DCHandle(), Bounds(P.X, P.Y, size.cx, size.cy),
                first ? ImageIndex : ImageIndex - navigator->GetImageCount(), esNormal);
}

void TqzSkinLookAndFeelPainter::PaintProgressFrame(TkvCanvas* Canvas, const TRect& R, bool Vertical) {
  // Each direction has an element of its own; one is not turned to serve as the other.
  if (!DrawBound(Canvas, Vertical ? seEditorsProgressBorderVert : seEditorsProgressBorder, R, 0, esNormal))
    inherited::PaintProgressFrame(Canvas, R, Vertical);
}

void TqzSkinLookAndFeelPainter::PaintProgressChunk(TkvCanvas* Canvas, const TRect& R, bool Vertical) {
  if (!DrawBound(Canvas, Vertical ? seEditorsProgressChunkVert : seEditorsProgressChunk, R, 0, esNormal))
    inherited::PaintProgressChunk(Canvas, R, Vertical);
}

// Draws into R; Bounds is of use to the inherited painter alone.
void TqzSkinLookAndFeelPainter::PaintGroupBoxBackground(TkvCanvas* Canvas, const TRect& Bounds, const TRect& R) {
  if (!DrawBound(Canvas, seCommonGroupPanelNoBorder, R, 0, esNormal))
    inherited::PaintGroupBoxBackground(Canvas, Bounds, R);
}

void TqzSkinLookAndFeelPainter::PaintGroupBoxCaption(TkvCanvas* Canvas, const TRect& CaptionRect,
                                                     Integer CaptionPosition) {
  // Position 4 has no caption element, so it goes to the inherited painter even with a full skin.
  TqzSkinElement* caption = GroupBoxElement(true, CaptionPosition);
  if (caption)
    caption->Draw(Canvas->DCHandle(), CaptionRect, 0, esNormal);
  else
    inherited::PaintGroupBoxCaption(Canvas, CaptionRect, CaptionPosition);
}

void TqzSkinLookAndFeelPainter::PaintGroupBoxContent(TkvCanvas* Canvas, const TRect& FrameRect,
                                                     Integer CaptionPosition) {
  TqzSkinElement* frame = GroupBoxElement(false, CaptionPosition);
  TqzSkinElement* noBorder = Bound(seCommonGroupPanelNoBorder);
  if (!frame || !noBorder) {
    inherited::PaintGroupBoxContent(Canvas, FrameRect, CaptionPosition);
    return;
  }
  const TRect& o = frame->GetContentOffset()->RectRef();
  TqzSkinBorders* borders = frame->GetBorders();
  // The inside is the frame rectangle less the content offset and the thin border width on each
  // side. For a frame from 0,0 to 200,100 with offsets of 3 and borders of 1 it runs from 4,4 to
  // 196,96.
  const TRect inner = Rect(FrameRect.Left + o.Left + borders->GetLeft()->GetThin(),
                           FrameRect.Top + o.Top + borders->GetTop()->GetThin(),
                           FrameRect.Right - o.Right - borders->GetRight()->GetThin(),
                           FrameRect.Bottom - o.Bottom - borders->GetBottom()->GetThin());
  noBorder->Draw(Canvas->DCHandle(), inner, 0, esNormal);
  // Guards the background just drawn: the frame element is drawn over the whole of FrameRect next
  // and would cover the inside.
  Canvas->ClipOutRect(inner);
  frame->Draw(Canvas->DCHandle(), FrameRect, 0, esNormal);
}

void TqzSkinLookAndFeelPainter::PaintPanelFrame(TkvCanvas* Canvas, const TRect& R) {
  TqzSkinElement* panel = Bound(seCommonGroupPanel);
  if (!panel) {
    inherited::PaintPanelFrame(Canvas, R);
    return;
  }
  Canvas->PushClip();
  // With the inside cut out, drawing the whole panel element leaves just its border on the canvas
  // and what the panel contains is untouched. The push and pop around it give the caller the old
  // clip back.
  Canvas->ClipOutRect(RectInsideMargins(R, panel->GetContentOffset()->RectRef()));
  panel->Draw(Canvas->DCHandle(), R, 0, esNormal);
  Canvas->PopClip();
}

void TqzSkinLookAndFeelPainter::PanelHook198(TkvCanvas* Canvas, const TRect& R, bool WithFrame) {
  if (!DrawBound(Canvas, seCommonGroupPanelNoBorder, R, 0, esNormal)) {
    inherited::PanelHook198(Canvas, R, WithFrame);
    return;
  }
  // The frame goes on after the background, which fills all of R and would hide it.
  if (WithFrame) PaintPanelFrame(Canvas, R);
}

void TqzSkinLookAndFeelPainter::PanelHook201(TkvCanvas* Canvas, const TRect& R1, const TRect& R2, bool HasSecond,
                                             bool Flag, bool Horizontal) {
  TqzSkinElement* track = Bound(Horizontal ? seEditorsTrackBarTrack : seEditorsTrackBarTrackVert);
  if (!track) {
    inherited::PanelHook201(Canvas, R1, R2, HasSecond, Flag, Horizontal);
    return;
  }
  // Images 0 and 1 are used when Flag is set, 2 and 3 when it is not; the first of a pair is for
  // R1 and the second for R2.
  const Integer base = Flag ? 0 : 2;
  track->Draw(Canvas->DCHandle(), R1, base, esNormal);
  if (HasSecond) track->Draw(Canvas->DCHandle(), R2, base + 1, esNormal);
}

void TqzSkinLookAndFeelPainter::PaintTrackBarThumb(TkvCanvas* Canvas, const TRect& R, TkvButtonState State,
                                                   bool Horizontal, Integer Ticks) {
  // The first index is 1 for horizontal and 0 for vertical, the second is Ticks, so a horizontal
  // thumb with Ticks 2 gives seEditorsTrackBarThumbBoth.
  constexpr TqzSkinElementId kThumbs[2][3] = {
      {seEditorsTrackBarThumbVertUp, seEditorsTrackBarThumbVert, seEditorsTrackBarThumbVertBoth},
      {seEditorsTrackBarThumbUp, seEditorsTrackBarThumb, seEditorsTrackBarThumbBoth}};
  const bool known = Ticks >= 0 && Ticks <= 2;
  // The range test comes first and stops the evaluation, so the table is not read with a Ticks
  // value outside 0 to 2.
  if (!known || !DrawBound(Canvas, kThumbs[Horizontal ? 1 : 0][Ticks], R, 0, SkinElementStateOf(State)))
    inherited::PaintTrackBarThumb(Canvas, R, State, Horizontal, Ticks);
}

void TqzSkinLookAndFeelPainter::PaintSplitter(TkvCanvas* Canvas, const TRect& R, bool Highlighted, bool Clicked,
                                              bool Horizontal) {
  // Highlighting is a matter of the image, 1 or 0, while the element state stays normal.
  if (!DrawBound(Canvas, Horizontal ? seCommonSplitterHorz : seCommonSplitter, R, Highlighted ? 1 : 0, esNormal))
    inherited::PaintSplitter(Canvas, R, Highlighted, Clicked, Horizontal);
}
