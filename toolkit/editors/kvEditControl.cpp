// The editor control's value model, validation, keys and focus.

#include <exception>
#include <memory>

#include "rtl/Reader.h"
#include "rtl/TypInfo.h"
#include "rtl/Writer.h"
#include "toolkit/editors/kvEdit.h"
#include "toolkit/editors/kvVariants.h"
#include "user/Input.h"
#include "user/Messages.h"
#include "user/WindowEffects.h"
#include "vcl/ControlsMessages.h"

namespace {

// Holds a weak link for the length of a scope: handlers and pending messages may free the editor.
class TAliveGuard {
 public:
  // Must be made while the object still lives. The link is a separate object whose Ref turns null
  // when the target goes, so Alive can be asked after the editor has been freed, where reading one
  // of its fields could not.
  explicit TAliveGuard(TObject* Object) : FLink(LinkToObject(Object)) {}
  ~TAliveGuard() { ReleaseObjectLink(FLink); }
  bool Alive() const { return FLink->Ref != nullptr; }

 private:
  TkvObjectLink* FLink;
};

}  // namespace

// The number of exceptions in flight is noted so that the destructor can tell how the scope ended.
// A lock made during unwinding starts at 1; leaving at 1 is a normal end, leaving at 2 means this
// scope threw.
TkvChangeEventsLock::TkvChangeEventsLock(TkvCustomEdit* Edit, bool Replay)
    : FEdit(Edit), FReplay(Replay), FExceptions(std::uncaught_exceptions()) {
  Edit->LockChangeEvents(true);
}

// Unlocking may run event handlers, and these may throw. A destructor is noexcept by default,
// which would end the program there, hence noexcept(false).
TkvChangeEventsLock::~TkvChangeEventsLock() noexcept(false) {
  if (!FEdit) return;
  if (std::uncaught_exceptions() == FExceptions) {
    FEdit->LockChangeEvents(false, FReplay);
    return;
  }
  // This scope is being left by an exception already. A second one escaping from here would call
  // std::terminate, so it is swallowed and the first goes on.
  try {
    FEdit->LockChangeEvents(false, FReplay);
  } catch (...) {
  }
}

TAVREN_CLASS_IMPL_PUBLISHED(TkvCustomEdit, PROPERTY(Height).Stored(false), PROPERTY(Width).Stored(false),
                            PROPERTY(RepositoryItem), PROPERTY(PropertiesEvents), PROPERTY(OnFocusChanged))

TAVREN_MESSAGE_TABLE(TkvCustomEdit, MESSAGE_HANDLER(WM_CUT, WMCut), MESSAGE_HANDLER(WM_COPY, WMCopy),
                     MESSAGE_HANDLER(WM_PASTE, WMPaste), MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar),
                     MESSAGE_HANDLER(CM_HINTSHOW, CMHintShow), MESSAGE_HANDLER(CM_SHOWINGCHANGED, CMShowingChanged))

// ---- Life ----------------------------------------------------------------------------------

TkvCustomEdit::TkvCustomEdit(TComponent* AOwner, bool AInplace, TkvCustomEditPropertiesClass APropertiesClass,
                             TClassOf<TWinControl> AInnerEditClass)
    : TkvContainer(AOwner, [] {
        TClasses classes;
        classes.Style = TkvEditStyle::ClassInfo();
        classes.ViewInfo = TkvCustomEditViewInfo::ClassInfo();
        return classes;
      }()),
      FInplace(AInplace),
      FInnerEditClass(AInnerEditClass) {
  // InitEditor runs inside the constructor, where virtual calls reach this class's versions and
  // not a descendant's. AfterConstruction compares the classes again and remakes what a descendant
  // names differently.
  SetCreating(true);
  InitEditor(APropertiesClass);
  SetCreating(false);
  if (HandleAllocated()) RefreshViewInfo(false);
}

// The order matters: the Properties give the style, view info and view data classes, and the data
// binding must exist before its default values provider can be attached to the Properties.
void TkvCustomEdit::InitEditor(TkvCustomEditPropertiesClass APropertiesClass) {
  FChangeEventsCatcher = std::make_unique<TkvEditChangeEventsCatcher>(this);
  FProperties.reset(APropertiesClass.Create(this));
  AdoptPropertiesLook();
  SetControlStyle(GetControlStyle() + TControlStyle{csCaptureMouse, csSetCaption, csReplicatable});
  SetTabStop(true);
  CreateInnerEdit(FInnerEdit);
  // A kind without an inner edit leaves this null, and the editor's own window then takes focus
  // and keys.
  if (FInnerEdit) {
    SetupInnerEdit();
    FInnerEditControl = FInnerEdit->InnerControl();
    SetInnerControl(FInnerEditControl);
  }
  MarkChildrenReplicatable();
  FDataBinding.reset(GetDataBindingClass().Create(this));
  SetAutoSize(!FInplace);
  FEditValue = Null();
  FValidationLockCount = 0;
  InstallPropertiesHandler(true);
  StoreInplaceKeys();
  FDoubleClickTimer = std::make_unique<TkvTimer>(nullptr);
  // The timer is made ready but switched off, with the system's double-click time as its interval.
  FDoubleClickTimer->SetEnabled(false);
  FDoubleClickTimer->SetInterval(GetDoubleClickTime());
  FDoubleClickTimer->SetOnTimer(MakeEvent<&TkvCustomEdit::DoubleClickTimerTick>(this));
  // An in-place editor gets no provider here; ModificationAllowed asks only the Properties for it.
  if (!FInplace) FProperties->AttachDefaultValuesProvider(FDataBinding->GetDefaultValuesProvider());
  GetEditViewInfo()->Edit = this;
  // Consumed by SetParent, which finishes the set-up once, when the first real parent arrives.
  FJustCreated = true;
}

void TkvCustomEdit::StoreInplaceKeys() {
  // An in-place editor keeps Enter, Esc and the arrows from the form's dialog keys; one without an
  // inner edit takes Tab too, so that its host hears of it (OnKeyDownUnhandled) before the form moves on.
  if (!FInplace) return;
  StoreKeys(GetKeys() + TkvControlKeys{kAll, kArrows});
  if (!FInnerEditClass) StoreKeys(GetKeys() + TkvControlKeys{kTab});
}

void TkvCustomEdit::AdoptPropertiesLook() {
  // The kind's own style (its text look, its defaults) serves the editor.
  UseStyleClass(FProperties->GetStyleClass());
  // The styles took the unit's default controller while they were being built, before they could
  // know that they belong to an in-place editor, which uses none.
  if (IsInplace()) GetStyle()->SetStyleController(nullptr);
  RecreateViewInfo();
  // The view data is built only to read the content parameters from it and is freed at the end of
  // the method.
  std::unique_ptr<TkvCustomEditViewData> data(
      FProperties->MakeViewData(static_cast<TkvCustomEditStyle*>(GetActiveStyle()), IsInplace(), false));
  FContentParams = data->ContentParams;
  FContentParamsInitialized = true;
}

