// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The lines two texts do not share, as the compare window marks them.

#include "core/text/line_diff.h"

#include <QRandomGenerator>
#include <QTest>

using namespace vornak;

namespace {

// Each character becomes a line of its own, so a row can spell a text as "abc" and its marks as
// one digit per line. An empty string gives an empty list, not one empty line.
QStringList Lines(const char *letters) {
    QStringList lines;
    for (const char *c = letters; *c; ++c)
        lines << QString(QLatin1Char(*c));
    return lines;
}

// The longest common run of lines, by the plain table.
int LongestCommon(const QStringList &a, const QStringList &b) {
    // A cell t[i][j] is the length of the longest common run from a[i] and b[j] to the ends. The
    // extra row and column stay zero, so i + 1 and j + 1 are in range at the last lines.
    std::vector<std::vector<int>> t(size_t(a.size() + 1), std::vector<int>(size_t(b.size() + 1)));
    // Filled from the ends backwards, since a cell reads those after it. For "abc" and "axc",
    // t[2][2] is 1 for the "c", t[1][1] carries that 1 over "b" against "x", and t[0][0] adds the
    // "a" to make 2.
    for (qsizetype i = a.size() - 1; i >= 0; --i)
        for (qsizetype j = b.size() - 1; j >= 0; --j)
            t[size_t(i)][size_t(j)] =
                a[i] == b[j] ? t[size_t(i + 1)][size_t(j + 1)] + 1
                             : std::max(t[size_t(i + 1)][size_t(j)], t[size_t(i)][size_t(j + 1)]);
    return t[0][0];
}

// The lines left unmarked on each side, which must be the same run.
QStringList Kept(const QStringList &lines, const std::vector<bool> &changed) {
    QStringList kept;
    // The flags are read by line number without a check, so there must be at least one for each
    // line.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!changed[size_t(i)])
            kept << lines[i];
    return kept;
}

} // namespace

class LineDiffTest : public QObject {
    Q_OBJECT
private slots:
    void marksTheLinesTheOtherLacks_data() {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("leftMarks"); // '1' for a changed line
        QTest::addColumn<QString>("rightMarks");
        QTest::newRow("same") << "abc"
                              << "abc"
                              << "000"
                              << "000";
        QTest::newRow("one line changed") << "abc"
                                          << "axc"
                                          << "010"
                                          << "010";
        QTest::newRow("a line added") << "ac"
                                      << "abc"
                                      << "00"
                                      << "010";
        QTest::newRow("a line taken out") << "abc"
                                          << "ac"
                                          << "010"
                                          << "00";
        QTest::newRow("all new") << "ab"
                                 << "xy"
                                 << "11"
                                 << "11";
        // The empty side has no lines and so no marks at all, while both lines of the other are
        // changed.
        QTest::newRow("one side empty") << ""
                                        << "ab"
                                        << ""
                                        << "11";
    }
    void marksTheLinesTheOtherLacks() {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, leftMarks);
        QFETCH(QString, rightMarks);
        const LineDiff diff = DiffLines(Lines(qPrintable(left)), Lines(qPrintable(right)));
        QString l, r;
        // Joined into a string, the flags are compared in number as well as in value.
        for (bool c : diff.leftChanged)
            l += c ? '1' : '0';
        for (bool c : diff.rightChanged)
            r += c ? '1' : '0';
        QCOMPARE(l, leftMarks);
        QCOMPARE(r, rightMarks);
    }

    // Against the plain table on random texts: what stays unmarked is one
    // common run on both sides, and a longest one.
    void keepsALongestCommonRun() {
        // A fixed seed, so a round that fails comes again on the next run.
        QRandomGenerator random(2026);
        for (int round = 0; round < 500; ++round) {
            QStringList a, b;
            // From 0 to 11 lines, so empty texts occur too. With only four letters lines repeat
            // often, and several runs may be equally long.
            for (int i = int(random.bounded(12)); i > 0; --i)
                a << QString(QChar(u'a' + random.bounded(4)));
            for (int i = int(random.bounded(12)); i > 0; --i)
                b << QString(QChar(u'a' + random.bounded(4)));
            const LineDiff diff = DiffLines(a, b);
            const QStringList keptA = Kept(a, diff.leftChanged), keptB = Kept(b, diff.rightChanged);
            // Equal rests prove the run common to both; its length, compared next, proves that
            // none is longer. The marks themselves are not compared, as another longest run would
            // be just as right.
            QCOMPARE(keptA, keptB);
            QCOMPARE(int(keptA.size()), LongestCommon(a, b));
        }
    }

    void textLinesEndAsTheEditorShowsThem() {
        QCOMPARE(TextLines("a\r\nb\rc\nd"), (QStringList{"a", "b", "c", "d"}));
        // A line end closes its line and does not open an empty one after it.
        QCOMPARE(TextLines("a\r\n"), QStringList{"a"});
        QCOMPARE(TextLines("a\n\nb"), (QStringList{"a", "", "b"}));
        QCOMPARE(TextLines(""), QStringList());
    }
};

QTEST_GUILESS_MAIN(LineDiffTest)
#include "tst_line_diff.moc"
