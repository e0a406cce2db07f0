// The file-list frame over a task list of probed clips: rows rebuilt on every change with the last
// one selected, the destination editor opened only inside the fourth column, written straight
// into the job settings and hidden by a click below the rows, which keeps the selection.

#include <gtest/gtest.h>

#include <filesystem>

#include "MediaFixture.h"
#include "Screenshots.h"
#include "VclTestSupport.h"
#include "app/VideoListVw.h"
#include "backend/BackendStart.h"
#include "backend/HeadlessBackend.h"
#include "backend/ScriptedInput.h"
#include "tests/rtl/ScratchDir.h"
#include "toolkit/editors/kvListView.h"
#include "toolkit/editors/kvTextEdit.h"
#include "user/Painting.h"

namespace {

class FileListTest : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    CreateMainForm();
    form = NewForm(40, 40, 740, 300);
    frame = static_cast<TFrameFileList*>(TFrameFileList::ClassInfo()->Create(form));
    frame->SetParent(form);
    frame->SetAlign(alClient);
    list = std::make_unique<TVideoList>(dir.File("configure.ini"));
    frame->SetVideoList(list.get());
    list->Attach(frame);
    form->Show();
    Settle();
  }
  void TearDown() override {
    list->Detach(frame);
    VclTest::TearDown();
  }
  // The clip, made once for all the tests: 2 s at 320 x 240.
  static const String& Clip() {
    static ScratchDir media;
    static const String path = [] {
      String file = media.File("clip.mp4");
      Make(file, "-f lavfi -i testsrc2=size=320x240:rate=25:duration=2 -c:v libx264 -pix_fmt yuv420p");
      return file;
    }();
    return path;
  }
  void AddClips(Integer Count) {
    TMediaInfo probe;
    for (Integer i = 0; i < Count; ++i) list->AddFile(&probe, Clip());
    Settle();
  }
  std::vector<String> Row(Integer Index) {
    TListItem* row = frame->FileList->GetItems()->GetItem(Index);
    std::vector<String> texts{row->GetCaption()};
    for (Integer i = 0; i < row->GetSubItems()->GetCount(); ++i) texts.push_back(row->GetSubItems()->GetStrings(i));
    return texts;
  }
  Integer Selected() {
    TListItem* row = frame->FileList->GetSelected();
    return row ? row->GetIndex() : -1;
  }
  // A point of the row on the screen, X from the left of its fourth column.
  POINT InFourthColumn(Integer Index, Integer X) {
    TkvCustomInnerListView* inner = frame->FileList->GetInnerListView();
    TListItem* row = frame->FileList->GetItems()->GetItem(Index);
    const TRect bounds = row->DisplayRect(drBounds);
    Integer x3 = bounds.Left;
    for (Integer i = 0; i < 3; ++i) x3 += frame->FileList->Column(i)->GetWidth();
    const TPoint at = inner->ClientToScreen(TPoint(x3 + X, (bounds.Top + bounds.Bottom) / 2));
    return {at.X, at.Y};
  }
  void Click(POINT At) {
    clock.Advance(1000);  // never a double click
    ScriptClick(At);
    Settle();
  }
  void Press(UINT Key) {
    ScriptKeyPress(Key);
    Settle();
  }
  void Type(const String& Text) {
    ScriptTypeText(Text);
    Settle();
  }
  Integer TopRow() {
    return static_cast<Integer>(SendMessage(frame->FileList->GetInnerListView()->GetHandle(), LVM_GETTOPINDEX, 0, 0));
  }
  // A point of the list's first column, Rows rows below the top of its client area.
  POINT InFirstColumn(Integer Rows) {
    TkvCustomInnerListView* inner = frame->FileList->GetInnerListView();
    const TRect row = frame->FileList->GetItems()->GetItem(TopRow())->DisplayRect(drBounds);
    const TPoint at = inner->ClientToScreen(TPoint(20, row.Top + Rows * row.Height() + row.Height() / 2));
    return {at.X, at.Y};
  }
  bool NoNameHolds(const String& Text) {
    for (Integer i = 0; i < list->GetCount(); ++i)
      if (list->GetInfo(i)->Task->OutName.find(Text) != String::npos) return false;
    return true;
  }

  ScratchDir dir;
  TForm* form = nullptr;
  TFrameFileList* frame = nullptr;
  std::unique_ptr<TVideoList> list;
};

