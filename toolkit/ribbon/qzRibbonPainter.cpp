// The ribbon's painters: tab headers and the ribbon area through the colour scheme, and the
// measures of the groups' rows and captions.

#include "toolkit/ribbon/qzRibbonPainter.h"

#include <algorithm>

#include "gdi/Drawing.h"
#include "gdi/Icons.h"
#include "gdi/Regions.h"
#include "gdi/SysMetrics.h"
#include "toolkit/foundation/kvLookAndFeelPainters.h"
#include "toolkit/ribbon/qzRibbon.h"
#include "toolkit/bars/qzBarDockControl.h"
#include "toolkit/bars/qzBarRoutines.h"
#include "toolkit/bars/qzBarToolbars.h"
#include "toolkit/ribbon/qzRibbonGroupBar.h"
#include "user/Rects.h"
#include "vcl/AppIcon.h"

// Paints a ribbon by handing rectangles and states to its colour scheme, and paints the groups on
// it through the skin. Without a scheme most of the ribbon's parts are left undrawn, while the
// group code falls back to zero offsets or inherited drawing. The two sides meet in
// DrawBehindGroup, which lays the dock's or the ribbon's background under a group before the skin
// draws over it. A collapsed group is measured and drawn from the same scaled offsets, so a change
// to one of these has to be matched in the other. Its caption goes through one reused parameter
// object that holds a canvas only during a call.
TAVREN_CLASS_IMPL(TqzRibbonTabPainter)
TAVREN_CLASS_IMPL(TqzRibbonPainter)
TAVREN_CLASS_IMPL(TqzRibbonBarPainter)

namespace {

// Takes the rectangle out of the clip region, so whatever is painted later on the same device
// context leaves these pixels alone. The exclusion lasts until the caller restores or resets the
// clip, so a part has to be completely drawn before this is called.
void ExcludeRect(TCanvas* ACanvas, const TRect& R) {
  ExcludeClipRect(ACanvas->GetHandle(), R.Left, R.Top, R.Right, R.Bottom);
}

// Scroll buttons go to the scheme as 0 normal, 2 hot, 4 pressed.
Integer ScrollButtonState(bool AHot, bool APressed) { return APressed ? 4 : AHot ? 2 : 0; }

}  // namespace

// ---- Tab headers -----------------------------------------------------------------------------

void TqzRibbonTabPainter::DrawBackground(TCanvas* ACanvas, const TRect& R, Integer AState) {
  if (FColorScheme) FColorScheme->DrawTab(ACanvas->GetHandle(), R, AState);
}

void TqzRibbonTabPainter::DrawSeparator(TCanvas* ACanvas, const TRect& R, Byte AAlpha) {
  if (FColorScheme) FColorScheme->DrawTabSeparator(ACanvas->GetHandle(), R, AAlpha);
}

// A compressed tab aligns its caption left, so a caption too wide for R still shows its beginning;
// otherwise it is centred. The clear brush keeps the text from filling a box over the tab already
// drawn, and the brush is left solid afterwards whatever style it had on entry.
void TqzRibbonTabPainter::DrawText(TCanvas* ACanvas, const TRect& R, bool ACompressed, const String& ACaption) {
  TkvCanvas canvas(ACanvas);
  ACanvas->GetBrush()->SetStyle(bsClear);
  canvas.PaintText(ACaption, R, ktfSingleLine | ktfAlignBottom | (ACompressed ? ktfAlignLeft : ktfAlignHCenter));
  ACanvas->GetBrush()->SetStyle(bsSolid);
}

// ---- The ribbon area -------------------------------------------------------------------------

TqzCustomRibbonSkin* TqzRibbonPainter::Scheme() const { return FRibbon->GetColorScheme(); }

void TqzRibbonPainter::DrawApplicationButton(TCanvas* ACanvas, const TRect& R, Integer AState) {
  // The button needs to be shown, to have some area and to have a scheme; otherwise neither its
  // face nor its picture is drawn.
  if (!FRibbon->GetViewInfo()->IsApplicationButtonShown(false) || IsRectEmpty(&R) || !Scheme()) return;
  Scheme()->DrawApplicationButton(ACanvas->GetHandle(), R, AState);
  TBitmap* glyph = FRibbon->GetApplicationButton()->GetGlyph();
  // Without a glyph of its own the button shows the application's icon, inset by 9 pixels on each
  // side: a button 42 pixels wide leaves 24 for the icon.
  if (glyph->GetEmpty())
    DrawFormIcon(ACanvas, TRect{R.Left + 9, R.Top + 9, R.Right - 9, R.Bottom - 9});
  else
    DrawApplicationButtonGlyph(ACanvas, R, FRibbon->GetApplicationButton()->GetStretchGlyph(), glyph);
}

