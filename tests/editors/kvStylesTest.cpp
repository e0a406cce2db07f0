/*
 * Tests how styles keep track of which values are set, stream with their repository, pass through
 * chained style sheets and tell their listeners. Each test gets a new form, builds a repository on
 * it and lets that repository make the styles and sheets. A change to a style goes out to its
 * listeners and to the lists that hold it; the helper classes record what they hear, so both who
 * was told and in which order can be compared. Several tests delete styles or sheets midway to see
 * that lists, listeners and the repository let go of them.
 */
#include "toolkit/editors/kvStyles.h"

#include <gtest/gtest.h>

#include <string>

#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "vcl/Forms.h"

namespace {

// A style list with two entries, counting the changes it is told of by index.
class TTestStyles : public TkvCustomStyles {
  TAVREN_CLASS(TTestStyles, TkvCustomStyles)
 public:
  using TkvCustomStyles::TkvCustomStyles;
  // The index is a number the caller picks, not a position: the tests use 0, 3 and 5 for single
  // entries, and Changed reports that same number.
  void Put(Integer Index, TkvCustomStyle* Style) { AddEntry(Index, Style); }
  std::vector<Integer> changes;

 protected:
  void Changed(Integer Index) override { changes.push_back(Index); }
};
TAVREN_CLASS_IMPL(TTestStyles)

class TTestStyleSheet : public TkvCustomStyleSheet {
  TAVREN_CLASS(TTestStyleSheet, TkvCustomStyleSheet)
 public:
  using TkvCustomStyleSheet::TkvCustomStyleSheet;
  // Decides the class of the list that the sheet holds. The static_cast in Own relies on it, and
  // so does the class check in SetStyleSheet, which would otherwise turn these sheets away.
  TkvCustomStylesClass GetStylesClass() const override { return TTestStyles::ClassInfo(); }
  TTestStyles* Own() const { return static_cast<TTestStyles*>(GetStyles()); }
};
TAVREN_CLASS_IMPL(TTestStyleSheet)

class Styles : public testing::Test {
 protected:
  void SetUp() override { form = new TForm(nullptr, 0); }
  void TearDown() override { delete form; }
  // The form is the owner, so no test deletes its repository; TearDown deletes the form last.
  TkvStyleRepository* NewRepository() { return new TkvStyleRepository(form); }
  TForm* form = nullptr;
};

TEST_F(Styles, ValueSettersKeepTheAssignedFlags) {
  TkvStyleRepository* repository = NewRepository();
  auto* style = static_cast<TkvStyle*>(repository->CreateStyle(TkvStyle::ClassInfo()));
  EXPECT_TRUE(style->GetAssignedValues().Empty());
  style->SetColor(clRed);
  style->SetTextColor(clBlue);
  EXPECT_EQ(style->GetAssignedValues(), (TkvStyleValues{kvStyles::svColor, kvStyles::svTextColor}));
  // Assigning clDefault takes the flag away instead of marking the colour as set, so svTextColor
  // alone remains.
  style->SetColor(clDefault);
  EXPECT_EQ(style->GetAssignedValues(), TkvStyleValues{kvStyles::svTextColor});
  // Font and bitmap need no setter on the style: changing the object it hands out raises the flag.
  style->GetFont()->SetSize(14);
  EXPECT_TRUE(style->GetAssignedValues().Contains(kvStyles::svFont));
  style->GetBitmap()->SetSize(4, 4);
  EXPECT_TRUE(style->GetAssignedValues().Contains(kvStyles::svBitmap));
  style->GetBitmap()->Assign(nullptr);
  EXPECT_FALSE(style->GetAssignedValues().Contains(kvStyles::svBitmap));

  auto* copy = static_cast<TkvStyle*>(repository->CreateStyle(TkvStyle::ClassInfo()));
  copy->Assign(style);
  EXPECT_EQ(copy->GetAssignedValues(), style->GetAssignedValues());
  EXPECT_EQ(copy->GetTextColor(), clBlue);
  EXPECT_EQ(copy->GetFont()->GetSize(), 14);

  // Resetting clears the flags and the colours but leaves the font object as it was. The size
  // still reads 14 afterwards, so only the flag tells whether the font counts.
  style->ResetValues();
  EXPECT_TRUE(style->GetAssignedValues().Empty());
  EXPECT_EQ(style->GetTextColor(), clDefault);
  EXPECT_EQ(style->GetFont()->GetSize(), 14);
}

TEST_F(Styles, RepositoryStreamsItsStylesAndScalesFonts) {
  TkvStyleRepository* repository = NewRepository();
  repository->SetName("Repository");
  auto* plain = repository->CreateStyle(TkvStyle::ClassInfo());
  plain->SetName("Plain");
  auto* red = static_cast<TkvStyle*>(repository->CreateStyle(TkvStyle::ClassInfo()));
  red->SetName("Red");
  red->SetColor(clRed);
  red->GetFont()->SetHeight(-12);
  String text = WriteComponentToText(form);
  // A style without values streams none; the repository notes the density it was written at.
  EXPECT_NE(text.find("object Plain: TkvStyle\n    end"), String::npos) << text;
  EXPECT_NE(text.find("PixelsPerInch = 96"), String::npos) << text;

  struct Case {
    const char* scalable;
    Integer storedPpi;
    Integer storedHeight;
    Integer height;
  };
  // Read at 96 pixels per inch: only a scalable repository written at another density scales, up
  // or down, rounding to the nearest pixel.
  const Case kCases[] = {{"True", 80, -12, -14},  {"False", 80, -12, -12}, {"True", 96, -12, -12},
                         {"True", 120, -15, -12}, {"True", 120, -12, -10}, {"False", 120, -15, -15}};
  // Heights scale by 96 / stored density: -12 stored at 80 gives -14.4 and so -14, -15 at 120
  // gives exactly -12, and -12 at 120 gives -9.6 and so -10.
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.scalable) + " " + std::to_string(c.storedPpi) + " " + std::to_string(c.storedHeight));
    auto* root = new TForm(nullptr, 0);
    ReadComponentFromText(String("object Root: TForm\n  object Repository: TkvStyleRepository\n    Scalable = ") +
                              c.scalable + "\n    PixelsPerInch = " + std::to_string(c.storedPpi) +
                              "\n    object Red: TkvStyle\n      AssignedValues = [svColor, svFont]\n"
                              "      Color = clRed\n      Font.Height = " + std::to_string(c.storedHeight) +
                              "\n    end\n  end\nend\n",
                          root);
    auto* loaded = static_cast<TkvStyleRepository*>(root->FindComponent("Repository"));
    // Must stop the test here on failure, as the next step takes item 0.
    ASSERT_EQ(loaded->GetCount(), 1);
    auto* style = static_cast<TkvStyle*>(loaded->GetItems(0));
    EXPECT_EQ(style->GetStyleRepository(), loaded);
    EXPECT_EQ(style->GetColor(), clRed);
    EXPECT_EQ(style->GetFont()->GetHeight(), c.height);
    EXPECT_EQ(style->GetAssignedValues(), (TkvStyleValues{kvStyles::svColor, kvStyles::svFont}));
    delete root;
  }
}

