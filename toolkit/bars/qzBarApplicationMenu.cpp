// The application menu's model: the extra pane with its entries and header, the bottom buttons
// that follow the user's buttons, the item-option defaults of its links, and the menu itself.

#include "toolkit/bars/qzBarApplicationMenu.h"

#include "toolkit/bars/qzBarApplicationMenuControl.h"
#include "toolkit/bars/qzBarDesignController.h"

// Keeps the data an application menu's window shows and makes the window through
// CreateMenuControl. The pane owns a list item that FillListItem refills from the entries; clicks
// and text requests on it leave as the pane's own events. A bottom button owns an internal item
// that copies the user's button when the watched list reports a change, and passes clicks back to
// it. Both kinds of item are created with the bar manager as owner, so they can be freed before
// their holder: the menu's Notification then clears the pointers, and the code that reads them
// tests for nil.
TAVREN_CLASS_IMPL(TqzBarExtraPaneItems)
TAVREN_CLASS_IMPL_PUBLISHED(TqzBarApplicationMenuExtraPane,
    PROPERTY(WidthRatio).Stored<&TqzBarApplicationMenuExtraPane::IsWidthRatioStored>(),
    PROPERTY(Size).Default(0),
    PROPERTY(Items),
    PROPERTY(Header).Stored<&TqzBarApplicationMenuExtraPane::IsHeaderStored>(),
    PROPERTY(OnItemClick),
    PROPERTY(OnGetItemDisplayText))
TAVREN_CLASS_IMPL_PUBLISHED(TqzBarApplicationMenuButton,
    PROPERTY(Item),
    PROPERTY(Width).Default(0))
TAVREN_CLASS_IMPL(TqzBarApplicationMenuButtons)
TAVREN_CLASS_IMPL(TqzBarApplicationMenuItemLinks)
TAVREN_CLASS_IMPL(TqzBarApplicationMenuButtonItemLinks)
TAVREN_CLASS_IMPL(TqzBarCustomApplicationMenu)

namespace {

constexpr const char* kDefaultHeader = "Recent Documents";

}  // namespace

// ---- Extra pane --------------------------------------------------------------------------------

TqzBarApplicationMenuExtraPane::TqzBarApplicationMenuExtraPane(TqzBarCustomApplicationMenu* AMenu)
    : FMenu(AMenu), FItems(std::make_unique<TqzBarExtraPaneItems>(AMenu)) {
  // The list item belongs to the menu's manager, so the menu must know its manager before the pane
  // is made.
  TqzBarManager* manager = AMenu->GetBarManager();
  FListItem = new TqzBarExtraPaneListItem(manager);
  // The pane's list is no command of the program: the manager's item lists do not show it.
  TqzBarDesignController::RemoveFromManagerItems(FListItem);
  // The manager may free the item before the pane goes. The menu hears of it and calls
  // ListItemGone, so that the destructor does not delete it a second time.
  FListItem->FreeNotification(AMenu);
  FListItem->SetCaption(kDefaultHeader);
  FListItem->SetOnClick(MakeEvent<&TqzBarApplicationMenuExtraPane::ListItemClick>(this));
  FListItem->SetOnGetDisplayText(MakeEvent<&TqzBarApplicationMenuExtraPane::ListItemDisplayText>(this));
}

// After ListItemGone the pointer is null, and deleting null does nothing.
TqzBarApplicationMenuExtraPane::~TqzBarApplicationMenuExtraPane() { delete FListItem; }

TPersistent* TqzBarApplicationMenuExtraPane::GetOwner() { return FMenu; }

// The entries are copied into this pane's own collection, and the header goes through the list
// items of both panes. A source whose list item is gone gives an empty header.
void TqzBarApplicationMenuExtraPane::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqzBarApplicationMenuExtraPane*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  FWidthRatio = source->FWidthRatio;
  FSize = source->FSize;
  FItems->Assign(source->FItems.get());
  SetHeader(source->GetHeader());
  FOnItemClick = source->FOnItemClick;
}

// The header has no field of its own, it is the list item's caption. Once the item is gone it
// reads as empty and SetHeader does nothing.
String TqzBarApplicationMenuExtraPane::GetHeader() const { return FListItem ? FListItem->GetCaption() : String(); }

void TqzBarApplicationMenuExtraPane::SetHeader(const String& Value) {
  if (FListItem) FListItem->SetCaption(Value);
}

bool TqzBarApplicationMenuExtraPane::IsHeaderStored() const { return GetHeader() != kDefaultHeader; }

