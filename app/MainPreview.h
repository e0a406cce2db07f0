#pragma once
// The main window's preview pane: a double-clicked file plays into a black panel, its name,
// length and picture size shown beside it, and a knob follows the position along a bar. The user
// pauses, resumes and drags the knob to seek. The pane's controls belong to the main window; this
// is what they do.

#include "core/Convert.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timers.h"

// The pane's controls, as the main window's form holds them.
struct TPreviewControls {
  TPanel* PanelPlay = nullptr;       // the playback surface
  TImage* ImagePlayerBG = nullptr;   // the still shown while nothing plays
  TImage* ImageBar = nullptr;
  TImage* ImagePos = nullptr;        // the knob
  TImage* ImagePlay = nullptr;
  TImage* ImagePause = nullptr;
  TLabel* lblName = nullptr;
  TLabel* lblLength = nullptr;
  TLabel* lblSize = nullptr;
  TTimer* TimerUpdatePos = nullptr;  // 100 ms
};

class TPreviewPane : public TObject {
  TAVREN_CLASS(TPreviewPane, TObject)
 public:
  // Centres the knob on the bar, at its left end.
  TPreviewPane(TMediaPlayer* Player, const TPreviewControls& Controls);

  // Shows the file's name, length and size and plays it.
  void Play(const String& Path, Int64 Duration, Integer Width, Integer Height);
  // Stops the player and shows the stopped look (the file left the list, a conversion starts).
  void Stop();
  // The player's states (0 playing, 1 paused) and the pane's own 2, stopped (texts emptied, Play
  // shown disabled); others change nothing.
  void OnPlayerState(Integer State);
  // Puts the knob's left edge at X, kept on the bar.
  void SetKnobPosition(Integer X);

  // The timer's tick: the knob follows the position. The end of the file stops the player and
  // shows Play, the knob kept at the end.
  void UpdatePosition();
  void KnobDown();
  // X inside the knob.
  void KnobMove(Integer X);
  // Seeks to where the knob was let go (after the end: plays the file again from there).
  void KnobUp();
  void PauseClick();
  // Resumes the file shown; after its end plays it again from its start.
  void PlayClick();

  // The file shown, empty while stopped.
  const String& GetPath() const { return FPath; }
  Int64 GetDuration() const { return FDuration; }
  bool IsDragging() const { return FDragging; }
  bool HasEnded() const { return FEnded; }

 private:
  Integer KnobTravel() const;
  // Plays the file again after its end, from Start.
  void Replay(Int64 Start);

  TMediaPlayer* FPlayer;
  TPreviewControls FControls;
  String FPath;
  Int64 FDuration = 0;
  bool FDragging = false;
  // Played to its end: the player is stopped, and Play starts the file again.
  bool FEnded = false;
};
