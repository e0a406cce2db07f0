// A link: one place of an item, with its overrides, layout and recent-use data.

#include <cctype>

#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "user/KeyboardLayout.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarDesignController.h"
#include "toolkit/bars/qzBarItemControl.h"
#include "toolkit/bars/qzBarItemPropagation.h"

// Keeps one placement of a shared bar item: caption, glyph, paint style and width come from the
// item until a user value overrides them, and FUserDefine records which ones do. The link and its
// item point at each other through FItem and the item's FLinks, and SetItem keeps both sides in
// step. The owning collection holds bare pointers to the link in several lists, which the
// destructor has to clear. Use counts and the place in the recent list feed the short form of
// menus. While a form loads or a collection is assigned, item names and visibility are parked in
// separate fields and applied afterwards.
TAVREN_CLASS_IMPL_PUBLISHED(TqzBarItemLink,
    PROPERTY(BeginGroup).Default(false),
    PROPERTY(ButtonGroup).Default(bgpNone),
    PROPERTY(MostRecentlyUsed).Default(true),
    PROPERTY(Position).Default(ipBeginsNewRow),
    PROPERTY(UserCaption).Stored<&TqzBarItemLink::IsUserCaptionStored>(),
    PROPERTY(UserDefine).Default(TqzBarUserDefines()),
    PROPERTY(UserGlyph).Stored<&TqzBarItemLink::IsUserGlyphStored>(),
    PROPERTY(UserPaintStyle).Default(psStandard),
    PROPERTY(UserWidth).Default(0),
    PROPERTY(ViewLevels).Default(TqzBarItemViewLevels{ivlLargeIconWithText, ivlSmallIconWithText, ivlSmallIcon,
                                                       ivlControlOnly}),
    PROPERTY(Visible))

TqzBarItemLink::TqzBarItemLink(TCollection* Collection)
    : TCollectionItem(Collection),
      FUserGlyph(std::make_unique<TBitmap>()),
      FViewLevels{ivlLargeIconWithText, ivlSmallIconWithText, ivlSmallIcon, ivlControlOnly} {
  // The starting count is the one ResetUseFromFlag gives a link marked as most recently used.
  // Without a manager the field keeps its own initial value.
  if (TqzBarManager* manager = GetBarManager()) FUseCount = manager->GetRecentUseThreshold();
  FUserGlyph->SetOnChange(MakeEvent<&TqzBarItemLink::UserGlyphChanged>(this));
  // RecentMove ignores a link that is not in this list already, so a link left out here could
  // never be moved forward by use.
  if (TqzBarItemLinks* links = Links()) links->FRecentLinks.push_back(this);
  TqzBarManager* manager = GetBarManager();
  // No item has been set at this point: a handler sees a bare link, and the item arrives later
  // through SetItem.
  if (manager && !manager->IsLoading()) manager->GetOnItemLinkAdd()(manager, this);
}

TqzBarItemLink::~TqzBarItemLink() {
  // A click that freed the link it came through learns it through its weak link.
  InvalidateObjectLinks(this);
  // A link freed by setting its item to nil gets here too: the event sees the whole link, its
  // control still on screen.
  TqzBarManager* manager = GetBarManager();
  if (manager && !manager->IsDestroying()) {
    // An exception leaving a destructor would end the program, so whatever a handler throws stops
    // here and the teardown goes on.
    try {
      manager->GetOnItemLinkDelete()(manager, this);
    } catch (...) {
    }
  }
  if (TqzBarDesignController* controller = ExistingDesignController()) controller->ForgetLastSelected(this);
  DestroyControl();
  if (FItem) {
    // The item holds bare pointers to its links. Both the list entry and the clicked link have to
    // go, or the item would later reach a freed link.
    std::erase(FItem->FLinks, this);
    if (FItem->FClickedLink == this) FItem->FClickedLink = nullptr;
  }
  FItem = nullptr;
  // The bitmap is a member and is freed only after this body has run. Without its handler it can
  // no longer call back into a half-destroyed link.
  FUserGlyph->SetOnChange(TNotifyEvent());
  // The base destructor has not run yet, so Links() still answers. The lists are not owned by the
  // base collection and would keep a dangling pointer if they were not cleared by hand.
  if (TqzBarItemLinks* links = Links()) {
    links->RecentRemove(this);
    std::erase(links->FItemVisibleLinks, this);
    std::erase(links->FFullMenuLinks, this);
    std::erase(links->FVisibleLinks, this);
    // Generated links standing for this one lose their source.
    for (Integer i = 0; i < links->GetCount(); ++i)
      if (links->GetLink(i)->FSourceLink == this) links->GetLink(i)->FSourceLink = nullptr;
  }
}

