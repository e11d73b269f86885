// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "session.h"

#include "auto_freeze.h"
#include "formkit.h"
#include "frmCompare.h"
#include "frmEditor.h"
#include "frmMain.h"
#include "frmSearch.h"
#include "frmSplash.h"
#include "frmStart.h"
#include "frmWelcome.h"
#include "logout_request.h"
#include "recovery_keeper.h"

#include "core/files/storage.h"
#include "core/report/message_box.h"
#include "core/report/messages.h"
#include "core/report/reports.h"
#include "core/system/secret.h"
#include "core/vault/lock_reports.h"
#include "core/vault/privacy.h"
#include "core/vault/vault_files.h"
#include "core/vault/vault_service.h"
#include "platform/clipboard.h"
#include "platform/file_list.h"
#include "platform/sound.h"
#include "platform/toolkit.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPlainTextEdit>

namespace vornak {

Session::Session()
    : m_vault(std::make_unique<VaultService>(m_state)),
      m_autoFreeze(std::make_unique<AutoFreeze>(*this)),
      m_recovery(std::make_unique<RecoveryKeeper>(*this)) {
    // Heard on the lock's renewal thread; told on this one, once.
    m_lock.onEvent([this](const LockEvent &event) {
        QMetaObject::invokeMethod(
            this,
            [this, event] {
                MsgBox(LockEventText(m_state.DataPath, event), Buttons::Ok, Icon::Exclamation);
            },
            Qt::QueuedConnection);
    });
#ifndef QT_NO_SESSIONMANAGER
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
            QtLogoutRequest request(manager);
            logout(request);
        });
#endif
}

// Windows are destroyed in the reverse order of their dependencies.
Session::~Session() {
    m_lock.release(); // no more renewals that would tell this session
    m_compare.reset();
    m_search.reset();
    m_editor.reset();
    m_start.reset();
    m_welcome.reset();
    m_splash.reset();
    m_main.reset();
    m_autoFreeze.reset();
}

frmMain &Session::main() {
    if (!m_main) {
        m_main = std::make_unique<frmMain>(*this);
        connect(m_main.get(), &frmMain::activated, this, &Session::backdropActivated);
    }
    return *m_main;
}

frmSplash &Session::splash() {
    if (!m_splash)
        m_splash = std::make_unique<frmSplash>();
    return *m_splash;
}

frmWelcome &Session::welcome() {
    if (!m_welcome) {
        // The setup window takes the splash's place.
        if (m_splash)
            m_splash->close();
        m_welcome = std::make_unique<frmWelcome>(*this);
        connect(m_welcome.get(), &frmWelcome::vaultCreated, this, &Session::startUp);
        connect(m_welcome.get(), &frmWelcome::shown, this, [this] {
            if (m_splash)
                m_splash->close();
        });
    }
    return *m_welcome;
}

frmStart &Session::start() {
    if (!m_start) {
        m_start = std::make_unique<frmStart>(*this);
        connect(m_start.get(), &frmStart::freezeRequested, this, &Session::freeze);
        // After the box and the action that met it are done.
        connect(m_start.get(), &frmStart::vaultChangedElsewhere, this, &Session::freeze,
                Qt::QueuedConnection);
        connect(m_start.get(), &frmStart::minimizedChanged, this, &Session::listMinimized);
        connect(m_start.get(), &frmStart::compareRequested, this,
                [this](const QString &copy) { compare().ShowCopy(m_vault->describe(copy)); });
        connect(m_start.get(), &frmStart::openDocumentRemoved, this, [this] {
            // Deleted or renamed here: the next save makes it anew under
            // its name without asking, as the user did it.
            if (m_document)
                m_document->onDisk = FileStamp();
        });
        connect(m_start.get(), &frmStart::idleMinutesChosen, m_autoFreeze.get(),
                &AutoFreeze::setIdleMinutes);
        connect(m_start.get(), &frmStart::searchRequested, this, [this] { search().open(); });
    }
    return *m_start;
}

