#include "backend/IBusInput.h"

#include <dbus/dbus.h>

#include <cstdarg>
#include <cstdlib>
#include <fstream>

namespace {

constexpr const char* kService = "org.freedesktop.IBus";
constexpr const char* kPath = "/org/freedesktop/IBus";
constexpr const char* kContextInterface = "org.freedesktop.IBus.InputContext";
constexpr const char* kBusInterface = "org.freedesktop.DBus";
constexpr int kAnswerMs = 1000;
// A key's answer is awaited longer: the keys after it wait with it, so that what the input method
// did with it comes first (a loaded machine kept fcitx5's answer to the Space that ended a
// syllable over a second, and the Space went on before the syllable). An input method that has
// not answered by then is let go until the keys next come to the program.
constexpr int kKeyAnswerMs = 5000;
// IBus's capabilities: the program shows the text being composed itself, and has the focus.
constexpr dbus_uint32_t kPreeditText = 1u << 0;
constexpr dbus_uint32_t kFocus = 1u << 3;
constexpr dbus_uint32_t kReleaseMask = 1u << 30;

// The address ibus-daemon left for the display, "" when none.
std::string DaemonAddress(const std::string& display) {
  if (const char* address = std::getenv("IBUS_ADDRESS"); address && *address) return address;
  const size_t colon = display.rfind(':');
  if (colon == std::string::npos) return "";
  std::string number = display.substr(colon + 1);
  number = number.substr(0, number.find('.'));
  std::string host = display.substr(0, colon);
  if (host.empty()) host = "unix";
  std::string config;
  if (const char* home = std::getenv("XDG_CONFIG_HOME"); home && *home) config = home;
  else if (const char* user = std::getenv("HOME"); user && *user) config = std::string(user) + "/.config";
  else return "";
  char* machine = dbus_try_get_local_machine_id(nullptr);
  if (!machine) return "";
  std::ifstream file(config + "/ibus/bus/" + machine + "-" + host + "-" + number);
  dbus_free(machine);
  std::string line;
  const std::string key = "IBUS_ADDRESS=";
  while (std::getline(file, line))
    if (line.compare(0, key.size(), key) == 0) return line.substr(key.size());
  return "";
}

// The text of an IBusText variant (a structure of name, attachments, text, attributes), "" when
// the value is not one.
std::string TextOf(DBusMessageIter* variant) {
  if (dbus_message_iter_get_arg_type(variant) != DBUS_TYPE_VARIANT) return "";
  DBusMessageIter structure, field;
  dbus_message_iter_recurse(variant, &structure);
  if (dbus_message_iter_get_arg_type(&structure) != DBUS_TYPE_STRUCT) return "";
  dbus_message_iter_recurse(&structure, &field);
  for (int skip = 0; skip < 2; ++skip) dbus_message_iter_next(&field);
  if (dbus_message_iter_get_arg_type(&field) != DBUS_TYPE_STRING) return "";
  const char* text = nullptr;
  dbus_message_iter_get_basic(&field, &text);
  return text ? text : "";
}

DBusHandlerResult Filter(DBusConnection*, DBusMessage* message, void* self) {
  if (!dbus_message_has_interface(message, kContextInterface) &&
      !dbus_message_is_signal(message, kBusInterface, "NameOwnerChanged"))
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
  static_cast<IBusInput*>(self)->Handle(message);
  return DBUS_HANDLER_RESULT_HANDLED;
}

}  // namespace

IBusInput::IBusInput(std::string display, Handlers handlers)
    : FDisplay(std::move(display)), FHandlers(std::move(handlers)) {}

IBusInput::~IBusInput() { Close(); }

bool IBusInput::Connected() const {
  return FConnection && dbus_connection_get_is_connected(FConnection) && !FContext.empty();
}

bool IBusInput::Reach(bool anew) {
  if (Connected()) return true;
  // ibus-daemon ended (its bus with it), or the input method left a bus that outlives it (fcitx5
  // the session bus): the next start leaves a new address.
  const std::string address = FOwnerCame ? FTried : DaemonAddress(FDisplay);
  if (FConnection && (!dbus_connection_get_is_connected(FConnection) || address != FTried)) Close();
  if (!FConnection) {
    if (address.empty() || (!anew && address == FTried)) return false;
    FTried = address;
    if (!Open(address)) return false;
    anew = true;
  }
  if (anew || FOwnerCame) CreateContext();
  return !FContext.empty();
}

