// The image combo's items and Properties (value mapping), its filter helper and the unit.

#include "rtl/ClassRegistry.h"
#include "rtl/Resources.h"
#include "rtl/SysUtils.h"
#include "toolkit/editors/kvEditFilterHelpers.h"
#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/editors/kvImageComboBox.h"
#include "toolkit/editors/kvVariants.h"

// Maps edit values to a description and an image for a combo box. Item setters that find a
// difference call Changed, which leads to the collection's Update and from there to the
// Properties' NotifyChanged; the two image lists reach the same call through their change links.
// Lookups walk the items in index order, by value or by description, and GetDescriptionAndImage
// turns the item found, or its absence, into what is shown. The start and end functions count
// their calls, so registration happens on the first start and is undone by the last matching end.
TAVREN_CLASS_IMPL_PUBLISHED(TkvImageComboBoxItem, PROPERTY(Description),
                            PROPERTY(ImageIndex).Stored<&TkvImageComboBoxItem::IsImageIndexStored>(),
                            PROPERTY(Tag).Stored<&TkvImageComboBoxItem::IsTagStored>(),
                            PROPERTY(Value).Stored<&TkvImageComboBoxItem::IsValueStored>())
TAVREN_CLASS_IMPL(TkvImageComboBoxItems)
TAVREN_CLASS_IMPL(TkvCustomImageComboBoxProperties)
TAVREN_CLASS_IMPL_PUBLISHED(
    TkvImageComboBoxProperties,
    PROPERTY_AS(Alignment, GetAlignment, SetAlignmentProp).Stored<&TkvCustomEditProperties::IsAlignmentStored>(),
    PROPERTY(AssignedValues), PROPERTY(ButtonGlyph).Stored<&TkvCustomDropDownEditProperties::IsButtonGlyphStored>(),
    PROPERTY(ClearKey).Default(0), PROPERTY(DefaultDescription), PROPERTY(DefaultImageIndex).Default(-1),
    PROPERTY(DropDownRows).Default(8), PROPERTY(ImageAlign).Default(static_cast<Integer>(TkvImageAlign::iaLeft)), PROPERTY(Images),
    PROPERTY(ImeMode).Default(imDontCare), PROPERTY(ImeName), PROPERTY(ImmediateDropDown).Default(true),
    PROPERTY(ImmediatePost).Default(false), PROPERTY(ImmediateUpdateText).Default(false),
    PROPERTY_AS(Items, GetImageItems, SetImageItems), PROPERTY(LargeImages), PROPERTY(MultiLineText).Default(false),
    PROPERTY(PopupAlignment).Default(taLeftJustify), PROPERTY(PostPopupValueOnTab).Default(false),
    PROPERTY(ReadOnly).Stored<&TkvCustomEditProperties::IsReadOnlyStored>(), PROPERTY(Revertable).Default(false),
    PROPERTY(ShowDescriptions).Default(true), PROPERTY(ValidateOnEnter).Default(true), PROPERTY(OnButtonClick),
    PROPERTY(OnChange), PROPERTY(OnCloseQuery), PROPERTY(OnCloseUp), PROPERTY(OnEditValueChanged),
    PROPERTY(OnInitPopup), PROPERTY(OnPopup), PROPERTY(OnValidate))
TAVREN_CLASS_IMPL(TkvFilterImageComboBoxHelper)

// ---- Items ------------------------------------------------------------------------------------

TkvImageComboBoxItem::TkvImageComboBoxItem(TCollection* Collection) : TCollectionItem(Collection) {
  // The base constructor has already put the item into the collection, so GetCount includes it.
  // With no collection, or one of another type, items is null and the chain of null tests skips
  // the image choice.
  auto* items = dynamic_cast<TkvImageComboBoxItems*>(Collection);
  TkvCustomImageComboBoxProperties* properties = items ? items->OwnerProperties() : nullptr;
  TCustomImageList* images = properties ? properties->GetImages() : nullptr;
  // A new item gets the image at its own position if the list reaches that far. With 3 images the
  // third item passes 3 >= 3 and takes image 2; the fourth fails 3 >= 4 and keeps the field's
  // initial value.
  if (images && images->GetCount() >= Collection->GetCount()) FImageIndex = Collection->GetCount() - 1;
}

