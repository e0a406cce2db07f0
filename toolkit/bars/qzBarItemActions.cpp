// The item's action link and the menu options of a link collection.

#include "toolkit/bars/qzBar.h"

// Connects bar items to actions and keeps the menu options of a link collection. The action link
// passes a changed action property on to its item only while the item still shows the action's
// value, so a value set by hand on the item is left alone. Each setter therefore asks its matching
// test first. The options hold their own values beside a set of assigned ones: a getter returns
// the own value once it is assigned and otherwise asks the link collection for its default, while
// a setter stores the value and marks it as assigned.
TAVREN_CLASS_IMPL(TqzBarItemActionLink)
TAVREN_CLASS_IMPL_PUBLISHED(TqzBarItemOptions,
    PROPERTY(AssignedValues).Stored(false),
    PROPERTY(ShowDescriptions).Stored<&TqzBarItemOptions::IsShowDescriptionsStored>(),
    PROPERTY(ShowShortCuts).Stored<&TqzBarItemOptions::IsShowShortCutsStored>(),
    PROPERTY(Size).Stored<&TqzBarItemOptions::IsSizeStored>())

// ---- Action link ---------------------------------------------------------------------------

TqzBarItemActionLink::TqzBarItemActionLink(TObject* AClient)
    : TActionLink(AClient), FClient(dynamic_cast<TqzBarItem*>(AClient)) {
  // The other methods use FClient without a test, so a client that is not a bar item is refused
  // here.
  if (!FClient) throw EInvalidCast("Invalid class typecast");
}

// A value is linked while the item still shows the action's value of it.
bool TqzBarItemActionLink::IsCaptionLinked() {
  return TActionLink::IsCaptionLinked() && FClient->GetCaption() == Action()->GetCaption();
}

// Only a TqzBarButton has a down state to compare, so for other items the checked state is never
// linked.
bool TqzBarItemActionLink::IsCheckedLinked() {
  auto* button = dynamic_cast<TqzBarButton*>(FClient);
  return TActionLink::IsCheckedLinked() && button && button->GetDown() == Action()->GetChecked();
}

bool TqzBarItemActionLink::IsEnabledLinked() {
  return TActionLink::IsEnabledLinked() && FClient->GetEnabled() == Action()->GetEnabled();
}

bool TqzBarItemActionLink::IsHelpContextLinked() {
  return TActionLink::IsHelpContextLinked() && FClient->GetHelpContext() == Action()->GetHelpContext();
}

// A hint that follows the caption counts as linked even though its text differs from the action's
// hint.
bool TqzBarItemActionLink::IsHintLinked() {
  return TActionLink::IsHintLinked() && (FClient->GetHint() == Action()->GetHint() || FClient->HintFollowsCaption());
}

bool TqzBarItemActionLink::IsImageIndexLinked() {
  return TActionLink::IsImageIndexLinked() && FClient->ReadImageIndex() == Action()->GetImageIndex();
}

bool TqzBarItemActionLink::IsShortCutLinked() {
  return TActionLink::IsShortCutLinked() && FClient->GetShortCut() == Action()->GetShortCut();
}

bool TqzBarItemActionLink::IsVisibleLinked() {
  if (!TActionLink::IsVisibleLinked()) return false;
  // While the item loads, the visibility read from the stream is compared, not the one in effect.
  TqzBarItemVisible visible = FClient->IsLoading() ? FClient->GetLoadedVisible() : FClient->GetVisible();
  // The action knows only shown and hidden, which stand for ivAlways and ivNever. An item with
  // some other setting does not count as linked and keeps it.
  return visible == (Action()->GetVisible() ? ivAlways : ivNever);
}

bool TqzBarItemActionLink::IsOnExecuteLinked() {
  // Only the code is compared: the handler may sit on another object of the same form.
  return TActionLink::IsOnExecuteLinked() && FClient->GetOnClick().ToMethod().Code == GetAction()->GetOnExecute().ToMethod().Code;
}

void TqzBarItemActionLink::SetCaption(const String& Value) {
  // The test compares with the value the action reports at this moment, so the action must call
  // this before it takes the new value. If item and action both say "Open" and Value is "Load",
  // the item follows; had the action changed first, the two would differ and the item would stay
  // behind. The other setters depend on the same order.
  if (IsCaptionLinked()) FClient->SetCaption(Value);
}

