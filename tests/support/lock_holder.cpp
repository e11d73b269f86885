// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lock_holder.h"

namespace vornak::test {

OtherProgramHoldingTheVault::OtherProgramHoldingTheVault(const QString &dataPath,
                                                         LockProgram program) {
    // The data directory goes first and "tool" is added only for LockProgram::Tool, since the
    // helper takes a missing second argument as the window program.
    QStringList arguments{dataPath};
    if (program == LockProgram::Tool)
        arguments << QStringLiteral("tool");
    m_process.start(QStringLiteral(VORNAK_HOLD_VAULT_LOCK), arguments);
    // The helper prints its line only after trying the lock, so waiting for output waits for the
    // attempt too. "busy", a failed start or ten silent seconds all leave m_holds false.
    if (m_process.waitForStarted(10000) && m_process.waitForReadyRead(10000))
        m_holds = m_process.readLine().trimmed() == "held";
}

OtherProgramHoldingTheVault::~OtherProgramHoldingTheVault() {
    release();
}

void OtherProgramHoldingTheVault::release() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The helper reads its standard input until it ends, so closing the channel is what lets it
    // exit by itself.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    m_process.waitForFinished(10000);
    m_holds = false;
}

} // namespace vornak::test
