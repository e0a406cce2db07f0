// Sub-items and the container items that expand their links into the menu showing them.

#include "rtl/FileUtils.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarItemControlSubItems.h"
#include "toolkit/bars/qzBarStrs.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/bars/qzBarToolbars.h"

// DetachingBar is published as a position although the item holds a pointer; -1 means no bar,
// which is also what GetDetachingBar returns then.
TAVREN_CLASS_IMPL_PUBLISHED(TCustomqzBarSubItem,
    PROPERTY(BarSize).Default(0),
    PROPERTY(Detachable).Default(false),
    PROPERTY(DetachingBar).Default(-1),
    PROPERTY(Glyph),
    PROPERTY(ImageIndex).Default(-1).Stored<&TqzBarItem::IsImageIndexStored>(),
    PROPERTY(LargeGlyph),
    PROPERTY(LargeImageIndex).Default(-1),
    PROPERTY(ShowCaption).Default(true),
    PROPERTY(OnClick).Stored<&TqzBarItem::IsOnClickStored>(),
    PROPERTY(OnDetaching),
    PROPERTY(OnPaintBar))
TAVREN_CLASS_IMPL_PUBLISHED(TqzBarSubItem,
    PROPERTY(AllowCustomizing).Default(true),
    PROPERTY(ItemLinks),
    PROPERTY(ItemOptions),
    PROPERTY(OnCloseUp),
    PROPERTY(OnPopup))
TAVREN_CLASS_IMPL_PUBLISHED(TCustomqzBarContainerItem,
    PROPERTY(OnGetData))
TAVREN_CLASS_IMPL_PUBLISHED(TqzBarContainerItem,
    PROPERTY(ItemLinks))
TAVREN_CLASS_IMPL_PUBLISHED(TqzBarListItem,
    PROPERTY(DataIndex).Stored(false),
    PROPERTY(ItemIndex).Default(-1),
    PROPERTY(Items),
    PROPERTY(LargeGlyph),
    PROPERTY(LargeImageIndex).Default(-1),
    PROPERTY(ShowCheck).Default(false),
    PROPERTY(ShowNumbers).Default(true))
TAVREN_CLASS_IMPL_PUBLISHED(TqzBarExtraPaneItem,
    PROPERTY(DisplayText),
    PROPERTY(ImageIndex).Default(-1),
    PROPERTY(Text))
TAVREN_CLASS_IMPL(TqzBarExtraPaneListItem)

// ---- Sub-item ------------------------------------------------------------------------------

TCustomqzBarSubItem::TCustomqzBarSubItem(TComponent* AOwner)
    : TqzBarItem(AOwner), FItemLinks(std::make_unique<TqzBarSubMenuControlItemLinks>(GetBarManager(), this)) {
  // Agrees with the default of true published for ShowCaption; the two have to be changed
  // together.
  FShowCaption = true;
}

TCustomqzBarSubItem::~TCustomqzBarSubItem() {
  // Ends the registration with the bar, which would otherwise go on notifying an item that no
  // longer exists.
  SetDetachingBar(-1);
  FItemLinks.reset();
}

Integer TCustomqzBarSubItem::GetDetachingBar() const {
  // The position is looked up at each call, so it stays right when bars are added, removed or
  // reordered.
  return FDetachingBar ? FDetachingBar->PositionInCollection() : -1;
}

void TCustomqzBarSubItem::SetDetachingBar(Integer Value) {
  TqzBarManager* manager = GetBarManager();
  TqzBars* bars = manager ? manager->GetBars() : nullptr;
  // Without a manager, or with a position outside the list, the result is no bar. With three bars,
  // 0 to 2 select one, while -1 and 3 both clear the setting.
  TqzBar* bar = bars && Value >= 0 && Value < bars->GetCount() ? bars->GetBar(Value) : nullptr;
  // Setting the same bar again must not register twice. Below, the old bar is released before the
  // new one is taken.
  if (bar == FDetachingBar) return;
  if (FDetachingBar) FDetachingBar->RemoveFreeNotification(this);
  FDetachingBar = bar;
  if (bar) bar->FreeNotification(this);
}

