// The large button and its control: the image index synchronisation, the hot glyph and the
// large view.

#include "rtl/Filer.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarExtItems.h"
#include "toolkit/bars/qzBarPainter.h"
#include "toolkit/bars/qzBarToolbarControl.h"

// Gives a button a large view with its own size, caption setting and hot glyph, and keeps its
// small image index in step with the large one. While SyncImageIndex is on, a change of the large
// index is copied to the small one; setting the small index directly switches the sync off.
// Loading needs extra flags, because the properties arrive one by one and older forms may name
// only the small index. The control picks between hot and large images and takes its size from the
// item.
TAVREN_CLASS_IMPL_PUBLISHED(TqzBarLargeButton,
    PROPERTY(AutoGrayScale).Default(true),
    PROPERTY(GlyphLayout).Default(glTop),
    PROPERTY(Height).Default(0),
    PROPERTY(HotGlyph),
    PROPERTY(HotImageIndex).Default(-1),
    PROPERTY(ImageIndex).Stored(false),
    PROPERTY(LargeImageIndex).Default(-1).Stored<&TqzBarItem::IsImageIndexStored>(),
    PROPERTY(ShowCaption).Default(true),
    PROPERTY(SyncImageIndex).Default(true),
    PROPERTY(Width).Default(0))
TAVREN_CLASS_IMPL(TqzBarLargeButtonControl)

// ---- Item ----------------------------------------------------------------------------------------

TqzBarLargeButton::TqzBarLargeButton(TComponent* AOwner) : TqzBarButton(AOwner), FHotGlyph(std::make_unique<TBitmap>()) {
  FShowCaption = true;
  // The bitmap and SetHotImageIndex both report to HotGlyphChanged, so controls react alike to
  // either source.
  FHotGlyph->SetOnChange(MakeEvent<&TqzBarItem::HotGlyphChanged>(this));
}

// Detached first, so that the bitmap cannot call back into a button that is being destroyed.
TqzBarLargeButton::~TqzBarLargeButton() { FHotGlyph->SetOnChange(TNotifyEvent()); }

void TqzBarLargeButton::Loaded() {
  inherited::Loaded();
  // Both flags describe a single load. Left set, FSyncImageIndexRead would stop later changes of
  // the small index from switching the sync off.
  FImageIndexRead = false;
  FSyncImageIndexRead = false;
}

void TqzBarLargeButton::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  // The published ImageIndex is never stored, so it is written here, and only with the sync off;
  // otherwise it follows from the large index.
  Filer->DefineProperty(
      "ImageIndex", [this](TReader* R) { SetImageIndex(R->ReadInteger()); },
      [this](TWriter* W) { W->WriteInteger(GetImageIndex()); }, !FSyncImageIndex);
}

bool TqzBarLargeButton::AccelUsableFor(TqzBarItemLink* ALink) {
  if (!inherited::AccelUsableFor(ALink)) return false;
  TqzBarItemLinks* links = ALink->GetLinks();
  // A button that shows only its glyph on a toolbar has no caption to underline.
  return !(links && dynamic_cast<TqzBar*>(links->GetOwnerComponent()) && !GetShowCaption());
}

namespace {

// Sets the flag for the duration of a copy, and clears it also when the copy raises.
class TSynchronizing {
 public:
  // Not meant to nest: the inner guard's end would clear the flag while the outer copy still runs.
  explicit TSynchronizing(bool& AFlag) : FFlag(AFlag) { FFlag = true; }
  ~TSynchronizing() { FFlag = false; }

 private:
  bool& FFlag;
};

}  // namespace

// Tells a value copied by the sync from one set from outside. A form naming just small index 5
// ends with both at 5, the guard keeping the large index from being copied back. After loading,
// setting 5 turns the sync off and leaves the large index alone. If the form has already named
// SyncImageIndex, that choice stands.
void TqzBarLargeButton::SetImageIndex(Integer Value) {
  if (IsLoading() && !FSynchronizing) FImageIndexRead = true;
  inherited::SetImageIndex(Value);
  if (FSynchronizing) return;
  if (IsLoading() && GetLargeImageIndex() == -1 && (FSyncImageIndex || !FSyncImageIndexRead)) {
    // A form of a plain button's time names only the small index: it becomes the large one.
    TSynchronizing sync(FSynchronizing);
    SetLargeImageIndex(Value);
  } else if (!FSyncImageIndexRead) {
    SetSyncImageIndex(false);
  }
}

