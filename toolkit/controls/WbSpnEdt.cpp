/*
 * Implements a numeric edit with a pair of up and down buttons at its edge, and that pair as a
 * control of its own. A press on either button comes back through ButtonClick as an up or down
 * click, which the edit turns into a step of its value. The edit keeps no separate number: its
 * text is the value, so GetValue parses it and SetValue clamps, formats and writes it. Arrow keys,
 * page keys, the wheel and the buttons all meet in Increase and Decrease, which ask OnChanging
 * first. Layout runs through ArrangeButtons, which waits for loading to finish and then resets the
 * edit's margins so that text stays clear of the buttons.
 */
#include "toolkit/controls/WbSpnEdt.h"

#include <cmath>

#include "controls/Edit.h"
#include "rtl/ClassRegistry.h"
#include "rtl/FormatSettings.h"
#include "rtl/Math.h"
#include "rtl/SysUtils.h"
#include "user/Input.h"
#include "user/Messages.h"
#include "user/VirtualKeys.h"
#include "user/WindowEffects.h"
#include "vcl/ControlsUnpublished.h"
#include "vcl/Themes.h"

// ---- TWbSpinButtons -------------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TWbSpinButtons,
    PROPERTY_AS(Color, GetColor, SetColor).Idents(ColorIdentMap).Stored<&Self::IsColorStored>().Default(clBtnFace),
    PROPERTY(ParentColor).Default(true),
    PROPERTY(Delay).Default(100),
    PROPERTY(InitialDelay).Default(400),
    PROPERTY(Direction).Default(sdUpDown),
    PROPERTY(Flat).Default(false),
    PROPERTY(FocusControl),
    PROPERTY(GlyphUpRight).Stored<&TWbSpinButtons::HasCustomUpRightGlyph>(),
    PROPERTY(GlyphDownLeft).Stored<&TWbSpinButtons::HasCustomDownLeftGlyph>(),
    PROPERTY(NumGlyphsUpRight).Stored<&TWbSpinButtons::HasCustomUpRightGlyph>().Default(2),
    PROPERTY(NumGlyphsDownLeft).Stored<&TWbSpinButtons::HasCustomDownLeftGlyph>().Default(2),
    PROPERTY(Orientation).Default(orVertical),
    PROPERTY(TabStop).Default(false),
    PROPERTY(OnUpRightClick),
    PROPERTY(OnDownLeftClick),
    PROPERTY(Align).Default(alNone),
    PROPERTY(Constraints),
    PROPERTY(DragMode).Default(dmManual),
    PROPERTY(ParentCtl3D).Default(true),
    PROPERTY(ParentShowHint).Default(true),
    PROPERTY(PopupMenu),
    PROPERTY(TabOrder),
    PROPERTY(OnContextPopup),
    PROPERTY(OnDragDrop),
    PROPERTY(OnDragOver),
    PROPERTY(OnEndDock),
    PROPERTY(OnEndDrag),
    PROPERTY(OnEnter),
    PROPERTY(OnExit),
    PROPERTY(OnStartDock),
    PROPERTY(OnStartDrag),
    // The buttons themselves take the clicks and the keys; the pair reports them as up and down.
    UNPUBLISHED(Action),
    UNPUBLISHED(BorderWidth),
    UNPUBLISHED(DoubleBuffered),
    UNPUBLISHED(Font),
    UNPUBLISHED(ImeMode),
    UNPUBLISHED(ImeName),
    UNPUBLISHED(ParentBackground),
    UNPUBLISHED(ParentFont),
    UNPUBLISHED(OnCanResize),
    UNPUBLISHED(OnClick),
    UNPUBLISHED(OnDblClick),
    UNPUBLISHED(OnKeyDown),
    UNPUBLISHED(OnKeyPress),
    UNPUBLISHED(OnKeyUp),
    UNPUBLISHED(OnMouseDown),
    UNPUBLISHED(OnMouseEnter),
    UNPUBLISHED(OnMouseLeave),
    UNPUBLISHED(OnMouseMove),
    UNPUBLISHED(OnMouseUp),
    UNPUBLISHED(OnResize),
    UNPUBLISHED_DOCKING,
    UNPUBLISHED_MOUSE_WHEEL)
