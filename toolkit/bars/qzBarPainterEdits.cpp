// The default look of edits, combos and their buttons: edit margins and borders, the combo's drop
// button, small button faces and push-button texts.

#include "gdi/Drawing.h"
#include "gdi/DeviceContexts.h"
#include "gdi/Edges.h"
#include "gdi/GdiTypes.h"
#include "gdi/SysColors.h"
#include "gdi/Text.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarExtItemsCombos.h"
#include "toolkit/bars/qzBarItemControl.h"
#include "toolkit/bars/qzBarItemControlEdits.h"
#include "toolkit/bars/qzBarItems.h"
#include "toolkit/bars/qzBarPainter.h"
#include "toolkit/bars/qzDropDownFrame.h"
#include "toolkit/foundation/qzOffice11.h"
#include "controls/Edit.h"
#include "user/Messages.h"
#include "user/Rects.h"

// DrawDotsButton lifts the dots off the button's bottom edge by this amount. Returning the dot
// size leaves a gap as high as one dot, so the space grows with the button.
Integer TqzBarPainter::ComboDotsOffset(Integer ADotSize) { return ADotSize; }

void TqzBarPainter::DrawComboArrow(TqzBarItemControlDrawParams* AParams, const TRect& R, TColor AColor,
                                   Integer ASize) {
  // A look that is not flat drops the caller's colour for a disabled arrow and passes clDefault,
  // while a flat look keeps the given colour in both states.
  TqzBarPainterClass cls = ClassRef();
  bool flat = cls->IsFlat();
  if (!flat && !AParams->EnabledLook) AColor = clDefault;
  DrawItemArrowSized(AParams->TargetCanvas->DCHandle(), R, 1, AColor, AParams->EnabledLook, false, flat, ASize);
}

// Shrinks R in place to the room for the text. The sides come from GetEditTextMargins but the top
// and bottom from GetEditOuterMargins, so the vertical text margins have no effect here. With the
// default values (0, 0, 100, 20) becomes (2, 2, 98, 18). SetEditRect and DrawEditValue both go
// through this method, which keeps drawn text where the live editor shows it; an override has to
// suit both.
void TqzBarPainter::GetEditContentRect(TqzBarItemControl*, TRect& R) {
  TqzBarPainterClass cls = ClassRef();
  TRect text;
  cls->GetEditTextMargins(text);
  Integer top = 0, bottom = 0;
  cls->GetEditOuterMargins(top, bottom);
  R = TRect(R.Left + text.Left, R.Top + top, R.Right - text.Right, R.Bottom - bottom);
}

void TqzBarPainter::DrawPushButtonText(HDC DC, const TRect& R, bool AOpaque, const String& AText, Integer AShift) {
  // Only the background mode goes back: the button colours stay for whatever the caller draws next.
  SetTextColor(DC, ColorToRGB(clBtnText));
  SetBkColor(DC, ColorToRGB(clBtnFace));
  // With AOpaque the background mode and ETO_OPAQUE below go together: the text call itself then
  // fills the whole of R with the face colour, so the caller need not erase the button first.
  int mode = SetBkMode(DC, AOpaque ? OPAQUE : TRANSPARENT);
  SIZE extent{};
  GetTextExtentPoint32(DC, AText.c_str(), static_cast<int>(AText.size()), &extent);
  RECT clip = R;
  // Centres the text, then moves it right and down by AShift. A text 30 wide in a button 75 wide
  // starts 22 pixels from the left, or 23 with a shift of 1. Text wider than R gets a start left
  // of R and is cut on both sides by the clip rectangle.
  Integer x = R.Left + (R.Width() - extent.cx) / 2 + AShift;
  Integer y = R.Top + (R.Height() - extent.cy) / 2 + AShift;
  ExtTextOut(DC, x, y, ETO_CLIPPED | (AOpaque ? ETO_OPAQUE : 0), &clip, AText.c_str(),
             static_cast<UINT>(AText.size()), nullptr);
  SetBkMode(DC, mode);
}

// An empty hook: DrawImageEditButton and DrawSpinButton call it through ClassRef() before they
// draw their dots or arrow, so a look that fills R here does not cover the symbol.
void TqzBarPainter::DrawSmallButtonFace(TqzBarItemControl*, HDC, bool, bool, bool, const TRect&) {}

void TqzBarPainter::GetEditTextMargins(TRect& AMargins) { AMargins = TRect(2, 2, 2, 3); }

// Adds the vertical borders and text margins to the text height: with the defaults a text of 13
// gives 13 + 2 + 2 + 2 + 3 = 22. Without a bar the borders are those of a horizontal one.
Integer TqzBarPainter::EditControlHeight(TCustomqzBarControl* ABarControl, Integer ATextHeight) {
  TqzBarPainterClass cls = ClassRef();
  TRect borders, margins;
  cls->GetEditBorders(ABarControl ? ABarControl->GetItemPaintKind() : qzPaintHorizontal, borders);
  cls->GetEditTextMargins(margins);
  return ATextHeight + borders.Top + borders.Bottom + margins.Top + margins.Bottom;
}

void TqzBarPainter::GetEditOuterMargins(Integer& ATop, Integer& ABottom) {
  ATop = 2;
  ABottom = 2;
}

// The drop button is inset by the edit's own borders, so a look that changes GetEditBorders moves
// the button along with the edit.
void TqzBarPainter::ComboButtonMetrics(Byte APaintKind, TRect& R) { ClassRef()->GetEditBorders(APaintKind, R); }

