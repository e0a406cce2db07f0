// The inspector's selection, in-place editors, keys, mouse, splitter drag and row hints.

#include <algorithm>

#include "controls/ScrollBars.h"
#include "toolkit/inspector/JyEdit.h"
#include "toolkit/inspector/JyInspector.h"
#include "user/Rects.h"
#include "user/User.h"
#include "user/VirtualKeys.h"

// ---- Selection ----------------------------------------------------------------------------------

void TJyCustomInspector::SelectRow(TJyPropertyItem* Item) {
  // The new selection is stored before the old row is refreshed, so that row no longer counts as
  // selected when it is painted. Selecting the same row again raises no OnSelectItem but still
  // reaches the two Open calls, which is how JMSelectOnEntry gets a closed editor back.
  TJyPropertyItem* old = FSelectedItem;
  FSelectedItem = Item;
  if (old != Item) RefreshItem(old, raWholeRow);
  ScrollIntoView(RowOrdinal(Item));
  if (old != Item) {
    RefreshItem(Item, raWholeRow);
    FOnSelectItem(this, Item);
  }
  // Opened only after the scroll: scrolling closes an editor, and the editor's bounds are taken
  // from where the row stands now.
  OpenEditor(Item);
  OpenSuffixEditor(Item);
}

// Ordinal counts laid-out rows, as the scroll position does. With position 5 and 10 rows shown,
// ordinal 15 scrolls by 15 - 5 - 10 + 1 = 1 and ordinal 3 by -2; ordinals 5 to 14 do not scroll
// here.
void TJyCustomInspector::ScrollIntoView(Integer Ordinal) {
  if (Ordinal < 0 || !HandleAllocated()) return;
  const Integer position = GetVertScrollBar()->GetPosition(), shown = RowsFromTop();
  if (Ordinal >= position + shown)
    ScrollLines(Ordinal - position - shown + 1);
  else if (Ordinal < position)
    ScrollLines(Ordinal - position);
  // The count of rows can include a last one that is cut off, so the bottom of the row is checked
  // in pixels and one more line is scrolled if it passes the client area.
  const std::vector<TJyPropertyItem*> rows = LaidOutRows();
  if (Ordinal < static_cast<Integer>(rows.size()) &&
      RowTopOf(rows[Ordinal]) + FRowHeight + GridWidth() > GetClientHeight())
    ScrollLines(1);
}

TJyPropertyItem* TJyCustomInspector::NextVisibleItem(TJyPropertyItem* Item) {
  const auto& active = FItems->Active();
  // With no item the search starts at the first node. Nodes that are not laid out are stepped
  // over, and null means there is no further row.
  const Integer at = Item ? Item->GetNodeIndex() : -1;
  for (Integer i = at + 1; i < static_cast<Integer>(active.size()); ++i)
    if (IsLaidOut(active[i])) return active[i];
  return nullptr;
}

TJyPropertyItem* TJyCustomInspector::PrevVisibleItem(TJyPropertyItem* Item) {
  const auto& active = FItems->Active();
  // With no item the loop starts at -1 and ends at once, so the answer is null, unlike
  // NextVisibleItem, which then gives the first row.
  const Integer at = Item ? Item->GetNodeIndex() : 0;
  for (Integer i = at - 1; i >= 0; --i)
    if (IsLaidOut(active[i])) return active[i];
  return nullptr;
}

// ---- Editors ------------------------------------------------------------------------------------

void TJyCustomInspector::OpenEditor(TJyPropertyItem* Item) {
  // The row already being edited keeps its editor and the text typed in it. A null Item goes on,
  // so that an open editor is closed and the focus comes back to the inspector.
  if (Item == FEditingItem && Item) return;
  if (FEditingItem) {
    TJyPropertyItem* previous = FEditingItem;
    previous->HideEditor();
    if (TJyCustomEdit* editor = previous->Editor()) {
      // Unhooked so that a later key or change in the hidden editor is not taken for one in the
      // row edited next.
      editor->SetOnKeyDown(nullptr);
      editor->SetOnChange(nullptr);
    }
    FEditingItem = nullptr;
    RefreshItem(previous, raValueColumn);
  }
  TJyCustomEdit* editor = Item ? Item->Editor() : nullptr;
  if (editor && Item->GetEnabled() && Item->GetVisible() && !Item->GetReadOnly() && Item->HasEditor() &&
      Item->AllAncestorsExpanded() && IsLaidOut(Item)) {
    FEditingItem = Item;
    FHintWindow->ReleaseHandle();
    const TRect value = ValueRect(Item);
    editor->SetParent(this);
    editor->SetBorderStyle(bsNone);
    Item->PrepareEditor();
    editor->Hide();
    editor->SetBoundsRect(value);
    SetWindowPos(editor->GetHandle(), nullptr, value.Left, value.Top, value.Width(), value.Height(),
                 SWP_SHOWWINDOW | SWP_NOREDRAW | SWP_NOZORDER | SWP_NOACTIVATE);
    editor->Show();
    // Hooked only after PrepareEditor, so whatever that call does to the text does not arrive in
    // EditorChange as typing.
    editor->SetOnKeyDown(MakeEvent<&TJyCustomInspector::EditorKeyDown>(this));
    editor->SetOnChange(MakeEvent<&TJyCustomInspector::EditorChange>(this));
    if (editor->CanFocus()) editor->SetFocus();
    return;
  }
  // The row cannot be edited in place: the inspector takes the focus itself, so that the arrow
  // keys still arrive in KeyDown.
  if (CanFocus() && HandleAllocated() && IsWindowVisible(GetHandle())) SetFocus();
}

