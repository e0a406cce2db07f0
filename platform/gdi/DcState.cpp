/*
 * Keeps a DC's drawing state: selected objects, target surface, pixel routines and effective clip.
 * The pixel routines follow the surface, so both ways of changing the surface choose them again
 * and then rebuild the clip.
 */
#include "gdi/DcState.h"

#include "gdi/BitmapObject.h"
#include "gdi/StockObjects.h"

DeviceContext::DeviceContext(DWORD type) : GdiObject(type), primitives_(&PrimitivesFor(surface_)) {
  attrs.pen = GdiObjectRef(LookupGdiObject(StockObject(BLACK_PEN)));
  attrs.brush = GdiObjectRef(LookupGdiObject(StockObject(WHITE_BRUSH)));
  attrs.font = GdiObjectRef(LookupGdiObject(StockObject(SYSTEM_FONT)));
  attrs.palette = GdiObjectRef(LookupGdiObject(StockObject(DEFAULT_PALETTE)));
  if (type == OBJ_MEMDC) {
    BitmapObject* bitmap = LookupBitmap(StockBitmap());
    attrs.bitmap = GdiObjectRef(bitmap);
    if (bitmap) SetSurface(bitmap->Surface(), {}, nullptr);
  }
}

DeviceContext::~DeviceContext() {
  // Several DCs can refer to one bitmap, so the back pointer is cleared only if it names this DC.
  if (auto* bitmap = attrs.bitmap.as<BitmapObject>(); bitmap && bitmap->selectedInto == this) {
    bitmap->selectedInto = nullptr;
  }
}

void DeviceContext::SetSurface(const PixelSurface& surface, POINT dcOrigin, const Region* visible) {
  surface_ = surface;
  dcOrigin_ = dcOrigin;
  hasVisible_ = visible != nullptr;
  if (visible) visible_ = *visible;
  primitives_ = &PrimitivesFor(surface_);
  ClipChanged();
}

// Unlike SetSurface, keeps the DC origin and the visible region.
void DeviceContext::MoveToSurface(const PixelSurface& surface) {
  surface_ = surface;
  primitives_ = &PrimitivesFor(surface_);
  ClipChanged();
}

// Must run after a change to attrs.clip, the origin, the surface or the visible region, or drawing
// uses the old clip.
void DeviceContext::ClipChanged() {
  if (attrs.hasClip) {
    effectiveClip_ = attrs.clip;
    // The DC's clip is relative to its origin, while the visible region is already in surface
    // pixels and is intersected unshifted.
    effectiveClip_.Translate(dcOrigin_.X, dcOrigin_.Y);
    effectiveClip_.Intersect(RECT{0, 0, surface_.width, surface_.height});
  } else {
    effectiveClip_.SetRect(RECT{0, 0, surface_.width, surface_.height});
  }
  if (hasVisible_) effectiveClip_.Intersect(visible_);
}

DeviceContext* LookupDc(HDC dc) {
  GdiObject* object = LookupGdiObject(dc);
  // The type is checked before the cast, so a handle to another kind of object gives null.
  if (!object || (object->Type() != OBJ_DC && object->Type() != OBJ_MEMDC)) return nullptr;
  return static_cast<DeviceContext*>(object);
}
