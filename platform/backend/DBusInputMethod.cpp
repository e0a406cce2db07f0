#include "backend/DBusInputMethod.h"

#include <dbus/dbus.h>

#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <fstream>

// Where each protocol's input method answers, and the names that differ between them.
struct DBusInputMethodProtocol {
  const char* service;           // its name on the bus
  const char* path;              // the object that makes input contexts
  const char* interface;         // the interface that makes them
  const char* contextInterface;  // the input contexts'
  const char* destroy;           // the input context's method that ends it
  bool ibus;                     // IBus's protocol, else fcitx's own
};

namespace {

constexpr DBusInputMethodProtocol kIBus = {"org.freedesktop.IBus", "/org/freedesktop/IBus", "org.freedesktop.IBus",
                                           "org.freedesktop.IBus.InputContext", "Destroy", true};
constexpr DBusInputMethodProtocol kFcitx5 = {"org.fcitx.Fcitx5", "/org/freedesktop/portal/inputmethod",
                                             "org.fcitx.Fcitx.InputMethod1", "org.fcitx.Fcitx.InputContext1",
                                             "DestroyIC", false};
// fcitx 4 speaks the same protocol under its portal name alone (fcitx5 answers there too).
constexpr DBusInputMethodProtocol kFcitxPortal = {"org.freedesktop.portal.Fcitx", kFcitx5.path, kFcitx5.interface,
                                                  kFcitx5.contextInterface, kFcitx5.destroy, false};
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
// fcitx5's: the program shows the text being composed itself, as one string in parts.
constexpr dbus_uint64_t kFcitxPreedit = 1u << 1;
constexpr dbus_uint64_t kFcitxFormattedPreedit = 1u << 4;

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

// The text of fcitx5's text being composed (its parts, each a string and how it is drawn).
std::string PartsText(DBusMessageIter* parts) {
  if (dbus_message_iter_get_arg_type(parts) != DBUS_TYPE_ARRAY) return "";
  std::string text;
  DBusMessageIter part, field;
  for (dbus_message_iter_recurse(parts, &part); dbus_message_iter_get_arg_type(&part) == DBUS_TYPE_STRUCT;
       dbus_message_iter_next(&part)) {
    dbus_message_iter_recurse(&part, &field);
    const char* piece = nullptr;
    if (dbus_message_iter_get_arg_type(&field) == DBUS_TYPE_STRING) dbus_message_iter_get_basic(&field, &piece);
    if (piece) text += piece;
  }
  return text;
}

std::string SessionBusAddress() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return address ? address : "";
}

DBusHandlerResult Filter(DBusConnection*, DBusMessage* message, void* self) {
  if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_SIGNAL) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
  static_cast<DBusInputMethod*>(self)->Handle(message);
  return DBUS_HANDLER_RESULT_HANDLED;
}

}  // namespace

DBusInputMethod::DBusInputMethod(std::string display, Handlers handlers)
    : FDisplay(std::move(display)), FHandlers(std::move(handlers)) {}

DBusInputMethod::~DBusInputMethod() { Close(); }

bool DBusInputMethod::Connected() const {
  return FConnection && dbus_connection_get_is_connected(FConnection) && !FContext.empty();
}

bool DBusInputMethod::Reach(bool anew) {
  if (Connected()) return true;
  if (FConnection && !dbus_connection_get_is_connected(FConnection)) Close();
  // ibus-daemon ended (its bus with it), or the input method left a bus that outlives it (fcitx5
  // the session bus): the next start leaves a new address, or its name gets a new owner.
  const std::string daemon = DaemonAddress(FDisplay);
  if (!daemon.empty() &&
      (anew || daemon != FTriedDaemon || (FOwnerCame && FProtocol == &kIBus && FAddress == daemon))) {
    FTriedDaemon = daemon;
    if (Join(daemon, kIBus, anew)) return true;
  }
  // No IBus side answers (none runs, or fcitx5's is off): fcitx itself, on the session bus.
  const std::string session = SessionBusAddress();
  if (session.empty()) return false;
  const bool ownerCame = FOwnerCame && FProtocol && !FProtocol->ibus && FAddress == session;
  if (!anew && session == FTriedSession && !ownerCame) return false;
  FTriedSession = session;
  return Join(session, kFcitx5, anew) || Join(session, kFcitxPortal, anew);
}

bool DBusInputMethod::Join(const std::string& address, const DBusInputMethodProtocol& protocol, bool anew) {
  if (FConnection && (FProtocol != &protocol || FAddress != address)) Close();
  if (!FConnection) {
    if (!Open(address, protocol)) return false;
    anew = true;
  }
  if (anew || FOwnerCame) CreateContext();
  return !FContext.empty();
}

