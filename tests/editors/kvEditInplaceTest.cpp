/*
 * Puts editors on a form, drives them with simulated keys and mouse, and checks what the editor,
 * its inner edit and its view info report afterwards. The first fixture makes one standalone
 * editor before each of its tests, and tests add others, in place or not, as they need; the second
 * group looks at focus and at sizes that follow the style. Test editors log their events as
 * strings, so the order of events can be compared as a list. Where a result depends on messages
 * being handled, Pump runs between the change and the check.
 */
#include <algorithm>
#include <memory>

#include "EditTestFixture.h"
#include "EditTestInnerEdit.h"
#include "gdi/SysMetrics.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/editors/kvTextEdit.h"
#include "user/InputEvents.h"
#include "user/Messages.h"
#include "user/WindowTree.h"
#include "vcl/ControlsMessages.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace {

using Log = std::vector<String>;

class EditInnerEdit : public EditEventsTest {
 protected:
  // The base set-up comes first because Make needs its form, and Pump comes last so that a test
  // starts on an editor whose messages have been handled.
  void SetUp() override {
    EditEventsTest::SetUp();
    edit = Make(false);
    edit->SetBounds(10, 10, 120, 21);
    Watch(edit);
    Pump();
  }
  // The form owns what is made here, so an editor that a test does not delete goes with the form.
  // Listen makes the editor's events available to the tests that compare its log.
  TInnerTestEdit* Make(bool Inplace) {
    auto* e = new TInnerTestEdit(form, Inplace);
    e->SetParent(form);
    e->Listen();
    return e;
  }
  POINT Screen(TControl* Control, Integer X, Integer Y) { return Control->ClientToScreen(TPoint{X, Y}); }
  TInnerTestEdit* edit = nullptr;
};

TEST_F(EditInnerEdit, TheInnerEditIsMadeSetUpAndPlacedOnTheClientRectangle) {
  ASSERT_TRUE(edit->HasInnerEdit());
  EXPECT_FALSE(edit->InnerEditMissing());
  TCustomEdit* inner = edit->Inner();
  EXPECT_EQ(edit->GetInnerControl(), inner);
  EXPECT_EQ(inner->GetParent(), edit);
  EXPECT_FALSE(inner->GetParentShowHint());
  // The kind's inner edit reports its changes to the editor.
  EXPECT_TRUE(static_cast<bool>(edit->GetInnerEdit()->GetChangeHandler()));
  EXPECT_EQ(inner->GetBoundsRect(), edit->GetViewInfo()->ClientRect);
  edit->SetBounds(10, 10, 150, 21);
  Pump();
  EXPECT_EQ(inner->GetBoundsRect(), edit->GetViewInfo()->ClientRect);
  // The comparison with ClientRect alone would also pass if both rectangles were stale. The number
  // settles it: 150 less 4 for the two borders leaves 146.
  EXPECT_EQ(inner->GetBoundsRect().Width(), 150 - 4);

  edit->Props()->SetReadOnly(true);
  EXPECT_TRUE(inner->GetReadOnly());
  edit->Props()->SetReadOnly(false);
  EXPECT_FALSE(inner->GetReadOnly());

  // The weak reference shows that the inner edit goes down with its editor. This step comes last,
  // as the fixture's edit pointer must not be used once the editor is deleted.
  TWeakRef<TCustomEdit> innerAlive(inner);
  delete edit;
  EXPECT_FALSE(innerAlive);
}

