// Every drop-down editor, its drop-down opened and closed once, is freed cleanly alone (its form
// staying) and with its form.

#include <functional>

#include "EditorsTestSupport.h"
#include "toolkit/editors/kvBlobEdit.h"
#include "toolkit/editors/kvCalc.h"
#include "toolkit/editors/kvCalendar.h"
#include "toolkit/editors/kvImageComboBox.h"
#include "toolkit/editors/kvMRUEdit.h"
#include "vcl/ExtCtrls.h"

namespace {

// A table of named factories drives one test. Each factory builds an editor owned by the form it
// is given, and the fixture parents it, shows the form, and opens and closes the drop-down. The
// test runs that twice per kind on a fresh form, deleting the editor first in one run and only the
// form in the other.
struct DropDownKind {
  const char* name;
  std::function<TkvCustomDropDownEdit*(TWinControl* Form)> make;
};

TkvCustomDropDownEdit* NewDateEdit(TWinControl* Form, TkvCalendarKind Kind) {
  auto* edit = new TkvDateEdit(Form);
  edit->GetDateEditProperties()->SetKind(Kind);
  return edit;
}

const DropDownKind kDropDownKinds[] = {
    {"ComboBox",
     [](TWinControl* Form) {
       auto* edit = new TkvComboBox(Form);
       edit->GetComboBoxProperties()->GetItems()->Add("one");
       return edit;
     }},
    {"MRUEdit",
     [](TWinControl* Form) {
       auto* edit = new TkvMRUEdit(Form);
       edit->GetMRUEditProperties()->GetItems()->Add("one");
       return edit;
     }},
    {"ImageComboBox",
     [](TWinControl* Form) {
       auto* edit = new TkvImageComboBox(Form);
       edit->GetImageComboBoxProperties()->GetImageItems()->AddItem("one", 1);
       return edit;
     }},
    {"PopupEdit",
     [](TWinControl* Form) {
       auto* edit = new TkvPopupEdit(Form);
       // The form is both owner and parent of the panel, so it does not go with the editor when
       // that is deleted alone.
       auto* hosted = new TPanel(Form);
       hosted->SetParent(Form);
       hosted->SetVisible(false);
       edit->GetPopupEditProperties()->SetPopupControl(hosted);
       return edit;
     }},
    {"CalcEdit", [](TWinControl* Form) { return new TkvCalcEdit(Form); }},
    {"BlobEdit", [](TWinControl* Form) { return new TkvBlobEdit(Form); }},
    {"DateEdit", [](TWinControl* Form) { return NewDateEdit(Form, ckDate); }},
    {"DateTimeEdit", [](TWinControl* Form) { return NewDateEdit(Form, ckDateTime); }},
};

class DropDownEditFree : public EditorsTest {
 protected:
  // A shown form of its own, with the editor whose drop-down was opened and then closed (some
  // drop-downs run their own loop while open: the close comes from a timer in it).
  TkvCustomDropDownEdit* UsedEditor(const DropDownKind& Kind, TForm*& Form) {
    // The form has no owner, so the caller must delete it.
    Form = new TForm(nullptr, 0);
    Form->SetBounds(100, 100, 400, 300);
    TkvCustomDropDownEdit* edit = Kind.make(Form);
    edit->SetParent(Form);
    edit->SetBounds(20, 30, 200, 21);
    Form->Show();
    Pump();
    edit->SetFocus();
    bool opened = false;
    ScriptedSteps steps;
    // Queued before opening, because SetDroppedDown(true) may not return until this step closes
    // the drop-down. The open state is noted here, as it is gone by then.
    steps.Add(50, [&] {
      opened = edit->GetDroppedDown();
      edit->SetDroppedDown(false);
    });
    edit->SetDroppedDown(true);
    // Where opening returns at once, this wait lets the 50 ms step run while the locals it
    // captures still exist.
    PassTime(100);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(edit->GetDroppedDown());
    return edit;
  }
};

TEST_F(DropDownEditFree, EachKindIsFreedAloneOrWithItsFormAfterItsDropDownWasUsed) {
  for (const DropDownKind& kind : kDropDownKinds) {
    SCOPED_TRACE(kind.name);
    TForm* staying = nullptr;
    delete UsedEditor(kind, staying);
    Pump();
    // Only the popup editor's hosted panel remains, giving 1; the other kinds leave 0.
    EXPECT_EQ(staying->GetControlCount(), kind.name == String("PopupEdit") ? 1 : 0);
    delete staying;
    Pump();

    TForm* going = nullptr;
    // The returned editor is ignored because its owner, the form, frees it.
    UsedEditor(kind, going);
    delete going;
    Pump();
  }
}

}  // namespace
