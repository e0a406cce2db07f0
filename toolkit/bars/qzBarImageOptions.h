#pragma once
// The manager's backgrounds, its image options and the item-class registry (sources:
// qzBarBackgrounds.cpp, qzBarImageOptions.cpp).

#include "toolkit/bars/qzBarComponents.h"

// ---- Backgrounds ---------------------------------------------------------------------------

// The manager's background pictures: Bar tiles under dock sites and toolbars that have none of
// their own, SubMenu under menu windows whose popup menu has none.
class TqzBarBackgrounds : public TqzBarPersistent {
  TAVREN_CLASS(TqzBarBackgrounds, TqzBarPersistent)
 public:
  explicit TqzBarBackgrounds(TqzBarManager* ABarManager);
  ~TqzBarBackgrounds() override;
  void Assign(TPersistent* Source) override;

  TBitmap* GetBar() const noexcept { return FBar.get(); }
  // A change (a picture given, or an existing one taken away) restyles the manager.
  void SetBar(TBitmap* Value);
  TBitmap* GetSubMenu() const noexcept { return FSubMenu.get(); }
  // Read as menus open: nothing is told.
  void SetSubMenu(TBitmap* Value) { FSubMenu->Assign(Value); }

 private:
  void BackgroundsChanged(TObject* Sender = nullptr);

  std::unique_ptr<TBitmap> FBar;
  std::unique_ptr<TBitmap> FSubMenu;
};

// ---- Image options and item registry -------------------------------------------------------

// The image settings of a bar manager: the lists the items draw their glyphs from, large icons
// and glyph flags.
class TqzBarImageOptions : public TqzBarPersistent {
  TAVREN_CLASS(TqzBarImageOptions, TqzBarPersistent)
 public:
  explicit TqzBarImageOptions(TqzBarManager* ABarManager);
  ~TqzBarImageOptions() override;
  void Assign(TPersistent* Source) override;

  Integer GetGlyphSize() const noexcept { return FGlyphSize; }
  void UpdateGlyphSize();
  // True while one of the five lists is being read.
  bool IsLoading() const;
  bool UsesLargeImages() const { return FUseLargeImagesForLargeIcons && FLargeImages; }

  bool GetCacheGlyphs() const { return FCacheGlyphs; }
  void SetCacheGlyphs(bool Value) { FCacheGlyphs = Value; }
  TCustomImageList* GetDisabledImages() const { return FDisabledImages; }
  void SetDisabledImages(TCustomImageList* Value);
  TCustomImageList* GetDisabledLargeImages() const { return FDisabledLargeImages; }
  void SetDisabledLargeImages(TCustomImageList* Value);
  TCustomImageList* GetHotImages() const { return FHotImages; }
  void SetHotImages(TCustomImageList* Value);
  TColor GetImageListBkColor() const { return FImageListBkColor; }
  void SetImageListBkColor(TColor Value);
  TCustomImageList* GetImages() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TCustomImageList* GetLargeImages() const { return FLargeImages; }
  void SetLargeImages(TCustomImageList* Value);
  bool GetLargeIcons() const { return FLargeIcons; }
  void SetLargeIcons(bool Value);
  bool GetMakeDisabledImagesFaded() const { return FMakeDisabledImagesFaded; }
  void SetMakeDisabledImagesFaded(bool Value);
  bool GetSmoothGlyphs() const { return FSmoothGlyphs; }
  void SetSmoothGlyphs(bool Value) { FSmoothGlyphs = Value; }
  bool GetStretchGlyphs() const { return FStretchGlyphs; }
  void SetStretchGlyphs(bool Value) { FStretchGlyphs = Value; }
  bool GetUseLargeImagesForLargeIcons() const { return FUseLargeImagesForLargeIcons; }
  void SetUseLargeImagesForLargeIcons(bool Value);
  bool GetUseLeftBottomPixelAsTransparent() const { return FUseLeftBottomPixelAsTransparent; }
  void SetUseLeftBottomPixelAsTransparent(bool Value);

