/*
 * Exercises the list view in report mode together with its header: geometry, selection, keys,
 * dragging, label editing, scrolling, owner data, custom drawing, tips and images. A test builds a
 * view on the recording parent, adds columns and rows by message, acts through messages or
 * simulated input, and checks replies, logged notifications or painted pixels. Rows start below
 * the header, so positions are worked out from the measured header and row heights instead of
 * fixed numbers. Where the parent has a say, the test installs an `answer` callback, and it clears
 * the event log first when only later notifications count.
 */
#include <string>
#include <tuple>
#include <vector>

#include "ListControlsSupport.h"
#include "controls/Header.h"
#include "controls/ImageList.h"
#include "controls/ListView.h"
#include "controls/ScrollBars.h"
#include "gdi/ImageFiles.h"
#include "user/Backend.h"
#include "user/Painting.h"

namespace {

class ListViewTest : public ListControlsTest {
 public:
  // The columns are 100, 60 and 80 wide, so they end at x = 240 and leave 60 free pixels on the
  // right of the 300 pixel view. A mask of 0 in wParam makes the control take `exStyle` as the
  // complete set of extended styles.
  HWND Make(DWORD style, DWORD exStyle = 0) {
    HWND view = Child(WC_LISTVIEW, LVS_REPORT | style, {10, 10, 310, 200});
    SendMessage(view, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, exStyle);
    AddColumn(view, "Name", 100);
    AddColumn(view, "Size", 60, LVCFMT_RIGHT);
    AddColumn(view, "Type", 80);
    return view;
  }
  void AddColumn(HWND view, const char* text, int width, int fmt = LVCFMT_LEFT) {
    LVCOLUMN c;
    c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    c.pszText = const_cast<char*>(text);
    c.cx = width;
    c.fmt = fmt;
    HWND header = reinterpret_cast<HWND>(SendMessage(view, LVM_GETHEADER, 0, 0));
    // The header's current count is the insert position, which appends the column.
    SendMessage(view, LVM_INSERTCOLUMN, SendMessage(header, HDM_GETITEMCOUNT, 0, 0), reinterpret_cast<LPARAM>(&c));
  }
  void AddRow(HWND view, std::initializer_list<const char*> texts) {
    LVITEM item;
    item.mask = LVIF_TEXT;
    // Inserting at the current count puts the row at the end, so rows keep the order in which a
    // test adds them.
    item.iItem = static_cast<int>(SendMessage(view, LVM_GETITEMCOUNT, 0, 0));
    item.pszText = const_cast<char*>(*texts.begin());
    // The first text belongs to the item itself and comes with the insert; the others can be set
    // only once the item has an index. A row may have fewer texts than there are columns, but
    // needs at least one.
    const int index = static_cast<int>(SendMessage(view, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
    int sub = 0;
    for (const char* t : texts) {
      if (sub > 0) {
        LVITEM s;
        s.iSubItem = sub;
        s.pszText = const_cast<char*>(t);
        SendMessage(view, LVM_SETITEMTEXT, index, reinterpret_cast<LPARAM>(&s));
      }
      ++sub;
    }
  }
  RECT ItemRect(HWND view, int item, int code) {
    RECT r;
    // LVM_GETITEMRECT reads the wanted part of the item from the left field and then overwrites
    // the whole rectangle.
    r.Left = code;
    SendMessage(view, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&r));
    return r;
  }
  std::string Text(HWND view, int item, int sub) {
    char buffer[128] = {};
    LVITEM i;
    i.iSubItem = sub;
    i.pszText = buffer;
    // Limits the copy to the buffer, so a text of 128 characters or more comes back cut.
    i.cchTextMax = sizeof buffer;
    SendMessage(view, LVM_GETITEMTEXT, item, reinterpret_cast<LPARAM>(&i));
    return buffer;
  }
  int HeaderHeight(HWND view) {
    RECT r;
    GetWindowRect(reinterpret_cast<HWND>(SendMessage(view, LVM_GETHEADER, 0, 0)), &r);
    return r.Height();
  }
  std::vector<int> Selected(HWND view) {
    std::vector<int> out;
    // The search starts after the given index, so -1 takes in item 0 and a found index leads on to
    // the next one. The reply -1 ends the loop.
    for (int i = -1; (i = static_cast<int>(SendMessage(view, LVM_GETNEXTITEM, i, LVNI_SELECTED))) >= 0;) out.push_back(i);
    return out;
  }
};

TEST_F(ListViewTest, ItemRectanglesAndHitTestsFollowColumnsRowsAndScrolling) {
  HWND view = Make(0, LVS_EX_FULLROWSELECT);
  // The temporary string lives until the whole AddRow call has ended, which keeps its c_str()
  // valid while the row is added.
  for (int i = 0; i < 30; ++i) AddRow(view, {("file" + std::to_string(i)).c_str(), "10", "clip"});
  const int header = HeaderHeight(view);
  ASSERT_GT(header, 10);
  RECT b = ItemRect(view, 2, LVIR_BOUNDS);
  const int row = b.Height();
  EXPECT_EQ(row, LineHeightOf(view) + 1) << "a line of the list's font and one pixel";
  struct Case {
    int item, code;
    RECT want;
  };
  // Without an image list the icon part has no width and the label fills the first column from 0
  // to 100. Bounds and selection bounds run over the three columns to 240, not to the edge of the
  // view.
  const Case cases[] = {
      {0, LVIR_BOUNDS, {0, header, 240, header + row}},
      {2, LVIR_BOUNDS, {0, header + 2 * row, 240, header + 3 * row}},
      {2, LVIR_ICON, {0, header + 2 * row, 0, header + 3 * row}},
      {2, LVIR_LABEL, {0, header + 2 * row, 100, header + 3 * row}},
      {2, LVIR_SELECTBOUNDS, {0, header + 2 * row, 240, header + 3 * row}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.item << "/" << c.code);
    RECT r = ItemRect(view, c.item, c.code);
    EXPECT_EQ(r.Left, c.want.Left);
    EXPECT_EQ(r.Top, c.want.Top);
    EXPECT_EQ(r.Right, c.want.Right);
    EXPECT_EQ(r.Bottom, c.want.Bottom);
  }
  RECT sub;
  // For this message the top field carries the column and the left field the part. Column 1 begins
  // where the first ends, at 100, and is 60 wide.
  sub.Top = 1;
  sub.Left = LVIR_BOUNDS;
  ASSERT_TRUE(SendMessage(view, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&sub)));
  EXPECT_EQ(sub.Left, 100);
  EXPECT_EQ(sub.Right, 160);

  struct Hit {
    int x, y;
    int item;
    UINT flags;
    int subItem;
  };
  // x = 120 falls in the second column (100 to 160) and 200 in the third (160 to 240). 280 lies
  // right of the last column, so even full row selection finds no item there. Two pixels above the
  // header's lower edge count as above the rows.
  const Hit hits[] = {
      {5, header + 1, 0, LVHT_ONITEMLABEL, 0},
      {120, header + 3 * row + 2, 3, LVHT_ONITEMLABEL, 1},
      {200, header + 3 * row + 2, 3, LVHT_ONITEMLABEL, 2},
      {280, header + 3 * row + 2, -1, LVHT_NOWHERE, 0},
      {5, header - 2, -1, LVHT_ABOVE, 0},
  };
  for (const Hit& h : hits) {
    SCOPED_TRACE(testing::Message() << h.x << "," << h.y);
    LVHITTESTINFO info;
    info.pt = {h.x, h.y};
    EXPECT_EQ(SendMessage(view, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&info)), h.item);
    EXPECT_EQ(info.flags, h.flags);
    EXPECT_EQ(info.iSubItem, h.subItem);
  }

