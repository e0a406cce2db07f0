/*
 * Exercises published properties: looking them up by name, getting and setting them by name, and
 * writing them to text and back. Small component classes declare accessors, and the
 * TAVREN_CLASS_IMPL_PUBLISHED lists after the namespace tie property names to those accessors,
 * with defaults, indexes and stored predicates. The tests reach the properties through a class's
 * ClassInfo or through a live object, so a change in a list shows both in the lookups and in the
 * streamed text. A declared default and the value the constructor sets must agree, since a value
 * left out of the text is not set again on reading.
 */
#include <gtest/gtest.h>

#include "StreamingFixtures.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"

namespace {

// Four sides behind one indexed getter and setter, each stored only when it is not zero.
class TTestSides : public TComponent {
  TAVREN_CLASS(TTestSides, TComponent)
 public:
  using TComponent::TComponent;
  // The index is not checked, so the Indexed numbers in the published list must stay within 0 to
  // 3, the bounds of FSides.
  Integer GetSide(Integer index) const { return FSides[index]; }
  void SetSide(Integer index, Integer value) { FSides[index] = value; }
  // Takes the same index as the accessors, so one predicate serves all four properties: with Right
  // at 30, index 2 gives true, while an untouched Left gives false and is left out of the text.
  bool IsSideStored(Integer index) const { return FSides[index] != 0; }

 private:
  Integer FSides[4] = {};
};

// Redeclares Width with another default, as a descendant publishing an inherited property does.
class TTestWide : public TTestControl {
  TAVREN_CLASS(TTestWide, TTestControl)
 public:
  // Sets the width that the list below declares as default. With another value here a fresh
  // control would write its Width, and the exact text expected of it would no longer match.
  explicit TTestWide(TComponent* AOwner) : TTestControl(AOwner) { SetWidth(200); }
};

// Withdraws the inherited Caption and OnClick; its own descendant publishes Caption again.
class TTestMute : public TTestControl {
  TAVREN_CLASS(TTestMute, TTestControl)
 public:
  using TTestControl::TTestControl;
};

// Publishes Caption alone, so OnClick stays withdrawn here as it is in TTestMute.
class TTestUnmuted : public TTestMute {
  TAVREN_CLASS(TTestUnmuted, TTestMute)
 public:
  using TTestMute::TTestMute;
};

// A float whose constructor value is not zero, declared with that value as its default; Offset has
// no default of its own.
class TTestScale : public TComponent {
  TAVREN_CLASS(TTestScale, TComponent)
 public:
  using TComponent::TComponent;
  Double GetFactor() const { return FFactor; }
  void SetFactor(Double value) { FFactor = value; }
  Double GetOffset() const { return FOffset; }
  void SetOffset(Double value) { FOffset = value; }

 private:
  // Must equal the Default in the published list: a factor of 100 is not written, so a reader gets
  // it back from this initial value alone.
  Double FFactor = 100;
  Double FOffset = 0;
};

}  // namespace

TAVREN_CLASS_IMPL_PUBLISHED(TTestScale, PROPERTY(Factor).Default(100.0), PROPERTY(Offset))

TAVREN_CLASS_IMPL_PUBLISHED(TTestMute, UNPUBLISHED(Caption), UNPUBLISHED(OnClick))
TAVREN_CLASS_IMPL_PUBLISHED(TTestUnmuted, PROPERTY(Caption))

TAVREN_CLASS_IMPL_PUBLISHED(TTestSides,
    PROPERTY_AS(Left, GetSide, SetSide).Indexed(0).Stored<&TTestSides::IsSideStored>(),
    PROPERTY_AS(Top, GetSide, SetSide).Indexed(1).Stored<&TTestSides::IsSideStored>(),
    PROPERTY_AS(Right, GetSide, SetSide).Indexed(2).Stored<&TTestSides::IsSideStored>(),
    PROPERTY_AS(Bottom, GetSide, SetSide).Indexed(3).Stored<&TTestSides::IsSideStored>())

TAVREN_CLASS_IMPL_PUBLISHED(TTestWide, PROPERTY(Width).Default(200))

