/*
 * Walks a component tree through its run-time type information and builds a tree of TFormObject
 * blocks, which WriteComponentToText then prints. For each component the listed properties come
 * first, then what DefineProperties adds, then the children. DefineProperties calls back into the
 * same writer: DefineProperty opens a value buffer, the Write calls fill it, and the finished
 * value joins the property list current at that moment. Those current targets are saved and
 * restored around nested work, because writing a collection inside a callback starts the whole
 * property walk again.
 */
#include "rtl/Writer.h"

#include <cmath>

#include "rtl/Collection.h"
#include "rtl/FormParser.h"
#include "rtl/FormPrinter.h"
#include "rtl/Streams.h"
#include "rtl/SysUtils.h"
#include "rtl/TypInfo.h"

TAVREN_CLASS_IMPL(TWriter)

TWriter::TWriter() = default;

TWriter::~TWriter() = default;

// Starts from a fresh form, so blocks from an earlier call do not mix with the new ones. Both
// roots are set before the walk because kinds, references and event handlers are all decided
// against them.
void TWriter::WriteRootComponent(TComponent* Root) {
  FRoot = Root;
  FLookupRoot = Root;
  FForm = TFormObject{};
  WriteComponent(Root, FForm, Root);
}

// Fills Block for one component and recurses into its children. ChildRoot is the root by which the
// parent picked this child; it differs from FRoot only below an inline frame.
void TWriter::WriteComponent(TComponent* Component, TFormObject& Block, TComponent* ChildRoot) {
  // What the reader would refuse is never written.
  if (FDepth > FormMaxNesting) throw EWriteError("Components are nested too deeply to be written");
  ++FDepth;
  // Lowers the depth again on every exit, exceptions included. The limit is tested before the
  // increment, so a refused component leaves the count unchanged.
  struct TLeave {
    int& Depth;
    ~TLeave() { --Depth; }
  } leave{FDepth};
  bool isInline = Component != FRoot && Component->GetComponentState().Contains(csInline);
  bool inherited = ChildRoot != FRoot;  // below an inline frame: the frame's own components
  // Inline is tested first, so a frame nested in another frame is still Inline. With Frame1 placed
  // on the root, Frame1 is Inline and its own Button1 is Inherited.
  Block.Kind = isInline    ? TFormObjectKind::Inline
               : inherited ? TFormObjectKind::Inherited
                           : TFormObjectKind::Object;
  Block.Name = Component->GetName();
  Block.ClassName = Component->ClassName();
  Component->FComponentState.Include(csWriting);
  try {
    WriteProperties(Component, "", Block.Properties);
    // The children of an inline frame are the frame's own: GetChildren picks them by that root.
    TComponent* childRoot = isInline ? Component : ChildRoot;
    Component->GetChildren(
        [&](TComponent* child) {
          // The recursive call adds to the child's own Children, not to this vector, so the
          // reference from back() stays valid while the child is filled.
          Block.Children.emplace_back();
          WriteComponent(child, Block.Children.back(), childRoot);
        },
        childRoot);
  } catch (...) {
    Component->FComponentState.Exclude(csWriting);
    throw;
  }
  Component->FComponentState.Exclude(csWriting);
}

// Writes one object's properties into Out, each name preceded by Prefix. The prefix is empty for a
// component or collection item and a dotted path for a nested object.
void TWriter::WriteProperties(TPersistent* Instance, const String& Prefix, std::vector<TFormProperty>& Out) {
  for (const TPropInfo* p : GetPropList(Instance->ClassType())) WriteProperty(Instance, p, Prefix, Out);
  // A WriteCollection call inside a DefineProperties callback comes back here for each item.
  // Without the restore, the outer object's later DefineProperty calls would land in the last
  // item's list.
  std::vector<TFormProperty>* savedOut = FDefinedOut;
  String savedPrefix = FDefinedPrefix;
  FDefinedOut = &Out;
  FDefinedPrefix = Prefix;
  try {
    Instance->DefineProperties(this);
  } catch (...) {
    FDefinedOut = savedOut;
    FDefinedPrefix = savedPrefix;
    throw;
  }
  FDefinedOut = savedOut;
  FDefinedPrefix = savedPrefix;
}

