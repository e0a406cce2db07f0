// Skin controllers and window controllers: which windows get a controller, which forms a skin
// painter, and that controllers come and go safely with their windows.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/Button.h"
#include "rtl/ClassRegistry.h"
#include "toolkit/foundation/kvGraphics.h"
#include "toolkit/skins/qzSkinsForm.h"
#include "user/PopupMenus.h"
#include "user/User.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

// A form that keeps the platform's frame, and one that destroys its own window on WM_USER.
class TRefusingForm : public TForm {
  TAVREN_CLASS(TRefusingForm, TForm)
 public:
  using TForm::TForm;
  void WndProc(TMessage& Message) override {
    // A nonzero result, given without passing the message on, is how the form refuses. Such a form
    // still gets a controller, but neither it nor the button on it is expected to have a painter.
    if (Message.Msg == KVM_SKINFORMMESSAGE) {
      Message.Result = 1;
      return;
    }
    inherited::WndProc(Message);
  }
};
TAVREN_CLASS_IMPL(TRefusingForm)

class TSelfDestroyingForm : public TForm {
  TAVREN_CLASS(TSelfDestroyingForm, TForm)
 public:
  using TForm::TForm;
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_USER) {
      // The window goes while its own message is still being dispatched, and the inherited
      // procedure is skipped because there is no window left to handle it. The form object lives
      // on, so a later GetHandle creates a new window.
      DestroyHandle();
      return;
    }
    inherited::WndProc(Message);
  }
};
TAVREN_CLASS_IMPL(TSelfDestroyingForm)

// A form of the message dialogs' class: its labels show the skin through them.
class TMessageForm : public TForm {
  // Nothing is overridden: in the label test this form and a plain TForm differ by class alone.
  TAVREN_CLASS(TMessageForm, TForm)
 public:
  using TForm::TForm;
};
TAVREN_CLASS_IMPL(TMessageForm)

// A form that counts the painter-recompute messages its own window procedure sees.
class TPainterMessageForm : public TForm {
  TAVREN_CLASS(TPainterMessageForm, TForm)
 public:
  using TForm::TForm;
  // Counted before the inherited handling. A message that a controller answers without passing it
  // on never arrives here, so the count tells the two cases apart.
  Integer Seen = 0;
  void WndProc(TMessage& Message) override {
    if (Message.Msg == NonClientChangedMessage) ++Seen;
    inherited::WndProc(Message);
  }
};
TAVREN_CLASS_IMPL(TPainterMessageForm)

// A control that, while it paints, has its parent printed onto the same DC, as a control copying
// its parent's image does.
class TParentPrintingControl : public TGraphicControl {
  TAVREN_CLASS(TParentPrintingControl, TGraphicControl)
 public:
  using TGraphicControl::TGraphicControl;
  // Counts entries into Paint, nested ones included, because it rises before the parent is asked
  // to print.
  Integer Paints = 0;

 protected:
  void Paint() override {
    if (++Paints > 5) return;  // the fault shows as a count, not as a stack overflow
    // SendMessage returns only after the parent has handled the message, so the parent's print
    // runs inside this Paint. If the parent painted its children again, this method would be
    // entered again.
    SendMessage(GetParent()->GetHandle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(GetCanvas()->GetHandle()),
                PRF_CLIENT);
  }
};
TAVREN_CLASS_IMPL(TParentPrintingControl)

// Descendants of the plain classes draw themselves: they are left alone.
class TOwnPanel : public TPanel {
  // Adds nothing but a class of its own. Panels and buttons get a controller by exact class,
  // whereas descendants of TForm get one too.
  TAVREN_CLASS(TOwnPanel, TPanel)
 public:
  using TPanel::TPanel;
};
TAVREN_CLASS_IMPL(TOwnPanel)

class TOwnButton : public TButton {
  TAVREN_CLASS(TOwnButton, TButton)
 public:
  using TButton::TButton;
};
TAVREN_CLASS_IMPL(TOwnButton)

// A button controller of one's own with its own view info and its own erasing, and nothing else.
class TOwnButtonViewInfo : public TqzSkinButtonViewInfo {
  TAVREN_CLASS(TOwnButtonViewInfo, TqzSkinButtonViewInfo)
 public:
  using TqzSkinButtonViewInfo::TqzSkinButtonViewInfo;
};
TAVREN_CLASS_IMPL(TOwnButtonViewInfo)

