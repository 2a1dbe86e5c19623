"""Reads a program's tree over AT-SPI as a screen reader would, operates its
controls through their actions and follows the events it raises.
Usage: atspi_reader.py CASE BIN_DIR, CASE tarvik16 or filterpage."""

import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

CASE = sys.argv[1]
BIN = sys.argv[2]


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


def application(app_name, title):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == app_name:
            for j in range(app.get_child_count()):
                window = app.get_child_at_index(j)
                if window is not None and window.get_name() == title:
                    return app
    return None


def walk(node, out):
    node.clear_cache()  # names and states change; read them anew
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


STATES = (("checked", Atspi.StateType.CHECKED), ("mixed", Atspi.StateType.INDETERMINATE),
          ("pressed", Atspi.StateType.PRESSED), ("focusable", Atspi.StateType.FOCUSABLE),
          ("focused", Atspi.StateType.FOCUSED))


def states(node):
    node.clear_cache()
    state_set = node.get_state_set()
    return {name for name, state in STATES if state_set.contains(state)}


def check_state(node, name, want, cannot=()):
    """Waits until `node` has every state in `want` and none in `cannot`."""
    wait_for("%s to be %s and not %s (is %s)" % (name, sorted(want), sorted(cannot),
                                                 sorted(states(node))),
             lambda: set(want) <= states(node) and not set(cannot) & states(node), 10)


def description(node):
    node.clear_cache()
    return node.get_description()


def act(node, action_name):
    action = node.get_action_iface()
    names = [action.get_action_name(i) for i in range(action.get_n_actions())] if action else []
    if action_name not in names:
        fail("no %s action on %s: %s" % (action_name, node.get_name(), names))
    action.do_action(names.index(action_name))


class Heard:
    """The events a reader receives, in order: (type, source name, detail1)."""

    def __init__(self, *types):
        self.events = []
        self.context = GLib.MainContext.default()
        self.listener = Atspi.EventListener.new(
            lambda e: self.events.append((e.type, e.source.get_name(), e.detail1)))
        for event_type in types:
            self.listener.register(event_type)

    def pump(self):
        while self.context.pending():
            self.context.iteration(False)
        return self.events

    def index(self, event):
        """Waits for `event`; its place among the events heard."""
        wait_for("the event %s; heard %s" % (event, self.events[-12:]),
                 lambda: event in self.pump(), 10)
        return self.events.index(event)

    def clear(self):
        self.pump()
        self.events.clear()


def tarvik16():
    title = "Tarvik Family Sample Program"
    app = wait_for("Tarvik_16 on the accessibility bus", lambda: application("Tarvik_16", title))
    nodes = by_name(app)
    expected = {
        title: "frame",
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
    as_input = nodes["Group 0: Set As Input"]
    if "focusable" not in states(output):
        fail("a keyboard cannot reach Set as Output")
    check_state(output, "Set as Output", (), ("pressed", "checked"))
    check_state(as_input, "Set As Input", ("pressed", "checked"))
    heard = Heard("object:state-changed:showing")
    # Pressed with the focus on it, as Space does: a reader hears it go down.
    act(output, "SetFocus")
    check_state(output, "Set as Output", ("focused",))
    act(output, "Press")
    check_state(output, "Set as Output", ("pressed", "checked"))
    check_state(as_input, "Set As Input", (), ("pressed", "checked"))
    if (description(output), description(as_input)) != ("pressed", "not pressed"):
        fail("descriptions after the press: %r, %r" % (description(output),
                                                       description(as_input)))
    heard.index(("object:state-changed:showing", "Group 0: Set as Output pressed", 1))
    wait_for("the direction write", lambda: "0 17 0x01" in sim("writes"))
    act(as_input, "Press")
    check_state(as_input, "Set As Input", ("pressed", "checked"))
    check_state(output, "Set as Output", (), ("pressed", "checked"))
    wait_for("the second direction write", lambda: "0 17 0x00" in sim("writes"))
    print("Group 0's pair changes together, pressed through AT-SPI; the card got 0x01, 0x00")

    # A reader follows the lamps through the events the program raises.
    names = Heard("object:property-change:accessible-name")
    sim("inputs", "0x0008")
    wait_for("the name change of IN 3 to be announced",
             lambda: any(source == "IN 3: 1" for _, source, _ in names.pump()))
    wait_for("the lamp IN 3 to read 1", lambda: "IN 3: 1" in by_name(app))
    print("PASS: lamp IN 3 announced and read as 'IN 3: 1' after orvane-sim inputs 0x0008")


def key(*keys):
    """Keys as a person types them, to the window that has the keyboard."""
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)


def filterpage():
    app = wait_for("Settings on the accessibility bus", lambda: application("Settings", "Setup"))
    # Enter on the help window that opens at start: the filter page, on "Filter 0".
    start = wait_for("the help window's Start", lambda: by_name(app).get("Start"))
    check_state(start, "Start", ("focused",))
    key("Return")
    nodes = wait_for("the filter page", lambda: (lambda n: "Filter 3" in n and n)(by_name(app)))
    check_state(nodes["Filter 0"], "Filter 0", ("focused",))
    box, every = nodes["Filter 3"], nodes["Filter All"]
    jumper = nodes.get("Jumper FLT3: open")
    if jumper is None or jumper.get_role_name() != "push button":
        fail("no jumper named 'Jumper FLT3: open'; names: " + ", ".join(sorted(nodes)))
    if description(box) != "Jumper FLT3: open":
        fail("Filter 3 describes its jumper as %r" % description(box))
    check_state(every, "Filter All", (), ("checked", "mixed"))
    if "focusable" in states(jumper):
        fail("the jumper takes the keyboard focus")

    heard = Heard("object:state-changed:checked", "object:state-changed:showing",
                  "object:property-change:accessible-description")
    key("Tab", "Tab", "Tab")
    check_state(box, "Filter 3", ("focused",))
    key("space")
    check_state(box, "Filter 3", ("checked",))
    check_state(jumper, "the jumper", ("checked",))
    check_state(every, "Filter All", ("mixed",), ("checked",))
    if jumper.get_name() != "Jumper FLT3: closed" or description(box) != "Jumper FLT3: closed":
        fail("after the tick: jumper %r, box describes %r" % (jumper.get_name(),
                                                              description(box)))
    heard.index(("object:state-changed:checked", "Jumper FLT3: closed", 1))
    heard.index(("object:property-change:accessible-description", "Filter 3", 0))
    ticked = heard.index(("object:state-changed:checked", "Filter 3", 1))
    told = heard.index(("object:state-changed:showing", "Jumper FLT3: closed", 1))
    if told < ticked:
        fail("the jumper is announced before the box's state: %s" % heard.events)
    print("Filter 3 ticked: checked, its jumper closed (event), Filter All mixed, "
          "the jumper announced after the box's state")

    # "Filter All" with one filter on switches all on, then all off.
    key(*["Tab"] * 13)
    check_state(every, "Filter All", ("focused",))
    heard.clear()
    key("space")
    check_state(every, "Filter All", ("checked",), ("mixed",))
    check_state(nodes["Jumper FLT15: open"], "jumper FLT15", ("checked",))
    act(every, "Toggle")  # as assistive technology toggles it
    check_state(every, "Filter All", (), ("checked", "mixed"))
    check_state(box, "Filter 3", (), ("checked",))
    if any(kind.endswith("showing") for kind, _, _ in heard.pump()):
        fail("Filter All announced the sixteen jumpers: %s" % heard.events)
    print("PASS: Filter All reads checked, then unchecked, and never checked while grayed")


{"tarvik16": tarvik16, "filterpage": filterpage}[CASE]()
