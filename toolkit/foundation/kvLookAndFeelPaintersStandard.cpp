// The classic painters: Standard draws raised and sunken two-ring bevels and lets the platform draw
// its scroll arrows; Flat draws the same things with one ring.

#include "gdi/Edges.h"
#include "toolkit/foundation/kvGeometry.h"
#include "toolkit/foundation/kvLookAndFeelPainters.h"
#include "toolkit/foundation/kvLookAndFeelPaintersShared.h"

// Draws frames, buttons, scroll bar parts, headers, footers and tabs for two painters from
// one-pixel rings in system colours. A ring takes a colour pair, the first for the top and left
// and the second for the bottom and right, so swapping the pair turns a raised look into a sunken
// one. The width methods report how many pixels the matching paint methods use up, so the two have
// to change together. Shapes common to both painters sit in file-local helpers that the methods
// forward to. The painters keep nothing between calls; what outlasts a call is the state of the
// canvas, such as its brush and clip region.
TAVREN_CLASS_IMPL(TkvStandardLookAndFeelPainter)
TAVREN_CLASS_IMPL(TkvFlatLookAndFeelPainter)

namespace {

TRect Inset(const TRect& R) { return RectInflated(R, -1, -1); }

// Draws one raised ring, then overwrites single pixels at the ends that touch a neighbour, so the
// ring has to come first. For R = (0, 0, 50, 20) a left neighbour changes (0, 1) and (0, 18), and
// a right one changes (49, 0), (49, 1) and (49, 18).
void PaintClassicHeaderFrame(TkvCanvas* Canvas, const TRect& R, TkvBorders Neighbors) {
  Canvas->PaintTwoColorFrame(R, clBtnHighlight, clBtnShadow);
  // Inner corners shared with a neighbour blend into the face so that the sections read as one bar.
  if (Neighbors.Contains(bLeft)) {
    Canvas->WritePixel(R.Left, R.Top + 1, clBtnFace);
    Canvas->WritePixel(R.Left, R.Bottom - 2, clBtnFace);
  }
  if (Neighbors.Contains(bRight)) {
    // The top right corner takes the highlight colour so that the light top line runs on into the
    // next section without a break.
    Canvas->WritePixel(R.Right - 1, R.Top, clBtnHighlight);
    Canvas->WritePixel(R.Right - 1, R.Top + 1, clBtnFace);
    Canvas->WritePixel(R.Right - 1, R.Bottom - 2, clBtnFace);
  }
}

// Takes the painter as an argument because the arrow comes from its PaintButtonArrow. The frame is
// a single ring for both callers, and its colours swap while pressed; Active changes the arrow
// colour only.
void PaintClassicFilterDropDownButton(TkvCustomLookAndFeelPainter* Painter, TkvCanvas* Canvas, const TRect& R,
                                      TkvButtonState State, bool Active) {
  const bool pressed = State == kvbsPressed;
  Canvas->PaintTwoColorFrame(R, pressed ? clBtnShadow : clBtnHighlight, pressed ? clBtnHighlight : clBtnShadow);
  const TRect inner = Inset(R);
  Canvas->FillWithColor(inner, clBtnFace);
  Painter->PaintButtonArrow(Canvas, inner, Active ? clBlue : clBtnText);
}

// R is the one-pixel band of one side of a tab.
void PaintClassicTabFrame(TkvCanvas* Canvas, const TRect& R, TkvBorder Side, TkvBorders Borders, bool Vertical) {
  // The band is shortened at its ends to leave room for the corner pixels, which are written
  // beside the band and not inside it. The fill at the end uses the adjusted copy.
  TRect r = R;
  TColor color = clBtnHighlight;
  if (Vertical) {
    if (Side == bLeft) {
      // The left side carries the cut corners of a vertical tab. With a band of (0, 0, 1, 20) and
      // both the top and bottom borders present, rows 2 to 17 are filled and the corner pixels
      // land on (1, 1) and (1, 18); with neither border, rows 1 to 18 are filled and the pixels
      // are (1, 0) and (1, 19).
      r.Top += Borders.Contains(bTop) ? 2 : 1;
      r.Bottom -= Borders.Contains(bBottom) ? 2 : 1;
      Canvas->WritePixel(r.Left + 1, r.Top - 1, clBtnHighlight);
      Canvas->WritePixel(r.Left + 1, r.Bottom, clBtnHighlight);
    } else if ((Side == bTop || Side == bBottom) && Borders.Contains(bLeft)) {
      // Starts one pixel further right, so the line does not fill the corner that the left side
      // leaves open.
      ++r.Left;
    }
    if (Side == bBottom) color = clBtnShadow;
  } else {
    if (Side == bLeft || Side == bRight) {
      // Rows 0 and 1 belong to the top line and its corner pixel, so a side below a top border
      // starts at row 2.
      if (Borders.Contains(bTop)) r.Top += 2;
      if (Borders.Contains(bBottom)) --r.Bottom;
    } else if (Side == bTop) {
      // For a band of (0, 0, 40, 1) the line covers columns 1 to 38 and the corner pixels go to
      // (0, 1) and (39, 1). Those are computed from the already shortened rectangle, hence Left -
      // 1 but plain Right.
      ++r.Left;
      --r.Right;
      Canvas->WritePixel(r.Left - 1, r.Top + 1, clBtnHighlight);
      Canvas->WritePixel(r.Right, r.Top + 1, clBtnHighlight);
    }
    if (Side == bRight) color = clBtnShadow;
  }
  Canvas->FillWithColor(r, color);
}

// Both looks fill exactly two rings, so the area inside is the same whether the button is up or
// down. Pressed gives a flat shadow line with a face-coloured ring inside it instead of a bevel.
void PaintScrollButtonFrame(TkvCanvas* Canvas, const TRect& R, bool PressedArrow) {
  if (PressedArrow) {
    Canvas->PaintTwoColorFrame(R, clBtnShadow, clBtnShadow);
    Canvas->PaintTwoColorFrame(Inset(R), clBtnFace, clBtnFace);
  } else {
    Canvas->PaintTwoColorFrame(R, clBtnFace, cl3DDkShadow);
    Canvas->PaintTwoColorFrame(Inset(R), clBtnHighlight, clBtnShadow);
  }
}

UINT ScrollArrowFrameKind(bool Horizontal, TkvScrollBarPart Part) {
  // The direction already accounts for the orientation of the bar; right is the one left to the
  // default case, so every path returns a value.
  switch (ScrollArrowDirection(Horizontal, Part)) {
    case adUp: return DFCS_SCROLLUP;
    case adDown: return DFCS_SCROLLDOWN;
    case adLeft: return DFCS_SCROLLLEFT;
    default: return DFCS_SCROLLRIGHT;
  }
}

}  // namespace

