// The item control base: construction, view levels, measuring, drawing entry, hot parts and the
// click.

#include "toolkit/bars/qzBarItemControl.h"

#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarItemControlButtons.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/bars/qzFading.h"
#include "toolkit/foundation/kvGraphics.h"
#include "user/Input.h"
#include "user/Rects.h"
#include "user/VirtualKeys.h"
#include "vcl/Menus.h"

// Implements the common behaviour of the controls that show bar items in toolbars and menus. A
// link creates its control through the item's control class and then initializes it, which sets up
// draw parameters, brushes and the view level. Measuring and drawing both work from those draw
// parameters, so they are refilled before either starts, and the item font is selected on the
// canvas only for the duration of a scope. Changes of the item end in a repaint when the size
// holds and in a rebuild of the window when it may not. A click can destroy the control, its link
// or the item, so guards are checked between its steps.
TAVREN_CLASS_IMPL(TqzBarItemControlDrawParams)
TAVREN_CLASS_IMPL(TqzBarItemControl)

TqzBarItemControl::TqzBarItemControl(TqzBarItemLink* ALink) : FLink(ALink), FParent(ALink->GetBarControl()) {}

// Runs after the constructor, so the class functions called here can be those of the finished
// derived control. The order matters: the draw parameters must exist before they are filled,
// CalcWithItemFont supplies the text size that the filling reads, and the hot part is reset before
// it is copied into them.
void TqzBarItemControl::Initialize() {
  FDrawParams.reset(static_cast<TqzBarItemControlDrawParams*>(DrawParamsClass()->Factory(this)));
  FViewInfo.reset(static_cast<TqzBarItemControlViewInfo*>(ViewInfoClass()->Factory(this)));
  CalcWithItemFont();
  FHotPart = qzNoHotPart;
  FillDrawParams(true);
  FViewInfo->SetViewLevel(static_cast<TqzBarItemViewLevel>(FParent ? FParent->ControlViewLevel(this) : ivlDefault));
}

// Unless the manager customizes, designs or goes, the window lets go of the control as the mouse
// leaving it would: the hint waiting for it or showing goes, the cursor is reset. A control whose
// link shows no more only drops out of the selection. What the control has open closes as it
// goes, so it stops being active first.
void TqzBarItemControl::LeaveWindowSelection() {
  // The window is checked for being alive before anything is asked of it. If another control is
  // selected there is nothing to let go of.
  if (!FParent || !IsLiveBarControl(FParent) || FParent->GetSelectedControl() != this) return;
  TqzBarManager* manager = FParent->GetControlBarManager();
  if (!manager || manager->IsDestroying() || manager->IsCustomizingOrDesigning()) return;
  if (!FLink || FLink->GetVisibleIndex() == -1) {
    FParent->ForgetSelection();
    return;
  }
  FActive = false;
  FParent->SetHotControl(nullptr);
}

TqzBarItemControl::~TqzBarItemControl() {
  ReleaseAccessibilityHelper(FAccessibilityHelper);
  // A fading look still running would draw the control after it is gone.
  if (TqzFader* fader = FParent && IsLiveBarControl(FParent) ? FParent->GetFader() : nullptr)
    fader->RemoveElementOf(this, true);
  // DestroyControl clears the link's pointer before deleting, so this serves a control that is
  // deleted in another way. A link that already has a new control is left alone.
  if (FLink && FLink->GetControl() == this) FLink->ForgetControl();
  if (FParent && IsLiveBarControl(FParent)) {
    TqzBarManager* manager = FParent->GetControlBarManager();
    if (manager && manager->GetSelectedItemControl() == this) manager->SetSelectedItemControl(nullptr);
    // A hint still waiting to come up for the control finds nothing to ask.
    if (manager && manager->GetHintObject() == this) manager->SetHintObject(nullptr);
    FParent->ForgetControl(this);
  }
  // Only the brush made from the item's style belongs to the control; the window's brushes are not
  // touched.
  if (FOwnBrush) DeleteObject(FOwnBrush);
  InvalidateObjectLinks(this);
}

// ---- Glyph cache ---------------------------------------------------------------------------------

TColor SolidBrushColor(HBRUSH ABrush) {
  LOGBRUSH record{};
  // No brush, a failed query and a brush that is not solid all give clNone.
  if (!ABrush || GetObject(ABrush, sizeof(record), &record) != sizeof(record) || record.lbStyle != BS_SOLID)
    return clNone;
  return static_cast<TColor>(record.lbColor);
}

namespace {

// Moves R into the coordinates of AOrigin: a glyph at left 12, top 5 in a background starting at
// 10, 3 comes out at 2, 2. Stored this way, a cached picture stays usable when the item moves
// without changing its size.
TRect RelativeTo(const TRect& R, const TRect& AOrigin) {
  return TRect(R.Left - AOrigin.Left, R.Top - AOrigin.Top, R.Right - AOrigin.Left, R.Bottom - AOrigin.Top);
}

}  // namespace

// Renders background and glyph together into a bitmap the size of ABackground, then records what
// it was made from. Matches compares against these records, so a new condition for reuse has to be
// stored here as well.
void TqzCachedImageOptions::Store(const TRect& ABackground, const TRect& AGlyphRect, TBitmap* AGlyph,
                                  TCustomImageList* AList, Integer AIndex, Byte AState, HBRUSH ABrush,
                                  bool AUseGlyphTransparency, TColor ABkColor, bool ASmooth) {
  FImage->Resize(ABackground.Width(), ABackground.Height());
  const TRect whole = FImage->ImageRect();
  // The drawer leaves the image alone when there is nothing to draw; the brush still shows.
  FillRect(FImage->GetCanvas()->GetHandle(), &whole, ABrush);
  DrawGlyphOrListImage(FImage->GetCanvas()->GetHandle(), RelativeTo(AGlyphRect, ABackground), whole,
                       AUseGlyphTransparency, ABkColor, ABrush, ASmooth, static_cast<TkvGlyphDrawMode>(AState), AIndex,
                       AList, AGlyph);
  FCachedState = AState;
  FCachedList = AList;
  FCachedGlyph = AGlyph;
  FCachedIndex = AIndex;
  FCachedColor = SolidBrushColor(ABrush);
  FCachedGlyphRect = RelativeTo(AGlyphRect, ABackground);
  FValid = true;
}

