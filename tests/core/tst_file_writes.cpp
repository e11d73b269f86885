// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the program's writes leave on disk: files for their owner's eyes only
// whatever the umask, and nothing but a regular file ever replaced.

#include "core/files/file_io.h"
#include "core/files/storage.h"
#include "core/text/codepage.h"
#include "core/vault/privacy.h"
#include "core/vault/vault_service.h"
#include "support/scripted_dialogs.h"
#include "support/temp_workdir.h"
#include "support/vaults.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace vornak;
using namespace vornak::test;

namespace {

mode_t ModeOf(const QString &path) {
    struct stat st;
    if (lstat(QFile::encodeName(path).constData(), &st) != 0)
        return mode_t(-1);
    return st.st_mode & 07777;
}

QString Octal(mode_t mode) {
    return QString::number(mode, 8);
}

// The usual umask for one test, then the one before.
class Umask {
public:
    explicit Umask(mode_t mask) : m_previous(umask(mask)) {}
    ~Umask() { umask(m_previous); }

private:
    mode_t m_previous;
};

bool IsCharacterDevice(const QString &path) {
    struct stat st;
    return stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

} // namespace

class FileWritesTest : public QObject {
    Q_OBJECT
private slots:
    void vaultFilesArePrivate() {
        Umask usual(022);
        TempWorkDir dir;
        ScriptedDialogs boxes;
        QVERIFY(CreatePrivateDirectory(dir.file("vault")).ok);
        QCOMPARE(Octal(ModeOf(dir.file("vault"))), QStringLiteral("700"));
        const QString data = dir.file("vault/");
        MakeVault(data, "Тайна 1");
        QCOMPARE(Octal(ModeOf("vornak.ini")), QStringLiteral("600"));
        QCOMPARE(Octal(ModeOf(data + "general.ps")), QStringLiteral("600"));
        State state;
        VaultService vault(state);
        QVERIFY(vault.unlock("Тайна 1").ok());
        QVERIFY(vault.createEmpty("new.vnk").ok());
        QCOMPARE(Octal(ModeOf(data + "new.vnk")), QStringLiteral("600"));
        // A document of an older version, readable by all, is private after its next save.
        WriteBytes(data + "old.vnk", "1100100\r\n");
        QVERIFY(chmod(QFile::encodeName(data + "old.vnk").constData(), 0644) == 0);
        QVERIFY(vault.save("old.vnk", "text").ok());
        QCOMPARE(Octal(ModeOf(data + "old.vnk")), QStringLiteral("600"));
        QVERIFY(boxes.take().isEmpty());
    }

    void exportsAreNewPrivateOrKeepTheirMode() {
        Umask usual(022);
        TempWorkDir dir;
        QVERIFY(WriteRaw(dir.file("new.txt"), "plain").ok);
        QCOMPARE(Octal(ModeOf(dir.file("new.txt"))), QStringLiteral("600"));
        WriteBytes(dir.file("shared.txt"), "older and longer");
        QVERIFY(chmod(QFile::encodeName(dir.file("shared.txt")).constData(), 0664) == 0);
        QVERIFY(WriteRaw(dir.file("shared.txt"), "plain").ok);
        QCOMPARE(Octal(ModeOf(dir.file("shared.txt"))), QStringLiteral("664"));
        QCOMPARE(ReadBytes(dir.file("shared.txt")), QByteArray("plain"));
    }

    // At login a vault that others can read becomes private; what is not the
    // user's own is left alone.
    void loginTightensTheVault() {
        Umask usual(022);
        TempWorkDir dir;
        MakeVault(dir.dataPath(), "Тайна 1");
        State state;
        VaultService vault(state);
        const QByteArray data = QFile::encodeName(dir.dataPath());
        QVERIFY(chmod(data.constData(), 0755) == 0);
        QVERIFY(chmod((data + "general.ps").constData(), 0644) == 0);
        WriteBytes(dir.dataPath() + "note.vnk", "x");
        QVERIFY(chmod((data + "note.vnk").constData(), 0644) == 0);

        // No login: untouched.
        QCOMPARE(vault.unlock("Тайна 2").fault, Fault::WrongPassword);
        QCOMPARE(Octal(ModeOf(dir.dataPath())), QStringLiteral("755"));
        QVERIFY(vault.unlock("Тайна 1").ok());
        QCOMPARE(Octal(ModeOf(dir.dataPath())), QStringLiteral("700"));
        QCOMPARE(Octal(ModeOf(dir.dataPath() + "general.ps")), QStringLiteral("600"));
        // Documents become private at their next save.
        QCOMPARE(Octal(ModeOf(dir.dataPath() + "note.vnk")), QStringLiteral("644"));

        if (geteuid() == 0) {
            QVERIFY(chmod(data.constData(), 0755) == 0);
            QVERIFY(chown(data.constData(), 65534, 65534) == 0); // another user's folder
            QVERIFY(vault.unlock("Тайна 1").ok());
            QCOMPARE(Octal(ModeOf(dir.dataPath())), QStringLiteral("755"));
        }
    }

