/*
 * Checks the memo editor from the inside out: its properties alone, the view data that wraps and
 * measures text, the live editor around a native memo window, and the form text it is stored as.
 * The view tests use a plain custom edit with memo properties, and make view data afresh after
 * each property change. The editor tests put a memo and a text edit on one form; moving the focus
 * to the text edit ends the editing, which is when typed text becomes the edit value. Window
 * messages sent to the inner memo stand in for native editing.
 */
#include <memory>

#include "EditTestProperties.h"
#include "EditTestFixture.h"
#include "EditorsTestSupport.h"
#include "controls/Edit.h"
#include "rtl/Reader.h"
#include "rtl/SysUtils.h"
#include "rtl/Writer.h"
#include "user/Clipboard.h"
#include "user/GlobalMemory.h"
#include "user/VirtualKeys.h"
#include "vcl/StdCtrls.h"
#include "gdi/SysMetrics.h"
#include "toolkit/editors/kvMemo.h"

namespace {

TEST(MemoProperties, DefaultsSettersAndAssign) {
  TkvMemoProperties properties(nullptr);
  EXPECT_FALSE(properties.GetAutoSelect());
  EXPECT_EQ(properties.GetAlignment()->GetVert(), taTopJustify);
  EXPECT_TRUE(properties.GetWordWrap());
  EXPECT_TRUE(properties.GetWantReturns());
  EXPECT_FALSE(properties.GetWantTabs());
  EXPECT_EQ(properties.GetScrollBars(), ssNone);
  EXPECT_TRUE(properties.DrawsOwnTextLayout());
  ChangeCounter counter;
  counter.Attach(&properties);
  // A negative count is clamped to 0, which is already the value, so no change is announced.
  properties.SetVisibleLineCount(-4);
  EXPECT_EQ(properties.GetVisibleLineCount(), 0);
  EXPECT_EQ(counter.count, 0);
  properties.SetWantTabs(true);
  // Setting the same value again is not a change, so the counter stays at 1.
  properties.SetWantTabs(true);
  EXPECT_EQ(counter.count, 1);
  EXPECT_TRUE(properties.WantsTabKey());
  properties.SetScrollBars(ssBoth);
  properties.SetVisibleLineCount(3);
  properties.SetWordWrap(false);
  properties.SetWantReturns(false);
  TkvMemoProperties copy(nullptr);
  ChangeCounter copyCounter;
  copyCounter.Attach(&copy);
  // Five properties differ between the two objects, yet the listener hears one change: the
  // assignment announces itself once, after or around all of them.
  copy.Assign(&properties);
  EXPECT_EQ(copyCounter.count, 1);
  EXPECT_EQ(copy.GetScrollBars(), ssBoth);
  EXPECT_EQ(copy.GetVisibleLineCount(), 3);
  EXPECT_FALSE(copy.GetWordWrap());
  EXPECT_FALSE(copy.GetWantReturns());
  EXPECT_TRUE(copy.GetWantTabs());
}

// A provider whose answer the test can switch, so that one object serves for both blob and
// ordinary data.
class BlobProvider : public TkvCustomEditDefaultValuesProvider {
  TAVREN_CLASS(BlobProvider, TkvCustomEditDefaultValuesProvider)
 public:
  using TkvCustomEditDefaultValuesProvider::TkvCustomEditDefaultValuesProvider;
  bool IsBlob() override { return blob; }
  bool blob = true;
};
TAVREN_CLASS_IMPL(BlobProvider)

TEST(MemoProperties, BlobDataIsFormattedByTheProviderInAndOutOfFocus) {
  TkvMemoProperties properties(nullptr);
  EXPECT_EQ(properties.GetValueFormatKind(true), 0);
  EXPECT_EQ(properties.GetValueFormatKind(false), 0);
  BlobProvider provider(nullptr);
  properties.AttachDefaultValuesProvider(&provider);
  // Kind 1 is returned with and without the focus as long as the provider reports a blob, and
  // falls back to 0 once it does not.
  EXPECT_EQ(properties.GetValueFormatKind(true), 1);
  EXPECT_EQ(properties.GetValueFormatKind(false), 1);
  EXPECT_FALSE(properties.UsesProviderDisplayFormat());
  provider.blob = false;
  EXPECT_EQ(properties.GetValueFormatKind(false), 0);
  // The provider is declared after the properties and so is destroyed first. Detaching it here
  // means the properties no longer refer to it by then.
  properties.AttachDefaultValuesProvider(nullptr);
}

TEST(MemoProperties, UnfocusedDisplayTextIsTheFirstLineOfAtMost250Characters) {
  TkvMemoProperties properties(nullptr);
  const String longLine(300, 'x');
  // "é" is two bytes: the cut counts characters and never splits one.
  String accented;
  // 260 characters make 520 bytes. The cut after 250 characters falls at byte 500, which is the
  // length the table expects.
  for (Integer i = 0; i < 260; ++i) accented += "\xC3\xA9";
  struct Case {
    String text;
    String unfocused;
  };
  // Line break and length limit work together: 251 characters before a break are still cut to 250.
  // With the focus, each of these texts comes back whole.
  const Case cases[] = {
      {"first\r\nsecond", "first"},
      {"first\nsecond", "first"},
      {longLine, String(250, 'x')},
      {String(251, 'y') + "\r\nz", String(250, 'y')},
      {accented, accented.substr(0, 500)},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(properties.EditValueToDisplayText(Variant(c.text), false), c.unfocused) << c.text.substr(0, 20);
    EXPECT_EQ(properties.EditValueToDisplayText(Variant(c.text), true), c.text);
  }
}

TEST(MemoText, ReplacementsTurnOnlyLoneLfCrPairsIntoTwoLineBreaks) {
  struct Case {
    const char* text;
    const char* normalised;
  };
  // A pair is replaced when no CR stands before its LF. In "\\n\\n\\r" the first LF stays and the
  // pair after it becomes two breaks; in "\\r\\n\\r" the LF already belongs to a CR LF, so nothing
  // changes.
  const Case cases[] = {
      {"a\n\rb", "a\r\n\r\nb"},
      {"a\r\n\r\nb", "a\r\n\r\nb"},       // ordinary blank lines stay as they are
      {"\n\n\r", "\n\r\n\r\n"},
      {"\r\n\r", "\r\n\r"},
      {"plain", "plain"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizeMemoLineBreaks(c.text), c.normalised) << c.text;
}

// Works on view data without a TkvMemo, so layout rules can be tested apart from the inner window.
class MemoView : public EditorsTest {
 protected:
  // An editor of memo Properties: the view data the memo lays itself out with.
  class MemoPropsEdit : public TkvCustomEdit {
   public:
    explicit MemoPropsEdit(TComponent* AOwner) : TkvCustomEdit(AOwner, false, TkvMemoProperties::ClassInfo()) {}
    // The cast holds because the constructor passes the memo properties class to the base.
    TkvMemoProperties* Props() { return static_cast<TkvMemoProperties*>(GetProperties()); }
  };
  void SetUp() override {
    EditorsTest::SetUp();
    edit = new MemoPropsEdit(form);
    edit->SetParent(form);
  }
  // Makes new view data on each call, so that it reflects the properties as they are now. The
  // fixture owns it, and the next call destroys the one before: do not keep the pointer across
  // calls. The result is null if the object is not memo view data.
  TkvCustomMemoViewData* Data() {
    data.reset(edit->MakeViewData());
    return dynamic_cast<TkvCustomMemoViewData*>(data.get());
  }
  MemoPropsEdit* edit = nullptr;
  std::unique_ptr<TkvCustomEditViewData> data;
};

TEST_F(MemoView, TextFlagsWrapOnlyWithoutAHorizontalBar) {
  ASSERT_NE(Data(), nullptr);
  EXPECT_TRUE(Data()->TextFlags() & kvtfWordWrap);
  EXPECT_FALSE(Data()->TextFlags() & kvtfSingleLine);
  // WordWrap is still true here. A horizontal bar overrides it, because lines that can be scrolled
  // sideways are not wrapped; the vertical bar set next lets them wrap again.
  edit->Props()->SetScrollBars(ssBoth);
  EXPECT_FALSE(Data()->TextFlags() & kvtfWordWrap);
  edit->Props()->SetScrollBars(ssVertical);
  edit->Props()->GetAlignment()->SetHorz(taCenter);
  EXPECT_EQ(Data()->TextFlags() & kvtfHorzMask, kvtfCenterX);
  EXPECT_TRUE(Data()->TextFlags() & kvtfWordWrap);
  edit->Props()->SetWordWrap(false);
  EXPECT_FALSE(Data()->TextFlags() & kvtfWordWrap);
  EXPECT_EQ(Data()->ContentOffsets(), TRect(1, 1, 1, 3));
}

TEST_F(MemoView, TheContentOffsetSizeIsTheOffsetsAlone) {
  TSize size;
  Data()->GetContentOffsetSize(size);
  // The sums of the margins: 1 + 1 across, and 1 + 3 down. In place, the height is 2 instead of 4.
  EXPECT_EQ(size, (TSize{2, 4}));
  // Made directly from the properties, with true for in-place; the fixture's own helper would give
  // the view data of a standalone edit.
  std::unique_ptr<TkvCustomEditViewData> inplace(edit->Props()->MakeViewData(edit->GetEditStyle(), true, false));
  inplace->GetContentOffsetSize(size);
  EXPECT_EQ(size, (TSize{2, 2}));
}

// A memo painted in a grid cell, or as a copy, shows and measures its first line until it has the
// focus; with it, the whole text.
TEST_F(MemoView, AnUnfocusedViewShowsAndMeasuresTheFirstLine) {
  std::unique_ptr<TkvCustomEditViewData> cell(edit->Props()->MakeViewData(edit->GetEditStyle(), true, false));
  const Variant value("first\r\nsecond\r\nthird");
  TkvCanvas* canvas = edit->GetKvCanvas();
  // "Zg" has a capital and a descender, so its height is that of a full line.
  const Integer line = TextHeightInFont(edit->GetEditStyle()->GetEffectiveFont(), "Zg");
  TkvEditSizeRequest request;
  request.Width = 150;
  request.LineCount = 0;
  for (bool focused : {false, true}) {
    SCOPED_TRACE(focused ? "focused" : "unfocused");
    cell->Focused = focused;
    String text;
    cell->EditValueToText(value, text);
    EXPECT_EQ(text, focused ? "first\r\nsecond\r\nthird" : "first");
    TSize size;
    cell->GetEditContentSize(canvas, value, request, size);
    // The bounds leave room for margins but not for another line: with the focus the height is at
    // least three lines and less than four, without it at least one and less than two.
    EXPECT_GE(size.cy, (focused ? 3 : 1) * line);
    EXPECT_LT(size.cy, (focused ? 4 : 2) * line);
  }
}

TEST_F(MemoView, VisibleLineCountSetsTheMinimumHeight) {
  TkvCanvas* canvas = edit->GetKvCanvas();
  Integer line = TextHeightInFont(edit->GetEditStyle()->GetEffectiveFont(), "Zg");
  TkvEditSizeRequest request;
  TSize minimum, nonClient;
  Data()->MeasureContent(canvas, request, minimum, nullptr, nonClient);
  // With no visible line count the memo asks for no minimum height.
  EXPECT_EQ(minimum.cy, 0);
  edit->Props()->SetVisibleLineCount(3);
  EXPECT_EQ(Data()->MaxLines(), 3);
  Data()->MeasureContent(canvas, request, minimum, nullptr, nonClient);
  // One pixel above, three below the text outside grids.
  EXPECT_EQ(minimum.cy, 3 * line + 4);
  // A horizontal bar adds its height to the frame.
  TSize before = nonClient;
  edit->Props()->SetScrollBars(ssHorizontal);
  // Data() has just replaced the view data, and the edit is attached to that object. The
  // measurement below therefore uses the data member: another Data() call would make a new object
  // and lose this setting.
  Data()->Edit = edit;
  data->MeasureContent(canvas, request, minimum, nullptr, nonClient);
  EXPECT_EQ(nonClient.cy, before.cy + GetSystemMetrics(SM_CYHSCROLL));
}

}  // namespace

namespace {

// The text edit is there to take the focus, by Tab or by SetFocus, so that a test can see what
// leaving the memo does.
class MemoEditor : public EditEventsTest {
 protected:
  void SetUp() override {
    EditEventsTest::SetUp();
    memo = new TkvMemo(form);
    memo->SetParent(form);
    memo->SetBounds(10, 10, 185, 89);
    other = new TkvTextEdit(form);
    other->SetParent(form);
    other->SetBounds(10, 150, 100, 21);
    Pump();
  }
  void FocusMemo() {
    memo->SetFocus();
    Pump();
  }
  TkvMemoProperties* Props() { return memo->GetMemoProperties(); }
  TkvMemo* memo = nullptr;
  TkvTextEdit* other = nullptr;
};

TEST_F(MemoEditor, ANewMemoWrapsHasNoBarsAndTypesLinesAsItsValue) {
  // The fixture's memo was given its bounds explicitly, so the default size has to be read from
  // one that was not.
  auto* fresh = new TkvMemo(form);
  EXPECT_EQ(fresh->GetWidth(), 185);
  EXPECT_EQ(fresh->GetHeight(), 89);
  EXPECT_TRUE(Props()->GetWordWrap());
  EXPECT_EQ(Props()->GetScrollBars(), ssNone);
  EXPECT_FALSE(Props()->GetAutoSelect());
  EXPECT_EQ(Props()->GetAlignment()->GetVert(), taTopJustify);
  ASSERT_NE(memo->InnerMemo(), nullptr);
  EXPECT_FALSE(memo->UsesScrollBars());
  FocusMemo();
  Type("one");
  Key(VK_RETURN);
  Type("two");
  EXPECT_EQ(memo->GetLines()->GetCount(), 2);
  EXPECT_EQ(memo->GetText(), "one\r\ntwo");
  // Leaving validates: the edit value is the whole text.
  Key(VK_TAB);
  EXPECT_EQ(VarToStr(memo->GetEditValueProp()), "one\r\ntwo");
  // Tab is not typed while WantTabs is off; it moves the focus to the next control.
  EXPECT_EQ(GetFocus(), other->GetInnerControl()->GetHandle());
}

TEST_F(MemoEditor, TabTypesOnlyWithWantTabsAndCtrlASelectsAll) {
  Props()->SetWantTabs(true);
  FocusMemo();
  Type("a");
  Key(VK_TAB);
  EXPECT_EQ(memo->GetText(), "a\t");
  EXPECT_NE(GetFocus(), other->GetInnerControl()->GetHandle());
  Key('A', kCtrl);
  // The letter and the tab character: two characters, both selected.
  EXPECT_EQ(memo->CurrentSelLength(), 2);
  Props()->SetWantTabs(false);
  // Everything is still selected here, so a typed tab would have replaced the text. It stays "a"
  // and a tab, and the focus moves on.
  Key(VK_TAB);
  EXPECT_EQ(memo->GetText(), "a\t");
  EXPECT_EQ(GetFocus(), other->GetInnerControl()->GetHandle());
}

TEST_F(MemoEditor, EscGoesToTheFormsCancelButtonAndEnterStaysInTheMemo) {
  ClickCount clicks;
  AddCancelButton(Bounds(120, 150, 60, 21), clicks);
  FocusMemo();
  // Through the application's loop, which offers keys to the controls and the form first.
  auto press = [&](UINT Key) {
    // The key is queued and then taken out by the application's loop. A message sent straight to
    // the inner window would pass by the form's handling of Esc and Enter.
    ScriptKeyPress(Key);
    Application()->ProcessMessages();
  };
  press('A');
  press(VK_RETURN);
  EXPECT_EQ(memo->GetText(), "a\r\n");
  EXPECT_EQ(clicks.count, 0);
  press(VK_ESCAPE);
  EXPECT_EQ(clicks.count, 1);
  // Asked outside an Esc, the memo still wants every key.
  EXPECT_NE(SendMessage(memo->GetInnerControl()->GetHandle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0);
}

TEST_F(MemoEditor, EnterInPlaceFollowsWantReturnsAndCtrl) {
  EXPECT_TRUE(memo->IsMemoKey(VK_RETURN, TShiftState{}, false));
  // With WantReturns off, Enter belongs to the memo only together with Ctrl. Tab follows the last
  // argument here, as WantTabs keeps its default of false.
  Props()->SetWantReturns(false);
  EXPECT_FALSE(memo->IsMemoKey(VK_RETURN, TShiftState{}, false));
  EXPECT_TRUE(memo->IsMemoKey(VK_RETURN, TShiftState{ssCtrl}, false));
  EXPECT_TRUE(memo->IsMemoKey(VK_TAB, TShiftState{}, true));
  EXPECT_FALSE(memo->IsMemoKey(VK_TAB, TShiftState{}, false));
}

// In a grid cell Enter and Ctrl+Enter trade places with WantReturns: one types a line break and
// stays with the memo (OnKeyDown does not hear it), the other goes to the memo's key handling,
// which a grid takes as the end of the edit.
TEST_F(MemoEditor, InACellEnterOrCtrlEnterTypesTheLineBreakByWantReturns) {
  auto* cell = new TkvMemo(form, true);
  cell->SetParent(form);
  cell->SetBounds(10, 200, 100, 40);
  // Counts the Enter keys that reach OnKeyDown. A line break typed by the inner memo does not get
  // that far, so the count is 0 for it and 1 otherwise.
  struct Heard : TObject {
    Integer returns = 0;
    void KeyDown(TObject*, Word& Key, TShiftState) { returns += Key == VK_RETURN; }
  } heard;
  cell->SetOnKeyDown(MakeEvent<&Heard::KeyDown>(&heard));
  struct Case {
    bool wantReturns;
    UINT modifiers;
    bool typed;
  };
  const Case cases[] = {
      {true, 0, true},
      {true, kCtrl, false},
      {false, 0, false},
      {false, kCtrl, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "WantReturns " << c.wantReturns << ", Ctrl " << (c.modifiers != 0));
    cell->GetMemoProperties()->SetWantReturns(c.wantReturns);
    // Each row starts from an empty text, so the expected result is the letter with or without one
    // line break.
    cell->SetEditValue(Variant(""));
    cell->SetFocus();
    Pump();
    ScriptKeyPress('A');
    Application()->ProcessMessages();
    // Reset after the letter and before Enter, so the count covers that one key.
    heard.returns = 0;
    ScriptKeyPress(VK_RETURN, c.modifiers);
    Application()->ProcessMessages();
    EXPECT_EQ(heard.returns, c.typed ? 0 : 1);
    // The row with WantReturns and Ctrl checks the count alone; the other three compare the text
    // as well.
    if (c.typed || !c.wantReturns) {
      EXPECT_EQ(cell->GetText(), c.typed ? "a\r\n" : "a");
    }
  }
}

TEST_F(MemoEditor, TheInnerMemoAsksForTabInAGridCellOrWithWantTabs) {
  // WM_GETDLGCODE is how the system asks a control which keys it wants for itself. The flag is
  // tested on the inner window, since that is the one with the keyboard focus.
  auto wantsTab = [](TkvMemo* Memo) {
    return (SendMessage(Memo->GetInnerControl()->GetHandle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB) != 0;
  };
  EXPECT_FALSE(wantsTab(memo));
  EXPECT_FALSE(memo->WantsTabKey());
  Props()->SetWantTabs(true);
  EXPECT_TRUE(wantsTab(memo));
  EXPECT_TRUE(memo->WantsTabKey());
  auto* cell = new TkvMemo(form, true);
  cell->SetParent(form);
  cell->SetBounds(10, 200, 100, 40);
  // The cell is never focused or pumped, so both windows are created by hand: the inner one must
  // exist to receive the message. Its WantTabs is untouched, so being in place is what makes it
  // ask for Tab.
  cell->HandleNeeded();
  cell->GetInnerControl()->HandleNeeded();
  EXPECT_TRUE(wantsTab(cell));
  EXPECT_TRUE(cell->WantsTabKey());
}

TEST_F(MemoEditor, TheInnerMemoLiesTwoPixelsBeyondTheClientRectangle) {
  const TRect& client = memo->GetEditViewInfo()->ClientRect;
  EXPECT_EQ(memo->GetInnerControl()->GetBoundsRect(),
            TRect(client.Left - 2, client.Top - 2, client.Right + 2, client.Bottom + 2));
  // Its own edge is clipped away: the editor's border shows around the text.
  HWND inner = memo->GetInnerControl()->GetHandle();
  const Integer width = memo->GetInnerControl()->GetWidth(), height = memo->GetInnerControl()->GetHeight();
  // The clipped edge is two pixels wide. Pixels 0 and 1 are outside the region and 2 is the first
  // inside; at the far side width - 2 is outside and width - 3 is the last inside.
  EXPECT_FALSE(InWindowRegion(inner, 1, 1));
  EXPECT_FALSE(InWindowRegion(inner, width - 2, height - 2));
  EXPECT_TRUE(InWindowRegion(inner, 2, 2));
  EXPECT_TRUE(InWindowRegion(inner, width - 3, height - 3));
  // Moving it from outside does not stick: the editor places it again on its next layout.
  memo->GetInnerControl()->SetBounds(0, 0, 10, 10);
  // A size different from the fixture's, so that the editor really lays itself out again.
  memo->SetBounds(10, 10, 200, 100);
  Pump();
  const TRect& moved = memo->GetEditViewInfo()->ClientRect;
  EXPECT_EQ(memo->GetInnerControl()->GetBoundsRect(),
            TRect(moved.Left - 2, moved.Top - 2, moved.Right + 2, moved.Bottom + 2));
}

// Hears the memo's drops, in the memo's own coordinates.
class DropSink : public TObject {
 public:
  void Drop(TObject*, TObject*, Integer X, Integer Y) { at = TPoint{X, Y}; }
  // A starting value that no drop in the test can produce, so a drop that was not heard is told
  // apart from one with wrong coordinates.
  TPoint at{-1, -1};
};

TEST_F(MemoEditor, ADropOnTheInnerMemoIsTheMemosInItsCoordinates) {
  DropSink sink;
  memo->SetOnDragDrop(MakeEvent<&DropSink::Drop>(&sink));
  TControl* inner = memo->GetInnerControl();
  // The point is relative to the inner memo. The editor hears it shifted by the inner memo's
  // position: 5 plus its left and 7 plus its top.
  inner->DragDrop(other, 5, 7);
  EXPECT_EQ(sink.at, (TPoint{5 + inner->GetLeft(), 7 + inner->GetTop()}));
}

TEST_F(MemoEditor, ReadOnlyRefusesPasteAndClearAndCutCopies) {
  memo->SetEditValue(Variant("keep"));
  Props()->SetReadOnly(true);
  FocusMemo();
  SetClipboardText("pasted");
  HWND inner = memo->GetInnerControl()->GetHandle();
  // Everything is selected, so a paste would replace the text and a clear would empty it. The cut
  // that follows may copy the selection but must leave it in place.
  SendMessage(inner, EM_SETSEL, 0, 4);
  SendMessage(inner, WM_PASTE, 0, 0);
  SendMessage(inner, WM_CLEAR, 0, 0);
  EXPECT_EQ(memo->GetText(), "keep");
  SendMessage(inner, WM_CUT, 0, 0);
  EXPECT_EQ(memo->GetText(), "keep");
  OpenClipboard(nullptr);
  // The handle belongs to the clipboard, so it is locked, copied into a String and unlocked before
  // the clipboard is closed, and it is not freed.
  HANDLE data = GetClipboardData(CF_TEXT);
  String copied = data ? static_cast<const char*>(GlobalLock(data)) : "";
  if (data) GlobalUnlock(data);
  CloseClipboard();
  EXPECT_EQ(copied, "keep");
}

// Cut, paste and clear change a writable memo's text, and its value follows.
TEST_F(MemoEditor, AWritableMemoCutsPastesAndClears) {
  struct Case {
    UINT message;
    const char* text;
    const char* clipboard;
  };
  // Each row starts from "keep" with "ke" selected and "pasted" on the clipboard. Cut leaves "ep"
  // and puts "ke" on the clipboard, paste puts "pasted" in front of "ep", and clear leaves "ep"
  // with the clipboard untouched.
  const Case cases[] = {
      {WM_CUT, "ep", "ke"},
      {WM_PASTE, "pastedep", "pasted"},
      {WM_CLEAR, "ep", "pasted"},
  };
  HWND inner = memo->GetInnerControl()->GetHandle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    memo->SetEditValue(Variant("keep"));
    FocusMemo();
    SetClipboardText("pasted");
    SendMessage(inner, EM_SETSEL, 0, 2);
    SendMessage(inner, c.message, 0, 0);
    EXPECT_EQ(memo->GetText(), c.text);
    // The value takes the text when the memo is left.
    other->SetFocus();
    Pump();
    EXPECT_EQ(VarToStr(memo->GetEditValueProp()), c.text);
    OpenClipboard(nullptr);
    HANDLE data = GetClipboardData(CF_TEXT);
    const String held = data ? static_cast<const char*>(GlobalLock(data)) : "";
    if (data) GlobalUnlock(data);
    CloseClipboard();
    EXPECT_EQ(held, c.clipboard);
  }
}

// Writing the text a memo already holds: in a grid cell with word wrap its lines are cleared and
// written again, so caret, selection, scroll and undo start afresh; elsewhere the edit keeps the
// same text as it is.
TEST_F(MemoEditor, WritingTheSameTextAgainStartsAfreshOnlyInAWrappingCell) {
  String text;
  // Thirty lines are more than either memo can show, so both can be scrolled.
  for (Integer i = 0; i < 30; ++i) text += "line " + IntToStr(i) + "\r\n";
  auto* cell = new TkvMemo(form, true);
  cell->SetParent(form);
  cell->SetBounds(10, 200, 100, 40);
  for (TkvMemo* each : {cell, memo}) {
    const bool inplace = each == cell;
    SCOPED_TRACE(inplace ? "in a cell" : "alone");
    each->HandleNeeded();
    each->GetInnerControl()->HandleNeeded();
    each->SetEditValue(Variant(text));
    HWND inner = each->GetInnerControl()->GetHandle();
    SendMessage(inner, EM_SETSEL, 0, 0);
    // TRUE makes the insertion undoable. It is done to give the edit an undo step that a rewrite
    // would throw away.
    SendMessage(inner, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("x"));
    // Read back after the "x" went in, because the write below has to repeat exactly the text the
    // edit holds.
    const String typed = each->GetText();
    SendMessage(inner, EM_SETSEL, 42, 44);
    SendMessage(inner, EM_LINESCROLL, 0, 10);
    // Scroll position and undo must both be set before the write; otherwise finding them at zero
    // afterwards would prove nothing.
    ASSERT_NE(SendMessage(inner, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    ASSERT_NE(SendMessage(inner, EM_CANUNDO, 0, 0), 0);
    each->GetInnerEdit()->WriteInnerValue(Variant(typed));
    // Start from 1, so that a 0 in the check comes from the message and not from the initial
    // value.
    DWORD start = 1, end = 1;
    SendMessage(inner, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, inplace ? 0u : 42u);
    EXPECT_EQ(end, inplace ? 0u : 44u);
    EXPECT_EQ(SendMessage(inner, EM_GETFIRSTVISIBLELINE, 0, 0) == 0, inplace);
    EXPECT_EQ(SendMessage(inner, EM_CANUNDO, 0, 0) == 0, inplace);
    EXPECT_EQ(each->GetText(), typed);
  }
}

TEST_F(MemoEditor, ReplacedSelectionsKeepBlankLinesAndTheValueFollows) {
  struct Case {
    const char* inserted;
    const char* text;
  };
  const Case cases[] = {
      {"\n\r", "a\r\n\r\nb"},
      {"\r\n\r\n", "a\r\n\r\nb"},
      {"\n\n\r", "a\n\r\n\r\nb"},
  };
  for (const Case& c : cases) {
    memo->SetEditValue(Variant("ab"));
    HWND inner = memo->GetInnerControl()->GetHandle();
    // An empty selection between "a" and "b": the inserted text goes there and replaces nothing.
    SendMessage(inner, EM_SETSEL, 1, 1);
    SendMessage(inner, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(c.inserted));
    EXPECT_EQ(memo->GetText(), c.text);
    // The memo never had the focus in this test, and the value matches right after the message,
    // without leaving the editor first.
    EXPECT_EQ(VarToStr(memo->GetEditValueProp()), c.text);
  }
}

TEST_F(MemoEditor, APasteInTheMiddleStaysWithinMaxLength) {
  memo->SetEditValue(Variant("abcdef"));
  Props()->SetMaxLength(8);
  FocusMemo();
  // Start and length: the "c" is selected.
  memo->SelectRange(2, 1);
  memo->SetDisplayTextAsUser("wxyz");
  // Five characters stay around the selection: three of the four pasted fit.
  EXPECT_EQ(memo->GetText(), "abwxydef");
  // The text is now eight characters long and the selection is empty, so no character is freed and
  // "q" is dropped whole.
  memo->SelectRange(0, 0);
  memo->SetDisplayTextAsUser("q");
  EXPECT_EQ(memo->GetText(), "abwxydef");
}

TEST_F(MemoEditor, BothScrollBarsRecreateTheWindowsAndShowTheContainersBars) {
  String text;
  // Long enough in both directions to need both bars.
  for (Integer i = 0; i < 40; ++i) text += "line " + IntToStr(i) + " with some words that run past the width\r\n";
  memo->SetEditValue(Variant(text));
  // The scroll bars are window styles of the inner memo, so changing them makes a new window. The
  // old handle is kept for comparison only; each later message fetches the handle again.
  HWND before = memo->GetInnerControl()->GetHandle();
  Props()->SetScrollBars(ssBoth);
  Pump();
  EXPECT_TRUE(memo->UsesScrollBars());
  EXPECT_NE(memo->GetInnerControl()->GetHandle(), before);
  DWORD style = static_cast<DWORD>(GetWindowLong(memo->GetInnerControl()->GetHandle(), GWL_STYLE));
  EXPECT_EQ(style & (WS_HSCROLL | WS_VSCROLL), static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL));
  ASSERT_NE(memo->GetVScrollBar(), nullptr);
  EXPECT_TRUE(memo->GetVScrollBar()->GetVisible());
  EXPECT_TRUE(memo->GetHScrollBar()->GetVisible());
  // The square between the bars is the painter's colour (the classic look's button face).
  const TRect& vertical = memo->GetVScrollBar()->GetBoundsRect();
  const TRect& horizontal = memo->GetHScrollBar()->GetBoundsRect();
  // The middle of the vertical bar across and the middle of the horizontal bar down meet in the
  // corner that neither bar covers.
  TPoint corner = memo->ClientToScreen(TPoint{(vertical.Left + vertical.Right) / 2,
                                              (horizontal.Top + horizontal.Bottom) / 2});
  TPoint onForm = form->ScreenToClient(corner);
  EXPECT_EQ(FormPixel(onForm.X, onForm.Y), static_cast<TColor>(ColorToRGB(clBtnFace)));
  // The container's bar scrolls the memo.
  Integer position = 0;
  // The new position comes back through the last argument. Two steps of one line each give 2, and
  // the inner memo's first visible line must agree with it.
  memo->ScrollContent(sbVertical, scLineDown, position);
  memo->ScrollContent(sbVertical, scLineDown, position);
  EXPECT_EQ(position, 2);
  EXPECT_EQ(SendMessage(memo->GetInnerControl()->GetHandle(), EM_GETFIRSTVISIBLELINE, 0, 0), 2);
}

}  // namespace

namespace {

TEST(TextEditorForms, ATextEditAndAMemoStoreOnlyWhatWasAssigned) {
  auto* root = new TForm(nullptr, 0);
  root->SetName("Window");
  auto* edit = new TkvTextEdit(root);
  edit->SetName("Folder");
  edit->SetParent(root);
  // Zero is an ordinary value for MaxLength, so it is the act of assigning it that makes it
  // stored. The memo below is never given one and writes none.
  edit->GetTextEditProperties()->SetMaxLength(0);
  edit->GetTextEditProperties()->GetAlignment()->SetHorz(taRightJustify);
  edit->SetText("C:\\Out");
  auto* memo = new TkvMemo(root);
  memo->SetName("Log");
  memo->SetParent(root);
  memo->GetMemoProperties()->SetScrollBars(ssVertical);
  memo->GetLines()->SetText("first\r\nsecond\r\n");
  String text = WriteComponentToText(root);
  SCOPED_TRACE(text);
  // MaxLength 0 was assigned (stored); the memo's was not.
  EXPECT_NE(text.find("Properties.MaxLength = 0"), String::npos);
  // The search begins at the memo's own object, because the text edit before it does have a
  // MaxLength line.
  EXPECT_EQ(text.find("Properties.MaxLength", text.find("object Log")), String::npos);
  EXPECT_NE(text.find("Properties.Alignment.Horz = taRightJustify"), String::npos);
  EXPECT_EQ(text.find("DisplayFormat"), String::npos);
  EXPECT_EQ(text.find("AutoSelect"), String::npos);
  EXPECT_NE(text.find("Properties.ScrollBars = ssVertical"), String::npos);
  // The form text is complete by now, so the copy below depends on nothing but that text.
  delete root;

  auto* copy = new TForm(nullptr, 0);
  ReadComponentFromText(text, copy);
  auto* readEdit = dynamic_cast<TkvTextEdit*>(copy->FindComponent("Folder"));
  auto* readMemo = dynamic_cast<TkvMemo*>(copy->FindComponent("Log"));
  ASSERT_NE(readEdit, nullptr);
  ASSERT_NE(readMemo, nullptr);
  EXPECT_EQ(readEdit->GetText(), "C:\\Out");
  // The flag survives the round trip: reading the stored 0 counts as an assignment, while the
  // memo, which had no such line, stays unassigned.
  EXPECT_TRUE(readEdit->GetTextEditProperties()->IsMaxLengthStored());
  EXPECT_EQ(readEdit->GetTextEditProperties()->GetAlignment()->GetHorz(), taRightJustify);
  EXPECT_FALSE(readMemo->GetMemoProperties()->IsMaxLengthStored());
  EXPECT_EQ(readMemo->GetMemoProperties()->GetScrollBars(), ssVertical);
  EXPECT_EQ(readMemo->GetLines()->GetCount(), 2);
  // A memo read with lines starts with them as its value.
  EXPECT_EQ(VarToStr(readMemo->GetEditValueProp()), readMemo->GetText());
  // Thirteen characters are "first", a two-character break and "second". The break at the end is
  // left out of the comparison.
  EXPECT_EQ(readMemo->GetText().substr(0, 13), "first\r\nsecond");
  delete copy;
}

}  // namespace
