// The ribbon's bar windows: the common ribbon toolbar window and the group window with its
// layout through the group layout calculator.

#include "toolkit/ribbon/qzRibbonGroupBar.h"

#include <algorithm>
#include <cmath>

#include "toolkit/bars/qzBarDropDownState.h"
#include "toolkit/bars/qzBarNavigation.h"
#include "toolkit/bars/qzBarToolbars.h"
#include "toolkit/ribbon/qzRibbon.h"
#include "toolkit/ribbon/qzRibbonGroupLayoutCalculator.h"
#include "toolkit/ribbon/qzRibbonGroupsDock.h"
#include "toolkit/ribbon/qzRibbonNavigation.h"
#include "toolkit/ribbon/qzRibbonTabGroupsPopup.h"
#include "gdi/Regions.h"
#include "user/Rects.h"

// Lays out, paints and handles the mouse for the windows of a ribbon's groups, and shows a
// collapsed group whole in a popup. A layout pass runs RebuildItems, optional reduction steps,
// CalculateLayout and FinishLayout, in that order; the calculator made by the first is dropped by
// the last. What remains are rectangles keyed by link, which PlaceControls and CalcSeparatorRect
// answer from afterwards. A docked group finds its ribbon through its dock and a popup through its
// opener, so a window that has left either has no ribbon, and the methods fall back or do nothing.
// Hot looks are painted into bitmaps and handed to the ribbon's fader.
TAVREN_CLASS_IMPL(TqzRibbonGroupBarControlDesignHelper)
TAVREN_CLASS_IMPL(TqzRibbonCustomBarControl)
TAVREN_CLASS_IMPL(TqzRibbonGroupBarControlViewInfo)
TAVREN_CLASS_IMPL(TqzRibbonGroupBarControl)
TAVREN_CLASS_IMPL(TqzRibbonCollapsedGroupPopupBarControl)

// ---- Ribbon bar window -----------------------------------------------------------------------

TqzRibbonCustomBarControl::TqzRibbonCustomBarControl(TComponent* AOwner, TqzBar* ABar) : TqzBarControl(AOwner, ABar) {
  // Without csDoubleClicks the second of two quick clicks arrives as an ordinary press, so fast
  // clicking on an item counts every time. The designer keeps its double clicks.
  if (!IsDesigning()) {
    TControlStyle style = GetControlStyle();
    style.Exclude(csDoubleClicks);
    SetControlStyle(style);
  }
}

TqzRibbonCustomBarControl::TqzRibbonCustomBarControl(TCustomqzBarControl* AOpener, TqzBar* ASourceBar, TqzChildBar)
    : TqzBarControl(AOpener, ASourceBar, TqzChildBar{}) {}

TFont* TqzRibbonCustomBarControl::GetBarFont() {
  TqzCustomRibbon* ribbon = Ribbon();
  return ribbon ? ribbon->GetFonts()->GetGroupFont() : inherited::GetBarFont();
}

TFont* TqzRibbonCustomBarControl::GetEditFont() {
  TqzCustomRibbon* ribbon = Ribbon();
  return ribbon ? ribbon->GetFonts()->GetGroupFont() : inherited::GetEditFont();
}

void TqzRibbonCustomBarControl::CreateWnd() {
  // The font is taken anew at each window creation, so a recreated window picks up the group font
  // the ribbon has by then.
  GetFont()->Assign(GetBarFont());
  inherited::CreateWnd();
}

TqzBarPainter* TqzRibbonCustomBarControl::Painter() {
  TqzCustomRibbon* ribbon = Ribbon();
  return ribbon ? ribbon->GetGroupsPainter() : inherited::Painter();
}

TqzFader* TqzRibbonCustomBarControl::RibbonFader() {
  TqzCustomRibbon* ribbon = Ribbon();
  return ribbon ? ribbon->GetFader() : nullptr;
}

bool TqzRibbonCustomBarControl::IsMouseBlocked(bool ACheckMoved) {
  return inherited::IsMouseBlocked(ACheckMoved) || IsOtherPopupOpen(this, true);
}

// A ribbon's bar window is never moved, nor switched between docked and floating, by the mouse:
// its frame answers as client area, and the mouse handling that follows finds no caption there.
void TqzRibbonCustomBarControl::WndProc(TMessage& Message) {
  // The base goes first, because the lines below correct both the result and the hit code it
  // leaves behind.
  inherited::WndProc(Message);
  if (Message.Msg != WM_NCHITTEST) return;
  // The caption is checked apart from the result: the stored code can say caption although the
  // message already answers client area, and later mouse handling reads the stored code.
  if (Message.Result != HTCLIENT || GetLastHitCode() == qzHitCaption) SetLastHitCode(HTCLIENT);
  Message.Result = HTCLIENT;
}

// ---- Layout site -----------------------------------------------------------------------------

