/*
 * Runs a list box window, and the drop-down list of a combo box, by turning messages into changes
 * to a vector of items. Handle() dispatches them. Insert, Delete, Reset and SetCount change the
 * vector, then bring the caret, anchor, selection and top index back in line with it before
 * updating the bars and repainting. Keys and typing reach the selection through MoveTo, the mouse
 * through its own handlers, and both end in SetSelected. Measuring, comparing, drawing and
 * notifying send messages to the owner, whose code may act on this window meanwhile, so several
 * paths test Dead() or an index again afterwards.
 */
#include "controls/ListBox.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "controls/ListBoxCombo.h"
#include "controls/ListControlWindow.h"
#include "controls/ListScrollBars.h"
#include "controls/OwnerDraw.h"
#include "rtl/SysUtils.h"

namespace {

// In a list with strings the added value becomes text and data is free for the caller; without
// strings the value itself is data. Fixed-height lists fill in height too, though they read
// itemHeight_.
struct ListBoxItem {
  std::string text;
  ULONG_PTR data = 0;
  bool selected = false;
  int height = 0;  // owner-drawn items of variable height
};

class ListBox : public ListControlBase {
 public:
  // The two scroll styles are remembered from creation, so which bars UpdateScrollBars manages
  // does not depend on later changes to the window style.
  ListBox(HWND window, const CREATESTRUCT* create)
      : ListControlBase(window),
        wantVertical_((create->style & WS_VSCROLL) != 0),
        wantHorizontal_((create->style & WS_HSCROLL) != 0) {
    // The list of a combo box is a popup owned by the top-level window: it is told its combo.
    if ((create->style & LBS_COMBOBOX) && create->lpCreateParams) notify_ = static_cast<HWND>(create->lpCreateParams);
  }

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  enum class Mode { Single, Multiple, Extended, None };
  // The order is the precedence: no selection beats extended, and extended beats multiple when
  // both are set. The style is read on each call, so a change takes effect at once.
  Mode SelectionMode() const {
    const DWORD style = Style();
    if (style & LBS_NOSEL) return Mode::None;
    if (style & LBS_EXTENDEDSEL) return Mode::Extended;
    if (style & LBS_MULTIPLESEL) return Mode::Multiple;
    return Mode::Single;
  }
  bool OwnerDraw() const { return (Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
  bool Variable() const { return (Style() & LBS_OWNERDRAWVARIABLE) != 0; }
  // An owner-drawn list has text only when it asks for it with LBS_HASSTRINGS; other lists have it
  // regardless.
  bool HasStrings() const { return !OwnerDraw() || (Style() & LBS_HASSTRINGS) != 0; }
  bool ComboList() const { return (Style() & LBS_COMBOBOX) != 0; }
  int Count() const { return static_cast<int>(items_.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  HWND Owner() const { return Parent(); }

  void Create();
  void MeasureFixed();
  int Measure(int index);
  void DeleteNotify(int index);
  LRESULT Insert(int index, LPARAM value, bool sorted);
  int SortedPosition(LPARAM value);
  LRESULT Delete(int index);
  void Reset();
  LRESULT SetCount(int count);

  int ItemHeight(int index) const { return Variable() && Valid(index) ? items_[index].height : itemHeight_; }
  RECT ItemRect(int index) const;
  int ItemFromPoint(POINT point, bool* outside) const;
  int PageCount() const;
  int MaxTop() const;
  void SetTop(int top);
  void EnsureVisible(int index);
  void UpdateScrollBars();

  int CurrentSelection() const;
  bool SetSelected(int index, bool selected);
  bool SelectOnly(int index);
  bool SelectRange(int first, int last, bool selected);
  void SetCaret(int index);
  void NotifySelChange() {
    if (Style() & LBS_NOTIFY || ComboList()) Command(LBN_SELCHANGE);
  }

  void MoveTo(int target, bool shift, bool control);
  void KeyDown(UINT key);
  void TypeAhead(char c);
  void MouseDown(POINT point, WPARAM keys);
  void MouseTrack(POINT point);
  void MouseUp(POINT point);

  LRESULT FindString(int start, LPARAM value, bool exact) const;
  void Paint(HDC dc, const RECT& clip);
  void DrawItem(HDC dc, int index, const RECT& rect, HBRUSH background);
  void AdjustIntegralHeight(WINDOWPOS* position);

  std::vector<ListBoxItem> items_;
  int itemHeight_ = 13;
  int top_ = 0;
  // The item that keyboard moves start from, or -1. It need not be selected.
  int caret_ = -1;
  // The fixed end of a range extended with Shift, or -1 until a selection sets it.
  int anchor_ = -1;
  int selected_ = -1;  // the last item selected and still selected (the selection, in single mode)
  int horizontalExtent_ = 0;
  // Pixels the text is shifted left by; rows and hit testing do not use it.
  int horizontalOffset_ = 0;
  bool focused_ = false;
  bool tracking_ = false;
  // Set while the bars are being updated: showing or hiding one resizes the client area, and the
  // resulting WM_SIZE calls UpdateScrollBars again.
  bool updatingBars_ = false;
  bool wantVertical_;
  bool wantHorizontal_;
  TypeAheadSearch search_;
};

void ListBox::Create() {
  // The font height comes first because MeasureFixed offers it to the owner as the default, and
  // the resize below rounds to the final item height.
  itemHeight_ = FontHeight();
  if (Style() & LBS_OWNERDRAWFIXED) MeasureFixed();
  RECT r;
  GetWindowRect(window_, &r);
  // Let the integral-height rule size the window now that the item height is known.
  SetWindowPos(window_, nullptr, 0, 0, r.Width(), r.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  UpdateScrollBars();
}

void ListBox::MeasureFixed() {
  MEASUREITEMSTRUCT measure;
  measure.CtlType = ODT_LISTBOX;
  measure.CtlID = static_cast<UINT>(Id());
  measure.itemID = 0;
  measure.itemHeight = static_cast<UINT>(itemHeight_);
  if (Owner()) SendMessage(Owner(), WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
  // An owner that does not answer leaves the offered height in place. The lower limit of 1 matters
  // because the height is a divisor in AdjustIntegralHeight.
  itemHeight_ = std::clamp(static_cast<int>(measure.itemHeight), 1, 255);
}

// Asks the owner for the height of one item of a variable-height list. Insert calls it once the
// item is in the vector, so index already names the new item while the owner handles the message.
int ListBox::Measure(int index) {
  MEASUREITEMSTRUCT measure;
  measure.CtlType = ODT_LISTBOX;
  measure.CtlID = static_cast<UINT>(Id());
  measure.itemID = static_cast<UINT>(index);
  measure.itemHeight = static_cast<UINT>(itemHeight_);
  measure.itemData = HasStrings() ? reinterpret_cast<ULONG_PTR>(items_[index].text.c_str()) : items_[index].data;
  if (Owner()) SendMessage(Owner(), WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
  return std::clamp(static_cast<int>(measure.itemHeight), 1, 255);
}

void ListBox::DeleteNotify(int index) {
  // Owners of owner-drawn lists hear of each deletion; in other lists just items with data
  // attached are reported, as there is nothing else to release.
  if (!OwnerDraw() && items_[index].data == 0) return;
  DELETEITEMSTRUCT del;
  del.CtlType = ODT_LISTBOX;
  del.CtlID = static_cast<UINT>(Id());
  del.itemID = static_cast<UINT>(index);
  del.hwndItem = window_;
  del.itemData = items_[index].data;
  if (Owner()) SendMessage(Owner(), WM_DELETEITEM, del.CtlID, reinterpret_cast<LPARAM>(&del));
}

int ListBox::SortedPosition(LPARAM value) {
  if (HasStrings()) {
    const std::string text = value ? reinterpret_cast<const char*>(value) : "";
    // A binary search that relies on the items being in AnsiCompareText order. upper_bound puts a
    // new item after its equals: adding b to a, b, c gives position 2.
    auto at = std::upper_bound(items_.begin(), items_.end(), text, [](const std::string& t, const ListBoxItem& item) {
      return AnsiCompareText(t, item.text) < 0;
    });
    return static_cast<int>(at - items_.begin());
  }
  // Items without strings are ordered by the parent.
  int position = Count();
  for (int i = 0; i < Count(); ++i) {
    COMPAREITEMSTRUCT compare;
    compare.CtlType = ODT_LISTBOX;
    compare.CtlID = static_cast<UINT>(Id());
    compare.hwndItem = window_;
    // -1 marks the new item, which has no index yet; the owner goes by its data.
    compare.itemID1 = static_cast<UINT>(-1);
    compare.itemData1 = static_cast<ULONG_PTR>(value);
    compare.itemID2 = static_cast<UINT>(i);
    compare.itemData2 = items_[i].data;
    // A negative answer says that the new item comes before item i, and the first such item ends
    // the search. Without an owner, or with no such answer, the item goes to the end.
    if (Owner() && SendMessage(Owner(), WM_COMPAREITEM, compare.CtlID, reinterpret_cast<LPARAM>(&compare)) < 0) {
      position = i;
      break;
    }
  }
  return position;
}

// LB_ADDSTRING passes sorted as true with index -1, so the item is placed by SortedPosition under
// LBS_SORT and at the end otherwise. LB_INSERTSTRING ignores the sort style; for it -1 means the
// end and other indexes out of range are refused. Lists with LBS_NODATA take no items, just a
// count from SetCount.
LRESULT ListBox::Insert(int index, LPARAM value, bool sorted) {
  if (Style() & LBS_NODATA) return LB_ERR;
  if (sorted && (Style() & LBS_SORT)) index = SortedPosition(value);
  if (index < 0 || index > Count()) {
    if (index != -1 && !sorted) return LB_ERR;
    index = Count();
  }
  ListBoxItem item;
  if (HasStrings()) item.text = value ? reinterpret_cast<const char*>(value) : "";
  else item.data = static_cast<ULONG_PTR>(value);
  items_.insert(items_.begin() + index, std::move(item));
  items_[index].height = itemHeight_;
  if (Variable()) items_[index].height = Measure(index);
  // Indexes at or behind the new item move with the item they name: with the caret on 3, inserting
  // at 3 moves it to 4. An index of -1 stays.
  if (caret_ >= index) ++caret_;
  if (anchor_ >= index) ++anchor_;
  if (selected_ >= index) ++selected_;
  // Greater than, not greater or equal: an item inserted exactly at the top becomes the first
  // visible row.
  if (top_ > index) ++top_;
  UpdateScrollBars();
  Invalidate();
  return index;
}

LRESULT ListBox::Delete(int index) {
  if (!Valid(index)) return LB_ERR;
  DeleteNotify(index);
  // The notification ran the owner's code, which may have destroyed the window or removed items,
  // so the index is checked again before the erase.
  if (Dead() || !Valid(index)) return LB_ERR;
  items_.erase(items_.begin() + index);
  if (selected_ == index) selected_ = -1;
  else if (selected_ > index) --selected_;
  // Count() is already the lower number here. With 5 items, deleting item 4 moves a caret on 4 to
  // 3; deleting item 2 leaves a caret on 2, now on the item that took its place. When the last
  // remaining item goes, 0 becomes -1.
  auto shift = [&](int& i) {
    if (i > index || i >= Count()) --i;
  };
  shift(caret_);
  shift(anchor_);
  if (top_ > index) --top_;
  top_ = std::clamp(top_, 0, MaxTop());
  UpdateScrollBars();
  Invalidate();
  return Count();
}

void ListBox::Reset() {
  // The owner is told about each item while its data is still in place, so clearing must wait. The
  // loop stops if the window dies on the way.
  for (int i = 0; i < Count() && !Dead(); ++i) DeleteNotify(i);
  items_.clear();
  top_ = 0;
  caret_ = anchor_ = selected_ = -1;
  horizontalOffset_ = 0;
  UpdateScrollBars();
  Invalidate();
}

LRESULT ListBox::SetCount(int count) {
  // Setting a bare count is for LBS_NODATA lists, whose contents the owner keeps.
  if (!(Style() & LBS_NODATA) || count < 0) return LB_ERR;
  items_.resize(static_cast<size_t>(count));
  for (auto& item : items_) item.height = itemHeight_;
  // A count of 0 turns the caret into -1, no item. The selection is cleared instead of being moved
  // to another item.
  if (caret_ >= count) caret_ = count - 1;
  if (anchor_ >= count) anchor_ = count - 1;
  if (selected_ >= count) selected_ = -1;
  top_ = std::clamp(top_, 0, MaxTop());
  UpdateScrollBars();
  Invalidate();
  return LB_OKAY;
}

// The rectangle is relative to the first visible row, so items above it have negative coordinates:
// with rows of 16 and top 5, item 3 spans -32 to -16. Index 0 works on an empty list as well,
// since ItemHeight falls back to the common height.
RECT ListBox::ItemRect(int index) const {
  const RECT client = Client();
  int y = 0;
  if (Variable()) {
    if (index >= top_) {
      for (int i = top_; i < index; ++i) y += items_[i].height;
    } else {
      for (int i = index; i < top_; ++i) y -= items_[i].height;
    }
  } else {
    y = (index - top_) * itemHeight_;
  }
  return {0, y, std::max(client.Right, horizontalExtent_), y + ItemHeight(index)};
}

// Answers the nearest item even for a point off the list, with outside telling the two cases
// apart. An empty list answers 0 and outside, so callers still check Valid().
int ListBox::ItemFromPoint(POINT point, bool* outside) const {
  const RECT client = Client();
  *outside = point.X < 0 || point.X >= client.Right || point.Y < 0 || point.Y >= client.Bottom;
  if (Count() == 0) {
    *outside = true;
    return 0;
  }
  // The row just above the view, so a drag past the top edge reaches the next item.
  if (point.Y < 0) return std::max(top_ - 1, 0);
  int y = 0;
  for (int i = top_; i < Count(); ++i) {
    const int h = ItemHeight(i);
    if (point.Y < y + h) return i;
    y += h;
  }
  *outside = true;
  return Count() - 1;
}

// Counts whole rows that fit, at least 1: a client height of 100 with rows of 16 gives 6. With
// variable heights it counts from the current top, so it changes as the list scrolls.
int ListBox::PageCount() const {
  const int height = Client().Bottom;
  if (!Variable()) return std::max(height / std::max(itemHeight_, 1), 1);
  int y = 0, n = 0;
  for (int i = top_; i < Count() && y + items_[i].height <= height; ++i, ++n) y += items_[i].height;
  return std::max(n, 1);
}

// The top index at which the last rows fill the window: 20 items with 6 to a page give 14. For
// variable heights, rows are added upwards from the end while they fit. If even the last one is
// too tall, the result is that item, so it can still be reached.
int ListBox::MaxTop() const {
  const int height = Client().Bottom;
  if (!Variable()) return std::max(Count() - std::max(height / std::max(itemHeight_, 1), 1), 0);
  int y = 0, i = Count();
  while (i > 0 && y + items_[i - 1].height <= height) y += items_[--i].height;
  return std::min(i, std::max(Count() - 1, 0));
}

// Every scroll ends here, so callers may pass values out of range. An unchanged top returns early
// and costs no repaint.
void ListBox::SetTop(int top) {
  top = std::clamp(top, 0, MaxTop());
  if (top == top_) return;
  top_ = top;
  UpdateScrollBars();
  Invalidate();
}

void ListBox::EnsureVisible(int index) {
  if (!Valid(index)) return;
  if (index < top_) {
    SetTop(index);
    return;
  }
  // The highest top that still shows the item's bottom: rows are added upwards from the item
  // while they fit, so the cost follows the rows shown, not the distance scrolled.
  const int height = Client().Bottom;
  int top = index;
  // With rows of 16, a height of 48, top 0 and item 9, used grows from 16 to 48 while top falls
  // from 9 to 7. For an item already in full view the loop runs back to top_, and SetTop does
  // nothing.
  int used = ItemHeight(index);
  while (top > top_ && used + ItemHeight(top - 1) <= height) used += ItemHeight(--top);
  SetTop(top);
}

void ListBox::UpdateScrollBars() {
  if (updatingBars_) return;
  updatingBars_ = true;
  const DWORD style = Style();
  const bool always = (style & LBS_DISABLENOSCROLL) != 0;
  if (wantVertical_) {
    // The number of rows shown when scrolled to the end, 20 - 14 = 6 for example. Taken from
    // MaxTop() and not from PageCount(), it does not change with the scroll position when heights
    // vary.
    const int page = Count() - MaxTop();
    SetListScrollBar(window_, ListBar::Vertical, Count(), page, top_, always);
  }
  if (wantHorizontal_) {
    const int width = Client().Right;
    SetListScrollBar(window_, ListBar::Horizontal, horizontalExtent_, width, horizontalOffset_, always);
    // The text may move left by no more than what does not fit: an extent of 300 in a width of 200
    // allows offsets up to 100.
    horizontalOffset_ = std::clamp(horizontalOffset_, 0, std::max(horizontalExtent_ - width, 0));
  }
  // Limited again after the bars, since a bar that came or went changed the client height and with
  // it MaxTop().
  top_ = std::clamp(top_, 0, MaxTop());
  updatingBars_ = false;
}

// In the modes with several selected items there is no one selection, so the caret stands in for
// it.
int ListBox::CurrentSelection() const {
  if (SelectionMode() != Mode::Single) return caret_;
  return selected_;
}

// The single place where an item's flag changes, which keeps selected_ in step and repaints just
// that row. It answers whether anything changed; an index such as -1 does nothing, so callers need
// not check first.
bool ListBox::SetSelected(int index, bool selected) {
  if (!Valid(index) || items_[index].selected == selected) return false;
  items_[index].selected = selected;
  if (selected) selected_ = index;
  else if (selected_ == index) selected_ = -1;
  RECT r = ItemRect(index);
  InvalidateRect(window_, &r, TRUE);
  return true;
}

bool ListBox::SelectOnly(int index) {
  if (SelectionMode() == Mode::Single) {
    // The single selection moves without a walk over every item.
    const int current = CurrentSelection();
    if (current == index) return false;
    const bool cleared = SetSelected(current, false);
    // The call stands left of || so that the new item is selected even when clearing the old one
    // already counts as a change.
    return SetSelected(index, true) || cleared;
  }
  bool changed = false;
  // An index of -1 matches no item and so clears the whole selection. |= evaluates the call for
  // each item, where a short-circuiting || would stop after the first change.
  for (int i = 0; i < Count(); ++i) changed |= SetSelected(i, i == index);
  return changed;
}

bool ListBox::SelectRange(int first, int last, bool selected) {
  if (first > last) std::swap(first, last);
  bool changed = false;
  // The ends may come in either order and may lie outside the list: 3 to 100 among 5 items touches
  // items 3 and 4.
  for (int i = std::max(first, 0); i <= last && i < Count(); ++i) changed |= SetSelected(i, selected);
  return changed;
}

// Repaints the row losing the focus rectangle and the row gaining it; it neither selects nor
// scrolls.
void ListBox::SetCaret(int index) {
  if (index == caret_) return;
  if (Valid(caret_)) {
    RECT r = ItemRect(caret_);
    InvalidateRect(window_, &r, TRUE);
  }
  caret_ = index;
  if (Valid(caret_)) {
    RECT r = ItemRect(caret_);
    InvalidateRect(window_, &r, TRUE);
  }
}

// Keyboard and type-ahead moves: what the caret's new place selects depends on the mode.
void ListBox::MoveTo(int target, bool shift, bool control) {
  if (Count() == 0) return;
  target = std::clamp(target, 0, Count() - 1);
  bool changed = false;
  switch (SelectionMode()) {
    case Mode::Single: changed = SelectOnly(target); break;
    // The caret moves without selecting; in multiple mode Space or a click toggles the item.
    case Mode::Multiple:
    case Mode::None: break;
    case Mode::Extended:
      // Shift selects from the anchor to the target and leaves the anchor alone, so the range can
      // shrink again. Control with Shift keeps what was selected elsewhere, and Control alone
      // moves just the caret.
      if (shift) {
        if (!Valid(anchor_)) anchor_ = target;
        if (!control) changed = SelectOnly(-1);
        changed |= SelectRange(anchor_, target, true);
      } else if (!control) {
        changed = SelectOnly(target);
        anchor_ = target;
      }
      break;
  }
  SetCaret(target);
  EnsureVisible(target);
  // Sent last, so the owner finds caret, selection and scroll position already updated, and
  // nothing here runs after its code.
  if (changed) NotifySelChange();
}

void ListBox::KeyDown(UINT key) {
  int caret = caret_;
  if (Style() & LBS_WANTKEYBOARDINPUT) {
    const LRESULT answer = SendMessage(Owner(), WM_VKEYTOITEM, MAKEWPARAM(static_cast<WORD>(key), static_cast<WORD>(caret)),
                                       reinterpret_cast<LPARAM>(window_));
    // The owner may take over the key: -2 says it has dealt with it, 0 or more names the item to
    // go to, and -1 lets the normal handling below go on.
    if (Dead() || answer == -2) return;
    if (answer >= 0) {
      MoveTo(static_cast<int>(answer), false, false);
      return;
    }
  }
  // The sign bit of the state says that the key is down, hence the comparison with 0.
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool control = GetKeyState(VK_CONTROL) < 0;
  const int page = PageCount();
  switch (key) {
    case VK_UP:
    // Without a caret the arrow keys start at item 0.
    case VK_LEFT: MoveTo(caret < 0 ? 0 : caret - 1, shift, control); break;
    case VK_DOWN:
    case VK_RIGHT: MoveTo(caret < 0 ? 0 : caret + 1, shift, control); break;
    // A page move keeps one row of the old page in view: with 6 rows it moves 5, and with a single
    // row it still moves 1.
    case VK_PRIOR: MoveTo(caret - std::max(page - 1, 1), shift, control); break;
    case VK_NEXT: MoveTo(caret + std::max(page - 1, 1), shift, control); break;
    case VK_HOME: MoveTo(0, shift, control); break;
    case VK_END: MoveTo(Count() - 1, shift, control); break;
    case VK_SPACE: {
      const Mode mode = SelectionMode();
      if (!Valid(caret)) break;
      if (mode == Mode::Multiple || (mode == Mode::Extended && control)) {
        SetSelected(caret, !items_[caret].selected);
        anchor_ = caret;
        NotifySelChange();
      } else if (mode == Mode::Extended) {
        // Moving to the caret's own place applies the normal selection rules there: the item
        // alone, or with Shift the range from the anchor.
        MoveTo(caret, shift, false);
      }
      break;
    }
    default: break;
  }
}

void ListBox::TypeAhead(char c) {
  if (!HasStrings()) return;
  // A match is treated like an arrow key without modifiers, so in multiple mode it moves the caret
  // and selects nothing.
  const int found = search_.Find(c, Count(), caret_, [this](int i) { return items_[i].text; });
  if (found >= 0) MoveTo(found, false, false);
}

void ListBox::MouseDown(POINT point, WPARAM keys) {
  // The list of a combo box never takes the focus on a click, so typing keeps going to the combo.
  if (!ComboList() && GetFocus() != window_) SetFocus(window_);
  if (Dead()) return;
  bool outside = false;
  const int index = ItemFromPoint(point, &outside);
  if (!outside && Valid(index)) {
    bool changed = false;
    const bool shift = (keys & MK_SHIFT) != 0, control = (keys & MK_CONTROL) != 0;
    switch (SelectionMode()) {
      case Mode::Single: changed = SelectOnly(index); break;
      // Each click toggles one item and leaves the others alone.
      case Mode::Multiple: changed = SetSelected(index, !items_[index].selected); break;
      case Mode::Extended:
        if (shift) {
          // A range needs a fixed end; without one the clicked item serves, and the range is that
          // item alone.
          if (!Valid(anchor_)) anchor_ = index;
          if (!control) changed = SelectOnly(-1);
          changed |= SelectRange(anchor_, index, true);
        } else if (control) {
          changed = SetSelected(index, !items_[index].selected);
          anchor_ = index;
        } else {
          changed = SelectOnly(index);
          anchor_ = index;
        }
        break;
      case Mode::None: break;
    }
    SetCaret(index);
    if (changed) NotifySelChange();
  }
  if (Dead()) return;
  // Tracking starts even when the press missed the items: MouseUp needs it to tell a combo box
  // that the click was outside its list.
  tracking_ = true;
  SetCapture(window_);
}

void ListBox::MouseTrack(POINT point) {
  const RECT client = Client();
  // Dragging past the top or bottom scrolls one item at a time.
  if (tracking_ && point.Y < 0 && top_ > 0) SetTop(top_ - 1);
  // Each mouse move scrolls one row at most, and it happens before the hit test so that the item
  // found belongs to the new top.
  if (tracking_ && point.Y >= client.Bottom && top_ < MaxTop()) SetTop(top_ + 1);
  bool outside = false;
  const int index = ItemFromPoint(point, &outside);
  // The list of a combo box follows the pointer with no button held, but then just while it is
  // inside.
  if (!Valid(index) || (ComboList() && !tracking_ && outside)) return;
  bool changed = false;
  switch (SelectionMode()) {
    case Mode::Single: changed = SelectOnly(index); break;
    case Mode::Extended:
      if (GetKeyState(VK_CONTROL) >= 0) {
        if (!Valid(anchor_)) anchor_ = index;
        // The range is rebuilt from the anchor on each move, so dragging back towards it deselects
        // the rows left behind.
        changed = SelectOnly(-1);
        changed |= SelectRange(anchor_, index, true);
      }
      break;
    // In multiple mode and without selection, dragging changes nothing, not even the caret.
    default: return;
  }
  SetCaret(index);
  EnsureVisible(index);
  if (changed) NotifySelChange();
}

void ListBox::MouseUp(POINT point) {
  // Remembered first, because the flag is cleared here and again by WM_CAPTURECHANGED when the
  // capture is released.
  const bool was = tracking_;
  tracking_ = false;
  // A dropped combo list keeps the mouse until a click in or out of it closes it.
  if (GetCapture() == window_ && (was || !ComboList())) ReleaseCapture();
  if (ComboList() && was) {
    bool outside = false;
    ItemFromPoint(point, &outside);
    // The combo learns of a choice or an outside click when the button is released, once the
    // capture has been settled. Its reaction may close the list, so this is the last step.
    Command(outside ? kComboListOutside : kComboListChosen);
  }
}

LRESULT ListBox::FindString(int start, LPARAM value, bool exact) const {
  if (Count() == 0) return LB_ERR;
  if (start < -1 || start >= Count()) start = -1;
  for (int n = 1; n <= Count(); ++n) {
    // The search begins after start, wraps round and tries start itself last: with 5 items and
    // start 3 the order is 4, 0, 1, 2, 3. A start of -1 begins at item 0.
    const int i = (start + n) % Count();
    if (!HasStrings()) {
      // Items without strings match by value alone, whether or not an exact match was asked for.
      if (items_[i].data == static_cast<ULONG_PTR>(value)) return i;
      continue;
    }
    const std::string text = value ? reinterpret_cast<const char*>(value) : "";
    if (exact ? TextEquals(items_[i].text, text) : TextStartsWith(items_[i].text, text)) return i;
  }
  return LB_ERR;
}

void ListBox::DrawItem(HDC dc, int index, const RECT& rect, HBRUSH background) {
  const bool selected = items_[index].selected;
  // A combo's list is told it has the focus while the combo keeps it: it marks its caret then too.
  const bool focus = focused_ && index == caret_;
  if (OwnerDraw()) {
    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_LISTBOX;
    draw.CtlID = static_cast<UINT>(Id());
    draw.itemID = static_cast<UINT>(index);
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = (selected ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) |
                     (IsWindowEnabled(window_) ? 0 : ODS_DISABLED);
    draw.hwndItem = window_;
    draw.hDC = dc;
    draw.rcItem = rect;
    draw.itemData = HasStrings() ? items_[index].data : items_[index].data;
    // The owner draws with the shared device context, so its state is saved and the row is
    // clipped; changes to fonts, colours or clipping do not reach the next row.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, rect.Left, rect.Top, rect.Right, rect.Bottom);
    SendMessage(Owner(), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
    RestoreDC(dc, saved);
    return;
  }
  // These may be colours the owner chose in WM_CTLCOLORLISTBOX, so they are put back after each
  // row for the next one.
  const COLORREF text = GetTextColor(dc), back = GetBkColor(dc);
  if (selected) {
    FillRect(dc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else {
    FillRect(dc, &rect, background);
  }
  // Comes after the selection colours so that a disabled list shows grey text on selected rows
  // too.
  if (!IsWindowEnabled(window_)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  RECT textRect = rect;
  // Text starts 2 pixels in and moves left with the horizontal offset: an offset of 40 puts it at
  // -38.
  textRect.Left += 2 - horizontalOffset_;
  // DT_NOPREFIX keeps an ampersand in the text as it is.
  UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER | DT_NOCLIP;
  if (Style() & LBS_USETABSTOPS) format |= DT_EXPANDTABS;
  DrawText(dc, items_[index].text.c_str(), static_cast<int>(items_[index].text.size()), &textRect, format);
  SetTextColor(dc, text);
  SetBkColor(dc, back);
  if (focus) DrawFocusRect(dc, &rect);
}

void ListBox::Paint(HDC dc, const RECT& clip) {
  const RECT client = Client();
  // The owner may set text colours in the device context as well as answer a brush; an answer of 0
  // means the normal window colour.
  HBRUSH background = reinterpret_cast<HBRUSH>(
      Owner() ? SendMessage(Owner(), WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window_)) : 0);
  if (!background) background = GetSysColorBrush(COLOR_WINDOW);
  // Fills the parts that no row covers. WM_ERASEBKGND claims to have erased, so nothing else does
  // it.
  FillRect(dc, &clip, background);
  HGDIOBJ oldFont = SelectObject(dc, Font());
  SetBkMode(dc, TRANSPARENT);
  for (int i = top_; i < Count(); ++i) {
    RECT r = ItemRect(i);
    if (r.Top >= client.Bottom) break;
    // ItemRect may be as wide as the horizontal extent; highlight and focus rectangle should end
    // at the window's edge.
    r.Right = client.Right;
    if (r.Bottom > clip.Top && r.Top < clip.Bottom) DrawItem(dc, i, r, background);
  }
  // An empty list has no caret row to mark, so the focus is shown where the first item would be.
  if (Count() == 0 && focused_ && !ComboList()) {
    RECT r{0, 0, client.Right, itemHeight_};
    DrawFocusRect(dc, &r);
  }
  SelectObject(dc, oldFont);
}

// Rounds a requested height down to whole rows. With 110 asked for, a frame of 4 and rows of 16,
// the client height of 106 leaves 10 over, so the window becomes 100 high. A client area of one
// row or less is left alone, and variable heights have no common row to round to.
void ListBox::AdjustIntegralHeight(WINDOWPOS* position) {
  if ((position->flags & SWP_NOSIZE) || (Style() & LBS_NOINTEGRALHEIGHT) || Variable()) return;
  RECT window, client;
  GetWindowRect(window_, &window);
  GetClientRect(window_, &client);
  const int frame = window.Height() - client.Height();
  const int clientHeight = position->cy - frame;
  if (clientHeight <= itemHeight_) return;
  position->cy -= clientHeight % itemHeight_;
}

// Messages that set the selection answer through their return value and send no LBN_SELCHANGE; the
// notification is for changes made with the keyboard or the mouse.
LRESULT ListBox::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  const bool single = SelectionMode() == Mode::Single;
  switch (message) {
    case WM_CREATE: Create(); return 0;
    // Emptying the list on destruction gives the owner its WM_DELETEITEM messages while the window
    // can still send them.
    case WM_DESTROY: Reset(); return 0;
    case WM_SIZE: UpdateScrollBars(); Invalidate(); return 0;
    case WM_WINDOWPOSCHANGING: AdjustIntegralHeight(reinterpret_cast<WINDOWPOS*>(lParam)); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      // A device context supplied by the sender is painted in full, without BeginPaint, which
      // would take the window's own update region.
      if (message == WM_PRINTCLIENT || wParam) {
        Paint(reinterpret_cast<HDC>(wParam), Client());
        return 0;
      }
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window_, &ps);
      Paint(dc, ps.rcPaint);
      EndPaint(window_, &ps);
      return 0;
    }
    case WM_SETFONT:
      SetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
      // Owner-drawn lists keep the heights their owner gave them.
      if (!OwnerDraw()) {
        itemHeight_ = FontHeight();
        for (auto& item : items_) item.height = itemHeight_;
        UpdateScrollBars();
      }
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font_);
    // Keeps a dialog from using arrow keys and characters for its own navigation.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
      focused_ = true;
      if (Valid(caret_)) {
        RECT r = ItemRect(caret_);
        InvalidateRect(window_, &r, TRUE);
      } else {
        Invalidate();
      }
      Command(LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      Invalidate();
      Command(LBN_KILLFOCUS);
      return 0;
    case WM_ENABLE: Invalidate(); return 0;
    case WM_KEYDOWN: KeyDown(static_cast<UINT>(wParam)); return 0;
    case WM_CHAR: TypeAhead(static_cast<char>(wParam)); return 0;
    case WM_LBUTTONDOWN: MouseDown({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam); return 0;
    case WM_MOUSEMOVE:
      if (tracking_ || ComboList()) MouseTrack({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_LBUTTONUP: MouseUp({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    // Losing the capture ends a drag, so a later button release is not taken for a choice in a
    // combo box.
    case WM_CAPTURECHANGED: tracking_ = false; return 0;
    case WM_LBUTTONDBLCLK:
      if (Style() & LBS_NOTIFY) Command(LBN_DBLCLK);
      return 0;
    case WM_MOUSEWHEEL: {
      // Turning away from the user is positive and scrolls up, three rows a notch: a delta of -240
      // is -2 notches and moves the top down by 6. The division drops parts of a notch.
      const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
      SetTop(top_ - notches * 3);
      return 0;
    }
    case WM_VSCROLL:
      SetTop(ScrollRequestPosition(window_, ListBar::Vertical, wParam, top_, 1, PageCount(), Count()));
      return 0;
    case WM_HSCROLL: {
      const int width = Client().Right;
      const int offset = ScrollRequestPosition(window_, ListBar::Horizontal, wParam, horizontalOffset_, 8, width, horizontalExtent_);
      if (offset != horizontalOffset_) {
        horizontalOffset_ = offset;
        UpdateScrollBars();
        Invalidate();
      }
      return 0;
    }
    case WM_MOUSEACTIVATE:
      // Clicking the popup must not activate it, or the window that owns the combo box would lose
      // its active state.
      if (ComboList()) return MA_NOACTIVATE;
      break;

    case LB_ADDSTRING: return Insert(-1, lParam, true);
    case LB_INSERTSTRING: return Insert(static_cast<int>(wParam), lParam, false);
    case LB_DELETESTRING: return Delete(static_cast<int>(wParam));
    case LB_RESETCONTENT: Reset(); return LB_OKAY;
    case LB_GETCOUNT: return Count();
    case LB_SETCOUNT: return SetCount(static_cast<int>(wParam));
    case LB_GETTEXTLEN: {
      const int i = static_cast<int>(wParam);
      if (!Valid(i)) return LB_ERR;
      // Without strings the text of an item is its raw value, so the length is the size of that
      // value.
      return HasStrings() ? static_cast<LRESULT>(items_[i].text.size()) : static_cast<LRESULT>(sizeof(ULONG_PTR));
    }
    case LB_GETTEXT: {
      const int i = static_cast<int>(wParam);
      if (!Valid(i) || !lParam) return LB_ERR;
      if (!HasStrings()) {
        std::memcpy(reinterpret_cast<void*>(lParam), &items_[i].data, sizeof(ULONG_PTR));
        return sizeof(ULONG_PTR);
      }
      // Copies the terminator too, so the buffer needs one byte more than LB_GETTEXTLEN answers.
      std::memcpy(reinterpret_cast<char*>(lParam), items_[i].text.c_str(), items_[i].text.size() + 1);
      return static_cast<LRESULT>(items_[i].text.size());
    }
    case LB_GETITEMDATA: {
      const int i = static_cast<int>(wParam);
      return Valid(i) ? static_cast<LRESULT>(items_[i].data) : LB_ERR;
    }
    case LB_SETITEMDATA: {
      const int i = static_cast<int>(wParam);
      if (!Valid(i)) return LB_ERR;
      items_[i].data = static_cast<ULONG_PTR>(lParam);
      return LB_OKAY;
    }
    case LB_GETCURSEL: {
      const int i = CurrentSelection();
      return i < 0 ? LB_ERR : i;
    }
    case LB_SETCURSEL: {
      if (!single) return LB_ERR;
      const int i = static_cast<int>(wParam);
      // An index out of range, usually -1, clears the selection, and the answer is LB_ERR even
      // though that worked.
      SelectOnly(Valid(i) ? i : -1);
      if (!Valid(i)) return LB_ERR;
      SetCaret(i);
      anchor_ = i;
      EnsureVisible(i);
      return i;
    }
    case LB_GETSEL: {
      const int i = static_cast<int>(wParam);
      return Valid(i) ? (items_[i].selected ? 1 : 0) : LB_ERR;
    }
    case LB_SETSEL: {
      if (single) return LB_ERR;
      const int i = static_cast<int>(lParam);
      // The index is in lParam and the new state in wParam; an index of -1 applies the state to
      // every item and leaves caret and anchor alone.
      if (i == -1) {
        SelectRange(0, Count() - 1, wParam != 0);
        return LB_OKAY;
      }
      if (!Valid(i)) return LB_ERR;
      SetSelected(i, wParam != 0);
      if (wParam) {
        SetCaret(i);
        anchor_ = i;
      }
      return LB_OKAY;
    }
    case LB_GETSELCOUNT:
      if (single) return LB_ERR;
      return std::count_if(items_.begin(), items_.end(), [](const ListBoxItem& item) { return item.selected; });
    case LB_GETSELITEMS: {
      if (single) return LB_ERR;
      auto* out = reinterpret_cast<int*>(lParam);
      if (!out) return LB_ERR;
      int n = 0;
      // Writes indexes in ascending order and stops at the number the caller has room for.
      for (int i = 0; i < Count() && n < static_cast<int>(wParam); ++i)
        if (items_[i].selected) out[n++] = i;
      return n;
    }
    case LB_SELITEMRANGE:
      if (single) return LB_ERR;
      // Both ends share one lParam, which limits them to 16 bits; LB_SELITEMRANGEEX takes full
      // integers.
      SelectRange(LOWORD(lParam), HIWORD(lParam), wParam != 0);
      return LB_OKAY;
    case LB_SELITEMRANGEEX: {
      if (single) return LB_ERR;
      const int first = static_cast<int>(wParam), last = static_cast<int>(lParam);
      // The order of the ends carries the meaning: 2 and 5 select items 2 to 5, while 5 and 2
      // deselect them.
      if (first <= last) SelectRange(first, last, true);
      else SelectRange(last, first, false);
      return LB_OKAY;
    }
    case LB_GETTOPINDEX: return top_;
    case LB_SETTOPINDEX: {
      const int i = static_cast<int>(wParam);
      // Index 0 is accepted on an empty list, although it names no item.
      if (!Valid(i) && !(i == 0 && Count() == 0)) return LB_ERR;
      SetTop(i);
      return LB_OKAY;
    }
    case LB_GETITEMRECT: {
      const int i = static_cast<int>(wParam);
      if (!lParam || (!Valid(i) && !(i == 0 && Count() == 0))) return LB_ERR;
      RECT r = ItemRect(i);
      r.Right = Client().Right;
      *reinterpret_cast<RECT*>(lParam) = r;
      return 1;
    }
    case LB_ITEMFROMPOINT: {
      bool outside = false;
      const int i = ItemFromPoint({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &outside);
      // The item is in the low word and the outside flag in the high word.
      return MAKELONG(static_cast<WORD>(i), outside ? 1 : 0);
    }
    case LB_GETITEMHEIGHT: return ItemHeight(Variable() ? static_cast<int>(wParam) : 0);
    case LB_SETITEMHEIGHT: {
      const int height = LOWORD(lParam);
      // The same 1 to 255 range that measured heights are held to.
      if (height <= 0 || height > 255) return LB_ERR;
      if (Variable()) {
        const int i = static_cast<int>(wParam);
        if (!Valid(i)) return LB_ERR;
        items_[i].height = height;
      } else {
        itemHeight_ = height;
        for (auto& item : items_) item.height = height;
      }
      UpdateScrollBars();
      Invalidate();
      return LB_OKAY;
    }
    case LB_FINDSTRING: return FindString(static_cast<int>(wParam), lParam, false);
    case LB_FINDSTRINGEXACT: return FindString(static_cast<int>(wParam), lParam, true);
    case LB_SELECTSTRING: {
      const LRESULT found = FindString(static_cast<int>(wParam), lParam, false);
      if (found == LB_ERR) return LB_ERR;
      const int i = static_cast<int>(found);
      // In the other modes the found item joins the selection and nothing is deselected.
      if (single) SelectOnly(i);
      else SetSelected(i, true);
      SetCaret(i);
      EnsureVisible(i);
      return found;
    }
    case LB_GETCARETINDEX: return caret_;
    case LB_SETCARETINDEX: {
      const int i = static_cast<int>(wParam);
      if (!Valid(i)) return LB_ERR;
      SetCaret(i);
      // A non-zero low word asks for the caret to move without scrolling.
      if (!LOWORD(lParam)) EnsureVisible(i);
      return LB_OKAY;
    }
    case LB_GETANCHORINDEX: return anchor_;
    case LB_SETANCHORINDEX: {
      const int i = static_cast<int>(wParam);
      if (!Valid(i)) return LB_ERR;
      anchor_ = i;
      return LB_OKAY;
    }
    case LB_GETHORIZONTALEXTENT: return horizontalExtent_;
    case LB_SETHORIZONTALEXTENT: {
      horizontalExtent_ = std::max(static_cast<int>(wParam), 0);
      const int offset = horizontalOffset_, top = top_;
      UpdateScrollBars();
      // The rows move only when the new range pushed the view; a scroll bar coming or going
      // resizes the client area, which repaints what it uncovers.
      if (horizontalOffset_ != offset || top_ != top) Invalidate();
      return 0;
    }
    // Reserves memory alone; the count stays as it is.
    case LB_INITSTORAGE: items_.reserve(items_.size() + wParam); return LB_OKAY;
    case LB_SETLOCALE:
    case LB_GETLOCALE: return 0;
    default: break;
  }
  return DefWindowProc(window_, message, wParam, lParam);
}

}  // namespace

void ListBoxRegister() {
  // CS_DBLCLKS is what makes the window receive WM_LBUTTONDBLCLK, and so what makes LBN_DBLCLK
  // possible.
  RegisterListControlClass(WC_LISTBOX, ListControlProc<ListBox>, CS_DBLCLKS, COLOR_WINDOW);
  // The list of a combo box; the same control, its style says LBS_COMBOBOX.
  RegisterListControlClass("ComboLBox", ListControlProc<ListBox>, CS_DBLCLKS | CS_SAVEBITS, COLOR_WINDOW);
}
