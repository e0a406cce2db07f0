// The blob editor: the kind and what a value shows, the memo and picture popups with their
// buttons and closing keys, taking the value over or not, and streaming.

#include "EditTestFixture.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/editors/kvBlobEdit.h"
#include "toolkit/foundation/qzGDIPlusClasses.h"
#include "user/Rects.h"
#include "user/VirtualKeys.h"
#include "vcl/ExtCtrls.h"

namespace {

// The form owns the editor and frees it. A test that deletes edit must assign a new one, since
// Props, Value and Drop all go through this pointer.
class BlobEdit : public EditEventsTest {
 protected:
  void SetUp() override {
    EditEventsTest::SetUp();
    form->SetBounds(100, 100, 500, 400);
    edit = new TkvBlobEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 160, 21);
    Pump();
  }
  TkvBlobEditProperties* Props() { return edit->GetBlobEditProperties(); }
  // A null value reads as "null", so a test can tell it from an empty string.
  String Value() {
    Variant v;
    edit->GetEditValue(v);
    return VarIsNull(v) ? String("null") : VarToStr(v);
  }
  // Opens the popup with F4; once its own loop runs, InPopup acts (queues keys, looks around),
  // and Then a little later. A popup still open long after is a failure, closed so the test ends.
  void Drop(const std::function<void()>& InPopup, const std::function<void()>& Then = {}) {
    edit->SetFocus();
    Pump();
    // The steps are timed from here, before F4 is queued. They live in this local, which is enough
    // because the popup's loop runs inside the Pump below; leaving Drop discards those not yet
    // due.
    ScriptedSteps steps;
    steps.Add(50, InPopup);
    if (Then) steps.Add(150, Then);
    // Also catches a step that left early through a failed ASSERT, which returns from its lambda
    // only and so never reaches its own closing call.
    steps.Add(5000, [this] {
      if (!edit->GetDroppedDown()) return;
      ADD_FAILURE() << "the popup stayed open";
      edit->CloseFromContent(mrCancel);
    });
    // The popup opens while this key is pumped, and Pump comes back once it has closed, so callers
    // can check the outcome right after Drop.
    ScriptKeyPress(VK_F4);
    Pump();
  }
  TkvBlobEdit* edit = nullptr;
};

// Makes a PNG in memory whose left half is opaque and right half has alpha 0x40; at a width of 40
// that is columns 0 to 19 and 20 to 39. Different sizes give different bytes, which lets tests
// tell one picture value from another.
String PngBytes(Integer W, Integer H) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(W, H);
  for (Integer y = 0; y < H; ++y) {
    auto* row = static_cast<uint32_t*>(bitmap.GetScanLine(y));
    for (Integer x = 0; x < W; ++x) row[x] = x < W / 2 ? 0xFF20A040 : 0x40000080;
  }
  TqzPNGImage png;
  png.Assign(&bitmap);
  TMemoryStream stream;
  png.SaveToStream(&stream);
  // The length is passed explicitly because PNG data contains zero bytes that would otherwise end
  // the string.
  return String(static_cast<const char*>(stream.GetMemory()), static_cast<size_t>(stream.GetSize()));
}

}  // namespace

