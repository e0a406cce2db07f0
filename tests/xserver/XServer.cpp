#include "XServer.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr int kStartTimeoutMs = 20000;

using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// The child ends with this process, even when this process is killed or crashes: a test that
// dies leaves no server behind.
pid_t Spawn(const char* const* argv, const std::string& display, bool quiet, const std::string& errorFile = "") {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (display.empty() || std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid != 0) return pid;
  // The child: only calls that are safe after fork.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(127);
  if (quiet) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
  }
  if (!errorFile.empty()) {
    int file = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file < 0) _exit(127);
    dup2(file, 2);
  }
  execvpe(argv[0], const_cast<char* const*>(argv), envp.data());
  _exit(127);
}

void Terminate(pid_t& process) {
  if (process <= 0) return;
  kill(process, SIGTERM);
  if (WaitForExit(process, 5000) == -1) {
    kill(process, SIGKILL);
    waitpid(process, nullptr, 0);
  }
  process = -1;
}

// Whether the process still runs; one that ended is waited for and forgotten.
bool Running(pid_t& process) {
  if (process > 0 && WaitForExit(process, 0) != -1) process = -1;
  return process > 0;
}

}  // namespace

pid_t SpawnProgram(const char* const* argv, const std::string& display, const std::string& errorFile) {
  return Spawn(argv, display, false, errorFile);
}

int WaitForExit(pid_t process, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  int pidfd = static_cast<int>(syscall(SYS_pidfd_open, process, 0));
  int status = 0;
  for (;;) {
    pid_t done = waitpid(process, &status, WNOHANG);
    if (done == process) break;
    if (done < 0) {
      status = -1;
      break;
    }
    int left = RemainingMs(deadline);
    if (left == 0) {
      status = -1;
      break;
    }
    if (pidfd >= 0) {
      pollfd p{pidfd, POLLIN, 0};
      poll(&p, 1, left);
    } else {
      // No process descriptors on this kernel: look again shortly.
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min(left, 5)));
    }
  }
  if (pidfd >= 0) close(pidfd);
  return status;
}

bool XServer::Start(XWindowManager windowManager, int width, int height) {
  Stop();
  FError.clear();
  // Display numbers far from the usual ones, so that no program that assumes :0 or :1 finds
  // this server; a number in use makes Xvfb end at once, and the next one is tried.
  int first = 200 + static_cast<int>(getpid() % 500);
  for (int display = first; display < first + 20 && !StartServer(display, width, height); ++display) {
  }
  if (FServer < 0) return false;
  if (windowManager != XWindowManager::Absent &&
      !(windowManager == XWindowManager::Weston ? StartWeston(width, height) : StartWindowManager(windowManager))) {
    Stop();
    return false;
  }
  return true;
}

bool XServer::StartServer(int display, int width, int height) {
  int fds[2];
  if (pipe(fds) != 0) {
    FError = "no pipe for the X server's display number";
    return false;
  }
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  std::string fd = std::to_string(fds[1]);
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::string name = ":" + std::to_string(display);
  const char* argv[] = {"Xvfb", name.c_str(), "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
                        "tcp", "-noreset", nullptr};
  FServer = Spawn(argv, "", true);
  close(fds[1]);
  if (FServer < 0) {
    close(fds[0]);
    FError = "no process for Xvfb";
    return false;
  }
  // The server writes its display number once it accepts connections.
  std::string number;
  auto deadline = Clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, RemainingMs(deadline)) <= 0) break;
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    FError = "Xvfb did not come up (is it installed?)";
    Terminate(FServer);
    return false;
  }
  FDisplay = ":" + number;
  return true;
}

// A folder of the window manager's own, removed when the server stops: i3 reads its
// configuration from it and makes its sockets and log there (XDG_RUNTIME_DIR), which it leaves
// behind when it is ended; weston the same, and its log says its Xwayland's display.
bool XServer::MakeWindowManagerFolder(const char* name) {
  std::string pattern = std::string("/tmp/tavren-") + name + "-XXXXXX";
  if (!mkdtemp(pattern.data())) return false;
  FWindowManagerFolder = pattern;
  return true;
}