bool DBusInputMethod::Open(const std::string& address, const DBusInputMethodProtocol& protocol) {
  DBusError error;
  dbus_error_init(&error);
  FConnection = dbus_connection_open_private(address.c_str(), &error);
  if (!FConnection || !dbus_bus_register(FConnection, &error)) {
    dbus_error_free(&error);
    Close();
    return false;
  }
  FProtocol = &protocol;
  FAddress = address;
  // The program's end closes the connection; libdbus would end the process if the daemon did.
  dbus_connection_set_exit_on_disconnect(FConnection, FALSE);
  dbus_connection_add_filter(FConnection, &Filter, this, nullptr);
  const std::string signals = std::string("type='signal',interface='") + protocol.contextInterface + "'";
  dbus_bus_add_match(FConnection, signals.c_str(), nullptr);
  // The input method's name changing hands: on a bus that outlives it (fcitx5's, the session bus)
  // a restart is told so, and the old input context went with the old owner.
  const std::string owner = std::string("type='signal',sender='") + kBusInterface + "',interface='" + kBusInterface +
                            "',member='NameOwnerChanged',arg0='" + protocol.service + "'";
  dbus_bus_add_match(FConnection, owner.c_str(), nullptr);
  return true;
}

void DBusInputMethod::CreateContext() {
  FOwnerCame = false;
  DBusMessage* call =
      dbus_message_new_method_call(FProtocol->service, FProtocol->path, FProtocol->interface, "CreateInputContext");
  // Nothing is started for the asking: an input method that does not run is not there.
  dbus_message_set_auto_start(call, FALSE);
  const char* name = "Tavren";
  if (FProtocol->ibus) {
    dbus_message_append_args(call, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
  } else {
    // Named properties of the client: its program.
    DBusMessageIter arguments, list, pair;
    const char* key = "program";
    dbus_message_iter_init_append(call, &arguments);
    dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "(ss)", &list);
    dbus_message_iter_open_container(&list, DBUS_TYPE_STRUCT, nullptr, &pair);
    dbus_message_iter_append_basic(&pair, DBUS_TYPE_STRING, &key);
    dbus_message_iter_append_basic(&pair, DBUS_TYPE_STRING, &name);
    dbus_message_iter_close_container(&list, &pair);
    dbus_message_iter_close_container(&arguments, &list);
  }
  DBusError error;
  dbus_error_init(&error);
  DBusMessage* answer = dbus_connection_send_with_reply_and_block(FConnection, call, kAnswerMs, &error);
  dbus_message_unref(call);
  // The context's object path comes first (fcitx5 sends an identifier after it).
  DBusMessageIter result;
  if (answer && dbus_message_iter_init(answer, &result) &&
      dbus_message_iter_get_arg_type(&result) == DBUS_TYPE_OBJECT_PATH) {
    const char* path = nullptr;
    dbus_message_iter_get_basic(&result, &path);
    if (path) FContext = path;
  }
  if (answer) dbus_message_unref(answer);
  dbus_error_free(&error);
  if (FContext.empty()) return;
  DBusMessage* done = nullptr;
  if (FProtocol->ibus) {
    const dbus_uint32_t capabilities = kPreeditText | kFocus;
    done = Call(kAnswerMs, "SetCapabilities", DBUS_TYPE_UINT32, &capabilities, DBUS_TYPE_INVALID);
  } else {
    const dbus_uint64_t capabilities = kFcitxPreedit | kFcitxFormattedPreedit;
    done = Call(kAnswerMs, "SetCapability", DBUS_TYPE_UINT64, &capabilities, DBUS_TYPE_INVALID);
  }
  if (done) dbus_message_unref(done);
  if (FFocused && !FContext.empty())
    if (DBusMessage* focused = Call(kAnswerMs, "FocusIn", DBUS_TYPE_INVALID)) dbus_message_unref(focused);
  if (FCaret) SetCaret(*FCaret);
}

void DBusInputMethod::Close() {
  if (!FConnection) return;
  dbus_connection_remove_filter(FConnection, &Filter, this);
  if (dbus_connection_get_is_connected(FConnection) && !FContext.empty()) {
    DBusMessage* call =
        dbus_message_new_method_call(FProtocol->service, FContext.c_str(), FProtocol->contextInterface, FProtocol->destroy);
    dbus_connection_send(FConnection, call, nullptr);
    dbus_connection_flush(FConnection);
    dbus_message_unref(call);
  }
  dbus_connection_close(FConnection);
  dbus_connection_unref(FConnection);
  FConnection = nullptr;
  FProtocol = nullptr;
  FAddress.clear();
  FContext.clear();
  FOwnerCame = false;
}

void DBusInputMethod::EndComposition() {
  if (FComposing.empty()) return;
  FComposing.clear();
  if (FHandlers.compose) FHandlers.compose("");
}

