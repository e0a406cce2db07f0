// ID lists, item information, producers and the information gatherer over a scratch home
// folder set through the environment.

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "EditorsTestSupport.h"
#include "ShellScratchHome.h"
#include "rtl/DateUtils.h"
#include "controls/ListView.h"
#include "rtl/FileUtils.h"
#include "toolkit/editors/kvShellCommon.h"
#include "user/DragDrop.h"
#include "user/MessageNumbers.h"

namespace {

// Lets a unique_ptr own an ID list. FreeIdList is the release used here, while a list that
// ShellParsePath hands out goes back through ILFree, so the tests copy such a list with CopyIdList
// before a List takes it over.
struct ListDeleter {
  void operator()(ITEMIDLIST* list) const { FreeIdList(list); }
};
using List = std::unique_ptr<ITEMIDLIST, ListDeleter>;

// Builds a list with one Entry item per name, in the order given: Names({"a", "b"}) is a list of
// two items whose parent is Names({"a"}). The result holds no absolute path, so it matches an item
// relative to its folder, as IndexOfId expects below.
List Names(std::initializer_list<const char*> names) {
  std::vector<ShellItemName> items;
  for (const char* name : names) items.push_back({ShellItemKind::Entry, name});
  return List(ILFromNames(items));
}

TEST(ShellIdLists, CountsCopiesAndCompares) {
  EXPECT_EQ(ItemIdCount(nullptr), 0);
  // One name more than the count accepts: 261 items answer -1, and after pop_back the 260 that
  // remain are counted.
  std::vector<const char*> many(261, "a");
  std::vector<ShellItemName> items;
  for (const char* name : many) items.push_back({ShellItemKind::Entry, name});
  List long_(ILFromNames(items));
  EXPECT_EQ(ItemIdCount(long_.get()), -1);
  items.pop_back();
  List limit(ILFromNames(items));
  EXPECT_EQ(ItemIdCount(limit.get()), 260);

  // An empty list and a null pointer are different things to SameIdList, yet IsIdListPrefix takes
  // both as a prefix of a longer list.
  List empty(EmptyIdList());
  List ab = Names({"a", "b"});
  EXPECT_FALSE(SameIdList(nullptr, empty.get()));
  EXPECT_TRUE(SameIdList(nullptr, nullptr));
  EXPECT_TRUE(IsIdListPrefix(empty.get(), ab.get()));
  EXPECT_TRUE(IsIdListPrefix(nullptr, ab.get()));
  List a = Names({"a"});
  EXPECT_TRUE(IsIdListPrefix(a.get(), ab.get()));
  EXPECT_FALSE(IsIdListPrefix(ab.get(), a.get()));

  // Joining a null list with another must still give a new list, equal in content but at another
  // address. Otherwise copy and ab would both free the same memory.
  List copy(ConcatIdLists(nullptr, ab.get()));
  EXPECT_TRUE(SameIdList(copy.get(), ab.get()));
  EXPECT_NE(copy.get(), ab.get());
  List parent(ParentIdList(ab.get()));
  EXPECT_TRUE(SameIdList(parent.get(), a.get()));
  List first(FirstItemId(ab.get()));
  EXPECT_TRUE(SameIdList(first.get(), a.get()));
  List b = Names({"b"});
  List joined(ConcatIdLists(a.get(), b.get()));
  EXPECT_TRUE(SameIdList(joined.get(), ab.get()));
  // The result goes into no List, unlike those of ParentIdList and FirstItemId, because it points
  // into ab, which stays the owner. Counting from there finds the single item "b".
  EXPECT_EQ(ItemIdCount(LastItemId(ab.get())), 1);
  // The sum holds only if the size leaves out the terminator: with it included, a and b together
  // would count one terminator more than ab does.
  EXPECT_EQ(IdListSize(ab.get()), IdListSize(a.get()) + IdListSize(b.get()));
  EXPECT_EQ(NextItemId(empty.get()), nullptr);
}

// A folder of the file system has the four fixed columns, measured in characters of the given
// width; a virtual folder has the name only.
TEST(ShellDetails, FileSystemFoldersGetSizeTypeAndModifiedVirtualOnesTheNameOnly) {
  // inFileSystem goes straight to LoadColumns, and titles are the headers expected back in display
  // order.
  struct Case {
    bool inFileSystem;
    std::vector<String> titles;
  } cases[] = {{true, {"Name", "Size", "Type", "Modified"}}, {false, {"Name"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inFileSystem);
    TkvShellDetails details;
    // The null folder means that nobody describes columns, so the fixed set is chosen by the flag
    // alone. The 7 is the width of a character in pixels, which makes the name column 25 * 7 = 175
    // pixels wide.
    details.LoadColumns(7, nullptr, c.inFileSystem);
    std::vector<String> titles;
    for (Integer i = 0; i < details.ColumnCount(); ++i) titles.push_back(details.Column(i)->HeaderText);
    EXPECT_EQ(titles, c.titles);
    EXPECT_EQ(details.Column(0)->PixelWidth, 25 * 7);
    if (c.inFileSystem) {
      EXPECT_EQ(details.Column(1)->TextAlign, taRightJustify);
      EXPECT_EQ(details.Column(3)->PixelWidth, 14 * 7);
      EXPECT_EQ(details.Column(3)->ColumnIndex, 3);
    }
  }
}

// A column of a folder that describes its own: an item's text in it is "<title> text", unless
// the column has none.
struct TFakeColumn {
  // Serves as the header and also as the start of an item's text, so a text that lands in the
  // wrong column shows up in the comparison.
  const char* title;
  int chars;
  int fmt;
  SHCOLSTATEF state;
  // Makes GetDefaultColumnState fail for this column while GetDetailsOf still answers, which is
  // the case of a column whose state is not known.
  bool stateFails;
  // The header can still be read, and only the request for an item's text fails.
  bool noText;
};

// Shared by both ways a fake folder describes itself. A null Item asks for the header, any other
// for that item's text. An index past the last column fails, so a caller that doesn't know the
// number of columns can walk until the first failure.
HRESULT FakeDetailsOf(const std::vector<TFakeColumn>& Columns, LPCITEMIDLIST Item, UINT Column,
                      SHELLDETAILS* Details) {
  if (Column >= Columns.size() || (Item && Columns[Column].noText)) return E_FAIL;
  Details->fmt = Columns[Column].fmt;
  Details->cxChar = Columns[Column].chars;
  Details->str.uType = STRRET_CSTR;
  // With the title "Size" this writes "Size" for the header and "Size text" for an item. snprintf
  // cuts a longer text to the array and still terminates it.
  std::snprintf(Details->str.cStr, sizeof Details->str.cStr, "%s%s", Columns[Column].title, Item ? " text" : "");
  return S_OK;
}

// A folder from another namespace than ours: it answers nothing but what a test adds.
class TFakeFolder : public TInterfacedObject, public virtual IShellFolder {
  TAVREN_CLASS(TFakeFolder, TInterfacedObject)
 public:
  explicit TFakeFolder(std::vector<TFakeColumn> AColumns) : columns(std::move(AColumns)) {}
  HRESULT ParseDisplayName(HWND, void*, const char*, ULONG*, LPITEMIDLIST*, ULONG*) override { return E_NOTIMPL; }
  HRESULT EnumObjects(HWND, DWORD, IEnumIDList**) override { return E_NOTIMPL; }
  HRESULT BindToObject(LPCITEMIDLIST, void*, const TInterfaceId&, void**) override { return E_NOTIMPL; }
  HRESULT CompareIDs(LPARAM, LPCITEMIDLIST, LPCITEMIDLIST) override { return E_NOTIMPL; }
  HRESULT GetAttributesOf(UINT, LPCITEMIDLIST*, ULONG*) override { return E_NOTIMPL; }
  HRESULT GetDisplayNameOf(LPCITEMIDLIST, DWORD, STRRET*) override { return E_NOTIMPL; }
  HRESULT SetNameOf(HWND, LPCITEMIDLIST, const char*, DWORD, LPITEMIDLIST*) override { return E_NOTIMPL; }
  // The out pointer is cleared before the failure is returned, so a caller that looks only at the
  // pointer sees no object. TDetailsViewFolder overrides this to offer its columns.
  HRESULT CreateViewObject(HWND, const TInterfaceId&, void** Object) override {
    *Object = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT GetUIObjectOf(HWND, UINT, LPCITEMIDLIST*, const TInterfaceId&, UINT*, void** Object) override {
    *Object = nullptr;
    return E_NOINTERFACE;
  }
  std::vector<TFakeColumn> columns;
};
TAVREN_CLASS_IMPL(TFakeFolder)

// Describes its columns itself, with their default states.
class TColumnFolder : public TFakeFolder, public IShellFolder2 {
  TAVREN_CLASS(TColumnFolder, TFakeFolder)
 public:
  using TFakeFolder::TFakeFolder;
  // Fails for an index past the end as well as for a column marked stateFails, so a caller can
  // tell the two apart only through GetDetailsOf.
  HRESULT GetDefaultColumnState(UINT Column, SHCOLSTATEF* State) override {
    if (Column >= columns.size() || columns[Column].stateFails) return E_FAIL;
    *State = columns[Column].state;
    return S_OK;
  }
  HRESULT GetDetailsOf(LPCITEMIDLIST Item, UINT Column, SHELLDETAILS* Details) override {
    return FakeDetailsOf(columns, Item, Column, Details);
  }
};
TAVREN_CLASS_IMPL(TColumnFolder)

class TFakeDetails : public TInterfacedObject, public IShellDetails {
  TAVREN_CLASS(TFakeDetails, TInterfacedObject)
 public:
  // Copies the columns, so the details object stays usable even if the folder that made it is
  // released first.
  explicit TFakeDetails(const std::vector<TFakeColumn>& AColumns) : columns(AColumns) {}
  HRESULT GetDetailsOf(LPCITEMIDLIST Item, UINT Column, SHELLDETAILS* Details) override {
    return FakeDetailsOf(columns, Item, Column, Details);
  }
  HRESULT ColumnClick(UINT) override { return E_NOTIMPL; }
  std::vector<TFakeColumn> columns;
};
TAVREN_CLASS_IMPL(TFakeDetails)

// Describes its columns through the object of its view.
class TDetailsViewFolder : public TFakeFolder {
  TAVREN_CLASS(TDetailsViewFolder, TFakeFolder)
 public:
  using TFakeFolder::TFakeFolder;
  HRESULT CreateViewObject(HWND, const TInterfaceId& Iid, void** Object) override {
    *Object = nullptr;
    // Interface ids are compared by address, not by content, so this answers only a caller that
    // passes IShellDetails::IID itself.
    if (&Iid != &IShellDetails::IID) return E_NOINTERFACE;
    // The local pointer holds a reference during the query. QueryInterface adds the caller's own,
    // and that one keeps the object alive once the local pointer goes out of scope.
    TInterfacePtr<IShellDetails> details(new TFakeDetails(columns));
    return details->QueryInterface(Iid, Object);
  }
};
TAVREN_CLASS_IMPL(TDetailsViewFolder)

// A folder that describes its columns gives them and its items' texts in them: through
// IShellFolder2 only the columns shown by default and not hidden (a column whose state is not
// known is shown), through its view's IShellDetails every column.
TEST(ShellDetails, AFolderThatDescribesItsColumnsGivesThemAndTheirTexts) {
  // Each row after the first two covers one rule: Owner is not shown by default, Secret is shown
  // by default but hidden, Rating has no item text, and the state of Tag can't be read.
  const std::vector<TFakeColumn> columns = {
      {"Name", 30, LVCFMT_LEFT, SHCOLSTATE_ONBYDEFAULT, false, false},
      {"Size", 12, LVCFMT_RIGHT, SHCOLSTATE_ONBYDEFAULT, false, false},
      {"Owner", 10, LVCFMT_LEFT, 0, false, false},
      {"Secret", 10, LVCFMT_LEFT, SHCOLSTATE_ONBYDEFAULT | SHCOLSTATE_HIDDEN, false, false},
      {"Rating", 8, LVCFMT_CENTER, SHCOLSTATE_ONBYDEFAULT, false, true},
      {"Tag", 6, LVCFMT_LEFT, 0, true, false}};
  struct Case {
    const char* name;
    TInterfacePtr<IShellFolder> folder;
    std::vector<String> titles;
    // The folder's own column numbers. Through IShellFolder2 columns 2 and 3 drop out, which
    // leaves 0, 1, 4 and 5.
    std::vector<Integer> numbers;
    // One entry fewer than titles, because the name column has no detail text. A column whose text
    // fails keeps its place with an empty string, so later texts don't move up: Rating gives ""
    // and Tag still follows it.
    std::vector<String> texts;
  } cases[] = {
      {"IShellFolder2", TInterfacePtr<IShellFolder>(new TColumnFolder(columns)), {"Name", "Size", "Rating", "Tag"},
       {0, 1, 4, 5}, {"Size text", "", "Tag text"}},
      {"IShellDetails", TInterfacePtr<IShellFolder>(new TDetailsViewFolder(columns)),
       {"Name", "Size", "Owner", "Secret", "Rating", "Tag"}, {0, 1, 2, 3, 4, 5},
       {"Size text", "Owner text", "Secret text", "", "Tag text"}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    TkvShellDetails details;
    details.LoadColumns(7, c.folder.Get(), true);
    std::vector<String> titles;
    std::vector<Integer> numbers;
    for (Integer i = 0; i < details.ColumnCount(); ++i) {
      titles.push_back(details.Column(i)->HeaderText);
      numbers.push_back(details.Column(i)->ColumnIndex);
      // The lookup goes by the folder's number, not by the position i. In the IShellFolder2 case
      // position 2 is column 4, so columns[i] would compare Rating with Owner.
      const TFakeColumn& column = columns[static_cast<size_t>(numbers.back())];
      EXPECT_EQ(details.Column(i)->PixelWidth, column.chars * 7);
      EXPECT_EQ(details.Column(i)->TextAlign, column.fmt == LVCFMT_RIGHT    ? taRightJustify
                                              : column.fmt == LVCFMT_CENTER ? taCenter
                                                                            : taLeftJustify);
    }
    EXPECT_EQ(titles, c.titles);
    EXPECT_EQ(numbers, c.numbers);

    List item = Names({"clip.mp4"});
    TkvShellItemInfo info(nullptr, item.get(), nullptr, c.folder.Get());
    // Takes the columns loaded above, so the texts follow the same selection and order as the
    // headers.
    info.LoadDetailTexts(c.folder.Get(), &details);
    std::vector<String> texts;
    for (Integer i = 0; i < info.GetDetailTexts()->GetCount(); ++i) texts.push_back(info.GetDetailTexts()->GetStrings(i));
    EXPECT_EQ(texts, c.texts);
  }
}

// The expand button shows exactly when expanding the folder shows something: names a folder's
// ".hidden" file lists count as hidden as dot-names do.
TEST(ShellChildItems, AFolderHasChildrenExactlyWhenItsEnumerationShowsSome) {
  // Each folder holds one kind of content: a file listed in ".hidden", a file with a dot-name, and
  // a plain file. Listed also contains the ".hidden" file itself, which is a dot-name too.
  ScratchHome scratch({"Listed", "Dotted", "Shown"},
                      {{"Listed/a.mp4", "x"}, {"Listed/.hidden", "a.mp4\n"}, {"Dotted/.secret", "x"},
                       {"Shown/b.mp4", "x"}});
  LPITEMIDLIST raw = nullptr;
  ASSERT_EQ(ShellParsePath(scratch.home, &raw), S_OK);
  List homeList(CopyIdList(raw));
  ILFree(raw);
  void* bound = nullptr;
  ASSERT_EQ(GetDesktopFolder()->BindToObject(homeList.get(), nullptr, IShellFolder::IID, &bound), S_OK);
  // Attach takes over the reference that BindToObject has already added. A plain construction from
  // the pointer would add a second one, and the folder would leak.
  auto home = TInterfacePtr<IShellFolder>::Attach(static_cast<IShellFolder*>(bound));
  struct Case {
    const char* folder;
    // Only files are asked for, since the folders contain nothing else. SHCONTF_INCLUDEHIDDEN is
    // the one difference between the paired rows.
    DWORD flags;
    bool hasChildren;
  } cases[] = {
      {"Listed", SHCONTF_NONFOLDERS, false}, {"Listed", SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, true},
      {"Dotted", SHCONTF_NONFOLDERS, false}, {"Dotted", SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, true},
      {"Shown", SHCONTF_NONFOLDERS, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.folder) + (c.flags & SHCONTF_INCLUDEHIDDEN ? " with hidden" : ""));
    ASSERT_EQ(ShellParsePath(scratch.home + "/" + c.folder, &raw), S_OK);
    List list(CopyIdList(raw));
    ILFree(raw);
    std::vector<ShellItemName> children;
    ASSERT_TRUE(ShellEnumerate(list.get(), c.flags, &children));
    // The enumeration and the quick HasChildItems check are held against the same expected value,
    // so they can't drift apart without a failure here.
    EXPECT_EQ(!children.empty(), c.hasChildren);
    EXPECT_EQ(HasChildItems(home.Get(), list.get(), c.flags), c.hasChildren);
  }
}

// A drag goes on while either the left or the right button is held; Esc cancels it.
TEST(ShellDropSource, ADragGoesOnWhileAButtonIsHeld) {
  // MK_SHIFT is a modifier and not a button, so it neither keeps a drag going alone nor ends one
  // while the right button is down. The last row holds a button as well, to show that Esc comes
  // first.
  struct Case {
    BOOL escape;
    DWORD keys;
    HRESULT answer;
  } cases[] = {{FALSE, MK_LBUTTON, S_OK},
               {FALSE, MK_RBUTTON, S_OK},
               {FALSE, MK_RBUTTON | MK_SHIFT, S_OK},
               {FALSE, MK_SHIFT, DRAGDROP_S_DROP},
               {FALSE, 0, DRAGDROP_S_DROP},
               {TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL}};
  TInterfacePtr<IDropSource> source(new TkvDropSource);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(source->QueryContinueDrag(c.escape, c.keys), c.answer);
  }
  EXPECT_EQ(source->GiveFeedback(DROPEFFECT_MOVE), DRAGDROP_S_USEDEFAULTCURSORS);
}

TEST(ShellIdLists, AnArrayHoldsThePointersOfTheLists) {
  List a = Names({"a"}), ab = Names({"a", "b"});
  LPCITEMIDLIST* array = IdListArray({a.get(), ab.get()});
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array[0], a.get());
  EXPECT_EQ(array[1], ab.get());
  // The array comes from the shell's allocator and is returned there. This frees the pointers
  // only, and the lists they point to still belong to a and ab.
  GetShellAllocator()->Free(array);
}

// A shell menu that draws its own items: records what its owner window hands on.
class TDrawingMenu : public TInterfacedObject, public IContextMenu2 {
  TAVREN_CLASS(TDrawingMenu, TInterfacedObject)
 public:
  HRESULT QueryContextMenu(HMENU, UINT, UINT, UINT, UINT) override { return S_OK; }
  HRESULT InvokeCommand(CMINVOKECOMMANDINFO*) override { return S_OK; }
  HRESULT GetCommandString(UINT_PTR, UINT, UINT*, char*, UINT) override { return E_NOTIMPL; }
  // Records just the message number, in order of arrival, which is enough to tell what was
  // forwarded and what was kept back.
  HRESULT HandleMenuMsg(UINT Message, WPARAM, LPARAM) override {
    handed.push_back(Message);
    return S_OK;
  }
  std::vector<UINT> handed;
};
TAVREN_CLASS_IMPL(TDrawingMenu)

TEST(ShellContextMenu, TheOwnerWindowHandsOwnerDrawAndPopupMessagesToTheMenu) {
  // The raw pointer is kept to read handed later. It owns nothing, and stays valid because menu
  // holds a reference until the end of the test.
  auto* drawing = new TDrawingMenu;
  TInterfacePtr<IContextMenu2> menu(drawing);
  TkvContextMenuMessageWindow window(menu);
  // The two owner-draw messages must answer 1, meaning handled, while WM_INITMENUPOPUP answers 0.
  // The return value therefore depends on the message and isn't simply what the menu returned, as
  // that is S_OK for all three.
  EXPECT_EQ(SendMessage(window.GetHandle(), WM_MEASUREITEM, 0, 0), 1);
  EXPECT_EQ(SendMessage(window.GetHandle(), WM_DRAWITEM, 0, 0), 1);
  EXPECT_EQ(SendMessage(window.GetHandle(), WM_INITMENUPOPUP, 0, 0), 0);
  // The counterexample: this message concerns no menu and must be absent from the recorded list.
  SendMessage(window.GetHandle(), WM_USER, 0, 0);
  EXPECT_EQ(drawing->handed, (std::vector<UINT>{WM_MEASUREITEM, WM_DRAWITEM, WM_INITMENUPOPUP}));
}

TEST(ShellIdLists, FileTimesReadAsDosTimesWithEvenSecondsAndMinusOneOutsideTheirYears) {
  // A time far beyond the readable years must give the same -1 as 1979 and 2108 below.
  EXPECT_EQ(FileTimeToLocalDateTime(std::numeric_limits<time_t>::max()), -1.0);
  struct Case {
    int year, second;
    bool read;
    Word shownSecond;
  };
  // A DOS date counts its years in seven bits from 1980, so 1980 and 2107 are the first and last
  // that fit. Seconds are stored in steps of two and lose the odd one: 59 reads as 58, 33 as 32
  // and 1 as 0.
  const Case kCases[] = {{1979, 30, false, 0}, {1980, 0, true, 0},   {2024, 1, true, 0},
                         {2024, 59, true, 58}, {2107, 33, true, 32}, {2108, 0, false, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.year) + " :" + std::to_string(c.second));
    std::tm local{};
    local.tm_year = c.year - 1900;
    // Months in std::tm count from 0, so 5 is June and comes back from DecodeDate as 6.
    local.tm_mon = 5;
    local.tm_mday = 15;
    local.tm_hour = 12;
    local.tm_min = 34;
    local.tm_sec = c.second;
    // Leaves it to mktime to work out daylight saving time for the date. A fixed value could shift
    // the hour in some time zones, and 12 would not read back as 12.
    local.tm_isdst = -1;
    const TDateTime read = FileTimeToLocalDateTime(mktime(&local));
    if (!c.read) {
      EXPECT_EQ(read, -1.0);
      continue;
    }
    Word year, month, day, hour, minute, second, ms;
    DecodeDate(read, year, month, day);
    DecodeTime(read, hour, minute, second, ms);
    EXPECT_EQ(std::vector<Word>({year, month, day, hour, minute, second}),
              (std::vector<Word>{Word(c.year), 6, 15, 12, 34, c.shownSecond}));
  }
}

