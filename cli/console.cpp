// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "console.h"

#include "core/report/messages.h"
#include "core/system/secret.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace vornak::cli {

Answer ConsoleDialogs::messageBox(const QString &text, Buttons buttons, Icon, const QString &) {
    Report(text);
    return UnattendedAnswer(buttons);
}

QString ConsoleDialogs::inputBox(const QString &, const QString &, const QString &) {
    return QString();
}

void Report(const QString &text) {
    QString lines = text;
    lines.replace(CRLF, QStringLiteral("\n"));
    // Runs after the CR LF pass; the other way round each pair would become two line breaks.
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QByteArray bytes = lines.toUtf8();
    if (!bytes.endsWith('\n'))
        bytes.append('\n');
    WriteAll(STDERR_FILENO, bytes);
}

bool WriteAll(int fd, const char *data, qsizetype size) {
    while (size > 0) {
        // The system may take only part of the bytes, so the loop moves on by what it took until
        // size is 0.
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            // A signal came before any byte was written, so the same bytes are tried again.
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

namespace {

// What a short text may take while it is held.
constexpr qsizetype kHeldOutput = 4 * 1024 * 1024;

} // namespace

bool StandardOutput::write(QByteArrayView bytes) {
    if (m_streaming)
        return WriteAll(STDOUT_FILENO, bytes.data(), bytes.size());
    m_held.append(bytes);
    if (m_held.size() < kHeldOutput)
        return true;
    // Reached once the held bytes, this piece included, come to 4 MiB; later pieces then skip
    // m_held.
    m_streaming = true;
    const bool written = WriteAll(STDOUT_FILENO, m_held);
    WipeBytes(m_held); // the document's plain text
    return written;
}

// A text under 4 MiB is written only here; RunShow skips this call when the read fails, so none of
// it appears.
bool StandardOutput::finish() {
    const bool written = WriteAll(STDOUT_FILENO, m_held);
    WipeBytes(m_held); // the document's plain text
    return written;
}

// Reads errno as it stands, so it must be called before anything else can change it.
QString StandardOutput::failureText() {
    return text::StandardOutputFailed(QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace vornak::cli