class TOwnButtonController : public TqzSkinButtonController {
  TAVREN_CLASS(TOwnButtonController, TqzSkinButtonController)
 public:
  // Shows that the override ran, which the message's result alone could not prove.
  Integer Erased = 0;

 protected:
  // Names only the class; the test reads it back from the view info the controller holds.
  TqzSkinControlViewInfoClass ViewInfoClass() override { return TOwnButtonViewInfo::ClassInfo(); }
  void HandleEraseBackground(TMessage& Message) override {
    ++Erased;
    Message.Result = 0;
  }
};
TAVREN_CLASS_IMPL(TOwnButtonController)

namespace {

// Parent is both the owner and the parent of the new control, so no test deletes a child itself.
// Asking for the handle creates the window at once, but its controller comes only when the queue
// is next pumped.
template <class C>
C* Child(TWinControl* Parent, const TRect& R) {
  auto* control = new C(Parent);
  control->SetParent(Parent);
  control->SetBounds(R.Left, R.Top, R.Width(), R.Height());
  control->GetHandle();
  return control;
}

// Handlers for the controllers' events. The events point at an object on the test's stack, while
// TearDown deletes the controllers after that stack is gone, so a test clears the event or deletes
// the controller before it ends.
struct TOverrule : TObject {
  // Overwrites whatever was decided before: false for a TButton or a descendant, true for any
  // other control.
  void RefuseButtons(TObject*, TWinControl* Control, bool& UseSkin) {
    UseSkin = dynamic_cast<TButton*>(Control) == nullptr;
  }
  // Clear leaves the name alone and Skin02 leaves the switch alone, so each test changes one part
  // of the decision.
  void Clear(TObject*, TCustomForm*, bool& UseSkin, TqzSkinName&) { UseSkin = false; }
  void Skin02(TObject*, TCustomForm*, bool&, TqzSkinName& SkinName) { SkinName = "Skin02"; }
};

// Gives null when the lookup yields no painter and also when the painter found is not a skin
// painter, since the cast fails then.
TqzSkinLookAndFeelPainter* RegisteredSkin(const char* Name) {
  TkvCustomLookAndFeelPainterClass painter = nullptr;
  ExtendedStylePaintersInstance()->LookupPainter(Name, painter);
  return dynamic_cast<TqzSkinLookAndFeelPainter*>(painter);
}

// Runs the queue until it is empty and never waits. Controllers are attached through a posted
// message, so a new window has none until this has been called.
void PumpForm() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

class SkinForms : public testing::Test {
 protected:
  // Forms go first: deleting a skin controller makes the living forms choose their painter again,
  // and this way none are left to do so. The last pump clears messages still queued, so that the
  // next test doesn't receive them.
  void TearDown() override {
    for (TCustomForm* form : forms) delete form;
    for (TqzSkinController* c : controllers) delete c;
    PumpForm();
  }
  // The form is pumped before it is returned, so its controller is already attached. Tests that
  // must act between the creation of the window and the attachment build their form by hand and
  // add it to the list themselves.
  template <class F = TForm>
  F* NewForm() {
    auto* form = new F(nullptr, 0);
    form->SetBounds(50, 50, 300, 200);
    form->GetHandle();
    forms.push_back(form);
    PumpForm();
    return form;
  }
  TqzSkinController* NewController(const char* SkinName) {
    auto* c = new TqzSkinController(nullptr);
    c->SetSkinName(SkinName);
    // The list owns the controller. A test that deletes one early must also take it off the list,
    // or TearDown would delete it a second time.
    controllers.push_back(c);
    return c;
  }
  // Null has two meanings here: no controller on the window, or a controller without a painter.
  // Tests that need to tell them apart also ask SkinWinControllerOf.
  static TqzSkinLookAndFeelPainter* PainterOf(TWinControl* Control) {
    TqzSkinWinController* c = SkinWinControllerOf(Control->GetHandle());
    return c ? c->ActivePainter() : nullptr;
  }

  std::vector<TCustomForm*> forms;
  std::vector<TqzSkinController*> controllers;
};

}  // namespace