bool TqzCachedImageOptions::Matches(const TRect& ABackground, const TRect& AGlyphRect, TBitmap* AGlyph,
                                    TCustomImageList* AList, Integer AIndex, Byte AState, HBRUSH ABrush) const {
  // An empty picture never matches, so a control without area does not count as cached.
  if (!FValid || FCachedState != AState || FImage->GetWidth() == 0 || FImage->GetHeight() == 0) return false;
  // A bitmap glyph is compared by its pointer alone, and list and index are then ignored. Without
  // one, the cached picture must also have come from a list, with the same list and index. Changed
  // contents behind the same pointer are not noticed here; the cache has to be invalidated for
  // that.
  if (AGlyph ? AGlyph != FCachedGlyph : (FCachedGlyph || AList != FCachedList || AIndex != FCachedIndex))
    return false;
  // Size, relative glyph position and brush colour must agree, because the background is part of
  // the picture.
  return FImage->GetWidth() == ABackground.Width() && FImage->GetHeight() == ABackground.Height() &&
         FCachedGlyphRect == RelativeTo(AGlyphRect, ABackground) && FCachedColor == SolidBrushColor(ABrush);
}

void TqzCachedImageOptions::DrawTo(HDC DC, const TRect& ABackground) {
  // A plain copy without transparency: the bitmap already carries the background and covers
  // whatever was there.
  BitBlt(DC, ABackground.Left, ABackground.Top, ABackground.Width(), ABackground.Height(),
         FImage->GetCanvas()->GetHandle(), 0, 0, SRCCOPY);
}

TqzCachedImageOptions* TqzBarItemControl::GetImageCache() {
  // Created on first use, so a control that never asks for a cache holds no bitmap.
  if (!FImageCache) FImageCache = std::make_unique<TqzCachedImageOptions>();
  return FImageCache.get();
}

// ---- Measuring ----------------------------------------------------------------------------------

namespace {

// Selects the item font around a measurement and puts the canvas font back on every path.
class TItemFontScope {
 public:
  // Scopes may nest, as when CalcWidth reaches CaptionWidth: each one saves the font it finds and
  // puts that one back.
  explicit TItemFontScope(TqzBarItemControl* AControl) : FControl(AControl) {
    TqzBarItem* item = AControl->GetItem();
    AControl->SelectItemFont(nullptr, item ? item->GetStyle() : nullptr, FSaved);
  }
  ~TItemFontScope() { FControl->RestoreFont(FSaved); }

 private:
  TqzBarItemControl* FControl;
  TqzSavedItemFont FSaved;
};

}  // namespace

Integer TqzBarItemControl::CalcHeight() {
  // Only canvas and size data are renewed; caption and state stay as the last full refresh left
  // them.
  FillDrawParams(false);
  TItemFontScope font(this);
  Integer h = GetHeight();
  // A client-aligned item in a vertical window is stretched by that window, so it asks only for
  // its minimum. With rotated text the length lies along the height, hence the minimum width.
  if (GetAlign() == iaClient && FParent && FParent->IsVertical())
    h = FParent->RotatesText() ? MinimumWidth() : MinimumHeight();
  return h;
}

Integer TqzBarItemControl::CalcWidth() {
  FillDrawParams(false);
  TItemFontScope font(this);
  Integer w = GetWidth();
  // In a window that stretches client items the item asks only for its minimum and leaves the rest
  // to the window. Other items ask for their natural width, but never less than the minimum: 80
  // with a minimum of 100 gives 100.
  if (GetAlign() == iaClient && FParent && (FParent->KindFlags() & qzKindStretchesClient) && !FParent->IsVertical())
    return MinimumWidth();
  return std::max(w, MinimumWidth());
}

TqzBarItemViewLevels TqzBarItemControl::PermittedLevels() {
  TqzBarItemViewLevels possible = GetPossibleViewLevels();
  // A control must offer at least one level, since the fallback below has nothing else to return.
  if (possible.Empty()) throw Exception(String(ClassName()) + ".GetPossibleViewLevels = []");
  // The link can narrow the levels but not empty them. If the control offers icon with text and
  // icon alone, a link allowing only the icon leaves that one; a link allowing only large icons
  // leaves nothing in common, and both offered levels are returned.
  TqzBarItemViewLevels permitted = FLink ? possible * FLink->GetViewLevels() : TqzBarItemViewLevels();
  return permitted.Empty() ? possible : permitted;
}

// Menu rows take their height from the window. In a bar, length runs along the bar and thickness
// across it, so a vertical bar has the length as its height. GetWidth makes the opposite choice.
Integer TqzBarItemControl::GetHeight() {
  if (GetPaintType() == qzPaintMenu) return MenuHeight();
  return IsInVerticalBar() ? GetLengthInBar() : GetThicknessInBar();
}

Integer TqzBarItemControl::GetWidth() {
  if (FDrawParams->PaintKind == qzPaintMenu) return MenuWidth();
  return IsInVerticalBar() ? GetThicknessInBar() : GetLengthInBar();
}

Integer TqzBarItemControl::NormalWidth() { return GlyphPartWidth() + TextPartWidth() + ExtraWidth(); }

// Swaps width and height in a bar with rotated text: 16 by 22 becomes 22 by 16.
TSize TqzBarItemControl::RotatedSize(const TSize& S) { return IsInVerticalBar() ? TSize(S.cy, S.cx) : S; }

Integer TqzBarItemControl::NormalHeight() {
  // Text and icon share the line, so the taller one decides: a text base of 19 and a glyph extent
  // of 22 give 22. With neither part the height is 0.
  Integer t = (FDrawParams->ContentParts & qzContentText) ? std::max(0, GetSizeBase()) : 0;
  if (FDrawParams->ContentParts & qzContentIcon) return std::max(t, RotatedSize(FDrawParams->GlyphExtent).cy);
  return t;
}

