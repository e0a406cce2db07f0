// ID lists, folder objects, item information, detail columns and options of the shell controls.

#include "toolkit/editors/kvShellCommon.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <ctime>

#include "rtl/DateUtils.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "rtl/StringList.h"
#include "rtl/WideText.h"
#include "toolkit/foundation/kvClasses.h"
#include "user/ShellFileInfo.h"

// ---- ID lists ------------------------------------------------------------------------------

namespace {

constexpr Integer kMaxItemIds = 260;

// Zero for nil and for the terminator alike, which spares ParentIdList a special case for an empty
// list.
USHORT ItemSize(LPCITEMIDLIST Item) { return Item ? Item->mkid.cb : 0; }

// A new list of Size bytes of items followed by a zero count, from the shell allocator.
LPITEMIDLIST AllocateList(Integer Size) {
  // The spare bytes hold the terminating count. The whole block is zeroed, so a caller that copies
  // up to Size bytes of items has a terminated list without writing the end itself.
  auto* list = static_cast<BYTE*>(GetShellAllocator()->Alloc(static_cast<size_t>(Size) + 4));
  if (list) std::memset(list, 0, static_cast<size_t>(Size) + 4);
  return reinterpret_cast<LPITEMIDLIST>(list);
}

}  // namespace

IMalloc* GetShellAllocator() {
  // C++ runs the initializer of a function static once, even when two threads arrive together;
  // later calls reuse the same allocator.
  static IMalloc* allocator = [] {
    IMalloc* shared = nullptr;
    SHGetMalloc(&shared);
    return shared;
  }();
  return allocator;
}

TInterfacePtr<IShellFolder> GetDesktopFolder() {
  IShellFolder* desktop = nullptr;
  HRESULT result = SHGetDesktopFolder(&desktop);
  // Throwing instead of answering nil lets callers use the result unchecked, so GetParsingName,
  // HasChildItems and the TkvShellFolder constructor can raise this too.
  if (result != S_OK || !desktop) throw EOleError("The desktop folder is not available");
  return TInterfacePtr<IShellFolder>::Attach(desktop);
}

Integer IdListSize(LPCITEMIDLIST List) {
  // Items of 20 and 30 bytes give 50; nil and an empty list both give 0.
  Integer size = 0;
  for (LPCITEMIDLIST item = List; item && item->mkid.cb; item = NextItemId(item)) size += item->mkid.cb;
  return size;
}

Integer ItemIdCount(LPCITEMIDLIST List) {
  // The test follows the increment: item 260 still counts, item 261 ends the walk with -1.
  Integer count = 0;
  for (LPCITEMIDLIST item = List; item && item->mkid.cb; item = NextItemId(item))
    if (++count > kMaxItemIds) return -1;
  return count;
}

LPITEMIDLIST NextItemId(LPCITEMIDLIST List) {
  // After the last item the answer is the terminator, not nil, so loops must test the count as
  // well as the pointer. The result points into List and must not be freed.
  if (!List || List->mkid.cb == 0) return nullptr;
  auto* next = reinterpret_cast<LPITEMIDLIST>(const_cast<BYTE*>(reinterpret_cast<const BYTE*>(List) + List->mkid.cb));
  return next;
}

LPITEMIDLIST LastItemId(LPCITEMIDLIST List) {
  // The answer lies inside List, so it serves as a one-item list only while List lives. An empty
  // list answers itself, nil answers nil.
  auto* last = const_cast<LPITEMIDLIST>(List);
  for (LPITEMIDLIST item = last; item && item->mkid.cb; item = NextItemId(item)) last = item;
  return last;
}

LPITEMIDLIST CopyIdList(LPCITEMIDLIST List) {
  // Nil stays nil, while an empty list gives a new empty list. Only the items are copied; the end
  // comes from AllocateList.
  if (!List) return nullptr;
  const Integer size = IdListSize(List);
  LPITEMIDLIST copy = AllocateList(size);
  if (copy) std::memcpy(copy, List, static_cast<size_t>(size));
  return copy;
}

