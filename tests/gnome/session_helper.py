#!/usr/bin/python3
"""The GNOME session around the tests' headless mutter: keys pressed
through mutter's remote desktop (as a user's would be), gnome-session's
inhibitors (org.gnome.SessionManager) and GNOME Shell's own blanking
(org.gnome.ScreenSaver), which mutter alone does not have.

Reads lines from standard input:
  "key CODE"   presses and releases the key of evdev code CODE;
  "inhibit"    an application holds idleness off;
  "uninhibit"  it lets go of it (InhibitorRemoved);
  "shield on"  GNOME Shell blanks the screen (ActiveChanged);
  "shield off" it shows the session again;
and prints "ready" once it runs and after each line was done. Ends when its
input ends.
"""
import sys

from gi.repository import Gio, GLib

MANAGER_XML = """
<node>
  <interface name="org.gnome.SessionManager">
    <method name="IsInhibited">
      <arg type="u" name="flags" direction="in"/>
      <arg type="b" name="is_inhibited" direction="out"/>
    </method>
    <signal name="InhibitorAdded"><arg type="o" name="id"/></signal>
    <signal name="InhibitorRemoved"><arg type="o" name="id"/></signal>
  </interface>
</node>
"""
SHIELD_XML = """
<node>
  <interface name="org.gnome.ScreenSaver">
    <method name="GetActive"><arg type="b" name="active" direction="out"/></method>
    <signal name="ActiveChanged"><arg type="b" name="new_value"/></signal>
  </interface>
</node>
"""
MANAGER_PATH = "/org/gnome/SessionManager"
MANAGER_INTERFACE = "org.gnome.SessionManager"
INHIBITOR = "/org/gnome/SessionManager/Inhibitor1"
# gnome-session's flag for idleness.
INHIBIT_IDLE = 8

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
inhibited = False
shielded = False


def manager_call(connection, sender, path, interface, method, parameters, invocation):
    if method != "IsInhibited":
        invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)
        return
    flags = parameters.unpack()[0]
    invocation.return_value(GLib.Variant("(b)", (inhibited and bool(flags & INHIBIT_IDLE),)))


def shield_call(connection, sender, path, interface, method, parameters, invocation):
    if method != "GetActive":
        invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)
        return
    invocation.return_value(GLib.Variant("(b)", (shielded,)))


def serve(name, path, xml, call):
    bus.register_object(path, Gio.DBusNodeInfo.new_for_xml(xml).interfaces[0], call, None, None)
    bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                  "RequestName", GLib.Variant("(su)", (name, 4)), None, Gio.DBusCallFlags.NONE,
                  -1, None)


serve("org.gnome.SessionManager", MANAGER_PATH, MANAGER_XML, manager_call)
serve("org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", SHIELD_XML, shield_call)

# A remote desktop session lives as long as the connection that made it;
# mutter takes its keys once a screen cast session goes with it.
REMOTE = "org.gnome.Mutter.RemoteDesktop"
remote = bus.call_sync(REMOTE, "/org/gnome/Mutter/RemoteDesktop", REMOTE, "CreateSession", None,
                       GLib.VariantType("(o)"), Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
remote_id = bus.call_sync(REMOTE, remote, "org.freedesktop.DBus.Properties", "Get",
                          GLib.Variant("(ss)", (REMOTE + ".Session", "SessionId")),
                          GLib.VariantType("(v)"), Gio.DBusCallFlags.NONE, -1,
                          None).unpack()[0]
bus.call_sync("org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast",
              "org.gnome.Mutter.ScreenCast", "CreateSession",
              GLib.Variant("(a{sv})", ({"remote-desktop-session-id": GLib.Variant("s", remote_id)},)),
              GLib.VariantType("(o)"), Gio.DBusCallFlags.NONE, -1, None)


# Mutter may ask this process's session manager while it handles a call of
# ours: the calls wait for their replies in the loop, which answers it.
def remote_call(method, parameters, then):
    bus.call(REMOTE, remote, REMOTE + ".Session", method, parameters, None,
             Gio.DBusCallFlags.NONE, -1, None, lambda source, result: (bus.call_finish(result), then()))


def ready():
    print("ready", flush=True)


def press(code):
    release = GLib.Variant("(ub)", (code, False))
    remote_call("NotifyKeyboardKeycode", GLib.Variant("(ub)", (code, True)),
                lambda: remote_call("NotifyKeyboardKeycode", release, ready))


def signal(path, interface, name, parameters):
    bus.emit_signal(None, path, interface, name, parameters)
    bus.flush_sync(None)


def command(line):
    global inhibited, shielded
    words = line.split()
    if words[:1] == ["key"] and len(words) == 2:
        press(int(words[1]))
        return
    if words in (["inhibit"], ["uninhibit"]):
        inhibited = words == ["inhibit"]
        signal(MANAGER_PATH, MANAGER_INTERFACE,
               "InhibitorAdded" if inhibited else "InhibitorRemoved",
               GLib.Variant("(o)", (INHIBITOR,)))
    elif words in (["shield", "on"], ["shield", "off"]):
        shielded = words[1] == "on"
        signal("/org/gnome/ScreenSaver", "org.gnome.ScreenSaver", "ActiveChanged",
               GLib.Variant("(b)", (shielded,)))
    else:
        print("unknown command", flush=True)
        return
    ready()


def readable(channel, condition):
    line = sys.stdin.readline()
    if not line:
        loop.quit()
        return False
    command(line)
    return True


loop = GLib.MainLoop()
GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                  GLib.IOCondition.IN | GLib.IOCondition.HUP, readable)
# Mutter makes the session's keyboard at its first key, and only then does
# the seat have one: a shift pressed at the start gives the seat the
# keyboard that a client started later finds there.
remote_call("Start", None, lambda: press(42))
loop.run()