TEST_F(EditInnerEdit, AClassThatIsNoInnerEditLeavesTheInnerEditMissing) {
  struct Case {
    const char* name;
    TClass innerClass;
    bool missing;
  };
  // Having no class at all counts as nothing missing; a class whose control turns out to be no
  // inner edit does count.
  const Case cases[] = {{"no class", nullptr, false}, {"a plain edit", TEdit::ClassInfo(), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* other = new TInnerTestEdit(form, false, TClassOf<TWinControl>(c.innerClass));
    EXPECT_FALSE(other->HasInnerEdit());
    EXPECT_EQ(other->InnerEditMissing(), c.missing);
    EXPECT_EQ(other->GetInnerControl(), nullptr);
    // A control of the class is made, and owned by the editor, even when it is no inner edit.
    EXPECT_EQ(other->GetComponentCount(), c.missing ? 1 : 0);
    delete other;
  }
}

TEST_F(EditInnerEdit, TypingEscEnterCtrlEnterAndTabThroughTheNativeEdit) {
  struct Case {
    const char* name;
    bool validateOnEnter;
    UINT key;
    UINT modifiers;
    const char* text;
    Log log;
    bool keepsFocus;
  };
  // The numbers are key codes: 49 and 50 are the digits 1 and 2, and 17 is Ctrl itself. Editing is
  // reported once, before the first change. Invalid text on Enter brings the error but keeps text
  // and focus, Ctrl+Enter clicks the default button without a key-down entry for Enter, and Tab
  // validates and reports the value on its way out.
  const Case cases[] = {
      {"typing", false, 0, 0, "12", {"down 49", "press 1", "editing", "change", "down 50", "press 2", "change"}, true},
      {"esc", false, VK_ESCAPE, 0, "", {"down 27", "change"}, true},
      {"enter invalid",
       true,
       VK_RETURN,
       0,
       "12x",
       {"down 13", "invalid", "error Invalid input value. Use escape key to abandon changes", "press \r"},
       true},
      {"ctrl+enter", false, VK_RETURN, kCtrl, "9", {"down 17", "button 0"}, true},
      {"tab", false, VK_TAB, 0, "9", {"down 9", "unhandled 9", "valid", "value"}, false},
  };
  // Gives Tab a place to go, and takes the focus after each case so that the next one enters the
  // editor afresh.
  auto* other = new TEdit(form);
  other->SetParent(form);
  other->SetBounds(10, 200, 100, 21);
  edit->Props()->GetButtons()->AddButton()->SetDefault(true);
  edit->Props()->SetOnValidate(MakeEvent<&TTestEdit::Validate>(edit));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit->Props()->SetValidateOnEnter(c.validateOnEnter);
    edit->SetEditValue(Variant());
    Focus(edit);
    // The case without a key checks the typing itself, so the log is not cleared for it. It has to
    // stay the first case, or it would find the entries of those before it.
    if (c.key == 0) {
      Type("12");
    } else {
      Type(c.validateOnEnter ? "12x" : "9");
      edit->log.clear();
      Key(c.key, c.modifiers);
    }
    EXPECT_EQ(edit->Inner()->GetText(), c.text);
    EXPECT_EQ(edit->log, c.log);
    EXPECT_EQ(edit->Focused(), c.keepsFocus);
    other->SetFocus();
    Pump();
  }
}

TEST_F(EditInnerEdit, AKeyActivationHooksTheInnerWindowOnlyMeanwhileAlsoWhenItFails) {
  auto* inplace = Make(true);
  inplace->SetBounds(10, 40, 120, 21);
  Pump();
  HWND window = inplace->Inner()->GetHandle();
  const LONG_PTR original = GetWindowLongPtr(window, GWLP_WNDPROC);
  struct Spy : TObject {
    HWND window;
    LONG_PTR original;
    bool hooked = false;
    // The editing event fires in the middle of the activation, when the window procedure is
    // replaced. Once the activation has returned there is nothing left to see.
    void Editing(TObject*, bool&) { hooked = GetWindowLongPtr(window, GWLP_WNDPROC) != original; }
  } spy;
  spy.window = window;
  spy.original = original;
  inplace->SetOnEditing(MakeEvent<&Spy::Editing>(&spy));
  TkvCustomEditData* data = nullptr;
  inplace->BeginInplaceEditWithKey('7', data);
  Pump();
  EXPECT_TRUE(spy.hooked);
  EXPECT_EQ(inplace->Inner()->GetText(), "7");
  EXPECT_EQ(GetWindowLongPtr(window, GWLP_WNDPROC), original);

  // This flag makes the activation throw, and the window procedure has to be back in place even
  // then. Left behind, the hook would go on receiving the inner edit's messages after the
  // activation is over.
  inplace->failDisplay = true;
  EXPECT_THROW(inplace->BeginInplaceEditWithKey('8', data), Exception);
  EXPECT_EQ(GetWindowLongPtr(window, GWLP_WNDPROC), original);
}

