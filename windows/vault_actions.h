// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace vornak {

class Session;

// The list's two actions on the vault as a whole. Every question, password
// and progress goes through the box service; what may be done when is the
// vault service's to say.

// Seals the vault the session is logged in to, under the password it was
// logged in with, after an explanation and a confirmation, showing progress.
// True when the vault is sealed afterwards.
bool SealVault(Session &session, QWidget *busy);
// Asks the old password and the new one twice, and rewraps the vault key.
void ChangePassword(Session &session, QWidget *busy);

} // namespace vornak
