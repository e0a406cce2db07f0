// The converter under the window managers of the desktops most people run that go their own ways:
// GNOME's mutter (on X11) and sway (a Wayland desktop, reached through its Xwayland), which takes
// no X request to activate, raise or move a window and centres each window it maps, and those of
// Cinnamon (muffin), MATE (marco) and KDE (KWin), where installed. After the
// desktop moved the main window, the Add dialog opens centred over it where it stands now; a click
// on the main window while a dialog or a box is up leaves that window in front, as the screen
// shows; the replace questions and the box at the end of a run stand centred over the window they
// belong to, the first as the later ones;
// the main window, of fixed size, asked to fill the screen comes back whole.

#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <type_traits>

#include "MediaFixture.h"
#include "ProgramDesktop.h"
#include "ScreenPoints.h"
#include "app/AppWindows.h"
#include "app/Main.h"
#include "app/Progress.h"
#include "core/Global.h"
#include "core/VideoList.h"

namespace {

template <class Manager>
class ProgramOnDesktops : public ProgramDesktopTest {
 protected:
  static void SetUpTestSuite() { StartDesktop(Manager::value, {1366, 768}, ""); }
  static void TearDownTestSuite() { StopDesktop(); }
};

template <XWindowManager W>
using On = std::integral_constant<XWindowManager, W>;
using Desktops = testing::Types<On<XWindowManager::Mutter>, On<XWindowManager::Sway>, On<XWindowManager::Muffin>,
                                On<XWindowManager::Marco>, On<XWindowManager::KWin>>;
TYPED_TEST_SUITE(ProgramOnDesktops, Desktops);

// A control of a window by its name.
TControl* NamedControl(TComponent* owner, const char* name) {
  return dynamic_cast<TControl*>(owner->FindComponent(name));
}

// The window titled `upper` stands above the one titled `lower` in the desktop's stacking.
bool StandsAbove(XDriver& x, const std::string& upper, const std::string& lower) {
  int upperAt = -1, lowerAt = -1, at = 0;
  for (XWindow window : x.Stacking()) {
    const std::string title = x.Title(window);
    if (title == upper) upperAt = at;
    if (title == lower) lowerAt = at;
    ++at;
  }
  return upperAt > lowerAt && lowerAt >= 0;
}

// The window stands centred over the other (a pixel either way, as halves round).
bool CentredOver(const RECT& window, const RECT& over) {
  return std::abs((window.Left + window.Right) - (over.Left + over.Right)) <= 2 &&
         std::abs((window.Top + window.Bottom) - (over.Top + over.Bottom)) <= 2;
}

}  // namespace