// The object is whole by now, so the virtual class getters give the descendant's answers.
// Properties come first, then the binding, then the inner edit, and the Properties are applied
// once at the end however many parts were remade.
void TkvCustomEdit::AfterConstruction() {
  TkvContainer::AfterConstruction();
  bool remade = false;
  // A class of the descendant's own, derived from the one its ancestors named; an answer that
  // names an ancestor of the class made leaves the Properties as they are.
  TkvCustomEditPropertiesClass propertiesClass = GetPropertiesClass();
  if (propertiesClass != FProperties->ClassType() && propertiesClass->InheritsFrom(FProperties->ClassType())) {
    RemakeProperties();
    remade = true;
  }
  // RemakeProperties recreates the view info, and the new one doesn't know its editor yet.
  GetEditViewInfo()->Edit = this;
  if (GetDataBindingClass() != FDataBinding->ClassType()) {
    RemakeDataBinding();
    remade = true;
  }
  if (GetInnerEditClass() != FInnerEditClass) {
    RemakeInnerEdit();
    remade = true;
  }
  // The read-only state and the rest the Properties give reach what was made anew.
  if (remade) ApplyPropertiesChange(GetEffectiveProperties());
}

// The old Properties lose their handler and provider before the swap. The new ones copy the old
// settings while these still exist, and the move then frees the old object. The handler goes back
// on last, so the copying itself raises no property change in the editor.
void TkvCustomEdit::RemakeProperties() {
  InstallPropertiesHandler(false);
  if (!FInplace) FProperties->AttachDefaultValuesProvider(nullptr);
  std::unique_ptr<TkvCustomEditProperties> properties(GetPropertiesClass().Create(this));
  properties->Assign(FProperties.get());
  FProperties = std::move(properties);
  // Styles made again once the editor is whole keep what was set on them.
  UseStyleClass(FProperties->GetStyleClass(), true);
  AdoptPropertiesLook();
  InstallPropertiesHandler(true);
  if (!FInplace) FProperties->AttachDefaultValuesProvider(FDataBinding->GetDefaultValuesProvider());
}

// The provider belongs to the binding about to be freed, so the Properties let go of it first and
// take the new binding's afterwards.
void TkvCustomEdit::RemakeDataBinding() {
  if (!FInplace) FProperties->AttachDefaultValuesProvider(nullptr);
  FDataBinding.reset(GetDataBindingClass().Create(this));
  if (!FInplace) FProperties->AttachDefaultValuesProvider(FDataBinding->GetDefaultValuesProvider());
}

void TkvCustomEdit::RemakeInnerEdit() {
  FreeInnerEdit();
  SetInnerControl(nullptr);
  // Tab was taken for the host only while there was no inner edit class.
  if (FInplace && !FInnerEditClass) StoreKeys(GetKeys() - TkvControlKeys{kTab});
  // The keys had to be given back before this line, since that test reads the old class.
  // StoreInplaceKeys below takes Tab again if the new class is null too.
  FInnerEditClass = GetInnerEditClass();
  CreateInnerEdit(FInnerEdit);
  if (FInnerEdit) {
    // Known as the inner control first: a descendant's set-up reaches it that way.
    FInnerEditControl = FInnerEdit->InnerControl();
    SetInnerControl(FInnerEditControl);
    SetupInnerEdit();
  }
  MarkChildrenReplicatable();
  StoreInplaceKeys();
}

void TkvCustomEdit::MarkChildrenReplicatable() {
  // A copy of the editor (a grid's painted cell) paints its children too.
  for (Integer i = 0; i < GetControlCount(); ++i) {
    TControl* child = GetControls(i);
    child->SetControlStyle(child->GetControlStyle() + TControlStyle{csReplicatable});
  }
}

// Both fields are cleared before the delete, so that anything called while the control goes down
// finds no inner edit instead of a half-destroyed one. The interface is lent by the control, so
// deleting the control is enough.
void TkvCustomEdit::FreeInnerEdit() {
  UnhookInnerEdit();
  if (!FInnerEdit) return;
  TWinControl* inner = FInnerEditControl;
  FInnerEdit = nullptr;
  FInnerEditControl = nullptr;
  delete inner;
}

// Falls back to the container's class for the time when there are no Properties to ask.
TkvContainerViewInfoClass TkvCustomEdit::ViewInfoClass() {
  return FProperties ? TkvContainerViewInfoClass(FProperties->GetViewInfoClass()) : TkvContainer::ViewInfoClass();
}

// Destroying comes first, so that callbacks on the way down see IsBeingDestroyed and return. The
// Properties let go of the provider before the binding that owns it is freed, and they are freed
// after it.
TkvCustomEdit::~TkvCustomEdit() {
  Destroying();
  FDoubleClickTimer.reset();
  // The inner edit goes first: it calls its editor back while its window goes.
  FreeInnerEdit();
  if (FRepositoryItem) FRepositoryItem->RemoveListener(this);
  InstallPropertiesHandler(false);
  if (!FInplace) FProperties->AttachDefaultValuesProvider(nullptr);
  FDataBinding.reset();
  FModifiedStack.clear();
  FProperties.reset();
  FChangeEventsCatcher.reset();
}

// Concerns only the editor's own Properties. The handler is off while a repository item serves the
// editor and while the editor is being read from a stream.
void TkvCustomEdit::InstallPropertiesHandler(bool Install) {
  FProperties->SetOnPropertiesChanged(Install ? MakeEvent<&TkvCustomEdit::ApplyPropertiesChange>(this)
                                              : TNotifyEvent());
}

bool TkvCustomEdit::IsLoadingOrDestroying() {
  return GetComponentState().Contains(csLoading) || IsBeingDestroyed();
}

void TkvCustomEdit::ReadState(TReader* Reader) {
  // Otherwise each property read from the stream would refresh a half-read editor. Loaded puts the
  // handler back and applies the Properties once.
  InstallPropertiesHandler(false);
  TkvContainer::ReadState(Reader);
}

void TkvCustomEdit::Loaded() {
  TkvContainer::Loaded();
  // False for Replay: the events held back while loading is finished are not made up for
  // afterwards, since nobody changed the value.
  TkvChangeEventsLock lock(this, false);
  LockClick(true);
  FDataBinding->RefreshDataLink();
  RefreshView();
  // With a repository item the own Properties stay silent, as SetRepositoryItem left them.
  if (!FRepositoryItem) InstallPropertiesHandler(true);
  ApplyPropertiesChange(GetEffectiveProperties());
  // The view info is worked out again from the normal style, its shadow included.
  GetViewInfo()->Shadow = false;
  ApplyStyle(GetStyle());
  LockClick(false);
}

void TkvCustomEdit::SetParent(TWinControl* AParent) {
  // Runs once, for the first non-null parent; an editor made in code gets no call of Loaded. The
  // flag is cleared before the work, so a nested SetParent doesn't repeat it.
  if (FJustCreated && AParent) {
    FJustCreated = false;
    FDataBinding->RefreshDataLink();
    ApplyPropertiesChange(FProperties.get());
    FDataBinding->UpdateDisplayValue();
  }
  TkvContainer::SetParent(AParent);
}

void TkvCustomEdit::SetName(const String& Value) {
  TkvContainer::SetName(Value);
  FDataBinding->RefreshDataLink();
}

void TkvCustomEdit::Notification(TComponent* AComponent, TOperation Operation) {
  // The inner edit tells of its going from its last destructor, when the interface it lent is gone
  // already: it is known by its control, never asked.
  if (Operation == opRemove && FInnerEditControl && AComponent == FInnerEditControl) {
    FInnerEdit = nullptr;
    FInnerEditControl = nullptr;
  }
  TkvContainer::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // Through the setter, so that the listener is taken off and the own Properties take over again.
  if (AComponent == FRepositoryItem) SetRepositoryItem(nullptr);
}

// ---- Repository item -----------------------------------------------------------------------

