// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/file_stamp.h"
#include "core/system/workers.h"
#include "core/text/search.h"
#include "core/vault/document_format.h"
#include "core/vault/stale_copies.h"
#include "core/vault/state.h"
#include "core/vault/vault_lock.h"
#include "open_document.h"

#include <QObject>

#include <memory>
#include <optional>

namespace vornak {

class AutoFreeze;
class VaultService;
struct PasswordChecked;
class frmMain;
class frmSplash;
class frmWelcome;
class frmStart;
class frmEditor;
class frmCompare;
class frmSearch;
class RecoveryKeeper;
struct SearchResult;

// Where the user asked to leave the program.
enum class ExitOrigin {
    List,     // the document list's Exit (button, menu, close box): asks first
    Backdrop, // the backdrop's Cancel or close box
    Setup,    // the setup window's Cancel or close box
    Logout,   // the desktop session is ending (logout, shutdown)
};

class LogoutRequest;

// The program's life: the vault, the document in the editor, freeze mode, the
// exit, and the windows, each loaded on first use and then kept for the whole
// run (closing a window hides it, so the editor's text stays for the next
// showing). The windows tell the session what the user did, through signals
// or the calls below; only the session shows, hides and closes windows other
// than the one that asks, and only it ends the program.
class Session final : public QObject {
    Q_OBJECT
public:
    Session();
    ~Session() override;
    Q_DISABLE_COPY(Session)

    VaultService &vault() { return *m_vault; }
    // The freezes on lock, sleep and idle.
    AutoFreeze &autoFreeze() { return *m_autoFreeze; }

    frmMain &main();
    frmSplash &splash();
    frmWelcome &welcome();
    frmStart &start();
    frmEditor &editor();
    frmCompare &compare();
    // "Поиск по всем материалам", loaded when first asked for.
    frmSearch &search();
    bool hasSearch() const { return bool(m_search); }
    // Whether a window has been loaded yet, so the sequences can skip it.
    bool hasWelcome() const { return bool(m_welcome); }
    bool hasEditor() const { return bool(m_editor); }
    bool hasStart() const { return bool(m_start); }
    bool hasSplash() const { return bool(m_splash); }
    bool hasCompare() const { return bool(m_compare); }

    // The start-up sequence: splash, then setup or the login backdrop.
    void startUp();
    // The login with the typed password. The password is checked in the
    // background (a sealed vault's key takes a moment to derive) while the
    // backdrop stays painted under the hourglass, and the login goes on when
    // the check ends. An Enter during the check does nothing; a freeze
    // during it forgets what it finds.
    void login(const QString &typed);
    // Whether a login's password check is running.
    bool checkingPassword() const { return m_passwordCheck.pending(); }
    // Freeze mode: every window but the backdrop out of sight, the password
    // forgotten.
    void freeze();
    bool frozen() const { return m_frozen; }

    // The document in the editor: there is one at most.
    bool hasDocument() const { return m_document.has_value(); }
    // Only while there is one.
    const OpenDocument &document() const { return *m_document; }
    bool documentChanged() const { return m_document && m_document->changed; }
    // The one-document rule: while a document is in the editor no other may
    // take its place (its text would be lost). Says so and gives false then.
    bool roomForDocument();
    // Puts the document `name` into the editor: its `text`, `onDisk` its
    // file as it was read, `kind` the encoding that keeps its characters.
    void openDocument(const QString &name, const QString &text, const FileStamp &onDisk,
                      TextEncoding kind = TextEncoding::CodePage);
    // What the editor tells of its document: edited; saved (under `name`,
    // another than its own when it was saved beside a document changed on
    // disk, and now at `onDisk`); closed.
    void documentEdited();
    void documentSaved(const QString &name, const FileStamp &onDisk);
    void closeDocument();
    // Opens the document of a line the search found, as the list's Open
    // does, with the match selected; the document already in the editor
    // moves to it.
    void openFound(const SearchResult &found, const QString &needle, SearchOptions options);
    // Stops the search of all documents and forgets it: before the vault or
    // its password changes.
    void forgetSearch();
    // Leaving the program. Asks "Вы уверены…" when the list asked, then asks
    // the editor about unsaved text once; Cancel there stops the whole exit
    // and leaves every window as it was. Otherwise the windows close in this
    // order: the setup window (only discarded), the editor, the splash, the
    // list, the backdrop; then the end of the program is requested, once.
    // True when the program is ending.
    bool requestExit(ExitOrigin origin);
    // From the moment an exit begins until it is cancelled, and for good
    // once the program is ending: the windows the exit closes ask nothing.
    bool exiting() const { return m_exiting; }
    // The desktop session is ending: an exit as the backdrop's, asked about
    // only when the desktop lets the program ask; Cancel cancels the logout.
    void logout(LogoutRequest &request);
    // Ends at once after a message that allows no going on (start-up failure,
    // the vault in use by another program).
    void endNow();

    // Until the clean-up that the first login starts has ended.
    void waitForHousekeeping() { m_sweep.wait(); }

private:
    bool runLoginBranch();
    // The login once its password check has ended.
    void finishLogin(PasswordChecked checked);
    // At the first login of a run: the unsaved text a recovery copy kept.
    void offerRecovery();
    void endBecauseInUse(const LockHolder &holder);
    // Whether the user chooses to open the vault that `holder` has, on
    // another computer (or unknown): that program may no longer run.
    bool openAnyway(const LockHolder &holder);
    // Takes the vault's lock at the login; false when the login cannot go on.
    bool takeVaultLock();
    void listMinimized(bool minimized);
    void backdropActivated();

    State m_state; // the vault's: its service keeps it
    std::optional<OpenDocument> m_document;
    std::unique_ptr<VaultService> m_vault;
    std::unique_ptr<AutoFreeze> m_autoFreeze;
    std::unique_ptr<RecoveryKeeper> m_recovery;
    StaleCopySweep m_sweep;
    VaultLock m_lock{LockProgram::Window}; // held from the first login to the end of the run
    bool m_takeLockAnyway = false;         // the user chose to open a vault held elsewhere
    bool m_editorWasActive = false;        // at the last freeze
    QString m_cancelledByFreeze;           // the title of a dialog the last freeze closed
    bool m_folderNoticeShown = false;
    bool m_frozen = false;
    bool m_exiting = false;

    std::unique_ptr<frmMain> m_main;
    std::unique_ptr<frmSplash> m_splash;
    std::unique_ptr<frmWelcome> m_welcome;
    std::unique_ptr<frmStart> m_start;
    std::unique_ptr<frmEditor> m_editor;
    std::unique_ptr<frmCompare> m_compare;
    std::unique_ptr<frmSearch> m_search;
    // Last: the check reads the vault's settings, and ends before it goes.
    BackgroundJob m_passwordCheck{this};
};

} // namespace vornak
