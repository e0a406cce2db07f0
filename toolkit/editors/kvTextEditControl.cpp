// The text editor: the edit value's link with the inner edit's text, lookup with incremental
// search and completion, the item index, clipboard and selection operations, and the keys.

#include <algorithm>
#include <exception>

#include "controls/Edit.h"
#include "rtl/SysUtils.h"
#include "rtl/Variants.h"
#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/editors/kvTextEdit.h"
#include "user/Clipboard.h"
#include "user/VirtualKeys.h"
#include "vcl/ControlsMessages.h"

namespace {

// The clipboard's text; empty when it holds none.
bool ReadClipboardText(String& Text) {
  // OpenClipboard fails while another window holds the clipboard; the answer is then false and
  // Text keeps what it had.
  if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(nullptr)) return false;
  HANDLE data = GetClipboardData(CF_TEXT);
  const char* text = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
  // The handle stays the clipboard's property, so the text is copied out before the unlock and the
  // close and the handle is not freed.
  if (text) Text = text;
  if (data) GlobalUnlock(data);
  CloseClipboard();
  return text != nullptr;
}

// Sets a flag for a scope and puts its old value back, also when the scope is left by an exception.
class TTextFlagScope {
 public:
  // FOld is read in the initialiser list, before the body overwrites the flag. FFlag is a
  // reference, so the destructor writes to the caller's variable itself.
  TTextFlagScope(bool& Flag, bool Value) : FFlag(Flag), FOld(Flag) { Flag = Value; }
  ~TTextFlagScope() { FFlag = FOld; }

 private:
  bool& FFlag;
  bool FOld;
};

}  // namespace

TAVREN_CLASS_IMPL(TkvCustomTextEdit)

TAVREN_MESSAGE_TABLE(TkvCustomTextEdit, MESSAGE_HANDLER(WM_GETTEXT, WMGetText),
                     MESSAGE_HANDLER(WM_GETTEXTLENGTH, WMGetTextLength), MESSAGE_HANDLER(WM_SETTEXT, WMSetText),
                     MESSAGE_HANDLER(WM_CLEAR, WMClear))

// ---- Life ---------------------------------------------------------------------------------------

TkvCustomTextEdit::TkvCustomTextEdit(TComponent* AOwner, bool AInplace, TkvCustomEditPropertiesClass APropertiesClass,
                                     TClassOf<TWinControl> AInnerEditClass)
    : TkvCustomEdit(AOwner, AInplace, APropertiesClass, AInnerEditClass) {
  // The framework's set-up ran in the base constructor, which cannot reach this class's
  // SetupInnerEdit; the text editor's follows.
  SetupInnerTextEdit();
  SetWidth(121);
  SetHeight(21);
  // The lookup data stays null when the properties name no class for it, which is why later
  // methods test FLookupData before using it.
  if (TClassOf<TkvCustomTextEditLookupData> lookup = TextProperties()->LookupDataClass()) {
    FLookupData.reset(lookup.Create(this));
    FLookupData->SetOnItemPicked(MakeEvent<&TkvCustomTextEdit::ApplyLookupSelection>(this));
  }
  // The destructor removes this registration again; the two calls have to stay paired.
  if (TkvFormatController* controller = TheFormatController()) controller->AddListener(this);
}

// For a set-up that runs once the object is constructed: the virtual call then lands here and does
// both halves, where the constructor had to add the second half itself.
void TkvCustomTextEdit::SetupInnerEdit() {
  TkvCustomEdit::SetupInnerEdit();
  SetupInnerTextEdit();
}

void TkvCustomTextEdit::SetupInnerTextEdit() {
  if (TCustomEdit* inner = InnerTextControl()) inner->SetColor(clWindow);
  if (IkvInnerTextEdit* inner = GetInnerTextEditIntf())
    inner->SetSelectionChangedHandler(MakeEvent<&TkvCustomTextEdit::SelectionChangedHook>(this));
}

TkvCustomTextEdit::~TkvCustomTextEdit() {
  // A late WM_GETTEXT still answers the text.
  FSavedText = TextForMessage();
  // The editor leaves the listener list before its parts are taken down, so a format change is no
  // longer reported to a half-destroyed editor.
  if (TkvFormatController* controller = TheFormatController()) controller->RemoveListener(this);
  FLookupData.reset();
}

void TkvCustomTextEdit::Loaded() {
  TkvCustomEdit::Loaded();
  RefreshViewInfo(false);
}

// ---- Value model --------------------------------------------------------------------------------

void TkvCustomTextEdit::ReadDisplayText(String& Text) {
  Text.clear();
  if (!GetInnerEdit()) return;
  Variant value;
  GetInnerEdit()->ReadInnerValue(value);
  Text = VarToStr(value);
}

String TkvCustomTextEdit::GetText() {
  String text;
  ReadDisplayText(text);
  return text;
}

// The answer of TrySetDisplayText is dropped, so a text that the properties refuse leaves the
// editor as it was, without an error.
void TkvCustomTextEdit::SetText(const String& Value) { TrySetDisplayText(Value); }

void TkvCustomTextEdit::EditingValueToEditValue(Variant& Value) { Value = GetText(); }

void TkvCustomTextEdit::SetDisplayValue(const Variant& Value) {
  if (IkvCustomInnerEdit* inner = GetInnerEdit()) inner->WriteInnerValue(Value);
}

void TkvCustomTextEdit::ConvertDisplayToEditValue(const Variant& Display, Variant& Value, bool) { Value = Display; }

// Value to display. A value the properties accept is formatted as usual. A refused one shows the
// empty display value while the editor has the focus; otherwise a date is shown as date and time
// text and other values as plain text, or as nothing when they cannot be converted.
void TkvCustomTextEdit::UpdateDisplayFromEditValue() {
  TkvCustomTextEditProperties* properties = TextProperties();
  Variant value;
  GetEditValue(value);
  Variant display;
  if (properties->CanValidate()) {
    bool accepted = properties->AcceptsEditValue(value);
    if (accepted) {
      MakeDisplayValue(value, display, PrefersEditFormat());
    } else if (Focused()) {
      display = properties->EmptyDisplayValue();
    } else if (VarType(value) == varDate) {
      display = DateTimeToStr(VarToDateTime(value));
    } else {
      try {
        display = VarToStr(value);
      } catch (const EVariantError&) {
        display = String();
      }
    }
  } else {
    MakeDisplayValue(value, display, PrefersEditFormat());
  }
  // Writing the display must not count as a modification, so the modified state is pushed before
  // the write and popped on both ways out, the normal one and the exception.
  PushModifiedState();
  {
    // HandleInnerEditChange reads this flag while the write is under way and passes it to
    // UsesThousandSeparators, which can so tell a refresh from typing.
    TTextFlagScope synchronising(FDisplaySynchronising, true);
    try {
      GetDataBinding()->SetDisplayValue(display);
    } catch (...) {
      PopModifiedState();
      throw;
    }
  }
  PopModifiedState();
  ResetCompletion();
  RefreshDisplayText();
}

