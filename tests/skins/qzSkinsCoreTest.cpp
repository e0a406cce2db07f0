// The skin object model: values, change notification, lookup, copying and comparison.

#include <gtest/gtest.h>

#include "SkinsTestSupport.h"
#include "rtl/TypInfo.h"
#include "toolkit/skins/qzSkinsCore.h"

namespace {

// Counts the calls of a skin's OnChange event. Nothing resets the count by itself, so a test
// either sets it to 0 or reckons on from the last value.
class Counter : public TObject {
 public:
  void Changed(TObject*) { ++count; }
  // The event is bound to this very object, so the counter has to stay alive while the skin can
  // still fire it.
  TNotifyEvent Event() { return MakeEvent<&Counter::Changed>(this); }
  int count = 0;
};

// A listener that can fail on demand. It notes the call and the lock depth before it throws, so a
// test can read both after the exception has passed.
class RaisingListener : public TkvIUnknownObject, public IqzSkinChangeListener {
 public:
  void SkinChanged(TqzSkin* ASkin) override {
    ++calls;
    updateCountSeen = ASkin->UpdateCount();
    if (raise) throw EqzSkin("listener failed");
  }
  bool raise = true;
  int calls = 0;
  Integer updateCountSeen = 0;
};

// Adds nothing to TqzSkin but its own class info, which lets a test tell whether Clone builds the
// class of the object or the base class.
class TDerivedSkin : public TqzSkin {
  TAVREN_CLASS(TDerivedSkin, TqzSkin)
 public:
  using TqzSkin::TqzSkin;
};
TAVREN_CLASS_IMPL(TDerivedSkin)

}  // namespace

TEST(SkinModel, ElementValuesAndNotifications) {
  TqzSkin skin("S", false, nullptr);
  TqzSkinElement* element = skin.AddGroup("Common")->AddElement("Button");
  Counter counter;
  skin.SetOnChange(counter.Event());

  // An element starts with one image, and a count below 1 is raised to 1. So 0 and -3 both end as
  // the value already held, and neither fires the event.
  element->SetImageCount(0);
  EXPECT_EQ(element->GetImageCount(), 1);
  element->SetImageCount(-3);
  EXPECT_EQ(element->GetImageCount(), 1);
  EXPECT_EQ(counter.count, 0) << "a value that is already held is no change";
  element->SetImageCount(3);
  EXPECT_EQ(counter.count, 1);

  struct ColorCase {
    TColor color;
    bool assigned;
  };
  // The two colours that count as unassigned stand between two real ones, so the answer has to
  // turn to false and back to true on the same element.
  for (const ColorCase& c : {ColorCase{clRed, true}, ColorCase{clNone, false}, ColorCase{clDefault, false},
                             ColorCase{clBlue, true}}) {
    element->SetColor(c.color);
    EXPECT_EQ(element->IsColorAssigned(), c.assigned) << c.color;
  }

  counter.count = 0;
  // One change is made on the element and one deeper down, on a border of it. The lock is taken on
  // the skin and has to hold back both until EndUpdate.
  skin.BeginUpdate();
  element->SetImageCount(4);
  element->GetBorders()->GetLeft()->SetThin(3);
  EXPECT_EQ(counter.count, 0);
  skin.EndUpdate();
  EXPECT_EQ(counter.count, 1) << "a locked batch notifies once";
  // The alpha does change here, but the count stays at the 1 left by the batch before.
  skin.BeginUpdate();
  element->SetAlpha(10);
  skin.CancelUpdate();
  EXPECT_EQ(counter.count, 1) << "CancelUpdate ends the lock silently";
}

// Names are matched by exact case, and a lookup that finds nothing returns null.
TEST(SkinModel, LookupAfterAddIsCaseSensitive) {
  TqzSkin skin("S", false, nullptr);
  TqzSkinControlGroup* group = skin.AddGroup("Editors");
  // In byte order these names would be Mid, Zeta, alpha, so the order of adding is not a sorted
  // one.
  for (const char* name : {"Zeta", "alpha", "Mid"}) group->AddElement(name);
  EXPECT_EQ(group->GetElementByName("Mid")->GetName(), "Mid");
  // Added after a lookup has already run, so an order made for that lookup no longer holds.
  // "Alpha" and "alpha" then live side by side as two elements.
  TqzSkinElement* added = group->AddElement("Alpha");
  EXPECT_EQ(group->GetElementByName("Alpha"), added) << "the list is sorted again before the lookup";
  EXPECT_NE(group->GetElementByName("alpha"), added);
  EXPECT_EQ(group->GetElementByName("ALPHA"), nullptr);
  // Long names that share their first eight bytes or more, in either case, and one past them
  // that is not ASCII.
  const char* const longNames[] = {"ButtonLargeGlyph", "buttonLargeGlyph", "ButtonLargeFrame",
                                   "ButtonLargeGlyphDisabled", "ButtonLarg\xC3\xA9", "ButtonLa"};
  // The names are all added before the first is looked up, so each search has to pick its element
  // from among its near doubles. "ButtonLa" is exactly eight bytes long and a prefix of several
  // others.
  for (const char* name : longNames) group->AddElement(name);
  for (const char* name : longNames) EXPECT_EQ(group->GetElementByName(name)->GetName(), name);
  EXPECT_EQ(group->GetElementByName("BUTTONLARGEGLYPH"), nullptr);
  skin.AddColor("Content", clWhite);
  EXPECT_EQ(skin.GetColorByName("Content")->GetValue(), clWhite);
  EXPECT_EQ(skin.GetGroupByName("Editors"), group);
  EXPECT_EQ(skin.GetGroupByName("Missing"), nullptr);
}

