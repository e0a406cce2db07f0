// Files dragged from a file manager and dropped on the converter's main window as the desktop
// drops them (XDND, from a source on a connection of its own), under openbox.

#include <filesystem>
#include <string>
#include <vector>

#include "MediaFixture.h"
#include "ProgramDesktop.h"
#include "ScreenPoints.h"
#include "tests/xserver/XDropSource.h"
#include "app/AppWindows.h"
#include "app/Main.h"
#include "core/Global.h"
#include "core/VideoList.h"
#include "user/WindowPos.h"

namespace {

std::vector<std::string> Rows() {
  std::vector<std::string> rows;
  for (Integer i = 0; i < GlobalVideoList->GetCount(); ++i) rows.push_back(GlobalVideoList->GetPath(i));
  return rows;
}

}  // namespace

// A file and a folder dropped on the file list are added as Add adds them: the folder's media
// files (not its other files, not its subfolder's) in name order, the last row selected. While the
// about window stands over the main window, a drop on the main window adds nothing.
TEST_F(ProgramUnderOpenbox, AFileAndAFolderDroppedOnTheMainWindowAreAdded) {
  std::filesystem::create_directories(Folder().File("clips/sub"));
  Make(Folder().File("a.mp4"), "-f lavfi -i testsrc2=size=320x240:rate=25:duration=1 -c:v libx264 -pix_fmt yuv420p");
  for (const char* name : {"clips/b wav.wav", "clips/C.mp3", "clips/sub/d.wav"})
    Make(Folder().File(name), "-f lavfi -i sine=duration=1");
  Folder().Write("clips/notes.txt", "not media");
  const std::vector<std::string> expected = {Folder().File("a.mp4"), Folder().File("clips/b wav.wav"),
                                             Folder().File("clips/C.mp3")};
  RECT list{};
  GetWindowRect(FormMain->FrameFileList->GetHandle(), &list);
  // Beside where the about window comes, centred over the main window.
  const POINT at{list.Left + 12, (list.Top + list.Bottom) / 2};
  const POINT about = CommandButtonPoint(FormMain, "About");
  EXPECT_TRUE(DriveProgram([&](XDriver& x) {
    XDropSource source(Display());
    x.MoveTo(at);
    const XDropSource::Outcome outcome = source.Drop(at, {Folder().File("a.mp4"), Folder().File("clips")});
    EXPECT_TRUE(outcome.target) << "the main window takes no drops";
    EXPECT_TRUE(outcome.accepted);
    EXPECT_TRUE(outcome.finished && outcome.taken);
    EXPECT_TRUE(x.WaitFor([&] { return Program().Ask<Integer>([] { return GlobalVideoList->GetCount(); }) == 3; }));
    EXPECT_EQ(Program().Ask<std::vector<std::string>>(Rows), expected);
    EXPECT_EQ(Program().Ask<Integer>([] { return FormMain->FrameFileList->GetSelectedRow(); }), 2);
    ExpectScreenShowsWhatWasPainted(x, "files-dropped");

    x.Click(about);
    ASSERT_NE(WaitForTitle(x, "About"), 0u) << "no about window";
    x.MoveTo(at);
    source.Drop(at, {Folder().File("clips/sub/d.wav")});
    ExpectInFront(x, "About", MainTitle(), true);
    EXPECT_EQ(Program().Ask<std::vector<std::string>>(Rows), expected) << "a drop under the about window was taken";
    x.Key("Escape");
    EXPECT_TRUE(x.WaitFor([&] { return x.FindWindow("About") == 0; })) << "the about window stayed";
  }));
}
