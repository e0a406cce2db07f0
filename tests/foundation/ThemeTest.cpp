#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gdi/DeviceContexts.h"
#include "gdi/UxTheme.h"
#include "rtl/Exceptions.h"
#include "rtl/WideText.h"
#include "toolkit/foundation/kvDWMApi.h"
#include "toolkit/foundation/qzOffice11.h"
#include "toolkit/foundation/qzThemeManager.h"
#include "toolkit/foundation/qzUxTheme.h"
#include "user/MessageNumbers.h"
#include "user/Messages.h"
#include "vcl/Forms.h"

namespace {

// A theme that is active, opens every class list with a new handle and records what it is asked.
class RecordingTheme : public ThemeProvider {
 public:
  BOOL IsThemeActive() override { return Active; }
  HTHEME OpenThemeData(HWND, const char16_t* classList) override {
    Opened.push_back(UTF8Encode(classList));
    if (Opened.back() == Refused) return nullptr;
    return reinterpret_cast<HTHEME>(static_cast<uintptr_t>(Opened.size()));
  }
  HRESULT CloseThemeData(HTHEME theme) override {
    Closed.push_back(reinterpret_cast<uintptr_t>(theme));
    return S_OK;
  }
  HRESULT DrawThemeText(HTHEME, HDC, int, int, const char16_t* text, int count, DWORD, DWORD, const RECT*) override {
    Drawn = count < 0 ? std::u16string(text) : std::u16string(text, static_cast<size_t>(count));
    return S_OK;
  }
  // Writes over what it drew, as the library does with DT_MODIFYSTRING.
  HRESULT DrawThemeTextEx(HTHEME, HDC, int, int, const char16_t* text, int count, DWORD, RECT*,
                          const DTTOPTS*) override {
    DrawnEx = count < 0 ? std::u16string(text) : std::u16string(text, static_cast<size_t>(count));
    if (!DrawnEx.empty()) const_cast<char16_t*>(text)[0] = u'#';
    return S_OK;
  }
  // The parent's painting leaves a font of its own in the DC.
  HRESULT DrawThemeParentBackground(HWND, HDC dc, const RECT*) override {
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    return S_FALSE;
  }
  HRESULT GetCurrentThemeName(char16_t* file, int, char16_t* color, int, char16_t*, int) override {
    std::u16string f = UTF8Decode(FileName), c = UTF8Decode(ColorName);
    std::copy(f.begin(), f.end(), file);
    std::copy(c.begin(), c.end(), color);
    return S_OK;
  }
  BOOL Active = TRUE;
  std::vector<String> Opened;
  std::vector<uintptr_t> Closed;
  std::u16string Drawn, DrawnEx;
  String Refused;  // a class list the theme does not know
  String FileName = "C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles";
  String ColorName = "NormalColor";
};

class ThemeManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    SetThemeProvider(&theme);
    SwitchTheme();
  }
  void TearDown() override {
    // The handle cache is shared by the whole program and keeps each kind's class list across
    // theme switches: closing every kind drops the lists these tests chose.
    for (Integer kind = 0; kind < kThemedObjectTypeCount; ++kind)
      CloseThemeOfKind(static_cast<TqzThemedObjectType>(kind));
    SetThemeProvider(nullptr);
    SwitchTheme();
  }
  // What the desktop tells every window when the user picks another theme.
  static void SwitchTheme() { SendMessage(HWND_BROADCAST, WM_THEMECHANGED, 0, 0); }

  RecordingTheme theme;
};

TEST(ThemeBinding, PlatformAnswersWithoutVisualStylesOrComposition) {
  EXPECT_TRUE(RunningOnXPOrNewer());
  EXPECT_TRUE(ThemeLibraryLoaded());
  EXPECT_NE(UxThemeEntryPoints().BufferedPaintSetAlpha, nullptr);  // the last of the bound names
  EXPECT_FALSE(VisualStylesInUse());
  EXPECT_FALSE(ThemesAvailableFor(ThemedKindBit(totButton)));
  EXPECT_EQ(ObtainTheme(totButton), nullptr);
  EXPECT_EQ(CloseThemeOfKind(totButton), 1);
  EXPECT_FALSE(DwmCompositionEnabled());  // the reported version is 5.1: the library is not even bound
  EXPECT_FALSE(DwmBound());
  EXPECT_EQ(Office11SchemeDetect(), 0);
}

