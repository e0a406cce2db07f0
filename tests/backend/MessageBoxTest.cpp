#include <cstdlib>

#include "BackendFixture.h"
#include "user/Clipboard.h"

namespace {

// Ends a box that the test failed to end, so that a failing test never hangs: the fake clock
// jumps to this timer once the loop is idle.
void InstallSafetyNet(HWND box) {
  SetTimer(box, 0x5AFE, 60000, [](HWND window, UINT, UINT_PTR, DWORD) { DestroyWindow(window); });
}

struct KeyStroke {
  UINT key;
  UINT modifiers;
  uint32_t character;
};

}  // namespace

TEST_F(BackendTest, MessageBoxTakesTheRespondersAnswerWithItsOwnerDisabled) {
  HWND owner = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(100, 100, 400, 300), RGB(255, 255, 255));
  Pump();
  ModalRequest seen;
  bool ownerEnabled = true;
  SetModalResponder([&](const ModalRequest& request) {
    seen = request;
    ownerEnabled = IsWindowEnabled(owner);
    return IDNO;
  });
  EXPECT_EQ(MessageBox(owner, "Delete the file?", "Confirm", MB_YESNO | MB_ICONWARNING), IDNO);
  EXPECT_EQ(seen.kind, "MessageBox");
  EXPECT_EQ(seen.text, "Delete the file?");
  EXPECT_EQ(seen.caption, "Confirm");
  EXPECT_FALSE(ownerEnabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_FALSE(IsWindow(seen.window));
  EXPECT_EQ(GetActiveWindow(), owner);
}

