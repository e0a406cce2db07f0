// The ribbon's navigation nodes and key tips.

#include "toolkit/ribbon/qzRibbonNavigation.h"

#include "rtl/Mbcs.h"
#include "rtl/SysUtils.h"
#include "toolkit/editors/kvContainer.h"
#include "toolkit/ribbon/qzRibbon.h"
#include "toolkit/ribbon/qzRibbonGroupBar.h"
#include "toolkit/ribbon/qzRibbonGroupsDock.h"
#include "toolkit/ribbon/qzRibbonKeyTipWindows.h"
#include "toolkit/ribbon/qzRibbonMenus.h"
#include "toolkit/ribbon/qzRibbonQuickAccess.h"
#include "toolkit/ribbon/qzRibbonQuickAccessGroupButton.h"
#include "toolkit/ribbon/qzRibbonQuickAccessPopup.h"
#include "user/Messages.h"
#include "user/Rects.h"
#include "user/WindowPos.h"
#include "user/WindowTree.h"
#include "vcl/Forms.h"

// Presents the ribbon as a tree of nodes that serves accessibility, keyboard navigation and key
// tips alike: the application button, the tab row and the quick access toolbar below the ribbon,
// and below each tab the dock with its groups. The navigation controller holds the selection and
// the current key-tip container; the nodes tell it their neighbours, their key tips and what a
// typed tip does. They read visibility and places from their owner objects at every call, so they
// follow the layout. Methods that close a popup first take references to the nodes they still
// need, because the popup's own node can go with it. RibbonNavigationRoot leads from a window to
// the tree's root.
TAVREN_CLASS_IMPL(TqzRibbonAccessibilityHelper)
TAVREN_CLASS_IMPL(TqzRibbonTabCollectionAccessibilityHelper)
TAVREN_CLASS_IMPL(TqzRibbonTabAccessibilityHelper)
TAVREN_CLASS_IMPL(TqzRibbonApplicationButtonAccessibilityHelper)
TAVREN_CLASS_IMPL(TqzRibbonGroupsDockControlAccessibilityHelper)
TAVREN_CLASS_IMPL(TqzRibbonGroupBarControlAccessibilityHelper)
TAVREN_CLASS_IMPL(TqzRibbonQuickAccessBarControlAccessibilityHelper)
TAVREN_CLASS_IMPL(TqzRibbonQuickAccessBarControlMarkAccessibilityHelper)
TAVREN_CLASS_IMPL(TqzRibbonQuickAccessGroupButtonControlAccessibilityHelper)

namespace {

// The handle is asked for after HandleAllocated, because GetHandle would create a missing window.
// IsWindowVisible also answers false when a parent window is hidden.
bool IsShownWindow(TWinControl* AControl) {
  return AControl && AControl->HandleAllocated() && IsWindowVisible(AControl->GetHandle());
}

// A rectangle of the ribbon's client area on the screen.
TRect RibbonToScreen(TqzCustomRibbon* ARibbon, const TRect& R) {
  // One converted origin shifts both corners, so the size stays. With the client origin at (100,
  // 50), the rectangle (10, 20, 60, 44) becomes (110, 70, 160, 94).
  const TPoint origin = ARibbon->ClientToScreen(TPoint(0, 0));
  return TRect(R.Left + origin.X, R.Top + origin.Y, R.Right + origin.X, R.Bottom + origin.Y);
}

// Nil when no toolbar is assigned, when it has no window, or when its window is of another class.
// Callers treat all three as a ribbon without a quick access toolbar.
TqzRibbonQuickAccessBarControl* QuickAccessWindow(TqzCustomRibbon* ARibbon) {
  TqzBar* toolbar = ARibbon->GetQuickAccessToolbar()->GetToolbar();
  return toolbar ? dynamic_cast<TqzRibbonQuickAccessBarControl*>(toolbar->GetBarControl()) : nullptr;
}

TqzBarAccessibilityHelper* QuickAccessNode(TqzCustomRibbon* ARibbon) {
  TqzRibbonQuickAccessBarControl* window = QuickAccessWindow(ARibbon);
  return window ? window->GetAccessibilityHelper() : nullptr;
}

// An enabled key tip centred horizontally on R and anchored at its middle, with the vertical
// placement code.
void AnchorAtCentre(TqzBarKeyTipInfo& AInfo, const TRect& R, Byte AVertAlign) {
  // A rectangle (100, 200, 140, 224) gives the anchor (120, 212). Placement 2 centres the tip
  // there, while a vertical placement of 1 starts it there and covers the lower half.
  AInfo.Anchor = TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
  AInfo.HorzAlign = 2;
  AInfo.VertAlign = AVertAlign;
  AInfo.Enabled = true;
}

// The selectable node below AScope nearest to AFrom in the direction; nil for none or no scope.
// With ARequireOverlap only nodes that share AFrom's row (or column) count.
TqzBarAccessibilityHelper* NearestIn(TqzBarAccessibilityHelper* AScope, TqzBarAccessibilityHelper* AFrom,
                                     Integer ADirection, bool ARequireOverlap) {
  // Accepting a nil scope lets callers pass QuickAccessNode directly, without first checking that
  // the toolbar exists.
  if (!AScope) return nullptr;
  std::vector<TqzBarAccessibilityHelper*> candidates;
  AScope->CollectNavigationTargets(AFrom, candidates, ARequireOverlap, ADirection, AFrom->ScreenRect(CHILDID_SELF));
  return FindNearestNavigationTarget(AFrom, candidates, ADirection, false);
}

// The active tab while the keyboard can select it (its header shows).
TqzBarAccessibilityHelper* ActiveTabNode(TqzCustomRibbon* ARibbon) {
  TqzRibbonTab* tab = ARibbon ? ARibbon->GetActiveTab() : nullptr;
  TqzBarAccessibilityHelper* node = tab ? tab->GetAccessibilityHelper() : nullptr;
  return node && node->IsSelectableTarget() ? node : nullptr;
}

// The tab at the index of the tab row when the keyboard can select it.
TqzBarAccessibilityHelper* SelectableTab(TqzCustomRibbon* ARibbon, Integer AIndex) {
  TqzBarAccessibilityHelper* node = ARibbon->GetTabRowAccessibilityHelper()->ChildByIndex(AIndex);
  return node && node->IsSelectableTarget() ? node : nullptr;
}

// The first (or last) tab the keyboard can select.
TqzBarAccessibilityHelper* EndTab(TqzCustomRibbon* ARibbon, bool AFirst) {
  const Integer count = ARibbon->GetTabs()->GetCount();
  // Walks inwards from the wanted end and skips tabs the keyboard cannot select. With four tabs
  // and AFirst false the order is 3, 2, 1, 0.
  for (Integer k = 0; k < count; ++k)
    if (TqzBarAccessibilityHelper* node = SelectableTab(ARibbon, AFirst ? k : count - 1 - k)) return node;
  return nullptr;
}

}  // namespace

// ---- Ribbon ----------------------------------------------------------------------------------

TqzCustomRibbon* TqzRibbonAccessibilityHelper::Ribbon() const {
  return static_cast<TqzCustomRibbon*>(GetOwnerObject());
}

TkvAccessibilityHelper* TqzRibbonAccessibilityHelper::ChildAt(Integer AIndex) {
  // The accessibility order: the application button stands before the tab row here, while
  // NavChildAt has them the other way round. The toolbar comes last in both, so its absence shifts
  // no other index.
  switch (AIndex) {
    case 0: return Ribbon()->GetApplicationButtonAccessibilityHelper();
    case 1: return Ribbon()->GetTabRowAccessibilityHelper();
    case 2: return QuickAccessNode(Ribbon());
    default: return nullptr;
  }
}

Integer TqzRibbonAccessibilityHelper::ChildTotal() { return QuickAccessNode(Ribbon()) ? 3 : 2; }

