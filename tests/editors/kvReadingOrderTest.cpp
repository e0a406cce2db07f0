// The editors that offer a reading order publish BiDiMode and ParentBiDiMode: a form's order
// reaches them and is not stored with them; an order of their own is stored and read back.

#include "EditorsTestSupport.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/editors/kvBlobEdit.h"
#include "toolkit/editors/kvButtons.h"
#include "toolkit/editors/kvCalc.h"
#include "toolkit/editors/kvCalendar.h"
#include "toolkit/editors/kvCurrencyEdit.h"
#include "toolkit/editors/kvHyperLinkEdit.h"
#include "toolkit/editors/kvListView.h"
#include "toolkit/editors/kvRadioGroup.h"

namespace {

TEST_F(EditorsTest, ReadingOrderIsTheFormsUnlessTheControlStoresItsOwn) {
  const TClass kClasses[] = {TkvButton::ClassInfo(),   TkvListView::ClassInfo(),      TkvBlobEdit::ClassInfo(),
                             TkvCurrencyEdit::ClassInfo(), TkvHyperLinkEdit::ClassInfo(), TkvCalcEdit::ClassInfo(),
                             TkvDateEdit::ClassInfo(), TkvRadioGroup::ClassInfo()};
  for (TClass cls : kClasses) {
    SCOPED_TRACE(cls->Name);
    auto* control = static_cast<TControl*>(cls->Create(form));
    control->SetName("Probe");
    control->SetParent(form);
    form->SetBiDiMode(bdRightToLeft);
    EXPECT_EQ(control->GetBiDiMode(), bdRightToLeft);
    const String following = WriteComponentToText(control);
    EXPECT_EQ(following.find("BiDiMode"), String::npos) << following;

    control->SetBiDiMode(bdRightToLeftReadingOnly);
    const String own = WriteComponentToText(control);
    EXPECT_NE(own.find("  BiDiMode = bdRightToLeftReadingOnly\n"), String::npos) << own;
    EXPECT_NE(own.find("  ParentBiDiMode = False\n"), String::npos) << own;
    delete control;
    auto* copy = static_cast<TControl*>(cls->Create(form));
    copy->SetParent(form);
    ReadComponentFromText(own, copy);
    EXPECT_EQ(copy->GetBiDiMode(), bdRightToLeftReadingOnly);
    EXPECT_FALSE(copy->GetParentBiDiMode());
    delete copy;
    form->SetBiDiMode(bdLeftToRight);
  }
}

}  // namespace
