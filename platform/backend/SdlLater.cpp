#include "backend/SdlLater.h"

#include <memory>

// Has SDL's timer thread push an event of `type` for the window in `ms` milliseconds.
void PushLater(Uint32 type, HWND handle, Uint32 ms) {
  struct Later {
    Uint32 type;
    HWND handle;
  };
  SDL_AddTimer(
      ms,
      [](Uint32, void* data) -> Uint32 {
        std::unique_ptr<Later> later(static_cast<Later*>(data));
        SDL_Event event{};
        event.type = later->type;
        event.user.data1 = later->handle;
        SDL_PushEvent(&event);
        return 0;
      },
      new Later{type, handle});
}
