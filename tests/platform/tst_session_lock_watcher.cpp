// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The session lock watcher on buses of the test's own: two private D-Bus
// daemons stand for the session bus and the system bus, and the test plays
// logind and the screen savers on them.
#include "platform/session_lock_watcher.h"
#include "support/private_bus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vornak;
using namespace vornak::test;

namespace {

// Plays D-Bus services against a SessionLockWatcher and counts its lock requests with a signal
// spy. Signals go out on the fakes' separate connections, and the watcher hears them on the
// program's shared system and session connections, whose addresses are redirected before either is
// first used. Where a lock is expected, the test waits for it; where none is, a fence sent after
// the signal shows that the signal has been delivered before the count is read. A signal sent
// before the watcher's subscriptions are in force would be lost, hence the flushing first.
const QString kLogin = QStringLiteral("org.freedesktop.login1");
const QString kLoginPath = QStringLiteral("/org/freedesktop/login1");
const QString kOurSession = QStringLiteral("/org/freedesktop/login1/session/_31");
// A valid session path that neither lookup returns, used to show that another session's lock is
// ignored.
const QString kOtherSession = QStringLiteral("/org/freedesktop/login1/session/_32");
// Differs from kOurSession so that the path the watcher ends up with tells which of the two
// lookups found it.
const QString kSessionById = QStringLiteral("/org/freedesktop/login1/session/c7");

// logind's manager, as much of it as the watcher asks for.
class FakeLogin : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    // When false, the lookup by process fails for any process. One object serves the whole run, so
    // a test that clears this sets it back at its end.
    bool knowsProcess = true;

public slots:
    QDBusObjectPath GetSessionByPID(uint pid) {
        // Only this process's own number is accepted, so a watcher asking about some other process
        // would get an error, not a path.
        if (!knowsProcess || pid != uint(QCoreApplication::applicationPid())) {
            sendErrorReply(QStringLiteral("org.freedesktop.login1.NoSessionForPID"),
                           QStringLiteral("PID does not belong to any known session"));
            // Once an error reply has been sent, QtDBus ignores the slot's return value; the empty
            // path goes nowhere.
            return {};
        }
        return QDBusObjectPath(kOurSession);
    }
    // The second way to a session, by the id taken from XDG_SESSION_ID. The id "c7" alone is
    // known; anything else gets logind's kind of error.
    QDBusObjectPath GetSession(const QString &id) {
        if (id != QLatin1String("c7")) {
            sendErrorReply(QStringLiteral("org.freedesktop.login1.NoSuchSession"),
                           QStringLiteral("No session '%1' known").arg(id));
            return {};
        }
        return QDBusObjectPath(kSessionById);
    }
};

void Emit(QDBusConnection &from, const QString &path, const QString &interface, const QString &name,
          const QVariantList &arguments = {}) {
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
    signal.setArguments(arguments);
    // Success means that the message was queued for sending, not that anyone has received it;
    // Flush and Fence cover the rest.
    QVERIFY(from.send(signal));
}

// A round trip to the daemon: every message `connection` sent before has then
// been handled by it, signals routed onwards and requests to receive signals
// (which the library sends without waiting) in force.
void Flush(QDBusConnection connection) {
    // A blocking question put to the daemon about its own name, which is registered as long as the
    // daemon answers at all.
    QVERIFY(connection.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus")));
}

// Receives the fence signal. It is a QObject with a slot because QDBusConnection delivers signals
// to slots named as strings.
class FenceCatcher : public QObject {
    Q_OBJECT
public:
    bool passed = false;
public slots:
    void pass() { passed = true; }
};

// Waits until a signal sent from `from` after everything it sent before has
// reached the watcher's side of the bus (`bus`, the program's connection):
// messages from one sender arrive in order, so the earlier ones have then
// been handled too.
void Fence(QDBusConnection &from, QDBusConnection bus) {
    // A new catcher for each fence, so the flag starts out false and an earlier fence cannot
    // satisfy this one.
    FenceCatcher catcher;
    // The empty service name accepts the signal from any sender, so one helper serves the fake
    // logind and the fake screen saver alike.
    QVERIFY(bus.connect(QString(), "/fence", "test.Fence", "Passed", &catcher, SLOT(pass())));
    // The request to receive the fence must be in force before the fence is sent; otherwise the
    // daemon would not route it here and the wait below would time out.
    Flush(bus);
    Emit(from, "/fence", "test.Fence", "Passed");
    // Runs the event loop while it waits, which is also what lets the watcher handle the signals
    // that came earlier.
    QTRY_VERIFY(catcher.passed);
    bus.disconnect(QString(), "/fence", "test.Fence", "Passed", &catcher, SLOT(pass()));
}

// The watcher's requests to receive signals are in force on both buses.
void Listening() {
    Flush(QDBusConnection::systemBus());
    Flush(QDBusConnection::sessionBus());
}

} // namespace

