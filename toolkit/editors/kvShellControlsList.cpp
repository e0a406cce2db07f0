// The shell list view: one folder's items in a platform list view in owner-data mode, completed
// on display or by the worker; navigation, renaming and refresh on shell changes.

#include <utility>

#include "controls/ListView.h"
#include "controls/SystemImageList.h"
#include "user/ShellNamespace.h"
#include "user/ShellNotify.h"
#include "user/VirtualKeys.h"
#include "toolkit/editors/kvShellControls.h"
#include "toolkit/foundation/kvGraphics.h"

namespace {


// Items completed while the folder is enumerated; the rest come from the worker or on display.
constexpr Integer kPrefetchCount = 10;

}  // namespace

// A linked tree and list each follow the other's folder, so one sync could set off the reverse
// one. FollowFolder raises this flag while it moves the list, and both SyncTreeView and
// SyncListView return at once while it is up.
bool ShellSyncInProgress = false;

// True while the form that holds the view is still being streamed in. The root handlers of both
// views test it, so half-read root settings are not passed between a linked tree and list.
bool ParentIsLoading(TControl* View) {
  TWinControl* parent = View->GetParent();
  return parent && parent->GetComponentState().Contains(csLoading);
}

// Watches one folder at a time. A call for the folder already watched changes nothing, which lets
// callers register after every refill or selection. Only the folder is compared: another window,
// message or depth for the same folder takes effect after a Stop.
void TkvShellChangeRegistration::Register(LPCITEMIDLIST List, HWND Window, UINT Message, bool Recursive) {
  if (FList && SameIdList(List, FList)) return;
  Stop();
  SHChangeNotifyEntry entry;
  entry.pidl = List;
  entry.fRecursive = Recursive ? TRUE : FALSE;
  FNumber = SHChangeNotifyRegister(Window, SHCNRF_InterruptLevel | SHCNRF_ShellLevel, kvShellChangeEvents, Message, 1,
                                   &entry);
  // The registration keeps its own copy, as the caller may free its list right after the call; the
  // tree's RegisterTreeNotify does so. The copy serves the comparison at the top of the next call.
  FList = CopyIdList(List);
}

// Number and list are reset together, so a later Register for the same folder is not mistaken for
// one already in force, and a second Stop deregisters nothing.
void TkvShellChangeRegistration::Stop() {
  if (FNumber) SHChangeNotifyDeregister(FNumber);
  FNumber = 0;
  FreeIdList(FList);
  FList = nullptr;
}

// ---- Options, root and producer -----------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TkvShellListViewOptions, PROPERTY(AutoNavigate).Default(true))
TAVREN_CLASS_IMPL(TkvShellListRoot)
TAVREN_CLASS_IMPL(TkvShellListViewProducer)

void TkvShellListViewOptions::Assign(TPersistent* Source) {
  TkvShellOptions::Assign(Source);
  if (auto* source = dynamic_cast<TkvShellListViewOptions*>(Source)) FAutoNavigate = source->FAutoNavigate;
}

TkvShellListRoot::TkvShellListRoot(TkvCustomInnerShellListView* AList, HWND AParentWindow)
    : TkvCustomShellRoot(AList, AParentWindow), FList(AList) {}

// Runs once the root has settled on a folder. The list is refilled before the event is raised, so
// a handler finds the producer already working on the new folder. A root without a list has
// nothing to fill.
void TkvShellListRoot::AfterResolve() {
  TkvCustomShellRoot::AfterResolve();
  if (!FList) return;
  FList->Refill();
  FList->FOnRootChanged(FList, this);
}

TkvShellListViewProducer::TkvShellListViewProducer(TkvCustomInnerShellListView* AList)
    : TkvCustomItemProducer(AList), FList(AList) {}

TkvShellListViewProducer::~TkvShellListViewProducer() { ClearItems(); }

// The handler can veto a folder by clearing the flag; it starts as true, so an event that leaves
// it alone lets the item in.
bool TkvShellListViewProducer::CanAddFolder(TkvShellFolder* Folder) {
  bool canAdd = true;
  FList->GetOnAddFolder()(FList, Folder, canAdd);
  return canAdd;
}