Integer TqzRibbonAccessibilityHelper::IndexOfChild(TkvAccessibilityHelper* AChild) {
  // A nil child gives -1, even though ChildAt itself can answer nil.
  for (Integer i = 0; i < ChildTotal(); ++i)
    if (AChild && ChildAt(i) == AChild) return i;
  return -1;
}

TqzBarAccessibilityHelper* TqzRibbonAccessibilityHelper::NavChildAt(Integer AIndex) {
  // The keyboard order starts with the tab row, which is why DefaultNavigationObject can look for
  // an active tab before it falls back to the button. The children are the same as in ChildAt, so
  // NavChildTotal reuses ChildTotal.
  switch (AIndex) {
    case 0: return Ribbon()->GetTabRowAccessibilityHelper();
    case 1: return Ribbon()->GetApplicationButtonAccessibilityHelper();
    case 2: return QuickAccessNode(Ribbon());
    default: return nullptr;
  }
}

Integer TqzRibbonAccessibilityHelper::NavChildTotal() { return ChildTotal(); }

Integer TqzRibbonAccessibilityHelper::NavIndexOfChild(TqzBarAccessibilityHelper* AChild) {
  for (Integer i = 0; i < NavChildTotal(); ++i)
    if (AChild && NavChildAt(i) == AChild) return i;
  return -1;
}

HWND TqzRibbonAccessibilityHelper::OwnerWindow() {
  return Ribbon()->HandleAllocated() ? Ribbon()->GetHandle() : nullptr;
}

TRect TqzRibbonAccessibilityHelper::ScreenRect(Integer) {
  TRect r;
  if (IsShownWindow(Ribbon())) GetWindowRect(Ribbon()->GetHandle(), &r);
  return r;
}

Integer TqzRibbonAccessibilityHelper::StateFlags(Integer) {
  return IsShownWindow(Ribbon()) ? 0 : STATE_SYSTEM_INVISIBLE;
}

TqzBarManager* TqzRibbonAccessibilityHelper::OwningBarManager() { return Ribbon()->GetBarManager(); }

bool TqzRibbonAccessibilityHelper::KeyTipsAvailable(TInterfacePtr<IqzBarKeyTipWindowsManager>& AWindowsManager) {
  // The manager is made at the first request and kept by this node, so windows added in one call
  // can be shown or removed through the manager that a later call returns.
  if (!FKeyTipWindows) FKeyTipWindows = TInterfacePtr<IqzBarKeyTipWindowsManager>(new TqzRibbonKeyTipWindows(Ribbon()));
  AWindowsManager = FKeyTipWindows;
  return true;
}

// Where the keyboard enters the ribbon. While the tab groups show, it is the active tab or the
// hidden-header case below; otherwise, or without such a tab, it is the application button. With
// the button hidden as well there is nothing to enter and the answer is nil.
TqzBarHelperRef TqzRibbonAccessibilityHelper::DefaultNavigationObject() {
  TqzCustomRibbon* ribbon = Ribbon();
  if (ribbon->AreTabGroupsShown()) {
    TqzBarAccessibilityHelper* row = ribbon->GetTabRowAccessibilityHelper();
    TqzBarAccessibilityHelper* first = row->NavChildAt(0);
    // Without the tab row, navigation enters at the hidden active tab, which shows nothing: the
    // first Tab or arrow moves onto its groups' first element.
    if (first && !row->IsVisible()) return BarHelperRef(first);
    if (first) return BarHelperRef(first->FirstSelectableDescendant());
  }
  TqzBarAccessibilityHelper* button = ribbon->GetApplicationButtonAccessibilityHelper();
  return button->IsSelectableTarget() ? BarHelperRef(button) : nullptr;
}

// Without tab headers there is no tab tip to type first: the active tab's group tips stand at
// the ribbon's own level, or Alt would show no tip at all and every group command's tip would be
// out of reach.
void TqzRibbonAccessibilityHelper::CollectChildKeyTipData(TqzBarKeyTipList& AList) {
  TqzCustomRibbon* ribbon = Ribbon();
  TqzRibbonTab* tab = ribbon->GetActiveTab();
  // The test asks for a visible ribbon, hidden headers, shown groups and an active tab. With
  // headers showing, the group tips wait until their tab becomes the key-tip container.
  if (IsVisible() && !ribbon->GetViewInfo()->AreTabHeadersShown(false) && ribbon->AreTabGroupsShown() && tab)
    tab->GetAccessibilityHelper()->CollectChildKeyTipData(AList);
  TqzBarAccessibilityHelper::CollectChildKeyTipData(AList);
}

// ---- Tab row ---------------------------------------------------------------------------------

TqzCustomRibbon* TqzRibbonTabCollectionAccessibilityHelper::Ribbon() const {
  return static_cast<TqzCustomRibbon*>(GetOwnerObject());
}

TkvAccessibilityHelper* TqzRibbonTabCollectionAccessibilityHelper::ChildAt(Integer AIndex) {
  // Hidden tabs count as children too and report themselves invisible through their own
  // StateFlags. Code that wants a usable tab goes through SelectableTab.
  TqzRibbonTabCollection* tabs = Ribbon()->GetTabs();
  return AIndex >= 0 && AIndex < tabs->GetCount() ? tabs->GetTab(AIndex)->GetAccessibilityHelper() : nullptr;
}

Integer TqzRibbonTabCollectionAccessibilityHelper::ChildTotal() { return Ribbon()->GetTabs()->GetCount(); }

Integer TqzRibbonTabCollectionAccessibilityHelper::IndexOfChild(TkvAccessibilityHelper* AChild) {
  auto* node = dynamic_cast<TqzRibbonTabAccessibilityHelper*>(AChild);
  // The position comes from the tab itself instead of a search. Nil or a node of another kind
  // fails the cast and gives -1.
  return node ? node->Tab()->PositionInCollection() : -1;
}

TqzBarAccessibilityHelper* TqzRibbonTabCollectionAccessibilityHelper::NavChildAt(Integer AIndex) {
  // For navigation the row has at most one child, so moving from sibling to sibling stops once at
  // the tabs; the arrow keys move between tabs in the tab's NeighbourInDirection. While groups
  // show, that child is the active tab even when its header is hidden, and DefaultNavigationObject
  // relies on this.
  if (AIndex != 0) return nullptr;
  TqzCustomRibbon* ribbon = Ribbon();
  if (ribbon->AreTabGroupsShown() && ribbon->GetActiveTab()) return ribbon->GetActiveTab()->GetAccessibilityHelper();
  for (Integer i = 0; i < ChildTotal(); ++i)
    if (TqzBarAccessibilityHelper* found = ChildByIndex(i)->FirstSelectableDescendant()) return found;
  return nullptr;
}

Integer TqzRibbonTabCollectionAccessibilityHelper::NavChildTotal() { return NavChildAt(0) ? 1 : 0; }

Integer TqzRibbonTabCollectionAccessibilityHelper::NavIndexOfChild(TqzBarAccessibilityHelper* AChild) {
  return AChild && AChild == NavChildAt(0) ? 0 : -1;
}

TkvAccessibilityHelper* TqzRibbonTabCollectionAccessibilityHelper::ParentNode() {
  return Ribbon()->GetAccessibilityHelper();
}

HWND TqzRibbonTabCollectionAccessibilityHelper::OwnerWindow() {
  return Ribbon()->HandleAllocated() ? Ribbon()->GetHandle() : nullptr;
}

TRect TqzRibbonTabCollectionAccessibilityHelper::ScreenRect(Integer) {
  return RibbonToScreen(Ribbon(), Ribbon()->GetViewInfo()->GetTabsViewInfo()->GetBounds());
}

