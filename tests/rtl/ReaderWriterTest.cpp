/*
 * Reads forms from text into components, writes them back and compares the result with the text.
 * The tests share the registered fixture classes and a global log to which the components' Loaded
 * calls are added, which shows the order in which a load finishes. A load creates the components,
 * sets their properties, resolves references by name, and then calls Loaded on children before the
 * root. Other tests cover the messages for bad text, forms built on an ancestor's resource, frames
 * with overrides, and the published fields that follow named components.
 */
#include <gtest/gtest.h>

#include <memory>

#include "StreamingFixtures.h"
#include "rtl/ColorIdents.h"
#include "rtl/FormParser.h"
#include "rtl/Reader.h"
#include "rtl/SysUtils.h"
#include "rtl/Writer.h"

namespace {

// Written in the writer's layout, so that writing it back must give it unchanged.
const char kForm[] =
    "object Form1: TTestForm\n"
    "  Left = 10\n"
    "  Top = 20\n"
    "  Width = 640\n"
    "  Caption = 'Main'#13#10'window'\n"
    "  Color = clInfoBk\n"
    "  Visible = False\n"
    "  Ratio = 2.5\n"
    "  Big = 5000000000\n"
    "  Font.Size = 10\n"
    "  Font.Style = [tfsBold, tfsUnderline]\n"
    "  Font.Color = clMedGray\n"
    "  object Panel1: TTestControl\n"
    "    Left = 0\n"
    "    Top = 0\n"
    "    Caption = 'It''s here'\n"
    "    Kind = tkdCancel\n"
    "    Buddy = Button1\n"
    "    Columns = <\n"
    "      item\n"
    "        Caption = 'Name'\n"
    "        Width = 120\n"
    "      end\n"
    "      item\n"
    "        Caption = 'Size'\n"
    "      end>\n"
    "    Numbers = (\n"
    "      1\n"
    "      -2\n"
    "      3)\n"
    "    Data = {\n"
    "      00FF7F80}\n"
    "    object Button1: TTestControl\n"
    "      Left = 8\n"
    "      Top = 16\n"
    "      Color = 12345\n"
    "      Buddy = Panel1\n"
    "      OnClick = Button1Click\n"
    "    end\n"
    "  end\n"
    "  object Label1: TTestControl\n"
    "    Left = 1\n"
    "    Top = 2\n"
    "    Buddy = Form1\n"
    "  end\n"
    "end\n";

class Streaming : public testing::Test {
 protected:
  void SetUp() override {
    // The reader looks classes up by name, so they must be registered before any text is read. The
    // log is shared by all tests and would otherwise still hold the entries of the previous one.
    RegisterStreamingFixtures();
    LoadedLog().clear();
  }

  // Reads Text into a new form and answers the message of the EReadError it raises.
  static String ReadError(const String& text) {
    // A new form for each call keeps a half-finished read from affecting the next case.
    TTestForm form(nullptr);
    try {
      ReadComponentFromText(text, &form);
    } catch (const EReadError& e) {
      return e.Message();
    }
    return "no error";
  }
};

TTestControl* Find(TComponent* owner, const char* name) {
  // The cast is not checked, so the named component must really be a TTestControl. A name that is
  // not found gives null.
  return static_cast<TTestControl*>(owner->FindComponent(name));
}

}  // namespace

