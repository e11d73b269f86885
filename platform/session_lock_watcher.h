// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QDBusPendingCallWatcher;

namespace vornak {

// Tells when the desktop session is being locked or the computer is about to
// sleep, so the program can freeze before anyone else reaches the screen. It
// listens on D-Bus for:
// - logind's Lock signal for the session this process runs in (the session
//   found by the process id, or else by XDG_SESSION_ID), on the system bus;
// - logind's PrepareForSleep(true), on the system bus;
// - the screen saver's ActiveChanged(true), on the session bus, from the
//   freedesktop service (at both of its object paths) and from GNOME's.
// Each signal is obeyed only from the service that owns its name. A bus that
// cannot be reached is left alone without a word: the program then works as
// it would without this watcher. Finding the session takes a call to logind
// that is answered later; nothing waits for it.
class SessionLockWatcher : public QObject {
    Q_OBJECT
public:
    explicit SessionLockWatcher(QObject *parent = nullptr);
    ~SessionLockWatcher() override;
    Q_DISABLE_COPY(SessionLockWatcher)

    // The logind object of this process's session once it has been found,
    // else "".
    QString sessionPath() const { return m_sessionPath; }

signals:
    // The session locks or the computer goes to sleep: freeze now. It may
    // come more than once for one lock (the screen saver and logind both
    // tell), so freezing must be harmless when already frozen.
    void lockRequested();

private slots:
    void onSessionLock();
    void onPrepareForSleep(bool starting);
    void onScreenSaverActiveChanged(bool active);

private:
    void findSessionByProcess();
    void findSessionById();
    // Follows a call that answers with a session's object path; `fallback`
    // runs when it fails.
    void awaitSessionPath(QDBusPendingCallWatcher *call, void (SessionLockWatcher::*fallback)());
    void watchSession(const QString &path);

    QString m_sessionPath;
};

} // namespace vornak
