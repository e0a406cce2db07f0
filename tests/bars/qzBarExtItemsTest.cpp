/*
 * Checks large buttons, static items and progress items: their choice of image, sizes, storing as
 * form text, clicks and painting. The basic fixture keeps item links in a sub item and shows them
 * in a test window, so ShowLinks has to run before a test asks for a control there; StaticItems
 * builds on it and can also dock a real toolbar. Controls are fetched again after a change to
 * their item, as a new layout may have replaced them. Small painter classes record the rectangles
 * they are handed instead of drawing them.
 */
#include <gtest/gtest.h>


#include "BarControlTestSupport.h"
#include "BarsTestSupport.h"
#include "rtl/ClassRegistry.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/bars/qzBarExtItems.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "user/Messages.h"
#include "vcl/ImgList.h"

namespace {

// A square image of one colour on a fuchsia (transparent) border.
void PaintSquare(TBitmap& ABitmap, Integer ASize, TColor AColor) {
  ABitmap.SetSize(ASize, ASize);
  TCanvas* canvas = ABitmap.GetCanvas();
  canvas->GetBrush()->SetColor(clFuchsia);
  canvas->FillRect(TRect(0, 0, ASize, ASize));
  canvas->GetBrush()->SetColor(AColor);
  canvas->FillRect(TRect(2, 2, ASize - 2, ASize - 2));
}

// Makes images in nine colours that start over after the ninth, with fuchsia as the transparent
// one. Width and height are set before the first image, as changing them in the VCL empties the
// list. AOwner frees the list.
TImageList* NewExtImageList(TComponent* AOwner, Integer ASize, Integer ACount) {
  auto* list = new TImageList(AOwner);
  list->SetWidth(ASize);
  list->SetHeight(ASize);
  const TColor colours[] = {clNavy, clMaroon, clGreen, clTeal, clOlive, clPurple, clBlue, clRed, clGray};
  for (Integer i = 0; i < ACount; ++i) {
    TBitmap image;
    PaintSquare(image, ASize, colours[i % 9]);
    list->AddMasked(&image, clFuchsia);
  }
  return list;
}

class LargeButtons : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    form->SetBounds(0, 0, 320, 300);
    form->SetColor(clBtnFace);
    // Nine large but only three hot images: an index such as 7 is good for the first list and out
    // of range for the second.
    large = NewExtImageList(form, 32, 9);
    hot = NewExtImageList(form, 32, 3);
    manager->SetLargeImages(large);
    manager->SetHotImages(hot);
    menu = new TqzBarSubItem(form);
    links = menu->GetItemLinks();
    window = new TTestBarControl(manager);
    window->SetParent(form);
    window->SetBounds(10, 10, 300, 260);
    window->SetVisible(true);
    form->Show();
  }
  void TearDown() override {
    // The window goes before the base class clears up, since it was made for the manager and has
    // the form as its parent.
    delete window;
    BarManagerOnForm::TearDown();
  }
  TqzBarLargeButton* Add(const char* ACaption, Integer ALargeIndex) {
    auto* button = new TqzBarLargeButton(form);
    button->SetCaption(ACaption);
    button->SetLargeImageIndex(ALargeIndex);
    links->AddLinkForItem(button);
    return button;
  }
  void ShowLinks() {
    window->SetItemLinks(links);
    window->Refresh(false);
  }
  TqzBarLargeButtonControl* Control(Integer AIndex) {
    // AIndex counts visible links, and the result is null for a control of another class. Tests
    // call this again after a change, since a new layout can put another control in place.
    return dynamic_cast<TqzBarLargeButtonControl*>(links->GetVisibleLink(AIndex)->GetControl());
  }

  TImageList* large = nullptr;
  TImageList* hot = nullptr;
  TqzBarSubItem* menu = nullptr;
  TqzBarItemLinks* links = nullptr;
  TTestBarControl* window = nullptr;
};

TEST_F(LargeButtons, TheUnitRegistersTheKindWithItsControl) {
  EXPECT_EQ(ItemClassListInstance()->ControlClassOf(TqzBarLargeButton::ClassInfo()), TqzBarLargeButtonControl::ClassInfo());
  EXPECT_EQ(ItemClassListInstance()->ControlClassOf(TqzBarStatic::ClassInfo()), TqzBarStaticControl::ClassInfo());
  EXPECT_EQ(ItemClassListInstance()->ControlClassOf(TqzBarMRUListItem::ClassInfo()),
            TqzBarContainerItemControl::ClassInfo());
  // Reading a form from text finds the class by this name, so the loading tests below depend on
  // it.
  EXPECT_NE(FindClass("TqzBarLargeButton"), nullptr);
  // A second start and its end leave the registration as it was.
  qzBarExtItemsStart();
  qzBarExtItemsEnd();
  EXPECT_EQ(ItemClassListInstance()->ControlClassOf(TqzBarLargeButton::ClassInfo()), TqzBarLargeButtonControl::ClassInfo());
}

