/*
 * Exercises unit set-up and clean-up, the binding of GDI+ entry points, and PNG pictures as they
 * load, save, compare, copy and draw. Callbacks and draw calls leave their traces in vectors at
 * namespace scope, because plain function pointers carry no state; a test clears the one it reads
 * before using it. Tests that swap the registered gdiplus table run in a fixture that puts the
 * platform's own table back, since the binding is shared by the whole program. The picture tests
 * build their input from pixel words, so the expected results follow from the literals.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "gdi/Modules.h"
#include "rtl/Streams.h"
#include "tests/gdi/PixelCanvas.h"
#include "toolkit/foundation/qzGDIPlusAPI.h"
#include "toolkit/foundation/qzGDIPlusClasses.h"
#include "user/Clipboard.h"
#include "user/GlobalMemory.h"
#include "vcl/Clipbrd.h"

namespace {

// ---- Unit loader --------------------------------------------------------------------------

std::vector<char> ran;
// Lower case marks a set-up and upper case a clean-up, so the log shows both the kind and the
// order of the calls.
void InitA() { ran.push_back('a'); }
void FinalA() { ran.push_back('A'); }
void FinalB() { ran.push_back('B'); }
void FinalC() { ran.push_back('C'); }

TEST(UnitsLoader, RunsSetUpsAtOnceAndCleanUpsLastRegisteredFirst) {
  ran.clear();
  // Held by pointer so the test chooses when the destructor runs and can read the log afterwards.
  auto* loader = new TqzUnitsLoader;
  loader->RegisterUnitProcs(&InitA, &FinalA);
  loader->RegisterUnitProcs(nullptr, &FinalB);  // only queued
  loader->RegisterUnitProcs(nullptr, nullptr);
  loader->RegisterUnitProcs(nullptr, &FinalC);
  EXPECT_EQ(ran, (std::vector<char>{'a'}));
  loader->UnregisterUnitProcs(&InitA);  // not queued: nothing runs
  delete loader;
  EXPECT_EQ(ran, (std::vector<char>{'a', 'C', 'B', 'A'}));
}

TEST(UnitsLoader, UnregisteringRunsTheCleanUpThenAndThere) {
  ran.clear();
  TqzUnitsLoader loader;
  loader.RegisterUnitProcs(&InitA, &FinalA);
  loader.RegisterUnitProcs(nullptr, &FinalB);
  // The clean-up leaves the queue as it runs: the later Finalize adds only 'B', not a second 'A'.
  loader.UnregisterUnitProcs(&FinalA);
  EXPECT_EQ(ran, (std::vector<char>{'a', 'A'}));
  loader.Finalize();
  EXPECT_EQ(ran, (std::vector<char>{'a', 'A', 'B'}));
  EXPECT_FALSE(loader.UnitsInitialized());
}

// ---- Binding ------------------------------------------------------------------------------

// The library as the platform registers it, with one entry point replaced.
std::vector<ModuleExport>& RecordingLibrary() {
  // A span owns nothing, so the entries are static: they outlive the test body and are still there
  // when TearDown unloads the library.
  static std::vector<ModuleExport> exports;
  return exports;
}
// Stands in for entry points without a declaration whose address could be taken; their names still
// have to resolve for the binding to succeed.
GpStatus UnusedEntry() { return NotImplemented; }

struct DrawCall {
  REAL dstW, dstH, srcX, srcY, srcW, srcH;
};
std::vector<DrawCall> drawCalls;
// Notes the sizes and the source origin, then forwards to the real function, so pixels still reach
// the canvas.
GpStatus RecordingDrawImageRectRect(GpGraphics* g, GpImage* image, REAL dx, REAL dy, REAL dw, REAL dh, REAL sx, REAL sy,
                                    REAL sw, REAL sh, GpUnit unit, const GpImageAttributes* a, DrawImageAbort cb,
                                    void* data) {
  drawCalls.push_back({dw, dh, sx, sy, sw, sh});
  return GdipDrawImageRectRect(g, image, dx, dy, dw, dh, sx, sy, sw, sh, unit, a, cb, data);
}

class GdiPlusLibrary : public testing::Test {
 protected:
  // The test's table is unloaded before the platform's is registered; the assertion then binds
  // again, so a failed restore shows up here and not in a later test.
  void TearDown() override {
    UnloadGdiPlus();
    GdiPlusStart();  // the platform's own table again
    ASSERT_TRUE(GdiPlusReady());
  }
  // Drops the current binding first; otherwise entry points already resolved from the old table
  // could stay in use.
  static void Use(std::span<const ModuleExport> exports) {
    UnloadGdiPlus();
    RegisterModule("gdiplus", exports);
  }
  static void UseRecordingLibrary() {
    auto& exports = RecordingLibrary();
    exports.clear();
#define DECLARED(Name) exports.push_back({#Name, ExportOf(&::Name)});
#define UNDECLARED(Name) exports.push_back({#Name, ExportOf(&UnusedEntry)});
    QZ_GDIPLUS_ENTRY_POINTS(DECLARED, UNDECLARED)
#undef DECLARED
#undef UNDECLARED
    for (ModuleExport& e : exports)
      if (std::strcmp(e.name, "GdipDrawImageRectRect") == 0) e.proc = ExportOf(&RecordingDrawImageRectRect);
    Use(exports);
  }
};

TEST_F(GdiPlusLibrary, MissingEntryPointsAnswerFalseAndEveryCallTriesAgain) {
  // One resolved name is not enough for the library to count as ready.
  const ModuleExport partial[] = {{"GdipAlloc", ExportOf(&::GdipAlloc)}};
  Use(partial);
  EXPECT_FALSE(GdiPlusReady());
  EXPECT_FALSE(GdiPlusReady());
  GdiPlusStart();
  EXPECT_TRUE(GdiPlusReady());  // no other call needed: the failed binding was retried
}

TEST(GdiPlusChecks, FailedStatusRaisesTheToolkitAssertion) {
  EXPECT_NO_THROW(GpCheckStatus(Ok));
  try {
    GpCheckStatus(GenericError);
    FAIL() << "no exception";
  } catch (const EAssertionFailed& e) {
    // The text is compared whole, so the unit name and the number in it are part of what callers
    // see.
    EXPECT_EQ(e.Message(), "Invalid operation in GDI+ (qzGDIPlusAPI, line 1001)");
  }
  CLSID id;
  // The MIME type matches regardless of case; 0 means found and 1 means no such encoder.
  EXPECT_EQ(FindImageEncoder("IMAGE/PNG", id), 0);
  EXPECT_EQ(id, PngEncoderId());
  EXPECT_EQ(FindImageEncoder("image/x-none", id), 1);
  EXPECT_EQ(static_cast<TClass>(TPicture::FileFormatClass("png")), TqzPNGImage::ClassInfo());
}

// ---- PNG pictures -------------------------------------------------------------------------

// A 32-bit bitmap whose pixels are given as premultiplied BGRA words, top row first.
std::unique_ptr<TBitmap> BitmapOf(Integer width, Integer height, const std::vector<uint32_t>& pixels) {
  // The caller must pass at least width * height words, as nothing checks it. Row y starts at word
  // y * width, so in a 3 by 2 bitmap the second row starts at word 3. Going through GetScanLine
  // keeps the copy independent of how rows lie in memory.
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(width, height);
  for (Integer y = 0; y < height; ++y)
    std::memcpy(bitmap->GetScanLine(y), pixels.data() + y * width, width * 4);
  return bitmap;
}

std::unique_ptr<TqzPNGImage> PngOf(Integer width, Integer height, const std::vector<uint32_t>& pixels) {
  auto png = std::make_unique<TqzPNGImage>();
  auto bitmap = BitmapOf(width, height, pixels);
  // The bitmap is destroyed on return, so the picture must not depend on it after Assign.
  png->Assign(bitmap.get());
  return png;
}

// Words read as alpha, red, green, blue. Premultiplied channels never exceed alpha: 0x80000080 is
// full blue at about half opacity, and 0x00000000 is fully transparent. These two give the picture
// its alpha channel.
const std::vector<uint32_t> kPixels = {0xFFFF0000, 0xFF00FF00, 0x80000080, 0xFF0000FF, 0x00000000, 0xFFFFFFFF};

TEST(PngImage, RoundTripThroughAStreamKeepsEveryPixel) {
  auto png = PngOf(3, 2, kPixels);
  EXPECT_EQ(png->GetWidth(), 3);
  EXPECT_TRUE(png->HasAlphaChannel());
  TMemoryStream stream;
  png->SaveToStream(&stream);
  stream.SetPosition(0);
  TqzPNGImage copy;
  copy.LoadFromStream(&stream);
  EXPECT_TRUE(copy.IsEqualImage(png.get()));
  EXPECT_TRUE(copy.HasAlphaChannel());

  TqzPNGImage empty, other;
  TMemoryStream nothing;
  empty.SaveToStream(&nothing);
  EXPECT_EQ(nothing.GetSize(), 0);
  EXPECT_TRUE(empty.IsEqualImage(&other));
  // Same colour throughout, so only the differing size can make these unequal.
  EXPECT_FALSE(PngOf(1, 1, {0xFF000000})->IsEqualImage(PngOf(2, 2, std::vector<uint32_t>(4, 0xFF000000)).get()));
}

TEST(PngImage, APictureTakesTheRestOfItsStream) {
  auto png = PngOf(3, 2, kPixels);
  TMemoryStream picture;
  png->SaveToStream(&picture);
  TMemoryStream stream;
  stream.WriteBuffer("HEAD!", 5);
  // CopyFrom reads from the current position, which saving left at the end.
  picture.SetPosition(0);
  stream.CopyFrom(&picture, picture.GetSize());
  stream.WriteBuffer("TRAILER", 7);
  stream.SetPosition(5);
  TqzPNGImage loaded;
  loaded.LoadFromStream(&stream);
  EXPECT_TRUE(loaded.IsEqualImage(png.get()));
  EXPECT_EQ(stream.GetPosition(), stream.GetSize()) << "the bytes after the picture are read with it";
}

TEST(PngImage, BitmapStreamsBecomeOpaquePictures) {
  // Both words have a zero alpha byte. The 24-bit format has no room for it, so the loaded picture
  // must come out opaque red and blue, not invisible.
  auto bitmap = BitmapOf(2, 1, {0x00FF0000, 0x000000FF});
  bitmap->SetPixelFormat(pf24bit);
  TMemoryStream stream;
  bitmap->SaveToStream(&stream);
  stream.SetPosition(0);
  TqzPNGImage png;
  png.LoadFromStream(&stream);
  ASSERT_EQ(png.GetWidth(), 2);
  EXPECT_FALSE(png.HasAlphaChannel());
  PixelCanvas canvas(2, 1);
  png.DrawToDC(canvas.dc(), {0, 0, 2, 1});
  EXPECT_EQ(canvas.Map()[0], "rb");

  TMemoryStream tooShort;
  // A bitmap signature with no header behind it. Loading this empties the picture, which held 2 by
  // 1 pixels until now, and raises nothing.
  tooShort.WriteBuffer("BM", 2);
  tooShort.SetPosition(0);
  png.LoadFromStream(&tooShort);
  EXPECT_TRUE(png.GetEmpty());
  // Nothing was decoded: the picture saves as nothing and copies as an empty one.
  TMemoryStream saved;
  png.SaveToStream(&saved);
  EXPECT_EQ(saved.GetSize(), 0);
  auto copy = PngOf(1, 1, {0xFF102030});
  copy->Assign(&png);
  EXPECT_TRUE(copy->GetEmpty());
}

TEST(PngImage, AlphaAnswerFollowsAReplacedPicture) {
  auto png = PngOf(3, 2, kPixels);
  // Asked before the replacement too, so an answer remembered from the old picture would show up
  // below.
  EXPECT_TRUE(png->HasAlphaChannel());
  auto opaque = BitmapOf(1, 1, {0xFF102030});
  png->SetBitmap(opaque.get());
  EXPECT_FALSE(png->HasAlphaChannel());
  TqzPNGImage empty;
  png->Assign(&empty);  // an empty picture empties this one
  EXPECT_TRUE(png->GetEmpty());
}

TEST(PngImage, TheClipboardTakesNothingFromAPictureAndGivesItNothing) {
  auto png = PngOf(3, 2, kPixels);
  Clipboard()->Assign(png.get());
  EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
  EXPECT_FALSE(TPicture::SupportsClipboardFormat(CF_PICTURE));

  auto bitmap = BitmapOf(1, 1, {0xFF102030});
  // Puts a real bitmap on the clipboard, so the unchanged picture below cannot be explained by an
  // empty clipboard.
  Clipboard()->Assign(bitmap.get());
  ASSERT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  png->Assign(Clipboard());
  EXPECT_EQ(png->GetWidth(), 3) << "the picture stays as it was";
  EXPECT_TRUE(png->HasAlphaChannel());
  // The clipboard is shared with later tests, so nothing is left on it.
  Clipboard()->Clear();
}

TEST_F(GdiPlusLibrary, DrawingShrinksTheSourceWhenEnlarging) {
  UseRecordingLibrary();
  ASSERT_TRUE(GdiPlusReady());
  auto png = PngOf(16, 16, std::vector<uint32_t>(256, 0xFF808080));
  PixelCanvas canvas(40, 40);
  struct Case {
    TRect dest, source;
    bool drawn;
    REAL srcW, srcH;
  };
  // Each axis is judged alone: a source longer than one pixel loses one when the destination is
  // longer. So 16 to 32 reads 15, while 16 to 8 reads all 16. In the third case the width stays 1
  // although it grows to 32, and the height shrinks from 16 to 8 and stays whole.
  const Case cases[] = {
      {{0, 0, 32, 32}, {0, 0, 16, 16}, true, 15, 15},
      {{0, 0, 8, 8}, {0, 0, 16, 16}, true, 16, 16},
      {{0, 0, 32, 8}, {4, 0, 5, 16}, true, 1, 16},  // a one-pixel source keeps its width
      {{0, 0, 1, 32}, {0, 0, 16, 16}, true, 16, 15},  // a one-pixel edge of a skin element is drawn
      {{5, 5, 5, 30}, {0, 0, 16, 16}, false, 0, 0},  // no destination width
      {{0, 0, 32, 32}, {3, 3, 3, 9}, false, 0, 0},   // empty source
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dest.Right);
    drawCalls.clear();
    png->DrawPartToDC(canvas.dc(), c.dest, c.source);
    ASSERT_EQ(drawCalls.size(), c.drawn ? 1u : 0u);
    if (!c.drawn) continue;
    EXPECT_EQ(drawCalls[0].srcW, c.srcW);
    EXPECT_EQ(drawCalls[0].srcH, c.srcH);
    EXPECT_EQ(drawCalls[0].srcX, c.source.Left);
  }
  // Only the first case covers this point, so the grey (0x80 is 128) proves that the recorded call
  // was also carried out.
  EXPECT_EQ(canvas.At(20, 20), RGB(128, 128, 128));
}

}  // namespace
