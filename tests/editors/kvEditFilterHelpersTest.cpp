/*
 * Checks which filter operators a helper offers for a value type and a mask, and how it turns an
 * editor's properties into a copy fit for a filter row. Helpers are looked up through one shared
 * controller that pairs them with properties classes. The start and end calls of the editor units
 * add and remove those pairs, so the last test, which takes them all down, must put them back for
 * whatever runs after it.
 */
#include <gtest/gtest.h>

#include "EditTestProperties.h"
#include "toolkit/editors/kvCheckBox.h"
#include "toolkit/editors/kvDropDownEdit.h"
#include "toolkit/editors/kvLabel.h"
#include "toolkit/editors/kvMaskEdit.h"
#include "toolkit/editors/kvCalc.h"
#include "toolkit/editors/kvCalendar.h"
#include "toolkit/editors/kvCurrencyEdit.h"
#include "toolkit/editors/kvHyperLinkEdit.h"
#include "toolkit/editors/kvImageComboBox.h"
#include "toolkit/editors/kvMRUEdit.h"
#include "toolkit/editors/kvMemo.h"
#include "toolkit/editors/kvProgressBar.h"
#include "toolkit/editors/kvRadioGroup.h"
#include "toolkit/editors/kvSpinEdit.h"
#include "toolkit/editors/kvTextEdit.h"
#include "toolkit/editors/kvTimeEdit.h"