Integer TqzRibbonTabCollectionAccessibilityHelper::StateFlags(Integer) {
  // The row counts as visible by its headers alone. DefaultNavigationObject uses this to tell a
  // hidden tab row from a shown one.
  return Ribbon()->GetViewInfo()->AreTabHeadersShown(false) ? 0 : STATE_SYSTEM_INVISIBLE;
}

TqzBarManager* TqzRibbonTabCollectionAccessibilityHelper::OwningBarManager() { return Ribbon()->GetBarManager(); }

void TqzRibbonTabCollectionAccessibilityHelper::CollectChildKeyTipData(TqzBarKeyTipList& AList) {
  // Adds the tips of the tabs themselves, not those of the groups below them; these come when
  // KeyTipExecute makes a tab the container. Without headers nothing is added here, and the
  // ribbon's node supplies the active tab's group tips instead.
  if (!IsVisible()) return;
  for (Integer i = 0; i < ChildTotal(); ++i)
    if (TqzBarAccessibilityHelper* tab = SelectableTab(Ribbon(), i)) tab->AddOwnKeyTipData(AList);
}

// ---- Tab -------------------------------------------------------------------------------------

TqzRibbonTab* TqzRibbonTabAccessibilityHelper::Tab() const { return static_cast<TqzRibbonTab*>(GetOwnerObject()); }

TkvAccessibilityHelper* TqzRibbonTabAccessibilityHelper::ChildAt(Integer AIndex) {
  return AIndex == 0 ? Tab()->GetDockControl()->GetAccessibilityHelper() : nullptr;
}

Integer TqzRibbonTabAccessibilityHelper::ChildTotal() { return 1; }

Integer TqzRibbonTabAccessibilityHelper::IndexOfChild(TkvAccessibilityHelper* AChild) {
  return AChild && AChild == ChildAt(0) ? 0 : -1;
}

TkvAccessibilityHelper* TqzRibbonTabAccessibilityHelper::ParentNode() {
  // A tab can be without a ribbon. The methods of this node check for that and answer with nil, an
  // empty rectangle or the invisible state.
  TqzCustomRibbon* ribbon = Tab()->GetRibbon();
  return ribbon ? ribbon->GetTabRowAccessibilityHelper() : nullptr;
}

HWND TqzRibbonTabAccessibilityHelper::OwnerWindow() {
  TqzCustomRibbon* ribbon = Tab()->GetRibbon();
  return ribbon && ribbon->HandleAllocated() ? ribbon->GetHandle() : nullptr;
}

TRect TqzRibbonTabAccessibilityHelper::ScreenRect(Integer) {
  TqzCustomRibbon* ribbon = Tab()->GetRibbon();
  // Find gives nil for a tab without a laid-out header, which then has an empty rectangle.
  TqzRibbonTabViewInfo* header = ribbon ? ribbon->GetViewInfo()->GetTabsViewInfo()->Find(Tab()) : nullptr;
  return header ? RibbonToScreen(ribbon, header->GetBounds()) : TRect();
}

// Both conditions are needed: StateFlags speaks of the tab alone, so a visible tab stays visible
// while the whole row of headers is hidden.
bool TqzRibbonTabAccessibilityHelper::IsSelectableTarget() { return IsVisible() && IsHeaderShown(); }

bool TqzRibbonTabAccessibilityHelper::IsHeaderShown() {
  TqzCustomRibbon* ribbon = Tab()->GetRibbon();
  return ribbon && ribbon->GetViewInfo()->AreTabHeadersShown(false);
}

TqzBarAccessibilityHelper* TqzRibbonTabAccessibilityHelper::GroupsEnd(bool AFirst) {
  return SelectableInSubtree(Tab()->GetDockControl()->GetAccessibilityHelper(), AFirst);
}

TqzBarHelperRef TqzRibbonTabAccessibilityHelper::AdjacentSibling(bool AForward) {
  // Without a header the selection stands on a tab that shows nothing. Moving forward then enters
  // the tab's groups at their first selectable element, moving backward at their last.
  if (!IsHeaderShown()) return BarHelperRef(GroupsEnd(AForward));
  return TqzBarAccessibilityHelper::AdjacentSibling(AForward);
}

Integer TqzRibbonTabAccessibilityHelper::StateFlags(Integer) {
  return Tab()->GetVisible() && Tab()->GetRibbon() ? 0 : STATE_SYSTEM_INVISIBLE;
}

TqzBarManager* TqzRibbonTabAccessibilityHelper::OwningBarManager() {
  TqzCustomRibbon* ribbon = Tab()->GetRibbon();
  return ribbon ? ribbon->GetBarManager() : nullptr;
}

void TqzRibbonTabAccessibilityHelper::BecomeSelected(bool ASetFocus) {
  TqzBarAccessibilityHelper::BecomeSelected(ASetFocus);
  TqzCustomRibbon* ribbon = Tab()->GetRibbon();
  if (!ribbon) return;
  // Arrowing along the tabs switches the groups at once while they show. While they are hidden the
  // active tab stays as it is until Enter, Space or a key tip opens the popup.
  if (ribbon->AreTabGroupsShown()) ribbon->SetActiveTab(Tab());
  ribbon->Invalidate();
}

void TqzRibbonTabAccessibilityHelper::LoseSelection(const TqzBarHelperRef& ANextSelected) {
  TqzBarAccessibilityHelper::LoseSelection(ANextSelected);
  if (TqzCustomRibbon* ribbon = Tab()->GetRibbon()) ribbon->Invalidate();
}

String TqzRibbonTabAccessibilityHelper::AssignedKeyTip() {
  const String keyTip = Tab()->GetKeyTip();
  // A tip that starts with a digit is refused, because the quick access toolbar's tips all start
  // with one: a tab tip "1" would clash with the first toolbar item. So "5" gives an empty string
  // and "H1" stays.
  return !keyTip.empty() && keyTip[0] >= '0' && keyTip[0] <= '9' ? String() : keyTip;
}

void TqzRibbonTabAccessibilityHelper::FillKeyTipInfo(TqzBarKeyTipInfo& AInfo) {
  TqzBarAccessibilityHelper::FillKeyTipInfo(AInfo);
  TqzCustomRibbon* ribbon = Tab()->GetRibbon();
  if (!ribbon) return;
  const TRect header = ScreenRect(CHILDID_SELF);
  // The tip hangs from the header's text line: below the font's descent.
  HDC dc = GetDC(nullptr);
  // The header font is put into a screen DC just to be measured. The old font goes back before the
  // DC is released, so the DC does not hold on to the ribbon's font.
  HGDIOBJ old = SelectObject(dc, ribbon->GetFonts()->GetTabHeaderFont(0)->GetHandle());
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // A header that ends at y 60 with a descent of 4 puts the anchor at 56. Vertical placement 1
  // starts the tip there, so it reaches below the header and leaves most of the caption readable.
  AInfo.Anchor = TPoint((header.Left + header.Right) / 2, header.Bottom - metrics.tmDescent);
  AInfo.HorzAlign = 2;
  AInfo.VertAlign = 1;
  AInfo.Enabled = true;
}

void TqzRibbonTabAccessibilityHelper::KeyTipExecute() {
  TqzCustomRibbon* ribbon = Tab()->GetRibbon();
  TqzBarNavigationController* controller = NavigationControllerInstance();
  // With the groups switched off, the tab has to be made active before its popup opens, and the
  // selection is cleared so that none is left on the tab behind the popup. With the groups on, it
  // is enough to make the tab the container, which brings up the tips of its groups.
  if (ribbon && !ribbon->GetShowTabGroups()) {
    ribbon->SetActiveTab(Tab());
    controller->SetSelection(nullptr, nullptr);
    // The popup makes this tab the key-tip container once its groups show, and runs until it
    // closes.
    ribbon->ShowTabGroupsPopup(rgpeKeyTips);
    return;
  }
  controller->SetKeyTipContainer(BarHelperRef(this), String());
}