TEST_F(FileListTest, RowsFollowTheListWithTheLastSelected) {
  EXPECT_EQ(frame->FileList->GetItems()->GetCount(), 0);
  AddClips(3);
  ASSERT_EQ(frame->FileList->GetItems()->GetCount(), 3);
  EXPECT_EQ(Row(0), (std::vector<String>{"clip.mp4", "00:00:02.000", "00:00:02.000", "clip_mp4"}));
  EXPECT_EQ(Selected(), 2);
  EXPECT_TRUE(frame->FileList->GetGridLines());
  EXPECT_TRUE(frame->FileList->GetRowSelect());
  EXPECT_TRUE(SaveWindowShot(form->GetHandle(), "app-filelist"));

  // A range whose end is its start shows a zero length; one typed past the file's end the length
  // converted, to its end.
  list->GetInfo(1)->Task->StartTime = list->GetInfo(1)->Task->EndTime;
  list->GetInfo(2)->Task->StartTime = 5000000;
  list->GetInfo(2)->Task->EndTime = 108000000000;
  list->Delete(0);
  EXPECT_EQ(Row(0)[2], "00:00:00.000");
  EXPECT_EQ(Row(1)[2], "00:00:01.500");
  EXPECT_EQ(Selected(), 1);
  list->Clear();
  EXPECT_EQ(frame->FileList->GetItems()->GetCount(), 0);
  EXPECT_EQ(Selected(), -1);
}

// Letters typed into the list select the next file whose name starts with them; a pause of more
// than a second (the window manager's clock) starts a new search.
TEST_F(FileListTest, TypingANamesFirstLettersSelectsItsRow) {
  TMediaInfo probe;
  for (const char* name : {"alpha.mp4", "beta.mp4", "bravo.mp4"}) {
    std::filesystem::copy_file(Clip(), dir.File(name));
    list->AddFile(&probe, dir.File(name));
  }
  Settle();
  Click(InFirstColumn(0));
  ASSERT_EQ(Selected(), 0);
  Type("br");
  EXPECT_EQ(Selected(), 2);
  clock.Advance(1500);
  Type("a");
  EXPECT_EQ(Selected(), 0);
  Type("x");
  EXPECT_EQ(Selected(), 0) << "no name starts with \"ax\"";
}

// A change rebuilds the rows, but a row that shows its file already stays: files added one by one
// (three hundred from the open dialog) each add their row, not every row again.
TEST_F(FileListTest, AnAddedFileLeavesTheRowsBeforeItAsTheyAre) {
  struct Counter : TObject {
    void Deleted(TObject*, TListItem*) { ++deleted; }
    void Inserted(TObject*, TListItem*) { ++inserted; }
    int deleted = 0, inserted = 0;
  } counter;
  TkvCustomInnerListView* inner = frame->FileList->GetInnerListView();
  AddClips(3);
  frame->FileList->GetItems()->GetItem(0)->SetFocused(true);
  inner->SetOnDeletion(MakeEvent<&Counter::Deleted>(&counter));
  inner->SetOnInsert(MakeEvent<&Counter::Inserted>(&counter));
  AddClips(2);
  EXPECT_EQ(counter.deleted, 0);
  EXPECT_EQ(counter.inserted, 2);
  // As rows made anew: the last one alone selected, none focused.
  EXPECT_EQ(inner->GetSelCount(), 1);
  EXPECT_EQ(Selected(), 4);
  EXPECT_EQ(inner->GetItemFocused(), nullptr);
  // A row whose file changed shows its new texts; rows past the list's end go.
  list->GetInfo(0)->Task->OutName = "renamed";
  list->Delete(4);
  EXPECT_EQ(counter.deleted, 1);
  EXPECT_EQ(Row(0), (std::vector<String>{"clip.mp4", "00:00:02.000", "00:00:02.000", "renamed"}));
  EXPECT_EQ(Selected(), 3);
  inner->SetOnDeletion(nullptr);
  inner->SetOnInsert(nullptr);
  // An added file closes the destination editor, keeping the name typed: the rows may move under
  // it (the new last row is scrolled into view), and its keys would rename another row's file.
  Click(InFourthColumn(1, 20));
  ASSERT_TRUE(frame->Edit->GetVisible());
  Type("kept");
  AddClips(1);
  EXPECT_FALSE(frame->Edit->GetVisible());
  EXPECT_EQ(list->GetInfo(1)->Task->OutName, "kept");
}