void TkvCustomEdit::ItemRemoved(TkvEditRepositoryItem* Sender) {
  if (Sender != FRepositoryItem) return;
  Sender->RemoveListener(this);
  // Cleared directly instead of through SetRepositoryItem, which would go on working with an item
  // that is on its way out.
  FRepositoryItem = nullptr;
  // The item is gone without a word to anyone, but the editor's own Properties serve it again
  // from now on: without their handler and provider their changes would never reach it.
  UseOwnProperties();
}

void TkvCustomEdit::UseOwnProperties() {
  // While loading, the handler stays off; Loaded installs it when the stream is done.
  if (!IsLoadingOrDestroying()) InstallPropertiesHandler(true);
  FProperties->AttachDefaultValuesProvider(FDataBinding->GetDefaultValuesProvider());
}

void TkvCustomEdit::ItemPropertiesChanged(TkvEditRepositoryItem* Sender) {
  // A change that comes during loading isn't lost: Loaded applies the effective Properties at its
  // end.
  if (IsLoadingOrDestroying()) return;
  ApplyPropertiesChange(Sender->GetProperties());
}

bool TkvCustomEdit::CanUseRepositoryItem(TkvEditRepositoryItem* Item) {
  // The editor reads the effective Properties as the class it made: an item's must be of that
  // class too, even where a kind's GetPropertiesClass names an ancestor of it.
  return !Item || (Item->GetProperties()->InheritsFrom(GetPropertiesClass()) &&
                   Item->GetProperties()->InheritsFrom(FProperties->ClassType()));
}

void TkvCustomEdit::SetRepositoryItem(TkvEditRepositoryItem* Value) {
  if (Value == FRepositoryItem) return;
  // Checked before anything is touched, so that a refused item leaves the editor with the one it
  // had.
  if (!CanUseRepositoryItem(Value)) throw EkvEditError(ResourceStringText(skvEditRepositoryItemNotAcceptable));
  BeforeRepositoryItemChange();
  if (FRepositoryItem) {
    FRepositoryItem->RemoveListener(this);
    FRepositoryItem->RemoveFreeNotification(this);
  }
  FRepositoryItem = Value;
  if (FRepositoryItem) {
    FRepositoryItem->AddListener(this);
    FRepositoryItem->FreeNotification(this);
    // From here the item's Properties are the effective ones. The own ones are cut off from
    // provider and handler, so changes to them no longer refresh the editor.
    FProperties->AttachDefaultValuesProvider(nullptr);
    InstallPropertiesHandler(false);
    if (!IsLoadingOrDestroying()) ApplyPropertiesChange(FRepositoryItem->GetProperties());
  } else {
    UseOwnProperties();
  }
  AfterRepositoryItemChange();
}

TkvCustomEditProperties* TkvCustomEdit::GetEffectiveProperties() {
  if (!FRepositoryItem) return FProperties.get();
  TkvCustomEditProperties* properties = FRepositoryItem->GetProperties();
  // An item can serve several editors, so its provider is pointed at this editor's binding on each
  // call. Call this method afresh rather than keep its result across calls that may reach another
  // editor.
  properties->StoreDefaultValuesProvider(FDataBinding->GetDefaultValuesProvider());
  return properties;
}

// ---- Modified state ------------------------------------------------------------------------

void TkvCustomEdit::PopModifiedState() {
  // A pop without a push changes nothing. The pair holds FValueModified first and FUserEdited
  // second, and nested pushes are undone from the innermost out.
  if (FModifiedStack.empty()) return;
  FValueModified = FModifiedStack.back().first;
  FUserEdited = FModifiedStack.back().second;
  FModifiedStack.pop_back();
}

// Clearing the flag clears the user's mark with it, since a user's edit is a modification; setting
// it leaves FUserEdited as it was.
void TkvCustomEdit::SetModifiedFlag(bool Value) {
  FValueModified = Value;
  if (!Value) FUserEdited = false;
}

// True also voids an earlier validation, as the text is new. False drops only the user's mark and
// leaves FValueModified standing, unlike SetModifiedFlag(false).
void TkvCustomEdit::MarkModifiedByUser(bool Value) {
  FUserEdited = Value;
  if (!Value) return;
  FValidated = false;
  FValueModified = true;
}

// ---- Value ---------------------------------------------------------------------------------

void TkvCustomEdit::GetCurrentValue(Variant& Value) {
  // The text being typed counts only while the editor has the focus and the user's edit hasn't
  // been validated. In any other case the stored edit value is the current one.
  if (FFocused && !FValidated && FUserEdited)
    EditingValueToEditValue(Value);
  else
    GetEditValue(Value);
}

// Stores the value, shows it, sets the modified flags and only then raises the events, so that
// handlers find the editor in its new state. A value from the keyboard needs permission and
// becomes the user's edit; one set by code leaves the editor unmodified.
void TkvCustomEdit::StoreEditValue(const Variant& Value) {
  if (FKeyboardAction && !RequestEdit()) return;
  TkvCustomEditProperties* properties = GetEffectiveProperties();
  // Must be worked out before FEditValue is overwritten. It is false for Properties that can't
  // compare edit values, and such a value raises no event from here.
  bool changed = properties->CanCompareEditValues() && !EditValuesEqual(Value, FEditValue);
  FEditValue = Value;
  UpdateDisplayFromEditValue();
  if (FKeyboardAction)
    MarkModifiedByUser(true);
  else
    SetModifiedFlag(false);
  if (!changed) return;
  TAliveGuard guard(this);
  RaiseEditValueChanged();
  // An inner edit that reports its own changes reaches RaiseChange through HandleInnerEditChange;
  // raising it here too would fire the event twice.
  if (guard.Alive() && !GetEffectiveProperties()->InnerEditReportsChanges()) RaiseChange();
}

// The click lock keeps the assignment from counting as a click. It is given back on both ways out,
// but only while the editor lives. A value that arrives while edit values are locked is dropped,
// not kept for later.
void TkvCustomEdit::SetEditValue(const Variant& Value) {
  if (FEditValueChangingLockCount > 0) return;
  // The change handlers StoreEditValue fires may free the editor.
  TAliveGuard guard(this);
  LockClick(true);
  try {
    if (!FKeyboardAction || RequestEdit()) StoreEditValue(Value);
  } catch (...) {
    if (guard.Alive()) LockClick(false);
    throw;
  }
  if (guard.Alive()) LockClick(false);
}

// The same conditions as in SetEditValue but without the click lock; used to clear the value by
// key and to take an edit back.
void TkvCustomEdit::AssignResetValue(const Variant& Value) {
  if (FEditValueChangingLockCount == 0 && (!FKeyboardAction || RequestEdit())) StoreEditValue(Value);
}

// Showing a value may pass through code that sets the modified flags. They are put back, so that
// validated text still counts as the user's and can be posted.
void TkvCustomEdit::ApplyDisplayValue(const Variant& Value) {
  TAliveGuard guard(this);
  PushModifiedState();
  PutDisplayValue(Value);
  if (guard.Alive()) PopModifiedState();
}

void TkvCustomEdit::MakeDisplayValue(const Variant& EditValue, Variant& DisplayValue, bool Focused) {
  GetEffectiveProperties()->MakeDisplayValue(EditValue, DisplayValue, Focused);
}

void TkvCustomEdit::ClearValue() {
  Variant empty;
  GetEmptyValue(empty);
  SetEditValue(empty);
}

