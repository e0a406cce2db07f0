#include "user/DroppedFiles.h"

#include <cstring>

#include "user/GlobalMemory.h"
#include "user/Messages.h"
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

// The window that takes files dropped on `window`: it or its nearest ancestor that takes them;
// null when none does, or when that window or one above it is disabled.
HWND Receiver(HWND window) {
  HWND receiver = nullptr;
  for (HWND w = window; w; w = (GetWindowLong(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : nullptr) {
    if (!IsWindowEnabled(w)) return nullptr;
    if (!receiver && (GetWindowLong(w, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)) receiver = w;
  }
  return receiver;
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
  std::vector<const String*> kept;
  size_t size = sizeof(DropHeader) + 1;
  for (const String& path : paths)
    if (!path.empty() && path.find('\0') == String::npos) {
      kept.push_back(&path);
      size += path.size() + 1;
    }
  HWND under = WindowFromPoint(screenPoint);
  HWND receiver = Receiver(under);
  if (!receiver || kept.empty()) {
    // Refused as a press on it is: the window in front that disables it (a modal one) comes forward.
    Window* top = under ? TopLevelOf(WindowFromHandle(under)) : nullptr;
    if (top && !top->Enabled()) ActivateEnabledPopup(top);
    return false;
  }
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
  for (const String* path : kept) {
    std::memcpy(at, path->data(), path->size());
    at += path->size() + 1;
  }
  GlobalUnlock(memory);
  if (PostMessage(receiver, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0)) return true;
  GlobalFree(memory);
  return false;
}
