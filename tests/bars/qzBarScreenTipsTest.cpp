/*
 * Checks screen tips from their storage to their layout. A repository owned by a form holds a
 * collection of tips, each with a header, description and footer band, and supplies shared fonts
 * and a standard footer. The first tests cover naming, widths, change events, font fallback and a
 * round trip through the text form of the component stream. The layout tests then let a bar
 * manager create a hint view for a tip, calculate it on a canvas, and compare the bounds and texts
 * of the bands.
 */
#include <gtest/gtest.h>

#include "backend/HeadlessBackend.h"
#include "rtl/ClassRegistry.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarPainter.h"

namespace {

// Target for OnChange events; it counts the calls, so a missing notification shows as well as a
// superfluous one.
struct TChangeCounter : TObject {
  Integer calls = 0;
  void Changed(TObject*) { ++calls; }
};

class ScreenTips : public testing::Test {
 protected:
  void SetUp() override {
    SetDisplayBackend(&screen);
    form = new TForm(nullptr, 0);
    repository = new TqzBarScreenTipRepository(form);
    repository->SetName("Tips");
  }
  // Deleting the form also frees the repository it owns, and this happens while the backend is
  // still installed.
  void TearDown() override {
    delete form;
    SetDisplayBackend(nullptr);
  }
  HeadlessBackend screen;
  TForm* form = nullptr;
  TqzBarScreenTipRepository* repository = nullptr;
};

// Needs its own class info because the collection creates its items from a class reference, not
// from a C++ type.
class TOwnScreenTip : public TqzBarScreenTip {
  TAVREN_CLASS(TOwnScreenTip, TqzBarScreenTip)
 public:
  using TqzBarScreenTip::TqzBarScreenTip;
};
TAVREN_CLASS_IMPL(TOwnScreenTip)

class TOwnScreenTipRepository : public TqzBarScreenTipRepository {
  using TqzBarScreenTipRepository::TqzBarScreenTipRepository;

