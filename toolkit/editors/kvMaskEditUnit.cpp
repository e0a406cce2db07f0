// Start and end of the masked editor unit, and its filter-row helper.

#include "rtl/ClassRegistry.h"
#include "rtl/Resources.h"
#include "toolkit/editors/kvMaskEdit.h"

TAVREN_CLASS_IMPL(TkvFilterMaskEditHelper)

void TkvFilterMaskEditHelper::InitFilterProperties(TkvCustomEditProperties* Properties,
                                                   TkvCustomEditProperties* Source, bool KeepButtons) {
  TkvFilterTextEditHelper::InitFilterProperties(Properties, Source, KeepButtons);
  auto* mask = dynamic_cast<TkvCustomMaskEditProperties*>(Properties);
  if (!mask) return;
  // A filter row completes what a regular-expression mask forces.
  auto* source = dynamic_cast<TkvCustomMaskEditProperties*>(Source);
  if (source && source->GetMaskKind() == emkRegExpr) mask->SetMaskKind(emkRegExprEx);
  mask->SetAutoSelect(!mask->HasMask());
}

TkvFilterOperators TkvFilterMaskEditHelper::FilterOperatorSet(TkvCustomMaskEditProperties* Properties,
                                                               TkvValueTypeClass ValueType, bool Extended) {
  TkvFilterOperators operators = FilterOperatorSet(ValueType, Extended);
  if (Properties && Properties->HasMask()) {
    operators.reset(7);
    operators.reset(8);
  }
  return operators;
}

namespace {

Integer GMaskEditUnitStartCount = 0;

}  // namespace

void kvMaskEditStart() {
  if (GMaskEditUnitStartCount++ > 0) return;
  // Forms name the editor and its settings by class.
  RegisterClasses({TkvMaskEdit::ClassInfo(), TkvMaskEditProperties::ClassInfo()});
  EditPropertiesRegistry()->AddClass(TkvMaskEditProperties::ClassInfo(), ResourceStringText(skvEditMaskEditDescription));
  TheFilterEditsController()->AddHelper(TkvMaskEditProperties::ClassInfo(),
                                        FilterEditHelperOf<TkvFilterMaskEditHelper>());
}

void kvMaskEditEnd() {
  if (GMaskEditUnitStartCount == 0 || --GMaskEditUnitStartCount > 0) return;
  UnRegisterClass(TkvMaskEditProperties::ClassInfo());
  UnRegisterClass(TkvMaskEdit::ClassInfo());
  // The Properties registry goes with the edit framework's end.
  TheFilterEditsController()->RemoveHelper(TkvMaskEditProperties::ClassInfo(),
                                           FilterEditHelperOf<TkvFilterMaskEditHelper>());
}
