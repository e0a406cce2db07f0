/*
 * Exercises the caret, clipboard, monitor, cursor, window animation and video calls on the
 * headless screen. The drawing tests share one pattern: create a window of a known colour, act on
 * it, pump so that queued work and painting happen, then compare pixels. WindowPixel reads a
 * window's own surface, while ScreenPixel reads the composed screen, where a window's opacity
 * counts too. Caret blinking and fades run on fake clocks, and video frames are handed over from a
 * second thread but checked after the test's own thread has pumped.
 */
#include <cstring>
#include <thread>

#include "BackendFixture.h"
#include "gdi/Drawing.h"

namespace {

// The marker for a window without a surface has its top byte set. Real answers have that byte
// masked off, so a failed lookup can't match an expected colour. The coordinates are not checked
// against the surface.
uint32_t WindowPixel(HWND window, int x, int y) {
  PixelSurface surface;
  if (!GetWindowSurface(window, &surface)) return 0xDEADBEEF;
  return surface.Row32(y)[x] & 0x00FFFFFF;
}

}  // namespace

TEST_F(BackendTest, CaretBlinksOnTheClockAndLeavesThePixelsAsTheyWere) {
  HWND window = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100), RGB(255, 255, 255));
  Pump();
  ASSERT_TRUE(CreateCaret(window, nullptr, 2, 10));
  SetCaretPos(20, 30);
  Pump();
  EXPECT_EQ(WindowPixel(window, 20, 30), 0xFFFFFFu) << "a new caret is hidden";
  ShowCaret(window);
  Pump();
  EXPECT_EQ(WindowPixel(window, 20, 30), 0u);
  // The caret is 2 wide and 10 high at (20, 30), so it covers columns 20 to 21 and rows 30 to 39.
  // This is its last pixel, and column 22 is the first one outside.
  EXPECT_EQ(WindowPixel(window, 21, 39), 0u);
  EXPECT_EQ(WindowPixel(window, 22, 30), 0xFFFFFFu);

  UINT blink = GetCaretBlinkTime();
  clock.Advance(blink);
  Pump();
  EXPECT_EQ(WindowPixel(window, 20, 30), 0xFFFFFFu);
  clock.Advance(blink);
  Pump();
  EXPECT_EQ(WindowPixel(window, 20, 30), 0u);

  // Repainting the window under a shown caret keeps one caret, not a ghost.
  InvalidateRect(window, nullptr, TRUE);
  Pump();
  EXPECT_EQ(WindowPixel(window, 20, 30), 0u);
  HideCaret(window);
  // There is no pump between hiding and this check: HideCaret itself has to put the covered pixels
  // back.
  EXPECT_EQ(WindowPixel(window, 20, 30), 0xFFFFFFu);
  EXPECT_FALSE(ShowCaret(Create(WS_POPUP, Bounds(0, 0, 10, 10), 0))) << "not the caret's window";
  POINT at;
  ASSERT_TRUE(GetCaretPos(&at));
  EXPECT_EQ(at.X, 20);
  DestroyCaret();
  EXPECT_FALSE(GetCaretPos(&at));
}

TEST_F(BackendTest, ClipboardTextRoundTripsBetweenFormats) {
  EXPECT_EQ(SetClipboardData(CF_TEXT, GlobalAlloc(GHND, 4)), nullptr) << "the clipboard is not open";
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  // The text is UTF-8. The literal is split before the "e" because a hex escape takes in every hex
  // digit that follows, and "\x9Fe" would be read as one escape. With the terminating zero, which
  // sizeof counts, the block is 8 bytes.
  const char text[] = "Gr\xC3\xBC\xC3\x9F" "e";
  HGLOBAL block = GlobalAlloc(GHND, sizeof text);
  std::memcpy(GlobalLock(block), text, sizeof text);
  GlobalUnlock(block);
  EXPECT_NE(SetClipboardData(CF_TEXT, block), nullptr);
  CloseClipboard();

  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Only CF_TEXT was put on the clipboard, so the UTF-16 text has to be converted from the UTF-8
  // block.
  auto* wide = static_cast<const char16_t*>(GlobalLock(GetClipboardData(CF_UNICODETEXT)));
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(std::u16string(wide), u"Grüße");
  auto* narrow = static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT)));
  EXPECT_STREQ(narrow, text);
  EmptyClipboard();
  CloseClipboard();
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

