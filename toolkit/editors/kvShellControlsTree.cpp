// The shell tree view: nodes loaded level by level from their producers, and rebuilt keeping
// what was open and selected.

#include "toolkit/editors/kvShellControls.h"

#include <utility>

#include "controls/SystemImageList.h"
#include "user/ShellFileInfo.h"
#include "user/ShellNotify.h"
#include "user/Timers.h"
#include "vcl/ControlsMessages.h"

// ---- Root ----------------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvShellTreeViewOptions)
TAVREN_CLASS_IMPL(TkvShellTreeRoot)

TkvShellTreeRoot::TkvShellTreeRoot(TkvCustomInnerShellTreeView* ATree, HWND AParentWindow)
    : TkvCustomShellRoot(ATree, AParentWindow), FTree(ATree) {}

void TkvShellTreeRoot::AfterResolve() {
  TkvCustomShellRoot::AfterResolve();
  // A root may stand alone, as the value a caller assigns to a tree.
  if (!FTree) return;
  // The nodes of the old root go first; LoadNode then creates a fresh top node and reads its first
  // level. The event follows when the new tree is in place.
  FTree->ClearNodes();
  FTree->LoadNode(nullptr, false);
  FTree->FOnRootChanged(FTree, this);
}

// ---- Tree ----------------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvCustomInnerShellTreeView)

TAVREN_MESSAGE_TABLE(TkvCustomInnerShellTreeView, MESSAGE_HANDLER(CN_NOTIFY, CNNotify),
                     MESSAGE_HANDLER(KVSM_ITEMS_ENUMERATED, KVSMItemsEnumerated),
                     MESSAGE_HANDLER(KVSM_ITEM_FETCHED, KVSMItemFetched),
                     MESSAGE_HANDLER(KVSM_ITEM_REMOVED, KVSMItemRemoved),
                     MESSAGE_HANDLER(KVSM_ITEM_ADDED, KVSMItemAdded),
                     MESSAGE_HANDLER(KVSM_OPTIONS_CHANGED, KVSMOptionsChanged),
                     MESSAGE_HANDLER(KVSM_SELECT_FOLDER, KVSMSelectFolder),
                     MESSAGE_HANDLER(KVSM_ROOT_CHANGED, KVSMRootChanged),
                     MESSAGE_HANDLER(KVSM_TREE_SHELL_NOTIFY, KVSMTreeShellNotify),
                     MESSAGE_HANDLER(KVSM_RESELECT, KVSMReselect),
                     MESSAGE_HANDLER(KVSM_SHELL_NOTIFY, KVSMShellNotify))

TkvCustomInnerShellTreeView::TkvCustomInnerShellTreeView(TComponent* AOwner)
    : TTreeView(AOwner),
      FGatherer(std::make_unique<TkvShellItemsInfoGatherer>(this)),
      FRoot(std::make_unique<TkvShellTreeRoot>(this, nullptr)),
      FOptions(std::make_unique<TkvShellTreeViewOptions>(this)),
      FProducers(std::make_unique<TThreadList>()),
      FDragDropSettings(std::make_unique<TkvDragDropSettings>()) {
  FDragDropSettings->SetOnAllowDragChanged(MakeEvent<&TkvCustomInnerShellTreeView::AllowDragChanged>(this));
  FRoot->SetOnChanged(MakeEvent<&TkvCustomInnerShellTreeView::RootSettingsChanged>(this));
  FOptions->SetOnShowToolTipChanged(MakeEvent<&TkvCustomInnerShellTreeView::ToolTipOptionChanged>(this));
  SetDoubleBuffered(true);
  SetDragMode(dmAutomatic);
  SetRightClickSelect(true);
}

// The order matters. The list is unlinked and tracking ends first, then the pending fetches are
// cancelled, because the worker still runs while the nodes and their producers are deleted. The
// worker stops after that, and the lists saved for a rebuild or a waiting selection are freed
// last.
TkvCustomInnerShellTreeView::~TkvCustomInnerShellTreeView() {
  if (FListView) FListView->SetTreeView(nullptr);
  StopTracking();
  TList* producers = FProducers->LockList();
  for (Integer i = 0; i < producers->GetCount(); ++i)
    static_cast<TkvShellTreeItemProducer*>(producers->GetItems(i))->CancelFetches();
  FProducers->UnlockList();
  // The nodes take their producers with them, while this class still handles their deletion.
  ClearNodes();
  FGatherer->StopWorker();
  for (LPITEMIDLIST list : FSavedExpanded) FreeIdList(list);
  FreeIdList(FSavedSelection);
  FreeIdList(FPendingReselect);
}

// A node's data pointer is its producer, which holds the items of that folder. Throughout this
// class a node's index among its siblings is used as its item's index in the parent's producer, so
// nodes and items have to be added and removed in step.
TkvShellTreeItemProducer* TkvCustomInnerShellTreeView::ProducerOf(TTreeNode* Node) {
  return Node ? static_cast<TkvShellTreeItemProducer*>(Node->GetData()) : nullptr;
}

// For nodes that arrive in messages and may have been deleted meanwhile. The pointer is merely
// compared with the nodes of the registered producers and not followed, so a stale one gives null.
// LoadChildren records the node in its producer; until then it is not found here.
TkvShellTreeItemProducer* TkvCustomInnerShellTreeView::LiveProducerOf(TTreeNode* Node) {
  TkvShellTreeItemProducer* found = nullptr;
  TList* producers = FProducers->LockList();
  for (Integer i = 0; i < producers->GetCount() && !found; ++i) {
    auto* producer = static_cast<TkvShellTreeItemProducer*>(producers->GetItems(i));
    if (producer->Node == Node) found = producer;
  }
  FProducers->UnlockList();
  return found;
}

// Each node owns its producer. The node's pointer is cleared before the producer is deleted, so
// code that runs during the deletion, such as MenuProducerGone, cannot reach it through the node.
void TkvCustomInnerShellTreeView::Delete(TTreeNode* Node) {
  TkvShellTreeItemProducer* producer = ProducerOf(Node);
  // A drop highlight never outlives its node.
  if (Node == FDropHighlightNode) FDropHighlightNode = nullptr;
  Node->SetData(nullptr);
  delete producer;
  TTreeView::Delete(Node);
}

