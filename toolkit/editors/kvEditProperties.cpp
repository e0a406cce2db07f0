// The alignment of an editor's content, the default-values provider, the Properties of an
// editor kind and the registry of Properties classes.

#include <algorithm>

#include "rtl/TypInfo.h"
#include "toolkit/editors/kvEdit.h"
#include "toolkit/editors/kvVariants.h"

namespace {

// Null until kvEditPropertiesStart and again after kvEditPropertiesEnd, so its users test it
// first. It refers to the Properties objects without owning them.
std::vector<TkvCustomEditProperties*>* GLiveProperties = nullptr;
TkvRegisteredClasses* GPropertiesRegistry = nullptr;

}  // namespace

// ---- Alignment -----------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TkvEditAlignment, PROPERTY(Horz).Stored<&TkvEditAlignment::IsHorzStored>(),
                            PROPERTY(Vert).Stored<&TkvEditAlignment::IsVertStored>())

void TkvEditAlignment::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvEditAlignment*>(Source);
  if (!source) return TPersistent::Assign(Source);
  FVert = source->FVert;
  FHorz = source->FHorz;
  FIsHorzAssigned = source->FIsHorzAssigned;
  // Reported even when the copied values equal the old ones, unlike in the setters. GetAlignment
  // detaches the handler before it assigns for this reason.
  Changed();
}

// Only the assigned mark of Horz goes. FHorz keeps its last value and Vert is left alone, so
// IsVertStored answers as before.
void TkvEditAlignment::Reset() {
  FIsHorzAssigned = false;
  Changed();
}

void TkvEditAlignment::SetHorz(TAlignment Value) {
  // An unassigned Horz goes through even when the value matches. On a new alignment FHorz is
  // already taLeftJustify, yet SetHorz(taLeftJustify) makes it the alignment's own and reports a
  // change.
  if (FIsHorzAssigned && FHorz == Value) return;
  FHorz = Value;
  FIsHorzAssigned = true;
  Changed();
}

void TkvEditAlignment::SetVert(TkvEditVertAlignment Value) {
  if (FVert == Value) return;
  FVert = Value;
  Changed();
}

// The event is called without a test, though GetAlignment empties it for a while and
// FInnerAlignment is never given one. The class relies on an empty event being callable.
void TkvEditAlignment::Changed() { FOnChanged(this); }

// ---- Default-values provider ---------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvCustomEditDefaultValuesProvider)

TkvCustomEditDefaultValuesProvider::~TkvCustomEditDefaultValuesProvider() { NotifyUsers(); }

// The provider keeps no list of its users. It finds them by scanning the live Properties for those
// that refer to it, and the destructor runs this so that none of them keeps a dangling pointer.
void TkvCustomEditDefaultValuesProvider::NotifyUsers() {
  if (!GLiveProperties) return;
  IkvEditDefaultValuesProvider* self = this;
  // A user may drop more than its own reference: walk a copy.
  std::vector<TkvCustomEditProperties*> users = *GLiveProperties;
  for (TkvCustomEditProperties* properties : users)
    if (properties->GetDefaultValuesProvider() == self) properties->DefaultValuesProviderDestroyed();
}

// ---- Assigned values -----------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TkvCustomEditPropertiesValues, PROPERTY(ReadOnly).Stored(false))

TkvCustomEditProperties* TkvCustomEditPropertiesValues::GetOwnerProperties() {
  // Null when there is no owner or it is of another class. The lock, unlock and notify helpers
  // then do nothing, so the marks can also be used on their own.
  return dynamic_cast<TkvCustomEditProperties*>(FOwner);
}

void TkvCustomEditPropertiesValues::LockOwner() {
  if (TkvCustomEditProperties* owner = GetOwnerProperties()) owner->LockChanges();
}

void TkvCustomEditPropertiesValues::UnlockOwner() {
  if (TkvCustomEditProperties* owner = GetOwnerProperties()) owner->UnlockChanges(true);
}

void TkvCustomEditPropertiesValues::NotifyOwner() {
  if (TkvCustomEditProperties* owner = GetOwnerProperties()) owner->NotifyChanged();
}

