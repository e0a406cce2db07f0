/*
 * Tests the selection rectangle first as plain geometry, then as a live window. The fixture builds
 * a panel, the selection window in it and a hidden listener; simulated mouse input goes through
 * the message queue, and the rectangles reported back collect in gReceived. The tests compare
 * those reports, the cursor and the panel's pixels with values worked out by hand. Input takes
 * effect only when the queue is pumped, so each step is followed by a pump before anything is
 * checked.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <vector>

#include "MediaFixture.h"
#include "PreviewTestSupport.h"
#include "engine/SelRect.h"
#include "engine/SelRectGeometry.h"
#include "gdi/Gdi.h"
#include "gdi/ImageFiles.h"
#include "user/Cursors.h"
#include "user/User.h"

namespace {

constexpr UINT kSelMessage = 0x464;
// The reports in order of arrival. SetUp empties it for each test, and a test clears it again
// before a step whose reports it counts.
std::vector<std::array<int32_t, 4>> gReceived;

// wParam carries the address of four 32-bit values: left, top, right, bottom. They are copied out
// here, so the tests do not depend on the sender's buffer after the message is handled.
LRESULT ListenerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kSelMessage) {
    const int32_t* r = reinterpret_cast<const int32_t*>(wParam);
    gReceived.push_back({r[0], r[1], r[2], r[3]});
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

using Rect4 = std::array<int32_t, 4>;

}  // namespace

// A move keeps the size: the 160 x 100 start pushed 500 to the right stops at 200 to 360 instead
// of being cut. A resize changes only the grabbed sides, which stop at the bounds or at
// kSelMinSize from the opposite side.
TEST(SelRectGeometry, DragsMoveAndResizeInsideTheBounds) {
  const TRect bounds{0, 0, 360, 240};
  const TRect start{40, 30, 200, 130};
  struct Case { const char* name; TSelPart part; Integer dx, dy; TRect expected; };
  const Case cases[] = {
      {"move", TSelPart::Move, 10, -5, {50, 25, 210, 125}},
      {"move stops at the right and top", TSelPart::Move, 500, -100, {200, 0, 360, 100}},
      {"move stops at the left and bottom", TSelPart::Move, -500, 500, {0, 140, 160, 240}},
      {"corner past the bounds", TSelPart::BottomRight, 400, 400, {40, 30, 360, 240}},
      {"corner", TSelPart::TopLeft, -10, 5, {30, 35, 200, 130}},
      {"edge moves one side only", TSelPart::Right, 20, 50, {40, 30, 220, 130}},
      {"left edge stops short of the right", TSelPart::Left, 400, 0, {200 - kSelMinSize, 30, 200, 130}},
      {"top edge stops short of the bottom", TSelPart::Top, 0, 400, {40, 130 - kSelMinSize, 200, 130}},
      {"nothing grabbed", TSelPart::None, 10, 10, start},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DragSelection(start, c.part, c.dx, c.dy, bounds), c.expected);
  }
}

// A side can be grabbed from a little inside or outside: (202, 28) still takes the corner at (200,
// 30). Near a corner the corner wins over the two edges that meet there.
TEST(SelRectGeometry, PartsUnderTheMouse) {
  const TRect r{40, 30, 200, 130};
  struct Case { TPoint point; TSelPart part; };
  const Case cases[] = {
      {{40, 30}, TSelPart::TopLeft},      {{120, 31}, TSelPart::Top},        {{202, 28}, TSelPart::TopRight},
      {{199, 80}, TSelPart::Right},       {{200, 130}, TSelPart::BottomRight}, {{120, 128}, TSelPart::Bottom},
      {{41, 131}, TSelPart::BottomLeft},  {{38, 80}, TSelPart::Left},        {{100, 60}, TSelPart::Move},
      {{10, 10}, TSelPart::None},         {{300, 80}, TSelPart::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.X << "," << c.point.Y);
    EXPECT_EQ(SelPartAt(r, c.point), c.part);
  }
  // Sides come in order and inside the bounds.
  EXPECT_EQ(NormalSelection(TRect{400, -5, 10, 250}, TRect{0, 0, 360, 240}), (TRect{10, 0, 360, 240}));
}

// The crop page's set-up: a 400 x 300 panel at (100, 100) on the screen, the selection window at
// (20, 15) in it, 360 x 240, reporting to a listener window.
class SelRect : public testing::Test {
 public:
  void SetUp() override {
    WNDCLASS c;
    c.lpfnWndProc = ListenerProc;
    c.lpszClassName = "SelRectListener";
    RegisterClass(&c);
    gReceived.clear();
    panel = MakeTestWindow(100, 100, 400, 300);
    listener = CreateWindowEx(0, "SelRectListener", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Needs the panel as its parent, so it comes after it; the listener and message number are set
    // once the window exists.
    window = SCCreateSelrectWnd(panel, nullptr, 20, 15, 360, 240);
    ASSERT_NE(window, nullptr);
    SCSetMSGWnd(listener);
    SCSetMSGRectID(kSelMessage);
    Pump();
  }
  void TearDown() override {
    // Goes before the panel, whose destruction would take this child window with it.
    SCDestroySelrectWnd();
    DestroyWindow(listener);
    DestroyWindow(panel);
    Pump();
  }
  // With a condition that is true at once, PumpUntil makes a single pass: it empties the queue,
  // paints and returns.
  static void Pump() { PumpUntil([] { return true; }, 0); }
  // Screen point of a point in the selection window.
  static POINT At(int x, int y) { return POINT{120 + x, 115 + y}; }
  // Goes by way of the midpoint, so a drag is two mouse moves and normally gives two reports.
  // Pumping after each move has it handled on its own before the next one is sent.
  void Drag(POINT from, POINT to) {
    InputMouseMove(from);
    InputMouseButton(from, MouseButton::Left, true);
    Pump();
    InputMouseMove(POINT{(from.X + to.X) / 2, (from.Y + to.Y) / 2});
    Pump();
    InputMouseMove(to);
    Pump();
    InputMouseButton(to, MouseButton::Left, false);
    Pump();
  }
  // The panel's pixel at a point of the selection window, as 0x00RRGGBB.
  uint32_t PixelAt(int x, int y) {
    Pump();
    PixelSurface surface;
    EXPECT_TRUE(GetWindowSurface(panel, &surface));
    // The selection window's corner is at (20, 15) in the panel, hence the offsets. The mask drops
    // the top byte, which is not part of the colour.
    return surface.Row32(15 + y)[20 + x] & 0x00FFFFFF;
  }

  HWND panel = nullptr;
  HWND listener = nullptr;
  HWND window = nullptr;
};

TEST_F(SelRect, DraggingTheInsideMovesTheRectangleAndReportsEachChange) {
  ASSERT_TRUE(SCSetRect(36, 24, 180, 120));
  Pump();
  EXPECT_TRUE(gReceived.empty());  // the caller's own changes are not reported back

  Drag(At(100, 70), At(130, 90));
  ASSERT_FALSE(gReceived.empty());
  // The mouse went 30 right and 20 down, so 36, 24, 180, 120 becomes 66, 44, 210, 140.
  EXPECT_EQ(gReceived.back(), (Rect4{66, 44, 210, 140}));
  EXPECT_EQ(gReceived.size(), 2u);  // once per mouse move that changed it

  // A rectangle set outside the window is kept inside it, sides in order.
  gReceived.clear();
  ASSERT_TRUE(SCSetRect(400, -5, 10, 250));
  // The rectangle was put in order and cut to 10, 0, 360, 240. The midpoint of this one-pixel drag
  // rounds down to its end (screen x 439 / 2 = 219), so the second move changes nothing and one
  // report comes.
  Drag(At(100, 100), At(99, 100));
  ASSERT_EQ(gReceived.size(), 1u);
  EXPECT_EQ(gReceived.back(), (Rect4{9, 0, 359, 240}));

  // Moving further than the window allows stops at its edge, and a release ends the drag.
  gReceived.clear();
  Drag(At(100, 100), At(-300, 100));
  ASSERT_FALSE(gReceived.empty());
  // The rectangle was 350 wide, from 9 to 359, and keeps that width when it stops at the left
  // edge.
  EXPECT_EQ(gReceived.back(), (Rect4{0, 0, 350, 240}));
  gReceived.clear();
  InputMouseMove(At(200, 100));
  Pump();
  EXPECT_TRUE(gReceived.empty());
}

TEST_F(SelRect, HandlesResizeUpToThePictureAndKeepTheSidesApart) {
  ASSERT_TRUE(SCSetRect(36, 24, 180, 120));
  // The end point lies outside the selection window, so the drag must go on after the mouse has
  // left it.
  Drag(At(180, 120), At(500, 400));
  ASSERT_FALSE(gReceived.empty());
  EXPECT_EQ(gReceived.back(), (Rect4{36, 24, 360, 240}));

  // Starts from the rectangle the last drag left; 132 is halfway between its top at 24 and bottom
  // at 240.
  Drag(At(36, 132), At(359, 132));  // the left handle, past the right side
  EXPECT_EQ(gReceived.back(), (Rect4{360 - kSelMinSize, 24, 360, 240}));

  Drag(At(356, 24), At(356, -50));  // the top handle, past the top
  EXPECT_EQ(gReceived.back(), (Rect4{360 - kSelMinSize, 0, 360, 240}));
}

TEST_F(SelRect, CursorShowsWhatADragWouldDo) {
  ASSERT_TRUE(SCSetRect(36, 24, 180, 120));
  struct Case { int x, y; const char* cursor; };
  // The points are two corners, the middles of the bottom and left sides (108 = (36 + 180) / 2, 72
  // = (24 + 120) / 2), the inside and a spot outside. No button is down: hovering alone must set
  // the cursor.
  const Case cases[] = {{36, 24, IDC_SIZENWSE}, {180, 24, IDC_SIZENESW}, {108, 120, IDC_SIZENS},
                        {36, 72, IDC_SIZEWE},   {100, 70, IDC_SIZEALL},  {300, 200, IDC_ARROW}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    InputMouseMove(At(c.x, c.y));
    Pump();
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, c.cursor));
  }
}

TEST_F(SelRect, BackgroundFromABitmapFileKeepsThePictureOnBadFiles) {
  // Keeps the selection away from (5, 5) and (350, 230), so the pixels read there are the
  // background's.
  ASSERT_TRUE(SCSetRect(100, 100, 200, 200));
  EXPECT_EQ(PixelAt(5, 5), 0x000000u);  // black until a picture comes

  const String folder = NewOutputFolder("selrect");
  // Stretched over the window: blue on the left, green on the right.
  HBITMAP bitmap = BitmapFromImage(PixelImage{2, 1, {0x000000FF, 0x0000FF00}, false});
  std::vector<uint8_t> bmp;
  ASSERT_TRUE(EncodeBmp(bitmap, bmp));
  DeleteObject(bitmap);
  const String good = folder + "/snap.bmp";
  std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));
  const String broken = folder + "/broken.bmp";
  // 20 bytes hold the 14-byte file header and only the start of the header after it.
  std::ofstream(broken, std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()), 20);

  ASSERT_TRUE(SCDrawBackGround(good.c_str()));
  EXPECT_EQ(PixelAt(5, 5), 0x0000FFu);
  EXPECT_EQ(PixelAt(350, 230), 0x00FF00u);
  // A file cut short, a missing one and a folder are among the paths that must be refused, and
  // after each the blue of the good picture must still be there.
  for (const String& bad : {broken, folder + "/missing.bmp", folder, String()}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(SCDrawBackGround(bad.c_str()));
    EXPECT_EQ(PixelAt(5, 5), 0x0000FFu);
  }
  EXPECT_FALSE(SCDrawBackGround(nullptr));
}

TEST_F(SelRect, ADestroyedListenerOrWindowIsHarmless) {
  DestroyWindow(listener);
  // Cleared so that TearDown does not pass on the handle of a window already destroyed; the panel
  // below is treated alike.
  listener = nullptr;
  Drag(At(100, 70), At(130, 90));
  EXPECT_TRUE(gReceived.empty());
  // The parent going first takes the selection window with it.
  DestroyWindow(panel);
  panel = nullptr;
  // With the window gone a new rectangle is refused, yet destroying still answers true, and
  // TearDown calls it once more.
  EXPECT_FALSE(SCSetRect(1, 2, 3, 4));
  EXPECT_TRUE(SCDestroySelrectWnd());
  Pump();
}
