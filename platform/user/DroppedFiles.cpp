#include "user/DroppedFiles.h"

#include <cstring>

#include "rtl/SysUtils.h"
#include "user/GlobalMemory.h"
#include "user/Messages.h"
#include "user/ProgramEnd.h"
#include "user/Rects.h"
#include "user/Window.h"
#include "user/WindowInternals.h"
#include "user/WindowPos.h"
#include "user/WindowStyles.h"
#include "user/WindowTree.h"

namespace {

// The drop's memory, as the shell lays it out: this header, then the paths, each ended by a zero,
// and one zero more. The paths are UTF-8 (never wide).
struct DropHeader {
  DWORD files;  // the first path's offset from the header's start
  POINT point;  // client coordinates of the receiver
  BOOL nonClient;
  BOOL wide;
};

// The paths of the drop's memory, which `header` locks; empty when the memory is no drop.
std::vector<const char*> PathsOf(const DropHeader* header, size_t size) {
  std::vector<const char*> paths;
  if (!header || size < sizeof(DropHeader) || header->files != sizeof(DropHeader) || header->wide) return paths;
  const char* at = reinterpret_cast<const char*>(header) + header->files;
  const char* end = reinterpret_cast<const char*>(header) + size;
  while (at < end && *at) {
    const void* zero = std::memchr(at, 0, end - at);
    if (!zero) return {};
    paths.push_back(at);
    at = static_cast<const char*>(zero) + 1;
  }
  return paths;
}

// Whether the window and every window it is a child of are enabled.
bool Enabled(HWND window) {
  for (HWND w = window; w; w = (GetWindowLong(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : nullptr)
    if (!IsWindowEnabled(w)) return false;
  return true;
}

// The window that takes files dropped on `window`: it or its nearest ancestor that takes them.
// A top-level window that takes none and stands modally over its owner (a dialog, a progress
// window) passes the drop on to the window it stands over: the person dropped the files on the
// program, busy for the moment. Null when no window takes them.
HWND Receiver(HWND window) {
  for (HWND w = window; w;) {
    if (GetWindowLong(w, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) return w;
    if (GetWindowLong(w, GWL_STYLE) & WS_CHILD) {
      w = GetParent(w);
      continue;
    }
    // The window it stands over on the desktop (not the framework's hidden owner of every form).
    const Window* top = WindowFromHandle(w);
    const HWND over = top ? top->nativeOwner : nullptr;
    w = over && IsWindowVisible(over) && !IsWindowEnabled(over) ? over : nullptr;
  }
  return nullptr;
}

// A drop for a window that a modal window disables: it waits until the window is enabled again,
// as the person would find the files added once the dialog or the run is over.
struct HeldDrop {
  HWND receiver;
  POINT screenPoint;
  std::vector<String> paths;
};
std::vector<HeldDrop> gHeld;

// Posts WM_DROPFILES with the paths to the receiver; false when it cannot be posted.
bool PostDrop(HWND receiver, POINT screenPoint, const std::vector<String>& paths) {
  size_t size = sizeof(DropHeader) + 1;
  for (const String& path : paths) size += path.size() + 1;
  HGLOBAL memory = GlobalAlloc(GHND, size);
  auto* header = static_cast<DropHeader*>(GlobalLock(memory));
  if (!header) return false;
  header->files = sizeof(DropHeader);
  POINT point = screenPoint;
  ScreenToClient(receiver, &point);
  RECT client{};
  GetClientRect(receiver, &client);
  header->point = point;
  header->nonClient = !PtInRect(&client, point);
  char* at = reinterpret_cast<char*>(header + 1);
  for (const String& path : paths) {
    std::memcpy(at, path.data(), path.size());
    at += path.size() + 1;
  }
  GlobalUnlock(memory);
  if (PostMessage(receiver, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0)) return true;
  GlobalFree(memory);
  return false;
}

}  // namespace

void DragAcceptFiles(HWND window, BOOL accept) {
  const LONG style = GetWindowLong(window, GWL_EXSTYLE);
  SetWindowLong(window, GWL_EXSTYLE, accept ? style | WS_EX_ACCEPTFILES : style & ~LONG(WS_EX_ACCEPTFILES));
}

UINT DragQueryFile(HDROP drop, UINT index, char* buffer, UINT size) {
  HGLOBAL memory = reinterpret_cast<HGLOBAL>(drop);
  const auto* header = static_cast<const DropHeader*>(GlobalLock(memory));
  const std::vector<const char*> paths = PathsOf(header, GlobalSize(memory));
  UINT answer = 0;
  if (index == 0xFFFFFFFF) {
    answer = static_cast<UINT>(paths.size());
  } else if (index < paths.size()) {
    const size_t length = std::strlen(paths[index]);
    if (!buffer) {
      answer = static_cast<UINT>(length);
    } else if (size > 0) {
      answer = static_cast<UINT>(length < size ? length : size - 1);
      std::memcpy(buffer, paths[index], answer);
      buffer[answer] = 0;
    }
  }
  if (header) GlobalUnlock(memory);
  return answer;
}

std::vector<String> DragQueryFiles(HDROP drop) {
  HGLOBAL memory = reinterpret_cast<HGLOBAL>(drop);
  const auto* header = static_cast<const DropHeader*>(GlobalLock(memory));
  std::vector<String> files;
  for (const char* path : PathsOf(header, GlobalSize(memory))) files.emplace_back(path);
  if (header) GlobalUnlock(memory);
  return files;
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
  HGLOBAL memory = reinterpret_cast<HGLOBAL>(drop);
  const auto* header = static_cast<const DropHeader*>(GlobalLock(memory));
  if (!header) return FALSE;
  const bool isDrop = GlobalSize(memory) >= sizeof(DropHeader);
  if (isDrop) *point = header->point;
  const BOOL client = isDrop && !header->nonClient;
  GlobalUnlock(memory);
  return client;
}

void DragFinish(HDROP drop) { GlobalFree(reinterpret_cast<HGLOBAL>(drop)); }

bool DropFilesAt(POINT screenPoint, const std::vector<String>& paths) {
  // A path holding a zero would end early and the rest read as another file: the kernel takes no
  // such name, so none is handed on.
  std::vector<String> kept;
  for (const String& path : paths)
    if (!path.empty() && path.find('\0') == String::npos) kept.push_back(path);
  HWND under = WindowFromPoint(screenPoint);
  HWND receiver = Receiver(under);
  if (!receiver || kept.empty()) return false;
  if (!Enabled(receiver)) {
    // The window in front that disables it (a modal one) comes forward, as at a press.
    Window* top = TopLevelOf(WindowFromHandle(under));
    if (top && !top->Enabled()) ActivateEnabledPopup(top);
    NoteToProgramLog(kept.size() == 1 ? String("1 file dropped while a dialog is open waits until it closes.")
                                      : Format("%d files dropped while a dialog is open wait until it closes.",
                                               static_cast<int>(kept.size())),
                     false);
    gHeld.push_back({receiver, screenPoint, std::move(kept)});
    return true;
  }
  return PostDrop(receiver, screenPoint, kept);
}

void PostHeldDrops() {
  for (size_t i = 0; i < gHeld.size();) {
    if (!IsWindow(gHeld[i].receiver)) {
      gHeld.erase(gHeld.begin() + i);
    } else if (Enabled(gHeld[i].receiver)) {
      const HeldDrop drop = std::move(gHeld[i]);
      gHeld.erase(gHeld.begin() + i);
      PostDrop(drop.receiver, drop.screenPoint, drop.paths);
    } else {
      ++i;
    }
  }
}