  // One change link per list: the manager learns through them that a list's contents changed.
  TChangeLink* DisabledImagesChangeLink() const { return FChangeLinks[0].get(); }
  TChangeLink* DisabledLargeImagesChangeLink() const { return FChangeLinks[1].get(); }
  TChangeLink* HotImagesChangeLink() const { return FChangeLinks[2].get(); }
  TChangeLink* ImagesChangeLink() const { return FChangeLinks[3].get(); }
  TChangeLink* LargeImagesChangeLink() const { return FChangeLinks[4].get(); }
  // Set by the manager: a general change and a change of the large-icon setting.
  void SetOnChanged(TNotifyEvent Value) { FOnChanged = Value; }
  void SetOnLargeIconsChanged(TNotifyEvent Value) { FOnLargeIconsChanged = Value; }

 private:
  // A list's pictures (also under an index they had before) or a drawing option changed: the item
  // controls drop the glyphs they rendered and the manager's bar windows draw anew.
  void Changed();
  void ImageListChanged(TObject*) { Changed(); }
  void LargeIconsChanged() { FOnLargeIconsChanged(this); }
  void ImageListFreed(TComponent* AComponent);
  // The image-list replacement of one of the five properties.
  void ReplaceImageList(TCustomImageList*& Field, TChangeLink* Link, TCustomImageList* Value);

  std::unique_ptr<TkvFreeNotificator> FFreeNotificator;
  std::unique_ptr<TChangeLink> FChangeLinks[5];
  bool FCacheGlyphs = true;
  TCustomImageList* FDisabledImages = nullptr;
  TCustomImageList* FDisabledLargeImages = nullptr;
  TCustomImageList* FHotImages = nullptr;
  TColor FImageListBkColor = clFuchsia;
  TCustomImageList* FImages = nullptr;
  TCustomImageList* FLargeImages = nullptr;
  bool FLargeIcons = false;
  bool FMakeDisabledImagesFaded = false;
  bool FSmoothGlyphs = false;
  bool FStretchGlyphs = true;
  bool FUseLargeImagesForLargeIcons = false;
  bool FUseLeftBottomPixelAsTransparent = true;
  Integer FGlyphSize = 16;
  TNotifyEvent FOnChanged;
  TNotifyEvent FOnLargeIconsChanged;
};

// One entry of the item-class registry: which control class shows an item class, and whether
// the designer offers the item class.
class TRegItemRecord : public TObject {
  TAVREN_CLASS(TRegItemRecord, TObject)
 public:
  TRegItemRecord(TPersistentClass AItemClass, TClass AControlClass, bool AListed)
      : ItemClass(AItemClass), ControlClass(AControlClass), Listed(AListed) {}
  TPersistentClass ItemClass;
  TClass ControlClass;
  bool Listed;
};

class TqzBarItemList : public TList {
  TAVREN_CLASS(TqzBarItemList, TList)
 public:
  // Unregisters every class, last to first.
  ~TqzBarItemList() override;
  TRegItemRecord* GetRecord(Integer Index) const { return static_cast<TRegItemRecord*>(GetItems(Index)); }
  TPersistentClass GetItemClass(Integer Index) const { return GetRecord(Index)->ItemClass; }
  // The control class of the first record of exactly that item class; nullptr when none.
  TClass ControlClassOf(TClass AItemClass) const;
  Integer ListedItemClassCount() const;
  TPersistentClass ListedItemClassAt(Integer AIndex) const;
};

TqzBarItemList* ItemClassListInstance();
// Registers the item class for streaming too; a class registered twice has two records.
void RegisterBarItemClass(TPersistentClass AItemClass, TClass AControlClass, bool AListed);
// Removes the first record of the class.
void UnregisterBarItemClass(TPersistentClass AItemClass);

// Screen cursors of the bars.
constexpr TCursor crqzBarDrag = 1041;
constexpr TCursor crqzBarDragCopy = 1042;
constexpr TCursor crqzBarDragNoDrop = 1043;
constexpr TCursor crqzBarEditSizing = 1044;
