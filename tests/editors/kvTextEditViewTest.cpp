/*
 * Drives the view data and view info of text edits by hand to check layout, measured sizes,
 * colours and painting, mostly without showing a window. A small edit class lets a test choose the
 * editing style and the text look. The fixture makes view data from that edit, lays out a view
 * info for given bounds and loads a text into it; a test then reads or repaints that view info.
 * Tests change style and properties first and make the view data anew afterwards. Measuring also
 * needs the editor's font assigned to the canvas beforehand.
 */
#include <memory>

#include "EditorsTestSupport.h"
#include "toolkit/editors/kvDropDownEdit.h"
#include "toolkit/editors/kvTextEdit.h"

namespace {

// A text view data with the native text look of the combo-style editors.
class NativeLookViewData : public TkvCustomTextEditViewData {
  TAVREN_CLASS(NativeLookViewData, TkvCustomTextEditViewData)
 public:
  using TkvCustomTextEditViewData::TkvCustomTextEditViewData;
  bool UsesNativeTextLook() override { return true; }
};
TAVREN_CLASS_IMPL(NativeLookViewData)

// Text Properties whose editing style and text look a test chooses.
class ViewTextProperties : public TkvTextEditProperties {
  TAVREN_CLASS(ViewTextProperties, TkvTextEditProperties)
 public:
  using TkvTextEditProperties::TkvTextEditProperties;
  Byte EditingStyleCode() override { return style; }
  // The class is asked for when view data is made, so a change of nativeLook shows only in view
  // data made after it.
  TClassOf<TkvCustomEditViewData> GetViewDataClass() override {
    if (nativeLook) return NativeLookViewData::ClassInfo();
    return TkvTextEditProperties::GetViewDataClass();
  }
  Byte style = kvEditingFreeText;
  bool nativeLook = false;
};
TAVREN_CLASS_IMPL(ViewTextProperties)

class ViewTextEdit : public TkvCustomEdit {
  TAVREN_CLASS(ViewTextEdit, TkvCustomEdit)
 public:
  explicit ViewTextEdit(TComponent* AOwner) : TkvCustomEdit(AOwner, false, ViewTextProperties::ClassInfo()) {}
  ViewTextProperties* Props() { return static_cast<ViewTextProperties*>(GetProperties()); }
  TkvContainerStyleValues GetHiddenStyleValues() override { return {}; }
};
TAVREN_CLASS_IMPL(ViewTextEdit)

// A view info of the editor's own class that records how the background painting asks for a
// native frame.
template <class Base>
class FrameModeViewInfo : public Base {
 public:
  // Nothing is passed on to the base, so no frame is drawn; the modes pile up in call order, which
  // lets a test check both the mode and the number of calls.
  void DrawNativeFrame(TkvCanvas*, bool, TColor, Integer Mode) override { modes.push_back(Mode); }
  std::vector<Integer> modes;
};

// The view info lives as long as the test and is written again by each Compute, so a test that
// compares two layouts must copy what it needs from the first.
class TextEditView : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    edit = new ViewTextEdit(form);
    edit->SetParent(form);
    edit->SetBounds(0, 0, 120, 21);
    canvas = edit->GetKvCanvas();
  }
  TkvCustomTextEditViewData* Data() { return static_cast<TkvCustomTextEditViewData*>(data.get()); }
  // Lays out first and loads the text second, with the mouse at -1,-1, outside the bounds, which
  // start at 0,0. A failed assertion leaves only this helper, and the test goes on.
  void Compute(const TRect& Bounds, const String& Text = String()) {
    data.reset(edit->MakeViewData());
    ASSERT_NE(dynamic_cast<TkvCustomTextEditViewData*>(data.get()), nullptr);
    data->ComputeViewInfo(canvas, Bounds, TPoint{-1, -1}, 0, TShiftState{}, &info, false);
    data->LoadDisplayValue(canvas, Variant(Text), &info);
  }
  Integer LineHeight() { return TextHeightInFont(edit->GetEditStyle()->GetEffectiveFont(), "Zg"); }
  ViewTextEdit* edit = nullptr;
  TkvCanvas* canvas = nullptr;
  std::unique_ptr<TkvCustomEditViewData> data;
  TkvCustomTextEditViewInfo info;
};

