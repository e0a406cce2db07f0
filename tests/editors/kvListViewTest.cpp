#include "EditorsTestSupport.h"
#include "backend/ScriptedInput.h"
#include "controls/Header.h"
#include "rtl/Reader.h"
#include "rtl/SysUtils.h"
#include "rtl/Writer.h"
#include "toolkit/editors/kvListView.h"
#include "user/InputEvents.h"
#include "vcl/ControlsMessages.h"
#include "vcl/Forms.h"

namespace {

// Counts the header-section requests its header sends it and keeps the last one asked about.
class TCountingInnerListView : public TkvCustomInnerListView {
  TAVREN_CLASS(TCountingInnerListView, TkvCustomInnerListView)
 public:
  using TkvCustomInnerListView::TkvCustomInnerListView;
  std::vector<THeaderItemInfo> requests;
  String typed;
  Integer headerPaints = 0;
  void PaintHeader() override {
    ++headerPaints;
    TkvCustomInnerListView::PaintHeader();
  }

 protected:
  void WndProc(TMessage& Message) override {
    TkvCustomInnerListView::WndProc(Message);
    if (Message.Msg == HeaderItemInfoRequest) requests.push_back(*reinterpret_cast<THeaderItemInfo*>(Message.LParam));
  }
  void KeyPress(Char& Key) override {
    TkvCustomInnerListView::KeyPress(Key);
    if (Key != 0) typed.push_back(Key);
  }
};

class TTestListView : public TkvCustomListView {
  TAVREN_CLASS(TTestListView, TkvCustomListView)
 public:
  explicit TTestListView(TComponent* AOwner) : TkvCustomListView(AOwner, TCountingInnerListView::ClassInfo()) {}
  TCountingInnerListView* Inner() const { return static_cast<TCountingInnerListView*>(GetInnerListView()); }
  Integer cancels = 0;
  TObject* cancelSender = nullptr;
  void Cancelled(TObject* Sender) {
    ++cancels;
    cancelSender = Sender;
  }
  void InfoTip(TObject*, TListItem*, String& Text) { Text = "Tip: " + Text; }
  std::vector<String> keyLog;
  void Pressed(TObject*, Char& Key) { keyLog.push_back("press " + IntToStr(static_cast<unsigned char>(Key))); }
  void Released(TObject*, Word& Key, TShiftState) { keyLog.push_back("up " + IntToStr(Key)); }
};

TAVREN_CLASS_IMPL(TCountingInnerListView)
TAVREN_CLASS_IMPL(TTestListView)

class ListView : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    form->SetBounds(50, 50, 460, 300);
    list = new TTestListView(form);
    list->SetParent(form);
    list->SetBounds(10, 10, 400, 200);
    list->GetStyle()->GetLookAndFeel()->SetKind(lfUltraFlat);
    list->SetViewStyle(vsReport);
    for (const char* caption : {"Source video", "Original Length", "Trimmed Length"}) {
      TListColumn* column = list->GetColumns()->Add();
      column->SetCaption(caption);
      column->SetWidth(110);
    }
    form->Show();
    Pump();
  }
  void AddRows(Integer Count) {
    for (Integer i = 0; i < Count; ++i) {
      TListItem* item = list->GetItems()->Add();
      item->SetCaption("clip" + std::to_string(i) + ".avi");
      item->GetSubItems()->Add("00:01:0" + std::to_string(i % 10));
    }
    Pump();
  }
  HWND Header() const { return list->GetInnerListView()->GetHeader()->GetHandle(); }
  POINT HeaderScreenPoint(Integer X) const {
    POINT p{X, 5};
    ClientToScreen(Header(), &p);
    return p;
  }
  TTestListView* list = nullptr;
};

TEST_F(ListView, HeaderIsTakenOverAndPaintsOneSectionPastTheLast) {
  ASSERT_NE(Header(), nullptr);
  EXPECT_TRUE(GetWindowLong(Header(), GWL_STYLE) & HDS_HOTTRACK);
  list->Inner()->requests.clear();
  list->Inner()->headerPaints = 0;
  InvalidateRect(Header(), nullptr, FALSE);
  Pump();
  // The header paints through the list's own (overridable) painting.
  EXPECT_EQ(list->Inner()->headerPaints, 1);
  const auto& requests = list->Inner()->requests;
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].Text, "Source video");
  EXPECT_EQ(requests[2].Rect.Right, 330);
  // The area after the last column: no text, no image, from the third column's edge to the end.
  EXPECT_EQ(requests[3].Text, "");
  EXPECT_EQ(requests[3].ImageIndex, -1);
  EXPECT_EQ(requests[3].Rect.Left, 330);
  EXPECT_EQ(requests[3].SortOrder, 0);
  // Painted by the look-and-feel painter: the header face, not the list's window colour.
  EXPECT_NE(FormPixel(10 + 360, 10 + 8), ColorToRGB(clWindow));
  EXPECT_EQ(requests[3].State, kvbsNormal);
}