void TqzRibbonTabAccessibilityHelper::LeaveKeyTipLevel() {
  // The popup holds the groups whose key tips are left.
  TqzBarHelperRef self = BarHelperRef(this);
  // The reference in self keeps this node alive while the popup closes, because the inherited call
  // still works on it afterwards.
  if (TqzCustomRibbon* ribbon = Tab()->GetRibbon()) ribbon->CloseTabGroupsPopup();
  TqzBarAccessibilityHelper::LeaveKeyTipLevel();
}

TqzBarHelperRef TqzRibbonTabAccessibilityHelper::NeighbourInDirection(Integer ADirection) {
  TqzCustomRibbon* ribbon = Tab()->GetRibbon();
  if (!ribbon) return nullptr;
  // A hidden header has no place to measure from, so every direction leads to the first element of
  // the groups.
  if (!IsHeaderShown()) return BarHelperRef(GroupsEnd(true));
  switch (ADirection) {
    case kvNavigateLeft:
    case kvNavigateRight: {
      const Integer step = ADirection == kvNavigateLeft ? -1 : 1;
      // Left and right skip tabs that cannot be selected. Past either end comes the application
      // button, whose own neighbours are the first and last tab, so the row forms a ring. With
      // tabs 0 to 3 and tab 2 hidden, going right from 1 gives 3, then the button, then 0.
      for (Integer i = Tab()->PositionInCollection() + step; i >= 0 && i < ribbon->GetTabs()->GetCount(); i += step)
        if (TqzBarAccessibilityHelper* node = SelectableTab(ribbon, i)) return BarHelperRef(node);
      TqzBarAccessibilityHelper* button = ribbon->GetApplicationButtonAccessibilityHelper();
      return button->IsSelectableTarget() ? BarHelperRef(button) : nullptr;
    }
    case kvNavigateUp:
      // Finds the toolbar's nearest element upwards. Without a toolbar the answer is nil.
      return BarHelperRef(NearestIn(QuickAccessNode(ribbon), this, ADirection, false));
    case kvNavigateDown:
      // Down enters at the first element of the groups, wherever the header stands horizontally.
      return BarHelperRef(Tab()->GetDockControl()->GetAccessibilityHelper()->FirstSelectableDescendant());
    default:
      return TqzBarAccessibilityHelper::NeighbourInDirection(ADirection);
  }
}

bool TqzRibbonTabAccessibilityHelper::ProcessNavKey(Word& AKey) {
  if (TqzBarAccessibilityHelper::ProcessNavKey(AKey)) return true;
  TqzCustomRibbon* ribbon = Tab()->GetRibbon();
  // Enter and Space do something of their own just while the groups are switched off: they open
  // the popup with its first element selected. While the groups are on, the selected tab already
  // shows them and the key is left unhandled.
  if (!ribbon || ribbon->GetShowTabGroups() || (AKey != VK_RETURN && AKey != VK_SPACE)) return false;
  ribbon->SetActiveTab(Tab());
  ribbon->ShowTabGroupsPopup(rgpeFirstElement);
  return true;
}

bool TqzRibbonTabAccessibilityHelper::AcceptsKey(Word AKey) {
  if (TqzBarAccessibilityHelper::AcceptsKey(AKey) || AKey == VK_ESCAPE) return true;
  TqzCustomRibbon* ribbon = Tab()->GetRibbon();
  // Has to match the condition in ProcessNavKey, so that Enter and Space are claimed exactly when
  // they can open the popup.
  return ribbon && !ribbon->GetShowTabGroups() && (AKey == VK_RETURN || AKey == VK_SPACE);
}

// ---- Application button ----------------------------------------------------------------------

TqzCustomRibbon* TqzRibbonApplicationButtonAccessibilityHelper::Ribbon() const {
  return static_cast<TqzCustomRibbon*>(GetOwnerObject());
}

TkvAccessibilityHelper* TqzRibbonApplicationButtonAccessibilityHelper::ParentNode() {
  return Ribbon()->GetAccessibilityHelper();
}

HWND TqzRibbonApplicationButtonAccessibilityHelper::OwnerWindow() {
  return Ribbon()->HandleAllocated() ? Ribbon()->GetHandle() : nullptr;
}

TRect TqzRibbonApplicationButtonAccessibilityHelper::ScreenRect(Integer) {
  return RibbonToScreen(Ribbon(), Ribbon()->GetViewInfo()->GetApplicationButtonBounds());
}

bool TqzRibbonApplicationButtonAccessibilityHelper::IsSelectableTarget() { return IsVisible(); }

Integer TqzRibbonApplicationButtonAccessibilityHelper::StateFlags(Integer) {
  return Ribbon()->GetViewInfo()->IsApplicationButtonShown(false) ? 0 : STATE_SYSTEM_INVISIBLE;
}

TqzBarManager* TqzRibbonApplicationButtonAccessibilityHelper::OwningBarManager() { return Ribbon()->GetBarManager(); }

String TqzRibbonApplicationButtonAccessibilityHelper::AssignedKeyTip() {
  return Ribbon()->GetApplicationButton()->GetKeyTip();
}

void TqzRibbonApplicationButtonAccessibilityHelper::FillKeyTipInfo(TqzBarKeyTipInfo& AInfo) {
  TqzBarAccessibilityHelper::FillKeyTipInfo(AInfo);
  // Placement 2 centres the tip vertically as well, so it stands in the middle of the button.
  AnchorAtCentre(AInfo, ScreenRect(CHILDID_SELF), 2);
}

void TqzRibbonApplicationButtonAccessibilityHelper::BecomeSelected(bool ASetFocus) {
  TqzBarAccessibilityHelper::BecomeSelected(ASetFocus);
  // The button has no window of its own; the ribbon is repainted to show or remove the selection.
  Ribbon()->Invalidate();
}

void TqzRibbonApplicationButtonAccessibilityHelper::LoseSelection(const TqzBarHelperRef& ANextSelected) {
  TqzBarAccessibilityHelper::LoseSelection(ANextSelected);
  Ribbon()->Invalidate();
}

// Takes the same way as Space and Down, but the posted message asks for the menu's key tips
// instead of its first element.
void TqzRibbonApplicationButtonAccessibilityHelper::KeyTipExecute() { OpenMenuByKey(QZM_RIBBON_MENUKEYTIPS); }

TqzBarHelperRef TqzRibbonApplicationButtonAccessibilityHelper::NeighbourInDirection(Integer ADirection) {
  switch (ADirection) {
    case kvNavigateLeft:
    case kvNavigateRight:
      // Closes the ring with the tab row: right leads to the first selectable tab, left to the
      // last.
      return BarHelperRef(EndTab(Ribbon(), ADirection == kvNavigateRight));
    case kvNavigateUp:
      return nullptr;
    default:
      return TqzBarAccessibilityHelper::NeighbourInDirection(ADirection);
  }
}

bool TqzRibbonApplicationButtonAccessibilityHelper::ProcessNavKey(Word& AKey) {
  if (TqzBarAccessibilityHelper::ProcessNavKey(AKey)) return true;
  // Down opens the menu if the inherited handling had no use for it. The answer is false without a
  // menu or a ribbon window, so the key then stays unhandled.
  return (AKey == VK_SPACE || AKey == VK_DOWN) && OpenMenuByKey(QZM_RIBBON_SELECTFIRSTINMENU);
}

bool TqzRibbonApplicationButtonAccessibilityHelper::AcceptsKey(Word AKey) {
  return TqzBarAccessibilityHelper::AcceptsKey(AKey) || AKey == VK_ESCAPE || AKey == VK_SPACE;
}

