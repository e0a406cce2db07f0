#include <gtest/gtest.h>

#include "backend/HeadlessBackend.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarToolbars.h"
#include "vcl/ExtCtrls.h"

namespace {

// Customizing takes every merge apart and puts it back afterwards. A bar of another manager (the
// menu of a frame on the form, say) merged into one of the customized manager's bars stays hidden
// meanwhile, and keeps the visibility it had before its first merge: unmerging it later shows it
// again.
TEST(BarMerging, BarsOfAnotherManagerStayHiddenWhileCustomizingAndComeBackAfter) {
  HeadlessBackend screen;
  SetDisplayBackend(&screen);
  auto* form = new TForm(nullptr, 0);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  auto* manager = new TqzBarManager(form);
  auto* other = new TqzBarManager(panel);
  auto addBar = [](TqzBarManager* AManager, const char* ACaption) {
    TqzBar* bar = AManager->GetBars()->AddBar();
    bar->SetCaption(ACaption);
    bar->SetVisible(true);
    return bar;
  };
  TqzBar* target = addBar(manager, "Menu");
  TqzBar* foreign = addBar(other, "Frame menu");
  TqzBar* own = addBar(manager, "Tools");
  target->Merge(foreign);
  target->Merge(own);
  ASSERT_FALSE(foreign->GetVisible());
  ASSERT_FALSE(own->GetVisible());

  manager->SetIsCustomizing(true);
  EXPECT_TRUE(target->GetMergeData()->MergedBars.empty());
  EXPECT_FALSE(foreign->GetVisible());
  EXPECT_TRUE(own->GetVisible());
  manager->SetIsCustomizing(false);
  EXPECT_EQ(target->GetMergeData()->MergedBars, (std::vector<TqzBar*>{foreign, own}));
  EXPECT_FALSE(foreign->GetVisible());
  EXPECT_FALSE(own->GetVisible());

  target->UnMerge(nullptr);
  EXPECT_TRUE(foreign->GetVisible());
  EXPECT_TRUE(own->GetVisible());
  delete form;
  SetDisplayBackend(nullptr);
}

}  // namespace