// A producer of a test view: records what it tells its owner and fetches through its own worker.
class TTestProducer : public TkvCustomItemProducer {
  TAVREN_CLASS(TTestProducer, TkvCustomItemProducer)
 public:
  TTestProducer(TWinControl* Owner, TkvShellItemsInfoGatherer* AGatherer)
      : TkvCustomItemProducer(Owner), gatherer(AGatherer) {}
  // Clears the items while this class's overrides and fields still exist. In the base destructor
  // virtual calls no longer reach them, so GetGatherer would not find the gatherer there.
  ~TTestProducer() override { ClearItems(); }
  bool WantsBackgroundFetch() override { return background; }
  DWORD GetEnumFlags() override { return flags; }
  TkvShellItemsInfoGatherer* GetGatherer() override { return gatherer; }
  bool ShowsInfoTips() override { return tips; }
  void NotifyItemCount(Integer Count) override { counts.push_back(Count); }
  // The counters are atomic because a test polls them while the worker is running. priorityFetched
  // counts only requests whose Priority is not zero.
  void NotifyItemFetched(const TkvFetchRequest& Request) override {
    fetched.fetch_add(1);
    if (Request.Priority) priorityFetched.fetch_add(1);
  }
  // Not owned: the fixture holds it and must destroy the producer first.
  TkvShellItemsInfoGatherer* gatherer;
  // Tests set this to false when only the items they request or prefetch themselves may be
  // completed.
  bool background = true;
  bool tips = true;
  DWORD flags = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS;
  std::vector<Integer> counts;
  std::atomic<int> fetched{0};
  std::atomic<int> priorityFetched{0};
};
TAVREN_CLASS_IMPL(TTestProducer)

