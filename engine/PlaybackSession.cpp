#include "engine/PlaybackSession.h"

#include <algorithm>
#include <cmath>

#include "engine/AudioDevice.h"
#include "engine/EngineLog.h"
#include "engine/MediaSource.h"
#include "engine/PreviewPicture.h"

namespace {

// How much sound the device holds ahead of what is heard: enough to ride out a busy moment,
// little enough that volume changes are heard at once.
constexpr Int64 kSoundAhead = 2000000;  // 200 ms
// A picture this late is skipped, a few in a row at most, so that a slow machine catches up.
constexpr Int64 kLate = 1000000;  // 100 ms
constexpr int kMostSkipped = 4;

Int64 SamplesToTime(Int64 samples, int rate) { return rate > 0 ? av_rescale(samples, kTime100ns.den, rate) : 0; }
Int64 TimeToSamples(Int64 time, int rate) { return av_rescale(time, rate, kTime100ns.den); }

}  // namespace

// A thread body must not take the program down.
template <class Body>
void PlaybackSession::Guarded(const char* name, Body&& body) noexcept {
  try {
    body();
  } catch (const std::exception& e) {
    EngineLog(TLogKind::Error, "preview %s: %s", name, e.what());
    const auto* engineError = dynamic_cast<const EEngineError*>(&e);
    std::lock_guard lock(FLock);
    // As the entry points answer it: a failure without a code of its own (out of memory) says
    // the file cannot be played.
    if (!FFailure)
      FFailure = std::make_unique<EEngineError>(engineError ? engineError->Code() : TEngineResult(erUnsupportedFormat),
                                                String("preview ") + name + ": " + e.what());
  }
}

PlaybackSession::PlaybackSession(MediaSource& source, Int64 start, Int64 end, bool paused, PreviewPicture& picture,
                                 AudioDevice* device, TPlayerEffects& effects)
    : FSource(source),
      FStart(std::max<Int64>(start, 0)),
      FEnd(end > FStart ? end : 0),
      FPicture(picture),
      FDevice(device),
      FEffects(effects),
      FClock(FStart),
      FVideoFrames(8),
      FSoundFrames(128) {
  const int video = source.VideoStream();
  const int sound = source.AudioStream();
  FDecode = std::make_unique<DecodeStage>(source, video, &FVideoFrames, sound, &FSoundFrames);
  FFrameTime = std::max<Int64>(av_rescale_q(1, av_inv_q(FDecode->VideoFrameRate()), kTime100ns), 1);
  if (video >= 0) FPixels = FramePixelAspect(source.Format(), source.Format()->streams[video]);
  // The reader leaves a source alone for a start of 0, and a source that played before (to its
  // end, say) must be read from its first packet again.
  if (FStart == 0) FSource.Rewind();
  FDecode->Seek(FStart);
  if (FDevice) {
    FDevice->Pause(true);
    FDevice->Clear();
  }
  if (paused) FClock.Pause();
  FPlayingStreams = (video >= 0 ? 1 : 0) + (sound >= 0 ? 1 : 0);
  FDecodeThread = std::thread([this] { Guarded("reading", [&] { FDecode->Run(FGate); }); });
  if (video >= 0) FPictureThread = std::thread([this] { Guarded("pictures", [&] { ShowPictures(); }); });
  if (sound >= 0) FSoundThread = std::thread([this] { Guarded("sound", [&] { PlaySound(); }); });
}

PlaybackSession::~PlaybackSession() {
  FStopping = true;
  FGate.Stop();
  FVideoFrames.Abandon();
  FSoundFrames.Abandon();
  FClock.Wake();
  for (std::thread* t : {&FDecodeThread, &FPictureThread, &FSoundThread})
    if (t->joinable()) t->join();
  if (FDevice) {
    FDevice->Pause(true);
    FDevice->Clear();
  }
}

void PlaybackSession::Pause() {
  std::lock_guard lock(FLock);
  FClock.Pause();
  if (FDevice) FDevice->Pause(true);
}

void PlaybackSession::EffectsChanged() { FClock.Wake(); }

