// The skin stream: the layout byte by byte, versions, and damaged streams that must leave the
// skin as it was.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "SkinsTestSupport.h"
#include "gdi/GdiPlus.h"
#include "gdi/Modules.h"
#include "rtl/Exceptions.h"
#include "rtl/Resources.h"
#include "toolkit/foundation/qzGDIPlusAPI.h"
#include "toolkit/skins/qzSkinInfo.h"
#include "toolkit/skins/qzSkinsCore.h"

namespace {

// Checks how a skin is read from and written to its stream, using byte images built by TinySkin
// whose fields a test can alter one at a time. Sound streams are compared by field and by the
// bytes SaveSkin writes back. Damaged ones go through LoadOutcome, which turns the exception into
// an Error, and the saved bytes of a KeptSkin before and after show whether the failed load
// touched it. One test swaps the process-wide graphics module and must put it back, because the
// other loads depend on it.
enum class Error { Skin, Read, ClassNotFound };

// The outcome of loading Bytes into a skin that holds something else: an error kind, or none.
std::optional<Error> LoadOutcome(TqzSkin* Skin, const std::vector<Byte>& Bytes) {
  // An exception of another type is let through and fails the calling test, so these three kinds
  // are the full set a damaged stream may raise.
  try {
    LoadSkin(Skin, Bytes);
  } catch (const EqzSkin&) {
    return Error::Skin;
  } catch (const EClassNotFound&) {
    return Error::ClassNotFound;
  } catch (const EReadError&) {
    return Error::Read;
  }
  return std::nullopt;
}

// A skin with content of its own, to see that a failed load keeps it.
std::unique_ptr<TqzSkin> KeptSkin() {
  // Called again for each fresh start. Its content is fixed, so bytes saved from one kept skin can
  // be compared with those of another.
  auto skin = std::make_unique<TqzSkin>("Kept", false, nullptr);
  skin->AddColor("Kept", clRed);
  skin->AddGroup("KeptGroup")->AddElement("KeptElement")->SetColor(clGreen);
  return skin;
}

// Overwrites four bytes in place, highest first, as PNG stores its integers: 0x01020304 becomes 01
// 02 03 04. At + 3 must lie inside Bytes.
void BigEndian(std::vector<Byte>& Bytes, size_t At, uint32_t Value) {
  for (int i = 0; i < 4; ++i) Bytes[At + i] = static_cast<Byte>(Value >> (24 - 8 * i));
}

// The fixed picture with its header's size replaced (and its CRC mended).
std::vector<Byte> PngOfSize(uint32_t Width, uint32_t Height) {
  // After the 8-byte signature and the 4-byte chunk length, the IHDR type stands at 12, width at
  // 16, height at 20 and the CRC at 29. The CRC covers type and data, 4 + 13 = 17 bytes, so it is
  // computed after both sizes are set. With it correct, a refusal must come from the size itself.
  std::vector<Byte> png = kOnePixelPng;
  BigEndian(png, 16, Width);
  BigEndian(png, 20, Height);
  BigEndian(png, 29, static_cast<uint32_t>(crc32(0, png.data() + 12, 17)));
  return png;
}

// Counts what a skin tells its listeners, and what the skin held when told.
class LoadListener : public TkvIUnknownObject, public IqzSkinChangeListener {
 public:
  void SkinChanged(TqzSkin* ASkin) override {
    ++changes;
    groupsSeen = ASkin->GroupCount();
  }
  int changes = 0;
  // -1 cannot be a real count, so it tells "not called" apart from "called with no groups".
  Integer groupsSeen = -1;
};

// Asserts nothing: it passes if drawing neither throws nor crashes. Indexes 0 to 2 are tried
// without asking how many images an element has.
void DrawEveryElement(TqzSkin* Skin) {
  SkinSurface surface(12, 12);
  for (Integer g = 0; g < Skin->GroupCount(); ++g)
    for (Integer e = 0; e < Skin->Groups(g)->ElementCount(); ++e)
      for (Integer index = 0; index < 3; ++index)
        Skin->Groups(g)->Elements(e)->Draw(surface.DC(), TRect{1, 1, 11, 11}, index, esHot);
}

}  // namespace