void TqzBarLargeButton::LargeGlyphChanged(TObject* Sender) {
  if (!FSynchronizing && FSyncImageIndex) {
    // With a small index already read from the form, the two are compared instead of copied: small
    // 4 and large 4 keep the sync, small 4 and large 7 end it, and the small index survives.
    if (IsLoading() && FImageIndexRead)
      SetSyncImageIndex(GetLargeImageIndex() == GetImageIndex());
    else
      SyncFromLargeImageIndex();
  }
  inherited::LargeGlyphChanged(Sender);
}

void TqzBarLargeButton::SyncFromLargeImageIndex() {
  // Without the guard, SetImageIndex would take the copy for an outside change and switch the sync
  // off.
  TSynchronizing sync(FSynchronizing);
  SetImageIndex(GetLargeImageIndex());
}

void TqzBarLargeButton::SetSyncImageIndex(bool Value) {
  // Noted before the early return, since a form that names the current value has still made a
  // choice that SetImageIndex must respect.
  if (IsLoading() && !FSynchronizing) FSyncImageIndexRead = true;
  if (FSyncImageIndex == Value) return;
  FSyncImageIndex = Value;
  // Switched on: the small index takes the large one (or, while a form is read that also names
  // the small index, the sync holds only when the two agree).
  if (Value) LargeGlyphChanged(this);
}

void TqzBarLargeButton::SetAutoGrayScale(bool Value) {
  if (FAutoGrayScale == Value) return;
  FAutoGrayScale = Value;
  RepaintControls();
}

void TqzBarLargeButton::SetHeight(Integer Value) {
  // Negative heights are ignored; 0 means the height follows from the content.
  if (Value < 0 || FHeight == Value) return;
  FHeight = Value;
  if (!IsLoading()) RebuildBarsOfKinds(qzAllBarKinds);
}

// The bars rebuild in place of each control's own reaction: an active bar window keeps its
// selected button, and repaints it itself.
void TqzBarLargeButton::WidthChanged() {
  if (!IsLoading()) RebuildBarsOfKinds(qzAllBarKinds);
}

void TqzBarLargeButton::SetHotImageIndex(Integer Value) {
  if (FHotImageIndex == Value) return;
  FHotImageIndex = Value;
  HotGlyphChanged(this);
}

// ---- Control -------------------------------------------------------------------------------------

void TqzBarLargeButtonControl::LargeGlyphChanged() {
  if (GetViewSize() != qzGlyphLarge) return;
  TqzBarLargeButton* button = GetLargeButton();
  // With both sizes fixed, a new glyph cannot change the layout and a repaint is enough. If either
  // is 0, the bar has to be laid out again.
  bool fixedSize = button && button->GetWidth() != 0 && button->GetHeight() != 0;
  if (fixedSize || GetPaintType() == qzPaintMenu)
    Repaint();
  else
    RequestBarRebuild();
}

TqzBarItemViewLevels TqzBarLargeButtonControl::GetPossibleViewLevels() {
  TqzBarItemViewLevels levels = inherited::GetPossibleViewLevels();
  levels.Include(ivlLargeIconWithText);
  return levels;
}

Byte TqzBarLargeButtonControl::GetContentKind() {
  if (GetPaintType() == qzPaintMenu) return inherited::GetContentKind();
  TqzBarLargeButton* button = GetLargeButton();
  // Without the caption just the icon is left; menus keep the inherited content whatever
  // ShowCaption says.
  return button && button->GetShowCaption() ? qzContentIcon | qzContentText : qzContentIcon;
}

Byte TqzBarLargeButtonControl::GetDefaultViewSize() {
  if (GetPaintType() == qzPaintMenu) return inherited::GetDefaultViewSize();
  return qzGlyphLarge;
}