TAVREN_MESSAGE_TABLE(TWbSpinButtons,
    MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode),
    MESSAGE_HANDLER(WM_SIZE, WMSize),
    MESSAGE_HANDLER(CM_COLORCHANGED, CMColorChanged),
    MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged))

TWbSpinButtons::TWbSpinButtons(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle.Exclude(csAcceptsControls);
  FControlStyle.Exclude(csSetCaption);
  // This runs before the two buttons exist, so ArrangeButtons has to tolerate null buttons.
  SetBounds(0, 0, 16, 25);
  SetTabStop(false);
}

// The buttons are made here and not in the constructor. Code that creates the pair with new must
// call this before the glyph, delay or flat setters, which use the buttons unchecked;
// TWbSpinEdit's constructor does so.
void TWbSpinButtons::AfterConstruction() {
  inherited::AfterConstruction();
  FUpRightButton = CreateButton();
  FDownLeftButton = CreateButton();
  // Clearing the glyphs must wait until both buttons exist, because GlyphChanged ignores changes
  // before that. It is GlyphChanged that gives each button its first arrow.
  SetGlyphUpRight(nullptr);
  SetGlyphDownLeft(nullptr);
  ArrangeButtons(GetWidth(), GetHeight());
}

TWbControlButton* TWbSpinButtons::CreateButton() {
  auto* button = new TWbControlButton(this);
  button->SetParent(this);
  button->SetOnClick(MakeEvent<&TWbSpinButtons::ButtonClick>(this));
  button->SetOnMouseDown(MakeEvent<&TWbSpinButtons::ButtonMouseDown>(this));
  button->SetVisible(true);
  button->SetEnabled(true);
  // Holding the mouse down repeats the click, paced by the Delay and InitialDelay that the pair
  // passes on to both buttons.
  button->SetRepeatClicks(true);
  // The spin buttons, not the button, answer glyph changes: a glyph read into the button in place
  // must switch it from its arrow to the picture, and the two images of a spin glyph stay two.
  button->GetGlyph()->SetOnChange(MakeEvent<&TWbSpinButtons::GlyphChanged>(this));
  button->SetNumGlyphs(2);
  return button;
}

// Splits the area between the buttons, leaving one pixel free at the bottom. At 16 by 25 in
// vertical orientation half is 12, so the upper button covers rows 0 to 11 and the lower one gets
// 25 - 12 - 1 = 12 rows from row 12. Side by side, the down button is on the left, and an odd
// width gives the spare pixel to the up button on the right.
void TWbSpinButtons::ArrangeButtons(Integer Width, Integer Height) {
  if (GetComponentState().Contains(csLoading) || !FUpRightButton || !FDownLeftButton) return;
  if (FOrientation == orVertical) {
    const Integer half = Height / 2;
    FUpRightButton->SetBounds(0, 0, Width, half);
    FDownLeftButton->SetBounds(0, half, Width, Height - half - 1);
  } else {
    const Integer half = Width / 2;
    FDownLeftButton->SetBounds(0, 0, half, Height - 1);
    FUpRightButton->SetBounds(half, 0, Width - half, Height - 1);
  }
}

void TWbSpinButtons::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
  ArrangeButtons(AWidth, AHeight);
}

void TWbSpinButtons::WMSize(TMessage& Message) {
  InheritedMessage(Message);
  ArrangeButtons(GetWidth(), GetHeight());
  Message.Result = 0;
}

// ArrangeButtons did nothing while csLoading was set, so the final size is applied to the buttons
// now.
void TWbSpinButtons::Loaded() {
  inherited::Loaded();
  ArrangeButtons(GetWidth(), GetHeight());
}