TEST(TypInfo, PropertiesAreFoundThroughTheParentChainInDeclarationOrder) {
  // The lookup ignores case, and an unknown name gives nullptr rather than an exception.
  EXPECT_NE(GetPropInfo(TTestForm::ClassInfo(), "caption"), nullptr);
  EXPECT_EQ(GetPropInfo(TTestForm::ClassInfo(), "Nothing"), nullptr);
  EXPECT_FALSE(IsPublishedProp(TTestFont::ClassInfo(), "Caption"));

  // The redeclaration takes the ancestor's place in the list.
  std::vector<const TPropInfo*> parentList = GetPropList(TTestControl::ClassInfo());
  std::vector<const TPropInfo*> list = GetPropList(TTestWide::ClassInfo());
  // Equal sizes show that the second Width replaced the first; had it been appended, the list
  // would be one longer.
  ASSERT_EQ(list.size(), parentList.size());
  size_t width = 0;
  while (width < parentList.size() && std::string(parentList[width]->Name) != "Width") ++width;
  // Guards the indexing below: if the loop ran off the parent's list without finding Width, the
  // test stops here.
  ASSERT_LT(width, list.size());
  EXPECT_STREQ(list[width]->Name, "Width");
  EXPECT_EQ(list[width]->DefaultValue, 200);
  // Compares addresses, so the lookup by name and the list must hand out the very same record, the
  // redeclared one.
  EXPECT_EQ(GetPropInfo(TTestWide::ClassInfo(), "Width"), list[width]);
  EXPECT_STREQ(list[0]->Name, "Name");  // TComponent's own come first

  TTestWide wide(nullptr);
  wide.SetName("Wide");
  // Width is at its redeclared default of 200 and is left out, while Left and Top are written even
  // at zero.
  EXPECT_EQ(WriteComponentToText(&wide), "object Wide: TTestWide\n  Left = 0\n  Top = 0\nend\n");
}

// Withdrawing affects the class and what descends from it, not the ancestor. Both ways of asking,
// the list and the lookup by name, must agree, and so must the writer and the reader.
TEST(TypInfo, AWithdrawnPropertyIsGoneForTheClassAndItsDescendantsUntilRepublished) {
  auto names = [](TClass c) {
    std::vector<std::string> list;
    for (const TPropInfo* p : GetPropList(c)) list.push_back(p->Name);
    return list;
  };
  // OnClick has to be the last name in this list: the check of TTestUnmuted expects the parent's
  // names without the final one.
  std::vector<std::string> parent = names(TTestControl::ClassInfo());
  std::vector<std::string> mute = names(TTestMute::ClassInfo());
  // Built by erasing from the parent's names, so the order of the remaining properties is checked
  // as well as their presence.
  std::vector<std::string> expected = parent;
  std::erase(expected, "Caption");
  std::erase(expected, "OnClick");
  EXPECT_EQ(mute, expected);
  EXPECT_EQ(GetPropInfo(TTestMute::ClassInfo(), "caption"), nullptr);
  EXPECT_FALSE(IsPublishedProp(TTestMute::ClassInfo(), "OnClick"));
  EXPECT_NE(GetPropInfo(TTestControl::ClassInfo(), "OnClick"), nullptr);

  // Republished in a descendant: back in its ancestor's place.
  EXPECT_EQ(names(TTestUnmuted::ClassInfo()), (std::vector<std::string>(parent.begin(), parent.end() - 1)));
  EXPECT_NE(GetPropInfo(TTestUnmuted::ClassInfo(), "Caption"), nullptr);
  EXPECT_EQ(GetPropInfo(TTestUnmuted::ClassInfo(), "OnClick"), nullptr);

  // What is not published is neither written nor read.
  TTestMute mute1(nullptr);
  mute1.SetName("Mute1");
  // A caption that is not empty, so its absence from the text comes from the withdrawal and not
  // from an empty value being left out.
  mute1.SetCaption("shown");
  EXPECT_EQ(WriteComponentToText(&mute1).find("Caption"), std::string::npos);
  // A withdrawn property in the text is an error for the reader; it is not skipped.
  EXPECT_THROW(ReadComponentFromText("object Mute1: TTestMute\n  Caption = 'x'\nend\n", &mute1), EReadError);
}

TEST(TypInfo, AccessByNameConvertsEnumsAndSets) {
  TTestControl control(nullptr);
  // Names of enum values are matched without regard to case, but reading gives the declared
  // spelling.
  SetEnumProp(&control, "Kind", "TKDCANCEL");
  EXPECT_EQ(control.GetKind(), tkdCancel);
  EXPECT_EQ(GetEnumProp(&control, "Kind"), "tkdCancel");
  // Brackets and blanks after the comma are accepted on setting. Reading gives neither by default,
  // and the third argument brings back only the brackets.
  SetSetProp(control.GetFont(), "Style", "[tfsItalic, tfsUnderline]");
  EXPECT_EQ(GetSetProp(control.GetFont(), "Style"), "tfsItalic,tfsUnderline");
  EXPECT_EQ(GetSetProp(control.GetFont(), "Style", true), "[tfsItalic,tfsUnderline]");
  SetOrdProp(&control, "Visible", 0);
  EXPECT_FALSE(control.GetVisible());
  SetStrProp(&control, "Caption", "c");
  EXPECT_EQ(GetStrProp(&control, "Caption"), "c");
  SetFloatProp(&control, "Ratio", 0.25);
  EXPECT_EQ(GetFloatProp(&control, "Ratio"), 0.25);

  const TTypeInfo* kind = &TTypeInfoOf<TTestKind>::Info;
  EXPECT_EQ(GetEnumName(kind, 1), "tkdDefault");
  // An unknown name gives -1 here, whereas setting the property by the same name raises
  // EPropertyError.
  EXPECT_EQ(GetEnumValue(kind, "tkdNone"), -1);

  EXPECT_THROW(SetEnumProp(&control, "Kind", "tkdNone"), EPropertyError);
  // The empty element between the two commas makes the whole text invalid.
  EXPECT_THROW(SetSetProp(control.GetFont(), "Style", "tfsBold,,tfsItalic"), EPropertyError);
  // Unlike GetPropInfo, which gives nullptr, access to a value by an unknown name raises.
  EXPECT_THROW(GetOrdProp(&control, "Missing"), EPropertyError);
  // Left is not a text property, and the getter for texts raises instead of converting the number.
  EXPECT_THROW(GetStrProp(&control, "Left"), EPropertyError);
  EXPECT_THROW(SetObjectProp(&control, "Font", nullptr), EPropertyError);  // read-only
  TTestFont font;
  EXPECT_THROW(SetObjectProp(&control, "Buddy", &font), EPropertyError);  // not a TTestControl
}

