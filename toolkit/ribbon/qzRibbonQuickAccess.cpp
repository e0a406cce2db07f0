// The quick access toolbar's site, painter and bar window.

#include "toolkit/ribbon/qzRibbonQuickAccess.h"
#include "toolkit/ribbon/qzRibbonQuickAccessPopup.h"

#include <algorithm>
#include <functional>

#include "toolkit/bars/qzBarDesignController.h"
#include "toolkit/bars/qzBarItemControlButtons.h"
#include "toolkit/bars/qzBarNavigation.h"
#include "toolkit/editors/kvContainer.h"
#include "toolkit/ribbon/qzRibbon.h"
#include "toolkit/ribbon/qzRibbonNavigation.h"
#include "toolkit/ribbon/qzRibbonQuickAccessGroupButton.h"
#include "user/Painting.h"
#include "user/Rects.h"
#include "user/WindowTree.h"

// Shows the quick access toolbar as a small window on the ribbon or in the form's caption, with
// the ribbon's own drawing as its background. The dock control holds that window and reports
// layout changes to the ribbon, using FLayingOut to keep the ribbon's answering calls from
// starting another round. The bar window measures itself in CalcSize, then PlaceControls sets the
// links in one row and records the last control shown and whether links were left out, which
// decides the mark's glyph. On a composition frame items are painted through DrawOverBlack so that
// their alpha reaches the glass.
TAVREN_CLASS_IMPL(TqzRibbonQuickAccessPainter)
TAVREN_CLASS_IMPL(TqzRibbonQuickAccessDockControl)
TAVREN_CLASS_IMPL(TqzRibbonQuickAccessBarControlDesignHelper)
TAVREN_CLASS_IMPL(TqzRibbonQuickAccessBarControlViewInfo)
TAVREN_CLASS_IMPL(TqzRibbonQuickAccessBarControl)

