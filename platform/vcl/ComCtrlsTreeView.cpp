// TCustomTreeView: the nodes it keeps, shown by a SysTreeView32 window whose items carry them.

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>

#include "rtl/Lists.h"
#include "rtl/SysUtils.h"
#include "user/Timers.h"
#include "vcl/ComCtrls.h"

namespace {
// While the framework itself expands or collapses a node it has asked the events already.
bool gManualNotify = false;

// SetStyleFlag clears these bits before it puts in what TreeStyles returns, so one of them leaves
// the window when its flag changes. Style bits outside the mask are carried over.
constexpr DWORD kTreeStyleMask = TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_EDITLABELS |
                                 TVS_SHOWSELALWAYS | TVS_FULLROWSELECT | TVS_TRACKSELECT;
}  // namespace

// ---- Nodes --------------------------------------------------------------------------------------

namespace {
// An insertion index past every sibling.
constexpr Integer kAtEnd = std::numeric_limits<Integer>::max();
// The state bits a node keeps for a window made later; selection is the tree's.
constexpr UINT kKeptStates = TVIS_EXPANDED | TVIS_STATEIMAGEMASK | TVIS_OVERLAYMASK | TVIS_CUT | TVIS_DROPHILITED;
}  // namespace

TTreeNode::TTreeNode(TTreeNodes* AOwner) : FOwner(AOwner) {}
TTreeNode::~TTreeNode() = default;

TCustomTreeView* TTreeNode::GetTreeView() const { return FOwner->GetOwner(); }

// Null unless the node has an item in a live window, and callers then fall back on the node's own
// fields. HandleAllocated is asked first so that a mere query does not bring a window into being.
HWND TTreeNode::Window() const {
  TCustomTreeView* tree = FOwner->GetOwner();
  return FItemId && tree->HandleAllocated() ? tree->GetHandle() : nullptr;
}

// Root nodes have no parent and live in the node list's FRoots. The answer depends on FParent, so
// that has to be set before a new node looks for its place.
std::vector<TTreeNode*>& TTreeNode::Siblings() const { return FParent ? FParent->FChildren : FOwner->FRoots; }

// Copies what belongs to the node itself; children are not copied, and TTreeNodes::Assign walks
// them.
void TTreeNode::Assign(TPersistent* Source) {
  auto* node = dynamic_cast<TTreeNode*>(Source);
  if (!node) return inherited::Assign(Source);
  SetText(node->GetText());
  SetData(node->GetData());
  SetImageIndex(node->GetImageIndex());
  SetSelectedIndex(node->GetSelectedIndex());
  // State image, overlay, cut and drop highlight come across in one call. The expanded bit is left
  // out because the new node may have no children yet.
  SetState(kKeptStates & ~TVIS_EXPANDED, node->StateBits(kKeptStates & ~TVIS_EXPANDED));
  if (node->FHasChildren) SetHasChildren(true);
}

// Shared last step of the setters: the window's item is updated if there is one, and the tree
// hears of the change either way.
void TTreeNode::SetItem(TVITEM& Item) {
  if (HWND window = Window()) {
    Item.mask |= TVIF_HANDLE;
    Item.hItem = FItemId;
    SendMessage(window, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&Item));
  }
  GetTreeView()->NodeChanged(this);
}

void TTreeNode::UpdateItem(UINT Mask) {
  TVITEM item;
  // The mask decides which of the fields filled in below the window reads, so the rest do no harm.
  item.mask = Mask;
  item.pszText = const_cast<char*>(FText.c_str());
  // The window asks for the images as it draws (TCustomTreeView::GetImageIndex); setting them
  // only makes it draw again.
  item.iImage = I_IMAGECALLBACK;
  item.iSelectedImage = I_IMAGECALLBACK;
  SetItem(item);
}

void TTreeNode::SetText(const String& Value) {
  if (FText == Value) return;
  FText = Value;
  UpdateItem(TVIF_TEXT);
  // Comes last because it may move the node among its siblings, by the text it now has.
  FOwner->Resort(this, true);
}

// The window holds the node's address and not this value, so there is no item to update; the order
// may still depend on it.
void TTreeNode::SetData(void* Value) {
  if (FData == Value) return;
  FData = Value;
  FOwner->Resort(this, false);
}

// An unchanged index draws nothing again: the image handlers set it while the node is drawn.
void TTreeNode::SetImageIndex(Integer Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  UpdateItem(TVIF_IMAGE);
}

void TTreeNode::SetSelectedIndex(Integer Value) {
  if (FSelectedIndex == Value) return;
  FSelectedIndex = Value;
  UpdateItem(TVIF_SELECTEDIMAGE);
}