LPITEMIDLIST FirstItemId(LPCITEMIDLIST List) {
  if (!List || List->mkid.cb == 0) return nullptr;
  // Unlike NextItemId and LastItemId, this allocates: the first item becomes a list of its own
  // that the caller frees.
  LPITEMIDLIST first = AllocateList(List->mkid.cb);
  if (first) std::memcpy(first, List, List->mkid.cb);
  return first;
}

LPITEMIDLIST ParentIdList(LPCITEMIDLIST List) {
  const Integer size = IdListSize(List);
  // For items of 20, 30 and 10 bytes the size is 60 and the first 50 bytes are copied; the zeroed
  // rest ends the list. A single item, an empty list or nil gives an empty list, which stands for
  // the desktop.
  const Integer parentSize = size - ItemSize(LastItemId(List));
  LPITEMIDLIST parent = AllocateList(size);
  if (parent && parentSize > 0) std::memcpy(parent, List, static_cast<size_t>(parentSize));
  return parent;
}

LPITEMIDLIST EmptyIdList() { return AllocateList(0); }

LPITEMIDLIST ConcatIdLists(LPCITEMIDLIST First, LPCITEMIDLIST Second) {
  // With one side nil the result is still a new list, so the caller frees it in every case; two
  // nils give nil.
  if (!First) return CopyIdList(Second);
  if (!Second) return CopyIdList(First);
  const Integer first = IdListSize(First), second = IdListSize(Second);
  LPITEMIDLIST list = AllocateList(first + second);
  if (!list) return nullptr;
  std::memcpy(list, First, static_cast<size_t>(first));
  std::memcpy(reinterpret_cast<BYTE*>(list) + first, Second, static_cast<size_t>(second));
  return list;
}

bool SameIdList(LPCITEMIDLIST First, LPCITEMIDLIST Second) {
  if (First == Second) return true;
  if (!First || !Second) return false;
  // The sizes are compared first so that memcmp stays within both lists. Nil and an empty list
  // count as different here.
  const Integer size = IdListSize(First);
  return size == IdListSize(Second) && std::memcmp(First, Second, static_cast<size_t>(size)) == 0;
}

bool IsIdListPrefix(LPCITEMIDLIST Prefix, LPCITEMIDLIST List) {
  const Integer size = IdListSize(Prefix);
  // An empty or nil prefix matches any list, nil included. Elsewhere the item counts are among the
  // bytes compared, so a match ends on an item boundary of List.
  if (size == 0) return true;
  return IdListSize(List) >= size && std::memcmp(Prefix, List, static_cast<size_t>(size)) == 0;
}

void FreeIdList(LPITEMIDLIST List) {
  if (List) GetShellAllocator()->Free(List);
}

LPCITEMIDLIST* IdListArray(const std::vector<LPCITEMIDLIST>& Lists) {
  // One slot more than needed keeps the request above zero bytes when Lists is empty. That slot is
  // not filled in, so pass the number of items along with the array.
  auto* array = static_cast<LPCITEMIDLIST*>(GetShellAllocator()->Alloc(sizeof(LPCITEMIDLIST) * (Lists.size() + 1)));
  if (array) std::copy(Lists.begin(), Lists.end(), array);
  return array;
}

String IdListToPath(LPCITEMIDLIST List) {
  if (!List) return String();
  char path[MAX_PATH + 1] = {};
  // Items outside the file system have no path and give an empty text, which HasChildItems uses to
  // choose its way of looking.
  return SHGetPathFromIDList(List, path) ? String(path) : String();
}

String StrRetToText(STRRET& Name, LPCITEMIDLIST Item) {
  switch (Name.uType) {
    case STRRET_WSTR: {
      if (!Name.pOleStr) return String();
      String text = UTF8Encode(WideString(Name.pOleStr));
      // The wide text belongs to the receiver of the STRRET. Clearing the pointer after freeing it
      // makes a second call answer an empty text instead of freeing twice.
      GetShellAllocator()->Free(Name.pOleStr);
      Name.pOleStr = nullptr;
      return text;
    }
    case STRRET_OFFSET: {
      // The offset counts from the start of the item and must fall inside it. With a 20-byte item
      // and offset 6, at most 14 bytes are read, even if the text has no terminator.
      if (!Item || Name.uOffset >= Item->mkid.cb) return String();
      const char* start = reinterpret_cast<const char*>(Item) + Name.uOffset;
      return String(start, strnlen(start, Item->mkid.cb - Name.uOffset));
    }
    default: return String(Name.cStr, strnlen(Name.cStr, sizeof Name.cStr));
  }
}

