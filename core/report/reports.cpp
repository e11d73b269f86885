// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/report/reports.h"

#include "core/report/message_box.h"
#include "core/report/messages.h"
#include "core/vault/vault_files.h"

namespace vornak {

// Turns the result of a finished operation into message boxes, choosing text and icon by the
// outcome's fault. A text is fixed, built from the path given, or taken from the outcome's own
// `why`, which the code that failed must then have filled in. The login and setup functions hand
// cipher failures on to the decipher and encipher ones. The login also shows an unexpected failure
// first; that is tested apart from the fault, so its box can appear even beside a success.
void ShowUnexpected(const Outcome &outcome) {
    if (outcome.unexpected.happened())
        MsgBox(text::UnexpectedError(outcome.unexpected.number, outcome.unexpected.description),
               Buttons::Ok, Icon::Critical);
}

void ShowLoginOutcome(const Outcome &outcome, const QString &settingsFile,
                      const QString &dataPath) {
    ShowUnexpected(outcome);
    switch (outcome.fault) {
    case Fault::BadPasswordCharacter:
        MsgBox(outcome.why, Buttons::Ok, Icon::Exclamation);
        break;
    case Fault::WrongPath:
        MsgBox(text::WrongPath(settingsFile), Buttons::Ok, Icon::Critical);
        break;
    case Fault::ReadFailed:
        // A verifier that cannot be read says why; it says nothing of the password.
        ShowDecipherFailure(outcome, dataPath + kVerifierFile);
        break;
    case Fault::PasswordUndecodable:
        // Undecipherable is none of the faults ShowDecipherFailure names, so its last branch shows
        // the general text with the advice on the password. The user sees two boxes here, this one
        // first.
        ShowDecipherFailure(Outcome::failed(Fault::Undecipherable), dataPath + kVerifierFile);
        MsgBox(text::kPasswordUndecodable, Buttons::Ok, Icon::Information);
        break;
    case Fault::WrongPassword:
        MsgBox(text::kWrongPassword, Buttons::Ok, Icon::Information);
        break;
    case Fault::KeyRefused:
        MsgBox(outcome.why, Buttons::Ok, Icon::Information);
        break;
    case Fault::KeyFileFailed:
    case Fault::SettingsUnreadable:
        MsgBox(outcome.why, Buttons::Ok, Icon::Critical);
        break;
    // A successful login ends here too, and so would a new fault without a case of its own: it
    // would show nothing.
    default: // NoVault: the setup window follows, without a word
        break;
    }
}

void ShowSetupOutcome(const Outcome &outcome) {
    switch (outcome.fault) {
    case Fault::None:
    case Fault::PathMissing:
        break;
    case Fault::NoPassword:
        MsgBox(text::kNoPassword, Buttons::Ok, Icon::Information);
        break;
    case Fault::ConfirmationDiffers:
        MsgBox(text::kConfirmationDiffers, Buttons::Ok, Icon::Information);
        break;
    case Fault::PasswordTooShort:
        MsgBox(text::kPasswordTooShort, Buttons::Ok, Icon::Exclamation);
        break;
    case Fault::BadPasswordCharacter:
        MsgBox(outcome.why, Buttons::Ok, Icon::Exclamation);
        break;
    case Fault::PathTooShort:
        MsgBox(text::kPathTooShort, Buttons::Ok, Icon::Information);
        break;
    case Fault::InUse:
        MsgBox(outcome.why, Buttons::Ok, Icon::Critical);
        break;
    case Fault::DirectoryFailed:
        MsgBox(text::kDirectoryFailed + text::CRLF2 + outcome.why, Buttons::Ok, Icon::Critical);
        break;
    case Fault::CipherFailed:
        // ShowEncipherFailure looks at ok() and `why` alone, so WriteFailed serves just to make
        // the outcome a failure. With an empty `why` the first box is left out and the user sees
        // the second one alone.
        if (!outcome.why.isEmpty())
            ShowEncipherFailure(Outcome::failed(Fault::WriteFailed, outcome.why));
        MsgBox(text::kConfigurationNotSaved, Buttons::Ok, Icon::None);
        break;
    // Unlike the login's default, this one speaks: a fault without its own case is reported as a
    // failed write.
    default: // SetupRefused, WriteFailed
        MsgBox(text::kSetupWriteFailed + text::CRLF2 + outcome.why, Buttons::Ok, Icon::Critical);
        break;
    }
}

// `path` is used for ReadFailed alone. Damaged shows its reason as it stands, Locked puts the
// general text before it, and for other faults `why` is dropped in favour of the advice on the
// password.
void ShowDecipherFailure(const Outcome &outcome, const QString &path) {
    if (outcome.fault == Fault::ReadFailed)
        MsgBox(text::DecipherUnreadable(path, outcome.why), Buttons::Ok, Icon::Exclamation);
    else if (outcome.fault == Fault::Damaged)
        MsgBox(outcome.why, Buttons::Ok, Icon::Exclamation);
    else if (outcome.fault == Fault::Locked)
        MsgBox(text::kDecipherFailed + text::CRLF2 + outcome.why, Buttons::Ok, Icon::Exclamation);
    else if (!outcome.ok())
        MsgBox(text::kDecipherFailed + text::CRLF2 + text::kCheckPassword, Buttons::Ok,
               Icon::Exclamation);
}

void ShowEncipherFailure(const Outcome &outcome) {
    if (!outcome.ok())
        MsgBox(text::kEncipherFailed + text::CRLF2 + outcome.why, Buttons::Ok, Icon::Critical);
}

void ShowReadFailure(const Outcome &outcome) {
    if (!outcome.ok())
        MsgBox(text::kReadFailed + text::CRLF2 + outcome.why, Buttons::Ok, Icon::Exclamation,
               text::kReadFileTitle);
}

} // namespace vornak
