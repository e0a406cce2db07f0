/*
 * Exercises the control layer through a real form: layout, parent changes, notifications, message
 * reflection, mouse, wheel and drag input, scaling, window keeping and reading order. A test
 * usually builds a small tree of panels and windowless graphics with the form as owner, changes
 * one of them, and checks the others for what should have spread. The test controls record the
 * messages they receive in a log, and Count tells how often one arrived, so tests clear the log or
 * note the count before the step they measure. Input tests show the form, call Settle, script the
 * input in screen coordinates, and call Settle again before they look at results.
 */
#include <gtest/gtest.h>

#include "VclTestSupport.h"
#include "backend/ScriptedInput.h"
#include "rtl/Reader.h"
#include "controls/Edit.h"
#include "vcl/Controls.h"
#include "vcl/StdCtrls.h"

namespace {

using ControlsTest = VclTest;

// The five children share one parent, so each expected rectangle depends on the others. Top and
// bottom take the full width, left and right get the height between them, and the client child
// gets the rest: at 400 x 300 that is 400 - 50 - 60 = 290 wide and 300 - 30 - 20 = 250 high,
// starting at (50, 30).
TEST_F(ControlsTest, AlignedChildrenShareTheClientAreaAndFollowItsSize) {
  TForm* form = NewForm();
  auto* parent = new TTestPanel(form);
  parent->SetParent(form);
  parent->SetBounds(0, 0, 400, 300);
  struct Case {
    const char* name;
    TAlign align;
    // Of the starting rectangle only the thickness across the aligned edge survives. The top child
    // keeps its height of 30 but loses its 50 offset and its width of 10; the left child keeps its
    // width of 50.
    TRect start;
    TRect at400x300;
    TRect at500x400;
  };
  const Case kCases[] = {
      {"top", alTop, Bounds(0, 50, 10, 30), Bounds(0, 0, 400, 30), Bounds(0, 0, 500, 30)},
      {"bottom", alBottom, Bounds(0, 0, 10, 20), Bounds(0, 280, 400, 20), Bounds(0, 380, 500, 20)},
      {"left", alLeft, Bounds(0, 0, 50, 10), Bounds(0, 30, 50, 250), Bounds(0, 30, 50, 350)},
      {"right", alRight, Bounds(0, 0, 60, 10), Bounds(340, 30, 60, 250), Bounds(440, 30, 60, 350)},
      {"client", alClient, Bounds(0, 0, 10, 10), Bounds(50, 30, 290, 250), Bounds(50, 30, 390, 350)},
  };
  std::vector<TTestPanel*> children;
  for (const Case& c : kCases) {
    auto* child = new TTestPanel(form);
    child->SetBoundsRect(c.start);
    // The alignment is set while the child still has no parent, so joining the parent has to be
    // enough to lay it out. The checks wait until all five are in, because a later sibling can
    // still shrink an earlier one's space.
    child->SetAlign(c.align);
    child->SetParent(parent);
    children.push_back(child);
  }
  for (size_t i = 0; i < children.size(); ++i) {
    SCOPED_TRACE(kCases[i].name);
    EXPECT_EQ(children[i]->GetBoundsRect(), kCases[i].at400x300);
  }
  parent->SetBounds(0, 0, 500, 400);
  for (size_t i = 0; i < children.size(); ++i) {
    SCOPED_TRACE(kCases[i].name);
    EXPECT_EQ(children[i]->GetBoundsRect(), kCases[i].at500x400);
  }
}

// The parent grows by 100 in both directions. One anchored edge of a pair moves the control or
// leaves it in place, both edges stretch it: anchored right, the left edge goes from 300 to 400;
// anchored left and right, the width goes from 380 to 480.
TEST_F(ControlsTest, AnchorsKeepTheirDistancesWhenTheParentResizes) {
  TForm* form = NewForm();
  auto* parent = new TTestPanel(form);
  parent->SetParent(form);
  parent->SetBounds(0, 0, 400, 300);
  struct Case {
    const char* name;
    TAnchors anchors;
    TRect start;
    TRect after;  // parent at 500 x 400
  };
  // With no anchors the centre keeps its share of the parent. The last control's centre starts at
  // (200, 150), half of 400 x 300, and ends at (250, 200), half of 500 x 400, while its size stays
  // 50 x 20.
  const Case kCases[] = {
      {"left top", {akLeft, akTop}, Bounds(10, 10, 50, 20), Bounds(10, 10, 50, 20)},
      {"right bottom", {akRight, akBottom}, Bounds(300, 250, 50, 20), Bounds(400, 350, 50, 20)},
      {"left right", {akLeft, akTop, akRight}, Bounds(10, 10, 380, 20), Bounds(10, 10, 480, 20)},
      {"all four", {akLeft, akTop, akRight, akBottom}, Bounds(10, 10, 380, 280), Bounds(10, 10, 480, 380)},
      {"none keeps the centre", {}, Bounds(175, 140, 50, 20), Bounds(225, 190, 50, 20)},
  };
  std::vector<TControl*> children;
  for (const Case& c : kCases) {
    // Cases anchored to the bottom use a windowless control and the others a windowed one, so both
    // kinds go through the same anchor arithmetic. The cast gives the two branches of the
    // conditional a common type.
    TControl* child = c.anchors.Contains(akBottom) ? static_cast<TControl*>(new TTestGraphic(form)) : new TTestPanel(form);
    child->SetParent(parent);
    // Bounds and anchors are set while the parent is still 400 x 300, since the expected values
    // measure the edge distances against that size.
    child->SetBoundsRect(c.start);
    child->SetAnchors(c.anchors);
    children.push_back(child);
  }
  parent->SetBounds(0, 0, 500, 400);
  for (size_t i = 0; i < children.size(); ++i) {
    SCOPED_TRACE(kCases[i].name);
    EXPECT_EQ(children[i]->GetBoundsRect(), kCases[i].after);
  }
  // Back to the first size: no drift from rounding.
  parent->SetBounds(0, 0, 400, 300);
  for (size_t i = 0; i < children.size(); ++i) {
    SCOPED_TRACE(kCases[i].name);
    EXPECT_EQ(children[i]->GetBoundsRect(), kCases[i].start);
  }
}

// The border takes 5 from each side, leaving 390 x 290. The left child would fill the 290 height
// but is held to its maximum of 100, and still takes a full column of 40 from the client child,
// which starts at 45 and is 390 - 40 = 350 wide.
TEST_F(ControlsTest, BorderWidthAndConstraintsLimitWhatAlignmentGives) {
  // A tree of controls with no form and no windows aligns all the same, and makes no window.
  TForm* form = NewForm();
  auto* parent = new TTestPanel(form);
  parent->SetBounds(0, 0, 400, 300);
  parent->SetBorderWidth(5);
  auto* left = new TTestPanel(form);
  left->GetConstraints()->SetMaxHeight(100);
  left->SetWidth(40);
  left->SetAlign(alLeft);
  left->SetParent(parent);
  auto* client = new TTestPanel(form);
  client->SetAlign(alClient);
  client->SetParent(parent);
  EXPECT_EQ(left->GetBoundsRect(), Bounds(5, 5, 40, 100));
  EXPECT_EQ(client->GetBoundsRect(), Bounds(45, 5, 350, 290));
  // A control is never given a negative size, however small its parent gets.
  parent->SetBounds(0, 0, 30, 8);
  // At 30 x 8 the plain arithmetic goes below zero: 30 - 10 - 40 = -20 for the width and 8 - 10 =
  // -2 for the height, so both have to be clamped.
  EXPECT_GE(client->GetWidth(), 0);
  EXPECT_GE(client->GetHeight(), 0);
  EXPECT_FALSE(parent->HandleAllocated());
  EXPECT_FALSE(form->HandleAllocated());
}

TEST_F(ControlsTest, ParentChangesAtRunTimeMoveTheWindowAndRefuseRings) {
  TForm* form = NewForm();
  form->Show();
  auto* a = new TTestPanel(form);
  a->SetParent(form);
  auto* b = new TTestPanel(form);
  b->SetParent(form);
  auto* child = new TTestPanel(form);
  child->SetParent(a);
  HWND handle = child->GetHandle();
  EXPECT_EQ(GetParent(handle), a->GetHandle());
  child->SetParent(b);
  EXPECT_EQ(b->GetControlCount(), 1);
  EXPECT_EQ(a->GetControlCount(), 0);
  // The handle is asked for again instead of reusing the earlier one, so the check holds whether
  // the move keeps the child's window or makes a new one.
  EXPECT_EQ(GetParent(child->GetHandle()), b->GetHandle());
  // By now child sits inside b, so making it the parent of b would close a ring, and b as its own
  // parent is the shortest ring. Both calls must throw before anything changes, which the last
  // check confirms: b is still on the form.
  EXPECT_THROW(b->SetParent(child), EInvalidOperation);
  EXPECT_THROW(b->SetParent(b), EInvalidOperation);
  EXPECT_EQ(b->GetParent(), form);
}

TEST_F(ControlsTest, StateChangesSendTheirNotificationsOnceAndHandThemDown) {
  TForm* form = NewForm();
  auto* parent = new TTestPanel(form);
  parent->SetParent(form);
  auto* follows = new TTestPanel(form);
  follows->SetParent(parent);
  auto* own = new TTestPanel(form);
  own->SetParent(parent);
  own->SetColor(clRed);
  own->GetFont()->SetSize(20);
  // Building the tree and giving own its colour and font already sent notifications. Clearing the
  // logs here makes the counts below cover just the parent's changes.
  for (TTestPanel* p : {parent, follows, own}) p->Log.clear();

  parent->SetColor(clBlue);
  // Setting the same value again must send nothing, so the count stays at 1 for the parent and for
  // the child that follows it. The child with its own colour is not notified at all.
  parent->SetColor(clBlue);
  EXPECT_EQ(parent->Count(CM_COLORCHANGED), 1);
  EXPECT_EQ(follows->GetColor(), clBlue);
  EXPECT_EQ(follows->Count(CM_COLORCHANGED), 1);
  EXPECT_EQ(own->GetColor(), clRed);
  EXPECT_EQ(own->Count(CM_COLORCHANGED), 0);

  parent->GetFont()->SetSize(14);
  EXPECT_EQ(parent->Count(CM_FONTCHANGED), 1);
  EXPECT_EQ(follows->GetFont()->GetSize(), 14);
  EXPECT_TRUE(follows->GetParentFont());
  EXPECT_EQ(own->GetFont()->GetSize(), 20);

  struct Case {
    const char* name;
    UINT msg;
    void (*change)(TTestPanel*);
  };
  // Each function applies its change twice, and the second call must stay silent. The lambdas
  // capture nothing, which lets them convert to the plain function pointer in Case.
  const Case kCases[] = {
      {"enabled", CM_ENABLEDCHANGED, [](TTestPanel* p) { p->SetEnabled(false); p->SetEnabled(false); }},
      {"visible", CM_VISIBLECHANGED, [](TTestPanel* p) { p->SetVisible(false); p->SetVisible(false); }},
      {"text", CM_TEXTCHANGED, [](TTestPanel* p) { p->SetText("abc"); p->SetText("abc"); }},
      {"show hint", CM_SHOWHINTCHANGED, [](TTestPanel* p) { p->SetShowHint(true); p->SetShowHint(true); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh panel per case keeps the changes apart; otherwise a panel disabled or hidden by one
    // case would carry that state into the next.
    auto* p = new TTestPanel(form);
    p->SetParent(parent);
    p->Log.clear();
    c.change(p);
    EXPECT_EQ(p->Count(c.msg), 1);
  }
}

TEST_F(ControlsTest, TextLivesInTheWindowOnceThereIsOne) {
  TForm* form = NewForm();
  form->Show();
  auto* panel = new TTestPanel(form);
  panel->SetParent(form);
  panel->SetText("before");
  HWND handle = panel->GetHandle();
  char buffer[32] = {};
  GetWindowText(handle, buffer, sizeof(buffer));
  EXPECT_STREQ(buffer, "before");
  panel->SetText("after");
  GetWindowText(handle, buffer, sizeof(buffer));
  EXPECT_STREQ(buffer, "after");
  EXPECT_EQ(panel->GetText(), "after");
}

// The help topic's kind follows the last of context and keyword set, except while a form is read,
// where the stored kind is taken as it stands.
TEST_F(ControlsTest, HelpTypeFollowsTheLastTopicSetOutsideLoading) {
  TForm* form = NewForm();
  auto* panel = new TTestPanel(form);
  EXPECT_EQ(panel->GetHelpType(), htContext);
  panel->SetHelpKeyword("convert");
  EXPECT_EQ(panel->GetHelpType(), htKeyword);
  panel->SetHelpContext(7);
  EXPECT_EQ(panel->GetHelpType(), htContext);
  delete panel;

  // The context is stored after the keyword, so applying the last-one-set rule during reading
  // would end at htContext. The stored htKeyword surviving next to a context of 12 shows that the
  // rule is off while loading.
  const char* text = R"(object HelpForm: TForm
  object Topic: TTestPanel
    HelpType = htKeyword
    HelpKeyword = 'convert'
    HelpContext = 12
  end
end)";
  ReadComponentFromText(text, form);
  auto* read = static_cast<TControl*>(form->FindComponent("Topic"));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetHelpType(), htKeyword);
  EXPECT_EQ(read->GetHelpKeyword(), "convert");
  EXPECT_EQ(read->GetHelpContext(), 12);
}

// Windows sends these messages to the parent, which has to find the child they concern and pass
// them on under their CN_ number. Where the child's handle sits depends on the message: in lParam
// for WM_COMMAND, WM_HSCROLL and the colour messages, in hwndFrom of the header for WM_NOTIFY, and
// in hwndItem for WM_DRAWITEM.
TEST_F(ControlsTest, ParentsReflectMessagesAboutChildWindowsBackToThem) {
  TForm* form = NewForm();
  form->Show();
  auto* parent = new TTestPanel(form);
  parent->SetParent(form);
  auto* child = new TTestPanel(form);
  child->SetParent(parent);
  HWND p = parent->GetHandle();
  HWND c = child->GetHandle();
  NMHDR header;
  header.hwndFrom = c;
  DRAWITEMSTRUCT draw;
  draw.CtlType = ODT_BUTTON;
  draw.hwndItem = c;
  struct Case {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    UINT reflected;
  };
  const Case kCases[] = {
      {WM_COMMAND, 7, reinterpret_cast<LPARAM>(c), CN_COMMAND},
      {WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header), CN_NOTIFY},
      {WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw), CN_DRAWITEM},
      {WM_HSCROLL, 0, reinterpret_cast<LPARAM>(c), CN_HSCROLL},
      {WM_CTLCOLOREDIT, 0, reinterpret_cast<LPARAM>(c), CN_CTLCOLOREDIT},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.msg);
    child->Log.clear();
    SendMessage(p, k.msg, k.wParam, k.lParam);
    EXPECT_EQ(child->Count(k.reflected), 1);
  }
  // CN_CTLCOLOR* answers the child's brush, with its colours set in the DC.
  child->SetColor(clYellow);
  HDC dc = GetDC(c);
  LRESULT brush = SendMessage(p, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(c));
  EXPECT_EQ(brush, reinterpret_cast<LRESULT>(child->GetBrush()->GetHandle()));
  // The DC holds a plain RGB value, so the control's colour goes through ColorToRGB before the two
  // are compared.
  EXPECT_EQ(GetBkColor(dc), ColorToRGB(clYellow));
  ReleaseDC(c, dc);
  // A notification from a window no control owns goes to the default procedure.
  header.hwndFrom = reinterpret_cast<HWND>(0x1234);
  EXPECT_EQ(SendMessage(p, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header)), 0);
}

