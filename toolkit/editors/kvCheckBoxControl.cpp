// The check box editor: its state over the edit value, toggled by Space, the mouse and its
// caption's accelerator.

#include "user/VirtualKeys.h"
#include "vcl/ControlsMessages.h"
#include "vcl/ActnList.h"
#include "vcl/StdCtrls.h"
#include "toolkit/editors/kvCheckBox.h"
#include "toolkit/foundation/kvGeometry.h"

// Keeps a check box's state as a reading of its edit value: GetState asks the Properties what the
// value stands for, and changes go back as the value of the new state. Mouse, Space and
// accelerator meet in Toggle, while code, actions and loading go through SetState.
// UpdateDisplayFromEditValue compares the result with FShownState, the last state announced, and
// raises Click and the change event only when they differ. The button state in the view info tells
// a completed press from a pointer that merely passes.
TAVREN_CLASS_IMPL(TkvCustomCheckBox)
TAVREN_MESSAGE_TABLE(TkvCustomCheckBox, MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar),
                     MESSAGE_HANDLER(CM_PARENTCOLORCHANGED, CMParentColorChanged),
                     MESSAGE_HANDLER(CM_TEXTCHANGED, CMTextChanged), MESSAGE_HANDLER(WM_LBUTTONUP, WMLButtonUp))

TkvCustomCheckBox::TkvCustomCheckBox(TComponent* AOwner, bool AInplace, TkvCustomEditPropertiesClass APropertiesClass)
    : TkvCustomEdit(AOwner, AInplace, APropertiesClass) {
  // Without csDoubleClicks the second press of a fast pair counts as an ordinary one, so two quick
  // clicks toggle twice.
  SetControlStyle(GetControlStyle() - TControlStyle{csDoubleClicks});
  SetParentColor(true);
  SetWidth(121);
  // The value, the view's State and FShownState all start out unchecked, so the first display
  // update finds no change to announce.
  KeepEditValue(CheckProperties()->GetValueUnchecked());
  CheckViewInfo()->State = cbsUnchecked;
}

bool TkvCustomCheckBox::NeedsParentBackground() {
  return CheckViewInfo()->NativeStyle && GetParentBackground() && !IsInplace() && !GetTransparent();
}

bool TkvCustomCheckBox::IsBorderCustomDrawn() { return !IsInplace() || TkvCustomEdit::IsBorderCustomDrawn(); }

void TkvCustomCheckBox::GetOuterBounds(TRect& R) {
  if (CheckViewInfo()->NativeStyle && ActiveStyle()->GetTransparentBorder()) {
    // Leaves two pixels free on each side: a box 121 wide gets Left 2 and Right 119.
    R = RectInflated(LocalBoundsOf(this), -2, -2);
    return;
  }
  TkvCustomEdit::GetOuterBounds(R);
}

void TkvCustomCheckBox::CMParentColorChanged(TMessage& Message) {
  InheritedMessage(Message);
  if (CheckViewInfo()->NativeStyle && GetParentBackground()) Invalidate();
}

TkvContainerStyleValues TkvCustomCheckBox::GetHiddenStyleValues() {
  TkvContainerStyleValues values = TkvCustomEdit::GetHiddenStyleValues();
  values.Include(3);
  return values;
}

void TkvCustomCheckBox::GetSizeRequest(TkvEditSizeRequest& Request) {
  Request = TkvEditSizeRequest();
  Request.LineCount = CheckProperties()->GetMultiLine() ? 0 : 1;
  Request.Width = CheckViewInfo()->TextRect.Width();
}

TkvCheckBoxState TkvCustomCheckBox::GetState() {
  Variant value;
  GetEditValue(value);
  return CheckProperties()->StateOf(value);
}

void TkvCustomCheckBox::SetState(TkvCheckBoxState Value) {
  if (GetComponentState().Contains(csLoading)) {
    // The values that stand for the states may still be unread while the form loads, so the state
    // is only noted. FStateRead tells a state read as unchecked from one not read; Loaded applies
    // it.
    FLoadedState = Value;
    FStateRead = true;
    return;
  }
  ApplyState(Value);
}

void TkvCustomCheckBox::ApplyState(TkvCheckBoxState Value) {
  // Compares states, not values: an edit value that already stands for Value is kept as it is.
  if (Value == GetState()) return;
  SetEditValue(CheckProperties()->ValueOf(Value));
}

bool TkvCustomCheckBox::IsStateStored() {
  // An action's Checked that gives the same state stores it already.
  auto* link = dynamic_cast<TkvCheckBoxActionLink*>(GetActionLink());
  auto* action = link ? dynamic_cast<TCustomAction*>(link->GetAction()) : nullptr;
  if (action && GetState() == (action->GetChecked() ? cbsChecked : cbsUnchecked)) return false;
  return GetState() != cbsUnchecked;
}

TClassOf<TActionLink> TkvCustomCheckBox::GetActionLinkClass() { return TkvCheckBoxActionLink::ClassInfo(); }

