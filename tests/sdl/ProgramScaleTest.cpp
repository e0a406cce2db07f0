// The converter on a screen of high density: the desktop set its font resolution to 192 dots per
// inch (Xft.dpi, as xrdb sets it), so the backend doubles the program as every other program there
// doubles. Its main window stands twice its size, the screen shows its painting with each pixel a
// square of four, and a click at the doubled place of a button presses that button.

#include <cstdint>
#include <string>
#include <vector>

#include "ProgramDesktop.h"
#include "ScreenPoints.h"
#include "app/Main.h"
#include "user/Backend.h"
#include "user/User.h"

namespace {

class ProgramAtScaleTwo : public ProgramDesktopTest {
 protected:
  static void SetUpTestSuite() { StartDesktop(XWindowManager::Openbox, {2048, 1536}, "Xft.dpi:\t192\n"); }
  static void TearDownTestSuite() { StopDesktop(); }
};

// On the program's thread: the main window's painting, row after row.
std::vector<uint32_t> MainPainting() {
  std::vector<uint32_t> pixels;
  PixelSurface surface;
  if (!GetWindowSurface(FormMain->GetHandle(), &surface)) return pixels;
  for (int y = 0; y < surface.height; ++y)
    pixels.insert(pixels.end(), surface.Row32(y), surface.Row32(y) + surface.width);
  return pixels;
}

// The device pixels of the screen that do not show the painting at `bounds` (the program's
// pixels) enlarged twice; -1 when the screen cannot be read.
int PixelsNotEnlarged(XDriver& x, const RECT& bounds, const std::vector<uint32_t>& painting) {
  std::vector<uint32_t> screen;
  int width = 0, height = 0;
  if (!x.GrabScreen(&screen, &width, &height) || bounds.Right * 2 > width || bounds.Bottom * 2 > height) return -1;
  int differ = 0;
  for (int y = 0; y < bounds.Height() * 2; ++y)
    for (int x2 = 0; x2 < bounds.Width() * 2; ++x2) {
      const uint32_t painted = painting[static_cast<size_t>(y / 2) * bounds.Width() + x2 / 2] & 0xFFFFFF;
      differ += screen[static_cast<size_t>(bounds.Top * 2 + y) * width + bounds.Left * 2 + x2] != painted;
    }
  return differ;
}

}  // namespace

TEST_F(ProgramAtScaleTwo, TheMainWindowIsTwiceItsSizeAndAClickOnAddAtItsDoubledPlaceOpensTheDialog) {
  const RECT bounds = FormMain->GetBoundsRect();
  const POINT add = CommandButtonPoint(FormMain, "Add");
  const std::string openTitle = Application()->GetTitle();
  // The program keeps its own pixels: the screen it sees is half the desktop's each way.
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  EXPECT_TRUE(DriveProgram([&](XDriver& x) {
    const XWindow main = WaitForTitle(x, MainTitle());
    ASSERT_NE(main, 0u);
    EXPECT_EQ(x.Geometry(main), (RECT{bounds.Left * 2, bounds.Top * 2, bounds.Right * 2, bounds.Bottom * 2}));
    // Away from the window, so that nothing in it looks pointed at.
    x.MoveTo({2040, 1530});
    int differ = -1;
    EXPECT_TRUE(x.WaitFor([&] {
      const std::vector<uint32_t> painting = Program().Ask<std::vector<uint32_t>>(MainPainting);
      return painting.size() == static_cast<size_t>(bounds.Width()) * bounds.Height() &&
             (differ = PixelsNotEnlarged(x, bounds, painting)) == 0;
    })) << differ << " pixels of the screen do not show the main window's painting doubled";
    Shot("main", &x);

    // Each of the four device pixels of one of the program's pixels is that pixel.
    x.Click({add.X * 2 + 1, add.Y * 2 + 1});
    ASSERT_NE(WaitForTitle(x, openTitle), 0u) << "no open dialog";
    ExpectInFront(x, openTitle, MainTitle(), true);
    const RECT dialog = x.Geometry(x.FindWindow(openTitle));
    const RECT logical = Program().Ask<RECT>([&] {
      HWND window = FindWindow(nullptr, openTitle.c_str());
      RECT rect{};
      if (window) GetWindowRect(window, &rect);
      return rect;
    });
    EXPECT_EQ(dialog, (RECT{logical.Left * 2, logical.Top * 2, logical.Right * 2, logical.Bottom * 2}));
    Shot("open-dialog", &x);
    x.Key("Escape");
    EXPECT_TRUE(x.WaitFor([&] { return x.FindWindow(openTitle) == 0; })) << "the open dialog stayed";
  }));
}