void TCustomqzBarSubItem::BarNotification(Integer AKind, TqzBar* ABar) {
  // Here the bar still exists, so the setter can unregister from it properly; Notification below
  // covers the bar that is already being freed.
  if (AKind == 1 && ABar == FDetachingBar) SetDetachingBar(-1);
}

void TCustomqzBarSubItem::Notification(TComponent* AComponent, TOperation Operation) {
  TqzBarItem::Notification(AComponent, Operation);
  // A bar freed without telling its items is forgotten all the same.
  if (Operation == opRemove && AComponent == FDetachingBar) FDetachingBar = nullptr;
}

// The constructor gave the links the manager known at that moment; this passes on the current one,
// so that item and links do not disagree.
void TCustomqzBarSubItem::BarManagerAssigned() { FItemLinks->SetBarManager(GetBarManager()); }

Integer TCustomqzBarSubItem::EditOperations() {
  Integer result = TqzBarItem::EditOperations();
  if (GetComponentState().Contains(csDesigning)) result |= 0x100;
  return result;
}

bool TCustomqzBarSubItem::CanContainItem(TqzBarItem* AItem, String& AMessage) {
  if (!AItem->CanBePlacedOn(1, nullptr, AMessage)) return false;
  // Prevents a menu that contains itself. If A already holds B, placing A into B asks A's links
  // whether they contain B, and the placing is refused with a message.
  if (TqzBarItemLinks* links = AItem->GetItemLinks(); links && links->ContainsOwner(this)) {
    AMessage = ResourceStringText(sqzBarRecursiveMenus);
    return false;
  }
  return true;
}

void TCustomqzBarSubItem::DropDownFromCode(bool AByKeyboard) {
  // Opens at most one menu: the first link whose control is a sub-item control in a visible
  // window. Links without a control or on hidden bars are passed over, and if none qualifies
  // nothing happens.
  for (Integer i = 0; i < GetLinkCount(); ++i) {
    TqzBarItemLink* link = GetLink(i);
    auto* control = link ? dynamic_cast<TqzBarSubItemControl*>(link->GetControl()) : nullptr;
    TCustomqzBarControl* window = control ? control->GetParent() : nullptr;
    if (!window || !window->HandleAllocated() || !IsWindowVisible(window->GetHandle())) continue;
    if (AByKeyboard) window->SetHotControl(control);
    // The entry is selected before it is activated, so the menu opens from the selected control.
    window->SelectControlFocused(control);
    control->ActivateByKey(AByKeyboard);
    return;
  }
}

void TCustomqzBarSubItem::FirePaintBar(TCanvas* ACanvas, const TRect& R) { FOnPaintBar(this, ACanvas, R); }

void TCustomqzBarSubItem::FireCloseUp() { FOnCloseUp(this); }

void TCustomqzBarSubItem::FireDetaching() { FOnDetaching(this); }

void TCustomqzBarSubItem::FirePopup() { FOnPopup(this); }

TCustomqzBarControl* TCustomqzBarSubItem::CreateBarControl() { return CreateSubMenuControl(); }

// The menu belongs to the manager of the bar it opens from, which may be another manager's.
TqzBarSubMenuControl* TCustomqzBarSubItem::CreateSubMenuControl() {
  TqzBarItemLink* link = GetActiveLink();
  TqzBarManager* manager = link ? link->GetBarManager() : nullptr;
  // The manager becomes the component owner of the window and also supplies its font. The menu
  // normally deletes itself when it is dismissed, well before its owner goes.
  return new TqzBarSubMenuControl(manager ? manager : GetBarManager());
}

String TqzBarSubItem::DefaultCaption() const { return ResourceStringText(sqzBarNewSubItemCaption); }

// ---- Container item ------------------------------------------------------------------------

TCustomqzBarContainerItem::~TCustomqzBarContainerItem() {
  // In a destructor the derived part is already gone, so only this class's own clearing can run. A
  // derived class that generates items has to free them in its own destructor.
  if (FNeedClear) TCustomqzBarContainerItem::ClearItemList();
}

