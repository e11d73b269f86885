// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/line_diff.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace vornak {
namespace {

// Past this many differences the edit script would take too much memory
// (its square): the lines are marked one by one.
constexpr int kMostEdits = 2000;

// Lines as numbers, equal lines the same number.
std::vector<int> Numbered(const QStringList &lines, QHash<QString, int> &numbers) {
    std::vector<int> out;
    out.reserve(size_t(lines.size()));
    for (const QString &line : lines) {
        auto known = numbers.constFind(line);
        if (known == numbers.cend())
            known = numbers.insert(line, int(numbers.size()));
        out.push_back(*known);
    }
    return out;
}

// Marks the lines of a[from..] and b[from..] outside a shortest edit script;
// false when it needs more than kMostEdits edits.
bool Myers(const std::vector<int> &a, const std::vector<int> &b, qsizetype aFrom, qsizetype aTo,
           qsizetype bFrom, qsizetype bTo, LineDiff &diff) {
    const int n = int(aTo - aFrom), m = int(bTo - bFrom);
    const int most = std::min(n + m, kMostEdits);
    const int offset = most + 1;
    std::vector<int> v(size_t(2 * most + 3), 0);
    std::vector<std::vector<int>> trace;
    for (int d = 0; d <= most; ++d) {
        trace.push_back(v);
        for (int k = -d; k <= d; k += 2) {
            int x;
            if (k == -d || (k != d && v[size_t(offset + k - 1)] < v[size_t(offset + k + 1)]))
                x = v[size_t(offset + k + 1)];
            else
                x = v[size_t(offset + k - 1)] + 1;
            int y = x - k;
            while (x < n && y < m && a[size_t(aFrom + x)] == b[size_t(bFrom + y)])
                ++x, ++y;
            v[size_t(offset + k)] = x;
            if (x >= n && y >= m) {
                // Back along the path: every step that is no diagonal is a
                // line one side lacks.
                int cx = x, cy = y;
                for (int back = d; back > 0; --back) {
                    const std::vector<int> &pv = trace[size_t(back)];
                    const int ck = cx - cy;
                    const bool down =
                        ck == -back ||
                        (ck != back && pv[size_t(offset + ck - 1)] < pv[size_t(offset + ck + 1)]);
                    const int pk = down ? ck + 1 : ck - 1;
                    const int px = pv[size_t(offset + pk)];
                    const int py = px - pk;
                    while (cx > px && cy > py)
                        --cx, --cy;
                    // (A path may run past the last line; such steps mark nothing.)
                    if (down && py < m)
                        diff.rightChanged[size_t(bFrom + py)] = true;
                    else if (!down && px < n)
                        diff.leftChanged[size_t(aFrom + px)] = true;
                    cx = px, cy = py;
                }
                return true;
            }
        }
    }
    return false;
}

} // namespace

LineDiff DiffLines(const QStringList &left, const QStringList &right) {
    LineDiff diff;
    diff.leftChanged.assign(size_t(left.size()), false);
    diff.rightChanged.assign(size_t(right.size()), false);
    QHash<QString, int> numbers;
    const std::vector<int> a = Numbered(left, numbers), b = Numbered(right, numbers);
    // The same beginning and end need no search.
    qsizetype aFrom = 0, bFrom = 0, aTo = qsizetype(a.size()), bTo = qsizetype(b.size());
    while (aFrom < aTo && bFrom < bTo && a[size_t(aFrom)] == b[size_t(bFrom)])
        ++aFrom, ++bFrom;
    while (aTo > aFrom && bTo > bFrom && a[size_t(aTo - 1)] == b[size_t(bTo - 1)])
        --aTo, --bTo;
    if (Myers(a, b, aFrom, aTo, bFrom, bTo, diff))
        return diff;
    const QSet<int> inA(a.begin() + aFrom, a.begin() + aTo),
        inB(b.begin() + bFrom, b.begin() + bTo);
    for (qsizetype i = aFrom; i < aTo; ++i)
        diff.leftChanged[size_t(i)] = !inB.contains(a[size_t(i)]);
    for (qsizetype i = bFrom; i < bTo; ++i)
        diff.rightChanged[size_t(i)] = !inA.contains(b[size_t(i)]);
    return diff;
}

QStringList TextLines(const QString &text) {
    QStringList lines;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(from, i - from);
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        from = i + 1;
    }
    if (from < text.size())
        lines << text.mid(from);
    return lines;
}

} // namespace vornak
