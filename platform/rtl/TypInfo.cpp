/*
 * Looks up the properties, fields and methods that classes publish, reads and writes property
 * values through them, and turns enumeration and set values into text and back. MakePropTable
 * splits a class's list into three; searches then climb the Parent links, so the nearest class
 * decides. Access by name resolves the name with Require and goes on to the overload taking a
 * TPropInfo, which checks the kind before it calls the accessor. A missing name or wrong kind
 * there raises EPropertyError, whereas the plain searches answer nullptr or an empty result.
 */
#include "rtl/TypInfo.h"

#include <algorithm>
#include <string_view>

#include "rtl/SysUtils.h"

namespace {

// The Index-th name of an enumeration's name list as declared ("a, b, c"), without a qualifier.
std::string_view EnumNameAt(const char* names, Integer index) {
  // Views cut the list without copying it, so the result points into names and is valid only as
  // long as that text is.
  std::string_view rest(names);
  for (Integer i = 0;; ++i) {
    size_t comma = rest.find(',');
    std::string_view name = rest.substr(0, comma);
    // Names are counted by commas from 0: in "bvNone, bvLowered, bvRaised" index 1 stops at "
    // bvLowered", whose leading blank is then trimmed.
    if (i == index) {
      while (!name.empty() && (name.front() == ' ' || name.front() == '\n')) name.remove_prefix(1);
      while (!name.empty() && (name.back() == ' ' || name.back() == '\n')) name.remove_suffix(1);
      size_t scope = name.rfind("::");
      if (scope != std::string_view::npos) name.remove_prefix(scope + 2);
      return name;
    }
    // No comma left means the index lies past the last name. A negative index ends here too, with
    // an empty name.
    if (comma == std::string_view::npos) return {};
    rest.remove_prefix(comma + 1);
  }
}

[[noreturn]] void PropertyNotFound(const String& name) {
  throw EPropertyError(Format("Property %s does not exist", name));
}

// Never returns, so the accessors can call it as a bare guard and then use the function pointer it
// protects.
[[noreturn]] void WrongKind(const TPropInfo* p) {
  throw EPropertyError(Format("Invalid property type: %s", p->Name));
}

[[noreturn]] void ReadOnly(const TPropInfo* p) { throw EPropertyError(Format("Property %s is read-only", p->Name)); }

// The result is never null and never a withdrawn entry, since GetPropInfo answers nullptr for
// both; the by-name accessors dereference it on that ground.
const TPropInfo* Require(TObject* instance, const String& name) {
  const TPropInfo* p = GetPropInfo(instance, name);
  if (!p) PropertyNotFound(name);
  return p;
}

// UNPUBLISHED's entry: a name without a type.
bool IsWithdrawnEntry(const TPropInfo& p) { return p.PropType == nullptr; }

// These kinds share the GetOrd and SetOrd pair and travel as Int64, a set as its element bits.
bool IsOrdinal(TTypeKind kind) {
  return kind == tkInteger || kind == tkChar || kind == tkEnumeration || kind == tkSet || kind == tkInt64;
}

}  // namespace

// Keeps the declared order within each of the three lists; for properties, GetPropList passes that
// order on.
TPropTable MakePropTable(std::initializer_list<TPublishedEntry> entries) {
  TPropTable table;
  // Each list at its final size at once: the tables of the classes a form names are made as it
  // is read, and growing them step by step touched twice the memory.
  size_t counts[3] = {};
  // Kind is used as an index, so it must stay within 0 to 2; a further kind of entry needs a
  // larger array and a list of its own.
  for (const TPublishedEntry& e : entries)
    ++counts[e.Kind];
  table.Properties.reserve(counts[0]);
  table.Fields.reserve(counts[1]);
  table.Methods.reserve(counts[2]);
  for (const TPublishedEntry& e : entries) {
    if (e.Kind == 0) table.Properties.push_back(e.Prop);
    if (e.Kind == 1) table.Fields.push_back(e.Field);
    if (e.Kind == 2) table.Methods.push_back(e.Method);
  }
  return table;
}

// The pointer returned leads into the class's own table and is not the caller's to free. A null
// AClass gives nullptr.
const TPropInfo* GetPropInfo(TClass AClass, const String& PropName) {
  for (TClass c = AClass; c; c = c->Parent) {
    if (!c->Properties) continue;
    // A withdrawn entry ends the search instead of passing it on to the parent, where the property
    // is still listed and would be found again.
    for (const TPropInfo& p : c->Properties->Properties)
      if (SameText(p.Name, PropName)) return IsWithdrawnEntry(p) ? nullptr : &p;
  }
  return nullptr;
}