// Chooses picture or arrow by whether the sender's glyph is empty: a filled glyph sets cbsNone, an
// empty one brings back the arrow that suits FDirection. The custom flags set here also decide
// whether the glyph properties are stored.
void TWbSpinButtons::GlyphChanged(TObject* Sender) {
  // Buttons still being made have no glyph to answer for.
  if (!FUpRightButton || !FDownLeftButton) return;
  const bool sideways = FDirection == sdLeftRight;
  if (Sender == FUpRightButton->GetGlyph()) {
    FCustomUpRightGlyph = !FUpRightButton->GetGlyph()->GetEmpty();
    FUpRightButton->SetStyle(FCustomUpRightGlyph ? cbsNone : sideways ? cbsRight : cbsUp);
    FUpRightButton->Invalidate();
  } else if (Sender == FDownLeftButton->GetGlyph()) {
    FCustomDownLeftGlyph = !FDownLeftButton->GetGlyph()->GetEmpty();
    FDownLeftButton->SetStyle(FCustomDownLeftGlyph ? cbsNone : sideways ? cbsLeft : cbsDown);
    FDownLeftButton->Invalidate();
  }
}

void TWbSpinButtons::SetGlyphUpRight(TBitmap* Value) {
  FUpRightButton->SetGlyph(Value);  // none clears the glyph, which brings the arrow back
  if (!Value) return;
  FCustomUpRightGlyph = true;
  FUpRightButton->SetStyle(cbsNone);
}

void TWbSpinButtons::SetGlyphDownLeft(TBitmap* Value) {
  FDownLeftButton->SetGlyph(Value);
  if (!Value) return;
  FCustomDownLeftGlyph = true;
  FDownLeftButton->SetStyle(cbsNone);
}

// FDirection must change before the glyphs are cleared, since the clearing leads to GlyphChanged,
// which picks the arrows from it. Custom pictures are dropped by this too.
void TWbSpinButtons::SetDirection(TSpinDirection Value) {
  if (Value == FDirection) return;
  FDirection = Value;
  SetGlyphUpRight(nullptr);
  SetGlyphDownLeft(nullptr);
  Invalidate();
}

void TWbSpinButtons::SetOrientation(TOrientation Value) {
  if (Value == FOrientation) return;
  FOrientation = Value;
  // Keeps the size of a single button: a vertical pair 16 wide becomes 32 wide when laid sideways,
  // and 16 again on the way back. During loading the width comes from the stream and must not be
  // scaled.
  if (!GetComponentState().Contains(csLoading)) SetWidth(Value == orVertical ? GetWidth() / 2 : GetWidth() * 2);
  ArrangeButtons(GetWidth(), GetHeight());
  Invalidate();
}

void TWbSpinButtons::SetFlat(bool Value) {
  if (Value == FFlat) return;
  FFlat = Value;
  FUpRightButton->SetFlat(Value);
  FDownLeftButton->SetFlat(Value);
}

void TWbSpinButtons::CMColorChanged(TMessage& Message) {
  InheritedMessage(Message);
  FUpRightButton->SetColor(GetColor());
  FDownLeftButton->SetColor(GetColor());
}

void TWbSpinButtons::CMEnabledChanged(TMessage& Message) {
  InheritedMessage(Message);
  FUpRightButton->SetEnabled(GetEnabled());
  FDownLeftButton->SetEnabled(GetEnabled());
}

void TWbSpinButtons::SetDelay(Word Value) {
  FUpRightButton->SetDelay(Value);
  FDownLeftButton->SetDelay(Value);
}

void TWbSpinButtons::SetInitialDelay(Word Value) {
  FUpRightButton->SetInitialDelay(Value);
  FDownLeftButton->SetInitialDelay(Value);
}

// Registers for free notification so that Notification can clear the pointer when the control is
// destroyed; the old control is released from it first.
void TWbSpinButtons::SetFocusControl(TWinControl* Value) {
  if (Value == FFocusControl) return;
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = Value;
  if (Value) Value->FreeNotification(this);
}

void TWbSpinButtons::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

// Reports whether the focus really arrived, as a handler or another control's exit can keep it
// away.
bool TWbSpinButtons::TakeFocus(TWinControl* Control) {
  Control->SetFocus();
  return Control->Focused();
}