TEST_F(ListView, WithoutColumnsTheWholeHeaderIsButtonFace) {
  list->GetColumns()->Clear();
  Pump();
  RECT header;
  GetWindowRect(Header(), &header);
  if (header.Bottom - header.Top <= 0) GTEST_SKIP() << "the header hides without columns";
  POINT p{header.Left + 20, header.Top + 3};
  ScreenToClient(form->GetHandle(), &p);
  EXPECT_EQ(FormPixel(p.X, p.Y), ColorToRGB(clBtnFace));
}

// A right-aligned caption too wide for the image beside it is drawn left-aligned after the image,
// which then starts the section's text area.
TEST_F(ListView, ARightAlignedColumnImageThatDoesNotFitGoesLeft) {
  TBitmap red;
  red.SetSize(16, 16);
  red.GetCanvas()->GetBrush()->SetColor(clRed);
  red.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
  TCustomImageList images(nullptr, 16, 16);
  images.Add(&red, nullptr);
  list->SetSmallImages(&images);
  TListColumn* column = list->Column(0);
  column->SetAlignment(taRightJustify);
  column->SetImageIndex(0);
  column->SetCaption("A caption far too wide for its column to hold");
  InvalidateRect(Header(), nullptr, FALSE);
  Pump();
  RECT header;
  GetWindowRect(Header(), &header);
  POINT p{header.Left + 14, (header.Top + header.Bottom) / 2};
  ScreenToClient(form->GetHandle(), &p);
  EXPECT_EQ(FormPixel(p.X, p.Y), ColorToRGB(clRed));
  list->SetSmallImages(nullptr);
  Pump();
}

TEST_F(ListView, SectionStatesFollowColumnClickImagesAndEnabled) {
  TkvCustomInnerListView* inner = list->GetInnerListView();
  ScriptMouseMove(HeaderScreenPoint(50));
  Pump();
  EXPECT_EQ(inner->GetHeader()->HeaderSectionState(0), kvbsHot);
  EXPECT_EQ(inner->GetHeader()->HeaderSectionState(1), kvbsNormal);

  // A pressed section while the button is down; normal again once capture goes.
  POINT p = HeaderScreenPoint(50);
  ScriptMouseMove(p);
  Pump();
  SendMessage(Header(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 5));
  EXPECT_EQ(inner->GetHeader()->GetPressedSection(), 0);
  EXPECT_EQ(inner->GetHeader()->HeaderSectionState(0), kvbsPressed);
  ReleaseCapture();
  Pump();
  EXPECT_EQ(inner->GetHeader()->GetPressedSection(), -1);

  // A column with an image turns hot tracking off for all, but pressing still works.
  list->Column(2)->SetImageIndex(0);
  EXPECT_EQ(inner->GetHeader()->HeaderSectionState(0), kvbsNormal);
  SendMessage(Header(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 5));
  EXPECT_EQ(inner->GetHeader()->HeaderSectionState(0), kvbsPressed);
  ReleaseCapture();
  list->Column(2)->SetImageIndex(-1);

  // ColumnClick off: never hot, never pressed.
  list->SetColumnClick(false);
  Pump();
  EXPECT_EQ(inner->GetHeader()->HeaderSectionState(0), kvbsNormal);
  SendMessage(Header(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 5));
  EXPECT_EQ(inner->GetHeader()->GetPressedSection(), -1);
  ReleaseCapture();

  list->SetEnabled(false);
  for (Integer i = 0; i <= 3; ++i) EXPECT_EQ(inner->GetHeader()->HeaderSectionState(i), kvbsDisabled);
}