// Child nodes settle the question. Without them the answer is the item's button flag, or
// FHasChildren while there is no window, so a node can promise children that OnExpanding adds
// later.
bool TTreeNode::GetHasChildren() {
  if (!FChildren.empty()) return true;
  HWND window = Window();
  if (!window) return FHasChildren;
  TVITEM item;
  item.mask = TVIF_CHILDREN | TVIF_HANDLE;
  item.hItem = FItemId;
  SendMessage(window, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
  return item.cChildren > 0;
}

void TTreeNode::SetHasChildren(bool Value) {
  FHasChildren = Value;
  TVITEM item;
  item.mask = TVIF_CHILDREN;
  // Real children keep the button: passing false for a node with two children still sends 1.
  item.cChildren = Value || !FChildren.empty() ? 1 : 0;
  SetItem(item);
}

// The window is the authority while the node has an item there, since the user can expand nodes
// without FState hearing of it. FState answers otherwise.
UINT TTreeNode::StateBits(UINT Mask) {
  HWND window = Window();
  if (!window) return FState & Mask;
  TVITEM item;
  item.mask = TVIF_STATE | TVIF_HANDLE;
  item.hItem = FItemId;
  item.stateMask = Mask;
  SendMessage(window, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
  return item.state & Mask;
}

void TTreeNode::SetState(UINT Mask, UINT Value) {
  // Bits outside Mask keep their value, and FState is written even with a window present.
  FState = (FState & ~Mask) | (Value & Mask);
  TVITEM item;
  item.mask = TVIF_STATE;
  item.stateMask = Mask;
  item.state = Value;
  SetItem(item);
}

// Undoes the shift of SetOverlayIndex: index 2 is kept as 3 in bits 8 to 11, 0x300, and comes back
// as 3 - 1 = 2. Empty bits give -1.
Integer TTreeNode::GetOverlayIndex() { return static_cast<Integer>(StateBits(TVIS_OVERLAYMASK) >> 8) - 1; }

void TTreeNode::SetOverlayIndex(Integer Value) {
  // The state keeps overlay images one based; 0 is none.
  SetState(TVIS_OVERLAYMASK, static_cast<UINT>(Value + 1) << 8 & TVIS_OVERLAYMASK);
}

// The state image sits in bits 12 to 15, where 0 means none and is reported as -1.
Integer TTreeNode::GetStateIndex() {
  const auto index = static_cast<Integer>(StateBits(TVIS_STATEIMAGEMASK) >> 12);
  return index ? index : -1;
}

void TTreeNode::SetStateIndex(Integer Value) {
  // Index 3 becomes 0x3000. Zero and negative values clear the bits, so both read back as -1. Four
  // bits hold indexes up to 15.
  SetState(TVIS_STATEIMAGEMASK, Value > 0 ? static_cast<UINT>(Value) << 12 & TVIS_STATEIMAGEMASK : 0);
}

bool TTreeNode::GetExpanded() { return StateBits(TVIS_EXPANDED) != 0; }

// The order is ask, open, record, tell: CanExpand or CanCollapse may refuse, then the window and
// FState change, and at the end the tree's Expand or Collapse runs. The same steps run without a
// window, where FState alone carries the result.
void TTreeNode::SetExpanded(bool Value) {
  if (GetExpanded() == Value) return;
  TCustomTreeView* tree = GetTreeView();
  if (Value ? !tree->CanExpand(this) : !tree->CanCollapse(this)) return;
  // OnExpanding may have given the node no children after all; then there is nothing to open.
  if (Value && !GetHasChildren()) return;
  if (HWND window = Window()) {
    // While this is set CNNotify passes over the window's expand notices, so the events raised
    // here are not raised twice. The old value is put back, not false, because a handler may
    // expand another node within this call.
    bool saved = std::exchange(gManualNotify, true);
    SendMessage(window, TVM_EXPAND, Value ? TVE_EXPAND : TVE_COLLAPSE, reinterpret_cast<LPARAM>(FItemId));
    gManualNotify = saved;
  }
  FState = Value ? FState | TVIS_EXPANDED : FState & ~TVIS_EXPANDED;
  if (Value)
    tree->Expand(this);
  else
    tree->Collapse(this);
}

// The node opens before its children are visited, so children that OnExpanding adds are expanded
// too. The walk goes on below a node whose expansion was refused.
void TTreeNode::Expand(bool Recurse) {
  SetExpanded(true);
  if (!Recurse) return;
  for (TTreeNode* child = GetFirstChild(); child; child = child->getNextSibling()) child->Expand(true);
}

// Children close first, so when the node is opened again later its branches are found closed.
void TTreeNode::Collapse(bool Recurse) {
  if (Recurse)
    for (TTreeNode* child = GetFirstChild(); child; child = child->getNextSibling()) child->Collapse(true);
  SetExpanded(false);
}

bool TTreeNode::GetSelected() { return GetTreeView()->GetSelected() == this; }

// Passing false for a node that is not selected leaves the selection of another node alone.
void TTreeNode::SetSelected(bool Value) {
  TCustomTreeView* tree = GetTreeView();
  if (Value)
    tree->SetSelected(this);
  else if (GetSelected())
    tree->SetSelected(nullptr);
}

void TTreeNode::Delete() { FOwner->Delete(this); }

void TTreeNode::DeleteChildren() {
  while (!FChildren.empty()) FOwner->Delete(FChildren.back());
}

void TTreeNode::AlphaSort(bool ARecurse) { FOwner->SortChildren(this, ARecurse); }

// Without a window there is nothing to scroll and the call does nothing.
void TTreeNode::MakeVisible() {
  if (HWND window = Window()) SendMessage(window, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(FItemId));
}

// Gives an empty rectangle when there is no window or the item is not visible, for instance inside
// a collapsed parent.
TRect TTreeNode::DisplayRect(bool TextOnly) {
  RECT rect{};
  HWND window = Window();
  if (!window || !TreeView_GetItemRect(window, FItemId, &rect, TextOnly)) return TRect{};
  return rect;
}

// Finds itself by a linear search, so a walk over many siblings costs the square of their number.
TTreeNode* TTreeNode::getNextSibling() {
  std::vector<TTreeNode*>& siblings = Siblings();
  auto at = std::find(siblings.begin(), siblings.end(), this);
  return at == siblings.end() || at + 1 == siblings.end() ? nullptr : *(at + 1);
}

TTreeNode* TTreeNode::getPrevSibling() {
  std::vector<TTreeNode*>& siblings = Siblings();
  auto at = std::find(siblings.begin(), siblings.end(), this);
  return at == siblings.end() || at == siblings.begin() ? nullptr : *(at - 1);
}

// Depth first: the first child, else the next sibling of this node or of its nearest ancestor that
// has one. For A with children B and C, followed by D, the walk is A, B, C, D. Collapsed branches
// are walked as well.
TTreeNode* TTreeNode::GetNext() {
  if (TTreeNode* child = GetFirstChild()) return child;
  for (TTreeNode* node = this; node; node = node->GetParent())
    if (TTreeNode* next = node->getNextSibling()) return next;
  return nullptr;
}

// The node itself does not count, and a null Value gives false.
bool TTreeNode::HasAsParent(TTreeNode* Value) {
  for (TTreeNode* parent = GetParent(); parent; parent = parent->GetParent())
    if (parent == Value) return true;
  return false;
}

TTreeNode* TTreeNode::GetItem(Integer Index) {
  if (Index < 0 || Index >= GetCount()) ListIndexError(Index);
  return FChildren[static_cast<size_t>(Index)];
}

Integer TTreeNode::GetIndex() {
  std::vector<TTreeNode*>& siblings = Siblings();
  return static_cast<Integer>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

Integer TTreeNode::GetLevel() {
  Integer level = 0;
  for (TTreeNode* parent = GetParent(); parent; parent = parent->GetParent()) ++level;
  return level;
}

// Counts steps of GetNext from the first root, so the cost grows with the position. With A holding
// B and C, followed by D, D has index 3.
Integer TTreeNode::GetAbsoluteIndex() {
  Integer index = 0;
  for (TTreeNode* node = FOwner->GetFirstNode(); node && node != this; node = node->GetNext()) ++index;
  return index;
}

// ---- Node list ----------------------------------------------------------------------------------

TTreeNodes::TTreeNodes(TCustomTreeView* AOwner) : FOwner(AOwner) {}

TTreeNodes::~TTreeNodes() {
  // The tree is going: its nodes go without telling it.
  std::function<void(TTreeNode*)> free = [&](TTreeNode* node) {
    // A node's destructor does not free its children, so they go first, while the list of them can
    // still be read.
    for (TTreeNode* child : node->FChildren) free(child);
    delete node;
  };
  for (TTreeNode* node : FRoots) free(node);
}

// Back from a window item to its node, through the address AddItems stored in lParam. No item, no
// window or a failed query gives null.
TTreeNode* TTreeNodes::GetNode(HTREEITEM ItemId) {
  if (!ItemId || !FOwner->HandleAllocated()) return nullptr;
  TVITEM item;
  item.mask = TVIF_PARAM | TVIF_HANDLE;
  item.hItem = ItemId;
  if (!SendMessage(FOwner->GetHandle(), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item))) return nullptr;
  return reinterpret_cast<TTreeNode*>(item.lParam);
}

// Puts a node and its whole branch into the window. The node must already stand among its
// siblings, and its parent and previous sibling must have items, because the place is worked out
// from theirs.
void TTreeNodes::AddItems(TTreeNode* Node) {
  HWND window = FOwner->GetHandle();
  TTreeNode* previous = Node->getPrevSibling();
  TVINSERTSTRUCT insert;
  insert.hParent = Node->FParent ? Node->FParent->FItemId : TVI_ROOT;
  insert.hInsertAfter = previous ? previous->FItemId : TVI_FIRST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_CHILDREN;
  insert.item.pszText = const_cast<char*>(Node->FText.c_str());
  insert.item.iImage = I_IMAGECALLBACK;
  insert.item.iSelectedImage = I_IMAGECALLBACK;
  // GetNode and CNNotify read this address back, so an item must not outlive its node.
  insert.item.lParam = reinterpret_cast<LPARAM>(Node);
  // The kept state goes in with the item, so a rebuilt window shows the same state images and
  // overlays as before.
  insert.item.state = Node->FState & kKeptStates;
  insert.item.stateMask = kKeptStates;
  insert.item.cChildren = Node->FHasChildren || !Node->FChildren.empty() ? 1 : 0;
  auto id = reinterpret_cast<HTREEITEM>(SendMessage(window, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
  if (!id) throw EOutOfResources("Failed to insert a tree node");
  // Stored before the children are added: they name it as their parent item.
  Node->FItemId = id;
  for (TTreeNode* child : Node->FChildren) AddItems(child);
}

// All the adding methods end here. The node goes into its sibling list first and into the window
// second, since AddItems looks up its neighbour in that list. Without a window the node simply
// waits for CreateWnd.
TTreeNode* TTreeNodes::InsertNode(TTreeNode* Parent, Integer Index, const String& S, void* Ptr) {
  auto node = std::make_unique<TTreeNode>(this);
  node->FText = S;
  node->FData = Ptr;
  node->FParent = Parent;
  std::vector<TTreeNode*>& siblings = node->Siblings();
  // The index is held within 0 and the number of siblings, so kAtEnd lands at the end: with 3
  // siblings it becomes 3.
  auto at = siblings.begin() + std::clamp<Integer>(Index, 0, static_cast<Integer>(siblings.size()));
  // Sorting by text overrides the index. The node goes before the first sibling that compares
  // greater, so it lands behind those equal to it: a new "b" among "a", "b", "c" takes position 2.
  if (FOwner->GetSortType() == stText || FOwner->GetSortType() == stBoth)
    at = std::find_if(siblings.begin(), siblings.end(),
                      [&](TTreeNode* sibling) { return FOwner->CompareNodes(sibling, node.get()) > 0; });
  TTreeNode* raw = node.get();
  siblings.insert(at, node.release());
  ++FCount;
  if (!FOwner->HandleAllocated()) return raw;
  try {
    AddItems(raw);
  } catch (...) {
    // The window refused the item, so the node is taken out of the list and freed before the error
    // goes on.
    DeleteNode(raw);
    throw;
  }
  // A parent shows its button from its first child on.
  if (Parent && Parent->FItemId && Parent->GetCount() == 1) Parent->SetHasChildren(true);
  return raw;
}

TTreeNode* TTreeNodes::Add(TTreeNode* Sibling, const String& S) { return AddObject(Sibling, S, nullptr); }

// The sibling only tells the level; the node goes to the end of it. A null sibling means the root
// level.
TTreeNode* TTreeNodes::AddObject(TTreeNode* Sibling, const String& S, void* Ptr) {
  TTreeNode* parent = Sibling ? Sibling->GetParent() : nullptr;
  return InsertNode(parent, kAtEnd, S, Ptr);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* Sibling, const String& S) {
  return InsertNode(Sibling ? Sibling->GetParent() : nullptr, 0, S, nullptr);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* Parent, const String& S) { return AddChildObject(Parent, S, nullptr); }

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* Parent, const String& S, void* Ptr) {
  return InsertNode(Parent, kAtEnd, S, Ptr);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* Parent, const String& S) { return InsertNode(Parent, 0, S, nullptr); }

TTreeNode* TTreeNodes::Insert(TTreeNode* Sibling, const String& S) {
  if (!Sibling) return Add(nullptr, S);
  // The new node takes the sibling's index and pushes it one place back, unless sorting by text
  // decides the place.
  return InsertNode(Sibling->GetParent(), Sibling->GetIndex(), S, nullptr);
}

// Removes a branch from the bottom up, so each node is childless when its own turn comes.
void TTreeNodes::DeleteNode(TTreeNode* Node) {
  while (!Node->FChildren.empty()) DeleteNode(Node->FChildren.back());
  // Told while the node still stands in the tree and in the window.
  FOwner->Delete(Node);
  FOwner->NodeDeleted(Node);
  // The window's item has no children left; its deletion notice is the window's only.
  if (HWND window = Node->Window()) SendMessage(window, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(Node->FItemId));
  // Looked up while the node still exists, since the list is found through its FParent.
  std::vector<TTreeNode*>& siblings = Node->Siblings();
  siblings.erase(std::remove(siblings.begin(), siblings.end(), Node), siblings.end());
  --FCount;
  delete Node;
}

void TTreeNodes::Delete(TTreeNode* Node) {
  if (!Node) return;
  // Read now, because DeleteNode frees the node.
  TTreeNode* parent = Node->FParent;
  DeleteNode(Node);
  if (parent && parent->FChildren.empty() && !parent->FHasChildren) parent->SetHasChildren(false);
}

void TTreeNodes::Clear() {
  if (FRoots.empty()) return;
  BeginUpdate();
  try {
    while (!FRoots.empty()) DeleteNode(FRoots.back());
  } catch (...) {
    // Each BeginUpdate needs its EndUpdate on the error path too, or the window would stay without
    // redraw.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TTreeNodes::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TTreeNodes*>(Source);
  if (!source) return inherited::Assign(Source);
  // Clearing first would destroy the very nodes to be copied.
  if (source == this) return;
  BeginUpdate();
  try {
    Clear();
    std::function<void(TTreeNode*, TTreeNode*)> copy = [&](TTreeNode* from, TTreeNode* parent) {
      TTreeNode* node = InsertNode(parent, kAtEnd, from->GetText(), from->GetData());
      // Text and data were given on insertion, so their setters find no change and return; what
      // this adds is the images and state bits.
      node->Assign(from);
      for (TTreeNode* child : from->FChildren) copy(child, node);
    };
    for (TTreeNode* node : source->FRoots) copy(node, nullptr);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Calls nest: the outermost one turns redraw off, and EndUpdate turns it on again when the count
// is back at 0.
void TTreeNodes::BeginUpdate() {
  if (FUpdateCount++ == 0 && FOwner->HandleAllocated()) SendMessage(FOwner->GetHandle(), WM_SETREDRAW, FALSE, 0);
}

void TTreeNodes::EndUpdate() {
  // A call without a matching BeginUpdate is ignored, so the count cannot drop below 0.
  if (FUpdateCount == 0 || --FUpdateCount > 0 || !FOwner->HandleAllocated()) return;
  SendMessage(FOwner->GetHandle(), WM_SETREDRAW, TRUE, 0);
  FOwner->Invalidate();
}

// Walks from the first node, so a loop over all indexes costs the square of the count. A negative
// index skips the walk and is refused by the check below it.
TTreeNode* TTreeNodes::GetItem(Integer Index) {
  TTreeNode* node = GetFirstNode();
  for (Integer i = 0; node && i < Index; ++i) node = node->GetNext();
  if (!node || Index < 0) ListIndexError(Index);
  return node;
}

void TTreeNodes::AlphaSort(bool ARecurse) { SortChildren(nullptr, ARecurse); }

namespace {
// The window sorts its items by where their nodes stand.
int CompareByPosition(LPARAM A, LPARAM B, LPARAM Positions) {
  auto& position = *reinterpret_cast<std::unordered_map<LPARAM, size_t>*>(Positions);
  return position[A] < position[B] ? -1 : position[A] > position[B] ? 1 : 0;
}
}  // namespace

// Sorts the node list first and then has the window follow the finished order. Both then agree,
// and OnCompare is not asked again by the window's own sort.
void TTreeNodes::SortChildren(TTreeNode* Parent, bool ARecurse) {
  std::vector<TTreeNode*>& children = Parent ? Parent->FChildren : FRoots;
  // Stable, so nodes that compare equal keep the order they had.
  std::stable_sort(children.begin(), children.end(),
                   [this](TTreeNode* a, TTreeNode* b) { return FOwner->CompareNodes(a, b) < 0; });
  if (FOwner->HandleAllocated() && (!Parent || Parent->FItemId)) {
    std::unordered_map<LPARAM, size_t> positions;
    for (size_t i = 0; i < children.size(); ++i) positions[reinterpret_cast<LPARAM>(children[i])] = i;
    TVSORTCB sort;
    sort.hParent = Parent ? Parent->FItemId : TVI_ROOT;
    sort.lpfnCompare = CompareByPosition;
    // The map is local, which is enough because SendMessage returns after the sort is done.
    sort.lParam = reinterpret_cast<LPARAM>(&positions);
    SendMessage(FOwner->GetHandle(), TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort));
  }
  if (ARecurse)
    for (TTreeNode* child : children) SortChildren(child, true);
}

// A new text matters under stText and stBoth, new data under stData and stBoth. Just the node's
// own level is sorted again.
void TTreeNodes::Resort(TTreeNode* Node, bool ATextChanged) {
  TSortType sort = FOwner->GetSortType();
  if (sort == stBoth || sort == (ATextChanged ? stText : stData)) SortChildren(Node->FParent, false);
}

// ---- Tree view ----------------------------------------------------------------------------------

namespace {
// The window timer that holds back OnChange by the change delay.
constexpr UINT_PTR kChangeTimer = 0x7C01;
}  // namespace

TAVREN_MESSAGE_TABLE(TCustomTreeView, MESSAGE_HANDLER(CN_NOTIFY, CNNotify), MESSAGE_HANDLER(WM_TIMER, WMTimer))

TCustomTreeView::TCustomTreeView(TComponent* AOwner)
    : TWinControl(AOwner), FTreeNodes(std::make_unique<TTreeNodes>(this)) {
  // No mouse capture of the framework's: the tree's window takes the mouse itself while it tells
  // a click from a drag, and eats the button's release meanwhile, so a capture set after the
  // press would never be let go.
  FControlStyle = TControlStyle{csDoubleClicks};
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  // The tree keeps its own window colour and does not follow the parent's.
  FParentColor = false;
  SetColor(clWindow);
}

TCustomTreeView::~TCustomTreeView() {
  // The window goes while this class still hears of it; the nodes go with the node list.
  if (HandleAllocated()) DestroyHandle();
}

// Maps the properties to window styles. ReadOnly and HideSelection work the other way round: the
// style is set when the property is false.
DWORD TCustomTreeView::TreeStyles() const {
  DWORD style = 0;
  if (FShowLines) style |= TVS_HASLINES;
  if (FShowButtons) style |= TVS_HASBUTTONS;
  if (FShowRoot) style |= TVS_LINESATROOT;
  if (!FReadOnly) style |= TVS_EDITLABELS;
  if (!FHideSelection) style |= TVS_SHOWSELALWAYS;
  if (FRowSelect) style |= TVS_FULLROWSELECT;
  if (FHotTrack) style |= TVS_TRACKSELECT;
  if (FAutoExpand) style |= TVS_SINGLEEXPAND;
  return style;
}

// Without a window the field alone changes, and CreateParams picks it up through TreeStyles later.
void TCustomTreeView::SetStyleFlag(bool& Field, bool Value) {
  Field = Value;
  if (!HandleAllocated()) return;
  // Restyled in place: a new window would lose the nodes.
  DWORD style = static_cast<DWORD>(GetWindowLong(FHandle, GWL_STYLE));
  SetWindowLong(FHandle, GWL_STYLE, static_cast<LONG>((style & ~kTreeStyleMask) | TreeStyles()));
  Invalidate();
}

void TCustomTreeView::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  CreateSubClass(Params, WC_TREEVIEW);
  Params.Style |= TreeStyles();
  // A single border is drawn sunken with the 3D look and as a plain line without it.
  if (FBorderStyle == bsSingle) {
    if (GetCtl3D())
      Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      Params.Style |= WS_BORDER;
  }
}

void TCustomTreeView::CreateWnd() {
  inherited::CreateWnd();
  if (FImages) SendMessage(FHandle, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(FImages->GetHandle()));
  if (FStateImages)
    SendMessage(FHandle, TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(FStateImages->GetHandle()));
  SendMessage(FHandle, TVM_SETINDENT, static_cast<WPARAM>(FIndent), 0);
  // The window shows the nodes as they were; putting them in reports no change.
  bool filling = std::exchange(FFillingWindow, true);
  try {
    // AddItems brings each root's branch along and gives the nodes the item handles that the
    // selection below needs.
    for (TTreeNode* node : FTreeNodes->FRoots) FTreeNodes->AddItems(node);
    // While a window exists the selection lives there; the field is emptied so that no second copy
    // goes stale.
    if (TTreeNode* selected = std::exchange(FSelectedNode, nullptr))
      SendMessage(FHandle, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(selected->FItemId));
  } catch (...) {
    FFillingWindow = filling;
    throw;
  }
  FFillingWindow = filling;
}

// Everything the window knows is read back while the item handles still work. Only then are the
// handles dropped and the window destroyed.
void TCustomTreeView::DestroyWnd() {
  // A change still waiting for its delay is dropped with the window and not reported.
  if (std::exchange(FChangePending, false)) KillTimer(GetHandle(), kChangeTimer);
  FIndent = GetIndent();
  // The nodes keep what the window knew of them for the next window.
  FSelectedNode = GetSelected();
  for (TTreeNode* node = FTreeNodes->GetFirstNode(); node; node = node->GetNext()) {
    node->FState = node->StateBits(kKeptStates);
    if (node->FChildren.empty()) node->FHasChildren = node->GetHasChildren();
  }
  // A second pass, because StateBits and GetHasChildren above need the handles. Once they are null
  // the nodes answer from their own fields.
  for (TTreeNode* node = FTreeNodes->GetFirstNode(); node; node = node->GetNext()) node->FItemId = nullptr;
  inherited::DestroyWnd();
}

// Matters without a window, when the field holds the selection and would point at a freed node.
void TCustomTreeView::NodeDeleted(TTreeNode* Node) {
  if (FSelectedNode == Node) FSelectedNode = nullptr;
}

void TCustomTreeView::SetSortType(TSortType Value) {
  if (FSortType == Value) return;
  FSortType = Value;
  // Going to stNone leaves the nodes in the order they have.
  if (Value != stNone) AlphaSort(true);
}

// A handler replaces the text comparison altogether, and a result it leaves alone counts as equal.
// Without a handler the texts are compared, whatever the sort type.
Integer TCustomTreeView::CompareNodes(TTreeNode* Node1, TTreeNode* Node2) {
  Integer result = 0;
  if (FOnCompare)
    FOnCompare(this, Node1, Node2, 0, result);
  else
    result = AnsiCompareText(Node1->GetText(), Node2->GetText());
  return result;
}

void TCustomTreeView::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // Two separate checks, since one list may serve in both fields and both must let go of it.
  if (AComponent == FImages) SetImages(nullptr);
  if (AComponent == FStateImages) SetStateImages(nullptr);
}

void TCustomTreeView::ReplaceImageList(TCustomImageList*& Field, TCustomImageList* Value) {
  TCustomImageList* old = Field;
  Field = Value;
  // One list may serve as images and state images: dropping the watch while the other field holds
  // it would leave that field pointing at the list once it is freed.
  if (old && old != FImages && old != FStateImages) old->RemoveFreeNotification(this);
  // Asks the list to tell this control when it is freed, which Notification turns into a null
  // field.
  if (Value) Value->FreeNotification(this);
}

void TCustomTreeView::SetImages(TCustomImageList* Value) {
  ReplaceImageList(FImages, Value);
  if (HandleAllocated())
    SendMessage(FHandle, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(Value ? Value->GetHandle() : nullptr));
}

void TCustomTreeView::SetStateImages(TCustomImageList* Value) {
  ReplaceImageList(FStateImages, Value);
  if (HandleAllocated())
    SendMessage(FHandle, TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(Value ? Value->GetHandle() : nullptr));
}

// The window is asked when there is one, because it may hold a minimum in place of a smaller value
// set.
Integer TCustomTreeView::GetIndent() {
  return HandleAllocated() ? static_cast<Integer>(SendMessage(FHandle, TVM_GETINDENT, 0, 0)) : FIndent;
}

void TCustomTreeView::SetIndent(Integer Value) {
  FIndent = Value;
  if (HandleAllocated()) SendMessage(FHandle, TVM_SETINDENT, static_cast<WPARAM>(Value), 0);
}

void TCustomTreeView::SetBorderStyle(TFormBorderStyle Value) {
  FBorderStyle = Value;
  if (!HandleAllocated()) return;
  // Set on the window as it is: a new window would lose the nodes.
  LONG ex = GetWindowLong(FHandle, GWL_EXSTYLE);
  SetWindowLong(FHandle, GWL_EXSTYLE, Value == bsSingle ? ex | WS_EX_CLIENTEDGE : ex & ~WS_EX_CLIENTEDGE);
  // Windows applies a changed frame style only after SWP_FRAMECHANGED; the other flags keep place,
  // size and order as they are.
  SetWindowPos(FHandle, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

TTreeNode* TCustomTreeView::GetSelected() {
  if (!HandleAllocated()) return FSelectedNode;
  return FTreeNodes->GetNode(reinterpret_cast<HTREEITEM>(SendMessage(FHandle, TVM_GETNEXTITEM, TVGN_CARET, 0)));
}

// Without a window the node is just remembered and no event is raised. With one the window sends
// its notices, so OnChanging can refuse the change.
void TCustomTreeView::SetSelected(TTreeNode* Value) {
  if (!HandleAllocated())
    FSelectedNode = Value;
  else
    SendMessage(FHandle, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Value ? Value->FItemId : nullptr));
}

TTreeNode* TCustomTreeView::GetTopItem() {
  // The scroll position exists in the window alone.
  if (!HandleAllocated()) return nullptr;
  return FTreeNodes->GetNode(
      reinterpret_cast<HTREEITEM>(SendMessage(FHandle, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0)));
}

TTreeNode* TCustomTreeView::GetNodeAt(Integer X, Integer Y) {
  TVHITTESTINFO info;
  info.pt = {X, Y};
  SendMessage(GetHandle(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
  // The whole row counts, with indent, button and the space right of the text; a point below the
  // last item gives null.
  if (!info.hItem || !(info.flags & (TVHT_ONITEM | TVHT_ONITEMBUTTON | TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT)))
    return nullptr;
  return FTreeNodes->GetNode(info.hItem);
}

void TCustomTreeView::FullExpand() {
  // Steps through the root nodes, and each expands its own branch.
  for (TTreeNode* node = FTreeNodes->GetFirstNode(); node; node = node->getNextSibling()) node->Expand(true);
}

void TCustomTreeView::FullCollapse() {
  for (TTreeNode* node = FTreeNodes->GetFirstNode(); node; node = node->getNextSibling()) node->Collapse(true);
}

bool TCustomTreeView::IsEditing() {
  return HandleAllocated() && SendMessage(FHandle, TVM_GETEDITCONTROL, 0, 0) != 0;
}

bool TCustomTreeView::CanExpand(TTreeNode* Node) {
  // Starts as true, so a handler has to act only to refuse.
  bool allow = true;
  FOnExpanding(this, Node, allow);
  return allow;
}

bool TCustomTreeView::CanCollapse(TTreeNode* Node) {
  bool allow = true;
  FOnCollapsing(this, Node, allow);
  return allow;
}

bool TCustomTreeView::CanEdit(TTreeNode* Node) {
  // A read-only tree refuses without asking the handler.
  bool allow = !FReadOnly;
  if (allow) FOnEditing(this, Node, allow);
  return allow;
}

void TCustomTreeView::Edit(const TVITEM& Item) {
  auto* node = reinterpret_cast<TTreeNode*>(Item.lParam);
  // The text is null when the user cancelled the edit, and the node then keeps its old one.
  if (!Item.pszText || !node) return;
  String text = Item.pszText;
  // The handler may change the text before it is stored; SetText then passes it to the window and
  // sorts again if needed.
  FOnEdited(this, node, text);
  node->SetText(text);
}

bool TCustomTreeView::CanChange(TTreeNode* Node) {
  bool allow = true;
  FOnChanging(this, Node, allow);
  return allow;
}

void TCustomTreeView::WMTimer(TMessage& Message) {
  // Other timers of this window go on to the inherited handling.
  if (Message.WParam != kChangeTimer || !FChangePending) return InheritedMessage(Message);
  // Cleared before the event, so a handler that selects another node can start a new wait.
  FChangePending = false;
  KillTimer(GetHandle(), kChangeTimer);
  // Reports the node selected now, which after several quick moves is the last one.
  Change(GetSelected());
}

// Turns the window's notices into the tree's events. Where a notice asks for permission, a result
// of 1 refuses and 0 allows.
void TCustomTreeView::CNNotify(TMessage& Message) {
  auto* header = reinterpret_cast<NMHDR*>(Message.LParam);
  auto* tree = reinterpret_cast<NMTREEVIEW*>(header);
  auto nodeOf = [](const TVITEM& item) { return reinterpret_cast<TTreeNode*>(item.lParam); };
  switch (header->code) {
    case TVN_SELCHANGING:
      if (!FFillingWindow) Message.Result = CanChange(nodeOf(tree->itemNew)) ? 0 : 1;
      break;
    case TVN_SELCHANGED:
      if (FFillingWindow) break;
      // The delay is for a person moving through the tree; a node the program selects is
      // reported at once, so that the program can go on from it.
      if (FChangeDelay > 0 && (tree->action == TVC_BYMOUSE || tree->action == TVC_BYKEYBOARD)) {
        FChangePending = true;
        // Setting the same timer again restarts the wait, so running through five nodes with the
        // arrow keys gives one OnChange after the last.
        SetTimer(GetHandle(), kChangeTimer, static_cast<UINT>(FChangeDelay), nullptr);
      } else {
        // An immediate report replaces a waiting one, which would otherwise raise the event a
        // second time.
        if (std::exchange(FChangePending, false)) KillTimer(GetHandle(), kChangeTimer);
        Change(nodeOf(tree->itemNew));
      }
      break;
    case TVN_ITEMEXPANDING:
      if (gManualNotify) break;
      if (tree->action & TVE_EXPAND)
        Message.Result = CanExpand(nodeOf(tree->itemNew)) ? 0 : 1;
      else if (tree->action & TVE_COLLAPSE)
        Message.Result = CanCollapse(nodeOf(tree->itemNew)) ? 0 : 1;
      break;
    case TVN_ITEMEXPANDED:
      if (gManualNotify) break;
      if (tree->action & TVE_EXPAND)
        Expand(nodeOf(tree->itemNew));
      else if (tree->action & TVE_COLLAPSE)
        Collapse(nodeOf(tree->itemNew));
      break;
    case TVN_BEGINLABELEDIT: {
      auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
      Message.Result = CanEdit(nodeOf(info->item)) ? 0 : 1;
      break;
    }
    case TVN_ENDLABELEDIT: Edit(reinterpret_cast<NMTVDISPINFO*>(header)->item); break;
    case TVN_GETDISPINFO: {
      TVITEM& item = reinterpret_cast<NMTVDISPINFO*>(header)->item;
      // The handlers may delete the node they are asked about: it then answers nothing more.
      TWeakRef<TTreeNode> node(nodeOf(item));
      if (!node) break;
      if (item.mask & TVIF_IMAGE) {
        // The handler may set the node's image index here, so the field is read after the call.
        GetImageIndex(node.Get());
        if (!node) break;
        item.iImage = node->FImageIndex;
      }
      if (item.mask & TVIF_SELECTEDIMAGE) {
        GetSelectedIndex(node.Get());
        if (!node) break;
        item.iSelectedImage = node->FSelectedIndex;
      }
      break;
    }
    // Arrives while WndProc is still inside Dispatch for the press, and WndProc starts the drag
    // afterwards.
    case TVN_BEGINDRAG: FDragged = true; break;
    case NM_CLICK: Click(); break;
    case NM_DBLCLK: DblClick(); break;
  }
}

// A left press takes a path of its own only when dragging is automatic, none is running and the
// form is not being designed.
void TCustomTreeView::WndProc(TMessage& Message) {
  const bool press = Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK;
  if (!press || Dragging() || GetDragMode() != dmAutomatic || GetDragKind() != dkDrag ||
      GetComponentState().Contains(csDesigning))
    return TWinControl::WndProc(Message);
  FControlState.Include(csLButtonDown);
  // Cleared before the press is handled, so an earlier drag notice cannot start one now.
  FDragged = false;
  // Click and selection handlers run inside Dispatch and may free the tree; no member may be
  // touched after that.
  TWeakRef<TCustomTreeView> self(this);
  Dispatch(Message);
  if (!self) return;
  // The control has taken the button's release while it waited to tell a click from a drag.
  FControlState.Exclude(csLButtonDown);
  if (!std::exchange(FDragged, false)) return;
  // Uses the point of the press, since the mouse has moved on by the time a drag is recognised.
  TTreeNode* node = GetNodeAt(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
  if (!node) return;
  // Selected before the drag begins, so handlers of the drag find the dragged node through
  // GetSelected.
  node->SetSelected(true);
  BeginDrag(false);
}
