// The check box's painting: the box by glyph strip, skin, theme or classic frames and mark, then
// the caption and the focus rectangle.

#include <algorithm>

#include "gdi/Blits.h"
#include "gdi/Drawing.h"
#include "gdi/Edges.h"
#include "user/Rects.h"
#include "toolkit/editors/kvCheckBox.h"
#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/foundation/qzOffice11.h"
#include "toolkit/foundation/qzThemeManager.h"
#include "toolkit/foundation/qzUxTheme.h"

namespace {

// Paints from a finished view info and computes no layout of its own: PaintContent hands the
// rectangles, states and colours to PaintCheckArea, then draws the caption and the focus frame
// over the result. PaintCheckArea tries its sources in a fixed order, glyph strip, skin painter,
// theme, then classic frames, and the first one at hand draws the box and returns. On the classic
// route the flat styles take their mark from the shared CheckMarkMask, the others from
// DrawFrameControl.
constexpr Integer kCheckBoxPart = 3;
// Paints the brush where the source is black and keeps the destination where it is white.
constexpr DWORD kMaskedBrushRop = 0x00B8074A;

// Maps by name, not by number, so the two enumerations need not share an order; a button state
// without a case here is painted as normal.
TkvButtonState PainterState(Integer CheckButtonState) {
  switch (CheckButtonState) {
    case kvcbsHot:
      return kvbsHot;
    case kvcbsPressed:
      return kvbsPressed;
    case kvcbsDisabled:
      return kvbsDisabled;
    default:
      return kvbsNormal;
  }
}

// The strip's image Index, cut to R's size (centred in the strip's height), drawn at R's corner:
// its transparent colour shows Background, or what lies beneath with clNone.
void DrawGlyphImage(TkvCanvas* Canvas, const TRect& R, TBitmap* Glyph, Integer GlyphCount, Integer Index,
                    TColor Background, bool Disabled) {
  // The strip's width is divided by GlyphCount, so the caller must have checked that the count is
  // above zero.
  const Integer width = Glyph->GetWidth() / GlyphCount, height = Glyph->GetHeight();
  TBitmap image;
  image.SetSize(R.Width(), R.Height());
  // Negative when the strip is taller than R: 17 pixels in a 13-pixel box give -2, which cuts two
  // rows off the top and two off the bottom.
  const Integer top = (R.Height() - height) / 2;
  image.GetCanvas()->CopyRect(TRect(0, top, width, top + height), Glyph->GetCanvas(),
                              TRect(width * Index, 0, width * (Index + 1), height));
  DrawGlyphOn(Canvas, R.Left, R.Top, &image, !Disabled, Background);
}

}  // namespace

