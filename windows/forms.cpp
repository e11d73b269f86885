/*
 * Creates the program's windows on first request and returns the same objects from then on. Each
 * window is given this object, through which it reaches the shared state, the vault service and
 * the other windows. The references stay valid until the destructor runs.
 */
#include "forms.h"

#include "core/vault_service.h"

#include "frmEditor.h"
#include "frmMain.h"
#include "frmSplash.h"
#include "frmStart.h"
#include "frmWelcome.h"

namespace vornak {

Forms::Forms(State &state) : m_state(state), m_vault(std::make_unique<VaultService>(state)) {}

// Windows are destroyed in the reverse order of their dependencies.
Forms::~Forms() {
    // Windows never loaded are null here, and reset() does nothing for them. The vault service
    // outlives them all, as members are destroyed after this body.
    m_editor.reset();
    m_start.reset();
    m_welcome.reset();
    m_splash.reset();
    m_main.reset();
}

frmMain &Forms::main() {
    if (!m_main)
        m_main = std::make_unique<frmMain>(*this);
    return *m_main;
}

frmSplash &Forms::splash() {
    if (!m_splash)
        m_splash = std::make_unique<frmSplash>(*this);
    return *m_splash;
}

frmWelcome &Forms::welcome() {
    if (!m_welcome)
        m_welcome = std::make_unique<frmWelcome>(*this);
    return *m_welcome;
}

frmStart &Forms::start() {
    if (!m_start)
        m_start = std::make_unique<frmStart>(*this);
    return *m_start;
}

frmEditor &Forms::editor() {
    if (!m_editor)
        m_editor = std::make_unique<frmEditor>(*this);
    return *m_editor;
}

} // namespace vornak