bool TkvCustomEditPropertiesValues::OwnerPublishes(const String& Name) {
  // The owner's runtime class is asked, so a property counts as soon as the actual descendant
  // publishes it.
  return FOwner && IsPublishedProp(FOwner->ClassType(), Name);
}

bool TkvCustomEditPropertiesValues::IsMaxValueStored() {
  TkvCustomEditProperties* owner = GetOwnerProperties();
  // The mark needs storing only when the value is 0 and so cannot speak for itself. A MaxValue
  // assigned as 10 gives false here, one assigned as 0 gives true, provided the owner publishes
  // the property.
  return FMaxValue && owner && owner->GetMaxValue() == 0 && OwnerPublishes("MaxValue");
}

bool TkvCustomEditPropertiesValues::IsMinValueStored() {
  TkvCustomEditProperties* owner = GetOwnerProperties();
  return FMinValue && owner && owner->GetMinValue() == 0 && OwnerPublishes("MinValue");
}

void TkvCustomEditPropertiesValues::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvCustomEditPropertiesValues*>(Source);
  if (!source) return TPersistent::Assign(Source);
  // Up to three marks may change below, and each setter notifies the owner. Under the lock these
  // become one report at UnlockOwner, or none if no mark changed.
  LockOwner();
  SetMaxValue(source->FMaxValue);
  SetMinValue(source->FMinValue);
  SetReadOnly(source->FReadOnly);
  UnlockOwner();
}

void TkvCustomEditPropertiesValues::ClearAssigned() {
  LockOwner();
  SetMaxValue(false);
  SetMinValue(false);
  SetReadOnly(false);
  UnlockOwner();
}

// Only the mark changes here. The number itself stays in the owner's FMaxValue, which the owner's
// getter ignores while the mark is false.
void TkvCustomEditPropertiesValues::SetMaxValue(bool Value) {
  if (FMaxValue == Value) return;
  FMaxValue = Value;
  NotifyOwner();
}

void TkvCustomEditPropertiesValues::SetMinValue(bool Value) {
  if (FMinValue == Value) return;
  FMinValue = Value;
  NotifyOwner();
}

void TkvCustomEditPropertiesValues::SetReadOnly(bool Value) {
  if (FReadOnly == Value) return;
  FReadOnly = Value;
  NotifyOwner();
}

// ---- Properties ----------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvCustomEditProperties)

TkvCustomEditProperties::TkvCustomEditProperties(TPersistent* AOwner)
    : TkvInterfacedPersistent(AOwner), FOwner(AOwner) {
  FFreeNotificator = std::make_unique<TkvFreeNotificator>(nullptr);
  FFreeNotificator->SetOnFreeNotification(MakeEvent<&TkvCustomEditProperties::FreeNotified>(this));
  // Two alignments work together: FInnerAlignment holds what is really set, while FAlignment is
  // the view handed to callers, with defaults filled in. Only the view has a handler, which
  // carries a caller's edits back to the inner one.
  FAlignment = std::make_unique<TkvEditAlignment>(this);
  FAlignment->SetOnChanged(MakeEvent<&TkvCustomEditProperties::AlignmentChanged>(this));
  FInnerAlignment = std::make_unique<TkvEditAlignment>(this);
  FUseLeftAlignmentOnEditing = DefaultUseLeftAlignmentOnEditing();
  if (GLiveProperties) GLiveProperties->push_back(this);
}

TkvCustomEditProperties::~TkvCustomEditProperties() {
  // Leaving the list first keeps a provider's NotifyUsers, which walks it, from reaching an object
  // that is half torn down.
  if (GLiveProperties) std::erase(*GLiveProperties, this);
  ClearEditorPropertiesSlots(this);
  FDefaultValuesProvider = nullptr;
  FButtons.reset();
  FInnerAlignment.reset();
  FAssignedValues.reset();
  FAlignment.reset();
  FFreeNotificator.reset();
}

