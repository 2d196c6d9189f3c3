"""What a screen reader receives from the window over AT-SPI (run by heard.sh).

Checks, in order, and exits 1 on the first that fails:
- the boxes and lists describe themselves in one short sentence;
- each list is labelled by its caption, once;
- the context menu of an empty list names why "Copy all" is unavailable, and
  closing it, twice, leaves no "Accessible invalid" warning on standard error;
- Enter in Data: the end of the run arrives as one notification shown within
  a second, saying the counts, and the focus stays in Data; a second run is
  told again, once;
- a run refused for its size is told once, by the message box (an alert,
  shown within a second, with the reason), and not by the notification.
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

LISTS = ["Patterns", "Repeating patterns", "Usefull patterns", "Correct keyword list"]
BOXES = ["Data", "Key lenght", "Exceptions", "Return keys"]
LONGEST_DESCRIPTION = 90  # characters: a sentence, not a list of keys


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not context.iteration(False):
            time.sleep(0.005)


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


def application():
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app and "quorrel" in (app.name or "").lower():
                return app
        time.sleep(0.1)
    fail("the program never reached the accessibility bus")


def walk(node, found):
    try:
        found.append(node)
        for k in range(node.childCount):
            child = node.getChildAtIndex(k)
            if child is not None and child.getRole() not in (pyatspi.ROLE_LIST_ITEM,):
                walk(child, found)
    except Exception:
        pass
    return found


def named(app, name, roles):
    for node in walk(app, []):
        if node.name == name and node.getRole() in roles:
            return node
    fail("no %s named %r" % ("/".join(map(str, roles)), name))


def check_descriptions(app):
    for name in BOXES:
        node = named(app, name, (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY))
        check_sentence(name, node.description)
    for name in LISTS:
        node = named(app, name, (pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_TABLE))
        check_sentence(name, node.description)
        labels = [target.name for relation in node.getRelationSet()
                  if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                  for target in (relation.getTarget(k) for k in range(relation.getNTargets()))]
        if len(labels) != 1:
            fail("%s is labelled by %r, not by its caption once" % (name, labels))
        print("%s: labelled by %r" % (name, labels[0]))


def check_sentence(name, description):
    print("%s: %r" % (name, description))
    if not description or "\n" in description or len(description) > LONGEST_DESCRIPTION:
        fail("%s: not one short sentence: %r" % (name, description))
    if not description.endswith(".") or ". " in description.rstrip("."):
        fail("%s: not one sentence: %r" % (name, description))


def warnings():
    with open(os.environ["HEARD_STDERR"], encoding="utf-8", errors="replace") as stderr:
        return stderr.read().count("Accessible invalid")


def check_menu_of_empty_list(app, focused):
    # A popup menu is no child of the application in the tree: a reader meets
    # its entries as they take the focus.
    patterns = named(app, "Patterns", (pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_TABLE))
    patterns.queryComponent().grabFocus()
    pump(0.3)
    for time_ in range(2):
        del focused[:]
        key("shift+F10")
        pump(0.5)
        key("Down")
        key("Down")
        pump(0.5)
        items = [name for role, name in focused if role == pyatspi.ROLE_MENU_ITEM and name.startswith("Copy all")]
        if not items:
            fail("the list's menu did not reach Copy all: %r" % focused)
        print("menu entry: %r" % items[0])
        if "empty" not in items[0]:
            fail("Copy all of an empty list gives no reason: %r" % items[0])
        key("Escape")
        pump(0.5)
        if warnings():
            fail("%d warnings 'Accessible invalid' after closing the menu" % warnings())
    print("menu closed twice, no warning")


def check_run_end(app, heard, start="The analysis ended. Patterns: ", runs=2):
    data = named(app, "Data", (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY))
    data.queryComponent().grabFocus()
    pump(0.5)
    for run in range(runs):
        del heard[:]
        pressed = time.monotonic()
        key("Return")
        pump(2.5)
        told = [(at, name) for at, name in heard]
        print("run %d: %s" % (run + 1, ["+%.2f s %r" % (at - pressed, name) for at, name in told]))
        if len(told) != 1:
            fail("the run's end was told %d times, not once" % len(told))
        at, name = told[0]
        if at - pressed > 1.0:
            fail("the run's end came %.2f s after Enter" % (at - pressed))
        if not name.startswith(start):
            fail("the notification says %r" % name)


def check_refusal(app, heard, alerts):
    # Codes of one character: 80,000 of them give more candidates than a
    # run may list.
    named(app, "Data", (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)).queryEditableText().setTextContents("ab" * 40000)
    named(app, "Key lenght", (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)).queryEditableText().setTextContents("1")
    named(app, "Data", (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)).queryComponent().grabFocus()
    pump(0.5)
    del heard[:]
    del alerts[:]
    pressed = time.monotonic()
    key("Return")
    pump(2.5)
    print("refused: notifications %r, alerts %s" % (heard, ["+%.2f s %r" % (at - pressed, text[:60]) for at, text in alerts]))
    if heard:
        fail("the refusal was told by a notification too")
    if len(alerts) != 1:
        fail("the refusal's message box showed %d times, not once" % len(alerts))
    at, text = alerts[0]
    if at - pressed > 1.0 or "not analysed" not in text:
        fail("the refusal's alert came %.2f s after Enter and says %r" % (at - pressed, text))
    key("Escape")  # closes the message box
    pump(0.5)


def main():
    app = application()
    pump(1.0)
    heard = []

    alerts = []

    def showing(event):
        try:
            if event.detail1 == 1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
                heard.append((time.monotonic(), event.source.name))
            elif event.detail1 == 1 and event.source.getRole() == pyatspi.ROLE_ALERT:
                texts = [node.name for node in walk(event.source, []) if node.getRole() == pyatspi.ROLE_LABEL]
                alerts.append((time.monotonic(), " ".join(texts)))
        except Exception:
            pass

    focused = []

    def focus(event):
        try:
            if event.detail1 == 1:
                focused.append((event.source.getRole(), event.source.name))
        except Exception:
            pass

    def any_event(event):
        # As a screen reader does: look at whatever an event is about.
        try:
            event.source.name
            event.source.getState()
        except Exception:
            pass

    pyatspi.Registry.registerEventListener(showing, "object:state-changed:showing")
    pyatspi.Registry.registerEventListener(focus, "object:state-changed:focused")
    pyatspi.Registry.registerEventListener(any_event, "object:", "window:", "focus:")
    check_descriptions(app)
    check_menu_of_empty_list(app, focused)
    check_run_end(app, heard)
    data = named(app, "Data", (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY))
    if not data.getState().contains(pyatspi.STATE_FOCUSED):
        fail("the focus left Data")
    check_refusal(app, heard, alerts)
    print("PASS")


main()