HRESULT TqzBarItemLink::QueryInterface(const TInterfaceId& IID, void** Obj) {
  return GetInterface(this, IID, Obj) ? S_OK : E_NOINTERFACE;
}

// The count is kept for interface callers but frees nothing when it falls to zero. A link lives
// until it is deleted explicitly or its collection goes.
Integer TqzBarItemLink::_AddRef() { return ++FRefCount; }

Integer TqzBarItemLink::_Release() { return --FRefCount; }

TqzBarItemLinks* TqzBarItemLink::Links() const { return static_cast<TqzBarItemLinks*>(GetCollection()); }

TqzBarItemLinks* TqzBarItemLink::GetLinks() const { return Links(); }

TqzBarManager* TqzBarItemLink::GetBarManager() { return Links() ? Links()->GetBarManager() : nullptr; }

TCustomqzBarControl* TqzBarItemLink::GetBarControl() const { return Links() ? Links()->GetBarControl() : nullptr; }

// Moves the link to another collection, or out of any when ALinks is null. The recent list is
// carried over by hand because RebuildLinkLists reads FRecentLinks but never fills it. In the new
// collection the link starts as the least recent one.
void TqzBarItemLink::AttachToCollection(TqzBarItemLinks* ALinks) {
  if (ALinks == Links()) return;
  if (TqzBarItemLinks* old = Links()) old->RecentRemove(this);
  SetCollection(ALinks);
  if (ALinks) ALinks->FRecentLinks.push_back(this);
}

// ---- Effective values ----------------------------------------------------------------------

String TqzBarItemLink::GetCaption() const {
  // Asks GetItem and not FItem, so that a link still known only by its loaded item name finds its
  // caption too. A link without item falls back to the user value even when its flag is off; glyph
  // and paint style follow the same pattern.
  TqzBarItem* item = GetItem();
  return item && !FUserDefine.Contains(udCaption) ? item->GetCaption() : FUserCaption;
}

TBitmap* TqzBarItemLink::GetGlyph() const {
  TqzBarItem* item = GetItem();
  return item && !FUserDefine.Contains(udGlyph) ? item->GetGlyph() : FUserGlyph.get();
}

TqzBarPaintStyle TqzBarItemLink::GetPaintStyle() const {
  TqzBarItem* item = GetItem();
  return item && !FUserDefine.Contains(udPaintStyle) ? item->GetPaintStyle() : FUserPaintStyle;
}

Integer TqzBarItemLink::GetWidth() const {
  // The order is user width, then the width of an edit item, then 0 for items that have no width
  // of their own.
  if (FUserDefine.Contains(udWidth)) return FUserWidth;
  if (auto* edit = dynamic_cast<TqzCustomBarEdit*>(GetItem())) return edit->GetWidth();
  return 0;
}

// Position among the links showing now, found by a linear search. The result is -1 both for a link
// outside any collection and for one that is hidden or cut from a short menu.
Integer TqzBarItemLink::GetVisibleIndex() const {
  if (!Links()) return -1;
  const auto& list = Links()->FVisibleLinks;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<Integer>(it - list.begin());
}

Integer TqzBarItemLink::GetFullMenuIndex() const {
  if (!Links()) return -1;
  const auto& list = Links()->FFullMenuLinks;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<Integer>(it - list.begin());
}

bool TqzBarItemLink::IsShown() const {
  TqzBarItem* item = GetItem();
  return item && item->IsAvailable() && FVisible;
}

TPoint TqzBarItemLink::ScreenToItemPoint(const TPoint& P) const {
  return TPoint(P.X - FItemRect.Left, P.Y - FItemRect.Top);
}

TqzBarItemLink* TqzBarItemLink::GetNextLink() {
  TqzBarItemLink* next = Links() ? Links()->NextSelectableLink(this, true) : nullptr;
  return next == this ? nullptr : next;
}

// ---- User values ---------------------------------------------------------------------------

