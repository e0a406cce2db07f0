// A control's action: the link that keeps the control showing the action, and Click running the
// action's OnExecute.

#include "vcl/Controls.h"

// Ties a control to an action through a link that copies values one way, from action to control.
// SetAction creates the link and ActionChange makes the first copy; later changes arrive through
// the link's setters. Each setter first compares the control's value with the action's, so a
// property given its own value on the control is left alone from then on. The same comparisons
// decide, in the Is...Stored methods, what is saved with the control.
TAVREN_CLASS_IMPL(TControlActionLink)
TAVREN_CLASS_IMPL(TWinControlActionLink)

TControlActionLink::TControlActionLink(TObject* AClient)
    : TActionLink(AClient), FClient(dynamic_cast<TControl*>(AClient)) {
  if (!FClient) throw EInvalidCast("An action link of a control needs a control");
}

namespace {
// Gives null for an action that is not a TCustomAction. The callers dereference the result only
// after the inherited test on the left of && has passed.
TCustomAction* CustomAction(TBasicAction* Action) { return dynamic_cast<TCustomAction*>(Action); }
}  // namespace

// A property is linked while the control still shows the action's value of it.
bool TControlActionLink::IsCaptionLinked() {
  return TActionLink::IsCaptionLinked() && FClient->GetCaption() == CustomAction(GetAction())->GetCaption();
}
bool TControlActionLink::IsEnabledLinked() {
  return TActionLink::IsEnabledLinked() && FClient->GetEnabled() == CustomAction(GetAction())->GetEnabled();
}
bool TControlActionLink::IsHintLinked() {
  return TActionLink::IsHintLinked() && FClient->GetHint() == CustomAction(GetAction())->GetHint();
}
bool TControlActionLink::IsHelpContextLinked() {
  return TActionLink::IsHelpContextLinked() && FClient->GetHelpContext() == CustomAction(GetAction())->GetHelpContext();
}
bool TControlActionLink::IsVisibleLinked() {
  return TActionLink::IsVisibleLinked() && FClient->GetVisible() == CustomAction(GetAction())->GetVisible();
}
bool TControlActionLink::IsOnExecuteLinked() {
  return TActionLink::IsOnExecuteLinked() && FClient->GetOnClick() == GetAction()->GetOnExecute();
}

void TControlActionLink::SetCaption(const String& Value) {
  // The test reads the action's present caption, so this must run while the action still holds the
  // old one. With both at "Open" and Value "Close" the control follows; had the action already
  // changed, the two would differ and the control would stay at "Open".
  if (IsCaptionLinked()) FClient->SetCaption(Value);
}
void TControlActionLink::SetEnabled(bool Value) {
  if (IsEnabledLinked()) FClient->SetEnabled(Value);
}
void TControlActionLink::SetHint(const String& Value) {
  if (IsHintLinked()) FClient->SetHint(Value);
}
void TControlActionLink::SetHelpContext(Integer Value) {
  if (IsHelpContextLinked()) FClient->SetHelpContext(Value);
}
void TControlActionLink::SetVisible(bool Value) {
  if (IsVisibleLinked()) FClient->SetVisible(Value);
}
void TControlActionLink::SetOnExecute(TNotifyEvent Value) {
  if (IsOnExecuteLinked()) FClient->SetOnClick(Value);
}

// ---- TControl's side ----------------------------------------------------------------------------

TClassOf<TActionLink> TControl::GetActionLinkClass() { return TControlActionLink::ClassInfo(); }

void TControl::SetAction(TBasicAction* Value) {
  if (!Value) {
    // Clearing the action removes only the link; caption, hint and the rest keep the values they
    // had last.
    if (TBasicAction* old = GetAction()) old->RemoveFreeNotification(this);
    FActionLink.reset();
    return;
  }
  if (!FActionLink) FActionLink.reset(GetActionLinkClass().Create(this));
  // Done before the link takes the new action, while GetAction still gives the old one. Assigning
  // the same action again skips this.
  if (TBasicAction* old = GetAction(); old && old != Value) old->RemoveFreeNotification(this);
  FActionLink->SetAction(Value);
  FActionLink->SetOnChange(MakeEvent<&TControl::DoActionChange>(this));
  // While the action is still loading, CheckDefaults is true and only properties still at their
  // defaults are filled.
  ActionChange(Value, Value->GetComponentState().Contains(csLoading));
  Value->FreeNotification(this);
}

void TControl::DoActionChange(TObject* Sender) {
  // A change reported by an action other than the current one is ignored.
  if (Sender == GetAction()) ActionChange(Sender, false);
}

void TControl::ActionChange(TObject* Sender, bool CheckDefaults) {
  auto* action = dynamic_cast<TCustomAction*>(Sender);
  if (!action) return;
  // A caption equal to the control's name counts as a default: "Button1" on Button1 is replaced,
  // "Save" is kept.
  if (!CheckDefaults || GetCaption().empty() || GetCaption() == GetName()) SetCaption(action->GetCaption());
  // True is the default here, so under CheckDefaults a control already disabled stays disabled.
  if (!CheckDefaults || GetEnabled()) SetEnabled(action->GetEnabled());
  if (!CheckDefaults || FHint.empty()) SetHint(action->GetHint());
  if (!CheckDefaults || FHelpContext == 0) SetHelpContext(action->GetHelpContext());
  if (!CheckDefaults || GetVisible()) SetVisible(action->GetVisible());
  if (!CheckDefaults || !FOnClick) SetOnClick(action->GetOnExecute());
}

// What the action shows is not stored with the control: the action says it.
bool TControl::IsCaptionStored() const { return !FActionLink || !FActionLink->IsCaptionLinked(); }
// With the action enabled and the control disabled the two differ, so the control's own value is
// stored.
bool TControl::IsEnabledStored() const { return !FActionLink || !FActionLink->IsEnabledLinked(); }
bool TControl::IsHintStored() const { return !FActionLink || !FActionLink->IsHintLinked(); }
bool TControl::IsHelpContextStored() const { return !FActionLink || !FActionLink->IsHelpContextLinked(); }
bool TControl::IsVisibleStored() const { return !FActionLink || !FActionLink->IsVisibleLinked(); }
bool TControl::IsOnClickStored() const { return !FActionLink || !FActionLink->IsOnExecuteLinked(); }
