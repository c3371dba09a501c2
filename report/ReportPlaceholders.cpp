/*
 * Appends the text for one placeholder name. Option names are tried first, then HtmlTitle, then
 * the header names that only the print mode fills.
 */
#include "report/ReportPlaceholders.h"

#include <cstdio>

#include "report/OptionText.h"

void WriteReportPlaceholder(std::string_view a_name, const ReportContext& a_context, std::string& a_text)
{
    std::string option;
    // Options come first, so an option with a header placeholder's name would win. Option matching
    // ignores case, while the names below must match exactly, so "title" writes nothing.
    if (GetOptionText(a_context.state, a_name, option)) {
        a_text += option;
        return;
    }
    if (a_name == "HtmlTitle") {
        a_text += a_context.version.BodyWord;
        return;
    }
    // Any mode other than REPORT_MODE_PRINT stops here, so the window report leaves the header
    // names empty.
    if (a_context.mode != REPORT_MODE_PRINT) return;

    char line[96];
    const std::tm& now = a_context.now;
    if (a_name == "Title") {
        a_text += "<p>";
        a_text += a_context.version.BodyWord;
        a_text += " Report</p>\n\n";
    } else if (a_name == "Date") {
        // tm_year counts from 1900 and tm_mon from 0, hence the additions before printing.
        std::snprintf(line, sizeof line, "Time : %d/%d/%d %2d:%2d", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday,
                      now.tm_hour, now.tm_min);
        a_text += line;
        a_text += "<br>";
    } else if (a_name == "Version") {
        std::snprintf(line, sizeof line, "Simulation Version : %d.%02d", int(a_context.version.Major),
                      int(a_context.version.Minor));
        a_text += line;
        a_text += "<br>";
    } else if (a_name == "ProgramCount") {
        // %04X pads the counter to four hex digits, so a PC of 0x1A3 gives "PC=01A3H".
        std::snprintf(line, sizeof line, "PC=%04XH", unsigned(a_context.state[SRC_PROGRAM_COUNTER]));
        a_text += line;
        a_text += "<br>";
    }
}
