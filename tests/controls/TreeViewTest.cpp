/*
 * Works the tree view through its messages, keys and clicks and checks the item handles, state
 * bits, notifications and drawn pixels that result. A test fills a tree with Add, which takes the
 * handle of a parent added earlier; where the parent window must supply data or a decision, the
 * test sets answer first. Text, Next and State read the tree back. Count counts the notifications
 * on record, so ClearEvents goes before a step whose count must stand alone. Places to click are
 * worked out from a label's rectangle.
 */
#include <map>
#include <string>

#include "ListControlsSupport.h"
#include "controls/ImageList.h"
#include "controls/TreeView.h"

namespace {

class TreeViewTest : public ListControlsTest {
 public:
  HWND Make(DWORD style = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT) {
    return Child(WC_TREEVIEW, style | WS_BORDER, {10, 10, 250, 200});
  }
  // children is what the item claims: 0 for none, 1 for a button with no child yet, or
  // I_CHILDRENCALLBACK to have the parent window asked. An item added with 0 can still be opened
  // once real children are added under it, as the keyboard test does.
  HTREEITEM Add(HWND tree, HTREEITEM parent, const char* text, int children = 0, HTREEITEM after = TVI_LAST) {
    TVINSERTSTRUCT insert;
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_CHILDREN;
    insert.item.pszText = const_cast<char*>(text);
    insert.item.cChildren = children;
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
  }
  std::string Text(HWND tree, HTREEITEM item) {
    char buffer[128] = {};
    TVITEM i;
    i.mask = TVIF_TEXT;
    i.hItem = item;
    i.pszText = buffer;
    i.cchTextMax = sizeof buffer;
    SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&i));
    return buffer;
  }
  HTREEITEM Next(HWND tree, HTREEITEM item, UINT flag) {
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, flag, reinterpret_cast<LPARAM>(item)));
  }
  std::string Selected(HWND tree) { return Text(tree, Next(tree, nullptr, TVGN_CARET)); }
  UINT State(HWND tree, HTREEITEM item) {
    TVITEM i;
    i.mask = TVIF_STATE;
    i.hItem = item;
    // Asks for the low 16 bits, which take in the overlay index in bits 8 to 11 and the state
    // image index in bits 12 to 15.
    i.stateMask = 0xFFFF;
    SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&i));
    return i.state;
  }
  int Count(UINT code) {
    const std::vector<UINT> codes = Codes(WM_NOTIFY);
    return static_cast<int>(std::count(codes.begin(), codes.end(), code));
  }
};