namespace {

// One group as the calculator sees it, made anew for each calculator call.
class TqzRibbonGroupBarControlViewInfoHelper : public TInterfacedObject, public IqzRibbonGroupLayoutSite {
 public:
  // The site keeps no layout data of its own. Each call reads or writes the view info's lists
  // directly, so a site made for one calculator call sees what the previous one left, and it is
  // freed with its last reference.
  explicit TqzRibbonGroupBarControlViewInfoHelper(TqzRibbonGroupBarControlViewInfo* AViewInfo)
      : FViewInfo(AViewInfo) {}
  void AddSeparator(const TqzRibbonGroupSeparatorInfo& AInfo) override { FViewInfo->LayoutSeparators().push_back(AInfo); }
  void ClearSeparators() override { FViewInfo->LayoutSeparators().clear(); }
  TSize GetContentSize() override { return FViewInfo->GetContentSize(); }
  Integer ItemCount() override { return FViewInfo->LayoutItemCount(); }
  TInterfacePtr<IqzBarItemControlViewInfo> GetItem(Integer AIndex) override { return FViewInfo->LayoutItem(AIndex); }
  // The group never needs to be narrower than its caption; without a ribbon there is no such
  // floor.
  Integer GetMinWidth() override {
    TqzRibbonGroupBarControl* window = FViewInfo->GetGroupBarControl();
    TqzCustomRibbon* ribbon = window->Ribbon();
    return ribbon ? ribbon->GetGroupsPainter()->GetGroupCaptionWidth(window) : 0;
  }
  TqzRibbonGroupIndents GetIndents() override {
    TqzCustomRibbon* ribbon = FViewInfo->GetGroupBarControl()->Ribbon();
    return TqzRibbonGroupIndents{ribbon ? ribbon->GetPartOffset(qzSkinPartGroupedButton) : 0, 2, 2};
  }
  Integer SeparatorCount() override { return static_cast<Integer>(FViewInfo->LayoutSeparators().size()); }
  // The index is not checked here or in SetSeparator: it must lie below SeparatorCount.
  TqzRibbonGroupSeparatorInfo GetSeparator(Integer AIndex) override { return FViewInfo->LayoutSeparators()[AIndex]; }
  void SetContentSize(const TSize& ASize) override { FViewInfo->SetContentSize(ASize); }
  void SetSeparator(Integer AIndex, const TqzRibbonGroupSeparatorInfo& AInfo) override {
    FViewInfo->LayoutSeparators()[AIndex] = AInfo;
  }

 private:
  TqzRibbonGroupBarControlViewInfo* FViewInfo;
};

}  // namespace

// ---- Group view info -------------------------------------------------------------------------

TqzRibbonGroupBarControlViewInfo::~TqzRibbonGroupBarControlViewInfo() = default;

// The cast is unchecked, so this view info may belong to nothing but a group window.
TqzRibbonGroupBarControl* TqzRibbonGroupBarControlViewInfo::GetGroupBarControl() const {
  return static_cast<TqzRibbonGroupBarControl*>(GetBarControl());
}

// Meaningful after CalculateLayout, which sets the non-content part on every call and has the
// content part worked out or sets it itself.
TSize TqzRibbonGroupBarControlViewInfo::GetTotalSize() const {
  return TSize(FContentSize.cx + FNonContentSize.cx, FContentSize.cy + FNonContentSize.cy);
}

TInterfacePtr<IqzRibbonGroupLayoutSite> TqzRibbonGroupBarControlViewInfo::NewSite() {
  return TInterfacePtr<IqzRibbonGroupLayoutSite>(new TqzRibbonGroupBarControlViewInfoHelper(this));
}

// Starts a layout pass: collects the view infos of the visible items and gives them to a new
// calculator. The group starts expanded again, so whoever runs the pass must decide anew whether
// to collapse it.
void TqzRibbonGroupBarControlViewInfo::RebuildItems() {
  Clear();
  FCollapsed = false;
  FLayoutItems.clear();
  FLayoutSeparators.clear();
  TqzBarItemLinks* links = GetBarControl()->GetItemLinks();
  // A first link without a control is taken to mean that the controls are not created yet, and the
  // list stays empty. That is why PopupSize calls CreateControls before it comes here.
  if (links && links->GetVisibleLinkCount() > 0 && links->GetVisibleLink(0)->GetControl()) {
    for (Integer i = 0; i < links->GetVisibleLinkCount(); ++i) {
      TqzBarItemControl* control = links->GetVisibleLink(i)->GetControl();
      // A later link without a control is skipped, so positions in FLayoutItems need not match
      // those of the visible links.
      if (!control) continue;
      control->SetIsLastInMenu(false);
      FLayoutItems.push_back(control->GetViewInfo());
    }
    // The mark is cleared on each item above and set here once, so an item that was last in an
    // earlier pass does not keep it.
    if (!FLayoutItems.empty()) FLayoutItems.back()->GetControl()->SetIsLastInMenu(true);
  }
  CreateLayoutCalculator(FLayoutCalculator);
  FLayoutCalculator->PrepareItems(NewSite().Get());
}

void TqzRibbonGroupBarControlViewInfo::CreateLayoutCalculator(TInterfacePtr<IqzRibbonGroupLayoutCalculator>& ACalculator) {
  TqzCustomRibbon* ribbon = GetGroupBarControl()->Ribbon();
  // The row height is fixed in the calculator when it is made; a change of the ribbon's row height
  // takes effect with the next RebuildItems.
  FRowHeight = ribbon ? ribbon->GroupRowHeight() : 22;
  ACalculator = TInterfacePtr<IqzRibbonGroupLayoutCalculator>(new TqzRibbonGroupLayoutCalculator(FRowHeight, 3));
}

void TqzRibbonGroupBarControlViewInfo::CalculateKeyTipBaseLines() {
  TqzRibbonGroupBarControl* window = GetGroupBarControl();
  TqzCustomRibbon* ribbon = window->Ribbon();
  // The lines come from the window's real size and the ribbon's caption strip, so without a ribbon
  // or a visible window there is nothing to compute, and the caller gets an exception instead of a
  // wrong place.
  if (!ribbon || !window->HandleAllocated() || !IsWindowVisible(window->GetHandle())) throw Exception(String());
  TPoint client;
  window->ClientOffset(client);
  const TRect bounds(0, 0, window->GetWidth(), window->GetHeight());
  const Integer top = client.Y;
  const Integer caption = ribbon->GetCaptionRect(bounds, qzSkinPartToolbar).Top;
  // The rows sit at the client top, halfway down and at the caption strip: a client top of 4 and a
  // caption top of 70 give 4, 37 and 70, counted from the window's top edge.
  FKeyTipBaseLines.RowBaseLines = {top, (top + caption) / 2, caption};
  // The ribbon's margin below the groups.
  FKeyTipBaseLines.BottomBaseLine = bounds.Bottom - 2;
  FKeyTipBaseLines.Calculated = true;
}

