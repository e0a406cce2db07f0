/*
 * Exercises the button control from outside, by real mouse and key input or by window messages,
 * and judges it by its state and by what its parent receives. The fixture's parent window records
 * WM_COMMAND and drawing requests in notices, and a test can set answer to reply in the parent's
 * place. Clicks picks one button's click codes out of that record. The record grows through a
 * test, so it is cleared wherever a later step must be judged alone.
 */
#include "ControlsFixture.h"
#include "controls/Button.h"
#include "controls/OwnerDraw.h"

namespace {

class Button : public ControlsTest {
 public:
  HWND Make(DWORD style, const char* text, int id, RECT bounds = Bounds(10, 10, 120, 24)) {
    return Child("BUTTON", text, style, bounds, id);
  }
  // Keeps the order of arrival and drops the other codes a button sends, such as those for focus
  // changes, which would otherwise get into the exact comparisons.
  std::vector<WORD> Clicks(HWND button) const {
    std::vector<WORD> codes = Commands(button);
    std::erase_if(codes, [](WORD code) { return code != BN_CLICKED && code != BN_DOUBLECLICKED; });
    return codes;
  }
};

TEST_F(Button, MouseClicksWhenReleasedOverTheButton) {
  HWND button = Make(BS_PUSHBUTTON, "OK", 5);
  Click(button, 10, 10);
  EXPECT_EQ(Clicks(button), std::vector<WORD>{BN_CLICKED});
  EXPECT_EQ(LOWORD(Received(WM_COMMAND).back().wParam), 5);
  EXPECT_EQ(GetFocus(), button);
  // Pressed, then let go elsewhere: no click, and the button comes back up.
  notices.clear();
  // The points count from the button's corner, so the release is at (310, 210) in the parent:
  // still inside that window, but well off the 120 by 24 button.
  Drag(button, {10, 10}, {300, 200});
  EXPECT_TRUE(Clicks(button).empty());
  EXPECT_FALSE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
}

// The window that had the focus shows a box when it loses it, which cancels what the mouse was
// doing: the press that moved the focus ends there, with no click and no mouse held.
TEST_F(Button, APressCancelledWhileTheFocusMovesClicksNothing) {
  HWND button = Make(BS_PUSHBUTTON, "OK", 5);
  // The parent needs the focus first, or the press would take it from nobody here and WM_KILLFOCUS
  // would not reach the handler below.
  SetFocus(parent);
  // Returning false lets the default handling go on after the cancel. The capture is tested
  // because only a press in progress has a window to cancel.
  answer = [](UINT message, WPARAM, LPARAM, LRESULT*) {
    if (message == WM_KILLFOCUS && GetCapture()) SendMessage(GetCapture(), WM_CANCELMODE, 0, 0);
    return false;
  };
  Click(button, 10, 10);
  EXPECT_TRUE(Clicks(button).empty());
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
  EXPECT_EQ(GetFocus(), button);
}

TEST_F(Button, SpaceClicksWhenReleased) {
  HWND button = Make(BS_PUSHBUTTON, "Go", 5);
  SetFocus(button);
  InputKey(VK_SPACE, true);
  // The press is dispatched on its own, so the button can be seen held down before the release is
  // queued. The state is compared whole: pushed and focused, then focused alone.
  Pump();
  EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0), static_cast<LRESULT>(BST_PUSHED | BST_FOCUS));
  EXPECT_TRUE(Clicks(button).empty());
  InputKey(VK_SPACE, false);
  Pump();
  EXPECT_EQ(Clicks(button), std::vector<WORD>{BN_CLICKED});
  EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0), static_cast<LRESULT>(BST_FOCUS));
}

