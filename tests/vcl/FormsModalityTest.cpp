// What an error in a window leaves behind: the windows a box or a modal form makes wait, the
// window it stands over, where activation and the focus go afterwards, and which form the keys
// and clicks reach. Every form stays usable; nothing reaches a form that is hidden or waiting.

#include <gtest/gtest.h>

#include <functional>

#include "VclTestSupport.h"
#include "backend/ScriptedInput.h"
#include "user/ModalResponder.h"
#include "user/VirtualKeys.h"
#include "user/WindowTree.h"
#include "vcl/Mask.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timers.h"

namespace {

using FormsModalityTest = VclTest;

// The handlers the tests hang on controls and forms.
struct TModalityRecorder : TObject {
  int clicks = 0;
  std::vector<String> log;
  void Click(TObject*) { ++clicks; }
  void Caught(TObject*, Exception* E) { log.push_back(E->Message()); }
  void Enter(TObject* Sender) { log.push_back("enter " + static_cast<TComponent*>(Sender)->GetName()); }
  void Exit(TObject* Sender) { log.push_back("exit " + static_cast<TComponent*>(Sender)->GetName()); }
};

template <class T>
T* PutControl(TWinControl* Parent, const char* Name, Integer Top) {
  auto* control = new T(Parent);
  control->SetName(Name);
  control->SetParent(Parent);
  control->SetBounds(10, Top, 100, 24);
  return control;
}

POINT MiddleOf(TControl* Control) {
  const TPoint p = Control->ClientToScreen({Control->GetWidth() / 2, Control->GetHeight() / 2});
  return {p.X, p.Y};
}

bool FocusInside(TForm* Form) {
  const HWND focus = GetFocus();
  return focus && (focus == Form->GetHandle() || IsChild(Form->GetHandle(), focus));
}

}  // namespace

