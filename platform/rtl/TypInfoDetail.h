/*
 * Turns a getter, setter or field given as a template argument into functions of one fixed
 * signature per kind, which a TPropInfo can hold as plain pointers. MakePropInfo takes the value
 * type from the getter, finds its TTypeInfoOf specialization and lets the Kind found there choose
 * the accessors to instantiate. An access then runs from the erased function, through a conversion
 * such as ToOrd or FromOrd where the kind needs one, to Get or Set, which casts the TObject to the
 * member's class. Default and Stored return changed copies, so calls to them can be chained after
 * MakePropInfo.
 */
#pragma once
// Implementation details of rtl/TypInfo.h: type information of the built-in types and the
// templates that turn member pointers into the erased accessors of a TPropInfo.

#include <cstdint>
#include <limits>

// ---- Type information of built-in types --------------------------------------------------------

template <class T>
constexpr TTypeInfo IntegerTypeInfo(const char* name) {
  // Both bounds are held as Int64, which is wide enough for the types below: Cardinal gives 0 to
  // 4294967295, ShortInt gives -128 to 127.
  return {tkInteger, name, std::numeric_limits<T>::min(), static_cast<Int64>(std::numeric_limits<T>::max())};
}

template <>
struct TTypeInfoOf<Integer> {
  static constexpr TTypeInfo Info = IntegerTypeInfo<Integer>("Integer");
};
template <>
struct TTypeInfoOf<Cardinal> {
  static constexpr TTypeInfo Info = IntegerTypeInfo<Cardinal>("Cardinal");
};
template <>
struct TTypeInfoOf<SmallInt> {
  static constexpr TTypeInfo Info = IntegerTypeInfo<SmallInt>("SmallInt");
};
template <>
struct TTypeInfoOf<Word> {
  static constexpr TTypeInfo Info = IntegerTypeInfo<Word>("Word");
};
template <>
struct TTypeInfoOf<ShortInt> {
  static constexpr TTypeInfo Info = IntegerTypeInfo<ShortInt>("ShortInt");
};
template <>
struct TTypeInfoOf<Byte> {
  static constexpr TTypeInfo Info = IntegerTypeInfo<Byte>("Byte");
};
// Char properties are ordinals of their byte (0 to 255); forms hold them as one-character strings.
template <>
struct TTypeInfoOf<Char> {
  static constexpr TTypeInfo Info{tkChar, "Char", 0, 255};
};
template <>
struct TTypeInfoOf<Int64> {
  // Has a kind of its own but still travels through the ordinal accessors, like the narrower
  // integers.
  static constexpr TTypeInfo Info{tkInt64, "Int64", std::numeric_limits<Int64>::min(),
                                  std::numeric_limits<Int64>::max()};
};
template <>
struct TTypeInfoOf<bool> {
  // The names stand in the order of their ordinals, False at 0 and True at 1.
  static constexpr TTypeInfo Info{tkEnumeration, "Boolean", 0, 1, "False, True"};
};
template <>
struct TTypeInfoOf<Double> {
  static constexpr TTypeInfo Info{tkFloat, "Double"};
};
template <>
struct TTypeInfoOf<Single> {
  static constexpr TTypeInfo Info{tkFloat, "Single"};
};
template <>
struct TTypeInfoOf<String> {
  static constexpr TTypeInfo Info{tkString, "String"};
};
template <>
struct TTypeInfoOf<Variant> {
  static constexpr TTypeInfo Info{tkVariant, "Variant"};
};
template <class E, std::size_t N>
struct TTypeInfoOf<TSet<E, N>> {
  // The set travels as the bits of one Int64 in ToOrd and FromOrd, so a 65th element would have no
  // bit.
  static_assert(N <= 64, "published sets hold at most 64 elements");
  static constexpr TTypeInfo Info{tkSet, "Set", 0, 0, nullptr, &TTypeInfoOf<E>::Info};
};
template <class T>
  requires std::is_base_of_v<TObject, T>
struct TTypeInfoOf<T*> {
  static constexpr TTypeInfo Info{tkClass, "Class", 0, 0, nullptr, nullptr, &T::ClassInfo};
};
template <class Sig>
struct TTypeInfoOf<TEvent<Sig>> {
  // Event types share the kind and the name; the signature's Id is what tells one from another.
  static constexpr TTypeInfo Info{tkMethod, "Event", 0, 0, nullptr, nullptr, nullptr,
                                  TEventSignature<Sig>::Id()};
};

