// The manager's image options and the registry of item classes with their control classes.

#include "rtl/ClassRegistry.h"
#include "rtl/ColorIdents.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarItemControl.h"

// ---- TqzBarImageOptions --------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TqzBarImageOptions,
    PROPERTY(CacheGlyphs).Default(true),
    PROPERTY(DisabledImages),
    PROPERTY(DisabledLargeImages),
    PROPERTY(HotImages),
    PROPERTY(ImageListBkColor).Idents(ColorIdentMap).Default(clFuchsia),
    PROPERTY(Images),
    PROPERTY(LargeImages),
    PROPERTY(LargeIcons).Default(false),
    PROPERTY(MakeDisabledImagesFaded).Default(false),
    PROPERTY(SmoothGlyphs).Default(false),
    PROPERTY(StretchGlyphs).Default(true),
    PROPERTY(UseLargeImagesForLargeIcons).Default(false),
    PROPERTY(UseLeftBottomPixelAsTransparent).Default(true))

TqzBarImageOptions::TqzBarImageOptions(TqzBarManager* ABarManager)
    : TqzBarPersistent(ABarManager), FFreeNotificator(std::make_unique<TkvFreeNotificator>(nullptr)) {
  // The notificator reports the end of a watched list to ImageListFreed, which empties the
  // properties that still point at it.
  FFreeNotificator->SetOnFreeNotification(MakeEvent<&TqzBarImageOptions::ImageListFreed>(this));
  // The position in FChangeLinks is fixed: 0 disabled, 1 disabled large, 2 hot, 3 normal, 4 large.
  // The destructor, the setters and the link getters rely on the same numbers, so a change of
  // order must be made in all of them.
  for (auto& link : FChangeLinks) {
    link = std::make_unique<TChangeLink>();
    link->SetOnChange(MakeEvent<&TqzBarImageOptions::ImageListChanged>(this));
  }
  UpdateGlyphSize();
}

TqzBarImageOptions::~TqzBarImageOptions() {
  // The lists forget the change links before the links go.
  TCustomImageList** fields[] = {&FDisabledImages, &FDisabledLargeImages, &FHotImages, &FImages, &FLargeImages};
  // The order of the fields array must match the indices of FChangeLinks, or a list would be asked
  // to drop a link it never received. Empty properties are skipped.
  for (Integer i = 0; i < 5; ++i)
    if (*fields[i]) (*fields[i])->UnRegisterChanges(FChangeLinks[i].get());
}

// Runs in two steps per window: first the control of each link drops its rendered glyph, then the
// window is invalidated, so that the next paint renders from the new settings. A link without a
// control has nothing to drop.
void TqzBarImageOptions::Changed() {
  for (TCustomqzBarControl* window : BarControlsOfManager(GetBarManager())) {
    if (TqzBarItemLinks* links = window->GetItemLinks())
      for (Integer i = 0; i < links->GetCount(); ++i)
        if (TqzBarItemControl* control = links->GetLink(i)->GetControl()) control->InvalidateImageCache();
    if (window->HandleAllocated()) window->Invalidate();
  }
  // The manager's handler is told last, when the old glyphs are already gone.
  FOnChanged(this);
}

// Small icons give 16. Large icons give the width of LargeImages when that list is set and in use,
// so a list 24 wide gives 24; otherwise they give 32.
void TqzBarImageOptions::UpdateGlyphSize() {
  if (!FLargeIcons)
    FGlyphSize = 16;
  else
    FGlyphSize = UsesLargeImages() ? FLargeImages->GetWidth() : 32;
}

bool TqzBarImageOptions::IsLoading() const {
  for (TCustomImageList* list : {FDisabledImages, FDisabledLargeImages, FHotImages, FImages, FLargeImages})
    if (list && list->GetComponentState().Contains(csLoading)) return true;
  return false;
}

void TqzBarImageOptions::SetDisabledImages(TCustomImageList* Value) {
  ReplaceImageList(FDisabledImages, FChangeLinks[0].get(), Value);
}

void TqzBarImageOptions::SetDisabledLargeImages(TCustomImageList* Value) {
  ReplaceImageList(FDisabledLargeImages, FChangeLinks[1].get(), Value);
}

void TqzBarImageOptions::SetHotImages(TCustomImageList* Value) {
  ReplaceImageList(FHotImages, FChangeLinks[2].get(), Value);
}

void TqzBarImageOptions::SetImages(TCustomImageList* Value) {
  ReplaceImageList(FImages, FChangeLinks[3].get(), Value);
}

void TqzBarImageOptions::SetLargeImages(TCustomImageList* Value) {
  // The test keeps a repeated assignment of the same list from firing the large-icon event below.
  if (FLargeImages == Value) return;
  ReplaceImageList(FLargeImages, FChangeLinks[4].get(), Value);
  // The list's width decides the glyph size only when both flags are on; otherwise the new list
  // needs no new layout.
  if (FLargeIcons && FUseLargeImagesForLargeIcons) LargeIconsChanged();
}

void TqzBarImageOptions::ReplaceImageList(TCustomImageList*& Field, TChangeLink* Link, TCustomImageList* Value) {
  // One list may stand in several properties (Images and HotImages alike): the options watch it
  // for its end while any of them holds it, or the others would keep it once it is freed.
  Integer holders = 0;
  // Counted before the replacement, while Field still holds the old list. With one list in Images
  // and HotImages, replacing Images counts 2 and passes true; replacing HotImages afterwards
  // counts 1 and passes false.
  for (TCustomImageList* list : {FDisabledImages, FDisabledLargeImages, FHotImages, FImages, FLargeImages})
    holders += list == Field ? 1 : 0;
  SetImageListField(Value, Field, Link, FFreeNotificator.get(), holders > 1);
}

