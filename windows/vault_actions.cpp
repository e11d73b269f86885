// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vault_actions.h"

#include "session.h"

#include "core/report/message_box.h"
#include "core/report/messages.h"
#include "core/report/reports.h"
#include "core/system/secret.h"
#include "core/vault/state.h"
#include "core/vault/vault_service.h"
#include "platform/toolkit.h"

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

} // namespace

bool SealVault(Session &session, QWidget *busy) {
    VaultService &vault = session.vault();
    if (!vault.maySeal())
        return true;
    // The editor's text would be saved back in the old form over a sealed one.
    if (session.hasDocument()) {
        MsgBox(text::kCloseDocumentFirst, Buttons::Ok, Icon::Information, text::kSealTitle);
        return false;
    }
    // Sealing cannot be undone (older versions no longer open the vault):
    // Enter does not start it.
    if (MsgBox(text::kSealQuestion, Buttons::YesNoDefaultNo, Icon::Question, text::kSealTitle) !=
        Answer::Yes)
        return false;
    // Every document is rewritten, and the vault's forms change under it.
    session.forgetSearch();

    Result<SealReport> sealed;
    {
        Busy hourglass(busy);
        ProgressBox(text::SealProgress(0, 1), 0, 1, text::kSealTitle);
        bool shown = false;
        // The session holds the vault's lock from its login on.
        sealed = vault.seal([&](int done, int total) {
            shown = true;
            ProgressBox(text::SealProgress(done, total), done, total, text::kSealTitle);
        });
        if (!shown || sealed.value.total == 0)
            ProgressBox(text::SealProgress(1, 1), 1, 1, text::kSealTitle);
    }
    if (!sealed.ok()) {
        MsgBox(sealed.why, Buttons::Ok, Icon::Critical, text::kSealTitle);
        return false;
    }
    MsgBox(text::Sealed(vault.dataPath(), sealed.value.converted).trimmed(), Buttons::Ok,
           Icon::Information, text::kSealTitle);
    return true;
}

void ChangePassword(Session &session, QWidget *busy) {
    VaultService &vault = session.vault();
    if (vault.kind() != VaultKind::Sealed)
        return;
    if (const Outcome allowed = vault.passwordChangeAllowed(); !allowed.ok()) {
        MsgBox(allowed.why, Buttons::Ok, Icon::Exclamation, text::kPasswordTitle);
        return;
    }
    // Overwritten when they are no longer needed.
    const SecretText oldPassword(PasswordBox(text::OldPasswordPrompt(), text::kPasswordTitle));
    if (oldPassword.isEmpty())
        return;
    // The old password is checked first, so nobody types a new one for nothing.
    {
        Busy hourglass(busy);
        if (const Outcome confirmed = vault.confirmPassword(oldPassword.get()); !confirmed.ok()) {
            MsgBox(confirmed.why, Buttons::Ok, Icon::Information, text::kPasswordTitle);
            return;
        }
    }
    const SecretText newPassword(PasswordBox(text::NewPasswordPrompt(), text::kPasswordTitle));
    if (newPassword.isEmpty())
        return;
    const SecretText confirmation(
        PasswordBox(text::NewPasswordAgainPrompt(), text::kPasswordTitle));
    if (confirmation.isEmpty())
        return;
    if (const Outcome refused =
            VaultService::checkNewPassword(newPassword.get(), confirmation.get());
        !refused.ok()) {
        ShowSetupOutcome(refused);
        return;
    }
    Outcome changed;
    session.forgetSearch();
    {
        Busy hourglass(busy);
        changed = vault.changePassword(oldPassword.get(), newPassword.get());
    }
    if (!changed.ok()) {
        MsgBox(changed.why, Buttons::Ok, Icon::Critical, text::kPasswordTitle);
        return;
    }
    MsgBox(text::PasswordChanged().trimmed(), Buttons::Ok, Icon::Information, text::kPasswordTitle);
}

} // namespace vornak