// The form text of a manager holding one large button with the given lines.
String FormWithButton(const String& ALines) {
  // ALines goes in as it stands, between the button's properties and its end, so each line needs
  // its own indent and line break.
  return "object Form1: TForm\n"
         "  object BarManager1: TqzBarManager\n"
         "    Categories.Strings = (\n"
         "      'Default')\n"
         "    Categories.ItemsVisibles = (\n"
         "      2)\n"
         "    Categories.Visibles = (\n"
         "      True)\n"
         "    object Convert: TqzBarLargeButton\n"
         "      Caption = 'Convert'\n"
         "      Category = 0\n" +
         ALines +
         "    end\n"
         "  end\n"
         "end\n";
}

TEST_F(LargeButtons, ImageIndexesLoadAndStoreInStep) {
  struct Case {
    const char* lines;
    Integer large, small;
    bool sync;
    const char* storedSmall;  // the "ImageIndex" line written back, or nullptr for none
  } cases[] = {
      {"      LargeImageIndex = 3\n", 3, 3, true, nullptr},
      {"      LargeImageIndex = 3\n      SyncImageIndex = False\n      ImageIndex = 5\n", 3, 5, false, "ImageIndex = 5"},
      // A form that names only the small index: it becomes the large one too.
      {"      ImageIndex = 4\n", 4, 4, true, nullptr},
      {"      LargeImageIndex = 2\n      SyncImageIndex = False\n", 2, 2, false, "ImageIndex = 2"},
  };
  // While the two indexes are in step the small one is left out of the text, since it follows from
  // the large one. In the fourth row the small index had already been carried to 2 when the sync
  // was turned off, so it stays 2 and has to be stored.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    auto* copy = new TForm(nullptr, 0);
    ReadComponentFromText(FormWithButton(c.lines), copy);
    auto* button = dynamic_cast<TqzBarLargeButton*>(copy->FindComponent("Convert"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetLargeImageIndex(), c.large);
    EXPECT_EQ(button->GetImageIndex(), c.small);
    EXPECT_EQ(button->GetSyncImageIndex(), c.sync);
    String text = WriteComponentToText(copy);
    // The blank before ImageIndex in the second search keeps LargeImageIndex and SyncImageIndex
    // from matching.
    if (c.storedSmall)
      EXPECT_NE(text.find(c.storedSmall), String::npos) << text;
    else
      EXPECT_EQ(text.find(" ImageIndex ="), String::npos) << text;
    // And the text written reads back to the same values.
    auto* again = new TForm(nullptr, 0);
    ReadComponentFromText(text, again);
    auto* reread = static_cast<TqzBarLargeButton*>(again->FindComponent("Convert"));
    EXPECT_EQ(reread->GetLargeImageIndex(), c.large);
    EXPECT_EQ(reread->GetImageIndex(), c.small);
    EXPECT_EQ(reread->GetSyncImageIndex(), c.sync);
    delete again;
    delete copy;
  }
}

TEST_F(LargeButtons, SmallIndexSetAtRunTimeEndsTheSync) {
  TqzBarLargeButton* button = Add("Open", 3);
  EXPECT_EQ(button->GetImageIndex(), 3);
  button->SetLargeImageIndex(6);
  EXPECT_EQ(button->GetImageIndex(), 6) << "the small index follows";
  // At run time setting the small index breaks the link, whereas a form that loads nothing but a
  // small index passes it on to the large one.
  button->SetImageIndex(1);
  EXPECT_FALSE(button->GetSyncImageIndex());
  button->SetLargeImageIndex(7);
  EXPECT_EQ(button->GetImageIndex(), 1) << "no longer follows";
  // Turning the sync back on takes over the large index at once: 1 becomes 7. The write of 2 below
  // then moves both.
  button->SetSyncImageIndex(true);
  EXPECT_EQ(button->GetImageIndex(), 7);
  // Actions read and write the large index.
  button->WriteImageIndex(2);
  EXPECT_EQ(button->ReadImageIndex(), 2);
  EXPECT_EQ(button->GetImageIndex(), 2);
}