void TqzBarImageOptions::SetImageListBkColor(TColor Value) {
  if (FImageListBkColor == Value) return;
  FImageListBkColor = Value;
  Changed();
}

// Takes the large-icon event instead of Changed. FGlyphSize keeps its old value until
// UpdateGlyphSize is called.
void TqzBarImageOptions::SetLargeIcons(bool Value) {
  if (FLargeIcons == Value) return;
  FLargeIcons = Value;
  LargeIconsChanged();
}

void TqzBarImageOptions::SetMakeDisabledImagesFaded(bool Value) {
  if (FMakeDisabledImagesFaded == Value) return;
  FMakeDisabledImagesFaded = Value;
  Changed();
}

void TqzBarImageOptions::SetUseLargeImagesForLargeIcons(bool Value) {
  if (FUseLargeImagesForLargeIcons == Value) return;
  FUseLargeImagesForLargeIcons = Value;
  Changed();
  // Large icons then take (or give up) the size of LargeImages: the glyph size must follow, or
  // the bars would lay large buttons out for one size and draw another.
  if (FLargeIcons && FLargeImages) LargeIconsChanged();
}

void TqzBarImageOptions::SetUseLeftBottomPixelAsTransparent(bool Value) {
  if (FUseLeftBottomPixelAsTransparent == Value) return;
  FUseLeftBottomPixelAsTransparent = Value;
  Changed();
}

// The tests are separate rather than chained because one list may fill several properties, and
// each of them has to be emptied. The setters also unhook the matching change link.
void TqzBarImageOptions::ImageListFreed(TComponent* AComponent) {
  if (AComponent == FDisabledLargeImages) SetDisabledLargeImages(nullptr);
  if (AComponent == FDisabledImages) SetDisabledImages(nullptr);
  if (AComponent == FHotImages) SetHotImages(nullptr);
  if (AComponent == FImages) SetImages(nullptr);
  if (AComponent == FLargeImages) SetLargeImages(nullptr);
}

// Values go through the setters where a change has to be announced, so one Assign can raise
// several notifications. The smooth and stretch flags are written straight to their fields and
// announce nothing themselves.
void TqzBarImageOptions::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqzBarImageOptions*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  SetDisabledImages(source->FDisabledImages);
  SetDisabledLargeImages(source->FDisabledLargeImages);
  SetHotImages(source->FHotImages);
  SetImageListBkColor(source->FImageListBkColor);
  SetImages(source->FImages);
  SetLargeImages(source->FLargeImages);
  SetLargeIcons(source->FLargeIcons);
  SetMakeDisabledImagesFaded(source->FMakeDisabledImagesFaded);
  FSmoothGlyphs = source->FSmoothGlyphs;
  FStretchGlyphs = source->FStretchGlyphs;
  // Comes after the large list and the LargeIcons flag, so the large-icon event it may raise finds
  // both already copied.
  SetUseLargeImagesForLargeIcons(source->FUseLargeImagesForLargeIcons);
  SetUseLeftBottomPixelAsTransparent(source->FUseLeftBottomPixelAsTransparent);
}

// ---- Item registry -------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TRegItemRecord)
TAVREN_CLASS_IMPL(TqzBarItemList)

TqzBarItemList::~TqzBarItemList() {
  // Going backwards keeps the remaining indices valid while entries are removed. The list owns its
  // records: Delete only drops the entry, so the record is freed separately.
  for (Integer i = GetCount() - 1; i >= 0; --i) {
    TRegItemRecord* record = GetRecord(i);
    UnRegisterClass(record->ItemClass);
    Delete(i);
    delete record;
  }
}

TClass TqzBarItemList::ControlClassOf(TClass AItemClass) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (static_cast<TClass>(GetRecord(i)->ItemClass) == AItemClass) return GetRecord(i)->ControlClass;
  return nullptr;
}

// Gives the upper bound for ListedItemClassAt, whose valid indices run from 0 to this count less
// one.
Integer TqzBarItemList::ListedItemClassCount() const {
  Integer count = 0;
  for (Integer i = 0; i < GetCount(); ++i) count += GetRecord(i)->Listed ? 1 : 0;
  return count;
}

// AIndex counts listed records only. With records A (listed), B (unlisted) and C (listed), index 1
// drops to 0 at A, passes over B and returns C. An index past the last listed record gives
// nullptr.
TPersistentClass TqzBarItemList::ListedItemClassAt(Integer AIndex) const {
  for (Integer i = 0; i < GetCount(); ++i) {
    if (!GetRecord(i)->Listed) continue;
    if (AIndex-- == 0) return GetRecord(i)->ItemClass;
  }
  return nullptr;
}

void RegisterBarItemClass(TPersistentClass AItemClass, TClass AControlClass, bool AListed) {
  TqzBarItemList* list = ItemClassListInstance();
  // Without a list the class is not registered for streaming either.
  if (!list) return;
  // The list takes over the record, which is freed on unregistering or in the list's destructor.
  list->Add(new TRegItemRecord(AItemClass, AControlClass, AListed));
  RegisterClass(AItemClass);
}

void UnregisterBarItemClass(TPersistentClass AItemClass) {
  TqzBarItemList* list = ItemClassListInstance();
  if (!list) return;
  for (Integer i = 0; i < list->GetCount(); ++i) {
    TRegItemRecord* record = list->GetRecord(i);
    if (static_cast<TClass>(record->ItemClass) != static_cast<TClass>(AItemClass)) continue;
    UnRegisterClass(AItemClass);
    list->Delete(i);
    delete record;
    return;
  }
}
