// Popup menus: the manager they use, opening the menu window at a point with its own message loop,
// and closing.

#include "toolkit/bars/qzBarPopupMenu.h"

#include "toolkit/bars/qzBarItemControl.h"
#include "toolkit/bars/qzBarStrs.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "user/Input.h"
#include "user/Messages.h"
#include "vcl/Controls.h"

// Opens a component's item links as a menu window and, unless told otherwise, pumps messages until
// that window has closed. Opening runs through PopupAt, which has the links attach a window, hands
// it the settings of this opening and shows it. FPopupVisible joins the two ends: PopupAt sets it,
// WindowClosedUp clears it, and the loop runs only while it holds. PopupForOwner stores its
// arguments in fields for PopupAt to read and then puts the defaults back. The menu needs a bar
// manager from construction on, for its font, its links and its window.
TAVREN_CLASS_IMPL(TqzBarCustomPopupMenu)
TAVREN_CLASS_IMPL_PUBLISHED(TqzBarPopupMenu,
    PROPERTY(BackgroundBitmap),
    PROPERTY(BarManager),
    PROPERTY(BarSize).Default(0),
    PROPERTY(Font).Stored<&TqzBarCustomPopupMenu::IsFontStored>(),
    PROPERTY(ItemLinks),
    PROPERTY(ItemOptions),
    PROPERTY(UseOwnFont),
    PROPERTY(UseRecentItems).Default(false),
    PROPERTY(OnCloseUp),
    PROPERTY(OnPaintBar),
    PROPERTY(OnPopup))

namespace {

// Throws rather than answering null, so the constructor can use the result unchecked.
TqzBarManager* ManagerForPopup(TComponent* AOwner) {
  if (TqzBarManager* manager = FindBarManagerOfComponent(AOwner)) return manager;
  TqzBarManagerList* list = BarManagerList();
  TqzBarManager* first = list && list->GetCount() > 0 ? list->GetManager(0) : nullptr;
  if (!first) throw Exception(ResourceStringText(sqzBarNoBarManagers));
  return first;
}

}  // namespace

TqzBarCustomPopupMenu::TqzBarCustomPopupMenu(TComponent* AOwner)
    : TqzBarComponent(AOwner), FBackgroundBitmap(std::make_unique<TBitmap>()) {
  TqzBarManager* manager = ManagerForPopup(AOwner);
  SetBarManager(manager);
  FEditFont = std::make_unique<TFont>();
  FFont = std::make_unique<TFont>();
  FFont->Assign(manager->GetFont());
  // Hooked up only after the copy above: OwnFontChanged would otherwise take the manager's font
  // for one set by the user and turn FUseOwnFont on.
  FFont->SetOnChange(MakeEvent<&TqzBarCustomPopupMenu::OwnFontChanged>(this));
}

// A virtual call in the constructor would answer this class's links whatever the menu's class:
// the links are made on first use instead.
TqzBarSubMenuControlItemLinks* TqzBarCustomPopupMenu::Links() const {
  if (FItemLinks) return FItemLinks.get();
  auto* self = const_cast<TqzBarCustomPopupMenu*>(this);
  // Held in a local until set up, so an exception leaves FItemLinks empty and the next call starts
  // afresh.
  std::unique_ptr<TqzBarSubMenuControlItemLinks> links(self->GetItemLinksClass().Create(self));
  links->SetBarManager(self->GetBarManager());
  links->SetUseRecentItems(false);
  FItemLinks = std::move(links);
  return FItemLinks.get();
}

TClassOf<TqzBarSubMenuControlItemLinks> TqzBarCustomPopupMenu::GetItemLinksClass() {
  return TqzBarSubMenuControlItemLinks::ClassInfo();
}

TqzBarCustomPopupMenu::~TqzBarCustomPopupMenu() {
  // The window is found through FItemLinks, so it has to go before the links are reset.
  if (TqzBarSubMenuControl* menu = GetMenuControl()) {
    // With the event cleared, dismissing the window cannot call WindowClosedUp, and through it the
    // user's handler, on a menu being destroyed.
    menu->SetOnCloseUp(TNotifyEvent());
    menu->Dismiss();
  }
  if (TqzBarManager* manager = GetBarManager()) manager->RemovePopupMenu(this);
  FItemLinks.reset();
  FFont.reset();
  FEditFont.reset();
  FBackgroundBitmap.reset();
}

HRESULT TqzBarCustomPopupMenu::QueryInterface(const TInterfaceId& IID, void** Obj) {
  return GetInterface(this, IID, Obj) ? S_OK : E_NOINTERFACE;
}

