// The group box's painting: background (plain, themed, skinned, panel), caption and frame.

#include "gdi/Text.h"
#include "user/Rects.h"
#include "gdi/UxTheme.h"
#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/editors/kvGroupBox.h"
#include "toolkit/foundation/kvGraphics.h"
#include "toolkit/foundation/qzOffice11.h"
#include "toolkit/foundation/qzThemeManager.h"
#include "toolkit/foundation/qzUxTheme.h"

// Paints a group box from the rectangles that the layout stored in its view info. PaintContent
// drives the order: background, caption, frame and then buttons, with the caption's rectangle
// excluded from clipping before a non-panel frame is drawn. PaintBackground and PaintFrame both
// choose between native, skinned and plain drawing, and a skinned box gets its frame during the
// background step. ApplyCaptionColor also serves the layout code, so the text is measured with the
// same font it is drawn with. CopyFrom and MoveBy keep the caption rectangles in step with the
// rest of the view info.
TAVREN_CLASS_IMPL(TkvGroupBoxViewInfo)

namespace {

// The Office-11 table's panel pair: the gradient of a panel in that look runs between them.
constexpr Integer kOffice11PanelFrom = 0;
constexpr Integer kOffice11PanelTo = 1;

}  // namespace

TkvCustomGroupBox* TkvGroupBoxViewInfo::Box() { return static_cast<TkvCustomGroupBox*>(Edit); }

// The source may be another kind of view info. In that case the inherited part is still copied and
// the caption rectangles stay as they were.
void TkvGroupBoxViewInfo::CopyFrom(TkvContainerViewInfo* Other) {
  TkvCustomTextEditViewInfo::CopyFrom(Other);
  if (auto* other = dynamic_cast<TkvGroupBoxViewInfo*>(Other)) {
    CaptionRect = other->CaptionRect;
    CaptionTextRect = other->CaptionTextRect;
  }
}

// The caption rectangles are absolute positions, so they must shift with the inherited ones or the
// caption would stay behind.
void TkvGroupBoxViewInfo::MoveBy(Integer DX, Integer DY) {
  TkvCustomTextEditViewInfo::MoveBy(DX, DY);
  OffsetRect(&CaptionRect, DX, DY);
  OffsetRect(&CaptionTextRect, DX, DY);
}

TRect TkvGroupBoxViewInfo::WithoutShadow(const TRect& R) {
  return Shadow ? TRect(R.Left, R.Top, R.Right - 3, R.Bottom - 3) : R;
}

// Later steps override earlier ones: the font's own colour, then the theme's text colour, then the
// skin's. The font has to be assigned first, since assigning it afterwards would replace the
// chosen colour. A failed theme query leaves the font's colour in place, and clDefault from the
// skin means no change. A box must exist, as it is used without a check.
void TkvGroupBoxViewInfo::ApplyCaptionColor(TkvCanvas* Canvas) {
  TkvCustomGroupBox* box = Box();
  Canvas->AssignFont(box->GetCaptionTextFont());
  if (box->DrawsNatively())
    if (HTHEME theme = ObtainTheme(totButton)) {
      COLORREF color = 0;
      if (UxGetThemeColor(theme, BP_GROUPBOX, Enabled ? GBS_NORMAL : GBS_DISABLED, TMT_TEXTCOLOR, &color) == S_OK)
        Canvas->CurrentFont()->SetColor(static_cast<TColor>(color));
    }
  if (TkvCustomLookAndFeelPainterClass painter = box->SkinPainter()) {
    const TColor color = painter->GroupBoxCaptionColor(box->CaptionPosition());
    if (color != clDefault) Canvas->CurrentFont()->SetColor(color);
  }
}

