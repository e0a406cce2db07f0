// The item base: manager binding, availability, the automatic hint, clicking and actions.

#include "rtl/Reader.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarCustFormPainters.h"
#include "toolkit/bars/qzBarDesignController.h"
#include "toolkit/bars/qzBarItemControl.h"
#include "toolkit/bars/qzBarNavigation.h"
#include "toolkit/bars/qzBarStrs.h"

// Keeps one command's state and pushes changes out to the links that show it in bars and menus.
// Setters compare, store and then notify, and several of them hold back the notification while the
// form is loading. An action feeds the item through ActionChange, either overwriting its values or
// filling only those still at their defaults. Clicks run from Click through ClickItem to
// FireClick, which picks the item's own handler or the action. The link list is shared with the
// links, so destruction fires OnDestroy first, then frees the links, and the manager's update lock
// brackets bulk changes.
TAVREN_CLASS_IMPL_PUBLISHED(TqzBarItem,
    PROPERTY(Action),
    PROPERTY(Align).Default(iaLeft),
    PROPERTY(Caption).Stored<&TqzBarItem::IsCaptionStored>(),
    PROPERTY(Category),
    PROPERTY(Description),
    PROPERTY(Enabled).Default(true).Stored<&TqzBarItem::IsEnabledStored>(),
    PROPERTY(HelpContext).Default(0).Stored<&TqzBarItem::IsHelpContextStored>(),
    PROPERTY(Hint).Stored<&TqzBarItem::IsHintStored>(),
    PROPERTY(KeyTip),
    PROPERTY(MergeKind).Default(mkAdd),
    PROPERTY(MergeOrder).Default(0),
    PROPERTY(Style),
    PROPERTY(ScreenTip),
    PROPERTY(Visible).Stored<&TqzBarItem::IsVisibleStored>(),
    PROPERTY(OnDestroy))

TqzBarItem::TqzBarItem(TComponent* AOwner, Integer AStyleCount)
    : TqzBarComponent(AOwner),
      FStylesData(std::make_unique<TqzBarItemStylesData>(this, AStyleCount, [this](Integer AKind) { StyleChanged(AKind); })),
      FGlyph(std::make_unique<TBitmap>()),
      FLargeGlyph(std::make_unique<TBitmap>()) {
  // The manager is searched for from the owner first; failing that, the first manager in the
  // global list takes the item. With neither, the item exists unregistered, so the other methods
  // test the manager for null.
  TqzBarManager* manager = FindBarManagerOfComponent(AOwner);
  if (!manager && BarManagerList() && BarManagerList()->GetCount() > 0) manager = BarManagerList()->GetManager(0);
  if (manager) manager->RegisterItem(this);
  FGlyph->SetOnChange(MakeEvent<&TqzBarItem::GlyphChanged>(this));
  FLargeGlyph->SetOnChange(MakeEvent<&TqzBarItem::LargeGlyphChanged>(this));
}

TqzBarItem::~TqzBarItem() {
  // A click that freed its own item learns it through its weak link.
  InvalidateObjectLinks(this);
  // Links are gone after BeforeDestruction; an item freed without it drops them here.
  while (!FLinks.empty()) delete FLinks.back();
  // The bitmaps are members and die after this body, so their handlers are cleared first;
  // otherwise a late change event could call into a half-destroyed item.
  FGlyph->SetOnChange(TNotifyEvent());
  FLargeGlyph->SetOnChange(TNotifyEvent());
  // The style slots and the action link both hold a pointer back to this item, so they go while
  // its other members still exist.
  FStylesData.reset();
  FActionLink.reset();
}

void TqzBarItem::BeforeDestruction() {
  inherited::BeforeDestruction();
  // The handler runs before the links are deleted, so it can still look at the places where the
  // item is shown.
  FOnDestroy(this);
  DeleteLinks();
}

// Deletes from the back until the list is empty, which works because a link takes itself out of
// FLinks as it is destroyed. Without that the loop would not end.
void TqzBarItem::DeleteLinks() {
  TqzBarManager* manager = GetBarManager();
  // Items freed by the manager's own destructor see it already reduced to a component.
  TComponent* managerComponent = manager;
  // The same flag guards BeginUpdate and both EndUpdate calls, so the lock count stays balanced
  // even when deleting a link throws.
  bool bracket = manager && !managerComponent->GetComponentState().Contains(csDestroying) && !FLinks.empty();
  if (bracket) manager->BeginUpdate();
  try {
    while (!FLinks.empty()) delete FLinks.back();
  } catch (...) {
    if (bracket) manager->EndUpdate();
    throw;
  }
  if (bracket) manager->EndUpdate();
}