frmCompare &Session::compare() {
    if (!m_compare) {
        m_compare = std::make_unique<frmCompare>(*this);
        connect(m_compare.get(), &frmCompare::documentsChanged, this, [this] {
            if (m_start)
                m_start->File1->resync();
        });
        connect(m_compare.get(), &frmCompare::openRequested, this, [this](const QString &name) {
            if (m_start)
                m_start->OpenNamed(name);
        });
    }
    return *m_compare;
}

frmEditor &Session::editor() {
    if (!m_editor) {
        m_editor = std::make_unique<frmEditor>(*this);
        connect(m_editor.get(), &frmEditor::freezeRequested, this, &Session::freeze);
        connect(m_editor.get(), &frmEditor::vaultChangedElsewhere, this, &Session::freeze,
                Qt::QueuedConnection);
        connect(m_editor.get(), &frmEditor::searchRequested, this, [this] { search().open(); });
        connect(m_editor->Text1, &QPlainTextEdit::textChanged, m_recovery.get(),
                &RecoveryKeeper::textChanged);
        connect(m_editor.get(), &frmEditor::textSaved, m_recovery.get(), &RecoveryKeeper::discard);
        connect(m_editor.get(), &frmEditor::discarded, m_recovery.get(), &RecoveryKeeper::discard);
        connect(m_editor.get(), &frmEditor::documentFileMade, this, [this] {
            if (m_start)
                m_start->File1->refresh();
        });
    }
    return *m_editor;
}

frmSearch &Session::search() {
    if (!m_search) {
        m_search = std::make_unique<frmSearch>(*m_vault);
        connect(m_search.get(), &frmSearch::openRequested, this, &Session::openFound);
    }
    return *m_search;
}

void Session::forgetSearch() {
    if (m_search)
        m_search->forget();
}

void Session::openFound(const SearchResult &found, const QString &needle, SearchOptions options) {
    if (!hasDocument() || m_document->name != found.name)
        if (!start().OpenNamed(found.name))
            return;
    editor().ShowFound(found.line, found.matchStart, needle, options);
}

void Session::startUp() {
    ShowAndDraw(&splash());
    if (const Outcome found = m_vault->startupDecision(); !found.ok()) {
        // A settings file that cannot be read names a vault all the same: no
        // setup may take its place.
        if (found.fault == Fault::SettingsUnreadable) {
            splash().close();
            ShowLoginOutcome(found, m_vault->settingsFile(), m_state.DataPath);
            return endNow();
        }
        // A vault the system will not let us read is not a first start: say why.
        if (found.unexpected.happened()) {
            splash().close();
            ShowUnexpected(found);
        }
        welcome().show();
        main().hide();
        return;
    }
    // Another program logged in to this vault: a second one would save over
    // its text. One on another computer may have ended without a word: the
    // user may know. A vornak-cli's write ends in a moment: the login waits.
    if (const LockHolder holder = VaultLockHolder(m_state.DataPath);
        holder.held && !(holder.thisComputer && holder.program == LockProgram::Tool)) {
        if (!MayTakeLockAnyway(holder))
            return endBecauseInUse(holder);
        if (!openAnyway(holder))
            return endNow();
        m_takeLockAnyway = true;
    }
    if (!runLoginBranch()) {
        SetHourglass(&main(), false);
        SetScreenHourglass(false);
        MsgBox(text::kStartupFailed, Buttons::Ok, Icon::Critical);
        endNow();
    }
}

bool Session::runLoginBranch() {
    SetScreenHourglass(true);
    start(); // loaded now, shown at login
    if (!main().PrepareBackdrop())
        return false;
    splash().close();
    main().RevealBackdrop();
    SetScreenHourglass(false);
    return true;
}