 protected:
  // In C++ a virtual call made by the base constructor would not reach this override, so the
  // collection has to be created after construction for the descendant's tips to appear.
  TqzBarScreenTipCollection* CreateItems() override {
    return new TqzBarScreenTipCollection(this, TOwnScreenTip::ClassInfo());
  }
};

TEST_F(ScreenTips, ADescendantsCreateItemsMakesTheCollectionOfItsTips) {
  auto* own = new TOwnScreenTipRepository(form);
  EXPECT_EQ(own->GetItems()->Add()->ClassType(), TOwnScreenTip::ClassInfo());
}

// Names are built from the repository's name, "ScreenTip" and a number. A header follows a rename
// only while its text equals the old name: "TipsScreenTip1" turns into "OpenTip", but "Save"
// stays.
TEST_F(ScreenTips, NewTipsAreNamedAfterTheRepositoryAndHeadersFollowRenames) {
  TqzBarScreenTip* first = repository->GetItems()->Add();
  TqzBarScreenTip* second = repository->GetItems()->Add();
  EXPECT_EQ(first->GetName(), "TipsScreenTip1");
  EXPECT_EQ(second->GetName(), "TipsScreenTip2");
  EXPECT_EQ(first->GetRepository(), repository);
  // The owner is the repository's form, not the repository itself.
  EXPECT_EQ(first->GetOwner(), form);
  first->GetHeader()->SetText("TipsScreenTip1");
  first->SetName("OpenTip");
  EXPECT_EQ(first->GetHeader()->GetText(), "OpenTip");
  second->GetHeader()->SetText("Save");
  second->SetName("SaveTip");
  EXPECT_EQ(second->GetHeader()->GetText(), "Save");
  EXPECT_EQ(second->GetDisplayName(), "SaveTip - 'Save'");
}

TEST_F(ScreenTips, WidthBandsAndFonts) {
  TqzBarScreenTip* tip = repository->GetItems()->Add();
  EXPECT_EQ(tip->GetEffectiveWidth(), 210);
  tip->GetDescription()->GetGlyph()->SetSize(200, 100);
  EXPECT_EQ(tip->GetEffectiveWidth(), 318);
  tip->SetWidth(150);
  // An explicit width wins over both the default of 210 and the 318 that the wide picture asked
  // for.
  EXPECT_EQ(tip->GetEffectiveWidth(), 150);

  TChangeCounter counter;
  tip->GetFooter()->SetOnChange(MakeEvent<&TChangeCounter::Changed>(&counter));
  tip->GetFooter()->SetText("Press F1");
  tip->GetFooter()->SetText("Press F1");
  tip->GetFooter()->SetTextAlign(stbtaLeft);
  // Three setter calls give two events: the new text and the new alignment count, the repeated
  // text does not.
  EXPECT_EQ(counter.calls, 2);
  EXPECT_EQ(tip->BandInUse(2), tip->GetFooter());
  tip->SetUseStandardFooter(true);
  // Band 2 is the footer. The flag alone switches it to the repository's footer, even though that
  // one is empty and the tip's own has text.
  EXPECT_EQ(tip->BandInUse(2), repository->GetStandardFooter());
  EXPECT_FALSE(repository->GetStandardFooter()->HasContent());

  // Unassigned fonts come from the hint font in grey, bold except for the description.
  TFont* header = repository->GetFont(stbHeader);
  EXPECT_EQ(header->GetColor(), static_cast<TColor>(0x4C4C4C));
  EXPECT_TRUE(header->GetStyle().Contains(fsBold));
  EXPECT_FALSE(repository->GetFont(stbDescription)->GetStyle().Contains(fsBold));
  // Until the header font is changed, GetFont returns a separate derived font. Setting the size
  // below marks the header font as assigned, and from then on GetFont returns that very object.
  EXPECT_NE(repository->GetFont(stbHeader), repository->GetHeaderFont());
  repository->GetHeaderFont()->SetSize(14);
  EXPECT_EQ(repository->GetAssignedFonts(), TqzScreenTipRepositoryFonts{stbHeader});
  EXPECT_EQ(repository->GetFont(stbHeader), repository->GetHeaderFont());
}

// Only assigned fonts may be written, since reading a font back marks it as assigned; a stored
// FooterFont would cut the copy off from the hint font.
TEST_F(ScreenTips, RepositoriesStreamTheirTipsAndAssignedFonts) {
  TqzBarScreenTip* tip = repository->GetItems()->Add();
  tip->GetHeader()->SetText("Convert");
  tip->GetDescription()->SetText("Converts the checked videos.");
  tip->SetUseHintAsHeader(true);
  repository->GetHeaderFont()->SetSize(12);
  String text = WriteComponentToText(form);
  EXPECT_NE(text.find("HeaderFont.Height"), String::npos) << text;
  EXPECT_EQ(text.find("FooterFont"), String::npos) << text;
  // A second form has its own component names, so "Tips" can exist in both. It is not part of the
  // fixture and must be deleted here.
  auto* copy = new TForm(nullptr, 0);
  ReadComponentFromText(text, copy);
  auto* read = dynamic_cast<TqzBarScreenTipRepository*>(copy->FindComponent("Tips"));
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->GetItems()->ItemCount(), 1);
  TqzBarScreenTip* readTip = read->GetItems()->GetItem(0);
  EXPECT_EQ(readTip->GetHeader()->GetText(), "Convert");
  EXPECT_EQ(readTip->GetDescription()->GetText(), "Converts the checked videos.");
  EXPECT_TRUE(readTip->GetUseHintAsHeader());
  EXPECT_EQ(read->GetAssignedFonts(), TqzScreenTipRepositoryFonts{stbHeader});
  EXPECT_EQ(read->GetHeaderFont()->GetSize(), 12);
  delete copy;
}

// ---- Laying tips out ---------------------------------------------------------------------------

class ScreenTipLayout : public ScreenTips {
 protected:
  // The base set-up must run first: the manager needs the form and the tip comes from the
  // repository.
  void SetUp() override {
    ScreenTips::SetUp();
    manager = new TqzBarManager(form);
    tip = repository->GetItems()->Add();
    tip->GetHeader()->SetText("Convert");
    tip->GetDescription()->SetText("Converts every checked video with the chosen profile.");
    tip->GetFooter()->SetText("Press F1 for help.");
    canvasBitmap.SetSize(10, 10);
  }
  // Creates the view and measures it at once, since bounds are read straight after. The caller
  // owns the result, and band pointers taken from it are valid only as long as it lives. The 10 x
  // 10 bitmap serves for measuring and does not limit the layout.
  std::unique_ptr<TqzBarCustomHintViewInfo> Calculated(const String& AHint, const String& AShortCut) {
    std::unique_ptr<TqzBarCustomHintViewInfo> info(
        CreateHintViewInfo(manager, AHint, AShortCut, manager->GetDefaultPainter(), tip));
    info->Calculate(canvasBitmap.GetCanvas());
    return info;
  }
  TqzBarManager* manager = nullptr;
  TqzBarScreenTip* tip = nullptr;
  TBitmap canvasBitmap;
};

