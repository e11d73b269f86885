// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

namespace vornak {

struct SearchOptions {
    bool matchCase = false; // letters match only in the same case
    bool yoAsYe = false;    // "е" and "ё" (and "Е", "Ё") match one another
};

enum class SearchDirection { Forward, Backward };

struct TextMatch {
    qsizetype position = -1;
    qsizetype length = 0;
    bool wrapped = false; // found only after going round the end of the text
    bool found() const { return position >= 0; }
};

// Finds a piece of text in another, letter case folded character by
// character as Unicode folds it (so Cyrillic, Greek and accented Latin
// letters match their other case), unless the case is to match. Each
// character of the text is compared as it stands, so positions in the text
// are the positions found.
class TextMatcher {
public:
    TextMatcher(const QString &needle, SearchOptions options);

    bool isEmpty() const { return m_needle.isEmpty(); }

    // Forward: the first match that starts at or after `from`; backward: the
    // last match that starts before `from`. With `wrap`, a search that finds
    // nothing on its side goes on from the other end of the text, up to
    // `from`.
    TextMatch find(QStringView text, qsizetype from, SearchDirection direction,
                   bool wrap = true) const;

private:
    // The first start in [begin, end) (forward) or the last (backward), or -1.
    qsizetype scan(QStringView text, qsizetype begin, qsizetype end,
                   SearchDirection direction) const;
    bool matchesAt(const char16_t *text, qsizetype at) const;

    QString m_needle;                 // folded
    const char16_t *m_fold = nullptr; // the folding of every UTF-16 unit, or none
};

} // namespace vornak
