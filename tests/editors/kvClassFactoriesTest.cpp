// A descendant that overrides a class factory gets objects of its class, though the constructor
// that makes them can ask only its own class's factory: the override takes effect once the object
// is whole (made through its class reference, or AfterConstruction called after `new`).

#include <functional>
#include <memory>

#include "EditTestInnerEdit.h"
#include "EditorsTestSupport.h"
#include "toolkit/editors/kvButtons.h"
#include "toolkit/editors/kvShellListView.h"
#include "toolkit/editors/kvShellTreeView.h"

namespace {

// Like most classes below it adds nothing but its own class info, by which the test tells an
// object from one of the base class.
class TFactoryBinding : public TkvEditDataBinding {
  TAVREN_CLASS(TFactoryBinding, TkvEditDataBinding)
 public:
  using TkvEditDataBinding::TkvEditDataBinding;
};

class TFactoryButtons : public TkvEditButtons {
  TAVREN_CLASS(TFactoryButtons, TkvEditButtons)
 public:
  using TkvEditButtons::TkvEditButtons;
};

class TFactoryValues : public TkvCustomEditPropertiesValues {
  TAVREN_CLASS(TFactoryValues, TkvCustomEditPropertiesValues)
 public:
  using TkvCustomEditPropertiesValues::TkvCustomEditPropertiesValues;
};

// Its ancestor's constructor already made buttons and a read-only value, as the drop-down kinds'
// constructors do.
class TFilledProperties : public TValidatingProperties {
  TAVREN_CLASS(TFilledProperties, TValidatingProperties)
 public:
  // While this runs the object is not yet a TFactoryProperties, so virtual calls can't reach that
  // class's factories. The button and the read-only flag therefore go into objects of the base
  // classes, which must be replaced later without losing them.
  explicit TFilledProperties(TPersistent* AOwner) : TValidatingProperties(AOwner) {
    GetButtons()->AddButton()->SetCaption("go");
    SetReadOnly(true);
  }
};

// Shared by the editor, the container, the style controller and the popup, each reaching it
// through a factory of its own kind.
class TFactoryStyle : public TkvEditStyle {
  TAVREN_CLASS(TFactoryStyle, TkvEditStyle)
 public:
  using TkvEditStyle::TkvEditStyle;
};

class TFactoryStyles : public TkvContainerStyles {
  TAVREN_CLASS(TFactoryStyles, TkvContainerStyles)
 public:
  using TkvContainerStyles::TkvContainerStyles;
};

class TFactoryViewInfo : public TkvCustomEditViewInfo {
  TAVREN_CLASS(TFactoryViewInfo, TkvCustomEditViewInfo)
 public:
  using TkvCustomEditViewInfo::TkvCustomEditViewInfo;
};

// Properties whose factories name the test's classes for the buttons and assigned values they hold
// themselves, and for the style and view info of the editor they belong to.
class TFactoryProperties : public TFilledProperties {
  TAVREN_CLASS(TFactoryProperties, TFilledProperties)
 public:
  using TFilledProperties::TFilledProperties;
  TkvEditButtonsClass GetButtonsClass() override { return TFactoryButtons::ClassInfo(); }
  TkvCustomEditPropertiesValuesClass GetAssignedValuesClass() override { return TFactoryValues::ClassInfo(); }
  // The editor below overrides no style or view info factory of its own; it gets both classes
  // through its Properties.
  TkvCustomEditStyleClass GetStyleClass() override { return TFactoryStyle::ClassInfo(); }
  TClassOf<TkvCustomEditViewInfo> GetViewInfoClass() override { return TFactoryViewInfo::ClassInfo(); }
};

// Replaces the Properties, the data binding and the inner edit, the three things an editor makes
// by its own factories.
class TFactoryEdit : public TTestEdit {
  TAVREN_CLASS(TFactoryEdit, TTestEdit)
 public:
  // Changes the first Properties, made before the overrides could take effect, so the test can see
  // whether the values reach the replacement.
  explicit TFactoryEdit(TComponent* AOwner) : TTestEdit(AOwner) {
    Props()->GetButtons()->AddButton()->SetCaption("go");
    Props()->SetReadOnly(true);
  }
  TkvCustomEditPropertiesClass GetPropertiesClass() override { return TFactoryProperties::ClassInfo(); }
  TkvEditDataBindingClass GetDataBindingClass() override { return TFactoryBinding::ClassInfo(); }
  TClassOf<TWinControl> GetInnerEditClass() override { return TTestInnerEdit::ClassInfo(); }
  // Counts only the calls that reach this override. One made from an ancestor's constructor goes
  // to the ancestor's version and is not counted.
  void CreateInnerEdit(IkvCustomInnerEdit*& InnerEdit) override {
    TTestEdit::CreateInnerEdit(InnerEdit);
    ++innerEditsMade;
  }
  // Set to zero after the ancestors' constructors and before this class's own body, so no counted
  // call can come before it.
  Integer innerEditsMade = 0;
};

class TFactoryContainer : public TkvContainer {
  TAVREN_CLASS(TFactoryContainer, TkvContainer)
 public:
  // Colours the style the ancestor's constructor made; red must still be there on the
  // TFactoryStyle that takes its place.
  explicit TFactoryContainer(TComponent* AOwner) : TkvContainer(AOwner) { GetStyle()->SetColor(clRed); }
  TkvContainerStyleClass StyleClass() override { return TFactoryStyle::ClassInfo(); }
  TkvContainerStylesClass StyleSetClass() override { return TFactoryStyles::ClassInfo(); }
  TkvContainerViewInfoClass ViewInfoClass() override { return TFactoryViewInfo::ClassInfo(); }
};

// A controller has styles but draws nothing, so there is no view info to replace here.
class TFactoryController : public TkvStyleController {
  TAVREN_CLASS(TFactoryController, TkvStyleController)
 public:
  using TkvStyleController::TkvStyleController;
  TkvContainerStyleClass StyleClass() override { return TFactoryStyle::ClassInfo(); }
  TkvContainerStylesClass StyleSetClass() override { return TFactoryStyles::ClassInfo(); }
};

// The test makes this one with a plain `new`, to cover the second way an override takes effect.
class TFactoryPopup : public TkvCustomPopupWindow {
  TAVREN_CLASS(TFactoryPopup, TkvCustomPopupWindow)
 public:
  using TkvCustomPopupWindow::TkvCustomPopupWindow;
  TkvContainerStyleClass StyleClass() override { return TFactoryStyle::ClassInfo(); }
  TkvContainerViewInfoClass ViewInfoClass() override { return TFactoryViewInfo::ClassInfo(); }
};

class TFactoryItem : public TkvEditRepositoryItem {
  TAVREN_CLASS(TFactoryItem, TkvEditRepositoryItem)
 public:
  using TkvEditRepositoryItem::TkvEditRepositoryItem;
  // Names the class with the filled constructor, not TFactoryProperties; the test expects exactly
  // this class from the item.
  TkvCustomEditPropertiesClass GetPropertiesClass() override { return TFilledProperties::ClassInfo(); }
};

class TFactoryGlyph : public TkvButtonGlyph {
  TAVREN_CLASS(TFactoryGlyph, TkvButtonGlyph)
 public:
  using TkvButtonGlyph::TkvButtonGlyph;
};

class TFactoryButton : public TkvButton {
  TAVREN_CLASS(TFactoryButton, TkvButton)
 public:
  // Two glyphs set on the first glyph object must be found again on its TFactoryGlyph replacement.
  explicit TFactoryButton(TComponent* AOwner) : TkvButton(AOwner) { SetNumGlyphs(2); }
  TkvButtonGlyphClass GlyphClass() override { return TFactoryGlyph::ClassInfo(); }
};

// The shell views bind through TkvDataBinding, not through the editors' binding, so they need a
// test class of that branch.
class TShellBinding : public TkvDataBinding {
  TAVREN_CLASS(TShellBinding, TkvDataBinding)
 public:
  using TkvDataBinding::TkvDataBinding;
};

class TFactoryShellList : public TkvCustomShellListView {
  TAVREN_CLASS(TFactoryShellList, TkvCustomShellListView)
 public:
  explicit TFactoryShellList(TComponent* AOwner) : TkvCustomShellListView(AOwner) {}
  TClassOf<TkvCustomDataBinding> GetDataBindingClass() override { return TShellBinding::ClassInfo(); }
};

class TFactoryShellTree : public TkvCustomShellTreeView {
  TAVREN_CLASS(TFactoryShellTree, TkvCustomShellTreeView)
 public:
  explicit TFactoryShellTree(TComponent* AOwner) : TkvCustomShellTreeView(AOwner) {}
  TClassOf<TkvCustomDataBinding> GetDataBindingClass() override { return TShellBinding::ClassInfo(); }
};

// Each class declared above with TAVREN_CLASS has its counterpart in this list; a new test class
// needs both.
TAVREN_CLASS_IMPL(TShellBinding)
TAVREN_CLASS_IMPL(TFactoryShellList)
TAVREN_CLASS_IMPL(TFactoryShellTree)
TAVREN_CLASS_IMPL(TFactoryBinding)
TAVREN_CLASS_IMPL(TFactoryButtons)
TAVREN_CLASS_IMPL(TFactoryValues)
TAVREN_CLASS_IMPL(TFilledProperties)
TAVREN_CLASS_IMPL(TFactoryProperties)
TAVREN_CLASS_IMPL(TFactoryStyle)
TAVREN_CLASS_IMPL(TFactoryStyles)
TAVREN_CLASS_IMPL(TFactoryViewInfo)
TAVREN_CLASS_IMPL(TFactoryEdit)
TAVREN_CLASS_IMPL(TFactoryContainer)
TAVREN_CLASS_IMPL(TFactoryController)
TAVREN_CLASS_IMPL(TFactoryPopup)
TAVREN_CLASS_IMPL(TFactoryItem)
TAVREN_CLASS_IMPL(TFactoryGlyph)
TAVREN_CLASS_IMPL(TFactoryButton)

using ClassFactories = EditorsTest;

TEST_F(ClassFactories, AnOverriddenFactoryMakesObjectsOfItsClass) {
  // Making the objects through their class references finishes them completely, including the step
  // that lets the overrides take effect. The form owns them.
  auto* edit = static_cast<TFactoryEdit*>(TFactoryEdit::ClassInfo()->Create(form));
  edit->SetParent(form);
  auto* container = static_cast<TFactoryContainer*>(TFactoryContainer::ClassInfo()->Create(form));
  auto* controller = static_cast<TFactoryController*>(TFactoryController::ClassInfo()->Create(form));
  auto* item = static_cast<TFactoryItem*>(TFactoryItem::ClassInfo()->Create(form));
  auto* button = static_cast<TFactoryButton*>(TFactoryButton::ClassInfo()->Create(form));
  auto* shellList = static_cast<TFactoryShellList*>(TFactoryShellList::ClassInfo()->Create(form));
  auto* shellTree = static_cast<TFactoryShellTree*>(TFactoryShellTree::ClassInfo()->Create(form));
  std::unique_ptr<TFactoryPopup> popup(new TFactoryPopup(form));
  // A plain `new` stops after the constructors, so this call is needed before the popup's
  // factories are asked again.
  popup->AfterConstruction();
  // The object is fetched by a function when its row is checked, not when the table is built, so
  // each row looks at what its owner holds at that time.
  struct Case {
    const char* made;
    std::function<TObject*()> object;
    TClass expected;
  };
  const Case cases[] = {
      {"editor's Properties", [&] { return edit->GetProperties(); }, TFactoryProperties::ClassInfo()},
      {"editor's data binding", [&] { return edit->GetDataBinding(); }, TFactoryBinding::ClassInfo()},
      {"editor's inner edit", [&] { return edit->GetInnerControl(); }, TTestInnerEdit::ClassInfo()},
      {"editor's style", [&] { return edit->GetStyle(); }, TFactoryStyle::ClassInfo()},
      {"editor's view info", [&] { return edit->GetViewInfo(); }, TFactoryViewInfo::ClassInfo()},
      {"Properties' buttons", [&] { return edit->GetProperties()->GetButtons(); }, TFactoryButtons::ClassInfo()},
      {"Properties' assigned values", [&] { return edit->GetProperties()->GetAssignedValues(); },
       TFactoryValues::ClassInfo()},
      {"container's style", [&] { return container->GetStyle(); }, TFactoryStyle::ClassInfo()},
      {"container's style set", [&] { return container->GetStyles(); }, TFactoryStyles::ClassInfo()},
      {"container's view info", [&] { return container->GetViewInfo(); }, TFactoryViewInfo::ClassInfo()},
      {"controller's style", [&] { return controller->GetNormalStyle(); }, TFactoryStyle::ClassInfo()},
      {"controller's style set", [&] { return controller->GetStyles(); }, TFactoryStyles::ClassInfo()},
      {"popup's style", [&] { return popup->GetStyle(); }, TFactoryStyle::ClassInfo()},
      {"popup's view info", [&] { return popup->GetViewInfo(); }, TFactoryViewInfo::ClassInfo()},
      {"repository item's Properties", [&] { return item->GetProperties(); }, TFilledProperties::ClassInfo()},
      {"button's glyph", [&] { return button->GetGlyphObject(); }, TFactoryGlyph::ClassInfo()},
      {"shell list's data binding", [&] { return shellList->GetDataBinding(); }, TShellBinding::ClassInfo()},
      {"shell tree's data binding", [&] { return shellTree->GetDataBinding(); }, TShellBinding::ClassInfo()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.made);
    TObject* object = c.object();
    // Ends the test here, since the next line calls through the pointer.
    ASSERT_NE(object, nullptr);
    // Compares the exact class: an object left over from the base class's factory fails, and so
    // would one of a further descendant.
    EXPECT_EQ(object->ClassType(), c.expected);
  }
  // What the constructors set on the first objects stays on their replacements (the Properties
  // made again take the first ones' values).
  EXPECT_EQ(edit->innerEditsMade, 1);
  // The editor keeps its inner edit both as an interface and as a control; after the replacement
  // both must lead to the same object.
  EXPECT_EQ(edit->GetInnerEdit()->InnerControl(), edit->GetInnerControl());
  // An inner edit is copied with its editor, made by the constructor or made again.
  auto* constructed = new TInnerTestEdit(form);
  for (TkvCustomEdit* owner : {static_cast<TkvCustomEdit*>(edit), static_cast<TkvCustomEdit*>(constructed)})
    EXPECT_TRUE(owner->GetInnerControl()->GetControlStyle().Contains(csReplicatable)) << owner->ClassName();
  EXPECT_EQ(edit->GetProperties()->GetButtons()->GetButton(0)->GetCaption(), "go");
  EXPECT_TRUE(edit->GetProperties()->GetReadOnly());
  // The replacement must also be connected to a provider of default values, not just hold the
  // copied settings.
  EXPECT_TRUE(edit->GetProperties()->GetDefaultValuesProvider() != nullptr);
  EXPECT_EQ(container->GetStyle()->GetColor(), clRed);
  EXPECT_EQ(button->GetGlyphObject()->GetNumGlyphs(), 2);
}

// An editor accepts a repository item whose Properties are of its GetPropertiesClass: every kind
// must name the class it makes.
TEST_F(ClassFactories, EveryRegisteredKindMakesThePropertiesItNames) {
  TkvRegisteredClasses* registry = EditPropertiesRegistry();
  // With an empty registry the loop would check nothing and the test would pass.
  ASSERT_GT(registry->Count(), 0);
  for (Integer i = 0; i < registry->Count(); ++i) {
    SCOPED_TRACE(registry->TextAt(i));
    // This object serves only to name its editor class; the comparison below uses the Properties
    // the editor makes for itself.
    std::unique_ptr<TkvCustomEditProperties> properties(
        static_cast<TkvCustomEditProperties*>(registry->ClassAt(i)->Create(nullptr)));
    // Freed at the end of each round, before the form that owns it, so the editors don't pile up.
    std::unique_ptr<TkvCustomEdit> editor(
        static_cast<TkvCustomEdit*>(properties->GetEditorClass()->Create(form)));
    // The class an editor names must be exactly the one it made; a mere ancestor or descendant
    // does not pass.
    EXPECT_EQ(editor->GetPropertiesClass(), editor->GetProperties()->ClassType());
  }
}

}  // namespace
