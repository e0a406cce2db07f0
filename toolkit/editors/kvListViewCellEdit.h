#pragma once
// One cell of a report list edited in a text editor laid over it. The editor takes its keys as
// any text editor of its form does and stays up wherever the focus goes, until its owner ends the
// edit or the rows move under it: a scroll of the list (its bars, the wheel, its keys), a change
// of its columns, and the removal or move of its rows end it, keeping what was typed, since the
// editor does not move with the rows and would otherwise stand over another row, or over none,
// its keys going to a cell it does not cover. Every end hides the editor and writes its text into
// the cell. While it edits, the editor keeps the cell's height (one pixel more below), not one
// fitted to its font.

#include "rtl/Object.h"
#include "rtl/Types.h"

class TkvCustomTextEdit;
class TListItem;
class TListView;

class TkvListViewCellEdit : public TObject {
 public:
  // List is the inner list view whose cells are edited; it outlives the object.
  explicit TkvListViewCellEdit(TListView* List) : FList(List) {}

  // Shows Editor (a control of the list's form, hidden while it edits nothing) over Item's cell
  // in Column (0: the caption) with the cell's text and gives it the focus. An edit under way
  // ends first.
  void Begin(TListItem* Item, Integer Column, TkvCustomTextEdit* Editor);
  // Ends the edit under way, keeping the typed text (nothing when none runs).
  void End();
  // Ends the edit under way when its cell no longer stands where the editor was laid over it.
  void EndIfMoved();
  bool Active() const;

 private:
  // Where a cell stands among the rows: its row's index, the index of the first row in sight, and
  // its left edge in the list's client coordinates (the list scrolled sideways, a column before it
  // resized). The rows move by whole rows; their height follows the list's font, which changes
  // (and may for a moment be measured as another) when the list takes or loses the focus.
  struct TPlace {
    Integer Row = -1;
    Integer TopRow = -1;
    Integer Left = 0;
    friend bool operator==(const TPlace&, const TPlace&) = default;
  };
  TPlace PlaceOf(TListItem* Item, Integer Column) const;
  void Close(const TWeakRef<TkvCustomTextEdit>& Editor);

  TListView* FList;
  TWeakRef<TkvCustomTextEdit> FEditor;
  TListItem* FItem = nullptr;
  Integer FColumn = 0;
  // Where the cell stood when the editor was laid over it.
  TPlace FPlace;
  bool FMeasuring = false;
  // The editor's AutoSize before the edit, given back when it ends.
  bool FSizedToFont = false;
};
