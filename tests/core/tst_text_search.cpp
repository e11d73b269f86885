// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Finding text: letter case folded for Cyrillic as for Latin, "е" for "ё" on
// request, forward and backward from a position, going round the end.
#include "core/text/search.h"

#include <QRandomGenerator>
#include <QTest>

using namespace vornak;

// Needed for the "direction" column of find_data(), whose values QFETCH takes back by their type.
Q_DECLARE_METATYPE(vornak::SearchDirection)

namespace {
// The two flags go by position: the first makes letter case count, the second lets "е" and "ё"
// stand for each other. With neither set, case is folded and "ё" stays a letter of its own.
constexpr SearchOptions kDefault{};
constexpr SearchOptions kYo{false, true};
constexpr SearchOptions kCase{true, false};
constexpr SearchOptions kCaseYo{true, true};
} // namespace

Q_DECLARE_METATYPE(vornak::SearchOptions)

class TextSearchTest : public QObject {
    Q_OBJECT
private slots:
    // Positions count UTF-16 units from 0. A forward search may match at the position itself, a
    // backward one only at a start before it.
    void find_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<SearchOptions>("options");
        QTest::addColumn<int>("from");
        QTest::addColumn<SearchDirection>("direction");
        QTest::addColumn<int>("position"); // -1: not found
        // Compared only when a match is expected, so the value in the "not found" rows has no
        // effect.
        QTest::addColumn<bool>("wrapped");
        const auto F = SearchDirection::Forward;
        const auto B = SearchDirection::Backward;
        QTest::newRow("Cyrillic capitals find small letters")
            << "Привет, мир"
            << "МИР" << kDefault << 0 << F << 8 << false;
        QTest::newRow("small letters find capitals")
            << "ПРИВЕТ"
            << "привет" << kDefault << 0 << F << 0 << false;
        QTest::newRow("Latin, accented and Greek fold too")
            << "x ÄRGER ΣΟΦΟΣ"
            << "ärger σοφος" << kDefault << 0 << F << 2 << false;
        // Lower-casing alone would turn Σ into σ and leave the final ς as it is, so the words
        // would differ. Case folding brings both to σ.
        QTest::newRow("final sigma folds to sigma") << "λόγος"
                                                    << "ΛΌΓΟΣ" << kDefault << 0 << F << 0 << false;
        QTest::newRow("matching case skips the other case")
            << "мир Мир"
            << "Мир" << kCase << 0 << F << 4 << false;
        QTest::newRow("е does not find ё unless asked") << "ёж еж"
                                                        << "еж" << kDefault << 0 << F << 3 << false;
        QTest::newRow("е finds ё when asked") << "ёж еж"
                                              << "еж" << kYo << 0 << F << 0 << false;
        QTest::newRow("е finds Ё when asked") << "ЁЖ"
                                              << "еж" << kYo << 0 << F << 0 << false;
        QTest::newRow("ё finds е when asked") << "елка"
                                              << "Ёлка" << kYo << 0 << F << 0 << false;
        // The two options work together: at 0 "ё" would do for "е", but the needle has a capital,
        // so the first match is "Ё" at 3.
        QTest::newRow("Е finds Ё, matching case") << "ёж Ёж"
                                                  << "Еж" << kCaseYo << 0 << F << 3 << false;
        QTest::newRow("е finds ё, matching case") << "Ёж ёж"
                                                  << "еж" << kCaseYo << 0 << F << 3 << false;
        // The match at 0 starts before the position and does not count. Starts 1 and 2 would each
        // take in the space, so 3 is next.
        QTest::newRow("from a position") << "аа аа аа"
                                         << "аа" << kDefault << 1 << F << 3 << false;
        QTest::newRow("at the very end") << "абв"
                                         << "бв" << kDefault << 0 << F << 1 << false;
        // From 4 there is just "б" left. The search goes on from the beginning, finds 0 and
        // reports that it went round.
        QTest::newRow("forward goes round the end") << "аб аб"
                                                    << "аб" << kDefault << 4 << F << 0 << true;
        // Matches start at 0, 3 and 6. The one at the position itself is left out, so repeating a
        // backward search from the last match moves on instead of finding it again.
        QTest::newRow("backward: last before the position")
            << "аб аб аб"
            << "аб" << kDefault << 6 << B << 3 << false;
        // Only the start has to lie before the position: this match covers 0 and 1 and so reaches
        // over it.
        QTest::newRow("backward: one that starts just before")
            << "аб аб"
            << "аб" << kDefault << 1 << B << 0 << false;
        // Nothing starts before 0, so the search goes round to the last match, at 6.
        QTest::newRow("backward goes round the start") << "аб аб аб"
                                                       << "АБ" << kDefault << 0 << B << 6 << true;
        QTest::newRow("not there") << "абв"
                                   << "где" << kDefault << 0 << F << -1 << false;
        // An empty needle is found nowhere, unlike in QString::indexOf, which reports it at the
        // starting position.
        QTest::newRow("empty needle") << "абв"
                                      << "" << kDefault << 0 << F << -1 << false;
        QTest::newRow("needle longer than the text") << "аб"
                                                     << "абв" << kDefault << 0 << F << -1 << false;
        // 99 is brought down to the length, 2, so the match at 0 lies before it and does not count
        // as going round.
        QTest::newRow("position past the end is the end")
            << "аб"
            << "аб" << kDefault << 99 << B << 0 << false;
        // The emoji takes two UTF-16 units and must match as a pair, while the "y" after it still
        // folds. The match is three units long.
        QTest::newRow("outside the Basic Multilingual Plane")
            << "x😀y"
            << "😀Y" << kDefault << 0 << F << 1 << false;
    }
    void find() {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(SearchOptions, options);
        QFETCH(int, from);
        QFETCH(SearchDirection, direction);
        QFETCH(int, position);
        QFETCH(bool, wrapped);
        // The call leaves out the fourth argument, and the rows that go round the end show that
        // wrapping is then on.
        const TextMatch match = TextMatcher(needle, options).find(text, from, direction);
        QCOMPARE(match.position, position);
        QCOMPARE(match.found(), position >= 0);
        if (match.found()) {
            // A match is as long as the needle in UTF-16 units, so folding must not change the
            // number of units.
            QCOMPARE(match.length, needle.size());
            QCOMPARE(match.wrapped, wrapped);
        }
    }

    // With the last argument false, the searches that would have gone round find nothing, while a
    // match ahead of the position is still found.
    void withoutWrapNothingBeyondTheEnd() {
        const TextMatcher matcher("аб", kDefault);
        QVERIFY(!matcher.find(u"аб аб", 4, SearchDirection::Forward, false).found());
        QVERIFY(!matcher.find(u"аб аб", 0, SearchDirection::Backward, false).found());
        QCOMPARE(matcher.find(u"аб аб", 1, SearchDirection::Forward, false).position, 3);
    }

    // Against the library's own case-insensitive search, on random text of a
    // few letters in both cases so that matches overlap and crowd.
    void agreesWithCaseInsensitiveIndexOf() {
        // The fixed seed gives the same texts in each run, so a failure can be repeated.
        QRandomGenerator random(2026);
        const QString letters = QStringLiteral("аАбБяЯ ");
        for (int round = 0; round < 200; ++round) {
            QString text, needle;
            for (int i = 0; i < 60; ++i)
                text += letters[random.bounded(letters.size())];
            // The needle has one to three letters and is never empty, since on an empty needle the
            // two searches disagree by design.
            for (int i = 1 + random.bounded(3); i > 0; --i)
                needle += letters[random.bounded(letters.size())];
            const TextMatcher matcher(needle, kDefault);
            // Goes up to and including the length, so the position after the last character is
            // tried too: 61 positions for a text of 60.
            for (int from = 0; from <= text.size(); ++from) {
                const qsizetype forward = text.indexOf(needle, from, Qt::CaseInsensitive);
                // lastIndexOf accepts a match at its starting index, hence from - 1 for "starts
                // before the position". At 0 that would be -1, which Qt takes as the last
                // character, so the answer is given by hand.
                const qsizetype backward =
                    from == 0 ? -1 : text.lastIndexOf(needle, from - 1, Qt::CaseInsensitive);
                QCOMPARE(matcher.find(text, from, SearchDirection::Forward, false).position,
                         forward);
                QCOMPARE(matcher.find(text, from, SearchDirection::Backward, false).position,
                         backward);
            }
        }
    }
};

QTEST_APPLESS_MAIN(TextSearchTest)
#include "tst_text_search.moc"
