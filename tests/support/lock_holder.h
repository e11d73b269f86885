// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/vault/lock_file.h"

#include <QProcess>
#include <QString>

namespace vornak::test {

// Another process holding the lock of a data directory for as long as the
// object lives (the helper hold_vault_lock).
class OtherProgramHoldingTheVault {
public:
    explicit OtherProgramHoldingTheVault(const QString &dataPath,
                                         LockProgram program = LockProgram::Window);
    ~OtherProgramHoldingTheVault();
    bool holds() const { return m_holds; }
    qint64 pid() const { return m_process.processId(); }
    void release();

private:
    QProcess m_process;
    bool m_holds = false;
};

} // namespace vornak::test
