// The shell tree over a scratch home folder: loading level by level, selecting folders, and
// rebuilding while keeping what is open and selected.

#include "EditorsTestSupport.h"
#include "ShellScratchHome.h"
#include "toolkit/editors/kvShellControls.h"
#include "backend/ScriptedInput.h"
#include "user/ShellNotify.h"
#include "user/VirtualKeys.h"

namespace {

// Each test gets its own scratch home and a tree rooted at it, then drives the tree with window
// messages, scripted mouse input or changes made straight on disk. Select takes an absolute path
// to the tree, and SelectedPath reads back where the selection stands relative to the root node,
// so the two are compared in different forms. Queued messages and shell notices need Pump or
// PassTime before a result is checked. A rebuild frees nodes, so pointers held across one must be
// fetched again from the tree.
class ShellTree : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    scratch = std::make_unique<ScratchHome>(
        std::initializer_list<const char*>{"Videos/Old/2019", "Videos/private", "Documents"},
        std::initializer_list<std::pair<const char*, std::string>>{{"Videos/.hidden", "private\n"}, {"notes.txt", "x"}});
    home = scratch->home;
    tree = new TkvCustomInnerShellTreeView(form);
    // With files left out, notes.txt exists on disk but has no node; the notice test relies on
    // that.
    tree->GetOptions()->SetShowNonFolders(false);
    tree->GetRoot()->SetBrowseFolder(bfProfile);
    tree->SetBounds(10, 10, 300, 260);
    tree->SetParent(form);
    form->Show();
    Pump();
  }
  void TearDown() override {
    // The tree goes first, in the reverse of the order in SetUp, so it never outlives the scratch
    // home it shows.
    delete tree;
    scratch.reset();
    EditorsTest::TearDown();
  }
  // Lists the children loaded so far without expanding anything, so a folder not yet opened gives
  // an empty list even when it has subfolders on disk.
  std::vector<String> Children(TTreeNode* Node) {
    std::vector<String> names;
    for (Integer i = 0; i < Node->GetCount(); ++i) names.push_back(Node->GetItem(i)->GetText());
    return names;
  }
  // A failed parse ends only this helper, not the calling test, which then goes on with the
  // earlier selection.
  void Select(const String& Path) {
    LPITEMIDLIST list = nullptr;
    ASSERT_EQ(ShellParsePath(Path, &list), S_OK);
    SendMessage(tree->GetHandle(), KVSM_SELECT_FOLDER, reinterpret_cast<WPARAM>(list), 0);
    // SendMessage returns once the tree has handled the message, so the list can be freed here.
    ILFree(list);
    Pump();
  }
  // Walks up from the selected node, putting each name in front, and stops before the root's own
  // text: 2019 gives "/2019", then "/Old/2019", then "/Videos/Old/2019". The root itself gives an
  // empty string, and no selection gives "-".
  String SelectedPath() {
    TTreeNode* node = tree->GetSelected();
    if (!node) return "-";
    String path;
    for (; node->GetParent(); node = node->GetParent()) path = "/" + node->GetText() + path;
    return path;
  }
  std::unique_ptr<ScratchHome> scratch;
  String home;
  TkvCustomInnerShellTreeView* tree = nullptr;
};

TEST_F(ShellTree, LoadsTheRootLevelWithButtonsAndNoHiddenItems) {
  TTreeNode* first = tree->GetItems()->GetFirstNode();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetText(), "Home");
  EXPECT_EQ(Children(first), (std::vector<String>{"Documents", "Videos"}));
  // Documents is empty on disk, so it gets no button; Videos has Old below it.
  EXPECT_FALSE(first->GetItem(0)->GetHasChildren());
  EXPECT_TRUE(first->GetItem(1)->GetHasChildren());
  // A click only works out a node's button; its children wait for expanding.
  first->GetItem(1)->SetSelected(true);
  Pump();
  EXPECT_EQ(first->GetItem(1)->GetCount(), 0);
  first->GetItem(1)->Expand(false);
  // Videos/.hidden names private, so that folder stays out of the list.
  EXPECT_EQ(Children(first->GetItem(1)), std::vector<String>{"Old"});
}

