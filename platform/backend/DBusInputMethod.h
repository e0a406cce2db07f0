#pragma once
// The desktop's input method for the program's windows, spoken to over D-Bus: in IBus's protocol,
// ibus-daemon on its own bus or fcitx5 on the session bus (its IBus side), or else in fcitx's own
// protocol on the session bus (fcitx5 with its IBus side off, fcitx 4). Every key goes to it first and the
// program waits for its answer, as SDL2 does; what
// it did with the key (text committed, the text being composed, keys it passed on) is handed on
// before the key itself, so that a committed syllable comes before the Space that ended it, and a
// key it did not take goes on to the program. SDL2's own clients are kept out (InputMethodChoice.h):
// it dropped every key the input method answered for, also those the input method passed back
// (ibus-hangul commits a syllable and passes on the key that ended it), and it handed on the
// committed text only after the next keys.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "rtl/WinTypes.h"

struct DBusConnection;
struct DBusMessage;
struct DBusInputMethodProtocol;

class DBusInputMethod {
 public:
  // What the input method does, in its order.
  struct Handlers {
    std::function<void(const std::string& utf8)> commit;
    // The text being composed now ("" when none is).
    std::function<void(const std::string& utf8)> compose;
    // A key the input method passes on to the program (X keysym, X key code, X modifier state).
    std::function<void(uint32_t keysym, uint32_t keycode, uint32_t state, bool release)> forwardKey;
    // Called now and then while an answer is awaited.
    std::function<void()> whileWaiting;
  };

  // For the input method of `display` (":1"): in IBus's protocol at the address IBUS_ADDRESS names,
  // or the one the input method leaves in $XDG_CONFIG_HOME/ibus/bus/<machine>-unix-<display number>
  // (ibus-daemon its own bus's, fcitx5 the session bus's); where none is left or none answers
  // there, fcitx in its own protocol on the session bus (fcitx5 under its own name, else fcitx 4
  // or 5 under their portal name). Connects as a window of ours gets the
  // keys, and again whenever the input method came back: started or restarted after the program
  // (a new address, as each start leaves one; a new owner of the input method's name on the bus).
  DBusInputMethod(std::string display, Handlers handlers);
  ~DBusInputMethod();
  DBusInputMethod(const DBusInputMethod&) = delete;
  DBusInputMethod& operator=(const DBusInputMethod&) = delete;

  // Whether an input context of the input method stands now.
  bool Connected() const;
  // A window of ours got or lost the keys. What the input method commits as it loses them comes
  // through the handlers before this returns. Getting them, the program looks for the input method
  // anew when it has none.
  void Focus(bool focused);
  // The program took what the input method composes as it showed: the input method lets go of it
  // (it loses the keys and gets them back), and what it commits or composes of it meanwhile is not
  // handed on. Nothing to do while no window of ours has the keys: it let go as it lost them.
  void Forget();
  // Where the caret is, in the desktop's pixels: the input method puts its candidate list there.
  void SetCaret(const RECT& screen);
  // Hands a key to the input method and waits for its answer: true when it took the key. What it
  // did meanwhile has gone through the handlers, in order, when this returns. Without an input
  // context, one is made first when the input method's address is new since the last look.
  bool ProcessKey(uint32_t keysym, uint32_t keycode, uint32_t state, bool release);
  // Hands on what the input method sent since the last call, without waiting.
  void Pump();
  // The connection's filter: one signal of the input context or of the bus.
  void Handle(DBusMessage* message);

 private:
  // Makes sure an input context stands: `anew` tries the input method's address even when it did
  // not answer before.
  bool Reach(bool anew);
  // The input method at `address` in `protocol`: true when an input context stands. The connection
  // is kept when none does, to hear the input method come.
  bool Join(const std::string& address, const DBusInputMethodProtocol& protocol, bool anew);
  bool Open(const std::string& address, const DBusInputMethodProtocol& protocol);
  void CreateContext();
  void Close();
  // The text being composed is now `text` ("" for none).
  void Compose(const std::string& text);
  // The text being composed is gone (taken back, or the input method with it).
  void EndComposition();
  // Calls a method of the input context and waits for its answer (up to timeoutMs), then hands on
  // what came before it; the answer, or null (FTimedOut: none came in time).
  DBusMessage* Call(int timeoutMs, const char* method, int firstType, ...);
  void Dispatch();
  // Hands on what the input method sent after answering a key, before the key goes on.
  void Settle();

  std::string FDisplay;
  Handlers FHandlers;
  DBusConnection* FConnection = nullptr;
  const DBusInputMethodProtocol* FProtocol = nullptr;  // the connection's
  std::string FAddress;        // the connection's
  std::string FTriedDaemon;    // the IBus address last tried
  std::string FTriedSession;   // the session bus's address last tried
  std::string FContext;  // the input context's object path, "" for none
  bool FOwnerCame = false;  // a new owner of the input method's name: its context is to be made
  bool FFocused = false;
  bool FTimedOut = false;
  std::optional<RECT> FCaret;
  std::string FComposing;
  bool FForgetting = false;
  // The key the input method is asked about: fcitx's own protocol passes a key back without its
  // code.
  uint32_t FKeyAskedSym = 0, FKeyAskedCode = 0;
};