// A state noted during loading wins over the action's Checked, which is why FStateRead is tested
// before anything is taken over.
void TkvCustomCheckBox::ActionChange(TObject* Sender, bool CheckDefaults) {
  TkvCustomEdit::ActionChange(Sender, CheckDefaults);
  auto* action = dynamic_cast<TCustomAction*>(Sender);
  // With defaults only a box still unchecked takes the action's Checked.
  if (!action || FStateRead || (CheckDefaults && GetState() != cbsUnchecked)) return;
  LockChangeEvents(true);
  try {
    SetChecked(action->GetChecked());
  } catch (...) {
    LockChangeEvents(false);
    throw;
  }
  LockChangeEvents(false);
}

TAVREN_CLASS_IMPL(TkvCheckBoxActionLink)

TkvCheckBoxActionLink::TkvCheckBoxActionLink(TObject* AClient)
    : TWinControlActionLink(AClient), FBox(dynamic_cast<TkvCustomCheckBox*>(AClient)) {}

bool TkvCheckBoxActionLink::IsCheckedLinked() {
  auto* action = dynamic_cast<TCustomAction*>(GetAction());
  return TWinControlActionLink::IsCheckedLinked() && FBox && action && FBox->GetState() != cbsGrayed &&
         FBox->GetChecked() == action->GetChecked();
}

void TkvCheckBoxActionLink::SetChecked(bool Value) {
  // A box that is grayed or already differs from its action no longer follows it.
  if (!IsCheckedLinked() || !FBox) return;
  FBox->LockChangeEvents(true);
  try {
    FBox->SetChecked(Value);
  } catch (...) {
    FBox->LockChangeEvents(false);
    throw;
  }
  FBox->LockChangeEvents(false);
}

void TkvCustomCheckBox::UpdateDisplayFromEditValue() {
  const TkvCheckBoxState state = GetState();
  const bool changed = state != FShownState;
  // Recorded before the handlers run, so an update they cause does not announce the same state
  // again. A handler may also destroy the box, hence the weak reference checked after each call.
  FShownState = state;
  CheckViewInfo()->State = state;
  if (changed) {
    TWeakRef<TkvCustomCheckBox> self(this);
    Click();
    if (!self) return;
    RaiseChange();
    if (!self) return;
  }
  RefreshView();
}

void TkvCustomCheckBox::ApplyPropertiesChange(TObject* Properties) {
  TkvCustomCheckBoxProperties* p = CheckProperties();
  if (p->IsCaptionAssigned()) {
    // The flag hands a caption over once; later changes to other properties then leave a caption
    // set on the editor alone.
    p->ClearCaptionAssigned();
    SetCaption(p->GetCaption());
  }
  TkvCustomEdit::ApplyPropertiesChange(Properties);
  // The same edit value can stand for another state once the configured values change. FShownState
  // is updated even while events are locked, so that change is dropped, not announced later.
  const TkvCheckBoxState state = GetState();
  if (state == FShownState) return;
  FShownState = state;
  CheckViewInfo()->State = state;
  if (HandleAllocated()) InvalidateRect(GetHandle(), &CheckViewInfo()->CheckRect, false);
  if (!ChangeEventsLocked()) {
    Click();
    RaiseChange();
  }
}

// With AllowGrayed the cycle is unchecked, grayed, checked, unchecked. Without it a grayed box
// still goes to checked and then alternates between the two others.
void TkvCustomCheckBox::Toggle() {
  TkvCheckBoxState next = cbsChecked;
  switch (GetState()) {
    case cbsUnchecked:
      next = CheckProperties()->GetAllowGrayed() ? cbsGrayed : cbsChecked;
      break;
    case cbsChecked:
      next = cbsUnchecked;
      break;
    case cbsGrayed:
      next = cbsChecked;
      break;
  }
  // Handlers run by the edit may destroy the box; the lock and the keyboard flag are undone only
  // if it still exists.
  TWeakRef<TkvCustomCheckBox> self(this);
  LockChangeEvents(true);
  SetKeyboardAction(true);
  try {
    // A user's change: clicks are not locked here.
    if (RequestEdit()) {
      StoreEditValue(CheckProperties()->ValueOf(next));
    }
  } catch (...) {
    if (self) {
      SetKeyboardAction(false);
      LockChangeEvents(false);
    }
    throw;
  }
  if (!self) return;
  SetKeyboardAction(false);
  LockChangeEvents(false);
  if (self && GetEffectiveProperties()->GetImmediatePost() && CanPostValue() && RunValidation(false))
    CommitEditValue(false);
}

void TkvCustomCheckBox::InitViewData(TkvCustomEditViewData* ViewData) {
  TkvCustomEdit::InitViewData(ViewData);
  auto* data = static_cast<TkvCustomCheckBoxViewData*>(ViewData);
  data->SpaceHeld = FSpaceHeld;
  data->WasPressed = CheckViewInfo()->CheckButtonState == kvcbsPressed;
  data->Caption = GetText();
}

