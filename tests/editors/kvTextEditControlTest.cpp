/*
 * Drives text editors, memos and masked editors through scripted keys, clipboard, window messages
 * and direct setters, and compares text, edit value, selection and the order of events. Typed text
 * and edit value are separate states: typing moves the first, validation carries it to the second,
 * while setters move both at once. The fixture puts two editors on a form so that focus can leave
 * the first one. Later parts check published properties, the format controller's listener count,
 * and handlers that free the editor in the middle of an event. Input is queued, so its effects are
 * checked after the message loop has been pumped.
 */
#include <functional>
#include <memory>

#include "EditTestFixture.h"
#include "backend/ScriptedInput.h"
#include "rtl/SysUtils.h"
#include "rtl/TypInfo.h"
#include "toolkit/editors/kvFormats.h"
#include "toolkit/editors/kvMaskEdit.h"
#include "toolkit/editors/kvMemo.h"
#include "toolkit/editors/kvTextEdit.h"
#include "user/Painting.h"
#include "user/VirtualKeys.h"

namespace {

using Log = std::vector<String>;

// Logs the editor's events in order.
struct TextEventLog : TObject {
  Log log;
  TkvTextEdit* edit = nullptr;
  void Change(TObject*) { log.push_back("change " + edit->GetText()); }
  void ValueChanged(TObject*) { log.push_back("value " + VarToStr(edit->GetEditValueProp())); }
  void Clicked(TObject*) { log.push_back("click"); }
  // The editor is stored before the handlers are bound, because Change and ValueChanged read from
  // it. The handlers keep this object's address, so the log has to outlive the events of the
  // editor.
  void Attach(TkvTextEdit* Edit) {
    edit = Edit;
    Edit->GetTextEditProperties()->SetOnChange(MakeEvent<&TextEventLog::Change>(this));
    Edit->GetTextEditProperties()->SetOnEditValueChanged(MakeEvent<&TextEventLog::ValueChanged>(this));
    Edit->SetOnClick(MakeEvent<&TextEventLog::Clicked>(this));
  }
  // Hands over the log and leaves it empty, so each comparison covers only what happened since the
  // previous Take.
  Log Take() { return std::exchange(log, {}); }
};

class TextEdit : public EditEventsTest {
 protected:
  // The base SetUp comes first, since the editors need its form. The second editor has no log; it
  // serves as the place where focus goes.
  void SetUp() override {
    EditEventsTest::SetUp();
    edit = new TkvTextEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 150, 21);
    other = new TkvTextEdit(form);
    other->SetParent(form);
    other->SetBounds(10, 60, 150, 21);
    events.Attach(edit);
    Pump();
  }
  void Focus() {
    edit->SetFocus();
    Pump();
    // Drops whatever focusing itself has logged, so that a test starts from an empty log.
    events.Take();
  }
  TkvTextEditProperties* Props() { return edit->GetTextEditProperties(); }
  TkvTextEdit* edit = nullptr;
  TkvTextEdit* other = nullptr;
  TextEventLog events;
};

TEST_F(TextEdit, ANewEditorIsTheKindsAndShowsItsInnerEdit) {
  EXPECT_EQ(edit->GetWidth(), 150);
  auto* fresh = new TkvTextEdit(form);
  // A new editor has its own default width of 121; the 150 of the fixture's editor comes from
  // SetBounds.
  EXPECT_EQ(fresh->GetWidth(), 121);
  EXPECT_TRUE(fresh->GetBeepOnEnter());
  ASSERT_NE(edit->GetInnerEdit(), nullptr);
  EXPECT_NE(dynamic_cast<TkvCustomTextEditViewInfo*>(edit->GetEditViewInfo()), nullptr);
  EXPECT_TRUE(edit->GetInnerControl()->GetVisible());
  EXPECT_EQ(edit->GetLookupData() != nullptr, true);
  EXPECT_EQ(Props()->GetEditorClass(), TkvTextEdit::ClassInfo());
  EXPECT_EQ(edit->GetInnerControl()->ClassName(), "TkvCustomInnerTextEdit");
}

