// The page control as the clip editor uses it: loaded from a form resource, switching pages by
// click, keys and Ctrl+Tab with the focus following into the shown page, the veto, hidden tabs,
// page order, closing, colours and moving a page by dropping its tab; F1's help topic.

#include <gtest/gtest.h>

#include <functional>

#include "Screenshots.h"
#include "VclTestSupport.h"
#include "backend/ScriptedInput.h"
#include "rtl/ClassRegistry.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/controls/WbEdit.h"
#include "toolkit/controls/WbPanel.h"
#include "toolkit/controls/WbRadChk.h"
#include "toolkit/controls/WbSpnEdt.h"
#include "toolkit/controls/WbTabs.h"
#include "toolkit/controls/WbTrkBar.h"
#include "user/VirtualKeys.h"
#include "user/WindowStyles.h"
#include "user/WindowTree.h"
#include "vcl/ActnList.h"

class TClipPagesForm : public TForm {
  TAVREN_CLASS(TClipPagesForm, TForm)
 public:
  using TForm::TForm;
  TWbPageControl* pgcClip = nullptr;
  TWbTabSheet* tabEffect = nullptr;
  TWbTabSheet* tabTrim = nullptr;
  TWbTabSheet* tabCrop = nullptr;
  TWbMaskEdit* edtStart = nullptr;
  TWbSpinEdit* seLeft = nullptr;
  TWbTrackBar* trbBrightness = nullptr;
  std::vector<String> Events;
  bool Allow = true;

  void PagesChanging(TObject*, Integer NewIndex, bool& AllowChange) {
    Events.push_back("changing " + std::to_string(NewIndex));
    AllowChange = Allow;
  }
  void PagesChange(TObject*) { Events.push_back("change"); }
  void PagesPageChange(TObject*) { Events.push_back("page change"); }
};

TAVREN_CLASS_IMPL_PUBLISHED(TClipPagesForm,
    FIELD(pgcClip), FIELD(tabEffect), FIELD(tabTrim), FIELD(tabCrop), FIELD(edtStart), FIELD(seLeft),
    FIELD(trbBrightness), METHOD(PagesChanging), METHOD(PagesChange), METHOD(PagesPageChange))

// Opens the drop to the test.
class TDropPages : public TWbPageControl {
  TAVREN_CLASS(TDropPages, TWbPageControl)
 public:
  using TWbPageControl::TWbPageControl;
  using TWbCustomTabControl::DragDrop;
};
TAVREN_CLASS_IMPL(TDropPages)

namespace {

class WbPageControlTest : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    RegisterClasses({TClipPagesForm::ClassInfo()});
  }
  void Load() {
    Application()->CreateForm(form);
    forms.push_back(form);
    ASSERT_EQ(form->pgcClip->GetFixedDimension(), 19);
    form->Show();
    Settle();
  }
  POINT TabPoint(Integer Tab) {
    TRect r = form->pgcClip->TabClientRect(Tab);
    TPoint p = form->pgcClip->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    return {p.X, p.Y};
  }
  // A page control of its own with pages named by their captions.
  TDropPages* NewPages(std::initializer_list<const char*> captions) {
    TForm* f = NewForm();
    auto* pages = new TDropPages(f);
    pages->SetParent(f);
    pages->SetBounds(0, 0, 380, 260);
    for (const char* caption : captions) {
      auto* sheet = new TWbTabSheet(f);
      sheet->SetCaption(caption);
      sheet->SetParentPageControl(pages);
    }
    f->Show();
    Settle();
    return pages;
  }
  TClipPagesForm* form = nullptr;
};

}  // namespace