String GetItemDisplayName(IShellFolder* Folder, LPCITEMIDLIST Item) {
  STRRET name;
  if (!Folder || Folder->GetDisplayNameOf(Item, SHGDN_INFOLDER, &name) != S_OK) return String();
  return StrRetToText(name, Item);
}

String GetParsingName(LPCITEMIDLIST List) {
  STRRET name;
  if (!List || GetDesktopFolder()->GetDisplayNameOf(List, SHGDN_FORPARSING, &name) != S_OK) return String();
  return StrRetToText(name, List);
}

TDateTime FileTimeToLocalDateTime(time_t Time) {
  // Through the DOS date and time: years 1980 to 2107, seconds in steps of two.
  constexpr int kFirstDosYear = 1980, kLastDosYear = 2107;
  std::tm local{};
  if (!localtime_r(&Time, &local)) return -1.0;
  // tm_year counts from 1900 and tm_mon from 0, hence the corrections. The year is checked before
  // it is narrowed to a Word.
  const int year = local.tm_year + 1900;
  if (year < kFirstDosYear || year > kLastDosYear) return -1.0;
  TDateTime date, time;
  if (!TryEncodeDate(static_cast<Word>(year), static_cast<Word>(local.tm_mon + 1), static_cast<Word>(local.tm_mday),
                     date) ||
      !TryEncodeTime(static_cast<Word>(local.tm_hour), static_cast<Word>(local.tm_min),
                     static_cast<Word>(std::min(local.tm_sec, 59) / 2 * 2), 0, time))
    return -1.0;
  // Seconds are rounded down to even: 37 becomes 36, and a leap second of 60 is first held to 59
  // and becomes 58.
  return date + time;
}

