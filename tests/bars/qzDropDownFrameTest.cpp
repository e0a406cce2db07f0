/*
 * Tests the helpers that place, measure and draw the frame of a drop-down list window: the grip
 * corner, the height of the grip band, and the grip and close button in classic and themed looks.
 * A small window class stands in for the real list; its procedure reserves the frame and band,
 * then has DrawDropDownWindowFrame paint them from a look stored per window handle. That call
 * writes the grip and close rectangles back into the look, so a test shows a window first and then
 * reads the rectangles and pixels. The last test lays the looks out on one sheet and can save it
 * as a picture.
 */
#include "toolkit/bars/qzDropDownFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "RecordingTheme.h"
#include "backend/HeadlessBackend.h"
#include "toolkit/foundation/qzThemeManager.h"
#include "user/Rects.h"

namespace {

// A drop-down list window as the combo items make it: a one-pixel frame and, when sizable, the
// grip band on the corner's edge; its non-client painting draws the frame.
struct TDropDownLook {
  // The default matters beyond the tests that leave it alone: messages sent while a window is
  // being created find no stored look and get this one.
  bool sizable = true;
  bool flat = false;
  TqzGripCorner corner = gcBottomRight;
  bool hot = false;
  bool down = false;
  // The themed look's grip and close button.
  bool themed = false;
  // Filled in by the painting, in screen coordinates, and not set by the tests.
  TRect grip, close;
};

// Indexing adds a default look for an unknown handle. References stay valid while other windows
// are added, as std::map does not move its elements.
std::map<HWND, TDropDownLook>& Looks() {
  static std::map<HWND, TDropDownLook> looks;
  return looks;
}

LRESULT DropDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TDropDownLook& look = Looks()[window];
  switch (message) {
    case WM_NCCALCSIZE: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      // With wParam set, lParam points to NCCALCSIZE_PARAMS, whose first rectangle is the
      // window's; otherwise it is a bare RECT. Either way the rectangle comes in as the window and
      // leaves as the client area.
      if (wParam) r = &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0];
      InflateRect(r, -1, -1);
      // A window from 100 to 210 with a band of 19 has its client area from 101 to 190 when the
      // grip is at the bottom, and from 120 to 209 when it is at the top.
      if (look.sizable) {
        if (look.corner == gcTopLeft || look.corner == gcTopRight) r->Top += GripBandHeight();
        else r->Bottom -= GripBandHeight();
      }
      return 0;
    }
    case WM_NCPAINT:
      // Passes the stored rectangles themselves, so each painting refreshes what the tests read.
      // DefWindowProc is not called, so no standard frame is drawn over the result.
      DrawDropDownWindowFrame(window, look.sizable, look.flat, look.corner, look.grip, look.close, look.hot, look.down,
                              GripBandHeight(), look.themed);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      RECT client;
      GetClientRect(window, &client);
      FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
      HGDIOBJ font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
      SetBkMode(dc, TRANSPARENT);
      const char* items[] = {"Red", "Green", "Blue", "Yellow", "Purple"};
      for (int i = 0; i < 5; ++i) {
        RECT row = Bounds(client.Left, client.Top + i * 16, client.Width(), 16);
        if (i == 2) FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(i == 2 ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        // The inset comes after the fill, so the highlight spans the full width and only the text
        // moves in by three pixels.
        InflateRect(&row, -3, 0);
        DrawText(dc, items[i], -1, &row, DT_SINGLELINE | DT_VCENTER);
      }
      SelectObject(dc, font);
      EndPaint(window, &ps);
      return 0;
    }
  }
  return DefWindowProc(window, message, wParam, lParam);
}