bool TqzBarLargeButtonControl::DrawsGlyphGray() {
  TqzBarLargeButton* button = GetLargeButton();
  // Gray is for an enabled button at rest: it gets its colours back once drawn selected, and a
  // disabled one is not handled here.
  return !IsDrawnSelected() && IsEnabled() && button && button->GetAutoGrayScale();
}

// The button's own bitmap wins over the manager's hot images. On false the outputs are left as
// they were, which lets GetImageSource try the next source.
bool TqzBarLargeButtonControl::HotSource(Integer& AIndex, TCustomImageList*& AList, TBitmap*& AGlyph) {
  TqzBarLargeButton* button = GetLargeButton();
  TqzBarManager* manager = GetBarManager();
  if (!button) return false;
  if (!button->GetHotGlyph()->GetEmpty()) {
    AGlyph = button->GetHotGlyph();
    return true;
  }
  if (manager && button->ImageExists(manager->GetHotImages(), button->GetHotImageIndex())) {
    AList = manager->GetHotImages();
    AIndex = button->GetHotImageIndex();
    return true;
  }
  return false;
}

bool TqzBarLargeButtonControl::LargeSource(Integer& AIndex, TCustomImageList*& AList, TBitmap*& AGlyph) {
  TqzBarItem* item = GetItem();
  TqzBarManager* manager = GetBarManager();
  TBitmap* glyph = LargeGlyphOf();
  // Same order as for the hot source: a bitmap first, then the image list.
  if (glyph && !glyph->GetEmpty()) {
    AGlyph = glyph;
    return true;
  }
  if (item && manager && item->ImageExists(manager->GetLargeImages(), LargeImageIndexOf())) {
    AList = LargeImages();
    AIndex = LargeImageIndexOf();
    return true;
  }
  return false;
}

bool TqzBarLargeButtonControl::GetImageSource(Byte ASize, Integer AFlags, Integer& AIndex, TCustomImageList*& AList,
                                              TBitmap*& AGlyph) {
  if (ASize != qzGlyphLarge) return inherited::GetImageSource(ASize, AFlags, AIndex, AList, AGlyph);
  AGlyph = nullptr;
  AList = nullptr;
  AIndex = -1;
  // Each source stands in for the other: a hot button without a hot image shows its large one, and
  // a normal button without a large image shows the hot one.
  bool found = (AFlags & qzImageSourceHot) ? HotSource(AIndex, AList, AGlyph) || LargeSource(AIndex, AList, AGlyph)
                                           : LargeSource(AIndex, AList, AGlyph) || HotSource(AIndex, AList, AGlyph);
  if (found) return true;
  // Nothing to draw, but the painter may still reserve the list's image size.
  TqzBarManager* manager = GetBarManager();
  // The result is then false with a list but index -1, so callers must go by the result and not by
  // AList.
  AList = LargeImages() ? LargeImages() : (manager ? manager->GetHotImages() : nullptr);
  return false;
}

Integer TqzBarLargeButtonControl::GetThicknessInBar() {
  TqzBarLargeButton* button = GetLargeButton();
  // A height of 0 leaves the thickness to the inherited calculation; a set height is used as it
  // is. GetLengthInBar treats the width the same way.
  return button && button->GetHeight() != 0 ? button->GetHeight() : inherited::GetThicknessInBar();
}

Integer TqzBarLargeButtonControl::GetLengthInBar() {
  TqzBarLargeButton* button = GetLargeButton();
  return button && button->GetWidth() != 0 ? button->GetWidth() : inherited::GetLengthInBar();
}

bool TqzBarLargeButtonControl::IsInVerticalBar() {
  TqzBarLargeButton* button = GetLargeButton();
  // A button without a caption is just a glyph and is laid out in a vertical bar as in a
  // horizontal one.
  return inherited::IsInVerticalBar() && button && button->GetShowCaption();
}

Integer TqzBarLargeButtonControl::GetDropArrowWidth() {
  // On a toolbar the arrow part takes its width from the painter's glyph size for that bar; other
  // parents use the inherited width.
  if (dynamic_cast<TqzBarControl*>(GetParent())) return Painter()->ButtonGlyphSize(GetParent());
  return inherited::GetDropArrowWidth();
}