TEST_F(TextEdit, EscBringsBackTheValueOnEntryWhereTextCanBeTyped) {
  edit->SetText("old");
  // The value present at this moment, "old", is the one that Esc brings back.
  Focus();
  Type("ab");
  EXPECT_EQ(edit->GetText(), "ab");  // the focus selected the whole text
  Key(VK_ESCAPE);
  EXPECT_EQ(edit->GetText(), "old");
  EXPECT_FALSE(edit->GetUserEdited());
  EXPECT_EQ(VarToStr(edit->GetEditValueProp()), "old");
  // A second Esc finds nothing to abandon.
  Key(VK_ESCAPE);
  EXPECT_EQ(edit->GetText(), "old");
  EXPECT_TRUE(Props()->RestoresValueOnEscape());
  // With the cursor hidden no text can be typed, so there is nothing for Esc to restore.
  Props()->SetHideCursor(true);
  EXPECT_FALSE(Props()->RestoresValueOnEscape());
}

TEST_F(TextEdit, EventOrderForTypingTextEditValueAndItemIndex) {
  Focus();
  Type("ab");
  // Typing changes the text; the edit value follows at validation.
  EXPECT_EQ(events.Take(), (Log{"change a", "change ab"}));
  // Two typed characters have changed the text twice, yet the edit value is still null; only the
  // user-edited mark shows that something waits for validation.
  EXPECT_TRUE(VarIsNull(edit->GetEditValueProp()));
  EXPECT_TRUE(edit->GetUserEdited());
  // Leaving by Tab validates the editor: the value event comes now, once, and without another
  // change event.
  Key(VK_TAB);
  EXPECT_EQ(GetFocus(), other->GetInnerControl()->GetHandle());
  EXPECT_EQ(events.Take(), (Log{"value ab"}));
  EXPECT_EQ(VarToStr(edit->GetEditValueProp()), "ab");

  // A setter does not wait for validation: text and value events follow each other within the
  // call.
  edit->SetText("text");
  EXPECT_EQ(events.Take(), (Log{"change text", "value text"}));
  edit->SetEditValue(Variant("value"));
  EXPECT_EQ(events.Take(), (Log{"change value", "value value"}));
  EXPECT_EQ(edit->GetText(), "value");
  // The same value again: nothing.
  edit->SetEditValue(Variant("value"));
  EXPECT_EQ(events.Take(), Log{});

  Props()->GetLookupItems()->Add("Apple");
  Props()->GetLookupItems()->Add("banana");
  // Filling the list is not under test, so its events are thrown away.
  events.Take();
  edit->SetItemIndex(1);
  EXPECT_EQ(edit->GetText(), "banana");
  EXPECT_EQ(edit->GetItemIndex(), 1);
  // Choosing an item adds a click after the change and value events. Choosing the same item again
  // raises none of the three.
  EXPECT_EQ(events.Take(), (Log{"change banana", "value banana", "click"}));
  edit->SetItemIndex(1);
  EXPECT_EQ(events.Take(), Log{});
}