bool HasChildItems(IShellFolder* Folder, LPCITEMIDLIST AbsoluteList, DWORD Flags) {
  if (!Folder || !AbsoluteList) return false;
  // Folder knows the item by its last ID only; the absolute list serves for the path and for
  // binding from the desktop.
  LPCITEMIDLIST last = LastItemId(AbsoluteList);
  auto has = [&](ULONG bits) {
    // The variable carries the question in and the answer out, so all the requested bits must come
    // back set.
    ULONG attributes = bits;
    return Folder->GetAttributesOf(1, &last, &attributes) == S_OK && (attributes & bits) == bits;
  };
  if (!has(SFGAO_FOLDER)) return false;
  // When only folders are shown, the shell's own attribute answers without opening the folder.
  if (!(Flags & SHCONTF_NONFOLDERS)) return has(SFGAO_HASSUBFOLDER);
  const String path = IdListToPath(AbsoluteList);
  if (!path.empty()) {
    // A file-system folder is read directly, up to the first entry that would show. If it cannot
    // be opened, the shell enumeration below decides.
    DIR* dir = opendir(path.c_str());
    if (dir) {
      const ShellHiddenNames hidden(path);
      bool found = false;
      while (!found) {
        dirent* entry = readdir(dir);
        if (!entry) break;
        const String name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (!(Flags & SHCONTF_INCLUDEHIDDEN) && hidden.Hides(name)) continue;
        struct stat status;
        // stat follows links: a link to a directory counts as a folder, a broken link as a
        // non-folder.
        const bool folder = stat((path + "/" + name).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        // Non-folders are wanted on this path, so one settles the question at once; a folder
        // counts only if folders are asked for too.
        found = !folder || (Flags & SHCONTF_FOLDERS);
      }
      closedir(dir);
      return found;
    }
  }
  void* bound = nullptr;
  if (GetDesktopFolder()->BindToObject(AbsoluteList, nullptr, IShellFolder::IID, &bound) != S_OK || !bound)
    return false;
  auto folder = TInterfacePtr<IShellFolder>::Attach(static_cast<IShellFolder*>(bound));
  IEnumIDList* raw = nullptr;
  if (folder->EnumObjects(nullptr, Flags, &raw) != S_OK || !raw) return false;
  auto items = TInterfacePtr<IEnumIDList>::Attach(raw);
  LPITEMIDLIST first = nullptr;
  ULONG fetched = 0;
  const bool any = items->Next(1, &first, &fetched) == S_OK && fetched == 1;
  // The item is freed whatever Next answered; one is enough to know.
  if (first) ILFree(first);
  return any;
}

namespace {

Integer PlaceholderIcon(const char* Path, DWORD Attributes, UINT Flags) {
  SHFILEINFO info{};
  // With SHGFI_USEFILEATTRIBUTES the shell goes by the name and attributes alone, so the path need
  // not exist.
  if (!SHGetFileInfo(Path, Attributes, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES | Flags))
    return -1;
  return info.iIcon;
}

}  // namespace

Integer DummyFileIconIndex() {
  // The first answer is kept for the life of the process, a failed -1 included.
  static const Integer index = PlaceholderIcon("C:\\KVDUMMYFILE.TXT", FILE_ATTRIBUTE_NORMAL, 0);
  return index;
}

Integer DummyFolderIconIndex() {
  static const Integer index = PlaceholderIcon("C:\\KVDUMMYFOLDER", FILE_ATTRIBUTE_DIRECTORY, 0);
  return index;
}

Integer DummyOpenFolderIconIndex() {
  static const Integer index = PlaceholderIcon("C:\\KVDUMMYFOLDER", FILE_ATTRIBUTE_DIRECTORY, SHGFI_OPENICON);
  return index;
}

// ---- Folder object -------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvShellFolder)

TkvShellFolder::TkvShellFolder(LPCITEMIDLIST AAbsoluteIdList) : FAbsoluteIdList(AAbsoluteIdList) {
  TInterfacePtr<IShellFolder> desktop = GetDesktopFolder();
  // A top-level item has the desktop as its parent, and its whole list is already the relative
  // one. A deeper list is split, and the parent part is bound from the desktop.
  if (ItemIdCount(AAbsoluteIdList) > 1) {
    LPITEMIDLIST parent = ParentIdList(AAbsoluteIdList);
    void* bound = nullptr;
    // If binding fails, the parent folder stays nil while the relative ID is still set, so users
    // of GetParentFolder must allow for nil.
    if (desktop->BindToObject(parent, nullptr, IShellFolder::IID, &bound) == S_OK && bound)
      FParentFolder = TInterfacePtr<IShellFolder>::Attach(static_cast<IShellFolder*>(bound));
    FreeIdList(parent);
    FRelativeIdList = CopyIdList(LastItemId(AAbsoluteIdList));
  } else {
    FParentFolder = desktop;
    FRelativeIdList = CopyIdList(AAbsoluteIdList);
  }
}

TkvShellFolder::~TkvShellFolder() { FreeIdList(FRelativeIdList); }

// ---- Item information ----------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvShellItemInfo)

TkvShellItemInfo::TkvShellItemInfo(TkvCustomItemProducer* AProducer, LPCITEMIDLIST AItemId,
                                   LPCITEMIDLIST ParentIdList, IShellFolder* Folder)
    : FProducer(AProducer), FDetailTexts(std::make_unique<TStringList>()) {
  // The copy comes first: both calls below work on FItemIdList.
  FItemIdList = CopyIdList(AItemId);
  Prepare(Folder, FItemIdList);
  RebuildFullIdList(ParentIdList);
}

TkvShellItemInfo::~TkvShellItemInfo() {
  FFolderObject.reset();
  FreeIdList(FFullIdList);
  FreeIdList(FItemIdList);
}

void TkvShellItemInfo::RebuildFullIdList(LPCITEMIDLIST ParentIdList) {
  // The folder object borrows FFullIdList, so it goes before that list is freed and is made again
  // on the new one. The destructor keeps the same order.
  FFolderObject.reset();
  FreeIdList(FFullIdList);
  FFullIdList = ConcatIdLists(ParentIdList, FItemIdList);
  FFolderObject = std::make_unique<TkvShellFolder>(FFullIdList);
}

void TkvShellItemInfo::Prepare(IShellFolder* Folder, LPCITEMIDLIST ItemId) {
  if (Prepared) return;
  ULONG attributes = SFGAO_FOLDER;
  if (Folder && Folder->GetAttributesOf(1, &ItemId, &attributes) == S_OK) {
    IsContainer = (attributes & SFGAO_FOLDER) != 0;
  } else {
    // Without an answer the item is treated as a plain one that may be renamed and dropped on,
    // until Fetch learns more.
    IsContainer = false;
    InFileSystem = false;
    AcceptsDrop = true;
    Renamable = true;
  }
  // An optimistic guess that avoids looking into each folder during enumeration.
  MayHaveChildren = IsContainer;
  DisplayName = GetItemDisplayName(Folder, ItemId);
  ImageIndex = IsContainer ? DummyFolderIconIndex() : DummyFileIconIndex();
  OpenImageIndex = IsContainer ? DummyOpenFolderIconIndex() : DummyFileIconIndex();
  Prepared = true;
}

void TkvShellItemInfo::Fetch(IShellFolder* Folder, LPCITEMIDLIST ParentIdList) {
  assert(FItemIdList && "Item object not initialized");
  // Whoever finds FFetching already set leaves without waiting, so a return from Fetch does not
  // mean the information is there; GetFetched tells that.
  if (GetFetched() || FFetching.exchange(true)) return;
  LPCITEMIDLIST item = FItemIdList;
  ULONG attributes = 0;
  if (Folder && Folder->GetAttributesOf(1, &item, &attributes) == S_OK)
    InFileSystem = (attributes & SFGAO_FILESYSTEM) != 0;
  attributes = SFGAO_LINK | SFGAO_SHARE | SFGAO_HIDDEN | SFGAO_REMOVABLE;
  // Each question stands alone: if one fails, its fields keep their earlier values.
  if (Folder && Folder->GetAttributesOf(1, &item, &attributes) == S_OK) {
    IsShortcut = (attributes & SFGAO_LINK) != 0;
    IsShared = (attributes & SFGAO_SHARE) != 0;
    Hidden = (attributes & SFGAO_HIDDEN) != 0;
    OnRemovableMedia = (attributes & SFGAO_REMOVABLE) != 0;
  }
  attributes = SFGAO_CAPABILITYMASK | SFGAO_DROPTARGET;
  if (Folder && Folder->GetAttributesOf(1, &item, &attributes) == S_OK) {
    AcceptsDrop = (attributes & SFGAO_DROPTARGET) != 0;
    Renamable = (attributes & SFGAO_CANRENAME) != 0;
  }
  LPITEMIDLIST absolute = ConcatIdLists(ParentIdList, FItemIdList);
  SHFILEINFO info{};
  // With SHGFI_PIDL the path argument is really a pointer to an absolute ID list, hence the cast.
  const char* path = reinterpret_cast<const char*>(absolute);
  if (SHGetFileInfo(path, 0, &info, sizeof info, SHGFI_PIDL | SHGFI_TYPENAME | SHGFI_SYSICONINDEX)) {
    ImageIndex = info.iIcon;
    // Non-folders use one icon for both states. For a folder the open icon is asked separately,
    // and the normal one stays if that fails.
    OpenImageIndex = info.iIcon;
    if (IsContainer && SHGetFileInfo(path, 0, &info, sizeof info, SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_OPENICON))
      OpenImageIndex = info.iIcon;
  }
  FreeIdList(absolute);
  // Set after all the fields: the release store pairs with the acquire in GetFetched, so a thread
  // that reads true also sees them. FFetching is cleared next, so that ReplaceIdList can fetch
  // again.
  SetFetched(true);
  FFetching = false;
}

void TkvShellItemInfo::ReplaceIdList(IShellFolder* Folder, LPCITEMIDLIST ParentIdList, LPCITEMIDLIST NewItemId) {
  if (!NewItemId) return;
  // NewItemId must not be the item's own list, which is freed before the copy is made.
  FreeIdList(FItemIdList);
  FItemIdList = CopyIdList(NewItemId);
  // The full list, the folder object and the name follow the new ID too: left as they were, they
  // would name, and open, an item that no longer exists under that name.
  RebuildFullIdList(ParentIdList);
  DisplayName = GetItemDisplayName(Folder, FItemIdList);
  // Fetch returns at once while the flag is set, so it is cleared first.
  SetFetched(false);
  Fetch(Folder, ParentIdList);
}

// ---- Options -------------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TkvShellOptions,
    PROPERTY(ContextMenus).Default(true),
    PROPERTY(ShowFolders).Default(true),
    PROPERTY(ShowHidden).Default(false),
    PROPERTY(ShowNonFolders).Default(true),
    PROPERTY(ShowToolTip).Default(true),
    PROPERTY(TrackShellChanges).Default(true))

