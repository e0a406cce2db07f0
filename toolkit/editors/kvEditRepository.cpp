// The repository of shared editor settings, and the buttons inside editors.

#include <algorithm>

#include "rtl/Reader.h"
#include "rtl/TypInfo.h"
#include "toolkit/editors/kvEdit.h"
#include "toolkit/foundation/kvControls.h"

// ---- Repository item -----------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TkvEditRepositoryItem, PROPERTY(PropertiesEvents))

TkvEditRepositoryItem::TkvEditRepositoryItem(TComponent* AOwner, TkvCustomEditPropertiesClass APropertiesClass)
    : TComponent(AOwner) {
  // Built here with the class passed in; AfterConstruction may still swap the object, so a pointer
  // taken from GetProperties during construction can go stale.
  FProperties.reset(APropertiesClass.Create(this));
  FProperties->SetOnPropertiesChanged(MakeEvent<&TkvEditRepositoryItem::PropertiesChanged>(this));
}

void TkvEditRepositoryItem::AfterConstruction() {
  TComponent::AfterConstruction();
  TkvCustomEditPropertiesClass propertiesClass = GetPropertiesClass();
  // Replacement happens only for a strict descendant. An item whose constructor already passed the
  // class that GetPropertiesClass names keeps its object, and an unrelated class is ignored.
  if (propertiesClass == FProperties->ClassType() || !propertiesClass->InheritsFrom(FProperties->ClassType())) return;
  std::unique_ptr<TkvCustomEditProperties> properties(propertiesClass.Create(this));
  // The old object is silenced first and the new one gets its handler only after Assign, so a
  // change notice raised while copying or freeing does not reach the listeners.
  FProperties->SetOnPropertiesChanged({});
  properties->Assign(FProperties.get());
  FProperties = std::move(properties);
  FProperties->SetOnPropertiesChanged(MakeEvent<&TkvEditRepositoryItem::PropertiesChanged>(this));
}

// Listeners are told first, while the item still has its Properties and its repository, so they
// can read both as they let go.
TkvEditRepositoryItem::~TkvEditRepositoryItem() {
  // A listener may leave the list while it hears of the end: walk from the end, re-clamped.
  for (size_t i = FListeners.size(); i > 0; i = std::min(i - 1, FListeners.size()))
    FListeners[i - 1]->ItemRemoved(this);
  SetRepository(nullptr);
  // Freed by hand because FListeners is declared after FProperties and would otherwise be
  // destroyed before it; a late change notice from the Properties still finds a valid list.
  FProperties.reset();
}

void TkvEditRepositoryItem::PropertiesChanged(TObject*) {
  // With three listeners, i starts at 3 and calls index 2. If that call removes two of them, the
  // size is 1, so i becomes min(2, 1) = 1 and index 0 is called next, never one past the end.
  for (size_t i = FListeners.size(); i > 0; i = std::min(i - 1, FListeners.size()))
    FListeners[i - 1]->ItemPropertiesChanged(this);
}

// Adding twice keeps one entry, so the listener gets one call per change. The list holds bare
// pointers: a listener must remove itself before it dies.
void TkvEditRepositoryItem::AddListener(IkvEditRepositoryItemListener* Listener) {
  if (std::find(FListeners.begin(), FListeners.end(), Listener) == FListeners.end()) FListeners.push_back(Listener);
}

void TkvEditRepositoryItem::RemoveListener(IkvEditRepositoryItemListener* Listener) {
  std::erase(FListeners, Listener);
}

// Joins the repository's name to what follows the prefix in the class name. For
// TkvEditRepositoryItem in a repository named Shared the result is SharedItem; without a
// repository it is Item. A class name lacking the prefix gives an empty Name.
void TkvEditRepositoryItem::GetBaseName(String& Name) {
  static const String prefix = "TkvEditRepository";
  String className = ClassName();
  size_t at = className.find(prefix);
  if (at == String::npos) {
    Name.clear();
    return;
  }
  Name = (FRepository ? FRepository->GetName() : String()) + className.substr(at + prefix.size());
}

