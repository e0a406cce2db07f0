// What the controls leave out of a form at their defaults, and what reading such a form keeps.

#include <gtest/gtest.h>

#include "VclTestSupport.h"
#include "rtl/ClassRegistry.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/controls/WbBmpBtn.h"
#include "toolkit/controls/WbButton.h"
#include "toolkit/controls/WbEdit.h"
#include "toolkit/controls/WbPanel.h"
#include "toolkit/controls/WbSpnEdt.h"
#include "toolkit/controls/WbTabs.h"
#include "toolkit/controls/WbTrkBar.h"

using WbStoredDefaultsTest = VclTest;

// Anchors, hints, enabled, visible, fonts and colours taken from the parent stay out of the form;
// read back, the control keeps following its parent's hints, font and colour. A control's own hint
// choice is still written.
TEST_F(WbStoredDefaultsTest, DefaultsAndParentsChoicesAreNotWritten) {
  // How a control stores a colour taken from its parent: not at all, or written with ParentColor
  // after it (the framed edits), unless the colour is always the control's own.
  enum Colour { OwnAlways, ParentsWrittenToo, ParentsLeftOut };
  struct Case {
    TClass Class;
    Colour Stores;
  };
  const Case cases[] = {
      {TWbPanel::ClassInfo(), ParentsLeftOut},
      {TWbGroupBox::ClassInfo(), ParentsLeftOut},
      {TWbPageControl::ClassInfo(), ParentsLeftOut},
      {TWbTrackBar::ClassInfo(), ParentsLeftOut},
      {TWbBmpButton::ClassInfo(), OwnAlways},
      {TWbControlButton::ClassInfo(), ParentsLeftOut},
      {TWbSpinButtons::ClassInfo(), ParentsLeftOut},
      {TWbSpinEdit::ClassInfo(), ParentsWrittenToo},
      {TWbMaskEdit::ClassInfo(), ParentsWrittenToo},
  };
  const char* const leftOut[] = {"Anchors", "ShowHint", "Enabled", "Visible", "Hint", "Ctl3D", "DragCursor",
                                 "DragKind", "Font", "OnClick"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Class->Name);
    RegisterClass(c.Class);
    TForm* form = NewForm();
    form->SetColor(clAqua);
    auto* control = static_cast<TControl*>(c.Class->Create(form));
    control->SetName("Written");
    control->SetParent(form);
    if (c.Stores != OwnAlways) control->SetParentColor(true);
    const String text = WriteComponentToText(form);
    const String written = text.substr(text.find("object Written"));
    for (const char* name : leftOut) {
      EXPECT_EQ(written.find(String("\n    ") + name), String::npos) << name << "\n" << written;
    }
    if (c.Stores == ParentsLeftOut) {
      EXPECT_EQ(written.find("\n    Color ="), String::npos) << written;
    }

    TForm* copy = NewForm();
    copy->SetColor(clAqua);
    ReadComponentFromText(text, copy);
    auto* read = static_cast<TControl*>(copy->FindComponent("Written"));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->GetParentShowHint());
    EXPECT_TRUE(read->GetParentFont());
    EXPECT_TRUE(read->GetEnabled());
    EXPECT_TRUE(read->GetVisible());
    if (c.Stores != OwnAlways) {
      EXPECT_TRUE(read->GetParentColor());
    }

    read->SetShowHint(true);
    const String own = WriteComponentToText(copy);
    EXPECT_NE(own.find("\n    ShowHint = True\n"), String::npos) << own;
    EXPECT_NE(own.find("\n    ParentShowHint = False\n"), String::npos) << own;
  }
}
