// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "auto_freeze.h"

#include "session.h"

#include "core/vault/idle_setting.h"
#include "core/vault/state.h"
#include "core/vault/vault_files.h"
#include "core/vault/vault_service.h"

namespace vornak {

AutoFreeze::AutoFreeze(Session &session, QObject *parent) : QObject(parent), m_session(session) {
    connect(&m_lock, &SessionLockWatcher::lockRequested, this, &AutoFreeze::freezeIfLoggedIn);
    connect(&m_idle, &IdleWatcher::idleTimeout, this, &AutoFreeze::freezeIfLoggedIn);
    m_idle.setMinutes(ReadIdleMinutes(m_session.vault().settingsFile()));
}

void AutoFreeze::freezeIfLoggedIn() {
    // A lock is often told twice (the screen saver and logind), and the idle
    // time also runs out while the backdrop waits for the password.
    if (m_session.frozen() || !m_session.vault().isUnlocked())
        return;
    m_session.freeze();
}

} // namespace vornak
