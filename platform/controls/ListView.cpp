/*
 * Implements the list view window class, drawing items as rows of one height under a header child
 * that holds the column widths and captions. Messages enter at Handle and go to the methods; state
 * bits change through ChangeState, which asks the parent first and tells it afterwards. Rows live
 * in rows_, or with LVS_OWNERDATA stay with the parent, and just their state bits are kept here.
 * The parent may destroy the control or delete rows while it handles a notification, hence the
 * Dead() and Valid() tests that follow many of them.
 */
#include "controls/ListView.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "controls/Header.h"
#include "controls/ImageList.h"
#include "controls/ListInfoTip.h"
#include "controls/ListControlWindow.h"
#include "controls/ListLabelEdit.h"
#include "controls/ListScrollBars.h"
#include "controls/OwnerDraw.h"
#include "rtl/ShownText.h"
#include "rtl/SysUtils.h"

namespace {

// What the header does not keep about a column. Entry n belongs to header section n, so inserting
// or deleting a column has to touch both at the same index.
struct ListColumn {
  int subItem = 0;
  int image = 0;
};

// A stored row, used without LVS_OWNERDATA. texts and callbacks are resized together and may be
// shorter than the number of columns; Text answers an empty string past their end.
struct ListRow {
  std::vector<std::string> texts;     // by sub-item
  std::vector<bool> callbacks;        // text asked of the parent
  int image = 0;
  UINT state = 0;
  LPARAM param = 0;
  int indent = 0;
};

constexpr COLORREF kDefaultColour = 0xFF000000;  // CLR_DEFAULT
constexpr COLORREF kNoColour = 0xFFFFFFFF;       // CLR_NONE
// Pixels between the edge of a first-column label and its text. The highlight, the focus rectangle
// and the automatic column width count it on both sides of the text.
constexpr int kLabelPadding = 2;
constexpr int kCheckBoxSize = 13;
constexpr UINT kCheckedState = 2U << 12;  // state image 2: a ticked check box

class ListView : public ListControlBase {
 public:
  ListView(HWND window, const CREATESTRUCT*) : ListControlBase(window) {}
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool OwnerData() const { return (Style() & LVS_OWNERDATA) != 0; }
  int Count() const { return OwnerData() ? ownerCount_ : static_cast<int>(rows_.size()); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }
  int Columns() const { return static_cast<int>(columns_.size()); }
  // Writable access to an item's bits. ChangeState is the one place that uses it, paired with
  // TallyChange; a write elsewhere would leave the tallies wrong and NextItem would miss items.
  UINT& State(int i) { return OwnerData() ? ownerStates_[i] : rows_[i].state; }
  UINT StateOf(int i) const { return OwnerData() ? ownerStates_[i] : rows_[i].state; }

  void Create();
  void Layout();
  int HeaderHeight() const;
  // The tallest of a text line, a small icon and a state image, plus one pixel in which the grid
  // line is drawn: a 13 pixel font with 16 pixel icons makes rows of 17. The result is at least 2,
  // so dividing by it is fine.
  int RowHeight() const { return std::max({FontHeight(), 1, SmallImageSize().cy, StateImageSize().cy}) + 1; }
  // A list's icon size; none without a list.
  static SIZE ImageSize(HIMAGELIST list);
  SIZE SmallImageSize() const { return ImageSize(images_[LVSIL_SMALL]); }
  // The state image list's size; check boxes stand in for it.
  SIZE StateImageSize() const { return CheckBoxes() ? SIZE{0, 0} : ImageSize(images_[LVSIL_STATE]); }
  bool CheckBoxes() const { return (exStyle_ & LVS_EX_CHECKBOXES) != 0; }
  // Width of the state column before the icon: the check box with LVS_EX_CHECKBOXES, else the
  // state image list's width (0 without either).
  int StateWidth() const { return CheckBoxes() ? kCheckBoxSize + 4 : StateImageSize().cx; }
  // The check box, or the state list's image of the item's state index (0: none).
  void PaintStateImage(HDC dc, int item, const RECT& row);
  // The item's image, and its overlay bits (LVIS_OVERLAYMASK) into *overlay: the stored ones,
  // unless the parent's answer for a callback image carries overlay state of its own.
  int Image(int item, UINT* overlay);
  int ColumnLeft(int column) const;
  int ColumnWidth(int column) const;
  int TotalWidth() const;
  int PageRows() const;

  std::string Text(int item, int subItem);
  RECT RowRect(int item) const;
  RECT ItemRect(int item, int code) const;
  bool SubItemRect(int item, int subItem, int code, RECT* out) const;
  int HitTest(LVHITTESTINFO* info, bool subItems) const;

  // Repaints the item's row across the whole client width.
  void InvalidateRow(int item);
  bool ChangeState(int item, UINT state, UINT mask);
  void SetStateAll(UINT state, UINT mask);
  void SelectOnly(int item);
  void SetFocusItem(int item);
  int NextItem(int start, UINT flags) const;
  void EnsureVisible(int item, bool partialOk);
  void SetTop(int top);
  void SetScrollX(int x);
  void UpdateScrollBars();

  LRESULT InsertItem(const LVITEM* item);
  bool SetItem(const LVITEM* item);
  bool GetItem(LVITEM* item);
  bool DeleteItem(int item);
  bool DeleteAll();
  int InsertColumn(int index, const LVCOLUMN* column);
  bool SetColumn(int index, const LVCOLUMN* column);
  bool GetColumn(int index, LVCOLUMN* column) const;
  bool SetColumnWidth(int index, int width);
  // The width a section needs to show the caption whole.
  int CaptionWidth(const char* caption) const;

  void Click(POINT p, WPARAM keys, UINT code);
  void TrackHover(POINT p);
  void ShowInfoTip(POINT p);
  void KeyDown(UINT key);
  // The item whose label starts with what was typed becomes the only one selected and the focused one.
  void TypeAhead(char c);
  HWND EditLabel(int item);
  void EndEdit(bool save, const std::string& edited);

  void Paint(HDC dc, const RECT& clip);
  LRESULT CustomDraw(DWORD stage, HDC dc, const RECT& rect, int item, int subItem, COLORREF* text, COLORREF* back);