void Session::login(const QString &typed) {
    if (m_passwordCheck.pending())
        return; // Enter again while the password is checked
    frmMain &backdrop = main();
    if (typed.isEmpty()) {
        backdrop.show();
        return;
    }
    SetHourglass(&backdrop, true);
    SetScreenHourglass(true);
    // A copy of its own: a freeze meanwhile wipes what the box holds.
    auto password = std::make_shared<SecretText>(SecretText::copyOf(typed));
    m_passwordCheck.start(
        [vault = m_vault.get(), password] { return vault->checkPassword(password->get()); },
        [this](PasswordChecked checked) {
            SetScreenHourglass(false);
            SetHourglass(&main(), false);
            finishLogin(std::move(checked));
        });
}

void Session::finishLogin(PasswordChecked found) {
    if (m_exiting)
        return;
    frmMain &backdrop = main();
    const Outcome checked = m_vault->acceptPassword(std::move(found));
    ShowLoginOutcome(checked, m_vault->settingsFile(), m_state.DataPath);
    if (checked.fault == Fault::SettingsUnreadable) {
        // As at the start: the vault it names cannot be found, nor replaced.
        requestExit(ExitOrigin::Backdrop);
        return;
    }
    if (!checked.ok()) {
        const bool setupNeeded = VaultService::setupNeeded(checked);
        if (setupNeeded)
            welcome().show();
        backdrop.show();
        if (!setupNeeded)
            backdrop.TakeKeyboard();
        return;
    }
    if (!takeVaultLock()) {
        m_vault->lock();
        if (!m_exiting) {
            backdrop.show();
            backdrop.TakeKeyboard();
        }
        return;
    }
    // A data directory the program may not close to others is said once a run.
    if (!m_vault->folderLeftOpen().isEmpty() && !m_folderNoticeShown) {
        m_folderNoticeShown = true;
        MsgBox(m_vault->folderLeftOpen(), Buttons::Ok, Icon::Exclamation);
    }
    // A setup window opened at an earlier login has no more to do. Hidden,
    // not closed: its closing ends the program.
    if (hasWelcome() && welcome().isVisible())
        welcome().hide();
    // Copies left by a save that was cut short (a crash, a kill) go away in
    // the background: a vault of many documents is not read through twice
    // before the list shows.
    // The documents made private, too: a vault of many is gone through there.
    m_sweep.start({m_state.DataPath, QDir::currentPath()},
                  [dataPath = m_state.DataPath] { TightenDocuments(dataPath); });

    if (!m_frozen)
        PlayWave(m_vault->soundFile());
    backdrop.EnterLoggedIn();
    // A window shown again keeps its old place in the stack, which may be
    // under the backdrop raised for freeze mode: bring it to the front.
    auto showInFront = [](QWidget &window) {
        window.show();
        window.raise();
    };
    QWidget *front = &start();
    const bool firstLogin = !m_frozen;
    if (m_frozen) {
        m_frozen = false;
        if (hasEditor())
            editor().Reveal();
        showInFront(start());
        if (hasDocument()) {
            showInFront(editor());
            // Typing goes on where it stopped: in the text, not on the
            // button that froze it, which the next Space would press again.
            if (m_editorWasActive) {
                front = &editor();
                editor().Text1->setFocus();
            } else {
                editor().raise();
                start().raise();
            }
        }
    } else {
        showInFront(start());
    }
    front->activateWindow();
    backdrop.ShowLoginControls(false);

    start().ShowDocuments();
    // Enter opens at once: the first document, or the one in the editor.
    start().SelectAfterLogin(hasDocument() ? m_document->name : QString());
    // Frozen while minimized, the list comes back minimized: the desktop is
    // uncovered as it was, not hidden behind the backdrop.
    if (start().isMinimized())
        backdrop.hide();
    if (firstLogin)
        offerRecovery();
    if (!m_cancelledByFreeze.isEmpty()) {
        const QString title = std::exchange(m_cancelledByFreeze, QString());
        MsgBox(text::CancelledByFreeze(title == text::kAppTitle ? text::kProductName : title),
               Buttons::Ok, Icon::Information, text::kListTitle);
        front->activateWindow();
        if (front == m_editor.get())
            editor().Text1->setFocus();
    }
}