void TJyCustomInspector::OpenSuffixEditor(TJyPropertyItem* Item) {
  if (FSuffixEditingItem) {
    // The same row keeps its suffix box, with its text and handler as they are.
    if (FSuffixEditingItem == Item) return;
    FSuffixEditingItem->SuffixEditor()->SetOnChange(nullptr);
    FSuffixEditingItem->HideSuffixEditor();
    FSuffixEditingItem = nullptr;
  }
  if (!Item || !Item->GetShowSuffix() || !IsLaidOut(Item)) return;
  FSuffixEditingItem = Item;
  TJyComboBox* suffix = Item->SuffixEditor();
  suffix->SetParent(this);
  suffix->SetInplace(true);
  suffix->SetHideFocus(true);
  suffix->SetStyle(Item->GetSuffixStyle() == ssDropDown ? dsDropDown : dsDropDownList);
  const TRect r = SuffixRect(Item);
  // Runs from one pixel right of the suffix rectangle's left edge to the client's right edge: with
  // a client width of 300 and r.Left 240 it starts at 241 and is 59 wide.
  suffix->SetBounds(r.Left + 1, Item->RowTop(), GetClientWidth() - r.Left - 1, FRowHeight);
  suffix->SetText(Item->GetSuffixValue());
  // Set after SetText, so filling the box does not write the suffix back to the item.
  suffix->SetOnChange(MakeEvent<&TJyCustomInspector::SuffixEditorChange>(this));
  Item->ShowSuffixEditor();
}

void TJyCustomInspector::SuffixEditorChange(TObject*) {
  if (FSuffixEditingItem) FSuffixEditingItem->SetSuffixValue(FSuffixEditingItem->SuffixEditor()->GetText());
}

// Does not apply the typed value: callers that want to keep it run ApplyEditing first, as DoExit
// does, while Escape comes straight here to drop it.
void TJyCustomInspector::CloseEditors() {
  if (TJyPropertyItem* item = FEditingItem) {
    // Forgotten first: hiding the editor moves the focus, which must not apply twice.
    FEditingItem = nullptr;
    if (TJyCustomEdit* editor = item->Editor()) {
      // Asked before HideEditor, since a hidden editor no longer has the focus and the answer
      // would be lost.
      const bool focused = editor->HandleAllocated() && GetFocus() == editor->GetHandle();
      editor->SetOnKeyDown(nullptr);
      editor->SetOnChange(nullptr);
      item->HideEditor();
      if (focused && HandleAllocated() && CanFocus()) {
        // Keeps DoEnter from posting JM_SELECTONENTRY, which would select the row again and reopen
        // the editor just closed.
        FRefocusing = true;
        SetFocus();
        FRefocusing = false;
      }
    }
    RefreshItem(item, raValueColumn);
  }
  if (TJyPropertyItem* item = FSuffixEditingItem) {
    FSuffixEditingItem = nullptr;
    item->SuffixEditor()->SetOnChange(nullptr);
    item->HideSuffixEditor();
  }
}

void TJyCustomInspector::PlaceEditor() {
  if (!FEditingItem) return;
  // Computed afresh from the row, so a call after the splitter or the layout has changed puts the
  // open editor back over its value.
  FEditingItem->Editor()->SetBoundsRect(ValueRect(FEditingItem));
}

