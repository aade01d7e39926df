#!/usr/bin/python3
# Reads the game window as assistive technology does, over AT-SPI.
# Usage: atspi-speech.py labels           the names of the window's labels, one a line
#        atspi-speech.py item NAME        "enabled" or "disabled", a tab and the item's
#                                         description, for the menu item NAME
#        atspi-speech.py menu             the names of the menu items, one a line
import sys
import time

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi  # noqa: E402


def walk(node, depth=0):
    if node is None or depth > 30:
        return
    yield node
    try:
        for i in range(node.get_child_count()):
            yield from walk(node.get_child_at_index(i), depth + 1)
    except gi.repository.GLib.Error:
        return


def game():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == 'sanapeli':
            return app
    return None


def answer():
    app = game()
    if app is None:
        return None
    if sys.argv[1] == 'labels':
        names = [n.get_name() for n in walk(app) if n.get_role() == Atspi.Role.LABEL]
        return '\n'.join(names) if names else None
    if sys.argv[1] == 'menu':
        names = [n.get_name() for n in walk(app)
                 if n.get_role() in (Atspi.Role.MENU_ITEM, Atspi.Role.CHECK_MENU_ITEM) and n.get_name()]
        return '\n'.join(names) if names else None
    for node in walk(app):
        if node.get_role() in (Atspi.Role.MENU_ITEM, Atspi.Role.CHECK_MENU_ITEM) and node.get_name() == sys.argv[2]:
            enabled = node.get_state_set().contains(Atspi.StateType.ENABLED)
            return ('enabled' if enabled else 'disabled') + '\t' + (node.get_description() or '')
    return None


for _ in range(100):
    text = answer()
    if text is not None:
        print(text)
        sys.exit(0)
    time.sleep(0.1)
sys.exit(1)
