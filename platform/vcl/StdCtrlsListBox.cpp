// TCustomListBox: the LISTBOX window class, its items as strings, selection and owner drawing.

#include <algorithm>

#include "controls/ListBox.h"
#include "controls/OwnerDraw.h"
#include "rtl/Lists.h"
#include "vcl/StdCtrls.h"

// The items of a list box: the window's while it has one, the saved list otherwise.
class TListBoxStrings : public TControlStrings {
  TAVREN_CLASS(TListBoxStrings, TControlStrings)
 public:
  // Keeps a plain back pointer; the list box owns this object through FItems.
  explicit TListBoxStrings(TCustomListBox* ListBox) : FListBox(ListBox) {}

  Integer GetCount() override {
    if (!Window()) return FListBox->FSaveItems->GetCount();
    return static_cast<Integer>(SendMessage(Window(), LB_GETCOUNT, 0, 0));
  }
  String GetStrings(Integer Index) override {
    if (!Window()) return FListBox->FSaveItems->GetStrings(Index);
    LRESULT length = SendMessage(Window(), LB_GETTEXTLEN, static_cast<WPARAM>(Index), 0);
    if (length == LB_ERR) ListIndexError(Index);
    // One extra byte leaves room for the terminator LB_GETTEXT writes. The resize then trims to
    // what was copied: for a length of 5 the buffer is 6 and ends as 5, and an error of -1 is
    // clamped to an empty string.
    String text(static_cast<size_t>(length) + 1, '\0');
    LRESULT copied = SendMessage(Window(), LB_GETTEXT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(std::clamp<LRESULT>(copied, 0, length)));
    return text;
  }
  TObject* GetObjects(Integer Index) override { return FListBox->GetItemData(Index); }
  void SetObjects(Integer Index, TObject* AObject) override { FListBox->SetItemData(Index, AObject); }
  // A LISTBOX has no message that replaces an item's text, so the item is deleted and inserted
  // again. Its object and the item index are read first because the deletion loses both.
  void SetStrings(Integer Index, const String& S) override {
    Integer selected = FListBox->GetItemIndex();
    TObject* object = GetObjects(Index);
    Delete(Index);
    InsertObject(Index, S, object);
    FListBox->SetItemIndex(selected);
  }
  Integer Add(const String& S) override {
    if (!Window()) return FListBox->FSaveItems->Add(S);
    LRESULT index = SendMessage(Window(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(S.c_str()));
    // Both failure codes, LB_ERR (-1) and LB_ERRSPACE (-2), are negative. On success the index is
    // where the item landed, which in a sorted window need not be the end.
    if (index < 0) throw EOutOfResources("Insufficient memory for the list box");
    return static_cast<Integer>(index);
  }
  void Insert(Integer Index, const String& S) override {
    // An index equal to the count is allowed and appends. The check also keeps out -1, which
    // LB_INSERTSTRING would take as a request to append.
    if (Index < 0 || Index > GetCount()) ListIndexError(Index);
    if (!Window()) {
      // A sorted list places the string itself.
      if (FListBox->FSaveItems->GetSorted())
        FListBox->FSaveItems->Add(S);
      else
        FListBox->FSaveItems->Insert(Index, S);
      return;
    }
    if (SendMessage(Window(), LB_INSERTSTRING, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(S.c_str())) < 0)
      throw EOutOfResources("Insufficient memory for the list box");
  }
  void Delete(Integer Index) override {
    if (!Window()) return FListBox->FSaveItems->Delete(Index);
    if (SendMessage(Window(), LB_DELETESTRING, static_cast<WPARAM>(Index), 0) == LB_ERR) ListIndexError(Index);
  }
  // Goes through the list box so that its saved item index is reset along with the items.
  void Clear() override { FListBox->Clear(); }

 protected:
  void SetUpdateState(bool Updating) override {
    if (!Window()) return;
    // Painting is held back while Updating is true; the refresh afterwards shows the changes made
    // in the meantime.
    SendMessage(Window(), WM_SETREDRAW, !Updating, 0);
    if (!Updating) FListBox->Refresh();
  }

 private:
  // A null result is what sends the other methods to FSaveItems.
  HWND Window() const { return FListBox->HandleAllocated() ? FListBox->GetHandle() : nullptr; }
  TCustomListBox* FListBox;
};

TAVREN_CLASS_IMPL(TListBoxStrings)

TAVREN_MESSAGE_TABLE(TCustomListBox,
    MESSAGE_HANDLER(CN_COMMAND, CNCommand),
    MESSAGE_HANDLER(CN_DRAWITEM, CNDrawItem),
    MESSAGE_HANDLER(CN_MEASUREITEM, CNMeasureItem))

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TWinControl(AOwner),
      FItems(std::make_unique<TListBoxStrings>(this)),
      FSaveItems(std::make_unique<TStringList>()),
      FCanvas(std::make_unique<TCanvas>()) {
  FControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  FParentColor = false;
  // The same colour is published as the default for Color, so the two must change together.
  SetColor(clWindow);
}

TCustomListBox::~TCustomListBox() = default;

// The object pointer sits in the window's per-item data while there is a handle and in FSaveItems
// otherwise. DestroyWnd and CreateWnd carry it from one to the other, and neither accessor frees
// the object.
TObject* TCustomListBox::GetItemData(Integer Index) {
  if (!HandleAllocated()) return FSaveItems->GetObjects(Index);
  LRESULT data = SendMessage(GetHandle(), LB_GETITEMDATA, static_cast<WPARAM>(Index), 0);
  if (data == LB_ERR) ListIndexError(Index);
  return reinterpret_cast<TObject*>(data);
}

void TCustomListBox::SetItemData(Integer Index, TObject* Data) {
  if (!HandleAllocated()) return FSaveItems->SetObjects(Index, Data);
  if (SendMessage(GetHandle(), LB_SETITEMDATA, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(Data)) == LB_ERR)
    ListIndexError(Index);
}

void TCustomListBox::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  CreateSubClass(Params, WC_LISTBOX);
  // A virtual list draws its items itself, asking OnData for their text.
  static constexpr DWORD kStyles[] = {0, LBS_OWNERDRAWFIXED, LBS_OWNERDRAWVARIABLE, LBS_OWNERDRAWFIXED,
                                      LBS_OWNERDRAWFIXED};
  // kStyles is indexed by FStyle and must follow the order of TListBoxStyle. LBS_NODATA is valid
  // only with fixed owner drawing and without LBS_HASSTRINGS, so a virtual list gets one flag or
  // the other. LBS_HASSTRINGS makes an owner-drawn window keep the text that GetStrings reads
  // back.
  Params.Style |= WS_VSCROLL | (IsVirtual() ? LBS_NODATA : LBS_HASSTRINGS) | LBS_NOTIFY | kStyles[FStyle];
  if (FSorted) Params.Style |= LBS_SORT;
  if (FMultiSelect) Params.Style |= FExtendedSelect ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
  if (!FIntegralHeight) Params.Style |= LBS_NOINTEGRALHEIGHT;
  if (FBorderStyle == bsSingle) {
    if (GetCtl3D())
      Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      Params.Style |= WS_BORDER;
  }
}

