// The published shell folder tree: container, inner-tree plumbing and the Path property.

#include "toolkit/editors/kvShellTreeView.h"

#include "rtl/ClassRegistry.h"
#include "user/WindowDC.h"
#include "vcl/ControlsMessages.h"

// ---- Inner tree ----------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvInnerShellTreeView)

TAVREN_MESSAGE_TABLE(TkvInnerShellTreeView, MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode),
                     MESSAGE_HANDLER(WM_SETFOCUS, WMSetFocus), MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus),
                     MESSAGE_HANDLER(WM_NCPAINT, WMNCPaint), MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter),
                     MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave))

TkvInnerShellTreeView::TkvInnerShellTreeView(TComponent* AOwner)
    : TkvInnerControlRelay<TkvCustomInnerShellTreeView>(AOwner) {
  // The inner tree draws no border of its own. csDoubleClicks lets a second quick click arrive as
  // a double click instead of another single one. The font follows the parent, which is the
  // container, while the colour does not.
  SetBorderStyle(bsNone);
  FControlStyle.Include(csDoubleClicks);
  SetParentColor(false);
  SetParentFont(true);
}

bool TkvInnerShellTreeView::IsLoading() {
  // The container is the component that is read from a form, so its csLoading state answers for
  // the inner tree. Without a container the tree answers for itself.
  return FContainer ? FContainer->GetComponentState().Contains(csLoading) : TkvCustomInnerShellTreeView::IsLoading();
}

bool TkvInnerShellTreeView::ExecuteAction(TBasicAction* Action) {
  // Actions that reach the focused inner tree go to the container, which tries its own handling
  // first and its data binding second.
  return FContainer ? FContainer->ExecuteAction(Action) : TkvCustomInnerShellTreeView::ExecuteAction(Action);
}

bool TkvInnerShellTreeView::UpdateAction(TBasicAction* Action) {
  return FContainer ? FContainer->UpdateAction(Action) : TkvCustomInnerShellTreeView::UpdateAction(Action);
}

void TkvInnerShellTreeView::WndProc(TMessage& Message) {
  // The container's key handling and its automatic drag come first, and a message that either of
  // them takes never reaches the tree.
  if (FContainer && FContainer->HandleInnerCNKey(Message)) return;
  if (StartContainerAutoDrag(Message)) return;
  // The inherited handling may run event handlers that destroy the tree or detach it, so both the
  // weak reference and FContainer are tested before the bars are touched.
  TWeakRef<TkvInnerShellTreeView> self(this);
  TkvCustomInnerShellTreeView::WndProc(Message);
  if (!self || !FContainer) return;
  // Nodes that arrive from the enumeration or a rebuild change the range too: without them the
  // container's scroll bars would stay as they were before the folders came.
  switch (Message.Msg) {
    case WM_WINDOWPOSCHANGED:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case TVM_ENSUREVISIBLE:
    case CM_WININICHANGE:
    case KVSM_SHELL_NOTIFY:
    case KVSM_ITEMS_ENUMERATED:
    case KVSM_TREE_SHELL_NOTIFY: FContainer->UpdateInnerScrollBars(false); break;
    default: break;
  }
}

void TkvInnerShellTreeView::CreateWnd() {
  TkvCustomInnerShellTreeView::CreateWnd();
  // A new window starts with its own scroll range, so the container's bars are matched to it at
  // once. A tree without a container has no bars to match.
  if (!FContainer) return;
  FContainer->UpdateInnerScrollBars(false);
}

TkvContainer* TkvInnerShellTreeView::RelayTarget() const { return FContainer; }

void TkvInnerShellTreeView::WMNCPaint(TMessage& Message) {
  // The inherited painting runs first, because it would otherwise cover the corner.
  InheritedMessage(Message);
  PaintScrollBarCorner();
}

// ---- Container -----------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TkvCustomShellTreeView)