TEST_F(LargeButtons, HotImageWhileHotLargeImageOtherwise) {
  TqzBarLargeButton* button = Add("Open", 4);
  ShowLinks();
  struct Case {
    Integer hotIndex;
    bool hotGlyph, asHot;
    TCustomImageList* list;
    Integer index;
    bool glyph;
  } cases[] = {
      {-1, false, true, large, 4, false},  // nothing hot: the large image also while hot
      {2, false, true, hot, 2, false},
      {2, false, false, large, 4, false},
      {7, false, true, large, 4, false},  // beyond the hot list
      {2, true, true, nullptr, -1, true},  // a hot glyph comes first
  };
  TBitmap glyph;
  PaintSquare(glyph, 32, clYellow);
  TBitmap none;
  // A hot glyph comes first, then a hot index within the hot list, then the large image, and a hot
  // index counts only when the hot source is asked for. Index 7 is past the three hot images, so
  // large image 4 is answered.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hotIndex << c.hotGlyph << c.asHot);
    button->SetHotImageIndex(c.hotIndex);
    button->SetHotGlyph(c.hotGlyph ? &glyph : &none);
    // -2 is neither an image nor the -1 for none, so a call that leaves the index alone shows up.
    Integer index = -2;
    TCustomImageList* list = nullptr;
    TBitmap* bitmap = nullptr;
    EXPECT_TRUE(Control(0)->GetImageSource(qzGlyphLarge, c.asHot ? qzImageSourceHot : 0, index, list, bitmap));
    EXPECT_EQ(list, c.list);
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(bitmap != nullptr, c.glyph);
  }
  EXPECT_TRUE(button->HasHotImage());
  // Without any image the large list is still answered, for its size.
  button->SetLargeImageIndex(-1);
  button->SetHotImageIndex(-1);
  button->SetHotGlyph(&none);
  Integer index;
  TCustomImageList* list;
  TBitmap* bitmap;
  EXPECT_FALSE(Control(0)->GetImageSource(qzGlyphLarge, 0, index, list, bitmap));
  EXPECT_EQ(list, large);
  EXPECT_FALSE(button->HasImage());
}

TEST_F(LargeButtons, LargeViewSizesFollowTheLayout) {
  TqzBarLargeButton* button = Add("Convert", 0);
  ShowLinks();
  TqzBarLargeButtonControl* control = Control(0);
  EXPECT_EQ(control->GetDrawParams()->GlyphSizeKind, qzGlyphLarge);
  EXPECT_TRUE(control->GetPossibleViewLevels().Contains(ivlLargeIconWithText));
  // Caption width and text height are measured, as they depend on the font; the rest is fixed.
  // With a caption of 50 and a text height of 13, a left glyph gives 32 + 50 + 16 = 98 by 38, and
  // a top glyph max(32, 56) + 10 = 66 by 32 + 13 + 7 = 52. Without the caption 32 + 10 by 32 + 6
  // remain.
  Integer text = control->CaptionWidth();
  Integer sample = control->TextHeightOfSample();
  struct Case {
    TqzBarGlyphLayout layout;
    bool caption;
    Integer width, height;
  } cases[] = {
      {glLeft, true, 32 + text + 16, std::max(32, sample) + 6},
      {glRight, true, 32 + text + 16, std::max(32, sample) + 6},
      {glTop, true, std::max(32, text + 6) + 10, 32 + sample + 7},
      {glBottom, true, std::max(32, text + 6) + 10, 32 + sample + 7},
      {glLeft, false, 42, 38},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.layout << c.caption);
    button->SetGlyphLayout(c.layout);
    button->SetShowCaption(c.caption);
    control = Control(0);
    EXPECT_EQ(control->CalcWidth(), c.width);
    EXPECT_EQ(control->CalcHeight(), c.height);
  }
  // Fixed sizes replace the computed ones; a negative height is ignored.
  button->SetWidth(90);
  button->SetHeight(60);
  button->SetHeight(-4);
  EXPECT_EQ(button->GetHeight(), 60);
  EXPECT_EQ(Control(0)->CalcWidth(), 90);
  EXPECT_EQ(Control(0)->CalcHeight(), 60);
}

TEST_F(LargeButtons, WithoutCaptionOnAToolbarNoAccelerator) {
  auto* bar = manager->GetBars()->AddBar();
  TqzBarLargeButton* button = new TqzBarLargeButton(form);
  button->SetCaption("&Play");
  button->SetPaintStyle(psCaptionGlyph);
  TqzBarItemLink* link = bar->GetItemLinks()->AddLinkForItem(button);
  // The question is put for a link, not for the item alone, since one item can be on a toolbar and
  // in a menu at the same time.
  EXPECT_TRUE(button->AccelUsableFor(link));
  // Without its caption the button shows no underlined letter, so nothing on the toolbar would
  // tell of the key.
  button->SetShowCaption(false);
  EXPECT_FALSE(button->AccelUsableFor(link));
  // In a menu the caption shows anyway.
  EXPECT_TRUE(button->AccelUsableFor(links->AddLinkForItem(button)));
  EXPECT_EQ(button->EditOperations() & 0x20, 0);
}

