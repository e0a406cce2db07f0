// The navigation nodes of bar windows and item controls, and the owners' side: each owner makes
// its node on first request and tells it when it goes.

#include "toolkit/bars/qzBarAccessibility.h"

#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "rtl/Mbcs.h"
#include "toolkit/bars/qzBarItemControlButtons.h"
#include "toolkit/bars/qzBarItemControlEdits.h"
#include "toolkit/bars/qzBarItemControlSubItems.h"
#include "toolkit/bars/qzBarToolbars.h"
#include "toolkit/editors/kvContainer.h"
#include "user/Rects.h"

// Connects toolbars, menus, dock sites and caption buttons to a tree of nodes that report screen
// rectangles, visibility and neighbours, and that carry keyboard navigation and key tips. An owner
// creates its node on first request and keeps the reference; the node reaches back to the owner
// for live data. Parent links run from item to bar window to dock site, and from caption button to
// button group to toolbar. A key is offered to the item's node first and then to its bar's node.
// When the selection moves here, the old node loses it before the new node gains it, and the old
// one is told which comes next.
TAVREN_CLASS_IMPL(TCustomqzBarControlAccessibilityHelper)
TAVREN_CLASS_IMPL(TqzBarItemControlAccessibilityHelper)
TAVREN_CLASS_IMPL(TqzBarButtonLikeControlAccessibilityHelper)
TAVREN_CLASS_IMPL(TqzDockControlAccessibilityHelper)
TAVREN_CLASS_IMPL(TqzBarControlAccessibilityHelper)
TAVREN_CLASS_IMPL(TqzBarSubMenuControlAccessibilityHelper)
TAVREN_CLASS_IMPL(TqzBarSubItemControlAccessibilityHelper)
TAVREN_CLASS_IMPL(TqzBarButtonControlAccessibilityHelper)
TAVREN_CLASS_IMPL(TqzBarControlMarkAccessibilityHelper)
TAVREN_CLASS_IMPL(TqzBarWinControlAccessibilityHelper)
TAVREN_CLASS_IMPL(TqzBarCaptionButtonsAccessibilityHelper)
TAVREN_CLASS_IMPL(TqzBarCaptionButtonAccessibilityHelper)

namespace {

[[noreturn]] void RaiseControlNotAnswered() { throw Exception(""); }

}  // namespace

// ---- Owners ------------------------------------------------------------------------------------------

TqzBarAccessibilityHelper* TCustomqzBarControl::GetAccessibilityHelper() {
  // The node's class comes from a separate method, so a kind of bar window changes its node by
  // naming another class there, as the toolbar and the menu window do, while creation and
  // ownership stay in this one place. Later calls return the same node.
  if (!FAccessibilityHelper) FAccessibilityHelper = BarHelperRef(GetAccessibilityHelperClass().Create(this));
  return FAccessibilityHelper->BarHelperObject();
}

TClassOf<TqzBarAccessibilityHelper> TCustomqzBarControl::GetAccessibilityHelperClass() {
  return TCustomqzBarControlAccessibilityHelper::ClassInfo();
}

bool TCustomqzBarControl::IsUsable() {
  // The order matters: the window handle is asked for only after the control is known not to be
  // going away and to have a window already.
  return !IsDestroying() && HandleAllocated() && IsWindowEnabledUpChain(GetHandle());
}

bool TCustomqzBarControl::OwnsWindow(HWND AWnd) {
  // Without a window of its own the bar answers false for everything, even for a window that its
  // selected control might own.
  if (!AWnd || !HandleAllocated()) return false;
  if (AWnd == GetHandle() || IsChild(GetHandle(), AWnd)) return true;
  // An open drop-down is a window of its own.
  TqzBarItemControl* selected = GetSelectedControl();
  // The question passes to the selected item control, whose own OwnsWindow decides; with nothing
  // selected the answer is false.
  return selected && selected->OwnsWindow(AWnd);
}

TqzBarAccessibilityHelper* TqzBarItemControl::GetAccessibilityHelper() {
  if (!FAccessibilityHelper) FAccessibilityHelper = BarHelperRef(AccessibilityHelperClass().Create(this));
  return FAccessibilityHelper->BarHelperObject();
}

TClassOf<TqzBarAccessibilityHelper> TqzBarItemControl::AccessibilityHelperClass() {
  return TqzBarItemControlAccessibilityHelper::ClassInfo();
}

TClassOf<TqzBarAccessibilityHelper> TqzBarButtonLikeControl::AccessibilityHelperClass() {
  return TqzBarButtonLikeControlAccessibilityHelper::ClassInfo();
}

TClassOf<TqzBarAccessibilityHelper> TqzBarButtonControl::AccessibilityHelperClass() {
  return TqzBarButtonControlAccessibilityHelper::ClassInfo();
}

TqzBarAccessibilityHelper* TqzDockControl::GetAccessibilityHelper() {
  if (!FAccessibilityHelper) FAccessibilityHelper = BarHelperRef(GetAccessibilityHelperClass().Create(this));
  return FAccessibilityHelper->BarHelperObject();
}

TClassOf<TqzBarAccessibilityHelper> TqzDockControl::GetAccessibilityHelperClass() {
  return TqzDockControlAccessibilityHelper::ClassInfo();
}

TClassOf<TqzBarAccessibilityHelper> TqzBarControl::GetAccessibilityHelperClass() {
  return TqzBarControlAccessibilityHelper::ClassInfo();
}

TqzBarAccessibilityHelper* TqzBarControl::GetMarkAccessibilityHelper() {
  // A toolbar keeps two nodes, its own and one for its mark, in separate fields. The mark can
  // therefore be selected by the keyboard independently of the toolbar's node.
  if (!FMarkAccessibilityHelper) FMarkAccessibilityHelper = BarHelperRef(MarkAccessibilityHelperClass().Create(this));
  return FMarkAccessibilityHelper->BarHelperObject();
}

TClassOf<TqzBarAccessibilityHelper> TqzBarControl::MarkAccessibilityHelperClass() {
  return TqzBarControlMarkAccessibilityHelper::ClassInfo();
}

Byte TqzBarControl::GetMarkState() {
  // Reads the field rather than the getter, so asking for the state does not create a node; a mark
  // without a node cannot be the current selection. Selection by keyboard overrides the state the
  // base class would report.
  if (FMarkAccessibilityHelper && FMarkAccessibilityHelper->IsCurrentSelection()) return 1;
  return TCustomqzBarControl::GetMarkState();
}

TClassOf<TqzBarAccessibilityHelper> TqzBarWinControl::AccessibilityHelperClass() {
  return TqzBarWinControlAccessibilityHelper::ClassInfo();
}

