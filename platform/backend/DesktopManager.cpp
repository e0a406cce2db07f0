#include "backend/DesktopManager.h"

#include <string>

#include "backend/SwayIpc.h"
#include "backend/X11Desktop.h"

namespace {

// The kind by the name the window manager gives itself. sway's Xwayland names its window manager
// after its library ("wlroots wm"), which other compositors share: sway is reached itself.
DesktopManagerKind KindOf(const std::string& name) {
  if (name.empty()) return DesktopManagerKind::None;
  if (name == "i3") return DesktopManagerKind::I3;
  return DesktopManagerKind::Other;
}

// What a window manager of this kind does.
DesktopManager DesktopManagerOf(DesktopManagerKind kind) {
  DesktopManager manager;
  manager.kind = kind;
  switch (kind) {
    case DesktopManagerKind::Sway:
      manager.iconifies = false;
      manager.placesThroughItsChannel = true;
      manager.raisesOnlyByFocus = true;
      manager.fullscreenInSteps = true;
      break;
    case DesktopManagerKind::I3: manager.iconifies = false; break;
    default: break;
  }
  return manager;
}

}  // namespace

DesktopManager RecogniseDesktopManager() {
  const X11WindowManager manager = X11WindowManagerOfDisplay();
  return DesktopManagerOf(ReachSway(manager.process) ? DesktopManagerKind::Sway : KindOf(manager.name));
}