    // Devices, pipes and sockets: a vault file never replaces one; an export
    // the user chose writes into a device or a pipe someone reads, and
    // replaces none of them.
    void specialFilesAreNeverReplaced() {
        TempWorkDir dir;
        const QString fifo = dir.file("pipe");
        QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QString device = dir.file("null");
        if (mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            device = QStringLiteral("/dev/null"); // not root: the system's own
        const QString socketPath = dir.file("socket");
        const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(socketPath).constData(),
                 sizeof address.sun_path);
        QVERIFY(bind(listening, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);

        for (const QString &special : {fifo, device, socketPath}) {
            for (WriteKind kind : {WriteKind::VaultFile, WriteKind::Settings}) {
                const IoResult written = WriteFileAtomically(special, "secret", kind);
                QVERIFY2(!written.ok, qPrintable(special));
                QVERIFY2(written.error.contains(special), qPrintable(written.error));
            }
        }
        // Into the device, as the user asked.
        QVERIFY(WriteRaw(device, "plain text").ok);
        QVERIFY(IsCharacterDevice(device));
        // A pipe nobody reads is refused at once instead of blocking.
        const IoResult unread = WriteRaw(fifo, "plain text");
        QVERIFY(!unread.ok);
        QVERIFY2(unread.error.contains(fifo), qPrintable(unread.error));
        // A pipe someone reads gets the text.
        const int reader = open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        QVERIFY(WriteRaw(fifo, "plain text").ok);
        char got[32] = {};
        QCOMPARE(read(reader, got, sizeof got), ssize_t(10));
        QCOMPARE(QByteArray(got), QByteArray("plain text"));
        close(reader);
        // A socket cannot be written as a file.
        QVERIFY(!WriteRaw(socketPath, "plain text").ok);
        close(listening);
        for (const QString &special : {fifo, socketPath}) {
            struct stat st;
            QVERIFY(lstat(QFile::encodeName(special).constData(), &st) == 0);
            QVERIFY2(!S_ISREG(st.st_mode), qPrintable(special));
        }
        QVERIFY(IsCharacterDevice(device));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // A link in the data directory is never written through; an export
    // follows links as usual.
    void linksInTheVaultAreRefusedByName() {
        TempWorkDir dir;
        MakeVault(dir.dataPath(), "key1");
        State state;
        VaultService vault(state);
        QVERIFY(vault.unlock("key1").ok());
        WriteBytes(dir.file("outside.txt"), "outside");
        const QString link = dir.dataPath() + "link.vnk";
        const QString dangling = dir.dataPath() + "dangling.vnk";
        QVERIFY(QFile::link(dir.file("outside.txt"), link));
        QVERIFY(QFile::link(dir.file("nowhere.txt"), dangling));
        for (const QString &target : {link, dangling}) {
            const QString why = RefusedTarget(target, WriteKind::VaultFile);
            QVERIFY2(why.contains(target) && why.contains(QStringLiteral("ссылка")),
                     qPrintable(why));
            const Outcome saved = vault.save(QFileInfo(target).fileName(), "secret");
            QCOMPARE(saved.fault, Fault::WriteFailed);
            QCOMPARE(saved.why, why);
            QVERIFY(QFileInfo(target).isSymLink());
        }
        QCOMPARE(ReadBytes(dir.file("outside.txt")), QByteArray("outside"));
        QVERIFY(!QFile::exists(dir.file("nowhere.txt")));

        // An export through a link writes the file it points to, the link stays.
        QVERIFY(QFile::link(dir.file("outside.txt"), dir.file("export-link.txt")));
        QVERIFY(WriteRaw(dir.file("export-link.txt"), "exported").ok);
        QVERIFY(QFileInfo(dir.file("export-link.txt")).isSymLink());
        QCOMPARE(ReadBytes(dir.file("outside.txt")), QByteArray("exported"));
    }

    // A write that keeps what stands at its target: refused when a file (or
    // a link, even one to nowhere) is there at the start, and when one comes
    // while the new file is written; the other's bytes stay. Where nothing
    // came, the file is written whole.
    void aWriteThatKeepsTheTarget_data() {
        QTest::addColumn<QString>("before");     // what stands there at the start
        QTest::addColumn<bool>("madeMeanwhile"); // a file made between open and commit
        QTest::addColumn<bool>("written");
        QTest::newRow("nothing there") << "" << false << true;
        QTest::newRow("a file") << "file" << false << false;
        QTest::newRow("a link to nowhere") << "link" << false << false;
        QTest::newRow("made meanwhile") << "" << true << false;
    }
    void aWriteThatKeepsTheTarget() {
        QFETCH(QString, before);
        QFETCH(bool, madeMeanwhile);
        QFETCH(bool, written);
        TempWorkDir dir;
        const QString target = dir.file("doc.vnk");
        if (before == "file")
            WriteBytes(target, "theirs");
        if (before == "link")
            QVERIFY(QFile::link(dir.file("nowhere"), target));
        AtomicFileWriter writer;
        const IoResult opened = writer.open(target, WriteKind::VaultFile, IfExists::Keep);
        IoResult committed = opened;
        if (opened.ok) {
            QVERIFY(writer.write("mine"));
            if (madeMeanwhile)
                WriteBytes(target, "theirs");
            committed = writer.commit();
        }
        QCOMPARE(committed.ok, written);
        QCOMPARE(committed.exists, !written);
        if (before == "link")
            QVERIFY(QFileInfo(target).isSymLink());
        else
            QCOMPARE(ReadBytes(target), written ? QByteArray("mine") : QByteArray("theirs"));
        // Nothing of the new file is left beside it.
        QCOMPARE(QDir(dir.path())
                     .entryList(QDir::Hidden | QDir::System | QDir::Files | QDir::NoDotAndDotDot),
                 QStringList{"doc.vnk"});
    }
};

QTEST_GUILESS_MAIN(FileWritesTest)
#include "tst_file_writes.moc"
