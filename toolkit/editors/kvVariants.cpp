/*
 * Orders and compares variants, and moves variants and plain typed values to and from a byte
 * stream. Comparison enters at VariantOrder, which sends arrays to an element walk that calls back
 * into it and sends everything else to the scalar order; the equality tests rest on that result.
 * On the stream side, small raw helpers copy fixed-size values, ReadBytes and ReadUnits check a
 * length before allocating, and WriteVariant and ReadVariant mirror each other around a leading
 * tag byte. Untagged values carry no type mark, so a reader must ask for the same types in the
 * order they were written.
 */
#include "toolkit/editors/kvVariants.h"

#include <limits>

#include "rtl/Exceptions.h"
#include "rtl/Extended80.h"
#include "rtl/FMTBcd.h"
#include "rtl/SqlTimSt.h"

namespace {

// The component stream's value tags.
enum : Byte {
  vaNull = 0,
  vaList = 1,
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,
  vaString = 6,
  vaFalse = 8,
  vaTrue = 9,
  vaLString = 12,
  vaNil = 13,
  vaSingle = 15,
  vaCurrency = 16,
  vaDate = 17,
  vaWString = 18,
  vaInt64 = 19,
};

// Deeper nesting is damage: reading it on would exhaust the stack.
constexpr Integer kMaxListDepth = 64;

[[noreturn]] void ReadError() { throw EReadError("Stream read error"); }
[[noreturn]] void WriteError() { throw EWriteError("Stream write error"); }

Int64 BytesLeft(TStream* Stream) { return Stream->GetSize() - Stream->GetPosition(); }

// A count of items of ItemSize bytes that the stream must still hold.
void CheckCount(TStream* Stream, Int64 Count, Int64 ItemSize) {
  // Dividing the bytes left, rather than multiplying Count, keeps a huge count from overflowing.
  // With 7 bytes left and items of 2, 7 / 2 gives 3, so a count of 4 is refused.
  if (Count < 0 || Count > BytesLeft(Stream) / ItemSize) ReadError();
}

// Copies the bytes straight into the value, so T must be a plain fixed-size type and the stream
// holds it in the machine's own byte order.
template <class T>
T ReadRaw(TStream* Stream) {
  T value;
  Stream->ReadBuffer(&value, sizeof(T));
  return value;
}

template <class T>
void WriteRaw(TStream* Stream, T Value) {
  Stream->WriteBuffer(&Value, sizeof(T));
}

// The length is checked before the string is allocated, so a damaged length cannot ask for more
// memory than the stream has bytes. An empty text reads nothing further.
String ReadBytes(TStream* Stream, Int64 Length) {
  CheckCount(Stream, Length, 1);
  String value(static_cast<size_t>(Length), '\0');
  if (Length > 0) Stream->ReadBuffer(value.data(), static_cast<Integer>(Length));
  return value;
}

// Count is in 2-byte units, not bytes: a count of 3 reads 6 bytes.
WideString ReadUnits(TStream* Stream, Int64 Count) {
  CheckCount(Stream, Count, 2);
  WideString value(static_cast<size_t>(Count), u'\0');
  if (Count > 0) Stream->ReadBuffer(value.data(), static_cast<Integer>(Count * 2));
  return value;
}

// Picks the narrowest form that holds the value: 127 takes a tag and 1 byte, 128 a tag and 2,
// 40000 a tag and 4. The width of the source variant is therefore not kept. List counts are
// written this way too, so ReadVariant must accept the same four tags in both places.
void WriteTaggedInteger(TStream* Stream, Int64 Value) {
  if (Value >= -128 && Value <= 127) {
    WriteRaw<Byte>(Stream, vaInt8);
    WriteRaw<int8_t>(Stream, static_cast<int8_t>(Value));
  } else if (Value >= -32768 && Value <= 32767) {
    WriteRaw<Byte>(Stream, vaInt16);
    WriteRaw<int16_t>(Stream, static_cast<int16_t>(Value));
  } else if (Value >= std::numeric_limits<Integer>::min() && Value <= std::numeric_limits<Integer>::max()) {
    WriteRaw<Byte>(Stream, vaInt32);
    WriteRaw<Integer>(Stream, static_cast<Integer>(Value));
  } else {
    WriteRaw<Byte>(Stream, vaInt64);
    WriteRaw<Int64>(Stream, Value);
  }
}

// Up to 255 bytes the length fits one byte; beyond that it takes four. A text of 255 bytes uses
// 257 in the stream, one of 256 uses 261. The size limit is tested before the tag goes out, so a
// refused text writes nothing.
void WriteTaggedText(TStream* Stream, const String& Value) {
  if (Value.size() <= 255) {
    WriteRaw<Byte>(Stream, vaString);
    WriteRaw<Byte>(Stream, static_cast<Byte>(Value.size()));
  } else {
    if (Value.size() > static_cast<size_t>(std::numeric_limits<Integer>::max())) WriteError();
    WriteRaw<Byte>(Stream, vaLString);
    WriteRaw<Integer>(Stream, static_cast<Integer>(Value.size()));
  }
  if (!Value.empty()) Stream->WriteBuffer(Value.data(), static_cast<Integer>(Value.size()));
}

void WriteVariant(TStream* Stream, const Variant& V) {
  // Arrays must be caught before the switch: varTypeMask strips the array flag, and an array of
  // integers would otherwise be taken for a single integer.
  if (VarIsArray(V)) {
    if (VarArrayDimCount(V) != 1) WriteError();
    Integer low = VarArrayLowBound(V, 1), high = VarArrayHighBound(V, 1);
    WriteRaw<Byte>(Stream, vaList);
    // Widening to Int64 first keeps the subtraction from overflowing. Bounds 5 and 7 give 3, and
    // an empty array with high = low - 1 gives 0. Only the count is stored, so the array comes
    // back with bounds 0 to 2.
    WriteTaggedInteger(Stream, static_cast<Int64>(high) - low + 1);
    for (Integer i = low; i <= high; ++i) WriteVariant(Stream, VarArrayGet(V, i));
    return;
  }
  switch (VarType(V) & varTypeMask) {
    // Unassigned and Null get different tags so that reading can tell them apart.
    case varEmpty: WriteRaw<Byte>(Stream, vaNil); return;
    case varNull: WriteRaw<Byte>(Stream, vaNull); return;
    // Int64 holds the whole unsigned 32-bit range as well, so a LongWord above 2147483647 keeps
    // its value and goes out as vaInt64.
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord: case varInt64:
      WriteTaggedInteger(Stream, V.AsInt64());
      return;
    case varSingle:
      WriteRaw<Byte>(Stream, vaSingle);
      WriteRaw<float>(Stream, static_cast<float>(V.AsDouble()));
      return;
    case varDouble:
      WriteRaw<Byte>(Stream, vaExtended);
      StreamWriteExtended(Stream, V.AsDouble());
      return;
    case varCurrency:
      WriteRaw<Byte>(Stream, vaCurrency);
      WriteRaw<Currency>(Stream, V.AsCurrency());
      return;
    case varDate:
      WriteRaw<Byte>(Stream, vaDate);
      WriteRaw<Double>(Stream, V.AsDateTime());
      return;
    case varOleStr:
      WriteRaw<Byte>(Stream, vaWString);
      StreamWriteWideText(Stream, V.AsWideString());
      return;
    case varBoolean: WriteRaw<Byte>(Stream, V.AsBoolean() ? vaTrue : vaFalse); return;
    case varString: WriteTaggedText(Stream, V.AsString()); return;
    default: break;
  }
  // This type code comes from a function call, which cannot be a case label, hence the test after
  // the switch. The value is stored as a plain date and reads back as one.
  if (VarType(V) == VarSQLTimeStamp()) {
    WriteRaw<Byte>(Stream, vaDate);
    WriteRaw<Double>(Stream, V.AsDateTime());
    return;
  }
  // Any other kind is stored as its text and reads back as a string. The conversion finishes
  // before the first byte is written, so a value without text leaves no stray tag behind.
  String text;
  try {
    text = V.AsString();
  } catch (const EVariantError&) {
    WriteError();
  }
  WriteTaggedText(Stream, text);
}

// Depth is the number of lists already open around this value; each list passes Depth + 1 to its
// elements.
Variant ReadVariant(TStream* Stream, Integer Depth) {
  Byte tag = ReadRaw<Byte>(Stream);
  switch (tag) {
    case vaNull: return Null();
    case vaList: {
      // The outermost list is read at Depth 0, so the 64th nested list is read at 63 and the 65th
      // is refused.
      if (Depth >= kMaxListDepth) ReadError();
      Byte countTag = ReadRaw<Byte>(Stream);
      // The count carries its own integer tag, as WriteTaggedInteger left it. It is signed, and
      // CheckCount refuses a negative one.
      Int64 count = countTag == vaInt8    ? ReadRaw<int8_t>(Stream)
                    : countTag == vaInt16 ? ReadRaw<int16_t>(Stream)
                    : countTag == vaInt32 ? ReadRaw<Integer>(Stream)
                                          : ReadRaw<Int64>(Stream);
      CheckCount(Stream, count, 1);  // every element takes at least its tag byte
      // A count of 0 gives bounds 0 to -1, an empty array, and the loop below does not run.
      Variant list = VarArrayCreate(0, static_cast<Integer>(count) - 1, varVariant);
      for (Integer i = 0; i < count; ++i) VarArrayPut(list, ReadVariant(Stream, Depth + 1), i);
      return list;
    }
    case vaInt8: return Variant(ReadRaw<int8_t>(Stream));
    case vaInt16: return Variant(ReadRaw<int16_t>(Stream));
    case vaInt32: return Variant(ReadRaw<Integer>(Stream));
    case vaExtended: return Variant(StreamReadExtended(Stream));
    // The inner read runs first, since an argument is evaluated before the function body: length,
    // then text.
    case vaString: return Variant(ReadBytes(Stream, ReadRaw<Byte>(Stream)));
    case vaFalse: return Variant(false);
    case vaTrue: return Variant(true);
    // The length is signed here; ReadBytes refuses a negative one through CheckCount.
    case vaLString: return Variant(ReadBytes(Stream, ReadRaw<Integer>(Stream)));
    case vaNil: return Variant();
    case vaSingle: return Variant(ReadRaw<float>(Stream));
    case vaCurrency: return VarFromCurrency(ReadRaw<Currency>(Stream));
    case vaDate: return VarFromDateTime(ReadRaw<Double>(Stream));
    case vaWString: return Variant(ReadUnits(Stream, ReadRaw<Integer>(Stream)));
    case vaInt64: return Variant(ReadRaw<Int64>(Stream));
    // The size of an unknown tag's data is unknown too, so it cannot be skipped to reach the next
    // value.
    default: ReadError();
  }
}

// Text of a value for ordering values the model cannot compare; "" when it has none.
String OrderText(const Variant& V) {
  try {
    return VarToStr(V);
  } catch (const EVariantError&) {
    return "";
  }
}

}  // namespace

