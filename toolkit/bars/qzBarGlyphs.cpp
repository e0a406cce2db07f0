// Glyph drawing for items and bars: through the shared glyph drawer, for an item control through
// its cached rendering where the manager keeps one.

#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarItemControl.h"

namespace {

// The drawer's hook is off while a glyph is rendered into a cache: the cache holds the drawer's
// own rendering, which later paints reuse without asking the hook.
class TGlyphDrawHookOff {
 public:
  TGlyphDrawHookOff() : FSaved(GlyphDrawHook) { GlyphDrawHook = nullptr; }
  ~TGlyphDrawHookOff() { GlyphDrawHook = FSaved; }
  TGlyphDrawHookOff(const TGlyphDrawHookOff&) = delete;
  TGlyphDrawHookOff& operator=(const TGlyphDrawHookOff&) = delete;

 private:
  TkvGlyphDrawHook FSaved;
};

bool CachesGlyphsOf(TqzBarItemControl* AControl) {
  TqzBarManager* manager = AControl ? AControl->GetBarManager() : nullptr;
  return manager && manager->GetImageOptions()->GetCacheGlyphs();
}

}  // namespace

void DrawBarGlyph(HDC DC, const TRect& R, TBitmap* AGlyph, bool AAlternateMode) {
  DrawGlyphOrListImage(DC, R, R, true, clNone, nullptr, false, AAlternateMode ? gdmNormal : gdmDisabled, -1, nullptr,
                       AGlyph);
}

void DrawItemGlyph(TqzBarItemControl* AControl, HDC DC, const TRect& AGlyphRect, const TRect& ABackground,
                   HBRUSH ABrush, TkvGlyphDrawMode AMode, bool AUseGlyphTransparency, TColor ABkColor, bool ASmooth,
                   TCustomImageList* AList, Integer AIndex, TBitmap* AGlyph) {
  // The list's background colour belongs to the list's images; a glyph keeps all of its colours
  // but its own transparent one.
  if (AGlyph && !AGlyph->GetEmpty()) ABkColor = clNone;
  // Only a rendering over a solid brush can be reused: over anything else it holds the pixels
  // that happened to lie beneath.
  if (AMode != gdmShadowed && CachesGlyphsOf(AControl) && SolidBrushColor(ABrush) != clNone) {
    TGlyphDrawHookOff hookOff;
    TqzCachedImageOptions* cache = AControl->GetImageCache();
    if (!cache->Matches(ABackground, AGlyphRect, AGlyph, AList, AIndex, AMode, ABrush))
      cache->Store(ABackground, AGlyphRect, AGlyph, AList, AIndex, AMode, ABrush, AUseGlyphTransparency, ABkColor,
                   ASmooth);
    cache->DrawTo(DC, ABackground);
    return;
  }
  DrawGlyphOrListImage(DC, AGlyphRect, ABackground, AUseGlyphTransparency, ABkColor, ABrush, ASmooth, AMode, AIndex,
                       AList, AGlyph);
}

void DrawItemGlyphNoCache(HDC DC, const TRect& AGlyphRect, const TRect& ABackground, HBRUSH ABrush,
                          TkvGlyphDrawMode AMode, bool AUseGlyphTransparency, TColor ABkColor, bool ASmooth,
                          TCustomImageList* AList, Integer AIndex, TBitmap* AGlyph) {
  DrawItemGlyph(nullptr, DC, AGlyphRect, ABackground, ABrush, AMode, AUseGlyphTransparency, ABkColor, ASmooth, AList,
                AIndex, AGlyph);
}
