/*
 * Implements the calls that create, save, query and change device contexts and the objects
 * selected into them. A call that works on a DC first resolves its handle with LookupDc and
 * answers its own failure value when that finds nothing. Plain attributes go through small helpers
 * that take a pointer to a DcAttributes member, so SaveDC and RestoreDC cover them by copying that
 * one struct. Bitmaps need more: selecting one also changes its selectedInto link and the DC's
 * surface, so SelectObject and RestoreDC both go through AttachBitmap.
 */
#include "gdi/DeviceContexts.h"

#include <atomic>

#include "gdi/BitmapObject.h"
#include "gdi/DcState.h"
#include "gdi/DcSurface.h"
#include "gdi/RegionObject.h"
#include "gdi/Regions.h"
#include "gdi/StockObjects.h"
#include "gdi/SysMetrics.h"

namespace {

// Selects `bitmap` into a memory DC: a bitmap lives in one DC at a time (the stock one in all).
bool AttachBitmap(DeviceContext& dc, BitmapObject* bitmap) {
  // The stock bitmap is shared by many DCs, so no owner is recorded for it and the test below does
  // not apply.
  const bool stock = bitmap->Handle() == StockBitmap();
  // Refused before anything is changed, so a failed selection leaves the DC and both bitmaps as
  // they were.
  if (!stock && bitmap->selectedInto && bitmap->selectedInto != &dc) return false;
  // The old link is cleared before the new one is set. In the other order, selecting the bitmap
  // that is already in this DC would leave it marked as free.
  if (auto* old = dc.attrs.bitmap.as<BitmapObject>(); old && old->selectedInto == &dc) old->selectedInto = nullptr;
  if (!stock) bitmap->selectedInto = &dc;
  dc.attrs.bitmap = GdiObjectRef(bitmap);
  // Origin (0, 0) and no visible region: drawing may reach the whole bitmap, less what the DC's
  // own clip region cuts away.
  dc.SetSurface(bitmap->Surface(), {}, nullptr);
  return true;
}

// Stores a value in one attribute and answers the old one, or `failure` without a DC. The value is
// stored unchecked, so callers test or mask it first.
template <class Field, class Value>
Value Exchange(HDC handle, Field DcAttributes::*field, Value value, Value failure) {
  DeviceContext* dc = LookupDc(handle);
  if (!dc) return failure;
  Value old = static_cast<Value>(dc->attrs.*field);
  dc->attrs.*field = value;
  return old;
}

// The reading half of Exchange: `failure` is what the getter answers for a stale handle.
template <class Field, class Value>
Value Read(HDC handle, Field DcAttributes::*field, Value failure) {
  DeviceContext* dc = LookupDc(handle);
  return dc ? static_cast<Value>(dc->attrs.*field) : failure;
}

// Sets or shifts one of the DC's points. A point at (10, 5) moved by a relative (3, -2) becomes
// (13, 3), and `previous` receives (10, 5). The clip needs no update here, since it is kept in
// device coordinates, which the window and viewport origins do not move.
BOOL SetPoint(HDC handle, POINT DcAttributes::*field, POINT value, POINT* previous, bool relative) {
  DeviceContext* dc = LookupDc(handle);
  if (!dc) return FALSE;
  POINT& point = dc->attrs.*field;
  if (previous) *previous = point;
  point = relative ? POINT{point.X + value.X, point.Y + value.Y} : value;
  return TRUE;
}

BOOL GetPoint(HDC handle, POINT DcAttributes::*field, POINT* out) {
  DeviceContext* dc = LookupDc(handle);
  if (!dc || !out) return FALSE;
  *out = dc->attrs.*field;
  return TRUE;
}

// 25.4 mm per inch at 96 pixels per inch is pixels * 254 / 960; adding 480, half the divisor,
// rounds to the nearest. 1920 pixels give 508 mm. The product is taken in 64 bits because it would
// overflow an int above some 8.4 million pixels.
int Millimetres(int pixels) { return static_cast<int>((static_cast<int64_t>(pixels) * 254 + 480) / 960); }

// Holds no colours: it exists to give palettes a handle of the right type that can be selected and
// deleted.
class PaletteObject : public GdiObject {
 public:
  PaletteObject() : GdiObject(OBJ_PAL) {}
};

}  // namespace

// The DC passed in is ignored, stale or not, because the new one does not depend on it.
HDC CreateCompatibleDC(HDC) { return RegisterGdiObjectAs<HDC>(std::make_unique<DeviceContext>(OBJ_MEMDC)); }

HDC CreateSurfaceDC(const PixelSurface& surface, POINT origin, HRGN visible) {
  auto dc = std::make_unique<DeviceContext>(OBJ_DC);
  // The surface is set before the DC is registered, so its handle never names a DC that has no
  // pixels yet.
  dc->SetSurface(surface, origin, LookupRegion(visible));
  return RegisterGdiObjectAs<HDC>(std::move(dc));
}