// False means that no order was given by the list's compare event, and Order is then not to be
// relied on.
bool TkvShellListViewProducer::CompareItems(TkvShellFolder* First, TkvShellFolder* Second, Integer& Order) {
  return FList->CompareHook(First, Second, Order);
}

DWORD TkvShellListViewProducer::GetEnumFlags() { return FList->GetOptions()->GetEnumFlags(); }

TkvShellItemsInfoGatherer* TkvShellListViewProducer::GetGatherer() { return FList->GetGatherer(); }

bool TkvShellListViewProducer::ShowsInfoTips() { return FList->GetOptions()->GetShowToolTip(); }

// The width passed in is ignored: the width of an X in the list's own font takes its place, so
// column widths follow that font. The visible columns are rebuilt from the details just loaded.
void TkvShellListViewProducer::LoadDetails(IShellFolder* Folder, Integer) {
  TkvCustomItemProducer::LoadDetails(Folder, TextWidthInFont(FList->GetFont(), "X"));
  FList->RebuildColumns();
}

void TkvShellListViewProducer::NotifyItemFetched(const TkvFetchRequest& Request) {
  // Only an item the list asked for while it was on show needs drawing again: the others are
  // drawn complete whenever they come into view.
  if (!Request.Priority) return;
  // The index is checked under the read lock, but the list may be refilled before the posted
  // message arrives. KVSMItemFetched therefore compares it with the item count once more.
  BeginRead();
  const bool inside = Request.ItemIndex >= 0 && Request.ItemIndex < ItemCount();
  EndRead();
  if (inside && GetOwnerControl()->HandleAllocated())
    PostMessage(GetOwnerControl()->GetHandle(), KVSM_ITEM_FETCHED, static_cast<WPARAM>(Request.ItemIndex), 0);
}

// ---- List view ------------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvCustomInnerShellListView)

TAVREN_MESSAGE_TABLE(TkvCustomInnerShellListView, MESSAGE_HANDLER(KVSM_ITEMS_ENUMERATED, KVSMItemsEnumerated),
                     MESSAGE_HANDLER(KVSM_ITEM_FETCHED, KVSMItemFetched),
                     MESSAGE_HANDLER(KVSM_OPTIONS_CHANGED, KVSMOptionsChanged),
                     MESSAGE_HANDLER(KVSM_SHELL_NOTIFY, KVSMShellNotify),
                     MESSAGE_HANDLER(KVSM_ROOT_CHANGED, KVSMRootChanged), MESSAGE_HANDLER(CN_NOTIFY, CNNotify))

TkvCustomInnerShellListView::TkvCustomInnerShellListView(TComponent* AOwner)
    : TCustomListView(AOwner),
      FDragDropSettings(std::make_unique<TkvDragDropSettings>()),
      FProducer(std::make_unique<TkvShellListViewProducer>(this)),
      FGatherer(std::make_unique<TkvShellItemsInfoGatherer>(this)),
      FOptions(std::make_unique<TkvShellListViewOptions>(this)),
      FRoot(std::make_unique<TkvShellListRoot>(this, nullptr)) {
  FRoot->SetOnChanged(MakeEvent<&TkvCustomInnerShellListView::RootSettingsChanged>(this));
  FLargeSystemImages = SystemImageList(false);
  FSmallSystemImages = SystemImageList(true);
  SetDoubleBuffered(true);
  SetHideSelection(false);
  // In owner-data mode the control stores no items, just their number. It asks OwnerDataFetch for
  // an item's text and image when it has to show them, so a large folder costs no item objects up
  // front.
  SetOwnerData(true);
}

TkvCustomInnerShellListView::~TkvCustomInnerShellListView() {
  // The tree lets go of its pointer to this list first, so nothing done further down can reach a
  // list that is half destroyed.
  if (FTreeView) FTreeView->SetListView(nullptr);
  StopTracking();
  // The worker stops before the producer it serves goes.
  FGatherer->StopWorker();
  FProducer.reset();
}

