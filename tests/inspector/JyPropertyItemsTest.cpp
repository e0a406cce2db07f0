// The item tree: lists, hidden state, change kinds, name order, streaming and kinds' values.

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "InspectorTestSupport.h"
#include "rtl/TypInfo.h"
#include "rtl/Writer.h"
#include "vcl/ExtCtrls.h"
#include "toolkit/inspector/JyInspector.h"

namespace {

// Records every change an inspector's items report, then lets the inspector react as usual.
struct KindRecorder : TObject {
  // The member initializer runs before the body, so forward holds the handler that was installed
  // before the recorder put its own in place. Setting the new handler first would make Change
  // forward to itself without end.
  explicit KindRecorder(TJyCustomInspector* Inspector) : forward(Inspector->GetItems()->GetOnItemChange()) {
    Inspector->GetItems()->SetOnItemChange(MakeEvent<&KindRecorder::Change>(this));
  }
  // The caption is copied into the log before the event is passed on, so an event that the
  // inspector raises while reacting lands after the one that caused it. The log keeps text and no
  // item pointers, so it can still be read after a row has been freed.
  void Change(TObject* Sender, TJyPropertyItem* Item, Integer Index, Integer Kind) {
    log.emplace_back(Item->GetCaption(), Kind);
    forward(Sender, Item, Index, Kind);
  }
  // Hands over the log and leaves an empty one behind, so a step sees just the events raised since
  // the previous call.
  std::vector<std::pair<String, Integer>> Take() { return std::exchange(log, {}); }
  TJyItemChangeEvent forward;
  std::vector<std::pair<String, Integer>> log;
};

using Log = std::vector<std::pair<String, Integer>>;

// A toolbar row that sets up its own buttons.
struct StyleBar : TJyToolbarItem {
  using TJyToolbarItem::TJyToolbarItem;
  void Initialize() override { GetButtons()->AddButton()->SetText("Bold"); }
};

}  // namespace

class JyPropertyItemsTest : public InspectorTest {
 protected:
  // The base fixture is set up first, then a fresh form and inspector are made, so no test sees
  // rows left by another. The form is passed as owner to the inspector and to the rows that the
  // helpers create.
  void SetUp() override {
    InspectorTest::SetUp();
    form = NewForm();
    inspector = new TJyInspector(form);
    inspector->SetParent(form);
  }
  // Names the row before it joins the tree, so a KindRecorder logs nothing for the caption, and
  // placing the row by name can use the final text. Attach does these two steps the other way
  // round. AfterConstruction is called by hand because a C++ new expression does not call it.
  template <class T = TJyTextItem>
  T* Add(TJyPropertyItem* Parent, const char* Caption) {
    auto* item = new T(form);
    item->AfterConstruction();
    item->SetCaption(Caption);
    inspector->GetItems()->AddItem(Parent, item, true);
    return item;
  }
  // As the form reader does it: attached first, then named.
  TJyPropertyItem* Attach(TJyPropertyItem* Parent, const char* Caption) {
    auto* item = new TJyTextItem(form);
    item->AfterConstruction();
    inspector->GetItems()->AddItem(Parent, item, true);
    item->SetCaption(Caption);
    return item;
  }
  // Flattens a row list to its captions, so that one comparison checks both which rows are present
  // and their order.
  std::vector<String> Captions(const std::vector<TJyPropertyItem*>& List) {
    std::vector<String> out;
    for (TJyPropertyItem* item : List) out.push_back(item->GetCaption());
    return out;
  }
  TForm* form = nullptr;
  TJyInspector* inspector = nullptr;
};