TEST_F(Styles, StyleListsFollowSheetsAndForgetRemovedStyles) {
  TkvStyleRepository* repository = NewRepository();
  auto* a = repository->CreateStyle(TkvStyle::ClassInfo());
  auto* b = repository->CreateStyle(TkvStyle::ClassInfo());
  auto* sheet1 = static_cast<TTestStyleSheet*>(repository->CreateStyleSheet(TTestStyleSheet::ClassInfo()));
  auto* sheet2 = static_cast<TTestStyleSheet*>(repository->CreateStyleSheet(TTestStyleSheet::ClassInfo()));
  sheet1->Own()->Put(0, a);
  sheet2->Own()->Put(3, b);
  // Builds the chain user, sheet1, sheet2 that the rest of the test walks: index 0 comes from the
  // first sheet and index 3 from the second.
  sheet1->GetStyles()->SetStyleSheet(sheet2);

  TTestStyles user(form);
  user.Put(5, a);
  // Following a sheet reports the indexes it brings in, not the list's own entry 5.
  user.SetStyleSheet(sheet1);
  // Both sheets of the chain contribute their indexes.
  EXPECT_EQ(user.changes, (std::vector<Integer>{0, 3}));
  user.changes.clear();
  static_cast<TkvStyle*>(a)->SetColor(clLime);
  // Listeners are told last to first: the user directly (entry 5), then through the sheet (0).
  EXPECT_EQ(user.changes, (std::vector<Integer>{5, 0}));

  // A chain that leads back to the sheet's own list is refused.
  sheet2->GetStyles()->SetStyleSheet(sheet1);
  // Accepting this would close the ring sheet1, sheet2, sheet1. The refused call leaves the list
  // without a sheet, as it was before.
  EXPECT_EQ(sheet2->GetStyles()->GetStyleSheet(), nullptr);
  // The shortest ring, a sheet following itself, is refused too, and the earlier link to sheet2
  // survives.
  sheet1->GetStyles()->SetStyleSheet(sheet1);
  EXPECT_EQ(sheet1->GetStyles()->GetStyleSheet(), sheet2);
  // So is a sheet whose styles are of another class.
  auto* plainSheet = repository->CreateStyleSheet(TkvCustomStyleSheet::ClassInfo());
  user.SetStyleSheet(plainSheet);
  EXPECT_EQ(user.GetStyleSheet(), sheet1);

  // Deleting a style drops its entries from both lists that held it. The repository then counts
  // one style, b; its three sheets are not part of that count.
  delete a;
  EXPECT_EQ(user.Count(), 0);
  EXPECT_EQ(sheet1->GetStyles()->Count(), 0);
  EXPECT_EQ(repository->GetCount(), 1);
  // The list holds no dangling sheet: its reference turns null when the sheet goes.
  delete sheet1;
  EXPECT_EQ(user.GetStyleSheet(), nullptr);
}