// While nodes are deleted the control moves its selection from one to the next. FClearing makes
// Change ignore those moves, which would otherwise load folders of a tree on its way out. The
// earlier value is restored, so nested clearing works.
void TkvCustomInnerShellTreeView::ClearNodes() {
  const bool clearing = std::exchange(FClearing, true);
  try {
    GetItems()->Clear();
  } catch (...) {
    FClearing = clearing;
    throw;
  }
  FClearing = clearing;
}

void TkvCustomInnerShellTreeView::DestroyWnd() {
  StopTracking();
  RevokeDrops(GetHandle());
  // The flag also covers the base class's work, since destroying the window can move the selection
  // as well. Tracking and drops end before this, while the handle is still valid.
  const bool clearing = std::exchange(FClearing, true);
  try {
    // The nodes stand for what the folders held when they were read: a new window reads anew.
    GetItems()->Clear();
    TTreeView::DestroyWnd();
  } catch (...) {
    FClearing = clearing;
    throw;
  }
  FClearing = clearing;
}

void TkvCustomInnerShellTreeView::CreateParams(TCreateParams& Params) {
  TTreeView::CreateParams(Params);
  // Without the options' tool tips the window shows none, unless it shows the shell's info tips.
  if (!FOptions->GetShowToolTip()) Params.Style |= TVS_NOTOOLTIPS;
  if (FShowInfoTips) Params.Style = (Params.Style | TVS_INFOTIP) & ~TVS_NOTOOLTIPS;
  if (!FDragDropSettings->GetAllowDragObjects()) Params.Style |= TVS_DISABLEDRAGDROP;
}

// CreateParams applies the setting just when a window is created, so a window that exists has its
// style bit changed directly. The bit disables dragging, hence it is removed when dragging is
// allowed.
void TkvCustomInnerShellTreeView::AllowDragChanged(TObject*, bool Allow) {
  SetDragMode(Allow ? dmAutomatic : dmManual);
  if (!HandleAllocated()) return;
  const DWORD style = static_cast<DWORD>(GetWindowLong(GetHandle(), GWL_STYLE));
  SetWindowLong(GetHandle(), GWL_STYLE, static_cast<LONG>(Allow ? style & ~TVS_DISABLEDRAGDROP : style | TVS_DISABLEDRAGDROP));
}

// The tree takes ownership of the root and deletes the old one. Assigning the present root is
// ignored, as it would be deleted while still in use. FTree is set before resolving because
// AfterResolve needs it to load the nodes; the linked list hears of the new root last.
void TkvCustomInnerShellTreeView::SetRoot(TkvShellTreeRoot* Value) {
  if (!Value || Value == FRoot.get()) return;
  Value->FTree = this;
  Value->SetOnChanged(MakeEvent<&TkvCustomInnerShellTreeView::RootSettingsChanged>(this));
  FRoot.reset(Value);
  FRoot->ResolveRoot();
  RootSettingsChanged(FRoot.get());
}

// Takes ownership as SetRoot does. The new settings are applied at once by calling the change
// handler, because assigning the object raises no change event of its own.
void TkvCustomInnerShellTreeView::SetDragDropSettings(TkvDragDropSettings* Value) {
  if (!Value || Value == FDragDropSettings.get()) return;
  Value->SetOnAllowDragChanged(MakeEvent<&TkvCustomInnerShellTreeView::AllowDragChanged>(this));
  FDragDropSettings.reset(Value);
  AllowDragChanged(FDragDropSettings.get(), FDragDropSettings->GetAllowDragObjects());
}

void TkvCustomInnerShellTreeView::SetShowInfoTips(bool Value) {
  if (FShowInfoTips == Value) return;
  FShowInfoTips = Value;
  ApplyToolTipStyle();
}

void TkvCustomInnerShellTreeView::ToolTipOptionChanged(TObject*) { ApplyToolTipStyle(); }

// Starts from no tips at all and adds what is wanted. With both settings off just TVS_NOTOOLTIPS
// is set; with the option alone neither bit is; with info tips on TVS_INFOTIP is set whatever the
// option says. This gives a live window the same result as CreateParams gives a new one.
void TkvCustomInnerShellTreeView::ApplyToolTipStyle() {
  if (!HandleAllocated()) return;
  DWORD style = (static_cast<DWORD>(GetWindowLong(GetHandle(), GWL_STYLE)) | TVS_NOTOOLTIPS) & ~TVS_INFOTIP;
  if (FShowInfoTips || FOptions->GetShowToolTip()) style &= ~(TVS_NOTOOLTIPS | TVS_INFOTIP);
  if (FShowInfoTips) style |= TVS_INFOTIP;
  SetWindowLong(GetHandle(), GWL_STYLE, static_cast<LONG>(style));
}

void TkvCustomInnerShellTreeView::RootSettingsChanged(TObject*) {
  if (ParentIsLoading(this) || !FListView || !FListView->HandleAllocated()) return;
  SendMessage(FListView->GetHandle(), KVSM_ROOT_CHANGED, reinterpret_cast<WPARAM>(FRoot.get()), 0);
}

void TkvCustomInnerShellTreeView::CNNotify(TMessage& Message) {
  auto* header = reinterpret_cast<NMHDR*>(Message.LParam);
  if (header->code == TVN_BEGINDRAGA || header->code == TVN_BEGINRDRAGA) {
    auto* node = reinterpret_cast<TTreeNode*>(reinterpret_cast<NMTREEVIEW*>(header)->itemNew.lParam);
    // With dragging switched off nothing is dragged: the shell would otherwise move the item.
    if (!node || !FDragDropSettings->GetAllowDragObjects()) return;
    // StartTreeDrag drags the selected node, so the node under the mouse is selected first. A
    // handler may refuse the selection, and then no other node is dragged in its place.
    node->SetSelected(true);
    if (GetSelected() == node) StartTreeDrag();
    return;
  }
  if (header->code != TVN_GETINFOTIP) {
    InheritedMessage(Message);
    return;
  }
  auto* tip = reinterpret_cast<NMTVGETINFOTIP*>(header);
  auto* node = reinterpret_cast<TTreeNode*>(tip->lParam);
  // The tip comes from the parent's producer, which holds the node's item under the node's index.
  // The top node has no parent and so gets no tip.
  if (node && node->GetParent())
    ProducerOf(node->GetParent())->GetInfoTip(GetHandle(), node->GetIndex(), tip->cchTextMax, tip->pszText);
}

