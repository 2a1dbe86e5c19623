"""Runs Orca with its speech off and its debug log on, types as a person who
cannot see the screen does, and compares what Orca said (the SPEECH OUTPUT
lines of its log) with the phrases expected. Usage: screenreader.py CASE
ORCA_LOG PROGRAM SHOT_DIR, CASE filterpage or tarvik16. Orca's words are kept in
SHOT_DIR/orca-CASE.txt, its whole log in ORCA_LOG."""

import os
import pty
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

CASE, LOG, PROGRAM, SHOTS = sys.argv[1:5]
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\S+)?\s*(?:\{.*)?$")

# Each step: the keys typed, then the phrases Orca must say in this order
# (each one whole, with or without a closing full stop).
STEPS = {
    "filterpage": [
        ((), ["Start push button"]),  # the help window at start
        (("Return",), ["Filter 0 check box not checked", "Jumper FLT0: open"]),
        (("Tab", "Tab", "Tab"), ["Filter 3 check box not checked", "Jumper FLT3: open"]),
        (("space",), ["checked", "notification Jumper FLT3: closed"]),
        (("space",), ["not checked", "notification Jumper FLT3: open"]),
        (("space",), ["checked", "notification Jumper FLT3: closed"]),
        (("Tab",) * 13, ["Filter All check box partially checked"]),
        (("space",), ["checked"]),
        # The menus say the entry that the arrow keys highlight.
        (("alt+h",), ["How to use this program"]),
        (("Down",), ["Technical Support"]),
    ],
    "tarvik16": [
        ((), ["LVTTL 0: set to 1 push button"]),
        (("Tab",) * 8, ["Group 0: Set as Output push button", "not pressed"]),
        (("space",), ["notification Group 0: Set as Output pressed"]),
        (("Tab",), ["Group 0: Set As Input push button", "not pressed"]),
        (("shift+Tab",), ["Group 0: Set as Output push button", "pressed"]),
        (("Tab", "space"), ["notification Group 0: Set As Input pressed"]),
    ],
}


class OrcaLog:
    """Orca's debug log as it writes it. Written to a file, the log reaches the
    disk in blocks, long after the words; written to a terminal, Python writes
    it line by line, so Orca gets one and this reads the other end."""

    def __init__(self, path):
        self.lines = []
        self.lock = threading.Lock()
        self.copy = open(path, "w", encoding="utf-8")
        self.master, self.slave = pty.openpty()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def terminal(self):
        return os.ttyname(self.slave)

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:  # the writer is gone
                break
            if not chunk:
                break
            pending += chunk
            *complete, pending = pending.split(b"\n")
            text = [line.decode("utf-8", "replace").rstrip("\r") for line in complete]
            with self.lock:
                self.lines.extend(text)
            self.copy.write("\n".join(text) + "\n" if text else "")

    def contains(self, text):
        with self.lock:
            return any(text in line for line in self.lines)

    def spoken(self):
        """Everything Orca has said so far, key echoes left out."""
        with self.lock:
            lines = list(self.lines)
        said = []
        for line in lines:
            match = SPOKEN.search(line)
            if match and not match.group(1).endswith(" "):  # "tab ", "space ": keys echoed
                said.append(match.group(1).rstrip("."))
        return said

    def close(self):
        os.close(self.slave)
        self.reader.join(5)
        self.copy.close()


def heard_in_order(phrases, said):
    at = 0
    for phrase in phrases:
        while at < len(said) and said[at] != phrase:
            at += 1
        if at == len(said):
            return False
        at += 1
    return True


def wait_for(what, probe, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if probe():
            return True
        time.sleep(0.1)
    print("FAIL: timed out waiting for " + what)
    return False


def main():
    log = OrcaLog(LOG)
    # Its own settings folder: no one's preferences change what it says.
    prefs = tempfile.mkdtemp()
    with open(os.path.join(SHOTS, "orca-%s.out" % CASE), "w") as out:
        orca = subprocess.Popen(["orca", "--user-prefs=" + prefs, "--disable=speech",
                                 "--debug-file=" + log.terminal()], stdout=out, stderr=out)
    spoken = log.spoken
    status = 0
    program = None
    try:
        # With speech off its greeting is not spoken; its log tells when it is ready.
        if not wait_for("Orca to start", lambda: log.contains("ORCA: Startup complete"), 40):
            return 1
        program = subprocess.Popen([PROGRAM], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        status = run_steps(spoken)
    finally:
        for process in (program, orca):
            if process:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
        log.close()
        shutil.rmtree(prefs, ignore_errors=True)
        with open(os.path.join(SHOTS, "orca-%s.txt" % CASE), "w", encoding="utf-8") as out:
            out.write("\n".join(spoken()) + "\n")
    if status == 0:
        print("PASS: Orca said every phrase expected (its words: %s)"
              % os.path.join(SHOTS, "orca-%s.txt" % CASE))
    return status


def run_steps(spoken):
    for keys, phrases in STEPS[CASE]:
        before = len(spoken())
        if keys:
            subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "100", *keys],
                           check=True)
        if not wait_for("%s after %s" % (phrases, " ".join(keys) or "the start"),
                        lambda: heard_in_order(phrases, spoken()[before:]), 20):
            print("Orca said after that: %s" % spoken()[before:])
            return 1
        print("%-22s -> %s" % (" ".join(keys) or "(start)", " | ".join(phrases)))
    return 0


sys.exit(main())