// Display to value, the counterpart of UpdateDisplayFromEditValue. When the properties cannot
// compare edit values, no old value is read, changed stays false and neither event is raised,
// though the new value is still kept.
void TkvCustomTextEdit::UpdateEditValueFromDisplay() {
  TkvCustomTextEditProperties* properties = TextProperties();
  bool compares = properties->CanCompareEditValues();
  Variant old;
  if (compares) GetEditValue(old);
  Variant value;
  ConvertDisplayToEditValue(Variant(GetText()), value, PrefersEditFormat());
  KeepEditValue(value);
  bool changed = compares && !VarSameTypeAndValue(old, value);
  // The modified mark is settled before the events, so a handler already sees whether the change
  // came from the user or from the program.
  if (IsKeyboardAction())
    MarkModifiedByUser(true);
  else
    SetModifiedFlag(false);
  if (!changed) return;
  TWeakRef<TkvCustomTextEdit> guard(this);
  RaiseEditValueChanged();
  // Text kinds raise OnChange from the text change itself.
  if (guard && !properties->InnerEditReportsChanges()) RaiseChange();
}

void TkvCustomTextEdit::PutDisplayValue(const Variant& Value) {
  TWeakRef<TkvCustomTextEdit> self(this);
  GetDataBinding()->SetDisplayValue(Value);
  // During a keyboard action the work ends with the display: the typed text is shown and this
  // method leaves the edit value alone. Set by the program, the text goes on into the edit value
  // and the pending completion is dropped.
  if (!self || IsKeyboardAction()) return;
  ResetCompletion();
  UpdateEditValueFromDisplay();
  // OnEditValueChanged may have freed the editor.
  if (self) SetModifiedFlag(false);
}

// In the free text style a text that the lookup does not contain is announced before the base
// class applies it, so a handler of the event can still add it to the items.
void TkvCustomTextEdit::ApplyDisplayValue(const Variant& Value) {
  if (TextProperties()->EditingStyleCode() == kvEditingFreeText && FLookupData &&
      !FLookupData->ContainsText(VarToStr(Value)))
    FireNewLookupDisplayText(VarToStr(Value));
  TkvCustomEdit::ApplyDisplayValue(Value);
}

bool TkvCustomTextEdit::TrySetDisplayText(const String& Text) {
  Variant value(Text);
  if (!TextProperties()->AcceptsTextValue(value, PrefersEditFormat())) return false;
  // The edit is requested after the text has passed the check, so a refused text does not start an
  // edit.
  if (IsKeyboardAction() && !RequestEdit()) return false;
  PutDisplayValue(value);
  return true;
}

// Brings display and value together after the properties changed. The free text and no typing
// styles refresh an unmodified display from the binding and leave modified text alone; the other
// styles check the text again or rebuild it from the edit value.
void TkvCustomTextEdit::ResyncDisplay() {
  if (InnerEditMissing()) return;
  Byte style = TextProperties()->EditingStyleCode();
  if (style == kvEditingFreeText || style == kvEditingNoTyping) {
    if (!GetValueModified()) GetDataBinding()->UpdateDisplayValue();
    return;
  }
  if ((GetValueModified() && !IsValidated()) || NeedsFullSynchronize()) {
    // The text on display is the source here: if the properties no longer accept it, the empty
    // display value replaces it, and an unmodified editor then takes its edit value from the
    // result.
    Variant text(GetText());
    if (!TextProperties()->AcceptsTextValue(text, true)) {
      PushModifiedState();
      try {
        SetDisplayValue(Variant(TextProperties()->EmptyDisplayValue()));
      } catch (...) {
        PopModifiedState();
        throw;
      }
      PopModifiedState();
    }
    if (!GetValueModified()) UpdateEditValueFromDisplay();
  } else {
    UpdateDisplayFromEditValue();
  }
}

bool TkvCustomTextEdit::NeedsFullSynchronize() { return !IsInplace() && !IsDataStorageBound(); }

void TkvCustomTextEdit::RefreshDisplayText() {
  std::unique_ptr<TkvCustomEditViewData> data(MakeViewData());
  auto* textData = static_cast<TkvCustomTextEditViewData*>(data.get());
  TkvCustomTextEditViewInfo* info = GetTextViewInfo();
  Variant text(GetText());
  textData->SetViewInfoText(text, info);
  // Without a window the text in the view info is enough; the selection and the repaint below need
  // the handle.
  if (!HandleAllocated()) return;
  RecalcAtCursor();
  // The list styles show their selection themselves while the inner edit is hidden; without
  // typing (style 3) there is never one to show.
  info->SelStart = 0;
  info->SelLength = 0;
  if (info->EditingStyle == kvEditingStrictList && FCompletionPending &&
      TextProperties()->GetKeepCompletionSelected()) {
    // Only the strict list style with a kept completion gets here. With "German" shown and "rman"
    // proposed, the length is 6 and the selection starts at 2 with length 4.
    Integer length = static_cast<Integer>(info->Text.size());
    // On a selection bar the whole text is already highlighted, so the typed part is marked
    // instead, in swapped colours: for the same "German" that is start 0 and length 6 - 4 = 2.
    // Without the bar the proposed part is marked in the usual colours.
    if (info->SelectionBarShown) {
      info->SelStart = 0;
      info->SelLength = length - CurrentSelLength();
      info->SelTextColor = clHighlight;
      info->SelBackgroundColor = clHighlightText;
    } else {
      info->SelStart = CurrentSelStart();
      info->SelLength = CurrentSelLength();
      info->SelTextColor = clHighlightText;
      info->SelBackgroundColor = clHighlight;
    }
  }
  info->TextOut.Initialized = false;
  TRect all(0, 0, GetWidth(), GetHeight());
  // FALSE leaves the background unerased before the repaint.
  InvalidateRect(GetHandle(), &all, FALSE);
}

// ---- Change events ------------------------------------------------------------------------------

void TkvCustomTextEdit::HandleInnerEditChange() {
  // Change events wait while the text is refreshed and regrouped: a handler hears of the typed
  // digit once, with its separators in place.
  TkvChangeEventsLock lock(this);
  TkvCustomEdit::HandleInnerEditChange();
  // While the inner edit is hidden the editor paints the text itself, so a change in the inner
  // edit has to be carried over to the view info.
  if (!GetTextViewInfo()->InnerEditShown) RefreshDisplayText();
  if (Focused() && TextProperties()->IsValueNumeric() &&
      TextProperties()->UsesThousandSeparators(FDisplaySynchronising))
    ReformatThousands();
}