void TkvImageComboBoxItem::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvImageComboBoxItem*>(Source);
  if (!source) return TCollectionItem::Assign(Source);
  SetDescription(source->FDescription);
  SetImageIndex(source->FImageIndex);
  // The tag goes straight into its field, so a copy that differs in nothing but the tag raises no
  // change.
  FTag = source->FTag;
  SetValue(source->FValue);
}

void TkvImageComboBoxItem::SetDescription(const String& Value) {
  if (FDescription == Value) return;
  FDescription = Value;
  Changed(false);
}

void TkvImageComboBoxItem::SetImageIndex(Integer Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  Changed(false);
}

void TkvImageComboBoxItem::SetValue(const Variant& Value) {
  // This is not the loose comparison FindItemByValue uses, so a value the lookup would treat as
  // equal can still be stored here and notified as a change.
  if (VarSameTypeAndValue(FValue, Value)) return;
  FValue = Value;
  Changed(false);
}

TkvImageComboBoxItems::TkvImageComboBoxItems(TPersistent* AOwner)
    : TOwnedCollection(AOwner, TkvImageComboBoxItem::ClassInfo()) {}

// The cast holds because the constructor gives the collection TkvImageComboBoxItem as its item
// class. Both setters notify on their own, so filling a long list this way sends several
// notifications for each item.
TkvImageComboBoxItem* TkvImageComboBoxItems::AddItem(const String& Description, const Variant& Value) {
  auto* item = static_cast<TkvImageComboBoxItem*>(Add());
  item->SetDescription(Description);
  item->SetValue(Value);
  return item;
}

// The result is null when the collection belongs to some other kind of owner; the item constructor
// and Update both test for that.
TkvCustomImageComboBoxProperties* TkvImageComboBoxItems::OwnerProperties() {
  return dynamic_cast<TkvCustomImageComboBoxProperties*>(GetOwner());
}

// The item passed in is ignored: a change to one item and a change to the whole collection give
// the Properties the same notification.
void TkvImageComboBoxItems::Update(TCollectionItem*) {
  if (TkvCustomImageComboBoxProperties* properties = OwnerProperties()) properties->NotifyChanged();
}

// ---- Properties -------------------------------------------------------------------------------

TkvCustomImageComboBoxProperties::TkvCustomImageComboBoxProperties(TPersistent* AOwner)
    : TkvCustomComboBoxProperties(AOwner),
      FItems(std::make_unique<TkvImageComboBoxItems>(this)),
      FImagesLink(std::make_unique<TChangeLink>()),
      FLargeImagesLink(std::make_unique<TChangeLink>()) {
  // Both links share one handler, since it makes no difference to NotifyChanged which of the lists
  // has changed.
  FImagesLink->SetOnChange(MakeEvent<&TkvCustomImageComboBoxProperties::ImageListChanged>(this));
  FLargeImagesLink->SetOnChange(MakeEvent<&TkvCustomImageComboBoxProperties::ImageListChanged>(this));
  SetDropDownListStyle(lsFixedList);
}

TkvCustomImageComboBoxProperties::~TkvCustomImageComboBoxProperties() {
  // The links leave their lists as they go; the items go before the Properties they report to.
  FItems.reset();
}

void TkvCustomImageComboBoxProperties::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvCustomImageComboBoxProperties*>(Source);
  if (!source) return TkvCustomComboBoxProperties::Assign(Source);
  // The setters below would each notify by themselves; the lock holds that back until the whole
  // copy is done. The lock must be undone on both ways out, so the handler unlocks before it
  // rethrows.
  LockChanges();
  try {
    TkvCustomComboBoxProperties::Assign(Source);
    SetDefaultDescription(source->FDefaultDescription);
    SetDefaultImageIndex(source->FDefaultImageIndex);
    SetImageAlign(source->FImageAlign);
    SetImages(source->FImages);
    SetImageItems(source->GetImageItems());
    SetLargeImages(source->FLargeImages);
    SetMultiLineText(source->FMultiLineText);
    SetShowDescriptions(source->FShowDescriptions);
  } catch (...) {
    UnlockChanges(true);
    throw;
  }
  UnlockChanges(true);
}