void TCustomqzBarContainerItem::ExpandLinksInto(TqzBarItemLinks*, Integer, TqzBarItemLink*, bool AFirstTime) {
  // Overriding methods call this one first: leftovers of an earlier expansion are cleared and the
  // handler fills the data before any link is made from it. The handler is asked only on the first
  // expansion.
  if (FNeedClear) ClearItemList();
  if (!AFirstTime || !FOnGetData) return;
  // While this is set, ItemsChanged ignores the handler's edits; the expansion under way reads the
  // finished data anyway.
  FInGetData = true;
  try {
    FOnGetData(this);
  } catch (...) {
    // Left set after an exception, the flag would silence later changes to the list as well.
    FInGetData = false;
    throw;
  }
  FInGetData = false;
}

void TCustomqzBarContainerItem::RememberExpanded(TqzBarItemLinks* ALinks, TqzBarItemLink* ALink) {
  // One record is kept for each target list, because the same container may be expanded in several
  // menus at once and each must collapse on its own.
  auto it = std::find_if(FExpansions.begin(), FExpansions.end(),
                         [ALinks](const TExpansion& AExpansion) { return AExpansion.Links == ALinks; });
  if (it == FExpansions.end()) it = FExpansions.insert(FExpansions.end(), TExpansion{ALinks, {}});
  // The id is stored instead of the pointer, so a link deleted in the meantime leaves no dangling
  // pointer behind.
  it->LinkIDs.push_back(ALink->GetID());
}

void TCustomqzBarContainerItem::CollapseLinksFrom(TqzBarItemLinks* ALinks, Integer) {
  // Exactly the links this expansion inserted: the data may have changed since (a click on a
  // generated entry may rewrite the list), so recounting it could take out other links, or run
  // past the end.
  auto it = std::find_if(FExpansions.begin(), FExpansions.end(),
                         [ALinks](const TExpansion& AExpansion) { return AExpansion.Links == ALinks; });
  if (it == FExpansions.end()) return;
  // The ids are taken out and the record erased before any link is deleted, so a second collapse
  // of the same list, even one reached during the deletions, finds nothing to do.
  std::vector<Integer> ids = std::move(it->LinkIDs);
  FExpansions.erase(it);
  ALinks->BeginUpdate();
  try {
    // An id whose link is already gone gives null, and deleting null does nothing.
    for (Integer id : ids) delete static_cast<TqzBarItemLink*>(ALinks->FindItemID(id));
  } catch (...) {
    ALinks->EndUpdate();
    throw;
  }
  ALinks->EndUpdate();
}

// The base only resets the flag. An override does its own freeing and then calls this, or the
// clearing would be repeated at the next expansion.
void TCustomqzBarContainerItem::ClearItemList() { FNeedClear = false; }

// Change handler for the links of the container item and for the strings of the list item.
void TCustomqzBarContainerItem::ItemsChanged(TObject*) {
  // A layout load shows every list anew once it is done.
  if (FInGetData || (BarManager() && BarManager()->IsLoadingLayout())) return;
  VisibleChanged();
}

TqzBarContainerItem::TqzBarContainerItem(TComponent* AOwner) : TCustomqzBarContainerItem(AOwner) {
  GetItemLinks()->SetOnChange(MakeEvent<&TCustomqzBarContainerItem::ItemsChanged>(this));
}

bool TqzBarContainerItem::HasVisibleLinks() const {
  TqzBarItemLinks* links = const_cast<TqzBarContainerItem*>(this)->GetItemLinks();
  // An empty list counts as not visible. Otherwise one available item is enough. Links that all
  // lack an item count as visible, while items that are all unavailable do not.
  if (links->GetCount() == 0) return false;
  bool anyItem = false;
  for (Integer i = 0; i < links->GetCount(); ++i) {
    TqzBarItem* item = links->GetLink(i)->GetItem();
    if (!item) continue;
    anyItem = true;
    if (item->IsAvailable()) return true;
  }
  return !anyItem;
}

bool TqzBarContainerItem::CanProvideData() const {
  return TCustomqzBarContainerItem::CanProvideData() || HasVisibleLinks();
}