// ---- Comparison ---------------------------------------------------------------------------

Integer VariantOrder(const Variant& A, const Variant& B) {
  if (VarIsArray(A) || VarIsArray(B)) return VariantArrayOrder(A, B);
  return VariantScalarOrder(A, B);
}

Integer VariantArrayOrder(const Variant& A, const Variant& B) {
  bool arrayA = VarIsArray(A), arrayB = VarIsArray(B);
  // An array orders after anything that is not an array.
  if (arrayA && !arrayB) return 1;
  if (arrayB && !arrayA) return -1;
  if (!arrayA) return VariantScalarOrder(A, B);
  Integer highA = VarArrayHighBound(A, 1), highB = VarArrayHighBound(B, 1);
  // The high bound decides before any content does: with low bounds of 0, an array holding only 9
  // comes before one holding 1 and 1.
  if (highA != highB) return highA - highB;
  // Elements pair up by their place from the low bound, whatever the bounds are: indexes from 0
  // would read outside an array whose low bound is above 0.
  Integer lowA = VarArrayLowBound(A, 1), lowB = VarArrayLowBound(B, 1);
  for (Integer i = 0; i <= highA; ++i) {
    if (lowA + i > highA || lowB + i > highB) break;
    // Going back through VariantOrder lets elements be arrays themselves.
    Integer order = VariantOrder(VarArrayGet(A, lowA + i), VarArrayGet(B, lowB + i));
    if (order != 0) return order;
  }
  return 0;
}