TqzBarItemLink* TqzBarItem::GetLink(Integer Index) const {
  // Callers use the null answer: GetSelectionLink asks for link 0 without checking that the item
  // has one.
  return Index >= 0 && Index < GetLinkCount() ? FLinks[Index] : nullptr;
}

// ---- State ---------------------------------------------------------------------------------

bool TqzBarItem::IsAvailable() const {
  // Customizing or designing overrides missing data but not ivNever. For example, a container item
  // without OnGetData cannot provide data, so with ivAlways it is hidden in normal use and appears
  // while customizing.
  TqzBarManager* manager = BarManager();
  bool customizing = manager && manager->IsCustomizingOrDesigning();
  switch (FVisible) {
    case ivAlways: return CanProvideData() || customizing;
    case ivInCustomizing: return customizing;
    case ivNever: break;
  }
  return false;
}

// The answer can differ from FEnabled, so code that copies the item's own setting, such as Assign
// and AssignTo, reads the field instead.
bool TqzBarItem::GetEnabled() {
  TqzBarManager* manager = BarManager();
  // While the user customizes, every command of a category can be looked at and moved.
  if (manager && manager->GetIsCustomizing() && !manager->IsDesigning() && FCategory >= 0) return true;
  return FEnabled;
}

void TqzBarItem::SetVisible(TqzBarItemVisible Value) {
  // A value read from the form is only parked here. Loaded passes it to SetVisible again, when the
  // links can react to it.
  if (IsLoading()) {
    FLoadedVisible = Value;
    return;
  }
  if (FVisible == Value) return;
  FVisible = Value;
  VisibleChanged();
}

void TqzBarItem::VisibleChanged() {
  TqzBarManager* manager = GetBarManager();
  // In the designer a visibility change leaves the controls alone and sends no notification from
  // here.
  if (manager && manager->IsDesigning()) return;
  if (manager) manager->BeginUpdate();
  try {
    // The loop walks a copy of the list, because rebuilding a collection's link lists may add or
    // remove links of this item and would invalidate iterators into FLinks.
    for (TqzBarItemLink* link : std::vector<TqzBarItemLink*>(FLinks)) {
      if (link->GetLinks()) link->GetLinks()->RebuildLinkLists();
      if (IsAvailable()) {
        link->RegisterUse(false);
        link->CreateControl();
        if (TqzBarItemControl* control = link->GetControl()) control->VisibleChanged();
      } else {
        link->SendToRecentEnd();
        // The control hears of the change while it still exists and is destroyed afterwards; the
        // other branch has to create it before telling it.
        if (TqzBarItemControl* control = link->GetControl()) {
          control->VisibleChanged();
          link->DestroyControl();
        }
      }
    }
  } catch (...) {
    // The lock is released before NotifyChanged, here as on the normal path, so listeners do not
    // run inside the update bracket.
    if (manager) manager->EndUpdate();
    NotifyChanged(false);
    throw;
  }
  if (manager) manager->EndUpdate();
  NotifyChanged(false);
}

bool TqzBarItem::ImageExists(TCustomImageList* AList, Integer AIndex) const {
  // An index of -1, the value for no image, fails the range test, so callers need no separate
  // check for it.
  return AList && AIndex >= 0 && AIndex < AList->GetCount();
}

TCustomImageList* TqzBarItem::GetImages() const { return BarManager() ? BarManager()->GetImages() : nullptr; }

// This base ignores the flag that asks for a button; window items override the method to honour
// it.
TClass TqzBarItem::ControlClass(bool) {
  TqzBarItemList* list = ItemClassListInstance();
  return list ? list->ControlClassOf(ClassType()) : nullptr;
}

void TqzBarItem::DrawCommandEntry(TCanvas* ACanvas, const TRect& R, bool ASelected) {
  CustomizingFormPainterFor(BarManager())->DrawButtonRow(ACanvas, R, ASelected, StripAccelChars(GetCaption()), this);
}

