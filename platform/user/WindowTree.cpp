/*
 * Keeps the tree of windows: it creates, links, searches, alters and destroys them. Each window
 * but the desktop hangs in its parent's doubly linked child list, whose first entry is the
 * topmost, while ownership is a separate link. Creation allocates a handle, links the window and
 * then sends the creation messages; destruction marks the subtree, hides the window, sends
 * WM_DESTROY downwards and frees from the leaves up. Messages run window procedures that may
 * destroy or reorder windows, so walks that call out collect handles first, and longer sequences
 * hold a WindowGuard and test the destroyed flag after each risky step.
 */
#include "user/WindowTree.h"

#include <strings.h>

#include "gdi/SysMetrics.h"
#include "user/DroppedFiles.h"
#include "user/ExtraBytes.h"
#include "user/Focus.h"
#include "user/MessageQueue.h"
#include "user/Painting.h"
#include "user/PopupMenus.h"
#include "user/Timers.h"
#include "user/WindowInternals.h"
#include "user/WindowPos.h"

namespace {

// Default places for top-level windows that ask for CW_USEDEFAULT, stepped like a cascade.
POINT NextCascadePoint() {
  // The offsets cycle through ten places: the first call gives (26, 26), the tenth (260, 260) and
  // the eleventh (26, 26) again.
  static int step = 0;
  int offset = 26 * (step++ % 10);
  return {offset + 26, offset + 26};
}

// Collects handles first: callbacks may destroy windows or reorder siblings.
void CollectChildren(const Window* parent, std::vector<HWND>& out, bool deep) {
  // Siblings come from top to bottom, and with deep set each child stands before its own
  // descendants.
  for (Window* c = parent->firstChild; c; c = c->next) {
    out.push_back(c->handle);
    if (deep) CollectChildren(c, out, true);
  }
}

// A parent hears WM_DESTROY before its children, while they still exist.
void SendDestroyMessages(Window* window) {
  SendInternalMessage(window, WM_DESTROY, 0, 0);
  std::vector<HWND> children;
  CollectChildren(window, children, false);
  for (HWND h : children) {
    // Each handle is looked up again, because a handler that ran before may have destroyed this
    // child.
    if (Window* c = WindowFromHandle(h)) SendDestroyMessages(c);
  }
}

// Children go first, so WM_NCDESTROY reaches the deepest windows before their parents. The loop
// ends because each call unlinks its window, which moves firstChild on to the next one.
void FreeWindow(Window* window) {
  while (Window* child = window->firstChild) FreeWindow(child);
  SendInternalMessage(window, WM_NCDESTROY, 0, 0);
  KillWindowTimers(window->handle);
  if (window->systemMenu) DestroyMenu(window->systemMenu);
  InputWindowDestroyed(window);
  PaintWindowDestroyed(window);
  if (window->IsTopLevel()) NativeWindowDestroyed(window);
  // Owner links are plain pointers, so those to this window are cleared before it goes.
  for (Window* w = Desktop()->firstChild; w; w = w->next) {
    if (w->owner == window) w->owner = nullptr;
  }
  UnlinkWindow(window);
  if (window->windowClass) window->windowClass->windows--;
  // This comes last, since the steps above still need the window and its handle.
  ReleaseWindowHandle(window);
}

// A name may be an atom: a pointer value up to 0xFFFF is a number and must not be read as text.
// Atom 0xC001 becomes "#49153", the same key as that string spelled out.
std::string PropertyKey(const char* name) {
  uintptr_t value = reinterpret_cast<uintptr_t>(name);
  if (value <= 0xFFFF) return "#" + std::to_string(value);
  return name;
}

// Names match without regard to case. The pointer goes into the property list, so it is good only
// until an entry is added or removed.
WindowProperty* FindProperty(Window* w, const char* name) {
  std::string key = PropertyKey(name);
  for (auto& p : w->properties) {
    if (strcasecmp(p.name.c_str(), key.c_str()) == 0) return &p;
  }
  return nullptr;
}

void SetStyle(Window* w, int index, DWORD value) {
  STYLESTRUCT change{index == GWL_STYLE ? w->style : w->exStyle, value};
  // The handler gets a pointer to change and may alter styleNew; what it leaves there is what is
  // stored below.
  SendInternalMessage(w, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
  if (w->destroyed) return;
  if (index == GWL_STYLE) {
    bool wasVisible = w->Visible();
    w->style = change.styleNew;
    // A change of WS_VISIBLE made here does not pass through SetWindowPos, so the parent's layout
    // and, for a top-level window, its surface and native window are brought into step by hand.
    if (wasVisible != w->Visible()) ChildLayoutChanged(w->parent);
    if (wasVisible != w->Visible() && w->IsTopLevel()) {
      UpdateWindowSurface(w);
      if (w->Visible()) NativeWindowShown(w, false); else NativeWindowHidden(w);
    }
  } else {
    // The topmost flag follows SetWindowPos only, as on the platform.
    DWORD topmost = w->exStyle & WS_EX_TOPMOST;
    w->exStyle = (change.styleNew & ~WS_EX_TOPMOST) | topmost;
  }
  SendInternalMessage(w, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
}

}  // namespace

// Only joins the pointers and sends no messages. The window must not be in a list already, and
// insertAfter must be null for the top or a child of this parent. With children A and C, inserting
// B after A gives A, B, C.
void LinkWindow(Window* window, Window* parent, Window* insertAfter) {
  window->parent = parent;
  ChildLayoutChanged(parent);
  if (insertAfter == nullptr) {  // top
    window->prev = nullptr;
    window->next = parent->firstChild;
    // In an empty list the window becomes the last child as well as the first.
    if (parent->firstChild) parent->firstChild->prev = window; else parent->lastChild = window;
    parent->firstChild = window;
    return;
  }
  window->prev = insertAfter;
  window->next = insertAfter->next;
  if (insertAfter->next) insertAfter->next->prev = window; else parent->lastChild = window;
  insertAfter->next = window;
}

// The parent pointer stays as it was; only the sibling links and the parent's ends of the list are
// mended. The desktop has no parent and is left alone.
void UnlinkWindow(Window* window) {
  Window* parent = window->parent;
  if (!parent) return;
  ChildLayoutChanged(parent);
  if (window->prev) window->prev->next = window->next; else parent->firstChild = window->next;
  if (window->next) window->next->prev = window->prev; else parent->lastChild = window->prev;
  window->prev = window->next = nullptr;
}

bool WindowOfCurrentThread(const Window* window) {
  return window && window->queue == &CurrentQueue();
}

// For a child parentHandle names the parent, otherwise the owner. Any failure, a refusal by the
// window procedure or a destruction on the way answers null.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parentHandle, HMENU menu, HINSTANCE instance, void* param) {
  WindowClass* windowClass = FindWindowClass(className);
  if (!windowClass) return nullptr;
  Window* parent = Desktop();
  Window* owner = nullptr;
  // WS_POPUP wins over WS_CHILD: a window with both is treated as top-level.
  bool child = (style & (WS_CHILD | WS_POPUP)) == WS_CHILD;
  if (child) {
    parent = WindowFromHandle(parentHandle);
    if (!parent) return nullptr;
  } else if (parentHandle && parentHandle != HWND_MESSAGE) {
    Window* ownerCandidate = WindowFromHandle(parentHandle);
    if (!ownerCandidate) return nullptr;
    // A child named as owner stands for the top-level window it sits in.
    owner = TopLevelOf(ownerCandidate);
  }

  auto window = std::make_unique<Window>();
  Window* w = window.get();
  w->windowClass = windowClass;
  w->proc = windowClass->proc;
  w->instance = instance;
  w->extraBytes.assign(windowClass->windowExtraBytes, 0);
  w->queue = &CurrentQueue();
  w->threadId = w->queue->threadId;
  w->owner = owner;
  if (child) {
    w->id = reinterpret_cast<LONG_PTR>(menu);
  } else {
    style |= WS_CLIPSIBLINGS;
    // Neither child nor popup means an overlapped window, which gets a caption whether asked for
    // or not.
    if (!(style & WS_POPUP)) style |= WS_CAPTION;
  }
  if ((exStyle & WS_EX_DLGMODALFRAME) || (style & (WS_DLGFRAME | WS_THICKFRAME))) exStyle |= WS_EX_WINDOWEDGE;
  // The window starts hidden even if WS_VISIBLE was asked for, so it is not shown half built. The
  // local style keeps the bit for CREATESTRUCT and for the ShowWindow at the end.
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;

  if (!child) {
    // The cascade moves on for each top-level window, also for one that brings its own position.
    POINT place = NextCascadePoint();
    // CW_USEDEFAULT in x makes y meaningless, and in width makes height meaningless, so each pair
    // is replaced as a whole. On a 1920x1080 screen the default size is 1440x810.
    if (x == CW_USEDEFAULT) { x = place.X; y = place.Y; }
    if (width == CW_USEDEFAULT) {
      width = GetSystemMetrics(SM_CXSCREEN) * 3 / 4;
      height = GetSystemMetrics(SM_CYSCREEN) * 3 / 4;
    }
  } else {
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
  }
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  w->windowRect = Bounds(x, y, width, height);
  w->clientRect = w->windowRect;
  w->normalRect = w->windowRect;

  // The unique_ptr lets go here; from now on the window is ended through DestroyWindow and not by
  // leaving this function.
  if (!AllocateWindowHandle(window.release())) return nullptr;
  windowClass->windows++;
  HWND handle = w->handle;
  // The messages below may destroy the window; the guard keeps w readable so that its destroyed
  // flag can be tested.
  WindowGuard guard(w);

  // New children go below their siblings (creation order is tab order); top-level windows on top
  // of their band.
  if (child) {
    LinkWindow(w, parent, parent->lastChild);
  } else {
    Window* after = nullptr;
    // An ordinary window goes right behind the last topmost one: with topmost A and B above C, the
    // order becomes A, B, new, C. With no topmost window after stays null, which means the top.
    if (!w->Topmost()) {
      for (Window* s = parent->firstChild; s && s->Topmost(); s = s->next) after = s;
    }
    LinkWindow(w, parent, after);
  }

  CREATESTRUCT create;
  create.lpCreateParams = param;
  create.hInstance = instance;
  create.hMenu = menu;
  create.hwndParent = child ? parent->handle : (owner ? owner->handle : nullptr);
  create.cx = width;
  create.cy = height;
  create.x = x;
  create.y = y;
  create.style = static_cast<LONG>(style);
  create.lpszName = windowName;
  create.lpszClass = className;
  create.dwExStyle = exStyle;

  if (!child && ((style & WS_THICKFRAME) || !(style & WS_POPUP))) {
    MINMAXINFO info;
    QueryMinMaxInfo(w, &info);
    if (w->destroyed) return nullptr;
  }
  // Zero from WM_NCCREATE, or -1 from WM_CREATE below, cancels the creation. If the handler has
  // already destroyed the window, DestroyWindow finds nothing and does no harm.
  if (!SendInternalMessage(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
    DestroyWindow(handle);
    return nullptr;
  }
  // Until now clientRect equalled the whole window; it is worked out before WM_CREATE so that the
  // handler sees the real client area.
  RecalcClientRect(w);
  if (w->destroyed) return nullptr;
  if (SendInternalMessage(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  if (w->destroyed) return nullptr;
  RECT client = w->clientRect;
  // Size and position are sent even for a window that stays hidden. Both describe the client area,
  // so a client of 300x200 gives 300 in the low word and 200 in the high word.
  SendInternalMessage(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.Width()), static_cast<WORD>(client.Height())));
  SendInternalMessage(w, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(client.Left), static_cast<WORD>(client.Top)));
  w->sizeMessagesSent = true;
  if (w->destroyed) return nullptr;
  if (child && !(exStyle & WS_EX_NOPARENTNOTIFY)) {
    SendInternalMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(WM_CREATE), static_cast<WORD>(w->id)),
                  reinterpret_cast<LPARAM>(handle));
  }
  if (w->destroyed) return nullptr;
  if (style & WS_VISIBLE) ShowWindow(handle, child ? SW_SHOW : SW_SHOWNORMAL);
  return w->destroyed ? nullptr : handle;
}

