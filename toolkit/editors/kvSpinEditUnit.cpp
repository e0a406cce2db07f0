// The spin edit's filter-row helper and the unit's registrations.

#include "rtl/ClassRegistry.h"
#include "rtl/Resources.h"
#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/editors/kvSpinEdit.h"

// Makes the spin edit and its filter helper known to the toolkit and takes them back at the end.
// Starts and ends share one count, so repeated starts register once and the end that returns the
// count to zero unregisters. The helper supplies the operator set and makes the filter's spin
// properties editable.
TAVREN_CLASS_IMPL(TkvFilterSpinEditHelper)

TkvFilterOperators TkvFilterSpinEditHelper::FilterOperatorSet(TkvValueTypeClass, bool Extended) {
  TkvFilterOperators operators(Extended ? 0x7E7E : 0x067E);
  return operators;
}

void TkvFilterSpinEditHelper::InitFilterProperties(TkvCustomEditProperties* Properties,
                                                   TkvCustomEditProperties* Source, bool KeepButtons) {
  TkvFilterMaskEditHelper::InitFilterProperties(Properties, Source, KeepButtons);
  if (auto* properties = dynamic_cast<TkvCustomSpinEditProperties*>(Properties)) properties->SetCanEdit(true);
}

namespace {

Integer GSpinEditUnitStartCount = 0;

}  // namespace

void kvSpinEditStart() {
  if (GSpinEditUnitStartCount++ > 0) return;
  RegisterClasses({TkvSpinEdit::ClassInfo(), TkvSpinEditProperties::ClassInfo()});
  EditPropertiesRegistry()->AddClass(TkvSpinEditProperties::ClassInfo(),
                                     ResourceStringText(skvEditSpinEditDescription));
  TheFilterEditsController()->AddHelper(TkvSpinEditProperties::ClassInfo(),
                                        FilterEditHelperOf<TkvFilterSpinEditHelper>());
}

// The Properties registry goes with the edit framework's end.
void kvSpinEditEnd() {
  // An end without a start returns before the decrement. A count of -1 would let the next two
  // starts both register.
  if (GSpinEditUnitStartCount == 0 || --GSpinEditUnitStartCount > 0) return;
  TheFilterEditsController()->RemoveHelper(TkvSpinEditProperties::ClassInfo(),
                                           FilterEditHelperOf<TkvFilterSpinEditHelper>());
  UnRegisterClass(TkvSpinEditProperties::ClassInfo());
  UnRegisterClass(TkvSpinEdit::ClassInfo());
}
