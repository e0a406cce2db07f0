// Producers: a folder enumerated into a sorted item list behind a multi-reader lock.

#include <algorithm>

#include "rtl/SysUtils.h"
#include "rtl/WideText.h"

#include "toolkit/editors/kvShellCommon.h"
#include "vcl/Forms.h"

namespace {

// The next item of an enumeration, or nil at its end or on a failure. An enumerator that refuses
// the request is asked once more.
LPITEMIDLIST NextEnumerated(IEnumIDList* Items) {
  // Both outputs start empty, so a call that fails without writing them is still recognised below.
  LPITEMIDLIST id = nullptr;
  ULONG fetched = 0;
  HRESULT result = Items->Next(1, &id, &fetched);
  if (result == E_INVALIDARG) result = Items->Next(1, &id, &fetched);
  // S_OK, a count of 1 and a non-null id are all required. An id that arrives with any other
  // combination is freed here, because the caller only sees nil and could not free it.
  if (result == S_OK && fetched == 1 && id) return id;
  if (id) ILFree(id);
  return nullptr;
}

}  // namespace

// Holds the items of one folder. ProcessItems stores the folder, loads its columns, fills and
// sorts the list under the write lock, and then queues the items still unfetched with the
// gatherer. The owner window hears of the results through messages.
TAVREN_CLASS_IMPL(TkvCustomItemProducer)

TkvCustomItemProducer::TkvCustomItemProducer(TWinControl* AOwnerControl)
    : FColumns(std::make_unique<TkvShellDetails>()),
      FListLock(std::make_unique<TMultiReadExclusiveWriteSynchronizer>()),
      FOwnerControl(AOwnerControl) {}

TkvCustomItemProducer::~TkvCustomItemProducer() {
  // Descendants run ClearItems in their own destructors, while GetGatherer still answers; here
  // only the memory goes.
  FreeIdList(FFolderIdList);
}

void TkvCustomItemProducer::SendToOwner(UINT Message, WPARAM WParam, LPARAM LParam) {
  // HandleAllocated is asked first because GetHandle would create the window. SendMessage returns
  // only after the owner has handled the message, so a lock held by the caller stays held
  // throughout the handler.
  if (FOwnerControl && FOwnerControl->HandleAllocated()) SendMessage(FOwnerControl->GetHandle(), Message, WParam, LParam);
}

void TkvCustomItemProducer::ClearItems() {
  // Requests first: the worker may hold an item of this list until it is paused.
  CancelFetches();
  BeginWrite();
  FItemList.clear();
  EndWrite();
  FFolderIntf = nullptr;
  FreeIdList(FFolderIdList);
  // Set to null because the destructor and the next ProcessItems free this field again.
  FFolderIdList = nullptr;
}

// Keeps its own copy of AbsoluteIdList. Items are appended to the list, so a producer that already
// holds some needs ClearItems first.
void TkvCustomItemProducer::ProcessItems(IShellFolder* Folder, LPCITEMIDLIST AbsoluteIdList, Integer PrefetchCount) {
  FreeIdList(FFolderIdList);
  FFolderIntf = Folder;
  FFolderIdList = CopyIdList(AbsoluteIdList);
  LoadDetails(Folder, PrefetchCount);
  EnumerateItems(PrefetchCount);
  if (WantsBackgroundFetch()) FetchAll();
}

void TkvCustomItemProducer::LoadDetails(IShellFolder* Folder, Integer CharWidth) {
  ULONG attributes = 0;
  LPCITEMIDLIST list = FFolderIdList;
  TInterfacePtr<IShellFolder> desktop = GetDesktopFolder();
  if (!list || desktop->GetAttributesOf(1, &list, &attributes) != S_OK) attributes = 0;
  FColumns->LoadColumns(CharWidth, Folder, (attributes & SFGAO_FILESYSTEM) != 0);
}

void TkvCustomItemProducer::NotifyItemCount(Integer Count) {
  SendToOwner(KVSM_ITEMS_ENUMERATED, static_cast<WPARAM>(Count), 0);
}