TYPED_TEST(ProgramOnDesktops, DialogsAndBoxesStayOverTheWindowsTheyBelongTo) {
  constexpr const char* kClip = "-f lavfi -i testsrc2=size=160x120:rate=25:duration=1 -c:v mpeg4";
  const std::string out = this->Folder().File("out");
  mkdir(out.c_str(), 0755);
  // Both outputs are there already: the run asks before it replaces each.
  for (const char* name : {"a", "b"}) {
    Make(this->Folder().File(std::string(name) + ".avi"), kClip);
    GlobalVideoList->AddFile(GlobalMediaInfo, this->Folder().File(std::string(name) + ".avi"));
    this->Folder().Write("out/" + std::string(name) + "_avi.wmv", "an older output");
  }
  GlobalVideoList->SetInDir(this->Folder().Path());
  const std::string main = this->MainTitle();
  const std::string openTitle = Application()->GetTitle();
  // sway's window manager keeps a window's _NET_WM_STATE itself, and at times writes it without
  // the modal state the program set: which window stands over which is what counts there.
  const std::optional<bool> modal =
      TypeParam::value == XWindowManager::Sway ? std::nullopt : std::optional<bool>(true);
  // What sway shows is looked at on its screen: which window its own drawing puts in front. mutter
  // and muffin always composite, casting shadows over the windows below each window; what the X
  // server stacks is what they show.
  const bool shadows = TypeParam::value == XWindowManager::Mutter || TypeParam::value == XWindowManager::Muffin;
  const auto expectScreen = [&](XDriver& x, const char* step) {
    if (!shadows) this->ExpectScreenShowsWhatWasPainted(x, step);
    else this->Shot(step, &x);
  };

  EXPECT_TRUE(this->DriveProgram([&](XDriver& x) {
    const XWindow mainWindow = this->WaitForTitle(x, main);
    ASSERT_NE(mainWindow, 0u);
    const RECT placed = x.Geometry(mainWindow);
    // The desktop moves the main window off the middle of the screen; the program learns where.
    x.Move(mainWindow, {20, 20});
    EXPECT_TRUE(x.WaitFor([&] {
      const RECT now = x.Geometry(mainWindow);
      return now != placed && this->Program().template Ask<RECT>([] { return FormMain->GetBoundsRect(); }) == now;
    })) << "the program does not hold the main window where the desktop moved it";

    // The Add dialog opens over it where it stands now, and stays in front of it.
    x.Click(this->Program().template Ask<POINT>([] { return CommandButtonPoint(FormMain, "Add"); }));
    const XWindow dialog = this->WaitForTitle(x, openTitle);
    ASSERT_NE(dialog, 0u) << "no open dialog";
    this->ExpectInFront(x, openTitle, main, modal);
    EXPECT_TRUE(x.WaitFor([&] { return CentredOver(x.Geometry(dialog), x.Geometry(mainWindow)); }))
        << "the open dialog does not stand centred over the main window";
    this->ClickMainBeside(x, openTitle, main, modal);
    expectScreen(x, "open-dialog");
    x.Key("Escape");
    EXPECT_TRUE(x.WaitFor([&] { return x.FindWindow(openTitle) == 0; })) << "the open dialog stayed";

    // A run: two questions, the second while the progress window is up, and the box at its end;
    // each stands in front, also after a click on the main window.
    this->Program().Run([&] { NamedControl(FormMain, "edtOutDir")->SetText(out); });
    x.Click(this->Program().template Ask<POINT>([] { return ControlPoint(NamedControl(FormMain, "Convert")); }));
    for (const char* box : {"first question", "second question", "end"}) {
      SCOPED_TRACE(box);
      const XWindow shown = this->WaitForTitle(x, "Information", 60000);
      ASSERT_NE(shown, 0u) << "no box";
      const std::string over = x.Title(x.TransientFor(shown));
      if (box != std::string("first question")) {
        EXPECT_EQ(over, "Converter");
      }
      // Centred over it from the first box on (KWin put the first one at the screen's corner).
      EXPECT_TRUE(x.WaitFor([&] { return CentredOver(x.Geometry(shown), x.Geometry(x.TransientFor(shown))); }))
          << "the box stands at " << x.Geometry(shown).Left << "," << x.Geometry(shown).Top << ", not over \""
          << over << "\"";
      this->ExpectInFront(x, "Information", over, modal);
      this->ClickMainBeside(x, "Information", over, modal);
      // The window the box stands over stays over the main window too.
      if (over != main) {
        EXPECT_TRUE(x.WaitFor([&] { return StandsAbove(x, over, main); })) << "\"" << over << "\" went behind";
      }
      expectScreen(x, box);
      x.Key("Return");
      EXPECT_TRUE(x.WaitFor([&] { return x.FindWindow("Information") != shown; }, 60000)) << "the box stayed";
    }
    this->ExpectInFront(x, "Converter", main, modal);
    this->ClickMainBeside(x, "Converter", main, modal);
    x.Click(this->Program().template Ask<POINT>([] { return ControlPoint(NamedControl(FormProgress, "btnCancel")); }));
    EXPECT_TRUE(x.WaitFor([&] { return x.FindWindow("Converter") == 0; })) << "the progress window stayed";

    // Asked to fill the screen, the main window comes back whole.
    const RECT whole = x.Geometry(mainWindow);
    x.AskFullscreen(mainWindow);
    EXPECT_TRUE(x.WaitFor([&] {
      const RECT now = x.Geometry(mainWindow);
      return !x.Fullscreen(mainWindow) && now.Width() == whole.Width() && now.Height() == whole.Height();
    })) << "the main window stays stretched";
    this->ExpectInFront(x, main, "", false);
    expectScreen(x, "after-fullscreen");
  }));
}
