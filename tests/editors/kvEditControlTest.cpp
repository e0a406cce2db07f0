/*
 * Drives test editors through keys, mouse input and direct calls, then compares the exact event
 * log along with text, edit value and flags. Most tests share one listening editor on a form and
 * follow one course: set up properties, clear the log, act, then compare the log in full, so order
 * and repeats count as much as content. Setup that may raise events therefore has to come before
 * the clear. The rest cover what happens when something goes away or fails: editors freed by their
 * handlers, freed repository items and Properties, and hosts or data links that raise. Small local
 * subclasses count calls, log hooks or raise on demand.
 */
#include <memory>

#include "EditTestFixture.h"
#include "rtl/ClassRegistry.h"
#include "rtl/Reader.h"
#include "user/InputEvents.h"
#include "vcl/Menus.h"

namespace {

using Log = std::vector<String>;

class EditControl : public EditEventsTest {
 protected:
  void SetUp() override {
    EditEventsTest::SetUp();
    // The form is the owner, so no test deletes this editor.
    edit = new TTestEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 120, 21);
    edit->Listen();
    Watch(edit);
    Pump();
  }
  // This overload hides the base one of the same name, so tests that focus another editor have to
  // spell out EditEventsTest::Focus.
  void Focus() { EditEventsTest::Focus(edit); }
  TTestEdit* edit = nullptr;
};

TEST_F(EditControl, TypingAsksOnEditingOnceAndARefusalDropsTheCharacter) {
  // Each typed character logs its key, then the character. "editing" comes before the first change
  // only: for "ab" the 'b' finds the edit already begun and logs just "change". A refusal stops
  // after "editing", with no "change" and no text.
  struct Case {
    bool refuse;
    const char* text;
    Log log;
  };
  const Case cases[] = {
      {true, "", {"down 65", "press a", "editing"}},
      {false, "ab", {"down 65", "press a", "editing", "change", "down 66", "press b", "change"}},
  };
  for (const Case& c : cases) {
    // Text and modified flag are reset together; a flag left over from one case would spoil the
    // GetValueModified check of the next.
    edit->text.clear();
    edit->SetModifiedFlag(false);
    Focus();
    edit->refuseEditing = c.refuse;
    Type(c.refuse ? "a" : "ab");
    EXPECT_EQ(edit->text, c.text);
    EXPECT_EQ(edit->log, c.log) << "refuse " << c.refuse;
    EXPECT_EQ(edit->GetValueModified(), !c.refuse);
    // Taking the focus away ends this round's edit, so the next case enters the editor afresh and
    // "editing" is asked again.
    form->SetFocus();
    Pump();
  }
}

TEST_F(EditControl, EscRestoresTheEntryValueOnlyWhenTheKindRestoresAndSwallowsItsCharacter) {
  for (bool restores : {true, false}) {
    edit->Props()->restores = restores;
    // The value on entry is "12" and typing appends, giving "123". Esc then goes back to "12" if
    // the kind restores, else "123" stays.
    edit->SetEditValue("12");
    Focus();
    Type("3");
    Key(VK_ESCAPE);
    EXPECT_EQ(edit->text, restores ? "12" : "123") << "restores " << restores;
    // Only the Esc character is looked for here, not the whole log. It arrives when nothing was
    // restored and is swallowed when Esc did its work.
    bool escPressed = std::find(edit->log.begin(), edit->log.end(), "press \x1b") != edit->log.end();
    EXPECT_EQ(escPressed, !restores);
    form->SetFocus();
    Pump();
  }
}

TEST_F(EditControl, EnterValidatesAndAnInvalidTextRaisesTheDefaultText) {
  edit->Props()->SetValidateOnEnter(true);
  Focus();
  Type("4x");
  edit->log.clear();
  Key(VK_RETURN);
  // The Enter character still arrives; a text editor ignores it.
  EXPECT_EQ(edit->log, (Log{"down 13", "invalid", "error Invalid input value. Use escape key to abandon changes",
                            "press \r"}));
  // A failed validation leaves the edit value as it was, here still null, and keeps the typed text
  // so that the user can correct it.
  EXPECT_TRUE(VarIsNull(edit->GetEditValueProp()));
  EXPECT_EQ(edit->text, "4x");
  // A valid text is applied, and the change it makes fires once after the validation.
  Key(VK_BACK);
  edit->text = "42";
  edit->log.clear();
  Key(VK_RETURN);
  EXPECT_EQ(edit->log, (Log{"down 13", "valid", "change", "value", "press \r"}));
  EXPECT_EQ(VarToStr(edit->GetEditValueProp()), "42");
  EXPECT_TRUE(edit->IsValidated());
}

