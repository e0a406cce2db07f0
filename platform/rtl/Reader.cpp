/*
 * Builds a component tree from form text. The constructor parses the whole text into blocks;
 * ReadRootComponent then calls the root's ReadState, and ReadData takes the current block, setting
 * its properties before it creates and reads the child blocks. References to other components are
 * queued as fixups and resolved once the tree exists. Nested reads share one global load state, so
 * Loaded runs only when the outermost scope finishes. Properties that a class defines itself come
 * back through DefineProperty, whose callback pulls values with the Read methods from a stack of
 * cursors.
 */
#include "rtl/Reader.h"

#include <exception>

#include "rtl/ClassRegistry.h"
#include "rtl/Collection.h"
#include "rtl/FormParser.h"
#include "rtl/Resources.h"
#include "rtl/Streams.h"
#include "rtl/SysUtils.h"
#include "rtl/TypInfo.h"

TAVREN_CLASS_IMPL(TReader)

namespace {

// An EReadError that already says what was being read and on which line: handlers further out
// pass it on unchanged.
class EReadErrorAtLine : public EReadError {
 public:
  using EReadError::EReadError;
  const char* ClassName() const noexcept override { return "EReadError"; }
};

String OnLine(const String& message, Integer line) { return Format("%s on line %d", message, line); }

// The state of the outermost read: every reader started while it runs adds to it.
struct TGlobalLoading {
  std::vector<TComponent*> Loaded;  // in creation order
  std::vector<TComponent*> Roots;   // in the order their reads started
};

TGlobalLoading* GLoading = nullptr;

bool Contains(const std::vector<TComponent*>& list, TComponent* c) {
  for (TComponent* x : list)
    if (x == c) return true;
  return false;
}

// Finds "Button1", "Frame1.Panel1" or "Form1.Button1" from the lookup root.
TComponent* ResolveReference(TComponent* lookupRoot, const String& name) {
  // Each part is looked up in the component the previous part led to. For Form1.Button1 the first
  // part is no child but matches the root's own name, then Button1 is found in the root. A part
  // that is not found ends the search with null.
  TComponent* current = nullptr;
  size_t start = 0;
  for (;;) {
    size_t dot = name.find('.', start);
    String part = name.substr(start, dot == String::npos ? String::npos : dot - start);
    if (!current) {
      current = lookupRoot->FindComponent(part);
      if (!current && SameText(part, lookupRoot->GetName())) current = lookupRoot;
    } else {
      current = current->FindComponent(part);
    }
    if (!current || dot == String::npos) return current;
    start = dot + 1;
  }
}

}  // namespace

// Opens the global load when none is open; the outermost scope finishes it.
class TReader::TLoadingScope {
 public:
  // Only the scope that finds no open load owns the state; for nested ones FOuter is false, and
  // their Finish and destructor do nothing.
  explicit TLoadingScope(TComponent* Root) : FRoot(Root), FOuter(GLoading == nullptr) {
    if (FOuter) GLoading = &FState;
  }
  ~TLoadingScope() {
    if (!FOuter) return;
    // Cleared on failure too, or the next load would write into a state that has been destroyed.
    GLoading = nullptr;
    if (!FFinished) Abandon();
  }

  // Ends the loading state and calls Loaded on everything read.
  void Finish();

 private:
  void Abandon() noexcept;

  TComponent* FRoot;
  bool FOuter;
  bool FFinished = false;
  TGlobalLoading FState;
};