const TPropInfo* GetPropInfo(const TObject* Instance, const String& PropName) {
  return GetPropInfo(Instance->ClassType(), PropName);
}

std::vector<const TPropInfo*> GetPropList(TClass AClass) {
  std::vector<TClass> chain;
  // Parent links lead only upwards, so the chain is collected first and walked backwards to put
  // the ancestors' properties first.
  for (TClass c = AClass; c; c = c->Parent) chain.push_back(c);
  std::vector<const TPropInfo*> list;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!(*it)->Properties) continue;
    for (const TPropInfo& p : (*it)->Properties->Properties) {
      bool replaced = false;
      // known refers to the slot in the list, so assigning replaces in place: with A and B from an
      // ancestor, a descendant that redeclares A and adds C gives its own A, then B, then C.
      for (const TPropInfo*& known : list) {
        if (SameText(known->Name, p.Name)) {
          known = &p;
          replaced = true;
        }
      }
      if (!replaced) list.push_back(&p);
    }
  }
  // Withdrawn entries go only after the walk. Until then they hold their slot, so a property
  // published again further down keeps its first position. Left in, their null PropType would be
  // dereferenced by Kind().
  list.erase(std::remove_if(list.begin(), list.end(), [](const TPropInfo* p) { return IsWithdrawnEntry(*p); }), list.end());
  return list;
}

bool IsPublishedProp(TClass AClass, const String& PropName) { return GetPropInfo(AClass, PropName) != nullptr; }

Int64 GetOrdProp(TObject* Instance, const TPropInfo* PropInfo) {
  // Only the accessors of the property's own kind are set, so a missing getter is taken as a wrong
  // kind.
  if (!PropInfo->GetOrd) WrongKind(PropInfo);
  return PropInfo->GetOrd(Instance, PropInfo->Index);
}

void SetOrdProp(TObject* Instance, const TPropInfo* PropInfo, Int64 Value) {
  // The kind is tested before the setter because a null SetOrd could mean another kind or a
  // read-only property, and the two get different messages. The other setters keep this order.
  if (!IsOrdinal(PropInfo->Kind())) WrongKind(PropInfo);
  if (!PropInfo->SetOrd) ReadOnly(PropInfo);
  PropInfo->SetOrd(Instance, PropInfo->Index, Value);
}

Double GetFloatProp(TObject* Instance, const TPropInfo* PropInfo) {
  if (!PropInfo->GetFloat) WrongKind(PropInfo);
  return PropInfo->GetFloat(Instance, PropInfo->Index);
}

void SetFloatProp(TObject* Instance, const TPropInfo* PropInfo, Double Value) {
  if (PropInfo->Kind() != tkFloat) WrongKind(PropInfo);
  if (!PropInfo->SetFloat) ReadOnly(PropInfo);
  PropInfo->SetFloat(Instance, PropInfo->Index, Value);
}

String GetStrProp(TObject* Instance, const TPropInfo* PropInfo) {
  if (!PropInfo->GetStr) WrongKind(PropInfo);
  return PropInfo->GetStr(Instance, PropInfo->Index);
}

void SetStrProp(TObject* Instance, const TPropInfo* PropInfo, const String& Value) {
  if (PropInfo->Kind() != tkString) WrongKind(PropInfo);
  if (!PropInfo->SetStr) ReadOnly(PropInfo);
  PropInfo->SetStr(Instance, PropInfo->Index, Value);
}

TObject* GetObjectProp(TObject* Instance, const TPropInfo* PropInfo) {
  if (!PropInfo->GetObject) WrongKind(PropInfo);
  return PropInfo->GetObject(Instance, PropInfo->Index);
}

// The setter takes the property's class, so anything else is refused before it gets there.
void SetObjectProp(TObject* Instance, const TPropInfo* PropInfo, TObject* Value) {
  if (PropInfo->Kind() != tkClass) WrongKind(PropInfo);
  if (!PropInfo->SetObject) ReadOnly(PropInfo);
  // Null skips the class test, having no class to ask, and goes to the setter as it is.
  if (Value && !Value->InheritsFrom(PropInfo->PropType->ClassType())) {
    throw EPropertyError(Format("Invalid property value: %s is not a %s", Value->ClassName(),
                                PropInfo->PropType->ClassType()->Name));
  }
  PropInfo->SetObject(Instance, PropInfo->Index, Value);
}

TMethod GetMethodProp(TObject* Instance, const TPropInfo* PropInfo) {
  if (!PropInfo->GetMethod) WrongKind(PropInfo);
  return PropInfo->GetMethod(Instance, PropInfo->Index);
}