TEST_F(EditControl, TabFiresTheUnhandledEventAndMovesTheFocusOn) {
  auto* next = new TTestEdit(form);
  next->SetParent(form);
  next->SetBounds(10, 40, 120, 21);
  Pump();
  Focus();
  Key(VK_TAB);
  // The Tab character still arrives; a text editor ignores it.
  EXPECT_EQ(edit->log, (Log{"down 9", "unhandled 9", "press \t"}));
  EXPECT_TRUE(next->Focused());
}

// An in-place editor keeps Enter, Esc and the arrows from the form's dialog keys; one without an
// inner edit keeps Tab too, so that its host hears of it before the focus moves on.
TEST_F(EditControl, AnInPlaceEditorKeepsItsKeysFromTheForm) {
  // The Cancel button is the witness: had the form taken Esc as a dialog key, the click count
  // would be 1.
  ClickCount clicks;
  AddCancelButton(Bounds(10, 70, 60, 21), clicks);
  auto* inplace = new TTestEdit(form, true);
  inplace->SetParent(form);
  inplace->SetBounds(10, 40, 120, 21);
  inplace->Listen();
  Pump();
  EditEventsTest::Focus(inplace);
  // Through the application's loop, which offers keys to the form first.
  auto press = [&](UINT Key) {
    ScriptKeyPress(Key);
    Application()->ProcessMessages();
  };
  press(VK_ESCAPE);
  EXPECT_EQ(clicks.count, 0);
  ASSERT_FALSE(inplace->log.empty());
  EXPECT_EQ(inplace->log.front(), "down 27");
  inplace->log.clear();
  press(VK_TAB);
  // Moving the focus on may log more after these two, so only the first entries are compared, and
  // the size is asserted before they are indexed.
  ASSERT_GE(inplace->log.size(), 2u);
  EXPECT_EQ(inplace->log[0], "down 9");
  EXPECT_EQ(inplace->log[1], "unhandled 9");
}

TEST_F(EditControl, ClearAndClickKeys) {
  edit->Props()->SetClearKey(ShortCut(VK_DELETE, TShiftState{ssCtrl}));
  edit->SetEditValue("7");
  Focus();
  Key(VK_DELETE, kCtrl);
  // The clear key leaves a null value that already counts as validated, without Enter or a change
  // of focus.
  EXPECT_TRUE(VarIsNull(edit->GetEditValueProp()));
  EXPECT_TRUE(edit->IsValidated());

  struct Case {
    bool withDefault;
    Log log;
  };
  // The handler hears the button's index in the collection; Ctrl's own key comes first. Without a
  // default button the keys go on, and Ctrl+Enter types its line feed.
  const Case cases[] = {{true, {"down 17", "button 2"}}, {false, {"down 17", "down 13", "press \n"}}};
  for (const Case& c : cases) {
    TkvEditButtons* buttons = edit->Props()->GetButtons();
    // Buttons of the previous case go first; otherwise its default button would still answer
    // Ctrl+Enter in the case without one.
    buttons->Clear();
    for (int i = 0; i < 3; ++i) buttons->AddButton();
    // Hiding button 0 tells the two ways of counting apart: the default button is 2 in the
    // collection but would be 1 among the visible ones.
    buttons->GetButton(0)->SetVisible(false);
    if (c.withDefault) buttons->GetButton(2)->SetDefault(true);
    edit->log.clear();
    Key(VK_RETURN, kCtrl);
    EXPECT_EQ(edit->log, c.log) << "default " << c.withDefault;
  }
}

