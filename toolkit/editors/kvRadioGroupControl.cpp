// The radio group and the buttons it is made of: value and buttons kept together, the after-load
// step, focus and tab order.

#include "controls/Button.h"
#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/editors/kvRadioGroup.h"
#include "toolkit/foundation/qzThemeManager.h"
#include "user/VirtualKeys.h"
#include "user/MessageNumbers.h"
#include "vcl/ControlsMessages.h"
#include "vcl/Forms.h"

// Keeps a group's edit value and its radio buttons in step, in both directions. When a button is
// checked by the user, its SetChecked calls ButtonChecked on the group, which turns the button's
// index into a value and stores it. A value set from code goes the other way:
// SetEditValueAndButtons stores it, looks up its index and checks that button through
// GuardedSetChecked, so that the button does not report back. While the group is loading, reading
// or updating, SetItemIndex only records the index in FStoredIndex, and ApplyLoadedState puts it
// into force afterwards.
TAVREN_CLASS_IMPL(TkvCustomRadioGroupButton)
TAVREN_CLASS_IMPL(TkvCustomRadioGroup)
TAVREN_CLASS_IMPL_PUBLISHED(
    TkvRadioGroup, PROPERTY(Align).Default(alNone),
    PROPERTY(BiDiMode).Stored<&Self::IsBiDiModeStored>(), PROPERTY(Caption), PROPERTY(Ctl3D).Default(true),
    PROPERTY(ParentBiDiMode).Default(true), PROPERTY(ParentCtl3D).Default(true), PROPERTY_AS(Properties, GetRadioGroupProperties, SetRadioGroupProperties),
    PROPERTY(ItemIndex).Stored<&TkvCustomRadioGroup::IsItemIndexStored>(), PROPERTY(Alignment).Default(alTopLeft),
    PROPERTY(ParentBackground).Default(true), PROPERTY(Transparent).Default(false),
    PROPERTY_AS(Style, GetEditStyle, SetEditStyle), PROPERTY_AS(StyleDisabled, GetEditStyleDisabled, SetEditStyleDisabled),
    PROPERTY_AS(StyleFocused, GetEditStyleFocused, SetEditStyleFocused),
    PROPERTY_AS(StyleHot, GetEditStyleHot, SetEditStyleHot), PROPERTY(OnEditing),
    // The group's buttons take the keys and the mouse; the group reports clicks only.
    UNPUBLISHED(OnDblClick), UNPUBLISHED(OnKeyDown), UNPUBLISHED(OnKeyPress), UNPUBLISHED(OnKeyUp),
    UNPUBLISHED(OnMouseDown), UNPUBLISHED(OnMouseEnter), UNPUBLISHED(OnMouseLeave), UNPUBLISHED(OnMouseMove),
    UNPUBLISHED(OnMouseUp))

TAVREN_MESSAGE_TABLE(TkvCustomRadioGroupButton, MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode),
                     MESSAGE_HANDLER(WM_SETFOCUS, WMSetFocus), MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus),
                     MESSAGE_HANDLER(CN_COMMAND, CNCommand))

// ---- Button -----------------------------------------------------------------------------------

TkvCustomRadioGroupButton::TkvCustomRadioGroupButton(TComponent* AOwner)
    : TkvRadioButton(AOwner), FGroup(static_cast<TkvCustomRadioGroup*>(AOwner)) {
  // AOwner is cast without a check, so it has to be a radio group. The button enters itself in the
  // group here, and its destructor takes it out again.
  FGroup->AddButtonControl(this);
  GetLookAndFeel()->AttachToMaster(FGroup->GetStyle()->GetLookAndFeel());
}

// FGroup is still used here, so the group must outlive its buttons.
TkvCustomRadioGroupButton::~TkvCustomRadioGroupButton() { FGroup->RemoveButtonControl(this); }

