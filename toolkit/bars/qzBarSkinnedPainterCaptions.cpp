// Captions of the skinned look: large buttons wrap their caption onto two lines under the glyph and
// show their drop-down arrow after the last line.

#include <vector>

#include "gdi/DeviceContexts.h"
#include "gdi/GdiTypes.h"
#include "gdi/Text.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarItemControlButtons.h"
#include "toolkit/bars/qzBarSkinnedPainter.h"
#include "user/Rects.h"

namespace {

// Measures, places and draws item captions. For a large item outside a menu the caption is fitted
// with dots as wide as the drop-down arrow appended, so that plain text measuring also reserves
// the arrow's room. GetCaptionExtent is the shared measure: the split between button parts, the
// text rectangle and the glyph position are all worked out from its result. DrawItemCaption later
// splits the caption again and puts the arrow where the dots were measured, so a change to the
// suffix or the font must reach both measuring and drawing.
bool IsLargeOutsideMenu(TqzBarItemControlDrawParams* AParams) {
  return AParams->GlyphSizeKind == qzGlyphLarge && AParams->PaintKind != qzPaintMenu;
}

// The cast gives null for items that are not button-like, and those get the generic state.
Integer ButtonPartState(TqzBarItemControlDrawParams* AParams, Integer APart) {
  auto* button = dynamic_cast<TqzBarButtonLikeControlDrawParams*>(AParams);
  return button ? SkinButtonState(button, APart) : SkinGenericState(AParams, APart);
}

}  // namespace

// Adds dots until they are at least as wide as the arrow: with an arrow 8 wide and dots 3 wide it
// stops at three dots, 9 pixels. DrawItemCaption measures this text but does not draw it. Without
// a drop-down part or a canvas the suffix is empty.
String TqzBarSkinnedPainter::ArrowSuffix(TqzBarItemControlDrawParams* AParams) {
  if (!AParams->HasDropDownPart || !AParams->TargetCanvas) return String();
  TSize arrow;
  GetMenuArrowSize(arrow);
  String dots;
  // Bounded by the arrow's width: a dot is at least a pixel wide.
  for (Integer i = 0; i < arrow.cx && AParams->TargetCanvas->TextWidthOf(dots) < arrow.cx; ++i) dots += ".";
  return " " + dots;
}

void TqzBarSkinnedPainter::GetCaptionExtent(TqzBarItemControlDrawParams* AParams, TRect& R) {
  // Measuring wrapped text needs a device context, so a call without a canvas takes the inherited
  // measure too.
  if (!IsLargeOutsideMenu(AParams) || !AParams->TargetCanvas) {
    TqzBarOffice11Painter::GetCaptionExtent(AParams, R);
    return;
  }
  // The suffix joins the caption before fitting, so the arrow counts towards the width of the row
  // it falls in.
  FitTextInRows(AParams->TargetCanvas->DCHandle(), AParams->CaptionText + ArrowSuffix(AParams), 2, true, R);
}

void TqzBarSkinnedPainter::CalcButtonPartRects(TqzBarItemControlDrawParams* AParams, const TRect& AItemRect,
                                               std::vector<TRect>& AParts) {
  if (!AParams->HasDropDownPart) return;
  // The size test also guards the AParts[1] accesses below.
  if (AParams->PaintKind == qzPaintMenu || AParams->GlyphSizeKind == qzGlyphSmall || AParts.size() < 2) {
    TqzBarOffice11Painter::CalcButtonPartRects(AParams, AItemRect, AParts);
    return;
  }
  // A large split button splits across: the glyph above, the caption with the arrow below.
  TRect caption;
  GetCaptionExtent(AParams, caption);
  // Both parts get the same edge, leaving no gap or overlap. With a bottom of 66 and a caption 26
  // high the edge is 66 - 28 = 38.
  AParts[0].Bottom = AParts[1].Top = AParts[1].Bottom - (caption.Height() + 2);
}

// Returns 1 for the centred large layout and 0 otherwise, the numbers DrawItemCaption reads as
// centre and left.
Integer TqzBarSkinnedPainter::CalcButtonTextRect(TqzBarItemControlDrawParams* AParams, TRect& ATextRect,
                                                 const TRect& AGlyphRect) {
  TRect extent;
  GetCaptionExtent(AParams, extent);
  if (AParams->GlyphSizeKind == qzGlyphLarge) {
    // In a rectangle from 0 to 60 across with its bottom at 66, a 40 by 26 caption gets 10 to 50
    // across and 39 to 65 down, one pixel clear of the bottom.
    Integer left = ATextRect.Left + (ATextRect.Width() - extent.Width()) / 2;
    Integer top = ATextRect.Bottom - extent.Height() - 1;
    ATextRect = TRect(left, top, left + extent.Width(), top + extent.Height());
    return 1;
  }
  if (AParams->ContentParts & qzContentIcon) {
    TRect margins;
    ClassRef()->GetTextMargins(margins);
    ATextRect.Left = AGlyphRect.Right + margins.Left;
  } else {
    ATextRect.Left += AParams->ItemControl->TextIndent();
  }
  // Negative when the text is lower than the rectangle, which then shrinks: 14 in 20 gives -3, so
  // each edge moves in by 3.
  Integer grow = (extent.Height() - ATextRect.Height()) / 2;
  ATextRect.Top -= grow;
  ATextRect.Bottom += grow;
  return 0;
}

