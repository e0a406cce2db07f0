// The framed edit: state colours, its own frame, hot tracking, Tab-on-Enter and validation messages.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "VclTestSupport.h"
#include "WbTestSupport.h"
#include "backend/ScriptedInput.h"
#include "gdi/Drawing.h"
#include "gdi/SysMetrics.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/controls/WbCommonFrameController.h"
#include "toolkit/controls/WbEdit.h"
#include "user/Painting.h"
#include "user/VirtualKeys.h"

namespace {

struct Validator : TObject {
  String Reply;
  void Error(TObject*, String& Message) { Message = Reply; }
};

// An edit that also counts as read-only while its text is "locked", and records the hooks.
class TLockingEdit : public TWbMaskEdit {
 public:
  using TWbMaskEdit::TWbMaskEdit;
  std::vector<String> Hooks;

 protected:
  bool IsReadOnly() override { return TWbMaskEdit::IsReadOnly() || GetText() == "locked"; }
  void ReadOnlySet() override { Hooks.push_back("set"); }
  void ReadOnlyCleared() override { Hooks.push_back("cleared"); }
};

class WbEditTest : public VclTest {
 protected:
  TWbMaskEdit* NewEdit(Integer Top = 10) {
    if (!form) {
      form = NewForm(100, 100, 300, 200);
      form->SetBorderStyle(bsNone);
    }
    auto* edit = new TWbMaskEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, Top, 120, 22);
    return edit;
  }
  TForm* form = nullptr;
};

}  // namespace

TEST_F(WbEditTest, ColoursFollowTheState) {
  TWbMaskEdit* edit = NewEdit();
  TWbMaskEdit* other = NewEdit(50);
  edit->SetFocusColor(clYellow);
  edit->SetReadOnlyColor(clAqua);
  form->Show();
  edit->SetFocus();
  Settle();
  EXPECT_EQ(edit->GetColor(), clYellow);
  other->SetFocus();
  Settle();
  EXPECT_EQ(edit->GetColor(), clWindow);
  edit->SetReadOnly(true);
  EXPECT_EQ(edit->GetColor(), clAqua);
  edit->SetReadOnly(false);
  edit->SetEnabled(false);
  EXPECT_EQ(edit->GetColor(), clBtnFace);
  EXPECT_FALSE(edit->IsColorStored());
  // A colour set while disabled becomes the normal colour; FocusColor follows only when equal.
  other->SetEnabled(false);
  other->SetColor(clLime);
  EXPECT_EQ(other->GetNormalColor(), clLime);
  EXPECT_EQ(other->GetFocusColor(), clLime);
  other->SetEnabled(true);
  EXPECT_EQ(other->GetColor(), clLime);
  edit->SetEnabled(true);
  edit->SetColor(clRed);
  EXPECT_EQ(edit->GetFocusColor(), clYellow);
}

TEST_F(WbEditTest, ReadOnlyHooksAndWhatADescendantCountsAsReadOnly) {
  NewEdit();
  auto* edit = new TLockingEdit(form);
  edit->SetParent(form);
  edit->SetReadOnlyColor(clAqua);
  form->Show();
  Settle();
  edit->SetReadOnly(true);
  edit->SetReadOnly(true);  // no change, no hook
  edit->SetReadOnly(false);
  EXPECT_EQ(edit->Hooks, (std::vector<String>{"set", "cleared"}));
  EXPECT_EQ(edit->GetColor(), clWindow);

  // The state colours ask the edit what read-only is.
  edit->SetText("locked");
  edit->SetReadOnlyColor(clAqua);
  EXPECT_EQ(edit->GetColor(), clAqua);
  edit->SetEnabled(false);
  edit->SetEnabled(true);
  EXPECT_EQ(edit->GetColor(), clAqua);
}

