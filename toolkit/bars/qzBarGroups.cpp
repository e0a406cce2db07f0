// Item groups: items and nested groups switched on and off together.

#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarQuickControl.h"
#include "toolkit/bars/qzBarStrs.h"

// Keeps a list of bar components and passes a group's Enabled and Visible values on to them,
// nested groups included. Members are streamed by name: during loading ReadItems only stores the
// names, and Loaded later looks them up through the owner and adds them. Until then the counting
// and naming methods can answer from the stored names, which lets ItemsStored compare a group with
// its ancestor. Add keeps the nesting free of cycles, which the recursion in Contains relies on.
TAVREN_CLASS_IMPL_PUBLISHED(TqzBarGroup,
    PROPERTY(Enabled).Default(true),
    PROPERTY(Visible).Default(ivAlways))

TqzBarGroup::TqzBarGroup(TComponent* AOwner) : TqzBarComponent(AOwner), FItems(std::make_unique<TqzBarComponentList>()) {}

TqzBarGroup::~TqzBarGroup() = default;

// Answers from the names read so far while the group loads as an ancestor, because the member list
// is not filled until Loaded.
Integer TqzBarGroup::Count() const {
  if (IsLoadingAsAncestor(const_cast<TqzBarGroup*>(this)) && FLoadedNames)
    return static_cast<Integer>(FLoadedNames->size());
  return FItems->GetCount();
}

// In the loading case the result can be null even for an index below Count: there may be no
// manager or owner, or no bar component of that name yet.
TqzBarComponent* TqzBarGroup::ItemAt(Integer Index) const {
  if (IsLoadingAsAncestor(const_cast<TqzBarGroup*>(this)) && FLoadedNames) {
    TComponent* owner = BarManager() ? BarManager()->GetOwner() : nullptr;
    return owner ? dynamic_cast<TqzBarComponent*>(owner->FindComponent((*FLoadedNames)[Index])) : nullptr;
  }
  return FItems->GetComponent(Index);
}

// Unlike ItemAt, this needs no existing component while names are pending.
String TqzBarGroup::ItemName(Integer Index) const {
  if (IsLoadingAsAncestor(const_cast<TqzBarGroup*>(this)) && FLoadedNames) return (*FLoadedNames)[Index];
  return FItems->GetComponent(Index)->GetName();
}

// Searches depth first and counts a group as containing itself, so Add also refuses to put a group
// into itself.
bool TqzBarGroup::Contains(TqzBarGroup* AGroup) const {
  if (AGroup == this) return true;
  for (Integer i = 0; i < FItems->GetCount(); ++i) {
    auto* member = dynamic_cast<TqzBarGroup*>(FItems->GetComponent(i));
    if (member && member->Contains(AGroup)) return true;
  }
  return false;
}

// Null and components already in the list are ignored silently.
void TqzBarGroup::Add(TqzBarComponent* AComponent) {
  if (!AComponent || FItems->IndexOf(AComponent) >= 0) return;
  // If A holds B, then adding A to B finds B inside A and throws before the list changes.
  if (auto* group = dynamic_cast<TqzBarGroup*>(AComponent); group && group->Contains(this))
    throw Exception(ResourceStringText(sqzBarRecursiveGroups));
  FItems->Add(AComponent);
}

Integer TqzBarGroup::IndexOf(TqzBarComponent* AComponent) const { return FItems->IndexOf(AComponent); }

void TqzBarGroup::Remove(TqzBarComponent* AComponent) { FItems->Remove(AComponent); }

// Gives -1 without a manager and also when the manager does not list the group.
Integer TqzBarGroup::GetGroupIndex() const {
  TqzBarManager* manager = BarManager();
  if (!manager) return -1;
  for (Integer i = 0; i < manager->GetGroupCount(); ++i)
    if (manager->GetGroup(i) == this) return i;
  return -1;
}

void TqzBarGroup::MoveToGroupIndex(Integer Value) {
  if (TqzBarManager* manager = GetBarManager()) manager->MoveGroup(this, Value);
}

