// The converter's keys under a window manager that takes some of them for itself: a key of the
// window manager pressed with Alt leaves Alt a modifier, never a lone Alt that lights the ribbon's
// key tips.

#include <string>

#include "ProgramDesktop.h"
#include "toolkit/bars/qzBarNavigation.h"
#include "user/User.h"

// IceWM's Alt+F11 (fullscreen, pressed twice: on and off) and Alt+Space (its window menu, closed by
// Escape) take the keyboard while Alt is held: the program saw Alt go down and, for Alt+F11, come up
// again, but no lone Alt. The key tips stay dark, and the next letter types into nothing of the
// ribbon's; Alt alone still lights them.
TEST_F(ProgramUnderIceWM, TheWindowManagersAltKeysLightNoKeyTips) {
  const auto keyTips = [this] { return Program().Ask<bool>([] { return NavigationControllerInstance()->AreKeyTipsShown(); }); };
  // Key tips waiting to show take the next letter as one of theirs.
  const auto waiting = [this] {
    return Program().Ask<bool>([] { return NavigationControllerInstance()->IsWaitingForKeyTips(); });
  };
  const auto altDown = [this] { return Program().Ask<bool>([] { return GetKeyState(VK_MENU) < 0; }); };
  EXPECT_TRUE(DriveProgram([&](XDriver& x) {
    for (const char* key : {"F11", "F11", "space"}) {
      SCOPED_TRACE(std::string("Alt+") + key);
      const bool menu = std::string(key) == "space";
      // Asked without a grab of its own: IceWM drops the menu whose grab fails.
      if (menu) x.WatchKeyboardTaken();
      x.Hold("Alt_L", true);
      x.Key(key);
      if (menu) {
        EXPECT_TRUE(x.WaitFor([&] { return x.KeyboardTaken(); })) << "IceWM's window menu did not open";
      }
      x.Hold("Alt_L", false);
      // Longer than the key tips wait for Alt to be let go.
      EXPECT_FALSE(x.WaitFor(keyTips, 1500)) << "the key tips lit";
      if (menu) {
        x.Key("Escape");
        EXPECT_TRUE(x.WaitFor([&] { return !x.KeyboardTaken(); })) << "IceWM's window menu stayed";
      }
      EXPECT_FALSE(keyTips()) << "the key tips lit";
      EXPECT_TRUE(x.WaitFor([&] { return !altDown() && !waiting(); })) << "Alt stays down for the program, or the key tips wait";
    }
    x.Key("Alt_L");
    EXPECT_TRUE(x.WaitFor(keyTips)) << "Alt alone lights no key tips";
    x.Key("Escape");
    EXPECT_TRUE(x.WaitFor([&] { return !keyTips(); }));
  }));
}