TEST_F(ShellTree, SelectingAFolderLoadsTheWayDown) {
  Select(home + "/Videos/Old/2019");
  EXPECT_EQ(SelectedPath(), "/Videos/Old/2019");
  ASSERT_NE(tree->FindNode(tree->GetRoot()->GetIdList()), nullptr);
  // A folder above the root (the desktop) roots the tree there.
  LPITEMIDLIST desktop = EmptyIdList();
  SendMessage(tree->GetHandle(), KVSM_SELECT_FOLDER, reinterpret_cast<WPARAM>(desktop), 0);
  FreeIdList(desktop);
  Pump();
  // The desktop's id list has no items, so a count of 0 shows that the root has moved up from the
  // home folder.
  EXPECT_EQ(ItemIdCount(tree->GetRoot()->GetIdList()), 0);
  ASSERT_NE(tree->GetSelected(), nullptr);
  EXPECT_EQ(tree->GetSelected(), tree->GetItems()->GetFirstNode());
}

TEST_F(ShellTree, RebuildKeepsExpandedFoldersAndTheSelection) {
  Select(home + "/Videos/Old");
  tree->GetItems()->GetFirstNode()->GetItem(0)->Expand(false);  // Documents: nothing to open
  ASSERT_EQ(SelectedPath(), "/Videos/Old");
  ASSERT_TRUE(ForceDirectories(home + "/Videos/New"));
  Word f5 = VK_F5;
  SendMessage(tree->GetHandle(), WM_KEYDOWN, f5, 0);
  Pump();
  TTreeNode* videos = tree->GetItems()->GetFirstNode()->GetItem(1);
  EXPECT_TRUE(videos->GetExpanded());
  // New can only come from reading Videos again, so this tells a real rebuild from nodes that were
  // merely kept.
  EXPECT_EQ(Children(videos), (std::vector<String>{"New", "Old"}));
  EXPECT_EQ(SelectedPath(), "/Videos/Old");

  // The selected folder goes: its nearest surviving ancestor is selected instead.
  ASSERT_EQ(std::system(("rm -rf '" + home + "/Videos/Old'").c_str()), 0);
  tree->RefreshTree();
  Pump();
  EXPECT_EQ(SelectedPath(), "/Videos");
}

// Records the shell changes the tree reports.
class TChangeLog : public TObject {
 public:
  std::vector<Cardinal> events;
  void Changed(TObject*, Cardinal Event, LPCITEMIDLIST, LPCITEMIDLIST) { events.push_back(Event); }
};

// Nothing here asks for a rebuild: the tree has to hear of the new folder by itself, which is why
// time is passed before the checks.
TEST_F(ShellTree, AFolderMadeUnderTheSelectionRebuildsTheTreeKeepingItsState) {
  TChangeLog log;
  tree->SetOnShellChange(MakeEvent<&TChangeLog::Changed>(&log));
  Select(home + "/Videos/Old");
  tree->GetSelected()->Expand(false);
  ASSERT_TRUE(ForceDirectories(home + "/Videos/Old/Fresh"));
  PassTime(300);
  Pump();
  // One folder made gives exactly one report; the rebuild that follows it must not add another.
  EXPECT_EQ(log.events, std::vector<Cardinal>{static_cast<Cardinal>(SHCNE_MKDIR)});
  EXPECT_EQ(SelectedPath(), "/Videos/Old");
  TTreeNode* old = tree->GetSelected();
  ASSERT_NE(old, nullptr);
  EXPECT_TRUE(old->GetExpanded());
  EXPECT_EQ(Children(old), (std::vector<String>{"2019", "Fresh"}));
  // Changes elsewhere are not followed.
  log.events.clear();
  ASSERT_TRUE(ForceDirectories(home + "/Documents/Elsewhere"));
  PassTime(300);
  EXPECT_TRUE(log.events.empty());
  // The log is a local object, so the handler is taken off before it goes.
  tree->SetOnShellChange({});
}