void TqzBarItem::DrawCommandBackground(TCanvas* ACanvas, const TRect& R) {
  ACanvas->GetBrush()->SetColor(clWindow);
  ACanvas->FillRect(R);
}

bool TqzBarItem::CanBePlacedOn(Integer, TqzBar*, String& AMessage) {
  // Clearing the message keeps a reason left by an earlier refusal from being shown with an
  // acceptance.
  AMessage.clear();
  return true;
}

String TqzBarItem::DefaultCaption() const { return ResourceStringText(sqzBarNewItemCaption); }

// ---- Setters and their propagation ---------------------------------------------------------

String TqzBarItem::CaptionForHint(const String& ACaption) {
  // "&Save As..." becomes "Save As". Just the first ampersand goes, so "A && B" becomes "A & B",
  // which is the literal ampersand the caption displays.
  String result = ACaption;
  if (size_t amp = result.find('&'); amp != String::npos) result.erase(amp, 1);
  if (size_t dots = result.find("..."); dots != String::npos) result.erase(dots, 3);
  return result;
}

bool TqzBarItem::HintFollowsCaption() const {
  // Compares the part before the bar: with caption "&Open...", the hint "Open|Opens a file"
  // follows and "Open it|Opens a file" does not. Without a bar, find gives npos and the whole hint
  // is compared.
  return FHint.substr(0, FHint.find('|')) == CaptionForHint(FCaption);
}

void TqzBarItem::SetCaption(const String& Value) {
  if (FCaption == Value) return;
  // This must be decided before FCaption changes, since HintFollowsCaption compares the hint with
  // the old caption. Sub-items get no automatic hint, and neither does a caption taken over by
  // ActionChange with defaults checked.
  bool automaticHint = !FCheckDefaults && !dynamic_cast<TCustomqzBarSubItem*>(this) &&
                       (FHint.empty() || HintFollowsCaption());
  FCaption = Value;
  // While the form is read the caption is just stored, so the hint that comes from the form is not
  // replaced by a generated one.
  if (IsLoading()) return;
  if (automaticHint) {
    String hint = CaptionForHint(Value);
    // The long part survives: changing "&Open..." to "&Load..." turns "Open|Opens a file" into
    // "Load|Opens a file".
    if (size_t bar = FHint.find('|'); bar != String::npos) hint += FHint.substr(bar);
    FHint = hint;
  }
  CaptionChanged();
}

void TqzBarItem::SetImageIndex(Integer Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  // An index change takes the same route as a change of the bitmap itself, so the controls have
  // one reaction to both.
  GlyphChanged(this);
}

void TqzBarItem::SetLargeImageIndex(Integer Value) {
  if (FLargeImageIndex == Value) return;
  FLargeImageIndex = Value;
  LargeGlyphChanged(this);
}

void TqzBarItem::SetPaintStyle(TqzBarPaintStyle Value) {
  if (FPaintStyle == Value) return;
  FPaintStyle = Value;
  if (!IsLoading()) PaintStyleChanged();
}

void TqzBarItem::SetShortCut(TShortCut Value) {
  if (FShortCut == Value) return;
  FShortCut = Value;
  if (!IsLoading()) ShortCutChanged();
}

void TqzBarItem::SetShowCaption(bool Value) {
  if (FShowCaption == Value) return;
  FShowCaption = Value;
  if (!IsLoading()) RebuildBarsOfKinds(qzAllBarKinds);
}

void TqzBarItem::SetGlyphLayout(TqzBarGlyphLayout Value) {
  if (FGlyphLayout == Value) return;
  FGlyphLayout = Value;
  if (!IsLoading()) RebuildBarsOfKinds(qzAllBarKinds);
}

void TqzBarItem::SetAlign(TqzBarItemAlign Value) {
  if (FAlign == Value) return;
  FAlign = Value;
  RebuildBarsOfKinds(qzAllBarKinds);
}

void TqzBarItem::SetDescription(const String& Value) {
  if (FDescription == Value) return;
  FDescription = Value;
  NotifyChanged(false);
}

void TqzBarItem::SetScreenTip(TqzBarScreenTip* Value) {
  if (FScreenTip == Value) return;
  // The free notification moves from the old screen tip to the new one. Notification relies on it
  // to clear the pointer when the tip is freed first.
  if (FScreenTip) FScreenTip->RemoveFreeNotification(this);
  FScreenTip = Value;
  if (FScreenTip) FScreenTip->FreeNotification(this);
}