// Writes the suffix, then the value if OnEdit accepts it. Close does not close an editor whose
// text was accepted or unchanged: it closes one whose text was refused, and otherwise only decides
// whether the text is left selected for more typing.
void TJyCustomInspector::ApplyEditing(bool Close) {
  if (FSuffixEditingItem) FSuffixEditingItem->SetSuffixValue(FSuffixEditingItem->SuffixEditor()->GetText());
  TJyPropertyItem* item = FEditingItem;
  if (!item) return;
  TJyCustomEdit* editor = item->Editor();
  const String text = editor->GetText();
  // Text equal to the item's own raises no OnEdit and sets nothing, so calling this repeatedly on
  // focus and row changes does no harm.
  if (text != item->GetAsString()) {
    bool accept = true;
    FOnEdit(this, item, text, accept);
    if (accept) {
      item->SetValue(text);
    } else {
      // Ends a press in progress, so that after a refusal MouseMove does not go on selecting the
      // rows the pointer crosses.
      FMouseDown = false;
      editor->SetText(item->GetValue());
      if (Close) CloseEditors();
    }
  }
  // FEditingItem is read again, because the handler or the new value may have closed the editor in
  // the meantime.
  if (FEditingItem && !Close) FEditingItem->Editor()->SelectAll();
}

void TJyCustomInspector::EditorChange(TObject*) {
  TJyPropertyItem* item = FEditingItem;
  if (!item) return;
  const String text = item->Editor()->GetText();
  if (item->GetOptions().Contains(itoAutoApply)) item->SetValue(text);
  // A line of a drop-down list is chosen, not typed: the row holds it at once, as at close-up,
  // so a dialog that ends by a key while the editor is open reads the line it shows.
  auto* row = dynamic_cast<TJyComboBoxItem*>(item);
  if (row && row->GetStyle() == cbDropDownList) row->FollowEditor();
  // The handler is told; what it answers changes nothing while typing.
  bool accept = true;
  // Tested once more, since setting the value above may have ended the editing.
  if (FEditingItem) FOnEdit(this, item, text, accept);
}

void TJyCustomInspector::EditorKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
  // Alt+Up and Alt+Down open and close a drop-down, and an open list takes the arrows and
  // Return: those keys belong to the editor, not to row navigation.
  auto* popup = dynamic_cast<TJyPopupEdit*>(Sender);
  if (Shift.Contains(ssAlt) || (popup && popup->GetDroppedDown())) return;
  switch (Key) {
    case VK_RETURN: {
      const bool next = FOptions.Contains(poEnterSelectNext);
      // With poEnterSelectNext the text is applied and the selection moves on; without it the
      // editor stays on the row with its text selected, unless the row has changed meanwhile. Key
      // is cleared either way, so the edit does not handle Return too.
      ApplyEditing(next);
      if (next && FSelectedItem)
        if (TJyPropertyItem* following = NextVisibleItem(FSelectedItem)) SelectRow(following);
      Key = 0;
      break;
    }
    case VK_ESCAPE:
      CloseEditors();
      Key = 0;
      break;
    // Left to the edit for its caret; passed on to KeyDown they would jump to the first or last
    // row.
    case VK_HOME:
    case VK_END:
      break;
    default:
      // Key goes by reference, so when KeyDown spends Up or Down by setting it to 0, the edit sees
      // it as spent as well.
      KeyDown(Key, Shift);
      break;
  }
}

// ---- Keys ---------------------------------------------------------------------------------------

void TJyCustomInspector::KeyDown(Word& Key, TShiftState Shift) {
  inherited::KeyDown(Key, Shift);
  const auto& tree = FItems->TreeList();
  switch (Key) {
    case VK_RETURN:
      ApplyEditing(true);
      if (FOptions.Contains(poEnterSelectNext) && FSelectedItem)
        if (TJyPropertyItem* next = NextVisibleItem(FSelectedItem)) SelectRow(next);
      break;
    case VK_END:
      if (!tree.empty()) SelectRow(tree.back());
      break;
    case VK_HOME:
      if (!tree.empty()) SelectRow(tree.front());
      break;
    case VK_UP: {
      if (!FSelectedItem) break;
      // Up and Down move between rows and nothing else: on the first or last row the key is
      // spent, so an open editor (a drop-down's list) never takes it as a change of its value.
      Key = 0;
      TJyPropertyItem* previous = PrevVisibleItem(FSelectedItem);
      if (!previous) break;
      // Applied before scrolling: a scroll closes the editor, which would drop what was typed.
      ApplyEditing(true);
      if (previous->RowTop() < 0) ScrollLines(-1);
      SelectRow(previous);
      break;
    }
    case VK_DOWN: {
      if (!FSelectedItem) break;
      Key = 0;
      TJyPropertyItem* next = NextVisibleItem(FSelectedItem);
      if (!next) break;
      ApplyEditing(true);
      // Scrolls one line when the next row would not fit whole: with height 16, grid 1 and a
      // client height of 100, a row at 85 ends at 102 and scrolls, one at 83 ends at 100 and does
      // not.
      if (next->RowTop() + FRowHeight + GridWidth() > GetClientHeight()) ScrollLines(1);
      SelectRow(next);
      break;
    }
    case 187:
      if (FSelectedItem) FSelectedItem->SetExpanded(true);
      break;
    case 189:
      if (FSelectedItem) FSelectedItem->SetExpanded(false);
      break;
    default:
      // Keys not used for navigation go to the row's display, but only if the row is enabled and
      // not read-only.
      if (FSelectedItem && FSelectedItem->GetEnabled() && !FSelectedItem->GetReadOnly())
        FSelectedItem->Display()->KeyDown(Key, Shift);
      break;
  }
}

