/*
 * Checks the skin classes that cut an element out of an image and stretch it over a target. Small
 * bitmaps are built pixel by pixel with known colours, loaded into a TqzSkinnedRect and drawn on a
 * Surface, whose pixels are then read back. Further tests cover how a skin refuses clashing parts,
 * how the manager registers and removes skins, and how a PNG is loaded from a stream. The last
 * test takes the graphics library away and has to bring it back before it checks its results.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "gdi/Modules.h"
#include "gdi/Gdi.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "toolkit/bars/qzBarSkin.h"
#include "toolkit/foundation/kvGraphics.h"
#include "toolkit/foundation/qzGDIPlusAPI.h"

namespace {

// A library bitmap coloured pixel by pixel (0xAARRGGBB, straight alpha).
GpBitmap* MakeBitmap(Integer W, Integer H, const std::function<uint32_t(Integer, Integer)>& Color) {
  // With no pixel memory passed in, the library allocates its own. The caller owns the returned
  // bitmap and must dispose of it.
  GpBitmap* bitmap = nullptr;
  EXPECT_EQ(GdipCreateBitmapFromScan0(W, H, 0, PixelFormat32bppARGB, nullptr, &bitmap), Ok);
  GpRect all{0, 0, W, H};
  BitmapData data;
  EXPECT_EQ(GdipBitmapLockBits(bitmap, &all, ImageLockModeWrite, PixelFormat32bppARGB, &data), Ok);
  // Stride counts bytes, so it is divided by 4 to step through 32-bit pixels.
  for (Integer y = 0; y < H; ++y)
    for (Integer x = 0; x < W; ++x)
      static_cast<uint32_t*>(data.Scan0)[y * data.Stride / 4 + x] = Color(x, y);
  // The pixels must be unlocked before the bitmap is drawn or saved.
  GdipBitmapUnlockBits(bitmap, &data);
  return bitmap;
}

// The 20 x 20 fixture: 3-pixel corners red, green, blue, yellow; edges grey; centre white.
constexpr uint32_t kTopLeft = 0xFFFF0000, kTopRight = 0xFF00FF00, kBottomLeft = 0xFF0000FF,
                   kBottomRight = 0xFFFFFF00, kEdge = 0xFF808080, kCentre = 0xFFFFFFFF;
uint32_t Fixture(Integer x, Integer y) {
  // The corners are tested before the edges, because a corner pixel meets the edge condition as
  // well.
  const bool left = x < 3, right = x >= 17, top = y < 3, bottom = y >= 17;
  if (top && left) return kTopLeft;
  if (top && right) return kTopRight;
  if (bottom && left) return kBottomLeft;
  if (bottom && right) return kBottomRight;
  if (left || right || top || bottom) return kEdge;
  return kCentre;
}

struct Surface {
  Surface(Integer W, Integer H, TColor Fill = clBlack) : bitmap(W, H) {
    bitmap.GetkvCanvas()->FillWithColor(TRect{0, 0, W, H}, Fill);
  }
  HDC DC() { return bitmap.GetCanvas()->GetHandle(); }
  // 0xRRGGBB
  uint32_t At(Integer X, Integer Y) {
    COLORREF c = GetPixel(DC(), X, Y);
    // A COLORREF keeps red in its lowest byte, so the channels are swapped to match the 0xRRGGBB
    // constants.
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }
  TkvBitmap bitmap;
};

struct FixtureImage {
  FixtureImage() : image(MakeBitmap(20, 20, Fixture)) {}
  ~FixtureImage() { GdipDisposeImage(image); }
  GpBitmap* image;
};

// The whole fixture as one element with 3-pixel corners.
std::unique_ptr<TqzSkinnedRect> FixtureElement(bool NoDraw = false) {
  // The image is disposed of when this function returns, before a test draws, so the element must
  // have taken what it needs while loading.
  FixtureImage fixture;
  auto element = std::make_unique<TqzSkinnedRect>(NoDraw);
  element->LoadFromImage(fixture.image, TRect{0, 0, 20, 20}, TRect{3, 3, 3, 3});
  return element;
}

// The nine cells run row by row. At 100 x 30 the middle column gets 100 - 3 - 3 = 94. At 5 x 5 the
// corners want 6 pixels but have 5: the left and top ones get 5 / 2 = 2, the right and bottom ones
// the remaining 3, and the middle gets 0.
TEST(SkinnedRect, CellsKeepTheCornersOrShareASmallTargetBetweenThem) {
  auto owned = FixtureElement();
  TqzSkinnedRect& element = *owned;
  EXPECT_EQ(element.GetMinSize(), (TSize{6, 6}));
  EXPECT_EQ(element.GetContentMargins(), (TRect{3, 3, 3, 3}));
  EXPECT_EQ(element.GetSourceParts()[4], (TRect{3, 3, 17, 17}));
  struct Case {
    Integer w, h;
    TqzSkinnedRect::TCells cells;
  };
  const Case cases[] = {
      {100, 30, {{{3, 3}, {94, 3}, {3, 3}, {3, 24}, {94, 24}, {3, 24}, {3, 3}, {94, 3}, {3, 3}}}},
      {5, 5, {{{2, 2}, {0, 2}, {3, 2}, {2, 0}, {0, 0}, {3, 0}, {2, 3}, {0, 3}, {3, 3}}}},
      {6, 7, {{{3, 3}, {0, 3}, {3, 3}, {3, 1}, {0, 1}, {3, 1}, {3, 3}, {0, 3}, {3, 3}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    element.CalcCells(c.w, c.h);
    EXPECT_EQ(element.GetCells(), c.cells);
  }
}

TEST(SkinnedRect, DrawsTheNinePartsSeamlesslyAtAnySize) {
  auto owned = FixtureElement();
  TqzSkinnedRect& element = *owned;
  Surface s(120, 50);
  element.DrawOn(s.DC(), TRect{10, 10, 110, 40}, 255);
  EXPECT_EQ(element.GetSize(), (TSize{100, 30}));
  struct Probe {
    Integer x, y;
    uint32_t rgb;
  };
  // The target spans x 10 to 109 and y 10 to 39. So x = 13 is the first edge pixel after the left
  // corner and x = 107 the first of the right one; (9, 9) and (110, 40) lie just outside and must
  // stay black.
  const Probe probes[] = {
      {10, 10, 0xFF0000}, {12, 12, 0xFF0000}, {13, 10, 0x808080}, {107, 12, 0x00FF00}, {106, 12, 0x808080},
      {10, 37, 0x0000FF}, {109, 39, 0xFFFF00}, {60, 25, 0xFFFFFF}, {60, 39, 0x808080}, {9, 9, 0x000000},
      {110, 40, 0x000000},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    EXPECT_EQ(s.At(p.x, p.y), p.rgb);
  }
  // Into 5 x 5 only corners show: 2 pixels of the left and top ones, 3 of the right and bottom.
  Surface small(5, 5);
  element.DrawOn(small.DC(), TRect{0, 0, 5, 5}, 255);
  EXPECT_EQ(small.At(1, 1), 0xFF0000u);
  EXPECT_EQ(small.At(2, 1), 0x00FF00u);
  EXPECT_EQ(small.At(1, 2), 0x0000FFu);
  EXPECT_EQ(small.At(4, 4), 0xFFFF00u);
}

TEST(SkinnedRect, TheCacheIsRenderedOncePerSizeAndOnlyWhenVisible) {
  auto owned = FixtureElement();
  TqzSkinnedRect& element = *owned;
  EXPECT_EQ(element.GetCacheBitmap(), nullptr);
  Surface s(120, 50);
  element.DrawOn(s.DC(), TRect{0, 0, 40, 30}, 255);
  GpBitmap* first = element.GetCacheBitmap();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(element.GetLastSize(), (TSize{40, 30}));
  // The same size elsewhere keeps the cache and draws it there.
  element.DrawOn(s.DC(), TRect{50, 10, 90, 40}, 255);
  EXPECT_EQ(element.GetCacheBitmap(), first);
  EXPECT_EQ(s.At(50, 10), 0xFF0000u);
  // A size drawn off the surface is taken but not rendered; the next visible draw renders it.
  element.DrawOn(s.DC(), TRect{500, 500, 520, 520}, 255);
  // GetSize is the size last asked for, GetLastSize the one the cache was rendered at; after a
  // draw off the surface they differ.
  EXPECT_EQ(element.GetSize(), (TSize{20, 20}));
  EXPECT_EQ(element.GetLastSize(), (TSize{40, 30}));
  element.DrawOn(s.DC(), TRect{0, 0, 20, 20}, 255);
  EXPECT_EQ(element.GetLastSize(), (TSize{20, 20}));
  EXPECT_EQ(s.At(19, 19), 0xFFFF00u);
}

// On white, blue shows how much of the target remains. Alpha 128 alone leaves about 127 of 255.
// Half-opaque pixels drawn with constant alpha 128 cover about 64, which leaves 191, or 0xBF.
TEST(SkinnedRect, BlendsPixelAlphaAndConstantAlphaOntoTheTarget) {
  // Left half opaque red, right half red at half opacity.
  GpBitmap* image = MakeBitmap(4, 4, [](Integer x, Integer) { return x < 2 ? 0xFFFF0000u : 0x80FF0000u; });
  TqzSkinnedRect element(false);
  element.LoadFromImage(image, TRect{0, 0, 4, 4}, TRect{0, 0, 0, 0});
  GdipDisposeImage(image);
  Surface s(4, 4, clWhite);
  element.DrawOn(s.DC(), TRect{0, 0, 4, 4}, 255);
  EXPECT_EQ(s.At(0, 0), 0xFF0000u);
  EXPECT_NEAR(static_cast<int>(s.At(3, 0) & 0xFF), 0x7F, 2);  // white showing through half
  Surface faded(4, 4, clWhite);
  element.DrawOn(faded.DC(), TRect{0, 0, 4, 4}, 128);
  EXPECT_EQ(element.GetAlphaValue(), 128);
  EXPECT_NEAR(static_cast<int>(faded.At(0, 0) & 0xFF), 0x7F, 2);
  EXPECT_NEAR(static_cast<int>(faded.At(3, 0) & 0xFF), 0xBF, 2);
}

TEST(SkinnedRect, EmptyOrInvertedTargetsChangeOnlyTheAlphaAndNoDrawDrawsNothing) {
  auto owned = FixtureElement();
  TqzSkinnedRect& element = *owned;
  Surface s(20, 20);
  element.DrawOn(s.DC(), TRect{0, 0, 10, 10}, 255);
  // One target has no width, one has its right before its left and one its bottom above its top.
  // The size stays at the 10 x 10 of the draw before.
  for (const TRect& r : {TRect{5, 5, 5, 15}, TRect{15, 5, 5, 15}, TRect{5, 15, 15, 5}}) {
    element.DrawOn(s.DC(), r, 77);
    EXPECT_EQ(element.GetAlphaValue(), 77);
    EXPECT_EQ(element.GetSize(), (TSize{10, 10}));
  }
  Surface untouched(20, 20);
  FixtureElement(true)->DrawOn(untouched.DC(), TRect{0, 0, 20, 20}, 255);
  EXPECT_EQ(untouched.At(1, 1), 0u);
}

// Rendering the cache runs inside a paint: a size the library cannot make a bitmap of draws
// nothing rather than raising, and the element draws again at a size it can.
TEST(SkinnedRect, ASizeTooLargeToRenderDrawsNothingAndRaisesNothing) {
  auto owned = FixtureElement();
  TqzSkinnedRect& element = *owned;
  Surface s(40, 20);
  // The target starts on the surface, so it counts as visible and rendering is really tried,
  // unlike a target wholly outside.
  EXPECT_NO_THROW(element.DrawOn(s.DC(), TRect{0, 0, 100000, 20}, 255));
  EXPECT_EQ(element.GetCacheBitmap(), nullptr);
  EXPECT_EQ(s.At(1, 1), 0u);
  element.DrawOn(s.DC(), TRect{0, 0, 20, 20}, 255);
  EXPECT_EQ(s.At(1, 1), 0xFF0000u);
}

TEST(BarSkin, DuplicateIdsAndNamesAreRefusedAndTheRefusedPartIsNotAdded) {
  FixtureImage fixture;
  TqzCustomBarSkin skin("Test");
  const TRect source{0, 0, 4, 4};
  EXPECT_EQ(skin.AddPart(fixture.image, source, InterpolationModeDefault, "TAB", 1), 0);
  EXPECT_EQ(skin.AddPart(fixture.image, source, InterpolationModeDefault, "", -1), 1);
  EXPECT_EQ(skin.AddPart(fixture.image, source, InterpolationModeDefault, "", -1), 2);  // -1 never clashes
  struct Case {
    const char* name;
    Integer id;
    const char* message;
  };
  // "Tab" clashes with "TAB", so names are compared without regard to case, and the message quotes
  // the name as it was passed. "Other" is new, but its ID 1 belongs to the first part.
  const Case cases[] = {{"Tab", 5, "ERROR: Duplicate part's name = \"Tab\""},
                        {"Other", 1, "ERROR: Duplicate part's ID = 1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      skin.AddPart(fixture.image, source, InterpolationModeDefault, c.name, c.id);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  EXPECT_EQ(skin.GetCount(), 3);
  EXPECT_EQ(skin.AddElement(nullptr), -1);
  auto part = skin.GetPart(2);
  EXPECT_EQ(part->GetContentMargins(), (TRect{0, 0, 0, 0}));
  skin.AddPartWithTopBottom(fixture.image, TRect{0, 0, 20, 20}, InterpolationModeNearestNeighbor, "Band", 7, 3, 4);
  // Just the top and bottom margins are given, so left and right are 0 and the part stretches
  // across its full width.
  EXPECT_EQ(skin.GetPart(3)->GetMargins(), (TRect{0, 3, 0, 4}));
  EXPECT_EQ(skin.GetPart(3)->GetInterpolationMode(), InterpolationModeNearestNeighbor);
}

class PermanentSkin : public TqzCustomBarSkin {
 public:
  using TqzCustomBarSkin::TqzCustomBarSkin;
  // Makes RemoveSkin refuse this skin.
  bool IsPermanent() override { return true; }
};

TEST(BarSkinManager, RegistersNamesOnceInAnyCaseAndKeepsPermanentSkins) {
  TqzBarSkinManager manager;
  auto* first = new TqzCustomBarSkin("Scheme");
  EXPECT_EQ(manager.AddSkin(first), 0);
  TqzCustomBarSkin sameName("SCHEME"), noName("");
  EXPECT_EQ(manager.AddSkin(&sameName), -1);
  EXPECT_EQ(manager.AddSkin(&noName), -1);
  EXPECT_EQ(manager.AddSkin(nullptr), -1);
  EXPECT_EQ(manager.GetSkinCount(), 1);
  EXPECT_EQ(manager.FindSkin("sChEmE"), first);
  EXPECT_EQ(manager.FindSkin("Other"), nullptr);
  auto* permanent = new PermanentSkin("Fixed");
  EXPECT_EQ(manager.AddSkin(permanent), 1);
  EXPECT_FALSE(manager.RemoveSkin(permanent));
  EXPECT_EQ(manager.GetSkinCount(), 2);
  TqzCustomBarSkin stranger("Stranger");
  EXPECT_TRUE(manager.RemoveSkin(&stranger));  // removable, but not registered: left alone
  EXPECT_TRUE(manager.RemoveSkin(first));
  EXPECT_EQ(manager.GetSkinCount(), 1);
  // With the first skin gone, the permanent one has moved from index 1 to 0.
  EXPECT_EQ(manager.GetSkin(0), permanent);
  // With one skin left, -1 and 1 are the nearest indexes outside the list.
  for (Integer index : {-1, 1}) {
    SCOPED_TRACE(index);
    try {
      manager.GetSkin(index);
      ADD_FAILURE() << "no exception";
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), Format("List index out of bounds (%d)", index));
    }
  }
}

// Writes a small bitmap as PNG bytes.
std::vector<Byte> PngBytes() {
  GpBitmap* image = MakeBitmap(3, 2, [](Integer x, Integer) { return x == 0 ? 0xFF102030u : 0x40FFFFFFu; });
  TMemoryStream stream;
  // The encoder's ID is looked up first, as the save call below passes it on.
  EnsurePngEncoderId();
  TInterfacePtr<IStream> adapter(new TStreamAdapter(&stream));
  EXPECT_EQ(GdipSaveImageToStream(image, adapter.Get(), &PngEncoderId(), nullptr), Ok);
  GdipDisposeImage(image);
  const Byte* data = static_cast<const Byte*>(stream.GetMemory());
  // The bytes are copied because the stream's memory goes with the stream.
  return std::vector<Byte>(data, data + stream.GetSize());
}

TEST(LoadPngBitmap, LoadsAPngAndRefusesDamagedBytesWithTheLibraryAssertion) {
  std::vector<Byte> bytes = PngBytes();
  TMemoryStream good;
  good.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
  // Writing leaves the position at the end, so the stream is rewound for the loader.
  good.SetPosition(0);
  GpBitmap* bitmap = LoadPngBitmap(&good);
  ASSERT_NE(bitmap, nullptr);
  UINT w = 0, h = 0;
  GdipGetImageWidth(bitmap, &w);
  GdipGetImageHeight(bitmap, &h);
  EXPECT_EQ(w, 3u);
  EXPECT_EQ(h, 2u);
  GdipDisposeImage(bitmap);

  // Three kinds of damage: a file cut in half, the 8-byte PNG signature followed by 40 bytes of
  // filler, and an empty stream.
  for (size_t cut : {bytes.size() / 2, size_t{8}, size_t{0}}) {
    SCOPED_TRACE(cut);
    std::vector<Byte> damaged(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    if (cut == 8) damaged.insert(damaged.end(), 40, Byte{0x5A});
    TMemoryStream stream;
    if (!damaged.empty()) stream.WriteBuffer(damaged.data(), static_cast<Integer>(damaged.size()));
    stream.SetPosition(0);
    EXPECT_THROW(LoadPngBitmap(&stream), EAssertionFailed);
  }
}

TEST(BarSkinWithoutGraphicsLibrary, NoSkinIsAcceptedAndNoPngIsLoaded) {
  const ModuleExport partial[] = {{"GdipAlloc", ExportOf(&::GdipAlloc)}};
  UnloadGdiPlus();
  RegisterModule("gdiplus", partial);
  TqzBarSkinManager manager;
  TqzCustomBarSkin skin("Scheme");
  const Integer index = manager.AddSkin(&skin);
  TMemoryStream stream;
  GpBitmap* bitmap = LoadPngBitmap(&stream);
  // The real library is restored before the first check, so a failing check cannot leave later
  // tests without it.
  UnloadGdiPlus();
  GdiPlusStart();
  ASSERT_TRUE(GdiPlusReady());
  EXPECT_EQ(index, -1);
  EXPECT_EQ(bitmap, nullptr);
}

}  // namespace
