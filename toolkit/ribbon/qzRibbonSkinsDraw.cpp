// The ribbon skin's drawing operations: each draws its atlas part, or on a low-colour screen a
// plain look in system colours.
#include "gdi/Gdi.h"
#include "toolkit/foundation/kvDWMApi.h"
#include "toolkit/foundation/qzOffice11.h"
#include "toolkit/ribbon/qzRibbonSkins.h"
#include "vcl/Graphics.h"

namespace {

// A solid triangle in a system colour: rows of 2n-1 .. 1 pixels (down) or columns (right),
// centred in R.
void PlainArrow(HDC DC, const TRect& R, Integer Size, bool Right) {
  HBRUSH brush = CreateSolidBrush(ColorToRGB(clBlack));
  // R only gives the centre; the arrow keeps its size and may reach beyond a small R.
  const Integer cx = R.Left + R.Width() / 2, cy = R.Top + R.Height() / 2;
  for (Integer i = 0; i < Size; ++i) {
    // Size 3 pointing down around (10, 10) fills x 8 to 12 in row 9, x 9 to 11 in row 10 and x 10
    // in row 11: 5, 3 and 1 pixels. Pointing right swaps the roles of x and y.
    const TRect line = Right ? TRect{cx - Size / 2 + i, cy - (Size - 1 - i), cx - Size / 2 + i + 1, cy + Size - i}
                             : TRect{cx - (Size - 1 - i), cy - Size / 2 + i, cx + Size - i, cy - Size / 2 + i + 1};
    FillRect(DC, &line, brush);
  }
  DeleteObject(brush);
}

// The slots of a scroll button are 0 to 2 for left and 3 to 5 for right, each in the order
// resting, state 2, state 4. Right with state 4 gives 3 + 2 = 5.
Integer ScrollHandle(Integer State, bool Right) { return (Right ? 3 : 0) + (State == 2 ? 1 : State == 4 ? 2 : 0); }

// Glyph state of a caption button: 1, 2 or 3 for states 1, 2 and 3 or 4, else 0.
Integer GlyphState(Integer State) { return State == 1 ? 1 : State == 2 ? 2 : (State == 3 || State == 4) ? 3 : 0; }

// Background index of a caption button: 0, 1, 2 for states 1, 2, 4; -1 for none.
Integer BackgroundIndex(Integer State) { return State == 1 ? 0 : State == 2 ? 1 : State == 4 ? 2 : -1; }

TRect CentredSquare(const TRect& R, Integer Size) {
  // An odd remainder is rounded down: 9 in a width of 20 starts 5 pixels in and leaves 6 on the
  // other side. The square keeps its size even when R is smaller, and then sticks out.
  const Integer left = R.Left + (R.Width() - Size) / 2, top = R.Top + (R.Height() - Size) / 2;
  return Bounds(left, top, Size, Size);
}

}  // namespace

// ---- Plain looks ----------------------------------------------------------------------------

void TqzCustomRibbonSkin::PaintPlainApplicationButton(HDC DC, const TRect& R, Integer State) {
  HPEN pen = CreatePen(PS_SOLID, 3, ColorToRGB(State == 2 ? clBtnShadow : clWhite));
  HBRUSH brush = CreateSolidBrush(ColorToRGB(State != 0 ? clHighlight : clBtnFace));
  // The DC's own pen and brush are kept here, because they must go back before the new ones are
  // deleted.
  HGDIOBJ oldPen = SelectObject(DC, pen), oldBrush = SelectObject(DC, brush);
  Ellipse(DC, R.Left + 1, R.Top + 1, R.Right - 2, R.Bottom - 2);
  HPEN outline = CreatePen(PS_SOLID, 1, ColorToRGB(clBlack));
  // The pen this returns is the thick one, still held in pen, so the result can be ignored.
  SelectObject(DC, outline);
  // The second ellipse follows the same path with a hollow brush: it lays a thin black line over
  // the middle of the thick ring without covering the fill.
  SelectObject(DC, GetStockObject(NULL_BRUSH));
  Ellipse(DC, R.Left + 1, R.Top + 1, R.Right - 2, R.Bottom - 2);
  // GDI objects must not be deleted while a DC has them selected, so the old ones are put back
  // first. The stock brush needs no deletion.
  SelectObject(DC, oldPen);
  SelectObject(DC, oldBrush);
  DeleteObject(outline);
  DeleteObject(pen);
  DeleteObject(brush);
}

void TqzCustomRibbonSkin::PaintPlainMenuFrame(HDC DC, const TRect& R) { FramedFill(DC, R, 1, 15, clBlack, clMenu); }

