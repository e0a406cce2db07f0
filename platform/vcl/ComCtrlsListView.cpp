// TCustomListView: columns, items and owner data over the SysListView32 window class.

#include <algorithm>
#include <cstring>

#include "controls/OwnerDraw.h"
#include "rtl/Lists.h"
#include "rtl/SysUtils.h"
#include "vcl/ComCtrls.h"

namespace {
// Copies Text into a notification's buffer, cut on a character boundary.
void CopyToBuffer(const String& Text, char* Buffer, int Size) {
  // The window may pass LPSTR_TEXTCALLBACK, a sentinel and not an address, where a buffer is
  // expected; writing through it would crash.
  if (!Buffer || Buffer == LPSTR_TEXTCALLBACK || Size <= 0) return;
  // The length limit leaves out the terminating null, hence the minus one: a Size of 80 takes at
  // most 79 bytes of text, and a Size of 1 yields an empty string.
  StrPLCopy(Buffer, Text, static_cast<Cardinal>(Size - 1));
}

// Indexed by a column's TAlignment value, so the order of the entries has to follow that
// enumeration.
constexpr int kColumnFormats[] = {LVCFMT_LEFT, LVCFMT_RIGHT, LVCFMT_CENTER};

// The check box of a row is its state image: 1 unchecked, 2 checked.
constexpr UINT kUnchecked = 1U << 12;
// The state image index sits in bits 12 to 15 of the item state, so unchecked is 0x1000 and
// checked is 0x2000 under LVIS_STATEIMAGEMASK (0xF000).
constexpr UINT kChecked = 2U << 12;

// Translates the CDIS_ flags of a custom draw notice into the set that the drawing handlers
// receive. A flag without a case here is dropped.
TCustomDrawState DrawStateOf(UINT ItemState) {
  TCustomDrawState state;
  if (ItemState & CDIS_SELECTED) state.Include(cdsSelected);
  if (ItemState & CDIS_FOCUS) state.Include(cdsFocused);
  if (ItemState & CDIS_HOT) state.Include(cdsHot);
  if (ItemState & CDIS_CHECKED) state.Include(cdsChecked);
  if (ItemState & CDIS_DISABLED) state.Include(cdsDisabled);
  return state;
}

// Used for both the old and the new state of an owner-data range, so a handler can compare the two
// sets.
TItemStates ItemStatesOf(UINT State) {
  TItemStates states;
  if (State & LVIS_CUT) states.Include(isCut);
  if (State & LVIS_DROPHILITED) states.Include(isDropHilited);
  if (State & LVIS_FOCUSED) states.Include(isFocused);
  if (State & LVIS_SELECTED) states.Include(isSelected);
  return states;
}
}  // namespace

// ---- Icon options -------------------------------------------------------------------------------

void TIconOptions::Assign(TPersistent* Source) {
  // A null source and a source of another type both give null here and go to the inherited Assign.
  auto* source = dynamic_cast<TIconOptions*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  // The fields are copied directly instead of through the setters, so the window's styles are
  // refreshed once at the end and not three times.
  FArrangement = source->FArrangement;
  FAutoArrange = source->FAutoArrange;
  FWrapText = source->FWrapText;
  FListView->UpdateIconStyles();
}

void TIconOptions::SetArrangement(TIconArrangement Value) {
  // The value is stored first because UpdateIconStyles reads it back from these options. Without a
  // window nothing is sent, and CreateParams picks the value up later.
  FArrangement = Value;
  FListView->UpdateIconStyles();
}

void TIconOptions::SetAutoArrange(bool Value) {
  FAutoArrange = Value;
  FListView->UpdateIconStyles();
}

void TIconOptions::SetWrapText(bool Value) {
  FWrapText = Value;
  FListView->UpdateIconStyles();
}

// ---- Columns ------------------------------------------------------------------------------------

TListColumn::TListColumn(TCollection* Collection) : TCollectionItem(Collection) {}

void TListColumn::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TListColumn*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  // Copying the fields and reporting once sends the window one LVM_SETCOLUMN for the whole column;
  // going through the four setters would send four.
  FCaption = source->FCaption;
  FWidth = source->FWidth;
  FAlignment = source->FAlignment;
  FImageIndex = source->FImageIndex;
  Changed(false);
}

void TListColumn::SetImageIndex(Integer Value) {
  FImageIndex = Value;
  Changed(false);
}

// A column without a caption still needs something to be listed under, so the inherited name
// stands in.
String TListColumn::GetDisplayName() { return FCaption.empty() ? inherited::GetDisplayName() : FCaption; }

void TListColumn::SetCaption(const String& Value) {
  FCaption = Value;
  Changed(false);
}

// Reading the width also refreshes FWidth from the window. DestroyWnd depends on this side effect
// to save the widths before the window goes.
Integer TListColumn::GetWidth() {
  // The user may have dragged the divider: the window knows the width now.
  auto* columns = static_cast<TListColumns*>(GetCollection());
  // A column may stand outside a collection, and the view may have no window yet; in both cases
  // the stored width is the answer.
  if (columns && columns->GetOwner()->Window())
    FWidth = static_cast<Integer>(SendMessage(columns->GetOwner()->Window(), LVM_GETCOLUMNWIDTH, GetIndex(), 0));
  return FWidth;
}

void TListColumn::SetWidth(Integer Value) {
  // Must be set before Changed, since UpdateColumn takes the width to send from this field.
  FWidth = Value;
  Changed(false);
}

void TListColumn::SetAlignment(TAlignment Value) {
  FAlignment = Value;
  Changed(false);
}

TListColumns::TListColumns(TCustomListView* AOwner)
    : TOwnedCollection(AOwner, TListColumn::ClassInfo()), FListView(AOwner) {}

// A given item means that one column changed and can be updated in place. Null means the set
// itself changed, by an insertion, a removal or a batch of edits, and the window's columns are
// rebuilt.
void TListColumns::Update(TCollectionItem* Item) {
  if (Item)
    FListView->UpdateColumn(Item->GetIndex());
  else
    FListView->UpdateColumns();
}

// ---- Items --------------------------------------------------------------------------------------