// Gives null when the canvas has no handle yet. Asking GetHandle straight away would make the
// canvas create one.
HDC TkvCustomRadioGroupButton::CanvasHandle() {
  TCanvas* canvas = KvCanvas()->GetCanvas();
  return canvas->HandleAllocated() ? canvas->GetHandle() : nullptr;
}

bool TkvCustomRadioGroupButton::CanFocus() { return FGroup->CanFocusNow(); }

// The button's own handling has the first chance; the group's data binding is asked only when that
// returns false.
bool TkvCustomRadioGroupButton::ExecuteAction(TBasicAction* Action) {
  return TkvRadioButton::ExecuteAction(Action) || FGroup->GetDataBinding()->ExecuteAction(Action);
}

bool TkvCustomRadioGroupButton::UpdateAction(TBasicAction* Action) {
  return TkvRadioButton::UpdateAction(Action) || FGroup->GetDataBinding()->UpdateAction(Action);
}

void TkvCustomRadioGroupButton::WndProc(TMessage& Message) {
  // The group sees each message first, and a true result ends the handling here.
  if (FGroup->PreviewInnerMessage(Message)) return;
  // With automatic dragging, a press on a button drags the whole group. The message stops here, so
  // the same press does not also check the button. In the designer the press goes on as usual.
  if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && FGroup->GetDragMode() == dmAutomatic &&
      !GetComponentState().Contains(csDesigning)) {
    _TkvContainerAccess::BeginAutoDrag(FGroup);
    return;
  }
  if (Message.Msg != WM_LBUTTONDOWN) return TkvRadioButton::WndProc(Message);
  // Focus can arrive while the base class handles the press, and DoEnter reads this flag to leave
  // the checking to the click. It is cleared on both ways out; if it stayed set, later focus
  // changes from the keyboard would no longer check a button.
  FMousePress = true;
  try {
    TkvRadioButton::WndProc(Message);
  } catch (...) {
    FMousePress = false;
    throw;
  }
  FMousePress = false;
}

// The group is asked here too, so it can also stop a message just before the default handling.
void TkvCustomRadioGroupButton::DefaultHandler(TMessage& Message) {
  if (!FGroup->PreviewInnerMessage(Message)) TkvRadioButton::DefaultHandler(Message);
}

void TkvCustomRadioGroupButton::Click() {
  TkvRadioButton::Click();
  // Checks made while the group is being loaded or updated are not clicks, so the group's Click
  // stays silent then.
  if (!FGroup->IsLoadingReadingOrUpdating()) FGroup->Click();
}

void TkvCustomRadioGroupButton::DoEnter() {
  TRadioButton::DoEnter();
  FGroup->RefreshViewInfo(false);
  // Moving the focus to a button also checks it, as radio buttons do for the arrow keys. This is
  // skipped in place, during a mouse press, and when the button is checked already. RequestEdit
  // stands last, so an edit is requested only when a check would follow.
  if (GetChecked() || FGroup->IsInplace() || FMousePress || !FGroup->RequestEdit()) return;
  SetChecked(true);
}

void TkvCustomRadioGroupButton::DoExit() {
  TRadioButton::DoExit();
  FGroup->RefreshViewInfo(false);
}

void TkvCustomRadioGroupButton::KeyPress(Char& Key) {
  TkvRadioButton::KeyPress(Key);
  // The base class runs first and so still sees the key. Space and backspace are then dropped when
  // the group may not be modified.
  if ((Key == '\b' || Key == ' ') && !FGroup->ModificationAllowed()) Key = 0;
}

void TkvCustomRadioGroupButton::WMGetDlgCode(TMessage& Message) {
  InheritedMessage(Message);
  if (!FGroup->IsInplace()) return;
  // In place, Tab and the arrows come to the button instead of moving the focus in the dialog. The
  // high bit of GetKeyState means that the key is down, so Ctrl+Tab is still left to the dialog.
  if (!(GetKeyState(VK_CONTROL) & 0x8000)) Message.Result |= DLGC_WANTTAB;
  Message.Result |= DLGC_WANTARROWS;
}

