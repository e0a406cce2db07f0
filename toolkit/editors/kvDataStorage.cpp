/*
 * Converts stored values between raw untyped buffers, Variants, text and streams, and orders them,
 * with one class for each kind of data. Numbers, decimals and time stamps lie in the buffer
 * itself; texts and Variants lie in heap cells the buffer points to, so such a buffer must start
 * out as nullptr and be released at the end. A comparison first resolves a buffer to its value and
 * then orders the values. The known types are kept in one shared list that exists between the
 * unit's start and end. The data binding at the end passes changes on to optional callbacks and
 * guards the commit on leaving a control.
 */
#include "toolkit/editors/kvDataStorage.h"

#include <algorithm>
#include <cstring>

#include "rtl/FMTBcd.h"
#include "rtl/SqlTimSt.h"
#include "rtl/SysUtils.h"
#include "toolkit/editors/kvVariants.h"
#include "vcl/Controls.h"

TAVREN_CLASS_IMPL(TkvValueType)
TAVREN_CLASS_IMPL(TkvStringValueType)
TAVREN_CLASS_IMPL(TkvWideStringValueType)
TAVREN_CLASS_IMPL(TkvSmallintValueType)
TAVREN_CLASS_IMPL(TkvIntegerValueType)
TAVREN_CLASS_IMPL(TkvWordValueType)
TAVREN_CLASS_IMPL(TkvBooleanValueType)
TAVREN_CLASS_IMPL(TkvFloatValueType)
TAVREN_CLASS_IMPL(TkvCurrencyValueType)
TAVREN_CLASS_IMPL(TkvDateTimeValueType)
TAVREN_CLASS_IMPL(TkvLargeIntValueType)
TAVREN_CLASS_IMPL(TkvFMTBcdValueType)
TAVREN_CLASS_IMPL(TkvSQLTimeStampValueType)
TAVREN_CLASS_IMPL(TkvVariantValueType)
TAVREN_CLASS_IMPL(TkvObjectValueType)
TAVREN_CLASS_IMPL(TkvValueTypeClassList)
TAVREN_CLASS_IMPL(TkvCustomDataBinding)

