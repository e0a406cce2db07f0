#pragma once
// Files the desktop drops on the program's windows. SDL2 takes the desktop's drag and drop
// (XDND: it marks each window as one that takes drops, answers the file manager and reads the
// dropped files' list) and hands a drop on as SDL_DROPBEGIN, one SDL_DROPFILE a file (its local
// path) and SDL_DROPCOMPLETE; these gather the paths and hand them, at the drop's end, to the
// window under the pointer (user/DroppedFiles.h), which takes them or refuses them.

#include <SDL.h>

#include <functional>
#include <vector>

#include "rtl/Types.h"
#include "rtl/WinTypes.h"

class SdlFileDrops {
 public:
  // Takes one of a drop's events; `pointer` answers where the pointer is on the screen, asked at
  // the drop's end (SDL says which window the files fell on, but not where).
  void Take(SDL_DropEvent& event, const std::function<POINT()>& pointer);

 private:
  std::vector<String> FPaths;
};
