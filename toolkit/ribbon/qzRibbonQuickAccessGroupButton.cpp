// The quick access toolbar's group button, its control and the group's popup.

#include "toolkit/ribbon/qzRibbonQuickAccessGroupButton.h"

#include <utility>

#include "rtl/SysUtils.h"
#include "toolkit/bars/qzBarNavigation.h"
#include "toolkit/bars/qzBarToolbars.h"
#include "toolkit/ribbon/qzRibbon.h"
#include "toolkit/ribbon/qzRibbonGroupsDock.h"
#include "toolkit/ribbon/qzRibbonNavigation.h"
#include "toolkit/ribbon/qzRibbonQuickAccess.h"
#include "toolkit/ribbon/qzRibbonStrs.h"

// Puts a whole ribbon group on the quick access toolbar as one button. The item refers to the
// group's toolbar without owning it, and tests the group both when a link is placed and when the
// toolbar property changes. The item's control opens the popup on a press and owns it through
// FPopup, while the popup points back through FControl. Either side may go first, so each
// destructor deals with the other's pointer before it is left dangling.
TAVREN_CLASS_IMPL_PUBLISHED(TqzRibbonQuickAccessGroupButton,
    PROPERTY(Toolbar))
TAVREN_CLASS_IMPL(TqzRibbonQuickAccessGroupButtonControl)
TAVREN_CLASS_IMPL(TqzRibbonQuickAccessGroupButtonPopupBarControl)
TAVREN_CLASS_IMPL(TqzAddGroupButtonEditor)

namespace {

// The ribbon whose groups dock control holds the toolbar; nil when it is no group.
TqzCustomRibbon* RibbonOfGroup(TqzBar* AToolbar) {
  // AToolbar must not be nil. A toolbar docked elsewhere, or in a groups dock control without a
  // tab, gives nil.
  auto* dock = dynamic_cast<TqzRibbonGroupsDockControl*>(AToolbar->GetDockControl());
  return dock && dock->GetTab() ? dock->GetTab()->GetRibbon() : nullptr;
}

// The bar shows quick access windows: the toolbar itself or its mark's popup.
bool IsQuickAccessBar(TqzBar* ABar) {
  return ABar && (dynamic_cast<TqzRibbonQuickAccessBarControl*>(ABar->GetBarControl()) ||
                  dynamic_cast<TqzRibbonQuickAccessDockControl*>(ABar->GetDockControl()));
}

}  // namespace

TqzRibbonQuickAccessGroupButton* FindGroupButton(TqzBarItemLinks* ALinks, TqzBar* AToolbar, TqzBarItem* AExcept) {
  // Nil links or a nil toolbar end the loop before its first pass, so callers need not test
  // either.
  for (Integer i = 0; ALinks && AToolbar && i < ALinks->GetCount(); ++i) {
    TqzBarItemLink* link = ALinks->GetLink(i);
    if (link->GetGoingToBeDeleted()) continue;
    auto* button = dynamic_cast<TqzRibbonQuickAccessGroupButton*>(link->GetItem());
    if (button && button != AExcept && button->GetToolbar() == AToolbar) return button;
  }
  return nullptr;
}

// ---- Item ------------------------------------------------------------------------------------

TqzRibbonQuickAccessGroupButton::~TqzRibbonQuickAccessGroupButton() {
  // Without this the toolbar would keep a freed item on its notification list.
  if (FToolbar) FToolbar->RemoveFreeNotification(this);
}

