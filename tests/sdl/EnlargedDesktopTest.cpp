// Forms on a screen of high density (the desktop's Xft.dpi at 192): the backend doubles them, a
// drop-down list included, and takes each click where it is drawn; video is drawn at the desktop's
// own resolution over the doubled picture, each pixel of a frame as large as the preview shows it a
// pixel of the screen, where no window stands over it.

#include <cstdint>
#include <thread>
#include <vector>

#include "DesktopFixture.h"
#include "controls/ComboBox.h"
#include "user/Rects.h"
#include "user/User.h"
#include "user/VideoSurface.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace {

class UnderOpenboxAtScaleTwo : public DesktopTest {
 protected:
  static void SetUpTestSuite() { StartDesktop(XWindowManager::Openbox, {2048, 1536}, "Xft.dpi:\t192\n"); }
  static void TearDownTestSuite() { StopDesktop(); }
};

POINT Doubled(POINT p) { return {p.X * 2, p.Y * 2}; }
RECT Doubled(const RECT& r) { return {r.Left * 2, r.Top * 2, r.Right * 2, r.Bottom * 2}; }

// A frame of 320 x 240 whose every pixel differs from every other.
uint32_t FramePixel(int x, int y) { return static_cast<uint32_t>(x) << 8 | static_cast<uint32_t>(y); }

}  // namespace

TEST_F(UnderOpenboxAtScaleTwo, ADropDownListStandsAtItsDoubledPlaceAndTakesTheClickOnItsRow) {
  TForm* form = ShowForm("Drop-down at twice", Bounds(80, 80, 320, 200), bsSingle);
  auto* combo = Place<TComboBox>(form, Bounds(16, 16, 160, 24));
  combo->SetStyle(csDropDownList);
  for (const char* colour : {"Red", "Green", "Blue", "Black"}) combo->GetItems()->Add(colour);
  auto* edit = Place<TEdit>(form, Bounds(16, 120, 160, 24));
  form->Show();
  EXPECT_TRUE(RunUntil([&] {
    const XWindow window = X().FindWindow(form->GetCaption());
    return window && X().Geometry(window) == Doubled(form->GetBoundsRect()) && form->GetActive();
  })) << "the form does not stand at its doubled place";
  const POINT button = combo->ClientToScreen(Point(combo->GetWidth() - 8, combo->GetHeight() / 2));
  const POINT field = edit->ClientToScreen(Point(20, 10));
  const int comboLeft = combo->ClientToScreen(Point(0, 0)).X;
  const int row = static_cast<int>(SendMessage(combo->GetHandle(), CB_GETITEMHEIGHT, 0, 0));
  const std::vector<XWindow> before = X().TopWindows();
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        // The last device pixel of the program's pixel: each of the four is that pixel.
        x.Click({button.X * 2 + 1, button.Y * 2 + 1});
        XWindow list = WaitForNewTopWindow(x, before);
        ASSERT_NE(list, 0u) << "the list did not drop down";
        const RECT r = x.Geometry(list);
        EXPECT_EQ(r.Height(), 2 * (4 * row + 2));
        EXPECT_EQ(r.Left, comboLeft * 2);
        Shot("dropped", &x);
        x.Click({r.Left + 40, r.Top + 2 * (1 + 2 * row + row / 2)});
        EXPECT_TRUE(x.WaitFor([&] { return NewTopWindows(x, before).empty(); })) << "the list stayed down";
      },
      [&] { return combo->GetItemIndex() == 2 && !combo->GetDroppedDown(); }))
      << "chosen: " << combo->GetItemIndex();
  EXPECT_EQ(combo->GetText(), "Blue");
  EXPECT_TRUE(Drive([&](XDriver& x) { x.Click(Doubled(field)); }, [&] { return edit->Focused(); }));
  Shot("chosen");
}

TEST_F(UnderOpenboxAtScaleTwo, VideoShowsEveryPixelOfAFrameTwiceTheSizeOfItsWindow) {
  TForm* form = ShowForm("Video at twice", Bounds(100, 80, 240, 180), bsSingle);
  auto* video = Place<TPanel>(form, Bounds(20, 20, 160, 120));
  // A control over a corner of the picture keeps its own pixels.
  auto* over = Place<TPanel>(form, Bounds(150, 110, 40, 40));
  over->BringToFront();
  form->Show();
  XWindow window = 0;
  ASSERT_TRUE(RunUntil([&] { return (window = X().FindWindow(form->GetCaption())) != 0 && form->GetActive(); }));
  constexpr int kWidth = 320, kHeight = 240;
  std::vector<uint32_t> frame(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) frame[y * kWidth + x] = FramePixel(x, y);
  HWND videoWindow = video->GetHandle();
  std::thread engine(
      [&] { EXPECT_TRUE(VideoSurfaceShowFrame(videoWindow, frame.data(), kWidth, kHeight, kWidth * 4)); });
  engine.join();
  POINT client{0, 0};
  ClientToScreen(video->GetHandle(), &client);
  const RECT bounds = form->GetBoundsRect();
  RECT overBounds;
  GetWindowRect(over->GetHandle(), &overBounds);
  int differ = -1;
  EXPECT_TRUE(RunUntil([&] {
    const RECT shown = X().Geometry(window);
    if (shown.Width() != bounds.Width() * 2) return false;
    // Where the picture's first pixel is on the screen.
    const POINT at{shown.Left + (client.X - bounds.Left) * 2, shown.Top + (client.Y - bounds.Top) * 2};
    std::vector<uint32_t> screen;
    int width = 0, height = 0;
    if (!X().GrabScreen(&screen, &width, &height)) return false;
    differ = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const POINT program{client.X + x / 2, client.Y + y / 2};
        const bool covered = PtInRect(&overBounds, program);
        const uint32_t seen = screen[static_cast<size_t>(at.Y + y) * width + at.X + x];
        differ += covered ? seen == FramePixel(x, y) : seen != FramePixel(x, y);
      }
    return differ == 0;
  })) << differ << " pixels of the screen differ from the frame's or show it under the control over it";
  Shot("video");
  VideoSurfaceClear(video->GetHandle());
  RunUntil([] { return true; }, 0);
}
