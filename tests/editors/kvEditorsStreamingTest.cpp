// What every editor of the set writes of itself when nothing was changed: its
// colour setting is the default its constructor gives (ParentColor off for the
// editors, on for the label-like ones), so a stored form holds no colour line.

#include <functional>

#include "EditTestFixture.h"
#include "rtl/Writer.h"
#include "toolkit/editors/kvBlobEdit.h"
#include "toolkit/editors/kvButtonEdit.h"
#include "toolkit/editors/kvCalc.h"
#include "toolkit/editors/kvCalendar.h"
#include "toolkit/editors/kvCheckBox.h"
#include "toolkit/editors/kvCurrencyEdit.h"
#include "toolkit/editors/kvHyperLinkEdit.h"
#include "toolkit/editors/kvImage.h"
#include "toolkit/editors/kvImageComboBox.h"
#include "toolkit/editors/kvLabel.h"
#include "toolkit/editors/kvMaskEdit.h"
#include "toolkit/editors/kvMemo.h"
#include "toolkit/editors/kvProgressBar.h"
#include "toolkit/editors/kvSpinEdit.h"
#include "toolkit/editors/kvTimeEdit.h"
#include "vcl/Forms.h"

namespace {

struct Case {
  const char *name;
  std::function<TkvCustomEdit *(TComponent *)> make;
};

template <class T> Case Editor(const char *name) {
  return {name,
          [](TComponent *owner) -> TkvCustomEdit * { return new T(owner); }};
}

TEST(EditorForms, AnUnchangedEditorWritesNoColourSettingOfItsOwn) {
  const Case cases[] = {Editor<TkvMaskEdit>("TkvMaskEdit"),
                        Editor<TkvButtonEdit>("TkvButtonEdit"),
                        Editor<TkvHyperLinkEdit>("TkvHyperLinkEdit"),
                        Editor<TkvCurrencyEdit>("TkvCurrencyEdit"),
                        Editor<TkvCalcEdit>("TkvCalcEdit"),
                        Editor<TkvSpinEdit>("TkvSpinEdit"),
                        Editor<TkvTimeEdit>("TkvTimeEdit"),
                        Editor<TkvDateEdit>("TkvDateEdit"),
                        Editor<TkvBlobEdit>("TkvBlobEdit"),
                        Editor<TkvImageComboBox>("TkvImageComboBox"),
                        Editor<TkvMemo>("TkvMemo"),
                        Editor<TkvCheckBox>("TkvCheckBox"),
                        Editor<TkvLabel>("TkvLabel"),
                        Editor<TkvProgressBar>("TkvProgressBar"),
                        Editor<TkvImage>("TkvImage")};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    auto *root = new TForm(nullptr, 0);
    root->SetName("Window");
    TkvCustomEdit *edit = c.make(root);
    edit->SetName("Editor");
    edit->SetParent(root);
    const String text = WriteComponentToText(root);
    EXPECT_EQ(text.find("ParentColor", text.find("object Editor")),
              String::npos)
        << text;
    delete root;
  }
}

} // namespace
