/*
 * Checks how a container's styles find their values. A state style (focused, disabled, hot) falls
 * back on the normal style, the normal style on its style controller, and that controller's normal
 * style on a further controller; some values have defaults of their own for a state or a
 * look-and-feel kind. The tests set a value at one level and read it at another, telling what a
 * style holds itself from what it inherits. They also cover change events, resetting, freeing a
 * controller, font scaling, and reading and writing styles as form text.
 */
#include <functional>
#include <memory>

#include "EditorsTestSupport.h"
#include "rtl/ClassRegistry.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"

namespace {

// The unit's default controller for the length of a test, as the edit framework's start gives it.
class ContainerStyles : public EditorsTest {
 protected:
  // The default controller is global to the unit, so the old one is kept and put back afterwards.
  // The new one has no owner and belongs to the fixture.
  void SetUp() override {
    EditorsTest::SetUp();
    previousDefault = UnitDefaultStyleController();
    defaultController = new TkvStyleController(nullptr);
    SetUnitDefaultStyleController(defaultController);
  }
  // The base fixture is torn down while the test's default controller is still in place. The old
  // default goes back before the delete, so the global does not point at a freed controller.
  void TearDown() override {
    EditorsTest::TearDown();
    SetUnitDefaultStyleController(previousDefault);
    delete defaultController;
  }
  TkvStyleController* previousDefault = nullptr;
  TkvStyleController* defaultController = nullptr;
};

TEST_F(ContainerStyles, StateStylesFallBackOnTheirRowOfTheBorderTable) {
  // Rows are indexed by state and columns by the normal style's border. With hot tracking on, a
  // normal cbsSingle gives cbsThick in row 1, and cbsFlat gives cbs3D. With it off, every state
  // but the disabled one reads row 0, so cbsSingle stays cbsSingle.
  const TkvContainerBorderStyle kRows[4][7] = {
      {cbsNone, cbsSingle, cbsThick, cbsFlat, cbs3D, cbsUltraFlat, cbsOffice11},
      {cbsFlat, cbsThick, cbsThick, cbs3D, cbs3D, cbsUltraFlat, cbsOffice11},
      {cbsNone, cbsSingle, cbsThick, cbsFlat, cbs3D, cbsUltraFlat, cbsOffice11},
      {cbsFlat, cbsThick, cbsThick, cbs3D, cbs3D, cbsUltraFlat, cbsOffice11},
  };
  auto* container = new TTestContainer(form);
  for (bool hotTrack : {true, false}) {
    container->GetStyle()->SetHotTrack(hotTrack);
    for (Integer normal = cbsNone; normal <= cbsOffice11; ++normal) {
      container->GetStyle()->SetBorderStyle(static_cast<TkvContainerBorderStyle>(normal));
      for (Byte state = kvcsFocused; state <= kvcsHot; ++state) {
        SCOPED_TRACE(testing::Message() << "hot track " << hotTrack << ", normal " << normal << ", state "
                                        << int(state));
        // Without hot tracking only the disabled style keeps its own row.
        Byte row = (hotTrack || state == kvcsDisabled) ? state : kvcsNormal;
        EXPECT_EQ(container->GetStyles()->StyleOfState(state)->GetBorderStyle(), kRows[row][normal]);
      }
    }
  }
}

TEST_F(ContainerStyles, NormalStyleFallsBackByLookAndFeelAndStateStylesOnTheNormalOne) {
  auto* container = new TTestContainer(form);
  TkvContainerStyle* normal = container->GetStyle();
  // No border style is set on the normal style, so changing the look-and-feel kind alone is enough
  // to change the border it reports.
  const std::pair<TkvLookAndFeelKind, TkvContainerBorderStyle> kKinds[] = {
      {lfFlat, cbsFlat}, {lfStandard, cbs3D}, {lfUltraFlat, cbsUltraFlat}, {lfOffice11, cbsOffice11}};
  for (auto [kind, border] : kKinds) {
    normal->GetLookAndFeel()->SetKind(kind);
    EXPECT_EQ(normal->GetBorderStyle(), border);
  }
  TkvContainerStyle* disabled = container->GetStyleDisabled();
  // The disabled style has its own default colours. That is why the red border set on the normal
  // style below reaches the hot style but not this one.
  EXPECT_EQ(disabled->GetBorderColor(), clBtnShadow);
  EXPECT_EQ(disabled->GetTextColor(), clBtnShadow);
  EXPECT_EQ(disabled->GetColor(), clBtnFace);
  normal->SetBorderColor(clRed);
  EXPECT_EQ(container->GetStyleHot()->GetBorderColor(), clRed);
  EXPECT_EQ(disabled->GetBorderColor(), clBtnShadow);
  disabled->SetTextColor(clBlue);
  EXPECT_EQ(disabled->GetTextColor(), clBlue);

  // Base-only values set on a state style land on the normal one; state values stay its own.
  container->GetStyleHot()->SetEdges(TkvBorders{bTop, bBottom});
  container->GetStyleHot()->SetBorderColor(clLime);
  EXPECT_EQ(normal->GetEdges(), (TkvBorders{bTop, bBottom}));
  EXPECT_TRUE(normal->GetAssignedValues().Contains(svEdges));
  EXPECT_FALSE(container->GetStyleHot()->GetAssignedValues().Contains(svEdges));
  EXPECT_EQ(normal->GetBorderColor(), clRed);
  EXPECT_EQ(container->GetStyleHot()->GetBorderColor(), clLime);

  // TransparentBorder is never reported assigned, even when it is.
  normal->SetTransparentBorder(false);
  EXPECT_TRUE(normal->GetAssignedValues().Contains(svTransparentBorder));
  EXPECT_FALSE(normal->IsValueAssigned(svTransparentBorder));
}

TEST_F(ContainerStyles, ValuesComeFromTheControllerUntilTheStyleHasItsOwn) {
  auto* controller = new TkvStyleController(form);
  auto* container = new TTestContainer(form);
  TkvContainerStyle* normal = container->GetStyle();
  normal->SetStyleController(controller);
  controller->GetNormalStyle()->SetTextColor(clMaroon);
  EXPECT_EQ(normal->GetTextColor(), clMaroon);
  // IsValueAssigned also counts a value supplied by the controller, while GetAssignedValues lists
  // only what the style holds itself. A controller's text colour therefore gives true for the
  // first and false for the second.
  EXPECT_TRUE(normal->IsValueAssigned(svTextColor));
  EXPECT_FALSE(normal->GetAssignedValues().Contains(svTextColor));
  normal->SetTextColor(clNavy);
  EXPECT_EQ(normal->GetTextColor(), clNavy);
  EXPECT_EQ(normal->GetStyleController(), controller);
  // State styles have no separate link here: they report the controller set on the normal style.
  EXPECT_EQ(container->GetStyleFocused()->GetStyleController(), controller);

  // Setting the colour an assigned value already holds is no change.
  struct Counter : TObject {
    int changes = 0;
    void Changed(TObject*) { ++changes; }
  } counter;
  controller->SetOnStyleChanged(MakeEvent<&Counter::Changed>(&counter));
  controller->GetNormalStyle()->SetTextColor(clMaroon);
  // The controller's style already holds clMaroon from above, so the first set fires nothing and
  // only the change to clGreen counts.
  EXPECT_EQ(counter.changes, 0);
  controller->GetNormalStyle()->SetTextColor(clGreen);
  EXPECT_EQ(counter.changes, 1);
  EXPECT_EQ(normal->GetTextColor(), clNavy);
  // The counter lives on the stack and the controller belongs to the form, so the handler has to
  // go before the counter does.
  controller->SetOnStyleChanged({});
}

// Setting the text colour or font style a style already inherits is no change: nothing is
// assigned, nothing fires, and the value goes on following the chain.
TEST_F(ContainerStyles, SettingTheInheritedTextValueDoesNothing) {
  // The chain is three long: hot falls back on the controller's normal style, which falls back on
  // the parent's normal style. Only the parent holds the text colour and font style.
  auto* parent = new TkvStyleController(form);
  auto* controller = new TkvStyleController(form);
  TkvContainerStyle* normal = controller->GetNormalStyle();
  TkvContainerStyle* hot = controller->GetStateStyle(kvcsHot);
  normal->SetStyleController(parent);
  parent->GetNormalStyle()->SetTextColor(clMaroon);
  parent->GetNormalStyle()->SetTextStyle(TFontStyles{fsBold});
  struct Counter : TObject {
    int changes = 0;
    void Changed(TObject*) { ++changes; }
  } counter;
  controller->SetOnStyleChanged(MakeEvent<&Counter::Changed>(&counter));
  const struct {
    const char* Name;
    TkvContainerStyle* Style;
    std::function<void()> Set;
    TkvContainerStyleValue Value;
  } cases[] = {
      {"colour from the controller", normal, [&] { normal->SetTextColor(clMaroon); }, svTextColor},
      {"style from the controller", normal, [&] { normal->SetTextStyle(TFontStyles{fsBold}); }, svTextStyle},
      {"colour from the normal style", hot, [&] { hot->SetTextColor(clMaroon); }, svTextColor},
      {"style from the normal style", hot, [&] { hot->SetTextStyle(TFontStyles{fsBold}); }, svTextStyle},
  };
  // Each setter gets exactly the value its style already inherits, so the style's own set of
  // assigned values must stay without it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Set();
    EXPECT_FALSE(c.Style->GetAssignedValues().Contains(c.Value));
  }
  EXPECT_EQ(counter.changes, 0);
  controller->SetOnStyleChanged({});
  // Had one of the setters above stored its value, hot would still answer maroon or bold.
  // Following the parent to green and italic shows that nothing was copied along the way.
  parent->GetNormalStyle()->SetTextColor(clGreen);
  parent->GetNormalStyle()->SetTextStyle(TFontStyles{fsItalic});
  EXPECT_EQ(hot->GetTextColor(), clGreen);
  EXPECT_EQ(hot->GetTextStyle(), TFontStyles{fsItalic});
}

