// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printing.h"

#include <QString>

#include <memory>

class QPrinter;

namespace vornak {

// Prints on a QPrinter: the system's default printer, or a PDF file when
// `pdfFile` is given, or the printer (with its settings) the user chose.
class PrinterBackend final : public PrintBackend {
public:
    explicit PrinterBackend(QString pdfFile = QString());
    explicit PrinterBackend(std::unique_ptr<QPrinter> chosen);
    ~PrinterBackend() override;

    bool printBody(const QString &text, QString &error) override;
    bool endDocument(QString &error) override;
    void abortDocument() override;

private:
    struct Job;
    QString m_pdfFile;
    std::unique_ptr<QPrinter> m_chosen;
    std::unique_ptr<Job> m_job;
};

} // namespace vornak