bool XServer::StartWindowManager(XWindowManager which) {
  if (FServer < 0 || FWindowManager > 0 || which == XWindowManager::Absent || which == XWindowManager::Weston) {
    FError = "a window manager starts late only on a server that runs without one, and not weston";
    return false;
  }
  if (which == XWindowManager::I3) {
    if (!MakeWindowManagerFolder("i3")) {
      FError = "no folder for i3's configuration";
      return false;
    }
    // i3's defaults: no bar, no key bindings, nothing started.
    std::ofstream config(FWindowManagerFolder + "/config");
    config << "# i3 config file (v4)\n";
  }
  // Fluxbox reads its settings from there (its defaults, without a wallpaper: setting one puts up
  // a box of its own where no wallpaper program is).
  if (which == XWindowManager::Fluxbox) {
    if (!MakeWindowManagerFolder("fluxbox")) {
      FError = "no folder for Fluxbox's settings";
      return false;
    }
    std::ofstream(FWindowManagerFolder + "/overlay") << "background: none\n";
    std::ofstream init(FWindowManagerFolder + "/config");
    init << "session.screen0.rootCommand:\nsession.styleOverlay: " << FWindowManagerFolder << "/overlay\n";
  }
  // KWin keeps its settings and sockets there too, not in the user's.
  if (which == XWindowManager::KWin && !MakeWindowManagerFolder("kwin")) {
    FError = "no folder for KWin's files";
    return false;
  }
  // xfwm4 ends where it finds no session bus: it gets one of its own there.
  if (which == XWindowManager::Xfwm4 && !(MakeWindowManagerFolder("xfwm4") && StartSessionBus())) {
    if (FError.empty()) FError = "no folder for xfwm4's files";
    return false;
  }
  const std::string bus = "DBUS_SESSION_BUS_ADDRESS=unix:path=" + FWindowManagerFolder + "/bus";
  const std::string runtime = "XDG_RUNTIME_DIR=" + FWindowManagerFolder;
  const std::string settings = "XDG_CONFIG_HOME=" + FWindowManagerFolder;
  const std::string config = FWindowManagerFolder + "/config";
  std::string name;
  std::vector<const char*> argv;
  switch (which) {
    case XWindowManager::I3:
      name = "i3";
      argv = {"env", runtime.c_str(), "i3", "-c", config.c_str()};
      break;
    case XWindowManager::Metacity:
      name = "metacity";
      // Without its compositor, whose shadows fall on the windows below a window: what the
      // screen shows of a window is then what it painted, as under the other managers.
      argv = {"metacity", "--no-composite"};
      break;
    case XWindowManager::IceWM:
      name = "icewm";
      argv = {"icewm"};
      break;
    case XWindowManager::KWin:
      // Without compositing: it would draw every frame through a software renderer.
      name = "kwin_x11";
      argv = {"env", runtime.c_str(), settings.c_str(), "KWIN_COMPOSE=N", "kwin_x11"};
      break;
    case XWindowManager::Xfwm4:
      // Without its compositor, as metacity (shadows on the windows below). It reads its settings
      // from Xfce's settings service, its defaults there, which the session bus starts for it.
      name = "xfwm4";
      argv = {"env", runtime.c_str(), settings.c_str(), bus.c_str(), "NO_AT_BRIDGE=1", "xfwm4", "--compositor=off",
              "--sm-client-disable"};
      break;
    case XWindowManager::Fluxbox:
      name = "fluxbox";
      argv = {"fluxbox", "-rc", config.c_str()};
      break;
    default:
      name = "openbox";
      argv = {"openbox", "--sm-disable"};
      break;
  }
  argv.push_back(nullptr);
  FWindowManager = Spawn(argv.data(), FDisplay, true);
  if (FWindowManager <= 0) {
    FError = name + " could not be started (is it installed?)";
    return false;
  }
  if (WindowManagerReady()) return true;
  FError = name + (Running(FWindowManager) ? " did not come up" : " could not be started (is it installed?)");
  Terminate(FWindowManager);
  return false;
}

bool XServer::StartSessionBus() {
  const std::string socket = FWindowManagerFolder + "/bus";
  const std::string address = "--address=unix:path=" + socket;
  const char* argv[] = {"dbus-daemon", "--session", "--nofork", "--nosyslog", address.c_str(), nullptr};
  FSessionBus = Spawn(argv, FDisplay, true);
  // It listens once its socket is there.
  auto deadline = Clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  while (!std::filesystem::exists(socket) && RemainingMs(deadline) > 0 && Running(FSessionBus))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (std::filesystem::exists(socket)) return true;
  FError = "no session bus for the window manager (is dbus-daemon installed?)";
  Terminate(FSessionBus);
  return false;
}