// The form has no border, so its client area starts at its screen position (100, 100). The graphic
// covers client x 20 to 60 and y 30 to 50, which puts the press at (25, 35) inside it. Having no
// window of its own, it gets its mouse messages by way of the form.
TEST_F(ControlsTest, WindowlessChildTakesTheMouseFirstAndClicks) {
  TForm* form = NewForm(100, 100, 300, 200);
  form->SetBorderStyle(bsNone);
  auto* graphic = new TTestGraphic(form);
  graphic->SetParent(form);
  graphic->SetBounds(20, 30, 40, 20);
  int clicks = 0;
  struct Counter : TObject {
    int* count;
    void Click(TObject*) { ++*count; }
  } counter;
  counter.count = &clicks;
  graphic->SetOnClick(MakeEvent<&Counter::Click>(&counter));
  form->Show();
  Settle();
  POINT inside{100 + 25, 100 + 35};
  ScriptClick(inside);
  Settle();
  EXPECT_EQ(graphic->Count(WM_LBUTTONDOWN), 1);
  EXPECT_EQ(graphic->Count(WM_LBUTTONUP), 1);
  EXPECT_EQ(clicks, 1);
  // Pressed inside and released outside is no click.
  InputMouseButton(inside, MouseButton::Left, true);
  // Screen (300, 250) is client (200, 150): still on the form but well off the graphic. The button
  // is pressed and released in separate steps here because the pointer has to move in between.
  InputMouseMove({300, 250});
  InputMouseButton({300, 250}, MouseButton::Left, false);
  Settle();
  EXPECT_EQ(clicks, 1);
}

