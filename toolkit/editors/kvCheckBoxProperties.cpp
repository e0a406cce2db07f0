// The check box's settings: its three values and their texts, and the unit's start and end.

#include "rtl/ClassRegistry.h"
#include "rtl/TypInfo.h"
#include "toolkit/editors/kvCheckBox.h"
#include "toolkit/editors/kvEditFilterHelpers.h"

// Ties an edit value to one of three box states and back, and gives each state its display text.
// StateOf is the centre of it: display text, comparison and the filter row all go through it, and
// it turns any value it does not know into grayed. The setters keep the three values distinct so
// that this mapping stays unambiguous, relaxing the rule only while the owner is loading. The
// unit's start and end functions, counted so that they may nest, register the classes and own the
// check mark mask that the painting code borrows.
TAVREN_CLASS_IMPL(TkvCustomCheckBoxProperties)
TAVREN_CLASS_IMPL(TkvCheckBoxStyle)

TkvCustomCheckBoxProperties::TkvCustomCheckBoxProperties(TPersistent* AOwner)
    : TkvCustomEditProperties(AOwner),
      FDisplayChecked(ResourceStringText(skvCheckBoxTrue)),
      FDisplayUnchecked(ResourceStringText(skvCheckBoxFalse)),
      FValueChecked(true),
      FValueGrayed(Null()),
      FValueUnchecked(false) {}

TkvCustomCheckBoxProperties::~TkvCustomCheckBoxProperties() = default;

TkvCustomEditStyleClass TkvCustomCheckBoxProperties::GetStyleClass() { return TkvCheckBoxStyle::ClassInfo(); }

TClass TkvCustomCheckBoxProperties::GetEditorClass() { return TkvCheckBox::ClassInfo(); }

// Checked is tested first and so wins if a value equals both. Grayed is the remainder, not a match
// with FValueGrayed: with the default values, a text such as "abc" that equals neither true nor
// false shows as grayed.
TkvCheckBoxState TkvCustomCheckBoxProperties::StateOf(const Variant& EditValue) {
  if (EditValuesEqual(EditValue, FValueChecked)) return cbsChecked;
  if (EditValuesEqual(EditValue, FValueUnchecked)) return cbsUnchecked;
  return cbsGrayed;
}

// The reverse of StateOf, though not an exact one: an unknown value maps to grayed, and grayed
// maps back to FValueGrayed, not to the value that came in.
Variant TkvCustomCheckBoxProperties::ValueOf(TkvCheckBoxState State) {
  switch (State) {
    case cbsUnchecked:
      return FValueUnchecked;
    case cbsChecked:
      return FValueChecked;
    case cbsGrayed:
      break;
  }
  return FValueGrayed;
}

// The flag is ignored; the text depends on the state alone.
String TkvCustomCheckBoxProperties::EditValueToDisplayText(const Variant& EditValue, bool) {
  switch (StateOf(EditValue)) {
    case cbsUnchecked:
      return FDisplayUnchecked;
    case cbsChecked:
      return FDisplayChecked;
    case cbsGrayed:
      break;
  }
  return FDisplayGrayed;
}

// Compares states, not values, so two different values that both mean grayed count as equal on
// screen.
bool TkvCustomCheckBoxProperties::DisplayValuesEqual(const Variant& A, const Variant& B) {
  return StateOf(A) == StateOf(B);
}

// Stricter than StateOf: a value that would merely show as grayed is refused unless it is one of
// the three.
bool TkvCustomCheckBoxProperties::AcceptsEditValue(Variant& EditValue) {
  return TkvCustomEditProperties::AcceptsEditValue(EditValue) && EqualsAnyValue(EditValue);
}

bool TkvCustomCheckBoxProperties::EqualsAnyValue(const Variant& Value) const {
  // Null is handled apart: it matches only a null setting and is not passed on to the typed
  // comparison as Value.
  auto same = [&](const Variant& Other) {
    return VarIsNull(Value) ? VarIsNull(Other) : VarSameTypeAndValue(Value, Other);
  };
  return same(FValueChecked) || same(FValueUnchecked) || same(FValueGrayed);
}

// Without an owning component the properties count as not loading, so the setters apply their full
// checks.
bool TkvCustomCheckBoxProperties::IsLoading() {
  TComponent* owner = OwningComponentOf(this);
  return owner && owner->GetComponentState().Contains(csLoading);
}

// Stores and notifies without comparing, so the checks belong in the callers.
void TkvCustomCheckBoxProperties::SetValue(Variant& Field, const Variant& Value) {
  Field = Value;
  NotifyChanged();
}