// String i stands for entry i. The texts are copied at the time of the call, so an entry changed
// later shows after the next fill; the menu window fills the list each time it shows its pane.
void TqzBarApplicationMenuExtraPane::FillListItem() {
  if (!FListItem) return;
  TStrings* strings = FListItem->GetItems();
  strings->BeginUpdate();
  try {
    strings->Clear();
    for (Integer i = 0; i < FItems->GetCount(); ++i) strings->AddObject(FItems->GetItem(i)->GetText(), FItems->GetItem(i));
  } catch (...) {
    strings->EndUpdate();
    throw;
  }
  strings->EndUpdate();
}

// Handlers get the menu as the sender, not the internal list item, which the program never made.
void TqzBarApplicationMenuExtraPane::ListItemClick(TObject*) { FOnItemClick(FMenu, FListItem->GetItemIndex()); }

void TqzBarApplicationMenuExtraPane::ListItemDisplayText(TObject*, Integer AIndex, String& ADisplayText) {
  FOnGetItemDisplayText(FMenu, AIndex, ADisplayText);
}

// ---- Bottom buttons ------------------------------------------------------------------------------

TqzBarApplicationMenuButton::TqzBarApplicationMenuButton(TCollection* Collection)
    : TCollectionItem(Collection), FWatched(std::make_unique<TqzBarComponentList>()) {
  // A button in a collection that no application menu owns has no menu and so no internal item.
  // Its width then reads 0 and SetWidth is ignored.
  TqzBarCustomApplicationMenu* menu = Menu();
  TqzBarManager* manager = menu ? menu->GetBarManager() : nullptr;
  if (manager) {
    FInternalItem = new TqzBarApplicationMenuButtonItem(manager);
    manager->UnregisterItem(FInternalItem);
    FInternalItem->FreeNotification(menu);
    // Without a user's button the item stays hidden, the same state CopyButtonState gives it when
    // the button is taken away.
    FInternalItem->SetVisible(ivNever);
    FInternalItem->SetOnClick(MakeEvent<&TqzBarApplicationMenuButton::InternalClick>(this));
  }
  FWatched->SetOnComponentListChanged(MakeEvent<&TqzBarApplicationMenuButton::WatchedChanged>(this));
}

TqzBarApplicationMenuButton::~TqzBarApplicationMenuButton() {
  // The handler comes off first, so that nothing the list reports while it is torn down calls
  // WatchedChanged on a button half destroyed.
  FWatched->SetOnComponentListChanged(TqzComponentListChangeEvent());
  FWatched.reset();
  delete FInternalItem;
}

TqzBarCustomApplicationMenu* TqzBarApplicationMenuButton::Menu() const {
  return GetCollection() ? dynamic_cast<TqzBarCustomApplicationMenu*>(GetCollection()->GetOwner()) : nullptr;
}

void TqzBarApplicationMenuButton::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqzBarApplicationMenuButton*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  // The width is this button's own and is copied; the user's button is shared, so both menu
  // buttons then follow the same one.
  SetWidth(source->GetWidth());
  SetItem(source->GetItem());
}

Integer TqzBarApplicationMenuButton::GetWidth() const { return FInternalItem ? FInternalItem->GetWidth() : 0; }

void TqzBarApplicationMenuButton::SetWidth(Integer Value) {
  if (FInternalItem) FInternalItem->SetWidth(Value);
}

void TqzBarApplicationMenuButton::SetItem(TqzBarButton* Value) {
  if (FItem == Value) return;
  // FItem changes before EndUpdate, so a change reported when the update ends finds the new button
  // and CopyButtonState reads from that one.
  FWatched->BeginUpdate();
  try {
    if (FItem) FWatched->Remove(FItem);
    if (Value) FWatched->Add(Value);
    FItem = Value;
  } catch (...) {
    FWatched->EndUpdate();
    throw;
  }
  FWatched->EndUpdate();
}

// An extracted button may be on its way out, so the pointer is dropped and nothing is read from
// it. Other changes copy the whole state again, whatever property changed.
void TqzBarApplicationMenuButton::WatchedChanged(TObject*, TComponent*, Integer AAction) {
  if (AAction == qzclaExtracted) {
    SetItem(nullptr);
    return;
  }
  CopyButtonState();
}