// A rebuild while the shell's menu of a node is up leaves the selection to be made again once the
// menu has closed, not under it.
TEST_F(ShellTree, TheSelectionAfterARebuildWaitsForTheShellMenuToClose) {
  Select(home + "/Videos/Old");
  tree->SetFocus();
  Pump();
  String insideMenu;
  // The steps are set up before the click because the open menu holds up the test's own code. The
  // folder is made at 50, the selection is read at 600 when the notice has had time to arrive, and
  // Escape then closes the menu so that the test can go on.
  ScriptedSteps steps;
  steps.Add(50, [&] { ForceDirectories(home + "/Videos/Old/Fresh"); });
  steps.Add(600, [&] {
    insideMenu = SelectedPath();
    ScriptKeyPress(VK_ESCAPE);
  });
  const TRect r = tree->GetSelected()->DisplayRect(true);
  const TPoint at = tree->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  ScriptClick(POINT{at.X, at.Y}, MouseButton::Right);
  Pump();
  EXPECT_TRUE(DirectoryExists(home + "/Videos/Old/Fresh"));
  EXPECT_NE(insideMenu, "/Videos/Old");
  EXPECT_EQ(tree->GetMenuProducer(), nullptr);
  // The selection is made again only after the menu has closed, so it needs this further turn of
  // messages.
  PassTime(100);
  Pump();
  EXPECT_EQ(SelectedPath(), "/Videos/Old");
  tree->GetSelected()->Expand(false);
  EXPECT_EQ(Children(tree->GetSelected()), (std::vector<String>{"2019", "Fresh"}));
}

// Counts the nodes a tree lets go of.
class TDeletionCount : public TObject {
 public:
  Integer count = 0;
  void Deleted(TObject*, TTreeNode*) { ++count; }
};

// Which shell notices rebuild the tree: an update of an item without a node is passed over, and
// while a drag is over the tree a notice is only reported.
TEST_F(ShellTree, NoticesRebuildUnlessTheItemHasNoNodeOrADragIsOver) {
  TDeletionCount deletions;
  TChangeLog log;
  // A rebuild lets go of the old nodes, so a deletion count above zero is the sign that one took
  // place.
  tree->SetOnDeletion(MakeEvent<&TDeletionCount::Deleted>(&deletions));
  tree->SetOnShellChange(MakeEvent<&TChangeLog::Changed>(&log));
  Select(home + "/Videos");
  TTreeNode* videos = tree->GetSelected();
  ASSERT_NE(videos, nullptr);
  // The parent node's data holds the producer of its children, whose items stand in the same order
  // as the nodes, so the node's index finds its shell item.
  TkvShellTreeItemProducer* homeItems = static_cast<TkvShellTreeItemProducer*>(videos->GetParent()->GetData());
  LPCITEMIDLIST videoItem[] = {homeItems->Item(videos->GetIndex())->GetItemIdList()};
  void* raw = nullptr;
  ASSERT_EQ(homeItems->GetFolderIntf()->GetUIObjectOf(tree->GetHandle(), 1, videoItem, IDataObject::IID, nullptr, &raw),
            S_OK);
  auto dragged = TInterfacePtr<IDataObject>::Attach(static_cast<IDataObject*>(raw));
  struct Case {
    const char* what;
    String path;
    LONG event;
    bool dragOver;
    bool rebuilds;
  } cases[] = {{"an update of a file without a node", home + "/notes.txt", SHCNE_UPDATEITEM, false, false},
               {"an update of a folder with a node", home + "/Videos", SHCNE_UPDATEITEM, false, true},
               {"a folder made", home + "/Videos", SHCNE_MKDIR, false, true},
               {"a folder made while a drag is over the tree", home + "/Videos", SHCNE_MKDIR, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LPITEMIDLIST list = nullptr;
    ASSERT_EQ(ShellParsePath(c.path, &list), S_OK);
    if (c.dragOver) {
      DWORD effect = DROPEFFECT_MOVE;
      // Five pixels in from the bottom right corner lies clear of the few short nodes, so the drag
      // is over the tree but over no folder.
      const TPoint outside = tree->ClientToScreen(TPoint(tree->GetClientWidth() - 5, tree->GetClientHeight() - 5));
      tree->DropDragEnter(dragged.Get(), MK_LBUTTON, POINT{outside.X, outside.Y}, &effect);
    }
    deletions.count = 0;
    log.events.clear();
    // A shell notice carries two id lists; these events concern one item, so the second is null.
    LPCITEMIDLIST lists[2] = {list, nullptr};
    SendMessage(tree->GetHandle(), KVSM_TREE_SHELL_NOTIFY, reinterpret_cast<WPARAM>(lists), c.event);
    // The drag ends before the messages are pumped, so the next case starts without one.
    if (c.dragOver) tree->DropDragLeave();
    Pump();
    ILFree(list);
    EXPECT_EQ(deletions.count > 0, c.rebuilds);
    // The notice passed over is not even reported, while the one during the drag is reported once
    // without a rebuild.
    EXPECT_EQ(log.events.size(), c.path == home + "/notes.txt" ? 0u : 1u);
    EXPECT_EQ(SelectedPath(), "/Videos");
  }
  tree->SetOnShellChange({});
  tree->SetOnDeletion({});
}

TEST_F(ShellTree, LateNoticesForNodesThatWentAreDropped) {
  Select(home + "/Videos");
  TTreeNode* videos = tree->GetSelected();
  ASSERT_NE(videos, nullptr);
  // Posted before a rebuild, handled after it: the node it names is gone.
  PostMessage(tree->GetHandle(), KVSM_ITEM_FETCHED, 0, reinterpret_cast<LPARAM>(videos));
  // The posted message is still in the queue here, so the node it points to is freed before Pump
  // delivers it.
  tree->RefreshTree();
  Pump();
  EXPECT_EQ(SelectedPath(), "/Videos");
}

}  // namespace