class ShellProducers : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    scratch = std::make_unique<ScratchHome>(
        std::initializer_list<const char*>{"Videos/Old", "Videos/private", "Videos/zoo"},
        std::initializer_list<std::pair<const char*, std::string>>{
            {"Videos/clip.mp4", String(1536, 'x')}, {"Videos/Beach.avi", "x"}, {"Videos/.secret", ""},
            {"Videos/.hidden", "private\n"}});
    home = scratch->home;
    // The link's target is relative to Videos, so Latest leads to Videos/Old. That gives the
    // listing an item which is a shortcut and a container at once.
    ASSERT_EQ(symlink("Old", (home + "/Videos/Latest").c_str()), 0);
    // The gatherer has to exist before the producer, which stores a plain pointer to it. Both need
    // form, so the base SetUp runs first.
    gatherer = std::make_unique<TkvShellItemsInfoGatherer>(form);
    producer = std::make_unique<TTestProducer>(form, gatherer.get());
  }
  void TearDown() override {
    // Reverse order of SetUp. The producer's destructor clears its items while the gatherer it
    // points to is still there, and the scratch folder goes only after both.
    producer.reset();
    gatherer.reset();
    scratch.reset();
    EditorsTest::TearDown();
  }
  // Lists a folder into the producer: path to ID list, list to folder object, then ProcessItems. A
  // failed ASSERT leaves only this helper and not the calling test, which then goes on with
  // whatever the producer holds.
  void Process(const String& Path, Integer Prefetch) {
    LPITEMIDLIST raw = nullptr;
    ASSERT_EQ(ShellParsePath(Path, &raw), S_OK);
    List list(CopyIdList(raw));
    ILFree(raw);
    void* folder = nullptr;
    ASSERT_EQ(GetDesktopFolder()->BindToObject(list.get(), nullptr, IShellFolder::IID, &folder), S_OK);
    auto bound = TInterfacePtr<IShellFolder>::Attach(static_cast<IShellFolder*>(folder));
    producer->ProcessItems(bound.Get(), list.get(), Prefetch);
  }
  // The worker runs on its own: wait, without asserting any time, until it is done.
  void WaitForAllFetched() {
    // Up to 2000 rounds of 5 ms, so a stuck worker fails the test after some ten seconds instead
    // of hanging it. The sleep lies outside BeginRead and EndRead, so that the reader doesn't hold
    // the items while it waits.
    for (int i = 0; i < 2000; ++i) {
      producer->BeginRead();
      bool done = true;
      for (Integer j = 0; j < producer->ItemCount(); ++j) done = done && producer->Item(j)->GetFetched();
      producer->EndRead();
      if (done) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    FAIL() << "the worker never finished";
  }
  // Copies the names under the read lock, so the result can be compared after the lock is
  // released.
  std::vector<String> DisplayNames() {
    std::vector<String> names;
    producer->BeginRead();
    for (Integer i = 0; i < producer->ItemCount(); ++i) names.push_back(producer->Item(i)->DisplayName);
    producer->EndRead();
    return names;
  }
  std::unique_ptr<ScratchHome> scratch;
  String home;
  std::unique_ptr<TkvShellItemsInfoGatherer> gatherer;
  std::unique_ptr<TTestProducer> producer;
};