TEST(SkinModel, DescriptionsAndColours) {
  struct Case {
    TClass cls;
    const char* description;
  };
  const Case cases[] = {{TqzSkinSizeProperty::ClassInfo(), "Size"},       {TqzSkinBorders::ClassInfo(), "Borders"},
                        {TqzSkinColor::ClassInfo(), "Color"},             {TqzSkinIntegerProperty::ClassInfo(), "Integer"},
                        {TqzSkinStringProperty::ClassInfo(), "String"},   {TqzSkinBorder::ClassInfo(), "Border"}};
  for (const Case& c : cases) {
    // Made without an owner, so the pointer here owns the object. The cast below is unchecked: a
    // class put in the table has to descend from TqzSkinProperty.
    std::unique_ptr<TqzSkinCustomPersistentObject> p(NewSkinObject(c.cls, nullptr, "P"));
    EXPECT_EQ(static_cast<TqzSkinProperty*>(p.get())->GetDescription(), c.description);
  }
  // RGB keeps red in the lowest byte, giving 0x030201 here, while ARGB wants red above green and
  // blue. The bytes are therefore swapped, and the alpha 128 becomes the top byte 0x80.
  EXPECT_EQ(SkinColorToARGB(RGB(1, 2, 3), 128), 0x80010203u);
}

TEST(SkinModel, ComparisonSeesEveryField) {
  TqzSkin skin("S", false, nullptr);
  TqzSkinControlGroup* group = skin.AddGroup("Common");
  TqzSkinElement* a = group->AddElement("E");
  // A group takes a second element of the same name as a separate object. The two share the name
  // so that it can't be what makes them differ.
  TqzSkinElement* b = group->AddElement("E");
  EXPECT_TRUE(a->Compare(b));
  b->GetBorders()->GetLeft()->SetThin(2);
  EXPECT_FALSE(a->Compare(b)) << "the Thin of the left border differs";
  // Puts back the width that the other element still has, so the next difference can come only
  // from the added property.
  b->GetBorders()->GetLeft()->SetThin(1);
  static_cast<TqzSkinIntegerProperty*>(b->AddProperty("Grow", TqzSkinIntegerProperty::ClassInfo()))->SetValue(2);
  EXPECT_FALSE(a->Compare(b));
  // With the same property and value on both sides the elements are equal again, which also shows
  // that the border width was really put back.
  static_cast<TqzSkinIntegerProperty*>(a->AddProperty("Grow", TqzSkinIntegerProperty::ClassInfo()))->SetValue(2);
  EXPECT_TRUE(a->Compare(b));
}

TEST(SkinModel, AssignAndCloneCopyTheWholeTree) {
  TqzSkin skin("Source", false, nullptr);
  LoadSkin(&skin, TinySkin().Bytes());
  // Clone hands over a new object that the caller has to delete.
  std::unique_ptr<TqzSkin> clone(static_cast<TqzSkin*>(skin.Clone()));
  // The skin was constructed as "Source". Loading replaced that name, and the clone carries the
  // loaded one.
  EXPECT_EQ(clone->GetName(), "Tiny");
  // Comparing the saved forms covers the whole tree without naming its fields one by one.
  EXPECT_EQ(SaveSkin(clone.get()), SaveSkin(&skin));
  TqzSkinElement* mine = clone->GetGroupByName("Common")->GetElementByName("Button");
  EXPECT_TRUE(mine->Compare(skin.GetGroupByName("Common")->GetElementByName("Button")));
  EXPECT_EQ(mine->GetImage()->SourceName(), "Common\\Button_Image.png");
  mine->SetTextColor(clRed);
  EXPECT_NE(skin.GetGroupByName("Common")->GetElementByName("Button")->GetTextColor(), clRed) << "clones share nothing";

  TDerivedSkin derived("Derived", false, nullptr);
  // Assign copies the content but not the name: the source is called "Tiny" by now, and the target
  // stays "Derived".
  derived.Assign(&skin);
  std::unique_ptr<TqzSkinCustomPersistentObject> derivedClone(derived.Clone());
  EXPECT_EQ(derivedClone->ClassType(), TDerivedSkin::ClassInfo()) << "a clone is of the skin's own class";
  EXPECT_EQ(derivedClone->GetName(), "Derived");
  // No owner holds the clone, so the smart pointer is the one that deletes it.
  EXPECT_EQ(derivedClone->GetOwner(), nullptr);
  EXPECT_EQ(SaveSkin(static_cast<TqzSkin*>(derivedClone.get())), SaveSkin(&derived));

  TqzSkin target("Target", false, nullptr);
  // One group of its own plus the single group "Common" of the source makes the 2 expected below.
  // Assign adds to the target and does not clear it first.
  target.AddGroup("Own");
  target.Assign(&skin);
  EXPECT_EQ(target.GroupCount(), 2) << "what was there stays";
  EXPECT_EQ(target.GetName(), "Target");
  TkvRect unrelated;
  EXPECT_THROW(target.Assign(&unrelated), EConvertError);
}

