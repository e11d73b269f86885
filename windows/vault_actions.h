// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace vornak {

class Session;

// The list's two actions on the vault as a whole. Every question, password
// and progress goes through the box service.

// Whether the vault may be sealed now: it is of the old kind, or its sealing
// was cut short (a key file and general.ps both there).
bool MaySeal(Session &session);
// Whether its password may change: it is sealed.
bool MayChangePassword(Session &session);

// Seals the vault the session is logged in to, under the password it was
// logged in with, after an explanation and a confirmation, showing progress.
// True when the vault is sealed afterwards.
bool SealVault(Session &session, QWidget *busy);
// Asks the old password and the new one twice, and rewraps the vault key.
void ChangePassword(Session &session, QWidget *busy);

} // namespace vornak
