// The published shell folder tree: its Path, its root and a picture of it.

#include <sys/stat.h>
#include <unistd.h>

#include "EditorsTestSupport.h"
#include "ShellScratchHome.h"
#include "backend/ScriptedInput.h"
#include "rtl/FileUtils.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/editors/kvShellTreeView.h"
#include "vcl/ImgList.h"

namespace {

// Counts the tree's selection changes.
class TChangeCounter : public TObject {
 public:
  Integer changes = 0;
  void Changed(TObject*, TTreeNode*) { ++changes; }
};

class ShellTreeView : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    scratch = std::make_unique<ScratchHome>(
        std::initializer_list<const char*>{"Videos/Holidays/2019", "Videos/Holidays/2020", "Videos/private",
                                           "Music", "Documents/Letters", "Pictures"},
        std::initializer_list<std::pair<const char*, std::string>>{{"Videos/.hidden", "private\n"},
                                                                   {"Videos/clip.mp4", "x"}});
    home = scratch->home;
    view = new TkvShellTreeView(form);
    view->GetOptions()->SetShowNonFolders(false);
    view->GetRoot()->SetBrowseFolder(bfProfile);
    view->SetBounds(10, 10, 260, 240);
  }
  void TearDown() override {
    delete view;
    scratch.reset();
    EditorsTest::TearDown();
  }
  void ShowView() {
    view->SetParent(form);
    form->Show();
    Pump();
  }
  std::unique_ptr<ScratchHome> scratch;
  String home;
  TkvShellTreeView* view = nullptr;
};

// A path written before the tree has a window is not kept; with the window and nothing selected,
// the empty path is the current one and writing it selects nothing.
TEST_F(ShellTreeView, PathWrittenBeforeTheWindowIsIgnored) {
  TChangeCounter counter;
  view->SetOnChange(MakeEvent<&TChangeCounter::Changed>(&counter));
  view->SetPath(home + "/Videos/Holidays");
  EXPECT_EQ(view->GetPath(), "");
  view->SetParent(form);
  view->GetInnerTree()->HandleNeeded();  // not shown, so not focused: nothing is selected
  Pump();
  ASSERT_NE(view->GetInnerTree()->GetItems()->GetFirstNode(), nullptr);
  EXPECT_EQ(view->GetInnerTree()->GetSelected(), nullptr);
  view->SetPath("");
  EXPECT_EQ(view->GetInnerTree()->GetSelected(), nullptr);
  EXPECT_EQ(counter.changes, 0);
  view->SetPath(home + "/Videos/Holidays");
  EXPECT_EQ(view->GetPath(), home + "/Videos/Holidays");
  EXPECT_GT(counter.changes, 0);
  view->SetOnChange({});
}

// The window's tip styles follow the info-tip switch and the options' tool-tip switch, also
// when either changes once the window exists.
TEST_F(ShellTreeView, TipStylesFollowInfoTipsAndTheToolTipOption) {
  ShowView();
  HWND window = view->GetInnerTree()->GetHandle();
  auto tips = [&] { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & (TVS_NOTOOLTIPS | TVS_INFOTIP); };
  struct Case {
    bool infoTips, toolTip;
    DWORD style;
  } cases[] = {{false, false, TVS_NOTOOLTIPS}, {true, false, TVS_INFOTIP}, {true, true, TVS_INFOTIP},
               {false, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.infoTips << c.toolTip);
    view->SetShowInfoTips(c.infoTips);
    view->GetOptions()->SetShowToolTip(c.toolTip);
    EXPECT_EQ(tips(), c.style);
  }
}

TEST_F(ShellTreeView, PathSelectsFoldersBelowTheRootOnly) {
  ShowView();
  TChangeCounter counter;
  view->SetOnChange(MakeEvent<&TChangeCounter::Changed>(&counter));
  view->SetPath(home + "/Documents/Letters");
  EXPECT_EQ(view->GetPath(), home + "/Documents/Letters");
  const Integer after = counter.changes;
  EXPECT_GT(after, 0);
  view->SetPath(home + "/Documents/Letters");  // the same path again does nothing
  EXPECT_EQ(counter.changes, after);
  view->SetOnChange({});
  view->SetPath("/");  // outside the root
  view->SetPath(home + "/Nowhere");
  EXPECT_EQ(view->GetPath(), home + "/Documents/Letters");
  // A hidden folder parses, but the tree shows no node for it: the way stops at its parent.
  view->SetPath(home + "/Videos/private");
  EXPECT_EQ(view->GetPath(), home + "/Videos");
}