// ---- Steps shared with the other painters -------------------------------------------------

void PaintScrollPatternTrack(TkvCanvas* Canvas, const TRect& R, bool Pressed) {
  // This is the canvas's own brush, not a copy, so whatever is set here stays in force for later
  // fills until it is undone.
  TBrush* brush = Canvas->CurrentBrush();
  brush->SetBitmap(ScrollPatternBitmap(Pressed ? 1 : 0));
  // clDefault names no colour of its own, which lets the pattern brush do the filling.
  Canvas->FillWithColor(R, clDefault);
  // The bitmap is detached before the style is reset; leaving it in place would carry the pattern
  // into the next fill on this canvas.
  brush->SetBitmap(nullptr);
  brush->SetStyle(bsSolid);
}

void PaintSplitterLines(TkvCanvas* Canvas, const TRect& R, const TkvViewParams& ViewParams, bool Horizontal,
                        std::initializer_list<std::pair<TColor, TColor>> Pairs) {
  // Each pair uses up two pixels of thickness. With R = (10, 0, 110, 6), Horizontal and two pairs,
  // the lines lie on rows 0 and 5, then on rows 1 and 4 from x = 9 to 111, and (8, 2, 112, 4)
  // remains for the fill. From the second pair on, painting therefore reaches beyond the ends of
  // R.
  TRect r = R;
  for (const auto& [first, second] : Pairs) {
    if (Horizontal) {
      Canvas->FillWithColor(Rect(r.Left, r.Top, r.Right, r.Top + 1), first);
      Canvas->FillWithColor(Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom), second);
      r = RectInflated(r, 1, -1);
    } else {
      Canvas->FillWithColor(Rect(r.Left, r.Top, r.Left + 1, r.Bottom), first);
      Canvas->FillWithColor(Rect(r.Right - 1, r.Top, r.Right, r.Bottom), second);
      r = RectInflated(r, -1, 1);
    }
  }
  Canvas->PaintFramedFill(r, ViewParams, TkvBorders{}, clDefault, 0, false);
}