void TqzRibbonPainter::DrawFormIcon(TCanvas* ACanvas, const TRect& R) {
  // The inset made by the caller can use up a small button completely, and then there is no place
  // left for an icon.
  if (IsRectEmpty(&R)) return;
  // The small picture where the place is no bigger than it, so it is drawn as made, not scaled.
  HICON icon = ApplicationIconHandle(R.Width() <= GetSystemMetrics(SM_CXSMICON));
  if (icon) DrawIconEx(ACanvas->GetHandle(), R.Left, R.Top, icon, R.Width(), R.Height(), 0, nullptr, DI_NORMAL);
}

void TqzRibbonPainter::DrawApplicationButtonGlyph(TCanvas* ACanvas, const TRect& R, bool AStretch, TBitmap* AGlyph) {
  TRect target;
  if (AStretch) {
    target = TRect{R.Left + 9, R.Top + 9, R.Right - 9, R.Bottom - 9};
  } else {
    // A glyph larger than the button makes this margin negative, so it reaches evenly past both
    // edges; nothing here clips it.
    const Integer left = R.Left + (R.Width() - AGlyph->GetWidth()) / 2;
    const Integer top = R.Top + (R.Height() - AGlyph->GetHeight()) / 2;
    target = TRect{left, top, left + AGlyph->GetWidth(), top + AGlyph->GetHeight()};
  }
  OffsetRect(&target, -1, -1);
  const TRect source{0, 0, AGlyph->GetWidth(), AGlyph->GetHeight()};
  // A 32-bit glyph is blended by its alpha channel. Other formats have one colour treated as
  // transparent, and the brush style is put back afterwards because the canvas belongs to the
  // caller.
  if (AGlyph->GetPixelFormat() == pf32bit) {
    AlphaDrawBitmap(ACanvas->GetHandle(), AGlyph, target, source, false, 255);
  } else {
    const TBrushStyle style = ACanvas->GetBrush()->GetStyle();
    ACanvas->GetBrush()->SetStyle(bsClear);
    ACanvas->BrushCopy(target, AGlyph, source, AGlyph->GetTransparentColor());
    ACanvas->GetBrush()->SetStyle(style);
  }
}

void TqzRibbonPainter::DrawBackground(TCanvas* ACanvas, const TRect& R) {
  if (!Scheme()) return;
  HDC dc = ACanvas->GetHandle();
  TqzRibbonViewInfo* viewInfo = FRibbon->GetViewInfo();
  // Only a quick access toolbar above the tabs and inside the client drawing gets a strip of its
  // own. The strip ends at the toolbar's bottom: with R from 0 to 140 and that bottom at 26, it
  // covers 0..26 and the ribbon background 26..140.
  if (viewInfo->IsQuickAccessToolbarShown(false) && !viewInfo->IsQuickAccessToolbarBelow() &&
      !viewInfo->GetUseNonClientDrawing()) {
    const Integer split = viewInfo->GetQuickAccessToolbarRect().Bottom;
    Scheme()->DrawQuickAccessAboveBackground(dc, TRect{R.Left, R.Top, R.Right, split});
    Scheme()->DrawRibbonBackground(dc, TRect{R.Left, split, R.Right, R.Bottom});
  } else {
    Scheme()->DrawRibbonBackground(dc, R);
  }
}

void TqzRibbonPainter::DrawGroupsArea(TCanvas* ACanvas, const TRect& R) {
  if (Scheme()) Scheme()->DrawTabGroupsPopup(ACanvas->GetHandle(), R);
}

void TqzRibbonPainter::DrawScrollArrow(TCanvas* ACanvas, const TRect& R, bool ALeft) {
  TkvCanvas canvas(ACanvas);
  PainterClassOf<TkvStandardLookAndFeelPainter>()->PaintArrow(&canvas, R, ALeft ? adLeft : adRight, clBtnText);
}