void TWriter::WriteProperty(TPersistent* Instance, const TPropInfo* PropInfo, const String& Prefix,
                            std::vector<TFormProperty>& Out) {
  if (!IsStoredProp(Instance, PropInfo)) return;
  String name = Prefix + PropInfo->Name;
  auto put = [&](TFormValue value) { Out.push_back({name, std::move(value), 0}); };
  // A component that is not a subcomponent is written as a reference by name, a collection as a
  // list of items, and other persistent objects are flattened into the same list under names such
  // as Font.Size. This branch returns before the Writable test, so the contents of a read-only
  // object property are still written.
  if (PropInfo->Kind() == tkClass) {
    TObject* value = GetObjectProp(Instance, PropInfo);
    if (!value) return;
    bool isComponent = value->InheritsFrom(TComponent::ClassInfo());
    if (isComponent && !static_cast<TComponent*>(value)->GetComponentStyle().Contains(csSubComponent)) {
      String reference = ReferenceName(static_cast<TComponent*>(value));
      // A reference is left out silently when the property has no setter or the target has no
      // resolvable name.
      if (PropInfo->SetObject && !reference.empty()) put(TFormValue::OfIdent(reference));
    } else if (value->InheritsFrom(TCollection::ClassInfo())) {
      auto* collection = static_cast<TCollection*>(value);
      if (collection->GetCount() > 0) put(CollectionValue(collection));
    } else if (value->InheritsFrom(TPersistent::ClassInfo())) {
      WriteProperties(static_cast<TPersistent*>(value), name + ".", Out);
    }
    return;
  }
  // Only what can be read back is written.
  if (!PropInfo->Writable() || IsDefaultPropValue(Instance, PropInfo)) return;
  switch (PropInfo->Kind()) {
    case tkInteger:
    case tkInt64: {
      Int64 v = GetOrdProp(Instance, PropInfo);
      String ident;
      // A named constant is preferred when the property has a map and the map knows the value;
      // otherwise the number is written.
      if (PropInfo->IdentMap && IntToIdent(static_cast<Integer>(v), ident, *PropInfo->IdentMap)) {
        put(TFormValue::OfIdent(ident));
      } else {
        put(TFormValue::OfInteger(v));
      }
      break;
    }
    case tkChar:
      put(TFormValue::OfString(String(1, static_cast<Char>(GetOrdProp(Instance, PropInfo)))));
      break;
    case tkEnumeration:
      put(TFormValue::OfIdent(GetEnumName(PropInfo->PropType, static_cast<Integer>(GetOrdProp(Instance, PropInfo)))));
      break;
    case tkSet: {
      std::vector<String> elements;
      const TTypeInfo* element = PropInfo->PropType->CompType;
      auto bits = static_cast<uint64_t>(GetOrdProp(Instance, PropInfo));
      // Bit v stands for ordinal v itself, not for an offset from MinValue: with MinValue 0, bits
      // of 5 give the elements 0 and 2. The limit of 64 keeps the shift within the width of bits.
      for (Int64 v = element->MinValue; v <= element->MaxValue && v < 64; ++v)
        if (bits >> v & 1) elements.push_back(GetEnumName(element, static_cast<Integer>(v)));
      put(TFormValue::OfSet(std::move(elements)));
      break;
    }
    case tkFloat: {
      Double v = GetFloatProp(Instance, PropInfo);
      // Infinities are refused here as well as NaN.
      if (!std::isfinite(v)) throw EWriteError(Format("Cannot write %s: the value is not a number", name));
      put(TFormValue::OfFloat(v));
      break;
    }
    case tkString:
      put(TFormValue::OfString(GetStrProp(Instance, PropInfo)));
      break;
    case tkVariant:
      put(VariantValue(GetVariantProp(Instance, PropInfo)));
      break;
    case tkMethod: {
      // Only handlers that are methods of the root have a name in the form.
      TMethod method = GetMethodProp(Instance, PropInfo);
      if (method.Data != FLookupRoot) return;
      String methodName = MethodName(FLookupRoot->ClassType(), method.Code);
      if (!methodName.empty()) put(TFormValue::OfIdent(methodName));
      break;
    }
    default:
      break;
  }
}

// Each item gets an empty prefix, since its property names start afresh inside the item.
TFormValue TWriter::CollectionValue(TCollection* Collection) {
  TFormValue value = TFormValue::OfCollection();
  for (Integer i = 0; i < Collection->GetCount(); ++i) {
    value.CollectionItems.emplace_back();
    WriteProperties(Collection->GetItems(i), "", value.CollectionItems.back().Properties);
  }
  return value;
}

// The name that the reader resolves back to the component: relative to the root, through the
// owners below it (Frame1.Panel1). A component outside the root, or one without a name on the
// way (an editor's inner edit), has no such name.
String TWriter::ReferenceName(TComponent* Component) const {
  if (Component == FLookupRoot) return Component->GetName();
  String path = Component->GetName();
  if (path.empty()) return {};
  // For Panel1 owned by Frame1 owned by the root, the first pass makes Frame1.Panel1 and the
  // second meets the root and returns it. Running out of owners means the component lies outside
  // the root.
  for (TComponent* owner = Component->GetOwner(); owner; owner = owner->GetOwner()) {
    if (owner == FLookupRoot) return path;
    if (owner->GetName().empty()) return {};
    path = owner->GetName() + "." + path;
  }
  return {};
}