TEST_F(TextEdit, PreparedTextChangesKeepToMaxLengthAndTheList) {
  edit->SetText("abcde");
  Focus();
  struct Case {
    Integer maxLength;
    Integer selStart, selLength;
    const char* paste;
    bool accepted;
    const char* result;
    Integer caret;
  };
  // Each case starts from "abcde", as PrepareTextChange only computes a result and leaves the
  // editor's text alone. In the second, the text cut to 3 characters would end before the caret at
  // 5, so the change is refused. A limit of 0 means no limit.
  const Case cases[] = {
      {5, 2, 2, "xyz", true, "abxyz", 5},   // the tail "e" is cut off
      {3, 5, 0, "f", false, "", 0},         // the cut head ends before the caret
      {0, 5, 0, "f", true, "abcdef", 6},
  };
  for (const Case& c : cases) {
    Props()->SetMaxLength(c.maxLength);
    edit->SelectRange(c.selStart, c.selLength);
    edit->SetKeyboardAction(true);
    TkvTextChange change = edit->PrepareTextChange(c.paste);
    edit->SetKeyboardAction(false);
    EXPECT_EQ(change.Accepted, c.accepted) << c.paste;
    // A refused change promises nothing about its text or caret, so these are not compared.
    if (!c.accepted) continue;
    EXPECT_EQ(change.Text, c.result);
    EXPECT_EQ(change.Caret, c.caret);
  }
  // A multi-byte text is cut at whole characters: "é" counts one.
  Props()->SetMaxLength(4);
  edit->SetText("ab");
  edit->SelectRange(2, 0);
  edit->SetKeyboardAction(true);
  // The limit counts characters, the caret counts bytes. Two characters of four are left, so two
  // of the three "é" fit, and the caret stands at 2 + 2 * 2 = 6.
  TkvTextChange change = edit->PrepareTextChange("\xC3\xA9\xC3\xA9\xC3\xA9");
  edit->SetKeyboardAction(false);
  EXPECT_TRUE(change.Accepted);
  EXPECT_EQ(change.Text, "ab\xC3\xA9\xC3\xA9");
  EXPECT_EQ(change.Caret, 6);
}

TEST_F(TextEdit, FocusedPasteKeepsThePastedTextAndCutsTheEnd) {
  edit->SetText("abcde");
  Props()->SetMaxLength(5);
  Focus();
  // Selects "cd". The paste gives "ab" + "xyz" + "e", six characters, and the limit of 5 cuts the
  // old tail rather than the pasted text.
  edit->SelectRange(2, 2);
  SetClipboardText("xyz");
  edit->ClipboardPaste();
  Pump();
  EXPECT_EQ(edit->GetText(), "abxyz");
  EXPECT_EQ(edit->CurrentSelStart(), 5);
  EXPECT_EQ(edit->CurrentSelLength(), 0);

  Props()->SetMaxLength(6);
  SetClipboardText("f");
  // One character put into five just meets the limit of 6, so nothing is cut and the caret moves
  // from 1 to 2.
  edit->SelectRange(1, 0);
  edit->ClipboardPaste();  // a paste the limit does not cut is the inner edit's own
  Pump();
  EXPECT_EQ(edit->GetText(), "afbxyz");
  EXPECT_EQ(edit->CurrentSelStart(), 2);

  // Lowering the limit below the present length does not shorten the text; the refused paste then
  // leaves all six characters.
  Props()->SetMaxLength(3);
  edit->SelectRange(6, 0);
  edit->ClipboardPaste();  // the cut text would end before the caret
  Pump();
  EXPECT_EQ(edit->GetText(), "afbxyz");
}

TEST_F(TextEdit, IncrementalSearchCompletesAndBackspaceTakesTheProposalBack) {
  Props()->GetLookupItems()->Add("Apple");
  Props()->GetLookupItems()->Add("banana");
  Focus();
  Type("b");
  EXPECT_EQ(edit->GetText(), "banana");
  // The typed "b" stays in front of the selection and the proposed "anana" is selected, so the
  // next key typed would replace the proposal.
  EXPECT_EQ(edit->CurrentSelStart(), 1);
  EXPECT_EQ(edit->CurrentSelLength(), 5);
  EXPECT_TRUE(edit->IsCompletionPending());
  EXPECT_EQ(edit->GetItemIndex(), 1);
  // While a completion is pending, Backspace removes the proposal together with the typed
  // character, which leaves nothing.
  Key(VK_BACK);
  EXPECT_EQ(edit->GetText(), "");
  EXPECT_FALSE(edit->IsCompletionPending());
  // Typed on past the proposal, the text is free again: Backspace then only deletes.
  Type("Apx");
  // "A" and "Ap" match "Apple", but "Apx" matches no item, so the proposal is dropped and the
  // typed text stands.
  EXPECT_EQ(edit->GetText(), "Apx");
  EXPECT_FALSE(edit->IsCompletionPending());
  Key(VK_BACK);
  EXPECT_EQ(edit->GetText(), "Ap");
  EXPECT_EQ(edit->CurrentSelLength(), 0);
}

