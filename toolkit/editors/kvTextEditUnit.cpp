// Start and end of the text editor unit, and its filter-row helper.

#include "rtl/ClassRegistry.h"
#include "rtl/Resources.h"
#include "toolkit/editors/kvTextEdit.h"

// Registers the text editor, its Properties class and its filter-row helper on the unit's first
// start, removes them on the matching last end, and sets up the Properties a filter row edits
// with.
TAVREN_CLASS_IMPL(TkvFilterTextEditHelper)

void TkvFilterTextEditHelper::InitFilterProperties(TkvCustomEditProperties* Properties,
                                                   TkvCustomEditProperties* Source, bool KeepButtons) {
  TkvCustomFilterEditHelper::InitFilterProperties(Properties, Source, KeepButtons);
  Properties->SetAutoSelect(true);
  auto* text = dynamic_cast<TkvCustomTextEditProperties*>(Properties);
  // Properties that are not a text editor's keep the base setup and auto-select, and skip the text
  // settings.
  if (!text) return;
  text->SetHideSelection(true);
  text->SetViewStyle(vsNormal);
}

namespace {

Integer GTextEditUnitStartCount = 0;

}  // namespace

void kvTextEditStart() {
  // Starts nest: two starts register once, and it then takes two ends to unregister.
  if (GTextEditUnitStartCount++ > 0) return;
  RegisterClasses({TkvTextEdit::ClassInfo(), TkvTextEditProperties::ClassInfo()});
  EditPropertiesRegistry()->AddClass(TkvTextEditProperties::ClassInfo(), ResourceStringText(skvEditTextEditDescription));
  TheFilterEditsController()->AddHelper(TkvTextEditProperties::ClassInfo(),
                                        FilterEditHelperOf<TkvFilterTextEditHelper>());
}

void kvTextEditEnd() {
  // The zero test comes first, so an end without a start cannot take the count below 0.
  if (GTextEditUnitStartCount == 0 || --GTextEditUnitStartCount > 0) return;
  UnRegisterClass(TkvTextEditProperties::ClassInfo());
  UnRegisterClass(TkvTextEdit::ClassInfo());
  // The Properties registry goes with the edit framework's end.
  TheFilterEditsController()->RemoveHelper(TkvTextEditProperties::ClassInfo(),
                                           FilterEditHelperOf<TkvFilterTextEditHelper>());
}
