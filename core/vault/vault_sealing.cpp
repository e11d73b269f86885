// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The vault service: sealing a vault of the old kind, and changing a sealed
// vault's password.
#include "core/vault/vault_service.h"

#include "core/report/messages.h"
#include "core/system/secret.h"
#include "core/text/codepage.h"
#include "core/vault/document_list.h"
#include "core/vault/password_rules.h"
#include "core/vault/verifier.h"

#include "core/sealed/sealed_vault.h"

#include <QFile>
#include <QFileInfo>

namespace vornak {
namespace {

// The verifier's answer for the password a vault of the old kind is sealed
// under, as sealing reports it.
Outcome SealingRefused(const Outcome &checked, const QString &dataPath) {
    switch (checked.fault) {
    case Fault::NoVault:
        return Outcome::failed(Fault::NoVault, text::NoDigitVault(dataPath));
    case Fault::ReadFailed:
        return Outcome::failed(Fault::ReadFailed,
                               text::DocumentUnreadable(kVerifierFile, checked.why));
    default:
        return Outcome::failed(Fault::WrongPassword, text::WrongPassword());
    }
}

} // namespace

// The documents still stored in the digit form; the ones whose form cannot be
// told go to `failures` as "name: why".
Result<QStringList> VaultService::documentsOfTheOldKind(QStringList *failures) const {
    const Result<DocumentNames> documents = ListDocuments(m_state.DataPath);
    if (!documents.ok())
        return Outcome(documents);
    QStringList pending;
    for (const QString &name : documents.value.names) {
        Outcome failure;
        const DocumentFormat *format = formatOf(pathOf(name), &failure);
        if (!failure.ok() && failures)
            *failures << name + QStringLiteral(": ") + failure.why;
        else if (format == &digitForm())
            pending << name;
    }
    return Result<QStringList>(pending);
}

Result<SealReport> VaultService::seal(const SealProgress &progress,
                                      const sealed::ArgonLimits &limits) {
    if (!isUnlocked())
        return Outcome::failed(Fault::Locked, text::kVaultLocked);
    const QString &dataPath = m_state.DataPath;
    const QString &password = m_state.Password.get();
    SealReport report;
    if (kind() == VaultKind::Digit) {
        // Checked again against the verifier, which may have changed since
        // the login. A character outside the code page opens none.
        const Outcome checked = CheckPasswordCharacters(password).ok()
                                    ? CheckVerifier(dataPath, password)
                                    : Outcome::failed(Fault::WrongPassword);
        if (!checked.ok())
            return SealingRefused(checked, dataPath);
        // The key file is written first under the same password: from then
        // on the vault is sealed, and its documents not yet rewritten still
        // open with that password.
        if (const Outcome made = m_sealed->createKeyFile(dataPath, password, limits); !made.ok())
            return made.fault == Fault::WriteFailed
                       ? Outcome::failed(Fault::WriteFailed, text::WriteFailed(made.why))
                       : made;
    } else {
        report.wasSealed = !QFileInfo::exists(dataPath + kVerifierFile);
        if (!m_sealed->isUnlocked())
            if (const Outcome unlocked = m_sealed->unlock(dataPath, password); !unlocked.ok())
                return unlocked.fault == Fault::KeyRefused
                           ? Outcome::failed(Fault::WrongPassword, unlocked.why)
                           : unlocked;
    }
    useForms(true);
    rememberCredential();

    QStringList failures;
    const Result<QStringList> pending = documentsOfTheOldKind(&failures);
    if (!pending.ok())
        return Outcome(pending);
    report.total = int(pending.value.size());
    int done = 0;
    if (progress)
        progress(done, report.total);
    for (const QString &name : pending.value) {
        const QString path = pathOf(name);
        // Every byte becomes its character, so nothing is lost by sealing.
        const Result<SecretBytes> plain =
            NeverSaved(path) ? Result<SecretBytes>() : ReadWhole(digitForm(), path);
        SecretBytes utf8;
        if (plain.ok())
            AppendUtf8(plain.value.get(), utf8.edit());
        if (plain.fault == Fault::Undecipherable) {
            failures << text::DocumentUndecipherable(name);
        } else if (!plain.ok()) {
            failures << text::DocumentUnreadable(name, plain.why);
        } else if (const Outcome written = m_own->write(path, OnePiece(utf8.get()));
                   !written.ok()) {
            failures << name + QStringLiteral(": ") + text::WriteFailed(written.why);
        } else {
            ++report.converted;
        }
        if (progress)
            progress(++done, report.total);
    }
    Result<SealReport> result(report);
    if (!failures.isEmpty()) {
        result.fault = Fault::DocumentsLeft;
        result.why = text::DocumentsNotConverted(failures);
        return result;
    }
    // Last: until now a kill left a vault that another run finishes.
    const QString verifier = dataPath + kVerifierFile;
    const QFileInfo info(verifier);
    if (info.exists() || info.isSymLink()) {
        QFile file(verifier);
        if (!file.remove()) {
            result.fault = Fault::VerifierLeft;
            result.why = text::VerifierNotRemoved(file.errorString());
        }
    }
    return result;
}

Outcome VaultService::passwordChangeAllowed() const {
    if (kind() == VaultKind::Digit)
        return Outcome::failed(Fault::NotSealed, text::NotSealed());
    // A document of the old kind opens with the old password alone.
    if (QFileInfo::exists(m_state.DataPath + kVerifierFile))
        return Outcome::failed(Fault::SealUnfinished, text::ConversionUnfinished());
    const Result<QStringList> pending = documentsOfTheOldKind(nullptr);
    if (!pending.ok())
        return pending;
    if (!pending.value.isEmpty())
        return Outcome::failed(Fault::SealUnfinished, text::ConversionUnfinished());
    return {};
}

Outcome VaultService::changePassword(const QString &oldPassword, const QString &newPassword,
                                     const sealed::ArgonLimits &limits) {
    if (const Outcome allowed = passwordChangeAllowed(); !allowed.ok())
        return allowed;
    if (const Outcome changed =
            sealed::SealedVault::rewrapKeyFile(m_state.DataPath, oldPassword, newPassword, limits);
        !changed.ok())
        return changed.fault == Fault::WriteFailed
                   ? Outcome::failed(Fault::WriteFailed, text::WriteFailed(changed.why))
                   : changed;
    // The vault key is the same: the documents open as before; the next
    // login takes the new password.
    if (isUnlocked()) {
        keepPassword(newPassword);
        rememberCredential();
    }
    return {};
}

} // namespace vornak
