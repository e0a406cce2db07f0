// The mask modes' common protocol and the standard mode.

#include "toolkit/editors/kvMaskEdit.h"
#include "user/WindowEffects.h"

namespace {

// Carries keys, pastes and texts of a masked edit through the standard mask, on a base that other
// mask modes share. Each mask item, a literal or an editable place, covers one text position, so
// text and mask use the same zero-based positions. Editing handlers write a whole new text, put
// the caret down and let LeftKey or RightKey step over literals. A key handler that returns true
// leaves the key to the native edit, while false means it has been dealt with. A mode without an
// editor can format and check texts, but its key handlers need one.
String JoinChars(const std::vector<String>& Chars) {
  String text;
  for (const String& ch : Chars) text += ch;
  return text;
}

}  // namespace

TAVREN_CLASS_IMPL(TkvMaskEditModeArgs)
TAVREN_CLASS_IMPL(TkvMaskEditCustomMode)
TAVREN_CLASS_IMPL(TkvMaskEditStandardMode)

bool IsBlankEditMask(const String& Mask) {
  // An empty mask counts as blank as well, since the loop then finds nothing to object to.
  for (char c : Mask)
    if (c != ' ' && c != '\0' && c != '\t' && c != '\n' && c != '\f' && c != '\r') return false;
  return true;
}

// ---- Base ----------------------------------------------------------------------------------

TkvMaskEditCustomMode::TkvMaskEditCustomMode(TkvMaskEditModeArgs* Args) : FEditor(Args->Editor) {
  // Only a mode without editor keeps Properties of its own.
  if (!FEditor) FProperties = Args->Properties;
}

TkvCustomMaskEditProperties* TkvMaskEditCustomMode::GetMaskProperties() {
  // The editor is asked on each call, so a mode with an editor never holds Properties that the
  // editor has replaced.
  return FEditor ? FEditor->MaskProperties() : FProperties;
}

void TkvMaskEditCustomMode::Beep() {
  TkvCustomMaskEditProperties* properties = GetMaskProperties();
  if (properties && properties->GetBeepOnError()) MessageBeep(0);
}

void TkvMaskEditCustomMode::SyncWithEditValue() {
  if (!HasWorkingEditor()) return;
  String text;
  // After a change by the user the edit value lags behind the text, so the text itself is
  // reformatted with its literals. Otherwise the display is built afresh from the edit value.
  if (FEditor->ModifiedAfterEnter()) {
    text = FormatText(FEditor->InnerText(), true);
  } else {
    Variant display;
    GetMaskProperties()->MakeDisplayValue(FEditor->MaskEditValue(), display, FEditor->MaskEditFocused());
    text = VarToStr(display);
  }
  FEditor->SetInnerEditValue(text);
}

// ---- Standard mode -------------------------------------------------------------------------

TkvMaskEditStandardMode::TkvMaskEditStandardMode(TkvMaskEditModeArgs* Args)
    : TkvMaskEditCustomMode(Args), FMask(std::make_unique<TkvStandardMask>()) {}

bool TkvMaskEditStandardMode::IsLiteralAt(Integer Position) const {
  return Position >= 0 && Position < FMask->Count() && FMask->Item(Position).IsLiteral();
}

bool TkvMaskEditStandardMode::IsEditableAt(Integer Position) const {
  return Position >= 0 && Position < FMask->Count() && !FMask->Item(Position).IsLiteral();
}

String TkvMaskEditStandardMode::BlankFor(Integer) { return FMask->GetBlankChar(); }

void TkvMaskEditStandardMode::SetMask(const String& Mask) {
  FMaskText = Mask;
  if (IsBlankEditMask(Mask)) {
    // No positions: the editor stops routing keys here and texts pass unchanged.
    FMask->Clear();
    return;
  }
  FMask->Parse(Mask);
  // Without a working editor there is nowhere to write the empty value yet; ApplyPendingEmptyValue
  // does it once there is one.
  FEmptyValuePending = !HasWorkingEditor();
}

String TkvMaskEditStandardMode::FormatText(const String& Text, bool TextHasLiterals) {
  String text = Text;
  // ApplyText works in place, hence the copy of the caller's text.
  FMask->ApplyText(text, true, TextHasLiterals);
  return text;
}

// Leading literals belong to the beginning: in "(12) 345" with one leading literal, positions 0
// and 1 both count. With two or more characters selected, the caret must also stand at the left
// edge.
bool TkvMaskEditStandardMode::CaretAtBegin() {
  Integer literals = 0;
  while (IsLiteralAt(literals)) ++literals;
  const Integer s = SelStart();
  return literals >= s && (SelLength() < 2 || FEditor->CharCaretIndex() == s);
}

