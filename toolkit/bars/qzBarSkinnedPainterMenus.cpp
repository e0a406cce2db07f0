// The skinned look of menu windows: the glyph column, its strip and the text area, the border and
// the separators are parts of the skin.

#include "gdi/Regions.h"
#include "toolkit/bars/qzBarItemControlButtons.h"
#include "toolkit/bars/qzBarSkinnedPainter.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "user/Rects.h"

namespace {

// The gap between the glyph column's strip and a caption; rows of large items leave less.
constexpr Integer SmallCaptionGap = 7;
constexpr Integer LargeCaptionGap = 4;

// A menu without links counts as a menu of small items, in the caption indent as well as in the
// background fill.
bool HasLargeItems(TqzBarSubMenuControl* AMenu) {
  TqzBarItemLinks* links = AMenu->GetItemLinks();
  return links && links->GetEffectiveItemSize() == misLarge;
}

}  // namespace

// An offset from the left edge of the items, not a client coordinate. MenuCaptionIndent and
// FillMenuBackground both build on it, so captions and the strip move together. With an extra left
// of 3 and an inherited start of 24 it gives 25.
Integer TqzBarSkinnedPainter::MenuTextStart(TqzBarSubMenuControl* AMenu) {
  return ClassRef()->MenuExtraLeft() + TqzBarOffice11Painter::MenuTextStart(AMenu) - 2;
}

Integer TqzBarSkinnedPainter::MenuCaptionIndent(TqzBarItemControlDrawParams* AParams) {
  auto* menu = dynamic_cast<TqzBarSubMenuControl*>(AParams->ItemControl->GetParent());
  if (!menu) return TqzBarOffice11Painter::MenuCaptionIndent(AParams);
  // A text start of 25 puts captions at 32 in small rows and at 29 in large ones. The strip of
  // FillMenuBackground takes pixels 25 and 26, so either gap clears it.
  return ClassRef()->MenuTextStart(menu) + (HasLargeItems(menu) ? LargeCaptionGap : SmallCaptionGap);
}

void TqzBarSkinnedPainter::GetMenuTextMargins(TRect& AMargins) {
  TqzBarOffice11Painter::GetMenuTextMargins(AMargins);
  // The widest caption indent beyond the icon column: MenuTextStart's shift plus the wider gap;
  // the widest caption keeps that gap to its shortcut too.
  AMargins.Left = ClassRef()->MenuExtraLeft() - 2 + SmallCaptionGap;
  // Right is added to the inherited value while Left is replaced, so the inherited call has to
  // come first.
  AMargins.Right += SmallCaptionGap;
}

// Paints three pieces side by side: glyph column, two-pixel strip and text area. The colour and
// brush arguments are ignored, and without a skin nothing is painted.
void TqzBarSkinnedPainter::FillMenuBackground(TqzBarSubMenuControl* AMenu, HDC DC, TColor, HBRUSH, const TRect& R) {
  TInterfacePtr<IqzSkin> skin = GetSkin();
  if (!skin) return;
  TRect margins, content = AMenu->GetClientRect();
  ClassRef()->GetMenuContentMargins(AMenu, margins);
  content = TRect(content.Left + margins.Left, content.Top + margins.Top, content.Right - margins.Right,
                  content.Bottom - margins.Bottom);
  TRect area;
  // IntersectRect returns zero when R lies wholly in the margins, and then there is nothing to
  // fill.
  if (!IntersectRect(&area, &content, &R)) return;
  // The items start right of the side band.
  Integer column = AMenu->GetItemsRect().Left;
  // From here on the positions are client coordinates. Items starting at 20 with a text start of
  // 25 give a glyph column from 20 to 45, a strip from 45 to 47 and text from 47 on.
  Integer strip = column + ClassRef()->MenuTextStart(AMenu);
  bool large = HasLargeItems(AMenu);
  // Only top and bottom follow the clipped area. The column and the strip keep their full width
  // even for a narrow R, so a caller that must not touch the rest has to clip the DC. With large
  // items all three pieces use the content part and no column shows.
  skin->DrawBackground(DC, TRect(column, area.Top, strip, area.Bottom),
                       large ? qzSkinPartMenuContent : qzSkinPartMenuGlyphColumn, 0);
  skin->DrawBackground(DC, TRect(strip, area.Top, strip + 2, area.Bottom),
                       large ? qzSkinPartMenuContent : qzSkinPartMenuGlyphColumnStrip, 0);
  skin->DrawBackground(DC, TRect(strip + 2, area.Top, area.Right, area.Bottom), qzSkinPartMenuContent, 0);
}

