// The item base class: its properties, notifications, streaming and binding to a published
// property of the inspector's Associate component.

#include "toolkit/inspector/JyPropertyItems.h"

#include <algorithm>

#include "rtl/Filer.h"
#include "rtl/Reader.h"
#include "rtl/TypInfo.h"
#include "rtl/WideText.h"
#include "rtl/Writer.h"
#include "toolkit/inspector/JyEdit.h"
#include "toolkit/inspector/JyInspector.h"
#include "toolkit/inspector/JyPropertyItemDisplay.h"

// Both fonts exist before their change handlers are attached, so any later edit of a font reaches
// the inspector as a repaint. Only the suffix combo box is made here. The display and the value
// editor depend on the virtual DisplayClass and EditorClass, which would still resolve to the base
// versions inside this constructor, so they wait for EnsureParts.
TJyPropertyItem::TJyPropertyItem(TComponent* AOwner)
    : TComponent(AOwner),
      FFont(std::make_unique<TFont>()),
      FSuffixes(std::make_unique<TJyStrings>()),
      FValueFont(std::make_unique<TFont>()) {
  FFont->SetOnChange(MakeEvent<&TJyPropertyItem::FontChanged>(this));
  FValueFont->SetOnChange(MakeEvent<&TJyPropertyItem::ValueFontChanged>(this));
  FSuffixEditor = new TJyComboBox(this);
  // Plain new does not run AfterConstruction, so it is called by hand.
  FSuffixEditor->AfterConstruction();
  FSuffixEditor->SetVisible(false);
}

// Makes the display and the editor once, on whichever comes first: AfterConstruction, Display() or
// Editor(). The flag is set before anything is created, so a call back into Display() or Editor()
// from here returns at once instead of recursing. FEditor is already assigned when EditorMade
// runs, so a kind can hook its events there.
void TJyPropertyItem::EnsureParts() {
  if (FPartsMade) return;
  FPartsMade = true;
  FDisplay.reset(DisplayClass().Create(this));
  if (TClassOf<TJyCustomEdit> editorClass = EditorClass()) {
    FEditor = editorClass.Create(this);
    FEditor->SetVisible(false);
    FEditor->SetAutoSize(false);
    EditorMade();
  }
}

void TJyPropertyItem::BeforeDestruction() {
  // Leaving the collection first: descendants go, each reported while the inspector can still
  // drop every reference to it, then the item itself.
  if (FCollection) {
    TJyPropertyItems* collection = FCollection;
    collection->DeleteChildren(this);
    collection->Remove(this);
    // ItemChanged sends nothing without FCollection and FAttached, so both are cleared only after
    // this report.
    ItemChanged(ickDeleted);
    FCollection = nullptr;
    FAttached = false;
  }
  // The editors go while the item is whole: their events call back into it.
  delete FEditor;
  FEditor = nullptr;
  delete FSuffixEditor;
  FSuffixEditor = nullptr;
  // Marks the parts as made even if they never were, so that a late Editor() or Display() call
  // cannot create new ones for an item being destroyed.
  FPartsMade = true;
  inherited::BeforeDestruction();
}

TJyPropertyItem::~TJyPropertyItem() {
  // The editors are components of the item and go with it; the display is the item's own.
  FDisplay.reset();
}

TClassOf<TJyItemDisplay> TJyPropertyItem::DisplayClass() { return TJyItemDisplay::ClassInfo(); }

// Null until the item belongs to a collection; callers have to check.
TJyCustomInspector* TJyPropertyItem::Inspector() const { return FCollection ? FCollection->Inspector() : nullptr; }

// Copies through the setters, so an attached target reports the changes as it goes, and a target
// with its expand lock set keeps its own expanded state. The value travels as text through
// GetAsString and SetAsString, which lets the two items be of different kinds. Tree position and
// MapProperty are left as they are.
void TJyPropertyItem::Assign(TPersistent* Source) {
  if (auto* other = dynamic_cast<TJyPropertyItem*>(Source)) {
    SetCaption(other->FCaption);
    SetEmptyValue(other->FEmptyValue);
    SetEnabled(other->FEnabled);
    SetExpanded(other->FExpanded);
    SetFont(other->FFont.get());
    SetImageIndex(other->FImageIndex);
    SetReadOnly(other->FReadOnly);
    SetSuffixes(other->FSuffixes.get());
    SetSuffixValue(other->FSuffixValue);
    SetAsString(other->GetAsString());
    SetValueFont(other->FValueFont.get());
    return;
  }
  inherited::Assign(Source);
}

// ---- Notifications ------------------------------------------------------------------------------

void TJyPropertyItem::Changed() {
  ItemChanged(ickValue);
  // Does nothing while ReadFromAssociate is running, so a value just loaded is not written
  // straight back.
  WriteToAssociate();
}

