/*
 * Holds a skin as a tree: a skin has colours and groups, a group has elements, and skin, group and
 * element can each carry named properties. Adopt links an item to its owner, so that a change
 * climbs from element to group to skin, where the listeners are told. An update lock on a skin or
 * group holds that message back until the outermost lock ends. A lookup by name first sorts the
 * lists if a change has marked them unsorted. The shared objects at the end of the unit exist only
 * between its start and end procedures.
 */
#include "toolkit/skins/qzSkinsCore.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "rtl/ClassRegistry.h"
#include "rtl/Resources.h"
#include "rtl/SysUtils.h"
#include "toolkit/skins/qzSkinsStrs.h"
#include "vcl/Graphics.h"

TAVREN_CLASS_IMPL_PUBLISHED(TqzSkinCustomPersistentObject,
    PROPERTY(Name),
    PROPERTY(OnChange))
TAVREN_CLASS_IMPL(TqzSkinPersistent)
TAVREN_CLASS_IMPL_PUBLISHED(TqzSkin,
    PROPERTY_READ(Version))
TAVREN_CLASS_IMPL(TqzSkinControlGroup)
TAVREN_CLASS_IMPL_PUBLISHED(TqzSkinElement,
    PROPERTY(Alpha).Default(255),
    PROPERTY(Borders),
    PROPERTY(Color).Idents(ColorIdentMap).Default(clDefault),
    PROPERTY(ContentOffset),
    PROPERTY(Glyph),
    PROPERTY(Image),
    PROPERTY(ImageCount).Default(1),
    PROPERTY(MinSize),
    PROPERTY(TextColor).Idents(ColorIdentMap).Default(clDefault))
TAVREN_CLASS_IMPL(TqzSkinEmptyElement)

Word SkinStatesToWord(const TqzSkinElementStates& States) {
  // State number s becomes bit s: a set holding the states numbered 0 and 3 gives 1 + 8 = 9. A
  // Word has room for 16 states.
  Word bits = 0;
  for (Integer s = 0; s < kqzSkinElementStateCount; ++s)
    if (States.Contains(static_cast<TqzSkinElementState>(s))) bits |= static_cast<Word>(1u << s);
  return bits;
}

TqzSkinElementStates SkinStatesFromWord(Word Bits) {
  TqzSkinElementStates states;
  // Bits at or above the state count are dropped, so a word with unknown bits does not come back
  // unchanged from SkinStatesToWord.
  for (Integer s = 0; s < kqzSkinElementStateCount; ++s)
    if (Bits & (1u << s)) states.Include(static_cast<TqzSkinElementState>(s));
  return states;
}

Cardinal SkinColorToARGB(TColor AColor, Byte AAlpha) {
  // A COLORREF keeps red in its lowest byte, ARGB keeps blue there, so the two change places: pure
  // red 0x000000FF with alpha 128 gives 0x80FF0000. System colours are resolved to real ones
  // first.
  COLORREF rgb = ColorToRGB(AColor);
  return (Cardinal{AAlpha} << 24) | (Cardinal{GetRValue(rgb)} << 16) | (Cardinal{GetGValue(rgb)} << 8) |
         GetBValue(rgb);
}

// ---- Lookup by name -----------------------------------------------------------------------