TEST_F(BackendTest, ClipboardStringsGoInAndOutInOneStep) {
  String text;
  ASSERT_TRUE(SetClipboardString(nullptr, "12,5 \xE2\x82\xAC"));
  ASSERT_TRUE(GetClipboardString(nullptr, text));
  EXPECT_EQ(text, "12,5 \xE2\x82\xAC");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_FALSE(GetClipboardString(nullptr, text)) << "no text";
}

TEST_F(BackendTest, OneMonitorCoversTheScreen) {
  HMONITOR inside = MonitorFromPoint({10, 10}, MONITOR_DEFAULTTONULL);
  ASSERT_NE(inside, nullptr);
  EXPECT_EQ(MonitorFromPoint({-5, 10}, MONITOR_DEFAULTTONULL), nullptr);
  EXPECT_EQ(MonitorFromPoint({5000, 10}, MONITOR_DEFAULTTONEAREST), inside);
  RECT offscreen{2000, 2000, 2100, 2100};
  EXPECT_EQ(MonitorFromRect(&offscreen, MONITOR_DEFAULTTONULL), nullptr);
  // The window reaches to x 1400 and y 1100, past the 1280 x 1024 screen. Overlapping the monitor
  // is enough to belong to it, even with MONITOR_DEFAULTTONULL.
  HWND window = Create(WS_POPUP, Bounds(1200, 900, 200, 200), 0);
  EXPECT_EQ(MonitorFromWindow(window, MONITOR_DEFAULTTONULL), inside);

  MONITORINFO info;
  ASSERT_TRUE(GetMonitorInfo(inside, &info));
  EXPECT_EQ(info.rcMonitor, (RECT{0, 0, 1280, 1024}));
  EXPECT_EQ(info.rcWork, (RECT{0, 0, 1280, 1024}));
  EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
  // The structure states its own size, and one too small for the fields to be filled in is
  // refused.
  info.cbSize = 12;
  EXPECT_FALSE(GetMonitorInfo(inside, &info));

  int calls = 0;
  RECT clip{100, 100, 5000, 200};
  // The callback gets the part of the monitor inside the clip, so the right edge of 5000 is cut to
  // 1280. It captures nothing, being a plain function pointer, so the counter travels through the
  // LPARAM.
  EnumDisplayMonitors(
      nullptr, &clip,
      [](HMONITOR, HDC, RECT* area, LPARAM data) {
        ++*reinterpret_cast<int*>(data);
        EXPECT_EQ(*area, (RECT{100, 100, 1280, 200}));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&calls));
  EXPECT_EQ(calls, 1);
}

TEST_F(BackendTest, CursorsFollowWmSetCursorAndTheShowCount) {
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  ASSERT_NE(arrow, nullptr);
  // Loading a system cursor twice gives the same handle, which lets the checks below compare
  // handles.
  EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), arrow);
  EXPECT_EQ(SystemCursorId(LoadCursor(nullptr, IDC_HAND)), 32649);
  EXPECT_EQ(LoadCursor(nullptr, IdcName(12345)), nullptr);
  ICONINFO info;
  ASSERT_TRUE(GetIconInfo(arrow, &info));
  EXPECT_FALSE(info.fIcon);
  // GetIconInfo hands out bitmaps that the caller owns and has to delete.
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);

  HWND window = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(100, 100, 300, 200), RGB(255, 255, 255));
  Pump();
  // With the cursor cleared first, the arrow found below can only have been set in answer to the
  // mouse move.
  SetCursor(nullptr);
  ScriptMouseMove({250, 200});
  Pump();
  EXPECT_EQ(screen.ShownCursor(), arrow) << "the class cursor over the client area";
  RECT frame;
  GetWindowRect(window, &frame);
  // Right is exclusive, so Right - 1 is the window's last column, which lies on the sizing border.
  ScriptMouseMove({frame.Right - 1, 200});
  Pump();
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_SIZEWE));

  // The show count starts at 0 and the cursor is visible while it is not negative: hiding takes it
  // to -1, and showing brings it back to 0.
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_EQ(screen.ShownCursor(), nullptr);
  EXPECT_EQ(ShowCursor(TRUE), 0);
  EXPECT_NE(screen.ShownCursor(), nullptr);
}

