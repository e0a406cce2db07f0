/*
 * Checks how style values travel between an editor's per-state styles, a shared style controller
 * and the component text. Each test sets a value at one of these points and reads it at another: a
 * state style falls back on the normal one, and a style without a value of its own takes its
 * controller's. TStyledBox is a bare container for this; real editors are used where in-place
 * construction, painting or streaming matters. Controllers are created without an owner, so each
 * test destroys its own.
 */
#include <memory>

#include "EditTestEditor.h"
#include "EditorsTestSupport.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/editors/kvButtonEdit.h"
#include "toolkit/editors/kvEdit.h"
#include "toolkit/editors/kvTextEdit.h"

namespace {

// A container with the editors' styles, as an editor holds them.
class TStyledBox : public TkvContainer {
  TAVREN_CLASS(TStyledBox, TkvContainer)
 public:
  // Classes() has to be static, as it runs before the base class is constructed. inplace is set
  // after the base constructor, during which a virtual call would not reach this class's
  // IsInplace().
  explicit TStyledBox(TComponent* AOwner, bool AInplace = false)
      : TkvContainer(AOwner, Classes()), inplace(AInplace) {}
  static TClasses Classes() {
    TClasses classes;
    classes.Style = TkvEditStyle::ClassInfo();
    return classes;
  }
  TkvEditStyle* Style(Byte State) { return static_cast<TkvEditStyle*>(GetStyles()->StyleOfState(State)); }
  bool IsInplace() override { return inplace; }
  bool inplace;
};
TAVREN_CLASS_IMPL(TStyledBox)

using EditStyles = EditorsTest;

// The button style is kept per state: hot reads the normal value until it gets its own, which
// leaves normal alone. Gradient and popup close button are base-only: set through the focused or
// disabled style, they land in the normal one, and the focused style's assigned set stays without
// svGradient.
TEST_F(EditStyles, StateStylesFollowTheNormalStyleAndShareItsBaseOnlyValues) {
  auto* box = new TStyledBox(form);
  EXPECT_EQ(box->Style(kvcsNormal)->GetButtonStyle(), btsDefault);
  box->Style(kvcsNormal)->SetButtonStyle(btsFlat);
  EXPECT_EQ(box->Style(kvcsHot)->GetButtonStyle(), btsFlat);
  box->Style(kvcsHot)->SetButtonStyle(btsHotFlat);
  EXPECT_EQ(box->Style(kvcsHot)->GetButtonStyle(), btsHotFlat);
  EXPECT_EQ(box->Style(kvcsNormal)->GetButtonStyle(), btsFlat);
  box->Style(kvcsFocused)->SetGradient(true);
  EXPECT_TRUE(box->Style(kvcsNormal)->GetGradient());
  EXPECT_TRUE(box->Style(kvcsNormal)->GetAssignedValues().Contains(svGradient));
  EXPECT_FALSE(box->Style(kvcsFocused)->GetAssignedValues().Contains(svGradient));
  box->Style(kvcsDisabled)->SetShowPopupCloseButton(false);
  EXPECT_FALSE(box->Style(kvcsNormal)->GetShowPopupCloseButton());
  EXPECT_EQ(box->Style(kvcsNormal)->GetGradientDirection(), dirDown);
  String name;
  EXPECT_TRUE(box->Style(kvcsNormal)->StyleValueName(svGradientDirection, name));
  EXPECT_EQ(name, "GradientDirection");
  EXPECT_EQ(box->Style(kvcsNormal)->StyleValueCount(), 16);
}

TEST_F(EditStyles, AssigningAStyleCopiesTheEditValues) {
  auto* from = new TStyledBox(form);
  auto* to = new TStyledBox(form);
  TkvEditStyle* source = from->Style(kvcsNormal);
  source->SetButtonStyle(btsOffice11);
  source->SetButtonTransparency(ebtAlways);
  source->SetGradient(true);
  source->SetGradientButtons(true);
  source->SetGradientDirection(dirLeft);
  source->SetPopupBorderStyle(epbsFlat);
  source->SetShowPopupCloseButton(false);
  TkvEditStyle* target = to->Style(kvcsNormal);
  target->Assign(source);
  EXPECT_EQ(target->GetButtonStyle(), btsOffice11);
  EXPECT_EQ(target->GetButtonTransparency(), ebtAlways);
  EXPECT_TRUE(target->GetGradient());
  EXPECT_TRUE(target->GetGradientButtons());
  EXPECT_EQ(target->GetGradientDirection(), dirLeft);
  EXPECT_EQ(target->GetPopupBorderStyle(), epbsFlat);
  EXPECT_FALSE(target->GetShowPopupCloseButton());
  // The assigned flag has to travel with the value; without it the target would not count the
  // value as its own.
  EXPECT_TRUE(target->GetAssignedValues().Contains(svPopupBorderStyle));
}

TEST_F(EditStyles, ControllerValuesReachStylesThatDoNotAssignThem) {
  std::unique_ptr<TkvEditStyleController> controller(new TkvEditStyleController(nullptr));
  controller->GetStyle()->SetButtonTransparency(ebtHideInactive);
  auto* own = new TStyledBox(form);
  auto* shared = new TStyledBox(form);
  // Attaching the controller to the normal style is enough: the hot style is given none, yet reads
  // ebtHideInactive below. A value set on the style itself, as own does next, wins over the
  // controller's.
  for (TStyledBox* box : {own, shared}) box->Style(kvcsNormal)->SetStyleController(controller.get());
  own->Style(kvcsNormal)->SetButtonTransparency(ebtNone);
  EXPECT_EQ(shared->Style(kvcsNormal)->GetButtonTransparency(), ebtHideInactive);
  EXPECT_EQ(shared->Style(kvcsHot)->GetButtonTransparency(), ebtHideInactive);
  EXPECT_EQ(own->Style(kvcsNormal)->GetButtonTransparency(), ebtNone);
  // True although shared set nothing itself: a value supplied by the controller counts as assigned
  // here.
  EXPECT_TRUE(shared->Style(kvcsNormal)->IsValueAssigned(svButtonTransparency));
}

TEST_F(EditStyles, DefaultControllerServesEditorsButNotInPlaceOnes) {
  ASSERT_NE(DefaultEditStyleController(), nullptr);
  auto* box = new TStyledBox(form);
  auto* inplace = new TStyledBox(form, true);
  EXPECT_EQ(box->Style(kvcsNormal)->DefaultStyleController(), DefaultEditStyleController());
  // The boxes differ only in what IsInplace() returns, so the style must ask its container before
  // offering the default controller.
  EXPECT_EQ(inplace->Style(kvcsNormal)->DefaultStyleController(), nullptr);

  // Editors built in place, with the default style class and with a kind's own, hold no controller
  // from the start; one built normally holds the default one.
  auto* inplaceEdit = new TTestEdit(form, true);
  auto* inplaceText = new TkvTextEdit(form, true);
  auto* plain = new TTestEdit(form);
  for (TkvCustomEdit* edit : std::initializer_list<TkvCustomEdit*>{inplaceEdit, inplaceText}) {
    EXPECT_EQ(edit->GetStyle()->EffectiveStyleController(), nullptr) << edit->ClassName();
    EXPECT_EQ(edit->GetStyle()->GetStyleController(), nullptr) << edit->ClassName();
  }
  EXPECT_EQ(plain->GetStyle()->EffectiveStyleController(), DefaultEditStyleController());
}

TEST_F(EditStyles, DestroyingAControllerMovesItsEditorsToTheDefaultOne) {
  auto* controller = new TkvEditStyleController(nullptr);
  controller->GetStyle()->SetButtonStyle(btsOffice11);
  auto* box = new TStyledBox(form);
  box->Style(kvcsNormal)->SetStyleController(controller);
  EXPECT_EQ(box->Style(kvcsNormal)->GetButtonStyle(), btsOffice11);
  // The box is still attached here. It set no button style itself, so btsOffice11 goes with the
  // controller and btsDefault comes back.
  delete controller;
  EXPECT_EQ(box->Style(kvcsNormal)->EffectiveStyleController(), DefaultEditStyleController());
  EXPECT_EQ(box->Style(kvcsNormal)->GetButtonStyle(), btsDefault);

  // An editor shown with the controller's colour paints with the default one's afterwards.
  controller = new TkvEditStyleController(nullptr);
  controller->GetStyle()->SetColor(clYellow);
  form->Show();
  auto* edit = new TTestEdit(form);
  edit->SetParent(form);
  edit->SetBounds(10, 10, 100, 24);
  edit->GetEditStyle()->SetStyleController(controller);
  Pump();
  EXPECT_EQ(FormPixel(40, 20), static_cast<TColor>(ColorToRGB(clYellow)));
  delete controller;
  // Nothing here invalidates the editor, so the deletion itself has to cause the repaint;
  // otherwise the yellow pixels would stay.
  Pump();
  EXPECT_EQ(FormPixel(40, 20), static_cast<TColor>(ColorToRGB(clWindow)));
}

// Only what an editor shows of the edit values is written: a button edit keeps its button look
// per state and its transparency on the normal style; the gradient it hides and a text edit hides
// them all.
TEST_F(EditStyles, EditValuesAreWrittenWhereTheEditorShowsThem) {
  auto* root = new TForm(nullptr, 0);
  auto* buttons = new TkvButtonEdit(root);
  buttons->SetName("Buttons");
  auto* text = new TkvTextEdit(root);
  text->SetName("Text");
  for (TkvCustomEdit* edit : std::initializer_list<TkvCustomEdit*>{buttons, text}) {
    edit->SetParent(root);
    auto* style = static_cast<TkvEditStyle*>(edit->GetStyle());
    style->SetButtonStyle(btsFlat);
    style->SetGradient(true);
    static_cast<TkvEditStyle*>(edit->GetStyleHot())->SetButtonStyle(btsHotFlat);
    // Transparency is set on the focused style but is a base-only value, so the text must show it
    // under Style and not under StyleFocused.
    static_cast<TkvEditStyle*>(edit->GetStyleFocused())->SetButtonTransparency(ebtAlways);
  }
  const String written = WriteComponentToText(root);
  SCOPED_TRACE(written);
  // The text is cut where the second component starts. This relies on the button edit being
  // created and parented first, so that its lines come before the cut.
  const size_t textAt = written.find("object Text");
  ASSERT_NE(textAt, String::npos);
  const String buttonsPart = written.substr(0, textAt);
  const String textPart = written.substr(textAt);
  struct Case {
    const char* line;
    bool inButtons;
  };
  // Entries are searched as substrings. Those without a value check that no such property is
  // written at all: "Gradient" would also match GradientButtons or GradientDirection.
  const Case cases[] = {{"Style.ButtonStyle = btsFlat", true},
                        {"StyleHot.ButtonStyle = btsHotFlat", true},
                        {"Style.ButtonTransparency = ebtAlways", true},
                        {"StyleFocused.ButtonTransparency", false},
                        {"Gradient", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(buttonsPart.find(c.line) != String::npos, c.inButtons) << c.line;
    EXPECT_EQ(textPart.find(c.line), String::npos) << c.line;
  }
  delete root;

  // With root gone, the copy is built from the text alone, so the gradient that was not written
  // comes back unassigned.
  auto* copy = new TForm(nullptr, 0);
  ReadComponentFromText(written, copy);
  auto* read = dynamic_cast<TkvButtonEdit*>(copy->FindComponent("Buttons"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(static_cast<TkvEditStyle*>(read->GetStyleHot())->GetButtonStyle(), btsHotFlat);
  EXPECT_EQ(static_cast<TkvEditStyle*>(read->GetStyle())->GetButtonTransparency(), ebtAlways);
  EXPECT_FALSE(read->GetStyle()->GetAssignedValues().Contains(svGradient));
  delete copy;
}

}  // namespace