void TqzBarPainter::ComboDrawDropButton(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TqzBarPainterClass cls = ClassRef();
  HBRUSH brush = ComboButtonBrush(AParams);
  // DrawComboButtonFace takes its rectangle by reference and may change it; the arrow is then
  // placed in what it leaves. The copy keeps R intact for the size computed from the full button
  // width.
  TRect face = R;
  cls->DrawComboButtonFace(AParams, face, brush);
  Integer size = R.Width() / 4;
  // Makes the arrow size odd so that it has a middle pixel: a button 16 wide gives 4 and then 5,
  // one 12 wide gives 3 and stays.
  if (size % 2 == 0) ++size;
  cls->DrawComboArrow(AParams, face, ComboArrowColor(AParams), size);
}

void TqzBarPainter::DrawComboButtonFace(TqzBarItemControlDrawParams*, TRect&, HBRUSH) {}

Integer TqzBarPainter::DropDownListBorderSize() { return 2; }

// Draws two nested frames of one pixel, the outer in the shadow colour and the inner in AColor.
// Together they fill the 2 pixels that DropDownListBorderSize reports, so the two methods must
// change together.
void TqzBarPainter::DrawDropDownListBorder(HDC DC, TColor AColor, const TRect& R) {
  RECT r = R;
  // The system owns this brush, so it is not deleted, unlike the one created below.
  FrameRect(DC, &r, GetSysColorBrush(COLOR_BTNSHADOW));
  InflateRect(&r, -1, -1);
  HBRUSH brush = CreateSolidBrush(ColorToRGB(AColor));
  FrameRect(DC, &r, brush);
  DeleteObject(brush);
}

void TqzBarPainter::GetEditBorders(Byte, TRect& R) { R = TRect(2, 2, 2, 2); }

// ---- Dots buttons ------------------------------------------------------------------------------

Integer TqzBarPainter::DotsButtonWidth(Byte APaintKind, const TRect& R) {
  TRect margins;
  GetImagePartMargins(APaintKind, margins);
  // Rounds the height less 4 down to a multiple of 7, the unit DrawDotsButton divides by. The
  // result is the width without margins, which CalcDotsButtonRect adds back. With margins of 1 at
  // each side, a height of 20 gives 16 / 7 * 7 = 14, then 14 - 2 + 4 = 16.
  return (R.Height() - 4) / 7 * 7 - margins.Left - margins.Right + 4;
}

void TqzBarPainter::DrawDot(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  HDC DC = AParams->TargetCanvas->DCHandle();
  // A disabled dot is left to the look's shadow fill, and the system colours below do not apply to
  // it.
  if (!AParams->EnabledLook) {
    ClassRef()->FillDisabledShadow(AParams->ItemControl, DC, R);
    return;
  }
  RECT r = R;
  // On a white face a selected item's dots would vanish in the text colour's highlight.
  bool onWhite = HighContrastWhiteFace() && AParams->SelectedLook;
  FillRect(DC, &r, SysColorBrushCode(onWhite ? COLOR_BTNFACE : COLOR_BTNTEXT));
}

void TqzBarPainter::DrawDotsButton(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  // The button is measured in sevenths: three dots and two gaps take five of them, centred. A
  // width of 16 gives s = 2 and a left offset of (16 - 10) / 2 = 3, so the dots start at 3, 7 and
  // 11 and 3 pixels remain on the right. Below 7 pixels s is 0 and nothing is drawn.
  Integer s = R.Width() / 7;
  if (s <= 0) return;
  Integer left = R.Left + (R.Width() - 5 * s) / 2;
  Integer bottom = R.Bottom - ComboDotsOffset(s);
  TRect dot(left, bottom - s, left + s, bottom);
  ClassRef()->ShiftPressedArrowRect(AParams->PressedLook, dot);
  for (Integer i = 0; i < 3; ++i) {
    DrawDot(AParams, dot);
    OffsetRect(&dot, 2 * s, 0);
  }
}

// Places the custom colour button at the right end of R, or returns an empty rectangle when it is
// not to be shown. The item control must be a TqzBarCustomEditControl, since the cast below is
// unchecked.
void TqzBarPainter::CalcDotsButtonRect(TqzBarItemControlDrawParams* AParams, const TRect& R, TRect& AButton) {
  TRect margins;
  GetImagePartMargins(AParams->PaintKind, margins);
  AButton = R;
  AButton.Left = R.Right - DotsButtonWidth(AParams->PaintKind, R) - margins.Left - margins.Right;
  auto* colorParams = dynamic_cast<TqzBarColorComboControlDrawParams*>(AParams);
  TRect edit;
  static_cast<TqzBarCustomEditControl*>(AParams->ItemControl)->GetEditAreaRect(edit);
  // The button with its margins must take less than half of the edit area: at 18 pixels the edit
  // area has to be wider than 36. Otherwise the rectangle collapses to zero width at the right
  // edge, which callers detect with IsRectEmpty and not by comparing with zeros.
  if (!colorParams || !colorParams->ShowCustomColorButton || AButton.Width() * 2 >= edit.Width()) {
    AButton.Left = AButton.Right;
    return;
  }
  AButton = TRect(AButton.Left + margins.Left, AButton.Top + margins.Top, AButton.Right - margins.Right,
                  AButton.Bottom - margins.Bottom);
}

void TqzBarPainter::CalcColorComboPartRects(TqzBarItemControlDrawParams* AParams, const TRect& R,
                                            std::vector<TRect>& AParts) {
  // AParts must already be long enough for the colour button and hold the edit part, of which just
  // the right edge is changed here.
  TRect& button = AParts[qzColorButtonPart];
  CalcDotsButtonRect(AParams, R, button);
  // Without the button the edit keeps the whole room up to the drop button: a border's width
  // taken off there would leave a stripe of the bar's colour inside the edit box, between its text
  // and its drop button, which no combo shows.
  if (IsRectEmpty(&button)) return;
  TRect margins, borders;
  GetImagePartMargins(AParams->PaintKind, margins);
  // Example for the right edge set below: a button starting at 80 with a left margin of 1 and a
  // right border of 2 ends the edit at 77, or at 79 when the look has an image button.
  ClassRef()->GetEditBorders(AParams->PaintKind, borders);
  // Where the look draws no button face, the edit's own border separates the two.
  AParts[qzEditPart].Right = button.Left - margins.Left - (EditHasImageButton() ? 0 : borders.Right);
}

