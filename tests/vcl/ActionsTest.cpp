/*
 * Checks how actions drive controls, groups, targets and action lists. A control linked to an
 * action takes over its caption and enabled state and runs it when clicked, unless the control has
 * a click handler of its own. An action without handlers looks for a target among the active form
 * and its controls, which the tests follow through logging subclasses and counters. The last test
 * reads an action list from form text and watches its actions being updated once the form shows.
 */
#include <gtest/gtest.h>

#include "VclTestSupport.h"
#include "rtl/Reader.h"
#include "vcl/ActnList.h"
#include "vcl/ImgList.h"
#include "vcl/StdCtrls.h"

namespace {

using ActionsTest = VclTest;

// Two separate counts tell which route a click took: through the action or through the control's
// own handler.
struct Counter : TObject {
  int executed = 0;
  int clicked = 0;
  void Execute(TObject*) { ++executed; }
  void Click(TObject*) { ++clicked; }
};

TEST_F(ActionsTest, ControlShowsItsActionUntilItTakesAValueOfItsOwn) {
  TForm* form = NewForm();
  auto* action = new TAction(form);
  Counter counter;
  action->SetCaption("Convert");
  action->SetOnExecute(MakeEvent<&Counter::Execute>(&counter));
  auto* panel = new TTestPanel(form);
  panel->SetParent(form);
  panel->SetAction(action);
  EXPECT_EQ(panel->GetCaption(), "Convert");
  panel->Click();
  EXPECT_EQ(counter.executed, 1);

  action->SetEnabled(false);
  EXPECT_FALSE(panel->GetEnabled());
  panel->Click();  // a disabled action does not run
  EXPECT_EQ(counter.executed, 1);
  action->SetEnabled(true);

  action->SetCaption("Start");
  EXPECT_EQ(panel->GetCaption(), "Start");

  // A click handler of its own runs instead of the action.
  panel->SetOnClick(MakeEvent<&Counter::Click>(&counter));
  panel->Click();
  EXPECT_EQ(counter.clicked, 1);
  // The action is still linked at this point; its unchanged count shows that the control's handler
  // replaced the call instead of adding to it.
  EXPECT_EQ(counter.executed, 1);

  // The panel still refers to the action when it is freed, and must drop both the action and the
  // link. Its own click handler does not depend on them, so the next click raises the count to 2.
  delete action;
  EXPECT_EQ(panel->GetAction(), nullptr);
  EXPECT_EQ(panel->GetActionLink(), nullptr);
  panel->Click();
  EXPECT_EQ(counter.clicked, 2);
}

TEST_F(ActionsTest, AutoCheckInAGroupLeavesOneChecked) {
  TForm* form = NewForm();
  TAction* actions[3];
  // The loop variable is a reference to the pointer, so assigning to it fills the array.
  for (auto*& a : actions) {
    a = new TAction(form);
    a->SetGroupIndex(1);
    a->SetAutoCheck(true);
  }
  // Running action 0 checks it; running action 2 then checks that one and clears action 0, as they
  // share group 1. Action 1 never runs and stays unchecked.
  actions[0]->Execute();
  actions[2]->Execute();
  EXPECT_FALSE(actions[0]->GetChecked());
  EXPECT_FALSE(actions[1]->GetChecked());
  EXPECT_TRUE(actions[2]->GetChecked());
  actions[2]->Execute();  // a checked radio action stays checked
  EXPECT_TRUE(actions[2]->GetChecked());
}

// Takes one component as its target and logs what it does there.
class TTargetAction : public TAction {
 public:
  using TAction::TAction;
  TComponent* target = nullptr;
  std::vector<String> log;
  // A null target is refused even while target itself is null. Because only the chosen component
  // is accepted, the two methods below can cast to TComponent without a check.
  bool HandlesTarget(TObject* Target) override { return Target && Target == target; }
  void ExecuteTarget(TObject* Target) override { log.push_back("execute " + static_cast<TComponent*>(Target)->GetName()); }
  void UpdateTarget(TObject* Target) override { log.push_back("update " + static_cast<TComponent*>(Target)->GetName()); }
};

TEST_F(ActionsTest, AnActionWithoutHandlersIsOfferedToTheActiveFormsControls) {
  TForm* form = NewForm();
  form->SetName("form");
  auto* active = new TEdit(form);
  active->SetName("active");
  active->SetParent(form);
  auto* box = new TTestPanel(form);
  box->SetName("box");
  box->SetParent(form);
  box->SetBounds(0, 40, 200, 100);
  auto* inner = new TTestPanel(form);
  inner->SetName("inner");
  inner->SetParent(box);
  auto* hidden = new TTestPanel(form);
  hidden->SetName("hidden");
  hidden->SetParent(form);
  // Only the parent is hidden; deep keeps its own visible flag, so its case below tests that the
  // search stops at a hidden parent.
  hidden->SetVisible(false);
  auto* deep = new TTestPanel(form);
  deep->SetName("deep");
  deep->SetParent(hidden);
  // The search for a target starts from the active form, so the form must be shown and the focus
  // settled before any action runs.
  form->Show();
  active->SetFocus();
  Settle();
  ASSERT_EQ(form->GetActiveControl(), active);

  auto* action = new TTargetAction(form);
  Counter counter;
  struct Case {
    TComponent* target;
    std::vector<String> log;  // Execute updates first
  };
  const Case cases[] = {
      {active, {"update active", "execute active"}},
      {form, {"update form", "execute form"}},
      {inner, {"update inner", "execute inner"}},
      // Hidden controls, and what they hold, are no targets.
      {hidden, {}},
      {deep, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target->GetName());
    action->target = c.target;
    action->log.clear();
    // Execute answers whether a target took the action, so an empty expected log goes with false.
    EXPECT_EQ(action->Execute(), !c.log.empty());
    EXPECT_EQ(action->log, c.log);
  }

  // A disabled action is updated but runs nowhere; one with handlers of its own is offered to
  // no target.
  action->target = active;
  action->log.clear();
  action->SetEnabled(false);
  EXPECT_FALSE(action->Execute());
  EXPECT_EQ(action->log, std::vector<String>{"update active"});
  action->SetEnabled(true);
  action->log.clear();
  action->SetOnExecute(MakeEvent<&Counter::Execute>(&counter));
  action->SetOnUpdate(MakeEvent<&Counter::Click>(&counter));
  EXPECT_TRUE(action->Execute());
  EXPECT_EQ(counter.executed, 1);
  // Here clicked counts calls of OnUpdate: Execute updates the action once before running it.
  EXPECT_EQ(counter.clicked, 1);
  EXPECT_TRUE(action->log.empty());
}

struct UpdateLog : TObject {
  std::vector<String> updated;
  void Update(TObject* Sender) { updated.push_back(static_cast<TComponent*>(Sender)->GetName()); }
};

TEST_F(ActionsTest, AnActionListStreamsItsActionsAndUpdatesThemWhileItsFormShows) {
  TForm* form = NewForm();
  // Pictures and the actions are found by name later, and the Images line refers to another
  // component of the same text by its name.
  ReadComponentFromText(R"(object ListForm: TForm
  object Pictures: TImageList
  end
  object Actions: TActionList
    Images = Pictures
    object aFirst: TAction
      Caption = 'First'
    end
    object aSecond: TAction
      Caption = 'Second'
    end
  end
end)", form);
  auto* list = static_cast<TActionList*>(form->FindComponent("Actions"));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->GetActionCount(), 2);
  EXPECT_EQ(list->GetAction(1)->GetCaption(), "Second");
  // Although the action stands inside the list in the text, the form owns it; the list is only its
  // parent component.
  EXPECT_EQ(list->GetAction(0)->GetOwner(), form);
  EXPECT_EQ(list->GetAction(0)->GetParentComponent(), list);
  EXPECT_EQ(list->GetImages(), form->FindComponent("Pictures"));

  UpdateLog log;
  for (Integer i = 0; i < 2; ++i) list->GetAction(i)->SetOnUpdate(MakeEvent<&UpdateLog::Update>(&log));
  Settle();
  EXPECT_TRUE(log.updated.empty());  // the form is not shown
  form->Show();
  Settle();
  // Updating may repeat while the form shows, so the test asks for at least two entries and checks
  // the order of the first two.
  ASSERT_GE(log.updated.size(), 2u);
  EXPECT_EQ(log.updated[0], "aFirst");
  EXPECT_EQ(log.updated[1], "aSecond");

  // An action freed leaves its list; freed images leave it too.
  delete list->GetAction(0);
  EXPECT_EQ(list->GetActionCount(), 1);
  delete form->FindComponent("Pictures");
  EXPECT_EQ(list->GetImages(), nullptr);
}

}  // namespace