// Keeps both sides of the link in step: the item leaves the old list before FRepository changes,
// then joins the new one. Null just detaches it.
void TkvEditRepositoryItem::SetRepository(TkvEditRepository* Value) {
  if (FRepository == Value) return;
  if (FRepository) FRepository->RemoveItem(this);
  FRepository = Value;
  if (FRepository) FRepository->AddItem(this);
}

// During loading the repository is taken from the reader's parent, since SetParentComponent does
// nothing while csLoading is set. A parent of another class leaves the item without a repository.
void TkvEditRepositoryItem::ReadState(TReader* Reader) {
  TComponent::ReadState(Reader);
  SetRepository(dynamic_cast<TkvEditRepository*>(Reader->GetParent()));
}

TComponent* TkvEditRepositoryItem::GetParentComponent() { return FRepository; }

void TkvEditRepositoryItem::SetParentComponent(TComponent* Value) {
  if (GetComponentState().Contains(csLoading)) return;
  SetRepository(dynamic_cast<TkvEditRepository*>(Value));
}

// ---- Repository ----------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvEditRepository)

TkvEditRepository::~TkvEditRepository() {
  while (!FItems.empty()) delete FItems.back();
}

TkvEditRepositoryItem* TkvEditRepository::CreateItem(TkvEditRepositoryItemClass ItemClass) {
  return CreateItemEx(ItemClass, this);
}

// AOwner settles component ownership only. The repository's destructor deletes the items in its
// list whoever owns them.
TkvEditRepositoryItem* TkvEditRepository::CreateItemEx(TkvEditRepositoryItemClass ItemClass, TComponent* AOwner) {
  TkvEditRepositoryItem* item = ItemClass.Create(AOwner);
  item->SetRepository(this);
  return item;
}

// Changes the list but not the item's FRepository, as RemoveItem does; call SetRepository on the
// item to keep the two in agreement.
void TkvEditRepository::AddItem(TkvEditRepositoryItem* Item) {
  if (std::find(FItems.begin(), FItems.end(), Item) == FItems.end()) FItems.push_back(Item);
}

// The repository's destructor relies on this: deleting an item leads here through
// SetRepository(nullptr), which shrinks FItems and lets its loop end.
void TkvEditRepository::RemoveItem(TkvEditRepositoryItem* Item) { std::erase(FItems, Item); }

// An item made by CreateItem is owned by the repository, so it is passed on only when Root is the
// repository itself.
void TkvEditRepository::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (TkvEditRepositoryItem* item : FItems)
    if (item->GetOwner() == Root) Proc(item);
}

// ---- Button --------------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TkvEditButton, PROPERTY(Caption), PROPERTY(ContentAlignment).Default(taCenter),
                            PROPERTY(Default).Default(false), PROPERTY(Enabled).Default(true),
                            PROPERTY(Glyph).Stored<&TkvEditButton::IsGlyphStored>(), PROPERTY(Hint),
                            PROPERTY(Kind).Default(bkDown), PROPERTY(LeftAlignment).Default(false),
                            PROPERTY(Stretchable).Default(true), PROPERTY(Tag).Stored<&TkvEditButton::IsTagStored>(),
                            PROPERTY(Visible).Default(true), PROPERTY(Width).Default(0))

TkvEditButton::TkvEditButton(TCollection* Collection) : TCollectionItem(Collection) {}

TkvEditButton::~TkvEditButton() = default;

void TkvEditButton::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvEditButton*>(Source);
  if (!source) return TCollectionItem::Assign(Source);
  TCollection* collection = GetCollection();
  // Holds back the notices that SetCaption and SetGlyph raise, so the owner does not react to a
  // half-copied button.
  if (collection) collection->BeginUpdate();
  SetCaption(source->FCaption);
  FVisibleCaption = source->FVisibleCaption;
  FContentAlignment = source->FContentAlignment;
  // Written to the field, not through SetDefault, so the other buttons keep their own flags.
  FDefault = source->FDefault;
  FEnabled = source->FEnabled;
  // GetGlyph makes a bitmap if the source has none, so this takes the copying branch of SetGlyph,
  // never the one that drops the glyph.
  SetGlyph(source->GetGlyph());
  FKind = source->FKind;
  FLeftAlignment = source->FLeftAlignment;
  FStretchable = source->FStretchable;
  FTag = source->FTag;
  FTextColor = source->FTextColor;
  FVisible = source->FVisible;
  // SetWidth would refuse to replace a negative width; the direct write copies fixed and free
  // widths alike.
  FWidth = source->FWidth;
  FHint = source->FHint;
  if (collection) collection->EndUpdate();
}