TEST_F(SkinForms, FormsFindTheControllersClassOnceTheLibraryHasStarted) {
  EXPECT_EQ(static_cast<TClass>(GetClass("TqzSkinController")), TqzSkinController::ClassInfo());
}

TEST_F(SkinForms, EachKindOfWindowGetsItsControllerClass) {
  TForm* form = NewForm();
  // Created straight through the platform, so no framework object stands behind the handle and the
  // test must destroy the window itself.
  HWND plain = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  struct Case {
    const char* name;
    HWND window;
    TClass expected;
  };
  const Case cases[] = {
      {"form", form->GetHandle(), TqzSkinFormController::ClassInfo()},
      {"form descendant", NewForm<TRefusingForm>()->GetHandle(), TqzSkinFormController::ClassInfo()},
      {"panel", Child<TPanel>(form, Rect(0, 0, 40, 20))->GetHandle(), TqzSkinPanelController::ClassInfo()},
      {"panel descendant", Child<TOwnPanel>(form, Rect(0, 20, 40, 40))->GetHandle(), nullptr},
      {"button", Child<TButton>(form, Rect(40, 0, 80, 20))->GetHandle(), TqzSkinButtonController::ClassInfo()},
      {"button descendant", Child<TOwnButton>(form, Rect(40, 20, 80, 40))->GetHandle(), nullptr},
      {"frame", Child<TFrame>(form, Rect(80, 0, 120, 40))->GetHandle(), TqzSkinFrameController::ClassInfo()},
      {"other control", Child<TScrollBar>(form, Rect(0, 50, 100, 66))->GetHandle(), nullptr},
      {"no framework control", plain, nullptr},
  };
  PumpForm();
  // The first check asks which class a window should get, the second whether a controller was
  // really attached. They could disagree if the attachment failed or took place where no class is
  // named.
  for (const Case& c : cases) {
    EXPECT_EQ(SkinControllerClassFor(c.window), c.expected) << c.name;
    EXPECT_EQ(SkinWinControllerOf(c.window) != nullptr, c.expected != nullptr) << c.name;
  }
  DestroyWindow(plain);
}

TEST_F(SkinForms, AttachingGivesAFormTheStandardSystemMenu) {
  // Built by hand, because NewForm would attach the controller before the extra item is in the
  // menu.
  auto* form = new TForm(nullptr, 0);
  forms.push_back(form);
  HMENU menu = GetSystemMenu(form->GetHandle(), FALSE);
  ASSERT_NE(menu, nullptr);
  const int standard = GetMenuItemCount(menu);
  AppendMenuA(menu, MF_STRING, 0x7F00, "Extra");
  // Proves that the item stays in the window's own copy of the menu, so that its absence later can
  // only come from the attachment. With n standard items the count goes n, n + 1, n.
  ASSERT_EQ(GetMenuItemCount(GetSystemMenu(form->GetHandle(), FALSE)), standard + 1);
  PumpForm();
  ASSERT_NE(SkinWinControllerOf(form->GetHandle()), nullptr);
  // The menu is fetched anew because resetting a system menu destroys the old copy, which leaves
  // the earlier handle unusable.
  EXPECT_EQ(GetMenuItemCount(GetSystemMenu(form->GetHandle(), FALSE)), standard);
}

