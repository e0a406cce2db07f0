// The sub-item control: opening its menu next to the entry, toggling it by press, closing it with
// the control, and the arrow that marks a sub-menu inside a menu.

#include "toolkit/bars/qzBarItemControlSubItems.h"

#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarPainter.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/foundation/qzOffice11.h"
#include "user/Messages.h"

TAVREN_CLASS_IMPL(TqzBarSubItemControl)
TAVREN_CLASS_IMPL(TqzBarInPlaceSubItemControlDrawParams)

// The menu goes with its entry. The item's close-up event is for a menu the user or the program
// closed, not for one that ends with its entry (a rebuilt or freed bar).
TqzBarSubItemControl::~TqzBarSubItemControl() {
  TqzBarItemControl::Deactivate(false);
  DismissSubMenu();
}

TqzBarSubMenuControl* TqzBarSubItemControl::GetSubMenu() const {
  return IsLiveBarControl(FSubMenu) ? FSubMenu : nullptr;
}

void TqzBarSubItemControl::SubMenuClosed(TObject* Sender) {
  if (Sender == FSubMenu) FSubMenu = nullptr;
  TqzBarItemControl::Deactivate(false);
  Repaint();
  // The menu closed itself (a click that ran an item, Esc, a click elsewhere): the program hears
  // of it as when the entry closes it.
  if (auto* item = dynamic_cast<TCustomqzBarSubItem*>(GetItem())) item->FireCloseUp();
}

void TqzBarSubItemControl::OpenSubMenu(bool) {
  TCustomqzBarControl* parent = GetParent();
  auto* item = dynamic_cast<TCustomqzBarSubItem*>(GetItem());
  if (!parent || !item || GetSubMenu() || !parent->HandleAllocated()) return;
  // An entry opened without being selected (a key tip, the program) is selected first, its window
  // taking the keyboard: it shows lit as the opener of its menu, and the menu joins the chain
  // after it.
  if (parent->GetSelectedControl() != this) {
    TqzObjectGuard self(this);
    parent->SelectControlFocused(this);
    if (!self.Alive() || !IsLiveBarControl(parent) || GetSubMenu()) return;
  }
  // Another menu of the same window closes first.
  if (auto* other = dynamic_cast<TqzBarSubMenuControl*>(parent->GetOpenedBar())) other->Dismiss();
  // The program hears of the opening before the menu is built, so before a list is asked for
  // its entries.
  {
    TqzObjectGuard self(this);
    item->FirePopup();
    if (self.Alive() && OpeningClicksItem()) item->FireClick();
    if (!self.Alive() || !IsLiveBarControl(parent) || GetSubMenu()) return;
  }
  TqzBarSubMenuControl* menu = CreateSubMenu();
  if (!menu) return;
  FSubMenu = menu;
  menu->SetOpenerControl(this);
  menu->SetOpenerBar(parent);
  menu->SetOnCloseUp(MakeEvent<&TqzBarSubItemControl::SubMenuClosed>(this));
  // A menu the links attached shows them already; a container's shows its item's links too.
  menu->SetItemLinks(item->GetItemLinks());
  if (JoinsOpenedMenu()) {
    TRect r = GetItemRect();
    TPoint topLeft = parent->ClientToScreen(TPoint(r.Left, r.Top));
    TPoint bottomRight = parent->ClientToScreen(TPoint(r.Right, r.Bottom));
    menu->SetOwnerBounds(TRect(topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y), parent);
  }
  TPoint at;
  Integer ownerWidth = 0;
  Integer ownerHeight = 0;
  GetSubMenuPosition(at, ownerWidth, ownerHeight);
  menu->SetOpenerExtents(ownerWidth, ownerHeight);
  TqzBarItemControl::Activate(false);
  // A menu item shows its open menu as it showed its selection; a toolbar entry shows it open.
  if (!dynamic_cast<TqzBarSubMenuControl*>(parent)) Repaint();
  // A menu opened by a click or a key rolls out; one opened by hovering shows at once.
  menu->SetAnimateOnShow(GetAnimateNextOpen());
  SetAnimateNextOpen(false);
  TqzObjectGuard self(this);
  menu->Popup(at);
  // The looks that draw the entry joined to its menu draw it again once the menu stands.
  if (self.Alive() && GetSubMenu() && Painter()->ClassRef()->ClicksRepaintWholeButton()) Repaint();
}

// The sub-item's links attach the window the sub-item makes for them.
TqzBarSubMenuControl* TqzBarSubItemControl::CreateSubMenu() {
  auto* item = dynamic_cast<TCustomqzBarSubItem*>(GetItem());
  TqzBarItemLinks* links = item ? item->GetItemLinks() : nullptr;
  return links ? dynamic_cast<TqzBarSubMenuControl*>(links->AttachBarControl()) : nullptr;
}

