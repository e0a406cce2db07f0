// A link collection: which links show now, recent use, keys and selection.

#include <algorithm>
#include <climits>

#include "rtl/Math.h"
#include "user/Rects.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarItemControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/bars/qzBarToolbars.h"

// Keeps the links of one bar or menu and works out from them which ones show. RebuildLinkLists
// derives three lists, each drawn from the one before: links with an available item, those also
// set visible, and those left after the recent-use limit. FRecentLinks is the one list with an
// order of its own, most recent first, and RecentMove changes it and rebuilds the others. Update
// is the meeting point for changes: it rebuilds the lists, reports the change and has the window
// laid out again. Shortcut, accelerator and keyboard selection walks all read these lists, so they
// need them to be current.
TAVREN_CLASS_IMPL(TqzBarItemLinks)
TAVREN_CLASS_IMPL(TqzBarControlItemLinks)
TAVREN_CLASS_IMPL(TqzBarSubMenuControlItemLinks)

TqzBarItemLinks::TqzBarItemLinks(TqzBarManager* ABarManager, IqzBarLinksOwner* AOwner)
    : TCollection(TqzBarItemLink::ClassInfo()),
      FBarManager(ABarManager),
      FOwner(AOwner),
      FItemOptions(std::make_unique<TqzBarItemOptions>(this)) {}

TqzBarItemLinks::TqzBarItemLinks(TObject* AOwner)
    : TqzBarItemLinks(nullptr, dynamic_cast<IqzBarLinksOwner*>(AOwner)) {}

TqzBarItemLinks::~TqzBarItemLinks() {
  // The window that shows the links goes with them, unless it is going already.
  if (FBarControl && !FBarControl->IsDestroying()) FreeBarControl();
  // The links go while the collection is still whole: their destructors use its lists.
  BeginUpdate();
  while (GetCount() > 0) delete GetLink(GetCount() - 1);
}

// Without an owner, or when the owner makes no window, the result is null and the links stay
// unattached.
TCustomqzBarControl* TqzBarItemLinks::AttachBarControl() {
  TCustomqzBarControl* window = FOwner ? FOwner->CreateBarControl() : nullptr;
  if (window) window->SetItemLinks(this);
  return window;
}

void TqzBarItemLinks::FreeBarControl() {
  TCustomqzBarControl* window = FBarControl;
  // A toolbar window whose system window is going right now lets go of its bar and links, and
  // its manager frees it later: freeing it inside its own destruction would not survive.
  if (auto* toolbar = dynamic_cast<TqzBarControl*>(window); toolbar && toolbar->IsLosingWindow())
    toolbar->AbandonBar();
  else
    delete window;
  FBarControl = nullptr;
}

TComponent* TqzBarItemLinks::GetOwnerComponent() const { return FOwner ? FOwner->GetOwnerComponent() : nullptr; }

void TqzBarItemLinks::Assign(TPersistent* Source) {
  // While this is set, SetVisible on a link only stores the loaded value, so windows and controls
  // are not touched halfway through the copy.
  FAssigning = true;
  try {
    inherited::Assign(Source);
  } catch (...) {
    // The flag has to be off before the loop, or SetVisible would park the values again. Links
    // copied before the failure get their visibility as well.
    FAssigning = false;
    for (Integer i = 0; i < GetCount(); ++i) GetLink(i)->SetVisible(GetLink(i)->GetLoadedVisible());
    throw;
  }
  FAssigning = false;
  for (Integer i = 0; i < GetCount(); ++i) GetLink(i)->SetVisible(GetLink(i)->GetLoadedVisible());
}