void SetMethodProp(TObject* Instance, const TPropInfo* PropInfo, const TMethod& Value) {
  if (PropInfo->Kind() != tkMethod) WrongKind(PropInfo);
  if (!PropInfo->SetMethod) ReadOnly(PropInfo);
  try {
    // An EInvalidCast leaving the setter becomes an EPropertyError naming the property, so callers
    // handle a mismatch like the other property errors.
    PropInfo->SetMethod(Instance, PropInfo->Index, Value);
  } catch (const EInvalidCast&) {
    throw EPropertyError(Format("Invalid method type for %s", PropInfo->Name));
  }
}

Variant GetVariantProp(TObject* Instance, const TPropInfo* PropInfo) {
  if (!PropInfo->GetVariant) WrongKind(PropInfo);
  return PropInfo->GetVariant(Instance, PropInfo->Index);
}

void SetVariantProp(TObject* Instance, const TPropInfo* PropInfo, const Variant& Value) {
  if (PropInfo->Kind() != tkVariant) WrongKind(PropInfo);
  if (!PropInfo->SetVariant) ReadOnly(PropInfo);
  PropInfo->SetVariant(Instance, PropInfo->Index, Value);
}

bool IsStoredProp(TObject* Instance, const TPropInfo* PropInfo) {
  // A predicate, when there is one, overrides the constant.
  if (PropInfo->StoredProc) return PropInfo->StoredProc(Instance, PropInfo->Index);
  return PropInfo->StoredConst;
}

bool IsDefaultPropValue(TObject* Instance, const TPropInfo* PropInfo) {
  switch (PropInfo->Kind()) {
    case tkInteger:
    case tkChar:
    case tkEnumeration:
    case tkSet:
    case tkInt64:
      // Without a declared default an ordinal never counts as default, not even at 0, and its
      // getter is not called. With .Default(75), 75 answers true and 0 false.
      return PropInfo->HasDefault && GetOrdProp(Instance, PropInfo) == PropInfo->DefaultValue;
    case tkFloat:
      // The comparison is exact. With .Default(100.0), 100 answers true and 0 false.
      return GetFloatProp(Instance, PropInfo) == PropInfo->DefaultFloat;
    case tkString:
      return GetStrProp(Instance, PropInfo).empty();
    case tkClass:
      return GetObjectProp(Instance, PropInfo) == nullptr;
    case tkMethod:
      return !GetMethodProp(Instance, PropInfo).Assigned();
    case tkVariant:
      return VarIsEmpty(GetVariantProp(Instance, PropInfo));
    default:
      return false;
  }
}

// Each by-name form searches the parent chain again on every call; code that touches one property
// repeatedly can keep the TPropInfo instead.
Int64 GetOrdProp(TObject* Instance, const String& PropName) { return GetOrdProp(Instance, Require(Instance, PropName)); }
void SetOrdProp(TObject* Instance, const String& PropName, Int64 Value) {
  SetOrdProp(Instance, Require(Instance, PropName), Value);
}
Double GetFloatProp(TObject* Instance, const String& PropName) {
  return GetFloatProp(Instance, Require(Instance, PropName));
}
void SetFloatProp(TObject* Instance, const String& PropName, Double Value) {
  SetFloatProp(Instance, Require(Instance, PropName), Value);
}
String GetStrProp(TObject* Instance, const String& PropName) { return GetStrProp(Instance, Require(Instance, PropName)); }
void SetStrProp(TObject* Instance, const String& PropName, const String& Value) {
  SetStrProp(Instance, Require(Instance, PropName), Value);
}
TObject* GetObjectProp(TObject* Instance, const String& PropName) {
  return GetObjectProp(Instance, Require(Instance, PropName));
}
void SetObjectProp(TObject* Instance, const String& PropName, TObject* Value) {
  SetObjectProp(Instance, Require(Instance, PropName), Value);
}
TMethod GetMethodProp(TObject* Instance, const String& PropName) {
  return GetMethodProp(Instance, Require(Instance, PropName));
}
void SetMethodProp(TObject* Instance, const String& PropName, const TMethod& Value) {
  SetMethodProp(Instance, Require(Instance, PropName), Value);
}

String GetEnumProp(TObject* Instance, const String& PropName) {
  const TPropInfo* p = Require(Instance, PropName);
  // GetOrdProp alone would also accept integers and sets, so the kind is narrowed here before a
  // name is sought.
  if (p->Kind() != tkEnumeration) WrongKind(p);
  return GetEnumName(p->PropType, static_cast<Integer>(GetOrdProp(Instance, p)));
}

void SetEnumProp(TObject* Instance, const String& PropName, const String& Value) {
  const TPropInfo* p = Require(Instance, PropName);
  if (p->Kind() != tkEnumeration) WrongKind(p);
  Integer v = GetEnumValue(p->PropType, Value);
  if (v < 0) throw EPropertyError(Format("Invalid property element: %s", Value));
  SetOrdProp(Instance, p, v);
}

