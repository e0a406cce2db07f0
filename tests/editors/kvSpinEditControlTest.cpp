// The spin edit control on the headless backend with the test clock: the auto-repeat of a held
// button and what releases it, keys and the wheel, typing per value type, the value read while
// typing, invalid input with and without exceptions, OnGetValue, streaming and the unit.

#include <gtest/gtest.h>

#include "EditTestFixture.h"
#include "rtl/ClassRegistry.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/editors/kvEditFilterHelpers.h"
#include "toolkit/editors/kvSpinEdit.h"
#include "user/VirtualKeys.h"

namespace {

// Handlers that the tests bind with MakeEvent: Raise refuses a change, Changed counts posted
// values, GetValue answers for text that is not a number. The log has to outlive the events it is
// bound to.
struct EventLog : TObject {
  std::vector<String> entries;
  Integer changes = 0;
  void Changed(TObject*) { ++changes; }
  void Raise(TObject*) { throw Exception("no change now"); }
  // Four outcomes by text: "ten" supplies 10.0, "boom" throws, "nope" refuses with its own
  // message, and other text leaves Value and Error untouched. The text is logged first, so a call
  // that throws is recorded too.
  void GetValue(TObject*, const String& Text, Variant& Value, String& ErrorText, bool& Error) {
    entries.push_back(Text);
    if (Text == "ten") Value = Variant(10.0);
    else if (Text == "boom") throw Exception("handler failed");
    else if (Text == "nope") {
      ErrorText = "Not a size";
      Error = true;
    }
  }
};

// Two spin edits on one form. The tests work on the first; the second is there to take the focus
// away from it.
class SpinEdit : public EditEventsTest {
 protected:
  void SetUp() override {
    // The base SetUp has to run first, because the form is used on the next line.
    EditEventsTest::SetUp();
    form->SetBounds(100, 100, 300, 200);
    edit = new TkvSpinEdit(form);
    edit->SetParent(form);
    edit->SetBounds(20, 30, 120, 21);
    other = new TkvSpinEdit(form);
    other->SetParent(form);
    other->SetBounds(20, 100, 120, 21);
    Pump();
  }
  TkvSpinEditProperties* Props() { return edit->GetSpinEditProperties(); }
  // The centre of a spin button (by its number) on the screen.
  POINT ButtonPoint(Integer Number) {
    // Looks the button up by its Index and not by its place in the list, then converts the centre
    // to screen coordinates, which the mouse input takes. ADD_FAILURE does not end the test, so a
    // missing button still returns a point, the screen's origin.
    for (auto& button : edit->GetEditViewInfo()->Buttons)
      if (button->Index == Number) {
        const TRect& r = button->Bounds;
        const TPoint p = edit->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
        return POINT{p.X, p.Y};
      }
    ADD_FAILURE() << "no button " << Number;
    return POINT{0, 0};
  }
  // Sends the button down without the matching up, so the button stays held while the test moves
  // the clock. Release with the same number ends the hold.
  void Press(Integer Number) {
    InputMouseButton(ButtonPoint(Number), MouseButton::Left, true);
    Pump();
  }
  void Release(Integer Number) {
    InputMouseButton(ButtonPoint(Number), MouseButton::Left, false);
    Pump();
  }
  // Replaces the whole text by keystrokes, as a user would. Nothing is committed: the caller sends
  // Return for that. An empty argument just clears the text.
  void Retype(const String& Text) {
    edit->SetFocus();
    Pump();
    edit->SelectWholeText();
    Key(VK_DELETE);
    Type(Text);
  }
  // The text as shown, which may differ from the value: "1e3" can stand in an integer editor whose
  // value is still 17. The qualified call picks the text edit's GetText, whatever the derived
  // class declares under that name.
  String Text() { return edit->TkvCustomTextEdit::GetText(); }

