#pragma once
// Video shown in a window without the window painting it. An engine thread hands over decoded
// frames; the user-interface thread scales the latest one into the window's client area when it
// presents the window's surface (and again whenever the window's own painting covered it),
// keeping the picture's shape: the window's own painting shows in the bars beside it. The
// engine thread only copies the frame under a lock and wakes the window's loop. A window
// destroyed while frames are on their way simply drops them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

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

// Draws a picture (B, G, R, x pixels, rows `width` apart) scaled to the nearest pixel onto
// `target` of a 32-bit surface (rows `pitch` bytes apart), only inside `clip`, which lies inside
// the surface: how video is drawn, into the program's surfaces and by a backend that shows them
// enlarged, into its own.
void DrawVideoPicture(const uint32_t* pixels, int width, int height, uint32_t* surface, ptrdiff_t pitch,
                      const RECT& target, const RECT& clip);

// The video picture last drawn into a top-level window's surface: where it went (window
// coordinates) and the parts of that which show (no child or sibling over them).
struct VideoPicture {
  const uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  RECT target{};
  const std::vector<RECT>* shows = nullptr;
};
// User-interface thread, for a backend that shows the top-level surfaces enlarged: each video
// picture the window's surface holds now, so that the backend can draw it again at its own
// resolution where it presents that part.
void ForEachVideoPicture(HWND topLevel, const std::function<void(const VideoPicture&)>& each);

// For the window manager (user-interface thread): draws the frames due into the top-level
// surfaces before they are presented.
void ComposeVideoSurfaces();
void VideoSurfaceEnd();