TEST_F(SkinForms, AMessageFormsLabelsBecomeTransparent) {
  NewController("Skin13");
  struct Case {
    const char* name;
    TCustomForm* form;
    bool transparent;
  };
  const Case cases[] = {{"message form", new TMessageForm(nullptr, 0), true}, {"other form", new TForm(nullptr, 0), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    forms.push_back(c.form);
    auto* label = new TLabel(c.form);
    label->SetParent(c.form);
    // Set to opaque before the controller is attached, so a transparent label afterwards is the
    // attachment's doing and not the label's default.
    label->SetTransparent(false);
    c.form->GetHandle();
    PumpForm();
    ASSERT_NE(SkinWinControllerOf(c.form->GetHandle()), nullptr);
    EXPECT_EQ(label->GetTransparent(), c.transparent);
  }
}

TEST_F(SkinForms, PlainControlsAreSkinnedWithTheirFormAndWhenAccepted) {
  TqzSkinController* controller = NewController("Skin13");
  TForm* form = NewForm();
  TButton* button = Child<TButton>(form, Rect(8, 8, 80, 31));
  TPanel* panel = Child<TPanel>(form, Rect(8, 40, 80, 70));
  TForm* refusing = NewForm<TRefusingForm>();
  TButton* unskinned = Child<TButton>(refusing, Rect(8, 8, 80, 31));
  PumpForm();
  EXPECT_EQ(PainterOf(button), RegisteredSkin("Skin13"));
  EXPECT_EQ(PainterOf(panel), RegisteredSkin("Skin13"));
  EXPECT_EQ(PainterOf(unskinned), nullptr) << "on an unskinned form";
  TOverrule overrule;
  controller->SetOnSkinControl(TqzSkinControlEvent::Of<&TOverrule::RefuseButtons>(&overrule));
  // Makes the existing windows decide again with the handler in place. The panel keeps its painter
  // because the handler answers true for it.
  RefreshSkinnedWindows();
  EXPECT_EQ(PainterOf(button), nullptr) << "refused by OnSkinControl";
  EXPECT_EQ(PainterOf(panel), RegisteredSkin("Skin13"));
  controller->SetOnSkinControl(nullptr);
}

TEST_F(SkinForms, ButtonStatesFollowTheWindow) {
  NewController("Skin13");
  TForm* form = NewForm();
  TButton* button = Child<TButton>(form, Rect(8, 8, 80, 31));
  PumpForm();
  auto* c = dynamic_cast<TqzSkinButtonController*>(SkinWinControllerOf(button->GetHandle()));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->State(), kvbsNormal);
  // Sets the pushed look directly, with no mouse or focus involved, so the state can be checked
  // without a click.
  SendMessage(button->GetHandle(), BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(c->State(), kvbsPressed);
  RefreshSkinnedWindows();
  EXPECT_EQ(c->State(), kvbsPressed) << "a refresh keeps the state the window is in";
  SendMessage(button->GetHandle(), BM_SETSTATE, FALSE, 0);
  EXPECT_EQ(c->State(), kvbsNormal);
  button->SetEnabled(false);
  EXPECT_EQ(c->State(), kvbsDisabled);
  // The window is told to look pushed while disabled; disabled takes precedence over pressed.
  SendMessage(button->GetHandle(), BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(c->State(), kvbsDisabled) << "a disabled window stays disabled";
}

// A derived controller replaces the view info and the erasing each alone: the state, the text
// and the painting stay the button controller's.
TEST_F(SkinForms, ADerivedControllerReplacesTheViewInfoAndTheErasingAlone) {
  NewController("Skin13");
  TForm* form = NewForm();
  // The descendant gets no controller from the library, so the one bound below is the only one on
  // this window.
  TOwnButton* button = Child<TOwnButton>(form, Rect(8, 8, 80, 31));
  TButton* plain = Child<TButton>(form, Rect(90, 8, 162, 31));
  button->SetCaption("Go");
  // Both buttons have the same caption and the same size, 72 by 23, so that their pictures can be
  // compared pixel by pixel.
  plain->SetCaption("Go");
  PumpForm();
  TOwnButtonController own;
  own.Bind(button->GetHandle());
  ASSERT_TRUE(own.IsSkinned());
  EXPECT_EQ(own.ViewInfo()->ClassType(), TOwnButtonViewInfo::ClassInfo());
  SendMessage(button->GetHandle(), BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(own.State(), kvbsPressed);
  SendMessage(button->GetHandle(), BM_SETSTATE, FALSE, 0);
  EXPECT_EQ(own.State(), kvbsNormal);
  TkvBitmap bitmap(72, 23);
  HDC dc = bitmap.GetCanvas()->GetHandle();
  // The zero comes from the override, which doesn't call the inherited erasing.
  EXPECT_EQ(SendMessage(button->GetHandle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 0);
  EXPECT_EQ(own.Erased, 1);
  // Painted as the skinned plain button beside it.
  const auto picture = [](HWND AWindow) {
    // The bitmap's DC travels in the message, so the button paints there instead of on the screen.
    // Every third pixel is read: 24 columns by 8 rows, 192 samples.
    TkvBitmap shot(72, 23);
    HDC shotDC = shot.GetCanvas()->GetHandle();
    SendMessage(AWindow, WM_PAINT, reinterpret_cast<WPARAM>(shotDC), 0);
    std::vector<COLORREF> pixels;
    for (Integer x = 0; x < 72; x += 3)
      for (Integer y = 0; y < 23; y += 3) pixels.push_back(GetPixel(shotDC, x, y));
    return pixels;
  };
  EXPECT_EQ(picture(button->GetHandle()), picture(plain->GetHandle()));
  // The controller is a local, while the button's window lives until TearDown. It must let go of
  // the window here, or the window would be left with a controller that no longer exists.
  own.Bind(nullptr);
}

TEST_F(SkinForms, ThePaintOfButtonsPanelsAndFrames) {
  NewController("Skin13");
  TForm* form = NewForm();
  TButton* button = Child<TButton>(form, Rect(8, 8, 80, 31));
  TPanel* panel = Child<TPanel>(form, Rect(8, 40, 80, 70));
  TFrame* frame = Child<TFrame>(form, Rect(90, 40, 160, 70));
  // A window can take the focus only when it is visible, and the focus check below depends on
  // that.
  form->Show();
  PumpForm();
  const auto painted = [](TWinControl* Control, UINT Msg, TPoint P) {
    // Each call paints the whole control into a fresh bitmap and reads one point, so nothing from
    // an earlier paint can show through. Both messages used take the DC in the same parameter.
    TkvBitmap bitmap(Control->GetWidth(), Control->GetHeight());
    HDC dc = bitmap.GetCanvas()->GetHandle();
    SendMessage(Control->GetHandle(), Msg, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    return GetPixel(dc, P.X, P.Y);
  };
  const auto column = [&](TWinControl* Control, Integer X) {
    std::vector<COLORREF> pixels;
    // Rows 6 to 16, well inside a button 23 pixels high, so its top and bottom edges play no part.
    for (Integer y = 6; y < 17; ++y) pixels.push_back(painted(Control, WM_PAINT, {X, y}));
    return pixels;
  };
  // The focus rectangle lies 4 pixels inside the button; the other button has none.
  TButton* other = Child<TButton>(form, Rect(90, 8, 162, 31));
  PumpForm();
  button->SetFocus();
  ASSERT_EQ(GetFocus(), button->GetHandle());
  // Equal pixels just outside the focus rectangle show that the two buttons otherwise look alike
  // there, so the difference one column further in is the rectangle's.
  EXPECT_EQ(column(button, 3), column(other, 3));
  EXPECT_NE(column(button, 4), column(other, 4));
  // A panel with a colour of its own shows it; printed through WM_PRINTCLIENT.
  panel->SetColor(clRed);
  // The point is the middle of a panel 72 by 30, away from its border.
  EXPECT_EQ(painted(panel, WM_PRINTCLIENT, {36, 15}), ColorToRGB(clRed));
  // A frame shows the form's skin background.
  TqzSkinLookAndFeelPainterInfo* info = RegisteredSkin("Skin13")->PainterInfo();
  // Has the frame's own size, 70 by 30, so that the element is drawn to the same dimensions as in
  // the frame.
  TkvBitmap expected(70, 30);
  info->Element(seFormFormContent)->Draw(expected.GetCanvas()->GetHandle(), Rect(0, 0, 70, 30), 0, esNormal);
  EXPECT_EQ(painted(frame, WM_PRINTCLIENT, {35, 15}), GetPixel(expected.GetCanvas()->GetHandle(), 35, 15));
}

TEST_F(SkinForms, TheSkinNameAndTheSwitchChooseTheFormsPainter) {
  TqzSkinController* controller = NewController("Skin13");
  TForm* form = NewForm();
  // Without this check a missing skin would make both sides null and the comparisons below would
  // pass for nothing.
  ASSERT_NE(RegisteredSkin("Skin13"), nullptr);
  EXPECT_EQ(PainterOf(form), RegisteredSkin("Skin13"));
  controller->SetUseSkins(false);
  EXPECT_EQ(PainterOf(form), nullptr);
  // Created while skins are off, yet it gets a controller. That is what lets it be skinned later
  // by the switch alone, without a new window.
  TForm* later = NewForm();
  EXPECT_NE(SkinWinControllerOf(later->GetHandle()), nullptr) << "subclassed, unskinned";
  EXPECT_EQ(PainterOf(later), nullptr);
  controller->SetUseSkins(true);
  EXPECT_EQ(PainterOf(form), RegisteredSkin("Skin13"));
  EXPECT_EQ(PainterOf(later), RegisteredSkin("Skin13"));
  controller->SetSkinName("Skin02");
  EXPECT_EQ(PainterOf(form), RegisteredSkin("Skin02"));
}

TEST_F(SkinForms, FormsStayUnskinnedWhenRefusingOrWithoutASkinPainterOfThatName) {
  // A painter that is found by its name but is not a skin painter, unlike a name that finds
  // nothing.
  ExtendedStylePaintersInstance()->AddPainter("NotASkin", PainterClassOf<TkvOffice11LookAndFeelPainter>(), nullptr);
  struct Case {
    const char* skinName;
    bool refusing;
  };
  const Case cases[] = {{"Skin13", true}, {"NoSuchSkin", false}, {"NotASkin", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skinName);
    NewController(c.skinName);
    TForm* form = c.refusing ? NewForm<TRefusingForm>() : NewForm();
    EXPECT_EQ(PainterOf(form), nullptr);
    // Taken away before the next row, so that each form is judged with its own row's controller
    // alone.
    delete controllers.back();
    controllers.pop_back();
  }
  // The registry is shared by the tests, so the added painter must not stay behind.
  ExtendedStylePaintersInstance()->RemovePainter("NotASkin");
}

TEST_F(SkinForms, TheLastControllerDecidesFirstAndTheEarlierMayOverrule) {
  // The skin name is the root look-and-feel's: the second controller names another through its event.
  TOverrule overrule;
  TqzSkinController* first = NewController("Skin01");
  TqzSkinController* second = NewController("Skin01");
  // The second controller is asked first and turns Skin01 into Skin02; the first is then asked
  // with Skin02 and, having no handler yet, leaves it.
  second->SetOnSkinForm(TqzSkinFormEvent::Of<&TOverrule::Skin02>(&overrule));
  TForm* form = NewForm();
  RefreshSkinnedWindows();
  EXPECT_EQ(PainterOf(form), RegisteredSkin("Skin02")) << "the first, asked with that name, keeps it";
  // Now the second still names Skin02, but the first, asked after it, switches the skin off, and
  // its answer is the final one.
  first->SetOnSkinForm(TqzSkinFormEvent::Of<&TOverrule::Clear>(&overrule));
  RefreshSkinnedWindows();
  EXPECT_EQ(PainterOf(form), nullptr);
  first->SetOnSkinForm(nullptr);
  delete second;
  controllers.pop_back();
  // No refresh is called: deleting a controller is enough to make the forms choose again, and the
  // name is back to Skin01 without the second's handler.
  EXPECT_EQ(PainterOf(form), RegisteredSkin("Skin01"));
  delete first;
  controllers.pop_back();
  EXPECT_EQ(PainterOf(form), nullptr) << "without a skin controller the platform's frame comes back";
}

TEST_F(SkinForms, ControllersGoSafelyWithTheirWindows) {
  NewController("Skin13");
  // Gone before the attachment: the posted handle is stale and ignored.
  auto* early = new TForm(nullptr, 0);
  // The handle is kept as a plain value, because the form is deleted before the queue is pumped
  // and can't be asked for it afterwards.
  HWND earlyHandle = early->GetHandle();
  delete early;
  PumpForm();
  EXPECT_EQ(SkinWinControllerOf(earlyHandle), nullptr);
  // Destroyed from inside one of its own messages: the controller waits for the dispatch to end.
  auto* form = NewForm<TSelfDestroyingForm>();
  HWND handle = form->GetHandle();
  ASSERT_NE(SkinWinControllerOf(handle), nullptr);
  SendMessage(handle, WM_USER, 0, 0);
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_EQ(SkinWinControllerOf(handle), nullptr);
  // The form object outlived its window, so asking for the handle creates another one, which needs
  // its own pump to be attached.
  HWND again = form->GetHandle();
  PumpForm();
  EXPECT_NE(SkinWinControllerOf(again), nullptr) << "the new window is attached again";
}

TEST_F(SkinForms, UnitEndGivesEveryWindowItsProcedureBack) {
  NewController("Skin13");
  auto* form = new TForm(nullptr, 0);
  forms.push_back(form);
  // Taken before the window exists and so before a controller can put its own procedure in place.
  const TWndMethod own = form->GetWindowProc();
  form->GetHandle();
  PumpForm();
  ASSERT_NE(SkinWinControllerOf(form->GetHandle()), nullptr);
  EXPECT_FALSE(form->GetWindowProc() == own);
  qzSkinsFormEnd();
  EXPECT_TRUE(form->GetWindowProc() == own);
  // Starts the unit again, since the tests that follow in the same process need new windows to be
  // attached.
  qzSkinsFormStart();
}

TEST_F(SkinForms, ASkinRemovedFromTheRegistryLeavesItsFormsUnskinned) {
  auto* painter = PainterClassOf<TqzSkinLookAndFeelPainter>();
  ASSERT_TRUE(ExtendedStylePaintersInstance()->AddPainter(
      "Transient", painter, new TqzSkinLookAndFeelPainterInfo(new TqzSkin("Transient", false, nullptr))));
  NewController("Transient");
  TForm* form = NewForm();
  EXPECT_EQ(PainterOf(form), painter);
  // The controller still names the skin, and no refresh is called: the removal itself must take
  // the painter from the form.
  ExtendedStylePaintersInstance()->RemovePainter("Transient");
  EXPECT_EQ(PainterOf(form), nullptr);
}

TEST_F(SkinForms, OnlyASkinnedFormsControllerTakesThePainterMessage) {
  TOverrule overrule;
  TqzSkinController* controller = NewController("Skin13");
  // Off before the form is created, so that it has a controller but no painter when the first
  // message arrives.
  controller->SetUseSkins(false);
  auto* form = NewForm<TPainterMessageForm>();
  ASSERT_NE(SkinWinControllerOf(form->GetHandle()), nullptr);
  SendMessage(form->GetHandle(), NonClientChangedMessage, 0, 0);
  EXPECT_EQ(form->Seen, 1) << "an unskinned form's controller passes it on";
  EXPECT_EQ(PainterOf(form), nullptr);

  controller->SetUseSkins(true);
  ASSERT_EQ(PainterOf(form), RegisteredSkin("Skin13"));
  controller->SetOnSkinForm(TqzSkinFormEvent::Of<&TOverrule::Skin02>(&overrule));
  // The count stays at 1 because the controller keeps the message. The new painter shows that it
  // asked the event again, going from Skin13 to Skin02.
  SendMessage(form->GetHandle(), NonClientChangedMessage, 0, 0);
  EXPECT_EQ(form->Seen, 1) << "a skinned form's controller answers it";
  EXPECT_EQ(PainterOf(form), RegisteredSkin("Skin02")) << "by choosing the painter again";
  controller->SetOnSkinForm(nullptr);
}

TEST_F(SkinForms, APanelPrintedFromInsideItsOwnPaintIsNotPaintedAgain) {
  NewController("Skin13");
  TForm* form = NewForm();
  TPanel* panel = Child<TPanel>(form, Rect(8, 8, 120, 60));
  // Made without Child, because a graphic control has no window of its own to ask for; it is
  // painted as part of the panel.
  auto* child = new TParentPrintingControl(panel);
  child->SetParent(panel);
  child->SetBounds(4, 4, 30, 20);
  form->Show();
  PumpForm();
  // Showing the form may already have painted the child, so counting starts afresh for the one
  // print below.
  child->Paints = 0;
  TkvBitmap bitmap(panel->GetWidth(), panel->GetHeight());
  // The print paints the child, which raises the count to 1 and prints the panel again from
  // within. That nested request must not reach the child; if it did, the count would climb to 6
  // before the child's own limit stopped it.
  SendMessage(panel->GetHandle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(bitmap.GetCanvas()->GetHandle()),
              PRF_CLIENT);
  EXPECT_EQ(child->Paints, 1);
}

// The platform's message boxes look like the program's forms while skins are on: the skinned
// frame and caption, the skin's background and push buttons, around the same client area.
TEST_F(SkinForms, AMessageBoxIsSkinnedLikeAFormWhileSkinsAreOn) {
  TqzSkinController* controller = NewController("Skin13");
  TqzSkinLookAndFeelPainterInfo* skin = RegisteredSkin("Skin13")->PainterInfo();
  // Draws the element alone, in the size of R, to get the colour expected on the box. Under is
  // drawn first for elements that let their background show. P is given in the coordinates of R
  // and shifted to the bitmap's origin.
  const auto pixelOf = [](TqzSkinElement* Under, TqzSkinElement* Element, const TRect& R, TqzSkinElementState State,
                          TPoint P) {
    TkvBitmap bitmap(R.Width(), R.Height());
    HDC dc = bitmap.GetCanvas()->GetHandle();
    const TRect local = Rect(0, 0, R.Width(), R.Height());
    if (Under) Under->Draw(dc, local, 0, esNormal);
    Element->Draw(dc, local, 0, State);
    return GetPixel(dc, P.X - R.Left, P.Y - R.Top);
  };
  // Indexed by the switch: 0 holds the client area with skins off, 1 with skins on.
  RECT clients[2] = {};
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "skins on" : "skins off");
    controller->SetUseSkins(on);
    // MessageBox doesn't return while the box is open, so the checks run in this callback, and the
    // value it returns is the answer that closes the box.
    SetModalResponder([&](const ModalRequest& request) {
      HWND box = request.window;
      auto* c = dynamic_cast<TqzSkinMessageBoxController*>(SkinWinControllerOf(box));
      GetClientRect(box, &clients[on]);
      if (!c) {
        // An ASSERT can't be used in a function that returns a value, and the box must be answered
        // in any case, or MessageBox would not return.
        ADD_FAILURE() << "the box has no message box controller";
        return IDOK;
      }
      if (!on) {
        EXPECT_EQ(c->ActivePainter(), nullptr);
        RECT window{}, classic = clients[on];
        GetWindowRect(box, &window);
        // Grows the client area to the outer size that the platform's own frame would give a
        // window of these styles.
        AdjustWindowRectEx(&classic, GetWindowLong(box, GWL_STYLE), FALSE, GetWindowLong(box, GWL_EXSTYLE));
        EXPECT_EQ(window.Width(), classic.Width()) << "the platform's frame";
        return IDOK;
      }
      EXPECT_EQ(c->ActivePainter(), RegisteredSkin("Skin13"));
      TqzSkinFormNonClientAreaInfo* info = c->NonClientInfo();
      HDC window = GetWindowDC(box);
      // The caption between its text and the close button is the skin's caption.
      const TRect caption = info->Border(1), close = info->ButtonRect(fbClose);
      // With an empty button rectangle the point derived from it would be meaningless.
      EXPECT_GT(close.Width(), 0);
      const TPoint inCaption{close.Left - 6, (caption.Top + caption.Bottom) / 2};
      // The window DC has its origin at the window's corner, frame included. The caption is drawn
      // for the active or the inactive state, whichever the box is in.
      EXPECT_EQ(GetPixel(window, inCaption.X, inCaption.Y),
                pixelOf(nullptr, skin->FormFrame(1, 1), caption, info->Active() ? esActive : esActiveDisabled, inCaption));
      ReleaseDC(box, window);
      // The OK button, centred at the bottom, is the skin's push button on the skin's background.
      HDC client = GetDC(box);
      // The button is 75 by 23 and lies 12 above the bottom edge. In a client area of 215 by 100
      // its corner is at (70, 65), and the point read is (72, 76), near the left edge and clear of
      // the centred text.
      const Integer left = (clients[on].Right - 75) / 2, top = clients[on].Bottom - 12 - 23;
      const TRect ok = Rect(left, top, left + 75, top + 23);
      const TPoint inButton{ok.Left + 2, ok.Top + 11};
      EXPECT_EQ(GetPixel(client, inButton.X, inButton.Y),
                pixelOf(skin->Element(seFormFormContent), skin->Element(seCommonButton), ok, esNormal, inButton));
      ReleaseDC(box, client);
      return IDOK;
    });
    EXPECT_EQ(MessageBox(nullptr, "The file was saved.", "T", MB_OK), IDOK);
    // The responder refers to this test's locals, so it must not stay installed after they are
    // gone.
    SetModalResponder(nullptr);
  }
  EXPECT_EQ(TRect(clients[0]), TRect(clients[1])) << "the same client area in either frame";
  controller->SetUseSkins(true);
}