void TkvCustomTextEdit::ReformatThousands() {
  IkvInnerTextEdit* inner = GetInnerTextEditIntf();
  if (!inner) return;
  String text = GetText();
  const TFormatSettings& settings = FormatSettings;
  String grouped = InsertThousandSeparators(text, settings);
  Extended number;
  // Text that is grouped already, or is no number once the separators are stripped, stays as
  // typed. The first test also ends a second round, should the write below report a change again.
  if (grouped == text || !TryStrToFloat(StripThousandSeparators(grouped, settings), number)) return;
  // The caret stays after as many characters that are no separators as before.
  Integer caret = inner->GetSelStart();
  Integer kept = 0;
  for (Integer i = 0; i < caret && i < static_cast<Integer>(text.size()); ++i)
    if (text[i] != settings.ThousandSeparator) ++kept;
  inner->WriteInnerValue(Variant(grouped));
  if (caret == 0) return;
  // With a comma as separator, "1234" and the caret at 2 give kept = 2. In "1,234" the loop passes
  // "1", the comma and "2", and the caret lands at 3, again right after the "2".
  Integer at = 0;
  for (Integer seen = 0; at < static_cast<Integer>(grouped.size()) && seen < kept; ++at)
    if (grouped[at] != settings.ThousandSeparator) ++seen;
  inner->SetSelStart(at);
}

// The edit value itself does not change; only its display is built anew, after the properties have
// been notified.
void TkvCustomTextEdit::PropertiesFormatsChanged() {
  TextProperties()->NotifyChanged();
  UpdateDisplayFromEditValue();
}

// ---- Typing -------------------------------------------------------------------------------------

TkvTextChange TkvCustomTextEdit::PrepareTextChange(const String& NewPart) {
  // Works out the text that would result if NewPart replaced the selection, without writing it.
  // Accepted is set at the very end, so callers must test it before using Text: an early return
  // can leave Text and Caret filled in.
  TkvTextChange change;
  TkvCustomTextEditProperties* properties = TextProperties();
  Byte style = properties->EditingStyleCode();
  if (IsKeyboardAction() && style == kvEditingNoTyping) return change;
  // These two styles have no partial replacement, so the whole text is selected and the new part
  // takes its place.
  if (style == kvEditingStrictList || style == kvEditingNoTyping) SelectWholeText();
  String text = GetText();
  // The inner edit's selection may reach past the text just read; the clamps keep the substr calls
  // below in range.
  Integer start = std::min<Integer>(CurrentSelStart(), static_cast<Integer>(text.size()));
  Integer length = std::min<Integer>(CurrentSelLength(), static_cast<Integer>(text.size()) - start);
  Integer limit = properties->GetMaxLength();
  if (IsKeyboardAction() && style == kvEditingFreeText && limit > 0) {
    // The new part wins over the text behind it. With limit 5, "abcd", the caret at 1 and "XY"
    // pasted, head is "aXY" and Caret 3; the full "aXYbcd" is cut to "aXYbc", and Cut is true
    // because 5 < 4 - 0 + 2.
    String head = WideCharHead(text.substr(0, start) + NewPart, limit);
    change.Caret = static_cast<Integer>(head.size());
    // The text before the selection alone exceeds the limit, so there is no room for the new part
    // and the change is refused.
    if (change.Caret < start) return change;
    change.Text = WideCharHead(head + text.substr(start + length), limit);
    change.Cut = change.Text.size() < text.size() - length + NewPart.size();
  } else if (style == kvEditingStrictList) {
    change.Text = NewPart;
    change.Caret = static_cast<Integer>(NewPart.size());
  } else {
    change.Text = text.substr(0, start) + NewPart + text.substr(start + length);
    change.Caret = start + static_cast<Integer>(NewPart.size());
  }
  Variant value(change.Text);
  if (!properties->AcceptsTextValue(value, PrefersEditFormat())) return change;
  if (IsKeyboardAction() && !RequestEdit()) return change;
  // The text is read back from the checked variant, so the form that AcceptsTextValue leaves there
  // is the one handed on.
  change.Text = VarToStr(value);
  change.Accepted = true;
  return change;
}

void TkvCustomTextEdit::SetDisplayTextAsUser(const String& Text) {
  bool keyboard = IsKeyboardAction();
  // With the focus the text is treated like typing and PutDisplayValue stops at the display;
  // without it the edit value follows at once. The old state is put back at the end, provided the
  // editor still exists.
  SetKeyboardAction(Focused());
  TWeakRef<TkvCustomTextEdit> guard(this);
  try {
    TkvTextChange change = PrepareTextChange(Text);
    if (change.Accepted) {
      PutDisplayValue(Variant(change.Text));
      if (guard) PlaceCaret(change.Caret);
    }
  } catch (...) {
    if (guard) SetKeyboardAction(keyboard);
    throw;
  }
  if (guard) SetKeyboardAction(keyboard);
}

void TkvCustomTextEdit::SetTextAsUser(const String& Text) {
  if (!RequestEdit()) return;
  SetText(Text);
  // The mark comes last because SetText, outside a keyboard action, clears the modified flag on
  // its way through PutDisplayValue.
  MarkModifiedByUser(true);
}

void TkvCustomTextEdit::DeleteSelectedText() {
  if (CurrentSelLength() == 0) return;
  bool keyboard = IsKeyboardAction();
  SetKeyboardAction(Focused());
  TWeakRef<TkvCustomTextEdit> guard(this);
  try {
    String text = GetText();
    Integer start = CurrentSelStart();
    text.erase(static_cast<size_t>(start), static_cast<size_t>(CurrentSelLength()));
    // The caret moves to the gap only when the shortened text was accepted: "abcdef" with start 2
    // and length 3 becomes "abf" with the caret at 2. A refused deletion leaves text and selection
    // alone.
    if (TrySetDisplayText(text) && guard) PlaceCaret(start);
  } catch (...) {
    if (guard) SetKeyboardAction(keyboard);
    throw;
  }
  if (guard) SetKeyboardAction(keyboard);
}

Integer TkvCustomTextEdit::TextLength() { return static_cast<Integer>(GetText().size()); }

bool TkvCustomTextEdit::IsCharAllowed(Char Character) {
  return TkvCustomEdit::IsCharAllowed(Character) ||
         TextProperties()->GetAcceptedChars().test(static_cast<unsigned char>(Character));
}

// Control characters that change the text are Backspace (8), Ctrl+V (22) and Ctrl+X (24); Ctrl+C,
// Enter and Esc do not count. The unsigned cast makes the bytes of multi-byte characters, from 128
// up, count as text instead of as negative numbers.
bool TkvCustomTextEdit::IsModifyingChar(Char Character) {
  auto c = static_cast<unsigned char>(Character);
  return c == 8 || c == 22 || c == 24 || c >= 32;
}

bool TkvCustomTextEdit::IsModifyingKey(Word Key, TShiftState Shift) {
  bool modifying = TkvCustomEdit::IsModifyingKey(Key, Shift) || Key == VK_DELETE;
  // When the arrow and page keys scroll the lookup, they change the value as long as the popup is
  // closed. With the popup open, or with Alt held on Up and Down, they leave it alone and must not
  // ask for an edit.
  if (!UsesLookup() || !LookupKeysScroll(false)) return modifying;
  bool popupOpen = IsPopupOpen();
  switch (Key) {
    case VK_PRIOR:
    case VK_NEXT: return !popupOpen;
    case VK_UP:
    case VK_DOWN: return !Shift.Contains(ssAlt) && !popupOpen;
    default: return modifying;
  }
}