bool XServer::StartWeston(int width, int height) {
  if (!MakeWindowManagerFolder("weston")) {
    FError = "no runtime folder for weston";
    return false;
  }
  const std::string runtime = "XDG_RUNTIME_DIR=" + FWindowManagerFolder;
  const std::string log = FWindowManagerFolder + "/weston.log";
  const std::string logOption = "--log=" + log;
  const std::string widthOption = "--width=" + std::to_string(width);
  const std::string heightOption = "--height=" + std::to_string(height);
  // Its defaults but for its panel: what a person clicks and what the screen shows there is no X
  // window's, so nothing the tests ask the X server could tell it from the windows under it. Never
  // idle (an idle desktop locks its screen), and no Wayland display of the caller's in the way.
  const std::string config = FWindowManagerFolder + "/weston.ini";
  std::ofstream(config) << "[shell]\npanel-position=none\nlocking=false\n";
  const std::string configOption = "--config=" + config;
  const char* argv[] = {"env", "-u", "WAYLAND_DISPLAY", runtime.c_str(), "weston", "--backend=x11-backend.so",
                        "--xwayland", "--use-pixman", configOption.c_str(), "--idle-time=0", widthOption.c_str(),
                        heightOption.c_str(), logOption.c_str(), nullptr};
  FWindowManager = Spawn(argv, FDisplay, true);
  // Its log names the display its Xwayland listens on, which starts at the first connection.
  const std::string listening = "xserver listening on display ";
  std::string display;
  auto deadline = Clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  while (display.empty() && RemainingMs(deadline) > 0 && Running(FWindowManager)) {
    std::ifstream in(log);
    for (std::string line; display.empty() && std::getline(in, line);) {
      const size_t at = line.find(listening);
      if (at != std::string::npos) display = line.substr(at + listening.size());
    }
    // weston writes its log as it starts: look again shortly.
    if (display.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (display.empty()) {
    FError = Running(FWindowManager)
                 ? "weston did not start its Xwayland"
                 : "weston could not be started (are weston and xwayland installed?)";
    Terminate(FWindowManager);
    return false;
  }
  FScreenDisplay = FDisplay;
  FDisplay = display;
  if (WindowManagerReady()) return true;
  FError = "weston's Xwayland did not come up (is xwayland installed?)";
  Terminate(FWindowManager);
  FDisplay = FScreenDisplay;
  FScreenDisplay.clear();
  return false;
}

bool XServer::WindowManagerReady() {
  ::Display* display = XOpenDisplay(FDisplay.c_str());
  if (!display) return false;
  Window root = DefaultRootWindow(display);
  bool ready = false;
  auto deadline = Clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  // True once `seen` holds for an event, false after waitMs or at the deadline.
  auto waitFor = [&](int waitMs, const std::function<bool(const XEvent&)>& seen) {
    auto until = std::min(deadline, Clock::now() + std::chrono::milliseconds(waitMs));
    for (;;) {
      while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (seen(event)) return true;
      }
      if (RemainingMs(until) == 0) return false;
      pollfd p{ConnectionNumber(display), POLLIN, 0};
      poll(&p, 1, RemainingMs(until));
    }
  };
  // It is ready once it frames a window that asks to be shown. A request that comes while it
  // still starts may be lost: the window asks again until it is framed.
  Window probe = XCreateSimpleWindow(display, root, 0, 0, 16, 16, 0, 0, 0);
  Window frame = 0;
  XSelectInput(display, probe, StructureNotifyMask);
  while (!ready && RemainingMs(deadline) > 0 && Running(FWindowManager)) {
    XMapWindow(display, probe);
    ready = waitFor(500, [&](const XEvent& e) {
      if (e.type == ReparentNotify && e.xreparent.window == probe) frame = e.xreparent.parent;
      return frame != 0;
    });
    if (!ready) XUnmapWindow(display, probe);
  }
  // The probe's frame goes before the first window of the tests comes: weston takes it down late,
  // and a window it frames meanwhile stays hidden under it.
  if (ready) XSelectInput(display, frame, StructureNotifyMask);
  XDestroyWindow(display, probe);
  if (ready)
    waitFor(2000, [&](const XEvent& e) {
      return (e.type == UnmapNotify && e.xunmap.window == frame) || (e.type == DestroyNotify && e.xdestroywindow.window == frame);
    });
  XSync(display, False);
  XCloseDisplay(display);
  return ready;
}

void XServer::Stop() {
  Terminate(FWindowManager);
  Terminate(FSessionBus);
  Terminate(FServer);
  FDisplay.clear();
  FScreenDisplay.clear();
  if (!FWindowManagerFolder.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(FWindowManagerFolder, ignored);
    FWindowManagerFolder.clear();
  }
}
