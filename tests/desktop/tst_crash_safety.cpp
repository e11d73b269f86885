// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Kills a process in the middle of saving a large document, again and again,
// and checks what a user would find afterwards: the document whole, either as
// it was or as it was being saved, and no stray copy once the program starts
// again. Once on the local file system, once on exFAT (mounted through a loop
// device), which has no unnamed files: there the copy has its name for the
// whole save.

#include "core/files/file_io.h"
#include "core/text/codepage.h"
#include "core/vault/stale_copies.h"
#include "crash_texts.h"
#include "support/scripted_dialogs.h"
#include "support/temp_workdir.h"
#include "support/vaults.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/mount.h>
#include <unistd.h>

using namespace vornak;
using namespace vornak::test;

namespace {

enum class Holds { Old, New, Other };

int EnvInt(const char *name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// Files of the process `pid` open in `dir`: a copy being written, whether it
// has a name yet or not (an unnamed one reads "dir/#123 (deleted)").
int OpenFilesIn(qint64 pid, const QString &dir) {
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    int count = 0;
    for (const QFileInfo &fd :
         fds.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
        count += fd.symLinkTarget().startsWith(dir) ? 1 : 0;
    return count;
}

// A command's exit status, its output to stderr of the test.
int Run(const QString &program, const QStringList &arguments, QByteArray *out = nullptr) {
    QProcess process;
    process.setProcessChannelMode(out ? QProcess::SeparateChannels : QProcess::ForwardedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return -1;
    if (out)
        *out = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// An exFAT file system in an image file, mounted through a loop device with
// the FUSE driver, for as long as the object lives. Needs root.
class ExfatMount {
public:
    explicit ExfatMount(const QString &scratch) : m_image(scratch + "/exfat.img") {
        m_at = scratch + "/exfat";
        const QString mkfs = QStandardPaths::findExecutable("mkfs.exfat", {"/usr/sbin", "/sbin"});
        const QString fuse =
            QStandardPaths::findExecutable("mount.exfat-fuse", {"/usr/sbin", "/sbin"});
        if (mkfs.isEmpty() || fuse.isEmpty()) {
            m_why = "mkfs.exfat or mount.exfat-fuse is not installed (exfatprogs, exfat-fuse)";
            return;
        }
        if (geteuid() != 0) {
            m_why = "mounting a file system needs root";
            return;
        }
        QFile image(m_image);
        if (!image.open(QIODevice::WriteOnly) || !image.resize(qint64(192) << 20)) {
            m_why = "cannot make the image file";
            return;
        }
        image.close();
        QByteArray device;
        if (Run(mkfs, {m_image}, &device) != 0 ||
            Run("losetup", {"-f", "--show", m_image}, &device) != 0) {
            m_why = "cannot make the file system or attach a loop device";
            return;
        }
        m_device = QString::fromUtf8(device.trimmed());
        QDir().mkpath(m_at);
        if (Run(fuse, {m_device, m_at}) != 0) {
            m_why = "cannot mount exFAT through FUSE here";
            return;
        }
        m_mounted = true;
    }
    ~ExfatMount() {
        if (m_mounted)
            ::umount(qPrintable(m_at));
        if (!m_device.isEmpty())
            Run("losetup", {"-d", m_device});
        QFile::remove(m_image);
    }
    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    QString path() const { return m_at; }

private:
    QString m_image, m_at, m_device, m_why;
    bool m_mounted = false;
};

} // namespace

class CrashSafetyTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_scratch;
    QString m_dir; // where the document lies, ending with "/"
    QByteArray m_old, m_new;

    QString dir() const { return m_dir; }
    QString document() const { return dir() + kCrashDocument; }

    Holds documentHolds(const QString &path) const {
        const Result<QByteArray> read = ReadWholeFile(path);
        if (!read.ok())
            return Holds::Other;
        const QByteArray plain = PlainOfDigitLines(read.value, kCrashPassword);
        if (plain == m_old)
            return Holds::Old;
        if (plain == m_new)
            return Holds::New;
        return Holds::Other;
    }

    QStringList leftovers() const {
        QStringList names = QDir(dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                  QDir::Hidden | QDir::System);
        names.removeAll(kCrashDocument);
        return names;
    }

    void useDirectory(const QString &path) {
        m_dir = path + QLatin1Char('/');
        QFile::remove(document());
        for (const QString &name : leftovers())
            QFile::remove(dir() + name);
        ScriptedDialogs dialogs;
        WriteBytes(document(), DigitLines(m_old, kCrashPassword));
    }

    // Starts the saver and waits for its "ready N"; gives N, or -1.
    int startSaver(QProcess &saver, const QStringList &extra = {}) {
        saver.setProgram(QStringLiteral(CRASH_SAVER_PATH));
        saver.setArguments(QStringList{dir()} + extra);
        saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        saver.start();
        if (!saver.waitForStarted(10000))
            return -1;
        QElapsedTimer clock;
        clock.start();
        while (!saver.canReadLine() && clock.elapsed() < 30000)
            saver.waitForReadyRead(100);
        const QByteArray line = saver.readLine().trimmed();
        if (!line.startsWith("ready "))
            return -1;
        return line.mid(6).toInt();
    }

    // The start-up clean-up alone, as a later start of the program runs it.
    int nextStart() {
        QProcess saver;
        const int removed = startSaver(saver, {QStringLiteral("--start")});
        saver.waitForFinished(10000);
        return removed;
    }

    // Kills the saver `trials` times at random moments of its saves.
    void killRepeatedly(const QString &where, int trials) {
        const quint32 seed =
            quint32(EnvInt("VORNAK_CRASH_SEED", int(QRandomGenerator::global()->bounded(1 << 30))));
        QRandomGenerator random(seed);

        // How long one save takes here, so that the kills spread over it.
        qint64 saveMs = 0;
        {
            QProcess saver;
            QCOMPARE(startSaver(saver), 0);
            QElapsedTimer clock;
            clock.start();
            int saved = 0;
            while (saved < 4 && clock.elapsed() < 120000) {
                saver.waitForReadyRead(100);
                while (saver.canReadLine())
                    saved += saver.readLine().startsWith("saved ") ? 1 : 0;
            }
            QCOMPARE(saved, 4);
            saveMs = qMax<qint64>(clock.elapsed() / 4, 1);
            saver.kill();
            saver.waitForFinished();
        }
        QVERIFY(documentHolds(document()) != Holds::Other);
        const int beforeTrials = int(leftovers().size());
        QCOMPARE(nextStart(), beforeTrials);
        QVERIFY2(leftovers().isEmpty(), qPrintable(leftovers().join(' ')));

        int old = 0, fresh = 0, midWrite = 0, copiesLeft = 0, copiesRemoved = 0;
        for (int trial = 0; trial < trials; ++trial) {
            QProcess saver;
            const int removed = startSaver(saver);
            QVERIFY2(removed >= 0, "the saver did not start");
            copiesRemoved += removed;
            // Nothing is left from earlier runs; where copies have names the
            // saver's own may be there already.
            QStringList earlier = leftovers();
            earlier.removeIf([&](const QString &name) {
                return SaveCopyWriter(name) == std::optional<qint64>(saver.processId());
            });
            QVERIFY2(earlier.isEmpty(), qPrintable(earlier.join(' ')));

            QThread::usleep(random.bounded(quint64(saveMs * 2500)));
            midWrite += OpenFilesIn(saver.processId(), dir()) > 0 ? 1 : 0;
            ::kill(pid_t(saver.processId()), SIGKILL);
            QVERIFY(saver.waitForFinished(10000));
            QCOMPARE(saver.exitStatus(), QProcess::CrashExit);

            switch (documentHolds(document())) {
            case Holds::Old:
                ++old;
                break;
            case Holds::New:
                ++fresh;
                break;
            case Holds::Other:
                QFAIL(
                    qPrintable(QStringLiteral("trial %1 (seed %2): the document holds neither text")
                                   .arg(trial)
                                   .arg(seed)));
            }
            for (const QString &left : leftovers()) {
                // Whatever a kill leaves is a copy the program knows as its own.
                QVERIFY2(SaveCopyWriter(left).has_value(), qPrintable(left));
                ++copiesLeft;
            }
        }
        copiesRemoved += nextStart();
        QVERIFY2(leftovers().isEmpty(), qPrintable(leftovers().join(' ')));
        QCOMPARE(copiesRemoved, copiesLeft);

        qInfo("crash trials on %s: %d kills (seed %u; texts of %.1f and %.1f MB, a save takes "
              "about %lld ms); killed while writing a copy: %d; document afterwards: old text %d, "
              "new text %d, anything else 0; copies left by a kill: %d, every one recognised and "
              "removed at the next start",
              qPrintable(where), trials, seed, double(m_old.size()) / (1 << 20),
              double(m_new.size()) / (1 << 20), saveMs, midWrite, old, fresh, copiesLeft);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_scratch.isValid());
        m_old = OldCrashText();
        m_new = NewCrashText();
        QVERIFY(m_old.size() > (2 << 20) - 100 && m_new.size() > m_old.size());
    }

    void randomKills() {
        QVERIFY(QDir().mkpath(m_scratch.path() + "/local"));
        useDirectory(m_scratch.path() + "/local");
        killRepeatedly(QStringLiteral("the local file system"), EnvInt("VORNAK_CRASH_TRIALS", 60));
    }

    // Without unnamed files every kill during the write leaves a copy: each
    // must be one the next start knows and removes.
    void randomKillsWithoutUnnamedFiles() {
        ExfatMount exfat(m_scratch.path());
        if (!exfat.mounted())
            QSKIP(qPrintable(exfat.why()));
        useDirectory(exfat.path());
        killRepeatedly(QStringLiteral("exFAT, no unnamed files"),
                       EnvInt("VORNAK_CRASH_TRIALS_EXFAT", 40));
    }

    // The one moment a kill leaves a named copy even where the copy is written
    // without a name: after it is given its name, before the rename. strace
    // stops the process exactly there.
    void killAtRename() {
        const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
        if (strace.isEmpty())
            QSKIP("strace is not installed: cannot stop a save at its rename");
        QVERIFY(QDir().mkpath(m_scratch.path() + "/local"));
        useDirectory(m_scratch.path() + "/local");
        const int attempts = 3;
        for (int attempt = 0; attempt < attempts; ++attempt) {
            QProcess traced;
            traced.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            traced.start(strace, {"-f", "-o", "/dev/null", "-e", "trace=/^rename", "-e",
                                  "inject=/^rename:signal=KILL", QStringLiteral(CRASH_SAVER_PATH),
                                  dir(), "--once"});
            QVERIFY(traced.waitForFinished(60000));
            QVERIFY2(!traced.readAllStandardOutput().contains("saved"), "the save was not stopped");

            QCOMPARE(documentHolds(document()), Holds::Old);
            const QStringList left = leftovers();
            QCOMPARE(left.size(), 1);
            // The copy is whole: it is the new text under the copy's name.
            QCOMPARE(documentHolds(dir() + left[0]), Holds::New);
            QVERIFY2(left[0].startsWith('.' + kCrashDocument + ".vornak-save-"),
                     qPrintable(left[0]));
            QVERIFY(SaveCopyWriter(left[0]).has_value());
            QCOMPARE(nextStart(), 1);
            QVERIFY(leftovers().isEmpty());
            QCOMPARE(documentHolds(document()), Holds::Old);
        }
        qInfo("killed at the rename: %d times, each left one named copy holding the whole new "
              "text beside the untouched old document; each recognised and removed at the next "
              "start",
              attempts);
    }
};

QTEST_GUILESS_MAIN(CrashSafetyTest)
#include "tst_crash_safety.moc"