TEST_F(ListView, ReadOnlyBlocksLabelEditingAndDeletion) {
  AddRows(3);
  list->SetReadOnly(true);
  list->GetItems()->GetItem(1)->SetSelected(true);
  EXPECT_EQ(SendMessage(list->GetInnerListView()->GetHandle(), LVM_EDITLABEL, 1, 0), 0);
  list->GetInnerListView()->DeleteSelected();
  EXPECT_EQ(list->GetItems()->GetCount(), 3);

  list->SetReadOnly(false);
  list->GetInnerListView()->DeleteSelected();
  EXPECT_EQ(list->GetItems()->GetCount(), 2);
}

TEST_F(ListView, CancelledLabelEditReportsTheContainer) {
  AddRows(2);
  list->SetOnCancelEdit(MakeEvent<&TTestListView::Cancelled>(list));
  HWND edit = reinterpret_cast<HWND>(SendMessage(list->GetInnerListView()->GetHandle(), LVM_EDITLABEL, 0, 0));
  ASSERT_NE(edit, nullptr);
  SendMessage(edit, WM_KEYDOWN, VK_ESCAPE, 0);
  Pump();
  EXPECT_EQ(list->cancels, 1);
  EXPECT_EQ(list->cancelSender, list);
  EXPECT_EQ(list->GetItems()->GetItem(0)->GetCaption(), "clip0.avi");
}

TEST_F(ListView, InfoTipsFollowTheItemUnderTheMouse) {
  AddRows(2);
  TkvCustomInnerListView* inner = list->GetInnerListView();
  inner->SetOnInfoTip(MakeEvent<&TTestListView::InfoTip>(list));
  const TRect row = list->GetItems()->GetItem(1)->DisplayRect(drBounds);
  auto hintAt = [&](Integer X, Integer Y) {
    THintInfo info;
    info.CursorPos = TPoint(X, Y);
    info.HintStr = "untouched";
    inner->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    return info;
  };
  THintInfo shown = hintAt(row.Left + 4, row.Top + 2);
  EXPECT_EQ(shown.HintStr, "Tip: clip1.avi");
  EXPECT_EQ(inner->GetHint(), "Tip: clip1.avi");
  EXPECT_EQ(shown.CursorRect, row);
  // The same item again leaves the hint as it is.
  EXPECT_EQ(hintAt(row.Left + 8, row.Top + 2).HintStr, "untouched");
  // Moving over no item gives the list its own hint back.
  const Integer below = list->GetItems()->GetItem(1)->DisplayRect(drBounds).Bottom + 20;
  inner->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(row.Left + 4, below));
  EXPECT_EQ(inner->GetHint(), "");
}

TEST_F(ListView, TabReachesTheContainerAsNoKeyAndEnterStopsThere) {
  AddRows(1);
  list->SetOnKeyPress(MakeEvent<&TTestListView::Pressed>(list));
  list->SetOnKeyUp(MakeEvent<&TTestListView::Released>(list));
  HWND inner = list->GetInnerListView()->GetHandle();
  for (UINT c : {UINT('\t'), UINT('\r'), UINT('x')}) SendMessage(inner, WM_CHAR, c, 0);
  for (UINT k : {UINT(VK_TAB), UINT('X')}) SendMessage(inner, WM_KEYUP, k, 0xC0000001);
  // The container's own key events fire for the Tab too, with the key dropped.
  EXPECT_EQ(list->keyLog, (std::vector<String>{"press 0", "press 13", "press 120", "up 0", "up 88"}));
  EXPECT_EQ(list->Inner()->typed, "x");
}

TEST_F(ListView, AssignedIconOptionsStayTheCallers) {
  TkvIconOptions mine;
  mine.SetArrangement(TIconArrangement::iaLeft);
  mine.SetAutoArrange(true);
  mine.SetWrapText(false);
  list->SetIconOptions(&mine);
  EXPECT_NE(list->GetIconOptions(), &mine);
  TIconOptions* inner = list->GetInnerListView()->GetIconOptions();
  EXPECT_EQ(inner->GetArrangement(), TIconArrangement::iaLeft);
  EXPECT_TRUE(inner->GetAutoArrange());
  EXPECT_FALSE(inner->GetWrapText());
  mine.SetWrapText(true);
  EXPECT_FALSE(list->GetIconOptions()->GetWrapText());
  EXPECT_FALSE(inner->GetWrapText());
  list->GetIconOptions()->SetWrapText(true);
  EXPECT_TRUE(inner->GetWrapText());
  // None gives nothing to take.
  list->SetIconOptions(nullptr);
  EXPECT_EQ(list->GetIconOptions()->GetArrangement(), TIconArrangement::iaLeft);
  EXPECT_TRUE(inner->GetWrapText());
}