TqzBarAccessibilityHelper* TqzBarCaptionButtons::GetAccessibilityHelper() {
  if (!FAccessibilityHelper) FAccessibilityHelper = BarHelperRef(AccessibilityHelperClass().Create(this));
  return FAccessibilityHelper->BarHelperObject();
}

TClassOf<TqzBarAccessibilityHelper> TqzBarCaptionButtons::AccessibilityHelperClass() {
  return TqzBarCaptionButtonsAccessibilityHelper::ClassInfo();
}

TqzBarAccessibilityHelper* TqzBarCaptionButton::GetAccessibilityHelper() {
  if (!FAccessibilityHelper) FAccessibilityHelper = BarHelperRef(AccessibilityHelperClass().Create(this));
  return FAccessibilityHelper->BarHelperObject();
}

TClassOf<TqzBarAccessibilityHelper> TqzBarCaptionButton::AccessibilityHelperClass() {
  return TqzBarCaptionButtonAccessibilityHelper::ClassInfo();
}

TClassOf<TqzBarAccessibilityHelper> TqzBarSubMenuControl::GetAccessibilityHelperClass() {
  return TqzBarSubMenuControlAccessibilityHelper::ClassInfo();
}

TClassOf<TqzBarAccessibilityHelper> TqzBarSubItemControl::AccessibilityHelperClass() {
  return TqzBarSubItemControlAccessibilityHelper::ClassInfo();
}

// ---- Bar windows ---------------------------------------------------------------------------------------

TCustomqzBarControl* TCustomqzBarControlAccessibilityHelper::BarControl() {
  // The cast is unchecked: a node of this class or of one derived from it must be created with a
  // bar window as its owner.
  return static_cast<TCustomqzBarControl*>(GetOwnerObject());
}

TkvAccessibilityHelper* TCustomqzBarControlAccessibilityHelper::ChildAt(Integer AIndex) {
  // Children are numbered as the layout numbers its item views. The index is not checked here, so
  // it must lie from 0 to ChildTotal() - 1.
  return BarControl()->GetLayoutInfo()->GetItemViewInfoAt(AIndex)->GetControl()->GetAccessibilityHelper();
}

Integer TCustomqzBarControlAccessibilityHelper::ChildTotal() {
  return BarControl()->GetLayoutInfo()->GetItemViewInfoCount();
}

Integer TCustomqzBarControlAccessibilityHelper::IndexOfChild(TkvAccessibilityHelper* AChild) {
  // A node that does not belong to an item control, or a null one, is not found among the items
  // and gives -1. The toolbar's override relies on this split and handles its caption buttons
  // before coming here.
  auto* item = dynamic_cast<TqzBarItemControlAccessibilityHelper*>(AChild);
  if (!item) return -1;
  return BarControl()->GetLayoutInfo()->IndexOfItemControl(item->GetItemControl());
}

HWND TCustomqzBarControlAccessibilityHelper::OwnerWindow() {
  TCustomqzBarControl* bar = BarControl();
  return bar->HandleAllocated() ? bar->GetHandle() : nullptr;
}

TRect TCustomqzBarControlAccessibilityHelper::ScreenRect(Integer) {
  TRect r;
  // The window handle is used only when the node is visible, since a hidden bar may have no window
  // to measure.
  if (IsVisible()) GetWindowRect(BarControl()->GetHandle(), &r);
  return r;
}

Integer TCustomqzBarControlAccessibilityHelper::StateFlags(Integer) {
  return IsControlWindowVisible(BarControl()) ? 0 : STATE_SYSTEM_INVISIBLE;
}

bool TCustomqzBarControlAccessibilityHelper::MayEnterChildren(Word) {
  auto* selected = dynamic_cast<TqzBarWinControl*>(BarControl()->GetSelectedControl());
  // While the selected control hosts a window that is being edited in place, navigation may not
  // step into the bar's items, so the keys stay with the editor.
  return !(selected && selected->GetInPlaceActive());
}

TqzBarAccessibilityHelper* TCustomqzBarControlAccessibilityHelper::LinkedBarHelper() { RaiseControlNotAnswered(); }

void TCustomqzBarControlAccessibilityHelper::ItemKeyTipPlacement(TqzBarItemControl* AControl, TPoint& AAnchor,
                                                                 Byte& AVertAlign, Byte& AHorzAlign) {
  // The anchor is the centre of the item in screen coordinates: an item from 100 to 140 across and
  // 20 to 44 down gives (120, 32). Menu windows replace this placement with one measured from
  // their side band.
  TRect r = GetItemControlBounds(AControl);
  AAnchor = TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  AVertAlign = 2;
  AHorzAlign = 2;
}

TqzBarHelperRef TCustomqzBarControlAccessibilityHelper::ItemNeighbourInDirection(TqzBarItemControl* AControl,
                                                                                 Integer ADirection) {
  TqzBarAccessibilityHelper* item = AControl->GetAccessibilityHelper();
  std::vector<TqzBarAccessibilityHelper*> candidates;
  // The search is geometric: candidates are collected around the item's screen rectangle, then the
  // nearest one in the direction is picked. Toolbars use it only across their run of items and
  // follow the link order along it.
  CollectNavigationTargets(item, candidates, true, ADirection, GetItemControlBounds(AControl));
  return BarHelperRef(FindNearestNavigationTarget(item, candidates, ADirection, false));
}

// The window that took the keyboard gives it back; any other only loses its selected control.
void TCustomqzBarControlAccessibilityHelper::ItemSelectionLost() {
  TCustomqzBarControl* bar = BarControl();
  if (bar->IsFocusedBar())
    bar->ClearSelectionIfFocused();
  else
    bar->SetSelectedControl(nullptr);
}

TRect TCustomqzBarControlAccessibilityHelper::GetItemControlBounds(TqzBarItemControl* AControl) {
  // Goes through the item's node rather than its raw rectangle, so the result is already in screen
  // coordinates and follows a node class that overrides ScreenRect.
  return AControl->GetAccessibilityHelper()->ScreenRect(CHILDID_SELF);
}

// ---- Item controls -------------------------------------------------------------------------------------

TCustomqzBarControlAccessibilityHelper* TqzBarItemControlAccessibilityHelper::BarHelper() {
  // Null both when the control has no parent bar and when the parent's node is of another class;
  // callers test the result before using it.
  return dynamic_cast<TCustomqzBarControlAccessibilityHelper*>(ParentNode());
}

HWND TqzBarItemControlAccessibilityHelper::OwnerWindow() {
  TCustomqzBarControl* bar = GetItemControl()->GetParent();
  return bar && bar->HandleAllocated() ? bar->GetHandle() : nullptr;
}

