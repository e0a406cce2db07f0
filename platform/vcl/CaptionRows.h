#pragma once
// Forms are laid out with one font's widths; with another (a machine without the faces the
// project installs) a caption may reach the control placed after it. After a form or frame is
// read, whatever follows a caption on its row moves right until it clears the caption's text by
// kCaptionGap, and every row whose follower started at the same place moves alike, so a column
// of values stays a column. Where the text fits, nothing moves.

#include "rtl/Types.h"

class TWinControl;

constexpr Integer kCaptionGap = 4;

// Works through Parent's children and theirs (panels, pages, frames).
void KeepClearOfCaptions(TWinControl* Parent);