void TqzBarSubItemControl::GetSubMenuPosition(TPoint& APoint, Integer& AOwnerWidth, Integer& AOwnerHeight) {
  TCustomqzBarControl* parent = GetParent();
  TRect r = GetItemRect();
  if (GetPaintType() == qzPaintMenu || parent->IsVertical()) {
    // Beside the entry, level with it (a menu's frame moves it up by the frame's width).
    Integer frame = GetPaintType() == qzPaintMenu ? parent->PopupTopOffset() : 0;
    APoint = TPoint(r.Right, r.Top - frame);
    AOwnerWidth = r.Width();
    AOwnerHeight = 0;
  } else {
    APoint = TPoint(r.Left, r.Bottom);
    AOwnerWidth = 0;
    AOwnerHeight = r.Height();
  }
  APoint = parent->ClientToScreen(APoint);
}

bool TqzBarSubItemControl::DismissSubMenu() {
  TqzBarSubMenuControl* menu = GetSubMenu();
  FSubMenu = nullptr;
  if (!menu) return false;
  // The entry closes its menu itself (it goes, or another entry took over): the menu has no entry
  // to give the selection back to.
  menu->SetOpenerControl(nullptr);
  menu->SetOnCloseUp(TNotifyEvent());
  menu->Dismiss();
  return true;
}

void TqzBarSubItemControl::SubMenuGone(TqzBarSubMenuControl* AMenu) {
  if (AMenu == FSubMenu) FSubMenu = nullptr;
  TqzBarItemControl::Deactivate(false);
  Repaint();
}

void TqzBarSubItemControl::CloseSubMenu() {
  if (DismissSubMenu())
    if (auto* item = dynamic_cast<TCustomqzBarSubItem*>(GetItem())) item->FireCloseUp();
  TqzBarItemControl::Deactivate(false);
}

void TqzBarSubItemControl::Activate(bool AByMouse) {
  if (CanOpen()) inherited::Activate(AByMouse);
}

void TqzBarSubItemControl::Deactivate(bool AFlag) {
  if (CanOpen()) inherited::Deactivate(AFlag);
}

// A press on the entry of an open menu closes it while customizing and in the standard look; in
// the other looks the menu stays open.
bool TqzBarSubItemControl::PressCloses() {
  TqzBarManager* manager = GetBarManager();
  return (GetParent() && GetParent()->IsCustomizing()) || (manager && manager->GetEffectiveStyle() == bmsStandard);
}

void TqzBarSubItemControl::SelectInBar(bool ASelected, bool& AHandled) {
  if (ASelected && IsDroppedDown() && !PressCloses()) {
    AHandled = true;
    return;
  }
  inherited::SelectInBar(ASelected, AHandled);
}

void TqzBarSubItemControl::UserActivate(bool AByMouse) {
  // Only the opening asks for an enabled entry: an entry disabled while its menu was open still
  // closes it.
  if (GetSubMenu()) {
    if (PressCloses()) Deactivate(true);
    return;
  }
  if (!IsEnabled()) return;
  // On a toolbar the menu opens only while the bar is kept down (or customized), as a drop-down.
  TCustomqzBarControl* parent = GetParent();
  if (IsInToolbarWindow() && !parent->IsCustomizing() && !parent->GetKeptDown()) return;
  if (AByMouse)
    OpenSubMenu(true);
  else
    OpenSubMenuByKey();
}

void TqzBarSubItemControl::ActivateByKey(bool AFlag) {
  TqzBarButtonLikeControl::ActivateByKey(AFlag);
  PressAt(mbLeft, TShiftState());
}

void TqzBarSubItemControl::CloseUp(bool AClose) {
  if (AClose) CloseSubMenu();
  TqzBarButtonLikeControl::CloseUp(AClose);
}

// The keys that open a drop-down, and Enter.
bool TqzBarSubItemControl::WantsKey(Word AKey) { return AKey == VK_RETURN || inherited::WantsKey(AKey); }

void TqzBarSubItemControl::KeyDown(Word& AKey, TShiftState) {
  if (!WantsKey(AKey) || !IsEnabled()) return;
  AKey = 0;
  OpenSubMenuByKey();
}

void TqzBarSubItemControl::OpenSubMenuByKey() {
  // Opened by a key, the menu rolls out, however the entry came to be selected.
  if (!GetSubMenu()) SetAnimateNextOpen(true);
  OpenSubMenu(false);
  if (TqzBarSubMenuControl* menu = GetSubMenu()) {
    TqzBarItemLinks* links = menu->GetItemLinks();
    TqzBarItemLink* first = links ? links->FirstSelectableLink() : nullptr;
    if (first && first->GetControl() && menu->SelectsFirstOnKeyboardOpen()) menu->SetSelectedControl(first->GetControl());
  }
}

void TqzBarSubItemControl::FillDrawParams(bool ARefresh) {
  TqzBarButtonLikeControl::FillDrawParams(ARefresh);
  if (!ARefresh) return;
  TqzBarButtonLikeControlDrawParams* params = ButtonParams();
  bool open = IsDroppedDown();
  params->PressedLook = open && GetHotPart() != qzNoHotPart && IsPressedUnderMouse();
  params->PushedLook = open;
  params->DropDownOpen = open;
  params->MainMenuLook = IsInMainMenu();
}