  const int page = static_cast<int>(SendMessage(view, LVM_GETCOUNTPERPAGE, 0, 0));
  RECT client;
  GetClientRect(view, &client);
  // Integer division counts whole rows; a row cut off at the bottom is not part of the page.
  EXPECT_EQ(page, (client.Bottom - header) / row);
  // The distance is in pixels, so five row heights move the top item from 0 to 5.
  SendMessage(view, LVM_SCROLL, 0, 5 * row);
  EXPECT_EQ(SendMessage(view, LVM_GETTOPINDEX, 0, 0), 5);
  b = ItemRect(view, 5, LVIR_BOUNDS);
  EXPECT_EQ(b.Top, header) << "the top item sits under the header";
  LVHITTESTINFO info;
  info.pt = {5, header + 1};
  EXPECT_EQ(SendMessage(view, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), 5);
  // Item 29 is the last of 30. Scrolling just far enough puts it at the bottom, so the top is 30 -
  // page: a page of 12 would give 18.
  SendMessage(view, LVM_ENSUREVISIBLE, 29, FALSE);
  EXPECT_EQ(SendMessage(view, LVM_GETTOPINDEX, 0, 0), 30 - page);
  // Item 1 is above the view now, and the shortest way to show it makes it the top item.
  SendMessage(view, LVM_ENSUREVISIBLE, 1, FALSE);
  EXPECT_EQ(SendMessage(view, LVM_GETTOPINDEX, 0, 0), 1);
}

// Rows added while redrawing is off (as a program fills the list in one go) show the vertical bar
// they call for as soon as redrawing is on again, without waiting for the list to scroll. Until
// then the bars stay as they were: set and drawn at each row, they made a list being refilled
// row by row show bars around rows not painted yet, and took most of its time.
// A column given a width too narrow for its caption (laid out with narrower text than the font
// drawing it) widens to show the caption whole; a hidden column and one wide enough keep theirs.
TEST_F(ListViewTest, AColumnTooNarrowForItsCaptionShowsItWhole) {
  // Made without the usual three columns, because the widths given at insertion are what is being
  // tested.
  HWND view = Child(WC_LISTVIEW, LVS_REPORT, {10, 10, 310, 200});
  AddColumn(view, "Trimmed Length", 30);
  AddColumn(view, "Hidden", 0);
  AddColumn(view, "Wide", 150);
  HWND header = reinterpret_cast<HWND>(SendMessage(view, LVM_GETHEADER, 0, 0));
  // Measured in the header's font, since it is the header that draws the caption.
  const int caption = TextWidthOf(header, "Trimmed Length");
  ASSERT_GT(caption, 30);
  // The text margin counts on both sides of the caption.
  EXPECT_EQ(SendMessage(view, LVM_GETCOLUMNWIDTH, 0, 0), caption + 2 * kHeaderTextMargin);
  // A width of 0 means hidden, so it must not be treated as too narrow.
  EXPECT_EQ(SendMessage(view, LVM_GETCOLUMNWIDTH, 1, 0), 0);
  EXPECT_EQ(SendMessage(view, LVM_GETCOLUMNWIDTH, 2, 0), 150);
}

