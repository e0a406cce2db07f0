// Which client serves the desktop's input method, from the variables the desktop's set-up of it
// exported, and what SDL's start sees of them: only the chosen client runs, and the program's own
// environment is the desktop's again once SDL has started.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "backend/InputMethodChoice.h"

namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

void SetVariable(const char* name, const std::optional<std::string>& value) {
  if (value) setenv(name, value->c_str(), 1);
  else unsetenv(name);
}

TEST(InputMethodChoice, OnlyTheChosenClientRunsInSdlAndTheEnvironmentComesBack) {
  struct Case {
    const char* xModifiers;  // null: unset
    const char* sdlModule;
    InputMethodClient client;
    const char* xModifiersForSdl;  // what SDL's XIM opens
  };
  // im-config's set-ups of IBus, fcitx5 and uim, a desktop that exports nothing, and other XIM
  // servers among further modifiers.
  const Case kCases[] = {
      {"@im=ibus", nullptr, InputMethodClient::DBus, "@im=none"},
      {"@im=fcitx", "fcitx", InputMethodClient::DBus, "@im=none"},
      {nullptr, "fcitx", InputMethodClient::DBus, "@im=none"},
      {nullptr, nullptr, InputMethodClient::DBus, "@im=none"},
      {"@im=none", nullptr, InputMethodClient::DBus, "@im=none"},
      {"@im=uim", nullptr, InputMethodClient::Xim, "@im=uim"},
      {"@im=uim", "fcitx", InputMethodClient::Xim, "@im=uim"},
      {"@im=kinput2@other=1", nullptr, InputMethodClient::Xim, "@im=kinput2@other=1"},
  };
  const auto savedModifiers = Variable("XMODIFIERS"), savedModule = Variable("SDL_IM_MODULE"),
             savedAddress = Variable("IBUS_ADDRESS");
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.xModifiers ? c.xModifiers : "(unset)") + " " + (c.sdlModule ? c.sdlModule : "(unset)"));
    SetVariable("XMODIFIERS", c.xModifiers ? std::optional<std::string>(c.xModifiers) : std::nullopt);
    SetVariable("SDL_IM_MODULE", c.sdlModule ? std::optional<std::string>(c.sdlModule) : std::nullopt);
    setenv("IBUS_ADDRESS", "unix:path=/run/ibus", 1);
    KeepSdlInputMethodsToTheChoice();
    EXPECT_EQ(ChosenInputMethodClient(), c.client);
    // SDL's fcitx client is never chosen, and its IBus client finds no address.
    EXPECT_EQ(Variable("SDL_IM_MODULE"), std::nullopt);
    EXPECT_EQ(Variable("IBUS_ADDRESS"), std::optional<std::string>("/dev/null/ibus"));
    EXPECT_EQ(Variable("XMODIFIERS"), std::optional<std::string>(c.xModifiersForSdl));
    PutBackInputMethodEnvironment();
    EXPECT_EQ(Variable("XMODIFIERS"), c.xModifiers ? std::optional<std::string>(c.xModifiers) : std::nullopt);
    EXPECT_EQ(Variable("SDL_IM_MODULE"), c.sdlModule ? std::optional<std::string>(c.sdlModule) : std::nullopt);
    EXPECT_EQ(Variable("IBUS_ADDRESS"), std::optional<std::string>("unix:path=/run/ibus"));
  }
  SetVariable("XMODIFIERS", savedModifiers);
  SetVariable("SDL_IM_MODULE", savedModule);
  SetVariable("IBUS_ADDRESS", savedAddress);
}

}  // namespace