void TReader::TLoadingScope::Finish() {
  if (!FOuter) return;
  // Created components come first, then the roots from the innermost read outwards: with Roots
  // holding Form1 and then Frame1, Frame1 gets its Loaded before Form1.
  std::vector<TComponent*> order = FState.Loaded;
  for (auto it = FState.Roots.rbegin(); it != FState.Roots.rend(); ++it)
    if (!Contains(order, *it)) order.push_back(*it);
  // Reading ends for the whole list before the first Loaded runs, whereas csLoading is dropped one
  // by one, so a Loaded can still see it set on components later in the order.
  for (TComponent* c : order) c->FComponentState.Exclude(csReading);
  // Set before the calls, so a failing Loaded does not make the destructor treat the load as
  // abandoned.
  FFinished = true;
  // Every component gets its Loaded even when one fails; the first failure is raised after.
  std::exception_ptr failure;
  for (TComponent* c : order) {
    try {
      c->Loaded();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
    c->FComponentState.Exclude(csLoading);
  }
  if (failure) std::rethrow_exception(failure);
}

// A failed load calls no Loaded. Components created by it may already be gone (a constructor
// that failed frees what it owned), so only those still reachable from the root are touched.
void TReader::TLoadingScope::Abandon() noexcept {
  std::vector<TComponent*> pending{FRoot};
  while (!pending.empty()) {
    TComponent* c = pending.back();
    pending.pop_back();
    c->FComponentState.Exclude(csReading);
    c->FComponentState.Exclude(csLoading);
    for (Integer i = 0; i < c->GetComponentCount(); ++i) pending.push_back(c->GetComponents(i));
  }
}

TReader::TReader(std::string_view Text) : FForm(ParseFormText(Text)) {}

TReader::~TReader() = default;

void TReader::Error(const String& Message) const { throw EReadError(Message); }

// Without a handler, or when the handler leaves handled false, the caller raises the error; true
// makes it go on with the next property or fixup.
bool TReader::HandleError(const String& Message) {
  bool handled = false;
  if (FOnError) FOnError(this, Message, handled);
  return handled;
}

void TReader::ClaimForLoading(TComponent* Component) {
  // csLoading doubles as the mark that a component is already due for Loaded. A frame that read
  // its own form while being constructed is in Roots by now, and an inherited component may be
  // listed from an ancestor's form, so neither is added twice.
  if (Component->GetComponentState().Contains(csLoading)) return;
  Component->FComponentState.Include(csLoading);
  Component->FComponentState.Include(csReading);
  GLoading->Loaded.push_back(Component);
}

// Reads the parsed form into an existing Root, which starts out as owner, parent and lookup root
// alike. Fixups run before the scope finishes, so references are in place when Loaded is called.
void TReader::ReadRootComponent(TComponent* Root) {
  TLoadingScope scope(Root);
  FRoot = Root;
  FLookupRoot = Root;
  FOwner = Root;
  FParent = Root;
  if (!Contains(GLoading->Roots, Root)) GLoading->Roots.push_back(Root);
  Root->FComponentState.Include(csLoading);
  Root->FComponentState.Include(csReading);
  if (Root->GetName().empty() && !FForm.Name.empty()) {
    // A second instance of a form takes a free name, as Form1_1.
    String name = FForm.Name;
    TComponent* owner = Root->GetOwner();
    // With Form1 and Form1_1 taken under the same owner, the loop tries both and settles on
    // Form1_2. Without an owner the form's name is used as it is.
    for (Integer n = 1; owner && owner->FindComponent(name); ++n) name = Format("%s_%d", FForm.Name, n);
    Root->SetName(name);
  }
  FBlock = &FForm;
  Root->ReadState(this);
  FixupReferences();
  scope.Finish();
}

// A form's references name components of the same form (or of its frames), so they are all
// known once its text is read; Loaded waits for the outermost read all the same.
void TReader::FixupReferences() {
  std::vector<TFixup> fixups = std::move(FFixups);
  for (TFixup& fixup : fixups) {
    TObject* instance = fixup.Instance.Get();
    if (!instance) continue;  // freed while its form was read: nothing to fix
    TComponent* target = ResolveReference(FLookupRoot, fixup.Name);
    try {
      if (!target) throw EReadError(Format("Component %s not found", fixup.Name));
      SetObjectProp(instance, fixup.PropInfo, target);
    } catch (const Exception& e) {
      String message = OnLine(Format("Error reading %s: %s", fixup.Context, e.Message()), fixup.Line);
      if (!HandleError(message)) throw EReadErrorAtLine(message);
    }
  }
}

void TReader::ReadData(TComponent* Instance) {
  const TFormObject* block = FBlock;
  if (!block) Error("Stream read error");  // a block is read once
  FBlock = nullptr;
  ReadProperties(Instance, block->Properties);
  TComponent* savedOwner = FOwner;
  TComponent* savedParent = FParent;
  // Instance may direct its children to another parent or owner; when it names no child owner, the
  // root owns them.
  FParent = Instance->GetChildParent();
  FOwner = Instance->GetChildOwner();
  if (!FOwner) FOwner = FRoot;
  try {
    for (const TFormObject& child : block->Children) ReadComponent(child);
  } catch (...) {
    FOwner = savedOwner;
    FParent = savedParent;
    throw;
  }
  FOwner = savedOwner;
  FParent = savedParent;
}

void TReader::ReadComponent(const TFormObject& Block) {
  TComponent* component = nullptr;
  try {
    if (Block.Kind == TFormObjectKind::Inherited) {
      // The component must already exist under FOwner, for instance from an ancestor's form read
      // earlier; it is looked up and changed, not created.
      component = FOwner->FindComponent(Block.Name);
      if (!component) throw EReadError(Format("Ancestor for '%s' not found", Block.Name));
    } else {
      TPersistentClass cls = FindClass(Block.ClassName);
      if (!cls->InheritsFrom(TComponent::ClassInfo())) throw EReadError(Format("Invalid class type: %s", Block.ClassName));
      component = static_cast<TComponent*>(cls->Create(FOwner));
      if (Block.Kind == TFormObjectKind::Inline) component->SetInline(true);
      component->SetName(Block.Name);
      // Stores the component in the owner's published field of the same name, if there is one. The
      // class test keeps the field from pointing at an object of an unrelated class.
      if (const TFieldInfo* field = FindPublishedField(FOwner->ClassType(), Block.Name)) {
        if (!component->InheritsFrom(field->FieldClass())) {
          throw EReadError(Format("Field %s.%s is not a %s", FOwner->GetName(), Block.Name, component->ClassName()));
        }
        field->Set(FOwner, component);
      }
    }
  } catch (const EReadErrorAtLine&) {
    // Already carries its line, for example from a form read inside the constructor; wrapping it
    // again would add a second line number.
    throw;
  } catch (const EClassNotFound& e) {
    throw EClassNotFound(OnLine(e.Message(), Block.Line));
  } catch (const Exception& e) {
    throw EReadErrorAtLine(OnLine(e.Message(), Block.Line));
  }
  // The loading flags go on before the parent and the properties are set, so code run by those
  // steps can see that values are still coming in.
  ClaimForLoading(component);
  if (component->HasParent()) component->SetParentComponent(FParent);
  const TFormObject* saved = FBlock;
  FBlock = &Block;
  component->ReadState(this);
  FBlock = saved;
}

void TReader::ReadProperties(TPersistent* Instance, const std::vector<TFormProperty>& Properties) {
  for (const TFormProperty& property : Properties) ReadProperty(Instance, property);
}

void TReader::ReadProperty(TPersistent* Instance, const TFormProperty& Property) {
  try {
    // Leading parts of a dotted name lead into sub-objects: Font.Style, Properties.OnChange.
    TPersistent* target = Instance;
    // For Font.Style the loop finds the dot at 4, moves target to the Font sub-object and sets
    // start to 5, which leaves Style as the name to set.
    size_t start = 0;
    for (size_t dot; (dot = Property.Name.find('.', start)) != String::npos; start = dot + 1) {
      String part = Property.Name.substr(start, dot - start);
      const TPropInfo* p = GetPropInfo(target, part);
      if (!p || p->Kind() != tkClass) throw EReadError(Format("Property %s does not exist", part));
      TObject* sub = GetObjectProp(target, p);
      if (!sub || !sub->InheritsFrom(TPersistent::ClassInfo())) throw EReadError("Invalid property path");
      target = static_cast<TPersistent*>(sub);
    }
    String name = Property.Name.substr(start);
    if (const TPropInfo* p = GetPropInfo(target, name)) {
      ReadPropValue(target, p, Property.Value, Property.Name);
      return;
    }
    // The name is not published, so the object itself is asked. Its DefineProperties calls back
    // into DefineProperty or DefineBinaryProperty with the names it knows; the call that matches
    // FPropName reads FPropValue and sets FPropHandled. If the flag is still false afterwards, the
    // property does not exist.
    FPropName = name;
    FPropValue = &Property.Value;
    FPropHandled = false;
    target->DefineProperties(this);
    FPropName.clear();
    FPropValue = nullptr;
    if (!FPropHandled) throw EReadError(Format("Property %s does not exist", name));
  } catch (const EReadErrorAtLine&) {
    throw;
  } catch (const Exception& e) {
    String message =
        OnLine(Format("Error reading %s.%s: %s", Instance->GetNamePath(), Property.Name, e.Message()), Property.Line);
    if (!HandleError(message)) throw EReadErrorAtLine(message);
  }
}

void TReader::ReadPropValue(TPersistent* Instance, const TPropInfo* PropInfo, const TFormValue& Value,
                            const String& PropPath) {
  auto invalid = [] { throw EReadError("Invalid property value"); };
  switch (PropInfo->Kind()) {
    case tkInteger:
    case tkInt64: {
      Int64 v = 0;
      Integer named = 0;
      if (Value.Kind == TFormValueKind::Integer) {
        v = Value.IntValue;
      } else if (Value.Kind == TFormValueKind::Ident && PropInfo->IdentMap &&
                 IdentToInt(Value.Text, named, *PropInfo->IdentMap)) {
        v = named;
      } else {
        invalid();
      }
      if (v < PropInfo->PropType->MinValue || v > PropInfo->PropType->MaxValue) invalid();
      SetOrdProp(Instance, PropInfo, v);
      break;
    }
    case tkChar:
      // One character, as the writer puts it: '*' or a #n code.
      if (Value.Kind != TFormValueKind::String || Value.Text.size() != 1) invalid();
      SetOrdProp(Instance, PropInfo, static_cast<unsigned char>(Value.Text[0]));
      break;
    case tkEnumeration: {
      if (Value.Kind != TFormValueKind::Ident) invalid();
      Integer v = GetEnumValue(PropInfo->PropType, Value.Text);
      if (v < 0) invalid();
      SetOrdProp(Instance, PropInfo, v);
      break;
    }
    case tkSet: {
      if (Value.Kind != TFormValueKind::Set) invalid();
      uint64_t bits = 0;
      for (const String& element : Value.SetElements) {
        // Each element sets the bit of its ordinal: ordinals 1 and 3 give 2 + 8 = 10, and an empty
        // set gives 0. Ordinals from 64 up do not fit the mask and are refused.
        Integer v = GetEnumValue(PropInfo->PropType->CompType, element);
        if (v < 0 || v >= 64) invalid();
        bits |= uint64_t{1} << v;
      }
      SetOrdProp(Instance, PropInfo, static_cast<Int64>(bits));
      break;
    }
    case tkFloat:
      if (Value.Kind == TFormValueKind::Float) {
        SetFloatProp(Instance, PropInfo, Value.FloatValue);
      } else if (Value.Kind == TFormValueKind::Integer) {
        SetFloatProp(Instance, PropInfo, static_cast<Double>(Value.IntValue));
      } else {
        invalid();
      }
      break;
    case tkString:
      if (Value.Kind != TFormValueKind::String) invalid();
      SetStrProp(Instance, PropInfo, Value.Text);
      break;
    case tkClass:
      if (Value.Kind == TFormValueKind::Collection) {
        TObject* collection = GetObjectProp(Instance, PropInfo);
        if (!collection || !collection->InheritsFrom(TCollection::ClassInfo())) invalid();
        ReadCollectionValue(static_cast<TCollection*>(collection), Value);
      } else if (Value.Kind == TFormValueKind::Ident && SameText(Value.Text, "nil")) {
        SetObjectProp(Instance, PropInfo, nullptr);
      } else if (Value.Kind == TFormValueKind::Ident) {
        // The component named may come later in the text, so only its name is queued here and
        // FixupReferences sets the property. Path and line are stored with it, as an error may
        // arise long after this property was read.
        if (!PropInfo->SetObject) throw EReadError(Format("Property %s is read-only", PropInfo->Name));
        String context = Format("%s.%s", Instance->GetNamePath(), PropPath);
        FFixups.push_back({Instance, PropInfo, Value.Text, context, Value.Line});
      } else {
        invalid();
      }
      break;
    case tkVariant:
      SetVariantProp(Instance, PropInfo, VariantOf(Value));
      break;
    case tkMethod: {
      if (Value.Kind != TFormValueKind::Ident) invalid();
      if (SameText(Value.Text, "nil")) {
        SetMethodProp(Instance, PropInfo, TMethod{});
        break;
      }
      // Event handlers belong to the form being read, not to Instance: the name is looked up in
      // the root's class and bound to the root object.
      const TMethodInfo* method = FindPublishedMethod(FRoot->ClassType(), Value.Text);
      if (!method) throw EReadError(Format("Method %s not found in %s", Value.Text, FRoot->ClassName()));
      SetMethodProp(Instance, PropInfo, BindMethod(method->Code, FRoot));
      break;
    }
    default:
      invalid();
  }
}

void TReader::ReadCollectionValue(TCollection* Collection, const TFormValue& Value) {
  // BeginUpdate and EndUpdate must pair on every path, so a failing item still ends the update
  // before the error goes on.
  Collection->BeginUpdate();
  try {
    // Items already present, such as those from an ancestor's form, are dropped rather than
    // merged.
    Collection->Clear();
    for (const TFormCollectionItem& item : Value.CollectionItems) {
      TCollectionItem* instance = Collection->Add();
      ReadProperties(instance, item.Properties);
    }
  } catch (...) {
    Collection->EndUpdate();
    throw;
  }
  Collection->EndUpdate();
}

void TReader::DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc&, bool) {
  // Reached from the object's DefineProperties. Calls that do not match the pending name, or that
  // come after a match, return without effect.
  if (FPropHandled || !FPropValue || !ReadData || !SameText(Name, FPropName)) return;
  FPropHandled = true;
  // The procedure reads as many values as it wants; whatever it leaves is skipped.
  std::vector<TCursor> saved = std::move(FCursors);
  // The callback sees a sequence of one value, the property's own. Cursors already in use are set
  // aside and put back afterwards, so reads can nest.
  FCursors = {TCursor{FPropValue, 1, 0}};
  try {
    ReadData(this);
  } catch (...) {
    FCursors = std::move(saved);
    throw;
  }
  FCursors = std::move(saved);
}

