// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace vornak {

// Prints `text` and a line break as one job on the default printer. When a
// step fails, asks whether to retry it; Cancel ends with nothing more printed.
void PrintText(const QString &text);

// The printer behind PrintText; tests and the PDF printer install their own.
class PrintBackend {
public:
    virtual ~PrintBackend() = default;
    // Step 1: lay the text out on the job's pages.
    virtual bool printBody(const QString &text, QString &error) = 0;
    // Step 2: end the document, which sends the pages to the printer.
    virtual bool endDocument(QString &error) = 0;
    // Cancel: drop what step 1 laid out.
    virtual void abortDocument() = 0;
};
void SetPrintBackend(PrintBackend *backend); // nullptr restores the default printer

// PrintText on another printer, with the same retries.
void PrintTextOn(PrintBackend &printer, const QString &text);

// The printer the user chooses in the system's print dialog over `owner`
// (with the settings chosen there), or none when the dialog is cancelled.
std::unique_ptr<PrintBackend> ChoosePrinter(QWidget *owner);
// A printer that puts the same pages into the PDF file `path`.
std::unique_ptr<PrintBackend> PdfPrinter(const QString &path);
// The seam behind ChoosePrinter; tests install their own.
using PrinterChooser = std::function<std::unique_ptr<PrintBackend>(QWidget *owner)>;
void SetPrinterChooser(PrinterChooser chooser); // empty restores the print dialog

} // namespace vornak