BOOL DestroyWindow(HWND handle) {
  Window* w = WindowFromHandle(handle);
  // The destroying flag makes a second call from within a handler answer FALSE instead of starting
  // over.
  if (!w || w == Desktop() || w->destroying) return FALSE;
  WindowGuard guard(w);
  w->destroying = true;
  std::vector<HWND> subtree;
  CollectChildren(w, subtree, true);
  // The whole subtree is marked before the first message, so handlers cannot start destroying a
  // descendant separately. No message has run since the handles were collected, so each lookup
  // succeeds.
  for (HWND h : subtree) WindowFromHandle(h)->destroying = true;

  if (w->IsChild() && !(w->exStyle & WS_EX_NOPARENTNOTIFY)) {
    SendInternalMessage(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(WM_DESTROY), static_cast<WORD>(w->id)),
                  reinterpret_cast<LPARAM>(handle));
  }
  if (w->IsTopLevel()) {
    // Owned windows go before their owner, and each call does the same for what it owns in turn.
    // They are collected first because DestroyWindow changes the list being walked.
    std::vector<HWND> owned;
    for (Window* t = Desktop()->firstChild; t; t = t->next) {
      if (t->owner == w) owned.push_back(t->handle);
    }
    for (HWND h : owned) DestroyWindow(h);
  }
  if (w->destroyed) return TRUE;
  // Hidden while the window is still whole, before WM_DESTROY is sent.
  if (w->Visible()) {
    SetWindowPosInternal(w, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
  }
  FocusWindowDestroyed(w);
  if (w->destroyed) return TRUE;
  // For a parent P with a child C the order is WM_DESTROY to P, then C, and after that
  // WM_NCDESTROY to C, then P.
  SendDestroyMessages(w);
  if (!w->destroyed) FreeWindow(w);
  return TRUE;
}

