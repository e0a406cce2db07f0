// The default look of progress bars, in-place sub-items, static items, separators and screen tips:
// their metrics, brushes and colours.

#include "gdi/Edges.h"
#include "rtl/Math.h"
#include "gdi/GdiTypes.h"
#include "gdi/SysColors.h"
#include "gdi/TextLayout.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarItemControlSubItems.h"
#include "toolkit/bars/qzBarItemControlStatics.h"
#include "toolkit/bars/qzBarPainter.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "user/Rects.h"

// Paints the plainer kinds of bar items, from progress bars and in-place sub-items to static items
// and separators, and gives screen tips their default colours and position. Each painter fills its
// background before drawing on it, and a static item's border shrinks the rectangle handed on to
// the content. Captions are drawn only after the canvas has put its font on the DC. The paint kind
// decides the direction: a rotated item uses top and bottom where others use left and right.
TColor TqzBarPainter::ProgressBarColor() { return static_cast<TColor>(GetSysColor(COLOR_HIGHLIGHT)); }

Integer TqzBarPainter::ProgressMinHeight() { return 12; }

Integer TqzBarPainter::ContainerExtraWidth() { return 0; }

// GetSysColorBrush hands out a brush the system owns, so callers must not delete it.
HBRUSH TqzBarPainter::InPlaceSubItemBrush() { return GetSysColorBrush(COLOR_BTNSHADOW); }

Integer TqzBarPainter::InPlaceSubItemArrowGap() { return 5; }

Integer TqzBarPainter::InPlaceSubItemTextStart(TqzBarItemControlDrawParams* AParams) {
  return AParams->ItemControl->GetParent()->GetTextSizeValue();
}

bool TqzBarPainter::IsInPlaceSubItemSelected(TqzBarItemControlDrawParams* AParams) { return AParams->SelectedLook; }

bool TqzBarPainter::InPlaceSubItemShowsArrow(TqzBarItemControlDrawParams*) { return true; }

// The casts are unchecked: AParams must be the parameters of an in-place sub-item.
void TqzBarPainter::DrawInPlaceSubItemArrow(TqzBarItemControlDrawParams* AParams, Integer ADirection, const TRect& R) {
  auto* params = static_cast<TqzBarButtonLikeControlDrawParams*>(AParams);
  bool expanded = static_cast<TqzBarInPlaceSubItemControlDrawParams*>(AParams)->Expanded;
  TRect arrow = R;
  // Collapsed, the arrow's area starts ButtonSize.cy further right. With R.Right at 200 and a
  // ButtonSize of 18 by 6, it begins at 182 when expanded and at 188 when collapsed.
  arrow.Left = R.Right - params->ButtonSize.cx + (expanded ? 0 : params->ButtonSize.cy);
  DrawArrow(AParams->TargetCanvas->DCHandle(), arrow, ItemArrowColor(AParams), ClassRef()->IsFlat(),
            ClassRef()->InPlaceSubItemShowsArrow(AParams), true, ADirection, params->ButtonSize.cy);
}

void TqzBarPainter::DrawInPlaceSubItemFace(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TqzBarItemControl* control = AParams->ItemControl;
  TCustomqzBarControl* bar = control->GetParent();
  HDC DC = AParams->TargetCanvas->DCHandle();
  // The bottom row keeps the menu's background: entries under the band stay apart from it.
  RECT bottom = {R.Left, R.Bottom - 1, R.Right, R.Bottom};
  FillRect(DC, &bottom, bar->BackgroundBrush());
  // The face stops above the row just filled, and so does the selection frame.
  TRect face(R.Left, R.Top, R.Right, R.Bottom - 1);
  bool selected = IsInPlaceSubItemSelected(AParams);
  ClassRef()->FillItemBackground(control, DC, true,
                                 selected ? ClassRef()->SelectedBrush(bar) : ClassRef()->InPlaceSubItemBrush(), face);
  if (selected) ClassRef()->DrawSelectedFrame(DC, face);
}

void TqzBarPainter::DrawInPlaceSubItem(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  DrawInPlaceSubItemFace(AParams, R);
  TRect r = R;
  r.Left += ClassRef()->InPlaceSubItemArrowGap();
  // The caption is measured in the canvas font: the DC holds it once the canvas realises it.
  AParams->TargetCanvas->GetCanvas()->RequiredState(TCanvasState{csHandleValid, csFontValid});
  // The caption is always drawn with the enabled look; a disabled sub-item differs by its missing
  // arrow.
  DrawCaptionText(AParams->ItemControl, AParams->TargetCanvas->DCHandle(), DT_SINGLELINE,
                  IsInPlaceSubItemSelected(AParams), false, false, true, true, 0, r, AParams->CaptionText);
  if (AParams->EnabledLook)
    DrawInPlaceSubItemArrow(AParams, static_cast<TqzBarInPlaceSubItemControlDrawParams*>(AParams)->Expanded ? 1 : 3, R);
}