// Images and borders ignore a source of another kind; the other skin objects refuse it. An empty
// image copied in clears the picture and its name.
TEST(SkinModel, OnlyImagesAndBordersIgnoreAnUnrelatedSource) {
  TqzSkin skin("Source", false, nullptr);
  LoadSkin(&skin, TinySkin().Bytes());
  TqzSkinElement* button = skin.GetGroupByName("Common")->GetElementByName("Button");
  // Without a picture to begin with, the check after the ignored Assign would prove nothing.
  ASSERT_FALSE(button->GetImage()->Empty());
  TkvRect unrelated;
  EXPECT_NO_THROW(button->GetImage()->Assign(&unrelated));
  EXPECT_FALSE(button->GetImage()->Empty());
  TqzSkinBorder* left = button->GetBorders()->GetLeft();
  // A width other than the default of 1, so a border reset by the ignored source would be noticed.
  left->SetThin(3);
  EXPECT_NO_THROW(left->Assign(&unrelated));
  EXPECT_EQ(left->GetThin(), 3);
  std::unique_ptr<TqzSkinCustomPersistentObject> integer(
      NewSkinObject(TqzSkinIntegerProperty::ClassInfo(), nullptr, "P"));
  EXPECT_THROW(integer->Assign(&unrelated), EConvertError);
  // A refused copy is still one change of the element, told once as its lock ends.
  Counter counter;
  skin.SetOnChange(counter.Event());
  EXPECT_THROW(button->Assign(&unrelated), EConvertError);
  EXPECT_EQ(counter.count, 1);
  // The count is back at zero although Assign left by an exception, so the lock is released on
  // that path too.
  EXPECT_EQ(button->UpdateCount(), 0);
  // Detaches the counter, as the steps below change the skin again.
  skin.SetOnChange(TNotifyEvent());

  // A new element has an image object that holds no picture, which makes it the empty source for
  // the copy.
  TqzSkinElement* plain = skin.GetGroupByName("Common")->AddElement("Plain");
  button->GetImage()->Assign(plain->GetImage());
  EXPECT_TRUE(button->GetImage()->Empty());
  EXPECT_EQ(button->GetImage()->SourceName(), "");
}

TEST(SkinModel, ARaisingListenerLeavesTheSkinUnlocked) {
  TqzSkin skin("S", false, nullptr);
  RaisingListener listener;
  skin.AddListener(&listener);
  // The listener's exception travels through AddGroup to the caller. The lock is 1 deep while the
  // listener runs and back at 0 after the throw.
  EXPECT_THROW(skin.AddGroup("G"), EqzSkin);
  EXPECT_EQ(listener.calls, 1);
  EXPECT_EQ(listener.updateCountSeen, 1) << "listeners run under the skin's lock";
  EXPECT_EQ(skin.UpdateCount(), 0);
  listener.raise = false;
  skin.AddColor("C", clRed);
  EXPECT_EQ(listener.calls, 3) << "adding the colour and setting its value";
  skin.RemoveListener(&listener);
  skin.AddGroup("H");
  EXPECT_EQ(listener.calls, 3);

  // The listener list is a plain list: each entry is told, and a removal takes one entry out.
  skin.AddListener(&listener);
  // The same listener now stands in the list twice, so one change brings two calls: 3 becomes 5.
  // After one removal the next change brings a single call, which makes 6.
  skin.AddListener(&listener);
  skin.AddGroup("I");
  EXPECT_EQ(listener.calls, 5);
  skin.RemoveListener(&listener);
  skin.AddGroup("J");
  EXPECT_EQ(listener.calls, 6);
  // Takes out the last entry while the listener still exists. It is declared after the skin and so
  // is destroyed before it.
  skin.RemoveListener(&listener);
  EXPECT_EQ(skin.ListenerCount(), 0);
}

