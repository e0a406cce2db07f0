#include "XServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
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
  const bool started = windowManager == XWindowManager::Absent  ? true
                       : windowManager == XWindowManager::Weston ? StartWeston(width, height)
                       : windowManager == XWindowManager::Sway   ? StartSway(width, height)
                                                                 : StartWindowManager(windowManager);
  if (!started) {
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
  if (FServer < 0 || FWindowManager > 0 || which == XWindowManager::Absent || which == XWindowManager::Weston ||
      which == XWindowManager::Sway) {
    FError = "a window manager starts late only on a server that runs without one, and not weston nor sway";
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
  // Fluxbox reads its settings from there: its defaults, without a wallpaper. Setting one (even
  // restoring the last one, which it does under "none") puts up a box of its own where no
  // wallpaper program is, and that box takes the keys whenever it comes, late on a loaded machine.
  // The settings are of its current version: older ones it updates first, and adds key bindings
  // to the user's own keys file each time.
  if (which == XWindowManager::Fluxbox) {
    if (!MakeWindowManagerFolder("fluxbox")) {
      FError = "no folder for Fluxbox's settings";
      return false;
    }
    std::ofstream(FWindowManagerFolder + "/overlay") << "background: unset\n";
    std::ofstream init(FWindowManagerFolder + "/config");
    init << "session.configVersion: 13\nsession.screen0.rootCommand:\nsession.styleOverlay: " << FWindowManagerFolder
         << "/overlay\n";
  }
  // xfwm4, mutter and its kin end where they find no session bus: each gets one of its own there.
  // KWin keeps its settings and sockets there too, not in the user's, and its keys (Alt+Tab) work
  // only through the key service the bus starts for it.
  const char* busUser = which == XWindowManager::KWin     ? "kwin"
                        : which == XWindowManager::Xfwm4    ? "xfwm4"
                        : which == XWindowManager::Mutter ? "mutter"
                        : which == XWindowManager::Muffin ? "muffin"
                        : which == XWindowManager::Marco  ? "marco"
                                                          : nullptr;
  if (busUser && !(MakeWindowManagerFolder(busUser) && StartSessionBus())) {
    if (FError.empty()) FError = "no folder for the window manager's files";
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
      argv = {"env", runtime.c_str(), settings.c_str(), bus.c_str(), "KWIN_COMPOSE=N", "kwin_x11"};
      break;
    case XWindowManager::Xfwm4:
      // Without its compositor, as metacity (shadows on the windows below). It reads its settings
      // from Xfce's settings service, its defaults there, which the session bus starts for it.
      name = "xfwm4";
      argv = {"env", runtime.c_str(), settings.c_str(), bus.c_str(), "NO_AT_BRIDGE=1", "xfwm4", "--compositor=off",
              "--sm-client-disable"};
      break;
    case XWindowManager::Mutter:
      // GNOME's, on X11: it always composites (in software here), and reads its settings through
      // the session bus.
      name = "mutter";
      argv = {"env", runtime.c_str(), settings.c_str(), bus.c_str(), "NO_AT_BRIDGE=1", "mutter", "--x11", "--replace",
              "--sm-disable"};
      break;
    case XWindowManager::Muffin:
      // Cinnamon's, mutter's kin: it composites too.
      name = "muffin";
      argv = {"env", runtime.c_str(), settings.c_str(), bus.c_str(), "NO_AT_BRIDGE=1", "muffin", "--replace",
              "--sm-disable"};
      break;
    case XWindowManager::Marco:
      // MATE's, metacity's kin, without its compositor as metacity.
      name = "marco";
      argv = {"env", runtime.c_str(), settings.c_str(), bus.c_str(), "NO_AT_BRIDGE=1", "marco", "--replace",
              "--no-composite", "--sm-disable"};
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
  return UseXwayland(display, "weston");
}

bool XServer::UseXwayland(const std::string& display, const char* name) {
  FScreenDisplay = FDisplay;
  FDisplay = display;
  if (WindowManagerReady()) return true;
  FError = std::string(name) + "'s Xwayland did not come up (is xwayland installed?)";
  Terminate(FWindowManager);
  FDisplay = FScreenDisplay;
  FScreenDisplay.clear();
  return false;
}

namespace {

// Lets the user of this process reach an X server that only `uid`'s clients may reach (an
// Xwayland without a cookie admits its own user's): a client of that user adds this one's
// (xhost's si:localuser).
bool AdmitThisUser(const std::string& display, uid_t uid, gid_t gid) {
  const passwd* self = getpwuid(getuid());
  if (!self) return false;
  const std::string name = self->pw_name;
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    if (setgid(gid) != 0 || setuid(uid) != 0) _exit(1);
    ::Display* server = XOpenDisplay(display.c_str());
    if (!server) _exit(1);
    XServerInterpretedAddress user{};
    user.type = const_cast<char*>("localuser");
    user.typelength = 9;
    user.value = const_cast<char*>(name.c_str());
    user.valuelength = static_cast<int>(name.size());
    XHostAddress host{};
    host.family = FamilyServerInterpreted;
    host.address = reinterpret_cast<char*>(&user);
    host.length = sizeof user;
    XAddHost(server, &host);
    XSync(server, False);
    XCloseDisplay(server);
    _exit(0);
  }
  const int status = WaitForExit(child, kStartTimeoutMs);
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::string XServer::SwaySocket() const {
  if (FWindowManagerFolder.empty() || FWindowManagerFolder.find("tavren-sway-") == std::string::npos) return "";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(FWindowManagerFolder, error))
    if (entry.path().filename().string().rfind("sway-ipc.", 0) == 0) return entry.path().string();
  return "";
}

bool XServer::StartSway(int width, int height) {
  if (!MakeWindowManagerFolder("sway")) {
    FError = "no runtime folder for sway";
    return false;
  }
  // sway refuses to run as root: it runs as nobody then, in a folder of that user's.
  uid_t uid = getuid();
  gid_t gid = getgid();
  if (uid == 0) {
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) {
      FError = "no unprivileged user (nobody) to run sway as";
      return false;
    }
    uid = nobody->pw_uid;
    gid = nobody->pw_gid;
    if (chown(FWindowManagerFolder.c_str(), uid, gid) != 0) {
      FError = "sway's runtime folder cannot be given to nobody";
      return false;
    }
  }
  // Its defaults, on one output as large as Xvfb's screen, with the floating windows moved
  // dragged with Super held, as its shipped configuration has it; it writes its Xwayland's
  // display (which starts at the first connection) where this process reads it.
  const std::string config = FWindowManagerFolder + "/config";
  const std::string displayFile = FWindowManagerFolder + "/display";
  std::ofstream(config) << "xwayland enable\noutput X11-1 mode " << width << "x" << height
                        << " position 0 0\nfloating_modifier Mod4 normal\nexec echo $DISPLAY > " << displayFile
                        << "\n";
  const std::string runtime = "XDG_RUNTIME_DIR=" + FWindowManagerFolder;
  const std::string home = "HOME=" + FWindowManagerFolder;
  const std::string user = "--reuid=" + std::to_string(uid);
  const std::string group = "--regid=" + std::to_string(gid);
  std::vector<const char*> argv;
  if (uid != getuid()) argv = {"setpriv", user.c_str(), group.c_str(), "--clear-groups"};
  // Drawn in software, in a window on Xvfb, which takes a person's input there.
  for (const char* arg : {"env", "-u", "WAYLAND_DISPLAY", runtime.c_str(), home.c_str(), "WLR_BACKENDS=x11",
                          "WLR_RENDERER=pixman", "WLR_X11_OUTPUTS=1", "sway", "-c", config.c_str()})
    argv.push_back(arg);
  argv.push_back(nullptr);
  FWindowManager = Spawn(argv.data(), FDisplay, true);
  std::string display;
  auto deadline = Clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  while (display.empty() && RemainingMs(deadline) > 0 && Running(FWindowManager)) {
    std::ifstream in(displayFile);
    std::getline(in, display);
    if (display.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (display.empty()) {
    FError = Running(FWindowManager) ? "sway did not start its Xwayland"
                                     : "sway could not be started (are sway, setpriv and xwayland installed?)";
    Terminate(FWindowManager);
    return false;
  }
  if (uid != getuid() && !AdmitThisUser(display, uid, gid)) {
    FError = "sway's Xwayland does not let this user in";
    Terminate(FWindowManager);
    return false;
  }
  return UseXwayland(display, "sway");
}

namespace {

// A window manager names itself on the root (_NET_SUPPORTING_WM_CHECK).
bool WindowManagerNamed(::Display* display) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  const bool named = XGetWindowProperty(display, DefaultRootWindow(display),
                                        XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                                        XA_WINDOW, &type, &format, &count, &left, &data) == Success &&
                     count == 1;
  if (data) XFree(data);
  return named;
}

}  // namespace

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
      // sway's window manager frames nothing: the probe is mapped by it once it runs.
      if (e.type == MapNotify && e.xmap.window == probe && !frame && WindowManagerNamed(display)) frame = probe;
      return frame != 0;
    });
    if (!ready) XUnmapWindow(display, probe);
  }
  // The probe's frame goes before the first window of the tests comes: weston takes it down late,
  // and a window it frames meanwhile stays hidden under it.
  if (ready && frame != probe) XSelectInput(display, frame, StructureNotifyMask);
  XDestroyWindow(display, probe);
  if (ready && frame != probe)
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
