"""The orvane module against the simulated card: its values as the tool
shows them, and every bad use an exception that names the problem.

Usage: python_module.py ORVANE_SIM SCRATCH_DIR
       python_module.py --no-library   (a copy of the module with no library)
"""

import os
import subprocess
import sys

import orvane

failures = []


def sim(*words):
    return subprocess.run([TOOL, *words], check=True, capture_output=True, text=True).stdout


def expect_error(name, action, kind, message):
    try:
        action()
    except kind as error:
        if message not in str(error):
            failures.append(f"{name}: {kind.__name__} says '{error}', not '{message}'")
    except Exception as error:  # any other kind is the fault being looked for
        failures.append(f"{name}: {type(error).__name__} '{error}', not {kind.__name__}")
    else:
        failures.append(f"{name}: no {kind.__name__}")


def expect_equal(name, got, want):
    if got != want:
        failures.append(f"{name}: {got!r}, not {want!r}")


def card_line():
    return next(line for line in sim("status").splitlines() if line.startswith("card 0:"))


def values():
    sim("reset")
    sim("cards", "2")
    sim("inputs", "0x8001")
    expect_equal("card count", orvane.card_count(), 2)
    card = orvane.Card(0)
    expect_equal("inputs", card.inputs, 0x8001)
    expect_equal("IN 15", (card.input(15), card.input(14)), (True, False))
    card.set_output(1, True)
    card.set_lvttl(2, True)
    card.set_lvttl(0, 1)
    expect_equal("lines set", card_line(), "card 0: inputs 0x8001  lvttl 0x11  direction 0x02")
    expect_equal("lvttl", card.lvttl, (True, False, True, False))
    expect_equal("outputs", card.outputs, (False, True))
    card.set_lvttl(0, False)
    card.set_output(1, False)
    expect_equal("lines cleared", card_line(), "card 0: inputs 0x8001  lvttl 0x10  direction 0x00")
    expect_equal("no reason with a card", orvane.no_card_reason(), "")


def errors():
    sim("reset")
    card = orvane.Card(0)
    cases = [
        ("card not installed", lambda: orvane.Card(3), orvane.CardNotInstalledError,
         "no card 3: 1 card installed"),
        ("card past the last", lambda: orvane.Card(16), ValueError,
         "card 16 is out of range 0 to 15"),
        ("negative card", lambda: orvane.Card(-1), ValueError, "card -1 is out of range"),
        ("card as text", lambda: orvane.Card("0"), TypeError, "card must be an int, not str"),
        ("input past IN 15", lambda: card.input(16), ValueError,
         "input 16 is out of range 0 to 15"),
        ("LVTTL line 4", lambda: card.set_lvttl(4, True), ValueError,
         "LVTTL line 4 is out of range 0 to 3"),
        ("level 2", lambda: card.set_lvttl(0, 2), ValueError, "level must be True or False, not 2"),
        ("group 2", lambda: card.set_output(2, True), ValueError,
         "group 2 is out of range 0 to 1"),
        ("line as float", lambda: card.set_lvttl(1.0, True), TypeError,
         "LVTTL line must be an int, not float"),
    ]
    for name, action, kind, message in cases:
        expect_error(name, action, kind, message)

    # The card goes while the program holds it.
    sim("cards", "0")
    expect_error("no card", lambda: card.inputs, orvane.NoCardError, "no card installed")
    expect_error("no card at start", lambda: orvane.Card(0), orvane.NoCardError,
                 "no card installed")

    # No card because the state file is someone's document: the driver's reason.
    document = os.path.join(SCRATCH, "document.txt")
    with open(document, "w") as file:
        file.write("not a card\n")
    state = os.environ["ORVANE_SIM_STATE"]
    os.environ["ORVANE_SIM_STATE"] = document
    refused = subprocess.run([TOOL, "status"], capture_output=True, text=True).stderr.strip()
    expect_error("refused state file", lambda: orvane.Card(0), orvane.NoCardError,
                 refused.removeprefix("orvane-sim: "))
    os.environ["ORVANE_SIM_STATE"] = state
    with open(document) as file:
        expect_equal("document kept", file.read(), "not a card\n")


def no_library():
    private = os.path.normpath(os.path.join(os.path.dirname(orvane.__file__),
                                            orvane._PRIVATE_DIR))
    expect_error("no library", orvane.card_count, orvane.LibraryNotFoundError,
                 f"libORVANE.so.1 is neither in the system's library folders nor in {private}")
    expect_error("no library, again", lambda: orvane.Card(0), orvane.LibraryNotFoundError,
                 "no driver library")
    os.environ["ORVANE_LIBRARY"] = "/nonexistent/libORVANE.so.1"
    expect_error("ORVANE_LIBRARY names nothing", orvane.card_count, orvane.LibraryNotFoundError,
                 "ORVANE_LIBRARY names /nonexistent/libORVANE.so.1")


if __name__ == "__main__":
    if sys.argv[1:] == ["--no-library"]:
        no_library()
    else:
        TOOL, SCRATCH = sys.argv[1:3]
        values()
        errors()
    for failure in failures:
        print("FAIL:", failure)
    sys.exit(1 if failures else 0)
