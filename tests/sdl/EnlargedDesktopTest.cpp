// Forms on a screen of high density (the desktop's Xft.dpi at 192): the backend doubles them, and
// video is drawn at the desktop's own resolution over the doubled picture, each pixel of a frame
// as large as the preview shows it a pixel of the screen, where no window stands over it.

#include <cstdint>
#include <thread>
#include <vector>

#include "DesktopFixture.h"
#include "user/Rects.h"
#include "user/User.h"
#include "user/VideoSurface.h"
#include "vcl/ExtCtrls.h"

namespace {

class UnderOpenboxAtScaleTwo : public DesktopTest {
 protected:
  static void SetUpTestSuite() { StartDesktop(XWindowManager::Openbox, {2048, 1536}, "Xft.dpi:\t192\n"); }
  static void TearDownTestSuite() { StopDesktop(); }
};

// A frame of 320 x 240 whose every pixel differs from every other.
uint32_t FramePixel(int x, int y) { return static_cast<uint32_t>(x) << 8 | static_cast<uint32_t>(y); }

}  // namespace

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