bool TkvCustomTextEdit::EditingAllowed() { return TextProperties()->EditingStyleCode() != kvEditingNoTyping; }

// ---- Selection ----------------------------------------------------------------------------------

Integer TkvCustomTextEdit::CurrentSelStart() {
  Byte style = TextProperties()->EditingStyleCode();
  // The text in these styles is painted, not edited, so the inner edit's own selection is not
  // reported. The strict list style has one only while a completion is pending; CurrentSelLength
  // follows the same rule.
  if (style == kvEditingNoTyping || (style == kvEditingStrictList && !FCompletionPending)) return 0;
  IkvInnerTextEdit* inner = GetInnerTextEditIntf();
  return inner ? inner->GetSelStart() : 0;
}

Integer TkvCustomTextEdit::CurrentSelLength() {
  Byte style = TextProperties()->EditingStyleCode();
  if (style == kvEditingNoTyping || (style == kvEditingStrictList && !FCompletionPending)) return 0;
  IkvInnerTextEdit* inner = GetInnerTextEditIntf();
  return inner ? inner->GetSelLength() : 0;
}

void TkvCustomTextEdit::PlaceCaret(Integer Position) {
  if (TextProperties()->EditingStyleCode() == kvEditingNoTyping) return;
  if (IkvInnerTextEdit* inner = GetInnerTextEditIntf()) inner->SetSelStart(Position);
}

void TkvCustomTextEdit::SetSelectionLength(Integer Length) {
  if (TextProperties()->EditingStyleCode() == kvEditingNoTyping) return;
  if (IkvInnerTextEdit* inner = GetInnerTextEditIntf()) inner->SetSelLength(Length);
}

void TkvCustomTextEdit::SelectRange(Integer Start, Integer Length) {
  // The start goes first: in VCL edits, setting SelStart collapses the selection, so a length set
  // before it would be lost.
  PlaceCaret(Start);
  SetSelectionLength(Length);
}

String TkvCustomTextEdit::SelectedText() {
  IkvInnerTextEdit* inner = GetInnerTextEditIntf();
  return inner ? inner->GetSelText() : String();
}

// Unlike PlaceCaret and SetSelectionLength this also works in the no typing style; ClipboardCopy
// depends on that.
void TkvCustomTextEdit::SelectWholeText() {
  if (IkvInnerTextEdit* inner = GetInnerTextEditIntf()) inner->SelectAll();
}

Integer TkvCustomTextEdit::CaretIndex() {
  auto* inner = dynamic_cast<TkvCustomInnerTextEdit*>(GetInnerControl());
  return inner ? inner->CaretCharIndex() : 0;
}

void TkvCustomTextEdit::SetCompletionPending(bool Value) {
  // A change of the flag repaints the editor, so calls that change nothing stop here, as do calls
  // without a window or under FCompletionLock. Search sets the field directly and repaints once at
  // its own end.
  if (!HandleAllocated() || Value == FCompletionPending || FCompletionLock) return;
  FCompletionPending = Value;
  RecalcAtCursor();
  RefreshDisplayText();
}

void TkvCustomTextEdit::ResetCompletion() {
  if (FLookupData) SetCompletionPending(false);
}

// ---- Clipboard ----------------------------------------------------------------------------------

void TkvCustomTextEdit::ClipboardCopy() {
  Byte style = TextProperties()->EditingStyleCode();
  if (style == kvEditingStrictList || style == kvEditingNoTyping) SelectWholeText();
  // The style tests are needed although the whole text was just selected: CurrentSelLength still
  // answers 0 in the no typing style, and in the strict list style without a pending completion.
  if (CurrentSelLength() > 0 || style == kvEditingStrictList || style == kvEditingNoTyping)
    if (IkvInnerTextEdit* inner = GetInnerTextEditIntf()) inner->CopyToClipboard();
}

void TkvCustomTextEdit::ClipboardCut() {
  if (CurrentSelLength() == 0) return;
  // Without the focus, cutting means copying and then replacing through SetDisplayTextAsUser,
  // which also updates the edit value.
  if (!Focused()) {
    ClipboardCopy();
    SetDisplayTextAsUser(String());
    return;
  }
  bool keyboard = IsKeyboardAction();
  SetKeyboardAction(true);
  TWeakRef<TkvCustomTextEdit> guard(this);
  try {
    // With the focus the native cut does the work; PrepareTextChange serves only to ask whether
    // the resulting text is acceptable and the edit may start.
    if (PrepareTextChange(String()).Accepted) GetInnerTextEditIntf()->DefaultWindowProc(WM_CUT, 0, 0);
  } catch (...) {
    if (guard) SetKeyboardAction(keyboard);
    throw;
  }
  if (guard) SetKeyboardAction(keyboard);
}

void TkvCustomTextEdit::ClipboardPaste() {
  String text;
  if (!ReadClipboardText(text)) return;
  // As with cutting, an unfocused editor takes the text through SetDisplayTextAsUser, and a
  // focused one lets the inner edit do the paste once the change is accepted.
  if (!Focused()) {
    SetDisplayTextAsUser(text);
    return;
  }
  bool keyboard = IsKeyboardAction();
  SetKeyboardAction(true);
  TWeakRef<TkvCustomTextEdit> guard(this);
  try {
    TkvTextChange change = PrepareTextChange(text);
    if (change.Accepted) PasteIntoInnerEdit(change);
  } catch (...) {
    if (guard) SetKeyboardAction(keyboard);
    throw;
  }
  if (guard) SetKeyboardAction(keyboard);
}

// The inner edit's own paste keeps the text after the selection and cuts the pasted text to the
// limit; when the limit cuts, the prepared text keeps the pasted text and cuts the end instead, so
// the inner edit is handed everything from the selection's start.
void TkvCustomTextEdit::PasteIntoInnerEdit(const TkvTextChange& Change) {
  IkvInnerTextEdit* inner = GetInnerTextEditIntf();
  if (!Change.Cut) {
    inner->DefaultWindowProc(WM_PASTE, 0, 0);
    return;
  }
  Integer start = CurrentSelStart();
  String rest = Change.Text.substr(std::min<size_t>(start, Change.Text.size()));
  // An end of -1 selects up to the end of the text. For "aXYbc", prepared from "XY" pasted into
  // "abcd" at 1, everything from 1 on is replaced by "XYbc".
  inner->DefaultWindowProc(EM_SETSEL, static_cast<WPARAM>(start), -1);
  TWeakRef<TkvCustomTextEdit> guard(this);
  inner->DefaultWindowProc(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(rest.c_str()));
  // EM_REPLACESEL leaves the caret behind the whole inserted text, so it is moved back to the end
  // of the pasted part, 3 in that example.
  if (guard) PlaceCaret(Change.Caret);
}

