// Text read as a value by the date, date-and-time, time, currency and calculator editors. The
// input's first byte picks the editor and its options; the rest is the text, handed to the
// editor's own conversion (as validation does) and typed into the focused editor with Enter
// after it. A text that is no value is the editor's validation error, told to the person typing.

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "backend/ScriptedInput.h"
#include "toolkit/editors/kvCalc.h"
#include "toolkit/editors/kvCalendar.h"
#include "toolkit/editors/kvCurrencyEdit.h"
#include "toolkit/editors/kvTimeEdit.h"
#include "user/VirtualKeys.h"
#include "vcl/Forms.h"

namespace {

TkvCustomEdit* MakeEditor(TForm* AForm, uint8_t AChoice) {
  const uint8_t options = AChoice / 5;
  switch (AChoice % 5) {
    case 0:
    case 1: {
      auto* edit = new TkvDateEdit(AForm);
      TkvDateEditProperties* properties = edit->GetDateEditProperties();
      properties->SetKind(AChoice % 5 == 0 ? ckDate : ckDateTime);
      properties->SetInputKind(static_cast<TkvInputKind>(options % 3));
      properties->SetDateOnError(static_cast<TDateOnError>(options / 3 % 3));
      return edit;
    }
    case 2: {
      auto* edit = new TkvTimeEdit(AForm);
      edit->GetTimeEditProperties()->SetTimeFormat(static_cast<TkvTimeEditTimeFormat>(options % 3));
      edit->GetTimeEditProperties()->SetUse24HourFormat(options & 4);
      return edit;
    }
    case 3: {
      auto* edit = new TkvCurrencyEdit(AForm);
      edit->GetCurrencyEditProperties()->SetDecimalPlaces(options % 6);
      return edit;
    }
    default: {
      auto* edit = new TkvCalcEdit(AForm);
      edit->GetCalcEditProperties()->SetPrecision(static_cast<Byte>(options % 20));
      return edit;
    }
  }
}

}  // namespace

TAVREN_FUZZ_TARGET(EditorValueText) {
  if (size == 0) return;
  const String text(FuzzText(data + 1, size - 1));
  double number;
  CheckCurrencyText(text, number);
  CheckCurrencyDecimals(text, data[0] % 6, number);

  auto* form = new TForm(nullptr, 0);
  form->SetBounds(0, 0, 300, 100);
  TkvCustomEdit* edit = MakeEditor(form, data[0]);
  edit->SetParent(form);
  edit->SetBounds(10, 10, 200, 21);
  if (auto* date = dynamic_cast<TkvDateEdit*>(edit)) {
    TkvDateEditProperties* properties = date->GetDateEditProperties();
    const Variant value = properties->TextToDate(text);
    properties->DateText(value, true);
    properties->DateText(value, false);
    TDateTime read;
    properties->ReadDate(text, read);
  }
  Variant display = text;
  String error;
  bool failed = false;
  try {
    edit->GetProperties()->CheckDisplayValue(display, error, failed, edit);
  } catch (const EkvEditError&) {
  }

  form->Show();
  edit->SetFocus();
  FuzzPump();
  ScriptTypeText(text.substr(0, 200));
  ScriptKeyPress(VK_RETURN);
  FuzzPump();
  edit->GetEditValueProp();
  FuzzPaintAll(form);
  FuzzFreeForm(form);
}