// The root given is the tree's from then on (the tree frees it: a leak check sees a copy), and
// its later changes reach the tree; options are copied.
TEST_F(ShellTreeView, AssignedRootIsTheTreesAndOptionsAreCopied) {
  ShowView();
  auto* mine = new TkvShellTreeRoot(nullptr, nullptr);
  mine->SetBrowseFolder(bfCustomPath);
  mine->SetCustomPath(home + "/Videos");
  view->SetRoot(mine);
  EXPECT_EQ(view->GetRoot(), mine);
  TTreeNode* first = view->GetInnerTree()->GetItems()->GetFirstNode();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetText(), "Videos");
  mine->SetCustomPath(home + "/Documents");
  first = view->GetInnerTree()->GetItems()->GetFirstNode();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetText(), "Documents");
  mine->SetCustomPath(home + "/Videos");
  TkvShellTreeViewOptions options(nullptr);
  options.SetShowNonFolders(true);
  view->SetOptions(&options);
  EXPECT_NE(view->GetOptions(), &options);
  EXPECT_TRUE(view->GetOptions()->GetShowNonFolders());
  first = view->GetInnerTree()->GetItems()->GetFirstNode();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetCount(), 2);  // Holidays and clip.mp4
}

TEST_F(ShellTreeView, ChangeDelayReportsWhereTheSelectionStops) {
  view->SetChangeDelay(300);
  ShowView();
  TChangeCounter counter;
  view->SetOnChange(MakeEvent<&TChangeCounter::Changed>(&counter));
  // A path the program sets is reported at once, each node on the way.
  view->SetPath(home + "/Documents");
  const Integer set = counter.changes;
  EXPECT_GE(set, 1);
  // Keys moving on within the delay: one change, where they stop.
  view->GetInnerTree()->SetFocus();
  Pump();
  ScriptKeyPress(VK_DOWN);
  ScriptKeyPress(VK_DOWN);
  Pump();
  EXPECT_EQ(counter.changes, set);
  PassTime(200);
  EXPECT_EQ(counter.changes, set);
  PassTime(200);
  EXPECT_EQ(counter.changes, set + 1);
  EXPECT_EQ(view->GetPath(), home + "/Pictures");
  PassTime(1000);
  EXPECT_EQ(counter.changes, set + 1);
  view->SetOnChange({});
}

// The drag settings given are the tree's from then on, and their changes reach it.
TEST_F(ShellTreeView, AssignedDragSettingsAreTheTreesAndCanStopDragging) {
  ShowView();
  auto* mine = new TkvDragDropSettings;
  mine->SetAllowDragObjects(false);
  view->SetDragDropSettings(mine);
  EXPECT_EQ(view->GetDragDropSettings(), mine);
  TTreeNode* first = view->GetInnerTree()->GetItems()->GetFirstNode();
  first->Expand(false);
  Pump();
  auto centre = [&](TTreeNode* Node) {
    TRect r = Node->DisplayRect(true);
    TPoint p = view->GetInnerTree()->ClientToScreen(TPoint(r.Left + 4, (r.Top + r.Bottom) / 2));
    return POINT{p.X, p.Y};
  };
  auto nodeNamed = [&](const char* Name) {
    for (Integer i = 0; i < first->GetCount(); ++i)
      if (first->GetItem(i)->GetText() == Name) return first->GetItem(i);
    return static_cast<TTreeNode*>(nullptr);
  };
  // Without dragging the press selects at once and nothing moves.
  ScriptDrag(centre(nodeNamed("Music")), centre(nodeNamed("Pictures")), 6);
  Pump();
  EXPECT_TRUE(DirectoryExists(home + "/Music"));
  // Allowed again, the folder moves (a while later: no double click).
  PassTime(1000);
  mine->SetAllowDragObjects(true);
  ScriptDrag(centre(nodeNamed("Music")), centre(nodeNamed("Pictures")), 6);
  Pump();
  PassTime(300);
  EXPECT_TRUE(DirectoryExists(home + "/Pictures/Music"));
  EXPECT_FALSE(DirectoryExists(home + "/Music"));
}