// The face comes first, then the arrow over it, and the exclusion last, as it would otherwise clip
// away the button's own drawing. The arrow is added only for schemes that ask for it;
// DrawTabScrollButton adds it in every scheme.
void TqzRibbonPainter::DrawGroupsScrollButton(TCanvas* ACanvas, const TRect& R, bool AHot, bool APressed, bool ALeft) {
  if (!Scheme()) return;
  Scheme()->DrawGroupScrollButton(ACanvas->GetHandle(), R, ScrollButtonState(AHot, APressed), ALeft);
  if (Scheme()->DrawsScrollArrows()) DrawScrollArrow(ACanvas, TRect{R.Left + 2, R.Top, R.Right - 2, R.Bottom - 2}, ALeft);
  ExcludeRect(ACanvas, R);
}

void TqzRibbonPainter::DrawTabScrollButton(TCanvas* ACanvas, const TRect& R, bool AHot, bool APressed, bool ALeft) {
  if (!Scheme()) return;
  Scheme()->DrawTabScrollButton(ACanvas->GetHandle(), R, ScrollButtonState(AHot, APressed), ALeft);
  // The right inset is larger than the left, which moves the arrow's place off centre: a button
  // from 0 to 20 gives the arrow 2..16.
  DrawScrollArrow(ACanvas, TRect{R.Left + 2, R.Top, R.Right - 4, R.Bottom - 2}, ALeft);
  ExcludeRect(ACanvas, R);
}

void TqzRibbonPainter::DrawQuickAccessToolbar(TCanvas* ACanvas, const TRect& R, bool AActive) {
  if (!Scheme()) return;
  TqzRibbonViewInfo* viewInfo = FRibbon->GetViewInfo();
  HDC dc = ACanvas->GetHandle();
  // Outside the caption the toolbar stands on the ribbon's own background, which is painted again
  // here before the toolbar's face.
  if (!viewInfo->IsQuickAccessToolbarInCaption(false)) {
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, R.Left, R.Top, R.Right, R.Bottom);
    // The whole ribbon's bounds are passed, not R, so the background is laid out as in
    // DrawBackground's full painting and the piece under the toolbar matches its surroundings. The
    // clip limits the result to R and is undone by RestoreDC.
    DrawBackground(ACanvas, viewInfo->GetBounds());
    RestoreDC(dc, saved);
  }
  Scheme()->DrawQuickAccessToolbar(dc, R, !viewInfo->GetUseCompositionFrame(), AActive,
                                   viewInfo->IsApplicationButtonShown(false), viewInfo->GetUseNonClientDrawing(),
                                   viewInfo->IsQuickAccessToolbarBelow());
}

void TqzRibbonPainter::DrawMDIButton(TCanvas* ACanvas, const TRect& R, Integer AState, Integer AKind) {
  if (!Scheme()) return;
  Scheme()->DrawMDIButton(ACanvas->GetHandle(), R, AState, AKind);
  ExcludeRect(ACanvas, R);
}

void TqzRibbonPainter::DrawHelpButton(TCanvas* ACanvas, const TRect& R, Integer AState) {
  if (!Scheme()) return;
  Scheme()->DrawHelpButton(ACanvas->GetHandle(), R, AState);
  Scheme()->DrawHelpButtonGlyph(ACanvas->GetHandle(), R);
  ExcludeRect(ACanvas, R);
}

void TqzRibbonPainter::DrawTabRowEdge(TCanvas* ACanvas) {
  if (!Scheme()) return;
  // The edge is the bottom two pixels of the ribbon: with a bottom of 140 it covers 138..140.
  // Being excluded afterwards, it can't be covered by what is painted next.
  const TRect& bounds = FRibbon->GetViewInfo()->GetBounds();
  const TRect edge{bounds.Left, bounds.Bottom - 2, bounds.Right, bounds.Bottom};
  Scheme()->DrawTabRowEdge(ACanvas->GetHandle(), edge);
  ExcludeRect(ACanvas, edge);
}