TEST_F(ShellProducers, EnumeratesFoldersFirstWithoutHiddenAndPrefetchesTheFirst) {
  producer->background = false;
  Process(home + "/Videos", 2);
  // The link to a folder sorts among the folders, and case plays no part: "Beach.avi" comes before
  // "clip.mp4". "private" is missing because the folder's .hidden file lists it.
  EXPECT_EQ(DisplayNames(), (std::vector<String>{"Latest", "Old", "zoo", "Beach.avi", "clip.mp4"}));
  // One notification with the final count, not one for each item.
  EXPECT_EQ(producer->counts, std::vector<Integer>{5});
  // The first two the shell enumerated (by name: "Beach.avi", "Latest") are complete at once.
  producer->BeginRead();
  // Prefetching counts in the shell's order and not in the sorted one, so the two complete items
  // sit at positions 0 (Latest) and 3 (Beach.avi).
  EXPECT_TRUE(producer->Item(0)->GetFetched());
  EXPECT_FALSE(producer->Item(1)->GetFetched());
  EXPECT_TRUE(producer->Item(3)->GetFetched());
  EXPECT_FALSE(producer->Item(4)->GetFetched());
  EXPECT_TRUE(producer->Item(0)->IsShortcut);
  EXPECT_TRUE(producer->Item(0)->IsContainer);
  producer->EndRead();
  ASSERT_EQ(producer->GetColumns()->ColumnCount(), 4);
  EXPECT_EQ(producer->GetColumns()->Column(1)->HeaderText, "Size");
  EXPECT_EQ(producer->GetColumns()->Column(1)->TextAlign, taRightJustify);

  // The flag is read when a folder is listed, so the items are cleared and the folder is processed
  // again. The 5 names from before and 3 hidden ones make 8.
  producer->flags |= SHCONTF_INCLUDEHIDDEN;
  producer->ClearItems();
  Process(home + "/Videos", 0);
  EXPECT_EQ(DisplayNames().size(), 8u);  // .hidden, .secret and private join in
}