void TqzCustomRibbonSkin::PaintPlainFormBorders(HDC DC, const TRect& Widths, const TRect& R) {
  // The side strips stop above the bottom strip, which runs the full width and owns both corners.
  const TRect left{R.Left, R.Top, R.Left + Widths.Left, R.Bottom - Widths.Bottom};
  // The min keeps the two highlight columns inside a narrow border. Width 4 gives two highlight
  // and two face columns; width 1 gives one highlight column and an empty face rectangle, which
  // FillColor skips.
  FillColor(DC, TRect{left.Left, left.Top, std::min(left.Left + 2, left.Right), left.Bottom}, clBtnHighlight);
  FillColor(DC, TRect{std::min(left.Left + 2, left.Right), left.Top, left.Right, left.Bottom}, clBtnFace);
  const TRect right{R.Right - Widths.Right, R.Top, R.Right, R.Bottom - Widths.Bottom};
  // The right border is built from the outer edge inwards: one dark column, one shadow column, and
  // face for what remains. At width 4 that remainder is two columns.
  FillColor(DC, TRect{right.Right - 1, right.Top, right.Right, right.Bottom}, cl3DDkShadow);
  FillColor(DC, TRect{right.Right - 2, right.Top, right.Right - 1, right.Bottom}, clBtnShadow);
  FillColor(DC, TRect{right.Left, right.Top, right.Right - 2, right.Bottom}, clBtnFace);
  const TRect bottom{R.Left, R.Bottom - Widths.Bottom, R.Right, R.Bottom};
  // With a bottom width of 1 this rectangle is empty and only the dark line below is drawn.
  FillColor(DC, TRect{bottom.Left, bottom.Top, bottom.Right, bottom.Bottom - 1}, clBtnFace);
  FillColor(DC, TRect{bottom.Left, bottom.Bottom - 1, bottom.Right, bottom.Bottom}, cl3DDkShadow);
}

void TqzCustomRibbonSkin::PaintPlainCaptionButton(HDC DC, const TRect& R, Integer State, Integer Kind) {
  // The order must match the Kind numbers 0 to 4, since Kind is used as the index.
  static constexpr UINT kKinds[] = {DFCS_CAPTIONMIN, DFCS_CAPTIONMAX, DFCS_CAPTIONRESTORE, DFCS_CAPTIONCLOSE,
                                    DFCS_CAPTIONHELP};
  // DrawFrameControl takes a rectangle it may write to, so it gets this inset copy instead of the
  // constant R.
  TRect r{R.Left + 1, R.Top + 2, R.Right - 1, R.Bottom};
  const UINT kind = Kind >= 0 && Kind < 5 ? kKinds[Kind] : DFCS_CAPTIONCLOSE;
  // Only state 2 has a look of its own here, the pushed one; the others share the raised button.
  DrawFrameControl(DC, &r, DFC_CAPTION, kind | (State == 2 ? DFCS_PUSHED : 0));
}

void TqzCustomRibbonSkin::PaintPlainFormCaption(HDC DC, const TRect& R, const TqzFormFrameInfo& Info) {
  TRect rest = R;
  if (Info.SizeState != 2) {
    // These two edge rows are taken out of the clip region as they are painted, so later painting
    // through the same DC cannot cover them until the clip is reset.
    FillRectExcluding(DC, TRect{R.Left, R.Top, R.Right, R.Top + 1}, clBtnHighlight, true);
    FillRectExcluding(DC, TRect{R.Left, R.Top + 1, R.Right, R.Top + 2}, clBtnFace, true);
    rest.Top += 2;
  }
  FillColor(DC, rest, Info.IsActive ? clActiveCaption : clInactiveCaption);
}

// ---- Form --------------------------------------------------------------------------------------

void TqzCustomRibbonSkin::DrawApplicationButton(HDC DC, const TRect& R, Integer State) {
  if (GetLowColors())
    PaintPlainApplicationButton(DC, R, State);
  else
    DrawPart(DC, R, rseApplicationButton, State);
}

void TqzCustomRibbonSkin::DrawFormCaption(HDC DC, const TRect& R, const TqzFormFrameInfo& Info) {
  if (GetLowColors()) {
    PaintPlainFormCaption(DC, R, Info);
    return;
  }
  // For the form parts the state slot does not mean hot or pressed: slot 0 is the active look and
  // slot 1 the inactive one.
  const Integer inactive = Info.IsActive ? 0 : 1;
  if (Info.SizeState == 2) {
    DrawPart(DC, R, rseFormCaptionNarrow, inactive);
  } else if (Info.SizeState == 1) {
    // The last row is kept free for the bottom line, so the caption part is stretched over one row
    // less than R.
    DrawPart(DC, TRect{R.Left, R.Top, R.Right, R.Bottom - 1}, rseFormCaption, inactive);
    DrawPart(DC, TRect{R.Left, R.Bottom - 1, R.Right, R.Bottom}, rseFormBottomLine, inactive);
  } else {
    DrawPart(DC, R, rseFormCaption, inactive);
  }
}