TEST_F(ContainerStyles, AControllerThatWouldCloseACycleIsIgnored) {
  auto* a = new TkvStyleController(form);
  auto* b = new TkvStyleController(form);
  b->GetNormalStyle()->SetStyleController(a);
  // b already follows a, so letting a follow b would make the lookup run in circles. The request
  // is dropped without an error: a keeps no controller and b keeps its link.
  a->GetNormalStyle()->SetStyleController(b);
  EXPECT_EQ(a->GetNormalStyle()->GetStyleController(), nullptr);
  EXPECT_EQ(b->GetNormalStyle()->GetStyleController(), a);
  // A controller following itself is the shortest cycle and is refused the same way.
  a->GetNormalStyle()->SetStyleController(a);
  EXPECT_EQ(a->GetNormalStyle()->GetStyleController(), nullptr);
}

TEST_F(ContainerStyles, AFreedControllerHandsItsStylesToTheDefaultOneFontsFollowing) {
  // Size 14 here and 20 on the controller to be freed, so the size alone tells which of them a
  // container's font comes from.
  defaultController->GetNormalStyle()->GetFont()->SetName("Tahoma");
  defaultController->GetNormalStyle()->GetFont()->SetSize(14);
  auto* controller = new TkvStyleController(nullptr);
  controller->GetNormalStyle()->GetFont()->SetSize(20);
  std::vector<TTestContainer*> containers;
  // Three styles listen to one controller, so deleting it has to hand over each of them, not just
  // the first.
  for (int i = 0; i < 3; ++i) {
    containers.push_back(new TTestContainer(form));
    containers.back()->GetStyle()->SetStyleController(controller);
    EXPECT_EQ(containers.back()->GetStyle()->GetFont()->GetSize(), 20);
  }
  delete controller;
  for (TTestContainer* container : containers) {
    EXPECT_EQ(container->GetStyle()->EffectiveStyleController(), defaultController);
    // The default controller takes effect without being reported as a chosen one:
    // EffectiveStyleController names it, while GetStyleController stays null.
    EXPECT_EQ(container->GetStyle()->GetStyleController(), nullptr);
    EXPECT_EQ(container->GetStyle()->GetFont()->GetSize(), 14);
  }
  // Each style must be registered with the default controller exactly once after the move.
  EXPECT_EQ(defaultController->Listeners().size(), 3u);
}

