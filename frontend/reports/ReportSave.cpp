#include "frontend/reports/ReportSave.h"

#include <QFile>
#include <QFileDialog>

#include <filesystem>
#include <memory>

#include "frontend/reports/ReportFile.h"
#include "platform/AtomicFile.h"
#include "platform/OutputFile.h"
#include "utility/INotifier.h"

bool SaveReportCopy(const LReportFile& a_report, const std::string& a_strTarget)
{
    // A report that could not be brought up to date is not saved: the old file would
    // pass for the chip's state of now.
    if (a_strTarget.empty() || !a_report.Write(REPORT_MODE_PRINT)) return false;
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::equivalent(a_report.Path(), a_strTarget, error)) return true;
    // The copy is whole or not at all: a full disk leaves the chosen file as it was.
    std::string content;
    if (AtomicFile(a_report.Path()).Read(content) != 0) return false;
    return OutputFile::WriteWhole(a_strTarget, content) == 0;
}

QFileDialog* CreateReportSaveDialog(QWidget* a_pParent)
{
    auto* dialog = new QFileDialog(a_pParent);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(REPORT_SAVE_FILTER);
    dialog->setDefaultSuffix(REPORT_SAVE_SUFFIX);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    return dialog;
}

bool SaveReportAs(QWidget* a_pParent, const LReportFile& a_report, INotifier& a_notifier)
{
    std::unique_ptr<QFileDialog> dialog(CreateReportSaveDialog(a_pParent));
    if (dialog->exec() != QDialog::Accepted) return false;
    const QStringList files = dialog->selectedFiles();
    if (files.isEmpty()) return false;
    const std::string target = QFile::encodeName(files.front()).toStdString();
    if (SaveReportCopy(a_report, target)) return true;
    ShowError(a_notifier, "Can't create " + target + " file.");
    return false;
}