void TqzBarItem::SetName(const String& NewName) {
  inherited::SetName(NewName);
  // Clearing the name in the designer passes without a notification; other name changes are
  // reported.
  if (!(GetComponentState().Contains(csDesigning) && NewName.empty())) NotifyChanged(false);
}

// ---- Category ------------------------------------------------------------------------------

void TqzBarItem::SetCategory(Integer Value) {
  // During loading the number is taken as it stands, with no range check and no move in the
  // manager's list.
  if (IsLoading()) {
    FCategory = Value;
    return;
  }
  TqzBarManager* manager = GetBarManager();
  if (!manager || Value < 0 || Value >= manager->GetCategories()->GetCount()) return;
  // The move comes before FCategory changes. Otherwise the item would count as a member of its new
  // category, and one standing behind the others already would be found as the last and stay where
  // it is.
  MoveToCategoryEnd(Value);
  FCategory = Value;
  NotifyChanged(true);
}

void TqzBarItem::MoveToCategoryEnd(Integer ACategory) {
  TqzBarManager* manager = GetBarManager();
  if (!manager) return;
  Integer lastOfCategory = -1;
  for (Integer i = 0; i < manager->GetItemCount(); ++i)
    if (manager->GetItem(i)->FCategory == ACategory) lastOfCategory = i;
  Integer own = manager->IndexOfItem(this);
  // A category without items gives no position to move behind, so the item keeps its place in the
  // list.
  if (lastOfCategory < 0 || own < 0) return;
  // Moving forward shifts the items in between down by one. With the last item at 4, an item from
  // 1 goes to 4 and lands behind it; with the last at 3, an item from 6 goes to 4.
  manager->MoveItem(own, lastOfCategory < own ? lastOfCategory + 1 : lastOfCategory);
}

// ---- Clicking ------------------------------------------------------------------------------

void TqzBarItem::Click() {
  // Kinds whose ShortCutEnabled is false, such as window items and sub-items, do nothing here
  // unless they override Click. ClickItem does not have this gate.
  if (ShortCutEnabled()) ClickItem();
}

void TqzBarItem::ClickItem() {
  if (!GetEnabled()) return;
  try {
    // The manager's event comes first; if it throws, the item's own click is skipped. Exceptions
    // of the Exception class are handed to the application and do not reach the caller.
    if (TqzBarManager* manager = GetBarManager()) manager->FireClickItem(this);
    FireClick();
  } catch (const Exception&) {
    if (Application()) Application()->HandleException(this);
  }
}

void TqzBarItem::FireClick() {
  TBasicAction* action = GetAction();
  // ActionChange copies the action's OnExecute into FOnClick, so an equal handler means the click
  // belongs to the action and goes through the link's Execute. A different handler replaces the
  // action's execution. In the designer the action is not executed.
  if (FOnClick && (!action || action->GetOnExecute() != FOnClick)) {
    FOnClick(this);
  } else if (FActionLink && !GetComponentState().Contains(csDesigning)) {
    FActionLink->Execute(this);
  }
}

bool TqzBarItem::ProcessShortCut(TShortCut AShortCut) {
  // A disabled item also blocks the shortcuts of the links below it, because the search does not
  // reach its collection.
  if (!GetEnabled()) return false;
  if (ShortCutEnabled() && AShortCut == FShortCut) {
    Click();
    return true;
  }
  // The item's own shortcut has precedence; a nested collection is asked only when that did not
  // match.
  if (TqzBarItemLinks* links = GetItemLinks()) return links->ExecuteShortCut(AShortCut);
  return false;
}

// ---- Actions -------------------------------------------------------------------------------

TBasicAction* TqzBarItem::GetAction() const { return FActionLink ? FActionLink->GetAction() : nullptr; }

TqzBarItemActionLinkClass TqzBarItem::GetActionLinkClass() { return TqzBarItemActionLink::ClassInfo(); }

