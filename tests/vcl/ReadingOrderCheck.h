#pragma once
// What every control class that offers a reading order holds: a form's order reaches a control of
// it and is not stored with it; an order of its own (Own, written as OwnName) is stored with
// ParentBiDiMode off and read back.

#include <gtest/gtest.h>

#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "vcl/Forms.h"

inline void ExpectReadingOrderIsTheFormsUnlessItsOwn(TForm* form, TClass cls, TBiDiMode Own, const char* OwnName) {
  SCOPED_TRACE(cls->Name);
  auto* control = static_cast<TControl*>(cls->Create(form));
  control->SetName("Probe");
  control->SetParent(form);
  form->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(control->GetBiDiMode(), bdRightToLeft);
  const String following = WriteComponentToText(control);
  EXPECT_EQ(following.find("BiDiMode"), String::npos) << following;

  control->SetBiDiMode(Own);
  const String own = WriteComponentToText(control);
  EXPECT_NE(own.find("  BiDiMode = " + String(OwnName) + "\n"), String::npos) << own;
  EXPECT_NE(own.find("  ParentBiDiMode = False\n"), String::npos) << own;
  delete control;
  auto* copy = static_cast<TControl*>(cls->Create(form));
  copy->SetParent(form);
  ReadComponentFromText(own, copy);
  EXPECT_EQ(copy->GetBiDiMode(), Own);
  EXPECT_FALSE(copy->GetParentBiDiMode());
  delete copy;
  form->SetBiDiMode(bdLeftToRight);
}
