/*
 * Draws filled and outlined shapes, and single pixels, onto a DC's surface. Coordinates are first
 * mapped from logical to surface space; shapes then become regions that are filled with a brush
 * pattern and a raster operation, and outlines are either such regions or stroked paths. The three
 * box-based shapes share one routine that takes the shape as a function, so fill and frame come
 * from the same geometry. Pixel access goes straight to the surface and therefore tests the clip
 * itself.
 */
#include <algorithm>
#include <vector>

#include "gdi/DcPaint.h"
#include "gdi/Drawing.h"
#include "gdi/PenBrushObjects.h"
#include "gdi/PenStroke.h"
#include "gdi/Rasterizer.h"

namespace {

constexpr uint8_t kFillPatCopy = 0xF0;
constexpr uint8_t kPatInvert = 0x5A;
constexpr uint8_t kDstInvert = 0x55;

using ShapeFn = Region (*)(const RECT& box, int cornerWidth, int cornerHeight);

Region BoxShape(const RECT& box, int, int) { return Region(box); }
Region EllipseShape(const RECT& box, int, int) { return EllipseRegion(box); }
Region RoundShape(const RECT& box, int w, int h) { return RoundRectRegion(box, w, h); }

// Rectangle, Ellipse and RoundRect: the brush fills the inside, the pen draws a frame of its width
// centred on the outline through the box's outer pixels (inside it for PS_INSIDEFRAME). Without a
// pen the filled shape is one pixel smaller at the right and bottom, as in GDI.
BOOL DrawShape(HDC handle, RECT box, ShapeFn shape, int cornerWidth, int cornerHeight) {
  DeviceContext* dc = LookupDc(handle);
  if (!dc) return FALSE;
  // Corners are put in order first because the arithmetic below relies on Left <= Right and Top <=
  // Bottom.
  if (box.Left > box.Right) std::swap(box.Left, box.Right);
  if (box.Top > box.Bottom) std::swap(box.Top, box.Bottom);
  box = dc->ToSurface(box);
  const PenInfo pen = CurrentPen(*dc);
  const uint8_t mix = Rop3FromRop2(dc->attrs.rop2);
  BrushPattern brush;
  const bool filled = RealizeBrush(*dc, nullptr, brush);
  if (!pen.visible) {
    if (filled) {
      const RECT inner{box.Left, box.Top, box.Right - 1, box.Bottom - 1};
      FillSurfaceRegion(*dc, shape(inner, cornerWidth, cornerHeight), brush, mix);
    }
    return TRUE;
  }
  const int w = pen.width;
  // The outline runs through pixels Left and Right - 1. For a box 0..10 and width 3, before is 1,
  // so outer is -1..11 and inner 2..8: three pixels around pixel 0 and three around pixel 9. With
  // insideFrame, outer stays 0..10 and inner is 3..7.
  const int before = pen.insideFrame ? 0 : w / 2;
  const RECT outer{box.Left - before, box.Top - before, box.Right - 1 - before + (pen.insideFrame ? 1 : w),
                   box.Bottom - 1 - before + (pen.insideFrame ? 1 : w)};
  const RECT inner{outer.Left + w, outer.Top + w, outer.Right - w, outer.Bottom - w};
  const Region outerShape = shape(outer, cornerWidth, cornerHeight);
  // The corner ellipse loses the pen width on both sides, so the inner curve keeps the same centre
  // as the outer one and the frame has even thickness. Corners of 10 with width 3 shrink to 4; the
  // clamp stops wide pens from giving negative sizes.
  const Region innerShape = shape(inner, std::max(0, cornerWidth - 2 * w), std::max(0, cornerHeight - 2 * w));
  // The fill ends where the frame begins. Under a mixing mode such as XOR, overlapping them would
  // change the shared pixels twice.
  if (filled) FillSurfaceRegion(*dc, innerShape, brush, mix);
  // A one-pixel box with a pen that is not solid is stroked as a closed path rather than filled as
  // a region, so the pen can follow the outline from corner to corner. The corners are the outer
  // pixels, 0 and 9 for a box 0..10.
  if (w == 1 && pen.kind != PS_SOLID && shape == &BoxShape) {
    const POINT corners[4] = {{box.Left, box.Top}, {box.Right - 1, box.Top}, {box.Right - 1, box.Bottom - 1},
                              {box.Left, box.Bottom - 1}};
    StrokePath(*dc, corners, 4, true);
    return TRUE;
  }
  Region frame(outerShape);
  frame.Subtract(innerShape);
  FillWithPen(*dc, frame);
  return TRUE;
}

}  // namespace

int FillRect(HDC handle, const RECT* rect, HBRUSH brush) {
  DeviceContext* dc = LookupDc(handle);
  BrushObject* b = ResolveBrush(brush);
  if (!dc || !rect || !b) return FALSE;
  BrushPattern pattern;
  if (RealizeBrush(*dc, b, pattern)) FillSurfaceRect(*dc, SurfaceRect(*dc, *rect), pattern, kFillPatCopy);
  return TRUE;
}