void TqzBarItemActionLink::SetChecked(bool Value) {
  if (!IsCheckedLinked()) return;
  // The cast needs no test of its own, since IsCheckedLinked has already proved that the client is
  // a button.
  static_cast<TqzBarButton*>(FClient)->SetDown(Value);
}

void TqzBarItemActionLink::SetEnabled(bool Value) {
  if (IsEnabledLinked()) FClient->SetEnabled(Value);
}

void TqzBarItemActionLink::SetHelpContext(Integer Value) {
  if (IsHelpContextLinked()) FClient->SetHelpContext(Value);
}

void TqzBarItemActionLink::SetHint(const String& Value) {
  if (IsHintLinked()) FClient->SetHint(Value);
}

void TqzBarItemActionLink::SetImageIndex(Integer Value) {
  if (IsImageIndexLinked()) FClient->WriteImageIndex(Value);
}

void TqzBarItemActionLink::SetShortCut(TShortCut Value) {
  if (IsShortCutLinked()) FClient->SetShortCut(Value);
}

void TqzBarItemActionLink::SetVisible(bool Value) {
  if (IsVisibleLinked()) FClient->SetVisible(Value ? ivAlways : ivNever);
}

void TqzBarItemActionLink::SetOnExecute(TNotifyEvent Value) {
  if (IsOnExecuteLinked()) FClient->SetOnClick(Value);
}

// ---- Item options --------------------------------------------------------------------------

TqzBarItemOptions::TqzBarItemOptions(TqzBarItemLinks* AItemLinks)
    : FItemLinks(AItemLinks),
      FShowDescriptions(AItemLinks->DefaultItemOption(ioShowDescriptions).AsBoolean()),
      FShowShortCuts(AItemLinks->DefaultItemOption(ioShowShortCuts).AsBoolean()),
      FSize(static_cast<TqzBarMenuItemSize>(AItemLinks->DefaultItemOption(ioSize).AsInteger())) {}

TPersistent* TqzBarItemOptions::GetOwner() { return FItemLinks; }

void TqzBarItemOptions::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqzBarItemOptions*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  // The fields are copied directly along with the assigned set. Going through the setters would
  // mark every option as assigned and cut it off from its default.
  FAssignedValues = source->FAssignedValues;
  FShowDescriptions = source->FShowDescriptions;
  FShowShortCuts = source->FShowShortCuts;
  FSize = source->FSize;
}

bool TqzBarItemOptions::GetShowDescriptions() const {
  if (IsValueStored(ioShowDescriptions)) return FShowDescriptions;
  // The default is asked for on each call, so an unassigned option follows later changes of it.
  // The value taken in the constructor is not used here.
  return FItemLinks->DefaultItemOption(ioShowDescriptions).AsBoolean();
}

void TqzBarItemOptions::SetShowDescriptions(bool Value) {
  FShowDescriptions = Value;
  // Setting a value equal to the default still marks it as assigned; from then on the default no
  // longer matters.
  FAssignedValues.Include(ioShowDescriptions);
}

bool TqzBarItemOptions::GetShowShortCuts() const {
  if (IsValueStored(ioShowShortCuts)) return FShowShortCuts;
  return FItemLinks->DefaultItemOption(ioShowShortCuts).AsBoolean();
}

void TqzBarItemOptions::SetShowShortCuts(bool Value) {
  FShowShortCuts = Value;
  FAssignedValues.Include(ioShowShortCuts);
}

TqzBarMenuItemSize TqzBarItemOptions::GetSize() const {
  if (IsValueStored(ioSize)) return FSize;
  return static_cast<TqzBarMenuItemSize>(FItemLinks->DefaultItemOption(ioSize).AsInteger());
}

void TqzBarItemOptions::SetSize(TqzBarMenuItemSize Value) {
  FSize = Value;
  FAssignedValues.Include(ioSize);
}

Variant TqzBarItemOptions::GetValue(TqzBarItemOptionValue AOption) const {
  switch (AOption) {
    case ioShowDescriptions: return Variant(GetShowDescriptions());
    case ioShowShortCuts: return Variant(GetShowShortCuts());
    // The size shares the return after the switch, so every path yields a value. It is passed as
    // an integer.
    case ioSize: break;
  }
  return Variant(static_cast<Integer>(GetSize()));
}