void TqzBarCustomPopupMenu::SetBarManager(TqzBarManager* Value) {
  // Null is ignored, so a menu never loses its manager; the same manager is ignored, so the menu
  // is not listed twice.
  if (!Value || Value == GetBarManager()) return;
  if (TqzBarManager* previous = GetBarManager()) previous->RemovePopupMenu(this);
  TqzBarComponent::SetBarManager(Value);
  // Links not made yet need nothing here: Links() gives them the current manager when it creates
  // them.
  if (FItemLinks) FItemLinks->SetBarManager(Value);
  Value->AddPopupMenu(this);
}

void TqzBarCustomPopupMenu::Loaded() {
  inherited::Loaded();
  DesignController()->LockModified();
  try {
    // The design controller's lock is undone on both ways out, or a failed load would leave it
    // locked.
    Links()->ResolveLoadedItems();
  } catch (...) {
    DesignController()->UnlockModified();
    throw;
  }
  DesignController()->UnlockModified();
}

// ---- Fonts ---------------------------------------------------------------------------------

void TqzBarCustomPopupMenu::SetUseOwnFont(bool Value) {
  if (FUseOwnFont == Value) return;
  FUseOwnFont = Value;
  // Switching on copies FFont to FEditFont; switching off overwrites FFont with the manager's
  // font.
  ManagerFontChanged();
}

void TqzBarCustomPopupMenu::OwnFontChanged(TObject*) {
  // A change made outside ManagerFontChanged counts as the user's choice, so editing the font is
  // enough to switch UseOwnFont on.
  if (!FInternalFontChange) FUseOwnFont = true;
  if (FUseOwnFont) FEditFont->Assign(FFont.get());
}

// A menu with a font of its own refreshes its edit font; the others take the manager's font.
void TqzBarCustomPopupMenu::ManagerFontChanged() {
  // Assigning FFont below fires OwnFontChanged; the flag keeps that from marking the manager's
  // font as the menu's own.
  FInternalFontChange = true;
  try {
    if (FUseOwnFont)
      OwnFontChanged(nullptr);
    else
      FFont->Assign(GetBarManager()->GetFont());
  } catch (...) {
    FInternalFontChange = false;
    throw;
  }
  FInternalFontChange = false;
}

// ---- Links and keys ------------------------------------------------------------------------

bool TqzBarCustomPopupMenu::CheckSubMenuTarget(TqzBarItem* AItem, String& AMessage) {
  AMessage.clear();
  if (!AItem->CanBePlacedOn(1, nullptr, AMessage)) return false;
  // An item whose own links (a button's: its drop-down menu's) hold this menu, directly or further
  // down, would open it inside itself.
  TqzBarItemLinks* links = AItem->GetItemLinks();
  if (links && links->ContainsOwner(this)) {
    AMessage = ResourceStringText(sqzBarRecursiveMenus);
    return false;
  }
  return true;
}

bool TqzBarCustomPopupMenu::IsShortCut(TMessage& Message) {
  // The key code is taken from the low byte of WParam. A result of 0 means no shortcut, and the
  // links are then not asked.
  TShortCut shortcut = ShortCutFromCharKey(static_cast<Word>(Message.WParam & 0xFF), Message.LParam);
  return shortcut != 0 && Links()->ExecuteShortCut(shortcut);
}

// ---- Opening -------------------------------------------------------------------------------

TqzBarSubMenuControl* TqzBarCustomPopupMenu::GetMenuControl() const {
  // Reads the field rather than calling Links(), so merely asking for the window does not create
  // the links.
  return FItemLinks ? dynamic_cast<TqzBarSubMenuControl*>(FItemLinks->GetBarControl()) : nullptr;
}

TClassOf<TqzBarSubMenuControl> TqzBarCustomPopupMenu::GetMenuControlClass() { return TqzBarSubMenuControl::ClassInfo(); }

TqzBarSubMenuControl* TqzBarCustomPopupMenu::CreateMenuControl() { return GetMenuControlClass().Create(GetBarManager()); }

TCustomqzBarControl* TqzBarCustomPopupMenu::CreateBarControl() { return CreateMenuControl(); }

void TqzBarCustomPopupMenu::WindowPoppedUp(TObject*) { FOnPopup(this); }

void TqzBarCustomPopupMenu::WindowClosedUp(TObject* Sender) {
  // Cleared before the handlers run: the loop in PopupAt ends, and IsOpen() already answers false
  // in OnCloseUp.
  FPopupVisible = false;
  // A control that opened the menu as its drop-down shows closed again.
  if (auto* menu = dynamic_cast<TqzBarSubMenuControl*>(Sender))
    if (TqzBarItemControl* opener = menu->GetOpenerControl()) {
      // Unhooked first, so the menu no longer refers to the opener while that reacts.
      menu->SetOpenerControl(nullptr);
      opener->DropDownClosed();
    }
  FOnCloseUp(this);
}