void TkvCustomEditProperties::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvCustomEditProperties*>(Source);
  if (!source) return TkvInterfacedPersistent::Assign(Source);
  // The setters below take nested locks of their own, and only the last UnlockChanges lets a
  // notification out.
  LockChanges();
  SetAutoSelect(source->FAutoSelect);
  SetBeepOnError(source->FBeepOnError);
  GetButtons()->Assign(source->GetButtons());
  SetButtonsLayout(source->FButtonsLayout);
  SetClearKey(source->FClearKey);
  SetClickKey(source->FClickKey);
  SetUseLeftAlignmentOnEditing(source->FUseLeftAlignmentOnEditing);
  // The source's data defaults come along (a filter row reads its field's); an editor that owns
  // these Properties attaches its own provider again where it needs it.
  FDefaultValuesProvider = source->FDefaultValuesProvider;
  // The alignment as the source shows it (an unassigned Horz at the source's default), through
  // the setter, so that a new alignment alone is a change the owner hears of.
  SetAlignment(source->GetAlignment());
  // A value the source does not hold as its own stays unassigned here too; the setters assign
  // the others again.
  TkvCustomEditPropertiesValues* sourceValues = source->GetAssignedValues();
  TkvCustomEditPropertiesValues* values = GetAssignedValues();
  // Clearing the mark first also keeps SetMaxValue from returning early on an equal value. If the
  // source holds 5 of its own, the mark goes false and then true again with 5; if it holds none,
  // the mark stays false.
  values->SetMaxValue(false);
  if (sourceValues->GetMaxValue()) SetMaxValue(source->FMaxValue);
  values->SetMinValue(false);
  if (sourceValues->GetMinValue()) SetMinValue(source->FMinValue);
  values->SetReadOnly(false);
  if (sourceValues->GetReadOnly()) SetReadOnly(source->FReadOnly);
  SetImmediatePost(source->FImmediatePost);
  SetTransparent(source->FTransparent);
  SetMouseWheelInPlace(source->FMouseWheelInPlace);
  SetValidateOnEnter(source->FValidateOnEnter);
  // The events are copied directly, without a change report. FOnPropertiesChanged is not among
  // them, since it belongs to whoever listens to this object and not to the settings.
  FOnButtonClick = source->FOnButtonClick;
  FOnChange = source->FOnChange;
  FOnEditValueChanged = source->FOnEditValueChanged;
  FOnValidate = source->FOnValidate;
  FOnPopupClosed = source->FOnPopupClosed;
  UnlockChanges(true);
}

void TkvCustomEditProperties::AlignmentChanged(TObject*) {
  // The assigned mark is copied along with Horz. If a caller changes only Vert while a default
  // Horz is on show, that Horz reaches the inner alignment still unassigned, and the next
  // GetAlignment looks up the default again.
  FInnerAlignment->Assign(FAlignment.get());
  NotifyChanged();
}

void TkvCustomEditProperties::SetAlignment(TkvEditAlignment* Value) {
  FInnerAlignment->Assign(Value);
  NotifyChanged();
}

void TkvCustomEditProperties::ButtonsChanged(TObject*) { NotifyChanged(); }

TkvCustomEditPropertiesValuesClass TkvCustomEditProperties::GetAssignedValuesClass() {
  return TkvCustomEditPropertiesValues::ClassInfo();
}

TAlignment TkvCustomEditProperties::DefaultHorzAlignment() {
  if (FDefaultValuesProvider) return FDefaultValuesProvider->ProvidedAlignment();
  // When called from GetAlignment, the view has just been filled from FInnerAlignment, so without
  // a provider the inner Horz stands.
  return FAlignment->GetHorz();
}

double TkvCustomEditProperties::GetMaxValue() {
  // The mark decides, not the number: an own maximum of 0 wins over a provider's 100. With neither
  // mark nor provider the result is 0.
  if (GetAssignedValues()->GetMaxValue()) return FMaxValue;
  return FDefaultValuesProvider ? FDefaultValuesProvider->ProvidedMaxValue() : 0;
}

double TkvCustomEditProperties::GetMinValue() {
  if (GetAssignedValues()->GetMinValue()) return FMinValue;
  return FDefaultValuesProvider ? FDefaultValuesProvider->ProvidedMinValue() : 0;
}

String TkvCustomEditProperties::DefaultValidationErrorText(Integer) { return ResourceStringText(skvEditInvalidInput); }

