// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/report/message_box.h"
#include "platform/printer_backend.h"
#include "platform/printing.h"
#include "support/fake_services.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace vornak;
using namespace vornak::test;

namespace {

// The tests compare the whole box text, so the CRLF breaks and the blank line count; the backend's
// own description comes last, unchanged.
QString RetryMessage(const QString &description) {
    return QStringLiteral("Ошибка при попытке печати текста.\r\n"
                          "Устраните неполадку и нажмите 'Повтор'.\r\n\r\n"
                          "Описание ошибки: ") +
           description;
}

// The text of each page of a PDF file, as pdftotext reads it back.
QStringList PdfPages(const QString &pdf) {
    // Runs the external pdftotext program, with "-" sending the text to standard output. If it is
    // not installed, takes over a minute or exits with an error, the result is an empty list,
    // which callers see as zero pages.
    QProcess run;
    run.start(QStringLiteral("pdftotext"),
              {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!run.waitForFinished(60000) || run.exitCode() != 0)
        return {};
    // Two pages come as "a\fb\f" and split into "a", "b" and an empty piece. Only that last piece
    // is dropped, so a blank page in the middle stays in the list for the caller to notice.
    QStringList pages = QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast(); // pdftotext ends every page with a form feed
    return pages;
}

// Trims each line and drops blank ones, so indents and spacing that come from the page layout do
// not disturb the comparison with the source text.
QStringList NonEmptyLines(const QString &text) {
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

} // namespace

class PrintingTest : public QObject {
    Q_OBJECT
private slots:
    void retryLoop_data() {
        // failBody and failEnd are how many calls of each step fail before one succeeds; the call
        // counts include the failed ones. One body failure answered with Retry thus gives two body
        // calls and one end call.
        QTest::addColumn<int>("failBody");
        QTest::addColumn<int>("failEnd");
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<bool>("printed");
        QTest::addColumn<int>("bodyCalls");
        QTest::addColumn<int>("endCalls");
        const Answer R = Answer::Retry, C = Answer::Cancel;
        QTest::newRow("no failure, no box") << 0 << 0 << QList<Answer>{} << true << 1 << 1;
        QTest::newRow("body fails once, retry") << 1 << 0 << QList<Answer>{R} << true << 2 << 1;
        // The body has already gone out when the end fails, so a retry must not send it again: one
        // body call, two end calls.
        QTest::newRow("end fails once, retry repeats the end alone")
            << 0 << 1 << QList<Answer>{R} << true << 1 << 2;
        QTest::newRow("both fail once") << 1 << 1 << QList<Answer>{R, R} << true << 2 << 2;
        // Nine failures are more than any row has retries, so in these rows only Cancel ends the
        // loop.
        QTest::newRow("body fails, cancel") << 9 << 0 << QList<Answer>{C} << false << 1 << 0;
        QTest::newRow("body fails until cancel")
            << 9 << 0 << QList<Answer>{R, R, C} << false << 3 << 0;
        QTest::newRow("end fails until cancel")
            << 0 << 9 << QList<Answer>{R, R, C} << false << 1 << 3;
    }
    void retryLoop() {
        QFETCH(int, failBody);
        QFETCH(int, failEnd);
        QFETCH(QList<Answer>, answers);
        QFETCH(bool, printed);
        QFETCH(int, bodyCalls);
        QFETCH(int, endCalls);
        ScriptedDialogs dialogs;
        FakePrinter printer;
        printer.failBody = failBody;
        printer.failEnd = failEnd;
        // The answers are queued before printing because the boxes come up, and need their
        // answers, inside the PrintText call.
        for (Answer answer : answers)
            dialogs.answer(answer);

        PrintText(QStringLiteral("Первая строка\r\nвторая"));

        const QList<ShownBox> boxes = dialogs.take();
        // One box for each answer: a missing box or an extra one both fail here.
        QCOMPARE(boxes.size(), answers.size());
        for (const ShownBox &box : boxes) {
            QCOMPARE(box.text, RetryMessage(printer.failure));
            QCOMPARE(box.buttons, Buttons::RetryCancel);
            QCOMPARE(box.icon, Icon::Exclamation);
            QCOMPARE(box.title, kAppTitle); // shown without a title of its own
        }
        // The text goes out followed by a line break, once, or not at all.
        QCOMPARE(printer.printed, printed
                                      ? QStringList{QStringLiteral("Первая строка\r\nвторая\r\n")}
                                      : QStringList{});
        QCOMPARE(printer.bodyCalls, bodyCalls);
        QCOMPARE(printer.endCalls, endCalls);
        // Cancel aborts the job exactly once, whichever step failed; a job that succeeds after
        // retries is not aborted at all.
        QCOMPARE(printer.aborts, printed ? 0 : 1);
    }

    void noDefaultPrinterIsAFailureOfTheFirstStep() {
        // No backend is set in this test, so PrintText goes to the system's printer.
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("this machine has a default printer; the test would print on it");
        ScriptedDialogs dialogs;
        dialogs.answer(Answer::Retry);
        dialogs.answer(Answer::Cancel);
        PrintText(QStringLiteral("текст"));
        // Retry runs into the same failure, so the same message is expected twice: once answered
        // with Retry, once with Cancel.
        const QStringList expected(2, RetryMessage("Принтер по умолчанию не установлен."));
        QCOMPARE(dialogs.takeTexts(), expected);
    }

    // What is printed reads back from the PDF: every line on exactly one
    // page, in order, none cut at a page break, no page numbers added; a
    // line wider than the page wraps within it, no word lost.
    void pdfGivesTheTextBack_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines"); // as read back; the words when wrapped
        QTest::addColumn<int>("fewestPages");
        QTest::addColumn<int>("mostPages");
        QTest::addColumn<bool>("wrapped");
        QTest::newRow("Cyrillic, one page")
            << QStringLiteral("Съешь же ещё этих мягких французских булок\r\n"
                              "The quick brown fox ЁЁЁ ёёё\r\nКонец.")
            << QStringList{"Съешь же ещё этих мягких французских булок",
                           "The quick brown fox ЁЁЁ ёёё", "Конец."}
            << 1 << 1 << false;
        // Numbered lines are all different, so one lost, doubled or out of order at a page break
        // shows in the comparison. The limit of 1000 pages is only a loose upper bound.
        QStringList lines;
        for (int i = 1; i <= 300; ++i)
            lines << QStringLiteral("Строка %1 из трёхсот").arg(i);
        QTest::newRow("several pages in one job")
            << lines.join(QLatin1String("\r\n")) << lines << 3 << 1000 << false;
        QStringList words;
        for (int i = 1; i <= 400; ++i)
            words << QStringLiteral("слово%1").arg(i);
        QTest::newRow("a long line wraps")
            << words.join(QLatin1Char(' ')) << words << 1 << 1000 << true;
    }
    void pdfGivesTheTextBack() {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QFETCH(int, fewestPages);
        QFETCH(int, mostPages);
        QFETCH(bool, wrapped);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("out.pdf");
        PrinterBackend backend(pdf);
        // The backend is a local passed by pointer, so it is taken out again with nullptr before
        // it goes out of scope.
        SetPrintBackend(&backend);
        PrintText(text);
        SetPrintBackend(nullptr);
        const QStringList pages = PdfPages(pdf);
        // The lower bound is at least 1 in every row, so an empty list from PdfPages fails here
        // too.
        QVERIFY2(pages.size() >= fewestPages && pages.size() <= mostPages,
                 qPrintable(QString::number(pages.size())));
        QStringList read;
        for (const QString &page : pages) {
            const QStringList onPage = NonEmptyLines(page);
            QVERIFY(!onPage.isEmpty());
            read << onPage;
        }
        if (wrapped) {
            // The source is a single line, so more than ten lines read back prove that it wrapped.
            // Joining them with spaces and splitting again removes the wrap points: "слово1
            // слово2" and "слово3" become three words.
            QVERIFY2(read.size() > 10, qPrintable(read.join('\n')));
            read = read.join(QLatin1Char(' ')).split(QLatin1Char(' '));
        }
        // The lists must match exactly, so a page number or any other added text would show up as
        // an extra entry.
        QCOMPARE(read, lines);
    }

    // More than a few pages: a progress window with "Отмена", which stops
    // the job with nothing printed; a short text prints without one.
    void manyPagesShowProgressAndCanBeStopped() {
        QStringList lines;
        for (int i = 1; i <= 600; ++i)
            lines << QStringLiteral("Строка %1").arg(i);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("long.pdf");
        PrinterBackend backend(pdf);
        SetPrintBackend(&backend);
        QString label, button;
        // PrintText does not return until the job ends, so the window has to be handled from
        // within. The timer fires when events are processed during that call, and must be started
        // before it.
        QTimer looking;
        looking.setInterval(5);
        QObject::connect(&looking, &QTimer::timeout, [&] {
            // A QProgressDialog can exist for a while before it is shown, so only a visible one
            // counts. Its texts are read before cancel(), which ends the job.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *progress = qobject_cast<QProgressDialog *>(w);
                    progress && w->isVisible()) {
                    label = progress->labelText();
                    button = progress->findChild<QPushButton *>()->text();
                    progress->cancel();
                }
        });
        looking.start();
        PrintText(lines.join(QLatin1String("\r\n")));
        SetPrintBackend(nullptr);
        // Both strings stay empty if no window ever appeared, so these checks also prove that it
        // was shown.
        QCOMPARE(label, "Печать...");
        QCOMPARE(button, "Отмена");
        QVERIFY(!QFileInfo::exists(pdf));
    }

    // The directory does not exist, so the PDF cannot be created. The message must name the full
    // path, and Cancel after the first box leaves exactly one text to compare.
    void unwritablePdfIsAFailureOfTheSecondStep() {
        ScriptedDialogs dialogs;
        dialogs.answer(Answer::Cancel);
        PrinterBackend backend(QStringLiteral("/nonexistent-dir/out.pdf"));
        SetPrintBackend(&backend);
        PrintText(QStringLiteral("текст"));
        SetPrintBackend(nullptr);
        QCOMPARE(dialogs.takeTexts(),
                 QStringList{RetryMessage("Не удалось создать файл /nonexistent-dir/out.pdf.")});
    }
};

// Supplies main() with a QApplication, which the message boxes and the progress window need. The
// moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(PrintingTest)
#include "tst_printing.moc"