void TqzBarItemLink::MarkUserDefine(TqzBarUserDefine AFlag) {
  // The flag is taken out by direct assignment because SetUserDefine would also reset the user
  // value that the calling setter has just stored.
  TqzBarUserDefines without = FUserDefine;
  without.Exclude(AFlag);
  FUserDefine = without;
  TqzBarUserDefines with = without;
  with.Include(AFlag);
  // From the set without the flag, so that SetUserDefine sees the flag enter and tells the control.
  SetUserDefine(with);
}

void TqzBarItemLink::SetUserCaption(const String& Value) {
  if (FUserCaption == Value) return;
  FUserCaption = Value;
  MarkUserDefine(udCaption);
}

void TqzBarItemLink::SetUserGlyph(TBitmap* Value) {
  if (Value == FUserGlyph.get()) return;
  FUserGlyph->Assign(Value);
  MarkUserDefine(udGlyph);
}

// The paint style and the width compare with what the place shows now: a value it shows already
// marks nothing.
void TqzBarItemLink::SetUserPaintStyle(TqzBarPaintStyle Value) {
  if (GetPaintStyle() == Value) return;
  FUserPaintStyle = Value;
  MarkUserDefine(udPaintStyle);
}

void TqzBarItemLink::SetUserWidth(Integer Value) {
  // For an edit item 100 wide, setting 100 leaves the link following its item, while setting 120
  // stores 120 and marks udWidth. Setting 100 after that stores 100 and keeps the mark, since the
  // place showed 120.
  if (GetWidth() == Value) return;
  FUserWidth = Value;
  MarkUserDefine(udWidth);
}

// Applies a whole set of flags at once. A flag that enters uses the value already stored, so the
// value has to be written first. A flag that leaves resets its value to the default. The control
// is told after the loop, when flags and values agree again.
void TqzBarItemLink::SetUserDefine(TqzBarUserDefines Value) {
  if (FUserDefine == Value) return;
  TqzBarUserDefines changed;
  for (TqzBarUserDefine flag : {udCaption, udGlyph, udPaintStyle, udWidth}) {
    bool had = FUserDefine.Contains(flag);
    bool has = Value.Contains(flag);
    if (had == has) continue;
    changed.Include(flag);
    if (has) {
      FUserDefine.Include(flag);
      continue;
    }
    FUserDefine.Exclude(flag);
    switch (flag) {
      case udCaption: FUserCaption.clear(); break;
      case udGlyph: {
        TBitmap empty;
        FUserGlyph->Assign(&empty);
        break;
      }
      case udPaintStyle: FUserPaintStyle = psStandard; break;
      case udWidth: FUserWidth = 0; break;
    }
  }
  // Each reaction may rebuild the bar window: the control is asked for anew every time.
  if (changed.Contains(udCaption) && FControl) FControl->UpdateInBar();
  if (changed.Contains(udGlyph) && FControl) FControl->GlyphChanged();
  if (changed.Contains(udPaintStyle) && FControl) FControl->PaintStyleChanged();
  if (changed.Contains(udWidth) && FControl) FControl->WidthChanged();
  Changed(false);
}

// Serves changes made on the bitmap itself, which do not pass through SetUserGlyph. It refreshes
// the control and leaves the udGlyph flag as it is.
void TqzBarItemLink::UserGlyphChanged(TObject*) {
  if (FControl) FControl->GlyphChanged();
}

// ---- Layout --------------------------------------------------------------------------------

bool TqzBarItemLink::GetBeginGroup() const {
  Integer visibleIndex = GetVisibleIndex();
  if (FBeginGroup && visibleIndex != 0) return true;
  if (visibleIndex <= 0) return false;
  // A control the window aligns to the centre or the right end stands apart already.
  TCustomqzBarControl* window = GetBarControl();
  TqzBarItemAlign align = GetItem() ? GetItem()->GetAlign() : iaLeft;
  if (window && (window->KindFlags() & qzKindStretchesClient) && (align == iaCenter || align == iaRight)) return false;
  // A group start of hidden links just before this one passes on to it.
  TqzBarItemLinks* links = Links();
  // With A visible, B hidden but flagged, and C visible, C asks about the links strictly between A
  // and itself, finds B and starts the group in its place. The flag of A is not looked at, since
  // that group already begins at A.
  Integer from = links->GetVisibleLink(visibleIndex - 1)->GetIndex();
  Integer to = GetIndex();
  for (Integer i = from + 1; i < to; ++i)
    if (links->GetLink(i)->FBeginGroup) return true;
  return false;
}