void TqzCustomRibbonSkin::DrawFormBorders(HDC DC, const TRect& Widths, const TqzFormFrameInfo& Info,
                                          Integer CaptionBottom) {
  const TRect& form = Info.WindowRect;
  if (GetLowColors()) {
    PaintPlainFormBorders(DC, Widths, form);
    return;
  }
  const Integer copy = Info.IsActive ? 0 : 1;
  // CaptionBottom is used as a y coordinate, not as a height added to form.Top. At zero or below,
  // the border pieces beside the caption are left out.
  if (CaptionBottom > 0) {
    DrawPart(DC, TRect{form.Left, form.Top, form.Left + Widths.Left, CaptionBottom}, rseFormBorderLeft, copy);
    DrawPart(DC, TRect{form.Right - Widths.Right, form.Top, form.Right, CaptionBottom}, rseFormBorderRight, copy);
  }
  // Single, dialog and tool-window borders and MDI children take the alternate bottom part, and
  // their side borders run one row further down.
  const bool firstLook = !(Info.FormBorderStyle == bsSingle || Info.FormBorderStyle == bsDialog ||
                           Info.FormBorderStyle == bsToolWindow || Info.FormStyle == fsMDIChild);
  const TRect bottom{form.Left, form.Bottom - Widths.Bottom, form.Right, form.Bottom};
  // A bottom of one row has no room for a border part, so a line is drawn between the side
  // borders, which themselves reach down past it.
  if (Widths.Bottom < 2) {
    DrawPart(DC, TRect{form.Left + Widths.Left, bottom.Top, form.Right - Widths.Right, form.Bottom},
             rseFormBottomLine, copy);
  } else {
    DrawPart(DC, bottom, firstLook ? rseFormBorderBottom : rseFormBorderBottomAlt, copy);
    // The lower side borders are drawn next and run down into this strip; excluding it first keeps
    // them from painting over the bottom corners.
    ExcludeClipRect(DC, bottom.Left, bottom.Top, bottom.Right, bottom.Bottom);
  }
  // The side parts are stretched over this whole height, including whatever the exclusion hides.
  const Integer top = CaptionBottom + Widths.Top, end = firstLook ? form.Bottom - 1 : form.Bottom;
  DrawPart(DC, TRect{form.Left, top, form.Left + Widths.Left, end}, rseFormBorderLeftLower, copy);
  DrawPart(DC, TRect{form.Right - Widths.Right, top, form.Right, end}, rseFormBorderRightLower, copy);
}

void TqzCustomRibbonSkin::DrawCaptionButton(HDC DC, const TRect& R, Integer State, Integer Kind) {
  if (GetLowColors()) {
    PaintPlainCaptionButton(DC, R, State, Kind);
    return;
  }
  // States 1, 2 and 4 have a background. For the others only the glyph is drawn, so whatever lies
  // behind the button shows through.
  if (BackgroundIndex(State) >= 0) DrawPart(DC, R, rseCaptionButtonBackground, BackgroundIndex(State));
  // The glyph is a 9-pixel square centred in the button and then moved one row down.
  TRect glyph = CentredSquare(R, 9);
  glyph.Top += 1;
  glyph.Bottom += 1;
  const Integer kind = Kind >= 0 && Kind < 5 ? Kind : 3;
  // Adding the kind relies on the five caption glyph elements standing next to each other in the
  // enumeration, in the order of Kind; a value inserted between them would shift the glyphs.
  DrawPart(DC, glyph, static_cast<TqzRibbonSkinElement>(rseCaptionGlyphMinimize + kind), GlyphState(State));
}

void TqzCustomRibbonSkin::DrawMDIButton(HDC DC, const TRect& R, Integer State, Integer Kind) {
  // This method numbers its kinds differently from DrawCaptionButton, so they are translated: 0
  // stays 0 (minimize), 1 becomes 2 (restore) and the rest become 3 (close).
  const Integer glyphKind = Kind == 0 ? 0 : Kind == 1 ? 2 : 3;
  if (GetLowColors()) {
    PaintPlainCaptionButton(DC, R, State, glyphKind);
    return;
  }
  // The face is borrowed from the small button, whose states are numbered differently: 1 becomes 2
  // and 2 becomes 4. Otherwise R is filled with the colour DrawRibbonBackground uses, so the
  // button blends in. The glyph below still goes by the untranslated state.
  if (State == 1 || State == 2)
    DrawSmallButton(DC, R, State == 1 ? 2 : 4);
  else
    FillColor(DC, R, GetPartColor(10065, 0));
  TRect glyph = CentredSquare(R, 9);
  glyph.Top += 1;
  glyph.Bottom += 1;
  DrawPart(DC, glyph, static_cast<TqzRibbonSkinElement>(rseCaptionGlyphMinimize + glyphKind), GlyphState(State));
}

void TqzCustomRibbonSkin::DrawHelpButton(HDC DC, const TRect& R, Integer State) {
  if (GetLowColors()) {
    // Kind 4 makes the system draw its help button, question mark included, which is why
    // DrawHelpButtonGlyph does nothing in this look.
    PaintPlainCaptionButton(DC, R, State, 4);
    return;
  }
  if (BackgroundIndex(State) >= 0) DrawPart(DC, R, rseCaptionButtonBackground, BackgroundIndex(State));
}

void TqzCustomRibbonSkin::DrawHelpButtonGlyph(HDC DC, const TRect& R) {
  if (!GetLowColors()) DrawPart(DC, CentredSquare(R, 16), rseHelpGlyph);
}

void TqzCustomRibbonSkin::DrawFormBorderButton(HDC DC, const TRect& R, Integer State, bool A, bool B, bool C) {
  // C alone selects the alternate part, and so does B as long as A is false. With A and B both
  // true and C false, the normal part is used.
  DrawStates(DC, R, (C || (B && !A)) ? rseFormBorderButtonAlt : rseFormBorderButton, State);
}

// ---- Quick access toolbar --------------------------------------------------------------------

