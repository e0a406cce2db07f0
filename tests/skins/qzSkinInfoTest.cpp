// Binding a skin to the names painters use.

#include <gtest/gtest.h>

#include "SkinsTestSupport.h"
#include "rtl/Exceptions.h"
#include "rtl/Resources.h"
#include "toolkit/foundation/kvLookAndFeels.h"
#include "toolkit/skins/qzSkinInfo.h"

namespace {

// Knows a placeholder by its 32 x 32 image alone, so a real picture of that size would be counted
// too.
Integer PlaceholderCount(TqzSkinControlGroup* Group) {
  Integer count = 0;
  for (Integer i = 0; i < Group->ElementCount(); ++i)
    if (Group->Elements(i)->GetImage()->Size() == TSize{32, 32}) ++count;
  return count;
}

}  // namespace

TEST(SkinInfo, MissingGroupsAndElementsAreAddedOptionalOnesAreNot) {
  // The information object made below takes the skin over, which is why the test never deletes it.
  auto* skin = new TqzSkin("Bare", false, nullptr);
  skin->AddGroup("Reports");
  TqzSkinElement* panel = skin->AddGroup("Grid")->AddElement("GridGroupPanel");
  panel->SetColor(clLime);
  TqzSkinInfo info(skin);
  // Binding wants twelve groups and Grid, one of them, is there already: Reports, Grid and eleven
  // new ones make 13.
  EXPECT_EQ(skin->GroupCount(), 13) << "twelve groups added beside Reports, none twice";
  TqzSkinControlGroup* navPane = skin->GetGroupByName("NavPane");
  ASSERT_NE(navPane, nullptr);
  EXPECT_EQ(navPane->ElementCount(), 17);
  EXPECT_EQ(PlaceholderCount(navPane), 17);
  EXPECT_EQ(info.Group(sgNavPane), navPane);
  // Optional elements are not made up when the skin lacks them; asking for one gives null, so
  // callers have to check.
  EXPECT_EQ(info.Element(seSchedulerTimeGridCurrentTimeIndicator), nullptr);
  EXPECT_EQ(info.Element(seBarsMainMenuCustomize), nullptr);
  EXPECT_NE(info.Element(seBarsMainMenu), nullptr);
  // An element the skin brought along is bound as it is, not replaced by a placeholder.
  EXPECT_EQ(info.Element(seGridGridGroupPanel), panel);
  EXPECT_EQ(panel->GetColor(), clLime) << "without a picture the panel keeps its colour";
  EXPECT_EQ(info.SkinColor(scContentColor), nullptr);
  EXPECT_EQ(info.ColorValue(cvRibbonCaptionTextColor), clDefault);
  // With no FontDelta property on the caption the answer is 1.
  EXPECT_EQ(info.FormCaptionFontDelta(), 1);
  EXPECT_EQ(info.ScrollInfo(1, 2)->Element, info.Element(seCommonScrollButton));
  EXPECT_EQ(info.ScrollInfo(1, 2)->ImageIndex, 3);
  EXPECT_EQ(info.ScrollInfo(0, 0), nullptr);

  // Another name for the skin already bound. A second binding would show as a change in the number
  // of elements in Form.
  TqzSkin* again = skin;
  Integer before = again->GetGroupByName("Form")->ElementCount();
  info.SetSkin(skin);
  EXPECT_EQ(again->GetGroupByName("Form")->ElementCount(), before) << "the same skin again does nothing";
}

// The information object listens to its skin, so each change below is followed by a new binding
// before the changing call returns, and the test can ask for the result at once.
TEST(SkinInfo, RebindsAfterEveryChange) {
  auto* skin = new TqzSkin("S", false, nullptr);
  TqzSkinInfo info(skin);
  TqzSkinElement* caption = info.Element(seFormFormCaption);
  struct Case {
    const char* what;
    std::function<void()> change;
    Integer fontDelta;
  };
  // Filled in by the first case and used by the two after it, so the cases have to run in the
  // order they are listed.
  TqzSkinIntegerProperty* delta = nullptr;
  const Case cases[] = {
      {"FontDelta 3", [&] { delta = static_cast<TqzSkinIntegerProperty*>(caption->AddProperty("FontDelta", TqzSkinIntegerProperty::ClassInfo())); delta->SetValue(3); }, 3},
      {"FontDelta 50", [&] { delta->SetValue(50); }, 50},
      {"FontDelta -4", [&] { delta->SetValue(-4); }, 1},
  };
  // 3 and 50 come back as set, so there is no upper limit at 50, while -4 comes back as 1, the
  // same answer as with no property at all.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_EQ(info.FormCaptionFontDelta(), c.fontDelta);
  }
  // The binding that follows the deletion adds the group anew. Pointers to the old group or its
  // elements must not be used after this, so group and element are both asked for again.
  skin->Delete(skin->GetGroupByName("Common"));
  ASSERT_NE(skin->GetGroupByName("Common"), nullptr) << "the group comes back";
  ASSERT_NE(info.Element(seCommonScrollButton), nullptr) << "a placeholder comes back";
  EXPECT_EQ(info.ScrollInfo(0, 1)->Element, info.Element(seCommonScrollButton));
  skin->AddColor("ContentColor", clWhite);
  ASSERT_NE(info.SkinColor(scContentColor), nullptr);
  EXPECT_EQ(info.SkinColor(scContentColor)->GetValue(), clWhite);
}