bool TkvMaskEditStandardMode::CaretAtEnd() { return static_cast<Integer>(TextChars().size()) == SelStart(); }

bool TkvMaskEditStandardMode::IsValidText(const String& Text) {
  String text = Text;
  if (FMask->IsComplete(text)) return true;
  // An incomplete text still passes when blanks may be ignored and it equals the formatted empty
  // text, that is, when nothing has been filled in.
  return GetMaskProperties()->GetIgnoreMaskBlank() && Text == FormatText(String(), true);
}

// Under a mask the caret is a block over one character, so an empty selection is widened to 1.
// Typing and deleting then act on the character under the block.
void TkvMaskEditStandardMode::SelectionChanged() {
  if (FEditor && FEditor->InnerWindowExists() && FMask->Count() > 0 && SelLength() == 0)
    FEditor->SetSelLengthItself(1);
}

void TkvMaskEditStandardMode::BeforePaste() {
  FSavedSelStart = SelStart();
  FEditor->MoveCaretItself(FSavedSelStart);
  // Selecting as many characters as will be pasted makes the paste overwrite them instead of
  // shifting the text against the mask.
  FEditor->SetSelLengthItself(FPasteLength);
}

void TkvMaskEditStandardMode::AfterPaste() {
  const Integer length = static_cast<Integer>(TextChars().size());
  Integer caret = FSavedSelStart + FPasteLength;
  // The caret stays on a character: a paste of 5 at position 8 of a 10-character text gives 13,
  // which becomes 9. For an empty text the result is -1, raised to 0 below.
  if (caret >= length) caret = length - 1;
  if (caret < 0) caret = 0;
  FEditor->PlaceCaretAtChar(caret);
  if (IsLiteralAt(caret)) {
    // RightKey leaves the move to the native edit while Shift is held, so the flag is cleared
    // first to get over the literal.
    FEditor->SetShiftHeld(false);
    RightKey();
  }
}

bool TkvMaskEditStandardMode::Backspace() {
  // With at most one character selected, the block first moves to the previous editable position,
  // which DeleteChar then blanks. A longer selection is blanked where it is.
  if (SelLength() <= 1) LeftKey();
  DeleteChar();
  return false;
}

bool TkvMaskEditStandardMode::DeleteChar() {
  const Integer s = SelStart(), l = SelLength();
  std::vector<String> chars = TextChars();
  const Integer end = std::min<Integer>(s + l, static_cast<Integer>(chars.size()));
  // Each blanked position is written on its own, so the editor sees every step of the deletion.
  for (Integer i = s; i < end; ++i) {
    // Literals are left alone and the others are replaced, not removed, so the text keeps its
    // length and stays aligned with the mask. BlankFor takes a position counted from 1.
    if (!IsEditableAt(i)) continue;
    String blank = BlankFor(i + 1);
    if (blank.empty()) continue;
    chars[size_t(i)] = blank;
    FEditor->SetInnerEditValue(JoinChars(chars));
    FEditor->PlaceCaretAtChar(s);
  }
  return false;
}

bool TkvMaskEditStandardMode::EndKey() {
  if (FEditor->GetShiftHeld()) return true;
  FEditor->PlaceCaretAtChar(static_cast<Integer>(TextChars().size()));
  return false;
}

bool TkvMaskEditStandardMode::HomeKey() {
  if (FEditor->GetShiftHeld()) return true;
  FEditor->PlaceCaretAtChar(0);
  // RightKey passes the whole run of leading literals, so the caret lands on the first position
  // after them.
  if (FMask->Count() > 0 && IsLiteralAt(0)) RightKey();
  return false;
}