TEST(SkinStream, TinySkinMatchesTheLayoutByteForByte) {
  const std::vector<Byte> bytes = TinySkin().Bytes();
  TqzSkin skin("Other", false, nullptr);
  LoadListener listener;
  skin.AddListener(&listener);
  // The skin starts out as "Other", so finding "Tiny" below proves that the name came from the
  // stream.
  LoadSkin(&skin, bytes);
  EXPECT_EQ(listener.changes, 1) << "a read is told once, at its end";
  EXPECT_EQ(listener.groupsSeen, 1);
  // The listener was declared after the skin and is destroyed before it, so it is taken off while
  // both are alive.
  skin.RemoveListener(&listener);
  EXPECT_EQ(skin.GetName(), "Tiny");
  EXPECT_DOUBLE_EQ(skin.GetVersion(), 1.02);
  EXPECT_EQ(skin.GetColorByName("Accent")->GetValue(), 0x336699);
  EXPECT_EQ(static_cast<TqzSkinIntegerProperty*>(skin.GetPropertyByName("Radius"))->GetValue(), 4);
  TqzSkinElement* button = skin.GetGroupByName("Common")->GetElementByName("Button");
  // Fatal on failure, because the lines below dereference the pointer.
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetColor(), 0xF0F0F0);
  EXPECT_EQ(button->GetAlpha(), 200);
  EXPECT_EQ(button->GetContentOffset()->RectRef(), (TRect{2, 3, 2, 3}));
  EXPECT_EQ(button->GetImage()->GetStates(), SkinStatesFromWord(0x000F));
  EXPECT_EQ(button->GetImage()->GetGradientEndColor(), 0xC0C0C0);
  EXPECT_EQ(button->GetImage()->GetGradient(), gmVertical);
  EXPECT_EQ(button->GetImage()->Picture()->GetSize(), (TSize{1, 1}));
  EXPECT_TRUE(button->GetGlyph()->Empty());
  EXPECT_EQ(button->GetGlyph()->GetStretch(), smNoResize);
  EXPECT_EQ(button->GetBorders()->GetBottom()->GetColor(), 0x808080);
  EXPECT_EQ(button->GetBorders()->GetBottom()->GetName(), "Bottom");
  EXPECT_EQ(button->GetMinSize()->SizeRef(), (TSize{10, 12}));
  EXPECT_EQ(button->GetTextColor(), 0x101010);
  const std::vector<Byte> written = SaveSkin(&skin);
  // The sizes must agree before the loop, which indexes both vectors by the length of one. The
  // loop then stops at the first byte that differs.
  ASSERT_EQ(written.size(), bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(written[i], bytes[i]) << "at " << i;
}

TEST(SkinStream, RoundTripIsCompareEqualAndOlderVersionsReadWithoutGradients) {
  TqzSkin first("A", false, nullptr);
  LoadSkin(&first, TinySkin().Bytes());
  // A picture made in code is written by the encoder and reads back equal.
  TqzSkinElement* made = first.AddGroup("Form")->AddElement("FormCaption");
  TkvBitmap bitmap(6, 4);
  bitmap.GetkvCanvas()->FillWithColor(TRect{0, 0, 6, 4}, clTeal);
  bitmap.MakeOpaque();
  TqzPNGImage picture;
  picture.SetBitmap(&bitmap);
  made->GetImage()->SetPicture(&picture);
  // Two states split the 6-pixel picture into two images side by side, which is why the size read
  // back below is 3 by 4.
  made->GetImage()->SetStates({esActive, esActiveDisabled});
  TqzSkin second("B", false, nullptr);
  LoadSkin(&second, SaveSkin(&first));
  TqzSkinElement* read = second.GetGroupByName("Form")->GetElementByName("FormCaption");
  EXPECT_TRUE(read->Compare(made));
  EXPECT_EQ(read->GetImage()->Size(), (TSize{3, 4}));
  EXPECT_TRUE(second.GetGroupByName("Common")->GetElementByName("Button")->Compare(
      first.GetGroupByName("Common")->GetElementByName("Button")));

  TinySkin old;
  old.version = 1.01;
  TqzSkin older("C", false, nullptr);
  LoadSkin(&older, old.Bytes());
  TqzSkinImage* image = older.GetGroupByName("Common")->GetElementByName("Button")->GetImage();
  // Gradient fields that a 1.01 stream lacks take these defaults on reading.
  EXPECT_EQ(image->GetGradientBeginColor(), clNone);
  EXPECT_EQ(image->GetGradient(), gmHorizontal);
  EXPECT_DOUBLE_EQ(older.GetVersion(), 1.01);
  std::vector<Byte> rewritten = SaveSkin(&older);
  // The button's image and its glyph each gain 9 bytes of gradient data when rewritten. The skin
  // object itself still reports 1.01, the version it was read from.
  EXPECT_EQ(rewritten.size(), old.Bytes().size() + 2 * 9) << "the writer always writes 1.02";
}