// The commands act on the selected row while the focus is elsewhere (the ribbon takes none), so
// after Add and after Delete the selected row is drawn selected, not only selected.
TEST_F(FileListTest, TheSelectedRowIsDrawnSelectedWithoutTheFocus) {
  auto* other = new TkvTextEdit(form);
  other->SetParent(form);
  other->SetAlign(alBottom);
  other->SetFocus();
  AddClips(3);
  ASSERT_FALSE(frame->FileList->GetInnerListView()->Focused());
  HeadlessBackend* screen = CurrentHeadlessBackend();
  ASSERT_NE(screen, nullptr);
  // A pixel of the empty end of the row's second column.
  auto background = [&](Integer Index) {
    UpdateAllWindows();
    const PixelImage shot = screen->WindowImage(form->GetHandle());
    TRect window;
    GetWindowRect(form->GetHandle(), &window);
    TkvCustomInnerListView* inner = frame->FileList->GetInnerListView();
    const TRect row = frame->FileList->GetItems()->GetItem(Index)->DisplayRect(drBounds);
    const Integer x = frame->FileList->Column(0)->GetWidth() + frame->FileList->Column(1)->GetWidth() - 4;
    const TPoint at = inner->ClientToScreen(TPoint(row.Left + x, (row.Top + row.Bottom) / 2));
    return shot.pixels[size_t(at.Y - window.Top) * shot.width + size_t(at.X - window.Left)] & 0xFFFFFF;
  };
  EXPECT_EQ(Selected(), 2);
  EXPECT_NE(background(2), background(1)) << "after Add";
  list->Delete(2);
  Settle();
  EXPECT_EQ(Selected(), 1);
  EXPECT_NE(background(1), background(0)) << "after Delete";
  EXPECT_TRUE(SaveWindowShot(form->GetHandle(), "app-filelist-after-delete"));
}

TEST_F(FileListTest, TheDestinationIsEditedInPlaceInsideTheFourthColumnOnly) {
  AddClips(3);
  Click(InFourthColumn(1, 0));
  EXPECT_FALSE(frame->Edit->GetVisible()) << "the column's left border opens nothing";
  EXPECT_EQ(GetCapture(), nullptr) << "after a click on a row the mouse reaches the other windows again";
  Click(InFourthColumn(1, 20));
  ASSERT_TRUE(frame->Edit->GetVisible());
  EXPECT_EQ(frame->GetEditRow(), 1);
  EXPECT_EQ(frame->Edit->GetText(), "clip_mp4");
  // Over the cell, one pixel wider and two higher than the row: not over the next row's text,
  // however high the editor's font would make it.
  TkvCustomInnerListView* inner = frame->FileList->GetInnerListView();
  TListItem* item = frame->FileList->GetItems()->GetItem(1);
  Integer x3 = item->DisplayRect(drBounds).Left;
  for (Integer i = 0; i < 3; ++i) x3 += frame->FileList->Column(i)->GetWidth();
  const TRect row = item->DisplayRect(drSelectBounds);
  const TPoint corner = frame->Edit->GetParent()->ClientToScreen(TPoint(frame->Edit->GetLeft(), frame->Edit->GetTop()));
  const TPoint cell = inner->ClientToScreen(TPoint(x3, row.Top));
  EXPECT_EQ(corner.X, cell.X);
  EXPECT_EQ(corner.Y, cell.Y);
  EXPECT_EQ(frame->Edit->GetWidth(), frame->FileList->Column(3)->GetWidth() + 1);
  EXPECT_EQ(frame->Edit->GetHeight(), row.Height() + 2);

  ScriptTypeText("renamed");  // over the selected name
  Settle();
  EXPECT_EQ(list->GetInfo(1)->Task->OutName, "renamed");
  EXPECT_EQ(Row(1)[3], "renamed");
  EXPECT_EQ(frame->FileList->GetItems()->GetCount(), 3) << "typing rebuilds nothing";
  EXPECT_EQ(list->GetInfo(0)->Task->OutName, "clip_mp4");

  // A change of the list closes the editor: its row may hold another file now, which its keys
  // would rename, or be gone.
  list->Delete(0);
  EXPECT_FALSE(frame->Edit->GetVisible());
  ScriptTypeText("x");
  Settle();
  for (Integer i = 0; i < list->GetCount(); ++i) EXPECT_EQ(list->GetInfo(i)->Task->OutName.find('x'), String::npos);
}