void PlaybackSession::Continue() {
  std::lock_guard lock(FLock);
  FClock.Continue();
  if (FDevice && FSoundStarted) FDevice->Pause(false);
}

void PlaybackSession::CheckFailure() {
  std::lock_guard lock(FLock);
  if (FFailure) throw *FFailure;
}

Int64 PlaybackSession::Position() const {
  // A range ends at its end even while a busy machine has not yet run the session up to it.
  const Int64 now = std::max<Int64>(FClock.Now(), 0);
  return FEnd > 0 ? std::min(now, FEnd) : now;
}

bool PlaybackSession::WaitForClock(Int64 time) {
  for (;;) {
    const unsigned wakes = FClock.Wakes();
    if (Stopping()) return false;
    if (FClock.WaitFor(time, wakes)) return true;
  }
}

bool PlaybackSession::WaitForClock(Int64 time, const AVFrame* shown, unsigned& pictureVersion) {
  for (;;) {
    const unsigned wakes = FClock.Wakes();
    if (Stopping()) return false;
    // Brightness and contrast apply at once, also to a paused picture.
    if (shown && FEffects.PictureVersion != pictureVersion) ShowFrame(shown, pictureVersion);
    if (FClock.WaitFor(time, wakes)) return true;
  }
}

void PlaybackSession::ShowFrame(const AVFrame* frame, unsigned& pictureVersion) {
  pictureVersion = FEffects.PictureVersion;
  FPicture.Show(frame, FPixels.Of(frame), FEffects.Brightness, FEffects.Contrast);
}

void PlaybackSession::ShowPictures() {
  AvFramePtr frame;
  AvFramePtr shown;
  AvFramePtr skipped;  // the latest picture, when it came too late to be shown
  int skippedInARow = 0;
  unsigned version = 0;
  Int64 lastEnd = FStart;
  while (!Stopping() && FVideoFrames.Pop(frame)) {
    const Int64 time = frame->pts;
    if (time + FFrameTime <= FStart) continue;  // decoded from the key frame before the start
    if (FEnd > 0 && time >= FEnd) break;
    lastEnd = FEnd > 0 ? std::min(time + FFrameTime, FEnd) : time + FFrameTime;
    // The first picture is shown at once, also when paused: it is what a seek lands on.
    if (shown) {
      if (!WaitForClock(time, shown.get(), version)) return;
      if (FClock.Now() - time > std::max(kLate, 2 * FFrameTime) && skippedInARow < kMostSkipped) {
        ++skippedInARow;
        skipped = std::move(frame);
        continue;
      }
    }
    skippedInARow = 0;
    skipped.reset();
    ShowFrame(frame.get(), version);
    FClock.Start();
    shown = std::move(frame);
  }
  if (Stopping()) return;
  // The play range ends on its last picture, late or not.
  if (skipped) {
    ShowFrame(skipped.get(), version);
    shown = std::move(skipped);
  }
  FVideoFrames.Abandon();  // the range is over: the reader need not decode further pictures
  if (!WaitForClock(lastEnd, shown.get(), version)) return;
  StreamEnded(lastEnd);
  // The last picture stays, and still follows the effects.
  while (WaitForClock(INT64_MAX, shown.get(), version)) {
  }
}

void PlaybackSession::PlaySound() {
  AvFramePtr frame;
  Int64 lastEnd = FStart;
  while (!Stopping() && FSoundFrames.Pop(frame)) {
    const Int64 time = frame->pts;
    const Int64 length = SamplesToTime(frame->nb_samples, frame->sample_rate);
    if (time + length <= FStart) continue;
    if (FEnd > 0 && time >= FEnd) break;
    if (FDevice) {
      FeedDevice(frame.get());
    } else {
      // Silent: the sound only paces itself to the clock, which runs on the system clock from
      // the first picture, or from now when there is none.
      if (!FDecode->VideoDecoder()) FClock.Start();
      if (!WaitForClock(time)) return;
    }
    lastEnd = FEnd > 0 ? std::min(time + length, FEnd) : time + length;
  }
  if (Stopping()) return;
  FSoundFrames.Abandon();
  if (FDevice) {
    // Whatever was queued plays out before the sound counts as ended.
    StartSound();
    PaceSound(0);
  } else {
    if (!FDecode->VideoDecoder()) FClock.Start();
    if (!WaitForClock(lastEnd)) return;
  }
  StreamEnded(lastEnd);
}

