// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Prints through the program's own PrintText on the machine's default printer
// and reads the pages back. Run under with-cups-pdf.sh, which provides a
// default printer writing PDF files; without a reachable scheduler, the
// no-printer case runs instead.

#include "core/report/message_box.h"
#include "core/text/codepage.h"
#include "platform/printing.h"
#include "support/scripted_dialogs.h"
#include "support/vaults.h"
#include "windows/document_session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPrinterInfo>
#include <QProcess>
#include <QTest>

#include <functional>

using namespace vornak;
using namespace vornak::test;

namespace {

const QString kRetryMessage = QStringLiteral("Ошибка при попытке печати текста.\r\n"
                                             "Устраните неполадку и нажмите 'Повтор'.\r\n\r\n"
                                             "Описание ошибки: ");

const char *const kNeedsPrinter = "no PDF printer: run this under tests/desktop/with-cups-pdf.sh";

QString Run(const QString &program, const QStringList &args, int *exitCode = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Lines with text, as pdftotext reads them back; form feeds between pages
// and blank lines dropped.
QStringList TextLines(const QString &pdf) {
    QStringList lines;
    for (QString line : Run("pdftotext", {pdf, "-"}).split(u'\n')) {
        line.remove(u'\f');
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    }
    return lines;
}

// The Cyrillic letters of `text`, in order.
QString Cyrillic(const QStringList &lines) {
    QString letters;
    for (const QString &line : lines)
        for (QChar c : line)
            if (c.script() == QChar::Script_Cyrillic)
                letters += c;
    return letters;
}

int Pages(const QString &pdf) {
    for (const QString &line : Run("pdfinfo", {pdf}).split(u'\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return 0;
}

// Answers every box Retry, after letting the queue take jobs again: the user
// who fixed the printer and pressed "Повтор".
class AcceptThenRetry final : public DialogService {
public:
    explicit AcceptThenRetry(QString queue) : m_queue(std::move(queue)) {}
    QStringList texts;
    Answer messageBox(const QString &text, Buttons, Icon, const QString &) override {
        texts << text;
        Run("cupsaccept", {m_queue});
        return Answer::Retry;
    }
    QString inputBox(const QString &, const QString &, const QString &) override { return {}; }

private:
    QString m_queue;
};

} // namespace

class RealPrinterTest : public QObject {
    Q_OBJECT

    QString m_out = qEnvironmentVariable("VORNAK_PDF_OUT");
    QString m_queue = qEnvironmentVariable("VORNAK_PDF_QUEUE");
    QString m_spool = qEnvironmentVariable("VORNAK_PDF_SPOOL");
    int m_pagesChecked = 0;
    int m_jobsChecked = 0;

    QStringList pdfFiles() const {
        return QDir(m_out).entryList({"*.pdf"}, QDir::Files, QDir::Time | QDir::Reversed);
    }
    QStringList spooledDocuments() const {
        return QDir(m_spool).entryList({"d*-001"}, QDir::Files, QDir::Name);
    }
    bool jobsPending() const { return !Run("lpstat", {"-o", m_queue}).trimmed().isEmpty(); }

    // Waits for the printer to finish and gives the one new PDF file.
    QString waitForPdf(const QStringList &before) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000) {
            QStringList now = pdfFiles();
            for (const QString &old : before)
                now.removeAll(old);
            if (!now.isEmpty() && !jobsPending()) {
                if (now.size() != 1)
                    return QString();
                return m_out + '/' + now.first();
            }
            QTest::qWait(100);
        }
        return QString();
    }

    bool underPdfPrinter() const { return !m_out.isEmpty(); }

    // Prints `text` with PrintText and checks the job twice: the document the
    // printer was given (kept in the spool) holds exactly the text's lines,
    // and the PDF the printer made has as many pages and lines, with the
    // Cyrillic text intact. The printer's own PDF goes through PostScript
    // and Ghostscript, which keep the glyphs but lose some of their letters
    // for text extraction ("8" reads back as a space, "—" as U+0097): the
    // page looks right, so only its Cyrillic letters are compared there.
    // `print` prints it (PrintText by default, or a window's menu item).
    void printAndReadBack(const QString &text, int minPages,
                          const std::function<void()> &print = {}) {
        QVERIFY(!QPrinterInfo::defaultPrinter().isNull());
        QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), m_queue);
        const QStringList pdfsBefore = pdfFiles();
        const QStringList spooledBefore = spooledDocuments();
        if (print) {
            print();
        } else {
            ScriptedDialogs dialogs;
            PrintText(text);
        }
        const QString pdf = waitForPdf(pdfsBefore);
        QVERIFY2(!pdf.isEmpty(), "no PDF file came from the printer");
        QStringList spooled = spooledDocuments();
        for (const QString &old : spooledBefore)
            spooled.removeAll(old);
        QCOMPARE(spooled.size(), 1);
        const QString job = m_spool + '/' + spooled.first();

        QStringList expected;
        for (const QString &line : text.split(QStringLiteral("\r\n")))
            if (!line.trimmed().isEmpty())
                expected << line.trimmed();
        QCOMPARE(TextLines(job), expected);

        const QStringList printed = TextLines(pdf);
        QCOMPARE(printed.size(), expected.size());
        QCOMPARE(Cyrillic(printed), Cyrillic(expected));
        const int pages = Pages(pdf);
        QCOMPARE(pages, Pages(job));
        QVERIFY2(pages >= minPages, qPrintable(QString::number(pages)));
        m_pagesChecked += pages;
        ++m_jobsChecked;
    }