TkvAccessibilityHelper* TqzBarItemControlAccessibilityHelper::ParentNode() {
  TCustomqzBarControl* bar = GetItemControl()->GetParent();
  return bar ? bar->GetAccessibilityHelper() : nullptr;
}

TRect TqzBarItemControlAccessibilityHelper::ScreenRect(Integer) {
  if (!IsVisible()) return TRect();
  TRect r = GetItemControl()->GetItemRect();
  TCustomqzBarControl* bar = GetItemControl()->GetParent();
  // The item's rectangle is relative to the bar's client area, so it is shifted by the screen
  // position of the client origin. With the origin at (300, 200), an item at (10, 2)-(34, 24)
  // becomes (310, 202)-(334, 224).
  TPoint origin = bar->ClientToScreen(TPoint(0, 0));
  OffsetRect(&r, origin.X, origin.Y);
  return r;
}

bool TqzBarItemControlAccessibilityHelper::IsSelectableTarget() { return IsVisible() && GetItemControl()->CanSelect(); }

Integer TqzBarItemControlAccessibilityHelper::StateFlags(Integer) {
  TCustomqzBarControl* bar = GetItemControl()->GetParent();
  TCustomqzBarControlAccessibilityHelper* parent = BarHelper();
  // An item counts as visible when its bar's window is visible and the bar's node is not hiding
  // its children. The item's own rectangle plays no part in this test.
  return IsControlWindowVisible(bar) && !(parent && parent->HidesChildren()) ? 0 : STATE_SYSTEM_INVISIBLE;
}

TqzBarManager* TqzBarItemControlAccessibilityHelper::OwningBarManager() { return GetItemControl()->GetBarManager(); }

TqzBarHelperRef TqzBarItemControlAccessibilityHelper::NeighbourInDirection(Integer ADirection) {
  TCustomqzBarControlAccessibilityHelper* parent = BarHelper();
  // The bar decides the neighbour because the answer depends on its orientation and link order,
  // which a single item does not know. An item without a bar has no neighbour.
  return parent ? parent->ItemNeighbourInDirection(GetItemControl(), ADirection) : nullptr;
}

bool TqzBarItemControlAccessibilityHelper::ProcessNavKey(Word& AKey) {
  // The key is passed by reference along the chain, so the bar's node may change it, as a vertical
  // toolbar does when it swaps the arrows. The caller then sees the changed key.
  if (TqzBarAccessibilityHelper::ProcessNavKey(AKey)) return true;
  TCustomqzBarControlAccessibilityHelper* parent = BarHelper();
  return parent && parent->ProcessNavKey(AKey);
}

// A bar window that holds a selection without the focus (selected by the mouse, not active) only
// moves it; any other takes the focus with the selection. A control hosting a window is pressed
// as it is selected, which activates that window, when the selection asks for the focus or the
// bar window keeps no selection without it.
void TqzBarItemControlAccessibilityHelper::BecomeSelected(bool ASetFocus) {
  TqzBarItemControl* control = GetItemControl();
  TCustomqzBarControl* bar = control->GetParent();
  // A control without a bar has nothing that could hold the selection, so the call ends without
  // effect.
  if (!bar) return;
  if (bar->GetSelectedControl() && !bar->GetActive())
    bar->SetSelectedControl(control);
  else
    bar->SelectControlFocused(control);
  if (control->HostsWindow() && (ASetFocus || !(bar->KindFlags() & qzKindCancelClearsSelection)))
    control->PressAt(mbLeft, TShiftState());
}

void TqzBarItemControlAccessibilityHelper::LoseSelection(const TqzBarHelperRef& ANextSelected) {
  TqzBarAccessibilityHelper::LoseSelection(ANextSelected);
  auto* next = ANextSelected ? dynamic_cast<TqzBarItemControlAccessibilityHelper*>(ANextSelected->BarHelperObject())
                             : nullptr;
  // When the selection only moves within the same bar, the bar is left alone: the next item's
  // BecomeSelected replaces the selected control. Clearing it here would make a focused bar give
  // up the keyboard between two neighbouring items.
  if (next && next->GetItemControl()->GetParent() == GetItemControl()->GetParent()) return;
  // Reached when the selection leaves the bar or ends, including a null next node. The bar's node
  // decides what that means: a menu window only clears its selected control, while another bar may
  // give the keyboard back.
  if (TCustomqzBarControlAccessibilityHelper* parent = BarHelper()) parent->ItemSelectionLost();
}

String TqzBarItemControlAccessibilityHelper::AssignedKeyTip() {
  TqzBarItem* item = GetItemControl()->GetItem();
  return item ? item->GetKeyTip() : String();
}

String TqzBarItemControlAccessibilityHelper::DefaultKeyTip() {
  TShortCut shortCut = GetItemControl()->ShortCutOf();
  // For the 26 shortcuts in this range, the last character of the shortcut's text serves as the
  // key tip. It takes precedence over the caption's accelerator.
  if (shortCut >= 0x4041 && shortCut <= 0x405A) {
    String text = ShortCutToText(shortCut);
    return text.substr(text.size() - 1);
  }
  TqzBarItem* item = GetItemControl()->GetItem();
  String caption = item ? item->GetCaption() : String();
  // The whole character after the marker, however many bytes it takes.
  if (Integer index = AccelCharIndex(caption, false); index > 0)
    return AnsiUpperCase(caption.substr(index - 1, CharLength(caption, index)));
  // Reached when neither the shortcut nor the caption offers a character, which includes a control
  // without an item.
  return "Y";
}

void TqzBarItemControlAccessibilityHelper::FillKeyTipInfo(TqzBarKeyTipInfo& AInfo) {
  // The base fills the record first because its Visible value chooses the branch below: a visible
  // item gets its place from the bar, while a hidden one keeps its place and gets an action that
  // can run through a linked bar.
  TqzBarAccessibilityHelper::FillKeyTipInfo(AInfo);
  if (AInfo.Visible) {
    if (TCustomqzBarControlAccessibilityHelper* parent = BarHelper())
      parent->ItemKeyTipPlacement(GetItemControl(), AInfo.Anchor, AInfo.VertAlign, AInfo.HorzAlign);
  } else {
    AInfo.Action = MakeEvent<&TqzBarItemControlAccessibilityHelper::ForwardedKeyTipExecute>(this);
  }
  AInfo.Enabled = GetItemControl()->IsEnabled();
}