TEST_F(FileListTest, AClickBelowTheRowsKeepsTheSelectionAndClosesTheEditor) {
  AddClips(2);
  Click(InFourthColumn(0, 20));
  ASSERT_TRUE(frame->Edit->GetVisible());
  EXPECT_EQ(Selected(), 0);
  const TPoint below = frame->FileList->ClientToScreen(TPoint(40, frame->FileList->GetHeight() - 20));
  Click({below.X, below.Y});
  EXPECT_FALSE(frame->Edit->GetVisible());
  EXPECT_EQ(Selected(), 0);
  EXPECT_EQ(frame->GetLastSelected(), 0);
}

// The destination editor stays up until a click on empty list space: Enter and Escape are the
// text editor's own keys (Escape gives back the name the editor had when it took the focus, and
// writes it through like any change), and a click on another control or on a row outside the
// fourth column leaves it over its row, each key typed there renaming that row's file alone.
TEST_F(FileListTest, TheDestinationEditorStaysUntilAClickOnEmptyListSpace) {
  auto* other = new TkvTextEdit(form);
  other->SetParent(form);
  other->SetAlign(alBottom);
  AddClips(3);
  Click(InFourthColumn(1, 20));
  ASSERT_TRUE(frame->Edit->GetVisible());
  Type("renamed");
  Press(VK_RETURN);
  EXPECT_TRUE(frame->Edit->GetVisible()) << "Enter";
  EXPECT_TRUE(frame->Edit->Focused());
  EXPECT_EQ(list->GetInfo(1)->Task->OutName, "renamed");
  Type("_2");
  EXPECT_EQ(list->GetInfo(1)->Task->OutName, "renamed_2") << "the keys after Enter go on renaming";
  Press(VK_ESCAPE);
  EXPECT_TRUE(frame->Edit->GetVisible()) << "Esc";
  EXPECT_EQ(frame->Edit->GetText(), "clip_mp4");
  EXPECT_EQ(list->GetInfo(1)->Task->OutName, "clip_mp4");
  EXPECT_EQ(Row(1)[3], "clip_mp4");
  Type("renamed");

  const TPoint field = other->ClientToScreen(TPoint(10, other->GetHeight() / 2));
  Click({field.X, field.Y});
  EXPECT_TRUE(frame->Edit->GetVisible()) << "a click on another control";
  EXPECT_TRUE(other->Focused());
  Type("x");
  EXPECT_TRUE(NoNameHolds("x"));

  Click(InFirstColumn(2));
  EXPECT_TRUE(frame->Edit->GetVisible()) << "a click on another row's source";
  EXPECT_EQ(Selected(), 2);
  EXPECT_EQ(frame->GetEditRow(), 1);
  Type("y");
  EXPECT_TRUE(NoNameHolds("y"));

  // A click in another destination moves the editor there; the first name stays as typed.
  Click(InFourthColumn(0, 20));
  ASSERT_TRUE(frame->Edit->GetVisible());
  EXPECT_EQ(frame->GetEditRow(), 0);
  EXPECT_EQ(frame->Edit->GetText(), "clip_mp4");
  Type("first");
  EXPECT_EQ(list->GetInfo(0)->Task->OutName, "first");
  EXPECT_EQ(list->GetInfo(1)->Task->OutName, "renamed");
  EXPECT_EQ(Row(1)[3], "renamed");

  const TPoint below = frame->FileList->ClientToScreen(TPoint(40, frame->FileList->GetHeight() - 20));
  Click({below.X, below.Y});
  EXPECT_FALSE(frame->Edit->GetVisible()) << "a click on empty list space";
  EXPECT_EQ(list->GetInfo(0)->Task->OutName, "first");
  EXPECT_TRUE(frame->FileList->GetInnerListView()->Focused()) << "the clicked list has the keys";
  Type("z");
  EXPECT_TRUE(NoNameHolds("z"));
}

