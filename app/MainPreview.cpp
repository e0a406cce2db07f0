/*
 * Drives the playback controls as a small state machine: the player's reports and the pane's own
 * stops both go through OnPlayerState, which switches the panel, timer and buttons together. While
 * a file plays, timer ticks turn its position into a place for the knob, and a drag turns the
 * knob's place back into a position. FEnded marks a file that ran out, for which Play and a drag
 * start the player afresh instead of resuming or seeking.
 */
#include "app/MainPreview.h"

#include <algorithm>

#include "core/GlobalFun.h"
#include "rtl/FileUtils.h"
#include "rtl/ShownText.h"
#include "rtl/Math.h"
#include "rtl/SysUtils.h"

TAVREN_CLASS_IMPL(TPreviewPane)

TPreviewPane::TPreviewPane(TMediaPlayer* Player, const TPreviewControls& Controls)
    : FPlayer(Player), FControls(Controls) {
  TImage* bar = Controls.ImageBar;
  TImage* knob = Controls.ImagePos;
  // The middles are lined up: a bar 10 high at top 50 and a knob 20 high give 5 + 50 - 10, so the
  // knob's top is 45.
  knob->SetTop(Integer(Round(bar->GetHeight() / 2.0)) + bar->GetTop() - Integer(Round(knob->GetHeight() / 2.0)));
  knob->SetLeft(bar->GetLeft());
}

void TPreviewPane::Play(const String& Path, Int64 Duration, Integer Width, Integer Height) {
  FDuration = Duration;
  FEnded = false;
  FControls.lblName->SetCaption(ShownText(ExtractFileName(Path)));
  FControls.lblLength->SetCaption(FormatTicks(true, Duration));
  FControls.lblSize->SetCaption(Format("%d x %d", Width, Height));
  FPlayer->Play(Path, FControls.PanelPlay->GetHandle(), MakeEvent<&TPreviewPane::OnPlayerState>(this));
  // Only a file that plays leaves the stopped look.
  FPath = Path;
}

void TPreviewPane::Stop() {
  FPlayer->Stop();
  OnPlayerState(kPlayerStopped);
}

void TPreviewPane::OnPlayerState(Integer State) {
  const TPreviewControls& c = FControls;
  switch (State) {
    case kPlayerPlaying:
      FEnded = false;
      c.PanelPlay->Show();
      c.ImagePlayerBG->Hide();
      c.TimerUpdatePos->SetEnabled(true);
      c.ImagePos->SetEnabled(true);
      c.ImagePlay->Hide();
      c.ImagePlay->SetEnabled(false);
      c.ImagePause->Show();
      c.ImagePause->SetEnabled(true);
      break;
    // Pausing keeps the path, the texts, the panel and the knob's place, so Play can go on from
    // here; FEnded is left alone too.
    case kPlayerPaused:
      c.TimerUpdatePos->SetEnabled(false);
      c.ImagePlay->Show();
      c.ImagePlay->SetEnabled(true);
      c.ImagePause->Hide();
      c.ImagePause->SetEnabled(false);
      break;
    case kPlayerStopped:
      FEnded = false;
      // With the path empty and FEnded false, PlayClick does nothing until another file is played.
      FPath.clear();
      c.PanelPlay->Hide();
      c.ImagePlayerBG->Show();
      c.TimerUpdatePos->SetEnabled(false);
      SetKnobPosition(c.ImageBar->GetLeft());
      c.ImagePos->SetEnabled(false);
      c.ImagePlay->Show();
      c.ImagePlay->SetEnabled(false);
      c.ImagePause->Hide();
      c.ImagePause->SetEnabled(false);
      c.lblName->SetCaption("");
      c.lblLength->SetCaption("");
      c.lblSize->SetCaption("");
      break;
    default: break;
  }
}

Integer TPreviewPane::KnobTravel() const {
  // A knob wider than the bar gives 0 rather than a negative travel, which would put the bounds of
  // the clamp in SetKnobPosition the wrong way round.
  return std::max(FControls.ImageBar->GetWidth() - FControls.ImagePos->GetWidth(), 0);
}

void TPreviewPane::SetKnobPosition(Integer X) {
  const Integer left = FControls.ImageBar->GetLeft();
  FControls.ImagePos->SetLeft(std::clamp(X, left, left + KnobTravel()));
}

void TPreviewPane::UpdatePosition() {
  try {
    const Int64 position = FPlayer->Position();
    // A file without a length keeps the knob at the start.
    const Double share = FDuration > 0 ? Double(position) / Double(FDuration) : 0.0;
    // With a travel of 280, a position of 30 in a duration of 120 puts the knob 70 right of the
    // bar's left edge.
    SetKnobPosition(Integer(Round(share * KnobTravel())) + FControls.ImageBar->GetLeft());
    // A file without a known length has no end to stop at.
    if (FDuration > 0 && position >= FDuration) {
      FPlayer->Stop();
      // Left in its playing look, the pane would offer Pause for a file that no longer plays and
      // poll a stopped player every tick: it shows Play, which starts the file again.
      OnPlayerState(kPlayerPaused);
      FEnded = true;
    }
  } catch (...) {
    // The handler reports the failure once, not at every tick.
    FControls.TimerUpdatePos->SetEnabled(false);
    throw;
  }
}

void TPreviewPane::KnobDown() {
  // A tick during the drag would pull the knob back to the playing position.
  FControls.TimerUpdatePos->SetEnabled(false);
  FDragging = true;
}

void TPreviewPane::KnobMove(Integer X) {
  if (FDragging) SetKnobPosition(X + FControls.ImagePos->GetLeft());
}

void TPreviewPane::KnobUp() {
  FDragging = false;
  const Integer travel = KnobTravel();
  // The reverse of UpdatePosition: 70 along a travel of 280 is a share of 0.25, so a duration of
  // 120 seeks to 30. Without travel the share is 0, which avoids dividing by zero.
  const Double share = travel > 0 ? Double(FControls.ImagePos->GetLeft() - FControls.ImageBar->GetLeft()) / travel : 0.0;
  const Int64 start = Round(share * Double(FDuration));
  // The player was stopped at the end, so the file is played again first; the timer comes back on
  // with the playing state.
  if (FEnded) {
    Replay(start);
    return;
  }
  FPlayer->Seek(start, 0);
  FControls.TimerUpdatePos->SetEnabled(true);
}

void TPreviewPane::PauseClick() { FPlayer->Pause(); }

void TPreviewPane::PlayClick() {
  if (FEnded)
    Replay(0);
  else if (!FPath.empty())
    FPlayer->Resume();
}

void TPreviewPane::Replay(Int64 Start) {
  FPlayer->Play(FPath, FControls.PanelPlay->GetHandle(), MakeEvent<&TPreviewPane::OnPlayerState>(this));
  if (Start > 0) FPlayer->Seek(Start, 0);
}
