#!/usr/bin/python3
# An input method that answers in fcitx's own protocol under the portal name alone, as fcitx 4
# does: "r" starts "ㄱ", "k" makes it "가", and Space commits it and goes on as Space; every other
# key goes on as it is.
from gi.repository import Gio, GLib

NAME = "org.freedesktop.portal.Fcitx"
METHOD_PATH = "/org/freedesktop/portal/inputmethod"
CONTEXT_PATH = "/org/freedesktop/portal/inputcontext/1"
INTERFACES = """
<node>
  <interface name="org.fcitx.Fcitx.InputMethod1">
    <method name="CreateInputContext">
      <arg type="a(ss)" direction="in"/><arg type="o" direction="out"/><arg type="ay" direction="out"/>
    </method>
  </interface>
  <interface name="org.fcitx.Fcitx.InputContext1">
    <method name="FocusIn"/><method name="FocusOut"/><method name="Reset"/><method name="DestroyIC"/>
    <method name="SetCapability"><arg type="t" direction="in"/></method>
    <method name="SetCursorRect">
      <arg type="i" direction="in"/><arg type="i" direction="in"/><arg type="i" direction="in"/>
      <arg type="i" direction="in"/>
    </method>
    <method name="ProcessKeyEvent">
      <arg type="u" direction="in"/><arg type="u" direction="in"/><arg type="u" direction="in"/>
      <arg type="b" direction="in"/><arg type="u" direction="in"/><arg type="b" direction="out"/>
    </method>
    <signal name="CommitString"><arg type="s"/></signal>
    <signal name="UpdateFormattedPreedit"><arg type="a(si)"/><arg type="i"/></signal>
    <signal name="ForwardKey"><arg type="u"/><arg type="u"/><arg type="b"/></signal>
  </interface>
</node>"""
nodes = Gio.DBusNodeInfo.new_for_xml(INTERFACES)
composing = ""


def emit(connection, sender, signal, values):
    connection.emit_signal(sender, CONTEXT_PATH, "org.fcitx.Fcitx.InputContext1", signal, values)


def key(connection, sender, sym, release):
    global composing
    if release:
        return False
    if sym == ord("r"):
        composing = "ㄱ"
    elif sym == ord("k") and composing == "ㄱ":
        composing = "가"
    elif sym == ord(" ") and composing:
        emit(connection, sender, "UpdateFormattedPreedit", GLib.Variant("(a(si)i)", ([], 0)))
        emit(connection, sender, "CommitString", GLib.Variant("(s)", (composing,)))
        composing = ""
        return False
    else:
        return False
    emit(connection, sender, "UpdateFormattedPreedit", GLib.Variant("(a(si)i)", ([(composing, 8)], len(composing))))
    return True


def call(connection, sender, path, interface, method, parameters, invocation):
    if method == "CreateInputContext":
        invocation.return_value(GLib.Variant("(oay)", (CONTEXT_PATH, b"")))
    elif method == "ProcessKeyEvent":
        sym, _, _, release, _ = parameters.unpack()
        invocation.return_value(GLib.Variant("(b)", (key(connection, sender, sym, release),)))
    else:
        invocation.return_value(None)


def acquired(connection, name):
    connection.register_object(METHOD_PATH, nodes.interfaces[0], call)
    connection.register_object(CONTEXT_PATH, nodes.interfaces[1], call)


Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.NONE, acquired, None, None)
GLib.MainLoop().run()