// Takes the user's edit back. A bound editor returns to the value in its storage, others to the
// one noted in HandleEnter: with 5 on entry and 7 typed, 5 comes back. FValueModified is set again
// afterwards because storing a value from code clears it. The commit skips validation, as the
// value isn't newly typed.
void TkvCustomEdit::ResetEditValue() {
  if (!FUserEdited || !GetEffectiveProperties()->RestoresValueOnEscape()) return;
  TkvChangeEventsLock lock(this);
  FUserEdited = false;
  Variant value = FPreviousEditValue;
  if (IsDataStorageBound()) FDataBinding->GetStoredValue(value);
  AssignResetValue(value);
  SetModifiedFlag(true);
  SelectWholeText();
  if (GetEffectiveProperties()->GetImmediatePost() && CanPostValue()) CommitEditValue(false);
}

// ---- Change events -------------------------------------------------------------------------

bool TkvCustomEdit::HasChangeHandler() {
  // The own Properties are asked beside the effective ones because FireChange calls both events.
  // Without a repository item both sides of the test name the same object.
  return FProperties->GetOnChange() || GetEffectiveProperties()->GetOnChange();
}

bool TkvCustomEdit::HasEditValueChangedHandler() {
  return FProperties->GetOnEditValueChanged() || GetEffectiveProperties()->GetOnEditValueChanged();
}

bool TkvCustomEdit::HasValidateHandler() {
  return FProperties->GetOnValidate() || GetEffectiveProperties()->GetOnValidate();
}

// The own event goes first, then the item's. The item is asked directly and not through
// GetEffectiveProperties, which without an item would give the own Properties again and fire their
// event twice. The first handler may free the editor, hence the guard between them.
void TkvCustomEdit::FireChange() {
  TAliveGuard guard(this);
  FProperties->GetOnChange()(this);
  if (guard.Alive() && FRepositoryItem) FRepositoryItem->GetProperties()->GetOnChange()(this);
}

void TkvCustomEdit::FireEditValueChanged() {
  TAliveGuard guard(this);
  FProperties->GetOnEditValueChanged()(this);
  if (guard.Alive() && FRepositoryItem) FRepositoryItem->GetProperties()->GetOnEditValueChanged()(this);
}

void TkvCustomEdit::FireClosePopup(TkvEditCloseUpReason Reason) {
  TAliveGuard guard(this);
  FProperties->GetOnPopupClosed()(this, Reason);
  if (guard.Alive() && FRepositoryItem) FRepositoryItem->GetProperties()->GetOnPopupClosed()(this, Reason);
}

// For an in-place editor the handlers run with both modified flags set, and the flags from before
// are restored even if a handler throws. Elsewhere the handlers run plainly, and what they do to
// the flags stays.
void TkvCustomEdit::FirePreservingModified(void (TkvCustomEdit::*Fire)()) {
  if (!FInplace) return (this->*Fire)();
  PushModifiedState();
  FValueModified = FUserEdited = true;
  TAliveGuard guard(this);
  try {
    (this->*Fire)();
  } catch (...) {
    if (guard.Alive()) PopModifiedState();
    throw;
  }
  if (guard.Alive()) PopModifiedState();
}

void TkvCustomEdit::RaiseChange() {
  if (IsLoadingOrDestroying()) return;
  TAliveGuard guard(this);
  if (HasChangeHandler()) {
    // The pending mark is a flag, not a count: three changes under one lock leave the same trace
    // as one.
    if (FChangeEventsCatcher->IsLocked())
      FChangeEventsCatcher->PendingChange = true;
    else
      FirePreservingModified(&TkvCustomEdit::FireChange);
  }
  if (!guard.Alive()) return;
  TkvCustomEditProperties* properties = GetEffectiveProperties();
  // StoreEditValue can't tell a changed value for Properties that don't compare, so for them each
  // change also counts as a change of the edit value.
  if (!properties->InnerEditReportsChanges() && !properties->CanCompareEditValues()) RaiseEditValueChanged();
}

void TkvCustomEdit::RaiseEditValueChanged() {
  if (IsLoadingOrDestroying() || !HasEditValueChangedHandler()) return;
  if (FChangeEventsCatcher->IsLocked()) {
    FChangeEventsCatcher->PendingEditValueChanged = true;
    return;
  }
  FirePreservingModified(&TkvCustomEdit::FireEditValueChanged);
}

void TkvCustomEdit::NotifyUserChange() {
  // Marked before the click, so that an OnClick handler already sees the edit as the user's.
  MarkModifiedByUser(true);
  if (FClickLockCount == 0) Click();
}

void TkvCustomEdit::Click() {
  if (IsBeingDestroyed() || FClickLockCount > 0) return;
  if (GetComponentState().Contains(csLoading) && !ClicksWhileLoading()) return;
  TkvContainer::Click();
}

bool TkvCustomEdit::ExecuteAction(TBasicAction* Action) {
  // The binding is asked only when the container did not take the action.
  return TkvContainer::ExecuteAction(Action) || FDataBinding->ExecuteAction(Action);
}

bool TkvCustomEdit::UpdateAction(TBasicAction* Action) {
  return TkvContainer::UpdateAction(Action) || FDataBinding->UpdateAction(Action);
}

// With the focus, the change is the user's. Without it, it came from code and the binding is told,
// unless the Properties are just announcing a change and the new text is only a result of that.
void TkvCustomEdit::HandleInnerEditChange() {
  if (FFocused)
    MarkModifiedByUser(true);
  else if (!GetEffectiveProperties()->IsNotifyingChange())
    FDataBinding->SetModified();
  RaiseChange();
}

// ---- Editing and validation ----------------------------------------------------------------

bool TkvCustomEdit::ModificationAllowed() {
  // Three levels decide. In place, the Properties alone; otherwise a ReadOnly that was set
  // explicitly outranks the binding, even when it is false; only without one does the provider
  // decide, and then both of its answers must be yes.
  TkvCustomEditProperties* properties = GetEffectiveProperties();
  if (FInplace) return properties->CanModify();
  if (properties->IsReadOnlyStored()) return !properties->GetReadOnly();
  IkvEditDefaultValuesProvider* provider = FDataBinding->GetDefaultValuesProvider();
  return provider->ProvidedCanModify() && provider->CanEnterEditMode();
}

// Asks whether the value may be changed now. The quick refusals come first, and a binding already
// in edit mode answers yes without firing OnEditing, so the event marks the start of an edit and
// not each keystroke.
bool TkvCustomEdit::RequestEdit() {
  if (!EditingAllowed()) return false;
  if (FDataBinding->IsEditing()) return true;
  bool allowed = ModificationAllowed();
  if (!allowed) return false;
  TAliveGuard guard(this);
  // Cleared on the way out only while the editor lives: OnEditing may free it.
  struct TFlag {
    bool& flag;
    const TAliveGuard& alive;
    TFlag(bool& f, const TAliveGuard& a) : flag(f), alive(a) { flag = true; }
    // The flag object is declared after the guard and so is destroyed before it, while the link
    // can still be asked.
    ~TFlag() {
      if (alive.Alive()) flag = false;
    }
  } requesting(FRequestingEdit, guard);
  // Edit values are locked out while `call` runs, and let in again however it ends, while the
  // editor lives: a binding that raised would otherwise leave every later edit value ignored.
  auto whileLocked = [&](auto call) {
    LockEditValueChanging(true);
    try {
      call();
    } catch (...) {
      if (guard.Alive()) LockEditValueChanging(false);
      throw;
    }
    if (guard.Alive()) LockEditValueChanging(false);
  };
  auto fireEditing = [&] { whileLocked([&] { FOnEditing(this, allowed); }); };
  // In place there is no binding to switch to edit mode: the handler's answer is the result.
  if (FInplace) {
    fireEditing();
    return allowed && guard.Alive();
  }
  if (!FDataBinding->IsModified()) {
    fireEditing();
    if (!guard.Alive() || !allowed) return false;
    // For an unmodified binding the last word is its own, as SetEditMode may still refuse after
    // the handler agreed.
    whileLocked([&] { allowed = FDataBinding->SetEditMode(); });
    return allowed;
  }
  fireEditing();
  if (guard.Alive() && allowed) FDataBinding->SetModified();
  return allowed && guard.Alive();
}