// Etched and bump borders consist of two one-pixel edges and so take 2 on each side; the remaining
// drawn styles take 1.
void TqzBarPainter::GetStaticBorderWidths(TqzBarItemControl*, TqzBarStaticBorderStyle AStyle, TRect& AWidths) {
  Integer width = AStyle == sbsNone ? 0 : AStyle == sbsEtched || AStyle == sbsBump ? 2 : 1;
  AWidths = TRect(width, width, width, width);
}

void TqzBarPainter::GetSeparatorMargins(TqzBarItemControlDrawParams*, TRect& AMargins) { AMargins = TRect(6, 0, 0, 0); }

Integer TqzBarPainter::SeparatorLineHeight() { return 2; }

void TqzBarPainter::DrawSeparatorCaption(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  DrawStaticItem(AParams, R);
}

// There are three forms: with a caption, the caption between two lines; without one in a menu, the
// menu's own separator; anywhere else, the bar separator.
void TqzBarPainter::DrawSeparatorItem(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TqzBarItemControl* control = AParams->ItemControl;
  TCustomqzBarControl* bar = control->GetParent();
  auto* menu = dynamic_cast<TqzBarSubMenuControl*>(bar);
  if (AParams->ContentParts & qzContentText) {
    DrawSeparatorCaption(AParams, R);
    Integer line = SeparatorLineHeight();
    // The first item of a menu needs no line above it.
    auto* separator = dynamic_cast<TqzBarSeparatorControlDrawParams*>(AParams);
    if (!(separator && separator->FirstInMenu)) DrawMenuSeparatorLine(AParams->TargetCanvas, TRect(R.Left, R.Top, R.Right, R.Top + line));
    // Each line gets a strip as high as SeparatorLineHeight(). In a row 20 high the strips are 0
    // to 2 and 18 to 20.
    DrawMenuSeparatorLine(AParams->TargetCanvas, TRect(R.Left, R.Bottom - line, R.Right, R.Bottom));
    return;
  }
  if (menu) {
    DrawMenuSeparatorItem(menu, control, R, AParams->TargetCanvas);
    return;
  }
  // A bar painted horizontally passes false here, as the line that parts its items stands upright.
  DrawBarSeparator(bar, AParams->TargetCanvas->DCHandle(), AParams->PaintKind != qzPaintHorizontal,
                   bar->BackgroundBrush(), R);
}

TColor TqzBarPainter::ScreenTipDescriptionColor() { return clDefault; }

TColor TqzBarPainter::ScreenTipTextColor() { return clDefault; }

Integer TqzBarPainter::ScreenTipFooterLineHeight() { return 3; }

void TqzBarPainter::DrawScreenTipBackground(TkvCanvas*, const TRect&) {}

void TqzBarPainter::DrawScreenTipFooterLine(TkvCanvas*, const TRect&) {}

TqzBarCustomHintViewInfo* TqzBarPainter::CreateHintViewInfo(TqzBarManager* AManager, const String& AHint,
                                                            TqzBarScreenTip* AScreenTip, const String& AShortCut) {
  // Without the leading :: the name would find this method and not the free function.
  return ::CreateHintViewInfo(AManager, AHint, AShortCut, this, AScreenTip);
}

void TqzBarPainter::PlaceHint(TCustomqzBarControl*, const TRect&, const TPoint& ACursor, Integer, TPoint& APos) {
  // Twenty pixels below the cursor position, whatever the control or its rectangle.
  APos = TPoint(ACursor.X, ACursor.Y + 20);
}

// ---- Static items --------------------------------------------------------------------------------

void TqzBarPainter::FillStaticBackground(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TqzBarItemControl* control = AParams->ItemControl;
  ClassRef()->FillItemBackground(control, AParams->TargetCanvas->DCHandle(), ClassRef()->IsStaticSelected(AParams),
                                 control->GetBackgroundBrush(), R);
}

