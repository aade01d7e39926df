#!/usr/bin/python3
# Prints one cell of a table as assistive technology reads it over AT-SPI.
# Usage: atspi-cell.py APP WINDOW TABLE ROW COLUMN
import sys
import time

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi  # noqa: E402

app_name, window_name, table_name, row, column = sys.argv[1:4] + [int(a) for a in sys.argv[4:6]]


def find(node, role, name, depth=0):
    if node is None or depth > 30:
        return None
    try:
        if node.get_role() == role and node.get_name() == name:
            return node
        for i in range(node.get_child_count()):
            found = find(node.get_child_at_index(i), role, name, depth + 1)
            if found:
                return found
    except gi.repository.GLib.Error:
        return None
    return None


for _ in range(100):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None or app.get_name() != app_name:
            continue
        # A top-level window by its title, whatever role its toolkit gives it.
        for j in range(app.get_child_count()):
            window = app.get_child_at_index(j)
            if window is None or window.get_name() != window_name:
                continue
            table = find(window, Atspi.Role.TABLE, table_name)
            if table is not None and Atspi.Table.get_n_rows(table) > row:
                cell = Atspi.Table.get_accessible_at(table, row, column)
                if cell is not None:
                    print(cell.get_name())
                    sys.exit(0)
    time.sleep(0.1)
sys.exit(1)