bool TkvCustomEditProperties::HasDefaultDisplayFormat(bool EditorFocused) {
  Byte options = GetDisplayFormatOptions();
  // Bit 1 of the options turns the provider's format on, and bit 2 refuses currency formats.
  // Options 1 asks IsDisplayFormatDefined(true), 3 asks it with false, and 0 or 2 ends here.
  if (EditorFocused || !(options & 1) || !FDefaultValuesProvider) return false;
  return FDefaultValuesProvider->IsDisplayFormatDefined(!(options & 2));
}

TkvEditButtonsClass TkvCustomEditProperties::GetButtonsClass() { return TkvEditButtons::ClassInfo(); }

TkvCustomEditStyleClass TkvCustomEditProperties::GetStyleClass() { return TkvEditStyle::ClassInfo(); }

TClass TkvCustomEditProperties::GetEditorClass() { return TkvCustomEdit::ClassInfo(); }

bool TkvCustomEditProperties::OwnerIsDestroying() {
  auto* component = dynamic_cast<TComponent*>(FOwner);
  // Only the direct owner is looked at, and one that is not a component never counts as being
  // destroyed.
  return component && component->GetComponentState().Contains(csDestroying);
}

void TkvCustomEditProperties::NotifyChanged() {
  if (IsChangeLocked() || OwnerIsDestroying()) {
    // The change is remembered, not sent. UnlockChanges reads this flag when the outermost lock
    // ends.
    FChangedWhileLocked = true;
    return;
  }
  if (!FOnPropertiesChanged) return;
  // A count and not a flag, because the handler may change a setting and come back here.
  // IsNotifyingChange then stays true until the outer call ends, and the catch keeps the count
  // right when a handler throws.
  ++FNotifyingCount;
  try {
    FOnPropertiesChanged(this);
  } catch (...) {
    --FNotifyingCount;
    throw;
  }
  --FNotifyingCount;
}

bool TkvCustomEditProperties::DisplayValuesEqual(const Variant& A, const Variant& B) {
  // The comparison is made on what would be shown without focus, so two different edit values are
  // equal when the kind's MakeDisplayValue gives them the same display value.
  Variant a, b;
  MakeDisplayValue(A, a, false);
  MakeDisplayValue(B, b, false);
  return VariantsEqual(a, b);
}

TkvCustomEditProperties* TkvCustomEditProperties::NewOfSameClass() {
  // Created through the runtime class, so a descendant yields its own kind. The new object has no
  // owner.
  return static_cast<TkvCustomEditProperties*>(ClassType()->Create(nullptr));
}

String TkvCustomEditProperties::EditValueToDisplayText(const Variant&, bool) { return String(); }

Integer TkvCustomEditProperties::GetSupportedFeatures() { return GetButtons()->GetCount() > 0 ? 32 : 0; }

void TkvCustomEditProperties::MakeDisplayValue(const Variant& EditValue, Variant& DisplayValue, bool) {
  DisplayValue = EditValue;
}

void TkvCustomEditProperties::RestoreDefaults() {
  FInnerAlignment->Reset();
  LockChanges();
  GetAssignedValues()->ClearAssigned();
  UnlockChanges(true);
}

void TkvCustomEditProperties::LockChanges() {
  // Only the outermost lock clears the flag. A nested one, such as SetMaxValue inside Assign, must
  // not wipe out a change already recorded.
  if (FUpdateCount == 0) FChangedWhileLocked = false;
  ++FUpdateCount;
}

void TkvCustomEditProperties::UnlockChanges(bool Notify) {
  // A surplus unlock is ignored, so the count cannot go below 0 and spoil later locks.
  if (FUpdateCount < 1) return;
  // The count drops before NotifyChanged runs, which would otherwise see the lock and only set the
  // flag again. With counts 2, 1, 0 the report comes at 0.
  if (--FUpdateCount == 0 && Notify && FChangedWhileLocked) NotifyChanged();
}

void TkvCustomEditProperties::AttachDefaultValuesProvider(IkvEditDefaultValuesProvider* Provider) {
  // A plain pointer is kept, with no ownership. It is cleared when the provider goes, through
  // DefaultValuesProviderDestroyed.
  FDefaultValuesProvider = Provider;
  // Only an editor's own Properties show the provider's defaults at once.
  if (dynamic_cast<TkvCustomEdit*>(FOwner)) NotifyChanged();
}

