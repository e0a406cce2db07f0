// TButton, TCustomCheckBox, TRadioButton and TCustomGroupBox.

#include "controls/Button.h"
#include "gdi/Edges.h"
#include "gdi/Text.h"
#include "vcl/StdCtrls.h"

// Wraps the system BUTTON window as push button, check box and radio button, and paints a
// captioned frame that holds other controls. A click arrives as BN_CLICKED in a CN_COMMAND message
// or as a dialog key and leads to Click, for check boxes and radio buttons by way of a state
// change. Their check state lives in the object and is copied to the window with BM_SETCHECK, so
// it outlasts a recreated window. FClicksDisabled is the shared switch that lets this state change
// without a Click.
TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {}

TClassOf<TActionLink> TButtonControl::GetActionLinkClass() { return TButtonActionLink::ClassInfo(); }

void TButtonControl::WndProc(TMessage& Message) {
  if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && !Focused()) {
    // What the focus change itself reports is no click of the user's.
    const bool disabled = FClicksDisabled;
    FClicksDisabled = true;
    ::SetFocus(GetHandle());
    FClicksDisabled = disabled;
    // If the focus did not arrive, the press is dropped here and the window never starts tracking
    // the mouse.
    if (!Focused()) return;
  }
  inherited::WndProc(Message);
}

TAVREN_CLASS_IMPL(TButtonActionLink)

bool TButtonActionLink::IsCheckedLinked() {
  auto* action = dynamic_cast<TCustomAction*>(GetAction());
  auto* button = static_cast<TButtonControl*>(FClient);
  // The link holds while button and action agree. Once the button has been set to something else,
  // SetChecked returns early and the action no longer drives it.
  return TWinControlActionLink::IsCheckedLinked() && action && button->GetChecked() == action->GetChecked();
}

void TButtonActionLink::SetChecked(bool Value) {
  if (!IsCheckedLinked()) return;
  auto* button = static_cast<TButtonControl*>(FClient);
  // Taking the action's state is no click of the user's.
  bool disabled = button->FClicksDisabled;
  button->FClicksDisabled = true;
  button->SetChecked(Value);
  // The previous value comes back rather than false, so a caller that had already disabled clicks
  // keeps them disabled.
  button->FClicksDisabled = disabled;
}

// ---- Push button --------------------------------------------------------------------------------

TAVREN_MESSAGE_TABLE(TButton,
    MESSAGE_HANDLER(CN_COMMAND, CNCommand),
    MESSAGE_HANDLER(CM_DIALOGKEY, CMDialogKey),
    MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar),
    MESSAGE_HANDLER(CM_FOCUSCHANGED, CMFocusChanged))

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
  // csClickEvents is left out: Click is called from CNCommand and the dialog key handlers instead.
  FControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
}

void TButton::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  CreateSubClass(Params, "BUTTON");
  // FActive, not FDefault, picks the style, so a recreated window keeps the look that the current
  // focus gave it.
  Params.Style |= FActive ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::Click() {
  // The modal result is set before the inherited Click, so code run by that click can still
  // overrule it.
  if (TCustomForm* form = GetParentForm()) form->SetModalResult(FModalResult);
  inherited::Click();
}

void TButton::SetDefault(bool Value) {
  FDefault = Value;
  if (!HandleAllocated()) {
    // Without a window there is no focus to weigh, so the default button is simply the active one.
    FActive = Value;
    return;
  }
  // Replays the focus change with the current active control, and CMFocusChanged then works out
  // FActive again from the new FDefault.
  if (TCustomForm* form = GetParentForm())
    form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->GetActiveControl()));
}