TEST_F(ScreenTipLayout, BandsStackInTheTipsWidthWithTheirPicturesInTheirColumn) {
  tip->GetDescription()->GetGlyph()->SetSize(200, 100);
  auto info = Calculated("", "");
  auto* full = dynamic_cast<TqzBarScreenTipViewInfo*>(info.get());
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->GetBounds().Width(), 318);
  ASSERT_EQ(full->GetBandCount(), 3);
  TqzBarScreenTipBandViewInfo* header = full->GetBandViewInfo(0);
  TqzBarScreenTipBandViewInfo* description = full->GetBandViewInfo(1);
  TqzBarScreenTipBandViewInfo* footer = full->GetBandViewInfo(2);
  // A picture wider than the description's column is scaled into it.
  EXPECT_EQ(description->GetGlyphBounds(), TRect(14, description->GetGlyphBounds().Top, 108, description->GetGlyphBounds().Top + 47));
  // Text starts at 122, one margin of 14 after the picture, and ends at 304.
  EXPECT_EQ(description->GetTextBounds().Left, 14 + 94 + 14);
  EXPECT_EQ(description->GetTextBounds().Right, 318 - 14);
  EXPECT_EQ(header->GetTextBounds().Left, 6);
  EXPECT_EQ(header->GetTextBounds().Top, 6);
  // Bands follow each other; the footer's text sits below its separator line.
  EXPECT_GT(description->GetGlyphBounds().Top, header->GetTextBounds().Bottom);
  EXPECT_GE(footer->GetTextBounds().Top, description->GetGlyphBounds().Bottom + 6 + 6);
  EXPECT_EQ(full->GetBounds().Bottom,
            footer->GetTextBounds().Bottom + 6 + manager->GetDefaultPainter()->ScreenTipFooterLineHeight());
  // Text on the left puts the picture at the right edge.
  tip->GetDescription()->SetTextAlign(stbtaLeft);
  // Replacing info frees the earlier view together with its bands, so description has to be
  // fetched again and the old header and footer pointers must no longer be used.
  info = Calculated("", "");
  description = static_cast<TqzBarScreenTipViewInfo*>(info.get())->GetBandViewInfo(1);
  EXPECT_EQ(description->GetGlyphBounds().Right, 318 - 14);
  EXPECT_EQ(description->GetTextBounds().Left, 14);
}

// The hint replaces the header when the flag is set, and the shortcut text is appended as it
// stands, with its own leading space. Hiding descriptions changes the view class to one with a
// single text, but follows the same choice between header and hint.
TEST_F(ScreenTipLayout, HeadersHintsAndWhatARepositoryHides) {
  struct Case {
    const char* name;
    const char* header;
    bool useHint;
    bool showDescription;
    bool fullTip;
    const char* firstText;
  };
  const Case kCases[] = {
      {"own header", "Convert", false, true, true, "Convert (Ctrl+R)"},
      {"hint as header", "", true, true, true, "Convert all (Ctrl+R)"},
      {"hint replaces a header", "Convert", true, true, true, "Convert all (Ctrl+R)"},
      {"descriptions hidden: the tip's header", "Convert", false, false, false, "Convert (Ctrl+R)"},
      {"descriptions hidden: the hint", "Convert", true, false, false, "Convert all (Ctrl+R)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Every case sets all three properties, so no case depends on what the one before it left
    // behind.
    tip->GetHeader()->SetText(c.header);
    tip->SetUseHintAsHeader(c.useHint);
    repository->SetShowDescription(c.showDescription);
    auto info = Calculated("Convert all", " (Ctrl+R)");
    EXPECT_TRUE(info->IsScreenTip());
    if (c.fullTip) {
      auto* full = dynamic_cast<TqzBarScreenTipViewInfo*>(info.get());
      ASSERT_NE(full, nullptr);
      EXPECT_EQ(full->GetBandViewInfo(0)->GetText(), c.firstText);
    } else {
      auto* like = dynamic_cast<TqzBarLikeHintScreenTipViewInfo*>(info.get());
      ASSERT_NE(like, nullptr);
      EXPECT_EQ(like->GetText(), c.firstText);
    }
  }
  // Bands without text or picture take no room.
  repository->SetShowDescription(true);
  tip->SetUseHintAsHeader(false);
  tip->GetFooter()->SetText("");
  // The header text "Convert" from the last case and the description remain, hence two bands. The
  // temporary view lives until the end of the full expression, long enough for the count to be
  // read.
  EXPECT_EQ(static_cast<TqzBarScreenTipViewInfo*>(Calculated("", "").get())->GetBandCount(), 2);
}

}  // namespace