// R comes back as the area inside the border. With no border, or with parameters of another kind,
// it is unchanged.
void TqzBarPainter::DrawStaticBorder(TqzBarItemControlDrawParams* AParams, TRect& R) {
  auto* params = dynamic_cast<TqzBarStaticLikeControlDrawParams*>(AParams);
  if (!params || params->BorderStyle == sbsNone) return;
  HDC dc = AParams->TargetCanvas->DCHandle();
  RECT r = R;
  // The bump is put together from a raised ring and a sunken ring inside it, and R shrinks by the
  // two pixels they cover.
  if (params->BorderStyle == sbsBump) {
    DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
    InflateRect(&r, -1, -1);
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    InflateRect(&r, -1, -1);
    R = r;
    return;
  }
  // The table is indexed by the border style itself, so its order must follow that of the
  // enumeration. The bump style never gets this far.
  const UINT edges[] = {0, BDR_SUNKENOUTER, BDR_RAISEDINNER, EDGE_ETCHED, 0};
  DrawEdge(dc, &r, edges[params->BorderStyle], BF_RECT);
  const TRect& w = params->BorderWidths;
  // The content shrinks by the widths stored in the parameters, which need to agree with the edge
  // drawn here.
  R = TRect(R.Left + w.Left, R.Top + w.Top, R.Right - w.Right, R.Bottom - w.Bottom);
}

void TqzBarPainter::DrawStaticItem(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TqzBarItemControl* control = AParams->ItemControl;
  auto* params = dynamic_cast<TqzBarStaticLikeControlDrawParams*>(AParams);
  TAlignment alignment = params ? params->Alignment : taLeftJustify;
  bool bordered = params && params->DrawsBorder;
  HDC dc = AParams->TargetCanvas->DCHandle();
  Byte kind = AParams->PaintKind;
  bool icon = AParams->ContentParts & qzContentIcon;
  bool text = AParams->ContentParts & qzContentText;
  FillStaticBackground(AParams, R);
  if (icon) {
    // The glyph's area depends on its surroundings: the icon column in a menu, otherwise a strip
    // of the glyph's extent at the start of the item. A left-aligned item with a border in a menu
    // uses the strip as well.
    TRect area = R;
    if (kind == qzPaintMenu && !(alignment == taLeftJustify && bordered)) {
      ClassRef()->GetMenuIconRect(R, control->GetParent()->GetIconAreaSizeValue(), area);
    } else if (text && kind != qzPaintRotated) {
      // A glyph in a menu's text area keeps a button's width at its start, as on a bar: centred
      // in the whole row it would stand over the caption.
      area.Right = area.Left + AParams->GlyphExtent.cx;
    } else if (text && kind == qzPaintRotated) {
      area.Bottom = area.Top + AParams->GlyphExtent.cy;
    }
    // Without a caption the glyph is centred in the whole item, however wide it is set.
    TRect glyph;
    DrawItemGlyph(AParams, dc, area, TRect(), false, !text, glyph);
  }
  if (!text) return;
  TRect r = R;
  bool rotated = kind == qzPaintRotated;
  // Right-aligned text only keeps two pixels from the end, even beside a glyph. The other
  // alignments move the start instead, past the glyph or by a quarter of the text size; centred
  // text without a glyph is not moved.
  if (alignment == taRightJustify) {
    (rotated ? r.Bottom : r.Right) -= 2;
  } else {
    Integer indent = 0;
    if (!icon)
      indent = alignment == taCenter ? 0 : control->GetParent()->GetTextSizeValue() / 4;
    else if (kind != qzPaintMenu)
      indent = (rotated ? AParams->GlyphExtent.cy : AParams->GlyphExtent.cx) + 2;
    else if (alignment == taLeftJustify)
      indent = ClassRef()->MenuCaptionIndent(AParams);
    (rotated ? r.Top : r.Left) += indent;
  }
  // The alignment code counts 0 for the start, 1 for the centre and 2 for the end.
  Integer code = alignment == taLeftJustify ? 0 : alignment == taCenter ? 1 : 2;
  // The caption was measured in the canvas font; the DC may still hold another control's.
  AParams->TargetCanvas->GetCanvas()->RequiredState(TCanvasState{csHandleValid, csFontValid});
  DrawCaptionText(control, dc, DT_SINGLELINE, false, true, rotated, false, AParams->EnabledLook, code, r,
                  AParams->CaptionText);
}

