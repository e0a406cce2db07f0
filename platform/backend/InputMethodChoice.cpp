#include "backend/InputMethodChoice.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace {

InputMethodClient gChosen = InputMethodClient::DBus;

// What SDL reads as its video starts, and what each gets for it:
// - IBUS_ADDRESS: SDL takes it for the name of the file that holds the address: named where no
//   file can be, its IBus client finds none.
// - SDL_IM_MODULE: "fcitx" (or, unset, an XMODIFIERS naming fcitx) starts its fcitx client, else
//   its IBus client, kept out as above.
// - XMODIFIERS: the input method server its XIM client opens; "@im=none" opens none but Xlib's own.
struct Variable {
  const char* name;
  std::optional<std::string> saved;
  bool changed = false;
};
Variable gVariables[] = {{"IBUS_ADDRESS", {}}, {"SDL_IM_MODULE", {}}, {"XMODIFIERS", {}}};

void SetForSdl(Variable& variable, const char* value) {
  const char* now = std::getenv(variable.name);
  variable.saved = now ? std::optional<std::string>(now) : std::nullopt;
  variable.changed = true;
  if (value) setenv(variable.name, value, 1);
  else unsetenv(variable.name);
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The client for XMODIFIERS with this value ("" for unset).
InputMethodClient ChooseInputMethodClient(const std::string& xModifiers) {
  // "@im=name", possibly among other modifiers ("@im=uim@other=x").
  const std::string key = "@im=";
  const size_t at = xModifiers.find(key);
  if (at == std::string::npos) return InputMethodClient::DBus;
  const size_t start = at + key.size();
  const std::string server = xModifiers.substr(start, xModifiers.find('@', start) - start);
  // ibus-daemon and fcitx5 serve XIM too, but only as a way into what they offer on D-Bus; "none"
  // and "local" name no server.
  for (const char* bus : {"", "ibus", "fcitx", "fcitx5", "none", "local"})
    if (server == bus) return InputMethodClient::DBus;
  return InputMethodClient::Xim;
}

}  // namespace

void KeepSdlInputMethodsToTheChoice() {
  gChosen = ChooseInputMethodClient(Environment("XMODIFIERS"));
  SetForSdl(gVariables[0], "/dev/null/ibus");
  SetForSdl(gVariables[1], nullptr);
  if (gChosen == InputMethodClient::DBus) SetForSdl(gVariables[2], "@im=none");
}

void PutBackInputMethodEnvironment() {
  for (Variable& variable : gVariables) {
    if (!variable.changed) continue;
    if (variable.saved) setenv(variable.name, variable.saved->c_str(), 1);
    else unsetenv(variable.name);
    variable.saved.reset();
    variable.changed = false;
  }
}

InputMethodClient ChosenInputMethodClient() { return gChosen; }