TEST(SkinStream, DamagedStreamsRaiseTheirErrorAndKeepTheSkin) {
  using Knob = std::function<void(TinySkin&)>;
  struct Case {
    const char* name;
    std::function<std::vector<Byte>()> bytes;
    Error error;
  };
  // The knob is captured by copy because the returned function outlives this call. Each run starts
  // from a new TinySkin, so calling it twice gives the same bytes.
  auto tiny = [](Knob knob) {
    return [knob] {
      TinySkin t;
      knob(t);
      return t.Bytes();
    };
  };
  auto raw = [](std::vector<Byte> bytes) { return [bytes] { return bytes; }; };
  // Comparisons with NaN are false, so a lone "less than the minimum" test would let this version
  // through.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The last 12 bytes of a PNG are its IEND chunk: length, type and CRC with no data.
  std::vector<Byte> truncatedPng(kOnePixelPng.begin(), kOnePixelPng.end() - 12);
  std::vector<Byte> badCrc = kOnePixelPng;
  // Byte 45 lies in the pixel data, which starts at 41. Flipping one bit there leaves the stored
  // CRC wrong.
  badCrc[45] ^= 0x01;
  std::vector<Byte> notPng = kOnePixelPng;
  notPng[1] = 'Q';
  // As a rule, a length or count that runs past the available bytes is a Read error, while a value
  // outside its permitted range is a Skin error. So a picture size of -1 is Skin, but 100000 is
  // Read.
  const Case cases[] = {
      {"empty", raw({}), Error::Skin},
      {"9 bytes", raw({6, 0, 0, 0, 'q', 'z', 'S', 'k', 'i'}), Error::Skin},
      {"QZSKIN", tiny([](TinySkin& t) { t.signature = "QZSKIN"; }), Error::Skin},
      {"version 0.99", tiny([](TinySkin& t) { t.version = 0.99; }), Error::Skin},
      {"version NaN", tiny([&](TinySkin& t) { t.version = nan; }), Error::Skin},
      {"version infinite", tiny([&](TinySkin& t) { t.version = inf; }), Error::Skin},
      {"string past the end", tiny([](TinySkin& t) { t.nameLength = 5000; }), Error::Read},
      {"string 2^31-1", tiny([](TinySkin& t) { t.nameLength = 0x7FFFFFFF; }), Error::Read},
      {"groups the bytes cannot hold", tiny([](TinySkin& t) { t.groupCount = 1000000; }), Error::Read},
      {"elements the bytes cannot hold", tiny([](TinySkin& t) { t.elementCount = 0x7FFFFFFF; }), Error::Read},
      {"unknown class", tiny([](TinySkin& t) { t.propertyClass = "TqzSkinMadeUp"; }), Error::ClassNotFound},
      {"not a property class", tiny([](TinySkin& t) { t.propertyClass = "TqzSkinElement"; }), Error::ClassNotFound},
      {"ImageCount 0", tiny([](TinySkin& t) { t.imageCount = 0; }), Error::Skin},
      {"ImageCount -3", tiny([](TinySkin& t) { t.imageCount = -3; }), Error::Skin},
      {"ImageCount 2^31-1", tiny([](TinySkin& t) { t.imageCount = 0x7FFFFFFF; }), Error::Skin},
      {"ImageLayout 2", tiny([](TinySkin& t) { t.layout = 2; }), Error::Skin},
      {"Stretch 3", tiny([](TinySkin& t) { t.stretch = 3; }), Error::Skin},
      {"Gradient 4", tiny([](TinySkin& t) { t.gradient = 4; }), Error::Skin},
      {"state bit 11", tiny([](TinySkin& t) { t.states = 0x0801; }), Error::Skin},
      {"picture size -1", tiny([](TinySkin& t) { t.pictureSize = -1; }), Error::Skin},
      {"picture past the end", tiny([](TinySkin& t) { t.pictureSize = 100000; }), Error::Read},
      {"not PNG", tiny([&](TinySkin& t) { t.picture = notPng; }), Error::Skin},
      {"truncated PNG", tiny([&](TinySkin& t) { t.picture = truncatedPng; }), Error::Skin},
      {"bad CRC", tiny([&](TinySkin& t) { t.picture = badCrc; }), Error::Skin},
      {"PNG header 40000 x 40000", tiny([](TinySkin& t) { t.picture = PngOfSize(40000, 40000); }), Error::Skin},
      {"PNG header 4096 x 2048", tiny([](TinySkin& t) { t.picture = PngOfSize(4096, 2048); }), Error::Skin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TqzSkin> skin = KeptSkin();
    // The saved bytes stand for everything the writer covers, so one comparison afterwards catches
    // a partial change that the name and version would not show.
    const std::vector<Byte> before = SaveSkin(skin.get());
    LoadListener listener;
    skin->AddListener(&listener);
    EXPECT_EQ(LoadOutcome(skin.get(), c.bytes()), c.error);
    EXPECT_EQ(listener.changes, 0) << "a failed read changes nothing";
    skin->RemoveListener(&listener);
    EXPECT_EQ(skin->GetName(), "Kept");
    EXPECT_DOUBLE_EQ(skin->GetVersion(), 1.02);
    EXPECT_EQ(SaveSkin(skin.get()), before);
    // A skin read only to be checked, its pictures checked where they lie, refuses the same.
    TqzSkin checked("Checked", false, nullptr);
    // Has to be set before the load, as it decides what happens to the pictures while they are
    // read.
    checked.SetKeepsPictures(false);
    EXPECT_EQ(LoadOutcome(&checked, c.bytes()), c.error) << "checked without keeping the pictures";
  }
}

// A skin read to be checked holds every element of the one read to be drawn, each picture of the
// same size and not empty, and none of the pictures' bytes.
TEST(SkinStream, ASkinReadToBeCheckedKeepsNoPictureAndMeasuresAsOneReadWhole) {
  // Passing true makes the constructor load the resource. The second skin passes false, so that
  // keeping pictures can be turned off before its own load.
  TqzSkin kept("Skin01", true, HInstance);
  TqzSkin checked("Skin01", false, HInstance);
  checked.SetKeepsPictures(false);
  checked.LoadFromResource(HInstance);
  ASSERT_EQ(checked.GroupCount(), kept.GroupCount());
  Integer pictures = 0;
  for (Integer g = 0; g < kept.GroupCount(); ++g) {
    TqzSkinControlGroup* group = kept.Groups(g);
    // Groups and elements are matched by name, so the test does not depend on both skins holding
    // them in the same order.
    TqzSkinControlGroup* other = checked.GetGroupByName(group->GetName());
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->ElementCount(), group->ElementCount());
    for (Integer e = 0; e < group->ElementCount(); ++e) {
      TqzSkinImage* mine = group->Elements(e)->GetImage();
      TqzSkinImage* theirs = other->GetElementByName(group->Elements(e)->GetName())->GetImage();
      EXPECT_EQ(theirs->Size(), mine->Size()) << group->Elements(e)->GetName();
      EXPECT_EQ(theirs->Empty(), mine->Empty()) << group->Elements(e)->GetName();
      if (!mine->Empty()) ++pictures;
    }
  }
  // Without this floor, the comparisons above would also pass if the pictures were empty in both
  // skins.
  EXPECT_GT(pictures, 100);
  EXPECT_LT(SaveSkin(&checked).size() * 2, SaveSkin(&kept).size()) << "the pictures' bytes are not kept";
}

