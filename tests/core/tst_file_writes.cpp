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

#include <atomic>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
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
        QVERIFY(CreatePrivateDirectory(dir.file("vault")).ok());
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
        QVERIFY(WriteRaw(dir.file("new.txt"), "plain").ok());
        QCOMPARE(Octal(ModeOf(dir.file("new.txt"))), QStringLiteral("600"));
        WriteBytes(dir.file("shared.txt"), "older and longer");
        QVERIFY(chmod(QFile::encodeName(dir.file("shared.txt")).constData(), 0664) == 0);
        QVERIFY(WriteRaw(dir.file("shared.txt"), "plain").ok());
        QCOMPARE(Octal(ModeOf(dir.file("shared.txt"))), QStringLiteral("664"));
        QCOMPARE(ReadBytes(dir.file("shared.txt")), QByteArray("plain"));
    }

    // At login the vault is closed to others: the data directory loses every
    // group and other bit, its verifier, key file and documents every bit
    // beyond 0600. Nothing changes before the password is right, and a link
    // in the vault is left as it is, with the file it leads to.
    void loginTightensTheVault_data() {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("fileMode");
        QTest::newRow("readable by all") << 0755 << 0644;
        QTest::newRow("others may plant files") << 0733 << 0622;
        QTest::newRow("others may write") << 0722 << 0602;
        QTest::newRow("others may enter") << 0703 << 0640;
        QTest::newRow("group only") << 0770 << 0660;
    }
    void loginTightensTheVault() {
        QFETCH(int, folderMode);
        QFETCH(int, fileMode);
        Umask usual(022);
        TempWorkDir dir;
        ScriptedDialogs boxes;
        MakeVault(dir.dataPath(), "Тайна 1");
        State state;
        const QString data = dir.dataPath();
        WriteBytes(data + "note.vnk", "x");
        WriteBytes(dir.file("outside.txt"), "someone's");
        QVERIFY(QFile::link(dir.file("outside.txt"), data + "link.vnk"));
        QVERIFY(chmod(QFile::encodeName(dir.file("outside.txt")).constData(), 0644) == 0);
        for (const QString &file : {data + "general.ps", data + "note.vnk"})
            QVERIFY(chmod(QFile::encodeName(file).constData(), mode_t(fileMode)) == 0);
        QVERIFY(chmod(QFile::encodeName(data).constData(), mode_t(folderMode)) == 0);

        VaultService vault(state);
        QVERIFY(!vault.unlock("Тайна 2").ok()); // no login: untouched
        QCOMPARE(Octal(ModeOf(data)), Octal(mode_t(folderMode)));
        QCOMPARE(Octal(ModeOf(data + "note.vnk")), Octal(mode_t(fileMode)));
        QVERIFY(vault.unlock("Тайна 1").ok());
        QCOMPARE(Octal(ModeOf(data)), QStringLiteral("700"));
        QCOMPARE(Octal(ModeOf(data + "general.ps")), QStringLiteral("600"));
        QVERIFY(vault.folderLeftOpen().isEmpty());
        // The documents, which the program closes off the login's way.
        TightenDocuments(data);
        QCOMPARE(Octal(ModeOf(data + "note.vnk")), QStringLiteral("600"));
        QCOMPARE(Octal(ModeOf(dir.file("outside.txt"))), QStringLiteral("644"));
        // A sealed vault's key file the same.
        WriteBytes(data + "vault.key", "k");
        QVERIFY(chmod(QFile::encodeName(data + "vault.key").constData(), mode_t(fileMode)) == 0);
        QCOMPARE(TightenVaultAccess(data), QString());
        QCOMPARE(Octal(ModeOf(data + "vault.key")), QStringLiteral("600"));
    }

    // What is not a folder of the vault's own is never closed to others:
    // that would lock every other account out of its own files. Setup and
    // init refuse such a place; a vault already there is reported at the
    // login and left as it is.
    void foldersThatAreNotTheVaultsOwn_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("why");
        const QString system = QStringLiteral("это системный каталог");
        QTest::newRow("the root") << "/./"
                                  << "это корневой каталог системы";
        QTest::newRow("/home") << "/home/" << system;
        QTest::newRow("/etc") << "/etc" << system;
        QTest::newRow("/usr through ..") << "/usr/lib/.." << system;
        QTest::newRow("/var") << "/var/" << system;
        QTest::newRow("/tmp") << "/tmp/" << system;
        QTest::newRow("shared") << "shared"
                                << "это общий каталог, в который может писать любой пользователь";
        QTest::newRow("mount point") << "mount"
                                     << "это точка монтирования, корень отдельной файловой системы";
        QTest::newRow("bind mount") << "bind"
                                    << "это точка монтирования, корень отдельной файловой системы";
        QTest::newRow("another account's")
            << "theirs"
            << "этот каталог принадлежит другой учетной записи (nobody)";
        QTest::newRow("the vault's own") << "own"
                                         << "";
        QTest::newRow("missing") << "none"
                                 << "";
    }
    void foldersThatAreNotTheVaultsOwn() {
        QFETCH(QString, path);
        QFETCH(QString, why);
        TempWorkDir dir;
        const bool root = geteuid() == 0;
        QDir().mkdir("own");
        QDir().mkdir("bind");
        QDir().mkdir("theirs");
        QDir().mkdir("shared");
        QVERIFY(chmod("shared", 01777) == 0); // as /tmp and /var/tmp are
        bool mounted = false;
        if (path == "mount" || path == "bind" || path == "theirs") {
            if (!root)
                QSKIP("mounting and giving a folder away need root");
            QDir().mkdir("mount");
            if (path == "mount")
                mounted = mount("vornak-test", "mount", "tmpfs", 0, "size=64k,mode=0755") == 0;
            else if (path == "bind")
                mounted = mount(QFile::encodeName(dir.file("own")).constData(), "bind", nullptr,
                                MS_BIND, nullptr) == 0;
            else
                QVERIFY(chown("theirs", 65534, 65534) == 0);
            QVERIFY(path == "theirs" || mounted);
        }
        const QString given = path.startsWith('/') ? path : dir.file(path);
        const QString found = WhyNotTheVaultsOwnFolder(given);
        if (mounted)
            QVERIFY(umount(QFile::encodeName(given).constData()) == 0);
        QCOMPARE(found, why);
    }

    // A vault in a folder of another account: reported at every login,
    // never changed; what is the user's own in it is closed all the same.
    void foreignFolderIsReportedNotChanged() {
        if (geteuid() != 0)
            QSKIP("giving a folder away needs root");
        Umask usual(022);
        TempWorkDir dir;
        MakeVault(dir.dataPath(), "Тайна 1");
        State state;
        VaultService vault(state);
        const QByteArray data = QFile::encodeName(dir.dataPath());
        QVERIFY(chmod(data.constData(), 0755) == 0);
        QVERIFY(chmod((data + "general.ps").constData(), 0644) == 0);
        QVERIFY(chown(data.constData(), 65534, 65534) == 0);
        QVERIFY(vault.unlock("Тайна 1").ok());
        QCOMPARE(vault.folderLeftOpen(),
                 "Права доступа к каталогу данных " + dir.dataPath() +
                     " не изменены: этот каталог принадлежит другой учетной записи (nobody). "
                     "Другие пользователи могут видеть в нем ваши файлы (права 0755). "
                     "Перенесите хранилище в отдельный каталог.");
        QCOMPARE(Octal(ModeOf(dir.dataPath())), QStringLiteral("755"));
        QCOMPARE(Octal(ModeOf(dir.dataPath() + "general.ps")), QStringLiteral("600"));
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
                const Outcome written = WriteFileAtomically(special, "secret", kind);
                QVERIFY2(!written.ok(), qPrintable(special));
                QVERIFY2(written.why.contains(special), qPrintable(written.why));
            }
        }
        // Into the device, as the user asked.
        QVERIFY(WriteRaw(device, "plain text").ok());
        QVERIFY(IsCharacterDevice(device));
        // A pipe nobody reads is refused at once instead of blocking.
        const Outcome unread = WriteRaw(fifo, "plain text");
        QVERIFY(!unread.ok());
        QVERIFY2(unread.why.contains(fifo), qPrintable(unread.why));
        // A pipe someone reads gets the text.
        const int reader = open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        QVERIFY(WriteRaw(fifo, "plain text").ok());
        char got[32] = {};
        QCOMPARE(read(reader, got, sizeof got), ssize_t(10));
        QCOMPARE(QByteArray(got), QByteArray("plain text"));
        close(reader);
        // A socket cannot be written as a file.
        QVERIFY(!WriteRaw(socketPath, "plain text").ok());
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
            const QString why = CheckWriteTarget(target, WriteKind::VaultFile).why;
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
        QVERIFY(WriteRaw(dir.file("export-link.txt"), "exported").ok());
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
        const Outcome opened = writer.open(target, WriteKind::VaultFile, IfExists::Keep);
        Outcome committed = opened;
        if (opened.ok()) {
            QVERIFY(writer.write("mine"));
            if (madeMeanwhile)
                WriteBytes(target, "theirs");
            committed = writer.commit();
        }
        QCOMPARE(committed.ok(), written);
        QCOMPARE(committed.fault == Fault::Exists, !written);
        if (before == "link")
            QVERIFY(QFileInfo(target).isSymLink());
        else
            QCOMPARE(ReadBytes(target), written ? QByteArray("mine") : QByteArray("theirs"));
        // Nothing of the new file is left beside it.
        QCOMPARE(QDir(dir.path())
                     .entryList(QDir::Hidden | QDir::System | QDir::Files | QDir::NoDotAndDotDot),
                 QStringList{"doc.vnk"});
    }

    // The export decides on the file it opened: a pipe it looked at that is
    // swapped for a link to someone's file before the opening is refused,
    // never written into. Another thread swaps them as fast as it can while
    // the export runs again and again; the file the link leads to is, after
    // each try, either as it was or replaced whole (the export found the
    // link itself and followed it, as a chosen link is), never written over
    // in part.
    void exportRaceWithASwappedTarget() {
        TempWorkDir dir;
        const QByteArray target = QFile::encodeName(dir.file("target"));
        const QByteArray victim = QFile::encodeName(dir.file("victim.txt"));
        const QByteArray spareLink = QFile::encodeName(dir.file("spare-link"));
        const QByteArray sparePipe = QFile::encodeName(dir.file("spare-pipe"));
        const QByteArray old(4096, 'o');
        const QByteArray exported("exported text\n");
        WriteBytes(dir.file("victim.txt"), old);
        QVERIFY(mkfifo(target.constData(), 0600) == 0);

        std::atomic<bool> stop = false;
        std::atomic<int> swaps = 0;
        std::thread swapper([&] {
            while (!stop) {
                if (symlink(victim.constData(), spareLink.constData()) == 0 &&
                    rename(spareLink.constData(), target.constData()) == 0)
                    ++swaps;
                if (mkfifo(sparePipe.constData(), 0600) == 0 &&
                    rename(sparePipe.constData(), target.constData()) == 0)
                    ++swaps;
            }
        });
        const int tries = 2000;
        int partial = 0, replaced = 0, refused = 0;
        for (int i = 0; i < tries; ++i) {
            const bool written =
                WriteFileAtomically(dir.file("target"), exported, WriteKind::Export).ok();
            const QByteArray now = ReadBytes(dir.file("victim.txt"));
            if (now == exported) {
                ++replaced;
                WriteBytes(dir.file("victim.txt"), old);
            } else if (now != old) {
                ++partial;
                WriteBytes(dir.file("victim.txt"), old);
            } else if (!written) {
                ++refused;
            }
        }
        stop = true;
        swapper.join();
        qInfo("%d exports during %d swaps: %d replaced the linked file whole, %d refused, %d wrote "
              "into it in part",
              tries, int(swaps), replaced, refused, partial);
        QVERIFY(swaps >= 400);
        QCOMPARE(partial, 0);
    }

    // The readers alike: a file to import swapped for a link to /dev/zero
    // (which never ends), or a document swapped for a link out of the data
    // directory, is never what gets read.
    void readRaceWithASwappedSource_data() {
        QTest::addColumn<ReadKind>("kind");
        QTest::addColumn<QString>("linkTo");
        QTest::newRow("file to import, link to a device") << ReadKind::Chosen << "/dev/zero";
        QTest::newRow("document, link out of the vault") << ReadKind::VaultFile << "outside";
    }
    void readRaceWithASwappedSource() {
        QFETCH(ReadKind, kind);
        QFETCH(QString, linkTo);
        TempWorkDir dir;
        WriteBytes(dir.file("outside"), "someone else's");
        const QByteArray source = QFile::encodeName(dir.file("source"));
        const QByteArray spareLink = QFile::encodeName(dir.file("spare-link"));
        const QByteArray spareFile = QFile::encodeName(dir.file("spare-file"));
        const QByteArray target =
            QFile::encodeName(linkTo.startsWith('/') ? linkTo : dir.file(linkTo));
        WriteBytes(dir.file("source"), "the text");

        std::atomic<bool> stop = false;
        std::thread swapper([&] {
            while (!stop) {
                if (symlink(target.constData(), spareLink.constData()) == 0)
                    rename(spareLink.constData(), source.constData());
                WriteBytes(dir.file("spare-file"), "the text");
                rename(spareFile.constData(), source.constData());
            }
        });
        int read = 0, wrong = 0;
        for (int i = 0; i < 1000; ++i) {
            const Result<QByteArray> got = ReadWholeFile(dir.file("source"), kind, 1024);
            if (got.ok() && got.value == "the text")
                ++read;
            else if (got.ok())
                ++wrong;
        }
        stop = true;
        swapper.join();
        qInfo("%s: 1000 reads, %d of the file itself, %d of another", QTest::currentDataTag(), read,
              wrong);
        QCOMPARE(wrong, 0);
        QVERIFY(read > 0);
    }
};

QTEST_GUILESS_MAIN(FileWritesTest)
#include "tst_file_writes.moc"