// ---- Standard -----------------------------------------------------------------------------

Byte TkvStandardLookAndFeelPainter::PainterStyle() { return kvpsStandard; }
TColor TkvStandardLookAndFeelPainter::DefaultColor45() { return clWindow; }
Integer TkvStandardLookAndFeelPainter::FrameWidth() { return 2; }

void TkvStandardLookAndFeelPainter::PaintFrame(TkvCanvas* Canvas, const TRect& R) {
  Canvas->PaintTwoColorFrame(R, clBtnShadow, clBtnHighlight);
  Canvas->PaintTwoColorFrame(Inset(R), cl3DDkShadow, cl3DLight);
}

// The default button has an extra black ring around its two bevel rings, which makes three.
Integer TkvStandardLookAndFeelPainter::ButtonFrameWidth(TkvButtonState State) { return State == kvbsDefault ? 3 : 2; }
Integer TkvStandardLookAndFeelPainter::ButtonTextIndent() { return 1; }
Integer TkvStandardLookAndFeelPainter::ButtonPressedTextShift() { return 1; }

// The pressed look is tested first and returns early, so it uses two rings and never the extra one
// of the default state.
void TkvStandardLookAndFeelPainter::PaintButtonFrame(TkvCanvas* Canvas, const TRect& R, TkvButtonState State) {
  TRect r = R;
  if (State == kvbsPressed) {
    Canvas->PaintFrame(r, clBlack);
    Canvas->PaintTwoColorFrame(Inset(r), clBtnShadow, clBtnShadow);
    return;
  }
  if (State == kvbsDefault) {
    Canvas->PaintFrame(r, clBlack);
    // Moves the bevel inside the black ring; without this step the bevel would paint over it.
    r = Inset(r);
  }
  Canvas->PaintTwoColorFrame(r, clBtnHighlight, cl3DDkShadow);
  Canvas->PaintTwoColorFrame(Inset(r), cl3DLight, clBtnShadow);
}

void TkvStandardLookAndFeelPainter::PaintExpandButton(TkvCanvas* Canvas, const TRect& R, bool Expanded, TColor Color) {
  Canvas->PaintTwoColorFrame(R, clBtnHighlight, cl3DDkShadow);
  // Only the right and bottom get an inner line, so the face is reduced on those two sides alone.
  // A 12 x 12 button leaves a 9 x 9 face, whose odd size gives the cross a true middle row and
  // column.
  Canvas->PaintFrame(Inset(R), clBtnShadow, 1, {bRight, bBottom});
  const TRect face = RectInflatedSides(Inset(R), 0, 0, -1, -1);
  Canvas->FillWithColor(face, Color == clDefault ? clBtnFace : Color);
  DrawExpandCross(Canvas, face, clBtnText, Expanded);
  // Has to come last: it shuts R out of the clip region, so the caller can paint the background
  // afterwards without covering the button, and nothing more can be drawn in R until the clipping
  // changes.
  Canvas->ClipOutRect(R);
}

