/*
 * Implements the typed values a skin is made of, from integers to a set of four borders, each able
 * to copy, compare and stream itself. WriteToStream puts the class name and the property name
 * before the data, and ReadFromStream expects the class name to be consumed already. Setters
 * report a change only when the value differs, whereas the plain values are read from a stream
 * straight into their fields. The fields have no tags in the stream, so each pair of ReadData and
 * WriteData must keep the same order and widths.
 */
#include "rtl/SysUtils.h"
#include "toolkit/skins/qzSkinsCore.h"
#include "toolkit/skins/qzSkinsStrs.h"

TAVREN_CLASS_IMPL(TqzSkinProperty)
TAVREN_CLASS_IMPL_PUBLISHED(TqzSkinIntegerProperty,
    PROPERTY(Value).Default(0))
TAVREN_CLASS_IMPL_PUBLISHED(TqzSkinBooleanProperty,
    PROPERTY(Value).Default(false))
TAVREN_CLASS_IMPL_PUBLISHED(TqzSkinColor,
    PROPERTY(Value).Idents(ColorIdentMap).Default(clDefault))
TAVREN_CLASS_IMPL_PUBLISHED(TqzSkinRectProperty,
    PROPERTY_AS(Left, GetValueByIndex, SetValueByIndex).Indexed(0).Default(0),
    PROPERTY_AS(Top, GetValueByIndex, SetValueByIndex).Indexed(1).Default(0),
    PROPERTY_AS(Right, GetValueByIndex, SetValueByIndex).Indexed(2).Default(0),
    PROPERTY_AS(Bottom, GetValueByIndex, SetValueByIndex).Indexed(3).Default(0))
TAVREN_CLASS_IMPL_PUBLISHED(TqzSkinSizeProperty,
    PROPERTY_AS(cx, GetValueByIndex, SetValueByIndex).Indexed(0).Default(0),
    PROPERTY_AS(cy, GetValueByIndex, SetValueByIndex).Indexed(1).Default(0))
TAVREN_CLASS_IMPL_PUBLISHED(TqzSkinStringProperty,
    PROPERTY(Value))
TAVREN_CLASS_IMPL_PUBLISHED(TqzSkinBorder,
    PROPERTY(Color).Idents(ColorIdentMap).Default(clNone),
    PROPERTY(Thin).Default(1))
TAVREN_CLASS_IMPL_PUBLISHED(TqzSkinBorders,
    PROPERTY_READ(Left),
    PROPERTY_READ(Top),
    PROPERTY_READ(Right),
    PROPERTY_READ(Bottom))

namespace {

// Removes every occurrence of Part, letter case aside.
String RemoveText(String Text, const String& Part) {
  // The search starts over after each removal, so text that joins up to form Part again is removed
  // too. Part must not be empty: it would be found at once every time and the loop would not end.
  for (;;) {
    String upper = UpperCase(Text);
    size_t at = upper.find(UpperCase(Part));
    if (at == String::npos) return Text;
    Text.erase(at, Part.size());
  }
}

// Returns Other only if it has exactly the class of Self. A descendant passes the cast but fails
// the class test, and null gives null.
template <class T>
T* SameClass(TqzSkinProperty* Self, TPersistent* Other) {
  auto* other = dynamic_cast<T*>(Other);
  return other && other->ClassType() == Self->ClassType() ? other : nullptr;
}

}  // namespace

// ---- TqzSkinProperty ----------------------------------------------------------------------

TqzSkinProperty::TqzSkinProperty(TPersistent* AOwner, const String& AName)
    : TqzSkinCustomPersistentObject(AOwner, AName) {}

// The base class has no value, so its record ends after the name.
void TqzSkinProperty::ReadData(TStream*) {}
void TqzSkinProperty::WriteData(TStream*) {}

void TqzSkinProperty::ReadFromStream(TStream* AStream) {
  // The class name that WriteToStream puts first is not read here; the caller must have taken it
  // from the stream.
  SetName(ReadSkinString(AStream));
  ReadData(AStream);
}