namespace {

// The cast is unchecked, so a list that is sorted or searched here may hold nothing but
// TqzSkinCustomPersistentObject items.
const String& NameOf(void* Item) { return static_cast<TqzSkinCustomPersistentObject*>(Item)->GetName(); }

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// The locale order of AnsiCompareStr, without its case-folded copies while the names are plain
// ASCII: binding a skin compares names some thousands of times. Case folding maps a prefix to a
// prefix, so a name that ends first still comes first.
Integer CompareSkinNames(const String& A, const String& B) {
  const size_t common = std::min(A.size(), B.size());
  // Eight equal ASCII bytes at a time first: names that share a prefix share it in both orders.
  constexpr uint64_t kHighBits = 0x8080808080808080u;
  size_t i = 0;
  for (uint64_t a, b; i + sizeof a <= common; i += sizeof a) {
    std::memcpy(&a, A.data() + i, sizeof a);
    std::memcpy(&b, B.data() + i, sizeof b);
    // Leaves i at the start of the eight bytes that differ or hold a non-ASCII byte. A difference
    // in case alone also ends up here; the loop below looks at those bytes one by one.
    if (a != b || ((a | b) & kHighBits)) break;
  }
  for (; i < common; ++i) {
    // One non-ASCII byte hands over the whole names, not the rest of them, since the locale's
    // order depends on the full text.
    if ((A[i] | B[i]) & 0x80) return AnsiCompareStr(A, B);
    char a = AsciiLower(A[i]), b = AsciiLower(B[i]);
    if (a != b) return static_cast<unsigned char>(a) < static_cast<unsigned char>(b) ? -1 : 1;
  }
  if (A.size() != B.size()) return A.size() < B.size() ? -1 : 1;
  // Names equal but for case are ordered by the first byte that differs, lower case first: 'b' is
  // 98 and 'B' is 66, so "button" comes before "Button". Without this step the two would count as
  // the same name.
  for (size_t k = 0; k < common; ++k)
    if (A[k] != B[k]) return static_cast<unsigned char>(A[k]) > static_cast<unsigned char>(B[k]) ? -1 : 1;
  return 0;
}

void SortByName(TkvObjectList* AList) {
  // Skins are written in this order: a stream read back is sorted already.
  const std::vector<void*>& items = AList->List();
  if (std::is_sorted(items.begin(), items.end(),
                     [](void* A, void* B) { return CompareSkinNames(NameOf(A), NameOf(B)) < 0; }))
    return;
  AList->Sort([](void* A, void* B) { return CompareSkinNames(NameOf(A), NameOf(B)); });
}

// Binary search of a list sorted by SortByName.
void* FindSkinObjectByName(TkvObjectList* AList, const String& AName) {
  const std::vector<void*>& items = AList->List();
  // Finds the first of several equal names. The case of ASCII letters counts: "button" does not
  // find "Button". On an unsorted list the search can miss a name that is there, so callers go
  // through CheckSorted first.
  auto it = std::lower_bound(items.begin(), items.end(), AName,
                             [](void* Item, const String& Name) { return CompareSkinNames(NameOf(Item), Name) < 0; });
  if (it != items.end() && CompareSkinNames(NameOf(*it), AName) == 0) return *it;
  return nullptr;
}

TqzSkinEmptyElement* emptyElement = nullptr;

}  // namespace

TqzSkinElement* SkinElementOrEmpty(TqzSkinElement* AElement) { return AElement ? AElement : emptyElement; }

// ---- TqzSkinCustomPersistentObject --------------------------------------------------------

TqzSkinCustomPersistentObject::TqzSkinCustomPersistentObject(TPersistent* AOwner, const String& AName)
    : FName(AName), FOwner(AOwner) {}

void TqzSkinCustomPersistentObject::DoChange() {
  if (FOnChange) FOnChange(this);
}

// Makes an object of the same run-time class with no owner and no change handler, so nobody hears
// of the copying; Adopt sets both links later. The caller owns the result, and a copy that fails
// halfway is freed here.
TqzSkinCustomPersistentObject* TqzSkinCustomPersistentObject::Clone() {
  std::unique_ptr<TqzSkinCustomPersistentObject> clone(NewSkinObject(ClassType(), nullptr, FName));
  clone->Assign(this);
  return clone.release();
}

// The class reference creates the object with its owner alone, so the name is set afterwards. The
// object is in no list yet: the caller has to adopt or free it.
TqzSkinCustomPersistentObject* NewSkinObject(TClass AClass, TPersistent* AOwner, const String& AName) {
  auto* object = static_cast<TqzSkinCustomPersistentObject*>(
      TClassOf<TqzSkinCustomPersistentObject>(AClass).Create(AOwner));
  object->SetName(AName);
  return object;
}

// ---- TqzSkinPersistent --------------------------------------------------------------------