void TkvShellOptions::NotifyOwner() {
  // A control without a window is told nothing. SendMessage returns after the owner has handled
  // the change.
  if (FOwner && FOwner->HandleAllocated()) SendMessage(FOwner->GetHandle(), KVSM_OPTIONS_CHANGED, 0, 0);
}

void TkvShellOptions::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvShellOptions*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  // The fields are set directly so that the owner gets one message, not one per option.
  // ShowToolTip goes through its setter because it has an event of its own.
  FShowFolders = source->FShowFolders;
  FShowNonFolders = source->FShowNonFolders;
  FShowHidden = source->FShowHidden;
  FContextMenus = source->FContextMenus;
  FTrackShellChanges = source->FTrackShellChanges;
  SetShowToolTip(source->FShowToolTip);
  NotifyOwner();
}

DWORD TkvShellOptions::GetEnumFlags() const {
  return (FShowFolders ? SHCONTF_FOLDERS : 0) | (FShowNonFolders ? SHCONTF_NONFOLDERS : 0) |
         (FShowHidden ? SHCONTF_INCLUDEHIDDEN : 0);
}

void TkvShellOptions::SetShowFolders(bool Value) {
  // The owner is told even when the value stays the same, as in the next two setters;
  // SetShowToolTip reacts only to a real change.
  FShowFolders = Value;
  NotifyOwner();
}

