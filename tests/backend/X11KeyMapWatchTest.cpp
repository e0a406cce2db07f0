#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "backend/X11KeyMapWatch.h"
#include "tests/xserver/XServer.h"

// Xlib's macros (None, Bool, Status) break other headers: it comes last.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using Stood = X11KeyMapWatch::Stood;

// Changes the map of `count` key codes from `first` (`perCode` keysyms each) and returns the
// server's time of the change, as the keyboard extension tells it to `display`, which selected its
// map changes: first for the core keyboard, then for each other keyboard, a moment later.
uint32_t Change(Display* display, int eventBase, int first, int count, int perCode, const KeySym* keysyms) {
  XChangeKeyboardMapping(display, first, perCode, const_cast<KeySym*>(keysyms), count);
  XSync(display, False);
  uint32_t time = 0;
  while (XPending(display)) {
    XkbEvent event;
    XNextEvent(display, &event.core);
    if (!time && event.type == eventBase && event.any.xkb_type == XkbMapNotify && (event.map.changed & XkbKeySymsMask))
      time = static_cast<uint32_t>(event.map.time);
  }
  return time;
}

// A key code lent to a character for one press and given back, then lent to another, then a layout
// set: a key is told the keysyms its code had at the time it came, however late it is asked, and
// every change made is recorded once the watch has caught up.
TEST(X11KeyMapWatch, TellsWhatAKeyCodeStoodForAtAGivenTime) {
  XServer server;
  if (!server.Start(false)) GTEST_SKIP() << server.Error();
  Display* display = XOpenDisplay(server.Display().c_str());
  ASSERT_NE(display, nullptr);
  int opcode = 0, eventBase = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  ASSERT_TRUE(XkbQueryExtension(display, &opcode, &eventBase, &errorBase, &major, &minor));
  XkbSelectEvents(display, XkbUseCoreKbd, XkbMapNotifyMask, XkbMapNotifyMask);
  int low = 0, high = 0;
  XDisplayKeycodes(display, &low, &high);
  const int spare = high, untouched = high - 1;

  {
    X11KeyMapWatch watch(server.Display().c_str());
    ASSERT_TRUE(watch.Watching());
    const KeySym girl[2] = {0x100000 + 0x1F467, 0x100000 + 0x1F467}, none[2] = {NoSymbol, NoSymbol},
                 flag[2] = {0x100000 + 0x1F1EF, 0x100000 + 0x1F1EF};
    // Each change recorded before the next is made, a millisecond later at least (no key is typed:
    // the watch catches up to a key it never hears through the X server's answer).
    const auto recorded = [&] {
      EXPECT_TRUE(watch.CatchUp(0, 0));
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    const uint32_t lent = Change(display, eventBase, spare, 1, 2, girl);
    recorded();
    const uint32_t givenBack = Change(display, eventBase, spare, 1, 2, none);
    recorded();
    const uint32_t lentAgain = Change(display, eventBase, spare, 1, 2, flag);
    recorded();
    // A layout of the first eight key codes, as they are.
    int perCode = 0;
    KeySym* layout = XGetKeyboardMapping(display, static_cast<KeyCode>(low), 8, &perCode);
    ASSERT_NE(layout, nullptr);
    const uint32_t layoutSet = Change(display, eventBase, low, 8, perCode, layout);
    XFree(layout);
    recorded();

    struct Case {
      int code;
      uint32_t time;
      Stood stood;
      KeySym plain;
    } cases[] = {
        {spare, lent - 1, Stood::Unknown, 0},  // before the watch heard of it, changed since
        {spare, lent, Stood::Lent, girl[0]},       {spare, givenBack - 1, Stood::Lent, girl[0]},
        {spare, givenBack, Stood::Lent, NoSymbol}, {spare, lentAgain, Stood::Lent, flag[0]},
        {spare, layoutSet, Stood::Lent, flag[0]},  // not among the layout's
        {untouched, layoutSet, Stood::Layout, 0},  // never changed
        {low, layoutSet - 1, Stood::Unknown, 0},   // the layout came later
        {low, layoutSet, Stood::Layout, 0},
    };
    for (const Case& c : cases) {
      X11KeyMapWatch::Keysyms at;
      EXPECT_EQ(watch.At(c.code, c.time, &at), c.stood) << "key code " << c.code << " at " << c.time;
      if (c.stood == Stood::Lent) {
        EXPECT_EQ(at.plain, c.plain) << "key code " << c.code << " at " << c.time;
        EXPECT_EQ(at.shifted, c.plain) << "key code " << c.code << " at " << c.time;
      }
    }
  }
  XCloseDisplay(display);
}

// A window manager that holds the X server for itself (metacity, as it answers each change of the
// map) holds the watch's requests back, not the keys the server makes meanwhile: the watch catches
// up with a key as it hears it.
TEST(X11KeyMapWatch, CatchesUpWithAKeyWhileTheServerIsHeld) {
  XServer server;
  if (!server.Start(false)) GTEST_SKIP() << server.Error();
  Display* display = XOpenDisplay(server.Display().c_str());
  ASSERT_NE(display, nullptr);
  int opcode = 0, eventBase = 0, errorBase = 0;
  ASSERT_TRUE(XQueryExtension(display, "XTEST", &opcode, &eventBase, &errorBase));
  // The server's time now, from a property change of a window of the test's.
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(display, window, PropertyChangeMask);
  const KeyCode code = XKeysymToKeycode(display, XK_a);
  {
    X11KeyMapWatch watch(server.Display().c_str());
    ASSERT_TRUE(watch.Watching());
    XGrabServer(display);
    XChangeProperty(display, window, XA_STRING, XA_STRING, 8, PropModeReplace, nullptr, 0);
    XEvent changed;
    XWindowEvent(display, window, PropertyChangeMask, &changed);
    // Pressed no earlier than that time, and released.
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XSync(display, False);
    EXPECT_TRUE(watch.CatchUp(code, changed.xproperty.time));
    XUngrabServer(display);
    XSync(display, False);
  }
  XCloseDisplay(display);
}

// Without a display to watch, nothing is watched and nothing waits.
TEST(X11KeyMapWatch, WatchesNothingWithoutADisplay) {
  X11KeyMapWatch watch("unix:65000");
  EXPECT_FALSE(watch.Watching());
}

}  // namespace
