// The hyperlink edit: the prefix on commit or on opening, the start key, handlers that take the
// start over, single-click mode, the link look, streaming and the unit's registrations.

#include <cstdlib>

#include "EditTestFixture.h"
#include "rtl/ClassRegistry.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/editors/kvEditFilterHelpers.h"
#include "toolkit/editors/kvHyperLinkEdit.h"
#include "user/Shell.h"
#include "user/VirtualKeys.h"

namespace {

// One log for the shell hook and the start handler, so a test can tell which of them ran and that
// the other stayed silent.
struct StartLog : TObject {
  std::vector<String> events;
  void Started(TObject*) { events.push_back("handler"); }
};

class HyperLinkEdit : public EditEventsTest {
 protected:
  void SetUp() override {
    EditEventsTest::SetUp();
    // The hook records the call and starts nothing, so no browser opens during a run. It replaces
    // a global handler and captures this, which is why the previous one is kept for TearDown.
    previous = SetShellExecuteHandler([this](HWND, const char* operation, const char* file, const char*, const char*,
                                             int show) {
      log.events.push_back(String(operation) + " " + file + (show == SW_SHOWMAXIMIZED ? " maximized" : ""));
      // ShellExecute reports success by a value above 32, so 42 passes for one.
      return reinterpret_cast<HINSTANCE>(intptr_t{42});
    });
    form->SetBounds(100, 100, 400, 300);
    edit = new TkvHyperLinkEdit(form);
    edit->SetParent(form);
    edit->SetBounds(20, 30, 200, 21);
    // Enter() relies on this: Return then commits the typed text without the focus having to
    // leave.
    Props()->SetValidateOnEnter(true);
    Pump();
  }
  void TearDown() override {
    // Put back before the base tears down, since the hook writes into this fixture's log and must
    // not outlive it.
    SetShellExecuteHandler(previous);
    EditEventsTest::TearDown();
  }
  TkvHyperLinkEditProperties* Props() { return edit->GetHyperLinkEditProperties(); }
  // Types through the keyboard, so the text is validated and committed on Return as it is for a
  // user. The editor is emptied first, so text from the round before is not mixed in.
  void Enter(const String& Text) {
    edit->SetFocus();
    edit->SetText("");
    Type(Text);
    Key(VK_RETURN);
  }
  // Hands over the events and leaves the log empty, so a call covers only what happened since the
  // one before.
  std::vector<String> Take() { return std::exchange(log.events, {}); }
  TkvHyperLinkEdit* edit = nullptr;
  StartLog log;
  TShellExecuteHandler previous;
};

TEST_F(HyperLinkEdit, ThePrefixComesOnCommitOrOnlyWhenTheLinkOpens) {
  struct Case {
    TkvHyperLinkEditUsePrefix use;
    const char* typed;
    const char* committed;
    const char* opened;
  };
  // A null in opened stands for no start at all. With upAlways, " example.com " loses its spaces
  // and is committed with the prefix; with upOnlyOnExecute the text stays bare and the prefix
  // shows up only in the opened link.
  const Case kCases[] = {
      {upAlways, " example.com ", "http://example.com", "OPEN http://example.com maximized"},
      {upAlways, "http://example.com", "http://example.com", "OPEN http://example.com maximized"},
      // The test is case-sensitive.
      {upAlways, "HTTP://example.com", "http://HTTP://example.com", "OPEN http://HTTP://example.com maximized"},
      {upOnlyOnExecute, "example.com", "example.com", "OPEN http://example.com maximized"},
      {upNever, "ftp://example.com", "ftp://example.com", "OPEN ftp://example.com maximized"},
      // What is no URL would be started as a program or file: it is not opened.
      {upNever, "example.com", "example.com", nullptr},
      {upNever, "/usr/bin/xterm", "/usr/bin/xterm", nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.typed);
    Props()->SetUsePrefix(c.use);
    Enter(c.typed);
    EXPECT_EQ(edit->GetText(), c.committed);
    // Events from the commit are dropped, so the next check sees only what Ctrl+Return did.
    Take();
    Key(VK_RETURN, kCtrl);
    EXPECT_EQ(Take(), c.opened ? std::vector<String>{c.opened} : std::vector<String>{});
  }
  // An empty link opens nothing.
  edit->SetText("");
  Key(VK_RETURN, kCtrl);
  EXPECT_TRUE(Take().empty());
}

TEST_F(HyperLinkEdit, AStartHandlerTakesTheStartOverAndDoubleClicksStartToo) {
  Enter("example.com");
  Take();
  // With a handler set the log holds just its entry: the shell is not called as well. Clearing the
  // event below brings the standard start back.
  Props()->SetOnStartClick(MakeEvent<&StartLog::Started>(&log));
  Key(VK_RETURN, kCtrl);
  EXPECT_EQ(Take(), std::vector<String>{"handler"});
  Props()->SetOnStartClick(TNotifyEvent());
  SendMessage(edit->GetHandle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 10));
  Pump();
  EXPECT_EQ(Take(), std::vector<String>{"OPEN http://example.com maximized"});
}