Integer TqzBarItemControl::LargeHeight() {
  Integer g = RotatedSize(GlyphSize(qzGlyphLarge, 0)).cy;
  if (!(FDrawParams->ContentParts & qzContentText)) return g + 6;
  TqzBarItem* item = GetItem();
  TqzBarGlyphLayout layout = item ? item->GetGlyphLayout() : glLeft;
  // Beside the text the glyph shares its height, above or below it the heights add up. A glyph of
  // 32 and text of 13 give 38 side by side and 52 stacked.
  if (layout == glLeft || layout == glRight) return std::max(g, TextHeightOfSample()) + 6;
  return g + TextHeightOfSample() + 7;
}

Integer TqzBarItemControl::LargeWidth() {
  Integer g = RotatedSize(GlyphSize(qzGlyphLarge, 0)).cx;
  if (!(FDrawParams->ContentParts & qzContentText)) return g + 10;
  TqzBarItem* item = GetItem();
  TqzBarGlyphLayout layout = item ? item->GetGlyphLayout() : glLeft;
  // The counterpart of LargeHeight: stacked parts share the width, parts side by side add up. A
  // glyph of 32 and a caption of 50 give 66 stacked and 98 side by side.
  if (layout == glTop || layout == glBottom) return std::max(g, CaptionWidth() + 6) + 10;
  return g + CaptionWidth() + 16;
}

Integer TqzBarItemControl::GlyphPartWidth() {
  // Each menu item reserves the window's icon area whether it has an image or not, which keeps the
  // captions of a menu in one column.
  if (FDrawParams->PaintKind == qzPaintMenu) return FParent ? FParent->GetIconAreaSizeValue() : 0;
  if (FDrawParams->ContentParts & qzContentIcon) return RotatedSize(FDrawParams->GlyphExtent).cx;
  return 0;
}

Integer TqzBarItemControl::TextPartWidth() {
  if (!(FDrawParams->ContentParts & qzContentText)) return 0;
  if (FDrawParams->PaintKind == qzPaintMenu) {
    Integer width = CaptionWidth();
    TqzBarItemLinks* links = FLink ? FLink->GetLinks() : nullptr;
    // The short cut adds its own width plus a gap of the window's text size less 6. A caption of
    // 80, a short cut of 40 and a text size of 19 give 133 before the margins.
    if (links && links->GetEffectiveShowShortCuts() && ShortCutOf() != 0 && FParent)
      width += TextExtent(FDrawParams->ShortCutText).cx + FParent->GetTextSizeValue() - 6;
    // A large item shows its description in two lines under the caption.
    if (GetMenuItemSize() == misLarge && links && links->GetEffectiveShowDescriptions() &&
        !FDrawParams->DescriptionText.empty())
      width = std::max(width, DescriptionWidth());
    TRect margins;
    GetTextMargins(qzPaintMenu, margins);
    return width + margins.Left + margins.Right + Painter()->SeparatorTextIndent(FDrawParams.get());
  }
  // Text alone is indented on both sides; a caption of 50 with an indent of 4 takes 58. Beside an
  // icon only the painter's left margin is added.
  if (!(FDrawParams->ContentParts & qzContentIcon)) return CaptionWidth() + 2 * TextIndent();
  TRect margins;
  Painter()->ClassRef()->GetTextMargins(margins);
  return CaptionWidth() + margins.Left;
}

Integer TqzBarItemControl::TextIndent() {
  return FParent ? FParent->GetFont()->GetSize() / 2 : 0;
}

Integer TqzBarItemControl::MenuHeight() {
  // The window sets the row height and the painter may then alter it through the reference.
  Integer height = FParent ? FParent->ItemHeightFor(this) : 0;
  Painter()->ClassRef()->AdjustMenuItemHeight(height);
  return height;
}

Integer TqzBarItemControl::MenuWidth() {
  Integer width = NormalWidth();
  Painter()->ClassRef()->AdjustMenuItemWidth(width);
  return width;
}

Integer TqzBarItemControl::GetThicknessInBar() {
  // Only qzGlyphLarge uses the large layout. The size qzGlyphLargeIcons, which the manager's large
  // icons bring, keeps the normal layout with a larger glyph extent. GetLengthInBar draws the same
  // line.
  return FDrawParams->GlyphSizeKind == qzGlyphLarge ? LargeHeight() : NormalHeight();
}

Integer TqzBarItemControl::GetLengthInBar() {
  return FDrawParams->GlyphSizeKind == qzGlyphLarge ? LargeWidth() : NormalWidth();
}

Integer TqzBarItemControl::CaptionWidth() {
  TItemFontScope font(this);
  TRect r;
  Painter()->ClassRef()->GetCaptionExtent(FDrawParams.get(), r);
  return r.Width();
}

void TqzBarItemControl::GetTextMargins(Byte, TRect& AMargins) { Painter()->ClassRef()->GetMenuTextMargins(AMargins); }

// ---- Images -------------------------------------------------------------------------------------

bool TqzBarItemControl::LargeImagesApply(Byte ASize) {
  // A large view takes large images regardless of the manager's settings. For the other sizes the
  // manager, the painter and the option must all agree, and menus are left out.
  if (ASize == qzGlyphLarge) return true;
  TqzBarManager* manager = GetBarManager();
  return FDrawParams->PaintKind != qzPaintMenu && manager && manager->GetLargeIcons() &&
         Painter()->AllowsLargeIcons() && manager->GetUseLargeImagesForLargeIcons();
}