Integer TqzRibbonGroupBarControlViewInfo::KeyTipBaseLine(Integer ARow) {
  // Rows 0 to 2 are the item rows and 3 is the line at the bottom edge; other values throw, since
  // they would index past the three row lines.
  if (ARow < 0 || ARow > 3 || !GetGroupBarControl()->HandleAllocated()) throw Exception(String());
  if (!FKeyTipBaseLines.Calculated) CalculateKeyTipBaseLines();
  RECT window;
  GetWindowRect(GetGroupBarControl()->GetHandle(), &window);
  // The stored lines are relative to the window, so moving it does not spoil them. A line at 37 in
  // a window whose top is at screen row 150 answers 187.
  return window.Top + (ARow == 3 ? FKeyTipBaseLines.BottomBaseLine : FKeyTipBaseLines.RowBaseLines[ARow]);
}

// Turns the current view levels into sizes and item bounds. It can run again after further
// reduction steps, as long as FinishLayout has not ended the pass.
void TqzRibbonGroupBarControlViewInfo::CalculateLayout() {
  TqzRibbonGroupBarControl* window = GetGroupBarControl();
  const TRect border = window->BorderSizes(dsTop);
  FNonContentSize = TSize(border.Left + border.Right, border.Top + border.Bottom);
  if (!FCollapsed) {
    // Without a calculator the content size stays as it was.
    if (FLayoutCalculator) FLayoutCalculator->ArrangeItems(NewSite().Get());
    return;
  }
  TqzCustomRibbon* ribbon = window->Ribbon();
  // A collapsed group has a width of its own but the full height of the groups; GetTotalSize adds
  // the border to both.
  FContentSize = ribbon ? TSize(ribbon->GetGroupsPainter()->GetCollapsedGroupWidth(window), ribbon->GroupsHeight())
                        : TSize();
  FLayoutSeparators.clear();
  // Bounds and separators of the expanded layout must not survive here, since the items are no
  // longer shown in this window.
  for (TqzBarItemControlViewInfo* item : FLayoutItems) item->SetBounds(TRect());
}

void TqzRibbonGroupBarControlViewInfo::PrepareReduction() {
  if (FLayoutCalculator) FLayoutCalculator->PrepareReduction(NewSite().Get());
}

bool TqzRibbonGroupBarControlViewInfo::NarrowColumnedItem() {
  // This and the two steps below also answer false when there is no calculator, so a caller that
  // repeats a step while it answers true comes to an end.
  return FLayoutCalculator && FLayoutCalculator->NarrowColumnedItem(NewSite().Get());
}

bool TqzRibbonGroupBarControlViewInfo::FoldColumnedItem() {
  return FLayoutCalculator && FLayoutCalculator->FoldColumnedItem(NewSite().Get());
}

bool TqzRibbonGroupBarControlViewInfo::ReduceStep(TqzBarItemViewLevel ALevel) {
  return FLayoutCalculator && FLayoutCalculator->ReduceStep(NewSite().Get(), ALevel);
}

// Ends the pass: hands the bounds to the links, keeps them by link for later, lets go of the
// calculator and the item list, and refreshes the window. After it the reduction steps answer
// false until RebuildItems runs again.
void TqzRibbonGroupBarControlViewInfo::FinishLayout() {
  // The key tip lines depend on the window's size, which this pass may change, so they are
  // computed again when next asked for.
  FKeyTipBaseLines.Calculated = false;
  FLayoutCalculator = nullptr;
  bool changed = false;
  std::map<const TqzBarItemLink*, TRect> rects, separators;
  for (Integer i = 0; i < LayoutItemCount(); ++i) {
    TqzBarItemControl* control = FLayoutItems[i]->GetControl();
    TqzBarItemLink* link = control->GetLink();
    // Results are keyed by link, so a control without one has nowhere to keep its place.
    if (!link) continue;
    const TRect bounds = FCollapsed ? TRect() : FLayoutItems[i]->GetBounds();
    rects[link] = bounds;
    // The old rectangle has to be compared before SetItemRect replaces it; an unchanged layout
    // then costs no repaint.
    if (link->GetItemRect() != bounds) changed = true;
    link->SetItemRect(bounds);
  }
  // The calculator's separators stand in front of the item whose BeginGroup made them, in order.
  size_t next = 0;
  if (!FCollapsed)
    for (Integer i = 0; i < LayoutItemCount() && next < FLayoutSeparators.size(); ++i) {
      TqzBarItemLink* link = FLayoutItems[i]->GetControl()->GetLink();
      // Matching is by order alone. With items A, B and C, where B and C begin groups, the first
      // separator goes to B and the second to C; when the separators run out the loop stops.
      if (link && link->GetBeginGroup()) separators[link] = FLayoutSeparators[next++].Bounds;
    }
  // The maps are replaced whole, so links that are no longer visible drop out. Both must be in
  // place before the window recomputes its view info below.
  FPlacedRects = std::move(rects);
  FPlacedSeparators = std::move(separators);
  // The list holds plain pointers to view infos that belong to the controls, so it is emptied
  // before the controls can change.
  FLayoutItems.clear();
  TqzRibbonGroupBarControl* window = GetGroupBarControl();
  if (window->HandleAllocated()) {
    window->CalcViewInfoNow();
    if (changed) window->Invalidate();
  }
}

