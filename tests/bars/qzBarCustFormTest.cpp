#include <gtest/gtest.h>

#include <vector>

#include "BarsTestSupport.h"
#include "backend/ScriptedInput.h"
#include "rtl/SysUtils.h"
#include "toolkit/bars/qzBarCustForm.h"
#include "toolkit/bars/qzBarCustFormPainters.h"
#include "toolkit/bars/qzBarItemControlSubItems.h"
#include "toolkit/bars/qzBarNameEd.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "user/Input.h"
#include "user/InputEvents.h"
#include "user/ModalResponder.h"
#include "user/Painting.h"

namespace {

// A command of its own kind that draws its row in the commands list as a green swatch.
class TSwatchCommand : public TqzBarButton {
  TAVREN_CLASS(TSwatchCommand, TqzBarButton)
 public:
  using TqzBarButton::TqzBarButton;
  void DrawCommandEntry(TCanvas* ACanvas, const TRect& R, bool) override {
    ACanvas->GetBrush()->SetColor(clLime);
    ACanvas->FillRect(R);
  }
};
TAVREN_CLASS_IMPL(TSwatchCommand)

class CustomizingForm : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    form->SetBounds(20, 20, 300, 200);
    form->Show();
    standard = AddBar("Standard", true);
    standard->SetPredefined(true);
    formatting = AddBar("Formatting", false);
    AddBar("Internal", true)->SetHidden(true);
    manager->GetCategories()->Add("File");
    for (const char* caption : {"&Open", "&Save", "Save &As"}) {
      TqzBarItem* item = manager->AddItem(TqzBarButton::ClassInfo());
      item->SetCaption(caption);
      item->SetCategory(1);
      item->SetDescription("Runs " + StripAccelChars(caption));
    }
    auto* edit = static_cast<TqzBarEdit*>(manager->AddItem(TqzBarEdit::ClassInfo()));
    edit->SetCaption("Find");
    edit->SetText("frames");
    edit->SetCategory(1);
    TqzBarItem* recent = manager->AddItem(TqzBarSubItem::ClassInfo());
    recent->SetCaption("Recent");
    recent->SetCategory(1);
  }
  void TearDown() override {
    SetModalResponder(nullptr);
    if (manager) manager->SetIsCustomizing(false);
    BarManagerOnForm::TearDown();
  }
  TqzBar* AddBar(const String& ACaption, bool AVisible) {
    TqzBar* bar = manager->GetBars()->AddBar();
    bar->SetCaption(ACaption);
    bar->SetVisible(AVisible);
    return bar;
  }
  TqzBarCustomizingForm* Open() {
    manager->SetIsCustomizing(true);
    Pump();
    return ActiveCustomizingForm();
  }
  std::vector<String> Rows(TListBox* AList) {
    std::vector<String> rows;
    for (Integer i = 0; i < AList->GetItems()->GetCount(); ++i) rows.push_back(AList->GetItems()->GetStrings(i));
    return rows;
  }
  POINT RowPoint(TListBox* AList, Integer ARow, Integer AX) {
    TRect r = AList->ItemRect(ARow);
    TPoint p = AList->ClientToScreen(TPoint(r.Left + AX, r.Top + r.Height() / 2));
    return POINT{p.X, p.Y};
  }
  TqzBar* standard = nullptr;
  TqzBar* formatting = nullptr;
};

TEST_F(CustomizingForm, OpensOnceListsTheUserBarsAndEndsCustomizingWhenClosed) {
  TqzBarCustomizingForm* custom = Open();
  ASSERT_NE(custom, nullptr);
  EXPECT_TRUE(custom->GetVisible());
  EXPECT_EQ(custom->GetCaption(), "Customize");
  EXPECT_EQ(manager->GetDesigner(), custom->GetSelectionController());
  // Hidden bars are not the user's; the first bar starts selected.
  EXPECT_EQ(Rows(custom->lbBarsList), (std::vector<String>{"Standard", "Formatting"}));
  EXPECT_TRUE(custom->lbBarsList->GetSelected(0));
  // The form waits with its owner form disabled.
  EXPECT_FALSE(IsWindowEnabled(form->GetHandle()));

  // A second manager asking to customize is refused while the form is open.
  TForm other(nullptr, 0);
  auto* otherManager = new TqzBarManager(&other);
  otherManager->SetIsCustomizing(true);
  EXPECT_FALSE(otherManager->GetIsCustomizing());
  EXPECT_EQ(ActiveCustomizingForm(), custom);

  custom->Close();
  Pump();
  EXPECT_EQ(ActiveCustomizingForm(), nullptr);
  EXPECT_FALSE(manager->GetIsCustomizing());
  EXPECT_EQ(manager->GetDesigner(), nullptr);
  EXPECT_TRUE(IsWindowEnabled(form->GetHandle()));
}