// Draws within CaptionRect and restores the previous clip at the end. For a non-panel skinned box
// the painter fills the caption band before the text goes on top.
void TkvGroupBoxViewInfo::PaintCaption(TkvCanvas* Canvas) {
  TkvCustomGroupBox* box = Box();
  const String& text = box->GetCaptionText();
  const bool panel = box->IsPanelStyleActive();
  Canvas->PushClip();
  Canvas->ClipToRect(CaptionRect);
  ApplyCaptionColor(Canvas);
  if (TkvCustomLookAndFeelPainterClass painter = box->SkinPainter(); painter && !panel)
    painter->PaintGroupBoxCaption(Canvas, CaptionRect, box->CaptionPosition());
  TCanvas* canvas = Canvas->GetCanvas();
  canvas->GetBrush()->SetStyle(bsClear);
  // The text calls below go straight to the device context, so the handle, font and brush must be
  // selected into it beforehand.
  canvas->RequiredState(TCanvasState{csHandleValid, csFontValid, csBrushValid});
  if (box->IsCaptionRotated()) {
    const bool left = box->CaptionPosition() == kvcpLeft;
    // DrawText does not support rotated fonts, so ExtTextOut is used with an explicit origin. A
    // left caption starts at the lower end of its rectangle and a right one at the upper end.
    const TPoint origin = left ? TPoint(CaptionTextRect.Left, CaptionTextRect.Bottom - 1)
                               : TPoint(CaptionTextRect.Right, CaptionTextRect.Top + 1);
    SetBkMode(canvas->GetHandle(), TRANSPARENT);
    ExtTextOut(canvas->GetHandle(), origin.X, origin.Y, ETO_CLIPPED, &CaptionTextRect, text.c_str(),
               static_cast<UINT>(text.size()), nullptr);
  } else {
    UINT flags = DT_SINGLELINE;
    if (panel) {
      const TkvCaptionAlignment alignment = box->GetAlignment();
      flags = box->GetPanelStyle()->GetWordWrap() ? DT_WORDBREAK : DT_SINGLELINE;
      if (CaptionHorzPlace(alignment) == 1) flags |= DT_CENTER;
      if (CaptionHorzPlace(alignment) == 2) flags |= DT_RIGHT;
      // Vertical centring and bottom alignment take effect in DrawText only for a single line.
      // Wrapped text relies on LayoutPanelCaption having already placed a rectangle of the
      // measured height.
      if (CaptionVertPlace(alignment) == 1) flags |= DT_VCENTER;
      if (CaptionVertPlace(alignment) == 2) flags |= DT_BOTTOM;
    }
    RECT r = CaptionTextRect;
    DrawText(canvas->GetHandle(), text.c_str(), static_cast<int>(text.size()), &r, flags);
  }
  Canvas->PopClip();
}

// The order matters: the background would cover a caption painted earlier, and the frame must come
// after the caption's area is excluded.
void TkvGroupBoxViewInfo::PaintContent(TkvCanvas* Canvas) {
  if (!Canvas->AreaVisible(Bounds)) return;
  TkvCustomGroupBox* box = Box();
  if (Inplace || !box) {
    // Without an edit the inherited painting applies. Otherwise the event may paint the
    // background, and the plain fill runs only when it reports that it did not.
    if (!Edit)
      TkvCustomTextEditViewInfo::PaintContent(Canvas);
    else if (!DrawBackgroundByEvent(Canvas))
      Canvas->FillWithColor(Bounds, BackgroundColor);
    PaintButtons(Canvas);
    return;
  }
  const bool panel = box->IsPanelStyleActive();
  PaintBackground(Canvas, panel);
  if (!box->GetCaptionText().empty()) PaintCaption(Canvas);
  // The frame runs through the middle of the caption line, so this leaves a gap for the text. A
  // panel's caption lies inside its frame and needs none.
  if (!panel) Canvas->ClipOutRect(CaptionRect);
  TRect frame = BorderRect;
  if (panel)
    frame = WithoutShadow(Bounds);
  else
    GrowRectOnEdges(frame, BorderWidthOf(BorderStyle), Edges);
  PaintFrame(Canvas, panel, frame);
  if (PaintsDataCopy) PaintButtons(Canvas);
}

// Tries native drawing first, then the skin, then the plain look, and the first two return early.
void TkvGroupBoxViewInfo::PaintBackground(TkvCanvas* Canvas, bool PanelStyle) {
  TkvCustomGroupBox* box = Box();
  const TRect client(0, 0, box->GetWidth(), box->GetHeight());
  if (NativeStyle) {
    Canvas->PushClip();
    if (PanelStyle) {
      PaintPanelBackground(Canvas, WithoutShadow(Bounds));
    } else if (box->GetTransparent()) {
      CopyParentImage(box, Canvas, Bounds, false);
    } else if (box->NeedsParentBackground() && UxIsThemeBackgroundPartiallyTransparent(ObtainTheme(totButton), BP_GROUPBOX,
                                                                                        GBS_NORMAL)) {
      DrawParentBackground(box, Canvas, Bounds);
    } else {
      Canvas->FillWithColor(Bounds, BackgroundColor);
    }
    Canvas->PopClip();
    return;
  }
  if (TkvCustomLookAndFeelPainterClass painter = box->SkinPainter()) {
    Canvas->PushClip();
    if (PanelStyle) {
      TRect r = WithoutShadow(Bounds);
      painter->PaintPanelBackground(Canvas, box, r, BackgroundColor, BackgroundColor);
      if (BorderStyle != cbsNone) painter->PaintPanelFrame(Canvas, r);
    } else {
      // The parent's image goes down first across the whole client area, and the skin's content is
      // then drawn over it.
      CopyParentImage(box, Canvas, client, false);
      painter->PaintGroupBoxContent(Canvas, BorderRect, box->CaptionPosition());
    }
    Canvas->PopClip();
    return;
  }
  // The shadow comes before the transparency test, so a see-through box still gets one.
  if (Shadow) {
    TRect frame = BorderRect;
    GrowRectOnEdges(frame, BorderWidthOf(BorderStyle), Edges);
    PaintShadowStrips(Canvas, frame);
  }
  if (IsTransparent()) return;
  if (box->GetTransparent())
    CopyParentImage(box, Canvas, client, false);
  else
    Canvas->FillWithColor(Bounds, BackgroundColor);
}

