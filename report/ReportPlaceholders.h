// What one placeholder of the option report is replaced by:
//   1. an option name (letter case ignored): the option's text;
//   2. "HtmlTitle": the body word of VersionInfo;
//   3. in mode 1 (Print and Save) the header lines:
//        "Title"        "<p>" body word " Report</p>\n\n"
//        "Date"         "Time : %d/%d/%d %2d:%2d<br>" (local year, month, day, hour, minute)
//        "Version"      "Simulation Version : %d.%02d<br>"
//        "ProgramCount" "PC=%04XH<br>"
//   4. anything else: nothing.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "project/VersionInfo.h"
#include "report/OptionState.h"
#include "report/ReportMode.h"

struct ReportContext {
    const OptionState& state;
    const VersionInfo& version;
    int mode;
    std::tm now; // local time the report is made at
};

void WriteReportPlaceholder(std::string_view a_name, const ReportContext& a_context, std::string& a_text);