void TkvCustomEditProperties::CheckDisplayValue(Variant& DisplayValue, String& ErrorText, bool& Error,
                                                TkvCustomEdit* Editor) {
  if (!CanValidate()) return;
  // The default text is filled in before the handlers run, so that they can replace it or leave
  // it.
  if (ErrorText.empty()) ErrorText = DefaultValidationErrorText(0);
  bool changed = false;
  RunOnValidate(DisplayValue, ErrorText, changed, Editor, Error);
}

// Runs the own handler, then the item's, which sees the value, text and error the first one left.
// If an error remains and no handler replaced the value, the editor's present text becomes the
// value. With abc typed, a handler that rejects it and gives 0 leaves Changed true and the value
// 0; one that only rejects it leaves Changed false and abc.
void TkvCustomEditProperties::RunOnValidate(Variant& DisplayValue, String& ErrorText, bool& Changed,
                                            TkvCustomEdit* Editor, bool& Error) {
  Changed = false;
  if (!Editor->HasValidateHandler()) return;
  Variant saved = DisplayValue;
  TAliveGuard guard(Editor);
  Editor->GetProperties()->GetOnValidate()(Editor, DisplayValue, ErrorText, Error);
  if (!guard.Alive()) return;
  if (TkvEditRepositoryItem* item = Editor->GetRepositoryItem())
    item->GetProperties()->GetOnValidate()(Editor, DisplayValue, ErrorText, Error);
  if (!guard.Alive() || !Error) return;
  Changed = VarToStr(DisplayValue) != VarToStr(saved);
  if (Changed) return;
  String text;
  Editor->ReadDisplayText(text);
  DisplayValue = text;
}

// Checks the user's text once and turns it into the edit value. Answers true when there is nothing
// to check: no edit by the user, already validated, or validation locked. FValidating is cleared
// on each way out on which the editor still lives.
bool TkvCustomEdit::RunValidation(bool Raise) {
  if (!FUserEdited || FValidated || FValidationLockCount != 0) return true;
  TAliveGuard guard(this);
  FValidating = true;
  String text;
  ReadDisplayText(text);
  Variant displayValue = text;
  String errorText;
  bool error = false;
  try {
    TkvCustomEditProperties* properties = GetEffectiveProperties();
    if (properties->CanValidate()) properties->CheckDisplayValue(displayValue, errorText, error, this);
    if (!guard.Alive()) return false;
    if (error) {
      auto reloadText = [&] {
        String current;
        ReadDisplayText(current);
        // Text that already matches is left alone, so that the editor isn't rewritten for nothing.
        if (current == VarToStr(displayValue)) return;
        SetDisplayValue(displayValue);
        if (!GetVisible()) return;
        SelectWholeText();
        if (!InnerEditDisplaysValue()) RefreshDisplayText();
      };
      // With Raise the error leaves as an exception, so the text is reloaded in the catch block
      // before it goes on. Without it, the reload below does the same and the caller just gets
      // false.
      if (Raise) {
        try {
          HandleValidationError(errorText, true);
          if (guard.Alive()) Application()->ProcessMessages();
        } catch (...) {
          if (guard.Alive()) {
            reloadText();
            FValidating = false;
          }
          throw;
        }
      }
      if (!guard.Alive()) return false;
      reloadText();
    } else if (FKeyboardAction && !RequestEdit()) {
      // The edit was refused, not the text: the answer is true, but the text is neither applied
      // nor marked as validated.
      if (guard.Alive()) FValidating = false;
      return true;
    } else if (guard.Alive()) {
      ApplyDisplayValue(displayValue);
      // True is possible for an editor that no longer exists, so callers must ask their own guard
      // before touching it.
      if (!guard.Alive()) return true;
      if (!FInplace && !FFocused) MarkModifiedByUser(false);
      // Set after the value is applied, since storing a value may clear the mark. It keeps the
      // same text from being validated a second time.
      FValidated = true;
    }
  } catch (...) {
    if (guard.Alive()) FValidating = false;
    throw;
  }
  if (guard.Alive()) FValidating = false;
  return !error;
}

// Brings the user back to the faulty text, then ends in one of three ways: a message raises
// EkvEditValidationError, no message with Abort raises EAbort, which the VCL shows to nobody, and
// no message without Abort returns to the caller.
void TkvCustomEdit::HandleValidationError(const String& ErrorText, bool Abort) {
  if (!CanFocus()) {
    // The user can't be brought back to correct the text, so it counts as validated and the error
    // isn't raised over and over.
    FValidated = true;
  } else if (GetVisible()) {
    if (!Focused()) {
      // While this is set, DoEnter, DoExit and FireFocusChanged skip their value handling, so the
      // return of the focus neither validates again nor starts a new edit.
      FValidationErrorProcessing = true;
      TAliveGuard guard(this);
      try {
        InnerOrSelf()->SetFocus();
      } catch (...) {
        if (guard.Alive()) FValidationErrorProcessing = false;
        throw;
      }
      if (!guard.Alive()) return;
      FValidationErrorProcessing = false;
    }
    SelectWholeText();
  }
  if (GetEffectiveProperties()->GetBeepOnError()) MessageBeep(0);
  if (!ErrorText.empty()) throw EkvEditValidationError(ErrorText);
  if (Abort) throw EAbort("");
}

bool TkvCustomEdit::CanPostValue() {
  return !GetComponentState().Contains(csDesigning) && FDataBinding->IsEditing();
}

// Hands the value to its host: in place through OnPostValue, otherwise into the binding when that
// is in edit mode. Callers that have just validated pass false.
void TkvCustomEdit::CommitEditValue(bool ValidateFirst) {
  if (ValidateFirst) {
    bool keyboard = FKeyboardAction;
    // Validation on the way to a commit isn't a keystroke; with the flag on, RunValidation would
    // ask for permission to edit again.
    FKeyboardAction = false;
    bool valid;
    try {
      valid = RunValidation(true);
    } catch (...) {
      FKeyboardAction = keyboard;
      throw;
    }
    FKeyboardAction = keyboard;
    if (!valid) return;
  }
  TAliveGuard guard(this);
  BeginPosting();
  try {
    if (FInplace) {
      FOnPostValue(this);
      if (guard.Alive()) SetModifiedFlag(false);
    } else if (FDataBinding->IsEditing()) {
      Variant value;
      GetEditValue(value);
      FDataBinding->SetStoredValue(value);
    }
  } catch (Exception& error) {
    if (!guard.Alive()) throw;
    // Before the error handling below, which may leave by an exception and would otherwise keep
    // the editor in its posting state.
    EndPosting();
    // The value did not reach its host: keep it marked as the user's, and say why.
    if (FInplace) {
      FValueModified = FUserEdited = true;
      return HandleValidationError(error.Message(), false);
    }
    // The empty text and false make this return after moving the focus and beeping, so that the
    // binding's own exception can be passed on.
    HandleValidationError(String(), false);
    throw;
  }
  if (guard.Alive()) EndPosting();
}

