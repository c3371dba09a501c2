// Printing the I/O register report ("&Print" of the "&Registers" menu): the report file is
// written in print mode (with its header lines), then printed through the print dialog.
//
// The printing itself is PrintHtmlFile, which needs no dialog and works with any QPrinter
// (a PDF file included); PrintReport adds the dialog around it.
#pragma once

#include <string>

class LReportFile;
class QPrinter;
class QWidget;

// Lays out the HTML file at a_strPath as a document (its folder resolving relative links)
// and prints it on a_printer. False when the file cannot be read or the printer reports
// an error or an abort afterwards; nothing is shown.
bool PrintHtmlFile(const std::string& a_strPath, QPrinter& a_printer);

// The "&Print" command: writes the report in print mode, asks for a printer with the print
// dialog (owned by a_pParent) and prints the file there. True when it was printed; false
// when the dialog was cancelled or printing failed. A report that could not be written
// again is printed as the file holds it, as the register window would show it.
bool PrintReport(QWidget* a_pParent, const LReportFile& a_report);