void TqzRibbonPainter::DrawDesignPlaceholder(TCanvas* ACanvas) {
  HDC dc = ACanvas->GetHandle();
  const TRect& bounds = FRibbon->GetViewInfo()->GetBounds();
  // A hatch brush fills the gaps between its lines with the device context's background colour, so
  // the grey is set for the fill and the earlier colour put back after it. No scheme is needed for
  // this.
  const COLORREF background = SetBkColor(dc, 0xC0C0C0);
  HBRUSH brush = CreateHatchBrush(HS_BDIAGONAL, 0);
  FillRect(dc, &bounds, brush);
  DeleteObject(brush);
  SetBkColor(dc, background);
}

// ---- The groups' measures --------------------------------------------------------------------

TqzRibbonBarPainter::TqzRibbonBarPainter(TObject* ARibbon)
    : TqzBarSkinnedPainter(ARibbon),
      FRibbon(dynamic_cast<TqzCustomRibbon*>(ARibbon)),
      FDrawParams(std::make_unique<TqzBarButtonLikeControlDrawParams>(nullptr)) {}

TqzRibbonBarPainter::~TqzRibbonBarPainter() = default;

// Works on a copy of the font, so raising a size below 8 to 8 doesn't change the caller's font.
// The sample text has a capital and a descender, and one pixel is added to its height.
Integer TqzRibbonBarPainter::GetGroupCaptionHeight(TFont* AFont) {
  TFont font;
  font.Assign(AFont);
  if (font.GetSize() < 8) font.SetSize(8);
  return TextHeightInFont(&font, "Qq") + 1;
}

// The taller of the two needs decides, so neither the image nor the text is cut: a button height
// of 22 against text of 13 gives max(22, 16) = 22, while text of 24 gives 27.
Integer TqzRibbonBarPainter::GroupRowHeight(Integer AImageSize, TFont* AFont) {
  return std::max(ButtonHeightFor(AImageSize), TextHeightInFont(AFont, "Wg") + 3);
}

// FRibbon is null when the painter was created for an object that isn't a ribbon, so both it and
// the scheme are checked before the fallback of 2 is used.
Integer TqzRibbonBarPainter::MenuSeparatorHeight() {
  return FRibbon && FRibbon->GetColorScheme() ? FRibbon->GetColorScheme()->MenuSeparatorSize() : 2;
}

Integer TqzRibbonBarPainter::SeparatorLineHeight() { return MenuSeparatorHeight(); }

// ---- Groups and collapsed groups -------------------------------------------------------------

namespace {

// Gives null for a null control, for one that isn't a ribbon group and for a group that is
// expanded, so callers can use the result as the whole test.
TqzRibbonGroupBarControl* AsCollapsedGroup(TCustomqzBarControl* ABarControl) {
  auto* group = dynamic_cast<TqzRibbonGroupBarControl*>(ABarControl);
  return group && group->GetCollapsed() ? group : nullptr;
}

// Whether the window of a toolbar is a collapsed group.
bool IsCollapsedGroupBar(TqzBar* ABar) { return ABar && AsCollapsedGroup(ABar->GetBarControl()); }

// The part constants are numbers passed to the skin's DrawBackground and GetContentOffsets;
// kCollapsedGlyphSize alone is a length in pixels.
constexpr Integer kCollapsedGroupPart = 1000;
constexpr Integer kCollapsedGlyphFramePart = 1001;
constexpr Integer kCollapsedGlyphSize = 16;
constexpr Integer kCaptionButtonPart = 515;
constexpr Integer kCaptionButtonMarkPart = 510;

}  // namespace

// The height at which a collapsed group's measures apply unscaled: three rows of small buttons and
// 16 pixels more. With a button height of 22 it is 82. The caption's top and the glyph frame are
// both scaled by the actual height against it.
Integer TqzRibbonBarPainter::ReferenceGroupHeight() { return 3 * ButtonHeightFor(16) + 16; }

void TqzRibbonBarPainter::GetCollapsedGroupCaptionBounds(const TRect& R, TRect& ABounds) {
  TInterfacePtr<IqzSkin> skin = GetSkin();
  const TRect offsets = skin ? skin->GetContentOffsets(kCollapsedGroupPart) : TRect();
  const TRect frame = skin ? skin->GetContentOffsets(kCollapsedGlyphFramePart) : TRect();
  // The space above the caption at the reference height: the glyph with its frame, 3 pixels over
  // it and 4 under it. DrawCollapsedGroup uses the same 3 and 4 when it places the frame.
  const Integer captionOffset = kCollapsedGlyphSize + frame.Top + frame.Bottom + 3 + 4;
  ABounds = TRect(R.Left + offsets.Left + 1, R.Top + offsets.Top, R.Right - offsets.Right - 1, R.Bottom - offsets.Bottom);
  // The height is read before Top moves, so the full content height is scaled. With no skin, a
  // height of 100 and a reference height of 82, the offset is 16 + 3 + 4 = 23 and the caption
  // starts at 100 * 23 / 82 = 28.
  ABounds.Top += ABounds.Height() * captionOffset / ReferenceGroupHeight();
}