// A box stands in the middle of its owner, or of the work area when its owner is hidden.
TEST_F(BackendTest, MessageBoxIsCentredOnItsOwnerOrOnTheWorkAreaWhenTheOwnerIsHidden) {
  RECT work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  const RECT ownerRect = Bounds(100, 100, 400, 300);
  struct Case {
    const char* what;
    DWORD style;
    RECT around;
  } cases[] = {{"shown owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, ownerRect}, {"hidden owner", WS_OVERLAPPEDWINDOW, work}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND owner = Create(c.style, ownerRect, RGB(255, 255, 255));
    Pump();
    RECT box{};
    SetModalResponder([&](const ModalRequest& request) {
      GetWindowRect(request.window, &box);
      return IDOK;
    });
    EXPECT_EQ(MessageBox(owner, "Failed", "Start", MB_OK), IDOK);
    SetModalResponder(nullptr);
    EXPECT_LE(std::abs((box.Left + box.Right) / 2 - (c.around.Left + c.around.Right) / 2), 1);
    EXPECT_LE(std::abs((box.Top + box.Bottom) / 2 - (c.around.Top + c.around.Bottom) / 2), 1);
    DestroyWindow(owner);
  }
}

TEST_F(BackendTest, MessageBoxAnswersTheKeyboard) {
  struct Case {
    const char* name;
    UINT flags;
    std::vector<KeyStroke> keys;
    int expected;
  };
  const Case cases[] = {
      {"enter presses the default", MB_YESNOCANCEL | MB_DEFBUTTON2, {{VK_RETURN, 0, 0}}, IDNO},
      {"escape cancels", MB_OKCANCEL, {{VK_ESCAPE, 0, 0}}, IDCANCEL},
      {"escape closes a lone OK", MB_OK, {{VK_ESCAPE, 0, 0}}, IDOK},
      {"escape cannot answer yes/no", MB_YESNO, {{VK_ESCAPE, 0, 0}, {'N', 0, 'n'}}, IDNO},
      {"tab moves on", MB_ABORTRETRYIGNORE, {{VK_TAB, 0, 0}, {VK_TAB, 0, 0}, {VK_RETURN, 0, 0}}, IDIGNORE},
      {"shift-tab moves back", MB_RETRYCANCEL, {{VK_TAB, kShift, 0}, {VK_RETURN, 0, 0}}, IDCANCEL},
      {"arrows move", MB_YESNOCANCEL, {{VK_RIGHT, 0, 0}, {VK_RETURN, 0, 0}}, IDNO},
      {"alt and the mnemonic", MB_YESNO | MB_DEFBUTTON2, {{'Y', kAlt, 'y'}}, IDYES},
      {"the mnemonic alone", MB_ABORTRETRYIGNORE, {{'R', 0, 'r'}}, IDRETRY},
      {"default beyond the buttons is the first", MB_OK | MB_DEFBUTTON3, {{VK_RETURN, 0, 0}}, IDOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetModalResponder([&](const ModalRequest& request) {
      InstallSafetyNet(request.window);
      for (const KeyStroke& k : c.keys) ScriptKeyPress(k.key, k.modifiers, k.character);
      return 0;
    });
    EXPECT_EQ(MessageBox(nullptr, "Question", "Title", c.flags), c.expected);
  }
}

// Ctrl+C copies what the box says (an address to paste elsewhere) and answers nothing.
TEST_F(BackendTest, MessageBoxCopiesItselfWithCtrlC) {
  for (UINT key : {UINT('C'), VK_INSERT}) {
    SCOPED_TRACE(key);
    SetClipboardString(nullptr, "before");
    SetModalResponder([&](const ModalRequest& request) {
      InstallSafetyNet(request.window);
      ScriptKeyPress(key, kCtrl, key == 'C' ? 3 : 0);
      ScriptKeyPress(VK_ESCAPE, 0, 0);
      return 0;
    });
    EXPECT_EQ(MessageBox(nullptr, "Not opened:\nhttps://example.com/", "Information", MB_OKCANCEL), IDCANCEL);
    String copied;
    EXPECT_TRUE(GetClipboardString(nullptr, copied));
    const String rule = String(27, '-') + "\n";
    EXPECT_EQ(copied, rule + "Information\n" + rule + "Not opened:\nhttps://example.com/\n" + rule + "OK   Cancel   \n" + rule);
  }
  SetModalResponder(nullptr);
}

TEST_F(BackendTest, MessageBoxAnswersTheMouseAndKeepsTimersRunning) {
  static int ticks;
  static POINT okButton;
  ticks = 0;
  HWND owner = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(100, 100, 400, 300), RGB(255, 255, 255));
  SetTimer(owner, 7, 100, [](HWND, UINT, UINT_PTR, DWORD) { ++ticks; });
  SetModalResponder([&](const ModalRequest& request) {
    InstallSafetyNet(request.window);
    // OK is the left one of two buttons centred at the bottom of the client area.
    RECT client;
    GetClientRect(request.window, &client);
    okButton = {client.Right / 2 - 40, client.Bottom - 12 - 11};
    ClientToScreen(request.window, &okButton);
    // The person clicks a while later; the owner's timer keeps firing meanwhile.
    SetTimer(request.window, 1, 350, [](HWND window, UINT, UINT_PTR id, DWORD) {
      KillTimer(window, id);
      ScriptClick(okButton);
    });
    return 0;
  });
  EXPECT_EQ(MessageBox(owner, "Proceed?", "Title", MB_OKCANCEL), IDOK);
  EXPECT_GE(ticks, 3);

  // A timer handler can open a box too (nested in the timer's dispatch).
  SetModalResponder([](const ModalRequest&) { return IDOK; });
  static int boxResult;
  boxResult = 0;
  SetTimer(owner, 8, 10, [](HWND window, UINT, UINT_PTR id, DWORD) {
    KillTimer(window, id);
    boxResult = MessageBox(window, "From a timer", "Title", MB_OK | MB_ICONINFORMATION);
  });
  clock.Advance(20);
  Pump();
  EXPECT_EQ(boxResult, IDOK);
}

TEST_F(BackendTest, MessageBoxEndsWhenTheLoopIsToldToQuit) {
  SetModalResponder([](const ModalRequest&) {
    PostQuitMessage(3);
    return 0;
  });
  EXPECT_EQ(MessageBox(nullptr, "Text", "Title", MB_OK), 0);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
}

// A box never leaves the work area (a screen of 1 280 by 1 024 here): its text wraps at a width
// that fits, a name of 255 bytes without a blank breaking inside itself, a text taller than the
// work area is cut short, and a box centred on an owner near the edge is moved in.
TEST_F(BackendTest, MessageBoxFitsTheWorkAreaWrappingLongNamesAndCuttingTallTexts) {
  RECT work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  const String name = String(251, 'n') + ".avi";
  String tall;
  for (int i = 0; i < 300; ++i) tall += "a.avi: the source ended early\r\n";
  HWND corner = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(work.Right - 200, work.Bottom - 100, 200, 100),
                       RGB(255, 255, 255));
  Pump();
  const auto boxFor = [&](HWND owner, const String& text) {
    RECT box{};
    SetModalResponder([&](const ModalRequest& request) {
      GetWindowRect(request.window, &box);
      return IDOK;
    });
    EXPECT_EQ(MessageBox(owner, text.c_str(), "Information", MB_OKCANCEL | MB_ICONINFORMATION), IDOK);
    SetModalResponder(nullptr);
    return box;
  };
  const RECT oneLine = boxFor(nullptr, "Are you sure you want to replace the exiting file 'a.avi'?");
  struct Case {
    const char* what;
    HWND owner;
    String text;
  } cases[] = {
      {"a long name", nullptr, "Are you sure you want to replace the exiting file '" + name + "'?"},
      {"a tall text", nullptr, tall},
      {"an owner in the corner", corner, "Are you sure you want to replace the exiting file '" + name + "'?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RECT box = boxFor(c.owner, c.text);
    EXPECT_GE(box.Left, work.Left);
    EXPECT_GE(box.Top, work.Top);
    EXPECT_LE(box.Right, work.Right);
    EXPECT_LE(box.Bottom, work.Bottom);
    EXPECT_LE(box.Width(), 600) << "the text wraps as a short one does";
    EXPECT_GT(box.Height(), oneLine.Height()) << "the text is on more lines than one";
  }
}

// A box says whose it is: without a caption it carries the application's title, or the program
// file's name while there is none.
TEST_F(BackendTest, MessageBoxWithoutACaptionCarriesTheApplicationsTitle) {
  struct Case {
    const char* title;
    const char* caption;
    const char* expected;
  } cases[] = {
      {"", nullptr, "backend_tests"},       {"", "", "backend_tests"},         {"Converter", nullptr, "Converter"},
      {"Converter", "", "Converter"},       {"Converter", "Saved", "Saved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.title) + " / " + (c.caption ? c.caption : "null"));
    SetApplicationTitle(c.title);
    ModalRequest seen;
    char text[64] = {};
    SetModalResponder([&](const ModalRequest& request) {
      seen = request;
      GetWindowText(request.window, text, sizeof text);
      return IDOK;
    });
    EXPECT_EQ(MessageBox(nullptr, "Done", c.caption, MB_OK), IDOK);
    EXPECT_EQ(seen.caption, c.expected);
    EXPECT_STREQ(text, c.expected);
  }
  SetApplicationTitle("");
}

namespace {

// What a library above draws a box in: its own frame (6 pixels more on every side), buttons and
// text colour.
constexpr COLORREF kOwnButton = RGB(0x20, 0x80, 0x40);
constexpr COLORREF kOwnText = RGB(0xC0, 0x10, 0x10);
WNDPROC classicBoxProc = nullptr;
std::vector<DRAWITEMSTRUCT> drawnButtons;

LRESULT OwnLookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCALCSIZE: {
      LRESULT result = CallWindowProc(classicBoxProc, window, message, wParam, lParam);
      RECT& client = wParam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : *reinterpret_cast<RECT*>(lParam);
      client = {client.Left + 6, client.Top + 6, client.Right - 6, client.Bottom - 6};
      return result;
    }
    case WM_CTLCOLORMSGBOX:
      SetTextColor(reinterpret_cast<HDC>(wParam), kOwnText);
      return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      drawnButtons.push_back(*item);
      HBRUSH brush = CreateSolidBrush(kOwnButton);
      FillRect(item->hDC, &item->rcItem, brush);
      DeleteObject(brush);
      return TRUE;
    }
    default: return CallWindowProc(classicBoxProc, window, message, wParam, lParam);
  }
}

}  // namespace