bool TqzRibbonGroupBarControlViewInfo::PlacedRect(TqzBarItemLink* ALink, TRect& R) const {
  // A link that took no part in the last finished layout is not found, and R is left untouched.
  auto found = FPlacedRects.find(ALink);
  if (found == FPlacedRects.end()) return false;
  R = found->second;
  return true;
}

void TqzRibbonGroupBarControlViewInfo::CalcSeparatorRect(TqzBarItemLink* ALink, const TRect&) {
  // The rectangle offered by the caller is ignored: the calculator has already placed the
  // separators, and a link without one adds none.
  auto found = FPlacedSeparators.find(ALink);
  if (found != FPlacedSeparators.end()) AppendSeparatorEntry(found->second, 1, ALink->GetControl());
}

// ---- Group window ----------------------------------------------------------------------------

TqzRibbonGroupBarControl::TqzRibbonGroupBarControl(TComponent* AOwner, TqzBar* ABar)
    : TqzRibbonCustomBarControl(AOwner, ABar) {}

TqzRibbonGroupBarControl::TqzRibbonGroupBarControl(TCustomqzBarControl* AOpener, TqzBar* ASourceBar, TqzChildBar)
    : TqzRibbonCustomBarControl(AOpener, ASourceBar, TqzChildBar{}) {}

TqzBarControl* NewRibbonGroupBarControl(TComponent* AOwner, TqzBar* ABar) {
  return new TqzRibbonGroupBarControl(AOwner, ABar);
}

TqzRibbonTabGroup* TqzRibbonGroupBarControl::TabGroup() {
  // Answers nullptr outside a groups dock, and also when no group of the dock's tab shows this
  // window's bar.
  auto* dock = dynamic_cast<TqzRibbonGroupsDockControl*>(GetDockControl());
  if (!dock) return nullptr;
  TqzRibbonTabGroups* groups = dock->GetTab()->GetGroups();
  for (Integer i = 0; i < groups->GetCount(); ++i)
    if (groups->GetGroup(i)->GetToolBar() == GetBar()) return groups->GetGroup(i);
  return nullptr;
}

TqzCustomRibbon* TqzRibbonGroupBarControl::Ribbon() {
  // The dock is the sole way to the ribbon here, so the answer turns to nullptr as soon as the
  // window leaves it. Anything that needs the ribbon for cleaning up has to run before that.
  auto* dock = dynamic_cast<TqzRibbonGroupsDockControl*>(GetDockControl());
  return dock ? dock->GetTab()->GetRibbon() : nullptr;
}

TqzRibbonGroupBarControlViewInfo* TqzRibbonGroupBarControl::GroupViewInfo() {
  return static_cast<TqzRibbonGroupBarControlViewInfo*>(GetLayoutInfo());
}

bool TqzRibbonGroupBarControl::GetCollapsed() {
  TqzRibbonGroupBarControlViewInfo* info = GroupViewInfo();
  return info && info->GetCollapsed();
}

void TqzRibbonGroupBarControl::PlaceControls() {
  TqzBarItemLinks* links = GetItemLinks();
  TqzRibbonGroupBarControlViewInfo* info = GroupViewInfo();
  if (!links || !info) return;
  for (Integer i = 0; i < links->GetVisibleLinkCount(); ++i) {
    TqzBarItemLink* link = links->GetVisibleLink(i);
    TRect r;
    // Puts back the places of the last finished layout; a link that layout did not know keeps the
    // rectangle it has.
    if (link->GetControl() && info->PlacedRect(link, r)) link->SetItemRect(r);
  }
}

// ---- Caption buttons -------------------------------------------------------------------------

Integer RibbonCaptionGlyphSide(Integer AWidth, Integer AHeight) {
  // The glyph grows in whole steps. A button 15 high gives 11 / 12, rounded to 1, and a side of
  // 12; one 30 high gives 26 / 12, rounded to 2, and a side of 22. Halves go to the even number in
  // the default rounding mode, so 34 high, at 2.5, also gives 22. Tiny buttons still get 12.
  const double steps = (std::min(AWidth, AHeight) - 4) / 12.0;
  const Integer r = std::max(static_cast<Integer>(std::nearbyint(steps)), 1);
  return r == 1 ? 12 : r * 11;
}

void TqzRibbonGroupBarControl::PlaceCaptionButtons() {
  TqzBarCaptionButtons* buttons = GetBar()->GetCaptionButtons();
  TqzCustomRibbon* ribbon = Ribbon();
  if (!buttons || buttons->GetCount() == 0) return;
  if (!ribbon || GetCollapsed()) {
    // Empty bounds keep the buttons from being found at places they had while the group was
    // expanded.
    for (Integer i = 0; i < buttons->GetCount(); ++i) buttons->GetButton(i)->SetBounds(TRect());
    return;
  }
  const TRect strip = ribbon->GetCaptionRect(TRect(0, 0, GetWidth(), GetHeight()), qzSkinPartToolbar);
  const Integer h = strip.Height();
  // Buttons are one wider than high and run leftwards from the strip's right end. In a strip 16
  // high that ends at 100 the first spans 83 to 100 and the second 66 to 83. These are coordinates
  // of the whole window, not of its client area.
  TRect r(strip.Right - h - 1, strip.Top, strip.Right, strip.Bottom);
  for (Integer i = 0; i < buttons->GetCount(); ++i) {
    buttons->GetButton(i)->SetBounds(r);
    OffsetRect(&r, -(h + 1), 0);
  }
}