HDC CreateSurfaceDC(const PixelSurface& surface, POINT origin, const Region& visible) {
  auto dc = std::make_unique<DeviceContext>(OBJ_DC);
  dc->SetSurface(surface, origin, &visible);
  return RegisterGdiObjectAs<HDC>(std::move(dc));
}

BOOL MoveSurfaceDC(HDC handle, const PixelSurface& surface) {
  DeviceContext* dc = LookupDc(handle);
  // Memory DCs are refused: their surface has to stay that of the selected bitmap.
  if (!dc || dc->IsMemoryDc()) return FALSE;
  dc->MoveToSurface(surface);
  return TRUE;
}

BOOL ResetSurfaceDC(HDC handle, const PixelSurface& surface, POINT origin, const Region& visible) {
  DeviceContext* dc = LookupDc(handle);
  if (!dc || dc->IsMemoryDc()) return FALSE;
  // Only the surface, origin and visible region are replaced; attrs and the saved states are not
  // touched.
  dc->SetSurface(surface, origin, &visible);
  return TRUE;
}

BOOL DeleteDC(HDC handle) {
  // Keeps this call to DCs, as DeleteObject keeps to the other objects.
  if (!LookupDc(handle)) return FALSE;
  return DestroyGdiObject(handle) ? TRUE : FALSE;
}

int SaveDC(HDC handle) {
  DeviceContext* dc = LookupDc(handle);
  if (!dc) return 0;
  // Copies attrs alone: the path, the surface and the DC's origin are not part of a saved state.
  dc->saved.push_back(dc->attrs);
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int savedDC) {
  DeviceContext* dc = LookupDc(handle);
  if (!dc) return FALSE;
  const int depth = static_cast<int>(dc->saved.size());
  // With three saved states, -1 gives 3 + 1 - 1 = 3, the newest, and -3 gives 1, the oldest. -4
  // gives 0 and is refused below, as is a savedDC of 0.
  const int level = savedDC < 0 ? depth + 1 + savedDC : savedDC;
  if (level < 1 || level > depth) return FALSE;
  DcAttributes restored = std::move(dc->saved[static_cast<size_t>(level - 1)]);
  // Drops the restored state along with those above it: restoring level 2 of 3 leaves one.
  dc->saved.resize(static_cast<size_t>(level - 1));
  GdiObjectRef bitmap = restored.bitmap;
  const bool bitmapChanged = bitmap.get() != dc->attrs.bitmap.get();
  // The current bitmap stays in attrs through the swap, so that AttachBitmap finds it as the old
  // one and clears its selectedInto. If the saved bitmap has since gone into another DC,
  // AttachBitmap refuses and the current one stays selected.
  restored.bitmap = dc->attrs.bitmap;
  dc->attrs = std::move(restored);
  if (bitmapChanged && bitmap) AttachBitmap(*dc, bitmap.as<BitmapObject>());
  // attrs.clip and hasClip were replaced, so the effective clip must be worked out again even when
  // the bitmap stayed the same.
  dc->ClipChanged();
  return TRUE;
}

BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous) {
  return SetPoint(dc, &DcAttributes::windowOrg, {x, y}, previous, false);
}
BOOL GetWindowOrgEx(HDC dc, POINT* origin) { return GetPoint(dc, &DcAttributes::windowOrg, origin); }
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* previous) {
  return SetPoint(dc, &DcAttributes::windowOrg, {dx, dy}, previous, true);
}
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous) {
  return SetPoint(dc, &DcAttributes::viewportOrg, {x, y}, previous, false);
}
BOOL GetViewportOrgEx(HDC dc, POINT* origin) { return GetPoint(dc, &DcAttributes::viewportOrg, origin); }
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* previous) {
  return SetPoint(dc, &DcAttributes::viewportOrg, {dx, dy}, previous, true);
}
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous) {
  return SetPoint(dc, &DcAttributes::brushOrg, {x, y}, previous, false);
}
BOOL GetBrushOrgEx(HDC dc, POINT* origin) { return GetPoint(dc, &DcAttributes::brushOrg, origin); }
BOOL GetCurrentPositionEx(HDC dc, POINT* position) { return GetPoint(dc, &DcAttributes::currentPosition, position); }

BOOL GetDCOrgEx(HDC handle, POINT* origin) {
  DeviceContext* dc = LookupDc(handle);
  if (!dc || !origin) return FALSE;
  *origin = dc->DcOrigin();
  return TRUE;
}