// Looks for the picture in a fixed order: the item's large glyph and then its large list image,
// both only where large images apply, then the link's glyph, the list image and finally the
// window's bitmap. A glyph returned in AGlyph takes precedence over AList and AIndex. On false
// AGlyph is null, but list and index are still filled in, so callers must go by the result.
bool TqzBarItemControl::GetImageSource(Byte ASize, Integer, Integer& AIndex, TCustomImageList*& AList,
                                       TBitmap*& AGlyph) {
  AList = ImageListFor(ASize);
  AIndex = ImageIndexFor(ASize);
  bool large = LargeImagesApply(ASize);
  TBitmap* largeGlyph = LargeGlyphOf();
  TqzBarItem* item = GetItem();
  if (largeGlyph && !largeGlyph->GetEmpty() && large)
    AGlyph = largeGlyph;
  else if (large && item && item->ImageExists(LargeImages(), LargeImageIndexOf()))
    AGlyph = nullptr;
  else
    AGlyph = LinkGlyph();
  // An empty bitmap counts as none, so that it cannot hide a list image.
  if (AGlyph && AGlyph->GetEmpty()) AGlyph = nullptr;
  if (AGlyph || (item && item->ImageExists(AList, AIndex))) return true;
  // Without an image of its own the control shows the glyph its window lends, if any.
  AGlyph = FParent ? FParent->ItemBitmap() : nullptr;
  if (AGlyph && AGlyph->GetEmpty()) AGlyph = nullptr;
  return AGlyph != nullptr;
}

bool TqzBarItemControl::HasImage(Byte ASize) {
  Integer index;
  TCustomImageList* list;
  TBitmap* glyph;
  return GetImageSource(ASize, 0, index, list, glyph);
}

Integer TqzBarItemControl::ImageIndexFor(Byte ASize) {
  // Without a large index the normal index is used, though ImageListFor still returns the large
  // list. An item with ImageIndex 3 and LargeImageIndex -1 thus shows picture 3 of LargeImages.
  if (LargeImagesApply(ASize) && LargeImages() && LargeImageIndexOf() != -1) return LargeImageIndexOf();
  return ImageIndexOf();
}

TSize TqzBarItemControl::GlyphSize(Byte ASize, Integer AFlags) {
  Integer index;
  TCustomImageList* list;
  TBitmap* glyph;
  if (GetImageSource(ASize, AFlags, index, list, glyph)) {
    // The glyph is tested first because the list may be null when a glyph was found. A result
    // without a glyph means that the image exists in the list.
    if (glyph) return TSize(glyph->GetWidth(), glyph->GetHeight());
    return TSize(list->GetWidth(), list->GetHeight());
  }
  // Without a picture a size is still needed for the layout: 20 by 20 for large views, else the
  // manager's glyph size, or 16 without a manager.
  if (ASize == qzGlyphLarge) return TSize(20, 20);
  TqzBarManager* manager = GetBarManager();
  Integer size = manager ? manager->GetGlyphSize() : 16;
  return TSize(size, size);
}

TCustomImageList* TqzBarItemControl::ImageListFor(Byte ASize) {
  return LargeImagesApply(ASize) ? LargeImages() : SmallImages();
}

TCustomImageList* TqzBarItemControl::SmallImages() {
  TqzBarManager* manager = GetBarManager();
  if (!manager) return nullptr;
  // The index does not change with the enabled state, so a list of disabled images must hold its
  // pictures in the same order as Images. LargeImages follows the same rule.
  if (!IsEnabled() && manager->GetDisabledImages()) return manager->GetDisabledImages();
  return manager->GetImages();
}

TCustomImageList* TqzBarItemControl::LargeImages() {
  TqzBarManager* manager = GetBarManager();
  if (!manager) return nullptr;
  if (!IsEnabled() && manager->GetImageOptions()->GetDisabledLargeImages()) return manager->GetImageOptions()->GetDisabledLargeImages();
  return manager->GetLargeImages();
}

// Tells whether the picture can be drawn as it is: the item is enabled, or its image comes from a
// list made for disabled items. A bitmap glyph has no disabled counterpart, so a disabled item
// with one still needs the effect.
bool TqzBarItemControl::NeedsNoDisabledEffect() {
  if (IsEnabled()) return true;
  TqzBarManager* manager = GetBarManager();
  if (!manager) return false;
  const Byte size = FDrawParams->GlyphSizeKind;
  Integer index;
  TCustomImageList* list;
  TBitmap* glyph;
  GetImageSource(size, 0, index, list, glyph);
  if (glyph) return false;
  return LargeImagesApply(size) ? manager->GetDisabledLargeImages() != nullptr
                                : manager->GetDisabledImages() != nullptr;
}

TBitmap* TqzBarItemControl::LinkGlyph() { return FLink ? FLink->GetGlyph() : nullptr; }

Integer TqzBarItemControl::ImageIndexOf() { return GetItem() ? GetItem()->GetImageIndex() : -1; }

TBitmap* TqzBarItemControl::LargeGlyphOf() { return GetItem() ? GetItem()->GetLargeGlyph() : nullptr; }

Integer TqzBarItemControl::LargeImageIndexOf() { return GetItem() ? GetItem()->GetLargeImageIndex() : -1; }

// ---- View levels --------------------------------------------------------------------------------

TqzBarItemViewLevels TqzBarItemControl::GetPossibleViewLevels() {
  // The level without text is offered only when there is an image, or the control could end up
  // showing nothing.
  if (HasImage(qzGlyphSmall)) return {ivlSmallIconWithText, ivlSmallIcon};
  return {ivlSmallIconWithText};
}

Byte TqzBarItemControl::GetViewSize() {
  switch (FViewInfo ? FViewInfo->GetViewLevel() : ivlDefault) {
    case ivlLargeIconWithText:
      return qzGlyphLarge;
    case ivlSmallIconWithText:
    case ivlSmallIcon:
      return qzGlyphSmall;
    default:
      return GetDefaultViewSize();
  }
}

// Builds the set of parts to show. An explicit icon level drops the text, and the icon part is
// added only if an image of that size is found; the default level leaves the choice to
// GetContentKind.
Byte TqzBarItemControl::GetViewStructure() {
  TqzBarItemViewLevel level = FViewInfo ? FViewInfo->GetViewLevel() : ivlDefault;
  switch (level) {
    case ivlLargeIconWithText:
    case ivlSmallIconWithText:
    case ivlSmallIcon: {
      Byte parts = level == ivlSmallIcon ? 0 : qzContentText;
      if (HasImage(GetViewSize())) parts |= qzContentIcon;
      return parts;
    }
    case ivlControlOnly:
      return 0;
    default:
      return GetContentKind();
  }
}