// While one manager customizes, another manager's toolbars are drawn double buffered.
TEST_F(CustomizingForm, AnotherManagersToolbarsAreDoubleBufferedWhileItLasts) {
  TForm other(nullptr, 0);
  other.SetBounds(340, 20, 200, 120);
  other.Show();
  auto* otherManager = new TqzBarManager(&other);
  TqzBar* bar = otherManager->GetBars()->AddBar();
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  TqzBarControl* window = bar->GetBarControl();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->GetDoubleBuffered());
  ASSERT_NE(Open(), nullptr);
  EXPECT_TRUE(window->GetDoubleBuffered());
  manager->SetIsCustomizing(false);
  Pump();
  EXPECT_FALSE(window->GetDoubleBuffered());
}

// A manager freed while it customizes takes its form along: another manager may customize next.
TEST_F(CustomizingForm, AManagerFreedWhileCustomizingTakesItsFormAlong) {
  ASSERT_NE(Open(), nullptr);
  delete manager;
  manager = nullptr;
  Pump();
  EXPECT_EQ(ActiveCustomizingForm(), nullptr);
  EXPECT_TRUE(IsWindowEnabled(form->GetHandle()));

  TForm other(nullptr, 0);
  auto* otherManager = new TqzBarManager(&other);
  otherManager->SetIsCustomizing(true);
  Pump();
  EXPECT_TRUE(otherManager->GetIsCustomizing());
  ASSERT_NE(ActiveCustomizingForm(), nullptr);
  EXPECT_EQ(ActiveCustomizingForm()->GetBarManager(), otherManager);
  otherManager->SetIsCustomizing(false);
}

// The toolbars show the commands kept for customizing while it lasts, and the menus open when it
// starts close.
TEST_F(CustomizingForm, ToolbarsShowTheCommandsKeptForCustomizingWhileItLasts) {
  TqzBarItem* open = manager->GetItem(0);
  TqzBarItem* save = manager->GetItem(1);
  save->SetVisible(ivInCustomizing);
  TqzBarItemLink* openLink = standard->GetItemLinks()->AddLinkForItem(open);
  TqzBarItemLink* saveLink = standard->GetItemLinks()->AddLinkForItem(save);
  auto* recent = static_cast<TqzBarSubItem*>(manager->GetItem(4));
  recent->GetItemLinks()->AddLinkForItem(manager->GetItem(2));
  TqzBarItemLink* recentLink = standard->GetItemLinks()->AddLinkForItem(recent);
  Pump();
  ASSERT_NE(openLink->GetControl(), nullptr);
  EXPECT_EQ(saveLink->GetControl(), nullptr);
  auto* recentControl = dynamic_cast<TqzBarSubItemControl*>(recentLink->GetControl());
  ASSERT_NE(recentControl, nullptr);
  recentControl->OpenSubMenu(false);
  Pump();
  ASSERT_NE(recentControl->GetSubMenu(), nullptr);

  ASSERT_NE(Open(), nullptr);
  ASSERT_NE(saveLink->GetControl(), nullptr);
  EXPECT_GT(saveLink->GetItemRect().Width(), 0);
  // The menu open before is gone (its opener is a new control now).
  for (TCustomqzBarControl* window : BarControlsOfManager(manager))
    EXPECT_EQ(dynamic_cast<TqzBarSubMenuControl*>(window), nullptr);

  manager->SetIsCustomizing(false);
  Pump();
  EXPECT_EQ(saveLink->GetControl(), nullptr);
  EXPECT_NE(openLink->GetControl(), nullptr);
}

