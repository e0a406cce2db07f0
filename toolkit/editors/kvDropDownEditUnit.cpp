// What the drop-down editors publish, and the unit's start and end.

#include "rtl/ClassRegistry.h"
#include "rtl/Resources.h"
#include "toolkit/editors/kvDropDownEdit.h"

// Connects the combo box and pop-up editors to the toolkit: macro tables list what the two
// controls and their Properties classes publish, and a start and end pair registers the classes
// and takes them back. The start makes all four classes known by name, enters the two Properties
// classes in the Properties registry with a description, and gives the combo box's Properties a
// filter helper. The end withdraws the four names and the helper. Both go through one counter, so
// nested pairs are harmless and the outermost pair does the work.
TAVREN_CLASS_IMPL_PUBLISHED(
    TkvComboBoxProperties,
    PROPERTY_AS(Alignment, GetAlignment, SetAlignmentProp).Stored<&TkvCustomEditProperties::IsAlignmentStored>(),
    PROPERTY(AssignedValues), PROPERTY(AutoSelect).Default(true), PROPERTY(BeepOnError).Default(false),
    PROPERTY(ButtonGlyph).Stored<&TkvCustomDropDownEditProperties::IsButtonGlyphStored>(),
    PROPERTY(CaseInsensitive).Default(true), PROPERTY(CharCase).Default(ecNormal), PROPERTY(ClearKey).Default(0),
    PROPERTY(DropDownAutoWidth).Default(true), PROPERTY(DropDownListStyle).Default(lsEditList),
    PROPERTY(DropDownRows).Default(8), PROPERTY(DropDownSizeable).Default(false), PROPERTY(DropDownWidth).Default(0),
    PROPERTY(HideSelection).Default(true), PROPERTY(IgnoreMaskBlank).Default(false),
    PROPERTY(ImeMode).Default(imDontCare), PROPERTY(ImeName), PROPERTY(ImmediateDropDown).Default(true),
    PROPERTY(ImmediatePost).Default(false), PROPERTY(ImmediateUpdateText).Default(false),
    PROPERTY(IncrementalSearch).Default(true), PROPERTY(ItemHeight).Default(0), PROPERTY(Items),
    PROPERTY(MaskKind).Default(emkStandard), PROPERTY(EditMask),
    PROPERTY(MaxLength).Stored<&TkvCustomTextEditProperties::IsMaxLengthStored>(), PROPERTY(OEMConvert).Default(false),
    PROPERTY(PopupAlignment).Default(taLeftJustify), PROPERTY(PostPopupValueOnTab).Default(false),
    PROPERTY(ReadOnly).Stored<&TkvCustomEditProperties::IsReadOnlyStored>(), PROPERTY(Revertable).Default(false),
    PROPERTY(Sorted).Default(false),
    PROPERTY(UseLeftAlignmentOnEditing).Stored<&TkvCustomEditProperties::IsUseLeftAlignmentOnEditingStored>(),
    PROPERTY(ValidateOnEnter).Default(true), PROPERTY(OnChange), PROPERTY(OnCloseUp), PROPERTY(OnDrawItem),
    PROPERTY(OnEditValueChanged), PROPERTY(OnInitPopup), PROPERTY(OnMeasureItem), PROPERTY(OnNewLookupDisplayText),
    PROPERTY(OnPopup), PROPERTY(OnValidate))

TAVREN_CLASS_IMPL_PUBLISHED(TkvComboBox, PROPERTY(AutoSize).Default(true), PROPERTY(BeepOnEnter).Default(true),
                            PROPERTY(ImeMode).Default(imDontCare), PROPERTY(ImeName),
                            PROPERTY(ItemIndex).Stored(false), PROPERTY(ParentColor).Default(false),
                            PROPERTY_AS(Properties, GetComboBoxProperties, SetComboBoxProperties),
                            PROPERTY_AS(Style, GetEditStyle, SetEditStyle),
                            PROPERTY_AS(StyleDisabled, GetEditStyleDisabled, SetEditStyleDisabled),
                            PROPERTY_AS(StyleFocused, GetEditStyleFocused, SetEditStyleFocused),
                            PROPERTY_AS(StyleHot, GetEditStyleHot, SetEditStyleHot),
                            PROPERTY_AS(Text, GetText, SetText), PROPERTY(OnEditing))