// A folder tree that fills a folder only when it is opened, as the shell tree does.
TEST_F(TreeViewTest, ChildrenOnDemandWhenExpanded) {
  std::map<std::string, std::vector<std::string>> folders = {
      {"C:", {"Program Files", "Users"}}, {"Users", {"anna", "ben"}}, {"Program Files", {}}};
  // Declared ahead of the handler, which captures it by reference and sees the handle once Make
  // has returned.
  HWND tree = nullptr;
  answer = [&](UINT m, WPARAM, LPARAM l, LRESULT* r) {
    if (m != WM_NOTIFY) return false;
    auto* header = reinterpret_cast<NMHDR*>(l);
    if (header->code == TVN_GETDISPINFO) {
      auto* info = reinterpret_cast<NMTVDISPINFO*>(l);
      if (info->item.mask & TVIF_CHILDREN) {
        const std::string name = Text(tree, info->item.hItem);
        // count comes first because folders[name] would add an entry for a name the map does not
        // hold. "C:" gives 1; "Program Files" is held but empty and gives 0, as does "anna", which
        // is not in the map.
        info->item.cChildren = folders.count(name) && !folders[name].empty() ? 1 : 0;
      }
      return false;
    }
    if (header->code == TVN_ITEMEXPANDING) {
      auto* change = reinterpret_cast<NMTREEVIEW*>(l);
      // Runs while the tree is about to open the item, so the children are there in time. The test
      // for a first child keeps a later expand from adding them twice.
      if (change->action == TVE_EXPAND && !Next(tree, change->itemNew.hItem, TVGN_CHILD))
        for (const std::string& kid : folders[Text(tree, change->itemNew.hItem)])
          Add(tree, change->itemNew.hItem, kid.c_str(), I_CHILDRENCALLBACK);
      *r = FALSE;
      return true;
    }
    return false;
  };
  tree = Make();
  HTREEITEM drive = Add(tree, TVI_ROOT, "C:", I_CHILDRENCALLBACK);
  EXPECT_EQ(Next(tree, drive, TVGN_CHILD), nullptr);
  ASSERT_TRUE(SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(drive)));
  HTREEITEM programs = Next(tree, drive, TVGN_CHILD);
  ASSERT_TRUE(programs);
  EXPECT_EQ(Text(tree, programs), "Program Files");
  EXPECT_EQ(Text(tree, Next(tree, programs, TVGN_NEXT)), "Users");
  EXPECT_TRUE(State(tree, drive) & TVIS_EXPANDED);
  EXPECT_TRUE(State(tree, drive) & TVIS_EXPANDEDONCE);
  EXPECT_EQ(Count(TVN_ITEMEXPANDING), 1);
  EXPECT_EQ(Count(TVN_ITEMEXPANDED), 1);
  EXPECT_FALSE(SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(programs))) << "an empty folder does not open";

  // A plain collapse keeps the children and the expanded-once bit, which is what silences the next
  // expand by message.
  SendMessage(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(drive));
  ClearEvents();
  SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(drive));
  EXPECT_EQ(Count(TVN_ITEMEXPANDING), 0) << "a program's second expand is not announced";

  // The user's click on the button is announced every time.
  RECT r;
  ASSERT_TRUE(TreeView_GetItemRect(tree, drive, &r, TRUE));
  // 19 / 2 is 9 in whole numbers, so this is 12 pixels left of the label.
  const int buttonX = r.Left - 3 - 19 / 2;  // the middle of the indent before the item
  ClearEvents();
  Click(tree, buttonX, r.Top + r.Height() / 2);
  EXPECT_FALSE(State(tree, drive) & TVIS_EXPANDED);
  EXPECT_EQ(Count(TVN_ITEMEXPANDING), 1);
  Click(tree, buttonX, r.Top + r.Height() / 2);
  EXPECT_TRUE(State(tree, drive) & TVIS_EXPANDED);

  // The reset flag goes together with TVE_COLLAPSE. It also clears the expanded-once bit, so a
  // further expand would be announced again and the handler could fill the folder afresh.
  SendMessage(tree, TVM_EXPAND, TVE_COLLAPSE | TVE_COLLAPSERESET, reinterpret_cast<LPARAM>(drive));
  EXPECT_EQ(Next(tree, drive, TVGN_CHILD), nullptr) << "a reset collapse drops the children";
  EXPECT_FALSE(State(tree, drive) & TVIS_EXPANDEDONCE);
}