// Puts back what DestroyWnd saved. The items or the virtual count must be in place before the top
// index and the selection, since SetItemIndex turns an index beyond the count into -1.
void TCustomListBox::CreateWnd() {
  inherited::CreateWnd();
  // The fixed height is asked while the window is made, before it can name this control.
  if (FStyle == lbOwnerDrawFixed || IsVirtual()) SendMessage(FHandle, LB_SETITEMHEIGHT, 0, FItemHeight);
  if (IsVirtual()) SendMessage(FHandle, LB_SETCOUNT, static_cast<WPARAM>(FVirtualCount), 0);
  if (FSaveItems->GetCount() > 0) {
    // The window exists by now, so FItems sends each string to it. Moving the saved list aside
    // keeps it as the source of the loop, while FSaveItems becomes an empty but valid list.
    std::unique_ptr<TStringList> saved = std::move(FSaveItems);
    FSaveItems = std::make_unique<TStringList>();
    for (Integer i = 0; i < saved->GetCount(); ++i) FItems->AddObject(saved->GetStrings(i), saved->GetObjects(i));
  }
  if (FScrollWidth > 0) SendMessage(FHandle, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(FScrollWidth), 0);
  SendMessage(FHandle, LB_SETTOPINDEX, static_cast<WPARAM>(FSaveTopIndex), 0);
  if (FSaveItemIndex >= 0) SetItemIndex(FSaveItemIndex);
}