// A dialog character clicks the visible, enabled button whose caption it underlines.
TEST_F(EditControl, AButtonsAcceleratorClicksItOnlyWhileVisibleAndEnabled) {
  TkvEditButtons* buttons = edit->Props()->GetButtons();
  for (const char* caption : {"&Hidden", "&Go", "&Off"}) {
    TkvEditButton* button = buttons->AddButton();
    // The captions below are set on text buttons, in the order that gives index 0 hidden, 1 usable
    // and 2 disabled.
    button->SetKind(bkText);
    button->SetCaption(caption);
  }
  buttons->GetButton(0)->SetVisible(false);
  buttons->GetButton(2)->SetEnabled(false);
  struct Case {
    char key;
    LRESULT result;
    Log log;
  };
  // Lower-case 'g' matches "&Go", so case does not matter. 'o' also occurs in "&Go" but is
  // underlined only in "&Off", which is disabled, so nothing is clicked. A result of 1 says the
  // character was used, 0 leaves it to others.
  for (const Case& c : {Case{'g', 1, {"button 1"}}, Case{'h', 0, {}}, Case{'o', 0, {}}, Case{'x', 0, {}}}) {
    edit->log.clear();
    EXPECT_EQ(edit->Perform(CM_DIALOGCHAR, c.key, 0), c.result) << c.key;
    EXPECT_EQ(edit->log, c.log) << c.key;
  }
}

TEST_F(EditControl, EditValueSetInsideOnEditingIsIgnoredAndEqualValuesRaiseNothing) {
  Focus();
  edit->valueInsideEditing = "99";
  Type("5");
  // The "99" offered during OnEditing leaves no trace: the text holds the typed character, and the
  // edit value is still null.
  EXPECT_EQ(edit->text, "5");
  EXPECT_TRUE(VarIsNull(edit->GetEditValueProp()));
  edit->valueInsideEditing = Variant();
  struct Case {
    Variant next;
    Log log;
  };
  // Equality goes by value, not by variant type: 8 and 8.0 are the same and stay silent, while 9
  // logs "value" and then "change".
  const Case cases[] = {{Variant(8), {}}, {Variant(8.0), {}}, {Variant(9), {"value", "change"}}};
  for (const Case& c : cases) {
    // Every case starts from 8. Setting it may itself raise events, hence the clear right after.
    edit->SetEditValue(8);
    edit->log.clear();
    edit->SetEditValue(c.next);
    EXPECT_EQ(edit->log, c.log) << VarToStr(c.next);
  }
}

// A handler may free its editor: a value set from code, or the text validated for a post, then
// touches nothing of it afterwards.
TEST_F(EditControl, AnEditorFreedByItsValueHandlersIsLeftAlone) {
  struct Freer : TObject {
    // The sender is the editor itself, so it is destroyed while its own SetEditValue or
    // ValidateForPost is still on the call stack.
    void Free(TObject* Sender) { delete static_cast<TTestEdit*>(Sender); }
  } freer;
  struct Case {
    const char* what;
    bool onChange;
    bool validateForPost;
  };
  for (const Case& c : {Case{"value set, OnEditValueChanged", false, false}, Case{"value set, OnChange", true, false},
                        Case{"validated for a post, OnEditValueChanged", false, true}}) {
    SCOPED_TRACE(c.what);
    auto* doomed = new TTestEdit(form);
    doomed->SetParent(form);
    TkvCustomEditProperties* properties = doomed->GetProperties();
    if (c.onChange)
      properties->SetOnChange(MakeEvent<&Freer::Free>(&freer));
    else
      properties->SetOnEditValueChanged(MakeEvent<&Freer::Free>(&freer));
    // After the handler ran, doomed dangles; this weak reference is the one way left to ask
    // whether the editor still exists.
    TWeakRef<TTestEdit> link(doomed);
    if (c.validateForPost) {
      doomed->text = "7";
      // The text alone is no user edit. With the modified mark there is a new value to apply, so
      // OnEditValueChanged fires and frees the editor.
      doomed->MarkModifiedByUser(true);
      // The call still has to answer true although its editor is gone by the time it returns.
      EXPECT_TRUE(doomed->ValidateForPost());
    } else {
      doomed->SetEditValue(5);
    }
    EXPECT_FALSE(link);
  }
}