void TkvShellOptions::SetShowNonFolders(bool Value) {
  FShowNonFolders = Value;
  NotifyOwner();
}

void TkvShellOptions::SetShowHidden(bool Value) {
  FShowHidden = Value;
  NotifyOwner();
}

void TkvShellOptions::SetShowToolTip(bool Value) {
  if (FShowToolTip == Value) return;
  FShowToolTip = Value;
  FOnShowToolTipChanged(this);
}

void TkvContextMenuMessageWindow::HandleMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
      FMenu->HandleMenuMsg(Message.Msg, Message.WParam, Message.LParam);
      // 1 tells the system that the item was drawn or measured; the pop-up message below answers 0
      // when handled.
      Message.Result = 1;
      break;
    case WM_INITMENUPOPUP:
      FMenu->HandleMenuMsg(Message.Msg, Message.WParam, Message.LParam);
      Message.Result = 0;
      break;
    default: TkvMessageWindow::HandleMessage(Message);
  }
}

bool ShowShellContextMenu(HWND Window, IShellFolder* Folder, const std::vector<LPCITEMIDLIST>& Items,
                          const TPoint& Point) {
  if (!Folder || Items.empty()) return false;
  // Frees the pointer array on every way out; the ID lists it points to stay the caller's.
  std::unique_ptr<LPCITEMIDLIST, void (*)(LPCITEMIDLIST*)> items(IdListArray(Items), [](LPCITEMIDLIST* Array) {
    if (Array) GetShellAllocator()->Free(Array);
  });
  if (!items) return false;
  void* raw = nullptr;
  if (Folder->GetUIObjectOf(Window, static_cast<UINT>(Items.size()), items.get(), IContextMenu::IID, nullptr, &raw) !=
          S_OK ||
      !raw)
    return false;
  auto menu = TInterfacePtr<IContextMenu>::Attach(static_cast<IContextMenu*>(raw));
  // Numbers start at 1 because TrackPopupMenu with TPM_RETURNCMD answers 0 when nothing was
  // chosen.
  constexpr UINT kFirst = 1, kLast = 0x7FFF;
  HMENU popup = CreatePopupMenu();
  bool ran = false;
  try {
    // Success is any non-negative code, since QueryContextMenu returns the range of numbers it
    // used in it.
    if (menu->QueryContextMenu(popup, 0, kFirst, kLast, CMF_NORMAL) >= 0) {
      // A menu that draws its own items is told about them through the window that owns the menu.
      std::unique_ptr<TkvContextMenuMessageWindow> owner;
      TInterfacePtr<IContextMenu2> drawing;
      if (Supports(menu.Get(), drawing)) owner = std::make_unique<TkvContextMenuMessageWindow>(drawing);
      const UINT command = static_cast<UINT>(TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                                            Point.X, Point.Y, 0,
                                                            owner ? owner->GetHandle() : Window, nullptr));
      if (command >= kFirst) {
        CMINVOKECOMMANDINFO info;
        info.hwnd = Window;
        // The menu object counts its commands from zero: chosen number 5 is offset 4.
        info.lpVerb = CommandOffsetVerb(command - kFirst);
        info.nShow = SW_SHOWNORMAL;
        ran = menu->InvokeCommand(&info) == S_OK;
      }
    }
  } catch (...) {
    DestroyMenu(popup);
    throw;
  }
  DestroyMenu(popup);
  return ran;
}

