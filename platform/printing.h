// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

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

} // namespace vornak