TEST_F(EditControl, ChangeEventsUnderALockFireOnceAtAnUnlockWithReplay) {
  struct Case {
    bool replay;
    bool dropHandler;
    Log log;
  };
  const Case cases[] = {{true, false, {"value", "change"}}, {false, false, {}}, {true, true, {"value"}}};
  for (const Case& c : cases) {
    // The handlers are attached anew for each case, so that none depends on what another case
    // dropped.
    edit->Listen();
    edit->log.clear();
    edit->LockChangeEvents(true);
    // Locks nest. Of the two taken here, the first unlock must stay silent, and only the second
    // may replay.
    edit->LockChangeEvents(true);
    // The added flags keep the cases' values apart: 11, 21, 31, then 10, 20, 30, then 12, 22, 32.
    // Each set is thus a real change, also across cases, since equal values would raise nothing.
    for (int v : {1, 2, 3}) edit->SetEditValue(v * 10 + c.replay + c.dropHandler);
    edit->LockChangeEvents(false);
    EXPECT_TRUE(edit->log.empty());
    // The handler goes while its event is still waiting. The replay has to use the handlers
    // present at the unlock, so only "value" is left.
    if (c.dropHandler) edit->GetProperties()->SetOnChange(TNotifyEvent());
    edit->LockChangeEvents(false, c.replay);
    // The order is the catcher's: OnChange first, then OnEditValueChanged.
    Log expected = c.log;
    if (expected.size() == 2) expected = {"change", "value"};
    EXPECT_EQ(edit->log, expected) << "replay " << c.replay << ", drop " << c.dropHandler;
    // This is one unlock more than there were locks. The count has to stay at zero: at minus one,
    // the next case's two locks would be used up by its first unlock.
    edit->LockChangeEvents(false);
  }
}

TEST_F(EditControl, RepositoryItemMustFitAndItsEndIsHeardOnce) {
  auto* repository = new TkvEditRepository(form);
  auto* item = static_cast<TTestRepositoryItem*>(repository->CreateItem(TTestRepositoryItem::ClassInfo()));
  // The item's Properties are of a base class of the editor's: not acceptable.
  EXPECT_THROW(edit->SetRepositoryItem(item), EkvEditError);
  // A refused item leaves the editor without one, not half linked to it.
  EXPECT_EQ(edit->GetRepositoryItem(), nullptr);
  auto* fitting = new TkvEditRepositoryItem(form);
  EXPECT_THROW(edit->SetRepositoryItem(fitting), EkvEditError);
  delete fitting;

  // This item is given the Properties class the editor accepts, unlike the two refused above.
  struct TFitItem : TkvEditRepositoryItem {
    explicit TFitItem(TComponent* O) : TkvEditRepositoryItem(O, TValidatingProperties::ClassInfo()) {}
  };
  auto* good = new TFitItem(form);
  // The item's OnChange is bound to the same editor's handler, so both events land in one log and
  // their order can be compared.
  good->GetProperties()->SetOnChange(MakeEvent<&TTestEdit::Change>(edit));
  edit->SetRepositoryItem(good);
  EXPECT_EQ(good->ListenerCount(), 1);
  EXPECT_EQ(edit->GetEffectiveProperties(), good->GetProperties());
  edit->log.clear();
  edit->SetEditValue("3");
  // Own OnChange, then the item's.
  EXPECT_EQ(edit->log, (Log{"value", "change", "change"}));
  // Freeing the item has to make the editor let go of it and fall back to its own Properties, or
  // it would keep a dangling pointer.
  delete good;
  EXPECT_EQ(edit->GetRepositoryItem(), nullptr);
  EXPECT_EQ(edit->GetEffectiveProperties(), edit->GetProperties());
}

TEST_F(EditControl, ALoadedEditorTakesItsStyleShadowAtOnce) {
  // The reader finds the class by the name in the text, so it has to be registered before the
  // read. It is unregistered at the end to leave the registry as it was.
  RegisterClass(TTestEdit::ClassInfo());
  // With no owner, this form is the test's to delete.
  auto* root = new TForm(nullptr, 0);
  root->SetBounds(100, 100, 300, 200);
  root->Show();
  Pump();
  ReadComponentFromText(String("object Root: TForm\n"
                               "  object Edit: TTestEdit\n"
                               "    Width = 120\n"
                               "    Style.Shadow = True\n"
                               "  end\n"
                               "end\n"),
                        root);
  auto* read = dynamic_cast<TTestEdit*>(root->FindComponent("Edit"));
  ASSERT_NE(read, nullptr);
  // Loaded into a shown form: its view info holds the shadow at once, not only after a later
  // recomputation.
  EXPECT_TRUE(read->GetViewInfo()->Shadow);
  delete root;
  UnRegisterClass(TTestEdit::ClassInfo());
}

