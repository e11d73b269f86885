// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/vault/recovery_copy.h"

#include <QObject>
#include <QTimer>

#include <optional>

namespace vornak {

class Session;

// Keeps a recovery copy (core/recovery_copy.h) of the editor's unsaved text:
// written a moment after typing pauses, and at the latest 30 s after the
// first change it does not hold yet, whatever the typing does; written at
// every freeze; removed once the text is saved or its changes discarded.
class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    explicit RecoveryKeeper(Session &session);

    static constexpr int kQuietMs = 2000;    // typing paused this long: a copy
    static constexpr int kLongestMs = 30000; // a change waits no longer than this
    // A text this long is copied only at the longest wait: each copy costs.
    static constexpr qsizetype kLargeText = 4 * 1024 * 1024;

    // The editor's text changed.
    void textChanged();
    // A copy of the unsaved text now (a freeze), if there is any.
    void writeNow();
    // The text was saved, or its changes discarded: no copy any more.
    void discard();

    // The copy the last run left, at the first login.
    std::optional<RecoveredText> left() const;
    // The user put off deciding about it: it is kept as it is for the next
    // run, and no copy of this run's text replaces it.
    void keepLeftCopy() { m_keepingLeftCopy = true; }

private:
    Session &m_session;
    QTimer m_quiet;
    QTimer m_longest;
    bool m_keepingLeftCopy = false;
};

} // namespace vornak