TEST_F(EditInnerEdit, ASecondClickSoonAfterAMouseActivationIsADoubleClick) {
  struct Case {
    const char* name;
    bool onButton;
    uint64_t wait;
    Log log;
  };
  // A click 100 ms after the activation completes a double click, but over a button it clicks that
  // button instead. After 1000 ms the time for a double click has run out, and a click on the text
  // logs neither.
  const Case cases[] = {
      {"on the text", false, 100, {"dblclick"}},
      {"on a button", true, 100, {"button 0"}},
      {"too late", false, 1000, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* inplace = Make(true);
    inplace->SetBounds(10, 40, 120, 21);
    inplace->Props()->GetButtons()->AddButton()->SetWidth(18);
    inplace->SetVisible(false);
    Pump();
    TkvCustomEditData* data = nullptr;
    inplace->BeginInplaceEditByMouse(TShiftState{ssLeft}, 20, 50, data);
    Pump();
    EXPECT_TRUE(inplace->IsDoubleClickTimerRunning());
    EXPECT_NE(GetCapture(), inplace->GetHandle());
    PassTime(c.wait);
    inplace->log.clear();
    const TRect b = inplace->GetEditViewInfo()->Buttons[0]->Bounds;
    const POINT at = c.onButton ? Screen(inplace, (b.Left + b.Right) / 2, 10) : Screen(inplace, 30, 10);
    // The press reaches the editor itself, as a host's grid hands it on.
    POINT local = inplace->ScreenToClient(at);
    SendMessage(inplace->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(local.X, local.Y));
    SendMessage(inplace->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(local.X, local.Y));
    Pump();
    // Keeps the double clicks and the entries that begin with "button", as rfind from position 0
    // is a prefix test. Other events of the same press are not at issue.
    Log log;
    for (const String& entry : inplace->log)
      if (entry == "dblclick" || entry.rfind("button", 0) == 0) log.push_back(entry);
    EXPECT_EQ(log, c.log);
    EXPECT_FALSE(inplace->IsDoubleClickTimerRunning());
    delete inplace;
    Pump();
  }
}

// An editor whose auto width may keep its right edge; it asks for any width.
class TGrowingLeftEdit : public TInnerTestEdit {
 public:
  TGrowingLeftEdit(TComponent* AOwner, bool AGrowsLeft) : TInnerTestEdit(AOwner), growsLeft(AGrowsLeft) {}
  bool GrowsLeftOnAutoSize() override { return growsLeft; }
  void GetSizeRequest(TkvEditSizeRequest& Request) override {
    // The base fills in the request first; in the other order its own width could replace the -1.
    TInnerTestEdit::GetSizeRequest(Request);
    Request.Width = -1;
  }
  bool growsLeft;
};

TEST_F(EditInnerEdit, AutoSizeTakesOnlyWhatTheAlignmentLeavesFree) {
  struct Case {
    TAlign align;
    bool width;
    bool height;
  };
  // An alignment fixes the sides that the parent decides: alLeft takes the height from the panel
  // and leaves the width to auto size, alTop does the reverse, and alClient leaves neither free.
  const Case cases[] = {{alNone, true, true}, {alLeft, true, false}, {alTop, false, true}, {alClient, false, false}};
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(0, 100, 300, 150);
  Pump();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    auto* sized = new TGrowingLeftEdit(form, false);
    sized->Props()->SetButtonsLayout(2);
    sized->SetAlign(c.align);
    sized->SetParent(panel);
    sized->SetBounds(0, 0, 250, 60);
    Pump();
    TSize measured;
    {
      // The expected size is measured with the editor's own request and value, so it holds for
      // whatever font is in use. The block ends the view data before the editor that made it is
      // deleted.
      std::unique_ptr<TkvCustomEditViewData> data(sized->MakeViewData());
      TkvEditSizeRequest request;
      sized->GetSizeRequest(request);
      data->GetEditSize(ScreenCanvasInstance(), sized->GetEditValueProp(), measured, request);
    }
    const TRect bounds = sized->GetBoundsRect();
    if (c.width)
      EXPECT_EQ(bounds.Width(), measured.cx);
    else
      EXPECT_NE(bounds.Width(), measured.cx);
    if (c.height)
      EXPECT_EQ(bounds.Height(), measured.cy);
    else
      EXPECT_NE(bounds.Height(), measured.cy);
    // Another aligned editor left in the panel would take up part of the space that the next case
    // measures.
    delete sized;
  }
}