// Called with null when the list as a whole changed, or with one link when only that link did. The
// lists are rebuilt even if the owner is being destroyed, so they hold no stale entries, but
// nothing is reported then.
void TqzBarItemLinks::Update(TCollectionItem* Item) {
  if (!Item) RebuildLinkLists();
  TComponent* owner = GetOwnerComponent();
  if (owner && owner->GetComponentState().Contains(csDestroying)) return;
  inherited::Update(Item);
  // FInternal marks changes that should not make the designer regard its document as modified.
  if (!FInternal) ReportModified();
  if (Item) {
    if (FBarManager && !FBarManager->IsLoading())
      FBarManager->GetOnItemLinkChange()(FBarManager, static_cast<TqzBarItemLink*>(Item));
    // A change to a single link ends here: neither the window rebuild nor FOnChange below runs for
    // it.
    return;
  }
  if (FBarControl && FBarControl->GetEnabled()) FBarControl->Rebuild();
  FOnChange(this);
}

// Whatever is not owned by a TqzBar counts as a menu, including a collection with no owner
// component at all.
bool TqzBarItemLinks::IsMenuLinks() { return !dynamic_cast<TqzBar*>(GetOwnerComponent()); }

void TqzBarItemLinks::ReportModified() {
  if (FBarManager) FBarManager->DesignerModified();
}

bool TqzBarItemLinks::AcceptsItem(TqzBarItem* AItem, String& AMessage) {
  AMessage.clear();
  return !FOwner || FOwner->CanContainItem(AItem, AMessage);
}

// ---- Lists ---------------------------------------------------------------------------------

Integer TqzBarItemLinks::IndexOf(TqzBarItemLink* ALink) const {
  return ALink && ALink->GetCollection() == this ? ALink->GetIndex() : -1;
}

Integer TqzBarItemLinks::IndexOfItemName(const String& AName) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (TqzBarItem* item = GetLink(i)->GetItem(); item && item->GetName() == AName) return i;
  return -1;
}

bool TqzBarItemLinks::HasItemControl(TqzBarItemControl* AControl) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (AControl && GetLink(i)->GetControl() == AControl) return true;
  return false;
}

// An empty rectangle means "not laid out". Until the window gives out new ones,
// GetFittingLinkCount finds no fitting link on a toolbar.
void TqzBarItemLinks::ClearItemRects() {
  for (Integer i = 0; i < GetCount(); ++i) GetLink(i)->FItemRect = TRect();
}

void TqzBarItemLinks::RebuildLinkLists() {
  FItemVisibleLinks.clear();
  FFullMenuLinks.clear();
  FVisibleLinks.clear();
  bool designing = FBarManager && FBarManager->IsDesigning();
  for (Integer i = 0; i < GetCount(); ++i) {
    TqzBarItemLink* link = GetLink(i);
    TqzBarItem* item = link->GetItem();
    if (!item) continue;
    // At design time each link with an item goes into all three lists, hidden or not, so that it
    // can still be reached and edited.
    if (designing) {
      FItemVisibleLinks.push_back(link);
      FFullMenuLinks.push_back(link);
      FVisibleLinks.push_back(link);
      continue;
    }
    if (!item->IsAvailable()) continue;
    FItemVisibleLinks.push_back(link);
    if (!link->GetVisible()) continue;
    FFullMenuLinks.push_back(link);
    // A limit of -1 means no limit. With a positive limit the visible list is filled below from
    // the recent list, and with 0 it stays empty.
    if (FRecentLimit == -1) FVisibleLinks.push_back(link);
  }
  // Picks by recent use, then shows in menu order. With full menu A, B, C, D, recent order D, B,
  // A, C and a limit of 2, the loop takes D and B, and the sort puts them back as B, D. Recent
  // links outside the full menu do not use up the limit.
  if (!designing && FRecentLimit > 0) {
    for (TqzBarItemLink* link : FRecentLinks) {
      if (static_cast<Integer>(FVisibleLinks.size()) >= FRecentLimit) break;
      if (link->GetFullMenuIndex() >= 0) FVisibleLinks.push_back(link);
    }
    std::sort(FVisibleLinks.begin(), FVisibleLinks.end(), [](TqzBarItemLink* A, TqzBarItemLink* B) {
      return A->GetFullMenuIndex() < B->GetFullMenuIndex();
    });
  }
  if (FBarManager && FBarManager->IsCustomizingOrDesigning()) return;
  // During an update the separators are left alone; the rebuild that Update does when the update
  // ends cleans them.
  if (GetUpdateCount() == 0) CleanSeparators();
}

