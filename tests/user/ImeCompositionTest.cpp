// An input method's work as the window with the keys hears it: the text being composed, its end,
// the committed text as characters and the key that ended the composition, in the order the input
// method did them; and the platform's composition window over the caret of a window that draws
// none itself.

#include "UserTestSupport.h"
#include "tests/gdi/InstalledFaces.h"
#include "user/ImeComposition.h"

namespace {

using ImeComposition = UserTest;

const std::vector<UINT> kImeAndKeys{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION, WM_KEYDOWN,
                                    WM_CHAR};

// "g", "k", Space in Hangul mode: ㅎ, then 하 composed; Space commits 하 and goes on as itself.
void ComposeHaThenSpace() {
  InputComposition("ㅎ");
  InputComposition("하");
  InputComposition("");
  InputText("하");
  InputKey(VK_SPACE, true, ' ');
  InputKey(VK_SPACE, false);
}

TEST_F(ImeComposition, TheWindowHearsTheCompositionThenTheCommittedTextThenTheKeyThatEndedIt) {
  HWND window = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
  SetFocus(window);
  std::vector<std::string> composed;
  handlers[window] = [&](HWND w, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_IME_COMPOSITION) composed.push_back(ImeCompositionText(w));
    return false;
  };
  ComposeHaThenSpace();
  Pump();
  // 하 is three bytes of UTF-8, one WM_CHAR each.
  EXPECT_EQ(Messages(window, kImeAndKeys),
            (std::vector<UINT>{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION,
                               WM_KEYDOWN, WM_CHAR, WM_CHAR, WM_CHAR, WM_KEYDOWN, WM_CHAR}));
  EXPECT_EQ(composed, (std::vector<std::string>{"ㅎ", "하"}));
  EXPECT_EQ(ImeCompositionText(window), "");
}

// The keys moved to another window while a syllable was composed: the first window's composition
// ends there, and the next composition starts in the window with the keys.
TEST_F(ImeComposition, ACompositionEndsInTheWindowTheKeysLeft) {
  HWND first = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
  HWND second = Create(WS_POPUP | WS_VISIBLE, Bounds(200, 0, 100, 100));
  SetFocus(first);
  InputComposition("ㄱ");
  Pump();
  SetFocus(second);
  log.clear();
  InputComposition("가");
  Pump();
  EXPECT_EQ(Messages(first, kImeAndKeys), (std::vector<UINT>{WM_IME_ENDCOMPOSITION}));
  EXPECT_EQ(Messages(second, kImeAndKeys), (std::vector<UINT>{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION}));
  EXPECT_EQ(ImeCompositionText(first), "");
  EXPECT_EQ(ImeCompositionText(second), "가");
}

// A window that leaves the messages to DefWindowProc: the text shows in a window of its own whose
// corner is the caret's, underlined, and goes when the composition ends.
TEST_F(ImeComposition, TheDefaultCompositionWindowStandsOverTheCaretUnderlined) {
  HWND window = Create(WS_POPUP | WS_VISIBLE, Bounds(40, 30, 200, 100));
  SetFocus(window);
  ASSERT_TRUE(CreateCaret(window, nullptr, 1, 16));
  SetCaretPos(25, 10);
  // Hangul where a face draws it; a machine with DejaVu alone has none, and a composition of
  // accented Latin shows the same way.
  const String composed = InstalledFaceWith(U'하').empty() ? "é" : "하";
  InputComposition(composed);
  Pump();
  HWND shown = FindWindow("IME", nullptr);
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(IsWindowVisible(shown));
  EXPECT_EQ(GetActiveWindow(), window) << "the composition window took the activation";
  RECT place;
  GetWindowRect(shown, &place);
  EXPECT_EQ(place.Left, 65);
  EXPECT_EQ(place.Top, 40);
  EXPECT_GT(place.Width(), 4);
  EXPECT_GE(place.Height(), 17);
  HDC dc = GetDC(shown);
  EXPECT_EQ(GetPixel(dc, place.Width() / 2, place.Height() - 1), GetSysColor(COLOR_WINDOWTEXT)) << "not underlined";
  EXPECT_EQ(GetPixel(dc, place.Width() - 1, 1), GetSysColor(COLOR_WINDOW));
  ReleaseDC(shown, dc);
  InputComposition("");
  Pump();
  EXPECT_FALSE(IsWindowVisible(shown));
  DestroyCaret();
}

}  // namespace
