// A bare SDL window, the yardstick of the program's start: SDL's video started as the program's
// backend starts it, one borderless window of the main window's size, filled once with the
// window colour and presented; then it waits to be closed (SIGTERM ends it through SDL's quit).
// Built twice: bare_sdl_window alone, and bare_ffmpeg_window (BARE_LOADS_FFMPEG), which loads
// the FFmpeg libraries first, as the program loads its engine before any window; it is linked
// with every symbol bound at its load, as the program's dlopen of the engine binds them.

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#ifdef BARE_LOADS_FFMPEG
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}
#endif

int main(int, char**) {
#ifdef BARE_LOADS_FFMPEG
  // Asked of the libraries so that the link keeps them; both are loaded before main.
  if (avformat_version() == 0 || avcodec_version() == 0) return 1;
#endif
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // As the backend starts SDL: a desktop that offers no session bus (none named, no user bus in
  // the runtime folder) gets none launched.
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  struct stat userBus {};
  const bool offered = runtime && stat((std::string(runtime) + "/bus").c_str(), &userBus) == 0 &&
                       S_ISSOCK(userBus.st_mode) && userBus.st_uid == getuid();
  if (!getenv("DBUS_SESSION_BUS_ADDRESS") && !offered) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("Bare", 0, 0, 747, 490, SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface) return 1;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0xF0, 0xF0, 0xF0));
  SDL_UpdateWindowSurface(window);
  SDL_Event event;
  while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