// The drag settings store what differs from their defaults, and Scroll always; a drag entering
// is offered the default effect, items dragged out the effects allowed.
TEST_F(ShellTreeView, DragSettingsStoreTheirEffectsAndScroll) {
  view->SetName("Folders");
  const String plain = WriteComponentToText(view);
  EXPECT_NE(plain.find("  DragDropSettings.Scroll = False\n"), String::npos) << plain;
  EXPECT_EQ(plain.find("DragDropSettings.DefaultDropEffect"), String::npos) << plain;
  EXPECT_EQ(plain.find("DragDropSettings.DropEffect"), String::npos) << plain;
  EXPECT_EQ(view->GetDragDropSettings()->GetDefaultEffect(), DROPEFFECT_MOVE);
  EXPECT_EQ(view->GetDragDropSettings()->GetAllowedEffects(), DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);

  struct Case {
    TkvDropEffect effect;
    DWORD dropEffect;
    const char* text;
  } cases[] = {{deCopy, DROPEFFECT_COPY, "deCopy"}, {deMove, DROPEFFECT_MOVE, "deMove"}, {deLink, DROPEFFECT_LINK, "deLink"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TkvDragDropSettings* settings = view->GetDragDropSettings();
    settings->SetDefaultDropEffect(c.effect);
    settings->SetDropEffect({c.effect});
    settings->SetScroll(true);
    const String text = WriteComponentToText(view);
    std::unique_ptr<TkvShellTreeView> copy(new TkvShellTreeView(nullptr));
    ReadComponentFromText(text, copy.get());
    TkvDragDropSettings* read = copy->GetDragDropSettings();
    EXPECT_EQ(read->GetDefaultDropEffect(), c.effect) << text;
    EXPECT_EQ(read->GetDefaultEffect(), c.dropEffect);
    EXPECT_EQ(read->GetAllowedEffects(), c.dropEffect);
    EXPECT_TRUE(read->GetScroll());
  }
}

// StateImages reach the inner tree's window, also when set before it exists, make room left of
// the folder icons, and go when the list is freed.
TEST_F(ShellTreeView, StateImagesShowLeftOfTheFolderIcons) {
  auto* states = new TImageList(form, 12, 12);
  view->SetStateImages(states);
  ShowView();
  EXPECT_EQ(view->GetStateImages(), states);
  HWND tree = view->GetInnerTree()->GetHandle();
  EXPECT_EQ(SendMessage(tree, TVM_GETIMAGELIST, TVSIL_STATE, 0), reinterpret_cast<LRESULT>(states->GetHandle()));
  TTreeNode* first = view->GetInnerTree()->GetItems()->GetFirstNode();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetStateIndex(), -1);
  first->SetStateIndex(1);
  EXPECT_EQ(first->GetStateIndex(), 1);
  const TRect with = first->DisplayRect(true);
  TVHITTESTINFO hit;
  hit.pt = {with.Left - 3 - 16 - 6, (with.Top + with.Bottom) / 2};
  EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))), first->GetItemId());
  EXPECT_EQ(hit.flags, TVHT_ONITEMSTATEICON);

  delete states;
  EXPECT_EQ(view->GetStateImages(), nullptr);
  EXPECT_EQ(SendMessage(tree, TVM_GETIMAGELIST, TVSIL_STATE, 0), 0);
  EXPECT_EQ(first->DisplayRect(true).Left, with.Left - 12);
}

// Counts a linked list's moves to another folder, and the container's drags and context requests.
class TViewLog : public TObject {
 public:
  Integer moves = 0, drags = 0, popups = 0;
  void Moved(TObject*) { ++moves; }
  void StartDrag(TObject*, TDragObject*&) { ++drags; }
  void ContextPopup(TObject*, TPoint, bool&) { ++popups; }
};

