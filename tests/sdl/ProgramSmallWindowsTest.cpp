// Two small places of the converter, looked at on the screen as a person sees them: the editor of
// a destination name keeps to its row, so the next row's name stays in sight; and the About
// window's link, where no web browser opens it, brings up a box over the About window that shows
// the address, copies itself with Ctrl+C and goes with Enter, the About window with it.

#include <string>
#include <vector>

#include "MediaFixture.h"
#include "ProgramDesktop.h"
#include "ScreenPoints.h"
#include "app/About.h"
#include "app/AppWindows.h"
#include "app/Main.h"
#include "app/VideoListVw.h"
#include "core/Global.h"
#include "core/VideoList.h"
#include "user/Clipboard.h"
#include "user/Shell.h"

namespace {

// The screen's pixels of a rectangle, row by row.
std::vector<uint32_t> SmallWindowsScreenPixels(XDriver& x, const RECT& area) {
  std::vector<uint32_t> pixels;
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int column = area.Left; column < area.Right; ++column) pixels.push_back(x.Pixel({column, y}));
  return pixels;
}

}  // namespace

TEST_F(ProgramUnderOpenbox, TheDestinationEditorLeavesTheNextRowsNameInSight) {
  const std::string clip = Folder().File("clip.mp4");
  Make(clip, "-f lavfi -i testsrc2=size=320x240:rate=25:duration=1 -c:v libx264 -pix_fmt yuv420p");
  for (int i = 0; i < 4; ++i) GlobalVideoList->AddFile(GlobalMediaInfo, clip);
  // The second row's destination is edited; the third row's (not selected before nor after)
  // must show as it did, but for the two pixels the editor reaches below its own row.
  const POINT edited = FileCellPoint(FormMain->FrameFileList, 1, 3);
  const POINT next = FileCellPoint(FormMain->FrameFileList, 2, 3);
  const int rowHeight = FileCellPoint(FormMain->FrameFileList, 3, 3).Y - next.Y;
  const int nextTop = next.Y - rowHeight / 2;
  const RECT nextName{next.X - 8, nextTop + 2, next.X + 80, nextTop + rowHeight};
  EXPECT_TRUE(DriveProgram([&](XDriver& x) {
    ExpectScreenShowsWhatWasPainted(x, "four-rows");
    const std::vector<uint32_t> before = SmallWindowsScreenPixels(x, nextName);
    x.Click(edited);
    EXPECT_TRUE(x.WaitFor([&] {
      return Program().Ask<bool>([] {
        auto* editor = dynamic_cast<TControl*>(FormMain->FrameFileList->FindComponent("Edit"));
        return editor && editor->GetVisible();
      });
    })) << "no editor over the destination";
    ExpectScreenShowsWhatWasPainted(x, "destination-editor");
    EXPECT_EQ(SmallWindowsScreenPixels(x, nextName), before) << "the editor covers the next row's name";
  }));
}

TEST_F(ProgramUnderOpenbox, TheHomeLinkWithoutABrowserShowsTheAddressOverAbout) {
  const TShellExecuteHandler before = SetShellExecuteHandler(
      [](HWND, const char*, const char*, const char*, const char*, int) { return reinterpret_cast<HINSTANCE>(SE_ERR_NOASSOC); });
  const std::string main = MainTitle();
  const POINT about = CommandButtonPoint(FormMain, "About");
  const std::string address = FormAbout->lblHome->GetCaption();
  EXPECT_TRUE(DriveProgram([&](XDriver& x) {
    x.Click(about);
    ASSERT_NE(WaitForTitle(x, "About"), 0u) << "no About window";
    x.Click(Program().Ask<POINT>([] { return ToScreen(FormAbout->lblHome, 3, 3); }));
    ASSERT_NE(WaitForTitle(x, "Information"), 0u) << "nothing said the address was not opened";
    ExpectInFront(x, "Information", "About", true);
    ExpectScreenShowsWhatWasPainted(x, "home-not-opened");
    Program().Run([] { SetClipboardString(nullptr, ""); });
    x.Hold("Control_L", true);
    x.Key("c");
    x.Hold("Control_L", false);
    EXPECT_TRUE(x.WaitFor([&] {
      return Program().Ask<bool>([&] {
        String copied;
        return GetClipboardString(nullptr, copied) && copied.find(address) != String::npos;
      });
    })) << "Ctrl+C did not copy the address";
    x.Key("Return");
    EXPECT_TRUE(x.WaitFor([&] { return x.FindWindow("Information") == 0 && x.FindWindow("About") == 0; }))
        << "the box or the About window stayed";
    ExpectInFront(x, main, "", false);
  }));
  SetShellExecuteHandler(before);
}