bool TqzBarSubItemControl::IsInMainMenu() { return GetParent() && GetParent()->IsMainMenu(); }

TqzBarItemViewLevels TqzBarSubItemControl::GetPossibleViewLevels() {
  TqzBarItemViewLevels levels = inherited::GetPossibleViewLevels();
  levels.Include(ivlLargeIconWithText);
  return levels;
}

Byte TqzBarSubItemControl::GetContentKind() {
  TqzBarItem* item = GetItem();
  Byte parts = GetPaintType() == qzPaintMenu || (item && item->GetShowCaption()) ? qzContentText : 0;
  if (!parts || HasImage(GetViewSize())) parts |= qzContentIcon;
  return parts;
}

bool TqzBarSubItemControl::LookFlagA() {
  if (!Painter()->ClassRef()->IsFlat()) return false;
  return !HighContrastWhiteFace() || inherited::LookFlagA();
}

bool TqzBarSubItemControl::LookFlagB() {
  if (!IsDrawnSelected()) return false;
  if (Painter()->ClassRef()->IsFlat() && HighContrastWhiteFace()) return !IsDroppedDown() || inherited::LookFlagB();
  return Painter()->ClassRef()->SuppressesPressedShift(this) || inherited::LookFlagB();
}

namespace {

// The menu arrow's size; the arrow takes the last three of it at a menu item's right end.
Integer MenuArrowSizeOf(TqzBarItemControl* AControl) {
  return AControl->GetParent() ? AControl->GetParent()->GetMenuArrowHeight() : 4;
}

}  // namespace

Integer TqzBarSubItemControl::TextIndent() { return Painter()->ClassRef()->SubItemTextIndent(this); }

Integer TqzBarSubItemControl::TextPartWidth() {
  Integer width = inherited::TextPartWidth();
  Painter()->AddButtonExtraWidth(GetDrawParams(), width);
  return width;
}

Integer TqzBarSubItemControl::ExtraWidth() {
  return GetPaintType() == qzPaintMenu ? 3 * MenuArrowSizeOf(this) : 0;
}

void TqzBarSubItemControl::DrawInRect(const TRect& R, Byte AState) {
  ButtonParams()->OpenLook = GetSubMenu() != nullptr;
  // The painter's button drawing ends with the arrow that tells a sub-menu.
  TqzBarButtonLikeControl::DrawInRect(R, AState);
}

// ---- Container items -----------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TContainerItemSubMenuControl)
TAVREN_CLASS_IMPL(TqzBarContainerItemControl)

TContainerItemSubMenuControl::~TContainerItemSubMenuControl() {
  // The generated links go before the menu's own close-up; the item makes them anew next time.
  if (!FContainerItem) return;
  TCustomqzBarContainerItem* item = FContainerItem;
  FContainerItem = nullptr;
  item->RemoveFreeNotification(this);
  item->CollapseLinksFrom(item->GetItemLinks(), 0);
  item->MarkGeneratedItemsStale();
}

void TContainerItemSubMenuControl::ShowContainer(TCustomqzBarContainerItem* AItem, TqzBarItemLink* AContainerLink) {
  FContainerItem = AItem;
  AItem->FreeNotification(this);
  AItem->ExpandLinksInto(AItem->GetItemLinks(), 0, AContainerLink, true);
}

void TContainerItemSubMenuControl::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FContainerItem) FContainerItem = nullptr;
}

bool TqzBarContainerItemControl::IsDrawnSelected() {
  return inherited::IsDrawnSelected() && !(GetParent() && GetParent()->IsCustomizing());
}

String TqzBarContainerItemControl::GetCaption() {
  String caption = inherited::GetCaption();
  auto* item = dynamic_cast<TCustomqzBarContainerItem*>(GetItem());
  if (GetPaintType() == qzPaintMenu && item && item->ReplacesOwnLink()) return "(" + caption + ")";
  return caption;
}

void TqzBarContainerItemControl::DrawInRect(const TRect& R, Byte AState) {
  if (AState != qzPaintMenu) {
    inherited::DrawInRect(R, AState);
    return;
  }
  // An entry that stands for links, not a menu of its own: no arrow.
  TqzBarButtonLikeControlDrawParams* params = ButtonParams();
  const bool dropDown = params->HasDropDownPart;
  params->HasDropDownPart = false;
  Painter()->DrawButtonItem(params, R);
  params->HasDropDownPart = dropDown;
}

bool TqzBarContainerItemControl::IsExpandable() {
  TqzBarManager* manager = GetBarManager();
  return inherited::IsExpandable() && !(manager && manager->IsCustomizingOrDesigning());
}

TqzBarSubMenuControl* TqzBarContainerItemControl::CreateSubMenu() {
  TqzBarManager* manager = GetBarManager();
  auto* item = dynamic_cast<TCustomqzBarContainerItem*>(GetItem());
  if (!manager || !item || manager->IsCustomizingOrDesigning()) return nullptr;
  auto* menu = new TContainerItemSubMenuControl(manager);
  menu->ShowContainer(item, GetLink());
  return menu;
}