void TqzBarItem::SetAction(TBasicAction* Value) {
  if (Value == GetAction()) return;
  if (!Value) {
    // Dropping the link leaves the values copied from the action in the item; they are not reset
    // to their defaults.
    FActionLink.reset();
    return;
  }
  // An action still being read has incomplete values and must not override the item's, so it fills
  // defaults only. Meanwhile the manager is kept from marking the design as modified. A null
  // manager skips both the lock and its release.
  bool actionLoading = Value->GetComponentState().Contains(csLoading);
  TqzBarManager* manager = actionLoading ? GetBarManager() : nullptr;
  if (manager) manager->LockDesignerModified(true);
  try {
    // An existing link is reused when one action replaces another; a new one is made only if there
    // was none.
    if (!FActionLink) FActionLink.reset(GetActionLinkClass().Create(this));
    FActionLink->SetAction(Value);
    FActionLink->SetOnChange(MakeEvent<&TqzBarItem::DoActionChange>(this));
    ActionChange(Value, actionLoading);
    Value->FreeNotification(this);
  } catch (...) {
    if (manager) manager->LockDesignerModified(false);
    throw;
  }
  if (manager) manager->LockDesignerModified(false);
}

void TqzBarItem::DoActionChange(TObject* Sender) {
  // A change reported by anything but the current action is ignored.
  if (Sender == GetAction()) ActionChange(Sender, false);
}

void TqzBarItem::ActionChange(TObject* Sender, bool ACheckDefaults) {
  auto* action = dynamic_cast<TCustomAction*>(Sender);
  // A basic action that is no TCustomAction has no values to copy, but FireClick can still execute
  // it through the link.
  if (!action) return;
  // With ACheckDefaults a value is taken just where the item still has its default. An item with
  // caption "Store" and an empty hint keeps "Store" and receives the action's hint; without the
  // flag both are overwritten.
  if (!ACheckDefaults || FCaption.empty()) {
    // With defaults checked no automatic hint is made; otherwise the hint follows the caption.
    FCheckDefaults = ACheckDefaults;
    try {
      SetCaption(action->GetCaption());
    } catch (...) {
      FCheckDefaults = false;
      throw;
    }
    FCheckDefaults = false;
  }
  if (auto* button = dynamic_cast<TqzBarButton*>(this); button && (!ACheckDefaults || !button->GetDown()))
    button->SetDown(action->GetChecked());
  if (!ACheckDefaults || GetEnabled()) SetEnabled(action->GetEnabled());
  if (!ACheckDefaults || FHelpContext == 0) FHelpContext = action->GetHelpContext();
  // Set after the caption, so the action's hint replaces one that SetCaption has just generated.
  if (!ACheckDefaults || FHint.empty()) FHint = action->GetHint();
  if (!ACheckDefaults || ReadImageIndex() == -1) WriteImageIndex(action->GetImageIndex());
  if (!ACheckDefaults || FShortCut == 0) SetShortCut(action->GetShortCut());
  // The action knows two states. When defaults are checked, ivInCustomizing and ivNever are kept;
  // otherwise they are overwritten with ivAlways or ivNever.
  if (!ACheckDefaults || FVisible == ivAlways) SetVisible(action->GetVisible() ? ivAlways : ivNever);
  if (!ACheckDefaults || !FOnClick) FOnClick = action->GetOnExecute();
}

// This and the tests below decide whether a value is written to the form. Without an action link
// it is a candidate for storing; with one, it is left out while it still counts as linked to the
// action.
bool TqzBarItem::IsCaptionStored() { return !FActionLink || !FActionLink->IsCaptionLinked(); }

bool TqzBarItem::IsEnabledStored() { return !FActionLink || !FActionLink->IsEnabledLinked(); }

bool TqzBarItem::IsHelpContextStored() { return !FActionLink || !FActionLink->IsHelpContextLinked(); }

bool TqzBarItem::IsHintStored() { return !FActionLink || !FActionLink->IsHintLinked(); }

bool TqzBarItem::IsImageIndexStored() { return !FActionLink || !FActionLink->IsImageIndexLinked(); }

bool TqzBarItem::IsShortCutStored() { return !FActionLink || !FActionLink->IsShortCutLinked(); }

bool TqzBarItem::IsVisibleStored() { return !FActionLink || !FActionLink->IsVisibleLinked(); }

bool TqzBarItem::IsOnClickStored() { return !FActionLink || !FActionLink->IsOnExecuteLinked(); }

// ---- Copying -------------------------------------------------------------------------------

