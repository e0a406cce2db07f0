// The design controller's internal items, toolbars list and selection, and the run-time
// selection controller.

#include "toolkit/bars/qzBarDesignController.h"

#include "toolkit/bars/qzBarApplicationMenuControl.h"
#include "toolkit/bars/qzBarControlEditors.h"
#include "toolkit/bars/qzBarCustPopup.h"
#include "toolkit/bars/qzBarStrs.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/bars/qzBarToolbars.h"
#include "user/Input.h"
#include "vcl/Forms.h"

// Holds the selection made while bars are customized at run time, and the single design
// controller, which builds the entries of the bars' own menus and tracks the last selected item.
// DesignControllerInstance makes the controller on demand, and FreeDesignController ends it. Menu
// entries come from AddMenuCommand, are kept in FInternalItems instead of the manager's item list,
// and find their manager or bar again through the clicked item. Selection requests enter at
// SelectObject or ChangeSelection, where the object selects itself before FLastSelectedItem is
// updated. Keyboard operations then start from FindSelectionManager, which prefers the manager of
// that item.
TAVREN_CLASS_IMPL(TqzBarRunTimeSelectionController)
TAVREN_CLASS_IMPL(TqzBarDesignController)

// ---- Run-time selection ------------------------------------------------------------------------

TqzBarRunTimeSelectionController::TqzBarRunTimeSelectionController() : FSelection(std::make_unique<TqzComponentList>()) {
  FSelection->SetOnNotify(MakeEvent<&TqzBarRunTimeSelectionController::SelectionNotify>(this));
  FSelection->SetOnComponentListChanged(MakeEvent<&TqzBarRunTimeSelectionController::SelectionChanged>(this));
}

// Both handlers are cleared while the list still lives, so nothing it reports during its own
// destruction reaches this half-destroyed object.
TqzBarRunTimeSelectionController::~TqzBarRunTimeSelectionController() {
  FSelection->SetOnNotify(TqzComponentListNotifyEvent());
  FSelection->SetOnComponentListChanged(TqzComponentListChangeEvent());
}

void TqzBarRunTimeSelectionController::GetSelection(TList* AList) {
  for (Integer i = 0; i < FSelection->GetCount(); ++i) AList->Add(FSelection->GetItems(i));
}

bool TqzBarRunTimeSelectionController::HoldsSelectedComponent(TPersistent* AObject) {
  auto* component = dynamic_cast<TComponent*>(AObject);
  return component && FSelection->IndexOf(component) >= 0;
}

// Operations 0 and 2 both replace the selection; other values are ignored. An AObject that is no
// component arrives in SelectExclusively as null, which empties the non-bar part of the selection
// and leaves a selected bar alone.
void TqzBarRunTimeSelectionController::SelectDesignComponent(TPersistent* AObject, Integer AOperation) {
  if (AOperation == 0 || AOperation == 2) SelectExclusively(dynamic_cast<TComponent*>(AObject));
}

// Each entry goes through SelectExclusively, so a later one replaces an earlier one of its kind.
// Starting from nothing, the list bar A, item 1, item 2 ends as bar A and item 2. The entries must
// be TObject pointers, as they are cast from untyped ones.
void TqzBarRunTimeSelectionController::SetSelection(TList* AList) {
  FSelection->BeginUpdate();
  try {
    for (Integer i = 0; i < AList->GetCount(); ++i)
      SelectExclusively(dynamic_cast<TComponent*>(static_cast<TObject*>(AList->GetItems(i))));
  } catch (...) {
    FSelection->EndUpdate();
    throw;
  }
  FSelection->EndUpdate();
}

// Bars and other components are two independent halves of the selection: a new bar pushes out only
// bars, a new item or link only non-bars.
void TqzBarRunTimeSelectionController::SelectExclusively(TComponent* AComponent) {
  // Without this return an already selected component would be deleted and added again, with a
  // notification for each step.
  if (AComponent && FSelection->IndexOf(AComponent) >= 0) return;
  bool isBar = dynamic_cast<TqzBar*>(AComponent) != nullptr;
  // Runs from the end because Delete shifts the later entries down.
  for (Integer i = FSelection->GetCount() - 1; i >= 0; --i)
    if ((dynamic_cast<TqzBar*>(FSelection->GetItems(i)) != nullptr) == isBar) FSelection->Delete(i);
  if (AComponent) FSelection->Add(AComponent);
}