bool TqzBarPainter::EditHasImagePart(TqzBarItemControlDrawParams* AParams) {
  const std::vector<TRect>& parts = AParams->ItemControl->GetPartRects();
  // The size test has to come first: a control whose part list is shorter has no such entry to
  // read.
  return static_cast<Integer>(parts.size()) > qzColorButtonPart && !IsRectEmpty(&parts[qzColorButtonPart]);
}

void TqzBarPainter::DrawImageEditButton(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  ClassRef()->DrawSmallButtonFace(AParams->ItemControl, AParams->TargetCanvas->DCHandle(), AParams->PressedLook,
                                  AParams->SelectedLook, AParams->EnabledLook, R);
  DrawDotsButton(AParams, R);
}

// ---- Edit colours, margins and spacings ---------------------------------------------------------

TColor TqzBarPainter::EditBackgroundColor(TqzBarItemControl*) { return static_cast<TColor>(GetSysColor(COLOR_WINDOW)); }

TColor TqzBarPainter::EditTextColor() { return static_cast<TColor>(GetSysColor(COLOR_WINDOWTEXT)); }

TColor TqzBarPainter::EditDisabledTextColor() { return static_cast<TColor>(GetSysColor(COLOR_GRAYTEXT)); }

TColor TqzBarPainter::EditAreaTextColor(TqzBarItemControl* AControl) {
  // The disabled colour wins over the item's style, so a custom text colour shows on enabled edits
  // alone.
  if (!AControl->IsEnabled()) return EditDisabledTextColor();
  TqzBarItem* item = AControl->GetItem();
  // The edit style is the item's second style slot (StyleEdit of edit items).
  TkvStyle* style = item ? item->GetIndexedStyle(1) : nullptr;
  // A style colour counts when it was assigned and is not clDefault; otherwise the look's own
  // colour is used. EditAreaColor applies the same rule to the background.
  if (style && style->GetAssignedValues().Contains(kvStyles::svTextColor) && style->GetTextColor() != clDefault)
    return style->GetTextColor();
  return EditTextColor();
}

bool TqzBarPainter::EditHasBorder() { return true; }

Integer TqzBarPainter::EditBorderKind() { return 0; }

bool TqzBarPainter::IsEditDrawnSelected(TqzBarItemControlDrawParams* AParams) { return AParams->SelectedLook; }

Integer TqzBarPainter::EditFlag249() { return 0; }

Integer TqzBarPainter::EditFlag250(Integer, Integer&) { return 0; }

void TqzBarPainter::EditHook251(Integer&) {}

// The default look gives its edit buttons no face and no frame of their own.
void TqzBarPainter::DrawEditButtonArea(TqzBarItemControlDrawParams*, Integer, HBRUSH, const TRect&) {}

void TqzBarPainter::EditHook253(TqzBarItemControlDrawParams*, Integer, TRect&, TRect&) {}

bool TqzBarPainter::IsEditFramedSelected(TqzBarItemControlDrawParams* AParams) {
  // Outside menus the answer is false even for a selected edit; in a menu a non-recent item counts
  // like a selected one.
  return AParams->PaintKind == qzPaintMenu && (AParams->SelectedLook || AParams->ItemControl->GetNonRecent());
}

Integer TqzBarPainter::EditInnerStyle() { return 132; }

bool TqzBarPainter::EditShowsButton(TqzBarItemControlDrawParams*) { return false; }

void TqzBarPainter::GetEditPartMargins(TqzBarItemControlDrawParams* AParams, Integer APart, TRect& AMargins) {
  TqzBarPainterClass cls = ClassRef();
  // Part 1 is the caption and other values mean the glyph. DrawEditFrame and DrawEditCaption both
  // ask for the caption's margins, so the strip they leave at its right has the same width in
  // both.
  if (APart == 1) {
    AMargins = TRect(cls->EditCaptionSpacing(AParams), 0, cls->EditCaptionRightGap(), 0);
  } else if (AParams->PaintKind == qzPaintMenu) {
    cls->GetEditMenuMargins(AParams, AMargins);
  } else {
    TRect text;
    cls->GetTextMargins(text);
    TSize image = AParams->ItemControl->GlyphSize(AParams->GlyphSizeKind, 0);
    // Centres the image in the room for glyphs: an extent of 22 and an image of 16 give a left
    // margin of 3. The right margin is that of ordinary item text.
    AMargins = TRect((AParams->GlyphExtent.cx - image.cx) / 2, 0, text.Right, 0);
  }
}

Integer TqzBarPainter::EditCaptionSpacing(TqzBarItemControlDrawParams* AParams) {
  TqzBarPainterClass cls = ClassRef();
  // A missing icon is tested before the paint kind, so a menu edit without an icon gets the glyph
  // spacing and not the menu spacing. An edit with an icon outside a menu gets 0.
  if (!(AParams->ContentParts & qzContentIcon)) return cls->EditGlyphSpacing(AParams);
  if (AParams->PaintKind == qzPaintMenu) return cls->EditMenuSpacing(AParams);
  return 0;
}

Integer TqzBarPainter::EditMenuSpacing(TqzBarItemControlDrawParams*) { return 2; }

Integer TqzBarPainter::EditGlyphSpacing(TqzBarItemControlDrawParams*) { return 2; }

Integer TqzBarPainter::EditCaptionRightGap() { return 4; }

void TqzBarPainter::GetEditMenuMargins(TqzBarItemControlDrawParams*, TRect& AMargins) { AMargins = TRect(4, 0, 0, 0); }