TEST_F(EditInnerEdit, AnEditorThatGrowsLeftKeepsItsRightEdge) {
  for (bool growsLeft : {false, true}) {
    SCOPED_TRACE(growsLeft);
    auto* sized = new TGrowingLeftEdit(form, growsLeft);
    sized->Props()->SetButtonsLayout(2);
    sized->SetParent(form);
    sized->SetBounds(100, 60, 250, 21);
    Pump();
    // The 250 asked for is more than the editor needs, so it has already shrunk when its edges are
    // noted.
    EXPECT_LT(sized->GetWidth(), 250);
    const Integer left = sized->GetLeft(), right = left + sized->GetWidth();
    // A new button widens the measured editor.
    sized->Props()->GetButtons()->AddButton()->SetWidth(30);
    Pump();
    // One edge stays and the other has to move. Had the width not changed, both edges would match
    // and one of these two checks would fail in either round.
    EXPECT_EQ(sized->GetLeft() + sized->GetWidth() == right, growsLeft);
    EXPECT_EQ(sized->GetLeft() == left, !growsLeft);
    delete sized;
  }
}

TEST_F(EditInnerEdit, ReadingTheHeightMakesTheWindowFirst) {
  auto* fresh = new TInnerTestEdit(form);
  // Hidden, it gets no window of its own accord.
  fresh->SetVisible(false);
  fresh->SetParent(form);
  fresh->SetBounds(10, 60, 120, 60);
  // Checked ahead of GetHeight, because that call is what makes the window.
  EXPECT_FALSE(fresh->HandleAllocated());
  const Integer height = fresh->GetHeight();
  EXPECT_TRUE(fresh->HandleAllocated());
  EXPECT_EQ(height, edit->GetHeight());
  EXPECT_LT(height, 60);
  // In place, auto size never applies.
  auto* inplace = Make(true);
  inplace->SetBounds(10, 100, 120, 40);
  inplace->SetAutoSize(true);
  EXPECT_EQ(inplace->GetHeight(), 40);
}

// An auto-sized editor measures its height anew when it is read back, so the height is not
// written; a fixed one keeps both.
TEST_F(EditInnerEdit, OnlyASizeTheEditorDoesNotMeasureIsWritten) {
  auto* root = new TForm(nullptr, 0);
  struct Case {
    const char* name;
    bool autoSize;
    bool heightWritten;
  };
  const Case cases[] = {{"Sized", true, false}, {"Fixed", false, true}};
  for (const Case& c : cases) {
    auto* text = new TkvTextEdit(root);
    text->SetName(c.name);
    text->SetParent(root);
    text->SetAutoSize(c.autoSize);
    text->SetBounds(10, 10, 120, 40);
  }
  const String written = WriteComponentToText(root);
  SCOPED_TRACE(written);
  const size_t fixedAt = written.find("object Fixed");
  ASSERT_NE(fixedAt, String::npos);
  // The editors are written in the order they were added, so the text before "object Fixed" holds
  // Sized, along with the form's own properties.
  const String parts[] = {written.substr(0, fixedAt), written.substr(fixedAt)};
  for (Integer i = 0; i < 2; ++i) {
    // Skips ahead to the editor's own block. The form's properties come first in the text, and a
    // Height among them would be taken for the editor's.
    const String part = parts[i].substr(parts[i].find(String("object ") + cases[i].name));
    EXPECT_EQ(part.find("Height = ") != String::npos, cases[i].heightWritten) << cases[i].name;
    // A text edit never measures its width.
    EXPECT_NE(part.find("Width = 120"), String::npos) << cases[i].name;
  }
  delete root;

  auto* copy = new TForm(nullptr, 0);
  ReadComponentFromText(written, copy);
  auto* fixed = dynamic_cast<TkvTextEdit*>(copy->FindComponent("Fixed"));
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->GetHeight(), 40);
  EXPECT_EQ(fixed->GetWidth(), 120);
  delete copy;
}