// CreateWnd leaves the nodes alone while the component is loading, since the root's properties may
// not be complete. The first load is made up for here.
void TkvCustomInnerShellTreeView::Loaded() {
  TTreeView::Loaded();
  if (!FRoot->GetIdList()) FRoot->ResolveRoot();
  LoadNode(nullptr, false);
}

void TkvCustomInnerShellTreeView::CreateWnd() {
  TTreeView::CreateWnd();
  SendMessage(GetHandle(), TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(SystemImageList(true)));
  RegisterDrops(GetHandle());
  if (IsLoading()) return;
  if (!FRoot->GetIdList())
    FRoot->ResolveRoot();
  else
    LoadNode(nullptr, false);
}

// ---- Loading -------------------------------------------------------------------------------

void TkvCustomInnerShellTreeView::LoadNode(TTreeNode* Node, bool Child) {
  // Loads the tree's top or one node. With no node given the top node is made anew and its first
  // level read. With Child true a node below the top just gets its folder list and its expand
  // button, which is cheap enough for each click; otherwise CanExpand reads its children.
  if (IsLoading() || !HandleAllocated() || !FRoot->GetValid()) return;
  TTreeNodes* nodes = GetItems();
  if (!Node) {
    // A first node that already has a producer belongs to an earlier load, so the whole tree goes.
    // One without a producer is kept and takes the new producer below.
    if (nodes->GetCount() > 0 && ProducerOf(nodes->GetFirstNode())) ClearNodes();
    Node = nodes->GetFirstNode();
    if (!Node) Node = nodes->AddChild(nullptr, "");
    Node->SetData(new TkvShellTreeItemProducer(this));
  }
  TTreeNode* parent = Node->GetParent();
  if (Child && parent) {
    TkvShellTreeItemProducer* parentProducer = ProducerOf(parent);
    TkvShellTreeItemProducer* producer = ProducerOf(Node);
    parentProducer->BeginRead();
    const Integer index = Node->GetIndex();
    if (producer && index < parentProducer->ItemCount()) {
      // The parent folder's full list and the item's own id are joined into the node's full list,
      // and HasChildItems then decides about the button. For a parent with two ids and an item
      // with one, the result has three.
      LPITEMIDLIST list =
          ConcatIdLists(parentProducer->GetFolderIdList(), parentProducer->Item(index)->GetItemIdList());
      producer->SetFolderIdList(list);
      Node->SetHasChildren(HasChildItems(parentProducer->GetFolderIntf(), list, parentProducer->GetEnumFlags()));
      FreeIdList(list);
    }
    parentProducer->EndRead();
  } else {
    // The button is shown on trust before the folder is read. CanExpand corrects it for a node
    // below the top, and KVSMItemsEnumerated removes it when the folder turns out to be empty.
    Node->SetHasChildren(true);
  }
  if (!Child || !parent) CanExpand(Node);
  // Each load ends by following the selection, or the first node when nothing is selected, so the
  // folder being watched is the one in use.
  RegisterTreeNotify(nullptr);
}

void TkvCustomInnerShellTreeView::StopTracking() { FChangeRegistration.Stop(); }

void TkvCustomInnerShellTreeView::RegisterTreeNotify(TTreeNode* Node) {
  // The menu's node keeps its registration until the menu has gone.
  if (FContextMenuOpen) return;
  // Notices that come in while the registration changes are ignored by KVSMTreeShellNotify, so
  // changing the watched folder cannot itself start a rebuild.
  const bool registering = std::exchange(FRegisteringNotify, true);
  if (!Node) Node = GetSelected() ? GetSelected() : GetItems()->GetFirstNode();
  if (FOptions->GetTrackShellChanges() && Node && HandleAllocated()) {
    LPITEMIDLIST list = nullptr;
    if (TTreeNode* parent = Node->GetParent()) {
      TkvShellTreeItemProducer* producer = ProducerOf(parent);
      producer->BeginRead();
      const Integer index = Node->GetIndex();
      if (index < producer->ItemCount()) list = CopyIdList(producer->Item(index)->GetFullIdList());
      producer->EndRead();
    } else {
      list = CopyIdList(FRoot->GetIdList());
    }
    if (list) {
      // Unlike the list's, this registration is recursive: a change anywhere below the selected
      // folder may concern nodes that are already open.
      FChangeRegistration.Register(list, GetHandle(), KVSM_TREE_SHELL_NOTIFY, true);
      FreeIdList(list);
    } else {
      StopTracking();
    }
  } else {
    StopTracking();
  }
  FRegisteringNotify = registering;
}

bool TkvCustomInnerShellTreeView::CanExpand(TTreeNode* Node) {
  // Reads a node's children the first time it is opened; a node that has children is not read
  // again. The result also tells the control whether the node may open, so a file, or a folder
  // that cannot be bound, refuses and loses its button.
  bool result = true;
  TkvShellTreeItemProducer* producer = ProducerOf(Node);
  if (producer && Node->GetCount() == 0) {
    TInterfacePtr<IShellFolder> folder;
    LPITEMIDLIST list = nullptr;
    if (TTreeNode* parent = Node->GetParent()) {
      TkvShellTreeItemProducer* parentProducer = ProducerOf(parent);
      parentProducer->BeginRead();
      const Integer index = Node->GetIndex();
      result = index < parentProducer->ItemCount() && parentProducer->Item(index)->IsContainer;
      if (result) {
        LPCITEMIDLIST id = parentProducer->Item(index)->GetItemIdList();
        void* bound = nullptr;
        // The item is bound to its folder object while the parent's lock is held, since its id
        // belongs to the parent's producer. The folder and the joined list are kept beyond the
        // lock, so LoadChildren runs without it.
        if (parentProducer->GetFolderIntf()->BindToObject(id, nullptr, IShellFolder::IID, &bound) == S_OK && bound) {
          folder = TInterfacePtr<IShellFolder>::Attach(static_cast<IShellFolder*>(bound));
          list = ConcatIdLists(parentProducer->GetFolderIdList(), id);
          // The folder's name as its parent gives it now, not as it was when the parent was read.
          Node->SetText(GetItemDisplayName(parentProducer->GetFolderIntf(), id));
        } else {
          result = false;
        }
      }
      parentProducer->EndRead();
      Node->SetHasChildren(result);
    } else {
      folder = FRoot->GetFolderIntf();
      list = CopyIdList(FRoot->GetIdList());
    }
    if (result && folder) LoadChildren(producer, folder.Get(), list, Node);
    FreeIdList(list);
  }
  return result && TTreeView::CanExpand(Node);
}

