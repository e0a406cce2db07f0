// The set's controls that offer a reading order publish BiDiMode and ParentBiDiMode: a form's
// order reaches them and is not stored with them; an order of their own is stored and read back.

#include <gtest/gtest.h>

#include "VclTestSupport.h"
#include "tests/vcl/ReadingOrderCheck.h"
#include "toolkit/controls/WbEdit.h"
#include "toolkit/controls/WbPanel.h"
#include "toolkit/controls/WbRadChk.h"

using WbReadingOrderTest = VclTest;

TEST_F(WbReadingOrderTest, ReadingOrderIsTheFormsUnlessTheControlStoresItsOwn) {
  TForm* form = NewForm();
  const TClass kClasses[] = {TWbMaskEdit::ClassInfo(), TWbCheckBox::ClassInfo(), TWbPanel::ClassInfo(),
                             TWbGroupBox::ClassInfo()};
  for (TClass cls : kClasses)
    ExpectReadingOrderIsTheFormsUnlessItsOwn(form, cls, bdRightToLeftNoAlign, "bdRightToLeftNoAlign");
}