void TqzBarItemControlAccessibilityHelper::ForwardedKeyTipExecute() {
  TCustomqzBarControlAccessibilityHelper* parent = BarHelper();
  // The item runs its own action unless it is meant to execute through a linked bar and has a bar
  // node to ask. The linked bar is requested only after both are known.
  if (!ExecutesThroughLinkedBar() || !parent) {
    KeyTipExecute();
    return;
  }
  auto* linked = dynamic_cast<TCustomqzBarControlAccessibilityHelper*>(parent->LinkedBarHelper());
  if (!linked) return;
  TCustomqzBarControlViewInfo* layout = linked->BarControl()->GetLayoutInfo();
  // The two bars are matched by position, not by item: the fourth control here, index 3, runs the
  // control at index 3 of the linked bar. The layouts must therefore keep the same order. An index
  // of -1, or one past the linked bar's last item, does nothing.
  Integer index = parent->BarControl()->GetLayoutInfo()->IndexOfItemControl(GetItemControl());
  if (index >= 0 && index < layout->GetItemViewInfoCount())
    layout->GetItemViewInfoAt(index)->GetControl()->GetAccessibilityHelper()->KeyTipExecute();
}

// ---- Button-like controls ------------------------------------------------------------------------------

void TqzBarButtonLikeControlAccessibilityHelper::KeyTipExecute() {
  if (!HasDropDown()) {
    ClickByKeyTip();
    return;
  }
  TqzBarNavigationController* controller = NavigationControllerInstance();
  // The selection moves to this button before its menu opens, because the menu finds its way back
  // through the opener bar's selected control when the key tip level is left.
  controller->MoveSelection(true, BarHelperRef(this));
  // If nothing opened, the key tips of the current level stay in force.
  if (!DropDownByKey()) return;
  // The opened menu's key tips replace this level's.
  controller->SetKeyTipContainer(nullptr, String());
  if (TCustomqzBarControl* menu = ActiveBarControl())
    controller->SetKeyTipContainer(BarHelperRef(menu->GetAccessibilityHelper()), String());
}

void TqzBarButtonLikeControlAccessibilityHelper::ClickByKeyTip() {
  // Navigation mode ends before the click, so whatever the click opens or runs does not start with
  // key tips still in force.
  NavigationControllerInstance()->EndKeyboardNavigation();
  TqzBarItemControl* control = GetItemControl();
  // A button clicked by its key tip stays as the click left it; the setting comes back after,
  // also when the click fails, unless the click freed the button.
  struct TUnclickScope {
    TWeakRef<TqzBarButton> Button;
    bool Saved = false;
    ~TUnclickScope() {
      if (Button) Button->SetUnclickAfterDoing(Saved);
    }
  } scope{dynamic_cast<TqzBarButton*>(control->GetItem())};
  // Only an item that is a button carries the setting. For another item, or none, the reference is
  // empty and the scope's destructor has nothing to restore.
  if (scope.Button) {
    scope.Saved = scope.Button->GetUnclickAfterDoing();
    scope.Button->SetUnclickAfterDoing(false);
  }
  control->DoClick(false);
}

// ---- Dock sites --------------------------------------------------------------------------------------

TkvAccessibilityHelper* TqzDockControlAccessibilityHelper::ChildAt(Integer AIndex) {
  TqzDockControl* site = DockControl();
  for (Integer r = 0; r < site->GetRowCount(); ++r) {
    TqzDockRow* row = site->GetRow(r);
    // Toolbars are numbered row by row, and the index is reduced by each row passed over. With
    // rows of 3 and 2 toolbars, index 4 skips the first row, becomes 1 and picks the second
    // toolbar of the second row. An index past the last toolbar gives null; a negative one is not
    // caught and must not be passed.
    if (AIndex < row->GetColCount()) return row->GetCol(AIndex)->GetBarControl()->GetAccessibilityHelper();
    AIndex -= row->GetColCount();
  }
  return nullptr;
}

Integer TqzDockControlAccessibilityHelper::ChildTotal() {
  TqzDockControl* site = DockControl();
  Integer total = 0;
  for (Integer r = 0; r < site->GetRowCount(); ++r) total += site->GetRow(r)->GetColCount();
  return total;
}

Integer TqzDockControlAccessibilityHelper::IndexOfChild(TkvAccessibilityHelper* AChild) {
  TqzDockControl* site = DockControl();
  Integer index = 0;
  for (Integer r = 0; r < site->GetRowCount(); ++r) {
    // The inverse of ChildAt: the running index is not reset between rows, so with rows of 3 and 2
    // the second toolbar of the second row gives 3 + 1 = 4. The comparison is by owner, so the
    // child's node class does not matter.
    TqzDockRow* row = site->GetRow(r);
    for (Integer c = 0; c < row->GetColCount(); ++c, ++index)
      if (AChild && AChild->GetOwnerObject() == row->GetCol(c)->GetBarControl()) return index;
  }
  return -1;
}

HWND TqzDockControlAccessibilityHelper::OwnerWindow() {
  return DockControl()->HandleAllocated() ? DockControl()->GetHandle() : nullptr;
}

TRect TqzDockControlAccessibilityHelper::ScreenRect(Integer) {
  TRect r;
  if (IsVisible()) GetWindowRect(DockControl()->GetHandle(), &r);
  return r;
}

Integer TqzDockControlAccessibilityHelper::StateFlags(Integer) {
  return IsControlWindowVisible(DockControl()) ? 0 : STATE_SYSTEM_INVISIBLE;
}

TqzBarManager* TqzDockControlAccessibilityHelper::OwningBarManager() { return DockControl()->GetBarManager(); }

// ---- Toolbar windows -----------------------------------------------------------------------------------

TkvAccessibilityHelper* TqzBarControlAccessibilityHelper::ParentNode() {
  TqzBarControl* bar = ToolbarControl();
  // A floating toolbar is not part of a dock site's tree, so it is the top of its own, as is a
  // toolbar without a site.
  TqzDockControl* site = bar->IsFloating() ? nullptr : bar->GetDockControl();
  return site ? site->GetAccessibilityHelper() : nullptr;
}

TqzBarManager* TqzBarControlAccessibilityHelper::OwningBarManager() { return ToolbarControl()->GetControlBarManager(); }

bool TqzBarControlAccessibilityHelper::ProcessNavKey(Word& AKey) {
  if (TCustomqzBarControlAccessibilityHelper::ProcessNavKey(AKey)) return true;
  // On a vertical toolbar the items run downwards, so the arrows are swapped across the diagonal
  // before the selected control sees them: Up arrives as Left and Down as Right. The swap happens
  // after the base class has had the key, which thus still judges the arrow really pressed.
  if (ToolbarControl()->IsVertical()) {
    switch (AKey) {
      case VK_LEFT: AKey = VK_UP; break;
      case VK_UP: AKey = VK_LEFT; break;
      case VK_RIGHT: AKey = VK_DOWN; break;
      case VK_DOWN: AKey = VK_RIGHT; break;
    }
  }
  return ToolbarControl()->ForwardKeyToSelected(AKey);
}

