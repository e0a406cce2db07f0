#include "MonkeyViews.h"

#include "app/AppWindows.h"
#include "app/Log.h"
#include "app/VideoListVw.h"
#include "core/GlobalFun.h"
#include "core/VideoList.h"
#include "rtl/FileUtils.h"
#include "toolkit/bars/qzFading.h"
#include "toolkit/editors/kvListView.h"
#include "toolkit/editors/kvMemo.h"
#include "toolkit/ribbon/qzRibbon.h"
#include "vcl/Forms.h"

std::string DrawnRowsFault(TFrameFileList* frame, const TVideoList& list) {
  TkvListView* view = frame->FileList;
  TListItems* items = view->GetItems();
  if (items->GetCount() != list.GetCount())
    return "the list view has " + std::to_string(items->GetCount()) + " rows for the list's " +
           std::to_string(list.GetCount());
  const TRect client = view->GetInnerListView()->GetClientRect();
  static const char* const kColumns[] = {"source", "length", "trimmed length", "destination"};
  for (Integer i = 0; i < list.GetCount(); ++i) {
    TListItem* item = items->GetItem(i);
    const TRect bounds = item->DisplayRect(drBounds);
    if (bounds.Bottom <= client.Top || bounds.Top >= client.Bottom) continue;
    const TVideoInfo& info = *list.GetInfo(i);
    const String held[] = {ExtractFileName(list.GetPath(i)), FormatTicks(true, info.Duration),
                           FormatTicks(true, info.Task->TrimmedLength()), info.Task->OutName};
    for (Integer column = 0; column < 4; ++column) {
      const String drawn = column == 0 ? item->GetCaption()
                           : column <= item->GetSubItems()->GetCount() ? item->GetSubItems()->GetStrings(column - 1)
                                                                        : String("(nothing)");
      if (drawn != held[column])
        return "row " + std::to_string(i) + " shows " + kColumns[column] + " \"" + drawn + "\" where the list holds \"" +
               held[column] + "\"";
    }
  }
  return "";
}

bool RowInSight(TFrameFileList* frame, Integer row) {
  TkvListView* list = frame->FileList;
  const TRect bounds = list->GetItems()->GetItem(row)->DisplayRect(drBounds);
  const Integer y = (bounds.Top + bounds.Bottom) / 2;
  const TRect client = list->GetInnerListView()->GetClientRect();
  return y >= client.Top && y < client.Bottom && bounds.Right > client.Left;
}

bool DestinationInSight(TFrameFileList* frame, Integer row) {
  TkvListView* list = frame->FileList;
  const TRect bounds = list->GetItems()->GetItem(row)->DisplayRect(drBounds);
  // Where the driver clicks it (FileCellPoint): 10 pixels into the fourth column, which a column
  // dragged narrower than that leaves out.
  Integer x = bounds.Left + 10;
  for (Integer i = 0; i < 3; ++i) x += list->Column(i)->GetWidth();
  const Integer y = (bounds.Top + bounds.Bottom) / 2;
  const TRect client = list->GetInnerListView()->GetClientRect();
  return list->Column(3)->GetWidth() > 10 && x >= client.Left && x < client.Right && y >= client.Top &&
         y < client.Bottom;
}

bool RibbonFading() {
  for (Integer i = 0; i < Screen()->GetFormCount(); ++i) {
    TForm* form = Screen()->GetForms(i);
    for (Integer j = 0; j < form->GetComponentCount(); ++j)
      if (auto* ribbon = dynamic_cast<TqzCustomRibbon*>(form->GetComponents(j)))
        if (ribbon->GetFader() && ribbon->GetFader()->ElementCount() > 0) return true;
  }
  return false;
}

String LogWindowText() { return FormLog->MemoLog->GetLines()->GetText(); }