class DropDownFrames : public testing::Test {
 protected:
  void SetUp() override {
    SetDisplayBackend(&screen);
    WNDCLASS c;
    // A window class stays registered for the whole process, so only the first test to run
    // registers it.
    if (!GetClassInfo(nullptr, "TestDropDownList", &c)) {
      c.lpfnWndProc = DropDownProc;
      c.hbrBackground = nullptr;
      c.lpszClassName = "TestDropDownList";
      RegisterClass(&c);
    }
  }
  void TearDown() override {
    // Windows go before the looks are cleared, because every message they receive while being
    // destroyed looks up its entry and would create it again. The backend goes last, as the
    // windows live on it.
    for (HWND w : windows) DestroyWindow(w);
    Looks().clear();
    SetDisplayBackend(nullptr);
  }
  // Creates a window, gives it its look and paints it at once, so pixels and rectangles can be
  // read as soon as this returns.
  HWND Show(const TDropDownLook& ALook, const TRect& ABounds, HWND AParent = nullptr, DWORD AStyle = 0) {
    HWND window = CreateWindowEx(0, "TestDropDownList", "", (AParent ? WS_CHILD : WS_POPUP) | AStyle,
                                 ABounds.Left, ABounds.Top, ABounds.Width(), ABounds.Height(), AParent, nullptr,
                                 nullptr, nullptr);
    Looks()[window] = ALook;
    // The client area was first worked out during creation with the default look. SWP_FRAMECHANGED
    // has it calculated again, which a look that is not sizable needs to lose its band.
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
    // Children are left out because destroying their parent destroys them too.
    if (!AParent) windows.push_back(window);
    return window;
  }
  // Coordinates count from the window's top left corner, frame included, so screen positions need
  // the window's origin subtracted.
  static COLORREF WindowPixel(HWND AWindow, int AX, int AY) {
    HDC dc = GetWindowDC(AWindow);
    COLORREF pixel = GetPixel(dc, AX, AY);
    ReleaseDC(AWindow, dc);
    return pixel;
  }
  HeadlessBackend screen;
  std::vector<HWND> windows;
};

TEST(DropDownGrip, CornerFollowsWhereTheListOpensAndNamesItsHitTest) {
  const TRect edit(100, 100, 200, 120);
  struct Case {
    TRect dropDown;
    TqzGripCorner corner;
    Integer hitTest;
  };
  const Case kCases[] = {
      {{100, 120, 250, 220}, gcBottomRight, HTBOTTOMRIGHT},  // below and to the right
      {{100, 0, 250, 100}, gcTopRight, HTTOPRIGHT},          // above
      {{0, 120, 100, 220}, gcBottomLeft, HTBOTTOMLEFT},      // ends where the edit starts
      {{0, 0, 90, 100}, gcTopLeft, HTTOPLEFT},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(GripCornerOf(edit, c.dropDown), c.corner);
    EXPECT_EQ(HitTestOfCorner(c.corner), c.hitTest);
  }
  // Caption buttons of 18 and scroll bars of 16: the scroll bar's rule.
  EXPECT_EQ(GripBandHeight(), GetSystemMetrics(SM_CYHSCROLL) + 3);
}

TEST_F(DropDownFrames, BandLiesOnTheCornersEdgeWithGripAndCloseButtonAtItsEnds) {
  const TRect bounds(100, 100, 250, 210);
  for (TqzGripCorner corner : {gcTopLeft, gcTopRight, gcBottomLeft, gcBottomRight}) {
    SCOPED_TRACE(corner);
    TDropDownLook look;
    look.corner = corner;
    HWND window = Show(look, bounds);
    const TDropDownLook& drawn = Looks()[window];
    bool top = corner == gcTopLeft || corner == gcTopRight;
    bool right = corner == gcTopRight || corner == gcBottomRight;
    // The band is one pixel less than GripBandHeight(), the remaining pixel being the line towards
    // the list. With a height of 19 a bottom band runs from 191 to 209 and the line is at 190, or
    // 90 within the window.
    TRect band = top ? TRect(101, 101, 249, 101 + GripBandHeight() - 1)
                     : TRect(101, 209 - GripBandHeight() + 1, 249, 209);
    EXPECT_GE(drawn.grip.Top, band.Top);
    EXPECT_LE(drawn.grip.Bottom, band.Bottom);
    EXPECT_GE(drawn.close.Top, band.Top);
    EXPECT_LE(drawn.close.Bottom, band.Bottom);
    // The grip's sizing area reaches two pixels round the drawn grip, within the band.
    EXPECT_EQ(drawn.grip.Width(), GetSystemMetrics(SM_CXVSCROLL) + 4);
    // With scroll bars of 16 both values are 18; the minimum keeps the sizing area inside the
    // band.
    EXPECT_EQ(drawn.grip.Height(), std::min(GetSystemMetrics(SM_CYHSCROLL) + 2, band.Height()));
    EXPECT_EQ(drawn.close.Width(), GetSystemMetrics(SM_CXSIZE) - 2);
    if (right) {
      // The inside of the frame ends at 249: the sizing area reaches two pixels past it, while the
      // close button keeps one pixel from the opposite side, at 101 + 1.
      EXPECT_EQ(drawn.grip.Right, 251);
      EXPECT_EQ(drawn.close.Left, 102);
    } else {
      EXPECT_EQ(drawn.grip.Left, 99);
      EXPECT_EQ(drawn.close.Right, 248);
    }
    EXPECT_EQ(top ? drawn.grip.Top : drawn.grip.Bottom, top ? band.Top : band.Bottom);
    // The line between band and list has the frame colour.
    Integer lineY = (top ? band.Bottom : band.Top - 1) - bounds.Top;
    EXPECT_EQ(WindowPixel(window, 75, lineY), GetSysColor(COLOR_WINDOWFRAME));
  }
}