void TReader::DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc&, bool) {
  if (FPropHandled || !FPropValue || !ReadData || !SameText(Name, FPropName)) return;
  FPropHandled = true;
  if (FPropValue->Kind != TFormValueKind::Binary) Error("Invalid property value");
  TReadOnlyMemoryStream stream(FPropValue->Bytes.data(), static_cast<Int64>(FPropValue->Bytes.size()));
  ReadData(&stream);
}

const TFormValue& TReader::TakeValue() {
  if (FCursors.empty() || FCursors.back().Pos >= FCursors.back().Count) Error("Invalid property value");
  TCursor& cursor = FCursors.back();
  // The reference points into the parsed form, not into the cursor, so it stays valid when
  // FCursors grows, as in ReadListBegin.
  return cursor.Values[cursor.Pos++];
}

// Looks at the next value without taking it, and gives vaNull when the current cursor is used up.
// The typed Read methods test this first, so a value they refuse is not consumed.
TValueType TReader::NextValue() const {
  if (FCursors.empty() || FCursors.back().Pos >= FCursors.back().Count) return vaNull;
  const TFormValue& v = FCursors.back().Values[FCursors.back().Pos];
  switch (v.Kind) {
    case TFormValueKind::Integer:
      // 3000000000 lies above INT32_MAX, so it is reported as vaInt64; ReadInteger refuses it and
      // ReadInt64 accepts it.
      return v.IntValue >= INT32_MIN && v.IntValue <= INT32_MAX ? vaInt32 : vaInt64;
    case TFormValueKind::Float: return vaExtended;
    case TFormValueKind::String: return vaString;
    case TFormValueKind::Ident:
      if (SameText(v.Text, "True")) return vaTrue;
      if (SameText(v.Text, "False")) return vaFalse;
      if (SameText(v.Text, "nil")) return vaNil;
      return vaIdent;
    case TFormValueKind::Set: return vaSet;
    case TFormValueKind::Binary: return vaBinary;
    case TFormValueKind::List: return vaList;
    case TFormValueKind::Collection: return vaCollection;
  }
  return vaNull;
}