HBRUSH TqzBarPainter::EditCaptionBrush(TqzBarItemControl* AControl) { return AControl->GetParent()->BackgroundBrush(); }

bool TqzBarPainter::DrawsEditGlyphSelected(TqzBarItemControl*) { return false; }

void TqzBarPainter::SetEditRect(TqzBarItemControl* AControl, HWND AWnd) {
  RECT client{};
  GetClientRect(AWnd, &client);
  // The content rectangle is worked out from the editor's own client area, with its origin at
  // zero, as the message expects it.
  TRect r(0, 0, client.Right - client.Left, client.Bottom - client.Top);
  ClassRef()->GetEditContentRect(AControl, r);
  RECT format = r;
  // This message sets the formatting rectangle without a repaint, so a caller that needs the new
  // layout on screen at once has to invalidate the window. Edit controls honour it in their
  // multiline style.
  SendMessage(AWnd, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&format));
}

void TqzBarPainter::SelectEditText(TqzBarItemControl*, HWND AWnd, bool ANotify) {
  // The change notification goes to the edit window itself, not to its parent. SendMessage returns
  // after the handler is done, so the selection that follows covers the text as the handler left
  // it.
  if (ANotify) SendMessage(AWnd, WM_COMMAND, MAKEWPARAM(0, EN_CHANGE), reinterpret_cast<LPARAM>(AWnd));
  SendMessage(AWnd, EM_SETSEL, 0, -1);
}

bool TqzBarPainter::EditFlag277(Byte, bool) { return false; }

bool TqzBarPainter::EditHasImageButton() { return false; }

void TqzBarPainter::AdjustImagePart(TqzBarItemControlDrawParams* AParams, TRect& R) {
  if (!EditHasImageButton() || !EditHasImagePart(AParams)) return;
  TRect margins;
  GetImagePartMargins(AParams->PaintKind, margins);
  R.Right = margins.Right + AParams->ItemControl->GetPartRects()[qzColorButtonPart].Width();
}

void TqzBarPainter::DrawImageEditFrame(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TqzBarPainterClass cls = ClassRef();
  HDC DC = AParams->TargetCanvas->DCHandle();
  HBRUSH brush = AParams->ItemControl->GetParent()->BackgroundBrush();
  // The second frame moves in at the top and bottom but not at the sides. This follows
  // GetImagePartMargins, which leaves two rows above and below the button but one column on each
  // side.
  cls->FrameItemBackground(AParams->ItemControl, DC, false, brush, R);
  cls->FrameItemBackground(AParams->ItemControl, DC, false, brush, TRect(R.Left, R.Top + 1, R.Right, R.Bottom - 1));
}

void TqzBarPainter::GetImagePartMargins(Byte, TRect& AMargins) { AMargins = TRect(1, 2, 1, 2); }

void TqzBarPainter::AdjustDropDownContent(HWND AWnd, TRect& R, bool ASizable, TqzBarItemControl* AControl,
                                          TqzGripCorner& ACorner) {
  // Keeps the full window rectangle, since R is about to shrink by the one-pixel border and the
  // corner has to be found from the outer bounds.
  TRect window = R;
  InflateRect(&R, -1, -1);
  TCustomqzBarControl* bar = AControl ? AControl->GetParent() : nullptr;
  // On this exit ACorner keeps the caller's value and R loses just its border; no room is set
  // aside for a grip.
  if (!ASizable || !bar || !bar->HandleAllocated()) return;
  // The window rectangle is in the coordinates of the drop-down's parent (the screen for a popup).
  HWND parent = (GetWindowLongPtr(AWnd, GWL_STYLE) & WS_CHILD) ? GetParent(AWnd) : nullptr;
  // Two points are mapped at once, the rectangle's corners, into the bar's client coordinates, so
  // that it can be compared with the item's rectangle. A null parent stands for the screen.
  MapWindowPoints(parent, bar->GetHandle(), reinterpret_cast<POINT*>(&window), 2);
  // The grip band is taken off the bottom of the content for a bottom corner and off the top for
  // the others.
  ACorner = GripCornerOf(AControl->GetItemRect(), window);
  if (ACorner == gcBottomLeft || ACorner == gcBottomRight)
    R.Bottom -= ClassRef()->DropDownGripHeight();
  else
    R.Top += ClassRef()->DropDownGripHeight();
}

void TqzBarPainter::DrawDropDownNonClient(HWND AWnd, bool ASizable, TqzGripCorner ACorner, TRect& AGripRect,
                                          TRect& ACloseButtonRect, bool AHot, bool ADown) {
  // The grip height comes from the same method that AdjustDropDownContent used to reserve the
  // band; another value here would let the frame and the content overlap or part.
  DrawDropDownWindowFrame(AWnd, ASizable, false, ACorner, AGripRect, ACloseButtonRect, AHot, ADown,
                          ClassRef()->DropDownGripHeight());
}

Integer TqzBarPainter::DropDownGripHeight() { return GripBandHeight(); }

bool TqzBarPainter::HasFlatDateButtons() { return false; }

