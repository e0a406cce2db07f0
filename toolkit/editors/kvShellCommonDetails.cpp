// The detail columns of a folder and the detail texts of its items: the folder's own columns
// when it describes them, else a fixed set with texts read from the file system.

#include <sys/stat.h>

#include "controls/ListView.h"
#include "rtl/DateUtils.h"
#include "rtl/FileUtils.h"
#include "rtl/MaskUtils.h"
#include "rtl/SysUtils.h"
#include "toolkit/editors/kvShellCommon.h"
#include "toolkit/foundation/kvClasses.h"
#include "toolkit/foundation/qzUxTheme.h"
#include "user/MimeTypes.h"

// ---- Detail columns ------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvShellDetails)

TkvDetailItem* TkvShellDetails::AddColumn() {
  FColumns.push_back(std::make_unique<TkvDetailItem>());
  return FColumns.back().get();
}

namespace {

void TakeColumn(TkvShellDetails* Details, Integer Number, SHELLDETAILS& Header, Integer CharWidth) {
  TkvDetailItem* column = Details->AddColumn();
  column->HeaderText = StrRetToText(Header.str, nullptr);
  column->PixelWidth = Header.cxChar * CharWidth;
  switch (Header.fmt & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT: column->TextAlign = taRightJustify; break;
    case LVCFMT_CENTER: column->TextAlign = taCenter; break;
    default: column->TextAlign = taLeftJustify;
  }
  column->ColumnIndex = Number;
}

// The columns the folder itself describes, and the state each is shown in by default.
void LoadFolderColumns(TkvShellDetails* Details, IShellFolder2* Folder, Integer CharWidth) {
  bool seenOnByDefault = false;
  for (UINT number = 0;; ++number) {
    SHELLDETAILS header;
    if (Folder->GetDetailsOf(nullptr, number, &header) != S_OK) break;
    SHCOLSTATEF state = 0;
    if (Folder->GetDefaultColumnState(number, &state) == S_OK) {
      const bool onByDefault = (state & SHCOLSTATE_ONBYDEFAULT) != 0;
      // Older shells list the default columns first and nothing useful after them.
      if (!onByDefault && seenOnByDefault && !RunningOnXPOrNewer()) break;
      seenOnByDefault = seenOnByDefault || onByDefault;
      if (!onByDefault || (state & SHCOLSTATE_HIDDEN)) continue;
    }
    TakeColumn(Details, static_cast<Integer>(number), header, CharWidth);
  }
}

}  // namespace

HRESULT QueryShellDetails(IShellFolder* Folder, LPCITEMIDLIST Item, TInterfacePtr<IShellDetails>& Details) {
  Details = nullptr;
  if (!Folder) return E_NOINTERFACE;
  void* object = nullptr;
  HRESULT result = Folder->QueryInterface(IShellDetails::IID, &object);
  if (result < 0 || !object) result = Folder->GetUIObjectOf(nullptr, 0, nullptr, IShellDetails::IID, nullptr, &object);
  if (result < 0 || !object) result = Folder->CreateViewObject(nullptr, IShellDetails::IID, &object);
  if (result < 0 || !object)
    result = Folder->GetUIObjectOf(nullptr, Item ? 1 : 0, Item ? &Item : nullptr, IShellDetails::IID, nullptr, &object);
  if (!object) return E_NOINTERFACE;
  Details = TInterfacePtr<IShellDetails>::Attach(static_cast<IShellDetails*>(object));
  return result;
}

void TkvShellDetails::LoadColumns(Integer CharWidth, IShellFolder* Folder, bool InFileSystem) {
  ClearColumns();
  TInterfacePtr<IShellFolder2> folder2;
  if (Folder && Supports(Folder, folder2)) {
    LoadFolderColumns(this, folder2.Get(), CharWidth);
    return;
  }
  TInterfacePtr<IShellDetails> details;
  if (QueryShellDetails(Folder, nullptr, details) >= 0) {
    for (UINT number = 0;; ++number) {
      SHELLDETAILS header;
      if (details->GetDetailsOf(nullptr, number, &header) < 0) break;
      TakeColumn(this, static_cast<Integer>(number), header, CharWidth);
    }
    return;
  }
  struct Fixed {
    Integer Title;
    Integer Chars;
    TAlignment Align;
  };
  static const Fixed kColumns[] = {
      {skvShellColumnName, 25, taLeftJustify},
      {skvShellColumnSize, 10, taRightJustify},
      {skvShellColumnType, 10, taLeftJustify},
      {skvShellColumnModified, 14, taLeftJustify}};
  const Integer count = InFileSystem ? 4 : 1;
  for (Integer i = 0; i < count; ++i) {
    TkvDetailItem* column = AddColumn();
    column->HeaderText = ResourceStringText(kColumns[i].Title);
    column->PixelWidth = kColumns[i].Chars * CharWidth;
    column->TextAlign = kColumns[i].Align;
    column->ColumnIndex = i;
  }
}

namespace {

// The description of the file type registered for the name's extension, at most 255 characters;
// empty for a name without extension or an extension no type claims.
String RegisteredTypeText(const String& Path) {
  const String name = ExtractFileName(Path);
  if (ExtractFileExt(name).empty()) return String();
  char text[256];
  return StrPLCopy(text, MimeTypeComment(MimeTypeOfName(name)), sizeof text - 1);
}

}  // namespace

void TkvShellItemInfo::LoadDetailTexts(IShellFolder* Folder, TkvShellDetails* Columns) {
  FDetailTexts->Clear();
  if (!Folder) return;
  // A folder that describes its columns gives the texts too, one per column after the name.
  auto addColumnTexts = [&](auto* Source) {
    for (Integer i = 0; Columns && i < Columns->ColumnCount(); ++i) {
      const Integer number = Columns->Column(i)->ColumnIndex;
      if (number == 0) continue;
      SHELLDETAILS text;
      FDetailTexts->Add(Source->GetDetailsOf(FItemIdList, static_cast<UINT>(number), &text) == S_OK
                            ? StrRetToText(text.str, FItemIdList)
                            : String());
    }
  };
  TInterfacePtr<IShellFolder2> folder2;
  if (Supports(Folder, folder2)) return addColumnTexts(folder2.Get());
  TInterfacePtr<IShellDetails> details;
  if (QueryShellDetails(Folder, FItemIdList, details) >= 0) return addColumnTexts(details.Get());
  if (!GetFetched() || !InFileSystem) return;
  STRRET name;
  if (Folder->GetDisplayNameOf(FItemIdList, SHGDN_FORPARSING, &name) != S_OK) return;
  const String path = StrRetToText(name, FItemIdList);
  struct stat status;
  if (path.empty() || path.size() > MAX_PATH || stat(path.c_str(), &status) != 0) return;
  // Whole kilobytes, rounded up, as the file list shows them.
  // A folder has no size of its own.
  const Int64 bytes = S_ISDIR(status.st_mode) ? 0 : static_cast<Int64>(status.st_size);
  const Int64 kilobytes = (bytes + 1023) / 1024;
  // The mask right-justifies the number, blanks before it.
  FDetailTexts->Add(FormatMaskText("!### ### ### KB;0;*", std::to_string(kilobytes)));
  FDetailTexts->Add(RegisteredTypeText(path));
  const TDateTime modified = FileTimeToLocalDateTime(status.st_mtime);
  // A time that cannot be converted shows no date: formatted, -1.0 would read as a false date in 1899.
  FDetailTexts->Add(modified == -1.0 ? String() : DateTimeToStr(modified));
}
