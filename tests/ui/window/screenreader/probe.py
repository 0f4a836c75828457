#!/usr/bin/python3
"""Reads a running program as a screen reader does: through the AT-SPI registry on the session's
accessibility bus, with Debian's pyatspi.

    probe.py shown PID     every object of the program's windows that is on screen
    probe.py focused PID   the object that has the keyboard focus (the innermost one)

Each object is printed as one JSON object per line: role (AT-SPI's role name), name,
description, whether it is focusable and focused, and the text of objects that offer AT-SPI's
text interface (what a screen reader reads out of a field). Exits with 2 while the program is not (yet)
in the registry, so a caller can ask again.
"""
import json
import sys

import pyatspi


def program(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def text_of(obj):
    try:
        text = obj.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, -1)


def describe(obj, states):
    found = {
        "role": obj.getRoleName(),
        "name": obj.name or "",
        "description": obj.description or "",
        "focusable": states.contains(pyatspi.STATE_FOCUSABLE),
        "focused": states.contains(pyatspi.STATE_FOCUSED),
    }
    text = text_of(obj)
    if text is not None:
        found["text"] = text
    return found


def walk(obj, found, only_focused):
    states = obj.getState()
    if not states.contains(pyatspi.STATE_SHOWING):
        return
    mine = len(found)
    if not only_focused or states.contains(pyatspi.STATE_FOCUSED):
        found.append(describe(obj, states))
    before = len(found)
    for child in obj:
        if child is not None:
            walk(child, found, only_focused)
    # The focus is where a screen reader follows it: at the innermost focused object, not at the
    # dialogs and panels around it.
    if only_focused and len(found) > before and before > mine:
        del found[mine]


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("shown", "focused"):
        print(__doc__, file=sys.stderr)
        return 1
    app = program(int(sys.argv[2]))
    if app is None:
        return 2
    found = []
    for window in app:
        if window is not None:
            walk(window, found, sys.argv[1] == "focused")
    for item in found:
        print(json.dumps(item))
    return 0


if __name__ == "__main__":
    sys.exit(main())