TEST_F(Streaming, FormLoadsIntoRegisteredClassesAndWritesBackUnchanged) {
  TTestForm form(nullptr);
  ReadComponentFromText(kForm, &form);

  EXPECT_EQ(form.GetName(), "Form1");
  EXPECT_EQ(form.GetCaption(), "Main\r\nwindow");
  EXPECT_EQ(form.GetWidth(), 640);
  EXPECT_EQ(form.GetColor(), clInfoBk);
  EXPECT_FALSE(form.GetVisible());
  EXPECT_EQ(form.GetRatio(), 2.5);
  EXPECT_EQ(form.GetBig(), 5000000000);
  EXPECT_EQ(form.GetFont()->GetStyle(), (TTestFontStyles{tfsBold, tfsUnderline}));
  EXPECT_EQ(form.GetFont()->GetColor(), clMedGray);

  // Both are looked up in the form: nesting in the text sets the parent, while the form owns
  // Button1 even though it stands inside Panel1.
  TTestControl* panel = Find(&form, "Panel1");
  TTestControl* button = Find(&form, "Button1");
  ASSERT_TRUE(panel && button);
  EXPECT_EQ(panel->GetParent(), &form);
  EXPECT_EQ(button->GetParent(), panel);
  EXPECT_EQ(form.Button1, button);  // the published field
  EXPECT_EQ(panel->GetKind(), tkdCancel);
  // Button1 does not exist yet when this property is read, so the name has to be kept and resolved
  // once the components have been created.
  EXPECT_EQ(panel->GetBuddy(), button);  // a forward reference
  EXPECT_EQ(button->GetBuddy(), panel);
  EXPECT_EQ(Find(&form, "Label1")->GetBuddy(), &form);
  ASSERT_EQ(panel->GetColumns()->GetCount(), 2);
  EXPECT_EQ(static_cast<TTestColumn*>(panel->GetColumns()->GetItems(0))->GetWidth(), 120);
  EXPECT_EQ(static_cast<TTestColumn*>(panel->GetColumns()->GetItems(1))->GetCaption(), "Size");
  EXPECT_EQ(panel->Numbers, (std::vector<Integer>{1, -2, 3}));
  // The length is given because the data starts with a zero byte, at which a plain C string would
  // end.
  EXPECT_EQ(panel->Data, String("\x00\xFF\x7F\x80", 4));
  EXPECT_TRUE(panel->LoadingWhenRead);

  // The text holds only the method's name. The reader binds it to the form, so the call raises the
  // form's own counter.
  button->GetOnClick()(button);
  EXPECT_EQ(form.Clicks, 1);

  // Loaded once each, children in creation order and the root last, with references fixed.
  EXPECT_EQ(LoadedLog(), (std::vector<String>{"Panel1->Button1", "Button1->Panel1", "Label1->Form1", "Form1"}));
  // Loading must leave neither state flag behind, on the root or on its children.
  for (TTestControl* c : {static_cast<TTestControl*>(&form), panel, button}) {
    EXPECT_EQ(c->LoadedCalls, 1);
    EXPECT_FALSE(c->GetComponentState().Contains(csLoading));
    EXPECT_FALSE(c->GetComponentState().Contains(csReading));
  }

  // Comparing the whole text also checks property order, indentation and number format, none of
  // which the getters above can show.
  EXPECT_EQ(WriteComponentToText(&form), kForm);
}

TEST_F(Streaming, DefaultsAreNotWritten) {
  TTestForm form(nullptr);
  form.SetName("Form1");
  // Left and Top are written even at zero; the other properties are left out while they have their
  // default values.
  EXPECT_EQ(WriteComponentToText(&form),
            "object Form1: TTestForm\n"
            "  Left = 0\n"
            "  Top = 0\n"
            "end\n");
  // A handler that is not a method of the root has no name in the form: it is left out.
  TTestForm other(nullptr);
  form.SetOnClick(MakeEvent<&TTestForm::Button1Click>(&other));
  // Despite its name, this is not the property's default value, so setting it makes the writer
  // store it.
  form.SetKind(tkdDefault);
  form.GetFont()->SetSize(9);
  EXPECT_EQ(WriteComponentToText(&form),
            "object Form1: TTestForm\n"
            "  Left = 0\n"
            "  Top = 0\n"
            "  Kind = tkdDefault\n"
            "  Font.Size = 9\n"
            "end\n");
}

TEST_F(Streaming, AReferenceToAComponentWithoutANameIsLeftOut) {
  TTestForm form(nullptr);
  form.SetName("Form1");
  // An unnamed component of the form (an editor's inner part) cannot be named back.
  auto* inner = new TTestControl(&form);
  // The reference is valid in memory, but the text could only express it by name, so the writer
  // drops the whole property.
  form.SetBuddy(inner);
  EXPECT_EQ(WriteComponentToText(&form), "object Form1: TTestForm\n  Left = 0\n  Top = 0\nend\n");
}