void PaintCheckArea(TkvCanvas* Canvas, TRect CheckRect, TkvCheckBoxState State, Integer CheckButtonState,
                    TBitmap* Glyph, Integer GlyphCount, TkvContainerBorderStyle BorderStyle, bool NativeStyle,
                    TColor BorderColor, TColor BackgroundColor, bool DrawBackground, bool Designing, bool Focused,
                    bool, TkvCustomLookAndFeelPainterClass Painter, TkvCheckBoxNullValueShowingStyle NullStyle) {
  if (CheckRect.Width() <= 0 || CheckRect.Height() <= 0) return;
  if (!DrawBackground) BackgroundColor = clNone;
  // Settled before any branch, so that strip, skin, theme and classic drawing alike see a plain
  // unchecked box.
  if (State == cbsGrayed && NullStyle == nssUnchecked) State = cbsUnchecked;
  HDC dc = Canvas->DCHandle();
  const bool disabled = CheckButtonState == kvcbsDisabled;
  const bool pressed = CheckButtonState == kvcbsPressed;
  if (Glyph && !Glyph->GetEmpty() && GlyphCount > 0) {
    // Images 0 to 2 stand for the three values and 3 to 5 for the same values pressed. A strip too
    // short for the pressed image falls back to the unpressed one: with three images, state 1
    // pressed gives 4, then 4 % 3 = 1.
    Integer index = static_cast<Integer>(State) + (pressed ? 3 : 0);
    if (index >= GlyphCount && index > 2) index %= 3;
    // A strip shorter than three images has no image for every state: its last one is drawn
    // rather than pixels from beyond the strip's end.
    DrawGlyphImage(Canvas, CheckRect, Glyph, GlyphCount, std::min(index, GlyphCount - 1), BackgroundColor, disabled);
    return;
  }
  if (Painter) {
    if (DrawBackground) Canvas->FillWithColor(CheckRect, BackgroundColor);
    Painter->PaintCheckBox(Canvas, CheckRect, PainterState(CheckButtonState), State);
    return;
  }
  // Without native style, or when no button theme opens, the handle is null and control falls
  // through to the classic frames.
  if (HTHEME theme = NativeStyle ? ObtainTheme(totButton) : nullptr) {
    // Theme states count from 1, four button states to each value: State 1 with button state 2
    // gives 1 * 4 + 2 + 1 = 7. Both enumerations must therefore keep the theme's order.
    const Integer state = static_cast<Integer>(State) * 4 + CheckButtonState + 1;
    UxDrawThemeBackground(theme, dc, kCheckBoxPart, state, &CheckRect, nullptr);
    return;
  }
  // Classic frames.
  // The frame sits inside the inset, the mark two pixels inside the box, whatever the frame's width.
  const Integer inset = 2 - BorderWidthOf(BorderStyle);
  TRect r = CheckRect;
  if (inset > 0) {
    // The ring between CheckRect and the frame is filled only for an opaque box; a transparent one
    // leaves it as it was.
    if (DrawBackground) Canvas->PaintFrame(r, BackgroundColor, inset);
    r = RectInflated(r, -inset, -inset);
  }
  const bool hotOrPressed = CheckButtonState == kvcbsHot || pressed;
  switch (BorderStyle) {
    case cbsSingle:
      Canvas->PaintFrame(r, BorderColor, 1);
      break;
    case cbsThick:
      Canvas->PaintFrame(r, BorderColor, 2);
      break;
    case cbsFlat:
      Canvas->PaintBevel(r, true, true);
      Canvas->PaintFrame(RectInflated(r, -1, -1), clBtnFace, 1);
      break;
    case cbs3D:
      Canvas->PaintBevel(r, true, true);
      Canvas->PaintTwoColorFrame(RectInflated(r, -1, -1), cl3DDkShadow, cl3DLight);
      break;
    case cbsUltraFlat:
    case cbsOffice11: {
      const bool office = BorderStyle == cbsOffice11;
      TColor color;
      // Highlighted when hot or pressed, when enabled at design time, or when focused and
      // otherwise normal. Of the rest, a normal Office 11 box gets the text colour and others the
      // shadow colour.
      if (hotOrPressed || (Designing && !disabled) || (CheckButtonState == kvcbsNormal && Focused))
        color = EditHighlightColor(office);
      else if (office && CheckButtonState == kvcbsNormal && !Focused && !Designing)
        color = clBtnText;
      else
        color = clBtnShadow;
      Canvas->PaintFrame(r, color, 1);
      break;
    }
    case cbsNone:
      break;
  }
  const TRect inside = RectInflated(CheckRect, -2, -2);
  if (inside.Width() <= 0 || inside.Height() <= 0) return;
  if (BorderStyle == cbsUltraFlat || BorderStyle == cbsOffice11) {
    const bool office = BorderStyle == cbsOffice11;
    TColor interior = clWindow;
    // Hot or pressed is tested first, so a grayed box shown as inactive still takes the hot or
    // pressed fill while the mouse is on it.
    if (hotOrPressed)
      interior = FlatButtonStateColor(pressed, office);
    else if (disabled || (State == cbsGrayed && NullStyle == nssInactive))
      interior = clBtnFace;
    Canvas->FillWithColor(inside, interior);
    // A grayed value carries a mark only under nssGrayedChecked; otherwise the fill above is the
    // whole picture.
    if (State == cbsUnchecked || (State == cbsGrayed && NullStyle != nssGrayedChecked)) return;
    TBitmap* mask = CheckMarkMask();
    // The mask exists only between kvCheckBoxStart and kvCheckBoxEnd; outside that span the box
    // stays without its mark.
    if (!mask) return;
    const TColor mark = disabled || State == cbsGrayed ? clBtnShadow : clBtnText;
    Canvas->PushClip();
    Canvas->ClipToRect(inside);
    HBRUSH brush = CreateSolidBrush(ColorToRGB(mark));
    HGDIOBJ old = SelectObject(dc, brush);
    // The mask is as large as a whole classic box, edge included, so it starts two pixels up and
    // left of the interior to bring its mark into place; the clip keeps the rest of it off the
    // frame.
    BitBlt(dc, inside.Left - 2, inside.Top - 2, mask->GetWidth(), mask->GetHeight(), mask->GetCanvas()->GetHandle(),
           0, 0, kMaskedBrushRop);
    // The brush must be out of the device context before it is deleted, as GDI does not delete a
    // selected object.
    SelectObject(dc, old);
    DeleteObject(brush);
    Canvas->PopClip();
    return;
  }
  UINT flags = 0;
  switch (State) {
    case cbsChecked:
      flags = DFCS_CHECKED;
      break;
    case cbsUnchecked:
      break;
    case cbsGrayed:
      flags = DFCS_BUTTON3STATE | (NullStyle == nssInactive ? DFCS_INACTIVE
                                   : NullStyle == nssGrayedChecked ? DFCS_CHECKED
                                                                   : 0);
      break;
  }
  if (pressed) flags |= DFCS_PUSHED;
  // Replaces whatever flags were gathered above, the pushed one included: one value for a box
  // without a mark, the other for a box with one.
  if (disabled)
    flags = State == cbsUnchecked || (State == cbsGrayed && NullStyle != nssGrayedChecked) ? 0x308 : 0x608;
  if (BorderStyle != cbs3D) flags |= DFCS_FLAT;
  // Grows the interior back to CheckRect, so that the system draws its own edge under the frame
  // already painted; the clip to the interior hides that edge and lets only the inside and the
  // mark through.
  RECT frame = RectInflated(inside, 2, 2);
  Canvas->PushClip();
  Canvas->ClipToRect(inside);
  DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONCHECK | flags);
  Canvas->PopClip();
}