// Outside loading, null and any value already in use are ignored without an error: with the
// defaults, setting false here changes nothing, because false is the unchecked value. While
// loading, everything is taken, since the values arrive one by one and may clash until the last is
// in.
void TkvCustomCheckBoxProperties::SetValueChecked(const Variant& Value) {
  if (IsLoading() || (!VarIsNull(Value) && !EqualsAnyValue(Value))) SetValue(FValueChecked, Value);
}

void TkvCustomCheckBoxProperties::SetValueUnchecked(const Variant& Value) {
  if (IsLoading() || (!VarIsNull(Value) && !EqualsAnyValue(Value))) SetValue(FValueUnchecked, Value);
}

// Unlike the other two, this value may be null, provided none of the three is null already.
void TkvCustomCheckBoxProperties::SetValueGrayed(const Variant& Value) {
  if (IsLoading() || !EqualsAnyValue(Value)) SetValue(FValueGrayed, Value);
}

// Only a value other than the constructor's is worth saving; the two constants here must follow
// any change of the defaults there.
bool TkvCustomCheckBoxProperties::IsValueCheckedStored() const {
  return !VarSameTypeAndValue(FValueChecked, Variant(true));
}

bool TkvCustomCheckBoxProperties::IsValueUncheckedStored() const {
  return !VarSameTypeAndValue(FValueUnchecked, Variant(false));
}

// Measured against the resource text as it reads now, the same source the constructor takes its
// text from.
bool TkvCustomCheckBoxProperties::IsDisplayCheckedStored() {
  return FDisplayChecked != ResourceStringText(skvCheckBoxTrue);
}

bool TkvCustomCheckBoxProperties::IsDisplayUncheckedStored() {
  return FDisplayUnchecked != ResourceStringText(skvCheckBoxFalse);
}

void TkvCustomCheckBoxProperties::SetCaption(const String& Value) {
  // Set whatever the text is, so that an empty caption counts as assigned too.
  FCaptionAssigned = true;
  Store(FCaption, Value);
}

// Creates the bitmap on first use and hooks its change event, so later edits to the strip reach
// GlyphChanged. The properties keep ownership. Calling this merely to test for a strip would
// create one; HasGlyph serves for that.
TBitmap* TkvCustomCheckBoxProperties::GetGlyph() {
  if (!FGlyph) {
    FGlyph = std::make_unique<TBitmap>();
    FGlyph->SetOnChange(MakeEvent<&TkvCustomCheckBoxProperties::GlyphChanged>(this));
  }
  return FGlyph.get();
}

// Copies Value into the owned bitmap and does not take Value over; null drops the strip
// altogether.
void TkvCustomCheckBoxProperties::SetGlyph(TBitmap* Value) {
  if (!Value)
    FGlyph.reset();
  else
    GetGlyph()->Assign(Value);
  NotifyChanged();
}

void TkvCustomCheckBoxProperties::SetGlyphCount(Integer Value) {
  if (FGlyphCount == Value) return;
  FGlyphCount = Value;
  // The count shows only through a strip, so without one there is nothing to announce.
  if (FGlyph) NotifyChanged();
}

// Works on any source of this family and leaves others to the base class. Changes are locked for
// the whole copy, and the catch block releases the lock before rethrowing, so a failing setter
// cannot leave it held.
void TkvCustomCheckBoxProperties::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvCustomCheckBoxProperties*>(Source);
  if (!source) return TkvCustomEditProperties::Assign(Source);
  LockChanges();
  try {
    TkvCustomEditProperties::Assign(Source);
    SetAllowGrayed(source->FAllowGrayed);
    SetDisplayChecked(source->FDisplayChecked);
    SetDisplayUnchecked(source->FDisplayUnchecked);
    SetDisplayGrayed(source->FDisplayGrayed);
    SetFullFocusRect(source->FFullFocusRect);
    // Passes the field itself, not GetGlyph, so that a source without a strip clears this one and
    // does not gain an empty bitmap.
    SetGlyph(source->FGlyph.get());
    SetGlyphCount(source->FGlyphCount);
    SetMultiLine(source->FMultiLine);
    SetNullStyle(source->FNullStyle);
    SetUseAlignmentWhenInplace(source->FUseAlignmentWhenInplace);
    // The values go as one group, and only a group the setters would accept.
    const Variant& c = source->FValueChecked;
    const Variant& u = source->FValueUnchecked;
    const Variant& g = source->FValueGrayed;
    auto differ = [](const Variant& A, const Variant& B) {
      return VarIsNull(A) ? !VarIsNull(B) : !VarSameTypeAndValue(A, B);
    };
    // The fields are written directly because the setters would judge each value against the old
    // ones: copying a source with checked = false and unchecked = true onto the defaults would
    // fail at the first step, false being still the unchecked value. A group with a null checked
    // or unchecked value, or with duplicates, is skipped whole and the present three stay.
    if (!VarIsNull(c) && !VarIsNull(u) && differ(c, u) && differ(c, g) && differ(u, g)) {
      FValueChecked = c;
      FValueUnchecked = u;
      FValueGrayed = g;
      NotifyChanged();
    }
  } catch (...) {
    UnlockChanges(true);
    throw;
  }
  UnlockChanges(true);
}