// The message waits in the queue until the menu's loop runs: the menu is open by then.
bool TqzRibbonApplicationButtonAccessibilityHelper::OpenMenuByKey(UINT AMessage) {
  TqzCustomRibbon* ribbon = Ribbon();
  TqzBarApplicationMenu* menu = ribbon->GetApplicationButton()->GetMenu();
  // Checked before anything is changed, so a refusal leaves the close-up handler and the selection
  // as they were.
  if (!menu || !ribbon->HandleAllocated()) return false;
  TqzBarHelperRef self = BarHelperRef(this);
  // The menu's own handler is replaced for this one opening and put back on both ways out.
  // MenuClosedUp calls it in between, so the program's handler still runs. The reference in self
  // keeps this node alive meanwhile, since the handler points to it.
  FPreviousCloseUp = menu->GetOnCloseUp();
  menu->SetOnCloseUp(MakeEvent<&TqzRibbonApplicationButtonAccessibilityHelper::MenuClosedUp>(this));
  NavigationControllerInstance()->DeselectCurrent();
  // Has to be posted before ShowApplicationMenu, which returns when the menu has closed. If the
  // click handler takes over and no menu opens, QZMRibbonMenuMessage finds no open menu and does
  // nothing.
  PostMessage(ribbon->GetHandle(), AMessage, 0, 0);
  try {
    ribbon->ShowApplicationMenu();
  } catch (...) {
    menu->SetOnCloseUp(FPreviousCloseUp);
    throw;
  }
  menu->SetOnCloseUp(FPreviousCloseUp);
  // True even when ShowApplicationMenu answered false: the attempt was made and the key counts as
  // used.
  return true;
}

void TqzRibbonApplicationButtonAccessibilityHelper::MenuClosedUp(TObject* Sender) {
  // The handler saved by OpenMenuByKey runs first, before the selection is moved.
  FPreviousCloseUp(Sender);
  TqzBarApplicationMenu* menu = Ribbon()->GetApplicationButton()->GetMenu();
  TqzBarSubMenuControl* window = menu ? menu->GetMenuControl() : nullptr;
  TqzBarNavigationController* controller = NavigationControllerInstance();
  // The button is selected again just when Escape closed the menu and navigation is still on.
  // After a click or a command the selection does not come back.
  if (window && window->GetClosedByEsc() && controller->InNavigationMode())
    controller->MoveSelection(false, BarHelperRef(this));
}

// ---- Groups dock control ---------------------------------------------------------------------

TqzRibbonGroupsDockControl* TqzRibbonGroupsDockControlAccessibilityHelper::GroupsDockControl() const {
  return static_cast<TqzRibbonGroupsDockControl*>(GetOwnerObject());
}

TkvAccessibilityHelper* TqzRibbonGroupsDockControlAccessibilityHelper::ChildAt(Integer AIndex) {
  // Indexes count the visible groups. With three groups of which the second is hidden, index 1 is
  // the third group, and ChildTotal and IndexOfChild count in the same way.
  const std::vector<TqzRibbonGroupBarControl*> groups = GroupsDockControl()->GetViewInfo()->VisibleGroups();
  return AIndex >= 0 && AIndex < static_cast<Integer>(groups.size()) ? groups[AIndex]->GetAccessibilityHelper()
                                                                      : nullptr;
}

Integer TqzRibbonGroupsDockControlAccessibilityHelper::ChildTotal() {
  return static_cast<Integer>(GroupsDockControl()->GetViewInfo()->VisibleGroups().size());
}

Integer TqzRibbonGroupsDockControlAccessibilityHelper::IndexOfChild(TkvAccessibilityHelper* AChild) {
  const std::vector<TqzRibbonGroupBarControl*> groups = GroupsDockControl()->GetViewInfo()->VisibleGroups();
  for (size_t i = 0; i < groups.size(); ++i)
    if (AChild && AChild->GetOwnerObject() == groups[i]) return static_cast<Integer>(i);
  return -1;
}

TkvAccessibilityHelper* TqzRibbonGroupsDockControlAccessibilityHelper::ParentNode() {
  TqzRibbonTab* tab = GroupsDockControl()->GetTab();
  TqzCustomRibbon* ribbon = tab->GetRibbon();
  // While the popup shows the active tab's groups, the dock is the root of its own tree, which
  // keeps navigation from climbing out of the popup into the ribbon. KeyTipParent still names the
  // tab, so leaving the groups' key tips leads back to the tab's level.
  if (ribbon && ribbon->IsTabGroupsPopupShown() && tab == ribbon->GetActiveTab()) return nullptr;
  return tab->GetAccessibilityHelper();
}

TqzBarAccessibilityHelper* TqzRibbonGroupsDockControlAccessibilityHelper::KeyTipParent() {
  return GroupsDockControl()->GetTab()->GetAccessibilityHelper();
}

TqzBarHelperRef TqzRibbonGroupsDockControlAccessibilityHelper::DefaultNavigationObject() {
  return BarHelperRef(FirstSelectableDescendant());
}

Integer TqzRibbonGroupsDockControlAccessibilityHelper::StateFlags(Integer AChildID) {
  TqzCustomRibbon* ribbon = GroupsDockControl()->GetTab()->GetRibbon();
  // The groups count as invisible while the ribbon does not show them, whatever the state of the
  // dock's own window.
  if (!ribbon || !ribbon->AreTabGroupsShown()) return STATE_SYSTEM_INVISIBLE;
  return TqzDockControlAccessibilityHelper::StateFlags(AChildID);
}

// ---- Group window ----------------------------------------------------------------------------

TqzRibbonGroupBarControl* TqzRibbonGroupBarControlAccessibilityHelper::GroupBarControl() const {
  return static_cast<TqzRibbonGroupBarControl*>(GetOwnerObject());
}

Integer TqzRibbonGroupBarControlAccessibilityHelper::ChildTotal() {
  // A collapsed group is a leaf that can be selected itself, as IsSelectableTarget tells. An
  // expanded one is a mere container whose items take the selection.
  return GroupBarControl()->GetCollapsed() ? 0 : TqzBarControlAccessibilityHelper::ChildTotal();
}

bool TqzRibbonGroupBarControlAccessibilityHelper::IsSelectableTarget() {
  return GroupBarControl()->GetCollapsed() && IsVisible();
}

bool TqzRibbonGroupBarControlAccessibilityHelper::HasKeyTip() {
  return GroupBarControl()->OwnsBar();
}

String TqzRibbonGroupBarControlAccessibilityHelper::AssignedKeyTip() { return GroupBarControl()->GetBar()->GetKeyTip(); }

String TqzRibbonGroupBarControlAccessibilityHelper::DefaultKeyTip() {
  // The whole first character of the caption, however many bytes it takes.
  const String caption = GroupBarControl()->GetBar()->GetCaption();
  // "Font" gives "ZF". For an empty caption CharNext stays at the end of the string, so the tip is
  // "Z" alone. The caption is held in a local so that both pointers refer to the same text.
  return "Z" + String(caption.c_str(), CharNext(caption.c_str()));
}

void TqzRibbonGroupBarControlAccessibilityHelper::FillKeyTipInfo(TqzBarKeyTipInfo& AInfo) {
  TqzBarControlAccessibilityHelper::FillKeyTipInfo(AInfo);
  TqzRibbonGroupBarControl* group = GroupBarControl();
  // For an invisible tip the inherited values stay, and the group's window is not asked for a
  // rectangle.
  if (!AInfo.Visible) return;
  RECT r;
  GetWindowRect(group->GetHandle(), &r);
  AInfo.Anchor = TPoint((r.Left + r.Right) / 2, group->KeyTipLine(3));
  AInfo.HorzAlign = 2;
  AInfo.VertAlign = 1;
  AInfo.Enabled = true;
}

