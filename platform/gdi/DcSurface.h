#pragma once
// DCs onto pixel memory owned by someone else: the window manager hands these out for BeginPaint,
// GetDC and GetWindowDC over a top-level window's backing surface.

#include "gdi/PixelSurface.h"
#include "gdi/Region.h"

// A DC whose device point (0, 0) is `origin` on `surface`, which draws only inside `visible`
// (a region in surface coordinates, copied; null for the whole surface). Its state is the default
// one (no clip region, origins at 0, stock objects); the clip region selected later is intersected
// with `visible`. The surface must outlive the DC; DeleteDC releases it.
HDC CreateSurfaceDC(const PixelSurface& surface, POINT origin, HRGN visible);
// The same with the visible region given directly, for callers that hold no region handle.
HDC CreateSurfaceDC(const PixelSurface& surface, POINT origin, const Region& visible);
// Moves such a DC onto other pixels when its owner replaces the surface (a window resized, whose
// surface keeps its top-left corner) or drops it (an empty surface: the DC then draws nowhere).
// The DC keeps its origin, its visible region and its state; drawing is cut to the new surface.
BOOL MoveSurfaceDC(HDC dc, const PixelSurface& surface);
// Gives such a DC a new origin and visible region on `surface` (its window moved, showed, hid or
// was uncovered), keeping its state: selected objects, its own clip region and origins.
BOOL ResetSurfaceDC(HDC dc, const PixelSurface& surface, POINT origin, const Region& visible);