TEST_F(ListViewTest, ABarThatCameWhileRedrawingWasOffIsPaintedWhenItComesBack) {
  HWND view = Make(0);
  // Paints the empty list first, so that its white background is already on the surface where the
  // bar will appear.
  UpdateAllWindows();
  SendMessage(view, WM_SETREDRAW, FALSE, 0);
  for (int i = 0; i < 40; ++i) AddRow(view, {"row"});
  EXPECT_FALSE(GetWindowLong(view, GWL_STYLE) & WS_VSCROLL) << "the bar waits for redrawing";
  SendMessage(view, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(view, nullptr, TRUE);  // as the framework does after its update
  ASSERT_TRUE(GetWindowLong(view, GWL_STYLE) & WS_VSCROLL);
  UpdateAllWindows();
  PixelSurface surface;
  // The surface is that of the top-level window, so the list's screen coordinates have to be made
  // relative to the parent below.
  ASSERT_TRUE(GetWindowSurface(parent, &surface));
  RECT list, top;
  GetWindowRect(view, &list);
  GetWindowRect(parent, &top);
  // The bar's track, arrows and thumb, where the list's white rows were before.
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  // A COLORREF has red in its lowest byte, while a surface pixel has blue there; the bytes are
  // swapped so that the two can be compared.
  const uint32_t white = GetBValue(window) | GetGValue(window) << 8 | GetRValue(window) << 16;
  // With a bar 17 pixels wide this is 310 - 1 - 17 = 292, and the loop samples columns 294 to 297,
  // well inside the bar.
  const int barLeft = list.Right - top.Left - 1 - GetSystemMetrics(SM_CXVSCROLL);
  int painted = 0, all = 0;
  for (int y = list.Top - top.Top + 2; y < list.Bottom - top.Top - 2; ++y)
    for (int x = barLeft + 2; x < barLeft + 6; ++x, ++all) painted += (surface.Row32(y)[x] & 0xFFFFFFu) != white;
  // A third is enough because parts of a bar may be as light as the window colour; a bar that was
  // not painted would give 0.
  EXPECT_GT(painted, all / 3);
}

// The rows moved between the two presses of a double click (the first one's row went away): the
// double click selects the row it lands on, as its first press would have.
TEST_F(ListViewTest, ADoubleClickSelectsTheRowItLandsOn) {
  HWND view = Make(0, LVS_EX_FULLROWSELECT);
  for (const char* name : {"a", "b", "c"}) AddRow(view, {name, "1", "t"});
  const int header = HeaderHeight(view), row = ItemRect(view, 0, LVIR_BOUNDS).Height();
  POINT p{30, header + row / 2};
  ClientToScreen(view, &p);
  // The presses are sent by hand because Click moves the clock on after a single click, and the
  // second press would then no longer count as part of a double click.
  InputMouseMove(p);
  InputMouseButton(p, MouseButton::Left, true);
  InputMouseButton(p, MouseButton::Left, false);
  Pump();
  ASSERT_EQ(Selected(view), std::vector<int>{0});
  // Row "b" moves up to index 0, under a mouse that has not moved.
  SendMessage(view, LVM_DELETEITEM, 0, 0);
  ClearEvents();
  InputMouseButton(p, MouseButton::Left, true);
  InputMouseButton(p, MouseButton::Left, false);
  Pump();
  EXPECT_EQ(Selected(view), std::vector<int>{0}) << "the row that came to the place of the first one";
  std::vector<UINT> codes = Codes(WM_NOTIFY);
  // Shows that the second press really was taken as a double click; otherwise the selection above
  // would prove nothing about that path.
  EXPECT_NE(std::find(codes.begin(), codes.end(), NM_DBLCLK), codes.end());
}

TEST_F(ListViewTest, WithoutFullRowSelectOnlyTheLabelHits) {
  HWND view = Make(0);
  AddRow(view, {"a", "1", "x"});
  LVHITTESTINFO info;
  // x = 150 is in the second column, beside the label. The same kind of point hits an item when
  // LVS_EX_FULLROWSELECT is set.
  info.pt = {150, HeaderHeight(view) + 2};
  EXPECT_EQ(SendMessage(view, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), -1);
  EXPECT_EQ(info.flags, LVHT_NOWHERE);
}

TEST_F(ListViewTest, ClicksSelectWithShiftAndControlAndNotify) {
  HWND view = Make(0, LVS_EX_FULLROWSELECT);
  for (int i = 0; i < 6; ++i) AddRow(view, {"row", "1", "t"});
  const int header = HeaderHeight(view), row = ItemRect(view, 0, LVIR_BOUNDS).Height();
  ClearEvents();
  Click(view, 30, header + 1 * row + 3);
  EXPECT_EQ(Selected(view), std::vector<int>{1});
  EXPECT_EQ(SendMessage(view, LVM_GETNEXTITEM, -1, LVNI_FOCUSED), 1);
  // The range runs from item 1, where the plain click left the anchor, to item 4. The Ctrl click
  // that follows takes out item 2 and leaves the rest.
  Click(view, 30, header + 4 * row + 3, MK_SHIFT);
  EXPECT_EQ(Selected(view), (std::vector<int>{1, 2, 3, 4}));
  Click(view, 30, header + 2 * row + 3, MK_CONTROL);
  EXPECT_EQ(Selected(view), (std::vector<int>{1, 3, 4}));
  Click(view, 30, header + 5 * row + 3);
  EXPECT_EQ(Selected(view), std::vector<int>{5});
  // Up starts from the focused item 5 and selects 4. With Shift, the next Up keeps 4 as the anchor
  // and extends to 3.
  Key(VK_UP);
  EXPECT_EQ(Selected(view), std::vector<int>{4});
  KeyWith(VK_SHIFT, VK_UP);
  EXPECT_EQ(Selected(view), (std::vector<int>{3, 4}));
  // Leaves item 5 as the single selection, which the refused click at the end relies on.
  Click(view, 30, header + 5 * row + 3, 0, true);
  std::vector<UINT> codes = Codes(WM_NOTIFY);
  // Looks for the codes only, without their number or order, because one click may send several
  // item changes.
  EXPECT_NE(std::find(codes.begin(), codes.end(), LVN_ITEMCHANGING), codes.end());
  EXPECT_NE(std::find(codes.begin(), codes.end(), LVN_ITEMCHANGED), codes.end());
  EXPECT_NE(std::find(codes.begin(), codes.end(), NM_CLICK), codes.end());
  EXPECT_NE(std::find(codes.begin(), codes.end(), NM_DBLCLK), codes.end());
  EXPECT_NE(std::find(codes.begin(), codes.end(), LVN_KEYDOWN), codes.end());

  // A parent that refuses the change keeps the selection.
  answer = [](UINT m, WPARAM, LPARAM l, LRESULT* r) {
    // TRUE in reply to LVN_ITEMCHANGING forbids the change. The other notifications fall through,
    // so the click itself is still processed.
    if (m != WM_NOTIFY || reinterpret_cast<NMHDR*>(l)->code != LVN_ITEMCHANGING) return false;
    *r = TRUE;
    return true;
  };
  Click(view, 30, header + 0 * row + 3);
  EXPECT_EQ(Selected(view), std::vector<int>{5});
}

// A row the program selected, as after adding a file, is where the arrow keys start, not the top;
// so is a row the program gave the focus without selecting any (a list just filled): the first
// arrow selects that row itself.
TEST_F(ListViewTest, TheKeysMoveOnFromASelectionTheProgramMade) {
  HWND view = Make(LVS_SINGLESEL, LVS_EX_FULLROWSELECT);
  for (int i = 0; i < 6; ++i) AddRow(view, {"row", "1", "t"});
  SetFocus(view);
  struct Case {
    UINT key;
    int selected, focused, expected;
  };
  // A value of -1 stands for no such row. Selection 4 without focus moves Up to 3, and with
  // neither the key lands on 0. Focus 2 without a selection selects 2 itself. When the two differ,
  // as with selection 4 and focus 1, the focus decides and Down goes to 2.
  for (const Case& c : {Case{VK_UP, 4, -1, 3}, Case{VK_DOWN, 2, -1, 3}, Case{VK_UP, -1, -1, 0},
                        Case{VK_DOWN, -1, 0, 0}, Case{VK_DOWN, -1, 2, 2}, Case{VK_UP, -1, 3, 3},
                        Case{VK_DOWN, 4, 1, 2}}) {
    SCOPED_TRACE(testing::Message() << c.selected << " " << c.focused);
    LVITEM state;
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = 0;
    // Index -1 addresses every item, so both flags are wiped and one case does not leak into the
    // next.
    SendMessage(view, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&state));
    for (auto [row, bit] : {std::pair{c.selected, LVIS_SELECTED}, std::pair{c.focused, LVIS_FOCUSED}}) {
      // Value and mask are the same single bit, so setting the focus does not disturb the
      // selection made just before.
      state.state = state.stateMask = bit;
      if (row >= 0) SendMessage(view, LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&state));
    }
    // Makes sure that selecting a row by message did not quietly give it the focus as well, or the
    // cases without focus would test something else.
    ASSERT_EQ(SendMessage(view, LVM_GETNEXTITEM, -1, LVNI_FOCUSED), c.focused);
    Key(c.key);
    EXPECT_EQ(Selected(view), std::vector<int>{c.expected});
    EXPECT_EQ(SendMessage(view, LVM_GETNEXTITEM, -1, LVNI_FOCUSED), c.expected);
  }
}

TEST_F(ListViewTest, PressAndMoveAwayBeginsADragInsteadOfAClick) {
  HWND view = Make(0, LVS_EX_FULLROWSELECT);
  for (int i = 0; i < 3; ++i) AddRow(view, {"r", "1", "t"});
  // Three pixels into row 1, so the press lands on an item that was not selected before.
  const int y = HeaderHeight(view) + ItemRect(view, 0, LVIR_BOUNDS).Height() + 3;
  // 60 pixels across and 40 down is far beyond the small movement a click tolerates.
  POINT from{30, y}, to{90, y + 40};
  ClientToScreen(view, &from);
  ClientToScreen(view, &to);
  ClearEvents();
  InputMouseMove(from);
  InputMouseButton(from, MouseButton::Left, true);
  InputMouseMove(to);
  InputMouseButton(to, MouseButton::Left, false);
  Pump();
  const std::vector<UINT> codes = Codes(WM_NOTIFY);
  EXPECT_NE(std::find(codes.begin(), codes.end(), LVN_BEGINDRAG), codes.end());
  // One press may end as a drag or as a click, not as both.
  EXPECT_EQ(std::find(codes.begin(), codes.end(), NM_CLICK), codes.end());
  EXPECT_EQ(Selected(view), std::vector<int>{1}) << "the pressed item is selected first";
}

TEST_F(ListViewTest, SingleSelectionKeepsOneItem) {
  HWND view = Make(LVS_SINGLESEL);
  for (int i = 0; i < 3; ++i) AddRow(view, {"r"});
  LVITEM state;
  state.state = state.stateMask = LVIS_SELECTED;
  SendMessage(view, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
  // Selecting item 2 by message must take the selection away from item 0, just as a click would.
  SendMessage(view, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&state));
  EXPECT_EQ(Selected(view), std::vector<int>{2});
  EXPECT_EQ(SendMessage(view, LVM_GETSELECTEDCOUNT, 0, 0), 1);
}