// Moves the focus before the click counts. FocusControl comes first if it is a tab stop, can take
// focus and lacks it; otherwise the pair takes the focus itself when its own TabStop is set.
void TWbSpinButtons::ButtonMouseDown(TObject*, TMouseButton Button, TShiftState, Integer, Integer) {
  if (Button != mbLeft) return;
  if (FFocusControl && FFocusControl->GetTabStop() && FFocusControl->CanFocus() && !FFocusControl->Focused()) {
    // A focus that does not come cancels the click without a word.
    if (!TakeFocus(FFocusControl)) Abort();
    return;
  }
  if (GetTabStop() && !Focused() && CanFocus() && !TakeFocus(this)) Abort();
}

void TWbSpinButtons::ButtonClick(TObject* Sender) {
  if (Sender == FUpRightButton)
    DoUpRightClick();
  else
    DoDownLeftClick();
}

// Goes through the buttons' Click, so a key takes the same path through ButtonClick as the mouse.
void TWbSpinButtons::KeyDown(Word& Key, TShiftState Shift) {
  if (Key == VK_UP) FUpRightButton->Click();
  if (Key == VK_DOWN) FDownLeftButton->Click();
  inherited::KeyDown(Key, Shift);
}

// Without this a dialog would use the arrow keys to move between controls, and KeyDown would not
// see them.
void TWbSpinButtons::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS; }

// ---- TWbSpinEdit --------------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TWbSpinEdit,
    PROPERTY(AllowBlank).Default(false),
    PROPERTY(AllowKeyEdit).Default(false),
    PROPERTY(Alignment).Default(taRightJustify),
    PROPERTY(BlankValue),
    PROPERTY(ButtonWidth).Default(17),
    PROPERTY(ButtonUpGlyph).Stored<&TWbSpinEdit::IsUpGlyphStored>(),
    PROPERTY(ButtonUpNumGlyphs).Stored<&TWbSpinEdit::IsUpGlyphStored>().Default(2),
    PROPERTY(ButtonDownGlyph).Stored<&TWbSpinEdit::IsDownGlyphStored>(),
    PROPERTY(ButtonDownNumGlyphs).Stored<&TWbSpinEdit::IsDownGlyphStored>().Default(2),
    PROPERTY(CheckRange).Default(false),
    PROPERTY(Decimals).Default(0),
    PROPERTY(Direction).Default(sdUpDown),
    PROPERTY(FlatButtonColor).Idents(ColorIdentMap).Default(clBtnFace),
    PROPERTY(FlatButtons).Stored<&TWbSpinEdit::NotFromController<fcpFlatButtons>>().Default(false),
    PROPERTY(Increment).Default(1.0),
    PROPERTY(IntegersOnly).Default(true),
    PROPERTY(Max).Default(100.0),
    PROPERTY(Min).Default(0.0),
    PROPERTY(Orientation).Default(orVertical),
    PROPERTY(PageSize).Default(10.0),
    PROPERTY(Value),
    PROPERTY(OnChanging),
    PROPERTY(OnButtonClick),
    PROPERTY(OnMouseWheel),
    PROPERTY(OnMouseWheelDown),
    PROPERTY(OnMouseWheelUp),
    WB_FRAMED_EDIT_PUBLISHED,
    // The value is the text: Value is stored, and the text is not a property of its own.
    UNPUBLISHED(MaxLength),
    UNPUBLISHED(Text))
TAVREN_MESSAGE_TABLE(TWbSpinEdit,
    MESSAGE_HANDLER(WM_SIZE, WMSize),
    MESSAGE_HANDLER(WM_PASTE, WMPasteOrCut),
    MESSAGE_HANDLER(WM_CUT, WMPasteOrCut),
    MESSAGE_HANDLER(CM_ENTER, CMEnter),
    MESSAGE_HANDLER(CM_EXIT, CMExit),
    MESSAGE_HANDLER(CM_COLORCHANGED, CMColorChanged),
    MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged),
    MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged))