// Counts the skin's changes and the groups the skin held at the first.
class ChangeCounter : public TkvIUnknownObject, public IqzSkinChangeListener {
 public:
  // The count is tested before it is raised, so the number of groups is kept from the first call
  // only.
  void SkinChanged(TqzSkin* ASkin) override {
    if (changes++ == 0) groupsAtFirst = ASkin->GroupCount();
  }
  Integer changes = 0;
  // Stays -1 when no change was told, which cannot be mistaken for a skin with 0 groups.
  Integer groupsAtFirst = -1;
};

TEST(SkinInfo, EachAdditionIsToldAtOnceAndTheBindingRunsAgainFromInside) {
  auto* skin = new TqzSkin("Bare", false, nullptr);
  ChangeCounter counter;
  // Registered ahead of the information object, so that the changes made by the first binding are
  // counted too.
  skin->AddListener(&counter);
  TqzSkinInfo info(skin);
  // The first group added is told at once; the nested binding then adds the rest silently, and
  // the outer binding finds it all. Its colour adjustments (the pictured group panel, the two tab
  // buttons and the scroll button) are then told together, as one change.
  EXPECT_EQ(counter.changes, 1 + 1);
  // One group at the first call shows that the listener heard of the addition as it happened, not
  // when the binding was done.
  EXPECT_EQ(counter.groupsAtFirst, 1);
  EXPECT_EQ(skin->GroupCount(), 12);
  TqzSkinControlGroup* navPane = skin->GetGroupByName("NavPane");
  EXPECT_EQ(navPane->ElementCount(), 17) << "no element added twice";
  EXPECT_EQ(PlaceholderCount(navPane), 17);
  EXPECT_EQ(info.Element(seNavPaneCaption), navPane->GetElementByName("Caption"));
  EXPECT_NE(info.ScrollInfo(0, 3), nullptr);
  // Taken off while both still live: the counter is a local, and the skin goes with the
  // information object.
  skin->RemoveListener(&counter);
}

TEST(SkinInfo, APropertyOfAnotherClassIsAnError) {
  auto* skin = new TqzSkin("S", false, nullptr);
  TqzSkinInfo info(skin);
  TqzSkinElement* caption = info.Element(seFormFormCaption);
  // The throw comes from the binding that runs inside AddProperty: the skin takes a colour
  // property under this name, but the caption's FontDelta is bound as an integer property.
  EXPECT_THROW(caption->AddProperty("FontDelta", TqzSkinColor::ClassInfo()), EInvalidCast);
  // The object owns the skin it is given, also when binding it fails: the skin goes with it.
  struct WatchedSkin : TqzSkin {
    // The destructor reports through a flag outside the object, since the object itself cannot be
    // asked once it is freed. The flag must outlive the skin.
    explicit WatchedSkin(bool* AGone) : TqzSkin("Broken", false, nullptr), gone(AGone) {}
    ~WatchedSkin() override { *gone = true; }
    bool* gone;
  };
  bool gone = false;
  auto* broken = new WatchedSkin(&gone);
  // Bound as a colour property, so an integer one under this name makes the binding fail. No
  // information object listens yet, and the addition itself goes through.
  broken->AddGroup("Editors")->AddProperty("TextColor", TqzSkinIntegerProperty::ClassInfo());
  // The constructor throws, so there is no object left to free the skin later; it has to be gone
  // by now, and broken must not be touched again.
  EXPECT_THROW(TqzSkinInfo{broken}, EInvalidCast);
  EXPECT_TRUE(gone) << "a skin that cannot be bound is freed with its information object";
}