void TqzCustomRibbonSkin::DrawQuickAccessToolbar(HDC DC, const TRect& R, bool NoGlass, bool FlagB,
                                                 bool WithApplicationButton, bool FlagA, bool Below) {
  if (GetLowColors()) {
    FillColor(DC, R, clBtnFace);
    return;
  }
  if (Below) {
    DrawPart(DC, R, rseQuickAccessBelow);
    return;
  }
  // Half the height is kept free at the right end, which this method leaves unpainted.
  const Integer h = R.Height() / 2;
  // A toolbar narrower than about its own height has no room for a body and is not drawn: at
  // height 26, h is 13 and any width below 26 returns here.
  if (R.Width() - h < h) return;
  // For R = (0, 0, 100, 26) without the application button, the left end is (0, 3, 7, 22) and the
  // body below becomes (7, 3, 87, 22).
  TRect left{R.Left, R.Top + 3, R.Left + (WithApplicationButton ? 15 : 7), R.Bottom - 4};
  const Integer copy = FlagA && !FlagB ? 1 : 0;
  TqzRibbonSkinElement leftPart = WithApplicationButton ? rseQuickAccessLeftBesideButton : rseQuickAccessLeft;
  TqzRibbonSkinElement body = rseQuickAccessBody;
  Integer state = copy;
  if (FlagA) {
    // Glass parts need desktop composition as well as a caller that allows glass. They are drawn
    // from slot 0, so the slot worked out from the flags is dropped.
    if (DwmCompositionEnabled() && !NoGlass) {
      leftPart = WithApplicationButton ? rseQuickAccessGlassBesideButton : rseQuickAccessGlassLeft;
      body = rseQuickAccessGlassBody;
      state = 0;
    }
    // The shift by one row depends on FlagA alone, so it applies with and without glass.
    left.Top += 1;
    left.Bottom += 1;
  }
  DrawPart(DC, left, leftPart, state);
  // The body starts at the left end's right edge and shares its top and bottom, so the two join
  // without a gap.
  DrawPart(DC, TRect{left.Right, left.Top, R.Right - h, left.Bottom}, body, state);
}

void TqzCustomRibbonSkin::DrawQuickAccessAboveBackground(HDC DC, const TRect& R) {
  if (GetLowColors())
    FillColor(DC, R, clBtnFace);
  else
    DrawPart(DC, R, rseQuickAccessAboveBackground);
}

void TqzCustomRibbonSkin::DrawQuickAccessMark(HDC DC, const TRect& R, Integer State) {
  if (GetLowColors()) {
    PlainArrow(DC, R, 3, false);
    return;
  }
  // The mark is placed in sevenths of the height. At height 22, u is 3 and the mark fills rows 9
  // to 15 of R; below height 7, u is 0 and it takes the full height.
  const Integer u = R.Height() / 7;
  DrawPart(DC, TRect{R.Left + 3, R.Top + 3 * u, R.Right - 3, R.Bottom - 2 * u}, rseQuickAccessMark, State);
}

void TqzCustomRibbonSkin::DrawQuickAccessMarkMore(HDC DC, const TRect& R, Integer State) {
  if (GetLowColors()) {
    PlainArrow(DC, R, 3, true);
    return;
  }
  const Integer u = R.Height() / 7;
  // Both x edges carry the + 1, so the mark is 2 * u narrower than R and sits one pixel right of
  // centre.
  DrawPart(DC, TRect{R.Left + u + 1, R.Top + 3 * u, R.Right - u + 1, R.Bottom - 2 * u}, rseQuickAccessMarkMore, State);
}

void TqzCustomRibbonSkin::DrawQuickAccessPopupBackground(HDC DC, const TRect& R) {
  if (GetLowColors())
    FillColor(DC, R, clBtnFace);
  else
    DrawPart(DC, R, rseQuickAccessPopupBackground);
}

// ---- Tabs and groups -------------------------------------------------------------------------

void TqzCustomRibbonSkin::DrawRibbonBackground(HDC DC, const TRect& R) { FillColor(DC, R, GetPartColor(10065, 0)); }

// The base skin draws no edge; the three colour schemes each override this.
void TqzCustomRibbonSkin::DrawTabRowEdge(HDC, const TRect&) {}

void TqzCustomRibbonSkin::DrawTab(HDC DC, const TRect& R, Integer State) {
  if (!GetLowColors()) {
    DrawPart(DC, R, rseTab, State);
  } else if (State == 0) {
    FillColor(DC, R, clBtnFace);
  } else if (State == 2) {
    // Sides 7 is left, top and right, so the tab has no line at its bottom edge.
    FramedFill(DC, R, 1, 7, clWhite, clHighlight);
  } else {
    // For the remaining states the first row keeps the button face, so the highlighted area starts
    // one row below the top and has no frame.
    FillColor(DC, TRect{R.Left, R.Top, R.Right, R.Top + 1}, clBtnFace);
    FillColor(DC, TRect{R.Left, R.Top + 1, R.Right, R.Bottom}, clHighlight);
  }
}

void TqzCustomRibbonSkin::DrawTabSeparator(HDC DC, const TRect& R, Byte Alpha) {
  // Alpha reaches only the atlas part; the low-colour line is solid at any value.
  if (GetLowColors())
    FillColor(DC, R, clBtnShadow);
  else
    DrawPart(DC, R, rseTabSeparator, 0, Alpha);
}

