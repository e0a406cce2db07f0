// The editors that offer a reading order publish BiDiMode and ParentBiDiMode: a form's order
// reaches them and is not stored with them; an order of their own is stored and read back.

#include "EditorsTestSupport.h"
#include "tests/vcl/ReadingOrderCheck.h"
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
  for (TClass cls : kClasses)
    ExpectReadingOrderIsTheFormsUnlessItsOwn(form, cls, bdRightToLeftReadingOnly, "bdRightToLeftReadingOnly");
}

}  // namespace