TEST_F(EditInnerEdit, RecalcAtCursorFindsTheButtonUnderTheMouse) {
  edit->GetEditStyle()->SetHotTrack(true);
  edit->Props()->GetButtons()->AddButton();
  Pump();
  const TRect b = edit->GetEditViewInfo()->Buttons[0]->Bounds;
  InputMouseMove(edit->ClientToScreen(TPoint{(b.Left + b.Right) / 2, 8}));
  Pump();
  // Calculating for a point outside drops the hot button although the mouse is still over it, so
  // RecalcAtCursor can bring it back only by asking for the real cursor position.
  edit->CalculateViewInfoAt(TPoint{-1, -1}, 0, TShiftState{}, false);
  EXPECT_EQ(edit->GetEditViewInfo()->HotButton, -1);
  edit->RecalcAtCursor();
  EXPECT_EQ(edit->GetEditViewInfo()->HotButton, 0);
  // A button held down stays pressed through a recalculation, and its release is still a click.
  const POINT at = edit->ClientToScreen(TPoint{(b.Left + b.Right) / 2, 8});
  InputMouseButton(at, MouseButton::Left, true);
  Pump();
  ASSERT_EQ(edit->GetEditViewInfo()->PressedButton, 0);
  edit->RecalcAtCursor();
  EXPECT_EQ(edit->GetEditViewInfo()->PressedButton, 0);
  // Cleared between press and release, so that the one click counted below stems from the release.
  edit->log.clear();
  InputMouseButton(at, MouseButton::Left, false);
  Pump();
  EXPECT_EQ(std::count(edit->log.begin(), edit->log.end(), "button 0"), 1);
}