bool TkvCustomCheckBox::CalculateViewInfoAt(const TPoint& P, Integer Button, TShiftState Shift, bool IsMouseEvent) {
  // Taken before the inherited call recalculates the button state. Going from pressed to normal
  // means the pointer left the box, so nothing toggles.
  const Integer before = CheckViewInfo()->CheckButtonState;
  const bool result = TkvCustomEdit::CalculateViewInfoAt(P, Button, Shift, IsMouseEvent);
  // Released over the box it was pressed on.
  if (before == kvcbsPressed && CheckViewInfo()->CheckButtonState == kvcbsHot && !FSpaceHeld) Toggle();
  return result;
}

void TkvCustomCheckBox::HandleKeyDown(Word& Key, TShiftState Shift) {
  const Integer state = CheckViewInfo()->CheckButtonState;
  if (Key == VK_SPACE && (state == kvcbsNormal || state == kvcbsHot)) {
    // Set before the recalculation, because InitViewData passes it on to the view data.
    FSpaceHeld = true;
    RecalcAtCursor();
    Key = 0;
    return;
  }
  TkvCustomEdit::HandleKeyDown(Key, Shift);
}

void TkvCustomCheckBox::HandleKeyUp(Word& Key, TShiftState Shift) {
  if (Key == VK_SPACE && CheckViewInfo()->CheckButtonState == kvcbsPressed) {
    FSpaceHeld = false;
    // Clearing both the flag and the pressed state first keeps the recalculation from seeing
    // pressed turn to hot under the cursor, which would toggle a second time.
    CheckViewInfo()->CheckButtonState = kvcbsNormal;
    RecalcAtCursor();
    Toggle();
    return;
  }
  TkvCustomEdit::HandleKeyUp(Key, Shift);
}

void TkvCustomCheckBox::HandleKeyPress(Char& Character) {
  // In a grid, Space can arrive as a character without a key press handled here, so it toggles at
  // once. After HandleKeyDown the box is no longer normal, and HandleKeyUp does the toggling.
  if (Character == ' ' && IsInplace() && CheckViewInfo()->CheckButtonState == kvcbsNormal) {
    Toggle();
    Character = 0;
    return;
  }
  TkvCustomEdit::HandleKeyPress(Character);
}

void TkvCustomCheckBox::DoExit() {
  // The key's release may go to another control; a flag left set would keep the mouse from
  // toggling the box.
  FSpaceHeld = false;
  TkvCustomEdit::DoExit();
}

void TkvCustomCheckBox::CMDialogChar(TMessage& Message) {
  if (!IsAccel(static_cast<Word>(Message.WParam), GetCaption())) return TkvCustomEdit::CMDialogChar(Message);
  if (CanFocus()) {
    SetFocus();
    // Focus can be refused, for instance by the control being left, so it is checked again before
    // toggling.
    if (Focused()) Toggle();
  }
  Message.Result = 1;
}

void TkvCustomCheckBox::CMTextChanged(TMessage& Message) {
  InheritedMessage(Message);
  // The caption is the view's text (and, with AutoSize, part of the size).
  RefreshView();
}

void TkvCustomCheckBox::WMLButtonUp(TMessage& Message) {
  // The click comes from the state change alone.
  SetControlState(GetControlState() - TControlState{csClicked});
  // With csClicked cleared, the inherited handler ends the press without a Click of its own, which
  // would double the one from the state change.
  InheritedMessage(Message);
}

void TkvCustomCheckBox::Loaded() {
  LockChangeEvents(true);
  FInsideLoaded = true;
  try {
    TkvCustomEdit::Loaded();
    if (FStateRead)
      ApplyState(FLoadedState);
    else if (!IsDataStorageBound())
      ApplyState(cbsUnchecked);
  } catch (...) {
    FInsideLoaded = false;
    LockChangeEvents(false);
    throw;
  }
  FInsideLoaded = false;
  // Cleared only after the inherited Loaded, so that an ActionChange run from there still respects
  // the state that was read.
  FStateRead = false;
  LockChangeEvents(false);
}

// Checked is not stored because State carries the same information and can also express grayed.
TAVREN_CLASS_IMPL_PUBLISHED(TkvCheckBox, PROPERTY(Action), PROPERTY(Align).Default(alNone),
                            PROPERTY(AutoSize).Default(true), PROPERTY(Caption),
                            PROPERTY(Checked).Stored(false), PROPERTY(ParentBackground).Default(true),
                            PROPERTY_AS(Properties, GetCheckBoxProperties, SetCheckBoxProperties),
                            PROPERTY(State).Stored<&TkvCustomCheckBox::IsStateStored>(),
                            PROPERTY_AS(Style, GetEditStyle, SetEditStyle),
                            PROPERTY_AS(StyleDisabled, GetEditStyleDisabled, SetEditStyleDisabled),
                            PROPERTY_AS(StyleFocused, GetEditStyleFocused, SetEditStyleFocused),
                            PROPERTY_AS(StyleHot, GetEditStyleHot, SetEditStyleHot),
                            PROPERTY(TabOrder).Default(-1), PROPERTY(Transparent).Default(false),
                            PROPERTY(OnEditing), UNPUBLISHED(OnDblClick))