void TReader::ReadListBegin() {
  const TFormValue& v = TakeValue();
  if (v.Kind != TFormValueKind::List) Error("Invalid property value");
  FCursors.push_back({v.Items.data(), v.Items.size(), 0});
}

void TReader::ReadListEnd() {
  if (FCursors.size() < 2 || !EndOfList()) Error("Invalid property value");
  FCursors.pop_back();
}

Integer TReader::ReadInteger() {
  if (NextValue() != vaInt32) Error("Invalid property value");
  return static_cast<Integer>(TakeValue().IntValue);
}

Int64 TReader::ReadInt64() {
  TValueType type = NextValue();
  if (type != vaInt32 && type != vaInt64) Error("Invalid property value");
  return TakeValue().IntValue;
}

Double TReader::ReadFloat() {
  TValueType type = NextValue();
  if (type == vaExtended) return TakeValue().FloatValue;
  if (type == vaInt32 || type == vaInt64) return static_cast<Double>(TakeValue().IntValue);
  Error("Invalid property value");
}

String TReader::ReadString() {
  if (NextValue() != vaString) Error("Invalid property value");
  return TakeValue().Text;
}

String TReader::ReadIdent() {
  TValueType type = NextValue();
  if (type != vaIdent && type != vaTrue && type != vaFalse && type != vaNil) Error("Invalid property value");
  return TakeValue().Text;
}