TEST_F(ThemeManagerTest, HandlesAreCachedPerKindAndReopenedForAnotherClassList) {
  ASSERT_TRUE(VisualStylesInUse());
  EXPECT_TRUE(ThemesAvailableFor(0));
  EXPECT_TRUE(theme.Opened.empty());  // the empty set opens nothing

  HTHEME button = ObtainTheme(totButton);
  EXPECT_EQ(ObtainTheme(totButton, u"BUTTON"), button);  // same list, letter case aside
  EXPECT_EQ(theme.Opened, (std::vector<String>{"Button"}));

  HTHEME edit = ObtainTheme(totButton, u"Edit");
  EXPECT_NE(edit, button);
  EXPECT_EQ(theme.Closed, (std::vector<uintptr_t>{reinterpret_cast<uintptr_t>(button)}));
  EXPECT_EQ(ObtainTheme(totButton, u""), edit);  // an empty list asks for none in particular

  // A theme switch closes every kind; the next request reopens with the list used last.
  SwitchTheme();
  EXPECT_EQ(theme.Closed.size(), 2u);
  ObtainTheme(totButton);
  EXPECT_EQ(theme.Opened.back(), "Edit");
  EXPECT_TRUE(ThemesAvailableFor(ThemedKindBit(totScrollBar) | ThemedKindBit(totTab)));
  EXPECT_EQ(theme.Opened.back(), "Tab");
  EXPECT_EQ(CloseThemeOfKind(totTab), S_OK);
  EXPECT_EQ(CloseThemeOfKind(totTab), 0);

  // A list that does not open is not kept: the next request without a list takes the default.
  theme.Refused = "Nope";
  EXPECT_EQ(ObtainTheme(totSpin, u"Nope"), nullptr);
  EXPECT_NE(ObtainTheme(totSpin), nullptr);
  EXPECT_EQ(theme.Opened.back(), "Spin");
}

TEST_F(ThemeManagerTest, EightBitThemeTextDrawsTheCountedBytesAsWholeCharacters) {
  struct Case {
    const char* text;
    int count;
    std::u16string drawn;
  };
  const Case kCases[] = {
      {"Caption", -1, u"Caption"},
      {"Caption", 3, u"Cap"},
      {"Caption", 0, u""},
      {"Caption", 50, u"Caption"},
      {"Gr\xC3\xBC\xC3\x9F", 6, u"Gr\u00FC\u00DF"},  // six bytes are four characters
      {"Gr\xC3\xBC\xC3\x9F", 5, u"Gr\u00FC"},        // a count inside a character stops before it
  };
  HTHEME button = ObtainTheme(totButton);
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.text << " " << c.count);
    RECT r{0, 0, 80, 20};
    UxDrawThemeText(button, nullptr, 1, 1, c.text, c.count, 0, 0, &r);
    EXPECT_EQ(theme.Drawn, c.drawn);
  }
}

TEST_F(ThemeManagerTest, ThemeTextExDrawsACopyOfTheCallersText) {
  const WideString caption = u"Caption";
  RECT r{0, 0, 80, 20};
  UxDrawThemeTextEx(ObtainTheme(totWindow), nullptr, 0, 0, caption, 3, 0, &r, nullptr);
  EXPECT_EQ(theme.DrawnEx, u"Cap");
  EXPECT_EQ(caption, u"Caption");
}

TEST_F(ThemeManagerTest, ParentBackgroundKeepsTheFontOfTheDC) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
  SelectObject(dc, font);
  RECT r{0, 0, 10, 10};
  EXPECT_EQ(UxDrawThemeParentBackground(nullptr, dc, &r), S_FALSE);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
  DeleteDC(dc);
}

