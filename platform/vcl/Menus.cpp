/*
 * Holds the menu model: shortcut and caption helpers, a tree of items, and the menus that own such
 * a tree. Each TMenu creates a hidden root item, the one item whose FMenu is set; other items find
 * their menu by climbing the parent links to it. A parent deletes its children, and a dying item
 * takes itself out of its parent's list. Key messages and popup tracking both end in Click on the
 * item found. Image lists and the popup component are only referenced, and Notification clears
 * those pointers when the component goes.
 */
#include "vcl/Menus.h"

#include <algorithm>

#include "rtl/Mbcs.h"
#include "rtl/SysUtils.h"
#include "user/Input.h"
#include "user/VirtualKeys.h"

// ---- Shortcuts ---------------------------------------------------------------------------------

namespace {

struct KeyName {
  Word Key;
  const char* Name;
};

// Used in both directions: KeyText writes these names and TextToShortCut recognises them.
const KeyName kKeyNames[] = {
    {VK_BACK, "BkSp"}, {VK_TAB, "Tab"},     {VK_ESCAPE, "Esc"},   {VK_RETURN, "Enter"}, {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},  {VK_END, "End"},      {VK_HOME, "Home"},    {VK_LEFT, "Left"},
    {VK_UP, "Up"},      {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},   {VK_INSERT, "Ins"},   {VK_DELETE, "Del"},
};

// The order here is the order in which ShortCutToText writes the prefixes.
const struct {
  TShortCut Flag;
  const char* Prefix;
} kModifiers[] = {{scShift, "Shift+"}, {scCtrl, "Ctrl+"}, {scAlt, "Alt+"}};

// Digit and letter key codes equal their ASCII characters. Function keys are computed, so VK_F1 +
// 11 gives "F12", up to F24. An empty result means the key has no name.
String KeyText(Word Key) {
  if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z')) return String(1, static_cast<char>(Key));
  if (Key >= VK_F1 && Key <= VK_F1 + 23) return "F" + std::to_string(Key - VK_F1 + 1);
  for (const KeyName& k : kKeyNames)
    if (k.Key == Key) return k.Name;
  return {};
}

}  // namespace

TShortCut ShortCut(Word Key, TShiftState Shift) {
  // The high byte is where the modifier flags go, so a key code reaching into it is refused with
  // 0, which means no shortcut.
  if (Key & 0xFF00) return 0;
  TShortCut result = Key;
  if (Shift.Contains(ssShift)) result |= scShift;
  if (Shift.Contains(ssCtrl)) result |= scCtrl;
  if (Shift.Contains(ssAlt)) result |= scAlt;
  return result;
}

void ShortCutToKey(TShortCut ShortCut, Word& Key, TShiftState& Shift) {
  Key = ShortCut & 0xFF;
  Shift = {};
  if (ShortCut & scShift) Shift.Include(ssShift);
  if (ShortCut & scCtrl) Shift.Include(ssCtrl);
  if (ShortCut & scAlt) Shift.Include(ssAlt);
}

String ShortCutToText(TShortCut ShortCut) {
  String name = KeyText(ShortCut & 0xFF);
  if (name.empty()) return {};
  String result;
  for (const auto& m : kModifiers)
    if (ShortCut & m.Flag) result += m.Prefix;
  return result + name;
}

// Takes the prefixes in whatever order and case they come. For "ctrl+shift+s" the first pass takes
// "ctrl+", the second "shift+", the third finds nothing, and "s" is left as the key. Text naming
// no known key gives 0.
TShortCut TextToShortCut(const String& Text) {
  TShortCut modifiers = 0;
  size_t start = 0;
  for (bool found = true; found;) {
    found = false;
    for (const auto& m : kModifiers) {
      const size_t length = std::char_traits<char>::length(m.Prefix);
      // The comparison is strict so that something remains for the key: "Ctrl+" alone is not taken
      // as a prefix, matches no key name and gives 0.
      if (Text.size() - start > length && SameText(Text.substr(start, length), m.Prefix)) {
        modifiers |= m.Flag;
        start += length;
        found = true;
      }
    }
  }
  const String key = Text.substr(start);
  // Searching through KeyText keeps parsing in step with ShortCutToText.
  for (Word k = 1; k < 256; ++k) {
    String name = KeyText(k);
    if (!name.empty() && SameText(name, key)) return static_cast<TShortCut>(k | modifiers);
  }
  return 0;
}