// The box asks its window procedure for its buttons and text colour, and keeps its client area
// whatever frame a subclass gives it.
TEST_F(BackendTest, MessageBoxLetsASubclassDrawItsButtonsAndFrame) {
  drawnButtons.clear();
  RECT classicClient{}, ownClient{}, classicWindow{}, ownWindow{};
  COLORREF button = 0, text = 0;
  std::vector<DRAWITEMSTRUCT> seen;
  SetModalResponder([&](const ModalRequest& request) {
    HWND box = request.window;
    GetClientRect(box, &classicClient);
    GetWindowRect(box, &classicWindow);
    classicBoxProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OwnLookProc)));
    SetWindowPos(box, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    drawnButtons.clear();
    RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    GetClientRect(box, &ownClient);
    GetWindowRect(box, &ownWindow);
    seen = drawnButtons;
    HDC dc = GetDC(box);
    const RECT& yes = drawnButtons.empty() ? RECT{} : drawnButtons[0].rcItem;
    button = GetPixel(dc, yes.Left + 2, yes.Top + 2);
    // The text's first line starts at the top left of the area beside the icon.
    for (int y = 12; y < 26 && !text; ++y)
      for (int x = 56; x < 120 && !text; ++x)
        if (GetPixel(dc, x, y) == kOwnText) text = kOwnText;
    ReleaseDC(box, dc);
    SetWindowLongPtr(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(classicBoxProc));
    return IDNO;
  });
  EXPECT_EQ(MessageBox(nullptr, "Replace the file?", "Confirm", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), IDNO);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].CtlType, ODT_BUTTON);
  EXPECT_EQ(seen[0].CtlID, static_cast<UINT>(IDYES));
  EXPECT_STREQ(reinterpret_cast<const char*>(seen[0].itemData), "&Yes");
  EXPECT_EQ(seen[0].itemState & ODS_FOCUS, 0u);
  EXPECT_EQ(seen[1].CtlID, static_cast<UINT>(IDNO));
  EXPECT_EQ(seen[1].itemState & ODS_FOCUS, ODS_FOCUS) << "the default button has the focus";
  EXPECT_EQ(button, kOwnButton);
  EXPECT_EQ(text, kOwnText);
  EXPECT_EQ(ownClient.Width(), classicClient.Width());
  EXPECT_EQ(ownClient.Height(), classicClient.Height());
  EXPECT_EQ(ownWindow.Width(), classicWindow.Width() + 12);
  EXPECT_EQ((ownWindow.Left + ownWindow.Right) / 2, (classicWindow.Left + classicWindow.Right) / 2) << "same centre";
}
