// The mask settings of the masked editors' Properties: the kind and the mask, their checks, and
// the display and validation of values through a mode.

#include "rtl/Exceptions.h"
#include "rtl/Resources.h"
#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/editors/kvMaskEdit.h"

namespace {

// Unlocks the Properties' changes however the scope is left.
class TChangeLockScope {
 public:
  explicit TChangeLockScope(TkvCustomEditProperties* Properties) : FProperties(Properties) {
    // Setters called within the scope run between the lock and its release, which also happens
    // when one of them throws.
    FProperties->LockChanges();
  }
  ~TChangeLockScope() { FProperties->UnlockChanges(); }

 private:
  // Not owned; the Properties must outlive the scope.
  TkvCustomEditProperties* FProperties;
};

}  // namespace

// The effective mask comes from GetEditMask, and an editorless mode built from it formats and
// checks values. That mode is cached and goes at every NotifyChanged, so a setter that affects
// formatting has to end there.
TAVREN_CLASS_IMPL(TkvCustomMaskEditProperties)

TkvCustomMaskEditProperties::TkvCustomMaskEditProperties(TPersistent* AOwner) : TkvCustomTextEditProperties(AOwner) {
  // Agrees with the Default(true) of the published ValidateOnEnter; the two must be changed
  // together.
  SetValidateOnEnter(true);
}

// The cached mode points back to these Properties, so it is destroyed while they are still whole.
TkvCustomMaskEditProperties::~TkvCustomMaskEditProperties() { FCachedMode.reset(); }

void TkvCustomMaskEditProperties::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvCustomMaskEditProperties*>(Source);
  if (!source) return TkvCustomTextEditProperties::Assign(Source);
  TChangeLockScope lock(this);
  TkvCustomTextEditProperties::Assign(Source);
  // The kind comes before the mask, because SetEditMask tries the mask in a mode of the current
  // kind. In the other order a regular expression could be parsed as a standard mask and raise.
  SetMaskKind(source->FMaskKind);
  SetEditMask(source->GetEditMask());
  SetCaseInsensitive(source->FCaseInsensitive);
  SetIgnoreMaskBlank(source->FIgnoreMaskBlank);
  SetAlwaysShowBlanksAndLiterals(source->FAlwaysShowBlanksAndLiterals);
}

void TkvCustomMaskEditProperties::NotifyChanged() {
  // The cache goes before the base notifies, so a listener that asks for a display value gets a
  // mode with the new settings. FormattingMode itself compares just kind and mask text and would
  // miss a change of, say, CaseInsensitive.
  FCachedMode.reset();
  TkvCustomTextEditProperties::NotifyChanged();
}

TkvMaskEditModeClass TkvCustomMaskEditProperties::GetModeClass(TkvEditMaskKind Kind) {
  switch (Kind) {
    case emkRegExpr: return TkvMaskEditRegExprMode::ClassInfo();
    case emkRegExprEx: return TkvMaskEditRegExprExMode::ClassInfo();
    // Any value besides the two regular-expression kinds gets the standard mode.
    default: return TkvMaskEditStandardMode::ClassInfo();
  }
}

TkvEditMask TkvCustomMaskEditProperties::GetEditMask() {
  // Only a blank mask of the standard kind gives way to the one from the default values provider;
  // a regular-expression kind returns its own text even if blank. Without a provider the result is
  // empty.
  if (FMaskKind != emkStandard || !IsBlankEditMask(FEditMask)) return FEditMask;
  String provided;
  if (IkvEditDefaultValuesProvider* provider = GetDefaultValuesProvider()) provider->ProvidedEditMask(provided);
  return provided;
}