TEST_F(ShellProducers, TheWorkerCompletesEveryItemAndTheDetailsFollow) {
  // Written before the folder is listed so that it becomes an item: the five visible entries of
  // SetUp and this one make the 6 fetches expected below.
  std::ofstream(home + "/Videos/notes.zzq9") << "x";
  Process(home + "/Videos", 0);
  WaitForAllFetched();
  EXPECT_EQ(producer->fetched.load(), 6);
  List id = Names({"clip.mp4"});
  const Integer clip = producer->IndexOfId(id.get());
  ASSERT_GE(clip, 0);
  producer->BeginRead();
  TkvShellItemInfo* item = producer->Item(clip);
  EXPECT_TRUE(item->InFileSystem);
  EXPECT_TRUE(item->Renamable);
  item->LoadDetailTexts(producer->GetFolderIntf(), producer->GetColumns());
  // Three texts for four columns, as the name isn't among them: index 0 is the size, 1 the type
  // and 2 the modified date.
  ASSERT_EQ(item->GetDetailTexts()->GetCount(), 3);
  // The 1536 bytes written in SetUp are 1.5 KB and read as 2 KB. Spaces in front pad the number,
  // which the info tip leaves out.
  EXPECT_EQ(item->GetDetailTexts()->GetStrings(0), "          2 KB");
  EXPECT_EQ(item->GetDetailTexts()->GetStrings(1), "MPEG-4 video");
  producer->EndRead();
  // The type text is the registered type's alone: none for a folder or an extension no type claims.
  for (const char* name : {"zoo", "notes.zzq9"}) {
    List other = Names({name});
    const Integer index = producer->IndexOfId(other.get());
    ASSERT_GE(index, 0) << name;
    producer->BeginRead();
    item = producer->Item(index);
    item->LoadDetailTexts(producer->GetFolderIntf(), producer->GetColumns());
    ASSERT_EQ(item->GetDetailTexts()->GetCount(), 3) << name;
    EXPECT_EQ(item->GetDetailTexts()->GetStrings(1), "") << name;
    producer->EndRead();
  }
}