void TkvStandardLookAndFeelPainter::PaintGroupExpandButton(TkvCanvas* Canvas, const TRect& R, bool Expanded,
                                                           TkvButtonState State) {
  // The button under the mark takes the flat frame.
  PainterClassOf<TkvFlatLookAndFeelPainter>()->PaintGroupExpandButton(Canvas, R, Expanded, State);
}

Integer TkvStandardLookAndFeelPainter::ExpandButtonExtent() { return 12; }
bool TkvStandardLookAndFeelPainter::ButtonHotTracks() { return false; }

// Sunken like PaintFrame but with the two dark colours in the opposite order, the darkest one
// outside. The state makes no difference to the frame.
void TkvStandardLookAndFeelPainter::PaintCheckBoxFrame(TkvCanvas* Canvas, const TRect& R, TkvButtonState) {
  Canvas->PaintTwoColorFrame(R, cl3DDkShadow, cl3DLight);
  Canvas->PaintTwoColorFrame(Inset(R), clBtnShadow, clBtnHighlight);
}

void TkvStandardLookAndFeelPainter::PaintHeaderFrame(TkvCanvas* Canvas, const TRect& R, TkvBorders Neighbors,
                                                     TkvBorders) {
  PaintClassicHeaderFrame(Canvas, R, Neighbors);
}

// Pressed draws a single ring and the other states two, which is what HeaderSectionFrameWidth
// reports. Only the sides in Borders are drawn.
void TkvStandardLookAndFeelPainter::PaintHeaderSectionFrame(TkvCanvas* Canvas, const TRect& R, TkvBorders Borders,
                                                            TkvButtonState State) {
  if (State == kvbsPressed) {
    Canvas->PaintTwoColorFrame(R, clBtnShadow, clBtnShadow, Borders);
    return;
  }
  Canvas->PaintTwoColorFrame(R, clBtnHighlight, cl3DDkShadow, Borders);
  Canvas->PaintTwoColorFrame(Inset(R), cl3DLight, clBtnShadow, Borders);
}

void TkvStandardLookAndFeelPainter::PaintSortMark(TkvCanvas* Canvas, const TRect& R, bool Ascending) {
  DrawSortArrow(Canvas, R, clBtnShadow, clBtnHighlight, Ascending);
}

Integer TkvStandardLookAndFeelPainter::HeaderFrameWidth() { return 1; }

Integer TkvStandardLookAndFeelPainter::HeaderSectionFrameWidth(TkvButtonState State) {
  return State == kvbsPressed ? 1 : 2;
}

TPoint TkvStandardLookAndFeelPainter::SortMarkExtent() { return {8, 7}; }
Integer TkvStandardLookAndFeelPainter::FooterFrameWidth() { return 1; }
Integer TkvStandardLookAndFeelPainter::FooterCellFrameWidth() { return 1; }
Integer TkvStandardLookAndFeelPainter::FooterCellSpacing() { return 1; }

void TkvStandardLookAndFeelPainter::PaintFooterFrame(TkvCanvas* Canvas, const TRect& R) {
  Canvas->PaintTwoColorFrame(R, clBtnHighlight, clBtnShadow);
}

// Uses the colours of the footer frame in reverse, so cells look sunken into a raised bar.
void TkvStandardLookAndFeelPainter::PaintFooterCellFrame(TkvCanvas* Canvas, const TRect& R) {
  Canvas->PaintTwoColorFrame(R, clBtnShadow, clBtnHighlight);
}

void TkvStandardLookAndFeelPainter::PaintFilterDropDownButton(TkvCanvas* Canvas, const TRect& R,
                                                              TkvButtonState State, bool Active) {
  PaintClassicFilterDropDownButton(this, Canvas, R, State, Active);
}