void TqzBarControlAccessibilityHelper::BecomeSelected(bool) { ToolbarControl()->SelectControlFocused(nullptr); }

void TqzBarControlAccessibilityHelper::LoseSelection(const TqzBarHelperRef& ANextSelected) {
  TCustomqzBarControlAccessibilityHelper::LoseSelection(ANextSelected);
  ToolbarControl()->CloseOnce();
}

TqzBarHelperRef TqzBarControlAccessibilityHelper::ItemNeighbourInDirection(TqzBarItemControl* AControl,
                                                                          Integer ADirection) {
  // The direction is turned into one relative to the run of items: left and right mean along it,
  // up and down across it. On a vertical toolbar Down becomes Right and so the next link, while
  // Left becomes Up and leaves the run.
  Integer mapped = ADirection;
  if (ToolbarControl()->IsVertical()) {
    switch (ADirection) {
      case kvNavigateLeft: mapped = kvNavigateUp; break;
      case kvNavigateUp: mapped = kvNavigateLeft; break;
      case kvNavigateRight: mapped = kvNavigateDown; break;
      case kvNavigateDown: mapped = kvNavigateRight; break;
    }
  }
  if (mapped == kvNavigateUp || mapped == kvNavigateDown)
    return TCustomqzBarControlAccessibilityHelper::ItemNeighbourInDirection(AControl, ADirection);
  TqzBarItemLinks* links = ToolbarControl()->GetItemLinks();
  // Along the run the link order decides, not the distance, and links that cannot be selected are
  // passed over. If no link or no control comes back, there is no neighbour.
  TqzBarItemLink* link = mapped == kvNavigateLeft ? links->PrevSelectableLink(AControl->GetLink(), false)
                                                  : links->NextSelectableLink(AControl->GetLink(), false);
  TqzBarItemControl* control = ItemControlOfLink(link);
  return control ? BarHelperRef(control->GetAccessibilityHelper()) : nullptr;
}

TkvAccessibilityHelper* TqzBarControlAccessibilityHelper::ChildAt(Integer AIndex) {
  // The caption button group is numbered after the items: with 5 items, indexes 0 to 4 are items
  // and 5 is the group. The qualified call is needed because this class's own ChildTotal already
  // counts the group. ChildAt, ChildTotal and IndexOfChild must keep to the same numbering.
  if (AIndex == TCustomqzBarControlAccessibilityHelper::ChildTotal())
    return ToolbarControl()->GetCaptionButtons()->GetAccessibilityHelper();
  return TCustomqzBarControlAccessibilityHelper::ChildAt(AIndex);
}

Integer TqzBarControlAccessibilityHelper::ChildTotal() { return TCustomqzBarControlAccessibilityHelper::ChildTotal() + 1; }

Integer TqzBarControlAccessibilityHelper::IndexOfChild(TkvAccessibilityHelper* AChild) {
  if (AChild && AChild->GetOwnerObject() == ToolbarControl()->GetCaptionButtons())
    return TCustomqzBarControlAccessibilityHelper::ChildTotal();
  return TCustomqzBarControlAccessibilityHelper::IndexOfChild(AChild);
}

void TqzBarControlAccessibilityHelper::CaptionButtonKeyTipPlacement(TqzBarCaptionButton*, Integer&, Byte&) {
  RaiseControlNotAnswered();
}

// ---- Menu windows ----------------------------------------------------------------------------------------

TqzBarManager* TqzBarSubMenuControlAccessibilityHelper::OwningBarManager() {
  TqzBarItemLinks* links = SubMenuControl()->GetItemLinks();
  // A menu window may have no item links, and then the control's own manager answers.
  return links ? links->GetBarManager() : SubMenuControl()->GetControlBarManager();
}

bool TqzBarSubMenuControlAccessibilityHelper::ProcessNavKey(Word& AKey) {
  // Each path through this method returns true, so a key that reaches an open menu is reported as
  // handled even when it changes nothing.
  if (TCustomqzBarControlAccessibilityHelper::ProcessNavKey(AKey)) return true;
  TqzBarSubMenuControl* menu = SubMenuControl();
  // A running opening animation is completed first, so the key acts on the menu in its final
  // state.
  menu->FinishAnimation();
  // The menu's own rule of the keys that expand it: at once, or walking on into the links just shown.
  switch (menu->ExpandingKey(AKey)) {
    case 1:
      menu->ChangeMarkState(2);
      return true;
    case 2: {
      menu->ChangeMarkState(2);
      // A copy is needed because the nested call takes its key by reference and may change it; the
      // caller's key stays as it was. The nested call runs the whole method again, so ExpandingKey
      // must no longer answer 2 for this key once the mark state has changed.
      Word down = VK_DOWN;
      ProcessNavKey(down);
      return true;
    }
    default:
      break;
  }
  // Masking leaves only Shift, Ctrl and Alt, so a held mouse button does not count as a modifier.
  // Tab alone then acts as Down, and Tab with one or more of the three acts as Up.
  const TShiftState shift = CurrentShiftState() * TShiftState{ssShift, ssCtrl, ssAlt};
  bool byTab = AKey == VK_TAB;
  if (byTab) AKey = shift != TShiftState() ? VK_UP : VK_DOWN;
  // The forwarded key can run code that destroys the menu. The link notices this, and its Ref must
  // be read before the link is released. Once the menu is gone, neither navigation method may run,
  // since both start from it.
  TkvObjectLink* self = LinkToObject(menu);
  bool taken = menu->ForwardKeyToSelected(AKey);
  bool alive = self->Ref != nullptr;
  ReleaseObjectLink(self);
  if (taken || !alive) return true;
  if (AKey == VK_LEFT || AKey == VK_RIGHT)
    HorizontalNavigate(AKey == VK_LEFT);
  else if (AKey == VK_UP || AKey == VK_DOWN)
    VerticalNavigate(AKey == VK_UP, byTab);
  return true;
}

void TqzBarSubMenuControlAccessibilityHelper::ItemSelectionLost() { SubMenuControl()->SetSelectedControl(nullptr); }

