// A display that starts beside the program: the thread that started it goes on until it first
// needs the display (the backend, the screen's size, the work area, the desktop window's
// rectangle), then does the work prepared for that moment and waits for the start, once; other
// threads never wait.

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "UserTestSupport.h"
#include "gdi/SysMetrics.h"

namespace {

class WideDisplay : public NullDisplayBackend {
 public:
  SIZE DisplaySize() const override { return {1920, 1080}; }
};

WideDisplay gWide;
int gFinished = 0;

DisplayBackend* FinishWide() {
  ++gFinished;
  return &gWide;
}

struct Trigger {
  const char* name;
  std::function<int()> screenWidth;  // what the trigger reads, as the screen's width
};

RECT DesktopWindowRect() {
  RECT rect{};
  GetWindowRect(GetDesktopWindow(), &rect);
  return rect;
}

RECT DesktopClientRect() {
  RECT rect{};
  GetClientRect(GetDesktopWindow(), &rect);
  return rect;
}

RECT WorkArea() {
  RECT rect{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &rect, 0);
  return rect;
}

}  // namespace

TEST(DisplayStart, TheStartingThreadWaitsOnceAtItsFirstNeedAndOtherThreadsNever) {
  const Trigger triggers[] = {
      {"the backend", [] { return static_cast<int>(CurrentDisplayBackend().DisplaySize().cx); }},
      {"a screen metric", [] { return GetSystemMetrics(SM_CXSCREEN); }},
      {"the work area", [] { return static_cast<int>(WorkArea().Right); }},
      {"the desktop window's rectangle", [] { return static_cast<int>(DesktopWindowRect().Right); }},
      {"the desktop window's client area", [] { return static_cast<int>(DesktopClientRect().Right); }},
  };
  DisplayBackend* previous = &CurrentDisplayBackend();
  for (const Trigger& trigger : triggers) {
    SCOPED_TRACE(trigger.name);
    gFinished = 0;
    SetDisplayBackendStarting(&FinishWide);
    // Reading what does not depend on the display waits for nothing.
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
    HWND child = CreateWindowEx(0, "STATIC", "", WS_POPUP, 10, 10, 50, 50, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(gFinished, 0);
    // Another thread goes on with what is installed.
    DisplayBackend* seenElsewhere = nullptr;
    std::thread([&] {
      seenElsewhere = &CurrentDisplayBackend();
      GetSystemMetrics(SM_CXSCREEN);
    }).join();
    EXPECT_EQ(gFinished, 0);
    EXPECT_NE(seenElsewhere, &gWide);
    EXPECT_EQ(trigger.screenWidth(), 1920);
    EXPECT_EQ(gFinished, 1);
    EXPECT_EQ(&CurrentDisplayBackend(), &gWide);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
    EXPECT_EQ(gFinished, 1);
    DestroyWindow(child);
    SetDisplayBackend(previous);
  }
}

TEST(DisplayStart, WorkPreparedWhileTheDisplayStartsIsDoneBeforeTheWaitAndOnlyThen) {
  DisplayBackend* previous = &CurrentDisplayBackend();
  std::vector<std::string> done;
  PrepareWhileDisplayStarts([&] { done.push_back("without a start"); });
  gFinished = 0;
  SetDisplayBackendStarting(&FinishWide);
  PrepareWhileDisplayStarts([&] { done.push_back("first, finished " + std::to_string(gFinished)); });
  PrepareWhileDisplayStarts([&] { done.push_back("second"); });
  std::thread([&] { PrepareWhileDisplayStarts([&] { done.push_back("from another thread"); }); }).join();
  EXPECT_TRUE(done.empty());
  GetSystemMetrics(SM_CXSCREEN);
  EXPECT_EQ(done, (std::vector<std::string>{"first, finished 0", "second"}));
  EXPECT_EQ(gFinished, 1);
  AwaitDisplayBackend();
  EXPECT_EQ(done.size(), 2u);
  SetDisplayBackend(previous);
}

// The work area is what the desktop leaves windows (a task bar's room taken off), asked anew each
// time, within the screen: a dialog kept to the whole screen lay under a panel kept on top.
TEST(DisplayStart, TheWorkAreaIsWhatTheDesktopLeavesWithinTheScreen) {
  class PanelledDisplay : public NullDisplayBackend {
   public:
    SIZE DisplaySize() const override { return {1024, 768}; }
    RECT WorkArea() const override { return work; }
    RECT work{};
  } display;
  DisplayBackend* previous = &CurrentDisplayBackend();
  SetDisplayBackend(&display);
  const struct {
    RECT desktop, wanted;
  } cases[] = {
      {{0, 0, 1024, 748}, {0, 0, 1024, 748}},     // a task bar below
      {{0, 30, 1024, 768}, {0, 30, 1024, 768}},   // a panel above
      {{-50, 0, 2048, 800}, {0, 0, 1024, 768}},   // beyond the screen: cut to it
      {{0, 0, 0, 0}, {0, 0, 1024, 768}},          // nothing: the whole screen
  };
  for (const auto& c : cases) {
    display.work = c.desktop;
    EXPECT_EQ(WorkArea(), c.wanted);
  }
  SetDisplayBackend(previous);
}