namespace {

class StringType : public TkvValueType {
  TAVREN_CLASS(StringType, TkvValueType)
 public:
  bool IsTextType() override { return true; }
};
TAVREN_CLASS_IMPL(StringType)

class OtherHelper : public TkvCustomFilterEditHelper {
  // No start call can register this class, so the pair added with it further down is the lone one
  // in the controller.
  TAVREN_CLASS(OtherHelper, TkvCustomFilterEditHelper)
};
TAVREN_CLASS_IMPL(OtherHelper)

TEST(FilterEditHelpers, OperatorSetsByExtentAndValueType) {
  TkvCustomFilterEditHelper* helper = FilterEditHelperOf<TkvCustomFilterEditHelper>();
  struct Case {
    TkvValueTypeClass type;
    bool extended;
    Integer highest;
    bool likeOperators;
  };
  const Case cases[] = {
      {nullptr, false, 10, false},
      {nullptr, true, 14, false},
      {ValueTypeClassOf<StringType>(), false, 10, true},
      {ValueTypeClassOf<TkvValueType>(), true, 14, false},
  };
  for (const Case& c : cases) {
    TkvFilterOperators operators = helper->FilterOperatorSet(c.type, c.extended);
    EXPECT_FALSE(operators.test(0));
    EXPECT_TRUE(operators.test(c.highest));
    EXPECT_FALSE(operators.test(c.highest + 1));
    EXPECT_EQ(operators.test(7), c.likeOperators);
    EXPECT_EQ(operators.test(8), c.likeOperators);
    // Bits 1 to highest are set, less 7 and 8 when the type is no text: the untyped extended set
    // ends at 14 and has 12 operators, while the text type ends at 10 and has all 10.
    EXPECT_EQ(operators.count(), static_cast<size_t>(c.highest - (c.likeOperators ? 0 : 2)));
  }
}

TEST(FilterEditHelpers, AMaskTakesTheTextOperatorsAway) {
  TkvFilterMaskEditHelper* helper = FilterEditHelperOf<TkvFilterMaskEditHelper>();
  TkvMaskEditProperties plain(nullptr), standard(nullptr), regExpr(nullptr);
  standard.SetEditMask("000");
  regExpr.SetMaskKind(emkRegExpr);
  regExpr.SetEditMask("\\d+");
  struct Case {
    TkvCustomMaskEditProperties* properties;
    TkvValueTypeClass type;
    bool extended;
    unsigned long operators;
  };
  // 0x7FE is bits 1 to 10 and 0x7FFE bits 1 to 14; 0x67E and 0x7E7E are the same two without bits
  // 7 and 8. Having no value type drops those bits even without a mask, and null properties count
  // as having no mask.
  const Case cases[] = {
      {&plain, ValueTypeClassOf<StringType>(), false, 0x7FE},
      {&plain, ValueTypeClassOf<StringType>(), true, 0x7FFE},
      {&plain, nullptr, false, 0x67E},
      {nullptr, ValueTypeClassOf<StringType>(), false, 0x7FE},
      {&standard, ValueTypeClassOf<StringType>(), false, 0x67E},
      {&regExpr, ValueTypeClassOf<StringType>(), true, 0x7E7E},
  };
  for (const Case& c : cases)
    EXPECT_EQ(helper->FilterOperatorSet(c.properties, c.type, c.extended).to_ulong(), c.operators)
        << (c.properties ? c.properties->GetEditMask() : String("no Properties")) << " " << c.extended;
}

TEST(FilterEditHelpers, TextHelperPreparesACopyForAFilterRow) {
  TkvTextEditProperties source(nullptr), target(nullptr);
  // The settings from here to the change handler must not reach the copy, apart from the maximum
  // length, which has to survive.
  source.GetAlignment()->SetHorz(taRightJustify);
  source.GetAlignment()->SetVert(taVCenter);
  source.SetBeepOnError(true);
  source.SetReadOnly(true);
  source.SetAutoSelect(false);
  source.SetHideSelection(false);
  source.SetViewStyle(vsHideCursor);
  source.GetButtons()->AddButton();
  source.SetMaxLength(4);
  ChangeCounter counter;
  source.SetOnChange(MakeEvent<&ChangeCounter::Changed>(&counter));
  TkvCustomEditDefaultValuesProvider fieldDefaults(nullptr);
  source.AttachDefaultValuesProvider(&fieldDefaults);
  TkvFilterEditHelperClass helper = TheFilterEditsController()->FindHelper(TkvTextEditProperties::ClassInfo());
  ASSERT_EQ(helper, FilterEditHelperOf<TkvFilterTextEditHelper>());
  helper->InitFilterProperties(&target, &source, false);
  // The filter row reads the defaults of the source's data.
  EXPECT_EQ(target.GetDefaultValuesProvider(), &fieldDefaults);
  EXPECT_EQ(target.GetAlignment()->GetHorz(), taLeftJustify);
  EXPECT_EQ(target.GetAlignment()->GetVert(), taTopJustify);
  EXPECT_FALSE(target.GetBeepOnError());
  EXPECT_FALSE(target.GetReadOnly());
  // Being false is not enough: the copy has to hold read-only as a stored value too.
  EXPECT_TRUE(target.IsReadOnlyStored());
  EXPECT_TRUE(target.GetValidateOnEnter());
  EXPECT_EQ(target.GetButtons()->GetCount(), 0);
  EXPECT_FALSE(target.GetOnChange());
  EXPECT_TRUE(target.GetAutoSelect());
  EXPECT_TRUE(target.GetHideSelection());
  EXPECT_EQ(target.GetViewStyle(), vsNormal);
  EXPECT_EQ(target.GetMaxLength(), 4);
  // A filter row edits a text value in a text editor, which takes and gives it as its edit value.
  ASSERT_EQ(helper->FilterEditorClass(), TkvTextEdit::ClassInfo());
  TkvTextEdit editor(nullptr);
  // The value makes a round trip through the editor, and reading it back fills both the variant
  // and its text.
  helper->WriteFilterValue(&editor, &target, Variant("abc"));
  Variant value;
  String text;
  helper->ReadFilterValue(&editor, &target, value, text);
  EXPECT_EQ(VarToStr(value), "abc");
  EXPECT_EQ(text, "abc");
}

TEST(FilterEditHelpers, ControllerKeysByTheParentClassAndGoesWithItsLastPair) {
  ASSERT_TRUE(FilterEditsControllerExists());
  // The text kind's pair answers for its descendants too.
  EXPECT_EQ(TheFilterEditsController()->FindHelper(TkvTextEditProperties::ClassInfo()),
            FilterEditHelperOf<TkvFilterTextEditHelper>());
  EXPECT_EQ(TheFilterEditsController()->FindHelper(TkvCustomEditProperties::ClassInfo()), nullptr);
  EXPECT_EQ(TheFilterEditsController()->FindHelper(TkvMemoProperties::ClassInfo()),
            FilterEditHelperOf<TkvFilterMemoHelper>());
  // A memo filters by text operators only.
  TkvFilterOperators memoOperators = FilterEditHelperOf<TkvFilterMemoHelper>()->FilterOperatorSet(nullptr, true);
  // For the same arguments, no type and the extended set, the base helper offers 12 operators and
  // leaves 7 and 8 out; the memo offers 4, and 7 is among them.
  EXPECT_EQ(memoOperators.count(), 4u);
  EXPECT_TRUE(memoOperators.test(7) && memoOperators.test(10));
  // The ends run in the exact reverse of the starts below, text edit last. The checks in between
  // are non-fatal on purpose: a failed ASSERT would return with the kinds still unregistered and
  // upset later tests.
  kvProgressBarEnd();
  kvLabelEnd();
  kvCheckBoxEnd();
  kvMemoEnd();
  kvRadioGroupEnd();
  kvCalendarEnd();
  kvTimeEditEnd();
  kvSpinEditEnd();
  kvCalcEnd();
  kvCurrencyEditEnd();
  kvHyperLinkEditEnd();
  kvImageComboBoxEnd();
  kvMRUEditEnd();
  kvDropDownEditEnd();
  kvMaskEditEnd();
  kvTextEditEnd();
  EXPECT_FALSE(FilterEditsControllerExists());
  // Asking for the controller brings it back for a single pair, and removing that pair ends it
  // again.
  TheFilterEditsController()->AddHelper(TkvTextEditProperties::ClassInfo(), FilterEditHelperOf<OtherHelper>());
  TheFilterEditsController()->RemoveHelper(TkvTextEditProperties::ClassInfo(), FilterEditHelperOf<OtherHelper>());
  EXPECT_FALSE(FilterEditsControllerExists());
  kvTextEditStart();
  kvMaskEditStart();
  kvDropDownEditStart();
  kvMRUEditStart();
  kvImageComboBoxStart();
  kvHyperLinkEditStart();
  kvCurrencyEditStart();
  kvCalcStart();
  kvSpinEditStart();
  kvTimeEditStart();
  kvCalendarStart();
  kvRadioGroupStart();
  kvMemoStart();
  kvCheckBoxStart();
  kvLabelStart();
  kvProgressBarStart();
  // With two starts and one end the memo kind must stay registered, so an end undoes one start and
  // not the registration as such.
  kvMemoStart();
  kvMemoEnd();
  EXPECT_TRUE(FilterEditsControllerExists());
  EXPECT_NE(TheFilterEditsController()->FindHelper(TkvMemoProperties::ClassInfo()), nullptr);
  TkvRegisteredClasses* registry = EditPropertiesRegistry();
  Integer index = registry->IndexOfClass(TkvTextEditProperties::ClassInfo());
  // An index of -1 means the class is not registered, so the test stops before TextAt is called
  // with it.
  ASSERT_NE(index, -1);
  EXPECT_EQ(registry->TextAt(index), "TextEdit|Represents a single line text editor");
  index = registry->IndexOfClass(TkvMemoProperties::ClassInfo());
  ASSERT_NE(index, -1);
  EXPECT_EQ(registry->TextAt(index), "Memo|Represents an edit control that allows editing memo data");
}

}  // namespace
