// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "textinput.h"

#include "core/files/file_io.h"
#include "core/report/messages.h"

#include <cerrno>
#include <unistd.h>

namespace vornak::cli {
namespace {

// Feeds a text to its reader piece by piece from an opened file or standard input. Both open
// methods leave their source in m_file, so next() serves either once one has succeeded. Read-ahead
// bytes go out first as one piece of their own size, then reads of up to 1 << 20 = 1048576 bytes.
constexpr qsizetype kPiece = qsizetype(1) << 20;

} // namespace

Outcome TextInput::openFile(OpenedForReading &opened, const QString &path) {
    // The file is opened by descriptor; next() needs the name for its error text.
    m_file.setFileName(path);
    if (Outcome waited = WaitForWriter(opened); !waited.ok())
        return waited;
    if (!m_file.open(opened.fd, QIODevice::ReadOnly | QIODevice::Unbuffered,
                     QFileDevice::AutoCloseHandle)) {
        ::close(opened.fd);
        return Outcome::failed(Fault::ReadFailed, DescribeFailure(m_file, SystemErrorText(EIO)));
    }
    return {};
}

Outcome TextInput::openStandardInput(QByteArray readAhead) {
    m_readAhead = std::move(readAhead);
    if (!m_file.open(STDIN_FILENO, QIODevice::ReadOnly | QIODevice::Unbuffered))
        return Outcome::failed(Fault::ReadFailed,
                               DescribeFailure(m_file, text::kStandardInputNotRead));
    return {};
}

bool TextInput::next(QByteArrayView &piece) {
    if (!m_readAhead.isEmpty()) {
        m_buffer = std::move(m_readAhead);
        // Emptied explicitly, so the read-ahead goes out once and the next call reads m_file.
        m_readAhead = QByteArray();
        piece = m_buffer;
        return true;
    }
    m_buffer.resize(kPiece);
    const qint64 n = m_file.read(m_buffer.data(), kPiece);
    if (n < 0) {
        m_error = DescribeFailure(m_file, text::NotRead(m_file.fileName()));
        return false;
    }
    piece = QByteArrayView(m_buffer.constData(), n);
    // Zero bytes is the end: m_error stays empty, which tells it from a failure.
    return n > 0;
}

} // namespace vornak::cli
