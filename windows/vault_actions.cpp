// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vault_actions.h"

#include "session.h"

#include "core/messagebox.h"
#include "core/messages.h"
#include "core/reports.h"
#include "core/sealed/sealed_texts.h"
#include "core/sealed/sealed_vault.h"
#include "core/secret.h"
#include "core/state.h"
#include "core/vault.h"
#include "core/vault_service.h"
#include "platform/toolkit.h"

#include <QFileInfo>

namespace vornak {
namespace {

// The hourglass for as long as the guard lives.
class Busy {
public:
    explicit Busy(QWidget *widget) : m_widget(widget) {
        SetHourglass(m_widget, true);
        SetScreenHourglass(true);
    }
    ~Busy() {
        SetScreenHourglass(false);
        SetHourglass(m_widget, false);
    }
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;

private:
    QWidget *m_widget;
};

// Passwords typed into boxes are overwritten when they are no longer needed.
struct Typed {
    QString text;
    ~Typed() { WipeString(text); }
};

} // namespace

bool MaySeal(Session &session) {
    const QString &dataPath = session.state().DataPath;
    return !session.vault().isSealed() || QFileInfo::exists(dataPath + kVerifierFile);
}

bool MayChangePassword(Session &session) {
    return session.vault().isSealed();
}

bool SealVault(Session &session, QWidget *busy) {
    State &state = session.state();
    if (!MaySeal(session))
        return true;
    // The editor's text would be saved back in the old form over a sealed one.
    if (state.DocOpen) {
        MsgBox(text::kCloseDocumentFirst, Buttons::Ok, Icon::Information, text::kSealTitle);
        return false;
    }
    if (MsgBox(text::kSealQuestion, Buttons::YesNo, Icon::Question, text::kSealTitle) !=
        Answer::Yes)
        return false;
    // Every document is rewritten, and the vault's forms change under it.
    session.forgetSearch();

    sealed::SealOutcome sealed;
    {
        Busy hourglass(busy);
        ProgressBox(sealed::texts::SealProgress(0, 1), 0, 1, text::kSealTitle);
        bool shown = false;
        // The session holds the vault's lock from its login on.
        sealed = sealed::SealVault(state.DataPath, state.Password, [&](int done, int total) {
            shown = true;
            ProgressBox(sealed::texts::SealProgress(done, total), done, total, text::kSealTitle);
        });
        if (!shown || sealed.total == 0)
            ProgressBox(sealed::texts::SealProgress(1, 1), 1, 1, text::kSealTitle);
        // The documents open by the key file from now on.
        if (sealed.result.ok() || session.vault().isSealed())
            if (const Outcome unlocked = session.vault().unlock(state.Password); !unlocked.ok())
                ShowLoginOutcome(unlocked, session.vault().settingsFile(), state.DataPath);
    }
    if (!sealed.result.ok()) {
        MsgBox(sealed.result.description, Buttons::Ok, Icon::Critical, text::kSealTitle);
        return false;
    }
    MsgBox(sealed::texts::Sealed(state.DataPath, sealed.converted).trimmed(), Buttons::Ok,
           Icon::Information, text::kSealTitle);
    return true;
}

void ChangePassword(Session &session, QWidget *busy) {
    State &state = session.state();
    if (!MayChangePassword(session))
        return;
    if (const sealed::VaultResult allowed = sealed::PasswordChangeAllowed(state.DataPath);
        !allowed.ok()) {
        MsgBox(allowed.description, Buttons::Ok, Icon::Exclamation, text::kPasswordTitle);
        return;
    }
    Typed oldPassword, newPassword, confirmation;
    oldPassword.text = PasswordBox(sealed::texts::OldPasswordPrompt(), text::kPasswordTitle);
    if (oldPassword.text.isEmpty())
        return;
    // The old password is checked first, so nobody types a new one for nothing.
    {
        Busy hourglass(busy);
        sealed::SealedVault keys;
        const sealed::VaultResult unlocked = keys.unlock(state.DataPath, oldPassword.text);
        if (!unlocked.ok()) {
            MsgBox(unlocked.description, Buttons::Ok, Icon::Information, text::kPasswordTitle);
            return;
        }
    }
    newPassword.text = PasswordBox(sealed::texts::NewPasswordPrompt(), text::kPasswordTitle);
    if (newPassword.text.isEmpty())
        return;
    confirmation.text = PasswordBox(sealed::texts::NewPasswordAgainPrompt(), text::kPasswordTitle);
    if (confirmation.text.isEmpty())
        return;
    if (const Outcome refused = VaultService::checkNewPassword(newPassword.text, confirmation.text);
        !refused.ok()) {
        ShowSetupOutcome(refused);
        return;
    }
    sealed::VaultResult changed;
    session.forgetSearch();
    {
        Busy hourglass(busy);
        changed = sealed::ChangeSealedPassword(state.DataPath, oldPassword.text, newPassword.text);
    }
    if (!changed.ok()) {
        MsgBox(changed.description, Buttons::Ok, Icon::Critical, text::kPasswordTitle);
        return;
    }
    // The vault key is the same: the documents open as before; the next
    // login takes the new password.
    WipeString(state.Password);
    state.Password = QString(newPassword.text.constData(), newPassword.text.size()); // its own copy
    MsgBox(sealed::texts::PasswordChanged().trimmed(), Buttons::Ok, Icon::Information,
           text::kPasswordTitle);
}

} // namespace vornak