// A scroll of the list, by the wheel, by its arrows or by its own keys, ends the edit with the
// name typed so far: the editor does not move with the rows, and left over another row it would
// rename a file other than the one it stands over.
TEST_F(FileListTest, AScrollOfTheListEndsTheDestinationEdit) {
  AddClips(24);
  frame->FileList->GetItems()->GetItem(0)->MakeVisible(false);
  Settle();
  ASSERT_EQ(TopRow(), 0);
  Click(InFourthColumn(0, 20));
  ASSERT_TRUE(frame->Edit->GetVisible());
  Type("wheeled");
  ScriptWheel(InFirstColumn(3), -1);
  Settle();
  EXPECT_GT(TopRow(), 0) << "the wheel scrolls the list under the pointer";
  EXPECT_FALSE(frame->Edit->GetVisible()) << "the wheel";
  EXPECT_EQ(list->GetInfo(0)->Task->OutName, "wheeled");
  Type("z");
  EXPECT_TRUE(NoNameHolds("z"));

  const Integer top = TopRow();
  Click(InFourthColumn(top, 20));
  ASSERT_TRUE(frame->Edit->GetVisible());
  Type("arrowed");
  TkvScrollBar* bar = frame->FileList->GetVScrollBar();
  ASSERT_TRUE(bar && bar->GetVisible());
  const TPoint arrow = bar->ClientToScreen(TPoint(bar->GetWidth() / 2, bar->GetHeight() - 4));
  Click({arrow.X, arrow.Y});
  EXPECT_EQ(TopRow(), top + 1) << "the arrow scrolls one row";
  EXPECT_FALSE(frame->Edit->GetVisible()) << "the arrow";
  EXPECT_EQ(list->GetInfo(top)->Task->OutName, "arrowed");
  Type("q");
  EXPECT_TRUE(NoNameHolds("q"));

  // The list takes the keys after a click on a row's source, the editor staying up; End scrolls.
  const Integer keyed = TopRow();
  Click(InFourthColumn(keyed, 20));
  ASSERT_TRUE(frame->Edit->GetVisible());
  Type("keyed");
  Click(InFirstColumn(1));
  ASSERT_TRUE(frame->Edit->GetVisible());
  Press(VK_END);
  EXPECT_GT(TopRow(), keyed) << "End scrolls to the last row";
  EXPECT_FALSE(frame->Edit->GetVisible()) << "the list's keys";
  EXPECT_EQ(list->GetInfo(keyed)->Task->OutName, "keyed");
}

// The wheel scrolls the list under the pointer while the focus is in another control.
TEST_F(FileListTest, TheWheelScrollsTheListWithoutItsFocus) {
  auto* other = new TkvTextEdit(form);
  other->SetParent(form);
  other->SetAlign(alBottom);
  AddClips(24);
  frame->FileList->GetItems()->GetItem(0)->MakeVisible(false);
  other->SetFocus();
  Settle();
  ASSERT_FALSE(frame->FileList->GetInnerListView()->Focused());
  ASSERT_EQ(TopRow(), 0);
  ScriptWheel(InFirstColumn(2), -1);
  Settle();
  EXPECT_GT(TopRow(), 0);
}

}  // namespace