void TButton::SetButtonStyle(bool ADefault) {
  if (!HandleAllocated()) return;
  // BM_SETSTYLE takes the button bits in the low word, with the type in the lowest four. A window
  // style of 0x50012000 (with BS_MULTILINE) gives 0x2000, and the default type makes that 0x2001.
  DWORD style = static_cast<DWORD>(GetWindowLong(FHandle, GWL_STYLE)) & 0xFFFF & ~BS_TYPEMASK;
  SendMessage(FHandle, BM_SETSTYLE, style | (ADefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 1);
}

void TButton::CNCommand(TMessage& Message) {
  if (HIWORD(Message.WParam) == BN_CLICKED) Click();
}

void TButton::CMDialogKey(TMessage& Message) {
  // Enter belongs to the active button, which may differ from the default one, and Escape to the
  // cancel button. With Shift, Ctrl or Alt held, the key passes on to the inherited handler.
  bool isKey = (Message.WParam == VK_RETURN && FActive) || (Message.WParam == VK_ESCAPE && FCancel);
  if (isKey && KeyDataToShiftState(Message.LParam).Empty() && CanFocus()) {
    Click();
    Message.Result = 1;
    return;
  }
  InheritedMessage(Message);
}

void TButton::CMDialogChar(TMessage& Message) {
  if (IsAccel(static_cast<Word>(Message.WParam), GetText()) && CanFocus()) {
    Click();
    Message.Result = 1;
    return;
  }
  InheritedMessage(Message);
}

void TButton::CMFocusChanged(TMessage& Message) {
  auto* focused = reinterpret_cast<TWinControl*>(Message.LParam);
  // A focused push button is the one Enter presses, whatever its kind (a drawn one says so by its
  // dialog code, as a button window does); any other control leaves Enter to the default one.
  const bool pushButton =
      focused && focused->HandleAllocated() &&
      (focused->Perform(WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
  // With the focus on Cancel, an OK button that is the default gets false and Cancel gets true.
  // When the focus moves to an edit, both fall back to FDefault and OK is active again.
  bool active = pushButton ? focused == this : FDefault;
  // The window is restyled only on a real change, which spares a redraw at each move of the focus.
  if (active != FActive) {
    FActive = active;
    SetButtonStyle(active);
  }
  InheritedMessage(Message);
}

// ---- Check box ----------------------------------------------------------------------------------

TAVREN_MESSAGE_TABLE(TCustomCheckBox, MESSAGE_HANDLER(CN_COMMAND, CNCommand),
                     MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar))

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
  FControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
}

void TCustomCheckBox::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  CreateSubClass(Params, "BUTTON");
  // The control keeps the state itself, so the window is a plain three-state box.
  Params.Style |= BS_3STATE;
  if (FAlignment == taLeftJustify) Params.Style |= BS_LEFTTEXT;
}

void TCustomCheckBox::CreateWnd() {
  inherited::CreateWnd();
  // A new window starts unchecked, so the kept state is sent to it. The enum value goes out
  // unchanged and must therefore match the BST_ values 0, 1 and 2.
  SendMessage(FHandle, BM_SETCHECK, static_cast<WPARAM>(FState), 0);
}

void TCustomCheckBox::SetState(TCheckBoxState Value) {
  if (FState == Value) return;
  // The state is stored before Click runs, so a handler reads the new value. Setting the same
  // state again returns above and raises no Click.
  FState = Value;
  if (HandleAllocated()) SendMessage(FHandle, BM_SETCHECK, static_cast<WPARAM>(Value), 0);
  if (!FClicksDisabled && !GetComponentState().Contains(csLoading)) Click();
}

void TCustomCheckBox::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  RecreateWnd();
}

void TCustomCheckBox::Toggle() {
  // With FAllowGrayed the cycle is unchecked, grayed, checked, unchecked; without it the gray step
  // is skipped. A box grayed from code still leaves that state for checked.
  switch (FState) {
    case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
  }
}

void TCustomCheckBox::CNCommand(TMessage& Message) {
  // BS_3STATE does not change its own mark on a click, so Toggle does it, and Click follows from
  // SetState.
  if (HIWORD(Message.WParam) == BN_CLICKED) Toggle();
}

void TCustomCheckBox::CMDialogChar(TMessage& Message) {
  if (IsAccel(static_cast<Word>(Message.WParam), GetText()) && CanFocus()) {
    SetFocus();
    // The focus can be refused, and then the state stays as it is. The key still counts as
    // handled.
    if (Focused()) Toggle();
    Message.Result = 1;
    return;
  }
  InheritedMessage(Message);
}

// ---- Radio button -------------------------------------------------------------------------------

TAVREN_MESSAGE_TABLE(TRadioButton, MESSAGE_HANDLER(CN_COMMAND, CNCommand),
                     MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar))

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
  // No tab stop is set here: SetChecked moves it along with the check, so Tab enters a group at
  // its checked button.
  FControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 113, 17);
}

void TRadioButton::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  CreateSubClass(Params, "BUTTON");
  // This is not the automatic radio style, so clearing the other buttons of the group is left to
  // SetChecked.
  Params.Style |= BS_RADIOBUTTON;
  if (FAlignment == taLeftJustify) Params.Style |= BS_LEFTTEXT;
  if (FWordWrap) Params.Style |= BS_MULTILINE;
}