// The kind of notification does not matter: the object is asked to repaint whether it came or
// went, and one without the interface is passed over.
void TqzBarRunTimeSelectionController::SelectionNotify(TObject*, TObject* AObject, TListNotification) {
  // The object shows its new state.
  if (auto* selectable = dynamic_cast<IqzBarSelectableItem*>(AObject)) selectable->RepaintSelection();
}

void TqzBarRunTimeSelectionController::SelectionChanged(TObject*, TComponent* AComponent, Integer AAction) {
  FOnSelectionChanged(this, AComponent, AAction);
}

// ---- Design controller -------------------------------------------------------------------------

namespace {

std::unique_ptr<TqzBarDesignController> gDesignController;

}  // namespace

TqzBarDesignController* DesignControllerInstance() {
  // Once the bar unit has ended, nothing makes a new one: only an existing controller answers.
  if (!gDesignController && !IsBarUnitFinalized()) gDesignController = std::make_unique<TqzBarDesignController>();
  // Null once the bar unit has ended and no controller is left.
  return gDesignController.get();
}

// For code that may run during shutdown and must not bring a controller to life just by asking.
TqzBarDesignController* ExistingDesignController() { return gDesignController.get(); }

// The pointer is emptied before the object is deleted, so code called from the controller's
// destructor already gets null from ExistingDesignController. A second call does nothing.
void FreeDesignController() { gDesignController.reset(); }

// This runs before gDesignController is set. Nothing called from here may use
// DesignControllerInstance, which would find no controller and start constructing another.
TqzBarDesignController::TqzBarDesignController()
    : FNotifier([this](TComponent* AComponent) { FreeNotified(AComponent); }) {
  RegisterBarControlEditor(BarControlEditorClassOf<TqzAddSubItemEditor>());
  RegisterBarControlEditor(BarControlEditorClassOf<TqzAddButtonEditor>());
  RegisterBarControlEditor(BarControlEditorClassOf<TqzItemsEditorEx>());
  RegisterDesignHelper(TqzBarControl::ClassInfo(), DesignHelperClassOf<TqzBarControlDesignHelper>());
  RegisterDesignHelper(TqzBarSubMenuControl::ClassInfo(), DesignHelperClassOf<TqzBarSubMenuControlDesignHelper>());
  RegisterDesignHelper(TqzBarApplicationMenuControl::ClassInfo(),
                       DesignHelperClassOf<TqzBarApplicationMenuControlDesignHelper>());
}

// Scopes may nest, because each restores the flag it found: the outer one saves false, the inner
// one saves true and puts true back, and only the outer one returns it to false.
TqzBarMovingScope::TqzBarMovingScope() : FPrevious(DesignControllerInstance()->IsMoving()) {
  DesignControllerInstance()->SetMoving(true);
}

// The controller may have been freed inside the scope; then there is no flag to restore.
TqzBarMovingScope::~TqzBarMovingScope() {
  if (TqzBarDesignController* controller = ExistingDesignController()) controller->SetMoving(FPrevious);
}

TqzBarDesignController::~TqzBarDesignController() {
  // Open menus of the controller's own show its internal items: they go first.
  if (TqzBarCustomizingPopup* popup = FCustomizingPopup.Get()) popup->Dismiss();
  if (TqzBarToolbarsPopup* popup = FToolbarsPopup.Get()) popup->Dismiss();
  ClearInternalItems();
}

// ---- Internal items ----------------------------------------------------------------------------

TqzBarItemLink* TqzBarDesignController::AddMenuCommand(TqzBarItemLinks* ALinks, TClassOf<TqzBarItem> AItemClass,
                                                       bool ABeginGroup, intptr_t ATag, TNotifyEvent AOnClick,
                                                       const String& ACaption) {
  TqzBarItemLink* link = ALinks->AddNewItemOfClass(AItemClass, ALinks->GetBarManager());
  TqzBarItem* item = link->GetItem();
  // From here on the item is off the manager's list, yet both click handlers still ask it for
  // BarManager(), so unregistering must not cut that tie.
  AddInternalItem(item);
  item->SetCaption(ACaption);
  item->SetOnClick(AOnClick);
  item->SetTag(ATag);
  link->SetBeginGroup(ABeginGroup);
  return link;
}