bool TkvCustomEditProperties::CanModify() {
  // An own ReadOnly of false overrides the data: even with a read-only provider the answer is
  // true, and the provider is not asked.
  if (GetAssignedValues()->GetReadOnly() && !FReadOnly) return true;
  if (GetReadOnly()) return false;
  if (!FDefaultValuesProvider) return true;
  return FDefaultValuesProvider->ProvidedCanModify() && FDefaultValuesProvider->CanEnterEditMode();
}

bool TkvCustomEditProperties::UsesProviderDisplayFormat() {
  Byte options = GetDisplayFormatOptions();
  return (options & 1) && GetValueFormatKind(true) == 0 && GetValueFormatKind(false) == 1 && FDefaultValuesProvider &&
         FDefaultValuesProvider->IsDisplayFormatDefined(!(options & 2));
}

TkvEditAlignment* TkvCustomEditProperties::GetAlignment() {
  // Assign always fires the event. With the handler attached, each read would run AlignmentChanged
  // and report a change to the owner.
  FAlignment->SetOnChanged(TNotifyEvent());
  FAlignment->Assign(FInnerAlignment.get());
  bool assigned = FInnerAlignment->IsHorzStored() || FInnerAlignment->IsVertStored();
  // Every view computation reads the alignment: the owner, a walk of casts, is looked up only
  // when an alignment of its own is there to keep.
  auto ownerWriting = [this] {
    TComponent* owner = OwningComponentOf(this);
    return owner && owner->GetComponentState().Contains(csWriting);
  };
  // An unassigned Horz is shown at its default, except while the owning component is being written
  // and some alignment is set. With only Vert set to taVCenter, the writer then sees the inner
  // Horz and not the provider's.
  if (!FInnerAlignment->IsHorzStored() && !(assigned && ownerWriting())) {
    FAlignment->ShowDefaultHorz(DefaultHorzAlignment());
  }
  // Attached again so that edits made through the returned pointer reach FInnerAlignment. The same
  // object is refilled on each call, so callers should not keep it as a snapshot.
  FAlignment->SetOnChanged(MakeEvent<&TkvCustomEditProperties::AlignmentChanged>(this));
  return FAlignment.get();
}

void TkvCustomEditProperties::SetAutoSelect(bool Value) { Store(FAutoSelect, Value); }
void TkvCustomEditProperties::SetBeepOnError(bool Value) { Store(FBeepOnError, Value); }
void TkvCustomEditProperties::SetButtons(TkvEditButtons* Value) { GetButtons()->Assign(Value); }

void TkvCustomEditProperties::AfterConstruction() {
  TkvInterfacedPersistent::AfterConstruction();
  // The constructor could ask only this class for the default; the kind answers now.
  FUseLeftAlignmentOnEditing = DefaultUseLeftAlignmentOnEditing();
  LockChanges();
  if (FButtons && GetButtonsClass() != FButtons->ClassType()) {
    // Moving the old collection out leaves FButtons null, so GetButtons builds a new one, now
    // through the full object's GetButtonsClass. The old one lives until its contents are copied.
    std::unique_ptr<TkvEditButtons> old = std::move(FButtons);
    old->SetOnChange({});
    GetButtons()->Assign(old.get());
  }
  if (FAssignedValues && GetAssignedValuesClass() != FAssignedValues->ClassType()) {
    std::unique_ptr<TkvCustomEditPropertiesValues> old = std::move(FAssignedValues);
    GetAssignedValues()->Assign(old.get());
  }
  // Passing false drops the changes recorded above, since rebuilding the parts during construction
  // is no change of settings.
  UnlockChanges(false);
}

TkvEditButtons* TkvCustomEditProperties::GetButtons() {
  if (!FButtons) {
    FButtons.reset(GetButtonsClass().Create(new TkvEditButtonsArgs(this, TkvEditButtons::ButtonClass())));
    FButtons->SetOnChange(MakeEvent<&TkvCustomEditProperties::ButtonsChanged>(this));
  }
  return FButtons.get();
}