void TkvCustomRadioGroupButton::WMSetFocus(TMessage& Message) {
  InheritedMessage(Message);
  // For WM_SETFOCUS, WParam is the window that loses the focus. A move from the group's own window
  // to one of its buttons stays inside the editor and is not reported.
  if (!GetComponentState().Contains(csDestroying) && reinterpret_cast<HWND>(Message.WParam) != FGroup->GetHandle())
    FGroup->FireFocusChanged();
}

void TkvCustomRadioGroupButton::WMKillFocus(TMessage& Message) {
  InheritedMessage(Message);
  // For WM_KILLFOCUS, WParam is the window that gets the focus, so a move back to the group's own
  // window is not reported.
  if (!GetComponentState().Contains(csDestroying) && reinterpret_cast<HWND>(Message.WParam) != FGroup->GetHandle())
    FGroup->FireFocusChanged();
}

void TkvCustomRadioGroupButton::CNCommand(TMessage& Message) {
  // A command that arrives while another is being handled is dropped. RequestEdit and the
  // inherited handling can run other code that leads back here.
  if (FInCommand) return;
  const Integer code = HIWORD(Message.WParam);
  if (code != BN_CLICKED && code != BN_DOUBLECLICKED) return InheritedMessage(Message);
  FInCommand = true;
  try {
    // A click on an unchecked button passes only if the group may be modified and the edit is
    // granted. In a read-only group the inherited handler is not called, so the check stays where
    // it was. A button that is checked already passes without asking, because its state will not
    // change.
    if (GetChecked() || (FGroup->ModificationAllowed() && FGroup->RequestEdit())) InheritedMessage(Message);
  } catch (Exception& E) {
    // The flag is cleared before the error is shown, since the message box runs its own message
    // loop and commands may arrive during it. The exception ends here and does not reach the
    // caller.
    FInCommand = false;
    Application()->HandleException(this);
    return;
  }
  FInCommand = false;
}

void TkvCustomRadioGroupButton::SetChecked(bool Value) {
  if (GetChecked() == Value) return;
  // The old flag is kept and put back instead of simply being set to false, so nested calls leave
  // clicks disabled until the outermost one ends.
  const bool disabled = std::exchange(FClicksDisabled, true);
  try {
    TkvRadioButton::SetChecked(Value);
  } catch (...) {
    FClicksDisabled = disabled;
    throw;
  }
  FClicksDisabled = disabled;
  // Only a button being turned on reports to the group. Turning one off says nothing about the new
  // value, and a guarded set comes from the group itself, which has already stored the value.
  if (Value && !FInGuardedSet) FGroup->ButtonChecked(this);
}

// Sets the check on behalf of the group. While FInGuardedSet is true, SetChecked does not call
// ButtonChecked; without that, storing a value would check a button, which would store a value
// again. A nested call does nothing.
void TkvCustomRadioGroupButton::GuardedSetChecked(bool Value) {
  if (FInGuardedSet) return;
  FInGuardedSet = true;
  try {
    SetChecked(Value);
  } catch (...) {
    FInGuardedSet = false;
    throw;
  }
  FInGuardedSet = false;
}

bool TkvCustomRadioGroupButton::IsInGroupInplace() { return FGroup->IsInplace(); }
bool TkvCustomRadioGroupButton::NeedsParentBackground() { return FGroup->NeedsParentBackground(); }

// The group's style decides, not the button's own look, so all buttons of a group agree with it.
bool TkvCustomRadioGroupButton::IsNative() {
  return NativeThemeOpen(FGroup->GetStyle()->GetLookAndFeel()->GetNativeStyle(), totButton);
}

bool TkvCustomRadioGroupButton::IsTransparent() { return FGroup->GetTransparent() && !FGroup->IsInplace(); }

