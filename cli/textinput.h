// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include "core/files/file_io.h"

namespace vornak::cli {

// The text to import, read a piece at a time from a file or from standard
// input (after the bytes the password reader took beyond its line).
class TextInput {
public:
    // Reads the file OpenForReading opened (it takes the descriptor); a
    // named pipe once its writer has come. ReadFailed with the reason.
    Outcome openFile(OpenedForReading &opened, const QString &path);
    // Standard input, beginning with `readAhead`. ReadFailed.
    Outcome openStandardInput(QByteArray readAhead);

    // The next piece in `piece` (valid until the next call): false at the
    // end, or on failure with error() set.
    bool next(QByteArrayView &piece);
    const QString &error() const { return m_error; }

private:
    QFile m_file;
    QByteArray m_buffer;
    QByteArray m_readAhead;
    QString m_error;
};

} // namespace vornak::cli