void TkvEditButton::SetCaption(const String& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  // FVisibleCaption is derived from the caption, so code that writes FCaption directly must update
  // it too.
  StripAccelChar(Value, true, FVisibleCaption);
  Changed(false);
}

// Runs also for the value the button has: a button made Default again becomes the only Default
// one, even where copying buttons left two.
void TkvEditButton::SetDefault(bool Value) {
  auto* buttons = dynamic_cast<TkvEditButtons*>(GetCollection());
  if (Value && buttons)
    for (Integer i = 0; i < buttons->GetCount(); ++i) buttons->GetButton(i)->FDefault = false;
  // Set after the loop, which clears this button's flag along with the rest. Changed(true) then
  // reports the whole collection, as other buttons may have changed.
  FDefault = Value;
  Changed(true);
}

// Creates the bitmap on first request, so the result is never null, but merely asking allocates
// one.
TBitmap* TkvEditButton::GetGlyph() {
  if (!FGlyph) {
    FGlyph = std::make_unique<TBitmap>();
    FGlyph->SetOnChange(MakeEvent<&TkvEditButton::GlyphChanged>(this));
  }
  return FGlyph.get();
}

void TkvEditButton::SetGlyph(TBitmap* Value) {
  if (Value)
    GetGlyph()->Assign(Value);
  else
    FGlyph.reset();
  Changed(false);
}

void TkvEditButton::SetWidth(Integer Value) {
  // A negative width marks a button whose width its editor fixes.
  if (FWidth < 0 || FWidth == Value) return;
  FWidth = Value;
  Changed(false);
}

// ---- Buttons -------------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvEditButtonsArgs)
TAVREN_CLASS_IMPL(TkvEditButtons)

TkvEditButtons::TkvEditButtons(TkvEditButtonsArgs* Args) : TCollection(Args->ItemClass), FOwner(Args->Owner) {
  // The initialisers have read Args by now. It must come from new, and the caller must not use it
  // afterwards.
  delete Args;
}

Integer TkvEditButtons::VisibleCount() const {
  Integer count = 0;
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetButton(i)->GetVisible()) ++count;
  return count;
}

void TkvEditButtons::Update(TCollectionItem*) { FOnChange(this); }

// ---- Button view info ----------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvEditButtonViewInfo)

void TkvEditButtonViewInfo::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvEditButtonViewInfo*>(Source);
  if (!source) return TPersistent::Assign(Source);
  NativeState = source->NativeState;
  BackgroundColor = source->BackgroundColor;
  Bounds = source->Bounds;
  ButtonStyle = source->ButtonStyle;
  State = source->State;
}

// Bounds are left out of the comparison: a button that has only moved counts as looking the same,
// so GetUpdateRegion and Repaint do not report it.
bool TkvEditButtonViewInfo::LooksLike(const TkvEditButtonViewInfo* Older) const {
  return Older->ButtonStyle == ButtonStyle && Older->State == State && Older->BackgroundColor == BackgroundColor &&
         Older->NativeState == NativeState;
}

// Returns a new region on each call, which the caller has to free.
TkvRegion* TkvEditButtonViewInfo::GetUpdateRegion(TkvEditButtonViewInfo* Older) {
  return LooksLike(Older) ? new TkvRegion() : new TkvRegion(Bounds);
}

bool TkvEditButtonViewInfo::Repaint(TWinControl* Control, TkvEditButtonViewInfo* Older, const TPoint& Origin) {
  if (LooksLike(Older)) return false;
  TRect r = Bounds;
  // Shifts the button's bounds by Origin: (2, 3, 20, 18) with Origin (10, 5) becomes (12, 8, 30,
  // 23).
  r = TRect(r.Left + Origin.X, r.Top + Origin.Y, r.Right + Origin.X, r.Bottom + Origin.Y);
  InvalidateWindowRect(Control, r, HasBackground);
  return true;
}
