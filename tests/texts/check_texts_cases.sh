#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# check_texts_cases.sh SOURCE_DIR
#
# scripts/check-texts.sh on a small tree: it must name each Russian literal
# outside the catalogue by its line (after comments, escaped quotes, raw
# strings and digit separators), leave comments and tests alone, and name a
# text the catalogue holds twice.
set -euo pipefail
check=$(realpath "$1")/scripts/check-texts.sh
tree=$(mktemp -d /tmp/vornak-check-texts.XXXXXX)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/core/report" "$tree/cli" "$tree/tests"

cat >"$tree/core/report/messages.h" <<'CODE'
inline const QString kA = QStringLiteral("Готово");
inline const QString kB = QStringLiteral("Готово");
inline const QString kC = QStringLiteral("Отмена");
CODE
cat >"$tree/cli/command.cpp" <<'CODE'
// Заголовок окна: comments are not looked at.
/* Нет и здесь,
   "и в кавычках" тоже */
auto a = QStringLiteral("Окно");
auto b = QStringLiteral("http://x") + "ok\"" + QStringLiteral("Поле");
auto c = R"x(кавычка " и // внутри)x";
int d = 1'000'000; auto e = u'ё';
auto f = text::kC; // "Отмена"
CODE
cat >"$tree/tests/tst_window.cpp" <<'CODE'
QCOMPARE(title, QStringLiteral("Окно"));
CODE

if "$check" "$tree" 2>"$tree/said"; then
  echo "check-texts passed a tree with Russian literals outside the catalogue"
  exit 1
fi
cat >"$tree/expected" <<'SAID'
cli/command.cpp:4: a user text outside the catalogue: "Окно"
cli/command.cpp:5: a user text outside the catalogue: "Поле"
cli/command.cpp:6: a user text outside the catalogue: R"x(кавычка " и // внутри)x"
cli/command.cpp:7: a user text outside the catalogue: 'ё'
the catalogue holds a text 2 times (lines 1, 2): "Готово"
check-texts: every user text goes into core/report/messages.h, once (5 found)
SAID
diff -u "$tree/expected" "$tree/said"
