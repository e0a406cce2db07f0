/*
 * Tests the combo box as a field and a separate top-level list window that must stay in step.
 * Keys, clicks and messages go to the field or to the dropped list, and the results are read from
 * the selection, the window rectangles, the pixels and the codes sent to the parent. Events pile
 * up as a test goes on, so they are cleared before each step whose codes are compared. Most tests
 * share a list of four items, where "Low" is 0 and "Best" is 3.
 */
#include <string>

#include "ListControlsSupport.h"
#include "controls/ComboBox.h"
#include "controls/Edit.h"
#include "controls/ListBox.h"
#include "user/InputEvents.h"

namespace {

class ComboBoxTest : public ListControlsTest {
 public:
  // The height of 150 covers the field and the room for its dropped list, and does not make the
  // field that high. Nothing is selected yet, which the keyboard test relies on.
  HWND MakeList() {
    HWND combo = Child(WC_COMBOBOX, CBS_DROPDOWNLIST | WS_VSCROLL, {10, 10, 160, 150});
    for (const char* t : {"Low", "Medium", "High", "Best"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    return combo;
  }
  // Searched for by class, because the list is a top-level window and not a child of the combo.
  HWND DroppedList(HWND) { return FindWindow("ComboLBox", nullptr); }
  // Focus codes depend on how a test reached the combo, so they are left out and the rest can be
  // compared exactly.
  std::vector<UINT> ComboCodes() {
    std::vector<UINT> out;
    for (UINT c : Codes(WM_COMMAND))
      if (c != CBN_SETFOCUS && c != CBN_KILLFOCUS) out.push_back(c);
    return out;
  }
};

TEST_F(ComboBoxTest, KeepsTheFieldHeightAndDropsTheAskedHeight) {
  HWND combo = MakeList();
  RECT r;
  GetWindowRect(combo, &r);
  // An index of -1 asks for the height of the field's own item; the frame around it adds 6.
  EXPECT_EQ(r.Height(), static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)) + 6);
  SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.Height(), 140);
  EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 2, 0), 2);
  char text[32] = {};
  GetWindowText(combo, text, sizeof text);
  EXPECT_STREQ(text, "High");
  // The search ignores case, so "best" finds "Best". A start of -1 searches from the first item.
  EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("best")), 3);
}

TEST_F(ComboBoxTest, DroppedListIsNoHigherThanItsItems) {
  HWND combo = Child(WC_COMBOBOX, CBS_DROPDOWNLIST | WS_VSCROLL, {10, 10, 160, 150});
  const int row = static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
  // What is left of the 150 under the field. With rows of 16 the field takes 22 and leaves 128.
  const int room = 150 - (row + 6);
  struct Case {
    int items;
    int height;
  };
  // Many items fill the room in whole rows.
  const Case kCases[] = {{0, row + 2}, {3, 3 * row + 2}, {40, (room - 2) / row * row + 2}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.items);
    // One combo serves all cases, so it is emptied here and closed at the end of each pass.
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < c.items; ++i) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Item"));
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    RECT r;
    GetWindowRect(DroppedList(combo), &r);
    EXPECT_EQ(r.Height(), c.height);
    SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
  }
}

TEST_F(ComboBoxTest, ChosenByKeyboard) {
  HWND combo = MakeList();
  SetFocus(combo);
  ClearEvents();
  // With nothing selected, Down goes to item 0. The list stays closed, so the change of selection
  // is the only code.
  Key(VK_DOWN);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(ComboCodes(), std::vector<UINT>{CBN_SELCHANGE});
  ClearEvents();
  Key(VK_F4);
  EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(GetFocus(), combo) << "the dropped list never takes the focus";
  EXPECT_EQ(GetActiveWindow(), parent);
  // Twice down from item 0 gives 2, and Enter accepts it.
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_RETURN);
  EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
  const std::vector<UINT> codes = ComboCodes();
  // Stops the test if codes are missing, since front() must not be called on an empty vector. Only
  // the first code has a fixed place here; the mouse test checks a full order.
  ASSERT_GE(codes.size(), 3u);
  EXPECT_EQ(codes.front(), CBN_DROPDOWN);
  EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_SELENDOK), codes.end());
  EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_CLOSEUP), codes.end());

  ClearEvents();
  Key(VK_F4);
  // Up moves the light to item 1, and Esc has to undo that and report a cancel instead of an
  // acceptance.
  Key(VK_UP);
  Key(VK_ESCAPE);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2) << "Esc brings the selection back";
  const std::vector<UINT> cancel = ComboCodes();
  EXPECT_NE(std::find(cancel.begin(), cancel.end(), CBN_SELENDCANCEL), cancel.end());
  Type("b");
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 3) << "type-ahead in a closed list";
}