TEST_F(EditInnerEdit, HintsNameTheButtonOrTheEditorAndStopOutsideTheBorder) {
  edit->SetBounds(10, 10, 160, 21);
  TkvEditButton* named = edit->Props()->GetButtons()->AddButton();
  named->SetHint("Browse|Picks a folder");
  edit->Props()->GetButtons()->AddButton()->SetKind(bkEllipsis);
  edit->SetHint("Folder|The output folder");
  Pump();
  struct Case {
    const char* name;
    Integer hot;       // the button shown hot, -1 none
    bool inside;       // the cursor within the border
    bool showHint;
    LRESULT result;
    const char* text;
  };
  // A button's own hint shows even with ShowHint off. A hot button without one falls back on the
  // editor's hint, which does need ShowHint; with it off the answer is still 0, but the text is
  // empty. Outside the border the answer is -1, which keeps the hint from showing.
  const Case cases[] = {
      {"named button", 0, true, false, 0, "Browse"},
      {"button without hint", 1, true, true, 0, "Folder"},
      {"button without hint, no ShowHint", 1, true, false, 0, ""},
      {"text area", -1, true, true, 0, "Folder"},
      {"outside", -1, false, true, -1, ""},
  };
  TkvCustomEditViewInfo* info = edit->GetEditViewInfo();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit->SetShowHint(c.showHint);
    for (Integer i = 0; i < info->ButtonCount(); ++i) info->Buttons[i]->State = i == c.hot ? ebsSelected : ebsNormal;
    info->HotButton = c.hot;
    THintInfo hint;
    hint.CursorPos = c.inside ? TPoint{5, 5} : TPoint{-5, 5};
    LRESULT result = edit->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&hint));
    EXPECT_EQ(result, c.result);
    if (result != 0) continue;
    EXPECT_EQ(hint.HintStr, c.text);
    // CursorRect is the area the hint holds for: the bounds of a hot button, even when the text is
    // the editor's, and otherwise the stretch from the border to the first button.
    if (c.hot >= 0) {
      EXPECT_EQ(hint.CursorRect, info->Buttons[c.hot]->Bounds);
    } else {
      EXPECT_EQ(hint.CursorRect.Left, info->BorderRect.Left);
      EXPECT_EQ(hint.CursorRect.Right, info->Buttons[0]->Bounds.Left);
    }
  }
  // A button's own hint window opens below the cursor.
  for (Integer i = 0; i < info->ButtonCount(); ++i) info->Buttons[i]->State = i == 0 ? ebsSelected : ebsNormal;
  info->HotButton = 0;
  TRect r;
  bool isButton = false;
  String text;
  EXPECT_TRUE(info->GetButtonHint(TPoint{100, 50}, r, isButton, text));
  EXPECT_TRUE(isButton);
  EXPECT_EQ(text, "Browse");
  EXPECT_EQ(r.Top, 50 + GetSystemMetrics(SM_CYCURSOR));
  EXPECT_GT(r.Right - r.Left, 0);
  info->Buttons[0]->State = ebsNormal;
  info->HotButton = -1;
  // The flag is still true from the call above, so this also shows that a lookup without a hot
  // button resets it.
  EXPECT_FALSE(info->GetButtonHint(TPoint{5, 5}, r, isButton, text));
  EXPECT_FALSE(isButton);
  // With the first button on the left, the editor's own hint holds between the two buttons.
  named->SetLeftAlignment(true);
  Pump();
  for (Integer i = 0; i < info->ButtonCount(); ++i) info->Buttons[i]->State = ebsNormal;
  info->HotButton = -1;
  ASSERT_TRUE(info->Buttons[0]->LeftAlignment);
  THintInfo hint;
  hint.CursorPos = TPoint{info->Buttons[0]->Bounds.Right + 5, 5};
  ASSERT_EQ(edit->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&hint)), 0);
  EXPECT_EQ(hint.CursorRect.Left, info->Buttons[0]->Bounds.Right);
  EXPECT_EQ(hint.CursorRect.Right, info->Buttons[1]->Bounds.Left);
}

}  // namespace
namespace {

// Counts an editor's focus-changed events and the focus they found.
struct FocusSpy : TObject {
  TkvCustomEdit* edit = nullptr;
  std::vector<bool> log;
  // The focus is read inside the event, so the log tells what a handler finds at that moment and
  // not the state once everything has settled.
  void Changed(TObject*) { log.push_back(edit->Focused()); }
};

using EditFocus = EditorsTest;

TEST_F(EditFocus, FocusTakenThroughTheEditorOrItsInnerEditIsReportedOnce) {
  form->Show();
  auto* edit = new TTextOwnerEdit(form);
  edit->SetParent(form);
  edit->SetBounds(10, 10, 120, 21);
  auto* other = new TEdit(form);
  other->SetParent(form);
  other->SetBounds(10, 100, 100, 21);
  Pump();
  other->SetFocus();
  Pump();
  FocusSpy spy;
  spy.edit = edit;
  edit->SetOnFocusChanged(MakeEvent<&FocusSpy::Changed>(&spy));
  edit->SetFocus();
  Pump();
  EXPECT_TRUE(edit->GetEditViewInfo()->Focused);
  EXPECT_TRUE(edit->GetViewInfo()->ContainerState.Contains(csActive));
  other->SetFocus();
  Pump();
  EXPECT_FALSE(edit->GetEditViewInfo()->Focused);
  // A click into the text focuses the inner edit straight away.
  const POINT at = edit->ClientToScreen(TPoint{20, 10});
  InputMouseMove(at);
  InputMouseButton(at, MouseButton::Left, true);
  InputMouseButton(at, MouseButton::Left, false);
  Pump();
  // Gain, loss, gain: one entry for each move, though the focus may pass through the editor to its
  // inner edit. A second event on the way would make the list longer.
  EXPECT_EQ(spy.log, (std::vector<bool>{true, false, true}));
}

// An auto-sized editor measures itself in the style of the moment: under the mouse and in the
// focus its border differs, and its height follows, back again as the state ends.
TEST_F(EditFocus, AnAutoSizedEditorTakesTheHeightOfItsHotAndFocusedStyle) {
  form->Show();
  auto* edit = new TTextOwnerEdit(form);
  edit->SetParent(form);
  edit->SetBounds(10, 10, 170, 40);
  TkvEditStyle* style = edit->GetEditStyle();
  style->SetBorderStyle(ebsSingle);
  style->SetTransparentBorder(false);
  // Hot and focused, the border turns three-dimensional and wider.
  style->SetHotTrack(true);
  edit->Props()->GetButtons()->AddButton()->SetKind(bkEllipsis);
  // The focus starts elsewhere, and the mouse is away.
  InputMouseMove(POINT{700, 700});
  auto* other = new TEdit(form);
  other->SetParent(form);
  other->SetBounds(10, 80, 120, 21);
  other->SetFocus();
  Pump();
  ASSERT_FALSE(edit->Focused());
  // Measures the height the editor would have in a given style, with its present value and
  // request, without applying that style to it.
  auto measuredIn = [&](TkvEditStyle* AStyle) {
    std::unique_ptr<TkvCustomEditViewData> data(edit->Props()->MakeViewData(AStyle, false, false));
    TkvEditSizeRequest request;
    edit->GetSizeRequest(request);
    TSize size;
    data->GetEditSize(ScreenCanvasInstance(), edit->GetEditValueProp(), size, request);
    return size.cy;
  };
  const Integer normal = edit->GetHeight();
  EXPECT_EQ(normal, measuredIn(style));
  // If the hot or focused height equalled the normal one, the checks below would pass without any
  // resizing, so the test stops here in that case.
  ASSERT_NE(measuredIn(edit->GetEditStyleHot()), normal);
  ASSERT_NE(measuredIn(edit->GetEditStyleFocused()), normal);
  const TRect b = edit->GetEditViewInfo()->Buttons[0]->Bounds;
  InputMouseMove(edit->ClientToScreen(TPoint{(b.Left + b.Right) / 2, 8}));
  Pump();
  EXPECT_EQ(edit->GetEditViewInfo()->HotButton, 0);
  EXPECT_EQ(edit->GetHeight(), measuredIn(edit->GetEditStyleHot()));
  // The mouse-leave watch notices within its interval.
  InputMouseMove(POINT{700, 700});
  PassTime(200);
  EXPECT_EQ(edit->GetHeight(), normal);
  edit->SetFocus();
  Pump();
  EXPECT_EQ(edit->GetHeight(), measuredIn(edit->GetEditStyleFocused()));
}

// Bounds set on an auto-sized editor before its window exists read back measured, as they show.
TEST_F(EditFocus, BoundsSetBeforeTheWindowExistsReadBackMeasured) {
  auto* edit = new TTextOwnerEdit(form);
  edit->Props()->SetButtonsLayout(2);
  edit->SetVisible(false);
  edit->SetParent(form);
  edit->SetBounds(10, 10, 250, 60);
  ASSERT_FALSE(edit->HandleAllocated());
  std::unique_ptr<TkvCustomEditViewData> data(edit->MakeViewData());
  TkvEditSizeRequest request;
  edit->GetSizeRequest(request);
  TSize measured;
  data->GetEditSize(ScreenCanvasInstance(), edit->GetEditValueProp(), measured, request);
  EXPECT_EQ(edit->GetBoundsRect(), TRect(10, 10, 10 + measured.cx, 10 + measured.cy));
  // Reading the rectangle must not make the window, unlike reading the height of a hidden editor
  // in the earlier test.
  EXPECT_FALSE(edit->HandleAllocated());
}

}  // namespace