void TqzBarSkinnedPainter::PlaceLargeGlyph(TqzBarItemControl* AControl, const TSize& AImageSize, TRect& R,
                                           TqzBarGlyphLayout, Byte, Byte, const TRect& AGlyphArea) {
  TRect caption;
  GetCaptionExtent(AControl->GetDrawParams(), caption);
  // Centred across, and upright in the space above the caption.
  Integer left = (AGlyphArea.Left + AGlyphArea.Right - AImageSize.cx) / 2;
  // In an area from 0 to 66 with a caption 26 high, a glyph 32 high starts at (66 - 26 - 32) / 2 =
  // 4.
  Integer top = (AGlyphArea.Top + AGlyphArea.Bottom - caption.Height() - AImageSize.cy) / 2;
  R = TRect(left, top, left + AImageSize.cx, top + AImageSize.cy);
}

void TqzBarSkinnedPainter::DrawItemCaption(TqzBarItemControlDrawParams* AParams, const TRect& R, UINT AFormat,
                                           Integer AAlignment) {
  TkvCanvas* canvas = AParams->TargetCanvas;
  if (!canvas) return;
  // Draw in the font GetCaptionExtent measured in: the canvas puts it on its DC only on demand.
  canvas->GetCanvas()->RequiredState(TCanvasState{csHandleValid, csFontValid});
  HDC DC = canvas->DCHandle();
  TInterfacePtr<IqzSkin> skin = GetSkin();
  TColor color = clDefault;
  if (TqzBarItemControl* control = AParams->ItemControl) {
    auto* button = dynamic_cast<TqzBarButtonLikeControlDrawParams*>(AParams);
    TColor shadow;
    GetCaptionColors(control, AParams->EnabledLook, AParams->SelectedLook, button && button->HotLookA, color, shadow);
  } else if (skin) {
    color = skin->GetPartColor(qzSkinPartToolbarText, SkinGenericState(AParams, 0));
  }
  SetBkMode(DC, TRANSPARENT);
  COLORREF previousColor = SetTextColor(DC, ColorToRGB(color));
  static constexpr UINT alignments[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
  // An alignment outside 0 to 2 falls back to left instead of reading past the table.
  UINT format = AFormat | alignments[AAlignment >= 0 && AAlignment <= 2 ? AAlignment : 0];
  if (AParams->GlyphSizeKind != qzGlyphLarge) {
    TRect r = R;
    DrawTextToDC(DC, AParams->CaptionText, r, format);
  } else {
    std::vector<String> lines;
    // The split leaves the suffix out. A caption that fits on one line gets an empty second line,
    // so its arrow stands alone below the text.
    SplitTextToWidth(AParams->CaptionText, canvas, R, lines);
    while (lines.size() < 2) lines.emplace_back();
    Integer lineHeight = canvas->TextHeightOf("Wg");
    TRect line(R.Left, R.Top, R.Right, R.Top + lineHeight);
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i + 1 == lines.size() && AParams->HasDropDownPart && skin) {
        TSize arrowSize;
        GetMenuArrowSize(arrowSize);
        // On an empty last line the arrow keeps the full line rectangle.
        TRect arrow = line;
        if (!lines[i].empty()) {
          // The line and its suffix centred together; the arrow takes the suffix's last pixels.
          Integer width = canvas->TextWidthOf(lines[i]);
          Integer whole = canvas->TextWidthOf(lines[i] + ArrowSuffix(AParams));
          // In a line from 0 to 60 with text 30 wide, 42 with its suffix, and an arrow 8 wide, the
          // text gets 9 to 39 and the arrow 43 to 51.
          Integer left = line.Left + (line.Width() - whole) / 2;
          arrow = TRect(left + whole - arrowSize.cx, line.Top, left + whole, line.Bottom);
          line = TRect(left, line.Top, left + width, line.Bottom);
        }
        DrawSmallDropDownArrow(skin.Get(), DC, arrow, ButtonPartState(AParams, 1));
      }
      TRect r = line;
      DrawTextToDC(DC, lines[i], r, format);
      line = TRect(R.Left, line.Top + lineHeight, R.Right, line.Bottom + lineHeight);
    }
  }
  SetTextColor(DC, previousColor);
  SetBkMode(DC, OPAQUE);
}