void TqzBarItemLink::SetBeginGroup(bool Value) {
  if (FBeginGroup == Value) return;
  FBeginGroup = Value;
  if (FControl) FControl->RequestBarRebuild();
  Changed(false);
}

// Hands the group start to the following link of the full menu, for when this link leaves its
// place. If this link is the first, the next one becomes first and loses its start. Otherwise the
// next one takes over a start this link has. A last link has no follower, so nothing happens.
void TqzBarItemLink::PassGroupStartOn() {
  TqzBarItemLinks* links = Links();
  Integer index = GetFullMenuIndex();
  if (!GetItem() || !links || index < 0 || index == links->GetFullMenuLinkCount() - 1) return;
  TqzBarItemLink* next = links->GetFullMenuLink(index + 1);
  if (index == 0) {
    if (next->GetBeginGroup()) next->SetBeginGroup(false);
  } else if (GetBeginGroup() && !next->GetBeginGroup()) {
    next->SetBeginGroup(true);
  }
}

void TqzBarItemLink::SetButtonGroup(TqzBarButtonGroupPosition Value) {
  if (FButtonGroup == Value) return;
  FButtonGroup = Value;
  Changed(false);
}

void TqzBarItemLink::SetPosition(TqzBarItemPosition Value) {
  if (FPosition == Value) return;
  FPosition = Value;
  Changed(false);
}

void TqzBarItemLink::SetViewLevels(TqzBarItemViewLevels Value) {
  if (FViewLevels == Value) return;
  FViewLevels = Value;
  Changed(false);
}

void TqzBarItemLink::SetVisible(bool Value) {
  TqzBarManager* manager = GetBarManager();
  // While the form is read; the manager's Loaded applies the values then.
  bool reading = manager && manager->GetComponentState().Contains(csLoading);
  // The value is only parked here. TqzBarItemLinks::Assign calls this setter again with the parked
  // value once its assigning flag is off.
  if (reading || (Links() && Links()->IsAssigning())) {
    FLoadedVisible = Value;
    return;
  }
  if (FVisible == Value) return;
  FVisible = Value;
  // In design mode RebuildLinkLists takes in hidden links as well, so neither the lists nor the
  // control depend on this value there.
  if (!manager || !manager->IsDesigning()) {
    // The lists must be current before RegisterUse, which looks the link up in the full menu list
    // and would stop early if it were not in there yet.
    if (Links()) Links()->RebuildLinkLists();
    if (Value) {
      RegisterUse(false);
      // A link whose item is not available gets no control: the window would not lay it out.
      if (IsShown()) CreateControl();
      if (FControl) FControl->VisibleChanged();
    } else {
      SendToRecentEnd();
      if (FControl) {
        FControl->VisibleChanged();
        DestroyControl();
      }
    }
  }
  Changed(false);
}

// ---- Item ----------------------------------------------------------------------------------

TqzBarItem* TqzBarItemLink::GetItem() const {
  // While the owner loads as an ancestor, a pending name is looked up afresh on every call and
  // FItem is not consulted. Once ResolveLoadedItemName has cleared the name, FItem is the answer.
  TqzBarItemLinks* links = Links();
  if (links && !FLoadedItemName.empty() && links->GetBarManager() &&
      IsLoadingAsAncestor(links->GetOwnerComponent()))
    return links->GetBarManager()->FindItemByName(FLoadedItemName);
  return FItem;
}

void TqzBarItemLink::SetItem(TqzBarItem* Value) {
  if (FItem == Value) return;
  if (!Value) {
    // The destructor leaves the item and fires the delete event; nothing touches the link after.
    delete this;
    return;
  }
  TqzBarItemLinks* links = Links();
  // Holds back the collection's update until the old item, the new item and the lists agree. Both
  // ways out, normal and by exception, have to end it, or the collection would stay silent from
  // then on.
  if (links) links->BeginUpdate();
  try {
    DestroyControl();
    // The old item is let go before the owner is asked about the new one. A refusal therefore
    // throws with the link in no item's list and FItem null, not with the old item restored.
    if (FItem) std::erase(FItem->FLinks, this);
    FItem = nullptr;
    String message;
    if (links && !links->AcceptsItem(Value, message)) throw Exception(message);
    FItem = Value;
    Value->FLinks.push_back(this);
    if (links) {
      // ResetUseFromFlag registers a use, and that needs the link in the full menu list, so the
      // lists are rebuilt with the new item first.
      links->RebuildLinkLists();
      TComponent* owner = links->GetOwnerComponent();
      if (owner && !owner->GetComponentState().Contains(csLoading)) ResetUseFromFlag();
    }
  } catch (...) {
    if (links) links->EndUpdate();
    throw;
  }
  if (!links) return;
  links->EndUpdate();
  TqzBarManager* manager = links->GetBarManager();
  // Fires only when no outer update is open. Inside AddLinkForItem, for example, the count is
  // still 1 here and the event is skipped.
  if (links->GetUpdateCount() == 0 && manager && !manager->IsLoading()) manager->GetOnItemLinkChange()(manager, this);
}

