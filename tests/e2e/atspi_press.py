#!/usr/bin/env python3
"""Assistive technology's side of the accessibility end-to-end test, through AT-SPI.

  atspi_press.py bus SECONDS          waits until the session bus hands out the accessibility
                                      bus; prints its address
  atspi_press.py press APP NAME SECONDS
                                      waits until the program APP shows a button called NAME,
                                      then runs its press action

Exit status: 0 done, 1 not within the time, 2 the button offers no press action,
3 AT-SPI cannot be used here (no introspection data).
"""
import sys
import time
import warnings

# The binding marks get_action_name deprecated, yet offers no other name than the localised one.
warnings.filterwarnings("ignore", category=DeprecationWarning)

try:
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, Gio, GLib
except (ImportError, ValueError) as error:
    print(f"AT-SPI not usable from Python: {error}", file=sys.stderr)
    sys.exit(3)


def accessibility_bus():
    try:
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        reply = bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                              GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE, 2000, None)
        return reply.unpack()[0]
    except GLib.Error:
        return None


def find_button(node, name, depth=0):
    if node is None or depth > 40:
        return None
    try:
        if node.get_role() == Atspi.Role.PUSH_BUTTON and node.get_name() == name:
            return node
        for i in range(node.get_child_count()):
            found = find_button(node.get_child_at_index(i), name, depth + 1)
            if found is not None:
                return found
    except GLib.Error:
        # A window that went while it was read.
        return None
    return None


def find_in_app(app_name, name):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app_name.lower() in (app.get_name() or "").lower():
            found = find_button(app, name)
            if found is not None:
                return found
    return None


def main():
    mode = sys.argv[1]
    deadline = time.monotonic() + float(sys.argv[-1])
    while True:
        if mode == "bus":
            address = accessibility_bus()
            if address:
                print(address)
                return 0
        else:
            button = find_in_app(sys.argv[2], sys.argv[3])
            if button is not None:
                names = []
                if "Action" in button.get_interfaces():
                    names = [button.get_action_name(i).lower() for i in range(button.get_n_actions())]
                if "press" not in names:
                    print(f"{sys.argv[3]!r} offers no press action: {names}", file=sys.stderr)
                    return 2
                button.do_action(names.index("press"))
                print(f"pressed {sys.argv[3]!r}")
                return 0
        if time.monotonic() > deadline:
            print(f"{mode}: nothing within {sys.argv[-1]} s", file=sys.stderr)
            return 1
        # Polled: the program registers with the registry a little after its window shows.
        time.sleep(0.2)


sys.exit(main())
