/*
 * Brings the window manager up and takes it down around one desktop window, the root under which
 * top-level windows hang. Starting sizes the screen from the display backend and then makes the
 * desktop to that size. Ending destroys the desktop's children first, then shuts the units down,
 * and lets go of the desktop itself last.
 */
#include "user/UserUnits.h"

#include "gdi/SysMetrics.h"
#include "user/Backend.h"
#include "user/CalendarInfo.h"
#include "user/Caret.h"
#include "user/Clipboard.h"
#include "user/Cursors.h"
#include "user/ImeComposition.h"
#include "user/MessageBox.h"
#include "user/ModalResponder.h"
#include "user/VideoSurface.h"
#include "user/Window.h"
#include "user/WindowClasses.h"
#include "user/WindowTree.h"

namespace {

// Null except between UserStart and UserEnd, which makes a second UserEnd do nothing.
Window* gDesktopWindow = nullptr;

// The desktop window answers nothing: it is the root of the tree and the screen.
LRESULT DesktopProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

}  // namespace

void UserStart() {
  SIZE screen = CurrentDisplayBackend().DisplaySize();
  SetSystemScreenSize(screen.cx, screen.cy);
  WNDCLASS desktopClass;
  desktopClass.lpfnWndProc = DesktopProc;
  desktopClass.lpszClassName = "#32769";
  // The class must be registered before FindWindowClass looks it up below.
  RegisterClass(&desktopClass);
  auto desktop = std::make_unique<Window>();
  desktop->windowClass = FindWindowClass("#32769");
  desktop->proc = DesktopProc;
  desktop->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  desktop->windowRect = desktop->clientRect = {0, 0, screen.cx, screen.cy};
  // Taken before release() empties the unique_ptr; UserEnd needs it to reach the children and
  // release the handle.
  gDesktopWindow = desktop.get();
  AllocateWindowHandle(desktop.release());
  SetDesktopWindowObject(gDesktopWindow);
  CalendarInfoStart();
}

void UserEnd() {
  if (!gDesktopWindow) return;
  // Handles are gathered first because destroying a window changes the sibling chain being walked.
  std::vector<HWND> windows;
  for (Window* t = gDesktopWindow->firstChild; t; t = t->next) windows.push_back(t->handle);
  for (HWND h : windows) DestroyWindow(h);
  VideoSurfaceEnd();
  MessageBoxEnd();
  ImeCompositionEnd();
  CaretEnd();
  ClipboardEnd();
  CursorsEnd();
  SetModalResponder(nullptr);
  SetDesktopWindowObject(nullptr);
  ReleaseWindowHandle(gDesktopWindow);
  gDesktopWindow = nullptr;
  // Comes after the desktop window, which uses this class, has been released.
  UnregisterClass("#32769", nullptr);
}