TEST_F(Button, ChecksFollowTheirStyle) {
  struct Case {
    DWORD style;
    std::vector<WPARAM> afterClicks;  // BM_GETCHECK after each of three clicks
  };
  // Plain check boxes report the click and leave the mark to the parent, so three clicks change
  // nothing. The automatic ones step by themselves: two states alternate, and three states go
  // checked, indeterminate, unchecked.
  const Case kCases[] = {
      {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},
      {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
      {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
      {BS_AUTOCHECKBOX | BS_PUSHLIKE, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.style);
    HWND box = Make(c.style, "Check", 3);
    for (WPARAM expected : c.afterClicks) {
      // BM_CLICK clicks without the mouse, so neither the pointer's place nor the focus matters
      // here.
      SendMessage(box, BM_CLICK, 0, 0);
      EXPECT_EQ(static_cast<WPARAM>(SendMessage(box, BM_GETCHECK, 0, 0)), expected);
    }
    EXPECT_EQ(Clicks(box).size(), 3u);
    // Each case starts with a new window and an empty record. A later window may get the same
    // handle, and Clicks tells buttons apart by handle alone.
    DestroyWindow(box);
    notices.clear();
  }
  // Only three-state boxes take the indeterminate state.
  HWND two = Make(BS_CHECKBOX, "Two", 3);
  HWND three = Make(BS_3STATE, "Three", 4, Bounds(10, 40, 120, 24));
  SendMessage(two, BM_SETCHECK, BST_INDETERMINATE, 0);
  SendMessage(three, BM_SETCHECK, BST_INDETERMINATE, 0);
  EXPECT_EQ(SendMessage(two, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  EXPECT_EQ(SendMessage(three, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_INDETERMINATE));
  Screenshot(parent, "button-checks");
}

TEST_F(Button, AutomaticRadioButtonsKeepOneCheckedPerGroup) {
  // WS_GROUP opens a group that runs in creation order up to the next button with that style: A1
  // to A3 and then B1 onwards.
  HWND a1 = Make(BS_AUTORADIOBUTTON | WS_GROUP, "A1", 1, Bounds(10, 10, 100, 20));
  HWND a2 = Make(BS_AUTORADIOBUTTON, "A2", 2, Bounds(10, 30, 100, 20));
  HWND a3 = Make(BS_AUTORADIOBUTTON, "A3", 3, Bounds(10, 50, 100, 20));
  HWND b1 = Make(BS_AUTORADIOBUTTON | WS_GROUP, "B1", 4, Bounds(150, 10, 100, 20));
  HWND b2 = Make(BS_AUTORADIOBUTTON, "B2", 5, Bounds(150, 30, 100, 20));
  auto checks = [&] {
    std::vector<LRESULT> out;
    for (HWND h : {a1, a2, a3, b1, b2}) out.push_back(SendMessage(h, BM_GETCHECK, 0, 0));
    return out;
  };
  Click(a2, 5, 5);
  Click(b1, 5, 5);
  EXPECT_EQ(checks(), (std::vector<LRESULT>{0, 1, 0, 1, 0}));
  // Checking A3 has to clear A2 and leave B1 alone. The tab stop moves along with the mark, so
  // that Tab enters the group at the checked button.
  Click(a3, 5, 5);
  EXPECT_EQ(checks(), (std::vector<LRESULT>{0, 0, 1, 1, 0}));
  EXPECT_TRUE(GetWindowLong(a3, GWL_STYLE) & WS_TABSTOP);
  EXPECT_FALSE(GetWindowLong(a2, GWL_STYLE) & WS_TABSTOP);
  EXPECT_EQ(SendMessage(a1, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_RADIOBUTTON);
  // A plain radio button only reports the click; the parent decides.
  HWND plain = Make(BS_RADIOBUTTON, "Plain", 6, Bounds(150, 60, 100, 20));
  Click(plain, 5, 5);
  EXPECT_EQ(SendMessage(plain, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(Clicks(plain), std::vector<WORD>{BN_CLICKED});
  Screenshot(parent, "button-radios");
}

TEST_F(Button, OwnerDrawAsksTheParentToDraw) {
  std::vector<DRAWITEMSTRUCT> draws;
  int hiddenDraws = 0;
  answer = [&](UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    if (message != WM_DRAWITEM) return false;
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    // The structure belongs to the sender and is copied for later checks. The copied DC may be
    // compared but not drawn on once the message is over.
    draws.push_back(*item);
    if (!IsWindowVisible(item->hwndItem)) ++hiddenDraws;
    FillRect(item->hDC, &item->rcItem, GetSysColorBrush((item->itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    *result = TRUE;
    return true;
  };
  HWND button = Make(BS_OWNERDRAW, "Drawn", 9, Bounds(10, 10, 80, 30));
  // Forces the pending paint now, so the request is in the list without running the message loop.
  UpdateWindow(button);
  ASSERT_FALSE(draws.empty());
  // This refers into the vector, so all checks through it must come before the clear below.
  const DRAWITEMSTRUCT& first = draws.back();
  EXPECT_EQ(first.CtlType, ODT_BUTTON);
  EXPECT_EQ(first.CtlID, 9u);
  EXPECT_EQ(first.hwndItem, button);
  EXPECT_EQ(first.itemAction, ODA_DRAWENTIRE);
  EXPECT_EQ(first.rcItem, Bounds(0, 0, 80, 30));
  EXPECT_EQ(first.itemState & (ODS_SELECTED | ODS_FOCUS), 0u);
  draws.clear();
  SendMessage(button, BM_SETSTATE, TRUE, 0);
  UpdateWindow(button);
  ASSERT_FALSE(draws.empty());
  EXPECT_TRUE(draws.back().itemState & ODS_SELECTED);
  SendMessage(button, BM_SETSTATE, FALSE, 0);
  // A focus change asks at once for the focus alone.
  UpdateWindow(button);
  // Emptied after UpdateWindow has used up any pending paint; otherwise a late full repaint could
  // spoil the exact counts that follow.
  draws.clear();
  SetFocus(button);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].itemAction, ODA_FOCUS);
  EXPECT_TRUE(draws[0].itemState & ODS_FOCUS);
  SetFocus(nullptr);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[1].itemAction, ODA_FOCUS);
  EXPECT_FALSE(draws[1].itemState & ODS_FOCUS);
  // A button whose window is hidden shows nothing: its focus changes ask for no drawing (a
  // hidden window's DC is a scratch one that painters need not be able to draw on).
  SetFocus(button);
  ShowWindow(parent, SW_HIDE);
  SetFocus(nullptr);
  EXPECT_EQ(hiddenDraws, 0);
  ShowWindow(parent, SW_SHOW);
  // WM_PAINT with a DC draws into that DC (a double-buffered caller's buffer).
  draws.clear();
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP buffer = CreateCompatibleBitmap(screen, 80, 30);
  HGDIOBJ old = SelectObject(memory, buffer);
  SendMessage(button, WM_PAINT, reinterpret_cast<WPARAM>(memory), 0);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].hDC, memory);
  // The handler fills with the window colour when the button is not selected, so finding it at the
  // centre of the 80 by 30 buffer proves the drawing arrived there.
  EXPECT_EQ(GetPixel(memory, 40, 15), GetSysColor(COLOR_WINDOW));
  // The old bitmap goes back in first, because a bitmap cannot be deleted while it is selected
  // into a DC.
  SelectObject(memory, old);
  DeleteObject(buffer);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  // Owner-drawn buttons report double clicks.
  DoubleClick(button, 5, 5);
  EXPECT_EQ(Clicks(button), (std::vector<WORD>{BN_CLICKED, BN_DOUBLECLICKED}));
  // The focused button still draws when the fixture destroys it; the list goes with this test.
  answer = nullptr;
}

TEST_F(Button, GroupBoxLetsClicksThroughAndSetStyleChangesTheType) {
  HWND group = Make(BS_GROUPBOX, "Group", 1, Bounds(10, 10, 200, 100));
  POINT inside{50, 50};
  // WM_NCHITTEST takes screen coordinates. HTTRANSPARENT sends the hit on to the window beneath,
  // which lets controls inside the frame be clicked.
  ClientToScreen(parent, &inside);
  EXPECT_EQ(SendMessage(group, WM_NCHITTEST, 0, MAKELPARAM(inside.X, inside.Y)), HTTRANSPARENT);
  HWND button = Make(BS_PUSHBUTTON, "Default", 2, Bounds(10, 120, 100, 24));
  EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  SendMessage(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  // BM_SETSTYLE may change the button's type only. Were the whole style word replaced, the window
  // would stop being a child.
  EXPECT_TRUE(GetWindowLong(button, GWL_STYLE) & WS_CHILD);
}

TEST_F(Button, Screenshot) {
  // Lays out one button of each look for a picture and expects nothing of it. The fixture writes
  // the file only when an output folder is set.
  Make(BS_GROUPBOX, "&Options", 1, Bounds(10, 10, 250, 150));
  Make(BS_AUTOCHECKBOX, "&Check box", 2, Bounds(20, 30, 120, 20));
  HWND checked = Make(BS_AUTOCHECKBOX, "Checked", 3, Bounds(20, 52, 120, 20));
  HWND mixed = Make(BS_AUTO3STATE, "Indeterminate", 4, Bounds(20, 74, 120, 20));
  HWND radio = Make(BS_AUTORADIOBUTTON | WS_GROUP, "Radio on", 5, Bounds(140, 30, 110, 20));
  Make(BS_AUTORADIOBUTTON, "Radio off", 6, Bounds(140, 52, 110, 20));
  HWND disabled = Make(BS_AUTOCHECKBOX | BS_LEFTTEXT, "Text left", 7, Bounds(140, 74, 110, 20));
  Make(BS_AUTOCHECKBOX | BS_PUSHLIKE, "Push-like", 8, Bounds(20, 100, 100, 24));
  Make(BS_PUSHBUTTON, "Push", 9, Bounds(280, 20, 100, 26));
  HWND focused = Make(BS_DEFPUSHBUTTON, "Default", 10, Bounds(280, 56, 100, 26));
  HWND pressed = Make(BS_PUSHBUTTON, "Pressed", 11, Bounds(280, 92, 100, 26));
  HWND off = Make(BS_PUSHBUTTON, "Disabled", 12, Bounds(280, 128, 100, 26));
  Make(BS_PUSHBUTTON | BS_MULTILINE, "Two lines of caption", 13, Bounds(280, 164, 100, 40));
  SendMessage(checked, BM_SETCHECK, BST_CHECKED, 0);
  SendMessage(mixed, BM_SETCHECK, BST_INDETERMINATE, 0);
  SendMessage(radio, BM_SETCHECK, BST_CHECKED, 0);
  // Shows the button held down without a mouse press, which would need the capture and could not
  // last beside the focused button.
  SendMessage(pressed, BM_SETSTATE, TRUE, 0);
  EnableWindow(disabled, FALSE);
  EnableWindow(off, FALSE);
  SetFocus(focused);
  Pump();
  Screenshot(parent, "buttons");
}

}  // namespace
