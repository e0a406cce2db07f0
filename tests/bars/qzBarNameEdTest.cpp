/*
 * Drives the bar name dialog through a table of kinds and modes, with a modal responder playing
 * the user. ExecuteBarNameDialog runs synchronously, and every modal request it raises lands in
 * the responder, which types into the dialog, picks the result and records captions, labels and
 * messages. The loop body checks those records once the call has returned.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BarsTestSupport.h"
#include "toolkit/bars/qzBarNameEd.h"
#include "user/ModalResponder.h"

namespace {

using NameDialog = BarManagerOnForm;

// Each kind and mode has its caption and label; only a toolbar may not take another toolbar's
// caption, which the dialog says before it asks again.
TEST_F(NameDialog, CaptionsLabelsAndTakenNamesFollowWhatIsNamed) {
  // Makes "Standard" a taken toolbar caption, so the same typed name is refused for the toolbar
  // rows and accepted for the category rows.
  manager->GetBars()->AddBar()->SetCaption("Standard");
  const struct {
    Integer kind, mode;
    const char* caption;
    const char* label;
    bool accepted;
  } cases[] = {
      {qzNameKindToolbar, qzNameModeAdd, "Add Toolbar", "&Toolbar name:", false},
      {qzNameKindToolbar, qzNameModeRename, "Rename Toolbar", "&Toolbar name:", false},
      {qzNameKindCategory, qzCategoryModeAdd, "Add Category", "&Category name:", true},
      {qzNameKindCategory, qzCategoryModeInsert, "Insert Category", "&Category name:", true},
      {qzNameKindCategory, qzCategoryModeRename, "Rename Category", "&Category name:", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    std::vector<String> captions, labels, messages;
    // Starts true so that a dialog that never appears fails the check below.
    bool emptyOffersOk = true;
    SetModalResponder([&](const ModalRequest& ARequest) -> int {
      if (ARequest.kind != "BarNameDialog") {
        messages.push_back(ARequest.text);
        return IDOK;
      }
      auto* dialog = static_cast<TqzBarNameEd*>(FindControl(ARequest.window));
      captions.push_back(dialog->GetCaption());
      labels.push_back(dialog->LName->GetCaption());
      // Asked again after a refusal: give up.
      if (captions.size() > 1) return IDCANCEL;
      dialog->EName->SetText("");
      // Must be read while the text is empty; the next line fills it again.
      emptyOffersOk = dialog->BOK->GetEnabled();
      dialog->EName->SetText("Standard");
      return IDOK;
    });
    String name = "Pictures";
    bool confirmed = ExecuteBarNameDialog(name, c.kind, c.mode, nullptr, manager);
    // The responder captures this iteration's locals by reference, so it has to go before they do.
    SetModalResponder(nullptr);
    EXPECT_FALSE(emptyOffersOk);
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions[0], c.caption);
    EXPECT_EQ(labels[0], c.label);
    EXPECT_EQ(confirmed, c.accepted);
    EXPECT_EQ(name, c.accepted ? "Standard" : "Pictures");
    if (c.accepted) {
      EXPECT_TRUE(messages.empty());
    } else {
      EXPECT_EQ(messages, std::vector<String>{"A toolbar named 'Standard' already exists. Type another name."});
      // Asked once, refused, then asked again and cancelled, which leaves name at "Pictures".
      EXPECT_EQ(captions.size(), 2u);
    }
  }
}

}  // namespace