TEST(SkinStream, WithoutTheGraphicsLibraryAReadIsRefusedAndTheSkinKept) {
  std::unique_ptr<TqzSkin> skin = KeptSkin();
  const std::vector<Byte> before = SaveSkin(skin.get());
  // A module that exports a single function: it can be found, but the rest of the library's
  // functions cannot.
  const ModuleExport partial[] = {{"GdipAlloc", ExportOf(&::GdipAlloc)}};
  // The loaded library goes first, so that the next use has to look the module up again and meets
  // the partial one.
  UnloadGdiPlus();
  RegisterModule("gdiplus", partial);
  // A quiet return would pass for a skin that was read.
  EXPECT_THROW(LoadSkin(skin.get(), TinySkin().Bytes()), EAssertionFailed);
  // Drops the partial module and starts the real one for the tests that follow. The check above is
  // an EXPECT, not an ASSERT, so that these lines run even when it fails.
  UnloadGdiPlus();
  GdiPlusStart();
  ASSERT_TRUE(GdiPlusReady());
  EXPECT_EQ(skin->GetName(), "Kept");
  EXPECT_EQ(SaveSkin(skin.get()), before);
}

TEST(SkinStream, ACountOrLengthOfZeroOrLessReadsNoRecordsOrBytes) {
  for (int32_t length : {0, -1}) {
    TinySkin unnamed;
    unnamed.name = "";
    // Set apart from the name, so the stream can carry a length that does not match the text.
    unnamed.nameLength = length;
    TqzSkin skin("S", false, nullptr);
    LoadSkin(&skin, unnamed.Bytes());
    EXPECT_EQ(skin.GetName(), "") << length;
    // Had the reader taken bytes for the name, the colours after it would be misread.
    EXPECT_EQ(skin.GetColorByName("Accent")->GetValue(), 0x336699) << "the colour count follows at once";
  }

  TinySkin noColors;
  noColors.colorCount = -1;
  TqzSkin skin("S", false, nullptr);
  LoadSkin(&skin, noColors.Bytes());
  EXPECT_EQ(skin.ColorCount(), 0);
  // The group is still found, so the reader stays in step with the stream after a negative colour
  // count.
  EXPECT_EQ(skin.GroupCount(), 1);
  TinySkin noGroups;
  noGroups.groupCount = -5;  // the group record that follows is left unread
  // The same skin is loaded again. It held no colour and one group, and now holds one colour and
  // no group, so a load replaces old content instead of adding to it.
  LoadSkin(&skin, noGroups.Bytes());
  EXPECT_EQ(skin.ColorCount(), 1);
  EXPECT_EQ(skin.GroupCount(), 0);
  EXPECT_EQ(skin.PropertyCount(), 1);
}