TEST_F(ContainerStyles, StoredIsFontAssignedMarksTheFontWithoutFontValues) {
  // The reader can only create a component from text when its class is registered by name. The
  // registration is undone at the end of the test.
  RegisterClass(TTestContainer::ClassInfo());
  // The flag's presence marks the font, whatever value a hand-edited form gives it.
  for (const char* flag : {"True", "False"}) {
    SCOPED_TRACE(flag);
    auto* root = new TForm(nullptr, 0);
    ReadComponentFromText(String("object Root: TForm\n"
                                 "  object Box: TTestContainer\n"
                                 "    ParentFont = False\n"
                                 "    Style.IsFontAssigned = ") +
                              flag +
                              "\n"
                              "    Style.Color = clYellow\n"
                              "    StyleHot.BorderColor = clRed\n"
                              "  end\n"
                              "end\n",
                          root);
    auto* box = dynamic_cast<TTestContainer*>(root->FindComponent("Box"));
    ASSERT_NE(box, nullptr);
    // The text gives no font name or size, so svFont can only come from the flag.
    EXPECT_TRUE(box->GetStyle()->GetAssignedValues().Contains(svFont));
    EXPECT_EQ(box->GetStyle()->GetColor(), clYellow);
    // The colour read into the style also has to arrive in the container's own Color property.
    EXPECT_EQ(box->GetColor(), clYellow);
    EXPECT_EQ(box->GetStyleHot()->GetBorderColor(), clRed);
    delete root;
  }
  UnRegisterClass(TTestContainer::ClassInfo());
}