void TqzRibbonGroupBarControlAccessibilityHelper::BecomeSelected(bool ASetFocus) {
  TqzRibbonGroupBarControl* group = GroupBarControl();
  if (!group->GetCollapsed()) {
    TqzBarControlAccessibilityHelper::BecomeSelected(ASetFocus);
    return;
  }
  // A collapsed group is selected as one element, with its parent passed along. Its window is
  // repainted to show this, and the dock scrolls it into view if it lies outside.
  NavigationControllerInstance()->SetSelection(BarHelperRef(this), BarHelperRef(ParentHelper()));
  group->RepaintAll();
  if (auto* dock = dynamic_cast<TqzRibbonGroupsDockControl*>(group->GetDockControl()))
    dock->MakeRectVisible(group->GetBoundsRect());
}

void TqzRibbonGroupBarControlAccessibilityHelper::LoseSelection(const TqzBarHelperRef& ANextSelected) {
  TqzRibbonGroupBarControl* group = GroupBarControl();
  if (!group->GetCollapsed()) {
    TqzBarControlAccessibilityHelper::LoseSelection(ANextSelected);
    return;
  }
  // Counterpart to the collapsed case of BecomeSelected: the selection is cleared, then the group
  // is painted without it.
  NavigationControllerInstance()->SetSelection(nullptr, nullptr);
  group->RepaintAll();
}

void TqzRibbonGroupBarControlAccessibilityHelper::KeyTipExecute() {
  TqzRibbonGroupBarControl* group = GroupBarControl();
  // The items of an expanded group have tips of their own, so there is nothing to run for the
  // group. A collapsed one drops its popup through mark state 2 and passes the key tips on to it;
  // if no popup appeared, the container stays as it was.
  if (!group->GetCollapsed()) return;
  TqzBarNavigationController* controller = NavigationControllerInstance();
  controller->SetSelection(nullptr, nullptr);
  group->ChangeMarkState(2);
  if (TqzBarControl* popup = group->GetQuickPopup())
    controller->SetKeyTipContainer(BarHelperRef(popup->GetAccessibilityHelper()), String());
}

TqzBarAccessibilityHelper* TqzRibbonGroupBarControlAccessibilityHelper::KeyTipParent() {
  // A popup's key-tip level lies below the collapsed group that opened it, not below whatever
  // holds the popup's window.
  if (auto* popup = dynamic_cast<TqzRibbonCollapsedGroupPopupBarControl*>(GroupBarControl()))
    if (TqzRibbonGroupBarControl* group = popup->CollapsedGroup()) return group->GetAccessibilityHelper();
  return TqzBarControlAccessibilityHelper::KeyTipParent();
}

void TqzRibbonGroupBarControlAccessibilityHelper::LeaveKeyTipLevel() {
  // A group button's popup: its key tips go while it is whole, then it closes and the keyboard
  // is back on the button, at the quick access toolbar's level.
  if (auto* buttonPopup = dynamic_cast<TqzRibbonQuickAccessGroupButtonPopupBarControl*>(GroupBarControl()))
    if (TqzRibbonQuickAccessGroupButtonControl* control = buttonPopup->GroupButtonControl()) {
      TqzBarHelperRef self = BarHelperRef(this);
      TqzBarHelperRef button = BarHelperRef(control->GetAccessibilityHelper());
      TqzBarNavigationController* controller = NavigationControllerInstance();
      // The container moves to the level above the button while the popup still exists, and the
      // button is selected after the popup has closed. The reference in self keeps this node alive
      // until then.
      controller->SetKeyTipContainer(BarHelperRef(KeyTipLevelAbove(button->BarHelperObject())), String());
      control->CloseUp(true);
      controller->MoveSelection(true, button);
      return;
    }
  auto* popup = dynamic_cast<TqzRibbonCollapsedGroupPopupBarControl*>(GroupBarControl());
  TqzRibbonGroupBarControl* group = popup ? popup->CollapsedGroup() : nullptr;
  // A group that is not in a popup has nothing to close, so the inherited way up is enough.
  if (!group) {
    TqzBarControlAccessibilityHelper::LeaveKeyTipLevel();
    return;
  }
  // The popup and this node's owner go with the mark.
  TqzBarHelperRef groupNode = BarHelperRef(group->GetAccessibilityHelper());
  // The last use of the popup. What follows works with the group's node, held by reference above:
  // the level above it becomes the container and the group itself is selected.
  group->ChangeMarkState(0);
  TqzBarNavigationController* controller = NavigationControllerInstance();
  TqzBarAccessibilityHelper* above = KeyTipLevelAbove(groupNode->BarHelperObject());
  controller->SetKeyTipContainer(BarHelperRef(above), String());
  controller->MoveSelection(true, groupNode);
}

void TqzRibbonGroupBarControlAccessibilityHelper::CaptionButtonKeyTipPlacement(TqzBarCaptionButton*,
                                                                              Integer& AAnchorY, Byte& AVertAlign) {
  AAnchorY = GroupBarControl()->KeyTipLine(3);
  AVertAlign = 1;
}

void TqzRibbonGroupBarControlAccessibilityHelper::ItemKeyTipPlacement(TqzBarItemControl* AControl, TPoint& AAnchor,
                                                                      Byte& AVertAlign, Byte& AHorzAlign) {
  TqzRibbonGroupBarControl* group = GroupBarControl();
  const TRect item = GetItemControlBounds(AControl);
  AVertAlign = 2;
  AHorzAlign = 2;
  TqzBarItemControlViewInfo* info = AControl->GetViewInfo();
  if (info->GetViewLevel() == ivlLargeIconWithText) {
    AAnchor = TPoint((item.Left + item.Right) / 2, group->KeyTipLine(2));
    return;
  }
  Integer row = info->GetLayoutValueB();
  if (info->GetLayoutValueA() == 2 && row == 1) row = 2;
  if (info->GetLayoutValueA() == 1) row = 1;
  Integer x = (item.Left + item.Right) / 2;
  if (AControl->GetDrawParams()->ContentParts & qzContentIcon) {
    // The image's place is known once the item was drawn.
    group->Update();
    const TRect glyph = info->GetGlyphBounds();
    // With an image the tip starts at the image's middle instead of being centred on the item. An
    // item from 100 to 180 would get x 140, but an image from 4 to 20 in a window whose client
    // area starts at 96 gives 108. An empty image rectangle leaves the tip centred.
    if (!IsRectEmpty(&glyph)) {
      x = group->ClientToScreen(TPoint((glyph.Left + glyph.Right) / 2, 0)).X;
      AHorzAlign = 1;
    }
  }
  AAnchor = TPoint(x, group->KeyTipLine(row));
}

TqzBarHelperRef TqzRibbonGroupBarControlAccessibilityHelper::ItemNeighbourInDirection(TqzBarItemControl* AControl,
                                                                                     Integer ADirection) {
  return GroupNeighbour(AControl->GetAccessibilityHelper(), ADirection);
}

TqzBarHelperRef TqzRibbonGroupBarControlAccessibilityHelper::NeighbourInDirection(Integer ADirection) {
  // In an expanded group the items ask through ItemNeighbourInDirection. A collapsed group is
  // itself the starting element and searches by the same rules as an item.
  if (!GroupBarControl()->GetCollapsed()) return TqzBarControlAccessibilityHelper::NeighbourInDirection(ADirection);
  return GroupNeighbour(this, ADirection);
}