// The indents outside the item are filled with the parent's background, then the border is drawn
// and the content goes inside it. With R from 0 to 100 and indents of 4, the parts are 0 to 4, 4
// to 96 and 96 to 100.
void TqzBarPainter::DrawStaticFrame(TqzBarItemControlDrawParams* AParams, const TRect& R, const TRect& AIndents) {
  TqzBarItemControl* control = AParams->ItemControl;
  HDC dc = AParams->TargetCanvas->DCHandle();
  HBRUSH brush = control->GetParent()->BackgroundBrush();
  bool rotated = AParams->PaintKind == qzPaintRotated;
  TRect content = R;
  TRect before = R, after = R;
  if (rotated) {
    content.Top += AIndents.Top;
    content.Bottom -= AIndents.Bottom;
    before.Bottom = content.Top;
    after.Top = content.Bottom;
  } else {
    content.Left += AIndents.Left;
    content.Right -= AIndents.Right;
    before.Right = content.Left;
    after.Left = content.Right;
  }
  for (const TRect& part : {before, after})
    if (!IsRectEmpty(&part)) control->GetParent()->FillBackground(dc, part, true, clNone, brush);
  // The border must come before the content, because it reduces the rectangle that the static part
  // then draws in.
  DrawStaticBorder(AParams, content);
  if (auto* statics = dynamic_cast<TqzBarCustomStaticControl*>(control)) statics->DrawStaticPart(content);
}

// An item with a brush of its own counts as selected, and FillStaticBackground passes that on
// together with the brush.
bool TqzBarPainter::IsStaticSelected(TqzBarItemControlDrawParams* AParams) { return AParams->ItemControl->HasOwnBrush(); }

// ---- Progress bars -------------------------------------------------------------------------------

void TqzBarPainter::DrawProgressBar(TqzBarItemControlDrawParams* AParams, const TRect& ABounds, TColor AColor) {
  auto* params = dynamic_cast<TqzBarProgressControlDrawParams*>(AParams);
  TRect R = ABounds;
  // The background comes first and takes R by reference, so the bar is measured from whatever
  // rectangle it leaves.
  DrawProgressBackground(AParams, R);
  // An empty range shows just the background; going on would divide by zero.
  if (!params || params->Max <= params->Min) return;
  bool vertical = AParams->PaintKind == qzPaintRotated;
  Integer start = vertical ? R.Top : R.Left;
  Integer length = vertical ? R.Height() : R.Width();
  // MulDiv multiplies at full width and rounds to the nearest pixel. Position 10 of 0 to 50 on a
  // length of 200 fills 40. A rotated bar fills from the top down.
  Integer filled = start + MulDiv(length, params->Position - params->Min, params->Max - params->Min);
  auto part = [&](Integer AFrom, Integer ATo) {
    return vertical ? TRect(R.Left, AFrom, R.Right, ATo) : TRect(AFrom, R.Top, ATo, R.Bottom);
  };
  HBRUSH brush = CreateSolidBrush(ColorToRGB(AColor));
  if (params->Smooth) {
    FillProgressRect(AParams, part(start, filled), brush);
  } else {
    // Chunks are two thirds as long as the bar is thick, and at least one pixel, so a very thin
    // bar still shows something.
    Integer chunk = std::max(1, MulDiv(vertical ? R.Width() : R.Height(), 2, 3));
    // Two pixels part the chunks and the last is cut off at the filled end. In a bar 18 thick,
    // filled from 0 to 35, they are 0 to 12, 14 to 26 and 28 to 35.
    for (Integer at = start; at < filled; at += chunk + 2) FillProgressChunk(AParams, part(at, std::min(at + chunk, filled)), brush);
  }
  // This brush was created here, unlike the system brushes used elsewhere, and has to be freed.
  DeleteObject(brush);
}

void TqzBarPainter::DrawProgressBackground(TqzBarItemControlDrawParams* AParams, TRect& R) {
  TqzBarItemControl* control = AParams->ItemControl;
  ClassRef()->FillItemBackground(control, AParams->TargetCanvas->DCHandle(), false, control->GetParent()->BackgroundBrush(), R);
}

void TqzBarPainter::FillProgressRect(TqzBarItemControlDrawParams* AParams, const TRect& R, HBRUSH ABrush) {
  RECT r = R;
  FillRect(AParams->TargetCanvas->DCHandle(), &r, ABrush);
}

void TqzBarPainter::FillProgressChunk(TqzBarItemControlDrawParams* AParams, const TRect& R, HBRUSH ABrush) {
  FillProgressRect(AParams, R, ABrush);
}

Integer TqzBarPainter::ProgressExtraWidth(TqzBarItemControlDrawParams*) { return 0; }