// Enter and Alt with a button's letter press the buttons of the form the user works in only: not
// of a form that is hidden (closed), shown behind the active one, or disabled under a modal one,
// even when the key is sent to a control of it.
TEST_F(FormsModalityTest, DialogKeysReachOnlyTheFormTheUserWorksIn) {
  TForm* front = NewForm(0, 0, 200, 100);
  TForm* form = NewForm(300, 0, 300, 200);
  auto* edit = PutControl<TEdit>(form, "Edit", 10);
  auto* ok = PutControl<TButton>(form, "OK", 50);
  ok->SetCaption("&Go");
  ok->SetDefault(true);
  TModalityRecorder recorder;
  ok->SetOnClick(MakeEvent<&TModalityRecorder::Click>(&recorder));
  form->Show();
  edit->SetFocus();
  Settle();
  auto pressed = [&] {
    const int before = recorder.clicks;
    edit->Perform(CN_KEYDOWN, VK_RETURN, 0);
    edit->Perform(CN_SYSCHAR, 'g', 0);
    return recorder.clicks - before;
  };
  ASSERT_EQ(pressed(), 2) << "the keys do not press the buttons of the active form";
  struct Case {
    const char* state;
    std::function<void()> make, undo;
  };
  const Case cases[] = {
      {"hidden", [&] { form->Hide(); }, [&] { form->Show(); }},
      {"behind the active form", [&] { front->Show(); }, [&] { front->Hide(); }},
      {"disabled", [&] { EnableWindow(form->GetHandle(), FALSE); }, [&] { EnableWindow(form->GetHandle(), TRUE); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    c.make();
    Settle();
    EXPECT_EQ(pressed(), 0);
    c.undo();
    Settle();
  }
}

// A press on a button while the field left refuses the focus (its text is not valid) goes no
// further: the error is reported once, the field keeps the focus, the button is not clicked and
// holds no mouse. Esc gives the field its text back, and the press goes through.
TEST_F(FormsModalityTest, AButtonIsNotPressedPastAFieldThatKeepsTheFocus) {
  TForm* form = NewForm();
  auto* edit = PutControl<TMaskEdit>(form, "Time", 10);
  edit->SetEditMask("!00:00;1;_");
  edit->SetText("12:34");
  auto* button = PutControl<TButton>(form, "Apply", 50);
  TModalityRecorder recorder;
  button->SetOnClick(MakeEvent<&TModalityRecorder::Click>(&recorder));
  Application()->SetOnException(MakeEvent<&TModalityRecorder::Caught>(&recorder));
  form->Show();
  edit->SetFocus();
  ScriptKeyPress(VK_END);
  ScriptKeyPress(VK_BACK);
  Settle();
  ScriptClick(MiddleOf(button));
  Settle();
  EXPECT_EQ(recorder.log, std::vector<String>{SMaskEditErr});
  EXPECT_EQ(recorder.clicks, 0);
  EXPECT_EQ(GetFocus(), edit->GetHandle());
  EXPECT_EQ(GetCapture(), nullptr);
  ScriptKeyPress(VK_ESCAPE);
  Settle();
  EXPECT_EQ(edit->GetText(), "12:34");
  ScriptClick(MiddleOf(button));
  Settle();
  EXPECT_EQ(recorder.clicks, 1);
  EXPECT_EQ(recorder.log.size(), 1u);
}

// A form coming back to the front gives the focus straight back to the control that had it: the
// control is not left and entered again (its exit checks would run). One that can no longer take
// the focus gives way to the next that can. A hidden form that some code activates takes no
// focus, and nothing is raised.
TEST_F(FormsModalityTest, ActivationGivesTheFocusBackAndNeverIntoAHiddenForm) {
  TForm* other = NewForm(0, 0, 200, 100);
  TForm* form = NewForm(300, 0, 300, 200);
  auto* first = PutControl<TEdit>(form, "First", 10);
  auto* second = PutControl<TEdit>(form, "Second", 50);
  TModalityRecorder recorder;
  for (TEdit* edit : {first, second}) {
    edit->SetOnEnter(MakeEvent<&TModalityRecorder::Enter>(&recorder));
    edit->SetOnExit(MakeEvent<&TModalityRecorder::Exit>(&recorder));
  }
  Application()->SetOnException(MakeEvent<&TModalityRecorder::Caught>(&recorder));
  form->Show();
  first->SetFocus();
  other->Show();
  Settle();
  recorder.log.clear();
  SetActiveWindow(form->GetHandle());
  Settle();
  EXPECT_EQ(GetFocus(), first->GetHandle());
  EXPECT_EQ(recorder.log, std::vector<String>{}) << "the control was left and entered again";

  other->Show();
  first->SetVisible(false);
  SetActiveWindow(form->GetHandle());
  Settle();
  EXPECT_EQ(GetFocus(), second->GetHandle());

  other->Show();
  form->Hide();
  Settle();
  recorder.log.clear();
  SetActiveWindow(form->GetHandle());
  Settle();
  EXPECT_FALSE(FocusInside(form)) << "the focus went into a hidden form";
  EXPECT_EQ(recorder.log, std::vector<String>{});
}

// A box disables every other window of the program while it is up, not only its owner, and
// stands over the window the user works in: the active window, or, when that is hidden or
// nothing is active, the innermost modal form, else the main form. Afterwards the windows take
// input again and the box's owner is active.
TEST_F(FormsModalityTest, ABoxMakesEveryWindowWaitAndStandsOverTheWindowTheUserWorksIn) {
  CreateMainForm();
  TForm* main = Application()->GetMainForm();
  main->Show();
  TForm* other = NewForm(300, 0, 200, 100);
  other->Show();
  SetActiveWindow(main->GetHandle());
  Settle();
  HWND owner = nullptr;
  std::vector<bool> enabled;
  std::vector<TForm*> watched{main, other};
  SetModalResponder([&](const ModalRequest& request) {
    owner = GetWindow(request.window, GW_OWNER);
    enabled.clear();
    for (TForm* form : watched) enabled.push_back(IsWindowEnabled(form->GetHandle()) != 0);
    return IDOK;
  });
  EXPECT_EQ(Application()->MessageBox("Saved", "Converter", MB_OK), IDOK);
  EXPECT_EQ(owner, main->GetHandle());
  EXPECT_EQ(enabled, (std::vector<bool>{false, false}));
  EXPECT_TRUE(IsWindowEnabled(main->GetHandle()) && IsWindowEnabled(other->GetHandle()));
  EXPECT_EQ(GetActiveWindow(), main->GetHandle());

  // Nothing active: the main form.
  SetActiveWindow(nullptr);
  Application()->MessageBox("Saved", "Converter", MB_OK);
  EXPECT_EQ(owner, main->GetHandle());

  // From a modal form while a hidden form is the active window: the modal form.
  TForm* dialog = NewForm(100, 100, 200, 100);
  watched.push_back(dialog);
  struct TBoxFromTimer : TObject {
    TForm* dialog = nullptr;
    TForm* hidden = nullptr;
    void Tick(TObject* Sender) {
      static_cast<TTimer*>(Sender)->SetEnabled(false);
      SetActiveWindow(hidden->GetHandle());
      Application()->MessageBox("Not valid", "Converter", MB_OK);
      dialog->SetModalResult(mrOk);
    }
  } script;
  script.dialog = dialog;
  script.hidden = NewForm(0, 200, 100, 100);
  TTimer timer(nullptr);
  timer.SetInterval(10);
  timer.SetOnTimer(MakeEvent<&TBoxFromTimer::Tick>(&script));
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_EQ(owner, dialog->GetHandle());
  EXPECT_EQ(enabled, (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(IsWindowEnabled(main->GetHandle()) && IsWindowEnabled(other->GetHandle()));
}

// A modal form gives activation back to the window that was active before it; when that window
// was hidden meanwhile (the form that asked was closed), to the window the user works in, never
// to the hidden one. An error that ends the loop leaves nothing of it behind: no window stays
// disabled, the form is no longer modal, and it shows modally again.
TEST_F(FormsModalityTest, AModalFormLeavesEveryWindowUsable) {
  CreateMainForm();
  TForm* main = Application()->GetMainForm();
  main->Show();
  TForm* asker = NewForm(300, 0, 200, 100);
  asker->Show();
  Settle();
  TForm* dialog = NewForm(100, 100, 200, 100);
  struct TModalScript : TObject {
    TForm* dialog = nullptr;
    TForm* asker = nullptr;
    bool refuse = false;
    void Tick(TObject* Sender) {
      static_cast<TTimer*>(Sender)->SetEnabled(false);
      if (asker) asker->Hide();
      dialog->SetModalResult(mrOk);
    }
    void Query(TObject*, bool&) {
      if (refuse) throw Exception("cannot close now");
    }
  } script;
  script.dialog = dialog;
  script.asker = asker;
  dialog->SetOnCloseQuery(MakeEvent<&TModalScript::Query>(&script));
  TTimer timer(nullptr);
  timer.SetInterval(10);
  timer.SetOnTimer(MakeEvent<&TModalScript::Tick>(&script));
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_EQ(GetActiveWindow(), main->GetHandle());
  EXPECT_TRUE(FocusInside(main));

  script.asker = nullptr;
  script.refuse = true;
  timer.SetEnabled(true);
  EXPECT_THROW(dialog->ShowModal(), Exception);
  EXPECT_FALSE(dialog->GetVisible());
  EXPECT_FALSE(dialog->GetFormState().Contains(fsModal));
  EXPECT_TRUE(IsWindowEnabled(main->GetHandle()));
  EXPECT_EQ(GetActiveWindow(), main->GetHandle());
  script.refuse = false;
  timer.SetEnabled(true);
  EXPECT_EQ(dialog->ShowModal(), mrOk);
}