void TkvCustomMaskEditProperties::SetEditMask(const TkvEditMask& Value) {
  if (Value == GetEditMask()) {
    // The effective mask stays the same, so nobody is notified, yet the text is stored. If the
    // provider supplies "000" and "000" is set here, the mask becomes the Properties' own and no
    // longer follows the provider.
    FEditMask = Value;
    return;
  }
  // A mask the kind cannot take raises here, before anything changes.
  TkvMaskEditModeArgs args(nullptr, this);
  // The trial mode has no editor, so no text is touched, and it is gone at the end of the
  // statement.
  std::unique_ptr<TkvMaskEditCustomMode>(GetModeClass(FMaskKind).Create(&args))->SetMask(Value);
  FEditMask = Value;
  NotifyChanged();
}

void TkvCustomMaskEditProperties::SetMaskKind(TkvEditMaskKind Value) {
  if (FMaskKind == Value) return;
  // The mask text is kept and not tried in the new kind. If it does not parse there,
  // FormattingMode returns null and values are shown unformatted.
  FMaskKind = Value;
  NotifyChanged();
}

void TkvCustomMaskEditProperties::SetCaseInsensitive(bool Value) {
  // A character case other than normal forces the flag on: setting false under such a case still
  // stores true.
  FCaseInsensitive = GetCharCase() != ecNormal || Value;
  NotifyChanged();
}

void TkvCustomMaskEditProperties::SetAlwaysShowBlanksAndLiterals(bool Value) {
  if (FAlwaysShowBlanksAndLiterals == Value) return;
  FAlwaysShowBlanksAndLiterals = Value;
  NotifyChanged();
}

void TkvCustomMaskEditProperties::SetCharCase(TEditCharCase Value) {
  // Set before the base call, so whatever the base triggers already sees it. Going back to
  // ecNormal does not clear it.
  if (Value != ecNormal) FCaseInsensitive = true;
  TkvCustomTextEditProperties::SetCharCase(Value);
}

void TkvCustomMaskEditProperties::MaxLengthUpdated() {
  // Only under a mask: setting 0 always would lose the MaxLength of an editor without one.
  if (!HasMask()) {
    NotifyChanged();
    return;
  }
  // A masked editor never has a MaxLength.
  if (FMaxLengthGuard) return;
  FMaxLengthGuard = true;
  try {
    TChangeLockScope lock(this);
    SetMaxLength(0);
  } catch (...) {
    FMaxLengthGuard = false;
    throw;
  }
  FMaxLengthGuard = false;
}

bool TkvCustomMaskEditProperties::AcceptsEditValue(Variant& Value) {
  // Under a mask the base check is skipped and every value is let through here; CheckDisplayValue
  // does the judging by the mask.
  return HasMask() || TkvCustomTextEditProperties::AcceptsEditValue(Value);
}

TClassOf<TkvCustomTextEditLookupData> TkvCustomMaskEditProperties::LookupDataClass() {
  // A masked editor has no lookup data, so callers must be ready for null.
  return HasMask() ? nullptr : TkvCustomTextEditProperties::LookupDataClass();
}

std::unique_ptr<TkvMaskEditCustomMode> TkvCustomMaskEditProperties::CreateFormattingMode() {
  const String mask = GetEditMask();
  // A blank mask gives null without an error, whereas a mask that the kind cannot parse raises
  // from SetMask. FormattingMode deals with both.
  if (IsBlankEditMask(mask)) return nullptr;
  TkvMaskEditModeArgs args(nullptr, this);
  std::unique_ptr<TkvMaskEditCustomMode> mode(GetModeClass(FMaskKind).Create(&args));
  mode->SetMask(mask);
  return mode;
}

TkvMaskEditCustomMode* TkvCustomMaskEditProperties::FormattingMode() {
  // The mask text is compared as well, since a mask from the provider can change without a
  // NotifyChanged here. The returned pointer stays owned by the cache and is stale after the next
  // change, so callers should not keep it.
  if (!FCachedMode || FCachedMode->ClassType() != GetModeClass(FMaskKind) || FCachedMode->GetMaskText() != GetEditMask()) {
    // Emptied first, so that a failed creation leaves null and not the mode of the previous mask.
    // The next call then tries again.
    FCachedMode.reset();
    try {
      FCachedMode = CreateFormattingMode();
    } catch (const EkvMaskEditError&) {
      // A mask of the other syntax, kept until the editor clears it: values show as they are.
    } catch (const EConvertError&) {
      // The same for a regular-expression count beyond the 32-bit range.
    }
  }
  return FCachedMode.get();
}