TAVREN_CLASS_IMPL_PUBLISHED(TkvShellTreeView,
    PROPERTY(Align).Default(alNone),
    PROPERTY(AutoExpand).Default(false),
    PROPERTY(ChangeDelay).Default(0),
    PROPERTY(Constraints),
    PROPERTY(DragDropSettings),
    PROPERTY(HideSelection).Default(true),
    PROPERTY(Indent),
    PROPERTY(Options),
    PROPERTY(ParentColor).Default(false),
    PROPERTY(ParentFont).Default(true),
    PROPERTY(ParentShowHint).Default(true),
    PROPERTY_AS(PopupMenu, GetKvPopupMenu, SetKvPopupMenu),
    PROPERTY(RightClickSelect).Default(false),
    PROPERTY(Root),
    PROPERTY(ShellListView),
    PROPERTY(ShowButtons).Default(true),
    PROPERTY(ShowInfoTips).Default(false),
    PROPERTY(ShowLines).Default(true),
    PROPERTY(ShowRoot).Default(true),
    PROPERTY(StateImages),
    PROPERTY(Style),
    PROPERTY(StyleDisabled),
    PROPERTY(StyleFocused),
    PROPERTY(StyleHot),
    PROPERTY(TabOrder).Default(-1),
    PROPERTY(TabStop).Default(true),
    PROPERTY(TreeHotTrack).Default(false),
    PROPERTY(OnAddFolder),
    PROPERTY(OnChange),
    PROPERTY(OnChanging),
    PROPERTY(OnCollapsed),
    PROPERTY(OnCollapsing),
    PROPERTY(OnDblClick),
    PROPERTY(OnEdited),
    PROPERTY(OnEditing),
    PROPERTY(OnEnter),
    PROPERTY(OnExit),
    PROPERTY(OnExpanded),
    PROPERTY(OnExpanding),
    PROPERTY(OnKeyDown),
    PROPERTY(OnKeyPress),
    PROPERTY(OnKeyUp),
    PROPERTY(OnMouseDown),
    PROPERTY(OnMouseMove),
    PROPERTY(OnMouseUp),
    PROPERTY(OnShellChange),
    // The tree takes no drags of the framework's: its own drag-and-drop settings say what it does.
    UNPUBLISHED(DragCursor),
    UNPUBLISHED(DragKind),
    UNPUBLISHED(DragMode),
    UNPUBLISHED(OnContextPopup),
    UNPUBLISHED(OnDragDrop),
    UNPUBLISHED(OnDragOver),
    UNPUBLISHED(OnEndDock),
    UNPUBLISHED(OnEndDrag),
    UNPUBLISHED(OnMouseEnter),
    UNPUBLISHED(OnMouseLeave),
    UNPUBLISHED(OnStartDock),
    UNPUBLISHED(OnStartDrag))

TkvCustomShellTreeView::TkvCustomShellTreeView(TComponent* AOwner, TClassOf<TkvCustomDataBinding> DataBindingClass)
    : TkvContainer(AOwner), FDataBindingClass(DataBindingClass) {
  // The binding is made from the class passed in, and AfterConstruction replaces it if
  // GetDataBindingClass gives a different answer.
  MakeDataBinding();
  FInnerTree = new TkvInnerShellTreeView(this);
  // The back pointer comes before SetParent and the events, since the inner tree's WndProc,
  // IsLoading and action methods all choose their path by it.
  FInnerTree->FContainer = this;
  FInnerTree->SetAlign(alClient);
  FInnerTree->SetParent(this);
  FInnerTree->SetOnAddFolder(MakeEvent<&TkvCustomShellTreeView::RelayAddFolder>(this));
  FInnerTree->SetOnChange(MakeEvent<&TkvCustomShellTreeView::RelayChange>(this));
  FInnerTree->SetOnChanging(MakeEvent<&TkvCustomShellTreeView::RelayChanging>(this));
  FInnerTree->SetOnCollapsed(MakeEvent<&TkvCustomShellTreeView::RelayCollapsed>(this));
  FInnerTree->SetOnCollapsing(MakeEvent<&TkvCustomShellTreeView::RelayCollapsing>(this));
  FInnerTree->SetOnEdited(MakeEvent<&TkvCustomShellTreeView::RelayEdited>(this));
  FInnerTree->SetOnEditing(MakeEvent<&TkvCustomShellTreeView::RelayEditing>(this));
  FInnerTree->SetOnExpanded(MakeEvent<&TkvCustomShellTreeView::RelayExpanded>(this));
  FInnerTree->SetOnExpanding(MakeEvent<&TkvCustomShellTreeView::RelayExpanding>(this));
  FInnerTree->SetOnRootChanged(MakeEvent<&TkvCustomShellTreeView::RootChanged>(this));
  FInnerTree->SetOnShellChange(MakeEvent<&TkvCustomShellTreeView::RelayShellChange>(this));
  // The inner tree is handed to the base class once its parent and events are in place. The bounds
  // set next keep the current left and top and change just the size.
  SetInnerControl(FInnerTree);
  SetBounds(GetLeft(), GetTop(), 121, 97);
}