TEST_F(TextEdit, ThePlainEditorLeavesLookupKeysAndTheWheelAlone) {
  Props()->GetLookupItems()->Add("Apple");
  Props()->GetLookupItems()->Add("banana");
  edit->SetItemIndex(0);
  Focus();
  for (UINT key : {VK_NEXT, VK_PRIOR, VK_DOWN, VK_UP, VK_HOME, VK_END}) Key(key);
  ScriptWheel(POINT{20, 20}, -1);
  Pump();
  EXPECT_EQ(edit->GetText(), "Apple");
  EXPECT_EQ(edit->GetItemIndex(), 0);
}

TEST_F(TextEdit, TextMessagesAnswerByTheBufferAndTheInternalSetting) {
  edit->SetText("hello");
  char buffer[8] = "zzzzzzz";
  // The size given includes the terminating zero: 1 leaves room for no character, 4 for three.
  EXPECT_EQ(SendMessage(edit->GetHandle(), WM_GETTEXT, 1, reinterpret_cast<LPARAM>(buffer)), 0);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(SendMessage(edit->GetHandle(), WM_GETTEXT, 4, reinterpret_cast<LPARAM>(buffer)), 3);
  EXPECT_STREQ(buffer, "hel");
  EXPECT_EQ(SendMessage(edit->GetHandle(), WM_GETTEXTLENGTH, 0, 0), 5);
  // A buffer never takes half a character.
  edit->SetText("a\xC3\xA9");
  // Three bytes leave two for text. "a" takes one and "é" needs two, so only "a" is copied and 1
  // is returned.
  EXPECT_EQ(SendMessage(edit->GetHandle(), WM_GETTEXT, 3, reinterpret_cast<LPARAM>(buffer)), 1);
  EXPECT_EQ(SendMessage(edit->GetHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("set")), 1);
  EXPECT_EQ(edit->GetText(), "set");
  EXPECT_EQ(VarToStr(edit->GetEditValueProp()), "set");
  // A WM_SETTEXT sent while the editor sets its text goes to the default handling: the text and
  // the value stay the outer setting's.
  struct Nested : TObject {
    TkvTextEdit* edit = nullptr;
    bool sent = false;
    void Change(TObject*) {
      // Only the first change sends the nested message. The flag stops the handler from sending
      // again if that message changes the text, and later proves that the handler ran.
      if (std::exchange(sent, true)) return;
      SendMessage(edit->GetHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("inner"));
    }
  } nested;
  nested.edit = edit;
  Props()->SetOnChange(MakeEvent<&Nested::Change>(&nested));
  EXPECT_EQ(SendMessage(edit->GetHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("outer")), 1);
  EXPECT_TRUE(nested.sent);
  EXPECT_EQ(edit->GetText(), "outer");
  EXPECT_EQ(VarToStr(edit->GetEditValueProp()), "outer");
}

TEST_F(TextEdit, TheInnerEditShowsOnlyWhenShownAndOnlyWithinTheClientArea) {
  HWND inner = edit->GetInnerControl()->GetHandle();
  RECT box;
  // Without typing the editor paints its text itself; the inner edit keeps the focus, not the area.
  Props()->SetViewStyle(vsHideCursor);
  Pump();
  EXPECT_FALSE(edit->GetTextViewInfo()->InnerEditShown);
  // An empty window region hides the inner edit without making it invisible to the window system,
  // so it can keep the focus. ERROR, further down, is the answer for a window with no region,
  // which is not clipped.
  EXPECT_EQ(GetWindowRgnBox(inner, &box), NULLREGION);
  Props()->SetViewStyle(vsNormal);
  Pump();
  EXPECT_TRUE(edit->GetTextViewInfo()->InnerEditShown);
  EXPECT_EQ(GetWindowRgnBox(inner, &box), ERROR);
  // Taller than a low editor's client area, it is cut at the client area's bottom.
  edit->SetAutoSize(false);
  edit->SetHeight(12);
  Pump();
  const TRect client = edit->GetEditViewInfo()->ClientRect;
  const TRect bounds = edit->GetInnerControl()->GetBoundsRect();
  // Without this overlap there would be nothing to cut and the region check below would mean
  // nothing.
  ASSERT_GT(bounds.Bottom, client.Bottom);
  ASSERT_EQ(GetWindowRgnBox(inner, &box), SIMPLEREGION);
  // The region is measured from the inner window's own top, hence the subtraction of bounds.Top.
  EXPECT_EQ(box.Bottom, client.Bottom - bounds.Top);
  EXPECT_EQ(box.Top, 0);
}