void TqzBarPainter::DrawDateNavigatorButton(TqzBarItem*, HDC DC, bool APushed, const String& AText, const TRect& R) {
  RECT r = R;
  if (APushed) {
    DrawFrameControl(DC, &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
  } else {
    // A raised button drawn line by line: dark outside bottom-right, light inside top-left.
    auto line = [DC](TColor AColor, std::initializer_list<POINT> APoints) {
      // Each call makes its own pen, and the pen must be out of the DC before it is deleted, hence
      // the kept previous object.
      HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(AColor));
      HGDIOBJ previous = SelectObject(DC, pen);
      Polyline(DC, APoints.begin(), static_cast<int>(APoints.size()));
      SelectBackAndDelete(DC, previous);
    };
    Integer left = R.Left, top = R.Top, right = R.Right, bottom = R.Bottom;
    // Polyline leaves out its last point, so the end lies one pixel beyond the last one wanted:
    // the right side runs up to top - 1 in order to colour the pixel at top. The next line
    // likewise stops short of the bottom left corner, which stays dark.
    line(clBtnText, {{left, bottom - 1}, {right - 1, bottom - 1}, {right - 1, top - 1}});
    line(clBtnFace, {{right - 2, top}, {left, top}, {left, bottom - 1}});
    line(clBtnShadow, {{left + 1, bottom - 2}, {right - 2, bottom - 2}, {right - 2, top}});
    // The order matters where lines meet: this one starts on the first pixel of the shadow line
    // and recolours it. It stops before right - 2, where the shadow pixel is then replaced by the
    // face colour.
    line(clBtnHighlight, {{left + 1, bottom - 2}, {left + 1, top + 1}, {right - 2, top + 1}});
    SetPixel(DC, right - 2, top + 1, ColorToRGB(clBtnFace));
  }
  // Steps inside the two-pixel edge. The opaque text call fills this area, which the lines above
  // leave unpainted, and a pushed button moves its text by one pixel.
  InflateRect(&r, -2, -2);
  ClassRef()->DrawPushButtonText(DC, TRect(r), true, AText, APushed ? 1 : 0);
}

TColor TqzBarPainter::DateHeaderColor() { return clBtnFace; }

// ---- Spin buttons -------------------------------------------------------------------------------

void TqzBarPainter::GetSpinArrowSize(Integer AHeight, TSize& ASize) {
  // Each button has half the height; 2 pixels come off and half of the rest is the arrow's height.
  // A height of 20 gives (10 - 2) / 2 = 4 and a width of 7. The width 2h - 1 is odd, so the tip
  // lies on a middle column.
  Integer h = (AHeight / 2 - 2) / 2;
  ASize = TSize(2 * h - 1, h);
}

void TqzBarPainter::GetSpinButtonMargins(Byte, TRect& AMargins) { AMargins = TRect(1, 0, 1, 0); }

Integer TqzBarPainter::SpinButtonState(TqzBarItemControlDrawParams* AParams, Integer APart) {
  // The tests run by priority: disabled gives 4, pressed 3, hot 2 and normal 1. A button that is
  // both pressed and hot therefore counts as pressed.
  if (!AParams->EnabledLook) return 4;
  auto* spin = dynamic_cast<TqzBarSpinEditDrawParams*>(AParams);
  if (spin && spin->PressedPart == APart) return 3;
  return AParams->HotPartIndex == APart ? 2 : 1;
}

Integer TqzBarPainter::SpinButtonWidth(Byte APaintKind, const TRect& R) {
  TqzBarPainterClass cls = ClassRef();
  TSize arrow;
  cls->GetSpinArrowSize(R.Height(), arrow);
  TRect margins;
  cls->GetSpinButtonMargins(APaintKind, margins);
  // Allows the arrow plus its height on either side. For a height of 20 and the default margins
  // this is 7 + 8 - 1 - 1 + 4 = 17; CalcSpinButtonRects adds the margins back and takes 19 from
  // the edit.
  return arrow.cx + 2 * arrow.cy - margins.Left - margins.Right + 4;
}

void TqzBarPainter::CalcSpinButtonRects(TqzBarItemControlDrawParams* AParams, const TRect& R, TRect& AButton,
                                        Integer APart) {
  TqzBarPainterClass cls = ClassRef();
  TRect margins;
  cls->GetSpinButtonMargins(AParams->PaintKind, margins);
  Integer width = cls->SpinButtonWidth(AParams->PaintKind, R);
  AButton = R;
  AButton.Left = R.Right - width - margins.Left - margins.Right;
  TRect edit;
  static_cast<TqzBarCustomEditControl*>(AParams->ItemControl)->GetEditAreaRect(edit);
  // As with the dots button, buttons that would take half of the edit area or more are dropped: 19
  // pixels need an edit area wider than 38. Here the result is the empty rectangle at the origin.
  if (AButton.Width() * 2 >= edit.Width()) {
    AButton = TRect();
    return;
  }
  AButton = TRect(AButton.Left + margins.Left, AButton.Top + margins.Top, AButton.Right - margins.Right,
                  AButton.Bottom - margins.Bottom);
  // Both halves share this line, so they neither overlap nor leave a gap. For an odd height the
  // lower one is larger: 21 splits into 10 and 11. An APart of 1 selects the upper half, other
  // values the lower.
  Integer middle = (AButton.Top + AButton.Bottom) / 2;
  if (APart == 1)
    AButton.Bottom = middle;
  else
    AButton.Top = middle;
}

void TqzBarPainter::CalcSpinPartRects(TqzBarItemControlDrawParams* AParams, const TRect& R,
                                      std::vector<TRect>& AParts) {
  // Both calls use the same R and so pass or fail the same width test, which is why looking at the
  // up part alone is enough below.
  CalcSpinButtonRects(AParams, R, AParts[qzSpinUpPart], 1);
  CalcSpinButtonRects(AParams, R, AParts[qzSpinDownPart], 2);
  // Buttons too wide for the edit are not shown, and their part is the empty rectangle at the
  // origin: measured from it, the edit would end left of where it starts (a negative width).
  if (IsRectEmpty(&AParts[qzSpinUpPart])) return;
  TRect borders, margins;
  ClassRef()->GetEditBorders(AParams->PaintKind, borders);
  ClassRef()->GetSpinButtonMargins(AParams->PaintKind, margins);
  // The edit ends before its own right border and the button's margin: a button starting at 80
  // gives 80 - 2 - 1 = 77 with the defaults.
  AParts[qzEditPart].Right = AParts[qzSpinUpPart].Left - borders.Right - margins.Left;
}