void TqzRibbonGroupBarControl::CaptionButtonsChanged(TqzBarCaptionButton* AButton) {
  // No particular button means that the set as a whole changed, so the places are worked out again
  // before the base reacts.
  if (!AButton) PlaceCaptionButtons();
  inherited::CaptionButtonsChanged(AButton);
}

Integer TqzRibbonGroupBarControl::KeyTipLine(Integer ARow) { return GroupViewInfo()->KeyTipBaseLine(ARow); }

bool TqzRibbonGroupBarControl::IsMouseOverCaption() {
  // A collapsed group acts as one big caption: the pointer counts as over it anywhere in the
  // window, frame included.
  if (!GetCollapsed()) return inherited::IsMouseOverCaption();
  if (!HandleAllocated()) return false;
  RECT window;
  ::GetWindowRect(GetHandle(), &window);
  POINT cursor;
  GetCursorPos(&cursor);
  return PtInRect(&window, cursor) != 0;
}

void TqzRibbonGroupBarControl::NotifyBarChanged() {
  if (TqzCustomRibbon* ribbon = Ribbon()) ribbon->GetQuickAccessToolbar()->GroupToolbarChanged(GetBar(), false);
}

void TqzRibbonGroupBarControl::UpdateCaption() {
  inherited::UpdateCaption();
  // The caption's width is the lower limit of the group's width, so a new text can change the
  // layout of the group.
  RefreshLayout();
}

Byte TqzRibbonGroupBarControl::GetMarkState() {
  // The keyboard selection makes an unmarked collapsed group look hot. A mark state already set,
  // such as pressed, takes precedence.
  if (FMarkState == 0 && GetCollapsed() && GetAccessibilityHelper()->IsCurrentSelection()) return 1;
  return FMarkState;
}

// An expanded group has no mark of its own, hence the empty rectangle.
void TqzRibbonGroupBarControl::MarkRect(TRect& R) { R = GetCollapsed() ? GetClientRect() : TRect(); }

namespace {

// The top of what opens AHeight high from a group (screen rectangle AAnchor) at P's x: below the
// avoided rectangle (the ribbon's) and the group, whichever is lower; above both when the work
// area has no room below, yet never above the work area's top, where the upper part of what
// opened could be neither seen nor clicked.
void PlaceBelowRibbonGroup(TPoint& P, const TRect& AAvoided, const TRect& AAnchor, Integer AHeight) {
  // For a ribbon from 800 to 950 and a group from 830 to 940 the first try is the larger of 950
  // and 942. If the work area ends at 1000, a popup 100 high does not fit, and it goes to the
  // smaller of 698 and 726, which clears both.
  P.Y = std::max(AAvoided.Bottom, AAnchor.Bottom + 2);
  TRect work;
  // The work area is looked up after P.Y is set, so it is that of the monitor where the popup
  // would open.
  WorkAreaAtPoint(P, work);
  if (work.Bottom - P.Y < AHeight) P.Y = std::max(std::min(AAvoided.Top - AHeight - 2, AAnchor.Top - AHeight - 4), work.Top);
}

TqzBarControl* NewCollapsedGroupPopup(TqzBarControl* AParent, TqzBar* ABar) {
  // The cast holds because group windows hand out this factory through QuickControlClass, and they
  // are the parents it is called with.
  return new TqzRibbonCollapsedGroupPopupBarControl(static_cast<TqzRibbonGroupBarControl*>(AParent), ABar);
}
}  // namespace

TqzQuickControlFactory TqzRibbonGroupBarControl::QuickControlClass() { return &NewCollapsedGroupPopup; }

void TqzRibbonGroupBarControl::FitOnScreen(TPoint& P, const TRect&, Integer AHeight) {
  if (!HandleAllocated()) return;
  RECT window;
  GetWindowRect(GetHandle(), &window);
  // With no ribbon window to stay clear of, the group's own rectangle is the one avoided.
  TRect avoided = window;
  TqzCustomRibbon* ribbon = Ribbon();
  if (ribbon && ribbon->HandleAllocated()) {
    RECT r;
    GetWindowRect(ribbon->GetHandle(), &r);
    avoided = r;
  }
  PlaceBelowRibbonGroup(P, avoided, window, AHeight);
}

TClassOf<TqzBarAccessibilityHelper> TqzRibbonGroupBarControl::GetAccessibilityHelperClass() {
  return TqzRibbonGroupBarControlAccessibilityHelper::ClassInfo();
}

TqzRibbonGroupBarControl::~TqzRibbonGroupBarControl() {
  // The fader refers to the window as one of its elements, so it must forget it before the window
  // is gone.
  if (TqzFader* fader = RibbonFader()) fader->RemoveElementOf(this, true);
}

// The ribbon is found through the group's site, which an abandoned window leaves: its fading
// goes first.
void TqzRibbonGroupBarControl::AbandonBar() {
  if (TqzFader* fader = RibbonFader()) fader->RemoveElementOf(this, true);
  inherited::AbandonBar();
}

void TqzRibbonGroupBarControl::CalcViewInfo() {
  // A running fade shows images taken with the old layout; it is brought to its end before the
  // items get new places.
  if (TqzFader* fader = RibbonFader()) fader->FinishAll();
  inherited::CalcViewInfo();
}