TWbSpinEdit::TWbSpinEdit(TComponent* AOwner) : TWbCustomEdit(AOwner) {
  FButtons = new TWbSpinButtons(this);
  // Creates the two inner buttons, which the calls below rely on.
  FButtons->AfterConstruction();
  FButtons->SetParent(this);
  FButtons->SetBounds(0, 0, 17, 17);
  FButtons->SetVisible(true);
  // Pressing a spin button puts the focus in the edit, so typing and stepping can be mixed.
  FButtons->SetFocusControl(this);
  FButtons->SetOnUpRightClick(MakeEvent<&TWbSpinEdit::UpClick>(this));
  FButtons->SetOnDownLeftClick(MakeEvent<&TWbSpinEdit::DownClick>(this));
  // Keeps the component's name from being copied into the text, which here is the value.
  FControlStyle.Exclude(csSetCaption);
  SetWidth(47);
  SetAlignment(taRightJustify);
  SetValue(0);
}

TWbControlButton* TWbSpinEdit::GetButton(TSpinButtonType Kind) {
  return Kind == sbUp ? FButtons->GetUpRightButton() : FButtons->GetDownLeftButton();
}

// ---- Value -----------------------------------------------------------------------------------------

Extended TWbSpinEdit::GetValue() {
  const String text = GetText();
  Extended value;
  // Text that is no number, such as a lone minus sign, counts as Min.
  if (!text.empty()) return TryStrToFloat(text, value) ? value : FMin;
  if (FAllowBlank) return FBlankValue;
  // Reading the value of an empty edit writes Min's text into it, but not while the user is
  // typing there: the text just rubbed out would come back under the caret (leaving the edit
  // sets the value anyway).
  if (Focused()) return FMin;
  SetText(FloatToStr(FMin));
  return TryStrToFloat(GetText(), value) ? value : FMin;
}

// Equal Min and Max mean no limits unless CheckRange is set. With 0 and 100, 250 becomes 100; with
// 0 and 0 it stays 250, but becomes 0 once CheckRange is on.
Extended TWbSpinEdit::CheckValue(Extended Value) {
  if (FMax != FMin || FCheckRange) {
    if (Value < FMin) return FMin;
    if (Value > FMax) return FMax;
  }
  return Value;
}

// Writes the clamped value as text and keeps the caret by the same digits. Selection and length
// must be read before SetText, which resets the caret in the native edit. The caret moves by at
// most one place: going from 99 to 100 with the caret at 2 puts it at 3, and going back returns it
// to 2. If text was selected, the caret is not restored.
void TWbSpinEdit::SetValue(Extended Value) {
  const bool tracked = GetParent() && HandleAllocated();
  Integer selStart = 0, oldLength = 0;
  bool nothingSelected = false;
  if (tracked) {
    selStart = GetSelStart();
    oldLength = Integer(GetText().size());
    nothingSelected = GetSelLength() == 0;
  }
  SetText(FloatToStrF(CheckValue(Value), ffFixed, 18, FDecimals));
  if (tracked && nothingSelected) {
    const Integer length = Integer(GetText().size());
    SetSelStart(length == oldLength ? selStart : length > oldLength ? selStart + 1 : std::max(selStart - 1, 0));
  }
}

Integer TWbSpinEdit::GetIntValue() { return Integer(Round(GetValue())); }

bool TWbSpinEdit::DoChanging(Extended NewValue) {
  // Stays true when no handler changes it, so stepping is allowed by default.
  bool allow = true;
  FOnChanging(this, NewValue, allow);
  return allow;
}

// The handler is asked about the unclamped sum, and SetValue applies the limits afterwards. At 95
// with a step of 10 and Max 100, OnChanging sees 105 and the edit shows 100. The button click
// event follows the change, and also fires when the limit left the value as it was.
void TWbSpinEdit::Increase(Extended Step) {
  if (GetReadOnly()) {
    MessageBeep(0);
    return;
  }
  const Extended v = GetValue();
  if (!DoChanging(v + Step)) return;
  SetValue(v + Step);
  DoButtonClick(sbUp);
}