// The steps build on each other: a step starts from the state the earlier ones left, so moving or
// removing one changes what later ones report. For example, the "expand" step reports ickExpanded
// because the locked attempt before it left Video collapsed.
TEST_F(JyPropertyItemsTest, OperationsReportTheirKinds) {
  TJyPropertyItem* video = Add(nullptr, "Video");
  TJyPropertyItem* codec = Add(video, "Codec");
  // Created after the first two rows, so adding them is not in the log and the first step starts
  // from an empty one.
  KindRecorder rec(inspector);
  struct Step {
    const char* what;
    std::function<void()> apply;
    Log expected;
  };
  // Declared ahead of the table because the second step assigns it through a reference capture. It
  // stays null until that step has run, so it may be read only after the loop.
  TJyPropertyItem* size = nullptr;
  const Step steps[] = {
      {"collapse", [&] { video->SetExpanded(false); }, {{"Video", ickCollapsed}}},
      // The new row takes the inspector's fonts (a repaint each) and, being hidden, is not added as a row.
      {"add under a collapsed parent", [&] { size = Add(video, "Size"); }, {{"Size", ickRepaint}, {"Size", ickRepaint}}},
      {"expand lock holds", [&] {
         // With the lock on, SetExpanded(true) is ignored. The empty expected log also shows that
         // neither switching the lock on nor switching it off reports a change.
         video->SetExpandLock(true);
         video->SetExpanded(true);
         video->SetExpandLock(false);
       }, {}},
      {"expand", [&] { video->SetExpanded(true); }, {{"Video", ickExpanded}}},
      {"enabled once", [&] { codec->SetEnabled(false); }, {{"Codec", ickEnabled}}},
      {"empty value set", [&] { codec->SetEmptyValue("none"); }, {}},
      {"empty value cleared", [&] { codec->SetEmptyValue(""); }, {{"Codec", ickRepaintValue}}},
      {"value", [&] { codec->SetValue("x"); }, {{"Codec", ickValue}}},
      {"suffix", [&] { codec->SetSuffixValue("kb"); }, {{"Codec", ickSuffixValue}}},
      {"visible", [&] { video->SetVisible(false); }, {{"Video", ickVisibility}}},
      {"first child of a row repaints it", [&] { Add(codec, "Deep"); },
       {{"Codec", ickRepaint}, {"Deep", ickRepaint}, {"Deep", ickRepaint}}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    s.apply();
    // Compares the whole sequence, so an extra, missing or reordered event fails the step just as
    // a wrong kind does.
    EXPECT_EQ(rec.Take(), s.expected);
  }
  // Video was made invisible by a later step, which hides both of its children although SetVisible
  // was not called on either of them.
  EXPECT_TRUE(size->Hidden());
  EXPECT_TRUE(codec->Hidden());
  // Counts direct children whether they show or not: Codec and Size make 2, while Deep belongs to
  // Codec.
  EXPECT_EQ(video->ChildCount(), 2);
}

TEST_F(JyPropertyItemsTest, CollapsingHidesTheSubtreeAndExpandingKeepsCollapsedChildren) {
  TJyPropertyItem* a = Add(nullptr, "A");
  TJyPropertyItem* b = Add(a, "B");
  TJyPropertyItem* c = Add(b, "C");
  TJyPropertyItem* d = Add(a, "D");
  // B is collapsed while A is still open, so two closed levels lie above C. Opening A again lifts
  // one of them: B and D come back, and C stays hidden because B kept its own collapsed state.
  b->SetExpanded(false);
  a->SetExpanded(false);
  for (TJyPropertyItem* item : {b, c, d}) EXPECT_TRUE(item->Hidden());
  a->SetExpanded(true);
  EXPECT_FALSE(b->Hidden());
  EXPECT_TRUE(c->Hidden());
  EXPECT_FALSE(d->Hidden());
  // TreeList gives parents before their children and includes hidden rows. C is listed although it
  // is hidden, and it comes before D because it belongs to B.
  EXPECT_EQ(Captions(inspector->GetItems()->TreeList()), (std::vector<String>{"A", "B", "C", "D"}));
  // Levels count from 0 at the top, so A, B and C are at 0, 1 and 2. Indentation starts one level
  // later than nesting does: B at level 1 gets 0 and C at level 2 gets 14.
  EXPECT_EQ(c->GetLevel(), 2);
  EXPECT_EQ(c->Indent(), 14);
  EXPECT_EQ(b->Indent(), 0);
}

TEST_F(JyPropertyItemsTest, NameOrderKeepsSubtreesTogether) {
  // Builds Video with Rate (holding Rate detail) and Codec, then Audio with Bits. In name order
  // the two top rows drop out of the active list and their children are sorted together across
  // both parents.
  TJyPropertyItem* video = Attach(nullptr, "Video");
  TJyPropertyItem* rate = Attach(video, "Rate");
  Attach(rate, "Rate detail");
  Attach(video, "Codec");
  TJyPropertyItem* audio = Attach(nullptr, "Audio");
  Attach(audio, "Bits");
  inspector->SetItemsArrange(taName);
  EXPECT_EQ(Captions(inspector->GetItems()->Active()),
            (std::vector<String>{"Bits", "Codec", "Rate", "Rate detail"}));
  // Renaming a placed row has to sort the list again. Rate detail moves along with its parent; a
  // plain sort of the captions would put it last, after Codec.
  rate->SetCaption("Aspect");
  EXPECT_EQ(Captions(inspector->GetItems()->Active()),
            (std::vector<String>{"Aspect", "Rate detail", "Bits", "Codec"}));
  // A row named before it is added goes to its place in name order as well.
  TJyPropertyItem* channels = Add(audio, "Channels");
  EXPECT_EQ(Captions(inspector->GetItems()->Active()),
            (std::vector<String>{"Aspect", "Rate detail", "Bits", "Channels", "Codec"}));
  // Removing the row restores the earlier order before the positions are read. Rate is then the
  // first child of Video (node index 0), first in name order (sorted index 0) and second in the
  // tree after Video (absolute index 1).
  delete channels;
  EXPECT_EQ(rate->GetNodeIndex(), 0);
  EXPECT_EQ(rate->GetSortedIndex(), 0);
  EXPECT_EQ(rate->GetAbsoluteIndex(), 1);
  // The positions and the level are published for reading (a bound property may name them).
  const std::pair<const char*, Integer> published[] = {
      {"NodeIndex", 0}, {"SortedIndex", 0}, {"AbsoluteIndex", 1}, {"Level", 1}};
  // Reads the values by name through the type information, which must agree with the getters
  // above. Writing by name must raise EPropertyError, as these properties have no way to be set.
  for (const auto& [name, value] : published) {
    SCOPED_TRACE(name);
    EXPECT_EQ(GetOrdProp(rate, name), value);
    EXPECT_THROW(SetOrdProp(rate, name, 5), EPropertyError);
  }
}

TEST_F(JyPropertyItemsTest, DeletingAParentFreesItsSubtree) {
  TJyPropertyItem* top = Add(nullptr, "Top");
  TJyPropertyItem* mid = Add(top, "Mid");
  Add(mid, "Leaf");
  Add(top, "Other");
  KindRecorder rec(inspector);
  // The subtree goes from the bottom up: Leaf is freed first, then Mid is taken out of the tree
  // and freed. Just the row being deleted directly reports ickRemoved; Leaf reports ickDeleted
  // alone.
  delete mid;
  EXPECT_EQ(rec.Take(), (Log{{"Leaf", ickDeleted}, {"Mid", ickRemoved}, {"Mid", ickDeleted}}));
  EXPECT_EQ(Captions(inspector->GetItems()->TreeList()), (std::vector<String>{"Top", "Other"}));
  EXPECT_EQ(top->ChildCount(), 1);

  // A row taken out first is counted off once, not again when it is freed.
  TJyPropertyItems* items = inspector->GetItems();
  // With Mid and Leaf gone the list is Top, Other, so index 1 is Other.
  TJyPropertyItem* other = items->GetItem(1);
  // Remove detaches the row without freeing it, which is why it is deleted separately below.
  items->Remove(other);
  EXPECT_EQ(top->ChildCount(), 0);
  delete other;
  EXPECT_EQ(top->ChildCount(), 0);
  EXPECT_EQ(Captions(items->TreeList()), (std::vector<String>{"Top"}));
}

// Assigning one row to another copies what a row shows and holds, and nothing else.
TEST_F(JyPropertyItemsTest, AssignCopiesWhatARowShows) {
  auto* source = Add(nullptr, "Source");
  source->SetEmptyValue("(none)");
  source->SetEnabled(false);
  source->SetExpanded(false);
  source->GetFont()->SetName("Courier New");
  source->SetImageIndex(3);
  source->SetReadOnly(true);
  source->GetSuffixes()->Add("px");
  source->SetSuffixValue("px");
  // The row is already disabled and read-only here, yet the value is taken, as the expected "12px"
  // shows. Those two settings do not block a change made from code.
  source->SetValue("12");
  source->GetValueFont()->SetSize(14);
  // The hint and the default value get a non-empty text so that a copy by mistake would show: the
  // target starts with both empty and must end that way.
  source->SetHint("not copied");
  source->SetDefaultValue("not copied");
  auto* target = Add(nullptr, "Target");
  target->Assign(source);
  EXPECT_EQ(target->GetCaption(), "Source");
  EXPECT_EQ(target->GetEmptyValue(), "(none)");
  EXPECT_FALSE(target->GetEnabled());
  EXPECT_FALSE(target->GetExpanded());
  EXPECT_EQ(target->GetFont()->GetName(), "Courier New");
  EXPECT_EQ(target->GetImageIndex(), 3);
  EXPECT_TRUE(target->GetReadOnly());
  EXPECT_EQ(target->GetSuffixes()->GetText(), source->GetSuffixes()->GetText());
  // The full text is the value followed by the suffix, "12" and "px", so this one check covers
  // both copies.
  EXPECT_EQ(target->GetFullText(), "12px");
  EXPECT_EQ(target->GetValueFont()->GetSize(), 14);
  EXPECT_EQ(target->GetHint(), "");
  EXPECT_EQ(target->GetDefaultValue(), "");
}

// A row is placed once, below a parent of the same inspector; other requests fail and change
// nothing.
TEST_F(JyPropertyItemsTest, RowsArePlacedOnceBelowAParentOfTheSameInspector) {
  TJyPropertyItem* top = Add(nullptr, "Top");
  TJyPropertyItem* child = Add(top, "Child");
  auto* elsewhere = new TJyInspector(form);
  // Left unplaced on purpose, so the last two cases fail because of the parent they name and not
  // because the row already has a place.
  auto* loose = new TJyTextItem(form);
  loose->AfterConstruction();
  struct Case {
    const char* what;
    TJyPropertyItems* into;
    TJyPropertyItem* parent;
    TJyPropertyItem* item;
  };
  const Case cases[] = {
      {"twice in the same inspector", inspector->GetItems(), nullptr, child},
      {"in a second inspector", elsewhere->GetItems(), nullptr, top},
      {"below a parent of another inspector", elsewhere->GetItems(), top, loose},
      {"below itself", inspector->GetItems(), loose, loose},
  };
  // Both trees and the child count are checked after each request, so a placement that throws
  // halfway, with the row already listed or counted, is caught in the case that caused it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(c.into->AddItem(c.parent, c.item, true), EListError);
    EXPECT_EQ(Captions(inspector->GetItems()->TreeList()), (std::vector<String>{"Top", "Child"}));
    EXPECT_EQ(elsewhere->GetItems()->GetCount(), 0);
    EXPECT_EQ(top->ChildCount(), 1);
  }
  delete loose;
  // Frees Child along with Top. A count of 0 shows that the refused requests left no stray entry
  // behind.
  delete top;
  EXPECT_EQ(inspector->GetItems()->GetCount(), 0);
}