// A bar window that turns its items, as a toolbar docked at a side does.
class TTurningBarControl : public TTestBarControl {
  TAVREN_CLASS(TTurningBarControl, TTestBarControl)
 public:
  using TTestBarControl::TTestBarControl;
  bool RotatesText() override { return true; }
};
TAVREN_CLASS_IMPL(TTurningBarControl)

// Where the bar turns its items, a large button turns with its caption; without one it stands as
// on a horizontal bar, its extents unswapped.
TEST_F(LargeButtons, WithoutCaptionNeverTurned) {
  // The new window goes into the same member as the fixture's own, so TearDown deletes it.
  delete window;
  window = new TTurningBarControl(manager);
  window->paintKind = qzPaintRotated;
  window->SetParent(form);
  window->SetBounds(10, 10, 300, 260);
  window->SetVisible(true);
  TqzBarLargeButton* button = Add("Convert", 0);
  button->SetGlyphLayout(glLeft);
  ShowLinks();
  EXPECT_TRUE(Control(0)->IsInVerticalBar());
  button->SetShowCaption(false);
  EXPECT_FALSE(Control(0)->IsInVerticalBar());
  EXPECT_EQ(Control(0)->CalcWidth(), 42);
  EXPECT_EQ(Control(0)->CalcHeight(), 38);
  // A glyph wider than high keeps its width along the bar.
  button->GetLargeGlyph()->SetSize(40, 24);
  // The button's own glyph replaces the 32 by 32 image of the list, with the same 10 and 6 added:
  // 50 by 30.
  EXPECT_EQ(Control(0)->CalcWidth(), 40 + 10);
  EXPECT_EQ(Control(0)->CalcHeight(), 24 + 6);
}

TEST_F(LargeButtons, GreyUntilHighlighted) {
  TqzBarLargeButton* button = Add("Open", 1);
  ShowLinks();
  EXPECT_TRUE(Control(0)->DrawsGlyphGray());
  // A selected control in an active window is highlighted and so drawn in colour; with
  // AutoGrayScale off the colour comes without a highlight.
  window->ChangeActive(true);
  window->SetSelectedControl(Control(0));
  EXPECT_FALSE(Control(0)->DrawsGlyphGray());
  window->ChangeActive(false);
  button->SetAutoGrayScale(false);
  EXPECT_FALSE(Control(0)->DrawsGlyphGray());
}

TEST_F(LargeButtons, AFormWithLargeButtonsShowsThemOnAToolbarInEveryStyle) {
  manager->SetName("BarManager1");
  TqzBar* bar = manager->GetBars()->AddBar();
  bar->SetCaption("Commands");
  const char* names[] = {"Add", "Delete", "Play", "Convert"};
  for (Integer i = 0; i < 4; ++i) {
    auto* button = new TqzBarLargeButton(form);
    button->SetName(names[i]);
    button->SetCaption(names[i]);
    button->SetHint(names[i]);
    button->SetCategory(0);
    button->SetLargeImageIndex(i);
    button->SetGlyphLayout(i == 3 ? glTop : glLeft);
    bar->GetItemLinks()->AddLinkForItem(button);
  }
  bar->SetDockingStyle(dsTop);
  // The buttons travel through form text, so the toolbar shown below is built from what was
  // stored, not from the objects above.
  String text = WriteComponentToText(form);
  auto* copy = new TForm(nullptr, 0);
  ReadComponentFromText(text, copy);
  copy->SetBounds(0, 0, 420, 160);
  copy->SetColor(clBtnFace);
  auto* read = static_cast<TqzBarManager*>(copy->FindComponent("BarManager1"));
  ASSERT_NE(read, nullptr) << text;
  // The copy borrows the fixture's image list, which belongs to the other form; the copy is
  // deleted at the end of the test, before that form goes.
  read->SetLargeImages(large);
  TqzBar* shown = read->GetBars()->GetBar(0);
  shown->SetVisible(true);
  copy->Show();
  ASSERT_NE(shown->GetBarControl(), nullptr);
  ASSERT_EQ(shown->GetItemLinks()->GetVisibleLinkCount(), 4);
  auto* control = dynamic_cast<TqzBarLargeButtonControl*>(shown->GetItemLinks()->GetVisibleLink(0)->GetControl());
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->GetDrawParams()->GlyphSizeKind, qzGlyphLarge);
  EXPECT_EQ(control->GetDropArrowWidth(), read->GetLargeButtonArrowWidth());
  const String folder = TestOutputFolder();
  // The arrow part of a large button is a pixel narrower in the flat looks.
  struct Sheet {
    TqzBarManagerStyle style;
    const char* name;
    Integer arrow;
  } sheets[] = {{bmsStandard, "standard", 13}, {bmsEnhanced, "enhanced", 13}, {bmsFlat, "flat", 12},
                {bmsOffice11, "office11", 12}};
  // Each style is set on the open form and painted at once, and then the control is fetched
  // afresh, because a change of style may have replaced it.
  for (const Sheet& sheet : sheets) {
    read->SetStyle(sheet.style);
    UpdateWindow(copy->GetHandle());
    UpdateAllWindows();
    auto* button = dynamic_cast<TqzBarLargeButtonControl*>(shown->GetItemLinks()->GetVisibleLink(0)->GetControl());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetDropArrowWidth(), sheet.arrow) << sheet.name;
    // The check is that the picture could be saved; its look isn't compared with anything.
    EXPECT_TRUE(screen.SaveWindowPng(copy->GetHandle(), folder + "/large-buttons-" + sheet.name + ".png"));
  }
  delete copy;
}

