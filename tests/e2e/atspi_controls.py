#!/usr/bin/env python3
"""Lists the dwell controls a window shows, as assistive technology sees them through AT-SPI.

Runs until its input ends and answers one request a line:

  window PID X Y W H      the program PID's top-level window at that screen rectangle

with one line of JSON: {"found": bool, "title": str, "controls": [{"role", "name", "rect"}]}.
A control is a button, slider or canvas that is showing and enabled; its rect [x, y, w, h] is
the part of it its ancestors let be seen, in screen pixels. Exit status 3 when AT-SPI cannot be
used here (no introspection data).

The tree is read over the accessibility bus directly, a level at a time with every question
of a level in flight at once: asked one by one, a window of a hundred controls takes half a
second to read, and the programs change under a reader that slow.
"""
import json
import sys
import warnings

warnings.filterwarnings("ignore", category=DeprecationWarning)

try:
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, Gio, GLib
except (ImportError, ValueError) as error:
    print(f"AT-SPI not usable from Python: {error}", file=sys.stderr)
    sys.exit(3)

ROLES = {
    int(Atspi.Role.PUSH_BUTTON): "button",
    int(Atspi.Role.TOGGLE_BUTTON): "button",
    int(Atspi.Role.SLIDER): "slider",
    int(Atspi.Role.CANVAS): "canvas",
}
SHOWING = int(Atspi.StateType.SHOWING)
VISIBLE = int(Atspi.StateType.VISIBLE)
ENABLED = int(Atspi.StateType.ENABLED)
ROOT = "/org/a11y/atspi/accessible/root"
ACCESSIBLE = "org.a11y.atspi.Accessible"
TIMEOUT_MS = 3000


def accessibility_bus():
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                              GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE, TIMEOUT_MS, None)
    flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
    return Gio.DBusConnection.new_for_address_sync(reply.unpack()[0], flags, None, None)


class Reader:
    def __init__(self):
        self.bus = accessibility_bus()

    def batch(self, calls):
        """Sends every call at once and waits for all answers; a failed call answers None."""
        results = [None] * len(calls)
        if not calls:
            return results
        pending = [len(calls)]
        loop = GLib.MainLoop()

        def done(connection, result, index):
            try:
                results[index] = connection.call_finish(result).unpack()
            except GLib.Error:
                results[index] = None
            pending[0] -= 1
            if pending[0] == 0:
                loop.quit()

        for i, (dest, path, interface, method, args) in enumerate(calls):
            self.bus.call(dest, path, interface, method, args, None, Gio.DBusCallFlags.NONE, TIMEOUT_MS, None, done, i)
        loop.run()
        return results

    def nodes(self, refs):
        """State, role, extents, name and children of each (bus name, path)."""
        calls = []
        for dest, path in refs:
            calls += [(dest, path, ACCESSIBLE, "GetState", None),
                      (dest, path, ACCESSIBLE, "GetRole", None),
                      (dest, path, "org.a11y.atspi.Component", "GetExtents", GLib.Variant("(u)", (0,))),
                      (dest, path, "org.freedesktop.DBus.Properties", "Get", GLib.Variant("(ss)", (ACCESSIBLE, "Name"))),
                      (dest, path, ACCESSIBLE, "GetChildren", None)]
        answers = self.batch(calls)
        out = []
        for i in range(len(refs)):
            state, role, extents, name, children = answers[5 * i:5 * i + 5]
            if None in (state, role, extents):
                out.append(None)
                continue
            words = state[0]
            bits = words[0] | (words[1] << 32 if len(words) > 1 else 0)
            out.append({"states": bits, "role": role[0], "rect": tuple(extents[0]),
                        "name": name[0] if name else "", "children": children[0] if children else []})
        return out

    def application(self, pid):
        apps = self.batch([("org.a11y.atspi.Registry", ROOT, ACCESSIBLE, "GetChildren", None)])[0]
        if not apps:
            return None
        pids = self.batch([("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                            "GetConnectionUnixProcessID", GLib.Variant("(s)", (dest,))) for dest, _ in apps[0]])
        for (dest, _), answer in zip(apps[0], pids):
            if answer and answer[0] == pid:
                return dest
        return None

    def window(self, pid, rect):
        app = self.application(pid)
        nothing = {"found": False, "title": "", "controls": []}
        if app is None:
            return nothing
        frames = self.batch([(app, ROOT, ACCESSIBLE, "GetChildren", None)])[0]
        if not frames:
            return nothing
        refs = list(frames[0])
        # Windows come and go: the one at the rectangle, the last shown first.
        for ref, frame in reversed(list(zip(refs, self.nodes(refs)))):
            if frame and frame["rect"] == rect and frame["states"] & (1 << SHOWING):
                return {"found": True, "title": frame["name"], "controls": self.controls(ref, rect)}
        return nothing

    def controls(self, frame, rect):
        def clip(a, b):
            x, y = max(a[0], b[0]), max(a[1], b[1])
            r, bottom = min(a[0] + a[2], b[0] + b[2]), min(a[1] + a[3], b[1] + b[3])
            return (x, y, max(0, r - x), max(0, bottom - y))

        found = []
        level = [(frame, rect)]
        for _ in range(40):
            if not level:
                break
            following = []
            for (ref, visible), node in zip(level, self.nodes([ref for ref, _ in level])):
                if node is None:
                    continue
                shown = (1 << SHOWING) | (1 << VISIBLE)
                if node["states"] & shown != shown:
                    continue
                here = clip(visible, node["rect"])
                if here[2] <= 0 or here[3] <= 0:
                    continue
                role = ROLES.get(node["role"])
                if role is not None and node["states"] & (1 << ENABLED):
                    found.append({"role": role, "name": node["name"], "rect": list(here)})
                following += [(tuple(child), here) for child in node["children"]]
            level = following
        return found


def main():
    reader = Reader()
    for line in sys.stdin:
        words = line.split()
        if len(words) != 6 or words[0] != "window":
            print(json.dumps({"error": f"unknown request {line.strip()!r}"}), flush=True)
            continue
        try:
            answer = reader.window(int(words[1]), tuple(int(w) for w in words[2:6]))
        except GLib.Error as error:
            answer = {"found": False, "title": "", "controls": [], "error": str(error)}
        print(json.dumps(answer), flush=True)
    return 0


sys.exit(main())
