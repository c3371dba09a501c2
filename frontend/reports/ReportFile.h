// LReportFile: the I/O register report file that the register window shows and that
// Print and Save hand on — the option report of the chip's state at this moment,
// expanded from the saved template into "<body name>.htm" (5120.htm) in the program's
// folder, or in the cache folder when the program's folder is not writable
// (report/ReportFolder.h).
//
// It writes the file in one of two modes (report/ReportMode.h): REPORT_MODE_WINDOW for the
// register window, REPORT_MODE_PRINT for Print and Save, which adds the header lines.
// Nothing is shown on failure: the viewer then shows whatever the file holds.
#pragma once

#include <QUrl>

#include <string>

#include "report/ReportMode.h"

class Chip;
struct ViewState;
struct VersionInfo;

// a_strFolder (ending in '/') followed by the body name and ".htm"; the empty text when
// a_strFolder is empty (no folder to write in: the current folder, which a project load
// changes, is never used).
std::string ReportFilePath(const std::string& a_strFolder);

// The report file of the program in a_strProgramFolder: ReportFilePath of
// ReportOutputFolder(a_strProgramFolder).
std::string ReportFilePathFor(const std::string& a_strProgramFolder);

class LReportFile {
public:
    // a_strTemplatePath: the template copy saved at start-up (HostSession's
    // ReportTemplatePath(); empty when none was saved, and then every Write fails).
    // a_strReportPath: where the report goes (ReportFilePathFor). The chip and the version
    // record must outlive this object.
    LReportFile(const Chip& a_chip, const VersionInfo& a_version, std::string a_strTemplatePath,
                std::string a_strReportPath);

    // Expands the template into the report file for the chip's current state, or for the
    // copy a_pLive the run thread handed over while a run goes. False, with the file left
    // as it was, when no template is known or it cannot be read; false when the report
    // file cannot be written.
    bool Write(int a_nMode, const ViewState* a_pLive = nullptr) const;

    const std::string& Path() const { return m_strReportPath; }
    const std::string& TemplatePath() const { return m_strTemplatePath; }
    // The file's URL, the page the register window shows ("file:///...").
    QUrl Url() const;

private:
    const Chip* m_pChip;
    const VersionInfo* m_pVersion;
    std::string m_strTemplatePath;
    std::string m_strReportPath;
};