void TkvCustomInnerShellTreeView::LoadChildren(TkvShellTreeItemProducer* Producer, IShellFolder* Folder,
                                               LPCITEMIDLIST List, TTreeNode* Node) {
  // Set before the items are read: KVSMItemsEnumerated looks for the producer by its node and
  // would drop the result if it found none.
  Producer->Node = Node;
  // With SHGFI_PIDL the shell expects an item list in the path argument, hence the cast; the bytes
  // are not a string.
  const char* path = reinterpret_cast<const char*>(List);
  SHFILEINFO info{};
  if (SHGetFileInfo(path, 0, &info, sizeof info, SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_DISPLAYNAME)) {
    SystemImageList(true);
    Node->SetImageIndex(info.iIcon);
    // The top node has no parent to name it, so the shell's display name is used. The other nodes
    // got their names from the parent folder in CanExpand.
    if (!Node->GetParent()) Node->SetText(info.szDisplayName);
  }
  // A second query fetches the open-folder icon, shown while the node is selected.
  if (SHGetFileInfo(path, 0, &info, sizeof info, SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_OPENICON)) {
    SystemImageList(true);
    Node->SetSelectedIndex(info.iIcon);
  }
  // Zero items are completed during the reading, so a folder opens quickly. KVSMItemsEnumerated
  // then asks the worker for each one that is still incomplete.
  Producer->ProcessItems(Folder, List, 0);
}

void TkvCustomInnerShellTreeView::ApplyImages(TTreeNode* Node, TkvShellItemInfo* Item) {
  SystemImageList(true);  // takes in the icons the worker found meanwhile
  Node->SetImageIndex(Item->ImageIndex);
  Node->SetSelectedIndex(Item->OpenImageIndex);
  Node->SetHasChildren(Item->MayHaveChildren);
}

void TkvCustomInnerShellTreeView::ApplyItem(TTreeNode* Node, TkvShellItemInfo* Item) {
  ApplyImages(Node, Item);
  // Hidden, shortcut and shared are taken from a completed item. Until then the node shows its
  // name and images, and KVSMItemFetched calls here again when the worker is done. A shortcut's
  // mark goes before that of a shared item, and -1 means no mark.
  if (!Item->GetFetched()) return;
  Node->SetCut(Item->Hidden);
  Node->SetOverlayIndex(Item->IsShortcut ? 1 : Item->IsShared ? 0 : -1);
}

// Turns the producer's items into child nodes, in the same order, so that node and item indexes
// agree. Each child gets an empty producer of its own, filled when the child is selected or
// opened. A count of zero or less clears the children and the button.
void TkvCustomInnerShellTreeView::KVSMItemsEnumerated(TMessage& Message) {
  auto* node = reinterpret_cast<TTreeNode*>(Message.LParam);
  TkvShellTreeItemProducer* producer = LiveProducerOf(node);
  if (!producer) return;
  const Integer count = static_cast<Integer>(Message.WParam);
  if (count <= 0) {
    node->DeleteChildren();
    node->SetHasChildren(false);
    return;
  }
  TTreeNodes* nodes = GetItems();
  producer->BeginRead();
  // Drawing is held back while the nodes are added. The catch branch releases both the update and
  // the read lock, since a lock left behind would block the next writer.
  nodes->BeginUpdate();
  try {
    for (Integer i = 0; i < producer->ItemCount(); ++i) {
      TkvShellItemInfo* item = producer->Item(i);
      if (!item->GetFetched()) producer->RequestFetch(i, false);
      TTreeNode* child = nodes->AddChildObject(node, item->DisplayName, new TkvShellTreeItemProducer(this));
      ApplyItem(child, item);
    }
  } catch (...) {
    nodes->EndUpdate();
    producer->EndRead();
    throw;
  }
  nodes->EndUpdate();
  producer->EndRead();
  if (node->GetCount() == 0) node->SetHasChildren(false);
}

void TkvCustomInnerShellTreeView::KVSMItemFetched(TMessage& Message) {
  // Posted by the worker: the node may have gone with a rebuild since.
  auto* node = reinterpret_cast<TTreeNode*>(Message.LParam);
  TkvShellTreeItemProducer* producer = LiveProducerOf(node);
  const Integer index = static_cast<Integer>(Message.WParam);
  // The producer may have been read again since the message was posted, so the index is checked
  // against the nodes here and against the items under the lock below.
  if (!producer || index < 0 || index >= node->GetCount()) return;
  producer->BeginRead();
  if (index < producer->ItemCount()) {
    TTreeNode* child = node->GetItem(index);
    child->SetText(producer->Item(index)->DisplayName);
    ApplyItem(child, producer->Item(index));
  }
  producer->EndRead();
}

void TkvCustomInnerShellTreeView::KVSMItemAdded(TMessage& Message) {
  auto* node = reinterpret_cast<TTreeNode*>(Message.LParam);
  TkvShellTreeItemProducer* producer = LiveProducerOf(node);
  const Integer index = static_cast<Integer>(Message.WParam);
  if (!producer) return;
  producer->BeginRead();
  if (index < producer->ItemCount()) {
    TkvShellItemInfo* item = producer->Item(index);
    ApplyImages(GetItems()->AddChildObject(node, item->DisplayName, new TkvShellTreeItemProducer(this)), item);
  }
  producer->EndRead();
}