TEST(TypInfo, IndexedPropertiesShareAccessorsAndStoredPredicates) {
  TTestSides sides(nullptr);
  sides.SetName("Sides");
  // Goes through SetSide with index 2, the number given to Right in the published list, which the
  // direct GetSide(2) confirms.
  SetOrdProp(&sides, "Right", 30);
  SetOrdProp(&sides, "Bottom", 40);
  EXPECT_EQ(sides.GetSide(2), 30);
  EXPECT_EQ(GetOrdProp(&sides, "Bottom"), 40);
  EXPECT_FALSE(IsStoredProp(&sides, GetPropInfo(&sides, "Left")));
  EXPECT_TRUE(IsStoredProp(&sides, GetPropInfo(&sides, "Right")));
  // Left and Top are still zero, so the predicate keeps them out; the other two follow in the
  // order of their declaration.
  EXPECT_EQ(WriteComponentToText(&sides), "object Sides: TTestSides\n  Right = 30\n  Bottom = 40\nend\n");
}

// A float is left out at its declared default, so a zero differing from it is written and read
// back; a float without one is left out at zero.
TEST(TypInfo, AFloatIsLeftOutAtItsOwnDefault) {
  struct Case {
    Double factor, offset;
    const char* text;
  };
  // With a factor of 100 and an offset of 0 both are at their defaults and the object has no
  // lines. A factor of 0 differs from 100, so it must appear as 0.0.
  const Case kCases[] = {
      {100, 0, "object Scale: TTestScale\nend\n"},
      {0, 0, "object Scale: TTestScale\n  Factor = 0.0\nend\n"},
      {2.5, -1, "object Scale: TTestScale\n  Factor = 2.5\n  Offset = -1.0\nend\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    TTestScale scale(nullptr);
    scale.SetName("Scale");
    scale.SetFactor(c.factor);
    scale.SetOffset(c.offset);
    const String text = WriteComponentToText(&scale);
    EXPECT_EQ(text, c.text);
    // A fresh object starts with a factor of 100. The first case relies on that value staying, the
    // second on the written 0.0 replacing it.
    TTestScale read(nullptr);
    ReadComponentFromText(text, &read);
    EXPECT_EQ(read.GetFactor(), c.factor);
    EXPECT_EQ(read.GetOffset(), c.offset);
  }
}

TEST(TypInfo, PublishedMethodsAndFieldsAreFoundByName) {
  const TMethodInfo* click = FindPublishedMethod(TTestInheritedForm::ClassInfo(), "button1click");
  ASSERT_NE(click, nullptr);
  // The method found through the inherited form has code that TTestForm knows by name, so the
  // search went up to the ancestor. The name comes back in its declared spelling.
  EXPECT_EQ(MethodName(TTestForm::ClassInfo(), click->Code), "Button1Click");
  // Code that belongs to no method gives an empty name, not an exception.
  EXPECT_EQ(MethodName(TTestForm::ClassInfo(), TMethodCode{}), "");
  EXPECT_NE(FindPublishedField(TTestInheritedForm::ClassInfo(), "Button1"), nullptr);
  EXPECT_EQ(FindPublishedMethod(TTestControl::ClassInfo(), "Button1Click"), nullptr);

  TTestForm form(nullptr);
  TTestControl button(nullptr);
  // Binds the code to the form, not to the button that holds the event: calling it through the
  // button raises the form's count of clicks.
  SetMethodProp(&button, "OnClick", BindMethod(click->Code, &form));
  button.GetOnClick()(&button);
  EXPECT_EQ(form.Clicks, 1);
  EXPECT_EQ(GetMethodProp(&button, "OnClick").Data, &form);
}