void TqzBarContainerItem::ExpandLinksInto(TqzBarItemLinks* ATargetLinks, Integer AIndex,
                                          TqzBarItemLink* AContainerLink, bool AFirstTime) {
  TCustomqzBarContainerItem::ExpandLinksInto(ATargetLinks, AIndex, AContainerLink, AFirstTime);
  TqzBarItemLinks* own = GetItemLinks();
  // When the item's own list is the target, inserting into it would lengthen the very list being
  // read, and the loop would not end.
  if (ATargetLinks == own) return;
  ATargetLinks->BeginUpdate();
  try {
    for (Integer i = 0; i < own->GetFullMenuLinkCount(); ++i) {
      // Copies keep their order: with AIndex 4 and three own links they land at 4, 5 and 6.
      TqzBarItemLink* link = ATargetLinks->InsertLink(AIndex + i);
      // Recorded straight after the insertion, so that a link is still removed by the collapse if
      // a later step throws.
      RememberExpanded(ATargetLinks, link);
      link->SetSourceLink(AContainerLink);
      link->Assign(own->GetFullMenuLink(i));
      // Comes after Assign so that the copied settings do not have the last word on the group
      // start.
      if (i == 0 && ReplacesOwnLink()) link->SetBeginGroup(true);
      if (AContainerLink) link->CopyUseFrom(AContainerLink);
    }
  } catch (...) {
    ATargetLinks->EndUpdate();
    throw;
  }
  ATargetLinks->EndUpdate();
}

// ---- List item -----------------------------------------------------------------------------

namespace {

// Only an entry that is exactly this text is a separator. It gets no button and no link; it makes
// the next entry start a group.
const String kSeparatorEntry = "-";

}  // namespace

TqzBarListItem::TqzBarListItem(TComponent* AOwner)
    : TCustomqzBarContainerItem(AOwner), FItems(std::make_unique<TqzBarStreamedStrings>()) {
  FItems->SetOnChange(MakeEvent<&TCustomqzBarContainerItem::ItemsChanged>(this));
}

TqzBarListItem::~TqzBarListItem() {
  // Unhooked first, so that destroying the strings cannot call back into an item that is half
  // destroyed.
  FItems->SetOnChange(TNotifyEvent());
  FreeGenerated();
}

bool TqzBarListItem::CanProvideData() const {
  return TCustomqzBarContainerItem::CanProvideData() || FItems->GetCount() > 0;
}

Integer TqzBarListItem::GetDataIndex() const {
  if (FItemIndex < 0 || FItemIndex >= FItems->GetCount()) return -1;
  Integer count = 0;
  // Converts an index that counts separators into one that does not. With Open, -, Save, Close and
  // FItemIndex 2 the loop counts Open and Save, so the result is 1. An index on the separator
  // gives the entry before it.
  for (Integer i = 0; i <= FItemIndex; ++i)
    if (FItems->GetStrings(i) != kSeparatorEntry) ++count;
  return count - 1;
}

void TqzBarListItem::SetDataIndex(Integer Value) {
  if (FItems->GetCount() == 0) {
    FItemIndex = -1;
    return;
  }
  Integer count = 0;
  for (Integer i = 0; i < FItems->GetCount(); ++i) {
    if (FItems->GetStrings(i) == kSeparatorEntry) continue;
    // The reverse of GetDataIndex: in Open, -, Save, Close the value 1 passes Open, skips the
    // separator and stops at Save, raw index 2.
    if (count++ == Value) {
      FItemIndex = i;
      return;
    }
  }
  // A value that matches no entry, negative ones included, is put just past the end. GetDataIndex
  // then gives -1 and no button is checked.
  FItemIndex = FItems->GetCount();
}

void TqzBarListItem::GenerateButtons() {
  // The buttons belong to the manager's owner where there is one, not to this item. That owner may
  // free them first, which is why AddGenerated asks for a notification.
  TComponent* owner = GetBarManager() ? GetBarManager()->GetOwner() : GetOwner();
  Integer number = 0;
  for (Integer i = 0; i < FItems->GetCount(); ++i) {
    String entry = FItems->GetStrings(i);
    if (entry == kSeparatorEntry) continue;
    auto* button = new TqzBarButton(owner);
    AddGenerated(button);
    // Assigned before the caption, hint, click handler and enabled state, so that those set below
    // prevail over what the action brings.
    button->SetAction(GetAction());
    if (FShowCheck && i == FItemIndex) {
      button->SetButtonStyle(bsChecked);
      button->SetDown(true);
    }
    String caption;
    if (FShowNumbers) {
      // 1 to 9, then the letters.
      char mark = number < 9 ? static_cast<char>('1' + number) : static_cast<char>('A' + number - 9);
      // The ampersand makes the mark the access key. The number counts buttons, not separators:
      // the first entry gets 1, the ninth 9 and the tenth A.
      caption = String("&") + mark + " ";
    }
    ++number;
    button->SetCaption(caption + CaptionOf(i));
    button->SetHint(HintOf(entry));
    // The tag holds the raw index, separators included, because EntryClick copies it into
    // FItemIndex.
    button->SetTag(i);
    button->SetOnClick(MakeEvent<&TqzBarListItem::EntryClick>(this));
    button->SetEnabled(GetEnabled());
  }
}

