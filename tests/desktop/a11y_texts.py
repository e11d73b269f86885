#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
# a11y_texts.py [APPLICATION]
#
# Prints what the accessibility bus gives of every object of the running
# applications (or of APPLICATION alone), shown or hidden, one a line:
# its role, its name, whether it is showing, and its text. What a screen
# reader, or any other program on the session's accessibility bus, can read.
import sys

import pyatspi


def walk(node, depth, out):
    role = node.getRoleName()
    name = node.name or ''
    showing = node.getState().contains(pyatspi.STATE_SHOWING)
    try:
        text = node.queryText().getText(0, -1)
    except NotImplementedError:
        text = ''
    out.append('%s[%s] %r showing=%s %r' % ('  ' * depth, role, name, showing, text))
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, out)


def main():
    wanted = sys.argv[1] if len(sys.argv) > 1 else None
    desktop = pyatspi.Registry.getDesktop(0)
    out = []
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and (wanted is None or app.name == wanted):
            walk(app, 0, out)
    print('\n'.join(out))


if __name__ == '__main__':
    main()