// Without AList the item joins the controller's own list. An item placed in a caller's list is not
// reached by ClearInternalItems.
void TqzBarDesignController::AddInternalItem(TqzBarItem* AItem, TComponentList* AList) {
  (AList ? AList : &FInternalItems)->Add(AItem);
  RemoveFromManagerItems(AItem);
}

void TqzBarDesignController::RemoveFromManagerItems(TqzBarItem* AItem) {
  if (TqzBarManager* manager = AItem->BarManager()) manager->UnregisterItem(AItem);
}

void TqzBarDesignController::ClearInternalItems() { FInternalItems.Clear(); }

void TqzBarDesignController::AddCustomizeCommand(TqzBarItemLinks* ALinks, TClassOf<TqzBarItem> AItemClass,
                                                 bool ABeginGroup) {
  TqzBarManager* manager = ALinks->GetBarManager();
  if (!manager || !manager->GetCanCustomize()) return;
  TqzBarItemLink* link = AddMenuCommand(ALinks, AItemClass, ABeginGroup, 0,
                                        MakeEvent<&TqzBarDesignController::CustomizeClick>(this),
                                        ResourceStringText(sqzBarCustomizeCommand));
  // One customizing form at a time: it is open exactly while a manager customizes.
  bool anyCustomizing = false;
  // All managers are asked, not just the one of these links, so the command is also disabled while
  // another manager customizes. The list itself may be null.
  TqzBarManagerList* managers = BarManagerList();
  for (Integer i = 0; managers && i < managers->GetCount(); ++i)
    anyCustomizing = anyCustomizing || managers->GetManager(i)->GetIsCustomizing();
  link->GetItem()->SetEnabled(!anyCustomizing);
}

// Deletes the items themselves, not just their links, so ALinks must hold only items made for this
// menu. The loop relies on a deleted item taking its links out of ALinks; as one item may take
// several, the count and the first link are read afresh on each pass.
void TqzBarDesignController::FreeLinkItems(TqzBarItemLinks* ALinks) {
  while (ALinks->GetCount() > 0) {
    TqzBarItemLink* link = ALinks->GetLink(0);
    // A link without an item goes by itself; waiting for an item to take it would never end.
    if (TqzBarItem* item = link->GetItem())
      delete item;
    else
      delete link;
  }
}

// Old entries go first, so a refill gives no duplicates, and links without a manager end up empty.
void TqzBarDesignController::FillToolbarsList(TqzBarItemLinks* ALinks) {
  FreeLinkItems(ALinks);
  TqzBarManager* manager = ALinks->GetBarManager();
  if (!manager) return;
  TqzBars* bars = manager->GetBars();
  for (Integer i = 0; i < bars->GetCount(); ++i) {
    TqzBar* bar = bars->GetBar(i);
    if (!bar->CanBeClosed() || bar->GetHidden() || bar->GetMergeData()->MergedWith) continue;
    // The bar's address travels in the entry's tag, where ToolbarEntryClick looks for it.
    TqzBarItemLink* link =
        AddMenuCommand(ALinks, TqzBarButton::ClassInfo(), false, reinterpret_cast<intptr_t>(bar),
                       MakeEvent<&TqzBarDesignController::ToolbarEntryClick>(this), bar->GetCaption());
    auto* button = static_cast<TqzBarButton*>(link->GetItem());
    button->SetButtonStyle(bsChecked);
    // The state is read once, when the list is filled; a bar shown or hidden later needs a new
    // fill to be displayed correctly.
    button->SetDown(bar->GetVisible());
  }
  AddCustomizeCommand(ALinks, TqzBarButton::ClassInfo(), true);
}