TEST_F(ListView, FileListUseFindsAndSelectsRows) {
  list->SetReadOnly(true);
  list->SetRowSelect(true);
  list->SetGridLines(true);
  AddRows(5);
  EXPECT_TRUE(list->GetGridLines());
  TRect row = list->GetItems()->GetItem(2)->DisplayRect(drBounds);
  // RowSelect: a point in the second column still finds the row.
  TListItem* hit = list->GetItemAt(200, row.Top + 2);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->GetIndex(), 2);
  POINT p{200, row.Top + 2};
  ClientToScreen(list->GetInnerListView()->GetHandle(), &p);
  ScriptClick(p);
  Pump();
  ASSERT_NE(list->GetSelected(), nullptr);
  EXPECT_EQ(list->GetItemIndex(), 2);
  list->Clear();
  EXPECT_EQ(list->GetItems()->GetCount(), 0);
  EXPECT_EQ(list->GetSelected(), nullptr);
}

TEST_F(ListView, ContainerScrollBarsScrollTheRows) {
  AddRows(60);
  TkvControlScrollBar* bar = list->GetVScrollBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->GetVisible());
  Integer position = 20;
  list->ScrollContent(sbVertical, scTrack, position);
  EXPECT_EQ(SendMessage(list->GetInnerListView()->GetHandle(), LVM_GETTOPINDEX, 0, 0), 20);
  position = 0;
  list->ScrollContent(sbVertical, scLineDown, position);
  EXPECT_EQ(position, 21);
}

// A column made wider than the list brings the horizontal bar, with the list's range.
TEST_F(ListView, AWiderColumnBringsTheHorizontalBar) {
  AddRows(3);
  EXPECT_FALSE(list->GetHScrollBar()->GetVisible());
  list->Column(2)->SetWidth(500);
  Pump();
  ASSERT_TRUE(list->GetHScrollBar()->GetVisible());
  SCROLLINFO info;
  info.fMask = SIF_RANGE;
  GetScrollInfo(list->GetInnerListView()->GetHandle(), SB_HORZ, &info);
  EXPECT_EQ(list->GetHScrollBar()->GetMax(), info.nMax);
}

TEST_F(ListView, CheckBoxesTickOnClick) {
  list->SetCheckboxes(true);
  AddRows(3);
  TListItem* item = list->GetItems()->GetItem(1);
  EXPECT_FALSE(item->GetChecked());
  TRect icon = item->DisplayRect(drIcon);
  POINT p{icon.Left - 8, (icon.Top + icon.Bottom) / 2};
  ClientToScreen(list->GetInnerListView()->GetHandle(), &p);
  ScriptClick(p);
  Pump();
  EXPECT_TRUE(item->GetChecked());
  EXPECT_FALSE(item->GetSelected());
  item->SetChecked(false);
  EXPECT_FALSE(item->GetChecked());
}

// The reading order follows the form's; a list view's own is written and read back as its own.
TEST_F(ListView, ReadingOrderFollowsTheFormUnlessItsOwnIsStored) {
  auto* published = new TkvListView(form);
  published->SetName("Files");
  published->SetParent(form);
  form->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(published->GetBiDiMode(), bdRightToLeft);
  EXPECT_EQ(WriteComponentToText(published).find("BiDiMode"), std::string::npos);

  published->SetBiDiMode(bdLeftToRight);
  const String text = WriteComponentToText(published);
  EXPECT_NE(text.find("  BiDiMode = bdLeftToRight\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  ParentBiDiMode = False\n"), std::string::npos) << text;
  delete published;
  auto* copy = new TkvListView(form);
  copy->SetParent(form);
  ReadComponentFromText("object Files: TkvListView\n  BiDiMode = bdLeftToRight\n  ParentBiDiMode = False\nend\n", copy);
  EXPECT_EQ(copy->GetBiDiMode(), bdLeftToRight);
  EXPECT_FALSE(copy->GetParentBiDiMode());
  copy->SetParentBiDiMode(true);
  EXPECT_EQ(copy->GetBiDiMode(), bdRightToLeft);
}