namespace {

// Copies the bytes instead of casting the pointer, since a value inside a record buffer need not
// be aligned for its type.
template <class T>
T Load(const void* Buffer) {
  T value;
  std::memcpy(&value, Buffer, sizeof(T));
  return value;
}

// The number of bytes written follows T, which is deduced from the argument unless named. A caller
// whose value is wider than its buffer has to cast it or name T, or the bytes behind the buffer
// are overwritten.
template <class T>
void Store(void* Buffer, T Value) {
  std::memcpy(Buffer, &Value, sizeof(T));
}

// For floating numbers a NaN is neither less nor greater, so it comes out as equal to whatever it
// is compared with.
template <class T>
Integer Compare(T A, T B) {
  return A < B ? -1 : (A > B ? 1 : 0);
}

// The heap cell a by-reference buffer points to (nullptr while empty).
template <class Cell>
Cell*& CellOf(void* Buffer) {
  // Gives a reference to the pointer inside the buffer, so callers can replace the cell as well as
  // read it.
  return *static_cast<Cell**>(Buffer);
}

// Empty cells order before filled ones; filled ones by their code units.
template <class Cell>
Integer OrderCells(const Cell* A, const Cell* B) {
  // With only A empty this compares false with true and gives -1; two empty cells give 0.
  if (!A || !B) return Compare(A != nullptr, B != nullptr);
  // The string comparison may return any magnitude; callers get exactly -1, 0 or 1.
  int order = A->compare(*B);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

template <class Cell>
void ReleaseCell(void* Buffer) {
  // The pointer is cleared after the delete, so a second release does nothing and a later store
  // makes a new cell.
  delete CellOf<Cell>(Buffer);
  CellOf<Cell>(Buffer) = nullptr;
}

template <class Cell>
void StoreCell(void* Buffer, Cell Value) {
  // An existing cell is overwritten and kept, and only an empty buffer gets a new one. The buffer
  // must therefore hold nullptr or a live cell: stray bytes would be taken for an address and
  // written through.
  Cell*& cell = CellOf<Cell>(Buffer);
  if (cell) *cell = std::move(Value);
  else cell = new Cell(std::move(Value));
}

// Raised when the unit ends, so that a late caller of ValueTypeClasses gets nullptr and does not
// bring the list back to life.
bool gValueTypesEnded = false;
std::unique_ptr<TkvValueTypeClassList>& ValueTypeList() {
  // Local to the function so that it is built on first use, whatever the order in which other
  // units' statics are initialised.
  static std::unique_ptr<TkvValueTypeClassList> list;
  return list;
}

// The fourteen types in their registration order.
std::vector<TkvValueTypeClass> RegisteredTypes() {
  // Start and end both work from this one list, so a type added here is registered and
  // unregistered alike.
  return {ValueTypeClassOf<TkvStringValueType>(),    ValueTypeClassOf<TkvWideStringValueType>(),
          ValueTypeClassOf<TkvSmallintValueType>(),  ValueTypeClassOf<TkvIntegerValueType>(),
          ValueTypeClassOf<TkvWordValueType>(),      ValueTypeClassOf<TkvBooleanValueType>(),
          ValueTypeClassOf<TkvFloatValueType>(),     ValueTypeClassOf<TkvCurrencyValueType>(),
          ValueTypeClassOf<TkvDateTimeValueType>(),  ValueTypeClassOf<TkvLargeIntValueType>(),
          ValueTypeClassOf<TkvFMTBcdValueType>(),    ValueTypeClassOf<TkvSQLTimeStampValueType>(),
          ValueTypeClassOf<TkvVariantValueType>(),   ValueTypeClassOf<TkvObjectValueType>()};
}

}  // namespace

// ---- Base ---------------------------------------------------------------------------------

Integer TkvValueType::OrderBuffers(void* A, void* B) {
  // A and B are this method's own copies of the pointers. Resolving redirects only these and
  // leaves the caller's buffers alone. For values held in place it changes nothing; for texts
  // OrderValues then gets the cells, which may be nullptr.
  ResolveBuffer(A);
  ResolveBuffer(B);
  return OrderValues(A, B);
}

// Values held in place own nothing. A type that keeps a heap cell or an object has to override
// this, or the memory is never freed.
void TkvValueType::ReleaseBuffer(void*) {}

void TkvValueType::ReleaseTextCell(String*& Cell) {
  // The cell comes by reference, so the caller's pointer is cleared too. Deleting nullptr does
  // nothing, so an empty cell may be passed.
  delete Cell;
  Cell = nullptr;
}

Integer TkvValueType::BufferSize() { return 0; }
Variant TkvValueType::BufferToVariant(void*) { return Null(); }

String TkvValueType::DefaultText(void* Buffer) {
  // A value with no text form shows as empty. Only Variant errors are absorbed; any other
  // exception reaches the caller.
  try {
    return VarToStr(BufferToVariant(Buffer));
  } catch (const EVariantError&) {
    return "";
  }
}

String TkvValueType::CellText(String* Cell) { return Cell ? *Cell : String(); }

// The default stream form is a whole Variant, matched by SaveBuffer. A type that overrides one of
// the two must override the other, or what it reads back is not what was written.
void TkvValueType::LoadBuffer(void* Buffer, TStream* Stream) { VariantToBuffer(Buffer, StreamReadVariant(Stream)); }

void TkvValueType::ReadCellText(String*& Cell, TStream* Stream) { SetCellText(Cell, StreamReadText(Stream)); }

void TkvValueType::VariantToBuffer(void*, const Variant&) {}

// Makes the cell on first use and reuses it afterwards. It stays with the caller until
// ReleaseTextCell.
void TkvValueType::SetCellText(String*& Cell, const String& Text) {
  if (!Cell) Cell = new String;
  *Cell = Text;
}

void TkvValueType::SaveBuffer(void* Buffer, TStream* Stream) { StreamWriteVariant(Stream, BufferToVariant(Buffer)); }

void TkvValueType::WriteCellText(String* Cell, TStream* Stream) { StreamWriteText(Stream, CellText(Cell)); }

// Derives the name from the class: "TkvLargeIntValueType" loses its first 3 characters and then
// the 9 of "ValueType", which leaves "LargeInt". A class without these parts keeps its name.
String TkvValueType::Caption() {
  String name = ClassName();
  if (name.starts_with("Tkv")) name.erase(0, 3);
  size_t at = name.find("ValueType");
  if (at != String::npos) name.erase(at, 9);
  return name;
}

// The general comparison, by way of two Variants. The types with an OrderValues of their own avoid
// building them.
Integer TkvValueType::OrderValues(void* A, void* B) {
  return VariantOrder(ValueFromPointer(A), ValueFromPointer(B));
}

// For a value held in place, the pointer to the value and the buffer are the same. Types with a
// cell override this, because their value pointer is the cell itself.
Variant TkvValueType::ValueFromPointer(void* Value) { return BufferToVariant(Value); }
TVarType TkvValueType::VariantKind() { return varVariant; }

// Also converts: on success Value holds the type's own kind, so the text "12" becomes the number
// 12 for an integer type. Null is accepted for every kind and left alone, as is any value when the
// kind is varVariant. When the conversion fails, Value keeps what it had.
bool TkvValueType::IsValueAcceptable(Variant& Value) {
  if (VarIsNull(Value) || VariantKind() == varVariant) return true;
  try {
    Value = VarAsType(Value, VariantKind());
    return true;
  } catch (const EVariantError&) {
    return false;
  } catch (const EConvertError&) {
    return false;
  }
}

bool TkvValueType::IsTextType() { return false; }
void TkvValueType::ResolveBuffer(void*&) {}

// ---- Text ---------------------------------------------------------------------------------

void TkvStringValueType::ReleaseBuffer(void* Buffer) { ReleaseCell<String>(Buffer); }
Integer TkvStringValueType::BufferSize() { return sizeof(void*); }
// Hands over the cell, not the buffer; an empty buffer therefore reads as Null.
Variant TkvStringValueType::BufferToVariant(void* Buffer) { return ValueFromPointer(CellOf<String>(Buffer)); }
void TkvStringValueType::LoadBuffer(void* Buffer, TStream* Stream) { StoreCell<String>(Buffer, StreamReadText(Stream)); }
// Storing always leaves a filled cell, even for an empty text. Only ReleaseBuffer takes the buffer
// back to reading Null.
void TkvStringValueType::VariantToBuffer(void* Buffer, const Variant& Value) {
  StoreCell<String>(Buffer, VarToStr(Value));
}
void TkvStringValueType::SaveBuffer(void* Buffer, TStream* Stream) {
  // An empty cell is written as an empty text, so after loading it is a filled cell with no
  // characters: the stream does not keep Null and "" apart.
  const String* cell = CellOf<String>(Buffer);
  StreamWriteText(Stream, cell ? *cell : String());
}
Integer TkvStringValueType::OrderValues(void* A, void* B) {
  return OrderCells(static_cast<String*>(A), static_cast<String*>(B));
}
Variant TkvStringValueType::ValueFromPointer(void* Value) {
  return Value ? Variant(*static_cast<String*>(Value)) : Null();
}
TVarType TkvStringValueType::VariantKind() { return varString; }
bool TkvStringValueType::IsTextType() { return true; }
// Steps from the buffer to its cell, once only. A second call would take the text object's own
// bytes for a pointer.
void TkvStringValueType::ResolveBuffer(void*& Pointer) { Pointer = *static_cast<void**>(Pointer); }

// Each access has to name WideString. The buffer holds an untyped pointer, and deleting or reading
// the cell as a String would treat it as the wrong class.
void TkvWideStringValueType::ReleaseBuffer(void* Buffer) { ReleaseCell<WideString>(Buffer); }
Variant TkvWideStringValueType::BufferToVariant(void* Buffer) { return ValueFromPointer(CellOf<WideString>(Buffer)); }
void TkvWideStringValueType::LoadBuffer(void* Buffer, TStream* Stream) {
  StoreCell<WideString>(Buffer, StreamReadWideText(Stream));
}
void TkvWideStringValueType::VariantToBuffer(void* Buffer, const Variant& Value) {
  StoreCell<WideString>(Buffer, VarToWideStr(Value));
}
void TkvWideStringValueType::SaveBuffer(void* Buffer, TStream* Stream) {
  // As UTF-16 as it is: a detour through 8-bit text would lose nothing here but costs a copy.
  const WideString* cell = CellOf<WideString>(Buffer);
  StreamWriteWideText(Stream, cell ? *cell : WideString());
}
Integer TkvWideStringValueType::OrderValues(void* A, void* B) {
  return OrderCells(static_cast<WideString*>(A), static_cast<WideString*>(B));
}
Variant TkvWideStringValueType::ValueFromPointer(void* Value) {
  return Value ? Variant(*static_cast<WideString*>(Value)) : Null();
}
TVarType TkvWideStringValueType::VariantKind() { return varOleStr; }

// ---- Numbers ------------------------------------------------------------------------------

Integer TkvSmallintValueType::BufferSize() { return 2; }
Variant TkvSmallintValueType::BufferToVariant(void* Buffer) { return Variant(Load<SmallInt>(Buffer)); }
void TkvSmallintValueType::LoadBuffer(void* Buffer, TStream* Stream) { Store(Buffer, StreamReadSmallint(Stream)); }
void TkvSmallintValueType::VariantToBuffer(void* Buffer, const Variant& Value) {
  // The cast keeps the write to the buffer's 2 bytes, where a plain Integer would write 4. It also
  // keeps only the low 16 bits, so 40000 is stored as -25536.
  Store(Buffer, static_cast<SmallInt>(Value.AsInteger()));
}
void TkvSmallintValueType::SaveBuffer(void* Buffer, TStream* Stream) { StreamWriteSmallint(Stream, Load<SmallInt>(Buffer)); }
Integer TkvSmallintValueType::OrderValues(void* A, void* B) { return Compare(Load<SmallInt>(A), Load<SmallInt>(B)); }
TVarType TkvSmallintValueType::VariantKind() { return varSmallint; }

Integer TkvIntegerValueType::BufferSize() { return 4; }
Variant TkvIntegerValueType::BufferToVariant(void* Buffer) { return Variant(Load<Integer>(Buffer)); }
void TkvIntegerValueType::LoadBuffer(void* Buffer, TStream* Stream) { Store(Buffer, StreamReadInteger(Stream)); }
void TkvIntegerValueType::VariantToBuffer(void* Buffer, const Variant& Value) { Store(Buffer, Value.AsInteger()); }
void TkvIntegerValueType::SaveBuffer(void* Buffer, TStream* Stream) { StreamWriteInteger(Stream, Load<Integer>(Buffer)); }
Integer TkvIntegerValueType::OrderValues(void* A, void* B) { return Compare(Load<Integer>(A), Load<Integer>(B)); }
TVarType TkvIntegerValueType::VariantKind() { return varInteger; }

Integer TkvWordValueType::BufferSize() { return 2; }
Variant TkvWordValueType::BufferToVariant(void* Buffer) { return Variant(Load<Word>(Buffer)); }
void TkvWordValueType::LoadBuffer(void* Buffer, TStream* Stream) { Store(Buffer, StreamReadWord(Stream)); }
void TkvWordValueType::VariantToBuffer(void* Buffer, const Variant& Value) {
  // Narrowed like the Smallint, but read back unsigned: -1 is stored as 65535 and sorts above
  // every smaller Word.
  Store(Buffer, static_cast<Word>(Value.AsInteger()));
}
void TkvWordValueType::SaveBuffer(void* Buffer, TStream* Stream) { StreamWriteWord(Stream, Load<Word>(Buffer)); }
Integer TkvWordValueType::OrderValues(void* A, void* B) { return Compare(Load<Word>(A), Load<Word>(B)); }
TVarType TkvWordValueType::VariantKind() { return varWord; }

Integer TkvBooleanValueType::BufferSize() { return 1; }
Variant TkvBooleanValueType::BufferToVariant(void* Buffer) { return Variant(Load<Byte>(Buffer) != 0); }
// Skips the Variant and asks BoolToStr for words instead of numbers.
String TkvBooleanValueType::DefaultText(void* Buffer) { return BoolToStr(Load<Byte>(Buffer) != 0, true); }
void TkvBooleanValueType::LoadBuffer(void* Buffer, TStream* Stream) {
  // Byte is named because the 1 and 0 are ints; deduced from them, the write would take more than
  // this type's single byte.
  Store<Byte>(Buffer, StreamReadBoolean(Stream) ? 1 : 0);
}
void TkvBooleanValueType::VariantToBuffer(void* Buffer, const Variant& Value) {
  Store<Byte>(Buffer, Value.AsBoolean() ? 1 : 0);
}
void TkvBooleanValueType::SaveBuffer(void* Buffer, TStream* Stream) { StreamWriteBoolean(Stream, Load<Byte>(Buffer) != 0); }
Integer TkvBooleanValueType::OrderValues(void* A, void* B) {
  // Both sides are reduced to true or false first, so bytes of 1 and 255 are equal, and false
  // sorts before true.
  return Compare(Load<Byte>(A) != 0, Load<Byte>(B) != 0);
}
TVarType TkvBooleanValueType::VariantKind() { return varBoolean; }

Integer TkvFloatValueType::BufferSize() { return 8; }
Variant TkvFloatValueType::BufferToVariant(void* Buffer) { return Variant(Load<Double>(Buffer)); }
void TkvFloatValueType::LoadBuffer(void* Buffer, TStream* Stream) { Store(Buffer, StreamReadExtended(Stream)); }
void TkvFloatValueType::VariantToBuffer(void* Buffer, const Variant& Value) { Store(Buffer, Value.AsDouble()); }
void TkvFloatValueType::SaveBuffer(void* Buffer, TStream* Stream) { StreamWriteExtended(Stream, Load<Double>(Buffer)); }
Integer TkvFloatValueType::OrderValues(void* A, void* B) { return Compare(Load<Double>(A), Load<Double>(B)); }
TVarType TkvFloatValueType::VariantKind() { return varDouble; }

Integer TkvCurrencyValueType::BufferSize() { return 8; }
// The amount stays in the Currency type on its way to the Variant and back, and does not pass
// through a double, which cannot hold most decimal fractions exactly.
Variant TkvCurrencyValueType::BufferToVariant(void* Buffer) { return VarFromCurrency(Load<Currency>(Buffer)); }
void TkvCurrencyValueType::LoadBuffer(void* Buffer, TStream* Stream) { Store(Buffer, StreamReadCurrency(Stream)); }
void TkvCurrencyValueType::VariantToBuffer(void* Buffer, const Variant& Value) { Store(Buffer, Value.AsCurrency()); }
void TkvCurrencyValueType::SaveBuffer(void* Buffer, TStream* Stream) { StreamWriteCurrency(Stream, Load<Currency>(Buffer)); }
Integer TkvCurrencyValueType::OrderValues(void* A, void* B) { return Compare(Load<Currency>(A), Load<Currency>(B)); }
TVarType TkvCurrencyValueType::VariantKind() { return varCurrency; }

Integer TkvDateTimeValueType::BufferSize() { return 8; }
// The buffer holds a plain Double. Wrapping it as a date is what makes the Variant read as a date
// and not as a number.
Variant TkvDateTimeValueType::BufferToVariant(void* Buffer) { return VarFromDateTime(Load<Double>(Buffer)); }
String TkvDateTimeValueType::DefaultText(void* Buffer) {
  try {
    return VarToStr(BufferToVariant(Buffer));
  } catch (const Exception&) {
    // Unlike the base, a failed conversion does not end as an empty text: the stored number is
    // formatted directly.
    return DateTimeToStr(Load<Double>(Buffer));
  }
}
void TkvDateTimeValueType::LoadBuffer(void* Buffer, TStream* Stream) { Store(Buffer, StreamReadDateTime(Stream)); }
void TkvDateTimeValueType::VariantToBuffer(void* Buffer, const Variant& Value) { Store(Buffer, Value.AsDateTime()); }
void TkvDateTimeValueType::SaveBuffer(void* Buffer, TStream* Stream) { StreamWriteDateTime(Stream, Load<Double>(Buffer)); }
Integer TkvDateTimeValueType::OrderValues(void* A, void* B) { return Compare(Load<Double>(A), Load<Double>(B)); }
TVarType TkvDateTimeValueType::VariantKind() { return varDate; }

Integer TkvLargeIntValueType::BufferSize() { return 8; }
Variant TkvLargeIntValueType::BufferToVariant(void* Buffer) { return Variant(Load<Int64>(Buffer)); }
void TkvLargeIntValueType::LoadBuffer(void* Buffer, TStream* Stream) { Store(Buffer, StreamReadInt64(Stream)); }
void TkvLargeIntValueType::VariantToBuffer(void* Buffer, const Variant& Value) { Store(Buffer, Value.AsInt64()); }
void TkvLargeIntValueType::SaveBuffer(void* Buffer, TStream* Stream) { StreamWriteInt64(Stream, Load<Int64>(Buffer)); }
Integer TkvLargeIntValueType::OrderValues(void* A, void* B) { return Compare(Load<Int64>(A), Load<Int64>(B)); }
TVarType TkvLargeIntValueType::VariantKind() { return varInt64; }

// ---- Decimals and time stamps -------------------------------------------------------------

Integer TkvFMTBcdValueType::BufferSize() { return sizeof(TBcd); }
Variant TkvFMTBcdValueType::BufferToVariant(void* Buffer) { return VarFMTBcdCreate(Load<TBcd>(Buffer)); }
// Formats the decimal itself, so no digits depend on a conversion through a Variant.
String TkvFMTBcdValueType::DefaultText(void* Buffer) { return BcdToStrF(Load<TBcd>(Buffer), ffGeneral, 0, 0); }
void TkvFMTBcdValueType::VariantToBuffer(void* Buffer, const Variant& Value) { Store(Buffer, VarToBcd(Value)); }
Integer TkvFMTBcdValueType::OrderValues(void* A, void* B) { return BcdCompare(Load<TBcd>(A), Load<TBcd>(B)); }
// Asked for at run time, since custom Variant types get their number when they are registered and
// have no constant like varDouble.
TVarType TkvFMTBcdValueType::VariantKind() { return VarFMTBcd(); }

Integer TkvSQLTimeStampValueType::BufferSize() { return sizeof(TSQLTimeStamp); }
Variant TkvSQLTimeStampValueType::BufferToVariant(void* Buffer) {
  // The Variant carries an ordinary date-time, so a fraction of a second survives only as finely
  // as that type can hold it. Ordering does not take this way and compares the stored fields.
  return VarFromDateTime(SQLTimeStampToDateTime(Load<TSQLTimeStamp>(Buffer)));
}
void TkvSQLTimeStampValueType::VariantToBuffer(void* Buffer, const Variant& Value) {
  Store(Buffer, VarToSQLTimeStamp(Value));
}
Integer TkvSQLTimeStampValueType::OrderValues(void* A, void* B) {
  TSQLTimeStamp a = Load<TSQLTimeStamp>(A), b = Load<TSQLTimeStamp>(B);
  // Listed from the most to the least significant, since the first difference decides. For 31
  // January and 1 February of one year the months 1 and 2 give -1, and the days are not looked at.
  // Int64 gives the fields one common type.
  const Int64 fa[] = {a.Year, a.Month, a.Day, a.Hour, a.Minute, a.Second, a.Fractions};
  const Int64 fb[] = {b.Year, b.Month, b.Day, b.Hour, b.Minute, b.Second, b.Fractions};
  for (int i = 0; i < 7; ++i) {
    if (fa[i] != fb[i]) return Compare(fa[i], fb[i]);
  }
  return 0;
}
TVarType TkvSQLTimeStampValueType::VariantKind() { return VarSQLTimeStamp(); }

// ---- Variants and objects -----------------------------------------------------------------

Integer TkvVariantValueType::OrderBuffers(void* A, void* B) { return OrderValues(CellOf<Variant>(A), CellOf<Variant>(B)); }
void TkvVariantValueType::ReleaseBuffer(void* Buffer) { ReleaseCell<Variant>(Buffer); }
Integer TkvVariantValueType::BufferSize() { return sizeof(void*); }
Variant TkvVariantValueType::BufferToVariant(void* Buffer) { return ValueFromPointer(CellOf<Variant>(Buffer)); }
void TkvVariantValueType::VariantToBuffer(void* Buffer, const Variant& Value) { StoreCell<Variant>(Buffer, Value); }
Integer TkvVariantValueType::OrderValues(void* A, void* B) {
  auto* a = static_cast<Variant*>(A);
  auto* b = static_cast<Variant*>(B);
  // A missing cell sorts first, even before a cell that holds Null, because the content is
  // compared only when both cells exist.
  if (!a || !b) return Compare(a != nullptr, b != nullptr);
  return VariantOrder(*a, *b);
}
Variant TkvVariantValueType::ValueFromPointer(void* Value) { return Value ? *static_cast<Variant*>(Value) : Null(); }
// The same single step as for texts. OrderBuffers of this class fetches the cells itself and does
// not come through here.
void TkvVariantValueType::ResolveBuffer(void*& Pointer) { Pointer = *static_cast<void**>(Pointer); }

// The buffer owns its object, so releasing deletes it. The pointer is then cleared, which makes a
// repeated release harmless.
void TkvObjectValueType::ReleaseBuffer(void* Buffer) {
  delete Load<TObject*>(Buffer);
  Store<TObject*>(Buffer, nullptr);
}
Integer TkvObjectValueType::BufferSize() { return sizeof(void*); }
Variant TkvObjectValueType::BufferToVariant(void* Buffer) {
  // The Variant carries the bare address as a number. It takes no ownership and is of use only
  // while the object lives.
  return Variant(static_cast<Int64>(reinterpret_cast<intptr_t>(Load<TObject*>(Buffer))));
}
void TkvObjectValueType::LoadBuffer(void*, TStream*) {}
void TkvObjectValueType::VariantToBuffer(void* Buffer, const Variant& Value) {
  // Replaces the pointer without deleting the object held before. A caller that wants that one
  // freed has to call ReleaseBuffer first.
  Store(Buffer, reinterpret_cast<TObject*>(static_cast<intptr_t>(Value.AsInt64())));
}
// An address means nothing in a later run, so none is written, and LoadBuffer reads none. The two
// have to stay alike, or every value after this one would be read from the wrong place.
void TkvObjectValueType::SaveBuffer(void*, TStream*) {}
Integer TkvObjectValueType::OrderValues(void* A, void* B) {
  // Orders by address, which groups equal objects but says nothing about their content. The
  // integers are compared because C++ leaves the order of unrelated pointers unspecified.
  return Compare(reinterpret_cast<intptr_t>(Load<TObject*>(A)), reinterpret_cast<intptr_t>(Load<TObject*>(B)));
}
TVarType TkvObjectValueType::VariantKind() { return varInt64; }

// ---- Class list ---------------------------------------------------------------------------

void TkvValueTypeClassList::Register(TkvValueTypeClass ValueTypeClass) {
  // A second registration is ignored, so a type stays once in the list, at its first position.
  if (std::find(FItems.begin(), FItems.end(), ValueTypeClass) == FItems.end()) FItems.push_back(ValueTypeClass);
}

void TkvValueTypeClassList::Unregister(TkvValueTypeClass ValueTypeClass) { std::erase(FItems, ValueTypeClass); }

TkvValueTypeClassList* ValueTypeClasses() {
  // After the unit's end callers get nullptr until the next start, so code that may run that late
  // has to check the result.
  if (gValueTypesEnded) return nullptr;
  std::unique_ptr<TkvValueTypeClassList>& list = ValueTypeList();
  if (!list) list = std::make_unique<TkvValueTypeClassList>();
  return list.get();
}

// ---- Data binding -------------------------------------------------------------------------

TkvCustomDataBinding::TkvCustomDataBinding(TComponent* AOwner, TComponent* ADataComponent)
    : FDataComponent(ADataComponent), FOwner(AOwner) {}

void TkvCustomDataBinding::DataChanged() {
  if (FOnDataChanged) FOnDataChanged();
}
void TkvCustomDataBinding::StateChanged() {
  if (FOnStateChanged) FOnStateChanged();
}
// The other permission methods lead back here: CanEdit asks CanModify, and that, like
// IsDataReadOnly, asks this one.
bool TkvCustomDataBinding::ReadOnlyState() { return FReadOnly; }
void TkvCustomDataBinding::ChangeReadOnly(bool Value) {
  if (Value == FReadOnly) return;
  // Set before the callback runs, so that a handler asking for the state gets the new one. Setting
  // the same value again calls nobody.
  FReadOnly = Value;
  StateChanged();
}
void TkvCustomDataBinding::RequestUpdate() {
  if (FOnUpdateData) FOnUpdateData();
}
void TkvCustomDataBinding::ControlChanged() {}
bool TkvCustomDataBinding::CanModify() { return !ReadOnlyState(); }
bool TkvCustomDataBinding::ExecuteAction(TBasicAction*) { return false; }
// With no data behind the binding there is no stored value, hence Null; a binding to real data has
// to supply its own.
Variant TkvCustomDataBinding::GetStoredValue() { return Null(); }
bool TkvCustomDataBinding::IsDataReadOnly() { return ReadOnlyState(); }
bool TkvCustomDataBinding::CanEdit() { return CanModify(); }
bool TkvCustomDataBinding::UpdateAction(TBasicAction*) { return false; }
void TkvCustomDataBinding::CommitOnExit() {}

bool TkvCustomDataBinding::CommitOnExitOf(TWinControl* Control) {
  // Committing can itself move the focus, by a message box for instance, and so leave the control
  // again. The nested call returns false without a second commit.
  if (FExiting) return false;
  FExiting = true;
  try {
    CommitOnExit();
  } catch (...) {
    // Lowered before the focus moves, so that leaving the control can commit again later. The
    // focus goes back to the control whose value failed, and the exception still reaches the
    // caller.
    FExiting = false;
    Control->SetFocus();
    throw;
  }
  FExiting = false;
  return true;
}

// ---- Unit ---------------------------------------------------------------------------------

void kvDataStorageStart() {
  // Has to come first: while the flag is up ValueTypeClasses returns nullptr, and the loop uses
  // its result unchecked. Starting twice adds nothing, since Register ignores types it already
  // has.
  gValueTypesEnded = false;
  for (TkvValueTypeClass type : RegisteredTypes()) ValueTypeClasses()->Register(type);
}

void kvDataStorageEnd() {
  std::vector<TkvValueTypeClass> types = RegisteredTypes();
  // Taken back in reverse order, while the list is still reachable. The flag may go up only after
  // this loop, which relies on ValueTypeClasses returning the list.
  for (auto it = types.rbegin(); it != types.rend(); ++it) ValueTypeClasses()->Unregister(*it);
  // Starts are not counted here, unlike in the currency edit's unit: a single end drops the list
  // however many starts came before.
  ValueTypeList().reset();
  gValueTypesEnded = true;
}