// With the window origin at (10, 0) and the viewport origin at (100, 50), the point (15, 5)
// becomes (105, 55). The DC's offset on its surface is left out, as device points are relative to
// it. A null array passes when count is 0.
BOOL LPtoDP(HDC handle, POINT* points, int count) {
  DeviceContext* dc = LookupDc(handle);
  if (!dc || (!points && count > 0)) return FALSE;
  const int dx = dc->attrs.viewportOrg.X - dc->attrs.windowOrg.X;
  const int dy = dc->attrs.viewportOrg.Y - dc->attrs.windowOrg.Y;
  for (int i = 0; i < count; ++i) points[i] = {points[i].X + dx, points[i].Y + dy};
  return TRUE;
}

// The exact inverse of LPtoDP: the mapping only shifts, so nothing is lost to rounding.
BOOL DPtoLP(HDC handle, POINT* points, int count) {
  DeviceContext* dc = LookupDc(handle);
  if (!dc || (!points && count > 0)) return FALSE;
  const int dx = dc->attrs.windowOrg.X - dc->attrs.viewportOrg.X;
  const int dy = dc->attrs.windowOrg.Y - dc->attrs.viewportOrg.Y;
  for (int i = 0; i < count; ++i) points[i] = {points[i].X + dx, points[i].Y + dy};
  return TRUE;
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
  DeviceContext* dc = LookupDc(handle);
  GdiObject* target = LookupGdiObject(object);
  if (!dc || !target) return nullptr;
  // Stays null only for kinds that return inside the switch, so it can be used after it. Palettes
  // end in the default case and are selected with SelectPalette.
  GdiObjectRef* slot = nullptr;
  switch (target->Type()) {
    case OBJ_PEN:
    case OBJ_EXTPEN: slot = &dc->attrs.pen; break;
    case OBJ_BRUSH: slot = &dc->attrs.brush; break;
    case OBJ_FONT: slot = &dc->attrs.font; break;
    case OBJ_REGION: {
      // Selecting a region sets the clip region and answers its kind.
      const int kind = SelectClipRgn(handle, static_cast<HRGN>(object));
      return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(kind));
    }
    case OBJ_BITMAP: {
      if (!dc->IsMemoryDc()) return nullptr;
      // Read first, because AttachBitmap overwrites the slot.
      HGDIOBJ previous = dc->attrs.bitmap.Handle();
      return AttachBitmap(*dc, static_cast<BitmapObject*>(target)) ? previous : nullptr;
    }
    default: return nullptr;
  }
  HGDIOBJ previous = slot->Handle();
  *slot = GdiObjectRef(target);
  return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
  GdiObject* target = LookupGdiObject(object);
  // DCs are left to DeleteDC; icons and cursors are refused here too.
  if (!target || target->Type() == OBJ_DC || target->Type() == OBJ_MEMDC || target->Type() == OBJ_ICONCURSOR) {
    return FALSE;
  }
  return DestroyGdiObject(object) ? TRUE : FALSE;
}

HGDIOBJ GetStockObject(int index) { return StockObject(index); }

HGDIOBJ GetCurrentObject(HDC handle, UINT type) {
  DeviceContext* dc = LookupDc(handle);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return dc->attrs.pen.Handle();
    case OBJ_BRUSH: return dc->attrs.brush.Handle();
    case OBJ_FONT: return dc->attrs.font.Handle();
    case OBJ_BITMAP: return dc->attrs.bitmap.Handle();
    case OBJ_PAL: return dc->attrs.palette.Handle();
    default: return nullptr;
  }
}

DWORD GetObjectType(HGDIOBJ object) {
  GdiObject* target = LookupGdiObject(object);
  // Icons and cursors share the object lookup but answer 0, just like an unknown handle.
  return target && target->Type() != OBJ_ICONCURSOR ? target->Type() : 0;
}

