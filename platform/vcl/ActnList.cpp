// Actions and their links.

#include "vcl/ActnList.h"

#include <algorithm>

#include "rtl/TypInfo.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/ImgList.h"

// Passes each changed property of an action on to the clients linked to it, and keeps actions in
// lists that are updated while the program idles. The setters of linked properties return at once
// on an equal value, offer a new one to the links, store it and then call Change(). An action's
// FActionList and its list's FActions mirror each other, so SetActionList changes both. Running an
// action updates it first, then tries its own handler, then the application's targets.
TAVREN_CLASS_IMPL(TActionLink)
TAVREN_CLASS_IMPL(TCustomAction)
TAVREN_CLASS_IMPL_PUBLISHED(TActionList,
    PROPERTY(Images))
TAVREN_CLASS_IMPL_PUBLISHED(TAction,
    PROPERTY(AutoCheck).Default(false),
    PROPERTY(Caption),
    PROPERTY(Category),
    PROPERTY(Checked).Default(false),
    PROPERTY(Enabled).Default(true),
    PROPERTY(GroupIndex).Default(0),
    PROPERTY(HelpContext).Default(0),
    PROPERTY(Hint),
    PROPERTY(ImageIndex).Default(-1),
    PROPERTY(ShortCut).Default(0),
    PROPERTY(Visible).Default(true),
    PROPERTY(OnHint))

bool TActionLink::IsCaptionLinked() { return dynamic_cast<TCustomAction*>(GetAction()) != nullptr; }
bool TActionLink::IsCheckedLinked() { return dynamic_cast<TCustomAction*>(GetAction()) != nullptr; }
bool TActionLink::IsEnabledLinked() { return dynamic_cast<TCustomAction*>(GetAction()) != nullptr; }
bool TActionLink::IsHelpContextLinked() { return dynamic_cast<TCustomAction*>(GetAction()) != nullptr; }
bool TActionLink::IsHintLinked() { return dynamic_cast<TCustomAction*>(GetAction()) != nullptr; }
bool TActionLink::IsImageIndexLinked() { return dynamic_cast<TCustomAction*>(GetAction()) != nullptr; }
bool TActionLink::IsShortCutLinked() { return dynamic_cast<TCustomAction*>(GetAction()) != nullptr; }
bool TActionLink::IsVisibleLinked() { return dynamic_cast<TCustomAction*>(GetAction()) != nullptr; }
bool TActionLink::IsOnExecuteLinked() { return GetAction() != nullptr; }

// Walks a vector of its own, so a link that Apply adds does not disturb the loop and is not
// visited. Links of other kinds are skipped.
template <class F>
void TCustomAction::ForEachActionLink(F Apply) {
  for (TBasicActionLink* link : std::vector<TBasicActionLink*>(Clients()))
    if (auto* actionLink = dynamic_cast<TActionLink*>(link)) Apply(actionLink);
}

TCustomAction::~TCustomAction() {
  // Leaves the list directly and not through SetActionList, which could call Change() on an action
  // half destroyed.
  if (FActionList) std::erase(FActionList->FActions, this);
}

void TCustomAction::SetActionList(TActionList* Value) {
  if (FActionList == Value) return;
  // Read before FActionList changes, for the comparison at the end: a move between two lists
  // without images compares null with null and tells nobody.
  TCustomImageList* images = FActionList ? FActionList->GetImages() : nullptr;
  if (FActionList) std::erase(FActionList->FActions, this);
  FActionList = Value;
  if (Value) Value->FActions.push_back(this);
  // Clients showing the action's image take the new list's pictures (or none).
  if (images != (Value ? Value->GetImages() : nullptr)) Change();
}

TComponent* TCustomAction::GetParentComponent() { return FActionList; }

void TCustomAction::SetParentComponent(TComponent* Value) {
  // A null, or a parent that is not an action list, leaves the action where it is.
  if (auto* list = dynamic_cast<TActionList*>(Value)) SetActionList(list);
}

bool TCustomAction::Execute() {
  Update();
  if (!FEnabled) return false;
  // A checked action in a group stays checked: with FGroupIndex 2 a second run leaves FChecked
  // true, while with 0 each run flips it.
  if (FAutoCheck && !(FChecked && FGroupIndex > 0)) SetChecked(!FChecked);
  return inherited::Execute() || OfferToTargets(true);
}

bool TCustomAction::Update() { return inherited::Update() || OfferToTargets(false); }

bool TCustomAction::OfferToTargets(bool ToExecute) {
  return Application() && Application()->DispatchAction(ToExecute ? CM_ACTIONEXECUTE : CM_ACTIONUPDATE, this);
}

// The clients are told before the value is stored: a client still showing the old value is linked
// and follows; one given a value of its own keeps it.
void TCustomAction::SetCaption(const String& Value) {
  if (FCaption == Value) return;
  ForEachActionLink([&](TActionLink* link) { if (link->IsCaptionLinked()) link->SetCaption(Value); });
  FCaption = Value;
  Change();
}