TEST_F(WbPageControlTest, TheClipEditorFormLoadsShowingTrimWithoutEvents) {
  Load();
  TWbPageControl* pages = form->pgcClip;
  EXPECT_EQ(pages->GetPageListCount(), 3);
  EXPECT_EQ(pages->GetActivePage(), form->tabTrim);
  EXPECT_EQ(pages->GetTabIndex(), 1);
  EXPECT_TRUE(form->tabTrim->GetVisible());
  EXPECT_FALSE(form->tabEffect->GetVisible());
  EXPECT_FALSE(form->tabCrop->GetVisible());
  EXPECT_TRUE(form->Events.empty());
  EXPECT_EQ(pages->GetTabStyle(), tsRoundCorners);
  EXPECT_FALSE(pages->GetUseColoredTabs());
  // The page fills the page rectangle.
  TRect page = pages->PageRect();
  EXPECT_EQ(form->tabTrim->GetLeft(), page.Left);
  EXPECT_EQ(form->tabTrim->GetTop(), page.Top);
  EXPECT_TRUE(SaveWindowShot(form->GetHandle(), "wb-tabs-clip-editor-form"));
}

// Written back, the form stores no page's visibility (the page control decides it) and reads
// back showing the same page.
TEST_F(WbPageControlTest, TheClipEditorFormIsWrittenAndReadBack) {
  Load();
  const String text = WriteComponentToText(form);
  EXPECT_EQ(text.find("Visible", text.find("object pgcClip")), String::npos) << text;
  auto* copy = new TClipPagesForm(Application());
  forms.push_back(copy);
  ReadComponentFromText(text, copy);
  EXPECT_EQ(copy->pgcClip->GetPageListCount(), 3);
  EXPECT_EQ(copy->pgcClip->GetActivePage(), copy->tabTrim);
  EXPECT_FALSE(copy->tabEffect->GetVisible());
  EXPECT_TRUE(copy->tabTrim->GetParentShowHint());
}

TEST_F(WbPageControlTest, ClicksKeysAndCtrlTabSwitchPagesAndTheVetoHolds) {
  Load();
  TWbPageControl* pages = form->pgcClip;
  ScriptClick(TabPoint(0));
  Settle();
  EXPECT_EQ(pages->GetActivePage(), form->tabEffect);
  EXPECT_EQ(form->Events, (std::vector<String>{"changing 0", "change", "page change"}));
  EXPECT_TRUE(form->tabEffect->GetVisible());
  EXPECT_FALSE(form->tabTrim->GetVisible());

  // Arrow keys on the focused control.
  pages->SetFocus();
  ScriptKeyPress(VK_RIGHT);
  Settle();
  EXPECT_EQ(pages->GetActivePage(), form->tabTrim);

  // Ctrl+Tab from inside a page: the next page, the focus moves into it.
  form->edtStart->SetFocus();
  Settle();
  ScriptKeyPress(VK_TAB, kCtrl);
  Settle();
  EXPECT_EQ(pages->GetActivePage(), form->tabCrop);
  EXPECT_TRUE(form->tabCrop->ContainsControl(form->GetActiveControl()));
  ScriptKeyPress(VK_TAB, kCtrl | kShift);
  Settle();
  EXPECT_EQ(pages->GetActivePage(), form->tabTrim);

  // A veto keeps the page and the tab.
  form->Allow = false;
  form->Events.clear();
  ScriptClick(TabPoint(2));
  Settle();
  EXPECT_EQ(pages->GetActivePage(), form->tabTrim);
  EXPECT_EQ(pages->GetTabIndex(), 1);
  EXPECT_EQ(form->Events, (std::vector<String>{"changing 2"}));
}

TEST_F(WbPageControlTest, HiddenTabsAreSkippedAndDeselectTheActivePage) {
  Load();
  TWbPageControl* pages = form->pgcClip;
  form->tabTrim->SetTabVisible(false);
  EXPECT_EQ(pages->GetTabIndex(), -1);
  EXPECT_EQ(pages->GetActivePage(), form->tabTrim);
  EXPECT_TRUE(form->tabTrim->GetVisible());
  EXPECT_EQ(pages->GetTabs()->GetCount(), 2);
  EXPECT_EQ(form->tabCrop->GetVisibleTabIndex(), 1);

  // The tab coming back is selected again through the ordinary selection, asked and told.
  form->Events.clear();
  form->tabTrim->SetTabVisible(true);
  EXPECT_EQ(pages->GetTabIndex(), 1);
  EXPECT_EQ(form->Events, (std::vector<String>{"changing 1", "change", "page change"}));
  pages->SetActivePage(form->tabEffect);
  form->tabTrim->SetTabVisible(false);
  pages->SelectAdjacentPage(true);
  EXPECT_EQ(pages->GetActivePage(), form->tabCrop);
  EXPECT_THROW(form->tabCrop->SetVisible(false), Exception);
}