TEST_F(TextEditView, TextRectangleIsOneLineAtLeastButNeverPastTheClientArea) {
  // With a line of 13 pixels the bounds are 23 and then 11 high. In both the text starts one pixel
  // below the client's top; only in the first is there room for a whole line.
  Integer line = LineHeight();
  Compute(TRect(0, 0, 120, line + 10));
  EXPECT_GE(info.TextRect.Height(), line);
  EXPECT_EQ(info.TextRect.Top, info.ClientRect.Top + 1);
  // A client area lower than a line: the text rectangle reaches the client's bottom only.
  Compute(TRect(0, 0, 120, line - 2));
  EXPECT_LT(info.ClientRect.Height(), line);
  EXPECT_EQ(info.TextRect.Bottom, info.ClientRect.Bottom);
  EXPECT_EQ(info.TextRect.Top, info.ClientRect.Top + 1);
}

TEST_F(TextEditView, ListStylesMoveTheTextOnePixelInFromItsEdge) {
  edit->Props()->GetAlignment()->SetHorz(taRightJustify);
  Compute(TRect(0, 0, 120, 21));
  TRect free = info.TextRect;
  edit->Props()->style = kvEditingStrictList;
  Compute(TRect(0, 0, 120, 21));
  // With right alignment the right edge gives way by one pixel and the left stays put; a shift of
  // the whole rectangle would fail here. The top moves down by one as well.
  EXPECT_EQ(info.TextRect.Right, free.Right - 1);
  EXPECT_EQ(info.TextRect.Left, free.Left);
  EXPECT_EQ(info.TextRect.Top, free.Top + 1);
  EXPECT_EQ(info.TextFlags & kvtfHorzMask, kvtfRight);
  EXPECT_TRUE(info.TextFlags & kvtfSingleLine);
}

TEST_F(TextEditView, SelectionColoursComeFromTheRequestOrTheSystem) {
  struct Case {
    TColor text, background, style;
    TColor wantText, wantBackground;
  };
  // Inverses are taken of RGB values, system colours and clDefault resolved first.
  const TColor highlight = static_cast<TColor>(ColorToRGB(clHighlight));
  // With neither colour given, the system pair is used, except on an editor that itself has the
  // highlight colour, which gets white on black. With one given, the other is its inverse: clRed
  // is 0x0000FF, and 0x0000FF xor 0xFFFFFF is 0xFFFF00. With both given, they are taken as they
  // are.
  const Case cases[] = {
      {clDefault, clDefault, clWindow, clHighlightText, clHighlight},
      {clDefault, clDefault, clHighlight, clWhite, clBlack},
      {clRed, clDefault, clWindow, clRed, static_cast<TColor>(0xFFFF00)},
      {clDefault, clHighlight, clWindow, static_cast<TColor>(highlight ^ 0xFFFFFF), clHighlight},
      {clBlue, clYellow, clWindow, clBlue, clYellow},
  };
  for (const Case& c : cases) {
    edit->GetEditStyle()->SetColor(c.style);
    data.reset(edit->MakeViewData());
    auto* text = Data();
    text->SelStart = 1;
    text->SelLength = 2;
    text->SelTextColor = c.text;
    text->SelBackgroundColor = c.background;
    text->SelectionData(&info);
    EXPECT_EQ(info.SelTextColor, c.wantText) << Integer(c.text) << " " << Integer(c.background);
    EXPECT_EQ(info.SelBackgroundColor, c.wantBackground) << Integer(c.text) << " " << Integer(c.background);
  }
}

TEST_F(TextEditView, MeasuredTextSizeByWidthAndLineCount) {
  data.reset(edit->MakeViewData());
  canvas->AssignFont(edit->GetEditStyle()->GetEffectiveFont());
  Integer line = LineHeight();
  const String text = "one two three four five six seven eight";
  Integer oneLine = TextWidthInFont(edit->GetEditStyle()->GetEffectiveFont(), text);
  struct Case {
    Integer width, lineCount, requestLines;
    const char* text;
    Integer wantWidth, wantHeight;  // -1: more than one line, narrower than asked
  };
  const Case cases[] = {
      {-1, 0, 1, "", 0, line},               // no width: one line, as wide as the text
      {-1, 0, 1, text.c_str(), oneLine, line},
      {60, 0, 0, text.c_str(), 60, -1},      // a width wraps the words
      {60, 0, 2, text.c_str(), 60, 2 * line},  // at most the asked lines
      {60, 3, 0, text.c_str(), 60, 3 * line},  // a line count fixes the height
      {0, 0, 0, text.c_str(), 0, line},      // no room to wrap in
  };
  for (const Case& c : cases) {
    TkvEditSizeRequest request;
    request.Width = c.width;
    request.LineCount = c.requestLines;
    TSize size;
    MeasureEditText(canvas, Data(), c.text, size, Data()->TextFlags(), c.lineCount, request, false);
    EXPECT_EQ(size.cx, c.wantWidth) << c.width << " " << c.text;
    // The number of wrapped rows depends on the font, so -1 asks only for more than two lines'
    // height, which also shows that no cap applied.
    if (c.wantHeight >= 0)
      EXPECT_EQ(size.cy, c.wantHeight) << c.width << " " << c.text;
    else
      EXPECT_GT(size.cy, 2 * line) << c.width << " " << c.text;
  }
}

