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

// What the window composing shows is committed there, at its caret, before a press (on it or on
// another window), a change of the focus or the application's deactivation moves anything; the
// desktop's input method is told to forget it, and the next composition goes where the keys are.
TEST_F(ImeComposition, ACompositionIsCommittedToItsOwnWindowBeforeAPressOrAFocusChangeMovesAnything) {
  class ForgettingBackend : public NullDisplayBackend {
   public:
    void ForgetComposition() override { ++forgotten; }
    int forgotten = 0;
  };
  struct Case {
    const char* name;
    std::function<void(HWND first, HWND second)> move;
  };
  const Case kCases[] = {
      {"focus to another window", [](HWND, HWND second) { SetFocus(second); }},
      {"press on another window", [](HWND, HWND second) { Click(ScreenPoint(second, 10, 10)); }},
      {"press on the same window", [](HWND first, HWND) { Click(ScreenPoint(first, 10, 10)); }},
      {"press of the right button", [](HWND first, HWND) { Click(ScreenPoint(first, 10, 10), MouseButton::Right); }},
      {"another program activated", [](HWND, HWND) { InputDeactivateApp(); }},
  };
  const std::vector<UINT> kEndAndAfter{WM_IME_ENDCOMPOSITION, WM_CHAR, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_KILLFOCUS};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ForgettingBackend backend;
    SetDisplayBackend(&backend);
    HWND first = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
    HWND second = Create(WS_POPUP | WS_VISIBLE, Bounds(200, 0, 100, 100));
    SetFocus(first);
    std::string typed;
    handlers[first] = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
      if (m == WM_CHAR) typed += static_cast<char>(w);
      return false;
    };
    InputComposition("가");
    Pump();
    log.clear();
    c.move(first, second);
    Pump();
    std::vector<UINT> heard = Messages(first, kEndAndAfter);
    ASSERT_GE(heard.size(), 4u) << "nothing committed";
    EXPECT_EQ(std::vector<UINT>(heard.begin(), heard.begin() + 4),
              (std::vector<UINT>{WM_IME_ENDCOMPOSITION, WM_CHAR, WM_CHAR, WM_CHAR}))
        << "committed after the press or the focus change saw the window";
    EXPECT_EQ(typed, "가");
    EXPECT_EQ(ImeCompositionText(first), "");
    EXPECT_EQ(backend.forgotten, 1) << "the input method was not told";
    // Nothing is left to commit a second time.
    SetFocus(second);
    Pump();
    EXPECT_EQ(typed, "가");
    EXPECT_EQ(backend.forgotten, 1);
    handlers.erase(first);
    DestroyWindow(first);
    DestroyWindow(second);
    SetDisplayBackend(nullptr);
    log.clear();
  }
}

// A window given no input context (a control that takes no text) takes no composition; given the
// default one back, it does again.
TEST_F(ImeComposition, AWindowWithoutAnInputContextTakesNoComposition) {
  HWND window = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
  SetFocus(window);
  EXPECT_NE(ImmGetContext(window), nullptr);
  ImmAssociateContext(window, nullptr);
  EXPECT_EQ(ImmGetContext(window), nullptr);
  InputComposition("가");
  Pump();
  EXPECT_EQ(ImeCompositionText(window), "");
  EXPECT_TRUE(Messages(window, kImeAndKeys).empty());
  ImmAssociateContextEx(window, nullptr, IACE_DEFAULT);
  InputComposition("가");
  Pump();
  EXPECT_EQ(ImeCompositionText(window), "가");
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