void TqzBarItem::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqzBarItem*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  // The action comes first because SetAction copies its values into this item. The assignments
  // below then put the source's own values over them, which keeps the source's deviations from the
  // action.
  SetAction(source->GetAction());
  SetAlign(source->FAlign);
  SetCaption(source->FCaption);
  SetCategory(source->FCategory);
  SetDescription(source->FDescription);
  SetEnabled(source->FEnabled);
  FHelpContext = source->FHelpContext;
  // Assigned directly after SetCaption, which may have generated a hint from the new caption.
  FHint = source->FHint;
  FKeyTip = source->FKeyTip;
  FMergeKind = source->FMergeKind;
  FMergeOrder = source->FMergeOrder;
  SetStyle(source->GetStyle());
  SetScreenTip(source->FScreenTip);
  SetVisible(source->FVisible);
  FData = source->FData;
  // The glyphs are assigned into this item's own bitmaps, while the action, style and screen tip
  // are shared with the source by pointer.
  SetGlyph(source->GetGlyph());
  SetImageIndex(source->FImageIndex);
  SetLargeGlyph(source->GetLargeGlyph());
  SetLargeImageIndex(source->FLargeImageIndex);
  SetShortCut(source->FShortCut);
  FOnClick = source->FOnClick;
}

void TqzBarItem::AssignTo(TPersistent* Dest) {
  auto* action = dynamic_cast<TCustomAction*>(Dest);
  if (!action) {
    inherited::AssignTo(Dest);
    return;
  }
  action->SetCaption(FCaption);
  if (auto* button = dynamic_cast<TqzBarButton*>(this)) action->SetChecked(button->GetDown());
  action->SetEnabled(FEnabled);
  action->SetHelpContext(FHelpContext);
  action->SetHint(FHint);
  action->SetImageIndex(FImageIndex);
  action->SetShortCut(FShortCut);
  // ivInCustomizing has no counterpart in an action, so the action's visibility then stays as it
  // was.
  if (FVisible != ivInCustomizing) action->SetVisible(FVisible == ivAlways);
  action->SetOnExecute(FOnClick);
}

// ---- Streaming and the manager -------------------------------------------------------------

void TqzBarItem::Loaded() {
  // The inherited call ends the loading state. SetVisible has to come after it, or the value would
  // just be parked again.
  inherited::Loaded();
  // The form's value was kept while the item was read; the manager's Loaded may have come first.
  SetVisible(FLoadedVisible);
  // The action may not have been fully read when the form set it, so its values are taken again
  // here, without replacing what the form gave the item.
  if (TBasicAction* action = GetAction()) ActionChange(action, true);
  FOnItemLoaded(this);
}

void TqzBarItem::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // Freeing the action drops the link, so no pointer to it remains; the item keeps the values it
  // had.
  if (AComponent && AComponent == GetAction()) SetAction(nullptr);
  if (AComponent == FScreenTip) FScreenTip = nullptr;
}

void TqzBarItem::ReadState(TReader* Reader) {
  // Read inside its manager's block: it joins the manager before its own values are read.
  if (auto* manager = dynamic_cast<TqzBarManager*>(Reader->GetParent()); manager && manager != GetBarManager()) {
    manager->RegisterItem(this);
    BarManagerAssigned();
  }
  inherited::ReadState(Reader);
}

// An item with a negative category reports no parent, even when it has a manager.
TComponent* TqzBarItem::GetParentComponent() { return HasParent() ? GetBarManager() : nullptr; }

// Nil detaches the item from its manager; any other component than a manager is refused.
void TqzBarItem::SetParentComponent(TComponent* Value) {
  // While loading the parent is ignored, since ReadState has already registered the item with the
  // manager being read.
  if (IsLoading()) return;
  auto* manager = dynamic_cast<TqzBarManager*>(Value);
  if (Value && !manager) throw EInvalidCast("Invalid class typecast");
  if (manager) {
    manager->RegisterItem(this);
  } else {
    if (TqzBarManager* old = GetBarManager()) old->UnregisterItem(this);
    SetBarManager(nullptr);
  }
  BarManagerAssigned();
}

// ---- Design selection ----------------------------------------------------------------------

