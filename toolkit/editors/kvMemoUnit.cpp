// Start and end of the memo unit, and its filter-row helper.

#include "rtl/ClassRegistry.h"
#include "rtl/Resources.h"
#include "toolkit/editors/kvMemo.h"

// Registers the memo editor and its properties class, ties the properties to their filter helper,
// and takes them out again at the end. Start and end share one counter, so only the first start
// and the matching last end do any work.
TAVREN_CLASS_IMPL(TkvFilterMemoHelper)

TClass TkvCustomMemoProperties::GetEditorClass() { return TkvMemo::ClassInfo(); }

TkvFilterOperators TkvFilterMemoHelper::FilterOperatorSet(TkvValueTypeClass, bool) {
  TkvFilterOperators operators;
  // Both bounds are included, so four codes are set; neither parameter is looked at.
  for (Integer code = 7; code <= 10; ++code) operators.set(code);
  return operators;
}

namespace {

Integer GMemoUnitStartCount = 0;

}  // namespace

void kvMemoStart() {
  if (GMemoUnitStartCount++ > 0) return;
  RegisterClasses({TkvMemo::ClassInfo(), TkvMemoProperties::ClassInfo()});
  EditPropertiesRegistry()->AddClass(TkvMemoProperties::ClassInfo(), ResourceStringText(skvEditMemoDescription));
  TheFilterEditsController()->AddHelper(TkvMemoProperties::ClassInfo(), FilterEditHelperOf<TkvFilterMemoHelper>());
}

void kvMemoEnd() {
  // After two starts the first end only lowers the count to 1. An end without a start returns
  // before the decrement, which keeps the count from going negative.
  if (GMemoUnitStartCount == 0 || --GMemoUnitStartCount > 0) return;
  UnRegisterClass(TkvMemoProperties::ClassInfo());
  UnRegisterClass(TkvMemo::ClassInfo());
  // The Properties registry goes with the edit framework's end.
  TheFilterEditsController()->RemoveHelper(TkvMemoProperties::ClassInfo(), FilterEditHelperOf<TkvFilterMemoHelper>());
}
