// What every text editor of the set writes of itself when nothing was changed: its own colour is
// the default its constructor gives (ParentColor off), so a stored form holds no colour line.

#include <functional>

#include "EditTestFixture.h"
#include "rtl/Writer.h"
#include "toolkit/editors/kvBlobEdit.h"
#include "toolkit/editors/kvButtonEdit.h"
#include "toolkit/editors/kvCalc.h"
#include "toolkit/editors/kvCalendar.h"
#include "toolkit/editors/kvCurrencyEdit.h"
#include "toolkit/editors/kvHyperLinkEdit.h"
#include "toolkit/editors/kvMaskEdit.h"
#include "toolkit/editors/kvSpinEdit.h"
#include "toolkit/editors/kvTimeEdit.h"
#include "vcl/Forms.h"

namespace {

struct Case {
  const char* name;
  std::function<TkvCustomEdit*(TComponent*)> make;
};

template <class T>
Case Editor(const char* name) {
  return {name, [](TComponent* owner) -> TkvCustomEdit* { return new T(owner); }};
}

TEST(TextEditorForms, AnUnchangedEditorWritesNoColourOfItsOwn) {
  const Case cases[] = {Editor<TkvMaskEdit>("TkvMaskEdit"),       Editor<TkvButtonEdit>("TkvButtonEdit"),
                        Editor<TkvHyperLinkEdit>("TkvHyperLinkEdit"), Editor<TkvCurrencyEdit>("TkvCurrencyEdit"),
                        Editor<TkvCalcEdit>("TkvCalcEdit"),       Editor<TkvSpinEdit>("TkvSpinEdit"),
                        Editor<TkvTimeEdit>("TkvTimeEdit"),       Editor<TkvDateEdit>("TkvDateEdit"),
                        Editor<TkvBlobEdit>("TkvBlobEdit")};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* root = new TForm(nullptr, 0);
    root->SetName("Window");
    TkvCustomEdit* edit = c.make(root);
    edit->SetName("Editor");
    edit->SetParent(root);
    EXPECT_FALSE(edit->GetParentColor());
    const String text = WriteComponentToText(root);
    EXPECT_EQ(text.find("ParentColor", text.find("object Editor")), String::npos) << text;
    delete root;
  }
}

}  // namespace
