// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Finding text in 5 MB: the matcher alone beside the library's own
// case-insensitive search (which knows no "ё = е"), taking turns run by run;
// and the find bar in the editor's text box, from the key to the match drawn,
// for a text in short lines and for one line of 5 MB shown in pieces.
// Prints medians; exits with 1 when a target is missed.
//
//   find_bench          (offscreen; under tests/desktop/with-xvfb.sh on X)
#include "core/text/search.h"
#include "platform/toolkit.h"
#include "windows/editor_text_box.h"
#include "windows/find_bar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vornak;

namespace {

constexpr qsizetype kTextSize = 5 * 1024 * 1024;
constexpr int kRuns = 9;

// 5 MB of Russian text, in lines of some 70 characters or in one line, with
// one word to find at its very end.
QString FiveMegabytes(bool inLines, const QString &last) {
    const QString words =
        QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю. 0123456789");
    const QString separator = inLines ? QStringLiteral("\r\n") : QStringLiteral(" ");
    QString text;
    text.reserve(kTextSize + 64);
    while (text.size() + words.size() + separator.size() + last.size() <= kTextSize)
        text += words + separator;
    return text + last;
}

double Seconds(const std::function<void()> &work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

bool failed = false;

void Report(const QString &what, double seconds, double limit) {
    const bool ok = limit <= 0 || seconds <= limit;
    failed |= !ok;
    const QByteArray label = what.leftJustified(52).toUtf8();
    if (limit > 0)
        std::printf("%s %9.4f s   (target <= %.3f s) %s\n", label.constData(), seconds, limit,
                    ok ? "ok" : "MISSED");
    else
        std::printf("%s %9.4f s\n", label.constData(), seconds);
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QString last = QStringLiteral("Завершение");
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));

    // The matcher on the bare text: a word that is not there (the whole text
    // read, twice over with the wrap) and one at the very end.
    {
        const QString text = FiveMegabytes(true, last);
        const QString absent = QStringLiteral("щавель");
        const TextMatcher folded(absent, {});
        const TextMatcher yo(absent, {false, true});
        std::vector<double> ours, ourYo, library, end;
        qsizetype found = 0;
        for (int i = 0; i < kRuns; ++i) {
            ours.push_back(
                Seconds([&] { found += folded.find(text, 0, SearchDirection::Forward).position; }));
            library.push_back(
                Seconds([&] { found += text.indexOf(absent, 0, Qt::CaseInsensitive); }));
            ourYo.push_back(
                Seconds([&] { found += yo.find(text, 0, SearchDirection::Forward).position; }));
            end.push_back(Seconds([&] {
                found += TextMatcher(QStringLiteral("ЗАВЕРШЕНИЕ"), {})
                             .find(text, 0, SearchDirection::Forward)
                             .position;
            }));
        }
        std::printf("\n5 MB in lines (%lld characters)\n", static_cast<long long>(text.size()));
        Report(QStringLiteral("matcher, word not there, letter case folded"), Median(ours), 0.05);
        Report(QStringLiteral("  the library's indexOf, case insensitive"), Median(library), 0);
        Report(QStringLiteral("matcher, word not there, «ё = е»"), Median(ourYo), 0.05);
        Report(QStringLiteral("matcher, word at the end (capitals for small)"), Median(end), 0.05);
        if (found == 42)
            std::printf("\n"); // keeps the searches from being optimised away
    }

    // The find bar in the editor's text box: F3 to the next match, drawn.
    for (const bool inLines : {true, false}) {
        QWidget window;
        window.resize(520, 330);
        auto *layout = new QVBoxLayout(&window);
        auto *box = new EditorTextBox(&window);
        box->setFont(MakeFont(Face::Tahoma, 10));
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->addWidget(box);
        box->setStoredText(FiveMegabytes(inLines, last));
        auto *bar = new FindBar(box);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return 2;
        bar->open();
        bar->txtFind->setText(QStringLiteral("завершение"));
        std::vector<double> afterEdit, again;
        for (int i = 0; i < kRuns; ++i) {
            // An edit at the start: the text is read anew for the next search.
            QTextCursor start(box->document());
            start.insertText(QStringLiteral("ж"));
            box->setTextCursor(start);
            afterEdit.push_back(Seconds([&] {
                bar->findNext();
                box->viewport()->repaint();
            }));
            box->setTextCursor(start);
            again.push_back(Seconds([&] {
                bar->findNext();
                box->viewport()->repaint();
            }));
        }
        const bool right = box->textCursor().selectedText() == last;
        std::printf("\nfind bar on 5 MB %s (%d paragraphs in the text box), match %s\n",
                    inLines ? "in lines" : "in one line", box->document()->blockCount(),
                    right ? "selected" : "NOT SELECTED");
        failed |= !right;
        Report(QStringLiteral("F3 to the match at the end, first after an edit"), Median(afterEdit),
               0.1);
        Report(QStringLiteral("F3 to the match at the end, text unchanged"), Median(again), 0.05);
    }
    return failed ? 1 : 0;
}