// Stops a pending double click and the keyboard state, then validates. A rejected text leaves as
// an exception. After success the display is rebuilt from the edit value, which may read
// differently from what was typed.
bool TkvCustomEdit::ValidateForPost() {
  FDoubleClickTimer->SetEnabled(false);
  FKeyboardAction = false;
  // Applying the text fires the change handlers, which may free the editor.
  TAliveGuard guard(this);
  bool valid = RunValidation(true);
  if (valid && guard.Alive()) {
    UpdateDisplayFromEditValue();
    FValidated = true;
  }
  return valid;
}

// The sender is ignored and the effective Properties are asked, so the same method serves the own
// Properties, a repository item and the set-up calls.
void TkvCustomEdit::ApplyPropertiesChange(TObject*) {
  // Text accepted under the old Properties has to be checked again under the new ones.
  FValidated = false;
  if (FInnerEdit && !InnerEditMissing()) FInnerEdit->SetInnerReadOnly(IsEffectivelyReadOnly());
  // An edit in an editor that has become read-only no longer counts as the user's, and so is no
  // longer validated.
  if (FUserEdited && IsEffectivelyReadOnly()) MarkModifiedByUser(false);
  // Works one way only: false in the Properties leaves the editor's own setting alone.
  if (GetEffectiveProperties()->GetTransparent()) SetTransparent(true);
  RefreshView();
}

bool TkvCustomEdit::IsEffectivelyReadOnly() {
  // An editor whose binding has no data is read-only whatever its Properties say.
  return GetEffectiveProperties()->GetReadOnly() || !FDataBinding->HasData();
}

void TkvCustomEdit::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  RefreshView();
  Invalidate();
}

bool TkvCustomEdit::CanResetValue() {
  return IsDataStorageBound() || GetEffectiveProperties()->RestoresValueOnEscape();
}

bool TkvCustomEdit::PrefersEditFormat() {
  return !GetEffectiveProperties()->UsesDisplayFormatOutsideFocus() || Focused();
}

bool TkvCustomEdit::MouseWheelAllowed(TShiftState Shift) {
  return !FInplace || GetEffectiveProperties()->GetMouseWheelInPlace() || Shift.Contains(ssCtrl);
}

TkvContainerStyleValues TkvCustomEdit::GetHiddenStyleValues() {
  return TkvContainerStyleValues{10, 11, 12, 13, 14, 15};
}

bool TkvCustomEdit::IsChildWindowHandle(HWND Window) { return BelongsToPopupsOf(this, Window); }

// ---- Buttons and keys ----------------------------------------------------------------------

Integer TkvCustomEdit::DefaultButtonIndex() {
  TkvEditButtons* buttons = GetEffectiveProperties()->GetButtons();
  // Counts visible buttons only, so the result suits ButtonClick but is no index into the
  // collection. With a hidden button, a plain one and a default one the answer is 1, not 2. A
  // hidden default button doesn't count, and -1 means there is none.
  Integer visible = 0;
  for (Integer i = 0; i < buttons->GetCount(); ++i) {
    TkvEditButton* button = buttons->GetButton(i);
    if (!button->GetVisible()) continue;
    if (button->GetDefault()) return visible;
    ++visible;
  }
  return -1;
}

void TkvCustomEdit::ClickDefaultButton() {
  Integer index = DefaultButtonIndex();
  if (index >= 0) ButtonClick(index);
}

// Turns the visible index back into the collection's, which is what the handlers receive. With a
// hidden button first, visible index 1 becomes 2. An index with no button behind it fires nothing.
void TkvCustomEdit::ButtonClick(Integer VisibleIndex) {
  TkvEditButtons* buttons = GetEffectiveProperties()->GetButtons();
  Integer collectionIndex = -1;
  for (Integer i = 0, visible = 0; i < buttons->GetCount(); ++i) {
    if (!buttons->GetButton(i)->GetVisible()) continue;
    if (visible++ == VisibleIndex) {
      collectionIndex = i;
      break;
    }
  }
  if (collectionIndex < 0) return;
  TAliveGuard guard(this);
  FProperties->GetOnButtonClick()(this, collectionIndex);
  if (guard.Alive() && FRepositoryItem) FRepositoryItem->GetProperties()->GetOnButtonClick()(this, collectionIndex);
}

bool TkvCustomEdit::IsClickKey(Word Key, TShiftState Shift) {
  return DefaultButtonIndex() >= 0 && ShortCut(Key, Shift) == GetEffectiveProperties()->GetClickKey();
}

bool TkvCustomEdit::IsClearOrClickKey(Word Key, TShiftState Shift) {
  return ShortCut(Key, Shift) == GetEffectiveProperties()->GetClearKey() || IsClickKey(Key, Shift);
}

bool TkvCustomEdit::IsCharAllowed(Char Character) {
  IkvEditDefaultValuesProvider* provider = GetEffectiveProperties()->GetDefaultValuesProvider();
  // A handler that takes the text over may accept what the field itself would not, so with one
  // every character is let through.
  return !provider || provider->IsValidChar(Character) || provider->HasSetTextHandler();
}

bool TkvCustomEdit::CanProcessKey(Word Key, TShiftState Shift) {
  // RequestEdit stands last because it fires OnEditing: keys that change nothing must not start an
  // edit.
  return FDataBinding->IsEditing() || !IsModifyingKey(Key, Shift) || RequestEdit();
}

bool TkvCustomEdit::CheckCharForEdit(Char& Character) {
  // Control characters below 32, such as Backspace with 8, skip the check for valid characters but
  // may still be refused as modifying ones. The cast matters where Char is signed: 200 would read
  // as -56 and pass for a control character.
  if (static_cast<unsigned char>(Character) >= 32 && !IsCharAllowed(Character)) {
    Character = 0;
    MessageBeep(0);
  } else if (!FDataBinding->IsEditing() && IsModifyingChar(Character) && !RequestEdit()) {
    Character = 0;
  }
  return Character != 0;
}

void TkvCustomEdit::FireKeyDownUnhandled(Word& Key, TShiftState Shift) { FOnKeyDownUnhandled(this, Key, Shift); }

// Key set to 0 means consumed, and each stage stops on it. The click key skips the container's
// handling and goes straight to HandleKeyDown. The mark left by an earlier Esc is cleared here, so
// that it covers only the character of that very key.
void TkvCustomEdit::KeyDown(Word& Key, TShiftState Shift) {
  FValueResetting = false;
  TAliveGuard guard(this);
  if (!IsClickKey(Key, Shift)) TkvContainer::KeyDown(Key, Shift);
  if (!guard.Alive() || Key == 0) return;
  HandleKeyDown(Key, Shift);
  if (guard.Alive() && Key != 0 && RefiresKeyDownEvent(Key, Shift)) FireKeyDownUnhandled(Key, Shift);
}