TEST_F(EditControl, AnInPlaceActivationByAKeyShowsItsCharacterAsTyped) {
  auto* inplace = new TTestEdit(form, true);
  inplace->SetParent(form);
  inplace->SetBounds(10, 40, 120, 21);
  inplace->SetVisible(false);
  inplace->Listen();
  inplace->SetEditValue("4");
  // Setting "4" may log events of its own; what is compared below starts with the activation.
  inplace->log.clear();
  TkvCustomEditData* data = nullptr;
  inplace->BeginInplaceEditWithKey('2', data);
  Pump();
  EXPECT_TRUE(inplace->GetVisible());
  EXPECT_TRUE(inplace->Focused());
  // The key's character goes after the existing "4" instead of replacing it, so '2' makes "42".
  EXPECT_EQ(inplace->text, "42");
  // There is no "down" entry, because the activation passes on a character and not a key press.
  EXPECT_EQ(inplace->log, (Log{"press 2", "editing", "change"}));
  EXPECT_EQ(data, nullptr);
}

// Counts how often the editor takes a change of its Properties.
class TApplyCountingEdit : public TTestEdit {
 public:
  using TTestEdit::TTestEdit;
  void ApplyPropertiesChange(TObject* Properties) override {
    // Counting comes first, then the inherited work is done, so the editor behaves as usual.
    ++applied;
    TTestEdit::ApplyPropertiesChange(Properties);
  }
  Integer applied = 0;
};

// New data defaults reach only the editor whose data they are, also through a shared item.
TEST_F(EditControl, ChangedDataDefaultsReachOnlyTheirOwnEditor) {
  struct TSharedItem : TkvEditRepositoryItem {
    explicit TSharedItem(TComponent* O) : TkvEditRepositoryItem(O, TValidatingProperties::ClassInfo()) {}
  };
  auto* item = new TSharedItem(form);
  auto* own = new TApplyCountingEdit(form);
  auto* sharing = new TApplyCountingEdit(form);
  auto* other = new TApplyCountingEdit(form);
  own->SetRepositoryItem(item);
  sharing->SetRepositoryItem(item);
  // Taking the shared item may already have applied Properties, so the counters start again from
  // zero.
  for (TApplyCountingEdit* e : {own, sharing, other}) e->applied = 0;
  own->GetDataBinding()->DefaultValuesChanged();
  EXPECT_EQ(own->applied, 1);
  EXPECT_EQ(sharing->applied, 0);
  other->GetDataBinding()->DefaultValuesChanged();
  EXPECT_EQ(other->applied, 1);
  // The sum is still the 1 from own's change: other's new defaults reached neither of the two
  // editors that share the item.
  EXPECT_EQ(own->applied + sharing->applied, 1);
}

// The editor's own Properties serve it again once its item is gone: their changes reach it and
// they read its data binding's defaults.
TEST_F(EditControl, AFreedRepositoryItemHandsTheEditorBackToItsOwnProperties) {
  struct TSharedItem : TkvEditRepositoryItem {
    explicit TSharedItem(TComponent* O) : TkvEditRepositoryItem(O, TValidatingProperties::ClassInfo()) {}
  };
  auto* item = new TSharedItem(form);
  auto* user = new TApplyCountingEdit(form);
  user->SetParent(form);
  user->SetRepositoryItem(item);
  // While an item serves the editor, its own Properties have no defaults provider; they get it
  // back when the item goes.
  EXPECT_EQ(user->GetProperties()->GetDefaultValuesProvider(), nullptr);
  delete item;
  EXPECT_EQ(user->GetRepositoryItem(), nullptr);
  EXPECT_EQ(user->GetProperties()->GetDefaultValuesProvider(), user->GetDataBinding()->GetDefaultValuesProvider());
  user->applied = 0;
  // Any change to the own Properties would do here; it must reach the editor exactly once, not
  // twice or not at all.
  user->GetProperties()->SetAutoSelect(false);
  EXPECT_EQ(user->applied, 1);
}

TEST_F(EditControl, EditDataOutlivesItsEditor) {
  auto* other = new TTestEdit(form, true);
  auto data = std::make_unique<TkvCustomEditData>(other);
  EXPECT_EQ(data->GetEdit(), other);
  EXPECT_TRUE(data->Cleared);
  delete other;
  // The data is told of its editor's end and holds null afterwards. Clear must then work without
  // an editor.
  EXPECT_EQ(data->GetEdit(), nullptr);
  data->Clear();
}