DBusMessage* DBusInputMethod::Call(int timeoutMs, const char* method, int firstType, ...) {
  DBusMessage* call = dbus_message_new_method_call(FProtocol->service, FContext.c_str(), FProtocol->contextInterface, method);
  va_list arguments;
  va_start(arguments, firstType);
  dbus_message_append_args_valist(call, firstType, arguments);
  va_end(arguments);
  DBusPendingCall* pending = nullptr;
  const bool sent = dbus_connection_send_with_reply(FConnection, call, &pending, timeoutMs) && pending;
  dbus_message_unref(call);
  FTimedOut = false;
  if (!sent) return nullptr;
  // The display's events are taken in meanwhile (whileWaiting), as they come: what they tell is
  // true of their moment (a key lent to a character for one press).
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  constexpr int kStepMs = 2;
  while (!dbus_pending_call_get_completed(pending) && dbus_connection_get_is_connected(FConnection)) {
    if (std::chrono::steady_clock::now() >= until) {
      FTimedOut = true;
      break;
    }
    dbus_connection_read_write(FConnection, kStepMs);
    // The signals that came while the answer was awaited are the key's doing: handed on before it.
    Dispatch();
    if (FHandlers.whileWaiting) FHandlers.whileWaiting();
  }
  DBusMessage* answer = dbus_pending_call_get_completed(pending) ? dbus_pending_call_steal_reply(pending) : nullptr;
  dbus_pending_call_cancel(pending);
  dbus_pending_call_unref(pending);
  if (answer && dbus_message_get_type(answer) == DBUS_MESSAGE_TYPE_ERROR) {
    // The bus says so of an input method that went away before it answered.
    FTimedOut = dbus_message_is_error(answer, DBUS_ERROR_NO_REPLY);
    dbus_message_unref(answer);
    answer = nullptr;
  }
  Dispatch();
  return answer;
}

void DBusInputMethod::Dispatch() {
  while (dbus_connection_dispatch(FConnection) == DBUS_DISPATCH_DATA_REMAINS) {
  }
}

void DBusInputMethod::Focus(bool focused) {
  FFocused = focused;
  // A context made now gets the focus as it is made.
  if (focused && !Connected()) {
    Reach(true);
    return;
  }
  if (!Connected()) return;
  if (DBusMessage* done = Call(kAnswerMs, focused ? "FocusIn" : "FocusOut", DBUS_TYPE_INVALID)) dbus_message_unref(done);
}

