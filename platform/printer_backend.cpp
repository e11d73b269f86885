#include "printer_backend.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

namespace vornak {

struct PrinterBackend::Job {
    std::unique_ptr<QPrinter> printer;
    QTextDocument document;
};

PrinterBackend::PrinterBackend(QString pdfFile) : m_pdfFile(std::move(pdfFile)) {}

PrinterBackend::~PrinterBackend() = default;

bool PrinterBackend::printBody(const QString &text, QString &error) {
    m_job = std::make_unique<Job>();
    if (m_pdfFile.isEmpty()) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            error = QStringLiteral("Принтер по умолчанию не установлен.");
            m_job.reset();
            return false;
        }
        m_job->printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    } else {
        m_job->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_job->printer->setOutputFormat(QPrinter::PdfFormat);
        m_job->printer->setOutputFileName(m_pdfFile);
    }
    m_job->printer->setDocName(QStringLiteral("Vornak"));
    m_job->document.setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    return true;
}

bool PrinterBackend::endDocument(QString &error) {
    if (!m_job) {
        error = QStringLiteral("Нет задания для печати.");
        return false;
    }
    QPrinter &printer = *m_job->printer;
    QPainter painter;
    if (!painter.begin(&printer)) {
        error = QStringLiteral("Не удалось начать печать на принтере %1.").arg(printer.printerName());
        return false;
    }
    QTextDocument &doc = m_job->document;
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    doc.documentLayout()->setPaintDevice(&printer);
    doc.setPageSize(page.size());
    const int pages = doc.pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            printer.newPage();
        painter.save();
        painter.translate(0, -i * page.height());
        doc.drawContents(&painter, QRectF(0, i * page.height(), page.width(), page.height()));
        painter.restore();
    }
    if (!painter.end()) {
        error = QStringLiteral("Принтер не принял задание.");
        return false;
    }
    m_job.reset();
    return true;
}

void PrinterBackend::abortDocument() { m_job.reset(); }

} // namespace vornak