// The handler only raises the error flag: the value counts as unchanged and is read back from the
// editor; a handler that rewrites the value keeps its value.
TEST_F(EditControl, AnOnValidateThatOnlyFlagsAnErrorReloadsTheDisplayedText) {
  edit->text = "shown";
  struct Case {
    const char* display;
    bool error, changed;
    const char* after;
  };
  for (Case c : {Case{"4x", true, false, "shown"}, Case{"42", false, false, "42"}}) {
    Variant display = c.display;
    String errorText;
    // The flag starts as true here and as false for the rewriter below, so in both the expected
    // result has to come from the call, not from the initial value.
    bool changed = true, error = false;
    // With "4x" the handler only flags the error, so the value is replaced by the editor's "shown"
    // and counts as unchanged. "42" passes and stays as it is.
    edit->GetProperties()->RunOnValidate(display, errorText, changed, edit, error);
    EXPECT_EQ(error, c.error) << c.display;
    EXPECT_EQ(changed, c.changed) << c.display;
    EXPECT_EQ(VarToStr(display), c.after) << c.display;
  }
  struct Rewriter : TObject {
    void Validate(TObject*, Variant& DisplayValue, String&, bool& Error) {
      DisplayValue = "0";
      Error = true;
    }
  } rewriter;
  edit->GetProperties()->SetOnValidate(MakeEvent<&Rewriter::Validate>(&rewriter));
  Variant display = "4x";
  String errorText;
  bool changed = false, error = false;
  edit->GetProperties()->RunOnValidate(display, errorText, changed, edit, error);
  // An error flag alone does not undo a rewrite: "4x" became "0", so the value counts as changed
  // and is not read back from the editor.
  EXPECT_TRUE(changed);
  EXPECT_EQ(VarToStr(display), "0");
}

// A host that refuses the posted value.
struct RefusingHost : TObject {
  void Post(TObject*) { throw Exception("the row is locked"); }
};

TEST_F(EditControl, AFailedPostOfAnInPlaceEditorKeepsTheEditAndSaysWhy) {
  auto* inplace = new TTestEdit(form, true);
  inplace->SetParent(form);
  inplace->SetBounds(10, 40, 120, 21);
  RefusingHost host;
  inplace->SetOnPostValue(MakeEvent<&RefusingHost::Post>(&host));
  inplace->SetFocus();
  Pump();
  // Without a user's change there would be nothing to post, and the host would not be asked.
  inplace->MarkModifiedByUser(true);
  try {
    // The host raises a plain Exception; it comes out as a validation error with the same message,
    // which is why the text is checked in a catch.
    inplace->CommitEditValue(false);
    ADD_FAILURE() << "the refusal was swallowed";
  } catch (EkvEditValidationError& e) {
    EXPECT_EQ(e.Message(), "the row is locked");
  }
  // The edit survives the refusal, so the user can correct it or try again. The posting state must
  // be over, though, or the editor would seem stuck in a post.
  EXPECT_TRUE(inplace->GetValueModified());
  EXPECT_TRUE(inplace->GetUserEdited());
  EXPECT_FALSE(inplace->IsPosting());
}

TEST_F(EditControl, RoutinesOfTheUnit) {
  EXPECT_EQ(MouseButtonShiftBit(mbRight), TShiftState{ssRight});
  EXPECT_EQ(ButtonCodeShiftBit(0), TShiftState{});
  EXPECT_EQ(ButtonCodeShiftBit(3), TShiftState{ssMiddle});
  // There are two kinds of sameness: EditValuesEqual takes 3 and 3.0 as equal but keeps the string
  // "3" apart from 3, while VarSameTypeAndValue also wants the same type.
  EXPECT_TRUE(EditValuesEqual(Variant(3), Variant(3.0)));
  EXPECT_FALSE(EditValuesEqual(Variant("3"), Variant(3)));
  EXPECT_FALSE(VarSameTypeAndValue(Variant(3), Variant(3.0)));
  for (char c : {'\0', '\t', '\n', '\f', '\r', ' '}) EXPECT_TRUE(IsBlankChar(c));
  // The vertical tab is not blank here, although the C library's isspace counts it; the null
  // character is, although isspace does not.
  EXPECT_FALSE(IsBlankChar('\v'));
  TkvCustomEdit plain(form);
  EXPECT_EQ(plain.GetHiddenStyleValues(), (TkvContainerStyleValues{10, 11, 12, 13, 14, 15}));

  // The look an editor's buttons stand for: by the first button's style, or without buttons the
  // standard one.
  EXPECT_EQ(EditLookAndFeelKind(edit), lfStandard);
  edit->Props()->GetButtons()->AddButton();
  const std::pair<TkvEditButtonStyle, TkvLookAndFeelKind> kLooks[] = {
      {bts3D, lfStandard}, {btsSimple, lfFlat}, {btsHotFlat, lfFlat}, {btsUltraFlat, lfUltraFlat}, {btsOffice11, lfOffice11}};
  for (const auto& [style, look] : kLooks) {
    edit->GetEditStyle()->SetButtonStyle(style);
    Pump();
    EXPECT_EQ(EditLookAndFeelKind(edit), look) << style;
  }

  // Keys and characters sent as typed.
  Focus();
  edit->log.clear();
  // The key goes in without a character and the character without a key: Home logs only "down 36"
  // and "unhandled 36", and 'q' has no "down" entry.
  SendKeyDownToEdit(edit, VK_HOME);
  SendCharToEdit(edit, 'q');
  EXPECT_EQ(edit->log, (Log{"down 36", "unhandled 36", "press q", "editing", "change"}));
}

}  // namespace