// ---- Keys ---------------------------------------------------------------------------------------

void TkvCustomTextEdit::StepLookup(TkvLookupStep Direction) {
  // FLookupData is used without a test: the callers check UsesLookup() first. The index is
  // remembered because a step at the end of the list may move nothing, and then no change is
  // reported.
  Integer before = FLookupData->GetCurrentIndex();
  TWeakRef<TkvCustomTextEdit> guard(this);
  {
    TkvChangeEventsLock lock(this);
    TTextFlagScope scrolling(FLookupScrolling, true);
    // Clicks and change events are held back while the lookup moves. The click lock is counted off
    // by hand on both ways out, and only if the editor survived the step.
    LockClick(true);
    try {
      FLookupData->Step(Direction, false);
    } catch (...) {
      if (guard) LockClick(false);
      throw;
    }
    if (!guard) return;
    LockClick(false);
    if (FLookupData->GetCurrentIndex() != before) {
      NotifyUserChange();
      // With immediate posting a step is validated and committed right away. The change handlers
      // and the validation can both free the editor, so guard is tested before and after the
      // validation.
      if (guard && CanPostValue() && GetEffectiveProperties()->GetImmediatePost() && RunValidation(true) &&
          guard)
        CommitEditValue(false);
    }
  }
}

// Key set to 0 means the key is used up. The inner edit is told beforehand that the owner handles
// the key, and gets it back at the end only if Key is still set.
void TkvCustomTextEdit::HandleKeyDown(Word& Key, TShiftState Shift) {
  TkvCustomTextEditProperties* properties = TextProperties();
  Byte style = properties->EditingStyleCode();
  // The strict list style has no caret to move and nothing to delete piece by piece, so these keys
  // just drop the completion and are reported as unhandled.
  if (style == kvEditingStrictList && !IsClearOrClickKey(Key, Shift) &&
      (Key == VK_LEFT || Key == VK_RIGHT || Key == VK_DELETE)) {
    SetCompletionPending(false);
    FireKeyDownUnhandled(Key, Shift);
    Key = 0;
    return;
  }
  IkvInnerTextEdit* inner = GetInnerTextEditIntf();
  if (inner) inner->SetKeyHandledByOwner(true);
  bool enter = Key == VK_RETURN;
  // Read before the base class runs, since its handling of Enter can end the completion; an Enter
  // that accepted a proposal then selects the whole text.
  bool pending = FCompletionPending;
  TWeakRef<TkvCustomTextEdit> guard(this);
  TkvCustomEdit::HandleKeyDown(Key, Shift);
  if (!guard) return;
  if (enter && pending) SelectWholeText();
  if (Key >= VK_PRIOR && Key <= VK_DELETE) {
    switch (Key) {
      case VK_LEFT:
      case VK_RIGHT:
        // Without Shift, a selection collapses to the side of the arrow: with start 2 and length
        // 3, Left puts the caret at 2 and Right at 5. The key is then used up, or the inner edit
        // would move the caret one character further.
        if (!Shift.Contains(ssShift) && CurrentSelLength() > 0) {
          Integer start = CurrentSelStart();
          PlaceCaret(Key == VK_LEFT ? start : start + CurrentSelLength());
          SetSelectionLength(0);
          Key = 0;
        }
        SetCompletionPending(false);
        break;
      case VK_DELETE:
        // In the list text style a deletion could leave a text that matches no item, so Delete is
        // reported as unhandled instead of reaching the inner edit.
        if (style == kvEditingListText) {
          FireKeyDownUnhandled(Key, Shift);
          Key = 0;
        } else {
          SetCompletionPending(false);
        }
        break;
      case VK_PRIOR:
      case VK_NEXT:
      case VK_UP:
      case VK_DOWN:
      case VK_HOME:
      case VK_END: {
        bool homeEnd = Key == VK_HOME || Key == VK_END;
        // Home and End move through the items only in the strict list style; elsewhere they belong
        // to the caret.
        if (homeEnd && style != kvEditingStrictList) break;
        if (UsesLookup() && LookupKeysScroll(false)) {
          bool ctrl = Shift.Contains(ssCtrl);
          TkvLookupStep step = lsNext;
          switch (Key) {
            case VK_PRIOR: step = ctrl ? lsFirst : lsPageUp; break;
            case VK_NEXT: step = ctrl ? lsLast : lsPageDown; break;
            case VK_END: step = lsLast; break;
            case VK_HOME: step = lsFirst; break;
            case VK_UP: step = lsPrevious; break;
            default: step = lsNext; break;
          }
          StepLookup(step);
          Key = 0;
        } else if (!homeEnd && !(inner && inner->IsMultiLineControl())) {
          // A single-line edit has no use for these keys without a lookup to scroll, so they are
          // reported as unhandled. A multi-line inner edit keeps them for its caret.
          FireKeyDownUnhandled(Key, Shift);
          Key = 0;
        }
        break;
      }
      default: break;
    }
  }
  if (!guard) return;
  // End with nothing selected means the caret stands behind a finished text, so there is no
  // proposal left to keep.
  if (Key == VK_END && CurrentSelLength() == 0 && style != kvEditingStrictList) SetCompletionPending(false);
  if (Key != 0 && inner) inner->SetKeyHandledByOwner(false);
}

bool TkvCustomTextEdit::SearchAllowed() {
  // Nothing to search without items (a memo's lookup has none).
  if (!UsesLookup()) return false;
  // Free text searches only when incremental search is on; both list styles always do, because
  // their text has to match an item.
  Byte style = TextProperties()->EditingStyleCode();
  return (style == kvEditingFreeText && TextProperties()->GetIncrementalSearch()) || style == kvEditingListText ||
         style == kvEditingStrictList;
}

void TkvCustomTextEdit::ApplyCompletion(const String& Typed, const String& Tail) {
  // The text has to be there before its tail can be selected: "Ge" and "rman" show "German" with 4
  // characters selected from 2. The next typed character then replaces the proposal.
  // HandleKeyPress has turned the keyboard action on, without which PutDisplayValue would reset
  // the completion.
  PutDisplayValue(Variant(Typed + Tail));
  SelectRange(static_cast<Integer>(Typed.size()), static_cast<Integer>(Tail.size()));
}

bool TkvCustomTextEdit::Search(const String& Text) {
  IkvInnerTextEdit* inner = GetInnerTextEditIntf();
  String typed = Text;
  // The first byte of a character still being typed is not in the edit yet, but the search has to
  // match it, so it is added to the typed text for the lookup.
  Char lead = inner ? inner->GetPendingLeadByte() : '\0';
  if (lead != '\0') typed += lead;
  bool found = false;
  if (typed.empty()) {
    SetCompletionPending(false);
    // The strict list style keeps the item it shows; the other styles are really emptied.
    if (TextProperties()->EditingStyleCode() != kvEditingStrictList) PutDisplayValue(Variant(String()));
  } else {
    String tail;
    found = FLookupData->SearchText(typed, tail, false);
    if (found) {
      // The byte is still to arrive in the edit, so it moves from the typed part to the front of
      // the proposal: the full text stays the same while the selection begins before it.
      if (lead != '\0') {
        typed.pop_back();
        tail.insert(tail.begin(), lead);
      }
      FCompletionPending = true;
      ApplyCompletion(typed, tail);
    } else {
      // Typed past every item: what follows the caret is no proposal any more.
      FCompletionPending = false;
    }
  }
  RefreshDisplayText();
  return found;
}

