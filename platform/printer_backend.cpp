// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "printer_backend.h"

#include "core/report/messages.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QTextDocument>

#ifdef VORNAK_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace vornak {
namespace {

// Qt ends a CUPS job without looking at the queue's answer, so a queue that
// refuses jobs would count as printed. CUPS keeps the last answer of this
// thread: anything beyond the "successful" range is a refusal.
bool CupsTookTheJob(QString &error) {
#ifdef VORNAK_HAVE_CUPS
    if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        const char *reason = cupsLastErrorString();
        error = reason && *reason ? QString::fromLocal8Bit(reason) : text::kPrinterRefusedJob;
        return false;
    }
#else
    Q_UNUSED(error);
#endif
    return true;
}

} // namespace

struct PrinterBackend::Job {
    std::unique_ptr<QPrinter> own;
    QPrinter *printer = nullptr;
    QTextDocument document;
};

namespace {

// Line breaks of any kind become paragraph breaks; a lone CR would otherwise
// print as a box.
QString PlainParagraphs(const QString &text) {
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return plain;
}

QString BeginFailure(const QPrinter &printer, const QString &pdfFile) {
    if (!pdfFile.isEmpty())
        return text::FileNotCreated(QFileInfo(pdfFile).absoluteFilePath()) + QStringLiteral(".");
    return text::PrinterNotReady(printer.printerName());
}

// Pages printed without a progress window.
constexpr int kPagesWithoutProgress = 3;

} // namespace

PrinterBackend::PrinterBackend(QString pdfFile) : m_pdfFile(std::move(pdfFile)) {}

PrinterBackend::PrinterBackend(std::unique_ptr<QPrinter> chosen) : m_chosen(std::move(chosen)) {
    if (m_chosen && m_chosen->outputFormat() == QPrinter::PdfFormat)
        m_pdfFile = m_chosen->outputFileName();
}

PrinterBackend::~PrinterBackend() = default;

bool PrinterBackend::printBody(const QString &text, QString &error) {
    m_job.reset();
    auto job = std::make_unique<Job>();
    if (m_chosen) {
        job->printer = m_chosen.get();
        if (!job->printer->isValid()) {
            error = text::PrinterUnavailable(job->printer->printerName());
            return false;
        }
    } else if (m_pdfFile.isEmpty()) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            error = text::kNoDefaultPrinter;
            return false;
        }
        job->own = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        job->printer = job->own.get();
        if (!job->printer->isValid()) {
            error = text::PrinterUnavailable(info.printerName());
            return false;
        }
    } else {
        job->own = std::make_unique<QPrinter>(QPrinter::HighResolution);
        job->printer = job->own.get();
        job->printer->setOutputFormat(QPrinter::PdfFormat);
        job->printer->setOutputFileName(m_pdfFile);
    }
    job->printer->setDocName(QStringLiteral("Vornak"));
    // A printer has no font of its own here: the desktop's general font
    // stands for it, measured at the printer's resolution.
    job->document.setDefaultFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    job->document.setPlainText(PlainParagraphs(text));
    m_job = std::move(job);
    return true;
}

// Lays the text out on the printer's printable area and draws it page by
// page in one painter session, so the pages leave as a single job. Unlike
// QTextDocument::print this adds no page numbers.
bool PrinterBackend::endDocument(QString &error) {
    if (!m_job) {
        error = text::kNothingToPrint;
        return false;
    }
    QPrinter &printer = *m_job->printer;
    QTextDocument &doc = m_job->document;
    QPainter painter;
    if (!painter.begin(&printer)) {
        error = BeginFailure(printer, m_pdfFile);
        return false;
    }
    // The painter's origin is the top left corner of the printable area, and
    // its units are the printer's device pixels.
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    doc.documentLayout()->setPaintDevice(&printer);
    doc.setPageSize(page.size());
    const int pages = doc.pageCount();
    // More than a few pages take a while: their progress is shown, with a
    // way to stop.
    std::unique_ptr<QProgressDialog> progress;
    if (pages > kPagesWithoutProgress && QGuiApplication::instance()->inherits("QApplication")) {
        progress =
            std::make_unique<QProgressDialog>(text::kPrintEllipsis, text::kCancelButton, 0, pages);
        progress->setWindowTitle(QStringLiteral("Vornak"));
        progress->setWindowModality(Qt::ApplicationModal);
        progress->setMinimumDuration(0);
        progress->setAutoClose(false);
        progress->setValue(0);
    }
    bool ok = true;
    for (int i = 0; i < pages && ok; ++i) {
        if (progress) {
            progress->setValue(i);
            QCoreApplication::processEvents();
            if (progress->wasCanceled()) {
                // Stopped by the user: nothing goes to the printer.
                printer.abort();
                painter.end();
                if (!m_pdfFile.isEmpty()) // nor into the file that stands for it
                    QFile::remove(m_pdfFile);
                m_job.reset();
                return true;
            }
        }
        if (i > 0)
            ok = printer.newPage();
        painter.save();
        const QRectF slice(0, i * page.height(), page.width(), page.height());
        painter.translate(0, -slice.top());
        doc.drawContents(&painter, slice);
        painter.restore();
    }
    if (!painter.end() || !ok) {
        error = text::kPrinterRefusedJob;
        return false;
    }
    if (printer.outputFormat() == QPrinter::NativeFormat && !CupsTookTheJob(error))
        return false;
    m_job.reset();
    return true;
}

void PrinterBackend::abortDocument() {
    m_job.reset();
}

} // namespace vornak
