#include "engine/AudioDevice.h"

#include <SDL2/SDL.h>

#include <mutex>
#include <thread>

#include "engine/EngineLog.h"

namespace {

// SDL's audio part runs only while a device is open: while it runs, its device detection wakes
// ten times a second and, on ALSA, tries every sound device every five seconds. Starting it
// costs a few milliseconds, which the first sound of each preview can afford. Stopping it waits
// for the detection thread's sleep (up to a tenth of a second), so it runs on a thread of its
// own rather than hold up the caller; the next start waits for it.
std::mutex gSoundLock;
int gSoundUsers = 0;       // open devices and holds; guarded by gSoundLock
std::thread gSoundStopper;  // guarded by gSoundLock

void WaitForStopLocked() {
  if (gSoundStopper.joinable()) gSoundStopper.join();
}

bool AcquireSoundLocked() {
  WaitForStopLocked();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    EngineLog(TLogKind::Info, "no sound output: %s", SDL_GetError());
    return false;
  }
  ++gSoundUsers;
  return true;
}

// Every acquire is matched by one SDL quit: SDL counts them and stops its audio part at the last.
void ReleaseSoundLocked() {
  if (--gSoundUsers > 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  gSoundStopper = std::thread([] { SDL_QuitSubSystem(SDL_INIT_AUDIO); });
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(int sampleRate, int channels) {
  std::lock_guard lock(gSoundLock);
  if (!AcquireSoundLocked()) return nullptr;
  SDL_AudioSpec wanted{};
  wanted.freq = sampleRate > 0 ? sampleRate : 44100;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = Uint8(channels == 1 ? 1 : 2);
  wanted.samples = 1024;
  SDL_AudioSpec got{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
      nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device == 0) {
    EngineLog(TLogKind::Info, "no sound output: %s", SDL_GetError());
    ReleaseSoundLocked();
    return nullptr;
  }
  return std::unique_ptr<AudioDevice>(new AudioDevice(device, got.freq, got.channels));
}

AudioDevice::AudioDevice(uint32_t device, int sampleRate, int channels)
    : FDevice(device), FSampleRate(sampleRate), FChannels(channels) {}

AudioDevice::~AudioDevice() {
  std::lock_guard lock(gSoundLock);
  SDL_CloseAudioDevice(FDevice);
  ReleaseSoundLocked();
}

void AudioDevice::Queue(const int16_t* samples, int frames) {
  if (frames <= 0) return;
  if (SDL_QueueAudio(FDevice, samples, Uint32(frames) * Uint32(FChannels) * sizeof(int16_t)) != 0)
    EngineLog(TLogKind::Warning, "sound lost: %s", SDL_GetError());
}

Int64 AudioDevice::QueuedTime() const {
  const Int64 bytesPerSecond = Int64(FSampleRate) * FChannels * Int64(sizeof(int16_t));
  return Int64(SDL_GetQueuedAudioSize(FDevice)) * 10000000 / bytesPerSecond;
}

void AudioDevice::Pause(bool paused) { SDL_PauseAudioDevice(FDevice, paused ? 1 : 0); }

void AudioDevice::Clear() { SDL_ClearQueuedAudio(FDevice); }

AudioHold::AudioHold() {
  std::lock_guard lock(gSoundLock);
  FHeld = gSoundUsers > 0 && AcquireSoundLocked();
}

AudioHold::~AudioHold() {
  if (!FHeld) return;
  std::lock_guard lock(gSoundLock);
  ReleaseSoundLocked();
}

bool AudioRunning() {
  std::lock_guard lock(gSoundLock);
  WaitForStopLocked();
  return SDL_WasInit(SDL_INIT_AUDIO) != 0;
}

void AudioDeviceEnd() {
  std::lock_guard lock(gSoundLock);
  WaitForStopLocked();
}