void TqzBarPainter::GetSpinArrowOrigin(TqzBarItemControlDrawParams* AParams, const TRect& R, TPoint& AOrigin,
                                       Integer ADirection) {
  // The origin is the left end of the arrow's base, which is the bottom row of an up arrow and the
  // top row of a down arrow. In a button from 0 to 10 with h = 4 the up base is row 6 and the down
  // base row 3, so both arrows cover rows 3 to 6. ArrowSize must be set before this is called.
  Integer h = static_cast<TqzBarSpinEditDrawParams*>(AParams)->ArrowSize.cy;
  AOrigin = TPoint(R.Left + h, (R.Top + R.Bottom - h) / 2 + (ADirection == qzSpinUpPart ? h - 1 : 0));
}

void TqzBarPainter::AdjustSpinEditRect(TqzBarItemControlDrawParams* AParams, TRect& R) {
  const std::vector<TRect>& parts = AParams->ItemControl->GetPartRects();
  // Without a spin part in the list R stays as it is.
  if (static_cast<Integer>(parts.size()) <= qzSpinUpPart) return;
  TRect margins;
  ClassRef()->GetSpinButtonMargins(AParams->PaintKind, margins);
  R.Right = parts[qzSpinUpPart].Left - margins.Left;
}

void TqzBarPainter::FillSpinArrow(TqzBarItemControlDrawParams* AParams, const TPoint& AOrigin, Integer ADirection,
                                  TColor AColor) {
  HDC DC = AParams->TargetCanvas->DCHandle();
  Integer w = static_cast<TqzBarSpinEditDrawParams*>(AParams)->ArrowSize.cx;
  // The tip lies half the width above or below the base: for a width of 7 it is 3 rows away and 3
  // columns in.
  Integer apex = ADirection == qzSpinUpPart ? -(w / 2) : w / 2;
  POINT points[3] = {{AOrigin.X, AOrigin.Y}, {AOrigin.X + w - 1, AOrigin.Y}, {AOrigin.X + w / 2, AOrigin.Y + apex}};
  FillPolygonWithColors(DC, points, 2, AColor, AColor);
}

void TqzBarPainter::DrawSpinArrow(TqzBarItemControlDrawParams* AParams, const TPoint& AOrigin, Integer ADirection) {
  if (AParams->EnabledLook) {
    FillSpinArrow(AParams, AOrigin, ADirection, clBtnText);
  } else {
    // The light copy goes one pixel right and down and must come first; the shadow copy drawn over
    // it then gives the engraved look of a disabled arrow.
    FillSpinArrow(AParams, TPoint(AOrigin.X + 1, AOrigin.Y + 1), ADirection, clBtnHighlight);
    FillSpinArrow(AParams, AOrigin, ADirection, clBtnShadow);
  }
}

void TqzBarPainter::DrawSpinButton(TqzBarItemControlDrawParams* AParams, const TRect& R, Integer APart) {
  auto* spin = static_cast<TqzBarSpinEditDrawParams*>(AParams);
  // Pressed is decided for this part alone, but the selected look belongs to the whole control, so
  // both buttons get it together.
  ClassRef()->DrawSmallButtonFace(AParams->ItemControl, AParams->TargetCanvas->DCHandle(), spin->PressedPart == APart,
                                  AParams->SelectedLook, AParams->EnabledLook, R);
  TPoint origin;
  GetSpinArrowOrigin(AParams, R, origin, APart);
  DrawSpinArrow(AParams, origin, APart);
}

void TqzBarPainter::DrawSpinEditArea(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TqzBarItemControl* control = AParams->ItemControl;
  ClassRef()->FillItemBackground(control, AParams->TargetCanvas->DCHandle(), false,
                                 control->GetParent()->BackgroundBrush(), R);
}

// ---- Edit items ---------------------------------------------------------------------------------

void TqzBarPainter::CalcEditPartRects(TqzBarItemControlDrawParams* AParams, const TRect& R,
                                      std::vector<TRect>& AParts) {
  auto* control = static_cast<TqzBarCustomEditControl*>(AParams->ItemControl);
  auto* params = static_cast<TqzBarEditLikeControlDrawParams*>(AParams);
  TRect borders;
  ClassRef()->GetEditBorders(AParams->PaintKind, borders);
  Integer x = R.Left;
  // A frame round the whole item would run through the glyph, so the parts start inside its left
  // border. In a menu they start at the edge of R.
  if (params->FramesWholeItemLook && AParams->PaintKind != qzPaintMenu) x += borders.Left;
  AParts[qzEditGlyphPart] = TRect(x, R.Top, x + control->GlyphPartWidth(), R.Bottom);
  x = AParts[qzEditGlyphPart].Right;
  AParts[qzEditCaptionPart] = TRect(x, R.Top, x + control->TextPartWidth(), R.Bottom);
  TRect edit;
  control->GetEditAreaRect(edit);
  // The edit part is the edit area without its borders. The colour, spin and combo layouts move
  // the right edge of this part, so it has to be set before they run.
  AParts[qzEditPart] = TRect(edit.Left + borders.Left, edit.Top + borders.Top, edit.Right - borders.Right,
                             edit.Bottom - borders.Bottom);
}

