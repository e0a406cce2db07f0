#include "ProgramDesktop.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "app/AppWindows.h"
#include "app/Converter.h"
#include "app/ConverterSetup.h"
#include "app/Main.h"
#include "app/Progress.h"
#include "user/Backend.h"
#include "user/MessageBox.h"
#include "user/ModalResponder.h"
#include "user/User.h"

namespace {

bool Inside(const RECT& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

struct TopWindow {
  HWND handle;
  RECT rect;
  std::string title;
};

BOOL CollectTopWindow(HWND window, LPARAM data) {
  if (!IsWindowVisible(window) || IsIconic(window)) return TRUE;
  RECT rect;
  GetWindowRect(window, &rect);
  char text[256] = {};
  GetWindowText(window, text, sizeof text);
  reinterpret_cast<std::vector<TopWindow>*>(data)->push_back({window, rect, text});
  return TRUE;
}

// Ends the test process, saying why, unless it is called off (destroyed) before its deadline.
class TLoopDeadline {
 public:
  TLoopDeadline(std::chrono::milliseconds within, std::function<std::string()> report)
      : FDeadline(std::chrono::steady_clock::now() + within), FReport(std::move(report)), FThread([this] { Watch(); }) {}
  ~TLoopDeadline() {
    {
      std::lock_guard<std::mutex> lock(FLock);
      FCalledOff = true;
    }
    FChanged.notify_all();
    FThread.join();
  }
  TLoopDeadline(const TLoopDeadline&) = delete;
  TLoopDeadline& operator=(const TLoopDeadline&) = delete;

  // The deadline comes `within` from now, when that is earlier; `why` says what it waits for.
  void Shorten(std::chrono::milliseconds within, const char* why) {
    {
      std::lock_guard<std::mutex> lock(FLock);
      const auto at = std::chrono::steady_clock::now() + within;
      if (at >= FDeadline) return;
      FDeadline = at;
      FWhy = why;
    }
    FChanged.notify_all();
  }
  // The deadline comes `within` from now, when that is later (the script goes on).
  void Postpone(std::chrono::milliseconds within) {
    std::lock_guard<std::mutex> lock(FLock);
    FDeadline = std::max(FDeadline, std::chrono::steady_clock::now() + within);
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(FLock);
    while (!FCalledOff) {
      if (FChanged.wait_until(lock, FDeadline) != std::cv_status::timeout) continue;
      if (FCalledOff || std::chrono::steady_clock::now() < FDeadline) continue;
      std::printf("\nThe program's loop has not come back %s: a loop of the program that does not end (a modal "
                  "window the test cannot close, a call that does not return) would hang the test, which ends "
                  "here and fails.\n%s\n",
                  FWhy, FReport ? FReport().c_str() : "");
      std::fflush(nullptr);
      _exit(1);
    }
  }

  std::mutex FLock;
  std::condition_variable FChanged;
  std::chrono::steady_clock::time_point FDeadline;
  const char* FWhy = "by the test's deadline";
  bool FCalledOff = false;
  std::function<std::string()> FReport;
  std::thread FThread;
};

// The application's idle handler while the program runs here: its idle time must not wait when the
// loop below calls it (that loop waits itself), and must in every loop the program runs inside.
struct TLoopIdle : TObject {
  bool Outer = false;
  void Idle(TObject*, bool& Done) { Done = !Outer; }
} gLoopIdle;

}  // namespace

void ProgramDesktopTest::SetUp() {
  DesktopTest::SetUp();
  if (IsSkipped()) return;
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  FHadConfig = saved != nullptr;
  if (saved) FSavedConfig = saved;
  setenv("XDG_CONFIG_HOME", FFolder.File("config").c_str(), 1);
  // The program's temporary files (the clip editor's snapshot) stay in a folder of the test's.
  const char* savedTemp = std::getenv("TMPDIR");
  FHadTemp = savedTemp != nullptr;
  if (savedTemp) FSavedTemp = savedTemp;
  std::filesystem::create_directories(FFolder.File("temp"));
  setenv("TMPDIR", FFolder.File("temp").c_str(), 1);
  SetProductGlobals();
  FProgram = std::make_unique<ProgramThread>();
  FProgram->SetStuckReport([this] { return HangReport(); });
  // The loop below waits for events itself: the application's idle time must not.
  Application()->SetOnIdle(MakeEvent<&TLoopIdle::Idle>(&gLoopIdle));
  StartProgram();
}

void ProgramDesktopTest::StartProgram() {
  FQuit = false;
  // No script drives the program while it starts: a box it shows then (settings it could not read
  // or cannot keep) would hold this thread in the box's loop for good. Each is answered at once,
  // and the start fails naming it.
  std::vector<ModalRequest> boxes;
  const ModalResponder responder = SetModalResponder([&](const ModalRequest& request) {
    boxes.push_back(request);
    return request.kind == "MessageBox" ? IDOK : IDCANCEL;
  });
  FStarted = StartConverter();
  SetModalResponder(responder);
  for (const ModalRequest& box : boxes)
    ADD_FAILURE() << "The program started with a box up (" << box.kind << " \"" << box.caption << "\"): " << box.text
                  << "\n" << HangReport();
  ASSERT_TRUE(boxes.empty()) << "a start shows no box";
  ASSERT_TRUE(FStarted);
  FMainTitle = FormMain->GetCaption();
  FormMain->Show();
  XWindow main = 0;
  ASSERT_TRUE(RunProgram([&] { return (main = X().FindWindow(FMainTitle)) != 0 && FormMain->GetActive(); }))
      << "the main window did not come up";
}

void ProgramDesktopTest::TearDown() {
  EndProgram();
  Application()->SetOnIdle(nullptr);
  FProgram.reset();
  if (FHadConfig) setenv("XDG_CONFIG_HOME", FSavedConfig.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
  if (FHadTemp) setenv("TMPDIR", FSavedTemp.c_str(), 1);
  else unsetenv("TMPDIR");
  DesktopTest::TearDown();
}

void ProgramDesktopTest::EndProgram() {
  if (!FStarted) return;
  FStarted = false;
  EndConverter();
  // What is left in the queue goes to the windows that are gone.
  FQuit = false;
  RunProgram([] { return true; }, 0);
}

bool ProgramDesktopTest::RunProgram(const std::function<bool()>& done, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    MSG msg;
    // One message at a time, the quit looked for before each: the application never sees it, so
    // that the modal loops of later tests run.
    if (PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
      FQuit = true;
      continue;
    }
    // The program's loop has ended there: what came after the quit (a click that would open a
    // window, whose loop no quit would end) is never dispatched; the scripts' calls still run.
    if (FQuit) {
      FOuterLoop = true;
      FProgram->TakeCalls();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      WaitNativeEvents(20);
      continue;
    }
    if (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      Application()->HandleMessage();
      continue;
    }
    FOuterLoop = true;
    // The application's idle time (actions, the mouse's controls), without its wait.
    gLoopIdle.Outer = true;
    Application()->HandleMessage();
    gLoopIdle.Outer = false;
    UpdateAllWindows();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    WaitNativeEvents(20);
  }
}

bool ProgramDesktopTest::DriveProgram(const std::function<void(XDriver&)>& script,
                                      const std::function<bool()>& done, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  std::atomic<bool> finished{false};
  TLoopDeadline deadline(std::chrono::milliseconds(timeoutMs) + std::chrono::minutes(1), [this] { return HangReport(); });
  // The loop's own deadline, which the script moves as it goes on (DriveOn).
  std::atomic<Clock::time_point> until{Clock::now() + std::chrono::milliseconds(timeoutMs)};
  FDriveOn = [&](std::chrono::milliseconds within) {
    const Clock::time_point at = Clock::now() + within;
    if (at > until.load()) until = at;
    deadline.Postpone(within + std::chrono::minutes(1));
  };
  std::thread driver([&] {
    XDriver x(Display());
    // A person's input goes to the screen weston shows, where there is one.
    if (ScreenDisplay() != Display()) x.InputThrough(ScreenDisplay());
    if (x.Connected()) script(x);
    else ADD_FAILURE() << "the script cannot connect to " << Display();
    deadline.Shorten(std::chrono::minutes(3), "three minutes after the script ended");
    // A script that failed or stopped (the monkey's limit) may leave windows of the program's
    // inner loops up: they are closed until this loop has the program again, so that the test ends.
    for (int tries = 0; tries < 30; ++tries) {
      FOuterLoop = false;
      if (x.WaitFor([&] { return FOuterLoop.load(); }, 2000)) break;
      Program().Run([] {
        // A conversion left paused holds its window, whose close only asks whether to cancel it
        // (which the close of that box answers no): it goes on to its end.
        if (ConversionPaused()) FormProgress->GetRun()->Resume();
        HWND active = GetActiveWindow();
        if (active && active != FormMain->GetHandle()) PostMessage(active, WM_CLOSE, 0, 0);
      }, 2000);
    }
    finished = true;
    WakeNativeEventWait();
  });
  bool ok = false;
  for (Clock::time_point round = until.load();; round = until.load()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(round - Clock::now()).count();
    ok = RunProgram([&] { return finished && (!done || done()); }, static_cast<int>(std::max<long long>(left, 0)));
    if (ok || until.load() == round) break;
  }
  driver.join();
  FDriveOn = nullptr;
  return ok;
}

void ProgramDesktopTest::DriveOn(std::chrono::milliseconds within) {
  if (FDriveOn) FDriveOn(within);
}

void ProgramDesktopTest::ClickMainBeside(XDriver& x, const std::string& front, const std::string& owner,
                                         std::optional<bool> modal) {
  const RECT main = x.Geometry(x.FindWindow(MainTitle()));
  const RECT covered = x.Geometry(x.FindWindow(front));
  // The first of the main window's corners (inside its border) that the window in front leaves free.
  const POINT corners[] = {{main.Left + 40, main.Bottom - 20}, {main.Right - 40, main.Bottom - 20},
                           {main.Left + 40, main.Top + 40}, {main.Right - 40, main.Top + 40}};
  for (POINT p : corners) {
    if (p.X >= covered.Left && p.X < covered.Right && p.Y >= covered.Top && p.Y < covered.Bottom) continue;
    x.Click(p);
    ExpectInFront(x, front, owner, modal);
    return;
  }
  ADD_FAILURE() << "\"" << front << "\" covers the whole main window";
}

XWindow ProgramDesktopTest::WaitForTitle(XDriver& x, const std::string& title, int timeoutMs) {
  XWindow found = 0;
  x.WaitFor([&] { return (found = x.FindWindow(title)) != 0; }, timeoutMs);
  return found;
}

void ProgramDesktopTest::ExpectInFront(XDriver& x, const std::string& title, const std::string& owner,
                                       std::optional<bool> modal) {
  std::string front, over;
  bool isModal = false;
  bool settled = x.WaitFor(
      [&] {
        std::vector<XWindow> stacking = x.Stacking();
        if (stacking.empty()) return false;
        XWindow top = stacking.back();
        front = x.Title(top);
        XWindow transient = x.TransientFor(top);
        over = transient ? x.Title(transient) : "";
        isModal = x.Modal(top);
        return front == title && over == owner && isModal == modal.value_or(isModal);
      },
      20000);
  EXPECT_TRUE(settled) << "in front: \"" << front << "\" over \"" << over << "\"" << (isModal ? ", modal" : "")
                       << "; expected \"" << title << "\" over \"" << owner << "\""
                       << (modal.value_or(false) ? ", modal" : "");
}

bool ProgramDesktopTest::ConversionPaused() {
  if (!FormProgress || !FormProgress->GetRun() || !FormProgress->GetRun()->IsJobRunning()) return false;
  auto* pause = dynamic_cast<TControl*>(FormProgress->FindComponent("btnPause"));
  return pause && pause->GetCaption() == "Resume";
}

bool ProgramDesktopTest::ScreenShowsWhatWasPainted(XDriver& x, int* stale, std::string* why) {
  std::string unmatched;
  int count = -1;
  RECT spread{};
  const bool shown = x.WaitFor(
      [&] {
        count = Program().Ask<int>([&] { return StalePixels(&unmatched, &spread); });
        return count == 0 && unmatched.empty();
      },
      20000);
  if (stale) *stale = count;
  if (why)
    *why = shown ? "" : !unmatched.empty() ? unmatched
                      : count < 0 ? "the screen cannot be read"
                                  : std::to_string(count) + " pixels on the screen are not what the windows painted, within " +
                                        std::to_string(spread.Left) + "," + std::to_string(spread.Top) + " to " +
                                        std::to_string(spread.Right) + "," + std::to_string(spread.Bottom);
  return shown;
}

void ProgramDesktopTest::ExpectScreenShowsWhatWasPainted(XDriver& x, const std::string& step) {
  int stale = -1;
  std::string why;
  bool settled = ScreenShowsWhatWasPainted(x, &stale, &why);
  Shot(step, &x);
  EXPECT_TRUE(settled) << step << ": " << why;
}

int ProgramDesktopTest::InformationBoxes() {
  int count = 0;
  EnumThreadWindows(GetCurrentThreadId(), [](HWND window, LPARAM data) -> BOOL {
    char title[64] = {};
    GetWindowText(window, title, sizeof title);
    if (IsWindowVisible(window) && std::string(title) == "Information") ++*reinterpret_cast<int*>(data);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&count));
  return count;
}

int ProgramDesktopTest::StalePixels(std::string* unmatched, RECT* spread) {
  unmatched->clear();
  *spread = {};
  // What is painted but not yet shown goes to the screen first, as an idle loop does.
  UpdateAllWindows();
  std::vector<TopWindow> ours;
  EnumThreadWindows(GetCurrentThreadId(), &CollectTopWindow, reinterpret_cast<LPARAM>(&ours));
  std::vector<XDriver::Stacked> stack = X().Stack();
  std::vector<uint32_t> screen;
  int width = 0, height = 0;
  if (!X().GrabScreen(&screen, &width, &height)) return -1;
  const auto place = [](const RECT& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + " " + std::to_string(r.Right - r.Left) + "x" +
           std::to_string(r.Bottom - r.Top);
  };
  // What the screen shows of the pointer's picture is not compared.
  const RECT pointer = PointerPicture();
  int stale = 0;
  for (size_t i = 0; i < stack.size(); ++i) {
    const RECT client = X().Geometry(stack[i].client);
    if (client.Right <= 0 || client.Bottom <= 0 || client.Left >= width || client.Top >= height) continue;
    const std::string title = X().Title(stack[i].client);
    const TopWindow* window = nullptr;
    for (const TopWindow& w : ours)
      if (w.rect == client && w.title == title) window = &w;
    if (!window) {
      // A window of the program's that the screen shows elsewhere, or under another title, than
      // the program believes; a window that is none of the program's (the window manager's) has
      // neither its place nor its title.
      for (const TopWindow& w : ours)
        if (w.rect == client || (!title.empty() && w.title == title))
          *unmatched = "the screen shows \"" + title + "\" at " + place(client) + ", where the program believes \"" +
                       w.title + "\" at " + place(w.rect);
      continue;
    }
    PixelSurface surface;
    if (!GetWindowSurface(window->handle, &surface)) {
      *unmatched = "what \"" + title + "\" painted cannot be read";
      continue;
    }
    const int bottom = std::min<int>({client.Bottom, height, client.Top + surface.height});
    const int right = std::min<int>({client.Right, width, client.Left + surface.width});
    for (int y = std::max<int>(client.Top, 0); y < bottom; ++y) {
      const uint32_t* row = surface.Row32(y - client.Top);
      for (int x = std::max<int>(client.Left, 0); x < right; ++x) {
        bool covered = false;
        for (size_t j = i + 1; j < stack.size() && !covered; ++j) covered = Inside(stack[j].frame, x, y);
        covered = covered || Inside(pointer, x, y);
        if (covered || (row[x - client.Left] & 0xFFFFFF) == screen[static_cast<size_t>(y) * width + x]) continue;
        *spread = stale++ ? RECT{std::min<int>(spread->Left, x), std::min<int>(spread->Top, y),
                                 std::max<int>(spread->Right, x + 1), std::max<int>(spread->Bottom, y + 1)}
                          : RECT{x, y, x + 1, y + 1};
      }
    }
  }
  return stale;
}

int ProgramDesktopTest::UnrepaintedPixels(const std::vector<RECT>& moving, std::string* where) {
  where->clear();
  UpdateAllWindows();
  std::vector<TopWindow> ours;
  EnumThreadWindows(GetCurrentThreadId(), &CollectTopWindow, reinterpret_cast<LPARAM>(&ours));
  int changed = 0;
  for (const TopWindow& window : ours) {
    PixelSurface surface;
    if (!GetWindowSurface(window.handle, &surface) || surface.bitsPerPixel != 32) continue;
    std::vector<uint32_t> shown(static_cast<size_t>(surface.width) * surface.height);
    for (int y = 0; y < surface.height; ++y)
      std::copy_n(surface.Row32(y), surface.width, shown.begin() + static_cast<ptrdiff_t>(y) * surface.width);
    RedrawWindow(window.handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    if (!GetWindowSurface(window.handle, &surface) || surface.width * surface.height != static_cast<int>(shown.size()))
      continue;
    RECT bounds{surface.width, surface.height, 0, 0};
    int here = 0;
    for (int y = 0; y < surface.height; ++y) {
      const uint32_t* row = surface.Row32(y);
      for (int x = 0; x < surface.width; ++x) {
        if (((row[x] ^ shown[static_cast<size_t>(y) * surface.width + x]) & 0xFFFFFF) == 0) continue;
        const int screenX = window.rect.Left + x, screenY = window.rect.Top + y;
        if (std::any_of(moving.begin(), moving.end(), [&](const RECT& r) { return Inside(r, screenX, screenY); }))
          continue;
        ++here;
        bounds = {std::min<int>(bounds.Left, x), std::min<int>(bounds.Top, y), std::max<int>(bounds.Right, x + 1),
                  std::max<int>(bounds.Bottom, y + 1)};
      }
    }
    if (here > 0 && where->empty())
      *where = std::to_string(here) + " pixels of \"" + window.title + "\" change when it paints afresh, within " +
               std::to_string(bounds.Left) + "," + std::to_string(bounds.Top) + " " +
               std::to_string(bounds.Right - bounds.Left) + "x" + std::to_string(bounds.Bottom - bounds.Top) +
               " of the window";
    changed += here;
  }
  return changed;
}
