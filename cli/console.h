// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/report/message_box.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace vornak::cli {

// Message boxes of the core become lines on standard error: the text alone,
// its CR LF turned into line breaks (the fallback of the core puts the title
// before it, as one line). Questions get UnattendedAnswer; the tool asks none.
class ConsoleDialogs final : public DialogService {
public:
    Answer messageBox(const QString &text, Buttons buttons, Icon icon,
                      const QString &title) override;
    QString inputBox(const QString &prompt, const QString &title,
                     const QString &defaultText) override;
};

// One message on standard error, in UTF-8, ending with a line break.
void Report(const QString &text);

// Writes all of `bytes` to a file descriptor, in as few calls as the system
// allows; false when the descriptor refuses them.
bool WriteAll(int fd, const char *data, qsizetype size);
inline bool WriteAll(int fd, const QByteArray &bytes) {
    return WriteAll(fd, bytes.constData(), bytes.size());
}

// Standard output for a text that comes in pieces: the first megabytes are
// held, so a text that fails before their end prints nothing at all; past
// them the pieces go out as they come, so memory stays bounded.
class StandardOutput {
public:
    // False when standard output refused the bytes (errno says why).
    bool write(QByteArrayView bytes);
    // Writes what is still held; false as above.
    bool finish();
    // The message for a refusal, with the system's reason.
    static QString failureText();

private:
    QByteArray m_held;
    bool m_streaming = false;
};

} // namespace vornak::cli