TEST_F(BackendTest, AnimateWindowShowsAndHidesAtOnce) {
  HWND window = Create(WS_POPUP, Bounds(10, 10, 50, 50), RGB(0, 0, 255));
  // The call fails when there is nothing to change: here the window is already hidden, and further
  // down it is already visible.
  EXPECT_FALSE(AnimateWindow(window, 200, AW_HIDE | AW_BLEND));
  ASSERT_TRUE(AnimateWindow(window, 200, AW_SLIDE | AW_VER_POSITIVE));
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_NE(GetActiveWindow(), window);
  EXPECT_FALSE(AnimateWindow(window, 200, AW_BLEND));
  ASSERT_TRUE(AnimateWindow(window, 200, AW_HIDE | AW_BLEND));
  EXPECT_FALSE(IsWindowVisible(window));
  int beeps = screen.Beeps();
  MessageBeep(MB_ICONERROR);
  EXPECT_EQ(screen.Beeps(), beeps + 1);
}

// A clock that looks at one screen pixel each time the window manager sleeps on it.
class PixelWatchingClock : public FakeClock {
 public:
  PixelWatchingClock(const BackendTest& ATest, uint64_t AStart) : FakeClock(AStart), test(ATest) {}
  // The pixel is read before the time moves on, so the first sample shows the screen before any of
  // the fade's time has passed. Only the low byte, blue, is kept, because the window that fades is
  // pure blue.
  void Sleep(uint32_t milliseconds) override {
    seen.push_back(test.ScreenPixel(30, 30) & 0xFF);
    FakeClock::Sleep(milliseconds);
  }
  const BackendTest& test;
  std::vector<uint32_t> seen;
};

TEST_F(BackendTest, ABlendFadesATopLevelWindowInAndOutOverTheTimeAsked) {
  HWND window = Create(WS_POPUP, Bounds(10, 10, 50, 50), RGB(0, 0, 255));
  const uint32_t desktop = ScreenPixel(30, 30) & 0xFF;
  // Starting at the fixture clock's time keeps time from jumping when the clocks are swapped.
  PixelWatchingClock watching(*this, clock.Now());
  SetClock(&watching);
  const uint64_t start = watching.Now();
  ASSERT_TRUE(AnimateWindow(window, 150, AW_BLEND));
  EXPECT_GE(watching.Now() - start, 150u);
  ASSERT_GE(watching.seen.size(), 10u);
  EXPECT_EQ(watching.seen.front(), desktop) << "the window starts out unseen";
  // Neighbouring samples may be equal, since a small step in opacity can round to the same value,
  // but none may go back.
  for (size_t i = 1; i < watching.seen.size(); ++i) EXPECT_GE(watching.seen[i], watching.seen[i - 1]);
  EXPECT_EQ(ScreenPixel(30, 30), 0x0000FFu) << "and ends opaque";

  watching.seen.clear();
  ASSERT_TRUE(AnimateWindow(window, 100, AW_HIDE | AW_BLEND));
  ASSERT_GE(watching.seen.size(), 5u);
  for (size_t i = 1; i < watching.seen.size(); ++i) EXPECT_LE(watching.seen[i], watching.seen[i - 1]);
  EXPECT_FALSE(IsWindowVisible(window));
  SetClock(&clock);

  // A window the program made translucent fades up to its own opacity and keeps it.
  SetWindowLong(window, GWL_EXSTYLE, WS_EX_LAYERED);
  SetLayeredWindowAttributes(window, 0, 128, LWA_ALPHA);
  ASSERT_TRUE(AnimateWindow(window, 150, AW_BLEND));
  // The blend expected at opacity 128 of 255. If the desktop's blue were 100, it would be 128 +
  // 100 * 127 / 255, about 177.8. The tolerance of 2 leaves room for rounding.
  const double mixed = (255.0 * 128 + desktop * (255.0 - 128)) / 255;
  EXPECT_NEAR(static_cast<double>(ScreenPixel(30, 30) & 0xFF), mixed, 2.0);
}