namespace typinfo_detail {

// True when the values are 0, 1, 2 and so on in that order. {0, 2} fails at its second value,
// where 1 is expected; an empty list passes.
template <class E>
constexpr bool CountsFromZero(std::initializer_list<E> values) {
  Int64 expected = 0;
  for (E e : values)
    if (static_cast<Int64>(e) != expected++) return false;
  return true;
}

// The class and value type of a member function (getter, setter, stored predicate) or field.
template <class M>
struct Member;
// This pattern fits member functions as well, with T a function type, but the specializations made
// by the macro below are more specialized and win for those.
template <class C, class T>
struct Member<T C::*> {
  using Class = C;
  using Value = T;
  static constexpr bool kTakesIndex = false;
};
// The general case serves lists of no argument or of more than two. It has to exist because the
// macro below names LastArg for getters too, even though their value type comes from the return
// type.
template <class... A>
struct LastOf {
  using Type = void;
};
template <class A>
struct LastOf<A> {
  using Type = A;
};
template <class A, class B>
struct LastOf<A, B> {
  using Type = B;
};
template <class... A>
using LastArg = typename LastOf<A...>::Type;
// A void result marks a setter, whose value is its last parameter; anything else is a getter or
// predicate, whose value is its result. With void SetItem(Integer, const String&) the value is
// String and kTakesIndex is true, since a setter with an index has two parameters and a getter
// with one has a single parameter. Each combination of const and noexcept is a distinct type and
// needs its own specialization.
#define TAVREN_MEMBER_FUNCTION(Qualifiers)                                                       \
  template <class C, class R, class... A>                                                        \
  struct Member<R (C::*)(A...) Qualifiers> {                                                     \
    using Class = C;                                                                             \
    using Value = std::conditional_t<std::is_void_v<R>, std::remove_cvref_t<LastArg<A...>>,     \
                                     std::remove_cvref_t<R>>;                                    \
    static constexpr bool kTakesIndex = std::is_void_v<R> ? sizeof...(A) == 2 : sizeof...(A) == 1; \
  };
TAVREN_MEMBER_FUNCTION()
TAVREN_MEMBER_FUNCTION(const)
TAVREN_MEMBER_FUNCTION(noexcept)
TAVREN_MEMBER_FUNCTION(const noexcept)
#undef TAVREN_MEMBER_FUNCTION

template <auto M>
using ClassOf = typename Member<decltype(M)>::Class;
template <auto M>
using ValueOf = typename Member<decltype(M)>::Value;

// Reads through a getter or a field.
template <auto G>
ValueOf<G> Get(TObject* o, Integer index) {
  // The cast is not checked at run time: o must be an instance of the class that declares the
  // member.
  auto* self = static_cast<ClassOf<G>*>(o);
  if constexpr (std::is_member_object_pointer_v<decltype(G)>)
    return self->*G;
  else if constexpr (Member<decltype(G)>::kTakesIndex)
    return (self->*G)(index);
  else
    return (self->*G)();
}

// Writes through a setter or a field.
template <auto S, class V>
void Set(TObject* o, Integer index, V value) {
  // As in Get, o must be of the member's class. The value is cast to what the setter takes, which
  // is where a Double narrows for a Single property.
  auto* self = static_cast<ClassOf<S>*>(o);
  if constexpr (std::is_member_object_pointer_v<decltype(S)>)
    self->*S = static_cast<ValueOf<S>>(value);
  else if constexpr (Member<decltype(S)>::kTakesIndex)
    (self->*S)(index, static_cast<ValueOf<S>>(value));
  else
    (self->*S)(static_cast<ValueOf<S>>(value));
}

// Sets give their bits. A Char goes through unsigned char because plain char may be signed: the
// byte 0xE9 must give 233, not -23.
template <class T>
Int64 ToOrd(const T& v) {
  if constexpr (requires { v.ToBits(); })
    return static_cast<Int64>(v.ToBits());
  else if constexpr (std::is_same_v<T, Char>)
    return static_cast<unsigned char>(v);
  else
    return static_cast<Int64>(v);
}
// The reverse of ToOrd. Any nonzero number becomes true for a bool. Other types are plainly cast,
// so v must already lie in the type's range: 300 for a Byte would arrive as 44.
template <class T>
T FromOrd(Int64 v) {
  if constexpr (requires { T::FromBits(0); })
    return T::FromBits(static_cast<uint64_t>(v));
  else if constexpr (std::is_same_v<T, bool>)
    return v != 0;
  else
    return static_cast<T>(v);
}

template <auto G>
Int64 GetOrd(TObject* o, Integer index) {
  return ToOrd(Get<G>(o, index));
}
template <auto S>
void SetOrd(TObject* o, Integer index, Int64 v) {
  // Converts to the setter's value type, which need not be the getter's.
  Set<S>(o, index, FromOrd<ValueOf<S>>(v));
}
template <auto G>
Double GetFloat(TObject* o, Integer index) {
  return static_cast<Double>(Get<G>(o, index));
}
template <auto S>
void SetFloat(TObject* o, Integer index, Double v) {
  Set<S>(o, index, v);
}
template <auto G>
String GetStr(TObject* o, Integer index) {
  return Get<G>(o, index);
}
template <auto S>
void SetStr(TObject* o, Integer index, const String& v) {
  // V is named as a reference so that passing the text on to Set makes no extra copy.
  Set<S, const String&>(o, index, v);
}
template <auto G>
TObject* GetObject(TObject* o, Integer index) {
  return Get<G>(o, index);
}
// The reader checks the object's class against the property's before it calls this.
template <auto S>
void SetObject(TObject* o, Integer index, TObject* v) {
  Set<S>(o, index, static_cast<ValueOf<S>>(v));
}
template <auto G>
TMethod GetMethod(TObject* o, Integer index) {
  return Get<G>(o, index).ToMethod();
}
template <auto S>
void SetMethod(TObject* o, Integer index, const TMethod& v) {
  Set<S>(o, index, ValueOf<S>::FromMethod(v));
}

template <auto G>
Variant GetVariant(TObject* o, Integer index) {
  return Get<G>(o, index);
}
template <auto S>
void SetVariant(TObject* o, Integer index, const Variant& v) {
  Set<S, const Variant&>(o, index, v);
}

template <auto P>
bool Stored(TObject* o, Integer index) {
  auto* self = static_cast<ClassOf<P>*>(o);
  if constexpr (Member<decltype(P)>::kTakesIndex)
    return (self->*P)(index);
  else
    return (self->*P)();
}

// A constant expression, so MakePropInfo can branch on it with if constexpr and leave accessors
// that do not fit the type uninstantiated.
template <class T>
constexpr TTypeKind KindOf() {
  return TTypeInfoOf<T>::Info.Kind;
}

}  // namespace typinfo_detail

