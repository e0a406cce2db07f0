#include "backend/SdlBackend.h"

bool SdlBackend::SetClipboardText(const String& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

void SdlBackend::HoldScreenSaver(const String& program, const String& reason) {
  // SDL asks the desktop's screen saver on the session bus (and the X server's own) with these.
  SDL_SetHint(SDL_HINT_APP_NAME, program.c_str());
  SDL_SetHint(SDL_HINT_SCREENSAVER_INHIBIT_ACTIVITY_NAME, reason.c_str());
  SDL_DisableScreenSaver();
}

void SdlBackend::ReleaseScreenSaver() { SDL_EnableScreenSaver(); }

bool SdlBackend::GetClipboardText(String* text) {
  char* value = SDL_GetClipboardText();
  *text = value ? value : "";
  SDL_free(value);
  return true;
}