// A list view written with its defaults keeps following its parent's hints once read back, and
// stores no anchors.
TEST_F(ListView, WrittenDefaultsKeepTheParentsHints) {
  auto* published = new TkvListView(form);
  published->SetName("Files");
  published->SetParent(form);
  const String text = WriteComponentToText(published);
  EXPECT_EQ(text.find("ShowHint"), std::string::npos) << text;
  EXPECT_EQ(text.find("Anchors"), std::string::npos) << text;
  delete published;
  auto* copy = new TkvListView(form);
  copy->SetParent(form);
  ReadComponentFromText(text, copy);
  EXPECT_TRUE(copy->GetParentShowHint());
  // A list view's own choice is still written and read back as its own.
  copy->SetShowHint(true);
  const String own = WriteComponentToText(copy);
  EXPECT_NE(own.find("  ShowHint = True\n"), std::string::npos) << own;
  EXPECT_NE(own.find("  ParentShowHint = False\n"), std::string::npos) << own;
}

// A dock the inner list would start becomes the container's drag.
TEST_F(ListView, DockStartedOnTheInnerListDragsTheContainer) {
  TkvCustomInnerListView* inner = list->GetInnerListView();
  inner->SetDragKind(dkDock);
  inner->BeginDrag(false);
  EXPECT_TRUE(list->Dragging());
  EXPECT_FALSE(inner->Dragging());
  list->EndDrag(false);
  Pump();
}

// Counts who is asked for a context popup; Handles makes the list's handler take the request.
struct TContextLog : TObject {
  Integer listAsked = 0, formAsked = 0, menusShown = 0;
  bool listHandles = false;
  void ListPopup(TObject*, TPoint, bool& Handled) {
    ++listAsked;
    Handled = listHandles;
  }
  void FormPopup(TObject*, TPoint, bool&) { ++formAsked; }
};

struct TCountingMenu : TComponent, IkvPopupMenu {
  using TComponent::TComponent;
  Integer* shown = nullptr;
  bool IsShortCut(TMessage&) override { return false; }
  void Popup(Integer, Integer) override { ++*shown; }
  HRESULT QueryInterface(const TInterfaceId& IID, void** Obj) override {
    return GetInterface(this, IID, Obj) ? S_OK : E_NOINTERFACE;
  }
  Integer _AddRef() override { return -1; }
  Integer _Release() override { return -1; }
};