void TkvCustomEdit::HandleKeyDown(Word& Key, TShiftState Shift) {
  if (Key == 0) return;
  TkvCustomEditProperties* properties = GetEffectiveProperties();
  TShortCut shortcut = ShortCut(Key, Shift);
  TAliveGuard guard(this);
  if (properties->GetClearKey() != 0 && shortcut == properties->GetClearKey()) {
    {
      TkvChangeEventsLock lock(this);
      bool keyboard = FKeyboardAction;
      // Makes the clearing count as the user's edit: it needs permission from RequestEdit and is
      // marked as modified. The flag's earlier value is restored afterwards.
      FKeyboardAction = true;
      Variant empty;
      GetEmptyValue(empty);
      try {
        AssignResetValue(empty);
      } catch (...) {
        if (guard.Alive()) FKeyboardAction = keyboard;
        throw;
      }
      // OnEditing, asked for the keyboard's change, may free the editor.
      if (!guard.Alive()) return;
      FKeyboardAction = keyboard;
      // Set after the assignment, which voids the mark. An emptied editor isn't sent through
      // validation.
      FValidated = true;
    }
    Key = 0;
    return;
  }
  if (DefaultButtonIndex() >= 0 && shortcut == properties->GetClickKey()) {
    // The character of this key is already waiting in the queue. It is taken out before the click,
    // or it would be typed into the editor after the button's handler has run.
    MSG pending;
    // The key's character goes to the window with the focus: the inner edit when there is one.
    if (HandleAllocated() && InnerOrSelf()->HandleAllocated())
      PeekMessage(&pending, InnerOrSelf()->GetHandle(), WM_CHAR, WM_CHAR, PM_REMOVE);
    ClickDefaultButton();
    Key = 0;
    return;
  }
  if (!CanProcessKey(Key, Shift)) {
    // The host still hears of a key the editor refused, and then the key is dropped.
    if (guard.Alive()) FireKeyDownUnhandled(Key, Shift);
    Key = 0;
    return;
  }
  if (!guard.Alive()) return;
  switch (Key) {
    case VK_TAB:
      // The inner edit holds the focus of an editor that has one.
      if (HasFocusWithin() && !Shift.Contains(ssAlt) && !Shift.Contains(ssCtrl) && !properties->WantsTabKey()) {
        BeforeTabNavigation(Shift);
        FireKeyDownUnhandled(Key, Shift);
        // The host may have used Tab itself, to move to another cell for instance; the form's tab
        // order is followed only if it left the key alone.
        if (!guard.Alive() || Key == 0) return;
        Key = 0;
        // The tab order holds the inner edit in the editor's place while it has the focus, or the
        // editor's own control that has it (a radio group's checked button).
        TWinControl* current = InnerOrSelf();
        if (TWinControl* focused = FindControl(GetFocus()); focused && focused != this && ContainsControl(focused))
          current = focused;
        if (TCustomForm* form = GetParentForm()) form->SelectNext(current, !Shift.Contains(ssShift), true);
        // The focus may land on the editor's own window; an editor with an inner edit passes it
        // on.
        if (guard.Alive() && HandleAllocated() && GetFocus() == GetHandle() && InnerOrSelf() != this)
          InnerOrSelf()->SetFocus();
      }
      return;
    case VK_RETURN:
      // Without this setting Enter leaves the switch unconsumed, so that the host can still be
      // told of it.
      if (!properties->GetValidateOnEnter()) break;
      // Cleared before validating, because a rejected text leaves by an exception and the key must
      // count as used then too.
      Key = 0;
      {
        TkvChangeEventsLock lock(this);
        if (RunValidation(true) && guard.Alive() && CanPostValue()) CommitEditValue(false);
      }
      return;
    case VK_ESCAPE:
      // With nothing to take back, Esc stays unconsumed and keeps its meaning for the host.
      if (!FUserEdited || !CanResetValue()) break;
      {
        TkvChangeEventsLock lock(this);
        FDataBinding->Reset();
        if (guard.Alive()) SetModifiedFlag(true);
      }
      if (!guard.Alive()) return;
      // The character 27 still follows this key. KeyPress swallows it once, on finding this flag.
      FValueResetting = true;
      Key = 0;
      return;
    default:
      break;
  }
  // The range covers the codes 33 to 40: Page Up, Page Down, End, Home and the four arrows. An
  // editor that doesn't need them itself offers them to its host.
  if (!KeepsNavigationKeys() && Key >= VK_PRIOR && Key <= VK_DOWN) {
    FireKeyDownUnhandled(Key, Shift);
    Key = 0;
  }
}

void TkvCustomEdit::KeyPress(Char& Key) {
  if (Key == 27 && FValueResetting) {
    FValueResetting = false;
    Key = 0;
    return;
  }
  TAliveGuard guard(this);
  TkvContainer::KeyPress(Key);
  if (guard.Alive() && Key != 0) HandleKeyPress(Key);
}

void TkvCustomEdit::HandleKeyPress(Char& Character) { CheckCharForEdit(Character); }

void TkvCustomEdit::KeyUp(Word& Key, TShiftState Shift) {
  TAliveGuard guard(this);
  TkvContainer::KeyUp(Key, Shift);
  if (guard.Alive() && Key != 0) HandleKeyUp(Key, Shift);
}

void TkvCustomEdit::CMDialogChar(TMessage& Message) {
  TkvEditButtons* buttons = GetEffectiveProperties()->GetButtons();
  for (Integer i = 0, visible = 0; i < buttons->GetCount(); ++i) {
    TkvEditButton* button = buttons->GetButton(i);
    if (!button->GetVisible()) continue;
    if (button->GetEnabled() && IsAccel(static_cast<Word>(Message.WParam), button->GetCaption())) {
      ButtonClick(visible);
      Message.Result = 1;
      return;
    }
    // A disabled button is counted although it doesn't answer its accelerator, because ButtonClick
    // leaves out only the hidden ones.
    ++visible;
  }
  // Handed on to the children: the controls inside a group box have their accelerators too.
  InheritedMessage(Message);
}

void TkvCustomEdit::WMCopy(TMessage&) { ClipboardCopy(); }

void TkvCustomEdit::WMCut(TMessage&) {
  bool keyboard = FKeyboardAction;
  // What the clipboard does here is the user's doing, so a change goes through RequestEdit and is
  // marked as an edit. On a read-only editor cutting turns into copying, which needs no
  // permission.
  FKeyboardAction = true;
  TAliveGuard guard(this);
  try {
    if (IsEffectivelyReadOnly())
      ClipboardCopy();
    else
      ClipboardCut();
  } catch (...) {
    if (guard.Alive()) FKeyboardAction = keyboard;
    throw;
  }
  if (guard.Alive()) FKeyboardAction = keyboard;
}

void TkvCustomEdit::WMPaste(TMessage&) {
  // Pasting has no harmless half as cutting has, so a read-only editor ignores it.
  if (IsEffectivelyReadOnly()) return;
  bool keyboard = FKeyboardAction;
  FKeyboardAction = true;
  TAliveGuard guard(this);
  try {
    ClipboardPaste();
  } catch (...) {
    if (guard.Alive()) FKeyboardAction = keyboard;
    throw;
  }
  if (guard.Alive()) FKeyboardAction = keyboard;
}

void TkvCustomEdit::DefaultHandler(TMessage& Message) {
  // The default window procedure passes this message on to the parent, which for an in-place
  // editor is its host.
  if (Message.Msg == WM_CONTEXTMENU && FInplace) return;
  TkvContainer::DefaultHandler(Message);
}

void TkvCustomEdit::GetTabOrderList(std::vector<TWinControl*>& List) {
  TkvContainer::GetTabOrderList(List);
  // The inner edit takes the focus through its editor: Tab moves past both. While it has the
  // focus it stands in the editor's place, so that Tab finds where to go on from.
  const bool standsIn = std::find(List.begin(), List.end(), static_cast<TWinControl*>(this)) == List.end();
  if (TWinControl* inner = GetInnerControl(); inner && !standsIn) std::erase(List, inner);
  // A visible in-place editor takes its host's place in the tab order, so the host itself must not
  // be a stop as well.
  if (FInplace && GetVisible()) std::erase(List, GetParent());
}

// ---- Focus ---------------------------------------------------------------------------------

bool TkvCustomEdit::HasFocusWithin() {
  if (Focused()) return true;
  TCustomForm* form = GetParentForm();
  // The form's active control counts even when its window doesn't hold the system focus at the
  // moment.
  return form && (form->GetActiveControl() == this || form->GetActiveControl() == InnerOrSelf());
}

