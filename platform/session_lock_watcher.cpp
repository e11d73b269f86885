// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "session_lock_watcher.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace vornak {
namespace {

// Subscribes to D-Bus signals and funnels them through three slots into lockRequested. The
// constructor makes the subscriptions with fixed object paths and starts a search for the session.
// That search runs findSessionByProcess, then findSessionById if no path came back, and ends in
// watchSession, which subscribes to the session's Lock signal. The replies arrive through the
// event loop, so m_sessionPath stays empty at first, and the destructor reads it to tell whether
// there is a Lock subscription to remove.
const QString kLogin = QStringLiteral("org.freedesktop.login1");
const QString kLoginPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");

struct ScreenSaver {
    QString service, path, interface;
};

// A subscription matches the object path as well as the service, so a signal sent from
// /ScreenSaver would not reach the first entry; hence the same service is listed twice.
const ScreenSaver kScreenSavers[] = {
    {QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
     QStringLiteral("org.freedesktop.ScreenSaver")},
    {QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/ScreenSaver"),
     QStringLiteral("org.freedesktop.ScreenSaver")},
    {QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("/org/gnome/ScreenSaver"),
     QStringLiteral("org.gnome.ScreenSaver")},
};

} // namespace

SessionLockWatcher::SessionLockWatcher(QObject *parent) : QObject(parent) {
    QDBusConnection system = QDBusConnection::systemBus();
    if (system.isConnected()) {
        // The slot is named by a string: renaming it or changing its bool parameter still
        // compiles, but the subscription then fails at run time.
        system.connect(kLogin, kLoginPath, kManager, QStringLiteral("PrepareForSleep"), this,
                       SLOT(onPrepareForSleep(bool)));
        findSessionByProcess();
    }
    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected())
        for (const ScreenSaver &saver : kScreenSavers)
            session.connect(saver.service, saver.path, saver.interface,
                            QStringLiteral("ActiveChanged"), this,
                            SLOT(onScreenSaverActiveChanged(bool)));
}

SessionLockWatcher::~SessionLockWatcher() {
    QDBusConnection system = QDBusConnection::systemBus();
    if (system.isConnected()) {
        system.disconnect(kLogin, kLoginPath, kManager, QStringLiteral("PrepareForSleep"), this,
                          SLOT(onPrepareForSleep(bool)));
        // Disconnecting needs the same path that was used to connect, which watchSession stored.
        if (!m_sessionPath.isEmpty())
            system.disconnect(kLogin, m_sessionPath, kSession, QStringLiteral("Lock"), this,
                              SLOT(onSessionLock()));
    }
    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected())
        for (const ScreenSaver &saver : kScreenSavers)
            session.disconnect(saver.service, saver.path, saver.interface,
                               QStringLiteral("ActiveChanged"), this,
                               SLOT(onScreenSaverActiveChanged(bool)));
}

void SessionLockWatcher::findSessionByProcess() {
    QDBusMessage call = QDBusMessage::createMethodCall(kLogin, kLoginPath, kManager,
                                                       QStringLiteral("GetSessionByPID"));
    // logind declares this argument as an unsigned 32-bit number. applicationPid() returns a
    // 64-bit one, which would be sent with another D-Bus type and not match the method.
    call << quint32(QCoreApplication::applicationPid());
    awaitSessionPath(
        new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(call), this),
        &SessionLockWatcher::findSessionById);
}

// A process started outside the session's own group of processes (by a
// service manager, say) is found by the session's name in its environment.
void SessionLockWatcher::findSessionById() {
    const QString id = qEnvironmentVariable("XDG_SESSION_ID");
    // Without an id the search ends here; the sleep and screen saver subscriptions work without
    // it.
    if (id.isEmpty())
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kLogin, kLoginPath, kManager, QStringLiteral("GetSession"));
    call << id;
    // No fallback is passed because this is the last attempt: a failure just leaves the session
    // path empty.
    awaitSessionPath(
        new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(call), this), nullptr);
}

void SessionLockWatcher::awaitSessionPath(QDBusPendingCallWatcher *call,
                                          void (SessionLockWatcher::*fallback)()) {
    // With `this` as the context object, the lambda cannot run once the SessionLockWatcher is
    // gone, so the captured pointer stays valid.
    connect(call, &QDBusPendingCallWatcher::finished, this,
            [this, fallback](QDBusPendingCallWatcher *finished) {
                // The call object is still emitting its signal here, so it must not be deleted on
                // the spot.
                finished->deleteLater();
                // The typed reply also counts as an error when the answer is not an object path,
                // so that case takes the fallback too.
                const QDBusPendingReply<QDBusObjectPath> reply = *finished;
                if (!reply.isError() && !reply.value().path().isEmpty())
                    watchSession(reply.value().path());
                else if (fallback)
                    (this->*fallback)();
            });
}

void SessionLockWatcher::watchSession(const QString &path) {
    // The path is stored only after the subscription succeeds, so a non-empty m_sessionPath means
    // that Lock is being listened for.
    if (QDBusConnection::systemBus().connect(kLogin, path, kSession, QStringLiteral("Lock"), this,
                                             SLOT(onSessionLock())))
        m_sessionPath = path;
}

void SessionLockWatcher::onSessionLock() {
    emit lockRequested();
}

// logind sends true before sleep and false after waking; only the first may ask for a lock.
void SessionLockWatcher::onPrepareForSleep(bool starting) {
    if (starting)
        emit lockRequested();
}

void SessionLockWatcher::onScreenSaverActiveChanged(bool active) {
    if (active)
        emit lockRequested();
}

} // namespace vornak