// The new style is stored before the columns are rebuilt because RebuildColumns returns at once
// unless the stored style is vsReport. Leaving the report style drops the columns; coming back
// creates them again from the producer's details.
void TkvCustomInnerShellListView::SetShellViewStyle(TViewStyle Value) {
  if (FShellViewStyle == Value) return;
  FShellViewStyle = Value;
  SetViewStyle(Value);
  if (Value == vsReport)
    RebuildColumns();
  else
    GetColumns()->Clear();
}

void TkvCustomInnerShellListView::CreateWnd() {
  TCustomListView::CreateWnd();
  // Asked again: the icons the worker found since come into the lists.
  SystemImageList(true);
  SystemImageList(false);
  SendMessage(GetHandle(), LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(FSmallSystemImages));
  SendMessage(GetHandle(), LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(FLargeSystemImages));
  RegisterDrops(GetHandle());
  // A root that already has its list, as after the window was recreated, just needs its items read
  // again. Otherwise the root is resolved first, and the filling follows from AfterResolve.
  if (FRoot->GetIdList())
    Refill();
  else
    FRoot->ResolveRoot();
}

void TkvCustomInnerShellListView::Loaded() {
  TCustomListView::Loaded();
  if (GetComponentState().Contains(csDesigning)) FRoot->AfterResolve();
}

void TkvCustomInnerShellListView::DestroyWnd() {
  // Tracking and drop registration both name this window's handle, so they end while the handle is
  // still valid. The base class destroys the window last.
  StopTracking();
  GetColumns()->Clear();
  RevokeDrops(GetHandle());
  TCustomListView::DestroyWnd();
}

// Reads the folder again from scratch. Without a window the old items are still dropped, but
// nothing is read: CreateWnd calls here again once there is a handle. The number of items shown is
// set in KVSMItemsEnumerated, or to zero here when the root has no usable folder.
void TkvCustomInnerShellListView::Refill() {
  FProducer->ClearItems();
  if (HandleAllocated()) {
    if (FRoot->GetValid() && FRoot->GetFolderIntf())
      FProducer->ProcessItems(FRoot->GetFolderIntf(), FRoot->GetIdList(), kPrefetchCount);
    else
      GetItems()->SetCount(0);
  }
  // Comes after the fill because TrackChanges watches the folder the producer holds at that
  // moment. With no window or no folder it ends the tracking instead.
  TrackChanges();
  Refresh();
}

// Navigation that starts in the list: announce the folder, move the root to it, then bring the
// linked tree along. A null list or the folder already shown is ignored. The comparison is with
// the producer's folder, the one really on display, not with the root's.
void TkvCustomInnerShellListView::BrowseTo(LPCITEMIDLIST List) {
  if (!List || SameIdList(List, FProducer->GetFolderIdList())) return;
  // Holds back drawing over the whole move; the catch branch balances the call, since an event
  // handler may throw and would otherwise leave the list frozen.
  GetItems()->BeginUpdate();
  try {
    FOnBeforeNavigation(this, List, GetParsingName(List));
    FRoot->AssignIdList(List);
    SyncTreeView();
  } catch (...) {
    GetItems()->EndUpdate();
    throw;
  }
  GetItems()->EndUpdate();
}

void TkvCustomInnerShellListView::SyncTreeView() {
  if (ShellSyncInProgress || !FTreeView || !FRoot->GetIdList()) return;
  // The tree needs a window to receive the message. The message is sent, not posted, so the copied
  // list can be freed as soon as the call returns.
  FTreeView->HandleNeeded();
  LPITEMIDLIST list = CopyIdList(FRoot->GetIdList());
  SendMessage(FTreeView->GetHandle(), KVSM_SELECT_FOLDER, reinterpret_cast<WPARAM>(list), 0);
  FreeIdList(list);
}

