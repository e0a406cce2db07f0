/*
 * Keeps the settings of an editor's buttons apart from what is drawn for them. Each button is a
 * collection item, and its look-changing setters report through Changed to the collection, whose
 * Update override and OnChange event stand between the buttons and their owner. A view info holds
 * its own record per button, with plain public fields to be filled in. Two such records, the
 * present one and an older one, are compared to find what needs painting again.
 */
#pragma once
// The buttons inside an editor: TkvEditButton and its collection TkvEditButtons, and
// TkvEditButtonViewInfo, what a view info knows of one button.
// Sources: kvEditRepository.cpp (buttons), kvEditViewInfo.cpp (button view info).

#include "rtl/Collection.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/StdCtrls.h"
#include "toolkit/foundation/kvGraphics.h"

enum TkvEditButtonKind { bkEllipsis, bkDown, bkGlyph, bkText };
TAVREN_ENUM_INFO(TkvEditButtonKind, bkEllipsis, bkDown, bkGlyph, bkText);

class TkvEditButton : public TCollectionItem {
  TAVREN_CLASS(TkvEditButton, TCollectionItem)
 public:
  explicit TkvEditButton(TCollection* Collection);
  ~TkvEditButton() override;
  void Assign(TPersistent* Source) override;

  const String& GetCaption() const { return FCaption; }
  void SetCaption(const String& Value);
  const String& GetVisibleCaption() const { return FVisibleCaption; }
  TAlignment GetContentAlignment() const { return FContentAlignment; }
  void SetContentAlignment(TAlignment Value) { Store(FContentAlignment, Value); }
  bool GetDefault() const { return FDefault; }
  void SetDefault(bool Value);
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value) { Store(FEnabled, Value); }
  TBitmap* GetGlyph();
  void SetGlyph(TBitmap* Value);
  // Tells only that a bitmap object exists; it may still be an empty one, which is why
  // IsGlyphStored asks GetEmpty as well.
  bool HasGlyph() const { return FGlyph != nullptr; }
  bool IsGlyphStored() const { return FGlyph && !FGlyph->GetEmpty(); }
  const String& GetHint() const { return FHint; }
  // Assigned without Changed, as the tag is too: neither alters the button's look, so setting them
  // causes no update of the collection.
  void SetHint(const String& Value) { FHint = Value; }
  TkvEditButtonKind GetKind() const { return FKind; }
  void SetKind(TkvEditButtonKind Value) { Store(FKind, Value); }
  bool GetLeftAlignment() const { return FLeftAlignment; }
  void SetLeftAlignment(bool Value) { Store(FLeftAlignment, Value); }
  bool GetStretchable() const { return FStretchable; }
  void SetStretchable(bool Value) { Store(FStretchable, Value); }
  Integer GetTag() const { return FTag; }
  void SetTag(Integer Value) { FTag = Value; }
  bool IsTagStored() const { return FTag != 0; }
  TColor GetTextColor() const { return FTextColor; }
  void SetTextColor(TColor Value) { Store(FTextColor, Value); }
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value) { Store(FVisible, Value); }
  Integer GetWidth() const { return FWidth; }
  void SetWidth(Integer Value);

 private:
  // An equal value returns before Changed, so setting what is already there costs no update. False
  // names this item alone as changed, not the whole collection.
  template <class T>
  void Store(T& Field, T Value) {
    if (Field == Value) return;
    Field = Value;
    Changed(false);
  }
  // Has the shape of a notify event, so that drawing into the bitmap, which passes through no
  // setter, can be reported as a change of the button.
  void GlyphChanged(TObject*) { Changed(false); }

  String FCaption;
  String FVisibleCaption;
  TAlignment FContentAlignment = taCenter;
  bool FDefault = false;
  bool FEnabled = true;
  std::unique_ptr<TBitmap> FGlyph;
  String FHint;
  TkvEditButtonKind FKind = bkDown;
  bool FLeftAlignment = false;
  bool FStretchable = true;
  Integer FTag = 0;
  TColor FTextColor = clBtnText;
  bool FVisible = true;
  Integer FWidth = 0;
};
using TkvEditButtonClass = TClassOf<TkvEditButton>;

