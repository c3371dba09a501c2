/*
 * Prints the HTML report by reading the file as raw bytes, decoding them by the page's own charset
 * and laying them out in a QTextDocument. The document's base URL is the file's folder.
 * PrintReport first rewrites the report in print mode, then asks for a printer, and passes that
 * printer to PrintHtmlFile.
 */
#include "frontend/reports/ReportPrint.h"

#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringDecoder>
#include <QTextDocument>
#include <QUrl>

#include "frontend/reports/ReportFile.h"

bool PrintHtmlFile(const std::string& a_strPath, QPrinter& a_printer)
{
    const QString path = QString::fromStdString(a_strPath);
    QFile file(path);
    // An empty path or an unreadable file returns false before anything reaches the printer.
    if (a_strPath.empty() || !file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    file.close();

    QTextDocument document;
    // The page's own charset declaration decides how its bytes are read.
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    // When the page gives no usable charset, the bytes are read as UTF-8.
    const QString html = decoder.isValid() ? QString(decoder(bytes)) : QString::fromUtf8(bytes);
    // Relative links, such as images, resolve against the report file's own folder.
    document.setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    document.setHtml(html);

    document.print(&a_printer);
    // Success is judged only from the printer's state once printing has finished.
    return a_printer.printerState() != QPrinter::Error && a_printer.printerState() != QPrinter::Aborted;
}

bool PrintReport(QWidget* a_pParent, const LReportFile& a_report)
{
    // The return value is ignored, so a failed write still prints whatever the file already held.
    a_report.Write(REPORT_MODE_PRINT);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QFileInfo(QString::fromStdString(a_report.Path())).fileName());
    QPrintDialog dialog(&printer, a_pParent);
    if (dialog.exec() != QDialog::Accepted) return false;
    return PrintHtmlFile(a_report.Path(), printer);
}