void TkvCustomItemProducer::NotifyItemRemoved(Integer Index) {
  SendToOwner(KVSM_ITEM_REMOVED, static_cast<WPARAM>(Index), 0);
}

void TkvCustomItemProducer::NotifyItemAdded(Integer Index) {
  SendToOwner(KVSM_ITEM_ADDED, static_cast<WPARAM>(Index), 0);
}

// A decision by CompareItems outranks everything, even containers first. Otherwise containers lead
// and the folder's CompareIDs orders the rest. Ties keep their enumeration order because the sort
// is stable.
void TkvCustomItemProducer::SortItems(std::vector<std::unique_ptr<TkvShellItemInfo>>& Items, bool WithUserOrder) {
  IShellFolder* folder = FFolderIntf.Get();
  std::stable_sort(Items.begin(), Items.end(), [&](const auto& a, const auto& b) {
    Integer order = 0;
    if (WithUserOrder && CompareItems(a->GetFolderObject(), b->GetFolderObject(), order)) return order < 0;
    if (a->IsContainer != b->IsContainer) return a->IsContainer;
    if (!folder) return false;
    const HRESULT result = folder->CompareIDs(0, a->GetItemIdList(), b->GetItemIdList());
    // The order is the low word of the result, read as signed: 0xFFFF becomes -1 and puts a first,
    // while 0x0001 does not.
    return static_cast<int16_t>(result & 0xFFFF) < 0;
  });
}

void TkvCustomItemProducer::EnumerateItems(Integer PrefetchCount) {
  IEnumIDList* raw = nullptr;
  if (!FFolderIntf || FFolderIntf->EnumObjects(nullptr, GetEnumFlags(), &raw) != S_OK || !raw) {
    // The owner still gets its message, with a count of 0, when the folder cannot be enumerated.
    NotifyItemCount(0);
    return;
  }
  auto items = TInterfacePtr<IEnumIDList>::Attach(raw);
  // Held until the list is sorted, so that readers never meet a half-filled or unsorted list.
  BeginWrite();
  const TCursor cursor = Screen()->GetCursor();
  Screen()->SetCursor(crHourGlass);
  Integer count = 0;
  try {
    while (LPITEMIDLIST id = NextEnumerated(items.Get())) {
      auto item = std::make_unique<TkvShellItemInfo>(this, id, FFolderIdList, FFolderIntf.Get());
      // The id is gone once the item is built, so the item must not rely on this pointer.
      ILFree(id);
      if (item->DisplayName.empty() || !CanAddFolder(item->GetFolderObject())) continue;
      // Only accepted items use up the prefetch count. With a count of 2 and five accepted items,
      // the first two enumerated are fetched now and the other three get InitItem. Sorting comes
      // later, so those two need not end up on top.
      if (PrefetchCount > 0) {
        item->Fetch(FFolderIntf.Get(), FFolderIdList);
        --PrefetchCount;
      } else {
        InitItem(item.get());
      }
      FItemList.push_back(std::move(item));
    }
    SortItems(FItemList, true);
    count = ItemCount();
  } catch (...) {
    EndWrite();
    Screen()->SetCursor(cursor);
    throw;
  }
  // Released before the owner is notified, since its handler runs inside that call and may want
  // the list itself.
  EndWrite();
  Screen()->SetCursor(cursor);
  NotifyItemCount(count);
}

void TkvCustomItemProducer::SetFolderIdList(LPCITEMIDLIST List) {
  // Copied before the old list is freed, so List may be the producer's own list.
  LPITEMIDLIST copy = CopyIdList(List);
  FreeIdList(FFolderIdList);
  FFolderIdList = copy;
}