void TqzCustomRibbonSkin::DrawTabScrollButton(HDC DC, const TRect& R, Integer State, bool Right) {
  // DrawStates gets the raw state because it goes by state numbers in this look, while the atlas
  // needs the slot that also holds the direction. Passing the slot to DrawStates would pick the
  // wrong colours.
  if (GetLowColors())
    DrawStates(DC, R, rseTabScrollButton, State);
  else
    DrawPart(DC, R, rseTabScrollButton, ScrollHandle(State, Right));
}

void TqzCustomRibbonSkin::DrawGroupScrollButton(HDC DC, const TRect& R, Integer State, bool Right) {
  // The same split between raw state and slot as in DrawTabScrollButton.
  if (GetLowColors())
    DrawStates(DC, R, rseGroupScrollButton, State);
  else
    DrawPart(DC, R, rseGroupScrollButton, ScrollHandle(State, Right));
}

void TqzCustomRibbonSkin::DrawTabGroupsPopup(HDC DC, const TRect& R) {
  if (GetLowColors())
    FramedFill(DC, R, 1, 15, clBtnShadow, clBtnFace);
  else
    DrawPart(DC, R, rseTabGroupsPopup);
}

void TqzCustomRibbonSkin::DrawGroupBackground(HDC DC, const TRect& R, Integer State) {
  // The frame is open at the bottom; DrawGroupCaptionBand draws the left, right and bottom sides,
  // so the two together close the outline.
  if (GetLowColors())
    FramedFill(DC, R, 1, 7, clBtnShadow, clBtnFace);
  else
    DrawPart(DC, R, rseGroupBackground, State);
}

void TqzCustomRibbonSkin::DrawGroupCaptionBand(HDC DC, const TRect& R, Integer State) {
  if (!GetLowColors()) {
    DrawPart(DC, R, rseGroupCaptionBand, State);
    return;
  }
  // The dividing line stops 4 pixels short of each side. The framed band starts one row lower so
  // that its fill does not cover the line.
  FillColor(DC, TRect{R.Left + 4, R.Top, R.Right - 4, R.Top + 1}, clBtnShadow);
  FramedFill(DC, TRect{R.Left, R.Top + 1, R.Right, R.Bottom}, 1, 13, clBtnShadow, clBtnFace);
}

void TqzCustomRibbonSkin::DrawGroupSeparator(HDC DC, const TRect& R, Integer State) {
  // A line one pixel wide in the middle of R, 2 pixels short at each end; with a height of 4 or
  // less nothing is drawn.
  if (GetLowColors())
    FillColor(DC, TRect{R.Left + R.Width() / 2, R.Top + 2, R.Left + R.Width() / 2 + 1, R.Bottom - 2}, clBtnShadow);
  else
    DrawPart(DC, R, rseGroupSeparator, State);
}

void TqzCustomRibbonSkin::DrawCollapsedGroupButton(HDC DC, const TRect& R, Integer State) {
  DrawStates(DC, R, rseCollapsedGroupButton, State);
}

void TqzCustomRibbonSkin::DrawCollapsedGroupGlyphFrame(HDC DC, const TRect& R, Integer State) {
  DrawStates(DC, R, rseCollapsedGroupGlyphFrame, State);
}

void TqzCustomRibbonSkin::DrawBarPart515(HDC DC, const TRect& R, Integer State) {
  DrawStates(DC, R, rseGroupCaptionButton, State);
}

void TqzCustomRibbonSkin::DrawBarPart510(HDC DC, const TRect& R, Integer State) {
  // Filling with clNone leaves the inside alone, so only the outline is laid over what was painted
  // before.
  if (GetLowColors())
    FramedFill(DC, R, 1, 15, clBtnText, clNone);
  else
    DrawPart(DC, R, rseGroupCaptionGlyph, State);
}

// ---- Buttons ---------------------------------------------------------------------------------

void TqzCustomRibbonSkin::DrawSmallButton(HDC DC, const TRect& R, Integer State) {
  // This and the button methods that follow, down to DrawEditButton, differ only in their element.
  // State is used directly as the atlas slot, so a state without a part paints nothing there,
  // while the low-colour look falls back to the plain face.
  DrawStates(DC, R, rseSmallButton, State);
}
void TqzCustomRibbonSkin::DrawSplitButtonMain(HDC DC, const TRect& R, Integer State) {
  DrawStates(DC, R, rseSplitButtonMain, State);
}
void TqzCustomRibbonSkin::DrawSplitButtonArrow(HDC DC, const TRect& R, Integer State) {
  DrawStates(DC, R, rseSplitButtonArrow, State);
}
void TqzCustomRibbonSkin::DrawLargeButton(HDC DC, const TRect& R, Integer State) {
  DrawStates(DC, R, rseLargeButton, State);
}
void TqzCustomRibbonSkin::DrawLargeSplitButtonTop(HDC DC, const TRect& R, Integer State) {
  DrawStates(DC, R, rseLargeSplitButtonTop, State);
}
void TqzCustomRibbonSkin::DrawLargeSplitButtonBottom(HDC DC, const TRect& R, Integer State) {
  DrawStates(DC, R, rseLargeSplitButtonBottom, State);
}
void TqzCustomRibbonSkin::DrawEditButton(HDC DC, const TRect& R, Integer State) {
  DrawStates(DC, R, rseEditButton, State);
}
void TqzCustomRibbonSkin::DrawBarPart53(HDC DC, const TRect& R, Integer State, Integer Kind) {
  // An unknown kind falls back to the first part. The addition below needs the three elements from
  // rseBarPart53 on to be consecutive.
  const Integer kind = Kind >= 0 && Kind <= 2 ? Kind : 0;
  DrawStates(DC, R, static_cast<TqzRibbonSkinElement>(rseBarPart53 + kind), State);
}