TEST_F(CustomizingForm, TheSquareTogglesOnEveryPressTheCaptionOnDoubleClick) {
  TqzBarCustomizingForm* custom = Open();
  ASSERT_NE(custom, nullptr);
  TListBox* list = custom->lbBarsList;
  ScriptClick(RowPoint(list, 1, 4));
  Pump();
  EXPECT_TRUE(formatting->GetVisible());
  // Two presses of a double click on the square: shown and hidden again.
  ScriptDoubleClick(RowPoint(list, 1, 4));
  Pump();
  EXPECT_TRUE(formatting->GetVisible());
  // On the caption a double click toggles once.
  ScriptDoubleClick(RowPoint(list, 1, 40));
  Pump();
  EXPECT_FALSE(formatting->GetVisible());
  // A bar that may not be closed stays.
  standard->SetAllowClose(false);
  ScriptClick(RowPoint(list, 0, 4));
  Pump();
  EXPECT_TRUE(standard->GetVisible());
}

// Each toolbar row begins with its check box in the row-high square at the row's left edge.
TEST_F(CustomizingForm, TheCheckBoxOfAToolbarRowStandsInTheRowsSquare) {
  TqzBarCustomizingForm* custom = Open();
  ASSERT_NE(custom, nullptr);
  TListBox* list = custom->lbBarsList;
  const TRect row = list->ItemRect(1);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const uint32_t edge = GetRValue(shadow) << 16 | GetGValue(shadow) << 8 | GetBValue(shadow);
  EXPECT_EQ(WindowPixelAt(screen, list, TPoint(row.Left, (row.Top + row.Bottom) / 2)), edge);
}

// Bars on a form embedded in another: the outer window is the one the user would click and whose
// caption shows the program active, so it waits disabled under the dialog and hears of its
// activation.
TEST_F(CustomizingForm, BarsOnAnEmbeddedFormHoldTheOuterWindow) {
  TForm outer(nullptr, 0);
  outer.SetBounds(340, 20, 300, 200);
  outer.Show();
  auto* inner = new TForm(&outer, 0);
  inner->SetBorderStyle(bsNone);
  inner->SetParent(&outer);
  inner->SetBounds(0, 0, 200, 100);
  inner->Show();
  auto* innerManager = new TqzBarManager(inner);
  Pump();
  innerManager->SetIsCustomizing(true);
  Pump();
  TqzBarCustomizingForm* custom = ActiveCustomizingForm();
  ASSERT_NE(custom, nullptr);
  EXPECT_FALSE(IsWindowEnabled(outer.GetHandle()));
  SendMessage(custom->GetHandle(), WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_TRUE(outer.GetActive());
  SendMessage(custom->GetHandle(), WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_FALSE(outer.GetActive());
  innerManager->SetIsCustomizing(false);
  Pump();
  EXPECT_EQ(ActiveCustomizingForm(), nullptr);
  EXPECT_TRUE(IsWindowEnabled(outer.GetHandle()));
}

TEST_F(CustomizingForm, ToolbarButtonsFollowTheSelectionAndDeleteAsks) {
  TqzBarCustomizingForm* custom = Open();
  ASSERT_NE(custom, nullptr);
  // A bar loaded with the form keeps its name; one the user made may be renamed.
  custom->lbBarsList->SetSelected(0, true);
  custom->UpdateToolbarActions();
  EXPECT_FALSE(custom->aRenameToolBar->GetEnabled());
  EXPECT_FALSE(custom->BBarRename->GetEnabled());
  custom->lbBarsList->SetSelected(0, false);
  custom->lbBarsList->SetSelected(1, true);
  custom->UpdateToolbarActions();
  EXPECT_TRUE(custom->aRenameToolBar->GetEnabled());
  EXPECT_TRUE(custom->aDeleteToolBar->GetEnabled());

  std::vector<String> asked;
  Integer answer = IDCANCEL;
  SetModalResponder([&](const ModalRequest& ARequest) {
    asked.push_back(ARequest.text);
    return answer;
  });
  struct Case {
    std::vector<Integer> rows;
    const char* text;
  } cases[] = {{{1}, "Are you sure you want to delete the 'Formatting' toolbar?"},
               {{0, 1}, "Are you sure you want to delete selected toolbars?"}};
  for (const Case& c : cases) {
    asked.clear();
    for (Integer i = 0; i < 2; ++i) custom->lbBarsList->SetSelected(i, false);
    for (Integer row : c.rows) custom->lbBarsList->SetSelected(row, true);
    custom->aDeleteToolBar->Execute();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], c.text);
    EXPECT_EQ(manager->GetBars()->GetCount(), 3);  // Cancel keeps them
  }
  answer = IDOK;
  custom->aDeleteToolBar->Execute();
  Pump();
  EXPECT_EQ(manager->GetBars()->GetCount(), 1);
  EXPECT_TRUE(Rows(custom->lbBarsList).empty());
}

