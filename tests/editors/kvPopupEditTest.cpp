#include <memory>
#include <utility>
#include <vector>

#include "EditTestFixture.h"
#include "rtl/TypInfo.h"
#include "rtl/Writer.h"
#include "toolkit/editors/kvDropDownEdit.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace {

class PopupEdit : public EditEventsTest {
 protected:
  void SetUp() override {
    EditEventsTest::SetUp();
    form->SetBounds(100, 100, 400, 300);
    panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetBounds(10, 10, 300, 200);
    edit = new TkvPopupEdit(panel);
    edit->SetParent(panel);
    edit->SetBounds(10, 10, 150, 21);
    hosted = new TPanel(form);
    hosted->SetParent(form);
    hosted->SetBounds(20, 230, 140, 60);
    hosted->SetVisible(false);
    Pump();
  }
  TkvPopupEditProperties* Props() { return edit->GetPopupEditProperties(); }
  TPanel* panel = nullptr;
  TPanel* hosted = nullptr;
  TkvPopupEdit* edit = nullptr;
};

TEST_F(PopupEdit, DefaultsAndACircularPopupControl) {
  EXPECT_TRUE(Props()->GetPopupSizeable());
  EXPECT_EQ(Props()->GetPopupWidth(), 250);
  EXPECT_EQ(Props()->GetPopupHeight(), 200);
  EXPECT_EQ(Props()->GetPopupMinWidth(), 100);
  EXPECT_TRUE(Props()->GetImmediatePopup());
  // Without a control nothing opens.
  edit->SetDroppedDown(true);
  Pump();
  EXPECT_FALSE(edit->GetDroppedDown());
  Props()->SetPopupControl(panel);
  try {
    edit->SetDroppedDown(true);
    FAIL() << "no error";
  } catch (EkvEditError& e) {
    EXPECT_EQ(e.Message(), "Circular referencing is not allowed");
  }
  EXPECT_FALSE(edit->IsPopupPrepared());
  EXPECT_EQ(edit->GetPopupWindow()->GetControlCount(), 0);
}

TEST_F(PopupEdit, AssignedSettingsKeepTheSourcesSizesBelowTheOldMinimums) {
  auto source = std::make_unique<TkvPopupEditProperties>(nullptr);
  source->SetPopupMinHeight(0);
  source->SetPopupMinWidth(0);
  source->SetPopupHeight(50);
  source->SetPopupWidth(60);
  Props()->Assign(source.get());
  EXPECT_EQ(Props()->GetPopupMinHeight(), 0);
  EXPECT_EQ(Props()->GetPopupMinWidth(), 0);
  EXPECT_EQ(Props()->GetPopupHeight(), 50);
  EXPECT_EQ(Props()->GetPopupWidth(), 60);
}

TEST_F(PopupEdit, TheHostedControlGoesBackWhenTheEditorIsFreedWhileOpen) {
  Props()->SetPopupControl(hosted);
  edit->SetDroppedDown(true);
  // Hosted from the display on, before the popup shows.
  EXPECT_EQ(hosted->GetParent(), edit->GetPopupWindow());
  EXPECT_TRUE(hosted->GetVisible());
  EXPECT_EQ(hosted->GetAlign(), alClient);
  delete edit;
  EXPECT_EQ(hosted->GetParent(), form);
  EXPECT_FALSE(hosted->GetVisible());
  EXPECT_EQ(hosted->GetBoundsRect(), TRect(20, 230, 160, 290));
  EXPECT_EQ(hosted->GetAlign(), alNone);
  Pump();
}