void TkvCustomInnerShellTreeView::KVSMItemRemoved(TMessage& Message) {
  auto* node = reinterpret_cast<TTreeNode*>(Message.LParam);
  const Integer index = static_cast<Integer>(Message.WParam);
  // Deleting the node goes through Delete, which frees its producer and drops a highlight that
  // pointed to it.
  if (LiveProducerOf(node) && index >= 0 && index < node->GetCount()) node->GetItem(index)->Delete();
}

void TkvCustomInnerShellTreeView::KVSMOptionsChanged(TMessage&) {
  if (!IsLoading()) LoadNode(nullptr, false);
}

void TkvCustomInnerShellTreeView::KVSMRootChanged(TMessage& Message) {
  if (!ParentIsLoading(this)) FRoot->UpdateFrom(reinterpret_cast<TkvCustomShellRoot*>(Message.WParam));
}

// ---- Selection -----------------------------------------------------------------------------

void TkvCustomInnerShellTreeView::Change(TTreeNode* Node) {
  // FNavigating is up while SelectFolder walks down the tree. In that case each selected node
  // loads its children at once, because the next step has to find its node among them.
  TTreeView::Change(Node);
  // A click only works out the node's button; a folder chosen by the program loads its children.
  // While nodes go, the selection passing through them loads nothing.
  if (Node && !FClearing) LoadNode(Node, !FNavigating);
  // A folder chosen by the program is shown in the list once the way down has been made.
  if (Node && !FClearing && !FRebuilding && !FNavigating) SyncListView();
}

