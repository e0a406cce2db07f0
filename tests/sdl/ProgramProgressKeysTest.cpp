// The converter under a tiling window manager (i3): the first key a person gives the progress
// window, as it comes up or a few seconds into the run, reaches it: Escape asks whether to cancel.

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>

#include "MediaFixture.h"
#include "ProgramDesktop.h"
#include "ScreenPoints.h"
#include "app/AppWindows.h"
#include "app/Main.h"
#include "app/Progress.h"
#include "core/Global.h"
#include "core/VideoList.h"
#include "engine/MediaConv.h"

namespace {

class ProgramUnderI3 : public ProgramDesktopTest {
 protected:
  static void SetUpTestSuite() { StartDesktop(XWindowManager::I3); }
  static void TearDownTestSuite() { StopDesktop(); }
};

TEST_F(ProgramUnderI3, TheFirstKeyAfterTheProgressWindowOpensReachesIt) {
  // Long enough to be caught in the middle four seconds in on a fast, quiet machine too (a run of
  // two and a half minutes of it ended in under four there); one stream, slow enough. Made of one
  // minute looped, which costs no encoding.
  const String minute = Folder().File("minute.avi");
  Make(minute, "-f lavfi -i testsrc2=size=640x480:rate=25:duration=60 -c:v mpeg4 -q:v 8");
  Make(Folder().File("long.avi"), "-stream_loop 9 -i " + Quote(minute) + " -c copy");
  GlobalVideoList->AddFile(GlobalMediaInfo, Folder().File("long.avi"));
  const std::string out = Folder().File("out");
  mkdir(out.c_str(), 0755);
  dynamic_cast<TControl*>(FormMain->FindComponent("edtOutDir"))->SetText(out);
  const POINT convert = ControlPoint(dynamic_cast<TControl*>(FormMain->FindComponent("Convert")));
  MediaConvSetParts(1);
  // The moments of a person's key after the window came up.
  for (int afterMs : {0, 300, 1000, 2000, 3000, 4000}) {
    SCOPED_TRACE("Escape " + std::to_string(afterMs) + " ms after the progress window came up");
    EXPECT_TRUE(DriveProgram(
        [&](XDriver& x) {
          x.Click(convert);
          ASSERT_NE(WaitForTitle(x, "Converter", 60000), 0u) << "no progress window";
          std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
          x.Key("Escape");
          const bool asked = WaitForTitle(x, "Information", 10000) != 0;
          EXPECT_TRUE(asked) << "the key reached no window of the program's (the X server's focus "
                             << x.Focus() << ")";
          if (!asked) {
            // Asked by the window manager's close instead, so that the run ends.
            x.Close(x.FindWindow("Converter"));
            ASSERT_NE(WaitForTitle(x, "Information", 10000), 0u) << "nothing asked";
          }
          x.Key("Return");
        },
        [&] { return !FormProgress->GetVisible(); }))
        << "the run did not end";
  }
  MediaConvSetParts(0);
}

}  // namespace