TEST_F(BackendTest, VideoFramesFromAnotherThreadShowScaledInTheClientArea) {
  HWND frame = Create(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, Bounds(0, 0, 200, 150), RGB(255, 255, 255));
  HWND video = Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, Bounds(20, 10, 80, 80), RGB(0, 0, 0), frame);
  HWND over = Create(WS_CHILD | WS_VISIBLE, Bounds(90, 60, 30, 30), RGB(255, 0, 0), frame);
  SetWindowPos(over, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Pump();
  // A 2 x 2 frame: green on the left, blue on the right.
  const uint32_t pixels[] = {0x0000FF00, 0x000000FF, 0x0000FF00, 0x000000FF};
  // The stride is in bytes: 2 pixels of 4 bytes make 8. Joining before the pump makes sure the
  // frame has been handed over when the window's loop looks for it.
  std::thread engine([&] { EXPECT_TRUE(VideoSurfaceShowFrame(video, pixels, 2, 2, 8)); });
  engine.join();
  Pump();
  // Children are drawn into the top-level window's surface, so positions are the frame's. The
  // video starts at (20, 10) and is 80 wide: (21, 11) falls in its left, green half and (98, 30)
  // in its right, blue half. The red sibling overlaps it from (90, 60).
  EXPECT_EQ(WindowPixel(frame, 21, 11), 0x00FF00u);
  EXPECT_EQ(WindowPixel(frame, 98, 30), 0x0000FFu);
  EXPECT_EQ(WindowPixel(frame, 95, 65), 0xFF0000u) << "a sibling above keeps its pixels";
  EXPECT_EQ(WindowPixel(frame, 5, 5), 0xFFFFFFu);

  // Its own painting going over the picture does not lose it.
  InvalidateRect(video, nullptr, TRUE);
  Pump();
  EXPECT_EQ(WindowPixel(frame, 21, 11), 0x00FF00u);

  // Frames still coming while the window goes away are dropped.
  std::atomic<bool> stop{false};
  std::thread late([&] {
    while (!stop) VideoSurfaceShowFrame(video, pixels, 2, 2, 8);
  });
  // The window is destroyed while the other thread keeps offering frames, so that thread ignores
  // the results: they may turn false at any moment. It uses this test's locals by reference and
  // has to be joined before they go.
  Pump();
  DestroyWindow(video);
  Pump();
  stop = true;
  late.join();
  Pump();
  EXPECT_FALSE(VideoSurfaceShowFrame(video, pixels, 2, 2, 8));
  EXPECT_FALSE(VideoSurfaceShowFrame(frame, pixels, 2, 2, 4)) << "a stride shorter than a row";
}

TEST_F(BackendTest, VideoKeepsItsShapeWithTheWindowsOwnPaintingBesideIt) {
  HWND video = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 80, 60), RGB(0, 0, 255));
  Pump();
  auto show = [&](int width, int height, uint32_t colour) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, colour);
    // The engine's thread hands frames over; the window shows them when its loop runs.
    std::thread engine([&] { EXPECT_TRUE(VideoSurfaceShowFrame(video, pixels.data(), width, height, width * 4)); });
    engine.join();
    Pump();
  };
  struct Case {
    int width, height;
    RECT picture;  // where it shows in the 80 x 60 window
  };
  // The picture is the largest of its shape that fits, centred with halves rounded down. For 16 x
  // 9 the full width of 80 gives a height of 45, and (60 - 45) / 2 = 7 leaves rows 7 to 51. For 3
  // x 4 the full height of 60 gives a width of 45, and (80 - 45) / 2 = 17 leaves columns 17 to 61.
  const Case kCases[] = {
      {16, 9, {0, 7, 80, 52}},    // wide: bars above and below
      {3, 4, {17, 0, 62, 60}},    // tall: bars beside
      {640, 480, {0, 0, 80, 60}}, // the window's own shape fills it
      {16, 9, {0, 7, 80, 52}},    // wide again: the bars of the tall one are painted over
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    show(c.width, c.height, 0x0000FF00);
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 80; ++x) {
        const bool inside = x >= c.picture.Left && x < c.picture.Right && y >= c.picture.Top && y < c.picture.Bottom;
        // Every pixel is compared, because a bar left over from the previous shape or an edge off
        // by one would slip past a few samples. The bars are the window's own blue.
        ASSERT_EQ(WindowPixel(video, x, y), inside ? 0x00FF00u : 0x0000FFu) << x << ", " << y;
      }
  }
  // Stopped, the window shows its own painting again.
  VideoSurfaceClear(video);
  Pump();
  EXPECT_EQ(WindowPixel(video, 40, 30), 0x0000FFu);
}