TEST_F(DropDownFrames, AWindowThatIsNotSizableGetsTheFrameOnly) {
  TDropDownLook look;
  look.sizable = false;
  look.flat = true;
  HWND window = Show(look, TRect(100, 100, 250, 210));
  EXPECT_EQ(Looks()[window].grip, TRect());
  EXPECT_EQ(Looks()[window].close, TRect());
  EXPECT_EQ(WindowPixel(window, 0, 50), GetSysColor(COLOR_BTNSHADOW));
  // Row 104 would lie in the band of a sizable window. It is also below the five items, which end
  // at 81, so the plain list background is expected.
  EXPECT_EQ(WindowPixel(window, 75, 104), GetSysColor(COLOR_WINDOW));  // the list reaches the frame
}

// Hot and down cancel each other's raised edge: one alone gives a highlight at the top left, both
// together a shadow. In the flat look the same pixel keeps the face colour when both are set.
TEST_F(DropDownFrames, CloseButtonIsRaisedWhenHotOrDownAndSunkenWhenBoth) {
  struct Case {
    bool hot, down, flat;
    int topLeft;  // system colour of the button's top-left pixel
  };
  const Case kCases[] = {
      {false, false, false, COLOR_BTNFACE}, {true, false, false, COLOR_BTNHIGHLIGHT},
      {false, true, false, COLOR_BTNHIGHLIGHT}, {true, true, false, COLOR_BTNSHADOW},
      {true, true, true, COLOR_BTNFACE},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "hot " << c.hot << ", down " << c.down << ", flat " << c.flat);
    TDropDownLook look;
    look.hot = c.hot;
    look.down = c.down;
    look.flat = c.flat;
    HWND window = Show(look, TRect(100, 100, 250, 210));
    const TRect& close = Looks()[window].close;
    EXPECT_EQ(WindowPixel(window, close.Left - 100, close.Top - 100), GetSysColor(c.topLeft));
  }
}