void TqzBarPainter::DrawEditValue(TqzBarItem* AItem, TqzBarItemLink* ALink, const TRect& R, TkvCanvas* ACanvas) {
  HDC dc = ACanvas->DCHandle();
  RECT r = R;
  FillRect(dc, &r, ACanvas->CurrentBrush()->GetHandle());
  TRect text = R;
  // Without a link the control passed is null; the default method ignores it, and an override has
  // to accept null too.
  ClassRef()->GetEditContentRect(ALink ? ALink->GetControl() : nullptr, text);
  // While the link is the one being edited, its editor holds the item's current text.
  String value;
  if (ALink && ALink == AItem->GetEditingLink())
    value = AItem->GetCurrentText();
  else if (auto* windowItem = dynamic_cast<TqzBarWindowItem*>(AItem))
    value = windowItem->GetText();
  // The font must be selected into the DC before the direct GDI calls below, which bypass the
  // canvas and would otherwise draw with whatever font is there.
  ACanvas->GetCanvas()->RequiredState(TCanvasState{csHandleValid, csFontValid});
  SetTextColor(dc, ColorToRGB(ACanvas->CurrentFont()->GetColor()));
  SetBkMode(dc, TRANSPARENT);
  RECT t = text;
  // Ampersands are drawn as typed, since this is a value and not a caption. An item that is
  // neither being edited nor a TqzBarWindowItem has an empty value and shows just the filled
  // background.
  DrawText(dc, value.c_str(), -1, &t, DT_NOPREFIX);
  SetBkMode(dc, OPAQUE);
}

void TqzBarPainter::SetupLookAndFeel(TqzBarManager* AManager, TkvLookAndFeel* ALookAndFeel) {
  if (AManager) AManager->AssignStyleToLookAndFeel(ALookAndFeel);
}

TColor TqzBarPainter::EditDisabledColor(TqzBarItemControl* AControl) {
  return BrushColor(AControl->GetParent()->BackgroundBrush(), clBtnFace);
}

TColor TqzBarPainter::EditAreaColor(TqzBarItemControlDrawParams* AParams) {
  TqzBarItemControl* control = AParams->ItemControl;
  // A disabled edit takes the colour of the bar's background brush, ahead of a colour set in the
  // item's style.
  if (!AParams->EnabledLook) return EditDisabledColor(control);
  TqzBarItem* item = control->GetItem();
  TkvStyle* style = item ? item->GetIndexedStyle(1) : nullptr;
  if (style && style->GetAssignedValues().Contains(kvStyles::svColor) && style->GetColor() != clDefault)
    return style->GetColor();
  return EditBackgroundColor(control);
}

void TqzBarPainter::GetEditColors(TqzBarItemControl* AControl, TColor& ATextColor, TColor& ABackColor) {
  // The text colour depends on the control's own enabled state, the background on EnabledLook in
  // its draw parameters. These must be up to date, or the two colours belong to different states.
  ATextColor = EditAreaTextColor(AControl);
  ABackColor = EditAreaColor(AControl->GetDrawParams());
}

void TqzBarPainter::DrawEditItem(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  // The backgrounds come first, then the selection frame, and the glyph and caption last, so that
  // neither is painted over.
  DrawEditFrame(AParams);
  if (AParams->PaintKind == qzPaintMenu && AParams->SelectedLook) DrawEditSelection(AParams, R);
  const std::vector<TRect>& parts = AParams->ItemControl->GetPartRects();
  if (parts.size() <= qzEditCaptionPart) return;
  if (AParams->ContentParts & qzContentIcon) DrawEditGlyph(AParams, parts[qzEditGlyphPart]);
  if (AParams->ContentParts & qzContentText) DrawEditCaption(AParams, parts[qzEditCaptionPart]);
}

void TqzBarPainter::DrawEditFrame(TqzBarItemControlDrawParams* AParams) {
  TqzBarPainterClass cls = ClassRef();
  TqzBarItemControl* control = AParams->ItemControl;
  TCustomqzBarControl* bar = control->GetParent();
  const std::vector<TRect>& parts = control->GetPartRects();
  if (parts.size() <= qzEditCaptionPart) return;
  HDC dc = AParams->TargetCanvas->DCHandle();
  bool menu = AParams->PaintKind == qzPaintMenu;
  HBRUSH brush = menu && AParams->SelectedLook ? bar->SelectedBrush() : bar->BackgroundBrush();
  bool icon = AParams->ContentParts & qzContentIcon;
  // A menu edit with neither text nor icon still has its caption area painted if the look has a
  // side band.
  if ((AParams->ContentParts & qzContentText) || (menu && !icon && cls->MenuHasSideBand())) {
    TRect caption = parts[qzEditCaptionPart];
    TRect margins;
    cls->GetEditPartMargins(AParams, 1, margins);
    caption.Right -= margins.Right;
    cls->FillItemBackground(control, dc, cls->IsEditFramedSelected(AParams), brush, caption);
    // The strip right of the caption's margin is painted apart, since its brush and selection
    // follow other rules. With the default gap of 4, a caption part from 24 to 80 is filled to 76
    // and the strip runs from 76 to 80.
    TRect gap(caption.Right, caption.Top, parts[qzEditCaptionPart].Right, caption.Bottom);
    cls->FillItemBackground(control, dc, cls->IsEditLabelSelected(AParams), cls->EditCaptionBrush(control), gap);
  }
  if (icon && !menu) cls->FillItemBackground(control, dc, cls->IsEditFramedSelected(AParams), brush, parts[qzEditGlyphPart]);
}

// Draws two nested rings and shrinks R by one pixel after each, so the caller gets back the area
// inside the border. The two pixels match the default GetEditBorders; a look that changes one must
// change the other.
void TqzBarPainter::DrawEditBorder(TqzBarItemControlDrawParams* AParams, TRect& R) {
  TqzBarPainterClass cls = ClassRef();
  auto* params = static_cast<TqzBarEditLikeControlDrawParams*>(AParams);
  TqzBarItemControl* control = AParams->ItemControl;
  HBRUSH background = control->GetParent()->BackgroundBrush();
  HDC dc = AParams->TargetCanvas->DCHandle();
  // A non-recent edit in a menu keeps the band's brush round it.
  bool nonRecent = control->GetNonRecent();
  if (AParams->SelectedLook) {
    RECT r = R;
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
  } else {
    cls->FrameItemBackground(control, dc, nonRecent, background, R);
  }
  InflateRect(&R, -1, -1);
  bool whole = params->FramesWholeItemLook;
  // The inner ring takes the highlight colour just for a disabled edit that does not frame the
  // whole item; in other cases it blends with the bar.
  HBRUSH inner = AParams->EnabledLook || whole ? background : SysColorBrushCode(COLOR_BTNHIGHLIGHT);
  cls->FrameItemBackground(control, dc, nonRecent || ((AParams->SelectedLook || !AParams->EnabledLook) && !whole),
                           inner, R);
  InflateRect(&R, -1, -1);
}