// A skin let go (also one whose binding failed half way) leaves nothing of it behind: the
// information object of a skin that could not be read stays in use without one.
TEST(SkinInfo, LettingGoOfASkinLeavesNothingOfIt) {
  for (bool failing : {false, true}) {
    SCOPED_TRACE(failing ? "binding failed" : "bound");
    // Starts without a skin and outlives the one bound below, so whatever it still held of that
    // skin would show.
    TqzSkinInfo info(nullptr);
    auto* skin = new TqzSkin("S", false, nullptr);
    skin->AddColor("ContentColor", clTeal);
    TqzSkinElement* caption = skin->AddGroup("Form")->AddElement("FormCaption");
    static_cast<TqzSkinIntegerProperty*>(caption->AddProperty("FontDelta", TqzSkinIntegerProperty::ClassInfo()))
        ->SetValue(3);
    // The text colour of this element is what cvRibbonCaptionTextColor gives once the skin is
    // bound.
    skin->AddGroup("Ribbon")->AddElement("FormCaption")->SetTextColor(clLime);
    if (failing) {
      // The property of the wrong class stops the binding after some of it is done.
      skin->AddGroup("Editors")->AddProperty("TextColor", TqzSkinIntegerProperty::ClassInfo());
      EXPECT_THROW(info.SetSkin(skin), EInvalidCast);
    } else {
      info.SetSkin(skin);
      EXPECT_EQ(info.ColorValue(cvRibbonCaptionTextColor), clLime);
      EXPECT_EQ(info.FormCaptionFontDelta(), 3);
    }
    // Holds in both rounds: a binding that failed had already taken the content colour, so there
    // is something to clear in that round too.
    ASSERT_NE(info.SkinColor(scContentColor), nullptr);
    // Letting go does not free the skin, so the test deletes it. The order matters: the
    // information object drops its pointers while the skin still exists.
    info.SetSkin(nullptr);
    delete skin;
    // Each id is asked, so a single pointer left over from the deleted skin would be found.
    for (Integer id = 0; id < kqzSkinColorCount; ++id)
      EXPECT_EQ(info.SkinColor(static_cast<TqzSkinColorId>(id)), nullptr) << id;
    for (Integer id = 0; id < kqzSkinColorValueCount; ++id)
      EXPECT_EQ(info.ColorValue(static_cast<TqzSkinColorValueId>(id)), clDefault) << id;
    EXPECT_EQ(info.FormCaptionFontDelta(), 1);
    EXPECT_EQ(info.FormFrameSize(1), TRect{});
  }
}

TEST(SkinInfo, FormElementsFollowTheFormRules) {
  auto* skin = new TqzSkin("S", false, nullptr);
  TqzSkinControlGroup* form = skin->AddGroup("Form");
  TqzSkinElement* close = form->AddElement("FormButtonClose");
  // The states and the stretch mode are set to what the form rules do not allow, so that the
  // binding has something to correct.
  close->GetImage()->SetStates({esNormal, esActive});
  close->GetImage()->SetStretch(smTile);
  TqzSkinElement* left = form->AddElement("FormFrameLeft");
  left->GetImage()->SetStates({esNormal});
  left->GetImage()->GetMargins()->AssignRect(TRect{4, 4, 4, 4});
  TqzSkinInfo info(skin);
  // The second state is changed from esActive to esActiveDisabled, and tiling gives way to
  // stretching.
  EXPECT_EQ(close->GetImage()->GetStates(), (TqzSkinElementStates{esNormal, esActiveDisabled}));
  EXPECT_EQ(close->GetImage()->GetStretch(), smStretch);
  EXPECT_EQ(left->GetImage()->GetStates(), (TqzSkinElementStates{esActive, esActiveDisabled}));
  // From margins of 4 on each side, the left frame keeps 4 at top and bottom, while its left
  // becomes 1 and its right 0.
  EXPECT_EQ(left->GetImage()->GetMargins()->RectRef(), (TRect{1, 4, 0, 4}));
  // The first argument chooses between the standard elements (1) and the small ones (0). A
  // combination with no button, such as 0 and 2, gives null.
  EXPECT_EQ(info.FormButton(1, 5), close);
  EXPECT_EQ(info.FormButton(0, 5), info.Element(seFormSmallFormButtonClose));
  EXPECT_EQ(info.FormButton(0, 2), nullptr);
  EXPECT_EQ(info.FormFrame(0, 1), info.Element(seFormSmallFormCaption));
  // A placeholder is 32 wide and holds two frames, so the right frame gives 32 / 2 = 16 and the
  // bottom one its full height of 32. The left frame was added above without a picture and gives
  // 0.
  EXPECT_EQ(info.FormFrameSize(1), (TRect{0, 0, 16, 32})) << "two frames of the placeholders; the left one is empty";

  info.SetSkin(nullptr);
  EXPECT_EQ(info.ScrollInfo(0, 3), nullptr);
  EXPECT_EQ(info.Element(seFormFormCaption), nullptr);
  delete skin;
}