// ---- Mouse --------------------------------------------------------------------------------------

bool TJyCustomInspector::InValueArea(TJyPropertyItem* Item, Integer X, Integer Y) {
  // A row whose top lies above the client area takes no mouse input in its value.
  if (Item->RowTop() < 0) return false;
  const TRect value = ValueRect(Item);
  return PtInRect(&value, Point(X, Y));
}

TJyItemDisplay* TJyCustomInspector::ValueDisplay(TJyPropertyItem* Item) {
  TJyItemDisplay* display = Item->Display();
  PrepareDisplay(display, Item);
  // Set on each call, so the mouse handlers work with the place the row has now and not the one it
  // was last painted at.
  display->PaintRect = ValueRect(Item);
  return display;
}

void TJyCustomInspector::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  if (Button != mbMiddle) FMouseDown = true;
  FHintWindow->ReleaseHandle();
  // Returns before ApplyEditing, so starting a splitter drag neither applies the open editor's
  // text nor changes the selection.
  if (FOptions.Contains(poSplitterMoving) && InSplitterZone(X)) {
    FSplitterDrag = true;
    return;
  }
  ApplyEditing(true);
  // Looked up after ApplyEditing, so the row found is the one under the pointer once the value has
  // taken effect.
  TJyPropertyItem* item = ItemAtPos(X, Y);
  if (!item) return;
  // The box zone is 13 pixels wide: with an indent of 20, X from 21 to 33 toggles. This comes
  // before the enabled test, so a disabled row can still be opened and closed.
  if (item->HasChildren() && Button == mbLeft && X > item->Indent() && X < item->Indent() + 14)
    item->SetExpanded(!item->GetExpanded());
  if (!item->GetEnabled()) return;
  SelectRow(item);
  if (!FSelectedItem || FSelectedItem->GetReadOnly()) return;
  if (InValueArea(item, X, Y) && item->GetEnabled() && !item->GetReadOnly())
    ValueDisplay(item)->MouseDown(Button, Shift, X - FSplitterPosition - 1, Y - item->RowTop());
}

void TJyCustomInspector::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  if (FItems->GetCount() == 0 || GetRollState().Contains(rsActive)) return;
  SetCursor(FOptions.Contains(poSplitterMoving) && InSplitterZone(X) ? crHSplit : crDefault);
  if (FSplitterDrag) {
    SetSplitterPosition(X);
    return;
  }
  TJyPropertyItem* item = ItemAtPos(X, Y);
  // Moving into the caption column counts as leaving the value, even on the same row.
  if (FHotItem && (item != FHotItem || X < FSplitterPosition)) FHotItem->Display()->MouseLeave();
  FHotItem = item;
  if (!item) return;
  if (item != FHintWindow->Item) {
    if (!item->GetShowHint() || item->GetHint().empty()) {
      CancelHint();
    } else if (FHintWindow->Item && IsWindowVisible(FHintWindow->GetHandle())) {
      // A hint already showing changes to the new row without the delay. ShowItemHint starts the
      // hide timer again, so the new text gets its full time.
      FHintHideTimer->SetEnabled(false);
      FHintWindow->Item = item;
      ShowItemHint(item);
    } else {
      FHintShowTimer->SetEnabled(true);
    }
  }
  // Without poUniformSelect the selection follows the pointer while a button is held.
  if (FMouseDown && !FOptions.Contains(poUniformSelect)) SelectRow(item);
  if (InValueArea(item, X, Y)) {
    TJyItemDisplay* display = ValueDisplay(item);
    if (!item->GetReadOnly() && item->GetEnabled())
      display->MouseMove(Shift, X - FSplitterPosition - 1, Y - item->RowTop());
  }
}