void TqzSkinProperty::WriteToStream(TStream* AStream) {
  WriteSkinString(AStream, ClassName());
  WriteSkinString(AStream, GetName());
  WriteData(AStream);
}

// TqzSkinIntegerProperty loses its prefix, then its ending, and becomes Integer; TqzSkinColor
// becomes Color.
String TqzSkinProperty::GetDescription() { return RemoveText(RemoveText(ClassName(), "TqzSkin"), "Property"); }

// With no value to compare, the base class is not equal to anything, itself included.
bool TqzSkinProperty::Compare(TqzSkinProperty*) { return false; }

// ---- Integer, Boolean, Color, String ------------------------------------------------------

void TqzSkinIntegerProperty::Assign(TPersistent* Source) {
  // The value goes through SetValue, so copying an equal one raises no change. A source of another
  // class is left to the inherited method.
  if (auto* source = SameClass<TqzSkinIntegerProperty>(this, Source))
    SetValue(source->FValue);
  else
    inherited::Assign(Source);
}

// Sets the field directly, so loading a skin does not report a change.
void TqzSkinIntegerProperty::ReadData(TStream* AStream) { FValue = ReadSkinInteger(AStream); }
void TqzSkinIntegerProperty::WriteData(TStream* AStream) { WriteSkinInteger(AStream, FValue); }

bool TqzSkinIntegerProperty::Compare(TqzSkinProperty* AProperty) {
  auto* other = SameClass<TqzSkinIntegerProperty>(this, AProperty);
  // The name counts as well: two properties with equal values but different names are not equal.
  return other && other->GetName() == GetName() && other->FValue == FValue;
}

void TqzSkinIntegerProperty::SetValue(Integer AValue) {
  if (AValue == FValue) return;
  FValue = AValue;
  DoChange();
}

void TqzSkinBooleanProperty::Assign(TPersistent* Source) {
  if (auto* source = SameClass<TqzSkinBooleanProperty>(this, Source))
    SetValue(source->FValue);
  else
    inherited::Assign(Source);
}

void TqzSkinBooleanProperty::ReadData(TStream* AStream) {
  Byte value = 0;
  AStream->ReadBuffer(&value, 1);
  // Any byte other than zero reads as true, though only 0 and 1 are written.
  FValue = value != 0;
}

void TqzSkinBooleanProperty::WriteData(TStream* AStream) {
  Byte value = FValue ? 1 : 0;
  AStream->WriteBuffer(&value, 1);
}

bool TqzSkinBooleanProperty::Compare(TqzSkinProperty* AProperty) {
  auto* other = SameClass<TqzSkinBooleanProperty>(this, AProperty);
  return other && other->GetName() == GetName() && other->FValue == FValue;
}

void TqzSkinBooleanProperty::SetValue(bool AValue) {
  if (AValue == FValue) return;
  FValue = AValue;
  DoChange();
}

void TqzSkinColor::Assign(TPersistent* Source) {
  if (auto* source = SameClass<TqzSkinColor>(this, Source))
    SetValue(source->FValue);
  else
    inherited::Assign(Source);
}

void TqzSkinColor::ReadData(TStream* AStream) { FValue = ReadSkinInteger(AStream); }
void TqzSkinColor::WriteData(TStream* AStream) { WriteSkinInteger(AStream, FValue); }

bool TqzSkinColor::Compare(TqzSkinProperty* AProperty) {
  auto* other = SameClass<TqzSkinColor>(this, AProperty);
  return other && other->GetName() == GetName() && other->FValue == FValue;
}

void TqzSkinColor::SetValue(TColor AValue) {
  if (AValue == FValue) return;
  FValue = AValue;
  DoChange();
}

void TqzSkinStringProperty::Assign(TPersistent* Source) {
  if (auto* source = SameClass<TqzSkinStringProperty>(this, Source))
    SetValue(source->FValue);
  else
    inherited::Assign(Source);
}

void TqzSkinStringProperty::ReadData(TStream* AStream) { FValue = ReadSkinString(AStream); }
void TqzSkinStringProperty::WriteData(TStream* AStream) { WriteSkinString(AStream, FValue); }

