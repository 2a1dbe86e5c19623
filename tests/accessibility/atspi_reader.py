"""Reads Tarvik_16's tree over AT-SPI as a screen reader would, operates a
direction button through its press action, and follows a lamp's name when the
simulated card's inputs change. Usage: atspi_reader.py BIN_DIR"""

import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

BIN = sys.argv[1]
TITLE = "Tarvik Family Sample Program"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def sim(*args):
    return subprocess.run([BIN + "/orvane-sim", *args], check=True, capture_output=True,
                          text=True).stdout


def wait_for(what, probe, seconds=20.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.2)
    fail("timed out waiting for " + what)


def application():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == "Tarvik_16":
            for j in range(app.get_child_count()):
                window = app.get_child_at_index(j)
                if window is not None and window.get_name() == TITLE:
                    return app
    return None


def walk(node, out):
    node.clear_cache()  # names change; read them anew
    out.append(node)
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            walk(child, out)
    return out


def by_name(app):
    """The first element of each name, in reading order (a panel before its caption)."""
    named = {}
    for node in walk(app, []):
        named.setdefault(node.get_name(), node)
    return named


def states(node):
    state_set = node.get_state_set()
    return {name for name, state in (("checked", Atspi.StateType.CHECKED),
                                     ("pressed", Atspi.StateType.PRESSED),
                                     ("focusable", Atspi.StateType.FOCUSABLE))
            if state_set.contains(state)}


def actions(node):
    action = node.get_action_iface()
    return [action.get_action_name(i) for i in range(action.get_n_actions())] if action else []


app = wait_for("Tarvik_16 on the accessibility bus", application)
nodes = by_name(app)
expected = {
    TITLE: "frame",
    "LVTTL I/O Group 0": "panel",
    "Isolated Inputs": "panel",
    "LVTTL 0: set to 1": "push button",
    "LVTTL 3: clear to 0": "push button",
    "Group 0: Set as Output": "push button",
    "Group 1: Set As Input": "push button",
    "IN 3: 0": None,  # an indicator: AT-SPI has no role of that name
    "LVTTL 2: 0": None,
}
for name, role in expected.items():
    if name not in nodes:
        fail("no element named " + repr(name) + "; names: " + ", ".join(sorted(nodes)))
    if role and nodes[name].get_role_name() != role:
        fail(name + " is a " + nodes[name].get_role_name() + ", not a " + role)
print("tree: %d elements, all expected names and roles" % len(nodes))

output = nodes["Group 0: Set as Output"]
if "pressed" in states(output) or "focusable" not in states(output):
    fail("Set as Output starts pressed, or a keyboard cannot reach it: %s" % states(output))
if "checked" not in states(nodes["Group 0: Set As Input"]):
    fail("Set As Input does not start down")
if "Press" not in actions(output):
    fail("no press action on Set as Output: %s" % actions(output))
output.get_action_iface().do_action(actions(output).index("Press"))
wait_for("Set as Output pressed", lambda: "pressed" in states(output))
wait_for("the direction write", lambda: "0 17 0x01" in sim("writes"))
print("pressed Group 0: Set as Output through AT-SPI; the card got direction 0x01")

# A reader follows the lamps through the events the program raises.
heard = []
listener = Atspi.EventListener.new(lambda event: heard.append(event.source.get_name()))
listener.register("object:property-change:accessible-name")
context = GLib.MainContext.default()
sim("inputs", "0x0008")


def announced():
    while context.pending():
        context.iteration(False)
    return "IN 3: 1" in heard


wait_for("the name change of IN 3 to be announced", announced)
wait_for("the lamp IN 3 to read 1", lambda: "IN 3: 1" in by_name(app))
print("PASS: lamp IN 3 announced and read as 'IN 3: 1' after orvane-sim inputs 0x0008")
