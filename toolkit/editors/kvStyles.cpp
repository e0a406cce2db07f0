/*
 * Keeps visual styles and passes their changes on to whatever uses them. A changed value sets its
 * assigned flag and tells the style's listeners; a style list turns that into the indexes of its
 * entries holding the style, and a list owned by a sheet hands each index to the lists attached to
 * that sheet, sheet after sheet. Styles, lists, sheets and repositories point at each other with
 * raw pointers held on both sides, so links change only through the paired setters, and
 * destructors undo them before memory goes. A repository gathers styles and sheets, streams them
 * as children and scales font heights while a form loads.
 */
#include "toolkit/editors/kvStyles.h"

#include <algorithm>

#include "rtl/ClassRegistry.h"
#include "rtl/ColorIdents.h"
#include "rtl/Filer.h"
#include "rtl/Math.h"
#include "rtl/Reader.h"
#include "rtl/SysUtils.h"
#include "rtl/Writer.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

namespace {

// A value that is not in the list is no error, so callers may remove twice.
template <class T>
void RemoveValue(std::vector<T>& List, T Value) {
  List.erase(std::remove(List.begin(), List.end(), Value), List.end());
}

template <class T>
void AddOnce(std::vector<T>& List, T Value) {
  if (std::find(List.begin(), List.end(), Value) == List.end()) List.push_back(Value);
}

}  // namespace

// ---- TkvCustomStyle ------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvCustomStyle)

// Listeners hear that the style goes while the whole style stands, so that they still see its class
// and values; the destructor covers styles that were not deleted through `delete`.
void TkvCustomStyle::BeforeDestruction() {
  TellListenersRemoved();
  inherited::BeforeDestruction();
}

TkvCustomStyle::~TkvCustomStyle() {
  // A destructor never throws: a failing listener must not keep the style in its repository.
  try {
    TellListenersRemoved();
  } catch (...) {
  }
  // The repository's destructor deletes its last item until none is left; it ends only because
  // this call takes the style out of that list.
  SetStyleRepository(nullptr);
}

void TkvCustomStyle::TellListenersRemoved() {
  // A style list drops its entries for this style and stops listening, so the list shrinks; one
  // that stays is passed over.
  while (!FListeners.empty()) {
    IkvStyleObserver* listener = FListeners.back();
    listener->NotifyStyleRemoved(this);
    // Pop only a listener that is still last: with A, B in the list, a B that detached itself
    // leaves A at the end, and A must still be told.
    if (!FListeners.empty() && FListeners.back() == listener) FListeners.pop_back();
  }
}

void TkvCustomStyle::AttachObserver(IkvStyleObserver* AObserver) { AddOnce(FListeners, AObserver); }

void TkvCustomStyle::DetachObserver(IkvStyleObserver* AObserver) { RemoveValue(FListeners, AObserver); }

void TkvCustomStyle::Changed() {
  // A listener may detach while it is told: walk a copy, skipping those that left.
  std::vector<IkvStyleObserver*> listeners = FListeners;
  for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
    // A pointer in the copy may belong to a listener destroyed meanwhile, so it is only compared
    // until the live list confirms it. Listeners attached during the walk wait for the next
    // change.
    if (std::find(FListeners.begin(), FListeners.end(), *it) != FListeners.end()) (*it)->NotifyStyleChanged(this);
  }
}

void TkvCustomStyle::SetStyleRepository(TkvStyleRepository* Value) {
  if (FStyleRepository == Value) return;
  if (FStyleRepository) FStyleRepository->RemoveItem(this);
  FStyleRepository = Value;
  if (FStyleRepository) FStyleRepository->AddItem(this);
}

TComponent* TkvCustomStyle::GetParentComponent() { return FStyleRepository; }

void TkvCustomStyle::SetParentComponent(TComponent* Value) {
  // While loading, ReadState has already taken the repository from the reader's parent. Later, a
  // parent of another class casts to null and takes the style out of its repository.
  if (GetComponentState().Contains(csLoading)) return;
  SetStyleRepository(dynamic_cast<TkvStyleRepository*>(Value));
}

void TkvCustomStyle::ReadState(TReader* Reader) {
  // The link is made before the inherited read, so a descendant finds its repository once that
  // read returns; the font scaling in TkvStyle depends on it.
  if (auto* repository = dynamic_cast<TkvStyleRepository*>(Reader->GetParent())) SetStyleRepository(repository);
  inherited::ReadState(Reader);
}