bool TqzSkinStringProperty::Compare(TqzSkinProperty* AProperty) {
  auto* other = SameClass<TqzSkinStringProperty>(this, AProperty);
  // Equality is decided by AnsiCompareStr here, while SetValue uses the plain comparison of
  // strings.
  return other && other->GetName() == GetName() && AnsiCompareStr(other->FValue, FValue) == 0;
}

void TqzSkinStringProperty::SetValue(const String& AValue) {
  if (AValue == FValue) return;
  FValue = AValue;
  DoChange();
}

// ---- Rect and Size ------------------------------------------------------------------------

TqzSkinRectProperty::TqzSkinRectProperty(TPersistent* AOwner, const String& AName)
    : TqzSkinProperty(AOwner, AName), FValue(std::make_unique<TkvRect>(this)) {
  // Sides can be edited on the rectangle object itself, so its own event is needed to report them
  // as changes of this property.
  FValue->SetOnChange(MakeEvent<&TqzSkinRectProperty::RectChanged>(this));
}

void TqzSkinRectProperty::RectChanged(TObject*) { DoChange(); }

void TqzSkinRectProperty::Assign(TPersistent* Source) {
  if (auto* source = SameClass<TqzSkinRectProperty>(this, Source))
    FValue->Assign(source->FValue.get());
  else
    inherited::Assign(Source);
}

void TqzSkinRectProperty::ReadData(TStream* AStream) {
  // All four sides are read before the value is touched, so a stream that ends early leaves the
  // old rectangle in place.
  TRect r;
  r.Left = ReadSkinInteger(AStream);
  r.Top = ReadSkinInteger(AStream);
  r.Right = ReadSkinInteger(AStream);
  r.Bottom = ReadSkinInteger(AStream);
  // Reading is not a change.
  TNotifyEvent handler = FValue->GetOnChange();
  // The handler is taken off while the sides are set and put back afterwards, without which
  // AssignRect could report a change.
  FValue->SetOnChange(TNotifyEvent());
  FValue->AssignRect(r);
  FValue->SetOnChange(handler);
}

void TqzSkinRectProperty::WriteData(TStream* AStream) {
  // Sides 0 to 3 are left, top, right and bottom, the order in which ReadData takes them.
  for (Integer side = 0; side < 4; ++side) WriteSkinInteger(AStream, FValue->GetSide(side));
}

bool TqzSkinRectProperty::Compare(TqzSkinProperty* AProperty) {
  auto* other = SameClass<TqzSkinRectProperty>(this, AProperty);
  return other && other->GetName() == GetName() && other->FValue->EqualsRectObject(FValue.get());
}

void TqzSkinSizeProperty::Assign(TPersistent* Source) {
  if (auto* source = SameClass<TqzSkinSizeProperty>(this, Source))
    SetValue(source->FValue);
  else
    inherited::Assign(Source);
}

void TqzSkinSizeProperty::ReadData(TStream* AStream) {
  FValue.cx = ReadSkinInteger(AStream);
  FValue.cy = ReadSkinInteger(AStream);
}

void TqzSkinSizeProperty::WriteData(TStream* AStream) {
  WriteSkinInteger(AStream, FValue.cx);
  WriteSkinInteger(AStream, FValue.cy);
}

bool TqzSkinSizeProperty::Compare(TqzSkinProperty* AProperty) {
  auto* other = SameClass<TqzSkinSizeProperty>(this, AProperty);
  return other && other->GetName() == GetName() && other->FValue == FValue;
}

void TqzSkinSizeProperty::SetValueByIndex(Integer Index, Integer AValue) {
  // A copy is altered, not the field, because SetValue compares with the old size to detect a
  // change. Index 0 is the width and any other index the height.
  TSize size = FValue;
  (Index == 0 ? size.cx : size.cy) = AValue;
  SetValue(size);
}

void TqzSkinSizeProperty::SetValue(const TSize& AValue) {
  if (AValue == FValue) return;
  FValue = AValue;
  DoChange();
}