TEST_F(Streaming, UnknownClassRaisesClassNotFound) {
  TTestForm form(nullptr);
  try {
    ReadComponentFromText("object Form1: TTestForm\n  object X: TNoSuchThing\n  end\nend\n", &form);
    FAIL() << "no error";
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Message(), "Class TNoSuchThing not found on line 2");
  }
  // The exception leaves the read halfway, and the root must still come out of its loading state.
  EXPECT_FALSE(form.GetComponentState().Contains(csLoading));
}

TEST_F(Streaming, TextThatDoesNotFitTheClassesRaisesReadErrorWithLine) {
  struct Case {
    const char* body;
    const char* message;
  };
  const Case kCases[] = {
      {"  Foo = 1\n", "Error reading Form1.Foo: Property Foo does not exist on line 2"},
      {"  Font.Foo = 1\n", "Error reading Form1.Font.Foo: Property Foo does not exist on line 2"},
      {"  Left = 'ten'\n", "Error reading Form1.Left: Invalid property value on line 2"},
      {"  Left = 3000000000\n", "Error reading Form1.Left: Invalid property value on line 2"},
      {"  Kind = tkdHuge\n", "Error reading Form1.Kind: Invalid property value on line 2"},
      {"  Mark = 'ab'\n", "Error reading Form1.Mark: Invalid property value on line 2"},
      {"  Mark = 42\n", "Error reading Form1.Mark: Invalid property value on line 2"},
      {"  Visible = 1\n", "Error reading Form1.Visible: Invalid property value on line 2"},
      {"  Font.Style = [tfsBold, tfsStrike]\n", "Error reading Form1.Font.Style: Invalid property value on line 2"},
      {"  Color = clNoColour\n", "Error reading Form1.Color: Invalid property value on line 2"},
      {"  Buddy = Nobody\n", "Error reading Form1.Buddy: Component Nobody not found on line 2"},
      {"  OnClick = Missing\n", "Error reading Form1.OnClick: Method Missing not found in TTestForm on line 2"},
      {"  OnClick = Other\n", "Error reading Form1.OnClick: Invalid method type for OnClick on line 2"},
      {"  Numbers = (\n    1\n    'x')\n", "Error reading Form1.Numbers: Invalid property value on line 2"},
      {"  Data = 5\n", "Error reading Form1.Data: Invalid property value on line 2"},
      {"  Columns = <\n    item\n      Wide = 1\n    end>\n",
       "Error reading TOwnedCollection[0].Wide: Property Wide does not exist on line 4"},
      {"  inherited Nobody: TTestControl\n  end\n", "Ancestor for 'Nobody' not found on line 2"},
      {"  object Panel1: TTestControl\n  end\n  object Panel1: TTestControl\n  end\n",
       "A component named Panel1 already exists on line 4"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.body);
    // Only the body changes between cases; the header and the closing end are added here.
    EXPECT_EQ(ReadError(String("object Form1: TTestForm\n") + c.body + "end\n"), c.message);
  }
}

namespace {

class TErrorSink : public TObject {
 public:
  std::vector<String> Messages;
  void Skip(TReader*, const String& message, bool& handled) {
    Messages.push_back(message);
    // Tells the reader to drop this property and go on. The tests without a handler show that the
    // same errors otherwise end the read with an exception.
    handled = true;
  }
};

}  // namespace

TEST_F(Streaming, OnErrorHandlerSkipsBadProperties) {
  TTestForm form(nullptr);
  TErrorSink sink;
  TReader reader(
      "object Form1: TTestForm\n"
      "  Gone = 1\n"
      "  Left = 5\n"
      "  Buddy = Nobody\n"
      "end\n");
  // Must be set before the read starts, since errors are reported while it runs.
  reader.SetOnError(MakeEvent<&TErrorSink::Skip>(&sink));
  reader.ReadRootComponent(&form);
  // Left comes after the first bad property, so the value 5 shows that reading went on past the
  // error.
  EXPECT_EQ(form.GetLeft(), 5);
  EXPECT_EQ(sink.Messages, (std::vector<String>{"Error reading Form1.Gone: Property Gone does not exist on line 2",
                                                "Error reading Form1.Buddy: Component Nobody not found on line 4"}));
  // Skipped properties do not count as a failed load, so Loaded still runs once.
  EXPECT_EQ(form.LoadedCalls, 1);
}

