// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The vault's lock, also in a folder that computers share through a sync
// engine: who holds it, when it is stale, and what its holder notices.

#include "core/files/file_io.h"
#include "core/system/this_computer.h"
#include "core/vault/lock_file.h"
#include "core/vault/lock_reports.h"
#include "core/vault/vault_lock.h"
#include "support/lock_files.h"
#include "support/temp_workdir.h"

#include <QElapsedTimer>
#include <QLockFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace vornak;
using namespace vornak::test;
using namespace std::chrono_literals;

namespace {

// A process of this computer that ran and ended.
qint64 EndedProcess() {
    QProcess done;
    done.start(QStringLiteral("true"), {});
    done.waitForFinished();
    return done.processId() > 0 ? done.processId() : 999999;
}

// The events a lock heard, in order.
struct Heard {
    std::mutex mutex;
    std::vector<LockEvent> events;
    void attach(VaultLock &lock) {
        lock.onEvent([this](const LockEvent &event) {
            std::lock_guard guard(mutex);
            events.push_back(event);
        });
    }
    std::vector<LockEvent> take() {
        std::lock_guard guard(mutex);
        return std::exchange(events, {});
    }
    bool any() {
        std::lock_guard guard(mutex);
        return !events.empty();
    }
};

LockRecord LockOnDisk(const QString &dataPath) {
    return ParseLockFile(ReadBytes(dataPath + kLockFile)).value_or(LockRecord());
}

} // namespace

class VaultLockTest : public QObject {
    Q_OBJECT
private slots:
    // The lock names this computer and program, and since when; its first
    // lines are those of Qt's lock files, which earlier versions read. It is
    // for its owner's eyes alone, and goes when it is released.
    void theLockSaysWhoHoldsIt() {
        TempWorkDir dir;
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        {
            VaultLock lock(LockProgram::Tool);
            QVERIFY(lock.take(dir.dataPath()).ok());
            const QString path = dir.dataPath() + kLockFile;
            struct stat st;
            QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
            QCOMPARE(st.st_mode & 0777, mode_t(0600));
            const LockRecord r = LockOnDisk(dir.dataPath());
            QCOMPARE(r.pid, qint64(::getpid()));
            QCOMPARE(r.host, ThisComputer().host);
            QCOMPARE(r.machineId, ThisComputer().machineId);
            QCOMPARE(r.program, LockProgram::Tool);
            QVERIFY(r.since >= before && r.since <= QDateTime::currentDateTimeUtc());
            QVERIFY(!r.token.isEmpty());

            QLockFile earlier(path);
            qint64 pid = 0;
            QString host, application;
            QVERIFY(earlier.getLockInfo(&pid, &host, &application));
            QCOMPARE(pid, qint64(::getpid()));
            QCOMPARE(host, ThisComputer().host);
            QVERIFY(!earlier.tryLock(0)); // held, as an earlier version sees it

            // Another holder sees it; this process does not count itself.
            QVERIFY(!VaultLockHolder(dir.dataPath()).held);
        }
        QVERIFY(!QFile::exists(dir.dataPath() + kLockFile));
    }

