#include "toolkit/editors/kvListViewCellEdit.h"

#include "toolkit/editors/kvTextEdit.h"
#include "vcl/ComCtrls.h"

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

bool TkvListViewCellEdit::Active() const { return FEditor.Get() != nullptr; }

TkvListViewCellEdit::TPlace TkvListViewCellEdit::PlaceOf(TListItem* Item, Integer Column) const {
  Integer left = Item->DisplayRect(drBounds).Left;
  for (Integer i = 0; i < Column; ++i) left += FList->GetColumns()->GetItems(i)->GetWidth();
  TListItem* top = FList->GetTopItem();
  return TPlace{Item->GetIndex(), top ? top->GetIndex() : -1, left};
}

void TkvListViewCellEdit::Begin(TListItem* Item, Integer Column, TkvCustomTextEdit* Editor) {
  End();
  TWinControl* parent = Editor ? Editor->GetParent() : nullptr;
  if (!Item || !parent || Column < 0 || Column >= FList->GetColumns()->GetCount()) return;
  // The editor covers the cell and one pixel of the grid line on its right and below it.
  const TPlace place = PlaceOf(Item, Column);
  const TRect row = Item->DisplayRect(drSelectBounds);
  const TPoint at = parent->ScreenToClient(FList->ClientToScreen(TPoint(place.Left, row.Top)));
  TWeakRef<TkvCustomTextEdit> editor(Editor);
  // An editor sized to its font would be taller than the row and hide the next row's text.
  FSizedToFont = Editor->GetAutoSize();
  Editor->SetAutoSize(false);
  Editor->SetBounds(at.X, at.Y, FList->GetColumns()->GetItems(Column)->GetWidth() + 1, row.Height() + 2);
  Editor->SetText(CellText(Item, Column));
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
  FPlace = place;
}

void TkvListViewCellEdit::End() {
  TkvCustomTextEdit* editor = FEditor.Get();
  if (!editor) return;
  FEditor = TWeakRef<TkvCustomTextEdit>();
  TListItem* item = FItem;
  FItem = nullptr;
  TWeakRef<TkvCustomTextEdit> alive(editor);
  // The editor goes whatever the list's owner does when the cell changes.
  try {
    SetCellText(item, FColumn, editor->GetText());
  } catch (...) {
    Close(alive);
    throw;
  }
  Close(alive);
}

void TkvListViewCellEdit::Close(const TWeakRef<TkvCustomTextEdit>& Editor) {
  // A hidden window keeps the focus it had: the keys would go on reaching the editor.
  if (Editor && Editor->Focused() && FList->CanFocus()) FList->SetFocus();
  if (!Editor) return;
  Editor->Hide();
  Editor->SetAutoSize(FSizedToFont);
}

void TkvListViewCellEdit::EndIfMoved() {
  // The cell's place is asked of the list, whose messages come back here.
  if (!Active() || FMeasuring || !FList->HandleAllocated()) return;
  FMeasuring = true;
  const TPlace place = PlaceOf(FItem, FColumn);
  FMeasuring = false;
  if (place != FPlace) End();
}