// ---- Borders ------------------------------------------------------------------------------

void TqzSkinBorder::Assign(TPersistent* Source) {
  // Anything but a border is ignored.
  if (auto* source = dynamic_cast<TqzSkinBorder*>(Source)) {
    SetColor(source->FColor);
    // The side is copied without a report of its own, while colour and thickness can each raise
    // one.
    FSide = source->FSide;
    SetThin(source->FThin);
  }
}

void TqzSkinBorder::ReadData(TStream* AStream) {
  SetColor(ReadSkinInteger(AStream));
  FThin = ReadSkinInteger(AStream);
  // A strip wider than any picture is a damaged record, and its sums would overflow.
  if (FThin < 0 || FThin > kqzSkinMaxPictureSide) RaiseInvalidSkinStream();
}

// The side is not stored: it follows from the border's place in TqzSkinBorders, whose constructor
// sets it.
void TqzSkinBorder::WriteData(TStream* AStream) {
  WriteSkinInteger(AStream, FColor);
  WriteSkinInteger(AStream, FThin);
}

bool TqzSkinBorder::Compare(TqzSkinProperty* AProperty) {
  auto* other = dynamic_cast<TqzSkinBorder*>(AProperty);
  // Unlike the simple values, borders are compared without their names, but the side they stand on
  // counts.
  return other && other->FColor == FColor && other->FThin == FThin && other->FSide == FSide;
}

void TqzSkinBorder::SetColor(TColor AValue) {
  if (AValue == FColor) return;
  FColor = AValue;
  DoChange();
}

void TqzSkinBorder::SetThin(Integer AValue) {
  if (AValue == FThin) return;
  FThin = AValue;
  DoChange();
}

namespace {

// Every element has borders: their names are looked up once.
const String& BorderName(Integer Side) {
  // The array follows the numbering of sides, 0 left to 3 bottom, and lives until the program
  // ends, so the returned reference stays valid.
  static const String names[4] = {SkinStr(sqzSkinNameLeft), SkinStr(sqzSkinNameTop), SkinStr(sqzSkinNameRight),
                                  SkinStr(sqzSkinNameBottom)};
  return names[Side];
}

}  // namespace

TqzSkinBorders::TqzSkinBorders(TPersistent* AOwner, const String& AName)
    : TqzSkinProperty(AOwner, AName),
      FBorders{TqzSkinBorder(this, BorderName(0)), TqzSkinBorder(this, BorderName(1)),
               TqzSkinBorder(this, BorderName(2)), TqzSkinBorder(this, BorderName(3))} {
  for (Integer side = 0; side < 4; ++side) {
    // Index and side number must agree, as the drawing code picks a border by index while the
    // border places its strip by its own side. The handler is attached last, so this setup reports
    // nothing to the set.
    FBorders[side].SetSide(side);
    FBorders[side].SetOnChange(MakeEvent<&TqzSkinBorders::BorderChanged>(this));
  }
}

TqzSkinBorders::~TqzSkinBorders() = default;

// A change in one border counts as a change of the whole set.
void TqzSkinBorders::BorderChanged(TObject*) { DoChange(); }

void TqzSkinBorders::Assign(TPersistent* Source) {
  if (auto* source = dynamic_cast<TqzSkinBorders*>(Source)) {
    // Each border reports for itself, so one call can raise up to 8 changes: colour and thickness
    // on four sides. Copying an equal set raises none.
    for (Integer side = 0; side < 4; ++side) FBorders[side].Assign(&source->FBorders[side]);
  } else {
    inherited::Assign(Source);
  }
}

bool TqzSkinBorders::Compare(TqzSkinProperty* AProperty) {
  auto* other = dynamic_cast<TqzSkinBorders*>(AProperty);
  if (!other) return false;
  // Borders are compared pairwise by side, and the first difference ends the search. The name of
  // the set itself is not compared.
  for (Integer side = 0; side < 4; ++side)
    if (!FBorders[side].Compare(&other->FBorders[side])) return false;
  return true;
}