// The desktop does not count as a window here, so callers such as SetWindowText refuse it.
BOOL IsWindow(HWND window) {
  Window* w = WindowFromHandle(window);
  return w && w != Desktop();
}

HWND GetDesktopWindow() { return Desktop() ? Desktop()->handle : nullptr; }

HWND GetParent(HWND window) {
  Window* w = WindowFromHandle(window);
  if (!w) return nullptr;
  if (w->IsChild()) return w->parent->handle;
  // Only a popup reports its owner; an owned window without WS_POPUP answers null.
  if ((w->style & WS_POPUP) && w->owner) return w->owner->handle;
  return nullptr;
}

HWND SetParent(HWND window, HWND newParentHandle) {
  Window* w = WindowFromHandle(window);
  if (!w || w == Desktop()) return nullptr;
  Window* newParent = newParentHandle ? WindowFromHandle(newParentHandle) : Desktop();
  if (!newParent) return nullptr;
  // Climbing from the new parent to the root finds w if it lies on that path; linking it there
  // would close the tree into a loop.
  for (Window* p = newParent; p; p = p->parent) {
    if (p == w) return nullptr;  // a window cannot become its own descendant
  }
  Window* oldParent = w->parent;
  HWND oldHandle = oldParent->handle;
  if (oldParent == newParent) return oldHandle;
  WindowGuard guard(w);
  bool wasVisible = w->Visible();
  // Hidden under the old parent and shown again under the new one, so that both places see the
  // change.
  if (wasVisible) {
    SetWindowPosInternal(w, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
  }
  if (w->destroyed) return nullptr;
  bool wasTopLevel = w->IsTopLevel();
  UnlinkWindow(w);
  // The window arrives on top of its new siblings.
  LinkWindow(w, newParent, nullptr);
  // A window that has become a child no longer has a native window of its own, so that is given
  // up.
  if (wasTopLevel && !w->IsTopLevel()) {
    NativeWindowDestroyed(w);
    UpdateWindowSurface(w);
  }
  if (wasVisible) {
    SetWindowPosInternal(w, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
  }
  return oldHandle == GetDesktopWindow() ? GetDesktopWindow() : oldHandle;
}

HWND GetAncestor(HWND window, UINT flags) {
  Window* w = WindowFromHandle(window);
  if (!w || w == Desktop()) return nullptr;
  switch (flags) {
    // For a top-level window this is the desktop.
    case GA_PARENT: return w->parent->handle;
    case GA_ROOT: return TopLevelOf(w)->handle;
    // Follows owners upwards: a dialog owned by a dialog owned by a main window answers the main
    // window.
    case GA_ROOTOWNER: {
      Window* root = TopLevelOf(w);
      while (root->owner) root = root->owner;
      return root->handle;
    }
    default: return nullptr;
  }
}

HWND GetWindow(HWND window, UINT command) {
  Window* w = WindowFromHandle(window);
  if (!w) return nullptr;
  Window* result = nullptr;
  switch (command) {
    // The desktop has no siblings and answers itself.
    case GW_HWNDFIRST: result = w->parent ? w->parent->firstChild : w; break;
    case GW_HWNDLAST: result = w->parent ? w->parent->lastChild : w; break;
    case GW_HWNDNEXT: result = w->next; break;
    case GW_HWNDPREV: result = w->prev; break;
    case GW_OWNER: result = w->owner; break;
    case GW_CHILD: result = w->firstChild; break;
    case GW_ENABLEDPOPUP:
      // The search runs from the top, so the highest visible and enabled owned window wins; null
      // if there is none.
      for (Window* t = Desktop()->firstChild; t; t = t->next) {
        if (t->owner == w && t->Visible() && t->Enabled()) { result = t; break; }
      }
      break;
    default: break;
  }
  return result ? result->handle : nullptr;
}

HWND GetTopWindow(HWND window) {
  Window* w = window ? WindowFromHandle(window) : Desktop();
  return w && w->firstChild ? w->firstChild->handle : nullptr;
}

BOOL IsChild(HWND parentHandle, HWND window) {
  Window* parent = WindowFromHandle(parentHandle);
  Window* w = WindowFromHandle(window);
  if (!parent || !w) return FALSE;
  // The climb ends at the top-level window, so ownership does not count, and a window is not its
  // own child.
  for (; w && w->IsChild(); w = w->parent) {
    if (w->parent == parent) return TRUE;
  }
  return FALSE;
}

BOOL EnumChildWindows(HWND parentHandle, WNDENUMPROC callback, LPARAM lParam) {
  Window* parent = parentHandle ? WindowFromHandle(parentHandle) : Desktop();
  if (!parent || !callback) return FALSE;
  std::vector<HWND> all;
  CollectChildren(parent, all, true);
  for (HWND h : all) {
    // A callback may have destroyed windows further down the list, so each handle is tested before
    // use. Windows created meanwhile are not visited, and a callback answering FALSE stops the
    // walk.
    if (IsWindow(h) && !callback(h, lParam)) return FALSE;
  }
  return TRUE;
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam) {
  if (!callback) return FALSE;
  std::vector<HWND> all;
  CollectChildren(Desktop(), all, false);
  for (HWND h : all) {
    if (IsWindow(h) && !callback(h, lParam)) return FALSE;
  }
  return TRUE;
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC callback, LPARAM lParam) {
  if (!callback) return FALSE;
  std::vector<HWND> all;
  // Looks at top-level windows only; children of the thread's windows are not listed.
  for (Window* w = Desktop()->firstChild; w; w = w->next) {
    if (w->threadId == threadId) all.push_back(w->handle);
  }
  for (HWND h : all) {
    if (IsWindow(h) && !callback(h, lParam)) return FALSE;
  }
  return TRUE;
}

HWND FindWindowEx(HWND parentHandle, HWND childAfter, const char* className, const char* windowName) {
  Window* parent = parentHandle ? WindowFromHandle(parentHandle) : Desktop();
  if (!parent) return nullptr;
  WindowClass* wanted = className ? FindWindowClass(className) : nullptr;
  // A class name that is not registered can match no window, whereas a null name matches any
  // class.
  if (className && !wanted) return nullptr;
  Window* start = parent->firstChild;
  if (childAfter) {
    Window* after = WindowFromHandle(childAfter);
    if (!after || after->parent != parent) return nullptr;
    // The search starts behind childAfter, so passing the last result back finds the next match.
    start = after->next;
  }
  for (Window* w = start; w; w = w->next) {
    if (wanted && w->windowClass != wanted) continue;
    if (windowName && w->text != windowName) continue;
    return w->handle;
  }
  return nullptr;
}

HWND FindWindow(const char* className, const char* windowName) {
  return FindWindowEx(nullptr, nullptr, className, windowName);
}

LONG_PTR GetWindowLongPtr(HWND window, int index) {
  Window* w = WindowFromHandle(window);
  if (!w) return 0;
  switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(w->IsChild() ? w->parent->handle : (w->owner ? w->owner->handle : nullptr));
    // Styles pass through a signed LONG: WS_POPUP (0x80000000) comes back negative, so cast to
    // DWORD before comparing.
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWL_USERDATA: return w->userData;
    case GWL_ID: return w->id;
    default:
      LONG_PTR value;
      // Any other index is taken as an offset into the extra bytes; a failed read answers 0, which
      // looks the same as a stored 0.
      return ReadExtraBytes(w->extraBytes, index, value) ? value : 0;
  }
}

LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) {
  Window* w = WindowFromHandle(window);
  if (!w) return 0;
  // Read before the switch overwrites it, since the old value is the answer.
  LONG_PTR old = GetWindowLongPtr(window, index);
  switch (index) {
    case GWL_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWL_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWL_HWNDPARENT:
      // This changes the owner, not the place in the tree, which is SetParent's work. For a child
      // nothing is changed.
      if (w->IsTopLevel()) {
        Window* owner = WindowFromHandle(reinterpret_cast<HWND>(value));
        w->owner = owner ? TopLevelOf(owner) : nullptr;
      }
      break;
    case GWL_STYLE:
    case GWL_EXSTYLE: SetStyle(w, index, static_cast<DWORD>(value)); break;
    case GWL_USERDATA: w->userData = value; break;
    case GWL_ID: w->id = value; break;
    default:
      if (!WriteExtraBytes(w->extraBytes, index, value)) return 0;
      break;
  }
  return old;
}