void Session::offerRecovery() {
    std::optional<RecoveredText> left = m_recovery->left();
    if (!left)
        return;
    const QDateTime when = left->written.toLocalTime();
    const QString time = when.date() == QDate::currentDate()
                             ? when.toString(QStringLiteral("HH:mm"))
                             : when.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    const Answer answer = MsgBox(text::RecoveryQuestion(left->name, time), Buttons::YesNoCancel,
                                 Icon::Question, text::kUnsavedTitle);
    if (answer == Answer::Yes) {
        // Shown as changed: it is not what is stored.
        openDocument(left->name, left->text.get(), left->onDisk, left->kind);
        documentEdited();
        start().SelectAfterLogin(left->name);
    } else if (answer == Answer::No) {
        RecoveryCopy(*m_vault).remove();
    } else {
        m_recovery->keepLeftCopy();
    }
}

void Session::freeze() {
    // A check running now belongs to a login before the freeze: what it
    // finds is forgotten, and the next Enter checks anew.
    if (m_passwordCheck.pending()) {
        m_passwordCheck.forget();
        SetScreenHourglass(false);
        SetHourglass(&main(), false);
    }
    // The search reads documents with the password: it ends first, and what
    // it found is forgotten. The unsaved text is copied while the password
    // is there to encipher it.
    forgetSearch();
    m_recovery->writeNow();
    // The keyboard goes back where it was at the next login. A dialog open
    // now is cancelled by the hiding below: the login says so.
    m_editorWasActive = hasEditor() && editor().isActiveWindow();
    if (QWidget *dialog = QApplication::activeModalWidget(); dialog && dialog != m_main.get()) {
        m_cancelledByFreeze = dialog->windowTitle();
        QWidget *owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
        m_editorWasActive = m_editorWasActive || (hasEditor() && owner == m_editor.get());
    }
    m_frozen = true;
    // Overwritten, not only let go: freed memory keeps what it held. The
    // password box shares the same characters and forgets them with it.
    main().WipePasswordBox();
    m_vault->lock();
    // Nothing copied from a document stays on the clipboard or the selection.
    ForgetOwnClipboard();
    if (hasStart()) {
        start().StopFollowingFolder();
        start().hide();
    }
    // Two documents' texts: they leave the window.
    if (hasCompare())
        compare().Forget();
    if (hasEditor()) {
        editor().hide();
        // Hidden is not unreadable: the text leaves the widgets.
        editor().Conceal();
    }
    // Nothing of a document may stay in sight: no other window of ours either.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != m_main.get() && window->isVisible())
            window->hide();
    main().ShowLoginScreen();
}

bool Session::roomForDocument() {
    if (!hasDocument())
        return true;
    MsgBox(text::kOneDocumentOpen, Buttons::Ok, Icon::Information);
    return false;
}

void Session::openDocument(const QString &name, const QString &text, const FileStamp &onDisk,
                           TextEncoding kind) {
    m_document = OpenDocument{name, onDisk, kind, false};
    editor().LoadDocument(name, text);
}

void Session::documentEdited() {
    if (m_document && !m_document->changed) {
        m_document->changed = true;
        editor().ShowChanged(true);
    }
}

void Session::documentSaved(const QString &name, const FileStamp &onDisk) {
    if (!m_document)
        return;
    m_document->name = name;
    m_document->onDisk = onDisk;
    m_document->changed = false;
    editor().ShowChanged(false);
}

void Session::closeDocument() {
    m_document.reset();
}