void TJyCustomInspector::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  // Both flags are cleared before anything else, so a release outside the rows ends the drag as
  // well.
  FSplitterDrag = false;
  FMouseDown = false;
  TJyPropertyItem* item = ItemAtPos(X, Y);
  if (item && InValueArea(item, X, Y) && !item->GetReadOnly() && item->GetEnabled())
    ValueDisplay(item)->MouseUp(Button, Shift, X - FSplitterPosition - 1, Y - item->RowTop());
}

void TJyCustomInspector::DblClick() {
  inherited::DblClick();
  // DblClick carries no coordinates, so the cursor is read from the screen and converted.
  const TPoint p = ScreenToClient(Mouse()->GetCursorPos());
  TJyPropertyItem* item = ItemAtPos(p.X, p.Y);
  // Only right of the box zone: a press on the box is already toggled in MouseDown, and a second
  // toggle here would undo it.
  if (item && item->HasChildren() && p.X > item->Indent() + 14) item->SetExpanded(!item->GetExpanded());
}

void TJyCustomInspector::MouseLeave() {
  inherited::MouseLeave();
  if (FHotItem) FHotItem->Display()->MouseLeave();
  FHotItem = nullptr;
  CancelHint();
}

// ---- Focus --------------------------------------------------------------------------------------

void TJyCustomInspector::DoEnter() {
  inherited::DoEnter();
  RefreshItem(FSelectedItem, raCaption);
  // Entered by Tab, the keys need a row to work on (with none they would reach nothing, and the
  // rows could not be worked from the keyboard): the selected one with its editor open again,
  // else the first in view. Asked after the entry: a click that brought the focus has chosen its
  // row by then.
  if (HandleAllocated() && !FRefocusing) PostMessage(GetHandle(), JM_SELECTONENTRY, 0, 0);
}

void TJyCustomInspector::JMSelectOnEntry(TMessage&) {
  if (!HandleAllocated()) return;
  const HWND focus = GetFocus();
  // The message was posted, so the focus may have moved elsewhere since; it counts as ours on the
  // inspector or on a child such as an open editor.
  if (focus != GetHandle() && !IsChild(GetHandle(), focus)) return;
  if (FSelectedItem) {
    if (IsLaidOut(FSelectedItem)) SelectRow(FSelectedItem);
    return;
  }
  const std::vector<TJyPropertyItem*> rows = LaidOutRows();
  // The scroll position is the index of the first row in view within the laid-out rows.
  const Integer top = GetVertScrollBar()->GetPosition();
  if (top >= 0 && top < static_cast<Integer>(rows.size())) SelectRow(rows[top]);
}

void TJyCustomInspector::DoExit() {
  inherited::DoExit();
  // Must come before CloseEditors, which would discard the typed value.
  ApplyEditing(true);
  CloseEditors();
  RefreshItem(FSelectedItem, raCaption);
}

void TJyCustomInspector::WMKillFocus(TMessage& Message) {
  InheritedMessage(Message);
  if (FSelectedItem && IsLaidOut(FSelectedItem)) {
    const Integer top = FSelectedItem->RowTop();
    // Only the caption side, from x 14 to the splitter, is repainted.
    const TRect r = Rect(14, top, FSplitterPosition, top + FRowHeight);
    InvalidateRect(GetHandle(), &r, FALSE);
  }
  CancelHint();
}

// ---- Hints --------------------------------------------------------------------------------------

void TJyCustomInspector::ShowItemHint(TJyPropertyItem* Item) {
  if (!Item || !Item->GetShowHint() || Item->GetHint().empty()) return;
  FHintShowTimer->SetEnabled(false);
  TRect r = FHintWindow->CalcHintRect(GetClientWidth(), Item->GetHint(), nullptr);
  const TPoint cursor = Mouse()->GetCursorPos();
  // The rectangle is only sized so far; this moves it to the cursor, in screen coordinates.
  OffsetRect(&r, cursor.X, cursor.Y);
  FHintWindow->ActivateHint(r, Item->GetHint());
  FHintHideTimer->SetEnabled(true);
}

void TJyCustomInspector::HintShowTick(TObject*) {
  FHintShowTimer->SetEnabled(false);
  // Recorded so that further moves over this row do not start the timer again. HintHideTick leaves
  // it set, so a hint that timed out stays away until the pointer reaches another row or
  // CancelHint clears it.
  FHintWindow->Item = FHotItem;
  ShowItemHint(FHotItem);
}

void TJyCustomInspector::HintHideTick(TObject*) {
  FHintHideTimer->SetEnabled(false);
  FHintWindow->ReleaseHandle();
}

void TJyCustomInspector::CancelHint() {
  FHintShowTimer->SetEnabled(false);
  FHintHideTimer->SetEnabled(false);
  FHintWindow->Item = nullptr;
  FHintWindow->ReleaseHandle();
}