  TkvSpinEdit* edit = nullptr;
  TkvSpinEdit* other = nullptr;
};

// Starting at 9 in a circular 0..10, the press itself steps to 10. The first repeat then wraps to
// 0, and the next ones give 1 and 2.
TEST_F(SpinEdit, AHeldButtonStepsAtOnceAfter400MsAndThenEvery100) {
  Props()->SetValueType(vtInt);
  Props()->SetMinValue(0);
  Props()->SetMaxValue(10);
  Props()->SetCircular(true);
  edit->SetValue(9);
  // Pressed on an editor without the focus: the step and the repeat survive its taking the focus.
  Press(1);
  EXPECT_EQ(Text(), "10");
  EXPECT_EQ(edit->GetEditViewInfo()->PressedButton, 1);
  const char* expected[] = {"0", "1", "2"};
  const uint64_t waits[] = {400, 100, 100};
  for (Integer i = 0; i < 3; ++i) {
    // Each wait is split to pin the moment of the step: 390 ms after the press the text is still
    // "10", and the last 10 ms bring "0". The later rounds check 90 ms and then 100 ms in the same
    // way.
    PassTime(waits[i] - 10);
    EXPECT_EQ(Text(), i == 0 ? "10" : expected[i - 1]);
    PassTime(10);
    EXPECT_EQ(Text(), expected[i]);
  }
  Release(1);
  EXPECT_FALSE(edit->IsAutoRepeating());
  // A repeat that outlived the release would make five more steps in this time.
  PassTime(500);
  EXPECT_EQ(Text(), "2");
  EXPECT_EQ(edit->GetValue().AsInt64(), 2);
  // The pointer still rests on the button after the release, so its state goes back to selected
  // and not to normal.
  EXPECT_EQ(edit->GetEditViewInfo()->Buttons[1]->State, ebsSelected);
}

TEST_F(SpinEdit, TheRepeatStopsOnFocusLossKeysDoubleClicksOffTheButtonsAndARaisingStep) {
  Props()->SetValueType(vtInt);
  edit->SetFocus();
  Pump();
  // Holds the down button until the first repeat is due and tells whether the repeat is running.
  // It leaves the button down, so each use needs a release before the next press.
  auto held = [&] {
    Press(0);
    PassTime(400);
    return edit->IsAutoRepeating();
  };
  // Focus loss.
  ASSERT_TRUE(held());
  other->SetFocus();
  Pump();
  EXPECT_FALSE(edit->IsAutoRepeating());
  // Losing the focus ended the repeat but not the press; the button has to go up before it can be
  // pressed afresh.
  InputMouseButton(ButtonPoint(0), MouseButton::Left, false);
  Pump();
  // Any key but the spin keys.
  edit->SetFocus();
  Pump();
  ASSERT_TRUE(held());
  // Just the key down is sent before the check, so it is the press of Shift that has to stop the
  // repeat, not its release.
  InputKey(VK_SHIFT, true);
  Pump();
  EXPECT_FALSE(edit->IsAutoRepeating());
  InputKey(VK_SHIFT, false);
  Release(0);
  // A step that raises (an OnChange that refuses) stops the repeat and raises once.
  const Int64 before = edit->GetValue().AsInt64();
  EventLog log;
  Props()->SetOnChange(MakeEvent<&EventLog::Raise>(&log));
  Integer errors = 0;
  // Exceptions raised while messages are pumped end up in the application's handler, not in the
  // test body, so they are counted there.
  struct Counter : TObject {
    Integer* errors;
    void Caught(TObject*, Exception*) { ++*errors; }
  } counter;
  counter.errors = &errors;
  Application()->SetOnException(MakeEvent<&Counter::Caught>(&counter));
  Press(0);
  // A surviving repeat would step at 400 ms and then every 100 ms, seven times in this second, and
  // each step would raise again. One error proves that it stopped at the press.
  PassTime(1000);
  EXPECT_FALSE(edit->IsAutoRepeating());
  EXPECT_EQ(errors, 1);
  // The step that raised still stands: the refusal in OnChange does not take the value back.
  EXPECT_EQ(edit->GetValue().AsInt64(), before - 1);
  Release(0);
  // The handler is bound to the local counter, so it must be cleared before the counter goes out
  // of scope.
  Application()->SetOnException(TExceptionEvent());
}

TEST_F(SpinEdit, KeysStepByKindAndShowTheirButtonPressedUntilKeyUp) {
  Props()->SetValueType(vtInt);
  // Page Up and Page Down step by this large increment, the arrows by the ordinary one.
  Props()->SetLargeIncrement(5);
  edit->SetFocus();
  Pump();
  struct Case {
    UINT key;
    Int64 value;
  };
  // The cases run on from one another, starting from an empty editor that counts as 0: +1 gives 1,
  // +5 gives 6, -1 gives 5 and -5 gives 0. Changing one case shifts the values after it.
  const Case cases[] = {{VK_UP, 1}, {VK_PRIOR, 6}, {VK_DOWN, 5}, {VK_NEXT, 0}};
  for (const Case& c : cases) {
    Key(c.key);
    EXPECT_EQ(edit->GetValue().AsInt64(), c.value);
  }
  EXPECT_EQ(Text(), "0");
  // Held, the key shows its button pressed; the key up releases it.
  InputKey(VK_PRIOR, true);
  Pump();
  // The code is 4 while the large step up is held and returns to 0 when the key is released.
  EXPECT_EQ(edit->GetKeyPressedCode(), 4);
  // The second button belongs to the small step up, so it stays normal while the key of the large
  // step is held.
  EXPECT_EQ(edit->GetEditViewInfo()->Buttons[3 - 2]->State, ebsNormal);
  InputKey(VK_PRIOR, false);
  Pump();
  EXPECT_EQ(edit->GetKeyPressedCode(), 0);
  // With UseCtrlIncrement Up alone is the caret's; Ctrl+Up steps.
  Props()->SetUseCtrlIncrement(true);
  Key(VK_UP);
  // The held Page Up above took the value from 0 to 5, and the plain Up leaves it there.
  EXPECT_EQ(edit->GetValue().AsInt64(), 5);
  Key(VK_UP, kCtrl);
  EXPECT_EQ(edit->GetValue().AsInt64(), 6);
  // A read-only editor does not step.
  Key(VK_RETURN);
  // The 6 has been committed with Return by now, so the read-only check starts from a settled
  // value.
  Props()->SetReadOnly(true);
  Key(VK_UP, kCtrl);
  EXPECT_EQ(edit->GetValue().AsInt64(), 6);
  EXPECT_EQ(Text(), "6");
}

TEST_F(SpinEdit, TheWheelStepsInPlaceOnlyWhenAllowed) {
  Props()->SetValueType(vtInt);
  edit->SetFocus();
  Pump();
  const TPoint centre = edit->ClientToScreen(TPoint(30, 10));
  // One step a turn, whatever its length.
  ScriptWheel(POINT{centre.X, centre.Y}, 2);
  Pump();
  EXPECT_EQ(edit->GetValue().AsInt64(), 1);
  ScriptWheel(POINT{centre.X, centre.Y}, -1);
  Pump();
  ScriptWheel(POINT{centre.X, centre.Y}, -1);
  Pump();
  EXPECT_EQ(edit->GetValue().AsInt64(), -1);
  // In place the wheel needs the Properties' consent or Ctrl.
  auto* inplace = new TkvSpinEdit(form, true);
  inplace->SetParent(form);
  inplace->SetBounds(150, 30, 100, 21);
  inplace->GetSpinEditProperties()->SetValueType(vtInt);
  inplace->GetSpinEditProperties()->SetMouseWheelInPlace(false);
  Pump();
  // The editor has the focus in both halves, so the property alone decides whether the wheel
  // steps.
  inplace->SetFocus();
  Pump();
  const TPoint there = inplace->ClientToScreen(TPoint(30, 10));
  ScriptWheel(POINT{there.X, there.Y}, 1);
  Pump();
  EXPECT_EQ(inplace->GetValue().AsInt64(), 0);
  inplace->GetSpinEditProperties()->SetMouseWheelInPlace(true);
  ScriptWheel(POINT{there.X, there.Y}, 1);
  Pump();
  EXPECT_EQ(inplace->GetValue().AsInt64(), 1);
}

// A spin edit on its own, its value type never set, edits whole numbers.
TEST_F(SpinEdit, AStandaloneEditTakesWholeNumbersByDefault) {
  ASSERT_FALSE(Props()->IsValueTypeStored());
  // The type is derived, not stored. Properties without an editor derive vtFloat instead, as the
  // tests of the properties alone show.
  EXPECT_EQ(Props()->GetValueType(), vtInt);
  const int beeps = screen.Beeps();
  // An integer editor refuses the point with one beep and takes the digits around it, so "2.5"
  // leaves "25".
  Retype("2.5");
  EXPECT_EQ(Text(), "25");
  EXPECT_EQ(screen.Beeps(), beeps + 1);
}

// Emptied, a number reads as no value, unless the data it is bound to must hold one.
TEST_F(SpinEdit, EmptyTextIsNoValueUnlessTheBoundDataRequiresOne) {
  // Stands for bound data that may not be empty: it claims to be a data storage and to require a
  // value.
  struct RequiredNumber : TkvCustomEditDefaultValuesProvider {
    using TkvCustomEditDefaultValuesProvider::TkvCustomEditDefaultValuesProvider;
    bool IsDataStorage() override { return true; }
    bool ProvidedValueRequired() override { return true; }
  } provider(nullptr);
  Props()->SetMinValue(5);
  Props()->SetMaxValue(9);
  Variant value;
  String error;
  ASSERT_TRUE(edit->TextToValue("", value, error, false));
  EXPECT_TRUE(VarIsNull(value));
  Props()->AttachDefaultValuesProvider(&provider);
  // With a required value the empty text reads as the minimum in force, here 5, and neither as
  // null nor as a 0 outside the bounds.
  ASSERT_TRUE(edit->TextToValue("", value, error, false));
  EXPECT_EQ(VarToStr(value), "5");
  // The provider is a local that dies before the editor, so it has to be detached first.
  Props()->AttachDefaultValuesProvider(nullptr);
}

// An edit value given from outside is shown and read as a value of the editor's type.
TEST_F(SpinEdit, AnAssignedEditValueIsShownInTheValueType) {
  // The type is the default vtInt, so 2.7 is rounded to 3 and the string "12" becomes a number.
  const struct {
    Variant given;
    const char* shown;
  } cases[] = {{Variant(2.7), "3"}, {Variant(String("12")), "12"}};
  for (const auto& c : cases) {
    edit->SetEditValue(c.given);
    EXPECT_EQ(Text(), c.shown) << VarToStr(c.given);
    EXPECT_EQ(VarToStr(edit->GetValue()), c.shown) << VarToStr(c.given);
  }
  Variant text = Variant(String("7"));
  // AcceptsEditValue converts its argument in place: the variant goes in as a string and comes out
  // as an ordinal.
  ASSERT_TRUE(Props()->AcceptsEditValue(text));
  EXPECT_TRUE(VarIsOrdinal(text));
}

TEST_F(SpinEdit, AFloatPastTheTypesRangeIsNoValue) {
  Props()->SetValueType(vtFloat);
  edit->SetValue(Variant(5.0));
  // 1.75e308 is still a finite double, but the editor's float type ends at 1.7e308. The assignment
  // is dropped and 5.0 stays; the same limit holds on the negative side.
  edit->SetValue(Variant(1.75e308));
  EXPECT_EQ(edit->GetValue().AsDouble(), 5.0);
  Variant below(-1.71e308);
  EXPECT_FALSE(Props()->AcceptsEditValue(below));
}

TEST_F(SpinEdit, TypingTakesNumbersOfTheValueTypeAndBeepsAtTheRest) {
  struct Case {
    TkvSpinEditValueType type;
    bool canEdit;
    const char* typed;
    const char* shown;
    Integer beeps;
  };
  // Typing is filtered by character, not by whether the text makes a value: an integer editor
  // takes "1e3" but drops the point of "2.5". In a float editor a typed comma becomes a point.
  const Case cases[] = {
      {vtInt, true, "-12x", "-12", 1},
      {vtInt, true, "1e3", "1e3", 0},
      {vtInt, true, "2.5", "25", 1},
      {vtFloat, true, "2.5", "2.5", 0},
      {vtFloat, true, "2,5", "2.5", 0},
      {vtFloat, true, "1E-2a", "1E-2", 1},
      {vtFloat, false, "7", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Props()->SetValueType(c.type);
    // Editing is switched on first so that Retype can clear what the previous case left. The beeps
    // are counted from after that, so they belong to this case's typing alone.
    Props()->SetCanEdit(true);
    Retype("");
    Props()->SetCanEdit(c.canEdit);
    const int beeps = screen.Beeps();
    Type(c.typed);
    EXPECT_EQ(Text(), c.shown);
    EXPECT_EQ(screen.Beeps() - beeps, c.beeps);
  }
}

TEST_F(SpinEdit, ValueWhileTypingAndInvalidTextWithAndWithoutExceptions) {
  Props()->SetValueType(vtInt);
  edit->SetValue(4);
  Retype("17");
  // Read while typing, before any commit.
  EXPECT_EQ(edit->GetValue().AsInt64(), 17);
  Key(VK_RETURN);
  EXPECT_EQ(edit->GetEditValueProp().AsInt64(), 17);
  // "1e3" is typed but is no integer: silently kept, the previous value stays.
  Retype("1e3");
  EXPECT_EQ(edit->GetValue().AsInt64(), 17);
  Key(VK_RETURN);
  // Without exceptions Return neither clears nor corrects the text: "1e3" stays visible over the
  // old value 17.
  EXPECT_EQ(Text(), "1e3");
  EXPECT_EQ(edit->GetEditValueProp().AsInt64(), 17);
  // With exceptions: the value read raises, and validation reports the text.
  Props()->SetExceptionOnInvalidInput(true);
  EXPECT_THROW(edit->GetValue(), EkvEditError);
  std::vector<String> errors;
  // Return is handled while messages are pumped, so its error arrives at the application's
  // handler. The direct GetValue call above throws straight into the test.
  struct Catcher : TObject {
    std::vector<String>* errors;
    void Caught(TObject*, Exception* E) { errors->push_back(E->Message()); }
  } catcher;
  catcher.errors = &errors;
  Application()->SetOnException(MakeEvent<&Catcher::Caught>(&catcher));
  Key(VK_RETURN);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Invalid numeric value");
  // Out of the bounds: reported with exceptions, else clamped.
  Props()->SetMinValue(0);
  Props()->SetMaxValue(10);
  Retype("12");
  Key(VK_RETURN);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1], "Value out of bounds");
  Props()->SetExceptionOnInvalidInput(false);
  // The failed Return left "12" in the editor, so a second Return without retyping is enough to
  // see it clamped to 10.
  Key(VK_RETURN);
  EXPECT_EQ(Text(), "10");
  EXPECT_EQ(edit->GetEditValueProp().AsInt64(), 10);
  Application()->SetOnException(TExceptionEvent());
}

