// Saving the I/O register report ("&Save" of the "&Registers" menu): the report file is
// written in print mode (with its header lines) and copied over the file the user chose.
#pragma once

#include <QString>

#include <string>

class INotifier;
class LReportFile;
class QFileDialog;
class QWidget;

// The save dialog's filter and default suffix.
inline const QString REPORT_SAVE_FILTER = QStringLiteral("Html File(*.htm)");
inline const QString REPORT_SAVE_SUFFIX = QStringLiteral("htm");

// Writes the report in print mode and copies it to a_strTarget, replacing a file that is
// there. False, leaving a_strTarget as it was, when the report cannot be written or the
// copy fails (a target that is the report file itself counts as saved). Shows nothing.
bool SaveReportCopy(const LReportFile& a_report, const std::string& a_strTarget);

// The save dialog: "Html File(*.htm)", default suffix "htm", asking before it overwrites
// a file. Made modal-ready and owned by a_pParent; the caller deletes it.
QFileDialog* CreateReportSaveDialog(QWidget* a_pParent);

// The "&Save" command: the save dialog, then SaveReportCopy to the chosen file. True when
// the report was saved; false when the dialog was cancelled or saving failed. A failure is
// shown as "Can't create %s file." with the chosen path (caption "Error"), as for images.
bool SaveReportAs(QWidget* a_pParent, const LReportFile& a_report, INotifier& a_notifier);