bool Session::requestExit(ExitOrigin origin) {
    if (m_exiting)
        return true;
    if (origin == ExitOrigin::List && MsgBox(text::kExitQuestion, Buttons::YesNo, Icon::Question,
                                             text::kListTitle) != Answer::Yes)
        return false;
    const bool listShown = hasStart() && start().isVisible();
    const bool welcomeShown = hasWelcome() && welcome().isVisible();
    m_exiting = true;
    if (origin == ExitOrigin::List)
        start().setVisible(false);
    // The setup window is only discarded, also one standing open from a
    // setup begun at a login.
    if (hasWelcome() && origin != ExitOrigin::Setup) {
        welcome().hide();
        welcome().close();
    }
    // The editor may ask about unsaved text; Cancel keeps everything as it was.
    if (hasEditor() && !editor().close()) {
        m_exiting = false;
        if (welcomeShown)
            welcome().show();
        if (origin == ExitOrigin::List && listShown)
            start().setVisible(true);
        if (origin == ExitOrigin::Backdrop && main().isVisible())
            main().TakeKeyboard();
        return false;
    }
    forgetSearch();
    m_vault->lock();
    if (hasCompare())
        compare().Forget();
    if (hasSplash())
        splash().close();
    if (hasStart())
        start().close();
    if (hasWelcome())
        welcome().close();
    if (m_main)
        m_main->close();
    EndProgram();
    return true;
}

void Session::logout(LogoutRequest &request) {
    // An exit already asking about the text may not get its answer before
    // the desktop ends: the text is kept all the same.
    if (m_exiting) {
        m_recovery->writeNow();
        return;
    }
    // Unsaved text that may not be asked about is kept in its recovery copy
    // (written at the freeze, while frozen), and the program stays as it is
    // for the desktop to end: the next login offers the text again.
    if (documentChanged() && !request.allowsInteraction()) {
        m_recovery->writeNow();
        return;
    }
    if (!requestExit(ExitOrigin::Logout))
        request.cancel();
    request.release();
}

void Session::endNow() {
    m_exiting = true;
    forgetSearch();
    m_vault->lock();
    EndProgram();
}

void Session::endBecauseInUse(const LockHolder &holder) {
    if (hasSplash())
        splash().close();
    MsgBox(LockHeldText(m_state.DataPath, holder, LockAudience::Program), Buttons::Ok,
           Icon::Critical);
    endNow();
}

bool Session::openAnyway(const LockHolder &holder) {
    if (hasSplash())
        splash().close();
    return MsgBox(LockHeldText(m_state.DataPath, holder, LockAudience::Program),
                  Buttons::YesNoDefaultNo, Icon::Exclamation) == Answer::Yes;
}

bool Session::takeVaultLock() {
    // A program that logged in meanwhile has the vault; one that is writing
    // a document from the command line gets a moment to finish.
    TakeLockOptions options;
    options.waitForToolMs = 2000;
    options.takeFromElsewhere = m_takeLockAnyway;
    Result<LockHolder> locked = m_lock.take(m_state.DataPath, options);
    if (locked.fault == Fault::InUse && MayTakeLockAnyway(locked.value) && !m_takeLockAnyway) {
        if (!openAnyway(locked.value)) {
            endNow();
            return false;
        }
        m_takeLockAnyway = options.takeFromElsewhere = true;
        locked = m_lock.take(m_state.DataPath, options);
    }
    if (locked.fault == Fault::InUse) {
        endBecauseInUse(locked.value);
        return false;
    }
    // Without its lock a second program could log in beside this one.
    if (locked.fault == Fault::LockFailed) {
        MsgBox(text::LockNotWritten(locked.why), Buttons::Ok, Icon::Critical);
        return false;
    }
    return true;
}

// Minimizing the list uncovers the desktop; restoring it brings the backdrop
// back, with the list and the editor above it.
void Session::listMinimized(bool minimized) {
    if (minimized) {
        main().hide();
    } else if (start().isVisible() && main().isHidden()) {
        main().show();
        if (hasEditor() && editor().isVisible())
            editor().raise();
        start().raise();
        start().activateWindow();
    }
}

// While logged in the backdrop is disabled and stands behind the list and
// the editor: a click on it hands them back the front.
void Session::backdropActivated() {
    if (!main().isEnabled()) {
        if (hasEditor() && editor().isVisible())
            editor().raise();
        if (hasStart() && start().isVisible()) {
            start().raise();
            start().activateWindow();
        }
    } else if (hasWelcome() && welcome().isVisible()) {
        welcome().raise();
        welcome().activateWindow();
    }
}

} // namespace vornak