// The inner edits of the text editor and of the memo type in the font of the state style in
// effect, as the painted text shows it.
TEST_F(TextEdit, InnerEditsTakeTheFocusedStylesTextStyleWhileFocused) {
  auto* memo = new TkvMemo(form);
  memo->SetParent(form);
  memo->SetBounds(10, 100, 150, 60);
  Pump();
  // The casts give both editors one element type, which the braced list of the loop needs.
  for (TkvCustomTextEdit* editor : {static_cast<TkvCustomTextEdit*>(edit), static_cast<TkvCustomTextEdit*>(memo)}) {
    SCOPED_TRACE(editor->ClassName());
    // Only the focused style is made bold. The font must not change yet, must turn bold when the
    // editor gets the focus and must turn back when it loses it.
    editor->GetEditStyleFocused()->SetTextStyle(TFontStyles{fsBold});
    TFont* font = editor->GetInnerControl()->GetFont();
    EXPECT_FALSE(font->GetStyle().Contains(fsBold));
    editor->SetFocus();
    Pump();
    EXPECT_TRUE(font->GetStyle().Contains(fsBold));
    other->SetFocus();
    Pump();
    EXPECT_FALSE(font->GetStyle().Contains(fsBold));
  }
}

TEST(TextEditPublished, TheEditorPublishesWhatAFormSetsWithItsDefaults) {
  struct Case {
    const char* name;
    bool hasDefault;
    Int64 value;
  };
  // Defaults are compared as stored integers, so booleans appear as 0 or 1 and enumerations by
  // their ordinal value.
  const Case kCases[] = {
      {"AutoSize", true, 1},   {"BeepOnEnter", true, 1}, {"DragCursor", true, -12}, {"DragKind", true, dkDrag},
      {"DragMode", true, dmManual}, {"Enabled", true, 1}, {"ImeMode", true, imDontCare}, {"ParentColor", true, 0},
      {"ParentFont", true, 1}, {"ParentShowHint", true, 1}, {"TabOrder", true, -1}, {"TabStop", true, 1},
      {"Visible", true, 1},     {"HelpType", true, htContext},
  };
  for (const Case& c : kCases) {
    const TPropInfo* info = GetPropInfo(TkvTextEdit::ClassInfo(), c.name);
    // Has to stop the test on failure, because info is dereferenced next.
    ASSERT_NE(info, nullptr) << c.name;
    EXPECT_EQ(info->HasDefault, c.hasDefault) << c.name;
    EXPECT_EQ(info->DefaultValue, c.value) << c.name;
  }
  // These names are checked for presence only; their defaults are not looked at.
  for (const char* name :
       {"Anchors", "Constraints", "ImeName", "PopupMenu", "Properties", "ShowHint", "Style", "StyleDisabled",
        "StyleFocused", "StyleHot", "Text", "OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver",
        "OnEditing", "OnEndDock", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp",
        "OnMouseDown", "OnMouseEnter", "OnMouseLeave", "OnMouseMove", "OnMouseUp", "OnStartDock", "OnStartDrag",
        "RepositoryItem", "PropertiesEvents", "OnFocusChanged", "FakeStyleController", "HelpKeyword", "HelpContext"})
    EXPECT_NE(GetPropInfo(TkvTextEdit::ClassInfo(), name), nullptr) << name;
}