// The list styles measure one pixel wider, unless a native theme draws their native text look.
TEST_F(TextEditView, ListStylesMeasureOnePixelWiderUnlessANativeThemeDrawsThem) {
  struct Case {
    bool nativeLook, nativeStyle;
    Integer extra;
  };
  // The extra pixel goes only when both conditions hold, so the two rows with just one of them
  // guard against testing either alone.
  const Case kCases[] = {{false, false, 1}, {false, true, 1}, {true, false, 1}, {true, true, 0}};
  edit->Props()->style = kvEditingStrictList;
  canvas->AssignFont(edit->GetEditStyle()->GetEffectiveFont());
  const String text = "abc";
  const Integer width = TextWidthInFont(edit->GetEditStyle()->GetEffectiveFont(), text);
  for (const Case& c : kCases) {
    edit->Props()->nativeLook = c.nativeLook;
    data.reset(edit->MakeViewData());
    // Set by hand, so the result does not hang on whether a theme is active where the test runs.
    Data()->NativeStyle = c.nativeStyle;
    TkvEditSizeRequest request;
    request.Width = -1;
    TSize size;
    MeasureEditText(canvas, Data(), text, size, Data()->TextFlags(), 0, request, false);
    EXPECT_EQ(size.cx, width + c.extra) << c.nativeLook << " " << c.nativeStyle;
  }
}

TEST_F(TextEditView, OnlyACutTextAnswersATruncatedTextHint) {
  Compute(TRect(0, 0, 120, 21), "Short");
  String hint;
  TRect rect;
  bool multi = true;
  // Both texts are laid out in the same bounds, so this point serves for both calls. The flag
  // multi starts as true to prove that the call clears it.
  TPoint inside{info.TextRect.Left + 2, info.TextRect.Top + 2};
  EXPECT_FALSE(info.TruncatedTextHint(inside, hint, rect, multi, TRect()));
  Compute(TRect(0, 0, 120, 21), "A text far too long to be shown whole in this editor");
  ASSERT_TRUE(info.TruncatedTextHint(inside, hint, rect, multi, TRect()));
  EXPECT_EQ(hint, "A text far too long to be shown whole in this editor");
  EXPECT_EQ(rect, info.TextRect);
  EXPECT_FALSE(multi);
  EXPECT_FALSE(info.TruncatedTextHint(TPoint{-5, -5}, hint, rect, multi, TRect()));
}

// Rows cut at the line limit end in a forced ellipsis only where the flags ask for one on whole
// rows of a text that is not one line.
TEST_F(TextEditView, ACutTextForcesItsEllipsisOnlyOnWholeRows) {
  struct Case {
    Cardinal flags;
    Integer maxLines;
    bool forced;
  };
  // The first two rows force the ellipsis with or without word wrap; the others each take away one
  // condition: whole rows, more than a single line, the ellipsis flag, or an actual cut. A limit
  // of 1 cuts the three rows of text, 3 fits them all, and 0 forces nothing.
  const Case kCases[] = {
      {kvtfEndEllipsis | kvtfWholeRows | kvtfWordWrap, 1, true},
      {kvtfEndEllipsis | kvtfWholeRows, 1, true},
      {kvtfEndEllipsis | kvtfWordWrap, 1, false},
      {kvtfEndEllipsis | kvtfWholeRows | kvtfSingleLine, 1, false},
      {kvtfWholeRows | kvtfWordWrap, 1, false},
      {kvtfEndEllipsis | kvtfWholeRows, 0, false},
      {kvtfEndEllipsis | kvtfWholeRows, 3, false},
  };
  Compute(TRect(0, 0, 120, 80), "one\r\ntwo\r\nthree");
  for (const Case& c : kCases) {
    info.TextFlags = c.flags;
    info.MaxLineCount = c.maxLines;
    // Makes the painting prepare TextOut again; what the previous case left there would otherwise
    // decide the check.
    info.TextOut.Initialized = false;
    info.PaintText(canvas);
    EXPECT_EQ(info.TextOut.ForceEndEllipsis, c.forced) << c.flags << " " << c.maxLines;
  }
}

