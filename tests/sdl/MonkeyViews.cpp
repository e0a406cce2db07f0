/*
 * Compares what the file list shows with what the video list holds, and words the first
 * disagreement as a sentence, or returns an empty string when it finds none. DrawnRowsFault reads
 * the texts of the view's items and ScreenRowsFault the pixels of a screen picture; both take the
 * expected texts from HeldTexts. The pixel check reads no letters: it compares cells of one column
 * with each other. The remaining functions tell whether a row or its destination lies in sight,
 * whether a ribbon is fading, and what the log window holds.
 */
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
#include "user/Rects.h"
#include "vcl/Forms.h"

namespace {

// The texts a row's four cells show, as the list holds them.
std::vector<String> HeldTexts(const TVideoList& list, Integer row) {
  const TVideoInfo& info = *list.GetInfo(row);
  // The order is that of the view's columns. Both checks index this vector and their kColumns by
  // the same column number, so these must change together.
  return {ExtractFileName(list.GetPath(row)), FormatTicks(true, info.Duration),
          FormatTicks(true, info.Task->TrimmedLength()), info.Task->OutName};
}

}  // namespace

std::string DrawnRowsFault(TFrameFileList* frame, const TVideoList& list) {
  TkvListView* view = frame->FileList;
  TListItems* items = view->GetItems();
  // Tested before the loop, which takes one view item for each index of the list.
  if (items->GetCount() != list.GetCount())
    return "the list view has " + std::to_string(items->GetCount()) + " rows for the list's " +
           std::to_string(list.GetCount());
  const TRect client = view->GetInnerListView()->GetClientRect();
  static const char* const kColumns[] = {"source", "length", "trimmed length", "destination"};
  for (Integer i = 0; i < list.GetCount(); ++i) {
    TListItem* item = items->GetItem(i);
    const TRect bounds = item->DisplayRect(drBounds);
    // Only rows wholly above or below the view are skipped; a row cut by an edge still has its
    // full texts to compare.
    if (bounds.Bottom <= client.Top || bounds.Top >= client.Bottom) continue;
    const std::vector<String> held = HeldTexts(list, i);
    for (Integer column = 0; column < 4; ++column) {
      // The caption is column 0, so sub-items lag by one: column 3 reads sub-item 2 and needs
      // three of them. A missing one becomes "(nothing)" and so is reported as a difference.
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


std::string ScreenRowsFault(TFrameFileList* frame, const TVideoList& list, const std::vector<uint32_t>& screen,
                            int width, int height, const RECT& pointerPicture) {
  TkvListView* view = frame->FileList;
  auto* inner = view->GetInnerListView();
  // With unequal counts, view rows and list rows would not pair up. DrawnRowsFault reports that
  // case; here it only ends the check.
  if (!inner->HandleAllocated() || view->GetItems()->GetCount() != list.GetCount()) return "";
  const HWND handle = inner->GetHandle();
  const TRect client = inner->GetClientRect();
  POINT origin{0, 0};
  ClientToScreen(handle, &origin);
  POINT pointer;
  GetCursorPos(&pointer);
  // The row bounds are in the list's client coordinates, so the pointer is brought into them too.
  ScreenToClient(handle, &pointer);
  // The destination editor stands over its row, a pixel or two over the rows beside it.
  RECT editor{};
  auto* edit = dynamic_cast<TWinControl*>(frame->FindComponent("Edit"));
  // Without a visible editor the rectangle stays empty, and IntersectRect with an empty rectangle
  // is false, so no cell is left out on its account.
  if (edit && edit->GetVisible() && edit->HandleAllocated()) GetWindowRect(edit->GetHandle(), &editor);
  HDC dc = GetDC(handle);
  // Text is measured below with the list's own font. The old font goes back before the context is
  // released.
  HGDIOBJ oldFont = SelectObject(dc, inner->GetFont()->GetHandle());
  struct TCell {
    Integer Row;
    String Text;
    bool Whole;
    std::vector<uint32_t> Pixels;
  };
  std::vector<std::vector<TCell>> columns(4);
  for (Integer row = 0; row < list.GetCount(); ++row) {
    const TRect bounds = view->GetItems()->GetItem(row)->DisplayRect(drBounds);
    // Leaves out rows cut by an edge and rows that may look different for a good reason: selected,
    // edited, or under the pointer. pointerPicture is in screen coordinates, hence the origin
    // added to the bounds.
    if (bounds.Top < client.Top || bounds.Bottom > client.Bottom || row == frame->GetSelectedRow() ||
        row == frame->GetEditRow() || (pointer.Y >= bounds.Top && pointer.Y < bounds.Bottom) ||
        (origin.Y + bounds.Bottom > pointerPicture.Top && origin.Y + bounds.Top < pointerPicture.Bottom))
      continue;
    const std::vector<String> texts = HeldTexts(list, row);
    Integer left = bounds.Left;
    for (Integer column = 0; column < 4; ++column) {
      const Integer right = left + view->Column(column)->GetWidth();
      // The cell less its grid lines and margins, whole in the list's sight (a list scrolled
      // sideways shows part of a cell, its text perhaps outside) and on the screen.
      const TRect cell{left + 2, bounds.Top + 1, right - 2, bounds.Bottom - 1};
      // Moved on before the tests below, so that a skipped cell does not shift the columns after
      // it.
      left = right;
      const RECT onScreen{origin.X + cell.Left, origin.Y + cell.Top, origin.X + cell.Right, origin.Y + cell.Bottom};
      RECT covered;
      // The screen limits also keep the pixel copy below inside the picture.
      if (cell.Right - cell.Left < 8 || cell.Left < client.Left || cell.Right > client.Right || onScreen.Left < 0 ||
          onScreen.Top < 0 || onScreen.Right > width || onScreen.Bottom > height ||
          IntersectRect(&covered, &onScreen, &editor))
        continue;
      SIZE extent{};
      GetTextExtentPoint32(dc, texts[column].c_str(), static_cast<int>(texts[column].size()), &extent);
      // A column 100 wide leaves a cell of 96, so a text up to 84 wide counts as whole. Two
      // different texts cut short may look the same, so only whole ones are required to differ.
      TCell shown{row, texts[column], extent.cx + 12 <= cell.Right - cell.Left, {}};
      for (Integer y = cell.Top; y < cell.Bottom; ++y) {
        // The picture is stored line by line, width pixels each. With width 800, origin (100, 50),
        // y 20 and cell.Left 2, the copy starts at 70 * 800 + 102 = 56102.
        const auto from = screen.begin() + static_cast<ptrdiff_t>(origin.Y + y) * width + origin.X + cell.Left;
        shown.Pixels.insert(shown.Pixels.end(), from, from + (cell.Right - cell.Left));
      }
      columns[column].push_back(std::move(shown));
    }
  }
  SelectObject(dc, oldFont);
  ReleaseDC(handle, dc);
  static const char* const kColumns[] = {"source", "length", "trimmed length", "destination"};
  for (Integer column = 0; column < 4; ++column)
    for (size_t i = 0; i < columns[column].size(); ++i)
      for (size_t j = i + 1; j < columns[column].size(); ++j) {
        const TCell& a = columns[column][i];
        const TCell& b = columns[column][j];
        // Cells of different size have no pixels to match one to one.
        if (a.Pixels.size() != b.Pixels.size()) continue;
        const bool same = a.Pixels == b.Pixels;
        // This holds for cut texts too, since cells of one column are cut at the same width.
        if (a.Text == b.Text && !same)
          return "rows " + std::to_string(a.Row) + " and " + std::to_string(b.Row) + " hold the " + kColumns[column] +
                 " \"" + a.Text + "\" and the screen shows them apart";
        if (a.Text != b.Text && a.Whole && b.Whole && same)
          return "rows " + std::to_string(a.Row) + " and " + std::to_string(b.Row) + " hold the " + kColumns[column] +
                 "s \"" + a.Text + "\" and \"" + b.Text + "\" and the screen shows them alike";
      }
  return "";
}

bool RowInSight(TFrameFileList* frame, Integer row) {
  TkvListView* list = frame->FileList;
  const TRect bounds = list->GetItems()->GetItem(row)->DisplayRect(drBounds);
  // The row's middle decides, so a row cut by an edge counts as long as its middle shows.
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
  // With columns 100, 60 and 60 wide and the row starting at -50 (scrolled sideways), x is -50 +
  // 10 + 220 = 180.
  for (Integer i = 0; i < 3; ++i) x += list->Column(i)->GetWidth();
  const Integer y = (bounds.Top + bounds.Bottom) / 2;
  const TRect client = list->GetInnerListView()->GetClientRect();
  return list->Column(3)->GetWidth() > 10 && x >= client.Left && x < client.Right && y >= client.Top &&
         y < client.Bottom;
}

bool RibbonFading() {
  for (Integer i = 0; i < Screen()->GetFormCount(); ++i) {
    TForm* form = Screen()->GetForms(i);
    // Looks at the components each form owns directly. A ribbon counts as fading while its fader
    // holds at least one element.
    for (Integer j = 0; j < form->GetComponentCount(); ++j)
      if (auto* ribbon = dynamic_cast<TqzCustomRibbon*>(form->GetComponents(j)))
        if (ribbon->GetFader() && ribbon->GetFader()->ElementCount() > 0) return true;
  }
  return false;
}

// FormLog is used without a test, so the log form must exist when this is called.
String LogWindowText() { return FormLog->MemoLog->GetLines()->GetText(); }
