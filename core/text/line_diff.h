// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <vector>

namespace vornak {

// Which lines of two texts the other lacks, for showing them side by side:
// the lines outside a longest common run of lines, found as a shortest edit
// script (Myers). Texts that differ in very many places are marked line by
// line instead: a line counts as changed where the other text has no such
// line at all.
struct LineDiff {
    std::vector<bool> leftChanged;  // one for each line of the left text
    std::vector<bool> rightChanged; // one for each line of the right text
};
LineDiff DiffLines(const QStringList &left, const QStringList &right);

// A text's lines as the editor shows them: a line ends at CR LF, a lone CR
// or a lone LF; an empty last line after the final line end is none.
QStringList TextLines(const QString &text);

} // namespace vornak