void TqzBarItemLink::ResolveLoadedItemName() {
  if (FLoadedItemName.empty()) return;
  // The name is taken out before the lookup, so GetItem no longer searches by it. If no item has
  // that name, the link stays as it is and the name is gone.
  String name = std::exchange(FLoadedItemName, String());
  TqzBarManager* manager = GetBarManager();
  if (TqzBarItem* item = manager ? manager->FindItemByName(name) : nullptr) SetItem(item);
}

// ---- Recent use ----------------------------------------------------------------------------

Integer TqzBarItemLink::GetRecentIndex() const {
  // A link outside any collection has no recent list, so the index is kept in FPrevRecentIndex.
  // This lets CopyUseFrom read from or write to such a link as well.
  if (!Links()) return FPrevRecentIndex;
  const auto& list = Links()->FRecentLinks;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<Integer>(it - list.begin());
}

void TqzBarItemLink::SetRecentIndex(Integer Value) {
  if (!Links()) {
    FPrevRecentIndex = Value;
    return;
  }
  Links()->RecentMove(this, Value);
}

// Moves the link to the front of the recent list and, when AIncrement is set, raises its count.
// SetVisible and ResetUseFromFlag pass false: they want the place but not a counted use. A link
// that is not shown registers nothing.
void TqzBarItemLink::RegisterUse(bool AIncrement) {
  if (!IsShown()) return;
  // Has to be read before RecentMove, which rebuilds the lists. Comparing afterwards would miss
  // that the link was cut from the short menu and that the window must be built again.
  bool wasVisible = GetVisibleIndex() >= 0;
  TqzBarItemLinks* links = Links();
  if (!links || links->UsesRecentItems()) {
    if (links) links->RecentMove(this, 0);
    if (AIncrement) ++FUseCount;
  }
  if (!links || GetFullMenuIndex() < 0) return;
  TCustomqzBarControl* window = links->GetBarControl();
  if (!wasVisible && window) window->Rebuild();
  // The use counts for the link that opened this menu as well.
  auto* menu = dynamic_cast<TqzBarSubMenuControl*>(window);
  TqzBarItemControl* opener = menu ? menu->GetOpenerControl() : nullptr;
  if (opener && opener->GetLink()) opener->GetLink()->GetSourceLink()->RegisterUse(AIncrement);
}

void TqzBarItemLink::SendToRecentEnd() {
  TqzBarItemLinks* links = Links();
  if (!links) return;
  bool wasVisible = GetVisibleIndex() >= 0;
  links->RecentMove(this, links->GetRecentLinkCount() - 1);
  // The short form of a menu may have lost it.
  if (wasVisible && links->GetBarControl()) links->GetBarControl()->Rebuild();
}

void TqzBarItemLink::CopyUseFrom(TqzBarItemLink* ALink) {
  FUseCount = ALink->FUseCount;
  SetRecentIndex(ALink->GetRecentIndex());
}

// Turns the published flag into real use data: the threshold count and the front of the list when
// it is set, zero and the end of the list when it is not. Any count collected so far is
// overwritten.
void TqzBarItemLink::ResetUseFromFlag() {
  TqzBarManager* manager = GetBarManager();
  if (FMostRecentlyUsed) {
    FUseCount = manager ? manager->GetRecentUseThreshold() : 0;
    RegisterUse(false);
  } else {
    FUseCount = 0;
    SendToRecentEnd();
  }
  Changed(false);
  // A list being updated rebuilds its window once at the end. The rebuild comes last: a menu
  // shown again hears of it, and its handler may replace every link, this one too.
  TqzBarItemLinks* links = Links();
  if (links && links->GetUpdateCount() > 0) return;
  if (TCustomqzBarControl* window = GetBarControl()) window->Rebuild();
}