void TqzCustomRibbonSkin::DrawEditBackground(HDC DC, const TRect& R, Integer State) {
  // No low-colour test is needed: both colours come from GetPartColor, which answers for either
  // look. Part 52 gives the frame and part 51 the fill.
  FramedFill(DC, R, 1, 15, GetPartColor(52, State), GetPartColor(51, State));
}

// The skinned painter asks these only of skins that report a name, which the ribbon skin's face
// does not: they draw nothing.
void TqzCustomRibbonSkin::DrawBarPart13(HDC, const TRect&, Integer) {}
void TqzCustomRibbonSkin::DrawBarPart14(HDC, const TRect&, Integer) {}
void TqzCustomRibbonSkin::DrawBarPart15(HDC, const TRect&, Integer) {}
void TqzCustomRibbonSkin::DrawBarPart16(HDC, const TRect&, Integer) {}

// ---- Separators of split buttons --------------------------------------------------------------

void TqzCustomRibbonSkin::DrawSplitSeparatorStart(HDC DC, const TRect& R) {
  // The four separator methods draw nothing in low colours, where DrawStates already puts a frame
  // around each half of a split button.
  if (!GetLowColors()) DrawPart(DC, R, rseSplitSeparatorStart);
}
void TqzCustomRibbonSkin::DrawSplitSeparatorMiddle(HDC DC, const TRect& R, Integer State) {
  if (!GetLowColors()) DrawPart(DC, R, rseSplitSeparatorMiddle, State);
}
void TqzCustomRibbonSkin::DrawSplitSeparatorEnd(HDC DC, const TRect& R) {
  if (!GetLowColors()) DrawPart(DC, R, rseSplitSeparatorEnd);
}
void TqzCustomRibbonSkin::DrawSplitSeparatorHot(HDC DC, const TRect& R, Integer State) {
  if (!GetLowColors()) DrawPart(DC, R, rseSplitSeparatorHot, State);
}

// ---- Glyphs ----------------------------------------------------------------------------------

void TqzCustomRibbonSkin::DrawSmallDropArrow(HDC DC, const TRect& R, Integer State) {
  if (GetLowColors())
    PlainArrow(DC, R, 4, false);
  else
    DrawPart(DC, R, rseSmallDropArrow, State);
}

void TqzCustomRibbonSkin::DrawDownArrowGlyph(HDC DC, const TRect& R) {
  if (GetLowColors())
    PlainArrow(DC, R, 4, false);
  else
    DrawPart(DC, R, rseDownArrowGlyph);
}

void TqzCustomRibbonSkin::DrawRightArrowGlyph(HDC DC, const TRect& R) {
  if (GetLowColors())
    PlainArrow(DC, R, 4, true);
  else
    DrawPart(DC, R, rseRightArrowGlyph);
}

void TqzCustomRibbonSkin::DrawArrowGlyph(HDC DC, const TRect& R) {
  if (GetLowColors())
    PlainArrow(DC, R, 3, false);
  else
    DrawPart(DC, R, rseArrowGlyph);
}

void TqzCustomRibbonSkin::DrawExpandChevrons(HDC DC, const TRect& R) {
  if (GetLowColors())
    PlainArrow(DC, R, 4, false);
  else
    DrawPart(DC, R, rseExpandChevrons);
}

void TqzCustomRibbonSkin::DrawBarPart60(HDC DC, const TRect& R) {
  const TRect r{R.Left, R.Top, R.Right - 1, R.Bottom - 3};
  // The arrow sits in a square at the right end, as wide as the trimmed rectangle is high. R = (0,
  // 0, 50, 21) is trimmed to (0, 0, 49, 18), and the square is (31, 0, 49, 18).
  const TRect square{r.Right - r.Height(), r.Top, r.Right, r.Bottom};
  if (GetLowColors())
    PlainArrow(DC, square, 3, false);
  else
    DrawPart(DC, square, rseBarPart60);
}

void TqzCustomRibbonSkin::DrawBarPart59(HDC DC, const TRect& R) {
  const TRect r{R.Left, R.Top + 1, R.Right - 3, R.Bottom - 2};
  // Built as in DrawBarPart60 but with other margins: R = (0, 0, 50, 21) is trimmed to (0, 1, 47,
  // 19), which gives the square (29, 1, 47, 19).
  const TRect square{r.Right - r.Height(), r.Top, r.Right, r.Bottom};
  if (GetLowColors())
    PlainArrow(DC, square, 3, false);
  else
    DrawPart(DC, square, rseBarPart59);
}

void TqzCustomRibbonSkin::DrawBarPart61(HDC DC, const TRect& R) {
  if (GetLowColors()) return;
  // The part keeps a width to height ratio of 18 to 7. Multiplying before dividing matters in
  // integers: height 10 gives 25, while 18 / 7 taken first would give only 20. In an R narrower
  // than that, the part overhangs both sides equally.
  const Integer w = R.Height() * 18 / 7, left = R.Left + (R.Width() - w) / 2;
  DrawPart(DC, TRect{left, R.Top, left + w, R.Bottom - 1}, rseBarPart61);
}

