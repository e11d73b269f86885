// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/system/workers.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

using namespace vornak;

class WorkersTest : public QObject {
    Q_OBJECT
private slots:
    void everyPartRunsOnce_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("a few") << 5;
        QTest::newRow("more than the pool has threads") << 1000;
    }
    // Each part once, the first on the caller's thread.
    void everyPartRunsOnce() {
        QFETCH(int, count);
        std::vector<std::atomic<int>> runs(size_t(std::max(count, 1)));
        QThread *firstOn = nullptr;
        SideBySide(count, [&](int part) {
            if (part == 0)
                firstOn = QThread::currentThread();
            ++runs[size_t(part)];
        });
        for (int part = 0; part < count; ++part)
            QCOMPARE(runs[size_t(part)].load(), 1);
        if (count > 0)
            QCOMPARE(firstOn, QThread::currentThread());
    }

    // A reader that hands on in order waits for the others; parts that split
    // their own work again wait for theirs. Neither may hang.
    void partsThatWaitEndWhenCallsNest() {
        std::atomic<int> leaves{0};
        SideBySide(80, [&](int) { SideBySide(80, [&](int) { ++leaves; }); });
        QCOMPARE(leaves.load(), 80 * 80);

        QSemaphore produced;
        SideBySide(9, [&](int part) {
            if (part == 0)
                produced.acquire(8);
            else
                produced.release();
        });
        QCOMPARE(produced.available(), 0);
    }

    // The result comes as a queued call on the receiver's thread, never
    // within start(); a value that can only be moved gets there too.
    void theResultComesBackOnTheReceiversThread() {
        QObject receiver;
        BackgroundJob job(&receiver);
        QThread *workedOn = nullptr;
        QThread *handedOn = nullptr;
        int value = 0;
        job.start(
            [&] {
                workedOn = QThread::currentThread();
                return std::make_unique<int>(42);
            },
            [&](std::unique_ptr<int> result) {
                handedOn = QThread::currentThread();
                value = *result;
            });
        QVERIFY(job.pending());
        job.wait();
        QCOMPARE(value, 0); // not before the event loop runs
        QTRY_COMPARE(value, 42);
        QVERIFY(!job.pending());
        QVERIFY(workedOn != QThread::currentThread());
        QCOMPARE(handedOn, QThread::currentThread());
    }

    // Forgotten work hands nothing over, also when it ends after a newer one;
    // finish() hands the awaited result over at once.
    void forgottenWorkHandsNothingOver() {
        QObject receiver;
        BackgroundJob job(&receiver);
        QSemaphore release;
        QList<int> handed;
        auto record = [&](int value) { handed << value; };
        job.start(
            [&] {
                release.acquire();
                return 1;
            },
            record);
        job.forget();
        QVERIFY(!job.pending());
        job.start([] { return 2; }, record);
        QVERIFY(job.pending());
        release.release();
        job.finish();
        QCOMPARE(handed, QList<int>{2});
        QTest::qWait(50); // the queued calls arrive and change nothing
        QCOMPARE(handed, QList<int>{2});
    }

    // What the work sends on comes before its result, and nothing of a
    // forgotten work comes at all.
    void progressComesFirstAndOnlyWhileAwaited() {
        QObject receiver;
        BackgroundJob job(&receiver);
        QStringList seen;
        job.start(
            [&](const BackgroundJob::Progress &progress) {
                progress.post([&] { seen << QStringLiteral("piece"); });
                return QStringLiteral("end");
            },
            [&](const QString &end) { seen << end; });
        job.wait();
        QTRY_COMPARE(seen, (QStringList{QStringLiteral("piece"), QStringLiteral("end")}));

        bool late = false;
        job.start(
            [&](const BackgroundJob::Progress &progress) {
                progress.post([&] { late = true; });
                return 0;
            },
            [&](int) { late = true; });
        job.wait();
        job.forget();
        QCoreApplication::processEvents();
        QVERIFY(!late);
    }

    // Its owner's members may be in use by the work: destroyed, the job waits.
    void destroyedItWaitsForTheWork() {
        std::atomic<bool> ended{false};
        int handed = 0;
        {
            QObject receiver;
            BackgroundJob job(&receiver);
            job.start(
                [&] {
                    QThread::msleep(100);
                    ended = true;
                    return 1;
                },
                [&](int) { ++handed; });
        }
        QVERIFY(ended);
        QCoreApplication::processEvents();
        QCOMPARE(handed, 0);
    }
};

QTEST_GUILESS_MAIN(WorkersTest)
#include "tst_workers.moc"