// The Default entries stand for the fields' initial values and must be changed together with them,
// as a property at its default is not written out.
TAVREN_CLASS_IMPL_PUBLISHED(
    TkvCheckBoxProperties,
    PROPERTY_AS(Alignment, GetHorzAlignment, SetHorzAlignment)
        .Stored<&TkvCustomCheckBoxProperties::IsHorzAlignmentStored>(),
    PROPERTY(AllowGrayed).Default(false), PROPERTY(AssignedValues), PROPERTY(Caption).Stored(false),
    PROPERTY(ClearKey).Default(0),
    PROPERTY(DisplayChecked).Stored<&TkvCustomCheckBoxProperties::IsDisplayCheckedStored>(),
    PROPERTY(DisplayUnchecked).Stored<&TkvCustomCheckBoxProperties::IsDisplayUncheckedStored>(),
    PROPERTY(DisplayGrayed).Stored<&TkvCustomCheckBoxProperties::IsDisplayGrayedStored>(),
    PROPERTY(FullFocusRect).Default(false), PROPERTY(Glyph), PROPERTY(GlyphCount).Default(6),
    PROPERTY(ImmediatePost).Default(false), PROPERTY(MultiLine).Default(false),
    PROPERTY(NullStyle).Default(nssGrayedChecked),
    PROPERTY(ReadOnly).Stored<&TkvCustomEditProperties::IsReadOnlyStored>(),
    PROPERTY(UseAlignmentWhenInplace).Default(false),
    PROPERTY(ValueChecked).Stored<&TkvCustomCheckBoxProperties::IsValueCheckedStored>(),
    PROPERTY(ValueGrayed).Stored<&TkvCustomCheckBoxProperties::IsValueGrayedStored>(),
    PROPERTY(ValueUnchecked).Stored<&TkvCustomCheckBoxProperties::IsValueUncheckedStored>(),
    PROPERTY(OnChange), PROPERTY(OnEditValueChanged), PROPERTY(OnValidate))

// ---- Unit start and end -------------------------------------------------------------------------

namespace {

// Starts not yet matched by an end; registration happens on the step from 0 to 1 and is undone on
// the step back to 0.
Integer GCheckBoxPropertiesStartCount = 0;
std::unique_ptr<TBitmap> GCheckMarkMask;

// White where the unchecked and checked classic boxes agree, black where they differ: the mark.
std::unique_ptr<TBitmap> BuildCheckMarkMask() {
  // The same size that CheckSize reports for a classic box, so the mask fits the box pixel for
  // pixel.
  const TSize size = SharedCheckBoxSize();
  auto draw = [&](UINT Flags) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(size.cx, size.cy);
    RECT r{0, 0, size.cx, size.cy};
    DrawFrameControl(bitmap->GetCanvas()->GetHandle(), &r, DFC_BUTTON, DFCS_BUTTONCHECK | Flags);
    return bitmap;
  };
  // Two drawings that differ in the checked flag alone, so edge and background cancel out and the
  // mark remains.
  std::unique_ptr<TBitmap> unchecked = draw(0), checked = draw(DFCS_CHECKED);
  auto mask = std::make_unique<TBitmap>();
  mask->SetSize(size.cx, size.cy);
  for (Integer y = 0; y < size.cy; ++y)
    for (Integer x = 0; x < size.cx; ++x) {
      // Pixel by pixel is slow, but it runs once per start: a 13 by 13 box means 169 comparisons.
      const bool same = unchecked->GetCanvas()->GetPixel(x, y) == checked->GetCanvas()->GetPixel(x, y);
      mask->GetCanvas()->SetPixel(x, y, same ? clWhite : clBlack);
    }
  return mask;
}

}  // namespace