TEST_F(PopupEdit, FreedWhileItsReplayOrCloseMessageIsQueuedItLeavesNothingBehind) {
  auto* field = new TEdit(hosted);
  field->SetParent(hosted);
  Props()->SetPopupControl(hosted);
  // A typed character opens the popup and is posted on to the popup's focus.
  edit->SetFocus();
  Pump();
  const HWND popupWindow = edit->GetPopupWindow()->GetHandle();
  SendMessage(edit->GetInnerEdit()->InnerControl()->GetHandle(), WM_CHAR, 'a', 0);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, popupWindow, KVM_POPUPREPLAYCHAR, KVM_POPUPREPLAYCHAR, PM_NOREMOVE));
  delete std::exchange(edit, nullptr);
  Pump();
  EXPECT_EQ(VisiblePopupCount(), 0);
  EXPECT_EQ(hosted->GetParent(), form);

  // A handler of the hosted control asks the open popup to close, then frees the editor.
  edit = new TkvPopupEdit(panel);
  edit->SetParent(panel);
  edit->SetBounds(10, 10, 150, 21);
  Props()->SetPopupControl(hosted);
  Pump();
  bool open = false, queued = false;
  ScriptedSteps steps;
  steps.Add(50, [&] {
    open = edit->GetDroppedDown();
    edit->PostClosePopup(pcrAccept);
    queued = PeekMessage(&msg, edit->GetPopupWindow()->GetHandle(), KVM_POPUPCLOSE, KVM_POPUPCLOSE, PM_NOREMOVE);
    delete std::exchange(edit, nullptr);
  });
  TkvPopupEdit* doomed = edit;
  doomed->SetDroppedDown(true);
  Pump();
  EXPECT_TRUE(open);
  EXPECT_TRUE(queued);
  EXPECT_EQ(edit, nullptr);
  EXPECT_EQ(VisiblePopupCount(), 0);
  EXPECT_EQ(hosted->GetParent(), form);
}

// With PopupAutoSize the popup takes the control's size (at least the minimums) at every opening,
// the control coming back to its own bounds each time; without it the popup keeps its own size.
TEST_F(PopupEdit, ThePopupSizeFollowsTheControlOnlyWithAutoSize) {
  Props()->SetPopupControl(hosted);
  const TRect former = hosted->GetBoundsRect();
  for (bool autoSize : {true, false}) {
    SCOPED_TRACE(autoSize);
    Props()->SetPopupAutoSize(autoSize);
    for (Integer opening = 0; opening < 2; ++opening) {
      // Seen from inside the popup's own loop, which the close ends.
      bool open = false;
      TSize popupSize, hostedSize;
      ScriptedSteps steps;
      steps.Add(50, [&] {
        open = edit->GetDroppedDown();
        popupSize = TSize(edit->GetPopupWindow()->GetWidth(), edit->GetPopupWindow()->GetHeight());
        hostedSize = TSize(hosted->GetWidth(), hosted->GetHeight());
        edit->PostClosePopup(pcrCancel);
      });
      edit->SetDroppedDown(true);
      Pump();
      ASSERT_TRUE(open);
      if (autoSize) {
        EXPECT_EQ(hostedSize.cx, 140);
        EXPECT_GT(popupSize.cx, 140);
        EXPECT_GE(popupSize.cy, 100);
      } else {
        EXPECT_EQ(popupSize, TSize(250, 200));
      }
      EXPECT_FALSE(edit->GetDroppedDown());
      EXPECT_EQ(hosted->GetParent(), form);
      EXPECT_FALSE(hosted->GetVisible());
      EXPECT_EQ(hosted->GetBoundsRect(), former);
      EXPECT_EQ(hosted->GetAlign(), alNone);
    }
  }
}

// A hosted form shows without its border while in the popup and gets it back after.
TEST_F(PopupEdit, AHostedFormLosesItsBorderWhileShown) {
  auto* sheet = new TForm(form, 0);
  sheet->SetBorderStyle(bsSizeable);
  sheet->SetBounds(0, 0, 160, 120);
  Props()->SetPopupControl(sheet);
  bool hostedInPopup = false;
  TFormBorderStyle shownBorder = bsSizeable;
  ScriptedSteps steps;
  steps.Add(50, [&] {
    hostedInPopup = sheet->GetParent() == edit->GetPopupWindow();
    shownBorder = sheet->GetBorderStyle();
    edit->PostClosePopup(pcrCancel);
  });
  edit->SetDroppedDown(true);
  Pump();
  EXPECT_TRUE(hostedInPopup);
  EXPECT_EQ(shownBorder, bsNone);
  EXPECT_EQ(sheet->GetParent(), nullptr);
  EXPECT_EQ(sheet->GetBorderStyle(), bsSizeable);
  EXPECT_FALSE(sheet->GetVisible());
}