TEST_F(ComboBoxTest, ChosenByMouse) {
  HWND combo = MakeList();
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  ClearEvents();
  // x = 140 is near the right end of the 160 wide field, where the arrow is.
  Click(combo, 140, 8);
  ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  HWND list = DroppedList(combo);
  ASSERT_TRUE(list);
  EXPECT_TRUE(IsWindowVisible(list));
  const int h = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
  // Three pixels into the fourth row: with rows of 16 that is y = 51, within 48 to 63, which is
  // item 3.
  Click(list, 20, 3 * h + 3);
  EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 3);
  const std::vector<UINT> codes = ComboCodes();
  // The whole order matters: the choice is accepted and the list closed before the parent hears of
  // the new selection.
  EXPECT_EQ(codes, (std::vector<UINT>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));

  ClearEvents();
  Click(combo, 140, 8);
  // This point is clear of both the field and the list. It closes the list and must leave item 3
  // chosen.
  Click(parent, 350, 250);
  EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) << "a click elsewhere closes the list";
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 3);
}

// The pointer going over the dropped list lights the item under it, and the field shows it at once,
// as it paints it: the field painted before is not left on the screen.
TEST_F(ComboBoxTest, TheFieldFollowsTheItemThePointerLightsInTheDroppedList) {
  HWND combo = MakeList();
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  Click(combo, 140, 8);
  HWND list = DroppedList(combo);
  ASSERT_TRUE(list);
  const int h = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
  POINT over{20, 3 * h + 3};
  ClientToScreen(list, &over);
  // The pointer only moves and no button is pressed, yet the selection already reads 3 while the
  // list is open.
  InputMouseMove(over);
  Pump();
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 3);
  HDC shown = GetDC(combo);
  HDC painted = CreateCompatibleDC(shown);
  HBITMAP bitmap = CreateCompatibleBitmap(shown, 160, 30);
  HGDIOBJ old = SelectObject(painted, bitmap);
  // Has the field paint itself afresh into a bitmap, to compare with what is on the screen. A
  // field that changed its item without repainting would differ.
  SendMessage(combo, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(painted), PRF_CLIENT);
  int differing = 0;
  // Stays inside the frame and left of the arrow, so only the item's text and background are
  // compared.
  for (int x = 3; x < 120; ++x)
    for (int y = 3; y < 18; ++y) differing += GetPixel(shown, x, y) != GetPixel(painted, x, y);
  SelectObject(painted, old);
  DeleteObject(bitmap);
  DeleteDC(painted);
  ReleaseDC(combo, shown);
  EXPECT_EQ(differing, 0) << "the field shows another item than it paints";
  Key(VK_ESCAPE);
}

TEST_F(ComboBoxTest, EditableComboTypesInItsEditAndFillsItFromTheList) {
  HWND combo = Child(WC_COMBOBOX, CBS_DROPDOWN | CBS_AUTOHSCROLL, {10, 10, 160, 150});
  for (const char* t : {"720 x 576", "1280 x 720"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  HWND edit = GetWindow(combo, GW_CHILD);
  ASSERT_TRUE(edit);
  SetFocus(combo);
  EXPECT_EQ(GetFocus(), edit) << "the combo hands the focus to its edit";
  ClearEvents();
  Type("640");
  char text[32] = {};
  GetWindowText(combo, text, sizeof text);
  EXPECT_STREQ(text, "640");
  const std::vector<UINT> typed = ComboCodes();
  EXPECT_NE(std::find(typed.begin(), typed.end(), CBN_EDITCHANGE), typed.end());
  EXPECT_NE(std::find(typed.begin(), typed.end(), CBN_EDITUPDATE), typed.end());
  SendMessage(combo, CB_SETCURSEL, 1, 0);
  GetWindowText(combo, text, sizeof text);
  EXPECT_STREQ(text, "1280 x 720");
  // The start is in the low word and the end in the high word; "1280 x 720" has 10 characters.
  EXPECT_EQ(SendMessage(combo, CB_GETEDITSEL, 0, 0), MAKELONG(0, 10)) << "the chosen text is selected";
}

TEST_F(ComboBoxTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheParentAsComboItems) {
  std::vector<std::pair<UINT, UINT>> measured;  // (type, item)
  std::vector<DRAWITEMSTRUCT> drawn;
  answer = [&](UINT m, WPARAM, LPARAM l, LRESULT* r) {
    if (m == WM_MEASUREITEM) {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
      measured.push_back({mi->CtlType, mi->itemID});
      // The height given here decides the field's size as well: 18 and the frame of 6 make the 24
      // checked below.
      mi->itemHeight = 18;
      *r = TRUE;
      return true;
    }
    if (m == WM_DRAWITEM) {
      drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(l));
      *r = TRUE;
      return true;
    }
    return false;
  };
  // Created after answer is set, because a fixed-height owner-drawn combo asks for its item height
  // while it is being created.
  HWND combo = Child(WC_COMBOBOX, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, {10, 10, 160, 150}, 9);
  // Without CBS_HASSTRINGS the combo keeps the value itself as the item's data and not a text, so
  // 102 comes back when item 1 is drawn.
  for (ULONG_PTR data : {101, 102}) SendMessage(combo, CB_ADDSTRING, 0, static_cast<LPARAM>(data));
  ASSERT_FALSE(measured.empty());
  for (auto [type, item] : measured) EXPECT_EQ(type, ODT_COMBOBOX);
  EXPECT_EQ(SendMessage(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 18);
  RECT r;
  GetWindowRect(combo, &r);
  EXPECT_EQ(r.Height(), 24) << "the field fits the measured height";
  SendMessage(combo, CB_SETCURSEL, 1, 0);
  drawn.clear();
  InvalidateRect(combo, nullptr, TRUE);
  Pump();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].CtlType, ODT_COMBOBOX);
  EXPECT_EQ(drawn[0].CtlID, 9u);
  EXPECT_EQ(drawn[0].itemID, 1u);
  EXPECT_EQ(drawn[0].itemData, 102u);
  EXPECT_TRUE(drawn[0].itemState & ODS_COMBOBOXEDIT);
  EXPECT_EQ(drawn[0].hwndItem, combo);
  drawn.clear();
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
  Pump();
  std::vector<DRAWITEMSTRUCT> listItems;
  // The field may be drawn again while the list opens. Its requests carry ODS_COMBOBOXEDIT and are
  // left out, so the two list items can be counted.
  for (const DRAWITEMSTRUCT& d : drawn)
    if (!(d.itemState & ODS_COMBOBOXEDIT)) listItems.push_back(d);
  ASSERT_EQ(listItems.size(), 2u) << "the dropped list draws both items through the combo's parent";
  EXPECT_EQ(listItems[1].itemState & ODS_SELECTED, ODS_SELECTED);
  EXPECT_EQ(listItems[1].hwndItem, combo);
}