// ---- Static items -----------------------------------------------------------------------------

struct TExtClicks : TObject {
  Integer count = 0;
  void Clicked(TObject*) { ++count; }
};

class StaticItems : public LargeButtons {
 protected:
  TqzBarStatic* AddStatic(const char* ACaption) {
    auto* item = new TqzBarStatic(form);
    item->SetCaption(ACaption);
    item->SetOnClick(MakeEvent<&TExtClicks::Clicked>(&clicks));
    links->AddLinkForItem(item);
    return item;
  }
  TqzBarStaticControl* StaticControl(Integer AIndex) {
    return dynamic_cast<TqzBarStaticControl*>(links->GetVisibleLink(AIndex)->GetControl());
  }
  // A toolbar docked at the top of the form, showing the items.
  TqzBar* DockedBar(std::initializer_list<TqzBarItem*> AItems) {
    // The items follow each other in the order given. All windows are updated before returning, so
    // the bar and its controls can be asked for right away.
    TqzBar* bar = manager->GetBars()->AddBar();
    for (TqzBarItem* item : AItems) bar->GetItemLinks()->AddLinkForItem(item);
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    UpdateAllWindows();
    return bar;
  }
  TExtClicks clicks;
};

TEST_F(StaticItems, ExtentsFollowCaptionBorderIndentsAndFixedSizes) {
  TqzBarStatic* item = AddStatic("Ready");
  ShowLinks();
  TqzBarStaticControl* control = StaticControl(0);
  ASSERT_NE(control, nullptr);
  // The base is taken from the control, since it sets both extents. With a base of 20 and a
  // caption of 30, no border gives 30 + 10 = 40 by 17; the bump border adds 2 on each side and the
  // indents add 3 + 5, so 52 by 21.
  Integer text = control->GetSizeBase();
  Integer caption = control->CaptionWidth();
  struct Case {
    TqzBarStaticBorderStyle border;
    Integer left, right;
    Integer width, height;
  } cases[] = {
      {sbsNone, 0, 0, caption + text / 2, text - 3},
      {sbsLowered, 0, 0, caption + text / 2 + 2, text - 3 + 2},
      {sbsBump, 3, 5, caption + text / 2 + 4 + 8, text - 3 + 4},
      {sbsEtched, 0, 0, caption + text / 2 + 4, text - 3 + 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.border << " " << c.left << " " << c.right);
    item->SetBorderStyle(c.border);
    // SetSize chooses its target by number: 1 is the left indent, 2 the right indent and 4 the
    // height.
    item->SetSize(1, c.left);
    item->SetSize(2, c.right);
    EXPECT_EQ(StaticControl(0)->CalcWidth(), c.width);
    EXPECT_EQ(StaticControl(0)->CalcHeight(), c.height);
  }
  // A fixed width with a computed height; a negative width is stored as 0.
  item->SetWidth(40);
  // A fixed width covers the whole item, so border and indents add nothing to it. The height below
  // still has the etched border's 2 + 2 from the last row.
  EXPECT_EQ(StaticControl(0)->CalcWidth(), 40);
  EXPECT_EQ(StaticControl(0)->CalcHeight(), text - 3 + 2 + 2);
  // Unlike the large button, which keeps its old height when given a negative one, a static item
  // goes back to 0, the computed size.
  item->SetWidth(-5);
  EXPECT_EQ(item->GetWidth(), 0);
  item->SetSize(4, -1);
  EXPECT_EQ(item->GetHeight(), 0);
}