void TkvCustomMaskEditProperties::MakeDisplayValue(const Variant& EditValue, Variant& DisplayValue, bool Editing) {
  if (!HasMask() || HasDefaultDisplayFormat(Editing)) {
    TkvCustomTextEditProperties::MakeDisplayValue(EditValue, DisplayValue, Editing);
    return;
  }
  const String text = VarToStr(EditValue);
  TkvMaskEditCustomMode* mode = FormattingMode();
  // The mask could not be parsed, so the value is shown as plain text.
  if (!mode) {
    DisplayValue = text;
  } else if (Editing || mode->ModeKind() != 0 || FAlwaysShowBlanksAndLiterals) {
    DisplayValue = mode->FormatText(text, false);
  } else {
    // Outside editing, a mode of kind 0 shows the text reduced by DisplayToValue, unless blanks
    // and literals are always wanted. The edit value is passed as a text without literals in both
    // branches.
    DisplayValue = mode->DisplayToValue(text, false);
  }
}

void TkvCustomMaskEditProperties::CheckDisplayValue(Variant& DisplayValue, String& ErrorText, bool& Error,
                                                    TkvCustomEdit* Editor) {
  if (!Error) {
    Error = false;
    if (HasMask()) {
      auto* host = dynamic_cast<IkvMaskEditModeHost*>(Editor);
      // An editor's own mode is preferred; an editor that hosts none, or a null Editor, falls back
      // to the cached mode. If that is null too, the mask raises no objection.
      TkvMaskEditCustomMode* mode = host && host->MaskMode() ? host->MaskMode() : FormattingMode();
      Error = mode && !mode->IsValidText(VarToStr(DisplayValue));
      if (Error) ErrorText = ResourceStringText(skvEditInvalidEditValue);
    }
  }
  // The base runs even after a mask error and receives it in Error, so it can take the failure
  // into account.
  TkvCustomTextEditProperties::CheckDisplayValue(DisplayValue, ErrorText, Error, Editor);
}

// ---- Published --------------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(
    TkvMaskEditProperties,
    PROPERTY_AS(Alignment, GetAlignment, SetAlignmentProp).Stored<&TkvCustomEditProperties::IsAlignmentStored>(),
    PROPERTY(AlwaysShowBlanksAndLiterals).Default(false), PROPERTY(AssignedValues), PROPERTY(AutoSelect).Default(true),
    PROPERTY(BeepOnError).Default(false), PROPERTY(CaseInsensitive).Default(true), PROPERTY(CharCase).Default(ecNormal),
    PROPERTY(ClearKey).Default(0), PROPERTY(EchoMode).Default(eemNormal), PROPERTY(HideSelection).Default(true),
    PROPERTY(IgnoreMaskBlank).Default(false), PROPERTY(ImeMode).Default(imDontCare), PROPERTY(ImeName),
    PROPERTY(IncrementalSearch).Default(true), PROPERTY(LookupItems), PROPERTY(LookupItemsSorted).Default(false),
    PROPERTY(MaskKind).Default(emkStandard), PROPERTY(EditMask),
    PROPERTY(MaxLength).Stored<&TkvCustomTextEditProperties::IsMaxLengthStored>(),
    PROPERTY(OEMConvert).Default(false), PROPERTY(PasswordChar).Default(0),
    PROPERTY(ReadOnly).Stored<&TkvCustomEditProperties::IsReadOnlyStored>(),
    PROPERTY(UseLeftAlignmentOnEditing).Stored<&TkvCustomEditProperties::IsUseLeftAlignmentOnEditingStored>(),
    PROPERTY(ValidateOnEnter).Default(true), PROPERTY(OnChange), PROPERTY(OnEditValueChanged),
    PROPERTY(OnNewLookupDisplayText), PROPERTY(OnValidate))