void TkvCustomImageComboBoxProperties::ComponentFreed(TComponent* Component) {
  TkvCustomComboBoxProperties::ComponentFreed(Component);
  // The going list clears its links itself; it may be past its own destructor already.
  const bool held = Component == FImages || Component == FLargeImages;
  // One list may serve as both Images and LargeImages, hence two independent tests and no else.
  // The held flag has to be worked out before this, because the comparison would fail once the
  // fields are cleared.
  if (Component == FImages) FImages = nullptr;
  if (Component == FLargeImages) FLargeImages = nullptr;
  // The notification comes after the fields are cleared, so whoever reacts to it no longer gets
  // the dead list from the Properties.
  if (held) NotifyChanged();
}

void TkvCustomImageComboBoxProperties::SetImageList(TCustomImageList*& Field, TChangeLink* Link,
                                                    TCustomImageList* Value) {
  // Field is the member being replaced, passed by reference. The test for a shared list works only
  // while Field still holds the old one: with list A in both members, moving one to B drops that
  // member's link but keeps the watch on A, which the other member still needs.
  if (Field == Value) return;
  if (Field) {
    Field->UnRegisterChanges(Link);
    // The other list may still be the same one.
    if (FImages != FLargeImages) GetFreeNotificator()->Unwatch(Field);
  }
  Field = Value;
  if (Value) {
    GetFreeNotificator()->Watch(Value);
    Value->RegisterChanges(Link);
  }
  // Firing the link by hand runs ImageListChanged, so replacing a list, or setting it to null,
  // notifies just as a change inside the list does.
  Link->Change();
}

void TkvCustomImageComboBoxProperties::ImageListChanged(TObject*) { NotifyChanged(); }

void TkvCustomImageComboBoxProperties::SetImageItems(TkvImageComboBoxItems* Value) {
  // The items are copied into the Properties' own collection; the caller keeps the one it passed
  // in.
  FItems->Assign(Value);
  NotifyChanged();
}

TClass TkvCustomImageComboBoxProperties::GetEditorClass() { return TkvImageComboBox::ClassInfo(); }

TClassOf<TkvCustomEditViewData> TkvCustomImageComboBoxProperties::GetViewDataClass() {
  return TkvImageComboBoxViewData::ClassInfo();
}

TClassOf<TkvCustomEditViewInfo> TkvCustomImageComboBoxProperties::GetViewInfoClass() {
  return TkvImageComboBoxViewInfo::ClassInfo();
}

TClassOf<TkvCustomTextEditLookupData> TkvCustomImageComboBoxProperties::LookupDataClass() {
  return TkvImageComboBoxLookupData::ClassInfo();
}

Integer TkvCustomImageComboBoxProperties::GetSupportedFeatures() {
  // The mask starts from TkvCustomEditProperties and not from the direct base, so bits added by
  // the classes in between count only if they are in the constant here. With descriptions shown
  // the added bits are 0x35C, otherwise 0x31C.
  return TkvCustomEditProperties::GetSupportedFeatures() | 0x31C | (FShowDescriptions ? 0x40 : 0);
}

// The first match in index order wins, so of several items with equal values the later ones are
// never returned. Callers must expect null for a value that no item has.
TkvImageComboBoxItem* TkvCustomImageComboBoxProperties::FindItemByValue(const Variant& Value) {
  for (Integer i = 0; i < FItems->GetCount(); ++i)
    if (VarEqualsLoose(FItems->GetItem(i)->GetValue(), Value)) return FItems->GetItem(i);
  return nullptr;
}

TkvImageComboBoxItem* TkvCustomImageComboBoxProperties::FindItemByDescription(const String& Text) {
  // Hidden descriptions cannot be matched, so with them off LookupContainsText is false for every
  // text. Otherwise the first description that is equal without regard to case wins.
  if (!FShowDescriptions) return nullptr;
  for (Integer i = 0; i < FItems->GetCount(); ++i)
    if (AnsiSameText(FItems->GetItem(i)->GetDescription(), Text)) return FItems->GetItem(i);
  return nullptr;
}