// Character set to 0 means the key is used up. Whatever is left over goes to the inner edit, which
// then changes its text natively; a successful search has already written the text itself.
void TkvCustomTextEdit::HandleKeyPress(Char& Character) {
  IkvInnerTextEdit* inner = GetInnerTextEditIntf();
  if (inner) inner->SetKeyHandledByOwner(true);
  TWeakRef<TkvCustomTextEdit> guard(this);
  TkvCustomEdit::HandleKeyPress(Character);
  if (!guard || Character == 0) return;
  TkvCustomTextEditProperties* properties = TextProperties();
  Byte style = properties->EditingStyleCode();
  if (FLookupData) FLookupData->SetTextChangeLock(false);
  bool keyboard = IsKeyboardAction();
  SetKeyboardAction(true);
  // Without a kept completion Backspace just ends the search in the strict list style, and the
  // item stays.
  if (style == kvEditingStrictList && Character == 8 && !properties->GetKeepCompletionSelected()) {
    Character = 0;
    SetCompletionPending(false);
  }
  Integer keyBefore = FLookupData ? FLookupData->GetCurrentIndex() : -1;
  bool pendingBefore = FCompletionPending;
  LockClick(true);
  bool found = false;
  // Runs on both ways out and does nothing once the editor is freed, so the click lock and the
  // keyboard state are put back together.
  auto finish = [&] {
    if (!guard) return;
    LockClick(false);
    SetKeyboardAction(keyboard);
  };
  try {
    bool search = SearchAllowed();
    auto c = static_cast<unsigned char>(Character);
    if (c == 8 && search) {
      String text = GetText();
      // Backspace in the list text style turns the text after the caret into a proposal first. In
      // "German" with the caret at 3, "man" is selected and the search then runs for "Ge", which
      // can bring back "German" with "rman" selected.
      if (style == kvEditingListText && !text.empty() && !FCompletionPending) {
        Integer start = CurrentSelStart();
        SelectRange(start, static_cast<Integer>(text.size()) - start);
        FCompletionPending = true;
      }
      if (FCompletionPending) {
        found = Search(DropLastChar(GetText().substr(0, static_cast<size_t>(CurrentSelStart()))));
        // In free text a shortened text without a match leaves the key to the inner edit as an
        // ordinary Backspace; in the list styles it is used up either way.
        if (found || style != kvEditingFreeText) Character = 0;
      }
      if (style == kvEditingStrictList) Character = 0;
    } else if (c > 31 && search &&
               (style == kvEditingListText || style == kvEditingStrictList ||
                (CurrentSelStart() == TextLength() && CurrentSelLength() == 0) || FCompletionPending ||
                CurrentSelLength() > 0)) {
      // The lookup must not react to the text that its own search is about to write; the lock is
      // lifted at the next key press.
      if (FLookupData) FLookupData->SetTextChangeLock(true);
      String text = GetText();
      String candidate;
      bool searched = false;
      // The candidate is the text as it would read after this key. A selection, usually the
      // proposal, is replaced together with what follows it; without one the character is inserted
      // at the caret.
      if (CurrentSelLength() > 0) {
        candidate = text.substr(0, static_cast<size_t>(CurrentSelStart())) + Character;
      } else if (style != kvEditingStrictList) {
        candidate = text;
        candidate.insert(static_cast<size_t>(CurrentSelStart()), 1, Character);
      } else if (FCompletionPending) {
        // The completed text is extended first: after "A", typing "B" looks for "AB". If that
        // fails, searched is reset so that "B" alone is looked up as a new search.
        candidate = text + Character;
        found = Search(candidate);
        searched = true;
        if (!found) candidate = String(1, Character), searched = false;
      } else {
        candidate = String(1, Character);
      }
      if (!searched) found = Search(candidate);
      // Without a kept completion, a strict list that finds nothing for the longer text starts
      // over with the new character. The comparison avoids repeating a search for that single
      // character.
      if (!found && style == kvEditingStrictList && !properties->GetKeepCompletionSelected() &&
          candidate != String(1, Character))
        found = Search(String(1, Character));
      // The list styles swallow a character that leads to no item, so the text keeps matching one.
      // Search has cleared the pending flag by then, so it is set again to keep the completion
      // going.
      if (!found && (style == kvEditingListText || style == kvEditingStrictList)) {
        Character = 0;
        if (style == kvEditingListText && !GetText().empty()) SetCompletionPending(true);
        if (style == kvEditingStrictList && properties->GetKeepCompletionSelected() && pendingBefore)
          SetCompletionPending(true);
      }
      // The character is already part of the text that the search wrote; passing it on would enter
      // it twice.
      if (found) Character = 0;
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
  if (!guard) return;
  // Reported after the click lock and the keyboard state are back, and only if the key really
  // moved the lookup to another item.
  if (FLookupData && FLookupData->GetCurrentIndex() != keyBefore) NotifyUserChange();
  if (Character != 0 && inner) inner->SetKeyHandledByOwner(false);
}

void TkvCustomTextEdit::KeyPress(Char& Key) {
  // The reset swallows this Esc, so the inner edit never takes the mark the closing popup left.
  if (Key == 27 && IsValueResetting() && FPopupJustClosed && !IsPopupOpen()) FPopupJustClosed = false;
  TkvCustomEdit::KeyPress(Key);
}

bool TkvCustomTextEdit::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  if (TkvCustomEdit::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  if (!LookupKeysScroll(true) || IsPopupOpen() || !UsesLookup() || !MouseWheelAllowed(Shift))
    return false;
  // A positive delta, the wheel turned away from the user, goes to the previous item. The message
  // counts as handled even when the edit is refused, so the wheel does not scroll something behind
  // the editor.
  if (RequestEdit()) StepLookup(WheelDelta > 0 ? lsPrevious : lsNext);
  return true;
}

void TkvCustomTextEdit::DoExit() {
  TWeakRef<TkvCustomTextEdit> guard(this);
  TkvCustomEdit::DoExit();
  // A completion belongs to the typing in progress, so it ends with the focus; the exit handlers
  // may have freed the editor before that.
  if (guard) SetCompletionPending(false);
}

// ---- Lookup -------------------------------------------------------------------------------------

Integer TkvCustomTextEdit::ItemIndexRead() {
  return FLookupData ? KeyToItemIndex(FLookupData->GetCurrentKey()) : -1;
}

Integer TkvCustomTextEdit::KeyToItemIndex(const Variant& Key) {
  // In this class the lookup key is the item's index, and a null or empty key stands for no item.
  return VarIsNull(Key) || VarIsEmpty(Key) ? -1 : Key.AsInteger();
}

Variant TkvCustomTextEdit::LookupKeyToEditValue(const Variant& Key) {
  Variant value;
  // The item's text takes the same conversion as typed text in UpdateEditValueFromDisplay, so
  // picking an item and typing its text lead to the same edit value. FLookupData must exist.
  ConvertDisplayToEditValue(Variant(FLookupData->KeyText(Key)), value, PrefersEditFormat());
  return value;
}

TObject* TkvCustomTextEdit::CurrentItemObject() {
  Integer index = ItemIndexRead();
  return index == -1 ? nullptr : TextProperties()->GetLookupItems()->GetObjects(index);
}

void TkvCustomTextEdit::ItemIndexWrite(Integer Index) {
  if (!FLookupData) return;
  Integer before = ItemIndexRead();
  TWeakRef<TkvCustomTextEdit> guard(this);
  // Moving the key and setting the value could each raise a click; they are held back, and one
  // Click follows below if the index really changed.
  LockClick(true);
  try {
    FLookupData->MoveCurrentKey(ItemIndexToKey(Index));
    if (!guard) return;
    Variant value = LookupKeyToEditValue(FLookupData->GetCurrentKey());
    Variant current;
    GetEditValue(current);
    // An equal value is not set again, so choosing the current item does not go through the value
    // change.
    if (!VarSameTypeAndValue(value, current)) SetEditValue(value);
  } catch (...) {
    if (guard) LockClick(false);
    throw;
  }
  if (!guard) return;
  LockClick(false);
  if (ItemIndexRead() == before) return;
  // The index was set by the program, so the editor does not count as modified; the flag is
  // settled before Click runs a handler.
  SetModifiedFlag(false);
  Click();
}

void TkvCustomTextEdit::ApplyLookupSelection(TObject*) {
  Variant value = LookupKeyToEditValue(FLookupData->GetCurrentKey());
  Variant current;
  GetEditValue(current);
  bool differs = !VarSameTypeAndValue(value, current);
  // Picking the item already shown needs no permission to edit; it still goes on to rewrite the
  // text and select it.
  if (differs && !RequestEdit()) return;
  PushModifiedState();
  // The lookup is the source of this text. While the lock is on, it is not told of a text change
  // in ApplyPropertiesChange either.
  FLookupData->SetTextChangeLock(true);
  TWeakRef<TkvCustomTextEdit> guard(this);
  try {
    AssignResetValue(value);
  } catch (...) {
    if (guard) {
      FLookupData->SetTextChangeLock(false);
      PopModifiedState();
    }
    throw;
  }
  if (!guard) return;
  FLookupData->SetTextChangeLock(false);
  PopModifiedState();
  // The mark follows PopModifiedState, which would otherwise put the old state back over it.
  if (differs) MarkModifiedByUser(true);
  SelectWholeText();
  RefreshViewInfo(false);
}

void TkvCustomTextEdit::FireNewLookupDisplayText(const String& Text) {
  TWeakRef<TkvCustomTextEdit> guard(this);
  static_cast<TkvCustomTextEditProperties*>(GetProperties())->GetOnNewLookupDisplayText()(this, Text);
  // The editor's own properties hear of the text first; with a repository item the event of
  // TextProperties() is raised as well, unless the first handler freed the editor.
  if (guard && GetRepositoryItem())
    TextProperties()->GetOnNewLookupDisplayText()(this, Text);
}

// ---- Properties and look ------------------------------------------------------------------------

void TkvCustomTextEdit::ApplyPropertiesChange(TObject* Properties) {
  TkvCustomTextEditProperties* properties = TextProperties();
  IkvInnerTextEdit* inner = GetInnerTextEditIntf();
  if (inner) inner->SetAlignment(properties->GetAlignment()->GetHorz());
  if (FLookupData) {
    FLookupData->SettingsChanged();
    // The text change lock tells that the lookup itself is setting the text; reporting that text
    // back to it would start a search on its own result.
    if (!FLookupData->GetTextChangeLock()) FLookupData->EditorTextChanged();
  }
  if (inner && !IsInnerEditShown()) RefreshDisplayText();
  // Without an inner edit there is nothing more to set here, and the base class does the rest.
  if (!inner) return TkvCustomEdit::ApplyPropertiesChange(Properties);
  SetImeMode(properties->GetImeMode());
  SetImeName(properties->GetImeName());
  inner->SetAlignment(properties->GetAlignment()->GetHorz());
  // In place the inner edit does not select by itself; BeginInplaceEdit does it there, after the
  // caret has been set.
  inner->SetAutoSelect(properties->GetAutoSelect() && !IsInplace());
  inner->SetCharCase(properties->GetCharCase());
  inner->SetEchoMode(properties->GetEchoMode());
  inner->SetHideSelection(properties->GetHideSelection());
  inner->SetImeMode(properties->GetImeMode());
  inner->SetImeName(properties->GetImeName());
  inner->SetMaxLength(properties->GetMaxLength());
  inner->SetOEMConvert(properties->GetOEMConvert());
  inner->SetPasswordChar(properties->GetPasswordChar());
  CheckValueBounds();
  // During a post the display is left alone, so the text being posted is not replaced halfway.
  if (!IsPosting()) ResyncDisplay();
  RefreshDisplayText();
  TkvCustomEdit::ApplyPropertiesChange(Properties);
  InnerTextControl()->Invalidate();
}

void TkvCustomTextEdit::CheckValueBounds() {
  TkvCustomTextEditProperties* properties = TextProperties();
  if (GetDataBinding()->SupportsValueBounds() && properties->IsValueNumeric() && !InnerEditMissing() &&
      properties->IsRangeDefined())
    ValueBoundsDefined();
}

bool TkvCustomTextEdit::IsInnerEditShown() {
  // The two flags override the style, and hiding wins: with both set the answer is false. Only
  // with neither set do style, inner edit and design time decide.
  if (FHideInnerEdit || FShowInnerEdit) return FShowInnerEdit && !FHideInnerEdit;
  Byte style = TextProperties()->EditingStyleCode();
  return style != kvEditingStrictList && style != kvEditingNoTyping && !InnerEditMissing() && !IsDesignTime();
}

void TkvCustomTextEdit::SyncInnerEditLook() {
  TCustomEdit* inner = InnerTextControl();
  if (!inner || GetControlState().Contains(csCreating)) return;
  IkvInnerTextEdit* text = GetInnerTextEditIntf();
  text->FreezeBounds(true);
  TkvCustomTextEditViewInfo* info = GetTextViewInfo();
  inner->SetColor(info->BackgroundColor);
  // The font of the state style in effect, as the view info that paints the text uses it.
  AssignFontInColor(inner->GetFont(), ActiveStyle()->GetEffectiveFont(), info->TextColor);
  text->FreezeBounds(false);
}

Integer TkvCustomTextEdit::InnerEditTextHeight() {
  TCustomEdit* inner = InnerTextControl();
  // The sample has a tall capital and a letter with a descender, so the height covers both.
  return inner ? TextHeightInFont(inner->GetFont(), "Wg") : 0;
}

void TkvCustomTextEdit::PlaceInnerEdit() {
  TWinControl* inner = GetInnerControl();
  // Setting the bounds can lead back here through the resize handling; FPlacing stops that inner
  // round.
  if (!inner || FPlacing) return;
  TTextFlagScope placing(FPlacing, true);
  std::unique_ptr<TkvCustomEditViewData> data(MakeViewData());
  TRect offsets = static_cast<TkvCustomTextEditViewData*>(data.get())->ContentOffsets();
  const TRect& client = GetEditViewInfo()->ClientRect;
  Integer height = InnerEditTextHeight();
  Integer top = client.Top + offsets.Top;
  switch (TextProperties()->GetAlignment()->GetVert()) {
    case taBottomJustify: top = std::max(top, client.Bottom - height - offsets.Bottom); break;
    // With a client height of 21, offsets of 2 above and below and a text height of 13, the top is
    // 2 + (21 - 4 - 13) / 2 = 4. For a text too tall to fit, max keeps the top at the upper
    // offset, so the beginning stays visible.
    case taVCenter: top = std::max(top, top + (client.Height() - offsets.Top - offsets.Bottom - height) / 2); break;
    default: break;
  }
  TRect bounds(client.Left + offsets.Left, top, client.Right - offsets.Right + 1, top + height);
  // Unchanged bounds are not set again, which spares the inner edit a needless move and repaint.
  if (inner->GetBoundsRect() != bounds) inner->SetBoundsRect(bounds);
  // What the inner edit may show of itself: the client area, which in place leaves the host's
  // grid lines alone, and which the native text look keeps off its frame.
  TRect area = client;
  TkvCustomTextEditViewInfo* info = GetTextViewInfo();
  const Byte style = TextProperties()->EditingStyleCode();
  if (IsInplace()) {
    ++area.Top;
    --area.Bottom;
  } else if (info->NativeStyle && info->NativeTextLook &&
             (style == kvEditingFreeText || style == kvEditingListText)) {
    --area.Right;
    --area.Bottom;
  }
  AlignControls(inner, area);
}

void TkvCustomTextEdit::ComputeInnerControlClip(const TRect& ClientRect, TControl* Control,
                                                TkvInnerControlClip& Clip) {
  if (IsInnerEditShown()) return TkvCustomEdit::ComputeInnerControlClip(ClientRect, Control, Clip);
  // A hidden inner edit gets an empty clip that is explicitly not fully visible, so none of it
  // shows over the painted text.
  Clip = TkvInnerControlClip();
  Clip.FullyVisible = false;
}

void TkvCustomTextEdit::GetSizeRequest(TkvEditSizeRequest& Request) { Request = TkvEditSizeRequest(); }

void TkvCustomTextEdit::BeginInplaceEdit(TkvCustomEditData*& Data) {
  TkvCustomEdit::BeginInplaceEdit(Data);
  if (!HandleAllocated()) return;
  PlaceCaret(0);
  // The selection comes after the caret is placed, since placing the caret would drop it again.
  if (GetEffectiveProperties()->GetAutoSelect()) SelectWholeText();
}

// ---- Messages -----------------------------------------------------------------------------------

String TkvCustomTextEdit::TextForMessage() { return GetText(); }

void TkvCustomTextEdit::WMGetText(TMessage& Message) {
  auto size = static_cast<size_t>(Message.WParam);
  char* buffer = reinterpret_cast<char*>(Message.LParam);
  if (size < 1 || !buffer) {
    Message.Result = 0;
    return;
  }
  // The caller's size includes the closing zero, so size - 1 bytes are left for text: size 4 takes
  // "abc" of "abcd". Once the properties are gone, late in destruction, the text saved by the
  // destructor answers.
  String text = WholeCharHead(GetProperties() ? TextForMessage() : FSavedText, size - 1);
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = '\0';
  Message.Result = static_cast<LRESULT>(text.size());
}

void TkvCustomTextEdit::WMGetTextLength(TMessage& Message) {
  // The length is in bytes and leaves out the closing zero, so a caller adds 1 for its WM_GETTEXT
  // buffer.
  Message.Result = static_cast<LRESULT>((GetProperties() ? TextForMessage() : FSavedText).size());
}

void TkvCustomTextEdit::WMSetText(TMessage& Message) {
  if (FInternalTextSetting) {
    InheritedMessage(Message);
    return;
  }
  const char* text = reinterpret_cast<const char*>(Message.LParam);
  // A WM_SETTEXT that the setting itself sends goes to the default handling.
  TTextFlagScope internal(FInternalTextSetting, true);
  // A null pointer counts as an empty text, and the result tells the sender whether the text was
  // taken.
  Message.Result = SetTextFromMessage(text ? String(text) : String()) ? 1 : 0;
}

void TkvCustomTextEdit::WMClear(TMessage&) {
  // A read-only editor, or one whose binding has no data, ignores the message. Otherwise the
  // deletion still passes the checks of TrySetDisplayText and can be refused there.
  if (TextProperties()->GetReadOnly() || !GetDataBinding()->HasData()) return;
  bool keyboard = IsKeyboardAction();
  SetKeyboardAction(true);
  TWeakRef<TkvCustomTextEdit> guard(this);
  try {
    DeleteSelectedText();
  } catch (...) {
    if (guard) SetKeyboardAction(keyboard);
    throw;
  }
  if (guard) SetKeyboardAction(keyboard);
}

// ---- The published editor -----------------------------------------------------------------------

TClass TkvCustomTextEditProperties::GetEditorClass() { return TkvTextEdit::ClassInfo(); }

// The PROPERTY_AS entries are published under their first name and work through the getter and
// setter given with it; Text therefore goes through SetText and can be refused like other assigned
// texts.
TAVREN_CLASS_IMPL_PUBLISHED(TkvTextEdit, PROPERTY(AutoSize).Default(true), PROPERTY(BeepOnEnter).Default(true),
                            PROPERTY(ImeMode).Default(imDontCare), PROPERTY(ImeName),
                            PROPERTY(ParentColor).Default(false),
                            PROPERTY_AS(Properties, GetTextEditProperties, SetTextEditProperties),
                            PROPERTY_AS(Style, GetEditStyle, SetEditStyle),
                            PROPERTY_AS(StyleDisabled, GetEditStyleDisabled, SetEditStyleDisabled),
                            PROPERTY_AS(StyleFocused, GetEditStyleFocused, SetEditStyleFocused),
                            PROPERTY_AS(StyleHot, GetEditStyleHot, SetEditStyleHot),
                            PROPERTY_AS(Text, GetText, SetText), PROPERTY(OnEditing))
