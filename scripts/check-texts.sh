#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every text the user reads stands once, in the catalogue
# (core/report/messages.h): a Russian string or character literal anywhere
# else in the product code (core/, platform/, windows/, app/, cli/) fails
# here, and so does a Russian text the catalogue holds twice. Comments are
# not looked at, and tests are not product code.
#   scripts/check-texts.sh [ROOT]     (default: the checkout this script is in)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}

exec python3 - "$root" <<'PYTHON'
import os
import re
import sys

root = sys.argv[1]
PRODUCT = ["core", "platform", "windows", "app", "cli"]
CATALOGUE = {"core/report/messages.h"}
SOURCE = (".cpp", ".h", ".cc", ".hpp", ".in")
CYRILLIC = re.compile("[\u0400-\u052f]")
RAW_OPENING = re.compile(r'(?:u8|u|U|L)?R"([^()\\\s]{0,16})\(')


def literals(text):
    """(line, literal) of every string and character literal of C++ source
    TEXT, comments skipped; a raw string is one literal."""
    found = []
    i, line, n = 0, 1, len(text)
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            i = end
        elif (raw := RAW_OPENING.match(text, i)) and not (
            i > 0 and (text[i - 1].isalnum() or text[i - 1] == "_")
        ):
            closing = ")" + raw.group(1) + '"'
            end = text.find(closing, raw.end())
            end = n if end < 0 else end + len(closing)
            found.append((line, text[i:end]))
            line += text.count("\n", i, end)
            i = end
        elif c in "\"'":
            # A digit separator (1'000) is no character literal.
            if c == "'" and i > 0 and text[i - 1].isalnum() and text[i - 1] not in "uUL8":
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            found.append((line, text[i : j + 1]))
            i = j + 1
        else:
            i += 1
    return found


failures = []
catalogue_texts = {}
for top in PRODUCT:
    for folder, _, files in os.walk(os.path.join(root, top)):
        for name in sorted(files):
            if not name.endswith(SOURCE):
                continue
            path = os.path.join(folder, name)
            shown = os.path.relpath(path, root)
            with open(path, encoding="utf-8") as source:
                text = source.read()
            for line, literal in literals(text):
                if not CYRILLIC.search(literal):
                    continue
                if shown in CATALOGUE:
                    catalogue_texts.setdefault(literal, []).append(line)
                else:
                    failures.append(f"{shown}:{line}: a user text outside the catalogue: {literal}")

for literal, lines in sorted(catalogue_texts.items(), key=lambda item: item[1][0]):
    if len(lines) > 1:
        where = ", ".join(str(line) for line in lines)
        failures.append(f"the catalogue holds a text {len(lines)} times (lines {where}): {literal}")

for failure in failures:
    print(failure, file=sys.stderr)
if failures:
    print(
        "check-texts: every user text goes into core/report/messages.h, once "
        f"({len(failures)} found)",
        file=sys.stderr,
    )
    sys.exit(1)
PYTHON