// Scales the frame by the control's height inside the skin's offsets, as the caption's top is
// scaled, so the two grow together. With no skin and a reference height of 82, a height of 82
// gives 16 and a height of 100 gives 19.
Integer TqzRibbonBarPainter::CollapsedGlyphFrameSize(TCustomqzBarControl* ABarControl) {
  TInterfacePtr<IqzSkin> skin = GetSkin();
  const TRect offsets = skin ? skin->GetContentOffsets(kCollapsedGroupPart) : TRect();
  const TRect frame = skin ? skin->GetContentOffsets(kCollapsedGlyphFramePart) : TRect();
  const Integer h = ABarControl->GetHeight() - offsets.Top - offsets.Bottom;
  return (kCollapsedGlyphSize + frame.Top + frame.Bottom) * h / ReferenceGroupHeight();
}

TqzBarButtonLikeControlDrawParams* TqzRibbonBarPainter::CollapsedCaptionParams(TCustomqzBarControl* ABarControl,
                                                                             TkvCanvas* ACanvas, Integer AState) {
  auto* toolbar = dynamic_cast<TqzBarControl*>(ABarControl);
  // The same object is filled again for each call, so the result is valid only until the next one.
  // The canvas in it is borrowed: both callers set TargetCanvas to null when done, so no pointer
  // to a finished canvas stays behind.
  TqzBarButtonLikeControlDrawParams* params = FDrawParams.get();
  params->TargetCanvas = ACanvas;
  params->CaptionText = toolbar ? toolbar->GetCaptionText() : String();
  params->GlyphSizeKind = qzGlyphLarge;
  params->PaintKind = qzPaintHorizontal;
  params->HasDropDownPart = true;
  params->EnabledLook = true;
  params->SelectableLook = true;
  // Pressed counts as hot too, so the pressed look comes together with a hot part 0.
  params->HotPartIndex = AState == qzSkinStateHot || AState == qzSkinStatePressed ? 0 : qzNoHotPart;
  params->PressedLook = AState == qzSkinStatePressed;
  return params;
}

Integer TqzRibbonBarPainter::GetCollapsedGroupWidth(TCustomqzBarControl* ABarControl) {
  TRect bounds;
  // A trial rectangle 100 wide shows how much the caption loses at its sides, whatever its text.
  // With skin offsets of 4 left and 4 right the bounds are 90 wide, so the insets are 10.
  GetCollapsedGroupCaptionBounds(TRect(0, 0, 100, 100), bounds);
  const Integer insets = 100 - bounds.Width();
  TRect extent;
  GetCaptionExtent(CollapsedCaptionParams(ABarControl, ABarControl->ActiveCanvas(), qzSkinStateNormal), extent);
  FDrawParams->TargetCanvas = nullptr;
  const Integer caption = extent.Width() + insets;
  TInterfacePtr<IqzSkin> skin = GetSkin();
  const TRect offsets = skin ? skin->GetContentOffsets(kCollapsedGroupPart) : TRect();
  const Integer glyph = CollapsedGlyphFrameSize(ABarControl) + 3 + 3 + offsets.Left + offsets.Right;
  // The group has to hold both its caption and its glyph frame, the frame with 3 pixels and the
  // skin's offset on each side, so a short caption can't make it narrower than the glyph needs.
  return std::max(caption, glyph);
}