bool TReader::ReadBoolean() {
  TValueType type = NextValue();
  if (type != vaTrue && type != vaFalse) Error("Invalid property value");
  TakeValue();
  return type == vaTrue;
}

Variant TReader::VariantOf(const TFormValue& Value) {
  switch (Value.Kind) {
    case TFormValueKind::Integer:
      if (Value.IntValue >= INT32_MIN && Value.IntValue <= INT32_MAX) return static_cast<Integer>(Value.IntValue);
      return Value.IntValue;
    case TFormValueKind::Float:
      return Value.FloatValue;
    case TFormValueKind::String:
      return Value.Text;
    case TFormValueKind::Ident:
      if (SameText(Value.Text, "Null")) return Null();
      if (SameText(Value.Text, "True")) return true;
      if (SameText(Value.Text, "False")) return false;
      break;
    default:
      break;
  }
  throw EReadError("Invalid property value");
}

Variant TReader::ReadVariant() { return VariantOf(TakeValue()); }

void TReader::ReadCollection(TCollection* Collection) {
  if (NextValue() != vaCollection) Error("Invalid property value");
  ReadCollectionValue(Collection, TakeValue());
}

// Fills the items that the callback supplies for index 0, 1 and so on; unlike ReadCollectionValue
// it neither clears nor adds items itself.
void TReader::ReadCollectionItems(const std::function<TPersistent*(Integer)>& AItemFor) {
  if (NextValue() != vaCollection) Error("Invalid property value");
  const TFormValue& value = TakeValue();
  for (size_t i = 0; i < value.CollectionItems.size(); ++i)
    ReadProperties(AItemFor(static_cast<Integer>(i)), value.CollectionItems[i].Properties);
}

