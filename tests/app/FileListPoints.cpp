// The file list's part of ScreenPoints.h (the list view's literals stay apart from the bars').

#include "ScreenPoints.h"

#include <algorithm>

#include "app/VideoListVw.h"
#include "toolkit/editors/kvListView.h"
#include "user/WindowPos.h"

POINT FileRowPoint(TFrameFileList* AFrame, Integer ARow) {
  TkvListView* list = AFrame->FileList;
  const TRect bounds = list->GetItems()->GetItem(ARow)->DisplayRect(drBounds);
  // A list scrolled sideways shows the row from its client area's left edge on (rows are selected
  // whole, so any visible part of the row takes the click).
  return ToScreen(list->GetInnerListView(), std::max<Integer>(bounds.Left, 0) + 20, (bounds.Top + bounds.Bottom) / 2);
}

POINT FileCellPoint(TFrameFileList* AFrame, Integer ARow, Integer AColumn) {
  TkvListView* list = AFrame->FileList;
  const TRect bounds = list->GetItems()->GetItem(ARow)->DisplayRect(drBounds);
  Integer x = bounds.Left + 10;
  for (Integer i = 0; i < AColumn; ++i) x += list->Column(i)->GetWidth();
  return ToScreen(list->GetInnerListView(), x, (bounds.Top + bounds.Bottom) / 2);
}

bool FileListSpaceBelowRows(TFrameFileList* AFrame, POINT* AScreen) {
  TkvCustomInnerListView* inner = AFrame->FileList->GetInnerListView();
  TListItems* items = AFrame->FileList->GetItems();
  if (!inner->HandleAllocated() || items->GetCount() == 0) return false;
  const TRect client = inner->GetClientRect();
  const Integer last = items->GetItem(items->GetCount() - 1)->DisplayRect(drBounds).Bottom;
  // A few pixels clear of the last row and of the list's edge.
  if (client.Bottom - last < 12) return false;
  const POINT at = ToScreen(inner, client.Left + 20, (last + client.Bottom) / 2);
  if (WindowFromPoint(at) != inner->GetHandle()) return false;
  *AScreen = at;
  return true;
}

Integer FileRowAt(TFrameFileList* AFrame, POINT AScreen) {
  TkvCustomInnerListView* inner = AFrame->FileList->GetInnerListView();
  const TPoint at = inner->ScreenToClient(TPoint(AScreen.X, AScreen.Y));
  TListItem* row = inner->GetItemAt(at.X, at.Y);
  return row ? row->GetIndex() : -1;
}

String FileRowText(TFrameFileList* AFrame, Integer ARow, Integer AColumn) {
  TListItem* row = AFrame->FileList->GetItems()->GetItem(ARow);
  return AColumn == 0 ? row->GetCaption() : row->GetSubItems()->GetStrings(AColumn - 1);
}
