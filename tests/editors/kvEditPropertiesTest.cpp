/*
 * Checks the properties objects that editors share: when a value counts as assigned, when a change
 * is notified, what a default values provider supplies and what Assign carries over. Small
 * subclasses override one or two virtual methods to fix an input, and a ChangeCounter attached to
 * the properties counts notifications. A read takes the properties' own assigned value first and
 * falls back to the attached provider, then to the built-in default. Properties do not own their
 * provider, so the tests free it themselves or let it go out of scope. The last tests cover two
 * process-wide lists, the registry of properties classes and the list of live properties objects,
 * and leave no entry of their own in either.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "EditTestProperties.h"
#include "rtl/Resources.h"
#include "rtl/SysUtils.h"

namespace {


// Stands in for a data field: it offers right alignment and a maximum of 50, while the two fields
// let a test switch the read-only and can-modify answers, even after the provider is attached.
class CountingProvider : public TkvCustomEditDefaultValuesProvider {
  TAVREN_CLASS(CountingProvider, TkvCustomEditDefaultValuesProvider)
 public:
  using TkvCustomEditDefaultValuesProvider::TkvCustomEditDefaultValuesProvider;
  TAlignment ProvidedAlignment() override { return taRightJustify; }
  double ProvidedMaxValue() override { return 50; }
  bool ProvidedReadOnly() override { return readOnly; }
  bool ProvidedCanModify() override { return canModify; }
  bool readOnly = false;
  bool canModify = true;
};
TAVREN_CLASS_IMPL(CountingProvider)

TEST(EditAlignment, SetHorzMarksAssignedEvenAtTheDefaultAndVertStoresOnlyADifference) {
  TkvEditAlignment alignment(nullptr);
  Integer changes = 0;
  struct Counter : TObject {
    Integer* n = nullptr;
    void Changed(TObject*) { ++*n; }
  } counter;
  counter.n = &changes;
  alignment.SetOnChanged(MakeEvent<&Counter::Changed>(&counter));
  EXPECT_FALSE(alignment.IsHorzStored());
  alignment.SetHorz(taLeftJustify);
  EXPECT_TRUE(alignment.IsHorzStored());
  alignment.SetHorz(taLeftJustify);
  alignment.SetVert(taTopJustify);
  // Only the first SetHorz has notified: it turned an unassigned value into an assigned one,
  // although left was already the value shown. The repeated SetHorz and the SetVert to the current
  // top alignment changed nothing.
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(alignment.IsVertStored());
  alignment.SetVert(taVCenter);
  EXPECT_TRUE(alignment.IsVertStored());
  alignment.Reset();
  EXPECT_FALSE(alignment.IsHorzStored());
  // The other two notifications come from SetVert(taVCenter) and from Reset, which also drops the
  // assigned mark of Horz.
  EXPECT_EQ(changes, 3);
}

// A value equal to the default still counts as a change while its flag is unset. SetMaxValue(0)
// therefore notifies once although the maximum already reads 0, and the second call finds both
// flag and value in place and stays silent. SetReadOnly(false) follows the same rule and brings
// the count to 2.
TEST(EditProperties, BoundsSetTheirFlagAndNotifyOnce) {
  TTestEditProperties properties(nullptr);
  ChangeCounter counter;
  counter.Attach(&properties);
  properties.SetMaxValue(0);
  EXPECT_TRUE(properties.GetAssignedValues()->GetMaxValue());
  EXPECT_EQ(counter.count, 1);
  properties.SetMaxValue(0);
  EXPECT_EQ(counter.count, 1);
  properties.SetReadOnly(false);
  EXPECT_TRUE(properties.IsReadOnlyStored());
  EXPECT_EQ(counter.count, 2);
}

// A kind whose assigned values hold a flag of its own, copied by the values' Assign.
class TKindValues : public TTestEditPropertiesValues {
  TAVREN_CLASS(TKindValues, TTestEditPropertiesValues)
 public:
  using TTestEditPropertiesValues::TTestEditPropertiesValues;
  void Assign(TPersistent* Source) override {
    TTestEditPropertiesValues::Assign(Source);
    // A source of another class has no such flag, so the cast gives null and the target keeps its
    // own.
    if (auto* source = dynamic_cast<TKindValues*>(Source)) kindFlag = source->kindFlag;
  }
  bool kindFlag = false;
};
TAVREN_CLASS_IMPL(TKindValues)

class TKindProperties : public TTestEditProperties {
  TAVREN_CLASS(TKindProperties, TTestEditProperties)
 public:
  using TTestEditProperties::TTestEditProperties;
  // The base class creates its assigned values from the class returned here. The static_cast in
  // Values relies on that, so the two must name the same class.
  TkvCustomEditPropertiesValuesClass GetAssignedValuesClass() override { return TKindValues::ClassInfo(); }
  TKindValues* Values() { return static_cast<TKindValues*>(GetAssignedValues()); }
};
TAVREN_CLASS_IMPL(TKindProperties)

TEST(EditProperties, AssignKeepsAnUnassignedBoundUnassignedAndLeavesAKindsFlagsToTheKind) {
  {
    // Only MaxValue, MinValue and ReadOnly follow the source; a kind's own flag is its Assign's.
    TKindProperties source(nullptr), target(nullptr);
    target.Values()->kindFlag = true;
    source.SetReadOnly(true);
    target.Assign(&source);
    // The source's flag is false, so a true here shows that assigning properties does not go
    // through the values' own Assign, which would have overwritten it.
    EXPECT_TRUE(target.Values()->kindFlag);
    EXPECT_TRUE(target.GetAssignedValues()->GetReadOnly());
  }

  TTestEditProperties source(nullptr), target(nullptr);
  target.SetMinValue(5);
  source.SetValidateOnEnter(true);
  source.SetUseLeftAlignmentOnEditing(false);
  target.Assign(&source);
  // An unassigned source clears the target's bound: the 5 set above is gone and the minimum reads
  // 0 again, instead of staying behind as a leftover of the target.
  EXPECT_FALSE(target.GetAssignedValues()->GetMinValue());
  EXPECT_EQ(target.GetMinValue(), 0);
  EXPECT_TRUE(target.GetValidateOnEnter());
  EXPECT_FALSE(target.GetUseLeftAlignmentOnEditing());
  source.SetMaxValue(7);
  target.Assign(&source);
  EXPECT_TRUE(target.GetAssignedValues()->GetMaxValue());
  EXPECT_EQ(target.GetMaxValue(), 7);
}

// The copy reads the source's data defaults (or none, as the source does) until they go.
TEST(EditProperties, AssignCarriesTheSourcesProvider) {
  TTestEditProperties source(nullptr), target(nullptr);
  auto* own = new CountingProvider(nullptr);
  target.AttachDefaultValuesProvider(own);
  // The source has no provider, so the assignment takes away the one the target had. The maximum
  // then drops from the provider's 50 to the plain default of 0.
  target.Assign(&source);
  EXPECT_EQ(target.GetDefaultValuesProvider(), nullptr);
  EXPECT_EQ(target.GetMaxValue(), 0);
  auto* field = new CountingProvider(nullptr);
  source.AttachDefaultValuesProvider(field);
  target.Assign(&source);
  // The target points at the same provider object as the source, not at a copy of it.
  EXPECT_EQ(target.GetDefaultValuesProvider(), field);
  EXPECT_EQ(target.GetMaxValue(), 50);
  delete field;
  // A provider that is deleted clears the pointer in the properties attached to it, including the
  // target that got it only through Assign.
  EXPECT_EQ(target.GetDefaultValuesProvider(), nullptr);
  // Detaching did not free this provider, so the test still has to.
  delete own;
}

// A kind that edits with its own alignment says so by its default, which is then not stored.
class RightOnEditingProperties : public TTestEditProperties {
  TAVREN_CLASS(RightOnEditingProperties, TTestEditProperties)
 public:
  using TTestEditProperties::TTestEditProperties;
  bool DefaultUseLeftAlignmentOnEditing() override { return false; }
};
TAVREN_CLASS_IMPL(RightOnEditingProperties)

TEST(EditProperties, UseLeftAlignmentOnEditingStartsAtTheKindsDefault) {
  // In C++ a virtual call made from a base constructor does not reach an override in the derived
  // class. The kind's default therefore has to be read once the object is fully built, which
  // creating it through its class reference puts to the test.
  std::unique_ptr<TkvCustomEditProperties> properties(
      static_cast<TkvCustomEditProperties*>(RightOnEditingProperties::ClassInfo()->Create(nullptr)));
  EXPECT_FALSE(properties->GetUseLeftAlignmentOnEditing());
  EXPECT_FALSE(properties->IsUseLeftAlignmentOnEditingStored());
  properties->SetUseLeftAlignmentOnEditing(true);
  // Stored means different from the kind's own default, so here true is stored and false is not,
  // the reverse of a kind whose default is true.
  EXPECT_TRUE(properties->IsUseLeftAlignmentOnEditingStored());
}

// Only an editor shows its data defaults at once: Properties of another owner hear nothing.
TEST(EditProperties, AttachingAProviderNotifiesOnlyAnEditorsProperties) {
  TControl control(nullptr);
  // Neither having no owner nor having a plain control as owner makes the properties an editor's,
  // so both attaching and detaching must leave the count at 0.
  for (TPersistent* owner : {static_cast<TPersistent*>(nullptr), static_cast<TPersistent*>(&control)}) {
    TTestEditProperties properties(owner);
    ChangeCounter counter;
    counter.Attach(&properties);
    CountingProvider provider(nullptr);
    properties.AttachDefaultValuesProvider(&provider);
    properties.AttachDefaultValuesProvider(nullptr);
    EXPECT_EQ(counter.count, 0) << (owner ? "control" : "none");
  }
}

// The alignment travels as the source shows it, and a new alignment alone is a change: the
// owner hears of it once.
TEST(EditProperties, AssignCarriesTheAlignmentAsTheSourceShowsItAndNotifies) {
  TTestEditProperties source(nullptr), target(nullptr);
  source.GetAlignment()->SetVert(taVCenter);
  ChangeCounter counter;
  counter.Attach(&target);
  target.Assign(&source);
  // The vertical alignment is the only difference between the two objects, so this one
  // notification can come from nothing else.
  EXPECT_EQ(counter.count, 1);
  EXPECT_EQ(target.GetAlignment()->GetVert(), taVCenter);
  EXPECT_FALSE(target.GetAlignment()->IsHorzStored());
  // An unassigned Horz arrives at the source's default: here its provider's.
  auto* provider = new CountingProvider(nullptr);
  source.AttachDefaultValuesProvider(provider);
  target.Assign(&source);
  EXPECT_EQ(target.GetAlignment()->GetHorz(), taRightJustify);
  // The target shows right alignment without having it assigned. If Assign set the shown value
  // through SetHorz, it would become stored and would no longer follow the default.
  EXPECT_FALSE(target.GetAlignment()->IsHorzStored());
  delete provider;
  source.GetAlignment()->SetHorz(taCenter);
  target.Assign(&source);
  EXPECT_EQ(target.GetAlignment()->GetHorz(), taCenter);
  // Center was set on the source itself, so this time the assigned mark travels along with the
  // value.
  EXPECT_TRUE(target.GetAlignment()->IsHorzStored());
}

// The three setters between the locks are gathered into at most one notification. The inner unlock
// only lowers the depth from 2 to 1 and stays silent although it asks to notify. The argument of
// the outermost unlock alone decides: with false the count stays 0, so the inner call's true is
// not remembered.
TEST(EditProperties, NestedLocksNotifyOnceAtTheOutermostUnlockAndNeverWithoutNotify) {
  struct Case {
    bool notify;
    Integer expected;
  };
  for (Case c : {Case{true, 1}, Case{false, 0}}) {
    TTestEditProperties properties(nullptr);
    ChangeCounter counter;
    counter.Attach(&properties);
    properties.LockChanges();
    properties.LockChanges();
    properties.SetAutoSelect(false);
    properties.SetBeepOnError(true);
    properties.SetClearKey(46);
    properties.UnlockChanges(true);
    EXPECT_EQ(counter.count, 0);
    properties.UnlockChanges(c.notify);
    EXPECT_EQ(counter.count, c.expected) << "notify " << c.notify;
    // An unmatched unlock is ignored.
    properties.UnlockChanges(true);
    EXPECT_EQ(counter.count, c.expected);
  }
}

// Follows one provider from attaching to deletion. Its answers show through wherever the
// properties have no assigned value of their own, and none of them becomes stored.
TEST(EditProperties, ProviderSuppliesDefaultsUntilItGoes) {
  TTestEditProperties properties(nullptr);
  auto* provider = new CountingProvider(nullptr);
  properties.AttachDefaultValuesProvider(provider);
  EXPECT_EQ(properties.GetMaxValue(), 50);
  EXPECT_EQ(properties.GetAlignment()->GetHorz(), taRightJustify);
  EXPECT_FALSE(properties.GetAlignment()->IsHorzStored());
  provider->readOnly = true;
  // The provider was changed after it was attached, so its answer is asked for on each read and
  // not copied when attaching.
  EXPECT_TRUE(properties.GetReadOnly());
  EXPECT_FALSE(properties.CanModify());
  properties.SetReadOnly(false);
  // An assigned false is not the same as no value: it overrules the provider, which still says
  // read-only.
  EXPECT_TRUE(properties.CanModify());
  delete provider;
  EXPECT_EQ(properties.GetDefaultValuesProvider(), nullptr);
  EXPECT_EQ(properties.GetMaxValue(), 0);
}

// Properties whose display format options and value format kinds a case sets.
class FormatOptionsProperties : public TTestEditProperties {
  TAVREN_CLASS(FormatOptionsProperties, TTestEditProperties)
 public:
  using TTestEditProperties::TTestEditProperties;
  Byte GetDisplayFormatOptions() override { return options; }
  // Without focus the kind is fixed at 1. A focusedKind of 1 thus means that the same kind applies
  // with and without focus.
  Integer GetValueFormatKind(bool Focused) override { return Focused ? focusedKind : 1; }
  Byte options = 0;
  Integer focusedKind = 0;
};
TAVREN_CLASS_IMPL(FormatOptionsProperties)

// Defines a display format only for data that accepts currency.
class CurrencyFormatProvider : public TkvCustomEditDefaultValuesProvider {
  TAVREN_CLASS(CurrencyFormatProvider, TkvCustomEditDefaultValuesProvider)
 public:
  using TkvCustomEditDefaultValuesProvider::TkvCustomEditDefaultValuesProvider;
  bool IsDisplayFormatDefined(bool AcceptCurrency) override { return AcceptCurrency; }
};
TAVREN_CLASS_IMPL(CurrencyFormatProvider)

// Bit 0 of the options allows the provider's format; bit 1 is handed inverted to it.
TEST(EditProperties, TheProvidersDisplayFormatFollowsTheOptionBits) {
  struct Case {
    Byte options;
    bool provider;
    bool focused;
    Integer focusedKind;
    bool hasDefault;
    bool usesProvider;
  };
  // With options 3, bit 0 lets the provider be asked, and bit 1 is set, so AcceptCurrency arrives
  // as false and the provider declines. With options 1, bit 1 is clear, the provider gets true and
  // accepts. UsesProviderDisplayFormat takes no focus argument, which is why the second and fourth
  // rows agree on it and differ only in hasDefault.
  const Case cases[] = {
      {0, true, false, 0, false, false},  // the editor supports no display format
      {1, true, false, 0, true, true},    // asked with currency accepted
      {3, true, false, 0, false, false},  // asked without currency
      {1, true, true, 0, false, true},    // a focused editor shows no default format
      {1, false, false, 0, false, false}, // no provider, no format
      {1, true, false, 1, true, false},   // a display format also while focused: not the provider's
  };
  for (const Case& c : cases) {
    FormatOptionsProperties properties(nullptr);
    properties.options = c.options;
    properties.focusedKind = c.focusedKind;
    CurrencyFormatProvider provider(nullptr);
    if (c.provider) properties.AttachDefaultValuesProvider(&provider);
    EXPECT_EQ(properties.HasDefaultDisplayFormat(c.focused), c.hasDefault) << int(c.options) << c.provider << c.focused;
    EXPECT_EQ(properties.UsesProviderDisplayFormat(), c.usesProvider) << int(c.options) << c.provider << c.focusedKind;
    // The provider is declared after the properties and so is destroyed before them; it is
    // detached while both still exist.
    properties.AttachDefaultValuesProvider(nullptr);
  }
}

// An assigned ReadOnly decides alone: the first case may modify although its provider says
// read-only and not modifiable. With ReadOnly unassigned the provider must allow it on both
// counts, so either a true readOnly or a false canModify is enough to refuse. With neither an
// assigned value nor a provider, modifying is allowed.
TEST(EditProperties, CanModifyFollowsReadOnlyAndTheProvider) {
  struct Case {
    int readOnly;  // -1 unassigned
    bool providerReadOnly, providerCanModify, withProvider, expected;
  };
  const Case cases[] = {
      {0, true, false, true, true},     {1, false, true, true, false},   {-1, false, false, true, false},
      {-1, false, true, true, true},    {-1, true, true, true, false},   {-1, false, true, false, true},
  };
  for (const Case& c : cases) {
    TTestEditProperties properties(nullptr);
    CountingProvider provider(nullptr);
    provider.readOnly = c.providerReadOnly;
    provider.canModify = c.providerCanModify;
    if (c.withProvider) properties.AttachDefaultValuesProvider(&provider);
    if (c.readOnly >= 0) properties.SetReadOnly(c.readOnly == 1);
    // The case number is the distance of c from the start of the array. This works only because c
    // is a reference to the element; a copy would have an unrelated address.
    EXPECT_EQ(properties.CanModify(), c.expected) << "case " << (&c - cases);
    properties.AttachDefaultValuesProvider(nullptr);
  }
}

TEST(EditProperties, ADestroyingOwnerIsNotNotified) {
  auto* owner = new TComponent(nullptr);
  TTestEditProperties properties(owner);
  ChangeCounter counter;
  counter.Attach(&properties);
  // This only marks the owner as being destroyed. The object still exists until the delete below,
  // so the silence comes from that state and not from a missing owner.
  owner->Destroying();
  properties.SetAutoSelect(false);
  EXPECT_EQ(counter.count, 0);
  delete owner;
}

TEST(EditProperties, DefaultValidationTextAndFeatures) {
  TTestEditProperties properties(nullptr);
  EXPECT_EQ(properties.DefaultValidationErrorText(0), "Invalid input value. Use escape key to abandon changes");
  EXPECT_EQ(properties.GetSupportedFeatures(), 0);
  properties.GetButtons()->AddButton();
  EXPECT_EQ(properties.GetSupportedFeatures(), 32);
  // The new object has no owner that would free it, so the caller must, here through the
  // unique_ptr.
  std::unique_ptr<TkvCustomEditProperties> copy(properties.NewOfSameClass());
  EXPECT_EQ(copy->ClassType(), TTestEditProperties::ClassInfo());
  EXPECT_EQ(copy->GetOwner(), nullptr);
  // The control class they belong to, for hosts that lend an editor to Properties.
  EXPECT_EQ(TkvCustomEditProperties(nullptr).GetEditorClass(), TkvCustomEdit::ClassInfo());
}

// The registry is shared by the whole process and may already hold classes, so counts are compared
// with the one taken at the start. Three calls add two entries because the same class is
// registered twice. Both are removed at the end so that later tests find the registry as it was.
TEST(EditPropertiesRegistry, KeepsOneEntryPerClassInCaseInsensitiveOrder) {
  TkvRegisteredClasses* registry = EditPropertiesRegistry();
  Integer before = registry->Count();
  registry->AddClass(TTestEditProperties::ClassInfo(), ResourceStringText(skvEditTextEditDescription));
  registry->AddClass(TTestEditProperties::ClassInfo(), ResourceStringText(skvEditTextEditDescription));
  registry->AddClass(TkvCustomEditProperties::ClassInfo(), ResourceStringText(skvEditBlobEditDescription));
  EXPECT_EQ(registry->Count(), before + 2);
  for (Integer i = 1; i < registry->Count(); ++i)
    EXPECT_LE(AnsiCompareText(registry->DescriptionAt(i - 1), registry->DescriptionAt(i)), 0);
  registry->RemoveClass(TTestEditProperties::ClassInfo());
  registry->RemoveClass(TkvCustomEditProperties::ClassInfo());
  EXPECT_EQ(registry->Count(), before);
}

// The list is held by reference, so the second search sees the removal made by the destructor.
// After the delete the pointer serves only as a value to compare and is not followed.
TEST(EditPropertiesRegistry, LiveListHoldsEveryPropertiesObject) {
  auto* properties = new TTestEditProperties(nullptr);
  const auto& live = LivePropertiesList();
  EXPECT_NE(std::find(live.begin(), live.end(), properties), live.end());
  delete properties;
  EXPECT_EQ(std::find(live.begin(), live.end(), properties), live.end());
}

}  // namespace
