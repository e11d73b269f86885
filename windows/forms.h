#pragma once

#include <memory>

namespace vornak {

struct State;
class VaultService;
class frmMain;
class frmSplash;
class frmWelcome;
class frmStart;
class frmEditor;

// The program's windows. Each is loaded on first use and then lives for the
// whole run: closing a window hides it after its query-close step, so its
// state (the editor's text and Change flag) stays for the next showing.
class Forms {
public:
    explicit Forms(State &state);
    ~Forms();
    Forms(const Forms &) = delete;
    Forms &operator=(const Forms &) = delete;

    State &state() { return m_state; }
    VaultService &vault() { return *m_vault; }

    frmMain &main();
    frmSplash &splash();
    frmWelcome &welcome();
    frmStart &start();
    frmEditor &editor();

    // Whether a window has been loaded yet, so exit sequences can skip it.
    bool hasWelcome() const { return bool(m_welcome); }
    bool hasEditor() const { return bool(m_editor); }
    bool hasStart() const { return bool(m_start); }
    bool hasSplash() const { return bool(m_splash); }

private:
    State &m_state;
    std::unique_ptr<VaultService> m_vault;
    std::unique_ptr<frmMain> m_main;
    std::unique_ptr<frmSplash> m_splash;
    std::unique_ptr<frmWelcome> m_welcome;
    std::unique_ptr<frmStart> m_start;
    std::unique_ptr<frmEditor> m_editor;
};

} // namespace vornak