Integer VariantScalarOrder(const Variant& A, const Variant& B) {
  // Unassigned values are settled before any comparison by value, and Null follows below, so a
  // sorted list runs unassigned, Null, then the rest.
  if (VarIsEmpty(A)) return VarIsEmpty(B) ? 0 : -1;
  if (VarIsEmpty(B)) return 1;
  try {
    if (A == B) return 0;
    if (VarIsNull(A)) return -1;
    if (VarIsNull(B)) return 1;
    return A < B ? -1 : 1;
  } catch (const EVariantError&) {
    // Values that do not compare order by kind, then by text: answering -1 both ways would make
    // A < B and B < A at once, and a sort over such an order goes wrong.
    if (VarType(A) != VarType(B)) return VarType(A) < VarType(B) ? -1 : 1;
    // Two values of one kind that both lack text give "" twice and count as equal.
    String a = OrderText(A), b = OrderText(B);
    return a < b ? -1 : a > b ? 1 : 0;
  }
}

// Equality is a tie in the order, so values that cannot be compared are equal when their kind and
// text agree.
bool VariantsEqual(const Variant& A, const Variant& B) { return VariantOrder(A, B) == 0; }

bool VarEqualsLoose(const Variant& A, const Variant& B) {
  bool booleans = VarType(A) == varBoolean || VarType(B) == varBoolean;
  if (VarIsNull(A) || VarIsNull(B) || !booleans) return VariantsEqual(A, B);
  try {
    // Reached only when at least one side is a Boolean and neither is Null.
    return A.AsString() == B.AsString();
  } catch (const EVariantError&) {
    // A side that cannot become text equals nothing.
    return false;
  }
}