Integer TqzBarListItem::EntryCount() const {
  Integer count = 0;
  for (Integer i = 0; i < FItems->GetCount(); ++i)
    if (FItems->GetStrings(i) != kSeparatorEntry) ++count;
  return count;
}

Integer TqzBarListItem::GeneratedButtonCount() const {
  // Only buttons are counted, since the extra-pane list keeps its heading label in the same
  // vector. With the label counted, the comparison with EntryCount would fail and rebuild
  // everything at each expansion.
  return static_cast<Integer>(
      std::count_if(FGenerated.begin(), FGenerated.end(), [](TqzBarItem* AItem) { return dynamic_cast<TqzBarButton*>(AItem); }));
}

void TqzBarListItem::ExpandLinksInto(TqzBarItemLinks* ATargetLinks, Integer AIndex, TqzBarItemLink* AContainerLink,
                                     bool AFirstTime) {
  TCustomqzBarContainerItem::ExpandLinksInto(ATargetLinks, AIndex, AContainerLink, AFirstTime);
  // Buttons kept from an earlier expansion are made anew when the entries changed in number: kept,
  // they would link stale buttons, or index past the list when the entries grew.
  if (!FGenerated.empty() && GeneratedButtonCount() != EntryCount()) FreeGenerated();
  if (FGenerated.empty()) GenerateButtons();
  ATargetLinks->BeginUpdate();
  try {
    // Two indexes run side by side: i over all entries, k over buttons and inserted links. For
    // Open, -, Save at AIndex 3 the links go to 3 and 4, with buttons 0 and 1.
    Integer k = 0;
    bool afterSeparator = false;
    for (Integer i = 0; i < FItems->GetCount(); ++i) {
      if (FItems->GetStrings(i) == kSeparatorEntry) {
        afterSeparator = true;
        continue;
      }
      TqzBarItemLink* link = ATargetLinks->InsertLink(AIndex + k);
      RememberExpanded(ATargetLinks, link);
      link->SetSourceLink(AContainerLink);
      link->SetItem(FGenerated[k]);
      // The first entry starts a group even without a separator, which sets the list apart from
      // what stands above. Several separators in a row act as one, and a trailing one has no
      // effect.
      if (k == 0 || afterSeparator) link->SetBeginGroup(true);
      if (AContainerLink) link->CopyUseFrom(AContainerLink);
      afterSeparator = false;
      ++k;
    }
  } catch (...) {
    ATargetLinks->EndUpdate();
    throw;
  }
  ATargetLinks->EndUpdate();
}

void TqzBarListItem::AddGenerated(TqzBarItem* AItem) {
  FGenerated.push_back(AItem);
  AItem->FreeNotification(this);
}

void TqzBarListItem::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomqzBarContainerItem::Notification(AComponent, Operation);
  // Forgets a button or heading that its owner frees, so that FreeGenerated does not delete it
  // again. The component is only compared, not used.
  if (Operation == opRemove) std::erase(FGenerated, AComponent);
}

void TqzBarListItem::FreeGenerated() {
  while (!FGenerated.empty()) {
    TqzBarItem* item = FGenerated.back();
    // Taken out before the delete, because the deletion notifies this item and Notification erases
    // from the same vector.
    FGenerated.pop_back();
    delete item;
  }
}

void TqzBarListItem::ClearItemList() {
  // The first generated item stands for all: if it still has links, a menu may be showing them and
  // the items are kept.
  if (!FGenerated.empty() && FGenerated.front()->GetLinkCount() == 0) FreeGenerated();
  TCustomqzBarContainerItem::ClearItemList();
}