TEST_F(StaticItems, BorderChangeRepaintsAFixedSizeElseRebuilds) {
  TqzBarStatic* item = AddStatic("Status");
  ShowLinks();
  // With width and height both fixed a border can't change the item's extents, so a repaint is
  // enough.
  item->SetWidth(60);
  item->SetSize(4, 20);
  // A mark on the control's view info tells whether the control was made anew.
  StaticControl(0)->GetViewInfo()->SetLayoutValueA(4711);
  window->repaints = 0;
  item->SetBorderStyle(sbsRaised);
  EXPECT_EQ(StaticControl(0)->GetViewInfo()->GetLayoutValueA(), 4711) << "no rebuild";
  EXPECT_GT(window->repaints, 0);
  // With the height at 0 it is computed again, and there the border counts, so the bar must be
  // laid out. The mark is set once more because this change can itself have replaced the control.
  item->SetSize(4, 0);
  StaticControl(0)->GetViewInfo()->SetLayoutValueA(4711);
  item->SetBorderStyle(sbsLowered);
  EXPECT_NE(StaticControl(0)->GetViewInfo()->GetLayoutValueA(), 4711) << "the bar was laid out again";
}

// A new width lays out again the bars that show the item, except an active bar that has its control
// selected: that bar keeps the selection and repaints the control itself.
TEST_F(StaticItems, ANewWidthKeepsTheSelectionOfAnActiveBar) {
  auto* label = new TqzBarStatic(form);
  label->SetCaption("Ready");
  auto* button = new TqzBarLargeButton(form);
  button->SetCaption("Play");
  TqzBarControl* window = DockedBar({label, button})->GetBarControl();
  ASSERT_NE(window, nullptr);
  for (TqzBarItem* item : std::initializer_list<TqzBarItem*>{label, button}) {
    SCOPED_TRACE(item->ClassName());
    TqzBarItemLink* link = item->GetLink(0);
    TqzBarItemControl* control = link->GetControl();
    // A mark on the control's view info tells whether the control was made anew.
    control->GetViewInfo()->SetLayoutValueA(4711);
    window->ChangeActive(true);
    window->SetSelectedControl(control);
    // The mark survives the width of 90, so the control was kept; after the width of 100 on the
    // inactive bar it is gone.
    item->SetWidth(90);
    EXPECT_EQ(window->GetSelectedControl(), control);
    EXPECT_EQ(link->GetControl()->GetViewInfo()->GetLayoutValueA(), 4711);
    window->ChangeActive(false);
    item->SetWidth(100);
    // The control is read through the link, as the old pointer may no longer be valid.
    EXPECT_NE(link->GetControl()->GetViewInfo()->GetLayoutValueA(), 4711) << "the bar was laid out again";
    EXPECT_EQ(link->GetItemRect().Width(), 100);
  }
}

TEST_F(StaticItems, ClicksOnlyWhenAllowed) {
  TqzBarStatic* item = AddStatic("Info");
  item->SetShortCut(ShortCut('I', TShiftState{ssCtrl}));
  ShowLinks();
  EXPECT_FALSE(item->AccelUsableFor(links->GetLink(0)));
  for (bool allow : {false, true}) {
    SCOPED_TRACE(allow);
    item->SetAllowClick(allow);
    clicks.count = 0;
    Integer uses = links->GetLink(0)->GetUseCount();
    StaticControl(0)->PressAt(mbLeft, TShiftState());
    EXPECT_EQ(clicks.count, allow ? 1 : 0);
    EXPECT_EQ(links->GetLink(0)->GetUseCount() > uses, allow) << "a use is recorded only for a click";
    EXPECT_EQ(item->ProcessShortCut(ShortCut('I', TShiftState{ssCtrl})), allow);
    EXPECT_EQ(clicks.count, allow ? 2 : 0);
  }
}

TEST_F(StaticItems, ScreenshotOfBordersAndAlignments) {
  const struct {
    const char* caption;
    TqzBarStaticBorderStyle border;
    TAlignment alignment;
  } rows[] = {{"Plain", sbsNone, taCenter},        {"Lowered", sbsLowered, taLeftJustify},
              {"Raised", sbsRaised, taRightJustify}, {"Etched", sbsEtched, taCenter},
              {"Bump", sbsBump, taLeftJustify}};
  for (const auto& row : rows) {
    TqzBarStatic* item = AddStatic(row.caption);
    item->SetBorderStyle(row.border);
    item->SetAlignment(row.alignment);
    // The fixed width leaves room beside the short captions, without which the alignments would
    // look alike.
    item->SetWidth(160);
    item->SetSize(4, 24);
    item->SetSize(1, 4);
  }
  auto* progress = new TqzBarProgressItem(form);
  progress->SetCaption("Converting");
  progress->SetPosition(45);
  links->AddLinkForItem(progress);
  ShowLinks();
  UpdateWindow(form->GetHandle());
  const String folder = TestOutputFolder();
  EXPECT_TRUE(screen.SaveWindowPng(form->GetHandle(), folder + "/static-items.png"));
}

