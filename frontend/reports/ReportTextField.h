// The read-only text field of the report dialogs: several lines, a vertical scroll bar,
// no wrapping (each report line stays one line).
#pragma once

#include <QString>

#include <string>

class QPlainTextEdit;
class QWidget;

QPlainTextEdit* CreateReportTextField(QWidget* a_pParent);

// A report text as the field shows it: its "\r\n" line ends become the field's line
// breaks (a lone "\n" too); the text is UTF-8.
QString ReportFieldText(const std::string& a_strText);