void TCustomListBox::DestroyWnd() {
  if (IsVirtual()) {
    // A virtual list holds no strings, so its count and two positions are all that is kept.
    FVirtualCount = GetCount();
    FSaveItemIndex = GetItemIndex();
    FSaveTopIndex = GetTopIndex();
    inherited::DestroyWnd();
    return;
  }
  // The items outlive the window.
  auto saved = std::make_unique<TStringList>();
  // Items, index and top position are read before the inherited call because they come from the
  // window it destroys.
  for (Integer i = 0; i < FItems->GetCount(); ++i) saved->AddObject(FItems->GetStrings(i), FItems->GetObjects(i));
  FSaveItemIndex = GetItemIndex();
  FSaveTopIndex = GetTopIndex();
  inherited::DestroyWnd();
  // Sorting is turned on after the list is filled, so the items are first added in the window's
  // own order.
  saved->SetSorted(FSorted);
  // The saved list takes over only once the window is gone, when FItems starts reading from
  // FSaveItems.
  FSaveItems = std::move(saved);
}

void TCustomListBox::Clear() {
  if (HandleAllocated())
    SendMessage(FHandle, LB_RESETCONTENT, 0, 0);
  else
    FSaveItems->Clear();
  // Without a window GetItemIndex returns this field and CreateWnd selects by it, so an old index
  // must not survive the items.
  FSaveItemIndex = -1;
}

void TCustomListBox::ClearSelection() {
  if (FMultiSelect) {
    // Each item is cleared by itself in multi-select mode, where SetItemIndex would only move the
    // caret.
    for (Integer i = 0; i < GetCount(); ++i) SetSelected(i, false);
  } else {
    SetItemIndex(-1);
  }
}

void TCustomListBox::SelectAll() {
  if (FMultiSelect)
    for (Integer i = 0; i < GetCount(); ++i) SetSelected(i, true);
}

void TCustomListBox::DeleteSelected() {
  if (FMultiSelect) {
    // Runs from the end because a deletion shifts the items after it. Going upwards with 1 and 2
    // selected, deleting 1 would move 2 into its place and the loop would step past it.
    for (Integer i = GetCount() - 1; i >= 0; --i)
      if (GetSelected(i)) FItems->Delete(i);
  } else if (Integer index = GetItemIndex(); index >= 0) {
    FItems->Delete(index);
  }
}

// Ordinary lists count through FItems, with or without a window. A virtual list asks its window,
// or uses FVirtualCount before there is one.
Integer TCustomListBox::GetCount() {
  if (!IsVirtual()) return FItems->GetCount();
  if (!HandleAllocated()) return FVirtualCount;
  return static_cast<Integer>(SendMessage(FHandle, LB_GETCOUNT, 0, 0));
}

void TCustomListBox::SetCount(Integer Value) {
  if (!IsVirtual()) throw EListError("Setting the count requires a virtual list box style");
  // A negative count becomes 0. The value is kept even without a window, and CreateWnd passes it
  // on.
  FVirtualCount = Value < 0 ? 0 : Value;
  if (HandleAllocated()) SendMessage(FHandle, LB_SETCOUNT, static_cast<WPARAM>(FVirtualCount), 0);
}

Integer TCustomListBox::GetItemIndex() {
  if (!HandleAllocated()) return FSaveItemIndex;
  // In multi-select mode the index is the caret, the item with the focus rectangle, which may
  // itself be unselected.
  if (FMultiSelect) return static_cast<Integer>(SendMessage(FHandle, LB_GETCARETINDEX, 0, 0));
  // LB_GETCURSEL answers LB_ERR, which is -1, when nothing is selected, and that is also this
  // class's value for no selection.
  return static_cast<Integer>(SendMessage(FHandle, LB_GETCURSEL, 0, 0));
}