// After a delete the next row left below the focused one takes the selection, else the one above,
// so the keyboard can go on.
TEST_F(CustomizingForm, DeletedToolbarsHandTheSelectionToTheNextRow) {
  TqzBar* extra = AddBar("Extra", true);
  TqzBarCustomizingForm* custom = Open();
  ASSERT_NE(custom, nullptr);
  SetModalResponder([](const ModalRequest&) { return IDOK; });
  TListBox* list = custom->lbBarsList;
  ScriptClick(RowPoint(list, 1, 40));
  Pump();
  ASSERT_TRUE(manager->IsSelected(formatting));
  custom->aDeleteToolBar->Execute();
  Pump();
  EXPECT_EQ(Rows(list), (std::vector<String>{"Standard", "Extra"}));
  EXPECT_TRUE(manager->IsSelected(extra));
  EXPECT_TRUE(list->GetSelected(1));
  EXPECT_TRUE(custom->aDeleteToolBar->GetEnabled());
  custom->aDeleteToolBar->Execute();
  Pump();
  EXPECT_EQ(Rows(list), (std::vector<String>{"Standard"}));
  EXPECT_TRUE(manager->IsSelected(standard));
  EXPECT_TRUE(list->GetSelected(0));
}

// A bar selected elsewhere (on the bars themselves) is scrolled into the list's view.
TEST_F(CustomizingForm, ABarSelectedElsewhereIsScrolledIntoView) {
  std::vector<TqzBar*> more;
  for (Integer i = 0; i < 40; ++i) more.push_back(AddBar("Bar " + IntToStr(i), false));
  TqzBarCustomizingForm* custom = Open();
  ASSERT_NE(custom, nullptr);
  TListBox* list = custom->lbBarsList;
  Integer visible = list->GetClientHeight() / list->GetItemHeight();
  ASSERT_LT(visible, 30);
  for (Integer row : {35, 2, 41}) {
    manager->SelectComponent(custom->BarOfRow(row), 0);
    Pump();
    EXPECT_TRUE(list->GetSelected(row));
    EXPECT_LE(list->GetTopIndex(), row);
    EXPECT_LT(row, list->GetTopIndex() + visible);
  }
}