// Called by the tree when its selection changes. Anything that is not a folder, and the folder
// already shown, is passed over. The earlier flag value is put back instead of plain false, so a
// nested call does not end the protection of the outer one.
void TkvCustomInnerShellListView::FollowFolder(LPCITEMIDLIST List) {
  const bool previous = std::exchange(ShellSyncInProgress, true);
  try {
    if (List && (ShellAttributesOf(List) & SFGAO_FOLDER) && !SameIdList(List, FRoot->GetIdList()))
      FRoot->AssignIdList(List);
  } catch (...) {
    ShellSyncInProgress = previous;
    throw;
  }
  ShellSyncInProgress = previous;
}

// The parent is a list of its own, independent of the producer's, which BrowseTo replaces while it
// refills. It is freed on both ways out.
void TkvCustomInnerShellListView::NavigateUp() {
  LPCITEMIDLIST current = FProducer->GetFolderIdList();
  if (!current) return;
  LPITEMIDLIST parent = ParentIdList(current);
  try {
    BrowseTo(parent);
  } catch (...) {
    FreeIdList(parent);
    throw;
  }
  FreeIdList(parent);
}

// Containers are browsed into and other items are run by the shell. The container's list is copied
// under the read lock and browsed to after the lock is released, because browsing refills the
// producer and discards the very item being read.
void TkvCustomInnerShellListView::OpenItem(Integer Index) {
  LPITEMIDLIST target = nullptr;
  bool container = false;
  FProducer->BeginRead();
  if (Index >= 0 && Index < FProducer->ItemCount()) {
    TkvShellItemInfo* item = FProducer->Item(Index);
    container = item->IsContainer;
    if (container)
      target = CopyIdList(item->GetFullIdList());
    else
      ExecuteItem(item);
  }
  FProducer->EndRead();
  if (!container || !target) return;
  try {
    BrowseTo(target);
  } catch (...) {
    FreeIdList(target);
    throw;
  }
  FreeIdList(target);
}

void TkvCustomInnerShellListView::ExecuteItem(TkvShellItemInfo* Item) {
  SHELLEXECUTEINFOA info;
  // With this mask the shell works from the item list given below instead of a file name, so items
  // without a path, such as virtual folders' contents, can be opened too.
  info.fMask = SEE_MASK_INVOKEIDLIST;
  info.hwnd = HandleAllocated() ? GetHandle() : nullptr;
  info.lpIDList = const_cast<ITEMIDLIST*>(Item->GetFullIdList());
  info.nShow = SW_SHOW;
  ShellExecuteExA(&info);
}

bool TkvCustomInnerShellListView::CompareHook(TkvShellFolder* First, TkvShellFolder* Second, Integer& Order) {
  return FOnCompare && FOnCompare(this, First, Second, Order);
}

// The selected item is remembered by its id, since its index may shift. With item 4 selected and a
// new file sorted in before it, IndexOfId finds the item at 5 after the refill. With multiple
// selection enabled nothing is remembered.
void TkvCustomInnerShellListView::RefreshKeepSelection() {
  LPITEMIDLIST kept = nullptr;
  TListItem* selected = GetSelected();
  if (!GetMultiSelect() && selected) {
    FProducer->BeginRead();
    const Integer index = selected->GetIndex();
    if (index >= 0 && index < FProducer->ItemCount()) kept = CopyIdList(FProducer->Item(index)->GetItemIdList());
    FProducer->EndRead();
  }
  try {
    Refill();
  } catch (...) {
    FreeIdList(kept);
    throw;
  }
  if (!kept) return;
  // Follows the refill because KVSMItemsEnumerated clears the selection when a new count arrives.
  // An item that has gone gives no valid index, and the list is left without a selection.
  const Integer index = FProducer->IndexOfId(kept);
  FreeIdList(kept);
  if (index >= 0 && index < GetItems()->GetCount()) SetItemIndex(index);
}

// Registers again after each refill; Register itself drops the call when the folder is unchanged.
// The last argument asks for this folder alone, without its subfolders, as the list shows a single
// level.
void TkvCustomInnerShellListView::TrackChanges() {
  LPCITEMIDLIST list = FProducer->GetFolderIdList();
  if (!FOptions->GetTrackShellChanges() || !HandleAllocated() || !list) return StopTracking();
  FChangeRegistration.Register(list, GetHandle(), KVSM_SHELL_NOTIFY, false);
}