TqzSkinPersistent::TqzSkinPersistent(TPersistent* AOwner, const String& AName)
    : TqzSkinCustomPersistentObject(AOwner, AName) {}

TqzSkinPersistent::~TqzSkinPersistent() = default;

// Reports once, at the outermost end: with two locks held the first call takes the count from 2 to
// 1 and stays silent, the second reaches 0 and reports.
void TqzSkinPersistent::EndUpdate() {
  if (--FUpdateCount == 0) Changed();
}

void TqzSkinPersistent::Changed() {
  // Cleared even while updates are locked, so a lookup in the middle of a batch still sorts what
  // was added so far.
  FSorted = false;
  if (FUpdateCount == 0) DoChange();
}

void TqzSkinPersistent::Sort() {
  if (FProperties) SortByName(FProperties.get());
}

// Most skin objects have no properties: their list is made with the first.
TkvObjectList* TqzSkinPersistent::PropertyList() {
  if (!FProperties) FProperties = std::make_unique<TkvObjectList>();
  return FProperties.get();
}

// One flag covers all lists of the object, so an override of Sort must sort each list its class
// adds. Sorting moves items: an index taken before a lookup by name may point to another item
// after it.
void TqzSkinPersistent::CheckSorted() {
  if (FSorted) return;
  FSorted = true;
  Sort();
}

// The link that carries a change upwards: an item's change handler leads here, and Changed passes
// it on through this object's own handler unless a lock holds it.
void TqzSkinPersistent::SubItemChanged(TObject*) { Changed(); }

void TqzSkinPersistent::Adopt(TkvObjectList* AList, TqzSkinCustomPersistentObject* AItem) {
  // Owner and handler are set before the item enters the list, so whoever hears of the change
  // finds the item fully linked.
  AItem->SetOwner(this);
  AItem->SetOnChange(MakeEvent<&TqzSkinPersistent::SubItemChanged>(this));
  AList->Add(AItem);
  Changed();
}

// Sets the same two links as Adopt for items that are in the list already, without reporting a
// change. A null list is normal here, since the property list is made on demand.
void TqzSkinPersistent::Reown(TkvObjectList* AList) {
  if (!AList) return;
  for (void* item : AList->List()) {
    auto* object = static_cast<TqzSkinCustomPersistentObject*>(item);
    object->SetOwner(this);
    object->SetOnChange(MakeEvent<&TqzSkinPersistent::SubItemChanged>(this));
  }
}

void TqzSkinPersistent::Delete(TObject* AItem) {
  // An item that is not in the list is neither freed nor reported; it may belong to somebody else.
  if (!FProperties || FProperties->Remove(AItem) < 0) return;
  delete AItem;
  Changed();
}

