#pragma once
// A file name shortened to a label's room: the labels draw no ellipsis of their own, so the
// windows that show a file's name hand them the name ended with "..." where it does not fit.

#include "vcl/Graphics.h"

// Name as it fits in Width pixels in Font: whole when it fits, else cut and ended with "...".
// Ampersands are text, as in a label that shows no accelerator.
String EllipsizedFileName(TFont* Font, Integer Width, const String& Name);