bool VarTypeIsDateLike(TVarType VarType) { return VarType == varDate || VarType == VarSQLTimeStamp(); }
bool VarIsDateLike(const Variant& V) { return VarTypeIsDateLike(VarType(V)); }
// The BCD type code is supplied at run time and tested separately from the built-in numeric kinds.
bool VarIsNumericOrBcd(const Variant& V) { return VarIsNumeric(V) || VarType(V) == VarFMTBcd(); }

// An unassigned value is neither Null nor a string, so the answer for it is false.
bool VarIsNullOrEmptyText(const Variant& V) {
  if (VarIsNull(V)) return true;
  return VarIsStr(V) && V.AsString().empty();
}

// ---- Untagged values ----------------------------------------------------------------------

String StreamReadText(TStream* Stream) { return ReadBytes(Stream, ReadRaw<Integer>(Stream)); }
// The value is read completely before it is assigned, so a failed read leaves Value as it was. The
// other overloads with a reference parameter work the same way.
void StreamReadText(TStream* Stream, String& Value) { Value = StreamReadText(Stream); }
void StreamWriteText(TStream* Stream, const String& Value) {
  // The length must fit the signed 4-byte prefix. There is no short form here: a text of 2 bytes
  // takes 6.
  if (Value.size() > static_cast<size_t>(std::numeric_limits<Integer>::max())) WriteError();
  WriteRaw<Integer>(Stream, static_cast<Integer>(Value.size()));
  if (!Value.empty()) Stream->WriteBuffer(Value.data(), static_cast<Integer>(Value.size()));
}

WideString StreamReadWideText(TStream* Stream) { return ReadUnits(Stream, ReadRaw<Integer>(Stream)); }
void StreamReadWideText(TStream* Stream, WideString& Value) { Value = StreamReadWideText(Stream); }
void StreamWriteWideText(TStream* Stream, const WideString& Value) {
  // The limit is halved because the byte count, twice the size, must also fit an Integer:
  // 1073741823 units make 2147483646 bytes.
  if (Value.size() > static_cast<size_t>(std::numeric_limits<Integer>::max() / 2)) WriteError();
  WriteRaw<Integer>(Stream, static_cast<Integer>(Value.size()));
  if (!Value.empty()) Stream->WriteBuffer(Value.data(), static_cast<Integer>(Value.size() * 2));
}