namespace {

// Logs the button hooks besides the editor's events.
class TButtonLoggingEdit : public TTestEdit {
 public:
  using TTestEdit::TTestEdit;
  // The hooks write to the same log as the button event, which shows that the button comes up
  // before its click is reported.
  void AfterButtonDown(Integer Index) override { log.push_back("down button " + IntToStr(Index)); }
  void AfterButtonUp(Integer Index) override { log.push_back("up button " + IntToStr(Index)); }
};

using EditMouse = EditorsTest;

TEST_F(EditMouse, PressDragOffAndBackThenReleaseClicksOnlyOverTheButton) {
  // Both cases press, leave and return, giving down, up, down, up. Released over the button, the
  // last "up" comes from the release and the click follows. Released outside, it comes from the
  // move away, and the release adds nothing.
  struct Case {
    const char* name;
    bool releaseOver;
    Log log;
  };
  const Case cases[] = {
      {"over", true, {"down button 1", "up button 1", "down button 1", "up button 1", "button 1"}},
      {"outside", false, {"down button 1", "up button 1", "down button 1", "up button 1"}},
  };
  form->SetBounds(20, 20, 300, 100);
  form->Show();
  for (const Case& c : cases) {
    auto* edit = new TButtonLoggingEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 160, 24);
    edit->Listen();
    for (int i = 0; i < 2; ++i) edit->Props()->GetButtons()->AddButton()->SetWidth(18);
    Pump();
    edit->log.clear();
    // The bounds come from the computed layout, so the messages are pumped after adding the
    // buttons and before this read.
    const TRect b = edit->GetEditViewInfo()->Buttons[1]->Bounds;
    auto screen = [&](Integer x, Integer y) {
      POINT p = edit->ClientToScreen(TPoint{x, y});
      return p;
    };
    // Height 12 is the middle of the 24 high editor. The point at x 40 is off the button but still
    // inside the 160 wide editor, so leaving the button alone is what lifts it.
    const POINT on = screen((b.Left + b.Right) / 2, 12), off = screen(40, 12);
    InputMouseMove(on);
    InputMouseButton(on, MouseButton::Left, true);
    Pump();
    InputMouseMove(off);
    // Each move is pumped on its own: Windows merges waiting mouse moves into the latest one, and
    // the trip off the button could be lost.
    Pump();
    InputMouseMove(on);
    Pump();
    const POINT release = c.releaseOver ? on : off;
    InputMouseMove(release);
    InputMouseButton(release, MouseButton::Left, false);
    Pump();
    Log buttons;
    // Other events of the mouse and focus are of no interest here, so only entries that name a
    // button are kept.
    for (const String& entry : edit->log)
      if (entry.find("button") != String::npos) buttons.push_back(entry);
    EXPECT_EQ(buttons, c.log) << c.name;
    // The next case puts its editor in the same place, so this one has to go first.
    delete edit;
  }
}

}  // namespace