TEST_F(DropDownFrames, ScrollBarCornerAboveTheBandIsFilled) {
  TDropDownLook look;
  HWND window = Show(look, TRect(100, 100, 250, 210), nullptr, WS_VSCROLL | WS_HSCROLL);
  HDC dc = GetWindowDC(window);
  TRect black(0, 0, 150, 110);
  // Blackens the whole window so that whatever is not black afterwards comes from the direct call
  // below.
  FillRect(dc, &black, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  TRect grip, close;
  DrawDropDownWindowFrame(window, true, false, gcBottomRight, grip, close, false, false);
  // The line is at 109 - 19 = 90. The first pixel, at 146, 88, lies in the square where the two
  // scroll bars would meet; the second, at 130, is just left of that square and must stay black.
  Integer lineTop = 109 - GripBandHeight();
  EXPECT_EQ(GetPixel(dc, 148 - 2, lineTop - 2), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(GetPixel(dc, 148 - GetSystemMetrics(SM_CXVSCROLL) - 2, lineTop - 2), RGB(0, 0, 0));
  ReleaseDC(window, dc);
}

// With visual styles the grip band shows the theme's size box, mirrored for the corner, and its
// small close button in the state of the mouse; both keep a face-coloured margin.
TEST_F(DropDownFrames, WithVisualStylesTheGripAndCloseButtonAreTheThemes) {
  // The scroll bar's size box is 15 x 15, the window's small close button 13 x 13.
  TRecordingTheme theme;
  // The grip is expected two pixels larger each way than the theme's part, 15 + 2 = 17, while the
  // close button keeps the part's 13.
  theme.partSizes = {{u"ScrollBar", SIZE{15, 15}}, {u"Window", SIZE{13, 13}}};
  SetThemeProvider(&theme);
  SendMessage(HWND_BROADCAST, WM_THEMECHANGED, 0, 0);
  ASSERT_TRUE(VisualStylesInUse());
  EXPECT_EQ(ThemedGripSize(), TSize(17, 17));
  EXPECT_EQ(ThemedCloseButtonSize(), TSize(13, 13));
  struct Case {
    TqzGripCorner corner;
    bool hot, down;
    int closeState;
  };
  // The state follows the mouse flags as in the classic look: 1 for neither, 2 for either one, 3
  // for both.
  const Case kCases[] = {
      {gcBottomRight, false, false, 1}, {gcTopRight, true, false, 2}, {gcBottomLeft, true, true, 3},
      {gcTopLeft, false, true, 2}};
  const TRect bounds(100, 100, 250, 210);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.corner);
    // Drops the calls of the previous corner, so that exactly two remain to be checked: the grip
    // first, then the close button.
    theme.calls.clear();
    TDropDownLook look;
    look.corner = c.corner;
    look.hot = c.hot;
    look.down = c.down;
    look.themed = true;
    HWND window = Show(look, bounds);
    const TDropDownLook& drawn = Looks()[window];
    const bool right = c.corner == gcTopRight || c.corner == gcBottomRight;
    // The grip is drawn 17 + 1 wide and 17 high; its sizing area two pixels more each way, within
    // the band's 18; the close button: 13 wide.
    EXPECT_EQ(drawn.grip.Width(), 22);
    EXPECT_EQ(drawn.grip.Height(), 18);
    EXPECT_EQ(drawn.close.Width(), 13);
    EXPECT_EQ(right ? drawn.grip.Right : drawn.grip.Left, right ? 251 : 99);
    ASSERT_EQ(theme.calls.size(), 2u);
    EXPECT_EQ(theme.calls[0].themeClass, u"ScrollBar");
    EXPECT_EQ(theme.calls[0].part, 10);
    // The same state is expected for all four corners, so the mirroring does not come from the
    // theme call.
    EXPECT_EQ(theme.calls[0].state, 1);
    // The drawn 18 x 17 less one pixel on each side leaves 16 x 15.
    EXPECT_EQ(theme.calls[0].rect, TRect(0, 0, 16, 15)) << "drawn off screen, less the inner margins";
    EXPECT_EQ(theme.calls[1].themeClass, u"Window");
    EXPECT_EQ(theme.calls[1].part, 19);
    EXPECT_EQ(theme.calls[1].state, c.closeState);
  }
  // The other looks keep the classic grip and close button while visual styles are in use.
  theme.calls.clear();
  TDropDownLook classic;
  HWND window = Show(classic, bounds);
  EXPECT_TRUE(theme.calls.empty());
  EXPECT_EQ(Looks()[window].grip.Width(), GetSystemMetrics(SM_CXVSCROLL) + 4);
  SetThemeProvider(nullptr);
  SendMessage(HWND_BROADCAST, WM_THEMECHANGED, 0, 0);
}

// The frames of every corner, sizable and not, with the close button normal, hot and pressed.
TEST_F(DropDownFrames, Picture) {
  HWND sheet = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 660, 420, nullptr, nullptr, nullptr, nullptr);
  // Registered by hand because it is not made by Show; destroying it also removes the cells, which
  // are its children.
  windows.push_back(sheet);
  struct Cell {
    TqzGripCorner corner;
    bool sizable, flat, hot, down;
  };
  const Cell kCells[] = {
      {gcTopLeft, true, false, false, false},     {gcTopRight, true, false, false, false},
      {gcBottomLeft, true, false, false, false},  {gcBottomRight, true, false, false, false},
      {gcTopLeft, false, false, false, false},    {gcTopRight, false, true, false, false},
      {gcBottomRight, true, false, true, false},  {gcBottomRight, true, false, true, true},
      {gcBottomLeft, true, true, false, false},   {gcBottomLeft, true, true, true, false},
      {gcTopRight, true, true, true, true},       {gcTopRight, true, false, false, true},
  };
  for (size_t i = 0; i < std::size(kCells); ++i) {
    const Cell& c = kCells[i];
    TDropDownLook look;
    look.corner = c.corner;
    look.sizable = c.sizable;
    look.flat = c.flat;
    look.hot = c.hot;
    look.down = c.down;
    // Four cells to a row, with steps of 150 + 12 across and 120 + 16 down: cell 5 lands at 174,
    // 148.
    Show(look, Bounds(12 + static_cast<int>(i % 4) * 162, 12 + static_cast<int>(i / 4) * 136, 150, 120), sheet);
  }
  // RDW_FRAME and RDW_ALLCHILDREN bring in the cells' non-client frames, and RDW_UPDATENOW paints
  // before the sheet is saved.
  RedrawWindow(sheet, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // Without the variable, or with it empty, the test only paints and writes no file.
  if (const char* root = std::getenv("TAVREN_TEST_OUTPUT"); root && *root) {
    std::filesystem::create_directories(std::string(root) + "/bars");
    EXPECT_TRUE(screen.SaveWindowPng(sheet, std::string(root) + "/bars/drop-down-frames.png"));
  }
}

}  // namespace
