// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A save that runs out of room: on a file system that is full, and where the
// system refuses to let a file grow. The user sees the save's message and
// the document on disk stays as it was.

#include "core/files/file_io.h"
#include "core/report/reports.h"
#include "core/text/codepage.h"
#include "core/vault/document_format.h"
#include "platform/toolkit.h"
#include "support/scripted_dialogs.h"
#include "support/vaults.h"
#include "windows/document_session.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <sys/resource.h>

using namespace vornak;
using namespace vornak::test;

namespace {

const QString kPassword = QStringLiteral("Ключ");
const QString kCipherMessage = QStringLiteral("Ошибка при шифровании файла!\r\n\r\n");

QByteArray Text(const char *word, int lines) {
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += ToCodePage(QStringLiteral("%1 строка %2\r\n").arg(QLatin1String(word)).arg(i));
    return text;
}

// A 512 KB file system mounted over a directory for one test.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const QString &at) : m_at(at) {
        m_mounted = ::mount("vornak-full", qPrintable(at), "tmpfs", 0, "size=512k") == 0;
        if (!m_mounted)
            m_error = QString::fromLocal8Bit(strerror(errno));
    }
    ~SmallFileSystem() {
        if (m_mounted)
            ::umount(qPrintable(m_at));
    }
    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }

private:
    QString m_at;
    bool m_mounted = false;
    QString m_error;
};

// Files may grow to `bytes` in this process. Past it a write fails with
// EFBIG because the process ignores SIGXFSZ, as both programs do from their
// start (the real programs under ulimit -f are tried in the CLI and desktop
// tests).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_previous); }

private:
    rlimit m_previous{};
};

} // namespace

class FullDiskTest : public QObject {
    Q_OBJECT

private slots:
    // The program runs with Qt's Russian texts: the reason must still be the
    // system's, never a translated "Unknown error".
    void initTestCase() {
        InstallRussianTranslations(*qApp);
        TreatFileSizeLimitAsWriteFailure(); // as the programs' start does
    }