void TkvCustomInnerShellListView::StopTracking() { FChangeRegistration.Stop(); }

void TkvCustomInnerShellListView::RebuildColumns() {
  if (FShellViewStyle != vsReport) return;
  TListColumns* columns = GetColumns();
  columns->BeginUpdate();
  try {
    columns->Clear();
    FProducer->BeginRead();
    TkvShellDetails* details = FProducer->GetColumns();
    for (Integer i = 0; i < details->ColumnCount(); ++i) {
      TkvDetailItem* detail = details->Column(i);
      TListColumn* column = columns->Add();
      column->SetCaption(detail->HeaderText);
      column->SetAlignment(detail->TextAlign);
      column->SetWidth(detail->PixelWidth);
    }
    FProducer->EndRead();
  } catch (...) {
    columns->EndUpdate();
    throw;
  }
  columns->EndUpdate();
}

// ---- Display ----------------------------------------------------------------------------------

void TkvCustomInnerShellListView::OwnerDataFetch(TListItem* Item) {
  // Called by the control for each item it has to show. Fetch completes the item on the spot if
  // need be, so even an item the worker has not reached yet gets its name and image here.
  const Integer index = Item->GetIndex();
  FProducer->BeginRead();
  if (index >= 0 && index < FProducer->ItemCount()) {
    TkvShellItemInfo* info = FProducer->Item(index);
    info->Fetch(FProducer->GetFolderIntf(), FProducer->GetFolderIdList());
    Item->SetCaption(info->DisplayName);
    // The lists take in the icons found since they were last asked (also by the worker), so the
    // index is one they can draw.
    SystemImageList(true);
    SystemImageList(false);
    Item->SetImageIndex(info->ImageIndex);
    if (FShellViewStyle == vsReport) {
      // The detail texts are loaded once per item, at its first display in report style, and then
      // kept: an empty list of texts marks an item whose details were not asked for yet.
      if (info->GetDetailTexts()->GetCount() == 0) info->LoadDetailTexts(FProducer->GetFolderIntf(), FProducer->GetColumns());
      Item->GetSubItems()->Assign(info->GetDetailTexts());
    }
    Item->SetCut(info->Hidden);
    // Another thread is fetching it: the worker sees to it first.
    if (!info->GetFetched()) FProducer->RequestFetch(index, true);
  }
  FProducer->EndRead();
  // The base class comes last, after the lock is released and the item is filled in, so whatever
  // it does sees the finished values.
  TCustomListView::OwnerDataFetch(Item);
}

void TkvCustomInnerShellListView::KVSMItemsEnumerated(TMessage& Message) {
  GetItems()->SetCount(static_cast<Integer>(Message.WParam));
  // No item of the folder read before stays focused or selected.
  if (HandleAllocated()) {
    const LRESULT focused = SendMessage(GetHandle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED);
    // State and text stay zero while the mask names the focus bit, so the message below clears the
    // focus and touches nothing else. An owner-data control keeps focus by index, which would
    // otherwise pass to an unrelated item of the new folder.
    LVITEM state{};
    state.stateMask = LVIS_FOCUSED;
    if (focused >= 0) SendMessage(GetHandle(), LVM_SETITEMSTATE, static_cast<WPARAM>(focused), reinterpret_cast<LPARAM>(&state));
  }
  SetItemIndex(-1);
}

void TkvCustomInnerShellListView::KVSMItemFetched(TMessage& Message) {
  // Redrawing makes the control ask OwnerDataFetch for the item again, which now finds it
  // complete. An index beyond the present count belongs to a folder left since and is dropped.
  const Integer index = static_cast<Integer>(Message.WParam);
  if (HandleAllocated() && index < GetItems()->GetCount()) SendMessage(GetHandle(), LVM_REDRAWITEMS, index, index);
}