// Setting a state's colour again, even the one it holds, shows it in place of a colour set directly.
TEST_F(WbEditTest, SettingTheCurrentStatesColourAgainShowsIt) {
  struct Case {
    const char* State;
    std::function<void(TWbMaskEdit*)> Enter;
    std::function<void(TWbMaskEdit*)> SetStateColour;
    TColor Shown;
  };
  const Case cases[] = {
      {"disabled", [](TWbMaskEdit* e) { e->SetEnabled(false); }, [](TWbMaskEdit* e) { e->SetDisabledColor(clBtnFace); },
       clBtnFace},
      {"focused", [](TWbMaskEdit* e) { e->SetFocus(); }, [](TWbMaskEdit* e) { e->SetFocusColor(clYellow); }, clYellow},
      {"read-only", [](TWbMaskEdit* e) { e->SetReadOnly(true); },
       [](TWbMaskEdit* e) { e->SetReadOnlyColor(clInfoBk); }, clInfoBk},
  };
  Integer top = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.State);
    TWbMaskEdit* edit = NewEdit(top);
    top += 30;
    edit->SetFocusColor(clYellow);
    form->Show();
    c.Enter(edit);
    Settle();
    EXPECT_EQ(edit->GetColor(), c.Shown);
    edit->SetColor(clRed);
    EXPECT_EQ(edit->GetColor(), clRed);
    c.SetStateColour(edit);
    EXPECT_EQ(edit->GetColor(), c.Shown);
  }
}

TEST_F(WbEditTest, TheSameFrameControllerAgainPushesItsValuesOnceMore) {
  TWbMaskEdit* edit = NewEdit();
  auto* frames = new TWbFrameController(form);
  frames->SetFrameColor(clRed);
  edit->SetFrameController(frames);
  EXPECT_EQ(edit->GetFrameColor(), clRed);
  edit->SetFrameColor(clBlue);
  edit->SetFrameController(frames);
  EXPECT_EQ(edit->GetFrameColor(), clRed);
  // Still registered once: one removal lets it go.
  edit->SetFrameController(nullptr);
  frames->SetFrameColor(clLime);
  EXPECT_EQ(edit->GetFrameColor(), clRed);
}

TEST_F(WbEditTest, StoredFormHoldsWhatDiffersFromTheDefaults) {
  TWbMaskEdit* plain = NewEdit();
  // What the platform edit leaves out at its defaults stays out: a written font or hint setting
  // would cut the edit off from its parent's when read back.
  for (const char* name : {"  Font.", "  ShowHint = ", "  Ctl3D = ", "  Anchors = ", "  Color = "})
    EXPECT_EQ(WriteComponentToText(plain).find(name), String::npos) << name;
  form->GetFont()->SetName("Tahoma");
  TWbMaskEdit* copy = NewEdit(90);
  TReader(WriteComponentToText(plain)).ReadRootComponent(copy);
  EXPECT_TRUE(copy->GetParentFont());
  EXPECT_EQ(copy->GetFont()->GetName(), "Tahoma");

  plain->SetColor(clRed);
  EXPECT_NE(WriteComponentToText(plain).find("  Color = clRed\n"), String::npos);
  plain->SetEnabled(false);  // it shows the disabled colour, which is not the user's
  EXPECT_EQ(WriteComponentToText(plain).find("  Color = "), String::npos);

  // The parent's colour is written too; ParentColor comes after it and wins when read back.
  form->SetColor(clYellow);
  TWbMaskEdit* inherits = NewEdit(50);
  inherits->SetParentColor(true);
  const String written = WriteComponentToText(inherits);
  const size_t color = written.find("  Color = clYellow\n"), parentColor = written.find("  ParentColor = True\n");
  ASSERT_NE(color, String::npos) << written;
  ASSERT_NE(parentColor, String::npos) << written;
  EXPECT_LT(color, parentColor);
  form->SetColor(clAqua);
  TReader(written).ReadRootComponent(copy);
  EXPECT_TRUE(copy->GetParentColor());
  EXPECT_EQ(copy->GetColor(), clAqua);
}

TEST_F(WbEditTest, OwnFrameAndHotTracking) {
  TWbMaskEdit* edit = NewEdit();
  TWbMaskEdit* other = NewEdit(50);
  edit->SetFrameSides({sdLeft});
  edit->SetFrameHotTrack(true);
  EXPECT_TRUE(edit->GetFrameVisible());
  EXPECT_EQ(edit->GetFrameSides(), AllSides);
  edit->SetFrameColor(clRed);
  edit->SetFrameHotColor(clBlue);
  form->Show();
  other->SetFocus();
  InputMouseMove({0, 0});
  Settle();
  EXPECT_FALSE(edit->HasFocus());
  EXPECT_FALSE(edit->MouseOver());
  auto framePixel = [&] {
    HDC dc = GetWindowDC(edit->GetHandle());
    COLORREF c = GetPixel(dc, 0, 10);
    ReleaseDC(edit->GetHandle(), dc);
    return c & 0xFFFFFF;
  };
  EXPECT_EQ(framePixel(), 0x0000FFu);
  edit->SetFocus();
  Settle();
  EXPECT_EQ(framePixel(), 0xFF0000u);  // the hot style and colour while focused
  // With the theme on and the theme's framing preferred, the edit leaves its border alone.
  RecordingTheme theme;
  EXPECT_TRUE(edit->UsesThemedFraming());
  edit->SetFramingPreference(fpCustomFraming);
  EXPECT_FALSE(edit->UsesThemedFraming());
}