// Works on a properties object without an editor: first how the kind sets the first button, then
// what each kind and paint style draws, then the texts for display. The one object is reused
// throughout, so each part sets the kind and style it depends on.
TEST(BlobEditKinds, AutoResolvesThroughTheProviderAndEachKindShowsItsGlyphOrText) {
  TkvBlobEditProperties alone(nullptr);
  // The first button keeps the drop-down's arrow until a kind is known; a kind that shows no
  // popup gives it the ellipsis.
  EXPECT_EQ(alone.GetButtons()->GetButton(0)->GetKind(), bkDown);
  // Asking for the kind is what changes the button, so the arrow has to be checked before this
  // call and the ellipsis after it.
  EXPECT_EQ(alone.ResolvedKind(), bekBlob);
  EXPECT_EQ(alone.GetButtons()->GetButton(0)->GetKind(), bkEllipsis);
  alone.SetBlobEditKind(bekMemo);
  EXPECT_EQ(alone.GetButtons()->GetButton(0)->GetKind(), bkDown);

  struct Case {
    TkvBlobEditKind kind;
    TkvBlobPaintStyle style;
    Variant value;
    Integer icon;
    const char* text;
  };
  // Icons come in pairs, empty then filled: blob 0 and 1, memo 2 and 3, picture from 4, OLE up to
  // 7. An empty memo string counts as empty, so it gets 2. An icon of -1 means none is drawn; the
  // default style then tells empty from filled by the case of the text, and the text style shows a
  // memo's first line only.
  const Case kCases[] = {
      {bekBlob, bpsIcon, Null(), 0, ""},          {bekBlob, bpsIcon, Variant("x"), 1, ""},
      {bekMemo, bpsIcon, Variant(""), 2, ""},     {bekMemo, bpsIcon, Variant("a"), 3, ""},
      {bekPict, bpsIcon, Null(), 4, ""},          {bekOle, bpsIcon, Variant("o"), 7, ""},
      {bekMemo, bpsDefault, Null(), -1, "(memo)"}, {bekMemo, bpsDefault, Variant("a"), -1, "(MEMO)"},
      {bekPict, bpsDefault, Null(), -1, "(picture)"}, {bekPict, bpsDefault, Variant("p"), -1, "(PICTURE)"},
      {bekBlob, bpsDefault, Variant("b"), -1, ""}, {bekMemo, bpsText, Variant("first\r\nsecond"), -1, "first"},
      {bekPict, bpsText, Variant("p"), -1, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.style << " " << VarToStr(c.value));
    alone.SetBlobEditKind(c.kind);
    alone.SetBlobPaintStyle(c.style);
    TkvContainerStyleArgs styleArgs(nullptr, kvcsNormal, nullptr, false);
    TkvEditStyle style(&styleArgs);
    TkvCustomEditViewDataArgs dataArgs(&alone, true, &style);
    TkvBlobEditViewData data(&dataArgs);
    // The view data is made directly on the stack with no editor behind it, so this is called by
    // hand before a value is loaded.
    data.AfterConstruction();
    TkvBlobEditViewInfo info;
    data.LoadDisplayValue(nullptr, c.value, &info);
    EXPECT_EQ(info.IconIndex, c.icon);
    EXPECT_EQ(info.Text, c.text);
  }
  // The value texts grids show.
  alone.SetBlobPaintStyle(bpsIcon);
  const std::pair<TkvBlobEditKind, const char*> kTexts[] = {
      {bekPict, "(PICTURE)"}, {bekOle, "OLE"}, {bekBlob, "BLOB"}};
  for (auto [kind, text] : kTexts) {
    alone.SetBlobEditKind(kind);
    EXPECT_EQ(alone.EditValueToDisplayText(Variant("v"), true), text);
    EXPECT_EQ(alone.EditValueToDisplayText(Null(), true), "");
  }
  // A memo's: its whole text for editing, else as its paint style shows it.
  alone.SetBlobEditKind(bekMemo);
  alone.SetBlobPaintStyle(bpsDefault);
  EXPECT_EQ(alone.EditValueToDisplayText(Variant("one\r\ntwo"), true), "one\r\ntwo");
  EXPECT_EQ(alone.EditValueToDisplayText(Variant("one\r\ntwo"), false), "(MEMO)");
  // Four kinds with an empty and a filled glyph each make eight, matching the icon numbers 0 to 7.
  EXPECT_EQ(BlobEditGlyphs()->GetCount(), 8);
  EXPECT_EQ(BlobEditGlyphs()->GetWidth(), 18);
}