// The order matters: the edit background comes first because it would cover the box, and the focus
// frame comes last. ComputeViewInfo leaves FocusRect empty when no frame is due.
void TkvCustomCheckBoxViewInfo::PaintContent(TkvCanvas* Canvas) {
  DrawEditBackgroundAndButtons(Canvas, this, true, 0);
  const bool drawBackground = !IsTransparent();
  PaintCheckArea(Canvas, CheckRect, State, CheckButtonState, Glyph, GlyphCount, CheckBorderStyle, NativeStyle,
                 BorderColor, BackgroundColor, drawBackground, Designing, Focused, true, Painter, NullStyle);
  PaintText(Canvas);
  if (!IsRectEmpty(&FocusRect)) Canvas->DrawFocusFrame(FocusRect);
}

// The caption, also when only the text is drawn again.
void TkvCustomCheckBoxViewInfo::PaintText(TkvCanvas* Canvas) {
  if (Alignment == taCenter || Text.empty()) return;
  Canvas->AssignFont(Font);
  Canvas->CurrentFont()->SetColor(TextColor);
  SetBkMode(Canvas->DCHandle(), TRANSPARENT);
  // The caption gets its disabled look only when none of these holds: a disabled control of its
  // own, outside a container, without native style and without an assigned text colour.
  const bool enabled = IsContainerInnerControl || Enabled || IsTextColorAssigned || NativeStyle;
  Canvas->PaintText(Text, TextRect, CaptionFlags, enabled);
}