// The page control rebuilds its tabs from the pages at every layout request, and paints around
// its pages, never over them.
TEST_F(WbPageControlTest, LayoutRequestsRebuildTheTabsFromThePages) {
  TDropPages* pages = NewPages({"One", "Two"});
  EXPECT_NE(GetWindowLong(pages->GetHandle(), GWL_STYLE) & WS_CLIPCHILDREN, 0);
  pages->GetTabs()->GetItems(0)->Caption = "Stray";
  pages->SetMargin(4);
  EXPECT_EQ(pages->GetTabs()->GetItems(0)->Caption, "One");
}

// A disabled page shows its controls as they are, yet none of them takes the mouse, the keys or
// the focus.
TEST_F(WbPageControlTest, ADisabledPageShowsItsControlsAsTheyAreAndTakesNoInput) {
  Load();
  form->tabTrim->SetEnabled(false);
  Settle();
  EXPECT_TRUE(form->edtStart->GetEnabled());
  EXPECT_FALSE(form->edtStart->CanFocus());
  const String before = form->edtStart->GetText();
  const TPoint centre =
      form->edtStart->ClientToScreen({form->edtStart->GetWidth() / 2, form->edtStart->GetHeight() / 2});
  ScriptClick({centre.X, centre.Y});
  ScriptTypeText("7");
  Settle();
  EXPECT_NE(GetFocus(), form->edtStart->GetHandle());
  EXPECT_EQ(form->edtStart->GetText(), before);
  form->tabTrim->SetEnabled(true);
  EXPECT_TRUE(form->edtStart->CanFocus());
}

// A page control and a page start in the button face colour, the control while it still follows
// its parent's; a page keeps its own colour when it joins a control of another.
TEST_F(WbPageControlTest, PagesAndTheirControlStartInTheButtonFaceColour) {
  TForm* f = NewForm();
  f->SetColor(TColor(0x00E0F0FF));
  auto* pages = new TWbPageControl(f);
  EXPECT_EQ(pages->GetColor(), clBtnFace);
  EXPECT_TRUE(pages->GetParentColor());
  pages->SetParent(f);
  EXPECT_EQ(pages->GetColor(), f->GetColor());
  pages->SetColor(TColor(0x00F6F5F2));
  auto* page = new TWbTabSheet(f);
  EXPECT_EQ(page->GetColor(), clBtnFace);
  page->SetParentPageControl(pages);
  EXPECT_EQ(page->GetColor(), clBtnFace);
}

// The next page from a start: back at the start without another page that qualifies is none.
TEST_F(WbPageControlTest, NextPageFromNeverAnswersItsStart) {
  TDropPages* pages = NewPages({"Effect", "Trim", "Crop"});
  TWbTabSheet* effect = pages->GetPageList(0);
  TWbTabSheet* trim = pages->GetPageList(1);
  TWbTabSheet* crop = pages->GetPageList(2);
  trim->SetTabVisible(false);
  crop->SetTabVisible(false);
  struct Case {
    TWbTabSheet* from;
    bool forward, checkTabVisible;
    TWbTabSheet* next;
  } cases[] = {
      {effect, true, true, nullptr}, {effect, false, true, nullptr}, {effect, true, false, trim},
      {effect, false, false, crop},  {trim, true, true, effect},     {nullptr, true, true, effect},
      {nullptr, false, false, crop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.from ? c.from->GetCaption() : "none") << c.forward << c.checkTabVisible);
    EXPECT_EQ(pages->NextPageFrom(c.from, c.forward, c.checkTabVisible), c.next);
  }
  pages->SetActivePage(effect);
  pages->SelectAdjacentPage(true);
  EXPECT_EQ(pages->GetActivePage(), effect);
}

