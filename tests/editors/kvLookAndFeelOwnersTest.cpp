#include <functional>

#include "EditorsTestSupport.h"
#include "toolkit/editors/kvButtons.h"
#include "toolkit/editors/kvRadioGroup.h"
#include "toolkit/editors/kvTextEdit.h"
#include "toolkit/foundation/kvScrollBar.h"

namespace {

// Every object that carries a look-and-feel answers it through the owner interface, and those that
// draw through skin painters carry the skin-support marker; others find both without the class.
TEST_F(EditorsTest, LookAndFeelOwnersAndSkinSupportAreFoundThroughTheirInterfaces) {
  auto* edit = new TkvTextEdit(form);
  auto* button = new TkvButton(form);
  auto* radio = new TkvRadioButton(form);
  auto* bar = new TkvScrollBar(form);
  struct Case {
    const char* name;
    TObject* object;
    TkvLookAndFeel* ownLookAndFeel;  // nullptr: carries none
    bool skinSupport;
  };
  const Case cases[] = {
      // An editor's look-and-feel is the one of its normal style.
      {"editor", edit, edit->GetStyle()->GetLookAndFeel(), true},
      {"style", edit->GetStyle(), nullptr, true},
      {"push button", button, button->GetLookAndFeel(), true},
      {"radio button", radio, radio->GetLookAndFeel(), true},
      {"scroll bar", bar, nullptr, true},
      {"form", form, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TInterfacePtr<IkvLookAndFeelContainer> owner;
    ASSERT_EQ(Supports(c.object, owner), c.ownLookAndFeel != nullptr);
    if (owner) {
      EXPECT_EQ(owner->GetLookAndFeel(), c.ownLookAndFeel);
    }
    TInterfacePtr<IkvSkinSupport> marker;
    EXPECT_EQ(Supports(c.object, marker), c.skinSupport);
  }
}

}  // namespace
