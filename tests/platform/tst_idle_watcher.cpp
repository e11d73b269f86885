// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The idle watcher with waits of milliseconds. Its checks hold however slow
// the machine is: a wait is never shorter than set, and what must happen is
// waited for, never timed.
#include "platform/idle_watcher.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <functional>

using namespace std::chrono_literals;
using namespace vornak;

namespace {

constexpr auto kWait = 80ms;

using Input = std::function<void(QWidget *)>;

} // namespace

Q_DECLARE_METATYPE(Input)

class IdleWatcherTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_box = std::make_unique<QLineEdit>();
        m_other = std::make_unique<QLineEdit>();
        m_box->show();
        m_other->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
    }
    void cleanup() {
        m_box.reset();
        m_other.reset();
    }

    void saysSoOnceAfterTheWait() {
        IdleWatcher watcher;
        QSignalSpy idle(&watcher, &IdleWatcher::idleTimeout);
        QElapsedTimer clock;
        clock.start();
        watcher.setTimeout(kWait);
        QVERIFY(watcher.isWaiting());
        QVERIFY(idle.wait(5000));
        QVERIFY(clock.elapsed() >= kWait.count());
        QVERIFY(!watcher.isWaiting());
        QTest::qWait(2 * kWait.count());
        QCOMPARE(idle.count(), 1);
        // The next input starts the wait again.
        QTest::keyClick(m_box.get(), Qt::Key_A);
        QVERIFY(watcher.isWaiting());
        QVERIFY(idle.wait(5000));
    }

    void inputStartsTheWaitAfresh_data() {
        QTest::addColumn<Input>("input");
        QTest::newRow("key") << Input([](QWidget *w) { QTest::keyClick(w, Qt::Key_B); });
        QTest::newRow("Cyrillic key") << Input([](QWidget *w) {
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QStringLiteral("ж"),
                                Qt::NoModifier);
        });
        QTest::newRow("click") << Input([](QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); });
        QTest::newRow("mouse movement") << Input([](QWidget *w) {
            static int x = 0;
            QTest::mouseMove(w, QPoint(5 + (x++ % 20), 5));
        });
        QTest::newRow("wheel") << Input([](QWidget *w) {
            QWheelEvent wheel(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(),
                              QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(w, &wheel);
        });
    }
    // Inputs come more often than the wait, for longer than it: any notice
    // given meanwhile must still come a full wait after the input before it.
    void inputStartsTheWaitAfresh() {
        QFETCH(Input, input);
        for (QWidget *target : {m_box.get(), m_other.get()}) {
            IdleWatcher watcher;
            QElapsedTimer clock;
            clock.start();
            qint64 lastInput = 0;
            QList<qint64> gaps; // from the last input to each notice
            connect(&watcher, &IdleWatcher::idleTimeout, this,
                    [&] { gaps << clock.elapsed() - lastInput; });
            watcher.setTimeout(kWait);
            for (int i = 0; i < 8; ++i) {
                lastInput = clock.elapsed();
                input(target);
                QTest::qWait(int(kWait.count() / 4));
            }
            QTRY_VERIFY_WITH_TIMEOUT(!gaps.isEmpty(), 5000);
            for (qint64 gap : gaps)
                QVERIFY2(gap >= kWait.count(), qPrintable(QString::number(gap)));
        }
    }

    void otherEventsDoNotCount() {
        IdleWatcher watcher;
        QSignalSpy idle(&watcher, &IdleWatcher::idleTimeout);
        watcher.setTimeout(kWait);
        QElapsedTimer clock;
        clock.start();
        // Painting, showing and focus go on; the notice comes all the same.
        while (idle.isEmpty() && clock.elapsed() < 5000) {
            m_box->repaint();
            m_box->setText(QString::number(clock.elapsed()));
            m_other->setFocus();
            QTest::qWait(5);
        }
        QCOMPARE(idle.count(), 1);
    }

    void zeroMeansNever() {
        IdleWatcher watcher;
        QSignalSpy idle(&watcher, &IdleWatcher::idleTimeout);
        QVERIFY(!watcher.isWaiting());
        watcher.setTimeout(kWait);
        watcher.setMinutes(0);
        QVERIFY(!watcher.isWaiting());
        QTest::keyClick(m_box.get(), Qt::Key_A);
        QVERIFY(!watcher.isWaiting());
        QTest::qWait(2 * kWait.count());
        QCOMPARE(idle.count(), 0);
        watcher.setTimeout(-5ms);
        QVERIFY(!watcher.isWaiting());
    }

    void minutesAreMinutes() {
        IdleWatcher watcher;
        watcher.setMinutes(15);
        QCOMPARE(watcher.timeout(), std::chrono::milliseconds(15min));
        QVERIFY(watcher.isWaiting());
        watcher.setMinutes(35791); // the longest a timer holds
        QVERIFY(watcher.isWaiting());
        watcher.setMinutes(-1);
        QVERIFY(!watcher.isWaiting());
    }

private:
    std::unique_ptr<QLineEdit> m_box;
    std::unique_ptr<QLineEdit> m_other;
};

QTEST_MAIN(IdleWatcherTest)
#include "tst_idle_watcher.moc"
