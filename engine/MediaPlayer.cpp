#include "engine/MediaPlayer.h"

#include <malloc.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "engine/AudioDevice.h"
#include "engine/EngineError.h"
#include "engine/MediaSource.h"
#include "engine/PlaybackSession.h"
#include "engine/PreviewPicture.h"
#include "user/VideoSurface.h"

namespace {

// The library's one preview.
struct TPlayer {
  TPlayerEffects Effects;
  HWND Window = nullptr;  // read by the display thread through the picture's output
  PreviewPicture Picture{[this](const uint8_t* pixels, Integer width, Integer height) {
    if (Window != nullptr) VideoSurfaceShowFrame(Window, pixels, width, height, width * 4);
  }};
  std::unique_ptr<MediaSource> Source;
  std::unique_ptr<AudioDevice> Device;
  std::unique_ptr<PlaybackSession> Session;
  Int64 End = 0;  // where the range played ends; 0: at the end of the file
  bool Paused = false;
};

std::mutex gPlayerLock;
std::unique_ptr<TPlayer> gPlayer;  // guarded by gPlayerLock, made on first use

TPlayer& Player() {
  if (!gPlayer) gPlayer = std::make_unique<TPlayer>();
  return *gPlayer;
}

// Effects belong to the preview they were set for: each file starts as it is.
void ResetEffects(TPlayerEffects& effects) {
  effects.Volume = 100;
  effects.Brightness = 0;
  effects.Contrast = 0;
  ++effects.PictureVersion;
}

void StopPlayback(TPlayer& p) {
  p.Session.reset();  // joins the engine threads before anything they use goes
  p.Device.reset();
  p.Source.reset();
  if (p.Window != nullptr) VideoSurfaceClear(p.Window);
  p.Window = nullptr;
  p.Picture.Clear();
  p.End = 0;
  p.Paused = false;
  // The session's threads freed their pictures and packets into the allocator's arenas, which
  // keep them from the system: a 4K preview left some 150 MB there after its editor closed.
  malloc_trim(0);
}

void OpenSound(TPlayer& p) {
  if (p.Device || p.Source->AudioStream() < 0) return;
  const AVCodecParameters* sound = p.Source->Format()->streams[p.Source->AudioStream()]->codecpar;
  p.Device = AudioDevice::Open(sound->sample_rate, sound->ch_layout.nb_channels);
}

// Plays from `start` to the player's end, paused when the player is.
void StartSession(TPlayer& p, Int64 start) {
  p.Session.reset();
  p.Session = std::make_unique<PlaybackSession>(*p.Source, start, p.End, p.Paused, p.Picture, p.Device.get(), p.Effects);
}

// A paused preview has no sound device: a paused device goes on playing silence, and SDL's
// device detection goes on while one is open. Pausing replaces the session by one without sound
// at the position reached, and continuing opens the device and replaces it again; each new
// session starts at once from the picture shown.
void RestartWhereItIs(TPlayer& p) {
  Int64 position = p.Session->Position();
  if (p.End > 0) position = std::min(position, p.End - 1);  // a start at the end would play on
  p.Session.reset();  // before the device it may use
  if (p.Paused) p.Device.reset();
  StartSession(p, position);
}

template <class Body>
TEngineResult PlayerCall(const char* name, Body&& body) {
  std::lock_guard lock(gPlayerLock);
  TPlayer& p = Player();
  return EngineCall(name, [&] { body(p); });
}

}  // namespace

extern "C" {

TEngineResult MediaPlayer_Play(const char* path, HWND window) {
  return PlayerCall("MediaPlayer_Play", [&](TPlayer& p) {
    const AudioHold keepSound;  // from one file's sound to the next without stopping SDL's audio
    StopPlayback(p);
    ResetEffects(p.Effects);
    p.Source = MediaSource::Open(path ? path : "");
    OpenSound(p);
    p.Window = window;
    try {
      StartSession(p, 0);
    } catch (...) {
      StopPlayback(p);
      throw;
    }
  });
}

TEngineResult MediaPlayer_PlayDVD(const char* path, HWND, Integer, Integer, Integer) {
  return PlayerCall("MediaPlayer_PlayDVD", [&](TPlayer& p) {
    StopPlayback(p);
    RaiseEngineError(erUnsupportedFormat, String("DVD input is not supported: ") + (path ? path : ""));
  });
}

TEngineResult MediaPlayer_Seek(Int64 start, Int64 length) {
  return PlayerCall("MediaPlayer_Seek", [&](TPlayer& p) {
    if (!p.Source) return;
    start = std::max<Int64>(start, 0);
    // A length past the end of the time line plays to the end of the file.
    p.End = length > 0 && length <= INT64_MAX - start ? start + length : 0;
    StartSession(p, start);
  });
}

TEngineResult MediaPlayer_Pause() {
  return PlayerCall("MediaPlayer_Pause", [&](TPlayer& p) {
    if (!p.Session) return;
    p.Session->Pause();
    p.Paused = true;
    if (p.Device && !p.Session->Ended()) RestartWhereItIs(p);
  });
}

TEngineResult MediaPlayer_Continue() {
  return PlayerCall("MediaPlayer_Continue", [&](TPlayer& p) {
    if (!p.Session) return;
    const bool silent = !p.Device;
    if (p.Paused && silent && !p.Session->Ended()) OpenSound(p);
    p.Paused = false;
    if (silent && p.Device)
      RestartWhereItIs(p);
    else
      p.Session->Continue();
  });
}

TEngineResult MediaPlayer_Stop() {
  return PlayerCall("MediaPlayer_Stop", [&](TPlayer& p) { StopPlayback(p); });
}

TEngineResult MediaPlayer_SetVolume(Integer percent) {
  return PlayerCall("MediaPlayer_SetVolume", [&](TPlayer& p) { p.Effects.Volume = percent; });
}

TEngineResult MediaPlayer_SetBrightness(Integer value) {
  return PlayerCall("MediaPlayer_SetBrightness", [&](TPlayer& p) {
    p.Effects.Brightness = std::clamp(value, -127, 127);
    ++p.Effects.PictureVersion;
    if (p.Session) p.Session->EffectsChanged();
  });
}

TEngineResult MediaPlayer_SetContrast(Integer value) {
  return PlayerCall("MediaPlayer_SetContrast", [&](TPlayer& p) {
    p.Effects.Contrast = std::clamp(value, -127, 127);
    ++p.Effects.PictureVersion;
    if (p.Session) p.Session->EffectsChanged();
  });
}

TEngineResult MediaPlayer_GetSnap(Byte* buffer, Integer* size, Integer* width, Integer* height) {
  Integer capacity = size ? std::max<Integer>(*size, 0) : 0;
  if (size) *size = 0;
  if (width) *width = 0;
  if (height) *height = 0;
  return PlayerCall("MediaPlayer_GetSnap", [&](TPlayer& p) {
    Integer w = 0, h = 0;
    p.Picture.Copy(buffer, capacity, w, h);
    if (size) *size = capacity;
    if (width) *width = w;
    if (height) *height = h;
  });
}

TEngineResult MediaPlayer_GetCurrentPosition(Int64* position) {
  if (position) *position = 0;
  return PlayerCall("MediaPlayer_GetCurrentPosition", [&](TPlayer& p) {
    if (!p.Session) return;
    p.Session->CheckFailure();
    if (position) *position = p.Session->Position();
  });
}

}

void MediaPlayerEnd() {
  {
    std::lock_guard lock(gPlayerLock);
    if (gPlayer) StopPlayback(*gPlayer);
    gPlayer.reset();
  }
  AudioDeviceEnd();
}