// ---- TkvStyle ------------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TkvStyle,
    PROPERTY(AssignedValues).Default(TkvStyleValues{}),
    PROPERTY(Color).Idents(ColorIdentMap).Stored<&TkvStyle::IsColorStored>(),
    PROPERTY(Bitmap).Stored<&TkvStyle::IsBitmapStored>(),
    PROPERTY(Font).Stored<&TkvStyle::IsFontStored>(),
    PROPERTY(TextColor).Idents(ColorIdentMap).Stored<&TkvStyle::IsTextColorStored>())

TkvStyle::TkvStyle(TComponent* AOwner)
    : TkvCustomStyle(AOwner), FBitmap(std::make_unique<TBitmap>()), FFont(std::make_unique<TFont>()) {
  // Edits made directly on the objects that GetBitmap and GetFont return arrive through these
  // handlers too, so flags and listeners follow without a setter call.
  FBitmap->SetOnChange(MakeEvent<&TkvStyle::BitmapChanged>(this));
  FFont->SetOnChange(MakeEvent<&TkvStyle::FontChanged>(this));
}

TkvStyle::~TkvStyle() {
  // Listeners are told while the values still stand; the owned objects go silently.
  FBitmap->SetOnChange(TNotifyEvent());
  FFont->SetOnChange(TNotifyEvent());
}

// Changes the flag alone; the caller reports with Changed after value and flag agree.
void TkvStyle::SetValueFlag(TkvStyleValue AValue, bool AAssigned) {
  if (AAssigned)
    FAssignedValues.Include(AValue);
  else
    FAssignedValues.Exclude(AValue);
}

// Flags can be switched without touching the values: a style with a red Color and an empty set
// still returns red from GetColor, but the colour is neither streamed nor to be used.
void TkvStyle::SetAssignedValues(TkvStyleValues Value) {
  if (FAssignedValues == Value) return;
  FAssignedValues = Value;
  Changed();
}

// Copies the content into the style's own bitmap; flag and notification come from BitmapChanged.
void TkvStyle::SetBitmap(TBitmap* Value) { FBitmap->Assign(Value); }

void TkvStyle::BitmapChanged(TObject*) {
  SetValueFlag(kvStyles::svBitmap, !FBitmap->GetEmpty());
  Changed();
}

void TkvStyle::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  SetValueFlag(kvStyles::svColor, Value != clDefault);
  Changed();
}

void TkvStyle::SetFont(TFont* Value) { FFont->Assign(Value); }

void TkvStyle::FontChanged(TObject*) {
  // Unlike a colour or a bitmap, a font has no value here that means unset, so a change can only
  // set the flag.
  FAssignedValues.Include(kvStyles::svFont);
  Changed();
}

void TkvStyle::SetTextColor(TColor Value) {
  if (FTextColor == Value) return;
  FTextColor = Value;
  SetValueFlag(kvStyles::svTextColor, Value != clDefault);
  Changed();
}

void TkvStyle::ResetValues() {
  // The font keeps its attributes and only loses its flag. Listeners may hear the bitmap's change
  // while the old colours still stand; the last Changed reports the finished state.
  FAssignedValues = TkvStyleValues();
  // Emptying the bitmap tells its own change, which clears svBitmap again.
  FBitmap->Assign(nullptr);
  FColor = clDefault;
  FTextColor = clDefault;
  Changed();
}

void TkvStyle::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvStyle*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  SetBitmap(source->GetBitmap());
  SetColor(source->GetColor());
  SetFont(source->GetFont());
  SetTextColor(source->GetTextColor());
  // The flags come last because the setters above alter them: from a source with only svColor set,
  // copying the font can add svFont, and this line brings the set back to svColor.
  SetAssignedValues(source->GetAssignedValues());
}

void TkvStyle::ReadState(TReader* Reader) {
  inherited::ReadState(Reader);
  if (TkvStyleRepository* repository = GetStyleRepository()) {
    TkvStyleValues assigned = FAssignedValues;
    FFont->SetHeight(repository->ScaleValue(FFont->GetHeight()));
    // Scaling is not a choice of the user: the flags stay as they were read (the font's change
    // would mark every style read as assigning a font, and one without would be written with one).
    FAssignedValues = assigned;
  }
}

// ---- TkvCustomStyles -----------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvStyleEntry)
TAVREN_CLASS_IMPL(TkvCustomStyles)

TkvCustomStyles::TkvCustomStyles(TPersistent* AOwner) : TkvInterfacedPersistent(AOwner) {}

TkvCustomStyles::~TkvCustomStyles() {
  // Set first, since clearing and detaching both end in DoChanged, which would otherwise call the
  // Changed hook and the sheet's users from a list half gone.
  FDestroying = true;
  Clear();
  AttachStyleSheet(nullptr);
}