void TkvStandardLookAndFeelPainter::PaintTabFrame(TkvCanvas* Canvas, const TRect& R, TkvBorder Side,
                                                  TkvBorders Borders, bool Vertical) {
  PaintClassicTabFrame(Canvas, R, Side, Borders, Vertical);
}

void TkvStandardLookAndFeelPainter::PaintTabStrip(TkvCanvas* Canvas, const TRect& R, TkvBorders Borders, bool) {
  Canvas->PaintTwoColorFrame(R, clBtnHighlight, clBtnShadow, Borders);
}

Integer TkvStandardLookAndFeelPainter::TabFrameWidth(bool) { return 1; }

void TkvStandardLookAndFeelPainter::PaintScrollBarPart(TkvCanvas* Canvas, bool Horizontal, const TRect& R,
                                                       TkvScrollBarPart Part, TkvButtonState State) {
  // An empty rectangle paints nothing, and neither does the thumb of a disabled bar; the arrows
  // are still drawn then, in their inactive form.
  if (RectIsVoid(R) || (Part == sbpThumbnail && State == kvbsDisabled)) return;
  // There is no separate hot look, so hot is folded into normal before any part is chosen.
  if (State == kvbsHot) State = kvbsNormal;
  switch (Part) {
    case sbpPageUp:
    case sbpPageDown:
      PaintScrollPatternTrack(Canvas, R, State == kvbsPressed);
      break;
    case sbpThumbnail:
      PaintScrollButtonFrame(Canvas, R, false);
      // The face starts inside the two rings just drawn: a 16 x 30 thumb gets a 12 x 26 fill. The
      // thumb looks the same whether or not it is pressed.
      Canvas->FillWithColor(RectInflated(R, -ButtonFrameWidth(kvbsNormal), -ButtonFrameWidth(kvbsNormal)),
                            clBtnFace);
      break;
    case sbpLineUp:
    case sbpLineDown: {
      const bool pressed = State == kvbsPressed;
      // DrawFrameControl takes a pointer to a writable rectangle, hence the copy. Shifting it
      // moves the arrow one pixel right and down, which gives the pressed effect.
      TRect r = pressed ? RectShifted(R, 1, 1) : R;
      UINT flags = ScrollArrowFrameKind(Horizontal, Part);
      if (State == kvbsDisabled) flags |= DFCS_INACTIVE;
      if (pressed) flags |= DFCS_FLAT;
      DrawFrameControl(Canvas->DCHandle(), &r, DFC_SCROLL, flags);
      // Comes after the platform call because that draws edges of its own, which these rings
      // replace. They use the unshifted R and so also cover the first row and column that a
      // shifted control leaves free.
      PaintScrollButtonFrame(Canvas, R, pressed);
      break;
    }
    default:
      break;
  }
}

void TkvStandardLookAndFeelPainter::PaintMonthHeader(TkvCanvas* Canvas, const TRect& R, const String& Text,
                                                     TkvBorders Neighbors, const TkvViewParams& ViewParams,
                                                     Integer Arrows, Integer ArrowIndent,
                                                     const TkvDrawBackgroundEvent& OnDrawBackground) {
  // A side shared with a neighbouring month gets no black line; with neighbours on both sides only
  // the top and bottom lines remain.
  TkvBorders sides = kvAllBorders;
  if (Neighbors.Contains(bRight)) sides = sides - TkvBorders{bRight};
  if (Neighbors.Contains(bLeft)) sides = sides - TkvBorders{bLeft};
  Canvas->PaintFrame(R, clBlack, 1, sides);
  const TRect inner = HeaderContentBounds(R, sides);
  PaintHeader(Canvas, inner, inner, Neighbors, kvAllBorders, kvbsNormal, taCenter, vaCenter, false, false, Text,
              ViewParams.Font, ViewParams.TextColor, ViewParams.Color, OnDrawBackground, false, 0);
  // The arrows are placed from the full R and drawn after the header, whose background would
  // otherwise cover them.
  PaintMonthNavArrows(Canvas, R, Arrows, ArrowIndent, clWindowText);
}