// Ctrl+A selects every item of a list that takes several; a single-selection list keeps one.
TEST_F(ListViewTest, ControlASelectsEveryItemOfAMultipleSelectionList) {
  // A style of 0 allows several selected items. The ternary further down uses the style itself as
  // the condition.
  for (const DWORD style : {DWORD(0), DWORD(LVS_SINGLESEL)}) {
    SCOPED_TRACE(style);
    HWND view = Make(style, LVS_EX_FULLROWSELECT);
    for (int i = 0; i < 4; ++i) AddRow(view, {"r", "1", "t"});
    // The click gives the view the keyboard focus, which Ctrl+A needs, and leaves row 1 as the
    // selection a single-selection list has to keep.
    Click(view, 30, HeaderHeight(view) + ItemRect(view, 0, LVIR_BOUNDS).Height() + 3);
    ASSERT_EQ(Selected(view), std::vector<int>{1});
    KeyWith(VK_CONTROL, 'A');
    EXPECT_EQ(Selected(view), style ? std::vector<int>{1} : (std::vector<int>{0, 1, 2, 3}));
    // Both views use the same bounds, so the first has to go before the second is clicked.
    DestroyWindow(view);
  }
}

TEST_F(ListViewTest, OwnerDataAsksTheParentForTexts) {
  std::vector<std::pair<int, int>> asked;
  answer = [&](UINT m, WPARAM, LPARAM l, LRESULT*) {
    if (m != WM_NOTIFY || reinterpret_cast<NMHDR*>(l)->code != LVN_GETDISPINFO) return false;
    auto* info = reinterpret_cast<NMLVDISPINFO*>(l);
    asked.push_back({info->item.iItem, info->item.iSubItem});
    const std::string text = "item " + std::to_string(info->item.iItem) + "." + std::to_string(info->item.iSubItem);
    // The text goes into the buffer the control supplies and is limited by the size it states.
    snprintf(info->item.pszText, info->item.cchTextMax, "%s", text.c_str());
    // The control takes the text from the structure, so the callback need not claim the message.
    return false;
  };
  HWND view = Make(LVS_OWNERDATA);
  SendMessage(view, LVM_SETITEMCOUNT, 100000, 0);
  EXPECT_EQ(SendMessage(view, LVM_GETITEMCOUNT, 0, 0), 100000);
  // The view stores no texts in this mode, so reading one goes through the callback: the last item
  // and column 2 give "item 99999.2".
  EXPECT_EQ(Text(view, 99999, 2), "item 99999.2");
  LVITEM insert;
  insert.mask = LVIF_TEXT;
  EXPECT_EQ(SendMessage(view, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)), -1) << "owner data has no items of its own";
  // Drops the request made by the read above, which would break the check on visible rows.
  asked.clear();
  InvalidateRect(view, nullptr, TRUE);
  Pump();
  const int page = static_cast<int>(SendMessage(view, LVM_GETCOUNTPERPAGE, 0, 0));
  ASSERT_FALSE(asked.empty());
  // The view is at the top, so whole rows are 0 to page - 1, and one more, with index `page`, may
  // be partly visible. Hence "not greater" instead of "less".
  for (auto [item, sub] : asked) EXPECT_LE(item, page) << "only the visible rows are asked for";
  LVITEM state;
  state.state = state.stateMask = LVIS_SELECTED;
  // The view keeps selection state itself even though the items belong to the parent.
  SendMessage(view, LVM_SETITEMSTATE, 5000, reinterpret_cast<LPARAM>(&state));
  EXPECT_EQ(SendMessage(view, LVM_GETNEXTITEM, -1, LVNI_SELECTED), 5000);
  // With ten items left, index 5000 no longer exists and its selection has to go with it.
  SendMessage(view, LVM_SETITEMCOUNT, 10, 0);
  EXPECT_EQ(SendMessage(view, LVM_GETNEXTITEM, -1, LVNI_SELECTED), -1);
}

TEST_F(ListViewTest, DraggingAHeaderDividerResizesTheColumn) {
  HWND view = Make(0);
  AddRow(view, {"a", "1", "x"});
  HWND header = reinterpret_cast<HWND>(SendMessage(view, LVM_GETHEADER, 0, 0));
  HDHITTESTINFO hit;
  // The first column ends at 100, so x = 99 is within reach of its divider, and the divider is
  // reported for the section on its left. x = 50 is too far from either end.
  hit.pt = {99, 5};
  EXPECT_EQ(SendMessage(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 0);
  EXPECT_EQ(hit.flags, HHT_ONDIVIDER);
  hit.pt = {50, 5};
  SendMessage(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  EXPECT_EQ(hit.flags, HHT_ONHEADER);

  ClearEvents();
  POINT from{100, 5}, to{140, 5};
  ClientToScreen(header, &from);
  ClientToScreen(header, &to);
  InputMouseMove(from);
  InputMouseButton(from, MouseButton::Left, true);
  // Each step is pumped on its own, so the header has begun tracking before the mouse moves.
  Pump();
  InputMouseMove(to);
  Pump();
  InputMouseButton(to, MouseButton::Left, false);
  Pump();
  // The press was right on the edge at 100 and the mouse moved 40 pixels, which makes 140.
  EXPECT_EQ(SendMessage(view, LVM_GETCOLUMNWIDTH, 0, 0), 140);
  RECT sub;
  sub.Top = 1;
  sub.Left = LVIR_BOUNDS;
  SendMessage(view, LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&sub));
  EXPECT_EQ(sub.Left, 140) << "the next column moved";
  const std::vector<UINT> codes = Codes(WM_NOTIFY);
  // Gives the place of a code's first occurrence, or the size of the list when it is missing.
  // BEGINTRACK < TRACK < ENDTRACK < size therefore proves presence as well as order.
  auto at = [&](UINT code) { return std::find(codes.begin(), codes.end(), code) - codes.begin(); };
  EXPECT_LT(at(HDN_BEGINTRACK), at(HDN_TRACK));
  EXPECT_LT(at(HDN_TRACK), at(HDN_ENDTRACK));
  EXPECT_LT(at(HDN_ITEMCHANGING), at(HDN_ITEMCHANGED));
  EXPECT_LT(static_cast<size_t>(at(HDN_ENDTRACK)), codes.size());

  // x = 120 now belongs to the widened first column and keeps clear of its divider at 140, so this
  // is a click on a section and not the start of another drag.
  Click(header, 120, 5);
  const std::vector<UINT> after = Codes(WM_NOTIFY);
  EXPECT_NE(std::find(after.begin(), after.end(), LVN_COLUMNCLICK), after.end());
}

TEST_F(ListViewTest, HeaderAnswersLayoutAndDrawsOwnerDrawnSections) {
  HWND view = Make(0);
  HWND header = reinterpret_cast<HWND>(SendMessage(view, LVM_GETHEADER, 0, 0));
  RECT area{0, 0, 300, 200};
  WINDOWPOS pos;
  HDLAYOUT layout{&area, &pos};
  // The header fills in `pos` with its own place and cuts that height off the top of `area`, which
  // is how an owner learns what is left for its content.
  ASSERT_TRUE(SendMessage(header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)));
  EXPECT_EQ(pos.cy, HeaderHeight(view));
  EXPECT_EQ(area.Top, pos.cy) << "the rest of the area is left below the header";
  HDITEM item;
  item.mask = HDI_FORMAT | HDI_LPARAM;
  item.fmt = HDF_OWNERDRAW;
  // An arbitrary value that has to come back as the item data of the draw request.
  item.lParam = 55;
  SendMessage(header, HDM_SETITEM, 1, reinterpret_cast<LPARAM>(&item));
  std::vector<DRAWITEMSTRUCT> drawn;
  answer = [&](UINT m, WPARAM, LPARAM l, LRESULT* r) {
    if (m != WM_DRAWITEM) return false;
    drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(l));
    *r = TRUE;
    return true;
  };
  // The header asks the list view, which hands the request on to its own parent.
  InvalidateRect(header, nullptr, TRUE);
  Pump();
  // One section out of three is owner-drawn, so the parent gets a single request.
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].CtlType, ODT_HEADER);
  EXPECT_EQ(drawn[0].itemID, 1u);
  EXPECT_EQ(drawn[0].itemData, 55u);
  // The section starts after the 100 pixel first column and is 60 wide.
  EXPECT_EQ(drawn[0].rcItem.Left, 100);
  EXPECT_EQ(drawn[0].rcItem.Right, 160);
}