bool TkvCustomRadioGroupButton::BackgroundBorrowed() {
  // In place, a custom background belongs to the group's view, so the button counts as borrowing
  // it; PaintBackground tests the same condition before drawing it.
  return TkvRadioButton::BackgroundBorrowed() || (FGroup->IsInplace() && FGroup->GetEditViewInfo()->HasCustomBackground());
}

void TkvCustomRadioGroupButton::PaintBackground() {
  TkvCustomEditViewInfo* info = FGroup->GetEditViewInfo();
  if (!(FGroup->IsInplace() && info->HasCustomBackground())) return TkvRadioButton::PaintBackground();
  // The background is the group's, so the button passes its own position within the group along
  // with its canvas.
  info->DrawBackgroundByEventAt(KvCanvas(), TPoint(GetLeft(), GetTop()));
}

void TkvCustomRadioGroupButton::Draw(bool FocusOnly) {
  TkvCustomLookAndFeelPainterClass skin = GetLookAndFeel()->GetSkinPainter();
  if (!skin) return TkvRadioButton::Draw(FocusOnly);
  // With a skin, the button is put together in a bitmap and drawn in one step: the parent's image
  // first, then the glyph, then the caption. The order matters, as each layer covers the one
  // below. FocusOnly has no effect on this path.
  TkvBitmap image(GetWidth(), GetHeight());
  TkvCanvas* canvas = image.GetkvCanvas();
  // The parent paints itself into the bitmap. The mark is taken off even after an exception,
  // because it changes what IsPaintCopy answers.
  FGroup->SetCopyingBackground(true);
  try {
    CopyParentImage(this, canvas, image.ImageRect(), false);
  } catch (...) {
    FGroup->SetCopyingBackground(false);
    throw;
  }
  FGroup->SetCopyingBackground(false);
  const bool native = IsNative();
  PaintGlyph(canvas, skin, clNone, native);
  PaintCaption(canvas, native);
  KvCanvas()->DrawGraphic(0, 0, &image);
}

// ---- Group ------------------------------------------------------------------------------------

TkvCustomRadioGroup::TkvCustomRadioGroup(TComponent* AOwner, bool AInplace,
                                         TkvCustomEditPropertiesClass APropertiesClass)
    : TkvCustomButtonGroup(AOwner, AInplace, APropertiesClass) {
  // The style set is built anew, so flags of the base class are lost unless listed here. Only
  // csParentBackground is carried over, and only if the base class had it.
  TControlStyle style{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csReplicatable};
  if (GetControlStyle().Contains(csParentBackground)) style.Include(csParentBackground);
  SetControlStyle(style);
  SetBounds(GetLeft(), GetTop(), 185, 105);
}

// These are the states in which an item index is recorded but not applied, since items and buttons
// may not be complete yet.
bool TkvCustomRadioGroup::IsLoadingReadingOrUpdating() {
  const TComponentState state = GetComponentState();
  return state.Contains(csLoading) || state.Contains(csReading) || state.Contains(csUpdating);
}

void TkvCustomRadioGroup::Loaded() {
  // The base call has to come first: it clears csLoading, and until then SetItemIndex would only
  // record the index again. Updated relies on the same order for csUpdating.
  TkvCustomButtonGroup::Loaded();
  ApplyLoadedState();
}

void TkvCustomRadioGroup::Updated() {
  TkvCustomButtonGroup::Updated();
  ApplyLoadedState();
}

void TkvCustomRadioGroup::ApplyLoadedState() {
  // Bringing the loaded state into force is not a user's change, so change events and clicks are
  // locked throughout, and released on an exception too.
  LockChangeEvents(true);
  LockClick(true);
  try {
    // The default value comes first, and the stored index then replaces it. With a stored index of
    // 2 the value of item 2 wins; with -1 PrepareEditValue gives the default value again. A group
    // bound to data skips this step.
    if (!IsDataStorageBound()) SetEditValue(RadioProperties()->GetDefaultValue());
    SetItemIndex(FStoredIndex);
  } catch (...) {
    LockClick(false);
    LockChangeEvents(false, false);
    throw;
  }
  LockClick(false);
  LockChangeEvents(false, false);
  UpdateButtons();
}