// A doubled ampersand is a literal one and is skipped as a pair, so "Save && &Exit" gives "E". An
// ampersand at the very end marks nothing.
String GetHotkey(const String& Text) {
  for (size_t i = 0; i + 1 < Text.size(); ++i) {
    if (Text[i] != '&') continue;
    if (Text[i + 1] == '&') {
      ++i;
      continue;
    }
    // A letter past ASCII takes several bytes: the hot key is the whole character, never its lead.
    const Integer length = CharLength(Text, static_cast<Integer>(i) + 2);
    return AnsiUpperCase(Text.substr(i + 1, static_cast<size_t>(length)));
  }
  return String();
}

// Drops each marking ampersand and keeps the character after it, so "Save && &Exit" becomes "Save
// & Exit". An ampersand at the very end stays.
String StripHotkey(const String& Text) {
  String result;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == '&' && i + 1 < Text.size()) ++i;
    result += Text[i];
  }
  return result;
}

// ---- TMenuItem ---------------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TMenuItem,
    PROPERTY(Bitmap),
    PROPERTY(Caption),
    PROPERTY(Checked).Default(false),
    PROPERTY(SubMenuImages),
    PROPERTY(Default).Default(false),
    PROPERTY(Enabled).Default(true),
    PROPERTY(GroupIndex).Default(0),
    PROPERTY(Hint),
    PROPERTY(ImageIndex).Default(-1),
    PROPERTY(RadioItem).Default(false),
    PROPERTY(ShortCut).Default(0),
    PROPERTY(Visible).Default(true),
    PROPERTY(OnAdvancedDrawItem),
    PROPERTY(OnClick),
    PROPERTY(OnDrawItem),
    PROPERTY(OnMeasureItem))

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
  if (FParent) FParent->Remove(this);
  while (!FItems.empty()) delete FItems.back();  // each child takes itself out
}

// Created on first request, which is why HasBitmap looks at the field instead of calling this.
TBitmap* TMenuItem::GetBitmap() {
  if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
  return FBitmap.get();
}

bool TMenuItem::HasBitmap() const { return FBitmap && !FBitmap->GetEmpty(); }

void TMenuItem::SetSubMenuImages(TCustomImageList* Value) {
  // The notification follows the reference from the old list to the new one, so that Notification
  // can clear the pointer when the list is destroyed.
  if (FSubMenuImages) FSubMenuImages->RemoveFreeNotification(this);
  FSubMenuImages = Value;
  if (Value) Value->FreeNotification(this);
}

void TMenuItem::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FSubMenuImages) FSubMenuImages = nullptr;
}

// Checking a radio item unchecks the other radio items with the same GroupIndex under the same
// parent. Unchecking touches no sibling, so a group may have nothing checked.
void TMenuItem::SetChecked(bool Value) {
  FChecked = Value;
  if (!Value || !FRadioItem || !FParent) return;
  for (TMenuItem* sibling : FParent->FItems)
    if (sibling != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex) sibling->FChecked = false;
}

TMenuItem* TMenuItem::GetItem(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) throw EMenuError("Menu index out of range");
  return FItems[static_cast<size_t>(Index)];
}

void TMenuItem::Add(TMenuItem* Item) { Insert(GetCount(), Item); }

void TMenuItem::Insert(Integer Index, TMenuItem* Item) {
  if (!Item) return;
  // An item with FMenu set is the root of a menu and cannot become a child.
  if (Item == this || Item->FMenu) throw EMenuError("Menu inserted twice");
  // Climbing from here to the root refuses an ancestor as a child, which would close the tree into
  // a loop.
  for (TMenuItem* p = this; p; p = p->FParent)
    if (p == Item) throw EMenuError("Menu inserted twice");
  if (Index < 0 || Index > GetCount()) throw EMenuError("Menu index out of range");
  if (Item->FParent) Item->FParent->Remove(Item);
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
  if (Item->FChecked) Item->SetChecked(true);  // a checked radio item clears its group
}

// Only unlinks the item; deleting it is left to the caller. An item that is not a child here is
// ignored.
void TMenuItem::Remove(TMenuItem* Item) {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  if (it == FItems.end()) return;
  FItems.erase(it);
  Item->FParent = nullptr;
}

// The item's destructor takes it out of FItems. A bad index throws in GetItem before anything is
// deleted.
void TMenuItem::Delete(Integer Index) { delete GetItem(Index); }

void TMenuItem::Clear() {
  while (!FItems.empty()) delete FItems.back();
}

Integer TMenuItem::IndexOf(const TMenuItem* Item) const {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  return it == FItems.end() ? -1 : static_cast<Integer>(it - FItems.begin());
}