// Creates an item in the manager being customized and shows it right after the customizing link.
// Returns null when there are no customizing links or they have no manager. Both update locks are
// released in reverse order on success and on failure.
TqzBarItemLink* TqzBarDesignController::AddNewItemLink(TClassOf<TqzBarItem> AItemClass) {
  TqzBarItemLinks* links = GetCustomizingLinks();
  TqzBarManager* manager = links ? links->GetBarManager() : nullptr;
  if (!manager) return nullptr;
  TqzBarComponentList* items = manager->GetItemList();
  items->BeginUpdate();
  links->BeginUpdate();
  TqzBarItemLink* link = nullptr;
  try {
    TqzBarItem* item = manager->CreateOwnerItem(AItemClass);
    try {
      item->SetCategory(manager->DefaultCategoryIndex());
      item->SetName(manager->MakeUniqueItemName(AItemClass));
      item->SetCaption(item->DefaultCaption());
      link = links->AddLinkForItem(item);
    } catch (...) {
      // Until it has a link the new item would be left stray in the manager, so a failure up to
      // that point deletes it. A failure in the later move keeps both item and link.
      delete item;
      throw;
    }
    TqzBarItemLink* customizing = FCustomizingLink.Get();
    // With the customizing link at index 2 the new one moves to index 3. A customizing link from
    // other links gives no position here, and the new link stays where it was added.
    if (customizing && customizing->GetLinks() == links) links->MoveLink(link->GetIndex(), customizing->GetIndex() + 1);
  } catch (...) {
    links->EndUpdate();
    items->EndUpdate();
    throw;
  }
  links->EndUpdate();
  items->EndUpdate();
  return link;
}

void TqzBarDesignController::ToolbarEntryClick(TObject* Sender) {
  auto* item = static_cast<TqzBarItem*>(Sender);
  TqzBarManager* manager = item->BarManager();
  if (!manager) return;
  // The entry names its bar by address: only a bar the manager still has is touched.
  TqzBars* bars = manager->GetBars();
  for (Integer i = 0; i < bars->GetCount(); ++i) {
    TqzBar* bar = bars->GetBar(i);
    // The tag is only compared, not cast back to a pointer, so an entry whose address matches no
    // bar does nothing.
    if (reinterpret_cast<intptr_t>(bar) == item->GetTag()) {
      bar->SetVisible(!bar->GetVisible());
      return;
    }
  }
}

void TqzBarDesignController::CustomizeClick(TObject* Sender) {
  if (TqzBarManager* manager = static_cast<TqzBarItem*>(Sender)->BarManager()) manager->SetIsCustomizing(true);
}

// ---- Selection ---------------------------------------------------------------------------------

void TqzBarDesignController::SetLastSelectedItem(IqzBarSelectableItem* Value) {
  if (FLastSelectedItem == Value) return;
  IqzBarSelectableItem* old = FLastSelectedItem;
  if (old)
    if (auto* component = dynamic_cast<TComponent*>(old->GetInstance())) FNotifier.Unwatch(component);
  // The field changes before either object repaints, so a repaint that asks for the last selected
  // item sees the new one. Instances that are not components are not watched; for them
  // ForgetLastSelected can clear the pointer.
  FLastSelectedItem = Value;
  if (Value)
    if (auto* component = dynamic_cast<TComponent*>(Value->GetInstance())) FNotifier.Watch(component);
  if (old) old->RepaintSelection();
  if (Value) Value->RepaintSelection();
}

// Unlike SetLastSelectedItem this calls nothing on the item, neither a repaint nor a lookup of its
// instance.
void TqzBarDesignController::ForgetLastSelected(IqzBarSelectableItem* AItem) {
  if (AItem && AItem == FLastSelectedItem) FLastSelectedItem = nullptr;
}

void TqzBarDesignController::FreeNotified(TComponent* AComponent) {
  if (FLastSelectedItem && FLastSelectedItem->GetInstance() == AComponent) FLastSelectedItem = nullptr;
}

void TqzBarDesignController::ChangeSelection(IqzBarSelectableItem* AObject, Integer AOperation) {
  if (!AObject) return;
  AObject->SelectInDesigner(AOperation);
  // Operation 1 does not make AObject the last selected item. It only re-checks the one held,
  // which is why the object must have carried out the operation first.
  if (AOperation == 1)
    CheckLastSelection();
  else
    SetLastSelectedItem(AObject);
}

void TqzBarDesignController::CheckLastSelection() {
  if (FLastSelectedItem && (!FLastSelectedItem->IsSelectedInDesigner() || !Application()->GetActive()))
    SetLastSelectedItem(nullptr);
}

// Objects that can select themselves go through ChangeSelection, so the last selected item
// follows. Others, null included, are handed to the manager and leave it as it is; without a
// manager nothing happens to them.
void TqzBarDesignController::SelectObject(TqzBarManager* AManager, TPersistent* AObject, Integer AOperation) {
  if (auto* selectable = dynamic_cast<IqzBarSelectableItem*>(AObject))
    ChangeSelection(selectable, AOperation);
  else if (AManager)
    AManager->SelectComponent(AObject, AOperation);
}