void TqzBarCustomPopupMenu::RestoreOpeningDefaults() {
  FUseOwnMessageLoop = true;
  FOwnerControl = nullptr;
  FOwnerBounds = nullptr;
  FOwnerWidth = FOwnerHeight = 0;
  FShowAnimation = true;
}

void TqzBarCustomPopupMenu::PopupForOwner(Integer X, Integer Y, Integer AOwnerWidth, Integer AOwnerHeight,
                                          bool AShowAnimation, const TRect* AOwnerBounds, bool AUseOwnMessageLoop,
                                          TWinControl* AOwnerControl) {
  FOwnerWidth = AOwnerWidth;
  FOwnerHeight = AOwnerHeight;
  FShowAnimation = AShowAnimation;
  // Only the pointer is kept, so the caller's rectangle must stay alive until PopupAt has read it.
  FOwnerBounds = AOwnerBounds;
  FUseOwnMessageLoop = AUseOwnMessageLoop;
  FOwnerControl = AOwnerControl;
  try {
    PopupAt(X, Y);
  } catch (...) {
    RestoreOpeningDefaults();
    throw;
  }
  RestoreOpeningDefaults();
}

void TqzBarCustomPopupMenu::PopupAtCursor() {
  TPoint p = CursorPosOrInvalid();
  PopupAt(p.X, p.Y);
}

void TqzBarCustomPopupMenu::PopupAt(Integer X, Integer Y) {
  // Either sign of an opening in progress makes a second call do nothing.
  if (GetMenuControl() || FPopupVisible) return;
  // An open editor or drop-down of the active form closes first.
  CancelModeOfActiveForm();
  TqzBarManager* manager = GetBarManager();
  if (!manager->GetIsCustomizing() && !manager->IsDesigning()) {
    if (HWND capture = GetCapture()) {
      // The window holding the mouse is told to cancel before it loses the capture, so it can end
      // a drag in order.
      SendMessage(capture, CM_CANCELMODE, 0, 0);
      ReleaseCapture();
    }
  }
  Links()->AttachBarControl();
  TqzBarSubMenuControl* menu = GetMenuControl();
  if (!menu) return;
  if (FOwnerItemControl) menu->SetOpenerBar(FOwnerItemControl->GetParent());
  menu->SetOpenerExtents(FOwnerWidth, FOwnerHeight);
  menu->SetOwnerBounds(FOwnerBounds ? *FOwnerBounds : TRect(), FOwnerControl);
  // Only a menu owned by a window hands that window to its own; the others are owned as any menu
  // of the manager.
  if (auto* owner = dynamic_cast<TWinControl*>(GetOwner())) menu->SetOwnerWindowHandle(owner->GetHandle());
  menu->SetOnCloseUp(MakeEvent<&TqzBarCustomPopupMenu::WindowClosedUp>(this));
  menu->SetOnPopup(MakeEvent<&TqzBarCustomPopupMenu::WindowPoppedUp>(this));
  menu->SetAnimateOnShow(FShowAnimation);
  // Set before the window shows: if it closes again within Popup, WindowClosedUp leaves the flag
  // false and the loop below never waits.
  FPopupVisible = true;
  // Handlers run while the menu is open may free this object; the link's Ref then tells so without
  // touching a member.
  TkvObjectLink* self = LinkToObject(this);
  try {
    menu->Popup(TPoint(X, Y));
  } catch (...) {
    // The window may already be gone when Popup throws, so it is checked before being closed.
    if (IsLiveBarControl(menu)) menu->CloseOnce();
    if (self->Ref) FPopupVisible = false;
    ReleaseObjectLink(self);
    throw;
  }
  if (FUseOwnMessageLoop) {
    MSG msg;
    // Ref is tested first, because FPopupVisible may be read only while the object lives.
    while (self->Ref && FPopupVisible) {
      const BOOL got = GetMessage(&msg, nullptr, 0, 0);
      if (got == -1) break;
      if (!got) {
        // GetMessage has taken WM_QUIT off the queue, so it is posted again for the outer loop to
        // end as well.
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      // GetMessage also delivers sent messages while it waits, and one of these may have closed or
      // freed the menu. The message just fetched then goes back to the queue for the outer loop.
      if (!self->Ref || !FPopupVisible) {
        PostMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
        break;
      }
      // Commands sent while the menu is open would run behind it: they are dropped.
      if (msg.message == WM_COMMAND) continue;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  ReleaseObjectLink(self);
}
