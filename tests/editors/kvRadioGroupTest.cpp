/*
 * Tests a radio group from its item list through to the pixels: how edit values map to items, how
 * buttons follow items, and how mouse, keyboard and code change the checked one. The fixture sets
 * the group between two text edits, which serve as neighbours in the tab order, and logs the
 * group's events in the order they come. Tests empty that log just before the step they measure.
 * Later tests put a group in place inside a panel, as a cell would hold it, and others work on
 * view infos and view data directly, without a live control, to check painting and measuring.
 */
#include <memory>

#include "EditTestFixture.h"
#include "rtl/ClassRegistry.h"
#include "rtl/Reader.h"
#include "rtl/SysUtils.h"
#include "rtl/Writer.h"
#include "toolkit/editors/kvEditFilterHelpers.h"
#include "toolkit/editors/kvRadioGroup.h"
#include "user/VirtualKeys.h"
#include "toolkit/editors/kvTextEdit.h"
#include "vcl/ActnList.h"
#include "toolkit/foundation/kvLookAndFeelPainters.h"
#include "vcl/ExtCtrls.h"

namespace {

using Log = std::vector<String>;

// Logs a group's events with the edit value they see.
struct GroupLog : TObject {
  Log log;
  TkvRadioGroup* group = nullptr;
  // Reads the group's value at the moment of the event, so the log shows whether the new value was
  // already in place. Null is spelled out, since as text it could not be told from an empty
  // string.
  String Value() {
    Variant v;
    group->GetEditValue(v);
    return VarIsNull(v) ? String("null") : VarToStr(v);
  }
  void Change(TObject*) { log.push_back("change " + Value()); }
  void EditValueChanged(TObject*) { log.push_back("value " + Value()); }
  void Clicked(TObject*) { log.push_back("click"); }
  void Post(TObject*) { log.push_back("post"); }
  // Hands over the log and leaves it empty, so each check sees only what came since the last call.
  Log Take() { return std::exchange(log, {}); }
};

class RadioGroup : public EditEventsTest {
 protected:
  void SetUp() override {
    EditEventsTest::SetUp();
    form->SetBounds(0, 0, 400, 300);
    before = new TkvTextEdit(form);
    before->SetParent(form);
    before->SetBounds(10, 10, 80, 21);
    group = new TkvRadioGroup(form);
    group->SetParent(form);
    group->SetBounds(10, 40, 185, 105);
    group->SetCaption("Keep");
    TkvRadioGroupItems* items = Props()->GetRadioItems();
    items->AddItem("Yes", Variant(1));
    items->AddItem("No", Variant(0));
    // This item gets no value of its own, so its caption stands in as the edit value: checking it
    // yields "Maybe".
    items->AddItem("Maybe");
    after = new TkvTextEdit(form);
    after->SetParent(form);
    after->SetBounds(10, 160, 80, 21);
    // Must be set before an event can fire, because the log reads the value through this pointer.
    events.group = group;
    Props()->SetOnChange(MakeEvent<&GroupLog::Change>(&events));
    Props()->SetOnEditValueChanged(MakeEvent<&GroupLog::EditValueChanged>(&events));
    group->SetOnClick(MakeEvent<&GroupLog::Clicked>(&events));
    Pump();
  }
  TkvRadioGroupProperties* Props() { return group->GetRadioGroupProperties(); }
  TkvCustomRadioGroupButton* Button(Integer Index) { return group->RadioButton(Index); }
  TkvRadioGroup* group = nullptr;
  TkvTextEdit* before = nullptr;
  TkvTextEdit* after = nullptr;
  GroupLog events;
};

TEST_F(RadioGroup, EditValuesMapOntoItemsByValueOrCaption) {
  struct Case {
    Variant value;
    Integer index;
    const char* text;
  };
  // The text "1" finds the item whose value is the number 1. Captions are matched with their case,
  // so "maybe" finds nothing. A Null or unknown value gives index -1.
  const Case cases[] = {
      {Variant(1), 0, "Yes"},       {Variant(0), 1, "No"},         {Variant("1"), 0, "Yes"},
      {Variant("Maybe"), 2, "Maybe"}, {Variant("maybe"), -1, ""},   {Null(), -1, ""},
      {Variant(7), -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(VarToStr(c.value));
    EXPECT_EQ(Props()->IndexOfValue(c.value), c.index);
    EXPECT_EQ(Props()->EditValueToDisplayText(c.value, true), c.text);
    // The same mapping is checked twice, first on the properties alone and then through the live
    // group.
    group->SetEditValue(c.value);
    EXPECT_EQ(group->GetItemIndex(), c.index);
  }
  // The default caption replaces the empty text for a value that no item has.
  Props()->SetDefaultCaption("(none)");
  EXPECT_EQ(Props()->EditValueToDisplayText(Variant(7), true), "(none)");
  // Values that map to the same item are equal.
  EXPECT_TRUE(Props()->DisplayValuesEqual(Variant(1), Variant("1")));
  EXPECT_FALSE(Props()->DisplayValuesEqual(Variant(1), Variant(0)));
  // A Null value names no caption, not even an empty one: unchecking leaves every button so.
  Props()->GetRadioItems()->AddItem("");
  EXPECT_EQ(Props()->IndexOfValue(Null()), -1);
  EXPECT_EQ(Props()->IndexOfValue(Variant("")), 3);
  // Index -1 must stay -1 although the item just added has no text that a Null could be told from
  // by its string form.
  group->SetItemIndex(-1);
  EXPECT_EQ(group->GetItemIndex(), -1);
}

TEST_F(RadioGroup, ItemIndexIsClampedAndClearUnchecksToTheDefaultValue) {
  // With a default value set, an unchecked group holds that value instead of Null, which is why -1
  // is read back below.
  Props()->SetDefaultValue(Variant(-1));
  // An index past the end is cut to the last item, so 10 becomes 2; an index below -1 becomes -1,
  // which checks nothing.
  group->SetItemIndex(10);
  EXPECT_EQ(group->GetItemIndex(), 2);
  EXPECT_TRUE(Button(2)->GetChecked());
  EXPECT_EQ(events.Value(), "Maybe");
  group->SetItemIndex(-5);
  EXPECT_EQ(group->GetItemIndex(), -1);
  for (Integer i = 0; i < 3; ++i) EXPECT_FALSE(Button(i)->GetChecked());
  EXPECT_EQ(events.Value(), "-1");
  // Something has to be checked first, or clearing would have nothing to undo.
  group->SetItemIndex(1);
  group->ClearValue();
  EXPECT_EQ(group->GetItemIndex(), -1);
}

TEST_F(RadioGroup, TabSkipsAGroupWithNothingCheckedAndEntersAtTheCheckedButton) {
  before->SetFocus();
  Pump();
  // With no item checked the group offers no tab stop, so the focus passes from the edit before it
  // straight to the one after.
  Key(VK_TAB);
  EXPECT_TRUE(after->Focused());
  group->SetItemIndex(1);
  // Drops the events of checking from code, so that those of entering the group can be judged
  // alone.
  events.Take();
  before->SetFocus();
  Pump();
  Key(VK_TAB);
  EXPECT_EQ(GetFocus(), Button(1)->GetHandle());
  // Entering the checked button changes nothing.
  EXPECT_EQ(events.Take(), Log{});
  // Tab leaves the group from its checked button, Shift+Tab comes back to it.
  Key(VK_TAB);
  EXPECT_TRUE(after->Focused());
  Key(VK_TAB, kShift);
  EXPECT_EQ(GetFocus(), Button(1)->GetHandle());
  // From the checked button Shift+Tab leaves the whole group at once; it does not visit button 0
  // on the way.
  Key(VK_TAB, kShift);
  EXPECT_TRUE(before->Focused());
  EXPECT_EQ(group->GetItemIndex(), 1);
  EXPECT_EQ(events.Take(), Log{});
}

TEST_F(RadioGroup, ButtonStatesFollowHoverPressDragOffAndBackUnderTheCapture) {
  TkvCustomEditViewInfo* info = group->GetEditViewInfo();
  ASSERT_EQ(info->ButtonCount(), 3);
  // The centres are in the group's coordinates, because the messages go to the group itself and
  // not to its button controls.
  auto centre = [&](Integer Index) {
    const TRect& r = info->Buttons[static_cast<size_t>(Index)]->Bounds;
    return MAKELPARAM((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  };
  // A point in the group's corner, outside the buttons' bounds.
  const LPARAM off = MAKELPARAM(2, 2);
  auto states = [&] {
    // One digit for each button in item order, so "131" means that the second is hot and the
    // others are normal.
    String s;
    for (auto& button : info->Buttons) s += std::to_string(button->State);
    return s;
  };
  struct Step {
    UINT message;
    WPARAM keys;
    LPARAM at;
    const char* states;  // 0 disabled, 1 normal, 2 pressed, 3 hot
    Integer hot, pressed;
  };
  // The steps form one sequence and each starts from the state the last one left. The press on
  // button 1 holds through the moves, so button 2 does not react while the mouse button is down
  // and turns hot only on the release over it.
  const Step kSteps[] = {
      {WM_MOUSEMOVE, 0, centre(1), "131", 1, -1},           // hover
      {WM_LBUTTONDOWN, MK_LBUTTON, centre(1), "121", -1, 1}, // press
      {WM_MOUSEMOVE, MK_LBUTTON, off, "111", -1, -1},        // dragged off
      {WM_MOUSEMOVE, MK_LBUTTON, centre(1), "121", -1, 1},   // and back, still held
      {WM_MOUSEMOVE, MK_LBUTTON, centre(2), "111", -1, -1},  // onto another: not that one
      {WM_LBUTTONUP, 0, centre(2), "113", 2, -1},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.states);
    group->Perform(step.message, step.keys, step.at);
    EXPECT_EQ(states(), step.states);
    EXPECT_EQ(info->HotButton, step.hot);
    EXPECT_EQ(info->PressedButton, step.pressed);
  }
  // The release over another button must also end the capture taken by the press.
  EXPECT_NE(GetCapture(), group->GetHandle());
  group->SetEnabled(false);
  // A disabled group ignores the hover: all buttons stay at 0, even the one under the pointer.
  group->Perform(WM_MOUSEMOVE, 0, centre(0));
  EXPECT_EQ(states(), "000");
}

TEST_F(RadioGroup, DownChecksTheNextItemAndTheValueFollowsWithOneChangePerMove) {
  group->SetItemIndex(0);
  before->SetFocus();
  Pump();
  // Tab enters at the checked button, so the arrow keys start from item 0.
  Key(VK_TAB);
  ASSERT_EQ(GetFocus(), Button(0)->GetHandle());
  events.Take();
  Key(VK_DOWN);
  EXPECT_EQ(GetFocus(), Button(1)->GetHandle());
  EXPECT_EQ(group->GetItemIndex(), 1);
  // The order is part of the check: click, then the change, then the edit value. Both later events
  // already see the new value, here the 0 that belongs to "No".
  EXPECT_EQ(events.Take(), (Log{"click", "change 0", "value 0"}));
  Key(VK_DOWN);
  EXPECT_EQ(group->GetItemIndex(), 2);
  EXPECT_EQ(events.Take(), (Log{"click", "change Maybe", "value Maybe"}));
  // The last item of the only column: nothing further down.
  Key(VK_DOWN);
  EXPECT_EQ(group->GetItemIndex(), 2);
  EXPECT_EQ(events.Take(), Log{});
  Key(VK_UP);
  EXPECT_EQ(group->GetItemIndex(), 1);
  EXPECT_EQ(events.Take(), (Log{"click", "change 0", "value 0"}));
}

TEST_F(RadioGroup, EscRestoresTheValueTheGroupHadOnEntry) {
  group->SetItemIndex(0);
  before->SetFocus();
  Pump();
  Key(VK_TAB);
  ASSERT_EQ(GetFocus(), Button(0)->GetHandle());
  // Two moves, so that Esc can be seen to return to the value at entry and not just one step back.
  Key(VK_DOWN);
  Key(VK_DOWN);
  ASSERT_EQ(group->GetItemIndex(), 2);
  events.Take();
  Key(VK_ESCAPE);
  EXPECT_EQ(group->GetItemIndex(), 0);
  EXPECT_EQ(events.Value(), "1");
  // Going from item 2 to item 0 is a single change: one set of events, with nothing logged for
  // item 1 in between.
  EXPECT_EQ(events.Take(), (Log{"click", "change 1", "value 1"}));
  // Nothing left to restore.
  Key(VK_ESCAPE);
  EXPECT_EQ(group->GetItemIndex(), 0);
  EXPECT_EQ(events.Take(), Log{});
}

TEST_F(RadioGroup, OnChangeComesOnlyWithAChangeOfTheCheckedButton) {
  // No item has this value yet, so the group keeps it with nothing checked.
  group->SetEditValue(Variant("Later"));
  Props()->GetRadioItems()->AddItem("Later");
  // An item added later that matches the stored value is not checked by being added. The rest of
  // the test depends on this gap between value and buttons.
  ASSERT_EQ(group->GetItemIndex(), -1);
  events.Take();
  // The value leaves the new item, which was never checked: the value changed, the buttons did not.
  group->SetEditValue(Null());
  EXPECT_EQ(events.Take(), Log{"value null"});
}

// The group hands a character it does not take on to its buttons.
TEST_F(RadioGroup, AButtonTakesItsAcceleratorThroughTheGroup) {
  Props()->GetRadioItems()->AddItem("&Later");
  Pump();
  // The lower-case letter matches the accelerator of "&Later", and the result 1 tells that a
  // button took it.
  EXPECT_EQ(group->Perform(CM_DIALOGCHAR, 'l', 0), 1);
  Pump();
  EXPECT_EQ(group->GetItemIndex(), 3);
}

TEST_F(RadioGroup, ClicksKeysAndSetsFromCodeFireClickAndChangeOnce) {
  // A point near the button's left edge at half its height, in screen coordinates as the scripted
  // input takes them.
  const TPoint yes = Button(0)->ClientToScreen(TPoint(6, Button(0)->GetHeight() / 2));
  ScriptClick(POINT{yes.X, yes.Y});
  Pump();
  EXPECT_EQ(group->GetItemIndex(), 0);
  EXPECT_EQ(events.Take(), (Log{"click", "change 1", "value 1"}));
  // Clicking the checked button again changes nothing.
  ScriptClick(POINT{yes.X, yes.Y});
  Pump();
  EXPECT_EQ(events.Take(), Log{});
  Key(VK_DOWN);
  EXPECT_EQ(events.Take(), (Log{"click", "change 0", "value 0"}));
  // Setting the index from code gives the same three events as a click or a key does, OnClick
  // included.
  group->SetItemIndex(2);
  EXPECT_EQ(events.Take(), (Log{"click", "change Maybe", "value Maybe"}));
}

TEST_F(RadioGroup, AddingOrDeletingOneItemMakesOrFreesExactlyThatButton) {
  ASSERT_EQ(group->ButtonControlCount(), 3);
  // The pointers are kept to show that the surviving buttons are the same controls and were not
  // rebuilt.
  TWinControl* first = Button(0);
  TWinControl* last = Button(2);
  Props()->GetRadioItems()->AddItem("Later", Variant(9));
  EXPECT_EQ(group->ButtonControlCount(), 4);
  EXPECT_EQ(group->ButtonControl(0), first);
  EXPECT_EQ(Button(3)->GetCaption(), "Later");
  // Deleting an item takes it out of its collection. With "No" gone, "Maybe" moves from index 2 to
  // 1 and keeps its button.
  delete Props()->GetRadioItems()->GetItems(1);
  ASSERT_EQ(group->ButtonControlCount(), 3);
  EXPECT_EQ(group->ButtonControl(0), first);
  EXPECT_EQ(group->ButtonControl(1), last);
  EXPECT_EQ(Button(1)->GetCaption(), "Maybe");
}

TEST_F(RadioGroup, ItemsAddedClearedOrAssignedInOneUpdateKeepOneButtonEach) {
  TkvRadioGroupItems* items = Props()->GetRadioItems();
  items->BeginUpdate();
  items->AddItem("Later", Variant(9));
  items->AddItem("Never", Variant(8));
  // Whatever happens inside the update, after it the count must match the items: 3 + 2 = 5.
  items->EndUpdate();
  EXPECT_EQ(group->ButtonControlCount(), 5);
  EXPECT_EQ(Button(4)->GetCaption(), "Never");
  items->Clear();
  EXPECT_EQ(group->ButtonControlCount(), 0);
  // A properties object with no owner and no group, used only as something to copy items from.
  TkvRadioGroupProperties source(nullptr);
  source.GetRadioItems()->AddItem("One");
  source.GetRadioItems()->AddItem("Two");
  // Assigning replaces the contents, so the two captions come with exactly two buttons.
  items->Assign(source.GetRadioItems());
  ASSERT_EQ(group->ButtonControlCount(), 2);
  EXPECT_EQ(Button(1)->GetCaption(), "Two");
  // A single change after the bulk ones is still exactly one button.
  items->AddItem("Three");
  EXPECT_EQ(group->ButtonControlCount(), 3);
}

// Inside the items' own update each item still reports itself: its button comes and goes at once,
// and an item added and deleted (or cleared) in one update leaves nothing behind to be read at its
// end.
TEST_F(RadioGroup, ItemsInsideTheirOwnUpdateMakeAndFreeTheirButtonsAtOnce) {
  TkvRadioGroupItems* items = Props()->GetRadioItems();
  TWinControl* first = group->ButtonControl(0);
  TWinControl* last = group->ButtonControl(2);
  items->BeginUpdate();
  items->AddItem("Later", Variant(9));
  EXPECT_EQ(group->ButtonControlCount(), 4);
  // The higher index is deleted first, so that index 1 still means "No". "Yes" and "Maybe" remain
  // with their first buttons.
  delete items->GetItems(3);
  delete items->GetItems(1);
  ASSERT_EQ(group->ButtonControlCount(), 2);
  EXPECT_EQ(group->ButtonControl(0), first);
  EXPECT_EQ(group->ButtonControl(1), last);
  // An item added and cleared before the update ends must leave no trace, or the end of the update
  // would read a freed item.
  items->AddItem("Never", Variant(8));
  items->Clear();
  EXPECT_EQ(group->ButtonControlCount(), 0);
  items->AddItem("Now", Variant(7));
  items->EndUpdate();
  Pump();
  // Only the item added after the clearing is left, and the end of the update adds no second
  // button for it.
  ASSERT_EQ(group->ButtonControlCount(), 1);
  EXPECT_EQ(Button(0)->GetCaption(), "Now");
}

// The items are also seen as a plain list of captions, through an interface that counts nothing.
TEST_F(RadioGroup, TheItemsAnswerAsAListOfCaptions) {
  TInterfacePtr<IkvButtonGroupItemList> list;
  // The items are passed as a plain TObject, so the interface has to be found at run time and not
  // through the static type.
  ASSERT_TRUE(Supports(static_cast<TObject*>(Props()->GetRadioItems()), list));
  EXPECT_EQ(list->GetItemCount(), 3);
  EXPECT_EQ(list->GetItemCaption(2), "Maybe");
}

TEST_F(RadioGroup, ButtonsTakeTheGroupsTransparencyAndDisabledColourBeforeItHasAWindow) {
  // No parent is set, so the group has no window. Its buttons must exist all the same and take on
  // each setting made after them.
  auto* loose = new TkvRadioGroup(form);
  loose->GetRadioGroupProperties()->GetRadioItems()->AddItem("Yes");
  loose->GetRadioGroupProperties()->GetRadioItems()->AddItem("No");
  loose->GetStyleDisabled()->SetTextColor(clRed);
  loose->SetTransparent(true);
  loose->SetEnabled(false);
  ASSERT_FALSE(loose->HandleAllocated());
  // Reading these must not depend on a window either, as the check above has just shown that there
  // is none.
  ASSERT_EQ(loose->ButtonControlCount(), 2);
  for (Integer i = 0; i < 2; ++i) {
    EXPECT_TRUE(loose->RadioButton(i)->GetTransparent()) << i;
    EXPECT_EQ(loose->RadioButton(i)->GetFont()->GetColor(), clRed) << i;
  }
}

// The look the buttons take from the group's border.
TEST_F(RadioGroup, ButtonsTakeTheirLookFromTheGroupsBorder) {
  struct Case {
    TkvEditBorderStyle Border;
    bool HotTrack;
    TkvLookAndFeelKind Kind;
  };
  // Single and thick borders share the flat look, and none and 3D share the standard one. The
  // first case also has hot tracking on and still gives the standard look.
  const Case cases[] = {
      {ebsNone, true, lfStandard}, {ebsSingle, false, lfFlat},         {ebsThick, false, lfFlat},
      {ebs3D, false, lfStandard},  {ebsFlat, false, lfFlat},           {ebsUltraFlat, false, lfUltraFlat},
      {ebsOffice11, false, lfOffice11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "border " << c.Border << ", hot track " << c.HotTrack);
    group->GetEditStyle()->SetBorderStyle(c.Border);
    group->GetEditStyle()->SetHotTrack(c.HotTrack);
    // The same buttons go through all the cases, so each look has to replace the one before it.
    Pump();
    for (Integer i = 0; i < group->ButtonControlCount(); ++i)
      EXPECT_EQ(Button(i)->GetLookAndFeel()->GetKind(), c.Kind) << i;
  }
}

// A glyph the group paints itself (a copy, a grid cell) has the look its buttons have.
TEST_F(RadioGroup, APaintedGlyphHasTheLookOfTheButtonStyle) {
  struct Case {
    TkvEditButtonStyle Style;
    TkvLookAndFeelKind Kind;
  };
  const Case cases[] = {{btsSimple, lfStandard}, {btsHotFlat, lfStandard}, {bts3D, lfStandard},
                        {btsFlat, lfFlat},       {btsUltraFlat, lfUltraFlat}, {btsOffice11, lfOffice11}};
  // Paints one checked glyph with a hand-made view info and returns every pixel. Without a painter
  // the look must come from the button style; with one, the painter decides.
  auto paint = [](TkvEditButtonStyle Style, TkvCustomLookAndFeelPainterClass Painter) {
    TkvCustomRadioGroupViewInfo info;
    info.Painter = Painter;
    info.BackgroundColor = clWhite;
    info.CheckedIndex = 0;
    TkvGroupBoxButtonViewInfo button;
    button.ButtonStyle = Style;
    button.Bounds = TRect(0, 0, 20, 20);
    button.GlyphRect = TRect(2, 2, 15, 15);
    auto image = std::make_unique<TkvBitmap>(20, 20);
    // A white ground in each bitmap ensures that only the glyph can make two results differ.
    image->GetCanvas()->GetBrush()->SetColor(clWhite);
    image->GetCanvas()->FillRect(TRect(0, 0, 20, 20));
    info.PaintButtonGlyph(image->GetkvCanvas(), &button);
    std::vector<TColor> pixels;
    for (Integer y = 0; y < 20; ++y)
      for (Integer x = 0; x < 20; ++x) pixels.push_back(image->GetCanvas()->GetPixel(x, y));
    return pixels;
  };
  // The standard and flat glyphs differ, or the cases would prove nothing.
  ASSERT_NE(paint(btsSimple, PainterOfKind(lfStandard)), paint(btsSimple, PainterOfKind(lfFlat)));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.Style);
    // Left without a painter, the style has to give the same pixels as the painter of the expected
    // look.
    EXPECT_EQ(paint(c.Style, nullptr), paint(c.Style, PainterOfKind(c.Kind)));
  }
}

TEST_F(RadioGroup, ColumnsAndRowsFollowTheItemCount) {
  struct Case {
    Integer items, columns, base, radio;
  };
  // The base evens columns out over the rows; the radio group keeps what is asked for.
  const Case cases[] = {{5, 3, 3, 3}, {4, 3, 2, 3}, {0, 3, 0, 1}, {5, 0, 1, 1}, {5, -2, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(IntToStr(c.items) + " in " + IntToStr(c.columns));
    TkvCustomButtonGroupProperties base(nullptr);
    TkvRadioGroupProperties radio(nullptr);
    for (Integer i = 0; i < c.items; ++i) {
      base.GetItems()->Add();
      radio.GetItems()->Add();
    }
    base.SetColumns(c.columns);
    radio.SetColumns(c.columns);
    // What is asked for is held to at least one column when stored, so 0 and -2 both read back as
    // 1 or more.
    EXPECT_GE(base.GetColumns(), 1);
    EXPECT_EQ(base.EffectiveColumns(), c.base);
    EXPECT_EQ(radio.EffectiveColumns(), c.radio);
  }
}

TEST_F(RadioGroup, FiveItemsInThreeColumnsLayOutAndNavigateColumnByColumn) {
  Props()->GetRadioItems()->AddItem("Often", Variant(3));
  Props()->GetRadioItems()->AddItem("Never", Variant(4));
  Props()->SetColumns(3);
  // Wide enough for three columns; the fixture's bounds were chosen for a single one.
  group->SetBounds(10, 40, 301, 105);
  Pump();
  TkvButtonGroupViewInfo* info = group->ButtonGroupViewInfo();
  ASSERT_EQ(info->ButtonCount(), 5);
  // Columns of two rows: 0-1, 2-3, 4; the rows split what is left of the height evenly.
  const Integer widths[] = {info->Button(0)->Bounds.Width(), info->Button(2)->Bounds.Width(),
                            info->Button(4)->Bounds.Width()};
  EXPECT_EQ(widths[0], widths[1]);
  EXPECT_EQ(widths[1], widths[2]);
  for (Integer i = 0; i < 5; ++i) {
    // Items fill a column from top to bottom before the next begins: item 3 is in column 1, row 1,
    // and item 4 in column 2, row 0.
    EXPECT_EQ(info->Button(i)->Column, i / 2);
    EXPECT_EQ(info->Button(i)->Row, i % 2);
    // The button controls must lie exactly where the view info puts them, since painting and mouse
    // handling use the view info's bounds.
    EXPECT_EQ(Button(i)->GetBoundsRect(), info->Button(i)->Bounds);
  }
  // Neighbours touch without a gap, both down a column and across to the next.
  EXPECT_EQ(info->Button(1)->Bounds.Top, info->Button(0)->Bounds.Bottom);
  EXPECT_EQ(info->Button(2)->Bounds.Left, info->Button(0)->Bounds.Right);
  // The group's own arrow keys (those of an in-place group; a form moves the focus through the
  // dialog keys first) from every item: where the focus goes.
  struct Case {
    Integer from;
    Word key;
    Integer to;
  };
  // Down stops at the foot of a column, so item 1 does not go on to item 2. Right from item 3 also
  // stays put, because column 2 has no second row. Left and right otherwise move by two items, the
  // number of rows.
  const Case cases[] = {{0, VK_DOWN, 1}, {1, VK_DOWN, 1}, {0, VK_RIGHT, 2}, {2, VK_RIGHT, 4}, {3, VK_RIGHT, 3},
                        {4, VK_DOWN, 4}, {4, VK_LEFT, 2}, {1, VK_LEFT, 1}, {3, VK_UP, 2},    {0, VK_UP, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(IntToStr(c.from) + " key " + IntToStr(c.key));
    Button(c.from)->SetFocus();
    Pump();
    Word key = c.key;
    group->HandleKeyDown(key, TShiftState{});
    EXPECT_EQ(GetFocus(), Button(c.to)->GetHandle());
  }
}

TEST_F(RadioGroup, ANarrowGroupLaysOutEmptyButtons) {
  // Too small for the frame and the buttons together. Taking the margins from such a size could go
  // below zero, so the bounds must stop at an empty rectangle.
  group->SetBounds(10, 40, 8, 6);
  Pump();
  TkvButtonGroupViewInfo* info = group->ButtonGroupViewInfo();
  for (Integer i = 0; i < info->ButtonCount(); ++i) {
    EXPECT_GE(info->Button(i)->Bounds.Width(), 0);
    EXPECT_GE(info->Button(i)->Bounds.Height(), 0);
  }
}

// The view info here belongs to no group and is filled in by hand. No caption is given to the
// button, so the frame is the only thing that can leave a mark.
TEST_F(RadioGroup, AFocusedCopyFramesEveryCaptionAnEmptyOneToo) {
  TkvCustomRadioGroupViewInfo info;
  TFont font;
  info.Font = &font;
  info.Focused = true;
  info.BackgroundColor = clWhite;
  info.CaptionFlags = ktfAlignLeft | ktfAlignVCenter | ktfSingleLine;
  TkvGroupBoxButtonViewInfo button;
  button.Bounds = TRect(0, 0, 60, 24);
  button.GlyphRect = TRect(0, 5, 13, 18);
  TkvBitmap image(60, 24);
  image.GetCanvas()->GetBrush()->SetColor(clWhite);
  image.GetCanvas()->FillRect(TRect(0, 0, 60, 24));
  info.PaintButtonCaption(image.GetkvCanvas(), &button);
  // The caption starts 5 pixels right of the glyph; its frame lies one pixel further left.
  Integer framed = 0;
  // The glyph ends at 13, the caption starts at 13 + 5 = 18, and the frame's left edge is
  // therefore column 17. One pixel there that is not white is enough.
  for (Integer y = 0; y < 24; ++y)
    if (ColorToRGB(image.GetCanvas()->GetPixel(17, y)) != ColorToRGB(clWhite)) ++framed;
  EXPECT_GT(framed, 0);
}

TEST_F(RadioGroup, ASampleDrawsTheFirstItemChecked) {
  // The caller owns the new properties object, so it is kept in a unique_ptr.
  std::unique_ptr<TkvCustomEditProperties> sample(Props()->NewOfSameClass());
  auto* radio = static_cast<TkvCustomRadioGroupProperties*>(sample.get());
  ASSERT_EQ(radio->ItemCount(), 3);
  // The sample has three columns although the fixture's group has one, so the layout is not taken
  // from the group.
  EXPECT_EQ(radio->GetColumns(), 3);
  std::unique_ptr<TkvCustomEditViewData> data(
      radio->MakeViewData(static_cast<TkvCustomEditStyle*>(group->GetActiveStyle()), false, true));
  TkvCustomRadioGroupViewInfo info;
  // Null checks nothing in a working group, yet in a sample the first item shows as checked.
  data->LoadDisplayValue(nullptr, Null(), &info);
  EXPECT_EQ(info.CheckedIndex, 0);
}

TEST_F(RadioGroup, TheFilterRowEditsTheValueWithAComboOfTheCaptions) {
  TkvFilterEditHelperClass helper = TheFilterEditsController()->FindHelper(TkvRadioGroupProperties::ClassInfo());
  // The helper is found by the class of the properties, so this also checks that it was registered
  // for them.
  ASSERT_EQ(helper, FilterEditHelperOf<TkvFilterRadioGroupHelper>());
  auto* combo = new TkvComboBox(form);
  combo->SetParent(form);
  helper->InitFilterProperties(combo->GetProperties(), Props(), true);
  // The captions keep the order of the items, so an index in the combo is also an index into the
  // group's items.
  EXPECT_EQ(combo->GetComboBoxProperties()->GetItems()->GetCommaText(), "Yes,No,Maybe");
  EXPECT_EQ(combo->GetComboBoxProperties()->GetDropDownListStyle(), lsFixedList);
  // The value 0 belongs to the second item, so the combo must show index 1. Reading back gives the
  // value and the caption separately.
  helper->WriteFilterValue(combo, Props(), Variant(0));
  EXPECT_EQ(combo->GetItemIndex(), 1);
  Variant value;
  String text;
  helper->ReadFilterValue(combo, Props(), value, text);
  EXPECT_EQ(VarToStr(value), "0");
  EXPECT_EQ(text, "No");
  // For an item without a value of its own, the caption comes back as the filter value.
  combo->SetItemIndex(2);
  helper->ReadFilterValue(combo, Props(), value, text);
  EXPECT_EQ(VarToStr(value), "Maybe");
  TkvFilterOperators operators = helper->FilterOperatorSet(nullptr, true);
  EXPECT_EQ(operators.count(), 6u);
  EXPECT_TRUE(operators.test(13) && operators.test(14));
}

TEST(RadioGroupUnit, StartEndAndStartAgainRegisterOnce) {
  // Assumes that the unit is started once when the test begins, so that one end is enough to take
  // the class out.
  kvRadioGroupEnd();
  EXPECT_EQ(GetClass("TkvRadioGroup"), nullptr);
  kvRadioGroupStart();
  kvRadioGroupStart();
  // The calls nest: after two starts, one end leaves the classes, the properties and the filter
  // helper registered. That is also the state later tests in the same process need.
  kvRadioGroupEnd();
  EXPECT_NE(GetClass("TkvRadioGroup"), nullptr);
  EXPECT_NE(GetClass("TkvRadioButton"), nullptr);
  EXPECT_GE(EditPropertiesRegistry()->IndexOfClass(TkvRadioGroupProperties::ClassInfo()), 0);
  EXPECT_EQ(TheFilterEditsController()->FindHelper(TkvRadioGroupProperties::ClassInfo()),
            FilterEditHelperOf<TkvFilterRadioGroupHelper>());
}

}  // namespace

namespace {

TEST_F(RadioGroup, AGroupSwitchedToASkinDrawsItsButtonsAsOneSkinnedFromTheStart) {
  auto* fresh = new TkvRadioGroup(form);
  fresh->SetParent(form);
  fresh->SetBounds(200, 40, 185, 105);
  fresh->SetCaption("Keep");
  for (const char* caption : {"Yes", "No", "Maybe"}) fresh->GetRadioGroupProperties()->GetRadioItems()->AddItem(caption);
  // The skin is set before this group first paints, while the fixture's group has already been
  // painted without one.
  fresh->GetStyle()->GetLookAndFeel()->SetSkinName("Skin02");
  Pump();
  // The switch has to reach buttons that exist already; whatever they kept of the old look would
  // show as a difference.
  group->GetStyle()->GetLookAndFeel()->SetSkinName("Skin02");
  Pump();
  auto pixels = [this](TkvCustomRadioGroupButton* Button) {
    std::vector<TColor> result;
    for (Integer y = 0; y < Button->GetHeight(); ++y)
      for (Integer x = 0; x < Button->GetWidth(); ++x) {
        // Goes from the button through the screen to the form, so the two groups can be compared
        // although they stand at different places.
        const TPoint p = form->ScreenToClient(Button->ClientToScreen(TPoint(x, y)));
        result.push_back(FormPixel(p.X, p.Y));
      }
    return result;
  };
  for (Integer i = 0; i < 3; ++i) EXPECT_EQ(pixels(Button(i)), pixels(fresh->RadioButton(i))) << i;
}

}  // namespace

namespace {

// A radio group as a grid puts it in a cell: in place, on a host of its own.
TkvRadioGroup* MakeInCell(TForm* Form, TWinControl* Cell, bool Inplace) {
  auto* result = new TkvRadioGroup(Form, Inplace);
  result->SetParent(Cell);
  // With the three columns set below, the width of 300 gives each button 100 pixels. The
  // background test counts on that.
  result->SetBounds(0, 0, 300, 24);
  TkvRadioGroupProperties* props = result->GetRadioGroupProperties();
  props->GetRadioItems()->AddItem("Yes", Variant(1));
  props->GetRadioItems()->AddItem("No", Variant(0));
  props->GetRadioItems()->AddItem("Maybe");
  props->SetColumns(3);
  return result;
}

TPoint CentreOf(TControl* Control) {
  return Control->ClientToScreen(TPoint(Control->GetWidth() / 2, Control->GetHeight() / 2));
}

TEST_F(RadioGroup, InACellTheButtonsTakeArrowsAndTabAndTheMousePressesOnlyTheHitOne) {
  auto* cell = new TPanel(form);
  cell->SetParent(form);
  cell->SetBounds(10, 200, 320, 30);
  TkvRadioGroup* inplace = MakeInCell(form, cell, true);
  // Moves the group off the cell's origin, so that mixing up cell and group coordinates would hit
  // the wrong place.
  inplace->SetLeft(4);
  Pump();
  ASSERT_EQ(inplace->ButtonControlCount(), 3);
  for (Integer i = 0; i < 3; ++i) {
    // Each button asks for the arrows and Tab itself. Otherwise dialog key handling would use them
    // to move the focus before the button saw them.
    const LRESULT code = SendMessage(inplace->RadioButton(i)->GetHandle(), WM_GETDLGCODE, 0, 0);
    EXPECT_EQ(code & (DLGC_WANTARROWS | DLGC_WANTTAB), DLGC_WANTARROWS | DLGC_WANTTAB) << i;
  }
  // Activation focuses the checked button, the first one while nothing is checked.
  TkvCustomEditData* data = nullptr;
  inplace->BeginInplaceEdit(data);
  Pump();
  EXPECT_EQ(GetFocus(), inplace->RadioButton(0)->GetHandle());

  // A mouse activation (a point of the cell) presses the button under it and no other.
  const TRect hit = inplace->ButtonGroupViewInfo()->Button(2)->Bounds;
  // The bounds are relative to the group but the activation expects a point of the cell, so the
  // group's own position is added.
  inplace->BeginInplaceEditByMouse(TShiftState{ssLeft}, inplace->GetLeft() + (hit.Left + hit.Right) / 2,
                                   inplace->GetTop() + (hit.Top + hit.Bottom) / 2, data);
  EXPECT_EQ(inplace->RadioButton(2)->GetButtonState(), rbsPressed);
  // The button under the pointer has to own the capture, so that the mouse release reaches it and
  // completes the click.
  EXPECT_EQ(GetCapture(), inplace->RadioButton(2)->GetHandle());
  for (Integer i : {0, 1}) EXPECT_NE(inplace->RadioButton(i)->GetButtonState(), rbsPressed) << i;
  const TPoint centre = TPoint(inplace->RadioButton(2)->GetWidth() / 2, inplace->RadioButton(2)->GetHeight() / 2);
  SendMessage(inplace->RadioButton(2)->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(centre.X, centre.Y));
  Pump();
  // The press alone only shows the button as pressed; the item counts as checked after the
  // release.
  EXPECT_EQ(inplace->GetItemIndex(), 2);

  // The group's own column-wise arrows move the focus; in place that does not check, Space does.
  inplace->RadioButton(2)->SetFocus();
  Pump();
  // Three items in three columns make one row, so Left goes from item 2 to item 1. The checked
  // index stays at 2 until Space.
  Key(VK_LEFT);
  EXPECT_EQ(GetFocus(), inplace->RadioButton(1)->GetHandle());
  EXPECT_EQ(inplace->GetItemIndex(), 2);
  Key(VK_SPACE);
  EXPECT_EQ(inplace->GetItemIndex(), 1);
  Variant value;
  inplace->GetEditValue(value);
  EXPECT_EQ(VarToStr(value), "0");
}

// A grid's background for a cell: lime on the group's left half, red on its right half.
struct HalvesBackground : TObject {
  void Draw(TObject*, TkvCanvas* Canvas, bool& Done) {
    // The handler can be asked without a canvas. It then paints nothing but still answers that the
    // background is taken care of.
    if (Canvas) {
      Canvas->FillWithColor(TRect(0, 0, 150, 24), clLime);
      Canvas->FillWithColor(TRect(150, 0, 300, 24), clRed);
    }
    Done = true;
  }
};

TEST_F(RadioGroup, InACellEachButtonShowsItsOwnPartOfTheHostsBackground) {
  auto* cell = new TPanel(form);
  cell->SetParent(form);
  cell->SetBounds(10, 200, 320, 30);
  TkvRadioGroup* inplace = MakeInCell(form, cell, true);
  Pump();
  HalvesBackground background;
  // Set on the group's view info, not on the buttons, which must ask the group for their share of
  // it.
  inplace->GetEditViewInfo()->SetDrawBackgroundHandler(MakeEvent<&HalvesBackground::Draw>(&background));
  // The buttons were already painted without the handler, so each is told to paint again.
  for (Integer i = 0; i < 3; ++i) inplace->RadioButton(i)->Invalidate();
  Pump();
  // Below the captions, at group points 20, 110, 190 and 280.
  const auto groupPixel = [&](Integer X) {
    const TPoint p = form->ScreenToClient(inplace->ClientToScreen(TPoint(X, 22)));
    return FormPixel(p.X, p.Y);
  };
  // Button 1 covers 100 to 200 and so crosses the colour border at 150. Were the background drawn
  // from the button's own corner, point 190 would be its pixel 90 and come out lime instead of
  // red.
  ASSERT_EQ(inplace->RadioButton(1)->GetLeft(), 100);
  EXPECT_EQ(groupPixel(20), clLime);
  EXPECT_EQ(groupPixel(110), clLime);
  EXPECT_EQ(groupPixel(190), clRed);
  EXPECT_EQ(groupPixel(280), clRed);
}

TEST_F(RadioGroup, AnImmediatePostComesBeforeTheChangeEvents) {
  struct Case {
    bool inplace, immediate;
    Log log;
  };
  // The group validates before it posts, but a radio value is never refused: only the post shows.
  const Case cases[] = {
      // Alone, the group has no host to post to.
      {false, true, {"click", "change 0", "value 0"}},
      {true, false, {"click", "change 0", "value 0"}},
      {true, true, {"click", "post", "change 0", "value 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.inplace ? "in place" : "alone") + (c.immediate ? ", immediate" : ""));
    auto* cell = new TPanel(form);
    cell->SetParent(form);
    cell->SetBounds(10, 200, 320, 30);
    TkvRadioGroup* edited = MakeInCell(form, cell, c.inplace);
    TkvRadioGroupProperties* props = edited->GetRadioGroupProperties();
    props->SetImmediatePost(c.immediate);
    // A log of its own for each case; the fixture's log stays with the fixture's group.
    GroupLog log;
    log.group = edited;
    props->SetOnChange(MakeEvent<&GroupLog::Change>(&log));
    props->SetOnEditValueChanged(MakeEvent<&GroupLog::EditValueChanged>(&log));
    edited->SetOnPostValue(MakeEvent<&GroupLog::Post>(&log));
    edited->SetOnClick(MakeEvent<&GroupLog::Clicked>(&log));
    Pump();
    // Clicks "No", whose value is 0, the value that all three expected logs show.
    const TPoint at = CentreOf(edited->RadioButton(1));
    ScriptClick(POINT{at.X, at.Y});
    Pump();
    EXPECT_EQ(edited->GetItemIndex(), 1);
    EXPECT_EQ(log.Take(), c.log);
    // The group's events are bound to the log of this round, so the cell holding the group goes
    // while that log still exists.
    delete cell;
    Pump();
  }
}

// Stands for a skin: a silver group background and fuchsia radio glyphs.
class TRadioSkinPainter : public TkvUltraFlatLookAndFeelPainter {
 public:
  void PaintGroupBoxContent(TkvCanvas* Canvas, const TRect& R, Integer) override { Canvas->FillWithColor(R, clSilver); }
  void PaintRadioButton(TkvCanvas* Canvas, Integer X, Integer Y, TkvButtonState, bool, bool, TColor, bool) override {
    // Fills exactly the size reported for a glyph, whatever the state, so the test can count the
    // pixels it should find.
    const TSize extent = RadioButtonExtent();
    Canvas->FillWithColor(TRect(X, Y, X + extent.cx, Y + extent.cy), clFuchsia);
  }
};

TEST_F(RadioGroup, UnderASkinEachButtonShowsTheSkinsGlyphOverTheSkinsGroupBackground) {
  // The skin must be registered before its name is given to the group on the next line.
  ExtendedStylePaintersInstance()->AddPainter("RadioSkin", PainterClassOf<TRadioSkinPainter>(), nullptr);
  group->GetStyle()->GetLookAndFeel()->SetSkinName("RadioSkin");
  Pump();
  // The colours are resolved to RGB, as the pixels read from the form are.
  const TColor silver = static_cast<TColor>(ColorToRGB(clSilver));
  const TColor fuchsia = static_cast<TColor>(ColorToRGB(clFuchsia));
  const TColor face = static_cast<TColor>(ColorToRGB(clBtnFace));
  for (Integer i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    TkvCustomRadioGroupButton* button = Button(i);
    Integer glyph = 0, background = 0, plain = 0;
    for (Integer y = 0; y < button->GetHeight(); ++y)
      for (Integer x = 0; x < button->GetWidth(); ++x) {
        const TPoint p = form->ScreenToClient(button->ClientToScreen(TPoint(x, y)));
        const TColor pixel = FormPixel(p.X, p.Y);
        // A comparison adds 0 or 1, so each sum counts the pixels of one colour; caption pixels
        // fall in none of them.
        glyph += pixel == fuchsia;
        background += pixel == silver;
        plain += pixel == face;
      }
    const TSize extent = PainterClassOf<TRadioSkinPainter>()->RadioButtonExtent();
    // An exact count shows the glyph whole, with neither the caption nor the background covering
    // part of it.
    EXPECT_EQ(glyph, extent.cx * extent.cy);
    EXPECT_GT(background, button->GetWidth() * button->GetHeight() / 2);
    // A single pixel in the form's face colour would mean that a button still fills its own
    // background.
    EXPECT_EQ(plain, 0);
  }
  // The group leaves the skin and repaints before the painter is taken out, so nothing is painted
  // with a painter already removed.
  group->GetStyle()->GetLookAndFeel()->SetSkinName("");
  Pump();
  ExtendedStylePaintersInstance()->RemovePainter("RadioSkin");
}

// An action for radio buttons: it runs on the one it is offered first.
class TButtonAction : public TAction {
 public:
  using TAction::TAction;
  TObject* ranOn = nullptr;
  // Accepts only the group's buttons, so neither the group nor the form can end up as the recorded
  // target.
  bool HandlesTarget(TObject* Target) override { return dynamic_cast<TkvCustomRadioGroupButton*>(Target); }
  void ExecuteTarget(TObject* Target) override { ranOn = Target; }
};

// Hears where a drag passes and how it ends.
struct DragLog : TObject {
  Integer overs = 0, ends = 0;
  void Over(TObject*, TObject*, Integer, Integer, TDragState, bool& Accept) {
    // The call is counted even though the drop is refused: the test asks whether the drag arrived,
    // not whether it could land.
    ++overs;
    Accept = false;
  }
  void End(TObject*, TObject*, Integer, Integer) { ++ends; }
};

TEST_F(RadioGroup, APressOnAButtonStartsTheGroupsAutomaticDragAtOnce) {
  DragLog log;
  form->SetOnDragOver(MakeEvent<&DragLog::Over>(&log));
  group->SetOnEndDrag(MakeEvent<&DragLog::End>(&log));
  // The drag belongs to the group, but the press below lands on a button's window, so the button
  // has to pass it on.
  group->SetDragMode(dmAutomatic);
  // The pointer rests on the form, clear of the group: the drag is over the form from the start.
  const TPoint rest = form->ClientToScreen(TPoint(300, 250));
  SetCursorPos(rest.X, rest.Y);
  SendMessage(Button(1)->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  // Already dragging after the press alone, with no mouse move needed to begin.
  EXPECT_TRUE(group->Dragging());
  EXPECT_GT(log.overs, 0);
  // The press did nothing else: no button was checked.
  EXPECT_EQ(group->GetItemIndex(), -1);
  // The argument false cancels instead of dropping, and the end event must still come exactly
  // once.
  group->EndDrag(false);
  EXPECT_EQ(log.ends, 1);
  form->SetOnDragOver({});
}

TEST_F(RadioGroup, AnActionWithoutHandlersFindsTheFocusedButton) {
  group->SetItemIndex(1);
  // The search for a target begins at the focused control, so the focus has to be on the button
  // and not on the group.
  Button(1)->SetFocus();
  Pump();
  auto* action = new TButtonAction(form);
  // With no OnExecute handler the action can succeed only by finding a target; true says that it
  // did.
  EXPECT_TRUE(action->Execute());
  EXPECT_EQ(action->ranOn, Button(1));
}

}  // namespace


// The group's size for a layout: natural (no width asked) or for a given width, rows by columns,
// wrapped captions growing their row; no items leaves one text line.
TEST_F(RadioGroup, MeasuresItsSizeWithAndWithoutAWidth) {
  // Takes the group's own caption out of the measurement, which leaves the frame and the buttons.
  group->SetCaption("");
  auto measure = [&](Integer AWidth) {
    // New view data is made for each measurement, so it reflects the properties as they are at
    // that moment.
    std::unique_ptr<TkvCustomEditViewData> data(group->MakeViewData());
    TkvEditSizeRequest request;
    group->GetSizeRequest(request);
    request.Width = AWidth;
    TSize size;
    data->GetEditSize(ScreenCanvasInstance(), group->GetEditValueProp(), size, request);
    return size;
  };
  const TSize oneColumn = measure(-1);
  Props()->SetColumns(3);
  const TSize threeColumns = measure(-1);
  // Three rows become one: the frame stays, two row heights go.
  const Integer row = (oneColumn.cy - threeColumns.cy) / 2;
  EXPECT_GT(row, 0);
  // Catches an odd difference, which the division above would hide: 41 would give a row of 20, and
  // 2 * 20 is not 41.
  EXPECT_EQ(oneColumn.cy - threeColumns.cy, 2 * row);
  // The frame counts once however many columns there are, so the width is less than tripled and
  // the test asks for more than double.
  EXPECT_GT(threeColumns.cx, oneColumn.cx * 2);
  Props()->SetColumns(1);

  // A longer caption widens the natural size by exactly its extra width.
  const Integer extra = ScreenCanvasInstance()->TextWidthOf("Maybe not") - ScreenCanvasInstance()->TextWidthOf("Maybe");
  Props()->GetRadioItems()->GetItem(2)->SetCaption("Maybe not");
  EXPECT_EQ(measure(-1).cx, oneColumn.cx + extra);

  // For a width, the width stands; a caption too long for it wraps onto more lines only with WordWrap.
  Props()->GetRadioItems()->GetItem(2)->SetCaption("Maybe, when the weather allows it and nobody minds");
  // Without wrapping the width asked for wins even though the caption does not fit, and the height
  // is that of single lines.
  const TSize unwrapped = measure(120);
  EXPECT_EQ(unwrapped.cx, 120);
  Props()->SetWordWrap(true);
  const TSize wrapped = measure(120);
  EXPECT_EQ(wrapped.cx, 120);
  EXPECT_GT(wrapped.cy, unwrapped.cy);

  // No items: only the frame across and one text line down.
  Props()->GetRadioItems()->Clear();
  const TSize empty = measure(-1);
  // More than the text must go: the room for the glyph is no longer needed either, so the width
  // falls by more than the caption's own.
  EXPECT_LT(empty.cx, oneColumn.cx - ScreenCanvasInstance()->TextWidthOf("Maybe"));
  // The lower bound is the height of one row less the row itself, which leaves the frame. The
  // empty group must be taller than that but no taller than with a single row.
  EXPECT_GT(empty.cy, threeColumns.cy - row);
  EXPECT_LE(empty.cy, threeColumns.cy);
  EXPECT_EQ(measure(90).cx, 90);
}

// In place, a caption measured for a width has all of it but what the host sets around the
// content: a width that just holds the caption keeps it on one line, one pixel less wraps it.
TEST_F(RadioGroup, InPlaceACaptionForAWidthLosesOnlyTheHostsContentOffsets) {
  auto* cell = new TPanel(form);
  cell->SetParent(form);
  cell->SetBounds(10, 200, 320, 30);
  TkvRadioGroup* inplace = MakeInCell(form, cell, true);
  TkvRadioGroupProperties* props = inplace->GetRadioGroupProperties();
  props->GetRadioItems()->Clear();
  props->GetRadioItems()->AddItem("Keep both");
  props->SetColumns(1);
  // Without wrapping the height would not react to the width, and the comparison below could tell
  // nothing.
  props->SetWordWrap(true);
  std::unique_ptr<TkvCustomEditViewData> made(inplace->MakeViewData());
  auto* data = static_cast<TkvButtonGroupViewData*>(made.get());
  TkvCanvas* canvas = ScreenCanvasInstance();
  TkvButtonMetrics metrics;
  data->GetButtonMetrics(true, canvas, metrics);
  // The caption has to be measured in the group's font, so the font is set on the shared canvas
  // right before measuring.
  canvas->AssignFont(inplace->GetEditStyle()->GetEffectiveFont());
  const Integer caption = canvas->TextWidthOf("Keep both");
  for (const TRect& offsets : {TRect(), TRect(3, 0, 4, 0)}) {
    SCOPED_TRACE(offsets.Left);
    // Written straight into the view data, in place of a host that would supply them.
    data->InplaceBorderOffsets = offsets;
    // Measures the same data again with only the width changed, so a difference in height can come
    // only from wrapping.
    auto height = [&](Integer Width) {
      TkvEditSizeRequest request;
      request.Width = Width;
      TSize size;
      data->GetEditContentSize(canvas, inplace->GetEditValueProp(), request, size);
      return size.cy;
    };
    // The smallest width that keeps the caption on one line. The offsets add to it one for one:
    // with 3 and 4 it is 7 pixels more than with none.
    const Integer holds = caption - metrics[1] + metrics[7] + metrics[0] + offsets.Left + offsets.Right;
    EXPECT_LT(height(holds), height(holds - 1));
  }
}
