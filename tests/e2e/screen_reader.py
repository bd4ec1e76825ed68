#!/usr/bin/python3
"""A screen-reader-like client on the accessibility bus, for the end-to-end tests.

Usage: screen_reader.py PROGRAM PANEL-TITLE LETTERS [WINDOW ...]

Registers for the lamps' events, prints "listening" and waits for a line on its input
(the program has started) before it looks for PROGRAM.

Finds PROGRAM among the bus's applications and, in it, the group named PANEL-TITLE (the
machine panel). Prints what a screen reader would read of it, one fact a line:
  parts N          the panel's parts
  lamps N / keys N the lamps and keys among them
  wheel NAME VALUE each wheel window and what it shows
Then presses each of LETTERS by its key's accessible action and prints
  lit NAME         the lamp whose checked state came on, from the bus's events
and then
  out TEXT         the text of Message Out, read through its text interface
  click X Y        a point in the left half of its first letter on the screen, from the
                   same interface; then, as the person double-clicks there, what the bus
                   tells of it:
  caret N          the caret moved to N
  selected A B     the selection is A to B
Then, for each WINDOW (a dialog's name, or the text of a message box), prints
  open WINDOW
and waits for a line on its input (the window has been opened from the keyboard), finds
the window and prints what a screen reader reads of it:
  window ROLE NAME the window itself
  ROLE NAME        each label, edit, list, button and picture in it, in their order (the
                   role alone for one without a name)
then "read WINDOW".
Exits with 2 when no accessibility bus answers, 3 when the program, its panel or a window is not
found in time, 4 when pyatspi is not installed.
"""
import sys
import time

try:
    import pyatspi
    from gi.repository import GLib
except ImportError:
    sys.exit(4)


def descendants(acc, depth=0):
    if acc is None or depth > 12:
        return
    yield acc
    for i in range(acc.childCount):
        try:
            child = acc.getChildAtIndex(i)
        except Exception:
            continue
        yield from descendants(child, depth + 1)


def find_app(name, seconds):
    end = time.time() + seconds
    while time.time() < end:
        try:
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and app.name == name:
                    return app
        except Exception:
            pass
        time.sleep(0.2)
    return None


def find_named(root, name, seconds, want=None):
    end = time.time() + seconds
    while time.time() < end:
        for acc in descendants(root):
            try:
                if acc.name == name and (want is None or want(acc)):
                    return acc
            except Exception:
                continue
        time.sleep(0.2)
    return None


def run_loop(seconds):
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() and False)
    pyatspi.Registry.start()


def main():
    program, title, letters = sys.argv[1], sys.argv[2], sys.argv[3]
    try:
        pyatspi.Registry.getDesktop(0).childCount
    except Exception:
        sys.exit(2)
    lit = []

    def on_checked(event):
        name = event.source.name if event.source is not None else ""
        if event.detail1 == 1 and name.startswith("Lamp ") and name != "Lamp switch":
            lit.append(name)

    moves = []

    def on_text(event):
        source = event.source
        if source is None or not source.name.startswith("Message Out"):
            return
        if event.type.startswith("object:text-caret-moved"):
            moves.append("caret %d" % event.detail1)
        else:
            text = source.queryText()
            if text.getNSelections() > 0:
                moves.append("selected %d %d" % tuple(text.getSelection(0)))
            else:
                moves.append("selected none")

    # Listening starts before the program does, as a screen reader runs before the programs
    # of a desktop: the program learns of the listener as it joins the bus.
    pyatspi.Registry.registerEventListener(on_checked, "object:state-changed:checked")
    pyatspi.Registry.registerEventListener(on_text, "object:text-caret-moved", "object:text-selection-changed")
    print("listening")
    sys.stdout.flush()
    sys.stdin.readline()  # the program is up, its start notice closed
    app = find_app(program, 20)
    if app is None:
        sys.exit(3)
    panel = find_named(app, title, 20, lambda a: a.childCount > 50)
    if panel is None:
        sys.exit(3)
    parts = [panel.getChildAtIndex(i) for i in range(panel.childCount)]
    print("parts", len(parts))
    print("lamps", sum(1 for p in parts if p.name.startswith("Lamp ") and p.name != "Lamp switch"))
    print("keys", sum(1 for p in parts if len(p.name) == 1))
    for p in parts:
        if p.name.endswith(" wheel") or p.name == "Reflector":
            print("wheel", p.name.replace(" ", "-"), p.queryValue().currentValue)
    sys.stdout.flush()

    keys = {p.name: p for p in parts if len(p.name) == 1}
    for letter in letters:
        before = len(lit)
        action = keys[letter].queryAction()
        for i in range(action.nActions):
            if action.getName(i).lower() == "press":
                action.doAction(i)
        end = time.time() + 10
        while len(lit) == before and time.time() < end:
            run_loop(0.2)
        print("lit", lit[before] if len(lit) > before else "none")
        sys.stdout.flush()

    out, text = "", None
    for acc in descendants(app):
        try:
            if acc.name.startswith("Message Out") and acc.getRoleName() in ("text", "entry", "terminal"):
                text = acc.queryText()
                out = text.getText(0, text.characterCount)
                break
        except Exception:
            continue
    print("out", out)
    if text is None:
        sys.exit(3)
    x, y, width, height = text.getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
    print("click", x + width // 4, y + height // 2)
    sys.stdout.flush()
    end = time.time() + 10
    while not any(m.startswith("selected") for m in moves) and time.time() < end:
        run_loop(0.2)
    for m in moves:
        print(m)
    sys.stdout.flush()

    for wanted in sys.argv[4:]:
        print("open", wanted)
        sys.stdout.flush()
        sys.stdin.readline()
        window = find_window(app, wanted, 20)
        if window is None:
            print("no window", wanted)
            sys.exit(3)
        print("window", window.getRoleName().replace(" ", "-"), window.name)
        for acc in descendants(window):
            if acc is not window and acc.getRoleName() in CONTROLS:
                print((acc.getRoleName().replace(" ", "-") + " " + acc.name).rstrip())
        print("read", wanted)
        sys.stdout.flush()


# The roles of the controls a screen reader reads in a dialog, a message box or a picture.
CONTROLS = ("label", "text", "entry", "list", "push button", "image")


def find_window(app, name, seconds):
    """The program's window named name, or holding a label of that text (a message box
    whose caption is empty), once it shows."""
    end = time.time() + seconds
    while time.time() < end:
        try:
            for i in range(app.childCount):
                window = app.getChildAtIndex(i)
                if window is None or not window.getState().contains(pyatspi.STATE_SHOWING):
                    continue
                if window.name == name or any(
                    a.getRoleName() == "label" and a.name == name for a in descendants(window)
                ):
                    return window
        except Exception:
            pass
        time.sleep(0.2)
    return None


main()