namespace {

TEST_F(ShellTree, DraggingAFolderOntoAnotherMovesItAndBothNodesFollow) {
  TTreeNode* first = tree->GetItems()->GetFirstNode();
  ASSERT_EQ(Children(first), (std::vector<String>{"Documents", "Videos"}));
  first->Expand(false);
  Pump();
  // Gives a screen point four pixels into the node's label and halfway down, which hits even a
  // short name.
  auto centre = [&](TTreeNode* Node) {
    TRect r = Node->DisplayRect(true);
    TPoint p = tree->ClientToScreen(TPoint(r.Left + 4, (r.Top + r.Bottom) / 2));
    return POINT{p.X, p.Y};
  };
  ScriptDrag(centre(first->GetItem(0)), centre(first->GetItem(1)), 6);
  Pump();
  PassTime(300);
  EXPECT_TRUE(DirectoryExists(home + "/Videos/Documents"));
  EXPECT_FALSE(DirectoryExists(home + "/Documents"));
  // The move changes the home folder and rebuilds the tree, so the earlier root pointer is not
  // used again.
  first = tree->GetItems()->GetFirstNode();
  EXPECT_EQ(Children(first), std::vector<String>{"Videos"});
  EXPECT_EQ(tree->GetDropHighlightNode(), nullptr);
  first->GetItem(0)->Expand(false);
  EXPECT_EQ(Children(first->GetItem(0)), (std::vector<String>{"Documents", "Old"}));
}

TEST_F(ShellTree, AFolderDroppedOntoItselfOrTheRootLevelStaysWhereItIs) {
  TTreeNode* first = tree->GetItems()->GetFirstNode();
  first->Expand(false);
  Pump();
  TTreeNode* videos = first->GetItem(1);
  auto centre = [&](TTreeNode* Node) {
    TRect r = Node->DisplayRect(true);
    TPoint p = tree->ClientToScreen(TPoint(r.Left + 4, (r.Top + r.Bottom) / 2));
    return POINT{p.X, p.Y};
  };
  // Onto itself: nothing moves; onto the root node (its own folder): no name is overwritten.
  ScriptDrag(centre(videos), POINT{centre(videos).X + 20, centre(videos).Y}, 6);
  Pump();
  // The nodes are looked up afresh, as the first drop may have replaced them.
  ScriptDrag(centre(tree->GetItems()->GetFirstNode()->GetItem(1)), centre(tree->GetItems()->GetFirstNode()), 6);
  Pump();
  PassTime(300);
  EXPECT_TRUE(DirectoryExists(home + "/Videos/Old/2019"));
  EXPECT_EQ(Children(tree->GetItems()->GetFirstNode()), (std::vector<String>{"Documents", "Videos"}));
}

}  // namespace
