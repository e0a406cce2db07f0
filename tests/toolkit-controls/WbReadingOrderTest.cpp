// The set's controls that offer a reading order publish BiDiMode and ParentBiDiMode: a form's
// order reaches them and is not stored with them; an order of their own is stored and read back.

#include <gtest/gtest.h>

#include "VclTestSupport.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/controls/WbEdit.h"
#include "toolkit/controls/WbPanel.h"
#include "toolkit/controls/WbRadChk.h"

using WbReadingOrderTest = VclTest;

TEST_F(WbReadingOrderTest, ReadingOrderIsTheFormsUnlessTheControlStoresItsOwn) {
  TForm* form = NewForm();
  const TClass kClasses[] = {TWbMaskEdit::ClassInfo(), TWbCheckBox::ClassInfo(), TWbPanel::ClassInfo(),
                             TWbGroupBox::ClassInfo()};
  for (TClass cls : kClasses) {
    SCOPED_TRACE(cls->Name);
    auto* control = static_cast<TControl*>(cls->Create(form));
    control->SetName("Probe");
    control->SetParent(form);
    form->SetBiDiMode(bdRightToLeft);
    EXPECT_EQ(control->GetBiDiMode(), bdRightToLeft);
    const String following = WriteComponentToText(control);
    EXPECT_EQ(following.find("BiDiMode"), String::npos) << following;

    control->SetBiDiMode(bdRightToLeftNoAlign);
    const String own = WriteComponentToText(control);
    EXPECT_NE(own.find("  BiDiMode = bdRightToLeftNoAlign\n"), String::npos) << own;
    EXPECT_NE(own.find("  ParentBiDiMode = False\n"), String::npos) << own;
    delete control;
    auto* copy = static_cast<TControl*>(cls->Create(form));
    copy->SetParent(form);
    ReadComponentFromText(own, copy);
    EXPECT_EQ(copy->GetBiDiMode(), bdRightToLeftNoAlign);
    EXPECT_FALSE(copy->GetParentBiDiMode());
    delete copy;
    form->SetBiDiMode(bdLeftToRight);
  }
}