void TqzBarItemLink::SetMostRecentlyUsed(bool Value) {
  if (FMostRecentlyUsed == Value) return;
  FMostRecentlyUsed = Value;
  ResetUseFromFlag();
}

// ---- Accelerators --------------------------------------------------------------------------

bool TqzBarItemLink::MatchesAccel(Word AKey, TShiftState AShift) const {
  String caption = GetCaption();
  Integer position = AccelCharIndex(caption, false);
  // Positions count from 1, so 0 or less means that the caption marks no accelerator.
  if (position <= 0) return false;
  unsigned char accel = static_cast<unsigned char>(caption[position - 1]);
  unsigned char lower = static_cast<unsigned char>(std::tolower(accel));
  // An upper-case letter in the caption ignores Shift: "F" answers the F key with and without it.
  // A lower-case "f" does not drop Shift and so answers the plain key only.
  if (lower != accel) AShift.Exclude(ssShift);
  // The virtual key codes of the digit row equal the characters '0' to '9', so a digit matches
  // directly, even on a layout where typing it needs Shift.
  if (lower >= '0' && lower <= '9' && lower == AKey) return AShift.Empty();
  // The low byte of the result is the virtual key, and bits 0x100 and 0x200 say that Shift and
  // Ctrl are needed to type the character. A result of -1 means the current layout has no key for
  // it.
  SHORT scan = VkKeyScan(static_cast<char>(lower));
  if (scan == -1 || (scan & 0xFF) != AKey) return false;
  TShiftState needed;
  if (scan & 0x100) needed.Include(ssShift);
  if (scan & 0x200) needed.Include(ssCtrl);
  return needed == AShift;
}

// ---- Copying and streaming -----------------------------------------------------------------

void TqzBarItemLink::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqzBarItemLink*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  // The user values are copied straight into the fields, before SetUserDefine below. That call
  // tells the control, which would otherwise repaint with the old values.
  FData = source->FData;
  FUserCaption = source->FUserCaption;
  FUserGlyph->Assign(source->FUserGlyph.get());
  FUserPaintStyle = source->FUserPaintStyle;
  FUserWidth = source->FUserWidth;
  TqzBarItem* item = source->GetItem();
  TqzBarManager* manager = GetBarManager();
  // A layout names its items: while one loads, the owner's component of that name is the item. An
  // item made without a name has none to look up and stays (looking up "" would lose it).
  if (item && manager && manager->IsLoadingLayout() && !item->GetName().empty()) {
    TComponent* owner = manager->GetOwner();
    item = dynamic_cast<TqzBarItem*>(owner ? owner->FindComponent(item->GetName()) : nullptr);
  } else if (item && manager && IsLoadingAsAncestor(Links()->GetOwnerComponent()))
    item = manager->FindItemByName(item->GetName());
  if (item != FItem) {
    if (item) {
      SetItem(item);
    } else if (FItem) {
      // The link is taken off its item by hand because SetItem with null would delete the link in
      // the middle of the assignment.
      std::erase(FItem->FLinks, this);
      FItem = nullptr;
    }
  }
  SetUserDefine(source->FUserDefine);
  // Copies the effective start, so a start the source has only taken over from a hidden neighbour
  // becomes a flag of this link.
  SetBeginGroup(source->GetBeginGroup());
  SetButtonGroup(source->FButtonGroup);
  SetPosition(source->FPosition);
  SetViewLevels(source->FViewLevels);
  // During an assignment of the whole collection this only parks the value, and the collection
  // applies it at the end.
  SetVisible(source->FVisible);
  FCreatedFromMergingWith = BarBeingMerged();
}

void TqzBarItemLink::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  Filer->DefineProperty(
      "ItemName", [this](TReader* R) { ReadItemName(R); }, [this](TWriter* W) { WriteItemName(W); },
      HasItemNameToWrite(dynamic_cast<TqzBarItemLink*>(Filer->GetAncestor())));
}

void TqzBarItemLink::ReadItemName(TReader* Reader) { FLoadedItemName = Reader->ReadString(); }

void TqzBarItemLink::WriteItemName(TWriter* Writer) { Writer->WriteString(FItem ? FItem->GetName() : String()); }