TEST_F(WbPageControlTest, PageIndexOrderAndItsErrors) {
  TDropPages* pages = NewPages({"Effect", "Trim", "Crop"});
  TWbTabSheet* crop = pages->GetPageList(2);
  for (Integer bad : {-1, 3}) {
    try {
      crop->SetPageIndex(bad);
      ADD_FAILURE() << bad;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), std::to_string(bad) + " is an invalid PageIndex value. PageIndex must be between 0 and 2");
    }
  }
  EXPECT_EQ(crop->GetPageIndex(), 2);
  struct OrderLog : TObject {
    std::vector<std::pair<Integer, Integer>> moves;
    void Moved(TObject*, Integer From, Integer To) { moves.push_back({From, To}); }
  } log;
  pages->SetOnTabOrderChange(MakeEvent<&OrderLog::Moved>(&log));
  crop->SetPageIndex(0);
  EXPECT_EQ(pages->GetPageList(0), crop);
  EXPECT_EQ(pages->GetTabs()->GetItems(0)->Caption, "Crop");
  // Set to the index it has, the page is still told as moved.
  crop->SetPageIndex(0);
  EXPECT_EQ(log.moves, (std::vector<std::pair<Integer, Integer>>{{2, 0}, {0, 0}}));
}

TEST_F(WbPageControlTest, ClosingTheActiveTabSelectsTheOneBefore) {
  struct Case {
    Integer Closed, Then;
    const char* Shown;
  };
  for (const Case& c : {Case{2, 1, "Trim"}, Case{0, 0, "Trim"}}) {
    TDropPages* pages = NewPages({"Effect", "Trim", "Crop"});
    pages->SetShowCloseButton(true);
    struct Closer : TObject {
      void Close(TObject*, bool& Allow) { Allow = true; }
    } closer;
    pages->SetActivePagePosition(c.Closed);
    // Without an OnClose handler the button closes nothing.
    TWbTabCloseButton* button = pages->GetCloseButton();
    TPoint p = button->ClientToScreen({button->GetWidth() / 2, button->GetHeight() / 2});
    ScriptClick({p.X, p.Y});
    Settle();
    EXPECT_EQ(pages->GetPageListCount(), 3);
    pages->SetOnClose(MakeEvent<&Closer::Close>(&closer));
    ScriptClick({p.X, p.Y});
    Settle();
    EXPECT_EQ(pages->GetPageListCount(), 2);
    EXPECT_EQ(pages->GetTabIndex(), c.Then);
    ASSERT_NE(pages->GetActivePage(), nullptr);
    EXPECT_EQ(pages->GetActivePage()->GetCaption(), c.Shown);
    pages->SetOnClose({});
  }
}

TEST_F(WbPageControlTest, AColouredPageTurnsColouredTabsOn) {
  TDropPages* pages = NewPages({"Effect", "Trim"});
  pages->GetPageList(0)->SetColor(pages->GetColor());
  EXPECT_FALSE(pages->GetUseColoredTabs());
  pages->GetPageList(1)->SetColor(TColor(0xC0E0FF));
  EXPECT_TRUE(pages->GetUseColoredTabs());
  EXPECT_EQ(pages->GetTabs()->GetItems(1)->Color, TColor(0xC0E0FF));
}