void TkvCustomInnerShellListView::KVSMOptionsChanged(TMessage&) {
  if (!IsLoading()) Refill();
}

void TkvCustomInnerShellListView::KVSMShellNotify(TMessage& Message) {
  // Refilling can let further notices in before it is done. They are dropped while one refill
  // runs, so refills do not nest.
  if (FRefreshingOnNotify) return;
  FRefreshingOnNotify = true;
  try {
    Refill();
  } catch (...) {
    FRefreshingOnNotify = false;
    throw;
  }
  FRefreshingOnNotify = false;
  // The notice carries two item lists, as for a rename with its old and new name. They are handed
  // to the event after the refill, so a handler sees the folder's new contents.
  auto* lists = reinterpret_cast<LPCITEMIDLIST*>(Message.WParam);
  FOnShellChange(this, static_cast<Cardinal>(Message.LParam), lists ? lists[0] : nullptr, lists ? lists[1] : nullptr);
}

void TkvCustomInnerShellListView::KVSMRootChanged(TMessage& Message) {
  if (!ParentIsLoading(this)) FRoot->UpdateFrom(reinterpret_cast<TkvCustomShellRoot*>(Message.WParam));
}

void TkvCustomInnerShellListView::RootSettingsChanged(TObject*) {
  if (ParentIsLoading(this) || !FTreeView || !FTreeView->HandleAllocated()) return;
  SendMessage(FTreeView->GetHandle(), KVSM_ROOT_CHANGED, reinterpret_cast<WPARAM>(FRoot.get()), 0);
}

// ---- Input and renaming -------------------------------------------------------------------------

void TkvCustomInnerShellListView::DblClick() {
  TCustomListView::DblClick();
  TListItem* selected = GetSelected();
  if (FOptions->GetAutoNavigate() && selected) OpenItem(selected->GetIndex());
}

void TkvCustomInnerShellListView::KeyDown(Word& Key, TShiftState Shift) {
  TCustomListView::KeyDown(Key, Shift);
  // While a name is being edited, Backspace, Enter and F5 belong to the edit and must not
  // navigate, open or refresh.
  if (IsEditing()) return;
  switch (Key) {
    case VK_BACK:
      if (FOptions->GetAutoNavigate()) NavigateUp();
      break;
    case VK_RETURN:
      // Enter takes the double-click path, so it raises the same event and obeys AutoNavigate in
      // the same way.
      DblClick();
      break;
    case VK_F5:
      RefreshKeepSelection();
      break;
    default:
      break;
  }
}

void TkvCustomInnerShellListView::DoContextPopup(TPoint MousePos, bool& Handled) {
  if (!FOptions->GetContextMenus() || !HandleAllocated() || !GetSelected())
    return TCustomListView::DoContextPopup(MousePos, Handled);
  Handled = true;
  // Copies are taken under the lock and the menu runs without it: a command may change the
  // folder, and the change notice refills the list while the menu is still up.
  std::vector<LPITEMIDLIST> copies;
  TInterfacePtr<IShellFolder> folder;
  FProducer->BeginRead();
  folder = FProducer->GetFolderIntf();
  // The search starts after the index given and returns -1 at the end. With items 2 and 5 selected
  // it runs from -1 to 2, then to 5, then to -1.
  for (LRESULT i = SendMessage(GetHandle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED); i >= 0;
       i = SendMessage(GetHandle(), LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))
    if (i < FProducer->ItemCount())
      if (LPCITEMIDLIST id = FProducer->Item(static_cast<Integer>(i))->GetItemIdList()) copies.push_back(CopyIdList(id));
  FProducer->EndRead();
  std::vector<LPCITEMIDLIST> items(copies.begin(), copies.end());
  // A request from the keyboard arrives as (-1, -1), which is no real position, so the menu opens
  // at the top left corner of the client area.
  const TPoint screen = MousePos.X == -1 && MousePos.Y == -1 ? ClientToScreen(TPoint(0, 0)) : ClientToScreen(MousePos);
  try {
    ShowShellContextMenu(GetHandle(), folder.Get(), items, screen);
  } catch (...) {
    for (LPITEMIDLIST copy : copies) FreeIdList(copy);
    throw;
  }
  for (LPITEMIDLIST copy : copies) FreeIdList(copy);
}