// Drops a separator that ends the visible list or stands right before another one. From A, S1, S2,
// B, S3 it removes S3 and S1 and leaves A, S2, B.
void TqzBarItemLinks::CleanSeparators() {
  auto isSeparator = [](TqzBarItemLink* ALink) { return dynamic_cast<TqzBarSeparator*>(ALink->GetItem()) != nullptr; };
  // Walking backwards means the neighbour at i + 1 has been judged already, so a whole run of
  // separators shrinks in one pass and an erase does not shift links still to be visited.
  for (Integer i = GetVisibleLinkCount() - 1; i >= 0; --i) {
    TqzBarItemLink* link = FVisibleLinks[i];
    if (!isSeparator(link)) continue;
    bool nextIsSeparator = i + 1 >= GetVisibleLinkCount() || isSeparator(FVisibleLinks[i + 1]);
    if (!nextIsSeparator) continue;
    FVisibleLinks.erase(FVisibleLinks.begin() + i);
    // Taken out of the full list as well, so that both lists agree on which separators exist.
    std::erase(FFullMenuLinks, link);
  }
}

// ---- Adding and moving ---------------------------------------------------------------------

TqzBarItemLink* TqzBarItemLinks::AddLink() { return static_cast<TqzBarItemLink*>(Add()); }

