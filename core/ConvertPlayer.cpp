/*
 * Plays a preview through the engine's player table, turning failures into EPlayException. Play or
 * PlayDVD stores the state handler, which later Pause and Resume calls report to. The screen saver
 * hold follows the same calls, and changes on the way into playing or pausing only once the engine
 * has accepted the call.
 */
#include "core/Convert.h"
#include "core/ConvertCall.h"
#include "core/EngineApi.h"
#include "core/Global.h"

TAVREN_CLASS_IMPL(TMediaPlayer)

namespace {
template <class Call, class Then = void (*)()>
void PlayerCall(Call&& call, Then&& then = [] {}) {
  WrapEngineCall<EPlayException>(call, then);
}
const TMediaPlayerApi& Player() { return Engine().MediaPlayer; }
}  // namespace

TMediaPlayer::TMediaPlayer() : FScreenSaverHold(ProductName, "Playing a video") {}

// Logged, not raised: an exception out of a destructor would end the program.
TMediaPlayer::~TMediaPlayer() {
  try {
    Stop();
  } catch (const Exception& e) {
    LogCoreError("Stopping the preview failed: " + e.Message());
  }
}

void TMediaPlayer::Report(Integer State) const {
  if (FOnState) FOnState(State);
}

void TMediaPlayer::Play(const String& Path, HWND Window, TStateEvent OnState) {
  // Replaces the former handler even if the call below fails, so later reports go to the new one.
  FOnState = OnState;
  PlayerCall([&] { return Player().Play(Path.c_str(), Window); }, [this] {
    // Set before the report, so the hold is already in force when the handler runs and stays so if
    // the handler throws.
    FScreenSaverHold.Set(true);
    Report(kPlayerPlaying);
  });
}

void TMediaPlayer::PlayDVD(const String& Path, HWND Window, Integer Selector1, Integer Selector2,
                           Integer Selector3, TStateEvent OnState) {
  FOnState = OnState;
  PlayerCall([&] { return Player().PlayDVD(Path.c_str(), Window, Selector1, Selector2, Selector3); }, [this] {
    FScreenSaverHold.Set(true);
    Report(kPlayerPlaying);
  });
}

void TMediaPlayer::Seek(Int64 Start, Int64 Length) {
  PlayerCall([&] { return Player().Seek(Start, Length); });
}

void TMediaPlayer::Pause() {
  PlayerCall([&] { return Player().Pause(); }, [this] {
    FScreenSaverHold.Set(false);
    Report(kPlayerPaused);
  });
}

void TMediaPlayer::Resume() {
  PlayerCall([&] { return Player().Continue(); }, [this] {
    FScreenSaverHold.Set(true);
    Report(kPlayerPlaying);
  });
}

void TMediaPlayer::SetVolume(Integer Value) {
  PlayerCall([&] { return Player().SetVolume(Value); });
}

void TMediaPlayer::SetBrightness(Integer Value) {
  PlayerCall([&] { return Player().SetBrightness(Value); });
}

void TMediaPlayer::SetContrast(Integer Value) {
  PlayerCall([&] { return Player().SetContrast(Value); });
}

void TMediaPlayer::GetSnapshot(Byte* Buffer, Integer& Size, Integer& Width, Integer& Height) {
  // Size is not cleared with these two, because it carries the buffer's capacity into the call.
  Width = 0;
  Height = 0;
  PlayerCall([&] { return Player().GetSnap(Buffer, &Size, &Width, &Height); });
}

Int64 TMediaPlayer::Position() {
  Int64 position = 0;
  PlayerCall([&] { return Player().GetCurrentPosition(&position); });
  return position;
}

void TMediaPlayer::Stop() {
  // Released before the engine call, so a Stop that throws still lets the screen saver run. No
  // state is reported here.
  FScreenSaverHold.Set(false);
  PlayerCall([&] { return Player().Stop(); });
}