// Does nothing while the group loads or is destroyed. Otherwise all members change inside one
// manager update.
void TqzBarGroup::ApplyToMembers(const std::function<void(TqzBarComponent*)>& AApply) {
  TComponentState state = GetComponentState();
  if (state.Contains(csLoading) || state.Contains(csDestroying)) return;
  // A group made without a manager still switches its members, with no redraw to batch.
  TqzBarManager* manager = GetBarManager();
  if (manager) manager->BeginUpdate();
  try {
    for (Integer i = 0; i < FItems->GetCount(); ++i) AApply(FItems->GetComponent(i));
  } catch (...) {
    // The update must be closed on failure too, or the manager would stay locked; the exception
    // then goes on to the caller.
    if (manager) manager->EndUpdate(true);
    throw;
  }
  if (manager) manager->EndUpdate(true);
}

// The value is stored before any check, so it changes even when the members are left alone. An
// equal value is not skipped: setting it again brings members that were switched on their own back
// in line.
void TqzBarGroup::SetEnabled(bool Value) {
  FEnabled = Value;
  // While a quick-customizing window is open the members keep their Enabled state.
  if (OpenQuickControl()) return;
  ApplyToMembers([Value](TqzBarComponent* AMember) { AMember->SetEnabled(Value); });
}

// Visibility has no exception for an open quick-customizing window, unlike SetEnabled.
void TqzBarGroup::SetVisible(TqzBarItemVisible Value) {
  FVisible = Value;
  ApplyToMembers([Value](TqzBarComponent* AMember) { AMember->SetVisible(Value); });
}

void TqzBarGroup::SetName(const String& NewName) {
  inherited::SetName(NewName);
  // Sent after the inherited call, so that listeners find the new name.
  NotifyChanged();
}

TComponent* TqzBarGroup::GetParentComponent() { return GetBarManager(); }

void TqzBarGroup::SetParentComponent(TComponent* Value) {
  inherited::SetParentComponent(Value);
  if (auto* manager = dynamic_cast<TqzBarManager*>(Value)) manager->RegisterGroup(this);
}

void TqzBarGroup::ReadState(TReader* Reader) {
  // Read inside its manager's block: it joins the manager before its own values are read.
  if (!GetBarManager())
    if (auto* manager = dynamic_cast<TqzBarManager*>(Reader->GetParent())) SetParentComponent(manager);
  inherited::ReadState(Reader);
}

// ---- Streaming -----------------------------------------------------------------------------

void TqzBarGroup::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  // An ancestor that is missing or not a group arrives as null, and the items are then written.
  Filer->DefineProperty(
      "Items", [this](TReader* R) { ReadItems(R); }, [this](TWriter* W) { WriteItems(W); },
      ItemsStored(dynamic_cast<TqzBarGroup*>(Filer->GetAncestor())));
}

// Order counts: A, B against an ancestor's B, A is a difference and is stored.
bool TqzBarGroup::ItemsStored(TqzBarGroup* AAncestor) {
  if (!AAncestor || AAncestor->Count() != Count()) return true;
  for (Integer i = 0; i < Count(); ++i)
    if (AAncestor->ItemName(i) != ItemName(i)) return true;
  return false;
}

void TqzBarGroup::WriteItems(TWriter* Writer) {
  Writer->WriteListBegin();
  for (Integer i = 0; i < Count(); ++i) Writer->WriteString(ItemName(i));
  Writer->WriteListEnd();
}

// The list is read to its end in either case, so the reader stands behind it. While loading, the
// names wait for Loaded, since members may come later in the stream; at other times they replace
// the present items at once.
void TqzBarGroup::ReadItems(TReader* Reader) {
  std::vector<String> names;
  Reader->ReadListBegin();
  while (!Reader->EndOfList()) names.push_back(Reader->ReadString());
  Reader->ReadListEnd();
  if (GetComponentState().Contains(csLoading)) {
    FLoadedNames = std::make_unique<std::vector<String>>(std::move(names));
    return;
  }
  FItems->Clear();
  ResolveNames(names);
}

// Names that match no bar component of the owner are skipped, and without an owner nothing is
// added. Going through Add keeps its rules on duplicates and cycles.
void TqzBarGroup::ResolveNames(const std::vector<String>& ANames) {
  TComponent* owner = GetBarManager() ? GetBarManager()->GetOwner() : GetOwner();
  if (!owner) return;
  for (const String& name : ANames)
    if (auto* member = dynamic_cast<TqzBarComponent*>(owner->FindComponent(name))) Add(member);
}

void TqzBarGroup::Loaded() {
  inherited::Loaded();
  // Moving the names out first leaves the field null, so from here on Count and the other readers
  // use the real list.
  std::unique_ptr<std::vector<String>> names = std::move(FLoadedNames);
  if (names) ResolveNames(*names);
}
