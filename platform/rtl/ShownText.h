#pragma once
// Text as the program shows a name it did not choose (a file's, a folder's): every character that
// would act instead of showing is drawn as a mark. A line break (also Unicode's line and paragraph
// separators) shows as "⏎" and a tab as "⇥"; any other control character (C0, DEL, C1), a byte
// that is not UTF-8, and the bidirectional embeddings, overrides, isolates and direction marks
// show as "�". Drawn as they are, they would vanish, break the
// line, run in a terminal reading the log, or turn the name around ("4pm.exe" after a right-to-left
// override reads "exe.mp4"): the name shown would not be the file's.

#include "rtl/Types.h"

String ShownText(const String& text);