TEST_F(ComboBoxTest, Screenshot) {
  HWND combo = MakeList();
  SendMessage(combo, CB_SETCURSEL, 1, 0);
  HWND second = Child(WC_COMBOBOX, CBS_DROPDOWNLIST, {10, 60, 160, 200}, 8);
  SendMessage(second, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Windows Media Video 9"));
  SendMessage(second, CB_SETCURSEL, 0, 0);
  SetFocus(combo);
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
  Pump();
  SaveScreenshot(parent, "combobox");
  // The dropped list is a window of its own and would be missing from the parent's picture.
  SaveScreenshot(FindWindow("ComboLBox", nullptr), "combobox-list");
}

// A combo on a bar that leaves its parent to float as a popup owned by it (and docks again)
// drops its list under the field wherever the bar is.
TEST_F(ComboBoxTest, DropsItsListUnderTheFieldWhenItsBarFloatsAndDocksAgain) {
  HWND bar = Child("Static", 0, {20, 30, 220, 40}, 9);
  HWND combo = CreateWindowEx(0, WC_COMBOBOX, "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, 5, 5, 160,
                              150, bar, nullptr, nullptr, nullptr);
  for (const char* t : {"Low", "High"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  // Opens the list, compares its corner with the field's lower left one in screen coordinates, and
  // closes it again, so each call has to place it anew.
  auto dropsUnderField = [&] {
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Pump();
    RECT field, list;
    GetWindowRect(combo, &field);
    GetWindowRect(DroppedList(combo), &list);
    EXPECT_TRUE(IsWindowVisible(DroppedList(combo)));
    EXPECT_EQ(list.Left, field.Left);
    EXPECT_EQ(list.Top, field.Bottom);
    SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
    Pump();
  };
  dropsUnderField();

  SetWindowLong(bar, GWL_STYLE, (GetWindowLong(bar, GWL_STYLE) & ~WS_CHILD) | WS_POPUP);
  SetParent(bar, nullptr);
  // For a window that is no longer a child this sets the owner, so it comes after the style
  // change.
  SetWindowLongPtr(bar, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(parent));
  // The position now counts from the screen's corner. The combo sits 5 inside the bar, which gives
  // the 605 checked below.
  SetWindowPos(bar, HWND_TOP, 600, 500, 220, 40, SWP_NOACTIVATE);
  Pump();
  RECT field;
  GetWindowRect(combo, &field);
  EXPECT_EQ(field.Left, 605);
  dropsUnderField();

  SetWindowLong(bar, GWL_STYLE, (GetWindowLong(bar, GWL_STYLE) & ~WS_POPUP) | WS_CHILD);
  SetParent(bar, parent);
  // Docks at y = 90 and not at the first 30, so a list placed by a remembered position would be
  // caught.
  SetWindowPos(bar, nullptr, 20, 90, 220, 40, SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  dropsUnderField();
}

}  // namespace