void TkvStandardLookAndFeelPainter::PaintSchedulerSplitterFrame(TkvCanvas* Canvas, const TRect& R,
                                                                const TkvViewParams& ViewParams, bool Horizontal) {
  // The pairs run from the outside in and match the raised scroll button, taking four pixels of
  // the splitter's thickness in all.
  PaintSplitterLines(Canvas, R, ViewParams, Horizontal, {{clBtnFace, cl3DDkShadow}, {clBtnHighlight, clBtnShadow}});
}

// ---- Flat ---------------------------------------------------------------------------------

Byte TkvFlatLookAndFeelPainter::PainterStyle() { return kvpsFlat; }
Integer TkvFlatLookAndFeelPainter::FrameWidth() { return 1; }

void TkvFlatLookAndFeelPainter::PaintFrame(TkvCanvas* Canvas, const TRect& R) {
  Canvas->PaintTwoColorFrame(R, clBtnShadow, clBtnHighlight);
}

// One ring, plus the black one around a default button.
Integer TkvFlatLookAndFeelPainter::ButtonFrameWidth(TkvButtonState State) { return State == kvbsDefault ? 2 : 1; }
Integer TkvFlatLookAndFeelPainter::ButtonTextIndent() { return 1; }
Integer TkvFlatLookAndFeelPainter::ButtonPressedTextShift() { return 1; }

// Pressed swaps the two colours of the ring and skips the black one, even if the button would
// otherwise be the default.
void TkvFlatLookAndFeelPainter::PaintButtonFrame(TkvCanvas* Canvas, const TRect& R, TkvButtonState State) {
  if (State == kvbsPressed) {
    Canvas->PaintTwoColorFrame(R, clBtnShadow, clBtnHighlight);
    return;
  }
  TRect r = R;
  if (State == kvbsDefault) {
    Canvas->PaintFrame(r, clBlack);
    r = Inset(r);
  }
  Canvas->PaintTwoColorFrame(r, clBtnHighlight, clBtnShadow);
}

void TkvFlatLookAndFeelPainter::PaintExpandButton(TkvCanvas* Canvas, const TRect& R, bool Expanded, TColor Color) {
  PaintButton(Canvas, R, String(), kvbsNormal, true, Color, clDefault, false);
  // The cross goes on after the button so that the face does not cover it. An 11 x 11 button less
  // its one-pixel ring leaves 9 x 9, the same area as in the Standard painter.
  DrawExpandCross(Canvas, Inset(R), clBtnText, Expanded);
  Canvas->ClipOutRect(R);
}

Integer TkvFlatLookAndFeelPainter::ExpandButtonExtent() { return 11; }
bool TkvFlatLookAndFeelPainter::ButtonHotTracks() { return false; }

void TkvFlatLookAndFeelPainter::PaintCheckBoxFrame(TkvCanvas* Canvas, const TRect& R, TkvButtonState State) {
  Canvas->PaintTwoColorFrame(R, clBtnShadow, clBtnHighlight);
  // The second ring takes the face colour for the state, so it blends into the box and only the
  // outer ring shows as a frame.
  Canvas->PaintFrame(Inset(R), CheckBoxFaceColor(State));
}

void TkvFlatLookAndFeelPainter::PaintHeaderFrame(TkvCanvas* Canvas, const TRect& R, TkvBorders Neighbors,
                                                 TkvBorders) {
  PaintClassicHeaderFrame(Canvas, R, Neighbors);
}

// One ring in every state; pressing only swaps its colours, so the space inside stays the same
// size.
void TkvFlatLookAndFeelPainter::PaintHeaderSectionFrame(TkvCanvas* Canvas, const TRect& R, TkvBorders Borders,
                                                        TkvButtonState State) {
  const bool pressed = State == kvbsPressed;
  Canvas->PaintTwoColorFrame(R, pressed ? clBtnShadow : clBtnHighlight, pressed ? clBtnHighlight : clBtnShadow,
                             Borders);
}