// A painting that shows the section under the mouse hot must be repainted as the mouse comes
// and goes: the header repaints the sections it enters and leaves, and all of it on a leave.
TEST_F(ListViewTest, HotTrackingHeaderRepaintsTheSectionsTheMouseEntersAndLeaves) {
  HWND view = Make(0);
  HWND header = reinterpret_cast<HWND>(SendMessage(view, LVM_GETHEADER, 0, 0));
  // The mouse moves to x, y of the header; what the header then asks to repaint, before painting.
  const auto moveTo = [&](int x, int y) {
    // Finishes earlier painting first, so the update area read at the end comes from this move
    // alone.
    Pump();
    POINT p{x, y};
    ClientToScreen(header, &p);
    InputMouseMove(p);
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      // Leaves the paint message undispatched: painting would validate the header and empty the
      // update area before it is read.
      if (m.message == WM_PAINT) break;
      DispatchMessage(&m);
    }
    RECT update{};
    // An empty update area is reported as (0, 0), the value the tests compare with for "nothing to
    // repaint".
    return GetUpdateRect(header, &update, FALSE) ? std::make_pair(update.Left, update.Right) : std::make_pair(0, 0);
  };
  EXPECT_EQ(moveTo(50, 5), std::make_pair(0, 0)) << "without hot tracking nothing is repainted";
  // y = 60 is below the header. The mouse has to be outside when hot tracking is switched on, or
  // the next move would not count as entering.
  moveTo(50, 60);
  SetWindowLong(header, GWL_STYLE, GetWindowLong(header, GWL_STYLE) | HDS_HOTTRACK);
  EXPECT_EQ(moveTo(50, 5), std::make_pair(0, 100)) << "entering the first section";
  EXPECT_EQ(moveTo(60, 5), std::make_pair(0, 0)) << "moving inside it";
  // The update area is the box around both sections, 0 to 100 and 100 to 160, and therefore 0 to
  // 160.
  EXPECT_EQ(moveTo(130, 5), std::make_pair(0, 160)) << "from the first section to the second";
  EXPECT_EQ(moveTo(130, 60), std::make_pair(100, 160)) << "leaving the header";
}

TEST_F(ListViewTest, LabelEditingCommitsWithEnterAndDropsWithEscape) {
  HWND view = Make(LVS_EDITLABELS);
  AddRow(view, {"old", "1", "x"});
  // A starting value that no notification produces, so an edit that ends without telling the
  // parent is noticed.
  std::string ended = "-";
  answer = [&](UINT m, WPARAM, LPARAM l, LRESULT* r) {
    if (m != WM_NOTIFY || reinterpret_cast<NMHDR*>(l)->code != LVN_ENDLABELEDIT) return false;
    auto* info = reinterpret_cast<NMLVDISPINFO*>(l);
    // A null text is how the control reports a cancelled edit. TRUE as the result accepts a new
    // text; without it the label would not change.
    ended = info->item.pszText ? info->item.pszText : "(cancelled)";
    *r = TRUE;
    return true;
  };
  HWND edit = reinterpret_cast<HWND>(SendMessage(view, LVM_EDITLABEL, 0, 0));
  if (!edit) GTEST_SKIP() << "no EDIT class registered";
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(view, LVM_GETEDITCONTROL, 0, 0)), edit);
  EXPECT_EQ(GetFocus(), edit);
  SetWindowText(edit, "new");
  // Enter goes to the edit control, which has the focus. Committing has to destroy it and hand the
  // focus back to the view.
  Key(VK_RETURN);
  EXPECT_EQ(ended, "new");
  EXPECT_EQ(Text(view, 0, 0), "new");
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(GetFocus(), view);

  edit = reinterpret_cast<HWND>(SendMessage(view, LVM_EDITLABEL, 0, 0));
  ASSERT_TRUE(edit);
  SetWindowText(edit, "other");
  Key(VK_ESCAPE);
  EXPECT_EQ(ended, "(cancelled)");
  // Still the text of the first edit: neither the typed "other" nor the original "old".
  EXPECT_EQ(Text(view, 0, 0), "new");

  // A parent that refuses to begin keeps the label as it is.
  answer = [](UINT m, WPARAM, LPARAM l, LRESULT* r) {
    if (m != WM_NOTIFY || reinterpret_cast<NMHDR*>(l)->code != LVN_BEGINLABELEDIT) return false;
    *r = TRUE;
    return true;
  };
  // LVM_EDITLABEL returns the edit window, so a refusal shows as a null handle.
  EXPECT_EQ(SendMessage(view, LVM_EDITLABEL, 0, 0), 0);
}

// A label edit stays where it was put: once the rows move under it, it ends and keeps its text.
TEST_F(ListViewTest, ScrollingEndsALabelEditKeepingItsText) {
  HWND view = Make(LVS_EDITLABELS);
  // More rows than fit, since otherwise the wheel would have nothing to scroll.
  for (int i = 0; i < 40; ++i) AddRow(view, {"old", "1", "x"});
  answer = [](UINT m, WPARAM, LPARAM l, LRESULT* r) {
    if (m != WM_NOTIFY || reinterpret_cast<NMHDR*>(l)->code != LVN_ENDLABELEDIT) return false;
    *r = TRUE;
    return true;
  };
  HWND edit = reinterpret_cast<HWND>(SendMessage(view, LVM_EDITLABEL, 0, 0));
  if (!edit) GTEST_SKIP() << "no EDIT class registered";
  SetWindowText(edit, "kept");
  POINT over{30, 60};
  ClientToScreen(view, &over);
  // A negative delta turns the wheel towards the user and scrolls down.
  InputMouseWheel(over, -WHEEL_DELTA);
  Pump();
  EXPECT_GT(SendMessage(view, LVM_GETTOPINDEX, 0, 0), 0);
  EXPECT_FALSE(IsWindow(edit));
  // Row 0 is above the view by now. Its text was stored because the callback accepted it, so
  // ending by scrolling counts as a commit and not as a cancel.
  EXPECT_EQ(Text(view, 0, 0), "kept");
}