void DBusInputMethod::Forget() {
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

void DBusInputMethod::SetCaret(const RECT& screen) {
  FCaret = screen;
  if (!Connected()) return;
  const dbus_int32_t x = screen.Left, y = screen.Top, width = screen.Width(), height = screen.Height();
  DBusMessage* call = dbus_message_new_method_call(FProtocol->service, FContext.c_str(), FProtocol->contextInterface,
                                                   FProtocol->ibus ? "SetCursorLocation" : "SetCursorRect");
  dbus_message_append_args(call, DBUS_TYPE_INT32, &x, DBUS_TYPE_INT32, &y, DBUS_TYPE_INT32, &width, DBUS_TYPE_INT32,
                           &height, DBUS_TYPE_INVALID);
  dbus_connection_send(FConnection, call, nullptr);
  dbus_message_unref(call);
}

bool DBusInputMethod::ProcessKey(uint32_t keysym, uint32_t keycode, uint32_t state, bool release) {
  if (!Reach(false)) return false;
  FKeyAskedSym = keysym;
  FKeyAskedCode = keycode;
  const dbus_uint32_t sym = keysym;
  DBusMessage* answer = nullptr;
  if (FProtocol->ibus) {
    // IBus counts key codes from the kernel's, 8 below X's.
    const dbus_uint32_t code = keycode >= 8 ? keycode - 8 : 0;
    const dbus_uint32_t modifiers = state | (release ? kReleaseMask : 0);
    answer = Call(kKeyAnswerMs, "ProcessKeyEvent", DBUS_TYPE_UINT32, &sym, DBUS_TYPE_UINT32, &code, DBUS_TYPE_UINT32,
                  &modifiers, DBUS_TYPE_INVALID);
  } else {
    const dbus_uint32_t code = keycode, modifiers = state, time = 0;
    const dbus_bool_t up = release;
    answer = Call(kKeyAnswerMs, "ProcessKeyEvent", DBUS_TYPE_UINT32, &sym, DBUS_TYPE_UINT32, &code, DBUS_TYPE_UINT32,
                  &modifiers, DBUS_TYPE_BOOLEAN, &up, DBUS_TYPE_UINT32, &time, DBUS_TYPE_INVALID);
  }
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

void DBusInputMethod::Settle() {
  // fcitx5 answers a key before it sends what it did with it (the syllable that a digit ended,
  // which came after the digit then): a second question, which it answers after those, brings
  // them in. Any answer does, an error too.
  if (!Connected()) return;
  DBusMessage* call = dbus_message_new_method_call(FProtocol->service, FContext.c_str(), "org.freedesktop.DBus.Peer", "Ping");
  dbus_message_set_auto_start(call, FALSE);
  DBusMessage* answer = dbus_connection_send_with_reply_and_block(FConnection, call, kAnswerMs, nullptr);
  dbus_message_unref(call);
  if (answer) dbus_message_unref(answer);
  Dispatch();
}

void DBusInputMethod::Pump() {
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

void DBusInputMethod::Handle(DBusMessage* message) {
  if (!FProtocol) return;
  if (dbus_message_is_signal(message, kBusInterface, "NameOwnerChanged")) {
    const char *name = nullptr, *before = nullptr, *now = nullptr;
    if (!dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &before, DBUS_TYPE_STRING,
                               &now, DBUS_TYPE_INVALID) ||
        std::string(name) != FProtocol->service)
      return;
    FContext.clear();
    FOwnerCame = now && *now;
    EndComposition();
    return;
  }
  // Only our own input context's: ibus-daemon hands a client that listens for the signals of input
  // contexts those of every other program's too (what a GTK entry beside the program committed
  // was typed into the program as well).
  if (FForgetting || !dbus_message_has_interface(message, FProtocol->contextInterface) || FContext.empty() ||
      !dbus_message_has_path(message, FContext.c_str()))
    return;
  DBusMessageIter arguments;
  const bool any = dbus_message_iter_init(message, &arguments);
  if (FProtocol->ibus ? dbus_message_is_signal(message, FProtocol->contextInterface, "CommitText")
                      : dbus_message_is_signal(message, FProtocol->contextInterface, "CommitString")) {
    const char* plain = nullptr;
    if (!FProtocol->ibus && any && dbus_message_iter_get_arg_type(&arguments) == DBUS_TYPE_STRING)
      dbus_message_iter_get_basic(&arguments, &plain);
    const std::string text = FProtocol->ibus ? (any ? TextOf(&arguments) : "") : (plain ? plain : "");
    EndComposition();
    if (!text.empty() && FHandlers.commit) FHandlers.commit(text);
  } else if (FProtocol->ibus && dbus_message_is_signal(message, FProtocol->contextInterface, "UpdatePreeditText")) {
    std::string text = any ? TextOf(&arguments) : "";
    // Its cursor and whether it shows follow the text.
    dbus_bool_t visible = TRUE;
    if (any && dbus_message_iter_next(&arguments) && dbus_message_iter_next(&arguments) &&
        dbus_message_iter_get_arg_type(&arguments) == DBUS_TYPE_BOOLEAN)
      dbus_message_iter_get_basic(&arguments, &visible);
    if (!visible) text.clear();
    Compose(text);
  } else if (!FProtocol->ibus && dbus_message_is_signal(message, FProtocol->contextInterface, "UpdateFormattedPreedit")) {
    Compose(any ? PartsText(&arguments) : "");
  } else if (FProtocol->ibus && dbus_message_is_signal(message, FProtocol->contextInterface, "HidePreeditText")) {
    EndComposition();
  } else if (FProtocol->ibus && dbus_message_is_signal(message, FProtocol->contextInterface, "ForwardKeyEvent")) {
    dbus_uint32_t sym = 0, code = 0, modifiers = 0;
    if (dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &sym, DBUS_TYPE_UINT32, &code, DBUS_TYPE_UINT32,
                              &modifiers, DBUS_TYPE_INVALID) &&
        FHandlers.forwardKey)
      FHandlers.forwardKey(sym, code + 8, modifiers & ~kReleaseMask, (modifiers & kReleaseMask) != 0);
  } else if (!FProtocol->ibus && dbus_message_is_signal(message, FProtocol->contextInterface, "ForwardKey")) {
    dbus_uint32_t sym = 0, modifiers = 0;
    dbus_bool_t release = FALSE;
    // Its code is the asked key's when it is that key passed back, else none.
    if (dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &sym, DBUS_TYPE_UINT32, &modifiers,
                              DBUS_TYPE_BOOLEAN, &release, DBUS_TYPE_INVALID) &&
        FHandlers.forwardKey)
      FHandlers.forwardKey(sym, sym == FKeyAskedSym ? FKeyAskedCode : 0, modifiers, release);
  }
}

void DBusInputMethod::Compose(const std::string& text) {
  if (text == FComposing) return;
  FComposing = text;
  if (FHandlers.compose) FHandlers.compose(text);
}