TEST_F(JyPropertyItemsTest, KindsConvertTheirValues) {
  auto* text = Add(nullptr, "Text");
  text->SetValue("words");
  // Text that is not a number reads as 0 through both numeric getters and raises nothing.
  EXPECT_EQ(text->GetAsInteger(), 0);
  EXPECT_EQ(text->GetAsFloat(), 0);
  text->SetAsInteger(42);
  EXPECT_EQ(text->GetValue(), "42");

  auto* combo = Add<TJyComboBoxItem>(nullptr, "Combo");
  combo->GetLines()->Add("a=1");
  combo->GetLines()->Add("b=2");
  struct Case {
    TItemsDisplayMode mode;
    Integer index;
    const char* value;
  };
  // With index 1 the line "b=2" gives "b", "2" or the whole line, depending on the mode. Index 5
  // lies past the two lines: the index is kept as given, while the value stays at the "b=2" of the
  // case before, so the order of the last two cases matters.
  const Case cases[] = {{dmNameList, 1, "b"}, {dmValueList, 1, "2"}, {dmDefault, 1, "b=2"}, {dmDefault, 5, "b=2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    combo->SetDisplayMode(c.mode);
    combo->SetItemIndex(c.index);
    EXPECT_EQ(combo->GetValue(), c.value);
    EXPECT_EQ(combo->GetItemIndex(), c.index);
  }
  // Moves the index back to a real line first. A text that matches no line then changes the value
  // and leaves the index at 0.
  combo->SetItemIndex(0);
  combo->SetValue("free text");
  EXPECT_EQ(combo->GetItemIndex(), 0);
}

// How a text row paints its value, each case against a row that shows the same thing plainly:
// a value differing from the default only in case is not bold, a masked value shows one mask
// character per character, and an empty value shows the empty text in grey.
TEST_F(JyPropertyItemsTest, ValueTextIsBoldMaskedOrEmptyAsItShould) {
  using Setup = std::function<void(TJyTextItem*)>;
  // Paints one row's value on a white 160 by 16 bitmap and returns its pixels, so two rows look
  // the same exactly when the results are equal. The row is not added to an inspector; its display
  // is given a canvas and a rectangle directly, and both must be set before PaintValue.
  auto paint = [&](const Setup& setup) {
    auto* item = new TJyTextItem(form);
    item->AfterConstruction();
    // Fixes the font for both rows of a pair. The setup runs afterwards, so a case can still make
    // the font bold.
    item->GetValueFont()->SetName("Tahoma");
    item->GetValueFont()->SetHeight(-11);
    setup(item);
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(160, 16);
    bitmap.GetCanvas()->GetBrush()->SetColor(clWhite);
    bitmap.GetCanvas()->FillRect(Rect(0, 0, 160, 16));
    TJyItemDisplay* display = item->Display();
    display->Canvas = bitmap.GetCanvas();
    display->PaintRect = Rect(0, 0, 160, 16);
    display->PaintValue();
    std::vector<TColor> pixels;
    for (Integer y = 0; y < 16; ++y)
      for (Integer x = 0; x < 160; ++x) pixels.push_back(bitmap.GetCanvas()->GetPixel(x, y));
    delete item;
    return pixels;
  };
  auto value = [](const char* Text) { return [Text](TJyTextItem* i) { i->SetValue(Text); }; };
  struct Case {
    const char* what;
    Setup row;
    Setup plain;
    bool same;
  };
  // The two cases that expect a difference keep the others meaningful: if bold or grey had no
  // effect on the pixels, or nothing were painted, the equal pairs would match for the wrong
  // reason.
  const Case cases[] = {
      {"differs from the default only in case",
       [](TJyTextItem* i) {
         i->SetOptions(TItemOptions{itoBoldNonDefault});
         i->SetDefaultValue("auto");
         i->SetValue("Auto");
       },
       value("Auto"), true},
      {"differs from the default",
       [](TJyTextItem* i) {
         i->SetOptions(TItemOptions{itoBoldNonDefault});
         i->SetDefaultValue("320");
         i->SetValue("640");
       },
       [](TJyTextItem* i) {
         i->GetValueFont()->SetStyle(TFontStyles{fsBold});
         i->SetValue("640");
       },
       true},
      {"bold is not plain", value("640"), [](TJyTextItem* i) {
         i->GetValueFont()->SetStyle(TFontStyles{fsBold});
         i->SetValue("640");
       },
       false},
      {"masked", [](TJyTextItem* i) {
         i->SetPasswordChar('*');
         i->SetValue("abcde");
       },
       value("*****"), true},
      {"masked by characters, not bytes", [](TJyTextItem* i) {
         i->SetPasswordChar('*');
         // Six bytes that form three two-byte UTF-8 characters, so three mask characters are
         // expected and not six.
         i->SetValue("\xC3\xA4\xC3\xB6\xC3\xBC");
       },
       value("***"), true},
      {"empty shows the empty text greyed", [](TJyTextItem* i) { i->SetEmptyValue("(none)"); },
       [](TJyTextItem* i) {
         i->SetValue("(none)");
         i->SetEnabled(false);
       },
       true},
      {"grey is not black", value("(none)"), [](TJyTextItem* i) {
         i->SetValue("(none)");
         i->SetEnabled(false);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(paint(c.row) == paint(c.plain), c.same);
  }
}

TEST_F(JyPropertyItemsTest, ToolbarCheckRule) {
  auto* bar = Add<TJyToolbarItem>(nullptr, "Style");
  for (const char* text : {"Bold", "Italic", "Under", "Underline"}) bar->GetButtons()->AddButton()->SetText(text);
  auto checked = [&] {
    std::vector<bool> out;
    for (Integer i = 0; i < bar->GetButtons()->GetCount(); ++i) out.push_back(bar->GetButtons()->Button(i)->GetChecked());
    return out;
  };
  bar->SetValue("Bold,Italic");
  EXPECT_EQ(bar->GetValue(), "Bold,Italic");
  // Bold can be released because Italic is still down, so the new value replaces the old one
  // completely.
  bar->SetValue("Italic");
  EXPECT_EQ(checked(), (std::vector<bool>{false, true, false, false}));
  // Whole entries only; and the last checked button stays down unless all may be up.
  bar->SetValue("Underline");
  EXPECT_EQ(checked(), (std::vector<bool>{false, true, false, true}));
  // Italic goes up because Underline is still down. Underline is then the last one, so the next
  // call has no effect.
  bar->GetButtons()->Button(1)->SetChecked(false);
  bar->GetButtons()->Button(3)->SetChecked(false);
  EXPECT_TRUE(bar->GetButtons()->Button(3)->GetChecked());
  bar->SetAllowAllUp(true);
  bar->GetButtons()->Button(3)->SetChecked(false);
  EXPECT_FALSE(bar->GetButtons()->Button(3)->GetChecked());
  // In a group, checking a button releases the others: Bold goes down first and is let go when
  // Italic is checked.
  bar->SetGrouped(true);
  bar->GetButtons()->Button(0)->SetChecked(true);
  bar->GetButtons()->Button(1)->SetChecked(true);
  EXPECT_EQ(checked(), (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(bar->GetButtons()->CheckedCount(), 1);

  // A button that shows only its glyph is checked by no value, an empty one included.
  auto* glyphs = Add<TJyToolbarItem>(nullptr, "Glyphs");
  glyphs->SetAllowAllUp(true);
  glyphs->GetButtons()->AddButton();
  glyphs->GetButtons()->AddButton()->SetText("Bold");
  // The three values contain an empty entry at the end, as the whole text, and at the start.
  // Compared as plain text, each would match the button without a caption.
  for (const char* value : {"Bold,", "", ",Bold"}) {
    glyphs->SetValue(value);
    EXPECT_FALSE(glyphs->GetButtons()->Button(0)->GetChecked()) << '"' << value << '"';
  }
  // The last value set was ",Bold"; the text read back is built from the checked buttons, so the
  // empty entry is gone.
  EXPECT_EQ(glyphs->GetValue(), "Bold");
  // Buttons without width leave no button under the mouse.
  glyphs->SetButtonWidth(0);
  EXPECT_EQ(static_cast<TJyToolbarItemDisplay*>(glyphs->Display())->ButtonAt(5), -1);

  // A descendant's set-up hook runs once, when the row is made.
  auto* own = Add<StyleBar>(nullptr, "Own");
  // An assertion that stops the test, because the next line reads button 0.
  ASSERT_EQ(own->GetButtons()->GetCount(), 1);
  EXPECT_EQ(own->GetButtons()->Button(0)->GetText(), "Bold");

  // A bar of dividers has nothing for the digit keys to toggle.
  auto* dividers = Add<TJyToolbarItem>(nullptr, "Dividers");
  dividers->GetButtons()->AddButton()->SetDivider(true);
  Word key = '1';
  dividers->Display()->KeyDown(key, TShiftState{});
  EXPECT_FALSE(dividers->GetButtons()->Button(0)->GetChecked());
}

// A toolbar button shows a face while it is hot or checked; one pressed and then left by the
// mouse shows none.
TEST_F(JyPropertyItemsTest, ToolbarButtonFaceShowsWhenHotOrChecked) {
  auto* bar = new TJyToolbarItem(form);
  bar->AfterConstruction();
  bar->SetAllowAllUp(true);
  bar->GetButtons()->AddButton()->SetText("Bold");
  auto* display = static_cast<TJyToolbarItemDisplay*>(bar->Display());
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(100, 16);
  display->Canvas = bitmap.GetCanvas();
  display->PaintRect = Rect(0, 0, 100, 16);
  display->Style = psWhidbey;
  // Clears the bitmap before painting so that no earlier face remains, then tests one pixel inside
  // the button. The first check below, on an idle button, shows that the caption itself does not
  // colour that pixel.
  auto faceShown = [&] {
    bitmap.GetCanvas()->GetBrush()->SetColor(clWhite);
    bitmap.GetCanvas()->FillRect(Rect(0, 0, 100, 16));
    display->PaintValue();
    return bitmap.GetCanvas()->GetPixel(8, 8) != clWhite;
  };
  EXPECT_FALSE(faceShown());
  display->MouseMove(TShiftState{}, 5, 5);
  display->MouseDown(mbLeft, TShiftState{}, 5, 5);
  EXPECT_TRUE(faceShown());
  // The mouse leaves with no button release in between. Both the hot and the pressed look must
  // end, and since a checked button would still show its face, the press alone has not checked it.
  display->MouseLeave();
  EXPECT_FALSE(faceShown());
  bar->GetButtons()->Button(0)->SetChecked(true);
  EXPECT_TRUE(faceShown());
  delete bar;
}

TEST_F(JyPropertyItemsTest, MappedRowsReadAndWriteTheAssociatesProperties) {
  auto* panel = new TPanel(form);
  panel->SetCaption("Preview");
  panel->GetFont()->SetName("Arial");
  // Added without a caption, so the row takes the name of the mapped property; the row called
  // "Face" keeps its own.
  auto* caption = Add(nullptr, "");
  caption->SetMapProperty("Caption");
  auto* fontName = Add(nullptr, "Face");
  // A dotted path is followed through the object property, here from the panel's Font to its Name,
  // for reading and for writing back.
  fontName->SetMapProperty("Font.Name");
  auto* missing = Add(nullptr, "Missing");
  missing->SetMapProperty("Font.Nothing");
  auto* broken = Add(nullptr, "Broken");
  broken->SetMapProperty("PopupMenu.Name");  // an object property that holds nothing
  inspector->SetAssociate(panel);
  EXPECT_EQ(caption->GetValue(), "Preview");
  EXPECT_EQ(caption->GetCaption(), "Caption");
  EXPECT_EQ(fontName->GetValue(), "Arial");
  EXPECT_EQ(missing->GetValue(), "");
  EXPECT_EQ(broken->GetValue(), "");
  caption->SetValue("Changed");
  fontName->SetValue("Tahoma");
  EXPECT_EQ(panel->GetCaption(), "Changed");
  EXPECT_EQ(panel->GetFont()->GetName(), "Tahoma");
  // Freeing the associate must clear the inspector's pointer to it; otherwise the SetValue below
  // would write to a freed panel.
  delete panel;
  EXPECT_EQ(inspector->GetAssociate(), nullptr);
  caption->SetValue("After");  // nothing to write to any more

  // A property that can only be read is shown, and an edit of the row leaves it alone.
  TJyPropertyItem* parent = Add(nullptr, "Parent");
  TJyPropertyItem* deep = Add(parent, "Deep");
  auto* level = Add(nullptr, "");
  level->SetMapProperty("Level");
  // A row can itself be the associate, as its level is published. Deep lies one step below Parent,
  // hence "1".
  inspector->SetAssociate(deep);
  EXPECT_EQ(level->GetValue(), "1");
  // Writing Level directly by name raises EPropertyError, as the name order test shows; the mapped
  // row must not let that error out.
  EXPECT_NO_THROW(level->SetValue("5"));
  EXPECT_EQ(deep->GetLevel(), 1);
}