// With an ancestor the name is written only where it differs: one side has an item and the other
// has none, or the two names are unequal. Without an ancestor, having an item is enough.
bool TqzBarItemLink::HasItemNameToWrite(TqzBarItemLink* AAncestor) {
  if (!AAncestor) return FItem != nullptr;
  TqzBarItem* other = AAncestor->GetItem();
  if ((FItem == nullptr) != (other == nullptr)) return true;
  return FItem && FItem->GetName() != other->GetName();
}

// ---- Design selection ----------------------------------------------------------------------

void TqzBarItemLink::DeleteIfAllowed(IqzBarSelectableItem*& ARef, bool) {
  // The caller's reference is cleared first because the object behind it is gone after the next
  // line.
  ARef = nullptr;
  delete this;
}

void TqzBarItemLink::CollectOwner(TList* AList) {
  TComponent* owner = Links() ? Links()->GetOwnerComponent() : nullptr;
  if (owner && AList->IndexOf(owner) < 0) AList->Add(owner);
  if (FItem && AList->IndexOf(FItem) < 0) AList->Add(FItem);
}

// Repeats on this link a change made to the link being customized, so that several selected links
// can follow one. ACode picks the single property to copy. The source itself is skipped.
void TqzBarItemLink::ApplyCustomizingAction(Integer ACode) {
  TqzBarDesignController* controller = ExistingDesignController();
  TqzBarItemLink* source = controller ? controller->GetCustomizingLink() : nullptr;
  if (!source || source == this) return;
  switch (ACode) {
    case qzLinkActionReset: SetUserDefine(TqzBarUserDefines()); break;
    case qzLinkActionRename:
      // Renaming goes to the item and not to this link, so other links of the item that have no
      // caption of their own show the new text too.
      if (FItem) FItem->SetCaption(source->GetCaption());
      break;
    case qzLinkActionPaintStyle: SetUserPaintStyle(source->GetUserPaintStyle()); break;
    case qzLinkActionPosition: SetPosition(source->GetPosition()); break;
    case qzLinkActionViewLevels: SetViewLevels(source->GetViewLevels()); break;
    case qzLinkActionButtonGroup: SetButtonGroup(source->GetButtonGroup()); break;
    case qzLinkActionBeginGroup: SetBeginGroup(source->GetBeginGroup()); break;
    case qzLinkActionVisible: SetVisible(source->GetVisible()); break;
    case qzLinkActionMostRecentlyUsed: SetMostRecentlyUsed(source->GetMostRecentlyUsed()); break;
    default: break;
  }
}

void TqzBarItemLink::GetNextSelectable(IqzBarSelectableItem*& ARef) { ARef = GetNextLink(); }

TPersistent* TqzBarItemLink::DesignOwner() { return Links() ? Links()->GetOwnerComponent() : nullptr; }

Integer TqzBarItemLink::SelectionStatus() {
  TqzBarManager* manager = GetBarManager();
  return manager ? manager->GetSelectionStatus(this) : 0;
}

Integer TqzBarItemLink::EditOperations() { return FItem ? FItem->EditOperations() : 0; }

void TqzBarItemLink::RepaintSelection() {
  if (FControl) FControl->Repaint();
}

bool TqzBarItemLink::IsSelectedInDesigner() {
  TqzBarManager* manager = GetBarManager();
  return manager && (manager->IsSelected(this) || (FItem && manager->IsSelected(FItem)));
}

void TqzBarItemLink::SelectInDesigner(Integer AMode) {
  TqzBarManager* manager = GetBarManager();
  if (!manager) return;
  // Mode 1 selects the link before its item; any other mode passes on the item alone.
  if (AMode == 1) manager->SelectComponent(this, AMode);
  if (FItem) manager->SelectComponent(FItem, AMode);
}

bool TqzBarItemLink::SelectDesignParent() {
  TqzBarManager* manager = GetBarManager();
  if (manager) manager->SetSelectedItemControl(nullptr);
  if (TCustomqzBarControl* window = GetBarControl()) window->ClearSelection();
  if (TPersistent* parent = DesignOwner()) DesignControllerInstance()->SelectObject(manager, parent, 0);
  return true;
}

void TqzBarItemLink::SelectionStateChanged() {
  if (FItem) FItem->SelectionStateChanged();
}
