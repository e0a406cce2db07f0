// The ribbon's menus: popup menus of ribbon forms, the application menu and its opening by the
// ribbon.

#include "toolkit/ribbon/qzRibbonMenus.h"

#include "toolkit/ribbon/qzRibbon.h"
#include "user/Messages.h"
#include "user/Rects.h"
#include "user/WindowTree.h"

// Ties popup menus and the application menu to a ribbon, so that their windows draw with the
// ribbon's groups painter. ShowApplicationMenu hooks the creation of the menu's window for one
// opening; PrepareApplicationMenuControl then sets the painter and hands the window on to the hook
// that was there before. The popup call runs until the menu closes, after which hook, state bit
// and button state are put back, on an exception too. Meanwhile the menu's window lets the mouse
// through over the application button, and a posted message selects its first element or shows its
// key tips.
TAVREN_CLASS_IMPL(TqzRibbonPopupMenuControl)
TAVREN_CLASS_IMPL_PUBLISHED(TqzRibbonPopupMenu, PROPERTY(Ribbon))
TAVREN_CLASS_IMPL(TqzRibbonApplicationMenuControl)
TAVREN_CLASS_IMPL_PUBLISHED(TqzBarApplicationMenu,
    PROPERTY(BackgroundBitmap),
    PROPERTY(BarManager),
    PROPERTY(BarSize).Default(0),
    PROPERTY(Buttons),
    PROPERTY(ExtraPane),
    PROPERTY(ExtraPaneEvents),
    PROPERTY(Font).Stored<&TqzBarCustomPopupMenu::IsFontStored>(),
    PROPERTY(ItemLinks),
    PROPERTY(ItemOptions),
    PROPERTY(UseOwnFont),
    PROPERTY(OnCloseUp),
    PROPERTY(OnPaintBar),
    PROPERTY(OnPopup),
    PROPERTY(ExtraPaneWidthRatio).Stored(false),
    PROPERTY(ExtraPaneSize).Stored(false),
    PROPERTY(ExtraPaneItems).Stored(false),
    PROPERTY(ExtraPaneHeader).Stored(false),
    PROPERTY(OnExtraPaneItemClick).Stored(false))

TqzRibbonPopupMenu::~TqzRibbonPopupMenu() { SetRibbon(nullptr); }

TClassOf<TqzBarSubMenuControl> TqzRibbonPopupMenu::GetMenuControlClass() {
  return TqzRibbonPopupMenuControl::ClassInfo();
}

TqzBarSubMenuControl* TqzRibbonPopupMenu::CreateMenuControl() {
  TqzBarSubMenuControl* menu = inherited::CreateMenuControl();
  if (FRibbon) menu->SetOwnPainter(FRibbon->GetGroupsPainter());
  return menu;
}

// The menu does not own the ribbon. The free notification lets Notification clear the field when
// the ribbon goes first, and the destructor's call with nil withdraws the registration when the
// menu goes first. Setting the same ribbon again changes nothing.
void TqzRibbonPopupMenu::SetRibbon(TqzCustomRibbon* Value) {
  if (Value == FRibbon) return;
  if (FRibbon) FRibbon->RemoveFreeNotification(this);
  FRibbon = Value;
  if (FRibbon) FRibbon->FreeNotification(this);
}

void TqzRibbonPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FRibbon) FRibbon = nullptr;
}

// ---- Application menu ----------------------------------------------------------------------------

TClassOf<TqzBarSubMenuControl> TqzBarApplicationMenu::GetMenuControlClass() {
  return TqzRibbonApplicationMenuControl::ClassInfo();
}

void TqzRibbonApplicationMenuControl::WndProc(TMessage& Message) {
  if (Message.Msg == WM_NCHITTEST) {
    auto* ribbon = dynamic_cast<TqzCustomRibbon*>(OwnerControl());
    if (ribbon && ribbon->HandleAllocated()) {
      TRect button = ribbon->GetViewInfo()->GetApplicationButtonRect();
      TPoint topLeft = ribbon->ClientToScreen(TPoint(button.Left, button.Top));
      TRect onScreen(topLeft.X, topLeft.Y, topLeft.X + button.Width(), topLeft.Y + button.Height());
      // The coordinates are signed 16-bit values and turn negative on a monitor left of or above
      // the primary one. Without the casts a low word of 0xFFF6 would read as 65526 instead of -10
      // and miss the button.
      POINT p{static_cast<int16_t>(LOWORD(Message.LParam)), static_cast<int16_t>(HIWORD(Message.LParam))};
      if (PtInRect(&onScreen, p)) {
        Message.Result = HTTRANSPARENT;
        return;
      }
    }
  }
  TqzBarApplicationMenuControl::WndProc(Message);
}

void TqzRibbonApplicationMenuControl::ItemNotification(TqzBarItemLinks* ALinks, TqzBarItemLink* ALink) {
  auto* ribbon = dynamic_cast<TqzCustomRibbon*>(OwnerControl());
  if (!ribbon) return;
  // A copy of the ribbon's set, so the exclusion below holds for this one context menu.
  TqzRibbonPopupMenuItems items = ribbon->GetPopupMenuItems();
  // While the menu itself is customized its own entries are not offered to the toolbar; otherwise
  // the add command shows, disabled while the quick access toolbar cannot take it.
  if (IsCustomizing() && ALink && GetItemLinks() && GetItemLinks()->IndexOf(ALink) >= 0)
    items.Exclude(rpmiQATAddRemoveItem);
  ribbon->AddContextItems(ALinks, items, this);
}

// ---- Opening the application menu from the ribbon --------------------------------------------------

