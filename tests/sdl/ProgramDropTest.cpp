// Files dragged from a file manager and dropped on the converter's main window as the desktop
// drops them (XDND, from a source on a connection of its own), under openbox.

#include <filesystem>
#include <string>
#include <vector>

#include "MediaFixture.h"
#include "ProgramDesktop.h"
#include "ScreenPoints.h"
#include "tests/xserver/XDropSource.h"
#include "app/About.h"
#include "app/AppWindows.h"
#include "app/Main.h"
#include "core/Global.h"
#include "core/VideoList.h"
#include "user/WindowPos.h"
#include "user/ModalResponder.h"

namespace {

std::vector<std::string> Rows() {
  std::vector<std::string> rows;
  for (Integer i = 0; i < GlobalVideoList->GetCount(); ++i) rows.push_back(GlobalVideoList->GetPath(i));
  return rows;
}

// Records the text of each box the program shows and leaves it up for the person to answer.
class TBoxesSaid {
 public:
  TBoxesSaid()
      : FBefore(SetModalResponder([this](const ModalRequest& request) {
          if (request.kind == "MessageBox") FSaid.push_back(request.text);
          return 0;
        })) {}
  ~TBoxesSaid() { SetModalResponder(FBefore); }
  // What was said so far, asked on the program's thread.
  std::vector<std::string> Said(ProgramThread& Program) {
    return Program.Ask<std::vector<std::string>>([this] { return FSaid; });
  }

 private:
  std::vector<std::string> FSaid;
  ModalResponder FBefore;
};

}  // namespace

// A file and a folder dropped on the file list are added as Add adds them: the folder's media
// files (not its other files, not its subfolder's) in name order, the last row selected, and one
// box says what was left out. While the about window stands over the main window, files dropped on
// the main window or on the about window wait, and join the list once the about window closes.
TEST_F(ProgramUnderOpenbox, AFileAndAFolderDroppedOnTheMainWindowAreAdded) {
  std::filesystem::create_directories(Folder().File("clips/sub"));
  Make(Folder().File("a.mp4"), "-f lavfi -i testsrc2=size=320x240:rate=25:duration=1 -c:v libx264 -pix_fmt yuv420p");
  for (const char* name : {"clips/b wav.wav", "clips/C.mp3", "clips/sub/d.wav", "clips/sub/e.wav"})
    Make(Folder().File(name), "-f lavfi -i sine=duration=1");
  Folder().Write("clips/notes.txt", "not media");
  const std::vector<std::string> expected = {Folder().File("a.mp4"), Folder().File("clips/b wav.wav"),
                                             Folder().File("clips/C.mp3")};
  RECT list{};
  GetWindowRect(FormMain->FrameFileList->GetHandle(), &list);
  // Beside where the about window comes, centred over the main window.
  const POINT at{list.Left + 12, (list.Top + list.Bottom) / 2};
  const POINT about = CommandButtonPoint(FormMain, "About");
  TBoxesSaid boxes;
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
    ASSERT_NE(WaitForTitle(x, "Information"), 0u) << "what was left out is not said";
    EXPECT_EQ(boxes.Said(Program()),
              std::vector<std::string>{"2 of the files and folders handed over are not added: notes.txt, sub. The log "
                                       "names each with why."});
    ExpectScreenShowsWhatWasPainted(x, "files-dropped");
    x.Key("Return");
    EXPECT_TRUE(x.WaitFor([&] { return Program().Ask<int>(InformationBoxes) == 0; }));

    x.Click(about);
    ASSERT_NE(WaitForTitle(x, "About"), 0u) << "no about window";
    x.MoveTo(at);
    EXPECT_TRUE(source.Drop(at, {Folder().File("clips/sub/d.wav")}).taken);
    ExpectInFront(x, "About", MainTitle(), true);
    const RECT shown = Program().Ask<RECT>([] {
      RECT r{};
      GetWindowRect(FormAbout->GetHandle(), &r);
      return r;
    });
    const POINT onAbout{(shown.Left + shown.Right) / 2, (shown.Top + shown.Bottom) / 2};
    x.MoveTo(onAbout);
    EXPECT_TRUE(source.Drop(onAbout, {Folder().File("clips/sub/e.wav")}).taken);
    EXPECT_EQ(Program().Ask<std::vector<std::string>>(Rows), expected) << "added while the about window is open";
    x.Key("Escape");
    EXPECT_TRUE(x.WaitFor([&] { return x.FindWindow("About") == 0; })) << "the about window stayed";
    std::vector<std::string> joined = expected;
    joined.push_back(Folder().File("clips/sub/d.wav"));
    joined.push_back(Folder().File("clips/sub/e.wav"));
    EXPECT_TRUE(x.WaitFor([&] { return Program().Ask<std::vector<std::string>>(Rows) == joined; }))
        << "the files dropped meanwhile did not join the list";
  }));
}

// A file manager's selection of three hundred mixed files, and a folder holding only folders,
// dropped on the main window: the media files are added, and each drop says what it left out in
// one box.
TEST_F(ProgramUnderOpenbox, WhatADropLeavesOutIsSaidInOneBox) {
  Make(Folder().File("tone.wav"), "-f lavfi -i sine=duration=1");
  std::vector<std::string> mixed;
  for (int i = 100; i < 400; ++i) {
    const std::string name = i % 100 == 0 ? "tone" + std::to_string(i) + ".wav" : "note" + std::to_string(i) + ".txt";
    if (i % 100 == 0)
      std::filesystem::copy_file(Folder().File("tone.wav"), Folder().File(name));
    else
      Folder().Write(name, "not media");
    mixed.push_back(Folder().File(name));
  }
  std::filesystem::create_directories(Folder().File("shelf/2023"));
  std::filesystem::create_directories(Folder().File("shelf/2024"));
  RECT list{};
  GetWindowRect(FormMain->FrameFileList->GetHandle(), &list);
  const POINT at{list.Left + 12, (list.Top + list.Bottom) / 2};
  TBoxesSaid boxes;
  EXPECT_TRUE(DriveProgram([&](XDriver& x) {
    XDropSource source(Display());
    x.MoveTo(at);
    EXPECT_TRUE(source.Drop(at, mixed).taken);
    ASSERT_NE(WaitForTitle(x, "Information"), 0u) << "what was left out is not said";
    EXPECT_EQ(Program().Ask<Integer>([] { return GlobalVideoList->GetCount(); }), 3);
    EXPECT_EQ(Program().Ask<int>(InformationBoxes), 1);
    EXPECT_EQ(boxes.Said(Program()),
              std::vector<std::string>{"297 of the files and folders handed over are not added: note101.txt, "
                                       "note102.txt, note103.txt, note104.txt, note105.txt and 292 more. The log "
                                       "names each with why."});
    x.Key("Return");
    EXPECT_TRUE(x.WaitFor([&] { return Program().Ask<int>(InformationBoxes) == 0; }));

    x.MoveTo(at);
    EXPECT_TRUE(source.Drop(at, {Folder().File("shelf")}).taken);
    ASSERT_NE(WaitForTitle(x, "Information"), 0u) << "a folder of folders says nothing";
    EXPECT_EQ(boxes.Said(Program()).back(),
              "2 of the files and folders handed over are not added: 2023, 2024. The log names each with why.");
    x.Key("Return");
    EXPECT_TRUE(x.WaitFor([&] { return Program().Ask<int>(InformationBoxes) == 0; }));
    EXPECT_EQ(boxes.Said(Program()).size(), 2u);
    EXPECT_EQ(Program().Ask<Integer>([] { return GlobalVideoList->GetCount(); }), 3);
  }));
}