TEST_F(ShellProducers, InfoTipsFitTheirBufferWithTheTerminator) {
  producer->background = false;
  Process(home + "/Videos", 0);
  List id = Names({"clip.mp4"});
  const Integer clip = producer->IndexOfId(id.get());
  char buffer[64];
  producer->GetInfoTip(nullptr, clip, sizeof buffer, buffer);
  // Only the first 32 characters are compared: 19 for the type line, 11 for the size line and 2 of
  // the next, whose date changes from run to run.
  EXPECT_EQ(String(buffer).substr(0, 32), "Type: MPEG-4 video\nSize: 2 KB\nDa");
  char small[8];
  // Filled with 'x' so that a missing terminator would show. The size given includes the
  // terminator, so 8 bytes hold the 7 characters of "Type: M" and the closing zero.
  std::memset(small, 'x', sizeof small);
  producer->GetInfoTip(nullptr, clip, sizeof small, small);
  EXPECT_STREQ(small, "Type: M");
  std::memset(small, 'x', sizeof small);
  producer->GetInfoTip(nullptr, 99, sizeof small, small);  // no such item: untouched
  EXPECT_EQ(small[0], 'x');
  // With tips turned off the buffer receives an empty string, unlike the case of a missing item,
  // where it is left as it was.
  producer->tips = false;
  producer->GetInfoTip(nullptr, clip, sizeof small, small);
  EXPECT_STREQ(small, "");
}