Byte TqzBarItemControl::GetDefaultViewSize() {
  // A large menu item comes before the manager's large icons, because it selects the large layout
  // and not just a larger glyph.
  if (GetMenuItemSize() == misLarge) return qzGlyphLarge;
  TqzBarManager* manager = GetBarManager();
  if (manager && manager->GetLargeIcons() && Painter()->AllowsLargeIcons()) return qzGlyphLargeIcons;
  return qzGlyphSmall;
}

Integer TqzBarItemControl::GetMenuItemSize() {
  TqzBarItemLinks* links = FLink ? FLink->GetLinks() : nullptr;
  return links ? links->GetEffectiveItemSize() : misNormal;
}

Byte TqzBarItemControl::GetPaintType() { return FParent ? FParent->GetItemPaintKind() : qzPaintHorizontal; }

TClassOf<TqzBarItemControlViewInfo> TqzBarItemControl::ViewInfoClass() { return TqzBarItemControlViewInfo::ClassInfo(); }

TClassOf<TqzBarItemControlDrawParams> TqzBarItemControl::DrawParamsClass() {
  return TqzBarItemControlDrawParams::ClassInfo();
}

// ---- Draw parameters and drawing ---------------------------------------------------------------

void TqzBarItemControl::FillDrawParams(bool ARefresh) {
  TqzBarItemControlDrawParams* params = FDrawParams.get();
  // A full refresh reads texts and state again. Without it only the values below are renewed,
  // which is what measuring needs and what keeps the state of the last refresh.
  if (ARefresh) {
    params->CaptionText = GetCaption();
    params->DescriptionText = GetItem() ? GetItem()->GetDescription() : String();
    params->ShortCutText = "";
    params->PaintKind = GetPaintType();
    params->EnabledLook = IsEnabled();
    params->SelectableLook = CanSelect();
    params->SelectedLook = IsDrawnSelected();
    params->HasDropDownPart = HasDropDown();
    params->HotPartIndex = FHotPart;
    params->CustomizingLook = FParent && FParent->IsCustomizing();
    // A selection not made by the mouse is taken as one made with the keyboard.
    params->KeyboardSelection = params->SelectedLook && !FSelectedByMouse;
  }
  params->TargetCanvas = GetCanvas();
  Byte size = GetViewSize();
  // The cached picture was rendered for the old size. The comparison must come before the new size
  // is stored, or the change would go unnoticed.
  if (size != params->GlyphSizeKind) InvalidateImageCache();
  params->GlyphSizeKind = size;
  params->ContentParts = GetViewStructure();
  TqzBarManager* manager = GetBarManager();
  Painter()->GetButtonSize(manager ? manager->GetGlyphSize() : 16, GetSizeBase(), params->GlyphExtent);
}

// Draws the control on any canvas by making that canvas its own for the duration. Everything that
// asks GetCanvas, measuring included, then works on ACanvas, and the parameters are refilled in
// full so that the drawing shows the present state.
void TqzBarItemControl::DrawOnCanvas(TkvCanvas* ACanvas, const TRect& R, Byte AState) {
  if (IsRectEmpty(&R)) return;
  ACanvas->PushState();
  // The destructor runs on every way out, exceptions included. It clears FOwnCanvas before
  // refilling the parameters, so that they point to the window's canvas again and not to one that
  // may soon be gone.
  struct TRestore {
    TqzBarItemControl* Control;
    TkvCanvas* Canvas;
    ~TRestore() {
      Control->FOwnCanvas = nullptr;
      Control->FillDrawParams(false);
      Canvas->PopState();
    }
  } restore{this, ACanvas};
  // The window's font is taken over before FOwnCanvas is set; afterwards GetCanvas would return
  // ACanvas itself.
  if (ACanvas != GetCanvas() && GetCanvas()) ACanvas->AssignFont(GetCanvas()->CurrentFont());
  FOwnCanvas = ACanvas;
  // Declared after the restorer and therefore destroyed before it: the font must be put back while
  // GetCanvas still returns ACanvas.
  TItemFontScope font(this);
  FillDrawParams(true);
  DrawInRect(R, AState);
}

void TqzBarItemControl::SelectItemFont(TFont* AFont, TkvStyle* AStyle, TqzSavedItemFont& ASaved) {
  bool styleFont = AStyle && AStyle->GetAssignedValues().Contains(kvStyles::svFont);
  ASaved.Changed = styleFont || AFont;
  TkvCanvas* canvas = GetCanvas();
  // With no font to select or no canvas to select it on, the record is marked unchanged and
  // RestoreFont does nothing.
  if (!ASaved.Changed || !canvas) {
    ASaved.Changed = false;
    return;
  }
  // A copy is kept, because the canvas's font is about to be overwritten.
  ASaved.Font = std::make_unique<TFont>();
  ASaved.Font->Assign(canvas->CurrentFont());
  // The given font as it is; a style's font turned as the font it replaces (the given one, else
  // the canvas's), so that a font turned for a vertical bar stays turned.
  if (!styleFont) {
    canvas->AssignFont(AFont);
    return;
  }
  // Read before the style's font is assigned, since that replaces the orientation of the canvas
  // font.
  Integer orientation = (AFont ? AFont : canvas->CurrentFont())->GetOrientation();
  canvas->AssignFont(AStyle->GetFont());
  canvas->CurrentFont()->SetOrientation(orientation);
}

void TqzBarItemControl::RestoreFont(TqzSavedItemFont& ASaved) {
  // A second call finds nothing to restore. The canvas must be the one the font was selected on,
  // so it may not be switched in between.
  if (!ASaved.Changed) return;
  if (TkvCanvas* canvas = GetCanvas()) canvas->AssignFont(ASaved.Font.get());
  ASaved.Changed = false;
  ASaved.Font.reset();
}

// UpdateBrushes also measures the text size, which comes out right only with the item font
// selected.
void TqzBarItemControl::CalcWithItemFont() {
  TItemFontScope font(this);
  UpdateBrushes();
}

