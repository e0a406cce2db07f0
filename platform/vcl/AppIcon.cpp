/*
 * Loads the program's two icons on the first request and hands out the same handles until
 * AppIconEnd frees them.
 */
#include "vcl/AppIcon.h"

#include "gdi/Icons.h"
#include "gdi/SysMetrics.h"
#include "rtl/Resources.h"

namespace {
HICON gIcons[2] = {};  // big, small
bool gLoaded = false;
}  // namespace

HICON ApplicationIconHandle(bool Small) {
  if (!gLoaded) {
    // Set before loading, so a missing icon is not looked for again on each call.
    gLoaded = true;
    for (bool small : {false, true}) {
      const int size = GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON);
      gIcons[small] = static_cast<HICON>(LoadImage(MainInstance, "MAINICON", IMAGE_ICON, size, size, 0));
    }
  }
  return gIcons[Small];
}

void AppIconEnd() {
  for (HICON& icon : gIcons) {
    if (icon) DestroyIcon(icon);
    icon = nullptr;
  }
  gLoaded = false;
}
