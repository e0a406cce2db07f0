/*
 * Checks the native edit control inside a text editor together with the owner it reports to. Most
 * tests send messages or scripted input to the inner window and then compare its text, style and
 * selection with the owner's log or the helper interface reached through Intf. The division of
 * work is the common thread: the owner decides which keys, clipboard actions, alignment and bounds
 * reach the native edit. The last part replaces the desktop composition provider for one test and
 * counts the repaint requests that painting on glass posts.
 */
#include <memory>

#include "EditTestInnerEdit.h"
#include "EditorsTestSupport.h"
#include "backend/ScriptedInput.h"
#include "controls/Edit.h"
#include "gdi/DwmApi.h"
#include "toolkit/foundation/kvDWMApi.h"
#include "vcl/ControlsMessages.h"
#include <cstring>

#include "user/Clipboard.h"
#include "user/GlobalMemory.h"
#include "user/InputEvents.h"
#include "user/Messages.h"
#include "user/WindowTree.h"

namespace {

using Log = std::vector<String>;

// Returns an empty string when the clipboard has no text. The handle stays the clipboard's
// property, so it is only locked, copied from and unlocked, all before the clipboard is closed.
String ClipboardText() {
  OpenClipboard(nullptr);
  String text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    text = static_cast<const char*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

// What reaches the native edit's own events.
struct InnerSpy : TObject {
  Log log;
  // The cast keeps bytes above 127 from being logged as negative numbers where char is signed.
  void Press(TObject*, Char& Key) { log.push_back(String("press ") + IntToStr(static_cast<unsigned char>(Key))); }
  void Up(TObject*, Word& Key, TShiftState) { log.push_back("up " + IntToStr(Key)); }
};

class InnerTextEdit : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    form->Show();
    edit = Make(false, 10);
    other = new TEdit(form);
    other->SetParent(form);
    other->SetBounds(10, 200, 100, 21);
    Pump();
  }
  // The editor gets its parent and bounds before Listen, and the form owns it, so tests do not
  // delete it.
  TTextOwnerEdit* Make(bool Inplace, Integer Top) {
    auto* e = new TTextOwnerEdit(form, Inplace);
    e->SetParent(form);
    e->SetBounds(10, Top, 140, 21);
    e->Listen();
    return e;
  }
  void Focus(TkvCustomEdit* Edit) {
    Edit->SetFocus();
    Pump();
  }
  void Key(UINT VirtualKey, UINT Modifiers = 0) {
    ScriptKeyPress(VirtualKey, Modifiers);
    Pump();
  }
  // Asks for the handle on each call instead of keeping it, so the style read is that of the
  // present window.
  DWORD Style() { return static_cast<DWORD>(GetWindowLong(edit->TextInner()->GetHandle(), GWL_STYLE)); }
  TTextOwnerEdit* edit = nullptr;
  TEdit* other = nullptr;
};