// The single gate for notifications. Setters may call it at any time: it stays silent while the
// item is unattached, is being streamed in, or has no inspector. Index is passed on unchanged and
// is -1 when the caller gives none.
void TJyPropertyItem::ItemChanged(Integer Kind, Integer Index) {
  if (!FAttached || Reading() || !FCollection || !FCollection->Inspector()) return;
  FCollection->FOnItemChange(FCollection, this, Index, Kind);
}

void TJyPropertyItem::FontChanged(TObject*) { ItemChanged(ickRepaint); }
void TJyPropertyItem::ValueFontChanged(TObject*) { ItemChanged(ickRepaint); }

Integer TJyPropertyItem::RowTop() {
  TJyCustomInspector* inspector = Inspector();
  return inspector ? inspector->RowTopOf(this) : -1;
}

bool TJyPropertyItem::AllAncestorsExpanded() const {
  for (TJyPropertyItem* p = FParent; p; p = p->FParent)
    if (!p->FExpanded) return false;
  return true;
}

Integer TJyPropertyItem::GetAbsoluteIndex() const {
  return FCollection ? TJyPropertyItems::IndexIn(FCollection->FTree, this) : -1;
}

Integer TJyPropertyItem::GetSortedIndex() const {
  return FCollection ? TJyPropertyItems::IndexIn(FCollection->FSorted, this) : -1;
}

// Position in the arrangement now in use, so it equals either the absolute or the sorted index
// depending on the collection's FArrange.
Integer TJyPropertyItem::GetNodeIndex() const {
  return FCollection ? TJyPropertyItems::IndexIn(FCollection->Active(), this) : -1;
}

// ---- Editors ------------------------------------------------------------------------------------

void TJyPropertyItem::PrepareEditor() {
  TJyCustomEdit* editor = Editor();
  if (!editor) return;
  editor->SetBorderStyle(bsNone);
  editor->SetPreviewBorder(true);
  editor->SetColor(FColor);
  editor->SetFont(FValueFont.get());
  editor->SetInplace(true);
  editor->GetInnerMargins()->SetLeft(3);
  editor->SelectAll();
}

void TJyPropertyItem::ShowSuffixEditor() {
  FSuffixEditor->SetBorderStyle(bsNone);
  FSuffixEditor->SetColor(FColor);
  FSuffixEditor->SetFont(FValueFont.get());
  FSuffixEditor->SetItems(FSuffixes.get());
  FSuffixEditor->GetInnerMargins()->SetLeft(2);
  FSuffixEditor->Show();
}

void TJyPropertyItem::HideEditor() {
  // Tests the field rather than calling Editor(), which would create an editor just to hide it.
  if (FEditor) FEditor->Hide();
}

void TJyPropertyItem::HideSuffixEditor() { FSuffixEditor->Hide(); }

// ---- Properties ---------------------------------------------------------------------------------

void TJyPropertyItem::SetCaption(const String& Value) {
  FCaption = Value;
  // Only level 1 items are ordered by caption; deeper items move along with their level 1
  // ancestor.
  if (FLevel == 1) SortByCaption();
  ItemChanged(ickRepaint);
}

void TJyPropertyItem::SetColor(TColor Value) {
  FColor = Value;
  ItemChanged(ickRepaint);
  ItemChanged(ickRepaintValue);
}

void TJyPropertyItem::SetDefaultValue(const String& Value) {
  FDefaultValue = Value;
  ItemChanged(ickRepaintValue);
}

void TJyPropertyItem::SetEmptyValue(const String& Value) {
  FEmptyValue = Value;
  if (Value.empty()) ItemChanged(ickRepaintValue);
}

void TJyPropertyItem::SetEnabled(bool Value) {
  FEnabled = Value;
  ItemChanged(ickEnabled);
}

void TJyPropertyItem::SetReadOnly(bool Value) {
  FReadOnly = Value;
  ItemChanged(ickRepaintValue);
}

void TJyPropertyItem::SetShowPreview(bool Value) {
  FShowPreview = Value;
  ItemChanged(ickRepaintValue);
}

void TJyPropertyItem::SetFont(TFont* Value) {
  FFont->Assign(Value);
  ItemChanged(ickRepaint);
}

void TJyPropertyItem::SetValueFont(TFont* Value) {
  FValueFont->Assign(Value);
  ItemChanged(ickRepaintValue);
}

void TJyPropertyItem::SetImageIndex(Integer Value) {
  FImageIndex = Value;
  ItemChanged(ickRepaint);
}

void TJyPropertyItem::SetMapProperty(const String& Value) {
  FMapProperty = Value;
  // Takes over the current value of the newly named property at once. Without an Associate, or
  // with a path that does not resolve, the item keeps its value.
  ReadFromAssociate();
}

void TJyPropertyItem::SetOptions(TItemOptions Value) {
  FOptions = Value;
  ItemChanged(ickOptions);
}