LONG GetWindowLong(HWND window, int index) {
  Window* w = WindowFromHandle(window);
  // Extra bytes are read here as a LONG rather than a LONG_PTR, so two LONGs stored side by side
  // at 0 and 4 stay separate.
  if (w && index >= 0) {
    LONG value;
    return ReadExtraBytes(w->extraBytes, index, value) ? value : 0;
  }
  return static_cast<LONG>(GetWindowLongPtr(window, index));
}

LONG SetWindowLong(HWND window, int index, LONG value) {
  Window* w = WindowFromHandle(window);
  if (w && index >= 0) {
    LONG old;
    // The read also checks the offset, so nothing is written when it fails.
    if (!ReadExtraBytes(w->extraBytes, index, old)) return 0;
    WriteExtraBytes(w->extraBytes, index, value);
    return old;
  }
  // Styles are 32-bit values: keep them unsigned rather than sign-extended.
  LONG_PTR wide = (index == GWL_STYLE || index == GWL_EXSTYLE) ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                                                               : static_cast<LONG_PTR>(value);
  return static_cast<LONG>(SetWindowLongPtr(window, index, wide));
}

BOOL GetWindowInfo(HWND window, WINDOWINFO* info) {
  Window* w = WindowFromHandle(window);
  if (!w || !info) return FALSE;
  GetWindowRect(window, &info->rcWindow);
  POINT origin = ClientOrigin(w);
  // Screen coordinates, like rcWindow: the client size is placed at the client area's origin on
  // the screen.
  info->rcClient = Bounds(origin.X, origin.Y, w->clientRect.Width(), w->clientRect.Height());
  info->dwStyle = w->style;
  info->dwExStyle = w->exStyle;
  info->dwWindowStatus = GetActiveWindow() == window ? WS_ACTIVECAPTION : 0;
  RECT insets = FrameInsets(w->style, w->exStyle, w->IsChild());
  info->cxWindowBorders = static_cast<UINT>(insets.Left);
  info->cyWindowBorders = static_cast<UINT>(insets.Bottom);
  info->atomWindowType = w->windowClass ? w->windowClass->atom : 0;
  info->wCreatorVersion = 0x0501;
  return TRUE;
}