TEST_F(ShellProducers, ARenamedItemTakesItsNewNameListAndFolderObject) {
  producer->background = false;
  Process(home + "/Videos", 0);
  List oldId = Names({"Beach.avi"});
  const Integer index = producer->IndexOfId(oldId.get());
  ASSERT_GE(index, 0);
  LPITEMIDLIST renamed = nullptr;
  // Renames the file and returns its new list, but the producer's item still carries the old name
  // until ReplaceIdList below.
  ASSERT_EQ(producer->GetFolderIntf()->SetNameOf(nullptr, oldId.get(), "Sea.avi", 0, &renamed), S_OK);
  // The item changes in place, so this takes the write lock and not the read lock used elsewhere.
  producer->BeginWrite();
  TkvShellItemInfo* item = producer->Item(index);
  item->ReplaceIdList(producer->GetFolderIntf(), producer->GetFolderIdList(), renamed);
  EXPECT_EQ(item->DisplayName, "Sea.avi");
  EXPECT_EQ(IdListToPath(item->GetFullIdList()), home + "/Videos/Sea.avi");
  // Compares addresses, not contents: the folder object must refer to the item's present list, not
  // to the one that was replaced.
  EXPECT_EQ(item->GetFolderObject()->GetAbsoluteIdList(), item->GetFullIdList());
  // Nothing was prefetched and background fetching is off, so it is the replacement itself that
  // leaves the item complete.
  EXPECT_TRUE(item->GetFetched());
  producer->EndWrite();
  // The caller still owns the renamed list after ReplaceIdList, and the item has a full list of
  // its own.
  ILFree(renamed);
}