void TqzBarItemControl::UpdateBrushes() {
  if (FOwnBrush) DeleteObject(FOwnBrush);
  FOwnBrush = nullptr;
  TqzBarItem* item = GetItem();
  TkvStyle* style = item ? item->GetStyle() : nullptr;
  // Only a colour the style really assigns gives an own brush. Otherwise FOwnBrush stays null and
  // GetBackgroundBrush falls back to the window's.
  if (style && style->GetAssignedValues().Contains(kvStyles::svColor) && style->GetColor() != clDefault)
    FOwnBrush = CreateSolidBrush(ColorToRGB(style->GetColor()));
  // The window's own text size (a menu's differs from a toolbar's), measured with the item font.
  FTextSize = FParent && GetCanvas() ? FParent->TextSize() : 0;
}

// By default every part covers the whole item, so HitTestPart finds part 0 anywhere inside it. A
// control with separate areas has to set its own rectangles.
void TqzBarItemControl::CalcPartRects() { FPartRects.assign(GetPartCount(), GetItemRect()); }

// ---- Queries ------------------------------------------------------------------------------------

TqzBarManager* TqzBarItemControl::GetBarManager() const { return FLink ? FLink->GetBarManager() : nullptr; }

TqzBarItem* TqzBarItemControl::GetItem() const { return FLink ? FLink->GetItem() : nullptr; }

TRect TqzBarItemControl::GetItemRect() const { return FLink ? FLink->GetItemRect() : TRect(); }

TkvCanvas* TqzBarItemControl::GetCanvas() const {
  if (FOwnCanvas) return FOwnCanvas;
  return FParent ? FParent->ActiveCanvas() : nullptr;
}

TCustomImageList* TqzBarItemControl::HotImageList() {
  TqzBarManager* manager = GetBarManager();
  return manager ? manager->GetHotImages() : nullptr;
}

Integer TqzBarItemControl::GetMenuIndent() { return Painter()->ClassRef()->MenuCheckIndent(this); }

HBRUSH TqzBarItemControl::GetBackgroundBrush() const {
  return FOwnBrush ? FOwnBrush : (FParent ? FParent->BackgroundBrush() : nullptr);
}

bool TqzBarItemControl::IsSelected() const {
  // A disabled control counts as selected only if the selection did not come from the mouse.
  return FParent && FParent->GetSelectedControl() == this &&
         (const_cast<TqzBarItemControl*>(this)->IsEnabled() || !FSelectedByMouse);
}

TqzBarSubMenuControl* TqzBarItemControl::GetSubMenuControl() const {
  auto* menu = dynamic_cast<TqzBarSubMenuControl*>(FParent);
  if (!menu) throw EInvalidCast("Invalid class typecast");
  return menu;
}

// The window decides which controls take their item's alignment (a toolbar: the last visible
// link of a bar that uses the rest of its row).
TqzBarItemAlign TqzBarItemControl::GetAlign() const {
  TqzBarItem* item = GetItem();
  auto* self = const_cast<TqzBarItemControl*>(this);
  return item && FParent && FParent->StretchesControl(self) ? item->GetAlign() : iaLeft;
}

bool TqzBarItemControl::ClickClosesMenu() const {
  TqzBarItem* item = GetItem();
  // A button decides for itself whether a click closes the menu; a click on any other item closes
  // it.
  if (auto* button = dynamic_cast<TqzBarButton*>(item)) return button->GetUnclickAfterDoing();
  return true;
}

// For the pair 20 and 5 this gives 20 in a horizontal bar and 5 with rotated text.
// PickAcrossOrientation gives the opposite value in each case.
Integer TqzBarItemControl::PickForOrientation(Integer AFirst, Integer ASecond) const {
  return IsInVerticalBarConst() ? ASecond : AFirst;
}

Integer TqzBarItemControl::PickAcrossOrientation(Integer AFirst, Integer ASecond) const {
  return IsInVerticalBarConst() ? AFirst : ASecond;
}

Integer TqzBarItemControl::GetSizeBase() const {
  TqzBarItem* item = GetItem();
  TkvStyle* style = item ? item->GetStyle() : nullptr;
  // The window's text size holds for its own font only. An item with a style font uses the size
  // UpdateBrushes measured with that font.
  if (style && style->GetAssignedValues().Contains(kvStyles::svFont)) return FTextSize;
  return FParent ? FParent->GetTextSizeValue() : 0;
}

TSize TqzBarItemControl::TextExtent(const String& AText) {
  TItemFontScope font(this);
  TkvCanvas* canvas = GetCanvas();
  return canvas ? canvas->MeasureText(AText) : TSize();
}

// A fixed sample is measured, so the height does not depend on the item's caption.
Integer TqzBarItemControl::TextHeightOfSample() { return TextExtent("Qq").cy; }

Integer TqzBarItemControl::DescriptionWidth() {
  TItemFontScope font(this);
  TkvCanvas* canvas = GetCanvas();
  if (!canvas) return 0;
  // The text is measured on the raw device context, so the canvas must first have a valid handle
  // with the font selected.
  canvas->GetCanvas()->RequiredState(TCanvasState{csHandleValid, csFontValid});
  TRect r;
  FitTextInRows(canvas->DCHandle(), FDrawParams->DescriptionText, 2, false, r);
  return r.Width();
}

bool TqzBarItemControl::IsEnabled() {
  TqzBarItem* item = GetItem();
  return item && item->GetEnabled();
}

// An inherited manager's items count as the window's own.
bool TqzBarItemControl::IsOfOwnManager() {
  TqzBarItem* item = GetItem();
  if (!item) return false;
  TqzBarManager* manager = item->BarManager();
  return manager == GetBarManager() || (manager && manager->GetComponentState().Contains(csAncestor));
}

bool TqzBarItemControl::CanSelect() {
  // Only a window being customized refuses a control, and only for items of another manager.
  return !(FParent && FParent->IsCustomizing() && !IsOfOwnManager());
}

String TqzBarItemControl::GetCaption() { return FLink ? FLink->GetCaption() : String(); }

