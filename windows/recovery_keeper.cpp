// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "recovery_keeper.h"

#include "frmEditor.h"
#include "session.h"

#include "core/system/secret.h"
#include "core/vault/vault_service.h"

namespace vornak {

// Two single-shot timers decide when the editor's unsaved text goes into the recovery copy. Each
// small enough change restarts m_quiet, while m_longest runs on from the first change not yet
// copied. Whichever ends first calls writeNow, which stops both. Once a copy left by an earlier
// run is being kept, neither writeNow nor discard touches the file.
RecoveryKeeper::RecoveryKeeper(Session &session) : m_session(session) {
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(kQuietMs);
    m_longest.setSingleShot(true);
    m_longest.setInterval(kLongestMs);
    connect(&m_quiet, &QTimer::timeout, this, &RecoveryKeeper::writeNow);
    connect(&m_longest, &QTimer::timeout, this, &RecoveryKeeper::writeNow);
}

void RecoveryKeeper::textChanged() {
    if (!m_session.documentChanged())
        return;
    // A running timer is left alone: restarting it here would let steady typing put the copy off
    // for ever.
    if (!m_longest.isActive())
        m_longest.start();
    if (m_session.editor().Text1->document()->characterCount() < kLargeText)
        m_quiet.start();
}

void RecoveryKeeper::writeNow() {
    // Stopped even when nothing gets written below, so the next change begins a full wait.
    m_quiet.stop();
    m_longest.stop();
    if (m_keepingLeftCopy || !m_session.documentChanged() || !m_session.vault().isUnlocked())
        return;
    const OpenDocument &document = m_session.document();
    RecoveredText copy;
    copy.name = document.name;
    copy.text = m_session.editor().Text();
    copy.written = QDateTime::currentDateTime();
    copy.onDisk = document.onDisk;
    copy.kind = document.kind;
    // A copy that cannot be written leaves the one before; the text is
    // still in the editor, and the next change tries again.
    RecoveryCopy(m_session.vault()).write(copy);
}

void RecoveryKeeper::discard() {
    m_quiet.stop();
    m_longest.stop();
    if (!m_keepingLeftCopy)
        RecoveryCopy(m_session.vault()).remove();
}

std::optional<RecoveredText> RecoveryKeeper::left() const {
    return RecoveryCopy(m_session.vault()).read();
}

} // namespace vornak