TEST_F(WbPageControlTest, ADropOnAnotherTabMovesThePageThere) {
  TDropPages* pages = NewPages({"Effect", "Hidden", "Trim", "Crop"});
  pages->SetAllowTabDragging(true);
  pages->GetPageList(1)->SetTabVisible(false);
  pages->SetActivePagePosition(0);
  pages->RequestLayout();
  pages->UpdateLayout();
  // Tab 2 is the page "Crop" at page index 3 (the hidden page has no tab).
  TRect r = pages->TabClientRect(2);
  pages->DragDrop(pages, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  EXPECT_EQ(pages->GetPageList(3)->GetCaption(), "Effect");
  EXPECT_EQ(pages->GetActivePage()->GetCaption(), "Effect");
}

TEST_F(WbPageControlTest, DockedControlsGetPagesOfTheirOwn) {
  TDropPages* pages = NewPages({"Effect"});
  pages->SetDockSite(true);
  TForm* tool = NewForm(400, 100, 200, 150);
  tool->SetCaption("Levels\r\nmore");
  tool->Show();
  Settle();
  ASSERT_TRUE(tool->ManualDock(pages));
  Settle();
  ASSERT_EQ(pages->GetPageListCount(), 2);
  TWbTabSheet* page = pages->GetPageList(1);
  EXPECT_EQ(page->GetCaption(), "Levels\r\nmore");
  EXPECT_EQ(tool->GetParent(), page);
  EXPECT_EQ(tool->GetAlign(), alClient);
  EXPECT_EQ(pages->GetActivePage(), page);
  EXPECT_EQ(pages->GetTabIndex(), 1);
  // The client's first line of text names its tab; hiding it hides the tab.
  tool->SetCaption("Curves\nand more");
  EXPECT_EQ(page->GetCaption(), "Curves");
  EXPECT_EQ(pages->GetTabs()->GetItems(1)->Caption, "Curves");
  tool->SetVisible(false);
  EXPECT_FALSE(page->GetTabVisible());
  EXPECT_EQ(pages->GetTabs()->GetCount(), 1);
  tool->SetVisible(true);
  EXPECT_TRUE(page->GetTabVisible());
  // Docking it again into the same site changes nothing; floating it frees its page.
  ASSERT_TRUE(tool->ManualDock(pages));
  EXPECT_EQ(pages->GetPageListCount(), 2);
  ASSERT_TRUE(tool->ManualDock(nullptr));
  Settle();
  EXPECT_EQ(pages->GetPageListCount(), 1);
  EXPECT_EQ(pages->GetActivePage(), pages->GetPageList(0));
  EXPECT_NE(tool->GetParent(), static_cast<TWinControl*>(pages));

  // Floating a control whose page is not shown selects the page after the shown one, never the
  // page that goes.
  auto* second = new TWbTabSheet(pages->GetOwner());
  second->SetCaption("Trim");
  second->SetParentPageControl(pages);
  TWbTabSheet* first = pages->GetPageList(0);
  for (auto [shown, next] : {std::pair{first, second}, std::pair{second, first}}) {
    SCOPED_TRACE(shown->GetCaption());
    ASSERT_TRUE(tool->ManualDock(pages));
    Settle();
    pages->SetActivePage(shown);
    ASSERT_TRUE(tool->ManualDock(nullptr));
    Settle();
    EXPECT_EQ(pages->GetPageListCount(), 2);
    EXPECT_EQ(pages->GetActivePage(), next);
  }
}

class TFormWithPages : public TForm {
  TAVREN_CLASS(TFormWithPages, TForm)
 public:
  using TForm::TForm;
  TWbPageControl* Pages = nullptr;
  TWbTabSheet* First = nullptr;
  TWbTabSheet* Second = nullptr;
};
TAVREN_CLASS_IMPL_PUBLISHED(TFormWithPages, FIELD(Pages), FIELD(First), FIELD(Second))

TEST_F(WbPageControlTest, ActivePageDefaultWinsAfterLoadingAndHiddenPagesCanGiveUpTheirWindows) {
  RegisterClasses({TFormWithPages::ClassInfo()});
  auto* stored = new TFormWithPages(nullptr, 0);
  forms.push_back(stored);
  TReader reader(
      "object F: TFormWithPages\n"
      "  object Pages: TWbPageControl\n"
      "    ActivePage = First\n"
      "    ActivePageDefault = Second\n"
      "    object First: TWbTabSheet\n"
      "      Caption = 'First'\n"
      "    end\n"
      "    object Second: TWbTabSheet\n"
      "      Caption = 'Second'\n"
      "    end\n"
      "  end\n"
      "end\n");
  reader.ReadRootComponent(stored);
  ASSERT_NE(stored->Pages, nullptr);
  EXPECT_EQ(stored->Pages->GetActivePage(), stored->Second);
  EXPECT_EQ(stored->Pages->GetTabIndex(), 1);
  EXPECT_FALSE(stored->First->GetVisible());
  EXPECT_TRUE(stored->Second->GetVisible());

  stored->Show();
  Settle();
  stored->Pages->SetActivePage(stored->First);
  ASSERT_TRUE(stored->Second->HandleAllocated());
  stored->Pages->SetSaveResources(true);
  EXPECT_FALSE(stored->Second->HandleAllocated());
  EXPECT_TRUE(stored->First->HandleAllocated());
  stored->Pages->SetActivePage(stored->Second);
  EXPECT_FALSE(stored->First->HandleAllocated());
}

namespace {

class TFormWithHelp : public TForm {
  TAVREN_CLASS(TFormWithHelp, TForm)
 public:
  using TForm::TForm;
  TWbPageControl* Pages = nullptr;
  TWbCheckBox* Mute = nullptr;
  TWbCheckBox* Loud = nullptr;
};
TAVREN_CLASS_IMPL_PUBLISHED(TFormWithHelp, FIELD(Pages), FIELD(Mute), FIELD(Loud))

struct HelpLog : TObject {
  std::vector<intptr_t> contexts;
  bool Help(Word Command, intptr_t Data, bool& CallHelp) {
    if (Command == HELP_CONTEXT) contexts.push_back(Data);
    CallHelp = false;
    return true;
  }
};

}  // namespace

// F1 asks for the help topic of the control that has the keyboard, else of the nearest control
// around it that names one; a stored form keeps each control's own topic, not one an action gives.
TEST_F(WbPageControlTest, FOneAsksForTheHelpTopicOfTheFocusedControlOrTheNearestAroundIt) {
  RegisterClasses({TFormWithHelp::ClassInfo()});
  auto* stored = new TFormWithHelp(nullptr, 0);
  forms.push_back(stored);
  TReader reader(
      "object F: TFormWithHelp\n"
      "  object Pages: TWbPageControl\n"
      "    ActivePage = First\n"
      "    HelpContext = 30\n"
      "    object First: TWbTabSheet\n"
      "      object Mute: TWbCheckBox\n"
      "        HelpContext = 20\n"
      "      end\n"
      "      object Loud: TWbCheckBox\n"
      "        Top = 30\n"
      "      end\n"
      "    end\n"
      "  end\n"
      "end\n");
  reader.ReadRootComponent(stored);
  ASSERT_NE(stored->Mute, nullptr);
  EXPECT_EQ(stored->Pages->GetHelpContext(), 30);
  EXPECT_EQ(stored->Mute->GetHelpContext(), 20);
  EXPECT_EQ(stored->Loud->GetHelpContext(), 0);
  stored->Show();
  Settle();
  HelpLog log;
  Application()->SetOnHelp(MakeEvent<&HelpLog::Help>(&log));
  TAction action(stored);
  action.SetHelpContext(40);
  struct Step {
    const char* name;
    TWinControl* focus;
    std::function<void()> before;
    intptr_t context;
  } steps[] = {
      {"its own topic", stored->Mute, [] {}, 20},
      {"the page control's", stored->Loud, [] {}, 30},
      {"its action's", stored->Loud, [&] { stored->Loud->SetAction(&action); }, 40},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.before();
    step.focus->SetFocus();
    log.contexts.clear();
    ScriptKeyPress(VK_F1);
    Settle();
    EXPECT_EQ(log.contexts, std::vector<intptr_t>{step.context});
  }
  const String text = WriteComponentToText(stored);
  EXPECT_NE(text.find("HelpContext = 20"), String::npos) << text;
  const String loud = text.substr(text.find("object Loud"));
  EXPECT_EQ(loud.substr(0, loud.find("end")).find("HelpContext"), String::npos) << text;
  Application()->SetOnHelp(nullptr);
  stored->Loud->SetAction(nullptr);
}
