#!/usr/bin/python3
"""Reads and drives a running program from outside, as a screen reader does,
over AT-SPI (pyatspi: Debian's python3-pyatspi, run with /usr/bin/python3).

    atspi.py APP windows                 the titles of the program's showing windows, one a line
    atspi.py APP wait-window TITLE [S]   waits until a window titled TITLE shows
    atspi.py APP press WINDOW NAME       presses the button NAME in the window titled WINDOW
    atspi.py APP controls WINDOW         the window's showing buttons, tabs, text boxes, pictures
                                         and links, one a line: KIND, tab, NAME, tab, and "named"
                                         or "unnamed" (no name a person understands)
    atspi.py APP text WINDOW NAME        the text of the text box NAME in the window titled WINDOW
    atspi.py APP wait-label WINDOW PREFIX [S]  waits until a label whose text starts with PREFIX shows

APP is the application's name on the bus (the program's application title).
Every command waits up to its deadline (default 30 s) for what it needs and
exits 1 with a message when it is not there. The content of a web page is
the page's own and is not walked.
"""

import re
import sys
import time

import pyatspi

# What the keyboard or pointer acts on, or what tells something, and so needs
# a name.
NAMED_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON: "button",
    pyatspi.ROLE_TOGGLE_BUTTON: "button",
    pyatspi.ROLE_CHECK_BOX: "check box",
    pyatspi.ROLE_RADIO_BUTTON: "radio button",
    pyatspi.ROLE_PAGE_TAB: "tab",
    pyatspi.ROLE_TEXT: "text box",
    pyatspi.ROLE_ENTRY: "text box",
    pyatspi.ROLE_PASSWORD_TEXT: "text box",
    pyatspi.ROLE_IMAGE: "picture",
    pyatspi.ROLE_ICON: "picture",
    pyatspi.ROLE_LINK: "link",
    pyatspi.ROLE_COMBO_BOX: "list box",
}

WEB_CONTENT = {pyatspi.ROLE_DOCUMENT_WEB, pyatspi.ROLE_DOCUMENT_FRAME}


def fail(message):
    print(f"atspi: {message}", file=sys.stderr)
    sys.exit(1)


def poll(deadline_s, find):
    """Calls FIND until it returns something other than None, or the deadline passes."""
    deadline = time.monotonic() + deadline_s
    while True:
        try:
            found = find()
        except Exception:  # the tree changes under us while windows come and go
            found = None
        if found is not None:
            return found
        if time.monotonic() >= deadline:
            return None
        time.sleep(0.1)


def children(node):
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            child = None
        if child is not None:
            yield child


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def application(name):
    for app in children(pyatspi.Registry.getDesktop(0)):
        if app.name == name:
            return app
    return None


def windows(app):
    return [w for w in children(app) if showing(w)]


def window(app_name, title):
    app = application(app_name)
    if app is None:
        return None
    for w in windows(app):
        if w.name == title:
            return w
    return None


def walk(node, keep_going=lambda node: True):
    """Every node under NODE, depth first, not below a node KEEP_GOING refuses."""
    for child in children(node):
        yield child
        if keep_going(child):
            yield from walk(child, keep_going)


def outside_web_content(node):
    try:
        return node.getRole() not in WEB_CONTENT
    except Exception:
        return False


def control(app_name, window_title, roles, name):
    w = window(app_name, window_title)
    if w is None:
        return None
    for node in walk(w, outside_web_content):
        if node.getRole() in roles and node.name == name and showing(node):
            return node
    return None


# A name a person understands: words, not an identifier of the code
# ("exitButton", "qt_tabwidget_tabbar", "QToolButton") nor a lone sign.
IDENTIFIER = re.compile(r"^(?:[a-z]+(?:[A-Z][a-z0-9]*)+|[A-Za-z0-9]*_[A-Za-z0-9_]*|Q[A-Z][A-Za-z]+)$")


def understandable(name):
    name = (name or "").strip()
    return len(re.findall(r"[^\W\d_]", name)) >= 2 and not IDENTIFIER.match(name)


def controls(w):
    lines = []
    for node in walk(w, outside_web_content):
        role = node.getRole()
        if role in NAMED_ROLES and showing(node):
            verdict = "named" if understandable(node.name) else "unnamed"
            lines.append(f"{NAMED_ROLES[role]}\t{node.name or ''}\t{verdict}")
    return lines


def main(argv):
    if len(argv) < 3:
        fail(__doc__)
    app_name, command, args = argv[1], argv[2], argv[3:]
    deadline = 30.0

    if command == "windows":
        app = poll(deadline, lambda: application(app_name))
        if app is None:
            fail(f"no application {app_name!r} on the accessibility bus")
        for w in windows(app):
            print(w.name)
    elif command == "wait-window":
        if len(args) > 1:
            deadline = float(args[1])
        if poll(deadline, lambda: window(app_name, args[0])) is None:
            fail(f"no window titled {args[0]!r} after {deadline:g} s")
    elif command == "press":
        buttons = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON}
        node = poll(deadline, lambda: control(app_name, args[0], buttons, args[1]))
        if node is None:
            fail(f"no button {args[1]!r} in the window titled {args[0]!r}")
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        index = next((i for i, n in enumerate(names) if n.lower() in ("press", "click")), 0 if names else None)
        if index is None or not action.doAction(index):
            fail(f"{args[1]!r} offers no action to press it (actions: {names})")
    elif command == "text":
        boxes = {pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY}
        node = poll(deadline, lambda: control(app_name, args[0], boxes, args[1]))
        if node is None:
            fail(f"no text box {args[1]!r} in the window titled {args[0]!r}")
        print(node.queryText().getText(0, -1))
    elif command == "wait-label":
        if len(args) > 2:
            deadline = float(args[2])

        def label():
            w = window(app_name, args[0])
            if w is None:
                return None
            return next((node for node in walk(w, outside_web_content)
                         if node.getRole() == pyatspi.ROLE_LABEL and (node.name or "").startswith(args[1])
                         and showing(node)), None)

        if poll(deadline, label) is None:
            fail(f"no label starting {args[1]!r} in the window titled {args[0]!r} after {deadline:g} s")
    elif command == "controls":
        w = poll(deadline, lambda: window(app_name, args[0]))
        if w is None:
            fail(f"no window titled {args[0]!r}")
        for line in controls(w):
            print(line)
    else:
        fail(f"unknown command {command!r}\n{__doc__}")


if __name__ == "__main__":
    main(sys.argv)