// A null style is allowed and simply not observed. No change is reported from here.
void TkvCustomStyles::AddEntry(Integer AIndex, TkvCustomStyle* AStyle) {
  FItems.push_back(std::make_unique<TkvStyleEntry>(AIndex, AStyle));
  if (AStyle) AStyle->AttachObserver(this);
}

void TkvCustomStyles::Delete(Integer Index) {
  // Index is a position from 0 to Count() - 1 and is not checked; the entry's own Index is the
  // style index that gets reported. Both fields are copied because the erase destroys the entry.
  TkvCustomStyle* style = FItems[Index]->Style;
  Integer styleIndex = FItems[Index]->Index;
  FItems.erase(FItems.begin() + Index);
  // Other entries may still hold the style: keep listening while one does, else the entries left
  // would no longer hear its changes.
  bool stillUsed = std::any_of(FItems.begin(), FItems.end(), [style](const auto& e) { return e->Style == style; });
  if (style && !stillUsed) style->DetachObserver(this);
  DoChanged(styleIndex);
}

void TkvCustomStyles::Clear() {
  for (Integer i = Count() - 1; i >= 0; --i) Delete(i);
}

void TkvCustomStyles::NotifyStyleChanged(TkvCustomStyle* AStyle) {
  for (Integer i = 0; i < Count(); ++i) {
    if (FItems[i]->Style == AStyle) DoChanged(FItems[i]->Index);
  }
}

void TkvCustomStyles::NotifyStyleRemoved(TkvCustomStyle* AStyle) {
  for (Integer i = Count() - 1; i >= 0; --i) {
    // Delete reports a change, and its handlers may remove further entries, so the position is
    // checked again before it is read.
    if (i < Count() && FItems[i]->Style == AStyle) Delete(i);
  }
  AStyle->DetachObserver(this);
}

void TkvCustomStyles::DoChanged(Integer Index) {
  if (FDestroying) return;
  // The list reacts first, then the sheet's users run this same method. If sheet B follows sheet
  // A, index 2 changing in A reaches A's list, B's list and then the lists attached to B.
  Changed(Index);
  if (FOwningSheet) FOwningSheet->NotifyUsers(Index);
}

bool TkvCustomStyles::IsStyleSheetAcceptable(TkvCustomStyleSheet* Value) const {
  if (!Value) return true;
  // The styles class must match exactly; a descendant class is refused too.
  if (Value == FOwningSheet || Value->GetStylesClass() != ClassType()) return false;
  // Following the chain must never come back to the sheet this list belongs to.
  std::vector<TkvCustomStyleSheet*> visited;
  for (TkvCustomStyleSheet* sheet = Value; sheet; sheet = sheet->GetStyles()->GetStyleSheet()) {
    // If B already follows A, giving A's list the sheet B would walk B, then A, and is refused
    // here. Such a ring would make DoChanged call itself without end.
    if (FOwningSheet && sheet == FOwningSheet) return false;
    if (std::find(visited.begin(), visited.end(), sheet) != visited.end()) break;
    visited.push_back(sheet);
  }
  return true;
}

// Adds to what Indexes already holds, each index once. Every sheet on the chain needs its style
// list, which exists only after AfterConstruction.
void TkvCustomStyles::CollectChainIndexes(TkvCustomStyleSheet* ASheet, std::vector<Integer>& Indexes) {
  std::vector<TkvCustomStyleSheet*> visited;
  for (TkvCustomStyleSheet* sheet = ASheet; sheet; sheet = sheet->GetStyles()->GetStyleSheet()) {
    if (std::find(visited.begin(), visited.end(), sheet) != visited.end()) break;
    visited.push_back(sheet);
    TkvCustomStyles* styles = sheet->GetStyles();
    for (Integer i = 0; i < styles->Count(); ++i) AddOnce(Indexes, styles->Items(i)->Index);
  }
}

void TkvCustomStyles::AttachStyleSheet(TkvCustomStyleSheet* Value) {
  // An unacceptable sheet is ignored silently and the current one stays.
  if (Value == FStyleSheet || !IsStyleSheetAcceptable(Value)) return;
  std::vector<Integer> indexes;
  if (FStyleSheet) {
    FStyleSheet->RemoveUser(this);
    // Indexes of the old chain count as well, as they may lose their style: leaving a chain with 1
    // and 2 for one with 2 and 3 reports 1, 2 and 3.
    if (!FDestroying) CollectChainIndexes(FStyleSheet, indexes);
  }
  FStyleSheet = Value;
  if (FStyleSheet) {
    FStyleSheet->AddUser(this);
    CollectChainIndexes(FStyleSheet, indexes);
  }
  // Reported only after the link has switched, so handlers that look up a style already see the
  // new sheet.
  for (Integer index : indexes) DoChanged(index);
}