// The pointer visits the panel, which has a window, then the windowless graphic, then (5, 5),
// which lies outside the form altogether. Each move must produce the leave of the old control as
// well as the enter of the new one, including the last, where no control of the form takes over.
TEST_F(ControlsTest, MouseEnterAndLeaveFollowTheCursor) {
  TForm* form = NewForm(100, 100, 300, 200);
  form->SetBorderStyle(bsNone);
  auto* panel = new TTestPanel(form);
  panel->SetParent(form);
  panel->SetBounds(10, 10, 100, 50);
  auto* graphic = new TTestGraphic(form);
  graphic->SetParent(form);
  graphic->SetBounds(150, 10, 40, 20);
  form->Show();
  Settle();
  InputMouseMove({100 + 20, 100 + 20});
  Settle();
  EXPECT_EQ(panel->Count(CM_MOUSEENTER), 1);
  InputMouseMove({100 + 160, 100 + 15});
  Settle();
  EXPECT_EQ(panel->Count(CM_MOUSELEAVE), 1);
  EXPECT_EQ(graphic->Count(CM_MOUSEENTER), 1);
  InputMouseMove({5, 5});
  Settle();
  EXPECT_EQ(graphic->Count(CM_MOUSELEAVE), 1);
}

TEST_F(ControlsTest, DragFromOneControlDropsOnTheOneThatAccepts) {
  TForm* form = NewForm(100, 100, 300, 200);
  form->SetBorderStyle(bsNone);
  auto* source = new TTestPanel(form);
  source->SetParent(form);
  source->SetBounds(10, 10, 50, 50);
  source->SetDragMode(dmAutomatic);
  auto* target = new TTestGraphic(form);
  target->SetParent(form);
  target->SetBounds(150, 10, 50, 50);
  struct Log : TObject {
    TObject* dropped = nullptr;
    TObject* endTarget = nullptr;
    bool ended = false;
    // Accepting here is what lets the release count as a drop; the drag onto the bare form further
    // down has no such handler and ends as canceled.
    void Over(TObject*, TObject*, Integer, Integer, TDragState, bool& Accept) { Accept = true; }
    void Drop(TObject*, TObject* Source, Integer, Integer) { dropped = Source; }
    void End(TObject*, TObject* Target, Integer, Integer) {
      ended = true;
      endTarget = Target;
    }
  } log;
  target->SetOnDragOver(MakeEvent<&Log::Over>(&log));
  target->SetOnDragDrop(MakeEvent<&Log::Drop>(&log));
  source->SetOnEndDrag(MakeEvent<&Log::End>(&log));
  form->Show();
  Settle();
  // The press at client (20, 20) falls in the source and the release at (170, 30) in the target.
  // Automatic drag mode starts the drag from the press, with no call from the test.
  ScriptDrag({100 + 20, 100 + 20}, {100 + 170, 100 + 30});
  Settle();
  EXPECT_EQ(log.dropped, source);
  EXPECT_TRUE(log.ended);
  EXPECT_EQ(log.endTarget, target);
  // A finished drag must leave no global state behind: a remaining drag object or mouse capture
  // would affect later input.
  EXPECT_EQ(DragObject(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace

namespace {

TEST_F(ControlsTest, WheelGoesToTheControlUnderThePointerUpOrDown) {
  TForm* form = NewForm(100, 100, 300, 200);
  auto* panel = new TTestPanel(form);
  panel->SetParent(form);
  panel->SetBounds(10, 10, 100, 50);
  panel->SetTabStop(true);
  struct Wheel : TObject {
    std::vector<String> log;
    void Up(TObject*, TShiftState, TPoint, bool& Handled) {
      log.push_back("up");
      Handled = true;
    }
    void Down(TObject*, TShiftState, TPoint, bool& Handled) {
      log.push_back("down");
      Handled = true;
    }
  } wheel;
  panel->SetOnMouseWheelUp(MakeEvent<&Wheel::Up>(&wheel));
  panel->SetOnMouseWheelDown(MakeEvent<&Wheel::Down>(&wheel));
  form->Show();
  Settle();
  // This form keeps its default border, so the client origin is not simply its position of (100,
  // 100) and the point has to be converted by the panel.
  const TPoint over = panel->ClientToScreen(TPoint(20, 20));
  ScriptWheel({over.X, over.Y}, 1);
  // Two steps down in one call are expected to reach the handler once, so the log holds two
  // entries for three steps in total.
  ScriptWheel({over.X, over.Y}, -2);
  Settle();
  ASSERT_EQ(wheel.log.size(), 2u);
  EXPECT_EQ(wheel.log[0], "up");
  EXPECT_EQ(wheel.log[1], "down");
}

}  // namespace

namespace {

// Counts the drags that ended without a drop.
class TCancelCountingPanel : public TTestPanel {
 public:
  using TTestPanel::TTestPanel;
  Integer cancelled = 0;

 protected:
  // Replaces the inherited method without calling it. The drag ends over bare form, where nothing
  // accepts, so this must run once for the source.
  void DragCanceled() override { ++cancelled; }
};

TEST_F(ControlsTest, ADragDroppedNowhereIsCanceledForItsSource) {
  TForm* form = NewForm(100, 100, 300, 200);
  form->SetBorderStyle(bsNone);
  auto* source = new TCancelCountingPanel(form);
  source->SetParent(form);
  source->SetBounds(10, 10, 50, 50);
  source->SetDragMode(dmAutomatic);
  form->Show();
  Settle();
  ScriptDrag({100 + 20, 100 + 20}, {100 + 170, 100 + 30});
  Settle();
  EXPECT_EQ(source->cancelled, 1);
}

// Scaling by 3/2 applies to position and size alike. TRect takes edges where Bounds takes a size:
// the panel's right edge goes from 110 to 165 and the child's from 24 to 36. The child's own font
// grows from 10 to 15, while the panel must go on following its parent's font.
TEST_F(ControlsTest, ScaleByScalesBoundsChildrenAndOwnFontsOnly) {
  TForm* form = NewForm(100, 100, 300, 200);
  auto* panel = new TTestPanel(form);
  panel->SetParent(form);
  panel->SetBounds(10, 20, 100, 50);
  auto* child = new TTestPanel(form);
  child->SetParent(panel);
  child->SetBounds(4, 6, 20, 10);
  child->SetParentFont(false);
  child->GetFont()->SetSize(10);
  panel->ScaleBy(3, 2);
  EXPECT_EQ(panel->GetBoundsRect(), TRect(15, 30, 165, 105));
  EXPECT_EQ(child->GetBoundsRect(), TRect(6, 9, 36, 24));
  EXPECT_EQ(child->GetFont()->GetSize(), 15);
  EXPECT_TRUE(panel->GetParentFont());
}

}  // namespace

namespace {

TEST_F(ControlsTest, AKeptWindowOutlivesItsControlsTurnAndComesBackWithItsBoundsAndVisibility) {
  TForm* form = NewForm();
  form->SetBounds(0, 0, 300, 200);
  auto* panel = new TTestPanel(form);
  panel->SetParent(form);
  panel->SetBounds(10, 20, 60, 30);
  HWND first = panel->GetHandle();
  // Its canvas draws on that window until the window is set aside.
  auto* canvas = static_cast<TControlCanvas*>(panel->GetCanvas());
  // Makes the canvas take hold of the panel's window, so that setting the window aside has
  // something to undo.
  canvas->GetHandle();
  ASSERT_EQ(canvas->GetWindowHandle(), first);
  HWND kept = panel->SetAsideHandle();
  ASSERT_EQ(kept, first);
  EXPECT_EQ(canvas->GetWindowHandle(), nullptr) << "a canvas of the control no longer draws on the kept window";
  EXPECT_FALSE(panel->HandleAllocated());
  EXPECT_TRUE(IsWindow(kept));
  EXPECT_EQ(FindControl(kept), nullptr);
  // The count is kept as a baseline: the message sent to the kept window must not change it, and
  // the same message after the window is taken back must raise it by exactly one.
  int before = panel->Count(CM_BASE + 0x7F0);
  SendMessage(kept, CM_BASE + 0x7F0, 0, 0);
  EXPECT_EQ(panel->Count(CM_BASE + 0x7F0), before) << "a kept window no longer reaches its control";

  // The control works in a window of its own meanwhile; the kept one moves and hides.
  HWND other = panel->GetHandle();
  ASSERT_NE(other, kept);
  SetWindowPos(kept, nullptr, 40, 50, 70, 35, SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  // The control adopts the state the window has now, not the one it had when set aside: the new
  // bounds, and hidden because of SWP_HIDEWINDOW. The interim window goes, so the control ends up
  // with a single window.
  panel->TakeBackHandle(kept);
  EXPECT_FALSE(IsWindow(other)) << "the window it had is destroyed";
  EXPECT_EQ(panel->GetHandle(), kept);
  EXPECT_EQ(FindControl(kept), panel);
  EXPECT_EQ(panel->GetBoundsRect(), Bounds(40, 50, 70, 35));
  EXPECT_FALSE(panel->GetVisible());
  SendMessage(kept, CM_BASE + 0x7F0, 0, 0);
  EXPECT_EQ(panel->Count(CM_BASE + 0x7F0), before + 1);
  // This window belongs to the form and was never set aside by the panel, so it must be refused.
  EXPECT_THROW(panel->TakeBackHandle(form->GetHandle()), EInvalidOperation);
}

TEST_F(ControlsTest, AKeptEditAnswersAsAnEditAndDiesAsOne) {
  TForm* form = NewForm();
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  edit->SetMaxLength(12);
  edit->HandleNeeded();
  HWND kept = edit->SetAsideHandle();
  ASSERT_TRUE(kept);
  EXPECT_EQ(SendMessage(kept, EM_GETLIMITTEXT, 0, 0), 12) << "the class's own procedure answers";
  // Once set aside, the window is the caller's to destroy. The control is unaffected and makes
  // itself a new window when next asked for a handle.
  DestroyWindow(kept);
  EXPECT_FALSE(IsWindow(kept));
  EXPECT_NE(edit->GetHandle(), nullptr);
}

// A panel that frees a control while its own window is being destroyed, as a handler losing the
// focus to the going windows does.
class TFreeingPanel : public TTestPanel {
 public:
  using TTestPanel::TTestPanel;
  TEdit* Victim = nullptr;
  LRESULT* LimitAfterFree = nullptr;

 protected:
  void WndProc(TMessage& Message) override {
    // Windows sends WM_DESTROY to a parent before its child windows are destroyed, so the victim's
    // window still exists here. Its handle must be read before the delete, and clearing Victim
    // keeps the block from running twice. LimitAfterFree has to be set whenever Victim is.
    if (Message.Msg == WM_DESTROY && Victim) {
      HWND window = Victim->GetHandle();
      delete Victim;
      Victim = nullptr;
      *LimitAfterFree = SendMessage(window, EM_GETLIMITTEXT, 0, 0);
    }
    TTestPanel::WndProc(Message);
  }
};

TEST_F(ControlsTest, AnEditFreedWhileItsWindowGoesLeavesTheWindowToItsOwnClass) {
  TForm* form = NewForm();
  auto* panel = new TFreeingPanel(form);
  panel->SetParent(form);
  auto* edit = new TEdit(form);
  edit->SetParent(panel);
  edit->SetMaxLength(9);
  edit->HandleNeeded();
  // The limit starts at -1, a value no edit reports, so a WM_DESTROY branch that never ran cannot
  // pass for the expected 9.
  LRESULT limit = -1;
  panel->Victim = edit;
  panel->LimitAfterFree = &limit;
  DestroyWindow(panel->GetHandle());
  // The window outlived its control until its parent's went; the edit's own procedure still
  // answered, and so sees the window go (it frees its state then: the sanitizer run would see
  // that state leak otherwise).
  EXPECT_EQ(limit, 9);
}

// The reading order runs down the parent chain like the font and colour do: a control of its own
// mode stops following until ParentBiDiMode is switched on again, and a new parent hands its mode on.
TEST_F(ControlsTest, ReadingOrderFollowsTheParentChainUntilAControlSetsItsOwn) {
  TForm* form = NewForm();
  auto* outer = new TTestPanel(form);
  outer->SetParent(form);
  auto* inner = new TTestPanel(form);
  inner->SetParent(outer);
  auto* other = new TTestPanel(form);
  other->SetParent(form);
  other->SetBiDiMode(bdRightToLeftReadingOnly);

  // One change at the top has to reach inner through outer, two levels down. The panel named other
  // already set its own mode and so stays out of it.
  form->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(outer->GetBiDiMode(), bdRightToLeft);
  EXPECT_EQ(inner->GetBiDiMode(), bdRightToLeft);
  EXPECT_TRUE(inner->GetParentBiDiMode());
  EXPECT_FALSE(other->GetParentBiDiMode());
  EXPECT_EQ(other->GetBiDiMode(), bdRightToLeftReadingOnly);

  outer->SetBiDiMode(bdLeftToRight);
  EXPECT_FALSE(outer->GetParentBiDiMode());
  EXPECT_EQ(inner->GetBiDiMode(), bdLeftToRight);
  form->SetBiDiMode(bdRightToLeftNoAlign);
  EXPECT_EQ(outer->GetBiDiMode(), bdLeftToRight);

  // Following again takes effect at once: outer picks up the mode the form was given while outer
  // was not following, and hands it on to inner.
  outer->SetParentBiDiMode(true);
  EXPECT_EQ(outer->GetBiDiMode(), bdRightToLeftNoAlign);
  EXPECT_EQ(inner->GetBiDiMode(), bdRightToLeftNoAlign);

  inner->SetParent(other);
  EXPECT_EQ(inner->GetBiDiMode(), bdRightToLeftReadingOnly);
  EXPECT_TRUE(inner->GetParentBiDiMode());
}

}  // namespace