// The popup editor's own colour is its default, as the combo box's is: a form stores nothing of it.
TEST_F(PopupEdit, AStoredFormWritesNothingOfItsOwnColour) {
  form->SetName("Window");
  panel->SetName("Holder");
  edit->SetName("peClip");
  const TPropInfo* info = GetPropInfo(TkvPopupEdit::ClassInfo(), "ParentColor");
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->HasDefault);
  EXPECT_EQ(info->DefaultValue, 0);
  EXPECT_FALSE(edit->GetParentColor());
  String text = WriteComponentToText(form);
  SCOPED_TRACE(text);
  EXPECT_EQ(text.find("ParentColor", text.find("object peClip")), String::npos);
}

// With ImmediatePost the value the popup's control gave is posted while the popup closing by
// accept is still shown, before OnCloseUp; a cancelled popup posts nothing.
TEST_F(PopupEdit, ImmediatePostPostsOnAcceptBeforeThePopupHides) {
  struct PostLog : TObject {
    TkvPopupEdit* edit = nullptr;
    std::vector<String> log;
    void Post(TObject*) { log.push_back((edit->GetDroppedDown() ? "open: " : "closed: ") + edit->GetText()); }
    void CloseUp(TObject*) { log.push_back("closeup"); }
  } posts;
  delete edit;
  edit = new TkvPopupEdit(panel, true);
  edit->SetParent(panel);
  edit->SetBounds(10, 10, 150, 21);
  posts.edit = edit;
  edit->SetOnPostValue(MakeEvent<&PostLog::Post>(&posts));
  Props()->SetOnCloseUp(MakeEvent<&PostLog::CloseUp>(&posts));
  Props()->SetImmediatePost(true);
  Props()->SetPopupControl(hosted);
  Pump();
  struct Case {
    TModalResult result;
    std::vector<String> log;
  };
  for (const Case& c : {Case{mrOk, {"open: picked", "closeup"}}, Case{mrCancel, {"closeup"}}}) {
    posts.log.clear();
    ScriptedSteps steps;
    steps.Add(50, [&] {
      // What the hosted control does when the user picks something.
      edit->SetEditValue(Variant("picked"));
      edit->MarkModifiedByUser(true);
      edit->GetPopupWindow()->SetModalResult(c.result);
    });
    edit->SetDroppedDown(true);
    Pump();
    EXPECT_FALSE(edit->GetDroppedDown());
    EXPECT_EQ(posts.log, c.log) << c.result;
  }
}

// An editor with lookup items takes the lookup's highlighted item when its popup is accepted, and
// the highlight goes back to the current item whenever the popup closes.
TEST_F(PopupEdit, TheLookupTakesItsHighlightedItemOnAcceptAndRehighlightsOnClose) {
  Props()->GetLookupItems()->Add("Apple");
  Props()->GetLookupItems()->Add("Banana");
  Props()->SetPopupControl(hosted);
  TkvCustomTextEditLookupData* lookup = edit->GetLookupData();
  ASSERT_NE(lookup, nullptr);
  struct Case {
    TModalResult result;
    String text;
    Integer highlighted;
  };
  for (const Case& c : {Case{mrOk, "Banana", 1}, Case{mrCancel, "Apple", 0}}) {
    edit->SetText("Apple");
    lookup->StoreCurrentKey(0);
    ScriptedSteps steps;
    steps.Add(50, [&] {
      lookup->HighlightRow(1);
      edit->GetPopupWindow()->SetModalResult(c.result);
    });
    edit->SetDroppedDown(true);
    Pump();
    EXPECT_FALSE(edit->GetDroppedDown());
    EXPECT_EQ(edit->GetText(), c.text) << c.result;
    EXPECT_EQ(lookup->GetHighlightedRow(), c.highlighted) << c.result;
  }
}

TEST_F(PopupEdit, APopupControlThatGoesIsForgotten) {
  Props()->SetPopupControl(hosted);
  delete hosted;
  EXPECT_EQ(Props()->GetPopupControl(), nullptr);
}

}  // namespace
