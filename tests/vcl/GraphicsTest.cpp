/*
 * Checks the graphics classes by drawing into memory bitmaps and reading back pixels, handles and
 * canvas state, then by passing pictures and fonts through streams, form text and files.
 * PaintBitmap gives the pixel tests a known background, and TPictureHolder gives the streaming
 * tests a component with something to publish. The registered picture formats are shared between
 * tests: the one that unregisters the JPEG class has to register it again, because the filter test
 * expects its entries.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include <unistd.h>

#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "vcl/Graphics.h"
#include "vcl/Jpeg.h"

namespace {

// A component publishing a picture and a font, to stream them as forms do.
class TPictureHolder : public TComponent {
  TAVREN_CLASS(TPictureHolder, TComponent)
 public:
  using TComponent::TComponent;
  TPicture* GetPicture() { return &FPicture; }
  // The setters hand Value to Assign on the holder's own member, so the pointer GetPicture returns
  // stays the same for the holder's whole life.
  void SetPicture(TPicture* Value) { FPicture.Assign(Value); }
  TFont* GetFont() { return &FFont; }
  void SetFont(TFont* Value) { FFont.Assign(Value); }

 private:
  TPicture FPicture;
  TFont FFont;
};

// The process id keeps test runs that go on at the same time from using each other's files.
// Nothing here deletes the file, so the calling test does.
std::string TempFile(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("tavren-vclgfx-" + std::to_string(getpid()) + "-" + name)).string();
}

// The brush keeps the background colour afterwards, so a later fill uses it until the test sets
// another one.
void PaintBitmap(TBitmap& bitmap, Integer w, Integer h, TColor background) {
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(w, h);
  bitmap.GetCanvas()->GetBrush()->SetColor(background);
  bitmap.GetCanvas()->FillRect(Rect(0, 0, w, h));
}

}  // namespace

// The names given here are the ones that appear in form text, as in "Font.Charset" and
// "Picture.Data".
TAVREN_CLASS_IMPL_PUBLISHED(TPictureHolder, PROPERTY(Font), PROPERTY(Picture))

TEST(Graphics, ColorToRGBResolvesSystemColours) {
  struct Case { TColor color; COLORREF rgb; };
  // System colours are compared with what GetSysColor reports, so the test does not depend on a
  // colour scheme. clNone must come back with its high bits intact.
  const Case kCases[] = {{clRed, 0x0000FF},
                         {clMoneyGreen, 0xC0DCC0},
                         {clBtnFace, GetSysColor(COLOR_BTNFACE)},
                         {clWindow, GetSysColor(COLOR_WINDOW)},
                         {clHighlight, GetSysColor(COLOR_HIGHLIGHT)},
                         {clNone, 0x1FFFFFFF}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.color);
    EXPECT_EQ(ColorToRGB(c.color), c.rgb);
  }
}

TEST(Graphics, FontSizeAndHeightFollowPixelsPerInch) {
  struct Case { Integer size; Integer height; };
  // The heights are -size * 96 / 72, rounded: size 8 gives -10.67, so -11, and size 10 gives
  // -13.33, so -13. Going back, 13 * 72 / 96 is 9.75, which rounds to 10 again, so GetSize returns
  // what was set.
  const Case kCases[] = {{8, -11}, {9, -12}, {10, -13}, {12, -16}, {24, -32}};
  TFont font;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.size);
    font.SetSize(c.size);
    EXPECT_EQ(font.GetHeight(), c.height);
    EXPECT_EQ(font.GetSize(), c.size);
  }
  // A size whose height no Integer holds gets the largest height, not a font one pixel high.
  font.SetSize(std::numeric_limits<Integer>::max());
  EXPECT_EQ(font.GetHeight(), -std::numeric_limits<Integer>::max());
  // A negative size turns the sign round: the height is positive and stops at the same magnitude.
  font.SetSize(-std::numeric_limits<Integer>::max());
  EXPECT_EQ(font.GetHeight(), std::numeric_limits<Integer>::max());
}

TEST(Graphics, FontHandleIsRemadeOnChangeAndAdoptedFromLogFont) {
  TFont font;
  int changes = 0;
  struct Counter : TObject {
    int* n;
    void Bump(TObject*) { ++*n; }
  } counter;
  counter.n = &changes;
  font.SetOnChange(MakeEvent<&Counter::Bump>(&counter));
  // Making the handle must not count as a change: the event is already connected, yet the count is
  // 1 only after SetStyle.
  HFONT first = font.GetHandle();
  EXPECT_EQ(font.GetHandle(), first);  // cached
  font.SetStyle({fsBold});
  EXPECT_EQ(changes, 1);
  LOGFONT lf;
  ASSERT_EQ(GetObject(font.GetHandle(), sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  // -11 is the height of size 8, which a new font has without any SetSize.
  EXPECT_EQ(lf.lfHeight, -11);

  LOGFONT rotated = lf;
  // Angles are in tenths of a degree, so 900 is a quarter turn.
  rotated.lfEscapement = rotated.lfOrientation = 900;
  rotated.lfItalic = 1;
  std::strcpy(rotated.lfFaceName, "Arial");
  HFONT handle = CreateFontIndirect(&rotated);
  // The font takes over this very handle and reads orientation, name and style back from it. All
  // of that together raises the change count by one, from 1 to 2.
  font.SetHandle(handle);
  EXPECT_EQ(font.GetHandle(), handle);
  EXPECT_EQ(font.GetOrientation(), 900);
  EXPECT_EQ(font.GetName(), "Arial");
  EXPECT_TRUE(font.GetStyle().Contains(fsItalic));
  EXPECT_EQ(changes, 2);
}

TEST(Graphics, CanvasSelectsObjectsOnlyWhenADrawingCallNeedsThem) {
  TBitmap bitmap;
  PaintBitmap(bitmap, 8, 8, clWhite);
  TCanvas* canvas = bitmap.GetCanvas();
  // PaintBitmap has already drawn with this canvas. Refresh comes first so that the flags checked
  // below stem from the FillRect in this test.
  canvas->Refresh();
  canvas->GetBrush()->SetColor(clRed);
  canvas->FillRect(Rect(0, 0, 4, 4));
  EXPECT_TRUE(canvas->GetState().Contains(csBrushValid));
  EXPECT_FALSE(canvas->GetState().Contains(csFontValid));
  EXPECT_FALSE(canvas->GetState().Contains(csPenValid));
  EXPECT_EQ(canvas->GetPixel(1, 1), clRed);

  // A change deselects the brush; the next call selects the new one.
  canvas->GetBrush()->SetColor(clBlue);
  EXPECT_FALSE(canvas->GetState().Contains(csBrushValid));
  canvas->FillRect(Rect(0, 0, 2, 2));
  EXPECT_EQ(canvas->GetPixel(0, 0), clBlue);
  // (3, 3) is outside the 2 x 2 blue fill, so it still shows the earlier red one.
  EXPECT_EQ(canvas->GetPixel(3, 3), clRed);

  // Setting a clear brush's colour makes it solid, also when the colour is the one it had.
  canvas->GetBrush()->SetStyle(bsClear);
  canvas->GetBrush()->SetColor(clBlue);
  EXPECT_EQ(canvas->GetBrush()->GetStyle(), bsSolid);
  canvas->FillRect(Rect(0, 0, 4, 4));
  EXPECT_EQ(canvas->GetPixel(3, 3), clBlue);

  canvas->GetFont()->SetColor(clLime);
  // The width is not used; the call is here because measuring text needs the font selected, which
  // also brings the text colour to the device context.
  canvas->TextWidth("Wg");
  EXPECT_TRUE(canvas->GetState().Contains(csFontValid));
  EXPECT_EQ(GetTextColor(canvas->GetHandle()), static_cast<COLORREF>(clLime));

  canvas->GetPen()->SetColor(clRed);
  canvas->GetPen()->SetMode(pmXor);
  canvas->MoveTo(0, 7);
  // Row 7 is still white, as the fills reached only rows 0 to 3. Red 0x0000FF xor white 0xFFFFFF
  // is 0xFFFF00, which is clAqua.
  canvas->LineTo(8, 7);
  EXPECT_EQ(GetROP2(canvas->GetHandle()), R2_XORPEN);
  EXPECT_EQ(canvas->GetPixel(5, 7), clAqua);  // red xor white
}

TEST(Graphics, PenModesMapToMixesInTableOrder) {
  // The table is indexed by the mode's ordinal, so its order must match TPenMode from pmBlack, at
  // 0, to pmNotXor.
  const int kExpected[] = {R2_BLACK,       R2_WHITE,      R2_NOP,         R2_NOT,         R2_COPYPEN,   R2_NOTCOPYPEN,
                           R2_MERGEPENNOT, R2_MASKPENNOT, R2_MERGENOTPEN, R2_MASKNOTPEN,  R2_MERGEPEN,  R2_NOTMERGEPEN,
                           R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,      R2_NOTXORPEN};
  for (int mode = pmBlack; mode <= pmNotXor; ++mode) EXPECT_EQ(PenModeToRop2(TPenMode(mode)), kExpected[mode]);
}

TEST(Graphics, CanvasWithoutDeviceContextRefusesToDraw) {
  TCanvas canvas;
  // A canvas made on its own has no device context behind it, so drawing must raise an exception
  // instead of being dropped silently.
  EXPECT_THROW(canvas.FillRect(Rect(0, 0, 1, 1)), EInvalidOperation);
}

TEST(Graphics, BitmapScanLinesAreThePixelsTheCanvasSees) {
  struct Case { TPixelFormat format; int bytes; };
  const Case kCases[] = {{pf24bit, 3}, {pf32bit, 4}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.format);
    TBitmap bitmap;
    bitmap.SetPixelFormat(c.format);
    bitmap.SetSize(5, 3);
    // Row 2 is the bottom row of three, as rows count from the top. Pixel 4 starts at byte 12 with
    // 3 bytes a pixel and at byte 16 with 4.
    auto* row = static_cast<Byte*>(bitmap.GetScanLine(2));
    row[4 * c.bytes + 0] = 0x10;  // B
    row[4 * c.bytes + 1] = 0x20;  // G
    row[4 * c.bytes + 2] = 0x30;  // R
    // Memory holds blue, green, red, while a colour value has blue in its high byte, so the bytes
    // 10 20 30 read as 0x102030.
    EXPECT_EQ(bitmap.GetCanvas()->GetPixel(4, 2), 0x102030);
    bitmap.GetCanvas()->SetPixel(0, 0, clBlue);
    // The other direction: what the canvas draws shows in the row's memory, with blue as the first
    // byte.
    EXPECT_EQ(static_cast<Byte*>(bitmap.GetScanLine(0))[0], 0xFF);
    EXPECT_THROW(bitmap.GetScanLine(3), EInvalidGraphicOperation);
    EXPECT_THROW(bitmap.GetScanLine(-1), EInvalidGraphicOperation);
  }
}

TEST(Graphics, BitmapKeepsPixelsThroughResizeFormatChangeAndDormant) {
  TBitmap bitmap;
  PaintBitmap(bitmap, 4, 4, clRed);
  bitmap.GetCanvas()->GetBrush()->SetColor(clYellow);
  // The brush was made yellow before this call, since growing from 4 x 4 to 6 x 5 paints the added
  // column and row strips with it.
  bitmap.SetSize(6, 5);
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(3, 3), clRed);
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(5, 4), clYellow);  // new pixels take the brush's colour
  bitmap.SetPixelFormat(pf24bit);
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(0, 0), clRed);
  bitmap.Dormant();
  // Asked before the canvas is used again, because the pixel read below needs a handle once more.
  // Size and pixels must outlast the handle.
  EXPECT_FALSE(bitmap.HandleAllocated());
  EXPECT_EQ(bitmap.GetWidth(), 6);
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(2, 2), clRed);
  bitmap.SetMonochrome(true);
  EXPECT_EQ(bitmap.GetPixelFormat(), pf1bit);
  EXPECT_THROW(bitmap.SetPixelFormat(pf16bit), EInvalidGraphicOperation);
}

TEST(Graphics, TransparentColourIsTheBottomLeftPixelUntilFixed) {
  TBitmap bitmap;
  PaintBitmap(bitmap, 3, 3, clLime);
  bitmap.GetCanvas()->SetPixel(0, 2, clFuchsia);
  // (0, 2) is the bottom left of three rows, so the fuchsia pixel set there is the key colour.
  EXPECT_EQ(bitmap.GetTransparentColor(), clFuchsia);
  // Setting a colour also switches the mode to tmFixed. From here lime is the key and the fuchsia
  // corner is drawn like any other pixel.
  bitmap.SetTransparentColor(clLime);
  EXPECT_EQ(bitmap.GetTransparentMode(), tmFixed);

  // Drawn transparently, the lime pixels leave the destination alone.
  bitmap.SetTransparent(true);
  TBitmap target;
  PaintBitmap(target, 3, 3, clNavy);
  target.GetCanvas()->Draw(0, 0, &bitmap);
  EXPECT_EQ(target.GetCanvas()->GetPixel(1, 1), clNavy);
  EXPECT_EQ(target.GetCanvas()->GetPixel(0, 2), clFuchsia);
}

TEST(Graphics, BrushCopyPaintsTheKeyColourWithTheBrush) {
  TBitmap source;
  PaintBitmap(source, 2, 1, clRed);
  source.GetCanvas()->SetPixel(1, 0, clLime);
  TBitmap target;
  PaintBitmap(target, 2, 1, clWhite);
  TCanvas* canvas = target.GetCanvas();
  canvas->GetBrush()->SetColor(clBlue);
  // The key pixel takes the brush's blue. Had it been skipped, as in a transparent Draw, the
  // target's white would show there.
  canvas->BrushCopy(Rect(0, 0, 2, 1), &source, Rect(0, 0, 2, 1), clLime);
  EXPECT_EQ(canvas->GetPixel(0, 0), clRed);
  EXPECT_EQ(canvas->GetPixel(1, 0), clBlue);
}

TEST(Graphics, PictureAndFontRoundTripThroughFormText) {
  TPictureHolder holder(nullptr);
  holder.SetName("Holder");
  // Style and charset are changed from the font's defaults so that there is something to find in
  // the text and to recognise in the copy.
  holder.GetFont()->SetStyle({fsBold, fsUnderline});
  holder.GetFont()->SetCharset(RUSSIAN_CHARSET);
  TBitmap* bitmap = holder.GetPicture()->GetBitmap();
  PaintBitmap(*bitmap, 3, 2, clTeal);
  bitmap->GetCanvas()->SetPixel(2, 1, clYellow);
  const String text = WriteComponentToText(&holder);
  EXPECT_NE(text.find("Font.Charset = RUSSIAN_CHARSET"), String::npos) << text;
  EXPECT_NE(text.find("Font.Style = [fsBold, fsUnderline]"), String::npos) << text;
  // The picture's data names its class first: a length byte and "TBitmap".
  EXPECT_NE(text.find("Picture.Data = {\n    07544269746D6170"), String::npos) << text;

  TPictureHolder copy(nullptr);
  ReadComponentFromText(text, &copy);
  EXPECT_EQ(copy.GetFont()->GetCharset(), RUSSIAN_CHARSET);
  EXPECT_TRUE(copy.GetFont()->GetStyle().Contains(fsUnderline));
  TGraphic* graphic = copy.GetPicture()->GetGraphic();
  ASSERT_NE(graphic, nullptr);
  // The class is asserted before the cast below, which does no check of its own.
  ASSERT_EQ(graphic->ClassName(), "TBitmap");
  auto* read = static_cast<TBitmap*>(graphic);
  EXPECT_EQ(read->GetWidth(), 3);
  // The odd pixel is in the last column of the last row, so rows read upside down or cut short
  // would show.
  EXPECT_EQ(read->GetCanvas()->GetPixel(2, 1), clYellow);
  EXPECT_EQ(read->GetCanvas()->GetPixel(0, 0), clTeal);
}

TEST(Graphics, TheRestOfAStreamIsReadInPlaceFromMemoryAndCopiedFromAFile) {
  const std::string path = TempFile("rest.bin");
  { std::ofstream(path, std::ios::binary) << "header:payload"; }
  TStringStream owned("header:payload");
  const char bytes[] = "header:payload";
  // 14 leaves out the terminating zero. "header:" takes 7 bytes, so the payload runs from 7 to 14.
  TReadOnlyMemoryStream borrowed(bytes, 14);
  // The temporary that wrote the file closed it at the end of its statement, so the bytes are
  // there to be opened.
  TFileStream file(path, fmOpenRead);
  struct Case {
    TStream* stream;
    const void* memory;  // where the bytes lie when they are read in place; nil: a copy
  };
  for (const Case& c : {Case{&owned, owned.GetMemory()}, Case{&borrowed, bytes}, Case{&file, nullptr}}) {
    SCOPED_TRACE(c.stream->ClassName());
    c.stream->SetPosition(7);
    // Takes everything from the current position on and leaves the stream at its end, whether the
    // bytes were copied or not.
    TStreamRest rest(c.stream);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rest.Data()), rest.Size()), "payload");
    // For the file there is no address to expect, so only the contents are compared.
    if (c.memory) {
      EXPECT_EQ(rest.Data(), static_cast<const Byte*>(c.memory) + 7);
    }
    EXPECT_EQ(c.stream->GetPosition(), 14);
    EXPECT_EQ(rest.Take(), std::vector<Byte>(bytes + 7, bytes + 14));
    EXPECT_TRUE(TStreamRest(c.stream).Empty());  // nothing is left after the end
  }
  std::filesystem::remove(path);
}

TEST(Graphics, DamagedPictureDataIsRefused) {
  // "TBitmap", then a length beyond the data; "TBitmap", then a body that is no bitmap; an
  // unknown class.
  const char* kBlobs[] = {"07544269746D6170E8030000424D", "07544269746D617004000000424D4D4D",
                          "0354787A00"};
  for (const char* blob : kBlobs) {
    SCOPED_TRACE(blob);
    TPictureHolder holder(nullptr);
    // The data goes in through the form reader, so the test covers the path a form takes, and an
    // error in the picture has to come out of the reader.
    const String text = String("object Holder: TPictureHolder\n  Picture.Data = {") + blob + "}\nend\n";
    EXPECT_ANY_THROW(ReadComponentFromText(text, &holder));
    // No half-read graphic may stay behind in the picture after the failure.
    EXPECT_EQ(holder.GetPicture()->GetGraphic(), nullptr);
  }
}

TEST(Graphics, PictureChoosesTheClassByExtensionAndNamesItInFormData) {
  TBitmap bitmap;
  PaintBitmap(bitmap, 4, 4, clMaroon);
  // The upper-case extension checks that the class is found regardless of case.
  const std::string bmp = TempFile("p.BMP"), jpg = TempFile("p.jpg"), odd = TempFile("p.xyz");
  bitmap.SaveToFile(bmp);
  TJPEGImage jpeg;
  jpeg.Assign(&bitmap);
  jpeg.SaveToFile(jpg);
  // The contents do not matter: .xyz belongs to no registered class, so the load fails on the
  // name.
  std::ofstream(odd) << "x";

  TPicture picture;
  picture.LoadFromFile(bmp);
  ASSERT_NE(picture.GetGraphic(), nullptr);
  EXPECT_EQ(picture.GetGraphic()->ClassName(), "TBitmap");
  picture.LoadFromFile(jpg);
  EXPECT_EQ(picture.GetGraphic()->ClassName(), "TJPEGImage");
  EXPECT_EQ(picture.GetWidth(), 4);
  EXPECT_THROW(picture.LoadFromFile(odd), EInvalidGraphic);
  // The extension still leads to TBitmap, so this time it is the contents that are refused.
  std::ofstream(bmp, std::ios::trunc) << "BM broken";
  EXPECT_THROW(picture.LoadFromFile(bmp), EInvalidGraphic);
  EXPECT_EQ(picture.GetGraphic()->ClassName(), "TJPEGImage");  // a failed load keeps the picture

  // This changes the list for the whole process, not just for this picture. Without the JpegStart
  // call below, the filter test would miss its JPEG entries.
  TPicture::UnregisterGraphicClass(TJPEGImage::ClassInfo());
  EXPECT_FALSE(TPicture::FileFormatClass(".jpg"));
  // The extension is found without its dot and in capitals.
  EXPECT_TRUE(TPicture::FileFormatClass("BMP"));
  JpegStart();  // as the unit start left it
  for (const auto& f : {bmp, jpg, odd}) std::filesystem::remove(f);
}

TEST(Graphics, FiltersAndExtensionsComeFromTheRegisteredFormats) {
  // Asking for the base class collects the formats of its descendants, with one joint entry in
  // front. A class with several extensions gets one entry for each.
  EXPECT_EQ(GraphicFilter(TGraphic::ClassInfo()),
            "All (*.bmp;*.ico;*.jpg;*.jpeg)|*.bmp;*.ico;*.jpg;*.jpeg|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|"
            "JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg");
  // The joint entry is there even when a single format matches.
  EXPECT_EQ(GraphicFilter(TBitmap::ClassInfo()), "All (*.bmp)|*.bmp|Bitmaps (*.bmp)|*.bmp");
  EXPECT_EQ(GraphicFileMask(TIcon::ClassInfo()), "*.ico");
  // Of the two JPEG extensions this gives the one listed last in the filter.
  EXPECT_EQ(GraphicExtension(TJPEGImage::ClassInfo()), "jpeg");
  // TMetafile has no entry in the filter above, so there is no extension to return.
  EXPECT_EQ(GraphicExtension(TMetafile::ClassInfo()), "");

  TMetafile metafile;
  TMemoryStream data;
  data.WriteBuffer("\xD7\xCD\xC6\x9A", 4);
  // Writing leaves the position at the end; without going back, the load would fail for want of
  // data and never look at these bytes.
  data.SetPosition(0);
  EXPECT_THROW(metafile.LoadFromStream(&data), EInvalidGraphic);
  EXPECT_TRUE(metafile.GetEmpty());
}