void TRadioButton::CreateWnd() {
  inherited::CreateWnd();
  SendMessage(FHandle, BM_SETCHECK, FChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::SetChecked(bool Value) {
  if (FChecked == Value) return;
  // Stored before the siblings are visited. A button being cleared returns before its own loop, so
  // the calls between siblings do not recurse further.
  FChecked = Value;
  SetTabStop(Value);
  if (HandleAllocated()) SendMessage(FHandle, BM_SETCHECK, Value ? BST_CHECKED : BST_UNCHECKED, 0);
  if (!Value) return;
  if (TWinControl* parent = GetParent()) {
    // The group is the set of radio buttons directly under the same parent. If A is checked and B
    // gets set, A loses its check and tab stop first, and then B raises Click.
    for (Integer i = 0; i < parent->GetControlCount(); ++i)
      if (auto* sibling = dynamic_cast<TRadioButton*>(parent->GetControls(i)); sibling && sibling != this)
        sibling->SetChecked(false);
  }
  if (!FClicksDisabled && !GetComponentState().Contains(csLoading)) Click();
}

void TRadioButton::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  RecreateWnd();
}

void TRadioButton::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  RecreateWnd();
}

void TRadioButton::CNCommand(TMessage& Message) {
  switch (HIWORD(Message.WParam)) {
    // A click on a button that is already checked returns early in SetChecked and raises no Click.
    case BN_CLICKED: SetChecked(true); break;
    case BN_DOUBLECLICKED: DblClick(); break;
  }
}

void TRadioButton::CMDialogChar(TMessage& Message) {
  if (IsAccel(static_cast<Word>(Message.WParam), GetText()) && CanFocus()) {
    SetFocus();
    if (Focused()) SetChecked(true);
    Message.Result = 1;
    return;
  }
  InheritedMessage(Message);
}

// ---- Group box ----------------------------------------------------------------------------------

TAVREN_MESSAGE_TABLE(TCustomGroupBox, MESSAGE_HANDLER(CM_TEXTCHANGED, CMTextChanged))

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks,
                                csReplicatable, csParentBackground};
  SetBounds(0, 0, 185, 105);
}

void TCustomGroupBox::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomGroupBox::AdjustClientRect(TRect& Rect) {
  inherited::AdjustClientRect(Rect);
  // Room for one caption line, then a margin of 2 on each side. With a text height of 13, a
  // rectangle of 0, 0, 185, 105 becomes 2, 15, 183, 103.
  Rect.Top += TextSizeInFont(GetFont(), "0", DT_SINGLELINE, 0).cy;
  Rect = TRect{Rect.Left + 2, Rect.Top + 2, Rect.Right - 2, Rect.Bottom - 2};
}

void TCustomGroupBox::Paint() {
  TCanvas* canvas = GetCanvas();
  canvas->SetFont(GetFont());
  canvas->GetBrush()->SetColor(GetColor());
  canvas->GetBrush()->SetStyle(bsSolid);
  // Font and brush must be selected into the device context before the raw GDI calls below use it.
  canvas->RequiredState(TCanvasState{csHandleValid, csFontValid, csBrushValid});
  HDC dc = canvas->GetHandle();
  Integer textHeight = canvas->TextHeight("0");
  RECT frame = GetClientRect();
  // The top edge runs through the middle of the caption: a text height of 13 lowers it by 6.
  frame.Top += textHeight / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  String text = GetText();
  if (text.empty()) return;
  RECT textRect{0, 0, 0, 0};
  // DT_CALCRECT only measures: it fills in the rectangle and draws nothing.
  DrawText(dc, text.c_str(), -1, &textRect, DT_SINGLELINE | DT_CALCRECT);
  // A caption 40 wide gets the span from 8 to 50, and centring leaves one pixel free on either
  // side.
  textRect = TRect{8, 0, 8 + textRect.Right + 2, textHeight};
  // The opaque background covers the frame line behind the letters, which would otherwise strike
  // through the caption.
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, ColorToRGB(GetColor()));
  SetTextColor(dc, ColorToRGB(GetEnabled() ? GetFont()->GetColor() : clGrayText));
  DrawText(dc, text.c_str(), -1, &textRect, DT_SINGLELINE | DT_CENTER);
}

void TCustomGroupBox::CMTextChanged(TMessage&) {
  Invalidate();
  Realign();
}