TqzBarHelperRef TqzRibbonGroupBarControlAccessibilityHelper::GroupNeighbour(TqzBarAccessibilityHelper* AFrom,
                                                                            Integer ADirection) {
  TqzRibbonGroupBarControl* group = GroupBarControl();
  std::vector<TqzBarAccessibilityHelper*> candidates;
  const TRect from = AFrom->ScreenRect(CHILDID_SELF);
  // Up and down search inside this group and, if one is open, its popup; left and right search all
  // groups of the dock. Both ask for overlap with the starting element, so a move stays in its
  // column or row.
  if (ADirection == kvNavigateUp || ADirection == kvNavigateDown) {
    // The group's own items (and those of its open popup); its caption buttons come last.
    CollectNavigationTargets(AFrom, candidates, true, ADirection, from);
    if (TqzBarControl* popup = group->GetQuickPopup())
      popup->GetAccessibilityHelper()->CollectNavigationTargets(AFrom, candidates, true, ADirection, from);
    // Caption buttons are taken out here so that they cannot win over an item. They get their turn
    // further down, when Down has found no item.
    std::erase_if(candidates, [](TqzBarAccessibilityHelper* ANode) {
      return dynamic_cast<TqzBarCaptionButtonAccessibilityHelper*>(ANode) != nullptr;
    });
  } else {
    auto* dock = dynamic_cast<TqzRibbonGroupsDockControl*>(group->GetDockControl());
    // A group outside a groups dock, such as one in a popup, searches left and right among its own
    // elements.
    TqzBarAccessibilityHelper* row = dock ? dock->GetAccessibilityHelper() : this;
    row->CollectNavigationTargets(AFrom, candidates, true, ADirection, from);
  }
  if (TqzBarAccessibilityHelper* found = FindNearestNavigationTarget(AFrom, candidates, ADirection, false))
    return BarHelperRef(found);
  // Nothing lies further that way inside the group, so what follows decides where the selection
  // may leave it.
  TqzCustomRibbon* ribbon = group->Ribbon();
  TCustomForm* form = ribbon ? ::GetParentForm(ribbon) : nullptr;
  // A popup keeps the keyboard inside.
  const bool inPopup = group->OwnsBar() || (form && IsVisiblePopup(form));
  // Up leaves the group for the active tab, provided its header can be selected. Inside a popup it
  // falls through to the next line and ends with nil, as left and right do.
  if (ADirection == kvNavigateUp && !inPopup) return BarHelperRef(ActiveTabNode(ribbon));
  if (ADirection != kvNavigateDown) return nullptr;
  TqzBarCaptionButtons* buttons = group->GetCaptionButtons();
  // Overlap is not asked for, so a caption button that is not below the item's column is reached
  // too. When the group has caption buttons the search ends with them, and the quick access
  // toolbar is not tried.
  if (!group->GetCollapsed() && buttons && buttons->GetCount() > 0)
    return BarHelperRef(NearestIn(buttons->GetAccessibilityHelper(), AFrom, ADirection, false));
  // The last resort for Down is a quick access toolbar placed below the groups.
  return inPopup || !ribbon ? nullptr : BarHelperRef(NearestIn(QuickAccessNode(ribbon), AFrom, ADirection, false));
}

bool TqzRibbonGroupBarControlAccessibilityHelper::ProcessNavKey(Word& AKey) {
  TqzRibbonGroupBarControl* group = GroupBarControl();
  // Enter and Space open a collapsed group; every other key, and every key of an expanded group,
  // goes the inherited way.
  if (!group->GetCollapsed() || (AKey != VK_RETURN && AKey != VK_SPACE))
    return TqzBarControlAccessibilityHelper::ProcessNavKey(AKey);
  TqzBarHelperRef self = BarHelperRef(this);
  // The group gives up the selection before its popup opens, because the popup's first element
  // takes it next. The node stays referenced by self meanwhile.
  LoseSelection(nullptr);
  group->ChangeMarkState(2);
  if (TqzBarControl* popup = group->GetQuickPopup())
    SelectFirstInBar(popup->GetAccessibilityHelper());
  return true;
}

bool TqzRibbonGroupBarControlAccessibilityHelper::AcceptsKey(Word AKey) {
  // The keys a collapsed group uses itself, on top of the inherited ones: Enter and Space match
  // ProcessNavKey.
  if (GroupBarControl()->GetCollapsed() && (AKey == VK_RETURN || AKey == VK_ESCAPE || AKey == VK_SPACE)) return true;
  return TqzBarControlAccessibilityHelper::AcceptsKey(AKey);
}

// ---- Quick access toolbar --------------------------------------------------------------------

String QuickAccessKeyTip(Integer AIndex) {
  // There are 45 tips, for the places 0 to 44: nine single digits, nine pairs of digits and
  // twenty-seven pairs with a letter or bracket. Any other place gets an empty string, which
  // callers take as no tip.
  if (AIndex < 0 || AIndex > 44) return String();
  // Place 0 gives "1" and place 8 gives "9".
  if (AIndex <= 8) return String(1, static_cast<char>('1' + AIndex));
  // Counts down: place 9 gives "09" and place 17 gives "01". "00" does not occur, which leaves it
  // free for the toolbar's mark.
  if (AIndex <= 17) return "0" + String(1, static_cast<char>('0' + 18 - AIndex));
  // Twenty-seven letters: "0A" to "0Z", then "0[".
  return "0" + String(1, static_cast<char>('A' + AIndex - 18));
}

TkvAccessibilityHelper* TqzRibbonQuickAccessBarControlAccessibilityHelper::ChildAt(Integer AIndex) {
  // The mark is one more child after the items, at the index equal to the inherited total.
  // ChildTotal counts it just while the toolbar shows it, so callers should stay below that total.
  if (AIndex == TCustomqzBarControlAccessibilityHelper::ChildTotal()) return ToolbarControl()->GetMarkAccessibilityHelper();
  return TCustomqzBarControlAccessibilityHelper::ChildAt(AIndex);
}

Integer TqzRibbonQuickAccessBarControlAccessibilityHelper::ChildTotal() {
  return TCustomqzBarControlAccessibilityHelper::ChildTotal() + (ToolbarControl()->ShowsMark() ? 1 : 0);
}

Integer TqzRibbonQuickAccessBarControlAccessibilityHelper::IndexOfChild(TkvAccessibilityHelper* AChild) {
  if (AChild && AChild == ToolbarControl()->GetMarkAccessibilityHelper())
    return TCustomqzBarControlAccessibilityHelper::ChildTotal();
  return TCustomqzBarControlAccessibilityHelper::IndexOfChild(AChild);
}

TqzBarHelperRef TqzRibbonQuickAccessBarControlAccessibilityHelper::ItemNeighbourInDirection(TqzBarItemControl* AControl,
                                                                                           Integer ADirection) {
  return NeighbourOf(AControl->GetAccessibilityHelper(), ADirection);
}

TqzBarHelperRef TqzRibbonQuickAccessBarControlAccessibilityHelper::NeighbourOf(TqzBarAccessibilityHelper* AFrom,
                                                                              Integer ADirection) {
  // Items and the mark both search through here and so move among the same candidates. Overlap is
  // not asked for, so an element out of line with the start can be reached as well.
  return BarHelperRef(NearestIn(this, AFrom, ADirection, false));
}

TkvAccessibilityHelper* TqzRibbonQuickAccessBarControlAccessibilityHelper::ParentNode() {
  TqzCustomRibbon* ribbon = static_cast<TqzRibbonQuickAccessBarControl*>(ToolbarControl())->Ribbon();
  return ribbon ? ribbon->GetAccessibilityHelper() : nullptr;
}

namespace {

// The toolbar whose mark opened the popup; nil for the toolbar's own window.
TqzRibbonQuickAccessBarControl* PopupOpener(TqzBarControl* AWindow) {
  auto* popup = dynamic_cast<TqzRibbonQuickAccessPopupBarControl*>(AWindow);
  return popup ? dynamic_cast<TqzRibbonQuickAccessBarControl*>(popup->GetOpenerBar()) : nullptr;
}

// An empty rectangle marks a link that got no place on the toolbar.
bool IsPlaced(TqzBarItemLink* ALink) { return !IsRectEmpty(&ALink->GetItemRect()); }

}  // namespace