TEST_F(InnerTextEdit, TheInnerEditIsTheFrameworksInnerEditAndDrawsNoFrame) {
  TkvCustomInnerTextEdit* inner = edit->TextInner();
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(edit->GetInnerEdit(), inner->GetHelper());
  EXPECT_EQ(edit->GetInnerEdit()->InnerControl(), inner);
  EXPECT_EQ(edit->GetInnerEdit()->HostContainer(), edit);
  EXPECT_EQ(ContainerOfControl(inner), edit);
  EXPECT_EQ(inner->GetBoundsRect(), edit->GetViewInfo()->ClientRect);
  EXPECT_EQ(Style() & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME), 0u);
  EXPECT_NE(Style() & ES_AUTOHSCROLL, 0u);
  // The low word is the left margin and the high word the right one: 0 and 1 pixel.
  EXPECT_EQ(SendMessage(inner->GetHandle(), EM_GETMARGINS, 0, 0), MAKELPARAM(0, 1));
  // A result of 1 says that the background needs no further erasing.
  EXPECT_EQ(SendMessage(inner->GetHandle(), WM_ERASEBKGND, 0, 0), 1);

  // A new font brings margins of its own size; the inner edit keeps its own, with no resize.
  TRect bounds = inner->GetBoundsRect();
  TFont large;
  large.SetSize(30);
  SendMessage(inner->GetHandle(), WM_SETFONT, reinterpret_cast<WPARAM>(large.GetHandle()), TRUE);
  EXPECT_EQ(inner->GetBoundsRect(), bounds);
  EXPECT_EQ(SendMessage(inner->GetHandle(), EM_GETMARGINS, 0, 0), MAKELPARAM(0, 1));
  // Gives the window its own font back before the local one is destroyed at the end of the test.
  SendMessage(inner->GetHandle(), WM_SETFONT, reinterpret_cast<WPARAM>(inner->GetFont()->GetHandle()), TRUE);

  // Bounds held stay where they are.
  edit->GetInnerEdit()->FreezeBounds(true);
  inner->SetBounds(0, 0, 10, 10);
  EXPECT_EQ(inner->GetBoundsRect(), edit->GetViewInfo()->ClientRect);
  edit->GetInnerEdit()->FreezeBounds(false);
  // A second release without a matching freeze must change nothing: the bounds can be set right
  // after it.
  edit->GetInnerEdit()->FreezeBounds(false);
  inner->SetBounds(0, 0, 10, 10);
  EXPECT_EQ(inner->GetWidth(), 10);
  // While it is being positioned its owner does not align it: the owner's own layout clips it.
  inner->SetBounds(-5, -5, 400, 40);
  // Both points lie outside the owner, which is 140 by 21: (1, 1) is at (-4, -4) in its
  // coordinates and (390, 30) at (385, 25). Both being in the window region shows that the inner
  // edit has not been clipped.
  EXPECT_TRUE(InWindowRegion(inner->GetHandle(), 1, 1));
  EXPECT_TRUE(InWindowRegion(inner->GetHandle(), 390, 30));
}

TEST_F(InnerTextEdit, TabNeverReachesTheNativeEditAndEnterOnlyWhenTheOwnerBeeps) {
  InnerSpy spy;
  // Two spies tell the sides apart: this one hears the native edit's own events, the other the
  // owner's.
  edit->TextInner()->SetOnKeyPress(MakeEvent<&InnerSpy::Press>(&spy));
  edit->TextInner()->SetOnKeyUp(MakeEvent<&InnerSpy::Up>(&spy));
  InnerSpy owner;
  edit->SetOnKeyPress(MakeEvent<&InnerSpy::Press>(&owner));
  edit->SetOnKeyUp(MakeEvent<&InnerSpy::Up>(&owner));
  edit->InnerProps()->wantsTab = true;
  Focus(edit);
  ScriptTypeText("a");
  Key(VK_TAB);
  ScriptTypeText("b");
  Pump();
  EXPECT_EQ(edit->TextInner()->GetText(), "ab");
  // Press logs character codes and up logs virtual keys, so "a" appears as 97 and then as 65. Tab
  // leaves no trace in this log.
  EXPECT_EQ(spy.log, (Log{"press 97", "up 65", "press 98", "up 66"}));
  // The owner hears Tab as no key.
  EXPECT_EQ(owner.log, (Log{"press 97", "up 65", "press 0", "up 0", "press 98", "up 66"}));
  edit->SetOnKeyPress(nullptr);
  edit->SetOnKeyUp(nullptr);

  struct Case {
    bool beep;
    bool popupJustClosed;
    bool reaches;
  };
  // Enter gets through only if the owner beeps and no popup has just closed.
  const Case cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "beep " << c.beep << " popup " << c.popupJustClosed);
    edit->beepOnEnter = c.beep;
    edit->popupJustClosed = c.popupJustClosed;
    spy.log.clear();
    Key(VK_RETURN);
    EXPECT_EQ(spy.log, c.reaches ? (Log{"press 13", "up 13"}) : (Log{"up 13"}));
    // The popup mark lasts for one Enter: it is used up by the key press, even where the key was
    // held back.
    EXPECT_FALSE(edit->popupJustClosed);
  }
}