  HWND header_ = nullptr;
  std::vector<ListColumn> columns_;
  std::vector<ListRow> rows_;
  int ownerCount_ = 0;
  // One entry per item of an LVS_OWNERDATA list. Its size has to equal ownerCount_, because State
  // and StateOf index it without a further check.
  std::vector<UINT> ownerStates_;
  // How many items are focused and selected, and where one of each was last set: a list of many
  // rows finds its focus and a single selection without walking every row.
  struct StateTally {
    int count = 0;
    // A hint, not a promise: it is -1 once the item it named loses the bit, even if other items
    // still carry it. NextItem checks it before use.
    int hint = -1;
  };
  StateTally focusTally_, selectTally_;
  void TallyChange(int item, UINT before, UINT after);
  void TallyInsert(int item);
  void TallyRemove(int item, UINT state);
  void TallyClear() { focusTally_ = selectTally_ = StateTally(); }
  // Index of the row drawn right under the header; vertical scrolling moves by whole rows.
  int top_ = 0;
  // Pixels by which the rows and the header are shifted to the left.
  int scrollX_ = 0;
  // The fixed end of a Shift range, moved along when rows are inserted or deleted before it. It
  // can be -1 or, set by message, out of range, so users test Valid(mark_).
  int mark_ = -1;
  DWORD exStyle_ = 0;
  int hoverTime_ = -1;
  // kDefaultColour is stored as it is and resolved when painting, so the list follows a change of
  // the system colours.
  COLORREF back_ = kDefaultColour, text_ = kDefaultColour, textBack_ = kDefaultColour;
  // Indexed by LVSIL_ value. The lists belong to whoever set them: nothing here destroys one.
  HIMAGELIST images_[3] = {};
  // Whether the window has the keyboard focus, as opposed to which item carries LVIS_FOCUSED.
  bool focused_ = false;
  // Showing or hiding a bar changes the client area, which sends WM_SIZE and leads through Layout
  // back to UpdateScrollBars; this flag stops that inner call.
  bool updatingBars_ = false;
  // WM_SETREDRAW: while it is off (a batch of changes) neither the rows' rectangles nor the scroll
  // bars are worked out for each change; the bars are set, and the whole window repainted, once
  // it is back on.
  bool redraw_ = true;
  ListLabelEdit labelEdit_;
  // Item under the label edit, -1 when none; EndEdit reads it to know which row the text is for.
  int editItem_ = -1;
  ListInfoTip tip_;
  // Item whose tip was shown last, -1 when none. While it is set, a further hover over the same
  // item does not ask the parent again.
  int tipItem_ = -1;
  TypeAheadSearch search_;
};

void ListView::Create() {
  DWORD style = WS_CHILD | HDS_HORZ | HDS_FULLDRAG;
  if (!(Style() & LVS_NOSORTHEADER)) style |= HDS_BUTTONS;
  if ((Style() & LVS_TYPEMASK) == LVS_REPORT && !(Style() & LVS_NOCOLUMNHEADER)) style |= WS_VISIBLE;
  // Created even when it stays hidden, because the column widths are stored in it and ColumnLeft
  // and ColumnWidth ask it for them.
  header_ = CreateWindowEx(0, WC_HEADER, "", style, 0, 0, 0, 0, window_, nullptr, nullptr, nullptr);
  Layout();
}

int ListView::HeaderHeight() const {
  // Reads the header's own style bit instead of IsWindowVisible, which would also answer no while
  // the list itself is hidden and so give a wrong height before the list is first shown.
  if (!header_ || !(GetWindowLong(header_, GWL_STYLE) & WS_VISIBLE)) return 0;
  RECT r;
  GetWindowRect(header_, &r);
  return r.Height();
}

void ListView::Layout() {
  if (!header_) return;
  RECT client = Client();
  // The header is laid out as wide as its columns need and shifted along with the rows. With a
  // client width of 200, columns of 300 in total and scrollX_ 50 it runs from -50 to 250, and the
  // window clips the rest.
  client.Left -= scrollX_;
  client.Right = std::max(client.Right, TotalWidth() - scrollX_);
  WINDOWPOS pos;
  HDLAYOUT layout{&client, &pos};
  SendMessage(header_, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
  const bool show = (Style() & LVS_TYPEMASK) == LVS_REPORT && !(Style() & LVS_NOCOLUMNHEADER);
  SetWindowPos(header_, nullptr, pos.x, pos.y, pos.cx, pos.cy,
               SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  // Showing, hiding or resizing the header changes how many rows fit, so the bars come after it.
  UpdateScrollBars();
}

// Measured within the header, before scrolling: code that needs client coordinates subtracts
// scrollX_. A column the header does not know gives 0.
int ListView::ColumnLeft(int column) const {
  RECT r{};
  SendMessage(header_, HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(&r));
  return r.Left;
}

int ListView::ColumnWidth(int column) const {
  HDITEM item;
  item.mask = HDI_WIDTH;
  if (!SendMessage(header_, HDM_GETITEM, column, reinterpret_cast<LPARAM>(&item))) return 0;
  return item.cxy;
}

int ListView::TotalWidth() const {
  int width = 0;
  for (int i = 0; i < Columns(); ++i) width += ColumnWidth(i);
  return width;
}

// Rows that fit whole: a client height of 200 with a header of 20 and rows of 17 gives 180 / 17 =
// 10, and the cut-off eleventh is not counted. Paint adds one for it. The minimum of 1 keeps
// paging and scrolling working in a window too low for a row.
int ListView::PageRows() const { return std::max((Client().Bottom - HeaderHeight()) / RowHeight(), 1); }

SIZE ListView::ImageSize(HIMAGELIST list) {
  int cx = 0, cy = 0;
  if (!list || !ImageList_GetIconSize(list, &cx, &cy)) return {0, 0};
  return {cx, cy};
}

int ListView::Image(int item, UINT* overlay) {
  *overlay = StateOf(item) & LVIS_OVERLAYMASK;
  const int image = OwnerData() ? I_IMAGECALLBACK : rows_[item].image;
  if (image != I_IMAGECALLBACK) return image;
  NMLVDISPINFO info;
  info.item.mask = LVIF_IMAGE;
  info.item.iItem = item;
  // An owner-data list has no rows_ entry to read, so lParam goes out as 0; the same test guards
  // the other places that fill in lParam.
  info.item.lParam = OwnerData() ? 0 : rows_[item].param;
  Notify(LVN_GETDISPINFO, &info.hdr);
  if ((info.item.mask & LVIF_STATE) && (info.item.stateMask & LVIS_OVERLAYMASK))
    *overlay = info.item.state & LVIS_OVERLAYMASK;
  return info.item.iImage;
}

// Answers the stored text, or asks the parent with LVN_GETDISPINFO if the list is owner data or
// the cell was set to LPSTR_TEXTCALLBACK. As that runs parent code, a caller has to test Dead()
// before it goes on.
std::string ListView::Text(int item, int subItem) {
  if (!Valid(item)) return {};
  const bool callback = OwnerData() || (subItem < static_cast<int>(rows_[item].callbacks.size()) && rows_[item].callbacks[subItem]);
  if (!callback) return subItem < static_cast<int>(rows_[item].texts.size()) ? rows_[item].texts[subItem] : std::string();
  char buffer[1024] = {};
  NMLVDISPINFO info;
  info.item.mask = LVIF_TEXT;
  info.item.iItem = item;
  info.item.iSubItem = subItem;
  info.item.pszText = buffer;
  info.item.cchTextMax = sizeof buffer;
  info.item.lParam = OwnerData() ? 0 : rows_[item].param;
  Notify(LVN_GETDISPINFO, &info.hdr);
  if (!info.item.pszText || info.item.pszText == LPSTR_TEXTCALLBACK) return {};
  // The parent may point at text of its own instead of filling the buffer.
  return std::string(info.item.pszText, strnlen(info.item.pszText, sizeof buffer));
}

// Spans the columns, not the client area. With a header of 20, rows of 17 and top_ 5, item 7 lies
// at 20 + 2 * 17 = 54 to 71; an item above top_ gets a position higher than the first visible row.
RECT ListView::RowRect(int item) const {
  const int y = HeaderHeight() + (item - top_) * RowHeight();
  return {-scrollX_, y, TotalWidth() - scrollX_, y + RowHeight()};
}

// Splits the first column, from the left, into indent, state column, icon and label. The item must
// be valid, since its stored indent is read.
RECT ListView::ItemRect(int item, int code) const {
  RECT row = RowRect(item);
  const int left = ColumnLeft(0) - scrollX_;
  const int right = left + ColumnWidth(0);
  const int iconWidth = SmallImageSize().cx;
  // Indent counts in icon widths: level 2 with 16 pixel icons and check boxes moves the icon by 32
  // + 17 = 49 pixels.
  const int indent = (OwnerData() ? 0 : rows_[item].indent * iconWidth) + StateWidth();
  RECT icon{left + indent, row.Top, left + indent + iconWidth, row.Bottom};
  // In a column narrower than what precedes the label, the label becomes empty instead of getting
  // a right edge left of its left one.
  RECT label{icon.Right, row.Top, std::max(right, icon.Right), row.Bottom};
  switch (code) {
    case LVIR_ICON: return icon;
    case LVIR_LABEL: return label;
    case LVIR_SELECTBOUNDS:
      if (exStyle_ & LVS_EX_FULLROWSELECT) return {icon.Left, row.Top, row.Right, row.Bottom};
      return {icon.Left, row.Top, label.Right, row.Bottom};
    default: return row;
  }
}

bool ListView::SubItemRect(int item, int subItem, int code, RECT* out) const {
  // A list without columns still accepts sub-item 0, the item itself.
  if (!Valid(item) || subItem < 0 || subItem >= std::max(Columns(), 1)) return false;
  if (subItem == 0) {
    *out = ItemRect(item, code);
    return true;
  }
  RECT row = RowRect(item);
  // Past sub-item 0 there is no icon or state column, so the code makes no difference and the
  // whole cell is answered.
  const int left = ColumnLeft(subItem) - scrollX_;
  *out = {left, row.Top, left + ColumnWidth(subItem), row.Bottom};
  return true;
}

int ListView::HitTest(LVHITTESTINFO* info, bool subItems) const {
  const RECT client = Client();
  const POINT p = info->pt;
  info->flags = 0;
  info->iItem = -1;
  info->iSubItem = 0;
  // A point outside the rows' area collects its directions and finds no item; the header counts as
  // above. A point to the upper left sets both LVHT_ABOVE and LVHT_TOLEFT.
  if (p.Y < HeaderHeight()) info->flags |= LVHT_ABOVE;
  if (p.Y >= client.Bottom) info->flags |= LVHT_BELOW;
  if (p.X < 0) info->flags |= LVHT_TOLEFT;
  if (p.X >= client.Right) info->flags |= LVHT_TORIGHT;
  if (info->flags) return -1;
  const int item = top_ + (p.Y - HeaderHeight()) / RowHeight();
  if (!Valid(item)) {
    info->flags = LVHT_NOWHERE;
    return -1;
  }
  // iSubItem receives the index of the column under the point, and stays 0 when the point is right
  // of the last one.
  if (subItems) {
    for (int c = 0; c < Columns(); ++c) {
      const int left = ColumnLeft(c) - scrollX_;
      if (p.X >= left && p.X < left + ColumnWidth(c)) info->iSubItem = c;
    }
  }
  const RECT icon = ItemRect(item, LVIR_ICON), label = ItemRect(item, LVIR_LABEL), row = RowRect(item);
  const int stateLeft = icon.Left - StateWidth();
  // Checked from left to right: state column, icon, label. Beyond the label the row still counts
  // as the label with full-row select or when the caller asks about sub-items; otherwise the point
  // is nowhere, even though a row is drawn at that height.
  if (StateWidth() && p.X >= stateLeft && p.X < icon.Left) info->flags = LVHT_ONITEMSTATEICON;
  else if (p.X >= icon.Left && p.X < icon.Right) info->flags = LVHT_ONITEMICON;
  else if (p.X >= label.Left && p.X < label.Right) info->flags = LVHT_ONITEMLABEL;
  else if ((exStyle_ & LVS_EX_FULLROWSELECT) && p.X >= row.Left && p.X < row.Right) info->flags = LVHT_ONITEMLABEL;
  else if (subItems && p.X >= row.Left && p.X < row.Right) info->flags = LVHT_ONITEMLABEL;
  else info->flags = LVHT_NOWHERE;
  if (info->flags == LVHT_NOWHERE) return -1;
  info->iItem = item;
  return item;
}

// One item's state changes, asked first (LVN_ITEMCHANGING may refuse) and told after.
bool ListView::ChangeState(int item, UINT state, UINT mask) {
  if (!Valid(item)) return false;
  const UINT old = StateOf(item);
  // Bits outside the mask are kept: an item both focused and selected (3), changed with state 0
  // and mask LVIS_SELECTED (2), becomes 1. If nothing differs the call succeeds without a
  // notification.
  const UINT wanted = (old & ~mask) | (state & mask);
  if (wanted == old) return true;
  NMLISTVIEW change;
  change.iItem = item;
  change.uNewState = wanted;
  change.uOldState = old;
  change.uChanged = LVIF_STATE;
  change.lParam = OwnerData() ? 0 : rows_[item].param;
  if (Notify(LVN_ITEMCHANGING, &change.hdr) || Dead() || !Valid(item)) return false;
  if ((wanted & LVIS_FOCUSED) && !(old & LVIS_FOCUSED)) {
    // The item that had the focus gives it up first, through a nested call with its own
    // notifications. It is looked up before the new bit is stored, while the old holder is still
    // the one to find.
    const int previous = NextItem(-1, LVNI_FOCUSED);
    if (previous >= 0 && previous != item) ChangeState(previous, 0, LVIS_FOCUSED);
  }
  if ((wanted & LVIS_SELECTED) && !(old & LVIS_SELECTED) && (Style() & LVS_SINGLESEL)) {
    // With LVS_SINGLESEL the other selected items are cleared before this one is set.
    for (int i = NextItem(-1, LVNI_SELECTED); i >= 0; i = NextItem(i, LVNI_SELECTED))
      if (i != item) ChangeState(i, 0, LVIS_SELECTED);
  }
  // Checked once more, because the nested changes above called the parent too.
  if (Dead() || !Valid(item)) return false;
  // Bits and tallies are up to date before LVN_ITEMCHANGED goes out, so a parent that queries the
  // list from its handler sees the new state.
  State(item) = wanted;
  TallyChange(item, old, wanted);
  InvalidateRow(item);
  Notify(LVN_ITEMCHANGED, &change.hdr);
  return true;
}

void ListView::InvalidateRow(int item) {
  if (!redraw_) return;
  RECT r = RowRect(item);
  r.Left = 0;
  r.Right = Client().Right;
  InvalidateRect(window_, &r, TRUE);
}

void ListView::SetStateAll(UINT state, UINT mask) {
  // Count() is read again on each turn, as the parent may delete items while it is told of the
  // changes.
  for (int i = 0; i < Count() && !Dead(); ++i) ChangeState(i, state, mask);
}

// Clears the selection except for the given item, then selects that one. An item that was selected
// already stays untouched and sends nothing. With -1 the whole selection is cleared.
void ListView::SelectOnly(int item) {
  for (int i = NextItem(-1, LVNI_SELECTED); i >= 0 && !Dead(); i = NextItem(i, LVNI_SELECTED))
    if (i != item) ChangeState(i, 0, LVIS_SELECTED);
  if (Valid(item)) ChangeState(item, LVIS_SELECTED, LVIS_SELECTED);
}

void ListView::SetFocusItem(int item) {
  if (Valid(item)) ChangeState(item, LVIS_FOCUSED, LVIS_FOCUSED);
}

// Takes an item's bits before and after a change and counts the two tallied bits that differ. If
// three items are selected and the hinted one is cleared, the count falls to 2 and the hint to -1,
// so NextItem walks the rows until a new selection sets a hint.
void ListView::TallyChange(int item, UINT before, UINT after) {
  for (auto [bit, tally] : {std::pair{LVIS_FOCUSED, &focusTally_}, std::pair{LVIS_SELECTED, &selectTally_}}) {
    if ((before & bit) == (after & bit)) continue;
    tally->count += (after & bit) ? 1 : -1;
    if (after & bit) tally->hint = item;
    else if (tally->hint == item) tally->hint = -1;
  }
}

// Counts stay as they are, because a row is inserted with no state and gets its bits through
// ChangeState. A hint at 4 becomes 5 when a row goes in at 2.
void ListView::TallyInsert(int item) {
  for (StateTally* tally : {&focusTally_, &selectTally_})
    if (tally->hint >= item) ++tally->hint;
}

// Needs the bits the item has at removal, so it runs before the item's entry is erased. A hint at
// 4 becomes 3 when row 2 goes.
void ListView::TallyRemove(int item, UINT state) {
  for (auto [bit, tally] : {std::pair{LVIS_FOCUSED, &focusTally_}, std::pair{LVIS_SELECTED, &selectTally_}}) {
    if (state & bit) --tally->count;
    if (tally->hint == item) tally->hint = -1;
    else if (tally->hint > item) --tally->hint;
  }
}

// Finds the nearest item after start, or before it with LVNI_ABOVE, that has all the wanted bits;
// start itself is not considered, so -1 begins at the first item. Without a state flag every item
// matches and the neighbour is answered.
int ListView::NextItem(int start, UINT flags) const {
  const UINT want = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
  auto matches = [&](int i) { return (StateOf(i) & want) == want; };
  // The only focused or selected item, where it was last set, answers at once.
  for (auto [bit, tally] : {std::pair{LVNI_FOCUSED, &focusTally_}, std::pair{LVNI_SELECTED, &selectTally_}}) {
    if (!(want & bit)) continue;
    if (tally->count == 0) return -1;
    if (tally->count == 1 && Valid(tally->hint) && matches(tally->hint)) {
      // The single match counts only if it lies in the direction searched. With item 7 the sole
      // selected one, a search from -1 finds 7 and the next, from 7, answers -1, which ends loops
      // such as the one in SelectOnly.
      const bool ahead = (flags & LVNI_ABOVE) ? tally->hint < start : tally->hint > start;
      return ahead ? tally->hint : -1;
    }
  }
  if (flags & LVNI_ABOVE) {
    for (int i = start - 1; i >= 0; --i)
      if (matches(i)) return i;
    return -1;
  }
  for (int i = start + 1; i < Count(); ++i)
    if (matches(i)) return i;
  return -1;
}

void ListView::SetTop(int top) {
  // The last page stays full: 100 rows with a page of 10 allow 90 at most. A list shorter than a
  // page stays at 0.
  top = std::clamp(top, 0, std::max(Count() - PageRows(), 0));
  if (top == top_) return;
  // The label edit stays where it was put: over another item once the rows move.
  labelEdit_.End(true);
  // Ending the edit notifies the parent, which may have destroyed the list.
  if (Dead()) return;
  top_ = top;
  UpdateScrollBars();
  Invalidate();
}

void ListView::SetScrollX(int x) {
  x = std::clamp(x, 0, std::max(TotalWidth() - Client().Right, 0));
  // This return also ends the circle in which SetScrollX calls Layout, Layout calls
  // UpdateScrollBars, and that calls SetScrollX again.
  if (x == scrollX_) return;
  labelEdit_.End(true);
  if (Dead()) return;
  scrollX_ = x;
  Layout();
  Invalidate();
}

void ListView::EnsureVisible(int item, bool partialOk) {
  if (!Valid(item)) return;
  const int page = PageRows();
  if (item < top_) SetTop(item);
  else if (item >= top_ + page) {
    // True for the row cut off by the bottom edge, the one right after the last whole row; with
    // partialOk it counts as visible.
    const bool partlyShown = item == top_ + page && partialOk;
    // Scrolls just far enough to make the item the last whole row: item 14 with a page of 10 gives
    // top 5, which shows 5..14.
    if (!partlyShown) SetTop(item - page + 1);
  }
}

void ListView::UpdateScrollBars() {
  if (updatingBars_ || !redraw_ || (Style() & LVS_NOSCROLL)) return;
  updatingBars_ = true;
  SetListScrollBar(window_, ListBar::Vertical, Count(), PageRows(), top_);
  SetListScrollBar(window_, ListBar::Horizontal, TotalWidth(), Client().Right, scrollX_);
  // PageRows is asked again here, since a horizontal bar that has just appeared or gone changes
  // the height left for rows.
  top_ = std::clamp(top_, 0, std::max(Count() - PageRows(), 0));
  updatingBars_ = false;
  // The range may have shrunk (the vertical bar went and the columns fit): a sideways scroll past
  // it would have no bar to bring the rows and the header back.
  SetScrollX(scrollX_);
}

LRESULT ListView::InsertItem(const LVITEM* item) {
  // An owner-data list takes its items from LVM_SETITEMCOUNT and refuses inserted ones.
  if (!item || OwnerData()) return -1;
  int index = std::clamp(item->iItem, 0, Count());
  ListRow row;
  row.texts.resize(1);
  row.callbacks.resize(1);
  if (item->mask & LVIF_TEXT) {
    if (item->pszText == LPSTR_TEXTCALLBACK) row.callbacks[0] = true;
    else if (item->pszText) row.texts[0] = item->pszText;
  }
  // A sorted list ignores the requested index and looks for the place itself. Equal texts stay in
  // order of insertion: adding another "b" to a, b, b puts it at 3. A callback text compares as
  // empty; the parent is not asked for it.
  if (Style() & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
    const bool down = (Style() & LVS_SORTDESCENDING) != 0;
    index = 0;
    while (index < Count() && (down ? AnsiCompareText(rows_[index].texts[0], row.texts[0]) >= 0
                                    : AnsiCompareText(rows_[index].texts[0], row.texts[0]) <= 0))
      ++index;
  }
  if (item->mask & LVIF_IMAGE) row.image = item->iImage;
  if (item->mask & LVIF_PARAM) row.param = item->lParam;
  if (item->mask & LVIF_INDENT) row.indent = item->iIndent;
  const UINT state = (item->mask & LVIF_STATE) ? (item->state & item->stateMask) : 0;
  rows_.insert(rows_.begin() + index, std::move(row));
  TallyInsert(index);
  if (mark_ >= index) ++mark_;
  NMLISTVIEW inserted;
  inserted.iItem = index;
  Notify(LVN_INSERTITEM, &inserted.hdr);
  // The row went in with no state, so its initial bits are set here, where the notifications, the
  // single-selection rule and the tallies apply to them.
  if (state && !Dead()) ChangeState(index, state, state);
  UpdateScrollBars();
  Invalidate();
  return index;
}

bool ListView::SetItem(const LVITEM* item) {
  if (!item || !Valid(item->iItem) || item->iSubItem < 0) return false;
  // A refused state change does not stop the rest; the other fields are still stored.
  if (item->mask & LVIF_STATE) ChangeState(item->iItem, item->state, item->stateMask);
  if (OwnerData() || Dead() || !Valid(item->iItem)) return !Dead();
  // Taken only after the state change: the parent may have deleted rows meanwhile, and an earlier
  // reference could point into freed storage.
  ListRow& row = rows_[item->iItem];
  if (item->mask & LVIF_TEXT) {
    // Grows just far enough for the sub-item: index 3 makes four entries, and those skipped over
    // are empty texts.
    const size_t n = static_cast<size_t>(item->iSubItem) + 1;
    if (row.texts.size() < n) {
      row.texts.resize(n);
      row.callbacks.resize(n);
    }
    row.callbacks[item->iSubItem] = item->pszText == LPSTR_TEXTCALLBACK;
    row.texts[item->iSubItem] = item->pszText && item->pszText != LPSTR_TEXTCALLBACK ? item->pszText : "";
  }
  // Image, param and indent belong to the whole row, so they are ignored when a sub-item is
  // addressed.
  if (item->iSubItem == 0) {
    if (item->mask & LVIF_IMAGE) row.image = item->iImage;
    if (item->mask & LVIF_PARAM) row.param = item->lParam;
    if (item->mask & LVIF_INDENT) row.indent = item->iIndent;
  }
  InvalidateRow(item->iItem);
  return true;
}

bool ListView::GetItem(LVITEM* item) {
  if (!item || !Valid(item->iItem)) return false;
  if ((item->mask & LVIF_TEXT) && item->pszText && item->cchTextMax > 0) {
    const std::string text = Text(item->iItem, item->iSubItem);
    // Leaves room for the closing zero: with cchTextMax 5, "Budget" is answered as "Budg".
    const size_t n = std::min(text.size(), static_cast<size_t>(item->cchTextMax - 1));
    std::memcpy(item->pszText, text.data(), n);
    item->pszText[n] = 0;
  }
  if (item->mask & LVIF_STATE) item->state = StateOf(item->iItem) & item->stateMask;
  // An owner-data list stores none of these fields, so the caller's values are left as they were.
  if (!OwnerData()) {
    const ListRow& row = rows_[item->iItem];
    if (item->mask & LVIF_IMAGE) item->iImage = row.image;
    if (item->mask & LVIF_PARAM) item->lParam = row.param;
    if (item->mask & LVIF_INDENT) item->iIndent = row.indent;
  }
  return true;
}

bool ListView::DeleteItem(int item) {
  if (!Valid(item)) return false;
  // An edit open on the item is dropped without saving, before the row it belongs to disappears.
  if (labelEdit_.Window() && editItem_ == item) labelEdit_.End(false);
  tip_.Hide();
  tipItem_ = -1;
  NMLISTVIEW deleted;
  deleted.iItem = item;
  deleted.lParam = OwnerData() ? 0 : rows_[item].param;
  // Sent while the item still exists, so the parent can read it one last time; the checks after it
  // allow for a parent that changed the list in its handler.
  Notify(LVN_DELETEITEM, &deleted.hdr);
  if (Dead() || !Valid(item)) return false;
  // Has to come before the erase, which takes the state bits away.
  TallyRemove(item, StateOf(item));
  if (OwnerData()) {
    ownerStates_.erase(ownerStates_.begin() + item);
    --ownerCount_;
  } else {
    rows_.erase(rows_.begin() + item);
  }
  if (mark_ > item) --mark_;
  else if (mark_ == item) mark_ = -1;
  // UpdateScrollBars clamps too, but returns early while redrawing is off, and top_ must not point
  // past the rows until then.
  top_ = std::clamp(top_, 0, std::max(Count() - PageRows(), 0));
  UpdateScrollBars();
  Invalidate();
  return true;
}

bool ListView::DeleteAll() {
  labelEdit_.End(false);
  tip_.Hide();
  tipItem_ = -1;
  NMLISTVIEW all;
  all.iItem = -1;
  // A parent that answers TRUE does not want an LVN_DELETEITEM per item.
  const bool quiet = OwnerData() || Notify(LVN_DELETEALLITEMS, &all.hdr) != 0;
  if (Dead()) return false;
  // The rows stay in place during these notifications, so index i keeps its meaning and the parent
  // can still query the item; they are cleared together afterwards.
  if (!quiet) {
    for (int i = 0; i < Count() && !Dead(); ++i) {
      NMLISTVIEW deleted;
      deleted.iItem = i;
      deleted.lParam = rows_[i].param;
      Notify(LVN_DELETEITEM, &deleted.hdr);
    }
  }
  rows_.clear();
  ownerStates_.clear();
  // Goes with the emptied state storage: a count left over would make NextItem search for items
  // that are gone.
  TallyClear();
  ownerCount_ = 0;
  top_ = 0;
  mark_ = -1;
  UpdateScrollBars();
  Invalidate();
  return true;
}

int ListView::InsertColumn(int index, const LVCOLUMN* column) {
  if (!column) return -1;
  index = std::clamp(index, 0, Columns());
  HDITEM item;
  item.mask = HDI_WIDTH | HDI_FORMAT | HDI_TEXT;
  item.cxy = (column->mask & LVCF_WIDTH) ? column->cx : 0;
  // The alignment bits have the same values in list and header formats, so they are passed on
  // unchanged.
  item.fmt = HDF_STRING | ((column->mask & LVCF_FMT) ? (column->fmt & LVCFMT_JUSTIFYMASK) : 0);
  item.pszText = (column->mask & LVCF_TEXT) ? column->pszText : nullptr;
  // A caption shows whole: a width too narrow for it (laid out with a narrower font than the one
  // drawing it) grows to what it needs; a hidden column (width 0) stays hidden.
  if (item.cxy > 0 && item.pszText) item.cxy = std::max(item.cxy, CaptionWidth(item.pszText));
  // The first column is always left-aligned.
  if (index == 0) item.fmt &= ~HDF_JUSTIFYMASK;
  // Section and ListColumn go in at the same index, keeping the two in step. Layout follows both,
  // since TotalWidth walks columns_ and asks the header for each width.
  SendMessage(header_, HDM_INSERTITEM, index, reinterpret_cast<LPARAM>(&item));
  ListColumn c;
  c.subItem = (column->mask & LVCF_SUBITEM) ? column->iSubItem : index;
  c.image = (column->mask & LVCF_IMAGE) ? column->iImage : 0;
  columns_.insert(columns_.begin() + index, c);
  Layout();
  Invalidate();
  return index;
}

bool ListView::SetColumn(int index, const LVCOLUMN* column) {
  if (!column || index < 0 || index >= Columns()) return false;
  HDITEM item;
  if (column->mask & LVCF_WIDTH) {
    item.mask |= HDI_WIDTH;
    item.cxy = column->cx;
  }
  if (column->mask & LVCF_FMT) {
    item.mask |= HDI_FORMAT;
    // Keeps the first column left-aligned, as InsertColumn does.
    item.fmt = HDF_STRING | (index == 0 ? 0 : (column->fmt & LVCFMT_JUSTIFYMASK));
  }
  if (column->mask & LVCF_TEXT) {
    item.mask |= HDI_TEXT;
    item.pszText = column->pszText;
  }
  if (column->mask & LVCF_SUBITEM) columns_[index].subItem = column->iSubItem;
  if (column->mask & LVCF_IMAGE) columns_[index].image = column->iImage;
  if (item.mask) SendMessage(header_, HDM_SETITEM, index, reinterpret_cast<LPARAM>(&item));
  Layout();
  Invalidate();
  return true;
}

bool ListView::GetColumn(int index, LVCOLUMN* column) const {
  if (!column || index < 0 || index >= Columns()) return false;
  HDITEM item;
  // The header writes the caption straight into the caller's buffer, so text is asked for only
  // when the caller's mask includes it.
  item.mask = HDI_WIDTH | HDI_FORMAT | ((column->mask & LVCF_TEXT) ? HDI_TEXT : 0);
  item.pszText = column->pszText;
  item.cchTextMax = column->cchTextMax;
  SendMessage(header_, HDM_GETITEM, index, reinterpret_cast<LPARAM>(&item));
  if (column->mask & LVCF_WIDTH) column->cx = item.cxy;
  if (column->mask & LVCF_FMT) column->fmt = item.fmt & LVCFMT_JUSTIFYMASK;
  if (column->mask & LVCF_SUBITEM) column->iSubItem = columns_[index].subItem;
  if (column->mask & LVCF_IMAGE) column->iImage = columns_[index].image;
  if (column->mask & LVCF_ORDER) column->iOrder = index;
  return true;
}

int ListView::CaptionWidth(const char* caption) const { return TextWidth(caption) + 2 * kHeaderTextMargin; }

// Sets a width in pixels, or works one out for the two LVSCW_ values. The result is stored in the
// header, and Layout then adapts the header's extent and the bars.
bool ListView::SetColumnWidth(int index, int width) {
  if (index < 0 || index >= Columns()) return false;
  if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
    int widest = 0;
    // Owner data can hold millions of items: only the ones in view are measured.
    const int first = OwnerData() ? top_ : 0;
    // The extra row is the one cut off at the bottom edge.
    const int last = OwnerData() ? std::min(Count(), top_ + PageRows() + 1) : Count();
    for (int i = first; i < last && !Dead(); ++i) widest = std::max(widest, TextWidth(ShownText(Text(i, columns_[index].subItem))));
    // Adds 2 * 2 + 4 = 8 pixels, so a widest text of 100 asks for 108.
    widest += 2 * kLabelPadding + 4;
    if (width == LVSCW_AUTOSIZE_USEHEADER) {
      char text[256] = {};
      HDITEM item;
      item.mask = HDI_TEXT;
      item.pszText = text;
      item.cchTextMax = sizeof text;
      SendMessage(header_, HDM_GETITEM, index, reinterpret_cast<LPARAM>(&item));
      widest = std::max(widest, CaptionWidth(text));
      // The last column fills what is left of the client area.
      if (index == Columns() - 1) widest = std::max(widest, Client().Right - ColumnLeft(index));
    }
    width = widest;
  }
  HDITEM item;
  item.mask = HDI_WIDTH;
  // Other negative widths end up as 0, a hidden column.
  item.cxy = std::max(width, 0);
  SendMessage(header_, HDM_SETITEM, index, reinterpret_cast<LPARAM>(&item));
  Layout();
  Invalidate();
  return true;
}

// Handles a press of either button and a double click in a fixed order: close the edit, take the
// focus, change the selection, look for a drag, then tell the parent. The parent therefore sees
// the new selection when its click notification arrives.
void ListView::Click(POINT p, WPARAM keys, UINT code) {
  labelEdit_.End(true);
  if (GetFocus() != window_) SetFocus(window_);
  if (Dead()) return;
  LVHITTESTINFO hit;
  hit.pt = p;
  const int item = HitTest(&hit, true);
  if (code == NM_CLICK && item >= 0 && hit.flags == LVHT_ONITEMSTATEICON && CheckBoxes()) {
    // A click on the check box ticks or clears it and leaves the selection alone.
    ChangeState(item, (StateOf(item) & LVIS_STATEIMAGEMASK) == kCheckedState ? 1U << 12 : kCheckedState,
                LVIS_STATEIMAGEMASK);
    return;
  }
  // A double click on an item selects it as a click does: its first press may have found another
  // item there (the rows moved between the two presses). One on no item leaves the selection.
  if (code == NM_CLICK || code == NM_RCLICK || (code == NM_DBLCLK && item >= 0)) {
    // In a single-selection list Shift and Ctrl have no effect, and the click is handled as a
    // plain one.
    const bool shift = (keys & MK_SHIFT) && !(Style() & LVS_SINGLESEL);
    const bool control = (keys & MK_CONTROL) && !(Style() & LVS_SINGLESEL);
    if (item < 0) {
      // A click on no item clears the selection, unless Ctrl is held.
      if (!control) SelectOnly(-1);
    } else if (shift) {
      // The range runs from the mark, which is not moved: with mark 3, Shift+click on 6 selects
      // 3..6, and another on 1 then selects 1..3. With Ctrl held as well the range is added to the
      // selection.
      const int from = Valid(mark_) ? mark_ : item;
      if (!control) SelectOnly(-1);
      for (int i = std::min(from, item); i <= std::max(from, item) && !Dead(); ++i) ChangeState(i, LVIS_SELECTED, LVIS_SELECTED);
      SetFocusItem(item);
    } else if (control) {
      ChangeState(item, StateOf(item) & LVIS_SELECTED ? 0 : LVIS_SELECTED, LVIS_SELECTED);
      SetFocusItem(item);
      mark_ = item;
    } else if (code != NM_RCLICK || !(StateOf(item) & LVIS_SELECTED)) {
      // A right click on an item that is already selected does not come here, so a selection of
      // several items survives for a context menu to work on.
      SelectOnly(item);
      SetFocusItem(item);
      mark_ = item;
    }
  }
  if (Dead()) return;
  // Pressing on an item and moving away with the button down starts a drag instead of a click.
  if (code == NM_CLICK && item >= 0) {
    POINT screen = p;
    ClientToScreen(window_, &screen);
    // DragDetect takes screen coordinates and runs its own message loop until the button is
    // released or the mouse moves off, so the control may be gone when it returns.
    if (DragDetect(window_, screen)) {
      if (Dead()) return;
      NMLISTVIEW drag;
      drag.iItem = item;
      drag.ptAction = p;
      drag.lParam = OwnerData() ? 0 : rows_[item].param;
      Notify(LVN_BEGINDRAG, &drag.hdr);
      return;
    }
    if (Dead()) return;
  }
  NMITEMACTIVATE activate;
  // Stays -1 for a click on no item; the parent is told of that one too.
  activate.iItem = item;
  activate.iSubItem = hit.iSubItem;
  activate.ptAction = p;
  activate.uKeyFlags = static_cast<UINT>(keys & (MK_SHIFT | MK_CONTROL));
  Notify(code, &activate.hdr);
}

// Tells the parent of the key first, then works out a target row from the focused or selected one.
// Only the navigation keys reach the code after the switch, which selects, focuses and scrolls to
// the target; the others return from inside it.
void ListView::KeyDown(UINT key) {
  NMLVKEYDOWN down;
  down.wVKey = static_cast<WORD>(key);
  Notify(LVN_KEYDOWN, &down.hdr);
  if (Dead() || Count() == 0) return;
  const int focus = NextItem(-1, LVNI_FOCUSED);
  // A selection the program made names no focused item; the keys move on from it all the same,
  // as from a row the user clicked.
  const int selected = NextItem(-1, LVNI_SELECTED);
  const int from = focus >= 0 ? focus : selected;
  // A row that shows the focus while no row is selected (a list just filled and entered by Tab)
  // is where the keys start: the first arrow selects it rather than stepping past it unseen.
  const bool onFocus = focus >= 0 && selected < 0;
  int target = -1;
  switch (key) {
    // With row 4 focused and selected, Up goes to 3. With row 4 focused but nothing selected it
    // stays on 4 and selects it, and with neither it starts at 0.
    case VK_UP: target = from < 0 || onFocus ? std::max(from, 0) : from - 1; break;
    case VK_DOWN: target = from < 0 || onFocus ? std::max(from, 0) : from + 1; break;
    // A page step is one row short of the page, so one known row stays in view: with a page of 10,
    // Page Up from 20 goes to 11 and Page Down to 29. The clamp below catches both ends.
    case VK_PRIOR: target = from - std::max(PageRows() - 1, 1); break;
    case VK_NEXT: target = from + std::max(PageRows() - 1, 1); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = Count() - 1; break;
    case VK_SPACE:
      // Space selects the focused row; with Ctrl held (a negative key state means the key is down)
      // it clears a row that is already selected.
      if (Valid(focus)) ChangeState(focus, StateOf(focus) & LVIS_SELECTED && GetKeyState(VK_CONTROL) < 0 ? 0 : LVIS_SELECTED, LVIS_SELECTED);
      return;
    case VK_F2:
      if (Valid(focus) && (Style() & LVS_EDITLABELS)) EditLabel(focus);
      return;
    case VK_RETURN: Notify(NM_RETURN); return;
    case 'A':
      // Ctrl+A selects every item of a list that takes more than one.
      if (GetKeyState(VK_CONTROL) < 0 && !(Style() & LVS_SINGLESEL)) SetStateAll(LVIS_SELECTED, LVIS_SELECTED);
      return;
    default: return;
  }
  // Count() is at least 1 unless the parent emptied the list in between, so an arrow at either end
  // simply stays on the outermost row.
  target = std::clamp(target, 0, Count() - 1);
  const bool shift = GetKeyState(VK_SHIFT) < 0 && !(Style() & LVS_SINGLESEL);
  const bool control = GetKeyState(VK_CONTROL) < 0 && !(Style() & LVS_SINGLESEL);
  if (shift) {
    // The range grows from the mark, which stays put, so repeated Shift+arrow presses widen or
    // narrow it from the same end.
    const int from = Valid(mark_) ? mark_ : target;
    SelectOnly(-1);
    for (int i = std::min(from, target); i <= std::max(from, target) && !Dead(); ++i) ChangeState(i, LVIS_SELECTED, LVIS_SELECTED);
  } else if (!control) {
    SelectOnly(target);
    mark_ = target;
  }
  // With Ctrl alone neither branch ran: the focus moves and the selection stays, ready for Space
  // to act on the row.
  SetFocusItem(target);
  EnsureVisible(target, false);
}

void ListView::TypeAhead(char c) {
  const int focus = NextItem(-1, LVNI_FOCUSED);
  // Starts from the focused item, or from the first selected one if none is focused. Reading the
  // texts may call the parent, hence the Dead() test below.
  const int found = search_.Find(c, Count(), focus >= 0 ? focus : NextItem(-1, LVNI_SELECTED),
                                 [this](int i) { return Text(i, 0); });
  if (found < 0 || Dead()) return;
  SelectOnly(found);
  mark_ = found;
  SetFocusItem(found);
  EnsureVisible(found, false);
}

// Info tips: the parent is asked for an item's tip once the mouse rests on it.
void ListView::TrackHover(POINT p) {
  if (!(exStyle_ & LVS_EX_INFOTIP)) return;
  LVHITTESTINFO hit;
  hit.pt = p;
  const int item = HitTest(&hit, true);
  // Leaving the item takes its tip away and clears the armed flag, so that ArmHover really asks
  // for a new hover. While the mouse stays on the tip's own item, the tip is left alone.
  if (item != tipItem_) {
    tip_.Hide();
    tipItem_ = -1;
    tip_.ResetHover();
  }
  tip_.ArmHover(window_);
}

void ListView::ShowInfoTip(POINT p) {
  // A hover request is used up once WM_MOUSEHOVER arrives, so the flag is cleared to let the next
  // mouse move ask again.
  tip_.ResetHover();
  LVHITTESTINFO hit;
  hit.pt = p;
  const int item = HitTest(&hit, true);
  if (item < 0 || item == tipItem_) return;
  char buffer[1024] = {};
  NMLVGETINFOTIP tip;
  tip.pszText = buffer;
  tip.cchTextMax = sizeof buffer;
  tip.iItem = item;
  tip.iSubItem = hit.iSubItem;
  tip.lParam = OwnerData() ? 0 : rows_[item].param;
  const std::string label = ShownText(Text(item, 0));
  // LVGIT_UNFOLDED: the label is shown whole, so the tip need not repeat it.
  tip.dwFlags = TextWidth(label) + 2 * kLabelPadding <= ItemRect(item, LVIR_LABEL).Width() ? 1 : 0;
  Notify(LVN_GETINFOTIP, &tip.hdr);
  // The buffer started out empty; if the parent put nothing into it, the item has no tip and none
  // is shown.
  if (Dead() || !buffer[0]) return;
  POINT screen = p;
  ClientToScreen(window_, &screen);
  tipItem_ = item;
  tip_.Show(window_, screen, std::string(buffer, strnlen(buffer, sizeof buffer)), Font());
}

HWND ListView::EditLabel(int item) {
  labelEdit_.End(true);
  if (Dead() || !Valid(item)) return nullptr;
  // Scrolls before the rectangle is taken, as the label's place depends on top_.
  EnsureVisible(item, false);
  NMLVDISPINFO begin;
  begin.item.iItem = item;
  begin.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
  begin.item.lParam = OwnerData() ? 0 : rows_[item].param;
  // A non-zero answer refuses the edit.
  if (Notify(LVN_BEGINLABELEDIT, &begin.hdr) || Dead() || !Valid(item)) return nullptr;
  const RECT label = ItemRect(item, LVIR_LABEL);
  const std::string text = Text(item, 0);
  // At least as wide as the label, and wider if the text needs it: a 100 pixel text over an 80
  // pixel label gets 116. One more pixel above and below makes up for part of the edit's border.
  RECT place{label.Left, label.Top - 1, label.Left + std::max(TextWidth(text) + 16, label.Width()), label.Bottom + 1};
  // Set before Begin, because the edit may lose the focus at once and EndEdit would then need the
  // item.
  editItem_ = item;
  labelEdit_.Begin(window_, place, text, Font(), [this](bool save, const std::string& edited) { EndEdit(save, edited); });
  return labelEdit_.Window();
}

void ListView::EndEdit(bool save, const std::string& edited) {
  const int item = editItem_;
  // Cleared before the parent is notified, so that a delete or a new edit from its handler does
  // not meet the old index.
  editItem_ = -1;
  std::string buffer = edited;
  NMLVDISPINFO end;
  end.item.mask = LVIF_TEXT;
  end.item.iItem = item;
  // A null text tells the parent that the edit was dropped.
  end.item.pszText = save ? buffer.data() : nullptr;
  end.item.cchTextMax = static_cast<int>(buffer.size()) + 1;
  end.item.lParam = OwnerData() || !Valid(item) ? 0 : rows_[item].param;
  const bool accept = Notify(LVN_ENDLABELEDIT, &end.hdr) != 0;
  // The text is stored only if the parent answers non-zero. An owner-data list stores nothing: the
  // parent has been given the text and supplies it when asked.
  if (!Dead() && save && accept && Valid(item) && !OwnerData()) {
    LVITEM set;
    set.mask = LVIF_TEXT;
    set.iItem = item;
    set.pszText = buffer.data();
    SetItem(&set);
  }
}

// Sends one NM_CUSTOMDRAW stage and returns the parent's CDRF_ answer. The colours go both ways:
// the parent may change them, and the caller draws with what comes back. Stages without colours
// pass null, and -1 as item stands for the whole control.
LRESULT ListView::CustomDraw(DWORD stage, HDC dc, const RECT& rect, int item, int subItem, COLORREF* text, COLORREF* back) {
  NMLVCUSTOMDRAW draw;
  draw.nmcd.dwDrawStage = stage;
  draw.nmcd.hdc = dc;
  draw.nmcd.rc = rect;
  draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(item < 0 ? 0 : item);
  if (item >= 0 && Valid(item)) {
    const UINT state = StateOf(item);
    draw.nmcd.uItemState = ((state & LVIS_SELECTED) ? CDIS_SELECTED : 0) | ((state & LVIS_FOCUSED) && focused_ ? CDIS_FOCUS : 0);
    draw.nmcd.lItemlParam = OwnerData() ? 0 : rows_[item].param;
  }
  draw.clrText = text ? *text : 0;
  draw.clrTextBk = back ? *back : 0;
  draw.iSubItem = subItem;
  const LRESULT result = Notify(NM_CUSTOMDRAW, &draw.nmcd.hdr);
  if (text) *text = draw.clrText;
  if (back) *back = draw.clrTextBk;
  return result;
}

void ListView::PaintStateImage(HDC dc, int item, const RECT& row) {
  const RECT icon = ItemRect(item, LVIR_ICON);
  if (!CheckBoxes()) {
    // The state image index sits in bits 12 to 15: 0x2000 gives 2.
    const int index = static_cast<int>((StateOf(item) & LVIS_STATEIMAGEMASK) >> 12);
    if (index)
      ImageList_Draw(images_[LVSIL_STATE], index, dc, icon.Left - StateWidth(),
                     row.Top + (row.Height() - StateImageSize().cy) / 2, ILD_TRANSPARENT);
    return;
  }
  // Two pixels of margin on each side of the box make up the 13 + 4 = 17 of StateWidth. In a 17
  // pixel row the box starts (17 - 13) / 2 = 2 below the top.
  const int left = icon.Left - StateWidth() + 2;
  const int top = row.Top + (row.Height() - kCheckBoxSize) / 2;
  RECT box{left, top, left + kCheckBoxSize, top + kCheckBoxSize};
  const bool checked = (StateOf(item) & LVIS_STATEIMAGEMASK) == kCheckedState;
  DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (checked ? DFCS_CHECKED : 0));
}

// Paints from back to front: background, rows with icon, highlight, texts and focus rectangle,
// then grid lines. The parent's answer to the first custom draw stage decides which later stages
// it is sent. Texts and images may come from the parent, so Dead() is tested again and again along
// the way.
void ListView::Paint(HDC dc, const RECT& clip) {
  const RECT client = Client();
  const COLORREF background = back_ == kDefaultColour ? GetSysColor(COLOR_WINDOW) : back_;
  // With kNoColour nothing is filled and whatever is already on the device context stays visible.
  if (back_ != kNoColour) {
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(dc, &clip, brush);
    DeleteObject(brush);
  }
  HGDIOBJ oldFont = SelectObject(dc, Font());
  const LRESULT whole = CustomDraw(CDDS_PREPAINT, dc, client, -1, 0, nullptr, nullptr);
  if (Dead() || (whole & CDRF_SKIPDEFAULT)) {
    SelectObject(dc, oldFont);
    return;
  }
  // Without the keyboard focus the selection is drawn only if LVS_SHOWSELALWAYS asks for it, and
  // then in the button colour.
  const bool showSelection = focused_ || (Style() & LVS_SHOWSELALWAYS);
  const int headerHeight = HeaderHeight();
  // One more than fits whole, for the row cut off at the bottom.
  const int page = PageRows() + 1;
  if (OwnerData() && top_ < Count()) {
    // The rows about to be asked for, so that the parent can fetch them at once.
    NMLVCACHEHINT hint;
    hint.iFrom = top_;
    // The last index is included in the range: top_ 20 and 25 items give 20..24.
    hint.iTo = std::min(top_ + page, Count()) - 1;
    Notify(LVN_ODCACHEHINT, &hint.hdr);
    if (Dead()) return;
  }
  const bool ownerDraw = (Style() & LVS_OWNERDRAWFIXED) && (Style() & LVS_TYPEMASK) == LVS_REPORT;
  for (int item = top_; item < Count() && item < top_ + page && !Dead(); ++item) {
    const RECT row = RowRect(item);
    // Rows outside the clip are skipped before their texts or images are asked of the parent.
    if (row.Bottom <= clip.Top || row.Top >= clip.Bottom) continue;
    const UINT state = StateOf(item);
    const bool selected = (state & LVIS_SELECTED) && showSelection;
    // With LVS_OWNERDRAWFIXED the parent draws the whole row through WM_DRAWITEM; the steps below,
    // custom draw included, are left out for it.
    if (ownerDraw) {
      DRAWITEMSTRUCT draw;
      draw.CtlType = ODT_LISTVIEW;
      draw.CtlID = static_cast<UINT>(Id());
      draw.itemID = static_cast<UINT>(item);
      draw.itemAction = ODA_DRAWENTIRE;
      draw.itemState = (selected ? ODS_SELECTED : 0) | ((state & LVIS_FOCUSED) && focused_ ? ODS_FOCUS : 0);
      draw.hwndItem = window_;
      draw.hDC = dc;
      draw.rcItem = row;
      draw.itemData = OwnerData() ? 0 : static_cast<ULONG_PTR>(rows_[item].param);
      if (HWND parent = Parent()) SendMessage(parent, WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
      continue;
    }
    // Started afresh for each row, so colours the parent sets for one item do not carry over to
    // the next.
    COLORREF textColour = text_ == kDefaultColour ? GetSysColor(COLOR_WINDOWTEXT) : text_;
    COLORREF backColour = textBack_ == kDefaultColour || textBack_ == kNoColour ? background : textBack_;
    LRESULT itemResult = 0;
    if (whole & CDRF_NOTIFYITEMDRAW) {
      itemResult = CustomDraw(CDDS_ITEMPREPAINT, dc, row, item, 0, &textColour, &backColour);
      if (Dead() || (itemResult & CDRF_SKIPDEFAULT)) continue;
    }
    if (StateWidth()) PaintStateImage(dc, item, row);
    if (images_[LVSIL_SMALL]) {
      const RECT icon = ItemRect(item, LVIR_ICON);
      UINT overlay = 0;
      const int image = Image(item, &overlay);
      if (Dead()) return;
      if (image >= 0)
        ImageList_Draw(images_[LVSIL_SMALL], image, dc, icon.Left, icon.Top + (row.Height() - SmallImageSize().cy) / 2,
                       ILD_TRANSPARENT | overlay | (selected && focused_ ? ILD_SELECTED : 0));
    }
    // With full-row select one fill covers the row from the label to the last column's edge,
    // leaving the icon free; the cells then only draw their text over it.
    if (selected && (exStyle_ & LVS_EX_FULLROWSELECT)) {
      RECT r = ItemRect(item, LVIR_LABEL);
      r.Right = ItemRect(item, LVIR_SELECTBOUNDS).Right;
      FillRect(dc, &r, GetSysColorBrush(focused_ ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    }
    for (int c = 0; c < std::max(Columns(), 1); ++c) {
      RECT cell;
      if (!SubItemRect(item, Columns() ? columns_[c].subItem : 0, c == 0 ? LVIR_LABEL : LVIR_BOUNDS, &cell)) continue;
      if (Columns()) {
        // The horizontal edges come from header section c, because a column's subItem need not
        // equal its position. The first column keeps its left edge, which already lies past the
        // icon.
        const int left = ColumnLeft(c) - scrollX_;
        cell.Left = c == 0 ? cell.Left : left;
        cell.Right = left + ColumnWidth(c);
      }
      // A hidden or fully covered column is passed over without asking the parent for its text.
      if (cell.Right <= cell.Left) continue;
      COLORREF cellText = textColour, cellBack = backColour;
      if ((itemResult & CDRF_NOTIFYSUBITEMDRAW)) {
        if (CustomDraw(CDDS_ITEMPREPAINT | CDDS_SUBITEM, dc, cell, item, c, &cellText, &cellBack) & CDRF_SKIPDEFAULT) continue;
        if (Dead()) return;
      }
      const bool highlight = selected && (c == 0 || (exStyle_ & LVS_EX_FULLROWSELECT));
      const std::string text = ShownText(Text(item, Columns() ? columns_[c].subItem : 0));
      if (Dead()) return;
      RECT textRect = cell;
      // An 80 pixel cell leaves 80 - 2 - 6 = 72 for the text in the first column and 80 - 6 - 6 =
      // 68 in the others.
      textRect.Left += c == 0 ? kLabelPadding : 6;
      textRect.Right -= 6;
      if (highlight) {
        if (c == 0 && !(exStyle_ & LVS_EX_FULLROWSELECT)) {
          RECT fill = cell;
          // The highlight hugs the label, 54 pixels for a text of 50, and stops at the column's
          // edge.
          fill.Right = std::min(cell.Right, cell.Left + TextWidth(text) + 2 * kLabelPadding);
          FillRect(dc, &fill, GetSysColorBrush(focused_ ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        }
        SetTextColor(dc, GetSysColor(focused_ ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      } else {
        // Filled only if it differs from the background painted at the start. A highlighted cell
        // does not get here, so the selection colours win over the parent's.
        if (cellBack != background && cellBack != kNoColour) {
          HBRUSH brush = CreateSolidBrush(cellBack);
          FillRect(dc, &cell, brush);
          DeleteObject(brush);
        }
        SetTextColor(dc, cellText);
      }
      SetBkMode(dc, TRANSPARENT);
      UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
      // The first column stays left-aligned whatever the header says; for the others the header's
      // format decides.
      if (c > 0) {
        HDITEM column;
        column.mask = HDI_FORMAT;
        SendMessage(header_, HDM_GETITEM, c, reinterpret_cast<LPARAM>(&column));
        if ((column.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT) format |= DT_RIGHT;
        else if ((column.fmt & HDF_JUSTIFYMASK) == HDF_CENTER) format |= DT_CENTER;
      }
      if (textRect.Right > textRect.Left) DrawText(dc, text.c_str(), static_cast<int>(text.size()), &textRect, format);
    }
    if ((state & LVIS_FOCUSED) && focused_) {
      RECT focus = ItemRect(item, LVIR_SELECTBOUNDS);
      if (!(exStyle_ & LVS_EX_FULLROWSELECT)) focus.Right = std::min(focus.Right, focus.Left + TextWidth(ShownText(Text(item, 0))) + 2 * kLabelPadding);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      DrawFocusRect(dc, &focus);
    }
    if (itemResult & CDRF_NOTIFYPOSTPAINT) CustomDraw(CDDS_ITEMPOSTPAINT, dc, row, item, 0, nullptr, nullptr);
  }
  if (!Dead() && (exStyle_ & LVS_EX_GRIDLINES)) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    const int right = std::min(TotalWidth() - scrollX_, static_cast<int>(client.Right));
    // Each line falls on the last pixel of a row, the one RowHeight adds: with a header of 20 and
    // rows of 17 at 36, 53 and so on. The lines go on below the last item to the bottom of the
    // window.
    for (int y = headerHeight + RowHeight() - 1; y < client.Bottom; y += RowHeight()) {
      MoveToEx(dc, 0, y, nullptr);
      LineTo(dc, right, y);
    }
    for (int c = 0; c < Columns(); ++c) {
      const int x = ColumnLeft(c) - scrollX_ + ColumnWidth(c) - 1;
      MoveToEx(dc, x, headerHeight, nullptr);
      LineTo(dc, x, client.Bottom);
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
  }
  if (!Dead() && (whole & CDRF_NOTIFYPOSTPAINT)) CustomDraw(CDDS_POSTPAINT, dc, client, -1, 0, nullptr, nullptr);
  SelectObject(dc, oldFont);
}

// The control's message switch. A message that breaks out of it, or has no case, goes to
// DefWindowProc; the LVM_ cases check indexes and pointers where the methods they call do not.
LRESULT ListView::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: Create(); return 0;
    case WM_DESTROY:
      // The edit is dropped and the stored rows are reported as deleted now, while the window
      // still exists to send from.
      labelEdit_.End(false);
      if (!OwnerData() && Count()) DeleteAll();
      return 0;
    case WM_SIZE: Layout(); Invalidate(); return 0;
    case WM_SETREDRAW: {
      redraw_ = wParam != 0;
      const LRESULT result = DefWindowProc(window_, message, wParam, lParam);
      // UpdateScrollBars does nothing while redraw_ is false, so this call makes up for those
      // skipped during the batch.
      if (redraw_) UpdateScrollBars();
      return result;
    }
    // Claims the erase as done: Paint fills the background itself, and a separate erase before it
    // would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      // A device context in wParam gets the whole client area, without BeginPaint, as the update
      // region has nothing to do with it.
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
      if (header_) SendMessage(header_, WM_SETFONT, wParam, lParam);
      // Row and header heights depend on the font, so the layout follows both font changes.
      Layout();
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font_);
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS: focused_ = true; Invalidate(); Notify(NM_SETFOCUS); return 0;
    case WM_KILLFOCUS: focused_ = false; Invalidate(); Notify(NM_KILLFOCUS); return 0;
    case WM_MOUSEMOVE: TrackHover({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_MOUSEHOVER: ShowInfoTip({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_MOUSELEAVE:
      tip_.Hide();
      tipItem_ = -1;
      tip_.ResetHover();
      return 0;
    case WM_LBUTTONDOWN:
      tip_.Hide();
      Click({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam, NM_CLICK);
      return 0;
    case WM_LBUTTONDBLCLK: Click({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam, NM_DBLCLK); return 0;
    case WM_RBUTTONDOWN: Click({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam, NM_RCLICK); return 0;
    case WM_KEYDOWN:
      tip_.Hide();
      KeyDown(static_cast<UINT>(wParam));
      return 0;
    case WM_CHAR: TypeAhead(static_cast<char>(wParam)); return 0;
    // A notch of 120 moves three rows; turning the wheel towards the user gives a negative delta
    // and so a larger top index.
    case WM_MOUSEWHEEL: SetTop(top_ - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3); return 0;
    case WM_VSCROLL: SetTop(ScrollRequestPosition(window_, ListBar::Vertical, wParam, top_, 1, PageRows(), Count())); return 0;
    case WM_HSCROLL:
      // An arrow click scrolls 8 pixels, a page click one client width.
      SetScrollX(ScrollRequestPosition(window_, ListBar::Horizontal, wParam, scrollX_, 8, Client().Right, TotalWidth()));
      return 0;
    case WM_DRAWITEM: {
      // Owner-drawn header sections are drawn by our parent.
      auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      HWND parent = GetParent(window_);
      if (draw && draw->hwndItem == header_ && parent) return SendMessage(parent, WM_DRAWITEM, wParam, lParam);
      break;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      // Only the header child is handled here; the label edit and others fall through to the
      // default.
      if (!header || header->hwndFrom != header_) break;
      if (header->code == HDN_ITEMCLICK) {
        NMLISTVIEW click;
        click.iSubItem = reinterpret_cast<NMHEADER*>(lParam)->iItem;
        Notify(LVN_COLUMNCLICK, &click.hdr);
        return 0;
      }
      // The header's notifications go on to our parent, which may refuse a change.
      HWND parent = GetParent(window_);
      const LRESULT result = parent ? SendMessage(parent, WM_NOTIFY, wParam, lParam) : 0;
      // Column widths have changed by now, and with them the range of the horizontal bar. The
      // parent's answer still goes back to the header, which uses it to allow or refuse a change.
      if (!Dead() && (header->code == HDN_ITEMCHANGED || header->code == HDN_ENDTRACK)) {
        UpdateScrollBars();
        Invalidate();
      }
      return result;
    }

    case LVM_GETITEMCOUNT: return Count();
    case LVM_SETITEMCOUNT:
      if (OwnerData()) {
        ownerCount_ = std::max(static_cast<int>(wParam), 0);
        // Items cut off by a smaller count leave the tallies before resize drops their bits. New
        // entries start at 0 and need no counting.
        for (int i = static_cast<int>(ownerStates_.size()) - 1; i >= ownerCount_; --i) TallyRemove(i, ownerStates_[i]);
        ownerStates_.resize(static_cast<size_t>(ownerCount_));
        if (mark_ >= ownerCount_) mark_ = -1;
        top_ = std::clamp(top_, 0, std::max(Count() - PageRows(), 0));
        UpdateScrollBars();
        Invalidate();
      } else {
        // For a list with stored rows the count is just a hint for memory; no items are created.
        rows_.reserve(wParam);
      }
      return TRUE;
    case LVM_INSERTITEM: return InsertItem(reinterpret_cast<const LVITEM*>(lParam));
    case LVM_SETITEM: return SetItem(reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETITEM: return GetItem(reinterpret_cast<LVITEM*>(lParam));
    case LVM_SETITEMTEXT: {
      auto* item = reinterpret_cast<LVITEM*>(lParam);
      if (!item) return FALSE;
      // The item index comes in wParam, so it is put into a copy and the caller's structure stays
      // unchanged.
      LVITEM copy = *item;
      copy.iItem = static_cast<int>(wParam);
      copy.mask = LVIF_TEXT;
      return SetItem(&copy);
    }
    case LVM_GETITEMTEXT: {
      auto* item = reinterpret_cast<LVITEM*>(lParam);
      if (!item || !Valid(static_cast<int>(wParam))) return 0;
      item->iItem = static_cast<int>(wParam);
      item->mask = LVIF_TEXT;
      GetItem(item);
      return item->pszText ? static_cast<LRESULT>(std::strlen(item->pszText)) : 0;
    }
    case LVM_DELETEITEM: return DeleteItem(static_cast<int>(wParam));
    case LVM_DELETEALLITEMS: return DeleteAll();
    case LVM_SETITEMSTATE: {
      auto* item = reinterpret_cast<const LVITEM*>(lParam);
      if (!item) return FALSE;
      const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      // -1 addresses every item, and the answer is TRUE even if the parent refused some of the
      // changes.
      if (index == -1) {
        SetStateAll(item->state, item->stateMask);
        return TRUE;
      }
      return ChangeState(index, item->state, item->stateMask);
    }
    case LVM_GETITEMSTATE: {
      const int i = static_cast<int>(wParam);
      return Valid(i) ? static_cast<LRESULT>(StateOf(i) & static_cast<UINT>(lParam)) : 0;
    }
    case LVM_GETSELECTEDCOUNT: {
      int n = 0;
      for (int i = 0; i < Count(); ++i) n += (StateOf(i) & LVIS_SELECTED) ? 1 : 0;
      return n;
    }
    case LVM_GETNEXTITEM: return NextItem(static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<UINT>(LOWORD(lParam)));
    case LVM_GETSELECTIONMARK: return mark_;
    case LVM_SETSELECTIONMARK: {
      const int old = mark_;
      mark_ = static_cast<int>(lParam);
      return old;
    }
    case LVM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      // The caller passes the LVIR_ code in the left field, and the rectangle overwrites it.
      if (!r || !Valid(static_cast<int>(wParam))) return FALSE;
      *r = ItemRect(static_cast<int>(wParam), r->Left);
      return TRUE;
    }
    case LVM_GETSUBITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return FALSE;
      // On entry top holds the sub-item and left the LVIR_ code; both are read before the result
      // is written to the same structure.
      return SubItemRect(static_cast<int>(wParam), r->Top, r->Left, r);
    }
    case LVM_HITTEST: return HitTest(reinterpret_cast<LVHITTESTINFO*>(lParam), false);
    case LVM_SUBITEMHITTEST: return HitTest(reinterpret_cast<LVHITTESTINFO*>(lParam), true);
    case LVM_ENSUREVISIBLE: EnsureVisible(static_cast<int>(wParam), lParam != 0); return Valid(static_cast<int>(wParam));
    case LVM_SCROLL: {
      const int dy = static_cast<int>(lParam);
      // Pixels become whole rows, rounded away from zero so that a small scroll still moves: with
      // rows of 17, 20 gives 2 and -5 gives -1.
      const int rows = dy / RowHeight() + (dy % RowHeight() != 0 ? (dy > 0 ? 1 : -1) : 0);
      SetScrollX(scrollX_ + static_cast<int>(wParam));
      SetTop(top_ + rows);
      return TRUE;
    }
    case LVM_GETTOPINDEX: return top_;
    case LVM_GETCOUNTPERPAGE: return PageRows();
    case LVM_GETORIGIN: {
      // Report view has no origin: it scrolls by items.
      if (auto* p = reinterpret_cast<POINT*>(lParam)) *p = POINT{0, 0};
      return FALSE;
    }
    case LVM_GETVIEWRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return FALSE;
      *r = {-scrollX_, -top_ * RowHeight(), TotalWidth() - scrollX_, (Count() - top_) * RowHeight()};
      return TRUE;
    }
    case LVM_REDRAWITEMS:
    case LVM_UPDATE: Invalidate(); return TRUE;
    case LVM_INSERTCOLUMN: return InsertColumn(static_cast<int>(wParam), reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_SETCOLUMN: return SetColumn(static_cast<int>(wParam), reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_GETCOLUMN: return GetColumn(static_cast<int>(wParam), reinterpret_cast<LVCOLUMN*>(lParam));
    case LVM_DELETECOLUMN: {
      const int i = static_cast<int>(wParam);
      if (i < 0 || i >= Columns()) return FALSE;
      // Section and ListColumn go together, or later columns would read the wrong section.
      SendMessage(header_, HDM_DELETEITEM, i, 0);
      columns_.erase(columns_.begin() + i);
      Layout();
      Invalidate();
      return TRUE;
    }
    case LVM_GETCOLUMNWIDTH: return ColumnWidth(static_cast<int>(wParam));
    // The cast to SHORT restores the sign: LVSCW_AUTOSIZE arrives as 0xFFFF and has to become -1
    // again, not a width of 65535.
    case LVM_SETCOLUMNWIDTH: return SetColumnWidth(static_cast<int>(wParam), static_cast<SHORT>(LOWORD(lParam)));
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(header_);
    case LVM_GETSTRINGWIDTH: return lParam ? TextWidth(reinterpret_cast<const char*>(lParam)) : 0;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      const DWORD old = exStyle_;
      // A mask of 0 means all bits, so the new value replaces the old style; otherwise bits
      // outside the mask are kept.
      const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
      exStyle_ = (exStyle_ & ~mask) | (static_cast<DWORD>(lParam) & mask);
      Invalidate();
      return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return exStyle_;
    case LVM_SETHOVERTIME: {
      const int old = hoverTime_;
      hoverTime_ = static_cast<int>(lParam);
      return old;
    }
    case LVM_GETHOVERTIME: return hoverTime_;
    case LVM_SETIMAGELIST: {
      const int which = static_cast<int>(wParam);
      if (which < 0 || which > 2) return 0;
      HIMAGELIST old = images_[which];
      images_[which] = reinterpret_cast<HIMAGELIST>(lParam);
      Invalidate();
      return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETIMAGELIST: return wParam <= 2 ? reinterpret_cast<LRESULT>(images_[wParam]) : 0;
    case LVM_SETBKCOLOR: back_ = static_cast<COLORREF>(lParam); Invalidate(); return TRUE;
    case LVM_GETBKCOLOR: return back_ == kDefaultColour ? GetSysColor(COLOR_WINDOW) : back_;
    case LVM_SETTEXTCOLOR: text_ = static_cast<COLORREF>(lParam); Invalidate(); return TRUE;
    case LVM_GETTEXTCOLOR: return text_ == kDefaultColour ? GetSysColor(COLOR_WINDOWTEXT) : text_;
    case LVM_SETTEXTBKCOLOR: textBack_ = static_cast<COLORREF>(lParam); Invalidate(); return TRUE;
    case LVM_GETTEXTBKCOLOR: return textBack_;
    case LVM_EDITLABEL: return reinterpret_cast<LRESULT>(EditLabel(static_cast<int>(static_cast<INT_PTR>(wParam))));
    case LVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(labelEdit_.Window());
    default: break;
  }
  return DefWindowProc(window_, message, wParam, lParam);
}

}  // namespace

void ListViewRegister() {
  // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to be sent at all.
  RegisterListControlClass(WC_LISTVIEW, ListControlProc<ListView>, CS_DBLCLKS, COLOR_WINDOW);
  // Registered along with the list, so the tip's class exists before a list can show a tip.
  ListInfoTipRegister();
}