void TqzBarSubMenuControlAccessibilityHelper::ItemKeyTipPlacement(TqzBarItemControl* AControl, TPoint& AAnchor,
                                                                 Byte& AVertAlign, Byte& AHorzAlign) {
  TqzBarSubMenuControl* menu = SubMenuControl();
  TRect band;
  menu->GetSideBandRect(band);
  TRect item = GetItemControlBounds(AControl);
  // The tip sits to the right of the side band, half the text start further on, and at mid-height
  // of the item. With the client origin at 100, a band ending at 24 and a text start of 10, X is
  // 100 + 24 + 5 = 129.
  AAnchor = TPoint(menu->ClientToScreen(TPoint(0, 0)).X + band.Right + menu->GetTextStart() / 2,
                   (item.Top + item.Bottom) / 2);
  AVertAlign = 1;
  AHorzAlign = 1;
}

TqzBarAccessibilityHelper* TqzBarSubMenuControlAccessibilityHelper::KeyTipParent() {
  TCustomqzBarControl* opener = SubMenuControl()->GetOpenerBar();
  // The level above is found through the entry selected in the bar that opened this menu. Without
  // an opener or a selected entry there is no parent.
  TqzBarItemControl* entry = opener ? opener->GetSelectedControl() : nullptr;
  return entry ? entry->GetAccessibilityHelper() : nullptr;
}

