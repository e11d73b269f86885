#include "auto_freeze.h"

#include "frmMain.h"

#include "core/idle_setting.h"
#include "core/state.h"
#include "core/vault.h"

namespace vornak {

AutoFreeze::AutoFreeze(frmMain &main, State &state, QObject *parent)
    : QObject(parent), m_main(main), m_state(state) {
    connect(&m_lock, &SessionLockWatcher::lockRequested, this, &AutoFreeze::freezeIfLoggedIn);
    connect(&m_idle, &IdleWatcher::idleTimeout, this, &AutoFreeze::freezeIfLoggedIn);
    m_idle.setMinutes(ReadIdleMinutes(kSettingsFile));
}

void AutoFreeze::freezeIfLoggedIn() {
    // A lock is often told twice (the screen saver and logind), and the idle
    // time also runs out while the backdrop waits for the password.
    if (m_state.Frozen || m_state.Password.isEmpty())
        return;
    m_main.HideNow();
}

} // namespace vornak