    void saveThatDoesNotFit_data() {
        QTest::addColumn<bool>("smallFileSystem");
        QTest::addColumn<bool>("documentExists");
        QTest::newRow("full file system, existing document") << true << true;
        QTest::newRow("full file system, new document") << true << false;
        QTest::newRow("file size limit, existing document") << false << true;
        QTest::newRow("file size limit, new document") << false << false;
    }
    void saveThatDoesNotFit() {
        QFETCH(bool, smallFileSystem);
        QFETCH(bool, documentExists);
        QTemporaryDir scratch;
        const QString dir = scratch.path() + QStringLiteral("/data/");
        QVERIFY(QDir().mkpath(dir));
        const QString document = dir + QStringLiteral("заметки.vnk");

        std::unique_ptr<SmallFileSystem> fs;
        if (smallFileSystem) {
            fs = std::make_unique<SmallFileSystem>(dir);
            if (!fs->mounted())
                QSKIP(qPrintable(QStringLiteral("cannot mount a small file system here (%1); "
                                                "this needs root")
                                     .arg(fs->error())));
        }

        // About 150 KB stored: fits. About 1.3 MB stored: does not.
        const QByteArray old = Text("старая", 800);
        const QByteArray big = Text("новая", 7000);
        ScriptedDialogs dialogs;
        if (documentExists)
            WriteBytes(document, DigitLines(old, kPassword));
        const QByteArray before = ReadWholeFile(document).value;

        const auto digits = MakeDigitFormat(kPassword);
        Outcome saved;
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (!smallFileSystem)
                limit = std::make_unique<FileSizeLimit>(512 * 1024);
            saved = digits->write(document, OnePiece(big));
        }
        QVERIFY(!saved.ok());
        ShowEncipherFailure(saved); // the box a save shows
        const QStringList shown = dialogs.takeTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith(kCipherMessage), qPrintable(shown[0]));
        const QString reason = shown[0].mid(kCipherMessage.size());
        QVERIFY2(!reason.trimmed().isEmpty(), "the message gives no reason");
        // The system's own reason, not only which file could not be written.
        QVERIFY2(!reason.startsWith(QStringLiteral("Не удалось")), qPrintable(reason));
        QVERIFY2(reason.endsWith(SystemErrorText(smallFileSystem ? ENOSPC : EFBIG)),
                 qPrintable(reason));
        qInfo("%s: the reason shown: %s", QTest::currentDataTag(), qPrintable(reason));

        // The old file whole, and nothing else left in the directory.
        const QStringList expected =
            documentExists ? QStringList{QStringLiteral("заметки.vnk")} : QStringList{};
        QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 expected);
        if (documentExists) {
            QCOMPARE(ReadWholeFile(document).value, before);
            QCOMPARE(PlainOfDigitLines(before, kPassword), old);
        }
        // The room taken by the failed copy is given back: a smaller save fits.
        QVERIFY(digits->write(document, OnePiece(old)).ok());
        QCOMPARE(PlainOfDigitLines(ReadWholeFile(document).value, kPassword), old);
    }

    // The editor on a full disk: Ctrl+S and the close question's Yes both
    // give the save messages; the text stays in the editor, the file as it was.
    void editorSaveOnFullDisk() {
        DocumentSession s(kPassword);
        const QByteArray verifier = ReadBytes(s.state.DataPath + "general.ps");
        SmallFileSystem fs(s.state.DataPath);
        if (!fs.mounted())
            QSKIP(qPrintable(QStringLiteral("cannot mount a small file system here (%1); "
                                            "this needs root")
                                 .arg(fs.error())));
        WriteBytes(s.state.DataPath + "general.ps", verifier); // the vault on the small one
        const QString old = QStringLiteral("Старый текст\r\nвторая строка");
        s.store("заметки.vnk", old);
        s.select("заметки.vnk");
        Trigger(&s.start(), "mnuItemOpen");
        QVERIFY(s.editor().isVisible());
        const QByteArray before = ReadBytes(s.doc("заметки.vnk"));

        const QString big = FromCodePage(Text("новая", 7000));
        s.editor().SetText(big);
        QVERIFY(s.session->documentChanged());
        const QStringList saveMessages{"Ошибка при шифровании файла!",
                                       "Ошибка при сохранении файла!"};
        auto shownSaveMessages = [&] {
            QStringList firstLines;
            for (const QString &text : s.dialogs.takeTexts())
                firstLines << text.section(QStringLiteral("\r\n"), 0, 0);
            return firstLines;
        };

        Trigger(&s.editor(), "mnuItemSave");
        QCOMPARE(shownSaveMessages(), saveMessages);
        QVERIFY(s.session->documentChanged());

        s.dialogs.answer(Answer::Yes); // "Текущая работа не сохранена. Сохранить сейчас?"
        QVERIFY(!s.editor().close());
        QCOMPARE(shownSaveMessages(),
                 QStringList{"Текущая работа не сохранена. Сохранить сейчас?"} + saveMessages);
        QVERIFY(s.editor().isVisible());
        QCOMPARE(s.editor().Text(), big);
        QCOMPARE(ReadBytes(s.doc("заметки.vnk")), before);
        QCOMPARE(s.storedText("заметки.vnk"), old);
        QCOMPARE(QDir(s.state.DataPath).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"general.ps", "заметки.vnk"}));

        // Room again: the same save goes through.
        s.editor().SetText(old + QStringLiteral("\r\nдописано"));
        Trigger(&s.editor(), "mnuItemSave");
        QVERIFY(!s.session->documentChanged());
        QCOMPARE(s.storedText("заметки.vnk"), old + QStringLiteral("\r\nдописано"));
        QVERIFY(s.editor().close());
    }
};

QTEST_MAIN(FullDiskTest)
#include "tst_full_disk.moc"