// Mirrors Increase: the same read-only beep, the same question to OnChanging and the same order,
// with the step subtracted.
void TWbSpinEdit::Decrease(Extended Step) {
  if (GetReadOnly()) {
    MessageBeep(0);
    return;
  }
  const Extended v = GetValue();
  if (!DoChanging(v - Step)) return;
  SetValue(v - Step);
  DoButtonClick(sbDown);
}

void TWbSpinEdit::SetMin(Extended Value) {
  if (Value == FMin) return;
  FMin = Value;
  // Min and Max may not cross: a Min of 150 over a Max of 100 lifts Max to 150.
  if (FMin > FMax) FMax = FMin;
  // Reads the text and writes it back so that the new limit takes hold: 5 becomes 20 when Min
  // rises to 20 with Max at 100.
  SetValue(GetValue());
  Invalidate();
}

void TWbSpinEdit::SetMax(Extended Value) {
  if (Value == FMax) return;
  FMax = Value;
  // The limit set last wins, so Min follows Max downwards.
  if (FMax < FMin) FMin = FMax;
  SetValue(GetValue());
  Invalidate();
}

void TWbSpinEdit::SetCheckRange(bool Value) {
  if (Value == FCheckRange) return;
  FCheckRange = Value;
  // Matters when Min equals Max, as CheckValue applies differing limits in either case.
  SetValue(GetValue());
}

void TWbSpinEdit::SetDecimals(Byte Value) {
  if (Value == FDecimals) return;
  FDecimals = Value;
  // Reformats from the text, so digits cut off are gone for good: 2.75 shown with no decimals
  // becomes 3, and raising Decimals to 2 again gives 3.00.
  SetValue(GetValue());
}

void TWbSpinEdit::SetIntegersOnly(bool Value) {
  if (Value == FIntegersOnly) return;
  FIntegersOnly = Value;
  // Switching off leaves Decimals at its current setting; it just lets IsValidChar accept the
  // decimal separator.
  if (Value) {
    SetDecimals(0);
    SetValue(Extended(Round(GetValue())));
  }
}

// ---- Keys ----------------------------------------------------------------------------------------------

void TWbSpinEdit::KeyDown(Word& Key, TShiftState Shift) {
  // Runs first, so a key handler that changes or clears Key decides what the switch below sees.
  inherited::KeyDown(Key, Shift);
  switch (Key) {
    case VK_DELETE:
      if (!FAllowKeyEdit) {
        MessageBeep(0);
        Key = 0;
      }
      break;
    // Clearing Key stops the native edit from also moving the caret on the keys used for stepping.
    case VK_PRIOR: Increase(FPageSize); Key = 0; break;
    case VK_NEXT: Decrease(FPageSize); Key = 0; break;
    case VK_UP: Increase(FIncrement); Key = 0; break;
    case VK_DOWN: Decrease(FIncrement); Key = 0; break;
    default: break;
  }
}

// Judges a character against the current text and selection, as it would replace that selection.
// Rejected characters are swallowed with a beep by KeyPress.
bool TWbSpinEdit::IsValidChar(Char Key) {
  const Char separator = FormatSettings.DecimalSeparator;
  const String text = GetText();
  const Integer selStart = GetSelStart(), selLength = GetSelLength();
  // The start is capped at the text length because substr throws when it lies beyond the end.
  const String selected = text.substr(size_t(std::min<Integer>(selStart, Integer(text.size()))), size_t(selLength));
  // Control characters pass, so shortcuts such as Ctrl+C reach the edit, but Enter does not. The
  // unsigned cast keeps characters from 0x80 up from passing as negative values where Char is
  // signed.
  bool valid = Key == '+' || Key == '-' || (Key >= '0' && Key <= '9') || (!FIntegersOnly && Key == separator) ||
               ((static_cast<unsigned char>(Key) < 0x20) && Key != '\r');
  // One separator at most: a second is accepted when the selection being replaced contains the
  // first.
  if (valid && !FIntegersOnly && Key == separator)
    valid = text.find(separator) == String::npos || selected.find(separator) != String::npos;
  // A sign needs the caret at the start of text that has none, or a selection covering everything.
  // In 12 a minus is accepted at position 0 but not at 1; over a fully selected -5 it is accepted.
  if (valid && (Key == '+' || Key == '-')) {
    const bool noSign = text.find('+') == String::npos && text.find('-') == String::npos;
    valid = (selStart == 0 && noSign) || selLength == Integer(text.size());
  }
  // Typing is off unless AllowKeyEdit: only stepping changes the value.
  if (!FAllowKeyEdit && (Key == '\b' || static_cast<unsigned char>(Key) >= 0x20)) valid = false;
  return valid;
}