Integer TqzRibbonBarPainter::GetGroupCaptionWidth(TCustomqzBarControl* ABarControl) {
  auto* toolbar = dynamic_cast<TqzBarControl*>(ABarControl);
  if (!toolbar || !FRibbon) return 0;
  Integer width = TextWidthInFont(FRibbon->GetFonts()->GetGroupHeaderFont(), toolbar->GetCaptionText());
  TqzBarCaptionButtons* buttons = toolbar->GetBar()->GetCaptionButtons();
  // Caption buttons widen the result by their common bounds and the skin's right offset; without
  // buttons the text's width is the whole result.
  if (buttons && buttons->GetCount() > 0) {
    TInterfacePtr<IqzSkin> skin = GetSkin();
    width += (skin ? skin->GetContentOffsets(qzSkinPartToolbar).Right : 0) + buttons->GetBoundsRect().Width();
  }
  return width;
}

void TqzRibbonBarPainter::GetMarkRect(TCustomqzBarControl* ABarControl, TRect& R) { R = ABarControl->GetClientRect(); }

void TqzRibbonBarPainter::GetBarBorderSizes(TqzBar* ABar, Integer ADockingStyle, TRect& R, bool AWithSizeGrip) {
  // A collapsed group reports no borders, since DrawCollapsedGroup draws it as one button over the
  // client area.
  if (IsCollapsedGroupBar(ABar)) {
    R = TRect();
    return;
  }
  inherited::GetBarBorderSizes(ABar, ADockingStyle, R, AWithSizeGrip);
}

// Draws in window coordinates, with 0, 0 at the group's top left corner. Callers working in client
// coordinates have to shift the window origin first, or the background lands out of place. A
// docked group takes the dock's background at its own position there; a control that isn't a
// ribbon group gets nothing.
void TqzRibbonBarPainter::DrawBehindGroup(TCustomqzBarControl* ABarControl, HDC DC) {
  auto* group = dynamic_cast<TqzRibbonGroupBarControl*>(ABarControl);
  if (!group) return;
  const TRect window(0, 0, group->GetWidth(), group->GetHeight());
  if (TqzDockControl* dock = group->GetDockControl()) {
    dock->FillBackground(DC, window, clNone, nullptr, group->GetBoundsRect());
  } else if (TqzCustomRibbon* ribbon = group->Ribbon()) {
    // A popup group stands on the groups area's look of its own: its rounded corners show it.
    TCanvas canvas;
    canvas.SetHandle(DC);
    ribbon->GetPainter()->DrawGroupsArea(&canvas, window);
    // The canvas only borrows the caller's device context, so the handle is detached before the
    // canvas is destroyed.
    canvas.SetHandle(nullptr);
  }
}

void TqzRibbonBarPainter::DrawBarBackground(TCustomqzBarControl* ABarControl, TkvCanvas* ACanvas) {
  HDC dc = ACanvas->DCHandle();
  TPoint offset;
  ABarControl->ClientOffset(offset);
  POINT origin;
  GetWindowOrgEx(dc, &origin);
  // Moves the origin so that window coordinates can be used on a client device context: with a
  // client offset of 3, 20 the point 3, 20 now falls where 0, 0 was. It is put back before the
  // group itself is drawn, which again counts from the client area.
  SetWindowOrgEx(dc, origin.X + offset.X, origin.Y + offset.Y, nullptr);
  DrawBehindGroup(ABarControl, dc);
  SetWindowOrgEx(dc, origin.X, origin.Y, nullptr);
  if (AsCollapsedGroup(ABarControl)) {
    DrawCollapsedGroup(ABarControl, ACanvas);
    return;
  }
  inherited::DrawBarBackground(ABarControl, ACanvas);
}

void TqzRibbonBarPainter::FillToolbarBackground(TCustomqzBarControl* ABarControl, HDC DC, TColor AColor,
                                                HBRUSH ABrush, const TRect& R, const TRect& AClipRect) {
  auto* group = dynamic_cast<TqzRibbonGroupBarControl*>(ABarControl);
  TInterfacePtr<IqzSkin> skin = GetSkin();
  // Other toolbars, and groups without a skin, keep the inherited fill. The colour, the brush and
  // R matter only on that path.
  if (!group || !skin) {
    inherited::FillToolbarBackground(ABarControl, DC, AColor, ABrush, R, AClipRect);
    return;
  }
  const int saved = SaveDC(DC);
  // The clip rectangle is applied before the origin is shifted, because it is given in the
  // coordinates the device context had on entry.
  IntersectClipRect(DC, AClipRect.Left, AClipRect.Top, AClipRect.Right, AClipRect.Bottom);
  TPoint offset;
  group->ClientOffset(offset);
  POINT origin;
  GetWindowOrgEx(DC, &origin);
  SetWindowOrgEx(DC, origin.X + offset.X, origin.Y + offset.Y, nullptr);
  DrawBehindGroup(group, DC);
  // The skin's toolbar part covers the whole window of an expanded group, so the piece inside the
  // clip lines up with its frame. A collapsed group gets only what lies behind it here.
  if (!group->GetCollapsed())
    skin->DrawBackground(DC, TRect(0, 0, group->GetWidth(), group->GetHeight()), qzSkinPartToolbar,
                         group->GetViewState() == 0 ? qzSkinStateNormal : qzSkinStateHot);
  RestoreDC(DC, saved);
}