namespace {

// Draws into ABuffer over black, with ACanvas's font and R's top left at the buffer's origin, then
// copies R onto ACanvas whole. On glass black is the glass itself, and the copy carries the
// drawing's own alpha instead of blending it with whatever stood there before.
void DrawOverBlack(TBitmap* ABuffer, TkvCanvas* ACanvas, const TRect& R, const std::function<void(TkvCanvas*)>& ADraw) {
  ABuffer->SetPixelFormat(pf32bit);
  // The buffer grows but does not shrink, so one bitmap can serve items of different sizes without
  // being reallocated for each.
  ABuffer->SetSize(std::max(ABuffer->GetWidth(), R.Width()), std::max(ABuffer->GetHeight(), R.Height()));
  TkvCanvas buffer(ABuffer->GetCanvas());
  HDC DC = buffer.DCHandle();
  // A clip left from an earlier use of the bitmap would keep the black fill from covering the
  // whole area.
  SelectClipRgn(DC, nullptr);
  const TRect area(0, 0, R.Width(), R.Height());
  FillRect(DC, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  buffer.AssignFont(ACanvas->CurrentFont());
  // With R at (40, 2), what the callback draws at (40, 2) lands on pixel (0, 0), so callbacks keep
  // using window coordinates.
  buffer.WriteWindowOrg(R.TopLeft());
  // Puts the origin back even when ADraw throws. It is declared after the canvas, so it runs while
  // the canvas still exists.
  struct TOrigin {
    TkvCanvas& Canvas;
    ~TOrigin() { Canvas.WriteWindowOrg(TPoint(0, 0)); }
  } origin{buffer};
  ADraw(&buffer);
  // The source position is R's corner, not zero, because the buffer's origin is still shifted at
  // this point.
  BitBlt(ACanvas->DCHandle(), R.Left, R.Top, R.Width(), R.Height(), DC, R.Left, R.Top, SRCCOPY);
}

}  // namespace

// ---- Painter ---------------------------------------------------------------------------------

void TqzRibbonQuickAccessPainter::DrawRibbonBehind(TCustomqzBarControl* ABarControl, HDC DC) {
  TqzCustomRibbon* ribbon = GetRibbon();
  // Both windows need handles, as the mapping below is between the two.
  if (!ribbon || !ribbon->HandleAllocated() || !ABarControl->HandleAllocated()) return;
  const int saved = SaveDC(DC);
  // The clip is set while the DC is still in the toolbar window's coordinates; after the origin
  // moves, the same numbers would mean ribbon positions.
  IntersectClipRect(DC, 0, 0, ABarControl->GetClientWidth(), ABarControl->GetClientHeight());
  // The drawing is the ribbon's, in its coordinates.
  POINT origin{0, 0};
  MapWindowPoints(ABarControl->GetHandle(), ribbon->GetHandle(), &origin, 1);
  // For a window standing at (50, 3) in the ribbon, the ribbon's point (50, 3) now falls on the
  // window's top left corner.
  OffsetWindowOrgEx(DC, origin.X, origin.Y, nullptr);
  TqzRibbonViewInfo* viewInfo = ribbon->GetViewInfo();
  TCanvas canvas;
  canvas.SetHandle(DC);
  if (viewInfo->IsQuickAccessToolbarInCaption(false) && ribbon->GetFormCaptionHelper()) {
    // Glass shows through where the window is black.
    if (viewInfo->GetUseCompositionFrame()) {
      const TRect bounds = viewInfo->GetQuickAccessToolbarBounds();
      FillRect(DC, &bounds, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    // In the caption the background is the form's caption strip, so the caption helper draws it
    // and the clip cuts out this window's share.
    ribbon->GetFormCaptionHelper()->DrawCaptionArea(&canvas);
  } else {
    ribbon->GetPainter()->DrawQuickAccessToolbar(&canvas, viewInfo->GetQuickAccessToolbarBounds(), true);
  }
  // The canvas lets go of the borrowed DC before its clip and origin are restored.
  canvas.SetHandle(nullptr);
  RestoreDC(DC, saved);
}

void TqzRibbonQuickAccessPainter::DrawBarBackground(TCustomqzBarControl* ABarControl, TkvCanvas* ACanvas) {
  DrawRibbonBehind(ABarControl, ACanvas->DCHandle());
}

// The colour and brush are ignored: the background is the ribbon's picture, and AClipRect merely
// limits how much of it is repainted.
void TqzRibbonQuickAccessPainter::FillToolbarBackground(TCustomqzBarControl* ABarControl, HDC DC, TColor, HBRUSH,
                                                        const TRect&, const TRect& AClipRect) {
  const int saved = SaveDC(DC);
  IntersectClipRect(DC, AClipRect.Left, AClipRect.Top, AClipRect.Right, AClipRect.Bottom);
  DrawRibbonBehind(ABarControl, DC);
  RestoreDC(DC, saved);
}

void TqzRibbonQuickAccessPainter::DrawMarkBackground(TCustomqzBarControl* ABarControl, HDC DC, HBRUSH,
                                                     const TRect& R) {
  // The window keeps the mark out of its background: the mark stands on the ribbon's.
  FillToolbarBackground(ABarControl, DC, clNone, nullptr, R, R);
  TqzCustomRibbonSkin* scheme = GetRibbon() ? GetRibbon()->GetColorScheme() : nullptr;
  const Byte state = ABarControl->GetMarkState();
  // Mark state 0 leaves the bare ribbon background; state 1 becomes the scheme's button state 3,
  // and any other becomes 4.
  if (scheme && state != 0) scheme->DrawSmallButton(DC, R, state == 1 ? 3 : 4);
}

void TqzRibbonQuickAccessPainter::DrawMarkGlyphs(TCustomqzBarControl* ABarControl, HDC DC, const TRect& R) {
  TqzCustomRibbonSkin* scheme = GetRibbon() ? GetRibbon()->GetColorScheme() : nullptr;
  if (!scheme) return;
  auto* toolbar = dynamic_cast<TqzBarControl*>(ABarControl);
  // PlaceControls sets this flag when the row ran out of room, and the mark then shows that there
  // are more buttons.
  if (toolbar && toolbar->GetLinksHidden())
    scheme->DrawQuickAccessMarkMore(DC, R, ABarControl->GetMarkState());
  else
    scheme->DrawQuickAccessMark(DC, R, ABarControl->GetMarkState());
}

void TqzRibbonQuickAccessPainter::GetMarkRect(TCustomqzBarControl* ABarControl, TRect& R) {
  R = ABarControl->GetClientRect();
  // The right edge stays at the window's, and a positive indent narrows the mark: with a right
  // edge of 200, an indent of 3 and a size of 13, it starts at 190.
  R.Left = R.Right + MarkIndent() - MarkSize(ABarControl);
}

void TqzRibbonQuickAccessPainter::ComboDrawDropButton(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  auto* window = dynamic_cast<TqzRibbonQuickAccessBarControl*>(AParams->ItemControl->GetParent());
  if (!window || !window->PaintsOnGlass() || IsRectEmpty(&R)) {
    inherited::ComboDrawDropButton(AParams, R);
    return;
  }
  // The parameters belong to the caller, so their canvas is restored on leaving, whether or not
  // the drawing throws.
  struct TTarget {
    TqzBarItemControlDrawParams* Params;
    TkvCanvas* Canvas;
    ~TTarget() { Params->TargetCanvas = Canvas; }
  } target{AParams, AParams->TargetCanvas};
  TBitmap buffer;
  DrawOverBlack(&buffer, target.Canvas, R, [&](TkvCanvas* ACanvas) {
    // The inherited drawing takes its target from the parameters, so they have to point at the
    // buffer while it runs.
    AParams->TargetCanvas = ACanvas;
    inherited::ComboDrawDropButton(AParams, R);
  });
}

void TqzRibbonQuickAccessPainter::DrawGroupButton(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TqzCustomRibbon* ribbon = GetRibbon();
  auto* params = dynamic_cast<TqzBarButtonLikeControlDrawParams*>(AParams);
  if (!ribbon || !params) return;
  HDC DC = AParams->TargetCanvas->DCHandle();
  constexpr Integer kBorderButtonPart = 520;
  ribbon->DrawBackground(DC, R, kBorderButtonPart, SkinButtonState(params, 0));
  // The offsets come from the same skin part as the background, which keeps the glyph inside the
  // border just drawn.
  const TRect offsets = ribbon->GetContentOffsets(kBorderButtonPart);
  const TRect inner(R.Left + offsets.Left, R.Top + offsets.Top, R.Right - offsets.Right, R.Bottom - offsets.Bottom);
  // The glyph keeps its small size, centred.
  const Integer side = std::min<Integer>({16, inner.Width(), inner.Height()});
  if (side <= 0) return;
  const Integer x = inner.Left + (inner.Width() - side) / 2, y = inner.Top + (inner.Height() - side) / 2;
  DrawGlyphImage(AParams, DC, TRect(x, y, x + side, y + side), TRect(), nullptr);
}

Integer TqzRibbonQuickAccessPainter::MarkWidth() {
  // Half the row height plus one, made odd by setting the lowest bit: a row of 22 gives 12, then
  // 13, and a row of 24 gives 13 as it is.
  return GetRibbon() ? ((GetRibbon()->GroupRowHeight() + 2) / 2) | 1 : 0;
}

Integer TqzRibbonQuickAccessPainter::MarkIndent() {
  TqzCustomRibbon* ribbon = GetRibbon();
  TqzCustomRibbonSkin* scheme = ribbon ? ribbon->GetColorScheme() : nullptr;
  if (!scheme) return 0;
  // The offset depends on whether the application button is shown and on whether the toolbar
  // stands below the ribbon, so it can change without a change of skin.
  return scheme->QuickAccessMarkOffset(ribbon->GetViewInfo()->IsApplicationButtonShown(false),
                                       ribbon->GetQuickAccessToolbar()->GetPosition() == qtpBelowRibbon);
}

// ---- Site ------------------------------------------------------------------------------------

namespace {
TqzBarControl* NewQuickAccessBarControl(TComponent* AOwner, TqzBar* ABar) {
  return new TqzRibbonQuickAccessBarControl(AOwner, ABar);
}
}  // namespace

TqzRibbonQuickAccessDockControl::TqzRibbonQuickAccessDockControl(TqzCustomRibbon* ARibbon)
    : TqzCustomRibbonDockControl(nullptr), FRibbon(ARibbon),
      FPainter(std::make_unique<TqzRibbonQuickAccessPainter>(ARibbon)) {
  // The strip takes no bars by docking, and it stays hidden until the bar window's CreateWnd shows
  // it.
  SetAllowDocking(false);
  SetVisible(false);
  SetParent(ARibbon);
}

TqzRibbonQuickAccessDockControl::~TqzRibbonQuickAccessDockControl() = default;

TqzBarControlFactory TqzRibbonQuickAccessDockControl::BarControlClass() {
  return {TqzRibbonQuickAccessBarControl::ClassInfo(), &NewQuickAccessBarControl};
}

void TqzRibbonQuickAccessDockControl::ArrangeRows() {
  // Changed makes the ribbon lay itself out, which can lead back here; the flag sends the nested
  // call straight to the inherited arrangement instead of notifying again.
  if (!FLayingOut) {
    TqzBarFlagScope layingOut(FLayingOut);
    FRibbon->Changed();
  }
  inherited::ArrangeRows();
}

void TqzRibbonQuickAccessDockControl::VisibleChanged() {
  // Changes made by Place are the ribbon's own and need no report. Nothing is reported either
  // before the strip has a window, or while the ribbon is being destroyed or is locked.
  if (!FLayingOut && HandleAllocated() && !FRibbon->GetComponentState().Contains(csDestroying) && !FRibbon->IsLocked())
    FRibbon->Changed();
}

void TqzRibbonQuickAccessDockControl::PrepareWindows() {
  TqzBarFlagScope layingOut(FLayingOut);
  HandleNeeded();
  TqzBar* toolbar = FRibbon->GetQuickAccessToolbar()->GetToolbar();
  // The strip's handle is made first, then the toolbar's, and the latter just when the toolbar is
  // docked in this strip.
  if (toolbar && toolbar->GetBarControl() && toolbar->GetDockControl() == this) toolbar->GetBarControl()->HandleNeeded();
}

void TqzRibbonQuickAccessDockControl::Place(bool AShown, const TRect& ABounds) {
  // Held for the whole method, so that showing or moving the strip does not call Changed from
  // within the ribbon's layout.
  TqzBarFlagScope layingOut(FLayingOut);
  SetVisible(AShown);
  // A hidden strip keeps its place without moving the window.
  if (AShown)
    SetBoundsRect(ABounds);
  else
    UpdateBoundsRect(ABounds);
}

// ---- Design helper ---------------------------------------------------------------------------

void TqzRibbonQuickAccessBarControlDesignHelper::GetEditors(TqzBarControlEditorList& AEditors) {
  inherited::GetEditors(AEditors);
  AEditors.push_back(BarControlEditorClassOf<TqzAddGroupButtonEditor>());
}

// ---- Bar window ------------------------------------------------------------------------------

bool TqzRibbonQuickAccessBarControlViewInfo::StopsAfter(TqzBarItemControl* AControl) {
  // The answer rests on the last PlaceControls, which resets and records this control; the cast
  // requires a quick access bar window as the view info's owner.
  return AControl == static_cast<TqzRibbonQuickAccessBarControl*>(GetBarControl())->FLastVisibleControl;
}

TqzRibbonQuickAccessBarControl::TqzRibbonQuickAccessBarControl(TComponent* AOwner, TqzBar* ABar)
    : TqzRibbonCustomBarControl(AOwner, ABar) {
  SetDoubleBuffered(true);
}

TqzRibbonQuickAccessBarControl::TqzRibbonQuickAccessBarControl(TCustomqzBarControl* AOpener, TqzBar* ASourceBar,
                                                               TqzChildBar)
    : TqzRibbonCustomBarControl(AOpener, ASourceBar, TqzChildBar{}) {
  SetDoubleBuffered(true);
}

TqzQuickControlFactory TqzRibbonQuickAccessBarControl::QuickControlClass() { return &NewQuickAccessPopupBarControl; }

TqzRibbonQuickAccessBarControl::~TqzRibbonQuickAccessBarControl() {
  TqzRibbonQuickAccessDockControl* dock = QuickAccessDockControl();
  // Undoes the showing done in CreateWnd, so no empty strip remains. A strip already being
  // destroyed is left alone.
  if (dock && !dock->GetComponentState().Contains(csDestroying)) dock->SetVisible(false);
}

TqzRibbonQuickAccessDockControl* TqzRibbonQuickAccessBarControl::QuickAccessDockControl() const {
  // Null when the window is not docked in a quick access strip. Ribbon, Painter and the sizing
  // code each handle that case, and new callers must too.
  return dynamic_cast<TqzRibbonQuickAccessDockControl*>(GetDockControl());
}

TqzCustomRibbon* TqzRibbonQuickAccessBarControl::Ribbon() {
  TqzRibbonQuickAccessDockControl* dock = QuickAccessDockControl();
  return dock ? dock->GetRibbon() : nullptr;
}

TqzBarPainter* TqzRibbonQuickAccessBarControl::Painter() {
  TqzRibbonQuickAccessDockControl* dock = QuickAccessDockControl();
  return dock ? dock->GetPainter() : inherited::Painter();
}

bool TqzRibbonQuickAccessBarControl::ShowsMark() {
  TqzCustomRibbon* ribbon = Ribbon();
  // The mark opens the popup menu, so it is left out when that menu would be empty; MarkSize is
  // then 0 and the links get the full width.
  return ribbon && !ribbon->GetPopupMenuItems().Empty();
}

Integer TqzRibbonQuickAccessBarControl::MarkSize() { return ShowsMark() ? Painter()->MarkSize(this) : 0; }

bool TqzRibbonQuickAccessBarControl::PaintsOnGlass() {
  TqzCustomRibbon* ribbon = Ribbon();
  return ribbon && ribbon->GetViewInfo()->GetUseCompositionFrame();
}

void TqzRibbonQuickAccessBarControl::DrawItemControl(TqzBarItemControl* AControl, TkvCanvas* ACanvas, const TRect& R) {
  const TRect bounds = AControl->GetViewInfo()->GetBounds();
  // Off glass, or for an item without an area, there is no alpha to preserve and the inherited
  // drawing goes straight to the canvas.
  if (!PaintsOnGlass() || IsRectEmpty(&bounds)) {
    inherited::DrawItemControl(AControl, ACanvas, R);
    return;
  }
  // Kept for later items and paints.
  if (!FItemBuffer) FItemBuffer = std::make_unique<TBitmap>();
  // A window the control hosts shows itself: the copy leaves its place alone.
  ACanvas->PushClip();
  // The pushed clip must be popped on both ways out, or the excluded place would stay cut from
  // later drawing on this canvas.
  try {
    TRect hosted;
    if (AControl->GetExcludeRect(hosted)) ACanvas->ClipOutRect(hosted);
    DrawOverBlack(FItemBuffer.get(), ACanvas, bounds,
                  [&](TkvCanvas* ABuffer) { inherited::DrawItemControl(AControl, ABuffer, R); });
  } catch (...) {
    ACanvas->PopClip();
    throw;
  }
  ACanvas->PopClip();
}

bool TqzRibbonQuickAccessBarControl::RefreshesEdits() {
  TqzCustomRibbon* ribbon = Ribbon();
  if (!ribbon) return false;
  TqzRibbonViewInfo* viewInfo = ribbon->GetViewInfo();
  // Narrower than PaintsOnGlass, which does not ask where the toolbar stands: this also requires
  // it to be in the caption.
  return viewInfo->IsQuickAccessToolbarInCaption(false) && viewInfo->GetUseCompositionFrame();
}

Integer TqzRibbonQuickAccessBarControl::ControlViewLevel(TqzBarItemControl* AControl) {
  // Items take their most compact view whatever their own setting, to keep the row short.
  return AControl->GetViewInfo()->GetMostCompactLevel();
}

TClassOf<TqzBarAccessibilityHelper> TqzRibbonQuickAccessBarControl::GetAccessibilityHelperClass() {
  return TqzRibbonQuickAccessBarControlAccessibilityHelper::ClassInfo();
}

TClassOf<TqzBarAccessibilityHelper> TqzRibbonQuickAccessBarControl::MarkAccessibilityHelperClass() {
  return TqzRibbonQuickAccessBarControlMarkAccessibilityHelper::ClassInfo();
}

void TqzRibbonQuickAccessBarControl::ShowContextPopup(TqzBarItemControl* AControl) {
  TqzCustomRibbon* ribbon = Ribbon();
  // While customizing, or outside a ribbon, the ribbon's own commands do not apply and the
  // ordinary popup is shown.
  if (IsCustomizing() || !ribbon) {
    inherited::ShowContextPopup(AControl);
    return;
  }
  TqzBarItemLink* link = AControl ? AControl->GetLink() : nullptr;
  TqzRibbonPopupMenuItems items = ContextMenuItems();
  // The add or remove command acts on one link, so a click beside the items drops it.
  if (!link) items.Exclude(rpmiQATAddRemoveItem);
  DesignControllerInstance()->ShowCustomizingPopup(
      GetControlBarManager(), ribbon->GetGroupsPainter(), link, this,
      [this, ribbon, items](TqzBarItemLinks* ALinks) { ribbon->AddContextItems(ALinks, items, this); });
}

void TqzRibbonQuickAccessBarControl::CreateWnd() {
  // Rebuilt with each window handle, so a recreated window takes its glyph from the current
  // scheme; without a scheme there is none.
  FMarkGlyph.reset();
  if (Ribbon() && Ribbon()->GetColorScheme()) {
    FMarkGlyph = std::make_unique<TBitmap>();
    FMarkGlyph->SetSize(16, 16);
    DrawMarkGlyph(FMarkGlyph.get());
  }
  // CalcSize answers zero while this is set, so the size is not worked out from a half-made
  // window. Both ways out must clear it, or the toolbar would keep a size of zero.
  FCreatingWindow = true;
  try {
    inherited::CreateWnd();
  } catch (...) {
    FCreatingWindow = false;
    throw;
  }
  FCreatingWindow = false;
  // Done after the window exists, so a failed creation does not show the strip.
  if (TqzRibbonQuickAccessDockControl* dock = QuickAccessDockControl()) dock->SetVisible(true);
}

void TqzRibbonQuickAccessBarControl::DrawMarkGlyph(TBitmap* AGlyph) {
  TCanvas* canvas = AGlyph->GetCanvas();
  const TRect r(0, 0, AGlyph->GetWidth(), AGlyph->GetHeight());
  // The scheme draws the mark over a known black ground rather than over whatever the new bitmap
  // holds.
  canvas->GetBrush()->SetColor(clBlack);
  canvas->FillRect(r);
  if (TqzCustomRibbonSkin* scheme = Ribbon() ? Ribbon()->GetColorScheme() : nullptr)
    scheme->DrawQuickAccessMark(canvas->GetHandle(), r, 0);
}

void TqzRibbonQuickAccessBarControl::WndProc(TMessage& Message) {
  TqzCustomRibbon* ribbon = Message.Msg == WM_PAINT ? Ribbon() : nullptr;
  if (ribbon && ribbon->GetComponentState().Contains(csDestroying)) {
    // Marks the window as painted without drawing from a ribbon that is being taken down;
    // otherwise Windows would keep sending the message.
    ValidateRect(GetHandle(), nullptr);
    return;
  }
  // A non-zero WParam carries a DC to paint into, and such a message goes on to the inherited
  // handling. Without one, painting on glass takes the buffered way.
  if (Message.Msg == WM_PAINT && !Message.WParam && PaintsOnGlass()) {
    PaintBufferedOnPaint(GetHandle(), false);
    return;
  }
  if (Message.Msg == WM_PRINTCLIENT) {
    // Printing becomes a paint into the given DC, which passes the glass branch because WParam is
    // set. Requests that leave out the client area draw nothing.
    if (Message.LParam & PRF_CLIENT) Perform(WM_PAINT, Message.WParam, 0);
    return;
  }
  inherited::WndProc(Message);
}

Integer TqzRibbonQuickAccessBarControl::CalcRowExtent(TqzBarDockingStyle AStyle) {
  TqzCustomRibbon* ribbon = Ribbon();
  const Integer row = ribbon ? ribbon->GroupRowHeight() : 0;
  // Before the window is visible the ribbon's group row height stands alone; afterwards it is the
  // minimum, so contents of 20 in a row of 22 still give 22.
  if (!HandleAllocated() || !IsWindowVisible(GetHandle())) return row;
  return std::max(inherited::CalcRowExtent(AStyle), row);
}

void TqzRibbonQuickAccessBarControl::PlaceControls() {
  TqzBarItemLinks* links = GetItemLinks();
  FLastVisibleControl = nullptr;
  // Both results of the previous pass are cleared first, as the loop reads this flag to know that
  // the row is already full.
  SetLinksHidden(false);
  if (!links) return;
  TRect margins;
  GetMargins(margins);
  const TRect client = GetClientRect();
  Integer x = margins.Left;
  TqzBarItemLink* lastFitting = nullptr;
  for (Integer i = 0; i < links->GetVisibleLinkCount(); ++i) {
    TqzBarItemLink* link = links->GetVisibleLink(i);
    // Once one link fails to fit, those after it are left out too, even narrower ones, so the
    // order has no gaps. The loop still runs on to hide the windows they host.
    if (GetLinksHidden()) {
      HideHostedWindowOf(link);
      continue;
    }
    if (!link->GetControl()) link->CreateControl();
    TqzBarItemControl* control = link->GetControl();
    if (!control) continue;
    const Integer width = control->CalcWidth();
    // With a client width of 200 and a mark of 13 the links may reach 187: at x 170 an item 17
    // wide fits exactly, and one 20 wide closes the row.
    if (client.Width() - MarkSize() < x + width) {
      SetLinksHidden(true);
      HideHostedWindowOf(link);
      continue;
    }
    const TRect r(x, margins.Top, x + width, client.Height() - margins.Bottom);
    link->SetItemRect(r);
    // The row height is the full client height, while the item's rectangle leaves out the top and
    // bottom margins.
    link->SetRowHeight(client.Height());
    x = r.Right;
    lastFitting = link;
  }
  // Not even the first link fits: it still closes the row.
  if (!lastFitting && links->GetVisibleLinkCount() > 0) lastFitting = links->GetVisibleLink(0);
  FLastVisibleControl = lastFitting ? lastFitting->GetControl() : nullptr;
}

void TqzRibbonQuickAccessBarControl::CalcSize(TqzBarDockingStyle AStyle, Integer ALimit, TSize& ASize) {
  ASize = TSize(0, 0);
  // A window that shows nowhere (and no popup owning its bar) takes no room.
  if ((!GetShowing() && !OwnsBar()) || FCreatingWindow) return;
  // The mark's width is counted first, so the links share what is left of ALimit.
  ASize = TSize(MarkSize(), CalcRowExtent(AStyle));
  TqzBarItemLinks* links = GetItemLinks();
  bool anyFits = false;
  for (Integer i = 0; links && i < links->GetVisibleLinkCount(); ++i) {
    TqzBarItemLink* link = links->GetVisibleLink(i);
    if (!link->GetControl()) link->CreateControl();
    TqzBarItemControl* control = link->GetControl();
    if (!control) continue;
    const Integer width = control->CalcWidth();
    // Stops at the first link too wide, as PlaceControls does. With a limit of 100, a mark of 13
    // and three items of 30, the width goes 43, 73, and the third would make 103, so it stays 73.
    if (ASize.cx + width > ALimit) break;
    ASize.cx += width;
    ASize.cy = std::max(ASize.cy, control->CalcHeight());
    anyFits = true;
  }
  // A mark standing alone gives up its indent: with a size of 13 and an indent of 3 the width is
  // 10, and GetMarkRect then starts the mark at 10 + 3 - 13 = 0, margins aside.
  if (ShowsMark() && !anyFits) ASize.cx -= QuickAccessDockControl() ? QuickAccessDockControl()->GetPainter()->MarkIndent() : 0;
  TRect margins;
  GetMargins(margins);
  // ALimit bounds the mark and items without the margins. PlaceControls starts at the left margin,
  // so a width of 73 with margins of 2 and 2 gives 77, and its items end at 62, within 77 - 13 =
  // 64.
  ASize.cx += margins.Left + margins.Right;
  ASize.cy += margins.Top + margins.Bottom;
}