// A press on a command that leaves the drag rectangle carries the command onto a toolbar; a
// press that stays only selects it.
TEST_F(CustomizingForm, ACommandDraggedFromTheListJoinsAToolbar) {
  TqzBarCustomizingForm* custom = Open();
  ASSERT_NE(custom, nullptr);
  custom->SetBounds(form->GetLeft() + form->GetWidth() + 20, form->GetTop(), custom->GetWidth(), custom->GetHeight());
  custom->PageControl->SetActivePage(custom->tsItems);
  custom->lbCategories->SetItemIndex(1);
  custom->lbCategoriesClick(nullptr);
  // The program's own bar lies over the user's one.
  manager->GetBars()->GetBar(2)->SetVisible(false);
  Pump();
  TqzBarControl* window = standard->GetBarControl();
  ASSERT_NE(window, nullptr);
  TRect client = window->GetClientRect();
  TPoint target = window->ClientToScreen(TPoint((client.Left + client.Right) / 2, (client.Top + client.Bottom) / 2));
  ScriptClick(RowPoint(custom->lbItems, 1, 20));
  Pump();
  EXPECT_TRUE(manager->IsSelected(custom->ItemOfRow(1)));
  EXPECT_EQ(standard->GetItemLinks()->GetCount(), 0);
  // The press leaves the drag rectangle; the drag's own loop takes the moves after that.
  POINT from = RowPoint(custom->lbItems, 1, 20);
  InputMouseMove(from);
  InputMouseButton(from, MouseButton::Left, true);
  InputMouseMove({from.X - 20, from.Y});
  InputPause(1);
  InputMouseMove({target.X, target.Y});
  InputPause(1);
  InputMouseButton({target.X, target.Y}, MouseButton::Left, false);
  Pump();
  ASSERT_EQ(standard->GetItemLinks()->GetCount(), 1);
  EXPECT_EQ(standard->GetItemLinks()->GetLink(0)->GetItem()->GetCaption(), "&Save");
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(CustomizingForm, TheNameDialogRefusesEmptyAndDuplicateNames) {
  TqzBarCustomizingForm* custom = Open();
  ASSERT_NE(custom, nullptr);
  std::vector<String> typed;
  std::vector<String> messages;
  Integer nameAsks = 0;
  SetModalResponder([&](const ModalRequest& ARequest) -> int {
    if (ARequest.kind != "BarNameDialog") {
      messages.push_back(ARequest.text);
      return IDOK;
    }
    auto* dialog = static_cast<TqzBarNameEd*>(FindControl(ARequest.window));
    if (nameAsks >= static_cast<Integer>(typed.size())) return IDCANCEL;
    dialog->EName->SetText(typed[nameAsks++]);
    // OK is offered only with a name.
    if (dialog->EName->GetText().empty()) {
      EXPECT_FALSE(dialog->BOK->GetEnabled());
      return IDCANCEL;
    }
    return IDOK;
  });

  typed = {""};
  custom->aNewToolBar->Execute();
  EXPECT_EQ(manager->GetBars()->GetCount(), 3);

  // "Standard" is taken: the dialog says so and asks again; the second name is made.
  nameAsks = 0;
  typed = {"Standard", "Pictures"};
  custom->aNewToolBar->Execute();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "A toolbar named 'Standard' already exists. Type another name.");
  ASSERT_EQ(manager->GetBars()->GetCount(), 4);
  TqzBar* made = manager->GetBars()->GetBar(3);
  EXPECT_EQ(made->GetCaption(), "Pictures");
  EXPECT_TRUE(manager->IsSelected(made));

  // Renaming may keep the bar's own caption.
  messages.clear();
  nameAsks = 0;
  typed = {"Pictures"};
  for (Integer i = 0; i < custom->lbBarsList->GetItems()->GetCount(); ++i)
    custom->lbBarsList->SetSelected(i, custom->BarOfRow(i) == made);
  custom->aRenameToolBarExecute(nullptr);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(made->GetCaption(), "Pictures");
}

TEST_F(CustomizingForm, CommandsShowTheirCategoryAndDescription) {
  TqzBarCustomizingForm* custom = Open();
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(Rows(custom->lbCategories), (std::vector<String>{"Default", "File"}));
  custom->lbCategories->SetItemIndex(1);
  custom->lbCategoriesClick(nullptr);
  EXPECT_EQ(custom->lbItems->GetItems()->GetCount(), 5);
  custom->lbItems->SetItemIndex(1);
  custom->lbItemsClick(nullptr);
  EXPECT_EQ(custom->DescriptionLabel->GetCaption(), "Runs Save");
  EXPECT_TRUE(manager->IsSelected(custom->ItemOfRow(1)));
  // The selection holds one item and one bar.
  TList selected;
  manager->CollectDesignerSelection(&selected);
  EXPECT_EQ(selected.GetCount(), 2);
}