bool TqzRibbonQuickAccessGroupButton::CanBePlacedOn(Integer APlaceKind, TqzBar* ABar, String& AMessage) {
  AMessage.clear();
  TqzBarManager* manager = GetBarManager();
  // While loading, every placement passes before the bar or the group is looked at.
  if (manager && manager->IsLoading()) return true;
  // IsQuickAccessBar is false for nil, so the code below can use ABar without a test.
  if (APlaceKind != 0 || !IsQuickAccessBar(ABar)) {
    AMessage = ResourceStringText(sqzRibbonGroupButtonOnlyOnQuickAccess);
    return false;
  }
  // A button without a group may be placed; AcceptsToolbar tests the group once it is set.
  if (!FToolbar) return true;
  TqzCustomRibbon* ribbon = RibbonOfGroup(FToolbar);
  if (!ribbon || ribbon->GetBarManager() != ABar->GetBarManager()) {
    AMessage = ResourceStringText(sqzRibbonGroupButtonToolbarNotInRibbon);
    return false;
  }
  // The button's own other links count: a second copy of the group on the toolbar is refused,
  // while the link a drag moves is gone.
  if (FindGroupButton(ABar->GetItemLinks(), FToolbar)) {
    AMessage = ResourceStringText(sqzRibbonGroupButtonDuplicate);
    return false;
  }
  return true;
}

String TqzRibbonQuickAccessGroupButton::GetCaption() const {
  return FToolbar ? FToolbar->GetCaption() : ResourceStringText(sqzRibbonGroupButtonCaption);
}

bool TqzRibbonQuickAccessGroupButton::AcceptsToolbar(TqzBar* AToolbar) {
  TqzBarManager* manager = GetBarManager();
  // Without a link there is no target toolbar to test against; CanBePlacedOn does that when the
  // button is placed.
  if ((manager && manager->IsLoading()) || !AToolbar || GetLinkCount() == 0) return true;
  TqzCustomRibbon* ribbon = RibbonOfGroup(AToolbar);
  TqzBar* quick = ribbon ? ribbon->GetQuickAccessToolbar()->GetToolbar() : nullptr;
  if (!quick || GetLink(0)->GetLinks() != quick->GetItemLinks()) return false;
  // With buttons A and B on the toolbar and A showing a group, giving B the same group returns
  // false here, and B keeps what it had.
  return !FindGroupButton(quick->GetItemLinks(), AToolbar, this);
}

void TqzRibbonQuickAccessGroupButton::SetToolbar(TqzBar* Value) {
  // A refused toolbar is dropped silently: no message, no exception, and FToolbar stays as it was.
  if (Value == FToolbar || !AcceptsToolbar(Value)) return;
  if (FToolbar) FToolbar->RemoveFreeNotification(this);
  FToolbar = Value;
  if (FToolbar) FToolbar->FreeNotification(this);
  RepaintControls();
}

void TqzRibbonQuickAccessGroupButton::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // The group's toolbar is being destroyed. The button stays where it is, falls back to the
  // default caption and, outside designing, becomes disabled.
  if (Operation == opRemove && AComponent && AComponent == FToolbar) {
    FToolbar = nullptr;
    RepaintControls();
  }
}

// ---- Control ---------------------------------------------------------------------------------

TqzRibbonQuickAccessGroupButtonControl::~TqzRibbonQuickAccessGroupButtonControl() {
  // The popup's FControl is cleared before the delete, so its destructor returns at once instead
  // of repainting a control that is itself being destroyed.
  if (TqzRibbonQuickAccessGroupButtonPopupBarControl* popup = std::exchange(FPopup, nullptr)) {
    popup->FControl = nullptr;
    delete popup;
  }
}

TqzRibbonQuickAccessGroupButton* TqzRibbonQuickAccessGroupButtonControl::GroupButton() const {
  return dynamic_cast<TqzRibbonQuickAccessGroupButton*>(GetItem());
}

bool TqzRibbonQuickAccessGroupButtonControl::IsEnabled() {
  TqzRibbonQuickAccessGroupButton* button = GroupButton();
  TqzBarManager* manager = GetBarManager();
  return inherited::IsEnabled() && button && (button->GetToolbar() || (manager && manager->IsDesigning()));
}

void TqzRibbonQuickAccessGroupButtonControl::FillDrawParams(bool ARefresh) {
  inherited::FillDrawParams(ARefresh);
  ButtonParams()->DropDownOpen = IsDroppedDown();
}

