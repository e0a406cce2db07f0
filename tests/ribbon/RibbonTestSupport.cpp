/*
 * Saves test pictures as PNG files and builds the image list the ribbon fixtures share.
 * SaveScreenPicture copies a part of the composed screen into a surface and leaves the directory,
 * the encoding and the file to SaveRibbonPicture.
 */
#include "RibbonTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "rtl/Streams.h"
#include "toolkit/foundation/qzGDIPlusClasses.h"

bool SaveRibbonPicture(RibbonSurface& Surface, const std::string& Name) {
  const char* root = std::getenv("TAVREN_TEST_OUTPUT");
  // A variable that is set but empty counts as not set.
  if (!root || !*root) return false;
  std::filesystem::create_directories(root);
  // Changes the caller's own bitmap, so that no alpha left by the drawing makes the picture
  // see-through.
  Surface.bitmap.MakeOpaque();
  TqzPNGImage picture;
  picture.SetBitmap(&Surface.bitmap);
  TFileStream out((std::filesystem::path(root) / (Name + ".png")).string(), fmCreate);
  picture.SaveToStream(&out);
  return true;
}

bool SaveScreenPicture(const HeadlessBackend& AScreen, const TRect& R, const std::string& Name) {
  if (!std::getenv("TAVREN_TEST_OUTPUT")) return false;
  const PixelImage shot = AScreen.ComposeScreen();
  RibbonSurface surface(R.Width(), R.Height(), clBlack);
  // Clipped to the screen, so parts of R outside it stay black. With R.Left at -5, screen column 0
  // lands in surface column 5.
  for (Integer y = std::max<Integer>(R.Top, 0); y < std::min<Integer>(R.Bottom, shot.height); ++y)
    for (Integer x = std::max<Integer>(R.Left, 0); x < std::min<Integer>(R.Right, shot.width); ++x) {
      const uint32_t pixel = shot.pixels[size_t(y) * shot.width + x];
      // The shot has red in bits 16 to 23 and blue in the lowest byte, the reverse of a COLORREF.
      SetPixel(surface.DC(), x - R.Left, y - R.Top, RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
    }
  return SaveRibbonPicture(surface, Name);
}

TImageList* NewColourImages(TComponent* AOwner, Integer ASize, Integer AInset) {
  auto* images = new TImageList(AOwner);
  images->SetWidth(ASize);
  images->SetHeight(ASize);
  const TColor colours[] = {clNavy, clMaroon, clGreen, clTeal, clOlive, clPurple, clBlue, clRed};
  for (TColor colour : colours) {
    TBitmap image;
    image.SetSize(ASize, ASize);
    image.GetCanvas()->GetBrush()->SetColor(clFuchsia);
    image.GetCanvas()->FillRect(TRect(0, 0, ASize, ASize));
    image.GetCanvas()->GetBrush()->SetColor(colour);
    image.GetCanvas()->FillRect(TRect(AInset, AInset, ASize - AInset, ASize - AInset));
    // Fuchsia is the mask, so it cannot serve as one of the colours above.
    images->AddMasked(&image, clFuchsia);
  }
  return images;
}