bool IBusInput::Open(const std::string& address) {
  DBusError error;
  dbus_error_init(&error);
  FConnection = dbus_connection_open_private(address.c_str(), &error);
  if (!FConnection || !dbus_bus_register(FConnection, &error)) {
    dbus_error_free(&error);
    Close();
    return false;
  }
  // The program's end closes the connection; libdbus would end the process if the daemon did.
  dbus_connection_set_exit_on_disconnect(FConnection, FALSE);
  dbus_connection_add_filter(FConnection, &Filter, this, nullptr);
  const std::string signals = std::string("type='signal',interface='") + kContextInterface + "'";
  dbus_bus_add_match(FConnection, signals.c_str(), nullptr);
  // The input method's name changing hands: on a bus that outlives it (fcitx5's, the session bus)
  // a restart is told so, and the old input context went with the old owner.
  const std::string owner = std::string("type='signal',sender='") + kBusInterface + "',interface='" + kBusInterface +
                            "',member='NameOwnerChanged',arg0='" + kService + "'";
  dbus_bus_add_match(FConnection, owner.c_str(), nullptr);
  return true;
}

void IBusInput::CreateContext() {
  FOwnerCame = false;
  DBusMessage* call = dbus_message_new_method_call(kService, kPath, kService, "CreateInputContext");
  // Nothing is started for the asking: an input method that does not run is not there.
  dbus_message_set_auto_start(call, FALSE);
  const char* name = "Tavren";
  dbus_message_append_args(call, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
  DBusError error;
  dbus_error_init(&error);
  DBusMessage* answer = dbus_connection_send_with_reply_and_block(FConnection, call, kAnswerMs, &error);
  dbus_message_unref(call);
  const char* path = nullptr;
  if (answer && dbus_message_get_args(answer, &error, DBUS_TYPE_OBJECT_PATH, &path, DBUS_TYPE_INVALID))
    FContext = path;
  if (answer) dbus_message_unref(answer);
  dbus_error_free(&error);
  if (FContext.empty()) return;
  const dbus_uint32_t capabilities = kPreeditText | kFocus;
  if (DBusMessage* done = Call(kAnswerMs, "SetCapabilities", DBUS_TYPE_UINT32, &capabilities, DBUS_TYPE_INVALID))
    dbus_message_unref(done);
  if (FFocused && !FContext.empty())
    if (DBusMessage* done = Call(kAnswerMs, "FocusIn", DBUS_TYPE_INVALID)) dbus_message_unref(done);
  if (FCaret) SetCaret(*FCaret);
}

void IBusInput::Close() {
  if (!FConnection) return;
  dbus_connection_remove_filter(FConnection, &Filter, this);
  if (dbus_connection_get_is_connected(FConnection) && !FContext.empty()) {
    DBusMessage* call = dbus_message_new_method_call(kService, FContext.c_str(), kContextInterface, "Destroy");
    dbus_connection_send(FConnection, call, nullptr);
    dbus_connection_flush(FConnection);
    dbus_message_unref(call);
  }
  dbus_connection_close(FConnection);
  dbus_connection_unref(FConnection);
  FConnection = nullptr;
  FContext.clear();
  FOwnerCame = false;
}

void IBusInput::EndComposition() {
  if (FComposing.empty()) return;
  FComposing.clear();
  if (FHandlers.compose) FHandlers.compose("");
}

DBusMessage* IBusInput::Call(int timeoutMs, const char* method, int firstType, ...) {
  DBusMessage* call = dbus_message_new_method_call(kService, FContext.c_str(), kContextInterface, method);
  va_list arguments;
  va_start(arguments, firstType);
  dbus_message_append_args_valist(call, firstType, arguments);
  va_end(arguments);
  DBusError error;
  dbus_error_init(&error);
  DBusMessage* answer = dbus_connection_send_with_reply_and_block(FConnection, call, timeoutMs, &error);
  dbus_message_unref(call);
  FTimedOut = !answer && dbus_error_has_name(&error, DBUS_ERROR_NO_REPLY);
  dbus_error_free(&error);
  // The signals that came while the answer was awaited are the key's doing: handed on before it.
  Dispatch();
  return answer;
}

void IBusInput::Dispatch() {
  while (dbus_connection_dispatch(FConnection) == DBUS_DISPATCH_DATA_REMAINS) {
  }
}

void IBusInput::Focus(bool focused) {
  FFocused = focused;
  // A context made now gets the focus as it is made.
  if (focused && !Connected()) {
    Reach(true);
    return;
  }
  if (!Connected()) return;
  if (DBusMessage* done = Call(kAnswerMs, focused ? "FocusIn" : "FocusOut", DBUS_TYPE_INVALID)) dbus_message_unref(done);
}

void IBusInput::Forget() {
  if (!Connected() || !FFocused) return;
  // Losing the keys, the input method commits what it composes (ibus-hangul) or drops it (others),
  // before it answers (fcitx5 after: a second question brings it in); either is the program's
  // already.
  FForgetting = true;
  Focus(false);
  Focus(true);
  Settle();
  FForgetting = false;
  FComposing.clear();
}

void IBusInput::SetCaret(const RECT& screen) {
  FCaret = screen;
  if (!Connected()) return;
  const dbus_int32_t x = screen.Left, y = screen.Top, width = screen.Width(), height = screen.Height();
  DBusMessage* call = dbus_message_new_method_call(kService, FContext.c_str(), kContextInterface, "SetCursorLocation");
  dbus_message_append_args(call, DBUS_TYPE_INT32, &x, DBUS_TYPE_INT32, &y, DBUS_TYPE_INT32, &width, DBUS_TYPE_INT32,
                           &height, DBUS_TYPE_INVALID);
  dbus_connection_send(FConnection, call, nullptr);
  dbus_message_unref(call);
}

bool IBusInput::ProcessKey(uint32_t keysym, uint32_t keycode, uint32_t state, bool release) {
  if (!Reach(false)) return false;
  // IBus counts key codes from the kernel's, 8 below X's.
  const dbus_uint32_t code = keycode >= 8 ? keycode - 8 : 0;
  const dbus_uint32_t sym = keysym, modifiers = state | (release ? kReleaseMask : 0);
  DBusMessage* answer = Call(kKeyAnswerMs, "ProcessKeyEvent", DBUS_TYPE_UINT32, &sym, DBUS_TYPE_UINT32, &code,
                              DBUS_TYPE_UINT32, &modifiers, DBUS_TYPE_INVALID);
  dbus_bool_t taken = FALSE;
  if (answer) {
    if (!dbus_message_get_args(answer, nullptr, DBUS_TYPE_BOOLEAN, &taken, DBUS_TYPE_INVALID)) taken = FALSE;
    dbus_message_unref(answer);
    Settle();
  } else if (FTimedOut) {
    Close();
    EndComposition();
  }
  return taken;
}

void IBusInput::Settle() {
  // fcitx5 answers a key before it sends what it did with it (the syllable that a digit ended,
  // which came after the digit then): a second question, which it answers after those, brings
  // them in. Any answer does, an error too.
  DBusMessage* call = dbus_message_new_method_call(kService, FContext.c_str(), "org.freedesktop.DBus.Peer", "Ping");
  dbus_message_set_auto_start(call, FALSE);
  DBusMessage* answer = dbus_connection_send_with_reply_and_block(FConnection, call, kAnswerMs, nullptr);
  dbus_message_unref(call);
  if (answer) dbus_message_unref(answer);
  Dispatch();
}

void IBusInput::Pump() {
  if (!FConnection) return;
  dbus_connection_read_write(FConnection, 0);
  Dispatch();
  if (!dbus_connection_get_is_connected(FConnection)) {
    Close();
    EndComposition();
  } else if (FOwnerCame) {
    Reach(false);
  }
}

void IBusInput::Handle(DBusMessage* message) {
  if (dbus_message_is_signal(message, kBusInterface, "NameOwnerChanged")) {
    const char *name = nullptr, *before = nullptr, *now = nullptr;
    if (!dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &before, DBUS_TYPE_STRING,
                               &now, DBUS_TYPE_INVALID) ||
        std::string(name) != kService)
      return;
    FContext.clear();
    FOwnerCame = now && *now;
    EndComposition();
    return;
  }
  if (FForgetting) return;
  DBusMessageIter arguments;
  const bool any = dbus_message_iter_init(message, &arguments);
  if (dbus_message_is_signal(message, kContextInterface, "CommitText")) {
    const std::string text = any ? TextOf(&arguments) : "";
    EndComposition();
    if (!text.empty() && FHandlers.commit) FHandlers.commit(text);
  } else if (dbus_message_is_signal(message, kContextInterface, "UpdatePreeditText")) {
    std::string text = any ? TextOf(&arguments) : "";
    // Its cursor and whether it shows follow the text.
    dbus_bool_t visible = TRUE;
    if (any && dbus_message_iter_next(&arguments) && dbus_message_iter_next(&arguments) &&
        dbus_message_iter_get_arg_type(&arguments) == DBUS_TYPE_BOOLEAN)
      dbus_message_iter_get_basic(&arguments, &visible);
    if (!visible) text.clear();
    if (text != FComposing) {
      FComposing = text;
      if (FHandlers.compose) FHandlers.compose(text);
    }
  } else if (dbus_message_is_signal(message, kContextInterface, "HidePreeditText")) {
    EndComposition();
  } else if (dbus_message_is_signal(message, kContextInterface, "ForwardKeyEvent")) {
    dbus_uint32_t sym = 0, code = 0, modifiers = 0;
    if (dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &sym, DBUS_TYPE_UINT32, &code, DBUS_TYPE_UINT32,
                              &modifiers, DBUS_TYPE_INVALID) &&
        FHandlers.forwardKey)
      FHandlers.forwardKey(sym, code + 8, modifiers & ~kReleaseMask, (modifiers & kReleaseMask) != 0);
  }
}