// Runs WriteData against a fresh value buffer and stores the one value it produced. The reading
// callback is ignored, and nothing is written when HasData is false.
void TWriter::DefineProperty(const String& Name, const TReaderProc&, const TWriterProc& WriteData, bool HasData) {
  if (!HasData || !WriteData || !FDefinedOut) return;
  std::vector<TFormProperty>* out = FDefinedOut;
  String name = FDefinedPrefix + Name;
  // The buffer of an outer DefineProperty may be in use when a collection is written inside its
  // callback, so it is set aside and put back on every path, failures included.
  auto saved = std::move(FValues);
  FValues = {{}};
  try {
    WriteData(this);
  } catch (...) {
    FValues = std::move(saved);
    throw;
  }
  // Exactly one closed value must remain. An unclosed list leaves two levels, and no value or two
  // values side by side fail as well; several values have to be wrapped in a list.
  if (FValues.size() != 1 || FValues[0].size() != 1) {
    FValues = std::move(saved);
    throw EWriteError(Format("Property %s wrote %s", name, "an incomplete value"));
  }
  out->push_back({name, std::move(FValues[0][0]), 0});
  FValues = std::move(saved);
}

// The callback writes to a memory stream instead of the value buffer, and the stream's whole
// content becomes a single binary value.
void TWriter::DefineBinaryProperty(const String& Name, const TStreamProc&, const TStreamProc& WriteData,
                                   bool HasData) {
  if (!HasData || !WriteData || !FDefinedOut) return;
  TMemoryStream stream;
  WriteData(&stream);
  String bytes(static_cast<const char*>(stream.GetMemory()), static_cast<size_t>(stream.GetSize()));
  FDefinedOut->push_back({FDefinedPrefix + Name, TFormValue::OfBinary(std::move(bytes)), 0});
}

// Appends to the innermost open list. The buffer has no level outside DefineProperty, which is how
// a misplaced Write call is detected.
void TWriter::AddValue(TFormValue Value) {
  if (FValues.empty()) throw EWriteError("Values are written inside DefineProperty only");
  FValues.back().push_back(std::move(Value));
}

void TWriter::WriteListBegin() {
  if (FValues.empty()) throw EWriteError("Values are written inside DefineProperty only");
  // The bottom level belongs to the property itself, so at most FormMaxNesting lists can be open
  // at once.
  if (static_cast<int>(FValues.size()) > FormMaxNesting) throw EWriteError("Lists are nested too deeply to be written");
  FValues.emplace_back();
}

void TWriter::WriteListEnd() {
  // The bottom level is not a list and cannot be closed, hence the minimum of two.
  if (FValues.size() < 2) throw EWriteError("WriteListEnd without WriteListBegin");
  TFormValue list = TFormValue::OfList(std::move(FValues.back()));
  // The closed level is removed before AddValue, so the list lands in the level that encloses it.
  // Begin, 1, 2, End leaves one list value holding 1 and 2.
  FValues.pop_back();
  AddValue(std::move(list));
}

void TWriter::WriteInteger(Int64 Value) { AddValue(TFormValue::OfInteger(Value)); }

void TWriter::WriteFloat(Double Value) {
  if (!std::isfinite(Value)) throw EWriteError("Cannot write a value that is not a number");
  AddValue(TFormValue::OfFloat(Value));
}

void TWriter::WriteString(const String& Value) { AddValue(TFormValue::OfString(Value)); }

void TWriter::WriteIdent(const String& Ident) { AddValue(TFormValue::OfIdent(Ident)); }

void TWriter::WriteBoolean(bool Value) { AddValue(TFormValue::OfIdent(Value ? "True" : "False")); }

void TWriter::WriteCollection(TCollection* Collection) { AddValue(CollectionValue(Collection)); }

TFormValue TWriter::VariantValue(const Variant& Value) {
  // The mask drops the array flag, so an array of variants arrives as varVariant and raises in the
  // default branch, as do Empty and kinds registered at run time. Currency and dates become plain
  // floats, so the form does not keep their kind.
  switch (VarType(Value) & varTypeMask) {
    case varNull:
      return TFormValue::OfIdent("Null");
    case varBoolean:
      return TFormValue::OfIdent(Value.AsBoolean() ? "True" : "False");
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64:
      return TFormValue::OfInteger(Value.AsInt64());
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate: {
      Double v = Value.AsDouble();
      if (!std::isfinite(v)) throw EWriteError("Cannot write a value that is not a number");
      return TFormValue::OfFloat(v);
    }
    case varString:
    case varOleStr:
      return TFormValue::OfString(Value.AsString());
    default:
      throw EWriteError(Format("Cannot write a variant of type %s", VarTypeAsText(VarType(Value))));
  }
}

void TWriter::WriteVariant(const Variant& Value) { AddValue(VariantValue(Value)); }

// The form is built completely before it is printed, so a failed write raises and yields no
// partial text.
String WriteComponentToText(TComponent* Root) {
  TWriter writer;
  writer.WriteRootComponent(Root);
  return PrintFormText(writer.GetForm());
}