// The fakes and both daemons live as long as this object and are shared by its tests, while each
// test creates a watcher of its own.
class SessionLockWatcherTest : public QObject {
    Q_OBJECT
private slots:
    // Qt opens the shared system and session connections at their first use and keeps them, so the
    // addresses must be in the environment before any test or watcher asks for one.
    void initTestCase() {
        if (qEnvironmentVariableIsSet("VORNAK_TEST_NO_BUS")) {
            // Addresses where nothing listens.
            const QString nowhere = QStringLiteral("unix:path=") + m_dir.path();
            qputenv("DBUS_SESSION_BUS_ADDRESS", (nowhere + "/session").toLocal8Bit());
            qputenv("DBUS_SYSTEM_BUS_ADDRESS", (nowhere + "/system").toLocal8Bit());
            m_noBus = true;
            // The fake connections stay null in this run; init() keeps the tests that use them
            // from starting.
            return;
        }
        // A skip in initTestCase skips the whole test class, not just this function.
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("dbus-daemon is not installed");
        QVERIFY(m_sessionBus.start());
        QVERIFY(m_systemBus.start());
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_sessionBus.address().toLocal8Bit());
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_systemBus.address().toLocal8Bit());
        // The id of the session the tests are started from would otherwise reach the watcher's
        // lookup; tests that need an id set their own.
        qunsetenv("XDG_SESSION_ID");

        // A private connection to the same daemon has a bus name of its own, so its signals come
        // from a different sender than the program's connection.
        m_login = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(m_systemBus.address(), QStringLiteral("fake-logind")));
        QVERIFY(m_login->isConnected());
        // Owning this name is what makes the connection logind in the eyes of the bus; the
        // impostor below never gets it.
        QVERIFY(m_login->registerService(kLogin));
        // Exports the slots of the fake as D-Bus methods at the manager's path, under the
        // interface named in its class info.
        QVERIFY(m_login->registerObject(kLoginPath, &m_fakeLogin, QDBusConnection::ExportAllSlots));
        m_screenSaver = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
            m_sessionBus.address(), QStringLiteral("fake-screensaver")));
        QVERIFY(m_screenSaver->isConnected());
        // One connection owns both screen saver names, so a single fake can send for either
        // desktop.
        QVERIFY(m_screenSaver->registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
        QVERIFY(m_screenSaver->registerService(QStringLiteral("org.gnome.ScreenSaver")));
        m_impostor = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(m_systemBus.address(), QStringLiteral("impostor")));
        QVERIFY(m_impostor->isConnected());
    }
    void init() {
        if (m_noBus && QTest::currentTestFunction() != QLatin1String("silentWithoutABus"))
            QSKIP("this run has no buses");
    }

    // The lookup of the session is asynchronous: the first Listening puts the initial
    // subscriptions in force, the wait lets the path arrive, and the second Listening covers what
    // was subscribed to once the path was known.
    void lockOfThisSession() {
        SessionLockWatcher watcher;
        QSignalSpy locks(&watcher, &SessionLockWatcher::lockRequested);
        Listening();
        QTRY_COMPARE(watcher.sessionPath(), kOurSession);
        Listening();
        Emit(*m_login, kOtherSession, "org.freedesktop.login1.Session", "Lock");
        // Without the fence a count of zero might just mean that the signal was still on its way.
        Fence(*m_login, QDBusConnection::systemBus());
        QCOMPARE(locks.count(), 0);
        Emit(*m_login, kOurSession, "org.freedesktop.login1.Session", "Lock");
        QVERIFY(locks.wait());
    }

    void sessionFoundByItsIdWhenTheProcessIsNotInOne() {
        // Both the failing lookup and the id have to be in place before the watcher is created, as
        // it may ask at once.
        m_fakeLogin.knowsProcess = false;
        qputenv("XDG_SESSION_ID", "c7");
        SessionLockWatcher watcher;
        QSignalSpy locks(&watcher, &SessionLockWatcher::lockRequested);
        Listening();
        QTRY_COMPARE(watcher.sessionPath(), kSessionById);
        Listening();
        Emit(*m_login, kSessionById, "org.freedesktop.login1.Session", "Lock");
        QVERIFY(locks.wait());
        m_fakeLogin.knowsProcess = true;
        qunsetenv("XDG_SESSION_ID");
    }

    void noSessionToBeFoundLeavesTheOtherSignals() {
        m_fakeLogin.knowsProcess = false;
        // An id the fake does not know, so the second lookup fails like the first.
        qputenv("XDG_SESSION_ID", "unknown");
        SessionLockWatcher watcher;
        QSignalSpy locks(&watcher, &SessionLockWatcher::lockRequested);
        Listening();
        QTest::qWait(100); // both lookups fail meanwhile
        QCOMPARE(watcher.sessionPath(), QString());
        Emit(*m_login, kLoginPath, "org.freedesktop.login1.Manager", "PrepareForSleep", {true});
        QVERIFY(locks.wait());
        m_fakeLogin.knowsProcess = true;
        qunsetenv("XDG_SESSION_ID");
    }

    // logind sends PrepareForSleep twice, with true before sleeping and with false after waking.
    // Just the first may ask for a lock.
    void sleepOnlyWhenItBegins() {
        SessionLockWatcher watcher;
        QSignalSpy locks(&watcher, &SessionLockWatcher::lockRequested);
        Listening();
        Emit(*m_login, kLoginPath, "org.freedesktop.login1.Manager", "PrepareForSleep", {false});
        Fence(*m_login, QDBusConnection::systemBus());
        QCOMPARE(locks.count(), 0);
        Emit(*m_login, kLoginPath, "org.freedesktop.login1.Manager", "PrepareForSleep", {true});
        QVERIFY(locks.wait());
    }

    // The same freedesktop interface is tried at two object paths, and GNOME's under its own name.
    void screenSaversWhenTheyStart_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("interface");
        QTest::newRow("freedesktop") << "/org/freedesktop/ScreenSaver"
                                     << "org.freedesktop.ScreenSaver";
        QTest::newRow("freedesktop, short path") << "/ScreenSaver"
                                                 << "org.freedesktop.ScreenSaver";
        QTest::newRow("GNOME") << "/org/gnome/ScreenSaver"
                               << "org.gnome.ScreenSaver";
    }
    void screenSaversWhenTheyStart() {
        QFETCH(QString, path);
        QFETCH(QString, interface);
        SessionLockWatcher watcher;
        QSignalSpy locks(&watcher, &SessionLockWatcher::lockRequested);
        Listening();
        // False means that the screen saver has stopped, which must not lock anything.
        Emit(*m_screenSaver, path, interface, "ActiveChanged", {false});
        Fence(*m_screenSaver, QDBusConnection::sessionBus());
        QCOMPARE(locks.count(), 0);
        Emit(*m_screenSaver, path, interface, "ActiveChanged", {true});
        QVERIFY(locks.wait());
    }

    // Anyone on the bus can send a signal; only logind's own are obeyed.
    void signalsFromAnImpostorAreIgnored() {
        SessionLockWatcher watcher;
        QSignalSpy locks(&watcher, &SessionLockWatcher::lockRequested);
        Listening();
        QTRY_COMPARE(watcher.sessionPath(), kOurSession);
        Listening();
        // Path, interface and argument are exactly those of the real signal; nothing but the
        // sender differs.
        Emit(*m_impostor, kLoginPath, "org.freedesktop.login1.Manager", "PrepareForSleep", {true});
        Emit(*m_impostor, kOurSession, "org.freedesktop.login1.Session", "Lock");
        // D-Bus keeps order per sender, and the fence comes from another connection. The flush
        // makes the daemon route the impostor's signals first, so they are ahead of the fence when
        // it is sent.
        Flush(*m_impostor);
        Fence(*m_login, QDBusConnection::systemBus());
        QCOMPARE(locks.count(), 0);
        // Shows that the watcher was listening all along and the zero above did not come from a
        // dead subscription.
        Emit(*m_login, kOurSession, "org.freedesktop.login1.Session", "Lock");
        QVERIFY(locks.wait());
    }

    void aDestroyedWatcherHearsNothing() {
        auto watcher = std::make_unique<SessionLockWatcher>();
        // The first watcher is destroyed after its session was found, so that it goes with its
        // lookups and subscriptions already made.
        QTRY_COMPARE(watcher->sessionPath(), kOurSession);
        watcher.reset();
        // The second watcher proves that the signal really was delivered to this process; its spy
        // gives the test something to wait for.
        SessionLockWatcher other;
        QSignalSpy locks(&other, &SessionLockWatcher::lockRequested);
        Listening();
        Emit(*m_login, kLoginPath, "org.freedesktop.login1.Manager", "PrepareForSleep", {true});
        QVERIFY(locks.wait()); // and no crash in the one destroyed
    }

    // Run on its own with VORNAK_TEST_NO_BUS set: addresses where no daemon
    // listens.
    void silentWithoutABus() {
        if (!m_noBus)
            QSKIP("runs on its own, without buses");
        // From here on any Qt warning fails the test, so "silent" covers the log as well as the
        // lock signal.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        SessionLockWatcher watcher;
        QSignalSpy locks(&watcher, &SessionLockWatcher::lockRequested);
        QVERIFY(!QDBusConnection::systemBus().isConnected());
        QVERIFY(!QDBusConnection::sessionBus().isConnected());
        QTest::qWait(100);
        QCOMPARE(locks.count(), 0);
        QCOMPARE(watcher.sessionPath(), QString());
    }

private:
    // A fresh directory of the test's own, so the socket paths made from it in the run without
    // buses lead nowhere.
    QTemporaryDir m_dir;
    bool m_noBus = false;
    PrivateBus m_sessionBus;
    PrivateBus m_systemBus;
    FakeLogin m_fakeLogin;
    // Pointers because these connections can be opened only when the daemons have started and
    // their addresses are known.
    std::unique_ptr<QDBusConnection> m_login;
    std::unique_ptr<QDBusConnection> m_screenSaver;
    std::unique_ptr<QDBusConnection> m_impostor;
};

// The application object is created first and destroyed last: the event loop delivering D-Bus
// signals belongs to it, and the fake logind compares process numbers through it.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    SessionLockWatcherTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_session_lock_watcher.moc"