void TqzBarPainter::DrawEditCaption(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TqzBarPainterClass cls = ClassRef();
  TRect r = R;
  TRect margins;
  cls->GetEditPartMargins(AParams, 1, margins);
  // The text stops before the right margin, but the clip below takes out the whole part, including
  // the strip that DrawEditFrame has painted there.
  r.Right -= margins.Right;
  AParams->TargetCanvas->GetCanvas()->RequiredState(TCanvasState{csHandleValid, csFontValid});
  DrawCaptionText(AParams->ItemControl, AParams->TargetCanvas->DCHandle(), DT_SINGLELINE, false, true, false,
                  AParams->SelectedLook && AParams->PaintKind == qzPaintMenu, AParams->EnabledLook, 2, r,
                  AParams->CaptionText);
  // Later drawing through this canvas cannot touch the finished caption, so the caption has to be
  // complete by now.
  AParams->TargetCanvas->ClipOutRect(R);
}

void TqzBarPainter::DrawEditSelection(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  ClassRef()->DrawSelectedFrame(AParams->TargetCanvas->DCHandle(), R);
}

void TqzBarPainter::DrawEditGlyph(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TqzBarPainterClass cls = ClassRef();
  TRect r = R;
  if (AParams->PaintKind != qzPaintMenu) {
    TRect margins;
    cls->GetEditPartMargins(AParams, 0, margins);
    r.Left += margins.Left;
    r.Right -= margins.Right;
  }
  // The glyph of an edit is never drawn split, special or down.
  bool selected = AParams->SelectedLook;
  // DrawItemGlyph gets its state through AParams, so the flag is swapped for the call. It is put
  // back on the exception path as well; otherwise the caption drawn next would use the wrong
  // state.
  AParams->SelectedLook = cls->DrawsEditGlyphSelected(AParams->ItemControl);
  TRect placed;
  try {
    DrawItemGlyph(AParams, AParams->TargetCanvas->DCHandle(), r, r, false, true, placed);
  } catch (...) {
    AParams->SelectedLook = selected;
    throw;
  }
  AParams->SelectedLook = selected;
  AParams->TargetCanvas->ClipOutRect(R);
}

bool TqzBarPainter::IsEditLabelSelected(TqzBarItemControlDrawParams* AParams) {
  // Unlike IsEditFramedSelected this ignores the selection, so in a selected menu edit the strip
  // beside the caption keeps its own look.
  return AParams->PaintKind == qzPaintMenu && AParams->ItemControl->GetNonRecent();
}

void TqzBarPainter::DrawEditInnerWindow(TqzBarItemControl* AControl, TkvCanvas* ACanvas, const TRect& R) {
  TColor text, back;
  GetEditColors(AControl, text, back);
  // The canvas gets its font and brush colours before the item's type is checked, so they stay
  // changed even when nothing is drawn.
  ACanvas->CurrentFont()->SetColor(text);
  ACanvas->SetBrushColor(back);
  auto* edit = dynamic_cast<TqzBarEdit*>(AControl->GetItem());
  if (!edit) return;
  // The pushed clip is popped on both the normal and the exception path, or the canvas would stay
  // limited to R for later drawing.
  ACanvas->PushClip();
  try {
    ACanvas->ClipToRect(R);
    edit->DrawEditArea(AControl, ACanvas, R);
  } catch (...) {
    ACanvas->PopClip();
    throw;
  }
  ACanvas->PopClip();
}

// ---- Combos -------------------------------------------------------------------------------------

void TqzBarPainter::CalcComboPartRects2(TqzBarItemControlDrawParams* AParams, const TRect& R,
                                        std::vector<TRect>& AParts) {
  TRect metrics;
  ClassRef()->ComboButtonMetrics(AParams->PaintKind, metrics);
  TRect button(R.Left + metrics.Left, R.Top + metrics.Top, R.Right - metrics.Right, R.Bottom - metrics.Bottom);
  // The right edge comes from the borders and the left edge is counted back from it. With R from 0
  // to 100, borders of 2 and an arrow width of 12 the button spans 86 to 98, and the edit ends at
  // 86 less the button's border.
  button.Left = button.Right - static_cast<Integer>(AParams->ItemControl->GetParent()->GetComboArrowWidth());
  AParts[3] = button;
  AParts[qzEditPart].Right = button.Left - ClassRef()->ComboButtonBorder();
}

void TqzBarPainter::DrawEditDropDownItem(TqzBarCustomCombo* AItem, TCanvas* ACanvas, const TRect& R, Integer AIndex,
                                         bool) {
  DrawDropDownItemText(AItem, ACanvas, R, AIndex, 0);
}

void TqzBarPainter::DrawDropDownItemText(TqzBarCustomCombo* AItem, TCanvas* ACanvas, const TRect& R, Integer AIndex,
                                         Integer ADown) {
  // Index -1 stands for the combo's current text. Other indices outside the list give an empty
  // string, so the row is still filled but shows no text.
  String text = AIndex == -1 ? AItem->GetCurrentText()
                             : (AIndex >= 0 && AIndex < AItem->GetItems()->GetCount() ? AItem->GetItems()->GetStrings(AIndex)
                                                                                        : String());
  // The fill uses the brush the caller left in the canvas, so selection colours must be set
  // beforehand. ADown then moves the text down without moving the fill.
  ACanvas->FillRect(R);
  ACanvas->TextOut(R.Left + 2, R.Top + ADown, text);
}