// ---- Progress items ---------------------------------------------------------------------------

TEST_F(StaticItems, ProgressRangeKeepsThePositionInside) {
  auto* item = new TqzBarProgressItem(form);
  EXPECT_EQ(item->GetBorderStyle(), sbsLowered);
  item->SetPosition(-5);
  EXPECT_EQ(item->GetPosition(), 0);
  // The bound set last wins and takes the other bound and the position with it: a minimum of 200
  // brings all three to 200, and a maximum of 50 brings them down to 50.
  item->SetMin(200);
  EXPECT_EQ(item->GetMax(), 200);
  EXPECT_EQ(item->GetPosition(), 200);
  item->SetMax(50);
  EXPECT_EQ(item->GetMin(), 50);
  EXPECT_EQ(item->GetPosition(), 50);
  item->SetStep(3);
  EXPECT_EQ(item->GetPosition(), 50);
}

// Records the chunks a progress bar fills.
class TChunkPainter : public TqzBarPainter {
  TAVREN_CLASS(TChunkPainter, TqzBarPainter)
 public:
  using TqzBarPainter::TqzBarPainter;
  // Neither override draws, so DrawProgressBar can be run for its arithmetic alone.
  void DrawProgressBackground(TqzBarItemControlDrawParams*, TRect&) override {}
  void FillProgressRect(TqzBarItemControlDrawParams*, const TRect& R, HBRUSH) override { rects.push_back(R); }
  std::vector<TRect> rects;
};
TAVREN_CLASS_IMPL(TChunkPainter)

TEST_F(StaticItems, ProgressBarFillsChunksUpToThePosition) {
  auto* item = new TqzBarProgressItem(form);
  item->SetCaption("Converting");
  links->AddLinkForItem(item);
  ShowLinks();
  auto* control = dynamic_cast<TqzBarProgressControl*>(links->GetVisibleLink(0)->GetControl());
  ASSERT_NE(control, nullptr);
  auto* params = static_cast<TqzBarProgressControlDrawParams*>(control->GetDrawParams());
  TChunkPainter painter(nullptr);
  struct Case {
    Integer position;
    bool smooth;
    std::vector<TRect> rects;
  } cases[] = {
      {50, false, {TRect(0, 0, 8, 12), TRect(10, 0, 18, 12), TRect(20, 0, 28, 12), TRect(30, 0, 38, 12), TRect(40, 0, 48, 12)}},
      {45, false, {TRect(0, 0, 8, 12), TRect(10, 0, 18, 12), TRect(20, 0, 28, 12), TRect(30, 0, 38, 12), TRect(40, 0, 45, 12)}},
      {0, false, {}},
      {100, true, {TRect(0, 0, 100, 12)}},
  };
  // In a bar 100 pixels long with a range of 100 the position is the filled length. Chunks are 8
  // wide and start every 10 pixels: 45 cuts the fifth one, from 40 to 48, down to 45, while at 50
  // the fifth is whole and a sixth would only be starting. A smooth bar is one rectangle.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    params->Min = 0;
    params->Max = 100;
    params->Position = c.position;
    params->Smooth = c.smooth;
    params->PaintKind = qzPaintHorizontal;
    painter.rects.clear();
    painter.DrawProgressBar(params, TRect(0, 0, 100, 12), clNavy);
    EXPECT_EQ(painter.rects, c.rects);
  }
  // An empty or inverted range draws the background only.
  for (Integer max : {50, 40}) {
    // An item can bring about an empty range itself: a minimum raised past the maximum leaves both
    // equal.
    params->Min = 50;
    params->Max = max;
    params->Position = 50;
    painter.rects.clear();
    painter.DrawProgressBar(params, TRect(0, 0, 100, 12), clNavy);
    EXPECT_TRUE(painter.rects.empty()) << max;
  }
  // Without a fixed width the bar is 150 pixels long, after the caption.
  TRect bar = control->BarRect();
  EXPECT_EQ(bar.Width(), 150);
  EXPECT_GT(bar.Left, control->GetItemRect().Left + control->CaptionWidth());
}