void TkvCustomStyles::Assign(TPersistent* Source) {
  if (auto* source = dynamic_cast<TkvCustomStyles*>(Source)) {
    // Only the link to the sheet is taken over; the source's entries are not copied.
    AttachStyleSheet(source->GetStyleSheet());
    return;
  }
  inherited::Assign(Source);
}

// ---- TkvCustomStyleSheet -------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TkvCustomStyleSheet, PROPERTY(Caption).Stored<&TkvCustomStyleSheet::IsCaptionStored>())

TkvCustomStyleSheet::TkvCustomStyleSheet(TComponent* AOwner) : TkvComponent(AOwner) {
  FBuiltIn = GetComponentState().Contains(csDesigning);
}

void TkvCustomStyleSheet::AfterConstruction() {
  inherited::AfterConstruction();
  // The styles class is virtual: it is known once the sheet is whole.
  FStyles.reset(static_cast<TkvCustomStyles*>(GetStylesClass().Create(this)));
  // From here on the list forwards its changes to this sheet's users and can recognise a chain
  // that leads back to it.
  FStyles->FOwningSheet = this;
}

TkvCustomStyleSheet::~TkvCustomStyleSheet() {
  while (!FUsers.empty()) FUsers.back()->AttachStyleSheet(nullptr);
  SetStyleRepository(nullptr);
  // The list goes last: users detaching above still walk this sheet's entries to learn which
  // indexes they lose.
  FStyles.reset();
}

// Without a caption of its own the sheet shows its name, and so follows a rename.
String TkvCustomStyleSheet::GetCaption() const { return FCaption.empty() ? GetName() : FCaption; }

void TkvCustomStyleSheet::SetCaption(const String& Value) {
  if (Value == GetCaption()) return;
  // The comparison ignores case: for a sheet named Blue, the caption BLUE clears the field, so
  // Blue is shown and no caption is streamed.
  if (SameText(Value, GetName()))
    FCaption.clear();
  else
    FCaption = Value;
}

void TkvCustomStyleSheet::SetStyleRepository(TkvStyleRepository* Value) {
  if (FStyleRepository == Value) return;
  if (FStyleRepository) FStyleRepository->RemoveStyleSheet(this);
  FStyleRepository = Value;
  if (FStyleRepository) FStyleRepository->AddStyleSheet(this);
}

TComponent* TkvCustomStyleSheet::GetParentComponent() { return FStyleRepository; }

void TkvCustomStyleSheet::SetParentComponent(TComponent* Value) {
  if (GetComponentState().Contains(csLoading)) return;
  SetStyleRepository(dynamic_cast<TkvStyleRepository*>(Value));
}

void TkvCustomStyleSheet::ReadState(TReader* Reader) {
  if (auto* repository = dynamic_cast<TkvStyleRepository*>(Reader->GetParent())) SetStyleRepository(repository);
  inherited::ReadState(Reader);
}

void TkvCustomStyleSheet::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  // Written even when false, because a sheet created in the designer starts as true and would keep
  // that if the stream said nothing.
  Filer->DefineProperty(
      "BuiltIn", [this](TReader* R) { FBuiltIn = R->ReadBoolean(); }, [this](TWriter* W) { W->WriteBoolean(FBuiltIn); },
      true);
}

void TkvCustomStyleSheet::AddUser(TkvCustomStyles* AUser) { AddOnce(FUsers, AUser); }

void TkvCustomStyleSheet::RemoveUser(TkvCustomStyles* AUser) { RemoveValue(FUsers, AUser); }

void TkvCustomStyleSheet::NotifyUsers(Integer Index) {
  // Users may detach while they are told, so a copy is walked and checked against the live list,
  // as with a style's listeners.
  std::vector<TkvCustomStyles*> users = FUsers;
  for (TkvCustomStyles* user : users) {
    if (std::find(FUsers.begin(), FUsers.end(), user) != FUsers.end()) user->DoChanged(Index);
  }
  RefreshDesignerLinks();
}