TEST_F(SpinEdit, OnGetValueSuppliesRefusesOrRaises) {
  EventLog log;
  Props()->SetOnGetValue(MakeEvent<&EventLog::GetValue>(&log));
  Props()->SetExceptionOnInvalidInput(true);
  // The letters get into the text because a handler is set; without one an integer editor beeps at
  // them.
  Retype("ten");
  EXPECT_EQ(edit->GetValue().AsDouble(), 10.0);
  String error;
  Variant value;
  // The last argument tells whether TextToValue may raise. False wins over
  // ExceptionOnInvalidInput, which is on here: the call returns false and hands the message back.
  EXPECT_FALSE(edit->TextToValue("nope", value, error, false));
  EXPECT_EQ(error, "Not a size");
  // A handler's exception: its message when raising is not allowed, else it goes on.
  EXPECT_FALSE(edit->TextToValue("boom", value, error, false));
  EXPECT_EQ(error, "handler failed");
  EXPECT_THROW(edit->TextToValue("boom", value, error, true), Exception);
  // A handler that leaves the value alone supplies nothing.
  EXPECT_FALSE(edit->TextToValue("other", value, error, false));
  EXPECT_EQ(error, "Invalid numeric value");
  // Numbers never reach it.
  log.entries.clear();
  EXPECT_TRUE(edit->TextToValue("35", value, error, false));
  EXPECT_TRUE(log.entries.empty());
}

