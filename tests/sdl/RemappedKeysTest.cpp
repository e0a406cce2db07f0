// Characters the keyboard lacks, typed as typing tools and emoji pickers type them: a spare key code
// borrows each character's keysym for its press and release and gives it back after, so the
// keyboard map changes twice for each character. Each key types the character its key code stood
// for as it was pressed, however late the program comes to the key and whatever the window
// manager does with the changes of the map meanwhile.

#include <type_traits>

#include "DesktopFixture.h"
#include "controls/Edit.h"
#include "vcl/StdCtrls.h"

namespace {

template <class Manager>
class RemappedKeys : public DesktopTest {
 protected:
  static void SetUpTestSuite() { StartDesktop(Manager::value); }
  static void TearDownTestSuite() { StopDesktop(); }
};

template <XWindowManager W>
using RemappedUnder = std::integral_constant<XWindowManager, W>;
// Metacity grabs the X server as it answers each change of the map, for seconds on a loaded machine.
using RemappingManagers = testing::Types<RemappedUnder<XWindowManager::Openbox>, RemappedUnder<XWindowManager::Xfwm4>,
                                         RemappedUnder<XWindowManager::Metacity>>;
TYPED_TEST_SUITE(RemappedKeys, RemappingManagers);

// A girl, the flags of Japan and Korea (two regional indicators each) between plain letters, at
// xdotool's pace with --delay 300.
TYPED_TEST(RemappedKeys, EachBorrowedKeyTypesTheCharacterItStoodForAsItWasPressed) {
  TForm* form = this->ShowForm("Names", Bounds(80, 80, 360, 160), bsSingle);
  auto* edit = Place<TEdit>(form, Bounds(16, 16, 240, 24));
  ASSERT_NE(this->ShowAndWait(form), 0u);
  const POINT onEdit = edit->ClientToScreen(Point(20, 10));
  ASSERT_TRUE(this->Drive([&](XDriver& x) { x.Click(onEdit); }, [&] { return edit->Focused(); }));
  const std::string typed = "a\U0001F467\U0001F1EF\U0001F1F5\U0001F1F0\U0001F1F7x";
  EXPECT_TRUE(this->Drive([&](XDriver& x) { x.TypeRemapping(typed, 150); }, [&] { return edit->GetText() == typed; }))
      << "the edit reads \"" << edit->GetText() << "\"";
}

}  // namespace