void TJyPropertyItem::SetShowSuffix(bool Value) {
  if (Value == FShowSuffix) return;
  FShowSuffix = Value;
  ItemChanged(ickRepaintValue);
}

void TJyPropertyItem::SetSuffixValue(const String& Value) {
  FSuffixValue = Value;
  ItemChanged(ickSuffixValue);
}

void TJyPropertyItem::SetExpanded(bool Value) {
  // The lock blocks both expanding and collapsing, from code as well as from Assign.
  if (FExpandLock || Value == FExpanded) return;
  FExpanded = Value;
  if (FCollection) {
    const auto& tree = FCollection->FTree;
    const Integer at = TJyPropertyItems::IndexIn(tree, this);
    if (at >= 0) {
      // Descendants follow their ancestor directly in tree order, so the subtree ends at the first
      // entry whose level is not deeper than this item's.
      for (Integer i = at + 1; i < static_cast<Integer>(tree.size()) && tree[i]->FLevel > FLevel;) {
        TJyPropertyItem* entry = tree[i];
        if (!Value) {
          entry->FHidden = true;
          ++i;
          continue;
        }
        if (entry->FVisible) entry->FHidden = false;
        // Below a collapsed entry its own subtree stays as it is.
        i += 1 + (entry->FExpanded ? 0 : TJyPropertyItems::DescendantCount(tree, entry));
      }
    }
  }
  // A childless item still keeps the new flag, but no rows change, so nothing is reported.
  if (FChildCount > 0) ItemChanged(Value ? ickExpanded : ickCollapsed);
}

void TJyPropertyItem::SetVisible(bool Value) {
  FVisible = Value;
  FHidden = !Value;
  // The rows under a collapsed item have to stay hidden even when the item is shown, so only an
  // expanded item passes its state down.
  if (FExpanded && FCollection) {
    const auto& tree = FCollection->FTree;
    const Integer at = TJyPropertyItems::IndexIn(tree, this);
    if (at >= 0)
      for (Integer i = at + 1; i < static_cast<Integer>(tree.size()) && tree[i]->FLevel > FLevel; ++i)
        tree[i]->FHidden = !Value;
  }
  ItemChanged(ickVisibility);
}

// Moves this item and its descendants as one block to the place its caption calls for in the
// sorted list. It goes after entries with an equal caption, because only a greater one stops the
// search.
void TJyPropertyItem::SortByCaption() {
  if (!FCollection || FLevel > 1) return;
  auto& sorted = FCollection->FSorted;
  const Integer current = TJyPropertyItems::IndexIn(sorted, this);
  if (current < 0) return;
  const WideString caption = UTF8Decode(FCaption);
  Integer target = 0;
  for (TJyPropertyItem* entry : sorted) {
    if (entry->FLevel == 1 && entry != this && UTF8Decode(entry->FCaption) > caption) break;
    if (entry != this) ++target;
  }
  // Entries passed include this item's own descendants when it stands before the stop.
  const Integer block = 1 + TJyPropertyItems::DescendantCount(sorted, this);
  // Example: in B, b1, C, D, with b1 a child of B, B is renamed to CC. The loop passes b1 and C
  // and stops at D, so target is 2. The block is 2 long, so target becomes 2 - 1 = 1, and
  // inserting there after the erase gives C, CC, b1, D.
  if (target > current) target -= block - 1;
  if (target == current) return;
  std::vector<TJyPropertyItem*> moving(sorted.begin() + current, sorted.begin() + current + block);
  sorted.erase(sorted.begin() + current, sorted.begin() + current + block);
  target = std::clamp<Integer>(target, 0, static_cast<Integer>(sorted.size()));
  sorted.insert(sorted.begin() + target, moving.begin(), moving.end());
}

// ---- Streaming ----------------------------------------------------------------------------------

TComponent* TJyPropertyItem::GetParentComponent() {
  if (FParent) return FParent;
  return FCollection ? static_cast<TComponent*>(FCollection->Inspector()) : nullptr;
}

// Called as the form is read, to put the item into the tree. A parent item must already be in a
// collection itself, otherwise the child is not attached.
void TJyPropertyItem::SetParentComponent(TComponent* Value) {
  if (auto* inspector = dynamic_cast<TJyCustomInspector*>(Value)) {
    inspector->GetItems()->AddItem(nullptr, this, true);
  } else if (auto* parent = dynamic_cast<TJyPropertyItem*>(Value)) {
    if (parent->FCollection) parent->FCollection->AddItem(parent, this, true);
  }
}

// Hands out direct children only, in tree order; deeper items come out when their own parent is
// asked.
void TJyPropertyItem::GetChildren(const TGetChildProc& Proc, TComponent*) {
  if (!FCollection) return;
  for (TJyPropertyItem* item : FCollection->FTree)
    if (item->FParent == this) Proc(item);
}