void TqzBarApplicationMenuButton::CopyButtonState() {
  if (!FInternalItem) return;
  TqzBarItem* target = FInternalItem;
  if (FItem) {
    target->SetCaption(FItem->GetCaption());
    target->SetEnabled(FItem->GetEnabled());
    target->SetGlyph(FItem->GetGlyph());
    target->SetHint(FItem->GetHint());
    target->SetImageIndex(FItem->GetImageIndex());
    target->SetScreenTip(FItem->GetScreenTip());
    target->SetVisible(FItem->GetVisible());
  } else {
    // Each property set in the branch above is reset here, so nothing of the former button stays
    // behind. A property added to one branch belongs in the other too.
    target->SetCaption(String());
    target->SetEnabled(true);
    TBitmap none;
    target->SetGlyph(&none);
    target->SetHint(String());
    target->SetImageIndex(-1);
    target->SetScreenTip(nullptr);
    target->SetVisible(ivNever);
  }
}

// The user's handler runs with the user's button as the sender, as if that button itself had been
// clicked.
void TqzBarApplicationMenuButton::InternalClick(TObject*) {
  if (FItem) FItem->GetOnClick()(FItem);
}

// ---- Links of the menu ---------------------------------------------------------------------------

Variant TqzBarApplicationMenuItemLinks::DefaultItemOption(TqzBarItemOptionValue AOption) {
  switch (AOption) {
    case ioShowDescriptions: return Variant(true);
    case ioShowShortCuts: return Variant(false);
    case ioSize: break;
  }
  return Variant(static_cast<Integer>(misLarge));
}

// A value stored here wins, then the parent links decide, then the defaults. ATarget travels up
// unchanged, so the topmost links can tell who asked: with nothing stored, descriptions are false
// for this menu's own links and true for those of a menu opened from it.
Variant TqzBarApplicationMenuItemLinks::ResolveItemOption(TqzBarItemOptionValue AOption, TqzBarItemLinks* ATarget) {
  TqzBarItemLinks* parent = GetParentLinks();
  if (GetItemOptions()->IsValueStored(AOption)) return GetItemOptions()->GetValue(AOption);
  if (parent) return parent->ResolveItemOption(AOption, ATarget);
  // The menu's own items show their captions only; the menus opened from them describe theirs.
  if (AOption == ioShowDescriptions) return Variant(ATarget != this);
  return DefaultItemOption(AOption);
}

// ---- The menu ------------------------------------------------------------------------------------

TqzBarCustomApplicationMenu::TqzBarCustomApplicationMenu(TComponent* AOwner)
    : TqzBarCustomPopupMenu(AOwner) {
  FExtraPane = std::make_unique<TqzBarApplicationMenuExtraPane>(this);
  FButtons = std::make_unique<TqzBarApplicationMenuButtons>(this);
}

TqzBarCustomApplicationMenu::~TqzBarCustomApplicationMenu() {
  // An open window shows the buttons and the pane: it goes before them.
  if (TqzBarSubMenuControl* menu = GetMenuControl()) {
    // The close-up handler is taken off before the window is dismissed, so it is not called for a
    // menu that is being destroyed.
    menu->SetOnCloseUp(TNotifyEvent());
    menu->Dismiss();
  }
  FButtons.reset();
  FExtraPane.reset();
}

TClassOf<TqzBarSubMenuControlItemLinks> TqzBarCustomApplicationMenu::GetItemLinksClass() {
  return TqzBarApplicationMenuItemLinks::ClassInfo();
}

TClassOf<TqzBarSubMenuControl> TqzBarCustomApplicationMenu::GetMenuControlClass() {
  return TqzBarApplicationMenuControl::ClassInfo();
}

// The hook may answer another window than the one it was given; the menu uses whatever it returns.
TqzBarSubMenuControl* TqzBarCustomApplicationMenu::CreateMenuControl() {
  TqzBarSubMenuControl* menu = inherited::CreateMenuControl();
  return FMenuControlHook ? FMenuControlHook(menu) : menu;
}

bool TqzBarCustomApplicationMenu::TryShortCut(TShortCut AShortCut) { return GetItemLinks()->ExecuteShortCut(AShortCut); }

void TqzBarCustomApplicationMenu::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // While the destructor resets the pane or the buttons, unique_ptr has already cleared the
  // pointer, so removals reported from inside that deletion are passed over here and in the loop
  // below.
  if (FExtraPane && AComponent == FExtraPane->GetListItem()) FExtraPane->ListItemGone();
  for (Integer i = 0; FButtons && i < FButtons->GetCount(); ++i)
    if (AComponent == FButtons->GetItem(i)->GetInternalItem()) FButtons->GetItem(i)->InternalItemGone();
}