TEST_F(WbEditTest, ValidationMessagesComeFromTheHandler) {
  TWbMaskEdit* edit = NewEdit();
  edit->SetEditMask("!00:00:00.000;1;_");
  edit->SetEditText("12:3");
  Validator validator;
  edit->SetOnValidateError(MakeEvent<&Validator::Error>(&validator));
  struct Case {
    const char* Reply;
    const char* Message;
  };
  const Case kCases[] = {{"", SMaskEditErr}, {"Type a time like 00:01:30.000", "Type a time like 00:01:30.000"}};
  for (const auto& c : kCases) {
    validator.Reply = c.Reply;
    try {
      edit->ValidateEdit();
      ADD_FAILURE() << "no error";
    } catch (const EDBEditError& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
}

TEST_F(WbEditTest, TabOnEnterMovesOnEvenWhenReadOnly) {
  TWbMaskEdit* edit = NewEdit();
  TWbMaskEdit* next = NewEdit(50);
  edit->SetTabOnEnter(true);
  edit->SetReadOnly(true);
  form->Show();
  edit->SetFocus();
  Settle();
  ScriptKeyPress(VK_RETURN);
  Settle();
  EXPECT_TRUE(next->Focused());
}

namespace {

struct DropRecorder : TObject {
  std::vector<String> events;
  TWbMaskEdit* edit = nullptr;
  void DropDown(TObject*) { events.push_back(edit->GetDroppedDown() ? "drop down (dropped)" : "drop down"); }
  void CloseUp(TObject*) { events.push_back("close up"); }
};

}  // namespace

// The drop-down button no edit of the set shows: a descendant that shows it gets its room beside
// the text, and Alt+Down drops down; a right press there and a press on the text do not.
TEST_F(WbEditTest, AShownDropButtonTakesItsRoomAndAltDownDropsDown) {
  TWbMaskEdit* edit = NewEdit();
  form->Show();
  Settle();
  const Integer width = edit->GetClientWidth();
  DropRecorder recorder;
  recorder.edit = edit;
  edit->SetOnDropDown(MakeEvent<&DropRecorder::DropDown>(&recorder));
  edit->SetOnCloseUp(MakeEvent<&DropRecorder::CloseUp>(&recorder));
  edit->SetDropButtonVisible(true);
  Settle();
  EXPECT_EQ(edit->GetClientWidth(), width - GetSystemMetrics(SM_CXVSCROLL));

  RECT window{};
  GetWindowRect(edit->GetHandle(), &window);
  const POINT onButton{window.Right - 5, (window.Top + window.Bottom) / 2};
  const TPoint text = edit->ClientToScreen(TPoint(5, 5));
  struct Case {
    const char* name;
    std::function<void()> act;
    Integer drops;
  } cases[] = {
      {"a press on it", [&] { ScriptClick(onButton); }, 1},
      {"a double click on it", [&] { ScriptDoubleClick(onButton); }, 2},
      {"a right press on it", [&] { ScriptClick(onButton, MouseButton::Right); }, 0},
      {"a press on the text", [&] { ScriptClick(POINT{text.X, text.Y}); }, 0},
      {"Alt+Down", [&] { ScriptKeyPress(VK_DOWN, kAlt); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recorder.events.clear();
    c.act();
    Settle();
    std::vector<String> expected;
    for (Integer i = 0; i < c.drops; ++i) {
      expected.push_back("drop down (dropped)");
      expected.push_back("close up");
    }
    EXPECT_EQ(recorder.events, expected);
    EXPECT_FALSE(edit->GetDroppedDown());
    EXPECT_EQ(edit->GetDropButtonState(), dbsUp);
  }
}