bool TkvCustomInnerShellListView::CanEdit(TListItem* Item) {
  // Without an item there is nothing to look up and the answer is yes. For a real item Fetch runs
  // first, since Renamable is read from the completed item.
  if (!Item) return true;
  FProducer->BeginRead();
  const Integer index = Item->GetIndex();
  bool renamable = false;
  if (index >= 0 && index < FProducer->ItemCount()) {
    TkvShellItemInfo* info = FProducer->Item(index);
    info->Fetch(FProducer->GetFolderIntf(), FProducer->GetFolderIdList());
    renamable = info->Renamable;
  }
  FProducer->EndRead();
  return renamable && TCustomListView::CanEdit(Item);
}

void TkvCustomInnerShellListView::Edit(const LVITEM& Item) {
  TCustomListView::Edit(Item);
  // No text means that the edit was cancelled, so the shell is not asked to rename anything.
  if (!Item.pszText) return;
  FProducer->BeginRead();
  if (Item.iItem >= 0 && Item.iItem < FProducer->ItemCount()) {
    TkvShellItemInfo* info = FProducer->Item(Item.iItem);
    IShellFolder* folder = FProducer->GetFolderIntf();
    LPITEMIDLIST renamed = nullptr;
    folder->SetNameOf(GetHandle(), info->GetItemIdList(), Item.pszText, SHGDN_INFOLDER | SHGDN_FORPARSING, &renamed);
    if (renamed) {
      // The item takes its new name's lists, folder object and display name: kept, they would name
      // and open a file that is no longer there.
      info->ReplaceIdList(folder, FProducer->GetFolderIdList(), renamed);
      FreeIdList(renamed);
    }
  }
  FProducer->EndRead();
}

// ---- Drag and drop ------------------------------------------------------------------------------

void TkvCustomInnerShellListView::CNNotify(TMessage& Message) {
  auto* header = reinterpret_cast<NMHDR*>(Message.LParam);
  if (GetComponentState().Contains(csDestroying)) return;
  // The shell's own tip of the item (nothing while the options' tool tips are off).
  if (header->code == LVN_GETINFOTIP) {
    auto* tip = reinterpret_cast<NMLVGETINFOTIP*>(header);
    FProducer->GetInfoTip(GetHandle(), tip->iItem, tip->cchTextMax, tip->pszText);
    return;
  }
  // Both mouse buttons start a shell drag here. The notice ends at this point even with nothing
  // selected, so the base class does not begin a drag of its own.
  if ((header->code == LVN_BEGINDRAG || header->code == LVN_BEGINRDRAG) && FDragDropSettings->GetAllowDragObjects()) {
    if (GetSelected()) StartShellDrag();
    return;
  }
  TCustomListView::CNNotify(Message);
  // With the image goes the item's overlay: the link mark for a shortcut, 1 for a shared item.
  auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
  if (header->code != LVN_GETDISPINFO || !(info->item.mask & LVIF_IMAGE) || info->item.iSubItem != 0) return;
  FProducer->BeginRead();
  if (info->item.iItem >= 0 && info->item.iItem < FProducer->ItemCount()) {
    const TkvShellItemInfo* item = FProducer->Item(info->item.iItem);
    info->item.mask |= LVIF_STATE;
    info->item.stateMask |= LVIS_OVERLAYMASK;
    // The overlay number goes into the overlay bits of the state and the other bits are kept. For
    // a shared item, overlay 1 becomes 0x100 within the mask 0x0F00; for a plain item the bits
    // become zero. A shortcut that is also shared shows the link mark.
    info->item.state = (info->item.state & ~LVIS_OVERLAYMASK) |
                       INDEXTOOVERLAYMASK(item->IsShortcut ? kLinkOverlay : item->IsShared ? 1 : 0);
  }
  FProducer->EndRead();
}