bool TqzRibbonQuickAccessGroupButtonControl::IsActionable() {
  TqzBarManager* manager = GetBarManager();
  // While designing, the button can count as enabled even without a group, yet it is never
  // actionable.
  return !(manager && manager->IsDesigning()) && inherited::IsActionable();
}

void TqzRibbonQuickAccessGroupButtonControl::UserActivate(bool AByMouse) {
  inherited::UserActivate(AByMouse);
  if (!IsDroppedDown()) OpenDropDown(AByMouse);
}

void TqzRibbonQuickAccessGroupButtonControl::ActivateByKey(bool AFlag) {
  inherited::ActivateByKey(AFlag);
  PressAt(mbLeft, TShiftState());
}

void TqzRibbonQuickAccessGroupButtonControl::OpenDropDown(bool AByMouse) {
  TqzRibbonQuickAccessGroupButton* button = GroupButton();
  TqzBar* group = button ? button->GetToolbar() : nullptr;
  TCustomqzBarControl* parent = GetParent();
  // A second popup would overwrite FPopup and lose the first. The parent needs a window because
  // the popup's position is converted from its client coordinates.
  if (FPopup || !group || !IsEnabled() || !parent || !parent->HandleAllocated()) return;
  FPopup = new TqzRibbonQuickAccessGroupButtonPopupBarControl(this, group);
  TRect owner;
  FPopup->GetParentOpenerRect(owner);
  FPopup->ShowAsPopup(owner);
  // The popup's destructor clears FPopup, so testing it again covers a popup that closed while it
  // was being shown.
  if (FPopup && !AByMouse && NavigationControllerInstance()->InNavigationMode())
    SelectFirstInBar(FPopup->GetAccessibilityHelper());
  Repaint();
}

void TqzRibbonQuickAccessGroupButtonControl::CloseUp(bool AClose) {
  // FPopup is emptied before the delete, so a CloseUp reached again during the popup's destruction
  // finds nothing to delete. FControl stays set here, which lets the popup's destructor still
  // suppress the click that closed it.
  inherited::CloseUp(AClose);
  // The popup is no menu window of the button-like control's kind: it goes here in any case.
  delete std::exchange(FPopup, nullptr);
  Repaint();
}

Integer TqzRibbonQuickAccessGroupButtonControl::GetWidth() {
  auto* painter = dynamic_cast<TqzRibbonQuickAccessPainter*>(Painter());
  TqzCustomRibbon* ribbon = painter ? painter->GetRibbon() : nullptr;
  // The fallback must be the inherited height: this class's GetHeight calls GetWidth, and the two
  // would recurse without end.
  return ribbon ? ribbon->GroupRowHeight() : inherited::GetHeight();
}

void TqzRibbonQuickAccessGroupButtonControl::DrawInRect(const TRect& R, Byte) {
  if (auto* painter = dynamic_cast<TqzRibbonQuickAccessPainter*>(Painter())) painter->DrawGroupButton(GetDrawParams(), R);
}

bool TqzRibbonQuickAccessGroupButtonControl::GetImageSource(Byte, Integer, Integer& AIndex, TCustomImageList*& AList,
                                                           TBitmap*& AGlyph) {
  TqzRibbonQuickAccessGroupButton* button = GroupButton();
  TqzBar* group = button ? button->GetToolbar() : nullptr;
  AIndex = -1;
  AList = nullptr;
  // Only the toolbar's own glyph counts; the requested size is ignored and no image list is ever
  // offered.
  AGlyph = group && !group->GetGlyph()->GetEmpty() ? group->GetGlyph() : nullptr;
  return AGlyph != nullptr;
}

String TqzRibbonQuickAccessGroupButtonControl::GetHint() { return GetLink() ? GetLink()->GetCaption() : String(); }

