// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vornak {

// Empties the clipboard and the selection (the text last selected, which X
// pastes with the middle button) where this program put what they hold: text
// copied or selected from a document must not stay readable while the
// program is frozen or after it ends. What other programs put there stays.
void ForgetOwnClipboard();

} // namespace vornak
