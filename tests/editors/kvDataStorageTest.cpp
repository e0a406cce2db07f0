/*
 * Puts values through raw record buffers: a Variant is written in, read back as a Variant and as
 * text, streamed out, loaded into a second buffer and compared with the first. The value types are
 * used as class references and keep no value themselves, so what is stored lives in the buffer and
 * must be released through the same type. Further tests cover the sort order, the conversion of
 * offered values, separately kept texts and the ownership of objects. The last one counts the
 * notifications of a data binding that has no data behind it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "rtl/FMTBcd.h"
#include "rtl/SqlTimSt.h"
#include "toolkit/editors/kvDataStorage.h"

namespace {

// A zeroed record buffer large enough for every value type; released by its type at the end.
class Buffer {
 public:
  // The zero fill is a precondition, not tidiness: a buffer that was never written must read as
  // Null, and for text types the zero is an empty pointer.
  explicit Buffer(TkvValueTypeClass Type) : FType(Type) { FBytes.fill(0); }
  // Several types keep only a pointer in the buffer, so the memory behind it would leak if the
  // bytes were just dropped.
  ~Buffer() { FType->ReleaseBuffer(Data()); }
  void* Data() { return FBytes.data(); }

 private:
  TkvValueTypeClass FType;
  // The largest value takes 34 bytes, and the alignment suits the doubles, 64-bit integers and
  // pointers placed at the start.
  alignas(8) std::array<Byte, 40> FBytes;
};

TEST(kvDataStorage, RegisteredTypesAndTheirCaptions) {
  const char* kCaptions[] = {"String",   "WideString", "Smallint", "Integer", "Word",         "Boolean",
                             "Float",    "Currency",   "DateTime", "LargeInt", "FMTBcd",      "SQLTimeStamp",
                             "Variant",  "Object"};
  TkvValueTypeClassList* list = ValueTypeClasses();
  ASSERT_EQ(list->Count(), 14);
  for (Integer i = 0; i < 14; ++i) EXPECT_EQ(list->Items(i)->Caption(), kCaptions[i]);
  // Registering a type that is already listed must not add a second entry, so the count stays at
  // 14.
  list->Register(ValueTypeClassOf<TkvStringValueType>());
  EXPECT_EQ(list->Count(), 14);
}

TEST(kvDataStorage, ValuesGoThroughBuffersAndStreams) {
  struct Case {
    TkvValueTypeClass type;
    Variant value;
    Integer size;
    TVarType kind;
    const char* text;
  };
  TDateTime moment = EncodeDate(2024, 2, 29) + EncodeTime(6, 30, 0, 0);
  // Strings and variants have the size of a pointer because their content lives outside the
  // buffer. The currency value is given in ten-thousandths, so 15000 reads as 1.5. Some values
  // come back changed in form: the text "12.50" as a decimal shown as "12.5", and a time stamp as
  // a plain date variant.
  const Case kCases[] = {
      {ValueTypeClassOf<TkvStringValueType>(), Variant("h\xc3\xa9"), sizeof(void*), varString, "h\xc3\xa9"},
      {ValueTypeClassOf<TkvWideStringValueType>(), Variant(u"wide"), sizeof(void*), varOleStr, "wide"},
      {ValueTypeClassOf<TkvSmallintValueType>(), Variant(-3), 2, varSmallint, "-3"},
      {ValueTypeClassOf<TkvIntegerValueType>(), Variant(70000), 4, varInteger, "70000"},
      {ValueTypeClassOf<TkvWordValueType>(), Variant(65535), 2, varWord, "65535"},
      {ValueTypeClassOf<TkvBooleanValueType>(), Variant(true), 1, varBoolean, "True"},
      {ValueTypeClassOf<TkvFloatValueType>(), Variant(0.1), 8, varDouble, "0.1"},
      {ValueTypeClassOf<TkvCurrencyValueType>(), VarFromCurrency(15000), 8, varCurrency, "1.5"},
      {ValueTypeClassOf<TkvDateTimeValueType>(), VarFromDateTime(moment), 8, varDate, "2/29/2024 6:30:00 AM"},
      {ValueTypeClassOf<TkvLargeIntValueType>(), Variant(Int64{1} << 40), 8, varInt64, "1099511627776"},
      {ValueTypeClassOf<TkvFMTBcdValueType>(), Variant("12.50"), 34, VarFMTBcd(), "12.5"},
      {ValueTypeClassOf<TkvSQLTimeStampValueType>(), VarFromDateTime(moment), 16, varDate, "2/29/2024 6:30:00 AM"},
      {ValueTypeClassOf<TkvVariantValueType>(), Variant(7), sizeof(void*), varInteger, "7"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.type->Caption());
    EXPECT_EQ(c.type->BufferSize(), c.size);
    Buffer buffer(c.type);
    c.type->VariantToBuffer(buffer.Data(), c.value);
    Variant stored = c.type->BufferToVariant(buffer.Data());
    EXPECT_EQ(VarType(stored), c.kind);
    EXPECT_EQ(c.type->DefaultText(buffer.Data()), c.text);

    TMemoryStream stream;
    c.type->SaveBuffer(buffer.Data(), &stream);
    stream.SetPosition(0);
    Buffer loaded(c.type);
    c.type->LoadBuffer(loaded.Data(), &stream);
    // Loading has to consume exactly what saving wrote. In a stream of many values, a byte too few
    // or too many would shift all that follow.
    EXPECT_EQ(stream.GetPosition(), stream.GetSize());
    EXPECT_EQ(c.type->OrderBuffers(buffer.Data(), loaded.Data()), 0);
    EXPECT_EQ(c.type->DefaultText(loaded.Data()), c.text);
  }
}

TEST(kvDataStorage, OrderRules) {
  TkvValueTypeClass text = ValueTypeClassOf<TkvStringValueType>();
  Buffer empty(text), blank(text), a(text), b(text);
  text->VariantToBuffer(blank.Data(), Variant(""));
  text->VariantToBuffer(a.Data(), Variant("a"));
  text->VariantToBuffer(b.Data(), Variant("B"));
  EXPECT_EQ(text->OrderBuffers(a.Data(), b.Data()), 1);  // byte order: "B" first
  // A buffer never written is Null and sorts before an empty text, so the two remain distinct.
  EXPECT_EQ(text->OrderBuffers(empty.Data(), blank.Data()), -1);
  // Wide texts order by their own cells, by UTF-16 code units.
  TkvValueTypeClass wide = ValueTypeClassOf<TkvWideStringValueType>();
  Buffer wideEmpty(wide), wideA(wide), wideB(wide), wideLong(wide);
  wide->VariantToBuffer(wideA.Data(), Variant(u"a"));
  wide->VariantToBuffer(wideB.Data(), Variant(u"B"));
  wide->VariantToBuffer(wideLong.Data(), Variant(u"a wide text longer than any short-text buffer"));
  EXPECT_EQ(wide->OrderBuffers(wideA.Data(), wideB.Data()), 1);
  // The short text is the beginning of the long one, and then the shorter comes first.
  EXPECT_EQ(wide->OrderBuffers(wideA.Data(), wideLong.Data()), -1);
  EXPECT_EQ(wide->OrderBuffers(wideLong.Data(), wideA.Data()), 1);
  EXPECT_EQ(wide->OrderBuffers(wideEmpty.Data(), wideA.Data()), -1);
  EXPECT_TRUE(VarIsNull(text->BufferToVariant(empty.Data())));
  void* cell = a.Data();
  // The buffer holds a pointer to the text. ResolveBuffer moves the cell pointer from the buffer
  // to the text itself, which is where ValueFromPointer reads.
  text->ResolveBuffer(cell);
  EXPECT_EQ(VarToStr(text->ValueFromPointer(cell)), "a");

  TkvValueTypeClass stamp = ValueTypeClassOf<TkvSQLTimeStampValueType>();
  TSQLTimeStamp x = DateTimeToSQLTimeStamp(45000.5), y = x;
  // The two stamps differ by a single unit of Fractions, so an order that looked only at whole
  // seconds would call them equal.
  y.Fractions = x.Fractions + 1;
  EXPECT_EQ(stamp->OrderValues(&x, &y), -1);
  EXPECT_EQ(stamp->OrderValues(&y, &x), 1);

  TkvValueTypeClass boolean = ValueTypeClassOf<TkvBooleanValueType>();
  // OrderValues takes pointers to the bare values, so plain bytes serve here without a buffer.
  Byte no = 0, yes = 1;
  EXPECT_EQ(boolean->OrderValues(&no, &yes), -1);

  TkvValueTypeClass variant = ValueTypeClassOf<TkvVariantValueType>();
  Buffer none(variant), five(variant);
  variant->VariantToBuffer(five.Data(), Variant(5));
  EXPECT_EQ(variant->OrderBuffers(none.Data(), five.Data()), -1);
  EXPECT_TRUE(VarIsNull(variant->BufferToVariant(none.Data())));
}

TEST(kvDataStorage, AcceptableValuesAndTextCells) {
  TkvValueTypeClass integer = ValueTypeClassOf<TkvIntegerValueType>();
  Variant twelve("12");
  // The check converts in place: the text "12" leaves it as the integer 12. A refused value such
  // as "abc" is left as it was, and Null is accepted.
  EXPECT_TRUE(integer->IsValueAcceptable(twelve));
  EXPECT_EQ(VarType(twelve), varInteger);
  EXPECT_EQ(twelve.AsInteger(), 12);
  Variant letters("abc");
  EXPECT_FALSE(integer->IsValueAcceptable(letters));
  EXPECT_EQ(VarToStr(letters), "abc");
  Variant null = Null();
  EXPECT_TRUE(integer->IsValueAcceptable(null));
  EXPECT_TRUE(ValueTypeClassOf<TkvVariantValueType>()->IsValueAcceptable(letters));
  EXPECT_TRUE(ValueTypeClassOf<TkvStringValueType>()->IsTextType());
  EXPECT_FALSE(integer->IsTextType());

  // A null cell is a valid empty text. SetCellText fills it, and ReleaseTextCell sets it back to
  // null, so the same variable can take the text read from the stream.
  String* cell = nullptr;
  EXPECT_EQ(integer->CellText(cell), "");
  integer->SetCellText(cell, "shown");
  TMemoryStream stream;
  integer->WriteCellText(cell, &stream);
  integer->ReleaseTextCell(cell);
  EXPECT_EQ(cell, nullptr);
  stream.SetPosition(0);
  integer->ReadCellText(cell, &stream);
  EXPECT_EQ(integer->CellText(cell), "shown");
  integer->ReleaseTextCell(cell);

  // An object buffer owns its object, keeps the whole reference through a variant, and has no
  // stream form.
  TkvValueTypeClass object = ValueTypeClassOf<TkvObjectValueType>();
  EXPECT_EQ(object->BufferSize(), static_cast<Integer>(sizeof(void*)));
  Buffer owner(object);
  auto* held = new TObject;
  // An object buffer is just one pointer, so the address of this variable can be read as a buffer.
  // It is never released; the owner buffer frees the object once, at the end of the test.
  void* scratch = held;
  object->VariantToBuffer(owner.Data(), object->BufferToVariant(&scratch));
  TObject* kept = nullptr;
  std::memcpy(&kept, owner.Data(), sizeof kept);
  EXPECT_EQ(kept, held);
  TMemoryStream nothing;
  object->SaveBuffer(owner.Data(), &nothing);
  // Saving an object writes no bytes at all, so nothing of it can be read back from a stream.
  EXPECT_EQ(nothing.GetSize(), 0);
}

class BindingListener : public TObject {
 public:
  void StateChanged() { ++states; }
  void DataChanged() { ++data; }
  int states = 0;
  int data = 0;
};

TEST(kvDataStorage, DataBindingDefaults) {
  TComponent owner(nullptr);
  BindingListener listener;
  TkvCustomDataBinding binding(&owner, &owner);
  binding.SetOnStateChanged(MakeEvent<&BindingListener::StateChanged>(&listener));
  binding.SetOnDataChanged(MakeEvent<&BindingListener::DataChanged>(&listener));
  EXPECT_EQ(binding.GetOwner(), &owner);
  EXPECT_TRUE(binding.CanModify());
  EXPECT_TRUE(binding.CanEdit());
  EXPECT_TRUE(VarIsNull(binding.GetStoredValue()));
  // The binding is not read-only to begin with, so this changes nothing and must raise no event;
  // only the real change below does.
  binding.ChangeReadOnly(false);
  EXPECT_EQ(listener.states, 0);
  binding.ChangeReadOnly(true);
  EXPECT_EQ(listener.states, 1);
  EXPECT_FALSE(binding.CanModify());
  EXPECT_TRUE(binding.IsDataReadOnly());
  binding.DataChanged();
  binding.RequestUpdate();
  // The count is 1 after both calls, so only one of them raises OnDataChanged.
  EXPECT_EQ(listener.data, 1);
  EXPECT_FALSE(binding.ExecuteAction(nullptr));
  EXPECT_FALSE(binding.UpdateAction(nullptr));
}

}  // namespace