void PlaybackSession::StartSound() {
  std::lock_guard lock(FLock);
  if (FSoundStarted) return;
  FSoundStarted = true;
  if (!FClock.Paused()) FDevice->Pause(false);
  FClock.Start();
}

void PlaybackSession::PaceSound(Int64 ahead) {
  for (;;) {
    const unsigned wakes = FClock.Wakes();
    if (Stopping()) return;
    const Int64 queued = FDevice->QueuedTime();
    if (FSoundStarted) FClock.FollowSound(FQueuedEnd - queued);  // only this thread sets FSoundStarted
    if (queued <= ahead) return;
    // A paused device plays nothing: the queue waits for Continue (or the session's end).
    if (FClock.Paused())
      FClock.WaitWhilePaused(wakes);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void PlaybackSession::FeedDevice(const AVFrame* frame) {
  if (frame->nb_samples <= 0 || frame->sample_rate <= 0) return;
  const int rate = FDevice->SampleRate();
  const int channels = FDevice->Channels();
  if (!FResampler) {
    AVChannelLayout out{};
    av_channel_layout_default(&out, channels);
    FResampler = std::make_unique<SoundResampler>(out, rate);
  }
  FResampler->Follow(frame);

  // What leaves the resampler lags behind what it takes by what its limiter holds back.
  const Int64 start = frame->pts - SamplesToTime(FResampler->Held(), rate);
  const int capacity = FResampler->OutSamples(frame->nb_samples);
  if (capacity <= 0) return;
  FMixed.resize(size_t(capacity) * size_t(channels));
  std::vector<uint8_t*> planes(static_cast<size_t>(channels));
  for (size_t c = 0; c < planes.size(); ++c)
    planes[c] = reinterpret_cast<uint8_t*>(FMixed.data() + c * size_t(capacity));
  const int converted = FResampler->Convert(frame->extended_data, frame->nb_samples, planes.data(), capacity);
  if (converted <= 0) return;

  // Sample-exact cut to the play range.
  const Int64 skip = start < FStart ? std::min<Int64>(TimeToSamples(FStart - start, rate), converted) : 0;
  Int64 count = converted - skip;
  if (FEnd > 0) count = std::min(count, TimeToSamples(FEnd - start, rate) - skip);
  if (count <= 0) return;
  // Interleaved 16-bit samples for the device, at the volume, as FFmpeg converts float samples.
  const float gain = float(std::max<Integer>(FEffects.Volume, 0)) / 100.0f * 32768.0f;
  FSamples.resize(size_t(count) * size_t(channels));
  for (Int64 i = 0; i < count; ++i)
    for (int c = 0; c < channels; ++c)
      FSamples[size_t(i) * size_t(channels) + size_t(c)] =
          int16_t(std::clamp<long>(std::lrint(FMixed[size_t(c) * size_t(capacity) + size_t(skip + i)] * gain),
                                   INT16_MIN, INT16_MAX));

  PaceSound(kSoundAhead);
  if (Stopping()) return;
  FDevice->Queue(FSamples.data(), int(count));
  FQueuedEnd = std::max(start, FStart) + SamplesToTime(count, rate);
  StartSound();
}

void PlaybackSession::StreamEnded(Int64 end) {
  std::lock_guard lock(FLock);
  FStreamsEnd = std::max(FStreamsEnd, end);
  if (--FPlayingStreams > 0) return;
  // At the end of the file the position reaches the file's length, which is what the player's
  // callers compare it with.
  const Int64 natural = std::max(FStreamsEnd, FSource.Duration());
  FClock.Hold(FEnd > 0 ? std::min(FEnd, natural) : natural);
  FEnded = true;
}
