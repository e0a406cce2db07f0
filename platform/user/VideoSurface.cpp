// Frame slots per window: the engine thread fills `incoming`, the user-interface thread moves it
// to `shown` and draws `shown` into the window's part of its top-level surface, keeping the
// picture's shape: the window's own painting fills the bars beside or above and below it.

#include "user/VideoSurface.h"

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "user/MessageNumbers.h"
#include "user/Messages.h"
#include "user/Painting.h"
#include "user/Rects.h"
#include "user/WindowDC.h"
#include "user/WindowInternals.h"

namespace {

struct Frame {
  std::vector<uint32_t> pixels;
  int width = 0;
  int height = 0;
};

struct SurfaceSlot {
  Frame incoming;
  bool pending = false;  // incoming holds a frame not yet shown
  bool cleared = false;  // the window stops showing video: repaint it and drop the slot
  Frame shown;           // user-interface thread only
  RECT drawn{};          // user-interface thread only: where `shown` went, client coordinates
  // User-interface thread only: the top-level window whose surface holds `shown` now (null
  // while none does), where it went there and the parts of that which show.
  HWND top = nullptr;
  RECT target{};
  std::vector<RECT> shows;
};

std::mutex gSurfaceMutex;
std::map<HWND, SurfaceSlot> gSurfaceSlots;

RECT Unite(const RECT& a, const RECT& b) {
  if (a.Right <= a.Left || a.Bottom <= a.Top) return b;
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

bool Overlap(const RECT& a, const RECT& b) {
  return std::max(a.Left, b.Left) < std::min(a.Right, b.Right) && std::max(a.Top, b.Top) < std::min(a.Bottom, b.Bottom);
}

// Scales the frame onto `target` of the surface, inside `visible`, and notes where it shows.
void Draw(SurfaceSlot& slot, HWND top, WindowSurface& surface, const RECT& target, const Region& visible) {
  slot.top = top;
  slot.target = target;
  slot.shows.clear();
  const Frame& frame = slot.shown;
  if (target.Width() <= 0 || target.Height() <= 0 || frame.width <= 0 || frame.height <= 0) return;
  for (const pixman_box32_t& box : visible.Rects()) {
    const RECT clip{std::max(box.x1, 0), std::max(box.y1, 0), std::min(box.x2, surface.width),
                    std::min(box.y2, surface.height)};
    if (clip.Right <= clip.Left || clip.Bottom <= clip.Top) continue;
    DrawVideoPicture(frame.pixels.data(), frame.width, frame.height, surface.pixels.data(),
                     static_cast<ptrdiff_t>(surface.width) * 4, target, clip);
    slot.shows.push_back(clip);
  }
  surface.dirty = Unite(surface.dirty, visible.Bounds());
}

}  // namespace

void DrawVideoPicture(const uint32_t* pixels, int width, int height, uint32_t* surface, ptrdiff_t pitch,
                      const RECT& target, const RECT& clip) {
  const int targetWidth = target.Width(), targetHeight = target.Height();
  const int left = std::max(clip.Left, target.Left), right = std::min(clip.Right, target.Right);
  const int top = std::max(clip.Top, target.Top), bottom = std::min(clip.Bottom, target.Bottom);
  if (right <= left || bottom <= top || width <= 0 || height <= 0) return;
  std::vector<int> sourceX(static_cast<size_t>(right - left));
  for (int x = left; x < right; ++x)
    sourceX[x - left] = static_cast<int>(static_cast<int64_t>(x - target.Left) * width / targetWidth);
  for (int y = top; y < bottom; ++y) {
    const int sy = static_cast<int>(static_cast<int64_t>(y - target.Top) * height / targetHeight);
    const uint32_t* source = pixels + static_cast<size_t>(sy) * width;
    uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(surface) + y * pitch) + left;
    // GDI's alpha byte (0), as everything else painted on the surface.
    for (size_t x = 0; x < sourceX.size(); ++x) row[x] = source[sourceX[x]] & 0x00FFFFFF;
  }
}

void ForEachVideoPicture(HWND topLevel, const std::function<void(const VideoPicture&)>& each) {
  std::lock_guard<std::mutex> lock(gSurfaceMutex);
  for (const auto& [window, slot] : gSurfaceSlots) {
    if (slot.top != topLevel || slot.shows.empty()) continue;
    each({slot.shown.pixels.data(), slot.shown.width, slot.shown.height, slot.target, &slot.shows});
  }
}