TAVREN_CLASS_IMPL_PUBLISHED(
    TkvPopupEditProperties,
    PROPERTY_AS(Alignment, GetAlignment, SetAlignmentProp).Stored<&TkvCustomEditProperties::IsAlignmentStored>(),
    PROPERTY(AssignedValues), PROPERTY(AutoSelect).Default(true), PROPERTY(BeepOnError).Default(false),
    PROPERTY(ButtonGlyph).Stored<&TkvCustomDropDownEditProperties::IsButtonGlyphStored>(),
    PROPERTY(CaseInsensitive).Default(true), PROPERTY(CharCase).Default(ecNormal), PROPERTY(ClearKey).Default(0),
    PROPERTY(EchoMode).Default(eemNormal), PROPERTY(HideSelection).Default(true),
    PROPERTY(IgnoreMaskBlank).Default(false), PROPERTY(ImeMode).Default(imDontCare), PROPERTY(ImeName),
    PROPERTY(ImmediateDropDown).Default(true), PROPERTY(ImmediatePopup).Default(true),
    PROPERTY(IncrementalSearch).Default(true), PROPERTY(LookupItems), PROPERTY(LookupItemsSorted).Default(false),
    PROPERTY(MaxLength).Stored<&TkvCustomTextEditProperties::IsMaxLengthStored>(),
    PROPERTY(MaskKind).Default(emkStandard), PROPERTY(EditMask), PROPERTY(OEMConvert).Default(false),
    PROPERTY(PasswordChar).Default(0), PROPERTY(PopupAlignment).Default(taLeftJustify),
    PROPERTY(PopupAutoSize).Default(true), PROPERTY(PopupClientEdge).Default(false), PROPERTY(PopupControl),
    PROPERTY(PopupHeight).Default(200), PROPERTY(PopupMinHeight).Default(100), PROPERTY(PopupMinWidth).Default(100),
    PROPERTY(PopupSizeable).Default(true), PROPERTY(PopupSysPanelStyle).Default(false),
    PROPERTY(PopupWidth).Default(250), PROPERTY(ReadOnly).Stored<&TkvCustomEditProperties::IsReadOnlyStored>(),
    PROPERTY(UseLeftAlignmentOnEditing).Stored<&TkvCustomEditProperties::IsUseLeftAlignmentOnEditingStored>(),
    PROPERTY(ValidateOnEnter).Default(true), PROPERTY(OnChange), PROPERTY(OnCloseQuery), PROPERTY(OnCloseUp),
    PROPERTY(OnEditValueChanged), PROPERTY(OnInitPopup), PROPERTY(OnPopup), PROPERTY(OnValidate))

TAVREN_CLASS_IMPL_PUBLISHED(TkvPopupEdit, PROPERTY(AutoSize).Default(true), PROPERTY(BeepOnEnter).Default(true),
                            PROPERTY(ImeMode).Default(imDontCare), PROPERTY(ImeName),
                            PROPERTY(ParentColor).Default(false),
                            PROPERTY_AS(Properties, GetPopupEditProperties, SetPopupEditProperties),
                            PROPERTY_AS(Style, GetEditStyle, SetEditStyle),
                            PROPERTY_AS(StyleDisabled, GetEditStyleDisabled, SetEditStyleDisabled),
                            PROPERTY_AS(StyleFocused, GetEditStyleFocused, SetEditStyleFocused),
                            PROPERTY_AS(StyleHot, GetEditStyleHot, SetEditStyleHot),
                            PROPERTY_AS(Text, GetText, SetText), PROPERTY(OnEditing))

namespace {

// Starts not yet matched by an end. Zero means that this unit holds no registrations; the routines
// below are the only code that changes it.
Integer GDropDownEditUnitStartCount = 0;

}  // namespace

// Counted start, to be paired with kvDropDownEditEnd. With two starts, the first takes the count
// from 0 to 1 and registers; the second takes it to 2 and returns.
void kvDropDownEditStart() {
  // The postfix increment tests the old count, so the first caller sees 0 and goes on. The count
  // is already 1 while the registrations run, so a start called from within them returns here.
  if (GDropDownEditUnitStartCount++ > 0) return;
  // Forms name these classes.
  RegisterClasses({TkvComboBox::ClassInfo(), TkvComboBoxProperties::ClassInfo(), TkvPopupEdit::ClassInfo(),
                   TkvPopupEditProperties::ClassInfo()});
  // The description is looked up at this call, not when it is shown, so the resource strings must
  // be available by the time the unit starts.
  EditPropertiesRegistry()->AddClass(TkvComboBoxProperties::ClassInfo(),
                                     ResourceStringText(skvEditComboBoxDescription));
  // The helper is tied to the Properties class, not to the control. The end must name the same
  // class and helper pair, so a change here has to be repeated there.
  TheFilterEditsController()->AddHelper(TkvComboBoxProperties::ClassInfo(),
                                        FilterEditHelperOf<TkvFilterComboBoxHelper>());
  // The pop-up editor gets a description but no filter helper, which is why the end removes a
  // helper for the combo box alone.
  EditPropertiesRegistry()->AddClass(TkvPopupEditProperties::ClassInfo(),
                                     ResourceStringText(skvEditPopupEditDescription));
}

// Counted end. After two starts, the first end takes the count from 2 to 1 and leaves everything
// registered; the second reaches 0 and undoes the work.
void kvDropDownEditEnd() {
  // The zero test comes first and short-circuits the decrement, so an end without a start changes
  // nothing. Were the count to drop to -1, the next start would register and leave it at 0, and
  // that start's own end would then return here with the classes still registered.
  if (GDropDownEditUnitStartCount == 0 || --GDropDownEditUnitStartCount > 0) return;
  // Names are withdrawn in the reverse of the order in which the start listed them. A class added
  // to that list needs its own line here.
  UnRegisterClass(TkvPopupEditProperties::ClassInfo());
  UnRegisterClass(TkvPopupEdit::ClassInfo());
  UnRegisterClass(TkvComboBoxProperties::ClassInfo());
  UnRegisterClass(TkvComboBox::ClassInfo());
  // The Properties registry goes with the edit framework's end.
  TheFilterEditsController()->RemoveHelper(TkvComboBoxProperties::ClassInfo(),
                                           FilterEditHelperOf<TkvFilterComboBoxHelper>());
}
