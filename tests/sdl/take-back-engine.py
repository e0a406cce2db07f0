#!/usr/bin/python3
# An IBus engine for the tests that types as Vietnamese Telex engines do without a text being
# composed: a letter goes on as typed, and "a" typed after "a" is taken back by a BackSpace the
# engine passes on to the program (ForwardKeyEvent), then committed as "â": "taa" gives "tâ".
# Registers itself with the IBus daemon at IBUS_ADDRESS as the engine "take-back" and runs until
# the daemon ends.
import gi

gi.require_version("IBus", "1.0")
from gi.repository import GLib, GObject, IBus  # noqa: E402

BACKSPACE_KEY_CODE = 14  # the kernel's, as IBus counts key codes


class TakeBack(IBus.Engine):
    __gtype_name__ = "TakeBackEngine"

    def __init__(self):
        super().__init__()
        self.last = None

    def do_process_key_event(self, keyval, keycode, state):
        if state & IBus.ModifierType.RELEASE_MASK:
            return False
        if keyval == IBus.KEY_a and self.last == IBus.KEY_a:
            self.last = None
            self.forward_key_event(IBus.KEY_BackSpace, BACKSPACE_KEY_CODE, 0)
            self.forward_key_event(IBus.KEY_BackSpace, BACKSPACE_KEY_CODE, IBus.ModifierType.RELEASE_MASK)
            self.commit_text(IBus.Text.new_from_string("â"))
            return True
        self.last = keyval
        return False


bus = IBus.Bus()
if not bus.is_connected():
    raise SystemExit("no IBus daemon at IBUS_ADDRESS")
bus.connect("disconnected", lambda *_: loop.quit())
factory = IBus.Factory.new(bus.get_connection())
factory.add_engine("take-back", GObject.type_from_name("TakeBackEngine"))
component = IBus.Component.new("org.tavren.tests.TakeBack", "Take-back test engine", "1.0", "MIT", "tests", "", "", "")
component.add_engine(IBus.EngineDesc.new("take-back", "Take back", "Take-back test engine", "vi", "MIT", "tests", "", "us"))
bus.register_component(component)
loop = GLib.MainLoop()
loop.run()