// Looks at direct children only, ignoring case and hot key marks; the first match wins.
TMenuItem* TMenuItem::Find(const String& Caption) const {
  const String wanted = StripHotkey(Caption);
  for (TMenuItem* item : FItems)
    if (SameText(StripHotkey(item->FCaption), wanted)) return item;
  return nullptr;
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* item = this;
  while (item->FParent) item = item->FParent;
  return item->FMenu;
}

TCustomImageList* TMenuItem::GetImageList() const {
  // Starts at the parent because an item's SubMenuImages serves the items below it, not the item
  // itself. The nearest list wins over the menu's Images.
  for (const TMenuItem* p = FParent; p; p = p->FParent)
    if (p->FSubMenuImages) return p->FSubMenuImages;
  TMenu* menu = GetParentMenu();
  return menu ? menu->GetImages() : nullptr;
}

void TMenuItem::Click() { FOnClick(this); }

// The hidden root is never reported: a top-level item names the menu as its parent, and
// SetParentComponent turns a menu back into its root item.
TComponent* TMenuItem::GetParentComponent() {
  if (FParent && FParent->FMenu) return FParent->FMenu;
  return FParent;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
  if (FParent) FParent->Remove(this);
  if (auto* menu = dynamic_cast<TMenu*>(Value))
    menu->GetItems()->Add(this);
  else if (auto* item = dynamic_cast<TMenuItem*>(Value))
    item->Add(this);
}

void TMenuItem::GetChildren(const TGetChildProc& Proc, TComponent*) {
  // Walks a copy of the list, so Proc may add or remove items without upsetting the loop.
  for (TMenuItem* item : std::vector<TMenuItem*>(FItems)) Proc(item);
}

// ---- TMenu -------------------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TMenu,
    PROPERTY(Images),
    PROPERTY(OwnerDraw).Default(false))

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(this)) { FItems->FMenu = this; }

TMenu::~TMenu() {
  // Cleared first, so that items asking for their menu while the tree is torn down get nullptr,
  // not a menu half destroyed.
  FItems->FMenu = nullptr;
  delete FItems;
}

void TMenu::SetImages(TCustomImageList* Value) {
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (Value) Value->FreeNotification(this);
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

void TMenu::GetChildren(const TGetChildProc& Proc, TComponent* Root) { FItems->GetChildren(Proc, Root); }

namespace {

// Searches depth first in menu order. A hidden or disabled item also rules out everything below
// it, and an item with children is searched but never matches itself.
TMenuItem* FindShortCutIn(const TMenuItem* parent, TShortCut shortCut) {
  for (Integer i = 0; i < parent->GetCount(); ++i) {
    TMenuItem* item = parent->GetItem(i);
    if (!item->GetVisible() || !item->GetEnabled()) continue;
    if (item->GetShortCut() == shortCut && item->GetCount() == 0) return item;
    if (TMenuItem* found = FindShortCutIn(item, shortCut)) return found;
  }
  return nullptr;
}

}  // namespace

TMenuItem* TMenu::FindShortCut(TShortCut ShortCut) const {
  // Items without a shortcut hold 0, so searching for 0 would find the first of them.
  return ShortCut ? FindShortCutIn(FItems, ShortCut) : nullptr;
}

bool TMenu::IsShortCut(TMessage& Message) {
  if (Message.Msg != WM_KEYDOWN && Message.Msg != WM_SYSKEYDOWN) return false;
  TShiftState shift;
  // A negative key state means the key is down.
  if (GetKeyState(VK_SHIFT) < 0) shift.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) shift.Include(ssCtrl);
  if (Message.LParam & 0x20000000) shift.Include(ssAlt);  // the context bit: Alt was down
  TMenuItem* item = FindShortCut(::ShortCut(static_cast<Word>(Message.WParam & 0xFF), shift));
  if (!item) return false;
  item->Click();
  // Nothing of the item is used after Click, whose handler may have freed it.
  return true;
}

// ---- TPopupMenu --------------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TPopupMenu,
    PROPERTY(Alignment).Default(paLeft),
    PROPERTY(AutoPopup).Default(true),
    PROPERTY(OnPopup))

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

void TPopupMenu::SetPopupComponent(TComponent* Value) {
  if (FPopupComponent) FPopupComponent->RemoveFreeNotification(this);
  FPopupComponent = Value;
  if (Value) Value->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

void TPopupMenu::Popup(Integer X, Integer Y) {
  FPopupPoint = Point(X, Y);
  // Runs before the items are tracked, so changes it makes to them show in this popup. FPopupPoint
  // is already set by then.
  DoPopup(this);
  // The menu may be freed by the chosen item's handler: nothing of it is touched after Click.
  if (TMenuItem* chosen = TrackPopupMenuItems(GetItems(), FPopupPoint, FAlignment)) chosen->Click();
}