// The first test keeps a null AObject from matching when there is no customizing link.
bool TqzBarDesignController::IsCustomizingTarget(TObject* AObject) const {
  return AObject && HasCustomizingPopup() && AObject == GetCustomizingLink();
}

bool TqzBarDesignController::IsCustomizingLinkOf(TqzBarItem* AItem) const {
  TqzBarItemLink* link = GetCustomizingLink();
  return AItem && link && link->GetItem() == AItem;
}

// Only selectable objects count: one of them beside two other components still gives true, while
// an empty selection gives false.
bool TqzBarDesignController::SelectionIsSingle(TqzBarManager* AManager) const {
  TList selected;
  AManager->CollectDesignerSelection(&selected);
  Integer count = 0;
  for (Integer i = 0; i < selected.GetCount(); ++i)
    if (dynamic_cast<IqzBarSelectableItem*>(static_cast<TObject*>(selected.GetItems(i)))) ++count;
  return count == 1;
}

bool TqzBarDesignController::SelectionIsComplex(TqzBarManager* AManager) const {
  TList selected;
  AManager->CollectDesignerSelection(&selected);
  for (Integer i = 0; i < selected.GetCount(); ++i)
    if (auto* object = dynamic_cast<IqzBarSelectableItem*>(static_cast<TObject*>(selected.GetItems(i))))
      if (object->IsShownInSeveralPlaces() != 0) return true;
  return false;
}

// The last selected item decides. Failing that, the first manager in list order with a selectable
// object among its selected ones is taken, or null if none has any.
TqzBarManager* TqzBarDesignController::FindSelectionManager() const {
  if (FLastSelectedItem)
    if (TqzBarManager* manager = FLastSelectedItem->GetBarManager()) return manager;
  TqzBarManagerList* managers = BarManagerList();
  for (Integer i = 0; managers && i < managers->GetCount(); ++i) {
    TqzBarManager* manager = managers->GetManager(i);
    TList selected;
    manager->CollectSelectedObjects(&selected);
    for (Integer k = 0; k < selected.GetCount(); ++k)
      if (dynamic_cast<IqzBarSelectableItem*>(static_cast<TObject*>(selected.GetItems(k)))) return manager;
  }
  return nullptr;
}

bool TqzBarDesignController::FocusIsOnOwnerWindow(TqzBarManager* AManager) {
  TWinControl* owner = AManager->GetOwnerControl();
  if (!owner || !owner->HandleAllocated()) return false;
  // The focus is on the owner window or on a window the owner lies in; a control inside the
  // owner (an edit the user types in) keeps Del and Esc for itself.
  HWND focus = GetFocus();
  HWND wnd = owner->GetHandle();
  if (focus == wnd) return true;
  // Only child windows are climbed. For a top-level window GetParent may return its owner, which
  // does not contain it.
  while (wnd && (GetWindowLong(wnd, GWL_STYLE) & WS_CHILD)) {
    wnd = ::GetParent(wnd);
    // The test of wnd matters when no window of this thread has the focus: GetFocus then gives
    // null, and a null parent would count as a match.
    if (wnd && focus == wnd) return true;
  }
  return false;
}

bool TqzBarDesignController::DeleteSelection(bool, bool AFocusTest) {
  TqzBarManager* manager = FindSelectionManager();
  if (!manager || (AFocusTest && !FocusIsOnOwnerWindow(manager))) return false;
  // Outside a form designer the selected link goes, and the key stays unhandled.
  if (TqzBarItemLink* link = manager->GetSelectedLink()) delete link;
  return false;
}

bool TqzBarDesignController::SelectParentOfSelection() {
  TqzBarManager* manager = FindSelectionManager();
  if (!manager || !FocusIsOnOwnerWindow(manager)) return false;
  TList selected;
  manager->CollectSelectedObjects(&selected);
  if (selected.GetCount() == 0) return false;
  // With several objects selected, the last one collected decides whose parent is selected; if it
  // is not selectable, nothing happens.
  auto* last = dynamic_cast<IqzBarSelectableItem*>(static_cast<TObject*>(selected.GetItems(selected.GetCount() - 1)));
  return last && last->SelectDesignParent();
}