TEST_F(Streaming, MalformedTextRaisesParserErrorAndLeavesTheRootUsable) {
  TTestForm form(nullptr);
  EXPECT_THROW(ReadComponentFromText("object Form1: TTestForm\n  Left = \n", &form), EParserError);
  EXPECT_FALSE(form.GetComponentState().Contains(csLoading));
  // Loaded must not run for a form whose text could not be parsed.
  EXPECT_EQ(form.LoadedCalls, 0);
}

TEST_F(Streaming, ValuesOfEveryKindRoundTrip) {
  struct Case {
    const char* property;
    const char* text;
  };
  // Each value is given in the spelling the writer itself uses, or the comparison would fail. A
  // quote inside a string is doubled, a tab is written as its code #9, and the colour -2147483617
  // comes back as a number instead of an identifier.
  const Case kCases[] = {
      {"Font.Style", "[]"},
      {"Font.Style", "[tfsBold]"},
      {"Font.Style", "[tfsBold, tfsItalic, tfsUnderline]"},
      {"Kind", "tkdDefault"},
      {"Kind", "tkdCancel"},
      {"Visible", "False"},
      {"Color", "clBlack"},
      {"Color", "clMenuBar"},
      {"Color", "clNone"},
      {"Color", "-2147483617"},
      {"Font.Color", "clDefault"},
      {"Ratio", "-1.25E-7"},
      {"Mark", "'*'"},
      {"Mark", "''''"},
      {"Mark", "#9"},
      {"Value", "Null"},
      {"Value", "True"},
      {"Value", "-7"},
      {"Value", "5000000000"},
      {"Value", "0.5"},
      {"Value", "'text'"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(String(c.property) + " = " + c.text);
    // Left and Top are included because the writer stores them even at zero.
    String text = String("object Form1: TTestForm\n  Left = 0\n  Top = 0\n  ") + c.property + " = " + c.text + "\nend\n";
    TTestForm form(nullptr);
    ReadComponentFromText(text, &form);
    // An empty set is the default for the style and is not written back. For that case the
    // expected text is cut before the Font line and closed with end again.
    EXPECT_EQ(WriteComponentToText(&form), String(c.text) == "[]" ? text.substr(0, text.find("  Font")) + "end\n" : text);
  }
}

TEST_F(Streaming, InheritedFormReadsItsAncestorsResourceFirst) {
  TTestInheritedForm form(nullptr);
  // The second argument is where the walk up the ancestors stops. From TTestInheritedForm up to
  // TTestControl there are forms to read, and the ancestor's must come first so that the derived
  // one can override it.
  ASSERT_TRUE(InitInheritedComponent(&form, TTestControl::ClassInfo()));
  EXPECT_EQ(form.GetName(), "Form1");
  EXPECT_EQ(form.GetCaption(), "derived");
  TTestControl* panel = Find(&form, "Panel1");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetLeft(), 5);   // from the ancestor's form
  EXPECT_EQ(panel->GetWidth(), 250);  // overridden
  EXPECT_EQ(Find(&form, "Extra")->GetParent(), panel);
  // Panel1 appears in both resources but is logged once, so Loaded waits until the last of them
  // has been read.
  EXPECT_EQ(LoadedLog(), (std::vector<String>{"Panel1", "Extra->Panel1", "Form1"}));

  TTestForm plain(nullptr);
  EXPECT_THROW(ReadComponentRes("TNoSuchForm", &plain), EResNotFound);
  // The form's own class is the limit here, which leaves nothing to read, and the result is false
  // without an exception.
  EXPECT_FALSE(InitInheritedComponent(&plain, TTestForm::ClassInfo()));
}