TEST_F(TextEdit, StrictListPastesOnlyItems) {
  // A combo box's fixed list: the text is an item or nothing.
  class StrictProperties : public TkvTextEditProperties {
   public:
    using TkvTextEditProperties::TkvTextEditProperties;
    Byte EditingStyleCode() override { return kvEditingStrictList; }
  };
  StrictProperties strict(nullptr);
  strict.GetLookupItems()->Add("Apple");
  // Case does not matter for the match: "apple" is accepted for the item "Apple".
  Variant value("apple");
  EXPECT_TRUE(strict.AcceptsTextValue(value, false));
  value = "cherry";
  EXPECT_FALSE(strict.AcceptsTextValue(value, false));
}

}  // namespace

namespace {

// An editor whose own part of the construction fails after the text editor's is done.
class TFailingTextEdit : public TkvTextEdit {
 public:
  // When this body throws, C++ runs the destructors of the finished base parts but not this
  // class's own. Whatever the text editor registered must therefore be given back by the text
  // editor itself.
  explicit TFailingTextEdit(TComponent* AOwner) : TkvTextEdit(AOwner) { throw Exception("no room"); }
};

using TextEditFormats = EditorsTest;

// Editors and their Properties hear of locale changes while they live, and never after: also
// when a descendant's constructor fails once the text editor's has run.
TEST_F(TextEditFormats, EditorsAndPropertiesLeaveTheFormatControllerWhenTheyGo) {
  TkvFormatController* controller = TheFormatController();
  ASSERT_NE(controller, nullptr);
  const Integer before = controller->ListenerCount();
  auto* edit = new TkvTextEdit(form);
  auto* memo = new TkvMemo(form);
  auto* properties = new TkvTextEditProperties(nullptr);
  // Each editor counts together with its own Properties, so the text editor and the memo make
  // four, and the separate Properties object is the fifth.
  EXPECT_EQ(controller->ListenerCount(), before + 5);
  delete properties;
  delete memo;
  delete edit;
  EXPECT_EQ(controller->ListenerCount(), before);
  EXPECT_THROW(new TFailingTextEdit(form), Exception);
  EXPECT_EQ(controller->ListenerCount(), before);
}

}  // namespace

