/*
 * Gives the desktop the name and pictures it shows for a window. DesktopIcon asks the window
 * itself by message, falls back to the program's resource only when both answers are null, and
 * turns each handle into ARGB pixels through Picture.
 */
#include "backend/DesktopIdentity.h"

#include <vector>

#include "gdi/IconPixels.h"
#include "gdi/Icons.h"
#include "gdi/SysMetrics.h"
#include "rtl/FileUtils.h"
#include "rtl/Resources.h"
#include "user/MessageNumbers.h"
#include "user/Messages.h"
#include "user/SystemInfo.h"

namespace {

X11IconPicture Picture(HICON icon) {
  X11IconPicture picture;
  picture.pixels = IconArgbPixels(icon, &picture.width, &picture.height);
  return picture;
}

}  // namespace

String DesktopClassName() {
  char path[4096] = {};
  GetModuleFileName(nullptr, path, sizeof path);
  return ExtractFileName(path);
}

std::vector<X11IconPicture> DesktopIcon(HWND window) {
  std::vector<X11IconPicture> pictures;
  auto small = reinterpret_cast<HICON>(SendMessage(window, WM_GETICON, ICON_SMALL2, 0));
  auto big = reinterpret_cast<HICON>(SendMessage(window, WM_GETICON, ICON_BIG, 0));
  if (small) pictures.push_back(Picture(small));
  // A window may answer both requests with one handle, which is then listed once.
  if (big && big != small) pictures.push_back(Picture(big));
  if (!small && !big) {
    for (int size : {GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CXICON)}) {
      HANDLE icon = LoadImage(MainInstance, "MAINICON", IMAGE_ICON, size, size, 0);
      if (!icon) continue;
      pictures.push_back(Picture(static_cast<HICON>(icon)));
      // The loaded icon is ours to destroy once its pixels are taken; the window's own icons above
      // are left alone.
      DestroyIcon(static_cast<HICON>(icon));
    }
  }
  std::erase_if(pictures, [](const X11IconPicture& p) { return p.pixels.empty(); });
  return pictures;
}