TClassOf<TqzBarAccessibilityHelper> TqzRibbonQuickAccessGroupButtonControl::AccessibilityHelperClass() {
  return TqzRibbonQuickAccessGroupButtonControlAccessibilityHelper::ClassInfo();
}

// ---- Popup -----------------------------------------------------------------------------------

TqzRibbonQuickAccessGroupButtonPopupBarControl::TqzRibbonQuickAccessGroupButtonPopupBarControl(
    TqzRibbonQuickAccessGroupButtonControl* AControl, TqzBar* AGroupBar)
    : TqzRibbonCollapsedGroupPopupBarControl(static_cast<TqzRibbonCustomBarControl*>(AControl->GetParent()), AGroupBar),
      FControl(AControl) {}

TqzRibbonQuickAccessGroupButtonPopupBarControl::~TqzRibbonQuickAccessGroupButtonPopupBarControl() {
  // FControl is nil only when the control is being destroyed and deletes the popup itself.
  if (!FControl) return;
  if (FControl->FPopup == this) FControl->FPopup = nullptr;
  // The press that closes the popup on its own button must not open it again.
  if (FControl->IsPressedUnderMouse())
    if (TCustomqzBarControl* toolbar = FControl->GetParent()) toolbar->SetSkipNextClick(true);
  FControl->Repaint();
}

void TqzRibbonQuickAccessGroupButtonPopupBarControl::GetParentOpenerRect(TRect& R) {
  // The rectangle stays empty when there is no control or no toolbar window.
  R = TRect();
  TCustomqzBarControl* toolbar = FControl ? FControl->GetParent() : nullptr;
  if (!toolbar || !toolbar->HandleAllocated()) return;
  const TRect item = FControl->GetItemRect();
  const TPoint topLeft = toolbar->ClientToScreen(item.TopLeft());
  // Only the corner is converted; the size is carried over. A 22 x 22 item at (40, 2) in a toolbar
  // whose client origin is at (100, 50) on the screen gives (140, 52, 162, 74).
  R = TRect(topLeft.X, topLeft.Y, topLeft.X + item.Width(), topLeft.Y + item.Height());
}

void TqzRibbonQuickAccessGroupButtonPopupBarControl::ResetParentMark() {
  // CloseUp deletes this popup, so no member may be touched after the call.
  if (FControl) FControl->CloseUp(true);
}

void TqzRibbonQuickAccessGroupButtonPopupBarControl::PressItemControl(TqzBarItemControl* AControl) {
  if (!AControl) {
    inherited::PressItemControl(AControl);
    return;
  }
  // The pressed item's command may destroy the popup, so the flag is reset through the weak
  // reference only. While it is set, CanActivate refuses activation.
  TWeakRef<TqzRibbonQuickAccessGroupButtonPopupBarControl> self(this);
  FPressingItem = true;
  try {
    inherited::PressItemControl(AControl);
  } catch (...) {
    if (self) FPressingItem = false;
    throw;
  }
  if (self) FPressingItem = false;
}

void TqzRibbonQuickAccessGroupButtonPopupBarControl::CloseOnEscape() {
  // The button's helper is fetched first because closing may destroy the popup and FControl with
  // it; after the inherited call only locals are used.
  TqzBarHelperRef button = FControl ? BarHelperRef(FControl->GetAccessibilityHelper()) : nullptr;
  inherited::CloseOnEscape();
  TqzBarNavigationController* controller = NavigationControllerInstance();
  if (button && controller->InNavigationMode()) controller->MoveSelection(false, button);
}

// ---- Designer entry --------------------------------------------------------------------------

TClassOf<TqzBarItem> TqzAddGroupButtonEditor::GetNewItemClass(const String&) {
  // The class is the same whatever caption is passed in.
  return TqzRibbonQuickAccessGroupButton::ClassInfo();
}

String TqzAddGroupButtonEditor::GetEntryCaption() { return ResourceStringText(sqzRibbonAddGroupButtonEntry); }