void TqzRibbonQuickAccessBarControlAccessibilityHelper::CollectChildKeyTipData(TqzBarKeyTipList& AList) {
  if (!IsVisible()) return;
  TqzBarControl* window = ToolbarControl();
  // The place decides the key tip, whatever the item's own.
  auto add = [&AList](TqzBarItemLink* ALink, Integer AIndex, bool AVisible) {
    TqzBarItemControl* control = ALink->GetControl();
    const String keyTip = QuickAccessKeyTip(AIndex);
    // Links without a control and places past 44 get no entry at all.
    if (!control || keyTip.empty()) return;
    std::unique_ptr<TqzBarKeyTipData> data = control->GetAccessibilityHelper()->NewKeyTipData();
    data->Info.KeyTip = keyTip;
    // The caller can hide a tip but cannot make one visible that the item itself reports as
    // invisible.
    data->Info.Visible = data->Info.Visible && AVisible;
    AList.push_back(std::move(data));
  };
  if (TqzRibbonQuickAccessBarControl* toolbar = PopupOpener(window)) {
    // The links the toolbar shows keep their numbers unseen; the popup's follow (its last link
    // is the customize entry).
    TqzBarItemLinks* own = toolbar->GetItemLinks();
    // Numbers the popup's links after those on the toolbar. With three links placed there, these
    // take "1" to "3" unseen and the popup's first link gets "4", so no tip in the popup repeats
    // one of the toolbar's.
    Integer shown = 0;
    for (Integer i = 0; own && i < own->GetVisibleLinkCount(); ++i)
      if (IsPlaced(own->GetVisibleLink(i))) add(own->GetVisibleLink(i), shown++, false);
    TqzBarItemLinks* links = window->GetItemLinks();
    // Stopping one short leaves out the customize entry: of five visible links four get tips.
    for (Integer i = 0; links && i + 1 < links->GetVisibleLinkCount(); ++i) add(links->GetVisibleLink(i), shown + i, true);
    return;
  }
  // The mark has a tip just while it is shown and some links are hidden, which is when it opens
  // the way to further items.
  if (window->GetLinksHidden() && window->ShowsMark())
    window->GetMarkAccessibilityHelper()->AddOwnKeyTipData(AList);
  TqzBarItemLinks* links = window->GetItemLinks();
  // A link without a place still takes its number, but its tip stays invisible. With five links
  // and three placed, "4" and "5" exist unseen.
  for (Integer i = 0; links && i < links->GetVisibleLinkCount(); ++i)
    add(links->GetVisibleLink(i), i, IsPlaced(links->GetVisibleLink(i)));
}

bool TqzRibbonQuickAccessBarControlAccessibilityHelper::HasKeyTip() {
  return PopupOpener(ToolbarControl()) != nullptr;
}

TqzBarAccessibilityHelper* TqzRibbonQuickAccessBarControlAccessibilityHelper::KeyTipParent() {
  // The popup's level lies below the toolbar it was opened from.
  if (TqzRibbonQuickAccessBarControl* toolbar = PopupOpener(ToolbarControl())) return toolbar->GetAccessibilityHelper();
  return TqzBarControlAccessibilityHelper::KeyTipParent();
}

void TqzRibbonQuickAccessBarControlAccessibilityHelper::LeaveKeyTipLevel() {
  TqzRibbonQuickAccessBarControl* toolbar = PopupOpener(ToolbarControl());
  if (!toolbar) {
    TqzBarControlAccessibilityHelper::LeaveKeyTipLevel();
    return;
  }
  // The popup's key tips go while it is whole; then the popup and this node go as the mark
  // returns to normal.
  TqzBarHelperRef self = BarHelperRef(this);
  // Taken from the toolbar that opened the popup, so it outlives the popup and can be selected at
  // the end.
  TqzBarHelperRef mark = BarHelperRef(toolbar->GetMarkAccessibilityHelper());
  TqzBarNavigationController* controller = NavigationControllerInstance();
  controller->SetKeyTipContainer(BarHelperRef(KeyTipLevelAbove(mark->BarHelperObject())), String());
  toolbar->ChangeMarkState(0);
  controller->MoveSelection(true, mark);
}

void TqzRibbonQuickAccessBarControlAccessibilityHelper::ItemKeyTipPlacement(TqzBarItemControl* AControl,
                                                                            TPoint& AAnchor, Byte& AVertAlign,
                                                                            Byte& AHorzAlign) {
  const TRect item = GetItemControlBounds(AControl);
  // The tip starts at the middle of the item and hangs over its lower half. An item from (10, 4)
  // to (32, 26) has its anchor at (21, 15).
  AAnchor = TPoint((item.Left + item.Right) / 2, (item.Top + item.Bottom) / 2);
  AHorzAlign = 2;
  AVertAlign = 1;
}

String TqzRibbonQuickAccessBarControlMarkAccessibilityHelper::DefaultKeyTip() {
  // "00" is the one pair QuickAccessKeyTip leaves out. With all links in view the mark has no
  // default tip.
  return ToolbarControl()->GetLinksHidden() ? "00" : String();
}

void TqzRibbonQuickAccessBarControlMarkAccessibilityHelper::FillKeyTipInfo(TqzBarKeyTipInfo& AInfo) {
  TqzBarControlMarkAccessibilityHelper::FillKeyTipInfo(AInfo);
  AnchorAtCentre(AInfo, ScreenRect(CHILDID_SELF), 1);
}

void TqzRibbonQuickAccessBarControlMarkAccessibilityHelper::KeyTipExecute() {
  TqzBarControl* toolbar = ToolbarControl();
  TqzBarNavigationController* controller = NavigationControllerInstance();
  // The selection is cleared before mark state 2 opens the popup, which then becomes the key-tip
  // container. If no popup appears, the container stays unchanged.
  controller->SetSelection(nullptr, nullptr);
  toolbar->ChangeMarkState(2);
  if (TqzBarControl* popup = toolbar->GetQuickPopup())
    controller->SetKeyTipContainer(BarHelperRef(popup->GetAccessibilityHelper()), String());
}

TqzBarHelperRef TqzRibbonQuickAccessBarControlMarkAccessibilityHelper::NeighbourInDirection(Integer ADirection) {
  // The cast is unchecked: a mark node of this class has to belong to a toolbar whose node is the
  // quick access one.
  auto* toolbar = static_cast<TqzRibbonQuickAccessBarControlAccessibilityHelper*>(ToolbarControl()->GetAccessibilityHelper());
  return toolbar->NeighbourOf(this, ADirection);
}

bool TqzRibbonQuickAccessGroupButtonControlAccessibilityHelper::DropDownByKey() {
  auto* control = static_cast<TqzRibbonQuickAccessGroupButtonControl*>(GetItemControl());
  control->ActivateByKey(false);
  // Asks the control for its real state, since activating it need not have opened the popup.
  return control->IsDroppedDown();
}

// ---- Window lookup ---------------------------------------------------------------------------

TqzBarHelperRef RibbonNavigationRoot(HWND AWnd) {
  TqzCustomRibbon* ribbon = nullptr;
  if (auto* form = dynamic_cast<TCustomForm*>(FindControl(AWnd))) {
    // Looks among the components the form owns and stops at the first ribbon. If the next test
    // rejects that one, no other is tried.
    for (Integer i = 0; i < form->GetComponentCount() && !ribbon; ++i)
      ribbon = dynamic_cast<TqzCustomRibbon*>(form->GetComponents(i));
    // A hidden ribbon, or one with both its tab headers and its tab groups switched off, offers
    // the keyboard nothing and counts as none.
    if (ribbon && (ribbon->GetHidden() || !(ribbon->GetShowTabHeaders() || ribbon->GetShowTabGroups()))) ribbon = nullptr;
  } else {
    // A window that is not a form is matched to its ribbon by the lookup; the visibility test
    // below holds for both ways.
    ribbon = FindShownRibbonOfWindow(AWnd);
  }
  if (!ribbon || !ribbon->GetVisible()) return nullptr;
  return BarHelperRef(ribbon->GetAccessibilityHelper());
}