void TReader::SkipValue() { TakeValue(); }

void ReadComponentFromText(std::string_view Text, TComponent* Root) {
  TReader reader(Text);
  reader.ReadRootComponent(Root);
}

namespace {

// The text of the "FORM" resource named ResName, read where the program holds it (a form with
// pictures is hundreds of kilobytes); false when there is none.
bool FindFormResource(const String& ResName, std::string_view& Text) {
  HRSRC info = FindResource(MainInstance, ResName.c_str(), "FORM");
  if (!info) return false;
  const char* data = static_cast<const char*>(LockResource(LoadResource(MainInstance, info)));
  Text = std::string_view(data, SizeofResource(MainInstance, info));
  return true;
}

}  // namespace

TComponent* ReadComponentRes(const String& ResName, TComponent* Instance) {
  std::string_view text;
  if (!FindFormResource(ResName, text)) throw EResNotFound(Format("Resource %s not found", ResName));
  ReadComponentFromText(text, Instance);
  return Instance;
}

bool InitInheritedComponent(TComponent* Instance, TClass RootAncestor) {
  std::vector<TClass> chain;
  // Lists the classes from the instance's own upwards, stopping before RootAncestor or TComponent.
  // The loop below walks the list backwards: for TForm2 derived from TForm1, the resource of
  // TForm1 is read first, so that inherited blocks in the one for TForm2 find the components they
  // change.
  for (TClass c = Instance->ClassType(); c && c != RootAncestor && c != TComponent::ClassInfo(); c = c->Parent)
    chain.push_back(c);
  // Holds one load open over all the reads below. Without it each ancestor's form would end a load
  // of its own, and Loaded would run again for each of them.
  TReader::TLoadingScope scope(Instance);
  bool found = false;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    std::string_view text;
    if (!FindFormResource((*it)->Name, text)) continue;
    found = true;
    ReadComponentFromText(text, Instance);
  }
  scope.Finish();
  return found;
}