TEST_F(ContainerStyles, AssignedStyleValuesRoundTripThroughFormText) {
  RegisterClass(TTestContainer::ClassInfo());
  auto* root = new TForm(nullptr, 0);
  auto* box = new TTestContainer(root);
  box->SetName("Box");
  box->SetParent(root);
  // Three values of different kinds are set: a plain one, the font, and one on a state style. Each
  // must show up in the text and come back from it.
  box->GetStyle()->SetBorderStyle(cbsSingle);
  box->GetStyle()->GetFont()->SetSize(12);
  box->GetStyleHot()->SetBorderColor(clRed);
  String text = WriteComponentToText(root);
  SCOPED_TRACE(text);
  EXPECT_NE(text.find("Style.BorderStyle = cbsSingle"), String::npos);
  EXPECT_NE(text.find("Style.IsFontAssigned = True"), String::npos);
  EXPECT_NE(text.find("StyleHot.BorderColor = clRed"), String::npos);
  // Unassigned values and base-only values of state styles are not written.
  EXPECT_EQ(text.find("Style.Color"), String::npos);
  EXPECT_EQ(text.find("StyleHot.Edges"), String::npos);
  delete root;
  auto* copy = new TForm(nullptr, 0);
  // Reading into a fresh form means that every value checked below came through the text and not
  // from the first container.
  ReadComponentFromText(text, copy);
  auto* read = dynamic_cast<TTestContainer*>(copy->FindComponent("Box"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetStyle()->GetBorderStyle(), cbsSingle);
  EXPECT_EQ(read->GetStyle()->GetFont()->GetSize(), 12);
  EXPECT_EQ(read->GetStyleHot()->GetBorderColor(), clRed);
  EXPECT_FALSE(read->GetStyleHot()->GetAssignedValues().Contains(svEdges));
  delete copy;
  UnRegisterClass(TTestContainer::ClassInfo());
}

// A container that looks like a label: it takes its parent's colour unless a colour is set.
class TLabelLikeContainer : public TTestContainer {
 public:
  using TTestContainer::TTestContainer;
  bool DefaultParentColor() override { return true; }
};

TEST_F(ContainerStyles, ResettingValuesHandsColourAndFontBackToTheParent) {
  struct Case {
    bool labelLike;
    bool controllerColor;
    bool parentColor;
  };
  // The label-like container goes back to its parent's colour unless the controller supplies one.
  // In the third case the default controller has clAqua, so the parent's colour is not taken up.
  const Case cases[] = {{false, false, false}, {true, false, true}, {true, true, false}};
  for (const Case& c : cases) {
    auto* box = c.labelLike ? new TLabelLikeContainer(form) : new TTestContainer(form);
    box->SetParent(form);
    if (c.controllerColor) defaultController->GetNormalStyle()->SetColor(clAqua);
    TkvContainerStyle* style = box->GetStyle();
    style->SetColor(clYellow);
    style->SetBorderStyle(cbsThick);
    style->GetFont()->SetSize(15);
    // The look and feel keeps its own set of assigned values, so clearing the style's set alone
    // would leave this kind behind.
    box->GetStyle()->GetLookAndFeel()->SetKind(lfFlat);
    box->SetParentFont(false);
    style->ResetValues();
    EXPECT_TRUE(style->GetAssignedValues().Empty());
    EXPECT_TRUE(style->GetLookAndFeel()->GetAssignedValues().Empty());
    EXPECT_TRUE(box->GetParentFont());
    EXPECT_EQ(box->GetParentColor(), c.parentColor) << c.labelLike << c.controllerColor;
    delete box;
    // The cases share the default controller, so a colour set for one must not reach the next.
    defaultController->GetNormalStyle()->ResetValues();
  }
}

// Each reset tells the style's listener once, and only when it changed something.
TEST_F(ContainerStyles, ResettingValuesTellsOfAChangeOnlyWhenThereWasOne) {
  auto* box = new TTestContainer(form);
  box->SetParent(form);
  TkvContainerStyle* style = box->GetStyle();
  struct Counter : TObject {
    Integer changes = 0;
    void Changed(TObject*) { ++changes; }
  } counter;
  style->SetOnChanged(MakeEvent<&Counter::Changed>(&counter));
  style->ResetValues();
  EXPECT_EQ(counter.changes, 0);
  style->SetBorderStyle(cbsThick);
  style->SetTextColor(clRed);
  // Only the reset is to be counted, not the two setters. It clears two values and still tells the
  // listener once.
  counter.changes = 0;
  style->ResetValues();
  EXPECT_EQ(counter.changes, 1);
  EXPECT_TRUE(style->GetAssignedValues().Empty());
}

TEST_F(ContainerStyles, AControllersFontIsScaledOnceAndAnUnsetOneAsksItsOwnController) {
  TkvStyleController shared(nullptr);
  shared.GetNormalStyle()->GetFont()->SetSize(10);
  // 10 * 3 / 2 gives 15. The second call must leave that alone, as a controller shared by several
  // containers may be asked to scale more than once.
  shared.Scale(3, 2);
  shared.Scale(3, 2);
  EXPECT_EQ(shared.GetNormalStyle()->GetFont()->GetSize(), 15);

  // Without a font of its own the controller passes the scaling on.
  TkvStyleController plain(nullptr);
  TkvStyleController next(nullptr);
  next.GetNormalStyle()->GetFont()->SetSize(11);
  plain.GetNormalStyle()->SetStyleController(&next);
  // plain has no font size of its own, so the call goes on to next, where 11 * 2 / 1 gives 22.
  plain.Scale(2, 1);
  EXPECT_EQ(next.GetNormalStyle()->GetFont()->GetSize(), 22);
  // next is declared after plain and so destroyed first. Unhooking it here leaves plain with no
  // link to it by then.
  plain.GetNormalStyle()->SetStyleController(nullptr);
}


// A container keeps following its parent's font while its styles change.
TEST_F(ContainerStyles, AContainerFollowsItsParentsFontThroughStyleChanges) {
  form->GetFont()->SetSize(14);
  auto* box = new TTestContainer(form);
  box->SetParent(form);
  box->GetStyle()->SetColor(clRed);
  box->GetStyleHot()->SetBorderColor(clBlue);
  EXPECT_TRUE(box->GetParentFont());
  // Changed only after the style colours were set, so a container that had stopped following would
  // still show 14.
  form->GetFont()->SetSize(16);
  EXPECT_EQ(box->GetFont()->GetSize(), 16);
  EXPECT_FALSE(box->GetStyle()->GetAssignedValues().Contains(svFont));
  // A font of the style's own ends it.
  box->GetStyle()->GetFont()->SetSize(9);
  // Giving the style a font turns ParentFont off, and the container's own font takes on the
  // style's size.
  EXPECT_FALSE(box->GetParentFont());
  EXPECT_EQ(box->GetFont()->GetSize(), 9);
  delete box;
}

}  // namespace