int FrameRect(HDC handle, const RECT* rect, HBRUSH brush) {
  DeviceContext* dc = LookupDc(handle);
  BrushObject* b = ResolveBrush(brush);
  if (!dc || !rect || !b) return FALSE;
  const RECT r = SurfaceRect(*dc, *rect);
  BrushPattern pattern;
  // An empty width, or a brush that gives no pattern, draws nothing but counts as success.
  if (r.Left >= r.Right || !RealizeBrush(*dc, b, pattern)) return TRUE;
  Region frame(r);
  // Removing the rectangle shrunk by one pixel on each side leaves a border one pixel thick: 0..10
  // loses 1..9.
  frame.Subtract(RECT{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1});
  FillSurfaceRegion(*dc, frame, pattern, kFillPatCopy);
  return TRUE;
}

BOOL InvertRect(HDC handle, const RECT* rect) {
  DeviceContext* dc = LookupDc(handle);
  if (!dc || !rect) return FALSE;
  FillSurfaceRect(*dc, SurfaceRect(*dc, *rect), BrushPattern::Solid(0), kDstInvert);
  return TRUE;
}

BOOL DrawFocusRect(HDC handle, const RECT* rect) {
  DeviceContext* dc = LookupDc(handle);
  if (!dc || !rect) return FALSE;
  const RECT r = SurfaceRect(*dc, *rect);
  if (r.Left >= r.Right) return TRUE;
  // Every other pixel of the frame is inverted (a checkerboard tile XORed in), so a second call
  // restores what the first changed.
  BrushPattern dots;
  dots.solid = false;
  dots.width = dots.height = 2;
  dots.tile = {0x00FFFFFF, 0, 0, 0x00FFFFFF};
  // The tile is anchored to the rectangle's corner, so the same rectangle gets the same dots on
  // each call. XOR with white inverts a pixel and XOR with 0 keeps it.
  dots.originX = r.Left;
  dots.originY = r.Top;
  Region frame(r);
  frame.Subtract(RECT{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1});
  FillSurfaceRegion(*dc, frame, dots, kPatInvert);
  return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  return DrawShape(dc, {left, top, right, bottom}, &BoxShape, 0, 0);
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  return DrawShape(dc, {left, top, right, bottom}, &EllipseShape, 0, 0);
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
  return DrawShape(dc, {left, top, right, bottom}, &RoundShape, width, height);
}

BOOL PolyPolygon(HDC handle, const POINT* points, const INT* counts, int polygons) {
  DeviceContext* dc = LookupDc(handle);
  if (!dc || !points || !counts || polygons <= 0) return FALSE;
  int total = 0;
  for (int i = 0; i < polygons; ++i) {
    // Checked before the copy below, because the counts decide how many points are read from the
    // caller's array.
    if (counts[i] < 2) return FALSE;
    total += counts[i];
  }
  std::vector<POINT> path(points, points + total);
  for (POINT& p : path) p = dc->ToSurface(p);
  BrushPattern brush;
  if (RealizeBrush(*dc, nullptr, brush)) {
    // All polygons go into one region, so the fill mode decides what happens where they overlap,
    // such as holes. Outlines are stroked one by one afterwards, on top of the fill.
    FillSurfaceRegion(*dc, PolygonRegion(path.data(), counts, polygons, dc->attrs.polyFillMode), brush,
                      Rop3FromRop2(dc->attrs.rop2));
  }
  const POINT* start = path.data();
  for (int i = 0; i < polygons; ++i) {
    StrokePath(*dc, start, counts[i], true);
    start += counts[i];
  }
  return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) { return PolyPolygon(dc, points, &count, 1); }

COLORREF SetPixel(HDC handle, int x, int y, COLORREF colour) {
  DeviceContext* dc = LookupDc(handle);
  if (!dc) return CLR_INVALID;
  const POINT p = dc->ToSurface(POINT{x, y});
  // WritePixels receives just the surface and knows nothing of the DC's clip, so the test has to
  // happen here.
  if (!dc->Clip().Contains(p.X, p.Y)) return CLR_INVALID;
  uint32_t pixel = PixelFromColorRef(colour);
  WritePixels(dc->Surface(), p.X, p.Y, 1, &pixel);
  // Read back so that the answer is the colour the surface really holds, which can differ from the
  // requested one when its format has fewer colours.
  ReadPixels(dc->Surface(), p.X, p.Y, 1, &pixel);
  return ColorRefFromPixel(pixel);
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF colour) { return SetPixel(dc, x, y, colour) != CLR_INVALID; }

COLORREF GetPixel(HDC handle, int x, int y) {
  DeviceContext* dc = LookupDc(handle);
  if (!dc) return CLR_INVALID;
  const POINT p = dc->ToSurface(POINT{x, y});
  if (!dc->Clip().Contains(p.X, p.Y)) return CLR_INVALID;
  uint32_t pixel = 0;
  ReadPixels(dc->Surface(), p.X, p.Y, 1, &pixel);
  return ColorRefFromPixel(pixel);
}