void TqzRibbonGroupBarControl::ViewStateChanged(Byte) {
  // PaintLook changes the view state just to take its pictures. Those changes must not start a
  // fade, which would ask for the pictures again.
  if (FPaintingLook) return;
  TqzFader* fader = RibbonFader();
  if (!fader || !CanFade()) {
    // With no fader, or no usable window, the new state appears at once instead of by steps.
    RepaintAll();
    return;
  }
  if (GetViewState() != 0)
    fader->FadeIn(this);
  else
    fader->FadeOut(this);
  // Each item draws the group's background under its face: one left while the group was hot
  // would keep the hot background after the fade back.
  for (const TRect& r : ItemPlaces()) ::InvalidateRect(GetHandle(), &r, FALSE);
}

std::vector<TRect> TqzRibbonGroupBarControl::ItemPlaces() {
  std::vector<TRect> places;
  // The places are in client coordinates; code that draws in the whole window has to add the
  // client offset, as DrawFadeImage does.
  if (TCustomqzBarControlViewInfo* info = GetLayoutInfo())
    for (Integer i = 0; i < info->GetItemViewInfoCount(); ++i) places.push_back(info->GetItemViewInfoAt(i)->GetBounds());
  return places;
}

bool TqzRibbonGroupBarControl::CanFade() { return HandleAllocated() && !IsDestroying(); }

// A collapsed group pressed looks pressed whatever the pointer does: no fade paints over it.
void TqzRibbonGroupBarControl::ChangeMarkState(Byte AState) {
  TqzFader* fader = RibbonFader();
  // Both entering and leaving the pressed state end the fade, and before the base changes the
  // mark, so no later fade step covers the new look.
  if (fader && (AState == 2 || FMarkState == 2)) fader->RemoveElementOf(this, true);
  inherited::ChangeMarkState(AState);
}

// Paints the whole window, frame included, into a new bitmap as it would look in the given view
// state. The window's real view and mark states are switched for the time of painting and put back
// on every way out, an exception included.
std::unique_ptr<TBitmap> TqzRibbonGroupBarControl::PaintLook(Byte AViewState) {
  RECT window;
  ::GetWindowRect(GetHandle(), &window);
  auto image = std::make_unique<TBitmap>();
  image->SetPixelFormat(pf32bit);
  image->SetSize(window.Right - window.Left, window.Bottom - window.Top);
  HDC dc = image->GetCanvas()->GetHandle();
  const Byte state = GetViewState();
  // A collapsed group's hot mark looks as the hot view state does: the normal look has neither.
  const Byte markState = FMarkState;
  if (FMarkState == 1) FMarkState = 0;
  // Set before the first SetViewState and cleared after the last one, so that ViewStateChanged
  // ignores the borrowed state.
  FPaintingLook = true;
  try {
    SetViewState(AViewState);
    // The cached background is that of the look last painted.
    ClearBackgroundCache();
    TPoint offset;
    ClientOffset(offset);
    const int saved = SaveDC(dc);
    // Moves the origin so that client drawing lands inside the frame: with a client offset of 3
    // and 2, client point 0, 0 falls on bitmap point 3, 2.
    SetWindowOrgEx(dc, -offset.X, -offset.Y, nullptr);
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dc));
    // WM_PAINT with a device context in WPARAM makes a VCL control paint onto that context instead
    // of the screen.
    Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    // The shifted origin has to be undone first, because the frame is drawn in window coordinates.
    RestoreDC(dc, saved);
    DrawFrameOn(dc);
  } catch (...) {
    SetViewState(state);
    FMarkState = markState;
    FPaintingLook = false;
    throw;
  }
  SetViewState(state);
  FMarkState = markState;
  // The cache now holds the background of the borrowed look; the next real paint has to build its
  // own.
  ClearBackgroundCache();
  FPaintingLook = false;
  return image;
}

void TqzRibbonGroupBarControl::GetFadingParams(std::unique_ptr<TBitmap>& ANormalImage,
                                               std::unique_ptr<TBitmap>& AHotImage, Integer&, Integer&, Integer&,
                                               Integer&) {
  // The fade runs between view state 0 and view state 1. The numeric settings are left as the
  // caller passed them.
  ANormalImage = PaintLook(0);
  AHotImage = PaintLook(1);
}

void TqzRibbonGroupBarControl::DrawFadeImage(TBitmap* AImage) {
  if (!HandleAllocated()) return;
  TPoint offset;
  ClientOffset(offset);
  // The images are as large as the window with its frame, so they need the window's context; a
  // client context would cut the frame off.
  HDC dc = ::GetWindowDC(GetHandle());
  // The images hold the items as they looked when painted; the window keeps their current look.
  for (TRect r : ItemPlaces()) {
    OffsetRect(&r, offset.X, offset.Y);
    ExcludeClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
  }
  BitBlt(dc, 0, 0, AImage->GetWidth(), AImage->GetHeight(), AImage->GetCanvas()->GetHandle(), 0, 0, SRCCOPY);
  ReleaseDC(GetHandle(), dc);
}

void TqzRibbonGroupBarControl::HideBar() {
  // Hiding may destroy this window. The link's reference becomes null in that case, so the code
  // below touches no member unless the object is still there.
  TkvObjectLink* self = LinkToObject(this);
  inherited::HideBar();
  const bool alive = self->Ref != nullptr;
  // The link is released whether or not the window survived.
  ReleaseObjectLink(self);
  if (alive && FindHostPopupWindow(this, false)) ResetParentMark();
}

