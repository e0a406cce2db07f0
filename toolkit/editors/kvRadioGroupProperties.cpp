// The radio group's items and Properties (value mapping), its filter helper and the unit.

#include "rtl/ClassRegistry.h"
#include "rtl/Resources.h"
#include "toolkit/editors/kvEditFilterHelpers.h"
#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/editors/kvRadioGroup.h"
#include "toolkit/editors/kvVariants.h"

// Maps edit values to radio items and back, for the editor and for filters. IndexOfValue is the
// centre of it: the display text, the display value, the equality test and the writing of a filter
// value all go through it. A filter shows the items in a combo box whose lines stand in item
// order, so a combo index is also an item index. The start and end functions register the classes
// and take them out again under a shared use count.
TAVREN_CLASS_IMPL_PUBLISHED(TkvRadioGroupItem, PROPERTY(Caption),
                            PROPERTY(Value).Stored<&TkvRadioGroupItem::IsValueStored>(),
                            PROPERTY(Tag).Stored<&TkvButtonGroupItem::IsTagStored>())
TAVREN_CLASS_IMPL(TkvRadioGroupItems)
TAVREN_CLASS_IMPL(TkvCustomRadioGroupProperties)
TAVREN_CLASS_IMPL_PUBLISHED(
    TkvRadioGroupProperties, PROPERTY(AssignedValues), PROPERTY(ClearKey).Default(0), PROPERTY(Columns).Default(1),
    PROPERTY(DefaultCaption).Stored<&TkvCustomRadioGroupProperties::IsDefaultCaptionStored>(),
    PROPERTY(DefaultValue).Stored<&TkvCustomRadioGroupProperties::IsDefaultValueStored>(),
    PROPERTY(ImmediatePost).Default(false), PROPERTY_AS(Items, GetRadioItems, SetRadioItems),
    PROPERTY(ReadOnly).Stored<&TkvCustomEditProperties::IsReadOnlyStored>(), PROPERTY(WordWrap).Default(false),
    PROPERTY(OnChange), PROPERTY(OnEditValueChanged))
TAVREN_CLASS_IMPL(TkvFilterRadioGroupHelper)

// ---- Items ------------------------------------------------------------------------------------

void TkvRadioGroupItem::Assign(TPersistent* Source) {
  // The value exists only on radio items. A source of another type leaves it alone, and the base
  // class decides what to do with the rest.
  if (auto* source = dynamic_cast<TkvRadioGroupItem*>(Source)) SetValue(source->FValue);
  TkvButtonGroupItem::Assign(Source);
}

void TkvRadioGroupItem::SetValue(const Variant& Value) {
  // The type counts as well as the value, so going from the number 1 to the text "1" is a change
  // and is reported. IndexOfValue compares more loosely.
  if (VarSameTypeAndValue(FValue, Value)) return;
  FValue = Value;
  ReportChange();
}

TkvRadioGroupItem* TkvRadioGroupItems::AddItem(const String& Caption, const Variant& Value) {
  // The cast holds because CreateItems hands the collection TkvRadioGroupItem as its item class.
  auto* item = static_cast<TkvRadioGroupItem*>(Add());
  item->SetCaption(Caption);
  item->SetValue(Value);
  return item;
}

// ---- Properties -------------------------------------------------------------------------------

TkvCustomRadioGroupProperties::TkvCustomRadioGroupProperties(TPersistent* AOwner)
    : TkvCustomButtonGroupProperties(AOwner), FDefaultCaption(ResourceStringText(skvRadioGroupDefaultCaption)) {}

void TkvCustomRadioGroupProperties::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvCustomRadioGroupProperties*>(Source);
  // A source that is not a radio group's Properties has none of the fields copied below, so the
  // base class handles it alone.
  if (!source) return TkvCustomButtonGroupProperties::Assign(Source);
  // Each setter below can report a change. The lock holds these reports back until all fields are
  // copied, so nobody sees a half-copied state, and it is released on an exception too.
  LockChanges();
  try {
    TkvCustomButtonGroupProperties::Assign(Source);
    SetDefaultCaption(source->FDefaultCaption);
    SetDefaultValue(source->FDefaultValue);
    SetWordWrap(source->GetWordWrap());
  } catch (...) {
    UnlockChanges(true);
    throw;
  }
  UnlockChanges(true);
}

