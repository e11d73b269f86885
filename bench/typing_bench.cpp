// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One keystroke, drawn, in the middle of a text of 5 MB with no line break:
// a plain text box set up as the editor's (size, font, wrapping), which lays
// the whole line out again on every key, beside the editor window itself,
// whose text box shows the line in pieces. The two sides take turns
// key by key; medians are printed. Exits with 1 when the pieces miss the
// target of one keystroke in a short line (0.02 s).
//
//   typing_bench [KEYS [PIECE]]  (offscreen; under tests/desktop/with-xvfb.sh on X;
//                                 PIECE: another piece length to try)
#include "core/text/codepage.h"
#include "core/vault/state.h"
#include "platform/toolkit.h"
#include "windows/editor_text.h"
#include "windows/editor_text_box.h"
#include "windows/frmEditor.h"
#include "windows/session.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace vornak;

namespace {

constexpr qsizetype kTextSize = 5 * 1024 * 1024;

QString FiveMegabytesInOneLine() {
    const QString words =
        QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю. 0123456789 ");
    QString text;
    text.reserve(kTextSize);
    while (text.size() + words.size() <= kTextSize)
        text += words;
    text += QString(kTextSize - text.size(), QLatin1Char('x'));
    return text;
}

// As the editor's window makes its text box.
void SetUp(QPlainTextEdit &box) {
    box.setFont(MakeFont(Face::Tahoma, 10));
    box.resize(497, 289);
    box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void CursorToMiddle(QPlainTextEdit &box) {
    QTextCursor middle(box.document());
    middle.setPosition(box.document()->characterCount() / 2);
    box.setTextCursor(middle);
    box.setFocus();
}

double KeySeconds(QPlainTextEdit &box) {
    QElapsedTimer timer;
    timer.start();
    QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QStringLiteral("ж"), Qt::NoModifier);
    box.viewport()->repaint();
    return timer.nsecsElapsed() / 1e9;
}

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int keys = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QString stored = FiveMegabytesInOneLine();
    std::printf("platform %s; text: %lld characters in one line, no line break\n",
                qPrintable(QGuiApplication::platformName()), static_cast<long long>(stored.size()));

    const QByteArray plainBytes = ToCodePage(stored);
    const QString loaded = stored + QStringLiteral("\r\n"); // a document's last line ends so

    QElapsedTimer loading;
    loading.start();
    QPlainTextEdit plain;
    SetUp(plain);
    QTextCursor(plain.document()).insertText(BytesToWidgetText(plainBytes));
    plain.show();
    if (!QTest::qWaitForWindowExposed(&plain))
        return 2;
    CursorToMiddle(plain);
    const int plainAt = plain.textCursor().position();
    plain.viewport()->repaint();
    const double plainLoad = loading.nsecsElapsed() / 1e9;

    loading.restart();
    Session session;
    frmEditor &editor = session.editor();
    if (argc > 2)
        editor.Text1->setPieceLength(std::max(2, atoi(argv[2])));
    session.openDocument(QStringLiteral("big.vnk"), plainBytes, FileStamp{});
    if (!QTest::qWaitForWindowExposed(&editor))
        return 2;
    EditorTextBox &pieces = *editor.Text1;
    CursorToMiddle(pieces);
    const qsizetype piecesAt =
        JoinSoftBreaks(*pieces.document()).fromDocument(pieces.textCursor().position());
    pieces.viewport()->repaint();
    const double piecesLoad = loading.nsecsElapsed() / 1e9;
    std::printf("pieces of %lld characters: %d paragraphs in the text box\n",
                static_cast<long long>(pieces.pieceLength()), pieces.document()->blockCount());

    std::vector<double> plainKeys, pieceKeys;
    for (int i = 0; i < keys; ++i) {
        plainKeys.push_back(KeySeconds(plain));
        // The pieces' side is quick: many keys a turn give a steadier median.
        for (int k = 0; k < 10; ++k)
            pieceKeys.push_back(KeySeconds(pieces));
    }
    // What each side holds is what its keys made of the text.
    const bool same =
        FromWidgetText(plain.document()->toRawText()) ==
            QString(loaded).insert(plainAt, QString(plainKeys.size(), QChar(u'ж'))) &&
        editor.Text() == QString(loaded).insert(piecesAt, QString(pieceKeys.size(), QChar(u'ж')));

    const double before = Median(plainKeys);
    const double after = Median(pieceKeys);
    constexpr double kTarget = 0.02;
    std::printf("%-46s %9.4f s   (%d keys)\n", "one key, a plain text box (before)", before, keys);
    std::printf("%-46s %9.4f s   (%d keys; target <= %.3f s) %s\n",
                "one key, the editor window, in pieces (after)", after, int(pieceKeys.size()),
                kTarget, after <= kTarget ? "ok" : "MISSED");
    std::printf("%-46s %9.1f x\n", "faster by", before / after);
    std::printf("%-46s %9.2f s / %.2f s\n", "loading and drawing, before / after", plainLoad,
                piecesLoad);
    std::printf("%-46s %s\n", "each side keeps the text its keys made", same ? "yes" : "NO");
    session.closeDocument(); // the windows go without a question
    return after <= kTarget && same ? 0 : 1;
}