// A branch the user opens near the bottom scrolls into view under its item, as much of it as
// fits; the item itself never leaves the top. A program's expand does not scroll.
TEST_F(TreeViewTest, AnOpenedBranchScrollsIntoViewBelowItsItem) {
  const struct {
    int kids;
    bool byKey;
    int top;  // the first visible row after the expand
  } kCases[] = {{3, false, -1}, {3, true, -1}, {40, false, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.kids) + (c.byKey ? " by key" : " by double-click"));
    HWND tree = Make();
    std::vector<HTREEITEM> top;
    for (int i = 0; i < 30; ++i) {
      top.push_back(Add(tree, TVI_ROOT, ("folder " + std::to_string(i)).c_str()));
      // Adding children leaves the folders closed, so row i is still folder i.
      for (int k = 0; k < c.kids; ++k) Add(tree, top.back(), ("kid " + std::to_string(k)).c_str());
    }
    // The last row in full view.
    RECT client, item;
    GetClientRect(tree, &client);
    ASSERT_TRUE(TreeView_GetItemRect(tree, top[0], &item, TRUE));
    // Whole-number division counts only the rows in full view, so the target is the last of them
    // and its children open below the edge.
    const int page = client.Bottom / item.Height();
    HTREEITEM target = top[page - 1];
    ASSERT_TRUE(TreeView_GetItemRect(tree, target, &item, TRUE));
    if (c.byKey) {
      SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(target));
      SetFocus(tree);
      Key(VK_RIGHT);
    } else {
      Click(tree, item.Left + 3, item.Top + 2, 0, true);
    }
    ASSERT_TRUE(State(tree, target) & TVIS_EXPANDED);
    // With three children the last one is in row page - 1 + 3, and to show it in the last full row
    // the view must start page - 1 rows higher, at row 3 whatever the page. Forty children do not
    // fit, so the item itself becomes the top row.
    const int first = c.top < 0 ? page - 1 + c.kids - page + 1 : page - 1;
    EXPECT_EQ(Next(tree, nullptr, TVGN_FIRSTVISIBLE), top[static_cast<size_t>(first)]);
    HTREEITEM lastKid = Next(tree, target, TVGN_CHILD);
    while (Next(tree, lastKid, TVGN_NEXT)) lastKid = Next(tree, lastKid, TVGN_NEXT);
    RECT shown;
    ASSERT_TRUE(TreeView_GetItemRect(tree, c.kids > page ? target : lastKid, &shown, TRUE));
    EXPECT_GE(shown.Top, 0);
    EXPECT_LE(shown.Bottom, client.Bottom);
    DestroyWindow(tree);
  }
  HWND tree = Make();
  std::vector<HTREEITEM> top;
  for (int i = 0; i < 30; ++i) {
    top.push_back(Add(tree, TVI_ROOT, ("folder " + std::to_string(i)).c_str()));
    Add(tree, top.back(), "kid");
  }
  SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(top[20]));
  EXPECT_EQ(Next(tree, nullptr, TVGN_FIRSTVISIBLE), top[0]);
}

// Focused with nothing selected, a tree selects its first visible item, so the first key moves
// from there; an empty tree selects nothing.
TEST_F(TreeViewTest, TheFocusSelectsTheFirstVisibleItemWhenNoneIsSelected) {
  HWND empty = Make();
  SetFocus(empty);
  EXPECT_EQ(Next(empty, nullptr, TVGN_CARET), nullptr);
  HWND tree = Make();
  Add(tree, TVI_ROOT, "a");
  Add(tree, TVI_ROOT, "b");
  SetFocus(tree);
  EXPECT_EQ(Selected(tree), "a");
  // Both trees report to the same parent, so this also shows that the empty one sent nothing.
  EXPECT_EQ(Count(TVN_SELCHANGED), 1);
  Key(VK_DOWN);
  EXPECT_EQ(Selected(tree), "b");
  // Focused again, the selection stays where it is.
  SetFocus(empty);
  SetFocus(tree);
  EXPECT_EQ(Selected(tree), "b");
}

TEST_F(TreeViewTest, KeyboardNavigation) {
  HWND tree = Make();
  HTREEITEM a = Add(tree, TVI_ROOT, "a");
  HTREEITEM a1 = Add(tree, a, "a1");
  Add(tree, a1, "a1x");
  Add(tree, a, "a2");
  Add(tree, TVI_ROOT, "b");
  SetFocus(tree);
  SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a));
  struct Step {
    UINT key;
    const char* selected;
  };
  // Right opens a closed item and, once it is open, goes to its first child; Left goes from a
  // child to its parent and closes an open item. Thus a stays selected at the first Right and a1
  // follows at the second, and after the second Left closes a1, Down skips a1x and reaches a2.
  const Step steps[] = {
      {VK_DOWN, "b"},   {VK_UP, "a"},    {VK_RIGHT, "a"},  {VK_RIGHT, "a1"}, {VK_DOWN, "a2"}, {VK_UP, "a1"},
      {VK_RIGHT, "a1"}, {VK_DOWN, "a1x"}, {VK_LEFT, "a1"}, {VK_LEFT, "a1"},  {VK_DOWN, "a2"}, {VK_END, "b"},
      {VK_HOME, "a"},   {VK_LEFT, "a"},  {VK_DOWN, "b"},
  };
  for (const Step& s : steps) {
    Key(s.key);
    EXPECT_EQ(Selected(tree), s.selected) << "after key " << s.key;
  }
  EXPECT_GT(Count(TVN_SELCHANGED), 5);
  EXPECT_EQ(Count(TVN_KEYDOWN), static_cast<int>(std::size(steps)));
}