void TJyPropertyItem::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  // The parent's index in tree order, or -1 for an item without a parent. Reading only stores the
  // number; the nesting itself is set up by SetParentComponent.
  Filer->DefineProperty(
      "ParentIndex", [this](TReader* Reader) { FParentIndex = Reader->ReadInteger(); },
      [this](TWriter* Writer) { Writer->WriteInteger(FParent ? FParent->GetAbsoluteIndex() : -1); }, true);
}

namespace {

bool SameFont(TFont* A, TFont* B) {
  return A->GetCharset() == B->GetCharset() && A->GetColor() == B->GetColor() && A->GetHeight() == B->GetHeight() &&
         A->GetName() == B->GetName() && A->GetPitch() == B->GetPitch() && A->GetSize() == B->GetSize() &&
         A->GetStyle() == B->GetStyle();
}

}  // namespace

// A font equal to the inspector's own need not be stored. An item outside an inspector has nothing
// to compare with, so its font counts as stored.
bool TJyPropertyItem::IsFontStored() const {
  TJyCustomInspector* inspector = Inspector();
  return !inspector || !SameFont(FFont.get(), inspector->GetFont());
}

bool TJyPropertyItem::IsValueFontStored() const {
  TJyCustomInspector* inspector = Inspector();
  return !inspector || !SameFont(FValueFont.get(), inspector->GetFont());
}

// ---- Binding to the Associate -------------------------------------------------------------------

bool TJyPropertyItem::ResolveMap(TObject*& Instance, const TPropInfo*& Info, String& Name) {
  TJyCustomInspector* inspector = Inspector();
  if (!inspector || !inspector->GetAssociate() || FMapProperty.empty()) return false;
  TObject* current = inspector->GetAssociate();
  String path = FMapProperty;
  // Walks a dotted path through object properties. For "Font.Name" it looks up "Font", steps into
  // that object and erases five characters, leaving "Name" for the final lookup. A step that is
  // unknown, not of class type or null ends the attempt.
  for (auto dot = path.find('.'); dot != String::npos; dot = path.find('.')) {
    const TPropInfo* objectProp = GetPropInfo(current, path.substr(0, dot));
    if (!objectProp || objectProp->PropType->Kind != tkClass) return false;
    current = GetObjectProp(current, objectProp);
    if (!current) return false;
    path.erase(0, dot + 1);
  }
  Info = GetPropInfo(current, path);
  if (!Info) return false;
  Instance = current;
  Name = path;
  return true;
}

void TJyPropertyItem::ReadFromAssociate() {
  TObject* instance = nullptr;
  const TPropInfo* info = nullptr;
  String name;
  if (!ResolveMap(instance, info, name)) return;
  // The setters below end in Changed, which would write the value back to the property it came
  // from. The flag suppresses that, and it is reset on an exception too, since otherwise the item
  // would never write again.
  FReadingAssociate = true;
  try {
    switch (info->PropType->Kind) {
      case tkInteger:
        SetAsInteger(static_cast<Integer>(GetOrdProp(instance, info)));
        break;
      case tkEnumeration:
        SetAsString(GetEnumName(info->PropType, static_cast<Integer>(GetOrdProp(instance, info))));
        break;
      case tkFloat:
        SetAsFloat(GetFloatProp(instance, info));
        break;
      case tkString:
        SetAsString(GetStrProp(instance, info));
        break;
      case tkSet:
        SetAsString(SetToString(info->PropType, GetOrdProp(instance, info), false));
        break;
      default:
        break;
    }
  } catch (...) {
    FReadingAssociate = false;
    throw;
  }
  FReadingAssociate = false;
  // An item without a caption takes the last part of the path, so "Font.Name" gives "Name".
  if (FCaption.empty()) SetCaption(name);
}

void TJyPropertyItem::WriteToAssociate() {
  if (FReadingAssociate) return;
  TObject* instance = nullptr;
  const TPropInfo* info = nullptr;
  String name;
  // A property the associate only shows (no setter) is read, never written.
  if (!ResolveMap(instance, info, name) || !info->Writable()) return;
  switch (info->PropType->Kind) {
    case tkInteger:
      SetOrdProp(instance, info, GetAsInteger());
      break;
    case tkEnumeration: {
      const Integer value = GetEnumValue(info->PropType, GetAsString());
      // Text that names no value of the enumeration gives a negative result, and the property
      // keeps what it had.
      if (value >= 0) SetOrdProp(instance, info, value);
      break;
    }
    case tkFloat:
      SetFloatProp(instance, info, GetAsFloat());
      break;
    case tkString:
      SetStrProp(instance, info, GetAsString());
      break;
    case tkSet:
      SetOrdProp(instance, info, StringToSet(info->PropType, GetAsString()));
      break;
    default:
      break;
  }
}