TEST(SkinModel, AGroupDeletesNoElementButTheSkinDeletesItsItems) {
  TqzSkin skin("S", false, nullptr);
  TqzSkinControlGroup* group = skin.AddGroup("Common");
  TqzSkinElement* element = group->AddElement("Button");
  group->AddProperty("Grow", TqzSkinIntegerProperty::ClassInfo());
  Counter counter;
  skin.SetOnChange(counter.Event());
  // An element passed to the group's Delete is left alone without an error, and as nothing changed
  // no event fires.
  group->Delete(element);
  EXPECT_EQ(group->ElementCount(), 1) << "a group deletes only its properties";
  EXPECT_EQ(counter.count, 0);
  group->Delete(group->GetPropertyByName("Grow"));
  EXPECT_EQ(group->PropertyCount(), 0);
  EXPECT_EQ(counter.count, 1);
  skin.Delete(skin.AddColor("C", clRed));
  // Deleting the group ends the life of the object behind this pointer, so it must not be used
  // afterwards.
  skin.Delete(group);
  EXPECT_EQ(skin.ColorCount(), 0);
  EXPECT_EQ(skin.GroupCount(), 0);
}

TEST(SkinModel, PublishedPropertiesStartAtTheirDefaults) {
  TqzSkin skin("Published", false, nullptr);
  TqzSkinElement* element = skin.AddGroup("Common")->AddElement("Button");
  // Holds the ownerless objects until the end of the test. The cases below address them by
  // position, so the order of the class list matters: 0 integer, 1 boolean, 2 colour, 3 rectangle,
  // 4 size.
  std::vector<std::unique_ptr<TqzSkinCustomPersistentObject>> properties;
  for (TClass c : {TqzSkinIntegerProperty::ClassInfo(), TqzSkinBooleanProperty::ClassInfo(), TqzSkinColor::ClassInfo(),
                   TqzSkinRectProperty::ClassInfo(), TqzSkinSizeProperty::ClassInfo()})
    properties.emplace_back(NewSkinObject(c, nullptr, "P"));
  struct Case {
    TObject* object;
    std::vector<const char*> names;
  };
  const Case cases[] = {
      {element, {"Alpha", "ImageCount", "Color", "TextColor"}},
      {element->GetImage(), {"Gradient", "GradientBeginColor", "GradientEndColor", "ImageLayout", "Stretch"}},
      {element->GetBorders()->GetLeft(), {"Color", "Thin"}},
      {properties[0].get(), {"Value"}},
      {properties[1].get(), {"Value"}},
      {properties[2].get(), {"Value"}},
      {properties[3].get(), {"Left", "Top", "Right", "Bottom"}},
      {properties[4].get(), {"cx", "cy"}},
  };
  for (const Case& c : cases)
    for (const char* name : c.names) {
      const TPropInfo* info = GetPropInfo(c.object, name);
      // Stops the test at a name that is not published, because the next line needs a valid
      // property info.
      ASSERT_NE(info, nullptr) << c.object->ClassName() << "." << name;
      EXPECT_TRUE(IsDefaultPropValue(c.object, info)) << c.object->ClassName() << "." << name;
    }
  for (const char* name : {"Name", "OnChange", "Version"}) EXPECT_NE(GetPropInfo(&skin, name), nullptr) << name;
  EXPECT_DOUBLE_EQ(GetFloatProp(&skin, "Version"), 1.02);
  // The object properties must give the very objects that the getters return, not copies of them.
  EXPECT_EQ(GetObjectProp(element, "Borders"), element->GetBorders());
  EXPECT_EQ(GetObjectProp(element, "ContentOffset"), element->GetContentOffset());
  EXPECT_EQ(GetObjectProp(element, "Glyph"), element->GetGlyph());
  EXPECT_EQ(GetObjectProp(element, "MinSize"), element->GetMinSize());
  EXPECT_EQ(GetObjectProp(element->GetBorders(), "Bottom"), element->GetBorders()->GetBottom());
  EXPECT_EQ(GetPropInfo(element->GetBorders()->GetLeft(), "Side"), nullptr) << "the side is not published";
  // The set is written as text, by the names of its members separated by commas. Two names give
  // two states.
  SetSetProp(element->GetImage(), "States", "esNormal,esHot");
  EXPECT_EQ(element->GetImage()->StateCount(), 2);
  // Writes through the published property and reads back through the typed getter, so both must
  // reach the same stored size.
  SetOrdProp(properties[4].get(), "cy", 7);
  EXPECT_EQ(static_cast<TqzSkinSizeProperty*>(properties[4].get())->GetValue().cy, 7);
}