TEST_F(TextEditView, ViewShowsTheShapedTextWhenNoInnerEditDoes) {
  edit->Props()->SetEchoMode(eemPassword);
  Compute(TRect(0, 0, 120, 21), "abc");
  EXPECT_EQ(info.Text, "***");
  EXPECT_FALSE(info.InnerEditShown);
  form->Show();
  edit->SetEditValue(Variant("abc"));
  Pump();
  // Something darker than the window colour is drawn in the text rectangle.
  auto* view = static_cast<TkvCustomTextEditViewInfo*>(edit->GetEditViewInfo());
  ASSERT_NE(view, nullptr);
  // The edit sits at 0,0 of the form, so its view coordinates are form coordinates as well. The
  // search stops at the first pixel that is exactly black.
  bool inked = false;
  for (Integer x = view->TextRect.Left; x < view->TextRect.Right && !inked; ++x)
    for (Integer y = view->TextRect.Top; y < view->TextRect.Bottom && !inked; ++y)
      inked = FormPixel(x, y) == clBlack;
  EXPECT_TRUE(inked);
}

TEST_F(TextEditView, AFocusedEditorShowsAFocusRectangleWhereItPaintsItsTextItself) {
  // A fixed list keeps its inner edit hidden and paints the text itself: focused, only the
  // rectangle shows where the keyboard goes.
  edit->Props()->style = kvEditingStrictList;
  Compute(TRect(0, 0, 120, 21), "abc");
  // Paints into a new bitmap of the laid-out size and returns the pixel row just inside the
  // client's top, without its end pixels. The flags are set on the shared view info, which stays
  // laid out as Compute left it.
  auto topEdge = [&](bool focused, bool innerShown, bool popupOpen) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(120, 21);
    TkvCanvas target(bitmap->GetCanvas());
    info.Focused = focused;
    info.HasInnerEdit = true;
    info.InnerEditShown = innerShown;
    info.PopupOpen = popupOpen;
    info.PaintContent(&target);
    std::vector<TColor> row;
    for (Integer x = info.ClientRect.Left + 1; x < info.ClientRect.Right - 1; ++x)
      row.push_back(bitmap->GetCanvas()->GetPixel(x, info.ClientRect.Top + 1));
    return row;
  };
  struct Case {
    bool innerShown;
    bool popupOpen;
    bool rectangle;
  };
  const Case cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.innerShown << " " << c.popupOpen);
    // The two paintings differ in nothing but the focus, so unequal rows mean that the focus drew
    // something. A shown inner edit or an open popup keeps the rectangle away.
    EXPECT_EQ(topEdge(true, c.innerShown, c.popupOpen) != topEdge(false, c.innerShown, c.popupOpen), c.rectangle);
  }
}

TEST_F(TextEditView, ASampleViewShowsNoValueButKeepsItsLayout) {
  for (bool sample : {false, true}) {
    data.reset(edit->GetProperties()->MakeViewData(edit->GetEditStyle(), false, sample));
    data->ComputeViewInfo(canvas, TRect(0, 0, 120, 21), TPoint{-1, -1}, 0, TShiftState{}, &info, false);
    data->LoadDisplayValue(canvas, Variant("abc"), &info);
    EXPECT_EQ(info.Text, sample ? "" : "abc") << sample;
    EXPECT_GT(info.TextRect.Width(), 0) << sample;
  }
}