void TqzBarListItem::ClickItem() {
  // A click passes on only while the item has no active link of its own; this applies to clicks
  // coming from EntryClick too.
  if (!GetActiveLink()) TCustomqzBarContainerItem::ClickItem();
}

void TqzBarListItem::EntryClick(TObject* Sender) {
  // Stored before the click is reported, so a handler that reads ItemIndex or DataIndex sees the
  // chosen entry.
  FItemIndex = static_cast<Integer>(static_cast<TComponent*>(Sender)->GetTag());
  ClickItem();
}

// ---- Extra-pane entries and list item ---------------------------------------------------------

void TqzBarExtraPaneItem::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqzBarExtraPaneItem*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  Data = source->Data;
  SetDisplayText(source->FDisplayText);
  FImageIndex = source->FImageIndex;
  SetText(source->FText);
}

void TqzBarExtraPaneItem::SetDisplayText(const String& Value) {
  if (FDisplayText == Value) return;
  FDisplayText = Value;
  // False reports a change to this one entry rather than to the whole collection.
  Changed(false);
}

void TqzBarExtraPaneItem::SetText(const String& Value) {
  if (FText == Value) return;
  FText = Value;
  Changed(false);
}

bool TqzBarExtraPaneListItem::CanProvideData() const {
  // The caption alone is enough, because it becomes the heading even when there are no entries.
  return TqzBarListItem::CanProvideData() || !GetCaption().empty();
}

String TqzBarExtraPaneListItem::CaptionOf(Integer Index) {
  auto* entry = dynamic_cast<TqzBarExtraPaneItem*>(GetItems()->GetObjects(Index));
  // An entry without an extra-pane object shows its plain string.
  if (!entry) return TqzBarListItem::CaptionOf(Index);
  String text = entry->GetDisplayText();
  FOnGetDisplayText(this, Index, text);
  // Used only if both the display text and the event leave the text empty: a Text of
  // C:\Docs\Report.txt becomes Report.
  if (text.empty()) text = ChangeFileExt(ExtractFileName(entry->GetText()), "");
  return text;
}

void TqzBarExtraPaneListItem::ExpandLinksInto(TqzBarItemLinks* ATargetLinks, Integer AIndex,
                                              TqzBarItemLink* AContainerLink, bool AFirstTime) {
  // Afterwards the first k generated items are the buttons in entry order, which the loop below
  // relies on when it indexes them.
  TqzBarListItem::ExpandLinksInto(ATargetLinks, AIndex, AContainerLink, AFirstTime);
  bool anyImage = false;
  Integer k = 0;
  for (Integer i = 0; i < GetItems()->GetCount(); ++i) {
    if (GetItems()->GetStrings(i) == kSeparatorEntry) continue;
    auto* entry = dynamic_cast<TqzBarExtraPaneItem*>(GetItems()->GetObjects(i));
    if (entry && entry->GetImageIndex() != -1) {
      FGenerated[k]->SetImageIndex(entry->GetImageIndex());
      anyImage = true;
    }
    ++k;
  }
  // One entry with an image switches all buttons to the same style, so that the rows of the pane
  // look alike.
  for (Integer j = 0; j < k; ++j) FGenerated[j]->SetPaintStyle(anyImage ? psCaptionGlyph : psStandard);
  // One heading for the pane, however often it is expanded.
  TqzBarItem* heading = FGenerated.size() > static_cast<size_t>(k) ? FGenerated[k] : nullptr;
  if (!heading) {
    // The heading is appended behind the buttons, at position k. When the base frees the buttons
    // because their number changed, the heading goes too and is made anew here.
    heading = new TqzBarLabel(GetBarManager() ? GetBarManager()->GetOwner() : GetOwner());
    AddGenerated(heading);
  }
  heading->SetCaption(GetCaption());
  // Inserted last but at the front: entries placed at 3 and 4 move to 4 and 5, and the heading
  // takes 3. The collapse goes by id, so the shift does not disturb it.
  TqzBarItemLink* link = ATargetLinks->InsertLink(AIndex);
  RememberExpanded(ATargetLinks, link);
  link->SetSourceLink(AContainerLink);
  link->SetItem(heading);
  if (AContainerLink) link->CopyUseFrom(AContainerLink);
}