// The commands list leaves each row to its command, which draws itself through the look's painter.
TEST_F(CustomizingForm, EachCommandDrawsItsOwnRowInTheCommandsList) {
  manager->GetCategories()->Add("Swatches");
  TqzBarItem* swatch = manager->AddItem(TSwatchCommand::ClassInfo());
  swatch->SetCaption("Swatch");
  swatch->SetCategory(2);
  TqzBarItem* plain = manager->AddItem(TqzBarButton::ClassInfo());
  plain->SetCaption("Plain");
  plain->SetCategory(2);
  TqzBarCustomizingForm* custom = Open();
  ASSERT_NE(custom, nullptr);
  custom->PageControl->SetActivePage(custom->tsItems);
  custom->lbCategories->SetItemIndex(2);
  custom->lbCategoriesClick(nullptr);
  ASSERT_EQ(custom->ItemOfRow(0), swatch);
  ASSERT_EQ(custom->ItemOfRow(1), plain);
  custom->lbItems->SetItemIndex(-1);
  custom->lbItems->Invalidate();
  Pump();
  UpdateWindow(custom->lbItems->GetHandle());
  TRect first = custom->lbItems->ItemRect(0), second = custom->lbItems->ItemRect(1);
  EXPECT_EQ(WindowPixelAt(screen, custom->lbItems, TPoint(first.Left + 40, first.Top + 5)), 0x00FF00u);
  // A plain button's row is the painter's: its text area on the list's face.
  const uint32_t face = ColorToRGB(clBtnFace);
  EXPECT_EQ(WindowPixelAt(screen, custom->lbItems, TPoint(second.Right - 5, second.Top + 5)),
            ((face & 0xFF) << 16) | (face & 0xFF00) | ((face >> 16) & 0xFF));
}

// The wheel scrolls the list of commands under the mouse by the wheel's lines while the keyboard is
// on a button; with the keyboard in a list the list scrolls as lists do.
TEST_F(CustomizingForm, TheWheelScrollsTheListUnderTheMouseWhileTheKeyboardIsElsewhere) {
  for (Integer i = 0; i < 40; ++i) {
    TqzBarItem* item = manager->AddItem(TqzBarButton::ClassInfo());
    item->SetCaption("Command " + IntToStr(i));
    item->SetCategory(1);
  }
  TqzBarCustomizingForm* custom = Open();
  ASSERT_NE(custom, nullptr);
  custom->PageControl->SetActivePage(custom->tsItems);
  custom->lbCategories->SetItemIndex(1);
  custom->lbCategoriesClick(nullptr);
  Pump();
  custom->BClose->SetFocus();
  ASSERT_EQ(custom->lbItems->GetTopIndex(), 0);
  POINT over = RowPoint(custom->lbItems, 1, 10);
  const Integer lines = Mouse()->GetWheelScrollLines();
  SendMessage(custom->BClose->GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
              MAKELPARAM(over.X, over.Y));
  EXPECT_EQ(custom->lbItems->GetTopIndex(), lines);
  SendMessage(custom->BClose->GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(WHEEL_DELTA)),
              MAKELPARAM(over.X, over.Y));
  EXPECT_EQ(custom->lbItems->GetTopIndex(), 0);
}

TEST_F(CustomizingForm, OptionsFollowTheStyle) {
  manager->SetStyle(bmsStandard);
  TqzBarCustomizingForm* custom = Open();
  ASSERT_NE(custom, nullptr);
  EXPECT_TRUE(custom->StandardOptionsPanel->GetVisible());
  EXPECT_FALSE(custom->EnhancedOptionsPanel->GetVisible());
  // The resource lists four animations; the manager knows five.
  EXPECT_EQ(custom->ComboBoxMenuAnimations->GetItems()->GetCount(), 5);
  EXPECT_EQ(custom->ComboBoxMenuAnimations->GetItems()->GetStrings(4), "Fade");
  custom->ComboBoxMenuAnimations->SetItemIndex(4);
  custom->ComboBoxMenuAnimationsClick(custom->ComboBoxMenuAnimations);
  EXPECT_EQ(manager->GetMenuAnimations(), maFade);

  manager->SetStyle(bmsEnhanced);
  custom->RefreshOptions();
  EXPECT_FALSE(custom->StandardOptionsPanel->GetVisible());
  EXPECT_TRUE(custom->EnhancedOptionsPanel->GetVisible());
  custom->CBMenusShowRecentItemsFirst->SetChecked(false);
  EXPECT_FALSE(manager->GetMenusShowRecentItemsFirst());
  EXPECT_FALSE(custom->CBShowFullMenusAfterDelay->GetEnabled());
}