void TqzRibbonBarPainter::DrawButtonItem(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TqzBarItemControl* control = AParams->ItemControl;
  // Outside menus an item on a ribbon control first gets its parent's background under it, so the
  // inherited drawing starts from a fresh surface and not from the item's previous look.
  if (AParams->PaintKind != qzPaintMenu && dynamic_cast<TqzRibbonCustomBarControl*>(control->GetParent()))
    control->GetParent()->FillBackground(AParams->TargetCanvas->DCHandle(), R, false, clNone, nullptr);
  inherited::DrawButtonItem(AParams, R);
}

void TqzRibbonBarPainter::DrawSkinnedBarFrame(TCustomqzBarControl* ABarControl, HDC DC) {
  const int saved = SaveDC(DC);
  TPoint offset;
  ABarControl->ClientOffset(offset);
  // Keeps the background to the frame around the client area, which is painted separately. The
  // clip is restored before the inherited frame is drawn, and the caption buttons come last so
  // that they lie on top of it.
  ExcludeClipRect(DC, offset.X, offset.Y, offset.X + ABarControl->GetClientWidth(),
                  offset.Y + ABarControl->GetClientHeight());
  DrawBehindGroup(ABarControl, DC);
  RestoreDC(DC, saved);
  inherited::DrawSkinnedBarFrame(ABarControl, DC);
  if (auto* group = dynamic_cast<TqzRibbonGroupBarControl*>(ABarControl); group && !group->GetCollapsed())
    DrawCaptionButtons(group, DC);
}

// Each button's face, then its glyph centred in the glyph square (a plain mark without a glyph),
// clipped to the buttons' area.
void TqzRibbonBarPainter::DrawCaptionButtons(TqzRibbonGroupBarControl* AGroup, HDC DC) {
  TqzBarCaptionButtons* buttons = AGroup->GetBar()->GetCaptionButtons();
  TInterfacePtr<IqzSkin> skin = GetSkin();
  if (!skin || !buttons || buttons->GetCount() == 0) return;
  // Places the buttons before their bounds are read; the clip area and each button's rectangle
  // below depend on it.
  AGroup->PlaceCaptionButtons();
  const TRect area = buttons->GetBoundsRect();
  const int saved = SaveDC(DC);
  IntersectClipRect(DC, area.Left, area.Top, area.Right, area.Bottom);
  for (Integer i = 0; i < buttons->GetCount(); ++i) {
    TqzBarCaptionButton* button = buttons->GetButton(i);
    const TRect& r = button->GetBounds();
    skin->DrawBackground(DC, r, kCaptionButtonPart, button->GetState());
    const Integer side = RibbonCaptionGlyphSide(r.Width(), r.Height());
    const Integer left = r.Left + (r.Width() - side) / 2, top = r.Top + (r.Height() - side) / 2;
    TBitmap* glyph = button->GetGlyph();
    if (!glyph || glyph->GetEmpty()) {
      // The mark is one pixel right and down of the centred square: in a button 15 pixels wide
      // from 0, with a side of 9, the square starts at 3 and the mark covers 4..13.
      skin->DrawBackground(DC, TRect(left + 1, top + 1, left + side + 1, top + side + 1), kCaptionButtonMarkPart,
                           button->GetState());
      continue;
    }
    // Transparency is set on a copy, which leaves the button's own bitmap unchanged.
    TBitmap transparent;
    transparent.Assign(glyph);
    transparent.SetTransparent(true);
    TCanvas canvas;
    canvas.SetHandle(DC);
    // The glyph is centred by its own size and not scaled, so one larger than its button reaches
    // over the edges until the clip cuts it.
    canvas.Draw(r.Left + (r.Width() - glyph->GetWidth()) / 2, r.Top + (r.Height() - glyph->GetHeight()) / 2,
                &transparent);
    canvas.SetHandle(nullptr);
  }
  RestoreDC(DC, saved);
}