int GetObject(HGDIOBJ object, int size, void* buffer) {
  GdiObject* target = LookupGdiObject(object);
  // A size of 0 or less is accepted only with a null buffer, when the caller asks for the size
  // needed.
  if (!target || (buffer && size <= 0)) return 0;
  return target->GetObjectRecord(size, buffer);
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  // Clearing the top byte means a stored colour can never equal CLR_INVALID, so that answer always
  // means failure.
  return Exchange(dc, &DcAttributes::textColor, colour & 0x00FFFFFF, CLR_INVALID);
}
COLORREF GetTextColor(HDC dc) { return Read(dc, &DcAttributes::textColor, CLR_INVALID); }
COLORREF SetBkColor(HDC dc, COLORREF colour) {
  return Exchange(dc, &DcAttributes::bkColor, colour & 0x00FFFFFF, CLR_INVALID);
}
COLORREF GetBkColor(HDC dc) { return Read(dc, &DcAttributes::bkColor, CLR_INVALID); }
int SetBkMode(HDC dc, int mode) {
  // 0 is not a valid mode, so it can stand for failure; a rejected mode leaves the attribute
  // unchanged. The other mode setters follow the same rule.
  return mode == TRANSPARENT || mode == OPAQUE ? Exchange(dc, &DcAttributes::bkMode, mode, 0) : 0;
}
int GetBkMode(HDC dc) { return Read(dc, &DcAttributes::bkMode, 0); }
int SetROP2(HDC dc, int mode) {
  return mode >= R2_BLACK && mode <= R2_WHITE ? Exchange(dc, &DcAttributes::rop2, mode, 0) : 0;
}
int GetROP2(HDC dc) { return Read(dc, &DcAttributes::rop2, 0); }
int SetStretchBltMode(HDC dc, int mode) {
  return mode >= BLACKONWHITE && mode <= HALFTONE ? Exchange(dc, &DcAttributes::stretchMode, mode, 0) : 0;
}
int GetStretchBltMode(HDC dc) { return Read(dc, &DcAttributes::stretchMode, 0); }
int SetPolyFillMode(HDC dc, int mode) {
  return mode == ALTERNATE || mode == WINDING ? Exchange(dc, &DcAttributes::polyFillMode, mode, 0) : 0;
}
int GetPolyFillMode(HDC dc) { return Read(dc, &DcAttributes::polyFillMode, 0); }
// The flags are stored as given, with no range test.
UINT SetTextAlign(HDC dc, UINT align) { return Exchange(dc, &DcAttributes::textAlign, align, GDI_ERROR); }
UINT GetTextAlign(HDC dc) { return Read(dc, &DcAttributes::textAlign, GDI_ERROR); }
COLORREF SetDCBrushColor(HDC dc, COLORREF colour) {
  return Exchange(dc, &DcAttributes::dcBrushColor, colour & 0x00FFFFFF, CLR_INVALID);
}
COLORREF GetDCBrushColor(HDC dc) { return Read(dc, &DcAttributes::dcBrushColor, CLR_INVALID); }
COLORREF SetDCPenColor(HDC dc, COLORREF colour) {
  return Exchange(dc, &DcAttributes::dcPenColor, colour & 0x00FFFFFF, CLR_INVALID);
}
COLORREF GetDCPenColor(HDC dc) { return Read(dc, &DcAttributes::dcPenColor, CLR_INVALID); }

namespace {
// Atomic, so that one thread may set the depth while another reads it in GetDeviceCaps.
std::atomic<int> screenBitsPerPixel{32};
}  // namespace

void SetScreenBitsPerPixel(int bits) { screenBitsPerPixel = bits > 0 ? bits : 32; }

int GetDeviceCaps(HDC handle, int index) {
  // The DC is only checked to exist: the answers are the same for memory and surface DCs.
  if (!LookupDc(handle)) return 0;
  switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZSIZE: return Millimetres(GetSystemMetrics(SM_CXSCREEN));
    case VERTSIZE: return Millimetres(GetSystemMetrics(SM_CYSCREEN));
    case HORZRES:
    case DESKTOPHORZRES: return GetSystemMetrics(SM_CXSCREEN);
    case VERTRES:
    case DESKTOPVERTRES: return GetSystemMetrics(SM_CYSCREEN);
    case BITSPIXEL: return screenBitsPerPixel;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT | RC_STRETCHBLT | RC_STRETCHDIB;
    case CLIPCAPS: return CP_RECTANGLE;
    case ASPECTX:
    case ASPECTY: return 36;
    // The diagonal of the 36 by 36 aspect above: the root of 2592 is about 50.9. Change the three
    // together.
    case ASPECTXY: return 51;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case COLORRES: return 24;
    case VREFRESH: return 60;
    case BLTALIGNMENT: return 0;
    case SHADEBLENDCAPS: return SB_CONST_ALPHA | SB_PIXEL_ALPHA | SB_GRAD_RECT | SB_GRAD_TRI;
    default: return 0;
  }
}

COLORREF GetNearestColor(HDC dc, COLORREF colour) { return LookupDc(dc) ? colour & 0x00FFFFFF : CLR_INVALID; }

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  // The entries are never read; a null pointer is the only input refused.
  if (!palette) return nullptr;
  return RegisterGdiObjectAs<HPALETTE>(std::make_unique<PaletteObject>());
}

HPALETTE SelectPalette(HDC handle, HPALETTE palette, BOOL) {
  DeviceContext* dc = LookupDc(handle);
  // The lookup asks for OBJ_PAL, so a handle of another kind yields null and the DC keeps its
  // palette.
  GdiObject* target = LookupGdiObject(palette, OBJ_PAL);
  if (!dc || !target) return nullptr;
  HPALETTE previous = static_cast<HPALETTE>(dc->attrs.palette.Handle());
  dc->attrs.palette = GdiObjectRef(target);
  return previous;
}

// 0 says that no palette entries were remapped, which is success; GDI_ERROR is kept for a missing
// DC.
UINT RealizePalette(HDC dc) { return LookupDc(dc) ? 0 : GDI_ERROR; }