TEST_F(InnerTextEdit, EnterAndEscNeverReachTheNativeEditInPlace) {
  auto* inplace = Make(true, 40);
  Pump();
  InnerSpy spy;
  inplace->TextInner()->SetOnKeyPress(MakeEvent<&InnerSpy::Press>(&spy));
  Focus(inplace);
  Key(VK_RETURN);
  Key(VK_ESCAPE);
  ScriptTypeText("x");
  Pump();
  // Of the three keys only "x", character 120, arrives.
  EXPECT_EQ(spy.log, (Log{"press 120"}));
  const LRESULT code = SendMessage(inplace->TextInner()->GetHandle(), WM_GETDLGCODE, 0, 0);
  EXPECT_NE(code & DLGC_WANTALLKEYS, 0);
  EXPECT_NE(code & DLGC_WANTCHARS, 0);
  // Tab is the host's in place; a stand-alone editor leaves it to the dialog keys.
  EXPECT_NE(code & DLGC_WANTTAB, 0);
  EXPECT_EQ(SendMessage(edit->TextInner()->GetHandle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB, 0);
}

TEST_F(InnerTextEdit, AKeyTheOwnerConsumesIsMarkedAsHandledByTheOwner) {
  edit->Props()->SetClearKey(ShortCut(VK_F2, TShiftState{}));
  Focus(edit);
  IkvInnerTextEdit* intf = edit->Intf();
  HWND window = edit->TextInner()->GetHandle();
  // The messages go straight to the window, with no pump between, so the flag can be read after
  // each one. The key the owner does not consume lowers it again.
  SendMessage(window, WM_KEYDOWN, VK_F2, 0);
  EXPECT_TRUE(intf->GetKeyHandledByOwner());
  SendMessage(window, WM_CHAR, 'q', 0);
  EXPECT_FALSE(intf->GetKeyHandledByOwner());
}

TEST_F(InnerTextEdit, ARightAlignedEditorShowsLeftAlignedTextWhileFocused) {
  // Focus has to be elsewhere first, because the chosen alignment shows only in an editor without
  // focus.
  other->SetFocus();
  edit->Props()->GetAlignment()->SetHorz(taRightJustify);
  edit->Intf()->SetAlignment(taRightJustify);
  Pump();
  EXPECT_NE(Style() & ES_RIGHT, 0u);
  Focus(edit);
  EXPECT_EQ(edit->TextInner()->GetShownAlignment(), taLeftJustify);
  // Left alignment has no bit of its own, so it is recognised by the absence of the other two.
  EXPECT_EQ(Style() & (ES_RIGHT | ES_CENTER), 0u);
  // The switch of alignment must not cost the inner edit its focus.
  EXPECT_TRUE(edit->TextInner()->Focused());
  other->SetFocus();
  Pump();
  EXPECT_NE(Style() & ES_RIGHT, 0u);

  // Without the switch the alignment stays.
  edit->Props()->SetUseLeftAlignmentOnEditing(false);
  Focus(edit);
  EXPECT_NE(Style() & ES_RIGHT, 0u);
}

TEST_F(InnerTextEdit, TwoQuickClicksAcrossTheAlignmentSwitchAreStillADoubleClick) {
  edit->Props()->GetAlignment()->SetHorz(taRightJustify);
  edit->Intf()->SetAlignment(taRightJustify);
  edit->SetEditValue("words to pick");
  other->SetFocus();
  Pump();
  edit->log.clear();
  // Input events take screen coordinates. The point is computed once, so both clicks land on the
  // same spot even though the first one moves the text.
  const POINT at = edit->ClientToScreen(TPoint{100, 10});
  for (int click = 0; click < 2; ++click) {
    InputMouseMove(at);
    InputMouseButton(at, MouseButton::Left, true);
    InputMouseButton(at, MouseButton::Left, false);
    Pump();
    // The test clock is moved by hand, so the clicks are 50 apart however slowly the test runs.
    Clock().Advance(50);
  }
  EXPECT_EQ(edit->log, (Log{"dblclick"}));
  EXPECT_EQ(edit->TextInner()->GetShownAlignment(), taLeftJustify);
  EXPECT_EQ(edit->TextInner()->GetSelText(), "pick");
}

TEST_F(InnerTextEdit, TheCaretIndexSearchFindsEveryPosition) {
  Focus(edit);
  for (const char* text : {"", "W", "Wi", "Wide text"}) {
    edit->GetInnerEdit()->WriteInnerValue(text);
    const Integer length = static_cast<Integer>(String(text).size());
    // Runs up to and including the length, since the caret can also stand behind the last
    // character; the empty text still checks position 0.
    for (Integer i = 0; i <= length; ++i) {
      edit->Intf()->SetSelStart(i);
      EXPECT_EQ(edit->TextInner()->CaretCharIndex(), i) << "\"" << text << "\" at " << i;
    }
  }
}

TEST_F(InnerTextEdit, ADoubleByteCharacterAppliesTheSelectionAskedMeanwhileAfterItsChar) {
  Focus(edit);
  edit->GetInnerEdit()->WriteInnerValue("abcdef");
  IkvInnerTextEdit* intf = edit->Intf();
  intf->SetSelStart(1);
  HWND window = edit->TextInner()->GetHandle();
  SendMessage(window, WM_IME_CHAR, 0xC3A9, 0);
  // The helper remembers the low byte, 0xA9, which is the last of the two to arrive and so marks
  // the end of the character.
  EXPECT_EQ(intf->GetPendingLeadByte(), static_cast<Char>(0xA9));
  // Meanwhile the selection is the helper's.
  intf->SetSelStart(4);
  intf->SetSelLength(2);
  EXPECT_EQ(intf->GetSelStart(), 4);
  // The native edit still stands at 1 while the helper already answers 4; the two agree again
  // after the second byte.
  EXPECT_EQ(edit->TextInner()->GetSelStart(), 1);
  edit->completionPending = true;
  // The character's two bytes: the first changes nothing yet.
  SendMessage(window, WM_CHAR, 0xC3, 0);
  SendMessage(window, WM_CHAR, 0xA9, 0);
  EXPECT_EQ(intf->GetPendingLeadByte(), '\0');
  EXPECT_EQ(edit->TextInner()->GetSelStart(), 4);
  EXPECT_EQ(edit->TextInner()->GetSelLength(), 2);
}

TEST_F(InnerTextEdit, PasswordEchoAndTheStoredCharacter) {
  struct Case {
    TkvEditEchoMode echo;
    Char stored;
    Char native;
  };
  // The native edit gets a character only in password mode: the stored one, or '*' when none is
  // stored. The stored character is kept in every mode.
  const Case cases[] = {{eemNormal, '#', '\0'}, {eemPassword, '\0', '*'}, {eemPassword, '#', '#'}, {eemNormal, '\0', '\0'}};
  IkvInnerTextEdit* intf = edit->Intf();
  for (const Case& c : cases) {
    intf->SetPasswordChar(c.stored);
    intf->SetEchoMode(c.echo);
    // The qualified call reads the character of the native edit rather than the stored one.
    EXPECT_EQ(edit->TextInner()->TCustomEdit::GetPasswordChar(), c.native);
    EXPECT_EQ(intf->GetPasswordChar(), c.stored);
  }
}

TEST_F(InnerTextEdit, ClipboardMessagesGoToTheOwnerAndReadOnlyCutsCopy) {
  Focus(edit);
  edit->GetInnerEdit()->WriteInnerValue("hello");
  HWND window = edit->TextInner()->GetHandle();
  struct Case {
    const char* name;
    bool readOnly;
    UINT message;
    const char* text;
    const char* clipboard;
  };
  // Each case selects the first three characters of "hello". Cutting leaves "lo", and pasting "zz"
  // over them gives "zzlo".
  const Case cases[] = {
      {"cut", false, WM_CUT, "lo", "hel"},
      {"read-only cut copies", true, WM_CUT, "hello", "hel"},
      {"read-only paste is ignored", true, WM_PASTE, "hello", "zz"},
      {"paste", false, WM_PASTE, "zzlo", "zz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit->GetInnerEdit()->WriteInnerValue("hello");
    edit->Props()->SetReadOnly(c.readOnly);
    if (c.message == WM_PASTE) SetClipboardText("zz");
    SendMessage(window, EM_SETSEL, 0, 3);
    SendMessage(window, c.message, 0, 0);
    EXPECT_EQ(edit->TextInner()->GetText(), c.text);
    EXPECT_EQ(ClipboardText(), c.clipboard);
    EXPECT_FALSE(edit->IsClipboardOperation());
  }
  edit->Props()->SetReadOnly(false);
  // The final paste case is still in the edit at this point, which gives WM_UNDO something to take
  // back.
  edit->log.clear();
  SendMessage(window, WM_CLEAR, 0, 0);
  SendMessage(window, WM_UNDO, 0, 0);
  // Undoing the paste changes the text back.
  EXPECT_EQ(edit->log, (Log{"delete selection", "change", "undo"}));
}

}  // namespace

namespace {

// A desktop that composes for as long as it lives.
class ComposingDwm : public DwmProvider {
 public:
  HRESULT DwmIsCompositionEnabled(BOOL* Enabled) override {
    *Enabled = TRUE;
    return S_OK;
  }
};

struct ComposingDesktop {
  // Remembers whether the binding existed before, and binds only if it did not, after the provider
  // is in place. The destructor undoes just that much, and does so while the provider is still
  // set.
  ComposingDesktop() : bound(DwmBound()) {
    SetDwmProvider(&dwm);
    if (!bound) kvDWMApiBind();
  }
  ~ComposingDesktop() {
    if (!bound) kvDWMApiEnd();
    SetDwmProvider(nullptr);
  }
  ComposingDwm dwm;
  bool bound;
};

TEST_F(InnerTextEdit, OnGlassTheNativeEditPaintsBufferedAndEitherColourQuestionAsksForOneRepaint) {
  ComposingDesktop desktop;
  ASSERT_TRUE(DwmCompositionEnabled());
  edit->SetOnGlass(true);
  HWND window = edit->TextInner()->GetHandle();
  MSG msg;
  // Removes requests posted before the questions begin, so that the count below covers the
  // questions alone.
  while (PeekMessage(&msg, window, KVM_BUFFEREDREPAINT, KVM_BUFFEREDREPAINT, PM_REMOVE)) {
  }
  // A read-only or disabled edit asks for the static colour.
  for (UINT question : {CN_CTLCOLOREDIT, CN_CTLCOLORSTATIC}) {
    SCOPED_TRACE(question);
    HDC dc = GetDC(window);
    SendMessage(window, question, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window));
    // The second question arrives while the first request is still waiting, and must not post
    // another.
    SendMessage(window, question, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window));
    ReleaseDC(window, dc);
    Integer posted = 0;
    while (PeekMessage(&msg, window, KVM_BUFFEREDREPAINT, KVM_BUFFEREDREPAINT, PM_REMOVE)) ++posted;
    EXPECT_EQ(posted, 1);
    // Handled, it lets the next question ask again.
    SendMessage(window, KVM_BUFFEREDREPAINT, 0, 0);
  }
  // A buffered paint takes what was to be painted: nothing is left to paint again.
  InvalidateRect(window, nullptr, FALSE);
  // Sends the paint at once instead of waiting for the message loop, so the update region can be
  // checked on the next line.
  UpdateWindow(window);
  EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
  // Leaves glass mode while the composing desktop still exists; it is taken down at the end of the
  // scope.
  edit->SetOnGlass(false);
}

}  // namespace