// Columns that fit only while the vertical bar is away: scrolled sideways to the end while the
// bar takes its room, the list is emptied, the bar goes and the columns fit again. Nothing may
// stay scrolled with no bar left to bring it back.
TEST_F(ListViewTest, AScrollPastTheRangeLeftWhenTheColumnsFitAgainGoesBackToTheStart) {
  HWND view = Make(0);
  RECT client;
  GetClientRect(view, &client);
  // The other columns take 240, so the total is the client width less 4. In a client area of 300
  // the new column is 56 wide and the columns end at 296.
  AddColumn(view, "Path", client.Right - 240 - 4);  // 4 px to spare without the vertical bar
  for (int i = 0; i < 40; ++i) AddRow(view, {"file"});
  ASSERT_TRUE(GetWindowLong(view, GWL_STYLE) & WS_HSCROLL);
  // SB_BOTTOM has the same value as SB_RIGHT, so this scrolls sideways to the end.
  SendMessage(view, WM_HSCROLL, SB_BOTTOM, 0);
  // The bar takes its width from the client area and the 4 spare pixels make up part of that: a
  // bar 17 pixels wide leaves 13 to scroll.
  const int range = GetSystemMetrics(SM_CXVSCROLL) - 4;
  EXPECT_EQ(ItemRect(view, 0, LVIR_BOUNDS).Left, -range);

  SendMessage(view, LVM_DELETEALLITEMS, 0, 0);
  // One new row gives a rectangle to measure and does not call for the vertical bar.
  AddRow(view, {"new"});
  EXPECT_FALSE(GetWindowLong(view, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL));
  EXPECT_EQ(ItemRect(view, 0, LVIR_BOUNDS).Left, 0);
  RECT header;
  GetWindowRect(reinterpret_cast<HWND>(SendMessage(view, LVM_GETHEADER, 0, 0)), &header);
  POINT origin{0, 0};
  ClientToScreen(view, &origin);
  // The header is a window of its own, so it has to be moved back separately; its screen position
  // must match the client origin of the view.
  EXPECT_EQ(header.Left, origin.X) << "the header scrolled with the rows";
}

TEST_F(ListViewTest, CustomDrawAsksForEachVisibleItemAndTakesItsColours) {
  HWND view = Make(0);
  // Wide, dense letters give enough coloured pixels to count.
  for (int i = 0; i < 3; ++i) AddRow(view, {"WWWWWW", "1", "x"});
  std::vector<DWORD> stages;
  std::vector<DWORD_PTR> items;
  answer = [&](UINT m, WPARAM, LPARAM l, LRESULT* r) {
    if (m != WM_NOTIFY || reinterpret_cast<NMHDR*>(l)->code != NM_CUSTOMDRAW) return false;
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(l);
    stages.push_back(draw->nmcd.dwDrawStage);
    // The first answer decides what follows: without CDRF_NOTIFYITEMDRAW there would be no item
    // stages, and without CDRF_NOTIFYPOSTPAINT no closing one.
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) *r = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
      items.push_back(draw->nmcd.dwItemSpec);
      // The control reads the changed colour back from the structure after the call; item 0 keeps
      // the default and serves as comparison.
      if (draw->nmcd.dwItemSpec == 1) draw->clrText = RGB(255, 0, 0);
      *r = draw->nmcd.dwItemSpec == 2 ? CDRF_SKIPDEFAULT : CDRF_DODEFAULT;
    } else {
      *r = CDRF_DODEFAULT;
    }
    return true;
  };
  InvalidateRect(view, nullptr, TRUE);
  Pump();
  ASSERT_FALSE(stages.empty());
  EXPECT_EQ(stages.front(), CDDS_PREPAINT);
  EXPECT_EQ(stages.back(), CDDS_POSTPAINT);
  EXPECT_EQ(items, (std::vector<DWORD_PTR>{0, 1, 2}));
  // Item 1 is drawn in the colour the parent chose; item 2 not at all.
  PixelSurface surface;
  ASSERT_TRUE(GetWindowSurface(parent, &surface));
  auto countRed = [&](int item) {
    RECT label = ItemRect(view, item, LVIR_LABEL);
    POINT origin{label.Left, label.Top};
    // Label positions are relative to the view, while the surface belongs to the parent.
    MapWindowPoints(view, parent, &origin, 1);
    int red = 0;
    for (int y = 0; y < label.Height(); ++y)
      for (int x = 0; x < 60; ++x) {
        const uint32_t p = surface.Row32(origin.Y + y)[origin.X + x];
        // The limits are loose so that smoothed letter edges, mixed with the white background, do
        // not spoil the count. Plain white fails because its green and blue are high.
        red += ((p >> 16) & 0xFF) > 150 && (p & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100;
      }
    return red;
  };
  auto countDark = [&](int item) {
    RECT label = ItemRect(view, item, LVIR_LABEL);
    POINT origin{label.Left, label.Top};
    MapWindowPoints(view, parent, &origin, 1);
    int dark = 0;
    // Compares the pixel as one number, in which red weighs most: 0x202020 counts as dark,
    // 0xFF0000 and white do not.
    for (int y = 0; y < label.Height(); ++y)
      for (int x = 0; x < 60; ++x) dark += (surface.Row32(origin.Y + y)[origin.X + x] & 0xFFFFFF) < 0x404040;
    return dark;
  };
  EXPECT_GT(countRed(1), 10);
  EXPECT_EQ(countRed(0), 0);
  EXPECT_GT(countDark(0), 10);
  // CDRF_SKIPDEFAULT left row 2 to the parent, which drew nothing there.
  EXPECT_EQ(countDark(2), 0);
}

TEST_F(ListViewTest, InfoTipShowsWhatTheParentAnswersWhenTheMouseRests) {
  HWND view = Make(0, LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT);
  for (int i = 0; i < 3; ++i) AddRow(view, {"clip", "1", "x"});
  std::vector<int> asked;
  answer = [&](UINT m, WPARAM, LPARAM l, LRESULT*) {
    if (m != WM_NOTIFY || reinterpret_cast<NMHDR*>(l)->code != LVN_GETINFOTIP) return false;
    auto* tip = reinterpret_cast<NMLVGETINFOTIP*>(l);
    asked.push_back(tip->iItem);
    // Only row 1 gets a text. For the others the buffer stays as it came, which stands for an
    // empty answer.
    if (tip->iItem == 1) snprintf(tip->pszText, tip->cchTextMax, "1 minute, 720 x 576");
    return false;
  };
  const int header = HeaderHeight(view), row = ItemRect(view, 0, LVIR_BOUNDS).Height();
  // The first Pump delivers the move, so that the view starts waiting; then the clock passes the
  // rest time and the second Pump lets the tip appear.
  auto RestAt = [&](int x, int y) {
    POINT p{x, y};
    ClientToScreen(view, &p);
    InputMouseMove(p);
    Pump();
    clock.Advance(1000);
    Pump();
  };
  RestAt(30, header + row + 3);
  EXPECT_EQ(asked, std::vector<int>{1});
  HWND tip = FindWindow("ListInfoTip", nullptr);
  ASSERT_TRUE(tip);
  EXPECT_TRUE(IsWindowVisible(tip));
  char text[64] = {};
  GetWindowText(tip, text, sizeof text);
  EXPECT_STREQ(text, "1 minute, 720 x 576");
  EXPECT_EQ(GetActiveWindow(), parent) << "the tip never takes activation";
  RestAt(30, header + 2 * row + 3);
  // The count matters as well as the rows: a rest asks once.
  EXPECT_EQ(asked, (std::vector<int>{1, 2}));
  EXPECT_FALSE(IsWindowVisible(tip)) << "an empty answer shows nothing";
  RestAt(30, header + row + 3);
  EXPECT_TRUE(IsWindowVisible(tip));
  // In the parent this is (390, 290), outside the list but still inside the 400 x 300 window.
  RestAt(380, 280);
  EXPECT_FALSE(IsWindowVisible(tip)) << "leaving the list view hides the tip";
}