BOOL IsWindowVisible(HWND window) {
  Window* w = WindowFromHandle(window);
  return w && IsReallyVisible(w);
}

BOOL IsWindowEnabled(HWND window) {
  Window* w = WindowFromHandle(window);
  return w && w->Enabled();
}

// Answers whether the window was disabled before. Asking for the state it already has sends no
// messages.
BOOL EnableWindow(HWND window, BOOL enable) {
  Window* w = WindowFromHandle(window);
  if (!w) return FALSE;
  BOOL wasDisabled = !w->Enabled();
  if (enable && wasDisabled) {
    // Cleared before WM_ENABLE, so the handler already finds the window enabled.
    w->style &= ~WS_DISABLED;
    SendInternalMessage(w, WM_ENABLE, TRUE, 0);
    PostHeldDrops();
  } else if (!enable && !wasDisabled) {
    WindowGuard guard(w);
    // Sent while the window is still enabled, so that it can end a mode such as a capture first.
    SendInternalMessage(w, WM_CANCELMODE, 0, 0);
    if (w->destroyed) return FALSE;
    w->style |= WS_DISABLED;
    InputWindowDisabled(w);
    HWND focus = GetFocus();
    // The focus may sit in a descendant, which must not keep the keyboard inside a disabled
    // window.
    if (focus == window || IsChild(window, focus)) SetFocus(nullptr);
    SendInternalMessage(w, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled;
}

BOOL IsIconic(HWND window) {
  Window* w = WindowFromHandle(window);
  return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND window) {
  Window* w = WindowFromHandle(window);
  return w && (w->style & WS_MAXIMIZE);
}

BOOL IsWindowUnicode(HWND) { return FALSE; }

BOOL SetWindowText(HWND window, const char* text) {
  if (!IsWindow(window)) return FALSE;
  // The text goes through a message, so the window procedure decides how it is kept.
  return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

int GetWindowText(HWND window, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Terminated at once, so the caller has an empty string even when the window is unknown.
  buffer[0] = 0;
  if (!IsWindow(window)) return 0;
  return static_cast<int>(SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) {
  if (!IsWindow(window)) return 0;
  return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}

// An existing name has its value replaced, so a name occurs once in the list. The data is only
// stored and remains the caller's to free.
BOOL SetProp(HWND window, const char* name, HANDLE data) {
  Window* w = WindowFromHandle(window);
  if (!w || !name) return FALSE;
  if (WindowProperty* p = FindProperty(w, name)) {
    p->value = data;
  } else {
    w->properties.push_back({PropertyKey(name), data});
  }
  return TRUE;
}

HANDLE GetProp(HWND window, const char* name) {
  Window* w = WindowFromHandle(window);
  if (!w || !name) return nullptr;
  WindowProperty* p = FindProperty(w, name);
  // Null means either no such property or one stored as null.
  return p ? p->value : nullptr;
}

HANDLE RemoveProp(HWND window, const char* name) {
  Window* w = WindowFromHandle(window);
  if (!w || !name) return nullptr;
  WindowProperty* p = FindProperty(w, name);
  if (!p) return nullptr;
  // Taken out before the erase, which invalidates p. The subtraction below turns p into an index:
  // the third entry gives 2.
  HANDLE value = p->value;
  w->properties.erase(w->properties.begin() + (p - w->properties.data()));
  return value;
}