namespace {

// A handler that frees the editor it is called for.
struct Destroyer : TObject {
  TkvCustomEdit* edit = nullptr;
  // The pointer is cleared before the delete runs, so a further event fired during destruction
  // finds null and deletes nothing. A null pointer afterwards also shows that the handler was
  // called.
  void Free() { delete std::exchange(edit, nullptr); }
  // One wrapper per event signature; all lead to Free and ignore their arguments, which may belong
  // to the dying editor.
  void Notify(TObject*) { Free(); }
  void Validate(TObject*, Variant&, String&, bool&) { Free(); }
  void Button(TObject*, Integer) { Free(); }
  void Editing(TObject*, bool&) { Free(); }
};

TkvCustomEdit* NewMaskEdit(TComponent* Owner, TkvEditMaskKind Kind, const String& Mask) {
  auto* edit = new TkvMaskEdit(Owner);
  // The kind is set before the mask, so the mask text arrives when its kind is already known.
  edit->GetMaskEditProperties()->SetMaskKind(Kind);
  edit->GetMaskEditProperties()->SetEditMask(Mask);
  return edit;
}

// The cases work through a pointer to this fixture from function objects, which cannot reach
// protected members of the bases. The using lines and Form open just what they call.
class TextEditFreedByHandler : public EditEventsTest {
 public:
  using EditEventsTest::Key;
  using EditEventsTest::Type;
  using EditorsTest::Pump;
  TForm* Form() { return form; }
  // A character the editor under test takes.
  String typed;
};

// Every handler an editor fires may free it; the editor stops where it is and nothing touches it
// afterwards (the sanitizer run watches this): text editors, memos and masked editors, whose modes
// are freed with them.
TEST_F(TextEditFreedByHandler, TheEditorStopsWhenAHandlerFreesIt) {
  struct Case {
    const char* name;
    std::function<void(TkvCustomEdit*, Destroyer*)> bind;
    std::function<void(TextEditFreedByHandler*)> act;
  };
  const Case cases[] = {
      {"OnChange while typing",
       [](TkvCustomEdit* e, Destroyer* d) { e->GetProperties()->SetOnChange(MakeEvent<&Destroyer::Notify>(d)); },
       [](TextEditFreedByHandler* t) { t->Type(t->typed); }},
      {"OnEditing while typing", [](TkvCustomEdit* e, Destroyer* d) { e->SetOnEditing(MakeEvent<&Destroyer::Editing>(d)); },
       [](TextEditFreedByHandler* t) { t->Type(t->typed); }},
      {"OnValidate on Enter",
       [](TkvCustomEdit* e, Destroyer* d) {
         // Enter validates only with this option on; otherwise the handler under test might not
         // run.
         e->GetProperties()->SetValidateOnEnter(true);
         e->GetProperties()->SetOnValidate(MakeEvent<&Destroyer::Validate>(d));
       },
       [](TextEditFreedByHandler* t) {
         t->Type(t->typed);
         t->Key(VK_RETURN);
       }},
      {"OnButtonClick on Ctrl+Enter",
       [](TkvCustomEdit* e, Destroyer* d) {
         // Ctrl+Enter needs a default button to press.
         e->GetProperties()->GetButtons()->AddButton()->SetDefault(true);
         e->GetProperties()->SetOnButtonClick(MakeEvent<&Destroyer::Button>(d));
       },
       [](TextEditFreedByHandler* t) { t->Key(VK_RETURN, kCtrl); }},
      {"OnEditValueChanged when the focus leaves",
       [](TkvCustomEdit* e, Destroyer* d) {
         e->GetProperties()->SetOnEditValueChanged(MakeEvent<&Destroyer::Notify>(d));
       },
       [](TextEditFreedByHandler* t) {
         // Typing first leaves a value to be validated, so the focus change to the new editor
         // raises the event.
         t->Type(t->typed);
         auto* next = new TkvTextEdit(t->Form());
         next->SetParent(t->Form());
         next->SetBounds(10, 60, 150, 21);
         next->SetFocus();
         t->Pump();
       }},
  };
  struct Kind {
    const char* name;
    const char* typed;
    std::function<TkvCustomEdit*(TComponent*)> make;
  };
  const Kind kinds[] = {
      {"text", "1", [](TComponent* o) { return new TkvTextEdit(o); }},
      {"memo", "1", [](TComponent* o) { return new TkvMemo(o); }},
      {"standard mask", "1", [](TComponent* o) { return NewMaskEdit(o, emkStandard, "99/99"); }},
      {"regular-expression mask", "1", [](TComponent* o) { return NewMaskEdit(o, emkRegExpr, "\\d+"); }},
      {"extended regular-expression mask", "1", [](TComponent* o) { return NewMaskEdit(o, emkRegExprEx, "\\d+"); }},
  };
  // Runs every editor kind with every handler, 5 * 5 = 25 rounds on one form, each with a new
  // editor and a new Destroyer.
  for (const Kind& kind : kinds)
  for (const Case& c : cases) {
    SCOPED_TRACE(String(kind.name) + ": " + c.name);
    typed = kind.typed;
    Destroyer destroyer;
    destroyer.edit = kind.make(form);
    destroyer.edit->SetParent(form);
    destroyer.edit->SetBounds(10, 10, 150, 21);
    Pump();
    destroyer.edit->SetFocus();
    Pump();
    // The handler is bound only after the editor has the focus, so that setting up cannot free it
    // before the action under test.
    c.bind(destroyer.edit, &destroyer);
    c.act(this);
    EXPECT_EQ(destroyer.edit, nullptr);
    // Keys still held when their window went are released where the focus is now.
    form->SetFocus();
    Key(VK_CONTROL);
  }
}

}  // namespace