void TkvCustomInnerShellTreeView::DoContextPopup(TPoint MousePos, bool& Handled) {
  // A request from the keyboard (-1, -1) finds no node and is left to the control's own menu.
  TTreeNode* node = GetNodeAt(MousePos.X, MousePos.Y);
  if (!FOptions->GetContextMenus() || !node) return TTreeView::DoContextPopup(MousePos, Handled);
  // The shell's menu stands in for the control's own over every node; the root has none.
  Handled = true;
  TTreeNode* parent = node->GetParent();
  TkvShellTreeItemProducer* producer = parent ? ProducerOf(parent) : nullptr;
  if (!producer) return;
  // The parent's items stay as they are while the menu is up: its read lock is held, and let go
  // by MenuProducerGone should a rebuild free the producer meanwhile.
  FMenuProducer = producer;
  // Tells this class when a rebuild deletes the producer, so that the lock is released and the
  // pointer dropped before the menu closes.
  producer->OnDestroying = MakeEvent<&TkvCustomInnerShellTreeView::MenuProducerGone>(this);
  producer->BeginRead();
  LPITEMIDLIST item = nullptr;
  // The one way out for success and failure. It releases the lock if the producer still exists,
  // marks the menu as closed, and posts a selection that waited. Ownership of the waiting list
  // passes to the message, and KVSMReselect frees it.
  auto finish = [&] {
    FreeIdList(item);
    if (FMenuProducer) {
      FMenuProducer->EndRead();
      FMenuProducer->OnDestroying = nullptr;
      FMenuProducer = nullptr;
    }
    FContextMenuOpen = false;
    // A selection that waited for the menu to close is made now.
    if (LPITEMIDLIST pending = std::exchange(FPendingReselect, nullptr))
      PostMessage(GetHandle(), KVSM_RESELECT, reinterpret_cast<WPARAM>(pending), 0);
  };
  try {
    // Must come before the flag is set: RegisterTreeNotify returns at once while FContextMenuOpen
    // is up, and the node with the menu would not be watched.
    RegisterTreeNotify(node);
    FContextMenuOpen = true;
    const Integer index = node->GetIndex();
    if (index < producer->ItemCount()) item = CopyIdList(producer->Item(index)->GetItemIdList());
    TInterfacePtr<IShellFolder> folder(producer->GetFolderIntf());
    if (item) ShowShellContextMenu(GetHandle(), folder.Get(), {item}, ClientToScreen(MousePos));
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

// Releases the read lock taken for the menu, while the producer still exists. Clearing
// FMenuProducer tells the menu's own clean-up that there is nothing left to release.
void TkvCustomInnerShellTreeView::MenuProducerGone(TObject*) {
  if (!FMenuProducer) return;
  FMenuProducer->EndRead();
  FMenuProducer->OnDestroying = nullptr;
  FMenuProducer = nullptr;
}

// The old list is unlinked before the new one is linked back to this tree. The new list is then
// moved to the tree's folder at once, so the two agree from the start.
void TkvCustomInnerShellTreeView::SetListView(TkvCustomInnerShellListView* Value) {
  if (FListView == Value) return;
  if (FListView) FListView->SetTreeView(nullptr);
  FListView = Value;
  if (!Value) return;
  Value->SetTreeView(this);
  SyncListView();
}

// Returns a copy of the node's full list, which the caller frees, or null when the node, its
// parent's producer or its item is not there. The top node stands for the root's own list.
LPITEMIDLIST TkvCustomInnerShellTreeView::NodeIdList(TTreeNode* Node) {
  if (!Node) return nullptr;
  TTreeNode* parent = Node->GetParent();
  if (!parent) return CopyIdList(FRoot->GetIdList());
  TkvShellTreeItemProducer* producer = ProducerOf(parent);
  if (!producer) return nullptr;
  LPITEMIDLIST list = nullptr;
  producer->BeginRead();
  const Integer index = Node->GetIndex();
  if (index >= 0 && index < producer->ItemCount()) list = CopyIdList(producer->Item(index)->GetFullIdList());
  producer->EndRead();
  return list;
}

void TkvCustomInnerShellTreeView::SyncListView() {
  TTreeNode* node = GetSelected() ? GetSelected() : GetItems()->GetFirstNode();
  // With the flag up, the list is being moved by the tree already, and answering would start the
  // sync over again.
  if (!node || !FListView || ShellSyncInProgress) return;
  LPITEMIDLIST list = NodeIdList(node);
  try {
    FListView->FollowFolder(list);
  } catch (...) {
    FreeIdList(list);
    throw;
  }
  FreeIdList(list);
}

// Looks among the nodes already loaded and opens nothing, so a folder below an unopened node gives
// null. With a root of one id and a list of three, one id is skipped and two levels are searched.
// A list that does not start with the root's gives null.
TTreeNode* TkvCustomInnerShellTreeView::FindNode(LPCITEMIDLIST List) {
  if (!List) return nullptr;
  FRoot->EnsureResolved();
  TTreeNode* node = GetItems()->GetFirstNode();
  if (!node || SameIdList(List, FRoot->GetIdList())) return node;
  if (!IsIdListPrefix(FRoot->GetIdList(), List)) return nullptr;
  LPCITEMIDLIST rest = List;
  for (Integer i = ItemIdCount(FRoot->GetIdList()); i > 0; --i) rest = NextItemId(rest);
  for (; rest && rest->mkid.cb && node; rest = NextItemId(rest)) {
    TkvShellTreeItemProducer* producer = ProducerOf(node);
    // IndexOfId compares ids relative to one folder, so each step cuts the next id out of the list
    // as a list of its own and frees it again.
    LPITEMIDLIST single = FirstItemId(rest);
    const Integer index = producer ? producer->IndexOfId(single) : -1;
    FreeIdList(single);
    node = index >= 0 && index < node->GetCount() ? node->GetItem(index) : nullptr;
  }
  return node;
}

void TkvCustomInnerShellTreeView::KVSMSelectFolder(TMessage& Message) {
  SelectFolder(reinterpret_cast<LPCITEMIDLIST>(Message.WParam));
}

// Selects the nodes on the way down one by one, since each selection loads the level that the next
// step searches. If a folder on the way is missing, the deepest one found stays selected. A list
// shorter than the root's lies outside the tree, so the root itself moves there.
void TkvCustomInnerShellTreeView::SelectFolder(LPCITEMIDLIST List) {
  if (!List) return;
  FNavigating = true;
  TTreeNodes* nodes = GetItems();
  nodes->BeginUpdate();
  try {
    const Integer rootCount = ItemIdCount(FRoot->GetIdList());
    if (ItemIdCount(List) >= rootCount) {
      LPCITEMIDLIST rest = List;
      for (Integer i = 0; i < rootCount; ++i) rest = NextItemId(rest);
      TTreeNode* node = nodes->GetFirstNode();
      if (node) node->SetSelected(true);
      for (; node && rest && rest->mkid.cb; rest = NextItemId(rest)) {
        LPITEMIDLIST single = FirstItemId(rest);
        const Integer index = ProducerOf(node) ? ProducerOf(node)->IndexOfId(single) : -1;
        FreeIdList(single);
        // Both bounds count: the item may be unknown to the producer, or known but not yet shown
        // as a node. The walk ends here with the last node selected.
        if (index < 0 || index >= node->GetCount()) break;
        node = node->GetItem(index);
        node->SetSelected(true);
      }
      if (TTreeNode* selected = GetSelected()) selected->MakeVisible();
    } else {
      FRoot->AssignIdList(List);
      if (TTreeNode* first = nodes->GetFirstNode()) first->SetSelected(true);
    }
  } catch (...) {
    FNavigating = false;
    nodes->EndUpdate();
    throw;
  }
  FNavigating = false;
  nodes->EndUpdate();
}

void TkvCustomInnerShellTreeView::KVSMReselect(TMessage& Message) {
  // The message owns this list. It is freed below on both ways out, or kept in FPendingReselect,
  // where a newer one frees the one before it.
  auto* list = reinterpret_cast<LPITEMIDLIST>(Message.WParam);
  // The shell's menu of a node is up: the selection waits until it has closed (the latest one
  // wins), rather than moving nodes under the menu. It is kept here, not posted again: a message
  // that keeps posting itself never lets the queue run empty, so the open menu would get no paint
  // and no timer, and hang.
  if (FContextMenuOpen) {
    FreeIdList(std::exchange(FPendingReselect, list));
    return;
  }
  // Auto-expand is switched off so that nodes selected on the way down do not open by themselves
  // and undo the shape just restored. The setting is put back on failure too.
  const bool autoExpand = GetAutoExpand();
  SetAutoExpand(false);
  try {
    Perform(KVSM_SELECT_FOLDER, reinterpret_cast<WPARAM>(list), 0);
    // Needed here because Change leaves the list alone while SelectFolder is navigating.
    SyncListView();
  } catch (...) {
    SetAutoExpand(autoExpand);
    FreeIdList(list);
    throw;
  }
  SetAutoExpand(autoExpand);
  FreeIdList(list);
}

// ---- Renaming ------------------------------------------------------------------------------

bool TkvCustomInnerShellTreeView::CanEdit(TTreeNode* Node) {
  // The top node cannot be renamed, as no parent folder holds it. An item the worker has not
  // completed is refused as well; the list's CanEdit completes the item instead of refusing.
  if (!Node || !Node->GetParent()) return false;
  TkvShellTreeItemProducer* parent = ProducerOf(Node->GetParent());
  parent->BeginRead();
  const Integer index = Node->GetIndex();
  const bool renamable =
      index < parent->ItemCount() && parent->Item(index)->GetFetched() && parent->Item(index)->Renamable;
  parent->EndRead();
  return renamable && TTreeView::CanEdit(Node);
}

void TkvCustomInnerShellTreeView::Edit(const TVITEM& Item) {
  auto* node = reinterpret_cast<TTreeNode*>(Item.lParam);
  if (!node) return;
  // Taken before the base class puts the new text into the node, so the old name can be shown
  // again when the shell refuses the rename.
  const String oldText = node->GetText();
  TTreeView::Edit(Item);
  if (!Item.pszText || !node->GetParent()) return;
  // Our own rename is no change to rebuild for; tracking resumes with the next selection.
  StopTracking();
  TkvShellTreeItemProducer* parent = ProducerOf(node->GetParent());
  const Integer index = node->GetIndex();
  // The worker is paused before the write lock is taken and resumes after it is released, so it is
  // not working on the item while its lists and folder object are replaced.
  parent->GetGatherer()->PauseWorker();
  parent->BeginWrite();
  if (index < parent->ItemCount()) {
    TkvShellItemInfo* item = parent->Item(index);
    LPITEMIDLIST renamed = nullptr;
    if (parent->GetFolderIntf()->SetNameOf(nullptr, item->GetItemIdList(), node->GetText().c_str(),
                                           SHGDN_INFOLDER | SHGDN_FORPARSING, &renamed) == S_OK && renamed) {
      item->ReplaceIdList(parent->GetFolderIntf(), parent->GetFolderIdList(), renamed);
      ILFree(renamed);
    } else {
      node->SetText(oldText);
    }
  }
  parent->EndWrite();
  parent->GetGatherer()->ResumeWorker();
}

// ---- Rebuild -------------------------------------------------------------------------------

void TkvCustomInnerShellTreeView::KeyDown(Word& Key, TShiftState Shift) {
  TTreeView::KeyDown(Key, Shift);
  if (Key == VK_F5) RefreshTree();
}

void TkvCustomInnerShellTreeView::RefreshTree() {
  if (!HandleAllocated()) return;
  FRoot->EnsureResolved();
  // The same shape as a change notice: two lists, the second none.
  LPCITEMIDLIST lists[2] = {FRoot->GetIdList(), nullptr};
  // Sent, not posted, because the array lives on this stack frame. The event value 0 is not an
  // item update, so the handler goes on to a full rebuild.
  SendMessage(GetHandle(), KVSM_TREE_SHELL_NOTIFY, reinterpret_cast<WPARAM>(lists), 0);
}

// Remembers the tree's shape as item lists, because the nodes themselves are about to be deleted.
// The scroll position is kept as a plain index among all nodes.
void TkvCustomInnerShellTreeView::SaveState() {
  TTreeNode* top = GetTopItem();
  FSavedTopIndex = top ? top->GetAbsoluteIndex() : -1;
  auto listOf = [&](TTreeNode* Node) -> LPITEMIDLIST {
    TTreeNode* parent = Node->GetParent();
    if (!parent) return CopyIdList(FRoot->GetIdList());
    TkvShellTreeItemProducer* producer = ProducerOf(parent);
    producer->BeginRead();
    const Integer index = Node->GetIndex();
    LPITEMIDLIST list = index < producer->ItemCount() ? CopyIdList(producer->Item(index)->GetFullIdList()) : nullptr;
    producer->EndRead();
    return list;
  };
  // The nodes are visited from the top down, so a parent is saved before its children.
  // RestoreState relies on this order. A null entry stands for the top node, so it still matches
  // if the root's list is replaced.
  for (TTreeNode* node = GetItems()->GetFirstNode(); node; node = node->GetNext())
    if (node->GetExpanded()) FSavedExpanded.push_back(node->GetParent() ? listOf(node) : nullptr);
  FreeIdList(FSavedSelection);
  FSavedSelection = GetSelected() ? listOf(GetSelected()) : nullptr;
}

void TkvCustomInnerShellTreeView::RestoreState() {
  for (LPITEMIDLIST list : FSavedExpanded) {
    // Opening a node loads its children, which is what lets FindNode reach the deeper folders
    // saved after it. A folder that no longer exists is not found and is skipped.
    if (TTreeNode* node = FindNode(list ? list : FRoot->GetIdList())) node->Expand(false);
    FreeIdList(list);
  }
  FSavedExpanded.clear();
  if (FSavedTopIndex >= 0 && FSavedTopIndex < GetItems()->GetCount())
    SendMessage(GetHandle(), TVM_SELECTITEM, TVGN_FIRSTVISIBLE,
                reinterpret_cast<LPARAM>(GetItems()->GetItem(FSavedTopIndex)->GetItemId()));
  if (FSavedSelection) {
    // A folder that went is replaced by its nearest ancestor that is still there.
    LPITEMIDLIST list = CopyIdList(FSavedSelection);
    // For a saved selection A, B, C with B deleted, the search tries A-B-C, then A-B, and stops at
    // A. It ends at an empty list at the latest.
    while (!FindNode(list) && ItemIdCount(list) > 0) {
      LPITEMIDLIST parent = ParentIdList(list);
      FreeIdList(list);
      list = parent;
    }
    // Posted so that the selection is made after the rebuild has ended, with its flags down and
    // drawing on again. The list now belongs to the message.
    PostMessage(GetHandle(), KVSM_RESELECT, reinterpret_cast<WPARAM>(list), 0);
    FreeIdList(FSavedSelection);
    FSavedSelection = nullptr;
  }
}

void TkvCustomInnerShellTreeView::KVSMTreeShellNotify(TMessage& Message) {
  auto* lists = reinterpret_cast<LPCITEMIDLIST*>(Message.WParam);
  // Notices caused by the tree's own work, or arriving during it, are dropped: acting on them
  // would start a rebuild inside a rebuild.
  if (FRegisteringNotify || FRebuilding || !lists) return;
  // An update of one item matters just when its node is loaded. Skipping the others spares a full
  // rebuild for files the tree does not show.
  if (Message.LParam == SHCNE_UPDATEITEM && !FindNode(lists[0])) return;
  // A drag over the tree holds targets of its nodes: they stay until it has gone.
  if (FDragData) {
    FOnShellChange(this, static_cast<Cardinal>(Message.LParam), lists[0], lists[1]);
    return;
  }
  TTreeNodes* nodes = GetItems();
  nodes->BeginUpdate();
  FRebuilding = true;
  HWND parent = GetParent() && GetParent()->HandleAllocated() ? GetParent()->GetHandle() : nullptr;
  // The parent's drawing is switched off as well, so the tree does not flicker while it is empty.
  // Both ways out switch it on again and repaint all child windows.
  if (parent) SendMessage(parent, WM_SETREDRAW, FALSE, 0);
  try {
    SaveState();
    try {
      ClearNodes();
      LoadNode(nullptr, false);
    } catch (...) {
      // The restore also runs when the reload failed. It brings back what it can and uses up the
      // saved lists, which would otherwise be added to by the next SaveState.
      RestoreState();
      throw;
    }
    RestoreState();
  } catch (...) {
    if (parent) {
      SendMessage(parent, WM_SETREDRAW, TRUE, 0);
      RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
    FRebuilding = false;
    nodes->EndUpdate();
    // The change is reported also when the tree could not be read again.
    FOnShellChange(this, static_cast<Cardinal>(Message.LParam), lists[0], lists[1]);
    throw;
  }
  if (parent) {
    SendMessage(parent, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
  // The flag goes down before the event is raised, so a handler may ask for another refresh and
  // have it carried out.
  FRebuilding = false;
  nodes->EndUpdate();
  FOnShellChange(this, static_cast<Cardinal>(Message.LParam), lists[0], lists[1]);
}

// ---- Drag and drop -------------------------------------------------------------------------

bool TkvCustomInnerShellTreeView::IsLiveProducer(TkvShellTreeItemProducer* Producer) {
  TList* producers = FProducers->LockList();
  const bool live = Producer && producers->IndexOf(Producer) >= 0;
  FProducers->UnlockList();
  return live;
}

void TkvCustomInnerShellTreeView::StartTreeDrag() {
  TTreeNode* node = GetSelected();
  TTreeNode* parentNode = node ? node->GetParent() : nullptr;
  TkvShellTreeItemProducer* parent = ProducerOf(parentNode);
  if (!parent) return;
  LPITEMIDLIST item = nullptr;
  parent->BeginRead();
  TInterfacePtr<IShellFolder> folder(parent->GetFolderIntf());
  const Integer index = node->GetIndex();
  if (index < parent->ItemCount()) item = CopyIdList(parent->Item(index)->GetItemIdList());
  parent->EndRead();
  LPCITEMIDLIST items[] = {item};
  void* raw = nullptr;
  // The lock is not held over the drag: a drop into this tree reads the folders again.
  if (folder && item && folder->GetUIObjectOf(GetHandle(), 1, items, IDataObject::IID, nullptr, &raw) == S_OK && raw) {
    auto data = TInterfacePtr<IDataObject>::Attach(static_cast<IDataObject*>(raw));
    TInterfacePtr<IDropSource> source(new TkvDropSource);
    DWORD effect = DROPEFFECT_NONE;
    // DoDragDrop handles messages until the drop, and a handler may destroy this tree meanwhile.
    // The weak reference is tested before any member is used, and the producer is then looked up
    // before it is read again.
    TWeakRef<TkvCustomInnerShellTreeView> self(this);
    DoDragDrop(data.Get(), source.Get(), FDragDropSettings->GetAllowedEffects(), &effect);
    // A drag may have moved the item away, so its folder is read again. If that fails, the parent
    // node is loaded anew.
    if (self && IsLiveProducer(parent) && !parent->RefreshItems())
      LoadNode(parent->Node, false);
  }
  FreeIdList(item);
}

void TkvCustomInnerShellTreeView::SetDropHighlightNode(TTreeNode* Node) {
  if (FDropHighlightNode) FDropHighlightNode->SetDropTarget(false);
  FDropHighlightNode = Node;
  if (Node) Node->SetDropTarget(true);
}

// Finds the drop target for the node under the mouse. It returns true after looking for a new
// target, and false when the mouse is over no node or still over the node whose target is in use.
bool TkvCustomInnerShellTreeView::DropHover(const TPoint& ScreenPoint) {
  const TPoint p = ScreenToClient(ScreenPoint);
  TTreeNode* node = GetNodeAt(p.X, p.Y);
  if (!node) {
    DropLeave();
    return false;
  }
  if (node == FDropHighlightNode && FDropTarget) return false;
  DropLeave();
  void* raw = nullptr;
  TTreeNode* parentNode = node->GetParent();
  if (!parentNode) {
    // The top node has no item in a parent, so the root folder itself is asked for its drop
    // target.
    TkvShellTreeItemProducer* producer = ProducerOf(node);
    TInterfacePtr<IShellFolder> folder(producer ? producer->GetFolderIntf() : nullptr);
    if (folder) folder->CreateViewObject(GetHandle(), IDropTarget::IID, &raw);
  } else if (TkvShellTreeItemProducer* parent = ProducerOf(parentNode)) {
    LPITEMIDLIST item = nullptr;
    bool container = false;
    parent->BeginRead();
    TInterfacePtr<IShellFolder> folder(parent->GetFolderIntf());
    const Integer index = node->GetIndex();
    if (index < parent->ItemCount()) {
      item = CopyIdList(parent->Item(index)->GetItemIdList());
      container = parent->Item(index)->IsContainer;
    }
    parent->EndRead();
    if (folder && item) {
      void* bound = nullptr;
      // A folder is bound and asked for the target of its own view, so the drop goes into that
      // folder. Any other item, such as a program or a shortcut, is asked through its parent
      // folder.
      if (container) {
        if (folder->BindToObject(item, nullptr, IShellFolder::IID, &bound) == S_OK && bound) {
          auto sub = TInterfacePtr<IShellFolder>::Attach(static_cast<IShellFolder*>(bound));
          sub->CreateViewObject(GetHandle(), IDropTarget::IID, &raw);
        }
      } else {
        LPCITEMIDLIST items[] = {item};
        folder->GetUIObjectOf(GetHandle(), 1, items, IDropTarget::IID, nullptr, &raw);
      }
    }
    FreeIdList(item);
  }
  // The node is highlighted when a target was found, so the highlight shows where a drop can be
  // made.
  if (raw) {
    FDropTarget = TInterfacePtr<IDropTarget>::Attach(static_cast<IDropTarget*>(raw));
    SetDropHighlightNode(node);
  }
  return true;
}

void TkvCustomInnerShellTreeView::Dropped() {
  // Posted so that the drop can finish before the folder is read again. The producer is sent as a
  // bare pointer, which KVSMShellNotify checks against the live ones before using it.
  if (FDropHighlightNode)
    PostMessage(GetHandle(), KVSM_SHELL_NOTIFY, reinterpret_cast<WPARAM>(ProducerOf(FDropHighlightNode)), 0);
}

void TkvCustomInnerShellTreeView::KVSMShellNotify(TMessage& Message) {
  auto* producer = reinterpret_cast<TkvShellTreeItemProducer*>(Message.WParam);
  // A rebuild meanwhile took the node with it.
  if (!IsLiveProducer(producer)) return;
  // The shell is given a moment to finish with the dropped items before the folder is read again.
  Sleep(100);
  // The drop has left its target by now: a folder that cannot be read again reloads the tree.
  if (!producer->RefreshItems()) LoadNode(FDropHighlightNode, false);
}
