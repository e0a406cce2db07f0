/*
 * Drives an image combo box from its item list through lookup by value or text to measuring,
 * painting, the drop-down list and streaming. Settings go in through the editor or its Properties,
 * and results are read back from there, from view infos, from the popup list or from pixels. The
 * fixture supplies an editor without items and a click counter. Image lists mostly belong to the
 * test body, so they can be freed while the editor still holds them, and the Properties must then
 * forget them. The last test removes the unit's registrations and has to put them back.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <memory>

#include "EditTestFixture.h"
#include "controls/ListBox.h"
#include "gdi/SysMetrics.h"
#include "rtl/ClassRegistry.h"
#include "rtl/Reader.h"
#include "rtl/SysUtils.h"
#include "rtl/Writer.h"
#include "toolkit/editors/kvEditFilterHelpers.h"
#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/editors/kvImageComboBox.h"
#include "user/VirtualKeys.h"

namespace {

// A list of Count images of Size pixels, each filled in a colour of its own.
std::unique_ptr<TCustomImageList> MakeImages(Integer Count, Integer Size) {
  // The caller owns the list. A test that keeps it in a local frees it before TearDown, while the
  // editor is still there, unless it resets it earlier.
  auto images = std::make_unique<TCustomImageList>(nullptr, Size, Size);
  const TColor colours[] = {clRed, clGreen, clBlue, clYellow, clFuchsia, clAqua};
  for (Integer i = 0; i < Count; ++i) {
    TBitmap bitmap;
    bitmap.SetSize(Size, Size);
    // Colours repeat after the sixth image. Image 0 is red, which the pixel check of the painted
    // editor relies on.
    bitmap.GetCanvas()->GetBrush()->SetColor(colours[i % 6]);
    bitmap.GetCanvas()->FillRect(TRect(0, 0, Size, Size));
    images->Add(&bitmap, nullptr);
  }
  return images;
}

class ImageComboBox : public EditEventsTest {
 protected:
  void SetUp() override {
    EditEventsTest::SetUp();
    form->SetBounds(100, 100, 400, 300);
    edit = new TkvImageComboBox(form);
    edit->SetParent(form);
    edit->SetBounds(20, 30, 160, 21);
    // The counter is a fixture member and not a local of a test, so it is still there if an event
    // arrives during TearDown.
    edit->SetOnClick(MakeEvent<&ClickCount::Clicked>(&clicks));
    Pump();
  }
  struct ClickCount : TObject {
    Integer count = 0;
    void Clicked(TObject*) { ++count; }
  };
  TkvImageComboBoxProperties* Props() { return edit->GetImageComboBoxProperties(); }
  TkvImageComboBoxItems* Items() { return Props()->GetImageItems(); }
  TkvImageComboBox* edit = nullptr;
  ClickCount clicks;
};

TEST_F(ImageComboBox, NewItemsTakeConsecutiveImagesWhileTheListHoldsOneForEach) {
  auto images = MakeImages(3, 16);
  Props()->SetImages(images.get());
  for (Integer i = 0; i < 5; ++i) Items()->Add();
  // With 3 images the five items get 0, 1, 2, -1, -1: once the images run out, a new item has none
  // instead of starting again at 0.
  for (Integer i = 0; i < 5; ++i) EXPECT_EQ(Items()->GetItem(i)->GetImageIndex(), i < 3 ? i : -1) << i;
  // Without images a new item has none.
  Props()->SetImages(nullptr);
  EXPECT_EQ(static_cast<TkvImageComboBoxItem*>(Items()->Add())->GetImageIndex(), -1);
}

TEST_F(ImageComboBox, AssignCopiesTheImageSettingsAndTheImageListsChangesAreHeard) {
  // Both lists are declared before the source Properties, so those are destroyed first at the end
  // of the test; the editor's Properties still hold the large list when it goes.
  auto small = MakeImages(2, 16), large = MakeImages(2, 32);
  TkvImageComboBoxProperties source(nullptr);
  source.SetImages(small.get());
  source.SetLargeImages(large.get());
  source.GetImageItems()->AddItem("A", Variant(1))->SetTag(5);
  source.SetDefaultDescription("none");
  source.SetDefaultImageIndex(1);
  source.SetImageAlign(TkvImageAlign::iaRight);
  source.SetMultiLineText(true);
  source.SetShowDescriptions(false);
  Props()->Assign(&source);
  EXPECT_EQ(Props()->GetImages(), small.get());
  EXPECT_EQ(Props()->GetLargeImages(), large.get());
  ASSERT_EQ(Items()->GetCount(), 1);
  // Nobody set this index: the item took 0 when it was added to a source that already had images,
  // and Assign has to carry it over.
  EXPECT_EQ(Items()->GetItem(0)->GetImageIndex(), 0);
  EXPECT_EQ(Items()->GetItem(0)->GetTag(), 5);
  EXPECT_EQ(Props()->GetDefaultDescription(), "none");
  EXPECT_EQ(Props()->GetDefaultImageIndex(), 1);
  EXPECT_EQ(Props()->GetImageAlign(), TkvImageAlign::iaRight);
  EXPECT_TRUE(Props()->GetMultiLineText());
  EXPECT_FALSE(Props()->GetShowDescriptions());
  // A change of a list in use reaches both Properties through their own links.
  struct Count : TObject {
    Integer changes = 0;
    void Changed(TObject*) { ++changes; }
  } count;
  Props()->SetOnPropertiesChanged(MakeEvent<&Count::Changed>(&count));
  small->Clear();
  // At least one, not exactly one: how often a single Clear notifies is left open.
  EXPECT_GE(count.changes, 1);
  // One list freed while both Properties hold it leaves neither dangling.
  small.reset();
  EXPECT_EQ(Props()->GetImages(), nullptr);
  EXPECT_EQ(source.GetImages(), nullptr);
  // The counter goes before the large list, whose freeing notifies the Properties again.
  Props()->SetOnPropertiesChanged(TNotifyEvent());
}

TEST_F(ImageComboBox, ValuesMatchLooselyAndUnmatchedOnesShowTheDefaults) {
  Items()->AddItem("One", Variant(1));
  Items()->AddItem("Text", Variant(String("x")));
  Items()->AddItem("Nothing");
  Items()->AddItem("Yes", Variant(true));
  Items()->AddItem("Half", Variant(0.5));
  // The indices are set by hand because items added without an image list start at -1. Here the
  // index equals the item's position, so a wrong match shows in the image as well as in the text.
  for (Integer i = 0; i < Items()->GetCount(); ++i) Items()->GetItem(i)->SetImageIndex(i);
  Props()->SetDefaultDescription("(none)");
  // 7 lies outside the item indices 0 to 4, so the default cannot be mistaken for an item's own
  // image.
  Props()->SetDefaultImageIndex(7);
  struct Case {
    Variant value;
    const char* text;
    Integer image;
  };
  // The string "1" and the float 1.0 both find the integer 1, but "X" does not find "x": types are
  // converted, while case counts. Null is a value that can match, since the item added without a
  // value holds it.
  const Case cases[] = {
      {Variant(1), "One", 0},
      {Variant(String("1")), "One", 0},
      {Variant(1.0), "One", 0},
      {Variant(String("x")), "Text", 1},
      {Variant(String("X")), "(none)", 7},
      {Null(), "Nothing", 2},
      {Variant(true), "Yes", 3},
      {Variant(String("True")), "Yes", 3},
      {Variant(0.5), "Half", 4},
      {Variant(5), "(none)", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(VarToStr(c.value));
    EXPECT_EQ(Props()->EditValueToDisplayText(c.value, false), c.text);
    String text;
    // -2 is neither an expected index nor the -1 for no image, so a call that leaves the variable
    // alone fails the check.
    Integer image = -2;
    // Whatever FindItemByValue returns is passed straight on, so the lookup that finds no item, as
    // for 5, goes through here too and must yield the default text and image.
    Props()->GetDescriptionAndImage(Props()->FindItemByValue(c.value), false, text, image);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(image, c.image);
  }
}

TEST_F(ImageComboBox, WithoutDescriptionsOnlyTheForcedTextNamesTheItem) {
  Items()->AddItem("One", Variant(1));
  Props()->SetShowDescriptions(false);
  String text;
  Integer image = 0;
  Props()->GetDescriptionAndImage(Props()->FindItemByValue(Variant(1)), false, text, image);
  // The unforced text is empty with descriptions hidden, while the display text of the same value
  // still names the item.
  EXPECT_EQ(text, "");
  EXPECT_EQ(Props()->EditValueToDisplayText(Variant(1), false), "One");
  // Descriptions are no lookup texts then.
  EXPECT_EQ(Props()->FindItemByDescription("one"), nullptr);
  Props()->SetShowDescriptions(true);
  EXPECT_EQ(Props()->FindItemByDescription("one"), Items()->GetItem(0));
  EXPECT_TRUE(Props()->LookupContainsText("ONE"));
  // Case is ignored but the whole description is needed: "ONE" is found and "On", a mere beginning
  // of it, is not.
  EXPECT_FALSE(Props()->LookupContainsText("On"));
}

TEST_F(ImageComboBox, EqualDescriptionsDifferOnlyByTheirImagesAndOnlyWithImages) {
  Items()->AddItem("Same", Variant(1))->SetImageIndex(0);
  Items()->AddItem("Same", Variant(2))->SetImageIndex(1);
  Items()->AddItem("Other", Variant(3))->SetImageIndex(0);
  // Without an image list the indices 0 and 1 show nothing, so the two items look the same to the
  // user. Once images are set below, the same pair is told apart.
  EXPECT_TRUE(Props()->DisplayValuesEqual(Variant(1), Variant(2)));
  // Sharing image index 0 is not enough, as the descriptions differ.
  EXPECT_FALSE(Props()->DisplayValuesEqual(Variant(1), Variant(3)));
  auto images = MakeImages(2, 16);
  Props()->SetImages(images.get());
  EXPECT_FALSE(Props()->DisplayValuesEqual(Variant(1), Variant(2)));
  // Both values lead to the same item, the string by loose matching, so they display alike.
  EXPECT_TRUE(Props()->DisplayValuesEqual(Variant(1), Variant(String("1"))));
}

TEST_F(ImageComboBox, TheEditValueIsTheChosenItemsValueAndFollowsItBack) {
  Items()->AddItem("Low", Variant(10));
  Items()->AddItem("High", Variant(String("h")));
  Items()->AddItem("None");
  Props()->SetDefaultDescription("?");
  Pump();
  edit->SetItemIndex(1);
  // The strict comparison matters here: the editor must hold the item's value in its own type, not
  // one that merely matches it.
  EXPECT_TRUE(VarSameTypeAndValue(edit->GetEditValueProp(), Variant(String("h"))));
  EXPECT_EQ(edit->GetText(), "High");
  EXPECT_EQ(clicks.count, 1);
  // A value set from code moves the choice without a click.
  edit->SetEditValue(Variant(String("10")));
  // The string "10" finds the item whose value is the integer 10. The click count checked further
  // down stays at 1, the one click from SetItemIndex.
  EXPECT_EQ(edit->GetItemIndex(), 0);
  EXPECT_EQ(edit->GetText(), "Low");
  edit->SetEditValue(Variant(99));
  EXPECT_EQ(edit->GetItemIndex(), -1);
  EXPECT_EQ(edit->GetText(), "?");
  EXPECT_EQ(clicks.count, 1);
  // The item without a value holds Null.
  edit->SetItemIndex(2);
  EXPECT_TRUE(VarIsNull(edit->GetEditValueProp()));
  edit->SetItemIndex(-1);
  // No choice gives Null just as the item without a value does, so the edit value alone cannot
  // tell the two apart.
  EXPECT_TRUE(VarIsNull(edit->GetEditValueProp()));
}

TEST_F(ImageComboBox, ShowingTheValueAgainClicksWhenTheChoiceMovesButLeavesItUnedited) {
  Items()->AddItem("Low", Variant(10));
  Items()->AddItem("High", Variant(20));
  edit->SetEditValue(Variant(20));
  ASSERT_EQ(edit->GetItemIndex(), 1);
  ASSERT_FALSE(edit->GetUserEdited());
  // Counted from here, so clicks from setting up the value do not matter.
  const Integer before = clicks.count;
  // The list's choice has drifted from the value; showing the value (as a binding refreshes it)
  // brings the choice back with a click, but the user has edited nothing.
  edit->ImageLookupData()->StoreCurrentKey(0);
  edit->UpdateDisplayFromEditValue();
  EXPECT_EQ(edit->GetItemIndex(), 1);
  EXPECT_EQ(clicks.count, before + 1);
  // A click alone must not mark the editor as edited or modified; otherwise a mere refresh would
  // look like input by the user.
  EXPECT_FALSE(edit->GetUserEdited());
  EXPECT_FALSE(edit->GetValueModified());
  EXPECT_TRUE(VarSameTypeAndValue(edit->GetEditValueProp(), Variant(20)));
}

TEST_F(ImageComboBox, KeysAndTypingChooseItemsAndReportEachChangeOnce) {
  struct Counts : TObject {
    Integer changes = 0, valueChanges = 0;
    void Changed(TObject*) { ++changes; }
    void ValueChanged(TObject*) { ++valueChanges; }
  } counts;
  Props()->SetOnChange(MakeEvent<&Counts::Changed>(&counts));
  Props()->SetOnEditValueChanged(MakeEvent<&Counts::ValueChanged>(&counts));
  Items()->AddItem("Low", Variant(10));
  Items()->AddItem("High", Variant(20));
  Items()->AddItem("Highest", Variant(30));
  edit->SetFocus();
  Pump();
  // With nothing chosen, the first Down goes to item 0, and the value follows at once without
  // Enter or a list being opened.
  Key(VK_DOWN);
  EXPECT_EQ(edit->GetItemIndex(), 0);
  EXPECT_TRUE(VarSameTypeAndValue(edit->GetEditValueProp(), Variant(10)));
  Key(VK_DOWN);
  EXPECT_TRUE(VarSameTypeAndValue(edit->GetEditValueProp(), Variant(20)));
  EXPECT_EQ(counts.changes, 2);
  EXPECT_EQ(counts.valueChanges, 2);
  // Typing looks the descriptions up ignoring case and drops the list; Enter takes the item.
  Type("hIGHE");
  // "hIGH" still fits both High and Highest; the fifth letter decides, and the text is completed
  // to the whole description in the item's own case.
  EXPECT_EQ(edit->GetText(), "Highest");
  EXPECT_TRUE(edit->GetDroppedDown());
  Key(VK_RETURN);
  EXPECT_FALSE(edit->GetDroppedDown());
  EXPECT_TRUE(VarSameTypeAndValue(edit->GetEditValueProp(), Variant(30)));
  EXPECT_EQ(counts.valueChanges, 3);
  // The list picks with Enter.
  Key(VK_F4);
  ASSERT_TRUE(edit->GetDroppedDown());
  Key(VK_UP);
  // Two steps up lead from Highest past High to Low. Passing High must not commit it, so the value
  // changes go from 3 to 4 and not to 5.
  Key(VK_UP);
  Key(VK_RETURN);
  EXPECT_FALSE(edit->GetDroppedDown());
  EXPECT_TRUE(VarSameTypeAndValue(edit->GetEditValueProp(), Variant(10)));
  EXPECT_EQ(edit->GetText(), "Low");
  EXPECT_EQ(counts.valueChanges, 4);
  // Four choices were made in all: two by Down, one by typing and one from the list. The text and
  // the value must each report four changes.
  EXPECT_EQ(counts.changes, 4);
}

TEST_F(ImageComboBox, ControlCharactersAreRefused) {
  // The codes run up to 31, the last one before the space, which is the first character allowed
  // below.
  for (Char c : {Char(1), Char(9), Char(27), Char(31)}) EXPECT_FALSE(edit->IsCharAllowed(c)) << Integer(c);
  for (Char c : {Char(' '), Char('a'), Char('~')}) EXPECT_TRUE(edit->IsCharAllowed(c)) << c;
}

TEST_F(ImageComboBox, MultiLineRowsAreAsHighAsTheirTextButNeverLowerThanTheImage) {
  auto* list = new TkvImageComboBoxListBox(edit);
  list->SetParent(form);
  list->SetBounds(0, 100, 200, 100);
  const Integer line = TextHeightInFont(list->GetFont(), "Wg");
  // A line above 8 pixels makes the cases worth running: four lines then come to at least 36, more
  // than the larger image of 32, so for both sizes the text decides the last row.
  ASSERT_GT(line, 8);
  const char* texts[] = {"one", "one\ntwo", "one\ntwo\nthree", "one\ntwo\nthree\nfour"};
  for (const char* text : texts) Items()->AddItem(text);
  Props()->SetMultiLineText(true);
  for (Integer size : {16, 32}) {
    auto images = MakeImages(1, size);
    Props()->SetImages(images.get());
    for (Integer i = 0; i < 4; ++i) {
      SCOPED_TRACE(testing::Message() << size << " px, " << i + 1 << " lines");
      // With a line of 13 and images of 16 the rows are 18, 28, 41 and 54 high; with images of 32
      // they are 34, 34, 41 and 54. The 2 is added to whichever is higher, text or image.
      EXPECT_EQ(list->MeasureRow(i, 200), std::max((i + 1) * line + 2, size + 2));
    }
    // The list dies at the end of the round, so the Properties let go of it first.
    Props()->SetImages(nullptr);
  }
  // A long line wraps in a narrow row; one line is all without MultiLineText.
  Items()->GetItem(0)->SetDescription("a rather long description that wraps");
  // Two lines would measure twice the line height plus 2, and one line only the line height plus
  // 2, so a result above twice the height proves that the text wrapped.
  EXPECT_GT(list->MeasureRow(0, 80), 2 * line);
  Props()->SetMultiLineText(false);
  // Row 3 still holds four lines of text, but they no longer count.
  EXPECT_EQ(list->MeasureRow(3, 200), line + 2);
}

TEST_F(ImageComboBox, LargeImagesDecideTheListRowsAndTheEditorKeepsTheSmallOnes) {
  auto* list = new TkvImageComboBoxListBox(edit);
  list->SetParent(form);
  auto small = MakeImages(2, 16), large = MakeImages(2, 32);
  Props()->SetImages(small.get());
  Props()->SetLargeImages(large.get());
  Items()->AddItem("A");
  EXPECT_EQ(Props()->ListImages(), large.get());
  // 32 for the large image plus 2. The small list would give only 18, unless the text line is
  // higher.
  EXPECT_EQ(list->MeasureRow(0, 0), 34);
  large.reset();
  // The freed list is forgotten: the small images serve the list again.
  EXPECT_EQ(Props()->GetLargeImages(), nullptr);
  EXPECT_EQ(list->MeasureRow(0, 0), std::max(TextHeightInFont(list->GetFont(), "Wg") + 2, 18));
  small.reset();
  EXPECT_EQ(Props()->GetImages(), nullptr);
  Pump();
}

// One list as Images and LargeImages, then LargeImages moved to another: the Properties still
// watch the first for Images, so freeing it empties Images rather than leave it on freed memory.
TEST_F(ImageComboBox, AListLargeImagesLetGoIsStillWatchedForImages) {
  auto shared = MakeImages(1, 16), other = MakeImages(1, 32);
  Props()->SetImages(shared.get());
  // One list is now held twice by the same Properties. Setting the second holder elsewhere in the
  // next line must not end the watch that the first still needs.
  Props()->SetLargeImages(shared.get());
  Props()->SetLargeImages(other.get());
  shared.reset();
  EXPECT_EQ(Props()->GetImages(), nullptr);
  EXPECT_EQ(Props()->GetLargeImages(), other.get());
  Props()->SetLargeImages(nullptr);
}

TEST_F(ImageComboBox, ThePopupWidthCoversTheImageTheWidestTextAndAScrollBarWhenRowsAreHidden) {
  auto* list = new TkvImageComboBoxListBox(edit);
  list->SetParent(form);
  auto images = MakeImages(1, 16);
  Items()->AddItem("Short");
  Items()->AddItem("The widest description");
  // Measured in the list's own font, so the expected widths hold whatever font the system
  // supplies.
  const Integer widest = TextWidthInFont(list->GetFont(), "The widest description");
  EXPECT_EQ(list->PopupWidth(), 4 + widest);
  Props()->SetImages(images.get());
  // For text 120 pixels wide the popup asks for 124 without images and 144 with them. Adding the
  // images replaces the 4 by 16 + 8; it does not add to it.
  EXPECT_EQ(list->PopupWidth(), 16 + 8 + widest);
  // One visible row for two items hides the second, so the scroll bar's width comes on top.
  Props()->SetDropDownRows(1);
  EXPECT_EQ(list->PopupWidth(), 16 + 8 + widest + GetSystemMetrics(SM_CXVSCROLL));
}

TEST_F(ImageComboBox, TheOpenPopupIsAsWideAsTheItemsAskOrKeepsTheEditorsWidthWithWrappedRows) {
  auto images = MakeImages(2, 16);
  Props()->SetImages(images.get());
  Items()->AddItem("A description much wider than the editor it drops from");
  Items()->AddItem("Short");
  edit->SetFocus();
  // The single-line round has to come first: it gives the list a sideways scroll range, and the
  // wrapped round then checks that this was taken back.
  for (bool multiLine : {false, true}) {
    SCOPED_TRACE(multiLine);
    Props()->SetMultiLineText(multiLine);
    edit->SetDroppedDown(true);
    Pump();
    ASSERT_TRUE(edit->GetDroppedDown());
    // Fetched again after each drop, so the test does not rely on the list staying the same
    // object.
    auto* list = static_cast<TkvImageComboBoxListBox*>(edit->GetComboLookupData()->GetList());
    if (multiLine) {
      EXPECT_EQ(edit->GetPopupWindow()->GetWidth(), edit->GetWidth());
      // The long row wraps and is as high as its lines.
      EXPECT_GT(list->ItemRowHeight(0), list->ItemRowHeight(1));
      // The native list box must have been told the computed height; otherwise it would lay out
      // the rows at another height than the control reckons with.
      EXPECT_EQ(SendMessage(list->GetHandle(), LB_GETITEMHEIGHT, 0, 0), list->ItemRowHeight(0));
      // Wrapped rows leave no text to scroll sideways, though the single-line drop had some.
      EXPECT_EQ(list->GetScrollWidth(), 0);
    } else {
      EXPECT_GT(list->GetScrollWidth(), 0);
      // The popup may be wider than asked but not narrower, so the widest row is shown in full.
      EXPECT_GE(list->GetClientWidth(), list->PopupWidth());
      EXPECT_GT(edit->GetPopupWindow()->GetWidth(), edit->GetWidth());
    }
    edit->SetDroppedDown(false);
    Pump();
  }
}

TEST_F(ImageComboBox, TheDrawItemHandlerTakesOverTheListRows) {
  struct Drawn : TObject {
    std::vector<Integer> rows;
    void Draw(TkvCustomComboBox*, TkvCanvas*, Integer Index, const TRect&, TOwnerDrawState) { rows.push_back(Index); }
  } drawn;
  Items()->AddItem("A");
  Items()->AddItem("B");
  Props()->SetOnDrawItem(MakeEvent<&Drawn::Draw>(&drawn));
  edit->SetFocus();
  edit->SetDroppedDown(true);
  Pump();
  ASSERT_TRUE(edit->GetDroppedDown());
  // Looks for row 1 anywhere in the log instead of comparing the whole sequence, as rows may be
  // painted more than once and the order is not the point.
  EXPECT_NE(std::find(drawn.rows.begin(), drawn.rows.end(), 1), drawn.rows.end());
  // Closed while drawn is still alive: the handler stays set, and painting the list later would
  // call into a local that is gone.
  edit->SetDroppedDown(false);
  Pump();
}

TEST_F(ImageComboBox, TheEditorPlacesTheImageAtItsSideOrCentredWithoutDescriptions) {
  auto images = MakeImages(1, 16);
  Props()->SetImages(images.get());
  Items()->AddItem("Red", Variant(1));
  edit->SetEditValue(Variant(1));
  Pump();
  auto* info = static_cast<TkvImageComboBoxViewInfo*>(edit->GetEditViewInfo());
  const TRect area = info->BorderRect;
  struct Case {
    TkvImageAlign align;
    bool descriptions;
  };
  for (const Case& c : {Case{TkvImageAlign::iaLeft, true}, Case{TkvImageAlign::iaRight, true},
                        Case{TkvImageAlign::iaLeft, false}}) {
    SCOPED_TRACE(testing::Message() << (c.align == TkvImageAlign::iaRight ? "right" : "left") << c.descriptions);
    Props()->SetImageAlign(c.align);
    Props()->SetShowDescriptions(c.descriptions);
    Pump();
    // Read again after each change of the settings, so the rectangles are current even if the
    // editor has built a new view info.
    info = static_cast<TkvImageComboBoxViewInfo*>(edit->GetEditViewInfo());
    const TRect image = info->ImageRect;
    EXPECT_EQ(image.Width(), 16);
    EXPECT_EQ(image.Height(), 16);
    EXPECT_EQ(info->ImageIndex, 0);
    if (!c.descriptions) {
      EXPECT_EQ(info->Text, "");
      // The gaps left and right may differ by up to 40 pixels. That is loose but enough: in an
      // editor 160 wide, an image 16 wide at one side would make them differ by well over 100.
      EXPECT_LE(std::abs((image.Left - area.Left) - (area.Right - 0 - image.Right)), 40);
    } else if (c.align == TkvImageAlign::iaRight) {
      // The text stops 4 pixels short of the image on this side, and in the branch below it starts
      // 4 pixels after the image on the other.
      EXPECT_EQ(info->TextRect.Right, image.Left - 2 - 2);
    } else {
      EXPECT_EQ(info->TextRect.Left, image.Right + 2 + 2);
      EXPECT_EQ(info->Text, "Red");
    }
    // The image is painted where it was placed.
    const TPoint centre =
        form->ScreenToClient(edit->ClientToScreen(TPoint{(image.Left + image.Right) / 2, (image.Top + image.Bottom) / 2}));
    // Red is the fill of image 0. Both colours go through ColorToRGB so that they are compared in
    // the same form.
    EXPECT_EQ(ColorToRGB(FormPixel(centre.X, centre.Y)), ColorToRGB(clRed));
  }
  // An image list freed while in use leaves an editor without an image that still paints.
  images.reset();
  Pump();
  EXPECT_EQ(static_cast<TkvImageComboBoxViewInfo*>(edit->GetEditViewInfo())->Images, nullptr);
}

TEST_F(ImageComboBox, AnOpenListWithWrappedDescriptionsIsPictured) {
  const char* output = std::getenv("TAVREN_TEST_OUTPUT");
  // The test exists for its picture, so without an output folder it is skipped and not counted as
  // passed.
  if (!output || !*output) GTEST_SKIP() << "TAVREN_TEST_OUTPUT is not set";
  // The result is not looked at, as the folder may well exist already.
  mkdir(output, 0755);
  auto small = MakeImages(4, 16), large = MakeImages(4, 32);
  const char* texts[] = {"Red", "Green: a description long enough to wrap onto a second line",
                         "Blue\tafter a tab", "Yellow, the last of the four colours offered here"};
  auto fill = [&](TkvImageComboBox* combo) {
    for (Integer i = 0; i < 4; ++i) {
      // The image index is set by hand because Images is assigned only after the loop, and items
      // added before that start at -1.
      combo->GetImageComboBoxProperties()->GetImageItems()->AddItem(texts[i], Variant(i))->SetImageIndex(i);
    }
    combo->GetImageComboBoxProperties()->SetImages(small.get());
  };
  struct Look {
    TkvImageAlign align;
    bool descriptions;
    bool enabled;
  };
  const Look looks[] = {{TkvImageAlign::iaLeft, true, true},
                        {TkvImageAlign::iaRight, true, true},
                        {TkvImageAlign::iaLeft, false, true},
                        {TkvImageAlign::iaLeft, true, false}};
  Integer top = 20;
  for (const Look& look : looks) {
    auto* combo = new TkvImageComboBox(form);
    combo->SetParent(form);
    combo->SetBounds(220, top, 160, 21);
    fill(combo);
    combo->GetImageComboBoxProperties()->SetImageAlign(look.align);
    combo->GetImageComboBoxProperties()->SetShowDescriptions(look.descriptions);
    // Integer division turns the tops 20, 50, 80 and 110 into the values 0, 1, 2 and 3, so the
    // four combos show a different item each.
    combo->SetEditValue(Variant(top / 30 % 4));
    combo->SetEnabled(look.enabled);
    top += 30;
  }
  fill(edit);
  Props()->SetLargeImages(large.get());
  Props()->SetMultiLineText(true);
  edit->SetEditValue(Variant(1));
  edit->SetFocus();
  Pump();
  edit->SetDroppedDown(true);
  Pump();
  ASSERT_TRUE(edit->GetDroppedDown());
  // The whole screen is saved, not the form's window, because the open list is a popup window of
  // its own.
  EXPECT_TRUE(screen.SaveScreenPng(String(output) + "/editors-image-combo-open.png"));
  edit->SetDroppedDown(false);
  Pump();
}

TEST_F(ImageComboBox, TheImageWidensTheEditorAndACellShowsItsItemsImageAndText) {
  Items()->AddItem("One", Variant(1))->SetImageIndex(1);
  auto measure = [&] {
    // New view data for each measurement, so the size follows the Properties as they are at that
    // moment. The caller of MakeViewData owns the result.
    std::unique_ptr<TkvCustomEditViewData> data(edit->MakeViewData());
    TkvEditSizeRequest request;
    edit->GetSizeRequest(request);
    TSize size;
    data->GetEditSize(ScreenCanvasInstance(), edit->GetEditValueProp(), size, request);
    return size;
  };
  const TSize plain = measure();
  auto small = MakeImages(2, 16), tall = MakeImages(2, 40);
  Props()->SetImages(small.get());
  // The editor grows by 20 pixels, the 16 of the image and a net 4 beside it. The text height is
  // not checked here, only with the tall images, where 40 pixels exceed a line.
  EXPECT_EQ(measure().cx - plain.cx, 16 + 5 - 1);
  Props()->SetImages(tall.get());
  const TSize withImage = measure();
  EXPECT_GT(withImage.cy, plain.cy);
  // Without descriptions the editor keeps the size the image asks for.
  Props()->SetShowDescriptions(false);
  EXPECT_EQ(measure().cx, withImage.cx);
  Props()->SetShowDescriptions(true);
  // A cell shows the unforced description and the item's image; no item: the defaults.
  std::unique_ptr<TkvCustomEditViewData> data(
      Props()->MakeViewData(edit->GetEditStyle(), true, false));
  TkvImageComboBoxViewInfo info;
  data->LoadDisplayValue(ScreenCanvasInstance(), Variant(String("1")), &info);
  EXPECT_EQ(info.ImageIndex, 1);
  EXPECT_EQ(info.Text, "One");
  Props()->SetShowDescriptions(false);
  Props()->SetDefaultImageIndex(0);
  // Built anew after the two settings changed, so the check does not depend on older view data
  // noticing them.
  data.reset(Props()->MakeViewData(edit->GetEditStyle(), true, false));
  // No item has the value 2, so the default image 0 is used. The view info is the one filled
  // before, which means the load must overwrite the old index 1 and the old text "One".
  data->LoadDisplayValue(ScreenCanvasInstance(), Variant(2), &info);
  EXPECT_EQ(info.ImageIndex, 0);
  EXPECT_EQ(info.Text, "");
}

TEST_F(ImageComboBox, TheFilterRowEditsWithAnImageComboShowingDescriptions) {
  TkvFilterEditHelperClass helper = TheFilterEditsController()->FindHelper(TkvImageComboBoxProperties::ClassInfo());
  ASSERT_EQ(helper, FilterEditHelperOf<TkvFilterImageComboBoxHelper>());
  EXPECT_EQ(helper->FilterEditorClass(), TkvImageComboBox::ClassInfo());
  TkvImageComboBoxProperties filter(nullptr);
  // The filter starts with the opposite of what is expected in three settings, so the checks below
  // can only pass if the helper changed them.
  filter.SetShowDescriptions(false);
  filter.SetImmediateDropDown(false);
  filter.SetDropDownListStyle(lsEditList);
  helper->InitFilterProperties(&filter, Props(), true);
  EXPECT_TRUE(filter.GetShowDescriptions());
  EXPECT_TRUE(filter.GetImmediateDropDown());
  EXPECT_EQ(filter.GetDropDownListStyle(), lsFixedList);
  for (bool extended : {false, true}) {
    const TkvFilterOperators operators = helper->FilterOperatorSet(nullptr, extended);
    TkvFilterOperators expected;
    for (Integer code : {1, 2, 9, 10}) expected.set(code);
    // The extended set keeps the four basic operators and adds two; comparing whole sets also
    // catches one too many.
    if (extended) expected.set(13).set(14);
    EXPECT_EQ(operators, expected) << extended;
  }
}

TEST(ImageComboBoxForms, ItemsAndSettingsStreamAndReadBackEqual) {
  auto* root = new TForm(nullptr, 0);
  root->SetName("Window");
  auto* images = new TCustomImageList(root, 16, 16);
  // The list needs a name, as the editor's reference to it is streamed by name and looked up again
  // on reading.
  images->SetName("smallImages");
  auto* edit = new TkvImageComboBox(root);
  edit->SetName("kind");
  edit->SetParent(root);
  TkvImageComboBoxProperties* p = edit->GetImageComboBoxProperties();
  p->SetImages(images);
  p->SetImageAlign(TkvImageAlign::iaRight);
  p->SetMultiLineText(true);
  p->GetImageItems()->AddItem("Null");
  // The index 2 is kept and streamed although the image list is empty.
  p->GetImageItems()->AddItem("Integer", Variant(3))->SetImageIndex(2);
  p->GetImageItems()->AddItem("Float", Variant(2.5))->SetTag(7);
  p->GetImageItems()->AddItem("String", Variant(String("s")));
  edit->SetEditValue(Variant(2.5));
  const String text = WriteComponentToText(root);
  SCOPED_TRACE(text);
  EXPECT_NE(text.find("iaRight"), String::npos);
  // A property left at its default must not appear in the text.
  EXPECT_EQ(text.find("DropDownListStyle"), String::npos);
  delete root;
  auto* copy = new TForm(nullptr, 0);
  ReadComponentFromText(text, copy);
  auto* read = dynamic_cast<TkvImageComboBox*>(copy->FindComponent("kind"));
  ASSERT_NE(read, nullptr);
  TkvImageComboBoxProperties* r = read->GetImageComboBoxProperties();
  // The reference must lead to the copy's own list; the original was deleted with its form before
  // reading.
  EXPECT_EQ(r->GetImages(), copy->FindComponent("smallImages"));
  EXPECT_EQ(r->GetImageAlign(), TkvImageAlign::iaRight);
  ASSERT_EQ(r->GetImageItems()->GetCount(), 4);
  EXPECT_TRUE(VarIsNull(r->GetImageItems()->GetItem(0)->GetValue()));
  EXPECT_TRUE(VarSameTypeAndValue(r->GetImageItems()->GetItem(1)->GetValue(), Variant(3)));
  EXPECT_EQ(r->GetImageItems()->GetItem(1)->GetImageIndex(), 2);
  EXPECT_EQ(r->GetImageItems()->GetItem(2)->GetTag(), 7);
  // 2.5 is the value of the third item, so index 2 shows that the value and the items found each
  // other again after reading.
  EXPECT_EQ(read->GetItemIndex(), 2);
  // Writing the copy must give the same text to the letter, which covers the properties not
  // checked one by one above.
  EXPECT_EQ(WriteComponentToText(copy), text);
  delete copy;
}

TEST(ImageComboBoxUnit, StartEndAndStartAgainRegisterOnce) {
  kvImageComboBoxEnd();
  EXPECT_EQ(GetClass("TkvImageComboBox"), nullptr);
  // Only asks that this helper is gone, not for null, which leaves room for a more general one to
  // be found instead.
  EXPECT_NE(TheFilterEditsController()->FindHelper(TkvImageComboBoxProperties::ClassInfo()),
            FilterEditHelperOf<TkvFilterImageComboBoxHelper>());
  kvImageComboBoxStart();
  kvImageComboBoxStart();
  // Two starts and one end leave the unit registered, so this end must not undo both. The
  // registrations are then also in place for the tests that follow.
  kvImageComboBoxEnd();
  EXPECT_NE(GetClass("TkvImageComboBox"), nullptr);
  const Integer index = EditPropertiesRegistry()->IndexOfClass(TkvImageComboBoxProperties::ClassInfo());
  ASSERT_GE(index, 0);
  EXPECT_EQ(EditPropertiesRegistry()->TextAt(index),
            "ImageComboBox|Represents an editor displaying the list of images and text strings within the dropdown "
            "window");
  EXPECT_EQ(TheFilterEditsController()->FindHelper(TkvImageComboBoxProperties::ClassInfo()),
            FilterEditHelperOf<TkvFilterImageComboBoxHelper>());
}

}  // namespace
