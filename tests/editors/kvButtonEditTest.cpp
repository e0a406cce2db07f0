// The button edit: its default ellipsis button, clicked by Ctrl+Enter; stored buttons replacing
// it and its stored settings; the style values it shows; its unit's start and end.

#include "EditTestFixture.h"
#include "rtl/ClassRegistry.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/editors/kvButtonEdit.h"
#include "user/VirtualKeys.h"

namespace {

struct ClickLog : TObject {
  std::vector<Integer> clicks;
  void Clicked(TObject*, Integer AButtonIndex) { clicks.push_back(AButtonIndex); }
};

// A button edit named Folder on Root, as a form stores it.
TkvButtonEdit* NewFolderEdit(TForm* Root) {
  auto* edit = new TkvButtonEdit(Root);
  edit->SetName("Folder");
  edit->SetParent(Root);
  return edit;
}

class ButtonEdit : public EditEventsTest {
 protected:
  void SetUp() override {
    EditEventsTest::SetUp();
    form->SetBounds(100, 100, 400, 300);
    edit = new TkvButtonEdit(form);
    edit->SetParent(form);
    edit->SetBounds(20, 30, 150, 21);
    edit->GetButtonEditProperties()->SetOnButtonClick(MakeEvent<&ClickLog::Clicked>(&log));
    Pump();
  }
  TkvButtonEdit* edit = nullptr;
  ClickLog log;
};

TEST_F(ButtonEdit, ANewEditHasOneDefaultEllipsisButtonThatCtrlEnterClicks) {
  TkvEditButtons* buttons = edit->GetButtonEditProperties()->GetButtons();
  ASSERT_EQ(buttons->GetCount(), 1);
  EXPECT_EQ(buttons->GetButton(0)->GetKind(), bkEllipsis);
  EXPECT_TRUE(buttons->GetButton(0)->GetDefault());
  edit->SetFocus();
  Pump();
  Key(VK_RETURN, kCtrl);
  EXPECT_EQ(log.clicks, std::vector<Integer>{0});
  // The button look shows; the popup border and the gradient stay hidden.
  TkvContainerStyleValues hidden = edit->GetHiddenStyleValues();
  for (Integer value : {10, 11, 13}) EXPECT_FALSE(hidden.Contains(value)) << value;
  for (Integer value : {12, 14, 15}) EXPECT_TRUE(hidden.Contains(value)) << value;
}

TEST(ButtonEditForms, StoredButtonsReplaceTheDefaultOne) {
  auto* root = new TForm(nullptr, 0);
  root->SetName("Window");
  TkvButtonEdit* edit = NewFolderEdit(root);
  TkvEditButtons* buttons = edit->GetButtonEditProperties()->GetButtons();
  buttons->AddButton()->SetKind(bkText);
  buttons->GetButton(1)->SetCaption("Go");
  edit->GetButtonEditProperties()->SetPasswordChar('*');
  edit->GetButtonEditProperties()->SetViewStyle(vsButtonsOnly);
  const String text = WriteComponentToText(root);
  SCOPED_TRACE(text);
  EXPECT_NE(text.find("Properties.PasswordChar = '*'"), String::npos);
  // The view style carries the hidden cursor; HideCursor is never written by itself.
  EXPECT_EQ(text.find("HideCursor"), String::npos);
  delete root;
  auto* copy = new TForm(nullptr, 0);
  ReadComponentFromText(text, copy);
  auto* read = dynamic_cast<TkvButtonEdit*>(copy->FindComponent("Folder"));
  ASSERT_NE(read, nullptr);
  TkvEditButtons* readButtons = read->GetButtonEditProperties()->GetButtons();
  ASSERT_EQ(readButtons->GetCount(), 2);
  EXPECT_EQ(readButtons->GetButton(0)->GetKind(), bkEllipsis);
  EXPECT_EQ(readButtons->GetButton(1)->GetCaption(), "Go");
  EXPECT_EQ(read->GetButtonEditProperties()->GetPasswordChar(), '*');
  EXPECT_EQ(read->GetButtonEditProperties()->GetViewStyle(), vsButtonsOnly);
  EXPECT_TRUE(read->GetButtonEditProperties()->GetHideCursor());
  EXPECT_EQ(WriteComponentToText(copy), text);
  delete copy;
}

// The button look is the button edit's own and a form keeps it; the popup border is not.
TEST(ButtonEditForms, AFormKeepsTheButtonStyleButNotThePopupBorder) {
  auto* root = new TForm(nullptr, 0);
  root->SetName("Window");
  TkvButtonEdit* edit = NewFolderEdit(root);
  edit->GetEditStyle()->SetButtonStyle(btsUltraFlat);
  edit->GetEditStyle()->SetPopupBorderStyle(epbsFlat);
  const String text = WriteComponentToText(root);
  SCOPED_TRACE(text);
  EXPECT_NE(text.find("Style.ButtonStyle = btsUltraFlat"), String::npos);
  EXPECT_EQ(text.find("PopupBorderStyle"), String::npos);
  delete root;
}

TEST(ButtonEditUnit, StartEndAndStartAgainRegisterOnce) {
  kvButtonEditEnd();
  EXPECT_EQ(GetClass("TkvButtonEdit"), nullptr);
  kvButtonEditStart();
  EXPECT_NE(GetClass("TkvButtonEdit"), nullptr);
  Integer index = EditPropertiesRegistry()->IndexOfClass(TkvButtonEditProperties::ClassInfo());
  ASSERT_GE(index, 0);
  EXPECT_EQ(EditPropertiesRegistry()->TextAt(index), "ButtonEdit|Represents an edit control with embedded buttons");
}

}  // namespace