RECT FitPicture(int pictureWidth, int pictureHeight, int width, int height) {
  if (width <= 0 || height <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return {};
  int64_t fittedWidth = width, fittedHeight = height;
  // Rounded to the nearest pixel, so that a picture of the area's shape fills it whole.
  if (int64_t{pictureWidth} * height > int64_t{pictureHeight} * width)
    fittedHeight = (int64_t{width} * pictureHeight * 2 + pictureWidth) / (int64_t{pictureWidth} * 2);
  else
    fittedWidth = (int64_t{height} * pictureWidth * 2 + pictureHeight) / (int64_t{pictureHeight} * 2);
  fittedWidth = std::max<int64_t>(fittedWidth, 1);
  fittedHeight = std::max<int64_t>(fittedHeight, 1);
  const int left = static_cast<int>((width - fittedWidth) / 2);
  const int top = static_cast<int>((height - fittedHeight) / 2);
  return {left, top, left + static_cast<int>(fittedWidth), top + static_cast<int>(fittedHeight)};
}

BOOL VideoSurfaceShowFrame(HWND window, const void* pixels, int width, int height, int stride) {
  if (!pixels || width <= 0 || height <= 0 || stride < static_cast<int64_t>(width) * 4 || width > 16384 ||
      height > 16384) {
    return FALSE;
  }
  bool wake;
  {
    std::lock_guard<std::mutex> lock(gSurfaceMutex);
    SurfaceSlot& slot = gSurfaceSlots[window];
    slot.incoming.width = width;
    slot.incoming.height = height;
    slot.incoming.pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
      std::memcpy(slot.incoming.pixels.data() + static_cast<size_t>(y) * width,
                  static_cast<const uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * stride, static_cast<size_t>(width) * 4);
    }
    wake = !slot.pending;
    slot.pending = true;
  }
  // One wake-up per frame shown: the loop presents when it goes idle after it.
  if (wake && !PostMessage(window, WM_NULL, 0, 0)) {
    std::lock_guard<std::mutex> lock(gSurfaceMutex);
    gSurfaceSlots.erase(window);
    return FALSE;
  }
  return TRUE;
}

void VideoSurfaceClear(HWND window) {
  {
    std::lock_guard<std::mutex> lock(gSurfaceMutex);
    auto found = gSurfaceSlots.find(window);
    if (found == gSurfaceSlots.end()) return;
    // The last picture stays on the surface until the window paints itself again, which only
    // the user-interface thread can ask for.
    found->second.cleared = true;
    found->second.pending = false;
  }
  if (!PostMessage(window, WM_NULL, 0, 0)) {
    std::lock_guard<std::mutex> lock(gSurfaceMutex);
    gSurfaceSlots.erase(window);
  }
}

void ComposeVideoSurfaces() {
  bool dropped = false;  // a stopped video's pictures were freed
  {
    std::lock_guard<std::mutex> lock(gSurfaceMutex);
    for (auto it = gSurfaceSlots.begin(); it != gSurfaceSlots.end();) {
      Window* w = WindowFromHandle(it->first);
      if (!w) {
        it = gSurfaceSlots.erase(it);
        continue;
      }
      SurfaceSlot& slot = it->second;
      if (slot.cleared) {
        InvalidateRect(it->first, nullptr, TRUE);
        slot.cleared = false;
        slot.shown = Frame{};
        dropped = true;
        slot.drawn = RECT{};
        slot.top = nullptr;
        // A frame of what plays next may have come already.
        if (!slot.pending) {
          it = gSurfaceSlots.erase(it);
          continue;
        }
      }
      bool fresh = slot.pending;
      if (slot.pending) {
        std::swap(slot.shown, slot.incoming);
        slot.pending = false;
      }
      ++it;
      // Until drawn again, no surface holds the new frame: only where it is drawn does it show.
      if (fresh) slot.top = nullptr;
      Window* top = TopLevelOf(w);
      if (!top || !top->surface || !IsReallyVisible(w) || slot.shown.pixels.empty()) {
        slot.top = nullptr;
        continue;
      }
      const RECT picture =
          FitPicture(slot.shown.width, slot.shown.height, w->clientRect.Width(), w->clientRect.Height());
      if (picture != slot.drawn) {
        // The bars of the last picture may lie where this one does not reach: the window paints
        // them again, and the picture follows once that painting is done.
        const bool first = IsRectEmpty(&slot.drawn);
        slot.drawn = picture;
        if (!first) {
          slot.top = nullptr;
          InvalidateRect(w->handle, nullptr, TRUE);
          continue;
        }
      }
      POINT client = ClientOrigin(w);
      POINT origin = WindowOrigin(top);
      RECT target = picture;
      OffsetRect(&target, client.X - origin.X, client.Y - origin.Y);
      // Drawn when a new frame came, or when the window's own painting went over the last one.
      if (!fresh && !Overlap(top->surface->dirty, target)) continue;
      Region visible;
      if (!VisibleRegion(w, DCX_CLIPCHILDREN | DCX_CLIPSIBLINGS, &visible)) {
        slot.top = nullptr;
        continue;
      }
      visible.Intersect(target);
      Draw(slot, top->handle, *top->surface, target, visible);
    }
  }
  // The player gave its memory back to the system when it stopped, before these pictures went
  // (at 4K two of 32 MB): without a trim here they stayed with the process as free memory.
  if (dropped) malloc_trim(0);
}

void VideoSurfaceEnd() {
  std::lock_guard<std::mutex> lock(gSurfaceMutex);
  gSurfaceSlots.clear();
}