TListItem::TListItem(TListItems* AOwner) : FOwner(AOwner), FSubItems(std::make_unique<TStringList>()) {
  // Edits made directly on the sub-item list reach the window through this event; the item has no
  // other hook on them.
  FSubItems->SetOnChange(MakeEvent<&TListItem::SubItemsChanged>(this));
}

// Unhooked first, so that a change raised while the list is torn down cannot call into an item
// that is being destroyed.
TListItem::~TListItem() { FSubItems->SetOnChange(nullptr); }

void TListItem::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TListItem*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  // Caption and image go through their setters so that an existing row shows them at once. FData
  // is copied as a bare pointer, so both items then refer to the same data. Selection, focus and
  // check are not carried over.
  SetCaption(source->FCaption);
  FData = source->FData;
  SetImageIndex(source->FImageIndex);
  FSubItems->Assign(source->FSubItems.get());
}

TCustomListView* TListItem::GetListView() const { return FOwner->GetOwner(); }

// The shared owner-data item carries its row in FIndex. An ordinary item is looked up by a linear
// search, so its index stays right after insertions, deletions and sorting, at a cost that grows
// with the list. An item outside the list gives -1.
Integer TListItem::GetIndex() const { return FIndex >= 0 ? FIndex : FOwner->IndexOf(this); }