void TWbSpinEdit::KeyPress(Char& Key) {
  inherited::KeyPress(Key);
  // The inherited handling has already consumed the key, so there is nothing to test and no beep.
  if (Key == 0) return;
  if (!IsValidChar(Key)) {
    Key = 0;
    MessageBeep(0);
  }
}

// Does nothing when editing by hand is off or the edit is read-only. Pasted text does not pass
// through IsValidChar; CMExit turns it into a number or Min later.
void TWbSpinEdit::WMPasteOrCut(TMessage& Message) {
  if (FAllowKeyEdit && !GetReadOnly()) InheritedMessage(Message);
}

// Takes one step for each wheel message whatever the size of the delta, and a page step with Ctrl
// held. Returning true marks the wheel as handled, so it is not offered to the parent.
bool TWbSpinEdit::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  inherited::DoMouseWheel(Shift, WheelDelta, MousePos);
  const Extended step = Shift.Contains(ssCtrl) ? FPageSize : FIncrement;
  if (WheelDelta > 0)
    Increase(step);
  else if (WheelDelta < 0)
    Decrease(step);
  return true;
}

// ---- Focus -----------------------------------------------------------------------------------------

void TWbSpinEdit::CMEnter(TMessage& Message) {
  InheritedMessage(Message);
  UpdateEditMargins();
  // With the left button down the focus came from a click, and selecting everything would override
  // the caret position the user chose.
  if (GetAutoSelect() && !(GetKeyState(VK_LBUTTON) & 0x8000)) SelectAll();
}

// Leaving the edit settles what was typed: 250 becomes 100 under a Max of 100, 7 becomes 7.00 with
// two decimals, and unreadable text becomes Min. An empty edit stays empty if AllowBlank is set.
void TWbSpinEdit::CMExit(TMessage& Message) {
  InheritedMessage(Message);
  UpdateEditMargins();
  if (FAllowBlank && GetText().empty()) return;
  Extended value;
  SetValue(TryStrToFloat(GetText(), value) ? value : FMin);
}

// ---- Layout and look -------------------------------------------------------------------------------

void TWbSpinEdit::ArrangeButtons() {
  if (GetComponentState().Contains(csLoading) || !FButtons) return;
  const Integer minHeight = FontMinEditHeight(GetFont());
  if (GetHeight() < minHeight) {
    SetHeight(minHeight);  // the resize comes back here
    return;
  }
  const Integer w = FButtons->GetWidth();
  if (UsesRightToLeftReading(this))
    FButtons->SetBounds(0, 0, w, GetHeight() - 3);
  else if (GetFrameVisible() || GetCtl3D()) {
    if (ThemeServices()->ThemesEnabled())
      FButtons->SetBounds(GetWidth() - w - 3, -1, w, GetHeight() - 1);
    else
      FButtons->SetBounds(GetWidth() - w - 4, 0, w, GetHeight() - 3);
  } else {
    FButtons->SetBounds(GetWidth() - w - 1, 1, w, GetHeight() - 3);
  }
  UpdateEditMargins();
}

