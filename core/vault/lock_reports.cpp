// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/vault/lock_reports.h"

#include "core/report/messages.h"

namespace vornak {
namespace {

// Chooses the message for a vault's lock from the state of its holder. Three public functions word
// the refusal, the plain statement of who holds it and what happened to a lock already held; the
// first two share HeldText. There an obstacle in the lock's place comes first, then a lock that
// may be overridden, and last a holder running on this computer.
QString Elsewhere(const QString &dataPath, const LockHolder &holder) {
    if (!holder.readable)
        return text::VaultLockUnreadable(dataPath, dataPath + kLockFile,
                                         text::LockTimeShown(holder.since));
    // Only Tool is told apart here; an Unknown program is worded like Window.
    return text::VaultOpenElsewhere(dataPath, holder.host,
                                    text::LockProgramShown(holder.program == LockProgram::Tool),
                                    text::LockTimeShown(holder.since));
}

// `whatNext`: with what the user may do about another computer's lock.
QString HeldText(const QString &dataPath, const LockHolder &holder, LockAudience audience,
                 bool whatNext) {
    if (!holder.blocked.isEmpty())
        return text::LockInTheWay(dataPath + kLockFile, holder.blocked) +
               (audience == LockAudience::Program ? text::kStartAgain : text::kRunAgain);
    // The blocked case has returned already, so here this asks only whether the holder is on
    // another computer.
    if (MayTakeLockAnyway(holder)) {
        QString shown = Elsewhere(dataPath, holder);
        if (whatNext)
            shown += audience == LockAudience::Program ? text::CRLF2 + text::kOpenAnywayQuestion
                                                       : text::kTakeLockHint;
        return shown;
    }
    // Both audiences get the same text when vornak-cli on this computer holds the lock.
    if (holder.program == LockProgram::Tool)
        return text::VaultBeingWrittenByTool(dataPath, holder.pid);
    return audience == LockAudience::Program ? text::VaultInUse(dataPath, holder.pid)
                                             : text::VaultInUseForTool(dataPath, holder.pid);
}

} // namespace

bool MayTakeLockAnyway(const LockHolder &holder) {
    return !holder.thisComputer && holder.blocked.isEmpty();
}

QString LockHolderText(const QString &dataPath, const LockHolder &holder) {
    // The audience still matters without whatNext: it picks the ending of the blocked text and the
    // wording for a window program on this computer.
    return HeldText(dataPath, holder, LockAudience::Program, false);
}

QString LockHeldText(const QString &dataPath, const LockHolder &holder, LockAudience audience) {
    return HeldText(dataPath, holder, audience, true);
}

QString LockEventText(const QString &dataPath, const LockEvent &event) {
    switch (event.kind) {
    case LockEvent::Kind::Vanished:
        return text::LockVanished(dataPath);
    case LockEvent::Kind::Replaced:
        // Tested before thisComputer, since an unreadable lock names no process or host to show.
        if (!event.holder.readable)
            return Elsewhere(dataPath, event.holder) + text::kUnreadableLockReplacedOurs;
        if (event.holder.thisComputer)
            return text::LockReplacedHere(dataPath, event.holder.pid);
        return text::LockReplacedElsewhere(
            dataPath, event.holder.host,
            text::LockProgramShown(event.holder.program == LockProgram::Tool),
            text::LockTimeShown(event.holder.since));
    case LockEvent::Kind::RenewFailed:
        // Leaves the switch for the text below it, which gives the reason for the failure.
        break;
    }
    return text::LockNotRenewed(dataPath, event.why);
}

} // namespace vornak