String TqzBarItemControl::GetHint() { return GetItem() ? GetItem()->GetHint() : String(); }

TqzBarPainter* TqzBarItemControl::Painter() { return FParent->Painter(); }

TShortCut TqzBarItemControl::ShortCutOf() { return GetItem() ? GetItem()->GetShortCut() : 0; }

bool TqzBarItemControl::ShowsHint() { return !GetHint().empty() && IsInToolbarWindow(); }

bool TqzBarItemControl::IsInVerticalBar() { return IsInVerticalBarConst(); }

bool TqzBarItemControl::IsInVerticalBarConst() const { return FParent && FParent->RotatesText(); }

bool TqzBarItemControl::OwnsWindow(HWND AWnd) {
  if (!AWnd || !FParent || !FParent->HandleAllocated()) return false;
  // IsChild does not count a window as its own child, hence the separate comparison with the
  // handle.
  return AWnd == FParent->GetHandle() || IsChild(FParent->GetHandle(), AWnd);
}

bool TqzBarItemControl::IsInToolbarWindow() const { return dynamic_cast<TqzBarControl*>(FParent) != nullptr; }

// ---- Changes ------------------------------------------------------------------------------------

void TqzBarItemControl::RequestBarRebuild() {
  if (FParent) FParent->Rebuild();
}

void TqzBarItemControl::UpdateInBar() {
  // The window decides the size of a stretched client item, so new content needs no new layout
  // there.
  if (GetAlign() == iaClient && FParent && (FParent->KindFlags() & qzKindStretchesClient))
    Repaint();
  else
    RequestBarRebuild();
}

void TqzBarItemControl::GlyphChanged() {
  bool iconShown = FDrawParams->ContentParts & qzContentIcon;
  bool iconNow = GetViewStructure() & qzContentIcon;
  // Compares what was laid out with what would be shown now. Gaining a first image adds the icon
  // part and the icon-only level, so the bar is rebuilt; exchanging one picture for another
  // changes neither and only repaints.
  if (iconShown != iconNow || PermittedLevels() != FViewInfo->GetPermittedLevels())
    RequestBarRebuild();
  else
    Repaint();
}

void TqzBarItemControl::EnabledChanged() {
  // The selection is dropped before the repaint, so the disabled item is not drawn as selected.
  if (!IsEnabled() && FParent && FParent->GetSelectedControl() == this) FParent->ForgetSelection();
  Repaint();
}

void TqzBarItemControl::LargeGlyphChanged() {
  // A small view does not use the large glyph. In a menu the icon area is set by the window, so a
  // repaint is enough; in a bar the item's size may change.
  if (FDrawParams->GlyphSizeKind == qzGlyphSmall) return;
  if (FDrawParams->PaintKind == qzPaintMenu)
    Repaint();
  else
    RequestBarRebuild();
}

void TqzBarItemControl::RefreshNow() {
  FillDrawParams(false);
  CalcPartRects();
  Repaint();
}

void TqzBarItemControl::SetClickState(bool Value) {
  // An unchanged value is passed over, so ClickStateChanged runs once per real change.
  if (FClickState == Value) return;
  FClickState = Value;
  ClickStateChanged();
}

void TqzBarItemControl::ClickStateChanged() {
  // By default only the end of a click repaints; its start has no look of its own here.
  if (!FClickState) Repaint();
}

void TqzBarItemControl::VisibleChanged() { RequestBarRebuild(); }

void TqzBarItemControl::WidthChanged() {
  // Only a toolbar is laid out again for a new item width.
  if (IsInToolbarWindow()) RequestBarRebuild();
}

bool TqzBarItemControl::JoinsOpenedMenu() { return FParent && FParent->JoinsOpenedMenus(); }

void TqzBarItemControl::Repaint() {
  if (FParent) FParent->RepaintControl(this);
}

// ---- Mouse and click ----------------------------------------------------------------------------

Integer TqzBarItemControl::HitTestPart(const TPoint& P) {
  TRect bounds = GetItemRect();
  // A point outside the item is in no part, even if a part rectangle should reach beyond it.
  if (!PtInRect(&bounds, P)) return qzNoHotPart;
  // The first rectangle containing the point wins, so the order of the parts settles overlaps. A
  // point inside the item but in no part gives qzHotPartInside.
  for (size_t i = 0; i < FPartRects.size(); ++i)
    if (PtInRect(&FPartRects[i], P)) return static_cast<Integer>(i);
  return qzHotPartInside;
}

void TqzBarItemControl::TrackHotPart(const TPoint& P) {
  if (!IsEnabled()) {
    FHotPart = qzNoHotPart;
    return;
  }
  Integer part = HitTestPart(P);
  // Mouse moves within the same part cause no repaint.
  if (part == FHotPart) return;
  FHotPart = part;
  Repaint();
}

void TqzBarItemControl::PressAt(TMouseButton, TShiftState) {
  // A press on a disabled control neither activates it nor clicks.
  if (!IsEnabled()) return;
  UserActivate(false);
  if (FParent && IsLiveBarControl(FParent) && FParent->HasLinkControl(this)) DoClick(false);
}

void TqzBarItemControl::DoClick(bool) {
  if (dynamic_cast<TqzBarButtonControl*>(this) && dynamic_cast<TqzBarSubMenuControl*>(FParent))
    PlayBarSound(bskMenuCommand);
  // Source link, item and both answers are fetched first, because later steps may destroy what
  // they are read from.
  TqzBarItemLink* source = FLink->GetSourceLink();
  TqzBarItem* item = GetItem();
  bool fires = ClickFiresItem();
  bool uses = CountsUse();
  // Recording the use, closing the menus and the handler may free the links, the item or this
  // control: weak links tell what is left. A source link freed by the closing reaches the
  // handler as nil.
  TqzObjectGuard self(this);
  TqzObjectGuard sourceAlive(source);
  TqzObjectGuard itemAlive(item);
  // An error while recording the use is swallowed, so that it cannot stop the click itself.
  if (uses) {
    try {
      source->RegisterUse(true);
      if (FLink != source) FLink->RegisterUse(true);
    } catch (const Exception&) {
    }
  }
  // The click state is set only for a click that closes the menu. If the use counts, the window
  // must also not claim final clicks for itself.
  bool armed = self.Alive() && ClickClosesMenu() && (!uses || !FParent->ClaimsFinalClicks());
  if (armed) SetClickState(true);
  // The menus close before the item's handler runs, so the handler does not work underneath an
  // open menu.
  if (uses && self.Alive()) FParent->CloseOnce();
  if (fires && itemAlive.Alive()) {
    // The item knows the clicked link only while Click runs. It is cleared afterwards if the item
    // survived its handler.
    item->SetClickedLink(sourceAlive.Alive() ? source : nullptr);
    item->Click();
    if (itemAlive.Alive()) item->SetClickedLink(nullptr);
  }
  // Skipped when the closing or the handler has destroyed this control.
  if (armed && self.Alive()) SetClickState(false);
}