// The button over the client area; the glyph frame centred in the space above the caption (the
// toolbar's glyph in it, at most 16 pixels); the caption and a drop-down arrow below.
void TqzRibbonBarPainter::DrawCollapsedGroup(TCustomqzBarControl* ABarControl, TkvCanvas* ACanvas) {
  TInterfacePtr<IqzSkin> skin = GetSkin();
  // The cast is unchecked. DrawBarBackground comes here only with a control that AsCollapsedGroup
  // has accepted, and another caller has to give the same assurance.
  auto* toolbar = static_cast<TqzBarControl*>(ABarControl);
  if (!skin || !FRibbon) return;
  HDC dc = ACanvas->DCHandle();
  const TRect client = ABarControl->GetClientRect();
  // Indexed by the mark state: 0 is normal, 1 hot, and 2 or anything higher pressed.
  static constexpr Integer kStates[] = {qzSkinStateNormal, qzSkinStateHot, qzSkinStatePressed};
  // Selected by the keyboard the group looks highlighted; else the pressed mark shows pressed and
  // pointing at the group shows it hot.
  Integer state = kStates[std::min<Integer>(ABarControl->GetMarkState(), 2)];
  if (ABarControl->GetAccessibilityHelper()->IsCurrentSelection())
    state = qzSkinStateHighlighted;
  else if (state == qzSkinStateNormal && ABarControl->GetViewState() != 0)
    state = qzSkinStateHot;
  skin->DrawBackground(dc, client, kCollapsedGroupPart, state);
  TRect caption;
  GetCollapsedGroupCaptionBounds(client, caption);
  const TRect offsets = skin->GetContentOffsets(kCollapsedGroupPart);
  const Integer side = CollapsedGlyphFrameSize(ABarControl);
  const Integer areaTop = client.Top + offsets.Top + 3, areaBottom = caption.Top - 4;
  // Centres the frame between the skin's side offsets: a client width of 60 with no offsets and a
  // side of 20 puts it at 20..40. Vertically it is centred between 3 pixels below the top offset
  // and 4 above the caption.
  const Integer left = client.Left + offsets.Left + (client.Width() - offsets.Left - offsets.Right - side) / 2;
  const Integer top = areaTop + (areaBottom - areaTop - side) / 2;
  const TRect frame(left, top, left + side, top + side);
  skin->DrawBackground(dc, frame, kCollapsedGlyphFramePart, state);
  TBitmap* glyph = toolbar->GetBar()->GetGlyph();
  if (glyph && !glyph->GetEmpty()) {
    const TRect inner = skin->GetContentOffsets(kCollapsedGlyphFramePart);
    Integer w = glyph->GetWidth(), h = glyph->GetHeight();
    // Only a glyph over 16 pixels is scaled, by its larger side so that its proportions stay: 32
    // by 24 becomes 16 by 12. A smaller one keeps its size.
    if (w > kCollapsedGlyphSize || h > kCollapsedGlyphSize) {
      const Integer larger = std::max(w, h);
      w = w * kCollapsedGlyphSize / larger;
      h = h * kCollapsedGlyphSize / larger;
    }
    // The vertical centre allows for unequal top and bottom offsets in the frame: a frame from 0
    // to 26 with offsets of 2 and 6 has its centre at (0 + 2 + 26 - 6) / 2 = 11, not 13.
    const Integer cx = (frame.Left + frame.Right) / 2, cy = (frame.Top + inner.Top + frame.Bottom - inner.Bottom) / 2;
    DrawBarGlyph(dc, TRect(cx - w / 2, cy - h / 2, cx - w / 2 + w, cy - h / 2 + h), glyph, true);
  }
  // The caption and its arrow below, as a large drop-down button draws them.
  DrawItemCaption(CollapsedCaptionParams(ABarControl, ACanvas, state), caption, DT_SINGLELINE, 1);
  // Drops the borrowed canvas, as the parameter object lives on with the painter.
  FDrawParams->TargetCanvas = nullptr;
}