// The whole copy is one change, also when the source cannot be copied: the lock's end tells the
// owner once before the error leaves.
void TqzSkinPersistent::Assign(TPersistent* Source) {
  BeginUpdate();
  try {
    auto* source = dynamic_cast<TqzSkinPersistent*>(Source);
    if (!source)
      inherited::Assign(Source);
    else if (source->FProperties)
      for (void* item : source->FProperties->List())
        Adopt(PropertyList(), static_cast<TqzSkinProperty*>(item)->Clone());
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// The name is not checked against those present. With two equal names, the lookup returns
// whichever the sorted list holds first.
TqzSkinProperty* TqzSkinPersistent::AddProperty(const String& AName, TqzSkinPropertyClass AClass) {
  auto* property = static_cast<TqzSkinProperty*>(NewSkinObject(AClass, this, AName));
  Adopt(PropertyList(), property);
  return property;
}

TqzSkinProperty* TqzSkinPersistent::GetPropertyByName(const String& AName) {
  if (!FProperties) return nullptr;
  CheckSorted();
  return static_cast<TqzSkinProperty*>(FindSkinObjectByName(FProperties.get(), AName));
}

TqzSkinProperty* TqzSkinPersistent::Properties(Integer Index) const {
  static TkvObjectList none;  // answers the list's range error
  return static_cast<TqzSkinProperty*>((FProperties ? FProperties.get() : &none)->GetItems(Index));
}

// ---- TqzSkin ------------------------------------------------------------------------------

TqzSkin::TqzSkin(TPersistent* AOwner, const String& AName)
    : TqzSkinPersistent(AOwner, AName),
      FColors(std::make_unique<TkvObjectList>()),
      FGroups(std::make_unique<TkvObjectList>()) {}

// The delegated constructor has finished when the load begins, so if loading raises, the
// destructor runs and the lists made so far are released.
TqzSkin::TqzSkin(const String& AName, bool ALoadOnCreate, HINSTANCE AInstance) : TqzSkin(nullptr, AName) {
  if (ALoadOnCreate) LoadFromResource(AInstance);
}

TqzSkin::~TqzSkin() = default;

void TqzSkin::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqzSkin*>(Source);
  if (!source) {
    // Any other TqzSkinPersistent still gives its properties; the base method decides about the
    // rest.
    inherited::Assign(Source);
    return;
  }
  // Encloses the lock that the inherited copy takes: its end lowers the count from 2 to 1 and
  // stays silent, so colours, groups and properties reach the listeners as one change.
  BeginUpdate();
  try {
    for (void* item : source->FColors->List())
      Adopt(FColors.get(), static_cast<TqzSkinColor*>(item)->Clone());
    for (void* item : source->FGroups->List())
      Adopt(FGroups.get(), static_cast<TqzSkinControlGroup*>(item)->Clone());
    inherited::Assign(Source);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TqzSkin::Delete(TObject* AItem) {
  // An item stands in one list at most, so the search stops at the first that gives it up; what
  // neither list holds is tried as a property.
  if (FColors->Remove(AItem) >= 0 || FGroups->Remove(AItem) >= 0) {
    delete AItem;
    Changed();
    return;
  }
  inherited::Delete(AItem);
}

void TqzSkin::DoChange() {
  // While the listeners are told, a change one of them makes to the skin only marks the lists
  // unsorted and does not start this round again from within.
  BeginUpdate();
  try {
    // A listener may remove itself while it is told.
    std::vector<IqzSkinChangeListener*> listeners = FListeners;
    // Looked up again before each call, because an earlier listener may have removed, and even
    // freed, a later one. A listener added during the round is first told at the next change.
    for (IqzSkinChangeListener* listener : listeners)
      if (std::find(FListeners.begin(), FListeners.end(), listener) != FListeners.end()) listener->SkinChanged(this);
  } catch (...) {
    CancelUpdate();
    throw;
  }
  // EndUpdate would not do here: on reaching zero it calls Changed, which calls this method again
  // without end. The skin's own change handler follows after the listeners, with the lock gone.
  CancelUpdate();
  inherited::DoChange();
}

void TqzSkin::Sort() {
  inherited::Sort();
  SortByName(FGroups.get());
  SortByName(FColors.get());
}

TqzSkinColor* TqzSkin::AddColor(const String& AName, TColor AValue) {
  auto* color = new TqzSkinColor(this, AName);
  BeginUpdate();
  Adopt(FColors.get(), color);
  EndUpdate();
  color->SetValue(AValue);
  return color;
}

TqzSkinControlGroup* TqzSkin::AddGroup(const String& AName) {
  auto* group = new TqzSkinControlGroup(this, AName);
  Adopt(FGroups.get(), group);
  return group;
}

TqzSkinColor* TqzSkin::GetColorByName(const String& AName) {
  CheckSorted();
  return static_cast<TqzSkinColor*>(FindSkinObjectByName(FColors.get(), AName));
}

TqzSkinControlGroup* TqzSkin::GetGroupByName(const String& AName) {
  CheckSorted();
  return static_cast<TqzSkinControlGroup*>(FindSkinObjectByName(FGroups.get(), AName));
}

TqzSkinColor* TqzSkin::Colors(Integer Index) const { return static_cast<TqzSkinColor*>(FColors->GetItems(Index)); }

TqzSkinControlGroup* TqzSkin::Groups(Integer Index) const {
  return static_cast<TqzSkinControlGroup*>(FGroups->GetItems(Index));
}

// Reports nothing, so a caller that wants the listeners told must see to it. The sorted flag is
// reset by hand because Changed is not called; the listeners stay registered.
void TqzSkin::Clear() {
  FGroups->Clear();
  FColors->Clear();
  FProperties.reset();
  FSorted = false;
}

// Null is ignored, a repeat is not: a listener added twice is told twice and must be removed
// twice, as RemoveListener takes out one entry. The skin does not own its listeners.
void TqzSkin::AddListener(IqzSkinChangeListener* AListener) {
  if (AListener) FListeners.push_back(AListener);
}

void TqzSkin::RemoveListener(IqzSkinChangeListener* AListener) {
  auto it = std::find(FListeners.begin(), FListeners.end(), AListener);
  if (it != FListeners.end()) FListeners.erase(it);
}

void TqzSkin::LoadFromResource(HINSTANCE AInstance) {
  String type = SkinStr(sqzSkinResourceType);
  // The skin's own name is the resource name, so it must be set before the load.
  TResourceStream stream(AInstance, GetName(), type.c_str());
  LoadFromStream(&stream);
}

// ---- TqzSkinControlGroup ------------------------------------------------------------------

TqzSkinControlGroup::TqzSkinControlGroup(TPersistent* AOwner, const String& AName)
    : TqzSkinPersistent(AOwner, AName), FElements(std::make_unique<TkvObjectList>()) {}

TqzSkinControlGroup::~TqzSkinControlGroup() = default;

void TqzSkinControlGroup::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqzSkinControlGroup*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  // The same nesting as in TqzSkin::Assign: elements and properties are copied under one outer
  // lock and reported together.
  BeginUpdate();
  try {
    for (void* item : source->FElements->List())
      Adopt(FElements.get(), static_cast<TqzSkinElement*>(item)->Clone());
    inherited::Assign(Source);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TqzSkinControlGroup::Sort() {
  inherited::Sort();
  SortByName(FElements.get());
}

TqzSkinElement* TqzSkinControlGroup::AddElement(const String& AName) {
  return AddElementOfClass(AName, TqzSkinElement::ClassInfo());
}

// The class decides what is created, so an element of a derived class keeps its type; Clone keeps
// it likewise through ClassType.
TqzSkinElement* TqzSkinControlGroup::AddElementOfClass(const String& AName, TClassOf<TqzSkinElement> AClass) {
  auto* element = static_cast<TqzSkinElement*>(NewSkinObject(AClass, this, AName));
  Adopt(FElements.get(), element);
  return element;
}

TqzSkinElement* TqzSkinControlGroup::GetElementByName(const String& AName) {
  CheckSorted();
  return static_cast<TqzSkinElement*>(FindSkinObjectByName(FElements.get(), AName));
}

TqzSkinElement* TqzSkinControlGroup::Elements(Integer Index) const {
  return static_cast<TqzSkinElement*>(FElements->GetItems(Index));
}

// ---- TqzSkinElement -----------------------------------------------------------------------

TqzSkinElement::TqzSkinElement(TPersistent* AOwner, const String& AName)
    : TqzSkinPersistent(AOwner, AName),
      FBorders(this, "Borders"),
      FContentOffset(this),
      FGlyph(this),
      FImage(this),
      FMinSize(this) {
  // One handler serves all five parts, so an edit to a border or a picture counts as a change of
  // the element. It is set when every part exists.
  TNotifyEvent changed = MakeEvent<&TqzSkinElement::SubObjectChanged>(this);
  FBorders->SetOnChange(changed);
  FContentOffset->SetOnChange(changed);
  FGlyph->SetOnChange(changed);
  FImage->SetOnChange(changed);
  FMinSize->SetOnChange(changed);
}

TqzSkinElement::~TqzSkinElement() {
  // The canvas goes before the brush. The brush is deleted only while the GDI+ entry point is
  // there to call.
  FCanvas.reset();
  if (FBrush && GdiPlus().GdipDeleteBrush) GdiPlus().GdipDeleteBrush(FBrush);  // a destructor reports nothing
}

TqzSkin* TqzSkinElement::Skin() {
  TqzSkinControlGroup* group = Group();
  return group ? group->Skin() : nullptr;
}

String TqzSkinElement::Path() {
  TqzSkinControlGroup* group = Group();
  // The group's name with a closing backslash: "Buttons\" for a group "Buttons". Without a group
  // the backslash stands alone.
  return (group ? group->GetName() : String()) + "\\";
}

String TqzSkinElement::GetImageName(TqzSkinImage* AImage) {
  // Element "Button" gives "Button_Image.png" for its image; every other pointer, null included,
  // gives "Button_Glyph.png".
  return GetName() + (AImage == FImage.get() ? "_Image.png" : "_Glyph.png");
}

bool TqzSkinElement::HasAlpha() {
  // Without an image the colour fill decides, so alpha 254 already counts as translucent. With
  // one, the picture's own alpha channel decides and FAlpha plays no part.
  if (FImage->Empty()) return FAlpha < 255;
  TqzPNGImage* picture = FImage->Picture();
  return !picture->GetEmpty() && picture->HasAlphaChannel();
}

void TqzSkinElement::SetAlpha(Byte AValue) {
  if (AValue == FAlpha) return;
  FAlpha = AValue;
  // Sets the unchanged colour again, which carries the new alpha into the brush and reports the
  // change.
  SetColor(FColor);
}

// Has no early return for an equal colour: SetAlpha relies on this call to refresh the brush with
// the colour it already has. clDefault and clNone both count as no colour and leave the brush as
// it is.
void TqzSkinElement::SetColor(TColor AValue) {
  FColor = AValue;
  FIsColorAssigned = AValue != clDefault && AValue != clNone;
  // The brush is made at the first translucent fill: most elements never need one.
  if (FIsColorAssigned && FBrush)
    GpCheckStatus(GdiPlus().GdipSetSolidFillColor(FBrush, SkinColorToARGB(AValue, FAlpha)));
  DoChange();
}

void TqzSkinElement::SetImageCount(Integer AValue) {
  // Zero and negative counts become 1 before the comparison, so setting 0 on an element whose
  // count is 1 changes and reports nothing.
  AValue = std::max(AValue, 1);
  if (AValue == FImageCount) return;
  FImageCount = AValue;
  FImage->Invalidate();
  FGlyph->Invalidate();
  DoChange();
}

void TqzSkinElement::SetTextColor(TColor AValue) {
  FTextColor = AValue;
  DoChange();
}

void TqzSkinElement::Assign(TPersistent* Source) {
  if (auto* source = dynamic_cast<TqzSkinElement*>(Source)) {
    FImage->Assign(source->FImage.get());
    FGlyph->Assign(source->FGlyph.get());
    SetColor(source->FColor);
    SetAlpha(source->FAlpha);
    FContentOffset->Assign(source->FContentOffset.get());
    SetImageCount(source->FImageCount);
    FBorders->Assign(source->FBorders.get());
    FMinSize->Assign(source->FMinSize.get());
    SetTextColor(source->FTextColor);
  }
  // Reached for every source, unlike in the skin and the group, which return early: here the base
  // method copies the properties.
  inherited::Assign(Source);
}

// Pairs the properties by position, not by name, and sorts neither list. The counts must agree
// first, as the loop uses this element's count to index both.
bool TqzSkinElement::CompareProperties(TqzSkinElement* AElement) {
  if (PropertyCount() != AElement->PropertyCount()) return false;
  for (Integer i = 0; i < PropertyCount(); ++i)
    if (!Properties(i)->Compare(AElement->Properties(i))) return false;
  return true;
}

// The name is part of the comparison, so equal looks under two names are not equal. Plain values
// come first and the pictures last, so that most differences are found before any picture is
// compared.
bool TqzSkinElement::Compare(TqzSkinElement* AElement) {
  return GetName() == AElement->GetName() && FColor == AElement->FColor && FImageCount == AElement->FImageCount &&
         FAlpha == AElement->FAlpha && FTextColor == AElement->FTextColor &&
         FMinSize->EqualsSizeObject(AElement->FMinSize.get()) &&
         FContentOffset->EqualsRectObject(AElement->FContentOffset.get()) &&
         FBorders->Compare(AElement->FBorders.get()) && CompareProperties(AElement) &&
         FImage->Compare(AElement->FImage.get()) && FGlyph->Compare(AElement->FGlyph.get());
}

// ---- Unit ---------------------------------------------------------------------------------

namespace {

std::vector<TClass>* propertyClasses = nullptr;
TqzSkinPartStream* sharedPartStream = nullptr;

void StartSkinsCore() {
  // The shared objects come first: RegisterSkinPropertyClass below writes to propertyClasses
  // without testing it for null.
  emptyElement = new TqzSkinEmptyElement(nullptr);
  propertyClasses = new std::vector<TClass>;
  sharedPartStream = new TqzSkinPartStream(nullptr);
  RegisterClasses({TqzSkinControlGroup::ClassInfo(), TqzSkinElement::ClassInfo(), TqzSkinImage::ClassInfo()});
  RegisterSkinPropertyClass(TqzSkinIntegerProperty::ClassInfo());
  RegisterSkinPropertyClass(TqzSkinColor::ClassInfo());
  RegisterSkinPropertyClass(TqzSkinRectProperty::ClassInfo());
  RegisterSkinPropertyClass(TqzSkinSizeProperty::ClassInfo());
  RegisterSkinPropertyClass(TqzSkinBooleanProperty::ClassInfo());
  RegisterSkinPropertyClass(TqzSkinStringProperty::ClassInfo());
  if (GdiPlusReady()) EnsurePngEncoderId();
}

void EndSkinsCore() {
  delete propertyClasses;
  // Reset to null, not just deleted, so that FindSkinPropertyClass finds nothing after the end
  // instead of reading freed memory. A property class added to StartSkinsCore must also be named
  // in the list below.
  propertyClasses = nullptr;
  UnRegisterClasses({TqzSkinControlGroup::ClassInfo(), TqzSkinElement::ClassInfo(), TqzSkinImage::ClassInfo(),
                     TqzSkinIntegerProperty::ClassInfo(), TqzSkinColor::ClassInfo(), TqzSkinRectProperty::ClassInfo(),
                     TqzSkinSizeProperty::ClassInfo(), TqzSkinBooleanProperty::ClassInfo(),
                     TqzSkinStringProperty::ClassInfo()});
  delete sharedPartStream;
  sharedPartStream = nullptr;
  delete emptyElement;
  emptyElement = nullptr;
}

}  // namespace

TqzSkinPartStream* SharedSkinPartStream() { return sharedPartStream; }

// May be called only between the unit's start and end procedures. A repeated call keeps a single
// entry in the list.
void RegisterSkinPropertyClass(TqzSkinPropertyClass AClass) {
  if (std::find(propertyClasses->begin(), propertyClasses->end(), AClass) == propertyClasses->end())
    propertyClasses->push_back(AClass);
  RegisterClass(TPersistentClass(static_cast<TClass>(AClass)));
}

// Ignores case, unlike the lookup of skin objects by name. Null means an unknown class, or a call
// outside the unit's running time.
TqzSkinPropertyClass FindSkinPropertyClass(const String& AName) {
  if (!propertyClasses) return nullptr;
  for (TClass c : *propertyClasses)
    if (SameText(c->Name, AName)) return c;
  return nullptr;
}

// Creates nothing itself: the shared objects appear when the loader runs StartSkinsCore.
void qzSkinsCoreStart() { UnitsLoaderInstance()->RegisterUnitProcs(&StartSkinsCore, &EndSkinsCore); }

// The end procedure alone identifies the pair, so it must be the same function that was given at
// the start.
void qzSkinsCoreEnd() { UnitsLoaderInstance()->UnregisterUnitProcs(&EndSkinsCore); }