template <auto G, auto S>
TPropInfo MakePropInfo(const char* name) {
  using namespace typinfo_detail;
  using T = ValueOf<G>;
  constexpr TTypeKind kind = KindOf<T>();
  // A read-only property passes nullptr as S. Its setter must not be instantiated, since Member
  // has no definition for nullptr_t.
  constexpr bool writable = !std::is_same_v<decltype(S), std::nullptr_t>;
  TPropInfo p;
  p.Name = name;
  p.PropType = &TTypeInfoOf<T>::Info;
  if constexpr (kind == tkInteger || kind == tkChar || kind == tkEnumeration || kind == tkSet || kind == tkInt64) {
    p.GetOrd = &GetOrd<G>;
    if constexpr (writable) p.SetOrd = &SetOrd<S>;
  } else if constexpr (kind == tkFloat) {
    p.GetFloat = &GetFloat<G>;
    if constexpr (writable) p.SetFloat = &SetFloat<S>;
  } else if constexpr (kind == tkString) {
    p.GetStr = &GetStr<G>;
    if constexpr (writable) p.SetStr = &SetStr<S>;
  } else if constexpr (kind == tkClass) {
    p.GetObject = &GetObject<G>;
    if constexpr (writable) p.SetObject = &SetObject<S>;
  } else if constexpr (kind == tkMethod) {
    p.GetMethod = &GetMethod<G>;
    if constexpr (writable) p.SetMethod = &SetMethod<S>;
  } else if constexpr (kind == tkVariant) {
    p.GetVariant = &GetVariant<G>;
    if constexpr (writable) p.SetVariant = &SetVariant<S>;
  }
  return p;
}

// The type of the value decides the field, not the kind of the property: Default(1.0) fills
// DefaultFloat while Default(1) fills DefaultValue. Default(true) stores 1, and a set stores its
// bits.
template <class V>
TPropInfo TPropInfo::Default(V value) const {
  TPropInfo p = *this;
  p.HasDefault = true;
  if constexpr (std::is_floating_point_v<V>)
    p.DefaultFloat = value;
  else
    p.DefaultValue = typinfo_detail::ToOrd(value);
  return p;
}

template <auto IsStored>
TPropInfo TPropInfo::Stored() const {
  TPropInfo p = *this;
  // The qualified name is needed because plain Stored would find this member function.
  p.StoredProc = &typinfo_detail::Stored<IsStored>;
  return p;
}

template <auto F>
TFieldInfo MakeFieldInfo(const char* name) {
  using namespace typinfo_detail;
  using T = std::remove_pointer_t<ValueOf<F>>;
  static_assert(std::is_base_of_v<TObject, T>, "published fields point to objects");
  TFieldInfo f;
  f.Name = name;
  f.FieldClass = &T::ClassInfo;
  // F is a template argument, so the lambda captures nothing. Both casts are unchecked: root must
  // be of the class that declares the field, and value of the field's class.
  f.Set = [](TObject* root, TObject* value) { static_cast<ClassOf<F>*>(root)->*F = static_cast<T*>(value); };
  return f;
}