TEST_F(HyperLinkEdit, SingleClickOpensOnAPlainClickOnly) {
  Props()->SetSingleClick(true);
  EXPECT_EQ(Props()->GetSupportedFeatures() & 1, 1);
  Enter("example.com");
  Take();
  // Removes any selection left from typing, as a release with text selected does not open the
  // link.
  edit->SelectRange(0, 0);
  SendMessage(edit->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  SendMessage(edit->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  Pump();
  EXPECT_EQ(Take(), std::vector<String>{"OPEN http://example.com maximized"});
  // A click that ends a selection selects.
  edit->SelectRange(0, 4);
  // Only the release is sent, with four characters selected, as at the end of a drag; a press
  // would first place the caret and could lose the selection.
  SendMessage(edit->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  Pump();
  EXPECT_TRUE(Take().empty());
}

TEST_F(HyperLinkEdit, TheTextIsUnderlinedInTheLinkColour) {
  TkvContainerStyle* style = edit->GetStyle();
  EXPECT_EQ(style->GetTextColor(), clBlue);
  EXPECT_TRUE(style->GetTextStyle().Contains(fsUnderline));
  Props()->SetLinkColor(clRed);
  EXPECT_EQ(style->GetTextColor(), clRed);
  Props()->SetLinkColor(clBlue);
  edit->SetText("http://example.com");
  auto* other = new TkvHyperLinkEdit(form);
  other->SetParent(form);
  other->SetBounds(20, 60, 200, 21);
  other->SetText("example.org/videos");
  form->SetFocus();
  Pump();
  UpdateWindow(form->GetHandle());
  if (const char* output = std::getenv("TAVREN_TEST_OUTPUT"); output && *output) {
    EXPECT_TRUE(screen.SaveWindowPng(form->GetHandle(), String(output) + "/editors-hyperlinks.png"));
  }
}

TEST_F(HyperLinkEdit, AFocusedEditorTakesANewLinkColourAtOnce) {
  edit->SetFocus();
  Pump();
  // The same font object is read before and after the change, so the colour has to reach the inner
  // control in place, without a new focus.
  TFont* typed = edit->GetInnerControl()->GetFont();
  EXPECT_EQ(typed->GetColor(), clBlue);
  Props()->SetLinkColor(clRed);
  EXPECT_EQ(typed->GetColor(), clRed);
  EXPECT_TRUE(typed->GetStyle().Contains(fsUnderline));
}

TEST_F(HyperLinkEdit, InPlaceASingleClickLinkSelectsNothingAndShowsTheHandFromTheFirstClick) {
  auto* cell = new TkvHyperLinkEdit(form, true);
  cell->SetParent(form);
  cell->SetBounds(20, 80, 200, 21);
  cell->GetHyperLinkEditProperties()->SetAutoSelect(true);
  Pump();
  struct Case {
    bool singleClick;
    Integer selected;
    TCursor cursor;
  };
  // Without single click, automatic selection takes all 11 characters of example.com; with it
  // nothing is selected, although AutoSelect is on in both rounds.
  const Case kCases[] = {{false, 11, crDefault}, {true, 0, crkvHandPoint}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.singleClick);
    cell->GetHyperLinkEditProperties()->SetSingleClick(c.singleClick);
    cell->SetEditValue(Variant(String("example.com")));
    TkvCustomEditData* data = nullptr;
    cell->BeginInplaceEditByMouse(TShiftState{}, 30, 90, data);
    Pump();
    EXPECT_EQ(cell->CurrentSelLength(), c.selected);
    EXPECT_EQ(cell->GetCursor(), c.cursor);
    delete data;
    form->SetFocus();
    Pump();
  }
}

TEST_F(HyperLinkEdit, ACellShowsTheLinkUnlessSelectedAndASingleClickCellFollowsTheMouseAllOver) {
  // A grid cell: no editor window, the grid's own style.
  TkvContainerStyleArgs styleArgs(nullptr, kvcsNormal, nullptr, false);
  TkvEditStyle style(&styleArgs);
  // Green for the cell's own style and red for the link show which source a font colour came from.
  style.SetTextColor(clGreen);
  Props()->SetLinkColor(clRed);
  TBitmap bitmap;
  bitmap.SetSize(8, 8);
  TkvCanvas canvas(bitmap.GetCanvas());
  const TRect bounds(0, 0, 120, 20);
  // Computes one cell with the mouse outside it, at -1, -1. The result to check is left in the
  // canvas font, so that font must be read before the next call changes it.
  auto cell = [&](bool Selected) {
    std::unique_ptr<TkvCustomEditViewData> data(Props()->MakeViewData(&style, true, false));
    data->Focused = Selected;
    auto info = std::make_unique<TkvHyperLinkEditViewInfo>();
    data->ComputeViewInfo(&canvas, bounds, TPoint{-1, -1}, 0, TShiftState{}, info.get(), false);
    info->PrepareCanvasFont(&canvas);
    return info;
  };
  TFont* font = bitmap.GetCanvas()->GetFont();
  auto plain = cell(false);
  EXPECT_EQ(font->GetColor(), clRed);
  EXPECT_TRUE(font->GetStyle().Contains(fsUnderline));
  cell(true);
  EXPECT_EQ(font->GetColor(), clGreen);
  EXPECT_TRUE(font->GetStyle().Contains(fsUnderline));

  EXPECT_FALSE(plain->IsHotTrack());
  EXPECT_FALSE(plain->IsHotTrack(TPoint{60, 10}));
  Props()->SetSingleClick(true);
  auto single = cell(false);
  EXPECT_TRUE(single->IsHotTrack());
  EXPECT_TRUE(single->IsHotTrack(TPoint{60, 10}));
  EXPECT_TRUE(single->IsHotTrack(TPoint{119, 19}));
  // The right edge is exclusive: in bounds 120 wide, column 119 is the last that reacts.
  EXPECT_FALSE(single->IsHotTrack(TPoint{120, 10}));
}

TEST(HyperLinkEditForms, AChangedPrefixStreamsAndTheStandardOneDoesNot) {
  auto* root = new TForm(nullptr, 0);
  root->SetName("Window");
  auto* edit = new TkvHyperLinkEdit(root);
  edit->SetName("Link");
  edit->SetParent(root);
  // Searching for Prefix catches UsePrefix too, so neither property may be written while it holds
  // its default.
  EXPECT_EQ(WriteComponentToText(root).find("Prefix"), String::npos);
  edit->GetHyperLinkEditProperties()->SetPrefix("mailto:");
  edit->GetHyperLinkEditProperties()->SetUsePrefix(upOnlyOnExecute);
  const String text = WriteComponentToText(root);
  SCOPED_TRACE(text);
  EXPECT_NE(text.find("Prefix"), String::npos);
  // The original goes before the text is read, so the copy stands on the streamed text alone.
  delete root;
  auto* copy = new TForm(nullptr, 0);
  ReadComponentFromText(text, copy);
  auto* read = dynamic_cast<TkvHyperLinkEdit*>(copy->FindComponent("Link"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetHyperLinkEditProperties()->GetPrefix(), "mailto:");
  EXPECT_EQ(read->GetHyperLinkEditProperties()->GetUsePrefix(), upOnlyOnExecute);
  EXPECT_TRUE(read->GetHyperLinkEditProperties()->GetAutoComplete());
  delete copy;
}

// The test has to end with the unit started, as the registries are shared with the other tests in
// the program.
TEST(HyperLinkEditUnit, StartEndAndStartAgainRegisterOnce) {
  kvHyperLinkEditEnd();
  EXPECT_EQ(GetClass("TkvHyperLinkEdit"), nullptr);
  kvHyperLinkEditStart();
  EXPECT_NE(GetClass("TkvHyperLinkEdit"), nullptr);
  EXPECT_EQ(TheFilterEditsController()->FindHelper(TkvHyperLinkEditProperties::ClassInfo()),
            FilterEditHelperOf<TkvFilterHyperLinkEditHelper>());
  Integer index = EditPropertiesRegistry()->IndexOfClass(TkvHyperLinkEditProperties::ClassInfo());
  ASSERT_GE(index, 0);
  EXPECT_EQ(EditPropertiesRegistry()->TextAt(index), "HyperLink|Represents a text editor with hyperlink functionality");
}

}  // namespace
