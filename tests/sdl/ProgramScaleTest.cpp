// The converter on a screen of high density: the desktop set its font resolution to 192 dots per
// inch (Xft.dpi, as xrdb sets it), so the backend doubles the program as every other program there
// doubles. Its main window stands twice its size, the screen shows its painting with each pixel a
// square of four, and a click at the doubled place of a button presses that button. The factor is
// the largest at which the program's windows fit the screen: 144 dots per inch on a laptop's
// 1366 x 768 leaves the program at its own size (doubled, its windows would reach past the
// screen), 192 on a screen of 1920 x 1080 or 3840 x 2160 doubles it; every window of the program
// stands whole on the screen.

#include <cstdint>
#include <string>
#include <vector>

#include "MediaFixture.h"
#include "ProgramDesktop.h"
#include "ScreenPoints.h"
#include "app/Main.h"
#include "core/Global.h"
#include "core/VideoList.h"
#include "user/Backend.h"
#include "user/User.h"

namespace {

class ProgramAtScaleTwo : public ProgramDesktopTest {
 protected:
  static void SetUpTestSuite() { StartDesktop(XWindowManager::Openbox, {2048, 1536}, "Xft.dpi:\t192\n"); }
  static void TearDownTestSuite() { StopDesktop(); }
};

// The program enlarged `factor` times on a screen of `screen` (its work area: openbox keeps no
// panel): its main window and the clip editor stand whole on it, and the editor opens by a click
// at the enlarged place of Trim.
class ProgramScaledToTheScreen : public ProgramDesktopTest {
 protected:
  void ExpectWindowsWholeOnTheScreen(SIZE screen, int factor);
};

class ProgramAt144DpiOnALaptop : public ProgramScaledToTheScreen {
 protected:
  static void SetUpTestSuite() { StartDesktop(XWindowManager::Openbox, {1366, 768}, "Xft.dpi:\t144\n"); }
  static void TearDownTestSuite() { StopDesktop(); }
};

class ProgramAt192DpiOnAFourKScreen : public ProgramScaledToTheScreen {
 protected:
  static void SetUpTestSuite() { StartDesktop(XWindowManager::Openbox, {3840, 2160}, "Xft.dpi:\t192\n"); }
  static void TearDownTestSuite() { StopDesktop(); }
};

class ProgramAt192DpiOnAFullHdScreen : public ProgramScaledToTheScreen {
 protected:
  static void SetUpTestSuite() { StartDesktop(XWindowManager::Openbox, {1920, 1080}, "Xft.dpi:\t192\n"); }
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

namespace {

bool Inside(const RECT& window, SIZE screen) {
  return window.Left >= 0 && window.Top >= 0 && window.Right <= screen.cx && window.Bottom <= screen.cy;
}

}  // namespace

void ProgramScaledToTheScreen::ExpectWindowsWholeOnTheScreen(SIZE screen, int factor) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), screen.cx / factor);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), screen.cy / factor);
  Make(Folder().File("clip.avi"), "-f lavfi -i testsrc=size=320x240:rate=25 -t 2 -c:v mpeg4");
  GlobalVideoList->AddFile(GlobalMediaInfo, Folder().File("clip.avi"));
  const RECT bounds = FormMain->GetBoundsRect();
  const POINT trim = CommandButtonPoint(FormMain, "Trim");
  const auto scaled = [factor](POINT p) { return POINT{p.X * factor + factor / 2, p.Y * factor + factor / 2}; };
  EXPECT_TRUE(DriveProgram([&](XDriver& x) {
    const XWindow main = WaitForTitle(x, MainTitle());
    ASSERT_NE(main, 0u);
    EXPECT_TRUE(x.WaitFor([&] { return x.Geometry(main).Width() == bounds.Width() * factor; }));
    EXPECT_TRUE(Inside(x.Geometry(main), screen)) << "the main window reaches past the screen";
    x.Click(scaled(Program().Ask<POINT>([] { return FileRowPoint(FormMain->FrameFileList, 0); })));
    x.Click(scaled(trim));
    const XWindow editor = WaitForTitle(x, "Edit");
    ASSERT_NE(editor, 0u) << "no clip editor";
    ExpectInFront(x, "Edit", MainTitle(), true);
    EXPECT_TRUE(Inside(x.Geometry(editor), screen)) << "the clip editor reaches past the screen";
    Shot("editor", &x);
    x.Key("Escape");
    EXPECT_TRUE(x.WaitFor([&] { return x.FindWindow("Edit") == 0; })) << "the editor stayed";

    // So do the program's other windows, the ones the desktop may size (Log, Settings) among them.
    for (const char* caption : {"About", "Log", "Settings"}) {
      SCOPED_TRACE(caption);
      Program().Run([&] {
        for (Integer i = 0; i < Screen()->GetFormCount(); ++i)
          if (Screen()->GetForms(i)->GetCaption() == caption) Screen()->GetForms(i)->Show();
      });
      const XWindow window = WaitForTitle(x, caption);
      ASSERT_NE(window, 0u) << "the window did not show";
      EXPECT_TRUE(x.WaitFor([&] { return Inside(x.Geometry(window), screen); }))
          << "the window reaches past the screen";
      Shot(caption, &x);
      Program().Run([&] {
        for (Integer i = 0; i < Screen()->GetFormCount(); ++i)
          if (Screen()->GetForms(i) != FormMain) Screen()->GetForms(i)->Hide();
      });
      EXPECT_TRUE(x.WaitFor([&] { return x.FindWindow(caption) == 0; })) << "the window stayed";
    }
  }));
}

TEST_F(ProgramAt144DpiOnALaptop, TheProgramKeepsItsSizeAndItsWindowsStandWholeOnTheScreen) {
  ExpectWindowsWholeOnTheScreen({1366, 768}, 1);
}

TEST_F(ProgramAt192DpiOnAFourKScreen, TheProgramIsDoubledAndItsWindowsStandWholeOnTheScreen) {
  ExpectWindowsWholeOnTheScreen({3840, 2160}, 2);
}

// Doubled, the Log window (586 of the program's pixels high) would reach 52 pixels past the screen:
// it is made as high as the work area.
TEST_F(ProgramAt192DpiOnAFullHdScreen, TheProgramIsDoubledAndItsWindowsStandWholeOnTheScreen) {
  ExpectWindowsWholeOnTheScreen({1920, 1080}, 2);
}