void TqzBarSubMenuControlAccessibilityHelper::LeaveKeyTipLevel() {
  // Closing the menu frees this node's owner: the node and the level to return to are held.
  TqzBarHelperRef self = BarHelperRef(this);
  // Both levels are looked up before the menu is closed, because the way to them leads through the
  // menu's opener. The level above the parent entry is preferred, and the entry itself serves when
  // there is none.
  TqzBarAccessibilityHelper* parent = KeyTipParent();
  TqzBarAccessibilityHelper* above = parent ? KeyTipLevelAbove(parent) : nullptr;
  TqzBarHelperRef container = BarHelperRef(above ? above : parent);
  TqzBarSubMenuControl* menu = SubMenuControl();
  // Sending rather than posting means the menu has dealt with Escape before the next line runs, so
  // the test of the container's owner sees the result of the closing.
  if (menu->HandleAllocated()) SendMessage(menu->GetHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
  // Holding the node does not keep its owner alive. If closing the menu took the owner along, no
  // container is set instead of one that leads to a freed control.
  if (container && !container->BarHelperObject()->IsOwnerAlive()) container = nullptr;
  NavigationControllerInstance()->SetKeyTipContainer(container, String());
}

TqzBarItemLink* TqzBarSubMenuControlAccessibilityHelper::NextLink(TqzBarItemLink* ALink, bool AForward) {
  TqzBarItemLinks* links = SubMenuControl()->GetItemLinks();
  if (!links) return nullptr;
  // With a starting link the direction decides. Without one, both directions begin at the first
  // selectable link, so Up in a menu with no selection also lands at the top.
  if (ALink) return AForward ? links->NextSelectableLink(ALink, false) : links->PrevSelectableLink(ALink, false);
  return links->GetVisibleLinkCount() > 0 ? links->FirstSelectableLink() : nullptr;
}

namespace {

// The root toolbar's controller step with its own node and its selected item's.
void NavigateRoot(TCustomqzBarControl* ARoot, Word AKey) {
  // The step is made as if the key had been pressed on the root bar, with its selected item as the
  // starting point; an unselected root passes no item.
  TqzBarItemControl* selected = ARoot->GetSelectedControl();
  NavigationControllerInstance()->HandleKey(AKey, BarHelperRef(ARoot->GetAccessibilityHelper()),
                                            selected ? BarHelperRef(selected->GetAccessibilityHelper()) : nullptr);
}

}  // namespace

void TqzBarSubMenuControlAccessibilityHelper::HorizontalNavigate(bool ALeft) {
  TqzBarSubMenuControl* menu = SubMenuControl();
  if (TqzBarItemControl* selected = menu->GetSelectedControl()) {
    TqzBarHelperRef next = selected->GetAccessibilityHelper()->NeighbourInDirection(ALeft ? kvNavigateLeft : kvNavigateRight);
    auto* nextItem = next ? dynamic_cast<TqzBarItemControlAccessibilityHelper*>(next->BarHelperObject()) : nullptr;
    // Only a neighbour in another window is taken here. One in this same menu is ignored, and the
    // key falls through to the steps between menus below.
    if (nextItem && nextItem->GetItemControl()->GetParent() != menu) {
      TqzBarHelperRef old = BarHelperRef(selected->GetAccessibilityHelper());
      // The old node is told the next one, sees that it belongs to a different bar and so clears
      // this menu's selection. Only then does the other window take the selection, without asking
      // for the focus.
      old->LoseSelection(next);
      next->BecomeSelected(false);
      return;
    }
  }
  TCustomqzBarControl* root = RootToolbarOfControl(menu);
  if (!ALeft) {
    // Right, with no neighbour to take it, steps along the root bar to its next item. A root
    // flagged as a navigation bar is left where it is.
    if (root && !(root->KindFlags() & qzKindNavigationBar)) NavigateRoot(root, VK_RIGHT);
    return;
  }
  TCustomqzBarControl* parent = menu->GetOpenerBar();
  if (!parent || !parent->GetSelectedControl()) return;
  if (dynamic_cast<TqzBarSubMenuControl*>(parent)) {
    // Back to the entry that opened this menu, which closes it.
    parent->GetSelectedControl()->Deactivate(true);
    return;
  }
  if (!root) return;
  // Left in a first-level menu depends on the root: beside a vertical root it only closes the
  // menu, while a horizontal root moves on to its previous item.
  if (root->IsVertical())
    SendMessage(menu->GetHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
  else if (!(root->KindFlags() & qzKindNavigationBar))
    NavigateRoot(root, VK_LEFT);
}

void TqzBarSubMenuControlAccessibilityHelper::VerticalNavigate(bool AUp, bool AByTab) {
  TqzBarSubMenuControl* menu = SubMenuControl();
  TqzBarItemControl* selected = menu->GetSelectedControl();
  TqzBarItemLink* link = NextLink(LinkOfItemControl(selected), !AUp);
  TqzBarItemControl* control = ItemControlOfLink(link);
  // With no link to go to, the current selection stays untouched.
  if (!control) return;
  TqzBarHelperRef next = BarHelperRef(control->GetAccessibilityHelper());
  if (selected) selected->GetAccessibilityHelper()->LoseSelection(next);
  // Tab asks for the focus and the arrows do not. An item hosting a window is therefore always
  // pressed and ready for typing after Tab, while after an arrow that depends on the bar's kind
  // flags.
  next->BecomeSelected(AByTab);
}

// ---- Sub-item controls -----------------------------------------------------------------------------------

bool TqzBarButtonControlAccessibilityHelper::HasDropDown() { return GetItemControl()->HasDropDown(); }

bool TqzBarButtonControlAccessibilityHelper::DropDownByKey() {
  auto* control = static_cast<TqzBarButtonControl*>(GetItemControl());
  control->DropDownMenu(false);
  // The answer is read from the control after the attempt, since opening may fail or be refused.
  // KeyTipExecute switches the key tips to the new menu only on true.
  return control->IsDroppedDown();
}

bool TqzBarSubItemControlAccessibilityHelper::DropDownByKey() {
  auto* control = static_cast<TqzBarSubItemControl*>(GetItemControl());
  control->ActivateByKey(true);
  return control->IsDroppedDown();
}

// ---- Toolbar marks -----------------------------------------------------------------------------------

HWND TqzBarControlMarkAccessibilityHelper::OwnerWindow() { return ParentNode()->OwnerWindow(); }

TkvAccessibilityHelper* TqzBarControlMarkAccessibilityHelper::ParentNode() {
  return ToolbarControl()->GetAccessibilityHelper();
}

TRect TqzBarControlMarkAccessibilityHelper::ScreenRect(Integer) {
  TRect r;
  if (IsVisible()) ToolbarControl()->MarkScreenRect(r);
  return r;
}

Integer TqzBarControlMarkAccessibilityHelper::StateFlags(Integer) {
  // The mark starts from the toolbar's flags, so a hidden toolbar hides its mark too. It is also
  // invisible when the toolbar shows no mark or its rectangle is empty.
  Integer state = ParentNode()->StateFlags(CHILDID_SELF);
  TqzBarControl* bar = ToolbarControl();
  TRect mark;
  bar->MarkRect(mark);
  if (!bar->ShowsMark() || IsRectEmpty(&mark)) state |= STATE_SYSTEM_INVISIBLE;
  return state;
}

TqzBarManager* TqzBarControlMarkAccessibilityHelper::OwningBarManager() {
  return ToolbarControl()->GetControlBarManager();
}

bool TqzBarControlMarkAccessibilityHelper::ProcessNavKey(Word& AKey) {
  if (TqzBarAccessibilityHelper::ProcessNavKey(AKey)) return true;
  if (AKey != VK_RETURN && AKey != VK_SPACE) return false;
  // The selection is given up before the mark's state changes, because GetMarkState reports a
  // selected mark as 1 regardless of the state the base class holds.
  LoseSelection(nullptr);
  ToolbarControl()->ChangeMarkState(2);
  return true;
}

bool TqzBarControlMarkAccessibilityHelper::AcceptsKey(Word AKey) {
  return TqzBarAccessibilityHelper::AcceptsKey(AKey) || AKey == VK_RETURN || AKey == VK_ESCAPE || AKey == VK_SPACE;
}

void TqzBarControlMarkAccessibilityHelper::BecomeSelected(bool ASetFocus) {
  TqzBarAccessibilityHelper::BecomeSelected(ASetFocus);
  // Painting follows the base call, since the mark's state depends on whether this node is the
  // current selection. The same order holds when the selection is lost.
  ToolbarControl()->RepaintMark();
}

void TqzBarControlMarkAccessibilityHelper::LoseSelection(const TqzBarHelperRef& ANextSelected) {
  TqzBarAccessibilityHelper::LoseSelection(ANextSelected);
  ToolbarControl()->RepaintMark();
}

void TqzBarControlMarkAccessibilityHelper::ReselectMark(bool AAfterDropDown) {
  // The mark is selected again only if a drop-down preceded the call and keyboard navigation is
  // still going on; after mouse use it stays unselected.
  if (AAfterDropDown && NavigationControllerInstance()->InNavigationMode()) BecomeSelected(false);
}

// ---- In-place window controls ------------------------------------------------------------------------

// The selection with focus presses the control, which activates its window for typing.
void TqzBarWinControlAccessibilityHelper::KeyTipExecute() {
  TqzBarNavigationController* controller = NavigationControllerInstance();
  // Navigation ends before the selection moves, so the editor is activated outside navigation mode
  // and typed keys are not taken as navigation.
  controller->EndKeyboardNavigation();
  controller->MoveSelection(true, BarHelperRef(this));
}

// ---- Caption buttons ---------------------------------------------------------------------------------

namespace {

// The result is null while the bar has no window, so a caller that can run at such a time has to
// test it.
TqzBarControl* CaptionButtonsWindow(TqzBarCaptionButtons* AButtons) { return AButtons->GetBar()->GetBarControl(); }

// Window coordinates moved to the screen.
TRect WindowToScreen(TqzBarControl* AWindow, TRect R) {
  RECT window;
  ::GetWindowRect(AWindow->GetHandle(), &window);
  // The rectangle counts from the window's outer corner, not from its client area as an item's
  // does. With the window at (200, 150), a button at (5, 3)-(21, 19) becomes (205, 153)-(221,
  // 169). The window must have a handle.
  OffsetRect(&R, window.Left, window.Top);
  return R;
}

}  // namespace

TkvAccessibilityHelper* TqzBarCaptionButtonsAccessibilityHelper::ChildAt(Integer AIndex) {
  // The numbering runs opposite to the buttons' own: of 3 buttons, child 0 is button 2 and child 2
  // is button 0. IndexOfChild turns the index round in the same way, and the two must stay
  // matched.
  return Buttons()->GetButton(Buttons()->GetCount() - AIndex - 1)->GetAccessibilityHelper();
}

Integer TqzBarCaptionButtonsAccessibilityHelper::ChildTotal() { return Buttons()->GetCount(); }

Integer TqzBarCaptionButtonsAccessibilityHelper::IndexOfChild(TkvAccessibilityHelper* AChild) {
  TqzBarCaptionButtons* buttons = Buttons();
  for (Integer i = 0; i < buttons->GetCount(); ++i)
    if (AChild && AChild->GetOwnerObject() == buttons->GetButton(i)) return buttons->GetCount() - i - 1;
  return -1;
}

HWND TqzBarCaptionButtonsAccessibilityHelper::OwnerWindow() {
  TkvAccessibilityHelper* parent = ParentNode();
  return parent ? parent->OwnerWindow() : nullptr;
}

// Nil while the bar has no window.
TkvAccessibilityHelper* TqzBarCaptionButtonsAccessibilityHelper::ParentNode() {
  TqzBarControl* window = CaptionButtonsWindow(Buttons());
  return window ? window->GetAccessibilityHelper() : nullptr;
}

TRect TqzBarCaptionButtonsAccessibilityHelper::ScreenRect(Integer) {
  if (!IsVisible()) return TRect();
  return WindowToScreen(CaptionButtonsWindow(Buttons()), Buttons()->GetBoundsRect());
}

Integer TqzBarCaptionButtonsAccessibilityHelper::StateFlags(Integer) {
  // Without a parent node there is no window to ask, so the group is invisible. Otherwise it takes
  // the toolbar's flags and adds its own reasons for being hidden: empty bounds, or a toolbar node
  // that hides its children.
  if (!ParentNode()) return STATE_SYSTEM_INVISIBLE;
  Integer state = ParentNode()->StateFlags(CHILDID_SELF);
  if (state & STATE_SYSTEM_INVISIBLE) return state;
  TRect bounds = Buttons()->GetBoundsRect();
  auto* parent = dynamic_cast<TCustomqzBarControlAccessibilityHelper*>(ParentNode());
  if (IsRectEmpty(&bounds) || (parent && parent->HidesChildren())) state |= STATE_SYSTEM_INVISIBLE;
  return state;
}

TqzBarManager* TqzBarCaptionButtonsAccessibilityHelper::OwningBarManager() { return Buttons()->GetBar()->GetBarManager(); }

void TqzBarCaptionButtonsAccessibilityHelper::LoseSelection(const TqzBarHelperRef& ANextSelected) {
  TqzBarAccessibilityHelper::LoseSelection(ANextSelected);
  // The states are recomputed after the base call, when this node is no longer the selection.
  UpdateButtonStates();
}

void TqzBarCaptionButtonsAccessibilityHelper::UpdateButtonStates() {
  TqzBarControl* window = CaptionButtonsWindow(Buttons());
  if (!window || !window->HandleAllocated()) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  RECT r;
  ::GetWindowRect(window->GetHandle(), &r);
  // Takes the cursor from the screen into the window's coordinates, the reverse of WindowToScreen:
  // a cursor at (210, 160) over a window at (200, 150) gives (10, 10). The buttons thus show what
  // the mouse is over now, not what it was over before the keyboard moved the selection.
  Buttons()->UpdateStatesAtPoint(TPoint(cursor.X - r.Left, cursor.Y - r.Top), false);
}

TqzBarCaptionButtonsAccessibilityHelper* TqzBarCaptionButtonAccessibilityHelper::GroupHelper() {
  // The unchecked cast holds as long as the group's AccessibilityHelperClass names this node class
  // or one derived from it.
  return static_cast<TqzBarCaptionButtonsAccessibilityHelper*>(Button()->GetButtons()->GetAccessibilityHelper());
}

HWND TqzBarCaptionButtonAccessibilityHelper::OwnerWindow() { return ParentNode()->OwnerWindow(); }

TkvAccessibilityHelper* TqzBarCaptionButtonAccessibilityHelper::ParentNode() {
  return Button()->GetButtons()->GetAccessibilityHelper();
}

TRect TqzBarCaptionButtonAccessibilityHelper::ScreenRect(Integer) {
  if (!IsVisible()) return TRect();
  return WindowToScreen(CaptionButtonsWindow(Button()->GetButtons()), Button()->GetBounds());
}

Integer TqzBarCaptionButtonAccessibilityHelper::StateFlags(Integer) {
  Integer state = ParentNode()->StateFlags(CHILDID_SELF);
  // A button with empty bounds is hidden even in a visible group; the other flags come from the
  // group unchanged.
  if (IsRectEmpty(&Button()->GetBounds())) state |= STATE_SYSTEM_INVISIBLE;
  return state;
}

TqzBarManager* TqzBarCaptionButtonAccessibilityHelper::OwningBarManager() { return GroupHelper()->OwningBarManager(); }

bool TqzBarCaptionButtonAccessibilityHelper::ProcessNavKey(Word& AKey) {
  if (TqzBarAccessibilityHelper::ProcessNavKey(AKey)) return true;
  if (AKey == VK_RETURN || AKey == VK_SPACE) {
    // The selection is given up before the click, because LoseSelection still reaches the group
    // and its window, which the click may change. Escape below keeps the same order for closing.
    LoseSelection(nullptr);
    Click();
    return true;
  }
  if (AKey == VK_ESCAPE) {
    LoseSelection(nullptr);
    CaptionButtonsWindow(Button()->GetButtons())->CloseOnEscape();
    return true;
  }
  return false;
}

bool TqzBarCaptionButtonAccessibilityHelper::AcceptsKey(Word AKey) {
  return TqzBarAccessibilityHelper::AcceptsKey(AKey) || AKey == VK_RETURN || AKey == VK_ESCAPE || AKey == VK_SPACE;
}

void TqzBarCaptionButtonAccessibilityHelper::BecomeSelected(bool ASetFocus) {
  TqzBarAccessibilityHelper::BecomeSelected(ASetFocus);
  // The base call comes first, so the group's buttons are updated with this node already selected.
  GroupHelper()->UpdateButtonStates();
}

void TqzBarCaptionButtonAccessibilityHelper::LoseSelection(const TqzBarHelperRef& ANextSelected) {
  TqzBarAccessibilityHelper::LoseSelection(ANextSelected);
  GroupHelper()->UpdateButtonStates();
}

String TqzBarCaptionButtonAccessibilityHelper::AssignedKeyTip() { return Button()->GetKeyTip(); }

void TqzBarCaptionButtonAccessibilityHelper::FillKeyTipInfo(TqzBarKeyTipInfo& AInfo) {
  TqzBarAccessibilityHelper::FillKeyTipInfo(AInfo);
  if (AInfo.Visible) {
    TRect r = ScreenRect(CHILDID_SELF);
    // The tip is centred on the button across the screen: a button from 205 to 221 gives 213.
    AInfo.Anchor.X = (r.Left + r.Right) / 2;
    AInfo.HorzAlign = 2;
    if (auto* toolbar = dynamic_cast<TqzBarControlAccessibilityHelper*>(GroupHelper()->ParentNode()))
      toolbar->CaptionButtonKeyTipPlacement(Button(), AInfo.Anchor.Y, AInfo.VertAlign);
  }
  AInfo.Enabled = Button()->GetEnabled();
}

void TqzBarCaptionButtonAccessibilityHelper::KeyTipExecute() {
  // As with a bar button's key tip, navigation ends before the click is carried out.
  NavigationControllerInstance()->EndKeyboardNavigation();
  Click();
}

void TqzBarCaptionButtonAccessibilityHelper::Click() {
  TqzBarCaptionButtons* buttons = Button()->GetButtons();
  // The click is made by the window and names the button by its own index, not by the reversed
  // child index used in the node tree. The bar must have its window at this point.
  CaptionButtonsWindow(buttons)->ClickCaptionButton(Button()->GetIndex());
}
