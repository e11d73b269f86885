// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/idle_watcher.h"
#include "platform/session_lock_watcher.h"

#include <QObject>

namespace vornak {

class Session;

// Freezes a logged-in program as "Скрыть сейчас" does when the session is
// locked, the computer is about to sleep, or none of the program's windows
// has had keyboard or mouse input for the idle time of the settings file.
// A program that is frozen already, or not yet logged in, is left alone,
// unless a login's password check is under way: that is forgotten.
// The freeze is the session's own.
class AutoFreeze : public QObject {
    Q_OBJECT
public:
    explicit AutoFreeze(Session &session, QObject *parent = nullptr);
    Q_DISABLE_COPY(AutoFreeze)

    // The idle time in whole minutes (0: never), as the list's menu sets it.
    void setIdleMinutes(int minutes) { m_idle.setMinutes(minutes); }
    IdleWatcher &idleWatcher() { return m_idle; }
    SessionLockWatcher &lockWatcher() { return m_lock; }

private:
    void freezeIfLoggedIn();

    Session &m_session;
    SessionLockWatcher m_lock;
    IdleWatcher m_idle;
};

} // namespace vornak