void TkvCustomRadioGroup::SetDragMode(TDragMode Value) {
  TkvCustomButtonGroup::SetDragMode(Value);
  for (Integer i = 0; i < ButtonControlCount(); ++i) ButtonControl(i)->SetDragMode(Value);
}

void TkvCustomRadioGroup::SetDragKind(TDragKind Value) {
  TkvCustomButtonGroup::SetDragKind(Value);
  for (Integer i = 0; i < ButtonControlCount(); ++i) ButtonControl(i)->SetDragKind(Value);
}

void TkvCustomRadioGroup::SetFocus() {
  // The focus goes to the checked button. The group's own window takes it only when no button is
  // checked or the checked one cannot be focused.
  const Integer checked = CheckedIndex();
  if (checked >= 0 && RadioButton(checked)->CanFocus()) return RadioButton(checked)->SetFocus();
  TkvCustomButtonGroup::SetFocus();
}

void TkvCustomRadioGroup::SetParentBackground(bool Value) {
  TkvCustomButtonGroup::SetParentBackground(Value);
  for (Integer i = 0; i < ButtonControlCount(); ++i) ButtonControl(i)->SetParentBackground(Value);
}

bool TkvCustomRadioGroup::IsOwnScrollControl(TControl* Control) {
  // A control that is not a TWinControl casts to null, which matches no button and gives -1.
  return TkvCustomButtonGroup::IsOwnScrollControl(Control) ||
         IndexOfButton(dynamic_cast<TWinControl*>(Control)) >= 0;
}

bool TkvCustomRadioGroup::IsFocusedNow() {
  // The buttons are asked first, so the result is true only when the group is focused and none of
  // its buttons is.
  for (Integer i = 0; i < ButtonControlCount(); ++i)
    if (ButtonControl(i)->Focused()) return false;
  return Focused();
}

Integer TkvCustomRadioGroup::IndexOfButton(TWinControl* Button) {
  for (Integer i = 0; i < ButtonControlCount(); ++i)
    if (ButtonControl(i) == Button) return i;
  return -1;
}

Integer TkvCustomRadioGroup::CheckedIndex() {
  for (Integer i = 0; i < ButtonControlCount(); ++i)
    if (RadioButton(i)->GetChecked()) return i;
  return -1;
}

void TkvCustomRadioGroup::StoreEditValue(const Variant& Value) { SetEditValueAndButtons(Value, false); }

// While a button copies the group as its background, the group must not take itself for a paint
// copy.
bool TkvCustomRadioGroup::IsPaintCopy() { return !FCopyingBackground && TkvCustomButtonGroup::IsPaintCopy(); }

void TkvCustomRadioGroup::BeginInplaceEdit(TkvCustomEditData*& Data) {
  TkvCustomButtonGroup::BeginInplaceEdit(Data);
  if (ButtonControlCount() == 0) return;
  // With nothing checked, CheckedIndex is -1 and the first button takes the focus. The empty group
  // has returned before, as it has no button 0.
  TkvCustomRadioGroupButton* button = RadioButton(std::max(CheckedIndex(), 0));
  if (button->CanFocus()) button->SetFocus();
}

// Turns an item index into the edit value, the opposite of IndexOfValue. Given "Red" without a
// value and "Blue" with the value 7, index 0 gives "Red", index 1 gives 7, and -1 or 2 gives the
// default value.
Variant TkvCustomRadioGroup::PrepareEditValue(Integer Index) {
  TkvCustomRadioGroupProperties* properties = RadioProperties();
  if (Index < 0 || Index >= properties->ItemCount()) return properties->GetDefaultValue();
  TkvRadioGroupItem* item = properties->GetRadioItems()->GetRadioItem(Index);
  return VarIsNull(item->GetValue()) ? Variant(item->GetCaption()) : item->GetValue();
}