TEST_F(ThemeManagerTest, NotificatorsHearThemeSwitches) {
  struct Listener : TObject {
    void Changed() { ++Calls; }
    Integer Calls = 0;
  } listener;
  TqzThemeChangedNotificator notificator;
  notificator.SetOnThemeChanged(MakeEvent<&Listener::Changed>(&listener));
  {
    TqzThemeChangedNotificator silent;  // no handler: skipped
    SwitchTheme();
  }
  theme.Active = FALSE;
  SwitchTheme();
  EXPECT_EQ(listener.Calls, 2);
  EXPECT_FALSE(VisualStylesInUse());
}

// Handlers hear a switch once the old handles are closed and the flag tells the new state; one
// that frees another notificator or fails ends the round safely, the failure going to the
// application's handler.
TEST_F(ThemeManagerTest, NotificatorsHearTheSwitchAfterItIsAppliedAndMayFreeOrFail) {
  struct Listener : TObject {
    void Changed() {
      SawStyles.push_back(VisualStylesInUse());
      SawClosed.push_back(std::count(Theme->Closed.begin(), Theme->Closed.end(), Button) == 1);
      delete Victim;
      Victim = nullptr;
      if (Fail) throw Exception("listener failed");
    }
    void Caught(TObject*, Exception* E) { Failures.push_back(E->Message()); }
    RecordingTheme* Theme = nullptr;
    uintptr_t Button = 0;
    TqzThemeChangedNotificator* Victim = nullptr;
    bool Fail = false;
    std::vector<bool> SawStyles;
    std::vector<bool> SawClosed;
    std::vector<String> Failures;
  } listener;
  listener.Theme = &theme;
  listener.Button = reinterpret_cast<uintptr_t>(ObtainTheme(totButton));
  TqzThemeChangedNotificator first;
  first.SetOnThemeChanged(MakeEvent<&Listener::Changed>(&listener));
  auto* second = new TqzThemeChangedNotificator;  // freed by the first handler: never called
  second->SetOnThemeChanged(MakeEvent<&Listener::Changed>(&listener));
  listener.Victim = second;
  theme.Active = FALSE;
  SwitchTheme();
  EXPECT_EQ(listener.SawStyles, (std::vector<bool>{false}));
  EXPECT_EQ(listener.SawClosed, (std::vector<bool>{true}));

  Application()->SetOnException(MakeEvent<&Listener::Caught>(&listener));
  listener.Fail = true;
  theme.Active = TRUE;
  SwitchTheme();
  Application()->SetOnException(TExceptionEvent());
  EXPECT_EQ(listener.Failures, (std::vector<String>{"listener failed"}));
  EXPECT_EQ(listener.SawStyles, (std::vector<bool>{false, true}));
  EXPECT_TRUE(VisualStylesInUse());
}

TEST_F(ThemeManagerTest, Office11SchemeFollowsTheThemesColourName) {
  struct Case {
    const char* file;
    const char* color;
    Integer scheme;
  };
  const Case cases[] = {
      {"C:\\Themes\\Luna.msstyles", "NormalColor", 1},
      {"C:\\Themes\\luna.msstyles", "HomeStead", 2},
      {"C:\\Themes\\Luna.msstyles", "Metallic", 3},
      {"C:\\Themes\\Luna.msstyles", "Royale", 0},
      {"C:\\Themes\\Other.msstyles", "NormalColor", 0},  // not the platform's own theme file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.color);
    theme.FileName = c.file;
    theme.ColorName = c.color;
    EXPECT_EQ(Office11SchemeDetect(), c.scheme);
  }
}

TEST_F(ThemeManagerTest, Office11TableTakesTheSchemeRowAndFallsBackForUnknownColours) {
  theme.ColorName = "Metallic";
  Office11ColorsLoad();
  EXPECT_TRUE(Office11SchemeInUse());
  EXPECT_EQ(Office11SplitPercent(), 40);
  EXPECT_EQ(Office11Color(2), 0xFAF4F3);  // word 0 of the silver row
  EXPECT_EQ(Office11Color(76), 0xFFFFFF);
  theme.ColorName = "Royale";
  Office11ColorsLoad();
  EXPECT_FALSE(Office11SchemeInUse());
  EXPECT_EQ(Office11SplitPercent(), 75);
  theme.Active = FALSE;
  SwitchTheme();
  Office11ColorsLoad();
}

}  // namespace