void TkvCustomShellTreeView::AfterConstruction() {
  TkvContainer::AfterConstruction();
  // Nothing is rebuilt when the binding already has the right class. Otherwise the old binding is
  // dropped together with its event connections.
  if (GetDataBindingClass() == FDataBinding->ClassType()) return;
  FDataBindingClass = GetDataBindingClass();
  MakeDataBinding();
}

void TkvCustomShellTreeView::MakeDataBinding() {
  // Create runs before reset releases the old binding, so for a moment both exist. The new object
  // starts without events, which is why the three connections are made here and not in the
  // constructor.
  FDataBinding.reset(FDataBindingClass.Create(this));
  FDataBinding->SetOnDataChanged(MakeEvent<&TkvCustomShellTreeView::DataBindingNotified>(this));
  FDataBinding->SetOnStateChanged(MakeEvent<&TkvCustomShellTreeView::DataBindingNotified>(this));
  FDataBinding->SetOnUpdateData(MakeEvent<&TkvCustomShellTreeView::DataBindingNotified>(this));
}

TkvCustomShellTreeView::~TkvCustomShellTreeView() {
  // The pointer is null if Notification saw the tree removed earlier. Clearing FContainer first
  // makes messages that arrive during the deletion take the paths without a container.
  if (FInnerTree) {
    FInnerTree->FContainer = nullptr;
    delete FInnerTree;
  }
}

void TkvCustomShellTreeView::Notification(TComponent* AComponent, TOperation Operation) {
  TkvContainer::Notification(AComponent, Operation);
  // The inner tree may be destroyed before the container is. Clearing the pointer prevents a
  // second deletion, and several methods here test it before they use the tree.
  if (Operation == opRemove && AComponent == FInnerTree) FInnerTree = nullptr;
}

bool TkvCustomShellTreeView::ExecuteAction(TBasicAction* Action) {
  // The binding gets its turn only when the inherited method returns false.
  return TkvContainer::ExecuteAction(Action) || FDataBinding->ExecuteAction(Action);
}

bool TkvCustomShellTreeView::UpdateAction(TBasicAction* Action) {
  return TkvContainer::UpdateAction(Action) || FDataBinding->UpdateAction(Action);
}

TkvCustomShellListView* TkvCustomShellTreeView::GetShellListView() const {
  // The list unlinks itself from the tree when it goes, so the link never outlives it.
  auto* list = FInnerTree ? dynamic_cast<TkvInnerShellListView*>(FInnerTree->GetListView()) : nullptr;
  // The inner tree is linked to an inner list, and callers want the control around it. A linked
  // list of another class fails the cast and is reported as no list.
  return list ? list->GetContainer() : nullptr;
}

void TkvCustomShellTreeView::SetShellListView(TkvCustomShellListView* Value) {
  // The link is made between the two inner controls, not between their containers. A null Value
  // removes it.
  if (FInnerTree) FInnerTree->SetListView(Value ? Value->GetInnerListView() : nullptr);
}

