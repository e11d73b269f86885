// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing.h"

#include "core/report/message_box.h"
#include "core/report/messages.h"
#include "printer_backend.h"

#include <QPrintDialog>
#include <QPrinter>

namespace vornak {
namespace {

// Runs a text through a print backend in two steps, laying it out and then ending the document,
// and asks the user about a retry after each failure. PrintText uses the installed backend or,
// with none set, the default printer. ChoosePrinter and PdfPrinter instead return a new backend
// that its caller owns and can pass to PrintTextOn.
PrinterBackend g_defaultPrinter;
PrintBackend *g_backend = nullptr;
PrinterChooser g_chooser;

PrintBackend &Backend() {
    return g_backend ? *g_backend : g_defaultPrinter;
}

bool AskRetry(const QString &error) {
    return MsgBox(text::PrintRetryQuestion(error), Buttons::RetryCancel, Icon::Exclamation) ==
           Answer::Retry;
}

} // namespace

void SetPrintBackend(PrintBackend *backend) {
    // The pointer is kept without ownership, so the backend must outlive its use here.
    g_backend = backend;
}

void PrintText(const QString &text) {
    PrintTextOn(Backend(), text);
}

void SetPrinterChooser(PrinterChooser chooser) {
    g_chooser = std::move(chooser);
}

std::unique_ptr<PrintBackend> ChoosePrinter(QWidget *owner) {
    if (g_chooser)
        return g_chooser(owner);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(QStringLiteral("Vornak"));
    QPrintDialog dialog(printer.get(), owner);
    dialog.setWindowTitle(text::kPrint);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    // The dialog wrote the user's choices into this same QPrinter, so the object itself moves on
    // to the backend.
    return std::make_unique<PrinterBackend>(std::move(printer));
}

std::unique_ptr<PrintBackend> PdfPrinter(const QString &path) {
    return std::make_unique<PrinterBackend>(path);
}

void PrintTextOn(PrintBackend &printer, const QString &text) {
    QString error;
    while (!printer.printBody(text + CRLF, error)) {
        if (!AskRetry(error)) {
            printer.abortDocument();
            return;
        }
    }
    // Only this step is repeated from here on, so the text is not laid out twice.
    while (!printer.endDocument(error)) {
        if (!AskRetry(error)) {
            printer.abortDocument();
            return;
        }
    }
}

} // namespace vornak