Integer TkvCustomRadioGroup::GetItemIndex() {
  // While loading and in the designer the recorded index is the answer, as the buttons may not
  // show it yet.
  if (IsLoadingReadingOrUpdating() || GetComponentState().Contains(csDesigning)) return FStoredIndex;
  return CheckedIndex();
}

void TkvCustomRadioGroup::SetItemIndex(Integer Value) {
  if (!IsLoadingReadingOrUpdating()) {
    // With three buttons, 9 becomes 2 and -5 becomes -1; with none, the result is -1. During
    // loading the index is kept as it came, because the buttons it refers to may not exist yet.
    Value = std::clamp(Value, -1, ButtonControlCount() - 1);
    SetEditValueAndButtons(PrepareEditValue(Value), false);
  }
  if (IsLoadingReadingOrUpdating() || GetComponentState().Contains(csDesigning)) FStoredIndex = Value;
}

// Stores the value, brings the buttons in line and raises the change events. Forced means that a
// button has just been checked and the value follows it. CheckedIndex then already matches the new
// index, so the comparison alone would miss the change.
void TkvCustomRadioGroup::SetEditValueAndButtons(const Variant& Value, bool Forced) {
  {
    TkvChangeEventsLock lock(this);
    TkvCustomButtonGroup::StoreEditValue(Value);
    const Integer index = RadioProperties()->IndexOfValue(Value);
    if (Forced || index != CheckedIndex()) {
      ButtonsFollow(index, Forced);
      NotifyUserChange();
      RaiseChange();
    } else if (!FUserChange) {
      // The value led to no other button and did not come from the user, so the group does not
      // count as modified.
      SetModifiedFlag(false);
    }
  }
  RefreshViewInfo(false);
}

void TkvCustomRadioGroup::FocusButton(Integer Index) {
  // The focus is only moved within the group, so setting a value from code does not take it from
  // another control.
  if (Index < 0 || Index >= ButtonControlCount() || !Focused()) return;
  // When the group's own window holds the focus, it stays there.
  if (HandleAllocated() && GetFocus() == GetHandle()) return;
  if (RadioButton(Index)->CanFocus()) RadioButton(Index)->SetFocus();
}

void TkvCustomRadioGroup::ButtonsFollow(Integer Index, bool Forced) {
  // After a forced change the button is checked already, so only the focus has to follow.
  if (Forced) return FocusButton(Index);
  if (Index < 0) {
    const Integer checked = CheckedIndex();
    if (checked >= 0) RadioButton(checked)->GuardedSetChecked(false);
  } else if (Index < ButtonControlCount()) {
    // Only the new button is set, since checking a radio button turns off its siblings. An index
    // past the last button changes no check.
    RadioButton(Index)->GuardedSetChecked(true);
    FocusButton(Index);
  }
  if (IsLoadingReadingOrUpdating() || GetComponentState().Contains(csDesigning)) FStoredIndex = Index;
}

void TkvCustomRadioGroup::ButtonChecked(TkvCustomRadioGroupButton* Button) {
  TkvChangeEventsLock lock(this);
  // A check counts as the user's only while the focus is in the group. The flag is reset on both
  // ways out, so it does not colour a later change made from code.
  FUserChange = Focused();
  try {
    if (!IsLoadingReadingOrUpdating()) SetEditValueAndButtons(PrepareEditValue(IndexOfButton(Button)), true);
  } catch (...) {
    FUserChange = false;
    throw;
  }
  FUserChange = false;
  // An immediate post comes before the change events the check raised.
  if (Focused() && GetEffectiveProperties()->GetImmediatePost() && CanPostValue() && RunValidation(true))
    CommitEditValue(false);
}