// A listener that may forget to detach when its style goes, or detach another one while told of a
// change.
class TTestListener : public TInterfacedObject, public IkvStyleObserver {
 public:
  void NotifyStyleChanged(TkvCustomStyle* AStyle) override {
    ++changed;
    // Runs in the middle of the style's own round of notifications, so the style has to cope with
    // its listener list shrinking during the walk.
    if (detachOnChange) AStyle->DetachObserver(detachOnChange);
  }
  // Leaves itself attached on purpose; the style must still finish its destruction without waiting
  // for the list to empty.
  void NotifyStyleRemoved(TkvCustomStyle*) override { ++removed; }
  IkvStyleObserver* detachOnChange = nullptr;
  Integer changed = 0, removed = 0;
};

TEST_F(Styles, ListenersThatLeaveOrStayNeitherSkipNorHang) {
  TkvStyleRepository* repository = NewRepository();
  auto* style = static_cast<TkvStyle*>(repository->CreateStyle(TkvStyle::ClassInfo()));
  TTestListener first, middle, last;
  style->AttachObserver(&first);
  style->AttachObserver(&middle);
  style->AttachObserver(&last);
  // Told last to first: the last one sends the middle one away before its turn.
  last.detachOnChange = &middle;
  style->SetColor(clRed);
  EXPECT_EQ(last.changed, 1);
  EXPECT_EQ(middle.changed, 0);
  EXPECT_EQ(first.changed, 1);
  // Now the last listener removes itself. It hears clBlue but not clLime, which makes 1 + 1 = 2
  // calls, while the first hears all three changes.
  last.detachOnChange = &last;
  style->SetColor(clBlue);
  style->SetColor(clLime);
  EXPECT_EQ(last.changed, 2);
  EXPECT_EQ(first.changed, 3);
  // Neither listener left detaches when told the style goes; each hears it once.
  delete style;
  EXPECT_EQ(first.removed, 1);
  EXPECT_EQ(middle.removed, 0);
  EXPECT_EQ(repository->GetCount(), 0);
}

// A listener that looks at the style it is told goes.
class TStyleInspectingListener : public TInterfacedObject, public IkvStyleObserver {
 public:
  void NotifyStyleChanged(TkvCustomStyle*) override {}
  void NotifyStyleRemoved(TkvCustomStyle* AStyle) override {
    // The cast succeeds only while the object is still a TkvStyle. Once that class's destructor
    // has finished, the dynamic type is a base class and the result would be null, so the notice
    // has to go out earlier.
    auto* style = dynamic_cast<TkvStyle*>(AStyle);
    seenWhole = style != nullptr;
    if (style) {
      color = style->GetColor();
      fontSize = style->GetFont()->GetSize();
    }
    AStyle->DetachObserver(this);
  }
  // The starting values differ from the expected ones, so the test also fails if the notice never
  // comes.
  bool seenWhole = false;
  TColor color = clNone;
  Integer fontSize = 0;
};

TEST_F(Styles, AStyleIsWholeWhileItsListenersHearItGo) {
  TkvStyleRepository* repository = NewRepository();
  auto* style = static_cast<TkvStyle*>(repository->CreateStyle(TkvStyle::ClassInfo()));
  style->SetColor(clRed);
  style->GetFont()->SetSize(15);
  TStyleInspectingListener listener;
  style->AttachObserver(&listener);
  delete style;
  EXPECT_TRUE(listener.seenWhole);
  EXPECT_EQ(listener.color, clRed);
  EXPECT_EQ(listener.fontSize, 15);
  EXPECT_EQ(repository->GetCount(), 0);
}

TEST_F(Styles, SheetCaptionFallsBackToTheName) {
  TkvStyleRepository* repository = NewRepository();
  auto* sheet = repository->CreateStyleSheet(TkvCustomStyleSheet::ClassInfo());
  sheet->SetName("GridSheet");
  EXPECT_EQ(sheet->GetCaption(), "GridSheet");
  sheet->SetCaption("Grid");
  EXPECT_EQ(sheet->GetCaption(), "Grid");
  // A caption that equals the name apart from case counts as no caption of its own: it is not
  // stored, and the getter returns the name in the name's own spelling.
  sheet->SetCaption("gridsheet");
  EXPECT_FALSE(sheet->IsCaptionStored());
  EXPECT_EQ(sheet->GetCaption(), "GridSheet");
}

}  // namespace