void TkvCustomImageComboBoxProperties::GetDescriptionAndImage(TkvImageComboBoxItem* Item, bool Forced, String& Text,
                                                              Integer& ImageIndex) {
  // Forced asks for the text even when descriptions are hidden. For an item "Open" with image 2
  // and descriptions off, an unforced call gives an empty text and 2, a forced one gives "Open"
  // and 2. A null item gives the defaults under the same rule.
  Text = !Forced && !FShowDescriptions ? String() : Item ? Item->GetDescription() : FDefaultDescription;
  ImageIndex = Item ? Item->GetImageIndex() : FDefaultImageIndex;
}

// Compares what the user would see, not the values. Two different values that match no item both
// resolve to the defaults and count as equal; differing image indexes matter only when there is an
// image list to show them.
bool TkvCustomImageComboBoxProperties::DisplayValuesEqual(const Variant& A, const Variant& B) {
  String textA, textB;
  Integer imageA = -1, imageB = -1;
  GetDescriptionAndImage(FindItemByValue(A), false, textA, imageA);
  GetDescriptionAndImage(FindItemByValue(B), false, textB, imageB);
  return textA == textB && (!FImages || imageA == imageB);
}

void TkvCustomImageComboBoxProperties::MakeDisplayValue(const Variant& EditValue, Variant& DisplayValue, bool) {
  String text;
  Integer image = -1;
  // The call is forced, so the display value carries the description even when descriptions are
  // hidden. The image index is needed only to complete the call.
  GetDescriptionAndImage(FindItemByValue(EditValue), true, text, image);
  DisplayValue = Variant(text);
}

String TkvCustomImageComboBoxProperties::EditValueToDisplayText(const Variant& EditValue, bool Focused) {
  Variant display;
  MakeDisplayValue(EditValue, display, Focused);
  return VarToStr(display);
}

bool TkvCustomImageComboBoxProperties::LookupContainsText(const String& Text) {
  return FindItemByDescription(Text) != nullptr;
}

// ---- Filter helper ----------------------------------------------------------------------------

void TkvFilterImageComboBoxHelper::InitFilterProperties(TkvCustomEditProperties* Properties,
                                                        TkvCustomEditProperties* Source, bool KeepButtons) {
  // The base call comes first so that the settings below win over whatever it has put into
  // Properties.
  TkvFilterComboBoxHelper::InitFilterProperties(Properties, Source, KeepButtons);
  auto* combo = dynamic_cast<TkvCustomImageComboBoxProperties*>(Properties);
  if (!combo) return;
  combo->SetDropDownListStyle(lsFixedList);
  combo->SetImmediateDropDown(true);
  // Descriptions are turned on whatever the source had: with them off, FindItemByDescription finds
  // nothing and the edit area shows no text.
  combo->SetShowDescriptions(true);
}

TkvFilterOperators TkvFilterImageComboBoxHelper::FilterOperatorSet(TkvValueTypeClass, bool Extended) {
  return ListFilterOperators(Extended);
}

// ---- Unit -------------------------------------------------------------------------------------

namespace {

Integer GImageComboBoxPropertiesStartCount = 0;

}  // namespace

void kvImageComboBoxStart() {
  // Only the first start registers. After two starts the count is 2, the first end lowers it to 1
  // and leaves everything registered, and the second end removes it.
  if (GImageComboBoxPropertiesStartCount++ > 0) return;
  RegisterClasses({TkvImageComboBox::ClassInfo(), TkvImageComboBoxProperties::ClassInfo()});
  EditPropertiesRegistry()->AddClass(TkvImageComboBoxProperties::ClassInfo(),
                                     ResourceStringText(skvEditImageComboBoxDescription));
  TheFilterEditsController()->AddHelper(TkvImageComboBoxProperties::ClassInfo(),
                                        FilterEditHelperOf<TkvFilterImageComboBoxHelper>());
}

void kvImageComboBoxEnd() {
  // The test for zero comes first, so an end without a start does nothing and cannot push the
  // count below zero, which would make a later start misjudge whether it is the first.
  if (GImageComboBoxPropertiesStartCount == 0 || --GImageComboBoxPropertiesStartCount > 0) return;
  UnRegisterClass(TkvImageComboBoxProperties::ClassInfo());
  UnRegisterClass(TkvImageComboBox::ClassInfo());
  // The Properties registry goes with the edit framework's end.
  TheFilterEditsController()->RemoveHelper(TkvImageComboBoxProperties::ClassInfo(),
                                           FilterEditHelperOf<TkvFilterImageComboBoxHelper>());
}