// Any byte other than 0 reads as true, though the writer only produces 0 and 1.
bool StreamReadBoolean(TStream* Stream) { return ReadRaw<Byte>(Stream) != 0; }
void StreamReadBoolean(TStream* Stream, bool& Value) { Value = StreamReadBoolean(Stream); }
void StreamWriteBoolean(TStream* Stream, bool Value) { WriteRaw<Byte>(Stream, Value ? 1 : 0); }

Double StreamReadExtended(TStream* Stream) {
  Byte bytes[10];
  Stream->ReadBuffer(bytes, 10);
  return Extended80ToDouble(bytes);
}
void StreamReadExtended(TStream* Stream, Double& Value) { Value = StreamReadExtended(Stream); }
// Takes 10 bytes, not the 8 of a Double; ReadVariant reads the data of vaExtended through the
// matching reader.
void StreamWriteExtended(TStream* Stream, Double Value) {
  Byte bytes[10];
  DoubleToExtended80(Value, bytes);
  Stream->WriteBuffer(bytes, 10);
}

Currency StreamReadCurrency(TStream* Stream) { return ReadRaw<Currency>(Stream); }
void StreamReadCurrency(TStream* Stream, Currency& Value) { Value = StreamReadCurrency(Stream); }
void StreamWriteCurrency(TStream* Stream, Currency Value) { WriteRaw<Currency>(Stream, Value); }

TDateTime StreamReadDateTime(TStream* Stream) { return ReadRaw<Double>(Stream); }
void StreamReadDateTime(TStream* Stream, TDateTime& Value) { Value = StreamReadDateTime(Stream); }
// Stored as a raw Double, the same 8 bytes that follow a vaDate tag.
void StreamWriteDateTime(TStream* Stream, TDateTime Value) { WriteRaw<Double>(Stream, Value); }

Integer StreamReadInteger(TStream* Stream) { return ReadRaw<Integer>(Stream); }
void StreamReadInteger(TStream* Stream, Integer& Value) { Value = StreamReadInteger(Stream); }
// Fixed width whatever the value, unlike the integers inside tagged variants.
void StreamWriteInteger(TStream* Stream, Integer Value) { WriteRaw<Integer>(Stream, Value); }

Int64 StreamReadInt64(TStream* Stream) { return ReadRaw<Int64>(Stream); }
void StreamReadInt64(TStream* Stream, Int64& Value) { Value = StreamReadInt64(Stream); }
void StreamWriteInt64(TStream* Stream, Int64 Value) { WriteRaw<Int64>(Stream, Value); }

SmallInt StreamReadSmallint(TStream* Stream) { return ReadRaw<SmallInt>(Stream); }
void StreamReadSmallint(TStream* Stream, SmallInt& Value) { Value = StreamReadSmallint(Stream); }
void StreamWriteSmallint(TStream* Stream, SmallInt Value) { WriteRaw<SmallInt>(Stream, Value); }

Word StreamReadWord(TStream* Stream) { return ReadRaw<Word>(Stream); }
void StreamReadWord(TStream* Stream, Word& Value) { Value = StreamReadWord(Stream); }
void StreamWriteWord(TStream* Stream, Word Value) { WriteRaw<Word>(Stream, Value); }

// ---- Tagged variants ----------------------------------------------------------------------

Variant StreamReadVariant(TStream* Stream) { return ReadVariant(Stream, 0); }
void StreamReadVariant(TStream* Stream, Variant& Value) { Value = StreamReadVariant(Stream); }
// Bytes go out as the value is walked, so when an element of a list raises, the tag, the count and
// the earlier elements are already in the stream.
void StreamWriteVariant(TStream* Stream, const Variant& Value) { WriteVariant(Stream, Value); }