void TqzCustomRibbonSkin::DrawBarPart62(HDC DC, const TRect& R) {
  if (GetLowColors()) return;
  const Integer w = R.Height() * 18 / 7, left = R.Left + (R.Width() - w) / 2;
  // Draws the same atlas part as DrawBarPart61, but one row lower, leaving out the first row of R
  // instead of the last.
  DrawPart(DC, TRect{left, R.Top + 1, left + w, R.Bottom}, rseBarPart61);
}

// ---- Menus -----------------------------------------------------------------------------------

void TqzCustomRibbonSkin::DrawApplicationMenuButton(HDC DC, const TRect& R, Integer State) {
  // Tested before the colour depth because DrawSmallButton handles both looks itself. Other states
  // are not told apart: they share slot 0 or one plain frame.
  if (State == 2)
    DrawSmallButton(DC, R, 2);
  else if (GetLowColors())
    FramedFill(DC, R, 1, 15, clBtnShadow, clBtnFace);
  else
    DrawPart(DC, R, rseApplicationMenuButton);
}

void TqzCustomRibbonSkin::DrawApplicationMenuBorder(HDC DC, const TRect& R) {
  // The plain frame also fills its inside, so in low colours the border has to be painted before
  // the bands and items that lie within it.
  if (GetLowColors())
    PaintPlainMenuFrame(DC, R);
  else
    DrawPart(DC, R, rseApplicationMenuBorder);
}

void TqzCustomRibbonSkin::DrawApplicationMenuTopBand(HDC DC, const TRect& R) {
  if (GetLowColors())
    FillColor(DC, R, clMenu);
  else
    DrawPart(DC, R, rseApplicationMenuTopBand);
}

void TqzCustomRibbonSkin::DrawApplicationMenuBottomBand(HDC DC, const TRect& R) {
  if (GetLowColors())
    FillColor(DC, R, clMenu);
  else
    DrawPart(DC, R, rseApplicationMenuBottomBand);
}

void TqzCustomRibbonSkin::DrawMenuBorder(HDC DC, const TRect& R) {
  // Here too the plain frame fills all of R and would wipe out menu content painted earlier.
  if (GetLowColors())
    PaintPlainMenuFrame(DC, R);
  else
    DrawPart(DC, R, rseMenuBorder);
}

// One call serves both looks, since the colour comes from GetPartColor and not from an atlas part.
void TqzCustomRibbonSkin::FillMenuContent(HDC DC, const TRect& R) { FillColor(DC, R, GetPartColor(56, 0)); }

void TqzCustomRibbonSkin::DrawMenuGlyphFrame(HDC DC, const TRect& R, Integer State) {
  DrawStates(DC, R, rseMenuGlyphFrame, State);
}
void TqzCustomRibbonSkin::DrawMenuGlyphFrameLarge(HDC DC, const TRect& R, Integer State) {
  DrawStates(DC, R, rseMenuGlyphFrameLarge, State);
}
void TqzCustomRibbonSkin::DrawDetachCaption(HDC DC, const TRect& R, Integer State) {
  DrawStates(DC, R, rseDetachCaption, State);
}
void TqzCustomRibbonSkin::DrawMenuScrollButton(HDC DC, const TRect& R, Integer State) {
  DrawStates(DC, R, rseMenuScrollButton, State);
}

void TqzCustomRibbonSkin::DrawBarPart390(HDC DC, const TRect& R) {
  if (GetLowColors())
    FillColor(DC, R, clMenu);
  else
    DrawPart(DC, R, rseMenuTextArea);
}

void TqzCustomRibbonSkin::DrawInPlaceSubItemFace(HDC DC, const TRect& R) {
  if (GetLowColors())
    FillColor(DC, R, clBtnFace);
  else
    DrawPart(DC, R, rseInPlaceSubItemFace);
}

void TqzCustomRibbonSkin::DrawMenuSeparatorLine(HDC DC, const TRect& R) {
  // Only the first row of R is painted; the rows below keep the menu background.
  if (GetLowColors())
    FillColor(DC, TRect{R.Left, R.Top, R.Right, R.Top + 1}, clBtnShadow);
  else
    DrawPart(DC, R, rseMenuSeparatorLine);
}

void TqzCustomRibbonSkin::DrawBarPart410(HDC DC, const TRect& R) {
  // Only the leftmost column is painted, so the rest of R must already have its background.
  if (GetLowColors())
    FillColor(DC, TRect{R.Left, R.Top, R.Left + 1, R.Bottom}, clBtnShadow);
  else
    DrawPart(DC, R, rseMenuGlyphStrip);
}

void TqzCustomRibbonSkin::DrawScreenTipBackground(HDC DC, const TRect& R) {
  if (GetLowColors())
    FramedFill(DC, R, 1, 15, clBtnShadow, clInfoBk);
  else
    DrawPart(DC, R, rseScreenTipBackground);
}

// ---- Progress and other single parts ---------------------------------------------------------

void TqzCustomRibbonSkin::DrawProgressFill(HDC DC, const TRect& R) {
  if (GetLowColors())
    FillColor(DC, R, clHighlight);
  else
    DrawPart(DC, R, rseProgressFill);
}

