// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing.h"

#include "core/report/message_box.h"
#include "printer_backend.h"

namespace vornak {
namespace {

PrinterBackend g_defaultPrinter;
PrintBackend *g_backend = nullptr;

PrintBackend &Backend() {
    return g_backend ? *g_backend : g_defaultPrinter;
}

bool AskRetry(const QString &error) {
    const QString text = QStringLiteral("Ошибка при попытке печати текста.") + CRLF +
                         QStringLiteral("Устраните неполадку и нажмите 'Повтор'.") + CRLF2 +
                         QStringLiteral("Описание ошибки: ") + error;
    return MsgBox(text, Buttons::RetryCancel, Icon::Exclamation) == Answer::Retry;
}

} // namespace

void SetPrintBackend(PrintBackend *backend) {
    g_backend = backend;
}

void PrintText(const QString &text) {
    PrintBackend &printer = Backend();
    QString error;
    while (!printer.printBody(text + CRLF, error)) {
        if (!AskRetry(error)) {
            printer.abortDocument();
            return;
        }
    }
    while (!printer.endDocument(error)) {
        if (!AskRetry(error)) {
            printer.abortDocument();
            return;
        }
    }
}

} // namespace vornak
