#pragma once
// How the desktop names and pictures the program's windows in its task list and window switcher
// (internal to the SDL2 backend).

#include <vector>

#include "backend/X11Desktop.h"
#include "rtl/Types.h"
#include "rtl/WinTypes.h"

// The program's name for the desktop (WM_CLASS): its executable's file name.
String DesktopClassName();

// The window's icon as the desktop shows it: its own small and big icons (WM_GETICON), else the
// program's icon (the resource MAINICON) at the small and the big icon size. Smallest first;
// empty when there is none.
std::vector<X11IconPicture> DesktopIcon(HWND window);