// Runs an event handler and then refreshes the scroll bars, since a changed selection, an edited
// text or an opened or closed node can alter the range. If the handler throws, the refresh still
// takes place before the exception continues. Fire is called before this returns, so the relays
// may capture their arguments by reference.
template <class F>
void TkvCustomShellTreeView::RelayThenUpdate(F&& Fire) {
  try {
    Fire();
  } catch (...) {
    UpdateInnerScrollBars(false);
    throw;
  }
  UpdateInnerScrollBars(false);
}

void TkvCustomShellTreeView::RelayChange(TObject*, TTreeNode* Node) {
  RelayThenUpdate([&] { FOnChange(this, Node); });
}

void TkvCustomShellTreeView::RelayCollapsed(TObject*, TTreeNode* Node) {
  RelayThenUpdate([&] { FOnCollapsed(this, Node); });
}

void TkvCustomShellTreeView::RelayEdited(TObject*, TTreeNode* Node, String& S) {
  // S goes on by reference, so a handler's change to the text gets back to the inner tree.
  RelayThenUpdate([&] { FOnEdited(this, Node, S); });
}

void TkvCustomShellTreeView::RelayExpanded(TObject*, TTreeNode* Node) {
  RelayThenUpdate([&] { FOnExpanded(this, Node); });
}

void TkvCustomShellTreeView::SetIndent(Integer Value) {
  // An unchanged indent needs neither a new layout nor a scroll bar update.
  if (GetIndent() == Value) return;
  FInnerTree->SetIndent(Value);
  UpdateInnerScrollBars(false);
}

// Turns the three display options into filter bits. ForceHidden adds the hidden bit whatever the
// option says: with only folders shown, the result is kvsfFolders, or kvsfFolders | kvsfHidden
// when forced.
Byte TkvCustomShellTreeView::GetEffectiveFilter(bool ForceHidden) {
  TkvShellTreeViewOptions* options = GetOptions();
  return (options->GetShowFolders() ? kvsfFolders : 0) | (options->GetShowNonFolders() ? kvsfNonFolders : 0) |
         (options->GetShowHidden() || ForceHidden ? kvsfHidden : 0);
}

// Returns a list that the caller must free with FreeIdList. A node whose producer has a folder
// list gets a copy of it. Otherwise the list is rebuilt from the node texts, starting at the
// root's list. A null node or the top node stands for the root itself.
LPITEMIDLIST TkvCustomShellTreeView::GetNodeIdList(TTreeNode* Node) {
  auto* producer = Node ? static_cast<TkvShellTreeItemProducer*>(Node->GetData()) : nullptr;
  if (producer && producer->GetFolderIdList()) return CopyIdList(producer->GetFolderIdList());
  TkvShellTreeRoot* root = GetRoot();
  root->EnsureResolved();
  LPITEMIDLIST list = CopyIdList(root->GetIdList());
  if (!Node || !Node->GetParent()) return list;
  std::vector<String> names;
  // Collects the texts from the top down and leaves out the top node, whose place the root's list
  // already holds. For a node B under A under the top node, names becomes A, B.
  for (TTreeNode* n = Node; n->GetParent(); n = n->GetParent()) names.insert(names.begin(), n->GetText());
  TInterfacePtr<IShellFolder> folder = root->GetFolderIntf();
  for (size_t i = 0; i < names.size() && folder; ++i) {
    LPITEMIDLIST child = FindChildByName(folder.Get(), names[i], GetEffectiveFilter(false));
    // A name that is not found ends the walk, and the result is the list of the deepest ancestor
    // that was reached.
    if (!child) break;
    LPITEMIDLIST joined = ConcatIdLists(list, child);
    FreeIdList(list);
    list = joined;
    // The last child needs no binding, as nothing is looked up inside it. If binding fails
    // earlier, folder becomes null and the loop ends with the list built so far.
    if (i + 1 < names.size()) {
      void* bound = nullptr;
      folder = folder->BindToObject(child, nullptr, IShellFolder::IID, &bound) == S_OK && bound
                   ? TInterfacePtr<IShellFolder>::Attach(static_cast<IShellFolder*>(bound))
                   : nullptr;
    }
    FreeIdList(child);
  }
  return list;
}