TEST(SkinStream, VersionMessageAndASoundPictureThatFailsToDecodeIsEmpty) {
  TinySkin old;
  old.version = 0.99;
  TqzSkin skin("S", false, nullptr);
  try {
    LoadSkin(&skin, old.Bytes());
    // Fails the test if the load returns without throwing.
    FAIL();
  } catch (const EqzSkin& e) {
    EXPECT_EQ(e.Message(),
              "The skin data version is older than the current Morvane Library version.\r\n"
              "Skins cannot be loaded due to a version mismatch.");
  }
  // Chunks and CRCs in order, but the pixel data is not a zlib stream.
  std::vector<Byte> png = kOnePixelPng;
  // Byte 41 is the first of the zlib data, and its low four bits name the compression method. Zero
  // is not deflate, so inflating fails at once.
  png[41] = 0x00;
  // The IDAT type at 37 and 13 data bytes make the 17 covered, with the CRC right behind at 54.
  // Mending it gets the picture past the load, unlike the "bad CRC" case, so the damage shows up
  // in decoding alone.
  BigEndian(png, 54, static_cast<uint32_t>(crc32(0, png.data() + 37, 17)));
  TinySkin damaged;
  damaged.picture = png;
  LoadSkin(&skin, damaged.Bytes());
  TqzSkinElement* button = skin.GetGroupByName("Common")->GetElementByName("Button");
  EXPECT_TRUE(button->GetImage()->Empty()) << "the picture holds no image";
  SkinSurface surface;
  // Drawing an element whose picture failed to decode must not raise, and the picture stays empty
  // afterwards.
  button->Draw(surface.DC(), TRect{0, 0, 9, 9}, 0, esNormal);
  EXPECT_TRUE(button->GetImage()->Picture()->GetEmpty());
}