void TkvCustomRadioGroup::PlaceButtons() {
  TkvCustomButtonGroup::PlaceButtons();
  TkvButtonGroupViewInfo* info = ButtonGroupViewInfo();
  // Both counts limit the loop, because the view may not have been computed for every button.
  for (Integer i = 0; i < ButtonControlCount() && i < info->ButtonCount(); ++i)
    RadioButton(i)->SetPlace(info->Button(i)->Column, info->Button(i)->Row);
}

HDC TkvCustomRadioGroup::ButtonCanvasHandle(Integer Index) { return RadioButton(Index)->CanvasHandle(); }

// The group has to be the owner, since the button's constructor casts its owner to the group.
TWinControl* TkvCustomRadioGroup::CreateButtonControl() { return new TkvCustomRadioGroupButton(this); }

void TkvCustomRadioGroup::SyncButtonStyles() {
  TkvCustomButtonGroup::SyncButtonStyles();
  TkvButtonGroupViewInfo* info = ButtonGroupViewInfo();
  // Without a computed view (no window yet) the kind waits; the rest does not.
  const bool viewComputed = info->ButtonCount() > 0;
  const TColor disabled = GetStyleDisabled()->GetEffectiveFont()->GetColor();
  for (Integer i = 0; i < ButtonControlCount(); ++i) {
    TkvCustomRadioGroupButton* button = RadioButton(i);
    // The style of button 0 stands for the whole group.
    if (viewComputed) button->GetLookAndFeel()->SetKind(RadioGlyphKindOfButtonStyle(info->Button(0)->ButtonStyle));
    if (!button->GetEnabled()) button->GetFont()->SetColor(disabled);
    button->SetTransparent(GetTransparent());
  }
}

void TkvCustomRadioGroup::UpdateButtons() {
  // Read before the base class updates the buttons, which can lose the check.
  const Integer remembered = GetItemIndex();
  TkvCustomButtonGroup::UpdateButtons();
  TkvCustomRadioGroupProperties* properties = RadioProperties();
  // If the remembered index was 2 and nothing is checked now, item 2 is checked again. If only two
  // buttons are left, SetItemIndex limits it to 1.
  if (!IsLoadingReadingOrUpdating() && remembered != CheckedIndex()) SetItemIndex(remembered);
  TkvRadioGroupItems* items = properties->GetRadioItems();
  for (Integer i = 0; i < ButtonControlCount() && i < items->GetCount(); ++i) {
    RadioButton(i)->SetCaption(items->GetRadioItem(i)->GetCaption());
    RadioButton(i)->SetWordWrap(properties->GetWordWrap());
  }
}

void TkvCustomRadioGroup::GetTabOrderList(std::vector<TWinControl*>& List) {
  TkvCustomButtonGroup::GetTabOrderList(List);
  // The group and its buttons are first taken out of the inherited list, so that none appears
  // twice. The enabled buttons are then appended in index order, provided the group is a tab stop
  // or focused and an item is selected.
  std::erase(List, static_cast<TWinControl*>(this));
  for (Integer i = 0; i < ButtonControlCount(); ++i) std::erase(List, ButtonControl(i));
  if (!(GetTabStop() || Focused()) || GetItemIndex() == -1) return;
  for (Integer i = 0; i < ButtonControlCount(); ++i)
    if (ButtonControl(i)->GetEnabled()) List.push_back(ButtonControl(i));
}

void TkvCustomRadioGroup::Resize() {
  TkvCustomButtonGroup::Resize();
  // A parent's background shows through the group, so in the designer a new size needs a full
  // repaint. The handle is checked first, because GetHandle would create the window.
  if (GetComponentState().Contains(csDesigning) && NeedsParentBackground() && HandleAllocated())
    InvalidateRect(GetHandle(), nullptr, TRUE);
}