String TkvCustomShellTreeView::GetPath() {
  // No selection gives an empty path. The list from GetNodeIdList belongs to this method and is
  // freed once the text has been made.
  if (!FInnerTree || !FInnerTree->GetSelected()) return String();
  LPITEMIDLIST list = GetNodeIdList(FInnerTree->GetSelected());
  const String path = IdListToPath(list);
  FreeIdList(list);
  return path;
}

void TkvCustomShellTreeView::SetPath(const String& Value) {
  // A path set before the tree has a window is ignored, not kept for later. Setting the current
  // path again does nothing, so the selection is not sent twice.
  if (!FInnerTree || !FInnerTree->HandleAllocated() || Value == GetPath()) return;
  // Hidden folders are allowed here even when the tree does not show them, so that a typed path to
  // one can be resolved. A path outside the root gives null and leaves the selection alone. An
  // empty path gives the root's own list, so it selects the root when something else is selected.
  LPITEMIDLIST list = ParsePath(Value, GetRoot(), GetEffectiveFilter(true), true);
  if (!list) return;
  try {
    // SendMessage returns after the message has been handled, so the list stays valid throughout
    // and can be freed below. The linked list view is synchronised after the selection, because it
    // follows the selected folder.
    SendMessage(FInnerTree->GetHandle(), KVSM_SELECT_FOLDER, reinterpret_cast<WPARAM>(list), 0);
    FInnerTree->SyncListView();
  } catch (...) {
    FreeIdList(list);
    throw;
  }
  FreeIdList(list);
}

void TkvCustomShellTreeView::ScrollContent(TScrollBarKind Kind, TScrollCode ScrollCode, Integer& Position) {
  if (!GetEnabled() || !FInnerTree->HandleAllocated()) return;
  HWND inner = FInnerTree->GetHandle();
  const int bar = Kind == sbHorizontal ? SB_HORZ : SB_VERT;
  // The scroll message carries a position in 16 bits, so 70000 would arrive as 4464. SetScrollInfo
  // stores the full value in the tree's own bar first, and FALSE keeps that bar from being
  // redrawn.
  if (Kind == sbVertical && ScrollCode == scTrack) {
    SCROLLINFO info;
    info.fMask = SIF_POS;
    info.nPos = Position;
    SetScrollInfo(inner, SB_VERT, &info, FALSE);
  }
  FInnerTree->CallDefault(Kind == sbHorizontal ? WM_HSCROLL : WM_VSCROLL,
                          MAKEWPARAM(static_cast<WORD>(ScrollCode), static_cast<WORD>(Position)),
                          reinterpret_cast<LPARAM>(Kind == sbHorizontal ? GetHScrollBar()->GetHandle()
                                                                        : GetVScrollBar()->GetHandle()));
  // The tree may stop short of the wanted place, so the caller gets the position it really took.
  Position = GetScrollPos(inner, bar);
  UpdateInnerScrollBars(false);
}

void TkvCustomShellTreeView::SetFocus() {
  // The control does not take the focus while a form is being designed.
  if (!IsDesignTime()) TkvContainer::SetFocus();
}

void TkvCustomShellTreeView::DoExit() {
  // During destruction the binding is not asked to commit. If it is asked and refuses, the
  // inherited exit handling does not run.
  if (IsBeingDestroyed() || !FDataBinding->CommitOnExitOf(this)) return;
  TkvContainer::DoExit();
}

void TkvCustomShellTreeView::Loaded() {
  TkvContainer::Loaded();
  // The inner tree is created by the constructor, so the container passes the end of loading on to
  // it, then fits the bars to the finished state.
  FInnerTree->Loaded();
  UpdateInnerScrollBars(false);
}

// Registration lets a form reader find the class by its name, so this has to run before a form
// that holds the control is loaded. kvShellTreeViewEnd takes the same class out again.
void kvShellTreeViewStart() { RegisterClasses({TkvShellTreeView::ClassInfo()}); }

void kvShellTreeViewEnd() { UnRegisterClass(TkvShellTreeView::ClassInfo()); }