// A control character in an item's text (a file named "new\nline.avi"), a C1 control and a
// bidirectional override or isolate show as marks, measured as drawn, while the item's text stays
// what it was given.
TEST_F(ListViewTest, AControlCharacterShowsAsAMark) {
  HWND view = Make(0);
  const char* rows[][2] = {{"new\nline.avi", "a\tb"},
                           {"new\u23celine.avi", "a\u21e5b"},
                           {"newline.avi", "ab"},
                           {"\u202e4pm.exe\u0085", "\u2067b"},
                           {"\ufffd4pm.exe\ufffd", "\ufffdb"}};
  for (auto& r : rows) AddRow(view, {r[0], "", r[1]});
  // The marks belong to the drawing; a program reading the text must get the original characters.
  EXPECT_EQ(Text(view, 0, 0), "new\nline.avi");
  EXPECT_EQ(Text(view, 0, 2), "a\tb");
  // Each row as printed, its texts' pixels from the first column's start to the third's end.
  const RECT first = ItemRect(view, 0, LVIR_BOUNDS);
  const auto row = [&](int item) {
    const int top = first.Top + item * first.Height();
    // 240 is the width of the three columns together.
    return PrintedPixels(view, {first.Left, top, first.Left + 240, top + first.Height()});
  };
  // The comparison is made inside EXPECT_TRUE so that a failure does not print thousands of pixel
  // values.
  EXPECT_TRUE(row(0) == row(1)) << "the marks are not drawn";
  EXPECT_FALSE(row(0) == row(2)) << "the characters vanished";
  EXPECT_TRUE(row(3) == row(4)) << "a right-to-left override or a C1 control is not marked";

  // Keeps a single row in the list, so that its text alone decides the automatic width.
  const auto autoWidth = [&](const char* text) {
    SendMessage(view, LVM_DELETEALLITEMS, 0, 0);
    AddRow(view, {text});
    SendMessage(view, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE);
    return SendMessage(view, LVM_GETCOLUMNWIDTH, 0, 0);
  };
  EXPECT_EQ(autoWidth("new\nline.avi"), autoWidth("new\u23celine.avi"));
  // A mark must take up room when measured too, or a column sized this way would cut the text off.
  EXPECT_GT(autoWidth("new\nline.avi"), autoWidth("newline.avi"));
  DestroyWindow(view);
}

// Letters typed into the list select the next item whose label starts with them, as a list box
// does; a pause of more than a second starts a new search.
TEST_F(ListViewTest, TypeAheadSelectsTheItemTypedAndFocusesIt) {
  HWND view = Make(0, LVS_EX_FULLROWSELECT);
  // Mixed case on purpose: "bonn.mp4" has to be found along with "Berlin.avi" and "Bremen.wav".
  for (const char* name : {"Berlin.avi", "bonn.mp4", "Bremen.wav", "Dresden.avi", "Duisburg.avi", "Essen.mp3"})
    AddRow(view, {name});
  SetFocus(view);
  Type("d");
  EXPECT_EQ(Selected(view), std::vector<int>{3});
  Type("u");
  EXPECT_EQ(Selected(view), std::vector<int>{4}) << "letters typed within a second make one prefix";
  EXPECT_EQ(SendMessage(view, LVM_GETNEXTITEM, -1, LVNI_FOCUSED), 4);
  clock.Advance(1500);
  // The search goes on from item 4, finds nothing further down and wraps round to item 0.
  Type("b");
  EXPECT_EQ(Selected(view), std::vector<int>{0}) << "a pause starts a new search";
  Type("b");
  EXPECT_EQ(Selected(view), std::vector<int>{1}) << "the same letter steps on, whatever the case";
  clock.Advance(1500);
  Type("x");
  EXPECT_EQ(Selected(view), std::vector<int>{1}) << "no match keeps the selection";
  DestroyWindow(view);
}

TEST_F(ListViewTest, Screenshot) {
  // LVS_SHOWSELALWAYS keeps the selection visible without the focus.
  HWND view = Make(LVS_SHOWSELALWAYS, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  const char* rows[][3] = {{"holiday.avi", "120 MB", "AVI video"}, {"talk.mp4", "48 MB", "MPEG-4 video"},
                           {"song.mp3", "4 MB", "MP3 audio"}, {"clip with a very long name.mov", "9 MB", "QuickTime"}};
  for (auto& r : rows) AddRow(view, {r[0], r[1], r[2]});
  LVITEM state;
  state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessage(view, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
  HWND header = reinterpret_cast<HWND>(SendMessage(view, LVM_GETHEADER, 0, 0));
  HDITEM sort;
  sort.mask = HDI_FORMAT;
  // Replaces the whole format, so HDF_STRING has to be given again beside the arrow or the caption
  // would be lost.
  sort.fmt = HDF_STRING | HDF_SORTUP;
  SendMessage(header, HDM_SETITEM, 0, reinterpret_cast<LPARAM>(&sort));
  // Small images: a blue square, a green one.
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 2, 1);
  for (uint32_t colour : {0xFF2050D0u, 0xFF20A040u}) {
    PixelImage image;
    image.width = image.height = 16;
    image.pixels.assign(256, 0);
    // A 10 x 10 square in the middle; the 3 pixel rim stays fully transparent.
    for (int y = 3; y < 13; ++y)
      for (int x = 3; x < 13; ++x) image.pixels[y * 16 + x] = colour;
    image.hasAlpha = true;
    HBITMAP bitmap = BitmapFromImage(image);
    ImageList_Add(images, bitmap, nullptr);
    DeleteObject(bitmap);
  }
  SendMessage(view, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
  LVITEM image;
  image.mask = LVIF_IMAGE;
  for (int i = 0; i < 4; ++i) {
    image.iItem = i;
    image.iImage = i % 2;
    SendMessage(view, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&image));
  }
  SetFocus(view);
  Pump();
  SaveScreenshot(parent, "listview");
  DestroyWindow(view);
  ImageList_Destroy(images);
}

}  // namespace

