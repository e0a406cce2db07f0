#!/usr/bin/python3
# Another program's input context at the IBus daemon at IBUS_ADDRESS, as a GTK entry beside the
# program has one: takes the keys, types the letters of its argument through the daemon's engine,
# prints what the engine committed to it and leaves.
import sys
import time

import gi

gi.require_version("IBus", "1.0")
from gi.repository import GLib, IBus  # noqa: E402

bus = IBus.Bus()
if not bus.is_connected():
    raise SystemExit("no IBus daemon at IBUS_ADDRESS")
context = bus.create_input_context("other program")
committed = []
context.connect("commit-text", lambda _context, text: committed.append(text.get_text()))
context.set_capabilities(IBus.Capabilite.FOCUS)
context.focus_in()
for letter in sys.argv[1]:
    keyval = IBus.unicode_to_keyval(letter)
    context.process_key_event(keyval, 0, 0)
    context.process_key_event(keyval, 0, IBus.ModifierType.RELEASE_MASK)
deadline = time.monotonic() + 5
while not committed and time.monotonic() < deadline:
    GLib.MainContext.default().iteration(False)
    time.sleep(0.01)
context.focus_out()
context.destroy()
print("".join(committed))