    // Which locks count and which are stale and taken over.
    void staleLocksAreTakenOver_data() {
        QTest::addColumn<QByteArray>("lock");
        QTest::addColumn<int>("modifiedAgo"); // seconds
        QTest::addColumn<bool>("takeFromElsewhere");
        QTest::addColumn<bool>("counts");
        QTest::addColumn<bool>("thisComputer");

        const qint64 parent = ::getppid();
        QTest::newRow("this computer, its process runs")
            << LockFileBytes(ThisComputersLock(parent)) << 0 << false << true << true;
        QTest::newRow("this computer, its process is gone")
            << LockFileBytes(ThisComputersLock(EndedProcess())) << 0 << false << false << true;
        LockRecord reused = ThisComputersLock(parent);
        reused.processStart = "1"; // the id now belongs to another process
        QTest::newRow("this computer, its process id taken again")
            << LockFileBytes(reused) << 0 << false << false << true;
        LockRecord earlierBoot = ThisComputersLock(parent);
        earlierBoot.bootId = "before-the-last-start";
        QTest::newRow("this computer, before its last start")
            << LockFileBytes(earlierBoot) << 0 << false << false << true;
        QTest::newRow("another computer, renewed a minute ago")
            << LockFileBytes(OtherComputersLock(60)) << 0 << false << true << false;
        QTest::newRow("another computer, not renewed for six minutes")
            << LockFileBytes(OtherComputersLock(360)) << 0 << false << false << false;
        QTest::newRow("another computer, renewed ahead of this clock")
            << LockFileBytes(OtherComputersLock(-3600)) << 0 << false << true << false;
        QTest::newRow("another computer, fresh, taken anyway")
            << LockFileBytes(OtherComputersLock(60)) << 0 << true << true << false;
        // An earlier version's lock: Qt's five lines, never renewed.
        const QByteArray earlier = QByteArray::number(parent) + "\nvornak\n" +
                                   ThisComputer().host.toUtf8() + '\n' + ThisComputer().machineId +
                                   '\n' + ThisComputer().bootId + '\n';
        QTest::newRow("an earlier version's, its process runs")
            << earlier << 600 << false << true << true;
        QTest::newRow("an earlier version's of another computer, new")
            << QByteArray("4242\nvornak\notherpc\n" + kOtherMachine + "\nboot\n") << 0 << false
            << true << false;
        QTest::newRow("an earlier version's of another computer, old")
            << QByteArray("4242\nvornak\notherpc\n" + kOtherMachine + "\nboot\n") << 600 << false
            << false << false;
        QTest::newRow("nothing one can read, new")
            << QByteArray("garbage") << 0 << false << true << false;
        QTest::newRow("nothing one can read, old")
            << QByteArray("garbage") << 600 << false << false << false;
    }
    void staleLocksAreTakenOver() {
        QFETCH(QByteArray, lock);
        QFETCH(int, modifiedAgo);
        QFETCH(bool, takeFromElsewhere);
        QFETCH(bool, counts);
        QFETCH(bool, thisComputer);
        TempWorkDir dir;
        WriteLock(dir.dataPath(), lock, modifiedAgo);
        const LockHolder holder = VaultLockHolder(dir.dataPath());
        QCOMPARE(holder.held, counts);
        QCOMPARE(holder.thisComputer, thisComputer);

        VaultLock mine(LockProgram::Window);
        TakeLockOptions options;
        options.takeFromElsewhere = takeFromElsewhere;
        const Result<LockHolder> taken = mine.take(dir.dataPath(), options);
        const bool taking = !counts || takeFromElsewhere;
        QCOMPARE(taken.ok(), taking);
        if (taking) {
            QCOMPARE(LockOnDisk(dir.dataPath()).pid, qint64(::getpid()));
            return;
        }
        QCOMPARE(taken.fault, Fault::InUse);
        QCOMPARE(taken.value.thisComputer, thisComputer);
        QCOMPARE(ReadBytes(dir.dataPath() + kLockFile), lock); // left as it was
    }

    // What the user is told about a holder elsewhere: the computer, the
    // program and since when; never "процесс 0".
    void aHolderElsewhereIsNamed() {
        TempWorkDir dir;
        LockRecord other = OtherComputersLock(30, LockProgram::Tool);
        other.since = QDateTime(QDate(2026, 12, 25), QTime(23, 50), Qt::LocalTime).toUTC();
        WriteLock(dir.dataPath(), LockFileBytes(other));
        const LockHolder holder = VaultLockHolder(dir.dataPath());
        QVERIFY(holder.held && !holder.thisComputer);
        const QString sentence = "Хранилище " + dir.dataPath() +
                                 " открыто на компьютере «otherpc» (vornak-cli) с "
                                 "25.12.2026 23:50.";
        QCOMPARE(LockHolderText(dir.dataPath(), holder), sentence);
        QVERIFY(LockHeldText(dir.dataPath(), holder, LockAudience::Tool)
                    .startsWith(sentence + " Пока хранилище занято, vornak-cli в него не пишет."));
        QVERIFY(LockHeldText(dir.dataPath(), holder, LockAudience::Tool).contains("--take-lock"));
        QVERIFY(LockHeldText(dir.dataPath(), holder, LockAudience::Program)
                    .endsWith("Открыть хранилище здесь?"));
    }

    // A lock file that another program has made but not yet written is read
    // again: its holder is named, not taken for process 0.
    void aLockStillEmptyIsReadAgain() {
        TempWorkDir dir;
        WriteLock(dir.dataPath(), QByteArray());
        const QByteArray filled = LockFileBytes(ThisComputersLock(::getppid()));
        std::thread writer([&] {
            std::this_thread::sleep_for(200ms);
            WriteBytes(dir.dataPath() + kLockFile, filled);
        });
        VaultLock mine(LockProgram::Tool);
        const Result<LockHolder> taken = mine.take(dir.dataPath());
        writer.join();
        QCOMPARE(taken.fault, Fault::InUse);
        QVERIFY(taken.value.readable);
        QCOMPARE(taken.value.pid, qint64(::getppid()));
    }