TEST_F(TextEditView, ComboStyleEditorsAskForTheFrameOfAComboOrAButton) {
  auto* combo = new TkvComboBox(form);
  combo->SetParent(form);
  combo->SetBounds(0, 30, 120, 21);
  struct Case {
    bool combo;
    TkvEditDropDownListStyle listStyle;
    Byte textStyle;
    Integer mode;
  };
  // A row's listStyle matters only for the combo and its textStyle only for the text edit; the
  // other setting is applied but does not touch the editor painted. The three text rows show that
  // mode 0 does not depend on the editing style.
  const Case cases[] = {
      {false, lsEditList, kvEditingFreeText, 0},      {false, lsEditList, kvEditingStrictList, 0},
      {false, lsEditList, kvEditingNoTyping, 0},      {true, lsEditList, 0, 1},
      {true, lsEditFixedList, 0, 1},                  {true, lsFixedList, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.combo << " " << Integer(c.listStyle) << " " << Integer(c.textStyle));
    edit->Props()->style = c.textStyle;
    combo->GetComboBoxProperties()->SetDropDownListStyle(c.listStyle);
    TkvCustomEdit* editor = c.combo ? static_cast<TkvCustomEdit*>(combo) : edit;
    std::unique_ptr<TkvCustomEditViewData> view(editor->MakeViewData());
    FrameModeViewInfo<TkvCustomTextEditViewInfo> text;
    FrameModeViewInfo<TkvCustomComboBoxViewInfo> comboInfo;
    // A combo's view data fills the combo kind of view info, so each row picks the matching
    // recorder; the painting reaches DrawNativeFrame through the base pointer.
    TkvCustomTextEditViewInfo* frame = c.combo ? static_cast<TkvCustomTextEditViewInfo*>(&comboInfo) : &text;
    view->ComputeViewInfo(editor->GetKvCanvas(), TRect(0, 0, 120, 21), TPoint{-1, -1}, 0, TShiftState{}, frame,
                          false);
    frame->NativeStyle = true;
    frame->PaintContent(editor->GetKvCanvas());
    EXPECT_EQ(c.combo ? comboInfo.modes : text.modes, std::vector<Integer>{c.mode});
  }
}

// The content a text editor measures is its text within the content offsets, outside a grid or
// in one: sized to less, it would cut its own text.
TEST_F(TextEditView, TheMeasuredContentIsTheTextWithinItsOffsets) {
  TkvEditSizeRequest request;
  for (bool inplace : {false, true}) {
    SCOPED_TRACE(inplace ? "in place" : "alone");
    std::unique_ptr<TkvCustomEditViewData> view(edit->Props()->MakeViewData(edit->GetEditStyle(), inplace, false));
    auto* text = static_cast<TkvCustomTextEditViewData*>(view.get());
    TSize offsets;
    text->GetContentOffsetSize(offsets);
    // With offsets of zero the sum below would hold even if they were left out.
    ASSERT_GT(offsets.cy, 0);
    TSize content, measured;
    text->GetEditContentSize(canvas, Variant("Zg"), request, content);
    canvas->AssignFont(edit->GetEditStyle()->GetEffectiveFont());
    MeasureEditText(canvas, text, "Zg", measured, text->TextFlags(), 0, request, true);
    // For example, a measured text of 13 pixels with offsets of 4 must give a content of 17.
    EXPECT_EQ(content.cy, measured.cy + offsets.cy);
  }
}

TEST_F(TextEditView, AMeasuredHeightGrowsByTheRowSpacingOfTheTextFlags) {
  // A face whose line gap leaves room between rows at this size.
  edit->GetEditStyle()->GetFont()->SetName("Liberation Sans");
  edit->GetEditStyle()->GetFont()->SetSize(48);
  data.reset(edit->MakeViewData());
  canvas->AssignFont(edit->GetEditStyle()->GetEffectiveFont());
  const Cardinal spaced = Data()->TextFlags() | kvtfExternalLeading;
  const Integer leading = MakeTextParamsOnCanvas(canvas->GetCanvas(), spaced).ExternalLeading;
  // A font without a line gap would make the comparison below prove nothing, so the test stops
  // here.
  ASSERT_GT(leading, 0);
  TkvEditSizeRequest request;
  // At 48 points the text does not fit in 80 pixels, yet its height grows by one leading, just as
  // it does without a width, and the measured width stays the same.
  for (Integer width : {-1, 80}) {
    request.Width = width;
    TSize plain, grown;
    MeasureEditText(canvas, Data(), "one two", plain, Data()->TextFlags(), 0, request, false);
    MeasureEditText(canvas, Data(), "one two", grown, spaced, 0, request, false);
    EXPECT_EQ(grown.cy, plain.cy + leading) << width;
    EXPECT_EQ(grown.cx, plain.cx) << width;
  }
  // An empty text that takes no height takes no spacing either.
  Data()->PaintOptionsByte |= 1;
  request.Width = 80;
  TSize empty;
  MeasureEditText(canvas, Data(), "", empty, spaced, 0, request, false);
  EXPECT_EQ(empty.cy, 0);
}

}  // namespace