TEST(SkinInfo, BindingGivesTabAndScrollButtonsTheFormColourAndClearsAPicturedGroupPanel) {
  auto* skin = new TqzSkin("S", false, nullptr);
  skin->AddGroup("Form")->AddElement("FormContent")->SetColor(clTeal);
  TqzSkinElement* panel = skin->AddGroup("Grid")->AddElement("GridGroupPanel");
  panel->SetColor(clLime);
  SetPicture(panel->GetImage(), 2, 2, [](Integer, Integer) { return 0x808080u; });
  TqzSkinInfo info(skin);
  // The skin brought none of these three. The binding adds them as placeholders and then gives
  // them the colour of FormContent.
  for (TqzSkinElementId id : {sePageControlTabButtonHorz, sePageControlTabButtonVert, seCommonScrollButton}) {
    ASSERT_NE(info.Element(id), nullptr) << id;
    EXPECT_EQ(info.Element(id)->GetColor(), clTeal) << id;
  }
  EXPECT_EQ(panel->GetColor(), clNone) << "a pictured panel has no fill of its own";
  // The form's colour follows a later change of the skin.
  info.Element(seFormFormContent)->SetColor(clNavy);
  EXPECT_EQ(info.Element(seCommonScrollButton)->GetColor(), clNavy);
}

namespace {

struct RootChanges : TObject {
  void Changed(TkvLookAndFeel*, TkvLookAndFeelValues Values) {
    ++count;
    // Overwritten by each call, so it tells of the last change only.
    all = Values == kvAllLookAndFeelValues;
  }
  int count = 0;
  bool all = false;
};

}  // namespace

TEST(SkinInfo, OnlyTheUserSkinsInformationTellsTheRootLookAndFeelOfEachChangeTheFirstBindingsToo) {
  TkvLookAndFeel* root = TopLookAndFeel();
  ASSERT_NE(root, nullptr);
  // Kept to be put back at the end: the handler set below points at a local of this test.
  const TkvLookAndFeelChangedEvent saved = root->GetOnChanged();
  RootChanges changes;
  root->SetOnChanged(TkvLookAndFeelChangedEvent::Of<&RootChanges::Changed>(&changes));
  struct Case {
    const char* what;
    bool user;
  };
  for (const Case& c : {Case{"user skin", true}, Case{"built-in skin", false}}) {
    SCOPED_TRACE(c.what);
    // The first binding adds groups and placeholders: the user skin's root hears of them once.
    auto* skin = new TqzSkin("S", false, nullptr);
    // Cleared before the information object is made, so that what is counted next is the binding
    // alone.
    changes.count = 0;
    changes.all = false;
    std::unique_ptr<TqzSkinInfo> info(c.user ? new TqzSkinUserLookAndFeelPainterInfo(skin)
                                             : new TqzSkinLookAndFeelPainterInfo(skin));
    EXPECT_EQ(changes.count, c.user ? 1 : 0) << "the first binding's changes";
    EXPECT_EQ(changes.all, c.user);
    // Cleared again to tell the one colour change below from the changes of the first binding.
    changes.count = 0;
    changes.all = false;
    info->Element(seFormFormContent)->SetColor(clTeal);
    EXPECT_EQ(changes.count, c.user ? 1 : 0);
    EXPECT_EQ(changes.all, c.user) << "every value is resolved again";
  }
  // A registered user skin is read at its first question; binding it then tells the root nothing
  // (the look-and-feels have seen no other values), a change after it does.
  TqzSkinUserLookAndFeelPainterInfo deferred("DefaultUserSkinData", HInstance);
  // Cleared after the constructor, so that the count covers the reading and binding that the first
  // question sets off.
  changes.count = 0;
  TqzSkinElement* content = deferred.Element(seFormFormContent);
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(deferred.GetSkin()->GetName(), "DefaultUserSkinData");
  EXPECT_EQ(changes.count, 0);
  content->SetColor(clTeal);
  EXPECT_EQ(changes.count, 1);
  root->SetOnChanged(saved);
}
