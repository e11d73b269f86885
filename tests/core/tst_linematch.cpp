// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Lines of a text given in pieces, and whether a line holds a pattern.

#include "core/text/codepage.h"
#include "core/text/line_match.h"

#include <QTest>

using namespace vornak;

namespace {

using Lines = QList<QPair<qsizetype, QByteArray>>;

// Cuts the text every `piece` bytes, whatever the lines, and gathers what the splitter hands over.
// `piece` must be at least 1, or the loop would not advance.
Lines Split(QByteArrayView text, qsizetype piece, bool filtered) {
    Lines lines;
    LineSplitter::Finder filter;
    // The finder gives the place of the next "x" at or after `from`, or -1 when the run has no
    // more.
    if (filtered) // lines without an "x" are passed over, only counted
        filter = [](QByteArrayView run, qsizetype from) { return run.indexOf('x', from); };
    LineSplitter splitter(
        [&](QByteArrayView line, qsizetype number) {
            // The line comes as a view, so its bytes are copied into the list, which outlives the
            // call.
            lines.append({number, line.toByteArray()});
            return true;
        },
        filter);
    for (qsizetype at = 0; at < text.size(); at += piece)
        splitter.feed(text.sliced(at, std::min(piece, text.size() - at)));
    // Only the end of the text can end a last line that has no line end, such as "x last" below.
    splitter.finish();
    return lines;
}

} // namespace

class LineMatchTest : public QObject {
    Q_OBJECT
private slots:
    // LF, CR LF and a lone CR each end a line; the pieces cut anywhere,
    // between a CR and its LF too.
    void linesWhateverThePieces() {
        const QByteArray text = "one\r\ntwo\nx three\rfour\r\r\n\nx five\r\n\r\nx last";
        const Lines expected{{1, "one"}, {2, "two"},    {3, "x three"}, {4, "four"},  {5, ""},
                             {6, ""},    {7, "x five"}, {8, ""},        {9, "x last"}};
        // The lines with an "x" keep their numbers from the whole text: 3, 7 and 9.
        Lines marked;
        for (const auto &line : expected)
            if (line.second.contains('x'))
                marked.append(line);
        for (qsizetype piece = 1; piece <= text.size(); ++piece) {
            QCOMPARE(Split(text, piece, false), expected);
            // Lines passed over are counted, so the numbers hold.
            QCOMPARE(Split(text, piece, true), marked);
        }
        QCOMPARE(Split("a\r\n", 1, false), (Lines{{1, "a"}}));
        QCOMPARE(Split("", 1, false), Lines());
    }

    // Pieces searched apart and joined give the lines one splitting gives.
    void piecesSearchedApart() {
        const QByteArray text =
            ToCodePage("ёлка\r\nнет\nЁлка раз\rи ёлка\r\r\n\nЁЛКА\r\nёл\nка\rконец ёлка");
        // The plain way to the answer: the text fed whole, with each line asked of the matcher in
        // turn.
        LineMatcher whole(QStringLiteral("ёлка"), false, true);
        Lines expected;
        LineSplitter splitter([&](QByteArrayView line, qsizetype number) {
            if (whole.matches(line))
                expected.append({number, line.toByteArray()});
            return true;
        });
        splitter.feed(text);
        splitter.finish();
        QCOMPARE(expected.size(), 5);
        for (qsizetype piece = 1; piece <= text.size(); ++piece) {
            LineMatcher matcher(QStringLiteral("ёлка"), false, true);
            Lines joined;
            PieceJoiner joiner(matcher, [&](QByteArrayView line, qsizetype number) {
                joined.append({number, line.toByteArray()});
                return true;
            });
            for (qsizetype at = 0; at < text.size(); at += piece) {
                // Each piece is searched with no knowledge of its neighbours and leaves its
                // findings in notes of its own. The joiner must get these in the order of the
                // text. At one byte a piece no piece can hold the word, so each match has to come
                // from the joining.
                QByteArray notes;
                SearchPiece(QStringLiteral("ёлка"), false, true, false,
                            QByteArrayView(text).sliced(at, std::min(piece, text.size() - at)),
                            notes);
                QVERIFY(joiner.feed(notes));
            }
            // The last line, "конец ёлка", has no line end, so the joiner must be told that the
            // text is over.
            QVERIFY(joiner.finish());
            QCOMPARE(joined, expected);
        }
    }

