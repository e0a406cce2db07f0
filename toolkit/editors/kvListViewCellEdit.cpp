#include "toolkit/editors/kvListViewCellEdit.h"

#include "toolkit/editors/kvTextEdit.h"
#include "user/Focus.h"
#include "user/WindowTree.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"

namespace {

String CellText(TListItem* Item, Integer Column) {
  if (Column == 0) return Item->GetCaption();
  TStrings* texts = Item->GetSubItems();
  return Column - 1 < texts->GetCount() ? texts->GetStrings(Column - 1) : String();
}

void SetCellText(TListItem* Item, Integer Column, const String& Text) {
  if (Column == 0) {
    Item->SetCaption(Text);
    return;
  }
  TStrings* texts = Item->GetSubItems();
  while (texts->GetCount() < Column) texts->Add(String());
  texts->SetStrings(Column - 1, Text);
}

}  // namespace

TkvListViewCellEdit::~TkvListViewCellEdit() { Unhook(); }

bool TkvListViewCellEdit::Active() const { return FEditor.Get() != nullptr; }

void TkvListViewCellEdit::Begin(TListItem* Item, Integer Column, TkvCustomTextEdit* Editor) {
  End(true);
  TWinControl* parent = Editor ? Editor->GetParent() : nullptr;
  if (!Item || !parent || Column < 0 || Column >= FList->GetColumns()->GetCount()) return;
  // The editor covers the cell and one pixel of the grid line on its right and below it.
  Integer left = Item->DisplayRect(drBounds).Left;
  for (Integer i = 0; i < Column; ++i) left += FList->GetColumns()->GetItems(i)->GetWidth();
  const TRect row = Item->DisplayRect(drSelectBounds);
  const TPoint at = parent->ScreenToClient(FList->ClientToScreen(TPoint(left, row.Top)));
  FOriginal = CellText(Item, Column);
  TWeakRef<TkvCustomTextEdit> editor(Editor);
  // An editor sized to its font would be taller than the row and hide the next row's text.
  FSizedToFont = Editor->GetAutoSize();
  Editor->SetAutoSize(false);
  Editor->SetBounds(at.X, at.Y, FList->GetColumns()->GetItems(Column)->GetWidth() + 1, row.Height() + 2);
  Editor->SetText(FOriginal);
  if (!editor) return;
  Editor->Show();
  Editor->BringToFront();
  Editor->SetFocus();
  if (!editor || !Editor->GetVisible()) {
    if (editor) Editor->SetAutoSize(FSizedToFont);
    return;
  }
  FEditor = editor;
  FItem = Item;
  FColumn = Column;
  Hook();
}

void TkvListViewCellEdit::End(bool Keep) { Finish(Keep, true); }

void TkvListViewCellEdit::Finish(bool Keep, bool FocusList) {
  TkvCustomTextEdit* editor = FEditor.Get();
  if (!editor) return;
  Unhook();
  FEditor = TWeakRef<TkvCustomTextEdit>();
  TListItem* item = FItem;
  FItem = nullptr;
  TWeakRef<TkvCustomTextEdit> alive(editor);
  // The editor goes whatever its owner's change handler does with the text put back.
  try {
    if (!Keep) editor->SetText(FOriginal);
    if (alive) SetCellText(item, FColumn, editor->GetText());
  } catch (...) {
    Close(alive, FocusList);
    throw;
  }
  Close(alive, FocusList);
}

void TkvListViewCellEdit::Close(const TWeakRef<TkvCustomTextEdit>& Editor, bool FocusList) {
  // A hidden window keeps the focus it had: the keys would go on reaching the editor.
  if (Editor && FocusList && Editor->Focused() && FList->CanFocus()) FList->SetFocus();
  if (!Editor) return;
  Editor->Hide();
  Editor->SetAutoSize(FSizedToFont);
}

// The keys reach the focused control of the editor first as CN_KEYDOWN, before its form could
// take Enter or Esc for a default or cancel button; its loss of the focus is the click elsewhere.
void TkvListViewCellEdit::Hook() {
  TWinControl* holder = FEditor->InnerOrSelf();
  FFocusHolder = holder;
  FSavedProc = holder->GetWindowProc();
  holder->SetWindowProc(MakeEvent<&TkvListViewCellEdit::FocusHolderProc>(this));
}

void TkvListViewCellEdit::Unhook() {
  TWinControl* holder = FFocusHolder.Get();
  FFocusHolder = TWeakRef<TWinControl>();
  if (holder) holder->SetWindowProc(FSavedProc);
  FSavedProc = TWndMethod();
}

void TkvListViewCellEdit::FocusHolderProc(TMessage& Message) {
  const TWndMethod saved = FSavedProc;
  const bool key = Message.Msg == CN_KEYDOWN || Message.Msg == WM_KEYDOWN;
  if (key && (Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE)) {
    Finish(Message.WParam == VK_RETURN, true);
    Message.Result = 1;
    return;
  }
  saved(Message);
  if (Message.Msg != WM_KILLFOCUS) return;
  // The focus may move between the editor's own windows.
  TkvCustomTextEdit* editor = FEditor.Get();
  const HWND next = reinterpret_cast<HWND>(Message.WParam);
  if (editor && editor->HandleAllocated() && next && (next == editor->GetHandle() || IsChild(editor->GetHandle(), next)))
    return;
  // A form whose active control hides takes the focus itself, away from the control the user
  // clicked: the form hears first of the control taking the focus, as it would once that has it.
  TWinControl* taking = next ? FindControl(next) : nullptr;
  TCustomForm* form = taking && editor ? GetParentForm(editor) : nullptr;
  if (form && GetParentForm(taking) == form) form->SetFocusedControl(taking);
  Finish(true, false);
}
