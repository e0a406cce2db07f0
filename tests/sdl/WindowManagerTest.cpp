// The program under a window manager: it moves forms by their captions, sizes sizable forms by
// their borders within their constraints, lists them by their captions, the program's name and
// their icons, and drop-downs still work.

#include <unistd.h>

#include <algorithm>
#include <climits>

#include "DesktopFixture.h"
#include "gdi/IconPixels.h"
#include "rtl/FileUtils.h"
#include "user/User.h"
#include "vcl/AppIcon.h"

TEST_F(WindowManagerTest, FormMovesByItsCaptionAndResizesByItsCornerWithinItsConstraints) {
  TForm* form = ShowForm("Sizable", Bounds(100, 100, 400, 300));
  form->GetConstraints()->SetMaxWidth(560);
  XWindow window = ShowAndWait(form);
  ASSERT_NE(window, 0u);
  const RECT start = X().Geometry(window);
  const POINT caption{start.Left + 120, start.Top + 10};
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        // The window manager takes the keyboard once it moves the window.
        EXPECT_TRUE(x.Drag(caption, {caption.X + 140, caption.Y + 90}, [&] { return x.KeyboardGrabbed(); }));
        EXPECT_TRUE(x.WaitFor([&] { return x.Geometry(window).Left == start.Left + 140; }));
      },
      [&] { return form->GetLeft() == start.Left + 140 && form->GetTop() == start.Top + 90; }))
      << "form at " << form->GetLeft() << ", " << form->GetTop();
  Shot("moved");

  const RECT moved = X().Geometry(window);
  const POINT corner{moved.Right - 2, moved.Bottom - 2};
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        EXPECT_TRUE(x.Drag(corner, {corner.X + 300, corner.Y + 60}, [&] { return x.KeyboardGrabbed(); }));
        EXPECT_TRUE(x.WaitFor([&] { return x.Geometry(window).Height() == moved.Height() + 60; }));
      },
      [&] { return form->GetWidth() == 560 && form->GetHeight() == moved.Height() + 60; }))
      << "form of " << form->GetWidth() << " x " << form->GetHeight();
  // The grown part shows the form's face, not what was behind it.
  const RECT grown = X().Geometry(window);
  EXPECT_EQ(grown.Width(), 560);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const uint32_t expected = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
  EXPECT_TRUE(RunUntil([&] { return X().Pixel({grown.Right - 40, grown.Bottom - 30}) == expected; }))
      << std::hex << X().Pixel({grown.Right - 40, grown.Bottom - 30});
  Shot("resized");
}

TEST_F(WindowManagerTest, WindowListShowsTheFormsCaption) {
  TForm* form = ShowForm("Listed form", Bounds(80, 80, 300, 160));
  ASSERT_NE(ShowAndWait(form), 0u);
  EXPECT_TRUE(RunUntil([&] {
    std::vector<XWindow> listed = X().ClientList();
    return std::any_of(listed.begin(), listed.end(), [&](XWindow w) { return X().Title(w) == "Listed form"; });
  }));
}

// A form carries its own icons; a dialog frame, which shows none on its caption, the program's.
TEST_F(WindowManagerTest, WindowsCarryTheProgramsNameAndIconForTheTaskList) {
  char self[PATH_MAX] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  const std::string program = ExtractFileName(self);
  struct Expected {
    int size;
    std::vector<uint32_t> pixels;
  };
  std::vector<Expected> icon;
  for (bool small : {true, false}) {
    int width = 0, height = 0;
    icon.push_back({small ? 16 : 32, IconArgbPixels(ApplicationIconHandle(small), &width, &height)});
    ASSERT_EQ(width, icon.back().size) << "the program's icon";
  }
  const std::pair<const char*, TFormBorderStyle> kForms[] = {{"Form with icon", bsSingle}, {"Dialog frame", bsDialog}};
  int left = 60;
  for (const auto& [caption, border] : kForms) {
    SCOPED_TRACE(caption);
    TForm* form = ShowForm(caption, Bounds(left, 80, 320, 160), border);
    left += 360;
    XWindow window = ShowAndWait(form);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(X().WindowClass(window), std::make_pair(program, program));
    const std::vector<XDriver::IconPicture> pictures = X().Icon(window);
    ASSERT_EQ(pictures.size(), icon.size());
    for (size_t i = 0; i < icon.size(); ++i) {
      EXPECT_EQ(pictures[i].width, icon[i].size);
      EXPECT_EQ(pictures[i].height, icon[i].size);
      EXPECT_TRUE(pictures[i].pixels == icon[i].pixels) << "the " << icon[i].size << "-pixel picture";
    }
  }
  Shot("captions");
}

TEST_F(WindowManagerTest, DropDownChoosesAnItem) { ChooseFromDropDown(); }