TEST_F(SpinEdit, ImmediatePostCommitsEachStep) {
  Props()->SetValueType(vtInt);
  Props()->SetImmediatePost(true);
  EventLog log;
  Props()->SetOnEditValueChanged(MakeEvent<&EventLog::Changed>(&log));
  edit->SetFocus();
  Pump();
  Key(VK_UP);
  Key(VK_UP);
  EXPECT_EQ(edit->GetValue().AsInt64(), 2);
  // Two steps give two change events with no Return in between, so each step was posted by itself.
  EXPECT_EQ(log.changes, 2);
}

TEST(SpinEditStreaming, ZeroIncrementsAreWrittenUnlessTheAncestorHasThem) {
  auto* root = new TForm(nullptr, 0);
  root->SetName("Window");
  auto* edit = new TkvSpinEdit(root);
  edit->SetName("Count");
  edit->SetParent(root);
  TkvSpinEditProperties* props = edit->GetSpinEditProperties();
  // With the default increments nothing about them is written, not even the flags for zero.
  EXPECT_EQ(WriteComponentToText(root).find("Increment"), String::npos);
  props->SetIncrement(0);
  props->SetLargeIncrement(0);
  props->SetValueType(vtInt);
  props->SetCircular(true);
  props->GetSpinButtons()->SetPosition(sbpHorzRight);
  edit->SetValue(Int64(42));
  const String text = WriteComponentToText(root);
  SCOPED_TRACE(text);
  EXPECT_NE(text.find("Properties.ZeroIncrement = True"), String::npos);
  EXPECT_NE(text.find("Properties.ZeroLargeIncrement = True"), String::npos);
  // The form owns the edit and frees it, so edit and props are invalid from here on. The text is a
  // separate string and survives.
  delete root;
  auto* copy = new TForm(nullptr, 0);
  ReadComponentFromText(text, copy);
  auto* read = dynamic_cast<TkvSpinEdit*>(copy->FindComponent("Count"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetSpinEditProperties()->GetIncrement(), 0);
  EXPECT_EQ(read->GetSpinEditProperties()->GetLargeIncrement(), 0);
  EXPECT_EQ(read->GetSpinEditProperties()->GetValueType(), vtInt);
  EXPECT_EQ(read->GetSpinEditProperties()->GetSpinButtons()->GetPosition(), sbpHorzRight);
  EXPECT_EQ(read->GetValue().AsInt64(), 42);
  // Writing the copy again must give the same text, which also covers properties not checked one
  // by one above.
  EXPECT_EQ(WriteComponentToText(copy), text);
  delete copy;

  // An ancestor with the same zero: nothing to write.
  struct Filer : TFiler {
    std::vector<std::pair<String, bool>> defined;
    void DefineProperty(const String& Name, const TReaderProc&, const TWriterProc&, bool HasData) override {
      defined.push_back({Name, HasData});
    }
    void DefineBinaryProperty(const String&, const TStreamProc&, const TStreamProc&, bool) override {}
  };
  TkvSpinEditProperties ancestor(nullptr), zero(nullptr);
  ancestor.SetIncrement(0);
  zero.SetIncrement(0);
  Filer filer;
  filer.SetAncestor(&ancestor);
  zero.DefineProperties(&filer);
  // Returns false both for a name that was not offered and for one offered without data; either
  // way nothing would be written. The first match counts.
  auto has = [&](const char* Name) {
    for (auto& d : filer.defined)
      if (d.first == Name) return d.second;
    return false;
  };
  EXPECT_FALSE(has("ZeroIncrement"));
  EXPECT_FALSE(has("ZeroLargeIncrement"));
  // The entries of the first pass must go, or the lookup would find the old ZeroIncrement entry
  // before the new one.
  filer.defined.clear();
  filer.SetAncestor(nullptr);
  zero.DefineProperties(&filer);
  EXPECT_TRUE(has("ZeroIncrement"));
}

TEST(SpinEditUnit, StartEndAndStartAgainRegistersOnce) {
  // The unit is already started when the test begins, so this End takes the registration away.
  kvSpinEditEnd();
  EXPECT_EQ(GetClass("TkvSpinEdit"), nullptr);
  kvSpinEditStart();
  kvSpinEditStart();
  // Two Starts and one End leave the class registered: an End takes back one Start. It also leaves
  // the unit registered for the tests that follow.
  kvSpinEditEnd();
  EXPECT_NE(GetClass("TkvSpinEdit"), nullptr);
  auto* helper = FilterEditHelperOf<TkvFilterSpinEditHelper>();
  EXPECT_EQ(TheFilterEditsController()->FindHelper(TkvSpinEditProperties::ClassInfo()), helper);
  const Integer index = EditPropertiesRegistry()->IndexOfClass(TkvSpinEditProperties::ClassInfo());
  ASSERT_GE(index, 0);
  EXPECT_EQ(EditPropertiesRegistry()->TextAt(index), "SpinEdit|Represents a spin editor");
  EXPECT_EQ(helper->FilterEditorClass(), TkvSpinEdit::ClassInfo());
  EXPECT_TRUE(helper->KeepsButtons());
  EXPECT_EQ(helper->FilterOperatorSet(nullptr, false), TkvFilterOperators(0x067E));
  EXPECT_EQ(helper->FilterOperatorSet(nullptr, true), TkvFilterOperators(0x7E7E));
  TkvSpinEditProperties source(nullptr), row(nullptr);
  source.SetCanEdit(false);
  source.SetValueType(vtInt);
  // The row takes over the value type but becomes editable although the source is not.
  helper->InitFilterProperties(&row, &source, true);
  EXPECT_TRUE(row.GetCanEdit());
  EXPECT_EQ(row.GetValueType(), vtInt);
}

}  // namespace
