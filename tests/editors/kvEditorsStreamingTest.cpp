// What every editor of the set writes of itself when nothing was changed: its
// colour setting is the default its constructor gives (ParentColor off for the
// editors, on for the label-like ones), so a stored form holds no colour line;
// anchors, hints, enabled and visible at their defaults are left out too.

#include <functional>

#include "EditTestFixture.h"
#include "ShellScratchHome.h"
#include "rtl/ClassRegistry.h"
#include "rtl/Reader.h"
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
#include "toolkit/editors/kvListView.h"
#include "toolkit/editors/kvMaskEdit.h"
#include "toolkit/editors/kvMemo.h"
#include "toolkit/editors/kvProgressBar.h"
#include "toolkit/editors/kvRadioGroup.h"
#include "toolkit/editors/kvShellTreeView.h"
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

// Controls written at their defaults store no anchors, hints, enabled or visible
// and, read back, keep following their parent's hints; a hint choice of their
// own is still written.
TEST(EditorForms, DefaultsStayOutAndParentHintsAreKept) {
  const ScratchHome scratch({}, {});
  const TClass classes[] = {TkvRadioGroup::ClassInfo(), TkvShellTreeView::ClassInfo(),
                            TkvClock::ClassInfo(), TkvListView::ClassInfo()};
  const char *const leftOut[] = {"Anchors", "ShowHint", "Enabled", "Visible",
                                 "Ctl3D", "Color", "OnClick"};
  for (TClass cls : classes) {
    SCOPED_TRACE(cls->Name);
    RegisterClass(cls);
    auto *root = new TForm(nullptr, 0);
    root->SetName("Window");
    auto *control = static_cast<TControl *>(cls->Create(root));
    control->SetName("Control");
    control->SetParent(root);
    const String text = WriteComponentToText(root);
    const String written = text.substr(text.find("object Control"));
    for (const char *name : leftOut) {
      EXPECT_EQ(written.find(String("\n    ") + name + " ="), String::npos)
          << name << "\n" << written;
    }
    delete root;

    // The clock publishes no hints.
    if (!IsPublishedProp(cls, "ShowHint")) continue;
    auto *copy = new TForm(nullptr, 0);
    ReadComponentFromText(text, copy);
    auto *read = static_cast<TControl *>(copy->FindComponent("Control"));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->GetParentShowHint());
    read->SetShowHint(true);
    const String own = WriteComponentToText(copy);
    EXPECT_NE(own.find("\n    ShowHint = True\n"), String::npos) << own;
    delete copy;
  }
}

} // namespace