TClass TkvCustomRadioGroupProperties::GetEditorClass() { return TkvRadioGroup::ClassInfo(); }

TClassOf<TkvCustomEditViewData> TkvCustomRadioGroupProperties::GetViewDataClass() {
  return TkvCustomRadioGroupViewData::ClassInfo();
}

TClassOf<TkvCustomEditViewInfo> TkvCustomRadioGroupProperties::GetViewInfoClass() {
  return TkvCustomRadioGroupViewInfo::ClassInfo();
}

TkvButtonGroupItems* TkvCustomRadioGroupProperties::CreateItems() {
  // Naming TkvRadioGroupItem here is what lets AddItem and the other code of this class treat
  // every item as a radio item.
  return new TkvRadioGroupItems(this, TkvRadioGroupItem::ClassInfo());
}

// There are no more columns than items, and at least one. Three columns with two items give 2, and
// an empty group gives 1.
Integer TkvCustomRadioGroupProperties::EffectiveColumns() { return std::max(std::min(GetColumns(), ItemCount()), 1); }

bool TkvCustomRadioGroupProperties::IsDefaultCaptionStored() {
  // A caption equal to the resource text is not written out, so a form that did not change it
  // shows the text of the language it runs in.
  return FDefaultCaption != ResourceStringText(skvRadioGroupDefaultCaption);
}

void TkvCustomRadioGroupProperties::SetDefaultValue(const Variant& Value) {
  if (VarSameTypeAndValue(FDefaultValue, Value)) return;
  FDefaultValue = Value;
  NotifyChanged();
}

// Finds the first item that stands for the value, or -1. An item with its own value is matched by
// that value only. Given "Red" without a value and "Blue" with the value 7, "Red" gives 0, 7 gives
// 1, and "Blue" gives -1. When two items match, the lower index wins.
Integer TkvCustomRadioGroupProperties::IndexOfValue(const Variant& EditValue) {
  TkvRadioGroupItems* items = GetRadioItems();
  for (Integer i = 0; i < items->GetCount(); ++i) {
    TkvRadioGroupItem* item = items->GetRadioItem(i);
    if (VarIsNull(item->GetValue())) {
      // An item without a value stands for its caption; no value (Null) is never a caption, or
      // clearing the group would check an item with an empty caption.
      if (!VarIsNull(EditValue) && item->GetCaption() == VarToStr(EditValue)) return i;
    } else if (VarEqualsLoose(item->GetValue(), EditValue)) {
      return i;
    }
  }
  return -1;
}

bool TkvCustomRadioGroupProperties::DisplayValuesEqual(const Variant& A, const Variant& B) {
  // Two values are equal here when they select the same item. Two different values that match no
  // item both give -1 and so count as equal too.
  return IndexOfValue(A) == IndexOfValue(B);
}

String TkvCustomRadioGroupProperties::EditValueToDisplayText(const Variant& EditValue, bool) {
  const Integer index = IndexOfValue(EditValue);
  // A value that matches no item shows the default caption.
  return index < 0 ? FDefaultCaption : GetRadioItems()->GetRadioItem(index)->GetCaption();
}

void TkvCustomRadioGroupProperties::MakeDisplayValue(const Variant& EditValue, Variant& DisplayValue, bool) {
  // The display value is the item's index, and -1 stands for no match.
  DisplayValue = Variant(IndexOfValue(EditValue));
}

// ---- Filter helper ----------------------------------------------------------------------------

void TkvFilterRadioGroupHelper::InitFilterProperties(TkvCustomEditProperties* Properties,
                                                     TkvCustomEditProperties* Source, bool) {
  auto* combo = dynamic_cast<TkvCustomComboBoxProperties*>(Properties);
  auto* radio = dynamic_cast<TkvCustomRadioGroupProperties*>(Source);
  // Both sides have to be of the expected type; otherwise the target is left as it was.
  if (!combo || !radio) return;
  // Old lines go first, so that line numbers and item indexes agree. ReadFilterValue and
  // WriteFilterValue depend on this.
  combo->GetItems()->Clear();
  TkvRadioGroupItems* items = radio->GetRadioItems();
  for (Integer i = 0; i < items->GetCount(); ++i) combo->GetItems()->Add(items->GetRadioItem(i)->GetCaption());
  // A fixed list lets the user pick a line but not type a text that belongs to no item.
  combo->SetDropDownListStyle(lsFixedList);
  combo->AttachDefaultValuesProvider(nullptr);
  ClearPropertiesEvents(combo);
}

