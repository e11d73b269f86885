#pragma once

#include "core/messagebox.h"

#include <QByteArray>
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

} // namespace vornak::cli