void TqzRibbonGroupBarControl::ResetParentMark() {
  TqzBarNavigationController* controller = NavigationControllerInstance();
  // A group inside the popup of a tab's groups gives the selection back to the tab. The group and
  // tab are looked up before ClosePopup, which ends the window they are reached through.
  if (auto* host = dynamic_cast<TqzRibbonTabGroupsPopupWindow*>(FindHostPopupWindow(this, false))) {
    TqzRibbonTabGroup* group = TabGroup();
    TqzRibbonTab* tab = group ? group->GetTab() : nullptr;
    if (tab && controller->InNavigationMode()) controller->MoveSelection(false, BarHelperRef(tab->GetAccessibilityHelper()));
    host->ClosePopup();
    return;
  }
  auto* collapsed = dynamic_cast<TqzRibbonGroupBarControl*>(GetOpenerBar());
  // Read before the base call, which may take this popup away; afterwards nothing but these local
  // values is used.
  const bool byEsc = GetClosedByEsc();
  inherited::ResetParentMark();
  // The popup is gone now.
  if (collapsed && byEsc && controller->InNavigationMode())
    controller->MoveSelection(false, BarHelperRef(collapsed->GetAccessibilityHelper()));
}

void TqzRibbonGroupBarControl::SelectedControlChanged(TqzBarItemControl* AControl) {
  auto* dock = dynamic_cast<TqzRibbonGroupsDockControl*>(GetDockControl());
  if (!dock || !HandleAllocated() || !dock->HandleAllocated()) return;
  // The item's rectangle is in this window's client coordinates, while the dock scrolls in its
  // own. The corner goes through screen coordinates and the size is carried over unchanged, so a
  // selected item outside the visible part is scrolled into view.
  TRect r = AControl->GetItemRect();
  TPoint topLeft = dock->ScreenToClient(ClientToScreen(TPoint(r.Left, r.Top)));
  dock->MakeRectVisible(TRect(topLeft.X, topLeft.Y, topLeft.X + r.Width(), topLeft.Y + r.Height()));
}

void TqzRibbonGroupBarControl::WindowPosChanged(const WINDOWPOS* APos) {
  inherited::WindowPosChanged(APos);
  // The buttons hang on the right end of the caption strip, so a new window size moves them.
  PlaceCaptionButtons();
}

Integer TqzRibbonGroupBarControl::CaptionButtonAt(const TPoint& P) {
  TqzBarCaptionButtons* buttons = GetBar()->GetCaptionButtons();
  if (!buttons || buttons->GetCount() == 0 || GetCollapsed()) return -1;
  TPoint offset;
  ClientOffset(offset);
  // Button bounds count from the window's corner and P from the client area's: with an offset of 3
  // and 2, point 80, 70 is tested as 83, 72. The answer is -1 for no button, and for a collapsed
  // group at any point.
  return buttons->HitTest(TPoint(P.X + offset.X, P.Y + offset.Y));
}

void TqzRibbonGroupBarControl::SetCaptionButtonStates(const TPoint& P, bool APressed) {
  TqzBarCaptionButtons* buttons = GetBar()->GetCaptionButtons();
  if (!buttons || buttons->GetCount() == 0) return;
  TPoint offset;
  ClientOffset(offset);
  // Each button that changes its state is drawn anew (CaptionButtonsChanged).
  buttons->UpdateStatesAtPoint(TPoint(P.X + offset.X, P.Y + offset.Y), APressed);
}

void TqzRibbonGroupBarControl::BarMouseDown(TMouseButton AButton, TShiftState AShift, bool AInsideClient,
                                            TqzBarItemControl* AControl, const TPoint& P) {
  // Only the left button can press a caption button; other presses go to the base as usual.
  const Integer button = AButton == mbLeft ? CaptionButtonAt(P) : -1;
  if (button < 0) {
    inherited::BarMouseDown(AButton, AShift, AInsideClient, AControl, P);
    return;
  }
  // This index marks the press as taken: the base has not seen it, so BarMouseUp withholds the
  // release from it too.
  FPressedCaptionButton = button;
  SetCaptionButtonStates(P, true);
}

void TqzRibbonGroupBarControl::BarMouseMove(TShiftState AShift, const TPoint& P, TqzBarItemControl* AControl) {
  inherited::BarMouseMove(AShift, P, AControl);
  // The pressed look follows the pointer: it goes when the pointer slides off the pressed button
  // and returns when it comes back, while other buttons never look pressed during that press.
  SetCaptionButtonStates(P, FPressedCaptionButton >= 0 && CaptionButtonAt(P) == FPressedCaptionButton);
}

void TqzRibbonGroupBarControl::BarMouseUp(TMouseButton AButton, TShiftState AShift, bool AInsideClient,
                                          TqzBarItemControl* AControl, const TPoint& P) {
  const Integer pressed = FPressedCaptionButton;
  if (pressed < 0) {
    inherited::BarMouseUp(AButton, AShift, AInsideClient, AControl, P);
    return;
  }
  // The press is forgotten before the click is carried out, since the click may close the popup
  // this code runs in; no member is touched after it.
  FPressedCaptionButton = -1;
  SetCaptionButtonStates(P, false);
  // A popup's click goes to the group's own button, and the popup closes first.
  if (CaptionButtonAt(P) == pressed) ClickCaptionButton(pressed);
}

void TqzRibbonGroupBarControl::BarMouseLeave() {
  inherited::BarMouseLeave();
  // A point far outside every button clears the hot look. During a press the states stay, since
  // the release is still to come.
  if (FPressedCaptionButton < 0) SetCaptionButtonStates(TPoint(-10000, -10000), false);
}

// ---- Collapsed group's popup -------------------------------------------------------------------

