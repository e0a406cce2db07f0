#pragma once
// Video shown in a window without the window painting it. An engine thread hands over decoded
// frames; the user-interface thread scales the latest one into the window's client area when it
// presents the window's surface (and again whenever the window's own painting covered it),
// keeping the picture's shape: the window's own painting shows in the bars beside it. The
// engine thread only copies the frame under a lock and wakes the window's loop. A window
// destroyed while frames are on their way simply drops them.

#include "rtl/WinTypes.h"

// The largest rectangle of a picture's shape centred in an area of `width` x `height`, in the
// area's coordinates: where video goes, and where any still of it keeps its shape. Empty when
// either has no size.
RECT FitPicture(int pictureWidth, int pictureHeight, int width, int height);

// Any thread. pixels: 32-bit B, G, R, x rows, top-down, stride bytes apart. The frame is copied.
// FALSE for a window that is gone or a frame that makes no sense.
BOOL VideoSurfaceShowFrame(HWND window, const void* pixels, int width, int height, int stride);
// Any thread: the window stops showing video and paints itself again.
void VideoSurfaceClear(HWND window);

// For the window manager (user-interface thread): draws the frames due into the top-level
// surfaces before they are presented.
void ComposeVideoSurfaces();
void VideoSurfaceEnd();