TEST_F(Streaming, InlineFrameTakesOverridesOfItsPropertiesAndChildren) {
  TTestForm form(nullptr);
  // The frame is first built from its own form, then the properties in this block are applied over
  // it. The width of 300 and the label's caption survive because nothing here replaces them.
  ReadComponentFromText(
      "object Form1: TTestForm\n"
      "  inline Frame1: TTestFrame\n"
      "    Caption = 'overridden'\n"
      "    inherited Label1: TTestControl\n"
      "      Width = 77\n"
      "      OnClick = Button1Click\n"
      "    end\n"
      "  end\n"
      "end\n",
      &form);
  auto* frame = static_cast<TTestFrame*>(form.FindComponent("Frame1"));
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->GetComponentState().Contains(csInline));
  EXPECT_EQ(frame->GetCaption(), "overridden");
  EXPECT_EQ(frame->GetWidth(), 300);  // from the frame's own form
  // Searched in the frame, not in the form: the frame owns the components that came from its own
  // resource.
  TTestControl* label = Find(frame, "Label1");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetWidth(), 77);
  EXPECT_EQ(label->GetCaption(), "label");
  EXPECT_EQ(Find(frame, "Edit1")->GetBuddy(), label);
  // The handler was named in the outer form's text, so it is looked up in that form although the
  // label belongs to the frame.
  label->GetOnClick()(label);  // bound to the form's method
  EXPECT_EQ(form.Clicks, 1);
  // One load: the frame's components after the frame's own read, every Loaded once, form last.
  EXPECT_EQ(LoadedLog(), (std::vector<String>{"Label1", "Edit1->Label1", "Frame1", "Form1"}));
}

// The form's published field follows its component: set when it is named into the form, moved on
// rename, cleared when the component is removed or freed, so that it never dangles.
TEST(PublishedFields, FollowTheirComponent) {
  // This test does not use the fixture class, so it has to register the classes itself.
  RegisterStreamingFixtures();
  TTestForm form(nullptr);
  auto* button = new TTestControl(&form);
  button->SetName("Button1");
  EXPECT_EQ(form.Button1, button);
  // The rename empties the field called Button1, since no component has that name any more.
  // Renaming back fills it again.
  button->SetName("Button2");
  EXPECT_EQ(form.Button1, nullptr);
  button->SetName("Button1");
  EXPECT_EQ(form.Button1, button);
  delete button;
  EXPECT_EQ(form.Button1, nullptr);

  auto* other = new TTestControl(&form);
  other->SetName("Button1");
  // Removal ends the form's ownership, so the component is no longer freed with the form and the
  // test deletes it below.
  form.RemoveComponent(other);
  EXPECT_EQ(form.Button1, nullptr);
  delete other;
}

// Each object block is one level of nesting, whatever it holds: a form nested as deep as the
// reader allows, with properties and a list at its deepest level, reads back and writes unchanged.
TEST_F(Streaming, DeepestFormTheReaderAllowsRoundTrips) {
  // Builds a chain of objects, each inside the one before. The loop includes level 0, the form
  // itself, so deepForm(2) gives Form1, C1 and C2: three blocks, two of them below the root.
  auto deepForm = [](int levels) {
    String text;
    for (int i = 0; i <= levels; ++i) {
      // Two spaces for each level match the writer's layout, which the comparison of the whole
      // text depends on.
      const String indent(static_cast<size_t>(i) * 2, ' ');
      text += indent + (i == 0 ? "object Form1: TTestForm\n" : "object C" + IntToStr(i) + ": TTestControl\n");
      text += indent + "  Left = " + IntToStr(i) + "\n" + indent + "  Top = 0\n";
      // Only the innermost object gets a list, to check that its contents do not count as one more
      // level at the limit.
      if (i == levels) text += indent + "  Numbers = (\n" + indent + "    7)\n";
    }
    // The blocks close from the inside out, so the indentation shrinks from the deepest level to
    // none.
    for (int i = levels; i >= 0; --i) text += String(static_cast<size_t>(i) * 2, ' ') + "end\n";
    return text;
  };
  const String text = deepForm(FormMaxNesting);
  TTestForm form(nullptr);
  ReadComponentFromText(text, &form);
  EXPECT_EQ(WriteComponentToText(&form), text);
  // One more level must be refused by the parser itself, before any component is created.
  EXPECT_THROW(ParseFormText(deepForm(FormMaxNesting + 1)), EParserError);
}