// Packs two constructor arguments into one object, because the collection's TCreateArg names a
// single argument. Both are borrowed; nothing here frees the owner.
class TkvEditButtonsArgs : public TObject {
  TAVREN_CLASS(TkvEditButtonsArgs, TObject)
 public:
  TkvEditButtonsArgs(TPersistent* AOwner, TkvEditButtonClass AItemClass) : Owner(AOwner), ItemClass(AItemClass) {}
  TPersistent* Owner;
  TkvEditButtonClass ItemClass;
};

class TkvEditButtons : public TCollection {
  TAVREN_CLASS(TkvEditButtons, TCollection)
 public:
  using TCreateArg = TkvEditButtonsArgs*;
  explicit TkvEditButtons(TkvEditButtonsArgs* Args);
  static TkvEditButtonClass ButtonClass() { return TkvEditButton::ClassInfo(); }

  // The unchecked cast holds because the item class is handed over as a TkvEditButtonClass, so
  // that each item made is a TkvEditButton or a descendant.
  TkvEditButton* AddButton() { return static_cast<TkvEditButton*>(Add()); }
  // Index counts hidden buttons too. It is not the visible index that TkvCustomEdit::ButtonClick
  // takes.
  TkvEditButton* GetButton(Integer Index) const { return static_cast<TkvEditButton*>(GetItems(Index)); }
  Integer VisibleCount() const;
  TPersistent* GetOwner() override { return FOwner; }
  TNotifyEvent GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = Value; }

 protected:
  void Update(TCollectionItem* Item) override;

 private:
  // A plain back pointer for GetOwner; the collection does not keep its owner alive.
  TPersistent* FOwner;
  TNotifyEvent FOnChange;
};

// The look of editor buttons.
enum TkvEditButtonStyle { btsDefault, bts3D, btsFlat, btsSimple, btsHotFlat, btsUltraFlat, btsOffice11 };
TAVREN_ENUM_INFO(TkvEditButtonStyle, btsDefault, bts3D, btsFlat, btsSimple, btsHotFlat, btsUltraFlat, btsOffice11);

// Button states of a view info.
constexpr Integer ebsDisabled = 0;
// The states are exclusive values, not bits: 3 is selected, not normal and pressed together, so
// State is to be compared, never masked.
constexpr Integer ebsNormal = 1;
constexpr Integer ebsPressed = 2;
constexpr Integer ebsSelected = 3;

// What a view info knows of one button: where it is, how it looks, what it shows.
class TkvEditButtonViewInfo : public TPersistent {
  TAVREN_CLASS(TkvEditButtonViewInfo, TPersistent)
 public:
  TkvEditButtonViewInfo() = default;
  void Assign(TPersistent* Source) override;
  // An empty region when nothing visible differs from Older; else the bounds.
  virtual TkvRegion* GetUpdateRegion(TkvEditButtonViewInfo* Older);
  // Invalidates the bounds moved by Origin on Control's window when something visible differs.
  virtual bool Repaint(TWinControl* Control, TkvEditButtonViewInfo* Older, const TPoint& Origin);

  TRect Bounds;
  TColor BackgroundColor = clBtnFace;
  String Caption;
  TAlignment ContentAlignment = taCenter;
  bool Default = false;
  bool Gradient = false;
  bool Inplace = false;
  TkvEditButtonKind Kind = bkDown;
  bool LeftAlignment = false;
  bool GroupStart = false;
  bool NativeStyle = false;
  bool GroupEnd = false;
  Integer State = ebsNormal;
  TkvEditButtonStyle ButtonStyle = btsDefault;
  TColor TextColor = clBtnText;
  bool Transparent = false;
  String VisibleCaption;
  bool PartiallyTransparent = false;
  bool ComboDropButton = false;
  Integer NativePart = 0;
  Integer NativeState = 0;
  // Borrowed: the record declares no destructor to free it, so the bitmap has to outlive its use
  // here.
  TBitmap* Glyph = nullptr;
  bool HasBackground = false;
  // Stays -1 until the record is tied to a button, so that it can't be mistaken for the first one,
  // which is 0.
  Integer Index = -1;
  bool Stretchable = true;
  TRect VisibleBounds;
  Integer Width = 0;

 private:
  bool LooksLike(const TkvEditButtonViewInfo* Older) const;
};
