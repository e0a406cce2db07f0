// Window regions and layered windows: the shape a window has and how its top-level surface is
// blended onto the screen.

#include "gdi/Blits.h"
#include "gdi/DcSurface.h"
#include "gdi/DeviceContexts.h"
#include "gdi/RegionObject.h"
#include "gdi/Regions.h"
#include "user/Backend.h"
#include "user/Painting.h"
#include "user/WindowInternals.h"
#include "user/WindowPos.h"

// Both handles are resolved before anything changes, so an unknown window, or a region handle that
// names nothing, answers 0 and leaves window and region as they were. A null region is valid and
// takes the shape away.
int SetWindowRgn(HWND window, HRGN region, BOOL redraw) {
  Window* w = WindowFromHandle(window);
  if (!w) return 0;
  Region* shape = region ? LookupRegion(region) : nullptr;
  if (region && !shape) return 0;
  RECT oldRect = w->windowRect;
  bool visible = IsReallyVisible(w);
  // The backend reads the region before its handle goes.
  if (w->IsTopLevel() && w->nativeCreated) CurrentDisplayBackend().SetNativeWindowRegion(window, shape ? region : nullptr);
  if (shape) {
    // Copied, because shape points at the object that DeleteObject is about to destroy.
    w->windowRegion = std::make_unique<Region>(*shape);
    // The window owns the region from now on.
    DeleteObject(region);
  } else {
    w->windowRegion.reset();
  }
  if (redraw && visible) {
    // What a child stops covering has to be drawn by its parent, so the parent's area is
    // invalidated along with the window's own.
    if (w->IsChild()) InvalidateParentArea(w, oldRect);
    InvalidateWindowArea(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  }
  return 1;
}

int GetWindowRgn(HWND window, HRGN region) {
  Window* w = WindowFromHandle(window);
  Region* out = region ? LookupRegion(region) : nullptr;
  // A window without a shape answers ERROR just as a bad handle does, and the caller's region is
  // left untouched.
  if (!w || !out || !w->windowRegion) return ERROR;
  *out = *w->windowRegion;
  return out->Kind();
}

int GetWindowRgnBox(HWND window, RECT* rect) {
  Window* w = WindowFromHandle(window);
  if (!w || !rect || !w->windowRegion) return ERROR;
  *rect = w->windowRegion->Bounds();
  return w->windowRegion->Kind();
}

BOOL SetLayeredWindowAttributes(HWND window, COLORREF colorKey, BYTE alpha, DWORD flags) {
  Window* w = WindowFromHandle(window);
  if (!w || !(w->exStyle & WS_EX_LAYERED)) return FALSE;
  w->layeredKey = colorKey;
  w->layeredAlpha = alpha;
  w->layeredFlags = flags & (LWA_COLORKEY | LWA_ALPHA);
  // The constant key and alpha replace any per-pixel blending set by an earlier
  // UpdateLayeredWindow.
  w->perPixelAlpha = false;
  NativeLayeringChanged(w);
  // New blending touches every pixel, so the whole surface is marked dirty, not just a part.
  if (w->surface) w->surface->dirty = {0, 0, w->surface->width, w->surface->height};
  return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND window, COLORREF* colorKey, BYTE* alpha, DWORD* flags) {
  Window* w = WindowFromHandle(window);
  if (!w || !(w->exStyle & WS_EX_LAYERED)) return FALSE;
  if (colorKey) *colorKey = w->layeredKey;
  if (alpha) *alpha = w->layeredAlpha;
  if (flags) *flags = w->layeredFlags;
  return TRUE;
}

BOOL UpdateLayeredWindow(HWND window, HDC, POINT* position, SIZE* size, HDC sourceDC, POINT* sourcePoint,
                         COLORREF colorKey, const BLENDFUNCTION* blend, DWORD flags) {
  Window* w = WindowFromHandle(window);
  if (!w || !(w->exStyle & WS_EX_LAYERED) || !w->IsTopLevel()) return FALSE;
  // A missing position or size is filled in from the present rectangle: a window at (10, 20) given
  // only the size 200x80 stays at (10, 20). The surface is looked at only after this call.
  if (position || size) {
    RECT r = w->windowRect;
    int x = position ? position->X : r.Left;
    int y = position ? position->Y : r.Top;
    int cx = size ? size->cx : r.Width();
    int cy = size ? size->cy : r.Height();
    SetWindowPos(window, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  }
  w->layeredKey = colorKey;
  // Without a blend function the window counts as fully opaque.
  w->layeredAlpha = blend ? blend->SourceConstantAlpha : 255;
  w->layeredFlags = ((flags & ULW_COLORKEY) ? LWA_COLORKEY : 0) | (blend ? LWA_ALPHA : 0);
  // Per-pixel alpha needs a blend, its AC_SRC_ALPHA format and ULW_ALPHA together, while LWA_ALPHA
  // above needs the blend alone.
  w->perPixelAlpha = blend && (blend->AlphaFormat & AC_SRC_ALPHA) && (flags & ULW_ALPHA);
  NativeLayeringChanged(w);
  // Without a source only the attributes change and the old picture stays. The target DC draws
  // straight into the surface's pixels, four bytes each, so a width of 100 gives rows of 400
  // bytes.
  if (sourceDC && w->surface) {
    WindowSurface& surface = *w->surface;
    PixelSurface pixels = MakeSurface32(surface.pixels.data(), surface.width, surface.height, surface.width * 4);
    HDC target = CreateSurfaceDC(pixels, {0, 0}, nullptr);
    POINT from = sourcePoint ? *sourcePoint : POINT{};
    BitBlt(target, 0, 0, surface.width, surface.height, sourceDC, from.X, from.Y, SRCCOPY);
    DeleteDC(target);
    surface.dirty = {0, 0, surface.width, surface.height};
    surface.pictured = true;
  }
  // The layered window's new picture shows at once; other windows keep theirs until they painted
  // (a menu casting its shadow would otherwise reach the screen before its first paint).
  PresentDirtySurface(w);
  return TRUE;
}