TEST_F(TreeViewTest, TypedCharactersSelectTheNextMatchingVisibleItem) {
  HWND tree = Make();
  HTREEITEM music = Add(tree, TVI_ROOT, "Music");
  Add(tree, TVI_ROOT, "Videos");
  Add(tree, TVI_ROOT, "Video clips");
  HTREEITEM docs = Add(tree, TVI_ROOT, "Documents");
  Add(tree, docs, "Vault");  // not visible: its parent is closed
  SetFocus(tree);
  SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(music));
  struct Step {
    char typed;
    uint64_t pause;
    const char* selected;
  };
  // Characters typed soon after one another build up a prefix, so i, d, e and o stay on Videos.
  // The v after the long pause starts past Video clips: Documents does not match, Vault is in a
  // closed folder, and the search wraps round by Music to Videos. The x makes the prefix "vx",
  // which fits nothing.
  const Step steps[] = {
      {'v', 0, "Videos"}, {'i', 100, "Videos"}, {'d', 100, "Videos"}, {'e', 100, "Videos"}, {'o', 100, "Videos"},
      {' ', 100, "Video clips"},  // "video " only matches the clips
      {'v', 2000, "Videos"},      // a long pause starts again, past the current item
      {'x', 100, "Videos"},       // no match keeps the selection
      {'m', 2000, "Music"},
  };
  for (const Step& s : steps) {
    clock.Advance(s.pause);
    Type(std::string(1, s.typed));
    EXPECT_EQ(Selected(tree), s.selected) << "after " << s.typed;
  }
}

TEST_F(TreeViewTest, InsertOrderSortAndDeleteMoveTheSelection) {
  HWND tree = Make();
  Add(tree, TVI_ROOT, "m");
  // Puts z ahead of m. The sorted insert that follows places c before z without sorting the rest,
  // giving c, z, m.
  HTREEITEM first = Add(tree, TVI_ROOT, "z", 0, TVI_FIRST);
  Add(tree, TVI_ROOT, "c", 0, TVI_SORT);
  HTREEITEM root = Next(tree, nullptr, TVGN_ROOT);
  EXPECT_EQ(Text(tree, root), "c") << "sorted in before the first item that follows it";
  EXPECT_EQ(Next(tree, root, TVGN_NEXT), first);
  // Now the whole level is sorted to c, m, z, so the middle item is m, and deleting it hands the
  // selection to z after it.
  SendMessage(tree, TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  root = Next(tree, nullptr, TVGN_ROOT);
  EXPECT_EQ(Text(tree, root), "c");
  HTREEITEM middle = Next(tree, root, TVGN_NEXT);
  SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(middle));
  ClearEvents();
  SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(middle));
  EXPECT_EQ(Selected(tree), "z");
  EXPECT_EQ(Count(TVN_DELETEITEM), 1);
  EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 2);
  EXPECT_FALSE(SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(middle))) << "a deleted handle names nothing";
  SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 0);
}