void TqzCustomRibbonSkin::DrawProgressChunk(HDC DC, const TRect& R) {
  // In low colours a chunk looks exactly like DrawProgressFill, so chunks are told apart only by
  // the gaps the caller leaves between them.
  if (GetLowColors())
    FillColor(DC, R, clHighlight);
  else
    DrawPart(DC, R, rseProgressChunk);
}

void TqzCustomRibbonSkin::DrawProgressBackground(HDC DC, const TRect& R) {
  // The plain version fills its inside, so it must be painted before the fill or the chunks.
  if (GetLowColors())
    FramedFill(DC, R, 1, 15, clBtnShadow, clBtnFace);
  else
    DrawPart(DC, R, rseProgressBackground);
}

void TqzCustomRibbonSkin::DrawBarPart100(HDC DC, const TRect& R) {
  if (GetLowColors())
    FillColor(DC, R, clBtnFace);
  else
    DrawPart(DC, R, rseBarPart100);
}

void TqzCustomRibbonSkin::DrawBarPart65(HDC DC, const TRect& R) {
  if (GetLowColors())
    FramedFill(DC, R, 1, 15, clBtnShadow, clWindow);
  else
    DrawPart(DC, R, rseBarPart65);
}

void TqzCustomRibbonSkin::DrawBarPart63(HDC DC, const TRect& R) {
  if (GetLowColors())
    FillColor(DC, R, clBtnFace);
  else
    DrawPart(DC, R, rseBarPart63);
}

void TqzCustomRibbonSkin::DrawBarPart57(HDC DC, const TRect& R) {
  if (GetLowColors())
    FramedFill(DC, R, 1, 15, clBtnShadow, clBtnFace);
  else
    DrawPart(DC, R, rseBarPart57);
}

void TqzCustomRibbonSkin::DrawBarPart58(HDC DC, const TRect& R) {
  if (GetLowColors())
    FramedFill(DC, R, 1, 15, clBtnShadow, clBtnFace);
  else
    DrawPart(DC, R, rseBarPart58);
}

// ---- Status bar ------------------------------------------------------------------------------

void TqzCustomRibbonSkin::DrawStatusBarPart(HDC DC, const TRect& R, Integer A, Integer B, bool C, bool D) {
  if (GetLowColors()) {
    FillColor(DC, R, clBtnFace);
    return;
  }
  // The slot packs three values: A counts 4, C being false adds 2, and B adds 1. A = 1, B = 1 with
  // C false gives 4 + 1 + 2 = 7, and A = 0, B = 0 with C true gives 0. A result above 8 is dropped
  // by DrawPart. D only chooses between the two elements.
  DrawPart(DC, R, D ? rseStatusBarPart : rseStatusBarPartAlt, A * 4 + B + 2 * (C ? 0 : 1));
}

void TqzCustomRibbonSkin::DrawStatusBarBackground(HDC DC, const TRect& R) {
  if (GetLowColors())
    FillColor(DC, R, clBtnFace);
  else
    DrawPart(DC, R, rseStatusBarBackground);
}

void TqzCustomRibbonSkin::DrawStatusBarGrip(HDC DC, const TRect& R) {
  if (GetLowColors())
    FillColor(DC, R, clBtnFace);
  else
    DrawPart(DC, R, rseStatusBarGrip);
}

void TqzCustomRibbonSkin::DrawStatusBarPanel(HDC DC, const TRect& R, bool First) {
  // The first panel reuses the status bar's background part; later panels have a part of their
  // own. In low colours they all look the same.
  if (GetLowColors())
    FillColor(DC, R, clBtnFace);
  else
    DrawPart(DC, R, First ? rseStatusBarBackground : rseStatusBarPanel);
}

void TqzCustomRibbonSkin::DrawStatusBarSeparator(HDC DC, const TRect& R) {
  if (!GetLowColors()) {
    DrawPart(DC, R, rseStatusBarSeparator);
    return;
  }
  // The face goes down first across all of R, then a one-pixel line on its left edge that stops
  // one row short at the top and bottom.
  FillColor(DC, R, clBtnFace);
  FillColor(DC, TRect{R.Left, R.Top + 1, R.Left + 1, R.Bottom - 1}, clBtnShadow);
}

void TqzCustomRibbonSkin::DrawStatusBarSeparator2(HDC DC, const TRect& R) {
  if (!GetLowColors()) {
    DrawPart(DC, R, rseStatusBarSeparator2);
    return;
  }
  FillColor(DC, R, clBtnFace);
  // Unlike DrawStatusBarSeparator, this line runs the full height of R.
  FillColor(DC, TRect{R.Left, R.Top, R.Left + 1, R.Bottom}, clBtnShadow);
}

// The grip is painted from two colours and not from an atlas part, so it still appears when the
// atlases could not be read.
void TqzCustomRibbonSkin::DrawStatusBarSizeGrip(HDC DC, const TRect& R) {
  // The low-colour table answers clBtnFace for both grip colours, which would hide the grip.
  if (GetLowColors())
    Office11PaintSizeGrip(DC, R, clBtnShadow, clBtnHighlight);
  else
    Office11PaintSizeGrip(DC, R, GetPartColor(10098, 0), GetPartColor(10099, 0));
}