void TListItem::SetCaption(const String& Value) {
  FCaption = Value;
  HWND window = GetListView()->Window();
  Integer index = GetIndex();
  // With no window or no row yet, the stored caption is enough: InsertItemWindow sends it later.
  // In owner-data mode the window asks for texts through LVN_GETDISPINFO, so pushing one would be
  // pointless.
  if (!window || index < 0 || GetListView()->GetOwnerData()) return;
  LVITEM item;
  // LVM_SETITEMTEXT takes the row from WPARAM and from the structure the column and the text.
  // Column 0 is the caption.
  item.iSubItem = 0;
  item.pszText = const_cast<char*>(FCaption.c_str());
  SendMessage(window, LVM_SETITEMTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

void TListItem::SetImageIndex(Integer Value) {
  FImageIndex = Value;
  HWND window = GetListView()->Window();
  Integer index = GetIndex();
  if (!window || index < 0 || GetListView()->GetOwnerData()) return;
  LVITEM item;
  // The mask limits the message to the image, leaving the row's text, state and parameter as they
  // are.
  item.mask = LVIF_IMAGE;
  item.iItem = index;
  item.iImage = Value;
  SendMessage(window, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
}

// Runs on edits of the sub-item list and also from InsertItemWindow, which calls it with a null
// sender to fill a new row. The whole row is rewritten because the event does not tell which
// string changed.
void TListItem::SubItemsChanged(TObject*) {
  HWND window = GetListView()->Window();
  Integer index = GetIndex();
  if (!window || index < 0 || GetListView()->GetOwnerData()) return;
  // Every column beyond the first shows its sub-item, or nothing once the sub-item is gone.
  Integer count = std::max(FSubItems->GetCount(), GetListView()->GetColumns()->GetCount() - 1);
  // With 4 columns and 1 sub-item the count is max(1, 3) = 3: column 1 gets the text, columns 2
  // and 3 are emptied. With more sub-items than columns the surplus texts are sent too.
  for (Integer i = 0; i < count; ++i) {
    // A named local keeps the characters alive until SendMessage returns.
    String text = i < FSubItems->GetCount() ? FSubItems->GetStrings(i) : String();
    LVITEM item;
    item.iSubItem = i + 1;
    item.pszText = const_cast<char*>(text.c_str());
    SendMessage(window, LVM_SETITEMTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  }
}

bool TListItem::GetChecked() {
  HWND window = GetListView()->Window();
  Integer index = GetIndex();
  // FStates is the fallback for an item without a row. Once there is one the window is asked,
  // because the user can click the box without FStates being told.
  UINT state = FStates;
  if (window && index >= 0) state = static_cast<UINT>(SendMessage(window, LVM_GETITEMSTATE, static_cast<WPARAM>(index), LVIS_STATEIMAGEMASK));
  // The whole field is compared, not one bit: a state image of 3 (0x3000) contains the bit of
  // 0x2000 and would otherwise pass as checked.
  return (state & LVIS_STATEIMAGEMASK) == kChecked;
}

void TListItem::SetChecked(bool Value) {
  // The old image index has to be cleared first. Or-ing 0x2000 onto 0x1000 would give 0x3000,
  // which is neither checked nor unchecked.
  FStates = (FStates & ~LVIS_STATEIMAGEMASK) | (Value ? kChecked : kUnchecked);
  HWND window = GetListView()->Window();
  Integer index = GetIndex();
  if (!window || index < 0) return;
  LVITEM item;
  // The mask confines the change to the check image, so selection and focus stay as they are.
  item.stateMask = LVIS_STATEIMAGEMASK;
  item.state = Value ? kChecked : kUnchecked;
  SendMessage(window, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

bool TListItem::GetState(UINT State) {
  HWND window = GetListView()->Window();
  Integer index = GetIndex();
  // Without a row, the state saved in FStates answers, which is what the next window will be
  // given.
  if (!window || index < 0) return (FStates & State) != 0;
  // The window may return bits beyond the ones asked for, so the result is masked again.
  return (SendMessage(window, LVM_GETITEMSTATE, static_cast<WPARAM>(index), State) & State) != 0;
}

void TListItem::SetState(UINT State, bool Value) {
  // Recorded even when there is no window, so that a selection made early is applied by
  // InsertItemWindow when the row is created.
  FStates = Value ? FStates | State : FStates & ~State;
  HWND window = GetListView()->Window();
  Integer index = GetIndex();
  if (!window || index < 0) return;
  LVITEM item;
  item.stateMask = State;
  // Bits named in the mask but absent from the state are cleared by the window; that is how false
  // switches the state off.
  item.state = Value ? State : 0;
  SendMessage(window, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

void TListItem::Delete() {
  Integer index = GetIndex();
  // For an ordinary item this destroys the object itself, so the caller must not touch it
  // afterwards. For the shared owner-data item it merely lowers the count.
  if (index >= 0) FOwner->Delete(index);
}

void TListItem::MakeVisible(bool PartialOK) {
  if (HWND window = GetListView()->Window()) SendMessage(window, LVM_ENSUREVISIBLE, GetIndex(), PartialOK);
}

TRect TListItem::DisplayRect(TDisplayCode Code) {
  // Indexed by TDisplayCode, so the order has to match that enumeration.
  static constexpr int kCodes[] = {LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL, LVIR_SELECTBOUNDS};
  // LVM_GETITEMRECT reads the wanted part from the left field and then overwrites the structure
  // with the rectangle.
  RECT rect{kCodes[Code], 0, 0, 0};
  if (SendMessage(GetListView()->GetHandle(), LVM_GETITEMRECT, static_cast<WPARAM>(GetIndex()),
                  reinterpret_cast<LPARAM>(&rect)) == 0)
    return TRect{};
  return rect;
}

// The extra item never enters FItems. It is the one record lent out for every row in owner-data
// mode.
TListItems::TListItems(TCustomListView* AOwner) : FOwner(AOwner), FTempItem(std::make_unique<TListItem>(this)) {}

TListItems::~TListItems() = default;

Integer TListItems::GetCount() const {
  return FOwner->GetOwnerData() ? FOwnerDataCount : static_cast<Integer>(FItems.size());
}

void TListItems::SetCount(Integer Value) {
  // An ordinary list derives its count from its items, so setting it has no effect.
  if (!FOwner->GetOwnerData()) return;
  FOwnerDataCount = std::max(Value, 0);
  if (HWND window = FOwner->Window()) SendMessage(window, LVM_SETITEMCOUNT, static_cast<WPARAM>(FOwnerDataCount), 0);
}

// Compares addresses, not contents, so two items with equal captions are told apart. The shared
// owner-data item is not found here.
Integer TListItems::IndexOf(const TListItem* Item) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == Item) return static_cast<Integer>(i);
  return -1;
}

TListItem* TListItems::Insert(Integer Index) {
  if (FOwner->GetOwnerData()) throw EListError("An owner-data list view holds no items: set its count");
  // An index equal to the count is allowed and appends.
  if (Index < 0 || Index > GetCount()) ListIndexError(Index);
  TListItemClass itemClass = TListItem::ClassInfo();
  // Asked before the item exists, so that a handler can put another item class in place of the
  // default.
  FOwner->FOnCreateItemClass(FOwner, itemClass);
  // FItems owns the item. It has to be in the list before InsertItemWindow runs, because filling
  // the sub-items looks up the item's own index.
  FItems.insert(FItems.begin() + Index, std::unique_ptr<TListItem>(itemClass.Create(this)));
  TListItem* item = FItems[static_cast<size_t>(Index)].get();
  if (FOwner->Window()) FOwner->InsertItemWindow(item, Index);
  // Raised last, when the item has its place in the list and its row, so a handler can already
  // fill it in.
  FOwner->FOnInsert(FOwner, item);
  return item;
}

void TListItems::Delete(Integer Index) {
  if (Index < 0 || Index >= GetCount()) ListIndexError(Index);
  // There is no stored item to destroy and no deletion event to raise; the rows simply become one
  // fewer.
  if (FOwner->GetOwnerData()) {
    SetCount(GetCount() - 1);
    return;
  }
  // The item is still alive and in place here, so the handler can read it or release what FData
  // points to.
  FOwner->FOnDeletion(FOwner, FItems[static_cast<size_t>(Index)].get());
  // The handler may have changed the list.
  if (Index >= GetCount()) return;
  // The row goes before the item, so notices the window sends while deleting it can still find a
  // live item behind that index.
  if (HWND window = FOwner->Window()) SendMessage(window, LVM_DELETEITEM, static_cast<WPARAM>(Index), 0);
  FItems.erase(FItems.begin() + Index);
}

void TListItems::Clear() {
  if (FOwner->GetOwnerData()) {
    SetCount(0);
    return;
  }
  // Keeps the window from repainting after each deletion.
  BeginUpdate();
  try {
    while (!FItems.empty()) Delete(GetCount() - 1);
  } catch (...) {
    // A deletion handler may throw. Without this the update count would stay raised and the window
    // would remain frozen.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Calls nest, and the first one switches drawing off. ReadData calls Clear inside its own update:
// the count goes 1, 2, back to 1, and drawing stays off until ReadData finishes.
void TListItems::BeginUpdate() {
  if (FUpdateCount++ == 0)
    if (HWND window = FOwner->Window()) SendMessage(window, WM_SETREDRAW, FALSE, 0);
}

void TListItems::EndUpdate() {
  // An unmatched call is ignored instead of driving the count below zero, which would break the
  // pairing of later calls.
  if (FUpdateCount == 0 || --FUpdateCount > 0) return;
  if (HWND window = FOwner->Window()) {
    SendMessage(window, WM_SETREDRAW, TRUE, 0);
    // What changed while redrawing was off has not been painted, so the whole client area is
    // marked for repainting.
    InvalidateRect(window, nullptr, TRUE);
  }
}

// In owner-data mode the result is the shared item, refilled for the row asked for. A pointer kept
// from an earlier call then shows the newer row, so callers must take what they need before asking
// again.
TListItem* TListItems::GetItem(Integer Index) {
  if (Index < 0 || Index >= GetCount()) ListIndexError(Index);
  if (!FOwner->GetOwnerData()) return FItems[static_cast<size_t>(Index)].get();
  TListItem* item = FTempItem.get();
  item->FIndex = -1;  // not a row while it is being cleared
  item->FCaption.clear();
  item->FSubItems->Clear();
  item->FImageIndex = -1;
  item->FData = nullptr;
  // Set before the fetch, so that the code supplying the data can read which row is wanted from
  // the item's index.
  item->FIndex = Index;
  FOwner->OwnerDataFetch(item);
  return item;
}

// ---- List view ----------------------------------------------------------------------------------

TAVREN_MESSAGE_TABLE(TCustomListView, MESSAGE_HANDLER(CN_NOTIFY, CNNotify), MESSAGE_HANDLER(CN_DRAWITEM, CNDrawItem))

TCustomListView::TCustomListView(TComponent* AOwner)
    : TWinControl(AOwner),
      FColumns(std::make_unique<TListColumns>(this)),
      FItems(std::make_unique<TListItems>(this)),
      FCanvas(std::make_unique<TCanvas>()),
      FIconOptions(std::make_unique<TIconOptions>(this)) {
  // The list window tracks a press itself (it waits for the release or a drag before it
  // answers), so the release never reaches the control: capturing here would keep the mouse
  // from every other window until the next release.
  FControlStyle = TControlStyle{csDoubleClicks};
  SetBounds(0, 0, 250, 150);
  SetTabStop(true);
  FParentColor = false;
  SetColor(clWindow);
}

// Destroying the window reads states and widths back into the items and columns, so it has to
// happen while those members still exist.
TCustomListView::~TCustomListView() {
  // Items outlive the window's last notifications.
  if (HandleAllocated()) DestroyHandle();
}

void TCustomListView::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  CreateSubClass(Params, WC_LISTVIEW);
  // Indexed by FViewStyle, so the order has to match TViewStyle.
  static constexpr DWORD kViews[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
  // LVS_SHAREIMAGELISTS leaves the image lists with their components; otherwise the window would
  // destroy them along with itself.
  Params.Style |= LVS_SHAREIMAGELISTS | kViews[FViewStyle];
  // Several window styles say the opposite of the property: headers, column clicks, label editing,
  // multiple selection and label wrapping are negated here, and the matching setters negate them
  // the same way.
  if (!FShowColumnHeaders) Params.Style |= LVS_NOCOLUMNHEADER;
  if (!FColumnClick) Params.Style |= LVS_NOSORTHEADER;
  if (!FReadOnly) Params.Style |= LVS_EDITLABELS;
  if (!FHideSelection) Params.Style |= LVS_SHOWSELALWAYS;
  if (!FMultiSelect) Params.Style |= LVS_SINGLESEL;
  if (FOwnerData) Params.Style |= LVS_OWNERDATA;
  if (FOwnerDraw) Params.Style |= LVS_OWNERDRAWFIXED;
  if (FIconOptions->GetArrangement() == TIconArrangement::iaLeft) Params.Style |= LVS_ALIGNLEFT;
  if (FIconOptions->GetAutoArrange()) Params.Style |= LVS_AUTOARRANGE;
  if (!FIconOptions->GetWrapText()) Params.Style |= LVS_NOLABELWRAP;
  if (FBorderStyle == bsSingle) {
    if (GetCtl3D())
      Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      Params.Style |= WS_BORDER;
  }
}

void TCustomListView::CreateWnd() {
  inherited::CreateWnd();
  // Comes before the image lists because switching on LVS_EX_CHECKBOXES gives the window check
  // images of its own; a state image list sent afterwards replaces them.
  UpdateExtendedStyle();
  if (FSmallImages)
    SendMessage(FHandle, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(FSmallImages->GetHandle()));
  if (FLargeImages)
    SendMessage(FHandle, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(FLargeImages->GetHandle()));
  if (FStateImages)
    SendMessage(FHandle, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(FStateImages->GetHandle()));
  // A value of -1 means no time was chosen, and the window keeps its default.
  if (FHoverTime != -1) SendMessage(FHandle, LVM_SETHOVERTIME, 0, FHoverTime);
  UpdateColumns();
  // Owner data has no items to insert. The row count is enough, and the window asks for the
  // contents when it needs them.
  if (FOwnerData) {
    SendMessage(FHandle, LVM_SETITEMCOUNT, static_cast<WPARAM>(FItems->FOwnerDataCount), 0);
    return;
  }
  // Inserted in list order, so that a row's number equals the item's position in FItems; the state
  // queries and the deletions rely on that match.
  for (size_t i = 0; i < FItems->FItems.size(); ++i) InsertItemWindow(FItems->FItems[i].get(), static_cast<Integer>(i));
}

void TCustomListView::DestroyWnd() {
  // The items keep their selection and focus for the next window.
  if (!FOwnerData) {
    // The check image is saved along with selection and focus. InsertItemWindow writes these
    // states back if another window is made, so a recreated window looks the same.
    for (size_t i = 0; i < FItems->FItems.size(); ++i)
      FItems->FItems[i]->FStates =
          static_cast<UINT>(SendMessage(FHandle, LVM_GETITEMSTATE, i, LVIS_SELECTED | LVIS_FOCUSED | LVIS_STATEIMAGEMASK));
  }
  // Called for its side effect: it stores widths the user dragged in FWidth. It has to run before
  // the inherited call destroys the window.
  for (Integer i = 0; i < FColumns->GetCount(); ++i) FColumns->GetItems(i)->GetWidth();
  inherited::DestroyWnd();
}

void TCustomListView::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // The tests are independent because one list may serve in several roles, and each field that
  // points to it has to be cleared.
  if (AComponent == FSmallImages) SetSmallImages(nullptr);
  if (AComponent == FLargeImages) SetLargeImages(nullptr);
  if (AComponent == FStateImages) SetStateImages(nullptr);
}

void TCustomListView::UpdateColumns() {
  if (!Window()) return;
  // Column 0 is removed until the window reports failure, which happens when none is left: three
  // columns take three successful calls and a fourth that ends the loop.
  while (SendMessage(FHandle, LVM_DELETECOLUMN, 0, 0)) {
  }
  for (Integer i = 0; i < FColumns->GetCount(); ++i) {
    TListColumn* column = FColumns->GetItems(i);
    LVCOLUMN info;
    info.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_IMAGE;
    info.fmt = kColumnFormats[column->FAlignment];
    // FWidth is read directly. GetWidth would ask the window about a column that was just deleted
    // and overwrite the stored value.
    info.cx = column->FWidth;
    info.iImage = column->FImageIndex;
    info.pszText = const_cast<char*>(column->FCaption.c_str());
    SendMessage(FHandle, LVM_INSERTCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info));
  }
}

void TCustomListView::UpdateColumn(Integer Index) {
  if (!Window() || Index < 0 || Index >= FColumns->GetCount()) return;
  TListColumn* column = FColumns->GetItems(Index);
  LVCOLUMN info;
  info.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_IMAGE;
  info.fmt = kColumnFormats[column->FAlignment];
  // GetWidth would return the window's old width here and undo the value that SetWidth has just
  // stored.
  info.cx = column->FWidth;
  info.iImage = column->FImageIndex;
  info.pszText = const_cast<char*>(column->FCaption.c_str());
  SendMessage(FHandle, LVM_SETCOLUMN, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&info));
}

void TCustomListView::InsertItemWindow(TListItem* Item, Integer Index) {
  LVITEM info;
  info.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
  info.iItem = Index;
  info.pszText = const_cast<char*>(Item->FCaption.c_str());
  info.iImage = Item->FImageIndex;
  // The row's parameter holds the item's address, not a copy, so the item must live at least as
  // long as its row.
  info.lParam = reinterpret_cast<LPARAM>(Item);
  info.state = Item->FStates;
  // A row with no state image shows no box, so a fresh item with state 0 becomes 0x1000,
  // unchecked. An item already at 0x2000 keeps its check.
  if (FCheckboxes && !(info.state & LVIS_STATEIMAGEMASK)) info.state |= kUnchecked;
  info.stateMask = LVIS_SELECTED | LVIS_FOCUSED | LVIS_STATEIMAGEMASK;
  SendMessage(FHandle, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&info));
  // The row must exist first, since the sub-item texts are set on it by index.
  Item->SubItemsChanged(nullptr);
}

void TCustomListView::UpdateExtendedStyle() {
  if (!Window()) return;
  // LVS_EX_INFOTIP is on regardless of the properties, so the window asks for tips; CNNotify
  // decides whether there is a handler to supply one.
  DWORD styles = (FGridLines ? LVS_EX_GRIDLINES : 0) | (FRowSelect ? LVS_EX_FULLROWSELECT : 0) |
                 (FCheckboxes ? LVS_EX_CHECKBOXES : 0) | (FHotTrack ? LVS_EX_TRACKSELECT : 0) | LVS_EX_INFOTIP;
  // WPARAM names the styles to change and LPARAM their new values, so extended styles outside
  // these five are left alone.
  SendMessage(FHandle, LVM_SETEXTENDEDLISTVIEWSTYLE,
              LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_TRACKSELECT | LVS_EX_INFOTIP, styles);
}

void TCustomListView::UpdateIconStyles() {
  UpdateStyle(LVS_ALIGNLEFT, FIconOptions->GetArrangement() == TIconArrangement::iaLeft);
  UpdateStyle(LVS_AUTOARRANGE, FIconOptions->GetAutoArrange());
  UpdateStyle(LVS_NOLABELWRAP, !FIconOptions->GetWrapText());
}

// Changes one style bit of a live window without recreating it. With no window there is nothing to
// do, since CreateParams works from the same properties.
void TCustomListView::UpdateStyle(DWORD Flag, bool On) {
  if (!Window()) return;
  DWORD style = static_cast<DWORD>(GetWindowLong(FHandle, GWL_STYLE));
  SetWindowLong(FHandle, GWL_STYLE, static_cast<LONG>(On ? style | Flag : style & ~Flag));
  InvalidateRect(FHandle, nullptr, TRUE);
}

void TCustomListView::SetViewStyle(TViewStyle Value) {
  if (FViewStyle == Value) return;
  FViewStyle = Value;
  // The view is set through the creation styles, so a new window is made. DestroyWnd and CreateWnd
  // carry selection, checks and column widths across.
  RecreateWnd();
}

void TCustomListView::SetGridLines(bool Value) {
  FGridLines = Value;
  UpdateExtendedStyle();
}

void TCustomListView::SetRowSelect(bool Value) {
  FRowSelect = Value;
  UpdateExtendedStyle();
}

void TCustomListView::SetReadOnly(bool Value) {
  FReadOnly = Value;
  UpdateStyle(LVS_EDITLABELS, !Value);
}

void TCustomListView::SetHideSelection(bool Value) {
  FHideSelection = Value;
  UpdateStyle(LVS_SHOWSELALWAYS, !Value);
}

void TCustomListView::SetMultiSelect(bool Value) {
  FMultiSelect = Value;
  UpdateStyle(LVS_SINGLESEL, !Value);
}

void TCustomListView::SetOwnerData(bool Value) {
  if (FOwnerData == Value) return;
  // Must run before the flag changes, because Clear acts by the current mode: it deletes real
  // items with their events, or resets the owner-data count.
  FItems->Clear();
  FOwnerData = Value;
  FItems->FOwnerDataCount = 0;
  RecreateWnd();
}

void TCustomListView::SetShowColumnHeaders(bool Value) {
  FShowColumnHeaders = Value;
  UpdateStyle(LVS_NOCOLUMNHEADER, !Value);
}

void TCustomListView::SetColumnClick(bool Value) {
  FColumnClick = Value;
  UpdateStyle(LVS_NOSORTHEADER, !Value);
}

void TCustomListView::SetBorderStyle(TFormBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  RecreateWnd();
}

void TCustomListView::SetAllocBy(Integer Value) {
  FAllocBy = Value;
  // Room for that many rows at once; owner data sets its count instead.
  if (Window() && !FOwnerData && Value > 0) SendMessage(FHandle, LVM_SETITEMCOUNT, static_cast<WPARAM>(Value), 0);
}

void TCustomListView::SetCheckboxes(bool Value) {
  FCheckboxes = Value;
  UpdateExtendedStyle();
}

void TCustomListView::SetHotTrack(bool Value) {
  FHotTrack = Value;
  UpdateExtendedStyle();
}

Integer TCustomListView::GetHoverTime() {
  // The window is asked so that its default time is reported too, instead of the -1 that stands
  // for it.
  if (Window()) FHoverTime = static_cast<Integer>(SendMessage(FHandle, LVM_GETHOVERTIME, 0, 0));
  return FHoverTime;
}

void TCustomListView::SetHoverTime(Integer Value) {
  FHoverTime = Value;
  if (Window()) SendMessage(FHandle, LVM_SETHOVERTIME, 0, Value);
}

// With several rows selected this is the first of them; with none it is -1.
Integer TCustomListView::GetItemIndex() {
  TListItem* selected = GetSelected();
  return selected ? selected->GetIndex() : -1;
}

void TCustomListView::SetItemIndex(Integer Value) {
  // An index outside the rows, such as the usual -1, means that nothing should be selected.
  if (Value < 0 || Value >= FItems->GetCount()) {
    ClearSelection();
    return;
  }
  FItems->GetItem(Value)->SetSelected(true);
}

void TCustomListView::SetLargeImages(TCustomImageList* Value) {
  // The field and the free notification change first, so the view is already watching the new list
  // when the window starts to use it. A null value takes the list away from the window.
  ReplaceImageList(FLargeImages, Value);
  if (Window())
    SendMessage(FHandle, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(Value ? Value->GetHandle() : nullptr));
}

void TCustomListView::SetStateImages(TCustomImageList* Value) {
  ReplaceImageList(FStateImages, Value);
  if (Window())
    SendMessage(FHandle, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(Value ? Value->GetHandle() : nullptr));
}

void TCustomListView::SetOwnerDraw(bool Value) {
  FOwnerDraw = Value;
  UpdateStyle(LVS_OWNERDRAWFIXED, Value);
}

void TCustomListView::SetSortType(TSortType Value) {
  if (FSortType == Value) return;
  FSortType = Value;
  // Sorts once, at the moment of the change. Switching sorting off leaves the rows in their
  // present order.
  if (Value != stNone) AlphaSort();
}

void TCustomListView::SortItems(const TLVCompareEvent& Compare, Integer Data) {
  auto& items = FItems->FItems;
  // The window's rows follow the new order: selection and checks go with their items.
  if (Window())
    for (size_t i = 0; i < items.size(); ++i)
      items[i]->FStates = static_cast<UINT>(
          SendMessage(FHandle, LVM_GETITEMSTATE, i, LVIS_SELECTED | LVIS_FOCUSED | LVIS_STATEIMAGEMASK));
  // A stable sort keeps items that compare equal in their earlier order. The comparison has to be
  // consistent: if a comes before b, b must not come before a, or the sort's behaviour is
  // undefined.
  std::stable_sort(items.begin(), items.end(), [&](const auto& a, const auto& b) {
    // Zero means equal, so a handler that leaves the result alone does not reorder the pair.
    Integer result = 0;
    if (Compare)
      Compare(this, a.get(), b.get(), Data, result);
    else
      result = AnsiCompareText(a->FCaption, b->FCaption);
    return result < 0;
  });
  // Without a window the new order of FItems suffices, as CreateWnd inserts the rows from it.
  if (!Window()) return;
  FItems->BeginUpdate();
  // Removes the window's rows alone; the TListItem objects stay in FItems and are inserted again
  // below with their saved states.
  SendMessage(FHandle, LVM_DELETEALLITEMS, 0, 0);
  for (size_t i = 0; i < items.size(); ++i) InsertItemWindow(items[i].get(), static_cast<Integer>(i));
  FItems->EndUpdate();
}

bool TCustomListView::AlphaSort() {
  // The rows' order belongs to whoever supplies the data, so there is nothing to sort here.
  if (FOwnerData) return false;
  SortItems(FOnCompare, 0);
  return true;
}

bool TCustomListView::CustomSort(TLVCompareEvent Compare, Integer Data) {
  if (FOwnerData) return false;
  // The given comparison wins, then the event; if both are empty, SortItems compares captions.
  SortItems(Compare ? Compare : FOnCompare, Data);
  return true;
}

void TCustomListView::DeleteSelected() {
  if (FOwnerData) return;
  FItems->BeginUpdate();
  try {
    // Going backwards keeps the rows still to be visited at their indexes: with rows 1 and 3
    // selected, 3 goes first and 1 has not moved. The count is checked again because a deletion
    // handler may have removed more rows.
    for (Integer i = FItems->GetCount() - 1; i >= 0; --i)
      if (i < FItems->GetCount() && FItems->GetItem(i)->GetSelected()) FItems->Delete(i);
  } catch (...) {
    FItems->EndUpdate();
    throw;
  }
  FItems->EndUpdate();
}

bool TCustomListView::CanEdit(TListItem* Item) {
  bool allow = !FReadOnly;
  // A read-only list refuses without asking the handler, so a handler cannot override it.
  if (allow) FOnEditing(this, Item, allow);
  return allow;
}

bool TCustomListView::CanChange(TListItem* Item, TItemChange Change) {
  bool allow = true;
  FOnChanging(this, Item, Change, allow);
  return allow;
}

void TCustomListView::Edit(const LVITEM& Item) {
  TListItem* item = ItemOf(Item.iItem);
  // A null text means the user cancelled the edit.
  if (!Item.pszText || !item) return;
  String text = Item.pszText;
  FOnEdited(this, item, text);
  // The handler may change the text; the item takes what it leaves.
  if (!FOwnerData) item->SetCaption(text);
}

void TCustomListView::ReplaceImageList(TCustomImageList*& Field, TCustomImageList* Value) {
  // The field is replaced before the old list is looked for in the three fields; otherwise it
  // would still be found there and its notification kept. Assigning the same list again leaves it
  // in the field, so the watch stays.
  TCustomImageList* old = Field;
  Field = Value;
  // One list often serves as small and large images: dropping the watch while another field holds
  // it would leave that field pointing at the list once it is freed.
  if (old && old != FSmallImages && old != FLargeImages && old != FStateImages) old->RemoveFreeNotification(this);
  if (Value) Value->FreeNotification(this);
}

void TCustomListView::SetSmallImages(TCustomImageList* Value) {
  ReplaceImageList(FSmallImages, Value);
  if (Window())
    SendMessage(FHandle, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(Value ? Value->GetHandle() : nullptr));
}

// Turns the window's row numbers, including its -1 for none, into an item or null. With owner data
// each successful call refills the shared item, replacing what an earlier call returned.
TListItem* TCustomListView::ItemOf(int Index) {
  if (Index < 0 || Index >= FItems->GetCount()) return nullptr;
  return FItems->GetItem(Index);
}

TListItem* TCustomListView::GetItemAt(Integer X, Integer Y) {
  LVHITTESTINFO info;
  // The point is in client coordinates of the list window.
  info.pt = {X, Y};
  int index = static_cast<int>(SendMessage(GetHandle(), LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
  // A point beside the icon, the label and the state image yields null even if the window names a
  // row.
  if (index < 0 || !(info.flags & LVHT_ONITEM)) return nullptr;
  return ItemOf(index);
}

TListItem* TCustomListView::GetSelected() {
  if (!Window()) {
    for (auto& item : FItems->FItems)
      if (item->FStates & LVIS_SELECTED) return item.get();
    return nullptr;
  }
  // Starting from -1 makes the search include row 0, so the first selected row is found.
  return ItemOf(static_cast<int>(SendMessage(FHandle, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)));
}

void TCustomListView::SetSelected(TListItem* Value) {
  if (Value)
    Value->SetSelected(true);
  else
    ClearSelection();
}

TListItem* TCustomListView::GetItemFocused() {
  if (!Window()) {
    for (auto& item : FItems->FItems)
      if (item->FStates & LVIS_FOCUSED) return item.get();
    return nullptr;
  }
  return ItemOf(static_cast<int>(SendMessage(FHandle, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED)));
}

void TCustomListView::SetItemFocused(TListItem* Value) {
  // Null is ignored; focus moves to another item but is not taken away here.
  if (Value) Value->SetFocused(true);
}

Integer TCustomListView::GetSelCount() {
  if (!Window()) {
    return static_cast<Integer>(std::count_if(FItems->FItems.begin(), FItems->FItems.end(),
                                              [](auto& item) { return (item->FStates & LVIS_SELECTED) != 0; }));
  }
  return static_cast<Integer>(SendMessage(FHandle, LVM_GETSELECTEDCOUNT, 0, 0));
}

void TCustomListView::ClearSelection() {
  // The stored states are cleared along with the window's, so a list without a window also loses
  // its selection.
  for (auto& item : FItems->FItems) item->FStates &= ~LVIS_SELECTED;
  if (!Window()) return;
  LVITEM info;
  info.stateMask = LVIS_SELECTED;
  info.state = 0;
  // A row of -1 addresses all rows in one message.
  SendMessage(FHandle, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&info));
}

TListItem* TCustomListView::GetTopItem() {
  return ItemOf(static_cast<int>(SendMessage(GetHandle(), LVM_GETTOPINDEX, 0, 0)));
}

Integer TCustomListView::GetVisibleRowCount() {
  return static_cast<Integer>(SendMessage(GetHandle(), LVM_GETCOUNTPERPAGE, 0, 0));
}

// DX and DY are pixels, except in the list view, where DX counts columns.
void TCustomListView::Scroll(Integer DX, Integer DY) { SendMessage(GetHandle(), LVM_SCROLL, DX, DY); }

bool TCustomListView::IsEditing() { return Window() && SendMessage(FHandle, LVM_GETEDITCONTROL, 0, 0) != 0; }

// Answers the window's request for a row's text or image, filling in just the parts named in the
// mask.
void TCustomListView::FillDispInfo(NMLVDISPINFO* Info) {
  TListItem* item = ItemOf(Info->item.iItem);
  if (!item) return;
  if (Info->item.mask & LVIF_TEXT) {
    int sub = Info->item.iSubItem;
    // Column 0 is the caption and column n shows sub-item n - 1. With two sub-items, column 3
    // looks for index 2, finds none and shows an empty text.
    FDispText = sub == 0 ? item->FCaption
                         : sub - 1 < item->FSubItems->GetCount() ? item->FSubItems->GetStrings(sub - 1) : String();
    CopyToBuffer(FDispText, Info->item.pszText, Info->item.cchTextMax);
  }
  if ((Info->item.mask & LVIF_IMAGE) && Info->item.iSubItem == 0) {
    // Raised before the image is read, so that the handler can set the item's image index for this
    // very request.
    FOnGetImageIndex(this, item);
    Info->item.iImage = item->FImageIndex;
  }
}

LRESULT TCustomListView::CustomDrawNotify(NMLVCUSTOMDRAW* Draw) {
  const DWORD stage = Draw->nmcd.dwDrawStage;
  // Sub-item handlers count as well: the window offers sub-item stages only to a reply given at
  // the item stage, so the item stage must be requested first.
  const bool wantsItems = FOnCustomDrawItem || FOnAdvancedCustomDrawItem || FOnCustomDrawSubItem ||
                          FOnAdvancedCustomDrawSubItem;
  const bool wantsSubItems = FOnCustomDrawSubItem || FOnAdvancedCustomDrawSubItem;
  // The canvas borrows the window's device context for this one notice and is detached at the end.
  FCanvas->SetHandle(Draw->nmcd.hdc);
  FCanvas->SetFont(GetFont());
  // Font and brush start from the control's own settings for each notice, so one row's colours do
  // not leak into the next.
  FCanvas->GetBrush()->SetColor(GetColor());
  bool defaultDraw = true;
  LRESULT result = CDRF_DODEFAULT;
  const TRect rect = Draw->nmcd.rc;
  if (stage == CDDS_PREPAINT) {
    FOnCustomDraw(this, rect, defaultDraw);
    // The advanced handler is skipped once the plain one has turned default drawing off; the item
    // and sub-item stages follow the same order.
    if (defaultDraw) FOnAdvancedCustomDraw(this, rect, cdPrePaint, defaultDraw);
    result = !defaultDraw ? CDRF_SKIPDEFAULT
                          : (wantsItems ? CDRF_NOTIFYITEMDRAW : 0) | (FOnAdvancedCustomDraw ? CDRF_NOTIFYPOSTPAINT : 0);
  } else if (stage == CDDS_POSTPAINT) {
    FOnAdvancedCustomDraw(this, rect, cdPostPaint, defaultDraw);
  } else {
    // The item number has meaning only in the item stages, so it is looked up here and not
    // earlier.
    TListItem* item = ItemOf(static_cast<int>(Draw->nmcd.dwItemSpec));
    const TCustomDrawState state = DrawStateOf(Draw->nmcd.uItemState);
    if (item && stage == CDDS_ITEMPREPAINT) {
      FOnCustomDrawItem(this, item, state, defaultDraw);
      if (defaultDraw) FOnAdvancedCustomDrawItem(this, item, state, cdPrePaint, defaultDraw);
      result = !defaultDraw ? CDRF_SKIPDEFAULT
                            : CDRF_NEWFONT | (wantsSubItems ? CDRF_NOTIFYSUBITEMDRAW : 0) |
                                  (FOnAdvancedCustomDrawItem ? CDRF_NOTIFYPOSTPAINT : 0);
    } else if (item && stage == CDDS_ITEMPOSTPAINT) {
      FOnAdvancedCustomDrawItem(this, item, state, cdPostPaint, defaultDraw);
    } else if (item && stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
      FOnCustomDrawSubItem(this, item, Draw->iSubItem, state, defaultDraw);
      if (defaultDraw) FOnAdvancedCustomDrawSubItem(this, item, Draw->iSubItem, state, cdPrePaint, defaultDraw);
      result = defaultDraw ? CDRF_NEWFONT : CDRF_SKIPDEFAULT;
    }
    if (result & CDRF_NEWFONT) {
      // Colours the handlers left on the canvas are passed back for the window's own drawing.
      // ColorToRGB is needed because system colours such as clWindow are not plain RGB values.
      Draw->clrText = ColorToRGB(FCanvas->GetFont()->GetColor());
      Draw->clrTextBk = ColorToRGB(FCanvas->GetBrush()->GetColor());
    }
  }
  FCanvas->SetHandle(nullptr);
  return result;
}

void TCustomListView::CNNotify(TMessage& Message) {
  // Each notification structure begins with an NMHDR, so the code is read first and the pointer is
  // then cast to the full type.
  auto* header = reinterpret_cast<NMHDR*>(Message.LParam);
  switch (header->code) {
    case LVN_GETDISPINFO: FillDispInfo(reinterpret_cast<NMLVDISPINFO*>(header)); break;
    case LVN_ITEMCHANGING: {
      auto* change = reinterpret_cast<NMLISTVIEW*>(header);
      bool allow = true;
      if (change->uChanged & LVIF_STATE)
        if (TListItem* item = ItemOf(change->iItem)) FOnChanging(this, item, ctState, allow);
      // A result of 1 forbids the change.
      Message.Result = allow ? 0 : 1;
      break;
    }
    case LVN_ITEMCHANGED: {
      auto* change = reinterpret_cast<NMLISTVIEW*>(header);
      if (!(change->uChanged & LVIF_STATE)) break;
      // A change of every row at once names no item; handlers are given items only.
      TListItem* item = ItemOf(change->iItem);
      if (!item) break;
      FOnChange(this, item, ctState);
      // The exclusive or shows whether the selection bit flipped, so a mere move of the focus
      // raises the change event but not the select event. The item is looked up anew because the
      // first handler may have deleted it.
      if ((change->uOldState ^ change->uNewState) & LVIS_SELECTED)
        FOnSelectItem(this, ItemOf(change->iItem), (change->uNewState & LVIS_SELECTED) != 0);
      break;
    }
    case LVN_COLUMNCLICK: {
      auto* click = reinterpret_cast<NMLISTVIEW*>(header);
      if (click->iSubItem >= 0 && click->iSubItem < FColumns->GetCount())
        FOnColumnClick(this, FColumns->GetItems(click->iSubItem));
      break;
    }
    case LVN_BEGINLABELEDIT: {
      auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
      // A result of 1 stops the edit before the edit box appears.
      Message.Result = CanEdit(ItemOf(info->item.iItem)) ? 0 : 1;
      break;
    }
    case LVN_ENDLABELEDIT: {
      auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
      TListItem* item = ItemOf(info->item.iItem);
      // The text is offered to the changing handler first. An accepted text reaches an ordinary
      // row through SetCaption in Edit, not through this message's result.
      if (info->item.pszText && item && CanChange(item, ctText)) Edit(info->item);
      break;
    }
    case LVN_ODCACHEHINT: {
      auto* hint = reinterpret_cast<NMLVCACHEHINT*>(header);
      FOnDataHint(this, hint->iFrom, hint->iTo);
      break;
    }
    case LVN_ODSTATECHANGED: {
      auto* change = reinterpret_cast<NMLVODSTATECHANGE*>(header);
      FOnDataStateChange(this, change->iFrom, change->iTo, ItemStatesOf(change->uOldState),
                         ItemStatesOf(change->uNewState));
      break;
    }
    case LVN_ODFINDITEM: {
      auto* find = reinterpret_cast<NMLVFINDITEM*>(header);
      // Stays -1, meaning not found, unless the handler sets a row.
      Integer index = -1;
      const String text = find->lvfi.psz ? find->lvfi.psz : "";
      // A search by parameter is tested first because it compares the data value and not the text.
      TItemFind kind = (find->lvfi.flags & LVFI_PARAM) ? ifData
                       : (find->lvfi.flags & LVFI_PARTIAL) ? ifPartialString : ifExactString;
      FOnDataFind(this, kind, text, TPoint(), reinterpret_cast<void*>(find->lvfi.lParam), find->iStart, sdAll,
                  (find->lvfi.flags & LVFI_WRAP) != 0, index);
      Message.Result = index;
      break;
    }
    case LVN_GETINFOTIP: {
      auto* tip = reinterpret_cast<NMLVGETINFOTIP*>(header);
      // Without a handler the buffer is left as the window prepared it.
      if (!FOnInfoTip) break;
      String text;
      FOnInfoTip(this, ItemOf(tip->iItem), text);
      CopyToBuffer(text, tip->pszText, tip->cchTextMax);
      break;
    }
    // The list window handles the mouse itself, so clicks are raised from its notices and not from
    // mouse messages.
    case NM_CLICK: Click(); break;
    case NM_DBLCLK: DblClick(); break;
    case NM_CUSTOMDRAW: Message.Result = CustomDrawNotify(reinterpret_cast<NMLVCUSTOMDRAW*>(header)); break;
  }
}

void TCustomListView::CNDrawItem(TMessage& Message) {
  auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
  TListItem* item = ItemOf(static_cast<int>(draw->itemID));
  // Leaving here keeps the result unset, so the message is not reported as handled.
  if (!item || !FOnDrawItem) return;
  TOwnerDrawState state;
  if (draw->itemState & ODS_SELECTED) state.Include(odSelected);
  if (draw->itemState & ODS_FOCUS) state.Include(odFocused);
  FCanvas->SetHandle(draw->hDC);
  FCanvas->SetFont(GetFont());
  FCanvas->GetBrush()->SetColor(GetColor());
  FOnDrawItem(this, item, draw->rcItem, state);
  FCanvas->SetHandle(nullptr);
  // Tells the sender that the row has been drawn.
  Message.Result = 1;
}