    void aSinkThatStopsEndsTheSplitting() {
        int seen = 0;
        // The sink returns true for "a" and false for "b", so "c" is not handed over although it
        // is in the same piece.
        LineSplitter splitter([&](QByteArrayView, qsizetype) { return ++seen < 2; });
        QVERIFY(!splitter.feed("a\nb\nc\n"));
        // The stop lasts: a later piece is refused too, and the sink is not called again.
        QVERIFY(!splitter.feed("d\n"));
        QCOMPARE(seen, 2);
    }

    void matches_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("expression");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("match");
        // The rows are written as UTF-8 literals and turned into QString here, so the Cyrillic
        // letters arrive whole.
        auto row = [](const char *tag, const char *pattern, bool expression, bool ignoreCase,
                      const char *line, bool match) {
            QTest::newRow(tag) << QString::fromUtf8(pattern) << expression << ignoreCase
                               << QString::fromUtf8(line) << match;
        };
        row("fixed", "ёлк", false, false, "Под ёлкой", true);
        row("fixed, case counts", "ёлк", false, false, "ЁЛКА", false);
        row("Cyrillic case folded", "ёлк", false, true, "ЁЛКА", true);
        row("Cyrillic, the other way", "ЯБЛОКО", false, true, "яблоко", true);
        row("Latin folded", "Note", false, true, "NOTE 5", true);
        row("ё is not е", "ёлка", false, true, "елка", false);
        row("Ukrainian і and ї fold", "ЇЖАК", false, true, "їжак і", true);
        // The line is turned into the code page before matching and these characters have no place
        // there, so even a pattern equal to the line finds nothing.
        row("no character outside the code page", "日本", false, true, "日本", false);
        row("empty matches every line", "", false, false, "", true);
        row("a dot is a dot", "a.b", false, false, "axb", false);
        row("expression", "^Пер.ая\\s", true, false, "Первая строка", true);
        row("expression folded", "^ПЕР[а-я]+", true, true, "первая", true);
        row("expression, case counts", "^ПЕР", true, false, "первая", false);
        // The "мир" inside "мирный" is followed by a letter and does not count; the second word
        // does. Cyrillic letters must count as word characters for this.
        row("word boundary in Cyrillic", "\\bмир\\b", true, false, "мирный мир", true);
        row("word boundary, no whole word", "\\bмир\\b", true, false, "мирный", false);
    }
    void matches() {
        QFETCH(QString, pattern);
        QFETCH(bool, expression);
        QFETCH(bool, ignoreCase);
        QFETCH(QString, line);
        QFETCH(bool, match);
        LineMatcher matcher(pattern, expression, ignoreCase);
        QVERIFY(matcher.isValid());
        // The pattern is given as Unicode, the line as bytes of the code page.
        QCOMPARE(matcher.matches(ToCodePage(line)), match);
        // The quick test over many lines never refuses a line that matches.
        if (match)
            QVERIFY(matcher.mayMatch(ToCodePage("before\r\n" + line + "\r\nafter")));
    }

    void anExpressionThatDoesNotParse() {
        // The bracket is not closed. The matcher is still constructed, so a caller learns of the
        // failure from isValid() and error().
        const LineMatcher matcher(QStringLiteral("(ёлка"), true, false);
        QVERIFY(!matcher.isValid());
        QVERIFY(!matcher.error().isEmpty());
    }
};

QTEST_APPLESS_MAIN(LineMatchTest)
#include "tst_linematch.moc"
