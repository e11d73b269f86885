// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/search.h"

#include "core/text/russian_letters.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <memory>

namespace vornak {
namespace {

// One table of 65536 entries a folding, made on first use: a lookup a
// character keeps a search of megabytes in milliseconds.
using FoldTable = std::array<char16_t, 0x10000>;

// Case is folded before yo, so with both flags Ё becomes ё and then е. With yoAsYe alone the case
// survives: Ё becomes Е and ё becomes е.
std::unique_ptr<FoldTable> MakeTable(bool foldCase, bool yoAsYe) {
    auto table = std::make_unique<FoldTable>();
    // The counter is wider than char16_t, which would wrap from 0xFFFF to 0 and never end the
    // loop.
    for (char32_t c = 0; c < 0x10000; ++c) {
        auto unit = static_cast<char16_t>(c);
        // Surrogate halves stand for themselves, so letters beyond U+FFFF match only in the same
        // case.
        if (foldCase && !QChar::isSurrogate(c))
            unit = static_cast<char16_t>(QChar::toCaseFolded(c));
        if (yoAsYe && (unit == kSmallYo || unit == kCapitalYo))
            unit = foldCase ? kSmallYe : (unit == kSmallYo ? kSmallYe : kCapitalYe);
        (*table)[c] = unit;
    }
    return table;
}

// Each table is built when its branch first runs and then lives until the program ends, so
// matchers may share it and keep the bare pointer.
const char16_t *TableFor(SearchOptions options) {
    if (!options.matchCase && options.yoAsYe) {
        static const std::unique_ptr<FoldTable> table = MakeTable(true, true);
        return table->data();
    }
    if (!options.matchCase) {
        static const std::unique_ptr<FoldTable> table = MakeTable(true, false);
        return table->data();
    }
    if (options.yoAsYe) {
        static const std::unique_ptr<FoldTable> table = MakeTable(false, true);
        return table->data();
    }
    return nullptr; // every character as it stands
}

} // namespace

TextMatcher::TextMatcher(const QString &needle, SearchOptions options)
    : m_needle(needle), m_fold(TableFor(options)) {
    // The needle is folded once here, in the matcher's own copy; searches then fold only the text.
    if (m_fold)
        for (QChar &c : m_needle)
            c = QChar(m_fold[c.unicode()]);
}

// Starts at the second unit because scan() has compared the first. The caller must leave room for
// the whole needle after `at`.
bool TextMatcher::matchesAt(const char16_t *text, qsizetype at) const {
    const char16_t *needle = reinterpret_cast<const char16_t *>(m_needle.constData());
    const qsizetype n = m_needle.size();
    if (m_fold) {
        for (qsizetype k = 1; k < n; ++k)
            if (m_fold[text[at + k]] != needle[k])
                return false;
        return true;
    }
    return std::equal(needle + 1, needle + n, text + at + 1);
}

qsizetype TextMatcher::scan(QStringView text, qsizetype begin, qsizetype end,
                            SearchDirection direction) const {
    const auto *t = reinterpret_cast<const char16_t *>(text.data());
    const char16_t first = m_needle.front().unicode();
    // Keeps matchesAt() inside the text: 10 units and a needle of 3 give end 8, so the last start
    // is 7.
    end = std::min(end, text.size() - m_needle.size() + 1);
    if (begin >= end)
        return -1;
    if (direction == SearchDirection::Forward) {
        for (qsizetype i = begin; i < end; ++i) {
            const char16_t c = m_fold ? m_fold[t[i]] : t[i];
            if (c == first && matchesAt(t, i))
                return i;
        }
    } else {
        // The index must be signed: with begin 0 it reaches -1 to end the loop.
        for (qsizetype i = end - 1; i >= begin; --i) {
            const char16_t c = m_fold ? m_fold[t[i]] : t[i];
            if (c == first && matchesAt(t, i))
                return i;
        }
    }
    return -1;
}

TextMatch TextMatcher::find(QStringView text, qsizetype from, SearchDirection direction,
                            bool wrap) const {
    // An empty needle must stop here, as scan() takes its first character.
    if (m_needle.isEmpty() || m_needle.size() > text.size())
        return {};
    from = std::clamp<qsizetype>(from, 0, text.size());
    const bool forward = direction == SearchDirection::Forward;
    // The ranges limit where a match starts, so a backward match may run past `from`.
    qsizetype at =
        forward ? scan(text, from, text.size(), direction) : scan(text, 0, from, direction);
    if (at >= 0)
        return {at, m_needle.size(), false};
    if (!wrap)
        return {};
    // Takes the starts the first scan left out. In "abcab", looking forward for "ab" from 4 finds
    // no start with room, then wraps to 0.
    at = forward ? scan(text, 0, from, direction) : scan(text, from, text.size(), direction);
    if (at >= 0)
        return {at, m_needle.size(), true};
    return {};
}

} // namespace vornak