// A width of its own changes only the bar's length: it starts right after the caption, the indents
// and the border, and ends before the right indent and border, as without one.
TEST_F(StaticItems, AProgressBarStartsAfterItsContentWithOrWithoutAWidth) {
  auto* item = new TqzBarProgressItem(form);
  item->SetCaption("Converting");
  item->SetSize(1, 5);
  item->SetSize(2, 3);
  DockedBar({item});
  auto control = [&] { return dynamic_cast<TqzBarProgressControl*>(item->GetLink(0)->GetControl()); };
  ASSERT_NE(control(), nullptr);
  const TRect freeRow = control()->GetItemRect();
  const TRect free = control()->BarRect();
  ASSERT_EQ(free.Width(), 150);
  // The row grows by 40 and all of it goes to the bar: 150 becomes 190, while its start keeps the
  // same distance from the row's left end.
  item->SetWidth(freeRow.Width() + 40);
  UpdateAllWindows();
  ASSERT_NE(control(), nullptr);
  const TRect row = control()->GetItemRect();
  ASSERT_EQ(row.Width(), item->GetWidth());
  const TRect fixed = control()->BarRect();
  EXPECT_EQ(fixed.Left - row.Left, free.Left - freeRow.Left);
  EXPECT_EQ(fixed.Width(), 190);
  EXPECT_EQ(row.Right - fixed.Right, 3 + 1 + 2) << "the right indent, the lowered border and 2";
}

// Records where the painter puts a static item's glyph.
class TGlyphPainter : public TqzBarPainter {
  TAVREN_CLASS(TGlyphPainter, TqzBarPainter)
 public:
  using TqzBarPainter::TqzBarPainter;
  void DrawItemGlyph(TqzBarItemControlDrawParams*, HDC, const TRect& AGlyphArea, const TRect&, bool, bool,
                     TRect& AGlyphRect) override {
    // Keeps the area offered and reports it as filled, so that the caller goes on as if a glyph
    // had been drawn there.
    area = AGlyphArea;
    AGlyphRect = AGlyphArea;
  }
  TRect area;
};
TAVREN_CLASS_IMPL(TGlyphPainter)

// In a menu a progress item without a width of its own keeps its 150-pixel bar however wide the
// menu is, and its glyph keeps to the icon column, where a left-aligned static text has its glyph
// start the text area; the border is drawn all the same.
TEST_F(StaticItems, AProgressItemInAMenuKeepsItsBarLengthAndItsGlyphInTheIconColumn) {
  auto* progress = new TqzBarProgressItem(form);
  progress->SetCaption("Converting");
  links->AddLinkForItem(progress);
  TqzBarStatic* label = AddStatic("Ready");
  label->SetAlignment(taLeftJustify);
  // This long caption makes the menu wider than the progress item needs; otherwise a bar stretched
  // to the menu would go unnoticed.
  auto* wide = new TqzBarButton(form);
  wide->SetCaption("A command whose caption is far longer than the progress item");
  links->AddLinkForItem(wide);
  auto* popup = new TqzBarSubMenuControl(manager);
  popup->SetItemLinks(links);
  popup->Popup(TPoint(100, 100));
  UpdateAllWindows();
  auto* control = dynamic_cast<TqzBarProgressControl*>(links->GetVisibleLink(0)->GetControl());
  ASSERT_NE(control, nullptr);
  ASSERT_EQ(control->GetPaintType(), qzPaintMenu);
  const TRect row = control->GetItemRect();
  ASSERT_GT(row.Width(), 150 + control->CaptionWidth() + 40) << "the menu is wider than the item needs";
  TRect bar = control->BarRect();
  EXPECT_EQ(bar.Width(), 150);
  TGlyphPainter painter(nullptr);
  TRect icon;
  // The expected column comes from the painter's own rule and the popup's icon size, so no pixel
  // position is written down here.
  painter.GetMenuIconRect(row, popup->GetIconAreaSizeValue(), icon);
  const struct {
    const char* kind;
    Integer index;
    bool inIconColumn;
  } cases[] = {{"progress", 0, true}, {"static text", 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    auto* statics = dynamic_cast<TqzBarStaticControl*>(links->GetVisibleLink(c.index)->GetControl());
    ASSERT_NE(statics, nullptr);
    statics->FillDrawParams(true);
    TqzBarStaticLikeControlDrawParams* params = statics->StaticParams();
    // Neither item was given an image, so the glyph is asked for by hand, after FillDrawParams so
    // that the filling doesn't undo it.
    params->ContentParts = qzContentIcon | qzContentText;
    painter.area = TRect();
    painter.DrawStaticItem(params, row);
    EXPECT_EQ(painter.area == icon, c.inIconColumn);
  }
  // The parameters are filled afresh after the loop's changes. DrawStaticBorder takes the border
  // off the rectangle it is given, so what is left tells how thick the border is.
  control->FillDrawParams(true);
  TRect inside = row;
  painter.DrawStaticBorder(control->GetDrawParams(), inside);
  EXPECT_EQ(inside, TRect(row.Left + 1, row.Top + 1, row.Right - 1, row.Bottom - 1)) << "the lowered border's pixel";
  popup->Dismiss();
}

}  // namespace
