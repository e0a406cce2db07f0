// The file list's part of ScreenPoints.h (the list view's literals stay apart from the bars').

#include "ScreenPoints.h"

#include <algorithm>

#include "app/VideoListVw.h"
#include "toolkit/editors/kvListView.h"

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
