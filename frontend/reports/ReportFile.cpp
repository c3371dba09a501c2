/*
 * Builds the report file path and writes the option report into it. The report is taken from
 * either the chip itself or a live ViewState snapshot. LReportFile keeps pointers to the chip and
 * the version record, plus both paths. Write expands the template into the path, and Url turns the
 * same path into the page address the viewer loads.
 */
#include "frontend/reports/ReportFile.h"

#include <utility>

#include "cpu/ViewSnapshot.h"
#include "project/VersionInfo.h"
#include "report/OptionReport.h"
#include "report/ReportFolder.h"

std::string ReportFilePath(const std::string& a_strFolder)
{
    // An empty folder gives an empty path, and with an empty path Write returns false and Url
    // returns an empty QUrl.
    if (a_strFolder.empty()) return std::string();
    std::string path = a_strFolder;
    // A slash is added only when it is missing, so "/opt/tevrin" and "/opt/tevrin/" both give
    // "/opt/tevrin/5120.htm".
    if (path.back() != '/') path += '/';
    path += g_strBodyName;
    path += ".htm";
    return path;
}

std::string ReportFilePathFor(const std::string& a_strProgramFolder)
{
    return ReportFilePath(ReportOutputFolder(a_strProgramFolder));
}

LReportFile::LReportFile(const Chip& a_chip, const VersionInfo& a_version, std::string a_strTemplatePath,
                         std::string a_strReportPath)
    : m_pChip(&a_chip), m_pVersion(&a_version), m_strTemplatePath(std::move(a_strTemplatePath)),
      m_strReportPath(std::move(a_strReportPath))
{
}

bool LReportFile::Write(int a_nMode, const ViewState* a_pLive) const
{
    if (m_strReportPath.empty()) return false;
    // A snapshot handed over by the run thread takes precedence over reading the chip directly.
    if (a_pLive != nullptr) {
        return GenerateOptionReport(TakeOptionState(a_pLive->Cpu, a_pLive->Per, a_pLive->ChipMemory), *m_pVersion,
                                    m_strTemplatePath, m_strReportPath, a_nMode);
    }
    return GenerateOptionReport(*m_pChip, *m_pVersion, m_strTemplatePath, m_strReportPath, a_nMode);
}

QUrl LReportFile::Url() const
{
    if (m_strReportPath.empty()) return QUrl();
    return QUrl::fromLocalFile(QString::fromStdString(m_strReportPath));
}