void TkvFlatLookAndFeelPainter::PaintSortMark(TkvCanvas* Canvas, const TRect& R, bool Ascending) {
  DrawSortArrow(Canvas, R, clBtnShadow, clBtnHighlight, Ascending);
}

Integer TkvFlatLookAndFeelPainter::HeaderFrameWidth() { return 1; }
TPoint TkvFlatLookAndFeelPainter::SortMarkExtent() { return {8, 7}; }
Integer TkvFlatLookAndFeelPainter::FooterFrameWidth() { return 1; }
Integer TkvFlatLookAndFeelPainter::FooterCellFrameWidth() { return 1; }
Integer TkvFlatLookAndFeelPainter::FooterCellSpacing() { return 1; }

void TkvFlatLookAndFeelPainter::PaintFooterFrame(TkvCanvas* Canvas, const TRect& R) {
  Canvas->PaintTwoColorFrame(R, clBtnHighlight, clBtnShadow);
}

void TkvFlatLookAndFeelPainter::PaintFooterCellFrame(TkvCanvas* Canvas, const TRect& R) {
  Canvas->PaintTwoColorFrame(R, clBtnShadow, clBtnHighlight);
}

void TkvFlatLookAndFeelPainter::PaintFilterDropDownButton(TkvCanvas* Canvas, const TRect& R, TkvButtonState State,
                                                          bool Active) {
  PaintClassicFilterDropDownButton(this, Canvas, R, State, Active);
}

void TkvFlatLookAndFeelPainter::PaintTabFrame(TkvCanvas* Canvas, const TRect& R, TkvBorder Side, TkvBorders Borders,
                                              bool Vertical) {
  PaintClassicTabFrame(Canvas, R, Side, Borders, Vertical);
}

void TkvFlatLookAndFeelPainter::PaintTabStrip(TkvCanvas* Canvas, const TRect& R, TkvBorders Borders, bool) {
  Canvas->PaintTwoColorFrame(R, clBtnHighlight, clBtnShadow, Borders);
}

Integer TkvFlatLookAndFeelPainter::TabFrameWidth(bool) { return 1; }

void TkvFlatLookAndFeelPainter::PaintScrollBarPart(TkvCanvas* Canvas, bool Horizontal, const TRect& R,
                                                   TkvScrollBarPart Part, TkvButtonState State) {
  if (RectIsVoid(R) || (Part == sbpThumbnail && State == kvbsDisabled)) return;
  if (State == kvbsHot) State = kvbsNormal;
  if (Part == sbpPageUp || Part == sbpPageDown) {
    PaintScrollPatternTrack(Canvas, R, State == kvbsPressed);
    return;
  }
  // Other parts must leave here, since the call below would draw a button for whatever part came
  // through.
  if (Part != sbpLineUp && Part != sbpLineDown && Part != sbpThumbnail) return;
  PaintButton(Canvas, R, String(), State, true, clDefault, clDefault, false);
  // Uses the normal width of one pixel for all states, so the arrow area keeps its size while the
  // button is pressed.
  const TRect inner = RectInflated(R, -ButtonFrameWidth(kvbsNormal), -ButtonFrameWidth(kvbsNormal));
  if (Part != sbpThumbnail) PaintScrollArrowGlyph(Canvas, inner, State, ScrollArrowDirection(Horizontal, Part));
}

void TkvFlatLookAndFeelPainter::PaintSchedulerSplitterFrame(TkvCanvas* Canvas, const TRect& R,
                                                            const TkvViewParams& ViewParams, bool Horizontal) {
  // A single pair takes two pixels of the thickness, half of what the Standard splitter uses.
  PaintSplitterLines(Canvas, R, ViewParams, Horizontal, {{clBtnHighlight, clBtnShadow}});
}