void TqzBarSkinnedPainter::DrawMenuBorder(TqzBarSubMenuControl* AMenu, HDC DC, const TRect& R) {
  TInterfacePtr<IqzSkin> skin = GetSkin();
  if (!skin) return;
  TRect margins;
  AMenu->ContentMargins(true, margins);
  TClipBackup clip(DC);
  // With the content cut out of the clip, the border part can be drawn over the whole of R without
  // touching the items. The exclusion changes the DC itself, so the backup has to be taken before
  // it.
  ExcludeClipRect(DC, R.Left + margins.Left, R.Top + margins.Top, R.Right - margins.Right, R.Bottom - margins.Bottom);
  skin->DrawBackground(DC, R, qzSkinPartMenuBorder, 0);
  if (AMenu->HasDetachCaption()) {
    TRect band = R;
    Integer frame = ClassRef()->MenuFrameWidth();
    // The fill below covers everything inside the frame, but the clip still excludes the content,
    // so only the margin between the two is coloured. With a frame of 3 and a top margin of 14,
    // the band shows in rows 3 to 13.
    InflateRect(&band, -frame, -frame);
    HBRUSH brush = CreateSolidBrush(ColorToRGB(skin->GetPartColor(qzSkinPartMenuDetachCaptionBand, 0)));
    FillWith(DC, band, brush);
    DeleteObject(brush);
    TRect caption;
    AMenu->GetDetachCaptionRect(caption);
    DrawDetachCaption(AMenu, DC, caption);
  }
}

void TqzBarSkinnedPainter::DrawDetachCaption(TqzBarSubMenuControl* AMenu, HDC DC, const TRect& R) {
  if (TInterfacePtr<IqzSkin> skin = GetSkin())
    skin->DrawBackground(DC, R, qzSkinPartMenuDetachCaption, AMenu->GetDetachCaptionHot() ? qzSkinStateHot : 0);
}

void TqzBarSkinnedPainter::DrawExpandChevrons(TqzBarSubMenuControl*, HDC DC, bool, const TRect& R) {
  TInterfacePtr<IqzSkin> skin = GetSkin();
  if (!skin) return;
  // A square one pixel short of R at top and bottom, centred across it. An R of 100 by 12 at the
  // origin gives a side of 10 and a square from 45 to 55.
  Integer side = R.Height() - 2;
  TRect square(R.Left + (R.Width() - side) / 2, R.Top + 1, 0, R.Top + 1 + side);
  square.Right = square.Left + side;
  skin->DrawBackground(DC, square, qzSkinPartMenuExpandChevrons, 0);
}

void TqzBarSkinnedPainter::DrawExpandButtonHot(TqzBarSubMenuControl*, HDC DC, const TRect& R) {
  if (TInterfacePtr<IqzSkin> skin = GetSkin()) skin->DrawBackground(DC, R, qzSkinPartSmallButton, qzSkinStateHot);
}

void TqzBarSkinnedPainter::DrawScrollButtonExtra(TqzBarSubMenuControl* AMenu, TkvCanvas* ACanvas, bool ADown) {
  TInterfacePtr<IqzSkin> skin = GetSkin();
  if (!skin) return;
  TRect r;
  GetScrollButtonRect(AMenu, ADown, r);
  // The hot state here means that the menu can still scroll that way; the mouse plays no part.
  bool active = ADown ? AMenu->CanScrollDown() : AMenu->CanScrollUp();
  HDC DC = ACanvas->DCHandle();
  {
    // The menu's background goes under the button first, clipped to the button so that it can't
    // spill over neighbouring items.
    TClipBackup clip(DC);
    IntersectClipRect(DC, r.Left, r.Top, r.Right, r.Bottom);
    AMenu->DrawBackground(DC, r);
  }
  skin->DrawBackground(DC, r, qzSkinPartMenuScrollButton, active ? qzSkinStateHot : 0);
  // This has to stay last: once the rectangle is out of the clip, the draws above would not show,
  // and neither does later item painting.
  ACanvas->ClipOutRect(r);
}

void TqzBarSkinnedPainter::DrawMenuSeparatorItem(TqzBarSubMenuControl* AMenu, TqzBarItemControl*, const TRect& R,
                                                 TkvCanvas* ACanvas) {
  FillMenuBackground(AMenu, ACanvas->DCHandle(), clNone, nullptr, R);
  // The separator's rectangle starts after the side band already, and the glyph column's end
  // counts the band too: added whole to the rectangle's left, the band would count twice and put
  // the line a band's width right of the captions.
  TRect line(AMenu->GetGlyphColumnEnd() - AMenu->GetBarSize() + R.Left + 7, R.Bottom - SeparatorLineHeight(),
             R.Right, R.Bottom);
  // With a band of 20, a glyph column end of 45 and R.Left at 20, the line starts at 52 and lies
  // along the bottom of R.
  DrawMenuSeparatorLine(ACanvas, line);
}

// ---- Application menu ----------------------------------------------------------------------------

void TqzBarSkinnedPainter::DrawAppMenuFrame(TqzBarSubMenuControl*, HDC DC, const TRect& R) {
  TInterfacePtr<IqzSkin> skin = GetSkin();
  if (!skin) return;
  Integer inset = ClassRef()->MenuExtraLeft();
  TClipBackup clip(DC);
  ExcludeClipRect(DC, R.Left + inset, R.Top + inset, R.Right - inset, R.Bottom - inset);
  skin->DrawBackground(DC, R, qzSkinPartAppMenuBorder, 0);
}