// Fills the caller's vector without touching FItemList, so it takes no lock. CanAddFolder,
// fetching and sorting are left to the caller. An empty folder answers true, which tells it apart
// from one that cannot be enumerated.
bool TkvCustomItemProducer::EnumerateInto(std::vector<std::unique_ptr<TkvShellItemInfo>>& Items) {
  IEnumIDList* raw = nullptr;
  if (!FFolderIntf || FFolderIntf->EnumObjects(nullptr, GetEnumFlags(), &raw) != S_OK || !raw) return false;
  auto items = TInterfacePtr<IEnumIDList>::Attach(raw);
  while (LPITEMIDLIST id = NextEnumerated(items.Get())) {
    auto item = std::make_unique<TkvShellItemInfo>(this, id, FFolderIdList, FFolderIntf.Get());
    ILFree(id);
    if (!item->DisplayName.empty()) Items.push_back(std::move(item));
  }
  return true;
}

void TkvCustomItemProducer::FetchAll() {
  TkvShellItemsInfoGatherer* gatherer = GetGatherer();
  if (!gatherer) return;
  // The worker rests while the requests are queued, and is resumed on the exception path too.
  gatherer->PauseWorker();
  try {
    BeginRead();
    // Indexes are gathered under the read lock and requested after its release, so the gatherer is
    // not called with the list locked. With items 0 to 3 and only 1 fetched, 0, 2 and 3 are
    // requested.
    std::vector<Integer> unfetched;
    for (Integer i = 0; i < ItemCount(); ++i)
      if (!Item(i)->GetFetched()) unfetched.push_back(i);
    EndRead();
    for (Integer index : unfetched) RequestFetch(index, false);
  } catch (...) {
    gatherer->ResumeWorker();
    throw;
  }
  gatherer->ResumeWorker();
}

// ItemId is relative to this folder, like the items' own lists. The index returned holds only
// until the list next changes, as the lock is released before returning.
Integer TkvCustomItemProducer::IndexOfId(LPCITEMIDLIST ItemId) {
  if (!FFolderIntf) return -1;
  BeginRead();
  Integer found = -1;
  for (Integer i = 0; i < ItemCount() && found < 0; ++i)
    if ((FFolderIntf->CompareIDs(0, Item(i)->GetItemIdList(), ItemId) & 0xFFFF) == 0) found = i;
  EndRead();
  return found;
}

void TkvCustomItemProducer::RequestFetch(Integer Index, bool Priority) {
  if (TkvShellItemsInfoGatherer* gatherer = GetGatherer()) gatherer->Enqueue(this, Index, Priority);
}

// With tips switched off the buffer becomes an empty string. Without a folder, a valid index or a
// tip, it keeps what the caller put there. BufferSize counts the terminator: 80 leaves room for 79
// bytes of text.
void TkvCustomItemProducer::GetInfoTip(HWND Window, Integer Index, Integer BufferSize, char* Buffer) {
  if (!Buffer || BufferSize <= 0) return;
  if (!ShowsInfoTips()) {
    Buffer[0] = 0;
    return;
  }
  if (!FFolderIntf) return;
  String text;
  bool found = false;
  // Held across the shell calls because id points into an item of the list.
  BeginRead();
  if (Index >= 0 && Index < ItemCount()) {
    LPCITEMIDLIST id = Item(Index)->GetItemIdList();
    void* object = nullptr;
    if (FFolderIntf->GetUIObjectOf(Window, 1, &id, IQueryInfo::IID, nullptr, &object) == S_OK && object) {
      auto info = TInterfacePtr<IQueryInfo>::Attach(static_cast<IQueryInfo*>(object));
      WideChar* tip = nullptr;
      if (info->GetInfoTip(0, &tip) == S_OK && tip) {
        text = UTF8Encode(WideString(tip));
        // The shell allocated the tip, so its allocator has to free it.
        GetShellAllocator()->Free(tip);
        found = true;
      }
    }
  }
  EndRead();
  if (!found) return;
  // Room for the terminator (copying the whole buffer size and then its terminator would write one
  // past the end), and no character cut in two.
  StrPLCopy(Buffer, text, static_cast<Cardinal>(BufferSize - 1));
}

void TkvCustomItemProducer::CancelFetches() {
  if (TkvShellItemsInfoGatherer* gatherer = GetGatherer()) gatherer->CancelRequests(this);
}
