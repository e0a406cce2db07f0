// The button edit: its default ellipsis button, the style values it shows, loading its buttons.

#include "toolkit/editors/kvButtonEdit.h"

#include "rtl/ClassRegistry.h"
#include "rtl/Resources.h"
#include "toolkit/editors/kvEditUtils.h"

// Supplies the behaviour that sets the button edit apart from the masked editor it extends. New
// settings objects are built with one ellipsis button, and loading an editor from a stream removes
// that button before the stored ones are read. The start and end functions register the editor and
// its settings class by a count, so they must be called in pairs.
TAVREN_CLASS_IMPL(TkvCustomButtonEditProperties)
TAVREN_CLASS_IMPL_PUBLISHED(
    TkvButtonEditProperties,
    PROPERTY_AS(Alignment, GetAlignment, SetAlignmentProp).Stored<&TkvCustomEditProperties::IsAlignmentStored>(),
    PROPERTY(AssignedValues), PROPERTY(AutoSelect).Default(true), PROPERTY(BeepOnError).Default(false),
    PROPERTY(Buttons), PROPERTY(CaseInsensitive).Default(true), PROPERTY(CharCase).Default(ecNormal),
    PROPERTY(ClearKey).Default(0), PROPERTY(ClickKey).Default(16397), PROPERTY(EchoMode).Default(eemNormal),
    PROPERTY(EditMask), PROPERTY(HideCursor).Stored(false), PROPERTY(HideSelection).Default(true),
    PROPERTY(IgnoreMaskBlank).Default(false), PROPERTY(ImeMode).Default(imDontCare), PROPERTY(ImeName),
    PROPERTY(IncrementalSearch).Default(true), PROPERTY(LookupItems), PROPERTY(LookupItemsSorted).Default(false),
    PROPERTY(MaskKind).Default(emkStandard),
    PROPERTY(MaxLength).Stored<&TkvCustomTextEditProperties::IsMaxLengthStored>(),
    PROPERTY(OEMConvert).Default(false), PROPERTY(PasswordChar).Default(0),
    PROPERTY(ReadOnly).Stored<&TkvCustomEditProperties::IsReadOnlyStored>(),
    PROPERTY(UseLeftAlignmentOnEditing).Stored<&TkvCustomEditProperties::IsUseLeftAlignmentOnEditingStored>(),
    PROPERTY(ValidateOnEnter).Default(true), PROPERTY(ViewStyle).Default(vsNormal), PROPERTY(OnButtonClick),
    PROPERTY(OnChange), PROPERTY(OnEditValueChanged), PROPERTY(OnNewLookupDisplayText), PROPERTY(OnValidate))
TAVREN_CLASS_IMPL(TkvCustomButtonEdit)
TAVREN_CLASS_IMPL_PUBLISHED(TkvButtonEdit, PROPERTY(AutoSize).Default(true), PROPERTY(BeepOnEnter).Default(true),
                            PROPERTY(ImeMode).Default(imDontCare), PROPERTY(ImeName), PROPERTY(ParentColor).Default(false),
                            PROPERTY_AS(Properties, GetButtonEditProperties, SetButtonEditProperties),
                            PROPERTY_AS(Style, GetEditStyle, SetEditStyle),
                            PROPERTY_AS(StyleDisabled, GetEditStyleDisabled, SetEditStyleDisabled),
                            PROPERTY_AS(StyleFocused, GetEditStyleFocused, SetEditStyleFocused),
                            PROPERTY_AS(StyleHot, GetEditStyleHot, SetEditStyleHot),
                            PROPERTY_AS(Text, GetText, SetText), PROPERTY(OnEditing))

TkvCustomButtonEditProperties::TkvCustomButtonEditProperties(TPersistent* AOwner)
    : TkvCustomMaskEditProperties(AOwner) {
  // Every settings object begins with this button, including one about to be loaded from a stream,
  // which is why TkvButtonEdit::ReadState has to clear the list.
  TkvEditButton* button = GetButtons()->AddButton();
  button->SetKind(bkEllipsis);
  button->SetDefault(true);
}

TClass TkvCustomButtonEditProperties::GetEditorClass() { return TkvButtonEdit::ClassInfo(); }

// The set is returned whole and not merged with the inherited one, so a value left out here is not
// hidden, even if the base class hides it.
TkvContainerStyleValues TkvCustomButtonEdit::GetHiddenStyleValues() { return TkvContainerStyleValues{12, 14, 15}; }

void TkvButtonEdit::ReadState(TReader* Reader) {
  // Clears only once per editor. ReadState can run several times for one component, as with
  // inherited forms, and a second clearing would throw away the buttons loaded by the first pass.
  if (!FButtonsCleared) {
    FButtonsCleared = true;
    // Must come before the inherited ReadState, which reads the stored properties. The clearing
    // does not depend on what the stream holds, so the default button goes even when no buttons
    // are stored.
    GetProperties()->GetButtons()->Clear();
    GetEffectiveProperties()->GetButtons()->Clear();
  }
  TkvCustomButtonEdit::ReadState(Reader);
}

namespace {

Integer GButtonEditStartCount = 0;

}  // namespace

void kvButtonEditStart() {
  // Only the step from 0 to 1 registers; later starts just raise the count.
  if (GButtonEditStartCount++ > 0) return;
  RegisterClasses({TkvButtonEdit::ClassInfo(), TkvButtonEditProperties::ClassInfo()});
  EditPropertiesRegistry()->AddClass(TkvButtonEditProperties::ClassInfo(),
                                     ResourceStringText(skvEditButtonEditDescription));
}

// The Properties registry goes with the edit framework's end.
void kvButtonEditEnd() {
  // The zero test comes first so that an extra end cannot push the count negative, which would
  // make the next start skip or mistime the registration. With two starts, only the second end
  // unregisters the classes.
  if (GButtonEditStartCount == 0 || --GButtonEditStartCount > 0) return;
  UnRegisterClass(TkvButtonEditProperties::ClassInfo());
  UnRegisterClass(TkvButtonEdit::ClassInfo());
}