namespace {

// Properties whose editors are plain test editors.
class SlotProperties : public TValidatingProperties {
  TAVREN_CLASS(SlotProperties, TValidatingProperties)
 public:
  using TValidatingProperties::TValidatingProperties;
  // This is the class the slots compare with an editor's own, so a TTestEdit matches and a
  // descendant does not.
  TClass GetEditorClass() override { return TTestEdit::ClassInfo(); }
};
TAVREN_CLASS_IMPL(SlotProperties)

class DerivedTestEdit : public TTestEdit {
  // Its own class info is what sets it apart from TTestEdit in an exact comparison of classes.
  TAVREN_CLASS(DerivedTestEdit, TTestEdit)
 public:
  using TTestEdit::TTestEdit;
};
TAVREN_CLASS_IMPL(DerivedTestEdit)

// A link whose data refuses its edit mode by raising, once.
class TRaisingBinding : public TkvEditDataBinding {
  TAVREN_CLASS(TRaisingBinding, TkvEditDataBinding)
 public:
  using TkvEditDataBinding::TkvEditDataBinding;
  bool SetEditMode() override {
    if (raises) {
      // The flag is cleared before the throw, so only one attempt fails and the next goes through
      // to the inherited method.
      raises = false;
      throw Exception("the record is locked");
    }
    return TkvEditDataBinding::SetEditMode();
  }
  // The flag is static because the editor is given a binding class, not an object: the test can
  // arm it without reaching for the binding. It is shared by all bindings of this class.
  static inline bool raises = false;
};
TAVREN_CLASS_IMPL(TRaisingBinding)

class TRaisingBindingEdit : public TTestEdit {
  TAVREN_CLASS(TRaisingBindingEdit, TTestEdit)
 public:
  explicit TRaisingBindingEdit(TComponent* AOwner) : TTestEdit(AOwner) {}
  TkvEditDataBindingClass GetDataBindingClass() override { return TRaisingBinding::ClassInfo(); }
};
TAVREN_CLASS_IMPL(TRaisingBindingEdit)

// A link that raised on entering its edit mode leaves the editor taking edit values again.
TEST_F(EditControl, ALinkThatRaisesOnEnteringEditModeLeavesLaterValuesIn) {
  auto* raising = static_cast<TRaisingBindingEdit*>(TRaisingBindingEdit::ClassInfo()->Create(form));
  raising->SetParent(form);
  Pump();
  TRaisingBinding::raises = true;
  EXPECT_THROW(raising->RequestEdit(), Exception);
  // The switching state has to end even when the link raises; if it stayed on, the value set below
  // would be ignored.
  EXPECT_FALSE(raising->IsSwitchingEditMode());
  raising->SetEditValue("after");
  EXPECT_EQ(raising->text, "after");
}

TEST_F(EditControl, PropertiesSlotsLendEditorsOfExactlyTheirClassAndForgetFreedProperties) {
  EditorPropertiesSlots slots;
  auto* derived = new DerivedTestEdit(form);
  auto* plain = new TTestEdit(form);
  EXPECT_EQ(slots.AddEditor(derived), 0);
  EXPECT_EQ(slots.AddEditor(plain), 1);
  auto first = std::make_unique<SlotProperties>(nullptr);
  auto second = std::make_unique<SlotProperties>(nullptr);
  // With false the call only looks up and takes no slot, so Properties without an entry get -1.
  EXPECT_EQ(slots.FindEntry(first.get(), false), -1);
  // A descendant editor is no match: the plain one takes the Properties.
  EXPECT_EQ(slots.FindEntry(first.get(), true), 1);
  EXPECT_EQ(slots.FindEntry(first.get(), false), 1);
  // The plain editor is lent to first and the other one is of a descendant class, so nothing is
  // left for second.
  EXPECT_EQ(slots.FindEntry(second.get(), true), -1);
  // Clearing gives the slot back without removing its editor, so second now gets the same index 1.
  slots.ClearEntry(first.get());
  EXPECT_EQ(slots.FindEntry(second.get(), true), 1);
  // Freed Properties leave every table.
  EditorPropertiesSlots other;
  // One editor may stand in several tables, and each lends it on its own: here it is free at index
  // 0, though it is taken in slots.
  other.AddEditor(plain);
  EXPECT_EQ(other.FindEntry(second.get(), true), 0);
  second.reset();
  EXPECT_EQ(slots.Entry(1).Properties, nullptr);
  EXPECT_EQ(other.Entry(0).Properties, nullptr);
  // Only the Properties are forgotten; the editor keeps its place and can be lent again.
  EXPECT_EQ(slots.Entry(1).Editor, plain);
}

}  // namespace
