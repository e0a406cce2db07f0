#pragma once
// Where the random driver of the program (ProgramMonkeyTest.cpp) finds the clip editor's effect
// bars and its letterbox list's lines while the editor is up, and what a person's drag makes of a
// bar. It only finds places and reads positions. Call on the program's thread; `effect` names a
// bar after "trb" ("Brightness", "Contrast", "Volume").

#include "rtl/Types.h"
#include "rtl/WinTypes.h"

// A drag of a bar's thumb from its middle to `place` of its track (0 its left end, 1 its right),
// at the thumb's height, in screen coordinates, and the position the bar takes at its end: where
// the drag's end lies on its track, from its least to its most, within Slack (what a pixel either
// side is worth, and one for the rounding). The bar measures its thumb and track as it paints:
// painted first, they are the bar's now.
struct TBarDrag {
  POINT From{}, To{};
  Integer Position = 0, Min = 0, Max = 0, Slack = 1;
};
TBarDrag EffectBarDrag(const char* effect, double place);
Integer EffectBarPosition(const char* effect);
// The bar holds the mouse: a press on its thumb slides it.
bool EffectBarSliding(const char* effect);
// The bar has the focus (its keys set it).
bool EffectBarFocused(const char* effect);

// The letterbox list: the middle of its box (a click there drops its lines), whether its lines
// are dropped down, the middle of one of them dropped down (false when it is not, or the line out
// of sight), and the line chosen.
POINT LetterboxPoint();
bool LetterboxDropped();
bool LetterboxLinePoint(int line, POINT* point);
int LetterboxLine();