void TkvCustomStyleSheet::GetFakeComponentLinks(TList* List) {
  for (Integer i = 0; i < FStyles->Count(); ++i) {
    TkvCustomStyle* style = FStyles->Items(i)->Style;
    TComponent* owner = style ? style->GetOwner() : nullptr;
    // Collects the owners of styles that live outside this sheet's own owner, each once; entries
    // without a style or styles without an owner add nothing.
    if (owner && owner != GetOwner() && List->IndexOf(owner) < 0) List->Add(owner);
  }
}

void TkvCustomStyleSheet::Assign(TPersistent* Source) {
  if (auto* source = dynamic_cast<TkvCustomStyleSheet*>(Source)) {
    // A source without its own caption hands over its name, which becomes a real caption here
    // unless it matches this sheet's name.
    SetCaption(source->GetCaption());
    SetStyles(source->GetStyles());
    return;
  }
  inherited::Assign(Source);
}

// ---- TkvStyleRepository --------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TkvStyleRepository, PROPERTY(Scalable).Default(false))

TkvStyleRepository::~TkvStyleRepository() {
  while (!FItems.empty()) delete FItems.back();
  while (!FStyleSheets.empty()) delete FStyleSheets.back();
}

// Styles and sheets belong to the repository's owner, the form: owned by the repository they would
// never be written with the form, and a saved form would lose them.
TkvCustomStyle* TkvStyleRepository::CreateStyle(TkvCustomStyleClass AStyleClass) {
  auto* style = static_cast<TkvCustomStyle*>(AStyleClass.Create(GetOwner()));
  style->SetStyleRepository(this);
  return style;
}

TkvCustomStyleSheet* TkvStyleRepository::CreateStyleSheet(TkvCustomStyleSheetClass ASheetClass) {
  auto* sheet = static_cast<TkvCustomStyleSheet*>(ASheetClass.Create(GetOwner()));
  sheet->SetStyleRepository(this);
  return sheet;
}

Integer TkvStyleRepository::ScaleValue(Integer Value) const {
  // Without a screen the stored density stands for the current one, so nothing is scaled. Stored
  // 96 and current 144 turn a height of -12 into -18; a stored 0 means no density was read, and
  // the value stays.
  Integer current = Screen() ? Screen()->GetPixelsPerInch() : FStoredPixelsPerInch;
  if (FScalable && FStoredPixelsPerInch != 0 && current != FStoredPixelsPerInch)
    return MulDiv(Value, current, FStoredPixelsPerInch);
  return Value;
}

// Only children owned by Root are passed on; those of another owner stay out of this stream.
void TkvStyleRepository::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (TkvCustomStyle* style : FItems)
    if (style->GetOwner() == Root) Proc(style);
  for (TkvCustomStyleSheet* sheet : FStyleSheets)
    if (sheet->GetOwner() == Root) Proc(sheet);
}

void TkvStyleRepository::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  // The density written is the current one, not the one read, since scaled heights already fit the
  // screen: -18 saved with 96 instead of 144 would load as -27.
  Filer->DefineProperty(
      "PixelsPerInch", [this](TReader* R) { FStoredPixelsPerInch = R->ReadInteger(); },
      [](TWriter* W) { W->WriteInteger(Screen() ? Screen()->GetPixelsPerInch() : 96); }, !Filer->GetAncestor());
}

// These four edit the lists alone. The pointer back is kept by SetStyleRepository, which should be
// the one to call them.
void TkvStyleRepository::AddItem(TkvCustomStyle* AStyle) { AddOnce(FItems, AStyle); }
void TkvStyleRepository::RemoveItem(TkvCustomStyle* AStyle) { RemoveValue(FItems, AStyle); }
void TkvStyleRepository::AddStyleSheet(TkvCustomStyleSheet* ASheet) { AddOnce(FStyleSheets, ASheet); }
void TkvStyleRepository::RemoveStyleSheet(TkvCustomStyleSheet* ASheet) { RemoveValue(FStyleSheets, ASheet); }

// ---- Unit start and end --------------------------------------------------------------------

void kvStylesStart() {
  StartClassGroup(TControl::ClassInfo());
  GroupDescendentsWith(TkvCustomStyle::ClassInfo(), TControl::ClassInfo());
  GroupDescendentsWith(TkvCustomStyleSheet::ClassInfo(), TControl::ClassInfo());
  GroupDescendentsWith(TkvStyleRepository::ClassInfo(), TControl::ClassInfo());
  // Registration lets a reader create these classes by name; kvStylesEnd must name the same ones.
  RegisterClasses({TkvStyle::ClassInfo(), TkvStyleRepository::ClassInfo()});
}

void kvStylesEnd() { UnRegisterClasses({TkvStyle::ClassInfo(), TkvStyleRepository::ClassInfo()}); }