void TCustomListBox::SetItemIndex(Integer Value) {
  // An index out of range clears the selection instead of raising an error.
  if (Value < -1 || Value >= GetCount()) Value = -1;
  if (!HandleAllocated()) {
    FSaveItemIndex = Value;
    return;
  }
  // Returning here avoids LB_SETCURSEL, which would scroll the item into view even when the
  // selection stays the same.
  if (GetItemIndex() == Value && !FMultiSelect) return;
  if (FMultiSelect)
    SendMessage(FHandle, LB_SETCARETINDEX, static_cast<WPARAM>(Value), 0);
  else
    SendMessage(FHandle, LB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

bool TCustomListBox::GetSelected(Integer Index) {
  // LB_GETSEL gives a positive value for a selected item, 0 for an unselected one and LB_ERR for a
  // bad index.
  LRESULT result = SendMessage(GetHandle(), LB_GETSEL, static_cast<WPARAM>(Index), 0);
  if (result < 0) ListIndexError(Index);
  return result != 0;
}

void TCustomListBox::SetSelected(Integer Index, bool Value) {
  // Needed before LB_SETSEL, where an index of -1 means every item in the list.
  if (Index < 0 || Index >= GetCount()) ListIndexError(Index);
  if (FMultiSelect) {
    // LB_SETSEL takes the state in the first parameter and the index in the second, the reverse of
    // the usual order.
    SendMessage(GetHandle(), LB_SETSEL, Value, Index);
  } else if (Value) {
    SetItemIndex(Index);
  } else if (GetItemIndex() == Index) {
    SetItemIndex(-1);
  }
}

Integer TCustomListBox::GetSelCount() {
  // LB_GETSELCOUNT fails on a single-select list, so the answer comes from the item index.
  if (!FMultiSelect) return GetItemIndex() >= 0 ? 1 : 0;
  return static_cast<Integer>(SendMessage(GetHandle(), LB_GETSELCOUNT, 0, 0));
}

Integer TCustomListBox::GetTopIndex() {
  return HandleAllocated() ? static_cast<Integer>(SendMessage(FHandle, LB_GETTOPINDEX, 0, 0)) : FSaveTopIndex;
}

void TCustomListBox::SetTopIndex(Integer Value) {
  if (HandleAllocated())
    SendMessage(FHandle, LB_SETTOPINDEX, static_cast<WPARAM>(Value), 0);
  else
    FSaveTopIndex = std::max(Value, 0);
}

void TCustomListBox::SetMultiSelect(bool Value) {
  if (FMultiSelect == Value) return;
  FMultiSelect = Value;
  // The selection mode is a window style fixed at creation, so the window is rebuilt with
  // CreateParams reading the new value. DestroyWnd and CreateWnd carry the items across. Other
  // setters that change a creation style work the same way.
  RecreateWnd();
}

void TCustomListBox::SetExtendedSelect(bool Value) {
  if (FExtendedSelect == Value) return;
  FExtendedSelect = Value;
  RecreateWnd();
}

void TCustomListBox::SetSorted(bool Value) {
  if (FSorted == Value) return;
  FSorted = Value;
  // Sorts the list used while there is no window. With a window, DestroyWnd applies FSorted to the
  // list it saves and the new window gets LBS_SORT.
  FSaveItems->SetSorted(Value);
  RecreateWnd();
}

void TCustomListBox::SetStyle(TListBoxStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  RecreateWnd();
}

Integer TCustomListBox::GetItemHeight() {
  // A standard list takes its row height from the window; in the other styles the height is the
  // one set on this control.
  if (HandleAllocated() && FStyle == lbStandard)
    return static_cast<Integer>(SendMessage(FHandle, LB_GETITEMHEIGHT, 0, 0));
  return FItemHeight;
}

void TCustomListBox::SetItemHeight(Integer Value) {
  if (Value <= 0 || FItemHeight == Value) return;
  FItemHeight = Value;
  // The row height is given to the window while it is being built, by CreateWnd or CNMeasureItem,
  // so a new one needs a new window.
  RecreateWnd();
}

void TCustomListBox::SetIntegralHeight(bool Value) {
  if (FIntegralHeight == Value) return;
  FIntegralHeight = Value;
  RecreateWnd();
}

Integer TCustomListBox::GetScrollWidth() {
  // Refreshes the field from the window as a side effect, so CreateWnd can later give the same
  // extent to a new window.
  if (HandleAllocated()) FScrollWidth = static_cast<Integer>(SendMessage(FHandle, LB_GETHORIZONTALEXTENT, 0, 0));
  return FScrollWidth;
}

void TCustomListBox::SetScrollWidth(Integer Value) {
  Value = std::max(Value, 0);
  if (GetScrollWidth() == Value) return;
  FScrollWidth = Value;
  if (HandleAllocated()) SendMessage(FHandle, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(Value), 0);
}

void TCustomListBox::SetBorderStyle(TFormBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  RecreateWnd();
}

// Searches downwards from the first visible item and stops once a row starts below the client
// area. Right and bottom edges are exclusive, so a point on the border of two rows belongs to the
// lower one. With no hit, Existing picks between -1 and the count, which serves as the position
// after the last item.
Integer TCustomListBox::ItemAtPos(const TPoint& Pos, bool Existing) {
  Integer count = GetCount();
  if (HandleAllocated()) {
    for (Integer i = GetTopIndex(); i < count; ++i) {
      TRect r = ItemRect(i);
      if (r.Top > GetClientHeight()) break;
      if (Pos.X >= r.Left && Pos.X < r.Right && Pos.Y >= r.Top && Pos.Y < r.Bottom) return i;
    }
  }
  return Existing ? -1 : count;
}

TRect TCustomListBox::ItemRect(Integer Index) {
  RECT r{0, 0, 0, 0};
  if (Index >= 0 && Index < GetCount() &&
      SendMessage(GetHandle(), LB_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r)) != LB_ERR)
    return r;
  if (Index == GetCount() && HandleAllocated()) {
    // Just after the last item: where the next one would go.
    Integer height = GetItemHeight();
    // With 10 items, 4 as the top index and rows 16 high, index 10 gives (10 - 4) * 16 = 96, so
    // the rectangle runs from 96 to 112.
    Integer top = (Index - GetTopIndex()) * height;
    return TRect{0, top, GetClientWidth(), top + height};
  }
  return TRect{};
}

void TCustomListBox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) {
  if (FOnDrawItem) {
    FOnDrawItem(this, Index, Rect, State);
    return;
  }
  // The brush was set by CNDrawItem, so this paints the highlight for a selected row and the
  // control's own brush otherwise.
  FCanvas->FillRect(Rect);
  if (Index < 0 || Index >= GetCount()) return;
  String text;
  if (IsVirtual())
    FOnData(this, Index, text);
  else
    text = FItems->GetStrings(Index);
  FCanvas->TextOut(Rect.Left + 2, Rect.Top, text);
}

