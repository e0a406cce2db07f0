/*
 * Gathers a drop's paths from event to event and hands them on together at its end.
 */
#include "backend/SdlFileDrops.h"

#include "user/DroppedFiles.h"

void SdlFileDrops::Take(SDL_DropEvent& event, const std::function<POINT()>& pointer) {
  switch (event.type) {
    case SDL_DROPBEGIN: FPaths.clear(); break;
    case SDL_DROPFILE:
      if (event.file) FPaths.emplace_back(event.file);
      break;
    case SDL_DROPCOMPLETE:
      if (!FPaths.empty()) DropFilesAt(pointer(), FPaths);
      FPaths.clear();
      break;
    default: break;  // dropped text is not taken
  }
  // SDL2 leaves this string to the receiver, for dropped text too; nulled, the caller's event
  // keeps no freed pointer.
  SDL_free(event.file);
  event.file = nullptr;
}