TkvCustomEditPropertiesValues* TkvCustomEditProperties::GetAssignedValues() {
  if (!FAssignedValues) FAssignedValues.reset(GetAssignedValuesClass().Create(this));
  return FAssignedValues.get();
}
void TkvCustomEditProperties::SetButtonsLayout(Byte Value) { Store(FButtonsLayout, Value); }
void TkvCustomEditProperties::SetClearKey(TShortCut Value) { Store(FClearKey, Value); }
void TkvCustomEditProperties::SetClickKey(TShortCut Value) { Store(FClickKey, Value); }
void TkvCustomEditProperties::SetImmediatePost(bool Value) { Store(FImmediatePost, Value); }
void TkvCustomEditProperties::SetTransparent(bool Value) { Store(FTransparent, Value); }
void TkvCustomEditProperties::SetUseLeftAlignmentOnEditing(bool Value) { Store(FUseLeftAlignmentOnEditing, Value); }
void TkvCustomEditProperties::SetMouseWheelInPlace(bool Value) { Store(FMouseWheelInPlace, Value); }
void TkvCustomEditProperties::SetValidateOnEnter(bool Value) { Store(FValidateOnEnter, Value); }

void TkvCustomEditProperties::SetMaxValue(double Value) {
  // Equal numbers are skipped only if the value is already its own. Setting 0 on fresh Properties
  // goes on and makes 0 an assigned maximum.
  if (GetAssignedValues()->GetMaxValue() && FMaxValue == Value) return;
  LockChanges();
  FMaxValue = Value;
  GetAssignedValues()->SetMaxValue(true);
  // Needed when the mark was already set: going from 10 to 20 changes no mark, so the line above
  // reports nothing. When both report, the lock merges them into one.
  NotifyChanged();
  UnlockChanges(true);
}

void TkvCustomEditProperties::SetMinValue(double Value) {
  if (GetAssignedValues()->GetMinValue() && FMinValue == Value) return;
  LockChanges();
  FMinValue = Value;
  GetAssignedValues()->SetMinValue(true);
  NotifyChanged();
  UnlockChanges(true);
}

bool TkvCustomEditProperties::GetReadOnly() {
  // An own false hides a provider's true, which is how an editor can be made writable over
  // read-only data.
  if (GetAssignedValues()->GetReadOnly()) return FReadOnly;
  return FDefaultValuesProvider && FDefaultValuesProvider->ProvidedReadOnly();
}

void TkvCustomEditProperties::SetReadOnly(bool Value) {
  if (GetAssignedValues()->GetReadOnly() && FReadOnly == Value) return;
  LockChanges();
  FReadOnly = Value;
  GetAssignedValues()->SetReadOnly(true);
  NotifyChanged();
  UnlockChanges(true);
}

TComponent* OwningComponentOf(TPersistent* Persistent) {
  while (Persistent) {
    if (auto* component = dynamic_cast<TComponent*>(Persistent)) return component;
    Persistent = Persistent->GetOwner();
  }
  return nullptr;
}

// ---- Registry and live list ----------------------------------------------------------------

TkvRegisteredClasses* EditPropertiesRegistry() {
  // Made on first request, so classes can be registered before kvEditPropertiesStart has run.
  if (!GPropertiesRegistry) {
    GPropertiesRegistry = new TkvRegisteredClasses(false);
    GPropertiesRegistry->SetSortedFlag(true);
  }
  return GPropertiesRegistry;
}

const std::vector<TkvCustomEditProperties*>& LivePropertiesList() {
  // Gives callers a valid empty list to refer to while no live list exists.
  static const std::vector<TkvCustomEditProperties*> none;
  // This is the live list itself, which changes as Properties are made or destroyed. A caller
  // whose loop may cause either should walk a copy, as NotifyUsers does.
  return GLiveProperties ? *GLiveProperties : none;
}

// Must run before the first Properties object is made, since the constructor records an object
// only when the list exists.
void kvEditPropertiesStart() { GLiveProperties = new std::vector<TkvCustomEditProperties*>(); }

void kvEditPropertiesEnd() {
  delete GPropertiesRegistry;
  GPropertiesRegistry = nullptr;
  delete GLiveProperties;
  // Properties may outlive this call. Their destructors test the pointer, so it must be null once
  // the list is deleted.
  GLiveProperties = nullptr;
}