String GetSetProp(TObject* Instance, const String& PropName, bool Brackets) {
  const TPropInfo* p = Require(Instance, PropName);
  if (p->Kind() != tkSet) WrongKind(p);
  return SetToString(p->PropType, GetOrdProp(Instance, p), Brackets);
}

void SetSetProp(TObject* Instance, const String& PropName, const String& Value) {
  const TPropInfo* p = Require(Instance, PropName);
  if (p->Kind() != tkSet) WrongKind(p);
  // The whole text is converted before the setter runs, so an unknown element raises and leaves
  // the property untouched.
  SetOrdProp(Instance, p, StringToSet(p->PropType, Value));
}

String GetEnumName(const TTypeInfo* TypeInfo, Integer Value) {
  // With bvNone to bvSpace as 0 to 3, 2 gives "bvRaised" and 7 gives "7". GetEnumValue does not
  // read such a number back.
  if (Value < TypeInfo->MinValue || Value > TypeInfo->MaxValue || !TypeInfo->EnumNames) return IntToStr(Value);
  return String(EnumNameAt(TypeInfo->EnumNames, Value));
}

Integer GetEnumValue(const TTypeInfo* TypeInfo, const String& Name) {
  if (!TypeInfo->EnumNames) return -1;
  // The counter is Int64 like the bounds, so stepping past MaxValue cannot overflow an Integer.
  // Each step scans the name list from its start.
  for (Int64 v = TypeInfo->MinValue; v <= TypeInfo->MaxValue; ++v) {
    if (SameText(String(EnumNameAt(TypeInfo->EnumNames, static_cast<Integer>(v))), Name)) {
      return static_cast<Integer>(v);
    }
  }
  return -1;
}

String SetToString(const TTypeInfo* SetType, Int64 Value, bool Brackets) {
  const TTypeInfo* element = SetType->CompType;
  String text;
  // Stops at 63 because the set is held in 64 bits and a longer shift is undefined. For TBevelCut,
  // Value 5 has bits 0 and 2 set and gives "bvNone,bvRaised".
  for (Int64 v = element->MinValue; v <= element->MaxValue && v < 64; ++v) {
    if (!(static_cast<uint64_t>(Value) >> v & 1)) continue;
    if (!text.empty()) text += ',';
    text += GetEnumName(element, static_cast<Integer>(v));
  }
  return Brackets ? "[" + text + "]" : text;
}

Int64 StringToSet(const TTypeInfo* SetType, const String& Value) {
  String text = Trim(Value);
  if (!text.empty() && text.front() == '[') text.erase(0, 1);
  if (!text.empty() && text.back() == ']') text.pop_back();
  uint64_t bits = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    String name = Trim(text.substr(start, comma == String::npos ? String::npos : comma - start));
    // An empty piece is skipped only at the end, so "" and "[]" give the empty set; an empty piece
    // before a comma is looked up and raises.
    if (!name.empty() || comma != String::npos) {
      Integer v = GetEnumValue(SetType->CompType, name);
      if (v < 0 || v >= 64) throw EPropertyError(Format("Invalid property element: %s", name));
      // "[bvLowered, bvSpace]" sets bits 1 and 3, giving 10. A repeated name changes nothing.
      bits |= uint64_t{1} << v;
    }
    if (comma == String::npos) break;
    start = comma + 1;
  }
  return static_cast<Int64>(bits);
}

// UNPUBLISHED makes a property entry, so it hides no method or field of that name from this search
// or FindPublishedField.
const TMethodInfo* FindPublishedMethod(TClass AClass, const String& Name) {
  for (TClass c = AClass; c; c = c->Parent) {
    if (!c->Properties) continue;
    for (const TMethodInfo& m : c->Properties->Methods)
      if (SameText(m.Name, Name)) return &m;
  }
  return nullptr;
}

// Matches by code, not by name; if a class lists the same code twice, the first name is returned.
String MethodName(TClass AClass, const TMethodCode& Code) {
  for (TClass c = AClass; c; c = c->Parent) {
    if (!c->Properties) continue;
    for (const TMethodInfo& m : c->Properties->Methods)
      if (m.Code == Code) return m.Name;
  }
  return {};
}

// A descendant's field hides an ancestor's of the same name, compared without regard to case.
const TFieldInfo* FindPublishedField(TClass AClass, const String& Name) {
  for (TClass c = AClass; c; c = c->Parent) {
    if (!c->Properties) continue;
    for (const TFieldInfo& f : c->Properties->Fields)
      if (SameText(f.Name, Name)) return &f;
  }
  return nullptr;
}