void TkvFilterRadioGroupHelper::ReadFilterValue(TkvCustomEdit* Editor, TkvCustomEditProperties* Properties,
                                                Variant& Value, String& Text) {
  auto* radio = dynamic_cast<TkvCustomRadioGroupProperties*>(Properties);
  auto* combo = dynamic_cast<TkvCustomTextEdit*>(Editor);
  if (!radio || !combo) return TkvFilterComboBoxHelper::ReadFilterValue(Editor, Properties, Value, Text);
  const Integer index = combo->GetItemIndex();
  // With no line chosen, or an index beyond the items, the filter gets the default value and
  // caption, just as PrepareEditValue falls back in the group itself.
  if (index < 0 || index >= radio->ItemCount()) {
    Value = radio->GetDefaultValue();
    Text = radio->GetDefaultCaption();
    return;
  }
  TkvRadioGroupItem* item = radio->GetRadioItems()->GetRadioItem(index);
  // The value an editor of the group would hold for the item.
  Value = VarIsNull(item->GetValue()) ? Variant(item->GetCaption()) : item->GetValue();
  // Text is what the user reads and Value is what is compared, so the two differ for an item that
  // has a value of its own.
  Text = item->GetCaption();
}

void TkvFilterRadioGroupHelper::WriteFilterValue(TkvCustomEdit* Editor, TkvCustomEditProperties* Properties,
                                                 const Variant& Value) {
  auto* radio = dynamic_cast<TkvCustomRadioGroupProperties*>(Properties);
  // A value without an item gives -1, which leaves no line of the combo box selected.
  if (auto* combo = dynamic_cast<TkvCustomTextEdit*>(Editor); combo && radio)
    combo->SetItemIndex(radio->IndexOfValue(Value));
}

TkvFilterOperators TkvFilterRadioGroupHelper::FilterOperatorSet(TkvValueTypeClass, bool Extended) {
  return ListFilterOperators(Extended);
}

// ---- Unit -------------------------------------------------------------------------------------

namespace {

// Number of starts not yet matched by an end. The registrations exist while it is above zero.
Integer GRadioGroupPropertiesStartCount = 0;

}  // namespace

void kvRadioGroupStart() {
  // Only the first start registers; later ones just raise the count.
  if (GRadioGroupPropertiesStartCount++ > 0) return;
  RegisterClasses({TkvRadioGroup::ClassInfo(), TkvRadioGroupProperties::ClassInfo(), TkvRadioButton::ClassInfo()});
  EditPropertiesRegistry()->AddClass(TkvRadioGroupProperties::ClassInfo(),
                                     ResourceStringText(skvEditRadioGroupDescription));
  TheFilterEditsController()->AddHelper(TkvRadioGroupProperties::ClassInfo(),
                                        FilterEditHelperOf<TkvFilterRadioGroupHelper>());
}

void kvRadioGroupEnd() {
  // An end without a start is ignored, so the count does not fall below zero. After two starts,
  // the first end goes from 2 to 1 and returns, and the second reaches 0 and unregisters.
  if (GRadioGroupPropertiesStartCount == 0 || --GRadioGroupPropertiesStartCount > 0) return;
  UnRegisterClass(TkvRadioButton::ClassInfo());
  UnRegisterClass(TkvRadioGroupProperties::ClassInfo());
  UnRegisterClass(TkvRadioGroup::ClassInfo());
  // The Properties registry goes with the edit framework's end.
  TheFilterEditsController()->RemoveHelper(TkvRadioGroupProperties::ClassInfo(),
                                           FilterEditHelperOf<TkvFilterRadioGroupHelper>());
}