TqzBarSubMenuControl* TqzCustomRibbon::PrepareApplicationMenuControl(TqzBarSubMenuControl* AMenuControl) {
  // The painter comes first, so the saved hook receives a window that already has it. That hook
  // may answer with another window; without one the window itself is returned.
  AMenuControl->SetOwnPainter(FGroupsPainter.get());
  return FSavedMenuHook ? FSavedMenuHook(AMenuControl) : AMenuControl;
}

// True means the menu was shown and has closed again. False means that it was open already, that
// the click handler dealt with the click, or that no menu is assigned.
bool TqzCustomRibbon::ShowApplicationMenu() {
  if (IsApplicationMenuOpen()) return false;
  FApplicationMenuOpening = true;
  SetApplicationButtonState(2);
  bool handled = false;
  FOnApplicationMenuClick(this, handled);
  if (handled) return false;
  TqzBarApplicationMenu* menu = FApplicationButton->GetMenu();
  if (!menu) return false;
  const TRect& area = FViewInfo->GetApplicationButtonRect();
  const TRect& image = FViewInfo->GetApplicationButtonImageRect();
  const Integer tabsTop = FViewInfo->TabsAreaBounds().Top;
  TPoint at = ClientToScreen(TPoint(area.Left, tabsTop));
  TPoint imageTopLeft = ClientToScreen(TPoint(image.Left, image.Top));
  TRect ownerBounds(imageTopLeft.X, imageTopLeft.Y, imageTopLeft.X + image.Width(), imageTopLeft.Y + image.Height());
  // The earlier hook has to be read before the ribbon's own replaces it, because
  // PrepareApplicationMenuControl calls it from FSavedMenuHook.
  FSavedMenuHook = menu->GetMenuControlHook();
  menu->SetMenuControlHook(MakeEvent<&TqzCustomRibbon::PrepareApplicationMenuControl>(this));
  FState |= 2;
  TkvObjectLink* self = LinkToObject(this);
  TkvObjectLink* menuLink = LinkToObject(menu);
  auto restore = [&] {
    if (menuLink->Ref) menu->SetMenuControlHook(FSavedMenuHook);
    ReleaseObjectLink(menuLink);
    // Ref is read before the link is released, as the link must not be touched afterwards.
    bool alive = self->Ref != nullptr;
    ReleaseObjectLink(self);
    if (!alive) return;
    FState &= ~2;
    FSavedMenuHook = TqzBarMenuControlHook();
    FApplicationMenuOpening = false;
    SetApplicationButtonState(0);
    FController->SetPressedElement(rhkNone);
  };
  try {
    // The menu opens at the left of the application button, level with the top of the tabs area.
    // The fourth argument tells how far that top lies below the button image's: with image.Top 4
    // and tabsTop 26 it is 22.
    menu->PopupForOwner(at.X, at.Y, 0, tabsTop - image.Top, true, &ownerBounds, true, this);
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return true;
}

// The application button's keyboard access opened the menu: its first element takes the
// selection, or the menu shows its key tips. Nothing once the menu closed.
void TqzCustomRibbon::QZMRibbonMenuMessage(TMessage& Message) {
  TqzBarApplicationMenu* menu = IsApplicationMenuOpen() ? FApplicationButton->GetMenu() : nullptr;
  TqzBarSubMenuControl* window = menu ? menu->GetMenuControl() : nullptr;
  // The message was posted before the menu opened, so it can arrive with no menu window there; it
  // is then dropped.
  if (!window || !window->HandleAllocated()) return;
  TqzBarAccessibilityHelper* node = window->GetAccessibilityHelper();
  if (Message.Msg == QZM_RIBBON_SELECTFIRSTINMENU) {
    SelectFirstInBar(node);
  } else {
    NavigationControllerInstance()->SetKeyTipContainer(BarHelperRef(node), String());
  }
}

void TqzCustomRibbon::DrawApplicationButtonOnMenu(HDC DC, Integer APart) {
  auto* menu = FApplicationButton->GetMenu();
  TqzBarSubMenuControl* window = menu ? menu->GetMenuControl() : nullptr;
  if (!window || !window->HandleAllocated() || !HandleAllocated()) return;
  RECT ribbonWindow, menuWindow;
  ::GetWindowRect(GetHandle(), &ribbonWindow);
  ::GetWindowRect(window->GetHandle(), &menuWindow);
  // The ribbon's client top: its window's bottom less the client height.
  TPoint ribbonOrigin(ribbonWindow.Left, ribbonWindow.Bottom - GetClientHeight());
  // The header part is drawn in client coordinates of the menu's window, the other parts in
  // coordinates of the whole window, so the origin to subtract differs.
  TPoint menuOrigin = APart == qzSkinPartAppMenuHeader ? window->ClientToScreen(TPoint(0, 0))
                                                        : TPoint(menuWindow.Left, menuWindow.Top);
  TRect r = FViewInfo->GetApplicationButtonImageRect();
  // Moves the image from the ribbon's coordinates to the menu's. With the ribbon's origin at y 50
  // and the menu's at y 76, a top of 4 becomes -22, and what lies above the menu is cut off.
  OffsetRect(&r, ribbonOrigin.X - menuOrigin.X, ribbonOrigin.Y - menuOrigin.Y);
  TCanvas canvas;
  // The canvas borrows the caller's DC. The handle is taken away again on both ways out, before
  // the canvas is destroyed.
  canvas.SetHandle(DC);
  try {
    FPainter->DrawApplicationButton(&canvas, r, 2);
  } catch (...) {
    canvas.SetHandle(nullptr);
    throw;
  }
  canvas.SetHandle(nullptr);
}
