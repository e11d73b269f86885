// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Line reading of any bytes: the result matches a plain line-by-line reading,
// every CR in it is followed by LF, and it ends with CR LF unless empty.

#include "core/files/storage.h"
#include "core/text/codepage.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>

using namespace vornak;

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

QString LiteralSplitLines(const QByteArray &bytes) {
    QStringList lines;
    QByteArray line;
    bool open = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            lines << FromCodePage(line);
            line.clear();
            open = false;
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            line += bytes[i];
            open = true;
        }
    }
    if (open)
        lines << FromCodePage(line);
    QString text;
    for (const QString &l : lines)
        text += l + QStringLiteral("\r\n");
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = SplitLines(bytes);
    Check(text == LiteralSplitLines(bytes));
    Check(text.isEmpty() == bytes.isEmpty());
    if (!text.isEmpty())
        Check(text.endsWith(QStringLiteral("\r\n")));
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'\r')
            Check(i + 1 < text.size() && text[i + 1] == u'\n');
    // Reading text that has been through line reading changes nothing more.
    Check(SplitLines(ToCodePage(text)) == text);
    return 0;
}