TEST_F(ShellProducers, QueueKeepsOneRequestPerItemAndPriorityMovesItFirst) {
  producer->background = false;
  Process(home + "/Videos", 0);
  // Pausing first keeps the worker from taking requests, so the queue can be checked entry by
  // entry.
  gatherer->PauseWorker();
  gatherer->PauseWorker();  // nested
  producer->RequestFetch(3, false);
  producer->RequestFetch(4, false);
  producer->RequestFetch(3, false);
  // Three requests for two items leave two entries, since the second one for item 3 finds its item
  // already queued.
  EXPECT_EQ(gatherer->QueuedRequests().size(), 2u);
  producer->RequestFetch(4, true);
  auto queue = gatherer->QueuedRequests();
  ASSERT_EQ(queue.size(), 2u);
  EXPECT_EQ(queue[0].ItemIndex, 4);
  EXPECT_EQ(queue[0].Priority, 0);  // promoted, but keeps the mark it was queued with
  producer->RequestFetch(1, true);
  // A new priority request goes in at the front with its mark set, unlike item 4, which was only
  // moved. The queue is now 1, 4, 3.
  EXPECT_EQ(gatherer->QueuedRequests()[0].Priority, 1);
  gatherer->ResumeWorker();
  // Still paused: one resume is owed.
  EXPECT_EQ(gatherer->QueuedRequests().size(), 3u);
  gatherer->CancelRequests(nullptr);
  EXPECT_TRUE(gatherer->QueuedRequests().empty());
  gatherer->ResumeWorker();
  gatherer->ResumeWorker();  // one too many does nothing
  // Proves that the surplus resume did no harm and that the worker runs again. It is queued fresh
  // with priority, so priorityFetched counts it.
  producer->RequestFetch(2, true);
  for (int i = 0; i < 2000 && producer->priorityFetched.load() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(producer->priorityFetched.load(), 1);
  producer->BeginRead();
  EXPECT_TRUE(producer->Item(2)->GetFetched());
  EXPECT_FALSE(producer->Item(3)->GetFetched());  // its request was withdrawn
  producer->EndRead();
}

// Pauses, queue changes and reads of the user-interface thread against a worker that always has
// work: every pause must find the worker standing still (run under ThreadSanitizer too).
TEST_F(ShellProducers, PauseAndResumeHoldAgainstABusyWorker) {
  ASSERT_TRUE(ForceDirectories(home + "/Many"));
  // Starting at 1000 gives every name four digits, so order by name and order by number agree.
  for (int i = 0; i < 400; ++i) std::ofstream(home + "/Many/file" + std::to_string(1000 + i) + ".mp4") << "x";
  producer->background = false;
  Process(home + "/Many", 0);
  ASSERT_EQ(producer->ItemCount(), 400);
  producer->FetchAll();
  for (int round = 0; round < 300; ++round) {
    gatherer->PauseWorker();
    const auto before = gatherer->QueuedRequests();
    // Paused: the worker takes nothing while the queue is looked at twice.
    EXPECT_EQ(gatherer->QueuedRequests().size(), before.size());
    // 37 and 400 have no common factor, so the 300 rounds reach 300 different items. Every third
    // request asks for priority, which mixes moves to the front with plain additions.
    producer->RequestFetch((round * 37) % 400, round % 3 == 0);
    // True in rounds 49, 99 and so on up to 299. The last round thus queues everything again after
    // its cancel, and the wait after the loop can succeed.
    if (round % 50 == 49) {
      producer->CancelFetches();
      producer->FetchAll();
    }
    gatherer->ResumeWorker();
    producer->BeginRead();
    for (Integer i = 0; i < producer->ItemCount(); i += 40) {
      TkvShellItemInfo* item = producer->Item(i);
      // An item seen as fetched under the read lock must be completely filled in. InFileSystem
      // stands for the rest, and items not yet fetched are passed over.
      if (item->GetFetched()) {
        EXPECT_TRUE(item->InFileSystem);
      }
    }
    producer->EndRead();
  }
  WaitForAllFetched();
  producer->BeginRead();
  for (Integer i = 0; i < producer->ItemCount(); ++i) ASSERT_TRUE(producer->Item(i)->GetFetched()) << i;
  producer->EndRead();
}

}  // namespace