void TkvCustomInnerShellListView::StartShellDrag() {
  // All selected items go into one data object. Their ids are copied under the lock, which is
  // released before DoDragDrop, because that call runs its own message loop until the drop and a
  // change notice may refill the list meanwhile.
  std::vector<LPITEMIDLIST> copies;
  TInterfacePtr<IShellFolder> folder;
  FProducer->BeginRead();
  folder = FProducer->GetFolderIntf();
  for (LRESULT i = SendMessage(GetHandle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED); i >= 0;
       i = SendMessage(GetHandle(), LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))
    if (i < FProducer->ItemCount()) copies.push_back(CopyIdList(FProducer->Item(static_cast<Integer>(i))->GetItemIdList()));
  FProducer->EndRead();
  std::vector<LPCITEMIDLIST> items(copies.begin(), copies.end());
  void* raw = nullptr;
  if (folder && !items.empty() &&
      folder->GetUIObjectOf(GetHandle(), static_cast<UINT>(items.size()), items.data(), IDataObject::IID, nullptr,
                            &raw) == S_OK &&
      raw) {
    auto data = TInterfacePtr<IDataObject>::Attach(static_cast<IDataObject*>(raw));
    TInterfacePtr<IDropSource> source(new TkvDropSource);
    DWORD effect = DROPEFFECT_NONE;
    DoDragDrop(data.Get(), source.Get(), FDragDropSettings->GetAllowedEffects(), &effect);
  }
  for (LPITEMIDLIST copy : copies) FreeIdList(copy);
}

void TkvCustomInnerShellListView::SetDropHighlight(Integer Index) {
  // The old index is checked against the present count, since a refill during the drag may have
  // left fewer items. Passing -1 just removes the highlight.
  if (FDropHighlight >= 0 && FDropHighlight < GetItems()->GetCount())
    GetItems()->GetItem(FDropHighlight)->SetDropTarget(false);
  FDropHighlight = Index;
  if (Index >= 0 && Index < GetItems()->GetCount()) GetItems()->GetItem(Index)->SetDropTarget(true);
}

// Finds the drop target under the mouse and returns whether it had to choose one anew. Over an
// item that is the item's own target; over the empty area it is the target of the folder on show.
bool TkvCustomInnerShellListView::DropHover(const TPoint& ScreenPoint) {
  const TPoint p = ScreenToClient(ScreenPoint);
  LVHITTESTINFO hit{};
  hit.pt = POINT{p.X, p.Y};
  const Integer index = static_cast<Integer>(SendMessage(GetHandle(), LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  TInterfacePtr<IShellFolder> folder(FProducer->GetFolderIntf());
  if (index < 0 || index >= FProducer->ItemCount()) {
    // No highlighted item together with a target means that the folder's own target is already in
    // use, so moving over the empty area does not create it again and again.
    if (FDropHighlight < 0 && FDropTarget) return false;
    DropLeave();
    void* raw = nullptr;
    if (folder && folder->CreateViewObject(GetHandle(), IDropTarget::IID, &raw) == S_OK && raw)
      FDropTarget = TInterfacePtr<IDropTarget>::Attach(static_cast<IDropTarget*>(raw));
    return true;
  }
  if (index == FDropHighlight) return false;
  DropLeave();
  LPITEMIDLIST item = nullptr;
  FProducer->BeginRead();
  // Checked again under the lock, because the count above was read without it. If the item has
  // gone, the id stays null and no target is asked for.
  if (index < FProducer->ItemCount()) item = CopyIdList(FProducer->Item(index)->GetItemIdList());
  FProducer->EndRead();
  LPCITEMIDLIST items[] = {item};
  void* raw = nullptr;
  if (folder && item && folder->GetUIObjectOf(GetHandle(), 1, items, IDropTarget::IID, nullptr, &raw) == S_OK && raw) {
    FDropTarget = TInterfacePtr<IDropTarget>::Attach(static_cast<IDropTarget*>(raw));
    SetDropHighlight(index);
  }
  FreeIdList(item);
  return true;
}