// A written Path, and the selection a rebuild makes again, reach a linked list once, at the
// folder itself; the list the property reads is the one the inner tree is linked to.
TEST_F(ShellTreeView, ALinkedListFollowsWrittenPathsAndRebuildsAtOnce) {
  ShowView();
  auto* list = new TkvCustomShellListView(form);
  list->SetBounds(280, 10, 200, 200);
  list->SetParent(form);
  Pump();
  view->SetShellListView(list);
  EXPECT_EQ(view->GetShellListView(), list);
  EXPECT_EQ(IdListToPath(list->GetRoot()->GetIdList()), home);
  TViewLog log;
  list->SetOnRootChanged(MakeEvent<&TViewLog::Moved>(&log));
  view->SetPath(home + "/Videos/Holidays/2019");
  EXPECT_EQ(IdListToPath(list->GetRoot()->GetIdList()), home + "/Videos/Holidays/2019");
  EXPECT_EQ(log.moves, 1);
  // The folder shown goes: the rebuild selects its parent, and the list goes there too.
  ASSERT_EQ(rmdir((home + "/Videos/Holidays/2019").c_str()), 0);
  view->GetInnerTree()->RefreshTree();
  Pump();
  EXPECT_EQ(view->GetPath(), home + "/Videos/Holidays");
  EXPECT_EQ(IdListToPath(list->GetRoot()->GetIdList()), home + "/Videos/Holidays");
  list->SetOnRootChanged({});

  view->SetShellListView(nullptr);
  EXPECT_EQ(list->GetInnerListView()->GetTreeView(), nullptr);
  view->GetInnerTree()->SetListView(list->GetInnerListView());
  EXPECT_EQ(view->GetShellListView(), list);
  delete list;
  EXPECT_EQ(view->GetShellListView(), nullptr);
}

// A press on the tree of a container that drags automatically starts the container's drag; the
// shell's menu answers a right click on any node, so the container is asked only without it.
TEST_F(ShellTreeView, TheContainerDragsAutomaticallyAndHearsOfMenusTheShellLeaves) {
  ShowView();
  TViewLog log;
  view->SetOnStartDrag(MakeEvent<&TViewLog::StartDrag>(&log));
  view->SetOnContextPopup(MakeEvent<&TViewLog::ContextPopup>(&log));
  TTreeNode* first = view->GetInnerTree()->GetItems()->GetFirstNode();
  ASSERT_NE(first, nullptr);
  const TRect r = first->DisplayRect(true);
  const TPoint at = view->GetInnerTree()->ClientToScreen(TPoint(r.Left + 4, (r.Top + r.Bottom) / 2));
  view->SetDragMode(dmAutomatic);
  ScriptClick(POINT{at.X, at.Y});
  Pump();
  EXPECT_EQ(log.drags, 1);
  EXPECT_FALSE(view->Dragging());
  view->SetDragMode(dmManual);
  ScriptMouseMove(POINT{1200, 1000});
  Pump();

  const LPARAM screenPoint = MAKELPARAM(at.X, at.Y);
  SendMessage(view->GetInnerTree()->GetHandle(), WM_CONTEXTMENU, 0, screenPoint);  // the root node: no menu
  EXPECT_EQ(log.popups, 0);
  // A request from the keyboard names no point, so no node: the container hears of it.
  view->GetInnerTree()->SetSelected(first);
  SendMessage(view->GetInnerTree()->GetHandle(), WM_CONTEXTMENU, 0, MAKELPARAM(-1, -1));
  EXPECT_EQ(log.popups, 1);
  view->GetOptions()->SetContextMenus(false);
  SendMessage(view->GetInnerTree()->GetHandle(), WM_CONTEXTMENU, 0, screenPoint);
  EXPECT_EQ(log.popups, 2);
  view->SetOnStartDrag({});
  view->SetOnContextPopup({});
}

TEST_F(ShellTreeView, Picture) {
  const char* output = std::getenv("TAVREN_TEST_OUTPUT");
  if (!output || !*output) GTEST_SKIP() << "TAVREN_TEST_OUTPUT is not set";
  mkdir(output, 0755);
  form->SetBounds(0, 0, 280, 260);
  view->GetStyle()->GetLookAndFeel()->SetKind(lfUltraFlat);
  ShowView();
  view->SetPath(home + "/Videos/Holidays/2020");
  view->GetInnerTree()->GetItems()->GetFirstNode()->GetItem(0)->Expand(false);
  Pump();
  EXPECT_TRUE(screen.SaveWindowPng(form->GetHandle(), String(output) + "/editors-shell-tree.png"));
}

}  // namespace