// Reserves the pair's width plus 2 pixels on its side, and nothing when read-only, since the
// buttons are then hidden. The message takes the left margin in the low word and the right one in
// the high word, so for a pair 17 wide the right margin is sent as 19 shifted by 16.
void TWbSpinEdit::UpdateEditMargins() {
  // Asking for the handle would create the window too early; CreateWnd calls this again once it
  // exists.
  if (!HandleAllocated()) return;
  if (GetReadOnly()) {
    SendMessage(GetHandle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    return;
  }
  if (GetComponentState().Contains(csLoading)) return;
  const Integer margin = FButtons->GetWidth() + 2;
  const bool left = UsesRightToLeftReading(this);
  SendMessage(GetHandle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
              left ? LPARAM(margin) : LPARAM(margin) << 16);
}

void TWbSpinEdit::GetEditRect(TRect& Rect) {
  Rect = GetClientRect();
  if (!GetReadOnly()) Rect.Right -= FButtons->GetWidth() + 2;
}

void TWbSpinEdit::ReadOnlyChanged() {
  inherited::ReadOnlyChanged();
  FButtons->SetVisible(!GetReadOnly());
  // Ends in UpdateEditMargins, which gives the text the room of the hidden buttons or takes it
  // back.
  ArrangeButtons();
}

void TWbSpinEdit::SetButtonWidth(Integer Value) {
  Value = std::max(Value, 0);
  if (Value == FButtonWidth) return;
  FButtonWidth = Value;
  // FButtonWidth is the width of one button, so a sideways pair needs twice that: 17 gives 34.
  FButtons->SetWidth(GetOrientation() == orVertical ? Value : Value * 2);
  ArrangeButtons();
  Invalidate();
}

void TWbSpinEdit::SetOrientation(TOrientation Value) {
  // The pair changes its own width here, so it must be placed against the edge again afterwards.
  FButtons->SetOrientation(Value);
  ArrangeButtons();
}

void TWbSpinEdit::SetFrameStyle(TFrameStyle Value) {
  if (Value == GetFrameStyle()) return;
  inherited::SetFrameStyle(Value);
  // Whether a frame is visible decides the offsets of the buttons.
  ArrangeButtons();
}

void TWbSpinEdit::SetFlatButtons(bool Value) {
  inherited::SetFlatButtons(Value);
  FButtons->SetFlat(Value);
  ArrangeButtons();
}

// Applies when FlatButtons is set. While the mouse is over the edit or it has the focus, the
// buttons stand out: with themes they lose their flat look, and without them they take
// FlatButtonColor instead of the edit's colour.
void TWbSpinEdit::InteractionStateChanged(bool IsMouse, bool Active) {
  inherited::InteractionStateChanged(IsMouse, Active);
  if (!GetFlatButtons()) return;
  const bool lively = Active || HasFocus();
  if (ThemeServices()->ThemesEnabled()) {
    FButtons->SetFlat(!lively);
    FButtons->SetColor(GetColor());
  } else {
    FButtons->SetColor(lively ? FFlatButtonColor : GetColor());
  }
}

void TWbSpinEdit::CMColorChanged(TMessage& Message) {
  InheritedMessage(Message);
  if (FButtons) FButtons->SetColor(GetColor());
}

void TWbSpinEdit::CMEnabledChanged(TMessage& Message) {
  InheritedMessage(Message);
  FButtons->SetEnabled(GetEnabled());
  if (GetFlatButtons()) FButtons->SetColor(GetColor());
  UpdateEditMargins();
}

void TWbSpinEdit::CMFontChanged(TMessage& Message) {
  InheritedMessage(Message);
  // The native edit can reset its margins along with the font, so they are sent again.
  UpdateEditMargins();
}

void TWbSpinEdit::WMSize(TMessage& Message) {
  InheritedMessage(Message);
  ArrangeButtons();
}

void TWbSpinEdit::CreateWnd() {
  inherited::CreateWnd();
  // Margins belong to the window and are lost whenever it is created anew.
  UpdateEditMargins();
}

void TWbSpinEdit::Loaded() {
  inherited::Loaded();
  ArrangeButtons();
}

void TWbSpinEdit::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  // Lets older forms that still hold this property load: its value is read and dropped. With no
  // writer and a false data flag it is not written back.
  Filer->DefineProperty("FlatButtonParentColor", &TWbOldPropReader::SkipBooleanValue, nullptr, false);
}

// Registers both classes by name so that form streaming can create them.
void WbSpnEdtStart() { RegisterClasses({TWbSpinEdit::ClassInfo(), TWbSpinButtons::ClassInfo()}); }
