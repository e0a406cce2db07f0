#include "app/VideoListVw.h"

#include <vector>

#include "core/GlobalFun.h"
#include "rtl/ClassRegistry.h"
#include "rtl/FileUtils.h"
#include "rtl/TypInfo.h"
#include "toolkit/editors/kvListView.h"
#include "toolkit/editors/kvTextEdit.h"

TFrameFileList::TFrameFileList(TComponent* AOwner) : TFrame(AOwner) {}

void TFrameFileList::AfterConstruction() {
  TFrame::AfterConstruction();
  // The list's components exist once the frame's resource is read.
  FileList->SetGridLines(true);
  FileList->SetRowSelect(true);
  FileList->SetOnSelectItem(MakeEvent<&TFrameFileList::FileListSelectItem>(this));
}

// The list drops its selection when a button goes down on empty space, before the frame hears of
// the click: the row to restore is the one selected last.
void TFrameFileList::FileListSelectItem(TObject*, TListItem* Item, bool Selected) {
  if (Selected && Item) FSelectedRow = Item->GetIndex();
}

HRESULT TFrameFileList::QueryInterface(const TInterfaceId& IID, void** Obj) {
  return GetInterface(this, IID, Obj) ? S_OK : E_NOINTERFACE;
}

namespace {

// Row shows Caption and SubItems; texts it shows already are not set again.
void ShowTexts(TListItem* Row, const String& Caption, const std::vector<String>& SubItems) {
  if (Row->GetCaption() != Caption) Row->SetCaption(Caption);
  TStrings* shown = Row->GetSubItems();
  bool same = shown->GetCount() == static_cast<Integer>(SubItems.size());
  for (Integer i = 0; same && i < shown->GetCount(); ++i) same = shown->GetStrings(i) == SubItems[static_cast<size_t>(i)];
  if (same) return;
  shown->BeginUpdate();
  shown->Clear();
  for (const String& text : SubItems) shown->Add(text);
  shown->EndUpdate();
}

}  // namespace

// Every row gets its file's texts, but a row that shows them already is left as it is: rebuilt
// from nothing at each change, a list of three hundred files added one by one made 45 000 rows.
void TFrameFileList::Update() {
  TListItems* items = FileList->GetItems();
  // The destination editor closes, keeping the name typed: its row may go or hold another file
  // now, and an editor left over it would rename a file other than the one it stands over, or
  // fail on a row that is gone.
  FileList->EndCellEdit();
  items->BeginUpdate();
  FSelectedRow = -1;
  // As rows made anew would be: none selected, none focused.
  FileList->GetInnerListView()->ClearSelection();
  if (TListItem* focused = FileList->GetInnerListView()->GetItemFocused()) focused->SetFocused(false);
  const Integer count = FVideoList ? FVideoList->GetCount() : 0;
  while (items->GetCount() > count) items->Delete(items->GetCount() - 1);
  for (Integer i = 0; i < count; ++i) {
    const TVideoInfo* info = FVideoList->GetInfo(i);
    ShowTexts(i < items->GetCount() ? items->GetItem(i) : items->Add(), ExtractFileName(FVideoList->GetPath(i)),
              {FormatTicks(true, info->Duration), FormatTicks(true, info->Task->TrimmedLength()), info->Task->OutName});
  }
  items->EndUpdate();
  if (count > 0) {
    TListItem* last = items->GetItem(count - 1);
    last->SetSelected(true);
    // The selected row is shown, however many rows stand above it (forty files added).
    last->MakeVisible(false);
  }
}

// X and Y come in the list control's coordinates; its rows live in those of the inner list view.
void TFrameFileList::FileListMouseDown(TObject*, TMouseButton, TShiftState, Integer X, Integer Y) {
  TkvCustomInnerListView* inner = FileList->GetInnerListView();
  const TPoint at = inner->ScreenToClient(FileList->ClientToScreen(TPoint(X, Y)));
  TListItem* row = inner->GetItemAt(at.X, at.Y);
  if (!row) {
    FileList->EndCellEdit();
    TListItem* selected = FileList->GetSelected();
    FLastSelected = selected ? selected->GetIndex() : FSelectedRow;
    return;
  }
  const Integer x3 = row->DisplayRect(drBounds).Left + FileList->Column(0)->GetWidth() +
                     FileList->Column(1)->GetWidth() + FileList->Column(2)->GetWidth();
  const Integer width = FileList->Column(3)->GetWidth();
  if (at.X <= x3 || at.X >= x3 + width) return;
  FEditRow = row->GetIndex();
  FileList->EditCell(row, 3, Edit);
}

void TFrameFileList::FileListMouseUp(TObject*, TMouseButton, TShiftState, Integer, Integer) {
  TListItems* items = FileList->GetItems();
  if (!FileList->GetSelected() && FLastSelected >= 0 && FLastSelected < items->GetCount())
    items->GetItem(FLastSelected)->SetSelected(true);
}

void TFrameFileList::EditChange(TObject*) {
  const String name = Edit->GetText();
  FVideoList->GetInfo(FEditRow)->Task->OutName = name;
  FileList->GetItems()->GetItem(FEditRow)->GetSubItems()->SetStrings(2, name);
}

TAVREN_CLASS_IMPL_PUBLISHED(TFrameFileList,
    FIELD(FileList), FIELD(Edit), METHOD(FileListMouseDown), METHOD(FileListMouseUp), METHOD(EditChange))

Integer TFrameFileList::GetSelectedRow() const {
  TListItem* row = FileList->GetSelected();
  return row ? row->GetIndex() : -1;
}

void TFrameFileList::SetTrimmedLength(Integer Row, const String& Text) {
  FileList->GetItems()->GetItem(Row)->GetSubItems()->SetStrings(1, Text);
}

void VideoListVwStart() { RegisterClasses({TFrameFileList::ClassInfo()}); }
