// Changing the edit's text: moving between whole characters and words, replacing the selection
// under the case, line and length rules, the one-step undo, and the clipboard.

#include <algorithm>

#include "controls/EditControl.h"
#include "gdi/TextClusters.h"
#include "rtl/UnicodeCase.h"
#include "user/Clipboard.h"
#include "user/User.h"

namespace {

// Edits made by typing, deleting and pasting end in ReplaceRange, which fits the new text to the
// style and limit, saves the undo state and splices FText. SetText and Undo change FText
// themselves and join it at TextChanged, which lays out, scrolls and tells the parent in a fixed
// order. Offsets are byte positions in FText, and the cluster helpers keep them at character
// starts. The parent is told synchronously and may destroy the edit meanwhile, so FDestroyed is
// tested before work goes on.
bool IsDelimiter(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Cuts text to at most `bytes` without splitting a character (a flag, an accented letter, CR LF).
void CutToBytes(String& text, size_t bytes) {
  // The result may be shorter than asked: with CR LF at bytes 4 and 5, a cut to 5 leaves 4.
  if (text.size() > bytes) text.resize(ClusterStartAt(text, bytes));
}

}  // namespace

size_t EditControl::NextChar(size_t index) const { return NextClusterStart(FText, index); }

size_t EditControl::PrevChar(size_t index) const { return PrevClusterStart(FText, index); }

size_t EditControl::SnapToChar(size_t index) const { return ClusterStartAt(FText, index); }

// Skips the delimiters behind index, then the word before them: in "ab cd ", 6 gives 3.
size_t EditControl::WordStart(size_t index) const {
  while (index > 0 && IsDelimiter(FText[index - 1])) --index;
  while (index > 0 && !IsDelimiter(FText[index - 1])) --index;
  return index;
}

size_t EditControl::WordEnd(size_t index) const {
  size_t n = FText.size();
  while (index < n && !IsDelimiter(FText[index])) ++index;
  while (index < n && IsDelimiter(FText[index])) ++index;
  // The loops step by bytes and may stop inside a character, such as a space with a combining mark
  // after it.
  return SnapToChar(index);
}

// Only spaces after the word are taken in, not tabs or line breaks: index 1 in "ab cd" gives 0 to
// 3.
void EditControl::WordAround(size_t index, size_t& start, size_t& end) const {
  size_t n = FText.size();
  start = end = std::min(index, n);
  while (start > 0 && !IsDelimiter(FText[start - 1])) --start;
  while (end < n && !IsDelimiter(FText[end])) ++end;
  while (end < n && FText[end] == ' ') ++end;
}

void EditControl::SetSelection(size_t anchor, size_t caret, bool scroll) {
  anchor = SnapToChar(anchor);
  caret = SnapToChar(caret);
  if (anchor == FAnchor && caret == FCaret) {
    if (scroll) ScrollToCaret();
    return;
  }
  // A bare caret move changes no highlight and needs no repaint. The test reads the old selection,
  // so it must precede the assignments.
  if (FAnchor != FCaret || anchor != caret) Invalidate();
  FAnchor = anchor;
  FCaret = caret;
  if (scroll) ScrollToCaret();
  PlaceCaret();
}

bool EditControl::ReplaceRange(size_t selStart, size_t selEnd, String text, bool fromUser, UndoKind kind) {
  DWORD style = Style();
  // Case comes before the limit, since changing it can change the number of bytes.
  if (style & ES_UPPERCASE) text = Utf8UpperCase(text);
  else if (style & ES_LOWERCASE) text = Utf8LowerCase(text);
  if (!Multi()) {
    size_t lineBreak = text.find_first_of("\r\n");
    if (lineBreak != String::npos) text.resize(lineBreak);
  }
  size_t kept = FText.size() - (selEnd - selStart);
  // Room is what the limit leaves beside the bytes that stay: limit 10, 8 bytes with 3 replaced,
  // gives 5. The comparison keeps the unsigned subtraction from wrapping.
  size_t room = FLimit > kept ? FLimit - kept : 0;
  bool truncated = text.size() > room;
  CutToBytes(text, room);
  if (text.empty() && selStart == selEnd) {
    if (truncated) Notify(EN_MAXTEXT);
    return false;
  }
  if (fromUser && !Multi() && !(style & ES_AUTOHSCROLL)) {
    // Without sideways scrolling a single line takes no more than fits.
    String candidate = FText;
    candidate.replace(selStart, selEnd - selStart, text);
    // LineWidth measures FText, so the candidate takes its place for that one call. Text that only
    // gets shorter is let through even if it is still too wide.
    std::swap(FText, candidate);
    int width = LineWidth({0, FText.size(), FText.size()});
    std::swap(FText, candidate);
    if (width > FFormatRect.Width() && !text.empty()) {
      Notify(EN_MAXTEXT);
      return false;
    }
  }
  // A run of typing or of deleting keeps the state saved at its start, so one undo takes back the
  // whole run.
  bool merges = kind == FLastKind && (kind == UndoKind::Typing || kind == UndoKind::Deleting);
  if (!merges) {
    FUndoText = FText;
    FUndoAnchor = FAnchor;
    FUndoCaret = FCaret;
    FCanUndo = kind != UndoKind::None;
  }
  FLastKind = kind;
  FText.replace(selStart, selEnd - selStart, text);
  FAnchor = FCaret = selStart + text.size();
  FModified = true;
  FWantedX = -1;
  TextChanged();
  if (truncated && !FDestroyed) Notify(EN_MAXTEXT);
  return true;
}

void EditControl::SetText(const String& text) {
  DWORD style = Style();
  FText = (style & ES_UPPERCASE) ? Utf8UpperCase(text) : (style & ES_LOWERCASE) ? Utf8LowerCase(text) : text;
  FAnchor = FCaret = 0;
  FFirstLine = 0;
  FXOffset = 0;
  FCanUndo = false;
  FModified = false;
  FLastKind = UndoKind::None;
  FWantedX = -1;
  TextChanged();
}

void EditControl::TextChanged() {
  Relayout();
  // The old first line may now lie too far down: 12 lines with 5 visible allow at most 7.
  FFirstLine = std::clamp(FFirstLine, 0, std::max(0, static_cast<int>(FLines.size()) - VisibleLines()));
  ScrollToCaret();
  UpdateScrollBars();
  PlaceCaret();
  Notify(EN_UPDATE);
  if (FDestroyed) return;
  Invalidate();
  Notify(EN_CHANGE);
}

void EditControl::Undo() {
  if (!FCanUndo || ReadOnly()) return;
  // Swapping keeps the undone state, so a second Undo brings it back.
  std::swap(FText, FUndoText);
  std::swap(FAnchor, FUndoAnchor);
  std::swap(FCaret, FUndoCaret);
  // Keeps both ends of the selection inside the text just swapped in.
  FAnchor = std::min(FAnchor, FText.size());
  FCaret = std::min(FCaret, FText.size());
  FLastKind = UndoKind::None;
  FModified = true;
  FWantedX = -1;
  TextChanged();
}

void EditControl::Copy() {
  // A password never leaves the field.
  if (ShowsPassword()) return;
  size_t start = SelStart(), end = SelEnd();
  if (start != end) SetClipboardString(FWindow, FText.substr(start, end - start));
}

void EditControl::Clear() {
  if (ReadOnly() || SelStart() == SelEnd()) return;
  ReplaceSelection(String(), true, UndoKind::Other);
}

void EditControl::Cut() {
  if (ReadOnly() || ShowsPassword()) return;
  Copy();
  Clear();
}

void EditControl::Paste() {
  String text;
  if (!ReadOnly() && GetClipboardString(FWindow, text) && !text.empty()) ReplaceSelection(text, true, UndoKind::Other);
}

void EditControl::Notify(WORD code) {
  HWND parent = GetParent(FWindow);
  if (!parent) return;
  WPARAM id = static_cast<WPARAM>(GetWindowLongPtr(FWindow, GWLP_ID));
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), code), reinterpret_cast<LPARAM>(FWindow));
}