// One editor goes through four popups in turn, each starting from the value the one before left
// behind, so the order of the blocks matters.
TEST_F(BlobEdit, EscapeKeepsTheMemoValueAndF4TakesItWhileAlwaysSaveDataIsOn) {
  Props()->SetBlobEditKind(bekMemo);
  edit->SetEditValue(Variant("kept"));
  Drop([] {
    ScriptTypeText("xyz");
    ScriptKeyPress(VK_ESCAPE);
  });
  EXPECT_FALSE(edit->GetDroppedDown());
  EXPECT_EQ(Value(), "kept");
  EXPECT_FALSE(edit->GetUserEdited());
  Drop([] {
    // Ctrl+End moves the caret behind "kept", so the typed character is appended.
    ScriptKeyPress(VK_END, kCtrl);
    ScriptTypeText("!");
    ScriptKeyPress(VK_F4);
  });
  EXPECT_EQ(Value(), "kept!");
  EXPECT_TRUE(edit->GetUserEdited());
  // Without AlwaysSaveData F4 cancels and Ctrl+Enter accepts.
  Props()->SetAlwaysSaveData(false);
  Drop([] {
    ScriptTypeText("?");
    ScriptKeyPress(VK_F4);
  });
  EXPECT_EQ(Value(), "kept!");
  Drop([] {
    // Ctrl+Home puts the caret first, so this result cannot be confused with the text of an
    // earlier popup.
    ScriptKeyPress(VK_HOME, kCtrl);
    ScriptTypeText(">");
    ScriptKeyPress(VK_RETURN, kCtrl);
  });
  EXPECT_EQ(Value(), ">kept!");
  // The popup counted as the editor's focus; once it has gone, the focus elsewhere shows.
  auto* other = new TkvBlobEdit(form);
  other->SetParent(form);
  other->SetBounds(10, 100, 160, 21);
  other->SetFocus();
  Pump();
  EXPECT_FALSE(edit->GetEditViewInfo()->Focused);
}

// Takes pictures and memos from the popup of an editor sitting in a panel, and checks what the
// editor's value was each time OnPostValue was raised. The number of posts is left open; what
// counts is that none carries a stale value.
TEST_F(BlobEdit, InACellImmediatePostPostsOnlyTheValueTakenFromThePopup) {
  // Reads the editor's value at the moment of posting, so a post made before the new value is in
  // place would be recorded with the old one.
  struct PostLog : TObject {
    TkvBlobEdit* edit = nullptr;
    std::vector<String> posted;
    void Post(TObject*) {
      Variant v;
      edit->GetEditValue(v);
      posted.push_back(VarToStr(v));
    }
  } log;
  auto* cell = new TPanel(form);
  cell->SetParent(form);
  cell->SetBounds(10, 200, 200, 24);
  // The fixture's editor is replaced by one built with the second constructor argument set.
  // Assigning it to edit keeps Drop and Value working on the new one.
  delete edit;
  edit = new TkvBlobEdit(form, true);
  edit->SetParent(cell);
  edit->SetBounds(0, 0, 160, 21);
  log.edit = edit;
  edit->SetOnPostValue(MakeEvent<&PostLog::Post>(&log));
  auto takePicture = [this](const String& Png) {
    Drop([this, Png] {
      auto* image = dynamic_cast<TkvPopupImage*>(edit->GetContent());
      ASSERT_NE(image, nullptr);
      image->SetEditValue(Variant(Png));
      // The picture is put in from code, so it is marked as the user's change before the popup
      // closes with mrOk.
      image->MarkModifiedByUser(true);
      edit->CloseFromContent(mrOk);
    });
  };
  // The text goes in at the caret, which starts in front of the value: typing "b" into "a" gives
  // "ba".
  auto takeMemo = [this](const char* Typed, UINT Key) {
    Drop([Typed, Key] {
      ScriptTypeText(Typed);
      ScriptKeyPress(Key);
    });
  };
  // Taken without ImmediatePost, the value stays the user's, not yet posted.
  Props()->SetBlobEditKind(bekPict);
  Props()->SetPictureGraphicClassName("TqzPNGImage");
  const String first = PngBytes(40, 30), second = PngBytes(20, 10);
  takePicture(first);
  EXPECT_EQ(Value(), first);
  EXPECT_TRUE(log.posted.empty());
  // Now the next picture taken is posted, and never the one it replaces.
  Props()->SetImmediatePost(true);
  takePicture(second);
  EXPECT_EQ(Value(), second);
  // The loop below would pass on an empty log, so at least one post is required first.
  ASSERT_FALSE(log.posted.empty());
  // Comparing inside EXPECT_TRUE keeps the binary PNG data out of a failure message.
  for (const String& posted : log.posted) EXPECT_TRUE(posted == second);
  // A memo taken over is posted as well; a cancelled one changes nothing.
  Props()->SetBlobEditKind(bekMemo);
  edit->SetEditValue(Variant("a"));
  // Cleared after the value is set from code, so that only posts caused by the popup are judged.
  log.posted.clear();
  takeMemo("b", VK_F4);
  EXPECT_EQ(Value(), "ba");
  EXPECT_EQ(log.posted.empty(), false);
  for (const String& posted : log.posted) EXPECT_EQ(posted, "ba");
  log.posted.clear();
  takeMemo("c", VK_ESCAPE);
  EXPECT_EQ(Value(), "ba");
  // A post after Esc is tolerated as long as it carries the unchanged value.
  for (const String& posted : log.posted) EXPECT_EQ(posted, "ba");
}