TEST_F(TreeViewTest, HitTestAndLabelEditing) {
  HWND tree = Make(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS);
  HTREEITEM a = Add(tree, TVI_ROOT, "alpha");
  HTREEITEM b = Add(tree, TVI_ROOT, "beta");
  RECT r;
  ASSERT_TRUE(TreeView_GetItemRect(tree, b, &r, TRUE));
  TVHITTESTINFO hit;
  hit.pt = {r.Left + 3, r.Top + 2};
  EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))), b);
  EXPECT_EQ(hit.flags, TVHT_ONITEMLABEL);
  hit.pt = {r.Right + 20, r.Top + 2};
  SendMessage(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  EXPECT_EQ(hit.flags, TVHT_ONITEMRIGHT);
  // Two rows do not reach down to 150, so no item is there.
  hit.pt = {5, 150};
  EXPECT_EQ(SendMessage(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 0);
  EXPECT_EQ(hit.flags, TVHT_NOWHERE);
  Click(tree, r.Left + 3, r.Top + 2);
  EXPECT_EQ(Selected(tree), "beta");

  // The tree asks whether to keep the edited text. A cancelled edit comes with a null text and
  // gets 0; otherwise the result is 1 and the new label is stored.
  answer = [](UINT m, WPARAM, LPARAM l, LRESULT* result) {
    if (m != WM_NOTIFY || reinterpret_cast<NMHDR*>(l)->code != TVN_ENDLABELEDIT) return false;
    *result = reinterpret_cast<NMTVDISPINFO*>(l)->item.pszText != nullptr;
    return true;
  };
  HWND edit = reinterpret_cast<HWND>(SendMessage(tree, TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(a)));
  if (!edit) GTEST_SKIP() << "no EDIT class registered";
  SetWindowText(edit, "gamma");
  // Key names no window, so the key reaches the edit control only because that has the focus.
  Key(VK_RETURN);
  EXPECT_EQ(Text(tree, a), "gamma");
  edit = reinterpret_cast<HWND>(SendMessage(tree, TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(a)));
  SetWindowText(edit, "delta");
  Key(VK_ESCAPE);
  EXPECT_EQ(Text(tree, a), "gamma");
}

// A state image list puts each item's state image (its index in the state bits, 0 none) left of
// its image, on every row, and the mouse finds it there.
TEST_F(TreeViewTest, StateImagesLeftOfTheImage) {
  HWND tree = Make(TVS_HASLINES);
  HTREEITEM ticked = Add(tree, TVI_ROOT, "ticked");
  HTREEITEM plain = Add(tree, TVI_ROOT, "plain");
  HIMAGELIST images = SquareImages({0xFF2050D0u});
  // An index of 0 means no state image, so the red one at place 0 goes unused; index 1 picks the
  // green.
  HIMAGELIST states = SquareImages({0xFFFF0000u, 0xFF20A040u});
  SendMessage(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
  // Measured with the normal images already in place, so the later shift of 12 is the state column
  // alone.
  RECT before;
  TreeView_GetItemRect(tree, plain, &before, TRUE);
  EXPECT_EQ(SendMessage(tree, TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(states)), 0);
  EXPECT_EQ(SendMessage(tree, TVM_GETIMAGELIST, TVSIL_STATE, 0), reinterpret_cast<LRESULT>(states));
  EXPECT_EQ(SendMessage(tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0), reinterpret_cast<LRESULT>(images));
  TVITEM item;
  item.mask = TVIF_STATE;
  item.hItem = ticked;
  item.state = 1U << 12;
  item.stateMask = TVIS_STATEIMAGEMASK;
  SendMessage(tree, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(State(tree, ticked) & TVIS_STATEIMAGEMASK, 1U << 12);

  RECT text;
  ASSERT_TRUE(TreeView_GetItemRect(tree, plain, &text, TRUE));
  EXPECT_EQ(text.Left - before.Left, 12) << "every row makes room for a state image";
  const int middle = (text.Top + text.Bottom) / 2;
  // Counting left from the label: a gap of 3, the image 12 wide, then the state image 12 wide.
  // With the label at 60 the image starts at 45 and the state image at 33.
  const int imageLeft = text.Left - 3 - 12, stateLeft = imageLeft - 12;
  // Offsets 1 and 11 lie just inside the two edges of the state column and -1 just outside. The
  // row tested is the plain one, which has no state image, so the column answers even where it is
  // empty.
  struct {
    int x;
    UINT flags;
  } const hits[] = {{stateLeft + 1, TVHT_ONITEMSTATEICON}, {stateLeft + 11, TVHT_ONITEMSTATEICON},
                    {imageLeft + 1, TVHT_ONITEMICON}, {text.Left + 2, TVHT_ONITEMLABEL}, {stateLeft - 1, TVHT_ONITEMINDENT}};
  for (const auto& h : hits) {
    TVHITTESTINFO hit;
    hit.pt = {h.x, middle};
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))), plain) << h.x;
    EXPECT_EQ(hit.flags, h.flags) << h.x;
  }
  Click(tree, stateLeft + 4, middle);
  EXPECT_EQ(Selected(tree), "plain") << "a click on the state image selects the item";

  // Drawn: image 1 of the state list on the ticked row, nothing on the plain one.
  RECT first;
  TreeView_GetItemRect(tree, ticked, &first, TRUE);
  const int firstMiddle = (first.Top + first.Bottom) / 2;
  EXPECT_EQ(PrintedPixel(tree, stateLeft + 6, firstMiddle), RGB(0x20, 0xA0, 0x40));
  EXPECT_EQ(PrintedPixel(tree, imageLeft + 6, firstMiddle), RGB(0x20, 0x50, 0xD0));
  EXPECT_EQ(PrintedPixel(tree, stateLeft + 6, middle), GetSysColor(COLOR_WINDOW));
  // The tree goes first, since it draws from lists that the test owns.
  DestroyWindow(tree);
  ImageList_Destroy(states);
  ImageList_Destroy(images);
}

