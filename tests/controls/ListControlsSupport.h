#pragma once
// A parent window that records what the list controls tell it (WM_COMMAND codes, WM_NOTIFY codes,
// owner-draw requests) and lets a test answer, input helpers, and a screenshot of a window.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/CommonNotify.h"
#include "controls/ImageList.h"
#include "controls/OwnerDraw.h"
#include "gdi/Gdi.h"
#include "user/User.h"

// A list of solid 12 x 12 squares, one per colour (0xAARRGGBB).
HIMAGELIST SquareImages(std::initializer_list<uint32_t> colours);
// Image 0 a solid blue 12 x 12 square, image 1 a red mark on its bottom-left 4 x 4 pixels (the
// rest clear), registered as overlay 2. The overlay is seen at (1, 10) of the image, the image alone
// at (10, 1).
HIMAGELIST ImagesWithOverlay();
constexpr COLORREF kOverlayImageColour = RGB(0x20, 0x50, 0xD0);
constexpr COLORREF kOverlayMarkColour = RGB(0xE0, 0x20, 0x20);
// The colour at (x, y) of what the control paints for WM_PRINTCLIENT.
COLORREF PrintedPixel(HWND control, int x, int y);
// The colours of `area` (client coordinates) of what the control paints for WM_PRINTCLIENT, row by
// row.
std::vector<COLORREF> PrintedPixels(HWND control, const RECT& area);

struct ParentEvent {
  UINT message;
  UINT code;  // WM_COMMAND notification code or WM_NOTIFY code; item id for owner draw
};

class ListControlsTest : public testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  // A visible top-level window 400 x 300 whose client area holds the controls.
  HWND parent = nullptr;
  HWND Child(const char* className, DWORD style, const RECT& bounds, int id = 7, DWORD exStyle = 0);
  void Pump();
  void Click(HWND window, int x, int y, WPARAM keys = 0, bool doubleClick = false);
  void Key(UINT vk, uint32_t character = 0);
  void KeyWith(UINT modifier, UINT vk);
  void Type(const std::string& text);
  // Codes of the notifications (WM_COMMAND / WM_NOTIFY) received, in order.
  std::vector<UINT> Codes(UINT message) const;
  void ClearEvents() { events.clear(); }
  // The font a list control draws with: the one it was given, else the interface font.
  static HFONT FontOf(HWND control) {
    auto font = reinterpret_cast<HFONT>(SendMessage(control, WM_GETFONT, 0, 0));
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }
  // A line of that font (tmHeight) and the width of a text in it, as the face drawing it measures.
  static int LineHeightOf(HWND control) {
    TEXTMETRIC metrics{};
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, FontOf(control));
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return metrics.tmHeight;
  }
  static int TextWidthOf(HWND control, const char* text) {
    SIZE size{};
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, FontOf(control));
    GetTextExtentPoint32(dc, text, -1, &size);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return size.cx;
  }
  // Writes the window's pixels to $TAVREN_TEST_OUTPUT/<name>.png.
  void SaveScreenshot(HWND topLevel, const std::string& name);

  std::vector<ParentEvent> events;
  // Answers the parent's messages first when set; return true when handled.
  std::function<bool(UINT, WPARAM, LPARAM, LRESULT*)> answer;
  FakeClock clock;
  static ListControlsTest* current;

 private:
  Clock* previousClock_ = nullptr;
};