void TqzBarSkinnedPainter::DrawAppMenuExtra(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TInterfacePtr<IqzSkin> skin = GetSkin();
  HDC DC = AParams->TargetCanvas->DCHandle();
  // Background, glyph and caption are drawn without a skin too; only the button face depends on
  // it.
  ClassRef()->FillItemBackground(AParams->ItemControl, DC, false, nullptr, R);
  if (skin) skin->DrawBackground(DC, R, qzSkinPartAppMenuButton, AParams->SelectedLook ? 2 : 0);
  // The content keeps its natural width, centred in a wider button.
  TRect r = R;
  // Only the left edge moves: 120 pixels for a natural width of 80 shift it by 20, which leaves 20
  // free at the right. The zero limit keeps a button narrower than its content from starting left
  // of R.
  if (auto* button = dynamic_cast<TqzBarApplicationMenuButtonControlDrawParams*>(AParams))
    r.Left += std::max<Integer>(0, (r.Width() - button->NaturalWidth) / 2);
  TRect glyphRect;
  // The caption call below takes the glyphRect that this call is given, so the glyph comes first.
  DrawItemGlyph(AParams, DC, r, r, !(AParams->ContentParts & qzContentIcon), false, glyphRect);
  DrawButtonCaption(AParams, r, glyphRect);
}

void TqzBarSkinnedPainter::DrawAppMenuPane(TqzBarSubMenuControl* AMenu, TkvCanvas* ACanvas, const TRect& R, HBRUSH) {
  TInterfacePtr<IqzSkin> skin = GetSkin();
  if (!skin) return;
  TRect outer = AMenu->GetClientRect();
  // Both frames lie outside R, one and two pixels out, so the pane's own area stays untouched.
  TRect inner1 = R, inner2 = R;
  InflateRect(&inner1, 1, 1);
  InflateRect(&inner2, 2, 2);
  ACanvas->PaintFrame(inner1, skin->GetPartColor(qzSkinPartAppMenuInnerFrame, 0));
  ACanvas->PaintFrame(inner2, skin->GetPartColor(qzSkinPartAppMenuOuterFrame, 0));
  HDC DC = ACanvas->DCHandle();
  // Header and footer span the full client width and the side strips fill the height between them,
  // so the four pieces surround the outer frame without overlapping. For a 400 by 300 client and
  // an R of (50, 20, 350, 260), the header ends at 18, the footer starts at 262 and the sides are
  // 0 to 48 and 352 to 400.
  skin->DrawBackground(DC, TRect(outer.Left, outer.Top, outer.Right, inner2.Top), qzSkinPartAppMenuHeader, 0);
  skin->DrawBackground(DC, TRect(outer.Left, inner2.Bottom, outer.Right, outer.Bottom), qzSkinPartAppMenuFooter, 0);
  TColor side = skin->GetPartColor(qzSkinPartAppMenuSideStrip, 0);
  FillSolid(DC, TRect(outer.Left, inner2.Top, inner2.Left, inner2.Bottom), side);
  FillSolid(DC, TRect(inner2.Right, inner2.Top, outer.Right, inner2.Bottom), side);
}

void TqzBarSkinnedPainter::FillAppMenuPane(TqzBarSubMenuControl* AMenu, HDC DC, TColor, HBRUSH, const TRect& R) {
  TInterfacePtr<IqzSkin> skin = GetSkin();
  if (!skin) return;
  TClipBackup clip(DC);
  // The pieces are laid out from the client rectangle and merely clipped to R, so a partial
  // repaint matches a full one.
  IntersectClipRect(DC, R.Left, R.Top, R.Right, R.Bottom);
  TRect k = AMenu->GetClientRect();
  skin->DrawBackground(DC, TRect(k.Left, k.Top, k.Left + 2, k.Bottom), qzSkinPartMenuGlyphColumnStrip, 0);
  FillSolid(DC, TRect(k.Left + 2, k.Top, k.Right, k.Bottom), skin->GetPartColor(qzSkinPartAppMenuRightPane, 0));
}

void TqzBarSkinnedPainter::DrawAppMenuSeparator(TqzBarSubMenuControl*, HDC DC, bool AHorizontal, HBRUSH,
                                                const TRect& R) {
  // Two fixed greys, whatever the skin or the brush passed in.
  DrawTwoLineSeparator(DC, AHorizontal, static_cast<TColor>(0xD8D8D8), static_cast<TColor>(0xF5F5F5), R);
}

Integer TqzBarSkinnedPainter::SeparatorTextIndent(TqzBarItemControlDrawParams* AParams) {
  // Large glyphs take the indent from the parent bar, so such an item must have a parent.
  if (AParams->GlyphSizeKind == qzGlyphLarge) return AParams->ItemControl->GetParent()->GetTextSizeValue();
  return TqzBarOffice11Painter::SeparatorTextIndent(AParams);
}