private slots:
    void cleanupTestCase() {
        if (m_jobsChecked)
            qInfo("printed on the default printer and read back: %d jobs, %d pages", m_jobsChecked,
                  m_pagesChecked);
    }

    void printsCyrillicText() {
        if (!underPdfPrinter())
            QSKIP(kNeedsPrinter);
        printAndReadBack(
            QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю.\r\n"
                           "ЁЛКА ёлка — «кавычки» № 42\r\n"
                           "Latin and digits 0123456789"),
            1);
    }

    // A long text breaks into pages, every line on one of them, in order.
    void printsManyPages() {
        if (!underPdfPrinter())
            QSKIP(kNeedsPrinter);
        QStringList lines;
        for (int i = 1; i <= 180; ++i)
            lines << QStringLiteral("Строка %1 из 180: Vornak печатает всё").arg(i);
        printAndReadBack(lines.join(QStringLiteral("\r\n")), 3);
    }

    // What the list prints for a document: its stored form, lines of digits.
    void printsStoredForm() {
        if (!underPdfPrinter())
            QSKIP(kNeedsPrinter);
        const QByteArray stored = DigitLines(ToCodePage(QStringLiteral("Тайна")), "ключ");
        printAndReadBack(QString::fromLatin1(stored), 1);
    }

    // The editor's Print menu item, after its "ready the printer" box.
    void printsFromEditor() {
        if (!underPdfPrinter())
            QSKIP(kNeedsPrinter);
        DocumentSession s(QStringLiteral("пароль"));
        SetPrintBackend(nullptr); // the machine's default printer, not the session's fake
        const QString text = QStringLiteral("Из редактора: Ёжик в тумане\r\nвторая строка «ё»");
        s.store("ёжик.vnk", text);
        s.select("ёжик.vnk");
        Trigger(&s.start(), "mnuItemOpen");
        QVERIFY(s.editor().isVisible());
        printAndReadBack(text, 1, [&] {
            s.dialogs.answer(Answer::Ok);
            Trigger(&s.editor(), "mnuItemPrint");
            QCOMPARE(s.dialogs.takeTexts(),
                     QStringList{"Приведите в готовое состояние принтер и нажмите кнопку OK"});
        });
        QVERIFY(s.printer.printed.isEmpty());
    }

    // The list's Print menu item prints the selected document as stored.
    void printsFromList() {
        if (!underPdfPrinter())
            QSKIP(kNeedsPrinter);
        DocumentSession s(QStringLiteral("пароль"));
        SetPrintBackend(nullptr);
        s.store("список.vnk", QStringLiteral("Тайна списка"));
        s.select("список.vnk");
        const QString stored = FromCodePage(ReadBytes(s.doc("список.vnk")));
        QVERIFY(stored.startsWith(u'1') || stored.startsWith(u'0'));
        printAndReadBack(stored, 1, [&] {
            s.dialogs.answer(Answer::Yes);
            Trigger(&s.start(), "mnuItemPrint");
            QCOMPARE(s.dialogs.takeTexts(),
                     QStringList{"Вы уверены, что хотите вывести на печать файл список.vnk?"});
        });
        QVERIFY(s.printer.printed.isEmpty());
    }

    // A queue that refuses jobs: the retry message, and after Retry (the
    // queue taking jobs again) the text printed once.
    void refusingPrinterAsksToRetry() {
        if (!underPdfPrinter())
            QSKIP(kNeedsPrinter);
        QCOMPARE(Run("cupsreject", {m_queue}), QString());
        const QStringList before = pdfFiles();
        AcceptThenRetry dialogs(m_queue);
        {
            ScopedDialogService install(&dialogs);
            PrintText(QStringLiteral("Печать после отказа"));
        }
        Run("cupsaccept", {m_queue});
        QCOMPARE(dialogs.texts.size(), 1);
        QVERIFY(dialogs.texts[0].startsWith(kRetryMessage));
        QVERIFY(!waitForPdf(before).isEmpty());
    }

    // The printing system is down (with-cups-pdf.sh --stopped): there is no
    // default printer; the retry message comes, again on Retry, and Cancel
    // ends the job with nothing printed.
    void noPrinterRetryThenCancel() {
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("a default printer is reachable: run this under with-cups-pdf.sh --stopped");
        ScriptedDialogs dialogs;
        dialogs.answer(Answer::Retry);
        dialogs.answer(Answer::Cancel);
        PrintText(QStringLiteral("Не напечатается"));
        const QList<ShownBox> boxes = dialogs.take();
        QCOMPARE(boxes.size(), 2);
        for (const ShownBox &box : boxes) {
            QVERIFY2(box.text.startsWith(kRetryMessage), qPrintable(box.text));
            QVERIFY(box.text.size() > kRetryMessage.size());
            QCOMPARE(box.buttons, Buttons::RetryCancel);
            QCOMPARE(box.icon, Icon::Exclamation);
            QCOMPARE(box.title, kAppTitle);
        }
        qInfo("no printer: %s", qPrintable(boxes[0].text.mid(kRetryMessage.size())));
        if (underPdfPrinter()) {
            QCOMPARE(pdfFiles(), QStringList());
            QCOMPARE(spooledDocuments(), QStringList());
        }
    }
};

QTEST_MAIN(RealPrinterTest)
#include "tst_real_printer.moc"