bool TkvMaskEditStandardMode::LeftKey() {
  const Integer s = SelStart(), l = SelLength();
  if (FEditor->GetShiftHeld()) {
    // The block's right edge anchors the selection; the native Shift+Left then takes one more.
    if (l == 1) FEditor->SelectItself(s + 1, s);
    return true;
  }
  const Integer length = static_cast<Integer>(TextChars().size());
  if (l >= 2) {
    const bool reachesEnd = s + l >= length;
    // The search for an editable position includes the one just after the selection, unless the
    // selection reaches the end of the text, where there is none.
    const Integer last = reachesEnd ? s + l - 1 : s + l;
    for (Integer p = s; p <= last; ++p) {
      if (IsEditableAt(p)) {
        FEditor->PlaceCaretAtChar(p);
        return false;
      }
    }
    FEditor->PlaceCaretAtChar(reachesEnd ? s + l : s);
    return false;
  }
  if (s == 0) return false;
  Integer literals = 0;
  while (IsLiteralAt(s - 1 - literals)) ++literals;
  // In "(12) 345" from position 5, the literals at 4 and 3 are counted, giving 5 - 3 = 2. From
  // position 1 only a literal lies to the left, the target is -1 and the caret stays.
  const Integer target = s - (literals + 1);
  FEditor->PlaceCaretAtChar(target < 0 ? s : target);
  return false;
}

bool TkvMaskEditStandardMode::RightKey() {
  const Integer s = SelStart(), l = SelLength();
  if (FEditor->GetShiftHeld()) {
    // Dropping the one-character block lets the native Shift+Right start from its left edge, so it
    // selects this character and not the next.
    if (l == 1 && FEditor->CharCaretIndex() == s) FEditor->SetSelLengthItself(0);
    return true;
  }
  const Integer length = static_cast<Integer>(TextChars().size());
  if (l < 2) {
    Integer literals = 0;
    while (IsLiteralAt(s + 1 + literals)) ++literals;
    const Integer target = s + literals + 1;
    // A target equal to the length is allowed and puts the caret behind the last character; one
    // beyond it leaves the caret in place.
    FEditor->PlaceCaretAtChar(target > length ? s : target);
    return false;
  }
  Integer e = s + l;
  if (e < length) {
    Integer literals = 0;
    while (literals < l && IsLiteralAt(e - 1 - literals)) ++literals;
    // The caret goes to the last editable character selected: 0 to 5 in "(12) 345" ends in two
    // literals, so 5 - 3 = 2. If all selected characters are literals, it goes to the last of
    // them.
    e -= literals == l ? 1 : 1 + literals;
  }
  FEditor->PlaceCaretAtChar(0);
  FEditor->PlaceCaretAtChar(e);
  return false;
}

bool TkvMaskEditStandardMode::TypeChar(String& Ch) {
  const Integer s = SelStart(), l = SelLength();
  std::vector<String> chars = TextChars();
  if (chars.empty() || s >= static_cast<Integer>(chars.size())) return false;
  if (IsLiteralAt(s)) {
    // Typing skips literals: the character lands in the next editable position.
    FEditor->SetShiftHeld(false);
    if (l > 1) DeleteChar();
    RightKey();
    // If RightKey could not move, the character is dropped; without this test the call would
    // repeat itself forever at the same literal.
    if (SelStart() != s) TypeChar(Ch);
    return false;
  }
  if (!IsEditableAt(s) || !FMask->Item(s).Accepts(Ch)) return false;
  if (!FEditor->AcceptsCharAt(Ch, s + 1)) return false;
  if (Ch.empty() || Ch == String(1, '\0')) {
    Beep();
    return false;
  }
  if (l > 1) DeleteChar();
  // DeleteChar may have rewritten the text, so the characters are read again before one is
  // replaced.
  chars = TextChars();
  if (s >= static_cast<Integer>(chars.size())) return false;
  chars[size_t(s)] = Ch;
  FEditor->SetInnerEditValue(JoinChars(chars));
  FEditor->PlaceCaretAtChar(s);
  // A capital is typed with Shift held, which would keep RightKey from advancing.
  FEditor->SetShiftHeld(false);
  RightKey();
  return false;
}

void TkvMaskEditStandardMode::SyncWithEditValue() {
  TkvMaskEditCustomMode::SyncWithEditValue();
  // Writing the text can leave an empty selection, so the one-character block is restored
  // afterwards.
  SelectionChanged();
}

void TkvMaskEditStandardMode::ApplyPendingEmptyValue() {
  if (!FEmptyValuePending || !FEditor) return;
  FEditor->SetMaskEditValueInternal(FMask->EmptyValue());
  FEmptyValuePending = false;
}

String TkvMaskEditStandardMode::DisplayToValue(const String& Text, bool TextHasLiterals) {
  if (FMask->Count() == 0) return Text;
  String text = Text;
  FMask->ApplyText(text, GetMaskProperties()->GetCharCase() == ecNormal, TextHasLiterals);
  // The text is first fitted to the mask, because ExtractValue works on a text laid out by its
  // positions.
  FMask->ExtractValue(text);
  return text;
}