TEST_F(CustomizingForm, AnOpenFormShowsTheManagersNewOptionsAndFollowsItsOwnersWindow) {
  TqzBarCustomizingForm* custom = Open();
  ASSERT_NE(custom, nullptr);
  manager->SetShowHint(false);
  EXPECT_FALSE(custom->CBHint1->GetChecked());
  manager->SetMenuAnimations(maSlide);
  EXPECT_EQ(custom->ComboBoxMenuAnimations->GetItemIndex(), static_cast<Integer>(maSlide));
  for (bool shown : {true, false}) {
    manager->SetShowHelpButton(shown);
    EXPECT_EQ(custom->BHelp->GetVisible(), shown);
  }
  // The help button shows the manager's help glyph.
  TBitmap glyph;
  glyph.SetSize(12, 10);
  manager->SetHelpButtonGlyph(&glyph);
  EXPECT_EQ(custom->BHelp->GetGlyph()->GetWidth(), 12);
  EXPECT_EQ(custom->BHelp->GetGlyph()->GetHeight(), 10);
  // The owner's window hides and comes back: the customizing form goes and comes with it.
  WINDOWPOS pos{};
  pos.hwnd = form->GetHandle();
  pos.flags = SWP_HIDEWINDOW;
  manager->HandleOwnerMessage(form->GetHandle(), WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  EXPECT_FALSE(IsWindowVisible(custom->GetHandle()));
  pos.flags = SWP_SHOWWINDOW;
  manager->HandleOwnerMessage(form->GetHandle(), WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  EXPECT_TRUE(IsWindowVisible(custom->GetHandle()));
}

// The manager's form, disabled under the dialog, hears of each change of the dialog's
// activation, except the one that activates the form itself; what it passes back to the dialog
// is not passed on again.
TEST_F(CustomizingForm, TheManagersFormHearsOfTheDialogsActivation) {
  TqzBarCustomizingForm* custom = Open();
  ASSERT_NE(custom, nullptr);
  const HWND dialog = custom->GetHandle();
  const LPARAM formWnd = reinterpret_cast<LPARAM>(form->GetHandle());
  struct Step {
    const char* name;
    WPARAM state;
    LPARAM other;
    bool formActive;
  } steps[] = {
      {"left for another program", WA_INACTIVE, 0, false},
      {"activated", WA_ACTIVE, formWnd, true},
      {"left for the form itself", WA_INACTIVE, formWnd, true},
      {"left again", WA_INACTIVE, 0, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    SendMessage(dialog, WM_ACTIVATE, step.state, step.other);
    EXPECT_EQ(form->GetActive(), step.formActive);
  }
}

TEST_F(CustomizingForm, PicturesOfEachPage) {
  const String folder = TestOutputFolder();
  struct Look {
    TqzBarManagerStyle style;
    const char* name;
  } looks[] = {{bmsEnhanced, "enhanced"}, {bmsFlat, "flat"}, {bmsOffice11, "office11"}};
  for (const Look& look : looks) {
    manager->SetStyle(look.style);
    TqzBarCustomizingForm* custom = Open();
    ASSERT_NE(custom, nullptr);
    custom->lbCategories->SetItemIndex(1);
    custom->lbCategoriesClick(nullptr);
    custom->lbItems->SetItemIndex(1);
    custom->lbItemsClick(nullptr);
    const char* pages[] = {"toolbars", "commands", "options"};
    for (Integer i = 0; i < 3; ++i) {
      custom->PageControl->SetActivePageIndex(i);
      Pump();
      EXPECT_TRUE(screen.SaveWindowPng(custom->GetHandle(),
                                       folder + "/customizing-" + look.name + "-" + pages[i] + ".png"));
    }
    manager->SetIsCustomizing(false);
    Pump();
  }
}

}  // namespace