// The colour and font are changed while the popup is already open, so the memo and buttons have to
// pick up the change live and not just when they are created.
TEST_F(BlobEdit, TheOpenMemoAndItsButtonsFollowTheEditorsColourAndFont) {
  Props()->SetBlobEditKind(bekMemo);
  Drop([this] {
    edit->SetColor(clYellow);
    edit->GetFont()->SetSize(14);
    auto* memo = dynamic_cast<TkvPopupMemo*>(edit->GetContent());
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->GetEditStyle()->GetColor(), clYellow);
    EXPECT_EQ(memo->GetEditStyle()->GetFont()->GetSize(), 14);
    for (TkvButton* button : {edit->GetOKButton(), edit->GetCancelButton()}) {
      EXPECT_EQ(button->GetFont()->GetSize(), 14);
    }
    ScriptKeyPress(VK_ESCAPE);
  });
  EXPECT_FALSE(edit->GetDroppedDown());
}

// Each row types "!" behind "v" and closes with its own key, so the value ends as "v!" when the
// memo was taken and "v" when it was not. Enter with returns and the picture's keys follow
// separately.
TEST_F(BlobEdit, EachClosingKeyTakesOrKeepsTheMemoAndThePicturesEnterAccepts) {
  Props()->SetBlobEditKind(bekMemo);
  struct Case {
    const char* name;
    UINT key, modifiers;
    bool alwaysSave, wantReturns;
    bool taken;
  };
  const Case kCases[] = {
      {"Alt+Down saving", VK_DOWN, kAlt, true, false, true},
      {"Alt+Up without saving", VK_UP, kAlt, false, false, false},
      {"Esc, even saving", VK_ESCAPE, 0, true, false, false},
      {"Enter without returns", VK_RETURN, 0, false, false, true},
      {"Ctrl+Enter with returns", VK_RETURN, kCtrl, false, true, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Reset for each row, so a value taken in one does not leak into the next.
    edit->SetEditValue(Variant("v"));
    Props()->SetAlwaysSaveData(c.alwaysSave);
    Props()->SetMemoWantReturns(c.wantReturns);
    bool okEnabled = false;
    Drop(
        [] {
          ScriptKeyPress(VK_END, kCtrl);
          ScriptTypeText("!");
        },
        [&] {
          // Looked at in the later step because keys queued by the first are handled only after
          // that step has returned; by now the "!" has arrived and should have enabled OK.
          okEnabled = edit->GetOKButton() && edit->GetOKButton()->GetEnabled();
          ScriptKeyPress(c.key, c.modifiers);
        });
    EXPECT_TRUE(okEnabled) << "a change enables OK";
    EXPECT_FALSE(edit->GetDroppedDown());
    EXPECT_EQ(Value(), c.taken ? "v!" : "v");
  }
  // Enter with returns makes a line and leaves the popup open.
  edit->SetEditValue(Variant("v"));
  Props()->SetMemoWantReturns(true);
  bool open = false;
  // The line break goes in at the caret, in front of "v", giving "\r\nv". The second step records
  // that the popup survived Enter and then accepts with Ctrl+Enter.
  Drop([] { ScriptKeyPress(VK_RETURN); },
       [&] {
         open = edit->GetDroppedDown();
         ScriptKeyPress(VK_RETURN, kCtrl);
       });
  EXPECT_TRUE(open);
  EXPECT_EQ(Value(), "\r\nv");

  // The picture's Enter accepts and Esc cancels.
  Props()->SetBlobEditKind(bekPict);
  for (auto [key, reason] : {std::pair{VK_RETURN, pcrAccept}, std::pair{VK_ESCAPE, pcrCancel}}) {
    // The init-capture copies the key because a structured binding cannot be captured directly
    // before C++20.
    Drop([key = key] { ScriptKeyPress(key); });
    EXPECT_FALSE(edit->GetDroppedDown());
    EXPECT_EQ(edit->GetCloseUpReason(), reason);
  }
}

// Moves the form so that the popup must open below or above the editor, straight or shifted left,
// which puts the grip in each of the four corners. In each case the buttons must stay whole, in
// order and clear of the grip.
TEST_F(BlobEdit, ThePopupsButtonsStayInItsPanelBesideTheGripInEveryCorner) {
  Props()->SetBlobEditKind(bekMemo);
  struct Case {
    const char* name;
    TRect form, editor;
    Byte grip;  // 0 and 1 top, 2 and 3 bottom; 1 and 3 right
  };
  // Adding form and editor offsets gives the place on screen: the "pushed left" editors span x
  // 1180 to 1260, leaving little room to the right, and the "above" ones start at y 940, leaving
  // little below.
  const Case kCases[] = {
      {"below", {100, 100, 500, 400}, {20, 30, 180, 51}, 3},
      {"below, pushed left", {1000, 100, 1280, 400}, {180, 30, 260, 51}, 2},
      {"above", {100, 900, 500, 1000}, {20, 40, 180, 61}, 1},
      {"above, pushed left", {1000, 900, 1280, 1000}, {180, 40, 260, 61}, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    form->SetBounds(c.form.Left, c.form.Top, c.form.Width(), c.form.Height());
    edit->SetBounds(c.editor.Left, c.editor.Top, c.editor.Width(), c.editor.Height());
    // A failed ASSERT leaves only the lambda, so this flag, set near its end, proves that the
    // checks ran through.
    bool checked = false;
    Drop([&] {
      TkvCustomEditPopupWindow* popup = edit->GetPopupWindow();
      ASSERT_TRUE(popup && edit->GetOKButton() && edit->GetCancelButton());
      const TkvCustomEditPopupWindowViewInfo* info = popup->GetEditViewInfo();
      ASSERT_EQ(info->GripCorner, c.grip);
      const TRect cancel = edit->GetCancelButton()->GetBoundsRect();
      const TRect ok = edit->GetOKButton()->GetBoundsRect();
      const TRect whole(0, 0, popup->GetWidth(), popup->GetHeight());
      RECT overlap;
      EXPECT_FALSE(IntersectRect(&overlap, &cancel, &info->GripRect)) << "the Cancel button covers the grip";
      // A button lies wholly inside the popup exactly when its intersection with the popup's area
      // is the button itself.
      EXPECT_TRUE(IntersectRect(&overlap, &cancel, &whole) && TRect(overlap) == cancel) << "Cancel leaves the popup";
      EXPECT_TRUE(IntersectRect(&overlap, &ok, &whole) && TRect(overlap) == ok) << "OK leaves the popup";
      EXPECT_EQ(ok.Top, cancel.Top);
      EXPECT_LT(ok.Right, cancel.Left);
      // In the panel band on the grip's side, anchored to that side.
      const bool top = c.grip < 2;
      if (top)
        EXPECT_LE(cancel.Bottom, info->ClientRect.Top);
      else
        EXPECT_GE(cancel.Top, info->ClientRect.Bottom);
      // Buttons below the content are anchored to the bottom and those above are not, so they stay
      // with their panel when the popup is resized.
      EXPECT_EQ(edit->GetCancelButton()->GetAnchors().Contains(akBottom), !top);
      checked = true;
      edit->CloseFromContent(mrCancel);
    });
    EXPECT_TRUE(checked);
  }
}

TEST_F(BlobEdit, TheMemoPopupHasItsButtonsInThePanelAndAReadOnlyEditorOnlyCloses) {
  Props()->SetBlobEditKind(bekMemo);
  bool checked = false;
  Drop([&] {
    ASSERT_TRUE(edit->GetDroppedDown());
    TkvButton* ok = edit->GetOKButton();
    TkvButton* cancel = edit->GetCancelButton();
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(ok->GetCaption(), "&OK");
    EXPECT_EQ(cancel->GetCaption(), "&Cancel");
    // Nothing has been typed yet, and OK is enabled only by a change.
    EXPECT_FALSE(ok->GetEnabled());
    TkvCustomEditPopupWindow* popup = edit->GetPopupWindow();
    const TRect grip = popup->GetEditViewInfo()->GripRect;
    // The grip is in a bottom corner away from the editor: the buttons sit left of it.
    EXPECT_LE(cancel->GetLeft() + cancel->GetWidth(), grip.Left);
    EXPECT_LT(ok->GetLeft() + ok->GetWidth(), cancel->GetLeft());
    EXPECT_GT(cancel->GetTop(), popup->GetEditViewInfo()->ClientRect.Bottom - 1);
    EXPECT_TRUE(cancel->GetAnchors().Contains(akBottom));
    checked = true;
    edit->CloseFromContent(mrCancel);
  });
  EXPECT_TRUE(checked);

  Props()->SetReadOnly(true);
  edit->SetEditValue(Variant("fixed"));
  checked = false;
  Drop([&] {
    EXPECT_EQ(edit->GetOKButton(), nullptr);
    ASSERT_NE(edit->GetCancelButton(), nullptr);
    EXPECT_EQ(edit->GetCancelButton()->GetCaption(), "&Close");
    checked = true;
    // Closing with mrOk is deliberate: even an accepting result must leave a read-only value
    // alone.
    edit->CloseFromContent(mrOk);
  });
  EXPECT_TRUE(checked);
  EXPECT_EQ(Value(), "fixed");
}

// The typed letter itself opens the popup, so Drop and its F4 are not used. The result is "n" and
// not "nold text", as the letter replaces the memo's text.
TEST_F(BlobEdit, MemoAutoReplaceOpensTheMemoWithJustTheTypedLetter) {
  Props()->SetBlobEditKind(bekMemo);
  Props()->SetMemoAutoReplace(true);
  edit->SetEditValue(Variant("old text"));
  edit->SetFocus();
  Pump();
  ScriptedSteps steps;
  // Added before the letter is typed, because the Pump that handles the letter does not return
  // until the popup has closed.
  steps.Add(50, [] { ScriptKeyPress(VK_RETURN, kCtrl); });
  ScriptTypeText("n");
  Pump();
  EXPECT_EQ(Value(), "n");
}

TEST_F(BlobEdit, APictureTakenOverKeepsItsSizeAndAlphaAndTheMenuFollowsShowExPopupItems) {
  Props()->SetBlobEditKind(bekPict);
  Props()->SetPictureGraphicClassName("TqzPNGImage");
  Props()->SetShowExPopupItems(false);
  const String png = PngBytes(40, 30);
  bool checked = false;
  Drop([&] {
    auto* image = dynamic_cast<TkvPopupImage*>(edit->GetContent());
    ASSERT_NE(image, nullptr);
    // With the extra items switched off, the menu holds exactly these four commands.
    EXPECT_EQ(image->GetImageEditProperties()->GetPopupMenuLayout()->GetMenuItems(),
              (TkvPopupMenuItems{pmiCut, pmiCopy, pmiPaste, pmiDelete}));
    image->SetEditValue(Variant(png));
    image->MarkModifiedByUser(true);
    checked = true;
    edit->CloseFromContent(mrOk);
  });
  ASSERT_TRUE(checked);
  // Comparing whole values shows that the picture's bytes pass through unchanged and are not
  // encoded again.
  EXPECT_EQ(Value(), png);
  EXPECT_STREQ(edit->GetLastGraphicClass()->Name, "TqzPNGImage");
  TPicture picture;
  ASSERT_TRUE(LoadPictureFromValue(&picture, TqzPNGImage::ClassInfo(), Variant(Value())));
  EXPECT_EQ(picture.GetWidth(), 40);
  // The cast relies on the load above having been asked for a TqzPNGImage. The alpha comes from
  // the right half that PngBytes makes translucent.
  EXPECT_TRUE(static_cast<TqzPNGImage*>(picture.GetGraphic())->HasAlphaChannel());
}

// Counts OnChange for a picture set from code and for a memo changed by typing; each popup must
// raise it exactly once.
TEST_F(BlobEdit, AValueTakenOverFromThePopupRaisesOnChangeOnce) {
  struct Counter : TObject {
    Integer changes = 0;
    void Changed(TObject*) { ++changes; }
  } counter;
  Props()->SetOnChange(MakeEvent<&Counter::Changed>(&counter));
  // The one line shows the same glyph before and after: only the editor can tell of the change.
  Props()->SetBlobEditKind(bekPict);
  edit->SetEditValue(Variant(PngBytes(8, 8)));
  // Setting the kind and the starting value may raise the event too, so counting begins here.
  counter.changes = 0;
  Drop([&] {
    auto* image = dynamic_cast<TkvPopupImage*>(edit->GetContent());
    ASSERT_NE(image, nullptr);
    image->SetEditValue(Variant(PngBytes(20, 10)));
    image->MarkModifiedByUser(true);
    edit->CloseFromContent(mrOk);
  });
  EXPECT_EQ(counter.changes, 1);
  Props()->SetBlobEditKind(bekMemo);
  edit->SetEditValue(Variant("one"));
  counter.changes = 0;
  Drop([] {
    ScriptKeyPress(VK_END, kCtrl);
    ScriptTypeText("!");
    ScriptKeyPress(VK_RETURN, kCtrl);
  });
  EXPECT_EQ(Value(), "one!");
  EXPECT_EQ(counter.changes, 1);
}

TEST_F(BlobEdit, AutoTakesTheDataProvidersKindAndKeepsIt) {
  // The editor's own data says memo (blob kind 3), already when the editor is first laid out:
  // the kind is kept, and the first button drops the memo down.
  EXPECT_EQ(Props()->ResolvedKind(), bekMemo);
  EXPECT_EQ(Props()->GetBlobEditKind(), bekMemo);
  EXPECT_EQ(Props()->GetButtons()->GetButton(0)->GetKind(), bkDown);
  // A lone carriage return also ends a line, so the text style shows just "one".
  edit->SetEditValue(Variant("one\rtwo"));
  Props()->SetBlobPaintStyle(bpsText);
  Pump();
  EXPECT_EQ(static_cast<TkvBlobEditViewInfo*>(edit->GetEditViewInfo())->Text, "one");
}