// Lends the mask without giving up ownership. Null before the first start and after the last end,
// so callers must test it.
TBitmap* CheckMarkMask() { return GCheckMarkMask.get(); }

// ---- Filter rows -----------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvFilterCheckBoxHelper)

void TkvFilterCheckBoxHelper::InitFilterProperties(TkvCustomEditProperties* Properties,
                                                   TkvCustomEditProperties* Source, bool KeepButtons) {
  TkvFilterComboBoxHelper::InitFilterProperties(Properties, Source, KeepButtons);
  auto* combo = dynamic_cast<TkvCustomComboBoxProperties*>(Properties);
  auto* box = dynamic_cast<TkvCustomCheckBoxProperties*>(Source);
  if (!combo || !box) return;
  TStrings* items = combo->GetItems();
  // Drops whatever the base call put in. The order of the two rows that follow is a contract:
  // ReadFilterValue and WriteFilterValue take 0 as checked and 1 as unchecked.
  items->Clear();
  items->Add(box->EditValueToDisplayText(box->GetValueChecked(), true));
  items->Add(box->EditValueToDisplayText(box->GetValueUnchecked(), true));
  combo->SetDropDownListStyle(lsFixedList);
  combo->AttachDefaultValuesProvider(nullptr);
  ClearPropertiesEvents(combo);
}

void TkvFilterCheckBoxHelper::ReadFilterValue(TkvCustomEdit* Editor, TkvCustomEditProperties* Properties,
                                              Variant& Value, String& Text) {
  auto* combo = dynamic_cast<TkvCustomComboBox*>(Editor);
  auto* box = dynamic_cast<TkvCustomCheckBoxProperties*>(Properties);
  // A missing or foreign editor counts as no selection, so it ends in the same null value and
  // empty text.
  const Integer index = combo ? combo->GetItemIndex() : -1;
  if (!box || index < 0 || index > 1) {
    Value = Null();
    Text.clear();
    return;
  }
  // Gives the box's own value, not the row's text, so that the filter compares against what the
  // data holds.
  Value = index == 0 ? box->GetValueChecked() : box->GetValueUnchecked();
  Text = box->EditValueToDisplayText(Value, true);
}

void TkvFilterCheckBoxHelper::WriteFilterValue(TkvCustomEdit* Editor, TkvCustomEditProperties* Properties,
                                               const Variant& Value) {
  auto* combo = dynamic_cast<TkvCustomComboBox*>(Editor);
  auto* box = dynamic_cast<TkvCustomCheckBoxProperties*>(Properties);
  if (!combo || !box) return;
  switch (box->StateOf(Value)) {
    case cbsChecked: combo->SetItemIndex(0); break;
    case cbsUnchecked: combo->SetItemIndex(1); break;
    // Grayed has no row of its own: the selection is cleared, and ReadFilterValue reads that back
    // as null.
    case cbsGrayed: combo->SetItemIndex(-1); break;
  }
}

TkvFilterOperators TkvFilterCheckBoxHelper::FilterOperatorSet(TkvValueTypeClass, bool) {
  return TkvFilterOperators(0x606);
}

// Calls may nest; only the first does the work.
void kvCheckBoxStart() {
  if (GCheckBoxPropertiesStartCount++ > 0) return;
  RegisterClasses({TkvCheckBox::ClassInfo(), TkvCheckBoxProperties::ClassInfo()});
  EditPropertiesRegistry()->AddClass(TkvCheckBoxProperties::ClassInfo(), ResourceStringText(skvCheckBoxDescription));
  TheFilterEditsController()->AddHelper(TkvCheckBoxProperties::ClassInfo(), FilterEditHelperOf<TkvFilterCheckBoxHelper>());
  GCheckMarkMask = BuildCheckMarkMask();
}

void kvCheckBoxEnd() {
  // An end without a start is ignored, and after three starts only the third end passes. The mask
  // goes at that point, so nothing may keep the pointer from CheckMarkMask beyond it.
  if (GCheckBoxPropertiesStartCount == 0 || --GCheckBoxPropertiesStartCount > 0) return;
  GCheckMarkMask.reset();
  TheFilterEditsController()->RemoveHelper(TkvCheckBoxProperties::ClassInfo(),
                                           FilterEditHelperOf<TkvFilterCheckBoxHelper>());
  UnRegisterClass(TkvCheckBoxProperties::ClassInfo());
  UnRegisterClass(TkvCheckBox::ClassInfo());
}