TqzRibbonCollapsedGroupPopupBarControl::TqzRibbonCollapsedGroupPopupBarControl(TqzRibbonCustomBarControl* AOpener,
                                                                               TqzBar* AGroupBar)
    : TqzRibbonGroupBarControl(AOpener, AGroupBar, TqzChildBar{}) {
  // The caption strip shows the group's caption.
  GetBar()->SetCaption(AGroupBar->GetCaption());
  // The whole group: its links, each answering for the group's own, and its caption buttons.
  TqzBars* bars = AGroupBar->GetBarManager()->GetBars();
  // Adding links one by one would otherwise let the bars react to a half-filled popup; both ways
  // out below end the update again.
  bars->BeginUpdate();
  try {
    TqzBarItemLinks* group = AGroupBar->GetItemLinks();
    TqzBarItemLinks* links = GetItemLinks();
    for (Integer i = 0; i < group->GetCount(); ++i) {
      TqzBarItemLink* copy = links->AddLink();
      copy->Assign(group->GetLink(i));
      // The copies live in the popup's own list, and the source link ties each to the group's link
      // it stands for.
      copy->SetSourceLink(group->GetLink(i));
    }
    GetBar()->GetCaptionButtons()->Assign(AGroupBar->GetCaptionButtons());
  } catch (...) {
    bars->EndUpdate();
    throw;
  }
  bars->EndUpdate();
}

TqzRibbonCollapsedGroupPopupBarControl::~TqzRibbonCollapsedGroupPopupBarControl() {
  // Deactivation has to happen while the object is still of this class, because the ribbon is
  // found through the override below.
  if (!IsDestroying() && GetActive()) ChangeActive(false);
  // The group's ribbon is known only while the popup is whole.
  if (TqzFader* fader = RibbonFader()) fader->RemoveElementOf(this, true);
}

TqzRibbonGroupBarControl* TqzRibbonCollapsedGroupPopupBarControl::CollapsedGroup() const {
  return dynamic_cast<TqzRibbonGroupBarControl*>(GetOpenerBar());
}

TqzCustomRibbon* TqzRibbonCollapsedGroupPopupBarControl::Ribbon() {
  // A popup does not sit on a groups dock, so it asks its opener, which may itself be a popup and
  // ask further.
  auto* opener = dynamic_cast<TqzRibbonCustomBarControl*>(GetOpenerBar());
  return opener ? opener->Ribbon() : nullptr;
}

String TqzRibbonCollapsedGroupPopupBarControl::GetCaptionText() {
  TqzBar* group = GetSourceBar();
  return group ? group->GetCaption() : inherited::GetCaptionText();
}

// Runs a full layout pass without any reduction step, so the popup shows the group unreduced
// however narrow the ribbon is. Window and controls must exist before RebuildItems, which
// otherwise collects nothing; FinishLayout leaves the sizes alone, so the total can be read after
// it.
void TqzRibbonCollapsedGroupPopupBarControl::PopupSize(TSize& ASize) {
  HandleNeeded();
  CreateControls();
  TqzRibbonGroupBarControlViewInfo* info = GroupViewInfo();
  info->RebuildItems();
  info->CalculateLayout();
  info->FinishLayout();
  ASize = info->GetTotalSize();
}

void TqzRibbonCollapsedGroupPopupBarControl::GetParentOpenerRect(TRect& R) {
  // The rectangle stays empty when the opener is not a group window or has no handle.
  R = TRect();
  TqzRibbonGroupBarControl* group = CollapsedGroup();
  if (!group || !group->HandleAllocated()) return;
  RECT window;
  GetWindowRect(group->GetHandle(), &window);
  R = window;
}

void TqzRibbonCollapsedGroupPopupBarControl::GetAvoidedRect(const TRect& AOwnerRect, TRect& R) {
  // The owner's rectangle serves when the ribbon has no window to stay clear of.
  R = AOwnerRect;
  TqzCustomRibbon* ribbon = Ribbon();
  if (!ribbon || !ribbon->HandleAllocated()) return;
  RECT window;
  GetWindowRect(ribbon->GetHandle(), &window);
  R = window;
}

void TqzRibbonCollapsedGroupPopupBarControl::ShowAsPopup(const TRect& AOwnerRect) {
  // A popup shown again must not carry over how it was last closed, as ResetParentMark moves the
  // selection according to it.
  ClearClosedByEsc();
  TSize size;
  // The size comes first, because both the choice between below and above and the horizontal limit
  // depend on it.
  PopupSize(size);
  TRect avoided;
  GetAvoidedRect(AOwnerRect, avoided);
  TPoint p(AOwnerRect.Left, 0);
  PlaceBelowRibbonGroup(p, avoided, AOwnerRect, size.cy);
  TRect work;
  WorkAreaAtPoint(p, work);
  // Keeps the right edge inside: in a work area from 0 to 1000 a popup 200 wide opened at 950
  // moves to 800. If it is wider than the work area, the left edge wins.
  p.X = std::max(work.Left, std::min(p.X, work.Right - size.cx));
  // SWP_NOACTIVATE leaves the form its activation; the popup becomes the active bar through
  // ChangeActive below.
  SetWindowPos(GetHandle(), nullptr, p.X, p.Y, size.cx, size.cy, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  // The skin's group frame has rounded corners that leave the corner pixels to what lies behind:
  // over the desktop there is nothing behind, so the window itself is rounded (after the move,
  // whose resize gives a popup its look's plainer outline).
  SetWindowRgn(GetHandle(), CreateRoundRectRgn(0, 0, size.cx, size.cy, 4, 4), TRUE);
  ChangeActive(true);
  RepaintAll();
}