void TCustomListBox::MeasureItem(Integer Index, Integer& Height) { FOnMeasureItem(this, Index, Height); }

void TCustomListBox::CNCommand(TMessage& Message) {
  // The notification code is in the high word of WParam; LBS_NOTIFY in CreateParams makes the
  // window send these two.
  switch (HIWORD(Message.WParam)) {
    case LBN_SELCHANGE: Click(); break;
    case LBN_DBLCLK: DblClick(); break;
  }
}

void TCustomListBox::CNDrawItem(TMessage& Message) {
  auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
  TOwnerDrawState state;
  if (item->itemState & ODS_SELECTED) state.Include(odSelected);
  if (item->itemState & ODS_GRAYED) state.Include(odGrayed);
  if (item->itemState & ODS_DISABLED) state.Include(odDisabled);
  if (item->itemState & ODS_CHECKED) state.Include(odChecked);
  if (item->itemState & ODS_FOCUS) state.Include(odFocused);
  FCanvas->SetHandle(item->hDC);
  FCanvas->SetFont(GetFont());
  FCanvas->SetBrush(GetBrush());
  // Comes after the control's font and brush are set, as those calls would otherwise undo the
  // highlight colours.
  if (state.Contains(odSelected)) {
    FCanvas->GetBrush()->SetColor(clHighlight);
    FCanvas->GetFont()->SetColor(clHighlightText);
  }
  TRect rect = item->rcItem;
  // The item number is unsigned, and an empty list with the focus sends all bits set. The cast
  // turns that into -1, so only the background is painted.
  if (static_cast<int>(item->itemID) >= 0)
    DrawItem(static_cast<Integer>(item->itemID), rect, state);
  else
    FCanvas->FillRect(rect);
  // Drawn last because a focus rectangle inverts the pixels beneath it, and a later fill would
  // wipe it out.
  if (state.Contains(odFocused)) FCanvas->DrawFocusRect(rect);
  // The DC belongs to the sender of the message, so the canvas must not hold it afterwards.
  FCanvas->SetHandle(nullptr);
  Message.Result = TRUE;
}

void TCustomListBox::CNMeasureItem(TMessage& Message) {
  auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
  Integer height = FItemHeight;
  if (FStyle == lbOwnerDrawVariable) MeasureItem(static_cast<Integer>(item->itemID), height);
  // At least 1, because a negative height would become a huge number once cast to unsigned.
  item->itemHeight = static_cast<UINT>(std::max(height, 1));
  Message.Result = TRUE;
}