void TqzBarItemControl::SelectInBar(bool, bool&) {
  if (!FParent) return;
  // The kept-down state is cleared first, so it does not carry over to the newly selected control.
  FParent->SetKeptDown(false);
  FParent->SetSelectedControl(this);
}

// ---- The link's control -------------------------------------------------------------------------

void TqzBarItemLink::CreateControl() {
  TCustomqzBarControl* window = GetBarControl();
  // A link has at most one control, and a window being destroyed gets no new ones. Calling this
  // for a link that already has a control is harmless.
  if (FControl || !GetItem() || !window || window->IsDestroying()) return;
  // The item may name a different class for windows with rotated text. Without a class or a
  // factory the link stays without a control.
  TClass controlClass = GetItem()->ControlClass(window->RotatesText());
  if (!controlClass || !controlClass->Factory) return;
  FControl = static_cast<TqzBarItemControl*>(controlClass->Factory(this));
  FControl->Initialize();
}

void TqzBarItemLink::DestroyControl() {
  TqzBarItemControl* control = FControl;
  if (!control) return;
  // Must come first, while the link still points to the control and the window can let go of it in
  // the usual way.
  control->LeaveWindowSelection();
  // Cleared before the deletion, so that nothing reached from the destructor gets the dying
  // control from the link.
  FControl = nullptr;
  delete control;
}

void TqzBarItemLink::RecreateControl() {
  TqzBarManager* manager = GetBarManager();
  // During a locked update the present control stays as it is.
  if (manager && manager->IsUpdateLocked()) return;
  DestroyControl();
  CreateControl();
}

bool TqzBarItemControl::IsPressedUnderMouse() {
  if (!IsEnabled() || !FParent || !FParent->HandleAllocated()) return false;
  POINT cursor{};
  GetCursorPos(&cursor);
  TRect r = GetItemRect();
  // The high bit of the key state means that the button is down at this moment. The cursor is
  // converted to window coordinates because the item rectangle is kept in those.
  return PtInRect(&r, FParent->ScreenToClient(cursor)) && (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
}

HBRUSH TqzBarItemControl::GetStateMetric() {
  // Only menus have a separate brush for the selected item here; in bars the background brush is
  // returned even for a selected control.
  if (FDrawParams->PaintKind == qzPaintMenu && IsDrawnSelected()) return FParent->SelectedBrush();
  return FParent->BackgroundBrush();
}

// Hands the control's own non-recent flag to the menu, and ClearNonRecentHint resets it to false.
// In any window other than a menu both do nothing.
void TqzBarItemControl::SetNonRecentHint() {
  if (auto* menu = dynamic_cast<TqzBarSubMenuControl*>(FParent)) menu->SetNextControlNonRecent(FNonRecent);
}

void TqzBarItemControl::ClearNonRecentHint() {
  if (auto* menu = dynamic_cast<TqzBarSubMenuControl*>(FParent)) menu->SetNextControlNonRecent(false);
}

void TqzBarItemControl::ShowItemTip(Integer X, Integer Y) {
  if (!FParent) return;
  TqzBarItem* item = GetItem();
  // GetShortHint keeps the part before the bar character, so "Open|Opens a file" shows "Open".
  FParent->ShowTipAt(TPoint(X, Y), GetShortHint(GetHint()), item ? item->GetScreenTip() : nullptr);
}

TqzBarCustomHintViewInfo* TqzBarItemControl::CreateHintViewInfo(const String& AHint, const String& AShortCut) {
  TqzBarItem* item = GetItem();
  return FParent->CreateHintInfo(AHint, item ? item->GetScreenTip() : nullptr, AShortCut);
}

void TqzBarItemControl::PlaceHint(const TPoint& ACursorPos, Integer AWindowHeight, TPoint& APos) {
  FParent->PlaceHint(GetItemRect(), ACursorPos, AWindowHeight, APos);
}

TqzFader* TqzBarItemControl::GetFader() { return FParent ? FParent->GetFader() : nullptr; }

bool TqzBarItemControl::WantsDoubleClick() {
  TqzBarManager* manager = GetBarManager();
  // While designing, every item accepts a double click; otherwise only an expandable one does.
  return (manager && manager->IsDesigning()) || IsExpandable();
}

bool TqzBarItemControl::GetHintTexts(String& AHint, String& AShortCut, bool& AVetoed) {
  // The results are reset first, so a caller that gets false because no hint is due finds empty
  // texts and no veto.
  AHint.clear();
  AShortCut.clear();
  AVetoed = false;
  if (!FParent || !FParent->IsInactive() || FParent->ControlAtCursor() != this) return false;
  AHint = GetShortHint(GetHint());
  AShortCut = ShortCutHintSuffix(ShortCutOf());
  // The item's action may change the hint or refuse it.
  TqzBarItem* item = GetItem();
  // DoHint receives AHint by reference and may rewrite it. AVetoed lets the caller tell a refusal
  // by the action from a hint that was not due at all.
  if (auto* action = item ? dynamic_cast<TCustomAction*>(item->GetAction()) : nullptr; action && !action->DoHint(AHint)) {
    AVetoed = true;
    return false;
  }
  return true;
}