// A node's overlay state (one based, 0 none) draws that overlay over its image.
TEST_F(TreeViewTest, OverlaysDrawOverTheNodeImage) {
  HWND tree = Make(TVS_HASLINES);
  HTREEITEM linked = Add(tree, TVI_ROOT, "linked");
  HTREEITEM plain = Add(tree, TVI_ROOT, "plain");
  HIMAGELIST images = ImagesWithOverlay();
  SendMessage(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
  TVITEM item;
  item.mask = TVIF_STATE;
  item.hItem = linked;
  // INDEXTOOVERLAYMASK shifts the index into bits 8 to 11, so 2 becomes 0x200.
  item.state = INDEXTOOVERLAYMASK(2);
  item.stateMask = TVIS_OVERLAYMASK;
  SendMessage(tree, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
  for (HTREEITEM node : {linked, plain}) {
    RECT text;
    ASSERT_TRUE(TreeView_GetItemRect(tree, node, &text, TRUE));
    const int left = text.Left - 3 - 12, top = (text.Top + text.Bottom) / 2 - 6;
    // The mark shows at the lower left: there the linked node has the mark's colour and the plain
    // one the image's, while the upper right shows the image on both.
    EXPECT_EQ(PrintedPixel(tree, left + 1, top + 10), node == linked ? kOverlayMarkColour : kOverlayImageColour);
    EXPECT_EQ(PrintedPixel(tree, left + 10, top + 1), kOverlayImageColour);
  }
  DestroyWindow(tree);
  ImageList_Destroy(images);
}

TEST_F(TreeViewTest, InfoTipAsksTheParentForTheItemUnderTheMouse) {
  HWND tree = Make(TVS_HASLINES | TVS_INFOTIP);
  HTREEITEM item = Add(tree, TVI_ROOT, "Videos");
  HTREEITEM asked = nullptr;
  answer = [&](UINT m, WPARAM, LPARAM l, LRESULT*) {
    if (m != WM_NOTIFY || reinterpret_cast<NMHDR*>(l)->code != TVN_GETINFOTIP) return false;
    auto* tip = reinterpret_cast<NMTVGETINFOTIP*>(l);
    asked = tip->hItem;
    snprintf(tip->pszText, tip->cchTextMax, "12 files");
    return false;
  };
  RECT r;
  ASSERT_TRUE(TreeView_GetItemRect(tree, item, &r, TRUE));
  POINT p{r.Left + 5, r.Top + 3};
  ClientToScreen(tree, &p);
  // The first Pump delivers the move, so the wait starts before the clock goes forward; the second
  // lets the tip come up when the wait is over.
  InputMouseMove(p);
  Pump();
  clock.Advance(1000);
  Pump();
  EXPECT_EQ(asked, item);
  HWND tip = FindWindow("ListInfoTip", nullptr);
  ASSERT_TRUE(tip);
  EXPECT_TRUE(IsWindowVisible(tip));
  // No Pump follows, so the tip has to be hidden within the delete itself.
  SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item));
  EXPECT_FALSE(IsWindowVisible(tip)) << "the tip of a deleted item goes with it";
}

TEST_F(TreeViewTest, Screenshot) {
  HWND tree = Make(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS);
  HTREEITEM desktop = Add(tree, TVI_ROOT, "Desktop");
  HTREEITEM home = Add(tree, desktop, "Home");
  // Videos and Network claim a child they do not have, so they are drawn with a button.
  Add(tree, home, "Videos", 1);
  HTREEITEM music = Add(tree, home, "Music");
  Add(tree, music, "Albums");
  Add(tree, desktop, "Media");
  Add(tree, TVI_ROOT, "Network", 1);
  SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(desktop));
  SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(home));
  SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(music));
  SetFocus(tree);
  Pump();
  SaveScreenshot(parent, "treeview");
}

}  // namespace
