// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The freezes nobody asks for by a button: the session's lock and sleep on a
// private D-Bus daemon, and the idle time the list's menu sets in vornak.ini.
#include "support/private_bus.h"
#include "support/program_run.h"

#include "core/vault/idle_setting.h"
#include "core/vault/vault_service.h"
#include "platform/file_list.h"
#include "support/vaults.h"
#include "windows/auto_freeze.h"
#include "windows/frmMain.h"
#include "windows/frmStart.h"

#include <QAction>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>

#include <chrono>

using namespace vornak;
using namespace vornak::test;
using namespace std::chrono_literals;

namespace {

const QString kPassword = QStringLiteral("Ключ Ёё 3");

// Logged in through the backdrop, as a user does.
void StartAndLogIn(ProgramRun &s) {
    MakeVault(s.dir.dataPath(), kPassword);
    s.state = State();
    s.session.startUp();
    s.find<QLineEdit>(s.session.main(), "txt")->setText(kPassword);
    s.find<QPushButton>(s.session.main(), "cmdEnter")->click();
    QVERIFY(s.session.vault().isUnlocked());
    QVERIFY(s.session.start().isVisible());
}

bool Frozen(ProgramRun &s) {
    return s.session.frozen() && !s.session.vault().isUnlocked() &&
           !s.session.start().isVisible() &&
           s.session.main().findChild<QWidget *>("lblHiber")->isVisible();
}

} // namespace

class AutoFreezeTest : public QObject {
    Q_OBJECT
    PrivateBus m_bus;
    bool m_haveBus = false;

private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            return;
        m_haveBus = m_bus.start();
        QVERIFY(m_haveBus);
        // Before the program's first use of either bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_bus.address().toUtf8());
    }

    void lockAndSleepFreeze_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("name");
        QTest::newRow("screen saver") << "org.freedesktop.ScreenSaver"
                                      << "/org/freedesktop/ScreenSaver"
                                      << "org.freedesktop.ScreenSaver"
                                      << "ActiveChanged";
        QTest::newRow("sleep") << "org.freedesktop.login1"
                               << "/org/freedesktop/login1"
                               << "org.freedesktop.login1.Manager"
                               << "PrepareForSleep";
    }
    void lockAndSleepFreeze() {
        if (!m_haveBus)
            QSKIP("no dbus-daemon");
        QFETCH(QString, service);
        QFETCH(QString, path);
        QFETCH(QString, interface);
        QFETCH(QString, name);
        ProgramRun s;
        StartAndLogIn(s);
        QDBusConnection sender = QDBusConnection::connectToBus(m_bus.address(), service);
        QVERIFY(sender.isConnected());
        QVERIFY(sender.registerService(service));
        QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
        signal.setArguments({true});
        // The program asks for the signals without waiting for the daemon:
        // send until it has heard one.
        for (int i = 0; i < 50 && !Frozen(s); ++i) {
            QVERIFY(sender.send(signal));
            QTest::qWait(100);
        }
        QVERIFY(Frozen(s));
        // Told once more (logind and the screen saver both tell): still frozen, once.
        QVERIFY(sender.send(signal));
        QTest::qWait(200);
        QVERIFY(Frozen(s));
        sender.unregisterService(service);
        QDBusConnection::disconnectFromBus(service);
    }

    // At the login screen there is nothing to hide: the idle time passes
    // without a freeze.
    void nothingFreezesBeforeTheLogin() {
        ProgramRun s;
        MakeVault(s.dir.dataPath(), kPassword);
        s.state = State();
        s.session.startUp();
        s.session.autoFreeze().idleWatcher().setTimeout(50ms);
        QTest::qWait(300);
        QVERIFY(!s.session.frozen());
        QVERIFY(!s.session.main().findChild<QWidget *>("lblHiber")->isVisible());
    }

    void idleMenuWritesTheSettingInPlace() {
        ProgramRun s;
        StartAndLogIn(s);
        const QByteArray before = ReadBytes(kSettingsFile);
        frmStart &list = s.session.start();
        auto *menu = list.findChild<QMenu *>("mnuIdle");
        QVERIFY(menu);
        QCOMPARE(menu->title(), "Заморозка при бездействии");
        QStringList captions;
        for (QAction *action : menu->actions())
            captions << action->text();
        QCOMPARE(captions,
                 (QStringList{"Никогда", "Через 5 минут", "Через 15 минут", "Через 30 минут"}));

        list.findChild<QAction *>("mnuItemIdle15")->trigger();
        const QByteArray after = ReadBytes(kSettingsFile);
        // Every line that was there stays byte for byte; one line is added.
        QCOMPARE(ReadIdleMinutes(kSettingsFile), 15);
        QByteArray without = after;
        without.replace("idle=15\r\n", "");
        QCOMPARE(without, before);
        QCOMPARE(s.session.autoFreeze().idleWatcher().timeout(), std::chrono::milliseconds(15min));
        // The menu shows what the file holds.
        emit menu->aboutToShow();
        QVERIFY(list.findChild<QAction *>("mnuItemIdle15")->isChecked());

        list.findChild<QAction *>("mnuItemIdle0")->trigger();
        QCOMPARE(ReadIdleMinutes(kSettingsFile), 0);
        QVERIFY(!s.session.autoFreeze().idleWatcher().isWaiting());
        QByteArray zero = ReadBytes(kSettingsFile);
        zero.replace("idle=0\r\n", "");
        QCOMPARE(zero, before);
    }

    void idleTimeFreezesAndInputPutsItOff() {
        ProgramRun s;
        StartAndLogIn(s);
        IdleWatcher &idle = s.session.autoFreeze().idleWatcher();
        idle.setTimeout(600ms);
        // Keys in the list keep it going.
        for (int i = 0; i < 6; ++i) {
            QTest::qWait(200);
            QTest::keyClick(s.session.start().File1, Qt::Key_Down);
        }
        QVERIFY(!s.session.frozen());
        QTRY_VERIFY_WITH_TIMEOUT(Frozen(s), 3000);
    }
};

QTEST_MAIN(AutoFreezeTest)
#include "tst_auto_freeze.moc"