// One request from the inner list, by the mouse or the keyboard, asks the container and then its
// parent once each; a handler or a popup menu that takes it ends it there.
TEST_F(ListView, OneContextRequestOnTheInnerListAsksEachControlOnce) {
  AddRows(3);
  TContextLog log;
  list->SetOnContextPopup(MakeEvent<&TContextLog::ListPopup>(&log));
  form->SetOnContextPopup(MakeEvent<&TContextLog::FormPopup>(&log));
  TCountingMenu menu(nullptr);
  menu.shown = &log.menusShown;
  HWND inner = list->GetInnerListView()->GetHandle();
  POINT at{60, 60};
  ClientToScreen(inner, &at);
  struct Case {
    const char* name;
    bool byKeyboard, listHandles, withMenu;
    Integer listAsked, formAsked, menusShown;
  } cases[] = {
      {"right click", false, false, false, 1, 1, 0},
      {"keyboard request", true, false, false, 1, 1, 0},
      {"the list's handler takes it", false, true, false, 1, 0, 0},
      {"the list's popup menu takes it", false, false, true, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.listAsked = log.formAsked = log.menusShown = 0;
    log.listHandles = c.listHandles;
    list->SetKvPopupMenu(c.withMenu ? &menu : nullptr);
    if (c.byKeyboard) {
      list->SetFocus();
      Pump();
      ScriptKeyPress(VK_APPS);
    } else {
      ScriptClick(at, MouseButton::Right);
    }
    Pump();
    EXPECT_EQ(log.listAsked, c.listAsked);
    EXPECT_EQ(log.formAsked, c.formAsked);
    EXPECT_EQ(log.menusShown, c.menusShown);
  }
  list->SetKvPopupMenu(nullptr);
  list->SetOnContextPopup({});
  form->SetOnContextPopup({});
  ScriptMouseMove(POINT{1200, 1000});  // no later test starts with the mouse over the list
  Pump();
}

// A list view written on its own is one object: its inner list view is part of it, not a child
// that the stream would have to make again.
TEST_F(ListView, WrittenOnItsOwnItHoldsNoInnerListView) {
  auto* published = new TkvListView(form);
  published->SetName("Files");
  published->SetParent(form);
  published->HandleNeeded();
  const String unselected = WriteComponentToText(published);
  EXPECT_EQ(unselected.find("ItemIndex"), std::string::npos) << unselected;
  published->GetItems()->Add()->SetCaption("a.avi");
  published->GetItems()->Add()->SetCaption("b.avi");
  published->SetItemIndex(1);
  const String text = WriteComponentToText(published);
  EXPECT_NE(text.find("  ItemIndex = 1\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("object", 1), std::string::npos) << text;
  auto* copy = new TkvListView(form);
  copy->SetParent(form);
  ReadComponentFromText(text, copy);
  EXPECT_EQ(copy->GetControlCount(), published->GetControlCount());
}

// The rows go into a form with their texts, images and checks, and the selected row after them;
// damaged row data is refused with a read error and leaves the rows that were there.
TEST_F(ListView, ItemsGoThroughTheFormAndDamagedDataIsRefused) {
  auto* published = new TkvListView(form);
  published->SetName("Files");
  published->SetParent(form);
  published->SetCheckboxes(true);
  const char* rows[][3] = {{"a.avi", "0:10", ""}, {"b & c.avi", "", "1:00"}, {"", "x", "y"}};
  for (auto& row : rows) {
    TListItem* item = published->GetItems()->Add();
    item->SetCaption(row[0]);
    item->GetSubItems()->Add(row[1]);
    item->GetSubItems()->Add(row[2]);
  }
  published->GetItems()->GetItem(1)->SetImageIndex(4);
  published->GetItems()->GetItem(2)->SetChecked(true);
  published->SetItemIndex(1);
  const String text = WriteComponentToText(published);
  SCOPED_TRACE(text);
  EXPECT_NE(text.find("Items.Data"), std::string::npos);
  delete published;

  auto* copy = new TkvListView(form);
  copy->SetParent(form);
  ReadComponentFromText(text, copy);
  TListItems* items = copy->GetItems();
  ASSERT_EQ(items->GetCount(), 3);
  for (Integer i = 0; i < 3; ++i) {
    EXPECT_EQ(items->GetItem(i)->GetCaption(), rows[i][0]);
    TStrings* texts = items->GetItem(i)->GetSubItems();
    ASSERT_EQ(texts->GetCount(), 2);
    EXPECT_EQ(texts->GetStrings(0), rows[i][1]);
    EXPECT_EQ(texts->GetStrings(1), rows[i][2]);
  }
  EXPECT_EQ(items->GetItem(1)->GetImageIndex(), 4);
  EXPECT_FALSE(items->GetItem(1)->GetChecked());
  EXPECT_TRUE(items->GetItem(2)->GetChecked());
  EXPECT_EQ(copy->GetItemIndex(), 1);
  EXPECT_EQ(WriteComponentToText(copy), text);

  // Counts beyond what the data holds (items, a caption's length, sub-items), data cut short.
  const char* damaged[] = {"FFFFFF7F", "01000000FFFFFFFF00000000FFFFFF7F", "01000000FFFFFFFF0000000000000000FFFFFF7F",
                           "0100000003000000"};
  for (const char* data : damaged) {
    SCOPED_TRACE(data);
    const String bad = "object Files: TkvListView\n  Items.Data = {\n    " + String(data) + "}\nend\n";
    EXPECT_THROW(ReadComponentFromText(bad, copy), Exception);
    EXPECT_EQ(copy->GetItems()->GetCount(), 3);
  }
}

}  // namespace

namespace {

TEST(ListViewProperties, OnlyTheListsOwnPropertiesArePublished) {
  // Besides what every control and every styled container publishes.
  for (const char* name : {"Columns", "Style", "SmallImages", "ViewStyle", "OnSelectItem", "OnKeyDown", "TabOrder",
                           "Cursor", "Hint", "HelpContext", "FakeStyleController"})
    EXPECT_TRUE(IsPublishedProp(TkvListView::ClassInfo(), name)) << name;
  for (const char* name : {"Color", "Font", "Action", "OnMouseWheel", "OnMouseEnter", "OnResize", "OnCanResize",
                           "Ctl3D", "ParentBackground", "DoubleBuffered", "BorderWidth", "DockSite", "UseDockManager",
                           "ImeMode", "OnDockDrop", "OnUnDock"})
    EXPECT_FALSE(IsPublishedProp(TkvListView::ClassInfo(), name)) << name;
}

}  // namespace