// ---- Drag and drop ---------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TkvDragDropSettings, PROPERTY(AllowDragObjects).Default(true),
                            PROPERTY(DefaultDropEffect).Default(deMove),
                            PROPERTY(DropEffect).Default(TkvDropEffectSet{deCopy, deMove, deLink}), PROPERTY(Scroll))
TAVREN_CLASS_IMPL(TkvDropSource)
TAVREN_CLASS_IMPL(TkvContextMenuMessageWindow)

void TkvDragDropSettings::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvDragDropSettings*>(Source);
  if (!source) return TPersistent::Assign(Source);
  FDefaultDropEffect = source->FDefaultDropEffect;
  FDropEffect = source->FDropEffect;
  FScroll = source->FScroll;
  // The setter comes last, so its event finds the other settings already in place. The handler
  // itself is not copied.
  SetAllowDragObjects(source->FAllowDragObjects);
}

void TkvDragDropSettings::SetAllowDragObjects(bool Value) {
  // The event fires only on a real change.
  if (FAllowDragObjects == Value) return;
  FAllowDragObjects = Value;
  FOnAllowDragChanged(this, Value);
}

DWORD TkvDragDropSettings::GetAllowedEffects() const {
  return (FDropEffect.Contains(deCopy) ? DROPEFFECT_COPY : 0) | (FDropEffect.Contains(deMove) ? DROPEFFECT_MOVE : 0) |
         (FDropEffect.Contains(deLink) ? DROPEFFECT_LINK : 0);
}

DWORD TkvDragDropSettings::GetDefaultEffect() const {
  switch (FDefaultDropEffect) {
    case deCopy: return DROPEFFECT_COPY;
    case deLink: return DROPEFFECT_LINK;
    // Covers deMove, the initial setting.
    default: return DROPEFFECT_MOVE;
  }
}

HRESULT TkvDropSource::QueryContinueDrag(BOOL EscapePressed, DWORD KeyState) {
  // Esc is tested first, so it cancels even if the buttons are already up.
  if (EscapePressed) return DRAGDROP_S_CANCEL;
  // Releasing the left button while the right is still down leaves MK_RBUTTON set, and the drag
  // goes on.
  return KeyState & (MK_LBUTTON | MK_RBUTTON) ? S_OK : DRAGDROP_S_DROP;
}
