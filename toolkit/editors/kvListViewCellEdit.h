#pragma once
// One cell of a report list edited in a text editor laid over it, ended the way the list's own
// label edit ends: Enter and the focus going elsewhere keep what was typed, Esc puts the cell's
// text back, and a scroll of the list, a change of its columns or the removal of its rows keep
// it, since the editor would otherwise stay over another row or over none. Every end hides the
// editor and writes its text into the cell. While it edits, the editor keeps the cell's height
// (one pixel more below), not one fitted to its font.

#include "rtl/Object.h"
#include "vcl/ControlsMessages.h"

class TkvCustomTextEdit;
class TListItem;
class TListView;
class TWinControl;

class TkvListViewCellEdit : public TObject {
 public:
  // List is the inner list view whose cells are edited; it outlives the object.
  explicit TkvListViewCellEdit(TListView* List) : FList(List) {}
  ~TkvListViewCellEdit() override;

  // Shows Editor (a control of the list's form, hidden while it edits nothing) over Item's cell
  // in Column (0: the caption) with the cell's text and gives it the focus. An edit under way
  // ends first, keeping its text.
  void Begin(TListItem* Item, Integer Column, TkvCustomTextEdit* Editor);
  // Ends the edit under way, keeping the typed text or putting the cell's back (nothing when none
  // runs). The editor tells its owner of a text put back through its own change event.
  void End(bool Keep);
  bool Active() const;

 private:
  void Finish(bool Keep, bool FocusList);
  void Close(const TWeakRef<TkvCustomTextEdit>& Editor, bool FocusList);
  void Hook();
  void Unhook();
  void FocusHolderProc(TMessage& Message);

  TListView* FList;
  TWeakRef<TkvCustomTextEdit> FEditor;
  TListItem* FItem = nullptr;
  Integer FColumn = 0;
  String FOriginal;
  // The editor's AutoSize before the edit, given back when it ends.
  bool FSizedToFont = false;
  // The editor's control that holds the focus, and its procedure before the edit.
  TWeakRef<TWinControl> FFocusHolder;
  TWndMethod FSavedProc;
};