TqzBarItemLink* TqzBarItemLinks::AddLinkForItem(TqzBarItem* AItem) {
  // Joins adding the link and setting its item into one update, so the window is not rebuilt for a
  // link that has no item yet.
  BeginUpdate();
  TqzBarItemLink* link = nullptr;
  try {
    link = AddLink();
    link->SetItem(AItem);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  return link;
}

TqzBarItemLink* TqzBarItemLinks::AddNewItemOfClass(TClassOf<TqzBarItem> AItemClass, TqzBarManager* AManager) {
  TqzBarItemLink* link = AddLink();
  TqzBarItem* item = nullptr;
  try {
    item = AManager->AddItem(AItemClass);
    link->SetItem(item);
  } catch (...) {
    // The item was made for this link alone, so it goes when the link cannot take it. If AddItem
    // itself failed, item is still null and the delete does nothing.
    delete item;
    throw;
  }
  return link;
}

TqzBarItemLink* TqzBarItemLinks::InsertLink(Integer Index) { return static_cast<TqzBarItemLink*>(Insert(Index)); }

void TqzBarItemLinks::MoveLink(Integer AFromIndex, Integer AToIndex) {
  BeginUpdate();
  try {
    // Indexes out of range and a move onto the same place are ignored without an error.
    if (AFromIndex >= 0 && AFromIndex < GetCount() && AToIndex >= 0 && AToIndex < GetCount() &&
        AFromIndex != AToIndex)
      GetLink(AFromIndex)->SetIndex(AToIndex);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// ---- Options -------------------------------------------------------------------------------

Variant TqzBarItemLinks::DefaultItemOption(TqzBarItemOptionValue AOption) {
  switch (AOption) {
    case ioShowDescriptions: return Variant(false);
    case ioShowShortCuts: return Variant(true);
    case ioSize: break;
  }
  return Variant(static_cast<Integer>(misNormal));
}

// Looks for the nearest menu that has its own value: a submenu without one asks the links it was
// opened from, and so on upwards. The topmost links answer with GetValue even if nothing is stored
// there. ATarget is handed along unchanged.
Variant TqzBarItemLinks::ResolveItemOption(TqzBarItemOptionValue AOption, TqzBarItemLinks* ATarget) {
  TqzBarItemLinks* parent = GetParentLinks();
  if (FItemOptions->IsValueStored(AOption) || !parent) return FItemOptions->GetValue(AOption);
  return parent->ResolveItemOption(AOption, ATarget);
}

// The parent is known only through the window that opened this one. With no window, or one that
// nothing opened, there is no parent.
TqzBarItemLinks* TqzBarItemLinks::GetParentLinks() const {
  TCustomqzBarControl* opener = FBarControl ? FBarControl->GetOpenerBar() : nullptr;
  return opener ? opener->GetItemLinks() : nullptr;
}

// ---- Recent items --------------------------------------------------------------------------

bool TqzBarItemLinks::UsesRecentItems() const {
  if (!FBarManager || !FBarManager->SupportsRecentItems() || !FUseRecentItems) return false;
  // A menu opened from one that shows all its links shows all of its own too.
  TqzBarItemLinks* parent = GetParentLinks();
  return !parent || parent->UsesRecentItems();
}

void TqzBarItemLinks::RecentMove(TqzBarItemLink* ALink, Integer AIndex) {
  auto it = std::find(FRecentLinks.begin(), FRecentLinks.end(), ALink);
  if (it == FRecentLinks.end()) return;
  FRecentLinks.erase(it);
  // The limit is the size after the link has been taken out, so the highest index means the end.
  // In a list of 4, an index of 3 or 9 puts the link last, and -1 puts it first.
  AIndex = std::clamp<Integer>(AIndex, 0, static_cast<Integer>(FRecentLinks.size()));
  FRecentLinks.insert(FRecentLinks.begin() + AIndex, ALink);
  RebuildLinkLists();
}

// Does not rebuild the other lists. The link's destructor clears those itself.
void TqzBarItemLinks::RecentRemove(TqzBarItemLink* ALink) { std::erase(FRecentLinks, ALink); }

// Works out how many links the short form of the menu should show, or -1 when the menu should not
// be cut. The result is a count of leading places in the recent list and suits SetRecentLinkLimit.
Integer TqzBarItemLinks::CalcRecentLinkCount() const {
  if (!UsesRecentItems()) return -1;
  Integer minCount = INT_MAX;
  Integer maxCount = 0;
  for (TqzBarItemLink* link : FFullMenuLinks) {
    minCount = std::min(minCount, link->GetUseCount());
    maxCount = std::max(maxCount, link->GetUseCount());
  }
  Integer fullCount = GetFullMenuLinkCount();
  // Nothing to cut: the whole (empty) list shows.
  if (fullCount == 0) return -1;
  // The cut lies between the lowest and the highest use count. With counts from 2 to 10 and a
  // percentage of 75, it is 2 + 8 * 25 / 100 = 4.
  Integer cut = minCount + MulDiv(maxCount - minCount, 100 - FBarManager->GetMostRecentItemsPercents(), 100);
  Integer result = 0;
  // Searches from the least recent end for the last link at or above the cut; everything more
  // recent shows with it, whatever its own count. With counts 10, 6, 3, 2 in recent order and a
  // cut of 4, the 6 at index 1 is found and the result is 2.
  for (Integer i = std::min(fullCount, GetRecentLinkCount()) - 1; i >= 0; --i) {
    TqzBarItemLink* link = FRecentLinks[i];
    if (link->GetUseCount() >= cut && link->GetCollection() == this) {
      result = i + 1;
      break;
    }
  }
  // A short form that would hold as many links as the full menu is no short form, so it is
  // reported as no limit.
  return result == fullCount ? -1 : result;
}

void TqzBarItemLinks::SetRecentLinkLimit(Integer ALimit) {
  // Only one earlier limit is remembered. A second call before RestoreRecentLinkLimit overwrites
  // it, so the two calls belong in pairs.
  FPrevRecentLimit = FRecentLimit;
  FRecentLimit = UsesRecentItems() ? ALimit : -1;
  RebuildLinkLists();
}

void TqzBarItemLinks::RestoreRecentLinkLimit() {
  FRecentLimit = FPrevRecentLimit;
  RebuildLinkLists();
}

void TqzBarItemLinks::ApplyLoadedUseData(bool AApplyVisible) {
  // Runs from the last link to the first because each link marked as recently used moves to the
  // front. Afterwards such links stand in the recent list in collection order.
  for (Integer i = GetCount() - 1; i >= 0; --i)
    if (GetLink(i)->GetItem()) GetLink(i)->ResetUseFromFlag();
  if (AApplyVisible)
    for (Integer i = 0; i < GetCount(); ++i) GetLink(i)->SetVisible(GetLink(i)->GetLoadedVisible());
  // Places are filled in ascending order, so a later insertion does not push links already placed.
  // If the recent order is A, B, C and the loaded places are 0 for C and 1 for A, the first step
  // gives C, A, B and the second keeps A at 1.
  for (Integer position = 0; position < GetCount(); ++position) {
    for (Integer i = 0; i < GetCount(); ++i) {
      TqzBarItemLink* link = GetLink(i);
      if (link->GetLoadedRecentIndex() != position) continue;
      link->SetUseCount(link->GetLoadedUseCount());
      RecentMove(link, position);
      // Marks the loaded place as used up, so that a second call does not apply it over newer use
      // data.
      link->SetLoadedRecentIndex(-1);
      break;
    }
  }
  if (FBarControl) FBarControl->CreateControls();
}

void TqzBarItemLinks::CompactRecentList() {
  // Brings the links of the full menu to the front without changing the order within either part.
  // CalcRecentLinkCount looks only at the leading places of this list, so hidden links standing
  // there would take up its count.
  std::stable_partition(FRecentLinks.begin(), FRecentLinks.end(),
                        [](TqzBarItemLink* ALink) { return ALink->GetFullMenuIndex() >= 0; });
}

void TqzBarItemLinks::ResolveLoadedItems() {
  for (Integer i = 0; i < GetCount(); ++i) {
    // A link whose item its owner refuses stays without item, as one whose item is gone.
    try {
      GetLink(i)->ResolveLoadedItemName();
    } catch (const Exception&) {
    }
  }
  // Has to follow the loop: use data is reset only for links that have an item by now, and the
  // parked visibility is applied along with it.
  ApplyLoadedUseData(true);
}

// ---- Keys and selection --------------------------------------------------------------------

void TqzBarItemLinks::UpdateActions() {
  for (Integer i = 0; i < GetCount(); ++i)
    if (TqzBarItem* item = GetLink(i)->GetItem(); item && item->GetActionLink()) item->GetActionLink()->Update();
}

bool TqzBarItemLinks::ExecuteShortCut(TShortCut AShortCut) {
  if (AShortCut == 0) return false;
  // Actions refresh their state first, so that items are asked with what holds now and not at the
  // last idle moment.
  UpdateActions();
  // A click may change the lists: walk a copy.
  std::vector<TqzBarItemLink*> links = FItemVisibleLinks;
  for (TqzBarItemLink* link : links)
    if (link->GetItem()->ProcessShortCut(AShortCut)) return true;
  return false;
}

TqzBarItemLink* TqzBarItemLinks::FindLinkByAccelKey(Word AKey, TShiftState AShift, TqzBarItemLink* AStartLink) {
  // Alt is how accelerators are usually typed and says nothing about the character, and
  // MatchesAccel compares shift states exactly.
  AShift.Exclude(ssAlt);
  return FindAccelLink(AKey, AShift, AStartLink);
}

Integer TqzBarItemLinks::GetFittingLinkCount() const {
  // Menus do not depend on the layout here, so all their visible links count.
  if (const_cast<TqzBarItemLinks*>(this)->IsMenuLinks()) return GetVisibleLinkCount();
  // A toolbar shows the links its window has laid out, up to the first one that got no place or
  // that its window cuts off.
  TRect client = FBarControl ? FBarControl->GetClientRect() : TRect();
  Integer count = 0;
  for (; count < GetVisibleLinkCount(); ++count) {
    const TRect& r = FVisibleLinks[count]->GetItemRect();
    if (IsRectEmpty(&r)) break;
    bool cutOff = r.Left < client.Left || r.Top < client.Top || r.Right > client.Right || r.Bottom > client.Bottom;
    if (FBarControl && cutOff) break;
  }
  return count;
}

// A link without a control cannot be selected, even if it is in the visible list.
bool TqzBarItemLinks::IsSelectable(TqzBarItemLink* ALink) const {
  TqzBarItemControl* control = ALink->GetControl();
  return control && control->CanSelect();
}

TqzBarItemLink* TqzBarItemLinks::FirstSelectableLink() {
  Integer count = GetFittingLinkCount();
  for (Integer i = 0; i < count; ++i)
    if (IsSelectable(FVisibleLinks[i])) return FVisibleLinks[i];
  return nullptr;
}

TqzBarItemLink* TqzBarItemLinks::LastSelectableLink() {
  for (Integer i = GetFittingLinkCount() - 1; i >= 0; --i)
    if (IsSelectable(FVisibleLinks[i])) return FVisibleLinks[i];
  return nullptr;
}

// Finds the next link in the direction of AStep, 1 or -1, going round the ends. AAnyLink also
// accepts links that cannot be selected. The result is null when the walk comes back to ALink
// without a find.
TqzBarItemLink* TqzBarItemLinks::WalkSelectable(TqzBarItemLink* ALink, bool AAnyLink, Integer AStep) {
  Integer count = GetFittingLinkCount();
  if (count == 0) return nullptr;
  Integer start = ALink->GetVisibleIndex();
  // A start outside the fitting links walks them once from the end the step comes from.
  if (start < 0 || start >= count) start = AStep > 0 ? -1 : count;
  for (Integer k = 1; k <= count; ++k) {
    // The remainder of a negative number is negative in C++, so count is added and the remainder
    // taken again. With 3 links, going back from index 0 gives -1, then 2.
    Integer i = ((start + AStep * k) % count + count) % count;
    TqzBarItemLink* link = FVisibleLinks[i];
    if (link == ALink) return nullptr;
    if (AAnyLink || IsSelectable(link)) return link;
  }
  return nullptr;
}

TqzBarItemLink* TqzBarItemLinks::NextSelectableLink(TqzBarItemLink* ALink, bool AAnyLink) {
  return ALink ? WalkSelectable(ALink, AAnyLink, 1) : FirstSelectableLink();
}

TqzBarItemLink* TqzBarItemLinks::PrevSelectableLink(TqzBarItemLink* ALink, bool AAnyLink) {
  return ALink ? WalkSelectable(ALink, AAnyLink, -1) : LastSelectableLink();
}

TqzBarItemLink* TqzBarControlItemLinks::FindAccelLink(Word AKey, TShiftState AShift, TqzBarItemLink* AStartLink) {
  // Only a toolbar on screen answers its accelerators.
  if (!GetBarControl() || !GetBarControl()->GetVisible()) return nullptr;
  TqzBarItemLink* first = nullptr;
  TqzBarItemLink* link = AStartLink;
  while (true) {
    link = NextSelectableLink(link, false);
    // The first link reached is remembered, and meeting it again ends the loop after one round.
    // From B among A, B, C the walk tries C, A and B, then meets C and gives up.
    if (!link || link == first) return nullptr;
    if (!first) first = link;
    if (link->GetItem()->AccelUsableFor(link) && link->MatchesAccel(AKey, AShift)) return link;
  }
}

TqzBarItemLink* TqzBarSubMenuControlItemLinks::FindAccelLink(Word AKey, TShiftState AShift,
                                                             TqzBarItemLink* AStartLink) {
  // Walks the full menu and not the visible list, so an accelerator also finds a link that the
  // short form has cut off.
  Integer count = GetFullMenuLinkCount();
  if (count == 0) return nullptr;
  // The walk starts after the start link, or after the first link when none is given; the link it
  // starts after is tried last.
  Integer start = AStartLink ? AStartLink->GetFullMenuIndex() : 0;
  // A start link outside the full menu counts as the last one, so the walk begins at index 0. With
  // 4 links that gives 0, 1, 2, 3, whereas no start link at all gives 1, 2, 3, 0.
  if (start < 0) start = count - 1;
  for (Integer k = 1; k <= count; ++k) {
    TqzBarItemLink* link = GetFullMenuLink((start + k) % count);
    if (link->GetItem()->AccelUsableFor(link) && link->MatchesAccel(AKey, AShift)) return link;
  }
  return nullptr;
}