TEST(SkinStream, MutatedStreamsLoadAndDrawOrRaiseAStreamError) {
  const std::vector<Byte> sound = TinySkin().Bytes();
  std::unique_ptr<TqzSkin> skin = KeptSkin();
  const std::vector<Byte> before = SaveSkin(skin.get());
  int loaded = 0;
  auto check = [&](const std::vector<Byte>& bytes) {
    // A value here means that an error was raised, so this branch is the failed load and the other
    // the successful one.
    if (LoadOutcome(skin.get(), bytes)) {
      ASSERT_EQ(skin->GetName(), "Kept");
      ASSERT_EQ(SaveSkin(skin.get()), before);
    } else {
      ++loaded;
      DrawEveryElement(skin.get());
      // The loaded skin is handed over to the info object, which also tries building one from
      // mutated data. A new kept skin then takes its place, so the next failure is compared with
      // "before" again.
      TqzSkinInfo info(skin.release());
      skin = KeptSkin();
    }
  };
  // Tries each proper prefix, from no bytes up to one byte short of the whole stream.
  for (size_t cut = 0; cut < sound.size(); ++cut) {
    SCOPED_TRACE(cut);
    check(std::vector<Byte>(sound.begin(), sound.begin() + cut));
  }
  // A fixed seed gives the same mutations on each run, so a failing round can be repeated by its
  // number.
  std::mt19937 random(20261210);
  for (int round = 0; round < 2000; ++round) {
    std::vector<Byte> bytes = sound;
    const int changes = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < changes; ++i) {
      size_t at = random() % bytes.size();
      // One change in four writes 0xFF, which readily turns counts and lengths negative or very
      // large.
      bytes[at] = (random() % 4 == 0) ? static_cast<Byte>(0xFF) : static_cast<Byte>(random());
    }
    SCOPED_TRACE(round);
    check(bytes);
  }
  // Makes sure that the branch that draws was well used, and that the run was not mostly refusals.
  EXPECT_GT(loaded, 100) << "changes to values load";
}

TEST(SkinStream, PartStreamKeepsSeeksInsideItsWindowAndPassesReadsOn) {
  TMemoryStream source;
  source.WriteBuffer("0123456789", 10);
  TqzSkinPartStream part(&source);
  // The window covers source positions 2 up to but not including 6, hence the size of 4.
  part.Initialize(&source, 2, 6);
  EXPECT_EQ(part.GetSize(), 4);
  struct Case {
    Int64 offset;
    TSeekOrigin origin;
    Int64 answer;
  };
  // The order counts, since soCurrent starts from the seek before it: from 3, adding 100 is held
  // at the end, 4. Going back 100 from the start is held at 0.
  const Case seeks[] = {{0, soBeginning, 0}, {-100, soBeginning, 0}, {-1, soEnd, 3}, {100, soCurrent, 4}, {1, soBeginning, 1}};
  for (const Case& c : seeks) {
    EXPECT_EQ(part.Seek(c.offset, c.origin), c.answer) << c.offset << " from " << c.origin;
    EXPECT_EQ(source.GetPosition(), 2 + c.answer);
  }
  char buffer[10] = {};
  // The last seek left the source at 3, so 7 of its 10 bytes remain. The read passes the window's
  // end at 6 and leaves the source at 10.
  EXPECT_EQ(part.Read(buffer, 10), 7) << "a read goes to the source as it is";
  EXPECT_EQ(std::string(buffer, 7), "3456789");
  EXPECT_EQ(part.Seek(0, soCurrent), 4) << "and a seek brings the position back into the window";
  part.Seek(0, soEnd);
  EXPECT_EQ(part.Write("abcd", 4), 4);
  // The write began at the window's end, source position 6, and stopped at 10, so the size is 10 -
  // 2 = 8.
  EXPECT_EQ(part.GetSize(), 8) << "a write moves the window's end to where the source stands";
}