    // A vornak-cli's write is waited for, up to the time given.
    void aToolsWriteIsWaitedFor() {
        TempWorkDir dir;
        WriteLock(dir.dataPath(), LockFileBytes(ThisComputersLock(::getppid(), LockProgram::Tool)));
        std::thread ending([&] {
            std::this_thread::sleep_for(300ms);
            QFile::remove(dir.dataPath() + kLockFile);
        });
        VaultLock mine(LockProgram::Tool);
        TakeLockOptions options;
        options.waitForToolMs = 2000;
        QVERIFY(mine.take(dir.dataPath(), options).ok());
        ending.join();
        // The program is not waited for: it holds the vault for its whole run.
        mine.release();
        WriteLock(dir.dataPath(), LockFileBytes(ThisComputersLock(::getppid())));
        VaultLock other(LockProgram::Tool);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(other.take(dir.dataPath(), options).fault, Fault::InUse);
        QVERIFY(clock.elapsed() < 1000);
    }

    // The holder renews its lock; a lock that another one replaced (a sync
    // engine brought another computer's) is noticed once and never deleted;
    // one that vanished is made again and noticed once.
    void aHolderNoticesWhatHappenedToItsLock() {
        TempWorkDir dir;
        LockTiming quick;
        quick.renewEvery = 100ms;
        VaultLock lock(LockProgram::Window, quick);
        Heard heard;
        heard.attach(lock);
        QVERIFY(lock.take(dir.dataPath()).ok());
        const LockRecord taken = LockOnDisk(dir.dataPath());
        QTRY_VERIFY(LockOnDisk(dir.dataPath()).renewed > taken.renewed);
        QCOMPARE(LockOnDisk(dir.dataPath()).since, taken.since);
        QCOMPARE(LockOnDisk(dir.dataPath()).token, taken.token);
        QVERIFY(heard.take().empty());

        const QByteArray theirs = LockFileBytes(OtherComputersLock(0));
        WriteLock(dir.dataPath(), theirs);
        QTRY_VERIFY(heard.any());
        QTest::qWait(300); // more renewals: still told once
        std::vector<LockEvent> events = heard.take();
        QCOMPARE(events.size(), size_t(1));
        QCOMPARE(events[0].kind, LockEvent::Kind::Replaced);
        QCOMPARE(events[0].holder.host, kOtherHost);
        QVERIFY(!events[0].holder.thisComputer);
        QVERIFY(LockEventText(dir.dataPath(), events[0]).contains("«otherpc»"));
        QCOMPARE(ReadBytes(dir.dataPath() + kLockFile), theirs);

        // Theirs goes (that program ended): this one's is made again.
        QFile::remove(dir.dataPath() + kLockFile);
        QTRY_COMPARE(LockOnDisk(dir.dataPath()).token, taken.token);
        QVERIFY(heard.take().empty());
        // Deleted under it: made again, and told once.
        QFile::remove(dir.dataPath() + kLockFile);
        QTRY_VERIFY(heard.any());
        QTest::qWait(300);
        events = heard.take();
        QCOMPARE(events.size(), size_t(1));
        QCOMPARE(events[0].kind, LockEvent::Kind::Vanished);
        QCOMPARE(LockOnDisk(dir.dataPath()).token, taken.token);

        WriteLock(dir.dataPath(), theirs);
        QTRY_VERIFY(heard.any());
        lock.release();
        QCOMPARE(ReadBytes(dir.dataPath() + kLockFile), theirs);
    }

    // A lock that cannot be written is a refusal, with the system's reason.
    void aLockThatCannotBeWrittenIsRefused() {
        TempWorkDir dir;
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit before{};
        ::getrlimit(RLIMIT_FSIZE, &before);
        rlimit none = before;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
        VaultLock lock(LockProgram::Tool);
        const Result<LockHolder> taken = lock.take(dir.dataPath());
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previous);
        QCOMPARE(taken.fault, Fault::LockFailed);
        QVERIFY2(taken.why.contains(dir.dataPath() + kLockFile) &&
                     taken.why.contains(SystemErrorText(EFBIG)),
                 qPrintable(taken.why));
        QVERIFY(!lock.holds());
        QVERIFY(!QFile::exists(dir.dataPath() + kLockFile));
    }
};

QTEST_GUILESS_MAIN(VaultLockTest)
#include "tst_vault_lock.moc"