void TkvCustomEdit::DoEnter() {
  if (IsBeingDestroyed()) return;
  // When the focus returns because of a validation error, the edit goes on. HandleEnter would note
  // a new previous value and forget that the text is the user's.
  if (!FValidationErrorProcessing) HandleEnter();
  RefreshView();
}

// Starts a new edit. The display is brought up to date first, and then the value Esc returns to is
// noted. The modified flags are kept across the refresh, but the user's mark is cleared, as
// nothing has been typed yet.
void TkvCustomEdit::HandleEnter() {
  PushModifiedState();
  TAliveGuard guard(this);
  TkvContainer::DoEnter();
  if (!guard.Alive()) return;
  if (RefreshesDisplayOnFocusChange()) FDataBinding->UpdateDisplayValue();
  if (GetEffectiveProperties()->RestoresValueOnEscape()) GetEditValue(FPreviousEditValue);
  if (RefreshesDisplayOnFocusChange()) UpdateDisplayFromEditValue();
  PopModifiedState();
  FUserEdited = false;
}

// Validates, posts and refreshes before the container's exit handling runs. A rejected text leaves
// by an exception with the modified flags put back, so that the edit can go on. The keyboard flag
// is off meanwhile, since leaving is no keystroke.
void TkvCustomEdit::DoExit() {
  bool keyboard = FKeyboardAction;
  FKeyboardAction = false;
  TAliveGuard guard(this);
  auto restore = [&] {
    if (guard.Alive()) FKeyboardAction = keyboard;
  };
  if (IsBeingDestroyed() || FValidationErrorProcessing) return restore();
  PushModifiedState();
  try {
    bool valid;
    {
      // The block bounds the lock: change events are held until validation and commit are both
      // through, and the display is refreshed after that.
      TkvChangeEventsLock lock(this);
      valid = RunValidation(true);
      if (valid && guard.Alive() && !FInplace && CanPostValue()) CommitEditValue(false);
    }
    if (!guard.Alive()) return;
    if (RefreshesDisplayOnFocusChange()) FDataBinding->UpdateDisplayValue();
    RefreshDisplayText();
    RefreshView();
  } catch (...) {
    if (guard.Alive()) {
      PopModifiedState();
      restore();
    }
    throw;
  }
  PopModifiedState();
  try {
    TkvContainer::DoExit();
  } catch (...) {
    if (guard.Alive()) {
      // The value has been dealt with by now, so the user's mark goes even when the container's
      // exit handler throws.
      MarkModifiedByUser(false);
      restore();
    }
    throw;
  }
  if (!guard.Alive()) return;
  MarkModifiedByUser(false);
  restore();
}

void TkvCustomEdit::FireFocusChanged() {
  if (IsBeingDestroyed() || FValidationErrorProcessing) return;
  // An editor in an inactive application counts as unfocused. Comparing with FFocused makes each
  // real change count once, however often this is called.
  bool focused = Focused() && Application()->GetActive();
  if (focused == FFocused) return;
  FFocused = focused;
  TAliveGuard guard(this);
  TkvContainer::FireFocusChanged();
  if (guard.Alive()) HandleFocusChanged();
}

void TkvCustomEdit::HandleFocusChanged() {
  RefreshDisplayText();
  TCustomForm* form = GetParentForm();
  // A modal form that hides with a result such as mrOk takes its values, so the text is still
  // validated; after mrCancel the edit is given up and left unchecked.
  bool closing = form && !form->GetVisible() && form->GetFormState().Contains(fsModal) &&
                 form->GetModalResult() != mrNone && form->GetModalResult() != mrCancel;
  // The focus has moved to another control in the same top-level window, not to another window or
  // application.
  bool alone = !FFocused && HandleAllocated() && form && GetFocus() &&
               TopLevelAncestorWindow(GetFocus()) == TopLevelAncestorWindow(GetHandle());
  // No exception from a focus notification: a rejected value is only written back into the editor.
  if (closing || alone) RunValidation(false);
}

// ---- Unit routines -------------------------------------------------------------------------

TShiftState MouseButtonShiftBit(TMouseButton Button) {
  switch (Button) {
    case mbLeft:
      return TShiftState{ssLeft};
    case mbRight:
      return TShiftState{ssRight};
    default:
      return TShiftState{ssMiddle};
  }
}

// Unlike MouseButtonShiftBit, which treats other buttons as the middle one, an unknown code gives
// the empty set here.
TShiftState ButtonCodeShiftBit(Integer Code) {
  switch (Code) {
    case 1:
      return TShiftState{ssLeft};
    case 2:
      return TShiftState{ssRight};
    case 3:
      return TShiftState{ssMiddle};
    default:
      return TShiftState{};
  }
}

// Each side grows on its own: 10 by 4 enlarged with 6 by 9 gives 10 by 9, a size that neither had.
void EnlargeSize(TSize& Size, const TSize& Other) {
  Size.cx = std::max(Size.cx, Other.cx);
  Size.cy = std::max(Size.cy, Other.cy);
}

// Numbers compare across their types, so an integer 1 equals a floating-point 1. Otherwise the
// types must match: the string 1 differs from the number 1, and replacing one with the other
// counts as a change.
bool EditValuesEqual(const Variant& A, const Variant& B) {
  bool comparable = (VarIsNumericOrBcd(A) && VarIsNumericOrBcd(B)) || A.VType() == B.VType();
  return comparable && VarEqualsLoose(A, B);
}

// Stricter than EditValuesEqual: an integer 1 and a floating-point 1 differ here because their
// types do.
bool VarSameTypeAndValue(const Variant& A, const Variant& B) {
  return A.VType() == B.VType() && VarEqualsLoose(A, B);
}

// An in-place editor follows its style. Any other is judged by its first button, and without a
// view info or buttons it counts as standard.
TkvLookAndFeelKind EditLookAndFeelKind(TkvCustomEdit* Edit) {
  if (Edit->IsInplace()) return Edit->GetEditStyle()->GetLookAndFeel()->GetKind();
  TkvCustomEditViewInfo* info = Edit->GetEditViewInfo();
  if (!info || info->ButtonCount() == 0) return lfStandard;
  return KindOfButtonStyle(info->Buttons[0]->ButtonStyle);
}

// Sent, not posted, so the key has been handled when this returns. An editor without a window is
// skipped rather than given one.
void SendKeyDownToEdit(TkvCustomEdit* Edit, Word Key) {
  if (Edit->HandleAllocated()) SendMessage(Edit->GetHandle(), WM_KEYDOWN, Key, 0);
}

// The cast through unsigned char keeps a character above 127 in the range 0 to 255 where Char is
// signed; otherwise the sign would spread through the whole WPARAM.
void SendCharToEdit(TkvCustomEdit* Edit, Char Character) {
  if (Edit->HandleAllocated())
    SendMessage(Edit->GetHandle(), WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(Character)), 0);
}

// Character 0 counts as blank here, while the vertical tab, 11, doesn't, so this isn't the same
// set as the C library's isspace.
bool IsBlankChar(Char Character) {
  switch (Character) {
    case 0:
    case 9:
    case 10:
    case 12:
    case 13:
    case ' ':
      return true;
    default:
      return false;
  }
}

bool ReadEditThemeFlag() { return false; }

bool RegionIsEmpty(TkvRegion* Region) { return Region->IsEmpty(); }

// The union ends up in Region itself; Other is only the second operand.
void AddRegionTo(TkvRegion* Region, TkvRegion* Other) { Region->CombineWith(Other, roAdd, false); }