// An item's overlay state (one based, 0 none) draws that overlay over its image, whether stored
// with the item or answered with a callback image; an overlay without an image draws nothing.
TEST_F(ListViewTest, OverlaysDrawOverTheItemImage) {
  HWND view = Make(0);
  for (const char* name : {"stored.lnk", "plain.avi", "unset.avi", "answered.lnk"}) AddRow(view, {name});
  HIMAGELIST images = ImagesWithOverlay();
  // Overlay numbers 0 and 16 are refused, so they run from 1 to 15. The list holds images 0 and 1,
  // which makes image 2 invalid.
  EXPECT_FALSE(ImageList_SetOverlayImage(images, 1, 0));
  EXPECT_FALSE(ImageList_SetOverlayImage(images, 1, 16));
  EXPECT_FALSE(ImageList_SetOverlayImage(images, 2, 3)) << "no such image";
  SendMessage(view, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
  LVITEM item;
  item.mask = LVIF_IMAGE | LVIF_STATE;
  item.stateMask = LVIS_OVERLAYMASK;
  // In order: the registered overlay 2, no overlay, overlay 3 that was never registered, and an
  // image the parent is asked for. The third must draw like the second.
  const struct {
    int image;
    UINT overlay;
  } rows[] = {{0, 2}, {0, 0}, {0, 3}, {I_IMAGECALLBACK, 0}};
  for (int i = 0; i < 4; ++i) {
    item.iItem = i;
    item.iImage = rows[i].image;
    item.state = INDEXTOOVERLAYMASK(rows[i].overlay);
    SendMessage(view, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
  }
  answer = [](UINT m, WPARAM, LPARAM l, LRESULT*) {
    if (m != WM_NOTIFY || reinterpret_cast<NMHDR*>(l)->code != LVN_GETDISPINFO) return false;
    LVITEM& asked = reinterpret_cast<NMLVDISPINFO*>(l)->item;
    if (asked.mask & LVIF_IMAGE) {
      asked.iImage = 0;
      // The overlay is passed along in the same reply, so the mask has to say that the state is
      // filled in as well.
      asked.mask |= LVIF_STATE;
      asked.state = INDEXTOOVERLAYMASK(2);
      asked.stateMask = LVIS_OVERLAYMASK;
    }
    return true;
  };
  const COLORREF corner[] = {kOverlayMarkColour, kOverlayImageColour, kOverlayImageColour, kOverlayMarkColour};
  for (int i = 0; i < 4; ++i) {
    const RECT icon = ItemRect(view, i, LVIR_ICON);
    // The 12 pixel image is centred in the height of the icon part, so its top row has to be
    // worked out.
    const int top = icon.Top + (icon.Height() - 12) / 2;
    EXPECT_EQ(PrintedPixel(view, icon.Left + 1, top + 10), corner[i]) << i;
    // This corner is outside the mark and must show the plain image in all four rows, proving that
    // an overlay does not replace it.
    EXPECT_EQ(PrintedPixel(view, icon.Left + 10, top + 1), kOverlayImageColour) << i;
  }
  DestroyWindow(view);
  ImageList_Destroy(images);
}

TEST_F(ListViewTest, CheckBoxesOwnerDrawnRowsAndCacheHints) {
  std::vector<std::pair<int, int>> hints;
  std::vector<UINT> drawn;
  answer = [&](UINT m, WPARAM, LPARAM l, LRESULT*) {
    if (m == WM_DRAWITEM) drawn.push_back(reinterpret_cast<DRAWITEMSTRUCT*>(l)->itemID);
    if (m == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == LVN_ODCACHEHINT) {
      auto* hint = reinterpret_cast<NMLVCACHEHINT*>(l);
      hints.push_back({hint->iFrom, hint->iTo});
    }
    // Only notes the messages; the default handling goes on.
    return false;
  };
  // A click on a row's check box ticks it and leaves the selection alone; a second clears it.
  HWND checks = Make(0, LVS_EX_CHECKBOXES);
  AddRow(checks, {"a.avi"});
  AddRow(checks, {"b.avi"});
  const RECT icon = ItemRect(checks, 1, LVIR_ICON);
  // The check box stands to the left of the icon part, so 8 pixels before the icon is on it.
  Click(checks, icon.Left - 8, (icon.Top + icon.Bottom) / 2);
  // The state image number sits from bit 12 up: 1 is an empty box and 2 a ticked one, so a ticked
  // row gives 0x2000.
  EXPECT_EQ(SendMessage(checks, LVM_GETITEMSTATE, 1, LVIS_STATEIMAGEMASK), LPARAM{2 << 12});
  EXPECT_TRUE(Selected(checks).empty());
  LVHITTESTINFO hit;
  hit.pt = {icon.Left - 8, (icon.Top + icon.Bottom) / 2};
  SendMessage(checks, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  EXPECT_EQ(hit.flags, LVHT_ONITEMSTATEICON);
  Click(checks, icon.Left - 8, (icon.Top + icon.Bottom) / 2);
  EXPECT_EQ(SendMessage(checks, LVM_GETITEMSTATE, 1, LVIS_STATEIMAGEMASK), LPARAM{1 << 12});

  // Owner-drawn rows go to the parent whole, one request per visible row.
  HWND drawnView = Make(LVS_OWNERDRAWFIXED);
  AddRow(drawnView, {"one"});
  AddRow(drawnView, {"two"});
  // Forgets requests from earlier paintings, so the next check counts one painting.
  drawn.clear();
  InvalidateRect(drawnView, nullptr, TRUE);
  Pump();
  EXPECT_EQ(drawn, (std::vector<UINT>{0, 1}));

  // Owner data: the visible rows are announced before they are asked for.
  HWND data = Make(LVS_OWNERDATA);
  SendMessage(data, LVM_SETITEMCOUNT, 1000, 0);
  // Scrolls by exactly ten row heights, so row 10 becomes the first visible one and the hint has
  // to start there.
  SendMessage(data, LVM_SCROLL, 0, 10 * (ItemRect(data, 0, LVIR_BOUNDS).Bottom - ItemRect(data, 0, LVIR_BOUNDS).Top));
  hints.clear();
  InvalidateRect(data, nullptr, TRUE);
  Pump();
  ASSERT_FALSE(hints.empty());
  EXPECT_EQ(hints.back().first, 10);
  EXPECT_GT(hints.back().second, 10);

  // -1 means that the default hover time is in use.
  EXPECT_EQ(SendMessage(data, LVM_GETHOVERTIME, 0, 0), -1);
  SendMessage(data, LVM_SETHOVERTIME, 0, 250);
  EXPECT_EQ(SendMessage(data, LVM_GETHOVERTIME, 0, 0), 250);
  // An order past the last section comes back as it is.
  HWND header = reinterpret_cast<HWND>(SendMessage(data, LVM_GETHEADER, 0, 0));
  // The three columns have the orders 0 to 2, so 3 is the first one past the end.
  EXPECT_EQ(SendMessage(header, HDM_ORDERTOINDEX, 3, 0), 3);
}

// Without check boxes a state image list fills the state column: each row's state index (0 none)
// picks the image, the mouse finds it there, and a click on it only selects.
TEST_F(ListViewTest, StateImagesFillTheStateColumn) {
  HWND view = Make(0);
  AddRow(view, {"marked.avi"});
  AddRow(view, {"plain.avi"});
  // Taken before the state images are set, to measure how far they push the icon part to the
  // right.
  const RECT before = ItemRect(view, 1, LVIR_ICON);
  HIMAGELIST states = SquareImages({0xFFFF0000u, 0xFF20A040u});
  SendMessage(view, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(states));
  LVITEM state;
  state.state = 1U << 12;
  // The mask limits the change to the state image bits, so selection and focus stay untouched.
  state.stateMask = LVIS_STATEIMAGEMASK;
  SendMessage(view, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
  const RECT icon = ItemRect(view, 1, LVIR_ICON);
  // Row 1 has no state image itself, yet its icon moves by the 12 pixels of an image, which keeps
  // the rows aligned.
  EXPECT_EQ(icon.Left - before.Left, 12) << "every row makes room for a state image";

  // The middle of the 12 pixel state column, which ends where the icon part begins.
  const int stateX = icon.Left - 6;
  const RECT first = ItemRect(view, 0, LVIR_ICON);
  EXPECT_EQ(PrintedPixel(view, stateX, (first.Top + first.Bottom) / 2), RGB(0x20, 0xA0, 0x40));
  // Row 1 has state index 0, so the column shows the background there.
  EXPECT_EQ(PrintedPixel(view, stateX, (icon.Top + icon.Bottom) / 2), GetSysColor(COLOR_WINDOW));
  LVHITTESTINFO hit;
  hit.pt = {stateX, (icon.Top + icon.Bottom) / 2};
  EXPECT_EQ(SendMessage(view, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
  EXPECT_EQ(hit.flags, LVHT_ONITEMSTATEICON);
  Click(view, hit.pt.X, hit.pt.Y);
  // The state image bits are still 0: without LVS_EX_CHECKBOXES a click does not step through the
  // images, and it selects the row, unlike a click on a check box.
  EXPECT_EQ(SendMessage(view, LVM_GETITEMSTATE, 1, LVIS_STATEIMAGEMASK | LVIS_SELECTED), LPARAM{LVIS_SELECTED});
  DestroyWindow(view);
  ImageList_Destroy(states);
}