// The parameter hides the member of the same name; PaintBackground passes the member's rectangle
// already reduced by the shadow.
void TkvGroupBoxViewInfo::PaintPanelBackground(TkvCanvas* Canvas, const TRect& Bounds) {
  TkvCustomGroupBox* box = Box();
  TkvCustomLookAndFeelPainterClass painter = box->GetLookAndFeel()->ActivePainter();
  Canvas->PushClip();
  TRect r = Bounds;
  // With a border, the fill is inset by the painter's frame width on each side and leaves the
  // frame's strip alone.
  if (BorderStyle != cbsNone) {
    const Integer frame = painter->FrameWidth();
    r = TRect(r.Left + frame, r.Top + frame, r.Right - frame, r.Bottom - frame);
  }
  TkvLookAndFeel* look = box->GetLookAndFeel();
  // The native look wins over the Office 11 kind, as it does for the painter.
  if (box->GetTransparent()) {
    painter->PaintPanelBackground(Canvas, box, r, clDefault, clDefault);
  } else if (look->GetNativeStyle() && box->NeedsParentBackground()) {
    DrawParentBackground(box, Canvas, r);
  } else if (!look->GetNativeStyle() && look->GetKind() == lfOffice11) {
    const TColor from = Office11Color(kOffice11PanelFrom), to = Office11Color(kOffice11PanelTo);
    // The gradient passes both panel colours, the solid Office variant passes a 50 mix of them,
    // and other settings use the box's own background colour.
    switch (box->GetPanelStyle()->GetOfficeBackgroundKind()) {
      case pobkGradient: painter->PaintPanelBackground(Canvas, box, r, from, to); break;
      case pobkOffice11Color: painter->PaintPanelBackground(Canvas, box, r, ColorMix(from, to, 50), clDefault); break;
      default: painter->PaintPanelBackground(Canvas, box, r, BackgroundColor, clDefault); break;
    }
  } else {
    painter->PaintPanelBackground(Canvas, box, r, BackgroundColor, clDefault);
  }
  Canvas->PopClip();
}

void TkvGroupBoxViewInfo::PaintFrame(TkvCanvas* Canvas, bool PanelStyle, const TRect& FrameRect) {
  TkvCustomGroupBox* box = Box();
  if (NativeStyle) {
    if (BorderStyle == cbsNone) return;
    if (PanelStyle) {
      box->GetLookAndFeel()->ActivePainter()->PaintFrame(Canvas, WithoutShadow(Bounds));
      return;
    }
    // A themed group box ignores FrameRect and starts from the whole box. Half a caption line
    // comes off the caption's side: a line height of 13 moves a top frame down by 6.
    TRect r(0, 0, box->GetWidth(), box->GetHeight());
    const Integer half = box->CaptionLineHeight() / 2;
    switch (box->CaptionPosition()) {
      case kvcpTop: r.Top = half; break;
      case kvcpBottom: r.Bottom -= half; break;
      case kvcpLeft: r.Left = half; break;
      case kvcpRight: r.Right -= half; break;
      default: break;
    }
    if (HTHEME theme = ObtainTheme(totButton))
      UxDrawThemeBackground(theme, Canvas->DCHandle(), BP_GROUPBOX, Enabled ? GBS_NORMAL : GBS_DISABLED, &r, nullptr);
    return;
  }
  // PaintBackground has already let the skin painter draw the frame or content, so nothing is
  // added here.
  if (box->SkinPainter()) return;
  switch (BorderStyle) {
    case cbsSingle: Canvas->PaintFrame(FrameRect, BorderColor, 1, Edges); break;
    case cbsThick: Canvas->PaintFrame(FrameRect, BorderColor, 2, Edges); break;
    case cbsFlat:
      // Two nested frames: for a rectangle from 0 to 100, the dark one spans 0 to 100 and the
      // light one 1 to 99.
      Canvas->PaintFrame(FrameRect, clBtnShadow);
      Canvas->PaintFrame(RectInflated(FrameRect, -1, -1), clBtnHighlight);
      break;
    case cbs3D:
      if (box->GetCtl3D()) {
        // The two frames have equal size but are shifted by one pixel, which gives an etched line.
        // From 0 to 100, the dark one spans 0 to 99 and the light one 1 to 100.
        const TRect r(FrameRect.Left, FrameRect.Top, FrameRect.Right - 1, FrameRect.Bottom - 1);
        Canvas->PaintFrame(r, clBtnShadow);
        Canvas->PaintFrame(TRect(r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1), clBtnHighlight);
      } else {
        Canvas->PaintFrame(FrameRect, clWindowFrame);
        Canvas->PaintFrame(RectInflated(FrameRect, -1, -1), BackgroundColor, 1, Edges);
      }
      break;
    default: break;
  }
}