void TCustomAction::SetChecked(bool Value) {
  if (FChecked == Value) return;
  ForEachActionLink([&](TActionLink* link) { if (link->IsCheckedLinked()) link->SetChecked(Value); });
  FChecked = Value;
  // Checking one action of a group unchecks the others of its owner in that group.
  if (Value && FGroupIndex > 0 && GetOwner()) {
    // Searches the owner's components, not the list, so a group spans all lists whose actions have
    // that owner, and an action without an owner unchecks nobody. Checking B while A is checked
    // calls A's SetChecked(false), which skips this block, so the recursion goes no deeper.
    for (Integer i = 0; i < GetOwner()->GetComponentCount(); ++i) {
      auto* other = dynamic_cast<TCustomAction*>(GetOwner()->GetComponents(i));
      if (other && other != this && other->FGroupIndex == FGroupIndex) other->SetChecked(false);
    }
  }
  Change();
}

void TCustomAction::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  ForEachActionLink([&](TActionLink* link) { if (link->IsEnabledLinked()) link->SetEnabled(Value); });
  FEnabled = Value;
  Change();
}

void TCustomAction::SetHelpContext(Integer Value) {
  if (FHelpContext == Value) return;
  ForEachActionLink([&](TActionLink* link) { if (link->IsHelpContextLinked()) link->SetHelpContext(Value); });
  FHelpContext = Value;
  Change();
}

void TCustomAction::SetHint(const String& Value) {
  if (FHint == Value) return;
  ForEachActionLink([&](TActionLink* link) { if (link->IsHintLinked()) link->SetHint(Value); });
  FHint = Value;
  Change();
}

bool TCustomAction::DoHint(String& HintStr) {
  bool canShow = true;
  if (FOnHint) FOnHint(HintStr, canShow);
  return canShow;
}

void TCustomAction::SetImageIndex(Integer Value) {
  if (FImageIndex == Value) return;
  ForEachActionLink([&](TActionLink* link) { if (link->IsImageIndexLinked()) link->SetImageIndex(Value); });
  FImageIndex = Value;
  Change();
}

void TCustomAction::SetShortCut(TShortCut Value) {
  if (FShortCut == Value) return;
  ForEachActionLink([&](TActionLink* link) { if (link->IsShortCutLinked()) link->SetShortCut(Value); });
  FShortCut = Value;
  Change();
}

// Hiding an action does not stop it from running: Execute tests FEnabled alone.
void TCustomAction::SetVisible(bool Value) {
  if (FVisible == Value) return;
  ForEachActionLink([&](TActionLink* link) { if (link->IsVisibleLinked()) link->SetVisible(Value); });
  FVisible = Value;
  Change();
}

void TCustomAction::SetGroupIndex(Integer Value) {
  if (FGroupIndex == Value) return;
  FGroupIndex = Value;
  if (FChecked && Value > 0) {
    FChecked = false;  // checking again applies the group's rule
    // Gets past the equality test only because the field was just cleared by hand, a step the
    // links are not told of. Moving to group 0 keeps the checked state as it is.
    SetChecked(true);
  }
}

// ---- Action list ---------------------------------------------------------------------------------

namespace {

std::vector<TActionList*>& LiveActionLists() {
  static std::vector<TActionList*> lists;
  return lists;
}

}  // namespace

TActionList::TActionList(TComponent* AOwner) : TComponent(AOwner) { LiveActionLists().push_back(this); }

TActionList::~TActionList() {
  // Taken out first, so that an idle pass started by a Change() below no longer meets this list.
  // SetActionList removes the action from FActions on each turn, which ends the loop.
  std::erase(LiveActionLists(), this);
  while (!FActions.empty()) FActions.back()->SetActionList(nullptr);
}

void TActionList::UpdateActions() {
  // Works on a copy and looks each action up in FActions again, because an earlier Update may have
  // freed it or moved it to another list.
  for (TCustomAction* action : std::vector<TCustomAction*>(FActions))
    if (std::find(FActions.begin(), FActions.end(), action) != FActions.end()) action->Update();
}

void TActionList::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (Value) Value->FreeNotification(this);
  ImagesChanged();
}

void TActionList::ImagesChanged() {
  for (TCustomAction* action : std::vector<TCustomAction*>(FActions)) action->Change();
}

void TActionList::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove || AComponent != FImages) return;
  // Cleared first, so clients that react to the change find no image list instead of the one going
  // away.
  FImages = nullptr;
  ImagesChanged();
}

void TActionList::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (TCustomAction* action : FActions)
    if (action->GetOwner() == Root) Proc(action);
}

void UpdateIdleActionLists() {
  for (TActionList* list : std::vector<TActionList*>(LiveActionLists())) {
    // An update may destroy a list still waiting in the copy, so the pointer is looked up before
    // it is used.
    if (std::find(LiveActionLists().begin(), LiveActionLists().end(), list) == LiveActionLists().end()) continue;
    auto* owner = dynamic_cast<TControl*>(list->GetOwner());
    // An exception that leaves an update ends the whole pass; TApplication::Idle catches it, and
    // the remaining lists wait for the next idle time.
    if (!owner || owner->GetVisible()) list->UpdateActions();
  }
}