bool TqzBarItem::CanBeDeleted(bool AWholeItem) {
  // For a placed item, deleting without AWholeItem means removing its links, which is allowed even
  // where the item itself may not be deleted. DeleteIfAllowed makes the same distinction.
  if (!FLinks.empty() && !AWholeItem) return true;
  return inherited::CanBeDeleted(AWholeItem);
}

void TqzBarItem::DeleteIfAllowed(IqzBarSelectableItem*& ARef, bool AWholeItem) {
  if (AWholeItem || FLinks.empty()) {
    inherited::DeleteIfAllowed(ARef, AWholeItem);
    return;
  }
  DeleteLinks();
}

TqzBarItemLink* TqzBarItem::GetSelectionLink() const {
  TqzBarManager* manager = BarManager();
  TqzBarItemLink* selected = manager ? manager->GetSelectedLink() : nullptr;
  return selected && selected->GetItem() == this ? selected : GetLink(0);
}

TqzBarItemLink* TqzBarItem::GetActiveLink() const {
  for (TqzBarItemLink* link : FLinks)
    if (link->GetControl() && link->GetControl()->GetActive()) return link;
  return nullptr;
}

void TqzBarItem::GetNextSelectable(IqzBarSelectableItem*& ARef) {
  ARef = nullptr;
  TqzBarItemLink* start = GetSelectionLink();
  TqzBarItemLinks* links = start ? start->GetLinks() : nullptr;
  if (!links) return;
  // The walk ends when it returns to the start or finds nothing more. One collection may hold this
  // item several times, so its other links are passed over; ARef stays null when no other item is
  // found.
  for (TqzBarItemLink* link = links->NextSelectableLink(start, true); link && link != start;
       link = links->NextSelectableLink(link, true)) {
    if (link->GetItem() != this) {
      ARef = link->GetItem();
      return;
    }
  }
}

Integer TqzBarItem::EditOperations() { return GetComponentState().Contains(csDesigning) ? 2 : 0x219; }

void TqzBarItem::ApplyCustomizingAction(Integer ACode) {
  if (GetLinkCount() != 1) return;
  TqzBarDesignController* controller = ExistingDesignController();
  // The link selected last is the source of the action and already has the new value, so it is
  // left out. Without a controller the single link takes the action.
  if (!controller || !controller->IsLastSelectedObject(FLinks[0])) FLinks[0]->ApplyCustomizingAction(ACode);
}

void TqzBarItem::CollectOwner(TList* AList) {
  TComponent* owner = BarManager() ? BarManager()->GetOwner() : nullptr;
  if (owner && AList->IndexOf(owner) < 0) AList->Add(owner);
}

TPersistent* TqzBarItem::DesignOwner() {
  TqzBarItemLink* link = GetSelectionLink();
  return link ? link->DesignOwner() : nullptr;
}

bool TqzBarItem::SelectDesignParent() {
  TqzBarItemLink* link = GetSelectionLink();
  return link && link->SelectDesignParent();
}

void TqzBarItem::SelectionStateChanged() {
  if (TqzBarDesignController* controller = ExistingDesignController()) controller->CheckLastSelection();
  for (TqzBarItemLink* link : FLinks)
    if (TqzBarItemControl* control = link->GetControl()) control->Repaint();
}

// ---- Styles --------------------------------------------------------------------------------

TqzBarItem::TStyleValues TqzBarItem::GetEditStyleValues() const {
  // A plain item has one slot and GetIndexedStyle does not check its index, so slot 1 is asked for
  // only where it exists.
  return FillStyleValues(StyleCount() > 1 ? GetIndexedStyle(1) : nullptr);
}

TqzBarItem::TStyleValues TqzBarItem::FillStyleValues(TkvStyle* AStyle) const {
  TStyleValues values;
  if (!AStyle) return values;
  // Values the style does not assign keep the structure's defaults, clDefault or null. The bitmap
  // and font are the style's own objects: the caller must not free them or keep them longer than
  // the style.
  TkvStyleValues assigned = AStyle->GetAssignedValues();
  if (assigned.Contains(kvStyles::svBitmap)) values.Bitmap = AStyle->GetBitmap();
  if (assigned.Contains(kvStyles::svColor)) values.Color = AStyle->GetColor();
  if (assigned.Contains(kvStyles::svFont)) values.Font = AStyle->GetFont();
  if (assigned.Contains(kvStyles::svTextColor)) values.TextColor = AStyle->GetTextColor();
  return values;
}
