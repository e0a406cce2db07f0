#pragma once
// The desktop's input method (IBus) for the program's windows, spoken to over IBus's own D-Bus
// connection. Every key goes to it first and the program waits for its answer, as SDL2 does; what
// it did with the key (text committed, the text being composed, keys it passed on) is handed on
// before the key itself, so that a committed syllable comes before the Space that ended it, and a
// key it did not take goes on to the program. SDL2's own client of it is kept out (BackendStart):
// it dropped every key the input method answered for, also those the input method passed back
// (ibus-hangul commits a syllable and passes on the key that ended it), and it handed on the
// committed text only after the next keys.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "rtl/WinTypes.h"

struct DBusConnection;
struct DBusMessage;

class IBusInput {
 public:
  // What the input method does, in its order.
  struct Handlers {
    std::function<void(const std::string& utf8)> commit;
    // The text being composed now ("" when none is).
    std::function<void(const std::string& utf8)> compose;
    // A key the input method passes on to the program (X keysym, X key code, X modifier state).
    std::function<void(uint32_t keysym, uint32_t keycode, uint32_t state, bool release)> forwardKey;
  };

  // Connects to the input method of `display` (":1"): the address IBUS_ADDRESS names, or the one
  // ibus-daemon leaves in $XDG_CONFIG_HOME/ibus/bus/<machine>-unix-<display number>; null when
  // none answers.
  static std::unique_ptr<IBusInput> Connect(const std::string& display, Handlers handlers);
  ~IBusInput();
  IBusInput(const IBusInput&) = delete;
  IBusInput& operator=(const IBusInput&) = delete;

  // Whether the connection still stands (the input method may have ended).
  bool Connected() const;
  // A window of ours got or lost the keys. What the input method commits as it loses them comes
  // through the handlers before this returns.
  void Focus(bool focused);
  // The program took what the input method composes as it showed: the input method lets go of it
  // (it loses the keys and gets them back), and what it commits or composes of it meanwhile is not
  // handed on. Nothing to do while no window of ours has the keys: it let go as it lost them.
  void Forget();
  // Where the caret is, in the desktop's pixels: the input method puts its candidate list there.
  void SetCaret(const RECT& screen);
  // Hands a key to the input method and waits for its answer (up to a second): true when it took
  // the key. What it did meanwhile has gone through the handlers, in order, when this returns.
  bool ProcessKey(uint32_t keysym, uint32_t keycode, uint32_t state, bool release);
  // Hands on what the input method sent since the last call, without waiting.
  void Pump();
  // The connection's filter: one signal of the input context.
  void Handle(DBusMessage* message);

 private:
  IBusInput() = default;
  // Calls a method of the input context and waits for its answer (up to a second), then hands on
  // what came before it; the answer, or null.
  DBusMessage* Call(const char* method, int firstType, ...);
  void Dispatch();

  DBusConnection* FConnection = nullptr;
  std::string FContext;  // the input context's object path
  Handlers FHandlers;
  std::string FComposing;
  bool FFocused = false;
  bool FForgetting = false;
};
