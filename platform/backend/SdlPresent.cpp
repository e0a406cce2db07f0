#include "backend/SdlBackend.h"

#include <algorithm>
#include <utility>

#include "user/Rects.h"
#include "user/VideoSurface.h"

void SdlBackend::Present(HWND handle, const PixelSurface& surface, const RECT& dirty) {
  auto it = FWindows.find(handle);
  if (it == FWindows.end()) return;
  SDL_Surface* target = SDL_GetWindowSurface(it->second.window);
  if (!target) return;
  SDL_Rect changed;
  if (FScale.Enlarges()) {
    changed = PresentEnlarged(handle, surface, dirty, target);
  } else {
    RECT area{std::max(dirty.Left, 0), std::max(dirty.Top, 0), std::min({dirty.Right, surface.width, target->w}),
              std::min({dirty.Bottom, surface.height, target->h})};
    if (area.Right <= area.Left || area.Bottom <= area.Top) return;
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    auto* destination = static_cast<uint8_t*>(target->pixels) + static_cast<ptrdiff_t>(area.Top) * target->pitch +
                        area.Left * target->format->BytesPerPixel;
    SDL_ConvertPixels(area.Width(), area.Height(), SDL_PIXELFORMAT_XRGB8888, surface.Row(area.Top) + area.Left * 4,
                      static_cast<int>(surface.pitch), target->format->format, destination, target->pitch);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    changed = {area.Left, area.Top, area.Width(), area.Height()};
  }
  if (changed.w <= 0 || changed.h <= 0) return;
  SDL_UpdateWindowSurfaceRects(it->second.window, &changed, 1);
  it->second.presented = true;
  if (std::exchange(it->second.firstFrameDue, false)) RedrawScreenFor(handle);
}

// Each of the program's pixels becomes a square of the desktop's, with no filter: the picture is
// as sharp as the factor allows. A window the desktop sized between two of the program's pixels
// shows as much of the last one as fits.
SDL_Rect SdlBackend::PresentEnlarged(HWND handle, const PixelSurface& surface, const RECT& dirty, SDL_Surface* target) {
  const int factor = FScale.Factor();
  const RECT area{std::max(dirty.Left, 0), std::max(dirty.Top, 0),
                  std::min({dirty.Right, surface.width, FScale.ToProgram(target->w + factor - 1)}),
                  std::min({dirty.Bottom, surface.height, FScale.ToProgram(target->h + factor - 1)})};
  if (area.Right <= area.Left || area.Bottom <= area.Top) return {};
  const RECT device{FScale.ToDevice(area.Left), FScale.ToDevice(area.Top),
                    std::min(FScale.ToDevice(area.Right), target->w),
                    std::min(FScale.ToDevice(area.Bottom), target->h)};
  const auto* source = reinterpret_cast<const uint32_t*>(surface.Row(area.Top) + area.Left * 4);
  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  // X servers' windows of 24 bits hold the program's own pixel format: enlarged straight into it.
  if (target->format->format == SDL_PIXELFORMAT_XRGB8888) {
    auto* destination = static_cast<uint8_t*>(target->pixels) + static_cast<ptrdiff_t>(device.Top) * target->pitch +
                        device.Left * 4;
    EnlargePixels(source, surface.pitch, factor, reinterpret_cast<uint32_t*>(destination), target->pitch,
                  device.Width(), device.Height());
    DrawVideoEnlarged(handle, device, {0, 0}, static_cast<uint32_t*>(target->pixels), target->pitch);
  } else {
    FEnlarged.resize(static_cast<size_t>(device.Width()) * device.Height());
    EnlargePixels(source, surface.pitch, factor, FEnlarged.data(), device.Width() * sizeof(uint32_t), device.Width(),
                  device.Height());
    DrawVideoEnlarged(handle, device, device.TopLeft(), FEnlarged.data(), device.Width() * sizeof(uint32_t));
    auto* destination = static_cast<uint8_t*>(target->pixels) + static_cast<ptrdiff_t>(device.Top) * target->pitch +
                        device.Left * target->format->BytesPerPixel;
    SDL_ConvertPixels(device.Width(), device.Height(), SDL_PIXELFORMAT_XRGB8888, FEnlarged.data(),
                      device.Width() * static_cast<int>(sizeof(uint32_t)), target->format->format, destination,
                      target->pitch);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  return {device.Left, device.Top, device.Width(), device.Height()};
}

// Video is drawn again at the desktop's resolution over its enlarged picture: the frames are
// larger than the program's preview, and each of their pixels that fits shows.
void SdlBackend::DrawVideoEnlarged(HWND handle, const RECT& device, POINT bufferOrigin, uint32_t* buffer,
                                   ptrdiff_t pitch) {
  ForEachVideoPicture(handle, [&](const VideoPicture& picture) {
    RECT target = FScale.ToDevice(picture.target);
    OffsetRect(&target, -bufferOrigin.X, -bufferOrigin.Y);
    for (const RECT& shows : *picture.shows) {
      RECT clip;
      const RECT part = FScale.ToDevice(shows);
      if (!IntersectRect(&clip, &part, &device)) continue;
      OffsetRect(&clip, -bufferOrigin.X, -bufferOrigin.Y);
      DrawVideoPicture(picture.pixels, picture.width, picture.height, buffer, pitch, target, clip);
    }
  });
}

// A compositor may put a window it did not frame (a popup: override-redirect) on its screen only
// as it next draws the screen for another reason: weston's Xwayland gives the new window no output
// until then, so its frames ask for no drawing, and Xwayland, waiting for that output to take one,
// sends none after the first. A hint or the ribbon's key tips, shown over windows that did not
// change, never reached the screen (a move of the pointer brought them). Another window of ours on
// the screen presents a pixel of its picture again with the popup's first frame: the desktop draws
// its screen, the popup on it.
void SdlBackend::RedrawScreenFor(HWND popup) {
  for (const auto& [handle, native] : FWindows) {
    if (handle == popup || !native.presented || native.firstFrameDue ||
        (SDL_GetWindowFlags(native.window) & (SDL_WINDOW_SHOWN | SDL_WINDOW_MINIMIZED)) != SDL_WINDOW_SHOWN)
      continue;
    const SDL_Rect pixel{0, 0, 1, 1};
    // A window resized since it last presented has no picture until it presents again.
    if (SDL_UpdateWindowSurfaceRects(native.window, &pixel, 1) == 0) return;
  }
}
